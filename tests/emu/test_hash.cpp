// Hash strings: computing, reading, writing, comparing, printing, checking.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <zlib.h>

#include "emu/hash.h"

namespace {

// Pins down the text form of a set of checksums: optional flags such as $ND$, then items made of a
// letter, a colon, hexadecimal digits and a closing #. computed() runs the calculation and hands
// its string to the comparisons, while other tests start from literal strings and read, edit,
// compare, print or check them. When computing, comparing or describing, a mask of 0 selects all
// functions. Return codes mean different things from call to call, so the tables state them beside
// the input.
const char EMPTY_CRC[]  = "00000000";
const char EMPTY_SHA1[] = "da39a3ee5e6b4b0d3255bfef95601890afd80709";
const char EMPTY_MD5[]  = "d41d8cd98f00b204e9800998ecf8427e";

// Fills the buffer with 'x' beforehand, so the loop can tell zeros written by the computation from
// zeros that were there already. The whole tail must be cleared, not just the terminator.
std::string computed(const char *text, unsigned mask)
{
	hash_data_string hash;
	memset(hash, 'x', sizeof(hash));
	hash_data_compute(hash, text, uint32_t(strlen(text)), mask);
	for (size_t i = strlen(hash); i < sizeof(hash); i++)
		EXPECT_EQ(hash[i], 0) << "buffer not cleared at " << i;
	return hash;
}

} // namespace

TEST(HashData, ComputeSelectsFunctionsInTableOrder)
{
	EXPECT_EQ(computed("", 0), std::string("c:") + EMPTY_CRC + "#s:" + EMPTY_SHA1 + "#m:" + EMPTY_MD5 + "#");
	// 11 characters for the CRC item, 43 for SHA-1 and 35 for MD5: two for the prefix, the digits,
	// and one for the closing #.
	EXPECT_EQ(computed("", 0).size(), 89u);
	EXPECT_EQ(computed("", HASHFN_CRC32 | HASHFN_MD5), std::string("c:") + EMPTY_CRC + "#m:" + EMPTY_MD5 + "#");
	// cbf43926 is the standard check value of CRC-32 for these nine digits.
	EXPECT_EQ(computed("123456789", HASHFN_CRC32), "c:cbf43926#");
	hash_data_string none;
	// A null pointer is accepted when the length is 0 and gives the hashes of empty data;
	// HASHFN_ALL selects the same functions as mask 0.
	hash_data_compute(none, nullptr, 0, HASHFN_ALL);
	EXPECT_EQ(std::string(none), computed("", 0));
	EXPECT_EQ(computed("abc", HASHFN_SHA1), "s:a9993e364706816aba3e25717850c26c9cd0d89d#");

	// one process-wide context per function: a second computation starts afresh
	std::string data(5000, '\x5a');
	hash_data_string hash;
	hash_data_compute(hash, data.data(), uint32_t(data.size()), HASHFN_CRC32);
	char expect[16];
	// zlib supplies the expected value independently, and %08lx keeps leading zeros because an
	// item needs all eight digits.
	snprintf(expect, sizeof(expect), "c:%08lx#", crc32(0, reinterpret_cast<const Bytef *>(data.data()), uInt(data.size())));
	EXPECT_STREQ(hash, expect);
	hash_data_compute(hash, data.data(), uint32_t(data.size()), HASHFN_CRC32);
	EXPECT_STREQ(hash, expect);
}

TEST(HashData, LookupAndFlags)
{
	const char *full = "$BD$c:01234567#s:0123456789ABCDEF0123456789abcdef01234567#";
	EXPECT_EQ(hash_data_function_mask(full), unsigned(HASHFN_CRC32 | HASHFN_SHA1));
	EXPECT_EQ(hash_data_function_mask("$ND$"), 0u);
	EXPECT_EQ(hash_data_function_mask(nullptr), 0u);
	// The result is the offset of the first digit, not of the item: four characters of $BD$ plus
	// "c:" give 6. Eight digits, the # and "s:" then put the SHA-1 digits at 17. An absent item
	// gives 0, which cannot be a digit offset because a prefix always comes first.
	EXPECT_EQ(hash_data_find_checksum(full, HASHFN_CRC32), 6);
	EXPECT_EQ(hash_data_find_checksum(full, HASHFN_SHA1 | HASHFN_MD5), 17);   // lowest bit
	EXPECT_EQ(hash_data_find_checksum(full, HASHFN_MD5), 0);
	EXPECT_EQ(hash_data_has_flag(full, HASHFLAG_BAD_DUMP), 1);
	EXPECT_EQ(hash_data_has_flag(full, HASHFLAG_NO_DUMP), 0);
	EXPECT_EQ(hash_data_has_flag("$ND$", HASHFLAG_NO_DUMP), 1);
	EXPECT_STREQ(hash_function_text(HASHFN_CRC32), "crc");
	EXPECT_STREQ(hash_function_text(HASHFN_SHA1 | HASHFN_MD5), "sha1");
	EXPECT_STREQ(hash_function_text(HASHFN_MD5), "md5");
}

