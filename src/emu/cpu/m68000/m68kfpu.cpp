// m68kfpu.cpp - the floating-point unit of the 68030 and 68040 class: its
// operand formats and effective addresses, packed decimal, the constant ROM,
// the general instructions, FMOVE and FMOVEM, FBcc and the 32 conditions,
// FSAVE and FRESTORE. Arithmetic is the software floating point's at its
// initial settings (nearest even, extended): FPCR is stored and returned
// only, and no FPU exception is taken. The 68881's transcendental functions
// are the host's long double library's. The 68040 leaves those to software
// through line F and adds forms rounded to single and double.
#include "emu/cpu/m68000/m68kfpu.h"
#include "emu/cpu/m68000/m68kea.h"
#include "emu/machine.h"
#include "lib/float/softfloat.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

using namespace m68k_ea;

namespace {

floatx80 fp(const m68k_floatx80 &r) { return { r.high, r.low }; }
m68k_floatx80 to_reg(floatx80 v) { return { v.sign_exponent, v.significand }; }

/* ----- effective addresses ----- */

// An effective address the instruction cannot take: unwinds to the
// instruction's handler, which takes line F as the chip does.
struct illegal_address
{
};

[[noreturn]] void unhandled_mode(m68k_state *, const char *, int, int) { throw illegal_address(); }

// The address of a memory operand of `size` bytes. Postincrement steps the
// register after the address is taken, predecrement before.
uint32_t operand_address(m68k_state *m, int mode, int reg, uint32_t size, bool &pcrel, const char *routine)
{
	pcrel = false;
	uint32_t &an = m->dar[8 + reg];
	switch (mode)
	{
		case 2: return an;
		case 3:
		{
			const uint32_t a = an;
			an += size;
			return a;
		}
		case 4: return an -= size;
		case 5: return an + sext<2>(fetch_imm_16(m));
		case 6: return ea_indexed(m, an);
		case 7:
			switch (reg)
			{
				case 0: return sext<2>(fetch_imm_16(m));
				case 1: return fetch_imm_32(m);
				case 2:
				{
					pcrel = true;
					const uint32_t base = m->pc;
					return base + sext<2>(fetch_imm_16(m));
				}
				case 3: pcrel = true; return ea_indexed(m, m->pc);
			}
			break;
	}
	unhandled_mode(m, routine, mode, reg);
}

// The address of a control form: (An), (d16,An), (d8,An,Xn), (xxx).W,
// (xxx).L and, read only, the PC-relative ones.
uint32_t control_address(m68k_state *m, uint32_t mode, uint32_t reg, bool write)
{
	if (mode < 2 || mode == 3 || mode == 4 || (mode == 7 && reg > (write ? 1u : 3u)))
		unhandled_mode(m, "control", int(mode), int(reg));
	bool pcrel;
	return operand_address(m, int(mode), int(reg), 0, pcrel, "control");
}

// A byte or a word: the low bits of a data register or of one immediate word.
template<int S> uint32_t read_small(m68k_state *m, int ea)
{
	constexpr uint32_t mask = S == 1 ? 0xff : 0xffff;
	const int mode = ea >> 3, reg = ea & 7;
	if (mode == 0)
		return m->dar[reg] & mask;
	if (mode == 7 && reg == 4)
		return fetch_imm_16(m) & mask;
	bool pcrel;
	const uint32_t a = operand_address(m, mode, reg, S, pcrel, S == 1 ? "READ_EA_8" : "READ_EA_16");
	if (S == 1)
		return pcrel ? pcrel_read_8(m, a) : bus_read_8(m, a);
	return pcrel ? pcrel_read_16(m, a) : bus_read_16(m, a, data_fc(m));
}
uint32_t read_8(m68k_state *m, int ea) { return read_small<1>(m, ea); }
uint32_t read_16(m68k_state *m, int ea) { return read_small<2>(m, ea); }

uint32_t read_32(m68k_state *m, int ea)
{
	const int mode = ea >> 3, reg = ea & 7;
	if (mode == 0)
		return m->dar[reg];
	if (mode == 7 && reg == 4)
		return fetch_imm_32(m);
	bool pcrel;
	const uint32_t a = operand_address(m, mode, reg, 4, pcrel, "READ_EA_32");
	return pcrel ? pcrel_read_32(m, a) : bus_read_32(m, a, data_fc(m));
}

uint64_t read_64(m68k_state *m, int ea)
{
	const int mode = ea >> 3, reg = ea & 7;
	if (mode == 7 && reg == 4)
	{
		const uint64_t high = fetch_imm_32(m);
		return (high << 32) | fetch_imm_32(m);
	}
	if (mode < 2)
		unhandled_mode(m, "READ_EA_64", mode, reg);
	bool pcrel;
	const uint32_t a = operand_address(m, mode, reg, 8, pcrel, "READ_EA_64");
	if (pcrel)
		return (uint64_t(pcrel_read_32(m, a)) << 32) | pcrel_read_32(m, a + 4);
	const uint64_t high = bus_read_32(m, a, data_fc(m));
	return (high << 32) | bus_read_32(m, a + 4, data_fc(m));
}

// The address of a 12-byte operand (extended or packed); no register or immediate form.
uint32_t address_12(m68k_state *m, int ea, bool &pcrel, const char *routine)
{
	const int mode = ea >> 3, reg = ea & 7;
	if (mode < 2 || (mode == 7 && reg > 3))
		unhandled_mode(m, routine, mode, reg);
	return operand_address(m, mode, reg, 12, pcrel, routine);
}

uint32_t data_read_32(m68k_state *m, uint32_t a, bool pcrel)
{
	return pcrel ? pcrel_read_32(m, a) : bus_read_32(m, a, data_fc(m));
}

floatx80 load_extended(m68k_state *m, uint32_t a, bool pcrel)
{
	floatx80 v;
	v.sign_exponent = uint16_t(pcrel ? pcrel_read_16(m, a) : bus_read_16(m, a, data_fc(m)));
	const uint64_t high = data_read_32(m, a + 4, pcrel);
	v.significand = (high << 32) | data_read_32(m, a + 8, pcrel);
	return v;
}

void store_extended(m68k_state *m, uint32_t a, floatx80 v)
{
	bus_write_16(m, a, data_fc(m), v.sign_exponent);
	bus_write_16(m, a + 2, data_fc(m), 0);
	bus_write_32(m, a + 4, data_fc(m), uint32_t(v.significand >> 32));
	bus_write_32(m, a + 8, data_fc(m), uint32_t(v.significand));
}

// The register and immediate forms write nothing to memory; An takes only longs.
bool write_register(m68k_state *m, int ea, uint32_t value, uint32_t mask, const char *routine)
{
	const int mode = ea >> 3, reg = ea & 7;
	if (mode == 0)
	{
		m->dar[reg] = value & mask;
		return true;
	}
	if (mode == 1)
	{
		if (mask != 0xffffffffu)
			unhandled_mode(m, routine, mode, reg);
		m->dar[8 + reg] = value;
		return true;
	}
	if (mode == 7 && reg > 3)
		unhandled_mode(m, routine, mode, reg);
	return false;
}

void write_8(m68k_state *m, int ea, uint32_t value)
{
	if (write_register(m, ea, value, 0xff, "WRITE_EA_8"))
		return;
	bool pcrel;
	bus_write_8(m, operand_address(m, ea >> 3, ea & 7, 1, pcrel, "WRITE_EA_8"), value);
}

void write_16(m68k_state *m, int ea, uint32_t value)
{
	if (write_register(m, ea, value, 0xffff, "WRITE_EA_16"))
		return;
	bool pcrel;
	bus_write_16(m, operand_address(m, ea >> 3, ea & 7, 2, pcrel, "WRITE_EA_16"), data_fc(m), value);
}

void write_32(m68k_state *m, int ea, uint32_t value)
{
	if (write_register(m, ea, value, 0xffffffffu, "WRITE_EA_32"))
		return;
	bool pcrel;
	bus_write_32(m, operand_address(m, ea >> 3, ea & 7, 4, pcrel, "WRITE_EA_32"), data_fc(m), value);
}

void write_64(m68k_state *m, int ea, uint64_t value)
{
	const int mode = ea >> 3, reg = ea & 7;
	if (mode < 2 || (mode == 7 && reg > 1))
		unhandled_mode(m, "WRITE_EA_64", mode, reg);
	bool pcrel;
	const uint32_t a = operand_address(m, mode, reg, 8, pcrel, "WRITE_EA_64");
	bus_write_32(m, a, data_fc(m), uint32_t(value >> 32));
	bus_write_32(m, a + 4, data_fc(m), uint32_t(value));
}

uint32_t write_address_12(m68k_state *m, int ea, const char *routine)
{
	const int mode = ea >> 3, reg = ea & 7;
	if (mode < 2 || (mode == 7 && reg > 1))
		unhandled_mode(m, routine, mode, reg);
	bool pcrel;
	return operand_address(m, mode, reg, 12, pcrel, routine);
}

/* ----- packed decimal ----- */

floatx80 load_packed(m68k_state *m, uint32_t a, bool pcrel)
{
	const uint32_t l1 = data_read_32(m, a, pcrel), l2 = data_read_32(m, a + 4, pcrel),
	               l3 = data_read_32(m, a + 8, pcrel);
	return m68k_packed_to_floatx80(l1, l2, l3);
}

/* ----- the constant ROM ----- */

struct rom_constant
{
	uint8_t  offset;
	uint16_t sign_exponent;
	uint64_t significand;
};

// clang-format off
constexpr rom_constant constant_table[] = {
	{ 0x00, 0x4000, 0xc90fdaa22168c235ull },   // pi
	{ 0x0b, 0x3ffd, 0x9a209a84fbcff798ull },   // log10(2)
	{ 0x0c, 0x4000, 0xadf85458a2bb4a9bull },   // e
	{ 0x0d, 0x3fff, 0xb8aa3b295c17f0bcull },   // log2(e)
	{ 0x0e, 0x3ffd, 0xde5bd8a937287195ull },   // log10(e)
	{ 0x0f, 0x0000, 0x0000000000000000ull },   // 0.0
	{ 0x30, 0x3ffe, 0xb17217f7d1cf79acull },   // ln(2)
	{ 0x31, 0x4000, 0x935d8dddaaa8ac17ull },   // ln(10)
	{ 0x32, 0x3fff, 0x8000000000000000ull },   // 10^0
	{ 0x33, 0x4002, 0xa000000000000000ull },   // 10^1
	{ 0x34, 0x4005, 0xc800000000000000ull },   // 10^2
	{ 0x35, 0x400c, 0x9c40000000000000ull },   // 10^4
	{ 0x36, 0x4019, 0xbebc200000000000ull },   // 10^8
	{ 0x37, 0x4034, 0x8e1bc9bf04000000ull },   // 10^16
	{ 0x38, 0x4069, 0x9dc5ada82b70b59eull },   // 10^32
	{ 0x39, 0x40d3, 0xc2781f49ffcfa6d5ull },   // 10^64
	{ 0x3a, 0x41a8, 0x93ba47c980e98ce0ull },   // 10^128
	{ 0x3b, 0x4351, 0xaa7eebfb9df9de8eull },   // 10^256
	{ 0x3c, 0x46a3, 0xe319a0aea60e91c7ull },   // 10^512
	{ 0x3d, 0x4d48, 0xc976758681750c17ull },   // 10^1024
	{ 0x3e, 0x5a92, 0x9e8b3b5dc53d5de5ull },   // 10^2048
	{ 0x3f, 0x7525, 0xc46052028a20979bull },   // 10^4096
};
// clang-format on

// The causes of the FPU's log lines (m68k_state::fpu_logged).
enum : unsigned
{
	FPU_LOG_CONSTANT_ROM
};

// The constant at a ROM offset, rounded to nearest (log10(2) is the ROM's
// own value, one unit below the nearest); the offsets without one read as
// +0.0, logged once with the instruction's address.
floatx80 constant_rom(m68k_state *m, uint32_t offset)
{
	for (const rom_constant &c : constant_table)
		if (c.offset == offset)
			return { c.sign_exponent, c.significand };
	logerror_once(m->fpu_logged, FPU_LOG_CONSTANT_ROM, "fmove_rm_reg: unknown constant ROM offset %x at %08x\n",
	              unsigned(offset), unsigned(m->pc - 4));
	return { 0, 0 };
}

/* ----- general instructions ----- */

bool is_zero_fraction(floatx80 v) { return (v.significand & 0x7fffffffffffffffull) == 0; }

// An instruction the chip does not have (opcode, and command word where one
// was read): the line-F exception with the opcode's address stacked; logged once.
void undefined_form(m68k_state *m, uint32_t w2)
{
	static bool logged = false;
	if (!logged)
	{
		logged = true;
		logerror("M68kFPU: no instruction %04X %04X at %08X: line F\n", m->ir, w2, m->ppc);
	}
	exception_line_f(m);
}

constexpr uint64_t opmode_set(std::initializer_list<int> opmodes)
{
	uint64_t b = 0;
	for (int op : opmodes)
		b |= 1ull << op;
	return b;
}

// Opmodes 00-3F of the 68881/68882 and of the 68040's hardware (here with
// FINT, FINTRZ and FREM too); 40-7F, less 40h, are the 68040's forms rounded
// to single or double precision. The 68040 takes the line-F exception for
// the 68881 functions it lacks, for software to complete.
constexpr uint64_t M68881_OPS =
    opmode_set({ 0x00, 0x01, 0x02, 0x03, 0x04, 0x06, 0x08, 0x09, 0x0a, 0x0c, 0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12,
                 0x14, 0x15, 0x16, 0x18, 0x19, 0x1a, 0x1c, 0x1d, 0x1e, 0x1f, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                 0x26, 0x27, 0x28, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x3a });
constexpr uint64_t M68040_OPS =
    opmode_set({ 0x00, 0x01, 0x03, 0x04, 0x18, 0x1a, 0x20, 0x22, 0x23, 0x24, 0x25, 0x27, 0x28, 0x38, 0x3a });
constexpr uint64_t M68040_ROUNDED_OPS =
    opmode_set({ 0x00, 0x01, 0x04, 0x05, 0x18, 0x1a, 0x1c, 0x1e, 0x20, 0x22, 0x23, 0x24, 0x26, 0x27, 0x28, 0x2c });

// An extended value as the host's long double and back: the same format on
// an x87 host, a double's precision elsewhere.
long double host_value(floatx80 v)
{
#if LDBL_MANT_DIG == 64 && (defined(__i386__) || defined(__x86_64__))
	long double d = 0;
	unsigned char b[sizeof d] = {};
	std::memcpy(b, &v.significand, 8);
	std::memcpy(b + 8, &v.sign_exponent, 2);
	std::memcpy(&d, b, sizeof d);
	return d;
#else
	const float64 bits = floatx80_to_float64(v);
	double d;
	std::memcpy(&d, &bits, sizeof d);
	return d;
#endif
}

floatx80 from_host(long double d)
{
#if LDBL_MANT_DIG == 64 && (defined(__i386__) || defined(__x86_64__))
	unsigned char b[sizeof d] = {};
	std::memcpy(b, &d, sizeof d);
	floatx80 v;
	std::memcpy(&v.significand, b, 8);
	std::memcpy(&v.sign_exponent, b + 8, 2);
	return v;
#else
	const double x = double(d);
	float64 bits;
	std::memcpy(&bits, &x, sizeof bits);
	return float64_to_floatx80(bits);
#endif
}

bool is_nan_or_infinity(floatx80 v) { return (v.sign_exponent & 0x7fff) == 0x7fff; }
floatx80 default_nan() { return floatx80_sub({ 0x7fff, 1ull << 63 }, { 0x7fff, 1ull << 63 }); }

// The unbiased exponent of a finite non-zero value, its significand shifted
// until the integer bit is set.
int32_t normalize(floatx80 v, uint64_t &significand)
{
	int32_t e = v.sign_exponent & 0x7fff;
	if (e == 0)
		e = 1;
	const int shift = __builtin_clzll(v.significand);
	significand = v.significand << shift;
	return e - shift - 0x3fff;
}

// FGETEXP (the unbiased exponent as a value) or FGETMAN (the significand
// with the exponent of 1.0). A NaN stays one, infinity gives the default
// NaN, a zero is kept.
floatx80 exponent_or_mantissa(floatx80 v, bool mantissa)
{
	if (floatx80_is_nan(v))
		return floatx80_add(v, v);
	if (is_nan_or_infinity(v))
		return default_nan();
	if (v.significand == 0)
		return v;
	uint64_t significand;
	const int32_t e = normalize(v, significand);
	if (!mantissa)
		return int32_to_floatx80(e);
	return { uint16_t((v.sign_exponent & 0x8000) | 0x3fff), significand };
}

// d times two to the power of the source truncated to an integer.
floatx80 scale(floatx80 d, floatx80 source)
{
	if (floatx80_is_nan(d) || floatx80_is_nan(source))
		return floatx80_add(d, source);
	if (is_nan_or_infinity(source))
		return default_nan();
	if (is_nan_or_infinity(d) || d.significand == 0)
		return d;
	uint64_t significand;
	const int32_t n = floatx80_to_int32_round_to_zero(source);
	const int64_t e = int64_t(normalize(d, significand)) + n;
	const uint16_t sign = d.sign_exponent & 0x8000;
	if (e > 0x3fff)
		return floatx80_mul({ uint16_t(sign | 0x7ffe), 1ull << 63 }, { 0x7ffe, 1ull << 63 });   // overflows
	if (e >= -0x3ffe)
		return { uint16_t(sign | (e + 0x3fff)), significand };
	if (e < -0x3fff - 66)
		return floatx80_mul({ uint16_t(sign | 1), 1ull << 63 }, { 1, 1ull << 63 });   // underflows
	// below the normal range: one rounding, by a power of two
	const floatx80 normal = { uint16_t(sign | 0x3fff), significand };
	return floatx80_mul(floatx80_mul(normal, { 0x3fff - 0x3f00, 1ull << 63 }),
	                    { uint16_t(e + 0x3f00 + 0x3fff), 1ull << 63 });
}

floatx80 modulo(floatx80 d, floatx80 source)
{
	if (floatx80_is_nan(d) || floatx80_is_nan(source))
		return floatx80_add(d, source);
	return from_host(fmodl(host_value(d), host_value(source)));
}

// The function of a transcendental opmode on the host's long double.
floatx80 transcendental(uint32_t opmode, floatx80 source)
{
	if (floatx80_is_nan(source))
		return floatx80_add(source, source);
	const long double x = host_value(source);
	long double r;
	switch (opmode)
	{
		case 0x02: r = sinhl(x); break;
		case 0x06: r = log1pl(x); break;
		case 0x08: r = expm1l(x); break;
		case 0x09: r = tanhl(x); break;
		case 0x0a: r = atanl(x); break;
		case 0x0c: r = asinl(x); break;
		case 0x0d: r = atanhl(x); break;
		case 0x0e: r = sinl(x); break;
		case 0x0f: r = tanl(x); break;
		case 0x10: r = expl(x); break;
		case 0x11: r = exp2l(x); break;
		case 0x12: r = powl(10.0L, x); break;
		case 0x14: r = logl(x); break;
		case 0x15: r = log10l(x); break;
		case 0x16: r = log2l(x); break;
		case 0x19: r = coshl(x); break;
		case 0x1c: r = acosl(x); break;
		default: r = cosl(x); break;   // 0x1d and the cosine of FSINCOS
	}
	return from_host(r);
}

// A value at a rounding precision below extended; as it is at extended.
floatx80 rounded(floatx80 v)
{
	if (floatx80_rounding_precision != 32 && floatx80_rounding_precision != 64)
		return v;
	return floatx80_mul(v, int32_to_floatx80(1));
}

// The operation of opmode 00-3F (FMOVECR, FCMP and FTST aside) at the
// rounding precision in force; cycles and whether it sets the condition codes.
floatx80 operation(m68k_state *m, uint32_t opmode, floatx80 d, floatx80 source, int &cycles, bool &set_cc)
{
	set_cc = true;
	switch (opmode)
	{
		case 0x00: set_cc = false; cycles = 4; return rounded(source);
		case 0x01: set_cc = false; cycles = 0; return int32_to_floatx80(floatx80_to_int32(source));
		case 0x03: set_cc = false; cycles = 0; return int32_to_floatx80(floatx80_to_int32_round_to_zero(source));
		case 0x04: cycles = 109; return floatx80_sqrt(source);
		case 0x18: source.sign_exponent &= 0x7fff; cycles = 3; return rounded(source);
		case 0x1a: source.sign_exponent ^= 0x8000; cycles = 3; return rounded(source);
		case 0x1e:
		case 0x1f: cycles = 31; return exponent_or_mantissa(source, opmode == 0x1f);
		case 0x20: set_cc = false; cycles = 43; return floatx80_div(d, source);
		case 0x21: cycles = 70; return modulo(d, source);
		case 0x22: cycles = 9; return floatx80_add(d, source);
		case 0x23: cycles = 11; return floatx80_mul(d, source);
		case 0x25: cycles = 43; return floatx80_rem(d, source);
		case 0x26: cycles = 41; return scale(d, source);
		case 0x28: cycles = 9; return floatx80_sub(d, source);
		case 0x24:
		case 0x27:
		{
			// FSGLDIV and FSGLMUL: a single-precision significand whatever the precision
			const uint8_t precision = floatx80_rounding_precision;
			floatx80_rounding_precision = 32;
			d = opmode == 0x24 ? floatx80_div(d, source) : floatx80_mul(d, source);
			floatx80_rounding_precision = precision;
			cycles = opmode == 0x24 ? 43 : 11;
			return d;
		}
		case 0x30: case 0x31: case 0x32: case 0x33: case 0x34: case 0x35: case 0x36: case 0x37:
			m->fpr[opmode & 7] = to_reg(transcendental(0x1d, source));
			cycles = 451;
			return transcendental(0x0e, source);
		default: cycles = 300; return transcendental(opmode, source);
	}
}

void fpgen_rm_reg(m68k_state *m, uint32_t w2)
{
	const int ea = m->ir & 0x3f;
	const uint32_t src_field = (w2 >> 10) & 7, dst = (w2 >> 7) & 7, opmode = w2 & 0x7f;
	const bool fmovecr = (w2 & 0x5c00) == 0x5c00;
	// a form this chip has, judged before the operand is read
	if (!fmovecr)
	{
		const uint64_t own = cpu_is_040(m) ? M68040_OPS : M68881_OPS;
		const bool rounded = opmode >= 0x40 && cpu_is_040(m) && ((M68040_ROUNDED_OPS >> (opmode - 0x40)) & 1);
		if (!rounded && (opmode >= 0x40 || !((own >> opmode) & 1)))
		{
			if (opmode < 0x40 && ((M68881_OPS >> opmode) & 1))
				exception_line_f(m);   // a 68881 function the 68040 leaves to software
			else
				undefined_form(m, w2);
			return;
		}
	}
	floatx80 source;
	if (w2 & 0x4000)
	{
		switch (src_field)
		{
			case 0: source = int32_to_floatx80(int32_t(read_32(m, ea))); break;
			case 1: source = float32_to_floatx80(read_32(m, ea)); break;
			case 2:
			{
				bool pcrel;
				const uint32_t a = address_12(m, ea, pcrel, "READ_EA_FPE");
				source = load_extended(m, a, pcrel);
				break;
			}
			case 3:
			{
				bool pcrel;
				const uint32_t a = address_12(m, ea, pcrel, "READ_EA_PACK");
				source = load_packed(m, a, pcrel);
				break;
			}
			case 4: source = int32_to_floatx80(int32_t(sext<2>(read_16(m, ea)))); break;
			case 5: source = float64_to_floatx80(read_64(m, ea)); break;
			case 6: source = int32_to_floatx80(int32_t(sext<1>(read_8(m, ea)))); break;
			default:   // FMOVECR: stored as FMOVE stores, FPSR kept
				m->fpr[dst] = to_reg(constant_rom(m, opmode));
				m->remaining_cycles -= 4;
				return;
		}
	}
	else
		source = fp(m->fpr[src_field]);

	const floatx80 d = fp(m->fpr[dst]);
	if (opmode == 0x38)
	{
		m68k_fpu_set_condition_codes(m, floatx80_sub(d, source));
		m->remaining_cycles -= 7;
		return;
	}
	if (opmode == 0x3a)
	{
		m68k_fpu_set_condition_codes(m, source);
		m->remaining_cycles -= 7;
		return;
	}
	int cycles;
	bool set_cc;
	floatx80 result;
	if (opmode >= 0x40)
	{
		// FSxxx (bit 2 clear) and FDxxx (set): the significand rounded to 24 or 53 bits
		const uint8_t precision = floatx80_rounding_precision;
		floatx80_rounding_precision = (opmode & 4) ? 64 : 32;
		result = operation(m, (opmode & 0x3b) == 0x01 ? 0x04 : opmode & 0x3b, d, source, cycles, set_cc);
		floatx80_rounding_precision = precision;
	}
	else
		result = operation(m, opmode, d, source, cycles, set_cc);
	m->fpr[dst] = to_reg(result);
	if (set_cc)
		m68k_fpu_set_condition_codes(m, result);
	m->remaining_cycles -= cycles;
}

// A value moved out to an integer is rounded in FPCR's rounding mode (bits
// 5-4, in the software floating point's order): compiled code truncates by
// switching it to round-to-zero around the move, so a conversion that ignored
// it gave C's (int)2.75 as 3.
int32_t fpcr_integer(const m68k_state *m, floatx80 v)
{
	const uint8_t mode = float_rounding_mode;
	float_rounding_mode = uint8_t((m->fpcr >> 4) & 3);
	const int32_t n = floatx80_to_int32(v);
	float_rounding_mode = mode;
	return n;
}

void fmove_fp_to_ea(m68k_state *m, uint32_t w2)
{
	const int ea = m->ir & 0x3f;
	const floatx80 v = fp(m->fpr[(w2 >> 7) & 7]);
	switch ((w2 >> 10) & 7)
	{
		case 0: write_32(m, ea, uint32_t(fpcr_integer(m, v))); break;
		case 1: write_32(m, ea, floatx80_to_float32(v)); break;
		case 2: store_extended(m, write_address_12(m, ea, "WRITE_EA_FPE"), v); break;
		case 3:
		case 7:
		{
			const int32_t k = ((w2 >> 10) & 7) == 3 ? int32_t((w2 & 0x7f) ^ 0x40) - 0x40
			                                        : int32_t(m->dar[(w2 >> 4) & 7]);
			const uint32_t a = write_address_12(m, ea, "WRITE_EA_PACK");
			uint32_t l[3];
			m68k_floatx80_to_packed(v, k, l);
			for (int i = 0; i < 3; i++)
				bus_write_32(m, a + 4 * i, data_fc(m), l[i]);
			break;
		}
		case 4: write_16(m, ea, uint32_t(fpcr_integer(m, v))); break;
		case 5: write_64(m, ea, floatx80_to_float64(v)); break;
		case 6: write_8(m, ea, uint32_t(fpcr_integer(m, v))); break;
	}
	m->remaining_cycles -= 12;
}

void fmove_control_registers(m68k_state *m, uint32_t w2)
{
	const int ea = m->ir & 0x3f;
	uint32_t *const regs[3] = { &m->fpcr, &m->fpsr, &m->fpiar };
	for (int i = 0; i < 3; i++)
		if (w2 & (0x1000 >> i))
		{
			if (w2 & 0x2000)
				write_32(m, ea, *regs[i]);
			else
				*regs[i] = read_32(m, ea);
		}
	m->remaining_cycles -= 10;
}

// Modes 0 and 1 (static and dynamic list) serve the predecrement form and
// list FPn in bit n; modes 2 and 3 serve the others and list FPn in bit 7-n.
// The dynamic lists are the low byte of a data register. Registers move in
// the order of their bits, bit 0 first: a full list to -(An) leaves FP7
// lowest, and the same registers read back through (An)+ each get their own.
// The address is taken once and steps by 12, down for predecrement.
void fmovem_data_registers(m68k_state *m, uint32_t w2)
{
	const int ea = m->ir & 0x3f, ea_mode = ea >> 3;
	const uint32_t mode = (w2 >> 11) & 3;
	const bool to_memory = (w2 & 0x2000) != 0;
	if (ea_mode < 2 || ea_mode == (to_memory ? 3 : 4) || (ea_mode == 7 && (ea & 7) > (to_memory ? 1 : 3)))
	{
		undefined_form(m, w2);
		return;
	}
	const uint32_t list = (mode & 1) ? m->dar[(w2 >> 4) & 7] & 0xff : w2 & 0xff;
	uint32_t &an = m->dar[8 + (ea & 7)];
	bool pcrel = false;
	uint32_t a = ea_mode == 3 || ea_mode == 4 ? an : operand_address(m, ea_mode, ea & 7, 12, pcrel, "FMOVEM");
	for (int k = 0; k < 8; k++)
	{
		if (!(list & (1u << k)))
			continue;
		const int n = (mode & 2) ? 7 - k : k;
		if (ea_mode == 4)
			a -= 12;
		if (to_memory)
			store_extended(m, a, fp(m->fpr[n]));
		else
			m->fpr[n] = to_reg(load_extended(m, a, pcrel));
		if (ea_mode != 4)
			a += 12;
		m->remaining_cycles -= 2;
	}
	if (ea_mode == 3 || ea_mode == 4)
		an = a;
}

void fpu_branch(m68k_state *m)
{
	if ((m->ir & 0x3f) >= 0x20)
	{
		undefined_form(m, 0);
		return;
	}
	const uint32_t base = m->pc;
	const uint32_t disp = (m->ir & 0x40) ? fetch_imm_32(m) : sext<2>(fetch_imm_16(m));
	if (m68k_fpu_test_condition(m, m->ir & 0x3f))
		m->pc = base + disp;
	m->remaining_cycles -= 7;
}

// FScc: the condition of the extension word as a byte of ones or zeros; a
// data register keeps its bits 31-8 as with Scc.
void fpu_scc(m68k_state *m)
{
	const uint32_t w2 = fetch_imm_16(m), condition = w2 & 0x3f;
	if (condition >= 0x20)
	{
		undefined_form(m, w2);
		return;
	}
	const uint32_t value = m68k_fpu_test_condition(m, condition) ? 0xff : 0;
	const int ea = m->ir & 0x3f;
	if ((ea >> 3) == 0)
		m->dar[ea & 7] = (m->dar[ea & 7] & ~0xffu) | value;
	else
		write_8(m, ea, value);
	m->remaining_cycles -= 7;
}

/* ----- state frames ----- */

// The first long of a frame: the version in bits 31-24 (0 for the null
// frame), the length of what follows in 23-16. FSAVE writes the null frame
// or the 28-byte idle one, which ends with the bus unit's flags.
constexpr uint32_t IDLE_FRAME = 0x1f180000, IDLE_FRAME_SIZE = 28;

// The frame upward from its address.
void write_frame(m68k_state *m, uint32_t a, uint32_t word)
{
	const uint32_t length = (word >> 16) & 0xff;
	bus_write_32(m, a, data_fc(m), word);
	for (uint32_t k = 4; k < length; k += 4)
		bus_write_32(m, a + k, data_fc(m), 0);
	if (length != 0)
		bus_write_32(m, a + length, data_fc(m), 0x70000000);
}

} // anonymous namespace

