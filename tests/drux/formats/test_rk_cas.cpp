// The Radio-86RK family's tapes: the wave's length and cells decoded back
// to the pilot, sync and file bytes, the checksums, and the files the lists
// refuse.
#include "drux/formats/rk_cas.h"

#include "tapeload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Loads tapes of the Radio-86RK family and decodes the samples back to bytes, so the tests compare
// pilot, sync and file contents and not raw waves. The plain formats carry only addresses and
// data; the others add a checksum, and the checked table describes how each is laid out. make_file
// builds a file from a row of that table, and the same rows drive both the accepting and the
// refusing tests.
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
	// The addresses, high byte first, claim 0x1200 to 0x1202, three bytes. The two bytes after
	// those must reach the tape as well, and one of them equals the sync byte.
	const bytes file = { 0x12, 0x00, 0x12, 0x02, 0xa5, 0x00, 0xff, 0xe6, 0x01 };
	const struct { const cassette_format *const *list; const char *ext; } plain[] = {
		{ rku_cassette_formats, "rku" }, { rk8_cassette_formats, "rk8" }, { special_cassette_formats, "rks" },
		{ orion_cassette_formats, "rko" },
	};
	for (const auto &p : plain)
	{
		const cassette_format *const *list = p.list;
		const char *ext = p.ext;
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
	// Addresses 0000 to FFFF are the widest range a header can claim, so the refusal expected here
	// is for the file's size.
	oversized[2] = 0xff;
	oversized[3] = 0xff;
	// The end address is inclusive: 0x1000 to 0x1003 needs four bytes, and the file cut short has
	// three. The range 0000 to FFFF needs 65,536, which would wrap to 0 in a 16-bit count.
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
		expect_refused(c.what, c.image, special_cassette_formats, "rks", c.log);
		expect_refused(c.what, c.image, orion_cassette_formats, "rko", c.log);
	}
}

// Start 1234h, three bytes, the trailer of each layout with its sum.
struct checked_file
{
	const char *ext;
	const cassette_format *const *list;
	bytes head, tail;   // before the addresses, after the bytes but the sum
	// Chooses rkm_sum over rk_sum as the right checksum for the row.
	bool xor_sum;
	// The file itself starts with the sync byte, so the tape must not get a second one after the
	// pilot.
	bool own_sync;
};

// The first row must stay "rk": the test of refused files takes checked[0] and relies on its
// layout.
const checked_file checked[] = {
	{ "rk", radio86_cassette_formats, {}, { 0x00, 0x00, 0xe6 }, false, false },
	{ "rkr", radio86_cassette_formats, {}, { 0xe6 }, false, false },
	{ "gam", radio86_cassette_formats, { 0xe6 }, { 0x00, 0x00, 0xe6 }, false, true },
	{ "pki", radio86_cassette_formats, { 0xe6 }, { 0xe6 }, false, true },
	{ "rka", apogee_cassette_formats, {}, { 0x00, 0x00, 0xe6 }, false, false },
	{ "rkp", partner_cassette_formats, {}, { 0x00, 0x00, 0xe6 }, false, false },
	{ "rkm", mikrosha_cassette_formats, {}, {}, true, false },
};

// Three bytes, to match the addresses 1234h to 1236h that make_file writes. A change of length
// must change both.
const bytes payload = { 0x80, 0x90, 0x01 };

// The sum is passed in and not computed, so a test can build a file that is right except for its
// checksum. It is stored high byte first.
bytes make_file(const checked_file &f, uint16_t sum)
{
	bytes file = f.head;
	const bytes addresses = { 0x12, 0x34, 0x12, 0x36 };
	file.insert(file.end(), addresses.begin(), addresses.end());
	file.insert(file.end(), payload.begin(), payload.end());
	file.insert(file.end(), f.tail.begin(), f.tail.end());
	file.push_back(uint8_t(sum >> 8));
	file.push_back(uint8_t(sum));
	return file;
}

// 8080 + 8090 = 1110, then the last byte to the low half only: 1111; the
// Mikrosha's: 80 ^ 01 low, 90 high.
const uint16_t rk_sum = 0x1111, rkm_sum = 0x9081;

