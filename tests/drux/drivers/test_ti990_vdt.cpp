// The 911 video display terminal: its CRU bits, cursor, keyboard scan and
// key tables, and its drawing on a small machine of the test's; then on the
// ti990_10 record, a boot ROM of ours that fills the screen and beeps,
// checked through the program's final.png and WAV.
#include "systest.h"
#include "testmachine.h"
#include "ti990rom.h"

#include "drux/video/ti990_911.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/romload.h"
#include "../emu/cpu/tms9900/tms99emit.h"
#include "lib/util/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<int> vdt_lines;
void vdt_int(running_machine *, int state) { vdt_lines.push_back(state); }

ADDRESS_MAP_START(vdt_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(vdt_config)
	MCONFIG_CPU_ADD("maincpu", tms9900_get_info, 3000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vdt_map)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(560, 280)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 559, 0, 279)
	MCONFIG_GFXDECODE(vdt911_gfxdecodeinfo)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_PALETTE_INIT(vdt911_init_palette)
MCONFIG_END

const game_driver ti990vdt = make_test_driver("ti990vdt", vdt_config);

enum
{
	WORD_SELECT = 15,
	KEY_Q = 35, KEY_A = 55, KEY_SHIFT = 74, KEY_REPEAT = 33,
};

// A terminal of the given size and model on the test machine.
class Vdt911 : public ::testing::Test
{
protected:
	Vdt911() : machine(&ti990vdt) {}
	void start(int screen_size = VDT911_SCREEN_1920, int model = VDT911_MODEL_US)
	{
		machine.capture_log().start_steps({ "input", "state", "palette", "render", "timers", "memory", "scheduler" });
		memory_region_alloc(machine, "gfx1", 0x2800, 0);
		std::memset(memory_region_base(machine, "gfx1"), 0xff, 0x2800);
		machine.start_steps({ "gfx", "devices" });
		if (machine->colortable == nullptr)
			vdt911_init_palette(machine, nullptr);
		vdt911_build_fonts(machine);
		params = { screen_size, model, vdt_int };
		vdt911_start_terminal(machine, 0, &params);
		space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_IO);
		vdt_lines.clear();
		std::memset(keys, 0, sizeof(keys));
	}
	void bit(int b, int v) { vdt911_0_cru_w(space, offs_t(b), uint8_t(v)); }
	uint16_t word()
	{
		return uint16_t(vdt911_0_cru_r(space, 0) | (vdt911_0_cru_r(space, 1) << 8));
	}
	int cursor()
	{
		bit(WORD_SELECT, 1);
		const int c = word() & 0x7ff;
		bit(WORD_SELECT, 0);
		return c;
	}
	void set_cursor(int c)
	{
		bit(WORD_SELECT, 1);
		for (int b = 0; b < 11; b++)
			bit(b, (c >> b) & 1);
		bit(WORD_SELECT, 0);
	}
	void put(uint8_t ch)
	{
		for (int b = 0; b < 8; b++)
			bit(b, (ch >> b) & 1);
		bit(8, 0);
		bit(10, 0);
	}
	void acknowledge()
	{
		bit(WORD_SELECT, 1);
		bit(13, 0);
		bit(WORD_SELECT, 0);
	}
	bool ready() { return (word() & 0x8000) != 0; }
	uint8_t code() { return uint8_t((word() >> 8) & 0x7f); }
	void hold(int key, bool down = true)
	{
		if (down)
			keys[key >> 4] |= uint16_t(1 << (key & 15));
		else
			keys[key >> 4] &= uint16_t(~(1 << (key & 15)));
	}
	void scan(int times = 1)
	{
		for (int i = 0; i < times; i++)
			vdt911_scan_keys(machine, 0, keys);
	}
	// The drawn screen's pens.
	std::vector<uint16_t> draw(int lines)
	{
		bitmap_t *bitmap = bitmap_create(560, 10 * lines, BITMAP_FORMAT_INDEXED16);
		bitmap_fill_rect(bitmap, nullptr, 7);
		vdt911_draw(machine, bitmap, 0, 0, 0);
		std::vector<uint16_t> pens;
		for (int y = 0; y < 10 * lines; y++)
			for (int x = 0; x < 560; x++)
				pens.push_back(*bitmap_addr16(bitmap, y, x));
		bitmap_destroy(bitmap);
		return pens;
	}

	test_machine   machine;
	vdt911_params  params{};
	address_space *space = nullptr;
	uint16_t       keys[6];
};

