// test_debugcomm.cpp - the comment store on a Z80 machine (order, binding to
// the code by CRC, replacement, removal, bounds) and the comment file (round
// trip, files that do not match, hostile files, the empty file after the
// last deletion, failed writes).
#include "cmdsession.h"
#include "debugtest.h"
#include "emu/debug/debugcomm.h"
#include "lib/util/options.h"
#include "tempdir.h"

#include <zlib.h>

#include <string>
#include <utility>
#include <vector>

using namespace debugtest;

namespace {

// The entry with the null name ends the table. SetUp replaces the directory given here with a
// temporary one, so a test's files stay in its own directory.
const option_entry comment_options[] = {
	{ "comment_directory", "comments", 0, "" },
	{ nullptr, nullptr, 0, nullptr }
};

// LD A,5 ; LD HL,1234h ; NOP
const std::vector<uint8_t> code = { 0x3e, 0x05, 0x21, 0x34, 0x12, 0x00 };

// Fixture in which each test has its own comment directory, and the machine is started and ended
// by hand. Comments reach the file either by a direct save or when the machine ends, and
// start_comments reads them back, so a test of the file runs save, end, start and compare in that
// order.
class debugcomm_test : public debug_fixture
{
protected:
	// Declared before the options and the capture, so it is destroyed after them and the directory
	// exists as long as they do.
	temp_dir                        dir{ "drux_comments" };
	std::unique_ptr<scoped_options> options;
	std::unique_ptr<channel_capture> warnings;

	void SetUp() override
	{
		debug_fixture::SetUp();
		// A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
		// directory.
		ASSERT_TRUE(dir.ok());
		options = std::make_unique<scoped_options>(comment_options);
		options->set("comment_directory", dir.path());
		warnings = std::make_unique<channel_capture>(OUTPUT_CHANNEL_WARNING);
	}
	void TearDown() override
	{
		// The base goes first: a machine still running at this point saves its comments as it
		// ends, and that needs the directory option and the warning capture in place.
		debug_fixture::TearDown();
		warnings.reset();
		options.reset();
	}

	// A machine with the program at 8000h and its comment groups, the
	// comment file loaded.
	void start_comments()
	{
		start(code);
		// The setup has to run in the init phase, but the machine has already been started. The
		// phase is switched for this one call and then put back, so later code sees what start()
		// left.
		const int phase = machine->voxa_data->phase;
		machine->voxa_data->phase = MACHINE_PHASE_INIT;
		debug_comments_setup(machine);
		machine->voxa_data->phase = phase;
	}
	// Ends the machine (which saves the file) and starts a new one.
	void restart()
	{
		// Unsaved comments go through the save at exit here. Entries fetched through group()
		// belong to the old machine and must be fetched again afterwards.
		shutdown();
		start_comments();
	}

	// Needs a live machine for its basename. A test that writes the file after shutdown() has to
	// take the name beforehand.
	std::string file() const { return dir / (std::string(machine->basename) + ".cmt"); }
	_debug_cpu_comment_group *group() const { return info->comments; }

	// (address, text) of every comment, in list order.
	std::vector<std::pair<uint32_t, std::string>> list() const
	{
		std::vector<std::pair<uint32_t, std::string>> all;
		for (int i = 0; i < group()->comment_count; i++)
			all.emplace_back(group()->entries[i]->address, group()->entries[i]->text);
		return all;
	}

