// h6280.cpp - the HuC6280 core: state, mapper and access paths, timer,
// interrupt controller, execute loop, information answers and the opcode
// table.
//
// Costs are per instruction: a handler charges its base cost before its
// bus accesses, a data access into the video window one cycle more just
// before it. The value operations (flags, compares, shifts, binary
// arithmetic, transfers) are the 6502 family's (m6502ops.h); the HuC6280's
// own are its decimal arithmetic, the T forms, TSB/TRB/TST flags and the
// added instructions.
//
// The T flag: the loop copies T into t_in and clears it in P before every
// handler, so each instruction leaves T clear unless it sets it (SET), puts
// it back (CSL, CSH) or loads P (PLP, RTI); the five instructions with a T
// form look at t_in.
//
// Measured with tests/runners/cpu6502run -cpu huc6280 -baseline on the
// CRC-32 program of tests/emu/cpu/h6280/data (400 passes, 110 million
// clocks in high speed, pinned to one core): 435-455 emulated MHz against
// about 270 million plain-array accesses a second. A charge per
// instruction, not per access, is what keeps it there.
#include "emu/cpu/h6280/h6280.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/h6280/h6280dasm.h"
#include "emu/cpu/m6502/m6502ops.h"
#include "emu/debug/debugcpu.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/state.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

using namespace m6502ops;
using S = h6280_state;

constexpr uint8_t TF = H6280_TF;
// The mask compares bits 11 to 20, so the window is the 2 KiB from 0x1fe000 to 0x1fe7ff: 0x1fe7ff
// masks to the base, 0x1fe800 does not.
constexpr uint32_t VIDEO_MASK = 0x1ff800, VIDEO_BASE = 0x1fe000;

S *h6280_token(running_device *device)
{
	return static_cast<S *>(cpu_get_context(device));
}

/* ----- cycles, mapping and access paths ----- */

// n cycles off the cycle counter and the timer, in device clocks.
M6502_INLINE void charge(S *m, int32_t n)
{
	// The arithmetic is unsigned because a signed overflow would be undefined. The timer value
	// falls here whether or not the timer is running; timer_status only decides whether the
	// execute loop acts on it.
	const uint32_t c = uint32_t(n) * m->clocks_per_cycle;
	m->icount = int32_t(uint32_t(m->icount) - c);
	m->timer_value = int32_t(uint32_t(m->timer_value) - c);
}

M6502_INLINE uint32_t phys(const S *m, uint32_t logical)
{
	// The top three bits of the 16-bit address choose one of eight 8 KiB pages. With mmr[2] =
	// 0x10, logical 0x4123 becomes 0x20000 | 0x0123 = 0x20123.
	return (uint32_t(m->mmr[(logical >> 13) & 7]) << 13) | (logical & 0x1fff);
}

M6502_INLINE uint32_t zp_phys(const S *m, uint32_t offset)
{
	// The zero page and the stack sit in logical page 1 (0x2000 to 0x21ff), so mmr[1] alone maps
	// them. The offset is ORed in and must stay below 0x2000. This path skips the video window
	// test.
	return (uint32_t(m->mmr[1]) << 13) | offset;
}

M6502_INLINE void video_penalty(S *m, uint32_t address)
{
	// Only rd_data and wr_data come through here; opcode and operand fetches, zero-page and stack
	// accesses never pay the extra cycle.
	if (__builtin_expect((address & VIDEO_MASK) == VIDEO_BASE, 0))
		charge(m, 1);
}

M6502_INLINE uint8_t rd_data(S *m, uint32_t logical)
{
	const uint32_t address = phys(m, logical);
	video_penalty(m, address);
	return cpu_read_byte_synced(m->program, address, [] {}, [] {});
}

M6502_INLINE void wr_data(S *m, uint32_t logical, uint8_t v)
{
	const uint32_t address = phys(m, logical);
	video_penalty(m, address);
	cpu_write_byte_synced(m->program, address, v, [] {}, [] {});
}

M6502_INLINE uint8_t rd_zp(S *m, uint32_t offset)
{
	return cpu_read_byte_synced(m->program, zp_phys(m, offset), [] {}, [] {});
}

M6502_INLINE void wr_zp(S *m, uint32_t offset, uint8_t v)
{
	cpu_write_byte_synced(m->program, zp_phys(m, offset), v, [] {}, [] {});
}

M6502_INLINE uint8_t arg(S *m)
{
	// Each operand byte is mapped on its own, so an instruction that straddles an 8 KiB boundary
	// follows two mapping registers, and PC wraps from 0xffff to 0.
	const uint32_t pc = m->pc.d;
	const uint8_t v = direct_read_raw_byte(m->program, phys(m, pc));
	m->pc.d = (pc + 1) & 0xffff;
	return v;
}

M6502_INLINE void push(S *m, uint8_t v)
{
	// Store first, then decrement. Only the low byte of SP moves, so the stack wraps within its
	// 256 bytes: a push at SP 0x0100 writes offset 0x100 and leaves SP at 0x01ff.
	const uint32_t sp = m->sp.d;
	cpu_write_byte_synced(m->program, zp_phys(m, 0x100 | (sp & 0xff)), v, [] {}, [] {});
	m->sp.d = (sp & ~0xffu) | ((sp - 1) & 0xff);
}

M6502_INLINE uint8_t pull(S *m)
{
	// The mirror of push: increment the low byte first, then read.
	const uint32_t sp = (m->sp.d & ~0xffu) | ((m->sp.d + 1) & 0xff);
	m->sp.d = sp;
	return cpu_read_byte_synced(m->program, zp_phys(m, 0x100 | (sp & 0xff)), [] {}, [] {});
}

M6502_INLINE uint32_t word(uint32_t lo, uint32_t hi)
{
	return lo | (hi << 8);
}

M6502_INLINE void arm_check(S *m)
{
	// irq_pending is 0 for no check, 2 for one just armed and 1 for one that is due. Starting at 2
	// lets one more instruction run before an interrupt can be taken. A check that is already due
	// stays due and is not put off by a new event.
	if (m->irq_pending == 0)
		m->irq_pending = 2;
}

/* ----- interrupts ----- */

// Pushes PC and P, sets I (clearing D) and loads PC from the vector.
void enter(S *m, uint32_t vector)
{
	push(m, m->pc.b.h);
	push(m, m->pc.b.l);
	push(m, m->p);
	m->p = uint8_t((m->p & ~(DF | IF)) | IF);
	const uint32_t lo = rd_data(m, vector);
	m->pc.d = word(lo, rd_data(m, vector + 1));
}

void take_interrupt(S *m, uint32_t vector)
{
	// B is cleared before enter pushes P, so the stacked copy shows a hardware interrupt. brk goes
	// straight to enter and skips this step.
	charge(m, 7);
	m->p &= ~BF;
	enter(m, vector);
}

