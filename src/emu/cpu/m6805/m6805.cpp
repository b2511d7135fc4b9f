// m6805.cpp - the 6805 family core: state, the execute loop, interrupts,
// the instruction set and the information answers of M6805, M68705 and
// HD63705.
//
// The registers live in the state record, so a memory handler sees and may
// change them; one switch on the opcode, the addressing mode of a row a
// constant of its cases. Opcodes come from the program space's direct
// region, data through the space's inline byte accessors.
#include "emu/cpu/m6805/m6805.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/m6805/m6805dasm.h"
#include "emu/debug/debugcpu.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t HF = M6805_CC_H, IF = M6805_CC_I, NF = M6805_CC_N, ZF = M6805_CC_Z, CF = M6805_CC_C;

#define M6805_INLINE inline DRUX_ALWAYS_INLINE

/* ----- cycles ----- */

// Charged after the instruction. The undefined opcodes cost 2, as NOP does.
// clang-format off
constexpr uint8_t cycles_table[256] = {
	/*        0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0x */ 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
	/* 1x */  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,  7,
	/* 2x */  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,
	/* 3x */  6,  2,  2,  6,  6,  2,  6,  6,  6,  6,  6,  2,  6,  6,  2,  6,
	/* 4x */  4,  2,  2,  4,  4,  2,  4,  4,  4,  4,  4,  2,  4,  4,  2,  4,
	/* 5x */  4,  2,  2,  4,  4,  2,  4,  4,  4,  4,  4,  2,  4,  4,  2,  4,
	/* 6x */  7,  2,  2,  7,  7,  2,  7,  7,  7,  7,  7,  2,  7,  7,  2,  7,
	/* 7x */  6,  2,  2,  6,  6,  2,  6,  6,  6,  6,  6,  2,  6,  6,  2,  6,
	/* 8x */  9,  6,  2, 11,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,
	/* 9x */  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,
	/* Ax */  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  8,  2,  2,
	/* Bx */  4,  4,  4,  4,  4,  4,  4,  5,  4,  4,  4,  4,  3,  7,  4,  5,
	/* Cx */  5,  5,  5,  5,  5,  5,  5,  6,  5,  5,  5,  5,  4,  8,  5,  6,
	/* Dx */  6,  6,  6,  6,  6,  6,  6,  7,  6,  6,  6,  6,  5,  9,  6,  7,
	/* Ex */  5,  5,  5,  5,  5,  5,  5,  6,  5,  5,  5,  5,  4,  8,  5,  6,
	/* Fx */  4,  4,  4,  4,  4,  4,  4,  5,  4,  4,  4,  4,  3,  7,  4,  5,
};
// clang-format on

constexpr uint32_t INTERRUPT_CYCLES = 11;

// The undefined opcodes: columns 1, 2, 5, B and E of the read-modify-write
// rows, most of rows 8 and 9, and STA, JMP and STX immediate.
constexpr std::array<bool, 256> make_illegal()
{
	std::array<bool, 256> t{};
	for (uint32_t row = 0x30; row <= 0x70; row += 0x10)
		for (uint32_t col : { 0x1u, 0x2u, 0x5u, 0xbu, 0xeu })
			t[row | col] = true;
	for (uint32_t op = 0x80; op < 0xa0; op++)
		t[op] = true;
	for (uint32_t op : { 0x80u, 0x81u, 0x83u, 0x97u, 0x98u, 0x99u, 0x9au, 0x9bu, 0x9cu, 0x9du, 0x9fu })
		t[op] = false;
	for (uint32_t op : { 0xa7u, 0xacu, 0xafu })
		t[op] = true;
	return t;
}
constexpr std::array<bool, 256> illegal = make_illegal();

constexpr size_t count_illegal()
{
	size_t n = 0;
	for (bool b : illegal)
		n += b ? 1 : 0;
	return n;
}
static_assert(count_illegal() == 49, "the undefined opcodes");
static_assert(illegal[0x42] && illegal[0x8e] && illegal[0x8f] && illegal[0x9e] && !illegal[0x9d] && !illegal[0xad],
              "undefined opcodes");
