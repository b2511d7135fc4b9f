// The Kaypro family: records and ROM sets, the system port (ROM or RAM at
// 0000, drive, side, LEDs), a cpmtools disk read by our ROM through the
// WD1793 with the controller's NMI ending its HALTs, the "com" quickload and
// its refusals, both screens against a walk of video RAM, the 6845 shadow
// registers and cursor, and the keyboard unit (codes, layers, queue,
// repeat, beeps). No Kaypro ROM is free: the machines boot ROMs of ours
// (tests/support/kayprorom.h), assembled here with pasmo.
#include "systest.h"
#include "floppytest.h"
#include "kayprorom.h"

#include "drux/drivers/kaypro.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/output.h"
#include "emu/runloop.h"
#include "emu/ui.h"
#include "emu/video.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <map>

namespace {

typedef std::map<std::string, std::vector<uint8_t>> rom_files;

struct model
{
	const char *name, *boot, *chars;
	int generation;
	int side0_bit;   // the system port's bit 2 for side 0
};

const model kModels[] = {
	{ "kayproii", "81-149.u47", "81-146.u43", 1, 1 }, { "kaypro4", "81-232.u47", "81-146.u43", 1, 0 },
	{ "kaypro4p88", "81-232.u47", "81-146.u43", 1, 0 }, { "omni2", "omni2.u47", "omni2.u43", 1, 0 },
	{ "kaypro2x", "81-292.u34", "81-817.u9", 2, 1 },   { "kaypro4a", "81-292.u34", "81-817.u9", 2, 1 },
	{ "kaypro10", "81-302.u42", "81-817.u31", 2, 1 },
};

const model &model_named(const std::string &name)
{
	for (const model &m : kModels)
		if (name == m.name)
			return m;
	return kModels[0];
}

struct rom_options
{
	bool disk = false;
	int side_bit = -1;   // -1: the model's side 0
	int dir_track = 1;
	bool keys = true;
};

rom_files kaypro_roms(const std::string &system, const rom_options &o = rom_options())
{
	const model &m = model_named(system);
	const std::vector<uint8_t> boot = sys_assemble(
		ASM_Z80, kayprorom::boot_source(m.generation, o.disk, o.side_bit < 0 ? m.side0_bit : o.side_bit, o.dir_track, o.keys), 0);
	if (boot.empty())
		return {};
	return { { m.boot, boot }, { m.chars, kayprorom::char_rom(m.generation == 1 ? 0x800 : 0x1000) } };
}

#define BOOT_KAYPRO(m, system, opts, ...)                          \
	rom_files roms_ = kaypro_roms(system, opts);                   \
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
kaypro_state *state(sys_machine &m) { return kaypro_get_state(m); }
uint8_t *region(sys_machine &m, const char *name) { return memory_region_base(m, name); }
uint32_t pc_of(sys_machine &m) { return uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENPC)); }
attotime msec(int n) { return attotime_make(n / 1000, ATTOSECONDS_PER_SECOND / 1000 * (n % 1000)); }

// The system port: the system PIO's port A on the first generation.
void system_port(sys_machine &m, uint8_t data)
{
	if (state(m)->z80sio_2x != nullptr)
		out(m, 0x14, data);
	else
		out(m, 0x1c, data);
}

void crtc_w(sys_machine &m, uint8_t index, uint8_t data)
{
	out(m, 0x1c, index);
	out(m, 0x1d, data);
}

const size_t kSingleSided = 40 * 10 * 512, kDoubleSided = 2 * kSingleSided;

/* ----- records ----- */

