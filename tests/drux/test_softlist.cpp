// Software lists: parsing, the name forms, loading an item into a device,
// the validity check, the malformed lists and the menus.
#include "mediatest.h"
#include "../emu/uitest.h"

#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/softlist.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/romload.h"
#include "emu/ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace {

// The contents of alpha.bin: 8,192 bytes.
std::vector<uint8_t> alpha_rom()
{
	std::vector<uint8_t> data(8192);
	// Each byte is i * 7 + 1 modulo 256, so the data starts 1, 8, 15 and byte 37 wraps from 260 to
	// 4. The checksums in the list are fixed text and must be worked out again if this formula
	// changes.
	for (size_t i = 0; i < data.size(); i++)
		data[i] = uint8_t(i * 7 + 1);
	return data;
}

const char test_list[] =
	"<?xml version=\"1.0\"?>\n"
	"<softwarelist name=\"testlist\" description=\"Test Cartridges\">\n"
	"\t<software name=\"alpha\">\n"
	"\t\t<description> Alpha &amp; Co </description>\n"
	"\t\t<year>1990</year>\n"
	"\t\t<publisher>Pub</publisher>\n"
	"\t\t<part name=\"cart\" interface=\"test_cart\" feature=\"mapper=3\">\n"
	"\t\t\t<dataarea name=\"rom\" size=\"16384\">\n"
	"\t\t\t\t<rom name=\"alpha.bin\" size=\"8192\" crc=\"b2b2822e\" sha1=\"SHA1\" offset=\"0\"/>\n"
	"\t\t\t\t<rom size=\"8192\" offset=\"2000\" loadflag=\"reload\"/>\n"
	"\t\t\t</dataarea>\n"
	"\t\t\t<dataarea name=\"ram\" size=\"4096\">\n"
	"\t\t\t\t<rom size=\"4096\" offset=\"0\" loadflag=\"fill\" value=\"255\"/>\n"
	"\t\t\t</dataarea>\n"
	"\t\t</part>\n"
	"\t\t<part name=\"tape\" interface=\"test_tape\"/>\n"
	"\t</software>\n"
	"\t<software name=\"beta\" cloneof=\"alpha\" supported=\"partial\">\n"
	"\t\t<description>Beta</description>\n"
	"\t\t<year>199?</year>\n"
	"\t\t<publisher>Pub</publisher>\n"
	"\t\t<part name=\"cart\" interface=\"test_cart\">\n"
	"\t\t\t<dataarea name=\"rom\" size=\"32768\">\n"
	"\t\t\t\t<rom name=\"b.bin\" size=\"16384\" crc=\"00000000\" sha1=\"0000000000000000000000000000000000000000\" offset=\"8000\" loadflag=\"load16_byte\" status=\"baddump\"/>\n"
	"\t\t\t\t<rom name=\"nosha.bin\" size=\"16\" crc=\"00000000\" offset=\"0\" status=\"nodump\"/>\n"
	"\t\t\t</dataarea>\n"
	"\t\t</part>\n"
	"\t</software>\n"
	"\t<software name=\"alpha\" supported=\"no\">\n"
	"\t\t<description>Second alpha</description>\n"
	"\t</software>\n"
	"</softwarelist>\n";

std::string list_text()
{
	std::string text = test_list;
	const std::string key = "sha1=\"SHA1\"";
	// The key has to be present in test_list: otherwise find() gives npos and replace() throws
	// std::out_of_range.
	text.replace(text.find(key), key.size(), "sha1=\"" + std::string("e179408a1f513c2b2c3238efa9376eac7404669b") + "\"");
	return text;
}

// What the list reader reported, in order. The callback gets only the text, so the tests share
// this vector, and it has to be cleared before a new count.
std::vector<std::string> messages;
void collect(const char *message)
{
	// The text is copied into a std::string, so the pointer need not outlive the call.
	messages.push_back(message);
}

