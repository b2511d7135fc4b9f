// test_snes_state.cpp - the SNES save state: a HiROM cartridge of ours with
// four layers, sprites, colour math, HDMA and eight voices playing, saved,
// run, loaded and run again on the NTSC and PAL records.
#include "snesc4.h"
#include "snescart.h"
#include "snesio.h"
#include "snessuperfx.h"
#include "systest.h"

#include "drux/drivers/snes.h"
#include "drux/video/snesppu.h"
#include "emu/cpu/g65816/g65816.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

// Work RAM, the I/O register file, the 5A22's registers, VRAM and the sound
// unit's RAM, one after the other.
std::vector<uint8_t> machine_bytes(sys_machine &m)
{
	std::vector<uint8_t> bytes = sys_program_bytes(m, 0x7e0000, 0x7fffff);
	bytes.insert(bytes.end(), snes_ram + 0x2000, snes_ram + 0x6000);
	for (int reg = G65816_PC; reg <= G65816_D; reg++)
	{
		const uint64_t value = uint64_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + reg));
		for (int i = 0; i < 4; i++)
			bytes.push_back(uint8_t(value >> (8 * i)));
	}
	bytes.insert(bytes.end(), snes_vram, snes_vram + 0x10000);
	const uint8_t *sound = spc_ram_pointer(machine_find_device(m, "spc700"));
	bytes.insert(bytes.end(), sound, sound + 0x10000);
	return bytes;
}

TEST(SnesState, RoundTripWithLayersHdmaAndEightVoices)
{
	asm_program program;
	ASSEMBLE_OR_SKIP(ASM_65816, snesio::busy_program(), 0x8000, program);
	snescart::spec spec;
	spec.map = snescart::layout::hirom;
	const std::vector<uint8_t> image = snescart::make_image(spec, program);
	for (const char *system : { "snes", "snespal" })
	{
		SCOPED_TRACE(system);
		sys_setup how;
		how.roms = snescart::roms();
		how.media = { { "cart", "busy.sfc", std::string(image.begin(), image.end()) } };
		how.record = true;
		sys_machine m(system, how);
		m.run_frames(60);
		const size_t before = m.samples().size();
		m.run_frames(10);
		int loudest = 0;
		for (size_t i = before; i < m.samples().size(); i++)
			loudest = std::max(loudest, std::abs(int(m.samples()[i])));
		EXPECT_GT(loudest, 1000) << "the voices are silent";
		EXPECT_NE(snes_ram[0x420c], 0) << "HDMA is off";
		const sys_picture frame = sys_frame(m);
		EXPECT_GT(std::set<uint32_t>(frame.pixels.begin(), frame.pixels.end()).size(), size_t(16)) << "a plain frame";
		expect_state_round_trip(m, 100, [&]() { return machine_bytes(m); });
	}
}

// The cartridge's RAM is in the state: bytes stored, saved, changed and
// loaded come back as stored.
TEST(SnesState, CartridgeRamComesBackWithTheState)
{
	struct row
	{
		const char *system, *what;
		snescart::spec spec;
		std::vector<uint8_t *> (*bytes)();   // the RAM's bytes looked at
	};
	auto lorom = [] { snescart::spec s; s.sram_code = 3; return s; };
	auto hirom = [] { snescart::spec s; s.map = snescart::layout::hirom; s.sram_code = 3; return s; };
	const row rows[] = {
		{ "snes", "LoROM SRAM", lorom(),
		  [] { return std::vector<uint8_t *>{ snes_ram + 0x700001, snes_ram + 0x7d1fff }; } },
		{ "snes", "HiROM SRAM", hirom(),
		  [] { return std::vector<uint8_t *>{ snes_ram + 0x306001, snes_ram + 0x3f7fff }; } },
		{ "snessfx", "Super FX RAM", snessuperfx::cart(),
		  [] { return std::vector<uint8_t *>{ snes_ram + 0xf00010, snes_ram + 0xe1ffff }; } },
		{ "snes", "C4 RAM and registers", snesc4::cart(),
		  [] { return std::vector<uint8_t *>{ c4.ram + 0x10, c4.ram + 0xbff, c4.reg + 0x50 }; } },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		std::vector<uint8_t> image;
		SNES_CART(r.spec, snescart::program(""), image);
		sys_setup how;
		how.roms = snescart::roms();
		how.media = { { "cart", "ram.sfc", std::string(image.begin(), image.end()) } };
		sys_machine m(r.system, how);
		m.run_frames(2);
		const std::vector<uint8_t *> bytes = r.bytes();
		for (size_t i = 0; i < bytes.size(); i++)
			*bytes[i] = uint8_t(0xa0 + i);
		ASSERT_TRUE(save_state(m, "ram.sta"));
		for (uint8_t *b : bytes)
			*b = 0x11;
		ASSERT_TRUE(load_state(m, "ram.sta"));
		for (size_t i = 0; i < bytes.size(); i++)
			EXPECT_EQ(*bytes[i], uint8_t(0xa0 + i)) << i;
	}
}

} // namespace
