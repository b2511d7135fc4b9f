// The Memotech MTX 512, MTX 500 and RS 128 on an OS ROM of ours (pasmo):
// ROM and RAM paging, the printer strobe, the keyboard and country-code
// switches, the DART ports of the RS 128, "mtb" snapshots written by the
// test (good, truncated, oversized, badly placed), and sysrun's status
// byte, last frame and WAV with and without the sound strobe.
#include "mtxrom.h"
#include "systest.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"

#include <gtest/gtest.h>


namespace {

typedef std::vector<uint8_t> bytes;

// The ROM set: our OS ROM, and each ROM page of "user2" filled with 0x10
// + its number.
std::map<std::string, bytes> mtx_roms(bool strobe = true)
{
	bytes os = sys_assemble(ASM_Z80, mtxrom::os_source(strobe));
	if (!os.empty())
		os.resize(0x2000, 0xff);
	std::map<std::string, bytes> roms = { { "osrom", os } };
	const char *const pages[6] = { "basicrom", "assemrom", "newword0", "newword1", "newword2", "newword3" };
	for (int i = 0; i < 6; i++)
		roms[pages[i]] = bytes(0x2000, uint8_t(0x10 + i));
	return roms;
}

sys_setup mtx_setup(const std::string &ram = "", bool strobe = true)
{
	sys_setup how;
	how.roms = mtx_roms(strobe);
	if (!ram.empty())
		how.options.push_back({ "ramsize", ram });
	return how;
}

uint8_t *ram_of(sys_machine &m) { return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG)); }
uint32_t ram_size(sys_machine &m) { return druxram_get_size(machine_find_device(m, RAM_DEFAULT_TAG)); }

bool booted(sys_machine &m)
{
	m.run_frames(30);
	return sys_peek(m, mtxrom::status_address) == 0;
}

TEST(Mtx, RecordsAndTheirRam)
{
	sys_expect_record("mtx512", "0", 0, { "MTX 512", "Memotech Ltd.", "osrom", "assemrom", "80z.bin", "sdx" });
	sys_expect_record("mtx500", "mtx512", 0, { "MTX 500", "newword3" });
	sys_expect_record("rs128", "mtx512", 0, { "RS 128", "1984", "<ramoption default=\"1\">131072" });
	const struct { const char *system; uint32_t ram; } cases[] = {
		{ "mtx512", 64 * 1024 }, { "mtx500", 32 * 1024 }, { "rs128", 128 * 1024 } };
	for (const auto &c : cases)
	{
		sys_machine m(c.system, mtx_setup());
		EXPECT_EQ(ram_size(m), c.ram) << c.system;
		EXPECT_EQ(m.cpu()->clock, 4000000u);
		EXPECT_TRUE(booted(m)) << c.system << ": our ROM counts 25 frame interrupts through the CTC";
	}
}

