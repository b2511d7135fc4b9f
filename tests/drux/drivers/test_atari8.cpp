// The Atari 400/800, XL/XE and 5200: records, memory control, keyboard,
// cartridges, the SIO drives, sound and the runner. No Atari ROM is free:
// the machines boot operating systems of ours (tests/support/atari8os.h).
#include "systest.h"
#include "atari8os.h"

#include "drux/drivers/atari.h"
#include "emu/sound/pokey.h"
#include "emu/timer.h"
#include "emu/machine/pia6821.h"
#include "emu/video/antic.h"
#include "emu/video/gtia.h"
#include "outside_tool.h"
#include "tempdir.h"
#include "drux/image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include <zlib.h>

namespace {

// Both helpers go through the CPU's program space, so they see what a program would: RAM, banked
// ROM or a chip register, whichever is mapped at that moment. A peek at a register address such as
// D209 therefore runs the chip's read handler, and a poke at ROM is dropped by the map and does
// not alter the ROM.
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
[[maybe_unused]] void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(m.program(), a, d); }

// The ROM files of a system booting the body given.
std::map<std::string, std::vector<uint8_t>> os_files(const char *system, const std::string &body,
                                                     const std::string &data = "")
{
	// The map stays empty when a 400/800 or XL program fails to assemble, and BOOT tests for just
	// that. Callers may add files to it, such as a BASIC ROM, which is not supplied here.
	std::map<std::string, std::vector<uint8_t>> roms;
	if (std::strcmp(system, "a5200") == 0)
	{
		roms["5200.rom"] = atari8os::a5200_bios(body, data);
		return roms;
	}
	// The order and kind of comparison matter. The prefix a400 takes in a400pal, but a800 has to
	// match exactly, since a800xl, a800xlp and a800xe share its first letters and need the 16K XL
	// image built further down.
	if (std::strncmp(system, "a400", 4) == 0 || std::strncmp(system, "a800pal", 7) == 0 ||
	    std::strcmp(system, "a800") == 0)
	{
		const std::vector<uint8_t> os = atari8os::a800_os(body, data);
		if (os.empty())
			return roms;
		// The 10K operating system is cut into the three files of the set: 2K from offset 0, 4K
		// from 800 and 4K from 1800, ending at 2800 hex, which is 10240 bytes.
		roms["co12399b.rom"] = atari8os::part(os, 0, 0x800);
		roms["co12499b.rom"] = atari8os::part(os, 0x800, 0x1000);
		roms["co14599b.rom"] = atari8os::part(os, 0x1800, 0x1000);
		return roms;
	}
	// Every other name falls through to here, so a new system is treated as an XL machine unless a
	// branch above claims it.
	const std::vector<uint8_t> os = atari8os::xl_os(body, data);
	if (!os.empty())
		roms["co61598b.rom"] = os;
	return roms;
}

// The statements passed last run after the ROMs are in how_ and before the machine is built, which
// is the only moment at which media, options and further ROMs can be added. They may be several,
// separated by semicolons. The macro declares how_ in the enclosing scope, so a test that boots
// twice needs a block for each machine. FAIL returns from the function, so it fits only functions
// returning void.
#define BOOT(m, system, body, ...)                                   \
	sys_setup how_;                                                  \
	how_.roms = os_files(system, body);                              \
	if (how_.roms.empty())                                           \
		FAIL() << "our 6502 program did not assemble";               \
	__VA_ARGS__;                                                     \
	sys_machine m(system, how_)

/* ----- records ----- */

TEST(Atari8Record, FourteenRecords)
{
	// clang-format off
	const struct { const char *name, *parent, *description, *year; uint32_t flags; bool init; } rows[] = {
		{ "a400",    "0",      "Atari 400 (NTSC)",     "1979", 0,    false },
		{ "a400pal", "a400",   "Atari 400 (PAL)",      "1979", 0,    false },
		{ "a800",    "0",      "Atari 800 (NTSC)",     "1979", 0,    false },
		{ "a800pal", "a800",   "Atari 800 (PAL)",      "1979", 0,    false },
		{ "a1200xl", "a800",   "Atari 1200XL",         "1982", 0x8,  true },
		{ "a600xl",  "a800xl", "Atari 600XL",          "1983", 0x8,  true },
		{ "a800xl",  "0",      "Atari 800XL (NTSC)",   "1983", 0x80, true },
		{ "a800xlp", "a800xl", "Atari 800XL (PAL)",    "1983", 0x80, true },
		{ "a65xe",   "a800xl", "Atari 65XE",           "1986", 0x8,  true },
		{ "a65xea",  "a800xl", "Atari 65XE (Arabic)",  "1986", 0x8,  true },
		{ "a130xe",  "a800xl", "Atari 130XE",          "1986", 0x8,  true },
		{ "a800xe",  "a800xl", "Atari 800XE",          "1986", 0x8,  true },
		{ "xegs",    "0",      "Atari XE Game System", "1987", 0x8,  true },
		{ "a5200",   "0",      "Atari 5200",           "1982", 0,    false },
	};
	// clang-format on
	temp_dir dir;
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		const game_driver *d = driver_find_by_name(row.name);
		ASSERT_NE(d, nullptr);
		// A record without a parent carries the string 0 and not a null pointer, so the top-level
		// rows compare against that text.
		EXPECT_STREQ(d->parent, row.parent);
		EXPECT_STREQ(d->description, row.description);
		EXPECT_STREQ(d->year, row.year);
		EXPECT_STREQ(d->manufacturer, "Atari");
		// The flags are compared whole and not masked, so an extra bit set on a record fails its
		// row as well.
		EXPECT_EQ(d->flags, row.flags);
		EXPECT_EQ(d->driver_init != nullptr, row.init);
		int status = 0;
		// The redirection is part of the command line, so the XML lands in the temporary directory
		// for xmllint, and the returned text holds only what was not redirected. That text is
		// printed when the exit status is not 0.
		const std::string xml = sys_drux(dir.path(), std::string(row.name) + " -listxml > " + row.name + ".xml", &status);
		EXPECT_EQ(status, 0) << xml;
		const std::string lint = outside_tool_output("xmllint --noout '" + dir.path() + "/" + row.name + ".xml' 2>&1", &status);
		EXPECT_EQ(status, 0) << lint;
	}
	int status = 0;
	// Validation takes no system name and is therefore run once, after the rows.
	const std::string out = sys_drux(dir.path(), "-validate", &status);
	EXPECT_EQ(status, 0) << out;
}

TEST(Atari8Record, RomSetsAndBiosChoices)
{
	// Each file becomes name:length, and whole vectors are compared. A file that is added,
	// dropped, reordered or resized fails the test, including those that belong to an alternative
	// BIOS, such as the two files ending in a of the a800.
	auto files = [](const char *name) {
		std::vector<std::string> out;
		for (const sys_rom_file &f : sys_rom_set(driver_find_by_name(name)))
			out.push_back(f.name + ":" + std::to_string(f.length));
		return out;
	};
	EXPECT_EQ(files("a800"), (std::vector<std::string>{ "co12399b.rom:2048", "co12499b.rom:4096", "co14599b.rom:4096",
	                                                    "co12499a.rom:4096", "co14599a.rom:4096" }));
	EXPECT_EQ(files("a800xl"), (std::vector<std::string>{ "co60302a.rom:8192", "co61598b.rom:16384" }));
	EXPECT_EQ(files("a5200"), (std::vector<std::string>{ "5200.rom:2048", "5200a.rom:2048" }));
	EXPECT_EQ(files("xegs"), (std::vector<std::string>{ "c101687.rom:32768" }));
}