	// Wraps the body in the tree the loader expects, under the tag of the current CPU, so a
	// machine must be running even when a system name is passed. The body goes in unescaped and
	// has to be well-formed XML already, unless a broken file is wanted.
	std::string comment_file(const std::string &body, const char *version = "1", const char *system = nullptr) const
	{
		return std::string("<?xml version=\"1.0\"?>\n<voxacommentfile version=\"") + version + "\">\n<system name=\"" +
		       (system != nullptr ? system : machine->gamedrv->name) + "\">\n<cpu tag=\"" +
		       dynstr_text(&cpu->tag) + "\">\n" + body + "</cpu>\n</system>\n</voxacommentfile>\n";
	}
};

using list_t = std::vector<std::pair<uint32_t, std::string>>;

/* ----- the store ----- */

TEST_F(debugcomm_test, CommentsStaySortedAndSameAddressKeepsInsertionOrder)
{
	start_comments();
	// The last argument is the CRC. The three comments at 10h differ in it, which is why they live
	// side by side instead of replacing each other.
	EXPECT_TRUE(debug_comments_add(cpu, 0x30, "c", 0xff0000, 1));
	EXPECT_TRUE(debug_comments_add(cpu, 0x10, "a1", 0xff0000, 1));
	EXPECT_TRUE(debug_comments_add(cpu, 0x20, "b", 0xff0000, 1));
	EXPECT_TRUE(debug_comments_add(cpu, 0x10, "a2", 0xff0000, 2));
	EXPECT_TRUE(debug_comments_add(cpu, 0x10, "a3", 0xff0000, 3));
	EXPECT_EQ(list(), (list_t{ { 0x10, "a1" }, { 0x10, "a2" }, { 0x10, "a3" }, { 0x20, "b" }, { 0x30, "c" } }));
	EXPECT_STREQ(debug_comments_find_text(cpu, 0x10, 2), "a2");
	// A lookup needs both halves of the key: 10h holds three comments but none with CRC 4, and 11h
	// holds none at all.
	EXPECT_EQ(debug_comments_find_text(cpu, 0x10, 4), nullptr);
	EXPECT_EQ(debug_comments_find_text(cpu, 0x11, 1), nullptr);

	// the same address and CRC replaces, in place
	const uint32_t changes = debug_comments_all_changes(machine);
	EXPECT_TRUE(debug_comments_add(cpu, 0x10, "a2 again", 0x00ff00, 2));
	EXPECT_EQ(debug_comments_count(cpu), 5);
	EXPECT_EQ(list()[1], (std::pair<uint32_t, std::string>{ 0x10, "a2 again" }));
	EXPECT_EQ(group()->entries[1]->color, 0x00ff00u);
	// A replacement counts as one change although the number of comments stays at 5.
	EXPECT_EQ(debug_comments_all_changes(machine), changes + 1);

	// removing where there is none changes nothing
	EXPECT_FALSE(debug_comments_remove(cpu, 0x10, 9));
	EXPECT_FALSE(debug_comments_remove(cpu, 0x40, 1));
	EXPECT_EQ(debug_comments_all_changes(machine), changes + 1);
	EXPECT_EQ(debug_comments_count(cpu), 5);

	EXPECT_TRUE(debug_comments_remove(cpu, 0x10, 1));
	EXPECT_EQ(list(), (list_t{ { 0x10, "a2 again" }, { 0x10, "a3" }, { 0x20, "b" }, { 0x30, "c" } }));
	// Two changes since the snapshot: the replacement and this removal. The two failed removals
	// added nothing.
	EXPECT_EQ(debug_comments_all_changes(machine), changes + 2);
}

TEST_F(debugcomm_test, CrcCoversTheInstructionBytesOnly)
{
	start_comments();
	// LD A,5 is two bytes; LD HL,1234h three
	EXPECT_EQ(debug_comments_opcode_crc(cpu, 0x8000), uint32_t(crc32(0, code.data(), 2)));
	// Covers bytes 21 34 12, the whole LD HL,1234h, so the operand counts as well as the opcode.
	EXPECT_EQ(debug_comments_opcode_crc(cpu, 0x8002), uint32_t(crc32(0, code.data() + 2, 3)));

	// The CRC of 3E 05 becomes part of the key, which ties the comment to these two bytes and not
	// just to the address.
	const uint32_t crc = debug_comments_opcode_crc(cpu, 0x8000);
	ASSERT_TRUE(debug_comments_add(cpu, 0x8000, "Check this", 0xff0000, crc));
	poke(0x8002, 0x00);   // the next instruction: same code at 8000h
	EXPECT_STREQ(debug_comments_find_text(cpu, 0x8000, debug_comments_opcode_crc(cpu, 0x8000)), "Check this");
	poke(0x8001, 0x06);   // LD A,6: other code, the comment is not found there
	EXPECT_EQ(debug_comments_find_text(cpu, 0x8000, debug_comments_opcode_crc(cpu, 0x8000)), nullptr);
	// Putting the byte back restores the CRC, and the comment is found again: it was only hidden
	// by the changed code, never deleted.
	poke(0x8001, 0x05);
	EXPECT_STREQ(debug_comments_find_text(cpu, 0x8000, debug_comments_opcode_crc(cpu, 0x8000)), "Check this");
}

TEST_F(debugcomm_test, TextIsKeptAsTheFileCanHoldIt)
{
	start_comments();
	// Texts are limited to 127 bytes and cut at a character boundary: 126 letters plus a two-byte
	// character make 128, so that character goes entirely and 126 bytes remain. Control characters
	// turn into spaces, and spaces at either end are dropped. Each byte that is not part of a
	// character the file may hold becomes one question mark, so a three-byte surrogate gives
	// three.
	const struct
	{
		std::string text, kept;
	} cases[] = {
		{ std::string(200, 'x'), std::string(127, 'x') },
		{ std::string(126, 'y') + "\xc3\xa9z", std::string(126, 'y') },   // e-acute across the cut
		{ std::string(126, 'w') + " z", std::string(126, 'w') },           // no space left at the end
		{ "  tab\there\r\n", "tab here" },
		{ "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80" },
		{ "latin1 \xe9!", "latin1 ?!" },
		{ "overlong \xc0\xaf, surrogate \xed\xa0\x80, \xef\xbf\xbe", "overlong ??, surrogate ???, ???" },
	};
	// Every case uses CRC 1, so each needs an address of its own or it would replace the one
	// before.
	uint32_t address = 0;
	for (const auto &c : cases)
	{
		ASSERT_TRUE(debug_comments_add(cpu, ++address, c.text.c_str(), 0, 1));
		EXPECT_EQ(std::string(debug_comments_find_text(cpu, address, 1)), c.kept) << c.text;
	}
}

TEST_F(debugcomm_test, AFullGroupRefusesNewCommentsButStillReplaces)
{
	start_comments();
	for (uint32_t i = 0; i < DEBUG_COMMENT_MAX_NUM; i++)
		ASSERT_TRUE(debug_comments_add(cpu, i, "n", 0, 0));
	const uint32_t changes = debug_comments_all_changes(machine);
	// Address 5 is taken, but only with CRC 0. With CRC 1 this is a new comment, and the full
	// group has no room for it.
	EXPECT_FALSE(debug_comments_add(cpu, 5, "one more", 0, 1));
	EXPECT_EQ(debug_comments_count(cpu), DEBUG_COMMENT_MAX_NUM);
	EXPECT_EQ(debug_comments_all_changes(machine), changes);
	// The same address and CRC reuse the existing entry, so the bound does not matter.
	EXPECT_TRUE(debug_comments_add(cpu, 5, "replaced", 0, 0));
	EXPECT_STREQ(debug_comments_find_text(cpu, 5, 0), "replaced");
}

/* ----- the comment file ----- */

TEST_F(debugcomm_test, FileRoundTripKeepsEveryField)
{
	start_comments();
	// Holds the characters XML must escape, both kinds of quote and a two-byte UTF-8 character.
	const char *special = "a<b & \"c\" > 'd' \xc3\xa9";
	ASSERT_TRUE(debug_comments_add(cpu, 0x8000, special, 0x123456, 0xdeadbeef));
	ASSERT_TRUE(debug_comments_add(cpu, 0xffffffff, "top", 0xffffff, 0x0000000a));
	ASSERT_TRUE(debug_comments_add(cpu, 0x10, "low", 0, 0));
	std::string error;
	ASSERT_TRUE(debug_comments_save(machine, &error)) << error;
	const std::string text = read_file(file());
	// Addresses are written as signed 32-bit decimals, so ffffffffh appears as -1 and the loader
	// has to turn it back.
	EXPECT_NE(text.find("address=\"-1\""), std::string::npos) << text;
	EXPECT_NE(text.find("crc=\"DEADBEEF\""), std::string::npos) << text;
	EXPECT_NE(text.find("&lt;b &amp; &quot;c&quot; &gt;"), std::string::npos) << text;
	EXPECT_EQ(dir.names(), std::set<std::string>{ std::string(machine->basename) + ".cmt" });   // no temporary left

	restart();
	ASSERT_EQ(debug_comments_count(cpu), 3);
	// Rows of address, color and CRC in the expected list order. ffffffffh comes last although the
	// file says -1, so the sort is unsigned.
	const uint32_t expect[][3] = { { 0x10, 0, 0 }, { 0x8000, 0x123456, 0xdeadbeef }, { 0xffffffff, 0xffffff, 0xa } };
	const char *texts[] = { "low", special, "top" };
	for (int i = 0; i < 3; i++)
	{
		const _debug_comment *c = group()->entries[i];
		EXPECT_EQ(c->address, expect[i][0]);
		EXPECT_EQ(c->color, expect[i][1]);
		EXPECT_EQ(c->crc, expect[i][2]);
		EXPECT_STREQ(c->text, texts[i]);
		EXPECT_TRUE(c->is_valid);
	}
	EXPECT_EQ(debug_comments_all_changes(machine), 0u);   // loading is no change
}

TEST_F(debugcomm_test, FilesThatDoNotMatchLoadNothingAndAreKept)
{
	// This element would load on its own, so in the first two cases only the version or the system
	// name can be what refuses the file.
	const std::string body = "<comment address=\"16\" color=\"0\" crc=\"00000001\">x</comment>\n";
	// A machine is needed just for its names, which comment_file and the file name use. It ends
	// before the loop, where each case starts its own.
	start(code);
	const std::string name = machine->gamedrv->name;
	const struct
	{
		const char *what;
		std::string contents;
	} cases[] = {
		{ "version 2", comment_file(body, "2") },
		{ "another system", comment_file(body, "1", "othersys") },
		{ "not XML", "<voxacommentfile version=\"1\"><system" },
		{ "no root", "<?xml version=\"1.0\"?>\n<other/>\n" },
	};
	shutdown();
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSERT_TRUE(write_file(dir / (name + ".cmt"), c.contents));
		start_comments();
		EXPECT_EQ(debug_comments_count(cpu), 0);
		// Gives the save something to write. Without a comment it would succeed by doing nothing,
		// and the refusal would go untested.
		ASSERT_TRUE(debug_comments_add(cpu, 0x8000, "new", 0, 0));
		std::string error;
		EXPECT_FALSE(debug_comments_save(machine, &error));
		EXPECT_NE(error.find("is kept as it is"), std::string::npos) << error;
		// Drops what loading and the first save may have reported, so the text found below can
		// only come from the save at exit.
		warnings->clear();
		shutdown();   // the save at exit refuses too, and says so
		EXPECT_NE(warnings->text().find("is kept as it is"), std::string::npos);
		// After two refused saves the file still holds its original contents, byte for byte.
		EXPECT_EQ(read_file(dir / (name + ".cmt")), c.contents);
	}
}

