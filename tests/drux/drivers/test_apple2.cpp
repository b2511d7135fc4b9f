// The Apple ][ family's machine core: the records and ROM sets, the memory
// map rebuilt from the soft switches, the I/O page, the disk glue, the
// language card and the Mockingboard. No Apple ROM is free: each test
// assembles a program of ours with ca65 into a ROM image of C000-FFFF,
// split under the record's file names, which runs from reset, stores what
// it reads at 0300 and sets 02FF to A5 when it is done.
#include "systest.h"

#include "drux/devices/appldriv.h"
#include "drux/devices/sonydriv.h"
#include "drux/drivers/apple2.h"
#include "drux/machine/ap2_slot.h"
#include "emu/cpuintrf.h"
#include "emu/emuopts.h"
#include "emu/inptport.h"
#include "emu/romload.h"
#include "emu/sound/ay8910.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

/* ----- ROM images and machines ----- */

// A 16 KB image of C000-FFFF: byte i reads 0x40 | page (i >> 8) | 0x80
// in the second bank, so that every page shows where it comes from; the
// program runs from F000, or from a copy at 0800 when it switches the
// ROM away, and the vectors point at it.
std::vector<uint8_t> rom_image(const std::string &body, int bank = 0, bool in_ram = false)
{
	const std::string end = "\n\tlda #$a5\n\tsta $02ff\ndone:\tjmp done\n";
	std::string source = "\t.setcpu \"6502\"\n\t.org $f000\nreset:\n\tsei\n\tcld\n\tldx #$ff\n\ttxs\n";
	if (in_ram)
		source += "\tldx #0\ncopy:\n\tlda $f100,x\n\tsta $0800,x\n\tlda $f200,x\n\tsta $0900,x\n"
		          "\tlda $f300,x\n\tsta $0a00,x\n\tlda $f400,x\n\tsta $0b00,x\n\tinx\n\tbne copy\n"
		          "\tjmp $0800\n\t.res $f100 - *, $ea\n\t.org $0800\n" + body + end +
		          "\t.res $fffa - $f100 - (* - $0800), $ea\n";
	else
		source += body + end + "\t.res $fffa - *, $ea\n";
	source += "\t.word reset, reset, reset\n";
	const std::vector<uint8_t> program = sys_assemble(ASM_6502, source, 0xf000);
	if (program.size() != 0x1000)
		return {};
	std::vector<uint8_t> image(0x4000);
	for (size_t i = 0; i < image.size(); i++)
		image[i] = uint8_t(0x40 | ((i >> 8) & 0x3f) | (bank << 7));
	std::copy(program.begin(), program.end(), image.begin() + 0x3000);
	return image;
}

uint8_t rom_marker(offs_t address, int bank = 0)
{
	return uint8_t(0x40 | ((address >> 8) & 0x3f) | (bank << 7));
}

std::vector<uint8_t> slice(const std::vector<uint8_t> &v, size_t from, size_t length)
{
	return std::vector<uint8_t>(v.begin() + ptrdiff_t(from), v.begin() + ptrdiff_t(from + length));
}

// The record's files cut from the image (for the 32 KB sets the image
// given twice, the second time with the program of bank 2).
std::map<std::string, std::vector<uint8_t>> rom_files(const std::string &system, const std::vector<uint8_t> &image,
                                                      const std::vector<uint8_t> &bank2 = {})
{
	std::map<std::string, std::vector<uint8_t>> files;
	auto split = [&](const std::vector<std::string> &names, size_t from) {
		for (size_t i = 0; i < names.size(); i++)
			files[names[i]] = slice(image, from + i * 0x800, 0x800);
	};
	if (system == "apple2")
		split({ "341-0016-00.d0", "", "341-0001-00.e0", "341-0002-00.e8", "341-0003-00.f0", "341-0004-00.f8" }, 0x1000);
	else if (system == "apple2p")
		split({ "341-0011.d0", "341-0012.d8", "341-0013.e0", "341-0014.e8", "341-0015.f0", "341-0020-00.f8" }, 0x1000);
	else if (system == "ace100")
		files["ace100.rom"] = slice(image, 0x1000, 0x3000);
	else if (system == "apple2e")
	{
		files["342-0135-b.64"] = slice(image, 0, 0x2000);
		files["342-0134-a.64"] = slice(image, 0x2000, 0x2000);
	}
	else if (system == "apple2ee")
	{
		files["342-0304-a.64"] = slice(image, 0, 0x2000);
		files["342-0303-a.64"] = slice(image, 0x2000, 0x2000);
	}
	else if (system == "apple2c")
		files["a2c.128"] = image;
	else if (system == "prav8c")
	{
		files["prom_cd.d46"] = slice(image, 0, 0x2000);
		files["prom_ef.d41"] = slice(image, 0x2000, 0x2000);
	}
	else if (system == "apple2cp")
	{
		std::vector<uint8_t> both = image;
		both.insert(both.end(), bank2.begin(), bank2.end());
		files["341-0625-a.256"] = both;
	}
	files.erase("");
	if (system != "apple2c" && system != "prav8c" && system != "apple2cp")
	{
		std::vector<uint8_t> prom(0x100);
		for (size_t i = 0; i < prom.size(); i++)
			prom[i] = uint8_t(0x60 + i);
		files["341-0027-a.p5"] = prom;
	}
	return files;
}

