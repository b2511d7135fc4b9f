// snes_st010.cpp - the ST010: commands on operands in its 4 KB of shared
// RAM. The CPU writes the operands, the command number at 0x20 and a byte
// with bit 7 set at 0x21; the command runs inside that write and clears bit
// 7 of 0x21. Words in the RAM are little-endian; angles are 16-bit, 0x10000
// a full turn.
#include "drux/drivers/snes.h"
#include "drux/machine/snes_st010.h"

#include "emu/machine.h"
#include "emu/state.h"

#include <cmath>
#include <cstdlib>

st010_regs st010_state;

namespace {

st010_regs &s = st010_state;

/* ----- tables ----- */

struct st010_tables
{
	// One full turn in 256 steps, scaled to 32767.
	int16_t sine[256];
	uint8_t arctangent[32][32];   // [y][x]
	int16_t mode7_scale[176];

	st010_tables()
	{
		const double pi = std::acos(-1.0);
		for (int i = 0; i < 256; i++)
			sine[i] = int16_t(std::lround(32767.0 * std::sin(2.0 * pi * i / 256.0)));
		static const struct
		{
			int i;
			int16_t v;
		} odd[] = { { 120, 6392 },    { 131, -2411 },   { 147, -14733 }, { 163, -24812 }, { 206, -30851 }, { 227, -21402 },
			        { 231, -18867 }, { 234, -16845 }, { 238, -14009 }, { 239, -13278 }, { 241, -11792 }, { 244, -9511 },
			        { 246, -7961 },  { 248, -6392 },  { 252, -3211 },  { 254, -1607 } };
		// These entries differ from the rounded formula: entry 120 would come out as 6393. The
		// loop must follow the fill above.
		for (const auto &e : odd)
			sine[e.i] = e.v;
		// atan2 gets x first, so the angle is measured from the y axis: 128 at x = 0 and 160 on
		// most of the diagonal x = y. Row 0 is a flat 128 because fold moves points with y = 0 on
		// by a quarter turn itself.
		for (int y = 0; y < 32; y++)
			for (int x = 0; x < 32; x++)
				arctangent[y][x] = y == 0 ? 128 : uint8_t(128 + std::lround(std::atan2(double(x), double(y)) * 128.0 / pi));
		arctangent[8][31] = 181;
		arctangent[9][10] = 160;
		for (int i = 0; i < 176; i++)
		{
			// Stores 78850 / d rounded to nearest, from 896 in the first row (d = 88) down to 43
			// in the last (d = 1838).
			const int d = 10 * i + 88;
			mode7_scale[i] = int16_t((2 * 78850 + d) / (2 * d));
		}
	}
};

const st010_tables &tables()
{
	// Built on the first call and then shared; st010_start makes that call so that no command has
	// to wait for it.
	static const st010_tables t;
	return t;
}

// Only the high byte of the angle counts, giving 256 directions.
int16_t sin16(uint16_t a) { return tables().sine[(a >> 8) & 0xff]; }
int16_t cos16(uint16_t a) { return tables().sine[((a + 0x4000) >> 8) & 0xff]; }

/* ----- RAM words ----- */

uint16_t word(unsigned a) { return uint16_t(s.ram[a & 0xfff] | s.ram[(a + 1) & 0xfff] << 8); }
int16_t  sword(unsigned a) { return int16_t(word(a)); }
int32_t  dword(unsigned a) { return int32_t(uint32_t(word(a)) | uint32_t(word(a + 2)) << 16); }

void put_word(unsigned a, uint16_t v)
{
	// Both bytes are masked separately, so a word at 0xfff continues at 0x000.
	s.ram[a & 0xfff] = uint8_t(v);
	s.ram[(a + 1) & 0xfff] = uint8_t(v >> 8);
}

void put_dword(unsigned a, uint32_t v)
{
	put_word(a, uint16_t(v));
	put_word(a + 2, uint16_t(v >> 16));
}

// a x b x 2, kept to 32 bits
uint32_t doubled_product(int16_t a, int16_t b) { return uint32_t(int64_t(a) * b * 2); }

/* ----- arctangent ----- */

struct folded
{
	int32_t  x, y;   // 0-31
	uint16_t quadrant;
};

// Folds (x0, y0) into the first quadrant and halves it into the table. The
// negations are taken in 32 bits, so -32768 becomes 32768 and is halved too.
folded fold(int16_t x0, int16_t y0)
{
	folded f;
	// Each case rotates the point by quarter turns until neither coordinate is negative and
	// records the turns in quadrant, which uses only bits 14 and 15.
	if (x0 < 0 && y0 < 0)
		f = { -int32_t(x0), -int32_t(y0), 0x8000 };
	else if (x0 < 0)
		f = { y0, -int32_t(x0), 0xc000 };
	else if (y0 < 0)
		f = { -int32_t(y0), x0, 0x4000 };
	else
		f = { x0, y0, 0 };
	// Both coordinates are halved together, but a 1 is never halved to 0, so a short side doesn't
	// vanish: (100, 3) becomes (50, 1) and then (25, 1).
	while (f.x > 31 || f.y > 31)
	{
		if (f.x > 1)
			f.x >>= 1;
		if (f.y > 1)
			f.y >>= 1;
	}
	if (f.y == 0)
		f.quadrant = uint16_t(f.quadrant + 0x4000);
	return f;
}

// Table values run from 0x80 to 0xbf, so the XOR changes only the two top bits: (10, 10) gives
// 0xa000, and 0xe000 with quadrant 0x4000. The coordinates must be 0-31.
uint16_t angle_of(const folded &f) { return uint16_t(f.quadrant ^ (tables().arctangent[f.y][f.x] << 8)); }

void arctangent()
{
	// The operands are replaced by the folded coordinates below, so running the command again
	// works on those and not on the original vector.
	const folded f = fold(sword(0x00), sword(0x02));
	s.x1 = int16_t(f.x);
	s.y1 = int16_t(f.y);
	s.quadrant = f.quadrant;
	s.theta = angle_of(f);
	put_word(0x00, uint16_t(s.x1));
	put_word(0x02, uint16_t(s.y1));
	put_word(0x04, s.quadrant);
	put_word(0x10, s.theta);
}

/* ----- sort, products, length ----- */

// Entries whose key (0x40 + 2k) and companion (0x80 + 2k) lie in the RAM;
// a longer count would also take the chip's 4 KB round again and again.
constexpr int SORT_MOST = (0x1000 - 0x80) / 2;
bool sort_warned;

// bubble sort into descending order of the unsigned keys, with companions
void sort()
{
	// Signed, so a count of 0, 1 or a negative number leaves the RAM unchanged.
	int n = sword(0x24);
	if (n > SORT_MOST)
	{
		if (!sort_warned)
			logerror("ST010: sort of %d entries, only the %d the RAM holds sorted\n", n, SORT_MOST);
		sort_warned = true;
		n = SORT_MOST;
	}
	for (int pass = 0; pass < n - 1; pass++)
	{
		bool swapped = false;
		for (int k = 0; k < n - 1 - pass; k++)
		{
			const unsigned a = 0x40 + 2 * k;
			// The strict comparison keeps entries with equal keys in their order. Above 32 entries
			// the keys reach into the companions at 0x80, and the two lists share words.
			if (word(a) < word(a + 2))
			{
				const uint16_t key = word(a), companion = word(a + 0x40);
				put_word(a, word(a + 2));
				put_word(a + 2, key);
				put_word(a + 0x40, word(a + 0x42));
				put_word(a + 0x42, companion);
				swapped = true;
			}
		}
		if (!swapped)
			break;
	}
}

void scaled_pair()
{
	const int16_t scale = sword(0x04);
	// The product of -32768 and -32768 doubles to 0x80000000, the one case that leaves the signed
	// range.
	put_dword(0x10, doubled_product(sword(0x00), scale));
	put_dword(0x14, doubled_product(sword(0x02), scale));
}

// sqrt(a^2 + b^2) truncated; the sum is taken in 64 bits
void vector_length()
{
	const int64_t a = sword(0x00), b = sword(0x02);
	const uint64_t sum = uint64_t(a * a + b * b);
	uint64_t r = uint64_t(std::sqrt(double(sum)));
	// The floating-point root is only an estimate; these loops settle it on the exact integer
	// floor. The largest result, 46340, fits the 16-bit word.
	while (r * r > sum)
		r--;
	while ((r + 1) * (r + 1) <= sum)
		r++;
	put_word(0x10, uint16_t(r));
}

/* ----- steering ----- */

void steer()
{
	uint16_t tx = word(0xc0), ty = word(0xc2);
	// Positions are 16.16 fixed point; the targets tx and ty are whole units. All operands are
	// read before the first write, as 0xda is cleared below.
	uint32_t px = uint32_t(dword(0xc4)), py = uint32_t(dword(0xc8));
	const uint16_t heading = word(0xcc), speed = word(0xd4), accel = word(0xd6), top = word(0xd8);
	const uint16_t axis = word(0xda), next_x = word(0xde), next_y = word(0xe0);
	uint16_t flags = word(0xdc);
	put_word(0xd2, 0xffff);
	put_word(0xda, 0);

	const int16_t dx = int16_t(tx - uint16_t(px >> 16)), dy = int16_t(ty - uint16_t(py >> 16));
	s.o1 = angle_of(fold(dx, dy));

	uint16_t a = s.o1, h = heading;
	int32_t d = int32_t(a) - int32_t(h);
	// If the angles are more than half a turn apart, both are shifted by half a turn so that d
	// takes the short way round. Target 0xf000 and heading 0x1000 become 0x7000 and 0x9000, a
	// difference of -0x2000.
	const bool turned = std::abs(d) > 0x8000;
	if (turned)
	{
		a = uint16_t(a - 0x8000);
		h = uint16_t(h - 0x8000);
		d = int32_t(a) - int32_t(h);
	}
	const int32_t gap = std::abs(d);

	uint16_t v;
	if (gap == 0x8000)
		v = 0x0100;
	else if (gap <= 0x0fff)
	{
		// Roughly on course the speed rises up to top; farther off it drops by a sixteenth of the
		// gap, for example by 0x200 for a gap of 0x2000.
		v = uint16_t(speed + accel);
		if (v > top)
			v = top;
	}
	else
		v = uint16_t(speed - (gap >> 4));

	uint16_t new_speed;
	// A jump of more than 0x8000 means the 16-bit sum wrapped. Speed 0x0100 less 0x0200 gives
	// 0xff00, which is held at 0; a wrap upward is held at 0xff00.
	if (std::abs(int32_t(speed) - int32_t(v)) <= 0x8000)
		new_speed = v;
	else
		new_speed = speed < v ? 0x0000 : 0xff00;
	const int32_t m = new_speed >> 8;

	// The heading turns by a fixed 0x0280 and not by the gap, so it can pass the target angle.
	// Small gaps leave it alone.
	if (a > h && d > 0x80)
		h = uint16_t(h + 0x0280);
	else if (a < h && h - a > 0x7f)
		h = uint16_t(h - 0x0280);
	if (turned)
		h = uint16_t(h - 0x8000);

	// Measured from the position before this step's move, in whole units rounded down.
	const int32_t ex = int32_t((uint32_t(tx) << 16) - px) >> 16;
	const int32_t ey = int32_t((uint32_t(ty) << 16) - py) >> 16;
	// axis picks which direction gets the narrow window of -8 to 6; the other allows -128 to 126.
	const bool reached = axis != 0 ? (ex >= -8 && ex <= 6 && ey >= -128 && ey <= 126)
	                               : (ey >= -8 && ey <= 6 && ex >= -128 && ex <= 126);
	if (reached)
	{
		flags |= 8;
		tx = next_x;
		ty = next_y & 0x7fff;
	}

	// Moves with the new speed and heading. The mask wraps the whole part of the position to
	// 0-0x1fff.
	py = (py - uint32_t(2 * m * (cos16(h) >> 5))) & 0x1fffffff;
	px = (px - uint32_t(2 * m * (sin16(h) >> 5))) & 0x1fffffff;

	put_word(0xc0, tx);
	put_word(0xc2, ty);
	put_dword(0xc4, px);
	put_dword(0xc8, py);
	put_word(0xcc, h);
	put_word(0xd4, new_speed);
	put_word(0xdc, flags);
}

/* ----- multiply, mode-7 rows, rotation ----- */

void multiply() { put_dword(0x10, doubled_product(sword(0x00), sword(0x02))); }

void mode7_rows()
{
	const uint16_t a = word(0x00);
	const int32_t c0 = cos16(a), s0 = sin16(a);
	for (unsigned i = 0; i < 176; i++)
	{
		const int32_t m = tables().mode7_scale[i];
		const uint16_t c = uint16_t((c0 * m) >> 15), sn = uint16_t((s0 * m) >> 15);
		put_word(0x00f0 + 2 * i, c);
		put_word(0x0250 + 2 * i, sn);
		// The ones' complement stands in for the negated sine; zero is kept at 0, as its
		// complement would be 0xffff. The four tables lie back to back from 0x0f0 to 0x66f.
		put_word(0x03b0 + 2 * i, sn != 0 ? uint16_t(~sn) : 0);
		put_word(0x0510 + 2 * i, c);
	}
}

void rotate()
{
	const int32_t x = sword(0x00), y = sword(0x02);
	const uint16_t a = word(0x04);
	const int32_t c = cos16(a), sn = sin16(a);
	// Each product is shifted down before the sum, so both lose their fraction separately. At
	// angle 0x4000 the point (100, 0) becomes (0, -99), as the sine peaks at 32767.
	put_word(0x10, uint16_t(((x * c) >> 15) + ((y * sn) >> 15)));
	put_word(0x12, uint16_t(((y * c) >> 15) - ((x * sn) >> 15)));
}

void run_command(uint8_t command)
{
	switch (command)
	{
		case 1: arctangent(); break;
		case 2: sort(); break;
		case 3: scaled_pair(); break;
		case 4: vector_length(); break;
		case 5: steer(); break;
		case 6: multiply(); break;
		case 7: mode7_rows(); break;
		case 8: rotate(); break;
		default: break;
	}
}

} // anonymous namespace

