// avr8dasm.cpp - AVR8 disassembler: nested tests on the fields of the word.
#include "emu/cpu/avr8/avr8dasm.h"

// Turns one AVR instruction into text in the caller's buffer and returns its length in bytes
// combined with the supported flag. The operand fields are cut out of the opcode word first,
// before its class is known, so that a case in the nested switches has only to pick the fields its
// encoding really has. The tests go from the top four bits down to finer fields, and a word that
// matches no pattern prints as "Undefined" with its value. Relative jumps and branches print a
// byte offset, not a target, since pc takes no part.
DASM_ENTRY(avr8_disassemble)
{
	(void)device;
	(void)pc;
	(void)opram;
	(void)options;
	uint32_t op = oprom[0] | (oprom[1] << 8);
	// Read whatever the opcode is, so oprom must hold four bytes even for a two-byte instruction;
	// only LDS, STS, JMP and CALL use it.
	uint32_t op2 = oprom[2] | (oprom[3] << 8);
	uint32_t d5 = (op >> 4) & 0x1f;
	// The top bit of the second register sits apart, at bit 9. 0F01 gives d5 = 16 and r5 = 10h | 1
	// = 17, hence ADD R16, R17.
	uint32_t r5 = ((op >> 5) & 0x10) | (op & 0xf);
	// Immediate forms have four register bits and so reach only R16-R31.
	uint32_t d4 = 16 + ((op >> 4) & 0xf);
	uint32_t k8 = ((op >> 4) & 0xf0) | (op & 0xf);
	uint32_t b3 = op & 7;
	// The displacement is scattered over bits 0-2, 10-11 and 13: AC0F gives 7 | 18h | 20h = 3Fh,
	// the largest one.
	uint32_t q = (op & 7) | ((op >> 7) & 0x18) | ((op >> 8) & 0x20);
	uint32_t a5 = (op >> 3) & 0x1f;
	uint32_t a6 = ((op >> 5) & 0x30) | (op & 0xf);
	uint32_t k6 = ((op >> 2) & 0x30) | (op & 0xf);
	// Two bits choose among the pairs starting at R24, R26, R28 and R30.
	uint32_t p = 24 + 2 * ((op >> 4) & 3);
	// twice the 7-bit branch offset; a negative one as a 17-bit number
	uint32_t branch = (op & 0x200) ? ((((op >> 3) & 0xff) | 0xff80) * 2) : (((op >> 3) & 0x3f) * 2);
	uint32_t length = 2;
	dasm_line out = { buffer, DASM_BUFFER_SIZE };

	auto undefined = [&]() { out.put("Undefined (%08x)", op); };

	switch (op & 0xf000)
	{
		case 0x0000:
			switch (op & 0x0f00)
			{
				case 0x0000: out.put("NOP"); break;
				case 0x0100:
					out.put("MOVW    R%d:R%d, R%d:R%d", 2 * ((op >> 4) & 0xf) + 1, 2 * ((op >> 4) & 0xf), 2 * (op & 0xf) + 1,
					        2 * (op & 0xf));
					break;
				case 0x0200: out.put("MULS    R%d, R%d", d4, 16 + (op & 0xf)); break;
				case 0x0300:
				{
					// registers 16-23; bits 7 and 3 choose the multiply
					static const char *const names[4] = { "MULSU   R%d, R%d", "FMUL    R%d, R%d", "FMULS   R%d, R%d",
					                                      "FMULSU  R%d, R%d" };
					// Bit 7 is worth 2 in the index and bit 3 is worth 1, so 0388 takes entry 3,
					// FMULSU R16, R16.
					out.put(names[((op >> 6) & 2) | ((op >> 3) & 1)], 16 + ((op >> 4) & 7), 16 + (op & 7));
					break;
				}
				case 0x0400: case 0x0500: case 0x0600: case 0x0700: out.put("CPC     R%d, R%d", d5, r5); break;
				case 0x0800: case 0x0900: case 0x0a00: case 0x0b00: out.put("SBC     R%d, R%d", d5, r5); break;
				// LSL Rd shares its encoding with ADD Rd, Rd and is shown in that form.
				default: out.put("ADD     R%d, R%d", d5, r5); break;
			}
			break;
		case 0x1000:
		{
			static const char *const names[4] = { "CPSE    R%d, R%d", "CP      R%d, R%d", "SUB     R%d, R%d", "ADC     R%d, R%d" };
			out.put(names[(op >> 10) & 3], d5, r5);
			break;
		}
		case 0x2000:
		{
			static const char *const names[4] = { "AND     R%d, R%d", "EOR     R%d, R%d", "OR      R%d, R%d", "MOV     R%d, R%d" };
			out.put(names[(op >> 10) & 3], d5, r5);
			break;
		}
		case 0x3000: out.put("CPI     R%d, 0x%02x", d4, k8); break;
		case 0x4000: out.put("SBCI    R%d, 0x%02x", d4, k8); break;
		case 0x5000: out.put("SUBI    R%d, 0x%02x", d4, k8); break;
		case 0x6000: out.put("ORI     R%d, 0x%02x", d4, k8); break;
		case 0x7000: out.put("ANDI    R%d, 0x%02x", d4, k8); break;
		case 0x8000: case 0xa000:
			// Bit 9 separates stores from loads and bit 3 Y from Z. A plain LD or ST is the case
			// of displacement zero and prints "+00".
			switch (op & 0x208)
			{
				case 0x000: out.put("LD(D)   R%d, Z+%02x", d5, q); break;
				case 0x008: out.put("LD(D)   R%d, Y+%02x", d5, q); break;
				case 0x200: out.put("ST(D)   Z+%02x, R%d", q, d5); break;
				default: out.put("ST(D)   Y+%02x, R%d", q, d5); break;
			}
			break;
		case 0x9000:
			switch (op & 0x0f00)
			{
				case 0x0000: case 0x0100:
				{
					static const char *const loads[16] =
					{
						nullptr, "LD      R%d, Z+", "LD      R%d,-Z", nullptr, "LPM     R%d, Z", "LPM     R%d, Z+", "ELPM    R%d, Z", "ELPM    R%d, Z+",
						nullptr, "LD      R%d, Y+", "LD      R%d,-Y", nullptr, "LD      R%d, X", "LD      R%d, X+", "LD      R%d,-X", "POP     R%d"
					};
					// Tested before the table because this form has a second word. The other null
					// entries are patterns that print as undefined.
					if ((op & 0xf) == 0)
					{
						out.put("LDS     R%d, (0x%04x)", d5, op2);
						length = 4;
					}
					else if (loads[op & 0xf] != nullptr)
						out.put(loads[op & 0xf], d5);
					else
						undefined();
					break;
				}
				case 0x0200: case 0x0300:
				{
					static const char *const stores[16] =
					{
						nullptr, "ST       Z+, R%d", "ST      -Z , R%d", nullptr, nullptr, nullptr, nullptr, nullptr,
						nullptr, "ST       Y+, R%d", "ST      -Y , R%d", nullptr, "ST       X , R%d", "ST       X+, R%d", "ST      -X , R%d", "PUSH    R%d"
					};
					if ((op & 0xf) == 0)
					{
						out.put("STS     (0x%04x), R%d", op2, d5);
						length = 4;
					}
					else if (stores[op & 0xf] != nullptr)
						out.put(stores[op & 0xf], d5);
					else
						undefined();
					break;
				}
				case 0x0400: case 0x0500:
					switch (op & 0xf)
					{
						case 0x0: out.put("COM     R%d", d5); break;
						case 0x1: out.put("NEG     R%d", d5); break;
						case 0x2: out.put("SWAP    R%d", d5); break;
						case 0x3: out.put("INC     R%d", d5); break;
						case 0x5: out.put("ASR     R%d", d5); break;
						case 0x6: out.put("LSR     R%d", d5); break;
						case 0x7: out.put("ROR     R%d", d5); break;
						case 0xa: out.put("DEC     R%d", d5); break;
						case 0x8:
							if ((op & 0x0f00) == 0x0400)
							{
								static const char *const names[16] =
								{
									"SEC", "SEZ", "SEN", "SEV", "SES", "SEH", "SET", "SEI",
									"CLC", "CLZ", "CLN", "CLV", "CLS", "CLH", "CLT", "CLI"
								};
								// Bits 4-6 name the flag and bit 7 means clear, so 94F8 takes
								// entry 15, CLI.
								out.put("%s", names[(op >> 4) & 0xf]);
							}
							else
							{
								switch ((op >> 4) & 0xf)
								{
									case 0x0: out.put("RET"); break;
									case 0x1: out.put("RETI"); break;
									case 0x8: out.put("SLEEP"); break;
									case 0x9: out.put("BREAK"); break;
									case 0xa: out.put("WDR"); break;
									case 0xc: out.put("LPM"); break;
									case 0xd: out.put("ELPM"); break;
									case 0xe: out.put("SPM"); break;
									case 0xf: out.put("SPM     Z+"); break;
									default: undefined(); break;
								}
							}
							break;
						case 0x9:
						{
							// Bit 8 clear makes it a jump, set a call.
							bool page = (op & 0x0f00) == 0x0400;
							uint32_t which = (op >> 4) & 0xf;
							if (which == 0)
								out.put(page ? "IJMP" : "ICALL");
							else if (which == 1)
								out.put(page ? "EIJMP" : "EICALL");
							else
								undefined();
							break;
						}
						case 0xc: case 0xd: case 0xe: case 0xf:
						{
							// The word address has 22 bits: bits 4-8 and bit 0 of the opcode above
							// the 16 bits of the second word. Doubling turns it into a byte
							// address, so 940E 0100 prints CALL 0x000200.
							uint32_t k = (((((op >> 3) & 0x3e) | (op & 1)) << 16) | op2) * 2;
							out.put((op & 0xe) == 0xc ? "JMP     0x%06x" : "CALL    0x%06x", k);
							length = 4;
							break;
						}
						default: undefined(); break;
					}
					break;
				case 0x0600: out.put("ADIW    R%d:R%d, 0x%02x", p + 1, p, k6); break;
				case 0x0700: out.put("SBIW    R%d:R%d, 0x%02x", p + 1, p, k6); break;
				case 0x0800: out.put("CBI     0x%02x, %d", a5, b3); break;
				case 0x0900: out.put("SBIC    0x%02x, %d", a5, b3); break;
				case 0x0a00: out.put("SBI     0x%02x, %d", a5, b3); break;
				case 0x0b00: out.put("SBIS    0x%02x, %d", a5, b3); break;
				default: out.put("MUL     R%d, R%d", d5, r5); break;
			}
			break;
		case 0xb000:
			if (op & 0x0800)
				out.put("OUT     0x%02x, R%d", a6, d5);
			else
				out.put("IN      R%d, 0x%02x", d5, a6);
			break;
		case 0xc000: case 0xd000:
		{
			// Sign-extends the 12-bit word offset to 32 bits. CFFF becomes FFFFFFFF and doubles,
			// modulo 2^32, to FFFFFFFE: two bytes back from the next instruction.
			uint32_t offset = op & 0x800 ? (op & 0xfff) | 0xfffff000 : op & 0xfff;
			out.put((op & 0xf000) == 0xc000 ? "RJMP    %08x" : "RCALL   %08x", offset * 2);
			break;
		}
		case 0xe000: out.put("LDI     R%d, 0x%02x", d4, k8); break;
		default:
			switch (op & 0x0c00)
			{
				case 0x0000:
				{
					static const char *const names[8] = { "BRLO", "BREQ", "BRMI", "BRVS", "BRLT", "BRHS", "BRTS", "BRIE" };
					out.put("%-8s%08x", names[b3], branch);
					break;
				}
				case 0x0400:
				{
					static const char *const names[8] = { "BRSH", "BRNE", "BRPL", "BRVC", "BRGE", "BRHC", "BRTC", "BRID" };
					// F7F9 has offset -1 and condition 1, and prints BRNE with 0001fffe.
					out.put("%-8s%08x", names[b3], branch);
					break;
				}
				// Bit 9 tells the two apart here, as it does for the skips below; neither uses it
				// as part of the register number.
				case 0x0800: out.put(op & 0x200 ? "BST     R%d, %d" : "BLD     R%d, %d", d5, b3); break;
				default: out.put(op & 0x200 ? "SBRS    R%d, %d" : "SBRC    R%d, %d", d5, b3); break;
			}
			break;
	}
	return length | DASM_FLAG_SUPPORTED;
}
