// The Palm PDAs: their records, and our ROM (palmrom.h) on them: timer 1,
// the clock, the PWM speaker, the LCD, the pen through the SPI master and
// the buttons on port D.
#include "systest.h"
#include "palmrom.h"

#include "drux/machine/mc68328.h"
#include "emu/config.h"
#include "emu/crsshair.h"
#include "emu/cpuintrf.h"
#include "emu/cpu/m68000/m68kcpu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>

namespace {

// Boots Palm machines on a ROM of our own and checks what comes out: driver records, bytes the ROM
// reports in RAM, chip registers, frames, sound and console text. The usual order in a machine
// test is to build the setup with palm_setup, wait in run_to_status until the ROM has reported,
// then poke registers or read results through the program space. palm_picture models the frame the
// ROM should draw, so hide_crosshair has to come before a comparison with it. The command-line
// tests write a ROM set into a temporary directory and read the files or text that the run leaves
// there.
constexpr uint32_t kPen0 = 0xff7b8c5a;
constexpr uint32_t kPen1 = 0xff000000;

// These six go through the CPU's program space, so one call serves RAM, ROM and the chip's
// registers near 0xfff000 alike. The width matters for registers: a word register is written with
// poke16, not with two bytes.
uint8_t peek(sys_machine &m, uint32_t a) { return memory_read_byte_16be(m.program(), a); }
uint16_t peek16(sys_machine &m, uint32_t a) { return memory_read_word_16be(m.program(), a); }
uint32_t peek32(sys_machine &m, uint32_t a) { return memory_read_dword_16be(m.program(), a); }
void poke8(sys_machine &m, uint32_t a, uint8_t d) { memory_write_byte_16be(m.program(), a, d); }
void poke16(sys_machine &m, uint32_t a, uint16_t d) { memory_write_word_16be(m.program(), a, d); }
void poke32(sys_machine &m, uint32_t a, uint32_t d) { memory_write_dword_16be(m.program(), a, d); }

// Runs in tenths of a second until our ROM reports (false after 3 s).
bool run_to_status(sys_machine &m)
{
	// At most 30 slices of 100 ms. A zero status alone could be RAM that the ROM has not reached
	// yet, so the 0xde in the byte after it must be there as well.
	for (int i = 0; i < 30; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		if (peek(m, kPalmStatus) == 0 && peek(m, kPalmStatus + 1) == 0xde)
			return true;
	}
	return false;
}

const mc68328_regs *regs(sys_machine &m) { return mc68328_get_regs(machine_find_device(m, "dragonball")); }

// The pen's crosshair is drawn over the snapshot: off for the pictures.
void hide_crosshair(sys_machine &m)
{
	// Read, change, write back: the crosshair's other settings for player 0 keep their values.
	crosshair_settings settings;
	crosshair_get_settings(m, 0, &settings);
	settings.mode = CROSSHAIR_VISIBILITY_OFF;
	crosshair_set_settings(m, 0, &settings);
}

// The system name picks the file names of the ROM set. A test that boots another system has to
// pass the same name here as to sys_machine.
sys_setup palm_setup(const std::string &system = "palmiii")
{
	sys_setup how;
	how.roms = palm_rom_files(system);
	return how;
}

// Our pattern on the LCD, pen 0 below it.
sys_picture palm_picture()
{
	// Each pattern word covers 16 pixels with its top bit leftmost. For x = 17 the word is 17 / 16
	// = 1 and the shift is 15 - 1 = 14, the second pixel of the second word. Rows 160 to 219 lie
	// below the LCD and stay pen 0.
	return sys_computed_picture(160, 220, [](int x, int y) {
		if (y >= 160)
			return kPen0;
		return (palm_pattern(y, x / 16) >> (15 - x % 16)) & 1 ? kPen1 : kPen0;
	});
}

/* ----- records ----- */

TEST(PalmRecords, SixteenWithTheirRamBiosAndFlags)
{
	struct row
	{
		const char *name, *parent, *description, *year, *maker;
		uint32_t flags;
		std::vector<std::string> words;   // RAM options in bytes, BIOS names, the default's
	};
	const std::string a = "<biosset name=\"1.0e\"";
	// A parent of "0" marks a set that is no clone; the other systems here all name pilot1k. The
	// words are pieces of the XML record: default="1">524288< ties the default mark to its size,
	// so a record with the right sizes but another default does not match.
	const std::vector<row> rows = {
		{ "pilot1k", "0", "Pilot 1000", "1996", "U.S. Robotics", 0xa00,
		  { "<ramoption default=\"1\">131072<", ">8388608<", a, "name=\"3.3g\"", "savestate=\"supported\"" } },
		{ "pilot5k", "pilot1k", "Pilot 5000", "1996", "U.S. Robotics", 0xa00, { "default=\"1\">524288<", ">1048576<" } },
		{ "palmpers", "pilot1k", "Palm Pilot Personal", "1997", "U.S. Robotics", 0xa00, { "default=\"1\">524288<" } },
		{ "palmpro", "pilot1k", "Palm Pilot Pro", "1997", "U.S. Robotics", 0xa00, { "default=\"1\">1048576<" } },
		{ "palmiii", "pilot1k", "Palm III", "1998", "3Com", 0xa00, { "default=\"1\">2097152<", ">4194304<" } },
		{ "palmiiic", "pilot1k", "Palm IIIc", "1998", "Palm Inc.", 0x8,
		  { "name=\"3.5eb\"", "name=\"3.5c\"", "name=\"4.0e\"" } },
		{ "palmm100", "pilot1k", "Palm m100", "2000", "Palm Inc.", 0x8, { "name=\"3.51e\"" } },
		{ "palmm130", "pilot1k", "Palm m130", "2000", "Palm Inc.", 0x8, { "palmm130-40-en.rom" } },
		{ "palmm505", "pilot1k", "Palm m505", "2001", "Palm Inc.", 0x8, { "name=\"4.0e\"", "name=\"4.1e\"" } },
		{ "palmm515", "pilot1k", "Palm m515", "2001", "Palm Inc.", 0x8, { "name=\"4.1e\"" } },
		{ "palmv", "pilot1k", "Palm V", "1999", "3Com", 0x8, { "name=\"3.1e2\"", "name=\"3.1j\"" } },
		{ "palmvx", "pilot1k", "Palm Vx", "1999", "Palm Inc.", 0x8, { "default=\"1\">8388608<" } },
		{ "visor", "pilot1k", "Visor Edge", "2001", "Handspring", 0x8, { "name=\"3.52e\"" } },
		{ "spt1500", "pilot1k", "SPT 1500", "19??", "Symbol", 0x8,
		  { "name=\"4.1pim\"", "name=\"4.1pimnoft\"", "name=\"4.1nopimnoft\"" } },
		{ "spt1700", "pilot1k", "SPT 1700", "19??", "Symbol", 0x8, { "name=\"1.03pim\"" } },
		{ "spt1740", "pilot1k", "SPT 1740", "19??", "Symbol", 0x8,
		  { "name=\"1.03pim\"", "name=\"1.03pimnoft\"", "name=\"1.03nopim\"" } },
	};
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		const game_driver *driver = driver_find_by_name(r.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->description, r.description);
		EXPECT_STREQ(driver->year, r.year);
		EXPECT_STREQ(driver->manufacturer, r.maker);
		sys_expect_record(r.name, r.parent, r.flags, r.words);
		// every BIOS alternative has a name of its own
		std::set<std::string> names;
		// The set drops duplicates while the counter does not: two alternatives both named 1.0e
		// would give one name against a count of 2.
		size_t count = 0;
		for (const rom_entry *rom = driver->rom; !ROMENTRY_ISEND(rom); rom++)
			if (ROMENTRY_GETTYPE(rom) == ROMTYPE_SYSTEM_BIOS)
			{
				names.insert(ROM_GETNAME(rom));
				count++;
			}
		EXPECT_EQ(names.size(), count);
	}
}

