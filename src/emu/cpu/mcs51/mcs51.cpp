// mcs51.cpp - the Intel MCS-51 microcontroller cores and the DS5002FP.
//
// One execute loop serves every variant: the opcode from the program space's
// direct region, its machine cycles from a 16 x 16 table, one switch over
// all 256 opcodes, then one compare: the burn (timers, serial port and
// interrupt check for the cycles not yet burnt) runs only when the next
// timer event is due or an SFR access asked for it (see "burning lazily").
// The internal RAM and the SFRs are RAM of the data space,
// reached through two pointers taken at reset and at every execute call;
// SFRs go through one reader and one writer that know each variant's set.
// The parity bit is a function of A alone: the store's P may be stale while
// instructions run, and is put right wherever the program reads PSW as a
// byte (its SFR read), before the debugger's hook and when the execute call
// returns. The register views show the store as it is, so that a value
// written there reads back.
//
// Measured on bench_mcs51 (an 8032 loop with both timers and the serial
// port's baud clock running, against the Z80 on zexdoc): with the timers
// already burnt lazily, the loop still cost 1.6 times the Z80's time an
// instruction, spent on per-instruction tests (P brought up to date, PCON's
// power modes, the timed access window), the cycle count kept in the state
// and a second dispatch for the Rn and arithmetic columns. Folding those
// tests into the burn's one compare, P on demand and one flat switch bring
// it to about 1.0.
#include "emu/cpu/mcs51/mcs51.h"

#include "emu/addrmap.h"
#include "emu/cpu/cpucore.h"
#include "emu/cpu/mcs51/mcs51dasm.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/state.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// SFR numbers are the direct addresses the program uses, and they also index sfr_store without any
// offset. Those divisible by 8 are the ones the bit instructions can reach, because bit_r and
// bit_w find the SFR of a bit address with b & 0xf8.
enum : uint8_t
{
	SFR_P0 = 0x80, SFR_SP = 0x81, SFR_DPL = 0x82, SFR_DPH = 0x83, SFR_PCON = 0x87, SFR_TCON = 0x88,
	SFR_TMOD = 0x89, SFR_TL0 = 0x8a, SFR_TL1 = 0x8b, SFR_TH0 = 0x8c, SFR_TH1 = 0x8d, SFR_P1 = 0x90,
	SFR_SCON = 0x98, SFR_SBUF = 0x99, SFR_P2 = 0xa0, SFR_IE = 0xa8, SFR_SADDR = 0xa9, SFR_P3 = 0xb0,
	SFR_IPH = 0xb7, SFR_IP = 0xb8, SFR_SADEN = 0xb9, SFR_CRCR = 0xc1, SFR_CRCL = 0xc2, SFR_CRCH = 0xc3,
	SFR_MCON = 0xc6, SFR_TA = 0xc7, SFR_T2CON = 0xc8, SFR_RCAP2L = 0xca, SFR_RCAP2H = 0xcb, SFR_TL2 = 0xcc,
	SFR_TH2 = 0xcd, SFR_RNR = 0xcf, SFR_PSW = 0xd0, SFR_RPCTL = 0xd8, SFR_RPS = 0xda, SFR_ACC = 0xe0,
	SFR_B = 0xf0
};

// Bit masks within the SFRs. TCON mixes both timers and both external interrupts: for each timer a
// run bit (TR) and an overflow flag (TF), for each interrupt a request flag (IE) and a bit that
// selects edge triggering (IT).
enum : uint8_t
{
	PSW_C = 0x80, PSW_AC = 0x40, PSW_OV = 0x04, PSW_P = 0x01,
	TCON_IT0 = 0x01, TCON_IE0 = 0x02, TCON_IT1 = 0x04, TCON_IE1 = 0x08,
	TCON_TR0 = 0x10, TCON_TF0 = 0x20, TCON_TR1 = 0x40, TCON_TF1 = 0x80,
	SCON_RI = 0x01, SCON_TI = 0x02, SCON_RB8 = 0x04, SCON_TB8 = 0x08, SCON_REN = 0x10, SCON_SM2 = 0x20,
	PCON_IDL = 0x01, PCON_PD = 0x02, PCON_EPFW = 0x08, PCON_PFW = 0x20, PCON_SMOD = 0x80,
	T2_CPRL = 0x01, T2_CT = 0x02, T2_TR2 = 0x04, T2_TCLK = 0x10, T2_RCLK = 0x20, T2_EXF2 = 0x40, T2_TF2 = 0x80,
	IE_EA = 0x80
};

// The kind selects the variant's row in sfr_sets, so the order here must match the order of that
// array's initialisers. Features such as timer 2 are tested through the capability bits instead;
// the two are set independently for each variant.
enum : uint8_t { KIND_8051, KIND_8052, KIND_80C52, KIND_DS5002FP };

/* ----- which SFRs each variant knows ----- */

struct sfr_set
{
	// One byte per address, 1 if the variant has an SFR there. Entries below 80h stay 0, as direct
	// addresses there go to the internal RAM and never look here.
	uint8_t known[256];
};

// Starts from the registers of the plain 8051 and adds the extra ones by kind. The 80C52 gets the
// 8052 list as well as its own, while the DS5002FP gets only its own on top of the base, so it has
// no timer 2 registers.
constexpr sfr_set make_sfr_set(uint8_t kind)
{
	sfr_set s{};
	const uint8_t base[] = { 0x80, 0x81, 0x82, 0x83, 0x87, 0x88, 0x89, 0x8a, 0x8b, 0x8c, 0x8d, 0x90, 0x98, 0x99,
		                     0xa0, 0xa8, 0xb0, 0xb8, 0xd0, 0xe0, 0xf0 };
	const uint8_t i8052[] = { 0xc8, 0xca, 0xcb, 0xcc, 0xcd };
	const uint8_t i80c52[] = { 0xa9, 0xb7, 0xb9 };
	const uint8_t ds[] = { 0xc1, 0xc2, 0xc3, 0xc6, 0xc7, 0xcf, 0xd8, 0xda };
	for (uint8_t a : base)
		s.known[a] = 1;
	if (kind == KIND_8052 || kind == KIND_80C52)
		for (uint8_t a : i8052)
			s.known[a] = 1;
	if (kind == KIND_80C52)
		for (uint8_t a : i80c52)
			s.known[a] = 1;
	if (kind == KIND_DS5002FP)
		for (uint8_t a : ds)
			s.known[a] = 1;
	return s;
}

// Built at compile time and indexed by the KIND_ value. sfr_read returns FFh for an address whose
// entry is 0, and sfr_write drops the write.
constexpr sfr_set sfr_sets[4] = { make_sfr_set(KIND_8051), make_sfr_set(KIND_8052), make_sfr_set(KIND_80C52),
	                               make_sfr_set(KIND_DS5002FP) };
static_assert(sfr_sets[0].known[0xc8] == 0 && sfr_sets[1].known[0xc8] == 1 && sfr_sets[1].known[0xc9] == 0,
              "T2CON on 8052 parts only");

/* ----- the cycle table ----- */

// clang-format off
constexpr uint8_t cycle_table[256] = {
	//  0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F
	    1, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,   // 0
	    2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,   // 1
	    2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,   // 2
	    2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,   // 3
	    2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,   // 4
	    2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,   // 5
	    2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,   // 6
	    2, 2, 2, 2, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,   // 7
	    2, 2, 2, 2, 4, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,   // 8
	    2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,   // 9
	    2, 2, 1, 2, 4, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,   // A
	    2, 2, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,   // B
	    2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,   // C
	    2, 2, 1, 1, 1, 2, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2,   // D
	    2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,   // E
	    2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,   // F
};
// clang-format on
static_assert(cycle_table[0x84] == 4 && cycle_table[0xa4] == 4 && cycle_table[0xd8] == 2, "MUL, DIV, DJNZ Rn");

/* ----- internal maps ----- */

