// m6809.cpp - the Motorola 6809 CPU core: state, execute loop, interrupts,
// the three opcode pages and the information answers of M6809 and M6809E.
//
// One switch per page on the opcode; the addressing mode of a row is a
// constant of its case (the ALU macros below spell out the four modes), so
// every body is straight code. The debugger hook is a
// template parameter of the loop, picked once a slice from the debug flags.
//
// Measured with bench/bench_m6809 (a bitwise CRC-32 over 4 KB against the
// Z80 core on zexdoc, the fastest of five alternating runs each, pinned to
// one core of a shared machine): 5.0 to 5.2 ns an emulated instruction (770
// to 800 emulated MHz) against 4.2 to 4.6 for the Z80, a ratio of 1.13 to
// 1.19. PC, CC, D, X and the cycle count live in locals of the loop, stored
// around handlers and the out-of-line routines (one pair of store and load
// routines, built by the loop); that took the registers-in-the-record form
// down by about 20%. The operand lambdas (ARG16, RD16, WR16, CALL) are forced
// inline: left out of line, their closures were built on the stack every
// instruction. Y, U, S and DP go through the state record; DP in a local
// as well measured within the noise. Later, from 1.30 to 1.11-1.13: one
// case per conditional branch (the shared case had a second indirect jump
// on the condition, mispredicted on every branch), the effective address
// in a local of the instruction (in the record it was stored and, after
// every store to emulated memory, loaded again) and no store of the opcode.
// Then A and B as two 32-bit locals in place of the 16-bit pair D: a byte
// written into the pair was a partial-register merge on the accumulator's
// chain, and CC had lived on the stack; 4.8 to 4.6 ns. Tried and dropped:
// the opcode parked in the record for the charge after the instruction (to
// free its register), slower by about 8%.
#include "emu/cpu/m6809/m6809.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/m6809/m6809alu.h"
#include "emu/cpu/m6809/m6809dasm.h"
#include "emu/debug/debugcpu.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <array>
#include <cstddef>
#include <cstdio>

namespace {

using namespace m6809_alu;

/* ----- cycle tables ----- */

// Page 0, charged after the instruction; the prefixes charge their own.
// Illegal opcodes cost 2, 0x51, 0x52 and 0x55 included.
// clang-format off
constexpr uint8_t cycles_page0[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  6,  6,  2,  6,  6,  2,  6,  6,  6,  6,  6,  2,  6,  6,  3,  6,
	/* 1 */  0,  0,  2,  4,  2,  2,  5,  9,  2,  2,  3,  2,  3,  2,  8,  6,
	/* 2 */  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,  3,
	/* 3 */  4,  4,  4,  4,  5,  5,  5,  5,  2,  5,  3,  6, 20, 11,  2, 19,
	/* 4 */  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,
	/* 5 */  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,  2,
	/* 6 */  6,  2,  2,  6,  6,  2,  6,  6,  6,  6,  6,  2,  6,  6,  3,  6,
	/* 7 */  7,  2,  2,  7,  7,  2,  7,  7,  7,  7,  7,  2,  7,  7,  4,  7,
	/* 8 */  2,  2,  2,  4,  2,  2,  2,  2,  2,  2,  2,  2,  4,  7,  3,  2,
	/* 9 */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  6,  7,  5,  5,
	/* A */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  6,  7,  5,  5,
	/* B */  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  7,  8,  6,  6,
	/* C */  2,  2,  2,  4,  2,  2,  2,  2,  2,  2,  2,  2,  3,  2,  3,  3,
	/* D */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
	/* E */  4,  4,  4,  6,  4,  4,  4,  4,  4,  4,  4,  4,  5,  5,  5,  5,
	/* F */  5,  5,  5,  7,  5,  5,  5,  5,  5,  5,  5,  5,  6,  6,  6,  6
};
// clang-format on

// Extra cycles of the indexed post-byte; every 5-bit offset (00-7F) costs 1.
// clang-format off
constexpr uint8_t cycles_indexed_high[128] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 8 */  2,  3,  2,  3,  0,  1,  1,  0,  1,  4,  0,  4,  1,  5,  0,  5,
	/* 9 */  5,  6,  5,  6,  3,  4,  4,  0,  4,  7,  0,  7,  4,  8,  0,  8,
	/* A */  2,  3,  2,  3,  0,  1,  1,  0,  1,  4,  0,  4,  1,  5,  0,  5,
	/* B */  5,  6,  5,  6,  3,  4,  4,  0,  4,  7,  0,  7,  4,  8,  0,  8,
	/* C */  2,  3,  2,  3,  0,  1,  1,  0,  1,  4,  0,  4,  1,  5,  0,  3,
	/* D */  5,  6,  5,  6,  3,  4,  4,  0,  4,  7,  0,  7,  4,  8,  0,  8,
	/* E */  2,  3,  2,  3,  0,  1,  1,  0,  1,  4,  0,  4,  1,  5,  0,  5,
	/* F */  4,  6,  5,  6,  3,  4,  4,  0,  4,  7,  0,  7,  4,  8,  0,  8
};
// clang-format on

