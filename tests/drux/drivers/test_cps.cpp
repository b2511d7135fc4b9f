// The CPS Changer booted with ROM sets of our own (68000 and Z80 programs,
// graphics ROMs of known tiles): the picture of three layers and sprites in
// each layer order, the palette's brightness, the sprite list's end and
// block sprites, the sound chips heard through -wavwrite, the status byte
// through sysrun, the I/O handlers, and the Q-Sound record's EEPROM file.
#include "cpsroms.h"
#include "systest.h"

#include "drux/drivers/cpschngr.h"
#include "emu/machine/coinctr.h"
#include "emu/machine/eeprom.h"
#include "emu/machine/generic.h"
#include "emu/memory.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

uint16_t peekw(sys_machine &m, offs_t a) { return memory_read_word_16be(m.program(), a); }
void pokew(sys_machine &m, offs_t a, uint16_t v) { memory_write_word_16be(m.program(), a, v); }
void pokeb(sys_machine &m, offs_t a, uint8_t v) { memory_write_byte_16be(m.program(), a, v); }

// The set's files, each one checked as built.
std::map<std::string, std::vector<uint8_t>> checked(std::map<std::string, std::vector<uint8_t>> roms)
{
	for (const auto &file : roms)
		if (file.second.empty())
			ADD_FAILURE() << file.first << " was not assembled";
	return roms;
}

sys_setup cps_setup(uint16_t layers = 0x06ce, uint8_t sound = 0)
{
	sys_setup how;
	how.roms = checked(cps_sfz_roms(layers, sound));
	return how;
}

// Every file of the system's set in dir/<system>/, ours or zeros, in its length.
bool write_full_set(temp_dir &dir, const char *system, const std::map<std::string, std::vector<uint8_t>> &roms)
{
	for (const sys_rom_file &file : sys_rom_set(driver_find_by_name(system)))
	{
		auto own = roms.find(file.name);
		std::vector<uint8_t> bytes = own != roms.end() ? own->second : std::vector<uint8_t>();
		bytes.resize(file.length, 0);
		if (!dir.write(std::string(system) + "/" + file.name, std::string(bytes.begin(), bytes.end())))
			return false;
	}
	return true;
}

// The picture the program's layers give (visible area: bitmap x 64-447,
// y 16-239), drawn bottom to top in the order given: 3, 2, 1 the scroll
// layers, 0 the sprites.
sys_picture expected_picture(const std::vector<int> &order)
{
	std::vector<uint32_t> screen(512 * 256, 0);
	auto rect = [&](int x0, int y0, int w, int h, int pen) {
		for (int y = y0; y < y0 + h; y++)
			for (int x = x0; x < x0 + w; x++)
				screen[size_t(y) * 512 + size_t(x)] = cps_rgb(kCpsColours[pen]);
	};
	for (int layer : order)
		switch (layer)
		{
			case 3: rect(96, 32, 32, 32, 9); break;                               // column 3, row 1
			case 2: rect(96, 32, 16, 16, 1); break;                               // column 6, row 2
			case 1: rect(96, 40, 8, 8, 7); rect(104, 40, 8, 8, 8); break;         // columns 2, 3 scrolled by -80
			case 0:
				rect(120, 40, 16, 16, 2);
				rect(260, 120, 16, 16, 3);   // 0x12f
				rect(276, 120, 16, 16, 4);   // 0x120
				rect(260, 136, 16, 16, 5);   // 0x13f
				rect(276, 136, 16, 16, 6);   // 0x130
				break;
		}
	return sys_computed_picture(384, 224, [&](int x, int y) { return screen[size_t(y + 16) * 512 + size_t(x + 64)]; });
}

TEST(CpsChangerVideo, LayerOrdersGiveTheComputedPicture)
{
	// clang-format off
	const struct { uint16_t layers; std::vector<int> order; const char *what; } rows[] = {
		{ 0x06ce, { 3, 2, 1, 0 }, "scroll 3, 2, 1, then sprites on top" },
		{ 0x000e, { 0 },          "all four slots sprites: no tile layer" },
		{ 0x194e, { 2, 1 },       "scroll 1 three times around scroll 2: no sprites, no scroll 3" },
		{ 0x06c0, { 0 },          "the scroll layers' enable bits clear" },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.what);
		sys_machine m("sfzch", cps_setup(row.layers));
		m.run_frames(12);
		ASSERT_EQ(memory_read_byte_16be(m.program(), kCpsStatus), 0) << m.log();
		EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_picture(row.order)), "");
	}
}

