// The CoCo 1/2 and Dragon machines on the stand-in ROM of cocorom.h: the
// records, the SAM, memory banking and interrupts, the MC6847 pictures, the
// PIA peripherals (keyboard, joystick comparator, multiplexer, DAC, printer)
// and save states.
#include "cocorom.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/drivers/coco.h"
#include "drux/machine/sam6883.h"
#include "drux/video/m6847.h"
#include "emu/cpuexec.h"
#include "emu/crsshair.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/machine/pia6821.h"
#include "emu/runloop.h"
#include "emu/timer.h"
#include "emu/video/glyph5x7.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

sys_setup coco_setup(const char *system, const std::vector<std::pair<std::string, std::string>> &options = {})
{
	sys_setup how;
	const std::string name = system;
	if (name == "dgnalpha")
		how.roms = { { "alpha_bt.rom", cocorom::basic_rom() }, { "alpha_ba.rom", std::vector<uint8_t>(0x4000, 0x44) } };
	else if (name.rfind("dragon", 0) == 0 || name == "d64plus" || name == "tanodr64")
		how.roms = { { "d32.rom", cocorom::dragon_rom(0x11) },
			         { "d64_1.rom", cocorom::dragon_rom(0x11) },
			         { "d64_2.rom", cocorom::dragon_rom(0x22) } };
	else
	{
		const std::vector<uint8_t> basic = cocorom::basic_rom();
		how.roms = { { "bas10.rom", basic }, { "bas11.rom", basic }, { "bas12.rom", basic },
			         { "bas13.rom", basic }, { "extbas10.rom", std::vector<uint8_t>(0x2000, 0x33) },
			         { "extbas11.rom", std::vector<uint8_t>(0x2000, 0x33) } };
	}
	how.options = options;
	return how;
}

// Boots and waits for the stand-in's set-up.
bool ready(sys_machine &m)
{
	for (int i = 0; i < 10 && sys_peek(m, cocorom::kPhase) != 1; i++)
		m.run_frames(1);
	return sys_peek(m, cocorom::kPhase) == 1;
}

coco_state *state(sys_machine &m)
{
	return coco_get_state(m);
}

uint8_t *ram(sys_machine &m)
{
	return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG));
}

TEST(Coco, Records)
{
	const struct
	{
		const char *name, *parent;
		uint32_t flags;
		std::vector<std::string> words;
	} rows[] = {
		{ "coco", "0", 0, { "Color Computer", "Tandy Radio Shack", "1980", "bas10.rom" } },
		{ "cocoe", "coco", 0, { "Extended BASIC 1.0", "extbas10.rom", "disk10.rom" } },
		{ "coco2", "coco", 0, { "Color Computer 2", "1983", "bas12.rom", "extbas11.rom", "disk11.rom" } },
		{ "coco2b", "coco", 0, { "Color Computer 2B", "bas13.rom" } },
		{ "coco3", "coco", 0, { "Color Computer 3 (NTSC)", "1986", "coco3.rom" } },
		{ "coco3p", "coco", 0, { "Color Computer 3 (PAL)", "coco3p.rom" } },
		{ "coco3h", "coco", 0x8000, { "Color Computer 3 (NTSC; HD6309)" } },
		{ "dragon32", "coco", 0, { "Dragon 32", "Dragon Data Ltd", "1982", "d32.rom", "ddos10.rom" } },
		{ "dragon64", "coco", 0, { "Dragon 64", "d64_1.rom", "d64_2.rom" } },
		{ "d64plus", "coco", 0, { "Dragon 64 Plus" } },
		{ "tanodr64", "coco", 0, { "Tano Dragon 64 (NTSC)", "Dragon Data Ltd / Tano Ltd", "sdtandy.rom" } },
		{ "dgnalpha", "coco", 0, { "Dragon Alpha Prototype", "1984", "alpha_bt.rom", "alpha_ba.rom" } },
		{ "cp400", "coco", 0, { "CP400", "Prologica", "cp400bas.rom", "cp400dsk.rom" } },
	};
	for (const auto &row : rows)
		sys_expect_record(row.name, row.parent, row.flags, row.words);
}

/* ----- SAM ----- */

std::vector<std::string> *g_calls;

void record(const char *what, int value)
{
	if (g_calls != nullptr)
		g_calls->push_back(std::string(what) + "(" + std::to_string(value) + ")");
}

const sam6883_interface recording_sam = {
	nullptr,
	[](running_device *sam, int v) { record("page_one", v); coco_sam_page_one(sam, v); },
	[](running_device *sam, int v) { record("mpu_rate", v); coco_sam_mpu_rate(sam, v); },
	[](running_device *sam, int v) { record("memory_size", v); coco_sam_memory_size(sam, v); },
	[](running_device *sam, int v) { record("map_type", v); coco_sam_map_type(sam, v); },
};