TEST(PalmRecords, RomSetLayouts)
{
	struct row { const char *system; size_t files; uint32_t region; } rows[] = {
		{ "pilot1k", 12, 0x208000 }, { "palmiiic", 3, 0x208000 }, { "palmm505", 2, 0x408000 },
		{ "palmvx", 3, 0x208000 }, { "spt1740", 3, 0x208000 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.system);
		const std::vector<sys_rom_file> files = sys_rom_set(driver_find_by_name(r.system));
		EXPECT_EQ(files.size(), r.files);
	}
	// Sizes in the XML are decimal and offsets hexadecimal. The 3.0e file starts at 0x8000 and is
	// 2097152 = 0x200000 bytes long, so it ends at 0x208000; the smaller 1.0e file starts at 0.
	const std::string iii = sys_listxml("palmiii");
	EXPECT_NE(iii.find("name=\"palmos30-en.rom\" merge=\"palmos30-en.rom\" bios=\"3.0e\" size=\"2097152\" crc=\"6f461f3d\" region=\"bios\" offset=\"8000\""),
	          std::string::npos);
	EXPECT_NE(iii.find("name=\"palmos10-en.rom\" merge=\"palmos10-en.rom\" bios=\"1.0e\" size=\"524288\" crc=\"82030062\" region=\"bios\" offset=\"0\""),
	          std::string::npos);
	// No merge attribute stands between name and bios here, unlike the two palmiii entries above:
	// merge names a ROM shared with the parent set, and this file is listed as the clone's own.
	const std::string vx = sys_listxml("palmvx");
	EXPECT_NE(vx.find("name=\"palmvx41-en.rom\" bios=\"4.1e\" size=\"2097152\" crc=\"e59f4dff\" region=\"bios\" offset=\"0\""),
	          std::string::npos);
}

