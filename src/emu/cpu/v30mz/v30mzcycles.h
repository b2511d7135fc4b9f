// v30mzcycles.h - the V30MZ's cycle counts by opcode: [0] the register form
// (mod-r/m byte C0h or above) or the only form, [1] the memory form, -1
// where the opcode has none (and so no mod-r/m byte). The core charges the
// cell after the handler; the handlers add what depends on the data:
//
//   0F          the page's own counts (0 here)
//   26 2E 36 3E 1 a segment prefix, 2 after a repeat prefix, then the
//   64 65 F2 F3 instruction; repeats 2 (64, 65) or 3 (F2, F3) to start,
//               the cell of the string instruction a step
//   62          13; out of bounds the entry's 2 and 7 more
//   7x E0-E3 CE taken: 9, 3, 3 and 7 more (CE's with the entry's 2)
//   80-83       cmp (reg field 7) in memory 2
//   8D          a register operand takes the invalid path (10)
//   C0-C1 D0-D3 SHL, SHR, SHRA add the count
//   C8          8; level 1: 10; level L >= 2: 4 L + 7
//   CC CD       9 and 10, with the entry's 2
//   F4          the slice ends
//   F6 F7 FE FF the group's own counts; 90 and EB charge their cell
//               themselves, before their idle-loop test
#pragma once

#include <cstdint>

// clang-format off
inline constexpr int8_t v30mz_cycles[2][256] = {
	{
	//  x0  x1  x2  x3  x4  x5  x6  x7  x8  x9  xA  xB  xC  xD  xE  xF
	     1,  1,  1,  1,  1,  1,  2,  3,  1,  1,  1,  1,  1,  1,  2,  0,   // 0x
	     1,  1,  1,  1,  1,  1,  2,  3,  1,  1,  1,  1,  1,  1,  2,  3,   // 1x
	     1,  1,  1,  1,  1,  1,  0, 10,  1,  1,  1,  1,  1,  1,  0, 10,   // 2x
	     1,  1,  1,  1,  1,  1,  0,  9,  1,  1,  1,  1,  1,  1,  0,  9,   // 3x
	     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,   // 4x
	     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,   // 5x
	     9,  8, 13, 10,  0,  0, 10, 10,  1,  3,  1,  3,  6,  6,  7,  7,   // 6x
	     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,   // 7x
	     1,  1,  1,  1,  1,  1,  3,  3,  1,  1,  1,  1,  1,  0,  2,  1,   // 8x
	     1,  3,  3,  3,  3,  3,  3,  3,  1,  1, 10,  0,  2,  3,  4,  2,   // 9x
	     1,  1,  1,  1,  5,  5,  6,  6,  1,  1,  3,  3,  3,  3,  4,  4,   // Ax
	     1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,  1,   // Bx
	     3,  3,  6,  6,  6,  6,  1,  1,  0,  2,  9,  8,  9, 10,  6, 13,   // Cx
	     1,  1,  3,  3, 17,  5,  3,  5,  1,  1,  1,  1,  1,  1,  1,  1,   // Dx
	     3,  3,  2,  1,  6,  6,  6,  6,  5,  4,  7,  4,  6,  6,  6,  6,   // Ex
	     1, 10,  0,  0,  0,  4,  0,  0,  4,  4,  4,  4,  4,  4,  1,  0,   // Fx
	},
	{
	//  x0  x1  x2  x3  x4  x5  x6  x7  x8  x9  xA  xB  xC  xD  xE  xF
	     3,  3,  2,  2, -1, -1, -1, -1,  3,  3,  2,  2, -1, -1, -1, -1,   // 0x
	     3,  3,  2,  2, -1, -1, -1, -1,  3,  3,  2,  2, -1, -1, -1, -1,   // 1x
	     3,  3,  2,  2, -1, -1, -1, -1,  3,  3,  2,  2, -1, -1, -1, -1,   // 2x
	     3,  3,  2,  2, -1, -1, -1, -1,  2,  2,  2,  2, -1, -1, -1, -1,   // 3x
	    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 4x
	    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 5x
	    -1, -1, 13, -1, -1, -1, -1, -1, -1,  4, -1,  4, -1, -1, -1, -1,   // 6x
	    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 7x
	     3,  3,  3,  3,  2,  2,  5,  5,  1,  1,  1,  1,  3,  1,  3,  3,   // 8x
	    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // 9x
	    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // Ax
	    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // Bx
	     5,  5, -1, -1,  6,  6,  1,  1, -1, -1, -1, -1, -1, -1, -1, -1,   // Cx
	     3,  3,  5,  5, -1, -1, -1, -1,  1,  1,  1,  1,  1,  1,  1,  1,   // Dx
	    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,   // Ex
	    -1, -1, -1, -1, -1, -1,  0,  0, -1, -1, -1, -1, -1, -1,  3,  0,   // Fx
	},
};
// clang-format on

static_assert(v30mz_cycles[0][0xa4] == 5 && v30mz_cycles[0][0xaf] == 4 && v30mz_cycles[0][0x6f] == 7 &&
              v30mz_cycles[1][0x87] == 5 && v30mz_cycles[0][0xcf] == 13 && v30mz_cycles[1][0xd3] == 5,
              "V30MZ cycles");

// The opcodes whose handler may charge in place of the table (the invalid
// paths, the groups, the idle-loop tests).
constexpr bool v30mz_self_charged(uint32_t op)
{
	switch (op)
	{
		case 0x62: case 0x63: case 0x66: case 0x67: case 0x8c: case 0x8d: case 0x90: case 0xc4: case 0xc5:
		case 0xeb: case 0xf1: case 0xf6: case 0xf7: case 0xfe: case 0xff:
			return true;
		default:
			return false;
	}
}
