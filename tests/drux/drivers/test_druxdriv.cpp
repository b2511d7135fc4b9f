// The program's driver list: every system's source file, and the source file
// of every device its machine configuration adds, is a file of this tree, so
// that -listsource and -listdevices name files that exist; and every record,
// as the program lists it: -validate passes, -listxml is valid against its
// own document type (xmllint) and -listroms lists the record's set. A new
// record is a new row of these tables by itself.
#include "emu/devintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/mconfig.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/rendfont.h"
#include "emu/runloop.h"
#include "emu/ui.h"
#include "lib/util/unicode.h"

#include "inputfields.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <vector>

namespace {

bool is_file(const std::string &name)
{
	struct stat st;
	const std::string path = std::string(DRUX_SOURCE_ROOT) + "/" + name;
	return !name.empty() && name[0] != '/' && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The sound chips name their source without its ".cpp" ("src/emu/sound/ay8910").
bool is_source_file(const std::string &name)
{
	return is_file(name) || is_file(name + ".cpp");
}

TEST(DriverList, SystemsAndTheirDevicesNameFilesThatExist)
{
	std::vector<const game_driver *> drivers = { &empty_driver };
	for (int i = 0; driver_list[i] != nullptr; i++)
		drivers.push_back(driver_list[i]);

	std::set<std::string> device_names;
	for (const game_driver *driver : drivers)
	{
		EXPECT_TRUE(is_source_file(driver->source_file)) << driver->name << ": " << driver->source_file;
		machine_config *config = machine_config_build(driver->machine_config);
		for (const device_config *device = config->devicelist.head; device != nullptr; device = device->next)
		{
			device_names.insert(device->name());
			EXPECT_TRUE(is_source_file(device->source_file()))
				<< driver->name << ": device " << device->name() << " names " << device->source_file();
		}
		global_pool_free_object(config);
	}
	// the walk reached the systems' CPUs, screens, sound and media devices
	EXPECT_GE(device_names.size(), 5u);
}

TEST(DriverList, RecordsValidate)
{
	int status = -1;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	EXPECT_EQ(status, 0) << out;
}

// Every input name of every record is drawn with glyphs the built-in
// interface font has, itself or spelt out where the font lacks one.
TEST(DriverList, InputNamesDrawWithTheInterfaceFont)
{
	render_font *font = render_font_alloc(nullptr);
	dynstr out;
	dynstr_init(&out);
	std::set<std::string> spelt;
	for (int i = 0; driver_list[i] != nullptr; i++)
	{
		const game_driver *driver = driver_list[i];
		if (driver->ipt == nullptr)
			continue;
		tagged_list<input_port_config> ports;
		char errorbuf[1024] = "";
		ASSERT_NO_THROW(input_port_list_init(ports, driver->ipt, errorbuf, sizeof(errorbuf))) << driver->name;
		for (const input_port_config *port = ports.head; port != nullptr; port = port->next)
			for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
			{
				if (field->name == nullptr)
					continue;
				const char *text = ui_readable_text(font, field->name, &out);
				EXPECT_EQ(font_lacks(font, text), "") << driver->name << ": " << field->name;
				if (std::strcmp(text, field->name) != 0)
					spelt.insert(std::string(driver->name) + ": " + field->name + " as " + text);
			}
	}
	// the SC-3000's cursor keys and its pi key
	for (const char *row : { "sc3000: \xe2\x86\x91 as Up", "sc3000: \xe2\x86\x93 as Down", "sc3000: \xe2\x86\x90 as Left",
	                         "sc3000: \xe2\x86\x92 as Right", "sc3000: \xcf\x80 as Pi" })
		EXPECT_EQ(spelt.count(row), 1u) << row;
	dynstr_destroy(&out);
	render_font_free(font);
}

// A record that needs files does not start from an empty directory, whether
// or not a checksum of its files is known: the start lists the missing files,
// then the places searched, and ends with the required-files error (exit 2).
TEST(DriverRomSets, EmptyDirectoryRefusesEachRecordThatNeedsAFile)
{
	// clang-format off
	const struct { const char *system, *file; } cases[] = {
		// every file without a known dump
		{ "zx81", "zx81b.rom NOT FOUND (NO GOOD DUMP KNOWN)" }, { "spec128", " NOT FOUND (NO GOOD DUMP KNOWN)" },
		{ "a7800", " NOT FOUND (NO GOOD DUMP KNOWN)" },         { "msx", " NOT FOUND (NO GOOD DUMP KNOWN)" },
		{ "bbcb", "os12.rom NOT FOUND (NO GOOD DUMP KNOWN)" },
		// files with checksums
		{ "c64", "901227-03.bin NOT FOUND" },                   { "snes", "spc700.rom NOT FOUND" },
	};
	// clang-format on
	temp_dir dir;
	ASSERT_TRUE(dir.write("roms/.keep", ""));
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		int status = 0;
		const std::string out = outside_tool_output("cd '" + dir.path() + "' && '" DRUX_PROGRAM "' " + c.system +
		                                                " -rompath 'roms;other' -video none -nosound -seconds_to_run 1 2>&1",
		                                            &status);
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << out;
		EXPECT_NE(out.find(c.file), std::string::npos) << out;
		const std::string searched = std::string("Searched: roms/") + c.system + "/, roms/" + c.system + ".zip";
		const size_t at = out.find(searched);
		ASSERT_NE(at, std::string::npos) << out;
		EXPECT_NE(out.find(std::string(", other/") + c.system + "/, other/" + c.system + ".zip", at), std::string::npos)
		    << out;
		EXPECT_EQ(out.find("Searched:", at + 1), std::string::npos) << "said once";
		EXPECT_NE(out.find("ERROR: required files are missing, the system cannot be run.", at), std::string::npos) << out;
	}
}

// -verifyroms counts a set with a missing file as bad, known dump or not.
TEST(DriverRomSets, VerifyCountsASetWithAMissingFileAsBad)
{
	temp_dir dir;
	const game_driver *msx = nullptr;
	for (int i = 0; driver_list[i] != nullptr; i++)
		if (std::string(driver_list[i]->name) == "msx2")
			msx = driver_list[i];
	ASSERT_NE(msx, nullptr);
	_machine_config *config = machine_config_build(msx->machine_config);
	std::vector<std::string> files;
	for (const rom_source *source = romsrc_first(msx, config); source != nullptr; source = romsrc_next(msx, config, source))
		for (const rom_entry *region = romrgn_first(msx, source); region != nullptr; region = romrgn_next(region))
			for (const rom_entry *rom = romfile_first(region); rom != nullptr; rom = romfile_next(rom))
				files.push_back(ROM_GETNAME(rom));
	global_pool_free_object(config);
	ASSERT_GE(files.size(), 2u);
	for (size_t i = 1; i < files.size(); i++)
		ASSERT_TRUE(dir.write("roms/msx2/" + files[i], "x"));
	int status = 0;
	const std::string out =
	    outside_tool_output("cd '" + dir.path() + "' && '" DRUX_PROGRAM "' -verifyroms msx2 -rompath roms 2>&1", &status);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << out;
	EXPECT_NE(out.find("msx2    : " + files[0] + " (" ), std::string::npos) << out;
	EXPECT_NE(out.find(" - NOT FOUND - NO GOOD DUMP KNOWN\n"), std::string::npos) << out;
	EXPECT_NE(out.find("romset msx2 is bad\n1 romsets found, 0 were OK.\n"), std::string::npos) << out;
}

// With none of its files, a set whose files all lack a known dump is a set
// not found, as any set is: never "best available".
TEST(DriverRomSets, VerifyFindsNoSetWithoutItsFilesOfUnknownDump)
{
	temp_dir dir;
	ASSERT_TRUE(dir.write("roms/.keep", ""));
	int status = 0;
	const std::string out =
	    outside_tool_output("cd '" + dir.path() + "' && '" DRUX_PROGRAM "' -verifyroms msx -rompath roms 2>&1", &status);
	EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 5) << out;
	EXPECT_EQ(out, "romset \"msx\" not found!\n");
}

