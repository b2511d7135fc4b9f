// The Macintosh family: the records and configurations, the memory map and
// boot overlay, the VIA glue, the keyboard and mouse, the clock and
// parameter RAM, the compact screen and sound, the trap names and the
// overlay's save state. No Macintosh ROM is free: the machines boot a
// stand-in of ours (macstandin.h), assembled here with GNU as.
#include "systest.h"
#include "macstandin.h"
#include "../machine/scsidisk.h"

#include "drux/drivers/mac.h"
#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/machine/via6522.h"
#include "emu/machine/generic.h"
#include "emu/runloop.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

mac_state *state(sys_machine &m) { return mac_get_state(m); }
address_space *space(sys_machine &m) { return m.program(); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_16be(space(m), a); }
uint16_t peekw(sys_machine &m, offs_t a) { return memory_read_word_16be(space(m), a); }
// Two word reads, high word first, so 0x0001 at a and 0x0000 at a + 2 give 0x00010000. All three
// reads go through the 16-bit big-endian accessors, the width of the compact machines' program
// space.
uint32_t peekl(sys_machine &m, offs_t a) { return uint32_t(peekw(m, a)) << 16 | peekw(m, a + 2); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_16be(space(m), a, d); }
void pokew(sys_machine &m, offs_t a, uint16_t d) { memory_write_word_16be(space(m), a, d); }
// For the machines with a 32-bit program space, such as maclc3; one access of full width instead
// of the two that peekl makes.
uint32_t peek32(sys_machine &m, offs_t a) { return memory_read_dword_32be(space(m), a); }

// VIA 1 of the compact machines: register r at vBase + r x 0x200, even bytes.
const offs_t kVia1 = 0xefe1fe;
// Register 15, for example, is 0xefe1fe + 0x1e00 = 0xeffffe. The access goes over the machine's
// bus, so the driver's VIA glue and the side effects of a 6522 access happen as they would for a
// program.
void via1_w(sys_machine &m, int reg, uint8_t d) { poke(m, kVia1 + offs_t(reg) * 0x200, d); }
uint8_t via1_r(sys_machine &m, int reg) { return peek(m, kVia1 + offs_t(reg) * 0x200); }

// The stand-in (or another program after the stand-in's vectors) as a ROM
// image of the size given, at 0x400000.
std::vector<uint8_t> mac_rom(const std::string &source, size_t size = 0x20000)
{
	// Assembled at the address it runs from, so absolute references fit the mapping at 0x400000.
	std::vector<uint8_t> rom = sys_assemble(ASM_M68000, source, kMacRomBase);
	// A failed assembly must stay empty, since the callers' check for an empty image is what
	// reports it. Otherwise the image is padded with 0xff, which the mirror test reads back at
	// 0x43fffc.
	if (!rom.empty())
		rom.resize(size, 0xff);
	return rom;
}

// One ROM file and the options given. Tests that look only at the configuration, the mapping or
// the glue pass an empty image and never wait for a program's status.
sys_setup mac_setup(const std::string &file, const std::vector<uint8_t> &rom, const sys_machine::option_list &options = {})
{
	sys_setup how;
	how.roms = { { file, rom } };
	how.options = options;
	how.before = [](test_machine &t) { nvram_load(t); };   // as the run loop does before the reset
	return how;
}

// The status byte, or -1 while the program has not signed it; runs until
// the program says done or failed, or for the frames given.
int run_to_status(sys_machine &m, int frames = 30)
{
	// The three bytes after the status must read de b0 61 before the status counts, so whatever
	// RAM holds before the program signs it is not taken for a result.
	auto status = [&m]() {
		const bool sig = peek(m, kMacStatus + 1) == 0xde && peek(m, kMacStatus + 2) == 0xb0 && peek(m, kMacStatus + 3) == 0x61;
		return sig ? int(peek(m, kMacStatus)) : -1;
	};
	// 0x80 means still running. The status is looked at before each frame, so a program that has
	// already ended costs no time. On a timeout the caller gets -1 or 0x80, and both fail its
	// comparison with 0.
	for (int i = 0; i < frames && (status() == -1 || status() == 0x80); i++)
		m.run_frames(1);
	return status();
}

// Declares rom_ and m in the caller's scope, so a scope can use it once; tests that need several
// machines put each in a block. ASSERT_FALSE returns from the function, so this works only where
// the return type is void. The image is the default 128 KB; tests of the SE build their own of 256
// KB.
#define MAC_BOOT(m, system, file, ...)                                           \
	const std::vector<uint8_t> rom_ = mac_rom(mac_standin_source);             \
	ASSERT_FALSE(rom_.empty()) << "our 68000 program did not assemble";        \
	sys_machine m(system, mac_setup(file, rom_, sys_machine::option_list{ __VA_ARGS__ }))

int cpu_level(sys_machine &m, int level)
{
	// The level as the CPU core holds it, not the driver's irq_line. The tests run a few cycles
	// between changing a request and looking here.
	return cpu_get_class_data(state(m)->maincpu)->input[level].curstate;
}

// Moves a mouse counter to a count of its own (512 input units a count).
void set_mouse(sys_machine &m, const char *tag, int32_t count)
{
	// The accumulated and the previous position are set alike, so 250 becomes 128000 in both. A
	// failed ASSERT here leaves only this helper; the calling test goes on.
	const input_field_config *field = input_field_by_tag_and_mask(m->portlist, tag, 0xff);
	ASSERT_TRUE(field != nullptr && field->state != nullptr && field->state->analog != nullptr) << tag;
	field->state->analog->accum = field->state->analog->previous = count * 512;
}

/* ----- records and configurations ----- */

