// tmc600rom.h - a program of ours for the Telmac TMC-600 ("sb30", the
// first 4 KB of ROM), hand-encoded for the CDP1802, each line with the text
// our disassembler gives for it, and a character generator ("chargen").
//
// Through the VIS register latch (port 7) and data port (5) it sets
// background 1 and 40 columns (register 3), 9 lines a character at full
// vertical (register 5, its word in R(X) = 0080), a tone of amplitude 15,
// range 0, divisor 4 (register 4, R(X) = 040F), then selects the colour
// latch and fills the 1 KB page at F800 over and over: each cell's code the
// low byte of its address, written after its colour (the address AND 7)
// went to the latch. After each page it stores 0x55 at 6001.
#pragma once

#include "handcode.h"

#include <cstdint>
#include <vector>

namespace tmc600rom {

constexpr uint16_t DONE = 0x6001;
constexpr uint8_t DONE_MARK = 0x55;
constexpr int TONE_DIVISOR = 4;
constexpr int BACKGROUND = 1;

inline const std::vector<hand_line> program = {
	{ 0x0000, { 0xf8, 0x01 }, "LDI  #01" },
	{ 0x0002, { 0xb9 }, "PHI  R9" },
	{ 0x0003, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x0005, { 0xa9 }, "PLO  R9" },         // R9: the table at 0100
	{ 0x0006, { 0xe9 }, "SEX  R9" },
	{ 0x0007, { 0x67 }, "OUT  7" },          // latch 0x30
	{ 0x0008, { 0x65 }, "OUT  5" },          // register 3: 0x81
	{ 0x0009, { 0x67 }, "OUT  7" },          // latch 0x50
	{ 0x000a, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x000c, { 0xba }, "PHI  RA" },
	{ 0x000d, { 0xf8, 0x80 }, "LDI  #80" },
	{ 0x000f, { 0xaa }, "PLO  RA" },
	{ 0x0010, { 0xea }, "SEX  RA" },
	{ 0x0011, { 0x65 }, "OUT  5" },          // register 5: 0080
	{ 0x0012, { 0xe9 }, "SEX  R9" },
	{ 0x0013, { 0x67 }, "OUT  7" },          // latch 0x40
	{ 0x0014, { 0xf8, 0x04 }, "LDI  #04" },
	{ 0x0016, { 0xba }, "PHI  RA" },
	{ 0x0017, { 0xf8, 0x0f }, "LDI  #0f" },
	{ 0x0019, { 0xaa }, "PLO  RA" },
	{ 0x001a, { 0xea }, "SEX  RA" },
	{ 0x001b, { 0x65 }, "OUT  5" },          // register 4: 040F
	{ 0x001c, { 0xe9 }, "SEX  R9" },
	{ 0x001d, { 0x67 }, "OUT  7" },          // latch 0x20: the colour
	{ 0x001e, { 0xf8, 0x60 }, "LDI  #60" },
	{ 0x0020, { 0xb8 }, "PHI  R8" },
	{ 0x0021, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x0023, { 0xa8 }, "PLO  R8" },         // R8: 6000, the colour's byte
	{ 0x0024, { 0xe8 }, "SEX  R8" },
	{ 0x0025, { 0xf8, 0xf8 }, "LDI  #f8" },  // each page
	{ 0x0027, { 0xb7 }, "PHI  R7" },
	{ 0x0028, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x002a, { 0xa7 }, "PLO  R7" },
	{ 0x002b, { 0x87 }, "GLO  R7" },         // each cell
	{ 0x002c, { 0xfa, 0x07 }, "ANI  #07" },
	{ 0x002e, { 0x58 }, "STR  R8" },
	{ 0x002f, { 0x65 }, "OUT  5" },
	{ 0x0030, { 0x28 }, "DEC  R8" },
	{ 0x0031, { 0x87 }, "GLO  R7" },
	{ 0x0032, { 0x57 }, "STR  R7" },
	{ 0x0033, { 0x17 }, "INC  R7" },
	{ 0x0034, { 0x97 }, "GHI  R7" },
	{ 0x0035, { 0xfb, 0xfc }, "XRI  #fc" },
	{ 0x0037, { 0x3a, 0x2b }, "BNZ  002b" },
	{ 0x0039, { 0x18 }, "INC  R8" },
	{ 0x003a, { 0xf8, 0x55 }, "LDI  #55" },
	{ 0x003c, { 0x58 }, "STR  R8" },
	{ 0x003d, { 0x28 }, "DEC  R8" },
	{ 0x003e, { 0x30, 0x25 }, "BR   0025" },
	{ 0x0100, { 0x30, 0x81, 0x50, 0x40, 0x20 }, "" },   // the table: not code
};

inline std::vector<uint8_t> rom()
{
	return hand_image(program, 0x1000);
}

// Every byte different, bits 6-7 set in some (the VIS takes bits 5-0).
inline std::vector<uint8_t> chargen()
{
	std::vector<uint8_t> font(0x1000);
	for (size_t i = 0; i < font.size(); i++)
		font[i] = uint8_t(i * 37 + (i >> 8) * 11 + 5);
	return font;
}

} // namespace tmc600rom
