// test_x64emit.cpp - the x86-64 encoders, checked against two outside
// disassemblers: binutils' objdump (expected text) and capstone's cstool
// (the same text, both normalised).
#include "emu/cpu/x64emit.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

using namespace x64;

namespace {

// One encoder call paired with the single instruction it must produce. The expected text is
// compared exactly with objdump's collapsed output, and again with cstool's output once both sides
// have been through normalise, so it has to be written the way objdump prints it.
struct emit_case
{
	const char *                         expect;   // objdump -M intel, spaces collapsed
	// The encoder advances the code pointer past the bytes it writes, and the test takes the
	// length from that. The second argument stays at the buffer start, giving branch and
	// rip-relative rows a fixed point to aim from.
	std::function<void(uint8_t *&, uint8_t *)> emit; // code pointer, buffer start
};

// rip-relative targets: buffer + 0x40.
#define T (base + 0x40)

// Rows using T must name the second lambda parameter base, because the macro expands to that name.
// A rip displacement counts from the end of the instruction, immediate included: a 7-byte load of
// offset 0x40 shows 0x40 - 7 = 0x39, while the 10-byte store of a 32-bit immediate shows 0x36.
// Branch rows show plain buffer offsets, since both tools disassemble from address 0; 0x40 is
// within reach of an 8-bit displacement and 0x400 is not.
const emit_case cases[] = {
	{ "mov rax,rbx", [](uint8_t *&p, uint8_t *) { mov_rr(p, true, RAX, RBX); } },
	{ "mov r15,rbp", [](uint8_t *&p, uint8_t *) { mov_rr(p, true, R15, RBP); } },
	{ "mov r12d,r13d", [](uint8_t *&p, uint8_t *) { mov_rr(p, false, R12, R13); } },
	{ "mov rax,QWORD PTR [rbx]", [](uint8_t *&p, uint8_t *) { mov_load(p, true, RAX, M(RBX)); } },
	{ "mov r8,QWORD PTR [rsp+0x8]", [](uint8_t *&p, uint8_t *) { mov_load(p, true, R8, M(RSP, 8)); } },
	{ "mov eax,DWORD PTR [r12]", [](uint8_t *&p, uint8_t *) { mov_load(p, false, RAX, M(R12)); } },
	{ "mov rcx,QWORD PTR [rbp+0x0]", [](uint8_t *&p, uint8_t *) { mov_load(p, true, RCX, M(RBP)); } },
	{ "mov rdx,QWORD PTR [r13+0x100]", [](uint8_t *&p, uint8_t *) { mov_load(p, true, RDX, M(R13, 0x100)); } },
	{ "mov rax,QWORD PTR [rip+0x39]", [](uint8_t *&p, uint8_t *base) { mov_load(p, true, RAX, RIP(T)); } },
	{ "mov rsi,QWORD PTR [r11+rcx*8]", [](uint8_t *&p, uint8_t *) { mov_load(p, true, RSI, MX(R11, RCX, 8)); } },
	{ "mov edi,DWORD PTR [rax+r9*4-0x10]", [](uint8_t *&p, uint8_t *) { mov_load(p, false, RDI, MX(RAX, R9, 4, -16)); } },
	{ "mov DWORD PTR [r14+0x4],r9d", [](uint8_t *&p, uint8_t *) { mov_store(p, false, M(R14, 4), R9); } },
	{ "mov BYTE PTR [rax],sil", [](uint8_t *&p, uint8_t *) { mov_store8(p, M(RAX), RSI); } },
	{ "mov BYTE PTR [rip+0x39],r8b", [](uint8_t *&p, uint8_t *base) { mov_store8(p, RIP(T), R8); } },
	{ "mov WORD PTR [rcx],dx", [](uint8_t *&p, uint8_t *) { mov_store16(p, M(RCX), RDX); } },
	{ "xor eax,eax", [](uint8_t *&p, uint8_t *) { mov_ri(p, true, RAX, 0); } },
	{ "mov r9d,0x12345678", [](uint8_t *&p, uint8_t *) { mov_ri(p, true, R9, 0x12345678); } },
	{ "mov rax,0xffffffffffffffff", [](uint8_t *&p, uint8_t *) { mov_ri(p, true, RAX, ~0ull); } },
	{ "movabs r10,0x123456789abcdef0", [](uint8_t *&p, uint8_t *) { mov_ri(p, true, R10, 0x123456789abcdef0ull); } },
	{ "mov DWORD PTR [rip+0x36],0x7", [](uint8_t *&p, uint8_t *base) { mov_mi(p, false, RIP(T), 7); } },
	{ "add rax,0x1", [](uint8_t *&p, uint8_t *) { alu_mi(p, ALU_ADD, true, R(RAX), 1); } },
	{ "add r12d,0x1000", [](uint8_t *&p, uint8_t *) { alu_mi(p, ALU_ADD, false, R(R12), 0x1000); } },
	{ "cmp DWORD PTR [rip+0x39],0x5", [](uint8_t *&p, uint8_t *base) { alu_mi(p, ALU_CMP, false, RIP(T), 5); } },
	{ "sub QWORD PTR [rbx+0x8],0xffffffffffffff80", [](uint8_t *&p, uint8_t *) { alu_mi(p, ALU_SUB, true, M(RBX, 8), -128); } },
	{ "and BYTE PTR [rip+0x39],0xfe", [](uint8_t *&p, uint8_t *base) { alu_mi8(p, ALU_AND, RIP(T), 0xfe); } },
	{ "or r8,r15", [](uint8_t *&p, uint8_t *) { alu_mr(p, ALU_OR, true, R(R8), R15); } },
	{ "adc ebx,ecx", [](uint8_t *&p, uint8_t *) { alu_mr(p, ALU_ADC, false, R(RBX), RCX); } },
	{ "xor r11d,DWORD PTR [rsp]", [](uint8_t *&p, uint8_t *) { alu_rm(p, ALU_XOR, false, R11, M(RSP)); } },
	{ "sbb rdx,QWORD PTR [r10]", [](uint8_t *&p, uint8_t *) { alu_rm(p, ALU_SBB, true, RDX, M(R10)); } },
	{ "test rax,rax", [](uint8_t *&p, uint8_t *) { test_mr(p, true, R(RAX), RAX); } },
	{ "test BYTE PTR [rip+0x39],0x4", [](uint8_t *&p, uint8_t *base) { test_mi8(p, RIP(T), 4); } },
	{ "test ecx,0x1f", [](uint8_t *&p, uint8_t *) { test_mi(p, false, R(RCX), 31); } },
	{ "shl eax,1", [](uint8_t *&p, uint8_t *) { shift_i(p, SH_SHL, false, R(RAX), 1); } },
	{ "sar r10,0x5", [](uint8_t *&p, uint8_t *) { shift_i(p, SH_SAR, true, R(R10), 5); } },
	{ "ror r13d,cl", [](uint8_t *&p, uint8_t *) { shift_cl(p, SH_ROR, false, R(R13)); } },
	{ "rcl rax,cl", [](uint8_t *&p, uint8_t *) { shift_cl(p, SH_RCL, true, R(RAX)); } },
	{ "mul rcx", [](uint8_t *&p, uint8_t *) { grp3(p, true, 4, R(RCX)); } },
	{ "idiv r9d", [](uint8_t *&p, uint8_t *) { grp3(p, false, 7, R(R9)); } },
	{ "not rdx", [](uint8_t *&p, uint8_t *) { grp3(p, true, 2, R(RDX)); } },
	{ "imul rax,rcx", [](uint8_t *&p, uint8_t *) { imul_rm(p, true, RAX, R(RCX)); } },
	{ "bswap r14", [](uint8_t *&p, uint8_t *) { bswap(p, true, R14); } },
	{ "bswap eax", [](uint8_t *&p, uint8_t *) { bswap(p, false, RAX); } },
	{ "bsr rax,QWORD PTR [rbx]", [](uint8_t *&p, uint8_t *) { bsr(p, true, RAX, M(RBX)); } },
	{ "bt eax,ecx", [](uint8_t *&p, uint8_t *) { bt_mr(p, false, R(RAX), RCX); } },
	{ "bt DWORD PTR [rip+0x38],0x0", [](uint8_t *&p, uint8_t *base) { bt_mi(p, false, RIP(T), 0); } },
	{ "setb r8b", [](uint8_t *&p, uint8_t *) { setcc(p, CC_B, R(R8)); } },
	{ "sete al", [](uint8_t *&p, uint8_t *) { setcc(p, CC_E, R(RAX)); } },
	{ "cmovne rax,rdx", [](uint8_t *&p, uint8_t *) { cmovcc(p, CC_NE, true, RAX, R(RDX)); } },
	{ "movzx eax,BYTE PTR [rdx+rcx*1]", [](uint8_t *&p, uint8_t *) { movzx8(p, RAX, MX(RDX, RCX, 1)); } },
	{ "movzx ecx,bpl", [](uint8_t *&p, uint8_t *) { movzx8(p, RCX, R(RBP)); } },
	{ "movsx r9,WORD PTR [rax]", [](uint8_t *&p, uint8_t *) { movsx16(p, true, R9, M(RAX)); } },
	{ "movsxd rax,ecx", [](uint8_t *&p, uint8_t *) { movsxd(p, RAX, R(RCX)); } },
	{ "lea rsp,[rsp-0x8]", [](uint8_t *&p, uint8_t *) { lea(p, true, RSP, M(RSP, -8)); } },
	{ "lea eax,[rcx+rax*2]", [](uint8_t *&p, uint8_t *) { lea(p, false, RAX, MX(RCX, RAX, 2)); } },
	{ "push r12", [](uint8_t *&p, uint8_t *) { push(p, R12); } },
	{ "pop rbx", [](uint8_t *&p, uint8_t *) { pop(p, RBX); } },
	{ "ret", [](uint8_t *&p, uint8_t *) { ret(p); } },
	{ "call rax", [](uint8_t *&p, uint8_t *) { call_m(p, R(RAX)); } },
	{ "jmp QWORD PTR [rdx]", [](uint8_t *&p, uint8_t *) { jmp_m(p, M(RDX)); } },
	{ "jmp 0x40", [](uint8_t *&p, uint8_t *base) { x64::jmp(p, T); } },
	{ "jmp 0x400", [](uint8_t *&p, uint8_t *base) { x64::jmp(p, base + 0x400); } },
	{ "jl 0x40", [](uint8_t *&p, uint8_t *base) { jcc(p, CC_L, T); } },
	{ "jae 0x400", [](uint8_t *&p, uint8_t *base) { jcc(p, CC_AE, base + 0x400); } },
	{ "call 0x400", [](uint8_t *&p, uint8_t *base) { call(p, base + 0x400); } },
	{ "movsd xmm0,QWORD PTR [rip+0x38]", [](uint8_t *&p, uint8_t *base) { movs_load(p, true, 0, RIP(T)); } },
	{ "movss DWORD PTR [r11],xmm0", [](uint8_t *&p, uint8_t *) { movs_store(p, false, M(R11), 0); } },
	{ "addsd xmm0,QWORD PTR [r10]", [](uint8_t *&p, uint8_t *) { sse_op(p, SSE_ADD, true, 0, M(R10)); } },
	{ "divss xmm0,xmm1", [](uint8_t *&p, uint8_t *) { sse_op(p, SSE_DIV, false, 0, R(1)); } },
	{ "sqrtsd xmm9,QWORD PTR [rax]", [](uint8_t *&p, uint8_t *) { sse_op(p, SSE_SQRT, true, 9, M(RAX)); } },
	{ "ucomisd xmm0,QWORD PTR [rip+0x38]", [](uint8_t *&p, uint8_t *base) { ucomis(p, true, 0, RIP(T)); } },
	{ "ucomiss xmm0,xmm1", [](uint8_t *&p, uint8_t *) { ucomis(p, false, 0, R(1)); } },
	{ "cvtsi2sd xmm0,rax", [](uint8_t *&p, uint8_t *) { cvtsi2s(p, true, true, 0, R(RAX)); } },
	{ "cvttsd2si eax,QWORD PTR [rbx]", [](uint8_t *&p, uint8_t *) { cvts2si(p, true, false, true, RAX, M(RBX)); } },
	{ "cvtss2si rax,xmm0", [](uint8_t *&p, uint8_t *) { cvts2si(p, false, true, false, RAX, R(0)); } },
	{ "cvtsd2ss xmm0,QWORD PTR [rbx]", [](uint8_t *&p, uint8_t *) { cvts2s(p, true, 0, M(RBX)); } },
	{ "xorps xmm0,xmm0", [](uint8_t *&p, uint8_t *) { xorps(p, 0, R(0)); } },
	{ "ldmxcsr DWORD PTR [rcx+rax*4]", [](uint8_t *&p, uint8_t *) { ldmxcsr(p, MX(RCX, RAX, 4)); } },
	{ "stmxcsr DWORD PTR [rip+0x39]", [](uint8_t *&p, uint8_t *base) { stmxcsr(p, RIP(T)); } },
};

// Spaces collapsed, objdump's "# address" note dropped.
std::string collapse(const std::string &text)
{
	std::string out;
	// With no '#' in the text, find returns npos and substr keeps the whole string.
	for (char c : text.substr(0, text.find('#')))
		if (c == '\t' || c == ' ')
		{
			// The empty check drops leading blanks, and the back check reduces a run of tabs and
			// spaces to one space.
			if (!out.empty() && out.back() != ' ')
				out += ' ';
		}
		else
			out += c;
	// Cutting at '#' leaves the blank that stood before the note, which would break the exact
	// comparison with the expected text.
	while (!out.empty() && out.back() == ' ')
		out.pop_back();
	return out;
}

// The text both tools agree on: lower case, no spaces or "ptr", numbers in
// decimal with 64-bit values read as signed, "+-" folded.
std::string normalise(const std::string &text)
{
	std::string s;
	// The cast to unsigned char is needed because tolower is undefined for negative char values
	// other than EOF.
	for (char c : collapse(text))
		if (c != ' ')
			s += char(std::tolower(static_cast<unsigned char>(c)));
	for (size_t at; (at = s.find("ptr")) != std::string::npos;)
		s.erase(at, 3);
	// A base of rbp or r13 cannot be encoded without a displacement, so objdump shows the zero
	// one. Erasing four characters keeps the bracket: "[rbp+0x0]" becomes "[rbp]". This has to run
	// before the number loop, which would turn 0x0 into 0 and hide the pattern.
	for (size_t at; (at = s.find("+0x0]")) != std::string::npos;)
		s.erase(at, 4);
	// A scale of one is optional in the text, so "[rdx+rcx*1]" becomes "[rdx+rcx]"; the bracket is
	// kept here too.
	for (size_t at; (at = s.find("*1]")) != std::string::npos;)
		s.erase(at, 2);
	std::string out;
	for (size_t i = 0; i < s.size();)
	{
		// A digit that follows a letter or digit belongs to a name, which keeps r12d, xmm0 and
		// cvtsi2sd intact. As the spaces are already gone, a branch target directly after its
		// mnemonic also stays as printed: "jmp0x40".
		const bool startnum = std::isdigit(static_cast<unsigned char>(s[i])) &&
		                      (i == 0 || !std::isalnum(static_cast<unsigned char>(s[i - 1])));
		if (!startnum)
		{
			out += s[i++];
			continue;
		}
		size_t end = i;
		unsigned long long v;
		if (s.compare(i, 2, "0x") == 0)
		{
			// The scan starts after the prefix, and i stays on the first digit until the value has
			// been taken, so the substring passed to stoull holds only the hex digits.
			end = i + 2;
			while (end < s.size() && std::isxdigit(static_cast<unsigned char>(s[end]))) end++;
			v = std::stoull(s.substr(i + 2, end - i - 2), nullptr, 16);
		}
		else
		{
			while (end < s.size() && std::isdigit(static_cast<unsigned char>(s[end]))) end++;
			v = std::stoull(s.substr(i, end - i));
		}
		const bool negate = !out.empty() && out.back() == '-';
		// Reading the 64 bits as signed makes 0xffffffffffffff80 equal to -128, so a tool printing
		// the sign-extended immediate and one printing a negative number agree.
		long long value = (long long)v;
		if (negate)
		{
			// The minus sign was already copied to the output as an ordinary character. It moves
			// into the value here, otherwise to_string would add a second one.
			out.pop_back();
			value = -value;
		}
		if (value < 0 && !out.empty() && out.back() != '+' && out.back() != '[' && out.back() != ',')
			out += '+';
		// A negative value brings its own sign, so the plus before it goes. Both "r9*4-0x10" and
		// "r9*4+0xfffffffffffffff0" end up as "r9*4-16".
		if (value < 0 && !out.empty() && out.back() == '+')
			out.pop_back();
		out += std::to_string(value);
		i = end;
	}
	return out;
}

// Each row is encoded into a fresh buffer, written to a file for objdump and passed as hex digits
// to cstool. objdump's result must match to the character and must be one instruction; cstool's
// need only match after normalising, as its spacing and number style may differ.
TEST(X64Emit, EncodingsDisassembleToTheExpectedText)
{
	REQUIRE_OUTSIDE_TOOL("objdump --version", "objdump (binutils-multiarch)");
	REQUIRE_OUTSIDE_TOOL("cstool x64 90", "cstool (capstone-tool)");
	temp_dir dir("x64emit");
	for (const emit_case &c : cases)
	{
		// The buffer extends past 0x400 so that the farthest branch target used in the table is
		// still an address inside it.
		uint8_t buffer[0x500] = {};
		uint8_t *p = buffer;
		c.emit(p, buffer);
		const size_t length = size_t(p - buffer);
		// An encoder that wrote nothing would leave an empty file and no instruction line to parse
		// below, so the test stops here.
		ASSERT_GT(length, 0u) << c.expect;
		const std::string path = dir / "code.bin";
		// The stream is a temporary, destroyed at the end of this statement. That flushes and
		// closes the file before objdump opens it, and opening it again for the next row truncates
		// the old contents.
		std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(buffer), std::streamsize(length));
		int status = 0;
		// Raw bytes carry no format or architecture, so both are given on the command line. tail
		// starts at the eighth line, leaving out the heading above the first instruction.
		const std::string dump = outside_tool_output(
		    "objdump -D -b binary -m i386:x86-64 -M intel '" + path + "' | tail -n +8", &status);
		ASSERT_EQ(status, 0) << dump;
		// One instruction: "   0:\t<bytes>\t<text>".
		const size_t tab2 = dump.find('\t', dump.find('\t') + 1);
		ASSERT_NE(tab2, std::string::npos) << dump;
		// The text runs from after the second tab to the end of that line; the first tab only
		// separates the address from the bytes.
		const std::string first = dump.substr(tab2 + 1, dump.find('\n', tab2) - tab2 - 1);
		// Further lines only continue the bytes of a long instruction.
		size_t lines = 0;
		// Each newline found ends a line whose start is one past the previous newline; for the
		// first line rfind gives npos, and npos + 1 wraps to 0. A line with two tabs has
		// instruction text and is counted, while a continuation line has only the tab after its
		// address.
		for (size_t at = 0; (at = dump.find('\n', at)) != std::string::npos; at++)
			if (dump.find('\t', dump.rfind('\n', at - 1) + 1) < at)
				lines += std::count(dump.begin() + long(dump.rfind('\n', at - 1) + 1), dump.begin() + long(at), '\t') >= 2;
		// A surplus byte after a correct encoding would be decoded as another instruction and
		// raise the count, even though the first line still matched.
		EXPECT_EQ(lines, 1u) << c.expect << ": not one instruction\n" << dump;
		EXPECT_EQ(collapse(first), c.expect);

		std::string hex;
		for (size_t i = 0; i < length; i++)
		{
			char byte[4];
			// Zero padding matters because cstool reads the string as digit pairs: 0x05 must be
			// "05". The array has room for the two digits and the terminator.
			std::snprintf(byte, sizeof(byte), "%02x", buffer[i]);
			hex += byte;
		}
		// The 0 is the start address, matching objdump's, so relative branches print the same
		// targets. Error output is merged in so that it appears in the failure message.
		const std::string cs = outside_tool_output("cstool x64 " + hex + " 0 2>&1", &status);
		// "0  <bytes>  <mnemonic>\t<operands>"
		// The mnemonic is the last word before the tab (or of the line).
		const std::string line0 = cs.substr(0, cs.find('\n'));
		const size_t tab = line0.find('\t');
		// With a tab the search runs backwards from it; without one, as an instruction with no
		// operands may print, it runs from the end of the line. For "0  48 89 d8  mov\trax, rbx"
		// it lands on "mov", skipping the address and bytes.
		const size_t text = line0.rfind(' ', tab == std::string::npos ? std::string::npos : tab) + 1;
		const std::string csline = line0.substr(text);
		EXPECT_EQ(normalise(csline), normalise(c.expect)) << "cstool: " << cs;
	}
}

