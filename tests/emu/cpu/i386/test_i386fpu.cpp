// The x87 unit of the 486, Pentium and MediaGX: a program of ours runs a
// table of operations whose results and exception flags are compared with
// the host's extended arithmetic, bit for bit; a C program compiled for the
// 486 runs flat in protected mode; then the exception paths, the stack
// faults, the environment images and the escapes without the unit.
#include "cputest.h"

#include "emu/cpu/i386/i386.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <fpu_control.h>
// Comparisons bit for bit need a host long double in the 80-bit x87 format and inline x87
// instructions. Elsewhere the table and the C program check are compiled out and their tests skip,
// while the tests with literal expected values still run.
#define HOST_X87 1
#else
#define HOST_X87 0
#endif

namespace {

// The real-mode interrupt table fills 0 to 0x3FF, so programs start above it. The vectors these
// tests use (6, 7, 14 and 16) end at 0x43, which leaves 0x100 and up free for small operands.
constexpr uint32_t CODE = 0x0500;

#define X87_CORE(name, get_info) \
	const cpu_test_core name = { get_info, 25000000, 23, 32, 16, nullptr, CODE, { { "ESP", 0x7000 } }, ASM_X86_16 };
X87_CORE(i386_core, i386_get_info)
X87_CORE(i486_core, i486_get_info)
X87_CORE(pentium_core, pentium_get_info)
X87_CORE(mediagx_core, mediagx_get_info)
#undef X87_CORE

const cpu_test_core *const fpu_cores[] = { &i486_core, &pentium_core, &mediagx_core };

// The tests drive the CPU one instruction at a time and then read the unit's fields straight from
// the CPU state: significands and sign-exponents by physical register, with TOP held apart from
// the status word.
class x87_test : public cpu_test
{
public:
	x87_test() : cpu_test(i486_core) {}

	i386_cpu_state *s() { return context<i386_cpu_state>(); }

	// Real mode at CODE, segments at 0; the program assembled there.
	bool start(const cpu_test_core &c, const std::string &source, asm_program *program = nullptr)
	{
		boot(c, true);
		set_reg(int(I386_CS), 0);
		// A 386 leaves reset with its CS base near the top of the address space, so the base is
		// written along with the selector; otherwise fetches would not come from CODE.
		set_reg(int(I386_CS_BASE), 0);
		set_reg(int(I386_EIP), CODE);
		set_reg(int(I386_ESP), 0x7000);
		// The program is entered by writing registers and not by a far jump, so the flag that a
		// far jump has happened is set by hand.
		s()->performed_intersegment_jump = 1;
		// With an empty source nothing is assembled and the call succeeds; the caller then loads
		// its own bytes and sets EIP, as the C program check and the encoding sweep do.
		return source.empty() || load_asm(source, CODE, program);
	}
	// The counts that tests pass are instructions of their source text, FNINIT included. A step
	// that takes an interrupt ends with PC at the handler, before any handler code has run.
	void run_steps(int n)
	{
		for (int i = 0; i < n; i++)
			step();
	}
	// Runs until PC stands at the label.
	bool run_to(const asm_program &program, const char *label, int32_t budget = 2000000)
	{
		// The map's at() throws when the label is missing, so a misspelt name stops the test at
		// once and does not use up the budget.
		const uint64_t at = program.labels.at(label);
		for (int32_t ran = 0; ran < budget;)
		{
			// PC is looked at only between slices of 1000, so the label must be a place where the
			// program stays, such as "pass: jmp pass". A label that is merely passed through could
			// be missed.
			ran += execute(1000);
			if (reg(int(I386_PC)) == at)
				return true;
		}
		return false;
	}
	void poke_bytes(uint32_t a, const void *p, size_t n)
	{
		const uint8_t *b = static_cast<const uint8_t *>(p);
		load(a, std::vector<uint8_t>(b, b + n));
	}
	void peek_bytes(uint32_t a, void *p, size_t n)
	{
		uint8_t *b = static_cast<uint8_t *>(p);
		for (size_t i = 0; i < n; i++)
			b[i] = peek(a + uint32_t(i));
	}
	uint16_t word_at(uint32_t a) { return uint16_t(peek(a) | peek(a + 1) << 8); }
	uint32_t dword_at(uint32_t a) { return uint32_t(word_at(a)) | uint32_t(word_at(a + 2)) << 16; }
	void poke32(uint32_t a, uint32_t v) { load(a, { uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24) }); }
	// Runs the C program on the core and checks what it wrote.
	void check_c_program(const cpu_test_core &core, const asm_program &program);
	uint16_t status() { return uint16_t((s()->fpu_status_word & ~0x3800) | (s()->fpu_top << 11)); }
	// ST(i) as its ten bytes.
	void st_bytes(int i, uint8_t out[10])
	{
		// ST(i) is counted from TOP and wraps in the file of eight: with TOP 7, ST(0) is physical
		// register 7 and ST(1) is register 0.
		const int p = (s()->fpu_top + i) & 7;
		// The image has the order of an m80 operand in memory: eight bytes of significand, then
		// two of sign and exponent, both little-endian.
		std::memcpy(out, &s()->fpu_sig[p], 8);
		std::memcpy(out + 8, &s()->fpu_exp[p], 2);
	}
};

// Bytes as hex, the most significant (the last) first.
std::string hex_bytes(const unsigned char *b, int n)
{
	std::string t;
	char x[4];
	// Walking down from the last byte makes the text read as sign-exponent followed by
	// significand: 1.0 prints as 3FFF8000000000000000. Zero bytes give an empty string, which
	// operations without a stored result rely on.
	for (int i = n - 1; i >= 0; i--)
	{
		std::snprintf(x, sizeof x, "%02X", b[i]);
		t += x;
	}
	return t;
}

// The pointer leads into the argument itself, so for a temporary it is good only within the same
// full expression. Ten bytes carry the value; the rest of a long double is padding and must not be
// compared.
const unsigned char *bytes_of(const long double &v) { return reinterpret_cast<const unsigned char *>(&v); }

/* ----- the table of operations against the host ----- */

#if HOST_X87

// An extended value from its sign-exponent and significand.
long double ext(uint16_t se, uint64_t sig)
{
	// Building the value from bytes gives encodings that arithmetic or a literal would not
	// deliver, such as a signalling NaN. The example ext(0x3fff, 0x8000000000000000) is 1.0.
	long double v = 0;
	unsigned char b[sizeof v] = {};
	std::memcpy(b, &sig, 8);
	std::memcpy(b + 8, &se, 2);
	std::memcpy(&v, b, sizeof v);
	return v;
}

// The operations of the program, in the order of its dispatch table. kind:
// what its two result slots hold.
enum result_kind { ONE_VALUE, TWO_VALUES, INT16, INT32, INT64, REAL32, REAL64, BCD, FLAGS_ONLY };
// The position in ops is the number stored in a table entry, and the guest's dispatch table is
// generated from the same array, so rows may be reordered freely.
struct x87_op
{
	// The name is also the key by which op_index() finds the row and host_compute() picks the
	// host's calculation. Renaming a row means changing it in the case lists and there too.
	const char *name;
	const char *code;   // a = tword [si], b = tword [si+10]; ends with jmp done1/done2/finish
	result_kind kind;
	bool        exact;  // results and flags bit for bit; else results within 1e-17 relative
};

