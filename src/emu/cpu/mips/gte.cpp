// gte.cpp - the geometry engine's transfers and commands.
//
// A command works on a local copy of FLAG and stores it once at the end;
// bit 31 is the OR of the summarised bits, so it is computed there too. All
// sums are exact in 64 bits; every shift is arithmetic.
#include "emu/cpu/mips/gte.h"
#include "emu/cpu/mips/psxcpu.h"

#include "emu/debug/debugcpu.h"
#include "emu/devintrf.h"
#include "emu/machine.h"

#include <array>

namespace {

// Computes one table entry in integer steps: a first guess u is worked out from the top bits of
// the divisor, then refined once in the manner of Newton-Raphson. For i = 1, d is 0x8001, u is
// 0x200, a is 0xFFFE and rcp is 0x1FFFC, so the entry is 0xFFFC. The leading 0x10000 is taken off
// so the entry fits 16 bits; divide() adds it back.
constexpr uint16_t reciprocal(uint32_t i)
{
	const int64_t d = 0x8000 + int64_t(i);
	const int64_t k = (d - 0x7FC0) >> 7;
	int64_t e = (0x40000 / (k + 0x100) + 1) / 2 - 0x101;
	// From i = 0x7FC0 up k is 0x100 and the quotient gives -1 here; the clamp holds u at 0x101 or
	// more.
	if (e < 0)
		e = 0;
	const int64_t u = e + 0x101;
	// The 0x80 terms in this line and the next round the shifts by 8; dropping them would change
	// table entries.
	const int64_t a = (0x2000080 - d * u) >> 8;
	const int64_t rcp = (0x80 + a * u) >> 8;
	return uint16_t(rcp - 0x10000);
}

// Entry 0 keeps its zero initialisation. divide() reaches it when its scaled divisor is exactly
// 0x10000, where 0x10000 + 0 is the exact factor.
constexpr std::array<uint16_t, 0x8000> make_reciprocals()
{
	std::array<uint16_t, 0x8000> t{};
	for (uint32_t i = 1; i < 0x8000; i++)
		t[i] = reciprocal(i);
	return t;
}

enum
{
	VXY0 = 0, VZ0 = 1, RGB = 6, OTZ = 7, IR0 = 8, IR1 = 9, SXY0 = 12, SXY1 = 13, SXY2 = 14, SXYP = 15,
	SZ0 = 16, SZ3 = 19, RGB0 = 20, RGB1 = 21, RGB2 = 22, MAC0 = 24, MAC1 = 25, IRGB = 28, ORGB = 29,
	LZCS = 30, LZCR = 31
};

// TRX, RBK and RFC each start three consecutive words, reached as base + n - 1. They lie 8 apart,
// which mvmva() relies on when it computes TRX + 8 * cv.
enum
{
	TRX = 5, RBK = 13, RFC = 21, OFX = 24, OFY = 25, H = 26, DQA = 27, DQB = 28, ZSF3 = 29, ZSF4 = 30
};

// The bases are 8 apart so that mvmva() can form one as 8 * mx.
enum { MATRIX_ROTATION = 0, MATRIX_LIGHT = 8, MATRIX_COLOUR = 16 };

inline int32_t lo16s(uint32_t w) { return int16_t(w & 0xFFFF); }
inline int32_t hi16s(uint32_t w) { return int16_t(w >> 16); }
// The setters replace one half and keep the other, so a 16-bit register may hold stale upper bits;
// readers go through lo16s or mask the word.
inline void set_lo16(uint32_t &w, int64_t v) { w = (w & 0xFFFF0000u) | (uint32_t(v) & 0xFFFF); }
inline void set_hi16(uint32_t &w, int64_t v) { w = (w & 0x0000FFFFu) | (uint32_t(v) << 16); }

// Counts the leading bits equal to the sign bit: 0xFFFF0000 inverts to 0x0000FFFF and gives 16.
// Both 0 and 0xFFFFFFFF give 32, tested apart because __builtin_clz is undefined for 0.
inline uint32_t leading_bits(uint32_t v)
{
	if (v & 0x80000000u)
		v = ~v;
	return v == 0 ? 32 : uint32_t(__builtin_clz(v));
}

// IR1-IR3 as 5-bit colour components in bits 0-14.
uint32_t packed_ir_colour(const uint32_t *dr)
{
	uint32_t out = 0;
	for (int n = 0; n < 3; n++)
	{
		// IR 0x0F80 gives 31 and larger values stay at 31; negative ones become 0. No flag is
		// raised here.
		int32_t c = lo16s(dr[IR1 + n]) >> 7;
		c = c < 0 ? 0 : c > 31 ? 31 : c;
		out |= uint32_t(c) << (5 * n);
	}
	return out;
}

// One command's working context: the register files, its shift, IR lower
// bound and the flags gathered so far.
struct gte_op
{
	uint32_t *dr;
	uint32_t *cr;
	int       shift;
	// Either 0 or -0x8000; the steps that must ignore the command's choice pass their own bound to
	// saturate().
	int32_t   lower;
	uint32_t  flag = 0;