static_assert(cycles_table[0x83] == 11 && cycles_table[0xcd] == 8 && cycles_table[0xdd] == 9 && cycles_table[0x00] == 10,
              "cycle grid");

constexpr bool illegal_cost_two()
{
	for (uint32_t op = 0; op < 256; op++)
		if (illegal[op] && cycles_table[op] != 2)
			return false;
	return true;
}
static_assert(illegal_cost_two(), "every undefined opcode costs 2");

// N and Z after INC and DEC, by result.
constexpr std::array<uint8_t, 256> make_step_flags()
{
	std::array<uint8_t, 256> t{};
	t[0] = ZF;
	for (uint32_t r = 0x80; r < 0x100; r++)
		t[r] = NF;
	return t;
}
constexpr std::array<uint8_t, 256> step_flags = make_step_flags();

/* ----- memory ----- */

inline m6805_state *get_safe_token(running_device *device)
{
	return static_cast<m6805_state *>(cpu_get_context(device));
}

M6805_INLINE uint32_t rd(m6805_state *m, uint32_t a)
{
	return cpu_read_byte_synced(m->program, a & 0xffff, []() {}, []() {});
}
M6805_INLINE void wr(m6805_state *m, uint32_t a, uint32_t v)
{
	cpu_write_byte_synced(m->program, a & 0xffff, uint8_t(v), []() {}, []() {});
}
M6805_INLINE uint32_t rd16(m6805_state *m, uint32_t a)
{
	const uint32_t hi = rd(m, a);
	return (hi << 8) | rd(m, a + 1);
}

M6805_INLINE uint32_t arg(m6805_state *m)
{
	const uint32_t v = direct_read_raw_byte(m->program, m->pc);
	m->pc = uint16_t(m->pc + 1);
	return v;
}
M6805_INLINE uint32_t arg16(m6805_state *m)
{
	const uint32_t hi = arg(m);
	return (hi << 8) | arg(m);
}

// Write, then move down; below the bottom the stack wraps to its top.
M6805_INLINE void push(m6805_state *m, uint32_t v)
{
	wr(m, m->s, v);
	m->s = uint16_t(m->s - 1);
	if (m->s < m->sp_low)
		m->s = uint16_t(m->sp_mask);
}
M6805_INLINE void push16(m6805_state *m, uint32_t v)
{
	push(m, v);
	push(m, v >> 8);
}
M6805_INLINE uint32_t pull(m6805_state *m)
{
	m->s = uint16_t(m->s + 1);
	if (m->s > m->sp_mask)
		m->s = uint16_t(m->sp_low);
	return rd(m, m->s);
}
M6805_INLINE uint32_t pull16(m6805_state *m)
{
	const uint32_t hi = pull(m);
	return (hi << 8) | pull(m);
}

/* ----- interrupts ----- */

void push_frame(m6805_state *m)
{
	push16(m, m->pc);
	push(m, m->x);
	push(m, m->a);
	push(m, m->cc);
	m->cc |= IF;
	if (m->irq_callback != nullptr)
		(*m->irq_callback)(m->device, 0);
}

// The HD63705's sources in the order they are served, with their vectors.
struct hd63705_source
{
	uint16_t bit;
	uint16_t vector;
};
constexpr hd63705_source hd63705_sources[] = {
	{ 0x01, 0x1ff8 }, { 0x02, 0x1fec }, { 0x80, 0x1fea }, { 0x04, 0x1ff6 },
	{ 0x08, 0x1ff4 }, { 0x10, 0x1ff2 }, { 0x20, 0x1ff0 }, { 0x40, 0x1fee },
};