struct a2_setup
{
	std::string system = "apple2e";
	std::string body;
	std::string body2;    // the second bank's program, for the 32 KB sets
	sys_machine::option_list options;
	std::vector<sys_setup::medium> media;
	bool in_ram = false;
	std::function<void(test_machine &)> before;
};

sys_setup machine_setup(const a2_setup &a)
{
	sys_setup how;
	const std::vector<uint8_t> image = rom_image(a.body, 0, a.in_ram);
	if (image.empty())
		ADD_FAILURE() << "our program did not assemble";
	how.roms = rom_files(a.system, image, a.body2.empty() ? std::vector<uint8_t>() : rom_image(a.body2, 1, a.in_ram));
	how.options = a.options;
	how.media = a.media;
	how.before = a.before;
	return how;
}

apple2_common_state *state(sys_machine &m) { return apple2_common(m); }
uint8_t ram(sys_machine &m, uint32_t offset) { return state(m)->ram[offset]; }

// Runs the program until it sets 02FF to A5 (a few frames at most).
bool run_program(sys_machine &m, int frames = 30)
{
	for (int i = 0; i < frames; i++)
	{
		if (ram(m, 0x02ff) == 0xa5)
			return true;
		m.run_frames(1);
	}
	return ram(m, 0x02ff) == 0xa5;
}

#define BOOT_A2(m, ...)                                        \
	a2_setup setup_{ __VA_ARGS__ };                            \
	sys_machine m(setup_.system.c_str(), machine_setup(setup_)); \
	ASSERT_TRUE(run_program(m)) << "the program did not finish"

// ca65 lines storing the byte at an address at 0300 + n.
std::string record(const std::string &address, int n)
{
	char text[64];
	std::snprintf(text, sizeof(text), "\tlda %s\n\tsta $%04x\n", address.c_str(), 0x300 + n);
	return text;
}

/* ----- records ----- */

uint32_t region_size(const game_driver *driver, const char *tag)
{
	const rom_source *source = romsrc_first(driver, nullptr);
	for (const rom_entry *region = romrgn_first(driver, source); region != nullptr; region = romrgn_next(region))
		if (std::strcmp(ROMREGION_GETTAG(region), tag) == 0)
			return ROMREGION_GETLENGTH(region);
	return 0;
}