// Each alternative loads under its own name: our ROM in its file alone
// boots only when that alternative is chosen.
TEST(PalmRecords, EveryBiosAlternativeCanBeChosen)
{
	struct row { const char *system, *bios, *file; } rows[] = {
		{ "palmiiic", "3.5c", "palmiiic350-ch.rom" },
		{ "spt1500", "4.1pimnoft", "spt1500v41-pimnoft.rom" },
		{ "spt1500", "4.1nopimnoft", "spt1500v41-nopimnoft.rom" },
		{ "spt1740", "1.03pimnoft", "spt1740v103-pimnoft.rom" },
		{ "spt1740", "1.03nopim", "spt1740v103-nopim.rom" },
	};
	// One image serves all the rows; they differ in the file that carries it and in the bios
	// option that has to select that file.
	const std::vector<uint8_t> rom = palm_rom_image(true);
	ASSERT_FALSE(rom.empty());
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.bios);
		sys_setup how;
		how.roms = { { r.file, rom } };
		how.options = { { "bios", r.bios } };
		sys_machine m(r.system, how);
		EXPECT_TRUE(run_to_status(m));
	}
}

/* ----- our ROM ----- */

TEST(PalmMachine, OurRomPassesUnderSysrunWithItsPictureAndSound)
{
	temp_dir dir;
	sys_write_rom_set(dir, "palmiii", palm_rom_files());
	// The command-line run below cannot be reached by hide_crosshair. A machine built here saves
	// the setting instead, and the text of its configuration file is kept in a string that
	// outlives the machine.
	std::string config;
	{
		sys_machine m("palmiii", palm_setup());
		hide_crosshair(m);
		config_save_settings(m);   // as the run loop does at its end
		config = m.scratch().read("palmiii.cfg");
	}
	// Without the crosshair entry the run would still start, but the picture comparison further
	// down would fail for a reason hard to see there.
	ASSERT_NE(config.find("crosshair"), std::string::npos) << config;
	ASSERT_TRUE(dir.write("cfg/palmiii.cfg", config));
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "palmiii -rompath . -status 1000 -limit 5 -png frame.png -wav out.wav"));
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/frame.png"), palm_picture()), "");
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(dir.read("out.wav"), &rate);
	// Requires more than half a second of sound. It also guarantees that the second half is not
	// empty, which the dereferenced minmax_element results depend on.
	ASSERT_GT(samples.size(), size_t(rate / 2));
	// Measuring from the middle leaves out the start, before the ROM has set up the speaker.
	const size_t from = samples.size() / 2;
	// 4145152 / 4145 is about 1000.04 Hz, so 995 to 1005 Hz passes.
	EXPECT_NEAR(sys_tone_frequency(samples, int(rate), from), 4145152.0 / 4145, 5.0);
	// The distance between highest and lowest sample is compared, not the levels, so a constant
	// offset in the recording does not matter. The expected swing is 16319 x 0.25 = 4079.75, give
	// or take about 204.
	const auto range = std::minmax_element(samples.begin() + ptrdiff_t(from), samples.end());
	// DAC levels 0x00 and 0x7F ((0x7F x 257) >> 1 = 16,319) at gain 0.25
	EXPECT_NEAR(double(*range.second - *range.first), 16319 * 0.25, 16319 * 0.25 * 0.05);
}