constexpr std::array<uint8_t, 256> make_indexed_cycles()
{
	std::array<uint8_t, 256> t{};
	for (int i = 0; i < 128; i++)
	{
		t[size_t(i)] = 1;
		t[size_t(i + 128)] = cycles_indexed_high[i];
	}
	return t;
}
constexpr std::array<uint8_t, 256> cycles_indexed = make_indexed_cycles();

// The prefixed pages: immediate / direct / indexed (+ the post-byte's) /
// extended; branches at their not-taken count; illegal bytes 2.
constexpr std::array<uint8_t, 256> make_page_cycles(bool page10)
{
	std::array<uint8_t, 256> t{};
	for (auto &c : t)
		c = 2;
	t[0x3f] = 20;
	for (int op : { 0x83, 0x8c })
	{
		t[size_t(op)] = 5;
		t[size_t(op + 0x10)] = 7;
		t[size_t(op + 0x20)] = 7;
		t[size_t(op + 0x30)] = 8;
	}
	if (page10)
	{
		for (int op = 0x21; op <= 0x2f; op++)
			t[size_t(op)] = 5;
		for (int op : { 0x8e, 0x8f, 0xce, 0xcf })
		{
			t[size_t(op)] = 4;
			t[size_t(op + 0x10)] = 6;
			t[size_t(op + 0x20)] = 6;
			t[size_t(op + 0x30)] = 7;
		}
	}
	return t;
}
constexpr std::array<uint8_t, 256> cycles_page10 = make_page_cycles(true);
constexpr std::array<uint8_t, 256> cycles_page11 = make_page_cycles(false);

static_assert(cycles_page0[0x3c] == 20 && cycles_page0[0x17] == 9 && cycles_page0[0x51] == 2, "page-0 grid");
static_assert(cycles_indexed[0x7f] == 1 && cycles_indexed[0xcf] == 3 && cycles_indexed[0xf0] == 4 &&
              cycles_indexed[0x9f] == 8, "indexed grid");
static_assert(cycles_page10[0xbe] == 7 && cycles_page10[0x22] == 5 && cycles_page11[0x8e] == 2, "prefixed pages");

/* ----- the state ----- */

const m6809_config no_config = { 0 };

inline m6809_state *get_safe_token(running_device *device)
{
	return static_cast<m6809_state *>(cpu_get_context(device));
}

/* ----- the shared machinery and its hooks ----- */

// The 6809's frames hold nothing beyond the shared bytes; FIRQ stacks PC and CC.
M6809_INLINE void push_frame_extra(m6809_state *) {}
M6809_INLINE void pull_frame_extra(m6809_state *) {}
M6809_INLINE int32_t entire_entry_cycles(const m6809_state *) { return 19; }
M6809_INLINE bool firq_stacks_entire(const m6809_state *) { return false; }

#include "emu/cpu/m6809/m6809base.h"

// An illegal opcode is logged the first time one of its page (0 the base
// page, 1 and 2 the 10h and 11h pages) runs after a reset: a program that
// runs into a block of them would otherwise log every step.
__attribute__((noinline, cold)) void log_illegal(m6809_state *m, unsigned page)
{
	logerror_once(m->logged, page, "M6809: illegal opcode at %04x\n", unsigned(m->pc.w));
}

/* ----- addressing ----- */