// Gives each test its own environment with hash/testlist.xml already in place, and an empty
// message list. A test may overwrite that file before it opens the list.
class SoftlistTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		messages.clear();
		env.write("hash/testlist.xml", list_text());
	}

	// Gives null when the list is not found or its name is refused. A list that was opened has to
	// be closed with softlist_close(), and its problems arrive in messages.
	softlist_file *open(const char *name) { return softlist_open_options(env.options(), name, 0, collect); }

	media_env env;
};

TEST_F(SoftlistTest, EntriesPartsAndRomEntries)
{
	softlist_file *list = open("testlist");
	ASSERT_NE(list, nullptr);
	software_info *entry = softlist_first(list);
	ASSERT_NE(entry, nullptr);
	EXPECT_STREQ(softlist_description(list), "Test Cartridges");
	EXPECT_STREQ(entry->name, "alpha");
	EXPECT_STREQ(entry->description, " Alpha & Co ");   // white space kept
	EXPECT_EQ(entry->parent, nullptr);
	EXPECT_EQ(entry->supported, uint32_t(SOFTWARE_SUPPORTED_YES));

	// Null for both the name and the interface matches any part, so this is the first one in the
	// file.
	software_part *part = softlist_find_part(entry, nullptr, nullptr);
	ASSERT_NE(part, nullptr);
	EXPECT_STREQ(part->feature, "mapper=3");
	// The two data areas form one flat array: [0] region "rom", [1] the load, [2] the reload, [3]
	// region "ram", [4] the fill, [5] the end mark.
	const rom_entry *r = part->romdata;
	EXPECT_TRUE(ROMENTRY_ISREGION(&r[0]));
	EXPECT_STREQ(ROMREGION_GETTAG(&r[0]), "rom");
	EXPECT_EQ(ROMREGION_GETLENGTH(&r[0]), 16384u);
	// The hash text joins the attributes of the list, c: for the crc and s: for the sha1, each
	// closed by #.
	EXPECT_STREQ(ROM_GETHASHDATA(&r[1]), "c:b2b2822e#s:e179408a1f513c2b2c3238efa9376eac7404669b#");
	EXPECT_EQ(ROMENTRY_GETTYPE(&r[2]), uint32_t(ROMTYPE_RELOAD));
	EXPECT_EQ(ROM_GETOFFSET(&r[2]), 0x2000u);   // offsets are hexadecimal
	EXPECT_EQ(ROMENTRY_GETTYPE(&r[4]), uint32_t(ROMTYPE_FILL));
	// A fill entry has no hash; the field holds the fill value itself in place of a pointer, so it
	// must not be read as a string here.
	EXPECT_EQ(uintptr_t(ROM_GETHASHDATA(&r[4])), 255u);
	EXPECT_TRUE(ROMENTRY_ISEND(&r[5]));

	EXPECT_STREQ(softlist_find_part(entry, "tape", nullptr)->interface_, "test_tape");
	EXPECT_EQ(softlist_find_part(entry, nullptr, "test_tape"), softlist_next_part(part));
	// When both are given, both must match one part: "cart" exists and "test_tape" exists, but on
	// different parts.
	EXPECT_EQ(softlist_find_part(entry, "cart", "test_tape"), nullptr);
	EXPECT_EQ(softlist_next_part(softlist_next_part(part)), nullptr);

	software_info *beta = softlist_next(list);
	EXPECT_STREQ(beta->parent, "alpha");
	EXPECT_EQ(beta->supported, uint32_t(SOFTWARE_SUPPORTED_PARTIAL));
	const rom_entry *b = softlist_find_part(beta, nullptr, nullptr)->romdata;
	EXPECT_EQ(ROM_GETOFFSET(&b[1]), 0x8000u);
	// load16_byte has no type of its own. It becomes a plain load that skips one byte after each
	// byte stored.
	EXPECT_EQ(ROM_GETFLAGS(&b[1]), uint32_t(ROMTYPE_LOAD) | ROM_SKIP(1));
	// status="baddump" is kept as the $BD$ mark at the end of the hash text.
	EXPECT_STREQ(ROM_GETHASHDATA(&b[1]), "c:00000000#s:0000000000000000000000000000000000000000#$BD$");
	EXPECT_TRUE(ROMENTRY_ISEND(&b[2]));   // the ROM without sha1 is left out

	software_info *second = softlist_next(list);
	EXPECT_EQ(second->supported, uint32_t(SOFTWARE_SUPPORTED_NO));
	// This entry has no part element, so even the search that matches any part finds nothing.
	EXPECT_EQ(softlist_find_part(second, nullptr, nullptr), nullptr);
	EXPECT_EQ(softlist_next(list), nullptr);
	softlist_close(list);
	// Leaving out the ROM without sha1 is not reported as a problem.
	EXPECT_TRUE(messages.empty());
}

