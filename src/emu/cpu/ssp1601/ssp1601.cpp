// ssp1601.cpp - the Samsung SSP1601 digital signal processor.
//
// A dispatch on the opcode's bits 9-15, on the state record. Opcode and
// immediate words come from the program space's direct region (outside it,
// through its handlers, which may stop the DSP); table reads, the EXT
// registers and AL through the memory system, by word address.
#include "emu/cpu/ssp1601/ssp1601.h"

#include "emu/cpu/cpucore.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <cstddef>
#include <cstdio>

namespace {

constexpr int STACK_DEPTH = 6;
constexpr uint32_t AL_PORT = 7;   // the I/O word behind AL

inline ssp1601_state *get_safe_token(running_device *device)
{
	return static_cast<ssp1601_state *>(cpu_get_context(device));
}

/* ----- memory and the stack ----- */

inline uint16_t program_r(ssp1601_state *s, uint32_t a) { return memory_read_word_16be(s->program, (a & 0xffff) << 1); }
inline uint16_t io_r(ssp1601_state *s, uint32_t n) { return memory_read_word_16be(s->io, n << 1); }
inline void io_w(ssp1601_state *s, uint32_t n, uint16_t v) { memory_write_word_16be(s->io, n << 1, v); }

inline uint16_t immediate(ssp1601_state *s)
{
	const uint16_t v = direct_read_raw_word(s->program, uint32_t(s->PC) << 1);
	s->PC = uint16_t(s->PC + 1);
	s->icount--;
	return v;
}

__attribute__((noinline, cold)) void stack_fault(ssp1601_state *s, const char *what)
{
	logerror("SSP1601: PC=%04x, stack %s\n", unsigned(s->PPC), what);
}

// A push onto a full stack or a pop off an empty one wraps the pointer (as
// does one out of range, from a damaged state).
inline void push(ssp1601_state *s, uint16_t v)
{
	if (s->sp >= STACK_DEPTH)
	{
		stack_fault(s, "overflow");
		s->sp = 0;
	}
	s->stack[s->sp++] = v;
}

inline uint16_t pop(ssp1601_state *s)
{
	if (s->sp == 0 || s->sp > STACK_DEPTH)
	{
		stack_fault(s, "underflow");
		s->sp = STACK_DEPTH;
	}
	return s->stack[--s->sp];
}

inline uint32_t product(const ssp1601_state *s) { return uint32_t(int32_t(int16_t(s->X)) * int32_t(int16_t(s->Y)) * 2); }

/* ----- the general registers ----- */

inline uint16_t reg_r(ssp1601_state *s, uint32_t n)
{
	switch (n)
	{
		case 0: return 0xffff;
		case 1: return s->X;
		case 2: return s->Y;
		case 3: return uint16_t(s->A >> 16);
		case 4: return s->ST;
		case 5: return pop(s);
		case 6: return s->PC;
		case 7: return uint16_t(product(s) >> 16);
		case 15: io_r(s, AL_PORT); return uint16_t(s->A);
		default: return io_r(s, n - 8);
	}
}

inline void reg_w(ssp1601_state *s, uint32_t n, uint16_t v)
{
	switch (n)
	{
		case 0: break;
		case 1: s->X = v; break;
		case 2: s->Y = v; break;
		case 3: s->A = (uint32_t(v) << 16) | (s->A & 0xffff); break;
		case 4: s->ST = v; break;
		case 5: push(s, v); break;
		case 6: s->PC = v; break;
		case 7: break;   // P is X * Y * 2
		case 15: io_w(s, AL_PORT, v); s->A = (s->A & 0xffff0000u) | v; break;
		default: io_w(s, n - 8, v); break;
	}
}

// The whole 32 bits of A and P as an ALU operand; any other register in the
// high half.
inline uint32_t alu_reg(ssp1601_state *s, uint32_t n)
{
	if (n == 3)
		return s->A;
	if (n == 7)
		return product(s);
	return uint32_t(reg_r(s, n)) << 16;
}

/* ----- RAM addressing ----- */

// A pointer moved by its modifier: 1 "+!" plain increment; 2 "-" and 3 "+"
// within the 2^RPL-word loop of ST (anywhere when RPL is 0).
inline void modify(ssp1601_state *s, uint8_t &p, uint32_t mode)
{
	if (mode == 0)
		return;
	const uint32_t rpl = s->ST & SSP_ST_RPL;
	const uint32_t mask = (mode == 1 || rpl == 0) ? 0xffu : (1u << rpl) - 1;
	const uint32_t moved = mode == 2 ? p - 1u : p + 1u;
	p = uint8_t((p & ~mask) | (moved & mask));
}

// The RAM word pointer ri (0-7; bank ri >> 2) addresses, the pointer then
// moved. r3 and r7 address words 0-3 of their bank directly.
inline uint16_t &ram_at(ssp1601_state *s, uint32_t ri, uint32_t mode)
{
	uint16_t *bank = s->ram[ri >> 2];
	if ((ri & 3) == 3)
		return bank[mode];
	uint8_t &p = s->r[ri];
	const uint8_t a = p;
	modify(s, p, mode);
	return bank[a];
}

// The pointer field of the one-pointer forms: bank in bit 8, pointer in
// bits 0-1, modifier in bits 2-3.
inline uint16_t &ram_op(ssp1601_state *s, uint32_t op)
{
	return ram_at(s, ((op >> 6) & 4) | (op & 3), (op >> 2) & 3);
}

// ((ri)): the program word the RAM word addresses; the RAM word moves on.
inline uint16_t program_indirect(ssp1601_state *s, uint32_t op)
{
	uint16_t &ref = ram_op(s, op);
	const uint16_t v = program_r(s, ref);
	ref = uint16_t(ref + 1);
	return v;
}

// ri as a value (r3 and r7 read 0), the pointer then moved by its modifier.
inline uint16_t pointer_take(ssp1601_state *s, uint32_t op)
{
	const uint32_t ri = ((op >> 6) & 4) | (op & 3);
	if ((ri & 3) == 3)
		return 0;
	const uint16_t v = s->r[ri];
	modify(s, s->r[ri], (op >> 2) & 3);
	return v;
}

/* ----- flags and conditions ----- */

inline void set_nz(ssp1601_state *s, uint32_t v)
{
	s->ST = uint16_t((s->ST & ~(SSP_ST_N | SSP_ST_Z)) | ((v >> 16) & SSP_ST_N) | (v == 0 ? SSP_ST_Z : 0));
}

inline void set_nzv(ssp1601_state *s, uint32_t v, bool overflow)
{
	set_nz(s, v);
	s->ST = uint16_t((s->ST & ~SSP_ST_OV) | (overflow ? SSP_ST_OV : 0));
}

// Bits 4-7 choose the condition, bit 8 the state it asks for.
inline bool condition(const ssp1601_state *s, uint32_t op)
{
	const uint32_t c = (op >> 4) & 15, want = (op >> 8) & 1;
	switch (c)
	{
		case 0: return true;
		case 4: case 5: case 6: case 7: return ((s->ST >> (c + 8)) & 1) == want;   // L, Z, OV, N
		case 2: case 3: case 8: case 9: case 10: return want == 0;               // the inputs read low
		default: return false;
	}
}

/* ----- the arithmetic ----- */

void alu(ssp1601_state *s, uint32_t op, uint32_t x)
{
	const uint32_t a = s->A;
	switch (op >> 13)
	{
		case 1:   // sub
		case 3:   // cmp
		{
			const uint32_t r = a - x;
			set_nzv(s, r, int32_t((a ^ x) & (a ^ r)) < 0);
			if ((op >> 13) == 1)
				s->A = r;
			break;
		}
		case 4:
		{
			const uint32_t r = a + x;
			set_nzv(s, r, int32_t(~(a ^ x) & (a ^ r)) < 0);
			s->A = r;
			break;
		}
		case 5: s->A = a & x; set_nz(s, s->A); break;
		case 6: s->A = a | x; set_nz(s, s->A); break;
		case 7: s->A = a ^ x; set_nz(s, s->A); break;
	}
}

// mod: the operations on A.
void modify_a(ssp1601_state *s, uint32_t which)
{
	uint32_t a = s->A;
	switch (which)
	{
		case 0: a = (a >> 1) | (a << 31); break;          // ror
		case 1: a = (a << 1) | (a >> 31); break;          // rol
		case 2: a = uint32_t(int32_t(a) >> 1); break;     // shr
		case 3: a <<= 1; break;                           // shl
		case 4: a++; break;                               // inc
		case 5: a--; break;                               // dec
		case 6: a = 0u - a; break;                        // neg
		case 7: if (int32_t(a) < 0) a = 0u - a; break;    // abs
	}
	s->A = a;
	set_nz(s, a);
}

__attribute__((noinline, cold)) void illegal(ssp1601_state *s, uint32_t op)
{
	logerror("SSP1601: PC=%04x, illegal opcode %04x\n", unsigned(s->PPC), unsigned(op));
}

// The set and reset of ST bits: bit 0 of the opcode is the new state.
void flag_op(ssp1601_state *s, uint32_t op)
{
	uint16_t bit;
	switch ((op >> 1) & 7)
	{
		case 1: bit = SSP_ST_L; break;
		case 2: bit = SSP_ST_IE; break;
		case 4: bit = SSP_ST_OP; break;
		case 7: return;   // res, set: no flag of this model
		default: illegal(s, op); return;
	}
	s->ST = uint16_t((op & 1) ? (s->ST | bit) : (s->ST & ~bit));
}

// mld, mpya, mpys: A cleared, or P added or subtracted; then X from bank 0
// (pointer bits 0-1, modifier bits 2-3) and Y from bank 1 (pointer 4 + bits
// 4-5, modifier bits 6-7).
void multiply(ssp1601_state *s, uint32_t op)
{
	const uint32_t group = op >> 9;
	if (group == 91)
		s->A = 0;
	else
		alu(s, group == 27 ? 0x2000 : 0x8000, product(s));
	const uint16_t x = ram_at(s, op & 3, (op >> 2) & 3);
	const uint16_t y = ram_at(s, 4 + ((op >> 4) & 3), (op >> 6) & 3);
	s->X = x;
	s->Y = y;
}

void execute_one(ssp1601_state *s, uint32_t op)
{
	const uint32_t d = (op >> 4) & 15, src = op & 15;
	const uint32_t group = op >> 9;
	switch (group)
	{
		case 0:   // ld d, s (ld A, P: all 32 bits)
			if (d == 3 && src == 7)
				s->A = product(s);
			else
				reg_w(s, d, reg_r(s, src));
			return;
		case 1: reg_w(s, d, ram_op(s, op)); return;            // ld d, (ri)
		case 2: { const uint16_t v = reg_r(s, d); ram_op(s, op) = v; return; }   // ld (ri), s
		case 3: reg_w(s, 3, s->ram[(op >> 8) & 1][op & 0xff]); return;             // ld A, adr
		case 4: reg_w(s, d, immediate(s)); return;             // ld d, imm
		case 5: reg_w(s, d, program_indirect(s, op)); return;  // ld d, ((ri))
		case 6: { const uint16_t v = immediate(s); ram_op(s, op) = v; return; }  // ld (ri), imm
		case 7: s->ram[(op >> 8) & 1][op & 0xff] = uint16_t(s->A >> 16); return; // ld adr, A
		case 9: reg_w(s, d, pointer_take(s, op)); return;      // ld d, ri
		case 10:                                               // ld ri, s
		{
			const uint16_t v = reg_r(s, d);
			if ((op & 3) != 3)
				s->r[((op >> 6) & 4) | (op & 3)] = uint8_t(v);
			return;
		}
		case 12: case 13: case 14: case 15:                    // ldi ri, imm
			if ((op & 0x300) != 0x300)
				s->r[(op >> 8) & 7] = uint8_t(op);
			return;
		case 36:                                               // call cond, addr
		{
			const uint16_t target = immediate(s);
			if (condition(s, op))
			{
				push(s, s->PC);
				s->PC = target;
			}
			return;
		}
		case 37: reg_w(s, d, program_r(s, s->A >> 16)); return;   // ld d, (A)
		case 38:                                               // bra cond, addr
		{
			const uint16_t target = immediate(s);
			if (condition(s, op))
				s->PC = target;
			return;
		}
		case 72: if (condition(s, op)) modify_a(s, op & 7); return;
		case 74: flag_op(s, op); return;
		case 27: case 75: case 91: multiply(s, op); return;
		default: break;
	}
	if ((op >> 13) == 0 || (op >> 13) == 2)
	{
		illegal(s, op);
		return;
	}
	switch (group & 15)   // the ALU forms
	{
		case 0: alu(s, op, alu_reg(s, src)); return;
		case 1: alu(s, op, uint32_t(ram_op(s, op)) << 16); return;
		case 3: alu(s, op, uint32_t(s->ram[(op >> 8) & 1][op & 0xff]) << 16); return;
		case 4: alu(s, op, uint32_t(immediate(s)) << 16); return;
		case 5: alu(s, op, uint32_t(program_indirect(s, op)) << 16); return;
		case 9: alu(s, op, uint32_t(pointer_take(s, op)) << 16); return;
		case 12: alu(s, op, (op & 0xff) << 16); return;
		default: illegal(s, op); return;
	}
}

/* ----- execution ----- */

int32_t ssp1601_execute(running_device *device, int32_t cycles)
{
	ssp1601_state *s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	while (s->icount > 0)
	{
		s->PPC = s->PC;
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->PC);
		// charged before the fetch, so that a handler which ends the slice
		// (an idle skip) has the last word
		s->icount--;
		const uint32_t op = direct_read_decrypted_word(s->program, uint32_t(s->PC) << 1);
		s->PC = uint16_t(s->PC + 1);
		execute_one(s, op);
	}
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void ssp1601_init(running_device *device, cpu_irq_callback)
{
	ssp1601_state *s = get_safe_token(device);
#define SSP_SAVE(name, field, count) { "cpustate->" name, offsetof(ssp1601_state, field), sizeof(s->field) / (count), count }
	// clang-format off
	static const cpu_save_row rows[] = {
		SSP_SAVE("A", A, 1), SSP_SAVE("X", X, 1), SSP_SAVE("Y", Y, 1), SSP_SAVE("ST", ST, 1), SSP_SAVE("PC", PC, 1),
		SSP_SAVE("PPC", PPC, 1), SSP_SAVE("stack", stack, 6), SSP_SAVE("sp", sp, 1), SSP_SAVE("r", r, 8),
		SSP_SAVE("ram", ram, 512), SSP_SAVE("icount", icount, 1),
	};
	// clang-format on
#undef SSP_SAVE
	cpu_core_register_save(device, s, rows);
	cpu_core_require_range(device, s->sp, 0, STACK_DEPTH, "stack pointer");
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
}

void ssp1601_reset(running_device *device)
{
	ssp1601_state *s = get_safe_token(device);
	s->PC = s->PPC = 0x400;
	s->ST = 0;
	s->sp = 0;
}

void ssp1601_exit(running_device *) {}

void ssp1601_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	ssp1601_state *s = get_safe_token(device);
	const uint32_t v = uint32_t(info->i);
	if (state >= CPUINFO_REGISTER + SSP_R0 && state <= CPUINFO_REGISTER + SSP_R7)
	{
		if (((state - CPUINFO_REGISTER - SSP_R0) & 3) != 3)
			s->r[state - CPUINFO_REGISTER - SSP_R0] = uint8_t(v);
		return;
	}
	if (state >= CPUINFO_REGISTER + SSP_STK0 && state <= CPUINFO_REGISTER + SSP_STK5)
	{
		s->stack[state - CPUINFO_REGISTER - SSP_STK0] = uint16_t(v);
		return;
	}
	switch (state)
	{
		case CPUINFO_REGISTER + SSP_X:  s->X = uint16_t(v); break;
		case CPUINFO_REGISTER + SSP_Y:  s->Y = uint16_t(v); break;
		case CPUINFO_REGISTER + SSP_A:  s->A = v; break;
		case CPUINFO_REGISTER + SSP_AL: s->A = (s->A & 0xffff0000u) | (v & 0xffff); break;
		case CPUINFO_REGISTER + SSP_ST: s->ST = uint16_t(v); break;
		case CPUINFO_REGISTER + SSP_SP:
		case CPUINFO_REGISTER + REG_GENSP: s->sp = uint8_t(v % (STACK_DEPTH + 1)); break;
		case CPUINFO_REGISTER + SSP_PC:
		case CPUINFO_REGISTER + REG_GENPC: s->PC = uint16_t(v); break;
	}
}

