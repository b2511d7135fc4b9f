// The UT-88 mini and the UT-88 on the stand-in ROMs of soviet2rom.h: the
// digits and keypad tables, the monitor window, the keyboard rows, the
// character screen with its borrowed bit 7, an rku tape read back by our
// monitor's tape routine, and the DAC's square through sysrun -wav.
#include "soviet2test.h"

#include "drux/formats/rk_cas.h"
#include "emu/output.h"

#include <gtest/gtest.h>

namespace {

const offs_t STATUS = S2_STATUS_RK;

std::vector<uint8_t> key_table(uint8_t x)
{
	std::vector<uint8_t> t(0x100);
	for (int i = 0; i < 0x100; i++)
		t[size_t(i)] = uint8_t(i ^ x);
	return t;
}

sys_setup mini_setup()
{
	sys_setup how;
	how.roms = { { "ut88mini.rom", s2_ut88mini_rom() }, { "ut88key1.rom", key_table(0xa5) }, { "ut88key2.rom", key_table(0x3b) } };
	return how;
}

sys_setup ut88_setup(bool tape)
{
	sys_setup how;
	how.roms = { { "ut88.rom", s2_ut88_rom(tape) }, { "ut88.fnt", s2_font(0x800) } };
	return how;
}

// A file of the family: start, end, the bytes, a two-byte trailer.
std::string rk_file(unsigned start, const std::vector<uint8_t> &data)
{
	const unsigned end = start + unsigned(data.size()) - 1;
	std::string f = { char(start >> 8), char(start), char(end >> 8), char(end) };
	f.append(data.begin(), data.end());
	return f + std::string("\x12\x34", 2);
}

TEST(Ut88Mini, DigitsShowTheLatchedNibbles)
{
	sys_machine m("ut88mini", mini_setup());
	ASSERT_TRUE(s2_run_to_status(m, STATUS));
	m.run_frames(3);
	// 9002 = 12, 9001 = 34, 9000 = 56; the write at 9003 changes nothing
	const int32_t want[6] = { 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d };
	for (int n = 0; n < 6; n++)
		EXPECT_EQ(output_read_indexed_value("digit", n), want[n]) << "digit" << n;
}

// K1 = index xor A5, K2 = index xor 3B: K2's bit 3 chooses between them.
TEST(Ut88Mini, KeypadCodeFromTheTwoTables)
{
	const struct { const char *what; std::vector<input_item_id> keys; uint8_t code; } cases[] = {
		{ "no key: K1[FF]", {}, 0x5a },
		{ "3: K1[F7]", { ITEM_ID_3 }, 0x52 },
		{ "B: K2[F7] has bit 3", { ITEM_ID_B }, 0xcc },
		{ "9: K2[FD] without bit 3, K1[FF]", { ITEM_ID_9 }, 0x5a },
		{ "Backspace", { ITEM_ID_BACKSPACE }, 0x80 },
		{ "0 and Backspace", { ITEM_ID_0, ITEM_ID_BACKSPACE }, 0x10 },
	};
	sys_machine m("ut88mini", mini_setup());
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	for (const auto &c : cases)
	{
		m.release_all();
		for (input_item_id key : c.keys)
			m.press(key);
		m.run_frames(2);
		EXPECT_EQ(memory_read_byte_8le(io, 0xa0), c.code) << c.what;
	}
	EXPECT_EQ(memory_read_byte_8le(io, 0x10), 0x00) << "other ports read 0";
}

// The picture: code = byte AND 7F with bit 7 of the next byte (the last of
// the last row from E800 + 700).
sys_picture ut88_screen(sys_machine &m)
{
	std::vector<uint8_t> v(0x800);
	for (offs_t i = 0; i < 0x800; i++)
		v[i] = s2_peek(m, 0xe800 + i);
	const std::vector<uint8_t> font = s2_font(0x800);
	return sys_computed_picture(512, 224, [&](int x, int y) {
		const int i = (y / 8) * 64 + x / 8;
		const uint8_t code = uint8_t((v[size_t(i)] & 0x7f) | (v[size_t(i + 1) & 0x7ff] & 0x80));
		return (font[size_t(code) * 8 + size_t(y % 8)] >> (7 - x % 8)) & 1 ? 0xffffffu : 0u;
	});
}

TEST(Ut88, MonitorWindowKeyboardAndScreen)
{
	sys_machine m("ut88", ut88_setup(false));
	m.press(ITEM_ID_0);
	m.press(ITEM_ID_LSHIFT);
	m.run_frames(1);
	ASSERT_TRUE(s2_run_to_status(m, STATUS));
	EXPECT_EQ(s2_peek(m, 0xc013), 0x00) << "RAM, not the monitor, at 0000 after 10 us";
	EXPECT_EQ(s2_peek(m, 0xf800), 0xc3) << "the monitor at F800";
	EXPECT_EQ(s2_peek(m, 0xc010), 0xff) << "no row selected";
	EXPECT_EQ(s2_peek(m, 0xc011), 0x7e) << "row 0: the 0 key, bit 7 unconnected reads 0";
	EXPECT_EQ(s2_peek(m, 0xc012), 0x03) << "LINE8: Shift held, bits 3-7 read 0";
	EXPECT_EQ(s2_peek(m, 0xf000), 0x00) << "F000-F3FF unmapped reads 0";
	m.run_frames(2);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), ut88_screen(m)), "");
}

TEST(Ut88, SoundPortDrivesTheTapeOutput)
{
	sys_machine m("ut88", ut88_setup(false));
	running_device *cassette = machine_find_device(m, "cassette");
	cassette_change_state(cassette, CASSETTE_RECORD, CASSETTE_MASK_UISTATE);
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	for (const auto &c : { std::make_pair(0x01, 1.0), std::make_pair(0xfe, -1.0) })
	{
		memory_write_byte_8le(io, 0xa1, uint8_t(c.first));
		EXPECT_NEAR(cassette_input(cassette), c.second, 1e-6) << c.first;
	}
}

TEST(Ut88, RkuTapeReadBackByTheMonitorRoutine)
{
	std::vector<uint8_t> data;
	for (int i = 0; i < 40; i++)
		data.push_back(uint8_t(i * 29 + 0xe6));
	sys_setup how = ut88_setup(true);
	how.media = { { "cassette", "prog.rku", rk_file(0x3000, data) } };
	sys_machine m("ut88", how);
	s2_play_tape(m);
	ASSERT_TRUE(s2_run_to_status(m, STATUS, 5)) << "the tape routine never finished";
	for (size_t i = 0; i < data.size(); i++)
		ASSERT_EQ(s2_peek(m, offs_t(0x3000 + i)), data[i]) << i;
	EXPECT_EQ(s2_peek(m, offs_t(0x3000 + data.size())), 0x00) << "nothing past the end address";
}

TEST(Ut88, DacPlaysTheRomSquare)
{
	temp_dir dir;
	const std::vector<uint8_t> rom = s2_ut88_rom(false), font = s2_font(0x800);
	ASSERT_TRUE(dir.write("ut88/ut88.rom", std::string(rom.begin(), rom.end())));
	ASSERT_TRUE(dir.write("ut88/ut88.fnt", std::string(font.begin(), font.end())));
	const double want = 2000000.0 / (2 * s2_tone_half(S2_TONE_DELAY_RK));
	EXPECT_NEAR(s2_wav_frequency(dir, "ut88", 2), want, want / 100);
}

} // namespace
