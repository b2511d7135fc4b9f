// comxrom.h - a COMX 35 BASIC ROM of ours ("comx_10.u21"), hand-encoded for
// the CDP1802, each line with the text our disassembler gives for it.
//
// From reset (PC = R0) it stores the EF2 bit at 4000 (set: the PAL
// standard), moves its PC to R3 with interrupts off (DIS), clears the
// CDP1869's page memory, puts characters 1 and 2 (the second with its
// colour bit) at page positions 0 and 1, writes eight rows of characters 0,
// 1 and 2 through the character memory's page-address register, selects 8
// lines a character at full vertical and 40 columns on a green background,
// starts a tone (amplitude 15, range 0, divisor 4) and raises Q. Then it
// stores EF2 again at 4003, selects expansion-box slot 1 (the DOS card),
// reads sector 3 of track 0 through the WD1770 into 4100-417F (EF4 follows
// DRQ), stores the card's INTRQ at 4004 and loops, storing each key code
// the CDP1871 offers (EF3) at 4005.
#pragma once

#include <cstdint>
#include <vector>

namespace comxrom {

struct line
{
	uint16_t             at;
	std::vector<uint8_t> bytes;
	const char *         text;
};

// clang-format off
inline const std::vector<line> program = {
	{ 0x0000, { 0xf8, 0x40 }, "LDI  #40" },
	{ 0x0002, { 0xb2 }, "PHI  R2" },
	{ 0x0003, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x0005, { 0xa2 }, "PLO  R2" },
	{ 0x0006, { 0x35, 0x0a }, "B2   000a" },
	{ 0x0008, { 0xf8, 0x01 }, "LDI  #01" },
	{ 0x000a, { 0x52 }, "STR  R2" },
	{ 0x000b, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x000d, { 0xb3 }, "PHI  R3" },
	{ 0x000e, { 0xf8, 0x17 }, "LDI  #17" },
	{ 0x0010, { 0xa3 }, "PLO  R3" },
	{ 0x0011, { 0xf8, 0x23 }, "LDI  #23" },
	{ 0x0013, { 0x12 }, "INC  R2" },
	{ 0x0014, { 0x52 }, "STR  R2" },
	{ 0x0015, { 0xe2 }, "SEX  R2" },
	{ 0x0016, { 0x71 }, "DIS  " },
	{ 0x0017, { 0xf8, 0xf8 }, "LDI  #f8" },
	{ 0x0019, { 0xb7 }, "PHI  R7" },
	{ 0x001a, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x001c, { 0xa7 }, "PLO  R7" },
	{ 0x001d, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x001f, { 0x57 }, "STR  R7" },
	{ 0x0020, { 0x17 }, "INC  R7" },
	{ 0x0021, { 0x97 }, "GHI  R7" },
	{ 0x0022, { 0xfb, 0xfc }, "XRI  #fc" },
	{ 0x0024, { 0x3a, 0x1d }, "BNZ  001d" },
	{ 0x0026, { 0xf8, 0xf8 }, "LDI  #f8" },
	{ 0x0028, { 0xb7 }, "PHI  R7" },
	{ 0x0029, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x002b, { 0xa7 }, "PLO  R7" },
	{ 0x002c, { 0xf8, 0x01 }, "LDI  #01" },
	{ 0x002e, { 0x57 }, "STR  R7" },
	{ 0x002f, { 0x17 }, "INC  R7" },
	{ 0x0030, { 0xf8, 0x82 }, "LDI  #82" },
	{ 0x0032, { 0x57 }, "STR  R7" },
	{ 0x0033, { 0xe8 }, "SEX  R8" },
	{ 0x0034, { 0xf8, 0x02 }, "LDI  #02" },
	{ 0x0036, { 0xb4 }, "PHI  R4" },
	{ 0x0037, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x0039, { 0xa4 }, "PLO  R4" },
	{ 0x003a, { 0xf8, 0x03 }, "LDI  #03" },
	{ 0x003c, { 0xa6 }, "PLO  R6" },
	{ 0x003d, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x003f, { 0xb8 }, "PHI  R8" },
	{ 0x0040, { 0xf8, 0x89 }, "LDI  #89" },
	{ 0x0042, { 0xa8 }, "PLO  R8" },
	{ 0x0043, { 0x65 }, "OUT  5" },
	{ 0x0044, { 0x44 }, "LDA  R4" },
	{ 0x0045, { 0xa8 }, "PLO  R8" },
	{ 0x0046, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x0048, { 0xb8 }, "PHI  R8" },
	{ 0x0049, { 0x66 }, "OUT  6" },
	{ 0x004a, { 0xf8, 0xf4 }, "LDI  #f4" },
	{ 0x004c, { 0xb7 }, "PHI  R7" },
	{ 0x004d, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x004f, { 0xa7 }, "PLO  R7" },
	{ 0x0050, { 0x44 }, "LDA  R4" },
	{ 0x0051, { 0x57 }, "STR  R7" },
	{ 0x0052, { 0x17 }, "INC  R7" },
	{ 0x0053, { 0x87 }, "GLO  R7" },
	{ 0x0054, { 0xfb, 0x08 }, "XRI  #08" },
	{ 0x0056, { 0x3a, 0x50 }, "BNZ  0050" },
	{ 0x0058, { 0x26 }, "DEC  R6" },
	{ 0x0059, { 0x86 }, "GLO  R6" },
	{ 0x005a, { 0x3a, 0x3d }, "BNZ  003d" },
	{ 0x005c, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x005e, { 0xb8 }, "PHI  R8" },
	{ 0x005f, { 0xf8, 0x88 }, "LDI  #88" },
	{ 0x0061, { 0xa8 }, "PLO  R8" },
	{ 0x0062, { 0x65 }, "OUT  5" },
	{ 0x0063, { 0xf8, 0x04 }, "LDI  #04" },
	{ 0x0065, { 0xb8 }, "PHI  R8" },
	{ 0x0066, { 0xf8, 0x0f }, "LDI  #0f" },
	{ 0x0068, { 0xa8 }, "PLO  R8" },
	{ 0x0069, { 0x64 }, "OUT  4" },
	{ 0x006a, { 0xf8, 0x02 }, "LDI  #02" },
	{ 0x006c, { 0xb8 }, "PHI  R8" },
	{ 0x006d, { 0xf8, 0x1b }, "LDI  #1b" },
	{ 0x006f, { 0xa8 }, "PLO  R8" },
	{ 0x0070, { 0x63 }, "OUT  3" },
	{ 0x0071, { 0x7b }, "SEQ  " },
	{ 0x0072, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x0074, { 0x35, 0x78 }, "B2   0078" },
	{ 0x0076, { 0xf8, 0x01 }, "LDI  #01" },
	{ 0x0078, { 0x12 }, "INC  R2" },
	{ 0x0079, { 0x52 }, "STR  R2" },
	{ 0x007a, { 0x61 }, "OUT  1" },
	{ 0x007b, { 0x62 }, "OUT  2" },
	{ 0x007c, { 0x7a }, "REQ  " },
	{ 0x007d, { 0x62 }, "OUT  2" },
	{ 0x007e, { 0x7b }, "SEQ  " },
	{ 0x007f, { 0x62 }, "OUT  2" },
	{ 0x0080, { 0x7a }, "REQ  " },
	{ 0x0081, { 0x62 }, "OUT  2" },
	{ 0x0082, { 0x7b }, "SEQ  " },
	{ 0x0083, { 0x62 }, "OUT  2" },
	{ 0x0084, { 0x7a }, "REQ  " },
	{ 0x0085, { 0xf8, 0x41 }, "LDI  #41" },
	{ 0x0087, { 0xb5 }, "PHI  R5" },
	{ 0x0088, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x008a, { 0xa5 }, "PLO  R5" },
	{ 0x008b, { 0xe5 }, "SEX  R5" },
	{ 0x008c, { 0x37, 0x8c }, "B4   008c" },
	{ 0x008e, { 0x6a }, "INP  2" },
	{ 0x008f, { 0x15 }, "INC  R5" },
	{ 0x0090, { 0x85 }, "GLO  R5" },
	{ 0x0091, { 0xfb, 0x80 }, "XRI  #80" },
	{ 0x0093, { 0x3a, 0x8c }, "BNZ  008c" },
	{ 0x0095, { 0x7b }, "SEQ  " },
	{ 0x0096, { 0xe2 }, "SEX  R2" },
	{ 0x0097, { 0x12 }, "INC  R2" },
	{ 0x0098, { 0x6a }, "INP  2" },
	{ 0x0099, { 0x12 }, "INC  R2" },
	{ 0x009a, { 0x3e, 0x9e }, "BN3  009e" },
	{ 0x009c, { 0x30, 0x9a }, "BR   009a" },
	{ 0x009e, { 0x6b }, "INP  3" },
	{ 0x009f, { 0x30, 0x9a }, "BR   009a" },
};
// clang-format on

// Character memory rows: entries of a page position and its eight rows.
inline const std::vector<uint8_t> characters = {
	0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,   // character 0: blank
	0x00, 0x7f, 0x61, 0x61, 0x61, 0x61, 0x61, 0x61, 0x7f,   // character 1: a box, colour bit 0
	0x01, 0x8c, 0x92, 0xa1, 0xbf, 0xa1, 0xa1, 0xa1, 0x80,   // character 2: an A, colour bit 1
};
constexpr uint16_t CHARACTERS_AT = 0x0200;

// The bytes the output instructions send, from 021B on: the CDP1869's
// display byte, the slot, then the DOS card's control bytes (Q high) and
// register values (Q low) in turn.
inline const std::vector<uint8_t> outputs = { 0x81, 0x02, 0x16, 0x03, 0x14, 0x80, 0x17 };
constexpr uint16_t OUTPUTS_AT = 0x021b;

constexpr uint16_t EF2_BEFORE_Q = 0x4000, EF2_AFTER_Q = 0x4003, FDC_IRQ = 0x4004, KEY = 0x4005, SECTOR = 0x4100;
constexpr uint8_t TONE_DIVISOR = 4;
constexpr int SECTOR_READ = 3;

// The 16 KB ROM.
inline std::vector<uint8_t> image()
{
	std::vector<uint8_t> rom(0x4000, 0);
	for (const line &l : program)
		for (size_t i = 0; i < l.bytes.size(); i++)
			rom[l.at + i] = l.bytes[i];
	for (size_t i = 0; i < characters.size(); i++)
		rom[CHARACTERS_AT + i] = characters[i];
	for (size_t i = 0; i < outputs.size(); i++)
		rom[OUTPUTS_AT + i] = outputs[i];
	return rom;
}

} // namespace comxrom