TEST(CpsChangerVideo, PriorityMasksHideSpritesBehindHighPens)
{
	sys_machine m("sfzch", cps_setup());
	m.run_frames(12);
	// the single sprite moved over scroll 1's two halves (pens 7 and 8)
	pokew(m, 0x920000, 100);
	// clang-format off
	const struct { uint16_t mask; bool hidden; } rows[] = {
		{ 0x0000, false },   // the masks start at 0: nothing is high
		{ 0x0080, true },    // group 0's pen 7 above the sprites
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.mask);
		pokew(m, 0x800168, row.mask);
		m.run_frames(2);
		sys_picture want = expected_picture({ 3, 2, 1, 0 });
		// the sprite from (120, 40) at (100, 40)
		for (int y = 40; y < 56; y++)
		{
			for (int x = 120; x < 136; x++)
				want.pixels[size_t(y - 16) * 384 + size_t(x - 64)] = 0xff000000u;
			for (int x = 100; x < 116; x++)
			{
				uint32_t colour = cps_rgb(kCpsColours[2]);
				if (row.hidden && x < 104 && y < 48)
					colour = cps_rgb(kCpsColours[7]);
				want.pixels[size_t(y - 16) * 384 + size_t(x - 64)] = 0xff000000u | colour;
			}
		}
		// where the sprite left, scroll 3's tile shows again
		for (int y = 40; y < 56; y++)
			for (int x = 120; x < 128; x++)
				want.pixels[size_t(y - 16) * 384 + size_t(x - 64)] = 0xff000000u | cps_rgb(kCpsColours[9]);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	}
}

TEST(CpsChangerVideo, RowScrollMovesOneLineOfScroll2)
{
	sys_machine m("sfzch", cps_setup());
	m.run_frames(12);
	// row-scroll table at 0x10000: line 40 of scroll 2 scrolled by -16
	pokew(m, 0x910000 + 40 * 2, 0xfff0);
	pokew(m, 0x800122, 0x000d);
	m.run_frames(2);
	sys_picture want = expected_picture({ 3, 2, 1, 0 });
	for (int x = 112; x < 120; x++)   // between scroll 1's tile and the sprite
		want.pixels[size_t(40 - 16) * 384 + size_t(x - 64)] = 0xff000000u | cps_rgb(kCpsColours[1]);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	// the table's offset register moves the lines the table's words reach
	pokew(m, 0x800120, 1);
	m.run_frames(2);
	want = expected_picture({ 3, 2, 1, 0 });
	for (int x = 96; x < 128; x++)   // line 39 takes word 40: scroll 3 shows, then scroll 2
		want.pixels[size_t(39 - 16) * 384 + size_t(x - 64)] = 0xff000000u | cps_rgb(kCpsColours[x < 112 ? 9 : 1]);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

TEST(CpsChangerVideo, StarFieldsUnderTheLayers)
{
	sys_machine m("sfzch", cps_setup());
	m.run_frames(12);
	// stars of our own: none but field 2's n = 0x310 (c 0x05) and field 1's
	// n = 0x3c8 (c 0x26)
	uint8_t *stars = memory_region_base(m, "stars");
	ASSERT_NE(stars, nullptr);
	std::memset(stars, 0x0f, 0x8000);
	stars[8 * 0x310] = 0x05;
	stars[8 * 0x3c8 + 4] = 0x26;
	// pages 4 and 5 of the palette: white for star field 2's pens, yellow for field 1's
	for (int i = 0; i < 16; i++)
	{
		pokew(m, 0x914000 + 4 * 1024 + uint32_t(i) * 2, 0xffff);
		pokew(m, 0x914000 + 5 * 1024 + 0x20 + uint32_t(i) * 2, 0xfff0);
	}
	pokew(m, 0x800170, 0x003f);
	pokew(m, 0x80010a, 0x9140);
	pokew(m, 0x80011c, 2);        // star field 2's x: field 1 reads it
	pokew(m, 0x800166, 0x06fe);   // both fields enabled
	m.run_frames(2);
	sys_picture want = expected_picture({ 3, 2, 1, 0 });
	want.pixels[size_t(16 - 16) * 384 + size_t(101 - 64)] = 0xffffffffu;   // 3 x 32 + 5, line 0x10
	want.pixels[size_t(200 - 16) * 384 + size_t(100 - 64)] = 0xffffff00u;  // 3 x 32 + 6 - 2, line 0xc8
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

TEST(CpsChangerVideo, FinalPngAndSysrunStatus)
{
	temp_dir dir;
	ASSERT_TRUE(write_full_set(dir, "sfzch", checked(cps_sfz_roms(0x06ce, 0))));
	int status = -1;
	const std::string out = sys_drux(dir.path(), "sfzch -rompath . -video none -nosound -seconds_to_run 1", &status);
	ASSERT_EQ(status, 0) << out;
	EXPECT_NE(out.find("NO GOOD DUMP KNOWN"), std::string::npos) << "the checksum warnings";
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir / "snap/sfzch/final.png"), expected_picture({ 3, 2, 1, 0 })),
	          "");
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "sfzch -rompath . -status ff8000"));
}