// The indexed post-byte's effective address, its extra cycles charged.
uint32_t indexed_address(m6809_state *m)
{
	const uint32_t post = arg8(m);
	m6809_pair &r = (post & 0x60) == 0x00 ? m->x : (post & 0x60) == 0x20 ? m->y : (post & 0x60) == 0x40 ? m->u : m->s;
	uint32_t ea;
	m->icount -= cycles_indexed[post];
	if (!(post & 0x80))
		return (r.w + (((post & 0x1f) ^ 0x10) - 0x10)) & 0xffff;
	switch (post & 0x0f)
	{
		case 0x0: ea = r.w; r.w = uint16_t(r.w + 1); break;
		case 0x1: ea = r.w; r.w = uint16_t(r.w + 2); break;
		case 0x2: r.w = uint16_t(r.w - 1); ea = r.w; break;
		case 0x3: r.w = uint16_t(r.w - 2); ea = r.w; break;
		case 0x4: ea = r.w; break;
		case 0x5: ea = r.w + sext8(m->d.b.l); break;
		case 0x6: ea = r.w + sext8(m->d.b.h); break;
		case 0x8: { const uint32_t o = sext8(arg8(m)); ea = r.w + o; break; }
		case 0x9: { const uint32_t o = arg16(m); ea = r.w + o; break; }
		case 0xb: ea = uint32_t(r.w) + m->d.w; break;
		case 0xc: { const uint32_t o = sext8(arg8(m)); ea = m->pc.w + o; break; }
		case 0xd: { const uint32_t o = arg16(m); ea = m->pc.w + o; break; }
		case 0xf: ea = arg16(m); break;
		default: return 0;   // 7, A, E: undefined forms, no indirection
	}
	ea &= 0xffff;
	if (post & 0x10)
		ea = rd16(m, ea);
	return ea;
}

M6809_INLINE uint32_t ea_direct(m6809_state *m) { return m->dp.w | arg8(m); }

/* ----- flags ----- */

// The unary operations of rows 0, 4, 5, 6 and 7 by low nibble; TST's and
// the illegal slots' result is not written.
template<class CC>
M6809_INLINE uint32_t unary(m6809_state *m, CC &flags, uint32_t lo, uint32_t v)
{
	if (lo == 0x2 || lo == 0x5 || lo == 0xb || lo == 0xe)
	{
		log_illegal(m, 0);
		return v;
	}
	return unary8(flags, lo, v);
}

/* ----- register transfers ----- */

uint32_t transfer_read(m6809_state *m, uint32_t code)
{
	switch (code)
	{
		case 0: return m->d.w;
		case 1: return m->x.w;
		case 2: return m->y.w;
		case 3: return m->u.w;
		case 4: return m->s.w;
		case 5: return m->pc.w;
		case 8: return m->d.b.h;
		case 9: return m->d.b.l;
		case 10: return m->cc;
		case 11: return m->dp.b.h;
		default: return 0xff;
	}
}

void transfer_write(m6809_state *m, uint32_t code, uint32_t v)
{
	switch (code)
	{
		case 0: m->d.w = uint16_t(v); break;
		case 1: m->x.w = uint16_t(v); break;
		case 2: m->y.w = uint16_t(v); break;
		case 3: m->u.w = uint16_t(v); break;
		case 4: m->s.w = uint16_t(v); break;
		case 5: m->pc.w = uint16_t(v); break;
		case 8: m->d.b.h = uint8_t(v); break;
		case 9: m->d.b.l = uint8_t(v); break;
		case 10: m->cc = uint8_t(v); break;
		case 11: m->dp.b.h = uint8_t(v); break;
		default: break;
	}
}

void op_tfr(m6809_state *m)
{
	const uint32_t post = arg8(m), src = post >> 4, dst = post & 15;
	const uint32_t v = (((src ^ dst) & 8) != 0 || src > 11) ? 0xff : transfer_read(m, src);
	transfer_write(m, dst, v);
}

void op_exg(m6809_state *m)
{
	const uint32_t post = arg8(m), r1 = post >> 4, r2 = post & 15;
	uint32_t v1 = 0xff, v2 = 0xff;
	if (((r1 ^ r2) & 8) == 0)
	{
		v1 = transfer_read(m, r1);
		v2 = transfer_read(m, r2);
	}
	transfer_write(m, r1, v2);
	transfer_write(m, r2, v1);
}

/* ----- the prefixed pages ----- */

// The four modes of a prefixed row: imm16 (0x80), direct, indexed, extended.
M6809_INLINE uint32_t ea_mode(m6809_state *m, uint32_t op)
{
	switch (op & 0x30)
	{
		case 0x10: return ea_direct(m);
		case 0x20: return indexed_address(m);
		default: return arg16(m);
	}
}

M6809_INLINE uint32_t operand16(m6809_state *m, uint32_t op)
{
	if ((op & 0x30) == 0)
		return arg16(m);
	m->ea.w = uint16_t(ea_mode(m, op));
	return rd16(m, m->ea.w);
}

// A 16-bit store; the immediate form writes over its operand bytes.
M6809_INLINE void store16(m6809_state *m, uint32_t op, uint32_t v)
{
	if ((op & 0x30) == 0)
	{
		m->ea.w = m->pc.w;
		m->pc.w = uint16_t(m->pc.w + 2);
	}
	else
		m->ea.w = uint16_t(ea_mode(m, op));
	logic16(m->cc, v);
	wr16(m, m->ea.w, v);
}

