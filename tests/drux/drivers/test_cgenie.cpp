// The Colour Genie EG2000: records and ROM sets, the RAM sizes and windows,
// the keyboard, joystick and keypad, the interrupt latch, the floppy glue,
// the background colour and accuracy switch, the register file and screen,
// the "cas" tapes (with their refusals) and the AY-3-8910's tone. No Colour
// Genie ROM is free: the machines boot a ROM of ours
// (tests/support/cgenierom.h), assembled here with pasmo.
#include "systest.h"
#include "cgenierom.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/cgenie.h"
#include "drux/formats/cgen_cas.h"
#include "emu/driver.h"
#include "emu/sound/ay8910.h"
#include "lib/util/palette.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

typedef std::map<std::string, std::vector<uint8_t>> rom_files;

const char kCasHeader[] = "Colour Genie - Virtual Tape File";

// Our ROM as every BASIC ROM file of the set, the font ROM, and a DOS ROM
// of D0 bytes; empty when pasmo fails.
rom_files cgenie_roms(cgenierom::part what = cgenierom::part::screen, int period = 0, bool no_ack = false)
{
	const std::vector<uint8_t> rom = sys_assemble(ASM_Z80, cgenierom::source(what, period, no_ack), 0);
	if (rom.empty())
		return {};
	return { { "cgenie.rom", rom }, { "cg-basic-rom-v1-pal-en.rom", rom }, { "cgromv2.rom", rom },
		     { "cgdos.rom", std::vector<uint8_t>(0x2000, 0xd0) }, { "cgenie1.fnt", cgenierom::font_rom() } };
}

#define BOOT_CGENIE(m, system, rom_set, ...)                        \
	rom_files roms_ = rom_set;                                     \
	if (roms_.empty())                                             \
		FAIL() << "our Z80 program did not assemble";              \
	sys_setup how_;                                                \
	__VA_ARGS__;                                                   \
	how_.roms = roms_;                                             \
	sys_machine m(system, how_)

address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
uint8_t in(sys_machine &m, offs_t port) { return memory_read_byte_8le(io(m), port); }
void out(sys_machine &m, offs_t port, uint8_t data) { memory_write_byte_8le(io(m), port, data); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(m.program(), a, d); }
cgenie_state *state(sys_machine &m) { return cgenie_get_state(m); }
void crtc_w(sys_machine &m, uint8_t index, uint8_t data)
{
	out(m, 0xfa, index);
	out(m, 0xfb, data);
}
void ay_w(sys_machine &m, uint8_t reg, uint8_t data)
{
	out(m, 0xf8, reg);
	out(m, 0xf9, data);
}
uint8_t ay_r(sys_machine &m, uint8_t reg)
{
	out(m, 0xf8, reg);
	return in(m, 0xf9);
}
uint32_t pen(sys_machine &m, uint32_t n) { return palette_get_entry_color(m->palette, n); }

/* ----- records ----- */

TEST(CgenieRecords, TwoRecordsWithTheirRomSetsAndRamSizes)
{
	const game_driver *cgenie = driver_find_by_name("cgenie"), *nz = driver_find_by_name("cgenienz");
	ASSERT_NE(cgenie, nullptr);
	ASSERT_NE(nz, nullptr);
	EXPECT_STREQ(cgenie->parent, "0");
	EXPECT_STREQ(nz->parent, "cgenie");
	EXPECT_STREQ(cgenie->description, "Colour Genie EG2000");
	EXPECT_STREQ(nz->description, "Colour Genie EG2000 (New Zealand)");
	for (const game_driver *d : { cgenie, nz })
	{
		EXPECT_STREQ(d->year, "1982");
		EXPECT_STREQ(d->manufacturer, "EACA Computers Ltd.");
		EXPECT_EQ(d->flags, 0u);
	}
	auto names = [](const game_driver *d) {
		std::string all;
		for (const sys_rom_file &f : sys_rom_set(d))
			all += f.region + ":" + f.name + ":" + std::to_string(f.length) + " ";
		return all;
	};
	EXPECT_EQ(names(cgenie), "maincpu:cgenie.rom:16384 maincpu:cgdos.rom:8192 gfx1:cgenie1.fnt:2048 ");
	EXPECT_EQ(names(nz), "maincpu:cg-basic-rom-v1-pal-en.rom:16384 maincpu:cgromv2.rom:16384 maincpu:cgdos.rom:8192 "
	                     "gfx1:cgenie1.fnt:2048 ");
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	const std::string xml = sys_listxml("cgenienz");
	EXPECT_NE(xml.find("<biosset name=\"old\" description=\"Old ROM\" default=\"yes\""), std::string::npos);
	EXPECT_NE(xml.find("<biosset name=\"new\" description=\"New ROM\""), std::string::npos);
	EXPECT_NE(xml.find("<ramoption default=\"1\">16384</ramoption>"), std::string::npos) << xml;
	EXPECT_NE(xml.find("<ramoption>32768</ramoption>"), std::string::npos);
}