void m68k_fpu_set_condition_codes(m68k_state *m, floatx80 v)
{
	uint32_t cc = 0;
	const uint32_t exponent = v.sign_exponent & 0x7fff;
	if (v.sign_exponent & 0x8000)
		cc |= 0x8000000;
	if (exponent == 0 && is_zero_fraction(v))
		cc |= 0x4000000;
	if (exponent == 0x7fff && is_zero_fraction(v))
		cc |= 0x2000000;
	if (floatx80_is_nan(v))
		cc |= 0x1000000;
	m->fpsr = (m->fpsr & ~0x0f000000u) | cc;
}

bool m68k_fpu_test_condition(m68k_state *m, uint32_t condition)
{
	const bool n = (m->fpsr & 0x8000000) != 0, z = (m->fpsr & 0x4000000) != 0, nan = (m->fpsr & 0x1000000) != 0;
	switch (condition & 0x0f)
	{
		case 0x00: return false;
		case 0x01: return z;
		case 0x02: return !(nan || z || n);
		case 0x03: return z || !(nan || n);
		case 0x04: return n && !(nan || z);
		case 0x05: return z || (n && !nan);
		case 0x06: return !(nan || z);   // OGL, GL
		case 0x07: return !nan;          // OR, GLE
		case 0x08: return nan;           // UN, NGLE
		case 0x09: return nan || z;      // UEQ, NGL
		case 0x0a: return nan || !(n || z);
		case 0x0b: return nan || z || !n;
		case 0x0c: return nan || (n && !z);
		case 0x0d: return nan || z || n;
		case 0x0e: return !z;
		default: return true;
	}
}