TEST(Coco, SamRegisterAndCallbacks)
{
	std::vector<std::string> calls;
	g_calls = &calls;
	sys_setup how = coco_setup("coco2");
	how.before = [](test_machine &t) {
		sam6883_set_interface(machine_find_device(t, "sam"), &recording_sam);
	};
	sys_machine m("coco2", how);
	running_device *sam = state(m)->sam;
	ASSERT_GE(calls.size(), 4u);
	EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 4),
	          (std::vector<std::string>{ "page_one(0)", "mpu_rate(0)", "memory_size(0)", "map_type(0)" }));
	ASSERT_TRUE(ready(m));

	sys_poke(m, 0xffc1, 0);
	EXPECT_EQ(sam_get_state(sam) & 7, 1);
	sys_poke(m, 0xffc0, 0);
	EXPECT_EQ(sam_get_state(sam) & 7, 0);

	calls.clear();
	sys_poke(m, 0xffdf, 0);
	EXPECT_EQ(calls, std::vector<std::string>{ "map_type(1)" });
	sys_poke(m, 0xffdf, 0);
	EXPECT_EQ(calls, std::vector<std::string>{ "map_type(1)" });
	sys_poke(m, 0xffde, 0);
	g_calls = nullptr;
}

TEST(Coco, SamVideoCounter)
{
	sys_machine m("coco2", coco_setup("coco2"));
	ASSERT_TRUE(ready(m));
	running_device *sam = state(m)->sam;
	uint8_t *base = ram(m);
	sam_set_state(sam, 0x0008, 0x03ff);   // V = 0, F = 1
	EXPECT_EQ(sam_video_address(sam, 0) - base, 512);
	for (int line = 1; line < 12; line++)
		EXPECT_EQ(sam_video_address(sam, line) - base, 512) << line;
	EXPECT_EQ(sam_video_address(sam, 12) - base, 544);
	// M = 0 keeps 12 bits: 0x1200 is RAM 0x0200
	sam_set_state(sam, 0x0048, 0x63ff);   // F = 9
	EXPECT_EQ(sam_video_address(sam, 0) - base, 0x0200);
	sam_set_state(sam, 0x4000, 0x63ff);
}

/* ----- memory and interrupts ----- */

TEST(Coco, MemoryMapsAfterResetAndMapType)
{
	sys_machine m("coco2", coco_setup("coco2"));
	ASSERT_TRUE(ready(m));
	uint8_t *r = ram(m);
	r[0x1234] = 0x5a;
	EXPECT_EQ(sys_peek(m, 0x1234), 0x5a);
	EXPECT_EQ(sys_peek(m, 0x8000), 0x33);   // extbas11.rom
	EXPECT_EQ(sys_peek(m, 0xa000), cocorom::basic_rom()[0]);
	state(m)->cart[0x0010] = 0x77;
	EXPECT_EQ(sys_peek(m, 0xc010), 0x77);
	sys_poke(m, 0x8000, 0x99);   // ROM: ignored
	EXPECT_EQ(sys_peek(m, 0x8000), 0x33);

	sys_poke(m, 0xffdf, 0);   // TY = 1: all RAM
	r[0x8000] = 0x44;
	r[0xfe00] = 0x45;
	EXPECT_EQ(sys_peek(m, 0x8000), 0x44);
	EXPECT_EQ(sys_peek(m, 0xfe00), 0x45);
	sys_poke(m, 0xc000, 0x46);
	EXPECT_EQ(r[0xc000], 0x46);
	sys_poke(m, 0xffde, 0);
	EXPECT_EQ(sys_peek(m, 0x8000), 0x33);

	// page one with TY = 0 shows 0x8000-0xFFFF at 0
	r[0x8123] = 0x61;
	sys_poke(m, 0xffd5, 0);
	EXPECT_EQ(sys_peek(m, 0x0123), 0x61);
	sys_poke(m, 0xffd4, 0);
	EXPECT_EQ(sys_peek(m, 0x0123), r[0x0123]);
}

TEST(Coco, SixteenKilobytesLeaveTheUpperHalfUnmapped)
{
	sys_machine m("coco", coco_setup("coco", { { "ramsize", "16K" } }));
	ASSERT_TRUE(ready(m));
	// the stand-in set 64K; the 16K setting
	sys_poke(m, 0xffdc, 0);
	sys_poke(m, 0xffda, 0);
	sys_poke(m, 0xffdb, 0);
	ram(m)[0x0010] = 0xa5;
	EXPECT_EQ(sys_peek(m, 0x0010), 0xa5);
	EXPECT_EQ(sys_peek(m, 0x4010), 0x00) << "0x4000-0x7FFF unmapped";
	sys_poke(m, 0x4010, 0x3c);
	EXPECT_EQ(ram(m)[0x0010], 0xa5);
	EXPECT_EQ(sys_peek(m, 0xa000), cocorom::basic_rom()[0]);
}

TEST(Coco, FieldSyncReachesIrqEveryField)
{
	for (const char *system : { "coco2", "dragon32", "dgnalpha" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, coco_setup(system));
		ASSERT_TRUE(ready(m));
		auto irqs = [&]() { return sys_peek(m, cocorom::kIrqs) * 256 + sys_peek(m, cocorom::kIrqs + 1); };
		const int before = irqs();
		m.run_frames(10);
		EXPECT_NEAR(irqs() - before, 10, 1);
	}
}