/* ----- memory ----- */

TEST(CgenieMemory, RamEndsBySizeAndTheWindowsFollowTheSwitches)
{
	// clang-format off
	const struct { const char *ram; offs_t last_ram; } cases[] = { { "16K", 0x7fff }, { "32K", 0xbfff } };
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.ram);
		BOOT_CGENIE(m, "cgenie", cgenie_roms(), how_.options = { { "ramsize", c.ram } });
		m.run_frames(2);
		poke(m, c.last_ram, 0x5a);
		EXPECT_EQ(peek(m, c.last_ram), 0x5a);
		poke(m, 0x8000, 0x5a);
		EXPECT_EQ(peek(m, 0x8000), c.last_ram == 0xbfff ? 0x5a : 0x00) << "past 16K 8000 reads 0";
		EXPECT_EQ(peek(m, 0xbfff), c.last_ram == 0xbfff ? 0x5a : 0x00);
		EXPECT_EQ(peek(m, 0xc000), 0xd0) << "the DOS ROM's copy with floppies and DOS on";
		EXPECT_EQ(peek(m, 0xe000), 0x00) << "the extension is off";
	}
	// DOS off, then the extension on with a cartridge
	BOOT_CGENIE(m, "cgenie", cgenie_roms(), how_.media = { { "cart", "ext.rom", std::string(0x1000, '\x77') } });
	ASSERT_TRUE(sys_set_field(m, "DSW0", 0x40, 0x00));
	ASSERT_TRUE(sys_set_field(m, "DSW0", 0x20, 0x20));
	m.harness().reset();
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0xc000), 0x00);
	EXPECT_EQ(peek(m, 0xe000), 0x77);
	EXPECT_EQ(peek(m, 0xefff), 0x77);
	poke(m, 0xe000, 0x11);
	EXPECT_EQ(peek(m, 0xe000), 0x77) << "read only";
	EXPECT_EQ(peek(m, 0xf000) & 0xf0, 0xf0) << "colour RAM reads with the high nibble set";
}

/* ----- inputs ----- */

