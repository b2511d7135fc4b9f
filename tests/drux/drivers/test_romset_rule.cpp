// What a record's start needs of its ROM set, through the whole program:
// the records on free firmware, and those that run without a BIOS, a kanji
// ROM, a filing system other than the default one or a peripheral's ROMs,
// start with only what they need; every record started from an empty ROM
// path refuses (exit code 2) naming each file it cannot run without, and
// names an optional one only in the one "OPTIONAL ... NOT FOUND" line.
#include "emu/driver.h"
#include "emu/mconfig.h"
#include "emu/respool.h"
#include "emu/romload.h"

#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

const std::string opense = "/usr/share/spectrum-roms/opense.rom";
const std::string stub = "/usr/share/spectrum-roms/opense-stub.rom";
const std::string cbios = "/usr/share/cbios/";
const std::string openroms = "/usr/share/open-roms/C64/";

std::string read_file(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

int exit_code(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The files of a record's ROM set: those its start cannot do without (not
// optional, of the BIOS alternative its default selects, not a file of a
// peripheral the machine runs without) and the optional ones.
struct rom_needs
{
	std::vector<std::string> required, optional;
};

rom_needs needs_of(const game_driver *driver)
{
	rom_needs needs;
	machine_config *config = machine_config_build(driver->machine_config);
	for (const rom_source *source = romsrc_first(driver, config); source != nullptr;
	     source = romsrc_next(driver, config, source))
	{
		bool peripheral = false;
		for (const rom_entry *region = romrgn_first(driver, source); region != nullptr; region = romrgn_next(region))
			peripheral = peripheral || (ROMREGION_GETFLAGS(region) & ROMREGION_PERIPHERAL) != 0;
		if (peripheral)
			continue;
		const uint32_t bios = uint32_t(romload_source_bios(driver, source, ""));
		for (const rom_entry *region = romrgn_first(driver, source); region != nullptr; region = romrgn_next(region))
			for (const rom_entry *rom = romfile_first(region); rom != nullptr; rom = romfile_next(rom))
			{
				const uint32_t entrybios = ROM_GETBIOSFLAGS(rom);
				if (entrybios != 0 && entrybios != bios)
					continue;
				const std::string name = std::string(ROM_GETNAME(rom)) + (ROMREGION_ISDISKDATA(region) ? ".chd" : "");
				(ROM_ISOPTIONAL(rom) ? needs.optional : needs.required).push_back(name);
			}
	}
	global_pool_free_object(config);
	return needs;
}

// The lines of the program's output that say a file is missing.
std::set<std::string> missing_lines(const std::string &out)
{
	std::set<std::string> lines;
	std::istringstream in(out);
	std::string line;
	while (std::getline(in, line))
		if (line.find(" NOT FOUND") != std::string::npos)
			lines.insert(line);
	return lines;
}

std::string run(const temp_dir &dir, const std::string &args, int *status)
{
	return outside_tool_output("cd '" + dir.path() + "' && '" DRUX_PROGRAM "' " + args +
	                               " -rompath roms -video none -nosound -seconds_to_run 1 </dev/null 2>&1",
	                           status);
}

/* ----- records that start on what they have ----- */

// A file of the set: its bytes from a path, or zeros of a length (a stand-in
// for a file the record needs that no free package gives).
struct given_file
{
	std::string name, path;
	size_t      zeros = 0;
};

// A Master System cartridge: its code at 0 jumps to 0x100, where the
// debugger's breakpoint says that the console runs it.
std::string sms_cartridge()
{
	std::string rom(0x8000, '\0');
	const char code[] = { '\xf3', '\x31', '\xf0', '\xdf', '\xc3', '\x00', '\x01' };   // di; ld sp,0dff0h; jp 100h
	rom.replace(0, sizeof(code), code, sizeof(code));
	rom[0x100] = '\x18';   // jr $
	rom[0x101] = '\xfe';
	rom.replace(0x7ff0, 8, "TMR SEGA");
	return rom;
}

struct start_row
{
	const char *            record;
	std::vector<given_file> files;
	bool                    cartridge;   // a Master System cartridge that must run
	const char *            absent;      // named in the OPTIONAL line
};

std::vector<given_file> files_128k(const std::vector<std::string> &names)
{
	std::vector<given_file> files;
	for (size_t i = 0; i < names.size(); i++)
		files.push_back({ names[i], (i & 1) ? opense : stub });
	return files;
}

std::vector<given_file> c64_files()
{
	return { { "901226-01.bin", openroms + "basic" }, { "901227-03.bin", openroms + "kernal" },
	         { "901225-01.bin", openroms + "chargen" } };
}

class RomSetStart : public testing::TestWithParam<start_row>
{
};

TEST_P(RomSetStart, StartsWithWhatItNeeds)
{
	const start_row &row = GetParam();
	for (const given_file &file : row.files)
		if (!file.path.empty())
		{
			REQUIRE_OUTSIDE_TOOL("test -f '" + file.path + "'", "the free firmware packages (opense-basic, cbios, open-roms)");
		}
	temp_dir dir;
	ASSERT_TRUE(dir.write("roms/.keep", ""));
	for (const given_file &file : row.files)
		ASSERT_TRUE(dir.write(std::string("roms/") + row.record + "/" + file.name,
		                      file.path.empty() ? std::string(file.zeros, '\0') : read_file(file.path)));
	std::string args = row.record;
	if (row.cartridge)
	{
		ASSERT_TRUE(dir.write("test.sms", sms_cartridge()));
		ASSERT_TRUE(dir.write("check.cmd", "bpset 100,1,{print 4321; quit}\ngo\ngo\n"));
		args += " -cart test.sms -debug -debugscript check.cmd";
	}
	int status = 0;
	const std::string out = run(dir, args, &status);
	EXPECT_EQ(exit_code(status), 0) << out;
	EXPECT_EQ(out.find("ERROR"), std::string::npos) << out;
	if (row.cartridge)
	{
		EXPECT_NE(out.find("\n4321\nExited via the debugger"), std::string::npos) << "the cartridge ran\n" << out;
	}
	// nothing said missing but in the one line of optional files
	size_t optional_lines = 0;
	for (const std::string &line : missing_lines(out))
	{
		const bool optional = line.rfind("OPTIONAL ", 0) == 0;
		EXPECT_TRUE(optional || line.find(": starting without the ") != std::string::npos) << line;
		optional_lines += optional;
		if (optional)
		{
			EXPECT_NE(line.find(std::string(" ") + row.absent), std::string::npos) << line;
		}
	}
	EXPECT_EQ(optional_lines, row.absent[0] != 0 ? 1u : 0u) << out;
}

// clang-format off
const start_row start_rows[] = {
	// free firmware: opense-basic (the 128K family through its stub), cbios, open-roms
	{ "spectrum", { { "spectrum.rom", opense } }, false, "" },
	{ "spec128",  files_128k({ "zx128_0.rom", "zx128_1.rom" }), false, "" },
	{ "specpls2", files_128k({ "zxp2_0.rom", "zxp2_1.rom" }), false, "" },
	{ "specpl2a", files_128k({ "p2a41_0.rom", "p2a41_1.rom", "p2a41_2.rom", "p2a41_3.rom" }), false, "" },
	{ "specpls3", files_128k({ "pl3-0.rom", "pl3-1.rom", "pl3-2.rom", "pl3-3.rom" }), false, "" },
	{ "pentagon", files_128k({ "128p-0.rom", "128p-1.rom" }), false, "trd503.rom" },
	{ "c64",      c64_files(), false, "" },
	{ "c64pal",   c64_files(), false, "" },
	{ "msx",      { { "msx.rom", cbios + "cbios_main_msx1.rom" } }, false, "" },
	{ "msx2",     { { "msx2.rom", cbios + "cbios_main_msx2.rom" }, { "msx2ext.rom", cbios + "cbios_sub.rom" } },
	              false, "disk.rom" },
	{ "msx2p",    { { "msx2p.rom", cbios + "cbios_main_msx2+.rom" }, { "msx2pext.rom", cbios + "cbios_sub.rom" } },
	              false, "msx2pkfn.rom" },
	// consoles that start their cartridge without a BIOS
	{ "sms",      {}, true, "alexkidd.rom" },
	{ "sms1",     {}, true, "bios13.rom" },
	{ "sms1pal",  {}, true, "bios13.rom" },
	{ "smsj",     {}, true, "jbios21.rom" },
	{ "smspal",   {}, true, "alexkidd.rom" },
	{ "sms2kr",   {}, true, "akbioskr.rom" },
	// stand-ins of the files they need: without the other filing systems and
	// the Z80 second processor, without The Voice's ROMs
	{ "bbcb",     { { "basic2.rom", "", 0x4000 }, { "os12.rom", "", 0x4000 }, { "dfs09.rom", "", 0x2000 } },
	              false, "torchz80_094.bin" },
	{ "odyssey2", { { "o2bios.rom", "", 0x400 } }, false, "sp0256b-019.bin" },
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Records, RomSetStart, testing::ValuesIn(start_rows),
                         [](const testing::TestParamInfo<start_row> &info) { return std::string(info.param.record); });

/* ----- every record from an empty ROM path ----- */

class RomSetRefusal : public testing::TestWithParam<std::string>
{
};

TEST_P(RomSetRefusal, NamesEachFileItNeeds)
{
	const game_driver *driver = driver_find_by_name(GetParam().c_str());
	ASSERT_NE(driver, nullptr);
	const rom_needs needs = needs_of(driver);
	temp_dir dir;
	ASSERT_TRUE(dir.write("roms/.keep", ""));
	int status = 0;
	const std::string out = run(dir, driver->name, &status);
	const std::set<std::string> lines = missing_lines(out);
	if (needs.required.empty())
		EXPECT_NE(exit_code(status), 2) << out;
	else
	{
		EXPECT_EQ(exit_code(status), 2) << out;
		for (const std::string &name : needs.required)
			EXPECT_TRUE(lines.count(name + " NOT FOUND") != 0 || lines.count(name + " NOT FOUND (NO GOOD DUMP KNOWN)") != 0)
			    << name << "\n" << out;
	}
	const std::set<std::string> required(needs.required.begin(), needs.required.end());
	for (const std::string &name : needs.optional)
		EXPECT_TRUE(required.count(name) != 0 ||
		            (lines.count(name + " NOT FOUND") == 0 && lines.count(name + " NOT FOUND (NO GOOD DUMP KNOWN)") == 0))
		    << name << " is optional\n" << out;
}

std::vector<std::string> record_names()
{
	std::vector<std::string> names;
	for (int i = 0; driver_list[i] != nullptr; i++)
		if (driver_list[i]->machine_config != nullptr)
			names.push_back(driver_list[i]->name);
	return names;
}

INSTANTIATE_TEST_SUITE_P(Records, RomSetRefusal, testing::ValuesIn(record_names()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

} // namespace
