// m68kfpu.cpp - the floating-point unit of the 68030 and 68040 class: its
// operand formats and effective addresses, packed decimal, the constant ROM,
// the general instructions, FMOVE and FMOVEM, FBcc and the 32 conditions,
// FSAVE and FRESTORE. Arithmetic is the software floating point's, at its
// initial settings (nearest even, extended precision).
#include "emu/cpu/m68000/m68kfpu.h"
#include "emu/cpu/m68000/m68kea.h"
#include "emu/machine.h"
#include "lib/float/softfloat.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

using namespace m68k_ea;

namespace {

floatx80 fp(const m68k_floatx80 &r) { return { r.high, r.low }; }
m68k_floatx80 to_reg(floatx80 v) { return { v.sign_exponent, v.significand }; }

/* ----- effective addresses ----- */

[[noreturn]] void unhandled_mode(m68k_state *m, const char *routine, int mode, int reg)
{
	throw_fatalerror("M68kFPU: %s: unhandled mode %d, reg %d at %08X\n", routine, mode, reg, m->pc);
}

// The address of a memory operand of `size` bytes. Postincrement steps the
// register after the address is taken, predecrement before. (xxx).W is the
// extension word zero-extended.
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
				case 0: return fetch_imm_16(m);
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
			throw_fatalerror("M68kFPU: %s: unhandled mode %d, reg %d, data %08X at %08X\n", routine, mode, reg, value,
			                 m->pc);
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
	if (mode < 2 || mode == 7)
		throw_fatalerror("M68kFPU: WRITE_EA_64: unhandled mode %d, reg %d, data %08X%08X at %08X\n", mode, reg,
		                 uint32_t(value >> 32), uint32_t(value), m->pc);
	bool pcrel;
	const uint32_t a = operand_address(m, mode, reg, 8, pcrel, "WRITE_EA_64");
	bus_write_32(m, a, data_fc(m), uint32_t(value >> 32));
	bus_write_32(m, a + 4, data_fc(m), uint32_t(value));
}

