// pocketcrom.h - stand-in ROMs of ours for the PC-1251 and the PC-1350:
// hand-encoded SC61860 programs, each line checked against our
// disassembler as the image is laid out (sc61860code.h). Usable from a
// bench: nothing here needs the test framework.
//
// Both programs set R, fill LCD RAM through a subroutine (byte n of the
// run = start + 1 + n), write a status block (0x80, DE B0 61, an empty
// text) and then loop for good: port scans stored in RAM, the status byte
// set to 0 (passed) at the end of every pass.
//
//   PC-1251: LCD 0x00-0x7B = 0x81 + n; status 0xC000; results at 0xC010:
//            +0 INA with outa = outb = 0, +1 INA with outb = 1,
//            +2 INB with outb = 8, +3 INA with outb = 0 and outa = 1 (KEY3)
//   PC-1350: LCD 0x000-0x0FF = 0x81 + n, 0x800-0x8FF = 1 + n, then
//            0x83C = 0xF3 (labels), 0x85D = 0xFF; status 0x6000; results at
//            0x6010: +0 INA with outa = 0x80 and strobe 0, +1 INA with strobe
//            1 (KEY0), +2 INA with outa = 4 (KEY8), +3 INB with outb = 0x55
#pragma once

#include "sc61860code.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

const uint32_t POCKETC_PC1251_STATUS = 0xc000, POCKETC_PC1251_RESULTS = 0xc010;
const uint32_t POCKETC_PC1350_STATUS = 0x6000, POCKETC_PC1350_RESULTS = 0x6010;

// clang-format off
inline const std::vector<sc61860_line> &pocketc_pc1251_program()
{
	static const std::vector<sc61860_line> lines = {
		{ { 0x02, 0x5b }, "LIA   5b" },   // 0000
		{ { 0x32 }, "STR" },   // 0002
		{ { 0x02, 0xff }, "LIA   ff" },   // 0003
		{ { 0x86 }, "LP    06" },   // 0005
		{ { 0xdb }, "EXAM" },   // 0006
		{ { 0x02, 0xf7 }, "LIA   f7" },   // 0007
		{ { 0x87 }, "LP    07" },   // 0009
		{ { 0xdb }, "EXAM" },   // 000a
		{ { 0x03, 0x80 }, "LIB   80" },   // 000b
		{ { 0x02, 0x7b }, "LIA   7b" },   // 000d
		{ { 0x78, 0x00, 0x6f }, "CALL  006f" },   // 000f
		{ { 0x10, 0xc0, 0x00 }, "LIDP  c000" },   // 0012
		{ { 0x02, 0x80 }, "LIA   80" },   // 0015
		{ { 0x52 }, "STD" },   // 0017
		{ { 0x11, 0x01 }, "LIDL  01" },   // 0018
		{ { 0x02, 0xde }, "LIA   de" },   // 001a
		{ { 0x52 }, "STD" },   // 001c
		{ { 0x11, 0x02 }, "LIDL  02" },   // 001d
		{ { 0x02, 0xb0 }, "LIA   b0" },   // 001f
		{ { 0x52 }, "STD" },   // 0021
		{ { 0x11, 0x03 }, "LIDL  03" },   // 0022
		{ { 0x02, 0x61 }, "LIA   61" },   // 0024
		{ { 0x52 }, "STD" },   // 0026
		{ { 0x11, 0x04 }, "LIDL  04" },   // 0027
		{ { 0x02, 0x00 }, "LIA   00" },   // 0029
		{ { 0x52 }, "STD" },   // 002b
		// 002c main
		{ { 0x12, 0x5c }, "LIP   5c" },   // 002c
		{ { 0x60, 0x00 }, "ANIM  00" },   // 002e
		{ { 0x61, 0x00 }, "ORIM  00" },   // 0030
		{ { 0x12, 0x5d }, "LIP   5d" },   // 0032
		{ { 0x60, 0x00 }, "ANIM  00" },   // 0034
		{ { 0x61, 0x00 }, "ORIM  00" },   // 0036
		{ { 0x5d }, "OUTA" },   // 0038
		{ { 0xdd }, "OUTB" },   // 0039
		{ { 0x4c }, "INA" },   // 003a
		{ { 0x10, 0xc0, 0x10 }, "LIDP  c010" },   // 003b
		{ { 0x52 }, "STD" },   // 003e
		{ { 0x12, 0x5d }, "LIP   5d" },   // 003f
		{ { 0x60, 0x00 }, "ANIM  00" },   // 0041
		{ { 0x61, 0x01 }, "ORIM  01" },   // 0043
		{ { 0xdd }, "OUTB" },   // 0045
		{ { 0x4c }, "INA" },   // 0046
		{ { 0x11, 0x11 }, "LIDL  11" },   // 0047
		{ { 0x52 }, "STD" },   // 0049
		{ { 0x12, 0x5d }, "LIP   5d" },   // 004a
		{ { 0x60, 0x00 }, "ANIM  00" },   // 004c
		{ { 0x61, 0x08 }, "ORIM  08" },   // 004e
		{ { 0xdd }, "OUTB" },   // 0050
		{ { 0xcc }, "INB" },   // 0051
		{ { 0x11, 0x12 }, "LIDL  12" },   // 0052
		{ { 0x52 }, "STD" },   // 0054
		{ { 0x12, 0x5d }, "LIP   5d" },   // 0055
		{ { 0x60, 0x00 }, "ANIM  00" },   // 0057
		{ { 0x61, 0x00 }, "ORIM  00" },   // 0059
		{ { 0xdd }, "OUTB" },   // 005b
		{ { 0x12, 0x5c }, "LIP   5c" },   // 005c
		{ { 0x60, 0x00 }, "ANIM  00" },   // 005e
		{ { 0x61, 0x01 }, "ORIM  01" },   // 0060
		{ { 0x5d }, "OUTA" },   // 0062
		{ { 0x4c }, "INA" },   // 0063
		{ { 0x11, 0x13 }, "LIDL  13" },   // 0064
		{ { 0x52 }, "STD" },   // 0066
		{ { 0x11, 0x00 }, "LIDL  00" },   // 0067
		{ { 0x02, 0x00 }, "LIA   00" },   // 0069
		{ { 0x52 }, "STD" },   // 006b
		{ { 0x79, 0x00, 0x2c }, "JP    002c" },   // 006c
		// 006f fill
		{ { 0x34 }, "PUSH" },   // 006f
		// 0070 fill_loop
		{ { 0xc2 }, "INCB" },   // 0070
		{ { 0xda }, "EXAB" },   // 0071
		{ { 0x26 }, "IYS" },   // 0072
		{ { 0xda }, "EXAB" },   // 0073
		{ { 0x2f, 0x05 }, "LOOP  006f" },   // 0074
		{ { 0x37 }, "RTN" },   // 0076
	};
	return lines;
}

