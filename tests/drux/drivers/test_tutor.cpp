// The Tomy Tutor: a system ROM of ours (TMS9995 code from the test emitter,
// checked against the family disassembler) draws a TMS9928A screen, plays an
// SN76489A tone and reads the keyboard through the CRU; the tape interrupt,
// the cassette and mapper ports, the printer port and the cartridge window.
#include "systest.h"
#include "tutorrom.h"
#include "../../emu/cpu/tms9900/tms99listing.h"

#include "emu/cpu/tms9900/tms9900.h"
#include "emu/devintrf.h"

#include <gtest/gtest.h>

namespace {

using namespace tms99emit;
using tutorrom::tutor_program;
using tutorrom::tutor_rom;

// The BASIC ROM stand-in: each byte from its offset.
std::string basic_rom()
{
	std::string bytes(0x4000, 0);
	for (size_t i = 0; i < bytes.size(); i++)
		bytes[i] = char(i ^ (i >> 8) ^ 0x3c);
	return bytes;
}

std::string cartridge(size_t size)
{
	std::string bytes(size, 0);
	for (size_t i = 0; i < size; i++)
		bytes[i] = char((i >> 8) ^ i ^ 0x5a);
	return bytes;
}

sys_setup tutor_setup(std::vector<sys_setup::medium> media = {})
{
	const std::vector<uint8_t> rom = tutor_rom();
	const std::string basic = basic_rom();
	sys_setup how;
	how.roms = { { "tutor1.bin", rom }, { "tutor2.bin", std::vector<uint8_t>(basic.begin(), basic.end()) } };
	how.media = std::move(media);
	return how;
}

const uint32_t tms_colours[16] = { 0x000000, 0x000000, 0x21c842, 0x5edc78, 0x5455ed, 0x7d76fc, 0xd4524d, 0x42ebf5,
	                               0xfc5554, 0xff7978, 0xd4c154, 0xe6ce80, 0x21b03b, 0xc95bba, 0xcccccc, 0xffffff };

sys_picture tutor_picture()
{
	return sys_computed_picture(256, 192, [](int x, int y) {
		const int name = (((y / 8) * 32 + x / 8) & 0xff);
		const int colour = ((name / 8) * 9 + 0x21) & 0xff;
		const int pattern = ((name * 8 + (y & 7)) & 0xff);
		int pen = (pattern & (0x80 >> (x & 7))) ? colour >> 4 : colour & 15;
		return tms_colours[pen == 0 ? 4 : pen];
	});
}

uint16_t reg(sys_machine &m, int n)
{
	return uint16_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + uint32_t(TMS9900_R0 + n)));
}

// A 44.1 kHz tape holding one level throughout.
std::string level_tape(int16_t level)
{
	return sys_wav_file(std::vector<int16_t>(44100 * 2, level), 44100);
}

TEST(Tutor, ProgramEncodingsMatchTheDisassembler)
{
	emitter e = tutor_program();
	const std::vector<uint8_t> image = e.bytes();
	tms99_expect_listing_matches(e, image, TMS99XX_MODEL_TMS9995);
}

TEST(Tutor, RecordAndScreen)
{
	sys_expect_record("tutor", "0", 0, { "Tomy Tutor", "tutor1.bin", "tutor2.bin" });
	sys_machine m("tutor", tutor_setup());
	const game_driver *d = m->gamedrv;
	EXPECT_STREQ(d->description, "Tomy Tutor");
	EXPECT_STREQ(d->year, "1983?");
	EXPECT_STREQ(d->manufacturer, "Tomy");
	EXPECT_EQ(m.cpu()->clock, 10700000u);
	m.run_frames(10);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), tutor_picture()), "");
	// the frame interrupt of the video chip does not reach the CPU
	EXPECT_EQ(reg(m, 0), 0);
}

TEST(Tutor, ValidateAndToneThroughTheProgram)
{
	temp_dir dir;
	int status = 0;
	std::string out = sys_drux(dir.path(), "-validate tutor", &status);
	EXPECT_EQ(status, 0) << out;
	const std::vector<uint8_t> rom = tutor_rom();
	const std::string basic = basic_rom();
	ASSERT_TRUE(dir.write("tutor/tutor1.bin", std::string(rom.begin(), rom.end())));
	ASSERT_TRUE(dir.write("tutor/tutor2.bin", basic));
	out = sys_drux(dir.path(), "tutor -rompath . -video none -nothrottle -seconds_to_run 2 -samplerate 48000 "
	                           "-wavwrite tone.wav",
	               &status);
	ASSERT_EQ(status, 0) << out;
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(dir.read("tone.wav"), &rate);
	ASSERT_FALSE(samples.empty());
	const double expected = 3579545.0 / (32.0 * 0xfe);
	EXPECT_NEAR(sys_tone_frequency(samples, int(rate), rate / 2), expected, expected * 0.01);
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/tutor/final.png"), tutor_picture()), "");
}

