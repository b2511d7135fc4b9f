// snes_c4.cpp - the C4 coprocessor: 3 KB of RAM and a register window that
// the 5A22 reaches at 6000-7FFF. Each command runs whole inside the write
// that starts it.
//
//   000-BFF    r/w  RAM
//   C00-1EFF   -    nothing: reads FF, writes ignored
//   1F40-1F42  r/w  transfer source (24-bit 5A22 address)
//   1F43-1F44  r/w  transfer length
//   1F45-1F46  r/w  transfer destination (C4 address)
//   1F47       w    start the transfer
//   1F4D       r/w  sub-command of command 00
//   1F4F       w    run a command
//   1F80-      r/w  24-bit registers Rn at 1F80 + 3n
//
// Graphics come out as 4-bit (sub-commands 03, 07, 0B) or 2-bit (wireframe)
// SNES tiles in the RAM. Commands that index the RAM directly from their
// operands read 0 and drop writes outside it.
#include "drux/drivers/snes.h"

#include "emu/machine.h"
#include "emu/memory.h"

#include <cmath>
#include <cstdlib>

// Emulates a maths and graphics chip that is driven wholly by writes to its registers. c4_write
// stores the byte, then a write to 1F47 runs transfer and one to 1F4F runs command, both finishing
// before the write returns. Handlers take their operands from registers or RAM through a c4_bus
// and leave results there, so this one object is the state they share. The caller must therefore
// set up operands before the starting write. Handler writes through the bus go back into c4_write
// and can start further work, which nesting bounds.
c4_state_t c4;

namespace {

constexpr uint32_t RAM_SIZE = 0xc00;
constexpr double PI = 3.14159265358979323846;

/* ----- tables ----- */

struct c4_tables
{
	// The first 128 entries are the positive half and the next 128 the negative one, as sine24
	// expects. The peak 65536 is not in the table: entry 127 is 65531.
	int32_t sine[256];     // 24-bit sine, two's complement
	int16_t cos512[512];
	int16_t sin512[512];
	uint16_t wave[40];

	c4_tables()
	{
		for (int k = 0; k < 128; k++)
			sine[k] = int32_t(std::floor(65536.0 * std::sin(PI * k / 256.0)));
		sine[128] = 0;
		// The negative half is the ones' complement of the positive half, except at two entries
		// that are plain negations. A formula that smooths these over changes results bit for bit.
		for (int k = 1; k < 128; k++)
			sine[128 + k] = (k == 71 || k == 111) ? -sine[k] : -sine[k] - 1;
		for (int i = 0; i < 512; i++)
		{
			cos512[i] = limit(32768.0 * std::cos(2.0 * PI * i / 512.0));
			sin512[i] = limit(32768.0 * std::sin(2.0 * PI * i / 512.0));
		}
		// Byte offset of each of 40 pixel rows, five tiles high, where tile rows lie 0x200 bytes
		// apart. Row 9 is row 1 of the second tile: 0x200 + 2 = 0x202.
		for (int r = 0; r < 5; r++)
			for (int c = 0; c < 8; c++)
				wave[8 * r + c] = uint16_t(r * 0x200 + c * 2);
	}

	static int16_t limit(double v)
	{
		// The cast drops the fraction, so the cosine at index 128 becomes exactly 0, which tangent
		// tests for. The clamp turns 32768 at index 0 into 32767, as int16_t would wrap it to
		// -32768.
		const int32_t t = int32_t(v);
		return int16_t(t > 32767 ? 32767 : t < -32767 ? -32767 : t);
	}
};

const c4_tables &tables()
{
	static const c4_tables t;
	return t;
}

const uint8_t immediate[48] = {
	0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0xff, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00,
	0xff, 0xff, 0x00, 0x00, 0x80, 0xff, 0xff, 0x7f, 0x00, 0x80, 0x00, 0xff, 0x7f, 0x00, 0xff, 0x7f,
	0xff, 0x7f, 0xff, 0xff, 0x00, 0x00, 0x01, 0xff, 0xff, 0xfe, 0x00, 0x01, 0x00, 0xff, 0xfe, 0x00,
};

/* ----- access ----- */

// Transfers and commands that start from inside a transfer or command:
// deeper than this they are dropped, so self-restarting ones end.
constexpr int MAX_NESTING = 8;
// Depth of transfers and commands now running. c4_write raises and lowers it around each one.
int nesting;

// The view a handler has of both address spaces: lower-case b reads the 5A22 bus, while B, W, SW
// and R read the chip's own, low byte first. The setters use c4_write, so storing to 1F47 or 1F4F
// through them starts a transfer or command.
struct c4_bus
{
	address_space *space;