TEST_F(SoftlistTest, FindingByName)
{
	softlist_file *list = open("testlist");
	// the filter ignores case; the first of two names comes first
	software_info *entry = softlist_find(list, "ALPHA");
	ASSERT_NE(entry, nullptr);
	EXPECT_STREQ(entry->description, " Alpha & Co ");
	// softlist_next() goes on under the name given to softlist_find(), so it passes over beta and
	// stops at the second alpha.
	EXPECT_STREQ(softlist_next(list)->description, "Second alpha");
	softlist_close(list);

	// names leading out of the hash directory are refused
	EXPECT_EQ(open("../hash/testlist"), nullptr);
	EXPECT_EQ(open("nolist"), nullptr);
	// Closing null is allowed, so a caller may close the result of a failed open.
	softlist_close(nullptr);
}

TEST_F(SoftlistTest, NameForms)
{
	MCONFIG_START(empty_config)
	MCONFIG_END
	test_machine machine(empty_config);
	// Two colons give list, software and part, and later colons stay in the part; one colon gives
	// software and part. A missing piece is null while a part after a trailing colon is empty. A
	// path with a drive letter is split like any other text, so "C" comes out as the software
	// name.
	static const struct { const char *text, *list, *software, *part; } cases[] =
	{
		{ "lst:soft:part", "lst", "soft", "part" },
		{ "lst:soft:", "lst", "soft", "" },
		{ "lst:soft:p:q", "lst", "soft", "p:q" },
		{ "soft:part", nullptr, "soft", "part" },
		{ "soft", nullptr, "soft", nullptr },
		{ "C:\\dir\\x.bin", nullptr, "C", "\\dir\\x.bin" },
	};
	for (const auto &c : cases)
	{
		char *list, *software, *part;
		softlist_split_name(machine, c.text, &list, &software, &part);
		// The list and the part may be null, and a std::string must not be built from null, so
		// both sides turn null into "(none)". The software name is set in all the forms.
		EXPECT_EQ(list != nullptr ? std::string(list) : "(none)", c.list != nullptr ? c.list : "(none)") << c.text;
		EXPECT_STREQ(software, c.software) << c.text;
		EXPECT_EQ(part != nullptr ? std::string(part) : "(none)", c.part != nullptr ? c.part : "(none)") << c.text;
		// The caller owns the three strings and gives them back to the same machine; a null one
		// may be passed as well.
		softlist_free_name(machine, list);
		softlist_free_name(machine, software);
		softlist_free_name(machine, part);
	}
}

/* ----- loading into a device ----- */

std::vector<std::string> unloads;
// The unload routine of the cartridge slot. It notes the tag, so the test can count the calls and
// see which device they were for.
void record_unload(running_device *image)
{
	unloads.push_back(dynstr_text(&image->tag));
}

// The empty list takes the first slot, so a name given without a list has to be found in the
// second one. The interface "test_cart" decides which part of an entry fits the slot.
MCONFIG_START(item_config)
	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_INTERFACE("test_cart")
	MCONFIG_CARTSLOT_UNLOAD(record_unload)
	MCONFIG_SOFTWARE_LIST_ADD(0, "emptylist")
	MCONFIG_SOFTWARE_LIST_CONFIG(1, "testlist")
MCONFIG_END