	// The accessors read the live registers, so a step sees what the step before it stored. Index
	// 0 reaches IR0 and MAC0; colour() and far() count from 1.
	int32_t ir(int n) const { return lo16s(dr[IR0 + n]); }
	int32_t mac(int n) const { return int32_t(dr[MAC0 + n]); }
	int32_t vx(int k) const { return lo16s(dr[VXY0 + 2 * k]); }
	int32_t vy(int k) const { return hi16s(dr[VXY0 + 2 * k]); }
	int32_t vz(int k) const { return lo16s(dr[VZ0 + 2 * k]); }
	int32_t colour(int n) const { return (dr[RGB] >> (8 * (n - 1))) & 0xFF; }
	int32_t far(int n) const { return int32_t(cr[RFC + n - 1]); }

	// Element (row, col), 1-based, of the matrix whose group starts at base.
	int32_t element(int base, int row, int col) const
	{
		// Elements run row by row, two to a word, low half first: (2, 1) is i = 3, the high half
		// of word base + 1, and (3, 3) is i = 8, the low half of word base + 4.
		const int i = (row - 1) * 3 + (col - 1);
		const uint32_t w = cr[base + i / 2];
		return (i & 1) ? hi16s(w) : lo16s(w);
	}

	void mac_flags(int n, int64_t v)
	{
		if (v > 0x7FFFFFFFLL)
			flag |= 0x80000000u >> n;          // bits 30, 29, 28
		else if (v < -0x80000000LL)
			flag |= 0x10000000u >> n;          // bits 27, 26, 25
	}

	// Flagged accumulate: the sum shifted, checked, then truncated into MACn.
	int32_t accumulate(int n, int64_t sum, int by)
	{
		// The range check needs the full 64-bit value, so it comes before the truncation.
		const int64_t v = sum >> by;
		mac_flags(n, v);
		dr[MAC0 + n] = uint32_t(v);
		return int32_t(v);
	}
	// Stores without a range check: bits above 32 are dropped and no flag is set.
	void plain(int n, int64_t sum, int by) { dr[MAC0 + n] = uint32_t(sum >> by); }

	// Sets flags but stores nothing; the caller writes MAC0 itself where it wants the value kept.
	void mac0_check(int64_t v)
	{
		if (v > 0x7FFFFFFFLL)
			flag |= 1u << 16;
		else if (v < -0x80000000LL)
			flag |= 1u << 15;
	}

	// The IRn flag bit: 24, 23, 22.
	int32_t clamp_flag_ir(int n, int64_t v, int32_t low)
	{
		if (v < low || v > 0x7FFF)
		{
			flag |= 0x02000000u >> n;
			return v < low ? low : 0x7FFF;
		}
		return int32_t(v);
	}