// The shortest forms: 8-bit immediates and displacements, short jumps, xor
// for zero, no REX where none is needed.
TEST(X64Emit, ShortestForms)
{
	// Only lengths are checked here, so the contents need no initialising.
	uint8_t buffer[0x200];
	// 127 is the largest signed 8-bit immediate, so adding 128 needs four immediate bytes instead
	// of one: 7 bytes against 4. Loading 0xffffffff into a 64-bit register takes 5 bytes because a
	// 32-bit move clears the upper half and needs no REX prefix. The two loads from [rbx+8] differ
	// only by the REX byte that selects 64-bit operands.
	const struct { size_t bytes; std::function<void(uint8_t *&)> emit; } rows[] = {
		{ 4, [](uint8_t *&p) { alu_mi(p, ALU_ADD, true, R(RAX), 127); } },
		{ 7, [](uint8_t *&p) { alu_mi(p, ALU_ADD, true, R(RAX), 128); } },
		{ 2, [](uint8_t *&p) { mov_ri(p, false, RAX, 0); } },
		{ 5, [](uint8_t *&p) { mov_ri(p, true, RAX, 0xffffffff); } },
		{ 3, [](uint8_t *&p) { mov_load(p, false, RAX, M(RBX, 8)); } },
		{ 4, [](uint8_t *&p) { mov_load(p, true, RAX, M(RBX, 8)); } },
		{ 2, [](uint8_t *&p) { mov_rr(p, false, RAX, RBX); } },
	};
	for (const auto &row : rows)
	{
		uint8_t *p = buffer;
		row.emit(p);
		EXPECT_EQ(size_t(p - buffer), row.bytes);
	}
	uint8_t *p = buffer;
	// A short jump is 2 bytes and its displacement counts from its end, so this one is 100 - 2 =
	// 98, within the signed 8-bit range.
	x64::jmp(p, buffer + 100);
	EXPECT_EQ(p - buffer, 2);
	p = buffer;
	// Backwards the instruction's own length adds to the distance: -100 - 2 = -102, still not
	// below -128.
	jcc(p, CC_E, buffer - 100);
	EXPECT_EQ(p - buffer, 2);
	p = buffer;
	// The short form would need 200 - 2 = 198, above 127, so the conditional jump takes its
	// two-byte opcode with a 32-bit displacement, 6 bytes in all.
	jcc(p, CC_E, buffer + 200);
	EXPECT_EQ(p - buffer, 6);
}

} // namespace
