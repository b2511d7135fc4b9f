// The ColecoVision and its clones on a BIOS of ours (pasmo): the records,
// the controller ports, the screen in graphics modes 1 and 2 with sprites,
// the SN76489A's pitch, sysrun on a cartridge, and cartridges that do not
// fit the window.
#include "colecorom.h"
#include "systest.h"
#include "tmspicture.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> bios(int mode = 1, int period = 254)
{
	std::vector<uint8_t> rom = sys_assemble(ASM_Z80, colecorom::bios_source(mode, period));
	if (!rom.empty())
		rom.resize(0x2000, 0xff);
	return rom;
}

std::string cartridge()
{
	const std::vector<uint8_t> bytes = sys_assemble(ASM_Z80, colecorom::cart_source, 0x8000);
	return std::string(bytes.begin(), bytes.end());
}

// The BIOS file of each system: czz50.rom is the BIOS and an 8K built-in game.
const char *bios_file(const std::string &system)
{
	if (system == "colecoa")
		return "colecoa.rom";
	if (system == "colecob")
		return "svi603.rom";
	if (system == "coleco")
		return "coleco.rom";
	return "czz50.rom";
}

sys_setup coleco_setup(const std::string &system, const std::vector<uint8_t> &rom)
{
	sys_setup how;
	std::vector<uint8_t> file = rom;
	if (std::string(bios_file(system)) == "czz50.rom")
	{
		file.resize(0x4000, 0x00);
		for (size_t i = 0x2000; i < 0x4000; i++)
			file[i] = uint8_t(i * 7);
	}
	how.roms = { { bios_file(system), file } };
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }

// "CTRLSEL": port 1 in bits 0-2, port 2 in bits 4-6, the roller in bit 7.
bool set_ctrlsel(sys_machine &m, uint32_t value)
{
	return sys_set_field(m, "CTRLSEL", 0x07, value & 0x07) && sys_set_field(m, "CTRLSEL", 0x70, value & 0x70) &&
	       sys_set_field(m, "CTRLSEL", 0x80, value & 0x80);
}