M6809_INLINE uint32_t second_byte(m6809_state *m)
{
	return m->config->decrypt_first_byte_only ? arg8(m) : fetch_opcode(m);
}

void page10(m6809_state *m)
{
	const uint32_t op = second_byte(m);
	m->icount -= cycles_page10[op];
	if (op >= 0x21 && op <= 0x2f)
	{
		const uint32_t offset = arg16(m);
		if (branch_taken(m->cc, op & 15))
		{
			m->icount -= 1;
			m->pc.w = uint16_t(m->pc.w + offset);
		}
		return;
	}
	switch (op)
	{
		case 0x3f: op_swi(m, 0xfff4, false); break;
		case 0x83: case 0x93: case 0xa3: case 0xb3: sub16(m->cc, m->d.w, operand16(m, op)); break;   // CMPD
		case 0x8c: case 0x9c: case 0xac: case 0xbc: sub16(m->cc, m->y.w, operand16(m, op)); break;   // CMPY
		case 0x8e: case 0x9e: case 0xae: case 0xbe: m->y.w = uint16_t(logic16(m->cc, operand16(m, op))); break;   // LDY
		case 0x8f: case 0x9f: case 0xaf: case 0xbf: store16(m, op, m->y.w); break;                          // STY
		case 0xce: case 0xde: case 0xee: case 0xfe:                                                          // LDS
			m->s.w = uint16_t(logic16(m->cc, operand16(m, op)));
			m->int_state |= M6809_LDS;
			break;
		case 0xcf: case 0xdf: case 0xef: case 0xff: store16(m, op, m->s.w); break;                          // STS
		default: log_illegal(m, 1); break;
	}
}

void page11(m6809_state *m)
{
	const uint32_t op = second_byte(m);
	m->icount -= cycles_page11[op];
	switch (op)
	{
		case 0x3f: op_swi(m, 0xfff2, false); break;
		case 0x83: case 0x93: case 0xa3: case 0xb3: sub16(m->cc, m->u.w, operand16(m, op)); break;   // CMPU
		case 0x8c: case 0x9c: case 0xac: case 0xbc: sub16(m->cc, m->s.w, operand16(m, op)); break;   // CMPS
		default: log_illegal(m, 2); break;
	}
}

/* ----- page 0 ----- */

// The hooks of the shared bodies: the illegal unary slots log, the store
// row has an immediate form writing over its operand byte, and an indexed
// address always completes.
#define M6809_UNARY(cc, lo, v) unary(m, cc, lo, v)
#define M6809_ST8(base, R) ST8(base, R)
#define M6809_INDEXED_DONE do {} while (0)
#define ST8(base, reg) \
	case (base) + 0x00: ea = pc; pc = uint16_t(pc + 1); WR(ea, logic8(cc, reg)); break; \
	OPEA(base, WR(ea, logic8(cc, reg)))
#include "emu/cpu/m6809/m6809ops.h"

// out() stores the loop's PC, CC, A, B, X and cycle count into the record,
// in() takes them back.
template<class Out, class In>
M6809_INLINE void execute_one(m6809_state *m, address_space *program, uint32_t op, uint32_t &pc, uint32_t &cc,
                              uint32_t &acca, uint32_t &accb, m6809_pair &x, int32_t &icount, Out &out, In &in)
{
	M6809_LOCAL_ACCESSORS;
	uint32_t ea = 0;   // the memory forms' effective address
	switch (op)
	{
		M6809_SHARED_CASES
		case 0x01: ea = m->dp.w | ARG(); UNARY_MEM(0x01); break;   // NEG, undocumented twin
		// the immediate forms of the 16-bit stores write over their operand bytes
		case 0x8f: CALLV(store16(m, op, x.w)); break;
		case 0xcd: CALLV(store16(m, op, D_GET())); break;
		case 0xcf: CALLV(store16(m, op, m->u.w)); break;
		// illegal opcodes of rows 0-7
		default: CALLV(log_illegal(m, 0)); break;
	}
}

#include "emu/cpu/m6809/m6809opsend.h"

/* ----- execute ----- */

M6809_INLINE const uint8_t *page0_cycles(const m6809_state *) { return cycles_page0; }

#include "emu/cpu/m6809/m6809loop.h"

int32_t m6809_execute(running_device *device, int32_t cycles)
{
	return execute_slice(get_safe_token(device), device, cycles);
}

/* ----- life cycle ----- */