TEST(PalmMachine, TimerClockPortsAndPenThroughOurRom)
{
	sys_setup how = palm_setup();
	sys_machine m("palmiii", how);
	// Both axes are moved to their ends before the first run, so that the ROM finds the pen there
	// whenever it takes its reading.
	m.joystick(ITEM_ID_XAXIS, -65536);   // the pen at X = 0
	m.joystick(ITEM_ID_YAXIS, 65536);    // and Y = 160
	ASSERT_TRUE(run_to_status(m));
	m.run_frames(2);
	// Nothing below runs the machine any further. The tick count, the seconds, now() and the clock
	// register read at the end therefore belong to the same moment and can be compared closely.
	const uint32_t ticks = peek32(m, kPalmTicks), seconds = peek32(m, kPalmSeconds);
	const double elapsed = attotime_to_double(m.now());
	// Two ticks of tolerance are 20 ms of machine time.
	EXPECT_NEAR(double(ticks), elapsed * 100.0, 2.0) << "timer 1 at 100 Hz";
	// The conversion cuts off the fraction: after 1.7 s the ROM must have counted exactly 1.
	EXPECT_EQ(seconds, uint32_t(elapsed));
	EXPECT_EQ(peek(m, kPalmPortC), 0x10);
	EXPECT_EQ(peek16(m, kPalmPenX), 510);
	EXPECT_EQ(peek16(m, kPalmPenY), 190);
	// port F low nibble 5: the exchange leaves the data
	const uint16_t before = peek16(m, 0xfff800);
	poke8(m, 0xfff429, 0x05);
	poke16(m, 0xfff802, 0x0300);
	EXPECT_EQ(peek16(m, 0xfff800), before);
	// Hours sit in the top byte and minutes in the next: 0x0c is 12 and 0x1e is 30. Adding the
	// seconds works as long as fewer than 60 have passed, and run_to_status gives up after 3.
	EXPECT_EQ(peek32(m, 0xfffb00), 0x0c1e0000u + seconds) << "the clock counts from 12:30:00";
}

TEST(PalmMachine, UpButtonLatchesItsPortDInterrupt)
{
	sys_machine m("palmiii", palm_setup());
	m.run_frames(10);
	poke8(m, 0xfff41f, 0x02);   // PDIRQEDGE
	poke8(m, 0xfff41d, 0x02);   // PDIRQEN
	// The press is the edge under test, so both interrupt registers are written before it.
	m.press(ITEM_ID_Y);
	// The frames let the input change reach port D and give the ROM time to copy the port into its
	// RAM report.
	m.run_frames(2);
	EXPECT_EQ(peek(m, kPalmPortD), 0x02) << "port D follows the key";
	EXPECT_EQ(regs(m)->ipr & 0x200u, 0x200u);
	m.press(ITEM_ID_Y, false);
	m.run_frames(2);
	EXPECT_EQ(peek(m, kPalmPortD), 0x00);
	EXPECT_EQ(regs(m)->pddataedge, 0x02) << "the release leaves the latch";
	EXPECT_EQ(regs(m)->ipr & 0x200u, 0x200u);
	// Writing a 1 to the latched bit clears it; the release alone did not.
	poke8(m, 0xfff419, 0x02);
	EXPECT_EQ(regs(m)->pddataedge, 0x00);
}

