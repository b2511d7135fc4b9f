// The Epson PX-4 and PX-4+ and the TF-20 floppy unit, run with ROMs and
// capsules of ours (pasmo): the LCD, banking and capsules, the RAM disk and
// its battery file, the gate array's interrupts, counter capture, slave
// commands, keys, printer port and lamps, and the TF-20 on a PX-4's SIO.
#include "systest.h"

#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/drivers/px4.h"
#include "drux/image.h"
#include "drux/machine/tf20.h"
#include "drux/machine/upd7201.h"
#include "emu/machine/generic.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/timer.h"
#include "emu/validity.h"
#include "outside_tool.h"
#include "px4rom.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
uint8_t in(sys_machine &m, offs_t port) { return memory_read_byte_8le(io(m), port); }
void out(sys_machine &m, offs_t port, uint8_t v) { memory_write_byte_8le(io(m), port, v); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t v) { memory_write_byte_8le(m.program(), a, v); }
uint8_t *ram(sys_machine &m) { return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG)); }
void run_ms(sys_machine &m, int ms) { m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * ms)); }

std::vector<uint8_t> bytes_of(const std::string &source)
{
	return sys_assemble(ASM_Z80, source);
}

const char *os_file(const std::string &system)
{
	return system == "px4p" ? "b0_pxa.10c" : "m25122aa_po_px4.10c";
}

sys_setup px4_setup(const std::string &system, const std::vector<uint8_t> &os)
{
	sys_setup how;
	how.roms = { { os_file(system), os } };
	return how;
}

// A ROM that only holds the CPU with interrupts off.
std::vector<uint8_t> idle_rom()
{
	return bytes_of("org 0\n di\nhere: jr here\n");
}

// A tape of a square wave at hz, 44.1 kHz.
std::string square_tape(int hz, int seconds)
{
	std::vector<int16_t> samples(size_t(44100 * seconds));
	for (size_t i = 0; i < samples.size(); i++)
		samples[i] = int16_t((i * size_t(hz) * 2 / 44100) % 2 ? -20000 : 20000);
	return sys_wav_file(samples, 44100);
}

struct log_entry
{
	uint8_t vector, b, c, d;
};

std::vector<log_entry> rom_log(sys_machine &m)
{
	std::vector<log_entry> entries;
	const uint8_t *r = ram(m);
	for (int i = 0; i < r[PX4_ROM_LOG]; i++)
	{
		const uint8_t *e = r + PX4_ROM_LOG_ENTRIES + 4 * i;
		entries.push_back({ e[0], e[1], e[2], e[3] });
	}
	return entries;
}

// The LCD as the RAM holds it from start: 32-byte lines, 30 shown, bit 7
// left; RAM line y on screen line (y - yoff) & 63; blank when bit 7 of yoff is 0.
sys_picture lcd_picture(const uint8_t *memory, uint32_t start, uint8_t yoff, uint32_t background, uint32_t dot)
{
	return sys_computed_picture(240, 64, [&](int x, int y) -> uint32_t {
		if (!(yoff & 0x80))
			return background;
		const int line = (y + yoff) & 63;
		const uint8_t b = memory[start + uint32_t(line) * 32 + uint32_t(x / 8)];
		return ((b >> (7 - x % 8)) & 1) ? dot : background;
	});
}

bool run_to_status(sys_machine &m)
{
	return sys_run_to_status(m, PX4_ROM_STATUS, 2);
}

