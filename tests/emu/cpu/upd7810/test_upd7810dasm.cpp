// Tests of the uPD7810-family disassembler.
#include "emu/cpu/upd7810/upd7810dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

// The longest encoding is a prefix, an opcode and a 16-bit operand, as in 70 68 34 12, so four
// bytes hold any row below.
const size_t UPD7810_MAX_BYTES = 4;

using namespace dasm_word;

TEST(Upd7810Dasm, Forms)
{
	// Relative targets count from the end of the instruction. JRE takes its sign from the opcode's
	// low bit: 4F 10 at 1000h gives 1002h + 10h - 100h = 0F12h, and 4E 10 gives 1012h. JR holds
	// six signed bits, so C5 gives 1001h + 5 = 1006h and FF points at itself. CALT 81 reads the
	// vector at 80h + 2 * 1 = 82h, and CALF adds its low eleven bits to 800h: 234h becomes 0A34h.
	dasm_expect_cases(upd7810_dasm, UPD7810_MAX_BYTES, {
		{ 0x1000, { 0x4f, 0x10 }, "JRE     $0F12", 2 | S },
		{ 0x1000, { 0x4e, 0x10 }, "JRE     $1012", 2 | S },
		{ 0x1000, { 0xc5 }, "JR      $1006", 1 | S },
		{ 0x1000, { 0xff }, "JR      $1000", 1 | S },
		{ 0, { 0x81 }, "CALT    ($0082)", 1 | OVER },
		{ 0, { 0xa1 }, "POP     BC", 1 | S },
		{ 0, { 0x7a, 0x34 }, "CALF    $0A34", 2 | OVER },
		{ 0, { 0x44, 0x34, 0x12 }, "CALL    $1234", 3 | OVER },
		{ 0, { 0xb8 }, "RET     ", 1 | OUT },
		{ 0, { 0x62 }, "RETI    ", 1 | OUT },
		{ 0, { 0xb9 }, "RETS    ", 1 | S },
		{ 0, { 0x04, 0x34, 0x12 }, "LXI     SP,$1234", 3 | S },
		{ 0, { 0x54, 0x34, 0x12 }, "JMP     $1234", 3 | S },
		{ 0, { 0x28 }, "illegal ", 1 | S },
		{ 0, { 0x60, 0x00 }, "illegal ", 2 | S },
		{ 0, { 0x48, 0x2e }, "MUL     B", 2 | S },
		{ 0, { 0x64, 0x00, 0x12 }, "MVI     PA,$12", 3 | S },
		{ 0, { 0x05, 0x20, 0x0f }, "ANIW    VV:20,$0F", 3 | S },
		{ 0, { 0x2d }, "LDAX    (HL+)", 1 | S },
		{ 0, { 0x70, 0x68, 0x34, 0x12 }, "MOV     V,($1234)", 4 | S },
		{ 0, { 0x74, 0x8d }, "DAN     EA,BC", 2 | S },
		{ 0, { 0x60, 0xc2 }, "ADD     A,B", 2 | S },
		{ 0, { 0x60, 0x0a }, "ANA     B,A", 2 | S },
		// operands come from the argument bytes
		{ 0, { 0x69, 0x00 }, "MVI     A,$55", 2 | S, { 0x69, 0x55 } },
	});
	// The same bytes mean other instructions here: A1 is POP BC on the uPD7810 but a CALT on the
	// uPD7801, with its vector at 80h + 2 * 21h = C2h. A table shared between the two families
	// would fail these rows.
	dasm_expect_cases(upd7801_dasm, UPD7810_MAX_BYTES, {
		{ 0, { 0xa1 }, "CALT    ($00C2)", 1 | OVER },
		{ 0, { 0x28, 0x20 }, "LDAW    VV:20", 2 | S },
		{ 0, { 0x48, 0x2e }, "PUSH    DE", 2 | S },
		{ 0, { 0x64, 0x00 }, "illegal ", 2 | S },
		{ 0, { 0x2d }, "LDAX    HL+", 1 | S },
	});
	// BF is the last CALT, 80h + 2 * 3Fh = FEh.
	dasm_expect_cases(upd78c05_dasm, UPD7810_MAX_BYTES, {
		{ 0, { 0x28, 0x20 }, "LDAW    VV:20", 2 | S },
		{ 0, { 0xbf }, "CALT    ($00FE)", 1 | OVER },
	});
	// The second byte of a bit instruction holds the bit number in its top three bits and the
	// register in its low five: F7h splits into bit 7 and 17h, MKL. A register code with no
	// register, such as 05h, prints "illegal" as the operand and still counts two bytes.
	dasm_expect_cases(upd7807_dasm, UPD7810_MAX_BYTES, {
		{ 0, { 0x81 }, "CALT    ($0082)", 1 | OVER },
		{ 0, { 0x28 }, "illegal ", 1 | S },
		{ 0, { 0x58, 0x30 }, "SETB    PA,1", 2 | S },
		{ 0, { 0x5f, 0xf7 }, "MOV     CY,MKL,7", 2 | S },
		{ 0, { 0x5a, 0x11 }, "MOV     PB,0,CY", 2 | S },
		{ 0, { 0x31, 0x56 }, "AND     CY,MKH,2", 2 | S },
		{ 0, { 0x50, 0x05 }, "SKN     illegal,0", 2 | S },
		{ 0, { 0x10 }, "BLOCK   D+", 1 | S },
		{ 0, { 0x48, 0xaf }, "EXR     ", 2 | S },
		{ 0, { 0x48, 0x05 }, "SLLC    A", 2 | S },
	});
	dasm_expect_cases(upd7801_dasm, UPD7810_MAX_BYTES, {
		{ 0, { 0x4c, 0x3f }, "IN      $3F", 2 | S },
		{ 0, { 0x4d, 0xbf }, "OUT     $BF", 2 | S },
		{ 0, { 0x4d, 0xc6 }, "MOV     TM0,A", 2 | S },
		{ 0, { 0x4c, 0xc0 }, "MOV     A,PA", 2 | S },
		{ 0, { 0x48, 0x3b }, "HALT    ", 2 | S },
		{ 0, { 0x48, 0x01 }, "SKIT    FT", 2 | S },
	});
	dasm_expect_cases(upd7810_dasm, UPD7810_MAX_BYTES, {
		{ 0, { 0x48, 0x02 }, "SLRC    B", 2 | S },
	});
}

