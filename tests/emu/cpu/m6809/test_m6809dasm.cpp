// Tests of the 6809 disassembler.
#include "emu/cpu/m6809/m6809dasm.h"

#include "m6809ref.h"

#include "dasmtest/dasmref.h"
#include "testcpu.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Checks m6809_dasm_disassemble in three ways: against hand-written results, on random bytes, and
// against the output of cstool over a sweep of opcodes and postbytes. A separate pair of machine
// configurations checks whether the byte behind a prefix comes from the opcode bytes or the
// argument bytes. In the sweep both texts pass through small rewriting functions first, so that
// known differences in notation become equal strings and what remains is a real disagreement.
const size_t M6809_MAX_BYTES = 5;

using namespace dasm_word;

TEST(M6809Dasm, Forms)
{
	// Each row gives the pc, the bytes, the text, and the length ORed with the step flags. Branch
	// targets count from the next instruction: LBSR at 1000h with offset FFFDh (-3) gives 1003h -
	// 3 = 1000h.
	dasm_expect_cases(m6809_dasm_disassemble, M6809_MAX_BYTES, {
		{ 0, { 0x86, 0x12 }, "LDA   #$12", 2 | S },
		{ 0, { 0x12 }, "NOP   ", 1 | S },
		{ 0x1000, { 0x17, 0xff, 0xfd }, "LBSR  $1000", 3 | OVER },
		{ 0, { 0x39 }, "RTS   ", 1 | S },
		{ 0, { 0x3b }, "RTI   ", 1 | S },
		{ 0, { 0x10, 0x8e, 0x12, 0x34 }, "LDY   #$1234", 4 | S },
		{ 0, { 0x10, 0x12 }, "Illegal Opcode", 2 | S },
		{ 0, { 0x01 }, "Illegal Opcode", 1 | S },
		{ 0, { 0xa6, 0x9f, 0x12, 0x34 }, "LDA   [$1234]", 4 | S },
		{ 0, { 0xa6, 0x1f }, "LDA   -$1,X", 2 | S },
		{ 0, { 0xa6, 0x60 }, "LDA   $0,S", 2 | S },
		{ 0, { 0xa6, 0x97 }, "LDA   Illegal Postbyte", 2 | S },
		{ 0, { 0xa6, 0x90 }, "LDA   Illegal Postbyte", 2 | S },
		{ 0, { 0xa6, 0x88, 0x80 }, "LDA   -$80,X", 3 | S },
		{ 0, { 0x10, 0xae, 0xb9, 0x80, 0x00 }, "LDY   [-$8000,Y]", 5 | S },
		{ 0, { 0xa6, 0x8c, 0x10 }, "LDA   $10,PC", 3 | S },
		{ 0, { 0xa6, 0x8f, 0x12, 0x34 }, "LDA   $1234", 4 | S },
		{ 0, { 0xad, 0xf4 }, "JSR   [,S]", 2 | OVER },
		{ 0, { 0x34, 0x86 }, "PSHS  PC,B,A", 2 | S },
		{ 0, { 0x36, 0x40 }, "PSHU  S", 2 | S },
		{ 0, { 0x35, 0x81 }, "PULS  CC,PC ; (PUL? PC=RTS)", 2 | S },
		{ 0, { 0x1f, 0x8b }, "TFR   A,DP", 2 | S },
		{ 0, { 0x1e, 0x6f }, "EXG   inv,inv", 2 | S },
		// branches wrap at 16 bits
		{ 0xfffe, { 0x20, 0x05 }, "BRA   $0005", 2 | S },
		{ 0x0000, { 0x10, 0x27, 0xff, 0x00 }, "LBEQ  $FF04", 4 | S },
		{ 0x1000, { 0x8d, 0xfe }, "BSR   $1000", 2 | OVER },
		{ 0, { 0x9d, 0x10 }, "JSR   $10", 2 | OVER },
		{ 0, { 0x11, 0x3f }, "SWI3  ", 2 | S },
		{ 0, { 0x11, 0x83, 0x12, 0x34 }, "CMPU  #$1234", 4 | S },
	});
}

// A system that decrypts only the first opcode byte of each instruction says
// so in the first byte of the CPU's configuration: the byte behind a prefix
// is then an argument byte.
const uint8_t first_byte_only[1] = { 1 };
const uint8_t all_bytes[1] = { 0 };

// The two configurations differ only in the configuration byte, so a different result can come
// from nothing else.
MCONFIG_START(first_byte_config)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 1000000)
	MCONFIG_DEVICE_CONFIG(first_byte_only)
MCONFIG_END

MCONFIG_START(all_bytes_config)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 1000000)
	MCONFIG_DEVICE_CONFIG(all_bytes)
MCONFIG_END

std::string with_device(const machine_config_token *config, const std::vector<uint8_t> &oprom,
                        const std::vector<uint8_t> &opram)
{
	test_machine machine(config);
	running_device *device = machine_find_device(machine, "maincpu");
	char buffer[DASM_BUFFER_SIZE];
	m6809_dasm_disassemble(device, buffer, 0, oprom.data(), opram.data(), 0);
	return buffer;
}