// The due check with I clear: the highest source that is on, if any.
__attribute__((noinline)) void check_interrupts(S *m)
{
	// The instruction that armed the check has just finished; the check becomes due after the next
	// one.
	if (m->irq_pending == 2)
	{
		m->irq_pending = 1;
		return;
	}
	if (m->p & IF)
		return;
	// At most one source is taken per check, and taking it sets I. Other asserted lines wait for
	// the next arming, which cli, plp and rti do when they may have cleared I.
	m->irq_pending = 0;
	if (m->nmi_state != 0)
	{
		// The NMI is a latch that is used up when taken. The other sources are levels: the timer
		// line, for one, stays asserted until the program writes the status register. A set bit in
		// irq_mask blocks its source.
		m->nmi_state = 0;
		take_interrupt(m, 0xfffc);
	}
	else if (m->irq_state[H6280_TIMER_LINE] != 0 && !(m->irq_mask & 4))
		take_interrupt(m, 0xfffa);
	else if (m->irq_state[H6280_IRQ1_LINE] != 0 && !(m->irq_mask & 2))
	{
		// The callback runs after the entry is complete, so it sees PC and the stack already
		// switched to the handler.
		take_interrupt(m, 0xfff8);
		if (m->irq_callback != nullptr)
			(*m->irq_callback)(m->device, H6280_IRQ1_LINE);
	}
	else if (m->irq_state[H6280_IRQ2_LINE] != 0 && !(m->irq_mask & 1))
	{
		take_interrupt(m, 0xfff6);
		if (m->irq_callback != nullptr)
			(*m->irq_callback)(m->device, H6280_IRQ2_LINE);
	}
}

// The timer has reached zero: reload as often as needed, assert its line once.
__attribute__((noinline)) void timer_underflow(S *m)
{
	// This sets 1 and not 2 because the execute loop tests irq_pending before the timer: the next
	// instruction still runs before the check.
	if (m->irq_pending == 0)
		m->irq_pending = 1;
	// A load of zero or less would break the division below, so 1024 stands in for it.
	const int64_t load = m->timer_load > 0 ? m->timer_load : 1024;
	int64_t value = m->timer_value;
	// One long instruction can pass several periods, so whole periods are added until the value is
	// between 1 and load, which keeps the phase. With load 1024, a value of 0 becomes 1024, and
	// -2500 gives 2 + 1 = 3 periods and becomes 572.
	value += ((-value) / load + 1) * load;
	m->timer_value = int32_t(value);
	if (m->irq_state[H6280_TIMER_LINE] != 1)
		m->irq_state[H6280_TIMER_LINE] = 1;
}

void set_line(S *m, int line, uint8_t value)
{
	// An NMI is latched on assert, and releasing the line does not withdraw it. The other lines
	// keep the value given and arm a check only when it changes. Line numbers outside 0 to 2 are
	// ignored.
	if (line == NMI_LINE)
	{
		if (value == ASSERT_LINE)
		{
			m->nmi_state = 1;
			arm_check(m);
		}
	}
	else if (line >= 0 && line < 3 && m->irq_state[line] != value)
	{
		m->irq_state[line] = value;
		arm_check(m);
	}
}

/* ----- addressing modes ----- */

// Each mode: its base cost in the read and store forms, whether its byte is
// reached through the zero page, and addr(), which fetches the operand,
// sets zp and ea and returns the zero-page offset or the logical address.
struct zp_mode
{
	static constexpr int cost = 4;
	static constexpr bool zpg = true;
	M6502_INLINE static uint32_t set(S *m, uint32_t n)
	{
		// The handlers work from the returned offset; zp and ea only record it, and both go into
		// the saved state.
		m->zp.d = n;
		m->ea.d = n;
		return n;
	}
	M6502_INLINE static uint32_t addr(S *m) { return set(m, arg(m)); }
};

template<uint8_t S::*R>
struct zpi_mode : zp_mode
{
	// The cast wraps the sum within the zero page: operand 0xf0 with an index of 0x20 gives 0x10.
	M6502_INLINE static uint32_t addr(S *m) { return set(m, uint8_t(arg(m) + m->*R)); }
};

struct abs_mode
{
	static constexpr int cost = 5;
	static constexpr bool zpg = false;
	M6502_INLINE static uint32_t addr(S *m)
	{
		// The low byte is fetched in a statement of its own because C++ does not fix the order in
		// which arguments are evaluated; two arg calls inside word() could swap the bytes.
		const uint32_t lo = arg(m);
		return m->ea.d = word(lo, arg(m));
	}
};

template<uint8_t S::*R>
struct absi_mode : abs_mode
{
	M6502_INLINE static uint32_t addr(S *m)
	{
		const uint32_t lo = arg(m);
		// The index carries into the high byte and wraps at 64 KiB, so 0xfff0 + 0x20 is 0x0010.
		// Crossing a page costs nothing extra.
		return m->ea.d = (word(lo, arg(m)) + m->*R) & 0xffff;
	}
};

// (zp,X), (zp),Y and (zp): the pointer's bytes from the zero page, wrapping in it.
M6502_INLINE uint32_t zp_pointer(S *m, uint32_t zp)
{
	m->zp.d = zp;
	const uint32_t lo = rd_zp(m, zp);
	return word(lo, rd_zp(m, (zp + 1) & 0xff));
}

struct izx_mode
{
	static constexpr int cost = 7;
	static constexpr bool zpg = false;
	// X is added before the pointer is read and chooses which pointer is used; in izy_mode Y is
	// added afterwards, to the address the pointer holds.
	M6502_INLINE static uint32_t addr(S *m) { return m->ea.d = zp_pointer(m, uint8_t(arg(m) + m->x)); }
};

struct izy_mode : izx_mode
{
	// Cost and zpg come from izx_mode, and this addr hides the inherited one. The pointer lies in
	// the zero page, but the data it leads to may be anywhere, so zpg is false.
	M6502_INLINE static uint32_t addr(S *m) { return m->ea.d = (zp_pointer(m, arg(m)) + m->y) & 0xffff; }
};

struct izp_mode : izx_mode
{
	M6502_INLINE static uint32_t addr(S *m) { return m->ea.d = zp_pointer(m, arg(m)); }
};

// The immediate form: the operand is the value.
struct imm_mode
{
	static constexpr int cost = 2;
	M6502_INLINE static uint8_t value(S *m) { return arg(m); }
};

template<class M>
M6502_INLINE uint8_t mread(S *m, uint32_t address)
{
	// zpg is a compile-time constant, so each handler keeps just one of the two paths. A zero-page
	// offset must not reach rd_data, which would map it through mmr[0] instead of mmr[1].
	return M::zpg ? rd_zp(m, address) : rd_data(m, address);
}

