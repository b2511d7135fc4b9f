// m4510.cpp - the 4510 core: state, mapper, port, execute loop, interrupt
// lines, information answers and the opcode table.
//
// Every access charges its cycle (fetches included), as on the M6502; the
// value operations are the 6502 family's (m6502ops.h). The 4510's own:
// decimal N and Z from the corrected result, the base page in every
// zero-page mode, the E flag's 8- or 16-bit stack steps, the word
// instructions, and MAP, after which (as after TXS followed by TYS) the
// next instruction runs before any interrupt check.
//
// Measured with tests/runners/cpu6502run -cpu m4510 -baseline on the
// functional test (82.5 million cycles, pinned to one core): 265-270
// emulated MHz against about 270 million plain-array accesses a second.
// The mapper costs a load and an add per access; the accessors keep the
// low 20 bits, so only fetches mask the sum.
#include "emu/cpu/m6502/m4510.h"

#include "emu/addrmap.h"
#include "emu/cpu/cpucore.h"
#include "emu/cpu/m6502/m6502dasm.h"
#include "emu/cpu/m6502/m6502ops.h"
#include "emu/debug/debugcpu.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <type_traits>

namespace {

using namespace m6502ops;
using S = m4510_state;

constexpr uint8_t EF = M4510_EF;

S *m4510_token(running_device *device)
{
	return static_cast<S *>(cpu_get_context(device));
}

/* ----- mapper and bus primitives ----- */

// The accessors keep the low 20 bits; fetches mask here, so that a sum past
// 1 MB stays inside the direct region's bounds.
M6502_INLINE uint32_t map_unmasked(const S *m, uint32_t logical)
{
	return logical + m->block_offset[(logical >> 13) & 7];
}

M6502_INLINE uint32_t map(const S *m, uint32_t logical)
{
	return map_unmasked(m, logical) & 0xfffff;
}

M6502_INLINE uint8_t rd(S *m, uint32_t logical)
{
	const uint8_t v = cpu_read_byte_synced(m->program, map_unmasked(m, logical), [] {}, [] {});
	m->icount--;
	return v;
}

M6502_INLINE void wr(S *m, uint32_t logical, uint8_t v)
{
	cpu_write_byte_synced(m->program, map_unmasked(m, logical), v, [] {}, [] {});
	m->icount--;
}

M6502_INLINE uint8_t arg(S *m)
{
	const uint32_t pc = m->pc.d;
	const uint8_t v = direct_read_raw_byte(m->program, map(m, pc));
	m->pc.d = (pc + 1) & 0xffff;
	m->icount--;
	return v;
}

M6502_INLINE void skip(S *m, uint32_t bytes)
{
	m->pc.d = (m->pc.d + bytes) & 0xffff;
}

// The read at the address of the instruction's last byte fetched.
M6502_INLINE void dummy_pc(S *m)
{
	rd(m, (m->pc.d - 1) & 0xffff);
}

M6502_INLINE uint32_t word(uint32_t lo, uint32_t hi)
{
	return lo | (hi << 8);
}

// Stack steps: within the page with E set, over 16 bits with E clear.
M6502_INLINE uint32_t stack_step(const S *m, int32_t delta)
{
	const uint32_t sp = m->sp.d;
	if (m->p & EF)
		return (sp & 0xff00) | ((sp + delta) & 0xff);
	return (sp + delta) & 0xffff;
}

M6502_INLINE void push(S *m, uint8_t v)
{
	wr(m, m->sp.d, v);
	m->sp.d = stack_step(m, -1);
}

M6502_INLINE uint8_t pull(S *m)
{
	m->sp.d = stack_step(m, 1);
	return rd(m, m->sp.d);
}

M6502_INLINE void push_pc(S *m)
{
	push(m, m->pc.b.h);
	push(m, m->pc.b.l);
}

void remap(S *m)
{
	for (int block = 0; block < 8; block++)
	{
		const uint32_t bits = block < 4 ? m->map_low : m->map_high;
		m->block_offset[block] = (bits & (0x1000u << (block & 3))) ? (bits & 0x0fff) << 8 : 0;
	}
}

/* ----- interrupts ----- */

void interrupt_entry(S *m, uint32_t vector)
{
	m->icount -= 7;
	m->ea.d = vector;
	push_pc(m);
	push(m, m->p & ~BF);
	m->p = uint8_t((m->p & ~(DF | IF)) | IF);
	const uint32_t lo = rd(m, vector);
	m->pc.d = word(lo, rd(m, vector + 1));
}

// A waiting request: taken with I clear outside MAP ... EOM, else dropped.
__attribute__((noinline)) void check_irq(S *m)
{
	if (!(m->p & IF) && m->interrupt_inhibit == 0)
	{
		interrupt_entry(m, 0xfffe);
		if (m->irq_callback != nullptr)
			(*m->irq_callback)(m->device, M4510_IRQ_LINE);
	}
	m->pending_irq = 0;
}

// The NMI runs inside the set-info call, neither I nor MAP holding it off.
void set_irq_line(S *m, int line, int value)
{
	if (line == NMI_LINE)
		nmi_line(m, value, [m] { interrupt_entry(m, 0xfffa); });
	else if (line == M4510_IRQ_LINE)
	{
		m->irq_state = uint8_t(value);
		if (value != CLEAR_LINE)
			m->pending_irq = 1;
	}
}

// After CLI, PLP, RTI and RTN: a still-asserted IRQ waits for the next check.
M6502_INLINE void rearm_if_clear(S *m)
{
	if (m->irq_state != 0 && !(m->p & IF))
		m->after_cli = 1;
}

/* ----- addressing modes ----- */

// Each returns the effective address; base-page modes set zp's offset byte.
M6502_INLINE uint32_t set_zpl(S *m, uint8_t n)
{
	const uint32_t zp = (m->zp.d & 0xff00) | n;
	m->zp.d = zp;
	return m->ea.d = zp;
}

struct bp_mode
{
	M6502_INLINE static uint32_t addr(S *m) { return set_zpl(m, arg(m)); }
};

template<uint8_t S::*R>
struct bpi_mode
{
	M6502_INLINE static uint32_t addr(S *m) { return set_zpl(m, uint8_t(arg(m) + m->*R)); }
};

struct abs_mode
{
	M6502_INLINE static uint32_t addr(S *m)
	{
		const uint32_t lo = arg(m);
		return m->ea.d = word(lo, arg(m));
	}
};

template<uint8_t S::*R>
struct absi_mode
{
	M6502_INLINE static uint32_t addr(S *m)
	{
		const uint32_t lo = arg(m);
		return m->ea.d = (word(lo, arg(m)) + m->*R) & 0xffff;
	}
};

// The pointer of (bp,X), (bp),Y and (bp),Z, wrapping within the base page.
M6502_INLINE uint32_t bp_pointer(S *m, uint8_t n)
{
	const uint32_t lo = rd(m, set_zpl(m, n));
	return word(lo, rd(m, set_zpl(m, uint8_t(n + 1))));
}

struct izx_mode
{
	M6502_INLINE static uint32_t addr(S *m) { return m->ea.d = bp_pointer(m, uint8_t(arg(m) + m->x)); }
};

template<uint8_t S::*R>
struct izi_mode
{
	M6502_INLINE static uint32_t addr(S *m) { return m->ea.d = (bp_pointer(m, arg(m)) + m->*R) & 0xffff; }
};

// (d,SP),Y: the pointer in the stack page; its second byte wraps in the
// page with E set and runs on over 16 bits with E clear.
struct isy_mode
{
	M6502_INLINE static uint32_t addr(S *m)
	{
		const uint32_t n = arg(m);
		const uint32_t sp = m->sp.d;
		const uint32_t first = (sp & 0xff00) | ((sp + n) & 0xff);
		const uint32_t second = (m->p & EF) ? (sp & 0xff00) | ((sp + n + 1) & 0xff) : (first + 1) & 0xffff;
		const uint32_t lo = rd(m, first);
		return m->ea.d = (word(lo, rd(m, second)) + m->y) & 0xffff;
	}
};

struct imm_mode
{
	M6502_INLINE static uint32_t addr(S *) { return 0; }
};

using bp = bp_mode;
using bpx = bpi_mode<&S::x>;
using bpy = bpi_mode<&S::y>;
using ab = abs_mode;
using abx = absi_mode<&S::x>;
using aby = absi_mode<&S::y>;
using izx = izx_mode;
using izy = izi_mode<&S::y>;
using izz = izi_mode<&S::z>;
using isy = isy_mode;
using imm = imm_mode;

template<class M>
M6502_INLINE uint8_t value_of(S *m)
{
	if constexpr (std::is_same<M, imm_mode>::value)
		return arg(m);
	else
		return rd(m, M::addr(m));
}

/* ----- value operations of the 4510 ----- */

// Decimal: the 6502's digits, carry and V; N and Z from the corrected result.
template<void (*Decimal)(S *, uint8_t), void (*Binary)(S *, uint8_t)>
void arith_4510(S *m, uint8_t v)
{
	if (m->p & DF)
	{
		Decimal(m, v);
		set_nz(m, m->a);
	}
	else
		Binary(m, v);
}

constexpr auto adc_4510 = arith_4510<adc_decimal<S>, adc_binary<S>>;
constexpr auto sbc_4510 = arith_4510<sbc_decimal<S>, sbc_binary<S>>;

void cpz_v(S *m, uint8_t v) { op_cmp(m, m->z, v); }
void ldz_v(S *m, uint8_t v) { m->z = v; set_nz(m, v); }

uint8_t asr_v(S *m, uint8_t v)
{
	m->p = uint8_t((m->p & ~CF) | (v & CF));
	const uint8_t r = uint8_t((v >> 1) | (v & 0x80));
	set_nz(m, r);
	return r;
}

// TSB and TRB: only Z, from A AND the byte.
template<bool Set>
uint8_t tsb_trb(S *m, uint8_t v)
{
	m->p = uint8_t((m->p & ~ZF) | ((m->a & v) == 0 ? ZF : 0));
	return Set ? uint8_t(v | m->a) : uint8_t(v & ~m->a);
}

constexpr auto tsb_v = tsb_trb<true>;
constexpr auto trb_v = tsb_trb<false>;

/* ----- instruction shapes ----- */

typedef void (*value_op)(S *, uint8_t);
typedef uint8_t (*modify_op)(S *, uint8_t);

template<class M, value_op F>
void read_op(S *m)
{
	F(m, value_of<M>(m));
}

// BIT on memory: a dummy read after the operand.
template<class M>
void bit_mem(S *m)
{
	const uint8_t v = rd(m, M::addr(m));
	dummy_pc(m);
	op_bit(m, v);
}

template<class M, uint8_t S::*R>
void store(S *m)
{
	const uint8_t v = m->*R;
	wr(m, M::addr(m), v);
}

template<class M, modify_op F>
void rmw(S *m)
{
	const uint32_t address = M::addr(m);
	const uint8_t v = rd(m, address);
	wr(m, address, F(m, v));
}

template<modify_op F>
void acc(S *m)
{
	m->a = F(m, m->a);
}

// ASR A and NEG: a dummy read at the opcode first.
template<modify_op F>
void acc_dummy(S *m)
{
	dummy_pc(m);
	m->a = F(m, m->a);
}

uint8_t neg_v(S *m, uint8_t v)
{
	const uint8_t r = uint8_t(0 - v);
	set_nz(m, r);
	return r;
}

template<void (*F)(S *)>
void implied(S *m)
{
	F(m);
}

template<void (*F)(S *)>
void implied_dummy(S *m)
{
	dummy_pc(m);
	F(m);
}

template<int Bit, bool Set>
M6502_INLINE uint8_t bit_set(S *, uint8_t v)
{
	return Set ? uint8_t(v | (1 << Bit)) : uint8_t(v & ~(1 << Bit));
}

/* ----- word instructions ----- */

// Low byte, then high byte, at ea and ea + 1 (no wrap within the page).
template<class M, uint32_t (*F)(S *, uint32_t)>
void word_rmw(S *m)
{
	const uint32_t address = M::addr(m);
	const uint32_t lo = rd(m, address);
	const uint32_t next = (address + 1) & 0xffff;
	const uint32_t r = F(m, word(lo, rd(m, next)));
	m->p = uint8_t((m->p & ~(NF | ZF)) | ((r >> 8) & NF) | (r == 0 ? ZF : 0));
	wr(m, address, uint8_t(r));
	wr(m, next, uint8_t(r >> 8));
}

uint32_t inw_w(S *, uint32_t w) { return (w + 1) & 0xffff; }
uint32_t dew_w(S *, uint32_t w) { return (w - 1) & 0xffff; }

uint32_t asw_w(S *m, uint32_t w)
{
	m->p = uint8_t((m->p & ~CF) | (w >> 15));
	return (w << 1) & 0xffff;
}

uint32_t row_w(S *m, uint32_t w)
{
	const uint32_t r = ((w << 1) | (m->p & CF)) & 0xffff;
	m->p = uint8_t((m->p & ~CF) | (w >> 15));
	return r;
}

/* ----- transfers, stack, flags ----- */

void taz(S *m) { m->z = m->a; set_nz(m, m->z); }
void tza(S *m) { m->a = m->z; set_nz(m, m->a); }
void tab(S *m) { m->zp.d = (m->zp.d & 0xff) | (uint32_t(m->a) << 8); set_nz(m, m->a); }
void tba(S *m) { m->a = m->zp.b.h; set_nz(m, m->a); }
void tsy(S *m) { m->y = m->sp.b.h; set_nz(m, m->y); }
void tys(S *m) { m->sp.d = (m->sp.d & 0xff) | (uint32_t(m->y) << 8); }
void inz(S *m) { m->z++; set_nz(m, m->z); }
void dez(S *m) { m->z--; set_nz(m, m->z); }
void cle(S *m) { m->p &= ~EF; }
void see(S *m) { m->p |= EF; }

// TXS: a TYS right behind it runs at once, with no interrupt check between.
void txs_4510(S *m)
{
	m->sp.d = (m->sp.d & 0xff00) | m->x;
	if (direct_read_decrypted_byte(m->program, map(m, m->pc.d)) == 0x2b)
	{
		skip(m, 1);
		m->icount--;
		tys(m);
	}
}

template<uint8_t S::*R>
void push_reg(S *m)
{
	dummy_pc(m);
	push(m, m->*R);
}

template<uint8_t S::*R>
void pull_reg(S *m)
{
	dummy_pc(m);
	const uint8_t v = pull(m);
	m->*R = v;
	set_nz(m, v);
}

// PLP and RTI: E stays, B reads 1.
M6502_INLINE void pull_p(S *m)
{
	const uint8_t v = pull(m);
	m->p = uint8_t((v & ~EF) | (m->p & EF) | BF);
}

void plp(S *m)
{
	const uint8_t before = m->p;
	dummy_pc(m);
	pull_p(m);
	if ((before & IF) && !(m->p & IF) && m->irq_state != 0)
		m->after_cli = 1;
}

void cli_4510(S *m)
{
	if ((m->p & IF) && m->irq_state != 0)
		m->after_cli = 1;
	m->p &= ~IF;
}

void phw_imm(S *m)
{
	const uint8_t lo = arg(m);
	const uint8_t hi = arg(m);
	push(m, lo);
	push(m, hi);
}

void phw_abs(S *m)
{
	const uint32_t address = abs_mode::addr(m);
	const uint8_t lo = rd(m, address);
	const uint8_t hi = rd(m, (address + 1) & 0xffff);
	push(m, lo);
	push(m, hi);
}

/* ----- branches, jumps, calls ----- */

template<uint8_t Flag, bool Set>
M6502_INLINE bool condition(const S *m)
{
	return Flag == 0 || ((m->p & Flag) != 0) == Set;
}

// Flag 0: always.
template<uint8_t Flag, bool Set>
void branch(S *m)
{
	if (condition<Flag, Set>(m))
	{
		const int8_t offset = int8_t(arg(m));
		m->pc.d = m->ea.d = (m->pc.d + offset) & 0xffff;
	}
	else
		skip(m, 1);
}

// The offset counts from the operand's high byte.
template<uint8_t Flag, bool Set>
void branch16(S *m)
{
	if (condition<Flag, Set>(m))
	{
		const uint32_t lo = arg(m);
		const uint32_t offset = word(lo, arg(m));
		m->pc.d = m->ea.d = (m->pc.d - 1 + offset) & 0xffff;
	}
	else
		skip(m, 2);
}

template<int Bit, bool Set>
void bbr_bbs(S *m)
{
	const uint8_t v = rd(m, bp_mode::addr(m));
	if (((v >> Bit) & 1) == (Set ? 1 : 0))
	{
		const int8_t offset = int8_t(arg(m));
		m->pc.d = m->ea.d = (m->pc.d + offset) & 0xffff;
	}
	else
		skip(m, 1);
}

void jmp(S *m)
{
	m->pc.d = abs_mode::addr(m);
}

// JMP (abs) and (abs,X): the pointer's high byte from the same page.
template<class M>
void jmp_indirect(S *m)
{
	const uint32_t pointer = M::addr(m);
	const uint32_t lo = rd(m, pointer);
	m->pc.d = m->ea.d = word(lo, rd(m, (pointer & 0xff00) | ((pointer + 1) & 0xff)));
}

void jsr(S *m)
{
	const uint32_t lo = arg(m);
	push_pc(m);
	m->pc.d = word(lo, arg(m));
}

// JSR (abs) and (abs,X): the pointer's high byte from the next address.
template<bool Indexed>
void jsr_indirect(S *m)
{
	const uint32_t lo = arg(m);
	push_pc(m);
	uint32_t pointer = word(lo, arg(m));
	if (Indexed)
		pointer = (pointer + m->x) & 0xffff;
	m->ea.d = pointer;
	const uint32_t target = rd(m, pointer);
	m->pc.d = word(target, rd(m, (pointer + 1) & 0xffff));
}

void bsr(S *m)
{
	const uint32_t lo = arg(m);
	push_pc(m);
	const uint32_t offset = word(lo, arg(m));
	m->pc.d = m->ea.d = (m->pc.d - 1 + offset) & 0xffff;
}

M6502_INLINE uint32_t pull_address(S *m)
{
	const uint32_t lo = pull(m);
	return word(lo, pull(m));
}

void rts(S *m)
{
	const uint32_t address = pull_address(m);
	rd(m, address);
	m->pc.d = (address + 1) & 0xffff;
}

void rtn(S *m)
{
	const uint8_t n = arg(m);
	dummy_pc(m);
	dummy_pc(m);
	rd(m, m->sp.d);
	m->pc.d = (pull_address(m) + 1) & 0xffff;
	m->sp.d = stack_step(m, n);
	rearm_if_clear(m);
}

void rti(S *m)
{
	rd(m, m->sp.d);
	pull_p(m);
	m->pc.d = pull_address(m);
	rearm_if_clear(m);
}

void brk(S *m)
{
	arg(m);
	push_pc(m);
	push(m, m->p | BF);
	m->p |= IF;
	const uint32_t lo = rd(m, 0xfffe);
	m->pc.d = word(lo, rd(m, 0xffff));
}

/* ----- the mapper instructions ----- */

void eom(S *m)
{
	m->interrupt_inhibit = 0;
}

// MAP: the instruction behind it runs at once, through the new mapping.
void map_op(S *m)
{
	m->interrupt_inhibit = 1;
	m->map_low = uint16_t((m->x << 8) | m->a);
	m->map_high = uint16_t((m->z << 8) | m->y);
	remap(m);
	m->icount -= 3;
	const uint32_t pc = m->pc.d;
	const uint8_t op = direct_read_decrypted_byte(m->program, map(m, pc));
	m->pc.d = (pc + 1) & 0xffff;
	m->icount--;
	m->opcodes[op](m);
}

/* ----- the opcode table ----- */

#define RMB(b) rmw<bp, bit_set<b, false>>
#define SMB(b) rmw<bp, bit_set<b, true>>
#define BBR(b) bbr_bbs<b, false>
#define BBS(b) bbr_bbs<b, true>

// clang-format off
constexpr auto m4510_table = cell_table<m4510_op_func>({
/*        x0                      x1                      x2                      x3                      x4                      x5                      x6                      x7        x8                      x9                      xA                      xB                      xC                      xD                      xE                      xF */
/* 0x */  brk,                    read_op<izx, ora_v<S>>, implied_dummy<cle>,     implied_dummy<see>,     rmw<bp, tsb_v>,         read_op<bp, ora_v<S>>,  rmw<bp, asl_v<S>>,      RMB(0),   push_reg<&S::p>,        read_op<imm, ora_v<S>>, acc<asl_v<S>>,          implied<tsy>,           rmw<ab, tsb_v>,         read_op<ab, ora_v<S>>,  rmw<ab, asl_v<S>>,      BBR(0),
/* 1x */  branch<NF, false>,      read_op<izy, ora_v<S>>, read_op<izz, ora_v<S>>, branch16<NF, false>,    rmw<bp, trb_v>,         read_op<bpx, ora_v<S>>, rmw<bpx, asl_v<S>>,     RMB(1),   implied<clc<S>>,        read_op<aby, ora_v<S>>, acc<inc_v<S>>,          implied<inz>,           rmw<ab, trb_v>,         read_op<abx, ora_v<S>>, rmw<abx, asl_v<S>>,     BBR(1),
/* 2x */  jsr,                    read_op<izx, and_v<S>>, jsr_indirect<false>,    jsr_indirect<true>,     bit_mem<bp>,            read_op<bp, and_v<S>>,  rmw<bp, rol_v<S>>,      RMB(2),   plp,                    read_op<imm, and_v<S>>, acc<rol_v<S>>,          implied<tys>,           bit_mem<ab>,            read_op<ab, and_v<S>>,  rmw<ab, rol_v<S>>,      BBR(2),
/* 3x */  branch<NF, true>,       read_op<izy, and_v<S>>, read_op<izz, and_v<S>>, branch16<NF, true>,     bit_mem<bpx>,           read_op<bpx, and_v<S>>, rmw<bpx, rol_v<S>>,     RMB(3),   implied<sec<S>>,        read_op<aby, and_v<S>>, acc<dec_v<S>>,          implied<dez>,           bit_mem<abx>,           read_op<abx, and_v<S>>, rmw<abx, rol_v<S>>,     BBR(3),
/* 4x */  rti,                    read_op<izx, eor_v<S>>, acc_dummy<neg_v>,       acc_dummy<asr_v>,       rmw<bp, asr_v>,         read_op<bp, eor_v<S>>,  rmw<bp, lsr_v<S>>,      RMB(4),   push_reg<&S::a>,        read_op<imm, eor_v<S>>, acc<lsr_v<S>>,          implied<taz>,           jmp,                    read_op<ab, eor_v<S>>,  rmw<ab, lsr_v<S>>,      BBR(4),
/* 5x */  branch<VF, false>,      read_op<izy, eor_v<S>>, read_op<izz, eor_v<S>>, branch16<VF, false>,    rmw<bpx, asr_v>,        read_op<bpx, eor_v<S>>, rmw<bpx, lsr_v<S>>,     RMB(5),   implied<cli_4510>,      read_op<aby, eor_v<S>>, push_reg<&S::y>,        implied<tab>,           map_op,                 read_op<abx, eor_v<S>>, rmw<abx, lsr_v<S>>,     BBR(5),
/* 6x */  rts,                    read_op<izx, adc_4510>, rtn,                    bsr,                    store<bp, &S::z>,       read_op<bp, adc_4510>,  rmw<bp, ror_v<S>>,      RMB(6),   pull_reg<&S::a>,        read_op<imm, adc_4510>, acc<ror_v<S>>,          implied<tza>,           jmp_indirect<ab>,       read_op<ab, adc_4510>,  rmw<ab, ror_v<S>>,      BBR(6),
/* 7x */  branch<VF, true>,       read_op<izy, adc_4510>, read_op<izz, adc_4510>, branch16<VF, true>,     store<bpx, &S::z>,      read_op<bpx, adc_4510>, rmw<bpx, ror_v<S>>,     RMB(7),   implied_dummy<sei<S>>,  read_op<aby, adc_4510>, pull_reg<&S::y>,        implied<tba>,           jmp_indirect<abx>,      read_op<abx, adc_4510>, rmw<abx, ror_v<S>>,     BBR(7),
/* 8x */  branch<0, true>,        store<izx, &S::a>,      store<isy, &S::a>,      branch16<0, true>,      store<bp, &S::y>,       store<bp, &S::a>,       store<bp, &S::x>,       SMB(0),   implied<dey<S>>,        read_op<imm, bit_v<S>>, implied<txa<S>>,        store<abx, &S::y>,      store<ab, &S::y>,       store<ab, &S::a>,       store<ab, &S::x>,       BBS(0),
/* 9x */  branch<CF, false>,      store<izy, &S::a>,      store<izz, &S::a>,      branch16<CF, false>,    store<bpx, &S::y>,      store<bpx, &S::a>,      store<bpy, &S::x>,      SMB(1),   implied<tya<S>>,        store<aby, &S::a>,      txs_4510,               store<aby, &S::x>,      store<ab, &S::z>,       store<abx, &S::a>,      store<abx, &S::z>,      BBS(1),
/* Ax */  read_op<imm, ldy_v<S>>, read_op<izx, lda_v<S>>, read_op<imm, ldx_v<S>>, read_op<imm, ldz_v>,    read_op<bp, ldy_v<S>>,  read_op<bp, lda_v<S>>,  read_op<bp, ldx_v<S>>,  SMB(2),   implied<tay<S>>,        read_op<imm, lda_v<S>>, implied<tax<S>>,        read_op<ab, ldz_v>,     read_op<ab, ldy_v<S>>,  read_op<ab, lda_v<S>>,  read_op<ab, ldx_v<S>>,  BBS(2),
/* Bx */  branch<CF, true>,       read_op<izy, lda_v<S>>, read_op<izz, lda_v<S>>, branch16<CF, true>,     read_op<bpx, ldy_v<S>>, read_op<bpx, lda_v<S>>, read_op<bpy, ldx_v<S>>, SMB(3),   implied<clv<S>>,        read_op<aby, lda_v<S>>, implied<tsx<S>>,        read_op<abx, ldz_v>,    read_op<abx, ldy_v<S>>, read_op<abx, lda_v<S>>, read_op<aby, ldx_v<S>>, BBS(3),
/* Cx */  read_op<imm, cpy_v<S>>, read_op<izx, cmp_v<S>>, read_op<imm, cpz_v>,    word_rmw<bp, dew_w>,    read_op<bp, cpy_v<S>>,  read_op<bp, cmp_v<S>>,  rmw<bp, dec_v<S>>,      SMB(4),   implied<iny<S>>,        read_op<imm, cmp_v<S>>, implied<dex<S>>,        word_rmw<ab, asw_w>,    read_op<ab, cpy_v<S>>,  read_op<ab, cmp_v<S>>,  rmw<ab, dec_v<S>>,      BBS(4),
/* Dx */  branch<ZF, false>,      read_op<izy, cmp_v<S>>, read_op<izz, cmp_v<S>>, branch16<ZF, false>,    read_op<bp, cpz_v>,     read_op<bpx, cmp_v<S>>, rmw<bpx, dec_v<S>>,     SMB(5),   implied<cld<S>>,        read_op<aby, cmp_v<S>>, push_reg<&S::x>,        push_reg<&S::z>,        read_op<ab, cpz_v>,     read_op<abx, cmp_v<S>>, rmw<abx, dec_v<S>>,     BBS(5),
/* Ex */  read_op<imm, cpx_v<S>>, read_op<izx, sbc_4510>, read_op<isy, lda_v<S>>, word_rmw<bp, inw_w>,    read_op<bp, cpx_v<S>>,  read_op<bp, sbc_4510>,  rmw<bp, inc_v<S>>,      SMB(6),   implied<inx<S>>,        read_op<imm, sbc_4510>, implied<eom>,           word_rmw<ab, row_w>,    read_op<ab, cpx_v<S>>,  read_op<ab, sbc_4510>,  rmw<ab, inc_v<S>>,      BBS(6),
/* Fx */  branch<ZF, true>,       read_op<izy, sbc_4510>, read_op<izz, sbc_4510>, branch16<ZF, true>,     phw_imm,                read_op<bpx, sbc_4510>, rmw<bpx, inc_v<S>>,     SMB(7),   implied<sed<S>>,        read_op<aby, sbc_4510>, pull_reg<&S::x>,        pull_reg<&S::z>,        phw_abs,                read_op<abx, sbc_4510>, rmw<abx, inc_v<S>>,     BBS(7),
});
// clang-format on

static_assert(m4510_table.size() == 256, "a handler for every opcode");

#undef RMB
#undef SMB
#undef BBR
#undef BBS

/* ----- execution ----- */

int32_t m4510_execute(running_device *device, int32_t cycles)
{
	S *const m = m4510_token(device);
	address_space *const space = m->program;
	const m4510_op_func *const insn = m->opcodes;
	return nmos_slice<S, check_irq>(device, m, cycles, [m, space, insn]() DRUX_ALWAYS_INLINE {
		const uint32_t pc = m->pc.d;
		const uint8_t op = direct_read_decrypted_byte(space, map(m, pc));
		m->pc.d = (pc + 1) & 0xffff;
		m->icount--;
		insn[op](m);
	});
}

/* ----- life cycle ----- */

/* ----- register table ----- */

#define M4510_ENTRY(index, symbol, field, mask, size, flags, format) \
	cpu_state_row(index, symbol, offsetof(S, field), mask, size, flags, format)
// The block offsets are read and set by index only: without a format they
// have no text, so the debugger shows no row and makes no symbol of them.
#define M4510_BLOCK(n) \
	M4510_ENTRY(M4510_OFFSET0 + n, "OFFSET" #n, block_offset[n], 0xffffffff, 4, 0, nullptr)

// clang-format off
const cpu_state_entry m4510_state_entries[] = {
	M4510_ENTRY(M4510_PC,       "PC",        pc.w.l,   0xffff, 2, 0,          "%04X"),
	M4510_ENTRY(REG_GENPC,      "GENPC",     pc.w.l,   0xffff, 2, CSE_NOSHOW, "%04X"),
	// read only: shown through a view that a write does not reach past
	M4510_ENTRY(REG_GENPCBASE,  "GENPCBASE", ppc_view, 0xffff, 2, CSE_NOSHOW | CSE_EXPORT, "%04X"),
	M4510_ENTRY(M4510_S,        "S",         sp.b.l,   0xff,   1, 0,          "%02X"),
	M4510_ENTRY(REG_GENSP,      "GENSP",     sp.b.l,   0xff,   1, CSE_NOSHOW, "%02X"),
	M4510_ENTRY(M4510_P,        "P",         p,        0xff,   1, 0,          "%02X"),
	M4510_ENTRY(M4510_A,        "A",         a,        0xff,   1, 0,          "%02X"),
	M4510_ENTRY(M4510_X,        "X",         x,        0xff,   1, 0,          "%02X"),
	M4510_ENTRY(M4510_Y,        "Y",         y,        0xff,   1, 0,          "%02X"),
	M4510_ENTRY(M4510_Z,        "Z",         z,        0xff,   1, 0,          "%02X"),
	M4510_ENTRY(M4510_B,        "B",         zp.b.h,   0xff,   1, 0,          "%02X"),
	M4510_ENTRY(M4510_EA,       "EA",        ea.w.l,   0xffff, 2, 0,          "%04X"),
	// the texts of these show the whole value (m4510_export_string)
	M4510_ENTRY(M4510_ZP,       "ZP",        zp.w.l,   0xffff, 2, 0,          "%s"),
	M4510_ENTRY(M4510_MEM_LOW,  "M0",        map_low,  0xffff, 2, 0,          "%s"),
	M4510_ENTRY(M4510_MEM_HIGH, "M1",        map_high, 0xffff, 2, 0,          "%s"),
	M4510_BLOCK(0), M4510_BLOCK(1), M4510_BLOCK(2), M4510_BLOCK(3),
	M4510_BLOCK(4), M4510_BLOCK(5), M4510_BLOCK(6), M4510_BLOCK(7),
};
// clang-format on

#undef M4510_BLOCK
#undef M4510_ENTRY
void m4510_init(running_device *device, cpu_irq_callback irqcallback)
{
	S *m = m4510_token(device);
	const m4510_interface *intf = static_cast<const m4510_interface *>(device->baseconfig->static_config);
	m->interrupt_inhibit = 0;
	m->port_read = nullptr;
	m->port_write = nullptr;
	m->irq_callback = irqcallback;
	m->device = device;
	m->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	if (intf != nullptr)
	{
		if (intf->port_read != nullptr)
			m->port_read = intf->port_read;
		if (intf->port_write != nullptr)
			m->port_write = intf->port_write;
	}

#define M4510_SAVE(name, field, size, count) { "cpustate->" name, offsetof(S, field), size, count }
	// clang-format off
	static const cpu_save_row rows[] = {
		M4510_SAVE("ppc.w.l", ppc.w.l, 2, 1), M4510_SAVE("pc.w.l", pc.w.l, 2, 1), M4510_SAVE("sp.w.l", sp.w.l, 2, 1),
		M4510_SAVE("zp.w.l", zp.w.l, 2, 1), M4510_SAVE("ea.w.l", ea.w.l, 2, 1),
		M4510_SAVE("a", a, 1, 1), M4510_SAVE("x", x, 1, 1), M4510_SAVE("y", y, 1, 1), M4510_SAVE("z", z, 1, 1),
		M4510_SAVE("p", p, 1, 1),
		M4510_SAVE("interrupt_inhibit", interrupt_inhibit, 1, 1), M4510_SAVE("pending_irq", pending_irq, 1, 1),
		M4510_SAVE("after_cli", after_cli, 1, 1), M4510_SAVE("nmi_state", nmi_state, 1, 1),
		M4510_SAVE("irq_state", irq_state, 1, 1),
		M4510_SAVE("map_low", map_low, 2, 1), M4510_SAVE("map_high", map_high, 2, 1),
		M4510_SAVE("block_offset", block_offset, 4, 8),
		M4510_SAVE("ddr", ddr, 1, 1), M4510_SAVE("port", port, 1, 1),
		// the cycles of an NMI taken between slices belong to the next one
		M4510_SAVE("carried", carried, 4, 1),
	};
	// clang-format on
#undef M4510_SAVE
	cpu_core_register_save(device, m, rows);
	cpu_core_require_range(device, m->carried, 0, CPU_MAX_CARRIED_CYCLES, "carried cycles");
	cpu_core_state_table(m->state_table, m, m4510_state_entries);
}

void m4510_reset(running_device *device)
{
	S *m = m4510_token(device);
	m->opcodes = m4510_table.data();
	const uint32_t vector = m->block_offset[7] + 0xfffc;
	const uint32_t lo = memory_read_byte_8le(m->program, vector & 0xfffff);
	m->pc.d = word(lo, memory_read_byte_8le(m->program, (vector + 1) & 0xfffff));
	m->sp.d = 0x01ff;
	m->z = 0;
	m->zp.d &= 0xff;
	m->p = EF | BF | IF | ZF;
	m->interrupt_inhibit = 0;
	m->pending_irq = 0;
	m->after_cli = 0;
	m->map_high = 0x8200;
	m->block_offset[7] = 0x20000;
	m->port = 0xff;
	m->ddr = 0x00;
	m->carried = 0;
}

void m4510_exit(running_device *) {}

int m4510_translate(running_device *device, int space, int, offs_t *address)
{
	if (space == ADDRESS_SPACE_PROGRAM)
	{
		const S *m = m4510_token(device);
		const uint32_t logical = *address & 0xffff;
		*address = logical + m->block_offset[logical >> 13];
	}
	return 1;
}

void m4510_export_state(running_device *device, void *, const cpu_state_entry *)
{
	S *m = m4510_token(device);
	m->ppc_view = m->ppc.w.l;
}

// ZP with at least three digits, M0 and M1 with at least one.
void m4510_export_string(running_device *device, void *, const cpu_state_entry *entry, char *text)
{
	const S *m = m4510_token(device);
	const unsigned value = entry->index == M4510_ZP ? m->zp.w.l : entry->index == M4510_MEM_LOW ? m->map_low : m->map_high;
	std::snprintf(text, DEVICE_INFO_STRING_SIZE, entry->index == M4510_ZP ? "%03X" : "%X", value);
}

void m4510_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	S *m = m4510_token(device);
	const uint32_t value = uint32_t(info->i);
	switch (state)
	{
		case CPUINFO_INPUT_STATE + M4510_IRQ_LINE:  set_irq_line(m, M4510_IRQ_LINE, int(value)); break;
		case CPUINFO_INPUT_STATE + NMI_LINE:        set_irq_line(m, NMI_LINE, int(value)); break;
	}
}

ADDRESS_MAP_START(m4510_port_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0x00001) AM_READWRITE(m4510_read_0000, m4510_write_0000)
ADDRESS_MAP_END

// clang-format off
constexpr cpu_core_facts m4510_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 20, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, {} },
	sizeof(S),
	2, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 3, 1, 10,        // instruction bytes, cycles
	"M4510", "CBM Semiconductor Group CSG 65CE02", "1.0beta", "src/emu/cpu/m6502/m4510.cpp",
	"4510 core of the drux 6502 family, written from the published instruction set and bus timing",
};
// clang-format on

} // anonymous namespace