TEST(CgenieInputs, KeyboardRowsByOffsetBits)
{
	BOOT_CGENIE(m, "cgenie", cgenie_roms());
	m.press(ITEM_ID_A);          // ROW0 bit 1
	m.press(ITEM_ID_LCONTROL);   // ROW7 bit 4
	m.press(ITEM_ID_H);          // ROW1 bit 0
	m.run_frames(1);
	// clang-format off
	const struct { offs_t offset; uint8_t data; } cases[] = {
		{ 0x81, 0x12 }, { 0x01, 0x02 }, { 0x80, 0x10 }, { 0x02, 0x01 }, { 0x00, 0x00 }, { 0xff, 0x13 },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(peek(m, 0xf800 + c.offset), c.data) << std::hex << c.offset;
}

// Through the AY's registers: port A (output) sets the level, port B reads
// the joysticks above it, or the keypad rows whose level bit is 0.
TEST(CgenieInputs, JoysticksStrictlyAboveTheLevelAndKeypadRows)
{
	BOOT_CGENIE(m, "cgenie", cgenie_roms());
	m.press(ITEM_ID_3_PAD);   // KP0 bit 0
	m.press(ITEM_ID_5_PAD);   // KP1 bit 1
	m.run_frames(1);
	ay_w(m, 7, 0x7f);
	// clang-format off
	const struct { uint8_t level, data; } cases[] = {
		{ 0x50, 0xf0 },   // every stick at its centre 0x60
		{ 0x60, 0x00 },   // not strictly above
		{ 0xcf, 0x00 },
		{ 0xfe, 0xfe },   // row 0 only
		{ 0xfd, 0xfd },   // row 1 only
		{ 0xfc, 0xfc },
		{ 0xfb, 0xff },   // row 2: nothing pressed
	};
	// clang-format on
	for (const auto &c : cases)
	{
		ay_w(m, 14, c.level);
		EXPECT_EQ(ay_r(m, 15), c.data) << std::hex << int(c.level);
	}
	EXPECT_EQ(state(m)->psg_port_a, 0xfb);
}

/* ----- floppy glue and interrupts ----- */

TEST(CgenieFloppy, MotorSelectsTheHighestDriveBit)
{
	BOOT_CGENIE(m, "cgenie", cgenie_roms());
	m.run_frames(1);
	// clang-format off
	const struct { uint8_t data, drive, side; } cases[] = {
		{ 0x09, 3, 0 }, { 0x12, 1, 1 }, { 0x00, 1, 1 }, { 0x14, 2, 1 }, { 0x01, 0, 0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		poke(m, 0xffe0, c.data);
		EXPECT_EQ(state(m)->fdc_drive, c.drive) << std::hex << int(c.data);
		EXPECT_EQ(state(m)->fdc_side, c.side) << std::hex << int(c.data);
	}
	// each pattern is said once, however often it is written
	poke(m, 0xffe0, 0x09);
	const size_t said = m.log().find("cgenie motor_w $09\n");
	EXPECT_NE(said, std::string::npos) << m.log();
	EXPECT_EQ(m.log().find("cgenie motor_w $09", said + 1), std::string::npos) << m.log();
	EXPECT_NE(m.log().find("cgenie motor_w $12\n"), std::string::npos) << m.log();
	// with the floppy switch off the controller's registers read fixed values
	ASSERT_TRUE(sys_set_field(m, "DSW0", 0x80, 0x00));
	poke(m, 0xffed, 0x12);
	EXPECT_EQ(peek(m, 0xffec), 0x00);
	EXPECT_EQ(peek(m, 0xffed), 0xff);
	ASSERT_TRUE(sys_set_field(m, "DSW0", 0x80, 0x80));
	poke(m, 0xffed, 0x12);
	EXPECT_EQ(peek(m, 0xffed), 0x12) << "the track register";
}

// Our ROM counts the interrupts it takes: reading FFE0 in the handler lets
// every 40 Hz tick through; without the read the latch holds one.
TEST(CgenieInterrupts, TimerLatchHoldsUntilFfe0IsRead)
{
	for (bool no_ack : { false, true })
	{
		SCOPED_TRACE(no_ack);
		BOOT_CGENIE(m, "cgenie", cgenie_roms(cgenierom::part::screen, 0, no_ack));
		m.run_seconds(1);
		const unsigned ticks = peek(m, cgenierom::kTicks) | (peek(m, cgenierom::kTicks + 1) << 8);
		if (no_ack)
		{
			EXPECT_EQ(ticks, 1u);
			EXPECT_EQ(state(m)->irq_latch & 0x80, 0x80);
			EXPECT_EQ(peek(m, 0xffe0) & 0x80, 0x80);
			EXPECT_EQ(peek(m, 0xffe0) & 0x80, 0x00) << "the read cleared it";
		}
		else
		{
			EXPECT_GE(ticks, 38u);
			EXPECT_LE(ticks, 41u);
		}
	}
}

/* ----- port FF and the background ----- */

TEST(CgenieBackground, AccuracySwitchChangesPenZeroAtVblank)
{
	BOOT_CGENIE(m, "cgenie", cgenie_roms());
	m.run_frames(5);
	out(m, 0xff, 0x40);
	EXPECT_EQ(pen(m, 0), 0xff0f0f0fu) << "TV set";
	ASSERT_TRUE(sys_set_field(m, "DSW0", 0x10, 0x00));
	EXPECT_EQ(pen(m, 0), 0xff0f0f0fu) << "not before the VBLANK";
	m.run_frames(1);
	EXPECT_EQ(pen(m, 0), 0xff702820u) << "RGB monitor, bits 7-6 = 01";
	EXPECT_EQ(in(m, 0xff) & 0xfe, 0x40) << "the latch is kept";
	// clang-format off
	const struct { uint8_t data; uint32_t colour; } cases[] = {
		{ 0x00, 0xff000000 }, { 0x80, 0xff287020 }, { 0xc0, 0xff484848 }, { 0xc4, 0xff700070 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		out(m, 0xff, c.data);
		EXPECT_EQ(pen(m, 0), c.colour) << std::hex << int(c.data);
	}
	ASSERT_TRUE(sys_set_field(m, "DSW0", 0x10, 0x10));
	out(m, 0xff, 0x40);
	m.run_frames(1);
	EXPECT_EQ(pen(m, 0), 0xff0f0f0fu) << "back to the TV set";
}

/* ----- the register file ----- */

TEST(CgenieVideo, OffsetsFromTheRegisters)
{
	BOOT_CGENIE(m, "cgenie", cgenie_roms());
	m.run_frames(2);
	cgenie_state *s = state(m);
	EXPECT_EQ(s->off_x, 48 - 14 - 30);
	EXPECT_EQ(s->off_y, 28);
	crtc_w(m, 2, 0);
	EXPECT_EQ(s->off_x, -15) << "R2 = 0";
	// clang-format off
	const struct { uint8_t r4, r5, r7, r9; int off_y; } cases[] = {
		{ 0x26, 0x02, 0x22, 7, 2 },
		{ 0x20, 0x00, 0x22, 7, 0 },     // below 0
		{ 0x40, 0x10, 0x22, 7, 128 },   // above 128
	};
	// clang-format on
	for (const auto &c : cases)
	{
		crtc_w(m, 4, c.r4);
		crtc_w(m, 5, c.r5);
		crtc_w(m, 7, c.r7);
		crtc_w(m, 9, uint8_t(c.r9 | 0xf0));
		EXPECT_EQ(s->off_y, c.off_y) << std::hex << int(c.r4);
	}
	EXPECT_EQ(s->crtc[9], 7) << "R9 keeps 4 bits";
	s->off_y = 99;
	crtc_w(m, 9, 7);
	EXPECT_EQ(s->off_y, 99) << "the same value recomputes nothing";
	out(m, 0xfa, 0x1c);
	EXPECT_EQ(in(m, 0xfa), 0x0c);
	crtc_w(m, 0x0c, 0xff);
	EXPECT_EQ(in(m, 0xfb), 0x3f);
}

// The cursor's blink counts the draws of the cursor cell: shown on the 8th
// to 15th after the counter was 0.
TEST(CgenieVideo, CursorBlinksByDraws)
{
	BOOT_CGENIE(m, "cgenie", cgenie_roms());
	ASSERT_TRUE(sys_set_field(m, "DSW0", 0x10, 0x00));
	m.run_frames(3);
	cgenie_state *s = state(m);
	crtc_w(m, 14, 0x04);
	crtc_w(m, 15, 0x00);   // the first cell
	crtc_w(m, 11, 7);
	crtc_w(m, 10, 0x40);
	m.run_frames(1);
	s->cursor_phase = 0;
	for (int draw = 1; draw <= 16; draw++)
	{
		m.run_frames(1);
		const sys_picture frame = sys_frame(m);
		ASSERT_FALSE(frame.pixels.empty());
		// glyph 7F in the first cell's colour 0: colour 1 on the background
		bool on = true;
		const std::vector<uint8_t> font = cgenierom::font_rom();
		for (int y = 0; y < 8; y++)
			for (int x = 0; x < 8; x++)
				on = on && frame.at(32 + x, 28 + y) ==
				               (((font[8 * 0x7f + y] >> (7 - x)) & 1) ? 0xff000000u | cgenie_colours[1] : 0xff702820u);
		EXPECT_EQ(on, draw >= 8 && draw <= 15) << "draw " << draw;
	}
}

// The "RGB monitor" picture of our ROM's screen: 40 x 25 cells at (32, 28),
// code i in colour i AND 0F; codes 80-BF from the font RAM (port FF bit 4
// clear), C0-FF from the ROM (bit 3 set); the background black.
sys_picture rgb_picture(uint8_t ff, const uint32_t *colours = cgenie_colours)
{
	const std::vector<uint8_t> rom = cgenierom::font_rom();
	return sys_computed_picture(384, 256, [&](int x, int y) -> uint32_t {
		const int cx = x - 32, cy = y - 28;
		if (cx < 0 || cy < 0 || cx >= 320 || cy >= 200)
			return 0;
		const int i = (cy / 8) * 40 + cx / 8;
		const uint8_t code = uint8_t(i);
		uint32_t glyph = code;
		if (code >= 0x80 && code < 0xc0 && !(ff & 0x10))
			glyph += 0x80;
		if (code >= 0xc0 && !(ff & 0x08))
			glyph += 0x80;
		const uint8_t bits = glyph < 0x100 ? rom[8 * glyph + cy % 8] : cgenierom::font_ram(8 * (glyph - 0x100) + cy % 8);
		const int colour = i & 0x0f;
		if ((bits >> (7 - cx % 8)) & 1)
			return colours[colour + 1];
		return colour == 0 ? 0x702820 : 0;   // pen 0 is the background
	});
}

TEST(CgenieVideo, TextFrameEqualsTheRamsPicture)
{
	// clang-format off
	const struct { const char *system; uint8_t ff; const uint32_t *colours; } cases[] = {
		{ "cgenie", 0x48, cgenie_colours }, { "cgenie", 0x58, cgenie_colours }, { "cgenienz", 0x48, cgenienz_colours },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " " + std::to_string(c.ff));
		BOOT_CGENIE(m, c.system, cgenie_roms());
		ASSERT_TRUE(sys_set_field(m, "DSW0", 0x10, 0x00));
		m.run_frames(5);
		out(m, 0xff, c.ff);
		m.run_frames(1);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), rgb_picture(c.ff, c.colours)), "");
	}
}

