// amigablit.cpp - the blitter. A blit takes a time that models its length;
// DMACON shows BBUSY until it has passed. Its work runs in slices of 65,536
// words, each when its share of the time has passed (a device job), so an
// OCS-sized blit runs whole at its end and an ECS/AGA one of 32,768 x 2,048
// words keeps each host slice short. Area mode
// copies and combines up to four channels (A, B, C in, D out) row by row,
// ascending or descending with area fill; line mode draws one pixel a step
// with the octant and error accumulator in BLTCON1 and BLTAPT.
//
// The loops keep pointers, data and shifts in locals, in the blit's record
// between slices, and in the register file at the end, where a later blit
// continues from them.
#include "drux/drivers/amiga.h"

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/state.h"

namespace {

enum { CH_A, CH_B, CH_C, CH_D };

constexpr uint16_t USEA = 0x0800, USEB = 0x0400, USEC = 0x0200, USED = 0x0100;

// Bit (a * 4 + b * 2 + c) of lf for every bit position.
inline uint16_t minterm(uint8_t lf, uint16_t a, uint16_t b, uint16_t c)
{
	uint16_t d = 0;
	if (lf & 0x01) d |= ~a & ~b & ~c;
	if (lf & 0x02) d |= ~a & ~b & c;
	if (lf & 0x04) d |= ~a & b & ~c;
	if (lf & 0x08) d |= ~a & b & c;
	if (lf & 0x10) d |= a & ~b & ~c;
	if (lf & 0x20) d |= a & ~b & c;
	if (lf & 0x40) d |= a & b & ~c;
	if (lf & 0x80) d |= a & b & c;
	return d;
}

// Inclusive (ife) or exclusive (efe) fill of one word from bit 0 up; the
// carry runs on into the next word of the row.
inline uint16_t area_fill(uint16_t d, bool ife, bool efe, uint32_t &carry)
{
	uint16_t out = 0;
	for (int bit = 0; bit < 16; bit++)
	{
		const uint32_t in = (d >> bit) & 1;
		const uint32_t value = ((carry & uint32_t(efe)) ^ in) | (carry & uint32_t(ife));
		out |= uint16_t(value << bit);
		carry ^= in;
	}
	return out;
}

inline int32_t modulo(const amiga_state *state, int reg)
{
	return int16_t(state->custom_regs[reg] & 0xfffe);
}

const int ptr_reg[4] = { REG_BLTAPTH, REG_BLTBPTH, REG_BLTCPTH, REG_BLTDPTH };
const int mod_reg[4] = { REG_BLTAMOD, REG_BLTBMOD, REG_BLTCMOD, REG_BLTDMOD };

// Words of a slice: a whole OCS blit (1,024 x 64) is one.
constexpr uint32_t k_slice_words = 1024 * 64;

// Takes the registers of the blit (when its first slice is due, as the
// whole blit used to take them when it was done).
void latch(amiga_state *state, amiga_blit &b)
{
	b.con0 = CUSTOM_REG(REG_BLTCON0);
	b.con1 = CUSTOM_REG(REG_BLTCON1);
	b.mode = (b.con1 & 1) ? 2 : (b.con1 & 2) ? 1 : 0;
	b.afwm = CUSTOM_REG(REG_BLTAFWM);
	b.alwm = CUSTOM_REG(REG_BLTALWM);
	b.rows = CUSTOM_REG(REG_BLTSIZV);
	b.words = CUSTOM_REG(REG_BLTSIZH);
	b.ash = b.con0 >> 12;
	b.bsh = b.con1 >> 12;
	for (int ch = 0; ch < 4; ch++)
	{
		b.ptr[ch] = amiga_reg_long(state, ptr_reg[ch]);
		b.mod[ch] = b.mode == 1 ? -modulo(state, mod_reg[ch]) : modulo(state, mod_reg[ch]);
	}
	b.adat = CUSTOM_REG(REG_BLTADAT);
	b.bdat = CUSTOM_REG(REG_BLTBDAT);
	b.cdat = CUSTOM_REG(REG_BLTCDAT);
	b.preva = b.prevb = 0;
	b.single = 0xffff;
	b.sign = (b.con1 & 0x40) != 0;
	b.x = b.y = 0;
	b.carry = b.sum = 0;
	b.latched = 1;
	if (b.mode == 2)
	{
		if (b.words != 2)
			logerror("Blitter: Blit width != 2 in line mode!\n");
		if ((b.con0 & (USEA | USEC)) != (USEA | USEC))
			logerror("Blitter: Channel selection incorrect in line mode!\n");
	}
}

// Ascending (step +2, modulos added, shifts right) or descending (step -2,
// modulos subtracted, shifts left, area fill): at most budget words from
// where the blit stands; returns the words done. D is ORed into b.sum.
template<bool DESC>
uint32_t blit_area(amiga_state *state, amiga_blit &b, uint32_t budget)
{
	const uint16_t con0 = b.con0, con1 = b.con1;
	const uint8_t lf = uint8_t(con0);
	const int ash = b.ash, bsh = b.bsh;
	const uint16_t afwm = b.afwm, alwm = b.alwm;
	const uint32_t rows = b.rows, words = b.words;
	const bool usea = con0 & USEA, useb = con0 & USEB, usec = con0 & USEC, used = con0 & USED;
	const bool ife = DESC && (con1 & 0x08), efe = DESC && (con1 & 0x10);
	const uint32_t fci = (con1 >> 2) & 1;
	const int32_t step = DESC ? -2 : 2;

	uint32_t ptr[4] = { b.ptr[0], b.ptr[1], b.ptr[2], b.ptr[3] };
	const int32_t *mod = b.mod;
	uint16_t adat = b.adat, bdat = b.bdat, cdat = b.cdat;
	uint16_t preva = b.preva, prevb = b.prevb;
	uint32_t sum = b.sum, carry = b.carry;
	uint32_t y = b.y, x = b.x;
	uint32_t left = budget;
	auto rd = state->chip_ram_r;
	auto wr = state->chip_ram_w;

	for (; y < rows && left != 0; y++)
	{
		if (x == 0)
			carry = fci;
		for (; x < words && left != 0; x++, left--)
		{
			if (usea) { adat = rd(state, ptr[CH_A]); ptr[CH_A] += step; }
			if (useb) { bdat = rd(state, ptr[CH_B]); ptr[CH_B] += step; }
			if (usec) { cdat = rd(state, ptr[CH_C]); ptr[CH_C] += step; }

			uint16_t a = adat;
			if (x == 0) a &= afwm;
			if (x == words - 1) a &= alwm;

			uint16_t sa, sb;
			if (DESC)
			{
				sa = uint16_t((uint32_t(a) << 16 | preva) << ash >> 16);
				sb = uint16_t((uint32_t(bdat) << 16 | prevb) << bsh >> 16);
			}
			else
			{
				sa = uint16_t((uint32_t(preva) << 16 | a) >> ash);
				sb = uint16_t((uint32_t(prevb) << 16 | bdat) >> bsh);
			}
			preva = a;
			prevb = bdat;

			uint16_t d = minterm(lf, sa, sb, cdat);
			if (ife || efe)
				d = area_fill(d, ife, efe, carry);
			sum |= d;
			if (used) { wr(state, ptr[CH_D], d); ptr[CH_D] += step; }
		}
		if (x < words)
			break;
		x = 0;
		if (usea) ptr[CH_A] += mod[CH_A];
		if (useb) ptr[CH_B] += mod[CH_B];
		if (usec) ptr[CH_C] += mod[CH_C];
		if (used) ptr[CH_D] += mod[CH_D];
	}

	for (int ch = 0; ch < 4; ch++)
		b.ptr[ch] = ptr[ch];
	b.adat = adat;
	b.bdat = bdat;
	b.cdat = cdat;
	b.preva = preva;
	b.prevb = prevb;
	b.sum = sum;
	b.carry = carry;
	b.y = y;
	b.x = x;
	return budget - left;
}

// One pixel a step, at most budget steps; BLTCON1 bits 2-4 give the
// octant, bit 6 the sign of the error term in BLTAPT's low word.
uint32_t blit_line(amiga_state *state, amiga_blit &b, uint32_t budget)
{
	const uint16_t con0 = b.con0, con1 = b.con1;
	const uint8_t lf = uint8_t(con0);
	const bool usec = con0 & USEC;
	const bool sing = con1 & 0x02;
	const int32_t amod = modulo(state, REG_BLTAMOD), bmod = modulo(state, REG_BLTBMOD);
	const int32_t cmod = modulo(state, REG_BLTCMOD);
	const uint16_t adat = b.adat, bdat = b.bdat;
	uint16_t cdat = b.cdat;
	uint32_t aptr = b.ptr[CH_A], cptr = b.ptr[CH_C], dptr = b.ptr[CH_D];
	int ash = b.ash, bsh = b.bsh;
	bool sign = b.sign;
	uint16_t single = b.single;
	uint32_t sum = b.sum;

	auto xstep = [&](bool left) {
		ash += left ? -1 : 1;
		if (ash > 15 || ash < 0)
		{
			ash &= 15;
			cptr += left ? -2 : 2;
			dptr += left ? -2 : 2;
		}
	};
	auto ystep = [&](bool up) {
		cptr += up ? -cmod : cmod;
		dptr += up ? -cmod : cmod;
		single = 0xffff;
	};

	uint32_t i = b.y;
	const uint32_t end = b.rows - i < budget ? b.rows : i + budget;
	for (; i < end; i++)
	{
		if (usec)
			cdat = state->chip_ram_r(state, cptr);
		const uint16_t a = uint16_t(adat >> ash) & single;
		const uint16_t bm = ((bdat >> bsh) & 1) ? 0xffff : 0;
		const uint16_t d = minterm(lf, a, bm, cdat);
		sum |= d;
		state->chip_ram_w(state, dptr, d);

		bool moved_y = false;
		if (!(con1 & 0x10))
		{
			// steep: y every step, x when the error term is not negative
			if (!sign)
			{
				aptr += amod;
				xstep(con1 & 0x08);
			}
			else
				aptr += bmod;
			ystep(con1 & 0x04);
			moved_y = true;
		}
		else
		{
			// flat: x every step, y when the error term is not negative
			if (!sign)
			{
				aptr += amod;
				xstep(con1 & 0x04);
				ystep(con1 & 0x08);
				moved_y = true;
			}
			else
			{
				aptr += bmod;
				xstep(con1 & 0x04);
			}
		}
		if (!moved_y && sing)
			single = 0;

		sign = aptr & 0x8000;
		bsh = (bsh + 1) & 15;
	}

	const uint32_t done = i - b.y;
	b.y = i;
	b.ptr[CH_A] = aptr;
	b.ptr[CH_C] = cptr;
	b.ptr[CH_D] = dptr;
	b.ash = ash;
	b.bsh = bsh;
	b.sign = sign;
	b.single = single;
	b.cdat = cdat;
	b.sum = sum;
	return done;
}

bool blitter_step(running_machine *machine, void *, uint32_t *units)
{
	amiga_state *state = amiga_get_state(machine);
	amiga_blit &b = state->blit;
	if (!b.latched)
	{
		latch(state, b);
		// the size is taken as it runs, as the pointers are (a BLTSIZE
		// rewritten while busy): a blit of one slice is done whole
		const uint32_t total = b.mode == 2 ? uint32_t(b.rows) : uint32_t(b.rows) * b.words;
		if (total <= k_slice_words && *units < total)
			*units = total;
	}
	switch (b.mode)
	{
		case 0: *units = blit_area<false>(state, b, *units); return b.y >= b.rows;
		case 1: *units = blit_area<true>(state, b, *units); return b.y >= b.rows;
		default: *units = blit_line(state, b, *units); return b.y >= b.rows;
	}
}

// The blit's time has passed: its registers as it left them, BZERO, and
// the interrupt.
void blitter_done(running_machine *machine, void *)
{
	amiga_state *state = amiga_get_state(machine);
	amiga_blit &b = state->blit;
	if (!b.latched)
		latch(state, b);
	if (b.mode == 2)
	{
		CUSTOM_REG(REG_BLTCON0) = uint16_t((b.con0 & 0x0fff) | b.ash << 12);
		CUSTOM_REG(REG_BLTCON1) = uint16_t((b.con1 & 0x0fbf) | b.bsh << 12 | (b.sign ? 0x40 : 0));
		CUSTOM_REG(REG_BLTCDAT) = b.cdat;
		amiga_set_reg_long(state, REG_BLTAPTH, b.ptr[CH_A]);
		amiga_set_reg_long(state, REG_BLTCPTH, b.ptr[CH_C]);
		amiga_set_reg_long(state, REG_BLTDPTH, b.ptr[CH_D]);
	}
	else
	{
		for (int ch = 0; ch < 4; ch++)
			amiga_set_reg_long(state, ptr_reg[ch], b.ptr[ch]);
		CUSTOM_REG(REG_BLTADAT) = b.adat;
		CUSTOM_REG(REG_BLTBDAT) = b.bdat;
		CUSTOM_REG(REG_BLTCDAT) = b.cdat;
	}
	b.latched = 0;

	CUSTOM_REG(REG_DMACON) |= DMACON_BZERO;
	if (b.sum != 0)
		CUSTOM_REG(REG_DMACON) &= ~DMACON_BZERO;
	CUSTOM_REG(REG_DMACON) &= ~DMACON_BBUSY;
	amiga_custom_write(machine, REG_INTREQ, INTENA_SETCLR | INTENA_BLIT);
}

} // anonymous namespace