TEST(KayproRecords, SevenModelsWithTheirRomSets)
{
	// clang-format off
	const struct { const char *name, *parent, *description, *year; uint32_t flags; uint32_t boot_length; } cases[] = {
		{ "kayproii",   "0",        "Kaypro II - 2/83",       "1982", 0,                0x0800 },
		{ "kaypro4",    "kayproii", "Kaypro 4 - 4/83",        "1983", 0,                0x1000 },
		{ "kaypro4p88", "kayproii", "Kaypro 4 plus88 - 4/83", "1983", GAME_NOT_WORKING, 0x1000 },
		{ "omni2",      "kayproii", "Omni II",                "198?", 0,                0x1000 },
		{ "kaypro2x",   "0",        "Kaypro 2x",              "1984", GAME_NOT_WORKING, 0x2000 },
		{ "kaypro4a",   "0",        "Kaypro 4 - 4/84",        "1984", GAME_NOT_WORKING, 0x2000 },
		{ "kaypro10",   "0",        "Kaypro 10",              "1983", 0,                0x1000 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *driver = driver_find_by_name(c.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_STREQ(driver->description, c.description);
		EXPECT_STREQ(driver->year, c.year);
		EXPECT_STREQ(driver->manufacturer, "Non Linear Systems");
		EXPECT_EQ(driver->flags, c.flags);
		const model &md = model_named(c.name);
		std::map<std::string, uint32_t> files;
		for (const sys_rom_file &f : sys_rom_set(driver))
			files[f.name] = f.length;
		EXPECT_EQ(files[md.boot], c.boot_length);
		EXPECT_EQ(files[md.chars], md.generation == 1 ? 0x800u : 0x1000u);
		EXPECT_EQ(files.size(), std::string(c.name) == "kaypro4p88" ? 3u : 2u);
	}
}

/* ----- the system port ----- */

TEST(KayproSystemPort, RomOrRamAtZero)
{
	for (const char *system : { "kayproii", "kaypro2x" })
	{
		SCOPED_TRACE(system);
		BOOT_KAYPRO(m, system, rom_options());
		m.run_frames(2);
		const bool first = model_named(system).generation == 1;
		system_port(m, 0x80);
		EXPECT_EQ(peek(m, 0x0000), 0xf3) << "our ROM's DI";
		if (first)
		{
			poke(m, 0x3005, 0x5a);
			EXPECT_EQ(region(m, "maincpu")[0x3005], 0x5a) << "video RAM at 3000";
			EXPECT_EQ(peek(m, 0x3005), 0x5a);
		}
		system_port(m, 0x00);
		for (offs_t a : { 0x0000, 0x1234, 0x3005 })
		{
			poke(m, a, 0xa5);
			EXPECT_EQ(region(m, "rambank")[a], 0xa5) << a;
			EXPECT_EQ(peek(m, a), 0xa5) << a;
		}
		EXPECT_EQ(region(m, "maincpu")[0x0000], 0xf3) << "the ROM kept";
		system_port(m, 0x80);
		EXPECT_EQ(peek(m, 0x0000), 0xf3);
	}
}

TEST(KayproSystemPort, DriveSelectAndLeds)
{
	BOOT_KAYPRO(m, "kayproii", rom_options());
	m.run_frames(2);
	// clang-format off
	const struct { uint8_t value; int led_a, led_b; } cases[] = {
		{ 0x83, 1, 1 }, { 0x82, 0, 1 }, { 0x81, 1, 0 }, { 0x80, 0, 0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		system_port(m, c.value);
		EXPECT_EQ(output_read_value("ledA"), c.led_a) << int(c.value);
		EXPECT_EQ(output_read_value("ledB"), c.led_b) << int(c.value);
	}
}

TEST(KayproSystemPort, SecondGenerationPorts)
{
	BOOT_KAYPRO(m, "kaypro2x", rom_options());
	m.run_frames(2);
	out(m, 0x14, 0xff);
	EXPECT_EQ(in(m, 0x14), 0xff) << "the printer is busy without paper";
	out(m, 0x14, 0x80);
	EXPECT_EQ(in(m, 0x14), 0xc0);
	EXPECT_EQ(in(m, 0x87), 0x7f);
	EXPECT_EQ(in(m, 0x1c) & 0x80, 0x80);
}

/* ----- disks ----- */

// Our ROM reads the directory of a cpmtools disk: side 0 is the system
// port's bit 2 = 1 on the Kaypro II and 2x, 0 on the Kaypro 4; the other
// value reads side 1 (the boot track on a "kpiv" disk, nothing on "kpii").
TEST(KayproDisk, OurRomReadsTheDirectoryOfACpmtoolsDisk)
{
	const std::string kpii = cpm_disk("kpii", kSingleSided), kpiv = cpm_disk("kpiv", kDoubleSided);
	// clang-format off
	const struct { const char *system; const std::string &disk; int side_bit, dir_track; uint8_t status; } cases[] = {
		{ "kayproii", kpii, 1, 1, 0 }, { "kayproii", kpii, 0, 1, 1 },
		{ "kaypro4",  kpii, 0, 1, 0 }, { "kaypro4",  kpii, 1, 1, 1 },
		{ "kaypro4",  kpiv, 1, 0, 0 }, { "kaypro4",  kpiv, 0, 0, 1 },
		{ "kaypro2x", kpii, 1, 1, 0 }, { "kaypro2x", kpiv, 0, 0, 0 }, { "kaypro2x", kpiv, 1, 0, 1 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " side bit " + std::to_string(c.side_bit) + " disk " +
		             std::to_string(c.disk.size()));
		rom_options o;
		o.disk = true;
		o.side_bit = c.side_bit;
		o.dir_track = c.dir_track;
		BOOT_KAYPRO(m, c.system, o, how_.media = { { "flop1", "disk.dsk", c.disk } });
		m.run_seconds(1);
		EXPECT_EQ(peek(m, kayprorom::kStatus), c.status);
		if (c.status == 0)
		{
			EXPECT_EQ(std::string(reinterpret_cast<const char *>(region(m, "rambank")) + kayprorom::kSector + 1, 11),
			          "HELLO   TXT");
		}
	}
}

TEST(KayproDisk, SysrunPassesOnTheKpiiDisk)
{
	temp_dir dir;
	rom_options o;
	o.disk = true;
	sys_write_rom_set(dir, "kaypro2x", kaypro_roms("kaypro2x", o));
	ASSERT_TRUE(dir.write("disk.dsk", cpm_disk("kpii", kSingleSided)));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "kaypro2x -rompath . -flop1 disk.dsk -status F000"));
}

/* ----- quickload ----- */

// The program checks that 0000 is RAM and 0080-0081 are zero, then halts
// with interrupts off.
const char *const kComSource = R"(
	org 100h
	ld a, 5Ah
	ld (0000h), a
	ld a, (0000h)
	ld (0F020h), a
	ld a, (80h)
	ld b, a
	ld a, (81h)
	or b
	ld (0F021h), a
	di
	halt
)";