template<class M>
M6502_INLINE void mwrite(S *m, uint32_t address, uint8_t v)
{
	if (M::zpg)
		wr_zp(m, address, v);
	else
		wr_data(m, address, v);
}

template<class M>
M6502_INLINE uint8_t value_of(S *m)
{
	// A cost of 2 is what marks the immediate form here. A memory mode given that cost would be
	// taken for an immediate and would need a value() function.
	if constexpr (M::cost == 2)
		return M::value(m);
	else
		return mread<M>(m, M::addr(m));
}

using zp = zp_mode;
using zpx = zpi_mode<&S::x>;
using zpy = zpi_mode<&S::y>;
using ab = abs_mode;
using abx = absi_mode<&S::x>;
using aby = absi_mode<&S::y>;
using izx = izx_mode;
using izy = izy_mode;
using izp = izp_mode;
using imm = imm_mode;

/* ----- value operations of the HuC6280 ----- */

// Decimal arithmetic: the 6502's digits and carry, V unchanged, N and Z
// from the corrected result, one more cycle.
template<void (*Decimal)(S *, uint8_t), void (*Binary)(S *, uint8_t)>
void arith_huc(S *m, uint8_t v)
{
	if (m->p & DF)
	{
		const uint8_t overflow = m->p & VF;
		Decimal(m, v);
		m->p = uint8_t((m->p & ~VF) | overflow);
		set_nz(m, m->a);
		// The operand has been read by now, so its timing does not depend on D. In the T form the
		// result is written after this charge.
		charge(m, 1);
	}
	else
		Binary(m, v);
}

constexpr auto adc_huc = arith_huc<adc_decimal<S>, adc_binary<S>>;
constexpr auto sbc_huc = arith_huc<sbc_decimal<S>, sbc_binary<S>>;

// TSB and TRB: N and V from the byte read, Z from the byte written.
M6502_INLINE uint8_t test_flags(S *m, uint8_t v, uint8_t r)
{
	// N and V are bits 7 and 6 of the old memory value, copied straight across. TRB with A = 0x0f
	// on a byte of 0x0f writes 0 and sets Z; on 0x8f it writes 0x80, sets N and leaves Z clear.
	m->p = uint8_t((m->p & ~(NF | VF | ZF)) | (v & (NF | VF)) | (r == 0 ? ZF : 0));
	return r;
}

uint8_t tsb_v(S *m, uint8_t v) { return test_flags(m, v, v | m->a); }
uint8_t trb_v(S *m, uint8_t v) { return test_flags(m, v, v & ~m->a); }

/* ----- instruction shapes ----- */

typedef void (*value_op)(S *, uint8_t);
// Takes the old value, sets the flags and returns the new value; rmw and acc decide where that
// value is stored.
typedef uint8_t (*modify_op)(S *, uint8_t);

// The T form: the zero-page byte at X takes A's place.
template<value_op F>
__attribute__((noinline)) void t_form(S *m, uint8_t v)
{
	// The value operations work on m->a, so the memory byte is put there for the call and the real
	// A is restored afterwards. N and Z then describe the byte written to memory. The operand v
	// was already read by alu, so a zero-page operand at X is seen before it is overwritten.
	const uint32_t x = m->x;
	m->zp.d = x;
	m->ea.d = x;
	const uint8_t a = m->a;
	m->a = rd_zp(m, x);
	F(m, v);
	const uint8_t r = m->a;
	m->a = a;
	wr_zp(m, x, r);
	charge(m, 3);
}

// ORA, AND, EOR, ADC, SBC.
template<class M, value_op F>
void alu(S *m)
{
	charge(m, M::cost);
	const uint8_t v = value_of<M>(m);
	if (__builtin_expect(m->t_in != 0, 0))
		t_form<F>(m, v);
	else
		F(m, v);
}

// Loads, compares, BIT.
template<class M, value_op F>
void read_op(S *m)
{
	charge(m, M::cost);
	F(m, value_of<M>(m));
}

template<class M, uint8_t S::*R>
void store(S *m)
{
	charge(m, M::cost);
	const uint8_t v = m->*R;
	mwrite<M>(m, M::addr(m), v);
}

template<class M>
void stz(S *m)
{
	charge(m, M::cost);
	mwrite<M>(m, M::addr(m), 0);
}

// One read, one write of the result.
template<class M, modify_op F>
void rmw(S *m)
{
	// Two cycles on top of the mode's read cost: 6 for the zero-page forms and 7 for the absolute
	// ones. The address is worked out once and used for both accesses, since calling addr() again
	// would fetch more operand bytes.
	charge(m, M::cost + 2);
	const uint32_t address = M::addr(m);
	const uint8_t v = mread<M>(m, address);
	mwrite<M>(m, address, F(m, v));
}

template<modify_op F>
void acc(S *m)
{
	charge(m, 2);
	m->a = F(m, m->a);
}

template<void (*F)(S *), int Cost = 2>
void implied(S *m)
{
	charge(m, Cost);
	F(m);
}

/* ----- loads and stores, stack, flags, control flow ----- */

template<uint8_t S::*R>
void push_reg(S *m)
{
	charge(m, 3);
	push(m, m->*R);
}

template<uint8_t S::*R>
void pull_reg(S *m)
{
	charge(m, 4);
	// Unlike push_reg, a pull sets N and Z from the value.
	const uint8_t v = pull(m);
	m->*R = v;
	set_nz(m, v);
}

void php(S *m)
{
	charge(m, 3);
	// T is pushed as 0, because the loop has already moved it out of P.
	push(m, m->p);
}

void plp(S *m)
{
	charge(m, 4);
	m->p = pull(m) | BF;
	arm_check(m);
}

void cli(S *m)
{
	charge(m, 2);
	if (m->p & IF)
	{
		m->p &= ~IF;
		arm_check(m);
	}
}

M6502_INLINE void relative(S *m)
{
	// The offset counts from the byte after the operand, so arg must advance PC first. A branch at
	// 0x8000 with offset 0xfe computes 0x8002 - 2 and jumps to itself.
	const int8_t offset = int8_t(arg(m));
	m->pc.d = m->ea.d = (m->pc.d + offset) & 0xffff;
}

template<uint8_t Flag, bool Set>
void branch(S *m)
{
	if (((m->p & Flag) != 0) == Set)
	{
		charge(m, 4);
		relative(m);
	}
	else
	{
		charge(m, 2);
		// A branch not taken steps over its offset byte without reading it.
		m->pc.d = (m->pc.d + 1) & 0xffff;
	}
}

void bra(S *m)
{
	charge(m, 4);
	relative(m);
}

void jmp(S *m)
{
	charge(m, 4);
	m->pc.d = abs_mode::addr(m);
}