void amiga_blitter_init(running_machine *machine)
{
	amiga_state *state = amiga_get_state(machine);
	state->blit = amiga_blit();
	// a short blit's words share its few cycles, and taking the bus halves the unit
	devjob_init(machine, &state->blit_job, "amiga_blitter", blitter_step, blitter_done, nullptr,
	            cpu_cycles_to_attotime(state->maincpu, 4).attoseconds, k_slice_words, 1);
	amiga_blit &b = state->blit;
	auto reg = [&](const char *name, auto &field) { state_register_field(machine, "amiga_blit", name, field); };
	reg("ptr", b.ptr);
	reg("mod", b.mod);
	reg("rows", b.rows);
	reg("words", b.words);
	reg("y", b.y);
	reg("x", b.x);
	reg("carry", b.carry);
	reg("sum", b.sum);
	reg("ash", b.ash);
	reg("bsh", b.bsh);
	reg("con", b.con0);
	reg("con1", b.con1);
	reg("afwm", b.afwm);
	reg("alwm", b.alwm);
	reg("adat", b.adat);
	reg("bdat", b.bdat);
	reg("cdat", b.cdat);
	reg("preva", b.preva);
	reg("prevb", b.prevb);
	reg("single", b.single);
	reg("mode", b.mode);
	reg("sign", b.sign);
	reg("latched", b.latched);
	// BLTCON0/1 bits 12-15; line mode steps them within 0-15
	state_require_range(machine, b.ash, 0, 15, "the amiga blitter's A shift");
	state_require_range(machine, b.bsh, 0, 15, "the amiga blitter's B shift");
}

