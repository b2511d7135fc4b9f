// f8dasm.cpp - F8 disassembler: one text per opcode, drawn as the opcode map.
// In a text, b is byte 1, w bytes 1 and 2, t the branch target, r the
// scratchpad register of the low nibble, n the low nibble, l the opcode's low
// three bits and o the opcode itself.
#include "emu/cpu/f8/f8dasm.h"

// Indexed by the opcode byte, so the 256 texts must keep their order and none may be missing. The
// operand starts at index 5, hence the padding of short mnemonics. From that column on, a
// lower-case b, w, t, r, n, l or o is replaced by a value, so fixed operand text such as A,KU or
// (IS++) has to stay in upper case.
static const char *const opcodes[256] =
{
	//        x0              x1              x2              x3              x4              x5              x6              x7              x8              x9              xA              xB              xC              xD              xE              xF
	/* 0x */ "LR   A,KU",     "LR   A,KL",     "LR   A,QU",     "LR   A,QL",     "LR   KU,A",     "LR   KL,A",     "LR   QU,A",     "LR   QL,A",     "LR   K,P",      "LR   P,K",      "LR   A,IS",     "LR   IS,A",     "PK",            "LR   P0,Q",     "LR   Q,DC",     "LR   DC,Q",
	/* 1x */ "LR   DC,H",     "LR   H,DC",     "SR   1",        "SL   1",        "SR   4",        "SL   4",        "LM",            "ST",            "COM",           "LNK",           "DI",            "EI",            "POP",           "LR   W,J",      "LR   J,W",      "INC",
	/* 2x */ "LI   b",        "NI   b",        "OI   b",        "XI   b",        "AI   b",        "CI   b",        "IN   b",        "OUT  b",        "PI   w",        "JMP  w",        "DCI  w",        "NOP",           "XDC",           "???  o",        "???  o",        "???  o",
	/* 3x */ "DS   r",        "DS   r",        "DS   r",        "DS   r",        "DS   r",        "DS   r",        "DS   r",        "DS   r",        "DS   r",        "DS   r",        "DS   r",        "DS   r",        "DS   (IS)",     "DS   (IS++)",   "DS   (IS--)",   "???  o",
	/* 4x */ "LR   A,r",      "LR   A,r",      "LR   A,r",      "LR   A,r",      "LR   A,r",      "LR   A,r",      "LR   A,r",      "LR   A,r",      "LR   A,r",      "LR   A,r",      "LR   A,r",      "LR   A,r",      "LR   A,(IS)",   "LR   A,(IS++)", "LR   A,(IS--)", "???  o",
	/* 5x */ "LR   r,A",      "LR   r,A",      "LR   r,A",      "LR   r,A",      "LR   r,A",      "LR   r,A",      "LR   r,A",      "LR   r,A",      "LR   r,A",      "LR   r,A",      "LR   r,A",      "LR   r,A",      "LR   (IS),A",   "LR   (IS++),A", "LR   (IS--),A", "???  o",
	/* 6x */ "LISU l",        "LISU l",        "LISU l",        "LISU l",        "LISU l",        "LISU l",        "LISU l",        "LISU l",        "LISL l",        "LISL l",        "LISL l",        "LISL l",        "LISL l",        "LISL l",        "LISL l",        "LISL l",
	/* 7x */ "LIS  n",        "LIS  n",        "LIS  n",        "LIS  n",        "LIS  n",        "LIS  n",        "LIS  n",        "LIS  n",        "LIS  n",        "LIS  n",        "LIS  n",        "LIS  n",        "LIS  n",        "LIS  n",        "LIS  n",        "LIS  n",
	/* 8x */ "BT   l,t",      "BP   t",        "BC   t",        "BT   l,t",      "BZ   t",        "BP   t",        "BT   l,t",      "BT   l,t",      "AM",            "AMD",           "NM",            "OM",            "XM",            "CM",            "ADC",           "BR7  t",
	/* 9x */ "BR   t",        "BM   t",        "BNC  t",        "BF   n,t",      "BNZ  t",        "BM   t",        "BF   n,t",      "BF   n,t",      "BNO  t",        "BF   n,t",      "BF   n,t",      "BF   n,t",      "BF   n,t",      "BF   n,t",      "BF   n,t",      "BF   n,t",
	/* Ax */ "INS  n",        "INS  n",        "???  o",        "???  o",        "INS  n",        "INS  n",        "INS  n",        "INS  n",        "INS  n",        "INS  n",        "INS  n",        "INS  n",        "INS  n",        "INS  n",        "INS  n",        "INS  n",
	/* Bx */ "OUTS n",        "OUTS n",        "???  o",        "???  o",        "OUTS n",        "OUTS n",        "OUTS n",        "OUTS n",        "OUTS n",        "OUTS n",        "OUTS n",        "OUTS n",        "OUTS n",        "OUTS n",        "OUTS n",        "OUTS n",
	/* Cx */ "AS   r",        "AS   r",        "AS   r",        "AS   r",        "AS   r",        "AS   r",        "AS   r",        "AS   r",        "AS   r",        "AS   r",        "AS   r",        "AS   r",        "AS   (IS)",     "AS   (IS++)",   "AS   (IS--)",   "???  o",
	/* Dx */ "ASD  r",        "ASD  r",        "ASD  r",        "ASD  r",        "ASD  r",        "ASD  r",        "ASD  r",        "ASD  r",        "ASD  r",        "ASD  r",        "ASD  r",        "ASD  r",        "ASD  (IS)",     "ASD  (IS++)",   "ASD  (IS--)",   "???  o",
	/* Ex */ "XS   r",        "XS   r",        "XS   r",        "XS   r",        "XS   r",        "XS   r",        "XS   r",        "XS   r",        "XS   r",        "XS   r",        "XS   r",        "XS   r",        "XS   (IS)",     "XS   (IS++)",   "XS   (IS--)",   "???  o",
	/* Fx */ "NS   r",        "NS   r",        "NS   r",        "NS   r",        "NS   r",        "NS   r",        "NS   r",        "NS   r",        "NS   r",        "NS   r",        "NS   r",        "NS   r",        "NS   (IS)",     "NS   (IS++)",   "NS   (IS--)",   "???  o",
};