TEST(Coco, DragonRomSwitchAndPlusPaging)
{
	{
		sys_machine m("dragon64", coco_setup("dragon64"));
		ASSERT_TRUE(ready(m));
		EXPECT_EQ(sys_peek(m, 0x8000), 0x11);
		// port B bit 2 an output, written 0: the second ROM
		sys_poke(m, 0xff23, 0x30);
		sys_poke(m, 0xff22, 0xfe);
		sys_poke(m, 0xff23, 0x34);
		sys_poke(m, 0xff22, 0x00);
		EXPECT_EQ(sys_peek(m, 0x8000), 0x22);
		sys_poke(m, 0xff22, 0x04);
		EXPECT_EQ(sys_peek(m, 0x8000), 0x11);
	}
	{
		sys_machine m("d64plus", coco_setup("d64plus"));
		ASSERT_TRUE(ready(m));
		uint8_t *r = ram(m);
		r[0x10020] = 0x71;
		r[0x00020] = 0x70;
		sys_poke(m, 0xffe2, 0x02);
		EXPECT_EQ(sys_peek(m, 0x0020), 0x71);
		sys_poke(m, 0xffe2, 0x06);
		EXPECT_EQ(sys_peek(m, 0x0020), 0x70);
		EXPECT_EQ(sys_peek(m, 0xffe2), 0);
	}
}