	// Derives IR1-IR3 from MAC1-MAC3, so the MACs must be final by now. The old IR values are
	// lost, and a step that needs them has to read them first.
	void saturate(int32_t low)
	{
		for (int n = 1; n <= 3; n++)
			set_lo16(dr[IR0 + n], clamp_flag_ir(n, mac(n), low));
	}

	// Turns MAC1-MAC3 into a colour and pushes it into the FIFO, with the top byte taken from RGB.
	// It reads MAC rather than IR: 0x0800 becomes 0x80, while 0x1000 becomes 0x100, is cut to 0xFF
	// and sets the component's flag.
	void push_colour()
	{
		uint32_t c = dr[RGB] & 0xFF000000u;
		for (int n = 1; n <= 3; n++)
		{
			int32_t v = mac(n) >> 4;
			if (v < 0 || v > 0xFF)
			{
				flag |= 0x00400000u >> n;       // bits 21, 20, 19
				v = v < 0 ? 0 : 0xFF;
			}
			c |= uint32_t(v) << (8 * (n - 1));
		}
		dr[RGB0] = dr[RGB1];
		dr[RGB1] = dr[RGB2];
		dr[RGB2] = c;
	}

	// The perspective division of H by SZ3.
	int64_t divide()
	{
		const uint32_t h = cr[H] & 0xFFFF;
		const uint32_t z = dr[SZ3] & 0xFFFF;
		// A zero z always leaves here, since h >= 0 holds; otherwise the scaling loop below would
		// never end.
		if ((h & 0x8000) || h >= 2 * z)
		{
			flag |= 1u << 17;
			return 0x1FFFF;
		}
		uint32_t d = z;
		int s = 0;
		// Doubles d until it lies in 0x8001-0x10000, the span the table covers. A power of two
		// ends on 0x10000 and so picks entry 0.
		while (d <= 0x8000)
		{
			d <<= 1;
			s++;
		}
		const uint64_t r = 0x10000 + gte_reciprocal_table[d & 0x7FFF];
		// The quotient has 16 fraction bits and is rounded. With h = 0x100 and z = 0x200, s is 7
		// and r is 0x10000, giving 0x8000, one half.
		uint64_t q = ((uint64_t(h) * r << s) + 0x8000) >> 16;
		if (q > 0x1FFFF)
		{
			flag |= 1u << 17;
			q = 0x1FFFF;
		}
		return int64_t(q);
	}

	// Transforms vertex k, pushes its depth and screen position into their FIFOs and derives IR0
	// from the quotient. last_checks governs the MAC0 overflow flags of the two screen sums; the
	// depth sum is checked either way.
	void perspective(int k, bool last_checks)
	{
		// Multiplying the translation by 4096 lines it up with the 12 fraction bits that the shift
		// removes.
		for (int n = 1; n <= 3; n++)
			accumulate(n, int64_t(int32_t(cr[TRX + n - 1])) * 4096 + int64_t(element(MATRIX_ROTATION, n, 1)) * vx(k) +
			               int64_t(element(MATRIX_ROTATION, n, 2)) * vy(k) + int64_t(element(MATRIX_ROTATION, n, 3)) * vz(k),
			           12);
		saturate(-0x8000);
		for (int i = 0; i < 3; i++)
			set_lo16(dr[SZ0 + i], dr[SZ0 + i + 1]);
		// The depth comes from MAC3, not the saturated IR3, since it may reach 0xFFFF. It must be
		// in SZ3 before divide(), which reads it there.
		int32_t z = mac(3);
		if (z < 0 || z > 0xFFFF)
		{
			flag |= 1u << 18;
			z = z < 0 ? 0 : 0xFFFF;
		}
		set_lo16(dr[SZ3], z);
		const int64_t q = divide();
		// The FIFO moves before SXY2 is rewritten one half at a time; later, the old position
		// would be lost.
		dr[SXY0] = dr[SXY1];
		dr[SXY1] = dr[SXY2];
		const int64_t sx = ir(1) * q + int32_t(cr[OFX]);
		const int64_t sy = ir(2) * q + int32_t(cr[OFY]);
		if (last_checks)
			mac0_check(sx);
		set_lo16(dr[SXY2], screen(sx >> 16, 1u << 14));
		if (last_checks)
			mac0_check(sy);
		set_hi16(dr[SXY2], screen(sy >> 16, 1u << 13));
		const int64_t dq = int64_t(lo16s(cr[DQA])) * q + int32_t(cr[DQB]);
		mac0_check(dq);
		dr[MAC0] = uint32_t(dq);
		// IR0 is taken from the truncated 32-bit MAC0, so a sum that overflowed is clamped by its
		// wrapped value.
		int32_t i0 = int32_t(dr[MAC0]) >> 12;
		if (i0 < 0 || i0 > 0xFFF)
		{
			flag |= 1u << 12;
			i0 = i0 < 0 ? 0 : 0xFFF;
		}
		set_lo16(dr[IR0], i0);
	}