template<bool Indexed>
void jmp_indirect(S *m)
{
	charge(m, 7);
	const uint32_t lo = arg(m);
	uint32_t pointer = word(lo, arg(m));
	// The index is added to the pointer's address, not to the target. The pointer's second byte
	// carries into the next page: a pointer at 0x20ff is read from 0x20ff and 0x2100. Both reads
	// can pay the video cycle.
	if (Indexed)
		pointer = (pointer + m->x) & 0xffff;
	const uint32_t target = rd_data(m, pointer);
	m->pc.d = word(target, rd_data(m, (pointer + 1) & 0xffff));
}

void jsr(S *m)
{
	charge(m, 7);
	const uint32_t lo = arg(m);
	// The high byte is read without advancing PC, so the address pushed is that of the
	// instruction's last byte. A JSR at 0x8000 pushes 0x8002, and rts adds 1 to return to 0x8003.
	const uint32_t hi = direct_read_raw_byte(m->program, phys(m, m->pc.d));
	push(m, m->pc.b.h);
	push(m, m->pc.b.l);
	m->pc.d = word(lo, hi);
}

void rts(S *m)
{
	charge(m, 7);
	const uint32_t lo = pull(m);
	m->pc.d = (word(lo, pull(m)) + 1) & 0xffff;
}

void rti(S *m)
{
	charge(m, 7);
	// The pulls run opposite to the pushes in enter, and PC is used as it is, without the 1 that
	// rts adds. T comes back as it was stacked and applies to the next instruction.
	m->p = pull(m) | BF;
	const uint32_t lo = pull(m);
	m->pc.d = word(lo, pull(m));
	arm_check(m);
}

void brk(S *m)
{
	charge(m, 8);
	logerror("BRK %04x\n", m->pc.d);
	// PC is already past the opcode, and one more byte is skipped: a BRK at 0x8000 pushes 0x8002.
	// It shares its vector with IRQ2.
	m->pc.d = (m->pc.d + 1) & 0xffff;
	enter(m, 0xfff6);
}

/* ----- the HuC6280's own instructions ----- */

template<uint8_t S::*R1, uint8_t S::*R2>
void swap(S *m)
{
	charge(m, 3);
	// The flags are left alone, unlike in the 6502 family's register transfers.
	const uint8_t v = m->*R1;
	m->*R1 = m->*R2;
	m->*R2 = v;
}

template<uint8_t S::*R>
void clear(S *m)
{
	charge(m, 2);
	// No flags change, so this is not the same as loading 0.
	m->*R = 0;
}

template<offs_t Port>
void st_port(S *m)
{
	charge(m, 5);
	// The write goes straight to a fixed port in the I/O space, so it does not depend on the
	// mapping registers.
	memory_write_byte_8le(m->io, Port, arg(m));
}

void tma(S *m)
{
	charge(m, 4);
	const uint8_t mask = arg(m);
	// With several bits set the highest page wins, since the loop runs upwards: a mask of 0x81
	// leaves mmr[7] in A. A mask of 0 leaves A as it was.
	for (int i = 0; i < 8; i++)
		if (mask & (1 << i))
			m->a = m->mmr[i];
}

void tam(S *m)
{
	charge(m, 5);
	const uint8_t mask = arg(m);
	// Every page selected gets the same value. The registers are looked up on each access, so the
	// new mapping already holds for the next opcode fetch.
	for (int i = 0; i < 8; i++)
		if (mask & (1 << i))
			m->mmr[i] = m->a;
}

// CSL and CSH: 3 cycles at the old speed; T survives them.
template<uint8_t Clocks>
void speed(S *m)
{
	// The charge must come before the new rate is stored. Switching from low to high speed costs 3
	// x 4 = 12 clocks, switching back costs 3.
	charge(m, 3);
	m->clocks_per_cycle = Clocks;
	m->p |= m->t_in;
}

// SET: logged the first time at an address; repeats there are counted and
// reported with the next line.
void set(S *m)
{
	charge(m, 2);
	m->p |= TF;
	const uint32_t address = m->pc.d;
	// set_logged holds the address plus 1, so that the 0 left by a reset means nothing has been
	// logged yet. The address itself is PC after the opcode fetch.
	if (m->set_logged == address + 1)
	{
		m->set_repeats++;
		return;
	}
	if (m->set_repeats != 0)
		logerror("%04x: SET repeated %u times\n", m->set_logged - 1, m->set_repeats);
	m->set_logged = address + 1;
	m->set_repeats = 0;
	logerror("%04x: WARNING H6280 SET\n", address);
}

template<class M>
void tst(S *m)
{
	charge(m, M::cost + 3);
	// The mask byte comes before the address in the instruction, so it must be fetched before
	// addr() runs. A takes no part. Mask 0x0f on a byte of 0xf0 sets Z, and N and V as well.
	const uint8_t mask = arg(m);
	const uint8_t v = mread<M>(m, M::addr(m));
	m->p = uint8_t((m->p & ~(NF | VF | ZF)) | (v & (NF | VF)) | ((mask & v) == 0 ? ZF : 0));
}

void bsr(S *m)
{
	// PC still points at the offset byte, and that is the address rts expects: a BSR at 0x8000
	// pushes 0x8001 and returns to 0x8002. The pushes must come before relative() changes PC.
	push(m, m->pc.b.h);
	push(m, m->pc.b.l);
	charge(m, 8);
	relative(m);
}

template<int Bit, bool Set>
void rmb_smb(S *m)
{
	charge(m, 7);
	const uint32_t offset = zp_mode::addr(m);
	const uint8_t v = rd_zp(m, offset);
	// Only memory changes; no flag is touched.
	wr_zp(m, offset, Set ? uint8_t(v | (1 << Bit)) : uint8_t(v & ~(1 << Bit)));
}

template<int Bit, bool Set>
void bbr_bbs(S *m)
{
	charge(m, 4);
	// The zero-page address comes first and the branch offset second, so the offset is read only
	// when the branch is taken. The total is 8 cycles taken and 6 not taken.
	const uint8_t v = rd_zp(m, zp_mode::addr(m));
	if (((v >> Bit) & 1) == (Set ? 1 : 0))
	{
		charge(m, 4);
		relative(m);
	}
	else
	{
		charge(m, 2);
		m->pc.d = (m->pc.d + 1) & 0xffff;
	}
}