	uint8_t b(offs_t a) const { return memory_read_byte_8le(space, a & 0xffffff); }
	uint8_t B(offs_t a) const { return c4_read(a); }
	uint16_t W(offs_t a) const { return uint16_t(c4_read(a) | c4_read(a + 1) << 8); }
	int16_t SW(offs_t a) const { return int16_t(W(a)); }
	void set_B(offs_t a, uint8_t v) const { c4_write(space, a, v); }
	void set_W(offs_t a, uint32_t v) const
	{
		c4_write(space, a, uint8_t(v));
		c4_write(space, a + 1, uint8_t(v >> 8));
	}
	uint32_t R(int n) const
	{
		const offs_t a = 0x1f80 + 3 * offs_t(n);
		return uint32_t(c4_read(a) | c4_read(a + 1) << 8 | c4_read(a + 2) << 16);
	}
	void set_R(int n, uint64_t v) const
	{
		const offs_t a = 0x1f80 + 3 * offs_t(n);
		for (offs_t i = 0; i < 3; i++)
			c4_write(space, a + i, uint8_t(v >> (8 * i)));
	}
};

// Direct RAM access from computed indexes: 0 outside, writes dropped.
inline uint8_t ram_get(int64_t i)
{
	// The index is signed and 64 bits wide so that negative or very large results fail this test
	// instead of wrapping into range.
	return i >= 0 && i < int64_t(RAM_SIZE) ? c4.ram[i] : 0;
}

inline void ram_set(int64_t i, uint8_t v)
{
	if (i >= 0 && i < int64_t(RAM_SIZE))
		c4.ram[i] = v;
}

inline void ram_or(int64_t i, uint8_t v)
{
	if (i >= 0 && i < int64_t(RAM_SIZE))
		c4.ram[i] |= v;
}

// One pixel of a 4-bit tile: colour v's planes into the rows' bytes at at.
inline void plot4(int64_t at, uint8_t bit, uint8_t v)
{
	if (v & 1)
		ram_or(at, bit);
	if (v & 2)
		ram_or(at + 1, bit);
	if (v & 4)
		ram_or(at + 16, bit);
	if (v & 8)
		ram_or(at + 17, bit);
}

inline int64_t sext24(uint32_t v)
{
	// Moves bit 23 into the sign position and shifts back down: 0xffffff gives -1 and 0x800000
	// gives -8388608.
	return int64_t(int32_t(v << 8) >> 8);
}

// Truncation toward zero to 16 bits; what no integer holds gives 0.
inline uint16_t trunc16(double v)
{
	// The range test keeps the cast to int64_t defined. Values beyond 16 bits then wrap: 70000
	// gives 4464, and -1.5 gives 0xffff.
	if (!std::isfinite(v) || std::fabs(v) > 4.0e18)
		return 0;
	return uint16_t(int64_t(v));
}

/* ----- arithmetic ----- */

void c4_load_immediate(const c4_bus &bus, int from)
{
	// R0 is the write pointer. It moves on even for bytes dropped outside the RAM, and is stored
	// back so that it points past the last one.
	uint32_t p = bus.R(0);
	for (int i = from; i < 48; i++, p++)
		if ((p & 0xfff) < RAM_SIZE)
			c4.ram[p & 0xfff] = immediate[i];
	bus.set_R(0, p & 0xffffff);
}

// The angle folded into the first quarter turn: 0-127.
uint32_t reduced_index(uint32_t a)
{
	uint32_t r = a & 0x1ff;
	// Flipping the bits mirrors the index. 0x90 becomes 0x6f, and 0x180 becomes 0x7f in this first
	// step alone. A quarter turn thus lands on 127, not 128.
	if (r & 0x100)
		r ^= 0x1ff;
	if (r & 0x80)
		r ^= 0xff;
	return r;
}

int32_t sine24(uint32_t a)
{
	const uint32_t r = reduced_index(a);
	// Bit 8 marks the second half turn, where the sine is negative, and picks the upper half of
	// the table. Higher bits are ignored, so callers may add 0x80 for a cosine without masking.
	return tables().sine[(a & 0x100) ? r + 128 : r];
}

// Multiplies the length in R1 by the cosine and sine of the angle in R0. The coarse form drops all
// 16 fraction bits of the product, the other keeps 8. With R1 = 0x100 and angle 0 the product is
// 256 * 65531, so R2 becomes 0xff when coarse and 0xfffb when not.
void polar(const c4_bus &bus, bool coarse)
{
	const uint32_t r4 = bus.W(0x1f80) & 0x1ff;
	uint32_t r1 = bus.R(1);
	// Only a set bit 15 is extended upward. With it clear, the top byte of R1 stays part of the
	// value.
	if (coarse && (r1 & 0x8000))
		r1 |= 0xffff8000u;
	const int64_t f = sext24(r1 & 0xffffff);
	const int64_t pc = sext24(uint32_t(sine24(r4 + 0x80)) & 0xffffff) * f;
	const int64_t ps = sext24(uint32_t(sine24(r4)) & 0xffffff) * f;
	const int shift = coarse ? 16 : 8;
	const uint32_t r2 = uint32_t(uint64_t(pc) >> shift) & 0xffffff;
	const uint32_t r3 = uint32_t(uint64_t(ps) >> shift) & 0xffffff;
	const uint32_t r5 = uint32_t(uint64_t(ps) >> shift) & (coarse ? 0xff : 0xffff);
	bus.set_R(0, reduced_index(r4));
	bus.set_R(1, r1 & 0xffffff);
	bus.set_R(2, r2);
	bus.set_R(3, r3);
	bus.set_R(4, r4);
	bus.set_R(5, r5);
}

// Slope in 16.16 fixed point: angle 64 gives 65536, or 1.0. Angles 128 and 384 have a zero cosine
// and return INT32_MIN rather than divide by it.
int32_t tangent(int a)
{
	const c4_tables &t = tables();
	if (t.cos512[a] == 0)
		return INT32_MIN;
	return int32_t(t.sin512[a]) * 65536 / t.cos512[a];
}

// Fills two RAM tables with the left and right edge of a span for each of 225 lines. An empty line
// is stored with left greater than right, as 1 and 0 or 255 and 254.
void trapezoid(const c4_bus &bus)
{
	const int32_t t1 = tangent(bus.W(0x1f8c) & 0x1ff), t2 = tangent(bus.W(0x1f8f) & 0x1ff);
	const int16_t y = int16_t(bus.W(0x1f83) - bus.W(0x1f89));
	const int16_t base = int16_t(bus.W(0x1f86) - bus.W(0x1f80));
	const int16_t extra = bus.SW(0x1f93);
	for (int j = 0; j < 225; j++)
	{
		const int16_t yj = int16_t(y + j);
		int16_t left, right;
		if (yj < 0)
		{
			left = 1;
			right = 0;
		}
		else
		{
			const int32_t p1 = int32_t(uint32_t(t1) * uint32_t(int32_t(yj)));
			const int32_t p2 = int32_t(uint32_t(t2) * uint32_t(int32_t(yj)));
			left = int16_t((p1 >> 16) + base);
			right = int16_t((p2 >> 16) + base + extra);
			// A span wholly off one side must become empty. Clamping both edges alone would leave
			// a one-pixel span at 0 or 255.
			if (left < 0 && right < 0)
			{
				left = 1;
				right = 0;
			}
			else
			{
				if (left < 0)
					left = 0;
				if (right < 0)
					right = 0;
			}
			if (left > 255 && right > 255)
			{
				left = 255;
				right = 254;
			}
			else
			{
				if (left > 255)
					left = 255;
				if (right > 255)
					right = 255;
			}
		}
		c4.ram[0x800 + j] = uint8_t(left);
		c4.ram[0x900 + j] = uint8_t(right);
	}
}

/* ----- transformations ----- */

struct point
{
	int16_t X, Y, Z;
	int16_t AX, AY, AZ, S;
};

struct rotated
{
	double x3, y3, z2;
};

// Turns the point about X, then Y, then Z, with 128 angle units to a full turn. The order matters,
// since each step uses the result of the one before.
rotated rotate(const point &p, double x, double y, double z)
{
	const double tx = -2.0 * PI * p.AX / 128.0, ty = -2.0 * PI * p.AY / 128.0, tz = -2.0 * PI * p.AZ / 128.0;
	const double y1 = y * std::cos(tx) - z * std::sin(tx);
	const double z1 = y * std::sin(tx) + z * std::cos(tx);
	const double x2 = x * std::cos(ty) + z1 * std::sin(ty);
	const double z2 = z1 * std::cos(ty) - x * std::sin(ty);
	const double x3 = x2 * std::cos(tz) - y1 * std::sin(tz);
	const double y3 = x2 * std::sin(tz) + y1 * std::cos(tz);
	return { x3, y3, z2 };
}

// Replaces X and Y by the rotated point scaled by S / 256. Z and the angles stay as they were.
void c4_transform(point &p)
{
	const rotated r = rotate(p, p.X, p.Y, p.Z);
	p.X = int16_t(trunc16(r.x3 * p.S / 256.0));
	p.Y = int16_t(trunc16(r.y3 * p.S / 256.0));
}

void perspective(point &p)
{
	const rotated r = rotate(p, p.X, p.Y, p.Z - 149.0);
	// Z is shifted by 149 before the rotation and back here. If d comes out 0, the divisions below
	// give infinity or NaN, which trunc16 turns into 0.
	const double d = (r.z2 + 149.0) * 144.0;
	p.X = int16_t(trunc16(r.x3 * p.S / d * 149.0));
	p.Y = int16_t(trunc16(r.y3 * p.S / d * 149.0));
}

struct line_step
{
	int32_t dist, xstep, ystep;
};

// Splits a line into a pixel count and 8.8 fixed-point steps, with the longer axis moving one
// whole pixel at a time. From (0,0) to (4,2) gives 5 pixels, 256 across and 128 down. Equal
// lengths take the second branch. Coinciding ends return a count of 0, which both callers raise to
// 1.
line_step step(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
	const int32_t dx = int16_t(x2 - x1), dy = int16_t(y2 - y1);
	const int32_t adx = std::abs(dx), ady = std::abs(dy);
	if (adx > ady)
		return { adx + 1, dx < 0 ? -256 : 256, dy * 256 / adx };
	if (dy != 0)
		return { ady + 1, dx * 256 / ady, dy < 0 ? -256 : 256 };
	return { 0, 0, 0 };
}

/* ----- graphics ----- */

void draw_line(const c4_bus &bus, uint32_t p1, uint32_t p2, uint8_t colour)
{
	point v = {};
	v.S = bus.B(0x1f90);
	v.AX = bus.B(0x1f86);
	v.AY = bus.B(0x1f87);
	v.AZ = bus.B(0x1f88);
	const point angles = v;
	auto vertex = [&](uint32_t p) {
		point q = angles;
		// Vertices are three 16-bit words with the high byte first, unlike the chip's own
		// registers.
		q.X = int16_t(bus.b(p) << 8 | bus.b(p + 1));
		q.Y = int16_t(bus.b(p + 2) << 8 | bus.b(p + 3));
		q.Z = int16_t(bus.b(p + 4) << 8 | bus.b(p + 5));
		c4_transform(q);
		return q;
	};
	const point a = vertex(p1);
	// Adding 48 puts the origin in the middle of a 96 by 96 pixel picture. Positions carry 8
	// fraction bits from here on.
	int32_t xa = (int32_t(a.X) + 48) * 256, ya = (int32_t(a.Y) + 48) * 256;
	const point b = vertex(p2);
	const line_step s = step(int16_t(xa >> 8), int16_t(ya >> 8), int16_t(b.X + 48), int16_t(b.Y + 48));
	for (int32_t n = s.dist == 0 ? 1 : s.dist; n > 0; n--)
	{
		// Accepts pixels 1 to 95 on both axes; the rest of the line is stepped through without
		// drawing.
		if (xa > 0xff && xa < 0x6000 && ya > 0xff && ya < 0x6000)
		{
			// A tile takes 16 bytes and a row of 12 tiles takes 192. Pixel (50,50) is in tile
			// (6,6), row 2: 6 * 192 + 6 * 16 + 4 = 1252, with bit 0x20. The last pixel row ends
			// exactly at the end of RAM.
			const int64_t addr = (((ya >> 11) * 192 + (xa >> 11) * 16) & 0xffff) + ((ya >> 8) & 7) * 2;
			const uint8_t bit = uint8_t(0x80 >> ((xa >> 8) & 7));
			// Both planes are cleared first so that a later line replaces the colour of an earlier
			// one instead of mixing with it.
			ram_set(0x300 + addr, uint8_t(ram_get(0x300 + addr) & ~bit));
			ram_set(0x301 + addr, uint8_t(ram_get(0x301 + addr) & ~bit));
			if (colour & 1)
				ram_or(0x300 + addr, bit);
			if (colour & 2)
				ram_or(0x301 + addr, bit);
		}
		xa += s.xstep;
		ya += s.ystep;
	}
}

// Walks records of five bytes: start vertex pointer, end vertex pointer and colour. Pointers are
// high byte first and take their bank from the top byte of R0. It does not clear the picture;
// command 01 does that before calling here.
void c4_draw_wireframe(const c4_bus &bus)
{
	const uint8_t n = c4.ram[0x295];
	int64_t line = bus.R(0);
	const uint32_t bank = uint32_t(bus.B(0x1f82)) << 16;
	auto word_at = [&](int64_t a) { return bank | uint32_t(bus.b(offs_t(a))) << 8 | bus.b(offs_t(a + 1)); };
	for (unsigned i = 0; i < n; i++, line += 5)
	{
		uint32_t p1;
		// A start pointer of FFFF continues from the end point of the previous record. If that end
		// is FFFF too, the search goes back record by record, stopping before address 0.
		if (bus.b(offs_t(line)) == 0xff && bus.b(offs_t(line + 1)) == 0xff)
		{
			int64_t t = line - 5;
			while (t + 2 >= 0 && bus.b(offs_t(t + 2)) == 0xff && bus.b(offs_t(t + 3)) == 0xff)
				t -= 5;
			p1 = word_at(t + 2);
		}
		else
			p1 = word_at(line);
		draw_line(bus, p1, word_at(line + 2), bus.b(offs_t(line + 4)));
	}
}

// Builds the sprite table at RAM 000 from 16-byte entries at 220, leaving the sprites before the
// number in 626 alone. Each entry becomes one large sprite or a list of pieces.
void build_oam(const c4_bus &bus)
{
	const uint8_t first = c4.ram[0x626];
	int oamptr = first * 4;
	for (int i = 0x1fd; i > oamptr && i >= 0; i -= 4)
		c4.ram[i] = 0xe0;
	const uint16_t gx = bus.W(0x621), gy = bus.W(0x623);
	if (c4.ram[0x620] == 0)
		return;
	unsigned remaining = (128 - first) & 0xff;
	// The table at 200 holds two bits per sprite, X bit 8 and the size. For first = 5 the pair is
	// in byte 201 at shift 2.
	int hi = 0x200 + (first >> 2);
	unsigned shift = (first & 3) * 2;
	auto put = [&](int16_t x, int16_t y, uint8_t name, uint8_t attr, unsigned pair) {
		ram_set(oamptr, uint8_t(x));
		ram_set(oamptr + 1, uint8_t(y));
		ram_set(oamptr + 2, name);
		ram_set(oamptr + 3, attr);
		ram_set(hi, uint8_t((ram_get(hi) & ~(3u << shift)) | (pair << shift)));
		oamptr += 4;
		remaining--;
		shift = (shift + 2) & 6;
		if (shift == 0)
			hi++;
	};
	int src = 0x220;
	for (unsigned entry = 0; entry < c4.ram[0x620] && remaining > 0; entry++, src += 16)
	{
		const int16_t sx = int16_t(bus.W(src) - gx), sy = int16_t(bus.W(src + 2) - gy);
		const uint8_t name = ram_get(src + 5);
		const uint8_t attr = uint8_t(ram_get(src + 4) | ram_get(src + 6));
		const uint32_t list = uint32_t(bus.W(src + 7)) | uint32_t(bus.B(src + 9)) << 16;
		const uint8_t k = bus.b(list);
		if (k == 0)
		{
			put(sx, sy, name, attr, (sx & 0x100) ? 3 : 2);
			continue;
		}
		uint32_t e = list + 1;
		for (unsigned piece = 0; piece < k && remaining > 0; piece++, e += 4)
		{
			const uint8_t flags = bus.b(e);
			const int size = (flags & 0x20) ? 16 : 8;
			int x = int8_t(bus.b(e + 1));
			if (attr & 0x40)
				x = -x - size;
			x += sx;
			// Pieces off the screen use up no sprite slot. The loop header still advances e, so
			// the next piece is read correctly.
			if (x < -16 || x > 272)
				continue;
			int y = int8_t(bus.b(e + 2));
			if (attr & 0x80)
				y = -y - size;
			y += sy;
			if (y < -16 || y > 224)
				continue;
			put(int16_t(x), int16_t(y), uint8_t(name + bus.b(e + 3)), uint8_t(attr ^ (flags & 0xc0)),
			    ((x & 0x100) ? 1u : 0u) | ((flags & 0x20) ? 2u : 0u));
		}
	}
}

// For each output pixel, steps a source position through the packed picture at RAM 600 and plots
// what it finds. A to D are steps with 12 fraction bits, so 0x1000 is one source pixel. gap is the
// number of bytes skipped after each row of tiles.
void c4_scale_rotate(const c4_bus &bus, int gap)
{
	const c4_tables &t = tables();
	const uint16_t a = bus.W(0x1f80);
	int32_t xs = bus.W(0x1f8f), ys = bus.W(0x1f92);
	if (xs & 0x8000)
		xs = 0x7fff;
	if (ys & 0x8000)
		ys = 0x7fff;
	int32_t A, B, C, D;
	// Quarter turns bypass the table because its 32767 is just short of 1: a scale of 0x1000 would
	// come out as 4095. The angle is compared unmasked, so 512 takes the table path.
	switch (a)
	{
		case 0:   A = xs; B = 0; C = 0; D = ys; break;
		case 128: A = 0; B = -ys; C = xs; D = 0; break;
		case 256: A = -xs; B = 0; C = 0; D = -ys; break;
		case 384: A = 0; B = ys; C = -xs; D = 0; break;
		default:
		{
			const int i = a & 0x1ff;
			A = int16_t((t.cos512[i] * xs) >> 15);
			B = int16_t(-((t.sin512[i] * ys) >> 15));
			C = int16_t((t.sin512[i] * xs) >> 15);
			D = int16_t((t.cos512[i] * ys) >> 15);
			break;
		}
	}
	const uint32_t w = bus.B(0x1f89) & 0xf8, h = bus.B(0x1f8c) & 0xf8;
	// Half a byte per pixel, plus gap bytes for every eight rows.
	const uint32_t clear = (w + uint32_t(gap) / 4) * h / 2;
	for (uint32_t i = 0; i < clear && i < RAM_SIZE; i++)
		c4.ram[i] = 0;

	const int32_t cx = bus.SW(0x1f83), cy = bus.SW(0x1f86);
	uint32_t lx = uint32_t(cx) * 4096 - uint32_t(cx) * uint32_t(A) - uint32_t(cx) * uint32_t(B);
	uint32_t ly = uint32_t(cy) * 4096 - uint32_t(cy) * uint32_t(C) - uint32_t(cy) * uint32_t(D);
	int64_t out = 0;
	uint8_t bit = 0x80;
	for (uint32_t row = 0; row < h; row++)
	{
		uint32_t x = lx, y = ly;
		for (uint32_t col = 0; col < w; col++)
		{
			// Positions are unsigned, so one left of or above the source is huge and fails the
			// same test as one past the far edge.
			if ((x >> 12) < w && (y >> 12) < h)
			{
				const uint32_t q = (y >> 12) * w + (x >> 12);
				uint8_t v = c4_read(0x600 + (q >> 1));
				if (q & 1)
					v >>= 4;
				plot4(out, bit, v);
			}
			bit >>= 1;
			if (bit == 0)
			{
				bit = 0x80;
				out += 32;
			}
			x += uint32_t(A);
			y += uint32_t(C);
		}
		// Moves to the next pixel row. For w = 32 and gap 0, row 0 ends at 128, becomes 130 and
		// goes back to 2. Row 7 ends at 142 and becomes 144, where bit 0x10 shows that the tile is
		// full; clearing it gives 128, the next tile row. This relies on w being a multiple of 8.
		out += 2 + gap;
		if (out & 0x10)
			out &= ~int64_t(0x10);
		else
			out -= int64_t(w) * 4 + gap;
		lx += uint32_t(B);
		ly += uint32_t(D);
	}
}

// Projects the points in place, then works out the line steps from the results, so the two loops
// cannot be swapped or merged.
void transform_lines(const c4_bus &bus)
{
	point p = {};
	p.AX = bus.B(0x1f83);
	p.AY = bus.B(0x1f86);
	p.AZ = bus.B(0x1f89);
	p.S = bus.B(0x1f8c);
	for (uint32_t i = 0, n = bus.W(0x1f80); i < n; i++)
	{
		const offs_t q = 16 * i;
		p.X = bus.SW(q + 1);
		p.Y = bus.SW(q + 5);
		p.Z = bus.SW(q + 9);
		// Changes only X and Y of p, so the angles and scale set before the loop serve every
		// point.
		perspective(p);
		bus.set_W(q + 1, uint16_t(p.X + 0x80));
		bus.set_W(q + 5, uint16_t(p.Y + 0x50));
	}
	// Presets the first two line records, which keep these values where the list below has fewer
	// than two lines.
	bus.set_W(0x600, 23);
	bus.set_W(0x602, 0x60);
	bus.set_W(0x605, 0x40);
	bus.set_W(0x608, 23);
	bus.set_W(0x60a, 0x60);
	bus.set_W(0x60d, 0x40);
	for (uint32_t j = 0, n = uint32_t(c4.ram[0xb00] | c4.ram[0xb01] << 8); j < n; j++)
	{
		const offs_t u = bus.B(0xb02 + 2 * j), v = bus.B(0xb03 + 2 * j);
		const line_step s = step(bus.SW(16 * u + 1), bus.SW(16 * u + 5), bus.SW(16 * v + 1), bus.SW(16 * v + 5));
		bus.set_W(0x600 + 8 * j, uint32_t(s.dist == 0 ? 1 : s.dist));
		bus.set_W(0x602 + 8 * j, uint32_t(s.xstep));
		bus.set_W(0x605 + 8 * j, uint32_t(s.ystep));
	}
}

// Goes through the source pixels in order and plots each at its moved place, the reverse of
// c4_scale_rotate. Steps have 8 fraction bits, and the centre stays put: with cx = 16 and sx =
// 0x200, pixel 16 stays at 16 and pixel 17 goes to 18. Pixels that land together have their colour
// bits ORed.
void disintegrate(const c4_bus &bus)
{
	const uint32_t w = bus.B(0x1f89), h = bus.B(0x1f8c);
	const uint32_t cx = bus.W(0x1f80), cy = bus.W(0x1f83);
	const int32_t sx = bus.SW(0x1f86), sy = bus.SW(0x1f8f);
	for (uint32_t i = 0; i < (w * h >> 1); i++)
		bus.set_B(i, 0);
	const uint32_t x0 = (cx << 8) - uint32_t(sx) * cx;
	uint32_t y = (cy << 8) - uint32_t(sy) * cy;
	int64_t src = 0x600;
	for (uint32_t row = 0; row < h; row++, y += uint32_t(sy))
	{
		uint32_t x = x0;
		for (uint32_t j = 0; j < w; j++, x += uint32_t(sx))
		{
			if ((x >> 8) < w && (y >> 8) < h && (y >> 8) * w + (x >> 8) < 0x2000)
			{
				uint8_t v = ram_get(src);
				if (j & 1)
					v >>= 4;
				const int64_t index = int64_t(y >> 11) * w * 4 + int64_t(x >> 11) * 32 + ((y >> 8) & 7) * 2;
				plot4(index, uint8_t(0x80 >> ((x >> 8) & 7)), v);
			}
			if (j & 1)
				src++;
		}
	}
}

// Redraws one pair of bitplanes in a column of tiles, two pixel columns per turn. m1 selects the
// columns being drawn and m2 those kept. After four turns m1 is back at 0xc0c0 and the tile's
// width is done. wp carries over to the next call.
void wave_pass(const c4_bus &bus, uint32_t dest, uint32_t base, uint32_t &wp, uint32_t &m1, uint32_t &m2)
{
	const c4_tables &t = tables();
	do
	{
		// Row 0 starts at this height. A wave byte of 0 gives -16, so rows 0-15 are cleared, 16-23
		// take the pattern at base, and 24-39 are filled in the upper plane only.
		int height = -16 - int8_t(bus.B(wp + 0xb00));
		for (int i = 0; i < 40; i++, height++)
		{
			uint32_t v = bus.W(dest + t.wave[i]) & m2;
			if (height >= 0 && height <= 7)
				v |= m1 & bus.W(base + 2 * uint32_t(height));
			else if (height > 7)
				v |= m1 & 0xff00;
			bus.set_W(dest + t.wave[i], v);
		}
		wp = (wp + 1) & 0x7f;
		m1 = ((m1 << 6) | (m1 >> 2)) & 0xffff;
		m2 = ((m2 << 6) | (m2 >> 2)) & 0xffff;
	} while (m1 != 0xc0c0);
}

void bitplane_wave(const c4_bus &bus)
{
	uint32_t dest = 0, wp = bus.B(0x1f83), m1 = 0xc0c0, m2 = 0x3f3f;
	// Each turn does planes 0 and 1, then planes 2 and 3 of one tile. The 32 passes read four wave
	// bytes each, 128 in all.
	for (int i = 0; i < 16; i++)
	{
		wave_pass(bus, dest, 0xa00, wp, m1, m2);
		dest += 16;
		wave_pass(bus, dest, 0xa10, wp, m1, m2);
		dest += 16;
	}
}

void c4_sprite_commands(const c4_bus &bus)
{
	switch (bus.B(0x1f4d))
	{
		case 0x00: build_oam(bus); break;
		case 0x03: c4_scale_rotate(bus, 0); break;
		case 0x05: transform_lines(bus); break;
		case 0x07: c4_scale_rotate(bus, 64); break;
		case 0x08: c4_draw_wireframe(bus); break;
		case 0x0b: disintegrate(bus); break;
		case 0x0c: bitplane_wave(bus); break;
		default: break;
	}
}

/* ----- transfer and commands ----- */

void transfer(const c4_bus &bus)
{
	// Length, source and destination are read once up front, because the copied bytes may land on
	// these very registers. A byte landing on 1F47 or 1F4F starts nested work in the middle of the
	// copy.
	const uint32_t count = bus.W(0x1f43);
	const uint32_t source = bus.B(0x1f40) | bus.B(0x1f41) << 8 | bus.B(0x1f42) << 16;
	const uint32_t dest = bus.W(0x1f45);
	for (uint32_t i = 0; i < count; i++)
		bus.set_B((dest + i) & 0xffff, bus.b(source + i));
}

void command(const c4_bus &bus, uint8_t c)
{
	// With 0E in 1F4D, commands that are multiples of 4 below 40 only store their number divided
	// by 4: 3C stores 0F. This is tested first and so hides command 00.
	if (bus.B(0x1f4d) == 0x0e && (c & 0xc3) == 0)
	{
		bus.set_B(0x1f80, uint8_t(c >> 2));
		return;
	}
	switch (c)
	{
		case 0x00:
			c4_sprite_commands(bus);
			break;
		case 0x01:
			for (uint32_t i = 0x300; i < RAM_SIZE; i++)
				c4.ram[i] = 0;
			c4_draw_wireframe(bus);
			break;
		case 0x05:   // propulsion
		{
			const uint32_t d = bus.W(0x1f83);
			if (d == 0)
				bus.set_W(0x1f80, 0);
			else
			{
				// The quotient is truncated before the multiply, so changing the order changes
				// results. d = 0x100 and a factor of 0x200 give 256 * 512 >> 8 = 512.
				const uint32_t t = (65536 / d) * uint32_t(bus.B(0x1f81) | bus.B(0x1f82) << 8);
				bus.set_W(0x1f80, t >> 8);
			}
			break;
		}
		case 0x0d:   // set vector length; a zero vector keeps length 0
		{
			const double x = bus.SW(0x1f80), y = bus.SW(0x1f83), len = bus.SW(0x1f86);
			const double norm = std::sqrt(x * x + y * y);
			if (norm == 0)
			{
				bus.set_W(0x1f89, 0);
				bus.set_W(0x1f8c, 0);
				break;
			}
			// For (3,4) and length 10, f is 2: 5.88 and 7.92 are stored as 5 and 7.
			const double f = len / norm;
			bus.set_W(0x1f89, trunc16(x * f * 0.98));
			bus.set_W(0x1f8c, trunc16(y * f * 0.99));
			break;
		}
		case 0x10:
			polar(bus, true);
			break;
		case 0x13:
			polar(bus, false);
			break;
		case 0x15:   // vector length
		{
			const double x = bus.SW(0x1f80), y = bus.SW(0x1f83);
			bus.set_W(0x1f80, trunc16(std::sqrt(x * x + y * y)));
			break;
		}
		case 0x1f:   // arctangent
		{
			const int16_t x = bus.SW(0x1f80), y = bus.SW(0x1f83);
			uint32_t a;
			if (x == 0)
				a = y > 0 ? 0x080 : 0x180;
			else
			{
				// atan covers only half a turn, so a negative x adds the other half. The mask
				// wraps negative angles: x = 1 and y = -1 give -64, stored as 0x1c0.
				a = trunc16(std::atan(double(y) / double(x)) / (2.0 * PI) * 512.0);
				if (x < 0)
					a += 0x100;
				a &= 0x1ff;
			}
			bus.set_W(0x1f86, a);
			break;
		}
		case 0x22:
			trapezoid(bus);
			break;
		case 0x25:   // multiply
		{
			// Signed 48-bit product, low half in R0 and high half in R1: -1 times 2 leaves FFFFFE
			// and FFFFFF.
			const uint64_t p = uint64_t(sext24(bus.R(0)) * sext24(bus.R(1)));
			bus.set_R(0, p & 0xffffff);
			bus.set_R(1, (p >> 24) & 0xffffff);
			break;
		}
		case 0x2d:   // transform one point
		{
			point p;
			p.X = bus.SW(0x1f81);
			p.Y = bus.SW(0x1f84);
			p.Z = bus.SW(0x1f87);
			p.AX = bus.B(0x1f89);
			p.AY = bus.B(0x1f8a);
			p.AZ = bus.B(0x1f8b);
			p.S = bus.SW(0x1f90);
			c4_transform(p);
			bus.set_W(0x1f80, uint16_t(p.X));
			bus.set_W(0x1f83, uint16_t(p.Y));
			break;
		}
		case 0x40:   // sum of RAM 000-7FF
		{
			uint32_t sum = 0;
			for (uint32_t i = 0; i < 0x800; i++)
				sum += c4.ram[i];
			bus.set_R(0, sum & 0xffffff);
			break;
		}
		case 0x54:   // square
		{
			const int64_t r = sext24(bus.R(0));
			const uint64_t p = uint64_t(r * r);
			bus.set_R(1, p & 0xffffff);
			bus.set_R(2, (p >> 24) & 0xffffff);
			break;
		}
		case 0x5c:
			bus.set_R(0, 0);
			c4_load_immediate(bus, 0);
			break;
		case 0x89:
			bus.set_R(0, 0x054336);
			bus.set_R(1, 0xffffff);
			break;
		default:
			// Even commands 5E to 7C enter the constant table three bytes further on each time: 60
			// starts at byte 3 and 7C at byte 45, writing the last three. Unlike 5C, they store
			// from where R0 already points.
			if (c >= 0x5e && c <= 0x7c && (c & 1) == 0)
				c4_load_immediate(bus, 3 * (c - 0x5e) / 2);
			break;
	}
}

} // anonymous namespace

