// The KIM-1's tapes: the characters decoded back from the wave, the length
// field cut to the bytes present, and the files the format refuses.
#include "drux/formats/kim1_cas.h"

#include "tapeload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

class Kim1CasTest : public tape_log_test
{
};

bytes kim_file(uint16_t start, uint16_t length, uint8_t id, const bytes &data)
{
	bytes file = { 'K', 'I', 'M', '1', uint8_t(start), uint8_t(start >> 8), uint8_t(length), uint8_t(length >> 8), id };
	for (uint8_t b : data)
		file.push_back(b);
	return file;
}

// Every character of the wave. A bit is 324 samples: its 114th lies in a
// long (high for 9 samples) cycle for a 1 and in the low half of a short
// one for a 0.
bytes decode(const std::vector<int16_t> &s)
{
	bytes out;
	for (size_t at = 0; at + KIM1_CAS_CHAR_SAMPLES <= s.size(); at += KIM1_CAS_CHAR_SAMPLES)
	{
		uint8_t ch = 0;
		for (int bit = 0; bit < 8; bit++)
			if (s[at + size_t(bit) * KIM1_CAS_BIT_SAMPLES + 114] > 0)
				ch = uint8_t(ch | 1 << bit);
		out.push_back(ch);
	}
	return out;
}

// The characters the tape must hold.
bytes expected(uint16_t start, uint8_t id, const bytes &data)
{
	bytes want(KIM1_CAS_SYNC_CHARS, 0x16);
	auto pair = [&](uint8_t b) {
		static const char digits[] = "0123456789ABCDEF";
		want.push_back(uint8_t(digits[b >> 4]));
		want.push_back(uint8_t(digits[b & 15]));
	};
	want.push_back('*');
	pair(id);
	pair(uint8_t(start));
	pair(uint8_t(start >> 8));
	uint16_t sum = uint16_t((start & 0xff) + (start >> 8));
	for (uint8_t b : data)
	{
		pair(b);
		sum = uint16_t(sum + b);
	}
	want.push_back('/');
	pair(uint8_t(sum));
	pair(uint8_t(sum >> 8));
	want.push_back(0x04);
	want.push_back(0x04);
	return want;
}

TEST_F(Kim1CasTest, CharactersOfTheDumpAndTheLengthFieldCutToTheFile)
{
	// 0xff bytes carry the checksum past 8 bits
	const bytes data = { 0xa9, 0xff, 0x8d, 0xff };
	const struct { const char *what; const char *ext; uint16_t length; } cases[] = {
		{ "length 4", "kim", 4 },
		{ "length 0x0010, 4 bytes in the file", "kim1", 0x0010 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		tape_load tape(kim_file(0x0200, c.length, 0x01, data), kim1_cassette_formats, c.ext);
		ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
		const std::vector<int16_t> s = tape.samples();
		const bytes want = expected(0x0200, 0x01, data);
		EXPECT_EQ(s.size(), want.size() * KIM1_CAS_CHAR_SAMPLES);
		EXPECT_EQ(decode(s), want);
		EXPECT_EQ(tape.file.read_past_end, 0u);
	}
	EXPECT_EQ(kim1_cas_data_bytes(kim_file(0x0200, 0x0010, 1, data).data(), 13), 4u);
}

TEST_F(Kim1CasTest, BitsAreShortThenLongCycles)
{
	tape_load tape(kim_file(0x1234, 0, 0x00, {}), kim1_cassette_formats, "kim");
	ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
	const std::vector<int16_t> s = tape.samples();
	ASSERT_GE(s.size(), size_t(KIM1_CAS_CHAR_SAMPLES));
	// 0x16: bit 0 is a 0 (18 cycles of 12, 6 of 18), bit 1 a 1 (9 of 12, 12 of 18)
	auto run = [&](size_t from) {
		size_t n = 0;
		const bool high = s[from] > 0;
		while ((s[from + n] > 0) == high)
			n++;
		return n;
	};
	EXPECT_EQ(s[0], 32767);
	EXPECT_EQ(run(0), 6u);
	EXPECT_EQ(run(6), 6u);
	EXPECT_EQ(run(17 * 12), 6u);
	EXPECT_EQ(run(18 * 12), 9u);
	EXPECT_EQ(run(18 * 12 + 9), 9u);
	EXPECT_EQ(run(324 + 8 * 12), 6u);
	EXPECT_EQ(run(324 + 9 * 12), 9u);
	EXPECT_EQ(s[324 + 9 * 12 + 9], -32768);
}

TEST_F(Kim1CasTest, ShortFilesAndFilesWithoutTheSignatureAreRefused)
{
	const struct { const char *what; bytes image; } cases[] = {
		{ "empty", {} },
		{ "4 bytes", { 'K', 'I', 'M', '1' } },
		{ "8 bytes, no ID", { 'K', 'I', 'M', '1', 0x00, 0x02, 0x00, 0x00 } },
		{ "another signature", { 'K', 'I', 'M', '2', 0x00, 0x02, 0x01, 0x00, 0x01, 0xea } },
		{ "lower case", { 'k', 'i', 'm', '1', 0x00, 0x02, 0x01, 0x00, 0x01, 0xea } },
	};
	for (const auto &c : cases)
		expect_refused(c.what, c.image, kim1_cassette_formats, "kim", "kim1: a tape needs \"KIM1\"");
}

} // namespace