TEST(PX4, OurRomDrawsTheLcdPrintsAndLightsTwoLamps)
{
	sys_setup how = px4_setup("px4", bytes_of(px4_rom_source()));
	how.media = { { "prin", "out.prn", "" } };
	sys_machine m("px4", how);
	ASSERT_TRUE(run_to_status(m));
	m.run_frames(1);
	for (uint32_t a = 0; a < 2048; a++)
		ASSERT_EQ(ram(m)[PX4_ROM_LCD + a], uint8_t((PX4_ROM_LCD + a) ^ ((PX4_ROM_LCD + a) >> 8))) << a;
	EXPECT_EQ(sys_picture_difference(sys_frame(m), lcd_picture(ram(m), PX4_ROM_LCD, 0x80, 0xff8a9294, 0xff5c5358)), "");
	EXPECT_EQ(output_read_value("led_0"), 1);
	EXPECT_EQ(output_read_value("led_1"), 0);
	EXPECT_EQ(output_read_value("led_2"), 1);
	m.exit();
	EXPECT_EQ(m.scratch().read("out.prn"), "P");
}

// The ROM sets and records as -listxml shows them: no save states on either.
TEST(PX4, RecordsAndRomSets)
{
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	const struct
	{
		const char *system, *rom, *crc, *clone;
	} cases[] = { { "px4", "m25122aa_po_px4.10c", "62d60dc6", nullptr }, { "px4p", "b0_pxa.10c", "d74b9ef5", "px4" } };
	for (const auto &c : cases)
	{
		const std::string xml = sys_listxml(c.system);
		EXPECT_NE(xml.find(std::string("<rom name=\"") + c.rom + "\" size=\"32768\" crc=\"" + c.crc + "\" region=\"os\""),
		          std::string::npos)
			<< c.system;
		EXPECT_NE(xml.find("<rom name=\"upd7508.bin\" size=\"4096\" region=\"slave\" status=\"nodump\""),
		          std::string::npos)
			<< c.system;
		EXPECT_NE(xml.find("savestate=\"unsupported\""), std::string::npos) << c.system;
		EXPECT_EQ(xml.find("cloneof=\"px4\"") != std::string::npos, c.clone != nullptr) << c.system;
	}
}

TEST(PX4, SysrunPassesOnOurStatusByte)
{
	temp_dir dir;
	sys_write_rom_set(dir, "px4", { { os_file("px4"), bytes_of(px4_rom_source()) } });
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "px4 -rompath . -status ff00 -png final.png"));
	EXPECT_EQ(sys_png_picture(dir.path() + "/final.png").width, 240);
}

// yoff scrolls the LCD by RAM lines; bit 7 clear blanks it. The PX-4+ has
// its own background colour.
TEST(PX4, DisplayFollowsVadrAndYoff)
{
	const struct
	{
		const char *system;
		uint8_t vadr, yoff;
		uint32_t background;
	} cases[] = {
		{ "px4", 0xe0, 0x80, 0xff8a9294 }, { "px4", 0xe7, 0x81, 0xff8a9294 }, { "px4", 0xe0, 0xbf, 0xff8a9294 },
		{ "px4", 0xe0, 0x01, 0xff8a9294 }, { "px4p", 0xe0, 0x81, 0xff959d82 },
	};
	for (const auto &c : cases)
	{
		sys_machine m(c.system, px4_setup(c.system, idle_rom()));
		for (uint32_t a = 0; a < 0x2000; a++)
			ram(m)[0xe000 + a] = uint8_t(a * 7 + (a >> 5));
		out(m, 0x08, c.vadr);
		out(m, 0x09, c.yoff);
		m.run_frames(2);
		EXPECT_EQ(sys_picture_difference(sys_frame(m),
		                                 lcd_picture(ram(m), uint32_t(c.vadr & 0xf8) << 8, c.yoff, c.background, 0xff5c5358)),
		          "")
			<< c.system << " vadr " << int(c.vadr) << " yoff " << int(c.yoff);
	}
}

