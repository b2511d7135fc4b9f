// The Radio-86RK family's tapes: the wave's length and cells decoded back
// to the pilot, sync and file bytes, and the files both lists refuse.
#include "drux/formats/rk_cas.h"

#include "tapeload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

class RkCasTest : public tape_log_test
{
};

// The bytes from cell pos on: each cell's second half holds the bit, and
// the first half the inverse.
bytes decode(const std::vector<int16_t> &s, size_t count)
{
	bytes out;
	const size_t cell = 2 * RK_CAS_HALF_CELL;
	for (size_t n = 0; n < count; n++)
	{
		uint8_t b = 0;
		for (int bit = 0; bit < 8; bit++)
		{
			const size_t at = (n * 8 + size_t(bit)) * cell;
			const bool high = s[at + RK_CAS_HALF_CELL] > 0;
			EXPECT_EQ(s[at] > 0, !high) << "no change in the middle of cell " << n * 8 + size_t(bit);
			b = uint8_t(b << 1 | (high ? 1 : 0));
		}
		out.push_back(b);
	}
	return out;
}

TEST_F(RkCasTest, PilotSyncAndFileBytes)
{
	const bytes file = { 0x12, 0x00, 0x12, 0x02, 0xa5, 0x00, 0xff, 0xe6, 0x01 };
	for (const auto &list : { rku_cassette_formats, rk8_cassette_formats })
	{
		const char *ext = list == rku_cassette_formats ? "rku" : "rk8";
		tape_load tape(file, list, ext);
		ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS) << ext;
		const std::vector<int16_t> s = tape.samples();
		ASSERT_EQ(s.size(), rk_cas_tape_samples(file.size())) << ext;
		bytes want(RK_CAS_PILOT_BYTES, 0x00);
		want.push_back(RK_CAS_SYNC);
		want.insert(want.end(), file.begin(), file.end());
		EXPECT_EQ(decode(s, want.size()), want) << ext;
		EXPECT_EQ(tape.file.read_past_end, 0u);
	}
}

TEST_F(RkCasTest, BadFilesAreRefused)
{
	bytes oversized(RK_CAS_MAX_FILE + 1, 0);
	oversized[2] = 0xff;
	oversized[3] = 0xff;
	const struct { const char *what; bytes image; const char *log; } cases[] = {
		{ "empty", {}, "shorter than its start and end address" },
		{ "3 bytes", { 0x10, 0x00, 0x10 }, "shorter than its start and end address" },
		{ "end below start", { 0x10, 0x00, 0x0f, 0xff, 0x00 }, "the end address lies below the start" },
		{ "cut short", { 0x10, 0x00, 0x10, 0x03, 1, 2, 3 }, "the file ends before its end address" },
		{ "whole space claimed", { 0x00, 0x00, 0xff, 0xff, 1, 2 }, "the file ends before its end address" },
		{ "oversized", oversized, "more than an 8080 can load" },
	};
	for (const auto &c : cases)
	{
		expect_refused(c.what, c.image, rku_cassette_formats, "rku", c.log);
		expect_refused(c.what, c.image, rk8_cassette_formats, "rk8", c.log);
	}
}

} // namespace