TEST(MacRecords, TwentyOneSystemsWithModelsRomsAndRam)
{
	// clang-format off
	const struct { const char *name, *parent, *description, *year; uint32_t flags; int model; const char *rom;
	               // ram_choices is the list that follows the default in -listxml. It may name the
	               // default again: macplus has 4M as its default and once more at the end of its
	               // choices.
	               const char *ram_default; const char *ram_choices; } cases[] = {
		{ "mac128k",  "0",        "Macintosh 128k",          "1984", GAME_NOT_WORKING, 0,  "mac128k.rom",  "128K", "" },
		{ "mac512k",  "mac128k",  "Macintosh 512k",          "1984", GAME_NOT_WORKING, 0,  "mac512k.rom",  "512K", "" },
		{ "mac512ke", "macplus",  "Macintosh 512ke",         "1986", 0,                1,  "macplus.rom",  "512K", "" },
		{ "macplus",  "0",        "Macintosh Plus",          "1986", 0,                2,  "macplus.rom",  "4M",   "512K,2M,2560K,4M" },
		{ "macse",    "0",        "Macintosh SE",            "1987", 0,                3,  "macse.rom",    "4M",   "2M,2560K,4M" },
		{ "macsefd",  "0",        "Macintosh SE (FDHD)",     "1987", 0,                3,  "be06e171.rom", "4M",   "2M,2560K,4M" },
		{ "macii",    "0",        "Macintosh II",            "1987", GAME_NOT_WORKING, 7,  "9779d2c4.rom", "2M",   "8M,12M,16M,20M" },
		{ "mac2fdhd", "0",        "Macintosh II (FDHD)",     "1988", GAME_NOT_WORKING, 8,  "97221136.rom", "2M",   "8M,12M,16M,20M" },
		{ "maciix",   "mac2fdhd", "Macintosh IIx",           "1988", 0,                9,  "97221136.rom", "2M",   "8M,16M,32M,48M,64M,96M,128M" },
		{ "macprtb",  "0",        "Macintosh Portable",      "1989", GAME_NOT_WORKING, 5,  "93ca3846.rom", "2M",   "2M,4M,6M,8M" },
		{ "macse30",  "mac2fdhd", "Macintosh SE/30",         "1989", 0,                14, "97221136.rom", "2M",   "8M,16M,32M,48M,64M,96M,128M" },
		{ "maciicx",  "mac2fdhd", "Macintosh IIcx",          "1989", 0,                10, "97221136.rom", "2M",   "8M,16M,32M,48M,64M,96M,128M" },
		{ "maciici",  "0",        "Macintosh IIci",          "1989", GAME_NOT_WORKING, 11, "368cadfe.rom", "2M",   "4M,8M,16M,32M,48M,64M" },
		{ "macclasc", "0",        "Macintosh Classic",       "1990", GAME_NOT_WORKING, 4,  "a49f9914.rom", "4M",   "2M,2560K,4M" },
		{ "maclc",    "0",        "Macintosh LC",            "1990", GAME_NOT_WORKING, 15, "350eacf0.rom", "2M",   "4M,6M,8M,10M" },
		{ "maciisi",  "0",        "Macintosh IIsi",          "1990", GAME_NOT_WORKING, 11, "36b7fb6c.rom", "2M",   "4M,8M,16M,32M,48M,64M" },
		{ "macpb100", "0",        "Macintosh PowerBook 100", "1991", GAME_NOT_WORKING, 5,  "96645f9c.rom", "2M",   "2M,4M,6M,8M" },
		{ "macclas2", "0",        "Macintosh Classic II",    "1991", GAME_NOT_WORKING, 18, "3193670e.rom", "2M",   "4M,6M,8M,10M" },
		{ "maclc2",   "0",        "Macintosh LC II",         "1991", GAME_NOT_WORKING, 16, "35c28f5f.rom", "4M",   "8M,12M,16M,20M,24M,28M,32M,36M" },
		{ "maclc3",   "0",        "Macintosh LC III",        "1993", GAME_NOT_WORKING, 17, "ecbbc41c.rom", "4M",   "8M,12M,16M,20M,24M,28M,32M,36M" },
		{ "pmac6100", "0",        "Power Macintosh 6100",    "1994", GAME_NOT_WORKING, 51, "9feb69b3.rom", "8M",   "16M,32M,64M,128M" },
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
		EXPECT_STREQ(driver->manufacturer, "Apple Computer");
		EXPECT_EQ(driver->flags, c.flags);
		EXPECT_FALSE(driver->flags & GAME_SUPPORTS_SAVE);
		EXPECT_EQ(sys_rom_set(driver).front().name, c.rom);
		// the RAM choices as -listxml gives them
		int status = 0;
		const std::string xml = outside_tool_output(std::string("'" DRUX_PROGRAM "' -listxml ") + c.name + " 2>/dev/null", &status);
		std::string choices;
		std::string def;
		// A closing tag has a slash after the bracket, so this search finds opening tags only. The
		// size is the text up to the next bracket, and the word default is looked for only inside
		// the opening tag itself.
		for (size_t at = xml.find("<ramoption"); at != std::string::npos; at = xml.find("<ramoption", at + 1))
		{
			const size_t open = xml.find('>', at), close = xml.find('<', open);
			const std::string size = xml.substr(open + 1, close - open - 1);
			if (xml.substr(at, open - at).find("default") != std::string::npos)
				def = size;
			choices += (choices.empty() ? "" : ",") + size;
		}
		std::string want;
		// An empty list still goes round once, with an empty size that is skipped; the expected
		// text is then the default alone, as for mac128k.
		for (std::stringstream list(c.ram_choices); list.good();)
		{
			std::string size;
			std::getline(list, size, ',');
			if (!size.empty())
				want += "," + std::to_string(druxram_parse_string(size.c_str()));
		}
		EXPECT_EQ(def, std::to_string(druxram_parse_string(c.ram_default)));
		// Order counts: the default first, then the choices as listed. For macplus that is
		// 4194304,524288,2097152,2621440,4194304.
		EXPECT_EQ(choices, def + want);
		if (c.model <= 4)   // the 68000 models boot here; the rest only start
		{
			sys_machine m(c.name, mac_setup(c.rom, {}));
			EXPECT_EQ(state(m)->mac_model, c.model);
			EXPECT_EQ(druxram_get_size(machine_find_device(m, RAM_DEFAULT_TAG)), druxram_parse_string(c.ram_default));
		}
	}
}

TEST(MacRecords, ValidateListXmlAndTheMacIIScreen)
{
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	int status = 0;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	EXPECT_EQ(status, 0) << out;
	// An exit status of 0 is not enough: the output must not mention mac anywhere, so a remark
	// about one of these drivers fails the test too.
	EXPECT_EQ(out.find("mac"), std::string::npos) << out;
	for (const char *system : { "mac128k", "macplus", "macse", "macii", "maciix", "macse30", "maciici", "maclc3", "pmac6100" })
	{
		SCOPED_TRACE(system);
		sys_listxml(system);
	}
	sys_machine m("maciix", mac_setup("97221136.rom", {}));
	// The bounds of the visible area are inclusive, hence the + 1 below. The screen's whole size
	// is larger, 1024 by 768 around 640 by 480.
	const rectangle &visible = *video_screen_get_visible_area(m->primary_screen);
	EXPECT_EQ(video_screen_get_width(m->primary_screen), 1024);
	EXPECT_EQ(video_screen_get_height(m->primary_screen), 768);
	EXPECT_EQ(visible.max_x - visible.min_x + 1, 640);
	EXPECT_EQ(visible.max_y - visible.min_y + 1, 480);
}