TEST_F(SoftlistTest, ItemsLoadIntoRegionsOfTheDevice)
{
	env.write("hash/emptylist.xml", "<softwarelist name=\"emptylist\"/>");
	// The ROM lies under the list name and then the software name, and its file name is the one
	// from the rom element.
	env.write("roms/testlist/alpha/alpha.bin", alpha_rom());
	test_machine machine(item_config);
	romload_start(machine);
	image_init(machine);
	running_device *cart = machine.device("cart");
	// Cleared after the start, so only the unloads caused below are counted.
	unloads.clear();

	// All four forms must reach the same entry. "testlist:alpha" is the odd one: with a single
	// colon softlist_split_name() reads it as software "testlist" and part "alpha", yet loading
	// has to find entry alpha of list testlist.
	static const char *const names[] = { "alpha", "alpha:cart", "testlist:alpha:cart", "testlist:alpha" };
	for (const char *name : names)
	{
		ASSERT_EQ(image_load_existing(cart, name), 0) << name;
		// The image keeps the text it was loaded with, not the path of a ROM file.
		EXPECT_STREQ(image_filename(cart), name);
		const software_info *entry = image_software_entry(cart);
		ASSERT_NE(entry, nullptr);
		EXPECT_STREQ(entry->name, "alpha");
		EXPECT_STREQ(image_longname(cart), " Alpha & Co ");
		EXPECT_STREQ(image_year(cart), "1990");
		EXPECT_STREQ(image_get_feature(cart), "mapper=3");
		// The data of a software item lives in memory regions of the device, so there is no open
		// file behind the image.
		EXPECT_EQ(image_core_file(cart), nullptr);

		const uint8_t *rom = image_software_region_base(cart, "rom");
		ASSERT_NE(rom, nullptr);
		EXPECT_EQ(image_software_region_length(cart, "rom"), 16384u);
		const std::vector<uint8_t> expected = alpha_rom();
		EXPECT_EQ(std::memcmp(rom, expected.data(), 8192), 0);
		// The first 8192 bytes come from the file and the next 8192 from the reload entry, which
		// names no file and repeats the one before it.
		EXPECT_EQ(std::memcmp(rom + 8192, expected.data(), 8192), 0);   // reloaded
		// The last byte of the 4096-byte area shows that the fill with 255 reached its end.
		EXPECT_EQ(image_software_region_base(cart, "ram")[4095], 0xff);
	}
	// an unload of a software-list image calls the routine without a file
	image_unload(cart);
	// Loading over a mounted image unloads it first: the second, third and fourth load give three
	// calls, and the explicit unload gives the fourth.
	EXPECT_EQ(unloads, (std::vector<std::string>{ "cart", "cart", "cart", "cart" }));

	// a part for another interface is no match: the text is tried as a file
	EXPECT_EQ(image_load_existing(cart, "alpha:tape"), 1);
	// The entry alpha does have a part "tape", but its interface is test_tape, which the slot does
	// not take.
	EXPECT_STREQ(image_error(cart), "File not found");
	image_unload_all(machine);
}

// The loader and the validity check read a malformed list silently: the
// entries before the problem load, and no parser message is shown.
TEST_F(SoftlistTest, TheLoaderAndTheCheckReadAMalformedListSilently)
{
	const std::string text = list_text();
	// The list is cut just before beta, then gets an unknown tag and an unfinished one. Alpha
	// stands complete before the damage.
	env.write("hash/testlist.xml", text.substr(0, text.find("<software name=\"beta\"")) + "<bogus/><software name=");
	env.write("roms/testlist/alpha/alpha.bin", alpha_rom());
	// The captures start before the machine is built, so they cover the loading as well as the
	// check further down.
	channel_capture warnings(OUTPUT_CHANNEL_WARNING), errors(OUTPUT_CHANNEL_ERROR);
	test_machine machine(item_config);
	romload_start(machine);
	image_init(machine);
	running_device *cart = machine.device("cart");
	ASSERT_EQ(image_load_existing(cart, "alpha"), 0);
	EXPECT_STREQ(image_longname(cart), " Alpha & Co ");
	image_unload_all(machine);

	MCONFIG_START(check_config)
		MCONFIG_SOFTWARE_LIST_ADD(0, "testlist")
	MCONFIG_END
	_machine_config *config = machine_config_build(check_config);
	// The list is the one device in this configuration, so the head of the device list is the
	// device to check.
	softlist_validity_check(nullptr, config->devicelist.head);
	// The configuration was built by hand and belongs to no machine, so the test has to free it.
	global_pool_free_object(config);
	EXPECT_EQ(warnings.text(), "");
	EXPECT_EQ(errors.text(), "");
}

