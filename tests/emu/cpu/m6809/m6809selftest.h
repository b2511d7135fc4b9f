// m6809selftest.h - the self-checking 6809 program the tests run through
// m6809run: every addressing mode, the three opcode pages and the flag
// rules, in the FLEX console convention (JSR CD1Eh prints the text at X, a
// jump to CD03h ends). It prints "OK", or "FAILED" and the failing test's
// name.
//
// Source lines are "label: MNEMONIC operand" for m6809_asm, and three
// shorthands: "= name" starts a test, "?R v" compares register R (A, B, D,
// X, Y, U, S) with v, "?CC mask v" compares the masked CC, "?M addr v" the
// byte at addr; a mismatch fails the running test. Only ?CC keeps CC.
// A line "! 10 30 89 ADDR A,B" places hand-encoded bytes, for instructions
// the emitter does not know; the text after them names the instruction, and
// the builder hands both back so that a test can disassemble them.
#pragma once

#include "m6809asm.h"

#include <cctype>
#include <sstream>
#include <string>

// Holds the program's source as one raw string and turns such a source into machine code. The
// builder reads it line by line, expands the shorthands into ordinary instructions and passes
// everything to m6809_asm. A test heading stores a pointer to its name at "current", and a failing
// check branches to the common "fail" code, which prints through that pointer. Names and data are
// held back until the code has ended, and finish() is the last call.
constexpr uint32_t M6809_SELFTEST_ORG = 0x0100;