TEST_F(Vdt911, CursorMovesAndWraps)
{
	start(VDT911_SCREEN_1920);
	EXPECT_EQ(cursor(), 0);
	bit(10, 1);
	EXPECT_EQ(cursor(), 2047);
	bit(10, 0);
	EXPECT_EQ(cursor(), 0);
	set_cursor(0x5a5);
	EXPECT_EQ(cursor(), 0x5a5);
	// store and read back through the latch
	put('Z');
	EXPECT_EQ(cursor(), 0x5a6);
	bit(10, 1);
	EXPECT_EQ(word() & 0xff, 'Z');
	// word select 1 reads the previous word select bit
	bit(WORD_SELECT, 1);
	EXPECT_EQ(word() & 0x2000, 0);
	bit(WORD_SELECT, 1);
	EXPECT_EQ(word() & 0x2000, 0x2000);
	bit(WORD_SELECT, 0);
}

TEST_F(Vdt911, CursorWrapsOnA960CharacterScreen)
{
	start(VDT911_SCREEN_960);
	bit(10, 1);
	EXPECT_EQ(cursor(), 1023);
	set_cursor(2047);
	EXPECT_EQ(cursor(), 1023) << "masked to the screen";
}

TEST_F(Vdt911, KeysInterruptsAndAcknowledge)
{
	start();
	hold(KEY_Q);
	scan();
	EXPECT_TRUE(ready());
	EXPECT_EQ(code(), 'q');
	EXPECT_TRUE(vdt_lines.empty()) << "interrupt disabled";
	// enabling the interrupt with a code waiting raises it at once
	bit(12, 1);
	ASSERT_EQ(vdt_lines.size(), 1u);
	EXPECT_EQ(vdt_lines.back(), 1);
	// a second key while the first is unacknowledged waits
	hold(KEY_Q, false);
	hold(KEY_A);
	scan(3);
	EXPECT_EQ(code(), 'q');
	acknowledge();
	EXPECT_FALSE(ready());
	EXPECT_EQ(vdt_lines.back(), 0);
	scan();
	EXPECT_TRUE(ready());
	EXPECT_EQ(code(), 'a');
	EXPECT_EQ(vdt_lines.back(), 1);
	// disabling lowers the line; the acknowledge then calls nothing
	bit(12, 0);
	EXPECT_EQ(vdt_lines.back(), 0);
	const size_t calls = vdt_lines.size();
	acknowledge();
	EXPECT_EQ(vdt_lines.size(), calls);
	// key code bit 7 reads at word select 1, bit 11
	hold(KEY_A, false);
	scan();
	hold(0);   // F1: 0x92
	scan();
	EXPECT_EQ(code(), 0x12);
	bit(WORD_SELECT, 1);
	EXPECT_EQ(word() & 0x8800, 0x8800);
	bit(WORD_SELECT, 0);
}

TEST_F(Vdt911, RepeatEveryFifthScanUntilShiftChanges)
{
	start();
	hold(KEY_REPEAT);
	hold(KEY_Q);
	scan();
	ASSERT_TRUE(ready());
	acknowledge();
	std::vector<int> deliveries;
	for (int i = 1; i <= 15; i++)
	{
		scan();
		if (ready())
		{
			deliveries.push_back(i);
			EXPECT_EQ(code(), 'q');
			acknowledge();
		}
	}
	EXPECT_EQ(deliveries, (std::vector<int>{ 5, 10, 15 }));
	// unacknowledged, the repeat waits for the CPU
	for (int i = 0; i < 5; i++)
		scan();
	ASSERT_TRUE(ready());
	scan(7);
	acknowledge();
	scan();
	EXPECT_TRUE(ready()) << "held at the point of delivery";
	acknowledge();
	// SHIFT pressed while holding stops the repeat until release
	hold(KEY_SHIFT);
	scan(20);
	EXPECT_FALSE(ready());
	hold(KEY_Q, false);
	scan();
	hold(KEY_Q);
	scan();
	EXPECT_TRUE(ready());
	EXPECT_EQ(code(), 'Q');
}