// Every entry of a model's tables names a mnemonic the model has, and every
// mnemonic the model has appears in its tables.
TEST(Upd7810Dasm, EveryOpcodeIsTheModelsOwn)
{
	// These words are shared by all four models. The test wants both sets equal, so a mnemonic
	// that even one model lacks belongs in the extra lists instead. "illegal" counts as a word
	// too, so each model must have an undefined opcode.
	const std::string common =
	    "ACI ADC ADCW ADCX ADD ADDNC ADDNCW ADDNCX ADDW ADDX ADI ADINC ANA ANAW ANAX ANI ANIW CALB CALF CALL CALT CLC "
	    "DAA DCR DCRW DCX DI EI EQA EQAW EQAX EQI EQIW GTA GTAW GTAX GTI GTIW HALT INR INRW INX JB JMP JR JRE LBCD "
	    "LDAW LDAX LDED LHLD LSPD LTA LTAW LTAX LTI LTIW LXI MOV MVI MVIW NEA NEAW NEAX NEI NEIW NOP OFFA OFFAW OFFAX "
	    "OFFI OFFIW ONA ONAW ONAX ONI ONIW ORA ORAW ORAX ORI ORIW POP PUSH RET RETI RETS RLD RLL RLR RRD SBB SBBW SBBX "
	    "SBCD SBI SDED SHLD SK SKIT SKN SKNIT SOFTI SSPD STAW STAX STC SUB SUBNB SUBNBW SUBNBX SUBW SUBX SUI SUINB XRA "
	    "XRAW XRAX XRI illegal";
	struct model
	{
		cpu_disassemble_func dasm;
		std::string          extra;
	};
	const model models[] =
	{
		{ upd7810_dasm, "BIT BLOCK DADC DADD DADDNC DAN DEQ DGT DIV DLT DMOV DNE DOFF DON DOR DRLL DRLR DSBB DSLL DSLR "
		                "DSUB DSUBNB DXR EADD ESUB EXA EXH EXX JEA LDEAX MUL MVIX NEGA SLL SLLC SLR SLRC STEAX STOP TABLE" },
		{ upd7807_dasm, "AND BLOCK CLR CMC DADC DADD DADDNC DAN DEQ DGT DIV DLT DMOV DNE DOFF DON DOR DRLL DRLR DSBB DSLL "
		                "DSLR DSUB DSUBNB DXR EADD ESUB EXA EXH EXR EXX JEA LDEAX MUL MVIX NEGA NOT OR SETB SLL SLLC SLR "
		                "SLRC STEAX TABLE XOR" },
		{ upd7801_dasm, "BIT BLOCK EX EXX IN MVIX OUT PER PEX SIO SLL SLR STM TABLE" },
		{ upd78c05_dasm, "PER PEX SIO STM" },
	};
	for (const model &m : models)
	{
		std::set<std::string> allowed, seen;
		std::istringstream words(common + " " + m.extra);
		std::string word;
		while (words >> word)
			allowed.insert(word);
		for (int op = 0; op < 256; op++)
			for (int second = 0; second < 256; second++)
			{
				// Two bytes are enough to reach the prefixed tables; the last two stay fixed
				// because they are operands.
				dasm_result result = dasm_run(m.dasm, 0x1000, { uint8_t(op), uint8_t(second), 0x34, 0x12 }, UPD7810_MAX_BYTES);
				std::string mnemonic = result.text.substr(0, result.text.find(' '));
				// The assertion stops at the first foreign mnemonic, so seen stays a subset of
				// allowed.
				ASSERT_EQ(allowed.count(mnemonic), 1u) << op << " " << second << " " << result.text;
				seen.insert(mnemonic);
				// Mnemonics are padded to eight columns even when no operand follows, as in "RET
				// ".
				ASSERT_EQ(result.text.size() >= 8, true) << result.text;
			}
		// Given the assertion above, this can fail only for a listed mnemonic that no opcode
		// produced.
		EXPECT_EQ(seen, allowed) << m.extra;
	}
}

TEST(Upd7810Dasm, RandomBytes)
{
	for (cpu_disassemble_func dasm : { upd7810_dasm, upd7807_dasm, upd7801_dasm, upd78c05_dasm })
		dasm_expect_well_formed(dasm, UPD7810_MAX_BYTES, 20000);
}

}
