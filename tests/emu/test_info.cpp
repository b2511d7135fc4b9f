// The machine description: the document for the test systems against its
// golden file (by text and through an XML parser), and the forms of the
// port sections.
#include "golden.h"
#include "outside_tool.h"
#include "testdrivers.h"

#include "emu/driver.h"
#include "emu/info.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

namespace {

// Captures the machine description as text and compares it with a golden file, with the view of an
// outside XML parser, and with short literal fragments. Writers print to a FILE, so capture()
// gives them a memory stream and passes their argument through an untyped pointer. listxml() uses
// it for whole documents chosen by a name pattern, and ports() for the port sections alone, built
// from hand-made field records. The build attribute is replaced before the golden comparison
// because it changes from build to build.
std::string capture(void (*write)(FILE *, const void *), const void *param)
{
	char *text = nullptr;
	size_t size = 0;
	FILE *out = open_memstream(&text, &size);
	write(out, param);
	// The stream must be closed before text and size are read, since open_memstream brings them up
	// to date on flush or close. The buffer then belongs to the caller, hence the free below.
	std::fclose(out);
	std::string result(text, size);
	std::free(text);
	return result;
}

// The lambda captures nothing, so it converts to the plain function pointer capture() takes; the
// pattern has to travel through param.
std::string listxml(const char *pattern)
{
	return capture([](FILE *out, const void *param) { listxml_write(out, driver_list, static_cast<const char *>(param)); },
	               pattern);
}

// The build attribute carries the build date: the golden file has "BUILD".
std::string without_build(const std::string &text)
{
	// The key includes the opening quote, so the search for the closing one starts at the value's
	// first character. Text without the root tag is returned unchanged.
	const std::string key = "<drux build=\"";
	const size_t start = text.find(key);
	if (start == std::string::npos)
		return text;
	const size_t end = text.find('"', start + key.size());
	return text.substr(0, start + key.size()) + "BUILD" + text.substr(end);
}

TEST(ListXml, DocumentMatchesGoldenFile)
{
	const std::string actual = without_build(listxml("*"));
	const std::string path = GOLDEN_DIR + "listxml.xml";
	EXPECT_EQ(actual, golden_expect(path, actual));
}

TEST(ListXml, GoldenFileIsWellFormedXml)
{
	// Probes for the very module the script imports, not just for the interpreter.
	REQUIRE_OUTSIDE_TOOL("python3 -c 'import xml.dom.minidom'", "python3");
	const std::string path = GOLDEN_DIR + "listxml.xml";
	// The script fails with a non-zero status if parsing or the document type assertion fails.
	// Otherwise it prints the machine names on one line, followed by the description, device tags
	// and RAM options of mediasys.
	const std::string script =
		"import sys, xml.dom.minidom\n"
		"doc = xml.dom.minidom.parse(sys.argv[1])\n"
		"assert doc.doctype.name == 'drux'\n"
		"root = doc.documentElement\n"
		"names = [m.getAttribute('name') for m in root.getElementsByTagName('machine')]\n"
		"print(' '.join(names))\n"
		"m = [m for m in root.getElementsByTagName('machine') if m.getAttribute('name') == 'mediasys'][0]\n"
		"print(m.getElementsByTagName('description')[0].firstChild.data)\n"
		"print(','.join(d.getAttribute('tag') for d in m.getElementsByTagName('device')))\n"
		"print(','.join(r.firstChild.data for r in m.getElementsByTagName('ramoption')))\n";
	const std::string scriptpath = testing::TempDir() + "listxml_check.py";
	// The temporary stream is destroyed at the end of this statement, which flushes and closes the
	// script before python3 opens it.
	std::ofstream(scriptpath) << script;
	int status;
	const std::string out = outside_tool_output("python3 " + scriptpath + " " + path, &status);
	EXPECT_EQ(status, 0);
	// The order of names follows the document. The description appears with plain & and < because
	// the parser has decoded the entities.
	EXPECT_EQ(out,
		"parentsys clonea cloneb biosroot biosgame nvramsys mediasys auditpar auditsys auditroot auditbios\n"
		"Media & <Devices>\n"
		"cart1,cart2,quickload\n"
		"16384,32768,65536,0\n");
}

TEST(ListXml, PatternSelectsSystems)
{
	// nothing between the root tags when nothing matches; hidden systems
	// never appear, even by name
	for (const char *pattern : { "zz*", "hiddensys" })
	{
		const std::string text = listxml(pattern);
		// The root's opening tag must be followed directly by its closing tag, so a single machine
		// element in between would make the search fail.
		EXPECT_NE(text.find("voxaconfig=\"10\">\n</drux>\n"), std::string::npos) << pattern;
	}
	// Selecting a clone by name does not pull in its parent.
	const std::string one = listxml("clonea");
	EXPECT_NE(one.find("\t<machine name=\"clonea\""), std::string::npos);
	EXPECT_EQ(one.find("\t<machine name=\"parentsys\""), std::string::npos);
}

// Hands over the vector's address as the untyped argument; the vector outlives the call, so the
// cast back inside the lambda is valid.
std::string ports(const std::vector<listxml_field> &fields)
{
	return capture([](FILE *out, const void *param) {
		const auto *list = static_cast<const std::vector<listxml_field> *>(param);
		listxml_write_ports(out, list->data(), list->size());
	}, &fields);
}

// Zeroes the record first, so a test sets just the members it cares about and the rest count as
// not given.
listxml_field field(uint32_t type, uint8_t player = 0, uint8_t way = 8)
{
	listxml_field f = {};
	f.type = type;
	f.player = player;
	f.way = way;
	return f;
}

TEST(ListXml, InputControlsFromFields)
{
	// no ports: players 0 and no controls
	EXPECT_EQ(ports({}), "\t\t<input players=\"0\">\n\t\t</input>\n");

	// When the pair is completed by a field with another way value, the later field decides: 8
	// followed by 4 gives joy4way. Fields of one stick merge into a single control, while the last
	// case yields two separate ones.
	static const struct { std::vector<listxml_field> fields; const char *expected; } cases[] =
	{
		// one axis, then both axes decided by the field that completes the pair
		{ { field(41), field(42) }, "\t\t\t<control type=\"joy2way\"/>\n" },
		{ { field(39), field(40) }, "\t\t\t<control type=\"vjoy2way\"/>\n" },
		{ { field(41), field(39, 0, 4) }, "\t\t\t<control type=\"joy4way\"/>\n" },
		{ { field(39), field(42, 0, 8) }, "\t\t\t<control type=\"joy8way\"/>\n" },
		{ { field(43), field(45, 0, 4) }, "\t\t\t<control type=\"doublejoy4way\"/>\n" },
		{ { field(37), field(38) }, "\t\t\t<control type=\"keypad\"/>\n\t\t\t<control type=\"keyboard\"/>\n" },
	};
	for (const auto &c : cases)
	{
		const std::string text = ports(c.fields);
		// Player numbers start at 0 in the fields, so player 0 alone is written as players="1".
		EXPECT_EQ(text, std::string("\t\t<input players=\"1\">\n") + c.expected + "\t\t</input>\n");
	}

	// counts and flags: a coin sets coins and not service; the last
	// non-zero analog value wins, reverse once set stays set
	listxml_field dial1 = field(144), dial2 = field(144, 1);
	dial1.min = -10; dial1.max = 10; dial1.sensitivity = 25; dial1.reverse = true;
	dial2.delta = 5;
	// Counts are the highest index plus one: 17 + 2 gives coins="3", 51 + 3 gives buttons="4", and
	// player 1 gives players="2". The two dials merge although their players differ: the zero
	// limits of dial2 do not erase -10 and 10, and its delta of 5 is added.
	const std::string text = ports({ field(17 + 2), field(51 + 3, 1), field(31), dial1, dial2 });
	EXPECT_EQ(text,
		"\t\t<input players=\"2\" buttons=\"4\" coins=\"3\" tilt=\"yes\">\n"
		"\t\t\t<control type=\"dial\" minimum=\"-10\" maximum=\"10\" sensitivity=\"25\" keydelta=\"5\" reverse=\"yes\"/>\n"
		"\t\t</input>\n");
}

TEST(ListXml, SwitchesCategoriesAndAdjusters)
{
	// The setting whose value equals the field's defvalue is marked as default, here 4. The markup
	// characters in its name test escaping.
	static const listxml_setting dip[] = { { "Off", 0 }, { "On & <x>", 4 } };
	static const listxml_setting cat[] = { { "A", 1 }, { "B", 2 } };
	listxml_field dipswitch = field(5), category = field(8), adjuster = field(150);
	dipswitch.name = "Lives"; dipswitch.port_tag = "DSW"; dipswitch.mask = 4; dipswitch.defvalue = 4;
	dipswitch.settings = dip; dipswitch.setting_count = 2;
	category.name = "Kind"; category.defvalue = 1; category.settings = cat; category.setting_count = 2;
	// The default is stored unsigned but must be printed as a signed number, so this value has to
	// come out as -3 and not 4294967293.
	adjuster.name = "Volume"; adjuster.defvalue = uint32_t(-3);
	// The copy keeps the tag, mask and settings, so the two sections should differ only in element
	// names and title.
	listxml_field config = dipswitch;
	config.type = 7;
	config.name = "Model";

	// The fields are passed in the reverse of the expected order, which shows that sections are
	// grouped by kind and not written in field order.
	const std::string text = ports({ adjuster, category, config, dipswitch });
	EXPECT_NE(text.find("\t\t</input>\n"
	                    "\t\t<dipswitch name=\"Lives\" tag=\"DSW\" mask=\"4\">\n"
	                    "\t\t\t<dipvalue name=\"Off\" value=\"0\"/>\n"
	                    "\t\t\t<dipvalue name=\"On &amp; &lt;x&gt;\" value=\"4\" default=\"yes\"/>\n"
	                    "\t\t</dipswitch>\n"
	                    "\t\t<configuration name=\"Model\" tag=\"DSW\" mask=\"4\">\n"
	                    "\t\t\t<confsetting name=\"Off\" value=\"0\"/>\n"
	                    "\t\t\t<confsetting name=\"On &amp; &lt;x&gt;\" value=\"4\" default=\"yes\"/>\n"
	                    "\t\t</configuration>\n"
	                    "\t\t<category name=\"Kind\">\n"
	                    "\t\t\t<item name=\"A\" default=\"yes\"/>\n"
	                    "\t\t\t<item name=\"B\"/>\n"
	                    "\t\t</category>\n"
	                    "\t\t<adjuster name=\"Volume\" default=\"-3\"/>\n"),
	          std::string::npos) << text;
}

} // namespace