TEST(Coco, RamSizeSense)
{
	// PIA 1 port B bit 2 (an input) with PIA 0 port B 0x00 and 0xFF
	const struct { const char *system, *ram; int low, high; } rows[] = {
		{ "coco", "4K", 0, 0 },       { "coco", "16K", 4, 4 },     { "coco", "64K", 0, 4 },
		{ "coco2", "64K", 0, 4 },     { "dragon32", "32K", 4, 4 }, { "dragon32", "64K", 0, 0 },
		{ "dragon64", "64K", 0, 4 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(std::string(row.system) + " " + row.ram);
		sys_machine m(row.system, coco_setup(row.system, { { "ramsize", row.ram } }));
		ASSERT_TRUE(ready(m));
		sys_poke(m, 0xff02, 0x00);
		EXPECT_EQ(sys_peek(m, 0xff22) & 0x04, row.low);
		sys_poke(m, 0xff02, 0xff);
		EXPECT_EQ(sys_peek(m, 0xff22) & 0x04, row.high);
	}
}

/* ----- video ----- */

constexpr uint32_t GREEN = 0x00ff00, DARK_GREEN = 0x004000, BLACK = 0x000000;
constexpr uint32_t PALETTE[8] = { 0x00ff00, 0xffff00, 0x0000ff, 0xff0000, 0xffffff, 0x00ffff, 0xff00ff, 0xff8000 };

// The pattern row of an alphanumeric code: the 5 x 7 shapes in rows 3-9,
// columns 2-6.
uint8_t text_row(uint8_t code, int row)
{
	const int g = code & 0x3f;
	const int shape = g == 0x1e ? GLYPH_UP_ARROW : g == 0x1f ? GLYPH_LEFT_ARROW : g < 0x20 ? 0x40 + g : g;
	return row >= 3 && row <= 9 ? uint8_t(glyph5x7(shape)[row - 3] << 1) : 0;
}

// Text and semigraphics-4 from 0x0400, CSS 0, as the machine's 320 x 243
// picture shows it from line 1 (the visible area).
sys_picture text_picture(const uint8_t *screen, int height)
{
	return sys_computed_picture(320, height, [screen](int x, int y) -> uint32_t {
		const int row = y + 1 - 25;
		if (row < 0 || row >= 192 || x < 32 || x >= 288)
			return BLACK;
		const uint8_t c = screen[(row / 12) * 32 + (x - 32) / 8];
		const int r = row % 12, bit = 7 - (x - 32) % 8;
		if (c & 0x80)
		{
			const int shift = (r < 6 ? 3 : 1) - (bit < 4 ? 1 : 0);
			return ((c >> shift) & 1) ? PALETTE[(c >> 4) & 7] : BLACK;
		}
		const bool lit = (text_row(c, r) >> bit) & 1;
		const bool inv = c & 0x40;
		return lit != inv ? GREEN : DARK_GREEN;
	});
}

void fill_text(uint8_t *screen)
{
	for (int i = 0; i < 512; i++)
		screen[i] = uint8_t(i % 3 == 0 ? 0x80 | (i * 7) : i);
}

TEST(Coco, TextAndSemigraphicsPicture)
{
	sys_machine m("coco2", coco_setup("coco2"));
	ASSERT_TRUE(ready(m));
	sys_poke(m, 0xffc9, 0);   // F = 2: 0x0400
	uint8_t *screen = ram(m) + 0x400;
	fill_text(screen);
	m.run_frames(2);
	const sys_picture got = sys_frame(m);
	ASSERT_GT(got.height, 0);
	EXPECT_EQ(sys_picture_difference(got, text_picture(screen, got.height)), "");

	// nothing changed over a field: the update draws nothing
	bitmap_t *bitmap = bitmap_create(320, 243, BITMAP_FORMAT_RGB32);
	const rectangle all = { 0, 319, 0, 242 };
	m6847_video_update(state(m)->mc6847, bitmap, &all);
	m.run_frames(1);
	EXPECT_EQ(m6847_video_update(state(m)->mc6847, bitmap, &all), 1);
	bitmap_destroy(bitmap);
}

// RG6 (256 x 192, two colours) from 0x0400 with V = 6.
sys_machine *rg6_machine(sys_machine &m, const std::vector<uint8_t> &lines)
{
	sys_poke(m, 0xffc9, 0);
	sys_poke(m, 0xffc3, 0);
	sys_poke(m, 0xffc5, 0);
	uint8_t *screen = ram(m) + 0x400;
	for (int i = 0; i < 192 * 32; i++)
		screen[i] = lines[size_t(i / 32) % lines.size()];
	sys_poke(m, cocorom::kArg, 0xf0);
	sys_poke(m, cocorom::kCommand, 1);
	m.run_frames(3);
	return &m;
}

TEST(Coco, Rg6WithArtifacting)
{
	sys_machine m("coco2", coco_setup("coco2"));
	ASSERT_TRUE(ready(m));
	// a line of alternate pixels, a line of one colour
	rg6_machine(m, { 0xaa, 0x00, 0xcc });
	ASSERT_TRUE(sys_set_field(m, "artifacting", 3, 0));
	m.run_frames(1);
	const sys_picture off = sys_frame(m);
	ASSERT_GT(off.height, 100);
	const sys_picture want = sys_computed_picture(320, off.height, [](int x, int y) -> uint32_t {
		const int row = y + 1 - 25;
		if (row < 0 || row >= 192 || x < 32 || x >= 288)
			return GREEN;
		const int p = x - 32;
		return row % 3 == 0 ? (p % 2 == 0 ? GREEN : BLACK) : row % 3 == 1 ? BLACK : (p % 4 < 2 ? GREEN : BLACK);
	});
	EXPECT_EQ(sys_picture_difference(off, want), "");

	ASSERT_TRUE(sys_set_field(m, "artifacting", 3, 1));
	m.run_frames(1);
	const sys_picture standard = sys_frame(m);
	ASSERT_TRUE(sys_set_field(m, "artifacting", 3, 2));
	m.run_frames(1);
	const sys_picture reverse = sys_frame(m);
	// alternate pixels become one artifact colour, different in each phase
	const int y = 25 - 1 + 9;   // display row 9: alternate pixels
	EXPECT_EQ(standard.at(100, y), standard.at(102, y));
	EXPECT_NE(standard.at(100, y), off.at(100, y));
	EXPECT_FALSE(reverse == standard) << "the phases give other colours";
	// the one-colour line is left alone
	for (int x = 32; x < 288; x++)
		ASSERT_EQ(standard.at(x, y + 1), off.at(x, y + 1)) << x;
}

TEST(Coco, Coco2bT1Glyphs)
{
	for (const char *system : { "coco2", "coco2b" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, coco_setup(system));
		ASSERT_TRUE(ready(m));
		sys_poke(m, 0xffc9, 0);
		uint8_t *screen = ram(m) + 0x400;
		for (int i = 0; i < 512; i++)
			screen[i] = i % 2 ? 0x21 : 0x01;
		sys_poke(m, cocorom::kArg, 0x10);   // GM0 (and INT/EXT on the 2B)
		sys_poke(m, cocorom::kCommand, 1);
		m.run_frames(3);
		const sys_picture got = sys_frame(m);
		ASSERT_GT(got.height, 100);
		// row 5 of the first two cells
		const int y = 25 - 1 + 5;
		std::string cells[2];
		for (int cell = 0; cell < 2; cell++)
			for (int x = 0; x < 8; x++)
				cells[cell] += got.at(32 + cell * 8 + x, y) == (0xff000000u | GREEN) ? '#' : '.';
		if (std::string(system) == "coco2")
		{
			// "A" and "!" in the chip's own rows
			std::string a, bang;
			for (int x = 0; x < 8; x++)
			{
				a += ((text_row(0x01, 5) >> (7 - x)) & 1) ? '#' : '.';
				bang += ((text_row(0x21, 5) >> (7 - x)) & 1) ? '#' : '.';
			}
			EXPECT_EQ(cells[0], a);
			EXPECT_EQ(cells[1], bang);
		}
		else
		{
			// glyph 65, lower-case "a": plain for 0x21, inverse for 0x01
			std::string inverse;
			for (char c : cells[1])
				inverse += c == '#' ? '.' : '#';
			EXPECT_EQ(cells[0], inverse);
			EXPECT_NE(cells[1], "........");
		}
	}
}

/* ----- PIA peripherals ----- */

// The names of the settings a field offers now.
std::vector<std::string> offered(sys_machine &m, const char *tag, uint32_t mask)
{
	std::vector<std::string> names;
	const input_field_config *field = input_field_by_tag_and_mask(m->portlist, tag, mask);
	for (const input_setting_config *s = field != nullptr ? field->settinglist : nullptr; s != nullptr; s = s->next)
		if (input_condition_true(m, &s->condition))
			names.push_back(s->name);
	return names;
}

// A mouse or light gun is offered on one port only while the other does not
// hold the same; a hi-res interface only on a port holding a joystick.
TEST(Coco, ControllerAndHiResChoicesFollowTheOtherPort)
{
	sys_machine m("coco2", coco_setup("coco2"));
	const std::vector<std::string> all = { "Unconnected", "Joystick", "The Rat Graphics Mouse",
		                                   "Diecom Light Gun Adaptor" };
	const std::vector<std::string> no_mouse = { "Unconnected", "Joystick", "Diecom Light Gun Adaptor" };
	const std::vector<std::string> no_gun = { "Unconnected", "Joystick", "The Rat Graphics Mouse" };
	const std::string none = "None", right = "Hi-Res in Right Port", right3 = "Hi-Res CoCoMax 3 Style in Right Port",
	                  left = "Hi-Res in Left Port", left3 = "Hi-Res CoCoMax 3 Style in Left Port";
	const struct
	{
		uint32_t ctrl_sel;
		std::vector<std::string> right_port, left_port, hires;
	} cases[] = {
		{ 0x11, all, all, { none, right, right3, left, left3 } },
		{ 0x12, all, no_mouse, { none, left, left3 } },
		{ 0x21, no_mouse, all, { none, right, right3 } },
		{ 0x31, no_gun, all, { none, right, right3 } },
		{ 0x13, all, no_gun, { none, left, left3 } },
		{ 0x23, no_mouse, no_gun, { none } },
		{ 0x00, all, all, { none } },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "ctrl_sel " << std::hex << c.ctrl_sel);
		ASSERT_TRUE(sys_set_field(m, "ctrl_sel", 0x0f, c.ctrl_sel & 0x0f));
		ASSERT_TRUE(sys_set_field(m, "ctrl_sel", 0xf0, c.ctrl_sel & 0xf0));
		ASSERT_EQ(input_port_read(m, "ctrl_sel"), c.ctrl_sel);
		EXPECT_EQ(offered(m, "ctrl_sel", 0x0f), c.right_port);
		EXPECT_EQ(offered(m, "ctrl_sel", 0xf0), c.left_port);
		EXPECT_EQ(offered(m, "hires_intf", 0x07), c.hires);
	}
}

