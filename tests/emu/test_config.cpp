// Configuration files: the passes and their files, which "system" elements
// apply, the written form, and files that cannot be used.
#include "emu/config.h"

#include "emu/fileio.h"
#include "lib/util/xmlfile.h"
#include "portmachine.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using portmachine::port_machine_test;

// What the sections were handed: "<section> <pass> <node text>".
std::vector<std::string> calls;

// Registers two recording sections with the configuration code, then loads and saves settings and
// compares the order of the callbacks and the bytes of the files. The callbacks turn each call
// into a line in the shared list calls, which start_sections() empties before it starts a machine.
// Tests write their files and set options first, then start the sections, then load or save.
// Passes 0 and 4 bracket the work, 1 is the controller file, 2 is default.cfg and 3 is the
// system's own file.
std::string describe(const char *section, int pass, xml_data_node *node)
{
	std::string text = std::string(section) + " " + std::to_string(pass);
	// A call without a node ends after the pass number, as in "first 3". A node without a "v"
	// attribute gives "-", so the two cases stay distinct.
	if (node != nullptr)
		text += std::string(" ") + xml_attribute_string(node, "v", "-");
	return text;
}

void first_load(running_machine *, int pass, xml_data_node *node)
{
	calls.push_back(describe("first", pass, node));
}
void second_load(running_machine *, int pass, xml_data_node *node)
{
	calls.push_back(describe("second", pass, node));
}

// first saves an attribute and a child, second only an attribute
void first_save(running_machine *, int pass, xml_data_node *node)
{
	calls.push_back(describe("save first", pass, nullptr));
	// A pass that has no element to fill calls the section with a null node; the call is recorded
	// all the same.
	if (node != nullptr)
	{
		xml_set_attribute(node, "v", pass == CONFIG_PASS_DEFAULT ? "d" : "s");
		// The child is what gets this element into the file. second_save sets an attribute alone,
		// and its element is dropped.
		xml_add_child(node, "item", "text");
	}
}
void second_save(running_machine *, int pass, xml_data_node *node)
{
	calls.push_back(describe("save second", pass, nullptr));
	if (node != nullptr)
		xml_set_attribute(node, "v", "only");
}

class config_test : public port_machine_test
{
protected:
	// Sections are called in the order they are registered, so "first" comes before "second" in
	// every expected list.
	void start_sections(const char *parent = "0")
	{
		calls.clear();
		start(nullptr, "portsys", false, parent);
		config_register_section(machine, "first", first_load, first_save);
		config_register_section(machine, "second", second_load, second_save);
	}
	void write_cfg(const std::string &name, const std::string &text) { ASSERT_TRUE(write_file(cfg_path(name), text)); }
};

std::string cfg(const std::string &systems, const char *version = "10")
{
	return std::string("<?xml version=\"1.0\"?>\n<voxaconfig version=\"") + version + "\">\n" + systems +
	       "</voxaconfig>\n";
}

TEST_F(config_test, PassesReadTheirFilesInOrder)
{
	// Each file also holds elements meant for other systems. default.cfg applies through "default"
	// alone and portsys.cfg through "portsys" alone, so the values "ignored", "x" and "y" must not
	// show up in calls.
	write_cfg("default.cfg", cfg("<system name=\"portsys\"><first v=\"ignored\"/></system>"
	                             "<system name=\"default\"><first v=\"d\"/></system>"));
	write_cfg("portsys.cfg", cfg("<system name=\"other\"><first v=\"x\"/></system>"
	                             "<system name=\"default\"><first v=\"y\"/></system>"
	                             "<system name=\"portsys\"><second v=\"s\"/></system>"));
	start_sections();
	EXPECT_EQ(load_settings(), 1);
	// every section once per applying element; null for one without an element
	const std::vector<std::string> expected = {
		"first 0", "second 0", "first 2 d", "second 2", "first 3", "second 3 s", "first 4", "second 4",
	};
	EXPECT_EQ(calls, expected);
}

TEST_F(config_test, OnlyTheSystemFileDecidesTheResult)
{
	write_cfg("default.cfg", cfg("<system name=\"default\"><first v=\"d\"/></system>"));
	write_cfg("portsys.cfg", cfg("<system name=\"default\"><first v=\"d\"/></system>"));
	start_sections();
	// portsys.cfg exists but has no element for portsys, so the result is 0, and the mismatch is
	// not reported as an error.
	EXPECT_EQ(load_settings(), 0);
	EXPECT_EQ(std::count(calls.begin(), calls.end(), "first 3"), 0);
	EXPECT_EQ(output(), "");
}

TEST_F(config_test, ControllerFilesApplyByNameSourceAndParent)
{
	// The names that apply are the parent, the system, its source file and "default". "portsys.cp"
	// is a mere prefix of the source name and "Portsys" differs in case, so neither counts.
	ASSERT_TRUE(write_file(dir.path() + "/ctrlr/pad.cfg",
	                       cfg("<system name=\"testsys\"><first v=\"parent\"/></system>"
	                           "<system name=\"portsys\"><first v=\"system\"/></system>"
	                           "<system name=\"portsys\"><first v=\"again\"/></system>"
	                           "<system name=\"portsys.cp\"><first v=\"no\"/></system>"
	                           "<system name=\"portsys.cpp\"><first v=\"source\"/></system>"
	                           "<system name=\"default\"><first v=\"default\"/></system>"
	                           "<system name=\"Portsys\"><first v=\"case\"/></system>")));
	options->set("ctrlr", "pad");
	start_sections("testsys");
	EXPECT_EQ(load_settings(), 0);
	std::vector<std::string> controller;
	// The prefix "first 1 " is 8 characters long, so "first 1 parent" leaves "parent". The order
	// is that of the file, and a repeated name applies each time.
	for (const std::string &call : calls)
		if (call.compare(0, 8, "first 1 ") == 0)
			controller.push_back(call.substr(8));
	EXPECT_EQ(controller, (std::vector<std::string>{ "parent", "system", "again", "source", "default" }));
}