// Port 00: bits 6-4 the ROM page at 2000, bits 3-0 the RAM page. Each case
// is a RAM size, the byte, and for 4000 and 8000 the RAM offset they show
// (-1: unmapped, reads the space's unmapped value and keeps no write).
TEST(Mtx, RomAndRamPaging)
{
	// clang-format off
	const struct { const char *ram; uint8_t data; long low, high; int rom_page; } cases[] = {
		{ "64K",  0x00, 0x0000, 0x8000, 0 },
		{ "64K",  0x13, -1, -1, 1 },              // RAM page 3 is past the last
		{ "64K",  0x01, -1, 0xc000, 0 },          // the last page: only its upper window
		{ "32K",  0x00, -1, 0x4000, 0 },
		{ "32K",  0x21, -1, -1, 2 },
		{ "512K", 0x75, 5 * 0x4000, 0x40000 + 5 * 0x4000, 7 },
		{ "512K", 0x8f, -1, 0x40000 + 15 * 0x4000, 0 },   // bit 7 ignored
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.ram << " port 00 = " << std::hex << int(c.data));
		sys_machine m("mtx512", mtx_setup(c.ram));
		ASSERT_TRUE(booted(m));
		uint8_t *ram = ram_of(m);
		std::memset(ram, 0x5a, ram_size(m));
		sys_out(m, 0x00, c.data);
		const uint8_t unmapped = uint8_t(device_get_space(m.cpu(), ADDRESS_SPACE_PROGRAM)->unmap);
		const uint8_t rom_byte = c.rom_page < 6 ? uint8_t(0x10 + c.rom_page) : 0x00;
		EXPECT_EQ(sys_peek(m, 0x2000), rom_byte);
		EXPECT_EQ(sys_peek(m, 0x3fff), rom_byte);
		for (const auto &window : { std::make_pair(0x4000u, c.low), std::make_pair(0x8000u, c.high) })
		{
			SCOPED_TRACE(testing::Message() << "at " << std::hex << window.first);
			sys_poke(m, window.first + 0x123, 0xa7);
			if (window.second < 0)
			{
				EXPECT_EQ(sys_peek(m, window.first + 0x123), unmapped);
				continue;
			}
			EXPECT_EQ(ram[window.second + 0x123], 0xa7);
			ram[window.second + 0x3fff] = 0x3c;
			EXPECT_EQ(sys_peek(m, window.first + 0x3fff), 0x3c);
		}
		for (uint32_t i = 0; i < ram_size(m); i++)
			if (ram[i] != 0x5a && ram[i] != 0xa7 && ram[i] != 0x3c)
				FAIL() << "RAM offset " << std::hex << i << " changed";
		// the OS ROM and the ROM page keep no write; C000 up is RAM of its own
		sys_poke(m, 0x0000, 0x00);
		sys_poke(m, 0x2100, 0x00);
		EXPECT_EQ(sys_peek(m, 0x0000), 0xc3) << "our ROM's first JP";
		EXPECT_EQ(sys_peek(m, 0x2100), rom_byte);
		sys_poke(m, 0xc123, 0x99);
		EXPECT_EQ(sys_peek(m, 0xc123), 0x99);
	}
}

// A read of port 00 drops STROBE, a read of port 04 raises it: the byte
// latched through port 04 reaches the printer once.
TEST(Mtx, PrinterStrobeAndStatus)
{
	{
		sys_machine m("mtx512", mtx_setup());
		EXPECT_EQ(sys_in(m, 0x04), 0x0d) << "no paper: busy, paper end, selected";
	}
	sys_setup how = mtx_setup();
	how.media = { { "printer", "out.prn", "" } };
	sys_machine m("mtx512", how);
	ASSERT_TRUE(booted(m));
	EXPECT_EQ(sys_in(m, 0x04), 0x0a) << "online: fault line high, selected";
	sys_out(m, 0x04, 'M');
	EXPECT_EQ(sys_in(m, 0x00), 0xff);
	sys_in(m, 0x04);
	m.run_frames(1);
	sys_out(m, 0x04, 'X');
	sys_in(m, 0x04);   // no falling edge: nothing printed
	m.run_frames(1);
	m.exit();
	EXPECT_EQ(read_file(m.path("out.prn")), "M");
}

// Port 05 selects rows (0 bits); port 05 reads columns 0-7, port 06 columns
// 8-9 in bits 0-1 and the country-code switches in bits 2-3.
TEST(Mtx, KeyboardAndCountryCode)
{
	sys_machine m("mtx512", mtx_setup());
	ASSERT_TRUE(booted(m));
	sys_out(m, 0x05, 0xff);
	EXPECT_EQ(sys_in(m, 0x06), 0xf3) << "both switches On, the rest 1";
	ASSERT_TRUE(sys_set_field(m, "country_code", 0x04, 0x04));
	sys_out(m, 0x05, 0xff);
	EXPECT_EQ(sys_in(m, 0x06), 0xf7);
	ASSERT_TRUE(sys_set_field(m, "country_code", 0x04, 0x00));
	// our ROM scans row 0 into F020 (port 05) and F021 (port 06)
	const struct { input_item_id key; uint8_t lo, hi; } cases[] = {
		{ ITEM_ID_OTHER_SWITCH, 0xff, 0x03 }, { ITEM_ID_1, 0xfe, 0x03 }, { ITEM_ID_3, 0xfd, 0x03 },
		{ ITEM_ID_9_PAD, 0xff, 0x02 }, { ITEM_ID_F1, 0xff, 0x01 }, { ITEM_ID_ESC, 0xff, 0x03 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.key));
		m.press(c.key);
		m.run_frames(2);
		EXPECT_EQ(sys_peek(m, 0xf020), c.lo);
		EXPECT_EQ(sys_peek(m, 0xf021), c.hi);
		m.press(c.key, false);
	}
	m.press(ITEM_ID_ESC);
	m.run_frames(2);
	sys_out(m, 0x05, 0xfd);
	EXPECT_EQ(sys_in(m, 0x05), 0xfe) << "Esc is row 1, column 0";
}