	// Clamps a screen coordinate to -0x400..0x3FF and raises the flag bit the caller names, one
	// for x and another for y.
	int32_t screen(int64_t v, uint32_t bit)
	{
		if (v < -0x400 || v > 0x3FF)
		{
			flag |= bit;
			return v < 0 ? -0x400 : 0x3FF;
		}
		return int32_t(v);
	}

	// DPCS and INTPL: interpolate towards the far colour from base * 16
	// (colour C * 16 or IRn), adding top (C * 65536 or IRn * 4096).
	void interpolate(const int64_t base[3], const int64_t top[3])
	{
		int32_t u[3];
		for (int n = 1; n <= 3; n++)
		{
			// The difference is checked unshifted, then scaled by 12 - shift, so that the product
			// with IR0 has matching fraction bits for either shift.
			const int64_t t = int64_t(far(n)) - base[n - 1];
			mac_flags(n, t);
			const int32_t shifted = int32_t(uint32_t(uint64_t(t) << (12 - shift)));
			u[n - 1] = clamp_flag_ir(n, shifted, -0x8000);
		}
		// This sum wraps to 32 bits without a flag. For C = 0x80, far colour 0, shift 12 and IR0 =
		// 0x800, u is -0x800 and MAC becomes 0x400, which push_colour() turns into 0x40, halfway.
		for (int n = 1; n <= 3; n++)
			dr[MAC0 + n] = uint32_t(int32_t(int64_t(u[n - 1]) * ir(0) + top[n - 1]) >> shift);
		saturate(lower);
		push_colour();
	}

	// Light matrix times vertex k, left in IR1-IR3 as non-negative intensities for colour_step()
	// to consume.
	void light(int k)
	{
		for (int n = 1; n <= 3; n++)
			plain(n, int64_t(element(MATRIX_LIGHT, n, 1)) * vx(k) + int64_t(element(MATRIX_LIGHT, n, 2)) * vy(k) +
			             int64_t(element(MATRIX_LIGHT, n, 3)) * vz(k),
			      12);
		saturate(0);
	}

	// Background colour plus colour matrix times IR1-IR3. The input is either what light() left
	// or, for CC and CDP, what the program loaded.
	void colour_step()
	{
		const int64_t i1 = ir(1), i2 = ir(2), i3 = ir(3);
		for (int n = 1; n <= 3; n++)
			accumulate(n, int64_t(int32_t(cr[RBK + n - 1])) * 4096 + element(MATRIX_COLOUR, n, 1) * i1 +
			                  element(MATRIX_COLOUR, n, 2) * i2 + element(MATRIX_COLOUR, n, 3) * i3,
			           12);
		saturate(0);
	}