TEST_F(Vdt911, KeyTables)
{
	start();
	struct row
	{
		int model, state, key;
		uint8_t code;
	};
	const row rows[] = {
		{ 0, 0, KEY_Q, 'q' },       { 0, 1, KEY_Q, 'Q' },         { 0, 3, KEY_Q, 0x11 },
		{ 0, 2, 14, '!' },          { 0, 3, 17, 0xa1 },           { 0, 2, 26, '=' },
		{ 0, 3, 64, '{' },          { 0, 2, 45, 0x8a },           { 0, 0, 87, '.' },
		{ 2, 0, KEY_Q, 'a' },       { 2, 3, KEY_A, 0x11 },        { 2, 2, 81, ':' },
		{ 2, 0, 87, ',' },          { 3, 0, 40, 'z' },            { 3, 0, 75, 'y' },
		{ 3, 2, 24, '_' },          { 3, 3, 23, 0 },              { 3, 0, 90, 0x0d },
		{ 4, 0, 40, 'y' },          { 4, 3, 21, 0 },              { 5, 0, 26, 0x27 },
		{ 5, 0, 64, '{' },          { 6, 0, 66, '\\' },           { 6, 2, 66, 0 },
		{ 6, 4, KEY_A, 0xc1 },      { 6, 5, 75, 0xaf },           { 6, 4, 45, 0x88 },
		{ 6, 5, 45, 0x8a },         { 6, 4, 88, 0 },              { 7, 0, 14, '&' },
		{ 7, 2, 14, '1' },          { 7, 3, 21, '<' },            { 7, 0, 84, '=' },
		{ 1, 0, 89, ' ' },          { 1, 3, 74, 0 },
	};
	for (const row &c : rows)
		EXPECT_EQ(vdt911_key_code(c.model, c.state, c.key), c.code)
			<< "model " << c.model << " state " << c.state << " key " << c.key;
}

TEST_F(Vdt911, KatakanaLockOnModel6)
{
	start(VDT911_SCREEN_1920, VDT911_MODEL_JAPANESE);
	hold(90);   // katakana lock
	scan();
	hold(90, false);
	hold(KEY_A);
	scan();
	bit(WORD_SELECT, 1);
	const uint16_t w1 = word();
	bit(WORD_SELECT, 0);
	EXPECT_EQ(((w1 & 0x0800) ? 0x80 : 0) | code(), 0xc1);
	acknowledge();
	hold(KEY_A, false);
	hold(88);   // back to the Latin states
	scan();
	hold(88, false);
	hold(KEY_A);
	scan();
	EXPECT_EQ(code(), 'a');
}