// The blit's time models its length (its words at the cycles of its
// channels); its work runs at the end of each slice of that time, so a
// blit of one slice is done when its time has passed, as before.
void amiga_blitter_start(address_space *space)
{
	running_machine *machine = space->machine;
	amiga_state *state = amiga_get_state(machine);
	if (CUSTOM_REG(REG_DMACON) & DMACON_BBUSY)
	{
		logerror("%s - This program is playing tricks with the blitter\n", describe_executing_cpu(machine));
		return;
	}

	const uint16_t con0 = CUSTOM_REG(REG_BLTCON0);
	int cycles_per_word;
	if (CUSTOM_REG(REG_BLTCON1) & 1)
		cycles_per_word = 8;
	else
	{
		const bool cd = (con0 & (USEC | USED)) == (USEC | USED);
		cycles_per_word = (con0 & USEB) ? (cd ? 8 : 6) : (cd ? 6 : 4);
	}
	const uint32_t words = (CUSTOM_REG(REG_BLTCON1) & 1)
	                           ? uint32_t(CUSTOM_REG(REG_BLTSIZV))
	                           : uint32_t(CUSTOM_REG(REG_BLTSIZV)) * CUSTOM_REG(REG_BLTSIZH);
	const uint32_t cycles = uint32_t(CUSTOM_REG(REG_BLTSIZV)) * CUSTOM_REG(REG_BLTSIZH) * cycles_per_word;
	attotime length = cpu_cycles_to_attotime(state->maincpu, amiga_is_aga(state) ? cycles / 2 : cycles);
	if (CUSTOM_REG(REG_DMACON) & DMACON_BLTPRI)
	{
		// the blitter takes the bus: the CPU waits half the blit, which is
		// done at once when it is one slice and over that half when longer
		const attotime half = cpu_cycles_to_attotime(state->maincpu, cycles / 2);
		cpu_wait_for_time(state->maincpu, half);
		length = words <= k_slice_words ? cpu_cycles_to_attotime(state->maincpu, amiga_is_aga(state) ? 8 : 16) : half;
	}

	CUSTOM_REG(REG_DMACON) |= DMACON_BBUSY;
	state->blit.latched = 0;
	devjob_cancel(&state->blit_job);
	devjob_start_trailing(&state->blit_job, words, length);
}

void amiga_blitter_take_bus(running_machine *machine)
{
	amiga_state *state = amiga_get_state(machine);
	if (!devjob_busy(&state->blit_job))
		return;
	// the CPU waits out half the rest, and the rest is done in that half
	const attotime rest = devjob_remaining(&state->blit_job);
	if (attotime_compare(rest, cpu_cycles_to_attotime(state->maincpu, 16)) <= 0)
		return;
	cpu_wait_for_time(state->maincpu, attotime_divide(rest, 2));
	devjob_set_unit(&state->blit_job, state->blit_job.unit / 2);
}