// Serves the request of the highest priority, if one may be served now. A
// maskable request pending while I is set costs an entry's cycles at every
// instruction boundary until it is taken.
__attribute__((noinline)) void take_interrupt(m6805_state *m)
{
	if (m->pending_interrupts & M6805_PENDING_NMI)
	{
		push_frame(m);
		m->pc = uint16_t(rd16(m, 0x1ffc));
		m->pending_interrupts &= uint16_t(~M6805_PENDING_NMI);
		m->icount -= INTERRUPT_CYCLES;
		return;
	}
	if ((m->pending_interrupts & 0xff) == 0)
		return;
	if (m->cc & IF)
	{
		m->icount -= INTERRUPT_CYCLES;
		return;
	}
	push_frame(m);
	switch (m->subtype)
	{
		case M6805_SUBTYPE_M68705:
			if (m->pending_interrupts & 0x01)
			{
				m->pending_interrupts &= uint16_t(~0x01);
				m->pc = uint16_t(rd16(m, 0xfffa));
			}
			else
			{
				m->pending_interrupts &= uint16_t(~0x02);
				m->pc = uint16_t(rd16(m, 0xfff8));
			}
			break;
		case M6805_SUBTYPE_HD63705:
			for (const hd63705_source &source : hd63705_sources)
				if (m->pending_interrupts & source.bit)
				{
					m->pending_interrupts &= uint16_t(~source.bit);
					m->pc = uint16_t(rd16(m, source.vector));
					break;
				}
			break;
		default:
			m->pending_interrupts &= uint16_t(~0x01);
			m->pc = uint16_t(rd16(m, 0xfffa));
			break;
	}
	m->icount -= INTERRUPT_CYCLES;
}

// A change to an active value latches a request; clearing a line keeps it.
void set_line(m6805_state *m, int line, int32_t state)
{
	if (line == NMI_LINE)
	{
		if (state != m->nmi_state)
		{
			m->nmi_state = state;
			if (state != CLEAR_LINE)
				m->pending_interrupts |= M6805_PENDING_NMI;
		}
		return;
	}
	if (state != m->irq_state[line])
	{
		m->irq_state[line] = state;
		if (state != CLEAR_LINE)
			m->pending_interrupts |= uint16_t(1u << line);
	}
}

/* ----- the instruction set ----- */

// Said the first time an undefined opcode runs after a reset: a program
// that runs into a block of them would otherwise log every step.
__attribute__((noinline, cold)) void log_illegal(m6805_state *m)
{
	logerror_once(m->logged, 0, "M6805: illegal opcode\n");
}

M6805_INLINE uint32_t nz(uint32_t r)
{
	return ((r >> 5) & NF) | ((r & 0xff) == 0 ? ZF : 0);
}
M6805_INLINE void set_nz(m6805_state *m, uint32_t r)
{
	m->cc = uint8_t((m->cc & ~(NF | ZF)) | nz(r));
}
M6805_INLINE void set_nzc(m6805_state *m, uint32_t r, uint32_t c)
{
	m->cc = uint8_t((m->cc & ~(NF | ZF | CF)) | nz(r) | c);
}

// The taken branch to itself ends the call.
M6805_INLINE void branch(m6805_state *m, bool taken, uint32_t offset, uint32_t self)
{
	if (!taken)
		return;
	m->pc = uint16_t(m->pc + uint32_t(int32_t(int8_t(uint8_t(offset)))));
	if (offset == self && m->icount > 0)
		m->icount = 0;
}

// The read-modify-write operations of rows 3-7 by column (TST and CLR apart).
M6805_INLINE uint32_t modify(m6805_state *m, uint32_t col, uint32_t v)
{
	uint32_t r = 0;
	switch (col)
	{
		case 0x0: r = (0u - v) & 0xff; set_nzc(m, r, v != 0 ? CF : 0); break;                                  // NEG
		case 0x3: r = ~v & 0xff; set_nzc(m, r, CF); break;                                                     // COM
		case 0x4: r = v >> 1; set_nzc(m, r, v & 1); break;                                                     // LSR
		case 0x6: r = ((m->cc & CF) << 7) | (v >> 1); set_nzc(m, r, v & 1); break;                             // ROR
		case 0x7: r = (v & 0x80) | (v >> 1); set_nzc(m, r, v & 1); break;                                     // ASR
		case 0x8: r = (v << 1) & 0xff; set_nzc(m, r, v >> 7); break;                                           // LSL
		case 0x9: r = ((v << 1) | (m->cc & CF)) & 0xff; set_nzc(m, r, v >> 7); break;                          // ROL
		case 0xa: r = (v - 1) & 0xff; m->cc = uint8_t((m->cc & ~(NF | ZF)) | step_flags[r]); break;            // DEC
		case 0xc: r = (v + 1) & 0xff; m->cc = uint8_t((m->cc & ~(NF | ZF)) | step_flags[r]); break;            // INC
	}
	return r;
}