// b is pushed first, so a ends in ST(0) and b in ST(1).
#define LOAD2 "fld tword [si+10]\nfld tword [si]\n"
#define LOAD1 "fld tword [si]\n"
// The snippets must leave SI and DI alone, since the shared tail stores through DI and advances
// both. Whatever they leave on the x87 stack does no harm, because the next entry begins with
// FNINIT.
const x87_op ops[] = {
	{ "fadd", LOAD2 "fadd st0, st1\njmp done1", ONE_VALUE, true },
	{ "fsub", LOAD2 "fsub st0, st1\njmp done1", ONE_VALUE, true },
	{ "fsubr", LOAD2 "fsubr st0, st1\njmp done1", ONE_VALUE, true },
	{ "fmul", LOAD2 "fmul st0, st1\njmp done1", ONE_VALUE, true },
	{ "fdiv", LOAD2 "fdiv st0, st1\njmp done1", ONE_VALUE, true },
	{ "fdivr", LOAD2 "fdivr st0, st1\njmp done1", ONE_VALUE, true },
	{ "faddp", LOAD2 "faddp st1, st0\njmp done1", ONE_VALUE, true },
	{ "fsubp st1", LOAD2 "fxch\nfsubp st1, st0\njmp done1", ONE_VALUE, true },   // st1 = a - b
	{ "fdivrp st1", LOAD2 "fxch\nfdivrp st1, st0\njmp done1", ONE_VALUE, true },   // st1 = b / a
	{ "fsqrt", LOAD1 "fsqrt\njmp done1", ONE_VALUE, true },
	{ "fprem", LOAD2 "fprem\njmp done1", ONE_VALUE, true },
	{ "fprem1", LOAD2 "fprem1\njmp done1", ONE_VALUE, true },
	{ "frndint", LOAD1 "frndint\njmp done1", ONE_VALUE, true },
	{ "fscale", LOAD2 "fscale\njmp done1", ONE_VALUE, true },
	{ "fxtract", LOAD1 "fxtract\njmp done2", TWO_VALUES, true },
	{ "fcom", LOAD2 "fcom st1\njmp done1", FLAGS_ONLY, true },
	{ "fucom", LOAD2 "fucom st1\njmp done1", FLAGS_ONLY, true },
	{ "ftst", LOAD1 "ftst\njmp done1", FLAGS_ONLY, true },
	{ "fxam", LOAD1 "fxam\njmp done1", FLAGS_ONLY, true },
	{ "fistp m16", LOAD1 "fistp word [di]\njmp finish", INT16, true },
	{ "fistp m32", LOAD1 "fistp dword [di]\njmp finish", INT32, true },
	{ "fistp m64", LOAD1 "fistp qword [di]\njmp finish", INT64, true },
	{ "fstp m32", LOAD1 "fstp dword [di]\njmp finish", REAL32, true },
	{ "fstp m64", LOAD1 "fstp qword [di]\njmp finish", REAL64, true },
	{ "fbstp", LOAD1 "fbstp tword [di]\njmp finish", BCD, true },
	{ "fbstp fbld", LOAD1 "fbstp tword [di+10]\nfbld tword [di+10]\njmp done1", ONE_VALUE, true },
	{ "fld m32", "fld dword [si]\njmp done1", ONE_VALUE, true },
	{ "fld m64", "fld qword [si]\njmp done1", ONE_VALUE, true },
	{ "fild m16", "fild word [si]\njmp done1", ONE_VALUE, true },
	{ "fild m32", "fild dword [si]\njmp done1", ONE_VALUE, true },
	{ "fild m64", "fild qword [si]\njmp done1", ONE_VALUE, true },
	{ "fiadd m32", LOAD1 "fiadd dword [si+10]\njmp done1", ONE_VALUE, true },
	{ "fimul m16", LOAD1 "fimul word [si+10]\njmp done1", ONE_VALUE, true },
	{ "fdiv m64", LOAD1 "fdiv qword [si+10]\njmp done1", ONE_VALUE, true },
	{ "fsub m32", LOAD1 "fsub dword [si+10]\njmp done1", ONE_VALUE, true },
	{ "fchs fabs", LOAD1 "fchs\nfld st0\nfabs\njmp done2", TWO_VALUES, true },
	{ "fxch", LOAD2 "fxch\njmp done2", TWO_VALUES, true },
	{ "fst st1", LOAD2 "fst st1\njmp done2", TWO_VALUES, true },
	{ "fld1 fldz", "fldz\nfld1\njmp done2", TWO_VALUES, true },
	{ "fldpi fldl2e", "fldl2e\nfldpi\njmp done2", TWO_VALUES, true },
	{ "fldl2t fldlg2", "fldlg2\nfldl2t\njmp done2", TWO_VALUES, true },
	{ "fldln2", "fldln2\njmp done1", ONE_VALUE, true },
	{ "fsin", LOAD1 "fsin\njmp done1", ONE_VALUE, false },
	{ "fcos", LOAD1 "fcos\njmp done1", ONE_VALUE, false },
	{ "fptan", LOAD1 "fptan\njmp done2", TWO_VALUES, false },
	{ "fsincos", LOAD1 "fsincos\njmp done2", TWO_VALUES, false },
	{ "fpatan", LOAD2 "fpatan\njmp done1", ONE_VALUE, false },
	{ "f2xm1", LOAD1 "f2xm1\njmp done1", ONE_VALUE, false },
	{ "fyl2x", LOAD2 "fyl2x\njmp done1", ONE_VALUE, false },     // b * log2(a)
	{ "fyl2xp1", LOAD2 "fyl2xp1\njmp done1", ONE_VALUE, false },
};
#undef LOAD1
#undef LOAD2
constexpr int OP_COUNT = int(sizeof(ops) / sizeof(ops[0]));

int op_index(const char *name)
{
	for (int i = 0; i < OP_COUNT; i++)
		if (std::strcmp(ops[i].name, name) == 0)
			return i;
	// The failure is not fatal: the test is marked failed and the case runs as operation 0, which
	// keeps the index within the array.
	ADD_FAILURE() << "no operation " << name;
	return 0;
}

// The program: table entries of 32 bytes at 0x2000 (a, b, control word, op;
// op FFFF ends it), results of 32 bytes at 0x8000 (two slots of ten bytes
// and the status word after the operation).
std::string table_program()
{
	// FNSTSW comes before the FSTPs so that the recorded flags and condition codes are those of
	// the operation and not of storing its result. The end mark is tested before BX is doubled
	// into a word offset, and FNINIT ahead of FLDCW stops one case from leaking flags or stack
	// contents into the next.
	std::string text =
	    "start:\n"
	    "    mov si, 0x2000\n"
	    "    mov di, 0x8000\n"
	    "next:\n"
	    "    mov bx, [si+22]\n"
	    "    cmp bx, 0xffff\n"
	    "    je pass\n"
	    "    fninit\n"
	    "    fldcw [si+20]\n"
	    "    shl bx, 1\n"
	    "    jmp [ops+bx]\n"
	    "done1:\n"
	    "    fnstsw [di+20]\n"
	    "    fstp tword [di]\n"
	    "    jmp advance\n"
	    "done2:\n"
	    "    fnstsw [di+20]\n"
	    "    fstp tword [di]\n"
	    "    fstp tword [di+10]\n"
	    "    jmp advance\n"
	    "finish:\n"
	    "    fnstsw [di+20]\n"
	    "advance:\n"
	    "    add si, 32\n"
	    "    add di, 32\n"
	    "    jmp next\n"
	    "pass:\n"
	    "    jmp pass\n"
	    "ops:\n";
	// The words of the jump table and the blocks they point to are numbered by the same index, so
	// BX = 2 * i reaches the code of ops[i].
	for (int i = 0; i < OP_COUNT; i++)
		text += "    dw op" + std::to_string(i) + "\n";
	for (int i = 0; i < OP_COUNT; i++)
		text += "op" + std::to_string(i) + ":\n" + ops[i].code + "\n";
	return text;
}

struct table_case
{
	int         op;
	// These are ten-byte slots, not always read as extended values: the m16, m32 and m64
	// operations take the low bytes of the slot. For 1.5 the low eight bytes are C000000000000000,
	// which FILD m64 loads as -2^62.
	long double a, b;
	uint16_t    cw;
};

struct host_result
{
	// The layout is that of the guest's result entry: first value at 0, second at 10. Narrower
	// results occupy the first 2, 4 or 8 bytes.
	unsigned char r[20] = {};
	uint16_t flags = 0;   // the six exception flags, and C0 C2 C3 where the kind is FLAGS_ONLY
};

// The host's x87 with the case's control word (exceptions masked); the
// flags from its sticky exceptions.
class host_fpu
{
public:
	explicit host_fpu(uint16_t cw)
	{
		_FPU_GETCW(m_old);
		// Setting the six mask bits makes the host give the masked response and not trap, whatever
		// the case's control word says. Rounding and precision bits pass through unchanged.
		fpu_control_t w = fpu_control_t(cw | 0x3f);
		_FPU_SETCW(w);
		// The flags are sticky, so what earlier host code raised has to go before the measured
		// operation.
		std::feclearexcept(FE_ALL_EXCEPT);
	}
	// Restoring the control word keeps a case's rounding or reduced precision away from the
	// comparisons and from the rest of the test program.
	~host_fpu() { _FPU_SETCW(m_old); }
	// the sticky bits of the x87 status word, the denormal one among them
	static uint16_t flags()
	{
		uint16_t sw;
		__asm__ volatile("fnstsw %0" : "=m"(sw));
		// FNSTSW supplies the denormal flag, for which the portable names have no constant. On
		// x86-64 fetestexcept() also sees flags raised in the SSE unit, where library code may
		// have set them.
		return uint16_t((sw & 0x3f) | std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW | FE_INEXACT));
	}

private:
	fpu_control_t m_old;
};

void put(unsigned char *slot, long double v) { std::memcpy(slot, &v, 10); }