TEST_F(debugcomm_test, LoaderSortsCutsCapsAndSkipsBrokenElements)
{
	start(code);
	// Addresses are decimal and out of order. Of the six elements at 32, five are broken: no CRC,
	// a CRC that is not hex, one of nine digits, an empty text, and a text with nothing left once
	// cleaned. Only the last, with its overlong text, may load.
	std::string body =
		"<comment address=\"48\" color=\"1\" crc=\"00000003\">third</comment>\n"
		"<comment address=\"16\" color=\"2\" crc=\"00000001\">first</comment>\n"
		"<comment address=\"32\" color=\"3\">no crc</comment>\n"
		"<comment address=\"32\" color=\"3\" crc=\"xyz\">bad crc</comment>\n"
		"<comment address=\"32\" color=\"3\" crc=\"123456789\">long crc</comment>\n"
		"<comment address=\"32\" color=\"3\" crc=\"00000002\"></comment>\n"
		"<comment address=\"32\" color=\"3\" crc=\"00000004\">\x7f \t</comment>\n"
		"<comment address=\"32\" color=\"4\" crc=\"0000000a\">" + std::string(300, 'L') + "</comment>\n";
	std::string text = comment_file(body);
	// a second cpu element whose tag names no CPU
	text.insert(text.find("</system>"), "<cpu tag=\"nosuchcpu\"><comment address=\"1\" crc=\"1\">x</comment></cpu>\n");
	// Written while the machine lives, because file() needs its basename. This machine was started
	// without the comment setup, so its shutdown does not overwrite the file.
	ASSERT_TRUE(write_file(file(), text));
	shutdown();

	start_comments();
	EXPECT_EQ(list(), (list_t{ { 16, "first" }, { 32, std::string(127, 'L') }, { 48, "third" } }));
	// The CRC was written in lower case here, while the saver writes capitals; the loader takes
	// both.
	EXPECT_EQ(group()->entries[1]->crc, 0xau);
}

