// i8008.cpp - the Intel 8008.
//
// Decoded on the opcode's fields (two group bits, then DDD and SSS) in a
// switch on the group; the costs of each form are in a table laid out as
// the opcode map. Opcodes come from the direct region, data and ports
// through the memory system.
#include "emu/cpu/i8008/i8008.h"

#include "emu/cpu/cpucore.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <cstddef>
#include <cstring>

namespace {

inline i8008_state *get_safe_token(running_device *device)
{
	return static_cast<i8008_state *>(cpu_get_context(device));
}

#define I8008_ROW(index, symbol, field, mask, size, format, flags) \
	cpu_state_row(index, symbol, offsetof(i8008_state, field), mask, size, flags, format)

// clang-format off
const cpu_state_entry i8008_state_entries[] = {
	I8008_ROW(I8008_PC, "PC", PC, 0x3fff, 2, "%04X", 0),
	I8008_ROW(REG_GENPC, "GENPC", PC, 0x3fff, 2, "%04X", CSE_NOSHOW),
	I8008_ROW(I8008_A, "A", r[0], 0xff, 1, "%02X", 0),
	I8008_ROW(I8008_B, "B", r[1], 0xff, 1, "%02X", 0),
	I8008_ROW(I8008_C, "C", r[2], 0xff, 1, "%02X", 0),
	I8008_ROW(I8008_D, "D", r[3], 0xff, 1, "%02X", 0),
	I8008_ROW(I8008_E, "E", r[4], 0xff, 1, "%02X", 0),
	I8008_ROW(I8008_H, "H", r[5], 0xff, 1, "%02X", 0),
	I8008_ROW(I8008_L, "L", r[6], 0xff, 1, "%02X", 0),
	I8008_ROW(I8008_F, "F", F, 0xc5, 1, "%02X", 0),
	I8008_ROW(I8008_SP, "SP", SP, 0x07, 1, "%01X", 0),
	I8008_ROW(REG_GENSP, "GENSP", SP, 0x07, 1, "%01X", CSE_NOSHOW),
	I8008_ROW(I8008_HALT, "HALT", HALT, 0x01, 1, "%01X", 0),
	I8008_ROW(I8008_S0, "S0", stack[0], 0x3fff, 2, "%04X", 0),
	I8008_ROW(I8008_S1, "S1", stack[1], 0x3fff, 2, "%04X", 0),
	I8008_ROW(I8008_S2, "S2", stack[2], 0x3fff, 2, "%04X", 0),
	I8008_ROW(I8008_S3, "S3", stack[3], 0x3fff, 2, "%04X", 0),
	I8008_ROW(I8008_S4, "S4", stack[4], 0x3fff, 2, "%04X", 0),
	I8008_ROW(I8008_S5, "S5", stack[5], 0x3fff, 2, "%04X", 0),
	I8008_ROW(I8008_S6, "S6", stack[6], 0x3fff, 2, "%04X", 0),
	I8008_ROW(I8008_S7, "S7", stack[7], 0x3fff, 2, "%04X", 0),
};
// clang-format on

const int M = 7;   // the register field that names memory

/* ----- costs in states: the opcode map, rows 00-3F, 40-7F, 80-BF, C0-FF ----- */

// Conditional jumps, calls and returns are listed not taken; taken adds 2.
// clang-format off
constexpr uint8_t STATES[256] = {
	//0  1  2  3  4  5  6  7    8  9  A  B  C  D  E  F
	  4, 4, 5, 3, 8, 5, 8, 5,   5, 5, 5, 3, 8, 5, 8, 5,   // 00  HLT HLT RLC RFC ADI RST LAI RET | INB DCB RRC RFZ ACI
	  5, 5, 5, 3, 8, 5, 8, 5,   5, 5, 5, 3, 8, 5, 8, 5,   // 10  INC DCC RAL RFS SUI  | IND DCD RAR RFP SBI
	  5, 5, 5, 3, 8, 5, 8, 5,   5, 5, 5, 3, 8, 5, 8, 5,   // 20  INE DCE -   RTC NDI  | INH DCH -   RTZ XRI
	  5, 5, 5, 3, 8, 5, 8, 5,   5, 5, 5, 3, 8, 5, 9, 5,   // 30  INL DCL -   RTS ORI  | -   -   -   RTP CPI  LMI
	  9, 8, 9, 8,11, 8,11, 8,   9, 8, 9, 8,11, 8,11, 8,   // 40  JFC INP CFC      JMP  CAL
	  9, 6, 9, 6,11, 6,11, 6,   9, 6, 9, 6,11, 6,11, 6,   // 50  JFS OUT CFS
	  9, 6, 9, 6,11, 6,11, 6,   9, 6, 9, 6,11, 6,11, 6,   // 60  JTC     CTC
	  9, 6, 9, 6,11, 6,11, 6,   9, 6, 9, 6,11, 6,11, 6,   // 70  JTS     CTS
	  5, 5, 5, 5, 5, 5, 5, 8,   5, 5, 5, 5, 5, 5, 5, 8,   // 80  ADr ADM | ACr ACM
	  5, 5, 5, 5, 5, 5, 5, 8,   5, 5, 5, 5, 5, 5, 5, 8,   // 90  SUr SUM | SBr SBM
	  5, 5, 5, 5, 5, 5, 5, 8,   5, 5, 5, 5, 5, 5, 5, 8,   // A0  NDr NDM | XRr XRM
	  5, 5, 5, 5, 5, 5, 5, 8,   5, 5, 5, 5, 5, 5, 5, 8,   // B0  ORr ORM | CPr CPM
	  5, 5, 5, 5, 5, 5, 5, 8,   5, 5, 5, 5, 5, 5, 5, 8,   // C0  Lrr LrM
	  5, 5, 5, 5, 5, 5, 5, 8,   5, 5, 5, 5, 5, 5, 5, 8,   // D0
	  5, 5, 5, 5, 5, 5, 5, 8,   5, 5, 5, 5, 5, 5, 5, 8,   // E0
	  7, 7, 7, 7, 7, 7, 7, 7,   7, 7, 7, 7, 7, 7, 7, 4,   // F0  LMr | HLT
};
// clang-format on
static_assert(STATES[0x3e] == 9 && STATES[0xf7] == 7 && STATES[0xff] == 4 && STATES[0xc7] == 8, "memory forms");
static_assert(STATES[0x44] == 11 && STATES[0x40] == 9 && STATES[0x03] == 3, "transfers");

/* ----- the bus ----- */

inline uint8_t fetch(i8008_state *s)
{
	const uint8_t v = direct_read_decrypted_byte(s->program, s->PC);
	s->PC = (s->PC + 1) & 0x3fff;
	return v;
}

inline uint16_t hl(const i8008_state *s) { return uint16_t(((s->r[5] & 0x3f) << 8) | s->r[6]); }

inline uint8_t get(i8008_state *s, int n) { return n == M ? memory_read_byte_8le(s->program, hl(s)) : s->r[n]; }

inline void put(i8008_state *s, int n, uint8_t v)
{
	if (n == M)
		memory_write_byte_8le(s->program, hl(s), v);
	else
		s->r[n] = v;
}

/* ----- flags ----- */

inline uint8_t szp(uint8_t v)
{
	return uint8_t((v == 0 ? I8008_ZF : 0) | (v & 0x80 ? I8008_SF : 0) | (__builtin_parity(v) ? 0 : I8008_PF));
}

inline void alu(i8008_state *s, int op, uint8_t v)
{
	const uint8_t a = s->r[0];
	const uint32_t carry = s->F & I8008_CF;
	uint32_t result;
	switch (op)
	{
		case 0: result = uint32_t(a) + v; break;                   // AD
		case 1: result = uint32_t(a) + v + carry; break;           // AC
		case 2: case 7: result = uint32_t(a) - v; break;           // SU, CP: C is the borrow
		case 3: result = uint32_t(a) - v - carry; break;           // SB
		case 4: result = a & v; break;                             // ND
		case 5: result = a ^ v; break;                             // XR
		default: result = a | v; break;                            // OR
	}
	s->F = uint8_t(szp(uint8_t(result)) | ((result & 0x100) ? I8008_CF : 0));
	if (op != 7)
		s->r[0] = uint8_t(result);
}

inline bool condition(const i8008_state *s, uint8_t op)
{
	static const uint8_t flag[4] = { I8008_CF, I8008_ZF, I8008_SF, I8008_PF };
	const bool set = (s->F & flag[(op >> 3) & 3]) != 0;
	return (op & 0x20) ? set : !set;
}

/* ----- the stack ----- */

// The return address goes to the live row; the target takes the next row,
// overwriting what an eighth level held.
inline void call(i8008_state *s, uint16_t target)
{
	s->stack[s->SP] = s->PC;
	s->SP = (s->SP + 1) & 7;
	s->stack[s->SP] = target;
	s->PC = target;
}

inline void ret(i8008_state *s)
{
	s->SP = (s->SP - 1) & 7;
	s->PC = s->stack[s->SP];
}

/* ----- the instructions ----- */

// Runs op (its operand bytes follow at PC); returns its states.
int execute_one(i8008_state *s, uint8_t op)
{
	const int d = (op >> 3) & 7, r = op & 7;
	int states = STATES[op];
	switch (op >> 6)
	{
		case 0:
			switch (r)
			{
				case 0: case 1:                                     // HLT, INr, DCr
					if (d == 0)
						s->HALT = 1;
					else if (d != M)
					{
						s->r[d] = uint8_t(s->r[d] + (r == 0 ? 1 : -1));
						s->F = uint8_t((s->F & I8008_CF) | szp(s->r[d]));
					}
					break;
				case 2:                                             // RLC RRC RAL RAR
				{
					const uint8_t a = s->r[0], c = s->F & I8008_CF;
					uint8_t out;
					switch (d)
					{
						case 0: out = a >> 7; s->r[0] = uint8_t((a << 1) | out); break;
						case 1: out = a & 1; s->r[0] = uint8_t((a >> 1) | (out << 7)); break;
						case 2: out = a >> 7; s->r[0] = uint8_t((a << 1) | c); break;
						case 3: out = a & 1; s->r[0] = uint8_t((a >> 1) | (c << 7)); break;
						default: return states;                     // no instruction
					}
					s->F = uint8_t((s->F & ~I8008_CF) | out);
					break;
				}
				case 3:                                             // Rcc
					if (condition(s, op))
					{
						ret(s);
						states += 2;
					}
					break;
				case 4: alu(s, d, fetch(s)); break;                 // ALU immediate
				case 5: call(s, uint16_t(d << 3)); break;           // RST
				case 6: put(s, d, fetch(s)); break;                 // LrI, LMI
				default: ret(s); break;                             // RET
			}
			return states;
		case 1:
			if (r & 1)
			{
				const uint8_t port = (op >> 1) & 0x1f;
				if (port < 8)                                       // INP
					s->r[0] = memory_read_byte_8le(s->io, port);
				else                                                // OUT
					memory_write_byte_8le(s->io, port, s->r[0]);
				return states;
			}
			else
			{
				const uint8_t low = fetch(s);
				const uint16_t target = uint16_t(((fetch(s) & 0x3f) << 8) | low);
				const bool always = (r & 4) != 0;
				if (!always && !condition(s, op))
					return states;
				if (r & 2)
					call(s, target);
				else
					s->PC = target;
				return always ? states : states + 2;
			}
		case 2:                                                     // ALU register, memory
			alu(s, d, get(s, r));
			return states;
		default:
			if (op == 0xff)
				s->HALT = 1;
			else
				put(s, d, get(s, r));                               // Lrr, LrM, LMr
			return states;
	}
}

/* ----- execution ----- */

// The acknowledged request's opcode runs without a fetch; returns its states.
int take_interrupt(i8008_state *s)
{
	s->irq_pending = 0;
	const uint8_t op = uint8_t((*s->irq_callback)(s->device, I8008_INTR_LINE));
	s->HALT = 0;
	return execute_one(s, op);
}

int32_t i8008_execute(running_device *device, int32_t cycles)
{
	i8008_state *s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	do
	{
		if (__builtin_expect(s->irq_pending != 0, 0))
		{
			s->icount -= take_interrupt(s);
			continue;
		}
		if (__builtin_expect(s->HALT != 0, 0))
		{
			s->icount = 0;
			break;
		}
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->PC);
		s->icount -= execute_one(s, fetch(s));
	} while (s->icount > 0);
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void i8008_init(running_device *device, cpu_irq_callback irqcallback)
{
	i8008_state *s = get_safe_token(device);
	s->irq_callback = irqcallback;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->io = device_get_space(device, ADDRESS_SPACE_IO);
	s->state_table.baseptr = s;
	s->state_table.subtypemask = 1;
	s->state_table.entrycount = sizeof(i8008_state_entries) / sizeof(i8008_state_entries[0]);
	s->state_table.entrylist = i8008_state_entries;
#define I8008_SAVE(name, field, count) { "cpustate->" name, offsetof(i8008_state, field), uint32_t(sizeof(s->field) / (count)), count }
	static const cpu_save_row rows[] = {
		I8008_SAVE("r", r, 8), I8008_SAVE("F", F, 1), I8008_SAVE("SP", SP, 1), I8008_SAVE("HALT", HALT, 1),
		I8008_SAVE("irq_state", irq_state, 1), I8008_SAVE("irq_pending", irq_pending, 1), I8008_SAVE("PC", PC, 1), I8008_SAVE("stack", stack, 8),
	};
#undef I8008_SAVE
	cpu_core_register_save(device, s, rows);
	cpu_core_require_index(device, s->SP, 8, "stack pointer");
}

void i8008_reset(running_device *device)
{
	i8008_state *s = get_safe_token(device);
	std::memset(s->r, 0, sizeof(s->r));
	std::memset(s->stack, 0, sizeof(s->stack));
	s->F = s->SP = s->HALT = s->irq_pending = 0;
	s->PC = 0;
}

void i8008_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	i8008_state *s = get_safe_token(device);
	if (state == CPUINFO_INPUT_STATE + I8008_INTR_LINE)
	{
		const uint8_t line = uint8_t(info->i);
		if (line != CLEAR_LINE && s->irq_state == CLEAR_LINE)
			s->irq_pending = 1;
		s->irq_state = line;
	}
}

