// The CompJU+TEr family on hand-encoded UB8830D programs of ours
// (tests/support/gdr2rom.h, checked against our Z8 disassembler): the
// 64 x 64 and 128 x 128 bitmaps, the ES 4.0 bit planes and their colours,
// the keyboard rows read through their mirror and port 3's tape and printer
// bits, as the programs read them.
#include "gdr2rom.h"
#include "handcode.h"
#include "inputfields.h"
#include "systest.h"

#include "drux/devices/cassette.h"
#include "emu/cpu/z8/z8dasm.h"
#include "emu/state.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const uint32_t BLACK = 0xff000000u, WHITE = 0xffffffffu;

sys_setup jtc_setup(const gdr2rom::z8_program &program)
{
	hand_check(program.lines(), z8_disassemble);
	sys_setup how;
	how.roms = { { "u883rom.bin", hand_image(program.lines(), 0x800, 0, 0xff) } };
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }

struct bitmap_case
{
	const char *system;
	uint16_t    video, size;
	int         width;
};

// 0x01 in the bitmap's first byte lights the top-left pixel alone.
TEST(JtcScreen, FirstByteBitZeroIsTheTopLeftPixel)
{
	const bitmap_case cases[] = { { "jtc", 0xfe00, 0x200, 64 },
		                          { "jtces88", 0xfe00, 0x200, 64 },
		                          { "jtces23", 0xf800, 0x800, 128 } };
	for (const bitmap_case &c : cases)
	{
		SCOPED_TRACE(c.system);
		sys_machine m(c.system, jtc_setup(gdr2rom::jtc_program(c.video, c.size)));
		m.run_frames(3);
		const sys_picture want =
		    sys_computed_picture(c.width, c.width, [](int x, int y) { return x == 0 && y == 0 ? WHITE : BLACK; });
		EXPECT_EQ("", sys_picture_difference(sys_frame(m), want));
	}
}

// All four planes take FF with F0 selected (colour 15); none selected
// reads 0; 63FF selects by bits 4-7 alone (0x3F: blue and the fourth plane).
TEST(JtcScreen, Es40PlanesSelectedThroughTheBankRegister)
{
	sys_machine m("jtces40", jtc_setup(gdr2rom::jtces40_program()));
	m.run_frames(3);
	EXPECT_EQ(0x00, peek(m, 0xe003)) << "no plane selected";
	EXPECT_EQ(0xff, peek(m, 0xe004)) << "blue and the fourth plane";
	const uint8_t *bank = nullptr;
	for (int i = 0; i < state_save_get_reg_count(m) && bank == nullptr; i++)
	{
		void *data = nullptr;
		const char *name = state_get_indexed_entry(m, i, &data, nullptr, nullptr);
		if (name != nullptr && std::string(name).find("state->video_bank") != std::string::npos)
			bank = static_cast<const uint8_t *>(data);
	}
	ASSERT_NE(nullptr, bank) << "state->video_bank is saved";
	EXPECT_EQ(0x30, *bank) << "bits 4-7 of 0x3F";
	const uint32_t colour3 = 0xff5555ffu;
	const sys_picture want = sys_computed_picture(320, 192, [&](int x, int y) {
		if (y != 0 || x >= 16)
			return BLACK;
		return x < 8 ? WHITE : x < 12 ? colour3 : BLACK;
	});
	EXPECT_EQ("", sys_picture_difference(sys_frame(m), want));
}

// The sixteen entries: red 8, green 4, blue 2 at 0xAA, the fourth plane
// adding 0x55 to each.
TEST(JtcScreen, Es40PaletteHasSixteenColours)
{
	sys_machine m("jtces40", jtc_setup(gdr2rom::jtces40_program()));
	const struct { uint32_t index, rgb; } cases[] = {
		{ 0, 0x000000 }, { 1, 0x555555 }, { 2, 0x0000aa }, { 4, 0x00aa00 }, { 8, 0xaa0000 },
		{ 7, 0x55ffff }, { 14, 0xaaaaaa }, { 15, 0xffffff },
	};
	for (const auto &c : cases)
		EXPECT_EQ(c.rgb, palette_entry_list_raw(m->palette)[c.index] & 0xffffff) << c.index;
}