TEST_F(debugcomm_test, LoaderStopsAtTheGroupBound)
{
	start(code);
	std::string body;
	// An element is 57 characters plus the digits of its address, so 64 each is enough to build
	// the body without growing the string.
	body.reserve(size_t(DEBUG_COMMENT_MAX_NUM + 2) * 64);
	for (int i = 0; i < DEBUG_COMMENT_MAX_NUM + 2; i++)
		body += "<comment address=\"" + std::to_string(i) + "\" color=\"0\" crc=\"00000000\">c</comment>\n";
	ASSERT_TRUE(write_file(file(), comment_file(body)));
	shutdown();
	start_comments();
	EXPECT_EQ(debug_comments_count(cpu), DEBUG_COMMENT_MAX_NUM);
	// The entry at the bound still has its own address, so the two surplus elements at the end are
	// the ones left out.
	EXPECT_EQ(group()->entries[DEBUG_COMMENT_MAX_NUM - 1]->address, uint32_t(DEBUG_COMMENT_MAX_NUM - 1));
}

TEST_F(debugcomm_test, DeletingTheLastCommentWritesAnEmptyFile)
{
	start_comments();
	ASSERT_TRUE(debug_comments_add(cpu, 0x8000, "gone soon", 0, 1));
	restart();
	ASSERT_EQ(debug_comments_count(cpu), 1);
	ASSERT_TRUE(debug_comments_remove(cpu, 0x8000, 1));
	// The group is empty now, but a file exists. If the save were skipped as having nothing to
	// write, the deleted comment would come back at this start.
	restart();
	EXPECT_EQ(debug_comments_count(cpu), 0);
	EXPECT_NE(read_file(file()).find("<cpu tag="), std::string::npos);   // the tree, with no comment
}

