// pdp1dasm.cpp - PDP-1 disassembler: memory-reference instructions by their
// opcode field; the skip, shift and operate groups bit by bit.
#include "emu/cpu/pdp1/pdp1dasm.h"

// The result is the bare length: no DASM_FLAG_SUPPORTED, no step flags, so
// the debugger steps a JSP, JDA or CAL like any other instruction.
DASM_ENTRY(pdp1_disassemble)
{
	(void)device;
	(void)pc;
	(void)opram;
	(void)options;
	// Indexed by the top five bits; of the null entries, 7 is decoded in the switch and the others
	// print ILLEGAL.
	static const char *const memory[26] = {
		nullptr, "AND (0%06o)", "IOR (0%06o)", "XOR (0%06o)", "XCT (0%06o)", nullptr, nullptr, nullptr,
		"LAC (0%06o)", "LIO (0%06o)", "DAC 0%06o  ", "DAP 0%06o  ", "DIP 0%06o  ", "DIO 0%06o  ", "DZM 0%06o  ", nullptr,
		"ADD (0%06o)", "SUB (0%06o)", "IDX (0%06o)", "ISP (0%06o)", "SAD (0%06o)", "SAS (0%06o)", "MUS (0%06o)",
		"DIS (0%06o)", "JMP 0%06o  ", "JSP 0%06o  "
	};
	// Indexed by bits 9 to 12: the top one picks right over left, the next shift over rotate, the
	// low two AC, IO or both.
	static const char *const shifts[16] = {
		nullptr, "RAL 0%02o", "RIL 0%02o", "RCL 0%02o", nullptr, "SAL 0%02o", "SIL 0%02o", "SCL 0%02o",
		nullptr, "RAR 0%02o", "RIR 0%02o", "RCR 0%02o", nullptr, "SAR 0%02o", "SIR 0%02o", "SCR 0%02o"
	};

	// 0600100 gives opcode 24 and y 0100, so JMP. Bits above the 18 are not masked off: they push
	// opcode past 31, into ILLEGAL.
	uint32_t w = (uint32_t(oprom[0]) << 24) | (oprom[1] << 16) | (oprom[2] << 8) | oprom[3];
	uint32_t y = w & 0xfff, opcode = w >> 13;
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	// A skip word with no condition bits puts nothing, so the buffer must already hold an empty
	// string.
	buffer[0] = 0;
	if (opcode < 26 && memory[opcode] != nullptr)
		out.put(memory[opcode], y);
	else
		switch (opcode)
		{
			case 7:
				if ((w & 0x1000) != 0)
					out.put("JDA 0%06o  ", y);
				else
					out.put("CAL         ");
				break;
			case 26:
			{
				static const char *const skips[5] = { "SZA ", "SPA ", "SMA ", "SZO ", "SPI " };
				for (int bit = 6; bit <= 10; bit++)
					if ((y & (1 << bit)) != 0)
						out.put("%s", skips[bit - 6]);
				// The switch field is printed unshifted, so switch 3 shows as 030.
				if ((y & 0x38) != 0)
					out.put("SZS 0%01o ", y & 0x38);
				if ((y & 7) != 0)
					out.put("SZF 0%01o ", y & 7);
				break;
			}
			case 27:
			{
				// The count is the number of ones, not the field's value: 0661003 prints RAL 002.
				int count = __builtin_popcount(w & 0x1ff);
				const char *format = shifts[(w >> 9) & 15];
				if (format != nullptr)
					out.put(format, count);
				else
					out.put("SKP ???");
				break;
			}
			case 28: out.put("LAW 0%06o", y); break;
			// Takes the whole word, since y would lose bit 010000, the wait.
			case 29: out.put("IOT 0%06o", w); break;
			case 31:
			{
				static const struct { int bit; const char *name; } operates[5] = {
					{ 11, "CLI " }, { 10, "LAT " }, { 9, "CMA " }, { 8, "HLT " }, { 6, "LAP " }
				};
				for (const auto &o : operates)
					if ((y & (1 << o.bit)) != 0)
						out.put("%s", o.name);
				// Bit 010 chooses set over clear: 0760015 is STF 05, 0760005 CLF 05.
				if ((y & 8) != 0)
				{
					if ((y & 7) != 0)
						out.put("STF 0%01o ", y & 7);
				}
				else
				{
					if ((y & 7) != 0)
						out.put("CLF 0%01o ", y & 7);
					if (y == 0)
						out.put("NOP ");
				}
				break;
			}
			default: out.put("ILLEGAL"); break;
		}
	return 4;
}