TEST(CpsChangerVideo, PaletteBrightnessAndPageCopies)
{
	sys_machine m("sfzch", cps_setup());
	m.run_frames(2);
	palette_obj *palette = m->palette;
	// pens 9 of pages 0-3: 0x0fff is (85, 85, 85); pen 7's 0xffff is white
	for (int page = 0; page < 4; page++)
	{
		EXPECT_EQ(palette_get_entry_color(palette, uint32_t(page * 512 + 9)) & 0xffffff, 0x555555u) << page;
		EXPECT_EQ(palette_get_entry_color(palette, uint32_t(page * 512 + 7)) & 0xffffff, 0xffffffu) << page;
	}
	// control 0x3e: page 0 kept, page 1 from the base itself
	pokew(m, 0x900000 + 0x14000 + 2 * 1, 0xf00f);   // base word 1
	pokew(m, 0x800170, 0x003e);
	pokew(m, 0x80010a, 0x9140);
	EXPECT_EQ(palette_get_entry_color(palette, 1) & 0xffffff, 0xff0000u) << "page 0 kept";
	EXPECT_EQ(palette_get_entry_color(palette, 512 + 1) & 0xffffff, 0x0000ffu) << "page 1 from the base";
	// control 0x01: page 0 only
	pokew(m, 0x900000 + 0x14000 + 2 * 2, 0xffff);
	pokew(m, 0x800170, 0x0001);
	pokew(m, 0x80010a, 0x9140);
	EXPECT_EQ(palette_get_entry_color(palette, 2) & 0xffffff, 0xffffffu);
	EXPECT_EQ(palette_get_entry_color(palette, 512 + 2) & 0xffffff, 0x00ff00u) << "page 1 untouched";
}

TEST(CpsChangerVideo, BasesPastGraphicsRamReadZero)
{
	// the registers reach 0x3ffff; the RAM ends at 0x2ffff
	sys_machine m("sfzch", cps_setup());
	m.run_frames(12);
	pokew(m, 0x800170, 0x003f);
	pokew(m, 0x80010a, 0x93fc);   // palette from 0x3fc00
	EXPECT_EQ(palette_get_entry_color(m->palette, 7) & 0xffffff, 0u);
	EXPECT_EQ(palette_get_entry_color(m->palette, 3071) & 0xffffff, 0u);
	pokew(m, 0x80010a, 0x9140);
	pokew(m, 0x800100, 0x93f8);   // sprite list from 0x3f800
	pokew(m, 0x800102, 0x93c0);   // scroll 1 from 0x3c000
	m.run_frames(2);
	EXPECT_EQ(cpschngr_last_sprite(cpschngr_get_state(m)), 1020) << "256 blank entries";
	EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_picture({ 3, 2 })), "");
}