TEST_F(debugcomm_test, NothingToSaveWritesNoFile)
{
	start_comments();
	std::string error;
	// Having nothing to save counts as success, both here and in the save at exit below.
	EXPECT_TRUE(debug_comments_save(machine, &error));
	shutdown();
	EXPECT_TRUE(dir.names().empty());
}

TEST_F(debugcomm_test, FailedWriteIsReported)
{
	// A plain file stands where a directory is needed, so the write fails whatever rights the user
	// running the test has.
	ASSERT_TRUE(dir.write("blocker", "a file where the directory should be"));
	options->set("comment_directory", dir / "blocker/comments");
	start_comments();
	ASSERT_TRUE(debug_comments_add(cpu, 0x8000, "x", 0, 1));
	std::string error;
	EXPECT_FALSE(debug_comments_save(machine, &error));
	EXPECT_NE(error.find("Could not write comment file"), std::string::npos) << error;
	// Separates the warning of the save at exit from anything reported earlier.
	warnings->clear();
	shutdown();
	EXPECT_NE(warnings->text().find("Could not write comment file"), std::string::npos);
}

} // namespace

/* ----- the commands ----- */

namespace {

TEST_F(debugcomm_test, CommandsAddDeleteAndSave)
{
	start_comments();
	command_session session(machine);
	// the console lowers the case outside double quotes
	EXPECT_EQ(session.run("comadd 8000,Check this"), "");
	// The double slash is another name for comadd. Its quoted text keeps its capitals, while the
	// unquoted one above ends up in lower case.
	EXPECT_EQ(session.run("// 8002,\"Load HL\""), "");
	EXPECT_STREQ(debug_comments_find_text(cpu, 0x8000, debug_comments_opcode_crc(cpu, 0x8000)), "check this");
	EXPECT_STREQ(debug_comments_find_text(cpu, 0x8002, debug_comments_opcode_crc(cpu, 0x8002)), "Load HL");
	EXPECT_EQ(group()->entries[0]->color, 0xff0000u);
	EXPECT_EQ(session.run("comadd 8000"), "Error : comment text empty\n");
	// The text is not empty as typed, but its single control character is cleaned away, so the
	// command reports the same error and must leave no comment behind.
	EXPECT_EQ(session.run("comadd 8004,\"\x7f\""), "Error : comment text empty\n");
	EXPECT_EQ(debug_comments_find_text(cpu, 0x8004, debug_comments_opcode_crc(cpu, 0x8004)), nullptr);

	const uint32_t changes = debug_comments_all_changes(machine);
	// Deleting where there is no comment is not an error for the console, and the change count
	// stays as it was.
	EXPECT_EQ(session.run("comdelete 9000"), "");
	EXPECT_EQ(debug_comments_all_changes(machine), changes);
	EXPECT_EQ(session.run("comdelete 8002"), "");
	EXPECT_EQ(list(), (list_t{ { 0x8000, "check this" } }));

	EXPECT_EQ(session.run("comsave"), "Comments successfully saved\n");
	EXPECT_NE(read_file(file()).find("check this"), std::string::npos);
	// Taken before shutdown, which ends the machine file() depends on and saves the comments. The
	// foreign file is written only after that save.
	const std::string name = file();
	shutdown();
	ASSERT_TRUE(write_file(name, "not a comment file"));
	start_comments();
	// The first session belongs to the machine that has ended, so the new one needs its own.
	command_session again(machine);
	EXPECT_EQ(again.run("comsave"),
	          "Error : Comment file " + std::string(machine->basename) + ".cmt is not one of this system's; it is kept as it is\n");
}

TEST_F(debugcomm_test, ComsaveWithNothingWritesNoFile)
{
	start_comments();
	command_session session(machine);
	EXPECT_EQ(session.run("comsave"), "Comments successfully saved\n");
	EXPECT_TRUE(dir.names().empty());
}

} // namespace