TEST(Atari8Record, RamDevicesSlotsClocksAndScreens)
{
	// clang-format off
	const struct { const char *name; uint32_t ram; std::vector<const char *> slots; bool dac; uint32_t clock; int lines; } rows[] = {
		{ "a400",    0xa000, { "cart1" },          true,  1789790, 262 },
		{ "a400pal", 0xa000, { "cart1" },          true,  1789790, 312 },
		{ "a800",    0xa000, { "cart1", "cart2" }, true,  1789790, 262 },
		{ "a800pal", 0xa000, { "cart1", "cart2" }, true,  1789790, 312 },
		{ "a1200xl", 0xa000, { "cart1" },          true,  1789790, 262 },
		{ "a600xl",  0x4000, { "cart1" },          true,  1789790, 262 },
		{ "a800xl",  0xa000, { "cart1" },          true,  1789790, 262 },
		{ "a800xlp", 0xa000, { "cart1" },          true,  1773000, 312 },
		{ "a130xe",  0xa000, { "cart1" },          true,  1789790, 262 },
		{ "xegs",    0xa000, { "cart1" },          true,  1789790, 262 },
		{ "a5200",   0x4000, { "cart" },           false, 1789790, 262 },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		sys_setup how;
		// A placeholder entry stands in for the ROMs. The rows look only at what construction sets
		// up, and no run method is called, so no operating system has to be assembled.
		how.roms = { { "none", {} } };
		sys_machine m(row.name, how);
		running_device *ram = machine_find_device(m, "druxram");
		ASSERT_NE(ram, nullptr);
		EXPECT_EQ(druxram_get_size(ram), row.ram);
		for (const char *slot : row.slots)
			EXPECT_NE(machine_find_device(m, slot), nullptr) << slot;
		// The comparison works both ways: a two-slot row needs cart2, and a one-slot row fails if
		// the device exists.
		EXPECT_EQ(machine_find_device(m, "cart2") != nullptr, row.slots.size() == 2);
		EXPECT_EQ(machine_find_device(m, "dac") != nullptr, row.dac);
		for (const char *tag : { "pia", "pokey", "fdc", "fdc:floppy0", "fdc:floppy3" })
			EXPECT_NE(machine_find_device(m, tag), nullptr) << tag;
		// Clock and line count are independent expectations. The a400pal and a800pal rows pair
		// 1789790 with 312 lines, while a800xlp pairs 1773000 with 312.
		EXPECT_EQ(m.cpu()->clock, row.clock);
		EXPECT_EQ(video_screen_get_height(m->primary_screen), row.lines);
		// antic is a global that outlives each machine of this loop, so the check shows that the
		// height was set again for this row and not left over from the row before.
		EXPECT_EQ(antic.height, row.lines);
	}
}

/* ----- machines ----- */

TEST(Atari8Machine, OurOsRunsOnEachFamily)
{
	// The value is stored in RAM by the program itself, so reading it back proves that the reset
	// path, the ROM mapping and the CPU all worked on that system.
	const std::string body = R"(
	lda #$5a
	sta $0600
)";
	for (const char *system : { "a800xl", "a800", "a400", "a5200", "a130xe", "a800xlp" })
	{
		SCOPED_TRACE(system);
		BOOT(m, system, body);
		m.run_frames(3);
		// Address 70 is the status byte of our operating systems: it reads 80 while the body is
		// running and 0 once it has finished.
		EXPECT_EQ(peek(m, 0x70), 0);
		EXPECT_EQ(peek(m, 0x600), 0x5a);
	}
}

// Port B of the PIA (alternate order: D301 data or direction, D303 control).
void port_b(sys_machine &m, uint8_t direction, uint8_t data)
{
	// Bit 2 of the control register decides what D301 reaches: 0 selects the direction register
	// and 1 the data register. Each write to D301 therefore needs its own control write before it;
	// without the second one the data value would overwrite the direction.
	poke(m, 0xd303, 0x00);
	poke(m, 0xd301, direction);
	poke(m, 0xd303, 0x04);
	poke(m, 0xd301, data);
}

TEST(Atari8Machine, XlMemoryControlThroughPortB)
{
	// The BASIC ROM is filled with BA throughout, so a single read at A000 tells it from the RAM
	// below it, which is given 11 first.
	BOOT(m, "a800xl", "", how_.roms["co60302a.rom"] = std::vector<uint8_t>(0x2000, 0xba));
	const std::vector<uint8_t> &os = how_.roms["co61598b.rom"];
	// the start: OS ROM, BASIC off, self-test off
	EXPECT_EQ(peek(m, 0xc000), os[0]);
	poke(m, 0xa000, 0x11);
	EXPECT_EQ(peek(m, 0xa000), 0x11);
	m.clear_log();
	// all lines inputs: a write changes nothing
	port_b(m, 0x00, 0x00);
	EXPECT_EQ(peek(m, 0xc000), os[0]);
	EXPECT_EQ(peek(m, 0xa000), 0x11);
	EXPECT_EQ(m.log().find("MMU"), std::string::npos) << m.log();
	// clang-format off
	const struct { uint8_t value; const char *line; offs_t at; int rom; } rows[] = {
		{ 0xfe, "a800xl MMU BIOS RAM\n",     0xc000, -1 },
		{ 0xff, "a800xl MMU BIOS ROM\n",     0xd800, 0x1800 },
		{ 0xfd, "a800xl MMU BASIC ROM\n",    0xa000, 0x10000 },
		{ 0x7f, "a800xl MMU SELFTEST ROM\n", 0x5000, 0x1000 },
		{ 0xff, "a800xl MMU SELFTEST RAM\n", 0x5000, -1 },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		// The rows share one machine and run in order: each FF row undoes the row before it. The
		// lines are active low for RAM under the OS, BASIC and the self-test: FE clears bit 0, FD
		// bit 1 and 7F bit 7.
		SCOPED_TRACE(int(row.value));
		m.clear_log();
		port_b(m, 0xff, row.value);
		EXPECT_NE(m.log().find(row.line), std::string::npos) << m.log();
		const uint8_t before = peek(m, row.at);
		// Writing the complement of the byte just read separates the two cases whatever the memory
		// held: RAM returns the complement, while ROM goes on showing its own byte.
		poke(m, row.at, uint8_t(before ^ 0xff));
		if (row.rom < 0)
			EXPECT_EQ(peek(m, row.at), uint8_t(before ^ 0xff)) << "RAM";
		else
		{
			// The rom column is an offset into the OS image, with 10000 hex, past the end of the
			// 16K image, marking BASIC. D800 lies 1800 above C000 and so shows os[1800]; the
			// self-test window at 5000 shows os[1000], the part that otherwise sits at D000.
			const uint8_t want = row.rom == 0x10000 ? 0xba : os[size_t(row.rom)];
			EXPECT_EQ(peek(m, row.at), want) << "ROM, the write ignored";
		}
	}
}

TEST(Atari8Machine, SmallRamDeviceEndsTheRamAndTheCartridgeWindow)
{
	// The 5200 takes the 400/800's RAM set-up with its 16K device.
	BOOT(m, "a5200", "");
	// 3FFF is the last byte of 16K of RAM. One address further the write has to be lost, which
	// shows that the cartridge window begins exactly where the RAM device ends.
	poke(m, 0x3fff, 0x42);
	EXPECT_EQ(peek(m, 0x3fff), 0x42);
	const uint8_t cart = peek(m, 0x4000);
	poke(m, 0x4000, uint8_t(cart ^ 0xff));
	EXPECT_EQ(peek(m, 0x4000), cart) << "past the RAM is the cartridge";
}

