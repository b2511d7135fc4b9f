// The Mattel Aquarius and its Quick Disk model on a system ROM and a
// character generator of ours: the keyboard rows on the upper address byte,
// RAM expansion sizes, the RST key, cartridges of every size, the Quick
// Disk ports and ROMs, and sysrun's status byte, last frame (our 40 x 25
// screen, one cell white on black) and WAV (the AY-3-8910 tone).
#include "aquariusrom.h"
#include "systest.h"

#include "drux/devices/druxram.h"

#include <gtest/gtest.h>

namespace {

typedef std::vector<uint8_t> bytes;

std::map<std::string, bytes> aquarius_roms()
{
	bytes rom = sys_assemble(ASM_Z80, aquariusrom::system_source());
	if (!rom.empty())
		rom.resize(0x2000, 0xff);
	return { { "aq2.u2", rom }, { "aq2.u5", aquariusrom::char_rom() } };
}

sys_setup aquarius_setup(const std::string &ram = "")
{
	sys_setup how;
	how.roms = aquarius_roms();
	if (!ram.empty())
		how.options.push_back({ "ramsize", ram });
	return how;
}

bool booted(sys_machine &m)
{
	m.run_frames(30);
	return sys_peek(m, aquariusrom::status_address) == 0;
}

// Cartridge byte i.
uint8_t cart_byte(size_t i) { return uint8_t((i >> 8) * 5 + i + 1); }

std::string cartridge(size_t size)
{
	std::string s;
	for (size_t i = 0; i < size; i++)
		s += char(cart_byte(i));
	return s;
}

TEST(Aquarius, RecordsAndBiosChoices)
{
	sys_expect_record("aquarius", "0", 0, { "Aquarius (NTSC)", "Mattel", "rev1", "rev2", "aq2.u5", "cartridge" });
	sys_expect_record("aquarius_qd", "aquarius", 0, { "Aquarius w/ Quick Disk (NTSC)", "qd1_01.bin", "qd1_02.bin", "floppy" });
	{
		sys_machine m("aquarius", aquarius_setup());
		EXPECT_EQ(m.cpu()->clock, 3579545u);
		EXPECT_EQ(druxram_get_size(machine_find_device(m, RAM_DEFAULT_TAG)), 4096u);
		EXPECT_TRUE(booted(m)) << "rev2, the default, runs our ROM as aq2.u2";
	}
	sys_setup rev1 = aquarius_setup();
	rev1.roms["aq1.u2"] = rev1.roms["aq2.u2"];
	rev1.roms["aq2.u2"] = bytes(0x2000, 0x76);
	rev1.options.push_back({ "bios", "rev1" });
	sys_machine first("aquarius", rev1);
	EXPECT_TRUE(booted(first)) << "rev1 runs our ROM as aq1.u2";
}

// Port FF reads the rows whose bit of the upper address byte is 0.
TEST(Aquarius, KeyboardRowsOnTheUpperAddressByte)
{
	sys_machine m("aquarius", aquarius_setup());
	ASSERT_TRUE(booted(m));
	// clang-format off
	const struct { input_item_id key; offs_t port; uint8_t want; } cases[] = {
		{ ITEM_ID_OTHER_SWITCH, 0x00ff, 0xff },
		{ ITEM_ID_EQUALS, 0xfeff, 0xfe }, { ITEM_ID_EQUALS, 0xffff, 0xff }, { ITEM_ID_EQUALS, 0x00ff, 0xfe },
		{ ITEM_ID_EQUALS, 0xfdff, 0xff }, { ITEM_ID_ENTER, 0xfeff, 0xf7 },
		{ ITEM_ID_Q, 0x7fff, 0xf7 }, { ITEM_ID_Q, 0xfeff, 0xff }, { ITEM_ID_A, 0xbfff, 0xdf },
		{ ITEM_ID_LCONTROL, 0x7fff, 0xdf }, { ITEM_ID_RSHIFT, 0x7fff, 0xef },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "key " << int(c.key) << " port " << std::hex << c.port);
		m.press(c.key);
		m.run_frames(1);
		EXPECT_EQ(sys_in(m, c.port), c.want);
		m.press(c.key, false);
	}
	m.press(ITEM_ID_EQUALS);
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0x3f10), 0xfe) << "our ROM's IN A,(C) with B = FE";
	m.press(ITEM_ID_EQUALS, false);
	EXPECT_EQ(sys_in(m, 0x12f6) & 0xff, sys_in(m, 0x00f6) & 0xff) << "the other ports mirror over the upper byte";
}

// Past the built-in 4 KB the RAM device shows from 4000 up; the rest of
// 4000-BFFF ignores writes.
TEST(Aquarius, RamExpansion)
{
	const struct { const char *ram; offs_t end; } cases[] = {
		{ "4K", 0x4000 }, { "8K", 0x5000 }, { "20K", 0x8000 }, { "36K", 0xc000 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.ram);
		sys_machine m("aquarius", aquarius_setup(c.ram));
		ASSERT_TRUE(booted(m));
		uint8_t *ram = druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG));
		for (offs_t a = 0x4000; a < 0xc000; a += 0x0800)
		{
			sys_poke(m, a + 7, 0xa5);
			if (a < c.end)
			{
				EXPECT_EQ(ram[a - 0x4000 + 7], 0xa5) << std::hex << a;
				EXPECT_EQ(sys_peek(m, a + 7), 0xa5) << std::hex << a;
			}
			else
				EXPECT_NE(sys_peek(m, a + 7), 0xa5) << std::hex << a;
		}
		sys_poke(m, 0x3800, 0x42);
		EXPECT_EQ(sys_peek(m, 0x3800), 0x42) << "the built-in RAM";
	}
}