TEST(Apple2Records, TheFamilyWithItsRomRegions)
{
	// clang-format off
	const struct { const char *name, *parent, *compat, *description, *year, *maker; uint32_t flags, maincpu, gfx; } cases[] = {
		{ "apple2",   "0",       nullptr,  "Apple ][",                              "1977", "Apple Computer",    0x800, 0x4700,  0x800 },
		{ "apple2p",  "apple2",  nullptr,  "Apple ][+",                             "1979", "Apple Computer",    0x800, 0x4700,  0x800 },
		{ "prav82",   "apple2",  nullptr,  "Pravetz 82",                            "1982", "Pravetz",           0x800, 0x4700,  0x800 },
		{ "prav8m",   "apple2",  nullptr,  "Pravetz 8M",                            "1985", "Pravetz",           0x800, 0x4700,  0x800 },
		{ "apple2jp", "apple2",  nullptr,  "Apple ][j+",                            "1980", "Apple Computer",    0x800, 0x4700,  0x800 },
		{ "ace100",   "apple2",  nullptr,  "Franklin Ace 100",                      "1982", "Franklin Computer", 0x800, 0x4700,  0x800 },
		{ "apple2e",  "0",       "apple2", "Apple //e",                             "1983", "Apple Computer",    0x800, 0x4700, 0x2000 },
		{ "mprof3",   "apple2e", nullptr,  "Microprofessor III",                    "1983", "Multitech",         0x800, 0x4700, 0x2000 },
		{ "apple2ee", "apple2e", nullptr,  "Apple //e (enhanced)",                  "1985", "Apple Computer",    0x800, 0x4700, 0x2000 },
		{ "apple2ep", "apple2e", nullptr,  "Apple //e (Platinum)",                  "1987", "Apple Computer",    0x800, 0x4700, 0x2000 },
		{ "apple2c",  "0",       "apple2", "Apple //c",                             "1984", "Apple Computer",    0x800, 0x4000, 0x2000 },
		{ "prav8c",   "apple2c", nullptr,  "Pravetz 8C",                            "1989", "Pravetz",           0x800, 0x4000, 0x2000 },
		{ "las3000",  "apple2",  nullptr,  "Laser 3000",                            "1983", "Video Technology",  0x008, 0x8700,  0x800 },
		{ "laser128", "apple2c", nullptr,  "Laser 128 (rev 4)",                     "1987", "Video Technology",  0x008, 0x8700, 0x2000 },
		{ "las128ex", "apple2c", nullptr,  "Laser 128ex (rev 4a)",                  "1987", "Video Technology",  0x008, 0x8700, 0x2000 },
		{ "apple2c0", "apple2c", nullptr,  "Apple //c (UniDisk 3.5)",               "1985", "Apple Computer",    0x800, 0x8700, 0x2000 },
		{ "apple2c3", "apple2c", nullptr,  "Apple //c (Original Memory Expansion)", "1986", "Apple Computer",    0x800, 0x8700, 0x2000 },
		{ "apple2c4", "apple2c", nullptr,  "Apple //c (rev 4)",                     "1986", "Apple Computer",    0x008, 0x8700, 0x2000 },
		{ "apple2cp", "apple2c", nullptr,  "Apple //c Plus",                        "1988", "Apple Computer",    0x800, 0x8700, 0x2000 },
		{ "ivelultr", "apple2",  nullptr,  "Ivel Ultra",                            "1984", "Ivasim",            0x800, 0x4700, 0x2000 },
		{ "agat7",    "apple2",  nullptr,  "Agat-7",                                "1983", "Agat",              0x008, 0x10000, 0x800 },
		{ "agat9",    "apple2",  nullptr,  "Agat-9",                                "1984", "Agat",              0x008, 0x10000, 0x800 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *d = driver_find_by_name(c.name);
		ASSERT_NE(d, nullptr);
		EXPECT_STREQ(d->source_file, "src/drux/drivers/apple2.cpp");
		EXPECT_STREQ(d->parent, c.parent);
		if (c.compat == nullptr)
			EXPECT_EQ(d->compatible_with, nullptr);
		else
			EXPECT_STREQ(d->compatible_with, c.compat);
		EXPECT_STREQ(d->description, c.description);
		EXPECT_STREQ(d->year, c.year);
		EXPECT_STREQ(d->manufacturer, c.maker);
		EXPECT_EQ(d->flags, c.flags);
		EXPECT_EQ(region_size(d, "maincpu"), c.maincpu);
		EXPECT_EQ(region_size(d, "gfx1"), c.gfx);
	}
}

// The configuration each record builds: CPU, RAM sizes, drive controller
// and the cards in slots 0, 4 and 6.
TEST(Apple2Records, ConfigurationsAndPorts)
{
	// clang-format off
	const struct { const char *name, *cpu, *ram, *options, *fdc; bool repeat_key, reset_dip, keypad; } cases[] = {
		{ "apple2",   "M6502",  "64K",  "4K,8K,12K,16K,20K,24K,32K,36K,48K", "Apple FDC", true,  false, false },
		{ "apple2p",  "M6502",  "64K",  "16K,32K,48K",                       "Apple FDC", true,  true,  false },
		{ "ace100",   "M6502",  "64K",  "4K,8K,12K,16K,20K,24K,32K,36K,48K", "Apple FDC", false, false, false },
		{ "apple2e",  "M6502",  "128K", "64K",                               "Apple FDC", false, false, false },
		{ "mprof3",   "M6502",  "128K", nullptr,                             "Apple FDC", false, false, false },
		{ "apple2ee", "M65C02", "128K", "64K",                               "Apple FDC", false, false, false },
		{ "apple2ep", "M65C02", "128K", "64K",                               "Apple FDC", false, false, true  },
		{ "apple2c",  "M65C02", "128K", "64K",                               "Apple FDC", false, false, false },
		{ "apple2c0", "M65C02", "128K", "64K",                               "Apple IWM", false, false, false },
		{ "apple2cp", "M65C02", "128K", "64K",                               "Apple IWM", false, false, false },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *d = driver_find_by_name(c.name);
		ASSERT_NE(d, nullptr);
		machine_config *config = machine_config_build(d->machine_config);
		auto find = [&](const char *tag) {
			for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
				if (std::strcmp(dynstr_text(&device->tag), tag) == 0)
					return device;
			return static_cast<const device_config *>(nullptr);
		};
		const device_config *cpu = find("maincpu");
		ASSERT_NE(cpu, nullptr);
		EXPECT_EQ(cpu->clock, 1021800u);
		EXPECT_STREQ(cpu->name(), c.cpu);
		const ram_config *ram = static_cast<const ram_config *>(find(RAM_DEFAULT_TAG)->inline_config);
		EXPECT_STREQ(ram->default_size, c.ram);
		if (c.options == nullptr)
			EXPECT_EQ(ram->extra_options, nullptr);
		else
			EXPECT_STREQ(ram->extra_options, c.options);
		EXPECT_STREQ(find("fdc")->name(), c.fdc);
		for (const char *tag : { "langcard", "mockingboard", "slot_0", "slot_4", "slot_6", "ay8913.1", "ay8913.2",
		                         "a2speaker", "floppy0", "floppy1" })
			EXPECT_NE(find(tag), nullptr) << tag;
		EXPECT_EQ(find("slot_1"), nullptr);
		const apple2_slot_config *slot4 = static_cast<const apple2_slot_config *>(find("slot_4")->inline_config);
		EXPECT_STREQ(slot4->tag, "mockingboard");
		EXPECT_EQ(slot4->slotnum, 4);
		global_pool_free_object(config);

		// the port sets: the ][ keyboards repeat with REPT, the ][+ has the
		// reset switch, the Platinum its keypad
		sys_machine m(c.name, sys_setup());
		EXPECT_EQ(input_port_by_tag(m, "keyb_repeat") != nullptr, c.repeat_key);
		EXPECT_EQ(input_port_by_tag(m, "reset_dip") != nullptr, c.reset_dip);
		EXPECT_EQ(input_port_by_tag(m, "keypad_1") != nullptr, c.keypad);
		for (const char *tag : { "keyb_0", "keyb_6", "keyb_special", "joystick_1_x", "joystick_2_y", "joystick_buttons" })
			EXPECT_NE(input_port_by_tag(m, tag), nullptr) << tag;
	}
}

TEST(Apple2Records, TheIIStartsWithoutItsOptionalRom)
{
	temp_dir dir;
	const std::vector<uint8_t> image = rom_image("");
	ASSERT_FALSE(image.empty());
	std::map<std::string, std::vector<uint8_t>> files = rom_files("apple2", image);
	files.erase("341-0016-00.d0");
	files["a2.chr"] = std::vector<uint8_t>(0x800);
	files["341-0027-a.p5"] = std::vector<uint8_t>(0x100);
	for (const auto &f : files)
		ASSERT_TRUE(dir.write("apple2/" + f.first, std::string(f.second.begin(), f.second.end())));
	int status = -1;
	const std::string out = sys_drux(dir.path(), "apple2 -rompath . -video none -nosound -seconds_to_run 1",
	                                            &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_NE(out.find("OPTIONAL 341-0016-00.d0 NOT FOUND"), std::string::npos) << out;
	EXPECT_EQ(out.find("NOT FOUND (NO GOOD DUMP KNOWN)"), std::string::npos) << out;
}

/* ----- memory map ----- */

// The flags a 64 KB machine never takes, whatever the program writes; a
// 128 KB //e takes them all.
TEST(Apple2MemoryMap, SixtyFourKMachinesHaveNoAuxiliarySwitches)
{
	const std::string body = "\tsta $c001\n\tsta $c003\n\tsta $c005\n\tsta $c009\n\tsta $c00d\n" + record("$c018", 0) +
	                         record("$c013", 1) + record("$c014", 2) + record("$c016", 3) + record("$c01f", 4) +
	                         "\tsta $c000\n\tsta $c002\n\tsta $c004\n\tsta $c008\n\tsta $c00c\n";
	// clang-format off
	const struct { const char *system, *ramsize; uint8_t bit; } cases[] = {
		{ "apple2e", "128K", 0x80 },
		{ "apple2e", "64K",  0x00 },
		{ "apple2p", "64K",  0x00 },
		{ "apple2c", "128K", 0x80 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " " + c.ramsize);
		BOOT_A2(m, c.system, body, "", { { "ramsize", c.ramsize } });
		for (int i = 0; i < 5; i++)
			EXPECT_EQ(ram(m, 0x300 + i) & 0x80, c.bit) << i;
		EXPECT_EQ(state(m)->flags & 0x57, 0u);
	}
}

// RAM only as far as the RAM goes: with 48 KB up to BFFF (the language
// card's RAM is missing), with 16 KB up to 3FFF.
TEST(Apple2MemoryMap, SmallRamEndsWhereTheRamDoes)
{
	const std::string body = "\tlda #$5a\n\tsta $3fff\n\tsta $4000\n\tsta $bfff\n"
	                         "\tlda $c081\n\tlda #$a6\n\tsta $d000\n\tlda $c080\n" +
	                         record("$3fff", 0) + record("$4000", 1) + record("$bfff", 2) + record("$d000", 3) +
	                         "\tlda $c082\n";
	// clang-format off
	const struct { const char *ramsize; uint8_t at3fff, at4000, atbfff, atd000; } cases[] = {
		{ "64K", 0x5a, 0x5a, 0x5a, 0xa6 },
		{ "48K", 0x5a, 0x5a, 0x5a, 0x00 },
		{ "16K", 0x5a, 0x00, 0x00, 0x00 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.ramsize);
		BOOT_A2(m, "apple2p", body, "", { { "ramsize", c.ramsize } }, {}, true);
		EXPECT_EQ(ram(m, 0x300), c.at3fff);
		EXPECT_EQ(ram(m, 0x301), c.at4000);
		EXPECT_EQ(ram(m, 0x302), c.atbfff);
		EXPECT_EQ(ram(m, 0x303), c.atd000);
		EXPECT_EQ(state(m)->ram_size, druxram_parse_string(c.ramsize));
	}
}

// C300 shows the internal ROM unless SLOTC3ROM is set and INTCXROM clear;
// C100-C7FF show the slots (here the ROM region's tail: slot 6's PROM, zeros
// elsewhere) unless INTCXROM is set.
TEST(Apple2MemoryMap, SlotRomsAndTheInternalRom)
{
	const std::string body = record("$c300", 0) + record("$c100", 1) + record("$c600", 2) + "\tsta $c00b\n" +
	                         record("$c300", 3) + "\tsta $c007\n" + record("$c300", 4) + record("$c100", 5) +
	                         record("$c600", 6) + "\tsta $c00a\n" + record("$c300", 7) + "\tsta $c006\n";
	BOOT_A2(m, "apple2e", body);
	const uint8_t expected[8] = { rom_marker(0xc300), 0x00, 0x60, 0x00,
		                          rom_marker(0xc300), rom_marker(0xc100), rom_marker(0xc600), rom_marker(0xc300) };
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(ram(m, 0x300 + i), expected[i]) << i;
}

// prav8c's 16 KB region has no slot-ROM tail: its slot pages read the
// floating bus (the RAM's fill byte here), where the //e reads its PROM.
TEST(Apple2MemoryMap, NoTailReadsTheFloatingBus)
{
	for (const char *system : { "prav8c", "apple2e" })
	{
		SCOPED_TRACE(system);
		BOOT_A2(m, system, record("$c600", 0) + record("$c6ff", 1));
		const bool tail = std::string(system) == "apple2e";
		EXPECT_EQ(ram(m, 0x300), tail ? 0x60 : 0xcd);
		EXPECT_EQ(ram(m, 0x301), tail ? 0x5f : 0xcd);
	}
}

// A slot's ROM page makes it the owner of C800-CFFE; CFFF and any access
// to C000-C07F give the area back to the internal ROM.
TEST(Apple2MemoryMap, ExpansionRomOwner)
{
	const std::string body = record("$c800", 0) + "\tlda $c400\n" + record("$c800", 1) + "\tlda #4\n\tsta $0310\n"
	                         "\tlda $cfff\n" + record("$c800", 2) + "\tlda $c600\n" + record("$ce00", 3) +
	                         "\tlda $c070\n" + record("$ce00", 4) + "\tsta $c4ff\n" + "\tsta $cfff\n" +
	                         record("$cdff", 5) + "\tlda $c6ff\n" + "\tsta $c030\n" + record("$cdff", 6) +
	                         "\tlda $c100\n";
	BOOT_A2(m, "apple2e", body);
	// slot 4's Mockingboard and slot 6's controller have no expansion ROM
	const uint8_t expected[7] = { rom_marker(0xc800), 0x00, rom_marker(0xc800), 0x00, rom_marker(0xce00),
		                          rom_marker(0xcd00), rom_marker(0xcd00) };
	for (int i = 0; i < 7; i++)
		EXPECT_EQ(ram(m, 0x300 + i), expected[i]) << i;
	EXPECT_EQ(state(m)->c800_owner_slot, 1);
}

// The //c Plus's second ROM bank shows its 512-byte block at CE00-CFFE;
// the 16 KB //c has no second bank.
TEST(Apple2MemoryMap, PlusBlockInTheSecondBank)
{
	const std::string body = record("$ce00", 0) + "\tlda $c028\n" + record("$ce00", 1) +
	                         "\tlda #$77\n\tsta $ce00\n\tsta $cffe\n" + record("$ce00", 2) + record("$cffe", 3) +
	                         record("$d000", 4) + "\tlda $c028\n" + record("$ce00", 5) + "\tlda $c028\n" +
	                         record("$cffe", 6) + "\tlda $c028\n";
	// clang-format off
	const struct { const char *system; uint8_t values[7]; } cases[] = {
		{ "apple2cp", { rom_marker(0xce00), 0x00, 0x77, 0x77, rom_marker(0xd000, 1), rom_marker(0xce00), 0x77 } },
		{ "apple2c",  { rom_marker(0xce00), rom_marker(0xce00), rom_marker(0xce00), rom_marker(0xcf00),
		                rom_marker(0xd000), rom_marker(0xce00), rom_marker(0xcf00) } },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		BOOT_A2(m, c.system, body, body);
		for (int i = 0; i < 7; i++)
			EXPECT_EQ(ram(m, 0x300 + i), c.values[i]) << i;
		EXPECT_EQ(state(m)->flags & VAR_INTCXROM, VAR_INTCXROM) << "the //c starts with its internal ROM";
	}
}

// Writes to a slot's ROM page never reach the ROM region; a page past the
// end of a short tail reads the floating bus, not the bytes beyond.
TEST(Apple2MemoryMap, SlotRomTailIsReadOnlyAndEndsWithTheRegion)
{
	const std::string body = "\tlda #$99\n\tsta $c600\n\tsta $c105\n\tsta $c27f\n\tsta $c780\n" + record("$c600", 0) +
	                         record("$c105", 1) + record("$c27f", 2) + record("$c280", 3);
	a2_setup a;
	a.system = "apple2e";
	a.body = body;
	a.before = [](test_machine &t) {
		// a tail of one and a half pages, with markers past its end
		apple2_common_state *s = apple2_common(t);
		for (uint32_t i = 0; i < 0x300; i++)
			s->rom[s->rom_whole + i] = uint8_t(0x20 + i / 0x80);
		s->rom_size = s->rom_whole + 0x180;
	};
	sys_machine m(a.system.c_str(), machine_setup(a));
	ASSERT_TRUE(run_program(m));
	apple2_common_state *s = state(m);
	EXPECT_NE(ram(m, 0x300), 0x60) << "slot 6's PROM lies past the short tail";
	EXPECT_EQ(ram(m, 0x301), 0x20);
	EXPECT_EQ(ram(m, 0x302), 0x22);
	EXPECT_NE(ram(m, 0x303), 0x23) << "a byte past the tail";
	// no write reached the region
	EXPECT_EQ(s->rom[s->rom_whole + 0x005], 0x20);
	EXPECT_EQ(s->rom[s->rom_whole + 0x17f], 0x22);
	EXPECT_EQ(s->rom[s->rom_whole + 0x500], 0x60);
	EXPECT_EQ(s->rom[s->rom_whole + 0x680], 0x00);
}

/* ----- I/O page ----- */

// Only C030 toggles the speaker, by a read or a write; C031-C03F read the
// floating bus (here the RAM's fill byte CD).
TEST(Apple2IoPage, OnlyC030Clicks)
{
	std::string reads, writes;
	for (int a = 0xc031; a <= 0xc03f; a++)
	{
		char text[40];
		std::snprintf(text, sizeof(text), "\tlda $%04x\n", a);
		reads += text;
		std::snprintf(text, sizeof(text), "\tsta $%04x\n", a);
		writes += text;
	}
	// clang-format off
	const struct { const char *what; std::string body; int level; } cases[] = {
		{ "read C030",            "\tlda $c030\n",              1 },
		{ "write C030",           "\tsta $c030\n",              1 },
		{ "twice",                "\tlda $c030\n\tsta $c030\n", 0 },
		{ "read C031-C03F",       reads,                        0 },
		{ "write C031-C03F",      writes,                       0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		BOOT_A2(m, "apple2e", c.body + record("$c031", 0) + record("$c03f", 1));
		EXPECT_EQ(state(m)->speaker_state, c.level);
		EXPECT_EQ(ram(m, 0x300), 0xcd);
		EXPECT_EQ(ram(m, 0x301), 0xcd);
	}
}

// Only C070 restarts the paddle timers (12 us a step for X, 13 us for Y);
// all of C070-C07F read 0.
TEST(Apple2IoPage, OnlyC070RestartsThePaddles)
{
	std::string reads;
	for (int a = 0; a < 16; a++)
		reads += record("$c07" + std::string(1, "0123456789abcdef"[a]), a);
	for (bool restart : { false, true })
	{
		SCOPED_TRACE(restart ? "C070 last" : "C071-C07F");
		BOOT_A2(m, "apple2e", "\tlda $c000\n" + reads.substr(reads.find("\tsta $0300\n") + 11) +
		                          (restart ? "\tsta $c070\n" : ""));
		apple2_common_state *s = state(m);
		for (int a = 1; a < 16; a++)
			EXPECT_EQ(ram(m, uint32_t(0x300 + a)), 0x00) << a;
		if (!restart)
		{
			EXPECT_TRUE(attotime_compare(s->joystick_x1_time, attotime_zero) == 0);
			EXPECT_TRUE(attotime_compare(s->joystick_y2_time, attotime_zero) == 0);
			continue;
		}
		// the joysticks rest at 0x80
		const double x1 = attotime_to_double(s->joystick_x1_time), y1 = attotime_to_double(s->joystick_y1_time);
		EXPECT_NEAR((y1 - x1) * 1e6, 128.0, 1e-6);
		EXPECT_TRUE(attotime_compare(s->joystick_x1_time, s->joystick_x2_time) == 0);
		EXPECT_TRUE(attotime_compare(s->joystick_y1_time, s->joystick_y2_time) == 0);
	}
}

// C019 bit 7 is 0 during VBLANK: a program that waits for each edge stops
// inside the phase it waited for.
TEST(Apple2IoPage, C019ShowsVblank)
{
	for (bool to_vblank : { true, false })
	{
		SCOPED_TRACE(to_vblank ? "wait for VBLANK" : "wait for the picture");
		const std::string body = to_vblank ? "w1:\tbit $c019\n\tbpl w1\nw2:\tbit $c019\n\tbmi w2\n"
		                                   : "w1:\tbit $c019\n\tbmi w1\nw2:\tbit $c019\n\tbpl w2\n";
		a2_setup a;
		a.body = body;
		sys_machine m(a.system.c_str(), machine_setup(a));
		for (int i = 0; i < 100000 && ram(m, 0x2ff) != 0xa5; i++)
			m.run_cycles(8);
		ASSERT_EQ(ram(m, 0x2ff), 0xa5);
		EXPECT_EQ(video_screen_get_vblank(m->primary_screen) != 0, to_vblank);
	}
}

// A debugger read anywhere in C000-C0FF (or CFFF) returns 0 and leaves the
// strobe, the switches, the speaker, the paddles and the C800 owner alone.
TEST(Apple2IoPage, DebuggerReadsChangeNothing)
{
	BOOT_A2(m, "apple2e", "\tlda $c070\n\tlda $c030\n\tsta $c001\n\tlda $c055\n\tlda $c400\n");
	apple2_common_state *s = state(m);
	s->keyboard.strobe = 1;
	s->keyboard.keydata = 0x41;
	const apple2_common_state before = *s;
	address_space *space = m.program();
	space->debugger_access = 1;
	int nonzero = 0;
	for (offs_t a = 0xc000; a <= 0xc0ff; a++)
		nonzero += memory_read_byte_8le(space, a) != 0;
	memory_read_byte_8le(space, 0xcfff);
	space->debugger_access = 0;
	EXPECT_EQ(nonzero, 0);
	EXPECT_EQ(s->keyboard.strobe, 1);
	EXPECT_EQ(s->flags, before.flags);
	EXPECT_EQ(s->flags & (VAR_80STORE | VAR_PAGE2), VAR_80STORE | VAR_PAGE2);
	EXPECT_EQ(s->speaker_state, before.speaker_state);
	EXPECT_TRUE(attotime_compare(s->joystick_x1_time, before.joystick_x1_time) == 0);
	EXPECT_EQ(s->c800_owner_slot, 4);
	// the same reads by the program do change them; C010 gives the key
	EXPECT_EQ(memory_read_byte_8le(space, 0xc010) & 0x7f, 0x41);
	EXPECT_EQ(s->keyboard.strobe, 0);
	EXPECT_EQ(s->c800_owner_slot, -1);
}

/* ----- keyboard ----- */

// ace100 runs the ][ configuration with the //e ports: the //e key table
// and RESET only with Control; the ][ resets on RESET alone.
TEST(Apple2Keyboard, Ace100HasTheIIeTableAndControlReset)
{
	const std::string body = "\tinc $0310\n\tlda #$a5\n\tsta $02ff\npoll:\n\tlda $c000\n\tbpl poll\n\tsta $0300\n"
	                         "\tsta $c010\n\tjmp poll\n";
	// clang-format off
	const struct { const char *system; uint8_t minus; bool reset_alone; } cases[] = {
		{ "ace100", 0xad, false },
		{ "apple2", 0xba, true },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		BOOT_A2(m, c.system, body);
		const uint8_t resets = ram(m, 0x310);
		m.press(ITEM_ID_MINUS);
		m.run_frames(3);
		m.release_all();
		m.run_frames(3);
		EXPECT_EQ(ram(m, 0x300), c.minus);
		m.press(ITEM_ID_F12);
		m.run_frames(3);
		m.release_all();
		m.run_frames(3);
		EXPECT_EQ(ram(m, 0x310), uint8_t(resets + (c.reset_alone ? 1 : 0))) << "RESET alone";
		m.press(ITEM_ID_LCONTROL);
		m.press(ITEM_ID_F12);
		m.run_frames(3);
		m.release_all();
		m.run_frames(3);
		EXPECT_EQ(ram(m, 0x310), uint8_t(resets + (c.reset_alone ? 2 : 1))) << "Control and RESET";
	}
}

/* ----- disk glue ----- */

const floppy_config glue_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                FLOPPY_STANDARD_5_25_DSDD80, nullptr, 0 };

MCONFIG_START(glue_525_tokens)
	MCONFIG_DRIVER_DATA(apple2_state::alloc)
	MCONFIG_FLOPPY_APPLE_ADD("floppy0", glue_floppy, 15, 16)
	MCONFIG_FLOPPY_APPLE_ADD("floppy1", glue_floppy, 15, 16)
MCONFIG_END

MCONFIG_START(glue_mixed_tokens)
	MCONFIG_DRIVER_DATA(apple2_state::alloc)
	MCONFIG_FLOPPY_APPLE_ADD("floppy0", glue_floppy, 15, 16)
	MCONFIG_FLOPPY_SONY_ADD("floppy1", glue_floppy)
MCONFIG_END

// Bit 6 of the disk register sends the controller to the 3.5-inch drives:
// with none, data and status read 0 and the 5.25-inch drives stay off;
// clearing it turns the 3.5-inch drives off at the next enable.
TEST(Apple2DiskGlue, TheDiskRegisterChoosesTheDrives)
{
	const applefdc_interface &intf = apple2_fdc_interface;
	struct core_options_in_force
	{
		options_set *options = core_options_create(nullptr);
		core_options_in_force() { set_core_options(options); }
		~core_options_in_force()
		{
			set_core_options(nullptr);
			options_free(options);
		}
	} options;
	{
		test_machine machine{ glue_525_tokens };
		machine.boot();
		image_init(machine);
		running_device *fdc = machine.device("floppy0");
		apple2_iwm_setdiskreg(machine, 0xff);
		EXPECT_EQ(apple2_iwm_getdiskreg(machine), 0xc0);
		intf.set_enable_lines(fdc, 1);
		EXPECT_EQ(apple2_common(machine)->enable_mask_525, 0);
		EXPECT_EQ(intf.read_data(fdc), 0x00);
		EXPECT_EQ(intf.read_status(fdc), 0);
		apple2_iwm_setdiskreg(machine, 0x00);
		intf.set_enable_lines(fdc, 1);
		EXPECT_EQ(apple2_common(machine)->enable_mask_525, 1);
		EXPECT_EQ(intf.read_data(fdc), 0xff) << "an empty drive";
		EXPECT_EQ(intf.read_status(fdc), 1) << "an empty drive counts as protected";
	}
	{
		test_machine machine{ glue_mixed_tokens };
		machine.boot();
		image_init(machine);
		running_device *fdc = machine.device("floppy0");
		apple2_iwm_setdiskreg(machine, 0x40);
		intf.set_enable_lines(fdc, 1);
		EXPECT_EQ(apple2_common(machine)->enable_mask_525, 0);
		EXPECT_EQ(sony_read_status(fdc), 0) << "the 3.5-inch drive is enabled";
		apple2_iwm_setdiskreg(machine, 0x00);
		intf.set_enable_lines(fdc, 1);
		EXPECT_EQ(apple2_common(machine)->enable_mask_525, 1);
		EXPECT_EQ(sony_read_status(fdc), 1) << "the 3.5-inch drive is off";
	}
}

// A program reads disk bytes through slot 6 while the register selects the
// 5.25-inch drives, and 0 while it selects the missing 3.5-inch ones.
TEST(Apple2DiskGlue, SlotSixReadsTheDiskOnlyWithBitSixClear)
{
	std::string body = "\tlda $c0e9\n\tlda $c0ea\n\tlda $c0ee\n";
	for (int i = 0; i < 8; i++)
		body += record("$c0ec", i);
	body += "\tlda $c0ed\n" + record("$c0ee", 8) + "\tlda $c0e8\n";
	for (uint8_t reg : { 0x00, 0x40 })
	{
		SCOPED_TRACE(reg);
		a2_setup a;
		a.body = body;
		a.media = { { "flop1", "disk.dsk", std::string(143360, '\x5a') } };
		a.before = [reg](test_machine &t) { apple2_iwm_setdiskreg(t, reg); };
		sys_machine m(a.system.c_str(), machine_setup(a));
		ASSERT_TRUE(run_program(m));
		int nonzero = 0;
		for (int i = 0; i < 8; i++)
			nonzero += ram(m, uint32_t(0x300 + i)) != 0;
		EXPECT_EQ(nonzero != 0, reg == 0x00);
		EXPECT_EQ(ram(m, 0x308) & 0x80, 0x00) << "not protected";
		EXPECT_EQ(state(m)->enable_mask_525, reg == 0x00 ? 1 : 0);
	}
}

// Sector dumps cut short or too long are refused with the format's error.
TEST(Apple2DiskGlue, CutAndOverlongImagesAreRefused)
{
	temp_dir dir;
	const std::vector<uint8_t> image = rom_image("");
	ASSERT_FALSE(image.empty());
	for (const auto &f : rom_files("apple2e", image))
		ASSERT_TRUE(dir.write("apple2e/" + f.first, std::string(f.second.begin(), f.second.end())));
	// clang-format off
	const struct { const char *file; size_t length; bool loads; } cases[] = {
		{ "good.dsk",  143360, true },
		{ "short.dsk", 143359, false },
		{ "long.dsk",  143361, false },
		{ "short.po",  1000,   false },
		{ "good.nib",  232960, true },
		{ "short.nib", 232959, false },
		{ "empty.do",  0,      false },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file);
		ASSERT_TRUE(dir.write(c.file, std::string(c.length, '\x96')));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("apple2e -rompath . -flop1 ") +
		                                                c.file + " -video none -nosound -nothrottle -seconds_to_run 1",
		                                            &status);
		EXPECT_EQ(status == 0, c.loads) << out;
		EXPECT_EQ(out.find("failed: Invalid image") == std::string::npos, c.loads) << out;
	}
}