	// Scales the input colour by IR: colour 0x80 with IR 0x1000 gives MAC 0x800, which is pushed
	// as 0x80 again, so 0x1000 acts as 1.0.
	void modulate()
	{
		for (int n = 1; n <= 3; n++)
			plain(n, int64_t(colour(n)) * ir(n), 8);
		saturate(0);
	}

	// Does the work of modulate() and moves the result towards the far colour by IR0; with IR0 at
	// 0 it gives the same MAC values as modulate(). IR1-IR3 are still the inputs throughout the
	// loop, as accumulate() touches MAC alone.
	void depth()
	{
		for (int n = 1; n <= 3; n++)
		{
			const int64_t c = colour(n), i = ir(n);
			const int64_t p = c * 16 * i;
			const int32_t x = clamp_flag_ir(n, int32_t(uint32_t(int64_t(far(n)) - ((c * i) >> 8))), -0x8000);
			accumulate(n, int64_t(x) * ir(0) + p, 12);
		}
		saturate(0);
	}

	void mvmva(uint32_t command)
	{
		const int mx = (command >> 17) & 3, v = (command >> 15) & 3, cv = (command >> 13) & 3;
		int32_t x, y, z;
		// Selector 3 takes the vector from IR1-IR3 instead of a vertex register.
		if (v == 3)
			x = ir(1), y = ir(2), z = ir(3);
		else
			x = vx(v), y = vy(v), z = vz(v);
		for (int n = 1; n <= 3; n++)
		{
			// Selector 3 means no translation here, and no matrix in the test below.
			int64_t sum = cv == 3 ? 0 : int64_t(int32_t(cr[TRX + 8 * cv + n - 1])) * 4096;
			if (mx != 3)
				sum += int64_t(element(8 * mx, n, 1)) * x + int64_t(element(8 * mx, n, 2)) * y +
				       int64_t(element(8 * mx, n, 3)) * z;
			accumulate(n, sum, shift);
		}
		saturate(lower);
	}

	void dpct()
	{
		const uint32_t old[3] = { dr[RGB0], dr[RGB1], dr[RGB2] };
		uint32_t out[3];
		for (int k = 0; k < 3; k++)
		{
			int64_t m[3];
			for (int n = 1; n <= 3; n++)
			{
				const int64_t c = (old[k] >> (8 * (n - 1))) & 0xFF;
				const int32_t x = clamp_flag_ir(n, int32_t(uint32_t(int64_t(far(n)) - c * 16)), -0x8000);
				const int64_t v = (int64_t(x) * ir(0) + c * 65536) >> 12;
				mac_flags(n, v);
				m[n - 1] = int32_t(uint32_t(v));
				// Called for its flag alone: the first two colours never reach IR, but their
				// overflow still counts.
				if (k < 2)
					clamp_flag_ir(n, m[n - 1], -0x8000);
			}
			// MAC and IR end up holding the third colour; saturate() leaves IR0, the factor of the
			// loop, untouched.
			if (k == 2)
			{
				for (int n = 1; n <= 3; n++)
					dr[MAC0 + n] = uint32_t(m[n - 1]);
				saturate(-0x8000);
			}
			uint32_t c = dr[RGB] & 0xFF000000u;
			for (int n = 1; n <= 3; n++)
			{
				int64_t b = m[n - 1] >> 4;
				if (b < 0 || b > 0xFF)
				{
					flag |= 0x00400000u >> n;
					b = b < 0 ? 0 : 0xFF;
				}
				c |= uint32_t(b) << (8 * (n - 1));
			}
			out[k] = c;
		}
		dr[RGB0] = out[0];
		dr[RGB1] = out[1];
		dr[RGB2] = out[2];
	}
};

// The words each command number accepts: 0 any word, else a check.
bool accepted(uint32_t c)
{
	// The word must already be masked to 25 bits, or the exact comparisons below would fail.
	const uint32_t upper = (c >> 20) & 0x1F;
	switch (c & 0x3F)
	{
	case 0x01: return c == 0x0180001;
	case 0x06: case 0x0C: case 0x10: case 0x11: case 0x28: case 0x2D: case 0x2E: return true;
	case 0x12: return upper == 4;
	case 0x13: return c == 0x0E80413;
	case 0x14: return c == 0x1280414;
	case 0x16: return c == 0x0F80416;
	case 0x1B: return c == 0x108041B || c == 0x118041B;
	case 0x1C: return c == 0x138041C;
	case 0x1E: return c == 0x0C8041E;
	case 0x20: return c == 0x0D80420;
	case 0x2A: return c == 0x0F8002A;
	case 0x30: return c == 0x0280030;
	case 0x3D: return upper == 0x19 || upper == 0x09;
	case 0x3E: return upper == 0x1A;
	case 0x3F: return c == 0x108043F || c == 0x118043F;
	default: return false;
	}
}

// The report needs no device, but the debugger calls do, so a CPU without one stops after the log
// line.
void unknown_command(psxcpu_state *cpu, uint32_t command)
{
	popup_message("unknown GTE op %08x", command);
	logerror("%08x: unknown GTE op %08x\n", cpu->pc, command);
	if (cpu->device == nullptr)
		return;
	running_machine *machine = cpu->device->machine;
	if ((machine->debug_flags & DEBUG_FLAG_ENABLED) != 0)
		debug_cpu_halt_with_message(debug_cpu_get_visible_cpu(machine), "Internal breakpoint\n");
	if ((machine->debug_flags & DEBUG_FLAG_CALL_HOOK) != 0)
		debug_cpu_instruction_hook(cpu->device, cpu->pc);
}

} // namespace