uint32_t write_address_12(m68k_state *m, int ea, const char *routine)
{
	const int mode = ea >> 3, reg = ea & 7;
	if (mode < 2 || mode == 7)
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

bool constant_rom(uint32_t offset, floatx80 &v)
{
	switch (offset)
	{
		case 0x00: v = { 0x4000, 0xc90fdaa22168c235ull }; return true;   // pi
		case 0x0b: v = { 0x3ffd, 0x9a209a84fbcff798ull }; return true;   // log10(2)
		case 0x0c: v = { 0x4000, 0xadf85458a2bb4a9bull }; return true;   // e
		case 0x0d: v = { 0x3fff, 0xb8aa3b295c17f0bcull }; return true;   // log2(e)
		case 0x0e: v = { 0x3ffd, 0xde5bd8a937287195ull }; return true;   // log10(e)
		case 0x0f: v = int32_to_floatx80(0); return true;
		case 0x30: v = { 0x3ffe, 0xb17217f7d1cf79acull }; return true;   // ln(2)
		case 0x31: v = { 0x4000, 0x935d8dddaaa8ac17ull }; return true;   // ln(10)
		case 0x32: v = int32_to_floatx80(1); return true;
		case 0x33: v = int32_to_floatx80(10); return true;
		case 0x34: v = int32_to_floatx80(100); return true;
	}
	return false;
}

/* ----- general instructions ----- */

bool is_zero_fraction(floatx80 v) { return (v.significand & 0x7fffffffffffffffull) == 0; }

void fpgen_rm_reg(m68k_state *m, uint32_t w2)
{
	const int ea = m->ir & 0x3f;
	const uint32_t src_field = (w2 >> 10) & 7, dst = (w2 >> 7) & 7, opmode = w2 & 0x7f;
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
			default:   // FMOVECR
				if (!constant_rom(opmode, source))
					throw_fatalerror("fmove_rm_reg: unknown constant ROM offset %x at %08x\n", opmode, m->pc - 4);
				m->fpr[dst] = to_reg(source);
				m->remaining_cycles -= 4;
				return;
		}
	}
	else
		source = fp(m->fpr[src_field]);

	floatx80 d = fp(m->fpr[dst]);
	int cycles;
	bool set_cc = true;
	switch (opmode)
	{
		case 0x00: d = source; set_cc = false; cycles = 4; break;
		case 0x01: d = int32_to_floatx80(floatx80_to_int32(source)); set_cc = false; cycles = 0; break;
		case 0x03: d = int32_to_floatx80(floatx80_to_int32_round_to_zero(source)); set_cc = false; cycles = 0; break;
		case 0x04: d = floatx80_sqrt(source); cycles = 109; break;
		case 0x18: d = source; d.sign_exponent &= 0x7fff; cycles = 3; break;
		case 0x1a: d = source; d.sign_exponent ^= 0x8000; cycles = 3; break;
		case 0x20: d = floatx80_div(d, source); set_cc = false; cycles = 43; break;
		case 0x22: d = floatx80_add(d, source); cycles = 9; break;
		case 0x23: d = floatx80_mul(d, source); cycles = 11; break;
		case 0x25: d = floatx80_rem(d, source); cycles = 43; break;
		case 0x28: d = floatx80_sub(d, source); cycles = 9; break;
		case 0x38: m68k_fpu_set_condition_codes(m, floatx80_sub(d, source)); m->remaining_cycles -= 7; return;
		case 0x3a: m68k_fpu_set_condition_codes(m, source); m->remaining_cycles -= 7; return;
		default: throw_fatalerror("fpgen_rm_reg: unimplemented opmode %02X at %08X\n", opmode, m->pc - 4);
	}
	m->fpr[dst] = to_reg(d);
	if (set_cc)
		m68k_fpu_set_condition_codes(m, d);
	m->remaining_cycles -= cycles;
}