bool register_value(const ssp1601_state *s, uint32_t index, int64_t &v)
{
	if (index >= SSP_R0 && index <= SSP_R7)
	{
		v = ((index - SSP_R0) & 3) == 3 ? 0 : s->r[index - SSP_R0];
		return true;
	}
	if (index >= SSP_STK0 && index <= SSP_STK5)
	{
		v = s->stack[index - SSP_STK0];
		return true;
	}
	switch (index)
	{
		case SSP_X: v = s->X; return true;
		case SSP_Y: v = s->Y; return true;
		case SSP_A: v = s->A; return true;
		case SSP_AL: v = s->A & 0xffff; return true;
		case SSP_ST: v = s->ST; return true;
		case SSP_SP: case REG_GENSP: v = s->sp; return true;
		case SSP_PC: case REG_GENPC: v = s->PC; return true;
		case REG_GENPCBASE: v = s->PPC; return true;
		case SSP_P: v = product(s); return true;
	}
	return false;
}

void register_text(const ssp1601_state *s, uint32_t index, char *out)
{
	const auto text = [&](const char *format, unsigned value) { std::snprintf(out, DEVICE_INFO_STRING_SIZE, format, value); };
	int64_t v = 0;
	if (!register_value(s, index, v))
		return;
	static const char *const stacks[6] = { "STK0:%04X", "STK1:%04X", "STK2:%04X", "STK3:%04X", "STK4:%04X", "STK5:%04X" };
	static const char *const pointers[8] = { "R0:%02X", "R1:%02X", "R2:%02X", nullptr, "R4:%02X", "R5:%02X", "R6:%02X", nullptr };
	if (index >= SSP_R0 && index <= SSP_R7)
	{
		if (pointers[index - SSP_R0] != nullptr)
			text(pointers[index - SSP_R0], unsigned(v));
		return;
	}
	if (index >= SSP_STK0 && index <= SSP_STK5)
	{
		text(stacks[index - SSP_STK0], unsigned(v));
		return;
	}
	switch (index)
	{
		case SSP_X:  text("X:%04X", unsigned(v)); break;
		case SSP_Y:  text("Y:%04X", unsigned(v)); break;
		case SSP_A:  text("A:%08X", unsigned(v)); break;
		case SSP_AL: text("AL:%04X", unsigned(v)); break;
		case SSP_ST: text("ST:%04X", unsigned(v)); break;
		case SSP_SP: text("SP:%X", unsigned(v)); break;
		case SSP_PC: text("PC:%04X", unsigned(v)); break;
		case SSP_P:  text("P:%08X", unsigned(v)); break;
	}
}

