// m68kdasm.cpp - 680x0 disassembler.
//
// One handler per instruction form; a table of 65,536 handler indexes, one
// per first instruction word, is built once from the form rows below: the
// rows are sorted by the number of bits their mask tests (the most specific
// first) and each word takes the first row that accepts it.
#include "emu/cpu/m68000/m68kdasm.h"

#include "emu/cpu/optable.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// CPU levels, one bit each, and the sets the forms test.
enum : uint8_t
{
	LEVEL_68000 = 0x01,
	LEVEL_68008 = 0x02,
	LEVEL_68010 = 0x04,
	LEVEL_68020 = 0x08,
	LEVEL_68030 = 0x10,
	LEVEL_68040 = 0x20,

	LEVELS_000_010 = 0x07,   // no 68020 extension-word formats
	LEVELS_010_UP  = 0x3c,
	LEVELS_020_UP  = 0x38,
	LEVELS_030_UP  = 0x30,
	LEVELS_040     = 0x20,
	LEVELS_020     = 0x08
};

// Effective-address modes of the low six bits, one bit each.
enum : uint16_t
{
	EA_DN = 0x800, EA_AN = 0x400, EA_AI = 0x200, EA_PI = 0x100, EA_PD = 0x080, EA_DI = 0x040,
	EA_IX = 0x020, EA_AW = 0x010, EA_AL = 0x008, EA_IMM = 0x004, EA_PCDI = 0x002, EA_PCIX = 0x001,

	EA_ALL            = 0xfff,
	EA_DATA           = 0xbff,
	EA_DATA_ALT       = 0xbf8,
	EA_MEM_ALT        = 0x3f8,
	EA_ALT            = 0xff8,
	EA_CONTROL        = 0x27b,
	EA_CONTROL_ALT_PD = 0x2f8,
	EA_CONTROL_PI     = 0x37b,
	EA_DN_CONTROL     = 0xa7b,
	EA_DN_CONTROL_ALT = 0xa78,
	EA_DATA_NOT_IMM   = 0xbfb,
	EA_CONTROL_PI_IMM = 0x37f
};

struct dasm_state
{
	const uint8_t *base;      // the byte of address pc
	uint32_t       pc;
	uint32_t       pos;       // address of the next unread word
	uint16_t       ir;        // the first word
	uint8_t        level;
	uint32_t       flags;     // step flags
	char           text[160];
	char           trailer[32];
	char           scratch[4][96];   // operand texts, used in turn
	unsigned       next_scratch;
};

typedef void (*dasm_handler)(dasm_state &s);

char *scratch(dasm_state &s)
{
	char *buffer = s.scratch[s.next_scratch];
	s.next_scratch = (s.next_scratch + 1) % 4;
	buffer[0] = '\0';
	return buffer;
}

void print(dasm_state &s, const char *format, ...) __attribute__((format(printf, 2, 3)));
void print(dasm_state &s, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	vsnprintf(s.text, sizeof(s.text), format, args);
	va_end(args);
}

// Appends to a scratch buffer.
void append(char *buffer, const char *format, ...) __attribute__((format(printf, 2, 3)));
void append(char *buffer, const char *format, ...)
{
	size_t used = strlen(buffer);
	va_list args;
	va_start(args, format);
	vsnprintf(buffer + used, sizeof(dasm_state::scratch[0]) - used, format, args);
	va_end(args);
}

/* ----- reading words ----- */

// The next word, high byte first; past the longest instruction nothing is
// read or consumed.
uint32_t read_16(dasm_state &s)
{
	uint32_t offset = s.pos - s.pc;
	if (offset + 2 > M68K_DASM_MAX_BYTES)
		return 0;
	s.pos += 2;
	return uint32_t(s.base[offset]) << 8 | s.base[offset + 1];
}

uint32_t read_8(dasm_state &s)
{
	return read_16(s) & 0xff;
}

uint32_t read_32(dasm_state &s)
{
	uint32_t high = read_16(s);
	return high << 16 | read_16(s);
}

uint32_t read_imm(dasm_state &s, int size)
{
	return size == 0 ? read_8(s) : size == 1 ? read_16(s) : read_32(s);
}

/* ----- numbers ----- */

// "$%x" of the magnitude, "-" in front of negative values.
void format_signed(char *out, size_t size, const char *prefix, int64_t value)
{
	snprintf(out, size, value < 0 ? "%s-$%llx" : "%s$%llx", prefix,
	         static_cast<unsigned long long>(value < 0 ? -value : value));
}

// A number's text, held by value so that any number of them can be alive.
struct number_text
{
	char text[24];
};

number_text signed_hex(int64_t value)
{
	number_text out;
	format_signed(out.text, sizeof(out.text), "", value);
	return out;
}

number_text signed_hex8(uint32_t value) { return signed_hex(int8_t(value)); }
number_text signed_hex16(uint32_t value) { return signed_hex(int16_t(value)); }
number_text signed_hex32(uint32_t value) { return signed_hex(int32_t(value)); }

// "#" and the signed value of a byte (the low byte of a word), word or long.
const char *signed_immediate(dasm_state &s, int size)
{
	uint32_t value = read_imm(s, size);
	int64_t number = size == 0 ? int8_t(value) : size == 1 ? int16_t(value) : int64_t(int32_t(value));
	char *out = scratch(s);
	format_signed(out, sizeof(s.scratch[0]), "#", number);
	return out;
}

const char *unsigned_immediate(dasm_state &s, int size)
{
	char *out = scratch(s);
	snprintf(out, sizeof(s.scratch[0]), "#$%x", read_imm(s, size));
	return out;
}

/* ----- operands ----- */

// The index register of an extension word: "D1.w", "A3.l*4" (scale only
// where asked).
void index_text(char *out, uint32_t ext, bool scaled)
{
	append(out, "%c%u.%c", ext & 0x8000 ? 'A' : 'D', (ext >> 12) & 7, ext & 0x800 ? 'l' : 'w');
	if (scaled && (ext & 0x600) != 0)
		append(out, "*%u", 1u << ((ext >> 9) & 3));
}

const char *indexed_text(dasm_state &s, unsigned mode, const char *base)
{
	uint32_t ext = read_16(s);
	char *out = scratch(s);
	if ((s.level & LEVELS_000_010) != 0 && (ext & 0x700) != 0)
	{
		append(out, "INVALID %x", mode);
		return out;
	}

	if ((ext & 0x100) == 0)
	{
		if ((ext & 0xff) != 0)
			append(out, "(%s,%s,", signed_hex8(ext).text, base);
		else
			append(out, "(%s,", base);
		index_text(out, ext, true);
		append(out, ")");
		return out;
	}

	// full format: base and index suppressed with no base displacement and
	// either no outer displacement or the post-indexed forms
	if ((ext & 0xe4) == 0xc4 || (ext & 0xe2) == 0xc0)
	{
		append(out, "0");
		return out;
	}

	number_text base_disp = {};
	if (ext & 0x20)
	{
		uint32_t disp = (ext & 0x30) == 0x30 ? read_32(s) : read_16(s);
		if (disp != 0)
			base_disp = (ext & 0x30) == 0x30 ? signed_hex32(disp) : signed_hex16(disp);
	}
	number_text outer_disp = {};
	if ((ext & 3) >= 2 && !((ext & 0x40) && (ext & 7) >= 4))
	{
		uint32_t disp = (ext & 3) == 3 ? read_32(s) : read_16(s);
		if (disp != 0)
			outer_disp = (ext & 3) == 3 ? signed_hex32(disp) : signed_hex16(disp);
	}
	bool pre = (ext & 7) >= 1 && (ext & 7) <= 3;
	bool post = (ext & 7) >= 5;

	bool comma = false;
	append(out, pre || post ? "([" : "(");
	if (base_disp.text[0] != '\0')
	{
		append(out, "%s", base_disp.text);
		comma = true;
	}
	if ((ext & 0x80) == 0)
	{
		append(out, "%s%s", comma ? "," : "", base);
		comma = true;
	}
	if (post)
	{
		append(out, "]");
		comma = true;
	}
	if ((ext & 0x40) == 0)
	{
		if (comma)
			append(out, ",");
		index_text(out, ext, true);
		comma = true;
	}
	if (pre)
	{
		append(out, "]");
		comma = true;
	}
	if (outer_disp.text[0] != '\0')
		append(out, "%s%s", comma ? "," : "", outer_disp.text);
	append(out, ")");
	return out;
}

// One operand of mode and register (the low six bits of value) and size
// (0 byte, 1 word, 2 long); reads its extension words.
const char *ea_text(dasm_state &s, unsigned value, int size)
{
	unsigned mode = value & 0x3f;
	unsigned reg = value & 7;
	char *out;
	char an[4] = { 'A', char('0' + reg), '\0' };
	switch (mode >> 3)
	{
		case 0:
			out = scratch(s);
			append(out, "D%u", reg);
			return out;
		case 1:
			out = scratch(s);
			append(out, "A%u", reg);
			return out;
		case 2:
			out = scratch(s);
			append(out, "(A%u)", reg);
			return out;
		case 3:
			out = scratch(s);
			append(out, "(A%u)+", reg);
			return out;
		case 4:
			out = scratch(s);
			append(out, "-(A%u)", reg);
			return out;
		case 5:
		{
			number_text disp = signed_hex16(read_16(s));
			out = scratch(s);
			append(out, "(%s,A%u)", disp.text, reg);
			return out;
		}
		case 6:
			return indexed_text(s, mode, an);
		default:
			break;
	}
	switch (mode)
	{
		case 56:
			out = scratch(s);
			append(out, "$%x.w", read_16(s));
			return out;
		case 57:
			out = scratch(s);
			append(out, "$%x.l", read_32(s));
			return out;
		case 58:
		{
			uint32_t at = s.pos;
			uint32_t disp = read_16(s);
			out = scratch(s);
			append(out, "(%s,PC)", signed_hex16(disp).text);
			snprintf(s.trailer, sizeof(s.trailer), "; ($%x)", at + uint32_t(int16_t(disp)));
			return out;
		}
		case 59:
			return indexed_text(s, mode, "PC");
		case 60:
			out = scratch(s);
			append(out, "#$%x", read_imm(s, size));
			return out;
		default:
			out = scratch(s);
			append(out, "INVALID %x", mode);
			return out;
	}
}