// A row 3, 6 or 7 opcode on the byte at ea.
M6805_INLINE void modify_memory(m6805_state *m, uint32_t col)
{
	switch (col)
	{
		case 0xd: set_nz(m, rd(m, m->ea)); break;   // TST
		case 0xf:                                   // CLR
			wr(m, m->ea, 0);
			m->cc = uint8_t((m->cc & ~(NF | ZF | CF)) | ZF);
			break;
		default: wr(m, m->ea, modify(m, col, rd(m, m->ea))); break;
	}
}

// A row 4 or 5 opcode on A or X. CLRA keeps C, CLRX clears it.
M6805_INLINE void modify_register(m6805_state *m, uint32_t col, uint8_t &reg, bool is_a)
{
	switch (col)
	{
		case 0xd: set_nz(m, reg); break;
		case 0xf:
			reg = 0;
			m->cc = uint8_t((m->cc & ~(NF | ZF | (is_a ? 0 : CF))) | ZF);
			break;
		default: reg = uint8_t(modify(m, col, reg)); break;
	}
}

M6805_INLINE void add(m6805_state *m, uint32_t v, uint32_t c)
{
	const uint32_t a = m->a, r = a + v + c;
	m->cc = uint8_t((m->cc & ~(HF | NF | ZF | CF)) | ((a ^ v ^ r) & HF) | nz(r) | ((r >> 8) & CF));
	m->a = uint8_t(r);
}
M6805_INLINE uint32_t sub(m6805_state *m, uint32_t reg, uint32_t v, uint32_t c)
{
	const uint32_t r = reg - v - c;
	set_nzc(m, r, (r >> 8) & CF);
	return r & 0xff;
}

// The ALU column of rows A-F on the immediate operand (in ea) or the byte at ea.
template<bool Immediate>
M6805_INLINE void alu(m6805_state *m, uint32_t col)
{
	const auto operand = [m]() DRUX_ALWAYS_INLINE -> uint32_t {
		return Immediate ? uint32_t(m->ea) : rd(m, m->ea);
	};
	switch (col)
	{
		case 0x0: m->a = uint8_t(sub(m, m->a, operand(), 0)); break;                 // SUB
		case 0x1: sub(m, m->a, operand(), 0); break;                                 // CMP
		case 0x2: m->a = uint8_t(sub(m, m->a, operand(), m->cc & CF)); break;        // SBC
		case 0x3: sub(m, m->x, operand(), 0); break;                                 // CPX
		case 0x4: m->a = uint8_t(m->a & operand()); set_nz(m, m->a); break;          // AND
		case 0x5: set_nz(m, m->a & operand()); break;                                // BIT
		case 0x6: m->a = uint8_t(operand()); set_nz(m, m->a); break;                 // LDA
		case 0x7: wr(m, m->ea, m->a); set_nz(m, m->a); break;                        // STA
		case 0x8: m->a = uint8_t(m->a ^ operand()); set_nz(m, m->a); break;          // EOR
		case 0x9: add(m, operand(), m->cc & CF); break;                              // ADC
		case 0xa: m->a = uint8_t(m->a | operand()); set_nz(m, m->a); break;          // ORA
		case 0xb: add(m, operand(), 0); break;                                       // ADD
		case 0xc: m->pc = m->ea; break;                                              // JMP
		case 0xd:                                                                    // JSR; BSR in row A
			push16(m, m->pc);
			m->pc = Immediate ? uint16_t(m->pc + uint32_t(int32_t(int8_t(uint8_t(m->ea))))) : m->ea;
			break;
		case 0xe: m->x = uint8_t(operand()); set_nz(m, m->x); break;                 // LDX
		case 0xf: wr(m, m->ea, m->x); set_nz(m, m->x); break;                        // STX
	}
}