// Line 0 of RAM lands on screen line 63 with yoff 0x81.
TEST(PX4, YoffOneShowsRamLineOneFirst)
{
	sys_machine m("px4", px4_setup("px4", idle_rom()));
	std::memset(ram(m) + 0xe000, 0, 2048);
	ram(m)[0xe000] = 0x80;          // line 0, leftmost dot
	ram(m)[0xe000 + 32 + 29] = 1;   // line 1, rightmost shown dot
	out(m, 0x08, 0xe0);
	out(m, 0x09, 0x81);
	m.run_frames(2);
	const sys_picture got = sys_frame(m);
	ASSERT_EQ(got.width, 240);
	EXPECT_EQ(got.at(0, 63), 0xff5c5358u);
	EXPECT_EQ(got.at(239, 0), 0xff5c5358u);
	EXPECT_EQ(got.at(0, 0), 0xff8a9294u);
}

TEST(PX4, BankrMapsOsRamAndCapsules)
{
	const std::vector<uint8_t> os = bytes_of(px4_rom_source()), capsule = bytes_of(px4_capsule_source());
	ASSERT_EQ(capsule.size(), 0x4000u);
	sys_setup how = px4_setup("px4", os);
	how.media = { { "cart1", "c16.bin", std::string(capsule.begin(), capsule.end()) },
		          { "cart2", "c8.bin", std::string(capsule.begin(), capsule.begin() + 0x2000) } };
	sys_machine m("px4", how);
	ASSERT_TRUE(run_to_status(m));
	out(m, 0x04, 0x00);   // the CPU is not run again here

	out(m, 0x05, 0x40);   // all RAM
	poke(m, 0x1234, 0x77);
	EXPECT_EQ(peek(m, 0x1234), 0x77);
	EXPECT_EQ(in(m, 0x05) & 0xf0, 0x40) << "STR shows BANKR's high bits";
	out(m, 0x05, 0x00);   // the OS ROM again, writes dropped
	EXPECT_EQ(peek(m, 0x1234), os[0x1234]);
	poke(m, 0x0001, 0x99);
	EXPECT_EQ(peek(m, 0x0001), os[1]);
	EXPECT_EQ(ram(m)[0x1234], 0x77);

	ram(m)[0x9fff] = 0x5a;
	ram(m)[0xe000] = 0xa5;
	out(m, 0x05, 0x90);   // capsule 1, 16 KB
	EXPECT_EQ(peek(m, 0xa000), 'C');
	EXPECT_EQ(peek(m, 0xa001), '2');
	EXPECT_EQ(peek(m, 0xc000), 'C');
	EXPECT_EQ(peek(m, 0xc001), '0');
	EXPECT_EQ(peek(m, 0x9fff), 0x5a);
	EXPECT_EQ(peek(m, 0xe000), 0xa5);
	poke(m, 0xa000, 0);
	EXPECT_EQ(peek(m, 0xa000), 'C') << "capsule writes are dropped";

	ram(m)[0xbfff] = 0x3c;
	out(m, 0x05, 0xc0);   // capsule 2, 8 KB: 0xc000-0xdfff only
	EXPECT_EQ(peek(m, 0xc000), 'C');
	EXPECT_EQ(peek(m, 0xc001), '0');
	EXPECT_EQ(peek(m, 0xdfff), 0x11);
	EXPECT_EQ(peek(m, 0xbfff), 0x3c);
	EXPECT_EQ(peek(m, 0x9fff), 0x5a);

	m.clear_log();
	out(m, 0x05, 0x10);   // invalid: logged, nothing changes
	EXPECT_NE(m.log().find("invalid bank switch value: 0x01"), std::string::npos);
	EXPECT_EQ(peek(m, 0xc000), 'C');
}