floatx80 m68k_packed_to_floatx80(uint32_t l1, uint32_t l2, uint32_t l3)
{
	char text[32];
	char *p = text;
	if (l1 & 0x80000000u)
		*p++ = '-';
	*p++ = char('0' + (l1 & 15));
	*p++ = '.';
	for (int i = 28; i >= 0; i -= 4)
		*p++ = char('0' + ((l2 >> i) & 15));
	for (int i = 28; i >= 0; i -= 4)
		*p++ = char('0' + ((l3 >> i) & 15));
	*p++ = 'e';
	if (l1 & 0x40000000u)
		*p++ = '-';
	for (int i = 24; i >= 16; i -= 4)
		*p++ = char('0' + ((l1 >> i) & 15));
	// A nibble above 9 reads as the character after '9': the number ends there.
	double d = 0.0;
	const std::from_chars_result r = std::from_chars(text, p, d);
	if (r.ec == std::errc::result_out_of_range)
	{
		// beyond a double: a positive exponent overflows to infinity, a
		// negative one underflows to zero
		const double magnitude = (l1 & 0x40000000u) ? 0.0 : HUGE_VAL;
		d = (text[0] == '-') ? -magnitude : magnitude;
	}
	uint64_t bits;
	static_assert(sizeof bits == sizeof d, "double is 64 bits");
	__builtin_memcpy(&bits, &d, sizeof bits);
	return float64_to_floatx80(bits);
}