// BIL and BIH test line 0, or NMI on the HD63705.
M6805_INLINE bool tested_line_active(const m6805_state *m)
{
	return (m->subtype == M6805_SUBTYPE_HD63705 ? m->nmi_state : m->irq_state[0]) != CLEAR_LINE;
}

M6805_INLINE bool condition(const m6805_state *m, uint32_t op)
{
	const uint32_t cc = m->cc;
	switch (op & 0x0f)
	{
		case 0x0: return true;                                    // BRA
		case 0x1: return false;                                   // BRN
		case 0x2: return (cc & (CF | ZF)) == 0;                   // BHI
		case 0x3: return (cc & (CF | ZF)) != 0;                   // BLS
		case 0x4: return (cc & CF) == 0;                          // BCC
		case 0x5: return (cc & CF) != 0;                          // BCS
		case 0x6: return (cc & ZF) == 0;                          // BNE
		case 0x7: return (cc & ZF) != 0;                          // BEQ
		case 0x8: return (cc & HF) == 0;                          // BHCC
		case 0x9: return (cc & HF) != 0;                          // BHCS
		case 0xa: return (cc & NF) == 0;                          // BPL
		case 0xb: return (cc & NF) != 0;                          // BMI
		case 0xc: return (cc & IF) == 0;                          // BMC
		case 0xd: return (cc & IF) != 0;                          // BMS
		case 0xe: return tested_line_active(m);                   // BIL
		default:  return !tested_line_active(m);                  // BIH
	}
}

#define ROW(r) \
	case r + 0x0: case r + 0x1: case r + 0x2: case r + 0x3: case r + 0x4: case r + 0x5: case r + 0x6: case r + 0x7: \
	case r + 0x8: case r + 0x9: case r + 0xa: case r + 0xb: case r + 0xc: case r + 0xd: case r + 0xe: case r + 0xf

M6805_INLINE void execute_one(m6805_state *m, uint32_t op)
{
	if (__builtin_expect(illegal[op], 0))
	{
		log_illegal(m);
		return;
	}
	const uint32_t col = op & 0x0f;
	switch (op)
	{
		ROW(0x00):   // BRSET, BRCLR: C is the tested bit
		{
			m->ea = uint16_t(arg(m));
			const uint32_t bit = (rd(m, m->ea) >> ((op >> 1) & 7)) & 1;
			const uint32_t offset = arg(m);
			m->cc = uint8_t((m->cc & ~CF) | bit);
			branch(m, bit == ((op & 1) ^ 1), offset, 0xfd);
			break;
		}
		ROW(0x10):   // BSET, BCLR
		{
			m->ea = uint16_t(arg(m));
			const uint32_t mask = 1u << ((op >> 1) & 7);
			const uint32_t v = rd(m, m->ea);
			wr(m, m->ea, (op & 1) ? (v & ~mask) : (v | mask));
			break;
		}
		ROW(0x20):
		{
			const uint32_t offset = arg(m);
			branch(m, condition(m, op), offset, 0xfe);
			break;
		}
		ROW(0x30): m->ea = uint16_t(arg(m)); modify_memory(m, col); break;
		ROW(0x40): modify_register(m, col, m->a, true); break;
		ROW(0x50): modify_register(m, col, m->x, false); break;
		ROW(0x60): m->ea = uint16_t(m->x + arg(m)); modify_memory(m, col); break;
		ROW(0x70): m->ea = m->x; modify_memory(m, col); break;

		case 0x80:   // RTI
			m->cc = uint8_t(pull(m));
			m->a = uint8_t(pull(m));
			m->x = uint8_t(pull(m));
			m->pc = uint16_t(pull16(m));
			break;
		case 0x81: m->pc = uint16_t(pull16(m)); break;   // RTS
		case 0x83:   // SWI
			push16(m, m->pc);
			push(m, m->x);
			push(m, m->a);
			push(m, m->cc);
			m->cc |= IF;
			m->pc = uint16_t(rd16(m, m->subtype == M6805_SUBTYPE_HD63705 ? 0x1ffa : 0xfffc));
			break;
		case 0x97: m->x = m->a; break;                        // TAX
		case 0x98: m->cc &= uint8_t(~CF); break;              // CLC
		case 0x99: m->cc |= CF; break;                        // SEC
		case 0x9a: m->cc &= uint8_t(~IF); break;              // CLI
		case 0x9b: m->cc |= IF; break;                        // SEI
		case 0x9c: m->s = uint16_t(m->sp_mask); break;        // RSP
		case 0x9d: break;                                     // NOP
		case 0x9f: m->a = m->x; break;                        // TXA

		ROW(0xa0): m->ea = uint16_t(arg(m)); alu<true>(m, col); break;
		ROW(0xb0): m->ea = uint16_t(arg(m)); alu<false>(m, col); break;
		ROW(0xc0): m->ea = uint16_t(arg16(m)); alu<false>(m, col); break;
		ROW(0xd0): m->ea = uint16_t(m->x + arg16(m)); alu<false>(m, col); break;
		ROW(0xe0): m->ea = uint16_t(m->x + arg(m)); alu<false>(m, col); break;
		ROW(0xf0): m->ea = m->x; alu<false>(m, col); break;
		default: break;
	}
}