// Block transfers. A step of 2 alternates between the base and base + 1.
template<int SourceStep, int DestStep>
void transfer(S *m)
{
	uint8_t b[6];
	// The operands are source, destination and length, low byte first. All six are read before the
	// copy starts, so a transfer that overwrites its own operands does not change its course.
	for (uint32_t i = 0; i < 6; i++)
		b[i] = memory_read_byte_8le(m->program, phys(m, (m->pc.d + i) & 0xffff));
	m->pc.d = (m->pc.d + 6) & 0xffff;
	uint32_t source = word(b[0], b[1]), dest = word(b[2], b[3]);
	uint32_t length = word(b[4], b[5]);
	// A length of 0 means 65536 bytes.
	if (length == 0)
		length = 0x10000;
	// The whole cost is charged at once, and interrupts and the timer are looked at only after the
	// last byte. The longest transfer is 17 + 6 x 65536 = 393233 cycles, or 1572932 clocks at low
	// speed, which fits an int32_t. Accesses to the video window add their cycles in the loop.
	charge(m, int32_t(17 + 6 * length));
	for (uint32_t i = 0; i < length; i++)
	{
		// With a step of 2 the base stays put and the low bit of i picks the address: base 0x1000
		// gives 0x1000, 0x1001, 0x1000 and so on. A step of 0 holds one address, and -1 wraps from
		// 0 to 0xffff through the mask.
		const uint32_t from = SourceStep == 2 ? (source + (i & 1)) & 0xffff : source;
		const uint32_t to = DestStep == 2 ? (dest + (i & 1)) & 0xffff : dest;
		wr_data(m, to, rd_data(m, from));
		if (SourceStep != 2)
			source = (source + SourceStep) & 0xffff;
		if (DestStep != 2)
			dest = (dest + DestStep) & 0xffff;
	}
}

template<int Cost>
void undefined(S *m)
{
	// These opcodes have no operands and change nothing but the time.
	charge(m, Cost);
}

/* ----- the opcode table ----- */

#define RMB(b) rmb_smb<b, false>
#define SMB(b) rmb_smb<b, true>
#define BBR(b) bbr_bbs<b, false>
#define BBS(b) bbr_bbs<b, true>
constexpr h6280_op_func U = undefined<2>;

// clang-format off
constexpr auto h6280_table = cell_table<h6280_op_func>({
/*        x0                     x1                     x2                     x3                     x4                     x5                     x6                     x7                     x8                     x9                     xA                     xB                     xC                     xD                     xE                     xF */
/* 0x */  brk,                   alu<izx, ora_v<S>>,    swap<&S::x, &S::y>,    st_port<0>,            rmw<zp, tsb_v>,        alu<zp, ora_v<S>>,     rmw<zp, asl_v<S>>,     RMB(0),                php,                   alu<imm, ora_v<S>>,    acc<asl_v<S>>,         U,                     rmw<ab, tsb_v>,        alu<ab, ora_v<S>>,     rmw<ab, asl_v<S>>,     BBR(0),
/* 1x */  branch<NF, false>,     alu<izy, ora_v<S>>,    alu<izp, ora_v<S>>,    st_port<2>,            rmw<zp, trb_v>,        alu<zpx, ora_v<S>>,    rmw<zpx, asl_v<S>>,    RMB(1),                implied<clc<S>>,       alu<aby, ora_v<S>>,    acc<inc_v<S>>,         U,                     rmw<ab, trb_v>,        alu<abx, ora_v<S>>,    rmw<abx, asl_v<S>>,    BBR(1),
/* 2x */  jsr,                   alu<izx, and_v<S>>,    swap<&S::a, &S::x>,    st_port<3>,            read_op<zp, bit_v<S>>, alu<zp, and_v<S>>,     rmw<zp, rol_v<S>>,     RMB(2),                plp,                   alu<imm, and_v<S>>,    acc<rol_v<S>>,         U,                     read_op<ab, bit_v<S>>, alu<ab, and_v<S>>,     rmw<ab, rol_v<S>>,     BBR(2),
/* 3x */  branch<NF, true>,      alu<izy, and_v<S>>,    alu<izp, and_v<S>>,    U,                     read_op<zpx, bit_v<S>>, alu<zpx, and_v<S>>,   rmw<zpx, rol_v<S>>,    RMB(3),                implied<sec<S>>,       alu<aby, and_v<S>>,    acc<dec_v<S>>,         U,                     read_op<abx, bit_v<S>>, alu<abx, and_v<S>>,   rmw<abx, rol_v<S>>,    BBR(3),
/* 4x */  rti,                   alu<izx, eor_v<S>>,    swap<&S::a, &S::y>,    tma,                   bsr,                   alu<zp, eor_v<S>>,     rmw<zp, lsr_v<S>>,     RMB(4),                push_reg<&S::a>,       alu<imm, eor_v<S>>,    acc<lsr_v<S>>,         U,                     jmp,                   alu<ab, eor_v<S>>,     rmw<ab, lsr_v<S>>,     BBR(4),
/* 5x */  branch<VF, false>,     alu<izy, eor_v<S>>,    alu<izp, eor_v<S>>,    tam,                   speed<4>,              alu<zpx, eor_v<S>>,    rmw<zpx, lsr_v<S>>,    RMB(5),                cli,                   alu<aby, eor_v<S>>,    push_reg<&S::y>,       U,                     U,                     alu<abx, eor_v<S>>,    rmw<abx, lsr_v<S>>,    BBR(5),
/* 6x */  rts,                   alu<izx, adc_huc>,     clear<&S::a>,          undefined<4>,          stz<zp>,               alu<zp, adc_huc>,      rmw<zp, ror_v<S>>,     RMB(6),                pull_reg<&S::a>,       alu<imm, adc_huc>,     acc<ror_v<S>>,         U,                     jmp_indirect<false>,   alu<ab, adc_huc>,      rmw<ab, ror_v<S>>,     BBR(6),
/* 7x */  branch<VF, true>,      alu<izy, adc_huc>,     alu<izp, adc_huc>,     transfer<1, 1>,        stz<zpx>,              alu<zpx, adc_huc>,     rmw<zpx, ror_v<S>>,    RMB(7),                implied<sei<S>>,       alu<aby, adc_huc>,     pull_reg<&S::y>,       U,                     jmp_indirect<true>,    alu<abx, adc_huc>,     rmw<abx, ror_v<S>>,    BBR(7),
/* 8x */  bra,                   store<izx, &S::a>,     clear<&S::x>,          tst<zp>,               store<zp, &S::y>,      store<zp, &S::a>,      store<zp, &S::x>,      SMB(0),                implied<dey<S>>,       read_op<imm, bit_v<S>>, implied<txa<S>>,      U,                     store<ab, &S::y>,      store<ab, &S::a>,      store<ab, &S::x>,      BBS(0),
/* 9x */  branch<CF, false>,     store<izy, &S::a>,     store<izp, &S::a>,     tst<ab>,               store<zpx, &S::y>,     store<zpx, &S::a>,     store<zpy, &S::x>,     SMB(1),                implied<tya<S>>,       store<aby, &S::a>,     implied<txs<S>>,       U,                     stz<ab>,               store<abx, &S::a>,     stz<abx>,              BBS(1),
/* Ax */  read_op<imm, ldy_v<S>>, read_op<izx, lda_v<S>>, read_op<imm, ldx_v<S>>, tst<zpx>,           read_op<zp, ldy_v<S>>, read_op<zp, lda_v<S>>, read_op<zp, ldx_v<S>>, SMB(2),                implied<tay<S>>,       read_op<imm, lda_v<S>>, implied<tax<S>>,      U,                     read_op<ab, ldy_v<S>>, read_op<ab, lda_v<S>>, read_op<ab, ldx_v<S>>, BBS(2),
/* Bx */  branch<CF, true>,      read_op<izy, lda_v<S>>, read_op<izp, lda_v<S>>, tst<abx>,            read_op<zpx, ldy_v<S>>, read_op<zpx, lda_v<S>>, read_op<zpy, ldx_v<S>>, SMB(3),             implied<clv<S>>,       read_op<aby, lda_v<S>>, implied<tsx<S>>,      U,                     read_op<abx, ldy_v<S>>, read_op<abx, lda_v<S>>, read_op<aby, ldx_v<S>>, BBS(3),
/* Cx */  read_op<imm, cpy_v<S>>, read_op<izx, cmp_v<S>>, clear<&S::y>,       transfer<-1, -1>,      read_op<zp, cpy_v<S>>, read_op<zp, cmp_v<S>>, rmw<zp, dec_v<S>>,     SMB(4),                implied<iny<S>>,       read_op<imm, cmp_v<S>>, implied<dex<S>>,      U,                     read_op<ab, cpy_v<S>>, read_op<ab, cmp_v<S>>, rmw<ab, dec_v<S>>,     BBS(4),
/* Dx */  branch<ZF, false>,     read_op<izy, cmp_v<S>>, read_op<izp, cmp_v<S>>, transfer<1, 0>,      speed<1>,              read_op<zpx, cmp_v<S>>, rmw<zpx, dec_v<S>>,   SMB(5),                implied<cld<S>>,       read_op<aby, cmp_v<S>>, push_reg<&S::x>,      U,                     U,                     read_op<abx, cmp_v<S>>, rmw<abx, dec_v<S>>,   BBS(5),
/* Ex */  read_op<imm, cpx_v<S>>, alu<izx, sbc_huc>,    U,                     transfer<1, 2>,        read_op<zp, cpx_v<S>>, alu<zp, sbc_huc>,      rmw<zp, inc_v<S>>,     SMB(6),                implied<inx<S>>,       alu<imm, sbc_huc>,     implied<nop<S>>,       U,                     read_op<ab, cpx_v<S>>, alu<ab, sbc_huc>,      rmw<ab, inc_v<S>>,     BBS(6),
/* Fx */  branch<ZF, true>,      alu<izy, sbc_huc>,     alu<izp, sbc_huc>,     transfer<2, 1>,        set,                   alu<zpx, sbc_huc>,     rmw<zpx, inc_v<S>>,    SMB(7),                implied<sed<S>>,       alu<aby, sbc_huc>,     pull_reg<&S::x>,       U,                     U,                     alu<abx, sbc_huc>,     rmw<abx, inc_v<S>>,    BBS(7),
});
// clang-format on