TEST(MacRecords, TheRomPatchesOfTheMacIIFdhdAndIIciClasses)
{
	const struct { const char *system, *file; size_t size; uint32_t words[3][2]; } cases[] = {
		{ "maciix", "97221136.rom", 0x40000, { { 0x2cc94, 0x6bbe709e }, { 0x370c, 0x4e714e71 }, { 0x3710, 0x4e714ed6 } } },
		{ "macse30", "97221136.rom", 0x40000, { { 0x2cc94, 0x6bbe709e }, { 0x370c, 0x4e714e71 }, { 0x3710, 0x4e714ed6 } } },
		{ "maciici", "368cadfe.rom", 0x80000, { { 0x4569c, 0x4ed64e71 }, { 0x446b4, 0x4e714e71 }, { 0x446b8, 0x4e714ed6 } } },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		// The image is all 0x11, so a patched word stands out from one left as loaded. The offsets
		// in the table are in bytes and are divided by 4 to index the region as 32-bit words.
		sys_machine m(c.system, mac_setup(c.file, std::vector<uint8_t>(c.size, 0x11)));
		const uint32_t *rom = reinterpret_cast<const uint32_t *>(memory_region_base(m, "bootrom"));
		for (const auto &w : c.words)
			EXPECT_EQ(rom[w[0] / 4], w[1]) << std::hex << w[0];
		EXPECT_EQ(rom[0x1000 / 4], 0x11111111u) << "the rest is the file's";
	}
	// the II itself is not patched
	sys_machine m("macii", mac_setup("9779d2c4.rom", std::vector<uint8_t>(0x40000, 0x11)));
	EXPECT_EQ(reinterpret_cast<const uint32_t *>(memory_region_base(m, "bootrom"))[0x370c / 4], 0x11111111u);
}

/* ----- memory map and overlay ----- */

TEST(MacMemory, TheOverlayShowsTheRomAtZeroAndLeavesItsVectorsInRam)
{
	MAC_BOOT(m, "macplus", "macplus.rom");
	// Checked before the machine has run at all: the overlay must be on from the start, because a
	// 68000 takes its stack pointer from address 0 and its first program counter from address 4.
	// The latter is kMacRomBase + 8, just past the two vectors.
	EXPECT_EQ(state(m)->mac_overlay, 1);
	EXPECT_EQ(peekl(m, 0), 0x00010000u) << "the ROM's first long word";
	EXPECT_EQ(peekl(m, 4), kMacRomBase + 8);
	ASSERT_EQ(run_to_status(m), 0) << m.log();
	EXPECT_EQ(state(m)->mac_overlay, 0);
	EXPECT_EQ(peekl(m, 0), 0x00010000u) << "RAM holds the reset vectors";
	EXPECT_EQ(peekl(m, 4), kMacRomBase + 8);
	// The vectors read the same from ROM and from RAM, so the reads above cannot tell which one is
	// mapped. A write that sticks can.
	pokew(m, 0, 0x1234);
	EXPECT_EQ(peekw(m, 0), 0x1234) << "RAM at 0 now";
}

TEST(MacMemory, RomAndRamMirrorsByModel)
{
	{
		MAC_BOOT(m, "macplus", "macplus.rom");
		ASSERT_EQ(run_to_status(m), 0);
		EXPECT_EQ(peekl(m, kMacRamSize), 0x400000u);
		EXPECT_EQ(peekl(m, 0x400000), 0x00010000u);
		// The last long word of the second 128 KB copy, which is the padding of mac_rom.
		EXPECT_EQ(peekl(m, 0x43fffc), 0xffffffffu);
		EXPECT_EQ(peekl(m, 0x420000), 0x00010000u) << "the 128 KB ROM repeats in 0x400000-0x43FFFF";
		EXPECT_NE(peekl(m, 0x440000), 0x00010000u) << "and not beyond";
		EXPECT_NE(peekl(m, 0x5e0000), 0x00010000u);
	}
	{
		MAC_BOOT(m, "mac128k", "mac128k.rom");
		ASSERT_EQ(run_to_status(m), 0);
		EXPECT_EQ(peekl(m, kMacRamSize), 0x20000u);
		// 0x5e0000 is 0x400000 + 15 x 0x20000, the start of the sixteenth copy. The Plus above
		// must not show the ROM at this same address.
		EXPECT_EQ(peekl(m, 0x5e0000), 0x00010000u) << "the 128 KB region repeats through 0x5FFFFF";
	}
	{
		MAC_BOOT(m, "mac512ke", "macplus.rom");
		ASSERT_EQ(run_to_status(m), 0);
		EXPECT_EQ(peekl(m, kMacRamSize), 0x80000u);
		pokew(m, 0x1000, 0xbeef);
		// Eight copies of 512 KB fill the 4 MB below the ROM. One write at 0x1000 must show in
		// each, and the two reads after the loop find it again from 0x600000 up.
		for (offs_t copy = 0; copy < 8; copy++)
			EXPECT_EQ(peekw(m, copy * 0x80000 + 0x1000), 0xbeef) << "copy " << copy;
		EXPECT_EQ(peekw(m, 0x601000), 0xbeef);
		EXPECT_EQ(peekw(m, 0x681000), 0xbeef);
	}
}

TEST(MacMemory, AnSeLeavesTheOverlayAtItsFirstFetchFromTheRomArea)
{
	const std::vector<uint8_t> rom = mac_rom(mac_standin_source, 0x40000);
	ASSERT_FALSE(rom.empty());
	sys_machine m("macse", mac_setup("macse.rom", rom));
	// A data read must not end the overlay; only an instruction fetch from the area may. That is
	// why this read comes before the machine has run.
	EXPECT_EQ(peekl(m, 0x400000), 0x00010000u);   // a data read from the area
	EXPECT_EQ(state(m)->mac_overlay, 1);
	EXPECT_EQ(peekl(m, 0), 0x00010000u);
	m.run_cycles(2000);
	// An SE ends its overlay with -1, where a Plus, whose program switches it off, ends with 0. A
	// reset brings either back to 1.
	EXPECT_EQ(state(m)->mac_overlay, -1);
	pokew(m, 0, 0x4321);
	EXPECT_EQ(peekw(m, 0), 0x4321);
	ASSERT_EQ(run_to_status(m), 0);
}

TEST(MacMemory, ResetClearsAnSesRamAndKeepsAPlusRam)
{
	for (const char *system : { "macplus", "macse" })
	{
		SCOPED_TRACE(system);
		const std::vector<uint8_t> rom = mac_rom(mac_standin_source, std::strcmp(system, "macse") == 0 ? 0x40000 : 0x20000);
		sys_machine m(system, mac_setup(std::strcmp(system, "macse") == 0 ? "macse.rom" : "macplus.rom", rom));
		ASSERT_EQ(run_to_status(m), 0);
		// A value other than 0, so that cleared RAM can be told from kept RAM. It is written after
		// the program has finished and before the reset.
		pokew(m, 0x20000, 0x5a5a);
		soft_reset(m, nullptr, 0);
		EXPECT_EQ(state(m)->mac_overlay, 1);
		m.run_frames(1);
		EXPECT_EQ(peekw(m, 0x20000), std::strcmp(system, "macse") == 0 ? 0 : 0x5a5a);
	}
}

