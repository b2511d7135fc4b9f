// TZX, TAP and CDT tapes: sample counts and levels of the pulse blocks, the
// refusals and reports in the log, and truncated images.
#include "testmachine.h"

#include "drux/formats/tzx_cas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An empty machine; the fixture needs it for its log, where the converters' messages are looked
// up.
MCONFIG_START(log_config)
MCONFIG_END

// Sample counts of the ROM loader's timing at 44,100 Hz: trunc(T x 0.0126 + 0.5).
constexpr int PILOT = 27;   // 2,168 cycles
// For example 667 x 0.0126 + 0.5 is 8.90, cut to 8, and 855 gives 11.27, cut to 11. Each pulse is
// rounded by itself, so expected sizes must be sums of these counts, not a total time converted
// once.
constexpr int SYNC1 = 8;    // 667
constexpr int SYNC2 = 9;    // 735
constexpr int ZERO = 11;    // 855
constexpr int ONE = 22;     // 1,710
constexpr int16_t HIGH = 23198, LOW = -23198;

// The first millisecond is counted apart because it keeps the level reached before the pause. Both
// parts are truncated, so 1000 ms is 44 + 44055 = 44099 samples, one fewer than a full second.
int pause_samples(int ms) { return 44 + int((ms - 1) * 44.1); }

// A byte's two pulses per bit.
int bit_samples(uint8_t byte, int bits = 8)
{
	// Bits count from the most significant end, so a partly used last byte gives its top bits:
	// 0xff with 3 bits is 3 x 2 x 22 = 132 samples.
	int n = 0;
	for (int bit = 0; bit < bits; bit++)
		n += 2 * ((byte & (0x80 >> bit)) ? ONE : ZERO);
	return n;
}

typedef std::vector<uint8_t> bytes;