TEST(PalmMachine, Pilot1kMapsExactlyItsRam)
{
	sys_machine m("pilot1k", palm_setup("pilot1k"));
	ASSERT_TRUE(run_to_status(m)) << "our ROM at the region's start";
	// 0x20000 is 131072 bytes, the default RAM option in the pilot1k record.
	EXPECT_EQ(druxram_get_size(machine_find_device(m, RAM_DEFAULT_TAG)), 0x20000u);
	poke16(m, 0x1fffe, 0x1234);
	EXPECT_EQ(peek16(m, 0x1fffe), 0x1234);
	// The first word past the RAM, one further up and the last word below 0xc00000, where the ROM
	// begins.
	for (uint32_t a : { 0x20000u, 0x40000u, 0xbffffeu })
	{
		SCOPED_TRACE(a);
		const uint16_t was = peek16(m, a);
		// The exclusive or makes the written word differ from the one read before, whatever that
		// was, so a write that took effect cannot go unnoticed.
		poke16(m, a, uint16_t(was ^ 0x5a5a));
		EXPECT_EQ(peek16(m, a), was) << "unmapped";
	}
	// If the RAM repeated every 0x20000 bytes, 0xbffffe would fall on 0x1fffe and the other two
	// addresses on 0. This check and the next look at both places.
	EXPECT_EQ(peek16(m, 0x1fffe), 0x1234) << "no mirror reached";
	EXPECT_EQ(peek32(m, 0), 0x00008000u) << "the reset's copy of the ROM's start";
}

TEST(PalmMachine, TheLargerRomsShowOnlyTheirFirst208000Bytes)
{
	// The image is padded to the 4 MB length of this file. It loads at 0x8000 in the region, so
	// file offset 0x1ff000 becomes region 0x207000, seen by the CPU at 0xe07000.
	std::vector<uint8_t> rom = palm_rom_image(true);
	rom.resize(0x400000, 0);
	std::fill(rom.begin() + 0x1ff000, rom.end(), 0xaa);   // region 0x207000 on
	sys_setup how;
	how.roms = { { "palmos41-en-m505.rom", rom } };
	sys_machine m("palmm505", how);
	ASSERT_TRUE(run_to_status(m));
	// The window runs from 0xc00000 for 0x208000 bytes, so 0xe07ffe is its last word. The file
	// holds 0xaa beyond that too: a longer window would show 0xaaaa at 0xe08000 and fail the next
	// check.
	EXPECT_EQ(peek16(m, 0xe07ffe), 0xaaaa);
	EXPECT_NE(peek16(m, 0xe08000), 0xaaaa);
	EXPECT_EQ(peek16(m, 0xe08000), peek16(m, 0xe10000)) << "unmapped";
}

TEST(PalmMachine, ControllerOffShowsPen0AboveTheSilkscreen)
{
	sys_machine m("palmiii", palm_setup());
	hide_crosshair(m);
	ASSERT_TRUE(run_to_status(m));
	m.run_frames(1);
	// The pattern must be on the screen first. Otherwise an all pen 0 frame later on would not
	// prove that the register write blanked it.
	ASSERT_EQ(sys_picture_difference(sys_frame(m), palm_picture()), "");
	poke8(m, 0xfffa27, 0x00);
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), sys_computed_picture(160, 220, [](int, int) { return kPen0; })), "");
}

// A frame reaching past the RAM shows pen 0 where no RAM lies.
TEST(PalmMachine, FrameBeyondRamShowsPen0)
{
	// A line of 160 pixels takes 20 bytes, so 1600 bytes hold 80 lines. A frame that starts 1600
	// bytes before the end of the RAM draws rows 0 to 79 from it and the rest from nowhere; one
	// that starts at 0x20000 or higher has no line in RAM.
	struct row { uint32_t lssa; int lines_from_ram; } rows[] = {
		{ 0x20000 - 1600, 80 }, { 0x20000, 0 }, { 0xffffff, 0 }
	};
	sys_machine m("pilot1k", palm_setup("pilot1k"));
	hide_crosshair(m);
	ASSERT_TRUE(run_to_status(m));
	// All bits set gives pen 1, which tells the lines read from RAM from the pen 0 expected past
	// its end.
	for (uint32_t a = 0; a < 1600; a += 2)
		poke16(m, 0x20000 - 1600 + a, 0xffff);
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.lssa);
		poke32(m, 0xfffa00, r.lssa);
		m.run_frames(1);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), sys_computed_picture(160, 220, [&](int, int y) {
			          return y < r.lines_from_ram ? kPen1 : kPen0;
		          })), "");
	}
}