void fmove_fp_to_ea(m68k_state *m, uint32_t w2)
{
	const int ea = m->ir & 0x3f;
	const floatx80 v = fp(m->fpr[(w2 >> 7) & 7]);
	switch ((w2 >> 10) & 7)
	{
		case 0: write_32(m, ea, uint32_t(floatx80_to_int32(v))); break;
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
		case 4: write_16(m, ea, uint32_t(floatx80_to_int32(v))); break;
		case 5: write_64(m, ea, floatx80_to_float64(v)); break;
		case 6: write_8(m, ea, uint32_t(floatx80_to_int32(v))); break;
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

// Modes 0 and 1 (static and dynamic list) list FP0 in bit 0 and serve the
// predecrement form to memory; modes 2 and 3 list FP7 in bit 0 and serve the
// others from memory. The dynamic forms take the list from a data register.
void fmovem_data_registers(m68k_state *m, uint32_t w2)
{
	const int ea = m->ir & 0x3f;
	const uint32_t mode = (w2 >> 11) & 3;
	const bool to_memory = (w2 & 0x2000) != 0;
	if (to_memory ? mode > 1 : mode < 2)
		throw_fatalerror("040fpu0: FMOVEM: mode %d unimplemented at %08X\n", mode, m->pc - 4);
	const uint32_t list = (mode & 1) ? m->dar[(w2 >> 4) & 7] & 0xff : w2 & 0xff;
	for (int n = 0; n < 8; n++)
		if (list & (1u << n))
		{
			if (to_memory)
				store_extended(m, write_address_12(m, ea, "WRITE_EA_FPE"), fp(m->fpr[n]));
			else
			{
				bool pcrel;
				const uint32_t a = address_12(m, ea, pcrel, "READ_EA_FPE");
				m->fpr[7 - n] = to_reg(load_extended(m, a, pcrel));
			}
			m->remaining_cycles -= 2;
		}
}

void fpu_branch(m68k_state *m)
{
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
	const uint32_t condition = fetch_imm_16(m) & 0x3f;
	const uint32_t value = m68k_fpu_test_condition(m, condition) ? 0xff : 0;
	const int ea = m->ir & 0x3f;
	if ((ea >> 3) == 0)
		m->dar[ea & 7] = (m->dar[ea & 7] & ~0xffu) | value;
	else
		write_8(m, ea, value);
	m->remaining_cycles -= 7;
}

void write_idle_frame(m68k_state *m, uint32_t a)
{
	bus_write_32(m, a, data_fc(m), 0x1f180000);
	for (uint32_t k = 4; k <= 20; k += 4)
		bus_write_32(m, a + k, data_fc(m), 0);
	bus_write_32(m, a + 24, data_fc(m), 0x70000000);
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
	if (condition >= 0x20)
		throw_fatalerror("M68kFPU: test_condition: unhandled condition %02X\n", condition);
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
		d = (text[0] == '-') ? -0.0 : 0.0;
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

void m68040_fpu_op0(m68k_state *m)
{
	m->fpu_null_state = 0;
	switch ((m->ir >> 6) & 3)
	{
		case 0:
		{
			const uint32_t w2 = fetch_imm_16(m);
			switch (w2 >> 13)
			{
				case 0:
				case 2: fpgen_rm_reg(m, w2); break;
				case 3: fmove_fp_to_ea(m, w2); break;
				case 4:
				case 5: fmove_control_registers(m, w2); break;
				case 6:
				case 7: fmovem_data_registers(m, w2); break;
				default: throw_fatalerror("M68kFPU: unimplemented subop %d at %08X\n", w2 >> 13, m->pc - 4);
			}
			break;
		}
		case 1: fpu_scc(m); break;
		default: fpu_branch(m); break;
	}
}

void m68040_fpu_op1(m68k_state *m)
{
	const uint32_t mode = (m->ir >> 3) & 7, reg = m->ir & 7;
	uint32_t &an = m->dar[8 + reg];
	switch ((m->ir >> 6) & 3)
	{
		case 0:   // FSAVE
		{
			const uint32_t size = m->fpu_null_state ? 4 : 28;
			uint32_t a;
			if (mode == 3)
			{
				a = an;
				an += size;
			}
			else if (mode == 4)
				a = an -= size;
			else
				throw_fatalerror("M68kFPU: FSAVE unhandled mode %d reg %d at %x\n", mode, reg, m->pc);
			if (m->fpu_null_state)
				bus_write_32(m, a, data_fc(m), 0);
			else
				write_idle_frame(m, a);
			break;
		}
		case 1:   // FRESTORE
		{
			if (mode != 2 && mode != 3)
				throw_fatalerror("M68kFPU: FRESTORE unhandled mode %d reg %d at %x\n", mode, reg, m->pc);
			const uint32_t frame = bus_read_32(m, an, data_fc(m));
			if (mode == 3)
				an += 4;
			if (frame & 0xff000000u)
			{
				m->fpu_null_state = 0;
				const uint32_t length = (frame >> 16) & 0xff;
				if (mode == 3 && (length == 0x18 || length == 0x38 || length == 0xb4))
					an += length;
			}
			else
			{
				m->fpcr = m->fpsr = m->fpiar = 0;
				for (m68k_floatx80 &r : m->fpr)
					r = { 0x7fff, ~0ull };
				m->fpu_null_state = 1;
			}
			break;
		}
		default:
			throw_fatalerror("m68040_fpu_op1: unimplemented op %d at %08X\n", (m->ir >> 6) & 3, m->pc - 2);
	}
}

/* ----- line F: the coprocessor interface ----- */

namespace {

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
	if (cpu_is_020_plus(m) && m->has_pmmu)
		m68k_pmmu_instruction(m);
	else
		exception_line_f(m);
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
