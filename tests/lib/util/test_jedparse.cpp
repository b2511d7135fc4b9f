// JEDEC fuse maps: text parsing, text output, the packed binary form.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lib/util/jedparse.h"

namespace {

// STX + body + ETX + the transmission checksum (or the given trailer).
std::string jed_file(const std::string &body, const char *trailer = nullptr)
{
	std::string text = "\x02" + body + "\x03";
	if (trailer != nullptr)
		return text + trailer;
	unsigned sum = 0;
	for (unsigned char c : text)
		sum += c & 0x7f;
	char buf[8];
	snprintf(buf, sizeof(buf), "%04X", sum & 0xffff);
	return text + buf;
}

jed_result parse(const std::string &text, jed_data &jed)
{
	return jedec_text_read(text.data(), text.size(), &jed);
}

bool fuse(const jed_data &jed, uint32_t n)
{
	return (jed.fusemap[n / 8] >> (n % 8)) & 1;
}

std::unique_ptr<jed_data> pattern_map(uint32_t numfuses, uint32_t seed)
{
	auto jed = std::make_unique<jed_data>();
	memset(jed.get(), 0, sizeof(*jed));
	jed->numfuses = numfuses;
	for (uint32_t i = 0; i < numfuses; i++)
	{
		seed = seed * 1103515245 + 12345;
		// long runs of one value with noise, so some 32-fuse lines are skipped
		if (((i / 96) & 1) ? ((seed >> 16) & 7) != 0 : ((seed >> 16) & 7) == 0)
			jed->fusemap[i / 8] |= 1 << (i % 8);
	}
	return jed;
}

const char typical_body[] =
	"Device: PAL16L8\r\n*"
	"N a note*\r\n"
	"QP20* QF64*\r\n"
	"G0*F0*\r\n"
	"L0000 1111 0000 1010\r\n0101*\r\n"
	"L00032 11*\r\n"
	"L40 1*\r\n"
	"V0001 XXXXXX*\r\n";

} // namespace

TEST(Jedec, ParsesFuseFields)
{
	auto jed = std::make_unique<jed_data>();
	ASSERT_EQ(parse(jed_file(typical_body), *jed), JEDERR_NONE);
	EXPECT_EQ(jed->numfuses, 64u);
	const std::string expect = "11110000101001010000000000000000" "11000000100000000000000000000000";
	for (uint32_t i = 0; i < 64; i++)
		EXPECT_EQ(fuse(*jed, i), expect[i] == '1') << "fuse " << i;
	EXPECT_EQ(jed->fusemap[8], 0);

	// without QF the count follows the highest fuse listed; F1 sets the rest
	ASSERT_EQ(parse(jed_file("*F1*L0010 0*"), *jed), JEDERR_NONE);
	EXPECT_EQ(jed->numfuses, 11u);
	EXPECT_EQ(jed->fusemap[0], 0xff);
	EXPECT_EQ(jed->fusemap[1], 0x03);     // fuse 10 clear, fuses 11+ cleared past the count
	EXPECT_EQ(jed->fusemap[2], 0);
}

TEST(Jedec, DeclaredCountWins)
{
	auto jed = std::make_unique<jed_data>();
	ASSERT_EQ(parse(jed_file("*QF100*F0*L90 " + std::string(31, '1') + "*"), *jed), JEDERR_NONE);
	EXPECT_EQ(jed->numfuses, 100u);
	for (uint32_t i = 90; i < 100; i++)
		EXPECT_TRUE(fuse(*jed, i)) << i;
	for (uint32_t i = 100; i <= 120; i++)
		EXPECT_FALSE(fuse(*jed, i)) << i;
	for (size_t i = 13; i < sizeof(jed->fusemap); i++)
		ASSERT_EQ(jed->fusemap[i], 0) << "byte " << i;
}

TEST(Jedec, Checksums)
{
	auto jed = std::make_unique<jed_data>();
	// QF16, fuses 0-7 set: fuse checksum 0x00FF
	static const struct { std::string text; jed_result result; } cases[] =
	{
		{ jed_file("*QF16*L0 11111111*C00FF*"), JEDERR_NONE },
		{ jed_file("*QF16*L0 11111111*C00FE*"), JEDERR_BAD_FUSE_SUM },
		{ jed_file("*QF16*L0 11111111*C0000*"), JEDERR_NONE },          // zero: not checked
		{ jed_file("*QF16*L0 11111111*", "1234"), JEDERR_BAD_XMIT_SUM },
		{ jed_file("*QF16*L0 11111111*", "0000"), JEDERR_NONE },        // zero: not checked
		{ jed_file("*QF16*L0 11111111*", "abcd"), JEDERR_NONE },        // lower case: not read
		{ jed_file("*QF16*L0 11111111*", "12"), JEDERR_NONE },          // too short: not read
		{ jed_file("*QF16*L0 11111111*C00FF*", "1234"), JEDERR_BAD_XMIT_SUM },
	};
	for (const auto &c : cases)
		EXPECT_EQ(parse(c.text, *jed), c.result) << c.text;
}