const char *ea(dasm_state &s, int size)
{
	return ea_text(s, s.ir, size);
}

// Register list of movem: bit 0 D0 ... bit 7 D7, bit 8 A0 ... bit 15 A7.
const char *register_list(dasm_state &s, uint32_t mask)
{
	char *out = scratch(s);
	for (int kind = 0; kind < 2; kind++)
	{
		char letter = kind == 0 ? 'D' : 'A';
		for (int i = 0; i < 8; i++)
		{
			if (!(mask >> (kind * 8 + i) & 1))
				continue;
			int last = i;
			while (last < 7 && (mask >> (kind * 8 + last + 1) & 1))
				last++;
			if (out[0] != '\0')
				append(out, "/");
			if (last > i)
				append(out, "%c%d-%c%d", letter, i, letter, last);
			else
				append(out, "%c%d", letter, i);
			i = last;
		}
	}
	return out;
}

uint32_t reverse_16(uint32_t mask)
{
	uint32_t out = 0;
	for (int i = 0; i < 16; i++)
		if (mask & (1u << i))
			out |= 0x8000u >> i;
	return out;
}

/* ----- names ----- */

const char *const condition_names[16] =
{
	"t", "f", "hi", "ls", "cc", "cs", "ne", "eq", "vc", "vs", "pl", "mi", "ge", "lt", "gt", "le"
};

const char *const cp_condition_names[64] =
{
	"f", "eq", "ogt", "oge", "olt", "ole", "ogl", "or", "un", "ueq", "ugt", "uge", "ult", "ule", "ne", "t",
	"sf", "seq", "gt", "ge", "lt", "le", "gl", "gle", "ngle", "ngl", "nle", "nlt", "nge", "ngt", "sne", "st",
	"?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?",
	"?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?", "?"
};

const char *const mmu_condition_names[16] =
{
	"bs", "bc", "ls", "lc", "ss", "sc", "as", "ac", "ws", "wc", "is", "ic", "gs", "gc", "cs", "cc"
};

const char *const mmu_register_names[8] = { "tc", "drp", "srp", "crp", "cal", "val", "sccr", "acr" };

const char *const size_suffix[3] = { ".b", ".w", ".l" };

const char *const fpu_size_suffix[8] = { ".l", ".s", ".x", ".p", ".w", ".d", ".b", ".p" };

const char *fpu_operation_name(unsigned op)
{
	switch (op)
	{
		case 0x00: return "fmove";
		case 0x01: return "fint";
		case 0x02: return "fsinh";
		case 0x03: return "fintrz";
		case 0x04: return "fsqrt";
		case 0x06: return "flognp1";
		case 0x08: return "fetoxm1";
		case 0x09: return "ftanh";
		case 0x0a: return "fatan";
		case 0x0c: return "fasin";
		case 0x0d: return "fatanh";
		case 0x0e: return "fsin";
		case 0x0f: return "ftan";
		case 0x10: return "fetox";
		case 0x11: return "ftwotox";
		case 0x12: return "ftentox";
		case 0x14: return "flogn";
		case 0x15: return "flog10";
		case 0x16: return "flog2";
		case 0x18: return "fabs";
		case 0x19: return "fcosh";
		case 0x1a: return "fneg";
		case 0x1c: return "facos";
		case 0x1d: return "fcos";
		case 0x1e: return "fgetexp";
		case 0x1f: return "fgetman";
		case 0x20: return "fdiv";
		case 0x21: return "fmod";
		case 0x22: return "fadd";
		case 0x23: return "fmul";
		case 0x24: return "fsgldiv";
		case 0x25: return "frem";
		case 0x26: return "fscale";
		case 0x27: return "fsglmul";
		case 0x28: return "fsub";
		case 0x30: case 0x31: case 0x32: case 0x33: case 0x34: case 0x35: case 0x36: case 0x37:
			return "fsincos";
		case 0x38: return "fcmp";
		case 0x3a: return "ftst";
		case 0x41: return "fssqrt";
		case 0x45: return "fdsqrt";
		case 0x58: return "fsabs";
		case 0x5a: return "fsneg";
		case 0x5c: return "fdabs";
		case 0x5e: return "fdneg";
		case 0x60: return "fsdiv";
		case 0x62: return "fsadd";
		case 0x63: return "fsmul";
		case 0x64: return "fddiv";
		case 0x66: return "fdadd";
		case 0x67: return "fdmul";
		case 0x68: return "fssub";
		case 0x6c: return "fdsub";
		default: return "FPU (?)";
	}
}

/* ----- shared pieces of the handlers ----- */

unsigned rx(const dasm_state &s) { return (s.ir >> 9) & 7; }
unsigned ry(const dasm_state &s) { return s.ir & 7; }

// The three-bit count of the quick and shift forms: 0 means 8.
unsigned quick(const dasm_state &s) { return (((s.ir >> 9) + 7u) & 7u) + 1; }

void d_illegal(dasm_state &s) { print(s, "dc.w    $%04x; ILLEGAL", s.ir); }
void d_1010(dasm_state &s) { print(s, "dc.w    $%04x; opcode 1010", s.ir); }
void d_1111(dasm_state &s) { print(s, "dc.w    $%04x; opcode 1111", s.ir); }

// True when the CPU level is in the set; otherwise prints the word as data.
bool accepts(dasm_state &s, uint8_t levels)
{
	if (s.level & levels)
		return true;
	if ((s.ir & 0xf000) == 0xf000)
		d_1111(s);
	else
		d_illegal(s);
	return false;
}

/* ----- 68000 and 68010 forms ----- */

void d_abcd_rr(dasm_state &s) { print(s, "abcd    D%u, D%u", ry(s), rx(s)); }
void d_abcd_mm(dasm_state &s) { print(s, "abcd    -(A%u), -(A%u)", ry(s), rx(s)); }
void d_sbcd_rr(dasm_state &s) { print(s, "sbcd    D%u, D%u", ry(s), rx(s)); }
void d_sbcd_mm(dasm_state &s) { print(s, "sbcd    -(A%u), -(A%u)", ry(s), rx(s)); }

// "<op>.<size>  <ea>, D<n>" and the other two-operand shapes, by size.
template <int Z> void d_add_er(dasm_state &s) { print(s, "add%s   %s, D%u", size_suffix[Z], ea(s, Z), rx(s)); }
template <int Z> void d_add_re(dasm_state &s) { print(s, "add%s   D%u, %s", size_suffix[Z], rx(s), ea(s, Z)); }
template <int Z> void d_adda(dasm_state &s) { print(s, "adda%s  %s, A%u", size_suffix[Z], ea(s, Z), rx(s)); }
template <int Z> void d_addi(dasm_state &s)
{
	const char *imm = signed_immediate(s, Z);
	print(s, "addi%s  %s, %s", size_suffix[Z], imm, ea(s, Z));
}
template <int Z> void d_addq(dasm_state &s) { print(s, "addq%s  #%u, %s", size_suffix[Z], quick(s), ea(s, Z)); }
template <int Z> void d_addx_rr(dasm_state &s) { print(s, "addx%s  D%u, D%u", size_suffix[Z], ry(s), rx(s)); }
template <int Z> void d_addx_mm(dasm_state &s) { print(s, "addx%s  -(A%u), -(A%u)", size_suffix[Z], ry(s), rx(s)); }
template <int Z> void d_sub_er(dasm_state &s) { print(s, "sub%s   %s, D%u", size_suffix[Z], ea(s, Z), rx(s)); }
template <int Z> void d_sub_re(dasm_state &s) { print(s, "sub%s   D%u, %s", size_suffix[Z], rx(s), ea(s, Z)); }
template <int Z> void d_suba(dasm_state &s) { print(s, "suba%s  %s, A%u", size_suffix[Z], ea(s, Z), rx(s)); }
template <int Z> void d_subi(dasm_state &s)
{
	const char *imm = signed_immediate(s, Z);
	print(s, "subi%s  %s, %s", size_suffix[Z], imm, ea(s, Z));
}
template <int Z> void d_subq(dasm_state &s) { print(s, "subq%s  #%u, %s", size_suffix[Z], quick(s), ea(s, Z)); }
template <int Z> void d_subx_rr(dasm_state &s) { print(s, "subx%s  D%u, D%u", size_suffix[Z], ry(s), rx(s)); }
template <int Z> void d_subx_mm(dasm_state &s) { print(s, "subx%s  -(A%u), -(A%u)", size_suffix[Z], ry(s), rx(s)); }
template <int Z> void d_and_er(dasm_state &s) { print(s, "and%s   %s, D%u", size_suffix[Z], ea(s, Z), rx(s)); }
template <int Z> void d_and_re(dasm_state &s) { print(s, "and%s   D%u, %s", size_suffix[Z], rx(s), ea(s, Z)); }
template <int Z> void d_or_er(dasm_state &s) { print(s, "or%s    %s, D%u", size_suffix[Z], ea(s, Z), rx(s)); }
template <int Z> void d_or_re(dasm_state &s) { print(s, "or%s    D%u, %s", size_suffix[Z], rx(s), ea(s, Z)); }
template <int Z> void d_eor(dasm_state &s) { print(s, "eor%s   D%u, %s", size_suffix[Z], rx(s), ea(s, Z)); }
template <int Z> void d_andi(dasm_state &s)
{
	const char *imm = unsigned_immediate(s, Z);
	print(s, "andi%s  %s, %s", size_suffix[Z], imm, ea(s, Z));
}
template <int Z> void d_ori(dasm_state &s)
{
	const char *imm = unsigned_immediate(s, Z);
	print(s, "ori%s   %s, %s", size_suffix[Z], imm, ea(s, Z));
}
template <int Z> void d_eori(dasm_state &s)
{
	const char *imm = unsigned_immediate(s, Z);
	print(s, "eori%s  %s, %s", size_suffix[Z], imm, ea(s, Z));
}
template <int Z> void d_cmp(dasm_state &s) { print(s, "cmp%s   %s, D%u", size_suffix[Z], ea(s, Z), rx(s)); }
template <int Z> void d_cmpa(dasm_state &s) { print(s, "cmpa%s  %s, A%u", size_suffix[Z], ea(s, Z), rx(s)); }
template <int Z> void d_cmpi(dasm_state &s)
{
	const char *imm = signed_immediate(s, Z);
	print(s, "cmpi%s  %s, %s", size_suffix[Z], imm, ea(s, Z));
}
template <int Z> void d_cmpi_pc(dasm_state &s)
{
	if (!accepts(s, LEVELS_010_UP))
		return;
	const char *imm = signed_immediate(s, Z);
	print(s, "cmpi%s  %s, %s; (2+)", size_suffix[Z], imm, ea(s, Z));
}
template <int Z> void d_cmpm(dasm_state &s) { print(s, "cmpm%s  (A%u)+, (A%u)+", size_suffix[Z], ry(s), rx(s)); }

