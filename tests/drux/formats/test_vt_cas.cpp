// VTech "cas" tapes at both rates: the leader, each bit's waveform, the
// extra low stretch after the first 0x00 alone, the trailer, and an empty
// file refused.
#include "drux/formats/vt_cas.h"

#include "tapeload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Rebuilds the expected tape sample by sample from a table of two waveform shapes and compares it
// with what the loader gives. tape_of derives the whole wave from the file's bytes through
// bit_wave, and one test spells the same layout out by hand as a check on that model. The last
// test calls the fill functions directly; these keep state from one call to the next, so the order
// of its calls matters.
typedef std::vector<uint8_t> bytes;
typedef std::vector<int16_t> wave;

class VtCasTest : public tape_log_test
{
};

struct shape
{
	const char *name;
	const cassette_format *const *formats;
	int unit;   // samples of each H or L step of a bit
	int16_t high, low;
	// header_room can exceed the 8,000 leader zeros; the rest, 10,800 - 8,000 = 2,800 samples for
	// the second shape, ends up as silence after the data.
	size_t header_room, trailer_room;
	int extra;
};

const shape shapes[] = {
	{ "Laser 110-310", vtech1_cassette_formats, 1, 32767, -32768, 8000, 3600, 12 },
	{ "Laser 350 family", vtech2_cassette_formats, 3, 20000, -20000, 10800, 10800, 36 },
};

wave bit_wave(const shape &s, bool one)
{
	const char *steps = one ? "HLHLHL" : "HLHHLL";
	wave w;
	for (const char *p = steps; *p; p++)
		w.insert(w.end(), size_t(s.unit), *p == 'H' ? s.high : s.low);
	return w;
}

// The whole tape the file should give.
wave tape_of(const shape &s, const bytes &file)
{
	wave w(8000, 0);
	bool null_seen = false;
	for (uint8_t b : file)
	{
		for (int bit = 7; bit >= 0; bit--)
		{
			const wave one = bit_wave(s, (b >> bit) & 1);
			w.insert(w.end(), one.begin(), one.end());
		}
		if (b == 0x00 && !null_seen)
		{
			// Only w grows here, not the total below, so the stretch is taken out of the trailing
			// zeros: a lone 0x00 at unit 1 gives 8,000 + 48 + 12 samples and then 3,588 zeros.
			w.insert(w.end(), size_t(s.extra), s.low);
			null_seen = true;
		}
	}
	const size_t total = s.header_room + file.size() * size_t(8 * 6 * s.unit) + s.trailer_room;
	w.resize(total, 0);
	return w;
}

TEST_F(VtCasTest, LeaderBytesFirstNullStretchAndTrailer)
{
	const bytes files[] = { { 0x00 }, { 0x00, 0x00 }, { 0xff }, { 0x20, 0x00, 0xa5, 0x00 } };
	for (const shape &s : shapes)
		for (const bytes &file : files)
		{
			SCOPED_TRACE(s.name);
			SCOPED_TRACE(file.size());
			tape_load tape(file, s.formats, "cas");
			ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
			EXPECT_EQ(tape.file.read_past_end, 0u);
			EXPECT_EQ(tape.samples(), tape_of(s, file));
		}
}

TEST_F(VtCasTest, OneNullByteInTheLaser110Format)
{
	// spelled out: 8,000 zeros, H L H H L L eight times, twelve lows, then zeros
	tape_load tape({ 0x00 }, vtech1_cassette_formats, "cas");
	ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
	const wave got = tape.samples();
	ASSERT_EQ(got.size(), 8000u + 48u + 3600u);
	for (size_t i = 0; i < 8000; i++)
		ASSERT_EQ(got[i], 0) << i;
	const int16_t H = 32767, L = -32768;
	for (size_t k = 0; k < 8; k++)
		EXPECT_EQ(wave(got.begin() + 8000 + 6 * k, got.begin() + 8006 + 6 * k), wave({ H, L, H, H, L, L }));
	EXPECT_EQ(wave(got.begin() + 8048, got.begin() + 8060), wave(12, L));
	EXPECT_EQ(got[8060], 0);
}

TEST_F(VtCasTest, EmptyFileIsRefused)
{
	for (const shape &s : shapes)
		expect_refused(s.name, {}, s.formats, "cas", "cas: the tape is empty");
}

TEST_F(VtCasTest, FillWaveWantsRoomForAByteAndItsStretch)
{
	// The first call claims 7,999 samples of a 200-sample buffer, so it must be refused before
	// anything is written.
	int16_t buffer[200];
	EXPECT_EQ(vtech1_cassette_fill_wave(buffer, 7999, CODE_HEADER), -1);
	std::vector<int16_t> header(8000);
	EXPECT_EQ(vtech1_cassette_fill_wave(header.data(), 8000, CODE_HEADER), 8000);
	const uint8_t zero = 0;
	// This refusal must not use up the stretch: the next call still gives 48 + 12 = 60 samples,
	// and the one after it 48.
	EXPECT_EQ(vtech1_cassette_fill_wave(buffer, 47, &zero), -1);
	EXPECT_EQ(vtech1_cassette_fill_wave(buffer, 200, &zero), 60);
	EXPECT_EQ(vtech1_cassette_fill_wave(buffer, 200, &zero), 48);
	EXPECT_EQ(vtech2_cassette_fill_wave(header.data(), 8000, CODE_HEADER), 8000);
	EXPECT_EQ(vtech2_cassette_fill_wave(buffer, 200, &zero), 180);
}

} // namespace