#undef ROW

template<bool Hooked>
__attribute__((noinline)) void execute_loop(m6805_state *m)
{
	address_space *const program = m->program;
	do
	{
		if (__builtin_expect(m->pending_interrupts != 0, 0))
			take_interrupt(m);
		if (Hooked)
			debug_cpu_instruction_hook(m->device, m->pc);
		const uint32_t op = direct_read_decrypted_byte(program, m->pc);
		m->pc = uint16_t(m->pc + 1);
		execute_one(m, op);
		m->icount -= cycles_table[op];
	} while (m->icount > 0);
}

int32_t m6805_execute(running_device *device, int32_t cycles)
{
	m6805_state *m = get_safe_token(device);
	m->s = uint16_t((m->s & m->sp_mask) | m->sp_low);
	m->icount = cycles;
	if (device->machine->debug_flags & DEBUG_FLAG_CALL_HOOK)
		execute_loop<true>(m);
	else
		execute_loop<false>(m);
	return cycles - m->icount;
}

/* ----- life cycle ----- */

void register_state(running_device *device, m6805_state *m)
{
#define M6805_SAVE(name, field, size, count) { name, offsetof(m6805_state, field), size, count }
	static const cpu_save_row rows[] = {
		M6805_SAVE("A", a, 1, 1),
		M6805_SAVE("PC", pc, 2, 1),
		M6805_SAVE("S", s, 2, 1),
		M6805_SAVE("X", x, 1, 1),
		M6805_SAVE("CC", cc, 1, 1),
		M6805_SAVE("cpustate->pending_interrupts", pending_interrupts, 2, 1),
		M6805_SAVE("cpustate->irq_state", irq_state, 4, 9),
		// without it BIL and BIH of a loaded HD63705 would test a stale line
		M6805_SAVE("cpustate->nmi_state", nmi_state, 4, 1),
	};
#undef M6805_SAVE
	cpu_core_register_save(device, m, rows);
}

void m6805_init(running_device *device, cpu_irq_callback irqcallback)
{
	m6805_state *m = get_safe_token(device);
	register_state(device, m);
	m->irq_callback = irqcallback;
	m->device = device;
	m->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
}

void m68705_init(running_device *device, cpu_irq_callback irqcallback)
{
	m6805_state *m = get_safe_token(device);
	register_state(device, m);
	m->irq_callback = irqcallback;
	m->device = device;
}

