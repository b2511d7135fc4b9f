// cp1610.cpp - the General Instrument CP1610.
//
// One lookup on the 10-bit opcode selects a handler instantiated for that
// opcode, its register numbers, address mode and operation fixed at compile
// time; SDBD looks its following word up in a second table of the same kind.
// Every word goes through the memory system's 16-bit big-endian accessors
// at byte address word * 2: the machines that use this core map I/O over the
// whole space, so there is no direct region to fetch from.
//
// A word above 3FFh and an SDBD before a word that reads no operand cost a
// NOP's 6 cycles, so that a slice over such words ends.
#include "emu/cpu/cp1610/cp1610.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpuexec.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <utility>

namespace {

using state = cp1610_cpustate;

constexpr uint8_t S = CP1610_S, Z = CP1610_Z, O = CP1610_O, C = CP1610_C;
constexpr int32_t NOP_CYCLES = 6;

inline state *get_safe_token(running_device *device)
{
	return static_cast<state *>(cpu_get_context(device));
}

inline uint16_t rd(state *s, uint16_t address)
{
	return memory_read_word_16be(s->program, offs_t(address) << 1);
}

inline void wr(state *s, uint16_t address, uint16_t value)
{
	memory_write_word_16be(s->program, offs_t(address) << 1, value);
}

inline uint16_t fetch(state *s)
{
	const uint16_t w = rd(s, s->r[7]);
	s->r[7] = uint16_t(s->r[7] + 1);
	return w;
}

// Each illegal form is logged the first time it runs, not every time a
// program loops over it.
enum { ILLEGAL_JUMP, ILLEGAL_SDBD };

__attribute__((noinline, cold)) void illegal(state *s, unsigned form, uint16_t address)
{
	logerror_once(s->logged, form, "cp1610 illegal opcode at 0x%04x\n", unsigned(address));
}

/* ----- flag rules ----- */

inline void set_sz(state *s, uint16_t v)
{
	s->flags = uint8_t((s->flags & ~(S | Z)) | ((v & 0x8000) ? S : 0) | (v == 0 ? Z : 0));
}

// right shifts, right rotates and SWAP: S from bit 7
inline void set_s7z(state *s, uint16_t v)
{
	s->flags = uint8_t((s->flags & ~(S | Z)) | ((v & 0x80) ? S : 0) | (v == 0 ? Z : 0));
}

inline uint16_t add(state *s, uint16_t a, uint16_t b, uint32_t carry_in)
{
	const uint32_t sum = uint32_t(a) + b + carry_in;
	const uint16_t r = uint16_t(sum);
	s->flags = uint8_t((s->flags & 0x0f) | ((r & 0x8000) ? S : 0) | (r == 0 ? Z : 0) | ((~(a ^ b) & (a ^ r) & 0x8000) ? O : 0) |
	                   ((sum >> 16) ? C : 0));
	return r;
}

// d - s as d + NOT s + 1: C is the carry out, 1 when there is no borrow
inline uint16_t sub(state *s, uint16_t d, uint16_t v)
{
	const uint32_t sum = uint32_t(d) + uint16_t(~v) + 1;
	const uint16_t r = uint16_t(sum);
	s->flags = uint8_t((s->flags & 0x0f) | ((r & 0x8000) ? S : 0) | (r == 0 ? Z : 0) | (((d ^ v) & (d ^ r) & 0x8000) ? O : 0) |
	                   ((sum >> 16) ? C : 0));
	return r;
}

inline void set_flag(state *s, uint8_t flag, bool on)
{
	s->flags = uint8_t(on ? (s->flags | flag) : (s->flags & ~flag));
}

/* ----- control, status and register instructions (000h-03Fh, 080h-1FFh) ----- */

template <unsigned OP> void control(state *s)
{
	constexpr unsigned n = OP & 7;
	if constexpr (OP == 0x000)   // HLT: the core goes on
		s->icount -= 4;
	else if constexpr (OP == 0x002 || OP == 0x003)   // EIS, DIS
	{
		s->intr_enabled = OP == 0x002;
		s->mask_interrupts = 1;
		s->icount -= 4;
	}
	else if constexpr (OP == 0x005)   // TCI
	{
		s->mask_interrupts = 1;
		s->icount -= 4;
	}
	else if constexpr (OP == 0x006 || OP == 0x007)   // CLRC, SETC
	{
		set_flag(s, C, OP == 0x007);
		s->mask_interrupts = 1;
		s->icount -= OP == 0x007 ? 6 : 4;
	}
	else
	{
		uint16_t &rn = s->r[n];
		switch (OP >> 3)
		{
			case 1: rn = uint16_t(rn + 1); set_sz(s, rn); break;   // INCR
			case 2: rn = uint16_t(rn - 1); set_sz(s, rn); break;   // DECR
			case 3: rn = uint16_t(~rn); set_sz(s, rn); break;      // COMR
			case 4: rn = sub(s, 0, rn); break;                     // NEGR
			case 5: rn = add(s, rn, 0, (s->flags & C) ? 1 : 0); break;   // ADCR
			case 6:
				if constexpr (n < 4)   // GSWD
					s->r[n & 3] = uint16_t(s->flags * 0x0101);
				break;                 // NOP, SIN
			case 7: s->flags = uint8_t(rn); break;   // RSWD
		}
		s->icount -= 6;
	}
}

template <unsigned OP> void registers(state *s)
{
	constexpr unsigned d = OP & 7, src = (OP >> 3) & 7;
	const uint16_t v = s->r[src];
	uint16_t &rd_ = s->r[d];
	switch (OP >> 6)
	{
		case 2:   // MOVR (TSTR, JR)
			rd_ = v;
			set_sz(s, v);
			s->icount -= d >= 6 ? 7 : 6;
			return;
		case 3: rd_ = add(s, rd_, v, 0); break;   // ADDR
		case 4: rd_ = sub(s, rd_, v); break;      // SUBR
		case 5: sub(s, rd_, v); break;            // CMPR
		case 6: rd_ = uint16_t(rd_ & v); set_sz(s, rd_); break;   // ANDR
		case 7: rd_ = uint16_t(rd_ ^ v); set_sz(s, rd_); break;   // XORR (CLRR)
	}
	s->icount -= 6;
}

/* ----- shifts and rotates (040h-07Fh) ----- */

template <unsigned OP> void shift(state *s)
{
	constexpr unsigned n = OP & 3, kind = (OP >> 3) & 7;
	constexpr bool two = (OP & 4) != 0;
	uint16_t &reg = s->r[n];
	const uint32_t r = reg;
	const uint32_t c = (s->flags & C) ? 1 : 0, o = (s->flags & O) ? 1 : 0;
	uint32_t v = 0;
	s->mask_interrupts = 1;
	switch (kind)
	{
		case 0: v = two ? (r & 0xff) * 0x0101 : ((r >> 8) | (r << 8)); break;   // SWAP
		case 1: v = r << (two ? 2 : 1); break;                                   // SLL
		case 2:                                                                  // RLC
			if (two)
			{
				v = (r << 2) | (c << 1) | o;
				set_flag(s, O, r & 0x4000);
			}
			else
				v = (r << 1) | c;
			set_flag(s, C, r & 0x8000);
			break;
		case 3:   // SLLC
			v = r << (two ? 2 : 1);
			if (two)
				set_flag(s, O, r & 0x4000);
			set_flag(s, C, r & 0x8000);
			break;
		case 4: v = r >> (two ? 2 : 1); break;   // SLR
		case 5:                                  // SAR
		case 7:                                  // SARC
			v = uint32_t(int32_t(int16_t(uint16_t(r))) >> (two ? 2 : 1));
			if (kind == 7)
			{
				if (two)
					set_flag(s, O, r & 2);
				set_flag(s, C, r & 1);
			}
			break;
		case 6:   // RRC
			if (two)
			{
				v = (o << 15) | (c << 14) | (r >> 2);
				set_flag(s, O, r & 2);
			}
			else
				v = (c << 15) | (r >> 1);
			set_flag(s, C, r & 1);
			break;
	}
	reg = uint16_t(v);
	if (kind == 0 || kind >= 4)
		set_s7z(s, reg);
	else
		set_sz(s, reg);
	s->icount -= (two && kind != 7) ? 8 : 6;
}

/* ----- jumps and branches (004h, 200h-23Fh) ----- */

void jump(state *s)
{
	const uint16_t w1 = fetch(s);
	const uint16_t w2 = fetch(s);
	const uint16_t ret = s->r[7];
	s->icount -= 12;
	const unsigned ie = w1 & 3, link = (w1 >> 8) & 3;
	if (ie == 3)
	{
		illegal(s, ILLEGAL_JUMP, ret);
		return;
	}
	if (link < 3)
		s->r[4 + link] = ret;
	s->r[7] = uint16_t(((w1 & 0xfc) << 8) | (w2 & 0x3ff));
	if (ie == 1)
		s->intr_enabled = 1;
	else if (ie == 2)
		s->intr_enabled = 0;
}

template <unsigned OP> void branch(state *s)
{
	const uint16_t d = fetch(s);
	bool taken = false;
	if constexpr ((OP & 0x10) == 0)   // BEXT is never taken
	{
		const uint8_t f = s->flags;
		const bool sign = f & S, zero = f & Z, over = f & O, carry = f & C;
		switch (OP & 7)
		{
			case 0: taken = true; break;
			case 1: taken = carry; break;
			case 2: taken = over; break;
			case 3: taken = !sign; break;
			case 4: taken = zero; break;
			case 5: taken = sign != over; break;
			case 6: taken = zero || sign != over; break;
			case 7: taken = sign != carry; break;
		}
		if (OP & 8)
			taken = !taken;
	}
	if (taken)
	{
		s->r[7] = (OP & 0x20) ? uint16_t(s->r[7] - d - 1) : uint16_t(s->r[7] + d);
		s->icount -= 9;
	}
	else
		s->icount -= 7;
}

/* ----- memory-reference instructions (240h-3FFh) and SDBD (001h) ----- */

template <unsigned GROUP> void operate(state *s, unsigned n, uint16_t v)
{
	uint16_t &rn = s->r[n];
	switch (GROUP)
	{
		case 0xa: rn = v; break;                                // MVI
		case 0xb: rn = add(s, rn, v, 0); break;                 // ADD
		case 0xc: rn = sub(s, rn, v); break;                    // SUB
		case 0xd: sub(s, rn, v); break;                         // CMP
		case 0xe: rn = uint16_t(rn & v); set_sz(s, rn); break;   // AND
		case 0xf: rn = uint16_t(rn ^ v); set_sz(s, rn); break;   // XOR
	}
}

template <unsigned OP> void store(state *s)   // MVO, MVO@, PSHR, MVOI
{
	constexpr unsigned n = OP & 7, m = (OP >> 3) & 7;
	s->mask_interrupts = 1;
	if constexpr (m == 0)
	{
		const uint16_t address = fetch(s);
		wr(s, address, s->r[n]);
		s->icount -= 11;
		return;
	}
	const uint16_t v = s->r[n];
	wr(s, s->r[m], v);
	if constexpr (m >= 4)
		s->r[m] = uint16_t(s->r[m] + 1);
	s->icount -= 9;
}

template <unsigned OP> void load(state *s)   // MVI, ADD, SUB, CMP, AND, XOR
{
	constexpr unsigned n = OP & 7, m = (OP >> 3) & 7;
	uint16_t v;
	if constexpr (m == 0)
	{
		v = rd(s, fetch(s));
		s->icount -= 10;
	}
	else if constexpr (m == 6)
	{
		s->r[6] = uint16_t(s->r[6] - 1);
		v = rd(s, s->r[6]);
		s->icount -= 11;
	}
	else
	{
		v = rd(s, s->r[m]);
		if constexpr (m >= 4)
			s->r[m] = uint16_t(s->r[m] + 1);
		s->icount -= 8;
	}
	operate<(OP >> 6)>(s, n, v);
}

// A read-type word after SDBD: the operand from the low bytes of two words,
// the first the low byte. MVI puts the first byte into its register before
// the second read.
template <unsigned W> void double_byte(state *s)
{
	constexpr unsigned n = W & 7, m = (W >> 3) & 7, group = W >> 6;
	constexpr bool mvi = group == 0xa;
	uint16_t first, second;
	if constexpr (m <= 3)
	{
		first = rd(s, s->r[m]) & 0xff;
		if (mvi)
			s->r[n] = first;
		second = rd(s, s->r[m]) & 0xff;
		s->icount -= 14;
	}
	else if constexpr (m == 6)
	{
		s->r[6] = uint16_t(s->r[6] - 1);
		first = rd(s, s->r[6]) & 0xff;
		if (mvi)
			s->r[n] = first;
		s->r[6] = uint16_t(s->r[6] - 1);
		second = rd(s, s->r[6]) & 0xff;
		s->icount -= 17;
	}
	else   // R4, R5 and PC step after each read
	{
		first = rd(s, s->r[m]) & 0xff;
		s->r[m] = uint16_t(s->r[m] + 1);
		if (mvi)
			s->r[n] = first;
		second = rd(s, s->r[m]) & 0xff;
		s->r[m] = uint16_t(s->r[m] + 1);
		s->icount -= 14;
	}
	if constexpr (mvi && m >= 4)
		s->r[n] = uint16_t((second << 8) | s->r[n]);
	else
		operate<group>(s, n, uint16_t((second << 8) | first));
}

using handler = void (*)(state *);

template <unsigned W> constexpr handler double_byte_entry()
{
	return &double_byte<W + 0x280>;
}

template <size_t... I> constexpr auto make_double_byte_table(std::index_sequence<I...>)
{
	return std::array<handler, sizeof...(I)>{ { double_byte_entry<I>()... } };
}

constexpr auto double_byte_table = make_double_byte_table(std::make_index_sequence<0x180>());

void sdbd(state *s)
{
	const uint16_t w = fetch(s) & 0x3ff;
	if (w < 0x280)
	{
		illegal(s, ILLEGAL_SDBD, s->r[7]);
		s->icount -= NOP_CYCLES;
		return;
	}
	double_byte_table[w - 0x280](s);
}

/* ----- the opcode map ----- */

template <unsigned OP> constexpr handler entry()
{
	if constexpr (OP == 0x001)
		return &sdbd;
	else if constexpr (OP == 0x004)
		return &jump;
	else if constexpr (OP < 0x040)
		return &control<OP>;
	else if constexpr (OP < 0x080)
		return &shift<OP>;
	else if constexpr (OP < 0x200)
		return &registers<OP>;
	else if constexpr (OP < 0x240)
		return &branch<OP>;
	else if constexpr (OP < 0x280)
		return &store<OP>;
	else
		return &load<OP>;
}

template <size_t... I> constexpr auto make_table(std::index_sequence<I...>)
{
	return std::array<handler, sizeof...(I)>{ { entry<I>()... } };
}

constexpr auto opcode_table = make_table(std::make_index_sequence<0x400>());
static_assert(opcode_table.size() == 1024, "one handler per 10-bit opcode");

/* ----- execution ----- */

void accept_requests(state *s)
{
	if (s->intr_pending)
	{
		wr(s, s->r[6], s->r[7]);
		s->r[6] = uint16_t(s->r[6] + 1);
		s->icount -= 9;
		s->intr_pending = 0;
		s->r[7] = uint16_t((*s->irq_callback)(s->device, CP1610_INT_INTR));
	}
	if (s->intrm_pending && s->intr_enabled)
	{
		wr(s, s->r[6], s->r[7]);
		s->r[6] = uint16_t(s->r[6] + 1);
		s->icount -= 9;
		s->intrm_pending = 0;
		s->r[7] = uint16_t((*s->irq_callback)(s->device, CP1610_INT_INTRM));
	}
	if (s->reset_pending)
	{
		s->reset_pending = 0;
		s->r[7] = uint16_t((*s->irq_callback)(s->device, CP1610_RESET));
	}
}

int32_t cp1610_execute(running_device *device, int32_t cycles)
{
	state *s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	do
	{
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->r[7]);
		s->mask_interrupts = 0;
		const uint16_t op = fetch(s);
		if (__builtin_expect(op <= 0x3ff, 1))
			opcode_table[op](s);
		else
			s->icount -= NOP_CYCLES;
		if (!s->mask_interrupts && (s->intr_pending | s->intrm_pending | s->reset_pending))
			accept_requests(s);
	} while (s->icount > 0);
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void cp1610_init(running_device *device, cpu_irq_callback irqcallback)
{
	state *s = get_safe_token(device);
	s->intr_enabled = 0;
	s->reset_pending = s->intr_pending = s->intrm_pending = 0;
	s->device = device;
	s->irq_callback = irqcallback;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
#define CP1610_SAVE(name, field, count) \
	{ "cpustate->" name, offsetof(state, field), uint32_t(sizeof(s->field) / (count)), count }
	// clang-format off
	static const cpu_save_row rows[] = {
		CP1610_SAVE("r", r, 8), CP1610_SAVE("flags", flags, 1), CP1610_SAVE("intr_enabled", intr_enabled, 1),
		CP1610_SAVE("intr_vector", intr_vector, 1), CP1610_SAVE("reset_state", reset_state, 1),
		CP1610_SAVE("intr_state", intr_state, 1), CP1610_SAVE("intrm_state", intrm_state, 1),
		CP1610_SAVE("reset_pending", reset_pending, 1), CP1610_SAVE("intr_pending", intr_pending, 1),
		CP1610_SAVE("intrm_pending", intrm_pending, 1), CP1610_SAVE("mask_interrupts", mask_interrupts, 1),
	};
	// clang-format on
#undef CP1610_SAVE
	static_assert(sizeof(rows) / sizeof(rows[0]) == 11, "11 save-state items");
	cpu_core_register_save(device, s, rows);
}

// A reset is only requested: a pulse queued on line 33. A machine reset
// empties the input queues after this call and so drops it, the registers
// kept; a system that needs a start address writes R7 itself.
void cp1610_reset(running_device *device)
{
	cpu_queue_input_line(device, CP1610_RESET, PULSE_LINE);
}

void cp1610_set_info(running_device *device, uint32_t code, cpuinfo *info)
{
	state *s = get_safe_token(device);
	const int32_t v = int32_t(info->i);
	switch (code)
	{
		case CPUINFO_INPUT_STATE + CP1610_INT_INTRM:
			s->intrm_state = v;
			if (v == 1)
				s->intrm_pending = 1;
			break;
		case CPUINFO_INPUT_STATE + CP1610_INT_INTR:
			s->intr_state = v;
			if (v == 1)
				s->intr_pending = 1;
			break;
		case CPUINFO_INPUT_STATE + CP1610_RESET:
			s->reset_state = v;
			if (v == 1)
				s->reset_pending = 1;
			break;
		case CPUINFO_REGISTER + REG_GENSP: s->r[6] = uint16_t(info->i); break;
		case CPUINFO_REGISTER + REG_GENPC: s->r[7] = uint16_t(info->i); break;
		default:
			if (code >= CPUINFO_REGISTER + CP1610_R0 && code <= CPUINFO_REGISTER + CP1610_R7)
				s->r[code - CPUINFO_REGISTER - CP1610_R0] = uint16_t(info->i);
			break;
	}
}

// clang-format off
constexpr cpu_core_facts cp1610_facts = {
	ENDIANNESS_BIG,
	{ { 16, 16, -1 }, {}, {}, {} },
	sizeof(state),
	2, 0,            // input lines, default IRQ vector
	1, 1,            // clock multiplier, divider
	2, 8, 1, 7,      // instruction bytes, cycles
	"CP1610", "", "1.0", "src/emu/cpu/cp1610/cp1610.cpp",
	"CP1610 core of the drux project, written from the published instruction set",
};
// clang-format on

} // anonymous namespace