void d_andi_ccr(dasm_state &s) { print(s, "andi    %s, CCR", unsigned_immediate(s, 0)); }
void d_andi_sr(dasm_state &s) { print(s, "andi    %s, SR", unsigned_immediate(s, 1)); }
void d_ori_ccr(dasm_state &s) { print(s, "ori     %s, CCR", unsigned_immediate(s, 0)); }
void d_ori_sr(dasm_state &s) { print(s, "ori     %s, SR", unsigned_immediate(s, 1)); }
void d_eori_ccr(dasm_state &s) { print(s, "eori    %s, CCR", unsigned_immediate(s, 0)); }
void d_eori_sr(dasm_state &s) { print(s, "eori    %s, SR", unsigned_immediate(s, 1)); }

// Shifts and rotates: by a count, by a register, and of a memory word.
enum shift_op { ASR, ASL, LSR, LSL, ROXR, ROXL, ROR, ROL };
const char *const shift_names[8] = { "asr", "asl", "lsr", "lsl", "roxr", "roxl", "ror", "rol" };

template <int OP, int Z> void d_shift_count(dasm_state &s)
{
	char name[8];
	snprintf(name, sizeof(name), "%s%s", shift_names[OP], size_suffix[Z]);
	print(s, "%-7s #%u, D%u", name, quick(s), ry(s));
}
template <int OP, int Z> void d_shift_reg(dasm_state &s)
{
	char name[8];
	snprintf(name, sizeof(name), "%s%s", shift_names[OP], size_suffix[Z]);
	print(s, "%-7s D%u, D%u", name, rx(s), ry(s));
}
template <int OP> void d_shift_ea(dasm_state &s)
{
	char name[8];
	snprintf(name, sizeof(name), "%s.w", shift_names[OP]);
	print(s, "%-7s %s", name, ea(s, 1));
}

// Branches: 8-bit displacement in the word, 16-bit and 32-bit behind it.
void d_bcc_8(dasm_state &s) { print(s, "b%-2s     $%x", condition_names[(s.ir >> 8) & 15], s.pc + 2 + int8_t(s.ir)); }
void d_bcc_16(dasm_state &s)
{
	uint32_t at = s.pos;
	print(s, "b%-2s     $%x", condition_names[(s.ir >> 8) & 15], at + int16_t(read_16(s)));
}
void d_bcc_32(dasm_state &s)
{
	if (!accepts(s, LEVELS_020_UP))
		return;
	uint32_t at = s.pos;
	print(s, "b%-2s     $%x; (2+)", condition_names[(s.ir >> 8) & 15], at + read_32(s));
}
void d_bra_8(dasm_state &s) { print(s, "bra     $%x", s.pc + 2 + int8_t(s.ir)); }
void d_bra_16(dasm_state &s)
{
	uint32_t at = s.pos;
	print(s, "bra     $%x", at + int16_t(read_16(s)));
}
void d_bra_32(dasm_state &s)
{
	if (!accepts(s, LEVELS_020_UP))
		return;
	uint32_t at = s.pos;
	print(s, "bra     $%x; (2+)", at + read_32(s));
}
void d_bsr_8(dasm_state &s)
{
	print(s, "bsr     $%x", s.pc + 2 + int8_t(s.ir));
	s.flags = DASM_FLAG_STEP_OVER;
}
void d_bsr_16(dasm_state &s)
{
	uint32_t at = s.pos;
	print(s, "bsr     $%x", at + int16_t(read_16(s)));
	s.flags = DASM_FLAG_STEP_OVER;
}
void d_bsr_32(dasm_state &s)
{
	if (!accepts(s, LEVELS_020_UP))
		return;
	uint32_t at = s.pos;
	print(s, "bsr     $%x; (2+)", at + read_32(s));
	s.flags = DASM_FLAG_STEP_OVER;
}
void d_dbra(dasm_state &s)
{
	uint32_t at = s.pos;
	print(s, "dbra    D%u, $%x", ry(s), at + int16_t(read_16(s)));
	s.flags = DASM_FLAG_STEP_OVER;
}
void d_dbcc(dasm_state &s)
{
	uint32_t at = s.pos;
	print(s, "db%-2s    D%u, $%x", condition_names[(s.ir >> 8) & 15], ry(s), at + int16_t(read_16(s)));
	s.flags = DASM_FLAG_STEP_OVER;
}
void d_scc(dasm_state &s) { print(s, "s%-2s     %s", condition_names[(s.ir >> 8) & 15], ea(s, 0)); }

// Bit operations: number in a register, or static in the next word.
template <int OP> const char *bit_name() { return OP == 0 ? "btst" : OP == 1 ? "bchg" : OP == 2 ? "bclr" : "bset"; }
template <int OP> void d_bit_r(dasm_state &s) { print(s, "%s    D%u, %s", bit_name<OP>(), rx(s), ea(s, 0)); }
template <int OP> void d_bit_s(dasm_state &s)
{
	uint32_t bit = read_8(s);
	print(s, "%s    #$%x, %s", bit_name<OP>(), bit, ea(s, 0));
}

void d_chk_16(dasm_state &s)
{
	print(s, "chk.w   %s, D%u", ea(s, 1), rx(s));
	s.flags = DASM_FLAG_STEP_OVER;
}
template <int Z> void d_clr(dasm_state &s) { print(s, "clr%s   %s", size_suffix[Z], ea(s, Z)); }
template <int Z> void d_neg(dasm_state &s) { print(s, "neg%s   %s", size_suffix[Z], ea(s, Z)); }
template <int Z> void d_negx(dasm_state &s) { print(s, "negx%s  %s", size_suffix[Z], ea(s, Z)); }
template <int Z> void d_not(dasm_state &s) { print(s, "not%s   %s", size_suffix[Z], ea(s, Z)); }
template <int Z> void d_tst(dasm_state &s) { print(s, "tst%s   %s", size_suffix[Z], ea(s, Z)); }
template <int Z> void d_tst_020(dasm_state &s)
{
	if (accepts(s, LEVELS_020_UP))
		print(s, "tst%s   %s; (2+)", size_suffix[Z], ea(s, Z));
}
void d_nbcd(dasm_state &s) { print(s, "nbcd    %s", ea(s, 0)); }
void d_tas(dasm_state &s) { print(s, "tas     %s", ea(s, 0)); }
void d_divs(dasm_state &s) { print(s, "divs.w  %s, D%u", ea(s, 1), rx(s)); }
void d_divu(dasm_state &s) { print(s, "divu.w  %s, D%u", ea(s, 1), rx(s)); }
void d_muls(dasm_state &s) { print(s, "muls.w  %s, D%u", ea(s, 1), rx(s)); }
void d_mulu(dasm_state &s) { print(s, "mulu.w  %s, D%u", ea(s, 1), rx(s)); }
void d_exg_dd(dasm_state &s) { print(s, "exg     D%u, D%u", rx(s), ry(s)); }
void d_exg_aa(dasm_state &s) { print(s, "exg     A%u, A%u", rx(s), ry(s)); }
void d_exg_da(dasm_state &s) { print(s, "exg     D%u, A%u", rx(s), ry(s)); }
void d_ext_16(dasm_state &s) { print(s, "ext.w   D%u", ry(s)); }
void d_ext_32(dasm_state &s) { print(s, "ext.l   D%u", ry(s)); }
void d_swap(dasm_state &s) { print(s, "swap    D%u", ry(s)); }
void d_jmp(dasm_state &s) { print(s, "jmp     %s", ea(s, 0)); }
void d_jsr(dasm_state &s)
{
	print(s, "jsr     %s", ea(s, 0));
	s.flags = DASM_FLAG_STEP_OVER;
}
void d_pea(dasm_state &s) { print(s, "pea     %s", ea(s, 0)); }
void d_lea(dasm_state &s) { print(s, "lea     %s, A%u", ea(s, 0), rx(s)); }
void d_link_16(dasm_state &s) { print(s, "link    A%u, %s", ry(s), signed_immediate(s, 1)); }
void d_unlk(dasm_state &s) { print(s, "unlk    A%u", ry(s)); }

