// snes_dsp1.cpp - the DSP-1: the transfer state machine of its data port
// and the fixed-point routines of its commands.
//
// Every quantity is a signed 16-bit value; mul(a, b) is the 32-bit product
// shifted right by 15, and whatever is stored into a 16-bit value keeps
// its low 16 bits (w16). Shifts, reciprocals and roots come from the data
// ROM's words.
#include "drux/machine/snes_dsp1.h"

#include "drux/drivers/snes.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <cmath>
#include <cstring>
#include <string>

// Emulates a coprocessor that is driven one byte at a time through a 16-bit data register.
// dsp1_port_step moves between three states, awaiting a command, collecting parameters and handing
// out results, and it runs the routine from the commands table as soon as the last parameter word
// is complete. Routines read ReadBuffer and fill WriteBuffer, and what must outlive a command sits
// in the shared part of dsp1_state. The attitude commands therefore have to precede the objective,
// subjective and scalar ones that use their matrix, and parameter has to precede raster, target
// and project. dsp1_init loads the ROM words that the arithmetic depends on, so it must run before
// any port access.
dsp1_record dsp1_state;

namespace {

dsp1_record &d = dsp1_state;
dsp1_shared &sh = dsp1_state.shared;

/* ----- tables ----- */

struct sine_table
{
	int16_t v[256];
	sine_table()
	{
		// the quarter points are the chip's +-32767, which the sine would round past
		for (int i = 0; i < 256; i++)
			v[i] = i == 64 ? 32767 : i == 192 ? -32767 : int16_t(std::trunc(32768.0 * std::sin(2.0 * M_PI * i / 256.0)));
	}
};
const sine_table sine;

// Slopes for interpolating between sine entries. One unit of a 16-bit angle is pi/32768 radians,
// which is pi in 15-bit fractions, and 355/113 stands for pi in integer arithmetic.
struct mul_table
{
	int16_t v[256];
	constexpr mul_table() : v()
	{
		for (int i = 0; i < 256; i++)
			v[i] = int16_t(355 * i / 113);
	}
};
constexpr mul_table mult;
static_assert(mult.v[1] == 3 && mult.v[255] == 801, "slope factors");

// the largest ground-plane angle by the normalisation shift of CentreZ
const int16_t max_azs[16] = { 0x38b4, 0x38b7, 0x38ba, 0x38be, 0x38c0, 0x38c4, 0x38c7, 0x38ca,
	                          0x38ce, 0x38d0, 0x38d4, 0x38d7, 0x38da, 0x38dd, 0x38e0, 0x38e4 };

/* ----- arithmetic ----- */

inline int16_t w16(int64_t v) { return int16_t(uint16_t(uint64_t(v))); }
// The shift rounds towards minus infinity, so the place of a minus sign matters: mul(-1, 1) is -1
// while -mul(1, 1) is 0. Regrouping products or moving signs in the routines below changes low
// bits of the results.
inline int32_t mul(int32_t a, int32_t b) { return int32_t((int64_t(a) * b) >> 15); }
// 32-bit wrapping arithmetic of the chip's accumulators
inline int32_t w32(int64_t v) { return int32_t(uint32_t(uint64_t(v))); }

inline uint16_t rom(int i) { return d.DataRom[i]; }
inline int16_t srom(int i) { return int16_t(d.DataRom[i]); }

// Sine of an angle whose full turn is 0x10000. The high byte picks a table entry and the low byte
// adds a first-order step along the cosine, found 64 entries further on. For 0x2080 that is 23170
// + mul(402, 23170) = 23170 + 284 = 23454.
int16_t dsp_sin(int16_t a)
{
	// Negative angles use sin(-a) = -sin(a). The half turn -0x8000 has no positive counterpart in
	// 16 bits and would recurse without end, so it is answered directly.
	if (a < 0)
		return a == -0x8000 ? 0 : w16(-dsp_sin(int16_t(-a)));
	const int32_t s = sine.v[a >> 8] + mul(mult.v[a & 0xff], sine.v[(a >> 8) + 64]);
	return s > 0x7fff ? int16_t(0x7fff) : int16_t(s);
}

int16_t dsp_cos(int16_t a)
{
	// Cosine is even, so the sign is just dropped. -0x8000 cannot be negated in 16 bits and gets
	// its value, minus one, here; with a non-negative angle the index plus 64 stays at or below
	// 191.
	if (a < 0)
	{
		if (a == -0x8000)
			return -0x8000;
		a = int16_t(-a);
	}
	const int32_t s = sine.v[(a >> 8) + 64] - mul(mult.v[a & 0xff], sine.v[a >> 8]);
	return s < -0x8000 ? int16_t(-0x7fff) : int16_t(s);
}

// Leading bits of m equal to its sign, counted from bit 14 (15 for 0, -1);
// start continues a count.
int shift_count(int32_t m, bool negative, int start = 0)
{
	int e = start;
	for (int32_t i = 0x4000; i != 0 && ((m & i) != 0) == negative; i >>= 1)
		e++;
	return e;
}

// Returns the shift; c the normalised coefficient, e lowered by the shift.
int normalize(int16_t m, int16_t &c, int16_t &e)
{
	// For 0x1234 bits 14 and 13 equal the sign and bit 12 does not, so n is 2.
	const int n = shift_count(m, m < 0);
	if (n > 0)
	{
		// The left shift is a multiplication by a ROM word, so c depends on the data ROM being
		// loaded: with cleared words any value that needs shifting becomes 0. The exponent is
		// lowered from what the caller passed in, which must therefore be initialised.
		c = w16(int64_t(m) * rom(0x21 + n) * 2);
		e = w16(e - n);
	}
	else
		c = m;
	return n;
}

// The shift alone, for callers that start the exponent at 0.
inline int normalize(int16_t m, int16_t &c)
{
	int16_t e = 0;
	return normalize(m, c, e);
}

// Normalises a 32-bit value to a 16-bit coefficient. Unlike normalize, it overwrites e, and with
// the positive shift count rather than its negative, so callers subtract it. The value is split
// into a high part m and the low 15 bits n; for p = 0x12345, m is 2, n is 0x2345 and the count is
// 13.
void normalize_double(int32_t p, int16_t &c, int16_t &e)
{
	const int32_t n = p & 0x7fff;
	const int16_t m = w16(p >> 15);
	int count = shift_count(m, m < 0);
	if (count == 0)
		c = m;
	else
	{
		c = w16(int64_t(m) * rom(0x21 + count) * 2);
		// Bits of n that move up into the coefficient are added below the shifted m.
		if (count < 15)
			c = w16(c + mul(n, rom(0x40 - count)));
		else
		{
			// Here m is 0 or -1 and holds nothing but sign, so the count runs on into n, up to 30.
			// Index 0x12 + count then equals 0x21 + (count - 15), the same shift words that serve
			// m.
			count = shift_count(n, m < 0, count);
			if (count > 15)
				c = w16(int64_t(n) * rom(0x12 + count) * 2);
			else
				c = w16(c + n);
		}
	}
	e = int16_t(count);
}

// Reciprocal of c * 2^e as ic * 2^ie, with coefficients read as fractions of 0x8000. The input
// need not be normalised.
void inverse(int16_t c, int16_t e, int16_t &ic, int16_t &ie)
{
	// Zero yields the largest coefficient with a huge exponent, so a later clip normally saturates
	// instead of the program dividing by zero.
	if (c == 0)
	{
		ic = 0x7fff;
		ie = 0x002f;
		return;
	}
	int sign = 1;
	int32_t cc = c;
	if (cc < 0)
	{
		sign = -1;
		cc = cc == -0x8000 ? 0x7fff : -cc;
	}
	while (cc < 0x4000)
	{
		cc <<= 1;
		e = w16(e - 1);
	}
	// The reciprocal of one half needs a coefficient of 1.0, which 16 bits cannot hold. The
	// positive case settles for 0x7fff; the negative one is exact as -0x4000 with the result
	// exponent raised by one.
	if (cc == 0x4000)
	{
		if (sign > 0)
			ic = 0x7fff;
		else
		{
			ic = -0x4000;
			e = w16(e - 1);
		}
	}
	else
	{
		// The top bits of cc choose a first estimate from 128 ROM words, and two Newton steps i =
		// 2(i - cc * i * i) refine it towards 1/(2cc). The missing factor of two is the 1 in ie =
		// 1 - e.
		int16_t i = srom(0x65 + ((cc - 0x4000) >> 7));
		for (int k = 0; k < 2; k++)
			i = w16((i + mul(mul(cc, i), -i)) * 2);
		ic = w16(sign * i);
	}
	ie = w16(1 - e);
}

// De-normalise by e and clip. Exponents below -0x31 would reach before the
// data ROM: they read word 0.
int16_t clip(int16_t c, int16_t e)
{
	// Any positive exponent saturates, even for a tiny c: clip(1, 1) gives 0x7fff. Callers
	// therefore normalise the coefficient and fold the shift into e first.
	if (e > 0)
		return c > 0 ? int16_t(0x7fff) : c < 0 ? int16_t(-0x7fff) : int16_t(0);
	if (e < 0)
	{
		const int at = 0x31 + e;
		return w16(mul(c, rom(at < 0 ? 0 : at)));
	}
	return c;
}

// Scales c down by k places through the ROM; project passes the distance to the smallest exponent,
// so k is never negative there.
inline int16_t align(int16_t c, int k) { return w16(mul(c, rom(0x31 + k))); }

/* ----- commands ----- */

typedef void (*command_routine)(const int16_t *in, int16_t *out);

void multiply(const int16_t *in, int16_t *out) { out[0] = w16(mul(in[0], in[1])); }
void multiply1(const int16_t *in, int16_t *out) { out[0] = w16(mul(in[0], in[1]) + 1); }

void inverse_cmd(const int16_t *in, int16_t *out) { inverse(in[0], in[1], out[0], out[1]); }

void triangle(const int16_t *in, int16_t *out)
{
	out[0] = w16(mul(in[1], dsp_sin(in[0])));
	out[1] = w16(mul(in[1], dsp_cos(in[0])));
}

inline int64_t squares(const int16_t *in)
{
	return int64_t(in[0]) * in[0] + int64_t(in[1]) * in[1] + int64_t(in[2]) * in[2];
}

// Twice the sum of squares, low word first. Input 3, 4, 0 gives 50 and 0; bits beyond 32 are lost.
void radius(const int16_t *in, int16_t *out)
{
	const uint32_t r = uint32_t(uint64_t(squares(in)) * 2);
	out[0] = w16(r);
	out[1] = w16(r >> 16);
}

void range(const int16_t *in, int16_t *out) { out[0] = w16(w32(squares(in) - int64_t(in[3]) * in[3]) >> 15); }
void range1(const int16_t *in, int16_t *out) { out[0] = w16((w32(squares(in) - int64_t(in[3]) * in[3]) >> 15) + 1); }

void distance(const int16_t *in, int16_t *out)
{
	const int32_t r = w32(squares(in));
	if (r == 0)
	{
		out[0] = 0;
		return;
	}
	int16_t c, e;
	normalize_double(r, c, e);
	// The root halves the exponent, so an odd one is made even by halving c. A sum of 25 has e =
	// 25: c is halved and the root is finally shifted right by 12.
	if (e & 1)
		c = int16_t(c >> 1);
	// The top bits of c select two neighbouring root words and its low 9 bits interpolate between
	// them.
	const int p = c >> 9;
	const int16_t n1 = srom(0xd5 + p), n2 = srom(0xd6 + p);
	out[0] = int16_t(w16(n1 + (((n2 - n1) * (c & 0x1ff)) >> 9)) >> (e >> 1));
}

void rotate(const int16_t *in, int16_t *out)
{
	const int16_t s = dsp_sin(in[0]), c = dsp_cos(in[0]);
	out[0] = w16(mul(in[2], s) + mul(in[1], c));
	out[1] = w16(mul(in[2], c) - mul(in[1], s));
}

// Three rotations in a row, by in[0], in[1] and in[2], each about a different axis and fed with
// the 16-bit results of the one before. Their order cannot be swapped.
void polar(const int16_t *in, int16_t *out)
{
	const int16_t sz = dsp_sin(in[0]), cz = dsp_cos(in[0]);
	const int16_t sy = dsp_sin(in[1]), cy = dsp_cos(in[1]);
	const int16_t sx = dsp_sin(in[2]), cx = dsp_cos(in[2]);
	const int16_t x = in[3], y = in[4], z = in[5];
	const int16_t x1 = w16(mul(y, sz) + mul(x, cz)), y1 = w16(mul(y, cz) - mul(x, sz));
	const int16_t z1 = w16(mul(x1, sy) + mul(z, cy)), x2 = w16(mul(x1, cy) - mul(z, sy));
	const int16_t y2 = w16(mul(z1, sx) + mul(y1, cx)), z2 = w16(mul(z1, cx) - mul(y1, sx));
	out[0] = x2;
	out[1] = y2;
	out[2] = z2;
}

// Builds a rotation matrix scaled by half of in[0]. The attitude commands return no words; the
// matrix stays in shared state until another command for the same matrix replaces it.
void attitude(const int16_t *in, int16_t m[3][3])
{
	const int32_t s = in[0] >> 1;
	const int32_t sz = dsp_sin(in[1]), cz = dsp_cos(in[1]);
	const int32_t sy = dsp_sin(in[2]), cy = dsp_cos(in[2]);
	const int32_t sx = dsp_sin(in[3]), cx = dsp_cos(in[3]);
	const int32_t scz = mul(s, cz), ssz = mul(s, sz);
	m[0][0] = w16(mul(cy, scz));
	m[0][1] = w16(mul(sy, mul(scz, sx)) + mul(ssz, cx));
	m[0][2] = w16(mul(ssz, sx) - mul(sy, mul(scz, cx)));
	m[1][0] = w16(-mul(ssz, cy));
	m[1][1] = w16(mul(scz, cx) - mul(sy, mul(ssz, sx)));
	m[1][2] = w16(mul(scz, sx) + mul(sy, mul(ssz, cx)));
	m[2][0] = w16(mul(s, sy));
	m[2][1] = w16(-mul(cy, mul(s, sx)));
	m[2][2] = w16(mul(cy, mul(s, cx)));
}

void attitude_a(const int16_t *in, int16_t *) { attitude(in, sh.MatrixA); }
void attitude_b(const int16_t *in, int16_t *) { attitude(in, sh.MatrixB); }
void attitude_c(const int16_t *in, int16_t *) { attitude(in, sh.MatrixC); }

// Multiplies by the transpose, running down the columns of m, while subjective runs along its
// rows.
void objective(const int16_t *in, int16_t *out, int16_t m[3][3])
{
	for (int i = 0; i < 3; i++)
		out[i] = w16(mul(m[0][i], in[0]) + mul(m[1][i], in[1]) + mul(m[2][i], in[2]));
}

void subjective(const int16_t *in, int16_t *out, int16_t m[3][3])
{
	for (int i = 0; i < 3; i++)
		out[i] = w16(mul(m[i][0], in[0]) + mul(m[i][1], in[1]) + mul(m[i][2], in[2]));
}

// Sums the full products and shifts once, so it can differ from the first output of objective: two
// products of 20000 give 1 here but 0 + 0 there.
void scalar(const int16_t *in, int16_t *out, int16_t m[3][3])
{
	const int64_t sum = int64_t(m[0][0]) * in[0] + int64_t(m[1][0]) * in[1] + int64_t(m[2][0]) * in[2];
	out[0] = w16(w32(sum) >> 15);
}

void objective_a(const int16_t *in, int16_t *out) { objective(in, out, sh.MatrixA); }
void objective_b(const int16_t *in, int16_t *out) { objective(in, out, sh.MatrixB); }
void objective_c(const int16_t *in, int16_t *out) { objective(in, out, sh.MatrixC); }
void subjective_a(const int16_t *in, int16_t *out) { subjective(in, out, sh.MatrixA); }
void subjective_b(const int16_t *in, int16_t *out) { subjective(in, out, sh.MatrixB); }
void subjective_c(const int16_t *in, int16_t *out) { subjective(in, out, sh.MatrixC); }
void scalar_a(const int16_t *in, int16_t *out) { scalar(in, out, sh.MatrixA); }
void scalar_b(const int16_t *in, int16_t *out) { scalar(in, out, sh.MatrixB); }
void scalar_c(const int16_t *in, int16_t *out) { scalar(in, out, sh.MatrixC); }

// Turns rotation increments into new angles. The first output adds (u * cy - f * sy) / cos(ax),
// the third subtracts (u * cy + f * sy) * tan(ax) and adds l. Those sums stay 32 bits wide until
// normalised, so small increments keep their precision.
void gyrate(const int16_t *in, int16_t *out)
{
	const int16_t az = in[0], ax = in[1], ay = in[2], u = in[3], f = in[4], l = in[5];
	const int16_t sy = dsp_sin(ay), cy = dsp_cos(ay);
	int16_t csec, esec;
	inverse(dsp_cos(ax), 0, csec, esec);

	int16_t c, e1, c2;
	normalize_double(w32(int64_t(u) * cy - int64_t(f) * sy), c, e1);
	const int e2 = normalize(w16(mul(c, csec)), c2);
	out[0] = w16(az + clip(c2, w16(esec - e1 - e2)));

	out[1] = w16(ax + mul(u, sy) + mul(f, cy));

	int16_t e3, csin, c3;
	normalize_double(w32(int64_t(u) * cy + int64_t(f) * sy), c, e3);
	const int e4 = normalize(dsp_sin(ax), csin);
	const int e5 = normalize(w16(-mul(c, mul(csec, csin))), c3);
	out[2] = w16(ay + l + clip(c3, w16(esec - e3 - e4 - e5)));
}

// Sets up the view that raster, target and project read from shared state. The SinAzs and CosAzs
// fields belong to the angle as given, SinAZS and CosAZS to the limited one; the names differ only
// in case.
void parameter(const int16_t *in, int16_t *out)
{
	const int16_t fx = in[0], fy = in[1], fz = in[2], lfe = in[3], aas = in[5], azs = in[6];

	sh.Les = in[4];
	sh.E_Les = 0;
	normalize(sh.Les, sh.C_Les, sh.E_Les);

	sh.SinAas = dsp_sin(aas);
	sh.CosAas = dsp_cos(aas);
	sh.SinAzs = dsp_sin(azs);
	sh.CosAzs = dsp_cos(azs);

	// N is the viewing direction, H and V span the screen plane. Multiplying by 0x7fff instead of
	// copying costs a low bit, which keeps all components scaled alike.
	sh.Nx = w16(mul(-sh.SinAas, sh.SinAzs));
	sh.Ny = w16(mul(sh.CosAas, sh.SinAzs));
	sh.Nz = w16(mul(sh.CosAzs, 0x7fff));
	sh.Hx = w16(mul(sh.CosAas, 0x7fff));
	sh.Hy = w16(mul(sh.SinAas, 0x7fff));
	sh.Vx = w16(mul(-sh.SinAas, sh.CosAzs));
	sh.Vy = w16(mul(sh.CosAas, sh.CosAzs));
	sh.Vz = w16(mul(sh.SinAzs, -0x7fff));

	sh.CentreX = w16(fx + mul(sh.Nx, lfe));
	sh.CentreY = w16(fy + mul(sh.Ny, lfe));
	sh.CentreZ = w16(fz + mul(sh.Nz, lfe));

	// G is taken from the centre before the centre is slid along the ground further down, so this
	// block cannot move below that step.
	sh.Gx = w16(sh.CentreX - mul(sh.Nx, sh.Les));
	sh.Gy = w16(sh.CentreY - mul(sh.Ny, sh.Les));
	sh.Gz = w16(sh.CentreZ - mul(sh.Nz, sh.Les));

	// The exponent must start at 0: normalize leaves it between 0 and -15, and its negation
	// indexes the sixteen limits.
	sh.CentreZ_E = 0;
	normalize(sh.CentreZ, sh.CentreZ_C, sh.CentreZ_E);

	// the elevation, limited by the height
	int16_t max = max_azs[-sh.CentreZ_E];
	int16_t limited_azs = azs;
	if (azs >= 0)
	{
		if (azs > max)
			limited_azs = max;
	}
	else
	{
		max = int16_t(-max);
		// The negative side stops one unit short of the limit, so an angle equal to the limit
		// counts as limited as well. On the positive side equality leaves the angle alone, which
		// is why the test below also compares azs with max.
		if (azs <= max)
			limited_azs = w16(max + 1);
	}
	const bool limited = limited_azs != azs;

	sh.SinAZS = dsp_sin(limited_azs);
	sh.CosAZS = dsp_cos(limited_azs);
	inverse(sh.CosAZS, 0, sh.SecAZS_C1, sh.SecAZS_E1);

	int16_t c;
	int e = normalize(w16(mul(sh.CentreZ_C, sh.SecAZS_C1)), c);
	// t is CentreZ times the tangent of the limited angle, the horizontal distance from the centre
	// to the ground along the viewing direction. Moving CentreX and CentreY by it gives the ground
	// point that target starts from.
	const int32_t t = mul(clip(c, w16(sh.CentreZ_E + sh.SecAZS_E1 - e)), sh.SinAZS);
	sh.CentreX = w16(sh.CentreX + mul(sh.SinAas, t));
	sh.CentreY = w16(sh.CentreY - mul(sh.CosAas, t));
	out[2] = sh.CentreX;
	out[3] = sh.CentreY;

	out[0] = 0;
	if (limited || azs == max)
	{
		const int16_t a = azs == -0x8000 ? int16_t(-0x7fff) : azs;
		// Distance past the limit, turned into the polynomial argument x. With azs 16 above max,
		// dd goes from 16 to 15 and x is ~60 = -61; with azs equal to max, x is 3.
		int16_t dd = w16(a - max);
		if (dd >= 0)
			dd = w16(dd - 1);
		const int16_t x = w16(~(dd * 4));
		const int16_t t1 = w16(mul(x, rom(0x328)));
		const int16_t t2 = w16(mul(t1, x) + srom(0x327));
		const int16_t t3 = w16(mul(t2, x));
		out[0] = w16(-mul(t3, sh.Les));
		// An even polynomial in x corrects the cosine. SecAZS_C1 was taken before this change and
		// SecAZS_C2 is taken after it, so target and raster work with different secants.
		const int16_t q = w16(mul(x, x));
		const int16_t inner = w16(mul(q, rom(0x324)) + srom(0x325));
		const int16_t f = w16(mul(q, inner));
		sh.CosAZS = w16(sh.CosAZS + mul(f, sh.CosAZS));
	}

	sh.VOffset = w16(mul(sh.Les, sh.CosAZS));

	// Computes -VOffset / SinAZS. A zero sine gives an exponent so large that clip saturates,
	// unless VOffset is 0.
	int16_t csec, esec;
	inverse(sh.SinAZS, 0, csec, esec);
	const int e1 = normalize(sh.VOffset, c);
	const int e2 = normalize(w16(mul(c, csec)), c);
	int16_t ee = w16(esec - e1 - e2);
	// -(-0x8000) does not fit 16 bits, so it is written as 0x4000 with the exponent one higher.
	if (c == -0x8000)
	{
		c = 0x4000;
		ee = w16(ee + 1);
	}
	else
		c = w16(-c);
	out[1] = clip(c, ee);

	inverse(sh.CosAZS, 0, sh.SecAZS_C2, sh.SecAZS_E2);
}

// Gives the four matrix terms of one screen line. The common factor is the height divided by the
// line's depth term; a scales across the line, and b, which also carries the secant, scales along
// the view.
void raster(const int16_t *in, int16_t *out)
{
	int16_t c, e;
	inverse(w16(mul(in[0], sh.SinAzs) + sh.VOffset), 7, c, e);
	e = w16(e + sh.CentreZ_E);
	const int16_t c1 = w16(mul(c, sh.CentreZ_C));

	int16_t a0, b0;
	const int ea = normalize(c1, a0);
	const int16_t a = clip(a0, w16(e - ea));
	const int eb = normalize(w16(mul(c1, sh.SecAZS_C2)), b0);
	const int16_t b = clip(b0, w16(e + sh.SecAZS_E2 - eb));
	out[0] = w16(mul(sh.CosAas, a));
	out[1] = w16(mul(-sh.SinAas, b));
	out[2] = w16(mul(a, sh.SinAas));
	out[3] = w16(mul(b, sh.CosAas));
}

// Maps a screen position to the ground: the centre plus h steps across and v steps along the view,
// each scaled as in raster.
void target(const int16_t *in, int16_t *out)
{
	const int16_t h = in[0], v = in[1];
	int16_t c, e;
	inverse(w16(mul(v, sh.SinAzs) + sh.VOffset), 8, c, e);
	e = w16(e + sh.CentreZ_E);
	const int16_t c1 = w16(mul(c, sh.CentreZ_C));

	int16_t a0, b0;
	const int ea = normalize(c1, a0);
	// The factor 256 is cut to 16 bits, so h, like v below, keeps its value only from -128 to 127;
	// 128 turns into -32768.
	const int32_t p = mul(clip(a0, w16(e - ea)), w16(int32_t(h) * 256));
	int16_t x = w16(sh.CentreX + mul(p, sh.CosAas));
	int16_t y = w16(sh.CentreY - mul(p, sh.SinAas));

	const int eb = normalize(w16(mul(c1, sh.SecAZS_C1)), b0);
	const int32_t q = mul(clip(b0, w16(e + sh.SecAZS_E1 - eb)), w16(int32_t(v) * 256));
	x = w16(x + mul(-sh.SinAas, q));
	y = w16(y + mul(q, sh.CosAas));
	out[0] = x;
	out[1] = y;
}

// Projects a point onto the screen: its offset from G is measured along N for depth and along H
// and V for position, then scaled by Les over the depth.
void project(const int16_t *in, int16_t *out)
{
	int16_t px, ex, py, ey, pz, ez;
	normalize_double(int32_t(in[0]) - sh.Gx, px, ex);
	normalize_double(int32_t(in[1]) - sh.Gy, py, ey);
	normalize_double(int32_t(in[2]) - sh.Gz, pz, ez);
	ex = w16(ex - 1);
	ey = w16(ey - 1);
	ez = w16(ez - 1);

	// The three offsets need one exponent before they can be summed. The smallest belongs to the
	// largest offset, so the others are shifted down to it; the halving matches the exponents
	// lowered by one above.
	int16_t ref = ex;
	if (ey < ref)
		ref = ey;
	if (ez < ref)
		ref = ez;
	px = align(int16_t(px >> 1), ex - ref);
	py = align(int16_t(py >> 1), ey - ref);
	pz = align(int16_t(pz >> 1), ez - ref);

	const int16_t c12 = w16(-mul(px, sh.Nx) - mul(py, sh.Ny) - mul(pz, sh.Nz));
	const int r = 16 - ref;
	int32_t a = r >= 0 ? w32(int64_t(c12) * (int64_t(1) << r)) : (r > -32 ? int32_t(c12) >> -r : (c12 < 0 ? -1 : 0));
	// The right shift would keep -1 as -1 for ever, so that value is made 0 explicitly.
	a = a == -1 ? 0 : a >> 1;
	const int32_t s = w32(int64_t(a) + uint16_t(sh.Les));

	int16_t c10, e;
	normalize_double(s, c10, e);
	const int16_t e2 = w16(15 - e);
	int16_t c4, e4;
	inverse(c10, 0, c4, e4);
	const int16_t c2 = w16(mul(c4, sh.C_Les));

	int16_t c;
	int n = normalize(w16(mul(w16(mul(sh.Hy, py) + mul(sh.Hx, px)), c2)), c);
	out[0] = clip(c, w16(r + sh.E_Les - e2 - n));
	n = normalize(w16(mul(w16(mul(px, sh.Vx) + mul(sh.Vy, py) + mul(sh.Vz, pz)), c2)), c);
	out[1] = clip(c, w16(r + sh.E_Les - e2 - n));
	// The scale itself, with 7 taken off the exponent so that a ratio of 1 comes out near 0x100;
	// ratios from about 128 up saturate.
	n = normalize(c2, c);
	out[2] = clip(c, w16(e4 - e2 - 7 + sh.E_Les - n));
}

void memory_test(const int16_t *, int16_t *out) { out[0] = 0x0000; }
void memory_size(const int16_t *, int16_t *out) { out[0] = 0x0100; }

void memory_dump(const int16_t *, int16_t *out)
{
	for (int i = 0; i < 1024; i++)
		out[i] = int16_t(d.DataRom[i]);
}

struct command
{
	// Codes 1A, 2A and 3A have no routine.
	command_routine routine;   // null: freeze
	uint8_t in;
	uint16_t out;
};

#define C(r, i, o) { r, i, o }
// clang-format off
const command commands[64] = {
	/* 00 */ C(multiply, 2, 1), C(attitude_a, 4, 0), C(parameter, 7, 4), C(subjective_a, 3, 3),
	/* 04 */ C(triangle, 2, 2), C(attitude_a, 4, 0), C(project, 3, 3), C(memory_test, 1, 1),
	/* 08 */ C(radius, 3, 2), C(objective_a, 3, 3), C(raster, 1, 4), C(scalar_a, 3, 1),
	/* 0C */ C(rotate, 3, 2), C(objective_a, 3, 3), C(target, 2, 2), C(memory_test, 1, 1),
	/* 10 */ C(inverse_cmd, 2, 2), C(attitude_b, 4, 0), C(parameter, 7, 4), C(subjective_b, 3, 3),
	/* 14 */ C(gyrate, 6, 3), C(attitude_b, 4, 0), C(project, 3, 3), C(memory_dump, 1, 1024),
	/* 18 */ C(range, 4, 1), C(objective_b, 3, 3), C(nullptr, 0, 0), C(scalar_b, 3, 1),
	/* 1C */ C(polar, 6, 3), C(objective_b, 3, 3), C(target, 2, 2), C(memory_dump, 1, 1024),
	/* 20 */ C(multiply1, 2, 1), C(attitude_c, 4, 0), C(parameter, 7, 4), C(subjective_c, 3, 3),
	/* 24 */ C(triangle, 2, 2), C(attitude_c, 4, 0), C(project, 3, 3), C(memory_size, 1, 1),
	/* 28 */ C(distance, 3, 1), C(objective_c, 3, 3), C(nullptr, 0, 0), C(scalar_c, 3, 1),
	/* 2C */ C(rotate, 3, 2), C(objective_c, 3, 3), C(target, 2, 2), C(memory_size, 1, 1),
	/* 30 */ C(inverse_cmd, 2, 2), C(attitude_a, 4, 0), C(parameter, 7, 4), C(subjective_a, 3, 3),
	/* 34 */ C(gyrate, 6, 3), C(attitude_a, 4, 0), C(project, 3, 3), C(memory_dump, 1, 1024),
	/* 38 */ C(range1, 4, 1), C(objective_a, 3, 3), C(nullptr, 0, 0), C(scalar_a, 3, 1),
	/* 3C */ C(polar, 6, 3), C(objective_a, 3, 3), C(target, 2, 2), C(memory_dump, 1, 1024),
};
// clang-format on
#undef C

// A loaded command under way is one of the table's, its parameters taken
// so far fewer than it has.
void dsp1_check(running_machine *machine, void *)
{
	// While idle the command byte may hold anything, because the next access overwrites it; in the
	// other states it indexes the table and must name a real routine.
	if (d.FsmMajorState == 0)
		return;
	if (d.Command >= sizeof(commands) / sizeof(commands[0]) || commands[d.Command].routine == nullptr)
		state_refuse(machine, "the DSP-1's command");
	else if (d.FsmMajorState == 1 && d.DataCounter >= commands[d.Command].in)
		state_refuse(machine, "the DSP-1's parameter count");
}

void wait_for_command()
{
	// 0x80 in the low byte has a bit that no command has, so a read while idle, which also passes
	// through the command step, starts nothing.
	d.Dr = 0x0080;
	d.FsmMajorState = 0;
	d.Sr |= 0x04;
}

} // anonymous namespace