// Puts the ten-byte header, signature and version, before the blocks. The defaults stand for
// version 1.20; the header tests pass others.
bytes tzx(const bytes &blocks, uint8_t major = 1, uint8_t minor = 20)
{
	bytes image = { 'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1a, major, minor };
	image.insert(image.end(), blocks.begin(), blocks.end());
	return image;
}

// The left side is taken by value, so a chain appends to copies and leaves its operands alone. A
// braced list cannot be an operand, which is why the literals below are spelled bytes{ ... }.
bytes operator+(bytes a, const bytes &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

// Only the low 16 bits are kept, low byte first: 1000 becomes 0xe8, 0x03.
bytes le16(int v) { return { uint8_t(v), uint8_t(v >> 8) }; }

// Both passes over an image held in a buffer of exactly its size; the
// samples, with the size pass's count in *size (-1: refused).
std::vector<int16_t> convert(const bytes &image, bool tap, int *size, bool cdt = false)
{
	// The size pass must come first, as it decides whether there is anything to fill and how much
	// room the samples need. The cdt flag changes only the fill pass; a CDT image is measured by
	// the TZX size pass, and the flag has no effect when tap is set.
	std::vector<uint8_t> exact(image);
	*size = tap ? tap_cas_to_wav_size(exact.data(), int(exact.size())) : tzx_cas_to_wav_size(exact.data(), int(exact.size()));
	// A refusal has to return here: -1 cast to size_t would ask for an enormous vector.
	if (*size < 0)
		return {};
	std::vector<int16_t> samples(static_cast<size_t>(*size));
	std::vector<uint8_t> copy(image);   // the fill pass gets a copy, as the cassette core does
	const int n = tap ? tap_cas_fill_wave(samples.data(), *size, copy.data())
	                  : cdt ? cdt_cas_fill_wave(samples.data(), *size, copy.data())
	                        : tzx_cas_fill_wave(samples.data(), *size, copy.data());
	EXPECT_EQ(n, *size) << "the fill pass writes what the size pass counted";
	return samples;
}

// Lengths of the runs of equal samples.
std::vector<int> runs(const std::vector<int16_t> &samples, size_t first = 0, size_t count = ~size_t(0))
{
	// A run equals one pulse only while the level flips at each pulse; neighbours at the same
	// level merge into one. The window cuts off a run that crosses its end, so callers end it on a
	// pulse boundary to get exact lengths.
	std::vector<int> out;
	for (size_t i = first; i < samples.size() && i < first + count;)
	{
		size_t j = i;
		while (j < samples.size() && j < first + count && samples[j] == samples[i])
			j++;
		out.push_back(int(j - i));
		i = j;
	}
	return out;
}

class TapeTest : public ::testing::Test
{
protected:
	// Each test gets a new machine, and the log is captured before the test body converts
	// anything.
	test_machine machine{ log_config };
	void SetUp() override { machine.capture_log(); }
};

TEST_F(TapeTest, TzxHeadersRefused)
{
	// The first image is nine bytes, one short of the header; the second spoils one signature
	// byte; the third has major version 2; the last is a valid header with nothing after it.
	const struct
	{
		bytes       image;
		const char *message;
	// clang-format off
	} cases[] = {
		{ bytes{ 'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1a, 1 }, "tzx_cas_to_wav_size: cassette image too small\n" },
		{ bytes{ 'Z', 'X', 'T', 'a', 'p', 'e', '?', 0x1a, 1, 0 }, "tzx_cas_to_wav_size: cassette image has incompatible header\n" },
		{ tzx({ 0x20, 0x10, 0x00 }, 2, 0), "tzx_cas_to_wav_size: unsupported version\n" },
		{ tzx({}), "tzx_cas_to_wav_size: no blocks found!\n" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// Without this, a message left by an earlier row could satisfy the search.
		machine.clear_log();
		int size = 0;
		convert(c.image, false, &size);
		EXPECT_EQ(size, -1) << c.message;
		EXPECT_NE(machine.log_text().find(c.message), std::string::npos) << machine.log_text();
	}
	int size = 0;
	// A one-millisecond pause block proves the image was really converted: 44 samples, not just
	// the absence of a refusal.
	convert(tzx({ 0x20, 0x01, 0x00 }, 1, 99), false, &size);
	EXPECT_EQ(size, pause_samples(1)) << "any minor version";
}

// A header block (flag 0) and a data block, as a TAP and as TZX 0x10 blocks.
TEST_F(TapeTest, RomLoaderTimingOfTapAndStandardBlocks)
{
	// The first byte is the flag and picks the pilot length: 0x00 gets 8064 pulses and 0xff gets
	// 3220. The flag itself is also sent as data, so it is counted in the bits.
	const bytes header = { 0x00, 0x55 }, data = { 0xff, 0x0f, 0xf0 };
	// The header block is 217728 + 17 + 440 + 44099 = 262284 samples and the data block 86940 + 17
	// + 880 + 44099 = 131936, together 394220. A TAP stores no pause, so the TZX blocks state 1000
	// ms to match the one it is given.
	const int expected = PILOT * 8064 + SYNC1 + SYNC2 + bit_samples(0x00) + bit_samples(0x55) + pause_samples(1000) +
	                     PILOT * 3220 + SYNC1 + SYNC2 + bit_samples(0xff) + bit_samples(0x0f) + bit_samples(0xf0) +
	                     pause_samples(1000);
	int size = 0;
	const std::vector<int16_t> tap = convert(le16(2) + header + le16(3) + data, true, &size);
	EXPECT_EQ(size, expected);
	const std::vector<int16_t> std10 =
	    convert(tzx(bytes{ 0x10 } + le16(1000) + le16(2) + header + bytes{ 0x10 } + le16(1000) + le16(3) + data), false, &size);
	EXPECT_EQ(size, expected);

	// the pilot pulses, the syncs, then two equal pulses per bit
	const std::vector<int> r = runs(std10, 0, size_t(PILOT) * 8064 + SYNC1 + SYNC2 + 4 * ZERO);
	ASSERT_EQ(r.size(), 8064u + 2 + 4);
	EXPECT_EQ(r[0], PILOT);
	EXPECT_EQ(r[8063], PILOT);
	EXPECT_EQ(r[8064], SYNC1);
	EXPECT_EQ(r[8065], SYNC2);
	EXPECT_EQ(std::vector<int>(r.begin() + 8066, r.end()), std::vector<int>(4, ZERO)) << "two pulses per 0 bit";
	EXPECT_EQ(std10[size_t(PILOT) * 8064 + SYNC1 + SYNC2], LOW) << "the data starts at the pilot's level";
	EXPECT_EQ(std10[0], LOW) << "a TZX starts low";
	EXPECT_EQ(std10.back(), LOW) << "a pause ends low";
	EXPECT_EQ(std10, tap) << "a TAP after its own size pass starts low too";
}

TEST_F(TapeTest, PureBlocks)
{
	// A TZX starts low and the level flips after each pulse, carrying over from block to block. An
	// even number of pulses therefore ends high: the two tones make 3 + 1 = 4. In the turbo row
	// the pulses last 13, 13, 6 and 8 samples, then 0x80 adds 44 + 7 x 22 = 198, for 238 in all.
	const struct
	{
		const char *what;
		bytes       blocks;
		// A zero pause inside a data or turbo block adds no samples, unlike the pause block of 0
		// in the last row, which is counted as 5000 ms.
		int         samples;
		int16_t     last;   // the last sample written
	// clang-format off
	} cases[] = {
		{ "a pure tone of three pulses leaves the level toggled three times",
		  bytes{ 0x12 } + le16(2168) + le16(3) + bytes{ 0x12 } + le16(2168) + le16(1), 4 * PILOT, HIGH },
		{ "a pulse sequence of none", { 0x13, 0x00 }, 0, 0 },
		{ "a pulse sequence of two", bytes{ 0x13, 0x02 } + le16(667) + le16(735), SYNC1 + SYNC2, HIGH },
		{ "pure data with no bits used in the last byte",
		  bytes{ 0x14 } + le16(855) + le16(1710) + bytes{ 0 } + le16(0) + bytes{ 2, 0, 0, 0xff, 0xff },
		  bit_samples(0xff), HIGH },
		{ "pure data with 3 bits of the last byte",
		  bytes{ 0x14 } + le16(855) + le16(1710) + bytes{ 3 } + le16(0) + bytes{ 2, 0, 0, 0x00, 0xff },
		  bit_samples(0x00) + bit_samples(0xff, 3), HIGH },
		{ "a turbo block", bytes{ 0x11 } + le16(1000) + le16(500) + le16(600) + le16(855) + le16(1710) + le16(2) +
		                       bytes{ 8 } + le16(0) + bytes{ 1, 0, 0, 0x80 },
		  2 * 13 + 6 + 8 + bit_samples(0x80), HIGH },
		{ "a pause of 0 is 5 seconds, 1 ms at the old level", bytes{ 0x12 } + le16(1000) + le16(1) + bytes{ 0x20, 0, 0 },
		  13 + pause_samples(5000), LOW },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		int size = 0;
		const std::vector<int16_t> s = convert(tzx(c.blocks), false, &size);
		EXPECT_EQ(size, c.samples) << c.what;
		// The row without pulses yields an empty vector, on which back() is undefined.
		if (size > 0)
		{
			EXPECT_EQ(s.back(), c.last) << c.what;
		}
	}
	int size = 0;
	const std::vector<int16_t> s = convert(tzx(bytes{ 0x12 } + le16(1000) + le16(1) + bytes{ 0x20, 0, 0 }), false, &size);
	// One low pulse of 13 samples flips the level to high; the pause holds that for 44 samples and
	// is low for the remaining 220455. The high stretch gives the pulse a closing edge.
	EXPECT_EQ(runs(s), (std::vector<int>{ 13, 44, pause_samples(5000) - 44 }));
	EXPECT_EQ(s[13], HIGH);
}

TEST_F(TapeTest, CdtHasTheSameTiming)
{
	// One standard block covers pilot, syncs, data bits and pause, so comparing whole sample
	// vectors checks levels as well as lengths.
	const bytes image = tzx(bytes{ 0x10 } + le16(100) + le16(2) + bytes{ 0xff, 0xa5 });
	int tzx_size = 0, cdt_size = 0;
	const std::vector<int16_t> a = convert(image, false, &tzx_size);
	const std::vector<int16_t> b = convert(image, false, &cdt_size, true);
	EXPECT_EQ(a, b);
	EXPECT_STREQ(tzx_cassette_format.extensions, "tzx");
	EXPECT_STREQ(tap_cassette_format.extensions, "tap,blk");
	EXPECT_STREQ(cdt_cassette_format.extensions, "cdt");
	// The lists are checked by position and by address, so reordering their entries breaks these
	// lines even if each format still works.
	EXPECT_EQ(cdt_cassette_formats[1], &cdt_cassette_format);
	EXPECT_EQ(tzx_cassette_formats[2], &tap_cassette_format);
}

TEST_F(TapeTest, ManyBlocksAreAllReadAndTheTableGrowsQuietly)
{
	bytes blocks;
	for (int i = 0; i < 600; i++)
		blocks = blocks + bytes{ 0x12 } + le16(2168) + le16(1);
	// Capturing starts before the conversion and is ended by GetCapturedStdout, so output from
	// growing the table would be caught here; the block count belongs in the machine's log.
	testing::internal::CaptureStdout();
	int size = 0;
	convert(tzx(blocks), false, &size);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
	EXPECT_EQ(size, 600 * PILOT);
	EXPECT_NE(machine.log_text().find("tzx_cas_to_wav_size: 600 blocks found\n"), std::string::npos);
}

// A million blocks: the table grows by doubling, a handful of times, not
// once per few hundred blocks.
TEST_F(TapeTest, ALongImageGrowsTheBlockTableAFewTimes)
{
	bytes blocks;
	blocks.reserve(5 * 1000000);
	// Tones without pulses add no samples, so the test stresses only the block table and needs no
	// sample memory.
	for (int i = 0; i < 1000000; i++)
		blocks.insert(blocks.end(), { 0x12, 0, 0, 0, 0 });   // a pure tone of no pulses
	int size = 0;
	convert(tzx(blocks), false, &size);
	EXPECT_EQ(size, 0);
	const std::string &log = machine.log_text();
	EXPECT_NE(log.find("tzx_cas_to_wav_size: 1000000 blocks found\n"), std::string::npos);
	size_t steps = 0;
	// Counts the growth messages, and the text must match the logged spelling letter for letter.
	for (size_t at = log.find("realoc\n"); at != std::string::npos; at = log.find("realoc\n", at + 1))
		steps++;
	// The lower bound guards the count itself: if the message were reworded, zero matches would
	// pass the upper bound unnoticed. Twelve doublings multiply a table by 4096, so even 256
	// entries would pass a million, whereas fixed steps of a few hundred would take thousands.
	EXPECT_GE(steps, 1u);
	EXPECT_LE(steps, 12u);
}

TEST_F(TapeTest, InformationBlocksAreReported)
{
	const std::string header = "This block contains info on the .tzx file you are loading.\n"
	                           "Please include the following info in your bug reports, if the image has issue in D.R.U.X.\n";
	// The blocks are complete, so even the archive block whose text uses 4 of its declared 9 bytes
	// is reported and not refused. In the message row a lone 0x0d is logged as \r\n. The custom
	// block's name is a fixed ten characters, so its padding spaces appear before the colon.
	const struct
	{
		bytes       block;
		std::string log;
	} cases[] = {
		{ { 0x30, 3, 'A', 'B', 'C' }, "Text Description Block (type 30) encountered.\n" + header + "ABC\n" },
		{ { 0x31, 5, 3, 'h', 0x0d, 'i' },
		  "Message Block (type 31) encountered.\n" + header +
		      "Expected duration of the message display: 05\nMessage: \nh\r\ni\n" },
		{ bytes{ 0x32 } + le16(8) + bytes{ 2, 0x00, 2, 'G', 'o', 0x09, 1, 'x' },
		  "Archive Info Block (type 32) encountered.\n" + header + "Full title: \nGoComment(s): \nx\n" },
		{ bytes{ 0x32 } + le16(9) + bytes{ 1, 0x02, 1, 'A', 0, 0, 0, 0, 0 },
		  "Author(s): \nA\nMalformed Archive Info Block (Text length different from the declared one).\n Please verify your tape image.\n" },
		{ { 0x33, 1, 0x00, 0x03, 0x01 },
		  "Hardware Type Block (type 33) encountered.\n" + header +
		      "Hardware Type 00 - Hardware ID 03 - Tape needs this machine / this hardware \n " },
		{ bytes{ 0x35, 'P', 'O', 'K', 'E', 'S', ' ', ' ', ' ', ' ', ' ', 2, 0, 0, 0, 'o', 'k' },
		  "Custom Info Block (type 35) encountered.\n" + header + "POKES     :\nok\n" },
		{ { 0x5a, 'X', 'T', 'a', 'p', 'e', '!', 0x1a, 1, 20 },
		  "Glue Block (type 5a) encountered.\nPlease use a .tzx handling utility to split the merged tape files.\n" },
		{ { 0x16, 0, 0, 0, 0 }, "Deprecated block type (16) encountered.\nPlease look for an updated .tzx file.\n" },
		{ { 0x34, 0, 0, 0, 0, 0, 0, 0, 0 }, "Deprecated block type (34) encountered.\n" },
		{ { 0x21, 1, 'x' }, "Unsupported block type (21) encountered.\n" },
		{ { 0x15, 0, 0, 0, 0, 0, 0, 0, 0 }, "Unsupported block type (15) encountered.\n" },
	};
	for (const auto &c : cases)
	{
		machine.clear_log();
		int size = 0;
		convert(tzx(c.block), false, &size);
		// Zero and not -1: such a block makes no sound, but the tape is still accepted.
		EXPECT_EQ(size, 0);
		EXPECT_NE(machine.log_text().find(c.log), std::string::npos) << machine.log_text();
	}
}

// Malformed images are refused by the size pass, and nothing is read past
// their end (the buffers are exactly the image's size, for the sanitizers):
// images cut off inside a block, empty ones, and ones that declare more
// tape than a cassette holds.
TEST_F(TapeTest, MalformedImagesAreRefused)
{
	// The TZX text pins the block number, counted from 1. The TAP text leaves it out because its
	// two rows fail at different blocks, the first and the second.
	const std::string cut_tzx = "tzx_cas_to_wav_size: block 1 is cut off by the end of the image\n";
	const std::string cut_tap = "is cut off by the end of the image\n";
	const std::string too_long_tzx = "tzx_cas_to_wav_size: the tape is longer than a cassette holds\n";
	// Each pulse is 826 samples, so a block is 54,131,910 and all 39 come to 2,111,144,490. That
	// still fits a 32-bit int, so the refusal must come from a check against the cassette's length
	// and not from a wrapped count.
	bytes pure_tones;   // 39 blocks of 65,535 pulses of 65,535 T-states: 13 hours
	for (int i = 0; i < 39; i++)
		pure_tones = pure_tones + bytes{ 0x12 } + le16(65535) + le16(65535);
	// Even without data a block costs 217728 samples of pilot and 44099 of pause, so a file of
	// two-byte lengths grows into hours of tape.
	bytes empty_blocks;   // 8,201 blocks of no bytes, each a header pilot and a pause: 13 hours
	for (int i = 0; i < 8201; i++)
		empty_blocks = empty_blocks + le16(0);
	// Most rows declare more than they hold; others stop inside the length or header fields
	// themselves, which must be checked before they are read. The lengths 0x7fffffff and
	// 0xffffffff also test that adding a length to a position cannot wrap round and pass the
	// bounds check.
	const struct
	{
		const char *what;
		bytes       image;
		bool        tap;
		std::string log;
	// clang-format off
	} cases[] = {
		{ "TAP block longer than the file", le16(0x1000) + bytes{ 0xff, 1, 2 }, true, cut_tap },
		{ "TAP length cut in half", le16(2) + bytes{ 0, 0 } + bytes{ 0x05 }, true, cut_tap },
		{ "empty TAP", bytes{}, true, "tap_cas_to_wav_size: no blocks found!\n" },
		{ "TAP of 8,201 empty blocks", empty_blocks, true, "tap_cas_to_wav_size: the tape is longer than a cassette holds\n" },
		{ "standard block", tzx(bytes{ 0x10 } + le16(1000) + le16(0x2000) + bytes{ 0xff, 1 }), false, cut_tzx },
		{ "standard block header", tzx({ 0x10, 0xe8 }), false, cut_tzx },
		{ "turbo block", tzx(bytes{ 0x11 } + le16(2168) + le16(667) + le16(735) + le16(855) + le16(1710) + le16(10) + bytes{ 8, 0, 0, 0xff, 0xff, 0xff, 1 }), false, cut_tzx },
		{ "pulse sequence", tzx({ 0x13, 0xff, 0x10, 0x01 }), false, cut_tzx },
		{ "pure data", tzx(bytes{ 0x14 } + le16(855) + le16(1710) + bytes{ 8 } + le16(0) + bytes{ 0xff, 0xff, 0x00, 1 }), false, cut_tzx },
		{ "text", tzx({ 0x30, 0xff, 'a' }), false, cut_tzx },
		{ "message", tzx({ 0x31, 1, 0xff, 'a' }), false, cut_tzx },
		{ "archive info", tzx(bytes{ 0x32 } + le16(300) + bytes{ 0xff, 0, 0xff, 'a' }), false, cut_tzx },
		{ "hardware", tzx({ 0x33, 0xff, 0, 1 }), false, cut_tzx },
		{ "custom info", tzx({ 0x35, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 0xff, 0xff, 0xff, 0x7f, 'x' }), false, cut_tzx },
		{ "unknown block with a huge length", tzx({ 0x4b, 0xff, 0xff, 0xff, 0xff, 1 }), false, cut_tzx },
		{ "second block cut off", tzx(bytes{ 0x12 } + le16(2168) + le16(1) + bytes{ 0x10, 0 }), false,
		  "tzx_cas_to_wav_size: block 2 is cut off by the end of the image\n" },
		{ "205-byte TZX of 39 long pure tones", tzx(pure_tones), false, too_long_tzx },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		machine.clear_log();
		int size = 0;
		// On refusal convert returns before it allocates samples, so the overlong rows cost no
		// more memory than their images.
		convert(c.image, c.tap, &size);
		EXPECT_EQ(size, -1) << c.what;
		EXPECT_NE(machine.log_text().find(c.log), std::string::npos) << c.what << "\n" << machine.log_text();
	}
	// Ten header bytes and 39 blocks of 5: a tiny file can declare an enormous tape, so the file's
	// size is no guide to the room needed.
	EXPECT_EQ(tzx(pure_tones).size(), 205u);
}

} // namespace