host_result host_compute(const table_case &c)
{
	host_result out;
	const x87_op &op = ops[c.op];
	const std::string name = op.name;
	// Volatile operands make the host compute at run time under the control word set next; with
	// plain values the compiler could fold the operation or move it ahead of the change.
	volatile long double a = c.a, b = c.b;
	host_fpu fpu(c.cw);
	// A name that matches no branch leaves both at zero and would be compared as zero, so a new
	// row in ops needs a branch in the chain below or in the block of constants after it.
	long double r = 0, r2 = 0;
	// C3 C2 C0, and IE: any NaN for FCOM and FTST, a signalling one for FUCOM
	auto compare = [&](long double x, long double y, bool quiet) {
		auto snan = [](long double v) {
			unsigned char bytes[16];
			std::memcpy(bytes, &v, sizeof bytes);
			uint64_t sig;
			std::memcpy(&sig, bytes, 8);
			// Bit 62 of the significand is the quiet bit: a NaN with it clear is signalling.
			// C000000000000123 is quiet, A000000000000000 is not.
			return std::isnan(v) && !(sig & 0x4000000000000000ull);
		};
		// Unordered sets C3, C2 and C0 together (0x4500). IE joins them for an ordinary compare
		// with any NaN, but for the quiet compare only when one of the operands is signalling.
		if (std::isunordered(x, y))
			return uint16_t(0x4500 | ((!quiet || snan(x) || snan(y)) ? 0x0001 : 0));
		// C0 (0x0100) means less, C3 (0x4000) equal, and neither means greater: 1.5 against -2.25
		// gives 0, and +0 against -0 gives 0x4000.
		return uint16_t(x < y ? 0x0100 : x == y ? 0x4000 : 0);
	};
	if (name == "fadd" || name == "faddp") r = a + b;
	else if (name == "fsub" || name == "fsubp st1") r = a - b;
	else if (name == "fsubr") r = b - a;
	else if (name == "fmul") r = a * b;
	else if (name == "fdiv") r = a / b;
	else if (name == "fdivr" || name == "fdivrp st1") r = b / a;
	else if (name == "fsqrt") r = std::sqrt(a);
	else if (name == "fprem" || name == "fprem1")
	{
		// The inline instructions take ST(0) and ST(1) as register operands, hence the copies out
		// of the volatiles. One step is run, as in the guest, so the case list has to keep to
		// pairs that a single step finishes.
		const long double x = a, y = b;
		if (name == "fprem")
			__asm__ volatile("fprem" : "=t"(r) : "0"(x), "u"(y));
		else
			__asm__ volatile("fprem1" : "=t"(r) : "0"(x), "u"(y));
	}
	else if (name == "frndint") r = std::rint(a);
	else if (name == "fscale")
	{
		const long double x = a, y = b;
		__asm__ volatile("fscale" : "=t"(r) : "0"(x), "u"(y));
	}
	else if (name == "fxtract")
	{
		const long double x = a;
		// After FXTRACT the significand is in ST(0) and the exponent in ST(1), the same order in
		// which the guest's two-value tail pops them.
		__asm__ volatile("fxtract" : "=t"(r), "=u"(r2) : "0"(x));
	}
	else if (name == "fcom" || name == "fucom") out.flags = compare(a, b, name == "fucom");
	else if (name == "ftst") out.flags = compare(a, 0.0L, false);
	else if (name == "fistp m16")
	{
		const long double x = a;
		int16_t w;
		// FISTP pops the operand, and the "st" clobber tells the compiler that the register is
		// gone. A value outside 16 bits stores 8000 and raises the invalid flag, which is the
		// result wanted from the guest.
		__asm__ volatile("fistps %0" : "=m"(w) : "t"(x) : "st");
		std::memcpy(out.r, &w, 2);
	}
	else if (name == "fistp m32")
	{
		// On x86-64 long has 64 bits, so a value too large for FISTP m32 may still convert here.
		// 3e9 yields 3000000000, which is above INT32_MAX and is replaced by 80000000, the pattern
		// the 32-bit store gives.
		const long v = std::lrint(a);
		const int32_t w = v < INT32_MIN || v > INT32_MAX ? INT32_MIN : int32_t(v);
		if (w != v)
		{
			// The wider conversion may have raised inexact for a value such as a large fraction,
			// where the 32-bit store reports invalid alone; the flags are corrected to match.
			std::feclearexcept(FE_INEXACT);
			std::feraiseexcept(FE_INVALID);
		}
		std::memcpy(out.r, &w, 4);
	}
	else if (name == "fistp m64")
	{
		const long long w = std::llrint(a);
		std::memcpy(out.r, &w, 8);
	}
	else if (name == "fstp m32")
	{
		// The volatile target forces a real narrowing store, which rounds by the control word and
		// raises overflow, underflow or inexact for flags() to collect.
		const volatile float f = float(a);
		std::memcpy(out.r, const_cast<const float *>(&f), 4);
	}
	else if (name == "fstp m64")
	{
		const volatile double d = double(a);
		std::memcpy(out.r, const_cast<const double *>(&d), 8);
	}
	else if (name == "fbstp" || name == "fbstp fbld")
	{
		const long double x = a;
		unsigned char bcd[10];
		// The round trip through packed decimal reloads these same bytes, so it shows the rounding
		// to an integer: -2.25 comes back as -2 under nearest rounding.
		__asm__ volatile("fbstp %0" : "=m"(bcd) : "t"(x) : "st");
		if (name == "fbstp")
			std::memcpy(out.r, bcd, 10);
		else
			__asm__ volatile("fbld %1" : "=t"(r) : "m"(bcd));
	}
	else if (name == "fld m32") { float f; std::memcpy(&f, &c.a, 4); r = f; }
	else if (name == "fld m64") { double d; std::memcpy(&d, &c.a, 8); r = d; }
	else if (name == "fild m16") { int16_t v; std::memcpy(&v, &c.a, 2); r = v; }
	else if (name == "fild m32") { int32_t v; std::memcpy(&v, &c.a, 4); r = v; }
	else if (name == "fild m64") { int64_t v; std::memcpy(&v, &c.a, 8); r = (long double)v; }
	else if (name == "fiadd m32") { int32_t v; std::memcpy(&v, &c.b, 4); r = a + (long double)v; }
	else if (name == "fimul m16") { int16_t v; std::memcpy(&v, &c.b, 2); r = a * (long double)v; }
	else if (name == "fdiv m64") { double d; std::memcpy(&d, &c.b, 8); r = a / (long double)d; }
	else if (name == "fsub m32") { float f; std::memcpy(&f, &c.b, 4); r = a - (long double)f; }
	else if (name == "fchs fabs") { r = std::fabs(-a); r2 = -a; }
	else if (name == "fxch") { r = b; r2 = a; }
	else if (name == "fst st1") r = r2 = a;
	else if (name == "fld1 fldz") { r = 1; r2 = 0; }
	else if (name == "fsin") r = std::sin(a);
	else if (name == "fcos") r = std::cos(a);
	else if (name == "fptan") { r = 1; r2 = std::tan(a); }
	else if (name == "fsincos") { r = std::cos(a); r2 = std::sin(a); }
	else if (name == "fpatan") r = std::atan2(b, a);
	else if (name == "f2xm1") r = std::expm1(a * std::log(2.0L));
	else if (name == "fyl2x") r = b * std::log2(a);
	else if (name == "fyl2xp1") r = b * (std::log1p(a) / std::log(2.0L));
	else if (name == "fxam")
	{
		// The classes as FXAM codes them: NaN C0, infinity C2 and C0, zero C3, denormal C3 and C2,
		// normal C2, with the sign in C1. Minus infinity is therefore 0x0700. The empty class
		// cannot occur, as the snippet loads a value first.
		const int k = std::fpclassify(a);
		out.flags = uint16_t((std::signbit(a) ? 0x0200 : 0) |
		                     (k == FP_NAN ? 0x0100 : k == FP_INFINITE ? 0x0500 : k == FP_ZERO ? 0x4000 :
		                      k == FP_SUBNORMAL ? 0x4400 : 0x0400));
	}
	const bool values = op.kind == ONE_VALUE || op.kind == TWO_VALUES;
	if (name == "fldpi fldl2e" || name == "fldl2t fldlg2" || name == "fldln2")
	{
		// the constants as the host's unit loads them under the control word
		long double k1 = 0, k2 = 0;
		// The constants are loaded by the instructions themselves because their last bit follows
		// the rounding mode, which a literal would not. In the guest's snippets the first of the
		// pair is loaded last, so that it ends in ST(0).
		if (name == "fldpi fldl2e") { __asm__ volatile("fldpi" : "=t"(k1)); __asm__ volatile("fldl2e" : "=t"(k2)); }
		else if (name == "fldl2t fldlg2") { __asm__ volatile("fldl2t" : "=t"(k1)); __asm__ volatile("fldlg2" : "=t"(k2)); }
		else __asm__ volatile("fldln2" : "=t"(k1));
		r = k1;
		r2 = k2;
	}
	// For integer, real and BCD stores the branch above has already written the bytes; only
	// results left on the stack are copied here as ten-byte values.
	if (values)
	{
		put(out.r, r);
		if (op.kind == TWO_VALUES)
			put(out.r + 10, r2);
	}
	// For results with a value the exception bits are taken as the hardware left them. For
	// comparisons the invalid bit comes from compare(), since the compiler's own comparison
	// instructions need not signal in the way FCOM does.
	if (op.kind != FLAGS_ONLY)
		out.flags = uint16_t(out.flags | host_fpu::flags());
	else if (name == "fcom" || name == "fucom" || name == "ftst")
		out.flags = uint16_t(out.flags | (host_fpu::flags() & 0x02));   // a denormal operand
	return out;
}

long double value_of(const unsigned char *b)
{
	long double v = 0;
	std::memcpy(&v, b, 10);
	return v;
}

// Runs the cases through the program on the core, in batches the table
// holds, and compares each with the host.
void run_table(x87_test &t, const cpu_test_core &core, const std::vector<table_case> &cases, const char *label)
{
	const std::string program_text = table_program();
	// 700 entries of 32 bytes take 0x5780 bytes: the table ends at 0x7780 with the end mark behind
	// it, below the results at 0x8000, and those end at 0xD780, within DI's 64K. The table covers
	// the initial stack pointer 0x7000, so the guest program must not push or call.
	constexpr size_t BATCH = 700;
	for (size_t first = 0; first < cases.size(); first += BATCH)
	{
		const size_t n = std::min(BATCH, cases.size() - first);
		asm_program program;
		// The machine is booted and the program loaded again for every batch, so the table has to
		// be poked in after this call.
		if (!t.start(core, program_text, &program))
			return;
		for (size_t i = 0; i < n; i++)
		{
			const table_case &c = cases[first + i];
			// Offsets as the guest reads them: a at 0, b at 10, control word at 20, operation at
			// 22. The remaining eight bytes stay zero.
			unsigned char e[32] = {};
			std::memcpy(e, &c.a, 10);
			std::memcpy(e + 10, &c.b, 10);
			std::memcpy(e + 20, &c.cw, 2);
			const uint16_t op = uint16_t(c.op);
			std::memcpy(e + 22, &op, 2);
			t.poke_bytes(0x2000 + uint32_t(32 * i), e, 32);
		}
		const unsigned char end[32] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff };
		t.poke_bytes(0x2000 + uint32_t(32 * n), end, 32);
		// The budget grows with the batch, 200 per case plus a margin. A failure here leaves this
		// function only, so the caller looks at HasFailure() before going on.
		ASSERT_TRUE(t.run_to(program, "pass", int32_t(200 * n + 1000))) << label << ": the program did not finish";
		for (size_t i = 0; i < n; i++)
		{
			const table_case &c = cases[first + i];
			const x87_op &op = ops[c.op];
			unsigned char got[32];
			t.peek_bytes(0x8000 + uint32_t(32 * i), got, 32);
			const host_result want = host_compute(c);
			uint16_t sw;
			std::memcpy(&sw, got + 20, 2);
			// 0x4700 is C0 to C3, so C1 is checked for comparisons too, and 0x1D adds IE, ZE, OE
			// and UE. For the other kinds the six exception flags count and the condition codes do
			// not; C1 after rounding has a test of its own.
			const uint16_t mask = op.kind == FLAGS_ONLY ? uint16_t(0x4700 | (std::string(op.name) == "fxam" ? 0 : 0x1d))
			                                            : uint16_t(0x3f);
			const int bytes = op.kind == INT16 ? 2 : op.kind == INT32 || op.kind == REAL32 ? 4
			                : op.kind == INT64 || op.kind == REAL64 ? 8 : op.kind == TWO_VALUES ? 20
			                : op.kind == FLAGS_ONLY ? 0 : 10;
			char what[160];
			std::snprintf(what, sizeof what, "%s %s of %s, %s (cw %04X)", label, op.name, hex_bytes(bytes_of(c.a), 10).c_str(),
			              hex_bytes(bytes_of(c.b), 10).c_str(), c.cw);
			if (op.exact)
			{
				EXPECT_EQ(hex_bytes(got, bytes), hex_bytes(want.r, bytes)) << what;
				EXPECT_EQ(sw & mask, want.flags & mask) << what;
			}
			else
			{
				for (int k = 0; k < bytes; k += 10)
				{
					// A last-place step of a 64-bit significand is about 1.1e-19 relative, so
					// 1e-17 allows some ninety of them. The tiny absolute term keeps the limit
					// above zero when the expected value is zero. NaN is tested first because a
					// difference with NaN fails any comparison.
					const long double g = value_of(got + k), w = value_of(want.r + k);
					if (std::isnan(w))
						EXPECT_TRUE(std::isnan(g)) << what;
					else
						EXPECT_LE(std::fabs(g - w), std::fabs(w) * 1e-17L + 1e-4900L) << what << ": " << double(g) << " for " << double(w);
				}
			}
		}
	}
}