// The Power Mac's bank 1 spans its RAM (8 MB) with the overlay off and its
// ROM (4 MB) with it on: turning the overlay back on unmaps the RAM's upper
// half, which had reached past the ROM with the RAM's mask.
TEST(MacMemory, TheOverlayBackOnLeavesNothingPastTheRom)
{
	sys_machine m("pmac6100", mac_setup("9feb69b3.rom", {}));
	// Off and then on: the 8 MB mapping of RAM has to be in place first, or there would be no
	// upper half left over to look for.
	mac_map_overlay(m, 0);
	mac_map_overlay(m, 1);
	address_space *program = space(m);
	// Resolves an address through the lookup table itself, without making an access. Unmapped and
	// no-operation entries both count as nothing being there.
	auto unmapped = [&](const uint8_t *table, const address_table &side, offs_t a) {
		const size_t entry = memory_detail::resolve(program, table, side, a).entry;
		return entry == LOOKUP_UNMAP || entry == LOOKUP_NOP;
	};
	// The first address past the 4 MB ROM, one in the middle, and the last eight bytes of the 8 MB
	// that RAM had covered.
	for (offs_t a : { offs_t(0x400000), offs_t(0x5a0000), offs_t(0x7ffff8) })
	{
		EXPECT_TRUE(unmapped(program->readlookup, program->read, a)) << std::hex << a;
		EXPECT_TRUE(unmapped(program->writelookup, program->write, a)) << std::hex << a;
	}
	EXPECT_FALSE(unmapped(program->readlookup, program->read, 0x3ffff8)) << "the ROM itself stays";
}

TEST(MacMemory, ThePowerMacKeepsItsOverlayAndTheLcIIIShowsItsRomTwice)
{
	{
		sys_machine m("pmac6100", mac_setup("9feb69b3.rom", {}));
		EXPECT_EQ(state(m)->mac_overlay, 1);
		// No hook on instruction fetches is installed, so fetching from the ROM does not end the
		// overlay here as it does on an SE.
		EXPECT_EQ(space(m)->directupdate, nullptr);
	}
	std::vector<uint8_t> rom(0x100000);
	// The value names the 32 KB block: 0x38000 is block 7 and holds 50, 0xf8000 is block 31 and
	// holds 218. All 32 values differ and fit a byte, so a read tells which part of the image is
	// mapped. Block 8 holds 57, so reading 1 at 0x40040000 means a repeat and not the image going
	// on.
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = uint8_t((i >> 15) * 7 + 1);   // a byte per 32 KB
	sys_machine m("maclc3", mac_setup("ecbbc41c.rom", rom));
	EXPECT_EQ(peek32(m, 0x40000000), 0x01010101u);
	EXPECT_EQ(peek32(m, 0x40038000), 0x01010101u * rom[0x38000]);
	EXPECT_EQ(peek32(m, 0x40040000), 0x01010101u) << "the first 256 KB repeat";
	EXPECT_EQ(peek32(m, 0x4ffc0000), 0x01010101u);
	EXPECT_EQ(peek32(m, 0xfeff8000), 0x01010101u * rom[0xf8000]) << "the last 32 KB";
}

/* ----- VIA glue ----- */

TEST(MacGlue, InterruptLevelsOfAPlus)
{
	MAC_BOOT(m, "macplus", "macplus.rom");
	ASSERT_EQ(run_to_status(m), 0);
	running_device *scc = machine_find_device(m, "scc");
	mac_scc_irq(scc, 1);
	// Setting the field alone changes no interrupt line, so mac_update_interrupts has to follow.
	// mac_scc_irq needs no such call, as its use further down shows. With both requests up the
	// SCC's level 2 wins; once it drops, the VIA's level 1 is left.
	mac_get_state(m)->via1_irq = 1;
	mac_update_interrupts(m);
	m.run_cycles(4);
	EXPECT_EQ(state(m)->irq_line, 2);
	EXPECT_EQ(cpu_level(m, 2), ASSERT_LINE);
	EXPECT_EQ(cpu_level(m, 1), CLEAR_LINE);
	mac_scc_irq(scc, 0);
	m.run_cycles(4);
	EXPECT_EQ(state(m)->irq_line, 1);
	EXPECT_EQ(cpu_level(m, 2), CLEAR_LINE);
	EXPECT_EQ(cpu_level(m, 1), ASSERT_LINE);
}

TEST(MacGlue, AnSeTakesScsiRequestsOnlyOncePortBBit6IsLow)
{
	const std::vector<uint8_t> rom = mac_rom(mac_standin_source, 0x40000);
	ASSERT_FALSE(rom.empty());
	sys_machine m("macse", mac_setup("macse.rom", rom));
	ASSERT_EQ(run_to_status(m), 0);
	// Raised while the enable is still off, the request is dropped and not held for later, so it
	// has to be raised again after port B bit 6 goes low.
	mac_scsi_irq(m, 1);
	EXPECT_EQ(state(m)->scsi_irq, 0);
	// 0xc7 makes bits 7, 6, 2, 1 and 0 outputs. Without bit 6 among them the 0 written next would
	// not drive the line low.
	via1_w(m, 2, 0xc7);    // DDRB: bit 6 out too
	via1_w(m, 0, 0x07);    // bit 6 low
	EXPECT_EQ(state(m)->scsiirq_enable, 1);
	mac_scsi_irq(m, 1);
	EXPECT_EQ(state(m)->irq_line, 2);
}

TEST(MacGlue, SlotInterruptsGiveVia2Ca1AnEdgeEach)
{
	sys_machine m("maciix", mac_setup("97221136.rom", {}));
	// The lines are active low: 0xff is no request, and slots 13 and 14 together clear two bits to
	// give 0xcf. CA1 goes 0, 1, 0, 1 over the two requests and the first release, then stays at 1
	// when the last slot lets go.
	EXPECT_EQ(state(m)->slot_irqs, 0xff);
	mac_slot_interrupt(m, 14, 1);
	EXPECT_EQ(state(m)->via2_ca1, 1);
	mac_slot_interrupt(m, 13, 1);
	EXPECT_EQ(state(m)->via2_ca1, 0) << "a second slot toggles again";
	EXPECT_EQ(state(m)->slot_irqs, 0xcf);
	mac_slot_interrupt(m, 14, 0);
	EXPECT_EQ(state(m)->via2_ca1, 1);
	mac_slot_interrupt(m, 13, 0);
	EXPECT_EQ(state(m)->via2_ca1, 1) << "the last one cleared leaves it";
	// 0x1e00 / 0x200 is register 15, the 6522's port A without handshake. With both slots released
	// every line reads high again.
	EXPECT_EQ(memory_read_byte_32be(space(m), 0x50002001 + 0x1e00), 0xff) << "VIA 2 port A";
}

TEST(MacGlue, TheLowByteLaneChangesNothingAndAnUnknownDrqMaskIsLogged)
{
	MAC_BOOT(p, "macplus", "macplus.rom");
	ASSERT_EQ(run_to_status(p), 0);
	// The complement of the present value differs from it in every bit, so a write on the wrong
	// lane that got through, even in part, would show.
	const uint8_t ddra = via1_r(p, 3);
	poke(p, kVia1 + 3 * 0x200 + 1, uint8_t(~ddra));   // the odd byte: the low lane
	EXPECT_EQ(via1_r(p, 3), ddra);
	poke(p, kVia1 + 3 * 0x200, uint8_t(~ddra));
	EXPECT_EQ(via1_r(p, 3), uint8_t(~ddra));

	// Emptied so that only the call below can supply the message. That call must also return 0 for
	// a mask it does not know.
	p.clear_log();
	EXPECT_EQ(macii_scsi_drq_r(space(p), 0, 0x00ff0000), 0u);
	EXPECT_NE(p.log().find("macii_scsi_drq_r: unknown mem_mask 00ff0000"), std::string::npos) << p.log();
}