TEST(ColecoVision, RecordsAndRomSets)
{
	const struct
	{
		const char *name, *parent, *compatible, *description, *year, *maker;
		double      hz;
		uint32_t    rom_length;
	} rows[] = {
		{ "coleco", "0", nullptr, "ColecoVision", "1982", "Coleco", 59.92, 0x2000 },
		{ "colecoa", "coleco", nullptr, "ColecoVision (Thick Characters)", "1982", "Coleco", 59.92, 0x2000 },
		{ "colecob", "coleco", nullptr, "SVI-603 Coleco Game Adapter", "1983", "Spectravideo", 59.92, 0x2000 },
		{ "czz50", "0", "coleco", "Chuang Zao Zhe 50", "1986", "Bit Corporation", 59.92, 0x4000 },
		{ "dina", "czz50", nullptr, "Dina", "1988", "Telegames", 50.16, 0x4000 },
		{ "prsarcde", "czz50", nullptr, "Personal Arcade", "1988", "Telegames", 59.92, 0x4000 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		const std::vector<uint8_t> rom = bios();
		ASSERT_FALSE(rom.empty());
		sys_machine m(row.name, coleco_setup(row.name, rom));
		const game_driver *d = m->gamedrv;
		EXPECT_STREQ(d->description, row.description);
		EXPECT_STREQ(d->year, row.year);
		EXPECT_STREQ(d->manufacturer, row.maker);
		EXPECT_STREQ(d->parent, row.parent);
		EXPECT_STREQ(d->compatible_with, row.compatible);
		EXPECT_EQ(d->flags, 0u);
		EXPECT_EQ(m.cpu()->clock, 3579545u);
		const attotime period = video_screen_get_frame_period(m->primary_screen);
		EXPECT_NEAR(1e18 / double(period.attoseconds), row.hz, 0.005);
		const std::vector<sys_rom_file> files = sys_rom_set(d);
		ASSERT_EQ(files.size(), 1u);
		EXPECT_EQ(files[0].name, bios_file(row.name));
		EXPECT_EQ(files[0].length, row.rom_length);
		// the clones show their built-in game at 8000 without a cartridge
		if (row.rom_length == 0x4000)
		{
			EXPECT_EQ(peek(m, 0x8123), uint8_t(0x2123 * 7));
		}
		// RAM is 1K, mirrored up to 7FFF
		m.run_frames(20);
		EXPECT_EQ(peek(m, colecorom::kStatus), 0);
		EXPECT_EQ(peek(m, colecorom::kStatus + 0x1c00), 0);
	}
}

// Each row: a controller setting and held keys, then the four bytes the BIOS
// read (port 1 and 2 in keypad mode, then in joystick mode).
TEST(ColecoVision, ControllerPorts)
{
	const struct
	{
		const char *               system;
		int32_t                    ctrlsel;   // -1: as configured
		std::vector<input_item_id> keys;
		int                        kp1, kp2, joy1, joy2;   // -1: not checked
	} rows[] = {
		{ "coleco", -1, {}, 0x7f, 0x7f, 0xcf, 0xcf },
		{ "coleco", -1, { ITEM_ID_1_PAD, ITEM_ID_2_PAD }, 0x75, 0x7f, -1, -1 },
		{ "coleco", -1, { ITEM_ID_1_PAD, ITEM_ID_2_PAD, ITEM_ID_LALT }, 0x35, -1, -1, -1 },
		{ "coleco", 0x01, { ITEM_ID_1_PAD }, 0x0f, 0x7f, 0x0f, 0xcf },
		{ "coleco", 0x10, {}, 0x7f, 0x0f, 0xcf, 0x0f },
		{ "coleco", 0x03, {}, 0x3f, -1, 0xbf, -1 },   // driving controller, not turned
		{ "coleco", 0x02, {}, 0x7f, -1, 0xff, -1 },   // Super Action, slide at rest
		{ "czz50", -1, {}, 0x7f, 0x7f, 0xcf, 0xcf },
		{ "czz50", -1, { ITEM_ID_S }, -1, 0x3f, -1, -1 },
		{ "prsarcde", -1, { ITEM_ID_9_PAD }, 0x7b, 0x7f, -1, -1 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(testing::Message() << row.system << " CTRLSEL " << row.ctrlsel << " keys " << row.keys.size());
		const std::vector<uint8_t> rom = bios();
		ASSERT_FALSE(rom.empty());
		sys_machine m(row.system, coleco_setup(row.system, rom));
		if (row.ctrlsel >= 0)
		{
			ASSERT_TRUE(set_ctrlsel(m, uint32_t(row.ctrlsel)));
		}
		for (input_item_id key : row.keys)
			m.press(key);
		m.run_frames(20);
		const int want[4] = { row.kp1, row.kp2, row.joy1, row.joy2 };
		for (int i = 0; i < 4; i++)
			if (want[i] >= 0)
			{
				EXPECT_EQ(peek(m, offs_t(colecorom::kKeypad1 + i)), want[i]) << "byte " << i;
			}
	}
}

// A Super Action slide turned down gives direction -1: bits 4 and 5 of the
// joystick byte clear and a held IRQ, which the Z80 takes through the vector
// FF (RST 38). With the roller selected its axes replace the slides: its Y
// axis drives port 2, whose standard controller has no slide of its own.
TEST(ColecoVision, SpinnersInterrupt)
{
	const struct
	{
		uint32_t      ctrlsel;
		input_item_id key;
		uint16_t      port;
		uint8_t       spinner_bits;   // bits 4-5 while turned
		bool          interrupts;
	} rows[] = {
		{ 0x02, ITEM_ID_L, colecorom::kJoy1, 0x00, true },    // slide -1
		{ 0x02, ITEM_ID_J, colecorom::kJoy1, 0x20, true },    // slide +1
		{ 0x02, ITEM_ID_K, colecorom::kJoy2, 0x00, false },   // no slide on port 2
		{ 0x82, ITEM_ID_K, colecorom::kJoy2, 0x20, true },    // the roller's Y axis
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(testing::Message() << "CTRLSEL " << row.ctrlsel << " key " << row.key);
		const std::vector<uint8_t> rom = bios();
		ASSERT_FALSE(rom.empty());
		sys_machine m("coleco", coleco_setup("coleco", rom));
		ASSERT_TRUE(set_ctrlsel(m, row.ctrlsel));
		m.run_frames(20);
		EXPECT_EQ(peek(m, colecorom::kIrqs), 0);
		m.press(row.key);
		bool seen = false;
		for (int frame = 0; frame < 10 && !seen; frame++)
		{
			m.run_frames(1);
			seen = (peek(m, row.port) & 0x30) == row.spinner_bits;
		}
		EXPECT_TRUE(seen) << std::hex << int(peek(m, row.port));
		EXPECT_EQ(peek(m, colecorom::kIrqs) != 0, row.interrupts);
	}
}

/* ----- the screen ----- */

// The picture of the BIOS's video RAM (tmspicture.h).
sys_picture bios_picture(int mode)
{
	return sys_computed_picture(256, 192, [mode](int x, int y) { return tms_test_pixel(mode, x, y); });
}

TEST(ColecoVision, ScreenInGraphicsModesOneAndTwo)
{
	for (int mode : { 1, 2 })
	{
		SCOPED_TRACE(testing::Message() << "graphics mode " << mode);
		const std::vector<uint8_t> rom = bios(mode);
		ASSERT_FALSE(rom.empty());
		sys_machine m("coleco", coleco_setup("coleco", rom));
		m.run_frames(20);
		EXPECT_EQ(peek(m, colecorom::kStatus), 0);
		// one NMI a frame
		const int before = peek(m, colecorom::kFrames);
		m.run_frames(20);
		EXPECT_NEAR(peek(m, colecorom::kFrames) - before, 20, 1);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), bios_picture(mode)), "");
	}
}