static_assert(h6280_table.size() == 256, "a handler for every opcode");

#undef RMB
#undef SMB
#undef BBR
#undef BBS

/* ----- execution ----- */

int32_t h6280_execute(running_device *device, int32_t cycles)
{
	S *const m = h6280_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	m->icount = cycles;
	// A check armed between runs need not wait a further instruction; it becomes due after the
	// first one of this run.
	if (m->irq_pending == 2)
		m->irq_pending = 1;
	// The test is at the end, so at least one instruction runs even when cycles is 0.
	do
	{
		m->ppc.d = m->pc.d;
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, m->pc.d);
		// PC is read again after the hook, so a PC changed while in the hook takes effect at once.
		const uint32_t pc = m->pc.d;
		// Opcodes are fetched through the decrypted view, while arg reads operands through the raw
		// one; the two must not be swapped.
		const uint8_t op = direct_read_decrypted_byte(m->program, phys(m, pc));
		m->pc.d = (pc + 1) & 0xffff;
		m->t_in = m->p & TF;
		m->p &= ~TF;
		h6280_table[op](m);
		if (__builtin_expect(m->irq_pending != 0, 0))
			check_interrupts(m);
		// The timer is tested only between instructions and only while it is on. Coming after the
		// interrupt check, an underflow found here is acted on after the next instruction at the
		// earliest.
		if (__builtin_expect(m->timer_status != 0 && m->timer_value <= 0, 0))
			timer_underflow(m);
	} while (m->icount > 0);
	// The last instruction can overrun the budget, and the overrun is included: with cycles 10 and
	// icount at -3 the result is 13.
	return cycles - m->icount;
}

/* ----- life cycle ----- */

/* ----- register table ----- */

#define H6280_ENTRY(index, symbol, field, mask, size, flags, format) \
	cpu_state_row(index, symbol, offsetof(S, field), mask, size, flags, format)
// n runs from 1 to 8 and stands for mmr[n - 1]. The state indexes must be consecutive from
// H6280_M1.
#define H6280_MMR(n) H6280_ENTRY(H6280_M1 + n - 1, "M" #n, mmr[n - 1], 0xff, 1, 0, "%02X")

// clang-format off
const cpu_state_entry h6280_state_entries[] = {
	H6280_ENTRY(H6280_PC,          "PC",        pc.w.l,       0xffff, 2, 0,                       "%04X"),
	H6280_ENTRY(REG_GENPC,         "GENPC",     pc.w.l,       0xffff, 2, CSE_NOSHOW,              "%04X"),
	// read only: shown through a view that a write does not reach past
	H6280_ENTRY(REG_GENPCBASE,     "GENPCBASE", ppc_view,     0xffff, 2, CSE_NOSHOW | CSE_EXPORT, "%04X"),
	H6280_ENTRY(H6280_S,           "S",         sp.b.l,       0xff,   1, 0,                       "%02X"),
	H6280_ENTRY(REG_GENSP,         "GENSP",     sp.b.l,       0xff,   1, CSE_NOSHOW,              "%02X"),
	H6280_ENTRY(H6280_P,           "P",         p,            0xff,   1, 0,                       "%02X"),
	H6280_ENTRY(H6280_A,           "A",         a,            0xff,   1, 0,                       "%02X"),
	H6280_ENTRY(H6280_X,           "X",         x,            0xff,   1, 0,                       "%02X"),
	H6280_ENTRY(H6280_Y,           "Y",         y,            0xff,   1, 0,                       "%02X"),
	H6280_ENTRY(H6280_IRQ_MASK,    "IM",        irq_mask,     0xff,   1, CSE_IMPORT,              "%02X"),
	H6280_ENTRY(H6280_TIMER_STATE, "TMR",       timer_status, 0xff,   1, 0,                       "%02X"),
	H6280_ENTRY(H6280_NMI_STATE,   "NMI",       line_view[0], 0xff,   1, CSE_IMPORT | CSE_EXPORT, "%2X"),
	H6280_ENTRY(H6280_IRQ1_STATE,  "IRQ1",      line_view[1], 0xff,   1, CSE_IMPORT | CSE_EXPORT, "%2X"),
	H6280_ENTRY(H6280_IRQ2_STATE,  "IRQ2",      line_view[2], 0xff,   1, CSE_IMPORT | CSE_EXPORT, "%2X"),
	H6280_ENTRY(H6280_IRQT_STATE,  "IRQT",      line_view[3], 0xff,   1, CSE_IMPORT | CSE_EXPORT, "%2X"),
	H6280_MMR(1), H6280_MMR(2), H6280_MMR(3), H6280_MMR(4), H6280_MMR(5), H6280_MMR(6), H6280_MMR(7), H6280_MMR(8),
};
// clang-format on