// A capsule longer than its 32 KB socket is refused with a logged line and
// leaves the socket empty; one of 32 KB loads.
TEST(PX4, CapsuleLargerThanItsSocketIsRefused)
{
	sys_machine m("px4", px4_setup("px4", idle_rom()));
	running_device *slot = machine_find_device(m, "capsule1");
	ASSERT_NE(slot, nullptr);
	ASSERT_TRUE(m.scratch().write("big.bin", std::string(0x8001, 'x')));
	EXPECT_NE(image_load_existing(slot, m.path("big.bin").c_str()), 0);
	EXPECT_FALSE(image_is_mounted(slot));
	EXPECT_NE(m.log().find("capsule of 32769 bytes refused"), std::string::npos) << m.log();
	const uint8_t *region = memory_region_base(m, "capsule1");
	EXPECT_EQ(region[0x7fff], 0);

	ASSERT_TRUE(m.scratch().write("full.bin", std::string(0x7fff, 'y') + "z"));
	EXPECT_EQ(image_load_existing(slot, m.path("full.bin").c_str()), 0);
	EXPECT_EQ(region[0x7fff], 'z');
}

// With interrupts off the ROM waits for the counter's overflow while the
// tape's edges are captured; enabled, the capture's 0xF4 comes first and,
// once its handler has read port 0x03, the overflow's 0xF6.
TEST(PX4, CaptureThenOverflowThenTheOneSecondTick)
{
	sys_setup how = px4_setup("px4", bytes_of(px4_rom_source()));
	how.media = { { "cass", "tone.wav", square_tape(500, 3) } };
	sys_machine m("px4", how);
	ASSERT_TRUE(run_to_status(m));
	EXPECT_EQ(ram(m)[PX4_ROM_LOG + 1] & 0x0c, 0x0c) << "capture and overflow both pending";
	run_ms(m, 20);
	std::vector<log_entry> log = rom_log(m);
	ASSERT_GE(log.size(), 2u);
	EXPECT_EQ(log[0].vector, 0xf4);
	EXPECT_EQ(log[1].vector, 0xf6);
	EXPECT_EQ(log[1].b & 0x0c, 0) << "ISR after both handlers";

	m.run_for(attotime_make(1, 0));
	log = rom_log(m);
	ASSERT_EQ(log.size(), 3u);
	EXPECT_EQ(log[2].vector, 0xf0);
	EXPECT_EQ(log[2].b & 0x01, 0) << "bit 0 is clear once raised";
	EXPECT_EQ(log[2].c, 0xe1) << "the tick's Read Status";
	EXPECT_EQ(log[2].d, 0xbf) << "then nothing";
}

// Each key reports once through 0xF0; modifiers report press and release.
TEST(PX4, KeysReportThroughTheSlave)
{
	sys_machine m("px4", px4_setup("px4", bytes_of(px4_rom_source())));
	ASSERT_TRUE(run_to_status(m));
	out(m, 0x06, 0x0d);   // the 1-second interrupt off
	const struct
	{
		input_item_id key;
		bool down;
		int code;   // -1: no report
	} steps[] = {
		{ ITEM_ID_Q, true, 0x20 },       { ITEM_ID_Q, false, -1 },        { ITEM_ID_LSHIFT, true, 0xb3 },
		{ ITEM_ID_LSHIFT, false, 0xa3 }, { ITEM_ID_RSHIFT, true, 0xb6 },  { ITEM_ID_RSHIFT, false, 0xa6 },
		{ ITEM_ID_ENTER, true, 0x71 },   { ITEM_ID_DEL, true, 0x81 },     { ITEM_ID_F1, true, 0x00 },
	};
	for (const auto &s : steps)
	{
		const size_t before = rom_log(m).size();
		m.press(s.key, s.down);
		m.run_frames(3);
		const std::vector<log_entry> log = rom_log(m);
		if (s.code < 0)
		{
			EXPECT_EQ(log.size(), before) << "a release reports nothing: " << int(s.key);
			continue;
		}
		ASSERT_EQ(log.size(), before + 1) << int(s.key);
		EXPECT_EQ(log.back().vector, 0xf0);
		EXPECT_EQ(log.back().b & 0x01, 0);
		// a second's tick first gives 0xE1, then the key
		const bool tick = log.back().c == 0xe1;
		EXPECT_EQ(tick ? log.back().d : log.back().c, s.code) << int(s.key);
		if (!tick)
		{
			EXPECT_EQ(log.back().d, 0xbf);
		}
	}
}

