// The Timex screen: each mode of port 0xFF in the program's final
// snapshot, against the picture the test builds from the same RAM, and the
// TS2068's FLASH period.
#include "assembler.h"
#include "specmachine.h"

#include "drux/video/timex.h"
#include "lib/util/bitmap.h"
#include "pngpixels.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace spectest;

namespace {

/* ----- test ROMs ----- */

// The RAM a screen test shows: 0x4000-0x5AFF and 0x6000-0x77FF, pseudo-random,
// with no FLASH in either attribute area.
std::vector<uint8_t> screen_ram()
{
	std::vector<uint8_t> ram(0x4000, 0);
	uint32_t seed = 12345;
	for (size_t i = 0; i < ram.size(); i++)
	{
		seed = seed * 1103515245u + 12345u;
		ram[i] = uint8_t(seed >> 16);
	}
	for (size_t i = 0x1800; i < 0x1b00; i++)
		ram[i] &= 0x7f;
	for (size_t i = 0x2000; i < 0x3800; i++)
		ram[i] &= 0x7f;
	return ram;
}

// A 16 KiB ROM: code at 0 that copies the RAM image stored at 0x0100 to
// 0x4000-0x5AFF and 0x6000-0x77FF, sets port 0xFF and the border, and halts.
bool screen_rom(uint8_t mode, uint8_t border, const std::vector<uint8_t> &ram, std::vector<uint8_t> *rom,
                std::string *error)
{
	char source[512];
	std::snprintf(source, sizeof(source),
	              "\tdi\n\tld hl,0x0100\n\tld de,0x4000\n\tld bc,0x1b00\n\tldir\n"
	              "\tld de,0x6000\n\tld bc,0x1800\n\tldir\n"
	              "\tld a,0x%02x\n\tout (0xff),a\n\tld a,0x%02x\n\tout (0xfe),a\n"
	              "stop:\n\thalt\n\tjr stop\n",
	              mode, border);
	asm_outcome out = asm_assemble(ASM_Z80, source, 0);
	if (out.status != asm_status::ok)
	{
		*error = out.message;
		return false;
	}
	rom->assign(0x4000, 0);
	std::copy(out.program.bytes.begin(), out.program.bytes.end(), rom->begin());
	std::copy(ram.begin(), ram.begin() + 0x1b00, rom->begin() + 0x100);
	std::copy(ram.begin() + 0x2000, ram.begin() + 0x3800, rom->begin() + 0x100 + 0x1b00);
	return true;
}

/* ----- the expected picture ----- */

uint32_t colour(int pen)
{
	const uint32_t level = (pen & 8) ? 0xff : 0xbf;
	return (((pen & 2) ? level : 0) << 16) | (((pen & 4) ? level : 0) << 8) | ((pen & 1) ? level : 0);
}

// The 512 x 192 picture of the RAM (offsets from 0x4000) in a mode, built
// from the screen addresses as the machine's manual gives them.
std::vector<uint32_t> expected_picture(const std::vector<uint8_t> &ram, uint8_t port_ff)
{
	std::vector<uint32_t> picture(512 * 192);
	const int mode = port_ff & 7;
	for (int y = 0; y < 192; y++)
		for (int column = 0; column < 32; column++)
		{
			const int pixels = ((y & 0xc0) << 5) | ((y & 7) << 8) | ((y & 0x38) << 2) | column;
			uint32_t *out = &picture[size_t(y) * 512 + size_t(column) * 16];
			if (mode == 6)
			{
				const int ink = (port_ff >> 3) & 7;
				for (int half = 0; half < 2; half++)
					for (int bit = 0; bit < 8; bit++)
						out[half * 8 + bit] =
						    colour(((ram[size_t(pixels + half * 0x2000)] << bit) & 0x80) ? ink : 7 - ink);
				continue;
			}
			const int attr = (mode == 2) ? ram[size_t(pixels + 0x2000)] : ram[size_t(0x1800 + (y / 8) * 32 + column)];
			const int bright = (attr & 0x40) ? 8 : 0;
			for (int bit = 0; bit < 8; bit++)
			{
				const int pen = ((ram[size_t(pixels)] << bit) & 0x80) ? (attr & 7) + bright : ((attr >> 3) & 7) + bright;
				out[bit * 2] = out[bit * 2 + 1] = colour(pen);
			}
		}
	return picture;
}

/* ----- the screen modes in final.png ----- */

TEST(TimexScreen, FinalSnapshotShowsEachModeOfTheRam)
{
	const std::vector<uint8_t> ram = screen_ram();
	const struct
	{
		const char *system;
		const char *rom;
		uint8_t     mode;
		int         width, height, top;
	// clang-format off
	} cases[] = {
		{ "tc2048", "tc2048.rom",   0x02, 704, 296, 48 },   // hi-colour
		{ "tc2048", "tc2048.rom",   0x3e, 704, 296, 48 },   // 512 pixels, ink 7 on paper 0
		{ "tc2048", "tc2048.rom",   0x05, 704, 296, 48 },   // no mode: standard
		{ "ts2068", "ts2068_h.rom", 0x3e, 704, 256, 32 },
		{ "ts2068", "ts2068_h.rom", 0x00, 704, 256, 32 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " mode " + std::to_string(c.mode));
		std::vector<uint8_t> rom;
		std::string error;
		if (!screen_rom(c.mode, 2, ram, &rom, &error))
		{
			asm_outcome missing = asm_assemble(ASM_Z80, "\tnop\n", 0);
			ASM_REQUIRE_TOOL(missing);
			FAIL() << error;
		}
		temp_dir dir;
		ASSERT_TRUE(dir.write(std::string("roms/") + c.system + "/" + c.rom, std::string(rom.begin(), rom.end())));
		int status = 0;
		sys_complete_rom_path(dir.path(), std::string(c.system) + " -rompath roms");
		const std::string out = outside_tool_output("cd '" + dir.path() + "' && '" DRUX_PROGRAM "' " + c.system +
		                                            " -rompath roms -video none -nosound -nothrottle "
		                                            "-seconds_to_run 1 2>&1", &status);
		ASSERT_EQ(status, 0) << out;
		int width = 0;
		const std::vector<uint32_t> png = read_png_pixels(dir.path() + "/snap/" + c.system + "/final.png", &width);
		ASSERT_EQ(width, c.width) << out;
		ASSERT_EQ(png.size(), size_t(c.width) * size_t(c.height));

		const std::vector<uint32_t> picture = expected_picture(ram, c.mode);
		int wrong = 0;
		for (int y = 0; y < 192 && wrong < 5; y++)
			for (int x = 0; x < 512 && wrong < 5; x++)
			{
				const uint32_t got = png[size_t(c.top + y) * size_t(c.width) + size_t(96 + x)] & 0xffffff;
				if (got != picture[size_t(y) * 512 + size_t(x)])
				{
					ADD_FAILURE() << "pixel " << x << "," << y << ": " << std::hex << got << " not "
					              << picture[size_t(y) * 512 + size_t(x)];
					wrong++;
				}
			}
		// the border, red, all round
		for (const size_t at : { size_t(0), size_t(c.width) * size_t(c.height) - 1, size_t(c.top) * size_t(c.width) + 95,
		                         size_t(c.top) * size_t(c.width) + 608 })
			EXPECT_EQ(png[at] & 0xffffff, colour(2)) << at;
	}
}

// FLASH changes phase every 30 frames at 60 Hz.
TEST(TimexScreen, Ts2068FlashEveryThirtyFrames)
{
	spectrum_machine m("ts2068", false);
	m.state()->frame_number = 0;
	m.state()->flash_invert = 0;
	for (int frame = 1; frame <= 60; frame++)
	{
		ts2068_video_eof(m);
		EXPECT_EQ(m.state()->flash_invert, frame < 30 ? 0 : frame < 60 ? 1 : 0) << frame;
	}
}

} // namespace
