// amigarom.h - the Kickstart stand-in of the Amiga tests: a 68000 program of
// the test's own (after the start of amigastandin.h), assembled with GNU as
// at FC0000 into the 256 KB file "315093-02.u6" (Kickstart 1.3, the default
// BIOS; the checksum warning is expected), and the a500 family booted with it.
#pragma once

#include "amigastandin.h"
#include "systest.h"

#include "drux/drivers/amiga.h"

#include <map>
#include <string>
#include <vector>

// The start and the program as a ROM of size bytes at base; empty (with a
// test failure) when it does not assemble or fit.
inline std::vector<uint8_t> amiga_rom_image(const std::string &program, uint32_t base, uint32_t size)
{
	std::vector<uint8_t> rom = sys_assemble(ASM_M68000, amiga_rom_start + program, base);
	if (rom.empty())
		return rom;
	if (rom.size() > size)
	{
		ADD_FAILURE() << "the program does not fit the " << size / 1024 << " KB ROM";
		return {};
	}
	rom.resize(size, 0xff);
	return rom;
}

// The Kickstart file holding the start and the program.
inline std::vector<uint8_t> amiga_kickstart(const std::string &program)
{
	return amiga_rom_image(program, kKickstartBase, kKickstartSize);
}

// The ROM files of each model with the start and the program where it
// resets from: the a500 family's Kickstart; the A1000's 8 KB boot ROM at
// F80000 and the CDTV's 256 KB ROM at F00000, each as its even and odd
// bytes; the A1200's and A3000's 512 KB at F80000 as the two 16-bit halves
// of each long word, bytes swapped; the CD32's 1 MB ROM. Empty when the
// program does not assemble.
inline std::map<std::string, std::vector<uint8_t>> amiga_system_roms(const std::string &system, const std::string &program)
{
	auto halves = [](const std::vector<uint8_t> &image, const char *even, const char *odd) {
		std::map<std::string, std::vector<uint8_t>> files;
		for (size_t i = 0; i < image.size(); i++)
			files[i & 1 ? odd : even].push_back(image[i]);
		return files;
	};
	if (system == "a1000n" || system == "a1000p")
	{
		const std::vector<uint8_t> image = amiga_rom_image(program, 0xf80000, 0x2000);
		return image.empty() ? std::map<std::string, std::vector<uint8_t>>() : halves(image, "252179-01.u5n", "252180-01.u5p");
	}
	if (system == "a1200n" || system == "a1200p" || system == "a3000")
	{
		const std::vector<uint8_t> image = amiga_rom_image(program, 0xf80000, 0x80000);
		if (image.empty())
			return {};
		return system == "a3000" ? amiga_word_halves(image, "390629-02.u182", "390630-02.u183")
		                         : amiga_word_halves(image, kAgaKickstartHigh, kAgaKickstartLow);
	}
	if (system == "cd32")
	{
		std::vector<uint8_t> image = amiga_rom_image(program, 0xf80000, 0x80000);
		if (image.empty())
			return {};
		image.resize(0x100000, 0xff);
		return { { "391640-03.u6a", image } };
	}
	if (system == "cdtv")
	{
		const std::vector<uint8_t> image = amiga_rom_image(program, 0xf00000, 0x40000);
		return image.empty() ? std::map<std::string, std::vector<uint8_t>>() : halves(image, "391008-01.u34", "391009-01.u35");
	}
	const std::vector<uint8_t> kick = amiga_kickstart(program);
	return kick.empty() ? std::map<std::string, std::vector<uint8_t>>() : std::map<std::string, std::vector<uint8_t>>{ { kKickstartFile, kick } };
}

// The a500 family's ROM set with the Kickstart in it.
inline sys_setup amiga_setup(const std::vector<uint8_t> &kickstart, const sys_machine::option_list &options = {})
{
	sys_setup how;
	how.roms = { { kKickstartFile, kickstart } };
	how.options = options;
	return how;
}

// The full stand-in as a Kickstart file; empty (with a test failure) when
// it does not assemble.
inline std::vector<uint8_t> amiga_standin_kickstart()
{
	return amiga_kickstart(amiga_standin_source);
}

// In a test body: m, the system booted with the ROM of the program (fails
// the test when the program does not assemble).
#define AMIGA_BOOT(m, system, program, ...)                                      \
	sys_setup how_;                                                              \
	how_.roms = amiga_system_roms(system, program);                              \
	how_.options = sys_machine::option_list{ __VA_ARGS__ };                      \
	if (how_.roms.empty())                                                       \
		FAIL() << "our 68000 program did not assemble";                          \
	sys_machine m(system, how_)

// Runs until the program's status byte says done or failed, or for the
// frames given; the byte, or -1 while the program has not set it.
inline int amiga_run_to_status(sys_machine &m, int frames = 50)
{
	auto status = [&m]() {
		const uint16_t w0 = amiga_chip_ram_read16(m, kAmigaStatus), w1 = amiga_chip_ram_read16(m, kAmigaStatus + 2);
		return (w0 & 0xff) == 0xde && w1 == 0xb061 ? int(w0 >> 8) : -1;
	};
	for (int i = 0; i < frames && (status() == -1 || status() == 0x80); i++)
		m.run_frames(1);
	return status();
}
