// The Hector tapes: the wave's bits decoded back to the blocks a k7 or for
// file gives, and the files the formats refuse.
#include "drux/formats/hect_tap.h"

#include "tapeload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

class HectTapTest : public tape_log_test
{
};

// The bytes of each block on the tape (length, bytes, checksum), from the
// widths of its cycles; checks the leader and the sync bit on the way.
std::vector<bytes> decode(const std::vector<int16_t> &s)
{
	std::vector<bytes> blocks;
	size_t at = 0;
	// Skips silence and leftover low samples, then measures one high run and the low run after it.
	// The half width selects the bit; any other width, including the zero width found at the end
	// of the wave, gives -1. It moves the shared position, so the order of calls is the order on
	// tape.
	auto cycle = [&]() -> int {
		while (at < s.size() && s[at] <= 0)
			at++;
		size_t high = 0, low = 0;
		while (at < s.size() && s[at] > 0)
			at++, high++;
		while (at < s.size() && s[at] < 0)
			at++, low++;
		EXPECT_EQ(high, low);
		return high == size_t(HECT_TAP_ONE_HALF) ? 1 : high == size_t(HECT_TAP_ZERO_HALF) ? 0 : -1;
	};
	// Bits arrive least significant first: the first cycle read becomes bit 0.
	auto byte = [&]() {
		uint8_t b = 0;
		for (int i = 0; i < 8; i++)
			b = uint8_t(b | cycle() << i);
		return b;
	};
	while (at < s.size())
	{
		// A wrong leader cycle ends the decoding with the blocks found so far, so the callers'
		// block counts catch it.
		for (int i = 0; i < HECT_TAP_LEADER_BITS; i++)
			if (cycle() != 0)
				return blocks;
		EXPECT_EQ(cycle(), 1) << "sync of block " << blocks.size();
		bytes block = { byte() };
		// A length byte of 0 stands for 256, which does not fit in a byte.
		const size_t count = block[0] == 0 ? 256 : block[0];
		// The bound is inclusive to take the checksum as well: length 3 leaves five bytes in the
		// block.
		for (size_t i = 0; i <= count; i++)
			block.push_back(byte());
		blocks.push_back(block);
		EXPECT_EQ(cycle(), 0) << "closing bit of block " << blocks.size();
		// the rest
		for (int i = 0; i < HECT_TAP_GAP && at < s.size(); i++, at++)
			EXPECT_EQ(s[at], 0);
	}
	return blocks;
}

// Adds modulo 256, starting at the given index. For 0 to 255 the total is 32640, or 0x7F80, which
// leaves 0x80.
uint8_t sum(const bytes &b, size_t from) { uint8_t t = 0; for (size_t i = from; i < b.size(); i++) t = uint8_t(t + b[i]); return t; }

