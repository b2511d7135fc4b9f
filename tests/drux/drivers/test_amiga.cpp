// The Amiga 1000, 500 and CDTV: the records and ROM sets, the board glue
// (overlay, clock option, joystick and mouse) and the custom-chip core
// (register file, interrupts, serial port). No Kickstart is free: the
// machines boot a stand-in of ours (amigarom.h), assembled here with GNU as.
#include "systest.h"
#include "amigarom.h"

#include "drux/drivers/amiga.h"
#include "emu/inptport.h"
#include "emu/machine/msm6242.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

address_space *space(sys_machine &m) { return m.program(); }
// The helpers go through the CPU's program space, so reading a custom register has its side
// effects: a peek of CLXDAT, for example, would clear it.
uint16_t peekw(sys_machine &m, offs_t a) { return memory_read_word_16be(space(m), a); }
void pokew(sys_machine &m, offs_t a, uint16_t d) { memory_write_word_16be(space(m), a, d); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_16be(space(m), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_16be(space(m), a, d); }
amiga_state *state(sys_machine &m) { return amiga_get_state(m); }
// Takes the stored word straight from the register array and bypasses the read handlers.
// Write-only registers can be checked this way, and looking changes nothing. The index counts
// words, so REG_COLOR00 + 1 is the register at 0xDFF182.
uint16_t reg(sys_machine &m, int index) { return state(m)->custom_regs[index]; }

// A configuration field's setting, read at the next frame.
void set_config(sys_machine &m, const char *tag, uint32_t mask, uint32_t value)
{
	// ASSERT in a void helper returns from the helper only. The calling test carries on after a
	// failure here, with the setting unchanged.
	ASSERT_TRUE(sys_set_field(m, tag, mask, value)) << tag;
}

// Moves a mouse counter to a count of its own (the input system keeps 512
// units a count).
void set_mouse(sys_machine &m, const char *tag, int32_t count)
{
	// A count of 0x13 (19) is stored as 19 * 512 = 9728.
	const int32_t position = count * 512;
	const input_field_config *field = input_field_by_tag_and_mask(m->portlist, tag, 0xff);
	ASSERT_TRUE(field != nullptr && field->state != nullptr && field->state->analog != nullptr) << tag;
	// Both fields get the same position, so the counter shows no movement between the last update
	// and this one.
	field->state->analog->accum = field->state->analog->previous = position;
}

// The state of a 68000 interrupt level as the CPU last took it.
int cpu_level(sys_machine &m, int level)
{
	// This is the CPU's own input line and not INTREQ or INTENA, so a delay between the chip set
	// and the CPU shows up here.
	return cpu_get_class_data(state(m)->maincpu)->input[level].curstate;
}

int run_to_status(sys_machine &m, int frames = 50) { return amiga_run_to_status(m, frames); }

/* ----- records and ROM sets ----- */

TEST(AmigaRecords, FiveSystemsWithTheirRomSets)
{
	// clang-format off
	const struct { const char *name, *parent, *description, *year; std::vector<std::string> files; } cases[] = {
		{ "a1000n", "0",      "Amiga 1000 (NTSC)",     "1985", { "252179-01.u5n", "252180-01.u5p", "328191-01.bin" } },
		{ "a1000p", "a1000n", "Amiga 1000 (PAL)",      "1985", { "252179-01.u5n", "252180-01.u5p", "328191-01.bin" } },
		{ "a500n",  "0",      "Amiga 500 (NTSC, OCS)", "1987", { "315093-01.u6", "315093-02.u6", "390979-01.u6", "kick40063.u6", "328191-02.ic1" } },
		{ "a500p",  "a500n",  "Amiga 500 (PAL, OCS)",  "1987", { "315093-01.u6", "315093-02.u6", "390979-01.u6", "kick40063.u6", "328191-02.ic1" } },
		{ "cdtv",   "0",      "CDTV (NTSC)",           "1991", { "391008-01.u34", "391009-01.u35", "315093-02.u13", "252609-02.u75", "252608-01.u62" } },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *driver = driver_find_by_name(c.name);
		ASSERT_NE(driver, nullptr);
		// A system without a parent carries the string "0" here, not a null pointer.
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_STREQ(driver->description, c.description);
		EXPECT_STREQ(driver->year, c.year);
		EXPECT_STREQ(driver->manufacturer, "Commodore Business Machines Co.");
		EXPECT_TRUE(driver->flags & GAME_IMPERFECT_GRAPHICS);
		EXPECT_FALSE(driver->flags & GAME_SUPPORTS_SAVE);
		std::vector<std::string> files;
		for (const sys_rom_file &f : sys_rom_set(driver))
			files.push_back(f.name);
		// Comparing whole vectors checks the order and the number of files too. For the A500 the
		// list holds the files of all its BIOS choices.
		EXPECT_EQ(files, c.files);
	}
}

TEST(AmigaRecords, ValidateAndListXml)
{
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	int status = 0;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	// The exit status is left unchecked: the test looks just for complaints that name this
	// driver's source file, so one about another driver does not fail it.
	EXPECT_EQ(out.find("amiga.cpp"), std::string::npos) << out;
	for (const char *system : { "a1000n", "a1000p", "a500n", "a500p", "cdtv" })
	{
		SCOPED_TRACE(system);
		const std::string xml = sys_listxml(system);
		const bool a500 = std::strncmp(system, "a500", 4) == 0;
		// Comparing the search result with a500 tests both directions: the four BIOS names must be
		// in the A500 records and must be absent from the A1000 and CDTV ones.
		for (const char *bios : { "kick12", "kick13", "kick204", "kick31" })
			EXPECT_EQ(xml.find(std::string("\"") + bios + "\"") != std::string::npos, a500) << bios;
		EXPECT_NE(xml.find("Battery backed-up RTC"), std::string::npos);
		if (a500)
		{
			// the default the record names, which a start without -bios loads
			EXPECT_NE(xml.find("<biosset name=\"kick13\" description=\"Kickstart 1.3 (34.5)\" default=\"yes\"/>"),
			          std::string::npos);
			// The closing "/>" right after the description also proves that kick12 has no default
			// attribute.
			EXPECT_NE(xml.find("<biosset name=\"kick12\" description=\"Kickstart 1.2 (33.180)\"/>"), std::string::npos);
		}
	}
}

/* ----- booting the stand-in ----- */

TEST(AmigaBoot, EachModelResetsIntoItsBootRomAndRunsThePrograms)
{
	for (const char *system : { "a1000n", "a1000p", "a500n", "a500p", "cdtv" })
	{
		SCOPED_TRACE(system);
		AMIGA_BOOT(m, system, std::string(amiga_rom_done));
		EXPECT_EQ(run_to_status(m), 0);
	}
}

// A standard ADF (80 cylinders, two sides, 11 sectors of 512 bytes) whose
// byte at k is a pattern of k and its sector.
std::string test_adf()
{
	// 80 * 2 * 11 * 512 = 901120 bytes.
	std::string adf(901120, '\0');
	// k * 7 alone repeats every 256 bytes and would make all sectors alike. The sector term tells
	// them apart: byte 0 of sector 0 is 0, byte 0 of sector 1 is (3584 + 13) & 0xff = 13. A read
	// of the wrong sector in a track therefore fails the comparison.
	for (size_t k = 0; k < adf.size(); k++)
		adf[k] = char((k * 7 + (k >> 9) * 13) & 0xff);
	return adf;
}

TEST(AmigaBoot, TheFullStandInReadsASectorOfTheDiskByDma)
{
	const std::vector<uint8_t> kick = amiga_standin_kickstart();
	ASSERT_FALSE(kick.empty());
	sys_setup how = amiga_setup(kick);
	const std::string adf = test_adf();
	how.media = { { "floppydisk1", "disk.adf", adf } };
	sys_machine m("a500p", how);
	ASSERT_EQ(run_to_status(m, 150), 0) << m.log();
	// The long is the header of the sector that was read: 0xff, track, sector, sectors to the gap.
	// Sector 3 of track 0 gives 0xff000308, since 11 - 3 = 8. Any sector of the track is accepted,
	// because the test takes the number from the header.
	const uint32_t info = uint32_t(peekw(m, kAmigaSectorInfo) << 16 | peekw(m, kAmigaSectorInfo + 2));
	EXPECT_EQ(info >> 24, 0xffu);
	EXPECT_EQ((info >> 16) & 0xff, 0u) << "track";
	const uint32_t sector = (info >> 8) & 0xff;
	// This has to stop the test, because the number is used below to index the image. Track 0 is
	// the start of the ADF, so sector * 512 is the whole offset.
	ASSERT_LT(sector, 11u);
	EXPECT_EQ(info & 0xff, 11 - sector) << "sectors to the gap";
	for (uint32_t i = 0; i < 512; i++)
		ASSERT_EQ(peek(m, kAmigaSector + i), uint8_t(adf[sector * 512 + i])) << "byte " << i << " of sector " << sector;
}

TEST(AmigaBoot, TheFullStandInRunsItsFramesWithoutADisk)
{
	AMIGA_BOOT(m, "a500p", amiga_standin_source);
	const int status = run_to_status(m, 250);
	EXPECT_TRUE(status == kAmigaNoDisk || status == kAmigaNoDma) << status;
	const uint32_t frames = uint32_t(peekw(m, kAmigaFrames) << 16 | peekw(m, kAmigaFrames + 2));
	EXPECT_GE(frames, 100u);
	EXPECT_EQ(peekw(m, kAmigaCopper), 0x00e0);
	EXPECT_EQ(peekw(m, kAmigaPlanes), 0xff00);
	// The mask leaves out bit 4, the disk DMA enable, whose state depends on how far the disk step
	// got. The master enable and the other channels must be on.
	EXPECT_EQ(reg(m, REG_DMACON) & 0x03ef, 0x03ef);
	// Master enable (0x4000), vertical blank (0x0020) and the CIA-A level (0x0008). Bit 15 only
	// selects set or clear in a write and is not stored.
	EXPECT_EQ(reg(m, REG_INTENA), 0x4028);
}

TEST(AmigaBoot, SysrunStopsOnTheStatusByteAndTheProgramWritesItsLastFrame)
{
	const std::vector<uint8_t> kick = amiga_standin_kickstart();
	ASSERT_FALSE(kick.empty());
	temp_dir dir;
	// The set is stored under a500n while a500p is run: the clone finds its files in its parent's
	// directory.
	ASSERT_TRUE(dir.write(std::string("a500n/") + kKickstartFile, std::string(kick.begin(), kick.end())));
	ASSERT_TRUE(dir.write("disk.adf", test_adf()));
	int status = 0;
	sys_complete_rom_path(dir.path(), "a500p -rompath .");
	// The address after -status is hexadecimal: 0x400 is the byte the boot programs use for their
	// status. Standard error is merged in so that a failure prints the whole output.
	std::string out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH "' a500p -rompath . -flop1 disk.adf -status 400 2>&1",
	                                      &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_NE(out.find("sysrun: passed after "), std::string::npos) << out;
	// without the disk the stand-in says so
	out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH "' a500p -rompath . -status 400 2>&1", &status);
	EXPECT_NE(status, 0) << out;
	EXPECT_NE(out.find("sysrun: failed"), std::string::npos) << out;
	out = sys_drux(dir.path(), "a500p -rompath . -flop1 disk.adf -video none -nosound -seconds_to_run 2",
	                          &status);
	EXPECT_EQ(status, 0) << out;
	int width = 0;
	// The snapshot directory carries the name of the system that ran, not that of the parent
	// holding the ROMs.
	const std::vector<uint32_t> pixels = read_png_pixels(dir.path() + "/snap/a500p/final.png", &width);
	EXPECT_EQ(width, 698) << out;
	// The reader returns no height, so the pixel count checks it: 698 * 278.
	EXPECT_EQ(pixels.size(), size_t(698) * 278) << out;
}