TEST(PX4, SlaveCommandsAnswerThroughSior)
{
	sys_machine m("px4", px4_setup("px4", idle_rom()));
	const struct
	{
		uint8_t command, answer;
	} cases[] = { { 0x08, 0x01 }, { 0x0a, 0x7f }, { 0x0e, 0xbf }, { 0x02, 0xbf }, { 0x07, 0x07 }, { 0x55, 0x55 } };
	for (const auto &c : cases)
	{
		out(m, 0x06, c.command);
		EXPECT_EQ(in(m, 0x06), c.answer) << int(c.command);
	}
	// with key interrupts off a key is kept for Read Status, raising nothing
	out(m, 0x04, 0x01);
	out(m, 0x06, 0x06);
	m.press(ITEM_ID_W);
	m.run_frames(3);
	EXPECT_EQ(in(m, 0x04) & 0x01, 0);
	out(m, 0x06, 0x02);
	EXPECT_EQ(in(m, 0x06), 0x21);
	// each handler and each command is traced the first time only
	const std::string log = m.log();
	for (const char *said : { "7508 cmd: Read Status\n", "7508 cmd: KB Clear\n", ": px4_sior_w (0x", ": px4_sior_r\n",
	                          "sior = 0x", ": px4_isr_r\n" })
	{
		const size_t at = log.find(said);
		EXPECT_NE(at, std::string::npos) << said << log;
		EXPECT_EQ(log.find(said, at + 1), std::string::npos) << said << log;
	}
}

// Edges capture only with CTRL1 bits 1-2 set; a baud index past the table
// (0xD0) changes no timer but is stored all the same.
TEST(PX4, TapeEdgesCaptureByCtrl1)
{
	const struct
	{
		uint8_t ctrl1;
		bool captures;
	} cases[] = { { 0x00, false }, { 0xd0, false }, { 0x02, true }, { 0x04, true }, { 0x06, true }, { 0xd6, true },
		          { 0xf2, true } };
	for (const auto &c : cases)
	{
		sys_setup how = px4_setup("px4", idle_rom());
		how.media = { { "cass", "tone.wav", square_tape(500, 1) } };
		sys_machine m("px4", how);
		out(m, 0x00, c.ctrl1);
		run_ms(m, 20);
		EXPECT_EQ(in(m, 0x04) & 0x04, 0) << "the motor is off";
		out(m, 0x02, 0x02);
		run_ms(m, 20);
		EXPECT_EQ((in(m, 0x04) & 0x04) != 0, c.captures) << int(c.ctrl1);
		in(m, 0x03);
		EXPECT_EQ(in(m, 0x04) & 0x04, 0) << "ICRH B clears the capture";
	}
}

// ICRL C latches the counter; ICRH C then gives the same value's high byte.
TEST(PX4, CounterCountsAt614400Hz)
{
	sys_machine m("px4", px4_setup("px4", idle_rom()));
	// low byte first: its read latches the value
	const auto counter = [&m] {
		const int low = in(m, 0x00);
		return low | in(m, 0x01) << 8;
	};
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 20));
	const int first = counter();
	run_ms(m, 10);
	const int second = counter();
	EXPECT_NEAR(first, 30720, 2);
	EXPECT_NEAR(second - first, 6144, 2);
	EXPECT_EQ(in(m, 0x04) & 0x08, 0);
	run_ms(m, 60);   // past 65536 counts
	EXPECT_EQ(in(m, 0x04) & 0x08, 0x08);
	out(m, 0x01, 0x04);
	EXPECT_EQ(in(m, 0x04) & 0x08, 0);
}