// move: the destination's mode and register fields are swapped in the word.
template <int Z> void d_move(dasm_state &s)
{
	const char *source = ea(s, Z);
	const char *dest = ea_text(s, ((s.ir >> 9) & 7) | ((s.ir >> 3) & 0x38), Z);
	print(s, "move%s  %s, %s", size_suffix[Z], source, dest);
}
template <int Z> void d_movea(dasm_state &s) { print(s, "movea%s %s, A%u", size_suffix[Z], ea(s, Z), rx(s)); }
void d_move_to_ccr(dasm_state &s) { print(s, "move    %s, CCR", ea(s, 1)); }
void d_move_to_sr(dasm_state &s) { print(s, "move    %s, SR", ea(s, 1)); }
void d_move_fr_sr(dasm_state &s) { print(s, "move    SR, %s", ea(s, 1)); }
void d_move_fr_ccr(dasm_state &s)
{
	if (accepts(s, LEVELS_010_UP))
		print(s, "move    CCR, %s; (1+)", ea(s, 1));
}
void d_move_to_usp(dasm_state &s) { print(s, "move    A%u, USP", ry(s)); }
void d_move_fr_usp(dasm_state &s) { print(s, "move    USP, A%u", ry(s)); }

// movem: the register mask comes first, then the operand's extension words.
template <int Z> void d_movem_pd(dasm_state &s)
{
	const char *list = register_list(s, reverse_16(read_16(s)));
	print(s, "movem%s %s, %s", size_suffix[Z], list, ea(s, Z));
}
template <int Z> void d_movem_re(dasm_state &s)
{
	const char *list = register_list(s, read_16(s));
	print(s, "movem%s %s, %s", size_suffix[Z], list, ea(s, Z));
}
template <int Z> void d_movem_er(dasm_state &s)
{
	const char *list = register_list(s, read_16(s));
	print(s, "movem%s %s, %s", size_suffix[Z], ea(s, Z), list);
}
template <int Z> void d_movep_re(dasm_state &s) { print(s, "movep%s D%u, ($%x,A%u)", size_suffix[Z], rx(s), read_16(s), ry(s)); }
template <int Z> void d_movep_er(dasm_state &s) { print(s, "movep%s ($%x,A%u), D%u", size_suffix[Z], read_16(s), ry(s), rx(s)); }
void d_moveq(dasm_state &s) { print(s, "moveq   #%s, D%u", signed_hex8(s.ir).text, rx(s)); }
template <int Z> void d_moves(dasm_state &s)
{
	if (!accepts(s, LEVELS_010_UP))
		return;
	uint32_t ext = read_16(s);
	char letter = ext & 0x8000 ? 'A' : 'D';
	unsigned reg = (ext >> 12) & 7;
	if (ext & 0x800)
		print(s, "moves%s %c%u, %s; (1+)", size_suffix[Z], letter, reg, ea(s, Z));
	else
		print(s, "moves%s %s, %c%u; (1+)", size_suffix[Z], ea(s, Z), letter, reg);
}

void d_nop(dasm_state &s) { print(s, "nop"); }
void d_reset(dasm_state &s) { print(s, "reset"); }
void d_rte(dasm_state &s)
{
	print(s, "rte");
	s.flags = DASM_FLAG_STEP_OUT;
}
void d_rtr(dasm_state &s)
{
	print(s, "rtr");
	s.flags = DASM_FLAG_STEP_OUT;
}
void d_rts(dasm_state &s)
{
	print(s, "rts");
	s.flags = DASM_FLAG_STEP_OUT;
}
void d_rtd(dasm_state &s)
{
	if (!accepts(s, LEVELS_010_UP))
		return;
	print(s, "rtd     %s; (1+)", signed_immediate(s, 1));
	s.flags = DASM_FLAG_STEP_OUT;
}
void d_trapv(dasm_state &s)
{
	print(s, "trapv");
	s.flags = DASM_FLAG_STEP_OVER;
}
void d_trap(dasm_state &s) { print(s, "trap    #$%x", s.ir & 15u); }
void d_stop(dasm_state &s) { print(s, "stop    %s", signed_immediate(s, 1)); }
void d_bkpt(dasm_state &s)
{
	if (accepts(s, LEVELS_010_UP))
		print(s, "bkpt #%u; (1+)", s.ir & 7u);
}

// movec: control registers by the low 12 bits of the extension word, with
// the CPUs that have them.
void d_movec(dasm_state &s)
{
	if (!accepts(s, LEVELS_010_UP))
		return;
	uint32_t ext = read_16(s);
	const char *name;
	const char *note;
	number_text code = signed_hex16(ext & 0xfff);
	switch (ext & 0xfff)
	{
		case 0x000: name = "SFC"; note = "1+"; break;
		case 0x001: name = "DFC"; note = "1+"; break;
		case 0x002: name = "CACR"; note = "2+"; break;
		case 0x003: name = "TC"; note = "4+"; break;
		case 0x004: name = "ITT0"; note = "4+"; break;
		case 0x005: name = "ITT1"; note = "4+"; break;
		case 0x006: name = "DTT0"; note = "4+"; break;
		case 0x007: name = "DTT1"; note = "4+"; break;
		case 0x800: name = "USP"; note = "1+"; break;
		case 0x801: name = "VBR"; note = "1+"; break;
		case 0x802: name = "CAAR"; note = "2,3"; break;
		case 0x803: name = "MSP"; note = "2+"; break;
		case 0x804: name = "ISP"; note = "2+"; break;
		case 0x805: name = "MMUSR"; note = "4+"; break;
		case 0x806: name = "URP"; note = "4+"; break;
		case 0x807: name = "SRP"; note = "4+"; break;
		default: name = code.text; note = "?"; break;
	}
	char letter = ext & 0x8000 ? 'A' : 'D';
	unsigned reg = (ext >> 12) & 7;
	if (s.ir & 1)
		print(s, "movec %c%u, %s; (%s)", letter, reg, name, note);
	else
		print(s, "movec %s, %c%u; (%s)", name, letter, reg, note);
}

/* ----- 68020 and later integer forms ----- */

void d_chk_32(dasm_state &s)
{
	if (!accepts(s, LEVELS_020_UP))
		return;
	print(s, "chk.l   %s, D%u; (2+)", ea(s, 2), rx(s));
	s.flags = DASM_FLAG_STEP_OVER;
}
void d_extb_32(dasm_state &s)
{
	if (accepts(s, LEVELS_020_UP))
		print(s, "extb.l  D%u; (2+)", ry(s));
}
void d_link_32(dasm_state &s)
{
	if (accepts(s, LEVELS_020_UP))
		print(s, "link    A%u, %s; (2+)", ry(s), signed_immediate(s, 2));
}

// trapcc: no operand, a word or a long.
template <int Z> void d_trapcc(dasm_state &s)
{
	if (!accepts(s, LEVELS_020_UP))
		return;
	const char *cond = condition_names[(s.ir >> 8) & 15];
	if (Z == 0)
		print(s, "trap%-2s; (2+)", cond);
	else
		print(s, "trap%-2s  %s; (2+)", cond, unsigned_immediate(s, Z));
	s.flags = DASM_FLAG_STEP_OVER;
}

template <int Z> void d_cas(dasm_state &s)
{
	if (!accepts(s, LEVELS_020_UP))
		return;
	uint32_t ext = read_16(s);
	print(s, "cas%s   D%u, D%u, %s; (2+)", size_suffix[Z], ext & 7, (ext >> 6) & 7, ea(s, Z));
}

template <int Z> void d_cas2(dasm_state &s)
{
	if (!accepts(s, LEVELS_020_UP))
		return;
	uint32_t v = read_32(s);
	print(s, "cas2%s  D%u:D%u:D%u:D%u, (%c%u):(%c%u); (2+)", size_suffix[Z], (v >> 16) & 7, v & 7, (v >> 22) & 7,
	      (v >> 6) & 7, v & 0x80000000 ? 'A' : 'D', (v >> 28) & 7, v & 0x8000 ? 'A' : 'D', (v >> 12) & 7);
}

template <int Z> void d_chk2_cmp2(dasm_state &s)
{
	if (!accepts(s, LEVELS_020_UP))
		return;
	uint32_t ext = read_16(s);
	print(s, "%s%s  %s, %c%u; (2+)", ext & 0x800 ? "chk2" : "cmp2", size_suffix[Z], ea(s, Z),
	      ext & 0x8000 ? 'A' : 'D', (ext >> 12) & 7);
}

void d_mull(dasm_state &s)
{
	if (!accepts(s, LEVELS_020_UP))
		return;
	uint32_t ext = read_16(s);
	const char *source = ea(s, 2);
	char sign = ext & 0x800 ? 's' : 'u';
	if (ext & 0x400)
		print(s, "mul%c.l %s, D%u-D%u; (2+)", sign, source, ext & 7, (ext >> 12) & 7);
	else
		print(s, "mul%c.l  %s, D%u; (2+)", sign, source, (ext >> 12) & 7);
}

void d_divl(dasm_state &s)
{
	if (!accepts(s, LEVELS_020_UP))
		return;
	uint32_t ext = read_16(s);
	const char *source = ea(s, 2);
	char sign = ext & 0x800 ? 's' : 'u';
	unsigned dr = ext & 7, dq = (ext >> 12) & 7;
	if (ext & 0x400)
		print(s, "div%c.l  %s, D%u:D%u; (2+)", sign, source, dr, dq);
	else if (dr != dq)
		print(s, "div%cl.l %s, D%u:D%u; (2+)", sign, source, dr, dq);
	else
		print(s, "div%c.l  %s, D%u; (2+)", sign, source, dq);
}