void cp1610_get_info(const device_config *, running_device *running, uint32_t code, cpuinfo *info)
{
	state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (code)
	{
		case CPUINFO_INPUT_STATE + CP1610_INT_INTRM: if (s != nullptr) info->i = s->intrm_state; break;
		case CPUINFO_INPUT_STATE + CP1610_INT_INTR:  if (s != nullptr) info->i = s->intr_state; break;
		case CPUINFO_INPUT_STATE + CP1610_RESET:     if (s != nullptr) info->i = s->reset_state; break;

		case CPUINFO_REGISTER + REG_GENSP:     if (s != nullptr) info->i = s->r[6]; break;
		case CPUINFO_REGISTER + REG_GENPC:     if (s != nullptr) info->i = s->r[7]; break;
		case CPUINFO_REGISTER + REG_GENPCBASE: info->i = 0; break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;

		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(cp1610_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(cp1610_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(cp1610_reset); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(cp1610_execute); break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(cp1610_dasm); break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
				std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "%c%c%c%c", (s->flags & S) ? 'S' : '.',
				              (s->flags & Z) ? 'Z' : '.', (s->flags & O) ? 'V' : '.', (s->flags & C) ? 'C' : '.');
			break;

		default:
			if (code >= CPUINFO_REGISTER + CP1610_R0 && code <= CPUINFO_REGISTER + CP1610_R7)
			{
				if (s != nullptr)
					info->i = s->r[code - CPUINFO_REGISTER - CP1610_R0];
			}
			else if (code >= CPUINFO_STR_REGISTER + CP1610_R0 && code <= CPUINFO_STR_REGISTER + CP1610_R7)
			{
				if (s != nullptr)
				{
					const unsigned n = code - CPUINFO_STR_REGISTER - CP1610_R0;
					std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "R%u:%04X", n, unsigned(s->r[n]));
				}
			}
			else
				cpu_core_default_info(cp1610_facts, code, info);
			break;
	}
}