uint8_t c4_read(offs_t address)
{
	const offs_t a = address & 0x1fff;
	if (a < RAM_SIZE)
		return c4.ram[a];
	if (a >= 0x1f00)
		return c4.reg[a & 0xff];
	return 0xff;
}

void c4_write(address_space *space, offs_t address, uint8_t data)
{
	const offs_t a = address & 0x1fff;
	if (a < RAM_SIZE)
	{
		c4.ram[a] = data;
		return;
	}
	if (a < 0x1f00)
		return;
	// The byte is stored before anything starts, and a dropped start still leaves it in the
	// register.
	c4.reg[a & 0xff] = data;
	if (a != 0x1f47 && a != 0x1f4f)
		return;
	if (nesting >= MAX_NESTING)
	{
		logerror("C4: %s at %04X nested too deep, dropped\n", a == 0x1f47 ? "transfer" : "command", unsigned(a));
		return;
	}
	nesting++;
	const c4_bus bus = { space };
	if (a == 0x1f47)
		transfer(bus);
	else
		command(bus, data);
	nesting--;
}

// A new machine starts with a clear chip; a reset keeps it.
void c4_init(void)
{
	// Clears the arrays directly, since zeros sent through c4_write would start a transfer and a
	// command.
	for (uint8_t &b : c4.ram)
		b = 0;
	for (uint8_t &b : c4.reg)
		b = 0;
	nesting = 0;
	// Builds the tables now rather than during the first command that needs them.
	tables();
}