// The Alpha's reset works out the crosshair again: one left showing with
// no light gun connected is taken away by a soft reset.
TEST(Coco, AlphaResetUpdatesTheCrosshair)
{
	sys_machine m("dgnalpha", coco_setup("dgnalpha"));
	ASSERT_TRUE(ready(m));
	ASSERT_EQ(state(m)->crosshair_visible, 0);
	state(m)->crosshair_visible = 1;
	soft_reset(m, nullptr, 0);
	m.run_frames(1);
	EXPECT_EQ(state(m)->crosshair_visible, 0);
}

// A light gun puts player 1's crosshair over the picture; joysticks take it
// away again. Each frame is compared with the next one drawn with the
// crosshair turned off: the crosshair changes about 200 dots, the picture
// itself a few from one frame to the next.
TEST(Coco, LightGunShowsItsCrosshair)
{
	sys_machine m("coco2", coco_setup("coco2"));
	ASSERT_TRUE(ready(m));
	crosshair_settings settings;
	crosshair_get_settings(m, 0, &settings);
	ASSERT_EQ(settings.used, 1);
	auto frame_with = [&](uint8_t mode) {
		settings.mode = mode;
		crosshair_set_settings(m, 0, &settings);
		m.run_frames(1);
		return sys_frame(m);
	};
	const struct
	{
		const char *name;
		uint32_t ctrl_sel;
		bool crosshair;
	} cases[] = {
		{ "light gun", 0x13, true },
		{ "joystick", 0x11, false },
		{ "light gun again", 0x13, true },
		{ "unconnected", 0x10, false },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(sys_set_field(m, "ctrl_sel", 0x0f, c.ctrl_sel & 0x0f));
		m.run_frames(1);
		ASSERT_EQ(input_port_read(m, "ctrl_sel"), c.ctrl_sel);
		EXPECT_EQ(state(m)->crosshair_visible, c.crosshair ? 1 : 0);
		const sys_picture on = frame_with(CROSSHAIR_VISIBILITY_ON);
		const sys_picture off = frame_with(CROSSHAIR_VISIBILITY_OFF);
		ASSERT_EQ(on.pixels.size(), off.pixels.size());
		size_t changed = 0;
		for (size_t i = 0; i < on.pixels.size(); i++)
			changed += on.pixels[i] != off.pixels[i];
		if (c.crosshair)
			EXPECT_GT(changed, 150u);
		else
			EXPECT_LT(changed, 50u);
	}
}

// With the debugger on, the main CPU's disassembly names the OS-9 system
// calls (SWI2 and a call number) and leaves every other SWI2 to the core,
// whose next instruction then starts at the number: a Dragon 32 ROM with
// them at 8100.
TEST(Coco, DisassemblyNamesOs9Calls)
{
	temp_dir dir;
	std::vector<uint8_t> rom = cocorom::dragon_rom(0x12);
	static const uint8_t calls[] = { 0x10, 0x3f, 0x01, 0x10, 0x3f, 0x90, 0x10, 0x3f, 0x20, 0x00, 0x10, 0x3f, 0x91 };
	std::copy(calls, calls + sizeof calls, rom.begin() + 0x100);
	ASSERT_TRUE(dir.write("dragon32/d32.rom", std::string(rom.begin(), rom.end())));
	ASSERT_TRUE(dir.write("script.txt", "dasm os9.txt,8100,10\nquit\n"));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "dragon32 -rompath . -debug -debugscript script.txt -video none "
	                                             "-nosound -seconds_to_run 1 < /dev/null", &status);
	const std::string listing = dir.read("os9.txt");
	const std::vector<std::pair<const char *, const char *>> lines = {
		{ "8100", "OS9   F$Load" }, { "8103", "OS9   I$DeletX" }, { "8106", "SWI2" }, { "8108", "BRA" },
		{ "810A", "SWI2" },
	};
	size_t at = 0;
	for (const auto &line : lines)
	{
		at = listing.find(std::string(line.first) + ":", at);
		ASSERT_NE(at, std::string::npos) << line.first << "\n" << listing << out;
		const std::string text = listing.substr(at, listing.find('\n', at) - at);
		EXPECT_NE(text.find(line.second), std::string::npos) << text;
	}
	EXPECT_EQ(listing.find("F$NMLink"), std::string::npos) << "0x20 is no call: " << listing;
}