/* ----- validity ----- */

TEST_F(SoftlistTest, ValidityCheck)
{
	// The message is the entire expected output, in order. The first case sits on the limits:
	// "198?" and "1984+" count as years, and the clone name has exactly 16 characters. The third
	// goes one over each limit, with 17 characters for a clone and 9 for a parent.
	static const struct { const char *software; const char *message; } cases[] =
	{
		{ "<software name=\"ok\"><description>A</description><year>198?</year><publisher>P</publisher></software>"
		  "<software name=\"ok2\" cloneof=\"ok\"><description>B</description><year>1984+</year><publisher>P</publisher></software>"
		  "<software name=\"sixteen_letters_\" cloneof=\"ok\"><description>C</description><year>1</year><publisher>P</publisher></software>",
		  "" },
		{ "<software name=\"ok\"><description>A</description><year>1984</year><publisher>P</publisher></software>"
		  "<software name=\"ok\"><description>A</description><year>19x4</year><publisher>P</publisher></software>",
		  "vlist: ok is a duplicate name (ok)\n"
		  "vlist: A is a duplicate description (A)\n"
		  "vlist: ok has an invalid year '19x4'\n" },
		{ "<software name=\"seventeen_letters\" cloneof=\"x\"><description>A</description><year>1</year><publisher>P</publisher></software>"
		  "<software name=\"ninechars\"><description>B</description><year>1</year><publisher>P</publisher></software>",
		  "vlist: seventeen_letters clone driver name must be 16 characters or less\n"
		  "vlist: ninechars parent driver name must be 8 characters or less\n" },
		// no publisher ends the check at once
		{ "<software name=\"a\"><description>A</description><year>1</year></software>"
		  "<software name=\"b\"><description>A</description></software>",
		  "vlist: a has no publisher\n" },
	};
	MCONFIG_START(check_config)
		MCONFIG_SOFTWARE_LIST_ADD(0, "vlist")
	MCONFIG_END
	_machine_config *config = machine_config_build(check_config);
	const device_config *device = config->devicelist.head;
	for (const auto &c : cases)
	{
		// The file is rewritten for each case while the configuration stays the same, so the check
		// has to read the list anew on each call.
		env.write("hash/vlist.xml", std::string("<softwarelist name=\"vlist\">") + c.software + "</softwarelist>");
		// Made inside the loop, so each case is compared with its own output only.
		channel_capture out(OUTPUT_CHANNEL_ERROR);
		const int result = softlist_validity_check(nullptr, device);
		EXPECT_EQ(out.text(), c.message);
		// The result is 1 as soon as something was reported, however many lines there are, and 0
		// for a list without complaints.
		EXPECT_EQ(result, c.message[0] != 0 ? 1 : 0) << c.message;
	}
	global_pool_free_object(config);
}

/* ----- malformed lists ----- */