/* ----- language card ----- */

TEST(Apple2LanguageCard, SwitchesReadsAndWrites)
{
	// clang-format off
	const struct { const char *step; uint8_t value; } steps[] = {
		{ "\tlda $c082\n\tlda #$11\n\tsta $d000\n",    rom_marker(0xd000) },   // ROM, writes off
		{ "",                                            0x00 },                 // C012: ROM reads
		{ "\tlda $c081\n\tlda #$22\n\tsta $d000\n",    rom_marker(0xd000) },   // one odd access: writes on
		{ "\tlda $c080\n",                               0x22 },                 // RAM, bank 2
		{ "",                                            0x80 },                 // C011: bank 2
		{ "",                                            0x80 },                 // C012: RAM reads
		{ "\tlda #$33\n\tsta $d000\n",                   0x22 },                 // C080: writes off
		{ "\tlda $c08b\n\tlda #$44\n\tsta $d000\n",    0x44 },                 // bank 1, RAM, writes on
		{ "",                                            0x00 },                 // C011: bank 1
		{ "\tlda $c088\n\tlda #$55\n\tsta $d000\n",    0x44 },                 // bank 1, RAM, writes off
		{ "\tlda $c083\n",                               0x22 },                 // bank 2 again
		{ "\tlda #$66\n\tsta $e000\n\tlda $c08a\n",    rom_marker(0xe000) },   // ROM, writes off
		{ "\tlda $c089\n\tlda #$77\n\tsta $d000\n\tlda $c088\n", 0x77 },       // C089: writes on, bank 1
		{ "",                                            0x66 },                 // E000 is in both banks
		{ "\tsta $c08a\n",                               rom_marker(0xd000) },   // writes switch the card too
	};
	// clang-format on
	const char *read_at[] = { "$d000", "$c012", "$d000", "$d000", "$c011", "$c012", "$d000", "$d000", "$c011",
		                      "$d000", "$d000", "$e000", "$d000", "$e000", "$d000" };
	std::string body;
	for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); i++)
		body += steps[i].step + record(read_at[i], int(i));
	for (const char *system : { "apple2p", "apple2e" })
	{
		SCOPED_TRACE(system);
		BOOT_A2(m, system, body, "", {}, {}, true);
		for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); i++)
		{
			const uint8_t got = ram(m, uint32_t(0x300 + i));
			EXPECT_EQ(std::strncmp(read_at[i], "$c0", 3) == 0 ? (got & 0x80) : got, steps[i].value) << "step " << i;
		}
	}
}