// The engine's periods: a clock is 4 units and a scanline 910 (227.5 clocks),
// a unit 1/(524 x 455 x 60) s on the 60 Hz variant and 1/(524 x 455 x 50) s
// on the 50 Hz one; scanline s begins s + 13 scanlines into the field.
// Another kind of period stops the machine.
TEST(Coco, EngineTimes)
{
	for (const auto &row : { std::make_pair("coco2", 60), std::make_pair("dragon32", 50) })
	{
		SCOPED_TRACE(row.first);
		sys_machine m(row.first, coco_setup(row.first));
		const attoseconds_t unit = ATTOSECONDS_PER_SECOND / (attoseconds_t(524) * 455 * row.second);
		EXPECT_EQ(coco6847_time(m, M6847_CLOCK, 3).attoseconds, 3 * 4 * unit);
		EXPECT_EQ(coco6847_time(m, M6847_SCANLINE, 2).attoseconds, 2 * 910 * unit);
		EXPECT_EQ(coco6847_scanline_time(m, 0).attoseconds, 13 * 910 * unit);
		EXPECT_EQ(coco6847_scanline_time(m, 25).attoseconds, 38 * 910 * unit);
		try
		{
			coco6847_time(m, 2, 1);
			ADD_FAILURE() << "no stop";
		}
		catch (const emu_fatalerror &e)
		{
			EXPECT_STREQ(e.text(), "invalid timing type");
		}
	}
}

// "m6847_dumpscanline" lists the current display line's bytes and mode pins
// as far as the beam has fetched them, and nothing in the vertical border.
// The script sets the SAM's display offset to 0400 (a write to FFC9 sets
// F1) and writes the text screen there with bytes that depend on the column
// alone, then dumps once a millisecond for 17 ms (a field): in
// text mode the pins shown are the byte's A/S (bit 7) and INV (bit 6).
TEST(Coco, DebuggerDumpsTheCurrentScanline)
{
	temp_dir dir;
	const std::vector<uint8_t> basic = cocorom::basic_rom();
	ASSERT_TRUE(dir.write("coco/bas10.rom", std::string(basic.begin(), basic.end())));
	const auto byte_at = [](int x) { return x % 4 == 0 ? 0xc0 + x : x % 4 == 1 ? 0x40 + x : x; };
	std::string script = "gtime #100\ndo b@ffc9=0\n";
	for (int a = 0; a < 0x200; a++)
	{
		char line[64];
		std::snprintf(line, sizeof line, "do b@%x=$%x\n", 0x400 + a, byte_at(a % 32));
		script += line;
	}
	for (int ms = 0; ms < 17; ms++)
		script += "gtime #1\nprint fff" + std::to_string(ms) + "\nm6847_dumpscanline\n";
	script += "quit\n";
	ASSERT_TRUE(dir.write("script.txt", script));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "coco -rompath . -debug -debugscript script.txt -video none "
	                                             "-nosound -nothrottle -seconds_to_run 2 < /dev/null", &status);
	// "[CC]: 0xBB (PINS )": the row's text, column, byte and pin names
	const auto parse_row = [](const std::string &line, std::vector<std::string> *fields) {
		unsigned column = 0, byte = 0;
		int pins = -1;
		if (line.size() < 14 || line.compare(line.size() - 2, 2, " )") != 0 ||
		    std::sscanf(line.c_str(), "[%2u]: 0x%2X (%n", &column, &byte, &pins) != 2 || pins < 0)
			return false;
		char number[8];
		std::snprintf(number, sizeof number, "%02u", column);
		char hex[8];
		std::snprintf(hex, sizeof hex, "%02X", byte);
		*fields = { line, number, hex, line.substr(size_t(pins), line.size() - 2 - size_t(pins)) };
		return true;
	};
	// the rows of each dump, by the marker printed before it
	std::vector<std::vector<std::vector<std::string>>> dumps;
	size_t at = 0;
	while (at < out.size())
	{
		size_t end = out.find('\n', at);
		if (end == std::string::npos)
			end = out.size();
		const std::string line = out.substr(at, end - at);
		at = end + 1;
		if (line.rfind("FFF", 0) == 0)
			dumps.emplace_back();
		std::vector<std::string> fields;
		if (!dumps.empty() && parse_row(line, &fields))
			dumps.back().push_back(fields);
	}
	ASSERT_EQ(dumps.size(), 17u) << out;
	int empty = 0, full = 0, partial = 0;
	for (const auto &dump : dumps)
	{
		empty += dump.empty();
		full += dump.size() == 32;
		partial += !dump.empty() && dump.size() < 32;
		for (size_t i = 0; i < dump.size(); i++)
		{
			const std::string &shown = dump[i][0];
			const int x = std::stoi(dump[i][1]);
			ASSERT_EQ(x, int(i)) << shown;
			EXPECT_EQ(std::stoi(dump[i][2], nullptr, 16), byte_at(x)) << shown;
			EXPECT_EQ(dump[i][3], x % 4 == 0 ? " AS INV" : x % 4 == 1 ? " INV" : "") << shown;
		}
	}
	// the border's lines and lines the beam has not yet fetched list nothing;
	// some dumps fall mid-line, some after the line's last byte
	EXPECT_GT(empty, 0) << out;
	EXPECT_GT(partial, 0) << out;
	EXPECT_GT(full, 0) << out;
}

