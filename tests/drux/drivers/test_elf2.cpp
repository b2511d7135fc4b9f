// The ELF II on programs of ours (CDP1802 code hand-encoded): the keypad
// latch through the MM74C923, the two digits, the front-panel modes and
// memory protect, a display program keyed in byte by byte whose CDP1861
// picture is the RAM, quickloads at and past the RAM's size, and the save
// state.
#include "elf2prog.h"
#include "systest.h"

#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/output.h"
#include "emu/render.h"
#include "emu/ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const std::vector<uint8_t> &display_program = elf2_display_program();

int digit(int n) { return output_read_indexed_value("digit", n); }
uint8_t keypad_latch(sys_machine &m) { return sys_in(m, 4); }
int cpu_mode(sys_machine &m) { return static_cast<cdp1802_cpustate *>(cpu_get_context(m.cpu()))->mode; }

// A key held for three frames (past the 10 ms bounce mask), then released.
void key(sys_machine &m, input_item_id item)
{
	m.press(item);
	m.run_frames(3);
	m.press(item, false);
	m.run_frames(2);
}

void hex_key(sys_machine &m, int value)
{
	key(m, value < 10 ? input_item_id(ITEM_ID_0 + value) : input_item_id(ITEM_ID_A + value - 10));
}

// The RUN, LOAD and M/P toggles, and the INPUT button.
void toggle(sys_machine &m, input_item_id item) { key(m, item); }

const uint8_t segments[16] = { 0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07,
	                           0x7f, 0x67, 0x77, 0x7c, 0x39, 0x5e, 0x79, 0x71 };

TEST(Elf2, KeypadShiftsIntoTheLatchAndPortFourShowsIt)
{
	sys_machine m("elf2");
	m.run_frames(2);
	toggle(m, ITEM_ID_L);
	hex_key(m, 1);
	hex_key(m, 2);
	EXPECT_EQ(keypad_latch(m), 0x12);
	EXPECT_EQ(digit(0), segments[1]) << "LOAD on: the latch on the digits";
	EXPECT_EQ(digit(1), segments[2]);
	hex_key(m, 3);
	EXPECT_EQ(keypad_latch(m), 0x23);
	hex_key(m, 0xe);
	EXPECT_EQ(keypad_latch(m), 0x3e);

	sys_out(m, 4, 0x5a);
	EXPECT_EQ(digit(0), segments[5]);
	EXPECT_EQ(digit(1), segments[0xa]);
	sys_out(m, 4, 0x00);
	EXPECT_EQ(digit(0), segments[0]) << "zeros are not blanked";
	EXPECT_EQ(digit(1), segments[0]);
}

TEST(Elf2, SwitchesSelectTheModeAndGuardMemory)
{
	sys_machine m("elf2");
	m.run_frames(2);
	EXPECT_EQ(cpu_mode(m), CDP1802_MODE_RESET) << "RUN and LOAD off";
	// clang-format off
	const struct { input_item_id toggled; int mode; const char *shown; } steps[] = {
		{ ITEM_ID_L, CDP1802_MODE_LOAD, "LOAD" },    // LOAD on
		{ ITEM_ID_R, CDP1802_MODE_PAUSE, "PAUSE" },  // RUN and LOAD on
		{ ITEM_ID_L, CDP1802_MODE_RUN, "RUN" },      // RUN alone
		{ ITEM_ID_R, CDP1802_MODE_RESET, "RESET" },
	};
	// clang-format on
	for (const auto &s : steps)
	{
		toggle(m, s.toggled);
		EXPECT_EQ(cpu_mode(m), s.mode) << s.mode;
		// the new mode is shown, and not again while it stays
		EXPECT_STREQ(ui_popup_text(), s.shown);
		ui_popup_time(0, "-");
		m.run_frames(1);
		EXPECT_STREQ(ui_popup_text(), "-") << s.shown;
	}

	// writes: ignored with LOAD off, stored with LOAD on, shown but not
	// stored with M/P on as well
	const uint8_t before = sys_peek(m, 0x40);
	sys_poke(m, 0x40, 0x55);
	EXPECT_EQ(sys_peek(m, 0x40), before) << "LOAD off";
	toggle(m, ITEM_ID_L);
	sys_poke(m, 0x40, 0x55);
	EXPECT_EQ(sys_peek(m, 0x40), 0x55);
	EXPECT_EQ(digit(0), segments[5]);
	toggle(m, ITEM_ID_M);
	sys_poke(m, 0x40, 0x37);
	EXPECT_EQ(sys_peek(m, 0x40), 0x55) << "memory protect";
	EXPECT_EQ(digit(0), segments[5]) << "the byte in RAM is shown";
	EXPECT_EQ(sys_peek(m, 0x140), 0x55) << "addresses wrap at 256";
}