/* ----- the values of the table ----- */

const uint16_t control_words[] = {
	0x037f,   // nearest, 64 bits
	0x077f,   // down
	0x0b7f,   // up
	0x0f7f,   // toward zero
	0x027f,   // nearest, 53 bits
	0x007f,   // nearest, 24 bits
	0x0a7f,   // up, 53 bits
};

std::vector<long double> exact_values()
{
	// Position matters: exact_cases() pairs values at even places with values at odd places. As
	// listed, +0 meets -0, the two infinities meet and the quiet NaN meets the signalling one,
	// while 1.5 never meets 3.0. Inserting a value in the middle shifts these pairs.
	return {
		1.5L, -2.25L, 3.0L, 1.0L / 3, -7.0L / 11, 0.0L, -0.0L, HUGE_VALL, -HUGE_VALL,
		ext(0x7fff, 0xc000000000000123ull),   // a quiet NaN
		ext(0xffff, 0xa000000000000000ull),   // a signalling NaN
		ext(0x0000, 0x0000000012345678ull),   // a denormal
		ext(0x0001, 0x8000000000000001ull),   // the smallest normals
		ext(0x7ffe, 0xffffffffffffffffull),   // the largest
		ext(0x43fe, 0xc90fdaa22168c235ull),   // 2^1000 and more
		ext(0x3bff, 0xb17217f7d1cf79abull),   // 2^-1000 and less
		123456789.75L, -0.5L, 2.5L, 65536.5L, -40000.0L, 3e9L, -1e19L, 999999999999999999.4L,
		1e-300L, 7e307L,
	};
}

std::vector<table_case> exact_cases()
{
	static const char *const binary[] = { "fadd", "fsub", "fsubr", "fmul", "fdiv", "fdivr", "faddp", "fsubp st1",
		                                  "fdivrp st1", "fprem", "fprem1", "fscale", "fcom", "fucom", "fiadd m32",
		                                  "fimul m16", "fdiv m64", "fsub m32" };
	static const char *const unary[] = { "fsqrt", "frndint", "fxtract", "ftst", "fxam", "fistp m16", "fistp m32",
		                                 "fistp m64", "fstp m32", "fstp m64", "fbstp", "fbstp fbld", "fld m32",
		                                 "fld m64", "fild m16", "fild m32", "fild m64", "fchs fabs", "fxch", "fst st1" };
	const std::vector<long double> all = exact_values();
	// The 26 values give 13 * 13 pairs, taken in both orders: 338 cases for a binary operation
	// under one control word, before the exclusions.
	std::vector<table_case> cases;
	for (uint16_t cw : control_words)
	{
		for (const char *name : binary)
			for (size_t i = 0; i < all.size(); i += 2)
				for (size_t j = 1; j < all.size(); j += 2)
					for (int swap = 0; swap < 2; swap++)
					{
						const long double a = swap ? all[j] : all[i], b = swap ? all[i] : all[j];
						const std::string n = name;
						// one FPREM step is the whole remainder below an exponent difference of 64;
						// the host's FSCALE of an extreme factor is not the chip's
						if ((n == "fprem" || n == "fprem1") && std::isfinite(a) && std::isfinite(b) && b != 0 &&
						    a != 0 && std::ilogb(a) - std::ilogb(b) >= 64)
							continue;
						if (n == "fscale" && std::isfinite(b) && std::fabs(b) > 40000)
							continue;
						cases.push_back({ op_index(name), a, b, cw });
					}
		for (const char *name : unary)
			for (long double a : all)
			{
				// Packed decimal holds 18 digits. Beyond that FBSTP stores the indefinite pattern,
				// which is no valid operand for FBLD, so only clearly smaller values go round.
				// Writing the test as a negation drops NaN as well.
				if (std::string(name) == "fbstp fbld" && !(std::fabs(a) < 1e17L))
					continue;
				cases.push_back({ op_index(name), a, 0, cw });
			}
		for (const char *name : { "fld1 fldz", "fldpi fldl2e", "fldl2t fldlg2", "fldln2" })
			cases.push_back({ op_index(name), 0, 0, cw });
	}
	return cases;
}

std::vector<table_case> transcendental_cases()
{
	// These cases are judged by closeness, so none may expect an infinity: the difference of two
	// infinities is NaN and would fail.
	std::vector<table_case> cases;
	// Angles stay below 2^63 in magnitude, where the instructions still reduce the operand; larger
	// ones set C2 and are tested separately.
	const long double angles[] = { 0.5L, -1.25L, 3.0L, 100.0L, 1e10L, 0.0L, -1e-5L, 7.5L };
	for (const char *name : { "fsin", "fcos", "fptan", "fsincos" })
		for (long double a : angles)
			cases.push_back({ op_index(name), a, 0, 0x037f });
	// F2XM1 is defined for operands from -1 to 1. The 1.5 stored as b is the multiplier for
	// FYL2XP1, and F2XM1 never loads it.
	const long double small[] = { 0.5L, -0.25L, 0.125L, 1.0L / 3, -0.0L, 1e-10L, 0.25L };
	for (const char *name : { "f2xm1", "fyl2xp1" })
		for (long double a : small)
			cases.push_back({ op_index(name), a, 1.5L, 0x037f });
	// a has to be positive for the logarithm; with b = -2 the expected value for 0.5 is 2, and for
	// 1 it is zero.
	for (long double a : { 0.5L, 3.0L, 1e100L, 1.0L, 1e-100L })
		cases.push_back({ op_index("fyl2x"), a, -2.0L, 0x037f });
	// FPATAN takes a, in ST(0), as x and b as y. The signs reach every quadrant, and a = -1 with b
	// = 0 must give pi, not zero.
	for (long double a : { 1.0L, -1.0L, 0.0L, 3.5L })
		for (long double b : { 2.0L, -0.5L, 0.0L, 1e-3L })
			cases.push_back({ op_index("fpatan"), a, b, 0x037f });
	return cases;
}

#endif

TEST_F(x87_test, TableOfOperationsMatchesTheHost)
{
#if HOST_X87
	const std::vector<table_case> exact = exact_cases(), trig = transcendental_cases();
	const char *const names[] = { "I486", "PENTIUM", "MEDIAGX" };
	for (int v = 0; v < 3; v++)
	{
		run_table(*this, *fpu_cores[v], exact, names[v]);
		run_table(*this, *fpu_cores[v], trig, names[v]);
		// The cores share the same cases, so after a failure the next core is not run and the
		// output stays readable.
		if (HasFailure())
			break;
	}
#else
	GTEST_SKIP() << "the host has no extended format to compare with";
#endif
}


/* ----- a C program compiled for the 486, flat in protected mode ----- */

// The start-up enters protected mode with a flat GDT and calls main, which
// writes what it computed into results.
const char *const c_program = R"C(
/* start-up: real mode to flat 32-bit protected mode */
__asm__(
	".section .text.start, \"ax\"\n"
	".code16\n"
	".globl _start\n"
	"_start:\n"
	"	cli\n"
	"	lgdtl gdt_pointer\n"
	"	movl %cr0, %eax\n"
	"	orl $1, %eax\n"
	"	movl %eax, %cr0\n"
	"	ljmpl $0x08, $flat\n"
	".code32\n"
	"flat:\n"
	"	movw $0x10, %ax\n"
	"	movw %ax, %ds\n"
	"	movw %ax, %es\n"
	"	movw %ax, %ss\n"
	"	movl $0x70000, %esp\n"
	"	fninit\n"
	"	call main\n"
	".globl pass\n"
	"pass:\n"
	"	jmp pass\n"
	".p2align 3\n"
	"gdt:\n"
	"	.quad 0\n"
	"	.quad 0x00cf9a000000ffff\n"
	"	.quad 0x00cf92000000ffff\n"
	"gdt_pointer:\n"
	"	.word 23\n"
	"	.long gdt\n"
	".text\n");

struct results
{
	double newton_sqrt[4], fsqrt[4];
	double series_sin[6], fsin[6], fcos[6];
	int to_int[6];
	long long to_ll[4];
	double from_ll[4];
	unsigned to_uint[3];
	float sum_f;
	long double third, poly, back, ld_from_ll;
	double atan_pi;
} results;