/* ----- keyboard and mouse ----- */

// One command to the keyboard through VIA 1, as the stand-in sends it; the
// answer (or -1) and the emulated seconds it took.
int kbd_command(sys_machine &m, uint8_t command, double *seconds = nullptr)
{
	const attotime start = m.now();
	// 0x1c in the 6522's auxiliary control register selects shifting out under an external clock:
	// the keyboard clocks the byte. Register 10 is the shift register.
	via1_w(m, 11, 0x1c);
	via1_w(m, 10, command);
	// The peripheral control register drives CB2 high, then low, which tells the keyboard that a
	// command waits, and then makes it an input again to let go of the line.
	via1_w(m, 12, 0xe0);
	via1_w(m, 12, 0xc0);
	via1_w(m, 12, 0x00);
	// Bit 2 of the interrupt flags says that eight bits have been shifted. The wait is at most 100
	// steps of 0.1 ms, or 10 ms.
	for (int i = 0; i < 100 && !(via1_r(m, 13) & 0x04); i++)
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10000));
	if (!(via1_r(m, 13) & 0x04))
		return -1;
	// 0x0c turns the shift register round, to shift in under the external clock. The read that
	// follows clears the flag left by the command; without it the next loop would stop at once and
	// take the command byte for the answer.
	via1_w(m, 11, 0x0c);
	(void)via1_r(m, 10);
	// Up to 4000 steps of 0.1 ms make 0.4 s, enough for the quarter second an unanswered Inquiry
	// takes. The time given back covers the command as well as the answer.
	for (int i = 0; i < 4000 && !(via1_r(m, 13) & 0x04); i++)
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10000));
	if (!(via1_r(m, 13) & 0x04))
		return -1;
	if (seconds != nullptr)
		*seconds = attotime_to_double(attotime_subtract(m.now(), start));
	return via1_r(m, 10);
}

TEST(MacKeyboard, CommandsAndTheKeypadPrefixes)
{
	MAC_BOOT(m, "macplus", "macplus.rom");
	ASSERT_EQ(run_to_status(m), 0);
	EXPECT_EQ(peek(m, kMacKeyboard), 0x17) << "Model Number, from our ROM";
	EXPECT_EQ(kbd_command(m, 0x36), 0x7d) << "Test";
	EXPECT_EQ(kbd_command(m, 0x14), 0x7b) << "Instant, nothing pressed";

	// One keypad key is answered in three parts over three Instant commands: 0x71, the prefix 0x79
	// and the key's code 0x0d. On release the first and last carry bit 7, 0xf1 and 0x8d, while the
	// prefix stays as it is.
	m.press(ITEM_ID_PLUS_PAD);
	m.run_frames(1);
	EXPECT_EQ(kbd_command(m, 0x14), 0x71);
	EXPECT_EQ(kbd_command(m, 0x14), 0x79);
	EXPECT_EQ(kbd_command(m, 0x14), 0x0d);
	m.press(ITEM_ID_PLUS_PAD, false);
	m.run_frames(1);
	EXPECT_EQ(kbd_command(m, 0x14), 0xf1);
	EXPECT_EQ(kbd_command(m, 0x14), 0x79);
	EXPECT_EQ(kbd_command(m, 0x14), 0x8d);

	// an arrow: the prefix and its code, Shift or not
	m.press(ITEM_ID_LSHIFT);
	// With Shift really held, 0x71 is that key's own answer; the arrow then adds its prefix and
	// 0x1b.
	m.press(ITEM_ID_UP);
	m.run_frames(1);
	EXPECT_EQ(kbd_command(m, 0x14), 0x71) << "Shift down: row 3 bit 8";
	EXPECT_EQ(kbd_command(m, 0x14), 0x79);
	EXPECT_EQ(kbd_command(m, 0x14), 0x1b);
	// Model Number forgets the keys held: they come down again
	EXPECT_EQ(kbd_command(m, 0x16), 0x17);
	EXPECT_EQ(kbd_command(m, 0x14), 0x71);
}

TEST(MacKeyboard, AnInquiryWithNothingPressedIsAnsweredAfterAQuarterSecond)
{
	MAC_BOOT(m, "macplus", "macplus.rom");
	ASSERT_EQ(run_to_status(m), 0);
	double seconds = 0;
	EXPECT_EQ(kbd_command(m, 0x10, &seconds), 0x7b);
	EXPECT_NEAR(seconds, 0.25, 0.01);
	// a key pressed while the Inquiry waits is answered at the next vertical blank
	via1_w(m, 11, 0x1c);
	// The command is sent by hand because kbd_command would wait for the answer, and the key has
	// to go down in between. The five frames run here are well under a quarter of a second, so a
	// timed-out 0x7b cannot be what comes back.
	via1_w(m, 10, 0x10);
	via1_w(m, 12, 0xe0);
	via1_w(m, 12, 0xc0);
	via1_w(m, 12, 0x00);
	m.run_frames(2);
	via1_w(m, 11, 0x0c);
	(void)via1_r(m, 10);
	m.press(ITEM_ID_A);
	m.run_frames(3);
	EXPECT_TRUE(via1_r(m, 13) & 0x04);
	EXPECT_EQ(via1_r(m, 10), 0x01);
}

TEST(MacMouse, XFrom250To5GivesElevenQuadratureSteps)
{
	MAC_BOOT(m, "macplus", "macplus.rom");
	ASSERT_EQ(run_to_status(m), 0);
	// Gives the driver a known position to count from. Without the two frames the next move would
	// be measured from wherever the counter started.
	set_mouse(m, "MOUSE1", 250);
	m.run_frames(2);
	ASSERT_EQ(state(m)->mouse_count_x, 0);
	ASSERT_EQ(state(m)->mouse_last_x, 250);
	// 5, past the wrap: one step every ten lines, each an SCC interrupt
	mac_scc_irq(machine_find_device(m, "scc"), 0);
	// 261 is 5 in eight bits, so the move is 5 - 250 + 256 = 11 counts to the right and not 245 to
	// the left.
	set_mouse(m, "MOUSE1", 261);
	int steps = 0, last = 0, scc_requests = 0;
	// 370 lines of 1/22256 s are about one frame. Eleven steps ten lines apart need some 110 of
	// them, so all fit.
	for (int line = 0; line < 370; line++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 22256));
		const int now = state(m)->mouse_count_x;
		// The eleven counts and the first step come within one sample, so the first value seen is
		// 10 after 0 and stands for one step. Ten falls from 10 to 0 make up the rest.
		if (now < last || (last == 0 && now == 10))
			steps++;
		// Each request is dropped by hand, as nothing else here answers it; left up, it would be
		// counted again on every line.
		if (state(m)->scc_irq)
		{
			scc_requests++;
			mac_scc_irq(machine_find_device(m, "scc"), 0);
		}
		last = now;
	}
	EXPECT_EQ(state(m)->mouse_last_x, 5);
	EXPECT_EQ(state(m)->mouse_count_x, 0);
	EXPECT_EQ(state(m)->mouse_bit_x, 1);
	EXPECT_EQ(scc_requests, 11);
	EXPECT_EQ(steps, 11);
}