#undef H6280_MMR
#undef H6280_ENTRY

// The line states read as the lines hold them; a write drives the line
// with the value's low byte.
constexpr int line_of_view[4] = { NMI_LINE, H6280_IRQ1_LINE, H6280_IRQ2_LINE, H6280_TIMER_LINE };

void h6280_export_state(running_device *device, void *, const cpu_state_entry *)
{
	S *m = h6280_token(device);
	// The views are copies, refreshed here before they are read, so that an outside write lands in
	// a copy and not in the live line state.
	m->ppc_view = m->ppc.w.l;
	m->line_view[0] = m->nmi_state;
	// The order here must match line_of_view, which the import uses to find the line for a view.
	for (int i = 0; i < 3; i++)
		m->line_view[1 + i] = m->irq_state[i];
}

void h6280_import_state(running_device *device, void *, const cpu_state_entry *entry)
{
	S *m = h6280_token(device);
	// irq_mask is written in place by its table row, so all that remains is to look at the lines
	// again under the new mask.
	if (entry->index == H6280_IRQ_MASK)
		arm_check(m);
	else if (entry->index >= H6280_NMI_STATE && entry->index <= H6280_IRQT_STATE)
	{
		// The subtraction relies on the four line indexes being consecutive, NMI first. Going
		// through set_line keeps its rules: an NMI is latched only by ASSERT_LINE, and an
		// unchanged line arms nothing.
		const uint32_t view = entry->index - H6280_NMI_STATE;
		set_line(m, line_of_view[view], m->line_view[view]);
	}
}

void h6280_init(running_device *device, cpu_irq_callback irqcallback)
{
	S *m = h6280_token(device);
#define H6280_SAVE(name, field, size, count) { "cpustate->" name, offsetof(S, field), size, count }
	// clang-format off
	static const cpu_save_row rows[] = {
		H6280_SAVE("ppc.w.l", ppc.w.l, 2, 1), H6280_SAVE("pc.w.l", pc.w.l, 2, 1), H6280_SAVE("sp.w.l", sp.w.l, 2, 1),
		H6280_SAVE("zp.w.l", zp.w.l, 2, 1), H6280_SAVE("ea.w.l", ea.w.l, 2, 1),
		H6280_SAVE("a", a, 1, 1), H6280_SAVE("x", x, 1, 1), H6280_SAVE("y", y, 1, 1), H6280_SAVE("p", p, 1, 1),
		H6280_SAVE("mmr", mmr, 1, 8),
		H6280_SAVE("irq_mask", irq_mask, 1, 1), H6280_SAVE("timer_status", timer_status, 1, 1),
		H6280_SAVE("timer_ack", timer_ack, 1, 1), H6280_SAVE("clocks_per_cycle", clocks_per_cycle, 1, 1),
		H6280_SAVE("timer_value", timer_value, 4, 1), H6280_SAVE("timer_load", timer_load, 4, 1),
		H6280_SAVE("nmi_state", nmi_state, 1, 1), H6280_SAVE("irq_state[0]", irq_state[0], 1, 1),
		H6280_SAVE("irq_state[1]", irq_state[1], 1, 1), H6280_SAVE("irq_state[2]", irq_state[2], 1, 1),
		H6280_SAVE("irq_pending", irq_pending, 1, 1),
		H6280_SAVE("io_buffer", io_buffer, 1, 1),
	};
	// clang-format on
#undef H6280_SAVE
	// t_in has no row because the execute loop sets it afresh before every handler, and icount has
	// none because every run sets it at the start.
	cpu_core_register_save(device, m, rows);
	// 4 at low speed, 1 at high: 0 charged nothing, and the run never ended
	state_require_range(device->machine, m->clocks_per_cycle, 1, 4, "the h6280's clocks per cycle");
	cpu_core_state_table(m->state_table, m, h6280_state_entries);
	m->irq_callback = irqcallback;
	m->device = device;
	m->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	m->io = device_get_space(device, ADDRESS_SPACE_IO);
}

void h6280_reset(running_device *device)
{
	S *m = h6280_token(device);
	// The callback and the state table are set up only by init, so they must be carried across the
	// clearing of the whole structure. The device and space pointers can simply be looked up
	// again.
	const cpu_irq_callback callback = m->irq_callback;
	const cpu_state_table table = m->state_table;
	std::memset(static_cast<void *>(m), 0, sizeof(*m));
	m->irq_callback = callback;
	m->state_table = table;
	m->device = device;
	m->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	m->io = device_get_space(device, ADDRESS_SPACE_IO);
	m->p = BF | IF;
	m->sp.d = 0x01ff;
	// The rate must be set before the vector is read, since rd_data may charge cycles. PC, icount
	// and the timer value are set after the reads, so such a charge leaves no trace.
	m->clocks_per_cycle = 4;
	// The mapping registers are all 0 at this point, so the vector comes from page 0: logical
	// 0xfffe is physical 0x1ffe.
	const uint32_t lo = rd_data(m, 0xfffe);
	m->pc.d = word(lo, rd_data(m, 0xffff));
	m->icount = 0;
	m->timer_value = 0;
	// This is the longest period h6280_timer_w can set, (0x7f + 1) x 1024 = 131072 clocks. The
	// timer itself is off after the clearing.
	m->timer_load = 128 * 1024;
}

void h6280_exit(running_device *) {}

int h6280_translate(running_device *device, int space, int, offs_t *address)
{
	// Only program addresses go through the mapping registers; addresses in other spaces are
	// returned unchanged. The translation reflects the mapping at the time of the call.
	if (space == ADDRESS_SPACE_PROGRAM)
		*address = phys(h6280_token(device), *address & 0xffff);
	return 1;
}