// Picked by the low nibble of the opcode. The texts that hold an r stand in columns 0 to B of
// their rows; C to E address through IS instead. Opcode 49 has the nibble 9 and so prints as LR
// A,J.
static const char *const registers[16] =
{
	"R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "J", "HU", "HL", "KU", "KL", "QU", "QL"
};

// Looks up the text of the first byte and copies it to the buffer, replacing operand letters on
// the way. The same pass finds the length, because only the letters that read further bytes raise
// it.
DASM_ENTRY(f8_disassemble)
{
	(void)device;
	(void)opram;
	(void)options;
	uint8_t op = oprom[0];
	// Holds for each text without b, w or t, the undefined opcodes included.
	uint32_t length = 1;
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	// the operand letters stand behind the mnemonic's five columns
	const char *text = opcodes[op];
	// Characters go out one at a time through a fixed format, so nothing in a table text is ever
	// taken as a format itself.
	for (const char *c = text; *c != 0; c++)
	{
		// Columns 0 to 4 are copied as they stand, which leaves only operand text for the switch.
		// A text such as NOP or PK ends before column 5 and never reaches it.
		if (c - text < 5)
		{
			out.put("%c", *c);
			continue;
		}
		switch (*c)
		{
			case 'b': out.put("$%02X", oprom[1]); length = 2; break;
			// The high byte comes first: 28 12 34 gives PI $1234 and a length of 3.
			case 'w': out.put("$%02X%02X", oprom[1], oprom[2]); length = 3; break;
			// The displacement is signed and counts from its own address, pc + 1, not from the
			// next instruction. With pc at 0100, the bytes 90 FE give 0101 - 2 = 00FF. Without the
			// int8_t cast, backward branches would be shown as forward ones.
			case 't': out.put("$%04X", pc + 1 + int8_t(oprom[1])); length = 2; break;
			case 'r': out.put("%s", registers[op & 15]); break;
			// The nibble is the operand itself and takes no extra byte: 7A prints as LIS $0A.
			case 'n': out.put("$%02X", op & 15); break;
			// Bit 3 is left out because in row 6 it tells LISU from LISL: 6D is LISL with 6D & 7 =
			// $05. For the BT forms the same three bits are the condition mask.
			case 'l': out.put("$%02X", op & 7); break;
			// An undefined opcode shows its own value and keeps the length 1, so a listing goes on
			// at the very next byte.
			case 'o': out.put("$%02X", op); break;
			default: out.put("%c", *c); break;
		}
	}
	// No text holds more than one of b, w and t, so the cases can set the length outright instead
	// of adding to it.
	return length;
}