TEST_F(HectTapTest, K7BlocksAndForHeaderBecomeTheWave)
{
	bytes full(256);
	for (int i = 0; i < 256; i++)
		full[size_t(i)] = uint8_t(i);
	// A k7 file is a run of length-prefixed blocks without checksums; the wave adds those. The
	// first block uses length 0 for its 256 bytes.
	bytes k7 = { 0x00 };
	k7.insert(k7.end(), full.begin(), full.end());
	k7.insert(k7.end(), { 3, 0xaa, 0x55, 0x80 });
	for (const char *ext : { "k7", "cin" })
	{
		tape_load tape(k7, hector_cassette_formats, ext);
		ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS) << ext;
		const std::vector<std::vector<uint8_t>> blocks = decode(tape.samples());
		ASSERT_EQ(blocks.size(), 2u) << ext;
		bytes want = { 0x00 };
		want.insert(want.end(), full.begin(), full.end());
		want.push_back(sum(full, 0));
		EXPECT_EQ(blocks[0], want);
		// The sum is 0x17F, cut to 0x7F.
		EXPECT_EQ(blocks[1], bytes({ 3, 0xaa, 0x55, 0x80, uint8_t(0xaa + 0x55 + 0x80) }));
		EXPECT_EQ(tape.file.read_past_end, 0u);
	}

	// Both fields are low byte first: 0x5000, then 0x0102. The four header bytes become a block of
	// their own and the data is split after 256 bytes, hence three blocks.
	bytes file = { 0x00, 0x50, 0x02, 0x01 };   // 258 bytes at 5000
	for (int i = 0; i < 258; i++)
		file.push_back(uint8_t(i * 3));
	tape_load tape(file, hector_cassette_formats, "for");
	ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
	const std::vector<bytes> blocks = decode(tape.samples());
	ASSERT_EQ(blocks.size(), 3u);
	EXPECT_EQ(blocks[0], bytes({ 4, 0x00, 0x50, 0x02, 0x01, uint8_t(0x53) }));
	// Length byte, 256 data bytes and checksum; that this equals the file's data length is a
	// coincidence.
	EXPECT_EQ(blocks[1].size(), 258u);
	EXPECT_EQ(blocks[1][0], 0);
	// The values wrap to 0 and 3, with checksum 3.
	EXPECT_EQ(blocks[2], bytes({ 2, uint8_t(256 * 3), uint8_t(257 * 3), uint8_t(256 * 3 + 257 * 3) }));
	EXPECT_EQ(tape.file.read_past_end, 0u);
}

TEST_F(HectTapTest, BadFilesAreRefused)
{
	// Each of the 257 blocks is well formed, so only the total, 257 * 257 = 66049 bytes, can get
	// the file refused.
	bytes k7_oversized;
	for (int i = 0; i < 257; i++)
	{
		k7_oversized.push_back(0);
		k7_oversized.insert(k7_oversized.end(), 256, uint8_t(i));
	}
	const struct { const char *what; bytes image; const char *log; } k7_cases[] = {
		{ "empty", {}, "the file holds no block" },
		{ "cut in its block", { 5, 1, 2, 3 }, "a block runs past the end of the file" },
		{ "second block cut", { 1, 9, 0 }, "a block runs past the end of the file" },
		{ "oversized", k7_oversized, "more than a Hector can load" },
	};
	for (const auto &c : k7_cases)
		for (const char *ext : { "k7", "cin" })
			expect_refused(c.what, c.image, hector_cassette_formats, ext, c.log);

	// Load address 4000 plus length C000 ends exactly at FFFF, so the header is valid. The one
	// extra byte must be reported as too large, not as bytes past the length, so the size limit
	// has to be tested first.
	bytes for_oversized = { 0x00, 0x40, 0x00, 0xc0 };
	for_oversized.resize(4 + 0xc000 + 1, 0);
	const struct { const char *what; bytes image; const char *log; } for_cases[] = {
		{ "empty", {}, "shorter than its load address and length" },
		{ "3 bytes", { 0x00, 0x50, 0x01 }, "shorter than its load address and length" },
		{ "loads into ROM", { 0x00, 0x30, 0x01, 0x00, 7 }, "the header loads outside RAM 4000-FFFF" },
		{ "runs past FFFF", { 0xff, 0xff, 0x02, 0x00, 7, 8 }, "the header loads outside RAM 4000-FFFF" },
		{ "no bytes", { 0x00, 0x50, 0x00, 0x00 }, "the header loads outside RAM 4000-FFFF" },
		{ "cut short", { 0x00, 0x50, 0x03, 0x00, 7, 8 }, "the file ends before its length" },
		{ "bytes past its length", { 0x00, 0x50, 0x01, 0x00, 7, 8 }, "the file holds bytes past its length" },
		{ "oversized", for_oversized, "more than a Hector can load" },
	};
	for (const auto &c : for_cases)
		expect_refused(c.what, c.image, hector_cassette_formats, "for", c.log);
}

} // namespace