// Bit fields: offset and width from the extension word, each a register or
// a number (a width of 0 is 32).
enum bitfield_op { BFTST, BFEXTU, BFCHG, BFEXTS, BFCLR, BFFFO, BFSET, BFINS };
template <int OP> void d_bitfield(dasm_state &s)
{
	static const char *const names[8] = { "bftst", "bfextu", "bfchg", "bfexts", "bfclr", "bfffo", "bfset", "bfins" };
	if (!accepts(s, LEVELS_020_UP))
		return;
	uint32_t ext = read_16(s);
	char offset[8], width[8];
	if (ext & 0x800)
		snprintf(offset, sizeof(offset), "D%u", (ext >> 6) & 7);
	else
		snprintf(offset, sizeof(offset), "%u", (ext >> 6) & 31);
	if (ext & 0x20)
		snprintf(width, sizeof(width), "D%u", ext & 7);
	else
		snprintf(width, sizeof(width), "%u", (ext & 31) == 0 ? 32 : ext & 31);
	const char *operand = ea(s, 0);
	if (OP == BFEXTU || OP == BFEXTS || OP == BFFFO || OP == BFINS)
		print(s, "%-7s D%u, %s {%s:%s}; (2+)", names[OP], (ext >> 12) & 7, operand, offset, width);
	else
		print(s, "%-7s %s {%s:%s}; (2+)", names[OP], operand, offset, width);
}

template <bool PACK> void d_pack_rr(dasm_state &s)
{
	if (accepts(s, LEVELS_020_UP))
		print(s, "%s    D%u, D%u, %s; (2+)", PACK ? "pack" : "unpk", ry(s), rx(s), unsigned_immediate(s, 1));
}
template <bool PACK> void d_pack_mm(dasm_state &s)
{
	if (accepts(s, LEVELS_020_UP))
		print(s, "%s    -(A%u), -(A%u), %s; (2+)", PACK ? "pack" : "unpk", ry(s), rx(s), unsigned_immediate(s, 1));
}

void d_callm(dasm_state &s)
{
	if (!accepts(s, LEVELS_020))
		return;
	const char *count = unsigned_immediate(s, 0);
	print(s, "callm   %s, %s; (2)", count, ea(s, 0));
}

void d_rtm(dasm_state &s)
{
	if (!accepts(s, LEVELS_020))
		return;
	print(s, "rtm     %c%u; (2+)", s.ir & 8 ? 'A' : 'D', ry(s));
	s.flags = DASM_FLAG_STEP_OUT;
}

/* ----- the general coprocessor interface ----- */

unsigned cp_number(const dasm_state &s) { return (s.ir >> 9) & 7; }

void d_cpbcc_16(dasm_state &s)
{
	if (!accepts(s, LEVELS_020_UP))
		return;
	uint32_t at = s.pos;
	uint32_t ext = read_16(s);
	uint32_t disp = read_16(s);
	const char *imm = signed_immediate(s, 1);
	print(s, "%ub%-4s  %s; %x (extension = %x) (2-3)", cp_number(s), cp_condition_names[s.ir & 0x3f], imm,
	      at + int16_t(disp), ext);
}
void d_cpbcc_32(dasm_state &s)
{
	if (!accepts(s, LEVELS_020_UP))
		return;
	uint32_t at = s.pos;
	uint32_t ext = read_16(s);
	uint32_t disp = read_32(s);
	const char *imm = signed_immediate(s, 1);
	print(s, "%ub%-4s  %s; %x (extension = %x) (2-3)", cp_number(s), cp_condition_names[s.ir & 0x3f], imm,
	      at + disp, ext);
}
void d_cpdbcc(dasm_state &s)
{
	if (!accepts(s, LEVELS_020_UP))
		return;
	uint32_t at = s.pos;
	uint32_t ext = read_16(s);
	uint32_t ext2 = read_16(s);
	uint32_t disp = read_16(s);
	const char *imm = signed_immediate(s, 1);
	print(s, "%udb%-4s D%u,%s; %x (extension = %x) (2-3)", cp_number(s), cp_condition_names[ext & 0x3f], ry(s), imm,
	      at + int16_t(disp), ext2);
}
void d_cpgen(dasm_state &s)
{
	if (accepts(s, LEVELS_020_UP))
		print(s, "%ugen    %s; (2-3)", cp_number(s), unsigned_immediate(s, 2));
}
void d_cpscc(dasm_state &s)
{
	if (!accepts(s, LEVELS_020_UP))
		return;
	uint32_t ext = read_16(s);
	uint32_t ext2 = read_16(s);
	print(s, "%us%-4s  %s; (extension = %x) (2-3)", cp_number(s), cp_condition_names[ext & 0x3f], ea(s, 0), ext2);
}
template <int Z> void d_cptrapcc(dasm_state &s)
{
	if (!accepts(s, LEVELS_020_UP))
		return;
	uint32_t ext = read_16(s);
	uint32_t ext2 = read_16(s);
	const char *cond = cp_condition_names[ext & 0x3f];
	if (Z == 0)
		print(s, "%utrap%-4s; (extension = %x) (2-3)", cp_number(s), cond, ext2);
	else
	{
		const char *imm = unsigned_immediate(s, Z);
		print(s, "%utrap%-4s %s; (extension = %x) (2-3)", cp_number(s), cond, imm, ext2);
	}
}
void d_cpsave(dasm_state &s)
{
	if (!accepts(s, LEVELS_020_UP))
		return;
	if (cp_number(s) == 1)
		print(s, "fsave   %s", ea(s, 0));
	else
		print(s, "%usave   %s; (2-3)", cp_number(s), ea(s, 0));
}
void d_cprestore(dasm_state &s)
{
	if (!accepts(s, LEVELS_020_UP))
		return;
	if (cp_number(s) == 1)
		print(s, "frestore %s", ea(s, 2));
	else
		print(s, "%urestore %s; (2-3)", cp_number(s), ea(s, 2));
}

/* ----- floating-point unit ----- */

// The control registers of fmovem.l: "fpcr/fpsr/fpiar" by bits 12, 11, 10.
const char *fpu_control_list(dasm_state &s, uint32_t command)
{
	char *out = scratch(s);
	if (command & 0x1000)
		append(out, "fpcr");
	if (command & 0x0800)
		append(out, "/fpsr");
	if (command & 0x0400)
		append(out, "/fpiar");
	return out;
}

// The registers of fmovem.x, one "FP%d " per set bit of the low byte, bit 0
// first; bit 12 of the command word says whether bit 0 is FP7 or FP0.
const char *fpu_register_list(dasm_state &s, uint32_t command)
{
	char *out = scratch(s);
	for (int bit = 0; bit < 8; bit++)
		if (command & (1u << bit))
			append(out, "FP%d ", command & 0x1000 ? 7 - bit : bit);
	return out;
}

void d_fpu(dasm_state &s)
{
	if (!accepts(s, LEVELS_030_UP))
		return;
	uint32_t command = read_16(s);
	unsigned source = (command >> 10) & 7;
	unsigned dest = (command >> 7) & 7;
	switch (command >> 13)
	{
		case 0:
		case 2:
			if ((command >> 13) == 2 && source == 7)
				print(s, "fmovecr   #$%0x, fp%u", command & 0x7f, dest);
			else if (command & 0x4000)
			{
				const char *operand = ea(s, 2);
				print(s, "%s%s   %s, FP%u", fpu_operation_name(command & 0x7f), fpu_size_suffix[source], operand, dest);
			}
			else
				print(s, "%s.x   FP%u, FP%u", fpu_operation_name(command & 0x7f), source, dest);
			break;
		case 1:
			print(s, "FPU (?) ");
			break;
		case 3:
		{
			const char *operand = ea(s, 2);
			if (source == 3)
				print(s, "fmove%s   FP%u, %s {#%d}", fpu_size_suffix[source], dest, operand,
				      int(command & 0x7f) - (command & 0x40 ? 0x80 : 0));
			else if (source == 7)
				print(s, "fmove%s   FP%u, %s {D%u}", fpu_size_suffix[source], dest, operand, (command >> 4) & 7);
			else
				print(s, "fmove%s   FP%u, %s", fpu_size_suffix[source], dest, operand);
			break;
		}
		case 4:
		{
			const char *operand = ea(s, 2);
			print(s, "fmovem.l   %s, %s", operand, fpu_control_list(s, command));
			break;
		}
		case 5:
		{
			const char *operand = ea(s, 2);
			print(s, "fmovem.l   %s, %s", fpu_control_list(s, command), operand);
			break;
		}
		case 6:
		{
			const char *operand = ea(s, 2);
			if (command & 0x800)
				print(s, "fmovem.x   %s, D%u", operand, (command >> 4) & 7);
			else
				print(s, "fmovem.x   %s, %s", operand, fpu_register_list(s, command));
			break;
		}
		default:
		{
			const char *operand = ea(s, 2);
			if (command & 0x800)
				print(s, "fmovem.x   D%u, %s", (command >> 4) & 7, operand);
			else
				print(s, "fmovem.x   %s, %s", fpu_register_list(s, command), operand);
			break;
		}
	}
}

/* ----- memory-management unit (coprocessor 0) ----- */

void d_pmmu(dasm_state &s)
{
	uint32_t c = read_16(s);
	const char *operand = ea(s, 2);
	if ((c & 0xfde0) == 0x2000)
	{
		if (c & 0x200)
			print(s, "pload  #%u, %s", (c >> 10) & 7, operand);
		else
			print(s, "pload  %s, #%u", operand, (c >> 10) & 7);
	}
	else if ((c & 0xe200) == 0x2000)
		print(s, "pflushr %x, %x, %s", c & 0x1f, (c >> 5) & 0xf, operand);
	else if (c == 0xa000)
		print(s, "pflushr %s", operand);
	else if (c == 0x2800)
		print(s, "pvalid VAL, %s", operand);
	else if ((c & 0xfff8) == 0x2c00)
		print(s, "pvalid A%u, %s", c & 0xf, operand);
	else if ((c & 0xe000) == 0x8000)
		print(s, "ptest #%u, %s", c & 0x1f, operand);
	else
	{
		switch (c >> 13)
		{
			case 0:
			case 2:
			{
				const char *reg = mmu_register_names[(c >> 10) & 7];
				const char *format = c & 0x100 ? "pmovefd  %s, %s" : "pmove  %s, %s";
				if (c & 0x200)
					print(s, format, reg, operand);
				else
					print(s, format, operand, reg);
				break;
			}
			case 3:
				if (c & 0x200)
					print(s, "pmove  mmusr, %s", operand);
				else
					print(s, "pmove  %s, mmusr", operand);
				break;
			default:
				print(s, "pmove [unknown form] %s", operand);
				break;
		}
	}
}