ADDRESS_MAP_START(program_4k, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_ROM
ADDRESS_MAP_END
ADDRESS_MAP_START(program_8k, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
ADDRESS_MAP_END
ADDRESS_MAP_START(data_128, ADDRESS_SPACE_DATA, 8)
	AM_RANGE(0x0000, 0x007f) AM_RAM
	AM_RANGE(0x0100, 0x01ff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(data_256, ADDRESS_SPACE_DATA, 8)
	AM_RANGE(0x0000, 0x00ff) AM_RAM
	AM_RANGE(0x0100, 0x01ff) AM_RAM
ADDRESS_MAP_END

inline mcs51_state *get_safe_token(running_device *device)
{
	return static_cast<mcs51_state *>(cpu_get_context(device));
}

// The internal RAM is at 000-0FF of the data space and the SFRs at 100-1FF, so SFR address a lies
// at 100h + a. They need separate ranges because on the 256-byte parts 80-FF names RAM when
// addressed through @Ri and an SFR when addressed directly. The helpers below dereference both
// pointers, so this has to run before any of them, and after m->data is set.
inline void refresh_pointers(mcs51_state *m)
{
	m->iram = static_cast<uint8_t *>(memory_get_write_ptr(m->data, 0));
	m->sfr_store = static_cast<uint8_t *>(memory_get_write_ptr(m->data, 0x100));
}

// Raw access to the store, with no check that the variant has the register, no timer
// synchronisation and no port I/O. Accesses made by the emulated program to arbitrary addresses go
// through sfr_read and sfr_write.
inline uint8_t &sfr(mcs51_state *m, uint32_t a) { return m->sfr_store[a]; }
inline uint8_t &acc(mcs51_state *m) { return m->sfr_store[SFR_ACC]; }
inline uint8_t &psw(mcs51_state *m) { return m->sfr_store[SFR_PSW]; }
// Takes a wide value and keeps the low 8 bits, so callers can pass unmasked results: INC A on FFh
// passes 100h and stores 0. P is left stale here on purpose; update_parity puts it right when it
// is needed.
inline void set_acc(mcs51_state *m, uint32_t v) { m->sfr_store[SFR_ACC] = uint8_t(v); }
inline void set_psw(mcs51_state *m, uint32_t v) { m->sfr_store[SFR_PSW] = uint8_t(v); }
// P is 1 when A holds an odd number of ones: A = 07h gives P = 1, A = 03h gives P = 0.
inline void update_parity(mcs51_state *m)
{
	uint8_t &p = m->sfr_store[SFR_PSW];
	p = uint8_t((p & ~PSW_P) | (__builtin_parity(m->sfr_store[SFR_ACC]) ? PSW_P : 0));
}
inline void set_cy(mcs51_state *m, bool c) { set_psw(m, c ? (psw(m) | PSW_C) : (psw(m) & ~PSW_C)); }
// PSW bits 4 and 3 are the bank number times 8, so masking with 18h gives the bank's address
// directly: with PSW = 10h, R3 is the byte at 13h. The reference points into the internal RAM and
// stays with the old bank if PSW changes while it is held.
inline uint8_t &reg(mcs51_state *m, uint32_t n) { return m->iram[(m->sfr_store[SFR_PSW] & 0x18) + n]; }
inline bool has(const mcs51_state *m, uint16_t cap) { return (m->capabilities & cap) != 0; }

// SM0 and SM1 are the top two bits of SCON, so the shift yields the mode, 0 to 3.
inline uint8_t serial_mode(mcs51_state *m) { return sfr(m, SFR_SCON) >> 6; }

/* ----- the serial port ----- */

void serial_start_tx(mcs51_state *m, uint8_t data)
{
	const uint8_t mode = serial_mode(m);
	if (mode >= 2)
	{
		m->serial.tx_byte = uint16_t(data | ((sfr(m, SFR_SCON) & SCON_TB8) ? 0x100 : 0));
		m->serial.tx_bits_left = 11;   // start, 8 data, TB8, stop
	}
	else
	{
		m->serial.tx_byte = data;
		m->serial.tx_bits_left = 10;   // start, 8 data, stop
	}
}

// Called by serial_step when the last bit time of a reception has passed. The byte is fetched from
// the handler only now, not when the line was raised; with no handler installed it reads as 0. Bit
// 8 of the handler's value is the ninth bit in modes 2 and 3.
void serial_receive_done(mcs51_state *m)
{
	const int value = m->serial_receive != nullptr ? m->serial_receive(m->device) : 0;
	uint8_t scon = sfr(m, SFR_SCON);
	const uint8_t mode = scon >> 6;
	const bool ninth = mode >= 2 ? (value & 0x100) != 0 : true;   // modes 1: the stop bit
	// With SM2 set, a frame whose ninth bit is 0 leaves SBUF, RB8 and RI untouched, so the program
	// sees nothing of it.
	if (mode >= 2 && (scon & SCON_SM2) && !ninth)
		return;                                                    // not an address byte: ignored
	if (mode != 0)
		scon = uint8_t(ninth ? (scon | SCON_RB8) : (scon & ~SCON_RB8));
	sfr(m, SFR_SBUF) = uint8_t(value);
	sfr(m, SFR_SCON) = uint8_t(scon | SCON_RI);
}

// Moves each direction on by at most one bit. The phases count sixteenths of a bit and keep their
// remainder, so callers must add no more than 16 between two calls: 15 + 16 = 31 is still one bit
// and a rest of 15, whereas a larger step would lose bits.
inline void serial_step(mcs51_state *m)
{
	mcs51_serial &s = m->serial;
	if (s.tx_sixteenths > 15)
	{
		s.tx_sixteenths &= 15;
		if (s.tx_bits_left != 0 && --s.tx_bits_left == 0)
		{
			// The handler runs before TI is set. It gets all nine bits in modes 2 and 3 and only
			// the low eight otherwise.
			if (m->serial_send != nullptr)
				m->serial_send(m->device, serial_mode(m) >= 2 ? s.tx_byte : (s.tx_byte & 0xff));
			sfr(m, SFR_SCON) |= SCON_TI;
		}
	}
	if (s.rx_sixteenths > 15)
	{
		s.rx_sixteenths &= 15;
		if (s.rx_countdown != 0 && --s.rx_countdown == 0)
			serial_receive_done(m);
	}
}

// k overflows of timer 1: with SMOD clear every second one is a sixteenth
// of a bit (smod_phase says which), with SMOD set every one.
inline void timer1_baud_clock(mcs51_state *m, uint32_t overflows)
{
	uint32_t ticks = overflows;
	if (!(sfr(m, SFR_PCON) & PCON_SMOD))
	{
		// The odd overflow is carried to the next call. With smod_phase 1 and 4 overflows the
		// total is 5, which gives 2 ticks and leaves a phase of 1.
		const uint32_t total = m->serial.smod_phase + overflows;
		ticks = total >> 1;
		m->serial.smod_phase = total & 1;
	}
	else
		m->serial.smod_phase = 0;
	const uint8_t mode = serial_mode(m);
	if (ticks == 0 || (mode != 1 && mode != 3))
		return;
	// TCLK and RCLK hand the transmit or receive clock over to timer 2, each on its own. Parts
	// without timer 2 have no T2CON, so 0 is used and timer 1 drives both.
	const uint8_t t2con = has(m, MCS51_CAP_8052) ? sfr(m, SFR_T2CON) : 0;
	if (__builtin_expect((m->serial.tx_bits_left | m->serial.rx_countdown) == 0, 1))
	{
		// nothing on the line: only the phase within a bit moves
		m->serial.tx_sixteenths = (m->serial.tx_sixteenths + ((t2con & T2_TCLK) ? 0 : ticks)) & 15;
		m->serial.rx_sixteenths = (m->serial.rx_sixteenths + ((t2con & T2_RCLK) ? 0 : ticks)) & 15;
		return;
	}
	// While bits move, the ticks go one at a time so that each bit boundary passes through
	// serial_step and the handlers run at the right count.
	for (; ticks != 0; ticks--)
	{
		if (!(t2con & T2_TCLK))
			m->serial.tx_sixteenths++;
		if (!(t2con & T2_RCLK))
			m->serial.rx_sixteenths++;
		serial_step(m);
	}
}

// The counterpart of timer1_baud_clock for the directions that TCLK and RCLK assign to timer 2.
// SMOD plays no part here: each overflow is one sixteenth of a bit, so 16 overflows make a bit.
void timer2_baud_clock(mcs51_state *m, uint32_t overflows)
{
	const uint8_t mode = serial_mode(m);
	if (mode != 1 && mode != 3)
		return;
	const uint8_t t2con = sfr(m, SFR_T2CON);
	for (; overflows != 0; overflows--)
	{
		if (t2con & T2_TCLK)
			m->serial.tx_sixteenths++;
		if (t2con & T2_RCLK)
			m->serial.rx_sixteenths++;
		serial_step(m);
	}
}

// Mode 0 moves one bit a machine cycle, mode 2 one in 16/3 (16/6 with SMOD).
inline void serial_cycles(mcs51_state *m, uint32_t n)
{
	const uint8_t mode = serial_mode(m);
	if (mode == 1 || mode == 3 || (m->serial.tx_bits_left | m->serial.rx_countdown) == 0)
		return;
	// Step in sixteenths of a bit per machine cycle. A step of 3 moves 16 bits in 256 / 3, about
	// 85, cycles. The fractions stay in the phase, so no rounding error builds up.
	const uint32_t step = mode == 0 ? 16 : (sfr(m, SFR_PCON) & PCON_SMOD) ? 6 : 3;
	for (; n != 0; n--)
	{
		m->serial.tx_sixteenths += step;
		m->serial.rx_sixteenths += step;
		serial_step(m);
	}
}

/* ----- timers ----- */

// Adds count to the timer in mode 0, 1 or 2 at (lo, hi); the overflows.
inline uint32_t count_timer(uint8_t &lo, uint8_t &hi, uint8_t mode, uint32_t count)
{
	switch (mode)
	{
		case 0:
		{
			// The count is 13 bits: TH holds the upper 8, TL the lower 5. With TH = FFh, TL = 1Fh
			// and count 1, v is 2000h, both registers become 0 and one overflow is returned.
			const uint32_t v = ((uint32_t(hi) << 5) | (lo & 0x1f)) + count;
			hi = uint8_t(v >> 5);
			lo = uint8_t(v & 0x1f);   // TL keeps the count mod 32, its upper bits cleared
			return v >> 13;
		}
		case 1:
		{
			const uint32_t v = ((uint32_t(hi) << 8) | lo) + count;
			hi = uint8_t(v >> 8);
			lo = uint8_t(v);
			return v >> 16;
		}
		case 2:
		{
			const uint32_t v = uint32_t(lo) + count;
			if (v <= 0xff)
			{
				lo = uint8_t(v);
				return 0;
			}
			// Reloads from TH, so after the first overflow one comes every 100h - TH counts. With
			// TH = FDh, TL = FFh and count 5: v = 104h, period 3, excess 4, so TL ends at FEh
			// after 1 + 4 / 3 = 2 overflows. The period is at least 1, so the division is always
			// defined.
			const uint32_t period = 0x100 - hi, excess = v - 0x100;
			if (__builtin_expect(excess < period, 1))
			{
				lo = uint8_t(hi + excess);
				return 1;
			}
			lo = uint8_t(hi + excess % period);
			return 1 + excess / period;
		}
		default: return 0;
	}
}

// Advances the timers by n machine cycles and sets their overflow flags; the interrupt check is
// left to the caller. An external-event count replaces n when the timer is in counter mode. Those
// counts are cleared on each run, so every event is counted once, and events gathered while a
// timer is off are dropped.
inline void run_timers(mcs51_state *m, uint32_t n)
{
	uint8_t *s = m->sfr_store;
	const uint8_t tcon = s[SFR_TCON], tmod = s[SFR_TMOD];
	const uint8_t mode0 = tmod & 3, mode1 = (tmod >> 4) & 3;
	if (tcon & TCON_TR0)
	{
		uint32_t count = (tmod & 0x04) ? m->t0_cnt : n;
		if ((tmod & 0x08) && !(tcon & TCON_IE0))
			count = 0;
		// In mode 3 timer 0 splits into two 8-bit timers: TL0 keeps TR0 and TF0, and TH0, handled
		// further down, borrows TR1 and TF1. Neither half reloads; each just wraps at 100h.
		if (mode0 == 3)
		{
			const uint32_t v = uint32_t(s[SFR_TL0]) + count;
			s[SFR_TL0] = uint8_t(v);
			if (v > 0xff)
				s[SFR_TCON] |= TCON_TF0;
		}
		else if (count_timer(s[SFR_TL0], s[SFR_TH0], mode0, count) != 0)
			s[SFR_TCON] |= TCON_TF0;
	}
	m->t0_cnt = 0;
	if (mode0 == 3)
	{
		if (s[SFR_TCON] & TCON_TR1)
		{
			const uint32_t v = uint32_t(s[SFR_TH0]) + n;
			s[SFR_TH0] = uint8_t(v);
			if (v > 0xff)
				s[SFR_TCON] |= TCON_TF1;
		}
		m->t1_cnt = 0;
		// With TR1 and TF1 lent to TH0, timer 1 runs here without regard to either of them. It
		// counts machine cycles, sets no flag and serves only as the serial port's clock; putting
		// it in mode 3 stops it.
		const uint32_t ovf = mode1 == 3 ? 0 : count_timer(s[SFR_TL1], s[SFR_TH1], mode1, n);
		if (ovf != 0)
			timer1_baud_clock(m, ovf);
	}
	else
	{
		if ((tcon & TCON_TR1) && mode1 != 3)
		{
			uint32_t count = (tmod & 0x40) ? m->t1_cnt : n;
			if ((tmod & 0x80) && !(tcon & TCON_IE1))
				count = 0;
			const uint32_t ovf = count_timer(s[SFR_TL1], s[SFR_TH1], mode1, count);
			if (ovf != 0)
			{
				s[SFR_TCON] |= TCON_TF1;
				timer1_baud_clock(m, ovf);
			}
		}
		m->t1_cnt = 0;
	}
	if (has(m, MCS51_CAP_8052) && (s[SFR_T2CON] & T2_TR2))
	{
		const uint8_t t2con = s[SFR_T2CON];
		const bool baud = (t2con & (T2_TCLK | T2_RCLK)) != 0;
		// As a baud generator timer 2 counts at six times the machine cycle rate, half the input
		// clock, which is why n is multiplied by 6.
		const uint32_t count = (t2con & T2_CT) ? m->t2_cnt : baud ? n * 6 : n;
		m->t2_cnt = 0;
		uint32_t v = ((uint32_t(s[SFR_TH2]) << 8) | s[SFR_TL2]) + count;
		const uint32_t reload = (uint32_t(s[SFR_RCAP2H]) << 8) | s[SFR_RCAP2L];
		if (v > 0xffff)
		{
			if (baud || !(t2con & T2_CPRL))
			{
				// Auto-reload, also used whenever the timer is a baud generator. With a reload of
				// FFFEh, a count register of FFFFh and 6 counts: v = 10005h, excess 5, period 2,
				// so there are 1 + 5 / 2 = 3 overflows and the count ends at FFFFh. The baud
				// generator passes the overflows on and leaves TF2 alone.
				const uint32_t period = 0x10000 - reload, excess = v - 0x10000;
				const uint32_t overflows = excess < period ? 1 : 1 + excess / period;
				v = reload + (excess < period ? excess : excess % period);
				if (baud)
					timer2_baud_clock(m, overflows);
				else
					s[SFR_T2CON] |= T2_TF2;
			}
			else
				s[SFR_T2CON] |= T2_TF2;
		}
		// If CP/RL2 is set and the timer is not a baud generator there is no reload: v still has
		// bit 16 set here, and storing only its low 16 bits makes the count go on from 0.
		s[SFR_TH2] = uint8_t(v >> 8);
		s[SFR_TL2] = uint8_t(v);
	}
	else
		m->t2_cnt = 0;
}

/* ----- interrupts ----- */

inline uint8_t stack_read(mcs51_state *m, uint32_t a) { return a > m->iram_top ? 0xff : m->iram[a]; }
inline void stack_write(mcs51_state *m, uint32_t a, uint8_t v)
{
	if (a <= m->iram_top)
		m->iram[a] = v;
}

// SP is incremented before each byte and the low byte goes first. With SP = 07h and PC = 1234h,
// 34h lands at 08h, 12h at 09h and SP ends at 09h. SP wraps at 8 bits, so the addresses are masked
// at each step.
void push_pc(mcs51_state *m)
{
	uint32_t sp = sfr(m, SFR_SP);
	sp = (sp + 1) & 0xff;
	stack_write(m, sp, uint8_t(m->pc));
	sp = (sp + 1) & 0xff;
	stack_write(m, sp, uint8_t(m->pc >> 8));
	sfr(m, SFR_SP) = uint8_t(sp);
}

// SP points at the high byte, the last one pushed, so the low byte is just below it. Its address
// is masked because SP may be 0.
void pop_pc(mcs51_state *m)
{
	const uint32_t sp = sfr(m, SFR_SP);
	m->pc = uint16_t((stack_read(m, sp) << 8) | stack_read(m, (sp - 1) & 0xff));
	sfr(m, SFR_SP) = uint8_t(sp - 2);
}

// Enters the most urgent pending interrupt; its 2 cycles, or 0.
__attribute__((noinline)) uint32_t check_irqs_slow(mcs51_state *m)
{
	uint8_t *s = m->sfr_store;
	const uint8_t tcon = s[SFR_TCON], scon = s[SFR_SCON], ie = s[SFR_IE];
	// Gathers the requests in the bit order of IE: bit 0 IE0, 1 TF0, 2 IE1, 3 TF1, 4 the serial
	// port. For example TCON = 20h (TF0) moves down by 4 to give 2. RI and TI share one source,
	// and the handler has to look at SCON to tell them apart. The order also fixes the vectors
	// below.
	uint32_t requests = ((tcon >> 1) & 1) | ((tcon >> 4) & 2) | ((tcon >> 1) & 4) | ((tcon >> 4) & 8) |
	                    ((scon & (SCON_RI | SCON_TI)) ? 0x10 : 0);
	uint32_t enables = (ie & IE_EA) ? ie : 0;
	if (has(m, MCS51_CAP_DS5002FP))
	{
		requests |= (s[SFR_PCON] & PCON_PFW) ? 0x20 : 0;
		enables = ((ie & IE_EA) ? (ie & 0x1f) : 0) | ((s[SFR_PCON] & PCON_EPFW) ? 0x20 : 0);
	}
	else if (has(m, MCS51_CAP_8052))
		requests |= (s[SFR_T2CON] & (T2_TF2 | T2_EXF2)) ? 0x20 : 0;
	const uint32_t pending = requests & enables;
	if (__builtin_expect(pending == 0, 1))
		return 0;
	if (has(m, MCS51_CAP_CMOS))
	{
		// A pending, enabled request ends idle mode on the CMOS parts. This must come before the
		// returns below, and mcs51_execute relies on it by testing PCON only after a check has
		// run.
		s[SFR_PCON] &= ~PCON_IDL;
		if (!has(m, MCS51_CAP_DS5002FP) && (pending & 1) && (tcon & (TCON_IE0 | TCON_IE1)))
			s[SFR_PCON] &= ~PCON_PD;
	}
	int chosen = -1, prio = -1;
	// The comparison is strict, so among requests of equal priority the lowest source number wins.
	for (uint32_t i = 0; i < m->irq_sources; i++)
		if ((pending & (1u << i)) && int(m->irq_prio[i]) > prio)
		{
			chosen = int(i);
			prio = m->irq_prio[i];
		}
	if (chosen < 0)
		return 0;
	// A routine is interrupted only by a higher priority; an equal one waits for RETI. irq_active
	// holds one bit per level in service, and cur_irq_prio is the highest of them.
	if (m->irq_active != 0 && m->cur_irq_prio >= prio)
		return 0;
	// a JB P3.2,$ loop waiting on the INT0 pin: the handler returns past it
	if (direct_read_raw_byte(m->program, m->pc) == 0x20 && direct_read_raw_byte(m->program, uint16_t(m->pc + 1)) == 0xb2 &&
	    direct_read_raw_byte(m->program, uint16_t(m->pc + 2)) == 0xfd)
		m->pc = uint16_t(m->pc + 3);
	push_pc(m);
	m->cur_irq_prio = prio;
	// The vectors are 8 bytes apart starting at 0003h: source 1, timer 0, goes to 000Bh and source
	// 4, the serial port, to 0023h.
	m->pc = uint16_t(8 * chosen + 3);
	m->irq_active |= uint8_t(1u << prio);
	switch (chosen)
	{
		case 0:
			// An edge-triggered request is taken back on entry. A level-triggered one stays,
			// because set_line makes the flag follow the line; it will interrupt again after RETI
			// if the line is still raised.
			if (s[SFR_TCON] & TCON_IT0)
				s[SFR_TCON] &= ~TCON_IE0;
			if (m->irq_callback != nullptr)
				(*m->irq_callback)(m->device, 0);
			break;
		case 1: s[SFR_TCON] &= ~TCON_TF0; break;
		case 2:
			if (s[SFR_TCON] & TCON_IT1)
				s[SFR_TCON] &= ~TCON_IE1;
			if (m->irq_callback != nullptr)
				(*m->irq_callback)(m->device, 1);
			break;
		case 3: s[SFR_TCON] &= ~TCON_TF1; break;
		// The serial port's RI and TI and timer 2's flags are not cleared on entry. The handler
		// must clear them, or the interrupt is entered again after RETI.
		default: break;
	}
	return 2;
}

// With EA clear nothing but the DS5002FP's power-fail source can be pending.
inline uint32_t check_irqs(mcs51_state *m)
{
	if (__builtin_expect(!(m->sfr_store[SFR_IE] & IE_EA), 1) && !has(m, MCS51_CAP_DS5002FP))
		return 0;
	return check_irqs_slow(m);
}

// Drops the level just finished and falls back to the highest one still in service. With levels 0
// and 2 active, irq_active is 5; ending level 2 leaves 1, and cur_irq_prio becomes 0. A RETI with
// nothing in service leaves it at -1.
void end_interrupt(mcs51_state *m)
{
	if (m->cur_irq_prio >= 0)
		m->irq_active &= uint8_t(~(1u << m->cur_irq_prio));
	m->cur_irq_prio = (m->irq_active & 8) ? 3 : (m->irq_active & 4) ? 2 : (m->irq_active & 2) ? 1
	                  : (m->irq_active & 1) ? 0 : -1;
}

// Timers, serial port and interrupt check for n cycles; an interrupt entered
// here is charged and burnt too.
inline void burn(mcs51_state *m, uint32_t n)
{
	// The loop ends because each entry raises cur_irq_prio and only a higher priority can enter
	// after it, so with four levels there are at most four entries in a row.
	for (;;)
	{
		run_timers(m, n);
		serial_cycles(m, n);
		n = check_irqs(m);
		if (n == 0)
			return;
		m->icount -= int32_t(n);
	}
}

/* ----- burning lazily ----- */

// Instructions only count icount down until it reaches burn_until: the
// cycles after which a running timer can next set a clear flag; the cycles
// not yet burnt are those since burn_mark. While the serial port moves
// bits, a timer counts external events or is gated, timer 2 runs or the
// DS5002FP's timed access window is open, the deadline is every
// instruction. Any SFR access other than A, B, PSW, SP, DPTR and the ports
// first brings the timers up to date and asks for a full burn after the
// instruction (which also catches a write to PCON that idles or powers
// down); so does RETI, which may unblock a pending interrupt. The result is
// that of a burn after every instruction. With the debugger's hook on, the
// burn is brought up to date before each call of the hook.

constexpr int32_t EVERY_INSTRUCTION = 0;

// Returns how many cycles may pass before a burn is needed, counted from the present icount. It
// must be worked out with the timers up to date, as it reads the counter registers directly. Too
// large a value would deliver an interrupt late; too small a value only costs time.
int32_t compute_deadline(mcs51_state *m)
{
	const uint8_t *s = m->sfr_store;
	if ((m->serial.tx_bits_left | m->serial.rx_countdown | m->ds5002fp.ta_window) != 0 ||
	    (has(m, MCS51_CAP_8052) && (s[SFR_T2CON] & T2_TR2)))
		return EVERY_INSTRUCTION;
	const uint8_t tcon = s[SFR_TCON], tmod = s[SFR_TMOD];
	// Cycles until the timer wraps: in mode 2 with TL = FDh it is 3. The default branch also
	// serves TL0 in mode 3, which is 8 bits wide too.
	const auto until_overflow = [](uint8_t mode, uint8_t lo, uint8_t hi) -> int32_t {
		switch (mode)
		{
			case 0: return 0x2000 - int32_t((uint32_t(hi) << 5) | (lo & 0x1f));
			case 1: return 0x10000 - int32_t((uint32_t(hi) << 8) | lo);
			default: return 0x100 - int32_t(lo);
		}
	};
	// The upper limit, used when no running timer has a clear flag. It is the longest time
	// until_overflow can return, a 16-bit timer starting from 0.
	int32_t deadline = 0x10000;
	const uint8_t mode0 = tmod & 3;
	if (tcon & TCON_TR0)
	{
		if (tmod & 0x0c)
			return EVERY_INSTRUCTION;
		// Once TF0 is set a further overflow changes nothing the program can notice before it
		// touches an SFR, and that access synchronises the timers. So a set flag takes the timer
		// out of the deadline.
		if (!(tcon & TCON_TF0))
			deadline = std::min(deadline, until_overflow(mode0, s[SFR_TL0], s[SFR_TH0]));
	}
	if (mode0 == 3)
	{
		// In mode 3 TF1 belongs to TH0, so TH0 supplies the second deadline. Timer 1 itself sets
		// no flag in this arrangement and needs none.
		if ((tcon & TCON_TR1) && !(tcon & TCON_TF1))
			deadline = std::min(deadline, 0x100 - int32_t(s[SFR_TH0]));
	}
	else if ((tcon & TCON_TR1) && ((tmod >> 4) & 3) != 3)
	{
		if (tmod & 0xc0)
			return EVERY_INSTRUCTION;
		if (!(tcon & TCON_TF1))
			deadline = std::min(deadline, until_overflow((tmod >> 4) & 3, s[SFR_TL1], s[SFR_TH1]));
	}
	return deadline;
}

// The timers and the serial port brought up to date, without the interrupt
// check, which the burn after the instruction makes.
inline void sync_timers(mcs51_state *m)
{
	const int32_t n = m->burn_mark - m->icount;
	if (n > 0)
	{
		run_timers(m, uint32_t(n));
		serial_cycles(m, uint32_t(n));
	}
	m->burn_mark = m->burn_until = m->icount;
}

inline void flush_burn(mcs51_state *m)
{
	const int32_t n = m->burn_mark - m->icount;
	if (n > 0)
		burn(m, uint32_t(n));
	// burn may lower icount for an interrupt it enters and has already run the timers for those
	// cycles, so the mark is taken after it, not before. The deadline comes last because it
	// depends on the counters as the burn leaves them.
	m->burn_mark = m->icount;
	m->burn_until = m->icount - compute_deadline(m);
}

inline void ask_burn(mcs51_state *m) { m->burn_until = m->icount; }

// The SFRs whose accesses need no synchronisation.
constexpr sfr_set make_unsynced()
{
	sfr_set s{};
	for (uint8_t a : { 0x80, 0x81, 0x82, 0x83, 0x90, 0xa0, 0xb0, 0xd0, 0xe0, 0xf0 })
		s.known[a] = 1;
	return s;
}
constexpr sfr_set unsynced_sfrs = make_unsynced();

/* ----- SFR reader and writer ----- */

void update_irq_prio(mcs51_state *m)
{
	const uint8_t ip = sfr(m, SFR_IP), iph = m->kind == KIND_80C52 ? sfr(m, SFR_IPH) : 0;
	for (int i = 0; i < 8; i++)
		m->irq_prio[i] = uint8_t(((ip >> i) & 1) + 2 * ((iph >> i) & 1));
}

// The window is opened by writing AAh to TA, and protected bits may change once 55h has been
// written after it while the window is still counting.
inline bool ds_timed_access(const mcs51_state *m)
{
	return m->ds5002fp.ta_window > 0 && m->sfr_store[SFR_TA] == 0x55;
}

// t marks the bits that can change without timed access and w those that can change at all. MCON
// has t = 0Fh, w = F7h: with 50h stored, writing 1Ah outside the window gives 5Ah after t and 52h
// after w. Inside the window t becomes FFh and the result is 12h. Bit 3 keeps its old value in
// both cases.
uint8_t ds_protect(mcs51_state *m, uint8_t old, uint8_t value, uint8_t t, uint8_t w)
{
	if (ds_timed_access(m))
		t = 0xff;
	const uint8_t next = uint8_t((old & ~t) | (value & t));
	return uint8_t((next & w) | (old & ~w));
}

uint8_t sfr_read(mcs51_state *m, uint32_t a)
{
	if (!sfr_sets[m->kind].known[a])
		return 0xff;
	// The timers are brought up to the start of the instruction before the register is read, so a
	// program reading TL0 gets the count a burn after every instruction would have left.
	if (!unsynced_sfrs.known[a])
		sync_timers(m);
	switch (a)
	{
		case SFR_P0: case SFR_P1: case SFR_P2: case SFR_P3:
			// Read-modify-write instructions see the latch; the others see the latch ANDed with
			// the pins, so a bit reads 1 only if the latch holds 1 and the input is high. Bits 4
			// and 5 of the address are the port number: A0h is port 2.
			if (m->rwm)
				return sfr(m, a);
			return uint8_t(sfr(m, a) & memory_read_byte_8le(m->io, MCS51_IO_P0 + ((a >> 4) & 3)));
		case SFR_PCON:
			if (m->kind == KIND_DS5002FP)
				sfr(m, a) &= ~PCON_PFW;
			return sfr(m, a);
		case SFR_PSW: update_parity(m); return sfr(m, a);
		default: return sfr(m, a);
	}
}

void sfr_write(mcs51_state *m, uint32_t a, uint8_t v)
{
	if (!sfr_sets[m->kind].known[a])
		return;
	// Synchronising before the store lets the cycles already spent count under the old settings,
	// for instance the old TMOD or reload value. It also requests the burn after this instruction,
	// which works out a new deadline from the new settings.
	if (!unsynced_sfrs.known[a])
		sync_timers(m);
	if (m->kind == KIND_DS5002FP)
		switch (a)
		{
			case SFR_TA:
				m->ds5002fp.previous_ta = sfr(m, a);
				// AAh opens the window only when it is closed, so repeating it does not extend the
				// time. The count drops at the end of each instruction including this one: it is 5
				// for the next instruction and 0 after the fifth.
				if (v == 0xaa && m->ds5002fp.ta_window == 0)
					m->ds5002fp.ta_window = 6;
				sfr(m, a) = v;
				return;
			case SFR_MCON: sfr(m, a) = ds_protect(m, sfr(m, a), v, 0x0f, 0xf7); return;
			case SFR_RPCTL: sfr(m, a) = ds_protect(m, sfr(m, a), v, 0xef, 0xfe); return;
			case SFR_CRCR: sfr(m, a) = ds_protect(m, sfr(m, a), v, 0xff, 0x0f); return;
			case SFR_PCON: sfr(m, a) = ds_protect(m, sfr(m, a), v, 0xb9, 0xff); return;
			// The DS5002FP's own case returns early, so it has to refresh the priorities itself
			// instead of reaching the common IP case below.
			case SFR_IP:
				sfr(m, a) = ds_protect(m, sfr(m, a), v, 0x7f, 0xff);
				update_irq_prio(m);
				return;
			default: break;
		}
	switch (a)
	{
		case SFR_P0: case SFR_P1: case SFR_P2: case SFR_P3:
			// The I/O write goes out before the latch is updated, so a handler that runs during it
			// still finds the old latch in the store.
			memory_write_byte_8le(m->io, MCS51_IO_P0 + ((a >> 4) & 3), v);
			sfr(m, a) = v;
			break;
		case SFR_SBUF:
			serial_start_tx(m, v);
			sfr(m, a) = v;
			break;
		case SFR_IP: case SFR_IPH:
			sfr(m, a) = v;
			update_irq_prio(m);
			break;
		default: sfr(m, a) = v; break;
	}
}

/* ----- operands ----- */

DRUX_ALWAYS_INLINE inline uint8_t fetch(mcs51_state *m)
{
	const uint8_t v = direct_read_raw_byte(m->program, m->pc);
	m->pc = uint16_t(m->pc + 1);
	return v;
}

// MOVC: the code's direct region when it covers the address (tables next
// to the code), else the accessor, which leaves the region to the fetches.
inline uint8_t code_r(mcs51_state *m, uint32_t a)
{
	const direct_access_data &d = m->program->direct;
	if (__builtin_expect(a >= d.bytestart && a <= d.byteend, 1))
		return d.raw[a & d.bytemask];
	return memory_read_byte_8le(m->program, a);
}

// Direct addresses from 80h up are SFRs on every variant, even those with 256 bytes of RAM. The
// address has to be below 100h.
inline uint8_t direct_r(mcs51_state *m, uint32_t a) { return a < 0x80 ? m->iram[a] : sfr_read(m, a); }
inline void direct_w(mcs51_state *m, uint32_t a, uint8_t v)
{
	if (a < 0x80)
		m->iram[a] = v;
	else
		sfr_write(m, a, v);
}

// Indirect addresses reach RAM only. On a part with 128 bytes, iram_top = 7Fh, an address from 80h
// up reads FFh and writes to it are dropped.
inline uint8_t indirect_r(mcs51_state *m, uint32_t a) { return a > m->iram_top ? 0xff : m->iram[a]; }
inline void indirect_w(mcs51_state *m, uint32_t a, uint8_t v)
{
	if (a <= m->iram_top)
		m->iram[a] = v;
}

// Bit addresses 00-7F cover the 16 RAM bytes 20-2F: 4Bh is bit 3 of byte 29h. From 80h up the top
// five bits name the SFR: D7h is bit 7 of D0h, the carry in PSW.
inline bool bit_r(mcs51_state *m, uint32_t b)
{
	if (b < 0x80)
		return (m->iram[0x20 + (b >> 3)] >> (b & 7)) & 1;
	return (sfr_read(m, b & 0xf8) >> (b & 7)) & 1;
}

// A bit of an SFR is changed by reading and writing the whole byte, with all the side effects of
// sfr_read and sfr_write. Callers set rwm around this so that a port's other seven bits come from
// its latch; read from the pins, an input held low would be written back as 0.
inline void bit_w(mcs51_state *m, uint32_t b, bool v)
{
	const uint8_t mask = uint8_t(1u << (b & 7));
	if (b < 0x80)
	{
		uint8_t &byte = m->iram[0x20 + (b >> 3)];
		byte = uint8_t(v ? (byte | mask) : (byte & ~mask));
		return;
	}
	const uint32_t a = b & 0xf8;
	const uint8_t old = sfr_read(m, a);
	sfr_write(m, a, uint8_t(v ? (old | mask) : (old & ~mask)));
}

// A read-modify-write: port reads see the latch.
template<class F>
inline void rmw_direct(mcs51_state *m, uint32_t a, F &&f)
{
	// rwm must be back at 0 before the next instruction, otherwise ordinary port reads would
	// return the latch and ignore the pins. The function f gets the old byte and returns the new
	// one.
	m->rwm = 1;
	const uint8_t v = direct_r(m, a);
	direct_w(m, a, f(v));
	m->rwm = 0;
}

inline uint32_t movx_address(mcs51_state *m, uint32_t a, bool ri)
{
	// For @Ri the high address byte comes from P2's latch, not its pins: P2 = 12h and R0 = 34h
	// address 1234h.
	if (!has(m, MCS51_CAP_DS5002FP))
		return ri ? (uint32_t(sfr(m, SFR_P2)) << 8) | a : a;
	const uint8_t mcon = sfr(m, SFR_MCON);
	if ((mcon & 0x02) || (sfr(m, SFR_RPCTL) & 0x20))
		return a;
	// range selects the last address of the data partition and the high nibble of MCON its first,
	// in 4 KB steps. With MCON's high nibble 8 and range 3, address 9000h lies in 8000-FFFF and
	// becomes 19000h. Addresses outside the partition go to the bus unchanged.
	static constexpr uint32_t tops[4] = { 0x1fff, 0x3fff, 0x7fff, 0xffff };
	// partition 15 starts at 0x10000: nothing of the bus is the data partition
	const uint32_t base = (mcon >> 4) == 15 ? 0x10000u : (mcon >> 4) * 0x1000u;
	if (a >= base && a <= tops[m->ds5002fp.range & 3])
		return a + 0x10000;
	return a;
}

/* ----- arithmetic ----- */

inline void do_add(mcs51_state *m, uint8_t src, uint32_t c)
{
	const uint32_t a = acc(m);
	const uint32_t r = a + src + c;
	const int sr = int(int8_t(a)) + int(int8_t(src)) + int(c);
	uint8_t p = uint8_t(psw(m) & ~(PSW_C | PSW_AC | PSW_OV));
	if (r & 0x100) p |= PSW_C;
	if (((a & 0x0f) + (src & 0x0f) + c) & 0x10) p |= PSW_AC;
	if (sr < -128 || sr > 127) p |= PSW_OV;
	set_acc(m, r);
	set_psw(m, p);
}

inline void do_subb(mcs51_state *m, uint8_t src)
{
	const uint32_t a = acc(m), c = (psw(m) & PSW_C) ? 1 : 0;
	// The subtraction is done in 32 unsigned bits, so a borrow fills the upper bits and bit 8
	// shows it: 10h - 20h gives FFFFFFF0h, which sets C and stores F0h. AC is found the same way
	// from bit 4 of the low nibbles' difference.
	const uint32_t r = a - src - c;
	const int sr = int(int8_t(a)) - int(int8_t(uint8_t(src + c)));
	uint8_t p = uint8_t(psw(m) & ~(PSW_C | PSW_AC | PSW_OV));
	if (r & 0x100) p |= PSW_C;
	if (((a & 0x0f) - (src & 0x0f) - c) & 0x10) p |= PSW_AC;
	if (sr < -128 || sr > 127) p |= PSW_OV;
	set_acc(m, r);
	set_psw(m, p);
}

// The displacement is signed and counts from the next instruction: a two-byte jump with
// displacement FEh goes back to itself.
inline void rel_jump(mcs51_state *m, uint8_t rel) { m->pc = uint16_t(m->pc + int8_t(rel)); }

// The displacement is fetched before the comparison so that PC passes it even when no jump is
// taken. C is set if x is below y, both unsigned, and cleared when they are equal; x and y
// themselves are not changed.
void do_cjne(mcs51_state *m, uint8_t x, uint8_t y)
{
	const uint8_t rel = fetch(m);
	if (x == y)
	{
		set_cy(m, false);
		return;
	}
	set_cy(m, x < y);
	rel_jump(m, rel);
}

/* ----- the opcodes ----- */

// The operand of the x4-xF columns of the arithmetic rows: #data, direct,
// @Ri, Rn; each column has its own case, so the kind is known there.
enum operand_kind { IMM, DIR, IND, REG };

// K is a template constant, so just one of the tests survives in each instance. op is needed only
// to pick the register: its low bit for @Ri, its low three bits for Rn.
template<operand_kind K>
DRUX_ALWAYS_INLINE inline uint8_t alu_operand(mcs51_state *m, uint32_t op)
{
	if (K == IMM) return fetch(m);
	if (K == DIR) return direct_r(m, fetch(m));
	if (K == IND) return indirect_r(m, reg(m, op & 1));
	return reg(m, op & 7);
}

#define CASE2(b) case (b): case (b) + 1
#define CASE8(b) case (b): case (b) + 1: case (b) + 2: case (b) + 3: case (b) + 4: case (b) + 5: case (b) + 6: case (b) + 7

// Runs one instruction with PC already past the opcode. Each case fetches all its operand bytes,
// whether or not it uses them, so that PC ends at the next instruction. Cycles are charged by the
// caller afterwards.
DRUX_ALWAYS_INLINE inline void execute_op(mcs51_state *m, uint32_t op)
{
	switch (op)
	{
		case 0x00: case 0xa5: return;                                            // NOP
		case 0x01: case 0x21: case 0x41: case 0x61: case 0x81: case 0xa1: case 0xc1: case 0xe1:
		{
			// Three address bits come from the opcode and eight from the operand; the top five are
			// those of the address after the instruction. At 07FEh that address is 0800h, so the
			// jump lands in 0800-0FFF.
			const uint8_t lo = fetch(m);                                         // AJMP
			m->pc = uint16_t((m->pc & 0xf800) | ((op & 0xe0) << 3) | lo);
			return;
		}
		case 0x11: case 0x31: case 0x51: case 0x71: case 0x91: case 0xb1: case 0xd1: case 0xf1:
		{
			// The low byte must be fetched before PC is pushed; otherwise the return address would
			// point at the operand.
			const uint8_t lo = fetch(m);                                         // ACALL
			push_pc(m);
			m->pc = uint16_t((m->pc & 0xf800) | ((op & 0xe0) << 3) | lo);
			return;
		}
		// The two fetches are separate initialisers because those run in order. As operands of a
		// single expression their order would not be fixed, and the bytes could change places.
		case 0x02: { const uint8_t hi = fetch(m), lo = fetch(m); m->pc = uint16_t((hi << 8) | lo); return; }   // LJMP
		case 0x12:                                                               // LCALL
		{
			const uint8_t hi = fetch(m), lo = fetch(m);
			push_pc(m);
			m->pc = uint16_t((hi << 8) | lo);
			return;
		}
		case 0x22: pop_pc(m); return;                                            // RET
		// The burn asked for here checks interrupts with the level already released, so a request
		// held back by the finished routine is taken right after RETI and not at the next timer
		// event.
		case 0x32: pop_pc(m); end_interrupt(m); ask_burn(m); return;             // RETI
		case 0x03: { const uint8_t a = acc(m); set_acc(m, (a >> 1) | (a << 7)); return; }   // RR A
		case 0x13:                                                               // RRC A
		{
			const uint8_t a = acc(m);
			// The old carry moves into bit 7 before set_cy replaces it with the bit shifted out. A
			// = 01h with C clear gives A = 00h and C set.
			set_acc(m, (a >> 1) | ((psw(m) & PSW_C) ? 0x80 : 0));
			set_cy(m, a & 1);
			return;
		}
		case 0x23: { const uint8_t a = acc(m); set_acc(m, (a << 1) | (a >> 7)); return; }   // RL A
		case 0x33:                                                               // RLC A
		{
			const uint8_t a = acc(m);
			set_acc(m, (a << 1) | ((psw(m) & PSW_C) ? 1 : 0));
			set_cy(m, a & 0x80);
			return;
		}
		case 0x04: set_acc(m, acc(m) + 1); return;                               // INC A
		case 0x05: rmw_direct(m, fetch(m), [](uint8_t v) { return uint8_t(v + 1); }); return;
		case 0x06: case 0x07: { const uint8_t a = reg(m, op & 1); indirect_w(m, a, uint8_t(indirect_r(m, a) + 1)); return; }
		case 0x14: set_acc(m, acc(m) - 1); return;                               // DEC A
		case 0x15: rmw_direct(m, fetch(m), [](uint8_t v) { return uint8_t(v - 1); }); return;
		case 0x16: case 0x17: { const uint8_t a = reg(m, op & 1); indirect_w(m, a, uint8_t(indirect_r(m, a) - 1)); return; }
		case 0x10:                                                               // JBC
		{
			const uint8_t b = fetch(m), rel = fetch(m);
			// Both the test and the clearing see the latch of a port, unlike JB and JNB, which
			// test the pins. The bit is written back only if it was set.
			m->rwm = 1;
			if (bit_r(m, b))
			{
				bit_w(m, b, false);
				rel_jump(m, rel);
			}
			m->rwm = 0;
			return;
		}
		case 0x20: { const uint8_t b = fetch(m), rel = fetch(m); if (bit_r(m, b)) rel_jump(m, rel); return; }    // JB
		case 0x30: { const uint8_t b = fetch(m), rel = fetch(m); if (!bit_r(m, b)) rel_jump(m, rel); return; }   // JNB
		case 0x40: { const uint8_t rel = fetch(m); if (psw(m) & PSW_C) rel_jump(m, rel); return; }      // JC
		case 0x50: { const uint8_t rel = fetch(m); if (!(psw(m) & PSW_C)) rel_jump(m, rel); return; }   // JNC
		case 0x60: { const uint8_t rel = fetch(m); if (acc(m) == 0) rel_jump(m, rel); return; }         // JZ
		case 0x70: { const uint8_t rel = fetch(m); if (acc(m) != 0) rel_jump(m, rel); return; }         // JNZ
		case 0x80: { const uint8_t rel = fetch(m); rel_jump(m, rel); return; }                          // SJMP
		case 0x72: { const bool b = bit_r(m, fetch(m)); if (b) set_cy(m, true); return; }               // ORL C,bit
		case 0x82: { const bool b = bit_r(m, fetch(m)); if (!b) set_cy(m, false); return; }             // ANL C,bit
		case 0xa0: { const bool b = bit_r(m, fetch(m)); if (!b) set_cy(m, true); return; }              // ORL C,/bit
		case 0xb0: { const bool b = bit_r(m, fetch(m)); if (b) set_cy(m, false); return; }              // ANL C,/bit
		case 0x73: m->pc = uint16_t(((sfr(m, SFR_DPH) << 8) | sfr(m, SFR_DPL)) + acc(m)); return;       // JMP @A+DPTR
		// PC has passed the one-byte opcode already, so A = 0 reads the byte right after the
		// instruction.
		case 0x83: set_acc(m, code_r(m, uint16_t(m->pc + acc(m)))); return;       // MOVC A,@A+PC
		case 0x93:                                                                                     // MOVC A,@A+DPTR
			set_acc(m, code_r(m, uint16_t(((sfr(m, SFR_DPH) << 8) | sfr(m, SFR_DPL)) + acc(m))));
			return;
		case 0x74: set_acc(m, fetch(m)); return;                                 // MOV A,#data
		case 0x75: { const uint8_t a = fetch(m), v = fetch(m); direct_w(m, a, v); return; }
		case 0x76: case 0x77: indirect_w(m, reg(m, op & 1), fetch(m)); return;
		case 0x84:                                                               // DIV AB
		{
			const uint8_t a = acc(m), b = sfr(m, SFR_B);
			uint8_t p = uint8_t(psw(m) & ~(PSW_C | PSW_OV));
			// Division by zero sets OV and leaves A and B as they were. C is cleared in both
			// cases.
			if (b == 0)
				p |= PSW_OV;
			else
			{
				set_acc(m, a / b);
				sfr(m, SFR_B) = uint8_t(a % b);
			}
			set_psw(m, p);
			return;
		}
		case 0xa4:                                                               // MUL AB
		{
			const uint32_t r = uint32_t(acc(m)) * sfr(m, SFR_B);
			set_acc(m, r);
			sfr(m, SFR_B) = uint8_t(r >> 8);
			// OV tells that the product did not fit in A, and C is always cleared: 50h x A0h =
			// 3200h leaves B = 32h, A = 00h and OV set.
			set_psw(m, (psw(m) & ~(PSW_C | PSW_OV)) | (r > 0xff ? PSW_OV : 0));
			return;
		}
		// The source address comes first in the code, the reverse of the order in assembler text.
		case 0x85: { const uint8_t src = fetch(m), dst = fetch(m); direct_w(m, dst, direct_r(m, src)); return; }
		case 0x86: case 0x87: { const uint8_t a = fetch(m); direct_w(m, a, indirect_r(m, reg(m, op & 1))); return; }
		case 0x90:                                                               // MOV DPTR,#data16
			sfr(m, SFR_DPH) = fetch(m);
			sfr(m, SFR_DPL) = fetch(m);
			return;
		case 0xa3:                                                               // INC DPTR
			// The carry into DPH comes from DPL wrapping to 0: 12FFh becomes 1300h. No flag
			// changes.
			if (++sfr(m, SFR_DPL) == 0)
				++sfr(m, SFR_DPH);
			return;
		// Moves C into the bit. bit_w reads the whole byte first, so rwm is needed here although
		// the instruction only appears to write.
		case 0x92: { const uint8_t b = fetch(m); m->rwm = 1; bit_w(m, b, psw(m) & PSW_C); m->rwm = 0; return; }
		case 0xa2: set_cy(m, bit_r(m, fetch(m))); return;                        // MOV C,bit
		case 0xa6: case 0xa7: indirect_w(m, reg(m, op & 1), direct_r(m, fetch(m))); return;
		case 0xb2: { const uint8_t b = fetch(m); m->rwm = 1; bit_w(m, b, !bit_r(m, b)); m->rwm = 0; return; }
		case 0xb3: set_cy(m, !(psw(m) & PSW_C)); return;
		case 0xc2: { const uint8_t b = fetch(m); m->rwm = 1; bit_w(m, b, false); m->rwm = 0; return; }
		case 0xc3: set_cy(m, false); return;
		case 0xd2: { const uint8_t b = fetch(m); m->rwm = 1; bit_w(m, b, true); m->rwm = 0; return; }
		case 0xd3: set_cy(m, true); return;
		case 0xb4: { const uint8_t d = fetch(m); do_cjne(m, acc(m), d); return; }
		case 0xb5: { const uint8_t a = fetch(m); do_cjne(m, acc(m), direct_r(m, a)); return; }
		case 0xb6: case 0xb7: { const uint8_t d = fetch(m); do_cjne(m, indirect_r(m, reg(m, op & 1)), d); return; }
		case 0xc0:                                                               // PUSH
		{
			const uint8_t a = fetch(m);
			// SP is stored before the operand is read, so pushing SP itself pushes the incremented
			// value. On overrun above the RAM the byte is lost but SP still moves.
			const uint8_t sp = uint8_t(sfr(m, SFR_SP) + 1);
			sfr(m, SFR_SP) = sp;
			indirect_w(m, sp, direct_r(m, a));
			return;
		}
		case 0xd0:                                                               // POP
		{
			const uint8_t a = fetch(m);
			direct_w(m, a, indirect_r(m, sfr(m, SFR_SP)));
			sfr(m, SFR_SP) = uint8_t(sfr(m, SFR_SP) - 1);
			return;
		}
		case 0xc4: { const uint8_t a = acc(m); set_acc(m, (a >> 4) | (a << 4)); return; }   // SWAP
		case 0xd4:                                                               // DA A
		{
			uint32_t v = acc(m);
			// Corrects the sum of two packed decimal numbers. 99h + 01h leaves A = 9Ah: adding 6
			// gives A0h, then adding 60h gives 100h, so A = 00h with C set, decimal 100.
			if ((psw(m) & PSW_AC) || (v & 0x0f) > 9)
				v += 6;
			// The test for v above FFh is needed when the first correction itself overflows: FAh +
			// 6 = 100h has a high nibble of 0. C is set here but never cleared, so a carry from
			// the addition survives.
			if ((psw(m) & PSW_C) || (v & 0xf0) > 0x90 || v > 0xff)
			{
				v += 0x60;
				if (v > 0xff)
					set_cy(m, true);
			}
			set_acc(m, v);
			return;
		}
		case 0xe4: set_acc(m, 0); return;
		case 0xf4: set_acc(m, ~acc(m)); return;
		case 0xc5:                                                               // XCH A,direct
		{
			const uint8_t a = fetch(m), v = direct_r(m, a), old = acc(m);
			set_acc(m, v);
			direct_w(m, a, old);
			return;
		}
		case 0xc6: case 0xc7:
		{
			const uint8_t a = reg(m, op & 1), v = indirect_r(m, a), old = acc(m);
			set_acc(m, v);
			indirect_w(m, a, old);
			return;
		}
		case 0xd5:                                                               // DJNZ direct
		{
			const uint8_t a = fetch(m), rel = fetch(m);
			rmw_direct(m, a, [](uint8_t v) { return uint8_t(v - 1); });
			if (direct_r(m, a) != 0)
				rel_jump(m, rel);
			return;
		}
		case 0xd6: case 0xd7:                                                    // XCHD
		{
			const uint8_t a = reg(m, op & 1), v = indirect_r(m, a), old = acc(m);
			// Only the low nibbles change places: A = 12h and RAM 34h become A = 14h and RAM 32h.
			set_acc(m, (old & 0xf0) | (v & 0x0f));
			indirect_w(m, a, uint8_t((v & 0xf0) | (old & 0x0f)));
			return;
		}
		case 0xe0: set_acc(m, memory_read_byte_8le(m->io, movx_address(m, (sfr(m, SFR_DPH) << 8) | sfr(m, SFR_DPL), false))); return;
		case 0xe2: case 0xe3: set_acc(m, memory_read_byte_8le(m->io, movx_address(m, reg(m, op & 1), true))); return;
		case 0xf0: memory_write_byte_8le(m->io, movx_address(m, (sfr(m, SFR_DPH) << 8) | sfr(m, SFR_DPL), false), acc(m)); return;
		case 0xf2: case 0xf3: memory_write_byte_8le(m->io, movx_address(m, reg(m, op & 1), true), acc(m)); return;
		case 0xe5: set_acc(m, direct_r(m, fetch(m))); return;
		case 0xe6: case 0xe7: set_acc(m, indirect_r(m, reg(m, op & 1))); return;
		case 0xf5: direct_w(m, fetch(m), acc(m)); return;
		case 0xf6: case 0xf7: indirect_w(m, reg(m, op & 1), acc(m)); return;

		// the Rn columns
		CASE8(0x08): reg(m, op & 7)++; return;                                    // INC Rn
		// The Rn forms change the register in the RAM directly and touch no flags. Their operand
		// can never be an SFR, so they need no synchronisation.
		CASE8(0x18): reg(m, op & 7)--; return;                                    // DEC Rn
		CASE8(0x78): reg(m, op & 7) = fetch(m); return;                           // MOV Rn,#data
		CASE8(0x88): { const uint8_t a = fetch(m); direct_w(m, a, reg(m, op & 7)); return; }   // MOV direct,Rn
		CASE8(0xa8): reg(m, op & 7) = direct_r(m, fetch(m)); return;              // MOV Rn,direct
		CASE8(0xb8): { const uint8_t d = fetch(m); do_cjne(m, reg(m, op & 7), d); return; }   // CJNE Rn,#data
		CASE8(0xc8): { const uint8_t v = reg(m, op & 7); reg(m, op & 7) = acc(m); set_acc(m, v); return; }   // XCH A,Rn
		CASE8(0xd8): { const uint8_t rel = fetch(m); if (--reg(m, op & 7) != 0) rel_jump(m, rel); return; }  // DJNZ Rn
		CASE8(0xe8): set_acc(m, reg(m, op & 7)); return;                          // MOV A,Rn
		CASE8(0xf8): reg(m, op & 7) = acc(m); return;                             // MOV Rn,A

		// the arithmetic rows: #data, direct, @Ri, Rn
		case 0x24: do_add(m, alu_operand<IMM>(m, op), 0); return;                // ADD
		case 0x25: do_add(m, alu_operand<DIR>(m, op), 0); return;
		CASE2(0x26): do_add(m, alu_operand<IND>(m, op), 0); return;
		CASE8(0x28): do_add(m, alu_operand<REG>(m, op), 0); return;
		// ADDC shares do_add with ADD and passes the old carry as 0 or 1. do_add has to get it as
		// an argument since it clears C before working out the new one.
		case 0x34: do_add(m, alu_operand<IMM>(m, op), (psw(m) & PSW_C) ? 1 : 0); return;   // ADDC
		case 0x35: do_add(m, alu_operand<DIR>(m, op), (psw(m) & PSW_C) ? 1 : 0); return;
		CASE2(0x36): do_add(m, alu_operand<IND>(m, op), (psw(m) & PSW_C) ? 1 : 0); return;
		CASE8(0x38): do_add(m, alu_operand<REG>(m, op), (psw(m) & PSW_C) ? 1 : 0); return;
		case 0x94: do_subb(m, alu_operand<IMM>(m, op)); return;                  // SUBB
		case 0x95: do_subb(m, alu_operand<DIR>(m, op)); return;
		CASE2(0x96): do_subb(m, alu_operand<IND>(m, op)); return;
		CASE8(0x98): do_subb(m, alu_operand<REG>(m, op)); return;

		// the logic rows: direct,A; direct,#data; then A with each operand
		case 0x42: { const uint8_t a = fetch(m), v = acc(m); rmw_direct(m, a, [v](uint8_t x) { return uint8_t(x | v); }); return; }
		// A is copied before the read-modify-write, so an instruction whose direct address is A
		// itself still uses the old value for both operands.
		case 0x52: { const uint8_t a = fetch(m), v = acc(m); rmw_direct(m, a, [v](uint8_t x) { return uint8_t(x & v); }); return; }
		case 0x62: { const uint8_t a = fetch(m), v = acc(m); rmw_direct(m, a, [v](uint8_t x) { return uint8_t(x ^ v); }); return; }
		case 0x43: { const uint8_t a = fetch(m), d = fetch(m); rmw_direct(m, a, [d](uint8_t x) { return uint8_t(x | d); }); return; }
		case 0x53: { const uint8_t a = fetch(m), d = fetch(m); rmw_direct(m, a, [d](uint8_t x) { return uint8_t(x & d); }); return; }
		case 0x63: { const uint8_t a = fetch(m), d = fetch(m); rmw_direct(m, a, [d](uint8_t x) { return uint8_t(x ^ d); }); return; }
		case 0x44: set_acc(m, acc(m) | alu_operand<IMM>(m, op)); return;         // ORL A
		case 0x45: set_acc(m, acc(m) | alu_operand<DIR>(m, op)); return;
		CASE2(0x46): set_acc(m, acc(m) | alu_operand<IND>(m, op)); return;
		CASE8(0x48): set_acc(m, acc(m) | alu_operand<REG>(m, op)); return;
		case 0x54: set_acc(m, acc(m) & alu_operand<IMM>(m, op)); return;         // ANL A
		case 0x55: set_acc(m, acc(m) & alu_operand<DIR>(m, op)); return;
		CASE2(0x56): set_acc(m, acc(m) & alu_operand<IND>(m, op)); return;
		CASE8(0x58): set_acc(m, acc(m) & alu_operand<REG>(m, op)); return;
		case 0x64: set_acc(m, acc(m) ^ alu_operand<IMM>(m, op)); return;         // XRL A
		case 0x65: set_acc(m, acc(m) ^ alu_operand<DIR>(m, op)); return;
		CASE2(0x66): set_acc(m, acc(m) ^ alu_operand<IND>(m, op)); return;
		CASE8(0x68): set_acc(m, acc(m) ^ alu_operand<REG>(m, op)); return;
	}
}

#undef CASE2
#undef CASE8

/* ----- the execute loop ----- */

int32_t mcs51_execute(running_device *device, int32_t cycles)
{
	mcs51_state *m = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	refresh_pointers(m);
	// Set when A, PSW or the bank was written through the register views. P is corrected only now,
	// so the views keep showing the value that was written until the program runs on.
	if (m->recalc_parity != 0)
	{
		update_parity(m);
		m->recalc_parity = 0;
	}
	m->icount = cycles;
	// This comes before the power-down test because the check can clear the power-down bit. A part
	// still powered down uses up the whole request without running its timers.
	const uint32_t entry = check_irqs(m);
	const bool cmos = has(m, MCS51_CAP_CMOS);
	if (cmos && (sfr(m, SFR_PCON) & PCON_PD))
	{
		m->icount = 0;
		return cycles;
	}
	m->icount -= int32_t(entry);
	if (entry != 0)
		burn(m, entry);
	if (cmos && (sfr(m, SFR_PCON) & PCON_IDL))
	{
		while (m->icount > 0)
		{
			m->icount--;
			burn(m, 1);
		}
		return cycles - m->icount;
	}
	const bool ds = has(m, MCS51_CAP_DS5002FP);
	// The entry cycles have been burnt above, so lazy counting starts at the present icount.
	m->burn_mark = m->icount;
	m->burn_until = m->icount - compute_deadline(m);
	do
	{
		// ppc keeps the address of the current opcode while pc moves on through the operands; the
		// GENPCBASE view shows it.
		m->ppc = m->pc;
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
		{
			// the debugger sees the timers, the serial port and the flags
			// as a burn after every instruction leaves them
			flush_burn(m);
			update_parity(m);
			debug_cpu_instruction_hook(device, m->pc);
		}
		const uint32_t op = direct_read_decrypted_byte(m->program, m->pc);
		m->pc = uint16_t(m->pc + 1);
		const int32_t spent = cycle_table[op];
		execute_op(m, op);
		// Charged only after the instruction has run. SFR accesses inside it therefore synchronise
		// the timers to its start, and its own cycles are burnt afterwards.
		m->icount -= spent;
		// One test for everything that is not an instruction: the timers'
		// next event, and any SFR write that might change the power mode or
		// open the DS5002FP's timed access window (such writes bring the
		// deadline forward to this instruction).
		if (__builtin_expect(m->icount <= m->burn_until, 0))
		{
			if (cmos && (sfr(m, SFR_PCON) & PCON_PD))
			{
				m->burn_mark -= spent;   // the instruction that powers down is not burnt
				break;
			}
			flush_burn(m);
			// Counts the timed access window down by one instruction. While it is open
			// compute_deadline also returns 0, so this point is reached after every instruction
			// and none escapes the count.
			if (ds && m->ds5002fp.ta_window > 0 && --m->ds5002fp.ta_window > 0)
				ask_burn(m);
			// Tested after the burn, because an interrupt entered there clears the idle bit, and
			// the program then has to go on in the handler.
			if (cmos && (sfr(m, SFR_PCON) & PCON_IDL))
				break;
		}
	} while (m->icount > 0);
	// Leaves no cycle unburnt when the call returns, including after a break. An interrupt entered
	// here lowers icount further, and the value returned counts its cycles.
	flush_burn(m);
	update_parity(m);
	return cycles - m->icount;
}

/* ----- input lines ----- */

void set_line(mcs51_state *m, int line, int state)
{
	sync_timers(m);
	const uint32_t bit = 1u << line;
	const uint32_t next = state ? (m->last_line_state | bit) : (m->last_line_state & ~bit);
	const bool rose = !(m->last_line_state & bit) && (next & bit);
	uint8_t &tcon = sfr(m, SFR_TCON);
	switch (line)
	{
		case MCS51_INT0_LINE:
		case MCS51_INT1_LINE:
		{
			const uint8_t it = line == 0 ? TCON_IT0 : TCON_IT1, ie = line == 0 ? TCON_IE0 : TCON_IE1;
			if (state)
			{
				// In level mode the request flag follows the line in both directions. In edge mode
				// only a change from clear to set raises it, and dropping the line does not take
				// it back; entering the interrupt or the program clears it.
				if (!(tcon & it) || rose)
					tcon |= ie;
			}
			else if (!(tcon & it))
				tcon &= ~ie;
			break;
		}
		case MCS51_RX_LINE:
			if (state && (sfr(m, SFR_IE) & 0x10) && (sfr(m, SFR_SCON) & SCON_REN))
				m->serial.rx_countdown = serial_mode(m) >= 2 ? 11 : 10;
			break;
		case MCS51_T0_LINE:
			// Events are only collected here; run_timers adds them at the next burn, if the timer
			// is in counter mode, and clears the count. An edge that comes while the timer is
			// stopped is not collected.
			if (rose && (tcon & TCON_TR0))
				m->t0_cnt++;
			break;
		case MCS51_T1_LINE:
			if (rose && (tcon & TCON_TR1))
				m->t1_cnt++;
			break;
		default: break;
	}
	// Stored last, since the edge test above compares against the previous state.
	m->last_line_state = next;
}

/* ----- life cycle ----- */

#define MCS51_ENTRY(index, symbol, mask, size, flags, format) \
	cpu_state_row(index, symbol, offsetof(mcs51_state, reg_view) + 4 * (index), mask, 4, flags, format)
// These registers live in the data space's RAM, not in the state structure, so the table shows a
// 4-byte copy in reg_view: mcs51_export_state fills the copy and mcs51_import_state writes it
// back. PC needs no copy, as it is a field of the structure.
#define MCS51_REG(index, symbol, format) MCS51_ENTRY(index, symbol, 0xff, 4, CSE_IMPORT | CSE_EXPORT, format)

// clang-format off
const cpu_state_entry mcs51_state_entries[] = {
	cpu_state_row(MCS51_PC, "PC", offsetof(mcs51_state, pc), 0xffff, 2, 0, "%04X"),
	cpu_state_row(REG_GENPC, "GENPC", offsetof(mcs51_state, pc), 0xffff, 2, CSE_NOSHOW, "%04X"),
	cpu_state_row(REG_GENPCBASE, "GENPCBASE", offsetof(mcs51_state, ppc), 0xffff, 2, CSE_NOSHOW, "%04X"),
	MCS51_REG(MCS51_SP, "SP", "%02X"),
	// the generic stack pointer: SP's view
	cpu_state_row(REG_GENSP, "GENSP", offsetof(mcs51_state, reg_view) + 4 * MCS51_SP, 0xff, 4,
	              CSE_NOSHOW | CSE_IMPORT | CSE_EXPORT, "%02X"),
	MCS51_REG(MCS51_PSW, "PSW", "%02X"),
	MCS51_REG(MCS51_A, "A", "%02X"),
	MCS51_REG(MCS51_B, "B", "%02X"),
	MCS51_REG(MCS51_DPH, "DPH", "%02X"),
	MCS51_REG(MCS51_DPL, "DPL", "%02X"),
	MCS51_REG(MCS51_IE, "IE", "%02X"),
	MCS51_REG(MCS51_R0, "R0", "%02X"), MCS51_REG(MCS51_R1, "R1", "%02X"),
	MCS51_REG(MCS51_R2, "R2", "%02X"), MCS51_REG(MCS51_R3, "R3", "%02X"),
	MCS51_REG(MCS51_R4, "R4", "%02X"), MCS51_REG(MCS51_R5, "R5", "%02X"),
	MCS51_REG(MCS51_R6, "R6", "%02X"), MCS51_REG(MCS51_R7, "R7", "%02X"),
	MCS51_ENTRY(MCS51_RB, "RB", 0x3, 4, CSE_IMPORT | CSE_EXPORT, "%02X"),
};
// clang-format on
#undef MCS51_REG
#undef MCS51_ENTRY

uint32_t read_reg(mcs51_state *m, uint32_t index)
{
	switch (index)
	{
		case MCS51_PC: return m->pc;
		case MCS51_SP: return sfr(m, SFR_SP);
		case MCS51_PSW: return psw(m);
		case MCS51_A: return acc(m);
		case MCS51_B: return sfr(m, SFR_B);
		case MCS51_DPH: return sfr(m, SFR_DPH);
		case MCS51_DPL: return sfr(m, SFR_DPL);
		case MCS51_IE: return sfr(m, SFR_IE);
		case MCS51_RB: return (psw(m) >> 3) & 3;
		// R0-R7 are those of the bank PSW selects at the moment, so changing RB or PSW changes
		// what these rows show.
		default: return (index >= MCS51_R0 && index <= MCS51_R7) ? reg(m, index - MCS51_R0) : 0;
	}
}

// Writes straight to the store, without sfr_write's synchronisation. Writes to A, PSW and the bank
// only mark the parity as due, so that reading the register back returns exactly what was written.
void write_reg(mcs51_state *m, uint32_t index, uint32_t v)
{
	switch (index)
	{
		case MCS51_PC: m->pc = uint16_t(v); break;
		case MCS51_SP: sfr(m, SFR_SP) = uint8_t(v); break;
		case MCS51_PSW: set_psw(m, v); m->recalc_parity = 1; break;
		case MCS51_A: set_acc(m, v); m->recalc_parity = 1; break;
		case MCS51_B: sfr(m, SFR_B) = uint8_t(v); break;
		case MCS51_DPH: sfr(m, SFR_DPH) = uint8_t(v); break;
		case MCS51_DPL: sfr(m, SFR_DPL) = uint8_t(v); break;
		case MCS51_IE: sfr(m, SFR_IE) = uint8_t(v); break;
		case MCS51_RB:
			// E7h keeps everything but bits 4 and 3, the bank number: writing 2 with PSW = 80h
			// gives 90h.
			set_psw(m, (psw(m) & 0xe7) | ((v & 3) << 3));
			m->recalc_parity = 1;
			break;
		default:
			if (index >= MCS51_R0 && index <= MCS51_R7)
				reg(m, index - MCS51_R0) = uint8_t(v);
			break;
	}
}

// The register a row shows: the generic stack pointer is SP.
uint32_t view_index(const cpu_state_entry *entry) { return entry->index == REG_GENSP ? MCS51_SP : entry->index; }

void mcs51_export_state(running_device *device, void *, const cpu_state_entry *entry)
{
	mcs51_state *m = get_safe_token(device);
	refresh_pointers(m);
	const uint32_t index = view_index(entry);
	m->reg_view[index] = read_reg(m, index);
}

void mcs51_import_state(running_device *device, void *, const cpu_state_entry *entry)
{
	mcs51_state *m = get_safe_token(device);
	refresh_pointers(m);
	const uint32_t index = view_index(entry);
	write_reg(m, index, m->reg_view[index]);
}

void mcs51_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	mcs51_state *m = get_safe_token(device);
	refresh_pointers(m);
	if (state >= CPUINFO_INPUT_STATE + MCS51_INT0_LINE && state <= CPUINFO_INPUT_STATE + MCS51_T1_LINE)
		set_line(m, int(state - CPUINFO_INPUT_STATE), int(info->i));
}

// Lists the fields of the structure that make up the running state. The RAM and the SFRs are not
// among them, as they lie in the data space. kind must be set before this runs, because it decides
// whether the DS5002FP's rows are added.
void register_save_state(mcs51_state *m, running_device *device)
{
#define MCS51_SAVE(field, size, count) { "mcs51_state->" #field, offsetof(mcs51_state, field), size, count }
	// clang-format off
	static const cpu_save_row rows[] = {
		MCS51_SAVE(ppc, 2, 1), MCS51_SAVE(pc, 2, 1), MCS51_SAVE(rwm, 1, 1), MCS51_SAVE(cur_irq_prio, 4, 1),
		MCS51_SAVE(last_line_state, 4, 1), MCS51_SAVE(t0_cnt, 4, 1), MCS51_SAVE(t1_cnt, 4, 1),
		MCS51_SAVE(t2_cnt, 4, 1), MCS51_SAVE(t2ex_cnt, 4, 1), MCS51_SAVE(recalc_parity, 4, 1),
		MCS51_SAVE(irq_prio, 1, 8), MCS51_SAVE(irq_active, 1, 1),
	};
	static const cpu_save_row ds_rows[] = {
		MCS51_SAVE(ds5002fp.previous_ta, 1, 1), MCS51_SAVE(ds5002fp.ta_window, 1, 1), MCS51_SAVE(ds5002fp.range, 1, 1),
	};
	// clang-format on
#undef MCS51_SAVE
	cpu_core_register_save(device, m, rows);
	if (m->kind == KIND_DS5002FP)
		cpu_core_register_save(device, m, ds_rows);
	// The priorities are levels 0-3 (-1: no routine served); each picks a
	// bit of irq_active.
	for (uint8_t &prio : m->irq_prio)
		cpu_core_require_index(device, prio, 4, "interrupt priority");
	cpu_core_require_range(device, m->cur_irq_prio, -1, 3, "interrupt priority served");
}

// Used when the machine gives no configuration, so that mcs51_reset can read through config
// without testing it for null.
const ds5002fp_interface ds5002fp_default = {};

struct variant
{
	uint16_t capabilities;
	uint8_t  kind;
	uint32_t iram_top;
	uint32_t irq_sources;
};

// One instance per variant, with its features as constants. Clearing the structure also clears the
// serial handlers, so these have to be installed after this has run.
template<uint16_t Caps, uint8_t Kind, uint32_t Top, uint32_t Sources>
void mcs51_init(running_device *device, cpu_irq_callback irqcallback)
{
	mcs51_state *m = get_safe_token(device);
	std::memset(static_cast<void *>(m), 0, sizeof(*m));
	m->device = device;
	m->irq_callback = irqcallback;
	m->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	m->data = device_get_space(device, ADDRESS_SPACE_DATA);
	m->io = device_get_space(device, ADDRESS_SPACE_IO);
	m->capabilities = Caps;
	m->kind = Kind;
	m->iram_top = Top;
	m->irq_sources = Sources;
	m->cur_irq_prio = -1;
	if (Kind == KIND_DS5002FP)
	{
		const void *config = device->baseconfig != nullptr ? device->baseconfig->static_config : nullptr;
		m->ds5002fp.config = config != nullptr ? static_cast<const ds5002fp_interface *>(config) : &ds5002fp_default;
	}
	m->state_table.baseptr = m;
	m->state_table.subtypemask = 1;
	m->state_table.entrycount = sizeof(mcs51_state_entries) / sizeof(mcs51_state_entries[0]);
	m->state_table.entrylist = mcs51_state_entries;
	// Needs m->data, and register_save_state needs the kind, so both calls stay at the end.
	refresh_pointers(m);
	register_save_state(m, device);
}

// Sets the registers the core knows by direct stores. Only the ports go through sfr_write, since
// their FFh must also reach the I/O space. The internal RAM is not touched. SP = 7 makes the first
// push land at 08h, just above bank 0.
void mcs51_reset(running_device *device)
{
	mcs51_state *m = get_safe_token(device);
	refresh_pointers(m);
	m->last_line_state = 0;
	m->t0_cnt = m->t1_cnt = m->t2_cnt = m->t2ex_cnt = 0;
	m->irq_active = 0;
	m->cur_irq_prio = -1;
	m->pc = 0;
	uint8_t *s = m->sfr_store;
	s[SFR_SP] = 7;
	s[SFR_PSW] = 0;
	s[SFR_ACC] = 0;
	s[SFR_DPH] = s[SFR_DPL] = s[SFR_B] = 0;
	s[SFR_IP] = 0;
	update_irq_prio(m);
	s[SFR_IE] = s[SFR_SCON] = s[SFR_TCON] = s[SFR_TMOD] = s[SFR_PCON] = 0;
	s[SFR_TH1] = s[SFR_TH0] = s[SFR_TL1] = s[SFR_TL0] = 0;
	sfr_write(m, SFR_P3, 0xff);
	sfr_write(m, SFR_P2, 0xff);
	sfr_write(m, SFR_P1, 0xff);
	sfr_write(m, SFR_P0, 0xff);
	if (has(m, MCS51_CAP_8052))
		s[SFR_T2CON] = s[SFR_RCAP2L] = s[SFR_RCAP2H] = s[SFR_TL2] = s[SFR_TH2] = 0;
	if (has(m, MCS51_CAP_80C52))
	{
		s[SFR_IPH] = 0;
		// Done again because the first call ran before IPH was cleared and could have mixed in its
		// old bits.
		update_irq_prio(m);
		s[SFR_SADDR] = s[SFR_SADEN] = 0;
	}
	if (has(m, MCS51_CAP_DS5002FP))
	{
		const ds5002fp_interface *c = m->ds5002fp.config;
		s[SFR_PCON] = 0;
		s[SFR_MCON] = c->mcon & 0xfb;
		s[SFR_RPCTL] = c->rpctl & 0x01;
		s[SFR_RPS] = s[SFR_RNR] = 0;
		s[SFR_CRCR] = c->crc & 0xf0;
		s[SFR_CRCL] = s[SFR_CRCH] = 0;
		s[SFR_TA] = 0;
		m->ds5002fp.previous_ta = 0;
		m->ds5002fp.ta_window = 0;
		// Combines MCON bit 3 and RPCTL bit 0 into an index for movx_address: with both set it is
		// 3 and the partition ends at FFFFh. It is worked out only here, which is enough because
		// the write masks F7h and FEh in sfr_write keep the program from changing these two bits.
		m->ds5002fp.range = uint8_t(((s[SFR_MCON] >> 3) & 1) * 2 + (s[SFR_RPCTL] & 1));
	}
}

void mcs51_exit(running_device *) {}

constexpr cpu_core_facts make_facts(const char *name, const char *family)
{
	// The data space has 9 address bits so that the SFRs fit above the 256 RAM addresses. The I/O
	// space needs more than 16 because movx_address puts the DS5002FP's data partition at 10000h
	// and up.
	return {
		ENDIANNESS_LITTLE,
		{ { 8, 16, 0 }, { 8, 9, 0 }, { 8, 18, 0 }, {} },
		sizeof(mcs51_state),
		3, 0,               // input lines, default IRQ vector
		1, 12,              // clock multiplier, divider
		1, 5, 1, 20,        // instruction bytes, cycles
		name, family, "1.0", "src/emu/cpu/mcs51/mcs51.cpp",
		"MCS-51 core of the drux project, written from the chip makers' documentation",
	};
}

// Answers for every variant; what differs between them comes in as arguments. It can be asked
// before the device has a state, in which case m is null and the queries that need it leave info
// as it was. What is not handled here goes to cpu_core_default_info.
void mcs51_generic_get_info(const cpu_core_facts &facts, const addrmap_token *program_map, bool ram256,
                            genf init, cpu_disassemble_func dasm, running_device *running, uint32_t state,
                            cpuinfo *info)
{
	mcs51_state *m = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case DEVICE_INFO_INTERNAL_MAP_0: info->p = const_cast<addrmap_token *>(program_map); break;
		case DEVICE_INFO_INTERNAL_MAP_1: info->p = const_cast<addrmap_token *>(ram256 ? data_256 : data_128); break;
		case CPUINFO_INPUT_STATE + MCS51_INT0_LINE: case CPUINFO_INPUT_STATE + MCS51_INT1_LINE:
		case CPUINFO_INPUT_STATE + MCS51_RX_LINE: case CPUINFO_INPUT_STATE + MCS51_T0_LINE:
		case CPUINFO_INPUT_STATE + MCS51_T1_LINE:
			if (m != nullptr)
				info->i = (m->last_line_state >> (state - CPUINFO_INPUT_STATE)) & 1;
			break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (m != nullptr) info->p = &m->icount; break;
		case CPUINFO_PTR_STATE_TABLE:         if (m != nullptr) info->p = &m->state_table; break;
		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(mcs51_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = init; break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(mcs51_reset); break;
		case CPUINFO_FCT_EXIT:         info->f = reinterpret_cast<genf>(mcs51_exit); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(mcs51_execute); break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(dasm); break;
		case CPUINFO_FCT_IMPORT_STATE: info->f = reinterpret_cast<genf>(mcs51_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE: info->f = reinterpret_cast<genf>(mcs51_export_state); break;
		case CPUINFO_STR_FLAGS:
			if (m != nullptr)
			{
				refresh_pointers(m);
				static const char letters[] = "CAF01V?P";
				// One character per PSW bit from bit 7 down, a dot where the bit is clear: 81h
				// shows as "C......P". This reads the store as it stands.
				for (int bit = 0; bit < 8; bit++)
					info->s[bit] = (psw(m) & (0x80 >> bit)) ? letters[bit] : '.';
				info->s[8] = 0;
			}
			break;
		default: cpu_core_default_info(facts, state, info); break;
	}
}

constexpr uint16_t C8052 = MCS51_CAP_8052, CCMOS = MCS51_CAP_CMOS, C80C52 = MCS51_CAP_8052 | MCS51_CAP_CMOS | MCS51_CAP_80C52;

} // anonymous namespace

// Defines a variant's get-info routine with its own constant facts and its own instance of
// mcs51_init. The RAM size appears once, as the top address: FFh selects the 256-byte data map and
// anything else the 128-byte one, so map and limit cannot disagree.
#define MCS51_DEFINE(id, name, family, rom, caps, kind, top, sources, dasm) \
	void id##_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info) \
	{ \
		static constexpr cpu_core_facts facts = make_facts(name, family); \
		mcs51_generic_get_info(facts, rom, top == 0xff, reinterpret_cast<genf>(mcs51_init<caps, kind, top, sources>), \
		                       dasm, running, state, info); \
	}

// clang-format off
//           id         name         family    program map  features  SFRs           RAM   sources disassembler
MCS51_DEFINE(i8031,     "I8031",     "MCS-51", nullptr,     0,        KIND_8051,     0x7f, 5, mcs51_disassemble)
MCS51_DEFINE(i8051,     "I8051",     "MCS-51", program_4k,  0,        KIND_8051,     0x7f, 5, mcs51_disassemble)
MCS51_DEFINE(i8751,     "I8751",     "MCS-51", program_4k,  0,        KIND_8051,     0x7f, 5, mcs51_disassemble)
MCS51_DEFINE(i8032,     "I8032",     "MCS-51", nullptr,     C8052,    KIND_8052,     0xff, 6, i8052_disassemble)
MCS51_DEFINE(i8052,     "I8052",     "MCS-51", program_8k,  C8052,    KIND_8052,     0xff, 6, i8052_disassemble)
MCS51_DEFINE(i8752,     "I8752",     "MCS-51", program_8k,  C8052,    KIND_8052,     0xff, 6, i8052_disassemble)
MCS51_DEFINE(i80c31,    "I80C31",    "MCS-51", nullptr,     C8052,    KIND_8052,     0x7f, 6, i80c51_disassemble)
MCS51_DEFINE(i80c51,    "I80C51",    "MCS-51", program_4k,  CCMOS,    KIND_8051,     0x7f, 5, i80c51_disassemble)
MCS51_DEFINE(i87c51,    "I87C51",    "MCS-51", program_4k,  CCMOS,    KIND_8051,     0x7f, 5, i80c51_disassemble)
MCS51_DEFINE(at89c4051, "AT89C4051", "MCS-51", program_4k,  CCMOS,    KIND_8051,     0x7f, 5, i80c51_disassemble)
MCS51_DEFINE(i80c32,    "I80C32",    "MCS-51", nullptr,     C80C52,   KIND_80C52,    0xff, 6, i80c52_disassemble)
MCS51_DEFINE(i80c52,    "I80C52",    "MCS-51", program_8k,  C80C52,   KIND_80C52,    0xff, 6, i80c52_disassemble)
MCS51_DEFINE(i87c52,    "I87C52",    "MCS-51", program_8k,  C80C52,   KIND_80C52,    0xff, 6, i80c52_disassemble)
MCS51_DEFINE(ds5002fp,  "DS5002FP",  "Dallas", program_4k,  CCMOS | MCS51_CAP_DS5002FP, KIND_DS5002FP, 0x7f, 5, ds5002fp_disassemble)
// clang-format on
#undef MCS51_DEFINE

void mcs51_install_serial_send(running_device *device, mcs51_serial_tx_func send)
{
	// The handler is called from serial_step once a whole frame has gone out. A null pointer is
	// allowed: the frame is then dropped, but TI is still set.
	get_safe_token(device)->serial_send = send;
}

void mcs51_install_serial_receive(running_device *device, mcs51_serial_rx_func receive)
{
	// The handler is asked for the byte when a frame's last bit time has passed, and its result is
	// used as described at serial_receive_done. It can be replaced at any time, since the pointer
	// is read anew for each frame.
	get_safe_token(device)->serial_receive = receive;
}