TEST(CpsChangerVideo, SpriteListEndsAtTheFirstMarker)
{
	sys_machine m("sfzch", cps_setup(0x000e));
	m.run_frames(12);
	cpschngr_state *s = cpschngr_get_state(m);
	EXPECT_EQ(cpschngr_last_sprite(s), 4) << "two entries before the marker";
	// the marker first: nothing drawn
	pokew(m, 0x920006, 0xff00);
	m.run_frames(2);
	EXPECT_EQ(cpschngr_last_sprite(s), -4);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_picture({})), "");
	// no marker in the list: all 256 entries
	for (int i = 0; i < 256; i++)
		pokew(m, 0x920000 + uint32_t(i) * 8 + 6, 0x0000);
	m.run_frames(2);
	EXPECT_EQ(cpschngr_last_sprite(s), 1020);
}

TEST(CpsChangerVideo, TileCodeMapping)
{
	sys_machine m("sfzch", cps_setup());
	const cps1_game_config *game = cpschngr_get_state(m)->game;
	// clang-format off
	const struct { int type, code, want; } rows[] = {
		{ 0, 0x12f, 0x12f }, { 2, 0xffff, 0xffff }, { 1, 0x1ffff, 0x1ffff }, { 3, 0x3fff, 0x3fff },
		{ 1, 0x20000, -1 },   // past the range
	};
	// clang-format on
	for (const auto &row : rows)
		EXPECT_EQ(cpschngr_gfx_bank_map(game, row.type, row.code), row.want) << row.type << " " << row.code;
}

/* ----- the system ----- */

TEST(CpsChangerSystem, GraphicsGroupsBecomePackedPixels)
{
	// clang-format off
	const struct { uint8_t in[4], out[4]; } rows[] = {
		{ { 0x80, 0x00, 0x00, 0x00 }, { 0x01, 0x00, 0x00, 0x00 } },
		{ { 0x01, 0x01, 0x01, 0x01 }, { 0x00, 0x00, 0x00, 0xf0 } },
		{ { 0xff, 0x00, 0xff, 0x00 }, { 0x55, 0x55, 0x55, 0x55 } },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		uint8_t group[5] = { row.in[0], row.in[1], row.in[2], row.in[3], 0xee };
		cpschngr_gfx_decode(group, 4);
		EXPECT_EQ(std::vector<uint8_t>(group, group + 4), std::vector<uint8_t>(row.out, row.out + 4));
		EXPECT_EQ(group[4], 0xee);
	}
}

TEST(CpsChangerSystem, SwitchesCoinsAndLatches)
{
	sys_machine m("sfzch", cps_setup());
	m.run_frames(1);
	EXPECT_EQ(peekw(m, 0x80001a), 0xffff) << "DSWA off";
	EXPECT_EQ(peekw(m, 0x800018), 0xffff) << "IN0 idle";
	EXPECT_EQ(peekw(m, 0x800140), 0x00ff) << "CPS-B word 0 reads IN2";
	EXPECT_EQ(peekw(m, 0x800142), 0xffff);
	ASSERT_TRUE(sys_set_field(m, "DSWA", 0xff, 0x00));
	EXPECT_EQ(peekw(m, 0x80001a), 0x00ff);

	pokeb(m, 0x800031, 0xff);   // the low byte alone
	EXPECT_EQ(coin_counter_value(m, 0), 0);
	EXPECT_EQ(coin_counter_is_locked_out(m, 0), 0);
	pokew(m, 0x800030, 0x0f00);
	EXPECT_EQ(coin_counter_value(m, 0), 1);
	EXPECT_EQ(coin_counter_value(m, 1), 1);
	EXPECT_EQ(coin_counter_is_locked_out(m, 0), 0);
	EXPECT_EQ(coin_counter_is_locked_out(m, 1), 0);
	pokew(m, 0x800030, 0x0000);
	EXPECT_NE(coin_counter_is_locked_out(m, 0), 0);
	EXPECT_NE(coin_counter_is_locked_out(m, 1), 0);
	pokew(m, 0x800030, 0x0300);
	EXPECT_EQ(coin_counter_value(m, 0), 2) << "counted again after a 0";
}