void d_pbcc_16(dasm_state &s)
{
	uint32_t at = s.pos;
	print(s, "pb%s %x", mmu_condition_names[s.ir & 0xf], at + int16_t(read_16(s)));
}
void d_pbcc_32(dasm_state &s)
{
	uint32_t at = s.pos;
	print(s, "pb%s %x", mmu_condition_names[s.ir & 0xf], at + read_32(s));
}
void d_pdbcc(dasm_state &s)
{
	uint32_t at = s.pos;
	uint32_t ext = read_16(s);
	print(s, "pb%s %x", mmu_condition_names[ext & 0xf], at + int16_t(read_16(s)));
}
void d_mmu001(dasm_state &s) { print(s, "MMU 001 group"); }

/* ----- 68040 cache and memory-management forms ----- */

template <bool PUSH> void d_cache(dasm_state &s)
{
	if (!accepts(s, LEVELS_040))
		return;
	const char *op = PUSH ? "cpush" : "cinv";
	unsigned cache = (s.ir >> 6) & 3;
	switch ((s.ir >> 3) & 3)
	{
		case 1: print(s, "%sl%s %u, (A%u); (4)", op, PUSH ? " " : "  ", cache, ry(s)); break;
		case 2: print(s, "%sp%s %u, (A%u); (4)", op, PUSH ? " " : "  ", cache, ry(s)); break;
		case 3: print(s, "%sa%s %u; (4)", op, PUSH ? " " : "  ", cache); break;
		default: print(s, "%s (illegal scope); (4)", op); break;
	}
}

void d_pflush_040(dasm_state &s)
{
	if (!accepts(s, LEVELS_040))
		return;
	const char *n = s.ir & 8 ? "" : "n";
	if (s.ir & 0x10)
		print(s, "pflusha%s", n);
	else
		print(s, "pflush%s(A%u)", n, ry(s));
}

void d_move16_pi_pi(dasm_state &s)
{
	if (accepts(s, LEVELS_040))
		print(s, "move16  (A%u)+, (A%u)+; (4)", ry(s), (read_16(s) >> 12) & 7);
}

void d_move16_absolute(dasm_state &s)
{
	if (!accepts(s, LEVELS_040))
		return;
	const char *address = unsigned_immediate(s, 2);
	switch ((s.ir >> 3) & 3)
	{
		case 0: print(s, "move16  (A%u)+, %s; (4)", ry(s), address); break;
		case 1: print(s, "move16  %s, (A%u)+; (4)", address, ry(s)); break;
		case 2: print(s, "move16  (A%u), %s; (4)", ry(s), address); break;
		default: print(s, "move16  %s, (A%u); (4)", address, ry(s)); break;
	}
}

/* ----- the form rows ----- */

struct form_row
{
	dasm_handler handler;
	uint16_t     mask;
	uint16_t     match;
	uint16_t     ea_allowed;   // 0: the low six bits are not tested
};

#define SHIFT_ROWS(OP, COUNT, REG, MEM) \
	{ d_shift_count<OP, 0>, 0xf1f8, COUNT, 0 }, { d_shift_count<OP, 1>, 0xf1f8, COUNT + 0x40, 0 }, \
	{ d_shift_count<OP, 2>, 0xf1f8, COUNT + 0x80, 0 }, { d_shift_reg<OP, 0>, 0xf1f8, REG, 0 }, \
	{ d_shift_reg<OP, 1>, 0xf1f8, REG + 0x40, 0 }, { d_shift_reg<OP, 2>, 0xf1f8, REG + 0x80, 0 }, \
	{ d_shift_ea<OP>, 0xffc0, MEM, EA_MEM_ALT }