// Built as constexpr so that the assertion can test entries at compile time; the exported array,
// declared extern in the header, is a copy.
constexpr std::array<uint16_t, 0x8000> reciprocals = make_reciprocals();
static_assert(reciprocals[1] == 0xFFFC && reciprocals[0x40] == 0xFF01 && reciprocals[0x2000] == 0x999A &&
              reciprocals[0x4000] == 0x5555 && reciprocals[0x7FFE] == 0x0001 && reciprocals[0x7FFF] == 0x0000,
              "reciprocal table");
const std::array<uint16_t, 0x8000> gte_reciprocal_table = reciprocals;

uint32_t gte_data_read(psxcpu_state *cpu, int n)
{
	uint32_t *dr = cpu->cp2dr;
	switch (n)
	{
	case 1: case 3: case 5: case 8: case 9: case 10: case 11:
		dr[n] = uint32_t(lo16s(dr[n]));
		break;
	case 7: case 16: case 17: case 18: case 19:
		dr[n] &= 0xFFFF;
		break;
	case SXYP:
		dr[SXYP] = dr[SXY2];
		break;
	// Both are recomputed from IR1-IR3 on each read, so a value stored in either by a write is not
	// what a read returns.
	case IRGB: case ORGB:
		dr[n] = packed_ir_colour(dr);
		break;
	default:
		break;
	}
	return dr[n];
}

void gte_data_write(psxcpu_state *cpu, int n, uint32_t value)
{
	uint32_t *dr = cpu->cp2dr;
	switch (n)
	{
	case SXYP:
		dr[SXY0] = dr[SXY1];
		dr[SXY1] = dr[SXY2];
		dr[SXY2] = value;
		dr[SXYP] = value;
		break;
	case IRGB:
		// Each 5-bit field lands in bits 7-11 of its IR register, where packed_ir_colour() looks
		// for it: a full third field, 0x7C00, becomes 0x0F80.
		set_lo16(dr[IR1], (value & 0x1F) << 7);
		set_lo16(dr[IR1 + 1], (value & 0x3E0) << 2);
		set_lo16(dr[IR1 + 2], (value & 0x7C00) >> 3);
		dr[IRGB] = value;
		break;
	case LZCS:
		dr[LZCS] = value;
		dr[LZCR] = leading_bits(value);
		break;
	case LZCR:
		break;
	default:
		dr[n] = value;
		break;
	}
}