TEST(Jedec, MalformedText)
{
	auto jed = std::make_unique<jed_data>();
	static const std::string cases[] =
	{
		"",
		"QF16*L0 1*\x03" "0000",                  // no STX
		"\x02*QF16*L0 1*",                        // no ETX
		"\x02*QF16*L0 1\x03" "0000",              // field not ended before ETX
		"\x02 no header end \x03" "0000",
		jed_file("*QF65537*"),                    // more fuses than the map holds
		jed_file("*L65535 11*"),                  // count would pass 65536
	};
	for (const auto &text : cases)
	{
		memset(jed.get(), 0x5a, sizeof(*jed));
		EXPECT_EQ(parse(text, *jed), JEDERR_INVALID_DATA) << text;
		EXPECT_EQ(jed->numfuses, 0u) << text;
	}
	// fuses past the map are dropped when the declared count fits
	ASSERT_EQ(parse(jed_file("*QF65536*L65535 11*"), *jed), JEDERR_NONE);
	EXPECT_EQ(jed->numfuses, 65536u);
	EXPECT_EQ(jed->fusemap[8191], 0x80);
}

TEST(Jedec, TextRoundTrip)
{
	for (uint32_t count : { 1u, 31u, 32u, 33u, 2194u, 65536u })
	{
		auto jed = pattern_map(count, count);
		size_t need = jedec_text_write(jed.get(), nullptr, 0);
		std::vector<char> text(need);
		ASSERT_EQ(jedec_text_write(jed.get(), text.data(), text.size()), need);

		auto back = std::make_unique<jed_data>();
		ASSERT_EQ(jedec_text_read(text.data(), text.size(), back.get()), JEDERR_NONE) << count;
		EXPECT_EQ(back->numfuses, count);
		EXPECT_EQ(memcmp(back->fusemap, jed->fusemap, sizeof(jed->fusemap)), 0) << count;
	}

	auto jed = pattern_map(96, 1);
	std::vector<char> full(jedec_text_write(jed.get(), nullptr, 0));
	jedec_text_write(jed.get(), full.data(), full.size());
	std::string text(full.begin(), full.end());
	EXPECT_EQ(text.rfind("\x02JEDEC file generated by fusetab*\nQF96*\nF", 0), 0u) << text;
	EXPECT_NE(text.find("\nC"), std::string::npos);

	// a short buffer receives a prefix of whole pieces; the length is still the full one
	// (header 34, "QF96*\n" 6, "F0*\n" 4: the F piece does not fit in 43)
	std::vector<char> part(43, '#');
	EXPECT_EQ(jedec_text_write(jed.get(), part.data(), part.size()), full.size());
	EXPECT_EQ(std::string(part.data(), 40), text.substr(0, 40));
	EXPECT_EQ(part[40], '#');
}

TEST(Jedec, AllOnesHasNoFuseLines)
{
	auto jed = std::make_unique<jed_data>();
	memset(jed.get(), 0, sizeof(*jed));
	jed->numfuses = 256;
	memset(jed->fusemap, 0xff, 32);
	std::vector<char> buf(jedec_text_write(jed.get(), nullptr, 0));
	jedec_text_write(jed.get(), buf.data(), buf.size());
	std::string text(buf.begin(), buf.end());
	EXPECT_NE(text.find("\nF1*\n"), std::string::npos) << text;
	EXPECT_EQ(text.find('L'), std::string::npos) << text;
	EXPECT_NE(text.find("C1FE0*\n\x03"), std::string::npos) << text;
}

TEST(Jedec, BinaryForm)
{
	auto jed = pattern_map(2194, 7);
	std::vector<uint8_t> bin(300, 0xcc);
	EXPECT_EQ(jedec_binary_write(jed.get(), nullptr, 0), 279u);
	EXPECT_EQ(jedec_binary_write(jed.get(), bin.data(), 278), 279u);
	EXPECT_EQ(bin[0], 0xcc);                  // too short: nothing written
	ASSERT_EQ(jedec_binary_write(jed.get(), bin.data(), bin.size()), 279u);
	EXPECT_EQ(bin[0], 0x00);
	EXPECT_EQ(bin[2], 0x08);
	EXPECT_EQ(bin[3], 0x92);
	EXPECT_EQ(bin[279], 0xcc);

	auto back = std::make_unique<jed_data>();
	ASSERT_EQ(jedec_binary_read(bin.data(), 279, back.get()), JEDERR_NONE);
	EXPECT_EQ(back->numfuses, 2194u);
	EXPECT_EQ(memcmp(back->fusemap, jed->fusemap, sizeof(jed->fusemap)), 0);

	static const std::vector<uint8_t> bad[] =
	{
		{ 0, 0, 1 },
		{ 0, 0, 0, 0 },                           // count 0
		{ 0, 1, 0, 1, 0 },                        // count 65537
		{ 0, 0, 0, 17, 1, 2 },                    // 17 fuses need 3 bytes
	};
	for (const auto &b : bad)
		EXPECT_EQ(jedec_binary_read(b.data(), b.size(), back.get()), JEDERR_INVALID_DATA) << b.size();
}