// Keys and joysticks read active high on the CRU; lines 4 and 5 carry the
// joysticks too. The program's STCR of byte EC4h sees the same.
TEST(Tutor, KeyboardAndJoysticksOnTheCru)
{
	sys_machine m("tutor", tutor_setup());
	m.run_frames(2);
	for (offs_t line = 0xec0; line <= 0xec7; line++)
		EXPECT_EQ(sys_in(m, line), 0) << std::hex << line;
	const struct
	{
		input_item_id key;
		offs_t        line;
		uint8_t       bits;
	} cases[] = {
		{ ITEM_ID_8_PAD, 0xec4, 0x40 },    // player 1 up
		{ ITEM_ID_O, 0xec4, 0x04 },        // O on LINE4 itself
		{ ITEM_ID_1, 0xec0, 0x01 },        // 1 !
		{ ITEM_ID_SPACE, 0xec6, 0x80 },
		{ ITEM_ID_LSHIFT, 0xec6, 0x04 },   // either Shift
		{ ITEM_ID_RSHIFT, 0xec6, 0x04 },
		{ ITEM_ID_QUOTE, 0xec5, 0x10 },    // : *
		{ ITEM_ID_RIGHT, 0xec7, 0x08 },    // cursor right
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "key " << int(c.key));
		m.press(c.key);
		m.run_frames(2);
		EXPECT_EQ(sys_in(m, c.line), c.bits);
		if (c.line == 0xec4)
		{
			EXPECT_EQ(reg(m, 8) >> 8, c.bits);
		}
		m.press(c.key, false);
	}
	// a joystick and a key of the same line together
	m.press(ITEM_ID_8_PAD);
	m.press(ITEM_ID_O);
	m.run_frames(2);
	EXPECT_EQ(sys_in(m, 0xec4), 0x44);
	EXPECT_EQ(reg(m, 8) >> 8, 0x44);
}

// EE40h turns the tape interrupt on (a second write changes nothing), EE60h
// off, releasing line 1: with a tape held high the INT4 handler counts only
// between them. With the tape low the line stays released.
TEST(Tutor, TapeInterrupt)
{
	for (const int16_t level : { int16_t(12000), int16_t(-12000) })
	{
		SCOPED_TRACE(testing::Message() << "tape level " << level);
		sys_machine m("tutor", tutor_setup({ { "cassette", "tape.wav", level_tape(level) } }));
		m.run_frames(10);   // past the set-up
		EXPECT_EQ(reg(m, 0), 0);
		EXPECT_EQ((reg(m, 9) >> 8) & 1, level > 0 ? 1 : 0);   // CRU byte ED0h
		sys_poke(m, 0xee40, 0);
		m.run_frames(1);
		const uint16_t first = reg(m, 0);
		sys_poke(m, 0xee40, 0);
		m.run_frames(1);
		const uint16_t second = reg(m, 0);
		if (level > 0)
		{
			EXPECT_GT(first, 0);
			EXPECT_GT(second, first);
		}
		else
		{
			EXPECT_EQ(second, 0);
		}
		sys_poke(m, 0xee60, 0);
		m.run_frames(1);
		const uint16_t off = reg(m, 0);
		m.run_frames(3);
		EXPECT_EQ(reg(m, 0), off);
		// a reset turns it off too, releasing line 1
		sys_poke(m, 0xee40, 0);
		m.run_frames(1);
		machine_schedule_soft_reset(m);
		m.run_frames(2);
		const uint16_t after_reset = reg(m, 0);
		m.run_frames(2);
		EXPECT_EQ(reg(m, 0), after_reset);
	}
}