const form_row form_rows[] =
{
	{ d_1010, 0xf000, 0xa000, 0 },
	{ d_1111, 0xf000, 0xf000, 0 },
	{ d_abcd_rr, 0xf1f8, 0xc100, 0 },
	{ d_abcd_mm, 0xf1f8, 0xc108, 0 },
	{ d_add_er<0>, 0xf1c0, 0xd000, EA_DATA },
	{ d_add_er<1>, 0xf1c0, 0xd040, EA_ALL },
	{ d_add_er<2>, 0xf1c0, 0xd080, EA_ALL },
	{ d_add_re<0>, 0xf1c0, 0xd100, EA_MEM_ALT },
	{ d_add_re<1>, 0xf1c0, 0xd140, EA_MEM_ALT },
	{ d_add_re<2>, 0xf1c0, 0xd180, EA_MEM_ALT },
	{ d_adda<1>, 0xf1c0, 0xd0c0, EA_ALL },
	{ d_adda<2>, 0xf1c0, 0xd1c0, EA_ALL },
	{ d_addi<0>, 0xffc0, 0x0600, EA_DATA_ALT },
	{ d_addi<1>, 0xffc0, 0x0640, EA_DATA_ALT },
	{ d_addi<2>, 0xffc0, 0x0680, EA_DATA_ALT },
	{ d_addq<0>, 0xf1c0, 0x5000, EA_DATA_ALT },
	{ d_addq<1>, 0xf1c0, 0x5040, EA_ALT },
	{ d_addq<2>, 0xf1c0, 0x5080, EA_ALT },
	{ d_addx_rr<0>, 0xf1f8, 0xd100, 0 },
	{ d_addx_rr<1>, 0xf1f8, 0xd140, 0 },
	{ d_addx_rr<2>, 0xf1f8, 0xd180, 0 },
	{ d_addx_mm<0>, 0xf1f8, 0xd108, 0 },
	{ d_addx_mm<1>, 0xf1f8, 0xd148, 0 },
	{ d_addx_mm<2>, 0xf1f8, 0xd188, 0 },
	{ d_and_er<0>, 0xf1c0, 0xc000, EA_DATA },
	{ d_and_er<1>, 0xf1c0, 0xc040, EA_DATA },
	{ d_and_er<2>, 0xf1c0, 0xc080, EA_DATA },
	{ d_and_re<0>, 0xf1c0, 0xc100, EA_MEM_ALT },
	{ d_and_re<1>, 0xf1c0, 0xc140, EA_MEM_ALT },
	{ d_and_re<2>, 0xf1c0, 0xc180, EA_MEM_ALT },
	{ d_andi_ccr, 0xffff, 0x023c, 0 },
	{ d_andi_sr, 0xffff, 0x027c, 0 },
	{ d_andi<0>, 0xffc0, 0x0200, EA_DATA_ALT },
	{ d_andi<1>, 0xffc0, 0x0240, EA_DATA_ALT },
	{ d_andi<2>, 0xffc0, 0x0280, EA_DATA_ALT },
	SHIFT_ROWS(ASR, 0xe000, 0xe020, 0xe0c0),
	SHIFT_ROWS(ASL, 0xe100, 0xe120, 0xe1c0),
	{ d_bcc_8, 0xf000, 0x6000, 0 },
	{ d_bcc_16, 0xf0ff, 0x6000, 0 },
	{ d_bcc_32, 0xf0ff, 0x60ff, 0 },
	{ d_bit_r<1>, 0xf1c0, 0x0140, EA_DATA_ALT },
	{ d_bit_s<1>, 0xffc0, 0x0840, EA_DATA_ALT },
	{ d_bit_r<2>, 0xf1c0, 0x0180, EA_DATA_ALT },
	{ d_bit_s<2>, 0xffc0, 0x0880, EA_DATA_ALT },
	{ d_bitfield<BFCHG>, 0xffc0, 0xeac0, EA_DN_CONTROL_ALT },
	{ d_bitfield<BFCLR>, 0xffc0, 0xecc0, EA_DN_CONTROL_ALT },
	{ d_bitfield<BFEXTS>, 0xffc0, 0xebc0, EA_DN_CONTROL },
	{ d_bitfield<BFEXTU>, 0xffc0, 0xe9c0, EA_DN_CONTROL },
	{ d_bitfield<BFFFO>, 0xffc0, 0xedc0, EA_DN_CONTROL },
	{ d_bitfield<BFINS>, 0xffc0, 0xefc0, EA_DN_CONTROL_ALT },
	{ d_bitfield<BFSET>, 0xffc0, 0xeec0, EA_DN_CONTROL_ALT },
	{ d_bitfield<BFTST>, 0xffc0, 0xe8c0, EA_DN_CONTROL },
	{ d_bkpt, 0xfff8, 0x4848, 0 },
	{ d_bra_8, 0xff00, 0x6000, 0 },
	{ d_bra_16, 0xffff, 0x6000, 0 },
	{ d_bra_32, 0xffff, 0x60ff, 0 },
	{ d_bit_r<3>, 0xf1c0, 0x01c0, EA_DATA_ALT },
	{ d_bit_s<3>, 0xffc0, 0x08c0, EA_DATA_ALT },
	{ d_bsr_8, 0xff00, 0x6100, 0 },
	{ d_bsr_16, 0xffff, 0x6100, 0 },
	{ d_bsr_32, 0xffff, 0x61ff, 0 },
	{ d_bit_r<0>, 0xf1c0, 0x0100, EA_DATA },
	{ d_bit_s<0>, 0xffc0, 0x0800, EA_DATA_NOT_IMM },
	{ d_callm, 0xffc0, 0x06c0, EA_CONTROL },
	{ d_cas<0>, 0xffc0, 0x0ac0, EA_MEM_ALT },
	{ d_cas<1>, 0xffc0, 0x0cc0, EA_MEM_ALT },
	{ d_cas<2>, 0xffc0, 0x0ec0, EA_MEM_ALT },
	{ d_cas2<1>, 0xffff, 0x0cfc, 0 },
	{ d_cas2<2>, 0xffff, 0x0efc, 0 },
	{ d_chk_16, 0xf1c0, 0x4180, EA_DATA },
	{ d_chk_32, 0xf1c0, 0x4100, EA_DATA },
	{ d_chk2_cmp2<0>, 0xffc0, 0x00c0, EA_CONTROL },
	{ d_chk2_cmp2<1>, 0xffc0, 0x02c0, EA_CONTROL },
	{ d_chk2_cmp2<2>, 0xffc0, 0x04c0, EA_CONTROL },
	{ d_cache<false>, 0xff20, 0xf400, 0 },
	{ d_cache<true>, 0xff20, 0xf420, 0 },
	{ d_clr<0>, 0xffc0, 0x4200, EA_DATA_ALT },
	{ d_clr<1>, 0xffc0, 0x4240, EA_DATA_ALT },
	{ d_clr<2>, 0xffc0, 0x4280, EA_DATA_ALT },
	{ d_cmp<0>, 0xf1c0, 0xb000, EA_DATA },
	{ d_cmp<1>, 0xf1c0, 0xb040, EA_ALL },
	{ d_cmp<2>, 0xf1c0, 0xb080, EA_ALL },
	{ d_cmpa<1>, 0xf1c0, 0xb0c0, EA_ALL },
	{ d_cmpa<2>, 0xf1c0, 0xb1c0, EA_ALL },
	{ d_cmpi<0>, 0xffc0, 0x0c00, EA_DATA_ALT },
	{ d_cmpi_pc<0>, 0xffff, 0x0c3a, 0 },
	{ d_cmpi_pc<0>, 0xffff, 0x0c3b, 0 },
	{ d_cmpi<1>, 0xffc0, 0x0c40, EA_DATA_ALT },
	{ d_cmpi_pc<1>, 0xffff, 0x0c7a, 0 },
	{ d_cmpi_pc<1>, 0xffff, 0x0c7b, 0 },
	{ d_cmpi<2>, 0xffc0, 0x0c80, EA_DATA_ALT },
	{ d_cmpi_pc<2>, 0xffff, 0x0cba, 0 },
	{ d_cmpi_pc<2>, 0xffff, 0x0cbb, 0 },
	{ d_cmpm<0>, 0xf1f8, 0xb108, 0 },
	{ d_cmpm<1>, 0xf1f8, 0xb148, 0 },
	{ d_cmpm<2>, 0xf1f8, 0xb188, 0 },
	{ d_cpbcc_16, 0xf1c0, 0xf080, 0 },
	{ d_cpbcc_32, 0xf1c0, 0xf0c0, 0 },
	{ d_cpdbcc, 0xf1f8, 0xf048, 0 },
	{ d_cpgen, 0xf1c0, 0xf000, 0 },
	{ d_cprestore, 0xf1c0, 0xf140, EA_CONTROL_PI_IMM },
	{ d_cpsave, 0xf1c0, 0xf100, EA_CONTROL_ALT_PD },
	{ d_cpscc, 0xf1c0, 0xf040, EA_DATA_ALT },
	{ d_cptrapcc<1>, 0xf1ff, 0xf07a, 0 },
	{ d_cptrapcc<2>, 0xf1ff, 0xf07b, 0 },
	{ d_cptrapcc<0>, 0xf1ff, 0xf07c, 0 },
	{ d_dbra, 0xfff8, 0x51c8, 0 },
	{ d_dbcc, 0xf0f8, 0x50c8, 0 },
	{ d_divs, 0xf1c0, 0x81c0, EA_DATA },
	{ d_divu, 0xf1c0, 0x80c0, EA_DATA },
	{ d_divl, 0xffc0, 0x4c40, EA_DATA },
	{ d_eor<0>, 0xf1c0, 0xb100, EA_DATA_ALT },
	{ d_eor<1>, 0xf1c0, 0xb140, EA_DATA_ALT },
	{ d_eor<2>, 0xf1c0, 0xb180, EA_DATA_ALT },
	{ d_eori_ccr, 0xffff, 0x0a3c, 0 },
	{ d_eori_sr, 0xffff, 0x0a7c, 0 },
	{ d_eori<0>, 0xffc0, 0x0a00, EA_DATA_ALT },
	{ d_eori<1>, 0xffc0, 0x0a40, EA_DATA_ALT },
	{ d_eori<2>, 0xffc0, 0x0a80, EA_DATA_ALT },
	{ d_exg_dd, 0xf1f8, 0xc140, 0 },
	{ d_exg_aa, 0xf1f8, 0xc148, 0 },
	{ d_exg_da, 0xf1f8, 0xc188, 0 },
	{ d_ext_16, 0xfff8, 0x4880, 0 },
	{ d_ext_32, 0xfff8, 0x48c0, 0 },
	{ d_extb_32, 0xfff8, 0x49c0, 0 },
	{ d_fpu, 0xffc0, 0xf200, 0 },
	{ d_illegal, 0xffff, 0x4afc, 0 },
	{ d_jmp, 0xffc0, 0x4ec0, EA_CONTROL },
	{ d_jsr, 0xffc0, 0x4e80, EA_CONTROL },
	{ d_lea, 0xf1c0, 0x41c0, EA_CONTROL },
	{ d_link_16, 0xfff8, 0x4e50, 0 },
	{ d_link_32, 0xfff8, 0x4808, 0 },
	SHIFT_ROWS(LSR, 0xe008, 0xe028, 0xe2c0),
	SHIFT_ROWS(LSL, 0xe108, 0xe128, 0xe3c0),
	{ d_move<0>, 0xf000, 0x1000, EA_DATA },
	{ d_move<1>, 0xf000, 0x3000, EA_ALL },
	{ d_move<2>, 0xf000, 0x2000, EA_ALL },
	{ d_movea<1>, 0xf1c0, 0x3040, EA_ALL },
	{ d_movea<2>, 0xf1c0, 0x2040, EA_ALL },
	{ d_move_to_ccr, 0xffc0, 0x44c0, EA_DATA },
	{ d_move_fr_ccr, 0xffc0, 0x42c0, EA_DATA_ALT },
	{ d_move_to_sr, 0xffc0, 0x46c0, EA_DATA },
	{ d_move_fr_sr, 0xffc0, 0x40c0, EA_DATA_ALT },
	{ d_move_to_usp, 0xfff8, 0x4e60, 0 },
	{ d_move_fr_usp, 0xfff8, 0x4e68, 0 },
	{ d_movec, 0xfffe, 0x4e7a, 0 },
	{ d_movem_pd<1>, 0xfff8, 0x48a0, 0 },
	{ d_movem_pd<2>, 0xfff8, 0x48e0, 0 },
	{ d_movem_re<1>, 0xffc0, 0x4880, EA_CONTROL_ALT_PD },
	{ d_movem_re<2>, 0xffc0, 0x48c0, EA_CONTROL_ALT_PD },
	{ d_movem_er<1>, 0xffc0, 0x4c80, EA_CONTROL_PI },
	{ d_movem_er<2>, 0xffc0, 0x4cc0, EA_CONTROL_PI },
	{ d_movep_re<1>, 0xf1f8, 0x0188, 0 },
	{ d_movep_re<2>, 0xf1f8, 0x01c8, 0 },
	{ d_movep_er<1>, 0xf1f8, 0x0108, 0 },
	{ d_movep_er<2>, 0xf1f8, 0x0148, 0 },
	{ d_moveq, 0xf100, 0x7000, 0 },
	{ d_moves<0>, 0xffc0, 0x0e00, EA_MEM_ALT },
	{ d_moves<1>, 0xffc0, 0x0e40, EA_MEM_ALT },
	{ d_moves<2>, 0xffc0, 0x0e80, EA_MEM_ALT },
	{ d_move16_pi_pi, 0xfff8, 0xf620, 0 },
	{ d_move16_absolute, 0xffe0, 0xf600, 0 },
	{ d_muls, 0xf1c0, 0xc1c0, EA_DATA },
	{ d_mulu, 0xf1c0, 0xc0c0, EA_DATA },
	{ d_mull, 0xffc0, 0x4c00, EA_DATA },
	{ d_nbcd, 0xffc0, 0x4800, EA_DATA_ALT },
	{ d_neg<0>, 0xffc0, 0x4400, EA_DATA_ALT },
	{ d_neg<1>, 0xffc0, 0x4440, EA_DATA_ALT },
	{ d_neg<2>, 0xffc0, 0x4480, EA_DATA_ALT },
	{ d_negx<0>, 0xffc0, 0x4000, EA_DATA_ALT },
	{ d_negx<1>, 0xffc0, 0x4040, EA_DATA_ALT },
	{ d_negx<2>, 0xffc0, 0x4080, EA_DATA_ALT },
	{ d_nop, 0xffff, 0x4e71, 0 },
	{ d_not<0>, 0xffc0, 0x4600, EA_DATA_ALT },
	{ d_not<1>, 0xffc0, 0x4640, EA_DATA_ALT },
	{ d_not<2>, 0xffc0, 0x4680, EA_DATA_ALT },
	{ d_or_er<0>, 0xf1c0, 0x8000, EA_DATA },
	{ d_or_er<1>, 0xf1c0, 0x8040, EA_DATA },
	{ d_or_er<2>, 0xf1c0, 0x8080, EA_DATA },
	{ d_or_re<0>, 0xf1c0, 0x8100, EA_MEM_ALT },
	{ d_or_re<1>, 0xf1c0, 0x8140, EA_MEM_ALT },
	{ d_or_re<2>, 0xf1c0, 0x8180, EA_MEM_ALT },
	{ d_ori_ccr, 0xffff, 0x003c, 0 },
	{ d_ori_sr, 0xffff, 0x007c, 0 },
	{ d_ori<0>, 0xffc0, 0x0000, EA_DATA_ALT },
	{ d_ori<1>, 0xffc0, 0x0040, EA_DATA_ALT },
	{ d_ori<2>, 0xffc0, 0x0080, EA_DATA_ALT },
	{ d_pack_rr<true>, 0xf1f8, 0x8140, 0 },
	{ d_pack_mm<true>, 0xf1f8, 0x8148, 0 },
	{ d_pea, 0xffc0, 0x4840, EA_CONTROL },
	{ d_pflush_040, 0xffe0, 0xf500, 0 },
	{ d_pmmu, 0xffc0, 0xf000, 0 },
	{ d_mmu001, 0xffc0, 0xf040, 0 },
	{ d_pdbcc, 0xfff8, 0xf048, 0 },
	{ d_pbcc_16, 0xfff0, 0xf080, 0 },
	{ d_pbcc_32, 0xfff0, 0xf0c0, 0 },
	{ d_reset, 0xffff, 0x4e70, 0 },
	SHIFT_ROWS(ROR, 0xe018, 0xe038, 0xe6c0),
	SHIFT_ROWS(ROL, 0xe118, 0xe138, 0xe7c0),
	SHIFT_ROWS(ROXR, 0xe010, 0xe030, 0xe4c0),
	SHIFT_ROWS(ROXL, 0xe110, 0xe130, 0xe5c0),
	{ d_rtd, 0xffff, 0x4e74, 0 },
	{ d_rte, 0xffff, 0x4e73, 0 },
	{ d_rtm, 0xfff0, 0x06c0, 0 },
	{ d_rtr, 0xffff, 0x4e77, 0 },
	{ d_rts, 0xffff, 0x4e75, 0 },
	{ d_sbcd_rr, 0xf1f8, 0x8100, 0 },
	{ d_sbcd_mm, 0xf1f8, 0x8108, 0 },
	{ d_scc, 0xf0c0, 0x50c0, EA_DATA_ALT },
	{ d_stop, 0xffff, 0x4e72, 0 },
	{ d_sub_er<0>, 0xf1c0, 0x9000, EA_DATA },
	{ d_sub_er<1>, 0xf1c0, 0x9040, EA_ALL },
	{ d_sub_er<2>, 0xf1c0, 0x9080, EA_ALL },
	{ d_sub_re<0>, 0xf1c0, 0x9100, EA_MEM_ALT },
	{ d_sub_re<1>, 0xf1c0, 0x9140, EA_MEM_ALT },
	{ d_sub_re<2>, 0xf1c0, 0x9180, EA_MEM_ALT },
	{ d_suba<1>, 0xf1c0, 0x90c0, EA_ALL },
	{ d_suba<2>, 0xf1c0, 0x91c0, EA_ALL },
	{ d_subi<0>, 0xffc0, 0x0400, EA_DATA_ALT },
	{ d_subi<1>, 0xffc0, 0x0440, EA_DATA_ALT },
	{ d_subi<2>, 0xffc0, 0x0480, EA_DATA_ALT },
	{ d_subq<0>, 0xf1c0, 0x5100, EA_DATA_ALT },
	{ d_subq<1>, 0xf1c0, 0x5140, EA_ALT },
	{ d_subq<2>, 0xf1c0, 0x5180, EA_ALT },
	{ d_subx_rr<0>, 0xf1f8, 0x9100, 0 },
	{ d_subx_rr<1>, 0xf1f8, 0x9140, 0 },
	{ d_subx_rr<2>, 0xf1f8, 0x9180, 0 },
	{ d_subx_mm<0>, 0xf1f8, 0x9108, 0 },
	{ d_subx_mm<1>, 0xf1f8, 0x9148, 0 },
	{ d_subx_mm<2>, 0xf1f8, 0x9188, 0 },
	{ d_swap, 0xfff8, 0x4840, 0 },
	{ d_tas, 0xffc0, 0x4ac0, EA_DATA_ALT },
	{ d_trap, 0xfff0, 0x4e40, 0 },
	{ d_trapcc<0>, 0xf0ff, 0x50fc, 0 },
	{ d_trapcc<1>, 0xf0ff, 0x50fa, 0 },
	{ d_trapcc<2>, 0xf0ff, 0x50fb, 0 },
	{ d_trapv, 0xffff, 0x4e76, 0 },
	{ d_tst<0>, 0xffc0, 0x4a00, EA_DATA_ALT },
	{ d_tst_020<0>, 0xffff, 0x4a3a, 0 },
	{ d_tst_020<0>, 0xffff, 0x4a3b, 0 },
	{ d_tst_020<0>, 0xffff, 0x4a3c, 0 },
	{ d_tst<1>, 0xffc0, 0x4a40, EA_DATA_ALT },
	{ d_tst_020<1>, 0xfff8, 0x4a48, 0 },
	{ d_tst_020<1>, 0xffff, 0x4a7a, 0 },
	{ d_tst_020<1>, 0xffff, 0x4a7b, 0 },
	{ d_tst_020<1>, 0xffff, 0x4a7c, 0 },
	{ d_tst<2>, 0xffc0, 0x4a80, EA_DATA_ALT },
	{ d_tst_020<2>, 0xfff8, 0x4a88, 0 },
	{ d_tst_020<2>, 0xffff, 0x4aba, 0 },
	{ d_tst_020<2>, 0xffff, 0x4abb, 0 },
	{ d_tst_020<2>, 0xffff, 0x4abc, 0 },
	{ d_unlk, 0xfff8, 0x4e58, 0 },
	{ d_pack_rr<false>, 0xf1f8, 0x8180, 0 },
	{ d_pack_mm<false>, 0xf1f8, 0x8188, 0 },
};