/* ----- Mockingboard ----- */

const uint8_t *ay_registers(sys_machine &m, const char *tag)
{
	return static_cast<ay8910_context *>(machine_find_device(m, tag)->token)->regs;
}

// Register, then 7 at offset 0 to select it; value, then 6 to write it:
// through C400/C401 and the I/O positions for the first chip, C480/C481
// for the second; 0 at offset 0 resets that chip alone.
TEST(Apple2Mockingboard, BothChipsThroughTheWindow)
{
	auto write = [](const char *latch, const char *command, int reg, int value) {
		char text[160];
		std::snprintf(text, sizeof(text), "\tlda #%d\n\tsta %s\n\tlda #7\n\tsta %s\n\tlda #%d\n\tsta %s\n\tlda #6\n\tsta %s\n",
		              reg, latch, command, value, latch, command);
		return std::string(text);
	};
	const std::string writes = write("$c401", "$c400", 2, 0x5a) + write("$c481", "$c480", 8, 0x0f) +
	                           write("$c0c1", "$c0c0", 9, 0x0b) + write("$c481", "$c480", 0, 0x7c) + record("$c401", 0) +
	                           record("$c481", 1);
	for (bool reset : { false, true })
	{
		SCOPED_TRACE(reset ? "then reset the first chip" : "");
		BOOT_A2(m, "apple2e", writes + (reset ? "\tlda #0\n\tsta $c400\n" : ""));
		const uint8_t *first = ay_registers(m, "ay8913.1");
		const uint8_t *second = ay_registers(m, "ay8913.2");
		EXPECT_EQ(first[2], reset ? 0x00 : 0x5a);
		EXPECT_EQ(first[9], reset ? 0x00 : 0x0b);
		EXPECT_EQ(first[8], 0x00);
		EXPECT_EQ(second[8], 0x0f);
		EXPECT_EQ(second[0], 0x7c);
		EXPECT_EQ(second[2], 0x00);
		EXPECT_EQ(ram(m, 0x300), 0x00);
		EXPECT_EQ(ram(m, 0x301), 0x00);
	}
}

} // namespace