TEST_F(Vdt911, DisplayEnableCursorAndIntensity)
{
	start(VDT911_SCREEN_960);
	put('A');
	EXPECT_EQ(draw(12), std::vector<uint16_t>(560 * 120, 0)) << "display off: pen 0 only";
	bit(14, 1);
	const std::vector<uint16_t> on = draw(12);
	const uint8_t *gfx = memory_region_base(machine, "gfx1");
	const auto cell_pens = [&](const std::vector<uint16_t> &pens, int column) {
		std::vector<uint16_t> cell;
		for (int y = 0; y < 10; y++)
			for (int x = 0; x < 7; x++)
				cell.push_back(pens[size_t(y) * 560 + size_t(7 * column + x)]);
		return cell;
	};
	const auto expect_cell = [&](const uint8_t *glyph, int colour) {
		std::vector<uint16_t> cell;
		for (int y = 0; y < 10; y++)
			for (int x = 0; x < 7; x++)
				cell.push_back(uint16_t(2 * colour + ((glyph[y] >> (6 - x)) & 1)));
		return cell;
	};
	EXPECT_EQ(cell_pens(on, 0), expect_cell(gfx + 'A' * 10, 0));
	// the cursor cell (1), shown without blinking
	set_cursor(1);
	bit(WORD_SELECT, 1);
	bit(12, 1);
	bit(WORD_SELECT, 0);
	EXPECT_EQ(cell_pens(draw(12), 1), expect_cell(gfx, 2)) << "an empty cell: code 0";
	// bit 7 in low intensity only with dual intensity on
	set_cursor(2);
	put(0x80 | 'B');
	EXPECT_EQ(cell_pens(draw(12), 2), expect_cell(gfx + 'B' * 10, 0));
	bit(13, 1);
	EXPECT_EQ(cell_pens(draw(12), 2), expect_cell(gfx + 'B' * 10, 1));
}

TEST_F(Vdt911, Model6ShowsKatakanaForTheHighHalf)
{
	start(VDT911_SCREEN_1920, VDT911_MODEL_JAPANESE);
	bit(14, 1);
	bit(13, 1);
	put(0xc1);
	const std::vector<uint16_t> pens = draw(24);
	const uint8_t *katakana = memory_region_base(machine, "gfx1") + 8960 + 0x41 * 10;
	int lit = 0;
	for (int y = 0; y < 10; y++)
		for (int x = 0; x < 7; x++)
		{
			const int on = (katakana[y] >> (6 - x)) & 1;
			lit += on;
			EXPECT_EQ(pens[size_t(y) * 560 + size_t(x)], 2 + on) << x << "," << y;
		}
	EXPECT_GT(lit, 8) << "a glyph, not a blank";
	// the Latin 'A' differs from it
	EXPECT_NE(std::memcmp(katakana, memory_region_base(machine, "gfx1") + 7680 + 0x41 * 10, 10), 0);
}

TEST_F(Vdt911, CharacterSets)
{
	start();
	const uint8_t *gfx = memory_region_base(machine, "gfx1");
	const auto glyph = [&](int model_start, int code) { return std::string((const char *)gfx + model_start + code * 10, 10); };
	// bit 7 of every row is clear; 0x00 is one row, 0x07 eight
	for (int i = 0; i < 0x2800; i++)
		ASSERT_EQ(gfx[i] & 0x80, 0) << i;
	EXPECT_EQ(glyph(0, 0x00), std::string(9, '\0') + "\x7f");
	EXPECT_EQ(glyph(0, 0x07), std::string(2, '\0') + std::string(8, '\x7f'));
	// the national sets replace their own characters only
	EXPECT_NE(glyph(1280, 0x23), glyph(0, 0x23)) << "pound sign";
	EXPECT_EQ(glyph(1280, 0x24), glyph(0, 0x24));
	EXPECT_NE(glyph(2560, 0x7e), glyph(0, 0x7e)) << "sharp s";
	EXPECT_NE(glyph(7680, 0x5c), glyph(0, 0x5c)) << "yen sign";
	EXPECT_NE(glyph(6400, 0x40), glyph(0, 0x40)) << "a grave";
	for (int c = 0x21; c < 0x7f; c++)
		EXPECT_NE(glyph(0, c), std::string(10, '\0')) << "glyph " << c;
}

/* ----- on the ti990_10 record ----- */

using namespace tms99emit;

// The screen of our boot ROM: text, a low-intensity word, graphic
// characters and the cursor.
struct screen_text
{
	int         address;
	std::string text;
};
const screen_text boot_screen[] = {
	{ 0, "TI 990/10 911 VDT" },
	{ 80, "0123456789 abcdefghijklmnopqrstuvwxyz !\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~" },
	{ 160, std::string("\x80\x01\x02\x03\x04\x05\x06\x07\x08\x0c\x0f\x13\x1f", 13) },
	{ 1920 - 13, std::string("\xcc\xcf\xd7 INTENSITY", 13) },
};
constexpr int BOOT_CURSOR = 5 * 80 + 3;