TEST(KayproQuickload, ComRunsAt0100WithRamAndAnEmptyTail)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_Z80, kComSource, 0x100);
	ASSERT_FALSE(code.empty());
	for (const char *system : { "kayproii", "kaypro2x" })
	{
		SCOPED_TRACE(system);
		BOOT_KAYPRO(m, system, rom_options(),
		            how_.media = { { "quik", "prog.com", std::string(code.begin(), code.end()) } });
		m.run_for(msec(3200));
		EXPECT_EQ(peek(m, 0xf020), 0x5a) << "RAM at 0000";
		EXPECT_EQ(peek(m, 0xf021), 0x00) << "0080-0081 cleared (RAM starts as FF)";
		EXPECT_EQ(region(m, "rambank")[0x100], code[0]);
		EXPECT_NE(device_get_info_int(m.cpu(), 0x406d), 0) << "the Z80 reports its HALT";
		EXPECT_EQ(state(m)->system_port & 0x80, 0);
	}
}

// Loads of size bytes from a file of file_size bytes, with the load's
// result, the byte at FFFF and whether the program counter went to 0100.
TEST(KayproQuickload, BadFilesAreRefusedWithinTheRam)
{
	// clang-format off
	const struct { const char *what; int file_size, size; bool loads; } cases[] = {
		{ "the largest that fits",       0xff00, 0xff00, true },
		{ "one byte past FFFF",          0xff01, 0xff01, false },
		{ "far too big",                 0x20000, 0x20000, false },
		{ "empty",                       16, 0, false },
		{ "shorter than its length",     16, 32, false },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		BOOT_KAYPRO(m, "kayproii", rom_options(),
		            how_.media = { { "quik", "prog.com", std::string(size_t(c.file_size), '\x3c') } });
		m.run_frames(2);
		running_device *quick = machine_find_device(m, "quickload");
		ASSERT_NE(quick, nullptr);
		const uint32_t pc_before = pc_of(m);
		EXPECT_EQ(kayproii_quickload(quick, "com", c.size) == 0, c.loads);
		EXPECT_EQ(region(m, "rambank")[0xffff], c.loads ? 0x3c : 0xff);
		if (c.loads)
			EXPECT_EQ(pc_of(m), 0x0100u);
		else
		{
			EXPECT_EQ(pc_of(m), pc_before);
			EXPECT_NE(state(m)->system_port & 0x80, 0) << "the ROM stays in";
		}
	}
}

/* ----- the first generation's screen ----- */

const uint32_t kPens[3] = { 0xff000000u, 0xff00dc00u, 0xff006e00u };