/* ----- the board glue ----- */

TEST(AmigaGlue, CiaAPortAOverlaysTheBootRom)
{
	AMIGA_BOOT(m, "a500p", std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	const uint8_t *rom = memory_region_base(m, "user1");
	// The region holds the low byte of each word first, so the byte at the odd offset is the high
	// half of what the 68000 reads.
	const uint16_t rom_word = uint16_t(rom[0x1001] << 8 | rom[0x1000]);   // host-order words
	// This has to reach RAM before the overlay goes on. It is the value that must reappear later,
	// proving that the write made under the overlay did not get through to RAM.
	pokew(m, 0x1000, 0x1234);
	// Bit 0 drives the overlay, and a port bit has an effect just while its direction bit makes it
	// an output.
	poke(m, 0xbfe001, 0x01);   // the stand-in left DDRA bits 0-1 as outputs
	EXPECT_EQ(peekw(m, 0x1000), rom_word);
	pokew(m, 0x1000, 0x5678);   // vanishes
	EXPECT_EQ(peekw(m, 0x1000), rom_word);
	poke(m, 0xbfe001, 0x00);
	EXPECT_EQ(peekw(m, 0x1000), 0x1234);
	pokew(m, 0x1000, 0x9abc);
	EXPECT_EQ(peekw(m, 0x1000), 0x9abc);
	EXPECT_EQ(peekw(m, 0x81000), 0x9abc) << "512 KB of chip RAM repeats at 80000";
}

// The A1000 and A500 answer the autoconfig window with no board in it: an
// expansion scan reads 0, no board. Every model but the CD32 has the floppy
// controller as its device "fdc".
TEST(AmigaGlue, AutoconfigWithoutBoardsAndTheFloppyController)
{
	for (const char *system : { "a1000n", "a500p" })
	{
		SCOPED_TRACE(system);
		AMIGA_BOOT(m, system, std::string(amiga_rom_done));
		ASSERT_EQ(run_to_status(m), 0);
		EXPECT_EQ(peekw(m, 0xe80000), 0x0000);
		EXPECT_EQ(peekw(m, 0xe80002), 0x0000);
		// The number in the log counts words: 01 is the read at E80002.
		EXPECT_NE(m.log().find("autoconfig_r(01) but no device selected"), std::string::npos);
	}
	// This loop needs the devices to exist and nothing more, so it does not wait for the boot
	// program's status.
	for (const char *system : { "a1000n", "a500n", "cdtv", "a1200n", "cd32" })
	{
		SCOPED_TRACE(system);
		AMIGA_BOOT(m, system, std::string(amiga_rom_done));
		running_device *fdc = machine_find_device(m, "fdc");
		if (std::string(system) == "cd32")
			EXPECT_EQ(fdc, nullptr);
		else
		{
			ASSERT_NE(fdc, nullptr);
			EXPECT_STREQ(running_device_name(fdc), "Amiga FDC");
		}
	}
}

TEST(AmigaGlue, TheClockOptionMapsTheMsm6242)
{
	AMIGA_BOOT(m, "a500p", std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	// installed (the default): register n answers at DC0000 + 4n and + 4n + 2
	running_device *rtc = machine_find_device(m, "rtc");
	ASSERT_NE(rtc, nullptr);
	// Registers are four bytes apart and address bit 1 is ignored. Register 13 therefore appears
	// at DC0034 and at DC0036, and the writes below use one address each.
	for (uint32_t n = 0; n < 16; n++)
	{
		const uint16_t value = peekw(m, 0xdc0000 + 4 * n);
		EXPECT_EQ(value & 0xff, msm6242_r(rtc, n)) << n;
		EXPECT_EQ(value & 0xff00, 0) << n;
		EXPECT_EQ(peekw(m, 0xdc0002 + 4 * n), value) << n;
	}
	pokew(m, 0xdc0034, 0x0001);   // CD: HOLD
	EXPECT_EQ(msm6242_r(rtc, 13) & 1, 1);
	pokew(m, 0xdc0036, 0x0000);
	EXPECT_EQ(msm6242_r(rtc, 13) & 1, 0);
	// not installed: unmapped after the next reset
	set_config(m, "hardware", 0x08, 0x00);
	// The map is rebuilt at reset, so the changed setting has no effect on it before this call.
	amiga_system_reset(m);
	EXPECT_EQ(peekw(m, 0xdc0000), 0xffff);
	EXPECT_EQ(peekw(m, 0xdc003e), 0xffff);
	set_config(m, "hardware", 0x08, 0x08);
	amiga_system_reset(m);
	// An installed clock reads with a zero high byte, so 0xffff can come only from the unmapped
	// window.
	EXPECT_NE(peekw(m, 0xdc0000), 0xffff);
}

TEST(AmigaGlue, BothPortsOnMouseReadTheMiceCounters)
{
	AMIGA_BOOT(m, "a500p", std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	// Mask 0x20 selects the device on port 0 and mask 0x10 the one on port 1, with zero meaning
	// the mouse.
	set_config(m, "input", 0x20, 0x00);
	set_config(m, "input", 0x10, 0x00);
	set_mouse(m, "P0MOUSEX", 0x13);
	set_mouse(m, "P0MOUSEY", 0x25);
	set_mouse(m, "P1MOUSEX", 0x37);
	set_mouse(m, "P1MOUSEY", 0xc9);
	const uint32_t x0 = input_port_read(m, "P0MOUSEX"), y0 = input_port_read(m, "P0MOUSEY");
	const uint32_t x1 = input_port_read(m, "P1MOUSEX"), y1 = input_port_read(m, "P1MOUSEY");
	// Guards the checks below: with zero or equal counts, a dead counter or two swapped ports
	// could still match.
	ASSERT_TRUE(x0 != 0 && y0 != 0 && x1 != 0 && y1 != 0 && x1 != x0 && y1 != y0);
	// Y is the high byte and X the low one. The expected words come from the input ports, so the
	// test checks the layout and not the scaling: counts 0x13 and 0x25 give 0x2513.
	EXPECT_EQ(peekw(m, 0xdff00a), (y0 << 8) | x0);
	EXPECT_EQ(peekw(m, 0xdff00c), (y1 << 8) | x1);
	// the joystick on port 1 (the default) reads its converter instead
	set_config(m, "input", 0x10, 0x10);
	EXPECT_EQ(peekw(m, 0xdff00c), 0);
}

TEST(AmigaGlue, JoysticksReadThroughTheQuadratureConverter)
{
	AMIGA_BOOT(m, "a500p", std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	set_config(m, "input", 0x20, 0x20);   // port 0: joystick (player 1, the cursor keys)
	// clang-format off
	const struct { std::vector<input_item_id> keys; uint16_t joy0dat; } cases[] = {
		{ {},                             0x0000 },
		{ { ITEM_ID_UP },                 0x0100 },
		{ { ITEM_ID_DOWN },               0x0001 },
		{ { ITEM_ID_LEFT },               0x0300 },
		{ { ITEM_ID_RIGHT },              0x0003 },
		{ { ITEM_ID_UP, ITEM_ID_LEFT },   0x0200 },
		{ { ITEM_ID_DOWN, ITEM_ID_RIGHT }, 0x0002 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.joy0dat);
		// Without this, keys of the previous case would still be down and add their directions.
		m.release_all();
		for (input_item_id key : c.keys)
			m.press(key);
		m.run_frames(2);
		// Left is bit 9 and right bit 1, while up is bit 9 XOR bit 8 and down is bit 1 XOR bit 0.
		// Left alone sets both bits, 0x0300, so that the XOR is 0. Up with left gives 0x0200,
		// where the XOR is 1.
		EXPECT_EQ(peekw(m, 0xdff00a), c.joy0dat);
	}
}

/* ----- the custom registers ----- */

TEST(AmigaCustom, DisplayDataFetchIsClamped)
{
	// The second pair of writes replaces the first, so the checks after the boot see the rounding
	// alone: 0x39 becomes 0x38 and 0x31 becomes 0x30. The bounds are tested by the later pokes.
	AMIGA_BOOT(m, "a500p", R"(
	move.w #0x0010,0xdff092   | DDFSTRT
	move.w #0x00e0,0xdff094   | DDFSTOP
	move.w #0x0039,0xdff092
	move.w #0x0031,0xdff094
)" + std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	EXPECT_EQ(reg(m, REG_DDFSTRT), 0x38);
	EXPECT_EQ(reg(m, REG_DDFSTOP), 0x30);
	// Draws a frame with the fetch start (0x38) beyond the stop (0x30), which the display code has
	// to survive.
	m.run_frames(1);
	// and at their bounds
	pokew(m, 0xdff092, 0x0010);
	pokew(m, 0xdff094, 0x00e0);
	// 0x10 is raised to the lowest start, 0x18, and 0xe0 is lowered to the highest stop, 0xd8.
	EXPECT_EQ(reg(m, REG_DDFSTRT), 0x18);
	EXPECT_EQ(reg(m, REG_DDFSTOP), 0xd8);
}

TEST(AmigaCustom, ColoursKeepTheirHalfBrightCopiesAndTheSlotsAboveStayPut)
{
	AMIGA_BOOT(m, "a500p", R"(
	lea 0xdff1c0,%a0          | 0x1C0-0x1FE: not registers on a 512 KB OCS machine
	move.w #31,%d0
1:	move.w #0x1234,(%a0)+
	dbra %d0,1b
	lea 0xdff180,%a0
	move.w #0xffff,(%a0)      | COLOR00: 12 bits
	move.w #0x0fff,2(%a0)
	move.w #0x0ace,62(%a0)    | COLOR31
)" + std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	EXPECT_EQ(reg(m, REG_COLOR00), 0x0fff);
	EXPECT_EQ(reg(m, REG_COLOR00 + 1), 0x0fff);
	EXPECT_EQ(reg(m, REG_COLOR00 + 31), 0x0ace);
	// The half-bright copies live in the 32 array slots above COLOR31, which are the same slots
	// the program tried to fill through 0x1C0-0x1FE.
	EXPECT_EQ(reg(m, REG_COLOR00 + 0x20), 0x0777);
	EXPECT_EQ(reg(m, REG_COLOR00 + 0x21), 0x0777);
	// Shifting halves all three components at once, and the mask drops the bit that slides into
	// the next one: 0x0ace becomes 0x0567.
	EXPECT_EQ(reg(m, REG_COLOR00 + 0x3f), (0x0ace >> 1) & 0x777);
	// COLOR02 to COLOR30 were never written, so a nonzero copy here would be the program's 0x1234
	// getting through.
	for (int i = 2; i < 31; i++)
		EXPECT_EQ(reg(m, REG_COLOR00 + 0x20 + i), 0) << "slot " << i;
}

TEST(AmigaCustom, CollisionsClearWhenRead)
{
	// The program does both reads itself and keeps them in RAM. The test can then look at the
	// results without reading, and so clearing, the register.
	AMIGA_BOOT(m, "a500p", R"(
1:	tst.b 0x404               | the test sets the collisions, then this byte
	beq.s 1b
	move.w 0xdff00e,0x500
	move.w 0xdff00e,0x502
)" + std::string(amiga_rom_done));
	m.run_frames(2);
	// Set in the array because CLXDAT is read-only on the bus. It must come before the flag at
	// 0x404, which releases the program to read it.
	state(m)->custom_regs[REG_CLXDAT] = 0x8421;
	poke(m, 0x404, 1);
	ASSERT_EQ(run_to_status(m), 0);
	EXPECT_EQ(peekw(m, 0x500), 0x8421);
	EXPECT_EQ(peekw(m, 0x502), 0);
}

TEST(AmigaCustom, BltsizeZeroStartsA1024By64WordBlit)
{
	AMIGA_BOOT(m, "a500p", R"(
	lea 0xdff000,%a6
	move.w #0x1234,0x60000         | just past the blit
	move.w #0x1234,0x3fffe         | just before it
	move.w #0x8240,0x96(%a6)       | DMAEN, BLTEN
	move.w #0x01f0,0x40(%a6)       | BLTCON0: D = A, A's DMA off
	clr.w 0x42(%a6)
	move.l #0xffffffff,0x44(%a6)
	move.w #0x5aa5,0x74(%a6)       | BLTADAT
	move.l #0x40000,0x54(%a6)      | BLTDPT
	clr.w 0x66(%a6)                | BLTDMOD
	move.w #0x0000,0x58(%a6)       | BLTSIZE 0
	btst #6,2(%a6)                 | the first DMACONR read after the start may still be idle
1:	btst #6,2(%a6)                 | BBUSY
	bne.s 1b
	move.w 2(%a6),0x500            | DMACONR after the blit
)" + std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	// A zero field means its maximum: ten bits of height give 1024 lines and six bits of width
	// give 64 words. That is 1024 * 64 * 2 = 0x20000 bytes, filling 0x40000 up to 0x5ffff, with a
	// guard word on either side.
	EXPECT_EQ(reg(m, REG_BLTSIZV), 1024);
	EXPECT_EQ(reg(m, REG_BLTSIZH), 64);
	for (offs_t a = 0x40000; a < 0x60000; a += 2)
		ASSERT_EQ(peekw(m, a), 0x5aa5) << std::hex << a;
	EXPECT_EQ(peekw(m, 0x60000), 0x1234);
	EXPECT_EQ(peekw(m, 0x3fffe), 0x1234);
	// BZERO would stay set had all output words been zero, so its being clear shows that data was
	// produced.
	EXPECT_EQ(peekw(m, 0x500) & (DMACON_BBUSY | DMACON_BZERO), 0) << "the blit ran and wrote ones";
}

/* ----- interrupts ----- */

TEST(AmigaInterrupts, IntenaRaisesTheLevelAfter24CyclesAndLowersItAtOnce)
{
	AMIGA_BOOT(m, "a500p", std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	// With bit 15 clear, the write clears the named bits: 0x7fff turns all sources and the master
	// enable off.
	pokew(m, 0xdff09a, 0x7fff);
	pokew(m, 0xdff09c, 0x8004);   // SOFT: level 1
	m.run_cycles(100);
	// The request is pending but not enabled, so even after 100 cycles the line must be low.
	ASSERT_EQ(cpu_level(m, 1), CLEAR_LINE);
	pokew(m, 0xdff09a, 0xc004);
	// The checks at 22 and 26 cycles bracket the delay of 24.
	m.run_cycles(22);
	EXPECT_EQ(cpu_level(m, 1), CLEAR_LINE);
	m.run_cycles(4);
	EXPECT_EQ(cpu_level(m, 1), ASSERT_LINE);
	pokew(m, 0xdff09a, 0x0004);
	m.run_cycles(1);
	EXPECT_EQ(cpu_level(m, 1), CLEAR_LINE);
	// the master enable gates every level
	pokew(m, 0xdff09a, 0x8004);
	m.run_cycles(30);
	EXPECT_EQ(cpu_level(m, 1), ASSERT_LINE);
	// Clears the master enable alone. The source's own enable and its request both remain set.
	pokew(m, 0xdff09a, 0x4000);
	m.run_cycles(1);
	EXPECT_EQ(cpu_level(m, 1), CLEAR_LINE);
}

TEST(AmigaInterrupts, CiaARequestsHoldIntreqBit3UntilItsIcrIsRead)
{
	AMIGA_BOOT(m, "a500p", R"(
	lea 0xdff000,%a6
	move.b #0x7f,0xbfed01          | CIA-A ICR: no sources
	move.b 0xbfed01,%d0            | and none pending
	move.w #0x7fff,0x9c(%a6)
	move.b #0x81,0xbfed01          | ICR: timer A
	move.b #0x20,0xbfe401          | timer A latch low
	move.b #0x00,0xbfe501          | high: loads the counter
	move.b #0x19,0xbfee01          | CRA: force load, one-shot, start
1:	btst #3,0x1f(%a6)              | INTREQR: PORTS
	beq.s 1b
	move.w #0x0008,0x9c(%a6)       | clear PORTS while the CIA still asserts
	move.w 0x1e(%a6),0x500
	move.b 0xbfed01,0x504          | ICR: read clears it and the request
	move.w 0x1e(%a6),0x502
)" + std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	// The program's write to INTREQ cannot drop the bit while the CIA holds its line. The order
	// for a handler is to read the ICR first.
	EXPECT_EQ(peekw(m, 0x500) & INTENA_PORTS, INTENA_PORTS) << "bit 3 cleared while cia_0 asserts";
	// Bit 7 says the CIA requested an interrupt and bit 0 names timer A as the source.
	EXPECT_EQ(peek(m, 0x504), 0x81);
	EXPECT_EQ(peekw(m, 0x502) & INTENA_PORTS, 0) << "bit 3 still set after the ICR read";
}

TEST(AmigaInterrupts, EachRequestReachesItsLevel)
{
	AMIGA_BOOT(m, "a500p", std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	// clang-format off
	const struct { uint16_t bit; int level; } cases[] = {
		{ 0x0001, 1 }, { 0x0004, 1 }, { 0x0008, 2 }, { 0x0010, 3 }, { 0x0040, 3 },
		{ 0x0080, 4 }, { 0x0400, 4 }, { 0x0800, 5 }, { 0x1000, 5 }, { 0x2000, 6 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.bit);
		// Enables and requests of the previous case are cleared first; otherwise its level would
		// still be raised.
		pokew(m, 0xdff09a, 0x7fff);
		pokew(m, 0xdff09c, 0x7fff);
		pokew(m, 0xdff09a, uint16_t(0xc000 | c.bit));
		pokew(m, 0xdff09c, uint16_t(0x8000 | c.bit));
		// Longer than the 24 cycles a raised level takes to reach the CPU.
		m.run_cycles(30);
		for (int level = 1; level <= 6; level++)
			EXPECT_EQ(cpu_level(m, level), level == c.level ? ASSERT_LINE : CLEAR_LINE) << level;
	}
	pokew(m, 0xdff09a, 0x7fff);
	m.run_cycles(1);
}

TEST(AmigaInterrupts, TheStandInTakesTheVerticalBlank)
{
	// Address 0x6c is the level 3 autovector. The handler clears the request before it returns, or
	// the same interrupt would be taken again at once, and lowering the mask in SR comes after the
	// vector is set.
	AMIGA_BOOT(m, "a500p", R"(
	move.l #vertb,0x6c
	move.w #0xc020,0xdff09a   | VERTB on
	move.w #0x2000,%sr
1:	cmp.w #3,0x500
	bne.s 1b
	bra done
vertb:
	move.w #0x0020,0xdff09c
	addq.w #1,0x500
	rte
done:
)" + std::string(amiga_rom_done));
	// Three blanks are needed, so ten frames leave room for the boot.
	EXPECT_EQ(run_to_status(m, 10), 0);
}

/* ----- the serial port ----- */

TEST(AmigaSerial, SerdatSetsTbeAfterItsFrame)
{
	AMIGA_BOOT(m, "a500p", std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	// The rate is derived from half the CPU clock, so the test follows the model's clock. At about
	// 7.09 MHz, a period of 372 gives about 9,500 bits a second and 30 about 114,000.
	const uint32_t clock = state(m)->maincpu->clock;
	for (uint16_t serper : { uint16_t(372), uint16_t(0x8000 | 30) })
	{
		SCOPED_TRACE(serper);
		// Bit 15 of SERPER chooses nine data bits over eight, and a start and a stop bit are added
		// to either.
		const int bits = (serper & 0x8000) ? 11 : 10;
		const uint32_t rate = (clock / 2) / ((serper & 0x7fff) + 1u);
		const attotime frame = attotime_make(0, ATTOSECONDS_PER_SECOND / rate * bits);
		pokew(m, 0xdff09c, 0x7fff);
		pokew(m, 0xdff032, serper);
		pokew(m, 0xdff030, 0x0141);
		// Bits 13 and 12 are the buffer-empty and shift-register-empty flags. Both are low while
		// the word is on its way.
		EXPECT_EQ(peekw(m, 0xdff018) & 0x3000, 0);
		// Stops 1 microsecond short of the frame's end. The 2 microseconds run later end 1
		// microsecond past it, so the flag must change within that gap.
		m.run_for(attotime_subtract(frame, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000)));
		EXPECT_EQ(peekw(m, 0xdff01e) & 1, 0) << "TBE before the frame has gone";
		EXPECT_EQ(peekw(m, 0xdff018) & 0x3000, 0);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 500000));
		EXPECT_EQ(peekw(m, 0xdff01e) & 1, 1) << "no TBE after the frame";
		EXPECT_EQ(peekw(m, 0xdff018) & 0x3000, 0x3000);
	}
}

TEST(AmigaSerial, ReceivedWordsSetRbfAndOverrun)
{
	AMIGA_BOOT(m, "a500p", std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	pokew(m, 0xdff09c, 0x7fff);
	pokew(m, 0xdff032, 372);
	amiga_serial_receive(m, 0x1a5);
	// The mask keeps overrun, buffer-full and the ten low bits, leaving out the transmitter's
	// flags. 0x41a5 is buffer-full (0x4000), the stop bit (0x100) and the data 0xa5.
	EXPECT_EQ(peekw(m, 0xdff018) & 0xc3ff, 0x41a5);   // 8 bits and the stop bit
	amiga_serial_receive(m, 0x05a);
	// The new word replaces the old one, and overrun joins buffer-full: 0xc000 + 0x100 + 0x5a.
	EXPECT_EQ(peekw(m, 0xdff018) & 0xc3ff, 0xc15a) << "the first word was not taken";
	// Clearing the receive request in INTREQ is what marks the word as taken, and it drops both
	// flags.
	pokew(m, 0xdff09c, 0x0800);
	EXPECT_EQ(peekw(m, 0xdff018) & 0xc000, 0);
	pokew(m, 0xdff032, 0x8000 | 372);
	amiga_serial_receive(m, 0x1a5);
	// With nine data bits the stop bit moves up to bit 9: 0x4000 + 0x200 + 0x1a5.
	EXPECT_EQ(peekw(m, 0xdff018) & 0xc3ff, 0x43a5);   // 9 bits and the stop bit
}

/* ----- the keyboard ----- */

TEST(AmigaKeyboard, KeysReachTheStandInThroughCiaA)
{
	AMIGA_BOOT(m, "a500p", amiga_standin_source);
	m.run_frames(10);
	ASSERT_EQ(peekw(m, kAmigaKeyCount), 0);
	// All keys of a call change before any frame runs, so the keyboard sees them in one scan; the
	// four frames then let the codes through.
	auto hold = [&m](std::initializer_list<input_item_id> keys, bool down) {
		for (input_item_id key : keys)
			m.press(key, down);
		m.run_frames(4);
	};
	hold({ ITEM_ID_A }, true);
	hold({ ITEM_ID_A }, false);
	// Pressed as Z, S, 1 but expected as 0x01, 0x21, 0x31: keys found in one scan are sent in the
	// order of their codes.
	hold({ ITEM_ID_Z, ITEM_ID_S, ITEM_ID_1 }, true);   // one update: codes 49, 33, 1
	hold({ ITEM_ID_PGUP }, true);                       // the NMI key: nothing
	hold({ ITEM_ID_PGUP }, false);
	// the stand-in takes each code as NOT, rotated right: the key's number,
	// bit 7 set on release
	const std::vector<int> expected = { 0x20, 0xa0, 0x01, 0x21, 0x31, 0xff };
	// For A, the byte 0xbf arrives: NOT makes it 0x40, and the rotation 0x20. Its release arrives
	// as 0xbe and becomes 0xa0.
	std::vector<int> got;
	for (uint16_t i = 0; i < peekw(m, kAmigaKeyCount); i++)
		got.push_back(peek(m, kAmigaKeys + i));
	EXPECT_EQ(got, expected);
}

}   // namespace