// The boot ROM: writes the screen through the CRU, shows the cursor, then
// beeps without end. Workspace at 0100h, the strings after the code.
emitter boot_rom()
{
	emitter e(0xfc00);
	e.label("boot");
	e("li", 12, 0x0100);        // CRU base: bit 80h
	e("sbo", 14);               // display enable
	e("sbo", 13);               // dual intensity
	e("sbz", 11);               // no blinking
	e("li", 3, "strings");
	e.label("next");
	e("mov", INC(3), R(2));     // cursor address, -1 ends
	e("jlt", "cursor");
	e("sbo", 15);
	e("ldcr", R(2), 11);
	e("sbz", 15);
	e("mov", INC(3), R(4));     // length
	e.label("char");
	e("ldcr", INC(3), 8);
	e("sbo", 8);
	e("sbz", 10);
	e("dec", R(4));
	e("jne", "char");
	e("inc", R(3));             // to the next even address
	e("andi", 3, 0xfffe);
	e("jmp", "next");
	e.label("cursor");
	e("li", 2, BOOT_CURSOR);
	e("sbo", 15);
	e("ldcr", R(2), 11);
	e("sbo", 12);               // display cursor
	e.label("beep");
	e("sbo", 14);
	e("jmp", "beep");
	e.label("strings");
	for (const screen_text &s : boot_screen)
	{
		e.word(uint16_t(s.address));
		e.word(uint16_t(s.text.size()));
		for (size_t i = 0; i < s.text.size(); i += 2)
			e.word(uint16_t((uint8_t(s.text[i]) << 8) | (i + 1 < s.text.size() ? uint8_t(s.text[i + 1]) : 0)));
	}
	e.word(0xffff);
	e.org(0xfffc);   // LOAD vector
	e.word(0x0100);
	e.word("boot");
	return e;
}

TEST_F(Vdt911, BootRomDrawsTheScreenAndBeepsThroughTheProgram)
{
	start();   // the project's font, as the test's picture draws it
	const uint8_t *gfx = memory_region_base(machine, "gfx1");
	uint8_t display[1920] = {};
	for (const screen_text &s : boot_screen)
		for (size_t i = 0; i < s.text.size(); i++)
			display[size_t(s.address) + i] = uint8_t(s.text[i]);
	const uint32_t rgb[3] = { 0x000000, 0xc0c0c0, 0xffffff };
	const uint8_t table[8] = { 0, 2, 0, 1, 2, 0, 2, 1 };
	const sys_picture want = sys_computed_picture(560, 280, [&](int x, int y) -> uint32_t {
		if (y >= 240)
			return 0;   // below the 24 lines: never drawn
		const int address = (y / 10) * 80 + x / 7;
		const uint8_t byte = display[address];
		const int colour = ((byte & 0x80) ? 1 : 0) + (address == BOOT_CURSOR ? 2 : 0);
		const int on = (gfx[(byte & 0x7f) * 10 + y % 10] >> (6 - x % 7)) & 1;
		return rgb[table[2 * colour + on]];
	});

	temp_dir dir;
	emitter rom_program = boot_rom();
	for (const auto &rom : ti990rom::ti990_10_roms(rom_program))
		ASSERT_TRUE(dir.write("ti990_10/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "ti990_10 -rompath . -video none -nothrottle -seconds_to_run 2 "
	                                             "-samplerate 48000 -wavwrite tone.wav",
	                                 &status);
	ASSERT_EQ(status, 0) << out;
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/ti990_10/final.png"), want), "");
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(dir.read("tone.wav"), &rate);
	ASSERT_FALSE(samples.empty());
	EXPECT_NEAR(sys_tone_frequency(samples, int(rate), rate / 2), 2000.0, 20.0);
}

} // namespace
