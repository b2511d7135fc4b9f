// Commodore tap tapes: the pulse lengths of each version and machine, the
// warning for a cut-off long pulse, and images that are refused.
#include "formats/tapeload.h"

#include "drux/formats/cbm_tap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Builds tap images byte by byte, loads them through the cassette formats and measures the
// waveform that results. tap puts a 20-byte header before the pulses, runs_of turns the samples
// into run lengths, and half gives the length to expect for a pulse and a clock. The tests compare
// those lengths and the log, or expect a refusal with a certain message.
typedef std::vector<uint8_t> bytes;

// The version lands at offset 12 and the machine at 13, where the log checks read them back. The
// last five header bytes stay zero, whatever the number of pulses.
bytes tap(uint8_t version, uint8_t machine, uint8_t standard, const bytes &pulses)
{
	const char *signature = "C64-TAPE-RAW";
	bytes image(signature, signature + 12);
	image.push_back(version);
	image.push_back(machine);
	image.push_back(standard);
	image.insert(image.end(), { 0, 0, 0, 0, 0 });
	image.insert(image.end(), pulses.begin(), pulses.end());
	return image;
}

// The lengths of the runs of equal samples, and whether each run has the
// opposite level of the one before.
struct runs
{
	std::vector<int> lengths;
	bool             alternate = true;
	bool             full_scale = true;
};

runs runs_of(const std::vector<int16_t> &s)
{
	// Eight samples of 11599 and eight of -11599 give the lengths 8 and 8. Two half-waves of the
	// same level would merge into one run of 16, so a missing flip shows in the lengths too.
	runs r;
	for (size_t i = 0; i < s.size();)
	{
		size_t j = i;
		while (j < s.size() && s[j] == s[i])
			j++;
		r.lengths.push_back(int(j - i));
		if (std::abs(s[i]) != 11599)
			r.full_scale = false;
		// Compares the samples on both sides of a boundary; the first run has none before it and
		// is skipped.
		if (i > 0 && s[i] != -s[i - 1])
			r.alternate = false;
		i = j;
	}
	return r;
}

int half(double pulse, double clock)
{
	// The fraction is dropped: 0x30 at 985248 Hz is 0.5 * 48.5 * 0.358 = 8.68, so 8 samples.
	return int(0.5 * (pulse + 0.5) * (352800.0 / clock));
}

typedef tape_log_test CbmTapTest;

TEST_F(CbmTapTest, PulsesOfEachVersionAndMachine)
{
	// Versions 0 and 1 give two equal half-waves a pulse, version 2 gives one. A long pulse is a
	// zero byte and three length bytes, lowest first, counted in cycles: 00 01 00 is 256 cycles,
	// which equals a short pulse of 32.
	const struct
	{
		const char *     what;
		bytes            image;
		std::vector<int> lengths;
	// clang-format off
	} cases[] = {
		{ "v0 C64 PAL 0x30 is a full wave of 8 + 8", tap(0, 0, 0, { 0x30 }), { 8, 8 } },
		{ "v0 zero byte is the overflow pulse", tap(0, 0, 0, { 0x00 }), { 158, 158 } },
		{ "v0 VIC-20 NTSC overflow", tap(0, 1, 1, { 0x00 }), { 152, 152 } },
		{ "v0 C16 PAL overflow", tap(0, 2, 0, { 0x00 }), { 175, 175 } },
		{ "v1 three-byte 256 cycles", tap(1, 0, 0, { 0x00, 0x00, 0x01, 0x00 }),
		  { half(32, 985248), half(32, 985248) } },
		{ "v1 C64 NTSC short pulse", tap(1, 0, 1, { 0x40 }), { half(0x40, 1022728), half(0x40, 1022728) } },
		{ "machine 7 converts as a C64", tap(0, 7, 0, { 0x30 }), { 8, 8 } },
		{ "v2 C16 NTSC: one half-wave a byte", tap(2, 2, 1, { 0x30, 0x60, 0x30 }),
		  { half(0x30, 894880), half(0x60, 894880), half(0x30, 894880) } },
		{ "v2 long pulse is one half-wave", tap(2, 2, 0, { 0x00, 0x00, 0x10, 0x00, 0x20 }),
		  { half(0x1000 / 8, 886720), half(0x20, 886720) } },
		{ "v1 VIC-20 PAL", tap(1, 1, 0, { 0x30 }), { half(0x30, 1108408), half(0x30, 1108408) } },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// Without this, a line logged by an earlier case could satisfy the log checks of a later
		// one.
		machine.clear_log();
		tape_load tape(c.image, cbm_cassette_formats, "tap");
		ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS) << c.what << "\n" << machine.log_text();
		EXPECT_EQ(tape.cas->sample_frequency, 44100u);
		const runs r = runs_of(tape.samples());
		EXPECT_EQ(r.lengths, c.lengths) << c.what;
		EXPECT_TRUE(r.alternate) << c.what;
		EXPECT_TRUE(r.full_scale) << c.what;
		EXPECT_TRUE(logged("TAP version    : " + std::to_string(c.image[12]) + "\n")) << c.what;
		EXPECT_TRUE(logged("Machine type   : " + std::to_string(c.image[13]) + "\n")) << c.what;
		EXPECT_TRUE(logged("Tape frequency : 0\n")) << c.what;
	}
}

