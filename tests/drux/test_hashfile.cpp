// Hash files: matching, preloading, the checksum masks and the malformed
// files.
#include "mediatest.h"

#include "drux/hashfile.h"
#include "emu/hash.h"

#include <gtest/gtest.h>

namespace {

std::vector<std::string> messages;
void collect(const char *message)
{
	messages.push_back(message);
}

const char crc_a[] = "c:11111111#";
const char full_a[] = "c:11111111#s:aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa#m:00000000000000000000000000000000#";

class HashFileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		messages.clear();
		env.write("hash/sys.hsi",
			"<hashfile>\n"
			"\t<hash name=\"Crc Only\" crc32=\"11111111\" type=\"cart\">\n"
			"\t\t<year> 1982 </year><pcb>\n  BOARD  \n</pcb>\n"
			"\t</hash>\n"
			"\t<hash name=\"Both\" crc32=\"22222222\" sha1=\"BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB\" type=\"flop\"/>\n"
			"\t<hash name=\"Later Crc\" crc32=\"11111111\" md5=\"0123456789ABCDEF0123456789ABCDEF\" type=\"nonsense\"/>\n"
			"\t<hash name=\"Last Crc\" crc32=\"11111111\"/>\n"
			"</hashfile>\n");
	}

	media_env env;
};

TEST_F(HashFileTest, Matching)
{
	hash_file *file = hashfile_open("sys", 0, collect);
	ASSERT_NE(file, nullptr);
	// an entry with only a CRC matches any hash with that CRC; without
	// preloading the last match of the file wins
	const hash_info *info = hashfile_lookup(file, full_a);
	ASSERT_NE(info, nullptr);
	EXPECT_STREQ(info->longname, "Last Crc");
	// an entry with two checksums needs both: a CRC alone is not enough
	EXPECT_EQ(hashfile_lookup(file, "c:22222222#"), nullptr);
	// digits compare without case
	info = hashfile_lookup(file, "c:22222222#s:bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb#");
	ASSERT_NE(info, nullptr);
	EXPECT_STREQ(info->longname, "Both");
	EXPECT_EQ(hashfile_lookup(file, "c:33333333#"), nullptr);
	hashfile_close(file);

	// with preloading the first match wins, texts as written
	file = hashfile_open("sys", 1, collect);
	info = hashfile_lookup(file, crc_a);
	ASSERT_NE(info, nullptr);
	EXPECT_STREQ(info->longname, "Crc Only");
	EXPECT_STREQ(info->year, " 1982 ");
	EXPECT_STREQ(info->pcb, "\n  BOARD  \n");
	EXPECT_EQ(info->manufacturer, nullptr);
	hashfile_close(file);
}

TEST_F(HashFileTest, ChecksumMasksAndMessages)
{
	hash_file *file = hashfile_open("sys", 1, collect);
	ASSERT_NE(file, nullptr);
	// typed entries add to their type; an unrecognised type to every type
	EXPECT_EQ(hashfile_functions_used(file, IO_CARTSLOT), HASHFN_CRC32 | HASHFN_MD5);
	EXPECT_EQ(hashfile_functions_used(file, IO_FLOPPY), HASHFN_CRC32 | HASHFN_SHA1 | HASHFN_MD5);
	EXPECT_EQ(hashfile_functions_used(file, IO_CASSETTE), HASHFN_CRC32 | HASHFN_MD5);
	hashfile_close(file);
	EXPECT_EQ(messages, std::vector<std::string>{ "[8:1]: Unknown attribute value: nonsense\n" });

	EXPECT_EQ(hashfile_verify("sys", collect), 0);
	EXPECT_EQ(hashfile_verify("nosuch", collect), -1);
	EXPECT_EQ(hashfile_open("../hash/sys", 0, collect), nullptr);
}

TEST_F(HashFileTest, MalformedFilesSayWhatIsWrong)
{
	const std::string big(70000, 'y');
	static const struct { std::string text; std::vector<std::string> messages; bool found; } cases[] =
	{
		// cut off: the entry being read is not complete, so none is found
		{ "<hashfile><hash name=\"a\" crc32=\"11111111\"><year>19", { "[1:50]: no element found\n" }, false },
		{ "<hashfile><hash name=\"a\" crc32=\"11111111\"></hashfile>", { "[1:44]: mismatched tag\n" }, false },
		{ "<hashes/>", { "[1:0]: Unknown tag: hashes\n" }, false },
		{ "<hashfile><hash name=\"a\" crc32=\"11111111\" size=\"3\"><title>x</title></hash></hashfile>",
		  { "[1:10]: Unknown attribute: size\n", "[1:51]: Unknown tag: title\n" }, true },
		// a checksum that is not hexadecimal over its length is left out
		{ "<hashfile><hash name=\"a\" crc32=\"1111111\"/><hash name=\"b\" crc32=\"1111111x\"/></hashfile>", {}, false },
		{ "<hashfile><hash name=\"a\" crc32=\"11111111\"><year>" + big + "</year></hash></hashfile>",
		  { "[1:65536]: Text longer than 65536 characters\n" }, false },
	};
	for (const auto &c : cases)
	{
		messages.clear();
		env.write("hash/bad.hsi", c.text);
		hash_file *file = hashfile_open("bad", 0, collect);
		ASSERT_NE(file, nullptr);
		EXPECT_EQ(hashfile_lookup(file, crc_a) != nullptr, c.found) << c.text.substr(0, 80);
		hashfile_close(file);
		EXPECT_EQ(messages, c.messages) << c.text.substr(0, 80);
	}

	// the warning routine says which file
	channel_capture out(OUTPUT_CHANNEL_WARNING);
	env.write("hash/bad.hsi", "<hashes/>");
	hashfile_verify("bad", hashfile_warn);
	EXPECT_EQ(out.text(), "Warning: hash/bad.hsi [1:0]: Unknown tag: hashes\n");
}

} // namespace