TEST(M6809Dasm, FirstByteOnlyDecryption)
{
	// the opcode bytes say LDY immediate, the argument bytes CMPY
	const std::vector<uint8_t> oprom = { 0x10, 0x8e, 0x12, 0x34, 0 };
	// Only the second byte differs from oprom; the operand is the same in both, so the mnemonic
	// alone tells which buffer supplied the byte behind the 10h prefix.
	const std::vector<uint8_t> opram = { 0x10, 0x8c, 0x12, 0x34, 0 };
	EXPECT_EQ(with_device(first_byte_config, oprom, opram), "CMPY  #$1234");
	EXPECT_EQ(with_device(all_bytes_config, oprom, opram), "LDY   #$1234");
}

TEST(M6809Dasm, RandomBytes)
{
	dasm_expect_well_formed(m6809_dasm_disassemble, M6809_MAX_BYTES, 100000);
}

// The reference lists pushes low bit first and prints a pc-relative target;
// its undefined bytes are data of one byte.
std::string reference_text(const std::vector<uint8_t> &bytes, const std::string &text, uint32_t &length)
{
	if (text.compare(0, 4, "fcb ") == 0)
	{
		// Our disassembler counts two bytes for an illegal opcode behind a prefix, as in 10 12, so
		// the reference's one-byte length is not passed on.
		length = 0;
		return "illegal";
	}
	std::string out = text;
	// "lsl" is the reference's name for asl; "lsla", "lslb" likewise.
	if (out.compare(0, 3, "lsl") == 0)
		out.replace(0, 3, "asl");
	(void)bytes;
	return out;
}

std::string our_text(const std::vector<uint8_t> &bytes, const std::string &text)
{
	if (text.find("illegal") != std::string::npos)
		return "illegal";
	// The bytes must already be padded. The postbyte test below doesn't check for an indexed
	// opcode, but the 12h padding can't match it: 12h & 8Eh is 02h, not 8Ch.
	uint8_t op = bytes[0];
	if (op >= 0x34 && op <= 0x37)
		return m6809ref_stack_list(text);
	// the reference prints the target of a pc-relative index
	if (bytes.size() > 2 && (bytes[bytes[0] == 0x10 || bytes[0] == 0x11 ? 2 : 1] & 0x8e) == 0x8c)
		return "pc-relative";
	return text;
}

// Gives the same word as our_text, so the targets themselves are not compared.
std::string pc_relative(const std::string &text)
{
	return text.find(",pcr") != std::string::npos ? "pc-relative" : text;
}

TEST(M6809Dasm, EveryOpcodeAndPostbyteMatchesTheReference)
{
	std::string cstool = dasmref_require("cstool", "capstone-tool");
	if (cstool.empty())
		return;
	static const uint8_t fill = 0x12;   // NOP, so that the reference finds its way back
	std::vector<std::vector<uint8_t>> cases;
	// Five cases for each value: a plain opcode, one behind each prefix, a postbyte of LDA, and a
	// postbyte of LDY. The 80 01 after the last makes offsets negative: -80h as a byte, -7FFFh as
	// a word.
	for (int op = 0; op < 256; op++)
	{
		cases.push_back({ uint8_t(op) });
		cases.push_back({ 0x10, uint8_t(op) });
		cases.push_back({ 0x11, uint8_t(op) });
		cases.push_back({ 0xa6, uint8_t(op) });
		cases.push_back({ 0x10, 0xae, uint8_t(op), 0x80, 0x01 });
	}
	dasmref_reference reference;
	reference.run = [&](const std::vector<uint8_t> &image, uint32_t origin, std::string &error) {
		return dasmref_cstool(cstool, "m6809", image, origin, error);
	};
	reference.fill = fill;
	dasmref_rules rules;
	rules.ours = [](const std::vector<uint8_t> &bytes, const std::string &text) {
		// A case may be shorter than its instruction, so it is padded before our_text looks past
		// its first byte.
		std::vector<uint8_t> filled = bytes;
		filled.resize(8, fill);
		return our_text(filled, text);
	};
	rules.reference = [](const std::vector<uint8_t> &bytes, const std::string &text, uint32_t &length) {
		return pc_relative(reference_text(bytes, text, length));
	};
	rules.differs = [](const std::vector<uint8_t> &bytes) -> const char * {
		// The size checks keep the lone A6h of the opcode sweep from being read as having a
		// postbyte.
		bool indexed = (bytes[0] == 0xa6 && bytes.size() > 1) || (bytes[0] == 0x10 && bytes.size() > 2 && bytes[1] == 0xae);
		uint8_t post = !indexed ? 0 : bytes[0] == 0x10 ? bytes[2] : bytes[1];
		// Exempts 8Fh, AFh, BFh, CFh, DFh, EFh and FFh; 9Fh, the bracketed extended address, is
		// still compared.
		if (indexed && (post & 0x8f) == 0x8f && post != 0x9f)
			return "an extended address with any register bits and without brackets; the reference shows data";
		return nullptr;
	};
	dasmref_expect_same(m6809_dasm_disassemble, M6809_MAX_BYTES, reference, cases, rules);
}

}