TEST_F(SoftlistTest, MalformedListsSayWhatIsWrong)
{
	// Long enough to pass the limit of 65536 characters for one text.
	const std::string big(70000, 'x');
	// Positions are line and column, with columns counted from 0: <list/> fails at 1:0, and a tag
	// right after the 14 characters of <softwarelist> fails at 1:14. The last field counts the
	// entries that remain. A software element inside the unknown tag game is not counted, nor is
	// one whose name is refused.
	static const struct { std::string text; const char *message; int entries; } cases[] =
	{
		{ "<softwarelist><software name=\"a\"><description>A</description><part name=\"p\" interface=\"i\"><dataarea name=\"d\" size=\"1\">",
		  "[1:118]: no element found\n", 1 },   // cut off: what was read stays
		{ "<softwarelist><software name=\"a\"></softwar></softwarelist>", "[1:35]: mismatched tag\n", 1 },
		{ "<list/>", "[1:0]: Unknown tag: list\n", 0 },
		{ "<softwarelist><game name=\"a\"><software name=\"b\"/></game></softwarelist>", "[1:14]: Unknown tag: game\n", 0 },
		{ "<softwarelist><software name=\"../up\"/></softwarelist>", "[1:14]: Invalid software name: ../up\n", 0 },
		{ "<softwarelist><software name=\"a\"><part name=\"p\" interface=\"i\"><dataarea name=\"d\" size=\"8\">"
		  "<rom name=\"..\\x\" size=\"8\" crc=\"0\" sha1=\"0\" offset=\"0\"/></dataarea></part></software></softwarelist>",
		  "[1:90]: Invalid ROM name: ..\\x\n", 1 },
		{ "<softwarelist><software name=\"a\"><part name=\"p\" interface=\"i\"><dataarea name=\"d\" size=\"999999999999\"/>"
		  "</part></software></softwarelist>",
		  "[1:62]: Data area d is larger than 268435456 bytes\n", 1 },
		{ "<softwarelist><software name=\"a\"><description>" + big + "</description></software></softwarelist>",
		  "[1:65536]: Text longer than 65536 characters\n", 1 },
	};
	for (const auto &c : cases)
	{
		messages.clear();
		env.write("hash/bad.xml", c.text);
		softlist_file *list = open("bad");
		// A malformed list still opens. The trouble shows in the message and in the number of
		// entries, not as a null list.
		ASSERT_NE(list, nullptr);
		int entries = 0;
		// Walking to the end must work on a damaged list too: it yields the entries that were
		// accepted and then null.
		for (software_info *entry = softlist_first(list); entry != nullptr; entry = softlist_next(list))
			entries++;
		softlist_close(list);
		EXPECT_EQ(entries, c.entries) << c.text.substr(0, 80);
		// Only one problem is reported per list. The assert also keeps messages[0] below from
		// reading an empty vector.
		ASSERT_EQ(messages.size(), 1u) << c.text.substr(0, 80);
		EXPECT_EQ(messages[0], c.message);
	}
}

/* ----- the menus ----- */

// clang-format off
MCONFIG_START(menu_config)
	MCONFIG_INCLUDE(uitest::one_screen)
	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_INTERFACE("test_cart")
	MCONFIG_SOFTWARE_LIST_ADD(0, "carts")
	MCONFIG_SOFTWARE_LIST_CONFIG(1, "missing")
	MCONFIG_SOFTWARE_LIST_CONFIG(2, "tapes")
	MCONFIG_SOFTWARE_LIST_CONFIG(9, "carts")   // the tenth slot is not listed
MCONFIG_END
// clang-format on

const game_driver menu_driver = { "src/drux/drivers/softtest", "0", "softtest", "Software test system", "2024",
	                              "Test", menu_config, nullptr, nullptr, nullptr, nullptr, 0 };

// An item whose one part fills its 16-byte data area with the value.
std::string menu_software(const char *name, const char *description, const char *interface_, int value)
{
	// The fill covers all 16 bytes, so any byte of the region, such as the last, tells which item
	// is loaded.
	return std::string("<software name=\"") + name + "\"><description>" + description +
	       "</description><year>1990</year><publisher>P</publisher><part name=\"p\" interface=\"" + interface_ +
	       "\"><dataarea name=\"rom\" size=\"16\"><rom size=\"16\" offset=\"0\" loadflag=\"fill\" value=\"" +
	       std::to_string(value) + "\"/></dataarea></part></software>";
}