/* ----- clock and parameter RAM ----- */

// The clock's serial lines on VIA 1 port B, driven from the test.
struct rtc_lines
{
	// On port B, bit 0 is data, bit 1 the clock and bit 2 the enable, which is active low. Each
	// transfer runs from begin to end, and end raises the enable again.
	sys_machine &m;
	void out(uint8_t b) { via1_w(m, 0, b); }
	// 0x87 makes the three lines outputs. The enable goes high before it goes low, so every
	// command starts on a fresh falling edge.
	void begin() { via1_w(m, 2, 0x87); out(0x07); out(0x03); }
	void end() { out(0x07); }
	// Highest bit first. The data bit is the same in both writes of a clock pulse, high and then
	// low, so it is steady across the falling edge.
	void send(uint8_t byte)
	{
		for (int bit = 7; bit >= 0; bit--)
		{
			const uint8_t d = (byte >> bit) & 1;
			out(uint8_t(0x02 | d));
			out(d);
		}
	}
	uint8_t receive()
	{
		// Bit 0 becomes an input, or the read below would return the test's own output. It is made
		// an output again afterwards, ready for the next send.
		via1_w(m, 2, 0x86);
		uint8_t v = 0;
		for (int bit = 0; bit < 8; bit++)
		{
			out(0x02);
			out(0x00);
			v = uint8_t(v << 1 | (via1_r(m, 0) & 1));
		}
		via1_w(m, 2, 0x87);
		return v;
	}
	// The register number sits from bit 2 up, and bit 7 marks a read: register 9 is read with 0xa5
	// and written with 0x25.
	uint8_t read(int reg) { begin(); send(uint8_t(0x81 | reg << 2)); const uint8_t v = receive(); end(); return v; }
	void write(int reg, uint8_t v) { begin(); send(uint8_t(0x01 | reg << 2)); send(v); end(); }
	// An extended address is split over two bytes, its top three bits in the first and its low
	// five, shifted left by two, in the second. Address 0xc3 is sent as 0xbe, 0x0c to read and
	// 0x3e, 0x0c to write.
	uint8_t xread(uint8_t addr) { begin(); send(uint8_t(0xb8 | addr >> 5)); send(uint8_t((addr & 0x1f) << 2)); const uint8_t v = receive(); end(); return v; }
	void xwrite(uint8_t addr, uint8_t v) { begin(); send(uint8_t(0x38 | addr >> 5)); send(uint8_t((addr & 0x1f) << 2)); send(v); end(); }
};

TEST(MacClock, RegistersWriteProtectAndTheEnableLine)
{
	MAC_BOOT(m, "macplus", "macplus.rom");
	ASSERT_EQ(run_to_status(m), 0);
	// The two can be compared because the clock does not advance in the first 59 frames, and
	// run_to_status runs at most 30.
	EXPECT_EQ(peek(m, kMacSeconds), state(m)->rtc.seconds[0]) << "our ROM read register 0";
	rtc_lines rtc{ m };
	const uint8_t *pram = state(m)->rtc.ram;
	for (int reg = 8; reg <= 11; reg++)
	{
		rtc.write(reg, uint8_t(0x40 + reg));
		EXPECT_EQ(pram[0x10 + (reg & 3)], 0x40 + reg) << reg;
		EXPECT_EQ(rtc.read(reg), 0x40 + reg);
	}
	// Registers 16 to 31 fill bytes 0x00 to 0x0f, while 8 to 11 went to 0x10 to 0x13. The extended
	// commands reach the same array by its plain address.
	for (int reg = 16; reg <= 31; reg++)
	{
		rtc.write(reg, uint8_t(0x80 + reg));
		EXPECT_EQ(pram[reg & 15], 0x80 + reg) << reg;
	}
	EXPECT_EQ(pram[0x10], 0x48) << "the two groups do not overlap";
	rtc.xwrite(0xc3, 0x99);
	EXPECT_EQ(pram[0xc3], 0x99);
	EXPECT_EQ(rtc.xread(0xc3), 0x99);

	// Bit 7 of register 13 protects the other registers. Register 13 itself must still take
	// writes, or the 0x00 below could never lift the protection.
	rtc.write(13, 0x80);
	const uint8_t seconds = state(m)->rtc.seconds[2];
	rtc.write(2, uint8_t(seconds + 1));
	EXPECT_EQ(state(m)->rtc.seconds[2], seconds) << "write-protected";
	rtc.write(13, 0x00);
	rtc.write(2, uint8_t(seconds + 1));
	EXPECT_EQ(state(m)->rtc.seconds[2], uint8_t(seconds + 1));

	// enable raised after four bits: they are dropped
	rtc.begin();
	rtc.out(0x03);
	// Four clock pulses with the data line at 1, half a command byte.
	for (int i = 0; i < 4; i++)
	{
		rtc.out(0x03);
		rtc.out(0x01);
	}
	rtc.end();
	EXPECT_EQ(state(m)->rtc.bit_count, 0);
	EXPECT_EQ(rtc.read(9), 0x49) << "the next command starts clean";
}

TEST(MacClock, TheFirstSecondComesSixtyFramesAfterStart)
{
	MAC_BOOT(m, "macplus", "macplus.rom");
	auto seconds = [&m]() {
		const uint8_t *s = state(m)->rtc.seconds;
		// The lowest byte comes first. The top byte is widened before its shift, since 24 places
		// could otherwise reach the sign bit of an int.
		return uint32_t(s[0] | s[1] << 8 | s[2] << 16 | uint32_t(s[3]) << 24);
	};
	const uint32_t start = seconds();
	EXPECT_GT(start, 2082844800u) << "past 1970 counted from 1904";
	m.run_frames(59);
	EXPECT_EQ(seconds(), start);
	EXPECT_EQ(state(m)->via1_ca2, 0);
	m.run_frames(1);
	EXPECT_EQ(seconds(), start + 1);
	EXPECT_EQ(state(m)->via1_ca2, 1);
}