// sysrun boots the BIOS with a cartridge of ours, which says done; the last
// frame is the BIOS's screen and the sound its tone: period N sounds at
// 3,579,545 / (32 N) Hz.
TEST(ColecoVision, SysrunCartridgePictureAndTone)
{
	for (int period : { 254, 80 })
	{
		SCOPED_TRACE(testing::Message() << "period " << period);
		const std::vector<uint8_t> rom = bios(2, period);
		ASSERT_FALSE(rom.empty());
		temp_dir dir;
		ASSERT_TRUE(dir.write("coleco/coleco.rom", std::string(rom.begin(), rom.end())));
		ASSERT_TRUE(dir.write("x.rom", cartridge()));
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), "coleco -rompath . -cart x.rom -status 6010 -png final.png -wav "
		                                          "tone.wav -frames 200"));
		EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/final.png"), bios_picture(2)), "");
		const std::string wav = dir.read("tone.wav");
		const std::vector<int16_t> samples = sys_wav_samples(wav);
		ASSERT_FALSE(samples.empty());
		const int channels = wav.size() > 23 ? wav[22] : 1;
		const int rate = wav.size() > 27 ? int(uint8_t(wav[24]) | uint8_t(wav[25]) << 8 | uint8_t(wav[26]) << 16) : 0;
		const std::vector<int16_t> mono = channels == 2 ? sys_channel(samples, 0) : samples;
		const double want = 3579545.0 / (32.0 * period);
		EXPECT_NEAR(sys_tone_frequency(mono, rate), want, want / 100);
	}
}

/* ----- cartridges ----- */

std::string cart_bytes(size_t size, bool header)
{
	std::string bytes(size, '\0');
	for (size_t i = 0; i < size; i++)
		bytes[i] = char(i * 13 + (i >> 8));
	if (header && size >= 2)
	{
		bytes[0] = '\xaa';
		bytes[1] = '\x55';
	}
	return bytes;
}

// Cartridges that do not fill the window or lack the header load, with a
// logged reason; one longer than the window is refused.
TEST(ColecoVision, CartridgesThatDoNotFit)
{
	const struct
	{
		const char *system;
		size_t      size;
		bool        header, loads;
		const char *logged;
	} rows[] = {
		{ "coleco", 0x8000, true, true, nullptr },
		{ "coleco", 0x1000, true, true, "the rest of the 32K window reads 0" },
		{ "coleco", 0x10001, true, false, "the slot holds at most 32768 bytes" },
		{ "coleco", 0x8000, false, true, "no AA55 or 55AA header" },
		{ "coleco", 1, false, false, "the smallest image is 16 bytes" },
		{ "czz50", 0x8000, true, true, nullptr },
		{ "czz50", 0x1000, true, true, nullptr },
		{ "czz50", 0x8000, false, true, "no AA55 or 55AA header" },
		{ "czz50", 0x8001, true, false, "Cartridge longer than 32K" },
		{ "dina", 0x100000, true, false, "Cartridge longer than 32K" },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(testing::Message() << row.system << ", " << row.size << " bytes");
		const std::vector<uint8_t> rom = bios();
		ASSERT_FALSE(rom.empty());
		sys_setup how = coleco_setup(row.system, rom);
		const std::string bytes = cart_bytes(row.size, row.header);
		how.media = { { "cart", "game.rom", bytes } };
		if (!row.loads)
		{
			testing::internal::CaptureStderr();
			EXPECT_THROW(sys_machine(row.system, how), std::exception);
			const std::string printed = testing::internal::GetCapturedStderr();
			EXPECT_NE(printed.find(row.logged), std::string::npos) << printed;
			continue;
		}
		sys_machine m(row.system, how);
		for (offs_t a : { 0x8000u, 0x8001u, 0x8fffu, 0x9000u, 0xffffu })
		{
			const size_t i = a - 0x8000;
			uint8_t want = i < row.size ? uint8_t(bytes[i]) : 0;
			if (i >= row.size && std::string(row.system) != "coleco")
				want = uint8_t((0x2000 + (i & 0x1fff)) * 7);   // the built-in game stays
			if (std::string(row.system) != "coleco" && i >= 0x2000 && i >= row.size)
				continue;   // only the game's 8K is known
			EXPECT_EQ(peek(m, a), want) << std::hex << a;
		}
		if (row.logged != nullptr)
		{
			EXPECT_NE(m.log().find(row.logged), std::string::npos) << m.log();
		}
		else
		{
			EXPECT_EQ(m.log().find("cart:"), std::string::npos) << m.log();
		}
	}
}

} // namespace