// Row Y5 at 7005 and through the mirror at 7F05; keys low in bits 4-7.
TEST(JtcKeyboard, RowFiveReadsThroughItsMirror)
{
	for (const char *system : { "jtc", "jtces40" })
	{
		SCOPED_TRACE(system);
		const gdr2rom::z8_program program = std::string(system) == "jtc" ? gdr2rom::jtc_program(0xfe00, 0x200)
		                                                                : gdr2rom::jtces40_program();
		sys_machine m(system, jtc_setup(program));
		m.run_frames(2);
		EXPECT_EQ(0xff, peek(m, 0xe000));
		m.press(ITEM_ID_R);   // Y5 bit 5
		m.run_frames(2);
		EXPECT_EQ(0xdf, peek(m, 0xe000));
		EXPECT_EQ(0xdf, peek(m, 0xe001));
		EXPECT_EQ(0xff, peek(m, 0x7000)) << "jtc has no row Y0";
	}
}

// Only the keys each layout names carry a name; the menu names the others
// by what they type.
TEST(JtcKeyboard, KeysAreNamedOnlyWhereTheLayoutNamesThem)
{
	const named_keys jtc = { { { "Y1", 0x10 }, "\xe2\x86\x91 \xe2\x86\x93" },
		                     { { "Y1", 0x20 }, "\xe2\x86\x90 \xe2\x86\x92" },
		                     { { "Y1", 0x40 }, "SHIFT" },
		                     { { "Y1", 0x80 }, "SPACE" },
		                     { { "Y12", 0x10 }, "CLR" },
		                     { { "Y12", 0x80 }, "ENTER" } };
	expect_key_names("jtc", jtc);
	expect_key_names("jtces88", jtc);
	expect_key_names("jtces23", { { { "Y0", 0x40 }, "CONTROL" },
	                              { { "Y0", 0x80 }, "SHIFT" },
	                              { { "Y11", 0x80 }, "RET" },
	                              { { "Y12", 0x80 }, "SPACE" },
	                              { { "Y13", 0x40 }, "\xe2\x86\x90" },
	                              { { "Y14", 0x20 }, "\xe2\x86\x91" },
	                              { { "Y14", 0x80 }, "\xe2\x86\x93" },
	                              { { "Y15", 0x40 }, "\xe2\x86\x92" } });
	expect_key_names("jtces40", { { { "Y1", 0x20 }, "SHT3" },
	                              { { "Y1", 0x40 }, "SHT2" },
	                              { { "Y1", 0x80 }, "SHT1" },
	                              { { "Y11", 0x80 }, "SPACE" },
	                              { { "Y12", 0x10 }, "CLR" },
	                              { { "Y12", 0x80 }, "RET" } });
}

// Port 3: bit 3 the printer's busy line (busy with no paper), bit 0 a
// negative tape level.
TEST(JtcPorts, Port3ReadsPrinterBusyAndTapeBelowZero)
{
	for (const bool negative : { false, true })
	{
		SCOPED_TRACE(negative);
		sys_setup how = jtc_setup(gdr2rom::jtc_program(0xfe00, 0x200));
		how.media.push_back({ "cassette", "t.wav",
		                      sys_wav_file(std::vector<int16_t>(48000, int16_t(negative ? -20000 : 20000)), 48000) });
		sys_machine m("jtc", how);
		cassette_change_state(machine_find_device(m, "cassette"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
		m.run_frames(5);
		EXPECT_EQ(negative ? 0x09 : 0x08, peek(m, 0xe002));
	}
}

// Port 3 bit 7 drives the speaker: a square wave of 6,200 cycles of the
// 4 MHz core (two halves of COM, LD, LD, 255 taken DJNZs and JR).
TEST(JtcSound, Port3Bit7DrivesTheSpeaker)
{
	sys_setup how = jtc_setup(gdr2rom::jtc_tone_program());
	how.record = true;
	sys_machine m("jtc", how);
	m.run_frames(50);
	const std::vector<int16_t> left = sys_channel(m.samples(), 0);
	EXPECT_NEAR(4000000.0 / 6200, sys_tone_frequency(left, m.sample_rate(), 4800), 10.0);
}

} // namespace