std::vector<std::string> record_names()
{
	std::vector<std::string> names;
	for (int i = 0; driver_list[i] != nullptr; i++)
		names.push_back(driver_list[i]->name);
	return names;
}

class DriverRecord : public testing::TestWithParam<std::string>
{
};

TEST_P(DriverRecord, ListsValidXmlAndItsRoms)
{
	const std::string &name = GetParam();
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	int status = -1;
	const std::string xml = outside_tool_output("'" DRUX_PROGRAM "' -listxml " + name + " 2>/dev/null", &status);
	EXPECT_EQ(status, 0);
	EXPECT_NE(xml.find("<machine name=\"" + name + "\""), std::string::npos);
	temp_dir dir;
	ASSERT_TRUE(dir.write("list.xml", xml));
	const std::string check = outside_tool_output("xmllint --valid --noout '" + dir.path() + "/list.xml' 2>&1", &status);
	EXPECT_EQ(status, 0) << check;

	const std::string roms = outside_tool_output("'" DRUX_PROGRAM "' -listroms " + name + " 2>&1", &status);
	EXPECT_EQ(status, 0) << roms;
	EXPECT_EQ(roms.rfind("This is the list of the ROMs required for driver \"" + name + "\".", 0), 0u) << roms;
}

INSTANTIATE_TEST_SUITE_P(Records, DriverRecord, testing::ValuesIn(record_names()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

} // namespace
