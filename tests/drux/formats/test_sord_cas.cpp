// Sord M5 "cas" images built here, loaded through the cassette container:
// the lengths of the silences, leaders and blocks, the bytes decoded back
// from the sine cycles, and the files it refuses; a last block whose length
// reaches past the end plays filler without reading outside the file.
#include "drux/formats/sord_cas.h"

#include "memio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

const double RATE = 120000.0;

bytes image(const std::string &magic, const bytes &blocks)
{
	bytes b(magic.begin(), magic.end());
	b.resize(16, 0x20);
	b.insert(b.end(), blocks.begin(), blocks.end());
	return b;
}

// A whole block: type, L, the payload (256 bytes when L = 0), a closing byte.
bytes block(char type, size_t payload, uint8_t first = 0x30)
{
	bytes b = { uint8_t(type), uint8_t(payload == 256 ? 0 : payload) };
	for (size_t i = 0; i < payload; i++)
		b.push_back(uint8_t(first + i * 7));
	b.push_back(0x5a);
	return b;
}

struct loaded
{
	mem_file file;
	cassette_image *cas = nullptr;
	cassette_error err;
	explicit loaded(const bytes &data) : file(data)
	{
		err = cassette_open(nullptr, &file, &mem_file_procs, &sordm5_cassette_format, CASSETTE_FLAG_READONLY, &cas);
	}
	~loaded() { cassette_close(cas); }

	std::vector<int16_t> samples() const
	{
		cassette_info info;
		cassette_get_info(cas, &info);
		std::vector<int16_t> s(info.sample_count);
		cassette_get_samples(cas, 0, 0.0, double(info.sample_count) / info.sample_frequency, info.sample_count, 2,
		                     s.data(), CASSETTE_WAVEFORM_16BIT);
		return s;
	}
};

// Bits from the lengths of the negative half cycles (19 samples for a 1,
// 38 for a 0), then bytes: each 0 after ones starts a byte of the next 8 bits.
bytes decode(const std::vector<int16_t> &s, int *ones_before_first = nullptr)
{
	std::vector<int> bits;
	size_t run = 0;
	for (int16_t v : s)
	{
		if (v < 0)
			run++;
		else if (run > 0)
		{
			bits.push_back(run < 28 ? 1 : 0);
			run = 0;
		}
	}
	bytes out;
	int leading = 0;
	for (size_t i = 0; i < bits.size();)
	{
		if (bits[i] == 1)
		{
			if (out.empty())
				leading++;
			i++;
			continue;
		}
		uint8_t b = 0;
		for (int k = 0; k < 8 && i + 1 + k < bits.size(); k++)
			b |= uint8_t(bits[i + 1 + k] << k);
		out.push_back(b);
		i += 9;
	}
	if (ones_before_first != nullptr)
		*ones_before_first = leading;
	return out;
}

// The seconds a block list plays: a second of silence at each end, one
// before each "H" block, the leaders, ten cycles a byte and a closing 1.
double duration(const std::vector<std::pair<char, const bytes *>> &blocks)
{
	const double one = 1.0 / 3150, zero = 1.0 / 1575;
	double t = 2.0;
	for (const auto &b : blocks)
	{
		if (b.first == 'H')
			t += 1.0 + 943 * 8 * one;
		else
			t += 58 * 8 * one;
		for (uint8_t v : *b.second)
		{
			t += one + zero;
			for (int k = 0; k < 8; k++)
				t += (v >> k) & 1 ? one : zero;
		}
		t += one;
	}
	return t;
}

TEST(SordCas, IdentifiesAsEightBitMonoAt120kHz)
{
	loaded l(image("SORDM5", {}));
	ASSERT_EQ(l.err, CASSETTE_ERROR_SUCCESS);
	cassette_info info;
	cassette_get_info(l.cas, &info);
	EXPECT_EQ(info.channels, 1);
	EXPECT_EQ(info.bits_per_sample, 8);
	EXPECT_EQ(info.sample_frequency, 120000u);
}

// The blocks' bytes come back in order; each tape's length is its
// silences, leaders and cycles.
TEST(SordCas, BlocksLeadersAndSilences)
{
	const bytes h1 = block('H', 4, 0x41), h2 = block('H', 2, 0x61), d = block('D', 256, 0x10), d5 = block('D', 5);
	// clang-format off
	const struct { const char *what; std::vector<std::pair<char, const bytes *>> blocks; } cases[] = {
		{ "no blocks: two seconds of silence", {} },
		{ "L = 0 plays 259 bytes",             { { 'D', &d } } },
		{ "two H blocks, then a D block",      { { 'H', &h1 }, { 'H', &h2 }, { 'D', &d5 } } },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		bytes all, want;
		for (const auto &b : c.blocks)
		{
			all.insert(all.end(), b.second->begin(), b.second->end());
			want.insert(want.end(), b.second->begin(), b.second->end());
		}
		loaded l(image("SORDM5", all));
		ASSERT_EQ(l.err, CASSETTE_ERROR_SUCCESS);
		const std::vector<int16_t> s = l.samples();
		EXPECT_NEAR(double(s.size()) / RATE, duration(c.blocks), 0.002);
		int leading = 0;
		EXPECT_EQ(decode(s, &leading), want);
		if (!c.blocks.empty())
		{
			EXPECT_EQ(leading, (c.blocks[0].first == 'H' ? 943 : 58) * 8 + 1);
			EXPECT_EQ(l.file.read_past_end, 0u);
		}
	}
	// the first block's leader starts after a second of silence, an H's after two
	for (const auto &c : { std::make_pair('D', 1.0), std::make_pair('H', 2.0) })
	{
		loaded l(image("SORDM5", block(c.first, 3)));
		const std::vector<int16_t> s = l.samples();
		size_t first = 0;
		while (first < s.size() && s[first] == 0)
			first++;
		EXPECT_NEAR(double(first) / RATE, c.second, 0.001) << c.first;
	}
}

// A last block whose length byte reaches past the end plays the missing
// bytes as filler, and the file is never read past its end.
TEST(SordCas, LastBlockPastTheEndPlaysFiller)
{
	bytes cut = block('D', 200);
	cut.resize(50);
	loaded l(image("SORDM5", cut));
	ASSERT_EQ(l.err, CASSETTE_ERROR_SUCCESS);
	const bytes got = decode(l.samples());
	ASSERT_EQ(got.size(), 203u);
	EXPECT_EQ(bytes(got.begin(), got.begin() + 50), cut);
	for (size_t i = 50; i < got.size(); i++)
		EXPECT_EQ(got[i], got[50]) << i;
	EXPECT_EQ(l.file.read_past_end, 0u);
}

TEST(SordCas, BadFilesAreRefused)
{
	// clang-format off
	const struct { const char *what; bytes file; } cases[] = {
		{ "empty",                     {} },
		{ "15 bytes",                  [] { bytes b = image("SORDM5", {}); b.resize(15); return b; }() },
		{ "magic in lower case",       image("sordm5", block('D', 3)) },
		{ "another magic",             image("SORDM6", {}) },
		{ "first block X",             image("SORDM5", block('X', 3)) },
		{ "second block X",            image("SORDM5", [] { bytes b = block('D', 3), x = block('X', 1);
		                                                     b.insert(b.end(), x.begin(), x.end()); return b; }()) },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		loaded l(c.file);
		EXPECT_EQ(l.err, CASSETTE_ERROR_INVALIDIMAGE);
		EXPECT_EQ(l.file.read_past_end, 0u);
	}
}

} // namespace