// The first-generation picture from video RAM and the character ROM.
sys_picture first_generation_walk(sys_machine &m, bool blink)
{
	const kaypro_state *s = state(m);
	const bool phase = (s->framecnt & 0x08) != 0;
	return sys_computed_picture(560, 240, [&](int x, int y) {
		const int r = y / 10, l = y % 10, c = x / 7, k = x % 7;
		if (l >= 8)
			return kPens[0];
		const uint8_t code = s->videoram[r * 128 + c];
		if (blink)
		{
			if (k == 0 || k == 6)
				return kPens[0];
			const uint8_t glyph = phase ? uint8_t(code | 0x80) : uint8_t(code ^ 0x80);
			return kPens[(~s->gfx[glyph * 8 + l] >> (5 - k)) & 1];
		}
		return kPens[(~s->gfx[code * 8 + l] >> (6 - k)) & 1];
	});
}

TEST(KayproVideo, FirstGenerationScreensFollowVideoRam)
{
	for (const char *system : { "kayproii", "omni2" })
	{
		SCOPED_TRACE(system);
		BOOT_KAYPRO(m, system, rom_options());
		const bool blink = std::string(system) == "kayproii";
		m.run_frames(3);
		// 0x41 shows glyph 0xC1 in both phases, 0xC1 alternates on the Kaypro II
		region(m, "maincpu")[0x3000] = 0x41;
		region(m, "maincpu")[0x3001] = 0xc1;
		for (int phase = 0; phase < 2; phase++)
		{
			while (((state(m)->framecnt + 1) & 0x08) != (phase ? 0x08 : 0))
				m.run_frames(1);
			m.run_frames(1);
			const sys_picture frame = sys_frame(m);
			EXPECT_EQ(sys_picture_difference(frame, first_generation_walk(m, blink)), "") << "phase " << phase;
		}
	}
}

/* ----- the second generation's screen ----- */

sys_picture second_generation_walk(sys_machine &m, int width, int height)
{
	const kaypro_state *s = state(m);
	const uint8_t *r = s->mc6845_reg;
	const int lines = r[9] + 1;
	const bool blink = (s->framecnt & 0x08) != 0;
	const int mode = (r[10] >> 5) & 3;
	const bool cursor_on = mode == 0 || (mode == 2 && (s->framecnt & 0x08)) || (mode == 3 && (s->framecnt & 0x10));
	const uint16_t cursor = uint16_t((r[14] << 8) | r[15]);
	return sys_computed_picture(width, height, [&](int x, int y) {
		const int row = y / lines, ra = y % lines, i = x / 8, bit = 7 - x % 8;
		if (row >= r[6] || i >= r[1])
			return kPens[0];
		const uint16_t a = uint16_t((((r[12] << 8) | r[13]) + row * r[1] + i) & 0x7ff);
		const uint8_t code = s->videoram[a], attr = s->videoram[a + 0x800];
		static const uint8_t fg_of[4] = { 1, 0, 2, 0 }, bg_of[4] = { 0, 1, 0, 2 };
		uint8_t fg = fg_of[attr & 3];
		const uint8_t bg = bg_of[attr & 3];
		if ((attr & 4) && blink)
			fg = bg;
		if (ra == 15 && (attr & 8))
			return kPens[fg];
		uint8_t mask = 0;
		if (cursor_on && a == cursor && ra < 16)
			mask = s->mc6845_cursor[ra];
		const uint8_t bits = uint8_t(s->gfx[(code << 4) | ra] ^ mask);
		return kPens[((bits >> bit) & 1) ? fg : bg];
	});
}