TEST(Atari8Keyboard, CtrlShiftAndCodeNine)
{
	// Bit 6 of IRQEN enables the keyboard interrupt, and SKCTL 3 turns on key scanning and
	// debouncing. The interrupt mask is cleared last, when everything is set up. The same mask is
	// also left at 85 for the OS, as the output-complete test does.
	const std::string body = R"(
	lda #$40
	sta $85
	sta IRQEN
	lda #$03
	sta SKCTL
	cli
)";
	// clang-format off
	const struct { std::vector<input_item_id> keys; uint8_t code; } rows[] = {
		{ { ITEM_ID_F1, ITEM_ID_LCONTROL }, 0x89 },   // code 9 with Ctrl
		{ { ITEM_ID_F1, ITEM_ID_A },        0x3f },   // code 9 alone goes on scanning
		{ { ITEM_ID_A, ITEM_ID_LSHIFT },    0x7f },
		{ { ITEM_ID_L },                    0x00 },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(int(row.code));
		// Each row boots a new machine because pressed keys are not let go, and they would
		// otherwise mix with those of the next row.
		BOOT(m, "a800xl", body);
		m.run_frames(2);
		// No interrupt may have been counted before a key goes down; only then does the count
		// checked below belong to the key.
		EXPECT_EQ(peek(m, 0x82), 0);
		for (input_item_id key : row.keys)
			m.press(key);
		m.run_frames(3);
		// KBCODE carries Ctrl in bit 7 and Shift in bit 6 above a six-bit key code. Ctrl with code
		// 9 gives 80 + 09 = 89, and Shift with A gives 40 + 3F = 7F.
		EXPECT_EQ(peek(m, 0xd209), row.code) << "KBCODE";
		EXPECT_GE(peek(m, 0x82), 1) << "the keyboard interrupt";
		EXPECT_EQ(peek(m, 0x84), row.code);
		EXPECT_EQ(peek(m, 0x83) & 0x40, 0x40);
	}
}

TEST(Atari8Machine, ConsoleKeysAndTriggers)
{
	{
		BOOT(m, "a800xl", "");
		m.run_frames(2);
		// The console keys read 0 when pressed: 07 means none is down, and Start alone clears bit
		// 0 to give 06. The triggers work the same way, 1 when released and 0 when pressed.
		EXPECT_EQ(peek(m, 0xd01f), 0x07);
		// the XL's two triggers, 2 and 3 fixed at 1 and 0
		EXPECT_EQ(peek(m, 0xd010), 1);
		EXPECT_EQ(peek(m, 0xd012), 1);
		EXPECT_EQ(peek(m, 0xd013), 0);
		m.press(ITEM_ID_END);           // Start
		m.press(ITEM_ID_LCONTROL);      // button 1 of player 1
		m.run_frames(2);
		EXPECT_EQ(peek(m, 0xd01f), 0x06);
		EXPECT_EQ(peek(m, 0xd010), 0);
	}
	{
		// no console port on the 5200: CONSOL reads 0
		BOOT(m, "a5200", "");
		m.run_frames(2);
		EXPECT_EQ(peek(m, 0xc01f), 0x00);
		EXPECT_EQ(peek(m, 0xc013), 1) << "four triggers";
	}
}

/* ----- cartridges ----- */

std::string pattern(size_t n, int seed)
{
	// The low byte of i * 7 repeats every 256 bytes, and i >> 8 shifts each page by one so that
	// pages differ. With seed 9, offset 0 holds 09 and offset 2000 hex holds 29, which lets a test
	// tell the two 8K halves of an image apart. The seed separates images used side by side.
	std::string s(n, '\0');
	for (size_t i = 0; i < n; i++)
		s[i] = char((i * 7 + size_t(seed) + (i >> 8)) & 0xff);
	return s;
}

TEST(Atari8Cartridge, Console5200MirrorsSmallImages)
{
	// clang-format off
	const struct { size_t size; std::vector<std::pair<offs_t, size_t>> shows; } rows[] = {
		// where image offset 0 shows
		{ 0x0400, { { 0xbc00, 0 }, { 0xac00, 0 }, { 0x9c00, 0 }, { 0x8c00, 0 }, { 0x7c00, 0 }, { 0x6c00, 0 },
		            { 0x5c00, 0 }, { 0x4c00, 0 } } },
		{ 0x0800, { { 0xb800, 0 }, { 0xa800, 0 }, { 0x9800, 0 }, { 0x8800, 0 }, { 0x7800, 0 }, { 0x6800, 0 },
		            { 0x5800, 0 }, { 0x4800, 0 } } },
		{ 0x2000, { { 0xa000, 0 }, { 0x8000, 0 }, { 0x6000, 0 }, { 0x4000, 0 } } },
		{ 0x4000, { { 0x8000, 0 }, { 0x4000, 0 } } },
		{ 0x8000, { { 0x4000, 0 }, { 0x8000, 0x4000 } } },   // used as loaded
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.size);
		const std::string image = pattern(row.size, 5);
		BOOT(m, "a5200", "", how_.media.push_back({ "cart", "game.a52", image }));
		// Three offsets are compared at each place: the first byte, 1FF, and the last byte of the
		// image or of its first 2K. For the 1K image at BC00 these are BC00, BDFF and BFFF.
		for (const auto &show : row.shows)
			for (size_t i : { size_t(0), size_t(0x1ff), std::min(row.size, size_t(0x800)) - 1 })
				EXPECT_EQ(peek(m, offs_t(show.first + i)), uint8_t(image[show.second + i])) << std::hex << show.first + i;
	}
}

TEST(Atari8Cartridge, HashFileA13MirroringAppliesItsTwoCopies)
{
	const std::string image = pattern(0x4000, 9);
	char crc[16];
	// The hash entry is found by the image's CRC-32, written as eight hex digits with leading
	// zeros, so it has to be computed from the very bytes that are mounted below.
	std::snprintf(crc, sizeof(crc), "%08x", unsigned(crc32(0, reinterpret_cast<const Bytef *>(image.data()), uInt(image.size()))));
	temp_dir hash("a52hash");
	// The stream is a temporary, so the file is flushed and closed at the end of this statement,
	// before the machine is built and reads it.
	std::ofstream(hash.path() + "/a5200.hsi") << "<hashfile>\n <hash name=\"Test\" crc32=\"" << crc
	                                          << "\"><extrainfo>A13MIRRORING</extrainfo></hash>\n</hashfile>\n";
	BOOT(m, "a5200", "", how_.media.push_back({ "cart", "game.a52", image });
	     how_.options.push_back({ "hashpath", hash.path() }));
	for (size_t i : { size_t(0), size_t(0x1fff) })
	{
		// A plain 16K image shows offset 0 at 8000, as the mirroring test expects. With the hash
		// entry 8000 has to read 29, from offset 2000, and 6000 has to read 09, from offset 0, so
		// both checks fail if the entry is not applied.
		EXPECT_EQ(peek(m, offs_t(0x8000 + i)), uint8_t(image[0x2000 + i])) << "A000-BFFF copied to 8000";
		EXPECT_EQ(peek(m, offs_t(0x6000 + i)), uint8_t(image[i])) << "4000-5FFF copied to 6000";
	}
}