// Boots a system with one cartridge slot and two readable lists: carts fits the slot, while tapes
// holds a part for another interface and an entry without parts.
class SoftlistMenus : public uitest::ui_fixture
{
protected:
	void SetUp() override
	{
		// The lists are written before the boot, which is given their directory. A failed assert
		// leaves SetUp at once, with the machine not yet booted.
		ASSERT_TRUE(dir.write("hash/carts.xml", "<softwarelist name=\"carts\" description=\"Test Cartridges\">" +
		                                            menu_software("alpha", "Alpha", "test_cart", 1) +
		                                            menu_software("beta", "Beta", "test_cart", 2) + "</softwarelist>"));
		ASSERT_TRUE(dir.write("hash/tapes.xml", "<softwarelist name=\"tapes\">" +
		                                            menu_software("song", "Song", "test_tape", 3) +
		                                            "<software name=\"bare\"><description>Bare</description></software>"
		                                            "</softwarelist>"));
		// A named string, because the option passed to boot() points into its characters.
		const std::string hash = dir / "hash";
		boot(&menu_driver, { { "hashpath", hash.c_str() } });
		image_init(machine);
		cart = tagged_list_find(machine->devicelist, "cart");
	}
	void TearDown() override
	{
		// TearDown also runs when SetUp gave up early, and then there may be no machine. The
		// images are unloaded before the base class takes the machine down.
		if (machine != nullptr)
			image_unload_all(machine);
		ui_fixture::TearDown();
	}

	// Found in SetUp and owned by the machine, so it must not be used once the machine is gone.
	running_device *cart = nullptr;
};

TEST_F(SoftlistMenus, TheMainMenuReachesTheListsAndTheirEntriesLoad)
{
	open_main();
	const std::vector<std::string> main = menu_texts();
	const auto software = std::find(main.begin(), main.end(), "Software");
	ASSERT_NE(software, main.end());
	// The Software item has to come directly after the File Manager.
	EXPECT_EQ(*(software - 1), "File Manager");
	choose("Software");
	ASSERT_EQ(ui_menu_stack_top()->handler, softlist_menu_lists);
	// the missing list is left out; a list without a description shows its name
	EXPECT_EQ(menu_texts(), (std::vector<std::string>{ "Test Cartridges", "tapes", "Return to Prior Menu" }));

	choose("Test Cartridges");
	ASSERT_EQ(ui_menu_stack_top()->handler, softlist_menu_entries);
	// The entries show their short names in file order, with the description as the subtext.
	EXPECT_EQ(menu_texts(), (std::vector<std::string>{ "alpha", "beta", "Return to Prior Menu" }));
	EXPECT_EQ(subtext_of("beta"), "Beta");
	choose("beta");
	ASSERT_TRUE(image_is_mounted(cart));
	EXPECT_STREQ(image_filename(cart), "beta");
	// menu_software() filled beta with 2 and alpha with 1, so this byte proves that the picked
	// item was loaded, not just named.
	EXPECT_EQ(image_software_region_base(cart, "rom")[15], 2);
	// the menu stays, for another pick
	EXPECT_EQ(ui_menu_stack_top()->handler, softlist_menu_entries);
	// Picked from the same open menu while beta is still mounted, so alpha has to take its place.
	choose("alpha");
	EXPECT_EQ(image_software_region_base(cart, "rom")[15], 1);

	// a part for an interface no device takes, and an entry without parts
	choose("Return to Prior Menu");
	ASSERT_EQ(ui_menu_stack_top()->handler, softlist_menu_lists);
	choose("tapes");
	EXPECT_EQ(menu_texts(), (std::vector<std::string>{ "song", "bare", "Return to Prior Menu" }));
	// clang-format off
	static const struct { const char *item, *popup; } unmatched[] = {
		{ "song", "No matching device found for interface 'test_tape'!" },
		{ "bare", "No matching device found for interface ''!" },
	};
	// clang-format on
	for (const auto &u : unmatched)
	{
		// The popup names the interface of the entry's part; "bare" has no part, so the quotes
		// stay empty.
		choose(u.item);
		EXPECT_STREQ(ui_popup_text(), u.popup);
		// A pick without a matching device leaves the mounted image alone, so alpha from the
		// earlier pick is still there.
		EXPECT_STREQ(image_software_entry(cart)->name, "alpha") << u.item;
	}
}

} // namespace