TEST(CpsChangerSystem, ClonesBootTheirOwnMainRom)
{
	for (const char *clone : { "sfach", "sfzbch" })
	{
		SCOPED_TRACE(clone);
		sys_setup how;
		how.roms = checked(cps_sfz_roms(0x06ce, 0, std::string(clone) + "23"));
		sys_machine m(clone, how);
		m.run_frames(12);
		EXPECT_EQ(memory_read_byte_16be(m.program(), kCpsStatus), 0) << m.log();
		EXPECT_EQ(memory_region_size(m, "audiocpu"), 0x18000u);
	}
}

// The mixed sound of a run with the sound command, from -wavwrite.
std::vector<int16_t> wav_of(uint8_t command)
{
	temp_dir dir;
	if (!write_full_set(dir, "sfzch", checked(cps_sfz_roms(0x06ce, command))))
		return {};
	int status = -1;
	const std::string out =
	    sys_drux(dir.path(), "sfzch -rompath . -video none -seconds_to_run 1 -wavwrite out.wav", &status);
	EXPECT_EQ(status, 0) << out;
	return sys_wav_samples(read_file(dir / "out.wav"));
}

TEST(CpsChangerSound, Ym2151AndAdpcmHeardInTheRecording)
{
	const std::vector<int16_t> quiet = wav_of(0), fm = wav_of(1), adpcm = wav_of(2);
	ASSERT_FALSE(quiet.empty());
	ASSERT_FALSE(fm.empty());
	ASSERT_FALSE(adpcm.empty());
	const size_t from = fm.size() / 2;   // the second half second, left channel
	EXPECT_LT(sys_tone_level(sys_channel(quiet, 0), from / 2), 50.0);
	EXPECT_GT(sys_tone_level(sys_channel(fm, 0), from / 2), 200.0) << "the YM2151's tone";
	EXPECT_GT(sys_tone_frequency(sys_channel(fm, 0), 48000, from / 2), 0.0);
	EXPECT_GT(sys_tone_level(sys_channel(adpcm, 0), from / 2), 200.0) << "the MSM6295's phrase";
}

TEST(CpsChangerSound, TimerInterruptsReachTheZ80)
{
	sys_machine m("sfzch", cps_setup(0x06ce, 3));
	address_space *z80 = device_get_space(m.harness().device("audiocpu"), ADDRESS_SPACE_PROGRAM);
	m.run_frames(2);
	const int before = memory_read_byte_8le(z80, 0xd000);
	m.run_for(attotime_make(1, 0));
	// timer A at 0: 64 x 1024 clocks of 3,579,545 Hz, 54.6 a second
	const int count = memory_read_byte_8le(z80, 0xd000) - before;
	EXPECT_GE(count, 53);
	EXPECT_LE(count, 56);
}

/* ----- the Q-Sound record ----- */

std::map<std::string, std::vector<uint8_t>> wof_roms()
{
	std::map<std::string, std::vector<uint8_t>> roms;
	roms["wofch_23.rom"] = cps_word_swapped(sys_assemble(ASM_M68000, cps_main_source(0x06ce, 0)));
	EXPECT_FALSE(roms["wofch_23.rom"].empty());
	// the sound ROM: file 0x8000 (region 0x10000) and file 0x14000 (region 0x1c000) marked
	std::vector<uint8_t> qa = sys_assemble(ASM_Z80, "\torg 0\nloop:\tjr loop\n");
	qa.resize(0x20000, 0);
	qa[0x8000] = 0x5a;
	qa[0x14000] = 0xa5;
	roms["tk2_qa.rom"] = qa;
	return roms;
}