// IOSTR with nothing on the SIO: 0x7C, BUSY in bit 0, paper-end low in bit 1.
TEST(PX4, IostrWithoutASioDevice)
{
	const struct
	{
		bool paper;
		uint8_t iostr;
	} cases[] = { { false, 0x7f }, { true, 0x7c } };
	for (const auto &c : cases)
	{
		sys_setup how = px4_setup("px4", idle_rom());
		if (c.paper)
			how.media = { { "prin", "out.prn", "" } };
		sys_machine m("px4", how);
		EXPECT_EQ(in(m, 0x16), c.iostr) << c.paper;
		EXPECT_EQ(in(m, 0x15), 0x85) << "ART status after reset, DSR on";
	}
}

/* ----- the PX-4+ RAM disk ----- */

void ramdisk_address(sys_machine &m, uint32_t a)
{
	out(m, 0x90, uint8_t(a));
	out(m, 0x91, uint8_t(a >> 8));
	out(m, 0x92, uint8_t(a >> 16));
}

TEST(PX4P, RamDiskAddressCarriesIntoBit8Only)
{
	std::string rom_area(0x100, '\0');
	for (int i = 0; i < 0x100; i++)
		rom_area[size_t(i)] = char(i ^ 0x5a);
	sys_setup how = px4_setup("px4p", idle_rom());
	how.media = { { "cart3", "disk.bin", rom_area } };
	sys_machine m("px4p", how);
	EXPECT_EQ(in(m, 0x94), 0x7f);

	ramdisk_address(m, 0x000ff);   // 0xff then the carry: 0x100
	out(m, 0x93, 0x11);
	out(m, 0x93, 0x22);
	ramdisk_address(m, 0x003ff);   // bit 8 set already: back to 0x300
	out(m, 0x93, 0x33);
	out(m, 0x93, 0x44);
	const struct
	{
		uint32_t address;
		uint8_t value;
	} reads[] = { { 0x000ff, 0x11 }, { 0x00100, 0x22 }, { 0x003ff, 0x33 }, { 0x00300, 0x44 },
		          { 0x21234, 0x34 ^ 0x5a }, { 0x3ffff, 0xff ^ 0x5a }, { 0x40000, 0xff }, { 0x7ffff, 0xff } };
	for (const auto &r : reads)
	{
		ramdisk_address(m, r.address);
		EXPECT_EQ(in(m, 0x93), r.value) << std::hex << r.address;
	}
	ramdisk_address(m, 0x20000);   // the ROM area takes no writes
	out(m, 0x93, 0x99);
	ramdisk_address(m, 0x20000);
	EXPECT_EQ(in(m, 0x93), 0x5a);
	ramdisk_address(m, 0x00000);
	EXPECT_EQ(in(m, 0x93), 0x00);
}

TEST(PX4P, RamDiskKeptInItsNvramFile)
{
	std::string saved;
	{
		sys_machine m("px4p", px4_setup("px4p", idle_rom()));
		ramdisk_address(m, 0x1fffe);
		out(m, 0x93, 0xab);
		out(m, 0x93, 0xcd);
		nvram_save(m);   // what the run loop does at exit
		saved = m.scratch().read("px4p.nv");
	}
	ASSERT_EQ(saved.size(), 0x20000u);
	EXPECT_EQ(uint8_t(saved[0x1fffe]), 0xab);
	EXPECT_EQ(uint8_t(saved[0x1ffff]), 0xcd);

	sys_setup how = px4_setup("px4p", idle_rom());
	how.files = { { "px4p.nv", saved } };
	how.before = [](test_machine &tm) { nvram_load(tm); };   // as the run loop does before the reset
	sys_machine again("px4p", how);
	ramdisk_address(again, 0x1fffe);
	EXPECT_EQ(in(again, 0x93), 0xab);
	EXPECT_EQ(in(again, 0x93), 0xcd);
}

