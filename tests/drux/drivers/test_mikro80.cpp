// The Mikro-80 and the Radio-99DM on the stand-in monitor of soviet2rom.h:
// the keyboard mask of each, the Radio-99DM's direct keyboard ports, the
// screen with its attribute layer one position ahead, an rk8 tape read
// back by the monitor's tape routine, and the Radio-99DM's DAC.
#include "soviet2test.h"

#include <gtest/gtest.h>

namespace {

const offs_t STATUS = S2_STATUS_RK;

sys_setup mikro80_setup(const char *system, bool tape)
{
	sys_setup how;
	const bool radio99 = std::string(system) == "radio99";
	how.roms = { { radio99 ? "monrk88.bin" : "mikro80.rom", s2_mikro80_rom(radio99, tape) },
		         { "mikro80.fnt", s2_font(0x800) } };
	return how;
}

// Each pixel row of a cell: the font byte of the character, inverted by
// bit 7 of the next position's attribute.
sys_picture mikro80_screen(sys_machine &m)
{
	const std::vector<uint8_t> font = s2_font(0x800);
	return sys_computed_picture(512, 256, [&](int x, int y) {
		const offs_t i = offs_t((y / 8) * 64 + x / 8);
		uint8_t f = font[size_t(s2_peek(m, 0xe800 + i)) * 8 + size_t(y % 8)];
		if (s2_peek(m, 0xe000 + i + 1) & 0x80)
			f = uint8_t(~f);
		return (f >> (7 - x % 8)) & 1 ? 0xffffffu : 0u;
	});
}

TEST(Mikro80, KeyboardScreenAndAttributes)
{
	const struct { const char *system; uint8_t after_reset, row0; } cases[] = {
		{ "mikro80", 0x7f, 0x7e },   // bit 7 masked off
		{ "radio99", 0xff, 0xfe },   // all eight bits, read without the 8255
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		sys_machine m(c.system, mikro80_setup(c.system, false));
		m.press(ITEM_ID_0);
		ASSERT_TRUE(s2_run_to_status(m, STATUS));
		EXPECT_EQ(s2_peek(m, 0xc010), c.after_reset);
		EXPECT_EQ(s2_peek(m, 0xc011), c.row0);
		EXPECT_EQ(s2_peek(m, 0xe001), 0x80);
		m.run_frames(2);
		const sys_picture frame = sys_frame(m);
		EXPECT_EQ(sys_picture_difference(frame, mikro80_screen(m)), "");
		// E001's bit 7 inverts the first cell of row 0, not the second
		const std::vector<uint8_t> font = s2_font(0x800);
		ASSERT_EQ(frame.width, 512);
		EXPECT_EQ(frame.at(7, 0) & 0xffffff, (font[0] & 1) ? 0u : 0xffffffu);
		EXPECT_EQ(frame.at(15, 0) & 0xffffff, (font[8] & 1) ? 0xffffffu : 0u);
	}
}

TEST(Mikro80, Radio99PortFiveWritesChangeNothing)
{
	sys_machine m("radio99", mikro80_setup("radio99", false));
	m.press(ITEM_ID_A);
	m.run_frames(2);
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	memory_write_byte_8le(io, 0x07, 0xfb);   // row 2
	memory_write_byte_8le(io, 0x05, 0x00);
	EXPECT_EQ(memory_read_byte_8le(io, 0x06), 0xf7) << "A is LINE2 bit 3";
	EXPECT_EQ(memory_read_byte_8le(io, 0x02), 0xff) << "unmapped ports read FF";
}

TEST(Mikro80, Rk8TapeReadBackByTheMonitorRoutine)
{
	std::string file = { '\x40', '\x00', '\x40', '\x1f' };
	for (int i = 0; i < 32; i++)
		file += char(0xff - i * 7);
	sys_setup how = mikro80_setup("mikro80", true);
	how.media = { { "cassette", "prog.rk8", file } };
	sys_machine m("mikro80", how);
	s2_play_tape(m);
	ASSERT_TRUE(s2_run_to_status(m, STATUS, 5)) << "the tape routine never finished";
	for (int i = 0; i < 32; i++)
		ASSERT_EQ(s2_peek(m, offs_t(0x4000 + i)), uint8_t(0xff - i * 7)) << i;
}

TEST(Mikro80, Radio99DacPlaysTheRomSquare)
{
	temp_dir dir;
	const std::vector<uint8_t> rom = s2_mikro80_rom(true, false), font = s2_font(0x800);
	ASSERT_TRUE(dir.write("radio99/monrk88.bin", std::string(rom.begin(), rom.end())));
	ASSERT_TRUE(dir.write("radio99/mikro80.fnt", std::string(font.begin(), font.end())));
	const double want = 2000000.0 / (2 * s2_tone_half(S2_TONE_DELAY_RK));
	EXPECT_NEAR(s2_wav_frequency(dir, "radio99", 2), want, want / 100);
}

} // namespace