inline const std::vector<sc61860_line> &pocketc_pc1350_program()
{
	static const std::vector<sc61860_line> lines = {
		{ { 0x02, 0x5b }, "LIA   5b" },   // 0000
		{ { 0x32 }, "STR" },   // 0002
		{ { 0x02, 0xff }, "LIA   ff" },   // 0003
		{ { 0x86 }, "LP    06" },   // 0005
		{ { 0xdb }, "EXAM" },   // 0006
		{ { 0x02, 0x6f }, "LIA   6f" },   // 0007
		{ { 0x87 }, "LP    07" },   // 0009
		{ { 0xdb }, "EXAM" },   // 000a
		{ { 0x03, 0x80 }, "LIB   80" },   // 000b
		{ { 0x02, 0xff }, "LIA   ff" },   // 000d
		{ { 0x78, 0x00, 0x92 }, "CALL  0092" },   // 000f
		{ { 0x02, 0xff }, "LIA   ff" },   // 0012
		{ { 0x86 }, "LP    06" },   // 0014
		{ { 0xdb }, "EXAM" },   // 0015
		{ { 0x02, 0x77 }, "LIA   77" },   // 0016
		{ { 0x87 }, "LP    07" },   // 0018
		{ { 0xdb }, "EXAM" },   // 0019
		{ { 0x03, 0x00 }, "LIB   00" },   // 001a
		{ { 0x02, 0xff }, "LIA   ff" },   // 001c
		{ { 0x78, 0x00, 0x92 }, "CALL  0092" },   // 001e
		{ { 0x10, 0x78, 0x3c }, "LIDP  783c" },   // 0021
		{ { 0x02, 0xf3 }, "LIA   f3" },   // 0024
		{ { 0x52 }, "STD" },   // 0026
		{ { 0x10, 0x78, 0x5d }, "LIDP  785d" },   // 0027
		{ { 0x02, 0xff }, "LIA   ff" },   // 002a
		{ { 0x52 }, "STD" },   // 002c
		{ { 0x10, 0x60, 0x00 }, "LIDP  6000" },   // 002d
		{ { 0x02, 0x80 }, "LIA   80" },   // 0030
		{ { 0x52 }, "STD" },   // 0032
		{ { 0x11, 0x01 }, "LIDL  01" },   // 0033
		{ { 0x02, 0xde }, "LIA   de" },   // 0035
		{ { 0x52 }, "STD" },   // 0037
		{ { 0x11, 0x02 }, "LIDL  02" },   // 0038
		{ { 0x02, 0xb0 }, "LIA   b0" },   // 003a
		{ { 0x52 }, "STD" },   // 003c
		{ { 0x11, 0x03 }, "LIDL  03" },   // 003d
		{ { 0x02, 0x61 }, "LIA   61" },   // 003f
		{ { 0x52 }, "STD" },   // 0041
		{ { 0x11, 0x04 }, "LIDL  04" },   // 0042
		{ { 0x02, 0x00 }, "LIA   00" },   // 0044
		{ { 0x52 }, "STD" },   // 0046
		// 0047 main
		{ { 0x10, 0x7e, 0x00 }, "LIDP  7e00" },   // 0047
		{ { 0x02, 0x00 }, "LIA   00" },   // 004a
		{ { 0x52 }, "STD" },   // 004c
		{ { 0x12, 0x5c }, "LIP   5c" },   // 004d
		{ { 0x60, 0x00 }, "ANIM  00" },   // 004f
		{ { 0x61, 0x80 }, "ORIM  80" },   // 0051
		{ { 0x5d }, "OUTA" },   // 0053
		{ { 0x4c }, "INA" },   // 0054
		{ { 0x10, 0x60, 0x10 }, "LIDP  6010" },   // 0055
		{ { 0x52 }, "STD" },   // 0058
		{ { 0x10, 0x7e, 0x00 }, "LIDP  7e00" },   // 0059
		{ { 0x02, 0x01 }, "LIA   01" },   // 005c
		{ { 0x52 }, "STD" },   // 005e
		{ { 0x12, 0x5c }, "LIP   5c" },   // 005f
		{ { 0x60, 0x00 }, "ANIM  00" },   // 0061
		{ { 0x61, 0x00 }, "ORIM  00" },   // 0063
		{ { 0x5d }, "OUTA" },   // 0065
		{ { 0x4c }, "INA" },   // 0066
		{ { 0x10, 0x60, 0x11 }, "LIDP  6011" },   // 0067
		{ { 0x52 }, "STD" },   // 006a
		{ { 0x10, 0x7e, 0x00 }, "LIDP  7e00" },   // 006b
		{ { 0x02, 0x00 }, "LIA   00" },   // 006e
		{ { 0x52 }, "STD" },   // 0070
		{ { 0x12, 0x5c }, "LIP   5c" },   // 0071
		{ { 0x60, 0x00 }, "ANIM  00" },   // 0073
		{ { 0x61, 0x04 }, "ORIM  04" },   // 0075
		{ { 0x5d }, "OUTA" },   // 0077
		{ { 0x4c }, "INA" },   // 0078
		{ { 0x10, 0x60, 0x12 }, "LIDP  6012" },   // 0079
		{ { 0x52 }, "STD" },   // 007c
		{ { 0x12, 0x5d }, "LIP   5d" },   // 007d
		{ { 0x60, 0x00 }, "ANIM  00" },   // 007f
		{ { 0x61, 0x55 }, "ORIM  55" },   // 0081
		{ { 0xdd }, "OUTB" },   // 0083
		{ { 0xcc }, "INB" },   // 0084
		{ { 0x10, 0x60, 0x13 }, "LIDP  6013" },   // 0085
		{ { 0x52 }, "STD" },   // 0088
		{ { 0x10, 0x60, 0x00 }, "LIDP  6000" },   // 0089
		{ { 0x02, 0x00 }, "LIA   00" },   // 008c
		{ { 0x52 }, "STD" },   // 008e
		{ { 0x79, 0x00, 0x47 }, "JP    0047" },   // 008f
		// 0092 fill
		{ { 0x34 }, "PUSH" },   // 0092
		// 0093 fill_loop
		{ { 0xc2 }, "INCB" },   // 0093
		{ { 0xda }, "EXAB" },   // 0094
		{ { 0x26 }, "IYS" },   // 0095
		{ { 0xda }, "EXAB" },   // 0096
		{ { 0x2f, 0x05 }, "LOOP  0092" },   // 0097
		{ { 0x37 }, "RTN" },   // 0099
	};
	return lines;
}
// clang-format on

// The ROM files of "pc1251" (its parent's set: cpu1250.rom, bas1250.rom) or
// "pc1350" (cpu.rom, basic.rom) with the program at 0000; lines that do
// not disassemble as written are named in *mismatch. Empty for another
// system.
inline std::map<std::string, std::vector<uint8_t>> pocketc_rom_files(const std::string &system, std::string *mismatch)
{
	std::map<std::string, std::vector<uint8_t>> files;
	if (system == "pc1251")
	{
		std::vector<uint8_t> cpu = sc61860_checked_bytes(0, pocketc_pc1251_program(), mismatch);
		cpu.resize(0x2000);
		files["cpu1250.rom"] = cpu;
		files["bas1250.rom"] = std::vector<uint8_t>(0x4000);
	}
	else if (system == "pc1350")
	{
		std::vector<uint8_t> cpu = sc61860_checked_bytes(0, pocketc_pc1350_program(), mismatch);
		cpu.resize(0x2000);
		files["cpu.rom"] = cpu;
		files["basic.rom"] = std::vector<uint8_t>(0x8000);
	}
	return files;
}