inline const char *m6809_selftest_source()
{
	// The tests depend on their order. The first leaves $5A at $40, zero at $42, 11 22 33 44 at
	// $2100 and the pointer $2100 at $2200, which later tests read. DP must be 0 again for the
	// <$40 operands, and S and U return to $7F00 and $7000. In STACKS, ten pushed bytes take S
	// from $7F00 to $7EF6. The SWI handlers write 1,S because the stacked A lies there, just above
	// CC, and RTI loads it back.
	return R"(
	LDS  #$7F00
	LDU  #$7000
= LD ST IMM DIR EXT
	LDA  #$5A
	STA  <$40
	CLRA
	LDA  <$40
	?CC  $0E $00
	?A   $5A
	LDB  #$80
	STB  $2000
	CLRB
	LDB  $2000
	?CC  $0E $08
	?B   $80
	LDD  #$1122
	STD  $2100
	LDD  #$3344
	STD  $2102
	LDD  #$2100
	STD  $2200
	LDD  #$0000
	STD  <$42
	LDD  $2100
	?D   $1122
= DIRECT PAGE
	LDA  #$20
	TFR  A,DP
	LDA  #$77
	STA  <$10
	CLRA
	TFR  A,DP
	LDA  $2010
	?A   $77
= INDEXED OFFSETS
	LDX  #$2100
	LDA  ,X
	?A   $11
	LDA  1,X
	?A   $22
	LDY  #$2101
	LDA  -1,Y
	?A   $11
	LDA  <2,X
	?A   $33
	LDA  >3,X
	?A   $44
	LDY  #$2200
	LDA  -$FE,Y
	?A   $33
	LDU  #$2100
	LDA  2,U
	?A   $33
	LDU  #$7000
	LDB  #2
	LDA  B,X
	?A   $33
	LDA  #1
	LDA  A,X
	?A   $22
	LDD  #3
	LDA  D,X
	?A   $44
= INDEXED STEPS
	LDX  #$2100
	LDA  ,X+
	?A   $11
	?X   $2101
	LDA  ,X++
	?A   $22
	?X   $2103
	LDA  ,-X
	?A   $33
	?X   $2102
	LDA  ,--X
	?A   $11
	?X   $2100
= INDEXED PCR
here: LDA  <here,PCR
	?A   $A6
	LDA  pcrdata,PCR
	?A   $5C
	LDA  [pcrptr,PCR]
	?A   $11
= INDEXED INDIRECT
	LDX  #$2200
	LDA  [,X]
	?A   $11
	LDA  [<0,X]
	?A   $11
	LDA  [>0,X]
	?A   $11
	LDD  #0
	LDA  [D,X]
	?A   $11
	LDA  #0
	LDA  [A,X]
	?A   $11
	LDB  #0
	LDA  [B,X]
	?A   $11
	LDA  [,X++]
	?A   $11
	?X   $2202
	LDA  [,--X]
	?A   $11
	?X   $2200
	LDA  [$2200]
	?A   $11
	LDB  [$2200]
	?B   $11
= LEA
	LDX  #1
	LEAX -1,X
	?CC  $04 $04
	?X   0
	LEAX 5,X
	?CC  $04 $00
	LDY  #$1000
	LEAY $100,Y
	?Y   $1100
	LEAU 1,U
	?U   $7001
	LEAU -1,U
	LEAS -2,S
	LEAS 2,S
	?S   $7F00
= ALU 8
	LDA  #$7F
	ADDA #1
	?CC  $2F $2A
	?A   $80
	ORCC #$01
	LDA  #$10
	ADCA #$10
	?A   $21
	LDA  #$80
	SUBA #1
	?CC  $0F $02
	?A   $7F
	ORCC #$01
	LDA  #0
	SBCA #0
	?CC  $0F $09
	?A   $FF
	LDA  #0
	CMPA #1
	?CC  $0F $09
	LDA  #$F0
	ANDA #$3C
	?A   $30
	ORA  #$0F
	?A   $3F
	EORA #$FF
	?CC  $0E $08
	?A   $C0
	BITA #$3F
	?CC  $0E $04
	?A   $C0
	ADDA <$40
	?A   $1A
	SUBA $2000
	?A   $9A
	LDB  #$FF
	ADDB #1
	?CC  $0F $05
	ADCB #0
	?B   $01
	SUBB #2
	?CC  $0F $09
	SBCB #0
	?B   $FE
	CMPB #$FE
	?CC  $04 $04
	ANDB #$0F
	ORB  #$10
	EORB #$01
	?B   $1F
	BITB #$20
	?CC  $04 $04
	LDX  #$2100
	ADDB 1,X
	?B   $41
= ALU 16
	LDD  #$7FFF
	ADDD #1
	?CC  $0F $0A
	?D   $8000
	SUBD #1
	?CC  $0F $02
	?D   $7FFF
	ADDD $2100
	?D   $9121
	SUBD <$42
	?D   $9121
	LDX  #$1234
	CMPX #$1235
	?CC  $0F $09
	LDD  #$1122
	CMPD $2100
	?CC  $04 $04
	LDY  #$3344
	LDX  #$2100
	CMPY 2,X
	?CC  $04 $04
	LDU  #0
	CMPU <$42
	?CC  $04 $04
	LDU  #$7000
	CMPU #$7000
	?CC  $04 $04
	CMPS #$7F00
	?CC  $04 $04
	TFR  S,D
	STD  $2300
	CMPS $2300
	?CC  $04 $04
= LOAD STORE 16
	LDY  #$ABCD
	STY  $2300
	LDY  #0
	LDY  $2300
	?Y   $ABCD
	STY  <$44
	LDY  <$44
	?Y   $ABCD
	LDX  #$2300
	LDY  ,X
	?Y   $ABCD
	STY  2,X
	LDD  2,X
	?D   $ABCD
	STS  $2304
	LDX  $2304
	?X   $7F00
	STS  ,X
	LDS  $7F00
	LDS  #$7F00
	LDU  #$8765
	STU  $2306
	LDU  $2306
	?U   $8765
	LDU  #$7000
	LDX  #$2468
	STX  <$46
	LDX  #0
	LDX  <$46
	?X   $2468
= UNARY INHERENT
	LDA  #1
	NEGA
	?CC  $0F $09
	?A   $FF
	LDB  #$0F
	COMB
	?CC  $0F $09
	?B   $F0
	LDA  #$01
	LSRA
	?CC  $0D $05
	LDA  #$81
	ASRA
	?CC  $0D $09
	?A   $C0
	LDA  #$40
	ASLA
	?CC  $0F $0A
	?A   $80
	ORCC #$01
	LDA  #$02
	RORA
	?CC  $0D $08
	?A   $81
	ANDCC #$FE
	LDA  #$80
	ROLA
	?CC  $0F $07
	LDA  #$80
	DECA
	?CC  $0E $02
	?A   $7F
	INCA
	?CC  $0E $0A
	?A   $80
	LDB  #0
	TSTB
	?CC  $0E $04
	DECB
	?B   $FF
	INCB
	?B   0
	LDB  #5
	CLRB
	?CC  $0F $04
	NEGB
	LSRB
	ASRB
	ASLB
	RORB
	ROLB
	?B   0
= UNARY MEMORY
	LDA  #$01
	STA  <$50
	NEG  <$50
	?M   $50 $FF
	COM  <$50
	?M   $50 $00
	INC  <$50
	?M   $50 $01
	LDX  #$2400
	LDA  #$80
	STA  ,X
	ASR  ,X
	?M   $2400 $C0
	LSR  ,X
	?M   $2400 $60
	ASL  $2400
	?M   $2400 $C0
	ROL  $2400
	?CC  $01 $01
	ROR  $2400
	?M   $2400 $C0
	DEC  $2400
	?M   $2400 $BF
	TST  ,X
	?CC  $0E $08
	CLR  1,X
	?M   $2401 $00
	CLR  <$50
	?M   $50 0
	NEG  $2400
	?M   $2400 $41
	COM  ,X
	?M   $2400 $BE
	INC  $2400
	DEC  ,X
	ASR  <$50
	LSR  <$50
	ASL  <$50
	ROL  <$50
	ROR  <$50
	DEC  <$50
	TST  <$50
	TST  $2400
	?CC  $0E $08
= BRANCHES TAKEN
	ANDCC #$F0
	BHI  b1
	LBRA fail
b1:	BCC  b2
	LBRA fail
b2:	BNE  b3
	LBRA fail
b3:	BVC  b4
	LBRA fail
b4:	BPL  b5
	LBRA fail
b5:	BGE  b6
	LBRA fail
b6:	BGT  b7
	LBRA fail
b7:	BRA  b8
	LBRA fail
b8:	ORCC #$0F
	BLS  b9
	LBRA fail
b9:	BCS  b10
	LBRA fail
b10:	BEQ  b11
	LBRA fail
b11:	BVS  b12
	LBRA fail
b12:	BMI  b13
	LBRA fail
b13:	BGE  b14
	LBRA fail
b14:	BLE  b15
	LBRA fail
b15:	ANDCC #$F0
	ORCC #$08
	BLT  b16
	LBRA fail
b16:	BRN  b17
	BRA  b17
	LBRA fail
b17:	NOP
= BRANCHES NOT TAKEN
	ANDCC #$F0
	LBLS fail
	LBCS fail
	LBEQ fail
	LBVS fail
	LBMI fail
	LBLT fail
	LBLE fail
	LBRN fail
	ORCC #$0F
	LBHI fail
	LBCC fail
	LBNE fail
	LBVC fail
	LBPL fail
	LBGT fail
	LBLT fail
= LONG BRANCHES TAKEN
	ANDCC #$F0
	LBHI l1
	LBRA fail
l1:	LBCC l2
	LBRA fail
l2:	LBNE l3
	LBRA fail
l3:	LBVC l4
	LBRA fail
l4:	LBPL l5
	LBRA fail
l5:	LBGE l6
	LBRA fail
l6:	LBGT l7
	LBRA fail
l7:	ORCC #$0F
	LBLS l8
	LBRA fail
l8:	LBCS l9
	LBRA fail
l9:	LBEQ l10
	LBRA fail
l10:	LBVS l11
	LBRA fail
l11:	LBMI l12
	LBRA fail
l12:	LBLE l13
	LBRA fail
l13:	ANDCC #$F0
	ORCC #$02
	LBLT l14
	LBRA fail
l14:	NOP
= SUBROUTINES
	CLRA
	BSR  near
	?A   $42
	CLRA
	LBSR sub
	?A   $42
	CLRA
	JSR  sub
	?A   $42
	CLRA
	LDX  #sub
	JSR  ,X
	?A   $42
	CLRA
	LDX  #$2500
	LDD  #sub
	STD  ,X
	JSR  [,X]
	?A   $42
	JMP  j1
	LBRA fail
j1:	LDX  #j2
	JMP  ,X
	LBRA fail
j2:	BRA  j3
near:	LDA  #$42
	RTS
j3:	NOP
= STACKS
	LDA  #1
	LDB  #2
	LDX  #$3333
	LDY  #$4444
	PSHS A,B,X,Y,U,DP,CC
	?S   $7EF6
	CLRA
	CLRB
	LDX  #0
	LDY  #0
	PULS A,B,X,Y,U,DP,CC
	?S   $7F00
	?D   $0102
	?X   $3333
	?Y   $4444
	?U   $7000
	LDD  #$5566
	PSHU D,X,S
	?U   $6FFA
	LDD  #0
	PULU D,X
	?D   $5566
	?X   $3333
	LEAU 2,U
	?U   $7000
= TRANSFERS
	LDX  #$1234
	TFR  X,Y
	?Y   $1234
	LDD  #$0102
	EXG  A,B
	?D   $0201
	EXG  X,U
	?U   $1234
	?X   $7000
	EXG  X,U
	TFR  D,X
	?X   $0201
	LDA  #$0F
	TFR  A,CC
	?CC  $0F $0F
	ANDCC #$F0
= MUL SEX ABX DAA
	LDA  #$0C
	LDB  #$0A
	MUL
	?D   $0078
	LDA  #$10
	LDB  #$08
	MUL
	?CC  $01 $01
	LDB  #$80
	SEX
	?CC  $0C $08
	?D   $FF80
	LDX  #$1000
	LDB  #$FF
	ABX
	?X   $10FF
	LDA  #$19
	ADDA #$28
	DAA
	?A   $47
	LDA  #$9A
	ANDCC #$DE
	DAA
	?CC  $05 $05
	?A   0
= SOFTWARE INTERRUPTS
	LDX  #swi1
	STX  $FFFA
	LDX  #swi2
	STX  $FFF4
	LDX  #swi3
	STX  $FFF2
	ANDCC #$AF
	CLRA
	SWI
	?A   $31
	?CC  $50 $00
	SWI2
	?A   $32
	SWI3
	?A   $33
	?S   $7F00
	LDX  #ok
	JSR  $CD1E
	JMP  $CD03
sub:	LDA  #$42
	RTS
swi1:	LDA  #$31
	STA  1,S
	RTI
swi2:	LDA  #$32
	STA  1,S
	RTI
swi3:	LDA  #$33
	STA  1,S
	RTI
)";
}