TEST_F(config_test, AControllerFileThatDoesNotApplyIsFatal)
{
	ASSERT_TRUE(write_file(dir.path() + "/ctrlr/other.cfg", cfg("<system name=\"nobody\"/>")));
	ASSERT_TRUE(write_file(dir.path() + "/ctrlr/bad.cfg", "<voxaconfig"));
	// Three causes share one message: no such file, a file without an element for this system, and
	// a file that is not well-formed.
	for (const char *name : { "missing", "other", "bad" })
	{
		TearDown();
		SetUp();
		options->set("ctrlr", name);
		start_sections();
		expect_fatal([&] { load_settings(); }, std::string("Could not load controller file ") + name + ".cfg");
	}
}

TEST_F(config_test, SavedFilesHoldOneSystemElement)
{
	start_sections();
	save_settings();
	// Saving has no pass 1, since the controller file is read but not written.
	const std::vector<std::string> expected = { "save first 0", "save second 0", "save first 2", "save second 2",
		                                        "save first 3", "save second 3", "save first 4", "save second 4" };
	EXPECT_EQ(calls, expected);
	// an element with attributes alone is not kept; lines end in CR LF after the byte-order mark
	const std::string head = "\xef\xbb\xbf<?xml version=\"1.0\"?>\r\n"
	                         "<!-- This file is autogenerated; comments and unknown tags will be stripped -->\r\n"
	                         "<voxaconfig version=\"10\">\r\n";
	EXPECT_EQ(read_file(cfg_path("default.cfg")),
	          head + "    <system name=\"default\">\r\n        <first v=\"d\">\r\n            <item>\r\n"
	                 "                text\r\n            </item>\r\n        </first>\r\n    </system>\r\n"
	                 "</voxaconfig>\r\n");
	EXPECT_NE(read_file(cfg_path("portsys.cfg")).find("<system name=\"portsys\">"), std::string::npos);
	EXPECT_EQ(read_file(cfg_path("portsys.cfg")).find("second"), std::string::npos);

	// with nothing to save the root and the system element remain
	TearDown();
	SetUp();
	// Started directly rather than through start_sections(), so that no section is registered.
	start(nullptr, "portsys", false);
	save_settings();
	EXPECT_EQ(read_file(cfg_path("portsys.cfg")), head + "    <system name=\"portsys\" />\r\n</voxaconfig>\r\n");
}

TEST_F(config_test, UnusableFilesAreReportedAndKept)
{
	// "truncated" keeps 60 characters: 48 for the first two lines and 12 of the third, which ends
	// at "<system name" inside the tag. "oversized" has a limit's worth of spaces plus its tags,
	// so it is just over. A missing version attribute reads as 0.
	const struct
	{
		const char *name;
		std::string text;
		const char *reason;
	} files[] = {
		{ "notxml", "this is not XML", "is not valid XML (line 1, column 0: syntax error)" },
		{ "truncated", cfg("<system name=\"portsys\"><first v=\"1\"/></system>").substr(0, 60),
		  "is not valid XML (line 3, column 0: unclosed token)" },
		{ "version", cfg("<system name=\"portsys\"><first v=\"1\"/></system>", "9"), "has version 9, not 10" },
		{ "noversion", "<voxaconfig><system name=\"portsys\"/></voxaconfig>", "has version 0, not 10" },
		{ "root", "<config version=\"10\"><system name=\"portsys\"/></config>", "has no voxaconfig element" },
		{ "oversized", "<voxaconfig version=\"10\">" + std::string(CONFIG_MAX_FILE_SIZE, ' ') + "</voxaconfig>",
		  "is larger than 16777216 bytes" },
	};
	for (const auto &f : files)
	{
		SCOPED_TRACE(f.name);
		TearDown();
		SetUp();
		write_cfg("portsys.cfg", f.text);
		start_sections();
		EXPECT_EQ(load_settings(), 0);
		// the core joins directory and file with "\\"; messages show the host's "/"
		EXPECT_EQ(output(), "Configuration file " + dir.path() + "/cfg/portsys.cfg " + f.reason +
		                        "; it is ignored and kept as it is\n");
		EXPECT_EQ(std::count(calls.begin(), calls.end(), "first 3"), 0);
		// the user's file outlives the run
		save_settings();
		// Compared inside EXPECT_TRUE so that a mismatch does not print the oversized file, which
		// is over 16 million characters.
		EXPECT_TRUE(read_file(cfg_path("portsys.cfg")) == f.text);
		// Protecting the unusable file must not stop the other pass from being saved.
		EXPECT_TRUE(file_exists(cfg_path("default.cfg")));
	}
}

TEST_F(config_test, AFileThatCannotBeCreatedIsSkipped)
{
	ASSERT_EQ(mkdir((dir.path() + "/cfg").c_str(), 0700), 0);
	// A directory of that name makes it impossible to open the file for writing, while default.cfg
	// beside it is unaffected.
	ASSERT_EQ(mkdir(cfg_path("portsys.cfg").c_str(), 0700), 0);
	start_sections();
	save_settings();
	EXPECT_TRUE(file_exists(cfg_path("default.cfg")));
	// the system pass is not written at all
	const std::vector<std::string> expected = { "save first 0", "save second 0", "save first 2", "save second 2",
		                                        "save first 4", "save second 4" };
	// No section is called for pass 3, so none of them does work for a file that cannot be
	// written; the closing pass still runs.
	EXPECT_EQ(calls, expected);
	EXPECT_EQ(output(), "");
}

} // namespace