void st010_start(running_machine *machine)
{
	tables();
	sort_warned = false;
	// Must come before the state entry for the RAM below, which is given this pointer.
	s.ram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x1000, __FILE__, __LINE__);
#define ST010_ITEM(field) \
	state_register_entry(machine, "globals", nullptr, 0, "st010_state." #field, &s.field, 2, 1, __FILE__, __LINE__)
	ST010_ITEM(x1);
	ST010_ITEM(y1);
	ST010_ITEM(quadrant);
	ST010_ITEM(theta);
	ST010_ITEM(o1);
#undef ST010_ITEM
	state_register_entry(machine, "globals", nullptr, 0, "st010_state.ram", s.ram, 1, 0x1000, __FILE__, __LINE__);
}

void st010_reset()
{
	s.x1 = s.y1 = 0;
	s.quadrant = s.theta = 0;
}

uint8_t st010_read(offs_t address)
{
	return s.ram[address & 0xfff];
}

void st010_write(offs_t address, uint8_t data)
{
	const offs_t offset = address & 0xfff;
	// Stored before the test, so 0x21 holds the CPU's byte while the command runs.
	s.ram[offset] = data;
	if ((data & 0x80) && offset == 0x21)
	{
		run_command(s.ram[0x20]);
		// Clears the bit for unknown command numbers too, so a CPU waiting on it always gets past.
		s.ram[0x21] &= 0x7f;
	}
}