TEST(Atari8Cartridge, ComputerSlotsAndTheirRemoval)
{
	// The seeds make the first bytes 01 and 02, so a cartridge mapped into the other's window is
	// noticed.
	const std::string left = pattern(0x2000, 1), right = pattern(0x2000, 2);
	{
		BOOT(m, "a800", "", how_.media.push_back({ "cart1", "left.rom", left });
		     how_.media.push_back({ "cart2", "right.rom", right }));
		EXPECT_EQ(peek(m, 0xa000), uint8_t(left[0])) << "an 8K left cartridge at A000";
		EXPECT_EQ(peek(m, 0xbfff), uint8_t(left[0x1fff]));
		EXPECT_EQ(peek(m, 0x8000), uint8_t(right[0])) << "the right cartridge at 8000";
		EXPECT_EQ(peek(m, 0x9fff), uint8_t(right[0x1fff]));
		poke(m, 0xa000, uint8_t(~left[0]));
		EXPECT_EQ(peek(m, 0xa000), uint8_t(left[0])) << "writes ignored";
		EXPECT_NE(m.log().find("loaded left cartridge"), std::string::npos);
		// removing the right cartridge leaves RAM at 8000 and the left one at A000
		image_unload(machine_find_device(m, "cart2"));
		// The right cartridge goes first, while the left is still in: unloading one slot must
		// remap its own 8K only.
		poke(m, 0x8000, 0x5a);
		EXPECT_EQ(peek(m, 0x8000), 0x5a);
		EXPECT_EQ(peek(m, 0xa000), uint8_t(left[0]));
		// removing the left one: RAM up to the device's end (40K), unmapped past it
		image_unload(machine_find_device(m, "cart1"));
		// This uses 8001 because 8000 already holds 5A from the step before; a fresh address shows
		// that the RAM still takes writes after the second removal.
		poke(m, 0x8001, 0x5a);
		EXPECT_EQ(peek(m, 0x8001), 0x5a);
		poke(m, 0xa000, 0x5a);
		EXPECT_NE(peek(m, 0xa000), 0x5a) << "no RAM past 40K";
	}
	{
		// a left image shorter than its block ends at BFFF, RAM below
		const std::string small = pattern(0x1000, 4);
		BOOT(m, "a800", "", how_.media.push_back({ "cart1", "small.rom", small }));
		EXPECT_EQ(peek(m, 0xb000), uint8_t(small[0]));
		EXPECT_EQ(peek(m, 0xbfff), uint8_t(small[0xfff]));
		poke(m, 0x9000, 0xa5);
		EXPECT_EQ(peek(m, 0x9000), 0xa5);
		// The log gives the size of the block and not of the file: the 4K image is reported as 8K.
		EXPECT_NE(m.log().find("small.rom' size 8K"), std::string::npos) << m.log();
	}
	{
		// a single slot: the option is -cart
		BOOT(m, "a400", "", how_.media.push_back({ "cart", "left.rom", left }));
		// The media option is cart, but the device tag is cart1 here too, which is why the unload
		// below asks for cart1.
		EXPECT_EQ(peek(m, 0xa000), uint8_t(left[0]));
		image_unload(machine_find_device(m, "cart1"));
		for (offs_t a : { offs_t(0x8000), offs_t(0x9fff), offs_t(0xb000) })
		{
			poke(m, a, 0x5a);
			EXPECT_NE(peek(m, a), 0x5a) << std::hex << a << " unmapped";
		}
	}
	{
		// the 600XL's cartridge area lies inside its region; its 16K of RAM
		// leave 8000-9FFF unmapped
		BOOT(m, "a600xl", "", how_.roms["co62024.rom"] = std::vector<uint8_t>(0x4000, 0xea);
		     how_.media.push_back({ "cart", "left.rom", left }));
		EXPECT_EQ(peek(m, 0xa000), uint8_t(left[0]));
		// The ROM is filled with EA, while the image holds 01 at offset 0 and 3F at 1ABC, so
		// neither byte read here can be the fill showing through.
		EXPECT_EQ(peek(m, 0xbabc), uint8_t(left[0x1abc]));
		poke(m, 0x8000, 0x5a);
		EXPECT_NE(peek(m, 0x8000), 0x5a);
	}
	{
		// a 16K left cartridge fills 8000-BFFF; no right one beside it
		const std::string big = pattern(0x4000, 6);
		BOOT(m, "a800", "", how_.media.push_back({ "cart1", "big.rom", big }));
		EXPECT_EQ(peek(m, 0x8000), uint8_t(big[0]));
		EXPECT_EQ(peek(m, 0xa000), uint8_t(big[0x2000]));
		EXPECT_NE(m.log().find("big.rom' size 16K"), std::string::npos) << m.log();
		temp_dir dir;
		ASSERT_TRUE(dir.write("right.rom", right));
		// The 16K image already covers 8000-9FFF, so loading the right slot has to report failure
		// with a non-zero result and leave the window as it was: 8000 still reads 06 from the big
		// image and not 02 from the right one.
		EXPECT_NE(image_load_existing(machine_find_device(m, "cart2"), (dir.path() + "/right.rom").c_str()), 0);
		EXPECT_EQ(peek(m, 0x8000), uint8_t(big[0]));
	}
}

// Programs of ours start from each slot layout: our OS jumps through the
// start address the OS reads (BFFA for the left slot, 9FFA for the right).
std::vector<uint8_t> cart_program(offs_t org, offs_t vector, const std::string &body)
{
	// The body is padded with FF up to the vector address, then come six bytes: the start address,
	// 0, 4, and the start address again. The image thus ends six bytes after the vector: from B000
	// with a vector at BFFA it is 1000 hex bytes long. The body has to fit between org and vector.
	char head[48], tail[48];
	std::snprintf(head, sizeof(head), "\t.org $%04X\nstart:\n", unsigned(org));
	std::snprintf(tail, sizeof(tail), "\t.res $%04X - *, $ff\n", unsigned(vector));
	return sys_assemble(ASM_6502, head + body + tail + "\t.word start\n\t.byte 0, 4\n\t.word start\n", org);
}