uint8_t m4510_read_0000(address_space *space, offs_t offset)
{
	const S *m = m4510_token(space->device);
	switch (offset)
	{
		case 0: return m->ddr;
		case 1:
		{
			const uint8_t input = m->port_read != nullptr ? m->port_read(m->device, 0) : 0;
			return uint8_t((m->port & m->ddr) | (input & ~m->ddr));
		}
		default: return 0;
	}
}

void m4510_write_0000(address_space *space, offs_t offset, uint8_t data)
{
	S *m = m4510_token(space->device);
	if (offset == 0)
		m->ddr = data;
	else if (offset == 1)
		m->port = data;
	if (m->port_write != nullptr)
		m->port_write(m->device, 0, uint8_t((m->port & m->ddr) | ~m->ddr));
}

void m4510_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	S *m = (running != nullptr && running->token != nullptr) ? m4510_token(running) : nullptr;
	char *const s = info->s;
	switch (state)
	{
		case DEVICE_INFO_INTERNAL_MAP_0:                   info->p = const_cast<addrmap_token *>(m4510_port_map); break;
		case CPUINFO_LOGADDR_WIDTH + ADDRESS_SPACE_PROGRAM: info->i = 16; break;
		case CPUINFO_PAGE_SHIFT + ADDRESS_SPACE_PROGRAM:    info->i = 13; break;

		case CPUINFO_INPUT_STATE + M4510_IRQ_LINE:  if (m != nullptr) info->i = m->irq_state; break;
		case CPUINFO_INPUT_STATE + NMI_LINE:        if (m != nullptr) info->i = m->nmi_state; break;
		case CPUINFO_M4510_PORT:                    if (m != nullptr) info->i = uint8_t((m->port & m->ddr) | ~m->ddr); break;

		case CPUINFO_PTR_STATE_TABLE:               if (m != nullptr) info->p = &m->state_table; break;
		case CPUINFO_FCT_EXPORT_STATE:              info->f = reinterpret_cast<genf>(m4510_export_state); break;
		case CPUINFO_FCT_EXPORT_STRING:             info->f = reinterpret_cast<genf>(m4510_export_string); break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER:       if (m != nullptr) info->p = &m->icount; break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(m4510_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(m4510_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(m4510_reset); break;
		case CPUINFO_FCT_EXIT:         info->f = reinterpret_cast<genf>(m4510_exit); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(m4510_execute); break;
		case CPUINFO_FCT_BURN:         info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(m4510_dasm); break;
		case CPUINFO_FCT_TRANSLATE:    info->f = reinterpret_cast<genf>(m4510_translate); break;

		case CPUINFO_STR_FLAGS:
			if (m != nullptr)
			{
				static const char letters[] = "NVRBDIZC";
				for (int bit = 0; bit < 8; bit++)
					s[bit] = (m->p & (0x80 >> bit)) ? letters[bit] : '.';
				s[8] = 0;
			}
			break;

		default: cpu_core_default_info(m4510_facts, state, info); break;
	}
}