TEST(HashData, ExtractBytesAndDigits)
{
	// Result 1 means the item was read, 2 that it is present but malformed, and 0 that it is
	// absent. Malformed items produce zeros rather than a partial value.
	static const struct { const char *hash; int result; const char *digits; } cases[] =
	{
		{ "c:DEADbeef#",  1, "deadbeef" },
		{ "$ND$c:deadbeef#", 1, "deadbeef" },
		{ "c:deadbe#",    2, "00000000" },   // too few digits
		{ "c:deadbeef0#", 2, "00000000" },   // too many
		{ "c:deadbeeg#",  2, "00000000" },   // not hexadecimal
		{ "c:dead",       2, "00000000" },   // string ends inside the digits
		{ "s:00#",        0, nullptr },      // absent
	};
	for (const auto &c : cases)
	{
		// Starts from non-zero bytes so that the zeros expected for result 2 prove that the output
		// was overwritten.
		uint8_t bytes[4] = { 1, 2, 3, 4 };
		char text[9] = "zzzzzzzz";
		EXPECT_EQ(hash_data_get_bytes(c.hash, HASHFN_CRC32, bytes), c.result) << c.hash;
		EXPECT_EQ(hash_data_get_digits(c.hash, HASHFN_CRC32, text), c.result) << c.hash;
		if (c.result == 1)
		{
			EXPECT_EQ(bytes[0], 0xde);
			EXPECT_EQ(bytes[3], 0xef);
		}
		if (c.result == 2)
		{
			EXPECT_EQ(bytes[0] | bytes[1] | bytes[2] | bytes[3], 0) << c.hash;
		}
		if (c.digits != nullptr)
		{
			EXPECT_STREQ(text, c.digits) << c.hash;
		}
	}
	// With a null output the call returns the buffer size needed: 20 raw bytes for SHA-1, or 32
	// digits and a terminator for MD5. The item must be present but its digits are not judged, and
	// an absent one still gives 0.
	EXPECT_EQ(hash_data_get_bytes("s:1#", HASHFN_SHA1, nullptr), 20);
	EXPECT_EQ(hash_data_get_digits("m:1#", HASHFN_MD5, nullptr), 33);
	EXPECT_EQ(hash_data_get_digits("c:1#", HASHFN_MD5, nullptr), 0);
}

TEST(HashData, InsertReplacesOrAppends)
{
	hash_data_string hash;
	hash_data_reset(hash);
	const uint8_t crc[4] = { 0x12, 0x34, 0xab, 0xcd };
	// Returns 1 when the item is appended and 2 when one for that function already exists.
	EXPECT_EQ(hash_data_put_bytes(hash, HASHFN_CRC32, crc), 1);
	EXPECT_STREQ(hash, "c:1234abcd#");
	EXPECT_EQ(hash_data_put_digits(hash, HASHFN_SHA1, "0123456789ABCDEF0123456789ABCDEF01234567"), 1);
	EXPECT_STREQ(hash, "c:1234abcd#s:0123456789abcdef0123456789abcdef01234567#");
	// Replacement happens in place, so the SHA-1 item behind it keeps its position; upper-case
	// digits are stored in lower case.
	EXPECT_EQ(hash_data_put_digits(hash, HASHFN_CRC32, "FFFFFFFF"), 2);
	EXPECT_STREQ(hash, "c:ffffffff#s:0123456789abcdef0123456789abcdef01234567#");

	// bad digit text leaves the string alone
	for (const char *bad : { "1234567", "1234567g", "" })
	{
		// The result is 2 here as well, so it does not tell a caller that the new digits were
		// stored.
		EXPECT_EQ(hash_data_put_digits(hash, HASHFN_CRC32, bad), 2) << bad;
		EXPECT_STREQ(hash, "c:ffffffff#s:0123456789abcdef0123456789abcdef01234567#");
	}

	// an item that would not fit in the buffer is refused
	memset(hash, 0, sizeof(hash));
	// The CRC item takes 11 characters and a terminator, more than the 5 bytes left free. Clearing
	// the buffer first keeps the run of '$' terminated for strlen.
	memset(hash, '$', HASH_BUF_SIZE - 5);
	EXPECT_EQ(hash_data_put_bytes(hash, HASHFN_CRC32, crc), 0);
	EXPECT_EQ(strlen(hash), size_t(HASH_BUF_SIZE - 5));

	hash_data_string copy;
	hash_data_assign(copy, "$ND$c:00000000#");
	EXPECT_STREQ(copy, "$ND$c:00000000#");
}