static double newton(double x)
{
	double r = x > 1 ? x : 1;
	for (int i = 0; i < 60; i++)
		r = 0.5 * (r + x / r);
	return r;
}

static double series(double x)
{
	double term = x, sum = x;
	for (int n = 1; n < 30; n++)
	{
		term = -term * x * x / ((2 * n) * (2 * n + 1));
		sum += term;
	}
	return sum;
}

static double hw_sqrt(double x) { double r; __asm__("fsqrt" : "=t"(r) : "0"(x)); return r; }
static double hw_sin(double x) { double r; __asm__("fsin" : "=t"(r) : "0"(x)); return r; }
static double hw_cos(double x) { double r; __asm__("fcos" : "=t"(r) : "0"(x)); return r; }
static double hw_atan2(double y, double x) { double r; __asm__("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)"); return r; }

static volatile double inputs[6] = { 2.0, 0.5, 10.0, 12345.678, -1.25, 3.0 };
static volatile long long big[4] = { 1234567890123LL, -9876543210LL, 4503599627370497LL, -1 };

int main(void)
{
	for (int i = 0; i < 4; i++)
	{
		results.newton_sqrt[i] = newton(inputs[i]);
		results.fsqrt[i] = hw_sqrt(inputs[i]);
	}
	for (int i = 0; i < 6; i++)
	{
		const double x = inputs[i] / 4;
		results.series_sin[i] = series(x < 4 ? x : x - 982 * 3.141592653589793);
		results.fsin[i] = hw_sin(x);
		results.fcos[i] = hw_cos(x);
		results.to_int[i] = (int)(inputs[i] * 1000.7);
	}
	for (int i = 0; i < 4; i++)
	{
		results.to_ll[i] = (long long)(inputs[i] * 1e12);
		results.from_ll[i] = (double)big[i];
	}
	for (int i = 0; i < 3; i++)
		results.to_uint[i] = (unsigned)(inputs[i] * 1e9);
	volatile float f = 0;
	for (int i = 0; i < 100; i++)
		f += 0.1f;
	results.sum_f = f;
	volatile long double one = 1, three = 3;
	results.third = one / three;
	long double x = results.third, p = 0;
	for (int i = 0; i < 10; i++)
		p = p * x + (long double)(i + 1);
	results.poly = p;
	volatile long double keep = p;
	results.back = keep * three - p;
	results.ld_from_ll = (long double)big[2] * big[2];
	results.atan_pi = 4 * hw_atan2(1.0, 1.0);
	return 0;
}
)C";

#if HOST_X87

struct c_results
{
	double newton_sqrt[4], fsqrt[4];
	double series_sin[6], fsin[6], fcos[6];
	int32_t to_int[6];
	int64_t to_ll[4];
	double from_ll[4];
	uint32_t to_uint[3];
	float sum_f;
	long double third, poly, back, ld_from_ll;   // 12 bytes each on the 486
	double atan_pi;
};

// Whether two doubles are within one unit in the last place.
bool within_ulp(double got, double want)
{
	// nextafter() moves one representable step from want towards got, so the second test holds
	// only for a direct neighbour. NaN on either side gives false.
	return got == want || std::nextafter(want, got) == got;
}

#endif

#if HOST_X87
void x87_test::check_c_program(const cpu_test_core &core, const asm_program &program)
{
	// The empty source boots the machine in real mode without a program; the compiled bytes must
	// then go to 0x1000, the origin they were built for. The start-up code makes the switch to
	// protected mode itself.
	start(core, "");
	load(0x1000, program.bytes);
	set_reg(int(I386_EIP), program.labels.at("_start"));
	ASSERT_TRUE(run_to(program, "pass", 5000000)) << "the program did not finish: PC " << std::hex << reg(int(I386_PC))
	                                               << " CR0 " << s()->cr[0] << "\n" << (logged().empty() ? "" : logged()[0]);
	// The program leaves its answers in guest memory, and both readers below take offsets from the
	// start of that structure.
	const uint32_t r = program.labels.at("results");
	auto d = [&](uint32_t off) { double v; peek_bytes(r + off, &v, 8); return v; };
	auto ld = [&](uint32_t off) { long double v = 0; peek_bytes(r + off, &v, 10); return v; };
	// These arrays, and the factors 1000.7, 1e12 and 1e9 further down, repeat those of the C
	// source and must be changed together with it.
	const double inputs[6] = { 2.0, 0.5, 10.0, 12345.678, -1.25, 3.0 };
	const long long big[4] = { 1234567890123LL, -9876543210LL, 4503599627370497LL, -1 };
	// the 486's layout: doubles and long doubles 4-aligned, long double 12 bytes
	uint32_t at = 0;
	// at walks the structure field by field, so the loops have to follow its declaration order.
	// The sines start at 64 and 112, the integers at 208, the float is at 308 and the long doubles
	// begin at 312.
	for (int i = 0; i < 4; i++, at += 8)
		EXPECT_TRUE(within_ulp(d(at), std::sqrt(inputs[i]))) << "Newton sqrt " << inputs[i] << ": " << d(at);
	// The host also takes the root in extended precision and then rounds to double, the same two
	// roundings as FSQRT followed by a store, so equality can be asked for.
	for (int i = 0; i < 4; i++, at += 8)
		EXPECT_EQ(d(at), double(std::sqrt((long double)inputs[i]))) << "fsqrt " << inputs[i];
	// For 12345.678 / 4 the program subtracts 982 * pi, leaving about 1.3755; 982 is even, so the
	// sine is unchanged. The error of pi as a double is multiplied by 982, which is why this limit
	// is an absolute 1e-12 and not one unit in the last place.
	for (int i = 0; i < 6; i++, at += 8)
		EXPECT_NEAR(d(at), std::sin(inputs[i] / 4), 1e-12) << "series " << i;
	for (int i = 0; i < 6; i++, at += 8)
		EXPECT_TRUE(within_ulp(d(at), double(std::sin((long double)inputs[i] / 4)))) << "fsin " << inputs[i] / 4 << ": " << d(at);
	for (int i = 0; i < 6; i++, at += 8)
		EXPECT_TRUE(within_ulp(d(at), double(std::cos((long double)inputs[i] / 4)))) << "fcos " << inputs[i] / 4 << ": " << d(at);
	// The product is formed in extended precision and then truncated towards zero, as on the 486:
	// -1.25 * 1000.7 = -1250.875 becomes -1250. Rounding to double first could carry a product
	// over an integer.
	for (int i = 0; i < 6; i++, at += 4)
		EXPECT_EQ(int32_t(dword_at(r + at)), int32_t((long double)inputs[i] * 1000.7)) << "to int " << i;
	for (int i = 0; i < 4; i++, at += 8)
		EXPECT_EQ(int64_t(uint64_t(dword_at(r + at)) | uint64_t(dword_at(r + at + 4)) << 32),
		          int64_t((long double)inputs[i] * 1e12)) << "to long long " << i;
	for (int i = 0; i < 4; i++, at += 8)
		EXPECT_EQ(d(at), double(big[i])) << "from long long " << i;
	// The conversion goes through 64 bits and keeps the low half, so 10.0 * 1e9 = 10000000000 is
	// expected as 1410065408.
	for (int i = 0; i < 3; i++, at += 4)
		EXPECT_EQ(dword_at(r + at), uint32_t(int64_t((long double)inputs[i] * 1e9))) << "to unsigned " << i;
	// The sum is built by the same hundred additions, each rounded to float, because the
	// accumulated error is part of the expected value; comparing with 10 would fail.
	float f = 0, sum = 0;
	for (int i = 0; i < 100; i++)
		sum += 0.1f;
	peek_bytes(r + at, &f, 4);
	at += 4;
	EXPECT_EQ(f, sum);
	const long double third = 1.0L / 3;
	// The polynomial is evaluated by the same steps in the same order as in the guest, since a
	// different order would round differently and the results are compared in all ten bytes.
	long double p = 0;
	for (int i = 0; i < 10; i++)
		p = p * third + (long double)(i + 1);
	const long double want_ld[4] = { third, p, p * 3 - p, (long double)big[2] * (long double)big[2] };
	// Each slot is 12 bytes in the guest, of which ten hold the value; the host's own long double
	// may be larger, so its size cannot serve as the step.
	for (int i = 0; i < 4; i++, at += 12)
		EXPECT_EQ(hex_bytes(bytes_of(ld(at)), 10), hex_bytes(bytes_of(want_ld[i]), 10)) << "long double " << i;
	EXPECT_TRUE(within_ulp(d(at), double(4 * std::atan2(1.0L, 1.0L)))) << d(at);
}
#endif

TEST_F(x87_test, CProgramForThe486RunsFlatInProtectedMode)
{
#if HOST_X87
	asm_program program;
	// The source is compiled once and the same bytes are run on each core.
	ASSEMBLE_OR_SKIP(ASM_X86_C, c_program, 0x1000, program);
	for (const cpu_test_core *core : fpu_cores)
	{
		SCOPED_TRACE(core == &i486_core ? "I486" : core == &pentium_core ? "PENTIUM" : "MEDIAGX");
		check_c_program(*core, program);
	}
#else
	GTEST_SKIP() << "the host has no extended format to compare with";
#endif
}

/* ----- the first cases, and the debugger's view ----- */