// Hand-encoded instructions of a program: bytes and the instruction's text.
using m6809_encodings = std::vector<std::pair<std::vector<uint8_t>, std::string>>;

// A program in the notation above as m6809_asm lines (the code, then its
// texts and data).
inline void m6809_selftest_build(m6809_asm &a, const char *source, m6809_encodings *encodings = nullptr)
{
	std::istringstream in(source);
	std::string line;
	std::vector<std::pair<std::string, std::string>> texts;
	int tests = 0;
	// The long form is needed because "fail" comes after all the tests, far beyond the -128 to 127
	// bytes a short branch reaches.
	const auto fail_if_ne = [&a]() { a.line("", "LBNE fail"); };
	while (std::getline(in, line))
	{
		const size_t start = line.find_first_not_of(" \t");
		// The raw string begins with a line end, so the first line read is already an empty one.
		if (start == std::string::npos)
			continue;
		std::string text = line.substr(start), label;
		const size_t colon = text.find(':');
		// Checks and headings are left out so that a colon in a test's name is not taken for the
		// end of a label.
		if (colon != std::string::npos && text[0] != '?' && text[0] != '=')
		{
			label = text.substr(0, colon);
			// A label needs its instruction on the same line: with nothing after the colon the
			// search gives npos and substr throws.
			text = text.substr(text.find_first_not_of(" \t", colon + 1));
		}
		if (text[0] == '=')
		{
			// Names run test1, test2 and so on. The text is queued, since bytes placed here would
			// lie in the path of execution.
			const std::string name = "test" + std::to_string(++tests);
			texts.emplace_back(name, text.substr(text.find_first_not_of(" ", 1)));
			// A heading overwrites X and the N, Z and V flags, so a test cannot take these over
			// from the one before; A, B, Y, U and S carry through.
			a.line(label, "LDX  #" + name);
			a.line("", "STX  current");
			continue;
		}
		if (text[0] == '!')
		{
			std::istringstream words(text.substr(1));
			std::vector<uint8_t> code;
			std::string word;
			// The first word that is not exactly two hex digits ends the bytes and starts the
			// text. "10 30 89 ADDR A,B" gives three bytes, stops with "ADDR" in word, and getline
			// adds " A,B". A text whose first word looks like a hex byte would be read as code.
			while (words >> word && word.size() == 2 && std::isxdigit(static_cast<unsigned char>(word[0])) &&
			       std::isxdigit(static_cast<unsigned char>(word[1])))
				code.push_back(uint8_t(std::stoul(word, nullptr, 16)));
			std::string rest;
			std::getline(words, rest);
			if (encodings != nullptr)
				encodings->emplace_back(code, word + rest);
			a.bytes(label, code);
			continue;
		}
		if (text[0] != '?')
		{
			a.line(label, text);
			continue;
		}
		// The parts are split at blanks, so a value must not contain one. For a register check v2
		// stays empty.
		std::istringstream words(text.substr(1));
		std::string reg, v1, v2;
		words >> reg >> v1 >> v2;
		if (reg == "CC")
		{
			// CC itself is kept for the instructions after the check
			a.line(label, "PSHS CC");
			// Pushes leave the flags alone, so TFR still sees the CC of the tested instruction.
			// After LDB #$80, "?CC $0E $08" keeps N, Z and V of it and compares the rest, 08, with
			// 08. The two pushes also mean that S must point to usable stack.
			a.line("", "PSHS A");
			a.line("", "TFR  CC,A");
			a.line("", "ANDA #" + v1);
			a.line("", "CMPA #" + v2);
			// PULS A changes no flags, so the result of CMPA is still there for the branch.
			a.line("", "PULS A");
			// The branch has to come before PULS CC, which would overwrite the Z it tests. On a
			// failure the saved CC stays on the stack, which does no harm because "fail" ends the
			// run.
			fail_if_ne();
			// With CC back, a carry can cross the check: ADDB #1 on $FF sets C, "?CC $0F $05"
			// looks at it, and the ADCB #0 that follows still gives $01.
			a.line("", "PULS CC");
			continue;
		}
		else if (reg == "M")
		{
			// A is saved around the load, but CC is not. The pull comes before the branch, so the
			// stack is level whichever way the check ends.
			a.line(label, "PSHS A");
			a.line("", "LDA  " + v1);
			a.line("", "CMPA #" + v2);
			a.line("", "PULS A");
		}
		else
			a.line(label, "CMP" + reg + " #" + v1);
		// Passing means the compare found equal values, so after a register or memory check Z is
		// set and N, V and C are clear. The ROL after "?M $2400 $C0" relies on this: it shifts in
		// a 0 and turns $C0 into $80 with C set.
		fail_if_ne();
	}
	// a failed check prints "FAILED" and the running test's name
	a.line("fail", "LDX  #failed");
	a.line("", "JSR  $CD1E");
	// Without the # this loads the pointer kept at "current", not the address of "current" itself.
	a.line("", "LDX  current");
	a.line("", "JSR  $CD1E");
	a.line("", "JMP  $CD03");
	// The names follow the closing jump, where execution cannot run into them.
	for (const auto &t : texts)
		a.text(t.first, t.second);
	a.text("ok", "OK");
	a.text("failed", "FAILED");
	// Two bytes of room for the STX of each heading.
	a.bytes("current", { 0, 0 });
	// The PCR test expects this $5C in A, so the two must change together.
	a.bytes("pcrdata", { 0x5c });
	// The pointer $2100, high byte first. The indirect PCR load follows it to the $11 that the
	// first test stored there.
	a.bytes("pcrptr", { 0x21, 0x00 });
	// Comes after the last label, since the code refers ahead to "fail", "ok", "current" and the
	// test names.
	a.finish();
}

// The built-in program has no "!" lines, so there are no encodings to hand back.
inline void m6809_selftest_build(m6809_asm &a) { m6809_selftest_build(a, m6809_selftest_source()); }