TEST(MacClock, ParameterRamDefaultsAndItsFile)
{
	{
		MAC_BOOT(m, "macplus", "macplus.rom");
		EXPECT_EQ(std::string(reinterpret_cast<const char *>(state(m)->rtc.ram + 0x0c), 4), "Bugs");
		EXPECT_EQ(state(m)->rtc.ram[0x00], 0xa8);
		EXPECT_EQ(state(m)->rtc.ram[0x13], 0x4c);
	}
	{
		// The defaults depend on the model: the same four bytes at 0x0c differ between a Plus and
		// an SE/30.
		sys_machine m("macse30", mac_setup("97221136.rom", {}));
		EXPECT_EQ(std::string(reinterpret_cast<const char *>(state(m)->rtc.ram + 0x0c), 4), "NuMc");
		EXPECT_EQ(state(m)->rtc.ram[0x7b], 0xdf);
	}
	// the 256 bytes survive an exit and a restart
	temp_dir nv;
	const std::vector<uint8_t> rom = mac_rom(mac_standin_source);
	ASSERT_FALSE(rom.empty());
	{
		sys_machine m("macplus", mac_setup("macplus.rom", rom, { { "nvram_directory", nv.path() } }));
		ASSERT_EQ(run_to_status(m), 0);
		rtc_lines{ m }.xwrite(0xfe, 0x5c);
		// Saved while the machine still exists. The file is read, and the second machine built,
		// only after this block has destroyed it.
		nvram_save(m);   // as the run loop does at the exit
	}
	std::ifstream file(nv.path() + "/macplus.nv", std::ios::binary);
	const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	ASSERT_EQ(bytes.size(), 256u);
	EXPECT_EQ(uint8_t(bytes[0xfe]), 0x5c);
	{
		sys_machine m("macplus", mac_setup("macplus.rom", rom, { { "nvram_directory", nv.path() } }));
		EXPECT_EQ(state(m)->rtc.ram[0xfe], 0x5c);
		soft_reset(m, nullptr, 0);
		EXPECT_EQ(state(m)->rtc.ram[0xfe], 0x5c) << "and a reset";
	}
}

TEST(MacClock, ParameterRamFilesOfTheWrongSizeGiveTheDefaults)
{
	const std::vector<uint8_t> rom = mac_rom(mac_standin_source);
	ASSERT_FALSE(rom.empty());
	for (size_t size : { size_t(0), size_t(100), size_t(300) })
	{
		SCOPED_TRACE(size);
		temp_dir nv;
		ASSERT_TRUE(nv.write("macplus.nv", std::string(size, '\x77')));
		sys_machine m("macplus", mac_setup("macplus.rom", rom, { { "nvram_directory", nv.path() } }));
		// An empty file counts as one of the wrong size too, and the log has to say so.
		EXPECT_NE(m.log().find("not 256"), std::string::npos) << m.log();
		EXPECT_EQ(std::string(reinterpret_cast<const char *>(state(m)->rtc.ram + 0x0c), 4), "Bugs");
		// The files are filled with 0x77, so a 0 in the last byte shows that not even the 300-byte
		// file was used in part.
		EXPECT_EQ(state(m)->rtc.ram[0xff], 0);
	}
}

/* ----- compact video and sound ----- */

// The compact screen as the RAM at base holds it: a set bit black.
sys_picture compact_picture(sys_machine &m, offs_t base)
{
	// A row is 64 bytes, sixteen pixels to a word with bit 15 leftmost. Pixel (17, 2) is bit 14 of
	// the word at base + 130.
	return sys_computed_picture(512, 342, [&](int x, int y) {
		const uint16_t word = peekw(m, base + offs_t(y) * 64 + offs_t(x / 16) * 2);
		return (word >> (15 - x % 16)) & 1 ? 0x000000u : 0xffffffu;
	});
}

TEST(MacVideo, The128KScreenAndSoundBuffersAndItsFrame)
{
	MAC_BOOT(m, "mac128k", "mac128k.rom");
	ASSERT_EQ(run_to_status(m), 0);
	EXPECT_EQ(peekw(m, 0x1a700 + 2), 40503) << "word 1 of the screen at 0x1A700";
	EXPECT_EQ(peekw(m, 0x1fd00), 0xc000) << "the sound buffer at 0x1FD00";
	EXPECT_EQ(peekw(m, 0x1fd00 + 2 * 18), 0x4000);
	// Run on so that the frame compared was drawn after the program had finished with the screen.
	m.run_frames(2);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), compact_picture(m, 0x1a700)), "");
	// the alternate buffer when VIA 1 port A bit 6 is 0
	via1_w(m, 15, 0x0f);
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), compact_picture(m, 0x20000 - 0xd900)), "");
}

TEST(MacVideo, TheCommandLineWritesTheFinalPictureAndTheSquareSounds)
{
	const std::vector<uint8_t> rom = mac_rom(mac_standin_source);
	ASSERT_FALSE(rom.empty());
	std::string quiet = mac_standin_source;
	// The text must match the source to the letter, comment included, and the ASSERT below stops
	// the test if it no longer does. The changed write sets bit 7 of port B, which turns the sound
	// off.
	const std::string last_orb = "move.b #0x07,(%a5)        | disabled";
	ASSERT_NE(quiet.find(last_orb), std::string::npos);
	quiet.replace(quiet.find(last_orb), last_orb.size(), "move.b #0x87,(%a5)");
	const std::vector<uint8_t> quiet_rom = mac_rom(quiet);
	ASSERT_FALSE(quiet_rom.empty());
	for (bool sound : { true, false })
	{
		SCOPED_TRACE(sound ? "sound on" : "sound off");
		temp_dir dir;
		const std::vector<uint8_t> &image = sound ? rom : quiet_rom;
		ASSERT_TRUE(dir.write("macplus/macplus.rom", std::string(image.begin(), image.end())));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "macplus -rompath . -video none -seconds_to_run 3 -wavwrite out.wav", &status);
		EXPECT_EQ(status, 0) << out;
		std::ifstream wav_file(dir.path() + "/out.wav", std::ios::binary);
		const std::string wav((std::istreambuf_iterator<char>(wav_file)), std::istreambuf_iterator<char>());
		const std::vector<int16_t> left = sys_channel(sys_wav_samples(wav), 0);
		// More than two seconds, as the checks leave out the first, during which the program is
		// still starting.
		ASSERT_GT(left.size(), 48000u * 2) << out;
		const int rate = 48000;
		if (sound)
		{
			// The sound takes one sample a line, so a wave of kMacSquareLines lines has this
			// frequency; 1 per cent either way is allowed.
			EXPECT_NEAR(sys_tone_frequency(left, rate, rate), 22256.0 / kMacSquareLines, 22256.0 / kMacSquareLines * 0.01);
			EXPECT_GT(sys_tone_level(left, rate), 1000.0);
		}
		else
		{
			size_t loud = 0;
			for (size_t i = size_t(rate); i < left.size(); i++)
				loud += left[i] != 0;
			EXPECT_EQ(loud, 0u);
		}
		if (!sound)
			continue;
		// the final picture against the one RAM holds
		sys_machine m("macplus", mac_setup("macplus.rom", rom));
		// A second machine runs the same ROM in this process so that its RAM can be read. Its
		// screen lies at 0x3fa700, 0x5900 below the top of the default 4 MB.
		ASSERT_EQ(run_to_status(m), 0);
		const sys_picture got = sys_png_picture(dir.path() + "/snap/macplus/final.png");
		EXPECT_EQ(sys_picture_difference(got, compact_picture(m, 0x400000 - 0x5900)), "") << out;
	}
}