#undef SHIFT_ROWS

bool ea_accepted(uint16_t word, uint16_t allowed)
{
	if (allowed == 0)
		return true;
	unsigned mode = word & 0x3f;
	if (mode > 60)
		return false;
	static const uint16_t special[5] = { EA_AW, EA_AL, EA_PCDI, EA_PCIX, EA_IMM };   // 56-60
	uint16_t bit = mode < 56 ? uint16_t(EA_DN >> (mode >> 3)) : special[mode - 56];
	return (allowed & bit) != 0;
}

bool row_accepts(const form_row &row, uint32_t word)
{
	if ((word & row.mask) != row.match)
		return false;
	if (row.mask == 0xf000 && (row.match == 0x1000 || row.match == 0x2000 || row.match == 0x3000))
	{
		// move: the destination is a data register or an alterable memory mode
		unsigned dest = ((word >> 3) & 0x38) | ((word >> 9) & 7);
		if (!(dest < 8 || (dest >= 16 && dest <= 57)))
			return false;
	}
	return ea_accepted(uint16_t(word), row.ea_allowed);
}

struct handler_table
{
	dasm_handler handlers[0x10000];

	handler_table()
	{
		// the most specific row whose operand test the word passes
		optable_fill(handlers, 0x10000, form_rows, sizeof(form_rows) / sizeof(form_rows[0]), dasm_handler(d_illegal),
		             [](const form_row &row, uint32_t word) { return row_accepts(row, word); });
	}
};

const handler_table &the_handler_table()
{
	static const handler_table *table = new handler_table;
	return *table;
}

uint8_t cpu_level_of(int cpu_type)
{
	switch (cpu_type)
	{
		case M68K_CPU_TYPE_68000: return LEVEL_68000;
		case M68K_CPU_TYPE_68008: return LEVEL_68008;
		case M68K_CPU_TYPE_68010: return LEVEL_68010;
		case M68K_CPU_TYPE_68EC020:
		case M68K_CPU_TYPE_68020: return LEVEL_68020;
		case M68K_CPU_TYPE_68EC030:
		case M68K_CPU_TYPE_68030: return LEVEL_68030;
		case M68K_CPU_TYPE_68EC040:
		case M68K_CPU_TYPE_68LC040:
		case M68K_CPU_TYPE_68040: return LEVEL_68040;
		default: return 0;
	}
}

}

void m68k_dasm_build_opcode_table()
{
	the_handler_table();
}

uint32_t m68k_dasm_disassemble(char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *, int cpu_type)
{
	uint8_t level = cpu_level_of(cpu_type);
	if (level == 0)
		return 0;
	const handler_table &table = the_handler_table();

	dasm_state s;
	s.base = oprom;
	s.pc = pc;
	s.pos = pc;
	s.level = level;
	s.flags = 0;
	s.text[0] = '\0';
	s.trailer[0] = '\0';
	s.next_scratch = 0;
	s.ir = uint16_t(read_16(s));
	table.handlers[s.ir](s);

	dasm_line line = { buffer, DASM_BUFFER_SIZE };
	buffer[0] = '\0';
	line.put("%s%s", s.text, s.trailer);
	return (s.pos - pc) | DASM_FLAG_SUPPORTED | s.flags;
}

#define M68K_DASM_ENTRY(NAME, TYPE)                                                                                 \
	uint32_t NAME(running_device *, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram, int) \
	{                                                                                                          \
		return m68k_dasm_disassemble(buffer, pc, oprom, opram, TYPE);                                          \
	}

M68K_DASM_ENTRY(m68000_dasm, M68K_CPU_TYPE_68000)
M68K_DASM_ENTRY(m68008_dasm, M68K_CPU_TYPE_68008)
M68K_DASM_ENTRY(m68010_dasm, M68K_CPU_TYPE_68010)
M68K_DASM_ENTRY(m68020_dasm, M68K_CPU_TYPE_68020)
M68K_DASM_ENTRY(m68030_dasm, M68K_CPU_TYPE_68030)
M68K_DASM_ENTRY(m68040_dasm, M68K_CPU_TYPE_68040)