namespace {

// A comment shows in the dasm listing from column 60 while the code it was
// made for is there, and no longer once those bytes change.
TEST_F(debugcomm_test, DasmShowsTheCommentOfItsCodeOnly)
{
	start_comments();
	command_session session(machine);
	EXPECT_EQ(session.run("comadd 8000,\"Check this\""), "");
	// The capital letter matters: on a case-sensitive file system the reads below find the listing
	// only if dasm keeps the case of its file name.
	const std::string listing = dir / "Listing.txt";
	EXPECT_EQ(session.run("dasm " + listing + ",8000,1"), "Data dumped successfully\n");
	const std::string line = read_file(listing);
	// Fatal on purpose, because substr(60) on a shorter line would throw.
	ASSERT_GT(line.size(), 60u) << line;
	EXPECT_EQ(line.substr(60), "// Check this\n") << line;
	// The instruction text is 10 characters long; everything from its end up to column 60 must be
	// spaces.
	EXPECT_EQ(line.substr(line.find("ld   a,$05") + 10, 60 - (line.find("ld   a,$05") + 10)),
	          std::string(60 - (line.find("ld   a,$05") + 10), ' '))
	    << "padded up to column 60: " << line;

	// Turns 3Eh into C1h, so the CRC at 8000h no longer matches the stored comment.
	poke(0x8000, uint8_t(peek(0x8000) ^ 0xff));
	EXPECT_EQ(session.run("dasm " + listing + ",8000,1"), "Data dumped successfully\n");
	EXPECT_EQ(read_file(listing).find("//"), std::string::npos) << read_file(listing);
}

} // namespace