// The RAM as the CDP1861 shows it: line y of the 128 display lines holds
// bytes 8y..8y+7 (AND 0xFF), from the first display line's left edge on.
constexpr int DISPLAY_X = 16, DISPLAY_Y = 64;

sys_picture ram_picture(const std::vector<uint8_t> &ram)
{
	return sys_computed_picture(100, 246, [&](int x, int y) {
		const int line = y - DISPLAY_Y, column = x - DISPLAY_X;
		if (line < 0 || line >= 128 || column < 0 || column >= 64)
			return 0u;
		const uint8_t byte = ram[size_t((line * 8 + column / 8) & 0xff)];
		return (byte << (column % 8)) & 0x80 ? 0xffffffu : 0u;
	});
}

TEST(Elf2, KeyedInDisplayProgramShowsTheRam)
{
	sys_machine m("elf2");
	m.run_frames(2);
	toggle(m, ITEM_ID_L);
	for (uint8_t byte : display_program)
	{
		hex_key(m, byte >> 4);
		hex_key(m, byte & 0x0f);
		key(m, ITEM_ID_ENTER);
		ASSERT_EQ(digit(0), segments[byte >> 4]);
	}
	std::vector<uint8_t> ram = sys_main_ram(m);
	ASSERT_TRUE(std::equal(display_program.begin(), display_program.end(), ram.begin())) << "the bytes keyed in";
	EXPECT_EQ(ram[display_program.size()], 0xcd) << "the RAM's fill past them";
	toggle(m, ITEM_ID_L);
	toggle(m, ITEM_ID_R);
	m.run_frames(5);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), ram_picture(ram)), "");
}

std::string bytes_of(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

// Started with RUN on from the settings file, as the bench runs it.
TEST(Elf2, QuickloadedProgramRunsAndItsStateRoundTrips)
{
	std::vector<uint8_t> image = display_program;
	image.resize(256, 0x3c);
	sys_setup how;
	how.media = { { "quickload", "full.bin", bytes_of(image) } };
	how.files = { { "elf2.cfg", elf2_run_config() } };
	sys_machine m("elf2", how);
	EXPECT_EQ(sys_main_ram(m), image) << "256 bytes load";
	m.run_frames(5);
	EXPECT_EQ(cpu_mode(m), CDP1802_MODE_RUN);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), ram_picture(image)), "");
	expect_state_round_trip(m, 100);
}

// SEQ lights the Q LED; the built-in layout gives the digits' view and the
// picture's.
TEST(Elf2, QLedAndTheLayoutsViews)
{
	sys_setup how;
	how.media = { { "quickload", "seq.bin", bytes_of({ 0x7b, 0x30, 0x01 }) } };   // SEQ; BR 01
	how.files = { { "elf2.cfg", elf2_run_config() } };
	sys_machine m("elf2", how);
	EXPECT_EQ(output_read_indexed_value("led", 0), 0);
	m.run_frames(2);
	EXPECT_EQ(output_read_indexed_value("led", 0), 1);
	render_target *target = render_target_alloc(m, nullptr, 0);
	ASSERT_NE(target, nullptr);
	std::vector<std::string> views;
	for (int i = 0; render_target_get_view_name(target, i) != nullptr; i++)
		views.push_back(render_target_get_view_name(target, i));
	render_target_free(target);
	EXPECT_NE(std::find(views.begin(), views.end(), "Standard"), views.end());
	EXPECT_NE(std::find(views.begin(), views.end(), "CDP1861"), views.end());
}

} // anonymous namespace