uint32_t gte_control_read(psxcpu_state *cpu, int n)
{
	return cpu->cp2cr[n];
}

void gte_control_write(psxcpu_state *cpu, int n, uint32_t value)
{
	switch (n)
	{
	case 4: case 12: case 20: case H: case DQA: case ZSF3: case ZSF4:
		cpu->cp2cr[n] = uint32_t(lo16s(value));
		break;
	case GTE_FLAG:
		// Bit 31 is never taken from the value: writing 0x80001000 stores 0x00001000, as bit 12 is
		// not a summarised one.
		value &= 0x7FFFF000u;
		cpu->cp2cr[n] = value | ((value & GTE_FLAG_SUMMARISED) ? GTE_FLAG_ERROR : 0);
		break;
	default:
		cpu->cp2cr[n] = value;
		break;
	}
}

void gte_execute_command(psxcpu_state *cpu, uint32_t command)
{
	command &= 0x1FFFFFF;
	if (!accepted(command))
	{
		unknown_command(cpu, command);
		return;
	}
	// Bit 19 selects a shift of 12 and bit 10 an IR lower bound of 0; several cases below override
	// one or both.
	gte_op g{ cpu->cp2dr, cpu->cp2cr, (command & (1u << 19)) ? 12 : 0, (command & (1u << 10)) ? 0 : -0x8000 };
	uint32_t *dr = g.dr;
	switch (command & 0x3F)
	{
	case 0x01:   // RTPS
		g.shift = 12, g.lower = -0x8000;
		g.perspective(0, true);
		break;
	case 0x30:   // RTPT
		g.shift = 12, g.lower = -0x8000;
		// Each pass pushes the FIFOs, so SXY0-SXY2 end in vertex order, while MAC, IR and IR0 keep
		// the last vertex's results.
		for (int k = 0; k < 3; k++)
			g.perspective(k, false);
		break;
	case 0x06:   // NCLIP
	{
		const int64_t x0 = lo16s(dr[SXY0]), y0 = hi16s(dr[SXY0]);
		const int64_t x1 = lo16s(dr[SXY1]), y1 = hi16s(dr[SXY1]);
		const int64_t x2 = lo16s(dr[SXY2]), y2 = hi16s(dr[SXY2]);
		// Twice the signed area of the screen triangle: (0,0), (1,0), (0,1) gives 1, and swapping
		// two vertices gives -1.
		const int64_t s = x0 * y1 + x1 * y2 + x2 * y0 - x0 * y2 - x1 * y0 - x2 * y1;
		g.mac0_check(s);
		dr[MAC0] = uint32_t(s);
		break;
	}
	case 0x0C:   // OP
	{
		const int64_t i1 = g.ir(1), i2 = g.ir(2), i3 = g.ir(3);
		// The diagonal of the rotation matrix serves as the second vector of a cross product with
		// IR1-IR3.
		const int64_t d1 = g.element(MATRIX_ROTATION, 1, 1), d2 = g.element(MATRIX_ROTATION, 2, 2),
		              d3 = g.element(MATRIX_ROTATION, 3, 3);
		g.plain(1, i3 * d2 - i2 * d3, g.shift);
		g.plain(2, i1 * d3 - i3 * d1, g.shift);
		g.plain(3, i2 * d1 - i1 * d2, g.shift);
		g.saturate(g.lower);
		break;
	}
	case 0x10:   // DPCS
	{
		int64_t base[3], top[3];
		for (int n = 1; n <= 3; n++)
			base[n - 1] = g.colour(n) * 16, top[n - 1] = int64_t(g.colour(n)) * 65536;
		g.interpolate(base, top);
		break;
	}
	case 0x11:   // INTPL
	{
		int64_t base[3], top[3];
		for (int n = 1; n <= 3; n++)
			base[n - 1] = g.ir(n), top[n - 1] = int64_t(g.ir(n)) * 4096;
		g.interpolate(base, top);
		break;
	}
	case 0x12:   // MVMVA
		g.mvmva(command);
		break;
	case 0x28:   // SQR
		for (int n = 1; n <= 3; n++)
			g.plain(n, int64_t(g.ir(n)) * g.ir(n), g.shift);
		g.saturate(g.lower);
		break;
	case 0x2D:   // AVSZ3
	case 0x2E:   // AVSZ4
	{
		const bool four = (command & 0x3F) == 0x2E;
		const int64_t zsf = lo16s(g.cr[four ? ZSF4 : ZSF3]);
		int64_t s = 0;
		// Three depths means SZ1-SZ3, the newest ones. With each at 0x300 and ZSF3 = 0x555 the sum
		// is 0x2FFD00 and OTZ is 0x2FF.
		for (int i = four ? 0 : 1; i <= 3; i++)
			s += zsf * int64_t(dr[SZ0 + i] & 0xFFFF);
		g.mac0_check(s);
		int64_t otz = s >> 12;
		if (otz < 0 || otz > 0xFFFF)
		{
			g.flag |= 1u << 18;
			otz = otz < 0 ? 0 : 0xFFFF;
		}
		set_lo16(dr[OTZ], otz);
		dr[MAC0] = uint32_t(s);
		break;
	}
	case 0x3D:   // GPF
		for (int n = 1; n <= 3; n++)
			g.plain(n, int64_t(g.ir(0)) * g.ir(n), g.shift);
		g.saturate(-0x8000);
		g.push_colour();
		break;
	case 0x3E:   // GPL
		// The old MACn is scaled up by the shift before the product is added, so it survives the
		// shift back down unchanged.
		for (int n = 1; n <= 3; n++)
			g.accumulate(n, int64_t(g.mac(n)) * (int64_t(1) << g.shift) + int64_t(g.ir(0)) * g.ir(n), g.shift);
		g.saturate(-0x8000);
		g.push_colour();
		break;
	case 0x2A:   // DPCT
		g.shift = 12;
		g.dpct();
		break;
	// Each step takes its input from the IR registers the step before it filled, so their order is
	// fixed. The three-vertex forms push three times, leaving vertex 0's colour in RGB0 and vertex
	// 2's in RGB2.
	default:     // the lighting commands: shift 12, IR lower bound 0
		g.shift = 12, g.lower = 0;
		switch (command & 0x3F)
		{
		case 0x1E:   // NCS
			g.light(0), g.colour_step(), g.push_colour();
			break;
		case 0x20:   // NCT
			for (int k = 0; k < 3; k++)
				g.light(k), g.colour_step(), g.push_colour();
			break;
		case 0x1B:   // NCCS
			g.light(0), g.colour_step(), g.modulate(), g.push_colour();
			break;
		case 0x3F:   // NCCT
			for (int k = 0; k < 3; k++)
				g.light(k), g.colour_step(), g.modulate(), g.push_colour();
			break;
		case 0x1C:   // CC
			g.colour_step(), g.modulate(), g.push_colour();
			break;
		case 0x13:   // NCDS
			g.light(0), g.colour_step(), g.depth(), g.push_colour();
			break;
		case 0x16:   // NCDT
			for (int k = 0; k < 3; k++)
				g.light(k), g.colour_step(), g.depth(), g.push_colour();
			break;
		case 0x14:   // CDP
			g.colour_step(), g.depth(), g.push_colour();
			break;
		}
		break;
	}
	// FLAG is replaced, not added to, so it describes the latest accepted command alone.
	g.cr[GTE_FLAG] = g.flag | ((g.flag & GTE_FLAG_SUMMARISED) ? GTE_FLAG_ERROR : 0);
}