TEST(Coco, KeyboardRowsAndJoystickComparator)
{
	sys_machine m("coco2", coco_setup("coco2"));
	ASSERT_TRUE(ready(m));
	m.press(ITEM_ID_A);
	m.run_frames(1);
	sys_poke(m, 0xff02, 0xfd);   // column 1
	EXPECT_EQ(sys_peek(m, 0xff00) & 0x01, 0) << "A pressed";
	sys_poke(m, 0xff02, 0xff);
	EXPECT_EQ(sys_peek(m, 0xff00) & 0x7f, 0x7f);
	m.release_all();
	m.run_frames(1);
	sys_poke(m, 0xff02, 0xfd);
	EXPECT_EQ(sys_peek(m, 0xff00) & 0x01, 0x01);

	// the right stick's X at 0x80 against the DAC
	const struct { uint8_t dac; int bit; } cases[] = { { 0x7c, 1 }, { 0x80, 1 }, { 0x84, 0 }, { 0x00, 1 }, { 0xfc, 0 } };
	for (const auto &c : cases)
	{
		sys_poke(m, 0xff20, c.dac);
		EXPECT_EQ(sys_peek(m, 0xff00) >> 7, c.bit) << int(c.dac);
	}
}

TEST(Coco, MultiplexerSelectsTakeEightMicroseconds)
{
	sys_machine m("coco2", coco_setup("coco2"));
	ASSERT_TRUE(ready(m));
	coco_state *s = state(m);
	ASSERT_EQ(s->mux_sel1, 0);
	sys_poke(m, 0xff01, 0x3c);   // CA2 high
	EXPECT_EQ(s->mux_sel1, 0);
	m.run_for(attotime_make(0, 7000000000000LL));
	EXPECT_EQ(s->mux_sel1, 0);
	m.run_for(attotime_make(0, 2000000000000LL));
	EXPECT_EQ(s->mux_sel1, 1);
	sys_poke(m, 0xff03, 0x3d);   // CB2 high
	m.run_for(attotime_make(0, 9000000000000LL));
	EXPECT_EQ(s->mux_sel2, 1);
}

TEST(Coco, HiResStrobeRamp)
{
	sys_machine m("coco2", coco_setup("coco2"));
	ASSERT_TRUE(ready(m));
	ASSERT_TRUE(sys_set_field(m, "hires_intf", 7, 1));
	// the stick at 0x80: 128 / 255 x 4160 + 592 = 2680 cycles of 894,886 Hz
	sys_poke(m, 0xff20, 0x80);
	sys_poke(m, 0xff20, 0x00);
	m.run_for(attotime_make(0, 2660LL * 1117460771539LL));
	EXPECT_EQ(sys_peek(m, 0xff00) >> 7, 0);
	m.run_for(attotime_make(0, 40LL * 1117460771539LL));
	EXPECT_EQ(sys_peek(m, 0xff00) >> 7, 1);
}

TEST(Coco, SoundMultiplexerDacAndSingleBit)
{
	sys_setup how = coco_setup("coco2");
	how.record = true;
	sys_machine m("coco2", how);
	ASSERT_TRUE(ready(m));
	sys_poke(m, cocorom::kCommand, 2);   // the ramp, sound on
	m.run_frames(5);
	EXPECT_EQ(coco_mux_status(m), 4);
	size_t from = m.samples().size();
	m.run_frames(10);
	std::vector<int16_t> ramp = sys_channel(std::vector<int16_t>(m.samples().begin() + ptrdiff_t(from), m.samples().end()), 0);
	std::sort(ramp.begin(), ramp.end());
	const size_t levels = size_t(std::unique(ramp.begin(), ramp.end()) - ramp.begin());
	EXPECT_GT(levels, 20u) << "the ramp's levels";

	// select 1: only the single bit (0 here), the output settles
	sys_poke(m, 0xff01, 0x3c);
	m.run_frames(5);
	EXPECT_EQ(coco_mux_status(m), 5);
	from = m.samples().size();
	m.run_frames(5);
	std::vector<int16_t> quiet = sys_channel(std::vector<int16_t>(m.samples().begin() + ptrdiff_t(from), m.samples().end()), 0);
	ASSERT_FALSE(quiet.empty());
	EXPECT_EQ(*std::max_element(quiet.begin(), quiet.end()), *std::min_element(quiet.begin(), quiet.end()));
}