TEST(PX4P, NvramFileOfTheWrongLengthLoadsNothing)
{
	for (size_t length : { size_t(0x100), size_t(0x20001) })
	{
		sys_setup how = px4_setup("px4p", idle_rom());
		how.files = { { "px4p.nv", std::string(length, '\x55') } };
		how.before = [](test_machine &tm) { nvram_load(tm); };
		sys_machine m("px4p", how);
		EXPECT_NE(m.log().find("nothing loaded"), std::string::npos) << length;
		ramdisk_address(m, 0);
		EXPECT_EQ(in(m, 0x93), 0x00) << length;
	}
}

/* ----- the TF-20 on a PX-4's SIO ----- */

// clang-format off
MCONFIG_START(px4tf20_config)
	MCONFIG_INCLUDE(px4_machine_config)
	MCONFIG_TF20_ADD("floppy")
MCONFIG_END

ROM_START(px4tf20)
	ROM_REGION(0x8000, "os", 0)
	ROM_LOAD("m25122aa_po_px4.10c", 0x0000, 0x8000, NO_DUMP)
	ROM_REGION(0x8000, "capsule1", ROMREGION_ERASE00)
	ROM_REGION(0x8000, "capsule2", ROMREGION_ERASE00)
ROM_END
// clang-format on

const game_driver driver_px4tf20 = { "tests/drux/drivers/test_px4.cpp", "0", "px4tf20", "PX-4 with a TF-20", "1985",
	                                 "Epson", px4tf20_config, INPUT_PORTS_NAME(px4), driver_init_px4,
	                                 ROM_NAME(px4tf20), nullptr, GAME_NO_SOUND };

// Sector 1 of cylinder 0, head 0 of a 40-track, 16 x 256-byte, two-sided disk.
std::string tf20_disk()
{
	std::string disk(2 * 40 * 16 * 256, '\0');
	for (size_t i = 0; i < disk.size(); i++)
		disk[i] = char((i * 13) ^ (i >> 8));
	return disk;
}

sys_setup tf20_setup(const std::vector<uint8_t> &boot)
{
	sys_setup how;
	how.roms = { { "m25122aa_po_px4.10c", idle_rom() }, { "tfx.15e", boot } };
	return how;
}

running_device *tf20_cpu(sys_machine &m) { return machine_find_device(m, "floppy:tf20"); }

TEST(TF20Unit, ValidatesInAMachineThatAddsIt)
{
	const game_driver *list[] = { &driver_px4tf20, nullptr };
	EXPECT_EQ(validity_check_driver_list(list, &driver_px4tf20), 0);
	bool found = false;
	for (const sys_rom_file &file : sys_rom_set(&driver_px4tf20))
		found = found || (file.name == "tfx.15e" && file.length == 0x800);
	EXPECT_TRUE(found) << "the unit's own ROM set";
}

TEST(TF20Unit, BootRomRepeatsUntilPortF6)
{
	const std::vector<uint8_t> boot = bytes_of(tf20_rom_source());
	ASSERT_EQ(boot.size(), 0x800u);
	sys_machine m(&driver_px4tf20, tf20_setup(boot));
	address_space *unit = device_get_space(tf20_cpu(m), ADDRESS_SPACE_PROGRAM);
	for (offs_t a : { 0x0000, 0x0100, 0x07ff })
	{
		EXPECT_EQ(memory_read_byte_8le(unit, a + 0x0800), boot[a]) << a;
		EXPECT_EQ(memory_read_byte_8le(unit, a + 0x7800), boot[a]) << a;
	}
	m.run_frames(5);
	const uint8_t *unit_ram = druxram_get_ptr(machine_find_device(m, "floppy:ram"));
	EXPECT_EQ(unit_ram[0x8001], boot[0x1234 & 0x7ff]) << "the ROM answers before port 0xF6";
	EXPECT_EQ(unit_ram[0x8002], 0x5a) << "RAM after it";
	EXPECT_EQ(memory_read_byte_8le(unit, 0x1234), 0x5a);
	device_call_reset(machine_find_device(m, "floppy"));
	EXPECT_EQ(memory_read_byte_8le(unit, 0x1234), boot[0x1234 & 0x7ff]) << "the ROM again after reset";
}