void m68k_floatx80_to_packed(floatx80 v, int32_t k, uint32_t out[3])
{
	const float64 bits = floatx80_to_float64(v);
	double d;
	__builtin_memcpy(&d, &bits, sizeof d);
	uint32_t l1 = (bits >> 63) ? 0x80000000u : 0;
	if ((bits & 0x7ff0000000000000ull) == 0x7ff0000000000000ull)
	{
		// infinity: all exponent digits set, zero significand; a NaN keeps its significand
		out[0] = l1 | 0x7fff0000u;
		out[1] = (bits & 0xfffffffffffffull) ? uint32_t(v.significand >> 32) : 0;
		out[2] = (bits & 0xfffffffffffffull) ? uint32_t(v.significand) : 0;
		return;
	}
	char text[40];
	const std::to_chars_result r = std::to_chars(text, text + sizeof text, d < 0 ? -d : d, std::chars_format::scientific, 16);
	*r.ptr = 0;
	// digit[0] is the integer digit, digit[1..16] the fraction
	int digit[17];
	digit[0] = text[0] - '0';
	for (int i = 0; i < 16; i++)
		digit[1 + i] = text[2 + i] - '0';
	int e = std::atoi(text + 19);
	if (k >= -13 && k < 0)
	{
		const int last = e - k - 1;   // the last fraction digit kept
		if (last >= 0 && last <= 14 && digit[last + 2] >= 5)
		{
			int i = last + 1;
			while (i >= 0 && ++digit[i] == 10)
				digit[i--] = 0;
			if (i < 0)
			{
				// 9.99... rounded up to 10: one digit more in the exponent
				digit[0] = 1;
				e++;
			}
		}
		for (int i = (last < 0 ? 0 : last + 1); i < 16; i++)
			digit[1 + i] = 0;
	}
	else if (k >= 1 && k <= 17)
		for (int i = k - 1; i < 16; i++)
			digit[1 + i] = 0;
	uint32_t l2 = 0, l3 = 0;
	for (int i = 0; i < 8; i++)
	{
		l2 = (l2 << 4) | uint32_t(digit[1 + i]);
		l3 = (l3 << 4) | uint32_t(digit[9 + i]);
	}
	if (e < 0)
	{
		l1 |= 0x40000000u;
		e = -e;
	}
	const uint32_t bcd = uint32_t(((e / 100) % 10) << 8 | ((e / 10) % 10) << 4 | (e % 10));
	out[0] = l1 | (bcd << 16) | uint32_t(digit[0] & 15);
	out[1] = l2;
	out[2] = l3;
}

