// amigablit.cpp - the blitter. A blit runs whole when its timer fires, after
// a delay that models its length; DMACON shows BBUSY until then. Area mode
// copies and combines up to four channels (A, B, C in, D out) row by row,
// ascending or descending with area fill; line mode draws one pixel a step
// with the octant and error accumulator in BLTCON1 and BLTAPT.
//
// The loops keep pointers, data and shifts in locals and write them back to
// the register file at the end, where a later blit continues from them.
#include "drux/drivers/amiga.h"

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"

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

// Ascending (step +2, modulos added, shifts right) or descending (step -2,
// modulos subtracted, shifts left, area fill). Returns the OR of every D.
template<bool DESC>
uint32_t blit_area(amiga_state *state)
{
	const uint16_t con0 = CUSTOM_REG(REG_BLTCON0), con1 = CUSTOM_REG(REG_BLTCON1);
	const uint8_t lf = uint8_t(con0);
	const int ash = con0 >> 12, bsh = con1 >> 12;
	const uint16_t afwm = CUSTOM_REG(REG_BLTAFWM), alwm = CUSTOM_REG(REG_BLTALWM);
	const uint32_t rows = CUSTOM_REG(REG_BLTSIZV), words = CUSTOM_REG(REG_BLTSIZH);
	const bool usea = con0 & USEA, useb = con0 & USEB, usec = con0 & USEC, used = con0 & USED;
	const bool ife = DESC && (con1 & 0x08), efe = DESC && (con1 & 0x10);
	const uint32_t fci = (con1 >> 2) & 1;
	const int32_t step = DESC ? -2 : 2;

	uint32_t ptr[4];
	int32_t mod[4];
	for (int ch = 0; ch < 4; ch++)
	{
		ptr[ch] = amiga_reg_long(state, ptr_reg[ch]);
		mod[ch] = DESC ? -modulo(state, mod_reg[ch]) : modulo(state, mod_reg[ch]);
	}
	uint16_t adat = CUSTOM_REG(REG_BLTADAT), bdat = CUSTOM_REG(REG_BLTBDAT), cdat = CUSTOM_REG(REG_BLTCDAT);
	uint16_t preva = 0, prevb = 0;
	uint32_t sum = 0;
	auto rd = state->chip_ram_r;
	auto wr = state->chip_ram_w;

	for (uint32_t y = 0; y < rows; y++)
	{
		uint32_t carry = fci;
		for (uint32_t x = 0; x < words; x++)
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
		if (usea) ptr[CH_A] += mod[CH_A];
		if (useb) ptr[CH_B] += mod[CH_B];
		if (usec) ptr[CH_C] += mod[CH_C];
		if (used) ptr[CH_D] += mod[CH_D];
	}

	for (int ch = 0; ch < 4; ch++)
		amiga_set_reg_long(state, ptr_reg[ch], ptr[ch]);
	CUSTOM_REG(REG_BLTADAT) = adat;
	CUSTOM_REG(REG_BLTBDAT) = bdat;
	CUSTOM_REG(REG_BLTCDAT) = cdat;
	return sum;
}

// One pixel a step; BLTCON1 bits 2-4 give the octant, bit 6 the sign of the
// error term in BLTAPT's low word.
uint32_t blit_line(amiga_state *state)
{
	uint16_t con0 = CUSTOM_REG(REG_BLTCON0), con1 = CUSTOM_REG(REG_BLTCON1);
	if (CUSTOM_REG(REG_BLTSIZH) != 2)
		logerror("Blitter: Blit width != 2 in line mode!\n");
	if ((con0 & (USEA | USEC)) != (USEA | USEC))
		logerror("Blitter: Channel selection incorrect in line mode!\n");

	const uint8_t lf = uint8_t(con0);
	const bool usec = con0 & USEC;
	const bool sing = con1 & 0x02;
	const uint32_t steps = CUSTOM_REG(REG_BLTSIZV);
	const int32_t amod = modulo(state, REG_BLTAMOD), bmod = modulo(state, REG_BLTBMOD);
	const int32_t cmod = modulo(state, REG_BLTCMOD);
	const uint16_t adat = CUSTOM_REG(REG_BLTADAT), bdat = CUSTOM_REG(REG_BLTBDAT);
	uint16_t cdat = CUSTOM_REG(REG_BLTCDAT);
	uint32_t aptr = amiga_reg_long(state, REG_BLTAPTH);
	uint32_t cptr = amiga_reg_long(state, REG_BLTCPTH);
	uint32_t dptr = amiga_reg_long(state, REG_BLTDPTH);
	int ash = con0 >> 12, bsh = con1 >> 12;
	bool sign = con1 & 0x40;
	uint16_t single = 0xffff;
	uint32_t sum = 0;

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

	for (uint32_t i = 0; i < steps; i++)
	{
		if (usec)
			cdat = state->chip_ram_r(state, cptr);
		const uint16_t a = uint16_t(adat >> ash) & single;
		const uint16_t b = ((bdat >> bsh) & 1) ? 0xffff : 0;
		const uint16_t d = minterm(lf, a, b, cdat);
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

	con0 = uint16_t((con0 & 0x0fff) | ash << 12);
	con1 = uint16_t((con1 & 0x0fbf) | bsh << 12 | (sign ? 0x40 : 0));
	CUSTOM_REG(REG_BLTCON0) = con0;
	CUSTOM_REG(REG_BLTCON1) = con1;
	CUSTOM_REG(REG_BLTCDAT) = cdat;
	amiga_set_reg_long(state, REG_BLTAPTH, aptr);
	amiga_set_reg_long(state, REG_BLTCPTH, cptr);
	amiga_set_reg_long(state, REG_BLTDPTH, dptr);
	return sum;
}

} // anonymous namespace

TIMER_CALLBACK(amiga_blitter_proc)
{
	amiga_state *state = amiga_get_state(machine);
	uint32_t sum;
	switch (CUSTOM_REG(REG_BLTCON1) & 3)
	{
		case 0: sum = blit_area<false>(state); break;
		case 2: sum = blit_area<true>(state); break;
		default: sum = blit_line(state); break;
	}

	CUSTOM_REG(REG_DMACON) |= DMACON_BZERO;
	if (sum != 0)
		CUSTOM_REG(REG_DMACON) &= ~DMACON_BZERO;
	CUSTOM_REG(REG_DMACON) &= ~DMACON_BBUSY;
	timer_set_enabled(state->blitter_timer, 0);
	amiga_custom_write(machine, REG_INTREQ, INTENA_SETCLR | INTENA_BLIT);
}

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
	uint32_t cycles = uint32_t(CUSTOM_REG(REG_BLTSIZV)) * CUSTOM_REG(REG_BLTSIZH) * cycles_per_word;
	if (CUSTOM_REG(REG_DMACON) & DMACON_BLTPRI)
	{
		// the blitter takes the bus: the CPU waits half the blit
		cpu_wait_for_time(state->maincpu, cpu_cycles_to_attotime(state->maincpu, cycles / 2));
		cycles = 16;
	}
	if (amiga_is_aga(state))
		cycles /= 2;

	CUSTOM_REG(REG_DMACON) |= DMACON_BBUSY;
	timer_arm_once(state->blitter_timer, cpu_cycles_to_attotime(state->maincpu, cycles), 0);
}