TEST(Atari8Cartridge, ProgramsStartFromEachSlot)
{
	// The endless jump after the status write keeps the CPU from running on into the padding.
	const std::string done = "\tlda #0\n\tsta $70\nspin:\n\tjmp spin\n";
	// RAM under the cartridge window: 5A read back into 0602
	const std::string ram_at_8000 = "\tlda #$5a\n\tsta $8000\n\tlda $8000\n\tsta $0602\n";
	const std::string ram_at_a000 = "\tlda #$5a\n\tsta $a000\n\tlda $a000\n\tsta $0602\n";
	const std::vector<uint8_t> left8 = cart_program(0xa000, 0xbffa, "\tlda #$a8\n\tsta $0600\n" + ram_at_8000 + done);
	const std::vector<uint8_t> left4 = cart_program(0xb000, 0xbffa, "\tlda #$a4\n\tsta $0600\n" + ram_at_8000 + done);
	const std::vector<uint8_t> left16 = cart_program(0x8000, 0xbffa, "\tlda #$a6\n\tsta $0600\n" + done);
	// This left cartridge never clears the status itself; it hands over through the right one's
	// start address. A finished run with both 0600 and 0601 set therefore proves that both
	// cartridges were mapped at once.
	const std::vector<uint8_t> calls_right = cart_program(0xa000, 0xbffa, "\tlda #$a8\n\tsta $0600\n\tjmp ($9ffa)\n");
	const std::vector<uint8_t> right = cart_program(0x8000, 0x9ffa, "\tlda #$98\n\tsta $0601\n" + done);
	const std::vector<uint8_t> right_alone = cart_program(0x8000, 0x9ffa, "\tlda #$98\n\tsta $0601\n" + ram_at_a000 + done);
	for (const auto *image : { &left8, &left4, &left16, &calls_right, &right, &right_alone })
		ASSERT_FALSE(image->empty()) << "our 6502 cartridge did not assemble";
	// A left image is placed so that it ends at BFFF, hence a wrong length would move the code
	// away from the address it was assembled for.
	ASSERT_EQ(left4.size(), 0x1000u);
	ASSERT_EQ(left16.size(), 0x4000u);
	// the XL's OS turns BASIC off through port B before it starts the
	// cartridge: the data first, then all lines outputs
	const std::string xl_basic_off = "\tlda #4\n\tsta $d303\n\tlda #$ff\n\tsta $d301\n\tlda #0\n\tsta $d303\n"
	                                 "\tlda #$ff\n\tsta $d301\n\tlda #4\n\tsta $d303\n";
	const std::string left_start = "\tjmp ($bffa)\n", right_start = "\tjmp ($9ffa)\n";
	// clang-format off
	// 0600-0602: what the programs leave there (CD: the RAM device as it started)
	const struct { const char *system; std::string os; const std::vector<uint8_t> *left, *right; uint8_t at600, at601, at602; } rows[] = {
		{ "a800",   left_start,                &left8,  nullptr, 0xa8, 0xcd, 0x5a },
		{ "a800",   left_start,                &left4,  nullptr, 0xa4, 0xcd, 0x5a },
		{ "a800",   left_start,                &left16, nullptr, 0xa6, 0xcd, 0xcd },
		{ "a800",   left_start,                &calls_right, &right, 0xa8, 0x98, 0xcd },
		{ "a800",   right_start,               nullptr, &right_alone, 0xcd, 0x98, 0 },   // A000: past the 40K, unmapped
		{ "a400",   left_start,                &left8,  nullptr, 0xa8, 0xcd, 0x5a },
		{ "a800xl", xl_basic_off + left_start, &left8,  nullptr, 0xa8, 0,    0x5a },   // the XL's low RAM starts at 0
		{ "a800xl", xl_basic_off + left_start, &left16, nullptr, 0xa6, 0,    0 },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(std::string(row.system) + (row.left != nullptr ? " left " + std::to_string(row.left->size()) : "") +
		             (row.right != nullptr ? " right" : ""));
		// Only the two-slot a800 names its left slot cart1; the other systems of the table have a
		// single slot, whose option is cart.
		const bool two = std::strcmp(row.system, "a800") == 0;
		BOOT(m, row.system, row.os,
		     if (row.left != nullptr) how_.media.push_back({ two ? "cart1" : "cart", "left.rom",
		                                                     std::string(row.left->begin(), row.left->end()) });
		     if (row.right != nullptr) how_.media.push_back({ "cart2", "right.rom",
		                                                      std::string(row.right->begin(), row.right->end()) }));
		m.run_frames(3);
		// The status comes first, since the bytes at 0600-0602 are final only when the program has
		// reached its end.
		EXPECT_EQ(peek(m, 0x70), 0) << "the cartridge ran to its end";
		EXPECT_EQ(peek(m, 0x600), row.at600);
		EXPECT_EQ(peek(m, 0x601), row.at601);
		EXPECT_EQ(peek(m, 0x602), row.at602);
	}
}

// A machine's devices end with it: a later machine whose start-up cartridge
// is refused unloads it before it has started, and touches nothing of the
// machine before (whose RAM device is freed by then).
TEST(Atari8Cartridge, ARefusedStartUpCartridgeAfterAnotherMachine)
{
	{
		BOOT(m, "a800xl", "");
		m.run_frames(2);
	}
	// The driver keeps these device pointers in a global. They have to be null once the block
	// above has destroyed its machine, or the next start would find pointers to freed devices.
	for (running_device *device : { atari.ram, atari.pokey, atari.pia, atari.dac, atari.maincpu })
		EXPECT_EQ(device, nullptr);
	for (size_t size : { size_t(0), size_t(40960) })
	{
		sys_setup how;
		how.roms = os_files("a800xl", "");
		how.media.push_back({ "cart", "bad.rom", pattern(size, 3) });
		// Construction itself throws, so no machine exists afterwards. The normal boot that
		// follows shows that two failed starts left nothing behind that disturbs a third.
		EXPECT_THROW(sys_machine m("a800xl", how), emu_fatalerror) << size;
	}
	const std::string left = pattern(0x2000, 1);
	BOOT(m, "a800xl", "", how_.media.push_back({ "cart", "left.rom", left }));
	EXPECT_EQ(peek(m, 0xa000), uint8_t(left[0]));
}

TEST(Atari8Cartridge, EmptyAndOversizedImagesAreRefused)
{
	// clang-format off
	const struct { const char *system, *slot; size_t size; const char *line; } rows[] = {
		{ "a400",  "cart",  0,       "empty cartridge image" },
		{ "a800",  "cart1", 40960,   "larger than 16K" },
		{ "a800",  "cart2", 0x2001,  "larger than 8K" },
		{ "a800",  "cart2", 0x1000,  "the smallest image is 8192 bytes" },
		{ "a5200", "cart",  0,       "empty cartridge image" },
		{ "a5200", "cart",  40960,   "larger than 32K" },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(std::string(row.system) + " " + row.slot + " " + std::to_string(row.size));
		// The second letter tells the systems of this table apart: a5200 has a 5 there, a400 and
		// a800 do not.
		const std::vector<uint8_t> os = row.system[1] == '5' ? atari8os::a5200_bios("") : atari8os::a800_os("");
		ASSERT_FALSE(os.empty());
		temp_dir dir;
		if (row.system[1] == '5')
			dir.write("a5200/5200.rom", std::string(os.begin(), os.end()));
		else
		{
			// The cuts are those of os_files, written out as files because this test runs the
			// emulator as a separate program, where the refusal has to show as an exit status and
			// a printed line.
			dir.write(std::string(row.system) + "/co12399b.rom", std::string(os.begin(), os.begin() + 0x800));
			dir.write(std::string(row.system) + "/co12499b.rom", std::string(os.begin() + 0x800, os.begin() + 0x1800));
			dir.write(std::string(row.system) + "/co14599b.rom", std::string(os.begin() + 0x1800, os.begin() + 0x2800));
		}
		dir.write("bad.rom", pattern(row.size, 3));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string(row.system) + " -rompath . -" + row.slot +
		                                                 " bad.rom -video none -nosound -seconds_to_run 1",
		                                 &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find(row.line), std::string::npos) << out;
	}
}

/* ----- SIO drives ----- */

uint8_t sector_byte(int sector, int i) { return uint8_t(sector * 3 + i); }

// An ATR image: sectors 1-3 of 128 bytes, the others of size.
std::string atr(int sectors, int size, bool magic = true)
{
	// The 16-byte header holds the signature 96 02 at its start and the sector size at offsets 4
	// and 5, low byte first: 256 is stored as 00 01. The remaining header bytes stay 0, the image
	// length among them.
	std::string s(16, '\0');
	if (magic)
	{
		s[0] = char(0x96);
		s[1] = 0x02;
	}
	s[4] = char(size & 0xff);
	s[5] = char(size >> 8);
	for (int n = 1; n <= sectors; n++)
		for (int i = 0; i < (n <= 3 ? 128 : size); i++)
			s += char(sector_byte(n, i));
	return s;
}