// The RS 128's DART answers at 0C-0F (bit 1 control, bit 0 channel B):
// channel B's vector register reads back; the MTX 512 has nothing there.
TEST(Mtx, Rs128DartPorts)
{
	{
		sys_machine rs("rs128", mtx_setup());
		sys_out(rs, 0x0f, 0x02);
		sys_out(rs, 0x0f, 0x46);
		sys_out(rs, 0x0f, 0x02);
		EXPECT_EQ(sys_in(rs, 0x0f), 0x46);
		sys_out(rs, 0x0e, 0x00);
		EXPECT_EQ(sys_in(rs, 0x0e) & 0x04, 0x04) << "channel A's transmit buffer is empty";
	}
	sys_machine mtx("mtx512", mtx_setup());
	const uint8_t unmapped = uint8_t(sys_io(mtx)->unmap);
	sys_out(mtx, 0x0f, 0x02);
	sys_out(mtx, 0x0f, 0x46);
	sys_out(mtx, 0x0f, 0x02);
	EXPECT_EQ(sys_in(mtx, 0x0f), unmapped);
}

// The tape input, sampled at 44,100 Hz, drives CTC trigger 3: a 1,050 Hz
// square played for a tenth of a second counts 105 falling edges.
TEST(Mtx, TapeInputCountsOnCtcChannelThree)
{
	std::vector<int16_t> square;
	for (int i = 0; i < 44100; i++)
		square.push_back((i / 21) % 2 ? -20000 : 20000);
	sys_setup how = mtx_setup();
	how.media = { { "cassette", "tape.wav", sys_wav_file(square, 44100) } };
	sys_machine m("mtx512", how);
	ASSERT_TRUE(booted(m));
	running_device *cassette = machine_find_device(m, "cassette");
	cassette_change_state(cassette, CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	sys_out(m, 0x0b, 0x45);   // counter, falling edges, a constant follows
	sys_out(m, 0x0b, 0x00);   // 256
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	EXPECT_NEAR(sys_in(m, 0x0b), 256 - 105, 2);
}

/* ----- snapshots ----- */

// A snapshot: layout A (FF, 18 header bytes, address in 16-17) or B (4
// header bytes, address in 0-1); block byte i = i x 3 + 1, remainder byte
// i = i x 7 + 2.
std::string snapshot(bool layout_a, uint16_t address, size_t block, size_t rest)
{
	std::string s(layout_a ? 18 : 4, '\0');
	if (layout_a)
	{
		s[0] = char(0xff);
		s[16] = char(address);
		s[17] = char(address >> 8);
	}
	else
	{
		s[0] = char(address);
		s[1] = char(address >> 8);
	}
	for (size_t i = 0; i < block; i++)
		s += char(i * 3 + 1);
	for (size_t i = 0; i < rest; i++)
		s += char(i * 7 + 2);
	return s;
}

// The block goes to its address and the rest to C000 up, at most to FFFF.
TEST(MtxSnapshot, LayoutsAndBounds)
{
	// clang-format off
	const struct { const char *what; std::string file; uint16_t address; size_t rest; const char *log; } cases[] = {
		{ "layout A",            snapshot(true, 0xd000, 599, 100),    0xd000, 100,    nullptr },
		{ "layout B",            snapshot(false, 0xe000, 599, 40),    0xe000, 40,     nullptr },
		{ "A, block only",       snapshot(true, 0x4000, 599, 0),      0x4000, 0,      nullptr },
		{ "B, block to FFFF",    snapshot(false, 0xfda9, 599, 0),     0xfda9, 0,      nullptr },
		{ "remainder past FFFF", snapshot(true, 0x4000, 599, 0x5000), 0x4000, 0x4000, "4096 bytes past FFFF not loaded" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		sys_setup how = mtx_setup();
		how.media = { { "snapshot", "game.mtb", c.file } };
		sys_machine m("mtx512", how);
		std::memset(ram_of(m), 0x00, ram_size(m));
		for (offs_t a = 0xc000; a < 0xf000; a++)
			sys_poke(m, a, 0x00);
		m.run_frames(40);   // the load comes 0.5 s after the mount
		if (c.log != nullptr)
		{
			EXPECT_NE(m.log().find(c.log), std::string::npos) << m.log();
		}
		for (size_t i = 0; i < 599; i += 37)
			EXPECT_EQ(sys_peek(m, offs_t(c.address + i)), uint8_t(i * 3 + 1)) << i;
		EXPECT_EQ(sys_peek(m, offs_t(c.address + 598)), uint8_t(598 * 3 + 1));
		for (size_t i = 0; i < c.rest; i += 97)
		{
			if (0xc000 + i < c.address || 0xc000 + i >= c.address + 599u)
			{
				EXPECT_EQ(sys_peek(m, offs_t(0xc000 + i)), uint8_t(i * 7 + 2)) << i;
			}
		}
		if (c.rest > 0 && c.rest < 0x1000)
		{
			EXPECT_EQ(sys_peek(m, offs_t(0xc000 + c.rest)), 0);
		}
	}
}

// A file shorter than its header and block, or a block address without
// room for 599 bytes, is refused with a logged line and a failed start.
TEST(MtxSnapshot, BadFilesAreRefused)
{
	// clang-format off
	const struct { const char *what; std::string file; const char *log; } cases[] = {
		{ "A, block address FDAA",   snapshot(true, 0xfdaa, 599, 10), "the system variables at fdaa do not fit" },
		{ "B, block address FF00",   snapshot(false, 0xff00, 599, 0), "the system variables at ff00 do not fit" },
		{ "A, block one byte short", snapshot(true, 0xd000, 598, 0),  "616 bytes, shorter than the 617" },
		{ "A, header only",          snapshot(true, 0xd000, 0, 0),    "18 bytes, shorter than the 617" },
		{ "B, block cut short",      snapshot(false, 0xd000, 300, 0), "304 bytes, shorter than the 603" },
		{ "one byte",                std::string(1, char(0xff)),      "1 bytes, shorter than the 617" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		temp_dir dir;
		sys_write_rom_set(dir, "mtx512", mtx_roms());
		ASSERT_TRUE(dir.write("bad.mtb", c.file));
		int status = 0;
		const std::string out = sys_drux(
			dir.path(), "mtx512 -rompath . -snapshot bad.mtb -video none -nothrottle -seconds_to_run 1 -log", &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
		const std::string log = dir.read("error.log");
		EXPECT_NE(log.find(c.log), std::string::npos) << log;
	}
}

/* ----- sysrun ----- */

// sysrun reads our status byte; the last frame is our Graphics I screen,
// and the tone sent through the latch and strobe sounds at 440 Hz; without
// the strobe the latch alone reaches nothing.
TEST(Mtx, SysrunPictureAndSoundStrobe)
{
	for (bool strobe : { true, false })
	{
		SCOPED_TRACE(strobe ? "with the strobe" : "latch only");
		temp_dir dir;
		sys_write_rom_set(dir, "mtx512", mtx_roms(strobe));
		ASSERT_TRUE(sys_sysrun_passes(dir.path(), "mtx512 -rompath . -status f000 -frames 50 -png final.png -wav out.wav"));
		const sys_picture got = sys_png_picture(dir.path() + "/final.png");
		EXPECT_EQ(sys_picture_difference(got, sys_computed_picture(256, 192, mtxrom::picture_pixel)), "");
		const std::string wav = dir.read("out.wav");
		uint32_t rate = 0;
		const std::vector<int16_t> samples = sys_wav_first_channel(wav, &rate);
		ASSERT_GT(samples.size(), size_t(rate / 10));
		const size_t from = rate / 20;
		if (strobe)
		{
			const double want = 4000000.0 / (32 * mtxrom::tone_divider);
			EXPECT_NEAR(sys_tone_frequency(samples, int(rate), from), want, want / 100);
			EXPECT_GT(sys_tone_level(samples, from), 1000.0);
		}
		else
		{
			EXPECT_LT(sys_tone_level(samples, from), 50.0);
		}
	}
}

} // namespace