// clang-format off
const cpu_state_entry m6809_state_entries[] = { M6809_SHARED_STATE_ROWS(m6809_state) };
// clang-format on

void m6809_import_state(running_device *device, void *, const cpu_state_entry *entry)
{
	shared_import_state(get_safe_token(device), entry);
}
void m6809_init(running_device *device, cpu_irq_callback irqcallback)
{
	m6809_state *m = get_safe_token(device);
	const void *config = device->baseconfig->static_config;
	m->config = config != nullptr ? static_cast<const m6809_config *>(config) : &no_config;
	m->irq_callback = irqcallback;
	m->device = device;
	m->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);

#define M6809_SAVE(name, field, size, count) { name, offsetof(m6809_state, field), size, count }
	// clang-format off
	static const cpu_save_row rows[] = {
		M6809_SAVE("PC", pc.w, 2, 1), M6809_SAVE("PPC", ppc.w, 2, 1), M6809_SAVE("D", d.w, 2, 1),
		M6809_SAVE("DP", dp.b.h, 1, 1), M6809_SAVE("U", u.w, 2, 1), M6809_SAVE("S", s.w, 2, 1),
		M6809_SAVE("X", x.w, 2, 1), M6809_SAVE("Y", y.w, 2, 1), M6809_SAVE("CC", cc, 1, 1),
		M6809_SAVE("m68_state->irq_state", irq_state, 1, 2), M6809_SAVE("m68_state->int_state", int_state, 1, 1),
		M6809_SAVE("m68_state->nmi_state", nmi_state, 1, 1),
		// interrupt entries taken between slices are charged to the next one
		M6809_SAVE("m68_state->pending_cycles", pending_cycles, 4, 1),
	};
	// clang-format on
#undef M6809_SAVE
	cpu_core_register_save(device, m, rows);
	cpu_core_require_range(device, m->pending_cycles, 0, CPU_MAX_CARRIED_CYCLES, "pending cycles");
	cpu_core_state_table(m->state_table, m, m6809_state_entries);
}

void m6809_reset(running_device *device)
{
	m6809_state *m = get_safe_token(device);
	m->logged = log_once{};
	reset_shared(m);
}

void m6809_exit(running_device *) {}

void m6809_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	set_shared_info(get_safe_token(device), state, uint32_t(info->i));
}

// clang-format off
constexpr cpu_core_facts m6809_facts = {
	ENDIANNESS_BIG,
	{ { 8, 16, 0 }, {}, {}, {} },
	sizeof(m6809_state),
	2, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 5, 2, 19,        // instruction bytes, cycles
	"M6809", "Motorola 6809", "1.11", "src/emu/cpu/m6809/m6809.cpp",
	"6809 core of the drux project, written from the published instruction set",
};
// clang-format on

void flags_text(uint32_t cc, char *s)
{
	static const char letters[] = "EFHINZVC";
	for (int bit = 0; bit < 8; bit++)
		s[bit] = (cc & (0x80 >> bit)) ? letters[bit] : '.';
	s[8] = 0;
}

} // anonymous namespace

void m6809_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	m6809_state *m = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case CPUINFO_INPUT_STATE + M6809_IRQ_LINE:   if (m != nullptr) info->i = m->irq_state[0]; break;
		case CPUINFO_INPUT_STATE + M6809_FIRQ_LINE:  if (m != nullptr) info->i = m->irq_state[1]; break;
		case CPUINFO_INPUT_STATE + NMI_LINE:         if (m != nullptr) info->i = m->nmi_state; break;

		case CPUINFO_PTR_STATE_TABLE:           if (m != nullptr) info->p = &m->state_table; break;
		case CPUINFO_FCT_IMPORT_STATE:          info->f = reinterpret_cast<genf>(m6809_import_state); break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER:   if (m != nullptr) info->p = &m->icount; break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(m6809_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(m6809_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(m6809_reset); break;
		case CPUINFO_FCT_EXIT:         info->f = reinterpret_cast<genf>(m6809_exit); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(m6809_execute); break;
		case CPUINFO_FCT_BURN:         info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(m6809_dasm_disassemble); break;

		case CPUINFO_STR_FLAGS:        if (m != nullptr) flags_text(m->cc, info->s); break;

		default: cpu_core_default_info(m6809_facts, state, info); break;
	}
}

void m6809e_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case CPUINFO_CLOCK_DIVIDER:  info->i = 4; break;
		case DEVICE_INFO_NAME:       cpu_core_copy_text(info, "M6809E"); break;
		default: m6809_get_info(device, running, state, info); break;
	}
}