std::string raw(size_t bytes, int size = 128)
{
	// Sector numbers start at 1, hence the + 1. With 128-byte sectors, offset 512 is byte 0 of
	// sector 5 and holds 5 * 3 = 15. A length that is no multiple of the sector size simply ends
	// within a sector.
	std::string s(bytes, '\0');
	for (size_t i = 0; i < bytes; i++)
		s[i] = char(sector_byte(int(i / size) + 1, int(i % size)));
	return s;
}

std::string dsk(int tracks, int spt, int heads, int size, size_t data)
{
	// The 80-byte header takes the tracks at 1, sectors per track at 4, a two-sided flag at 5 and
	// the sector size at 7 and 8, high byte first, the reverse of an ATR. The amount of data is a
	// separate argument, so a header can promise more sectors than the file holds.
	std::string s(80, '\0');
	s[1] = char(tracks);
	s[4] = char(spt);
	s[5] = char(heads > 1 ? 1 : 0);
	s[7] = char(size >> 8);
	s[8] = char(size & 0xff);
	return s + raw(data, size);
}

// The answer queued for the serial input (the program's reads are left to
// the boot test).
std::string take_answer()
{
	// Count and offset are both cleared after the copy, so the next frame starts with an empty
	// queue and its answer is not joined to this one.
	const std::string answer(reinterpret_cast<const char *>(atari_fdc.serin_buf), size_t(atari_fdc.serin_count));
	atari_fdc.serin_count = atari_fdc.serin_offs = 0;
	return answer;
}

// One command frame on the serial bus and the drive's whole answer.
std::string sio(sys_machine &m, uint8_t drive, uint8_t command, int sector, bool bad_checksum = false)
{
	running_device *fdc = machine_find_device(m, "fdc");
	const uint8_t frame[4] = { drive, command, uint8_t(sector), uint8_t(sector >> 8) };
	// SIO sums add the carry back into the low byte. Reading sector 700 from drive 31 sends 31 52
	// BC 02: 31 + 52 = 83, adding BC gives 13F, which folds to 40, and 02 makes 42.
	int sum = 0;
	for (uint8_t b : frame)
	{
		sum += b;
		sum = (sum & 0xff) + (sum >> 8);
	}
	// The command line goes low before the first byte and high after the checksum; the five bytes
	// between the two calls form the frame.
	atari_sio_command_w(fdc, 0);
	for (uint8_t b : frame)
		atari_serout_w(fdc, 0, b);
	// Flipping the lowest bit gives a checksum that is certain to be wrong while the other four
	// bytes stay valid.
	atari_serout_w(fdc, 0, uint8_t(sum ^ (bad_checksum ? 1 : 0)));
	atari_sio_command_w(fdc, 1);
	// The answer is taken before the CPU runs again, so the program in the machine cannot consume
	// any of it.
	const std::string answer = take_answer();
	m.run_cycles(20000); // the serial-input timer armed for it
	return answer;
}

std::string sector_answer(int sector, int size)
{
	std::string s = "AC";
	int sum = 0;
	for (int i = 0; i < size; i++)
	{
		s += char(sector_byte(sector, i));
		sum += sector_byte(sector, i);
		sum = (sum & 0xff) + (sum >> 8);
	}
	return s + char(sum);
}

// The drives belong to the controller "fdc" and keep the media option
// names that INI files give (flop1-flop4, floppydisk1-floppydisk4), and a
// state has the layout of the machine before the controller owned them.
TEST(Atari8Sio, TheControllerOwnsTheDrivesUnderTheirOldNames)
{
	// One drive is named by the short option and the other by the long one, which exercises both
	// forms; drives 0 and 3 are then the only ones with an image.
	BOOT(m, "a800xl", "", how_.media = { { "flop1", "disk.xfd", raw(92160) }, { "floppydisk4", "b.atr", atr(720, 256) } });
	running_device *fdc = machine_find_device(m, "fdc");
	ASSERT_NE(fdc, nullptr);
	EXPECT_STREQ(running_device_name(fdc), "Atari FDC");
	for (int n = 0; n < 4; n++)
	{
		running_device *drive = machine_find_device(m, ("fdc:floppy" + std::to_string(n)).c_str());
		ASSERT_NE(drive, nullptr) << n;
		const image_device_info info = image_device_getinfo(drive);
		EXPECT_EQ(info.instance_name, "floppydisk" + std::to_string(n + 1));
		EXPECT_EQ(info.brief_instance_name, "flop" + std::to_string(n + 1));
		EXPECT_EQ(image_is_mounted(drive) != 0, n == 0 || n == 3) << n;
	}
	// The drives can be reached only through their owner, as fdc:floppy0; the bare tag must find
	// nothing.
	EXPECT_EQ(machine_find_device(m, "floppy0"), nullptr);
	EXPECT_EQ(atari_fdc.drv_state[0].sectors, 720);
	EXPECT_EQ(atari_fdc.drv_state[3].seclen, 256);
	EXPECT_EQ(sio(m, 0x31, 'R', 4), sector_answer(4, 128));

	// the keys, counts and sizes of every entry, as a state written before
	// the controller owned the drives has them
	ASSERT_TRUE(save_state(m, "layout.sta"));
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "layout.sta", FOPEN_READ, &file), FILERR_NONE);
	uint8_t header[32] = {};
	EXPECT_EQ(voxa_file_read(file, header, sizeof(header)), sizeof(header));
	voxa_file_close(file);
	// The last four bytes of the 32-byte header hold the layout signature, low byte first. It is
	// put together by hand so that the result does not depend on the byte order of the host.
	const uint32_t signature = uint32_t(header[28]) | uint32_t(header[29]) << 8 | uint32_t(header[30]) << 16 |
	                           uint32_t(header[31]) << 24;
	EXPECT_EQ(signature, 0x5cb1ac9cu) << "the layout of the states saved so far";
	EXPECT_TRUE(load_state(m, "layout.sta"));
}

// A program that writes SEROUT 65,536 times without waiting, then enables
// the output-complete interrupt and waits for it: the run goes on with no
// more than the two events of the output in flight, and the interrupt comes
// after the last byte, also after a load in the loop.
TEST(Atari8Sio, ALoopOfSeroutWritesRunsOn)
{
	BOOT(m, "a800xl", R"(
	ldy #0
	ldx #0
serout:
	stx POKEY + 13
	dex
	bne serout
	dey
	bne serout
	lda #$08                   ; output complete
	sta $85
	sta IRQEN
	cli
wait:
	lda $82
	beq wait
)");
	// One pass of the inner loop takes at least 9 cycles, so 65,536 passes need some 590,000,
	// about a third of a second. A tenth of a second therefore always ends inside the loop, which
	// the status 80 confirms.
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	ASSERT_EQ(peek(m, 0x70), 0x80) << "the loop ended early";
	EXPECT_LE(timer_count_anonymous(m), 2);
	// a load in the loop drops the events in flight; the later bytes make them again
	ASSERT_TRUE(save_state(m, "loop.sta"));
	// The extra frame moves the machine past the saved point, so the load really has to take it
	// back.
	m.run_frames(1);
	ASSERT_TRUE(load_state(m, "loop.sta"));
	m.run_seconds(1);
	EXPECT_EQ(peek(m, 0x70), 0x00) << "no output-complete interrupt";
}