namespace {

void fpu_op0(m68k_state *m, uint32_t &w2);
void fpu_op1(m68k_state *m);

} // anonymous namespace

void m68040_fpu_op0(m68k_state *m)
{
	m->fpu_null_state = 0;
	uint32_t w2 = 0;
	try
	{
		fpu_op0(m, w2);
	}
	catch (const illegal_address &)
	{
		undefined_form(m, w2);
	}
}

void m68040_fpu_op1(m68k_state *m)
{
	try
	{
		fpu_op1(m);
	}
	catch (const illegal_address &)
	{
		undefined_form(m, 0);
	}
}

namespace {

void fpu_op0(m68k_state *m, uint32_t &w2)
{
	switch ((m->ir >> 6) & 3)
	{
		case 0:
		{
			w2 = fetch_imm_16(m);
			switch (w2 >> 13)
			{
				case 0:
				case 2: fpgen_rm_reg(m, w2); break;
				case 3: fmove_fp_to_ea(m, w2); break;
				case 4:
				case 5: fmove_control_registers(m, w2); break;
				case 6:
				case 7: fmovem_data_registers(m, w2); break;
				default: undefined_form(m, w2); break;
			}
			break;
		}
		case 1: fpu_scc(m); break;
		default: fpu_branch(m); break;
	}
}

// FSAVE takes (An)+, -(An) and the alterable control forms, FRESTORE (An)+
// and every control form, in user mode as in supervisor mode; a frame lies
// upward from its address. FRESTORE reads only the first long: a null frame
// resets the FPU, any other leaves the null state, and (An)+ steps over the
// lengths of the idle and busy frames (18h, 38h, B4h) and stops after the
// long for every other.
void fpu_op1(m68k_state *m)
{
	const uint32_t mode = (m->ir >> 3) & 7, reg = m->ir & 7;
	uint32_t &an = m->dar[8 + reg];
	const uint32_t kind = (m->ir >> 6) & 3;
	if (kind > 1)
	{
		undefined_form(m, 0);
		return;
	}
	if (kind == 0)   // FSAVE
	{
		const uint32_t word = m->fpu_null_state ? 0 : IDLE_FRAME;
		const uint32_t size = m->fpu_null_state ? 4 : IDLE_FRAME_SIZE;
		uint32_t a;
		if (mode == 3)
		{
			a = an;
			an += size;
		}
		else
			a = mode == 4 ? an -= size : control_address(m, mode, reg, true);
		write_frame(m, a, word);
		return;
	}
	// FRESTORE
	const bool pcrel = mode == 7 && reg >= 2;
	const uint32_t a = mode == 3 ? an : control_address(m, mode, reg, false);
	const uint32_t word = data_read_32(m, a, pcrel);
	if (mode == 3)
		an += 4;
	if (word >> 24 == 0)
	{
		m->fpcr = m->fpsr = m->fpiar = 0;
		for (m68k_floatx80 &r : m->fpr)
			r = { 0x7fff, ~0ull };
		m->fpu_null_state = 1;
		return;
	}
	m->fpu_null_state = 0;
	const uint32_t length = (word >> 16) & 0xff;
	if (mode == 3 && (length == 0x18 || length == 0x38 || length == 0xb4))
		an += length;
}

/* ----- line F: the coprocessor interface ----- */

void op_fpu_general(m68k_state *m)
{
	if (cpu_is_030_plus(m))
		m68040_fpu_op0(m);
	else
		exception_line_f(m);
}

void op_fpu_save_restore(m68k_state *m)
{
	if (cpu_is_030_plus(m))
		m68040_fpu_op1(m);
	else
		exception_line_f(m);
}

void op_pmmu(m68k_state *m)
{
	if (!cpu_is_020_plus(m) || !m->has_pmmu)
		exception_line_f(m);
	else
		try
		{
			m68k_pmmu_instruction(m);
		}
		catch (const illegal_address &)
		{
			undefined_form(m, 0);
		}
}

void op_pflush_040(m68k_state *m)
{
	if (cpu_is_020_plus(m) && m->has_pmmu)
		logerror("68040: unhandled PFLUSH\n");
	else
		exception_line_f(m);
}

// The generic coprocessor forms only log on the 68020 class and later.
template<int Form> void op_cp_generic(m68k_state *m)
{
	static const char *const names[] = { "cpgen", "cpscc", "cpdbcc", "cptrapcc", "cpbcc" };
	if (cpu_is_020_plus(m))
		logerror("%s at %08x: called unimplemented instruction %04x (%s)\n", dynstr_text(&m->device->tag), m->pc - 2,
		         m->ir, names[Form]);
	else
		exception_line_f(m);
}

} // anonymous namespace