// RST held keeps the Z80 in reset; released, our ROM starts again at 0.
TEST(Aquarius, ResetKeyHoldsTheZ80)
{
	sys_machine m("aquarius", aquarius_setup());
	ASSERT_TRUE(booted(m));
	m.press(ITEM_ID_F10);
	m.run_frames(2);
	sys_poke(m, 0x3f10, 0x11);
	sys_poke(m, 0x3900, 0x00);
	m.run_frames(10);
	EXPECT_EQ(sys_peek(m, 0x3f10), 0x11) << "the scan loop did not run";
	EXPECT_EQ(sys_peek(m, 0x3900), 0x00) << "no interrupt was taken";
	EXPECT_EQ(sys_peek(m, aquariusrom::status_address), 0x00);
	m.press(ITEM_ID_F10, false);
	m.run_frames(3);
	EXPECT_EQ(sys_peek(m, aquariusrom::status_address), 0x80) << "started again";
	EXPECT_TRUE(booted(m));
}

// The cartridge fills C000-FFFF: a shorter image repeats, a longer one
// gives its first 16 KB and is read no further.
TEST(Aquarius, CartridgeSizes)
{
	const size_t sizes[] = { 0, 0x1000, 0x2000, 0x4000, 0x5000, 0x100000 };
	for (size_t size : sizes)
	{
		SCOPED_TRACE(testing::Message() << size << " bytes");
		sys_setup how = aquarius_setup();
		if (size != 0)
			how.media = { { "cart", "game.bin", cartridge(size) } };
		sys_machine m("aquarius", how);
		ASSERT_NE(m.get(), nullptr);
		for (offs_t a : { 0xc000u, 0xc123u, 0xdfffu, 0xe000u, 0xe123u, 0xf456u, 0xffffu })
		{
			const size_t i = a - 0xc000;
			const uint8_t want = size == 0 ? 0x00 : cart_byte(size >= 0x4000 ? i : i % size);
			EXPECT_EQ(sys_peek(m, a), want) << std::hex << a;
		}
		sys_poke(m, 0xc000, 0x77);
		EXPECT_NE(sys_peek(m, 0xc000), 0x77) << "the cartridge area is ROM";
	}
}

// The Quick Disk model: the second ROM at C000, the drive ports log and
// read FF, and no cartridge slot.
TEST(Aquarius, QuickDiskRomsAndPorts)
{
	{
		sys_machine plain("aquarius", aquarius_setup());
		EXPECT_EQ(sys_in(plain, 0x00e3), uint8_t(sys_io(plain)->unmap)) << "no drive ports without the Quick Disk";
	}
	sys_setup how = aquarius_setup();
	how.roms["qd1_01.bin"] = bytes(0x4000, 0x11);
	how.roms["qd1_02.bin"] = bytes(0x4000, 0x22);
	sys_machine m("aquarius_qd", how);
	ASSERT_TRUE(booted(m));
	EXPECT_EQ(sys_peek(m, 0xc000), 0x22);
	EXPECT_EQ(sys_peek(m, 0xffff), 0x22);
	EXPECT_EQ(machine_find_device(m, "cart"), nullptr);
	EXPECT_NE(machine_find_device(m, "floppy1"), nullptr);
	EXPECT_EQ(sys_in(m, 0x12e3), 0xff);
	sys_out(m, 0x00ee, 0x5a);
	EXPECT_NE(m.log().find("floppy_r[0x03]"), std::string::npos) << m.log();
	EXPECT_NE(m.log().find("floppy_w[0x0e] (0x5a)"), std::string::npos) << m.log();
}

// sysrun: our status byte; the last frame is our screen with cell 0 set to
// colour 0x70 (white on black); the AY tone of period 254 at 1,789,772 /
// (16 x 254) Hz within 1 %.
TEST(Aquarius, SysrunScreenAndAyTone)
{
	temp_dir dir;
	sys_write_rom_set(dir, "aquarius", aquarius_roms());
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "aquarius -rompath . -status 3f00 -png final.png -wav out.wav"));
	uint8_t chars[1000], colour[1000];
	for (int i = 0; i < 1000; i++)
	{
		chars[i] = uint8_t(i);
		colour[i] = uint8_t(i * 5 + 0x17);
	}
	const sys_picture got = sys_png_picture(dir.path() + "/final.png");
	EXPECT_EQ(sys_picture_difference(got, sys_computed_picture(320, 200, [&](int x, int y) {
		          return aquariusrom::screen_pixel(chars, colour, x, y);
	          })), "");
	const std::string wav = dir.read("out.wav");
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(wav, &rate);
	ASSERT_GT(samples.size(), size_t(rate / 4));
	const double want = 1789772.0 / (16 * aquariusrom::tone_period);
	EXPECT_NEAR(sys_tone_frequency(samples, int(rate), rate / 20), want, want / 100);

	// colour 0x70: set pixels white, clear ones black
	sys_machine m("aquarius", aquarius_setup());
	ASSERT_TRUE(booted(m));
	sys_poke(m, 0x3000, 0xff);
	sys_poke(m, 0x3400, 0x70);
	chars[0] = 0xff;
	colour[0] = 0x70;
	m.run_frames(1);
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(frame, sys_computed_picture(320, 200, [&](int x, int y) {
		          return aquariusrom::screen_pixel(chars, colour, x, y);
	          })), "");
	bool white = false, black = false;
	for (int y = 0; y < 8; y++)
		for (int x = 0; x < 8; x++)
		{
			white |= frame.at(x, y) == 0xffffffffu;
			black |= frame.at(x, y) == 0xff000000u;
		}
	EXPECT_TRUE(white && black);
}

} // namespace