// The sound-enable line (PIA 1 CB2) changes the multiplexer's status only:
// the DAC keeps its level until the next PIA 1 port write.
TEST(Coco, SoundEnableLeavesTheDacUntilThePortIsWritten)
{
	sys_setup how = coco_setup("coco2");
	how.record = true;
	sys_machine m("coco2", how);
	ASSERT_TRUE(ready(m));
	auto level = [&]() {
		m.run_frames(3);
		return m.samples()[m.samples().size() - 2];
	};
	sys_poke(m, 0xff23, 0x3c);   // CB2 high: sound on
	sys_poke(m, 0xff20, 0xfc);
	ASSERT_EQ(coco_mux_status(m), 4);
	const int16_t on = level();
	sys_poke(m, 0xff23, 0x34);   // CB2 low
	EXPECT_NE(coco_mux_status(m), 4);
	EXPECT_EQ(level(), on) << "the DAC keeps its level";
	sys_poke(m, 0xff20, 0xfc);
	EXPECT_NE(level(), on) << "the port write updates it";
}

TEST(Coco, SingleBitTone)
{
	sys_setup how = coco_setup("coco2");
	how.record = true;
	sys_machine m("coco2", how);
	ASSERT_TRUE(ready(m));
	sys_poke(m, cocorom::kArg, 4);
	sys_poke(m, cocorom::kCommand, 3);
	m.run_frames(10);
	const size_t from = m.samples().size();
	m.run_frames(30);
	const std::vector<int16_t> tone = sys_channel(std::vector<int16_t>(m.samples().begin() + ptrdiff_t(from), m.samples().end()), 0);
	// each half period: 4 x (16 x 8 + DECB and BNE 5) + STA, EORA and BRA 10 cycles
	const double half = 4 * (16 * 8 + 5 + 5) + 10;
	const double want = 894886.0 / (2 * half);
	EXPECT_NEAR(sys_tone_frequency(tone, m.sample_rate()), want, want * 0.05);
	EXPECT_GT(sys_tone_level(tone), 500);
}

TEST(Coco, DragonPrinterTakesPortB)
{
	std::string printed;
	{
		sys_setup how = coco_setup("dragon32");
		how.media = { { "printer", "out.prn", "" } };
		sys_machine m("dragon32", how);
		ASSERT_TRUE(ready(m));
		sys_poke(m, 0xff02, 0x41);
		sys_poke(m, 0xff20, 0x02);   // strobe: printed
		sys_poke(m, 0xff20, 0x00);
		sys_poke(m, 0xff02, 0x42);
		sys_poke(m, 0xff20, 0x00);   // no strobe
		sys_poke(m, 0xff02, 0x43);
		sys_poke(m, 0xff20, 0x02);
		m.run_frames(1);
		const std::string path = m.path("out.prn");
		m.exit();
		printed = read_file(path);
	}
	EXPECT_EQ(printed, "AC");
}

TEST(Coco, StandInSavesAndLoadsACassetteBlock)
{
	const std::vector<uint8_t> block = { 0x00, 0xff, 0x55, 0xaa, 0x3c, 0x81, 0x7e, 0x12,
		                                 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0, 0x0f };
	const std::string tape = sys_recorded_tape("coco2", coco_setup("coco2"), "cassette", "cassette", [&](sys_machine &m) {
		if (!ready(m))
			return false;
		for (size_t i = 0; i < block.size(); i++)
			ram(m)[cocorom::kBlock + i] = block[i];
		sys_poke(m, cocorom::kArg, uint8_t(block.size()));
		sys_poke(m, cocorom::kCommand, 5);
		for (int i = 0; i < 100 && sys_peek(m, cocorom::kCommand) != 0; i++)
			m.run_frames(1);
		return sys_peek(m, cocorom::kCommand) == 0;
	});
	ASSERT_GT(tape.size(), 44u);

	sys_setup how = coco_setup("coco2");
	how.media = { { "cassette", "tape.wav", tape } };
	sys_machine m("coco2", how);
	ASSERT_TRUE(ready(m));
	cassette_change_state(machine_find_device(m, "cassette"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	sys_poke(m, cocorom::kArg, uint8_t(block.size()));
	sys_poke(m, cocorom::kCommand, 6);
	for (int i = 0; i < 100 && sys_peek(m, cocorom::kCommand) != 0; i++)
		m.run_frames(1);
	ASSERT_EQ(sys_peek(m, cocorom::kCommand), 0) << "the load did not end";
	EXPECT_EQ(std::vector<uint8_t>(ram(m) + cocorom::kLoaded, ram(m) + cocorom::kLoaded + block.size()), block);
}

/* ----- save states ----- */

TEST(Coco, SaveStateRoundTrip)
{
	for (const char *system : { "coco2", "dragon64" })
	{
		SCOPED_TRACE(system);
		sys_setup how = coco_setup(system);
		how.record = true;
		sys_machine m(system, how);
		ASSERT_TRUE(ready(m));
		sys_poke(m, 0xffc9, 0);
		// the ROM copied to RAM, then all RAM: the map is rebuilt after the load
		for (offs_t a = 0x8000; a < 0xff00; a++)
			ram(m)[a] = sys_peek(m, a);
		sys_poke(m, 0xffdf, 0);
		sys_poke(m, cocorom::kCommand, 4);
		m.run_frames(5);
		expect_state_round_trip(m, 100);
		EXPECT_EQ(sam_get_map_type(state(m)->sam), 1);
		ram(m)[0x9000] = 0x5e;
		EXPECT_EQ(sys_peek(m, 0x9000), 0x5e);
		EXPECT_EQ(sys_peek(m, 0xa000), cocorom::basic_rom()[0]);
	}
}

} // namespace