TEST(PalmMachine, DebuggerNamesTheSystemTraps)
{
	temp_dir dir;
	sys_write_rom_set(dir, "palmiii", palm_rom_files());
	char script[96];
	// Eight bytes hold two traps, each an instruction word followed by its call number; the ROM's
	// code starts at 0xc08000.
	std::snprintf(script, sizeof(script), "dasm traps.txt,%x,8\nquit\n", 0xc08000 + kPalmTraps);
	ASSERT_TRUE(dir.write("script.txt", script));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "palmiii -rompath . -debug -debugscript script.txt -video none "
	                                             "-nosound -seconds_to_run 1 < /dev/null", &status);
	const std::string listing = dir.read("traps.txt");
	const size_t name = listing.find("sysTrapSysTaskDelay");
	const size_t index = listing.find("Call Index: a0a0");
	const size_t plain = listing.find("trap    #$f");
	const size_t other = listing.find("Call Index: a500");
	// The asserts have to come before the order checks: npos is the largest size_t, so a text that
	// was not found would still pass as the right-hand side of EXPECT_LT.
	ASSERT_NE(name, std::string::npos) << listing << out;
	ASSERT_NE(index, std::string::npos) << listing;
	ASSERT_NE(plain, std::string::npos) << listing;
	EXPECT_NE(other, std::string::npos) << listing;
	// find returns the first match. The order thus shows that call a0a0 is printed by its name,
	// and that the plain trap text first appears after it, for the second trap.
	EXPECT_LT(name, index);
	EXPECT_LT(index, plain);
	EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 4) << listing;
}

TEST(PalmMachine, StateRoundTripsWithTimersClockAndPwmRunning)
{
	sys_setup how = palm_setup();
	how.record = true;
	sys_machine m("palmiii", how);
	hide_crosshair(m);   // its automatic hiding is no machine state
	ASSERT_TRUE(run_to_status(m));
	expect_state_round_trip(m, 100);

	// the chip's registers, the CPU's and the timer phases come back too
	auto snapshot = [&]() {
		// Raw bytes of the register structure are compared, which works because both snapshots are
		// taken from the same machine in the same process.
		std::vector<uint8_t> bytes(sizeof(mc68328_regs));
		std::memcpy(bytes.data(), regs(m), sizeof(mc68328_regs));
		for (int r : { M68K_PC, M68K_SR, M68K_D0, M68K_D7, M68K_A7 })
		{
			const uint64_t v = device_get_info_int(m.cpu(), CPUINFO_REGISTER + r);
			bytes.insert(bytes.end(), reinterpret_cast<const uint8_t *>(&v), reinterpret_cast<const uint8_t *>(&v) + 8);
		}
		return bytes;
	};
	// The same 100 frames run twice from one saved point. A timer restored with the wrong phase
	// would fire at other moments the second time and leave other register values behind.
	ASSERT_TRUE(save_state(m, "regs.sta"));
	m.run_frames(100);
	const std::vector<uint8_t> first = snapshot();
	ASSERT_TRUE(load_state(m, "regs.sta"));
	m.run_frames(100);
	EXPECT_TRUE(snapshot() == first);
}

/* ----- bad input ----- */

TEST(PalmMachine, ShortRomFileAndOversizedRamAreReported)
{
	temp_dir dir;
	sys_write_rom_set(dir, "palmiii", palm_rom_files());
	std::vector<uint8_t> rom = palm_rom_image(true);
	// Overwrites one file of a good set with the bare image, which does not have the length the
	// record asks for.
	ASSERT_TRUE(dir.write("palmiii/palmos30-en.rom", std::string(rom.begin(), rom.end())));
	int status = 0;
	std::string out = sys_drux(dir.path(), "palmiii -rompath . -video none -nosound -seconds_to_run 1", &status);
	EXPECT_NE(out.find("palmos30-en.rom"), std::string::npos) << out;
	EXPECT_NE(out.find("WRONG LENGTH"), std::string::npos) << out;

	// Restores the good set, so that the RAM size is the one bad input left for the second run.
	sys_write_rom_set(dir, "palmiii", palm_rom_files());
	out = sys_drux(dir.path(), "palmiii -rompath . -ramsize 16M -video none -nosound -seconds_to_run 1", &status);
	EXPECT_NE(status, 0) << out;
	EXPECT_NE(out.find("16M"), std::string::npos) << out;
}

} // anonymous namespace