TEST(MacBoot, SysrunStopsOnTheStatusByte)
{
	const std::vector<uint8_t> rom = mac_rom(mac_standin_source);
	ASSERT_FALSE(rom.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("macplus/macplus.rom", std::string(rom.begin(), rom.end())));
	int status = 0;
	std::string out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH "' macplus -rompath . -status 400 2>&1", &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_NE(out.find("sysrun: passed after "), std::string::npos) << out;
	EXPECT_NE(out.find("NO GOOD DUMP KNOWN"), std::string::npos) << "the checksum warning";
	// a program that traps says so
	const std::vector<uint8_t> bad = mac_rom(std::string(mac_standin_source).replace(
		std::string(mac_standin_source).find("	bsr draw\n"), 10, "	illegal\n"));
	// The ten characters taken out above are the whole line that calls draw, tab and newline
	// included. An illegal instruction stands there instead, so the program traps.
	ASSERT_FALSE(bad.empty());
	ASSERT_TRUE(dir.write("macplus/macplus.rom", std::string(bad.begin(), bad.end())));
	out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH "' macplus -rompath . -status 400 2>&1", &status);
	EXPECT_NE(status, 0) << out;
	EXPECT_NE(out.find("sysrun: failed"), std::string::npos) << out;
}

TEST(MacBoot, OurRomReadsABlockOfTheDiskAtId6)
{
	temp_dir disk;
	make_scsidisk(disk.path() + "/disk.chd");
	std::ifstream file(disk.path() + "/disk.chd", std::ios::binary);
	const std::string image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
	ASSERT_FALSE(image.empty());
	const std::vector<uint8_t> rom = mac_rom(mac_standin_source);
	ASSERT_FALSE(rom.empty());
	sys_setup how = mac_setup("macplus.rom", rom);
	how.media = { { "harddisk1", "disk.chd", image } };
	sys_machine m("macplus", how);
	ASSERT_EQ(run_to_status(m), 0) << m.log();
	// The SCSI status and message bytes are checked first, so a command that failed is reported as
	// such and not as a wrong byte of data.
	EXPECT_EQ(peek(m, kMacScsi), 0) << "GOOD";
	EXPECT_EQ(peek(m, kMacScsi + 1), 0) << "COMMAND COMPLETE";
	const std::vector<uint8_t> want = scsidisk_blocks(2, 1);
	for (uint32_t i = 0; i < 512; i++)
		ASSERT_EQ(peek(m, kMacBlock + i), want[i]) << "byte " << i;
}

TEST(MacBoot, ImagesEmptyOrCutShortAreRefused)
{
	const std::vector<uint8_t> rom = mac_rom(mac_standin_source);
	ASSERT_FALSE(rom.empty());
	// None of the floppy sizes reaches the 409600 bytes of a 400 KB disk. Each case must fail with
	// its own message, so a failure for some other reason does not pass.
	const struct { const char *option, *file; size_t size; const char *message; } cases[] = {
		{ "-flop1", "empty.dsk", 0, "Invalid image" },
		{ "-flop1", "short.dsk", 1000, "Invalid image" },
		{ "-flop1", "cut.dsk", 300000, "Invalid image" },
		{ "-hard1", "empty.hd", 0, "load (empty.hd) failed" },
		{ "-hard1", "cut.hd", 1000, "load (cut.hd) failed" },
	};
	temp_dir dir;
	ASSERT_TRUE(dir.write("macplus/macplus.rom", std::string(rom.begin(), rom.end())));
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file);
		ASSERT_TRUE(dir.write(c.file, std::string(c.size, '\x5a')));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("macplus -rompath . ") +
		                                            c.option + " " + c.file + " -video none -nosound -seconds_to_run 1", &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find(c.message), std::string::npos) << out;
	}
}

/* ----- trap names ----- */

TEST(MacTraps, DasmShowsTrapNamesAndLeavesTheRest)
{
	EXPECT_STREQ(mac_trap_name(0xa9f0), "_LoadSeg");
	EXPECT_STREQ(mac_trap_name(0xa000), "_Open");
	EXPECT_STREQ(mac_trap_name(0xabff), "_DebugStr");
	// No name comes back for this trap number, for one past the named range, or for 0x4e75, which
	// is rts and no trap at all.
	EXPECT_EQ(mac_trap_name(0xa01a), nullptr);
	EXPECT_EQ(mac_trap_name(0xac00), nullptr);
	EXPECT_EQ(mac_trap_name(0x4e75), nullptr);

	// Assembled directly and not through mac_rom, because the address of the label traps is needed
	// for the debugger script.
	const asm_outcome out = asm_assemble(ASM_M68000, mac_standin_source, kMacRomBase);
	ASSERT_EQ(out.status, asm_status::ok) << out.message;
	std::vector<uint8_t> rom = out.program.bytes;
	rom.resize(0x20000, 0xff);
	temp_dir dir;
	ASSERT_TRUE(dir.write("macplus/macplus.rom", std::string(rom.begin(), rom.end())));
	char script[96];
	std::snprintf(script, sizeof(script), "dasm traps.txt,%x,6\nquit\n", unsigned(out.program.labels.at("traps")));
	ASSERT_TRUE(dir.write("script.txt", script));
	int status = 0;
	// With its input from /dev/null the debugger cannot sit waiting for a key; the script itself
	// ends with quit.
	const std::string text = sys_drux(dir.path(), "macplus -rompath . -video none -nosound -debug -debugscript script.txt </dev/null", &status);
	std::ifstream file(dir.path() + "/traps.txt");
	std::stringstream listing;
	listing << file.rdbuf();
	const std::string lines = listing.str();
	EXPECT_NE(lines.find("_LoadSeg"), std::string::npos) << lines << text;
	// Starts one character past the name's own underscore. Finding no other means that the rest of
	// the six bytes got no trap name.
	EXPECT_EQ(lines.find("_", lines.find("_LoadSeg") + 1), std::string::npos) << lines;
	EXPECT_NE(lines.find("rts"), std::string::npos) << lines;
}

/* ----- save states ----- */

TEST(MacState, TheOverlayIsMappedAgainAfterALoad)
{
	MAC_BOOT(m, "macplus", "macplus.rom");
	// Saved before the machine has run, with the overlay still on; the second state is saved after
	// the program has switched it off.
	ASSERT_TRUE(save_state(m, "on.sta"));
	ASSERT_EQ(run_to_status(m), 0);
	pokew(m, 0, 0x7777);
	ASSERT_TRUE(save_state(m, "off.sta"));
	ASSERT_TRUE(load_state(m, "on.sta"));
	EXPECT_EQ(state(m)->mac_overlay, 1);
	// Restoring mac_overlay alone would leave RAM mapped at 0, and the 0x7777 written there would
	// show. The ROM's long word proves the bank was set up again.
	EXPECT_EQ(peekl(m, 0), 0x00010000u) << "the ROM at 0 again";
	ASSERT_TRUE(load_state(m, "off.sta"));
	EXPECT_EQ(state(m)->mac_overlay, 0);
	EXPECT_EQ(peekw(m, 0), 0x7777) << "RAM at 0";
}

} // namespace