// The EEPROM's port: bits clocked in on rising edges, bit 7 low selecting.
struct wof_eeprom
{
	sys_machine &m;
	void clock(int bit)
	{
		pokew(m, 0xf1c006, uint16_t(bit));
		pokew(m, 0xf1c006, uint16_t(bit | 0x40));
	}
	void bits(uint32_t value, int count)
	{
		for (int i = count - 1; i >= 0; i--)
			clock(int((value >> i) & 1));
	}
	void deselect() { pokew(m, 0xf1c006, 0x80); }
	void write(int address, uint8_t data)
	{
		bits(0x5, 4);
		bits(uint32_t(address), 7);
		bits(data, 8);
		deselect();
	}
	uint8_t read(int address)
	{
		bits(0x6, 4);
		bits(uint32_t(address), 7);
		uint8_t value = 0;
		clock(0);   // the leading 0
		for (int i = 0; i < 8; i++)
		{
			value = uint8_t(value << 1 | (peekw(m, 0xf1c006) & 1));
			clock(0);
		}
		deselect();
		return value;
	}
};

TEST(CpsChangerQsound, BankSwitchRomWindowAndSharedRam)
{
	sys_setup how;
	how.roms = wof_roms();
	sys_machine m("wofch", how);
	m.run_frames(12);
	EXPECT_EQ(memory_read_byte_16be(m.program(), kCpsStatus), 0) << m.log();
	EXPECT_EQ(peekw(m, 0xf00000), 0) << "no user1 region";
	EXPECT_EQ(peekw(m, 0xf0fffe), 0);
	address_space *z80 = device_get_space(m.harness().device("audiocpu"), ADDRESS_SPACE_PROGRAM);
	// clang-format off
	const struct { uint8_t data; uint8_t want; } rows[] = {
		{ 0x0f, 0x5a },   // (15 + 4) x 0x4000 is past the region: 0x10000
		{ 0x03, 0xa5 },   // (3 + 4) x 0x4000 = 0x1c000
	};
	// clang-format on
	for (const auto &row : rows)
	{
		memory_write_byte_8le(z80, 0xd003, row.data);
		EXPECT_EQ(memory_read_byte_8le(z80, 0x8000), row.want) << int(row.data);
	}
	// shared RAM: the 68000's words at byte n, high byte 0xff
	pokew(m, 0xf18000 + 2 * 5, 0x1234);
	EXPECT_EQ(memory_read_byte_8le(z80, 0xc005), 0x34);
	memory_write_byte_8le(z80, 0xf010, 0x77);
	EXPECT_EQ(peekw(m, 0xf1e000 + 2 * 0x10), 0xff77);
	pokew(m, 0xf1c004, 0x0005);
	EXPECT_EQ(coin_counter_value(m, 2), 1);
	EXPECT_EQ(coin_counter_value(m, 3), 1);
}

TEST(CpsChangerQsound, EepromKeepsItsBytesInTheNvramFile)
{
	std::string saved;
	{
		sys_setup how;
		how.roms = wof_roms();
		sys_machine m("wofch", how);
		m.run_frames(1);
		wof_eeprom bus{ m };
		bus.deselect();
		EXPECT_EQ(bus.read(9), 0xff);
		bus.write(9, 0x3c);
		EXPECT_EQ(bus.read(9), 0x3c);
		nvram_save(m);
		saved = m.scratch().read("wofch.nv");
	}
	ASSERT_EQ(saved.size(), 128u);
	EXPECT_EQ(uint8_t(saved[9]), 0x3c);
	// clang-format off
	const struct { const char *name; std::string file; uint8_t byte9; const char *line; } rows[] = {
		{ "saved", saved, 0x3c, nullptr },
		{ "0 bytes", "", 0xff, "NVRAM file of 0 bytes is shorter than the chip's 128" },
		{ "1,000 bytes", saved + std::string(1000 - 128, '\x11'), 0x3c,
		  "NVRAM file of 1000 bytes is longer than the chip's 128" },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		sys_setup how;
		how.roms = wof_roms();
		how.files = { { "wofch.nv", row.file } };
		sys_machine m("wofch", how);
		nvram_load(m);
		m.run_frames(1);
		EXPECT_EQ(eeprom_word(m.harness().device("eeprom"), 9), row.byte9);
		EXPECT_EQ(eeprom_word(m.harness().device("eeprom"), 127), uint8_t(row.name[0] == '0' ? 0xff : saved[127]));
		if (row.line)
		{
			EXPECT_NE(m.log().find(row.line), std::string::npos) << m.log();
		}
	}
}

} // namespace