TEST_F(CbmTapTest, ACutOffLongPulseKeepsTheWaveBeforeIt)
{
	// A long pulse needs three bytes after the zero; these tails have none, one and two. The two
	// 0x30 pulses before them must still give four half-waves of 8 samples.
	for (const bytes &tail : { bytes{ 0x00 }, bytes{ 0x00, 0x10 }, bytes{ 0x00, 0x10, 0x00 } })
	{
		machine.clear_log();
		bytes pulses{ 0x30, 0x30 };
		pulses.insert(pulses.end(), tail.begin(), tail.end());
		tape_load tape(tap(1, 0, 0, pulses), cbm_cassette_formats, "tap");
		ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS) << machine.log_text();
		EXPECT_EQ(runs_of(tape.samples()).lengths, (std::vector<int>{ 8, 8, 8, 8 })) << tail.size();
		EXPECT_TRUE(logged("Found a 00 byte close to the end of the .tap file.\n"
		                   "This is not allowed by the format specs. \n"
		                   "Check if your .tap file got corrupted when you created it!\n"))
			<< machine.log_text();
	}
}

TEST_F(CbmTapTest, BadImagesAreRefused)
{
	// The complete header without a pulse, a file that ends inside the header and an empty file
	// all get the same message.
	expect_refused("header only", tap(1, 0, 0, {}), cbm_cassette_formats, "tap", "hold no pulse data");
	expect_refused("cut-off header", bytes(13, 'C'), cbm_cassette_formats, "tap", "hold no pulse data");
	expect_refused("empty file", bytes(), cbm_cassette_formats, "tap", "hold no pulse data");
	expect_refused("version 3", tap(3, 0, 0, { 0x30 }), cbm_cassette_formats, "tap",
	               "Unsupported .tap version: 3 \n");

	// Maximal three-byte pulses: each is about 834,000 samples, so 2,600 of
	// them would wrap a 32-bit count; the tape is refused before that.
	bytes pulses;
	// 2,600 pulses of about 834,000 samples are some 2.17 billion, above the 2,147,483,647 a
	// signed 32-bit count can hold, from an image of little more than 10,000 bytes.
	for (int i = 0; i < 2600; i++)
		pulses.insert(pulses.end(), { 0x00, 0xff, 0xff, 0xff });
	expect_refused("longer than a cassette", tap(1, 2, 0, pulses), cbm_cassette_formats, "tap",
	               "longer than a cassette holds");
}

} // anonymous namespace