// Which cassette and mapper port writes log; odd or low-bit offsets do
// nothing at all.
TEST(Tutor, PortWritesThatOnlyLog)
{
	sys_machine m("tutor", tutor_setup());
	m.run_frames(1);
	const struct
	{
		offs_t      address;
		const char *log;   // null: nothing logged
	} cases[] = {
		{ 0xee22, "unknown port in src/drux/drivers/tutor.cpp" },
		{ 0xee21, nullptr },
		{ 0xee01, nullptr },
		{ 0xeea0, "ignoring write of 1 to cassette port 2\n" },
		{ 0xee80, "ignoring write of 0 to cassette port 2\n" },
		{ 0xeee0, "ignoring write of 1 to cassette port 3\n" },
		{ 0xee00, nullptr },   // cassette output, not recording
		{ 0xe104, "unknown port in src/drux/drivers/tutor.cpp" },
		{ 0xe100, nullptr },
		{ 0xe105, nullptr },
		{ 0xe802, "unknown port in src/drux/drivers/tutor.cpp" },
		{ 0xe803, nullptr },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << std::hex << c.address);
		m.clear_log();
		sys_poke(m, c.address, 0xff);
		if (c.log == nullptr)
		{
			EXPECT_EQ(m.log(), "");
		}
		else
		{
			EXPECT_NE(m.log().find(c.log), std::string::npos) << m.log();
		}
	}
	m.clear_log();
	EXPECT_EQ(sys_peek(m, 0xe110), 0);
	EXPECT_EQ(m.log(), "");
	EXPECT_EQ(sys_peek(m, 0xe112), 0);
	EXPECT_NE(m.log().find("unknown port in"), std::string::npos);
}

// E820h reads FFh with the printer online and idle, 00h while it is busy
// with a strobed byte, which reaches the file.
TEST(Tutor, PrinterPort)
{
	sys_machine m("tutor", tutor_setup({ { "printer", "out.prn", "" } }));
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, 0xe820), 0xff);
	EXPECT_EQ(sys_peek(m, 0xe821), 0x00);
	sys_poke(m, 0xe810, 'T');
	sys_poke(m, 0xe840, 0x80);
	sys_poke(m, 0xe840, 0x00);
	EXPECT_EQ(sys_peek(m, 0xe820), 0x00);
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, 0xe820), 0xff);
}

// A cartridge loads up to 6000h bytes at E000h of the region; the rest stays
// as it was (size 0: no cartridge). E10Ch shows it at 8000h-BFFFh, E108h the
// BASIC ROM again; a reset leaves the window as it was.
TEST(Tutor, CartridgeWindow)
{
	const size_t sizes[] = { 0, 16, 0x100, 0x5fff, 0x6000, 0x9000 };
	const std::string basic = basic_rom();
	for (const size_t size : sizes)
	{
		SCOPED_TRACE(testing::Message() << "cartridge of " << size << " bytes");
		std::vector<sys_setup::medium> media;
		if (size > 0)
			media.push_back({ "cart", "game.bin", cartridge(size) });
		sys_machine m("tutor", tutor_setup(media));
		const std::string bytes = cartridge(0x6000);
		const uint8_t *region = memory_region_base(m, "maincpu");
		for (size_t i : { size_t(0), size_t(0xff), size_t(0x100), size_t(0x3fff), size_t(0x5ffe), size_t(0x5fff) })
			EXPECT_EQ(region[0xe000 + i], i < size ? uint8_t(bytes[i]) : 0) << std::hex << i;
		EXPECT_EQ(region[0xdfff], 0);   // nothing before the window
		m.run_frames(1);
		EXPECT_EQ(sys_peek(m, 0x8000), uint8_t(basic[0]));
		sys_poke(m, 0xe10c, 0);
		for (offs_t a : { 0x8000u, 0x80ffu, 0x8100u, 0xbfffu })
		{
			const size_t i = a - 0x8000;
			EXPECT_EQ(sys_peek(m, a), i < size ? uint8_t(bytes[i]) : 0) << std::hex << a;
		}
		sys_poke(m, 0x8000, 0x77);   // not writable
		EXPECT_EQ(sys_peek(m, 0x8000), size > 0 ? uint8_t(bytes[0]) : 0);
		machine_schedule_soft_reset(m);
		m.run_frames(1);
		EXPECT_EQ(sys_peek(m, 0x8001), size > 1 ? uint8_t(bytes[1]) : 0);
		sys_poke(m, 0xe108, 0);
		EXPECT_EQ(sys_peek(m, 0x8001), uint8_t(basic[1]));
		EXPECT_EQ(sys_peek(m, 0xbfff), uint8_t(basic[0x3fff]));
	}
}

} // namespace