TEST(RkCasSum, MonitorAndMikroshaSums)
{
	// Each byte but the last adds to both halves: 80 adds 8080 and 90 adds 9090, which leaves 1110
	// in 16 bits, and the final 01 adds 0001.
	EXPECT_EQ(rk_cas_sum(payload.data(), payload.size()), rk_sum);
	EXPECT_EQ(rkm_cas_sum(payload.data(), payload.size()), rkm_sum);
	const bytes one = { 0xff };
	EXPECT_EQ(rk_cas_sum(one.data(), 1), 0x00ff) << "a single byte adds to the low half";
	const bytes carry = { 0xff, 0x01, 0x00 };
	EXPECT_EQ(rk_cas_sum(carry.data(), 3), 0x0100) << "FFFF + 0101 wraps to 0100";
}

TEST_F(RkCasTest, EachFormatBecomesPilotSyncAndItsBytes)
{
	for (const checked_file &f : checked)
	{
		const bytes file = make_file(f, f.xor_sum ? rkm_sum : rk_sum);
		tape_load tape(file, f.list, f.ext);
		ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS) << f.ext << "\n" << machine.log_text();
		bytes want(RK_CAS_PILOT_BYTES, 0x00);
		if (!f.own_sync)
			want.push_back(RK_CAS_SYNC);
		want.insert(want.end(), file.begin(), file.end());
		const std::vector<int16_t> s = tape.samples();
		// Eight cells a byte and two halves a cell. It must hold before decode indexes the
		// samples.
		ASSERT_EQ(s.size(), want.size() * 8 * 2 * RK_CAS_HALF_CELL) << f.ext;
		EXPECT_EQ(decode(s, want.size()), want) << f.ext;
		EXPECT_EQ(tape.file.read_past_end, 0u) << f.ext;
	}
}

TEST_F(RkCasTest, CutOrWronglySummedFilesAreRefused)
{
	for (const checked_file &f : checked)
	{
		const bytes good = make_file(f, f.xor_sum ? rkm_sum : rk_sum);
		// Offset just past the payload. For "rk" it is 0 + 4 + 3 = 7, so a cut at 6 loses a
		// payload byte, while a cut at 7 loses only what follows the payload.
		const size_t data_end = f.head.size() + 4 + payload.size();
		const struct { const char *what; bytes image; const char *log; } cases[] = {
			{ "cut in the bytes", bytes(good.begin(), good.begin() + long(data_end - 1)), "the file ends before its end address" },
			{ "cut after the bytes", bytes(good.begin(), good.begin() + long(data_end)), "the file ends before its checksum" },
			{ "cut in the sum", bytes(good.begin(), good.end() - 1), "the file ends before its checksum" },
			{ "sum of the other layout", make_file(f, f.xor_sum ? rk_sum : rkm_sum), "its checksum is not the sum of its bytes" },
		};
		for (const auto &c : cases)
			expect_refused((std::string(f.ext) + ": " + c.what).c_str(), c.image, f.list, f.ext, c.log);
	}
	bytes no_sync = make_file(checked[0], rk_sum);
	// Index 4 + 3 + 2 = 9 is the E6 after the two zero bytes. The sum stays right, so only the
	// missing sync byte can cause the refusal.
	no_sync[4 + payload.size() + 2] = 0x55;
	expect_refused("rk: no E6 before the sum", no_sync, radio86_cassette_formats, "rk", "no sync byte E6 before its checksum");
	// An "rk" file begins with its start address, here 12, where "gam" needs E6.
	const bytes unsynced = make_file(checked[0], rk_sum);
	expect_refused("gam without its sync byte", unsynced, radio86_cassette_formats, "gam",
	               "it does not begin with the sync byte E6");
	// An empty file fails the check for the leading sync byte, so it gets that message and not one
	// about its length.
	expect_refused("empty gam", {}, radio86_cassette_formats, "g16", "it does not begin with the sync byte E6");
}

} // namespace