TEST(HashData, Compare)
{
	const char *crc    = "c:1234abcd#";
	const char *crcsha = "c:1234ABCD#s:0123456789abcdef0123456789abcdef01234567#";
	const char *sha    = "s:0123456789abcdef0123456789abcdef01234567#";
	// Result 1 means equal, 2 equal in the shared functions with one side holding an extra one,
	// and 0 different or nothing to compare. The mask limits which functions count: the pair whose
	// CRCs differ gives 1 under SHA-1 alone but 0 under mask 0. Letter case in the digits is
	// ignored.
	static const struct { const char *a, *b; unsigned mask; int result; } cases[] =
	{
		{ crc, crc, 0, 1 },
		{ crc, crcsha, 0, 2 },                     // equal, but SHA-1 only in one
		{ crc, crcsha, HASHFN_CRC32, 1 },
		{ crcsha, crc, 0, 2 },
		{ crc, sha, 0, 0 },                        // nothing in common
		{ "c:1234abce#", crcsha, 0, 0 },
		{ "c:1234#", crc, 0, 0 },                  // a ends inside the digits
		{ crc, "c:1234#", 0, 0 },
		{ "$ND$", "$ND$", 0, 0 },
		{ crcsha, "c:00000000#s:0123456789abcdef0123456789abcdef01234567#", HASHFN_SHA1, 1 },
		{ crcsha, "c:00000000#s:0123456789abcdef0123456789abcdef01234567#", 0, 0 },
	};
	for (const auto &c : cases)
		EXPECT_EQ(hash_data_compare(c.a, c.b, c.mask), c.result) << c.a << " vs " << c.b << " mask " << c.mask;
}

TEST(HashData, Describe)
{
	char text[256];
	hash_data_describe("$BD$c:1234ABCD#m:d41d8cd98f00b204e9800998ecf8427e#", 0, text);
	EXPECT_STREQ(text, "CRC(1234abcd) MD5(d41d8cd98f00b204e9800998ecf8427e)");
	hash_data_describe("c:1234abcd#m:d41d8cd98f00b204e9800998ecf8427e#", HASHFN_MD5, text);
	EXPECT_STREQ(text, "MD5(d41d8cd98f00b204e9800998ecf8427e)");
	// A malformed item is still listed, with zeros at full width, whereas flags such as $ND$ leave
	// no trace in the text.
	hash_data_describe("c:12#", 0, text);
	EXPECT_STREQ(text, "CRC(00000000)");
	hash_data_describe("$ND$", 0, text);
	EXPECT_STREQ(text, "");
}

TEST(HashData, CheckSyntax)
{
	// The syntax check is looser than extraction: "c:12#" passes here although reading its bytes
	// reports it as malformed. Excess digits, unknown letters or flags, and trailing characters
	// fail.
	static const struct { const char *hash; int ok; } cases[] =
	{
		{ "", 1 },
		{ "$ND$", 1 },
		{ "$BD$c:1234abcd#", 1 },
		{ "c:1234ABCD#s:0123456789abcdef0123456789abcdef01234567#m:d41d8cd98f00b204e9800998ecf8427e#", 1 },
		{ "c:#", 1 },                   // no digits at all
		{ "c:12#", 1 },                 // too few: accepted here
		{ "c:1234abcd0#", 0 },          // too many
		{ "c:1234abcd", 0 },            // no "#"
		{ "c:12g4abcd#", 0 },
		{ "x:1234abcd#", 0 },
		{ "C:1234abcd#", 0 },
		{ "c1234abcd#", 0 },
		{ "$XD$", 0 },
		{ "$ND", 0 },
		{ "c:1234abcd# ", 0 },
	};
	for (const auto &c : cases)
		EXPECT_EQ(hash_data_check_syntax(c.hash), c.ok) << '"' << c.hash << '"';
	// Null is rejected even though the empty string is valid.
	EXPECT_EQ(hash_data_check_syntax(nullptr), 0);
}