TEST(CgenieVideo, GraphicsAndTheShiftedFirstColumn)
{
	BOOT_CGENIE(m, "cgenie", cgenie_roms());
	ASSERT_TRUE(sys_set_field(m, "DSW0", 0x10, 0x00));
	m.run_frames(5);
	out(m, 0xff, 0x68);   // graphics mode
	m.run_frames(1);
	sys_picture frame = sys_frame(m);
	ASSERT_FALSE(frame.pixels.empty());
	// cell 0x1B: row 0, column 27; its four double-wide pixels
	const uint32_t want[4] = { cgenie_colours[0], cgenie_colours[9], cgenie_colours[7], cgenie_colours[6] };
	for (int p = 0; p < 8; p++)
		EXPECT_EQ(frame.at(32 + 27 * 8 + p, 30), 0xff000000u | want[p / 2]) << p;
	out(m, 0xff, 0x48);
	crtc_w(m, 2, 0);   // off_x -15: column 15 at x = 0
	m.run_frames(1);
	frame = sys_frame(m);
	const sys_picture shifted = rgb_picture(0x48);
	for (int y = 28; y < 36; y++)
		for (int x = 0; x < 8; x++)
			EXPECT_EQ(frame.at(x, y), shifted.at(32 + 15 * 8 + x, y)) << x << "," << y;
}