TEST(Atari8Sio, ImageGeometryAndSectorReads)
{
	// clang-format off
	const struct { const char *file; std::string bytes; int sectors, seclen; uint8_t status; } rows[] = {
		{ "disk.xfd", raw(92160),            720, 128, 0x04 },
		{ "disk.atr", raw(92160),            720, 128, 0x04 },   // no 96 02: sized as raw
		{ "md.xfd",   raw(133120),           1040, 128, 0x84 },
		{ "disk.atr", atr(720, 128),         720, 128, 0x04 },
		{ "disk.atr", atr(720, 256),         720, 256, 0x24 },
		{ "disk.dsk", dsk(40, 18, 1, 256, 40 * 18 * 256), 720, 256, 0x24 },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(std::string(row.file) + " " + std::to_string(row.bytes.size()));
		BOOT(m, "a800xl", "", how_.media.push_back({ "flop1", row.file, row.bytes }));
		const atari_drive &d = atari_fdc.drv_state[0];
		EXPECT_EQ(d.sectors, row.sectors);
		EXPECT_EQ(d.seclen, row.seclen);
		EXPECT_NE(m.log().find("atari opened floppy"), std::string::npos) << m.log();
		// status by density, the four bytes summed
		const std::string status = sio(m, 0x31, 'S', 0);
		// Seven bytes: A, C, the four status bytes and their checksum.
		ASSERT_EQ(status.size(), 7u);
		EXPECT_EQ(uint8_t(status[2]), row.status);
		EXPECT_EQ(uint8_t(status[3]), 0xff);
		const bool dsk_image = row.file[5] == 'd';
		if (!dsk_image)
		{
			EXPECT_EQ(sio(m, 0x31, 'R', 1), sector_answer(1, 128)) << "sectors 1-3: 128 bytes";
			if (row.seclen == 256)
			{
				// sector 4 from header + 768
				const std::string four = sio(m, 0x31, 'R', 4);
				// 259 bytes are A, C, 256 of data and the checksum, so the data begins at index 2.
				ASSERT_EQ(four.size(), 259u);
				EXPECT_EQ(four.substr(2, 256), row.bytes.substr(16 + 768, 256));
			}
			else
				EXPECT_EQ(sio(m, 0x31, 'R', 700), sector_answer(700, 128));
		}
		// E and N are different refusals. A sector outside 1 to the sector count or a bad checksum
		// gets E, the latter shown on sector 1, which is otherwise readable. An unknown command
		// gets N. Device 35 comes after the four drives 31-34, so nothing answers at all.
		EXPECT_EQ(sio(m, 0x31, 'R', 0), "E");
		EXPECT_EQ(sio(m, 0x31, 'R', row.sectors + 1), "E");
		EXPECT_EQ(sio(m, 0x31, 'R', 1, true), "E") << "checksum";
		EXPECT_EQ(sio(m, 0x31, 'Z', 1), "N");
		EXPECT_EQ(sio(m, 0x35, 'R', 1), "") << "no such drive";
	}
}

TEST(Atari8Sio, PutWritesTheSectorIntoTheImageFile)
{
	const std::string image = raw(92160);
	BOOT(m, "a800xl", "", how_.media.push_back({ "flop1", "disk.xfd", image }));
	running_device *pia = machine_find_device(m, "pia");
	// the PIA's IRQ B active: CB1 interrupts on a rising edge
	pia6821_alt_w(pia, 3, 0x03);
	// The line is set low first so that the following 1 is a rising edge, the one that control
	// value 3 selects and enables. The assertion makes sure that the interrupt is really pending
	// during the transfer.
	pia6821_cb1_w(pia, 0);
	pia6821_cb1_w(pia, 1);
	ASSERT_TRUE(pia6821_get_irq_b(pia));
	// A put is answered in two parts. The command frame alone brings A; the drive then waits for
	// 128 data bytes and their checksum, and only after those does it send CC.
	EXPECT_EQ(sio(m, 0x31, 'P', 5), "A");
	int sum = 0;
	for (int i = 0; i < 128; i++)
	{
		atari_serout_w(pia, 0, uint8_t(0xa0 ^ i));
		sum += 0xa0 ^ i;
		sum = (sum & 0xff) + (sum >> 8);
	}
	atari_serout_w(pia, 0, uint8_t(sum));
	EXPECT_EQ(take_answer(), "CC");
	const std::string path = m.path("disk.xfd");
	// The path is fetched while the machine still exists, and the file is read only after the
	// exit, when the machine has let go of the image.
	m.exit();
	std::ifstream file(path, std::ios::binary);
	const std::string after((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	ASSERT_EQ(after.size(), image.size());
	// Sector 5 starts at 4 * 128 = 512. Its first byte was 0F and has to be A0 now, while the four
	// sectors before it must be unchanged.
	for (int i = 0; i < 128; i++)
		EXPECT_EQ(uint8_t(after[4 * 128 + size_t(i)]), uint8_t(0xa0 ^ i)) << i;
	EXPECT_EQ(after.substr(0, 512), image.substr(0, 512));
}

TEST(Atari8Sio, BadImagesAreRefusedOrAnswerE)
{
	// clang-format off
	const struct { const char *file; std::string bytes; const char *line; int readable; } rows[] = {
		{ "odd.atr",   atr(720, 128) + std::string(77, 'x'),   "atari opened floppy", 720 },
		{ "big.atr",   atr(40, 256).substr(0, 16 + 9 * 128),    "atari opened floppy", 4 },   // six DD sectors, the last two past the end
		{ "wide.dsk",  dsk(255, 18, 2, 128, 9 * 128),          "atari opened floppy", 9 },
		{ "large.dsk", dsk(40, 18, 1, 4096, 4096),             "is not 128 or 256", 0 },
		{ "empty.xfd", std::string(),                          "is empty", 0 },
		{ "huge.xfd",  std::string(2000000, 'x'),              "larger than 1474640", 0 },
	};
	// clang-format on
	// a file shorter than a sector is no disk: refused when it is mounted
	for (const std::string &bytes : { std::string("\x96\x02\x10", 3), std::string(1, 'x') })
	{
		sys_setup how;
		how.roms = os_files("a800xl", "");
		// Without this check a program that failed to assemble could raise the expected exception
		// for the wrong reason.
		ASSERT_FALSE(how.roms.empty());
		how.media.push_back({ "flop1", bytes.size() == 3 ? "short.atr" : "one.xfd", bytes });
		// No machine is left to ask for its log when construction throws, so the message is caught
		// on stderr, with the capture wrapped closely around the constructor.
		testing::internal::CaptureStderr();
		EXPECT_ANY_THROW(sys_machine("a800xl", how));
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find("shorter than one sector of 128 bytes"), std::string::npos) << printed;
	}
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.file);
		BOOT(m, "a800xl", "", how_.media.push_back({ "flop1", row.file, row.bytes }));
		EXPECT_NE(m.log().find(row.line), std::string::npos) << m.log();
		const atari_drive &d = atari_fdc.drv_state[0];
		// This ends as the highest tried sector that returned data, and is compared with the
		// readable column. The sectors tried lie on both sides of the limits: 4 and 9, 9 and 10,
		// 720 and 721.
		int answered = 0;
		for (int sector : { 1, 2, 3, 4, 9, 10, 100, 720, 721, 40000 })
		{
			const std::string a = sio(m, 0x31, 'R', sector);
			if (a.size() > 1)
			{
				answered = std::max(answered, sector);
				// An answered sector has to begin no later than the end of the file: counting a
				// 16-byte header, 16 + (sector - 1) * 128 may not exceed the file size.
				EXPECT_LE(16u + size_t(sector) * 128, row.bytes.size() + 128) << sector;
			}
			else if (d.image != nullptr)
			{
				EXPECT_EQ(a, "E") << sector;
			}
		}
		EXPECT_EQ(answered, row.readable);
	}
}