TEST(KayproVideo, SecondGenerationScreenWithAttributesAndCursor)
{
	BOOT_KAYPRO(m, "kaypro2x", rom_options());
	m.run_frames(30);
	ASSERT_EQ(peek(m, kayprorom::kStatus), 0x00);
	const rectangle *visible = video_screen_get_visible_area(m->primary_screen);
	EXPECT_EQ(visible->max_x, 639);
	EXPECT_EQ(visible->max_y, 399);
	EXPECT_EQ(region(m, "maincpu")[0x3000 + 0x123], 0x23) << "codes through port 1F";
	EXPECT_EQ(region(m, "maincpu")[0x3800 + 0x123], 0x02) << "attributes";
	for (int i = 0; i < 2; i++)
	{
		m.run_frames(8);
		const sys_picture frame = sys_frame(m);
		EXPECT_EQ(sys_picture_difference(frame, second_generation_walk(m, 640, 400)), "") << "frame " << int(state(m)->framecnt);
	}
	// underline lines: attribute 0x0B draws pen 0, 0x08 pen 1 on line 15
	const sys_picture frame = sys_frame(m);
	const uint8_t *vram = state(m)->videoram;
	int underlined = 0;
	for (int a = 0; a < 25 * 80; a++)
	{
		const uint8_t attr = vram[0x800 + a];
		if (attr == 0x08 || attr == 0x0b)
		{
			underlined++;
			for (int b = 0; b < 8; b++)
				EXPECT_EQ(frame.at(8 * (a % 80) + b, 16 * (a / 80) + 15), kPens[attr == 0x08 ? 1 : 0]) << a;
		}
	}
	EXPECT_GT(underlined, 0);
	// R1 = 81 would be 648 pixels wide: our area is not set
	crtc_w(m, 1, 81);
	EXPECT_NE(video_screen_get_visible_area(m->primary_screen)->max_x, 647);
}

TEST(KayproVideo, CursorShapes)
{
	BOOT_KAYPRO(m, "kaypro2x", rom_options());
	m.run_frames(2);
	// clang-format off
	const struct { uint8_t r10, r11, r9; uint16_t lines; } cases[] = {
		{ 0x00, 0x0f, 0x0f, 0xffff },   // range 0-15
		{ 0x0c, 0x02, 0x0f, 0xf007 },   // split: 0-2 and 12-15
		{ 0x03, 0x02, 0x0f, 0xffff },   // start = end + 1: full
		{ 0x02, 0x05, 0x0f, 0x003c },   // range 2-5
		{ 0x02, 0x12, 0x0f, 0xffff },   // end past R9: full
		{ 0x10, 0x12, 0x0f, 0x0000 },   // start past R9: none
		{ 0x0e, 0x1e, 0x1f, 0xc000 },   // range 14-30, held to line 15
	};
	// clang-format on
	for (const auto &c : cases)
	{
		crtc_w(m, 9, c.r9);
		crtc_w(m, 10, c.r10);
		crtc_w(m, 11, c.r11);
		uint16_t lines = 0;
		for (int i = 0; i < 16; i++)
			if (state(m)->mc6845_cursor[i] == 0xff)
				lines |= uint16_t(1 << i);
		EXPECT_EQ(lines, c.lines) << int(c.r10) << " " << int(c.r11) << " " << int(c.r9);
	}
}

// R10 = 0x20 never shows the cursor; with 32-line rows the cursor stops at
// line 15 and lines 16-31 draw the glyph alone.
TEST(KayproVideo, CursorOffAndTallRows)
{
	BOOT_KAYPRO(m, "kaypro2x", rom_options());
	m.run_frames(20);
	crtc_w(m, 10, 0x20);
	m.run_frames(1);
	sys_picture frame = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(frame, second_generation_walk(m, 640, 400)), "");
	const uint8_t *gfx = state(m)->gfx;
	for (int y = 0; y < 16; y++)
		for (int b = 0; b < 8; b++)
			EXPECT_EQ(frame.at(b, y), kPens[((gfx[y] >> (7 - b)) & 1) ? 1 : 0]) << "no cursor at " << b << "," << y;

	crtc_w(m, 7, 12);
	crtc_w(m, 4, 12);
	crtc_w(m, 6, 12);
	crtc_w(m, 9, 31);
	crtc_w(m, 10, 0x00);
	crtc_w(m, 11, 31);
	m.run_frames(2);
	frame = sys_frame(m);
	ASSERT_GE(frame.height, 12 * 32);
	EXPECT_EQ(sys_picture_difference(frame, second_generation_walk(m, frame.width, frame.height)), "");
}

// Port 1F reaches video RAM at the 14-bit address of R18-R19, which wraps
// within the 4 KB.
TEST(KayproVideo, VideoRamPortStaysInsideTheRam)
{
	BOOT_KAYPRO(m, "kaypro2x", rom_options());
	m.run_frames(20);
	uint8_t *maincpu = region(m, "maincpu");
	for (uint16_t address : { 0x0fff, 0x1000, 0x2abc, 0x3fff })
	{
		SCOPED_TRACE(address);
		crtc_w(m, 18, uint8_t(address >> 8));
		crtc_w(m, 19, uint8_t(address));
		EXPECT_EQ(state(m)->mc6845_video_address, address);
		out(m, 0x1f, 0x77);
		EXPECT_EQ(maincpu[0x3000 + (address & 0xfff)], 0x77);
		EXPECT_EQ(in(m, 0x1f), 0x77);
		out(m, 0x1f, 0x00);
	}
}