/* ----- the tape ----- */

std::string cas_file(const std::string &data) { return std::string(kCasHeader) + " v1" + std::string(1, '\0') + data; }

TEST(CgenieTape, HeaderZeroAndOneByteGiveFortyOneTwentyEightSamples)
{
	BOOT_CGENIE(m, "cgenie", cgenie_roms(), how_.media = { { "cass", "one.cas", cas_file("\x66") } });
	running_device *cassette = machine_find_device(m, "cassette");
	ASSERT_NE(cassette, nullptr);
	cassette_image *image = cassette_get_image(cassette);
	ASSERT_NE(image, nullptr);
	cassette_info info;
	cassette_get_info(image, &info);
	EXPECT_EQ(info.sample_frequency, 2400);
	EXPECT_EQ(info.sample_count, 16u * 258u);
	// the first sample is high; AA's first bit is a 1: high then low
	int32_t sample = 0;
	cassette_get_sample(image, 0, 0.0, 1.0 / 2400, &sample);
	EXPECT_GT(sample, 0);
	cassette_get_sample(image, 0, 1.0 / 2400, 1.0 / 2400, &sample);
	EXPECT_LT(sample, 0);
}

// Our ROM's routine reads the tape through port FF bit 0: 0x66, a count,
// the bytes and their sum.
TEST(CgenieTape, OurRomLoadsATapeWeWrote)
{
	std::string block = "\x66";
	std::string data;
	for (int i = 0; i < 40; i++)
		data += char(i * 13 + 7);
	uint8_t sum = 0;
	for (char c : data)
		sum = uint8_t(sum + uint8_t(c));
	block += char(data.size()) + data + char(sum);
	for (const std::string &file : { cas_file(block), block })
	{
		SCOPED_TRACE(file.size());
		BOOT_CGENIE(m, "cgenie", cgenie_roms(cgenierom::part::tape), how_.media = { { "cass", "load.cas", file } });
		cassette_change_state(machine_find_device(m, "cassette"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
		m.run_seconds(3);
		ASSERT_EQ(peek(m, cgenierom::kStatus), 0x00) << "the sum did not match or the load did not end";
		for (size_t i = 0; i < data.size(); i++)
			EXPECT_EQ(peek(m, offs_t(cgenierom::kTapeData + i)), uint8_t(data[i])) << i;
	}
}

// Refused tapes: each gives the format's reason in the log and a failed
// load, and nothing is read past the file (AddressSanitizer).
TEST(CgenieTape, BadCasFilesAreRefused)
{
	// clang-format off
	const struct { const char *what; std::string bytes; const char *reason; } cases[] = {
		{ "header without a 0x00",  std::string(kCasHeader) + " v1",  "no 0x00 ends the header" },
		{ "header, 0x00, no data",  cas_file(""),                       "the tape holds no data" },
		{ "first data byte 0x55",   cas_file("\x55\x66"),              "the first data byte is not 0x66" },
		{ "no header, not 0x66",    "\x65\x66",                         "the first data byte is not 0x66" },
		{ "a cut header",           std::string(kCasHeader, 20),        "the first data byte is not 0x66" },
		{ "more than a cassette",   "\x66" + std::string(20000000, '\x55'), "more tape than a cassette does" },
	};
	// clang-format on
	const rom_files roms = cgenie_roms();
	ASSERT_FALSE(roms.empty());
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		temp_dir dir;
		ASSERT_TRUE(sys_write_rom_set(dir, driver_find_by_name("cgenie"), roms));
		ASSERT_TRUE(dir.write("bad.cas", c.bytes));
		int status = 0;
		const std::string out =
			sys_drux(dir.path(), "cgenie -rompath . -log -cass bad.cas -video none -nosound -nothrottle -seconds_to_run 1",
			         &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find("load (bad.cas) failed"), std::string::npos) << out;
		EXPECT_NE(dir.read("error.log").find(c.reason), std::string::npos) << dir.read("error.log");
	}
	const char *why = nullptr;
	const uint8_t header_only[] = { 'C', 'o' };
	EXPECT_EQ(cgenie_cas_data_start(header_only, sizeof(header_only), &why), -1) << "too short for a header";
}

/* ----- sound ----- */

// Our ROM plays channel A at period P for a second of ticks; sysrun writes
// the sound.
TEST(CgenieSound, AyToneAtClockOverSixteenP)
{
	for (int period : { 100, 347 })
	{
		SCOPED_TRACE(period);
		const rom_files roms = cgenie_roms(cgenierom::part::tone, period);
		ASSERT_FALSE(roms.empty());
		temp_dir dir;
		ASSERT_TRUE(sys_write_rom_set(dir, driver_find_by_name("cgenie"), roms));
		ASSERT_TRUE(sys_sysrun_passes(dir.path(), "cgenie -rompath . -status 7f00 -wav tone.wav"));
		const std::string wav = dir.read("tone.wav");
		ASSERT_GT(wav.size(), 44u);
		const int rate = int(uint8_t(wav[24]) | uint8_t(wav[25]) << 8 | uint8_t(wav[26]) << 16);
		const std::vector<int16_t> left = sys_channel(sys_wav_samples(wav), 0);
		const double want = 2216808.0 / (16 * period);
		EXPECT_NEAR(sys_tone_frequency(left, rate, left.size() / 4), want, want * 0.01);
	}
}

} // anonymous namespace