// With a disk in drive 0 only, the motors start and drive 0 alone is ready;
// the boot ROM reads its sector through the uPD765.
TEST(TF20Unit, BootRomReadsASectorThroughItsUpd765)
{
	const std::vector<uint8_t> boot = bytes_of(tf20_rom_source());
	const std::string disk = tf20_disk();
	sys_machine m(&driver_px4tf20, tf20_setup(boot));
	ASSERT_TRUE(m.scratch().write("disk.img", disk));
	running_device *drive0 = machine_find_device(m, "floppy:floppy0");
	running_device *drive1 = machine_find_device(m, "floppy:floppy1");
	ASSERT_EQ(image_load_existing(drive0, m.path("disk.img").c_str()), 0) << image_error(drive0);
	m.run_frames(20);
	const uint8_t *unit_ram = druxram_get_ptr(machine_find_device(m, "floppy:ram"));
	ASSERT_EQ(unit_ram[0x8000], 0x5a) << "the boot ROM did not finish";
	EXPECT_EQ(std::string(reinterpret_cast<const char *>(unit_ram + 0x9000), 256), disk.substr(0, 256))
		<< "ST0 " << int(unit_ram[0x8010]);
	EXPECT_EQ(unit_ram[0x8010] & 0xc3, 0x40) << "ST0: drive 0, ended at EOT";
	EXPECT_EQ(floppy_drive_get_flag_state(drive0, FLOPPY_DRIVE_READY), FLOPPY_DRIVE_READY);
	EXPECT_EQ(floppy_drive_get_flag_state(drive1, FLOPPY_DRIVE_READY), 0);

	// the serial clock ticks 38,400 times a second; the uPD7201's line inputs it drives change nothing
	running_device *clock = machine_find_device(m, "floppy:serial_timer");
	const attotime period = attotime_subtract(timer_device_get_expire_time(clock), timer_device_get_start_time(clock));
	EXPECT_EQ(period.seconds, 0);
	EXPECT_NEAR(double(period.attoseconds), double(ATTOSECONDS_PER_SECOND) / 38400, 1e6);
	EXPECT_EQ(upd7201_cd_ba_r(machine_find_device(m, "floppy:3a"), 0), 0);

	// the PX-4 side: the unit's SIO lines read 0 and are logged
	m.clear_log();
	EXPECT_EQ(in(m, 0x16) & 0x0c, 0);
	out(m, 0x19, 0x04);
	EXPECT_NE(m.log().find("tf20_pins_r"), std::string::npos);
	EXPECT_NE(m.log().find("tf20_pouts_w 1"), std::string::npos);
}

// Images of the wrong size or cut short are refused with the container's
// error; the drive stays empty.
TEST(TF20Unit, BadImagesAreRefused)
{
	std::string d88(0x2b0, '\0');
	d88[0x1c] = char(0x00);
	d88[0x1d] = char(0x00);
	d88[0x1e] = char(0x10);   // a disk of 1 MB in a short file
	d88[0x20] = char(0xb0);
	d88[0x21] = char(0x02);
	const struct
	{
		const char *name;
		std::string bytes;
	} cases[] = { { "short.img", tf20_disk().substr(0, 1000) },
		          { "long.img", tf20_disk() + std::string(256, '\0') },
		          { "cut.d88", d88 } };
	sys_machine m(&driver_px4tf20, tf20_setup(bytes_of(tf20_rom_source())));
	running_device *drive = machine_find_device(m, "floppy:floppy0");
	for (const auto &c : cases)
	{
		ASSERT_TRUE(m.scratch().write(c.name, c.bytes));
		EXPECT_NE(image_load_existing(drive, m.path(c.name).c_str()), 0) << c.name;
		EXPECT_FALSE(image_is_mounted(drive)) << c.name;
		EXPECT_STRNE(image_error(drive), "") << c.name;
	}
}

} // namespace