/* ----- the keyboard unit ----- */

// Runs frame by frame with the keys held, each list from the next frame on.
void press_in_turn(sys_machine &m, const std::vector<std::vector<input_item_id>> &steps)
{
	for (const auto &keys : steps)
	{
		for (input_item_id key : keys)
			m.press(key);
		m.run_frames(2);
	}
	m.run_frames(2);
}

std::vector<uint8_t> keys_taken(sys_machine &m)
{
	std::vector<uint8_t> codes;
	for (int i = 0; i < peek(m, kayprorom::kKeyCount); i++)
		codes.push_back(peek(m, kayprorom::kKeys + i));
	return codes;
}

TEST(KayproKeyboard, CodesByLayer)
{
	// clang-format off
	const struct { const char *what; std::vector<std::vector<input_item_id>> steps; std::vector<uint8_t> codes; } cases[] = {
		{ "A",                     { { ITEM_ID_A } },                                         { 0x61 } },
		{ "shift, then A",         { { ITEM_ID_LSHIFT }, { ITEM_ID_A } },                     { 0x41 } },
		{ "right shift, then A",   { { ITEM_ID_RSHIFT }, { ITEM_ID_A } },                     { 0x41 } },
		{ "shift and A together",  { { ITEM_ID_LSHIFT, ITEM_ID_A } },                         { 0x41 } },
		{ "control, then A",       { { ITEM_ID_LCONTROL }, { ITEM_ID_A } },                   { 0x01 } },
		{ "caps lock, then A",     { { ITEM_ID_CAPSLOCK }, { ITEM_ID_A } },                   { 0x41 } },
		{ "caps lock, then 1",     { { ITEM_ID_CAPSLOCK }, { ITEM_ID_1 } },                   { 0x31 } },
		{ "control, shift, 2",     { { ITEM_ID_LCONTROL }, { ITEM_ID_LSHIFT }, { ITEM_ID_2 } }, { 0x00 } },
		{ "shift, then 2",         { { ITEM_ID_LSHIFT }, { ITEM_ID_2 } },                     { 0x40 } },
		{ "arrows",                { { ITEM_ID_UP }, { ITEM_ID_DOWN }, { ITEM_ID_LEFT }, { ITEM_ID_RIGHT } },
		                           { 0xf1, 0xf2, 0xf3, 0xf4 } },
		{ "keypad 0-3",            { { ITEM_ID_0_PAD }, { ITEM_ID_1_PAD }, { ITEM_ID_2_PAD }, { ITEM_ID_3_PAD } },
		                           { 0xb1, 0xc0, 0xc1, 0xc2 } },
		{ "keypad 7-9, line feed", { { ITEM_ID_7_PAD }, { ITEM_ID_8_PAD }, { ITEM_ID_9_PAD }, { ITEM_ID_END } },
		                           { 0xe1, 0xe2, 0xe3, 0x0a } },
		{ "return, delete, space", { { ITEM_ID_ENTER }, { ITEM_ID_DEL }, { ITEM_ID_SPACE } }, { 0x0d, 0x7f, 0x20 } },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		BOOT_KAYPRO(m, "kayproii", rom_options());
		m.run_frames(3);
		press_in_turn(m, c.steps);
		EXPECT_EQ(keys_taken(m), c.codes);
	}
}

// A key held is queued again 30 frames after it was first queued, then
// every 5 frames; caps lock lights "led1".
TEST(KayproKeyboard, RepeatAndCapsLockLed)
{
	BOOT_KAYPRO(m, "kayproii", rom_options());
	m.run_frames(3);
	m.press(ITEM_ID_A);
	int first = -1;
	std::vector<int> repeats;
	for (int frame = 0; frame < 60 && repeats.size() < 3; frame++)
	{
		const int before = peek(m, kayprorom::kKeyCount);
		m.run_frames(1);
		if (peek(m, kayprorom::kKeyCount) != before)
		{
			if (first < 0)
				first = frame;
			else
				repeats.push_back(frame - first);
		}
	}
	EXPECT_EQ(repeats, (std::vector<int> { 30, 35, 40 }));
	m.press(ITEM_ID_A, false);
	m.run_frames(2);
	const int count = peek(m, kayprorom::kKeyCount);
	m.run_frames(40);
	EXPECT_EQ(peek(m, kayprorom::kKeyCount), count) << "no repeat once released";

	EXPECT_EQ(output_read_value("led1"), 0);
	m.press(ITEM_ID_CAPSLOCK);
	m.run_frames(3);
	EXPECT_EQ(output_read_value("led1"), 1);
	m.press(ITEM_ID_CAPSLOCK, false);
	m.run_frames(3);
	m.press(ITEM_ID_CAPSLOCK);
	m.run_frames(3);
	EXPECT_EQ(output_read_value("led1"), 0);
}