/* ----- ports ----- */

uint8_t dsp1_port_step(bool is_read, uint8_t data)
{
	// Once frozen, the port ignores accesses and reads as 0 until dsp1_init sets this bit again.
	if (!(d.Sr & 0x80))
		return 0;
	const bool high = (d.Sr & 0x10) != 0;
	uint8_t value = 0;
	if (is_read)
		value = uint8_t(high ? d.Dr >> 8 : d.Dr);
	else
		d.Dr = high ? uint16_t((d.Dr & 0x00ff) | (data << 8)) : uint16_t((d.Dr & 0xff00) | data);

	// Reads and writes advance the machine alike; the direction only decides whether Dr is
	// returned or changed. Command 00 takes one command byte, four parameter bytes and two result
	// bytes, low byte first in each word.
	switch (d.FsmMajorState)
	{
		case 0:
			d.Command = uint8_t(d.Dr);
			if (d.Command & 0xc0)
				break;
			if (commands[d.Command].routine == nullptr)
				d.Freeze = 1;
			else
			{
				d.Sr &= uint8_t(~0x04);
				d.DataCounter = 0;
				d.FsmMajorState = 1;
			}
			break;
		case 1:
		{
			// This bit selects the byte of Dr. If it is set after the toggle, only the low byte
			// has passed and the word is incomplete. It is clear again whenever a word ends, so
			// commands always arrive in the low byte.
			d.Sr ^= 0x10;
			if (d.Sr & 0x10)
				break;
			const command &c = commands[d.Command];
			d.ReadBuffer[d.DataCounter++] = int16_t(d.Dr);
			if (d.DataCounter < c.in)
				break;
			// The routine finishes within this access, and the first result is in Dr before the
			// next one.
			c.routine(d.ReadBuffer, d.WriteBuffer);
			if (c.out != 0)
			{
				d.Dr = uint16_t(d.WriteBuffer[0]);
				d.DataCounter = 0;
				d.FsmMajorState = 2;
			}
			else
				wait_for_command();
			break;
		}
		case 2:
		{
			d.Sr ^= 0x10;
			if (d.Sr & 0x10)
				break;
			const command &c = commands[d.Command];
			d.DataCounter++;
			// Dr is looked at only after the fourth word of a line, so 8000 has to be written in
			// place of that word; earlier it would be replaced by the next result.
			if (d.DataCounter < c.out)
				d.Dr = uint16_t(d.WriteBuffer[d.DataCounter]);
			else if (d.Command == 0x0a && d.Dr != 0x8000)
			{
				// the raster streams line after line until 8000 is written
				d.ReadBuffer[0] = w16(d.ReadBuffer[0] + 1);
				raster(d.ReadBuffer, d.WriteBuffer);
				d.DataCounter = 0;
				d.Dr = uint16_t(d.WriteBuffer[0]);
			}
			else
				wait_for_command();
			break;
		}
		default:
			break;
	}
	if (d.Freeze)
		d.Sr &= uint8_t(~0x80);
	return value;
}

