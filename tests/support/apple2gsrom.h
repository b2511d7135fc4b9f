// apple2gsrom.h - a stand-in ROM of our own for the Apple IIgs records: a
// 65C816 program at F000 of bank FF with its vectors, and marker bytes, in
// an image of the record's size under the record's file names. Shared by
// the tests and bench_apple2.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

const uint32_t APPLE2GS_ROM01 = 0x20000, APPLE2GS_ROM03 = 0x40000;

// Marker bytes: the first byte of each 128 KB half and the internal ROM's C600.
const uint8_t APPLE2GS_MARK_LOW = 0xc3, APPLE2GS_MARK_HIGH = 0xd4, APPLE2GS_MARK_C600 = 0xe7;

// The body runs in bank FF from F000 on, in emulation mode with interrupts
// off; it defines irq, and ends at done, which stores 0xA5 at 03FF.
inline std::string apple2gs_program(const std::string &body)
{
	return "        .p816\n        .smart off\n        .org $F000\n"
	       "reset:  sei\n        cld\n        ldx #$ff\n        txs\n        jml $ff0000 | main\nmain:\n" +
	       body +
	       "\ndone:   lda #$a5\n        sta $03ff\nhalt:   bra halt\n"
	       "        .res $FFFA-*, $00\n        .word reset, reset, irq\n";
}

inline bool apple2gs_is_rom03(const std::string &system)
{
	return system == "apple2gs" || system == "apple2gsr3p" || system == "apple2gsr3lp";
}

// The internal slot-6 ROM holds prom (a boot PROM) if given, else the marker.
inline std::vector<uint8_t> apple2gs_rom_image(uint32_t size, const std::vector<uint8_t> &code,
                                               const std::vector<uint8_t> &prom = {})
{
	std::vector<uint8_t> rom(size, 0);
	rom[0] = APPLE2GS_MARK_LOW;
	if (size == APPLE2GS_ROM03)
		rom[0x20000] = APPLE2GS_MARK_HIGH;
	const uint32_t bank_ff = size - 0x10000;
	rom[bank_ff + 0xc600] = APPLE2GS_MARK_C600;
	for (size_t i = 0; i < prom.size() && i < 0x100; i++)
		rom[bank_ff + 0xc600 + i] = prom[i];
	for (size_t i = 0; i < code.size() && 0xf000 + i < 0x10000; i++)
		rom[bank_ff + 0xf000 + i] = code[i];
	return rom;
}

// The character ROM: a pattern from the byte's index.
inline std::vector<uint8_t> apple2gs_char_rom()
{
	std::vector<uint8_t> rom(0x1000);
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = uint8_t(i * 37 + (i >> 3) * 11 + 1);
	return rom;
}

// The files of apple2gs (ROM03) or apple2gsr1 (ROM01) for the 4 KB of code
// assembled at F000, with the boot PROM at C600 if given.
inline std::map<std::string, std::vector<uint8_t>> apple2gs_rom_files(const std::string &system,
                                                                      const std::vector<uint8_t> &code,
                                                                      const std::vector<uint8_t> &prom = {})
{
	std::map<std::string, std::vector<uint8_t>> files;
	const bool rom03 = apple2gs_is_rom03(system);
	const std::vector<uint8_t> rom = apple2gs_rom_image(rom03 ? APPLE2GS_ROM03 : APPLE2GS_ROM01, code, prom);
	if (rom03)
	{
		files["341-0737"] = std::vector<uint8_t>(rom.begin(), rom.begin() + 0x20000);
		files["341-0748"] = std::vector<uint8_t>(rom.begin() + 0x20000, rom.end());
		files["341-0024-a"] = std::vector<uint8_t>(0x1000, 0);
	}
	else
	{
		files["342-0077-b"] = rom;
		files["341-0024"] = std::vector<uint8_t>(0xc00, 0);
	}
	files["apple2gs.chr"] = apple2gs_char_rom();
	return files;
}