void common_reset(running_device *device)
{
	m6805_state *m = get_safe_token(device);
	const cpu_irq_callback callback = m->irq_callback;
	std::memset(static_cast<void *>(m), 0, sizeof(*m));
	m->irq_callback = callback;
	m->device = device;
	m->icount = 50000;
	m->cc = IF;
	m->subtype = M6805_SUBTYPE_M6805;
	m->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	m->sp_mask = 0x7f;
	m->sp_low = 0x60;
	m->s = 0x7f;
	m->pc = uint16_t(rd16(m, 0xfffe));
}

void m6805_reset(running_device *device)
{
	common_reset(device);
}

void m68705_reset(running_device *device)
{
	common_reset(device);
	m6805_state *m = get_safe_token(device);
	m->subtype = M6805_SUBTYPE_M68705;
}

void hd63705_reset(running_device *device)
{
	common_reset(device);
	m6805_state *m = get_safe_token(device);
	m->subtype = M6805_SUBTYPE_HD63705;
	m->sp_mask = 0x17f;
	m->sp_low = 0x100;
	m->s = 0x17f;
	m->pc = uint16_t(rd16(m, 0x1ffe));
}

void m6805_exit(running_device *) {}

/* ----- information ----- */

// What the variants change.
struct m6805_variant
{
	uint32_t subtype;
	int      latched_lines;   // input lines 0 to this - 1
	void (*set_info)(running_device *, uint32_t, cpuinfo *);
	void (*init)(running_device *, cpu_irq_callback);
	void (*reset)(running_device *);
	const cpu_core_facts *facts;
};

void set_info(const m6805_variant &v, running_device *device, uint32_t state, cpuinfo *info)
{
	m6805_state *m = get_safe_token(device);
	const uint32_t value = uint32_t(info->i);
	if (state >= CPUINFO_INPUT_STATE && state < CPUINFO_INPUT_STATE + uint32_t(v.latched_lines))
	{
		set_line(m, int(state - CPUINFO_INPUT_STATE), int32_t(value));
		return;
	}
	switch (state)
	{
		case CPUINFO_INPUT_STATE + NMI_LINE:
			if (v.subtype == M6805_SUBTYPE_HD63705)
				set_line(m, NMI_LINE, int32_t(value));
			break;
		case CPUINFO_REGISTER + M6805_PC:
		case CPUINFO_REGISTER + REG_GENPC:  m->pc = uint16_t(value); break;
		case CPUINFO_REGISTER + M6805_S:
		case CPUINFO_REGISTER + REG_GENSP:  m->s = uint16_t((value & m->sp_mask) | m->sp_low); break;
		case CPUINFO_REGISTER + M6805_CC:   m->cc = uint8_t(value); break;
		case CPUINFO_REGISTER + M6805_A:    m->a = uint8_t(value); break;
		case CPUINFO_REGISTER + M6805_X:    m->x = uint8_t(value); break;
	}
}

extern const m6805_variant v6805, v68705, v63705;

void m6805_set_info(running_device *device, uint32_t state, cpuinfo *info) { set_info(v6805, device, state, info); }
void m68705_set_info(running_device *device, uint32_t state, cpuinfo *info) { set_info(v68705, device, state, info); }
void hd63705_set_info(running_device *device, uint32_t state, cpuinfo *info) { set_info(v63705, device, state, info); }

// clang-format off
#define M6805_FACTS(name, address_bits, credits) { \
	ENDIANNESS_BIG, \
	{ { 8, address_bits, 0 }, {}, {}, {} }, \
	sizeof(m6805_state), \
	1, 0,               /* input lines, default IRQ vector */ \
	1, 4,               /* clock multiplier, divider */ \
	1, 3, 2, 11,        /* instruction bytes, cycles (SWI and an interrupt entry 11) */ \
	name, "Motorola 6805", "1.0", "src/emu/cpu/m6805/m6805.cpp", credits }
constexpr cpu_core_facts m6805_facts = M6805_FACTS("M6805", 12,
	"6805 family core of the drux project, written from the published instruction set");