// With 15 codes held the 16th is dropped and beeps 400 ms at 950 Hz, status
// bit 2 reading 0 meanwhile.
TEST(KayproKeyboard, FullQueueDropsTheCodeWithABeep)
{
	rom_options o;
	o.keys = false;
	BOOT_KAYPRO(m, "kayproii", o, how_.record = true);
	m.run_frames(3);
	EXPECT_EQ(in(m, 0x07), 0x14);
	for (int i = 1; i <= 15; i++)
		kay_kbd_put(m, uint8_t(i));
	EXPECT_EQ(in(m, 0x07), 0x11) << "codes held, a click sounding";
	m.run_for(msec(10));
	EXPECT_EQ(in(m, 0x07), 0x15);
	const size_t start = m.samples().size();
	kay_kbd_put(m, 16);
	m.run_for(msec(300));
	EXPECT_EQ(in(m, 0x07) & 0x04, 0) << "the beep still sounds";
	const double frequency = sys_tone_frequency(sys_channel(m.samples(), 0), m.sample_rate(), start / 2 + 2400);
	EXPECT_NEAR(frequency, 950.0, 10.0);
	m.run_for(msec(150));
	EXPECT_EQ(in(m, 0x07), 0x15);
	for (int i = 1; i <= 15; i++)
		EXPECT_EQ(in(m, 0x05), i);
	EXPECT_EQ(in(m, 0x05), 0x00) << "the 16th was dropped";
	EXPECT_EQ(in(m, 0x07), 0x14);
}

TEST(KayproKeyboard, BeepCommands)
{
	rom_options o;
	o.keys = false;
	BOOT_KAYPRO(m, "kayproii", o);
	m.run_frames(3);
	// clang-format off
	const struct { uint8_t command; int sounds_ms; } cases[] = {
		{ 0x04, 400 }, { 0x02, 200 }, { 0x01, 4 }, { 0x18, 0 }, { 0x08, 0 }, { 0x04, 0 }, { 0x10, 0 }, { 0x06, 400 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.command));
		out(m, 0x05, c.command);
		if (c.sounds_ms == 0)
		{
			EXPECT_EQ(in(m, 0x07) & 0x04, 0x04);
			continue;
		}
		EXPECT_EQ(in(m, 0x07) & 0x04, 0);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10000 * (c.sounds_ms * 10 - 5)));
		EXPECT_EQ(in(m, 0x07) & 0x04, 0) << "still sounding";
		m.run_for(msec(2));
		EXPECT_EQ(in(m, 0x07) & 0x04, 0x04) << "ended";
	}
}

// A program that beeps again and again still saves at once through the run
// loop (each beep held an anonymous timer, which held the save back until
// the run loop gave it up), and the state loads; each beep sounds its
// length after the last command (an earlier command's end cut it short).
TEST(KayproKeyboard, SavesWhileBeepsSound)
{
	rom_options o;
	o.keys = false;
	BOOT_KAYPRO(m, "kayproii", o);
	m.run_frames(3);
	machine_schedule_save(m, "beep");
	for (int turn = 0; turn < 20 && machine_save_or_load_pending(m); turn++)
	{
		out(m, 0x05, 0x04);
		m.run_for(msec(100));
		m->voxa_data->saveload_schedule_callback(m);
	}
	EXPECT_EQ(in(m, 0x07) & 0x04, 0) << "a beep sounds";
	ASSERT_STREQ(ui_popup_text(), "State successfully saved.\nWarning: Save states are not officially supported for this game.");
	machine_schedule_load(m, "beep");
	m->voxa_data->saveload_schedule_callback(m);
	EXPECT_STREQ(ui_popup_text(), "State successfully loaded.\nWarning: Save states are not officially supported for this game.");
}

} // anonymous namespace