void h6280_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	S *m = h6280_token(device);
	const uint32_t value = uint32_t(info->i);
	switch (state)
	{
		case CPUINFO_INPUT_STATE + H6280_IRQ1_LINE:
		case CPUINFO_INPUT_STATE + H6280_IRQ2_LINE:
		case CPUINFO_INPUT_STATE + H6280_TIMER_LINE:
			// Only the low byte of the value reaches the line.
			set_line(m, int(state - CPUINFO_INPUT_STATE), uint8_t(value));
			break;
		case CPUINFO_INPUT_STATE + NMI_LINE:         set_line(m, NMI_LINE, uint8_t(value)); break;
	}
}

// clang-format off
constexpr cpu_core_facts h6280_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 21, 0 }, { 0, 0, 0 }, { 8, 2, 0 }, {} },
	sizeof(S),
	3, 0,                      // input lines, default IRQ vector
	1, 1,                      // clock multiplier, divider
	1, 7,                      // instruction bytes
	2, 17 + 6 * 65536,         // cycles: the longest block transfer
	"HuC6280", "Hudsonsoft 6280", "1.11", "src/emu/cpu/h6280/h6280.cpp",
	"HuC6280 core of the drux project, written from the published instruction set and timing",
};
// clang-format on

} // anonymous namespace

uint8_t h6280_irq_status_r(address_space *space, offs_t offset)
{
	const S *m = h6280_token(space->device);
	// Only the low three bits belong to the mask and status registers. The upper five come from
	// the last value held in io_buffer.
	const uint8_t latch = m->io_buffer & 0xf8;
	switch (offset & 3)
	{
		case 2: return uint8_t(latch | m->irq_mask);
		case 3:
			// Bit 0 is IRQ2, bit 1 IRQ1 and bit 2 the timer, the same order as in irq_mask. The
			// lines are reported even when masked: with IRQ1 and the timer asserted, the low bits
			// read 6.
			return uint8_t(latch | (m->irq_state[H6280_IRQ2_LINE] ? 1 : 0) | (m->irq_state[H6280_IRQ1_LINE] ? 2 : 0) |
			               (m->irq_state[H6280_TIMER_LINE] ? 4 : 0));
		default: return m->io_buffer;
	}
}

void h6280_irq_status_w(address_space *space, offs_t offset, uint8_t data)
{
	S *m = h6280_token(space->device);
	// Every write is kept, also at offsets that do nothing else, because later reads take their
	// undriven bits from here.
	m->io_buffer = data;
	switch (offset & 3)
	{
		case 2:
			m->irq_mask = data & 7;
			// Clearing a mask bit can expose a line that is already asserted, so the lines are
			// checked again.
			arm_check(m);
			break;
		case 3:
			// Any write here acknowledges the timer, whatever the data. This is the only place in
			// the core's register writes that releases the timer line.
			if (m->irq_state[H6280_TIMER_LINE] != 0)
			{
				m->irq_state[H6280_TIMER_LINE] = 0;
				arm_check(m);
			}
			break;
	}
}

uint8_t h6280_timer_r(address_space *space, offs_t)
{
	const S *m = h6280_token(space->device);
	// The counter is shown in units of 1024 clocks: a timer_value of 5000 reads as 4. Bit 7 is not
	// part of it and comes from io_buffer.
	return uint8_t(((m->timer_value / 1024) & 0x7f) | (m->io_buffer & 0x80));
}

void h6280_timer_w(address_space *space, offs_t offset, uint8_t data)
{
	S *m = h6280_token(space->device);
	m->io_buffer = data;
	if (offset == 0)
		m->timer_load = m->timer_value = ((data & 0x7f) + 1) * 1024;
	else if (offset == 1)
	{
		// Only a start from the stopped state reloads the count; writing 1 again while the timer
		// runs does not disturb it. The reload is needed because charge keeps lowering the value
		// while the timer is off. The test must come before timer_status is updated.
		if ((data & 1) && m->timer_status == 0)
			m->timer_value = m->timer_load;
		m->timer_status = data & 1;
	}
}

uint8_t h6280_get_io_buffer(running_device *device)
{
	return h6280_token(device)->io_buffer;
}

void h6280_set_io_buffer(running_device *device, uint8_t data)
{
	// The value set here supplies the undriven bits of later status and timer reads.
	h6280_token(device)->io_buffer = data;
}

void h6280_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	// Information can be asked for without a running device or before it has its state. m is then
	// null, and the answers that need live state leave info untouched.
	S *m = (running != nullptr && running->token != nullptr) ? h6280_token(running) : nullptr;
	char *const s = info->s;
	switch (state)
	{
		// Programs see 16-bit addresses, while the facts give the program space 21 bits, the width
		// after mapping.
		case CPUINFO_LOGADDR_WIDTH + ADDRESS_SPACE_PROGRAM: info->i = 16; break;

		case CPUINFO_INPUT_STATE + H6280_IRQ1_LINE:
		case CPUINFO_INPUT_STATE + H6280_IRQ2_LINE:
		case CPUINFO_INPUT_STATE + H6280_TIMER_LINE:
			if (m != nullptr)
				info->i = m->irq_state[state - CPUINFO_INPUT_STATE];
			break;
		case CPUINFO_INPUT_STATE + NMI_LINE:          if (m != nullptr) info->i = m->nmi_state; break;

		// The table lives inside the state and reset puts it back in the same place, so this
		// pointer stays good across a reset.
		case CPUINFO_PTR_STATE_TABLE:                 if (m != nullptr) info->p = &m->state_table; break;
		case CPUINFO_FCT_IMPORT_STATE:                info->f = reinterpret_cast<genf>(h6280_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE:                info->f = reinterpret_cast<genf>(h6280_export_state); break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER:         if (m != nullptr) info->p = &m->icount; break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(h6280_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(h6280_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(h6280_reset); break;
		case CPUINFO_FCT_EXIT:         info->f = reinterpret_cast<genf>(h6280_exit); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(h6280_execute); break;
		case CPUINFO_FCT_BURN:         info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(h6280_dasm_disassemble); break;
		case CPUINFO_FCT_TRANSLATE:    info->f = reinterpret_cast<genf>(h6280_translate); break;

		case CPUINFO_STR_FLAGS:
			if (m != nullptr)
			{
				static const char letters[] = "NVRBDIZC";
				// Bit 7 comes first: P = 0x81 gives "N......C". The caller's buffer must hold nine
				// characters with the terminator.
				for (int bit = 0; bit < 8; bit++)
					s[bit] = (m->p & (0x80 >> bit)) ? letters[bit] : '.';
				s[8] = 0;
			}
			break;

		default: cpu_core_default_info(h6280_facts, state, info); break;
	}
}