TEST_F(x87_test, FirstCasesAndTheDebuggersView)
{
	// after reset the registers hold zeros in use: a program initialises first
	ASSERT_TRUE(start(i486_core, "fld1\nfnstsw ax"));
	// Two bits per register, 01 meaning zero: all eight are in use, so the very first push
	// overflows.
	EXPECT_EQ(s()->fpu_tag_word, 0x5555);
	run_steps(2);
	// 0xC1 is ES, SF and IE. ES is the sign that the exception was not masked, since a masked one
	// sets the flag without it.
	EXPECT_EQ(reg(int(I386_AX)) & 0x00c1, 0x00c1u) << "an unmasked stack overflow";
	ASSERT_TRUE(start(i486_core, "fninit\nfld1\nfldz\nfcompp\nfnstsw ax"));
	run_steps(5);
	// Zero was loaded last, so ST(0) = 0 is compared with ST(1) = 1: less, hence C0 alone. Both
	// pops then bring TOP back to 0 and mark registers 6 and 7 empty, the top four bits of the tag
	// word.
	EXPECT_EQ(reg(int(I386_AX)) & 0x4500, 0x0100u);
	EXPECT_EQ(s()->fpu_top, 0);
	EXPECT_EQ(s()->fpu_tag_word & 0xf000, 0xf000);
	// the top in the stored status
	ASSERT_TRUE(start(i486_core, "fnstsw [0x100]"));
	// TOP is kept outside the status word and must be merged into bits 11 to 13 on a store: 5 <<
	// 11 = 0x2800.
	s()->fpu_top = 5;
	step();
	EXPECT_EQ(word_at(0x100), 0x2800u);
	// FDIVP by +0.0 with ZM set gives infinity
	ASSERT_TRUE(start(i486_core, "fninit\nfldcw [0x100]\nfld1\nfldz\nfdivp st1, st0"));
	// 0x0004 masks the zero divide and nothing else, so the division has to raise that exception
	// alone to give its masked result.
	load(0x100, { 4, 0 });
	run_steps(5);
	EXPECT_TRUE(std::isinf(i386_fpu_st(s(), 0)));
	// the registers as the debugger reads and writes them
	set_reg(int(X87_ST1), 5);
	EXPECT_EQ(i386_fpu_st(s(), 1), 5.0);
	EXPECT_EQ(reg(int(X87_ST1)), 5u);
	// After the division TOP is 7, so ST(1) is physical register 0. FDIVP never used that
	// register, so the debugger's write itself has to change its tag from empty to valid.
	EXPECT_EQ(s()->fpu_tag_word >> (2 * ((s()->fpu_top + 1) & 7)) & 3, 0) << "a valid value";
	// the debugger's integer query saturates
	EXPECT_EQ(i386_fpu_register_value(std::numeric_limits<double>::infinity()), std::numeric_limits<int64_t>::max());
	EXPECT_EQ(i386_fpu_register_value(-std::numeric_limits<double>::infinity()), std::numeric_limits<int64_t>::min());
	EXPECT_EQ(i386_fpu_register_value(std::nan("")), 0);
	EXPECT_EQ(i386_fpu_register_value(-2.5), -2);
}

/* ----- the stack, the tags and the condition codes ----- */

TEST_F(x87_test, StackFaultsGiveTheMaskedResponse)
{
	// a ninth push overflows: IE, SF and C1, the indefinite on top
	ASSERT_TRUE(start(i486_core, "fninit\n" + std::string(9 * 5, ' ') + "fld1\nfld1\nfld1\nfld1\nfld1\nfld1\nfld1\nfld1\nfld1\nfxam\nfnstsw ax"));
	// Twelve steps are FNINIT, nine pushes, FXAM and FNSTSW. Eight pushes bring TOP round to 0 and
	// the ninth takes it to 7, onto a register still in use.
	run_steps(12);
	uint8_t b[10];
	st_bytes(0, b);
	EXPECT_EQ(hex_bytes(b, 10), "FFFFC000000000000000");
	EXPECT_EQ(reg(int(I386_AX)) & 0x47ff, 0x0341u) << "IE SF, and FXAM of the negative NaN";
	EXPECT_EQ(s()->fpu_top, 7);
	// an empty operand underflows: IE SF, C1 clear, the indefinite written
	ASSERT_TRUE(start(i486_core, "fninit\nfld1\nfadd st0, st3\nfnstsw ax\nfstp st0\nfxam\nfnstsw [0x100]"));
	run_steps(7);
	// The mask takes in C1, the bit that tells the two stack faults apart: set for overflow, clear
	// for underflow.
	EXPECT_EQ(reg(int(I386_AX)) & 0x02ff, 0x0041u);
	EXPECT_EQ(word_at(0x100) & 0x4500, 0x4100u) << "FXAM of an empty register";
	// unmasked, the stack is left as it was
	ASSERT_TRUE(start(i486_core, "fninit\nfldcw [0x100]\nfadd st0, st1\nfnstsw ax"));
	// 0x037E is the default control word with the invalid mask cleared.
	load(0x100, { 0x7e, 0x03 });
	run_steps(4);
	EXPECT_EQ(reg(int(I386_AX)) & 0xb8ff, 0x8000u | 0x00c1u) << "B ES SF IE, TOP 0";
	EXPECT_EQ(s()->fpu_tag_word, 0xffff);
}

TEST_F(x87_test, TagsFollowTheValues)
{
	// valid, zero, special (a denormal) and empty, as the environment shows them
	ASSERT_TRUE(start(i486_core, "fninit\nfld1\nfldz\nfld tword [0x200]\nffree st1\nfnstenv [0x100]\n"
	                             "fdecstp\nfincstp\nfincstp\nfnstsw ax"));
	load(0x200, { 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0, 0, 0 });
	run_steps(6);
	EXPECT_EQ(word_at(0x102), 0x2800u) << "TOP 5";
	// FLD1 went to register 7, FLDZ to 6 and the denormal to 5. FFREE marks register 6 empty
	// without moving TOP, and the untouched registers stay 11, which makes 0x3BFF.
	EXPECT_EQ(word_at(0x104), uint16_t(0xffff & ~(3u << 10) & ~(3u << 14)) | (2u << 10) | (0u << 14) | (3u << 12))
	    << "tag 5 special, 6 empty (freed), 7 valid";
	run_steps(4);
	EXPECT_EQ(reg(int(I386_AX)) & 0x3800, 0x3000u) << "TOP 6 after one down and two up";
}

TEST_F(x87_test, ConditionCodesOfRoundingAndRemainders)
{
	struct c1_case { uint16_t cw; uint64_t sig; uint16_t c1; };
	// 1/3: up to ...AAAB in the nearest and up modes (C1 set), ...AAAA down and toward zero
	const c1_case cases[] = { { 0x037f, 0xaaaaaaaaaaaaaaabull, 0x200 }, { 0x0b7f, 0xaaaaaaaaaaaaaaabull, 0x200 },
		                      { 0x077f, 0xaaaaaaaaaaaaaaaaull, 0 }, { 0x0f7f, 0xaaaaaaaaaaaaaaaaull, 0 },
		                      { 0x007f, 0xaaaaab0000000000ull, 0x200 } };
	for (const c1_case &c : cases)
	{
		// 1 is loaded before 3, so FDIVP leaves 1/3 in the new top. The quotient never ends in
		// binary, so the inexact flag is expected in each mode, while C1 says whether the
		// significand was rounded up.
		ASSERT_TRUE(start(i486_core, "fninit\nfldcw [0x100]\nfild word [0x102]\nfild word [0x104]\nfdivp st1, st0\nfnstsw ax"));
		load(0x100, { uint8_t(c.cw), uint8_t(c.cw >> 8), 1, 0, 3, 0 });
		run_steps(6);
		EXPECT_EQ(s()->fpu_sig[s()->fpu_top], c.sig) << std::hex << c.cw;
		EXPECT_EQ(reg(int(I386_AX)) & 0x0220, 0x0020u | c.c1) << std::hex << c.cw;
	}
	// FPREM: 17 by 5 leaves 2 with quotient 3 (C0 = q2, C3 = q1, C1 = q0)
	ASSERT_TRUE(start(i486_core, "fninit\nfild word [0x100]\nfild word [0x102]\nfprem\nfnstsw ax"));
	// The divisor 5 is pushed first and 17 ends in ST(0). The quotient 3 is binary 011: C0 = 0, C3
	// = 1, C1 = 1, which is 0x4200, and C2 clear says the reduction is complete.
	load(0x100, { 5, 0, 17, 0 });
	run_steps(5);
	EXPECT_EQ(reg(int(I386_AX)) & 0x4700, 0x4200u);
	EXPECT_EQ(s()->fpu_sig[s()->fpu_top], 0x8000000000000000ull);
	EXPECT_EQ(s()->fpu_exp[s()->fpu_top], 0x4000);
	// 2^200 by 3 in partial steps: C2 while incomplete, then the host's remainder
	asm_program program;
	// One FPREM lowers the exponent difference by at most 63. From 2^200 to 3 the difference is
	// 199, so the program must loop on C2 (0x400) until it clears; CX counts the rounds.
	ASSERT_TRUE(start(i486_core, "fninit\nfild word [0x100]\nfld tword [0x110]\nmov cx, 0\n"
	                             "again:\ninc cx\nfprem\nfnstsw ax\ntest ax, 0x400\njnz again\n"
	                             "fstp tword [0x120]\ndone:\njmp done", &program));
	load(0x100, { 3, 0 });
	load(0x110, { 0, 0, 0, 0, 0, 0, 0, 0x80, 0xc7, 0x40 });   // 2^200
	ASSERT_TRUE(run_to(program, "done"));
	EXPECT_GT(reg(int(I386_CX)), 1u) << "more than one step";
	uint8_t r[10];
	peek_bytes(0x120, r, 10);
#if HOST_X87
	// Each partial step is exact, so the final remainder must equal fmod()'s to the last bit:
	// 2^200 leaves 1 when divided by 3.
	const long double want = std::fmod(std::ldexp(1.0L, 200), 3.0L);
	EXPECT_EQ(hex_bytes(r, 10), hex_bytes(bytes_of(want), 10));
#endif
	// FSIN and FPTAN of 2^63 and above: C2, the operand kept
	ASSERT_TRUE(start(i486_core, "fninit\nfld tword [0x110]\nfsin\nfnstsw ax\nfptan\nfnstsw [0x100]"));
	load(0x110, { 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3e, 0x40 });   // 2^63
	run_steps(6);
	EXPECT_EQ(reg(int(I386_AX)) & 0x0400, 0x0400u);
	// A completed FPTAN would have pushed 1.0 and moved TOP to 6, so TOP 7 shows that nothing was
	// pushed.
	EXPECT_EQ(word_at(0x100) & 0x3c00, 0x3c00u) << "C2 and nothing pushed (TOP 7)";
	EXPECT_EQ(s()->fpu_exp[s()->fpu_top], 0x403e);
}