/* ----- our programs, from outside ----- */

// Reads sectors 1-3 of drive 1 over POKEY's serial lines into 0400 (the
// whole answer of each: A, C, 128 bytes, checksum), with VCOUNT at each of
// the first five bytes' arrival in 0600. It starts once the scanlines run
// (the per-line interrupts begin with the first frame's end).
const char *const sio_boot_body = R"(
lines:
	lda VCOUNT
	cmp #100
	bne lines
	lda #$20
	sta IRQEN
	lda #$00
	sta $f0
	sta $f3
	lda #$04
	sta $f1
	lda #1
	sta $f2
sector:
	lda #$34
	sta PIA+3
	lda #$31
	sta POKEY+13
	lda #$52
	sta POKEY+13
	lda $f2
	sta POKEY+13
	lda #0
	sta POKEY+13
	lda $f2
	clc
	adc #$83
	sta POKEY+13
	lda #$3c
	sta PIA+3
	ldx #131
byte:
	lda IRQST
	and #$20
	bne byte
	ldy $f3
	cpy #5
	bcs late
	lda VCOUNT
	sta $0600,y
	inc $f3
late:
	lda #0
	sta IRQEN
	lda #$20
	sta IRQEN
	lda POKEY+13
	ldy #0
	sta ($f0),y
	inc $f0
	bne same
	inc $f1
same:
	dex
	bne byte
	inc $f2
	lda $f2
	cmp #4
	bne sector
)";

TEST(Atari8Program, OurOsBootsThreeSectorsOverTheSerialBus)
{
	BOOT(m, "a800xl", sio_boot_body, how_.media.push_back({ "flop1", "boot.atr", atr(720, 128) }));
	m.run_frames(20);
	ASSERT_EQ(peek(m, 0x70), 0) << "the program finished";
	for (int n = 1; n <= 3; n++)
	{
		SCOPED_TRACE(n);
		std::string got;
		// Each answer takes 131 bytes, A, C, 128 of data and the checksum, and they are stored
		// without gaps: sector 2 starts at 0483 and sector 3 at 0506.
		for (int i = 0; i < 131; i++)
			got += char(peek(m, offs_t(0x400 + (n - 1) * 131 + i)));
		EXPECT_EQ(got, sector_answer(n, 128));
	}
	// 8,000 cycles (35 VCOUNT steps) after each of the first two bytes, 160 after the third, 80 after the others
	auto gap = [&](int i) { return (peek(m, offs_t(0x601 + i)) - peek(m, offs_t(0x600 + i)) + 131) % 131; };
	EXPECT_NEAR(gap(0), 35, 1) << int(peek(m, 0x600)) << " " << int(peek(m, 0x601)) << " " << int(peek(m, 0x602)) << " " ;
	EXPECT_NEAR(gap(1), 35, 1);
	// One step is 228 cycles, so arrivals 160 or 80 cycles apart can cross one step at most.
	EXPECT_LE(gap(2), 1);
	EXPECT_LE(gap(3), 1);
}

TEST(Atari8Program, SysrunStopsOnTheStatusByte)
{
	// a800xl: our OS reading the disk; a800 and the 5200: our cartridges
	const std::string cart_body = std::string(status6502_running) + "\tlda #0\n\tsta $70\nspin:\n\tjmp spin\n";
	// Both cartridges are padded so that their start vector falls where the jump of their table
	// row reads it: BFFA on the a800, with two zero words filling up to BFFF, and BFFE on the
	// 5200.
	const std::vector<uint8_t> a800_cart =
	    sys_assemble(ASM_6502, "\t.org $a000\nstart:\n" + cart_body + "\t.res $bffa - *, $ff\n\t.word start, 0, 0\n", 0xa000);
	const std::vector<uint8_t> a5200_cart =
	    sys_assemble(ASM_6502, "\t.org $8000\nstart:\n" + cart_body + "\t.res $bffe - *, $ff\n\t.word start\n", 0x8000);
	ASSERT_FALSE(a800_cart.empty());
	ASSERT_FALSE(a5200_cart.empty());
	// clang-format off
	const struct { const char *system, *body, *media; std::string file, bytes; } rows[] = {
		{ "a800xl", sio_boot_body,      "-flop1", "boot.atr", atr(720, 128) },
		{ "a800",   "\tjmp ($bffa)\n",   "-cart1", "game.rom", std::string(a800_cart.begin(), a800_cart.end()) },
		{ "a5200",  "\tjmp ($bffe)\n",   "-cart",  "game.a52", std::string(a5200_cart.begin(), a5200_cart.end()) },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.system);
		temp_dir dir;
		// The files go into a directory named after the system, since the run is given the current
		// directory as its ROM path and looks there for the set.
		for (const auto &rom : os_files(row.system, row.body))
			ASSERT_TRUE(dir.write(std::string(row.system) + "/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
		// os_files supplies no BASIC ROM, and this run loads its set from disk, so a blank 8K file
		// completes it. Our OS and the boot program do not use BASIC.
		if (std::strcmp(row.system, "a800xl") == 0)
			dir.write("a800xl/co60302a.rom", std::string(0x2000, '\0'));
		ASSERT_TRUE(dir.write(row.file, row.bytes));
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(row.system) + " -rompath . " + row.media + " " + row.file +
		                                              " -status 70"));
	}
}

/* ----- sound ----- */

TEST(Atari8Sound, PureToneAtItsDividersFrequency)
{
	// channel 1, pure tone, volume 8, 64 kHz base: f = clock / 28 / 2 / (AUDF + 1)
	const std::string body = R"(
	lda #0
	sta AUDCTL
	lda #$03
	sta SKCTL
	lda #39
	sta AUDF1
	lda #$a8
	sta AUDC1
)";
	// The registers are written by name, so one body assembles for both systems although their
	// chips sit at different addresses.
	for (const char *system : { "a800", "a5200" })
	{
		SCOPED_TRACE(system);
		temp_dir dir;
		for (const auto &rom : os_files(system, body))
			ASSERT_TRUE(dir.write(std::string(system) + "/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string(system) + " -rompath . -video none -nothrottle "
		                                                 "-seconds_to_run 2 -samplerate 48000 -wavwrite tone.wav",
		                                 &status);
		ASSERT_EQ(status, 0) << out;
		const std::vector<int16_t> samples = sys_wav_samples(dir.read("tone.wav"));
		ASSERT_FALSE(samples.empty());
		// AUDF1 is 39, so the divider is 40: 1789790 / 28 / 2 / 40 is about 799 Hz, and the 1%
		// tolerance allows some 8 Hz to either side.
		const double expected = 1789790.0 / 28 / 2 / 40;
		EXPECT_NEAR(sys_tone_frequency(sys_channel(samples, 0), 48000, 48000 / 2), expected, expected * 0.01);
	}
}

} // namespace