uint8_t dsp1_status_read()
{
	// The flag flips on each call, so calls alternate between 0 and the status, starting with 0
	// after dsp1_init.
	d.SrLowByteAccess = ~d.SrLowByteAccess;
	return d.SrLowByteAccess == 0 ? d.Sr : 0x00;
}

/* ----- reset and state ----- */

void dsp1_init(running_machine *machine)
{
	d.Sr = 0x84;
	d.SrLowByteAccess = 0;
	d.Dr = 0x0080;
	d.Freeze = 0;
	d.FsmMajorState = 0;
	std::memset(&d.shared, 0, sizeof(d.shared));

	// words past a short region read as cleared
	std::memset(d.DataRom, 0, sizeof(d.DataRom));
	// ROM words are stored high byte first: bytes 12 34 become 0x1234. Without a region all words
	// stay 0, and bytes beyond 1024 words are ignored.
	const uint8_t *region = memory_region_base(machine, "addons");
	const uint32_t size = region != nullptr ? memory_region_size(machine, "addons") : 0;
	const uint32_t words = size / 2 < 1024 ? size / 2 : 1024;
	for (uint32_t i = 0; i < words; i++)
		d.DataRom[i] = uint16_t(region[2 * i] << 8 | region[2 * i + 1]);
}

// Registers the port state, buffers and shared values. DataRom is left out, since dsp1_init fills
// it from the region.
void dsp1_register_state(running_machine *machine)
{
#define DSP1_SAVE(name, ptr, count) \
	state_register_entry(machine, "globals", nullptr, 0, "dsp1_state." name, ptr, sizeof(*(ptr)), count, __FILE__, __LINE__)
	DSP1_SAVE("Sr", &d.Sr, 1);
	DSP1_SAVE("Dr", &d.Dr, 1);
	DSP1_SAVE("SrLowByteAccess", &d.SrLowByteAccess, 1);
	DSP1_SAVE("FsmMajorState", &d.FsmMajorState, 1);
	DSP1_SAVE("Command", &d.Command, 1);
	DSP1_SAVE("DataCounter", &d.DataCounter, 1);
	DSP1_SAVE("Freeze", &d.Freeze, 1);
	DSP1_SAVE("ReadBuffer", d.ReadBuffer, 7);
	DSP1_SAVE("WriteBuffer", d.WriteBuffer, 1024);
	static const char *const rows[9] = { "shared.MatrixA[0]", "shared.MatrixA[1]", "shared.MatrixA[2]",
		                                 "shared.MatrixB[0]", "shared.MatrixB[1]", "shared.MatrixB[2]",
		                                 "shared.MatrixC[0]", "shared.MatrixC[1]", "shared.MatrixC[2]" };
	// Each matrix is registered row by row; i = 5 is row 2 of MatrixB.
	int16_t(*const matrices[3])[3] = { sh.MatrixA, sh.MatrixB, sh.MatrixC };
	for (int i = 0; i < 9; i++)
		state_register_entry(machine, "globals", nullptr, 0, (std::string("dsp1_state.") + rows[i]).c_str(),
		                     matrices[i / 3][i % 3], 2, 3, __FILE__, __LINE__);
#define DSP1_SHARED(field) DSP1_SAVE("shared." #field, &sh.field, 1)
	DSP1_SHARED(CentreX);   DSP1_SHARED(CentreY);   DSP1_SHARED(CentreZ);   DSP1_SHARED(CentreZ_C);
	DSP1_SHARED(CentreZ_E); DSP1_SHARED(VOffset);   DSP1_SHARED(Les);       DSP1_SHARED(C_Les);
	DSP1_SHARED(E_Les);     DSP1_SHARED(SinAas);    DSP1_SHARED(CosAas);    DSP1_SHARED(SinAzs);
	DSP1_SHARED(CosAzs);    DSP1_SHARED(SinAZS);    DSP1_SHARED(CosAZS);    DSP1_SHARED(SecAZS_C1);
	DSP1_SHARED(SecAZS_E1); DSP1_SHARED(SecAZS_C2); DSP1_SHARED(SecAZS_E2); DSP1_SHARED(Nx);
	DSP1_SHARED(Ny);        DSP1_SHARED(Nz);        DSP1_SHARED(Gx);        DSP1_SHARED(Gy);
	DSP1_SHARED(Gz);        DSP1_SHARED(Hx);        DSP1_SHARED(Hy);        DSP1_SHARED(Vx);
	DSP1_SHARED(Vy);        DSP1_SHARED(Vz);
#undef DSP1_SHARED
#undef DSP1_SAVE
	// waiting for a command, taking its parameters or giving its results
	state_require_range(machine, d.FsmMajorState, 0, 2, "the DSP-1's transfer state");
	state_register_check_callback(machine, dsp1_check, nullptr);
}