// From bit 15 down: N, V (OV), Z, L; then I (IE), O (OP) and the RPL digit.
void flags_text(uint16_t st, char *out)
{
	std::snprintf(out, DEVICE_INFO_STRING_SIZE, "%c%c%c%c %c%c %u", (st & SSP_ST_N) ? 'N' : '.', (st & SSP_ST_OV) ? 'V' : '.',
	              (st & SSP_ST_Z) ? 'Z' : '.', (st & SSP_ST_L) ? 'L' : '.', (st & SSP_ST_IE) ? 'I' : '.',
	              (st & SSP_ST_OP) ? 'O' : '.', unsigned(st & SSP_ST_RPL));
}

// clang-format off
constexpr cpu_core_facts ssp1601_facts = {
	ENDIANNESS_BIG,
	{ { 16, 16, -1 }, {}, { 16, 4, -1 }, {} },
	sizeof(ssp1601_state),
	0, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	2, 4, 1, 2,         // instruction bytes, cycles
	"SSP1601", "SSP1601 DSP", "1.0", "src/emu/cpu/ssp1601/ssp1601.cpp",
	"SSP1601 core of the drux project, written from the published instruction set",
};
// clang-format on

} // anonymous namespace

void ssp1601_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	ssp1601_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	const bool known = cpu_core_register_info(
		s != nullptr, state, 0xff, info, [&](uint32_t index, int64_t &v) { return register_value(s, index, v); },
		[&](uint32_t index, char *out) { register_text(s, index, out); });
	if (known)
		return;
	switch (state)
	{
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;

		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(ssp1601_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(ssp1601_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(ssp1601_reset); break;
		case CPUINFO_FCT_EXIT:        info->f = reinterpret_cast<genf>(ssp1601_exit); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(ssp1601_execute); break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(ssp1601_disassemble); break;

		case CPUINFO_STR_FLAGS: if (s != nullptr) flags_text(s->ST, info->s); break;

		default: cpu_core_default_info(ssp1601_facts, state, info); break;
	}
}