constexpr cpu_core_facts m68705_facts = M6805_FACTS("M68705", 12,
	"6805 family core of the drux project, written from the published instruction set");
constexpr cpu_core_facts hd63705_facts = M6805_FACTS("HD63705", 16,
	"6805 family core of the drux project; the HD63705 sources and vectors from its data sheet");
#undef M6805_FACTS
// clang-format on

void flags_text(uint32_t cc, char *s)
{
	static const char letters[] = "???HINZC";
	for (int bit = 0; bit < 8; bit++)
		s[bit] = (cc & (0x80 >> bit)) ? letters[bit] : '.';
	s[8] = 0;
}

void variant_info(const m6805_variant &v, running_device *running, uint32_t state, cpuinfo *info)
{
	m6805_state *m = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	if (state >= CPUINFO_INPUT_STATE && state < CPUINFO_INPUT_STATE + uint32_t(v.latched_lines))
	{
		if (m != nullptr)
			info->i = m->irq_state[state - CPUINFO_INPUT_STATE];
		return;
	}
	switch (state)
	{
		case CPUINFO_INPUT_STATE + NMI_LINE:
			if (m != nullptr && v.subtype == M6805_SUBTYPE_HD63705)
				info->i = m->nmi_state;
			break;

		case CPUINFO_REGISTER + M6805_PC:
		case CPUINFO_REGISTER + REG_GENPC:  if (m != nullptr) info->i = m->pc; break;
		case CPUINFO_REGISTER + M6805_S:
		case CPUINFO_REGISTER + REG_GENSP:  if (m != nullptr) info->i = (m->s & m->sp_mask) | m->sp_low; break;
		case CPUINFO_REGISTER + M6805_CC:   if (m != nullptr) info->i = m->cc; break;
		case CPUINFO_REGISTER + M6805_A:    if (m != nullptr) info->i = m->a; break;
		case CPUINFO_REGISTER + M6805_X:    if (m != nullptr) info->i = m->x; break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER:   if (m != nullptr) info->p = &m->icount; break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(v.set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(v.init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(v.reset); break;
		case CPUINFO_FCT_EXIT:         info->f = reinterpret_cast<genf>(m6805_exit); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(m6805_execute); break;
		case CPUINFO_FCT_BURN:         info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(m6805_disassemble); break;

		case CPUINFO_STR_FLAGS:        if (m != nullptr) flags_text(m->cc, info->s); break;
		case CPUINFO_STR_REGISTER + M6805_PC: if (m != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "PC:%04X", m->pc); break;
		case CPUINFO_STR_REGISTER + M6805_S:  if (m != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "S:%02X", m->s); break;
		case CPUINFO_STR_REGISTER + M6805_CC: if (m != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "CC:%02X", m->cc); break;
		case CPUINFO_STR_REGISTER + M6805_A:  if (m != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "A:%02X", m->a); break;
		case CPUINFO_STR_REGISTER + M6805_X:  if (m != nullptr) std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "X:%02X", m->x); break;

		default: cpu_core_default_info(*v.facts, state, info); break;
	}
}

const m6805_variant v6805 = { M6805_SUBTYPE_M6805, 1, m6805_set_info, m6805_init, m6805_reset, &m6805_facts };
const m6805_variant v68705 = { M6805_SUBTYPE_M68705, 2, m68705_set_info, m68705_init, m68705_reset, &m68705_facts };
const m6805_variant v63705 = { M6805_SUBTYPE_HD63705, 8, hd63705_set_info, m68705_init, hd63705_reset, &hd63705_facts };

} // anonymous namespace

int m6805_opcode_cycles(uint8_t opcode)
{
	return cycles_table[opcode];
}

bool m6805_opcode_illegal(uint8_t opcode)
{
	return illegal[opcode];
}

void m6805_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info) { variant_info(v6805, running, state, info); }
void m68705_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info) { variant_info(v68705, running, state, info); }
void hd63705_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info) { variant_info(v63705, running, state, info); }