void i8008_import_state(running_device *, void *, const cpu_state_entry *) {}
void i8008_export_state(running_device *, void *, const cpu_state_entry *) {}

// clang-format off
constexpr cpu_core_facts i8008_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 14, 0 }, {}, { 8, 8, 0 }, {} },
	sizeof(i8008_state),
	1, 0x05,            // input lines, default IRQ vector: RST 0
	1, 2,               // clock multiplier, divider: a state is two clocks
	1, 3, 3, 11,        // instruction bytes, states
	"8008", "Intel 8008", "1.0", "src/emu/cpu/i8008/i8008.cpp",
	"8008 core of the drux project, written from the published data sheet",
};
// clang-format on

} // anonymous namespace

void i8008_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	i8008_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case CPUINFO_INPUT_STATE + I8008_INTR_LINE: if (s != nullptr) info->i = s->irq_state; break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_PTR_STATE_TABLE:         if (s != nullptr) info->p = &s->state_table; break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(i8008_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(i8008_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(i8008_reset); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(i8008_execute); break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(i8008_disassemble); break;
		case CPUINFO_FCT_IMPORT_STATE: info->f = reinterpret_cast<genf>(i8008_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE: info->f = reinterpret_cast<genf>(i8008_export_state); break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
			{
				info->s[0] = (s->F & I8008_SF) ? 'S' : '.';
				info->s[1] = (s->F & I8008_ZF) ? 'Z' : '.';
				info->s[2] = (s->F & I8008_PF) ? 'P' : '.';
				info->s[3] = (s->F & I8008_CF) ? 'C' : '.';
				info->s[4] = 0;
			}
			break;

		default: cpu_core_default_info(i8008_facts, state, info); break;
	}
}