namespace m68k_ea {

void rows_coprocessor(row_builder &b)
{
	b.add5(op_cp_generic<4>, 0xf080, 0xf180, { 0, 0, 4, 4, 0 });
	b.add5(op_cp_generic<0>, 0xf000, 0xf1c0, { 0, 0, 4, 4, 0 });
	b.add5(op_cp_generic<1>, 0xf040, 0xf1c0, { 0, 0, 4, 4, 0 });
	b.add5(op_pmmu, 0xf000, 0xfe00, { 0, 0, 8, 8, 8 });
	b.add(op_fpu_general, 0xf200, 0xff00, NO);
	b.add(op_fpu_save_restore, 0xf300, 0xff00, NO);
	b.add5(op_cp_generic<2>, 0xf048, 0xf1f8, { 0, 0, 4, 4, 0 });
	b.add5(op_cp_generic<3>, 0xf078, 0xf1f8, { 0, 0, 4, 4, 0 });
	b.add5(op_move16, 0xf620, 0xfff8, { 0, 0, 0, 0, 4 });
	b.add5(op_pflush_040, 0xf518, 0xffff, { 0, 0, 0, 0, 4 });
}

} // namespace m68k_ea

// The operand routines the PMMU's register moves share.
uint32_t m68k_fpu_read_ea_32(m68k_state *m, int ea) { return read_32(m, ea); }
uint64_t m68k_fpu_read_ea_64(m68k_state *m, int ea) { return read_64(m, ea); }
void m68k_fpu_write_ea_32(m68k_state *m, int ea, uint32_t value) { write_32(m, ea, value); }
void m68k_fpu_write_ea_64(m68k_state *m, int ea, uint64_t value) { write_64(m, ea, value); }