/* ----- exceptions ----- */

class x87_exceptions : public x87_test
{
protected:
	// Interrupt 16 and 7 of the real-mode table at handlers of their own.
	void vectors()
	{
		// A real-mode vector is the offset with the segment above it, here segment 0: interrupt 7
		// goes to 0x0970 and 16 to 0x0A00. No handler code is placed there; the tests just look
		// where PC went.
		for (int v : { 7, 16 })
			poke32(uint32_t(v) * 4, 0x0000'0000u | uint32_t(0x0900 + v * 0x10));
	}
	// An interrupt in real mode pushes FLAGS, CS and then IP, so the return offset is the word at
	// the stack pointer.
	uint16_t stacked_ip() { return word_at(uint32_t(reg(int(I386_ESP)) & 0xffff)); }
};

// The callback is a plain function and cannot reach the fixture, so the counts are global and have
// to be cleared before use: index 1 for the line going up, 0 for it going down.
int ferr_calls[2];
void record_ferr(running_device *, int state) { ferr_calls[state ? 1 : 0]++; }

TEST_F(x87_exceptions, UnmaskedExceptionWaitsForTheNextInstruction)
{
	// divide by zero unmasked: the destination stays, ES and B go up, and
	// the next waiting instruction enters interrupt 16 at itself
	const std::string divide = "fninit\nfldcw [0x100]\nfld1\nfldz\nfdivp st1, st0\nfnstsw ax\n";
	for (const char *next : { "fld1", "fwait" })
	{
		asm_program program;
		ASSERT_TRUE(start(i486_core, divide + "waiting:\n" + next + "\nhlt", &program));
		vectors();
		// 0x037B is the default control word with the zero-divide mask cleared.
		load(0x100, { 0x7b, 0x03 });
		// With NE set the exception is delivered as interrupt 16; with it clear, as in the last
		// part of this test, it goes out on the FERR line.
		s()->cr[0] |= 0x20;   // NE
		run_steps(6);
		// TOP still 6 shows that the faulting FDIVP did not pop.
		EXPECT_EQ(reg(int(I386_AX)) & 0xb8ff, 0x8084u | 0x3000u) << "B ES ZE, TOP 6";
		EXPECT_EQ(s()->fpu_sig[(s()->fpu_top + 1) & 7], 0x8000000000000000ull) << "ST(1) still 1";
		step();
		EXPECT_EQ(reg(int(I386_PC)), 0x0900u + 16 * 0x10) << next;
		// The pushed address is that of the waiting instruction, not of the division, so a handler
		// that returns runs it again.
		EXPECT_EQ(stacked_ip(), program.labels.at("waiting")) << next;
	}
	// FNSTSW and FNCLEX do not wait; after FNCLEX the next instruction runs
	ASSERT_TRUE(start(i486_core, divide + "fnclex\nfld1\nfnstsw ax"));
	vectors();
	load(0x100, { 0x7b, 0x03 });
	s()->cr[0] |= 0x20;
	run_steps(9);
	// 1 and 0 are still there because the division never popped them, and FLD1 adds the third: TOP
	// 5, or 0x2800, with all flags cleared.
	EXPECT_EQ(reg(int(I386_AX)) & 0xb8ff, 0x2800u) << "nothing pending, three on the stack";
	// without NE the board hears FERR when ES rises and falls, and the run goes on
	ferr_calls[0] = ferr_calls[1] = 0;
	ASSERT_TRUE(start(i486_core, divide + "fld1\nfnclex\nfnstsw ax"));
	i386_set_ferr_callback(cpu, record_ferr);
	vectors();
	load(0x100, { 0x7b, 0x03 });
	run_steps(9);
	EXPECT_EQ(ferr_calls[1], 1);
	EXPECT_EQ(ferr_calls[0], 1);
	EXPECT_EQ(reg(int(I386_AX)) & 0x3800, 0x2800u) << "the FLD ran";
}

TEST_F(x87_exceptions, UnmaskedOverflowAndUnderflowKeepTheBiasedResult)
{
	// (2^16000)^2 with OM clear: exponent 32000 less 24576, OE and PE not (exact)
	ASSERT_TRUE(start(i486_core, "fninit\nfldcw [0x100]\nfld tword [0x110]\nfmul st0, st0\nfnstsw ax"));
	load(0x100, { 0x77, 0x03 });
	// The exponent bias is 0x3FFF, so this is the sign-exponent word of 2^16000. Its square,
	// 2^32000, is far above the largest extended exponent of 16383.
	const uint16_t e = 0x3fff + 16000;
	load(0x110, { 0, 0, 0, 0, 0, 0, 0, 0x80, uint8_t(e), uint8_t(e >> 8) });
	run_steps(5);
	// Unlike the zero divide, an unmasked overflow does write the register, with the exponent
	// brought back into range: 16383 + 32000 - 24576 = 23807.
	EXPECT_EQ(s()->fpu_exp[s()->fpu_top], 0x3fff + 32000 - 24576);
	EXPECT_EQ(reg(int(I386_AX)) & 0x00bf, 0x0088u);
	// masked it is the infinity
	ASSERT_TRUE(start(i486_core, "fninit\nfld tword [0x110]\nfmul st0, st0\nfnstsw ax"));
	load(0x110, { 0, 0, 0, 0, 0, 0, 0, 0x80, uint8_t(e), uint8_t(e >> 8) });
	run_steps(4);
	EXPECT_EQ(s()->fpu_exp[s()->fpu_top], 0x7fff);
	// Masked, the infinity is an inexact result, so PE accompanies OE (0x28) and ES stays clear.
	EXPECT_EQ(reg(int(I386_AX)) & 0x00bf, 0x0028u);
	// (2^-16000)^2 with UM clear: the exponent raised by 24576, UE alone (exact)
	ASSERT_TRUE(start(i486_core, "fninit\nfldcw [0x100]\nfld tword [0x110]\nfmul st0, st0\nfnstsw ax"));
	load(0x100, { 0x6f, 0x03 });
	const uint16_t tiny = 0x3fff - 16000;
	load(0x110, { 0, 0, 0, 0, 0, 0, 0, 0x80, uint8_t(tiny), uint8_t(tiny >> 8) });
	run_steps(5);
	EXPECT_EQ(s()->fpu_exp[s()->fpu_top], 0x3fff - 32000 + 24576);
	EXPECT_EQ(reg(int(I386_AX)) & 0x00bf, 0x0090u);
}

TEST_F(x87_exceptions, EscapesUnderEmAndTsAndWithoutTheUnit)
{
	struct nm_case { const cpu_test_core *core; uint32_t cr0; const char *code; bool faults; };
	const nm_case cases[] = {
		{ &i386_core, 0, "fld dword [0x100]", false },   // skipped with its operand
		{ &i386_core, 0x04, "fld dword [0x100]", true },
		{ &i486_core, 0x04, "fld1", true },
		{ &i486_core, 0x08, "fnstsw ax", true },
		{ &i486_core, 0x0a, "fwait", true },      // MP and TS
		{ &i486_core, 0x08, "fwait", false },     // TS alone
		{ &pentium_core, 0x04, "fninit", true },
		{ &mediagx_core, 0x08, "fadd st0, st1", true },
	};
	for (const nm_case &c : cases)
	{
		asm_program program;
		ASSERT_TRUE(start(*c.core, std::string(c.code) + "\nafter:\nnop", &program));
		vectors();
		// MP, EM and TS are bits 1, 2 and 3 of CR0. They are cleared and then set per case after
		// start(), which boots the machine and would undo an earlier change.
		s()->cr[0] = (s()->cr[0] & ~0x0eu) | c.cr0;
		step();
		if (c.faults)
		{
			EXPECT_EQ(reg(int(I386_PC)), 0x0900u + 7 * 0x10) << c.code;
			// The return address is the escape itself, so a handler can emulate it or clear TS and
			// run it again. In the case without a fault PC must instead pass the whole
			// instruction, displacement included.
			EXPECT_EQ(stacked_ip(), CODE) << c.code;
		}
		else
			EXPECT_EQ(reg(int(I386_PC)), program.labels.at("after")) << c.code;
	}
}

TEST_F(x87_exceptions, FaultingOperandLeavesTheStack)
{
	// FLD m64 from a page that is not present: page fault, TOP as it was
	ASSERT_TRUE(start(i486_core, "fninit\nfld qword [0x5000]"));
	poke32(14 * 4, 0x0980);
	poke32(0x10000, 0x11000 | 3);
	// The table maps the first 4 MB onto itself, present and writable, except entry 5, which
	// covers 0x5000 to 0x5FFF and with it the operand. Code, stack, vectors and the page tables
	// stay reachable.
	for (uint32_t i = 0; i < 1024; i++)
		poke32(0x11000 + i * 4, i == 5 ? 0 : (i << 12) | 3);
	s()->cr[3] = 0x10000;
	// PE stays clear, so the fault is delivered through the real-mode vector poked above. CR3 is
	// set first because the tables are used as soon as paging is on.
	s()->cr[0] |= 0x80000000;
	run_steps(2);
	EXPECT_EQ(reg(int(I386_PC)), 0x0980u);
	// The operand must be read before the push takes effect; otherwise running the FLD again after
	// the page is supplied would lose a stack place.
	EXPECT_EQ(s()->fpu_top, 0);
	EXPECT_EQ(s()->fpu_tag_word, 0xffff);
}

TEST_F(x87_exceptions, EveryEncodingRunsOrRaisesAnInterrupt)
{
	// each escape and ModR/M byte once (displacements 0), on one machine whose
	// unit keeps what the previous ones left; reserved forms take interrupt 6
	ASSERT_TRUE(start(i486_core, ""));
	for (int v : { 6, 7, 16 })
		poke32(uint32_t(v) * 4, uint32_t(0x0900 + v * 0x10));
	// Counts the encodings that ended in interrupt 6. A memory form adds 24, three addressing
	// modes times eight base choices, and the expected total of 356 belongs to the 486.
	int undefined = 0;
	for (int escape = 0xd8; escape <= 0xdf; escape++)
		for (int m = 0; m < 256; m++)
		{
			load(CODE, { uint8_t(escape), uint8_t(m), 0, 0, 0, 0 });
			// The instruction before this one has moved EIP and, if it took an interrupt, the
			// stack pointer, so both are put back for each encoding.
			set_reg(int(I386_EIP), CODE);
			set_reg(int(I386_ESP), 0x7000);
			EXPECT_NO_THROW(step()) << std::hex << escape << " " << m;
			const uint64_t pc = reg(int(I386_PC));
			// PC still at CODE would mean the escape neither ran nor raised an interrupt.
			EXPECT_NE(pc, CODE) << std::hex << escape << " " << m;
			EXPECT_NE(pc, 0x0900u + 7 * 0x10) << std::hex << escape << " " << m;
			undefined += pc == 0x0900u + 6 * 0x10;
			// A control word loaded from memory earlier in the sweep may have unmasked exceptions.
			// One left pending would send the next escape to interrupt 16 in place of its own
			// effect.
			if (pc == 0x0900u + 16 * 0x10 || (s()->fpu_status_word & 0x80))
				s()->fpu_status_word = 0;   // nothing left pending for the next
		}
	// memory: D9 /1, DB /1 /4 /6, DD /1 /5, DF /1 in 24 forms each; registers:
	// D9 D1-D7 E2 E3 E6 E7 EF, DA but E9, DB C0-DF E5-FF, DD F0-FF, DE D8 DA-DF, DF E1-FF
	EXPECT_EQ(undefined, 7 * 24 + 12 + 63 + 59 + 16 + 7 + 31);
}

/* ----- the environment images ----- */

TEST_F(x87_test, EnvironmentImagesInEveryForm)
{
	// after FLD1 at 0x0506 (opcode D9 E8) and FLD m80 at 0x0508 from 0x0200
	// (opcode DB 2E), control 0A7F: the image of each form, then FLDENV back
	struct image_case { bool protected_mode; bool wide; std::vector<uint16_t> words; };
	// In each row the tag word 0x0FFF shows registers 7 and 6 valid, and 0x032E is the opcode's
	// eleven bits: the low three of DB, then 2E. The addresses follow from the lengths: FNINIT
	// takes two bytes and FLDCW four, so FLD1 is at 0x0506. A 16-bit image is 7 words, a 32-bit
	// one 14.
	const image_case cases[] = {
		{ false, false, { 0x0a7f, 0x3000, 0x0fff, 0x0508, 0x032e, 0x0200, 0x0000 } },
		{ true, false, { 0x0a7f, 0x3000, 0x0fff, 0x0508, 0x0000, 0x0200, 0x0000 } },
		{ false, true, { 0x0a7f, 0xffff, 0x3000, 0xffff, 0x0fff, 0xffff, 0x0508, 0xffff, 0x032e, 0x0000, 0x0200, 0xffff, 0x0000, 0x0000 } },
		{ true, true, { 0x0a7f, 0xffff, 0x3000, 0xffff, 0x0fff, 0xffff, 0x0508, 0x0000, 0x0000, 0x032e, 0x0200, 0x0000, 0x0000, 0xffff } },
	};
	for (const image_case &c : cases)
	{
		const std::string size = c.wide ? "o32 " : "";
		ASSERT_TRUE(start(i486_core, "fninit\nfldcw [0x100]\nfld1\nfld tword [0x200]\n" + size + "fnstenv [0x300]\n" + "fninit\n" + size +
		                             "fldenv [0x300]\nfnstsw ax"));
		load(0x100, { 0x7f, 0x0a });
		load(0x200, { 0, 0, 0, 0, 0, 0, 0, 0xc0, 0, 0x40 });
		// Only the PE bit is changed. The segment registers are not reloaded and keep base 0, so
		// the same 16-bit program runs on while the image takes its protected-mode form.
		if (c.protected_mode)
			s()->cr[0] |= 1;
		run_steps(5);
		for (size_t i = 0; i < c.words.size(); i++)
			EXPECT_EQ(word_at(0x300 + 2 * uint32_t(i)), c.words[i]) << (c.protected_mode ? "protected " : "real ")
			                                                           << (c.wide ? "32-bit" : "16-bit") << " word " << i;
		EXPECT_EQ(s()->fpu_control_word, 0x0a7f | 0x3f) << "FNSTENV masks everything";
		// FNINIT runs before FLDENV, so the control word, tags and pointers checked next can only
		// have come from the image.
		run_steps(3);
		EXPECT_EQ(s()->fpu_control_word, 0x0a7f);
		EXPECT_EQ(reg(int(I386_AX)) & 0x3800, 0x3000u);
		EXPECT_EQ(s()->fpu_tag_word, 0x0fff);
		EXPECT_EQ(s()->fpu_ip, 0x0508u);
		// The opcode field must read as zero where the image has no place for it, and not keep the
		// value from before.
		EXPECT_EQ(s()->fpu_opcode, c.wide || !c.protected_mode ? 0x032e : 0) << "no opcode in the 16-bit protected image";
	}
}

TEST_F(x87_test, SaveAndRestoreRoundTripExtendedValues)
{
	// values of every class, an unnormal and a signalling NaN among them,
	// through FNSAVE (which initialises) and FRSTOR bit for bit, in both sizes
	const uint8_t values[4][10] = {
		{ 0x01, 0x23, 0x45, 0x67, 0x89, 0xab, 0xcd, 0xef, 0xff, 0x3f },   // valid
		{ 0, 0, 0, 0, 0, 0, 0, 0x40, 0x00, 0x40 },                        // an unnormal
		{ 1, 0, 0, 0, 0, 0, 0, 0xa0, 0xff, 0xff },                        // a signalling NaN
		{ 0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0, 0, 0 },                     // a denormal
	};
	for (const char *size : { "", "o32 " })
	{
		ASSERT_TRUE(start(i486_core, std::string("fninit\nfld tword [0x200]\nfld tword [0x20a]\nfld tword [0x214]\nfld tword [0x21e]\n") + size +
		                             "fnsave [0x300]\nfnstsw [0x100]\n" + size + "frstor [0x300]\nfstp tword [0x400]\nfstp tword [0x40a]\n"
		                             "fstp tword [0x414]\nfstp tword [0x41e]\nfnstsw ax"));
		for (int i = 0; i < 4; i++)
			poke_bytes(0x200 + 10 * uint32_t(i), values[i], 10);
		run_steps(7);
		EXPECT_EQ(word_at(0x100), 0u) << "initialised";
		EXPECT_EQ(s()->fpu_tag_word, 0xffff);
		// The eight registers follow the environment, 14 or 28 bytes long, in stack order from
		// ST(0) and not by physical number.
		const uint32_t regs = 0x300 + (*size ? 28u : 14u);
		// The first value loaded sits in register 7 and is tagged 00; the next three are 10, and
		// the four unused registers 11: 0010 1010 1111 1111.
		EXPECT_EQ(word_at(0x300 + (*size ? 8u : 4u)), 0x2affu) << "tags: valid, then three special, then empty";
		run_steps(6);
		for (int i = 0; i < 4; i++)
		{
			uint8_t got[10], saved[10];
			peek_bytes(0x400 + 10 * uint32_t(i), got, 10);
			peek_bytes(regs + 10 * uint32_t(i), saved, 10);
			// The last value loaded is on top, so it is both the first saved and the first popped;
			// hence the index 3 - i.
			EXPECT_EQ(hex_bytes(got, 10), hex_bytes(values[3 - i], 10)) << size << i;
			EXPECT_EQ(hex_bytes(saved, 10), hex_bytes(values[3 - i], 10)) << size << i;
		}
		// Extended loads and stores copy the bits without an arithmetic check, so even the
		// signalling NaN and the denormal may raise no flag, and the four pops bring TOP back to
		// 0.
		EXPECT_EQ(reg(int(I386_AX)) & 0x38ff, 0u) << "no exception, stack balanced";
	}
}

TEST_F(x87_test, SaveStateHoldsTheUnit)
{
	boot(i486_core, false);
	std::string all;
	for (const std::string &k : cputest_state_keys(machine))
		all += k + "\n";
	// A key carries the field's name, its item size and its count, so a field that is no longer
	// saved or has changed its width fails here by name.
	for (const char *name : { "cpustate->fpu_sig:8x8", "cpustate->fpu_exp:2x8", "cpustate->fpu_control_word:2x1",
	                          "cpustate->fpu_status_word:2x1", "cpustate->fpu_tag_word:2x1", "cpustate->fpu_top:4x1",
	                          "cpustate->fpu_ip:4x1", "cpustate->fpu_dp:4x1", "cpustate->fpu_cs:2x1",
	                          "cpustate->fpu_ds:2x1", "cpustate->fpu_opcode:2x1" })
		EXPECT_NE(all.find(name), std::string::npos) << name << " in\n" << all;
}

}   // namespace
