// Thomson "k7" and "k5" dumps: built here, loaded through the container and
// the waveform decoded back into bits (TO: cycles per 1/900 s slot; MO: the
// two half-bit levels).
#include "drux/formats/thom_cas.h"

#include "tapeload.h"
#include "testmachine.h"

#include "emu/machine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

// The left operand is taken by value, so joining pieces such as a leader and a block leaves the
// named pieces unchanged for the later comparison.
bytes operator+(bytes a, const bytes &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

bytes repeat(uint8_t b, size_t n) { return bytes(n, b); }

// Holds copies of what the tests look at, so it stays valid after the tape and the console capture
// in load() are destroyed.
struct loaded
{
	cassette_error err;
	cassette_info info{};
	std::vector<int16_t> samples;
	std::string console;
	uint64_t read_past_end;
};

// Loads the image and collects error, format info, samples and log text. When no cassette results,
// info stays zeroed and samples empty, so a test has to check err before it decodes bits.
loaded load(const bytes &image, const cassette_format *const *formats, const char *extension)
{
	// The capture has to exist before the tape is built: the messages the tests search for are
	// printed during loading.
	channel_capture console(OUTPUT_CHANNEL_INFO);
	tape_load tape(image, formats, extension);
	loaded out{ tape.err, {}, {}, {}, 0 };
	if (tape.cas != nullptr)
	{
		cassette_get_info(tape.cas, &out.info);
		out.samples = tape.samples();
	}
	out.console = console.text();
	out.read_past_end = tape.file.read_past_end;
	return out;
}

bool has(const loaded &l, const std::string &text) { return l.console.find(text) != std::string::npos; }

// TO bits: a one is 7 cycles in its 1/900 s slot, a zero 5.
std::vector<int> to_bits(const loaded &l)
{
	std::vector<int> bits;
	// Kept as a fraction: at 30000 Hz a slot is 33.33 samples, and a rounded 33 would drift by a
	// whole slot after about a hundred bits.
	const double per_bit = l.info.sample_frequency / 900.0;
	for (int k = 0;; k++)
	{
		// Both borders are computed from k, so rounding errors don't add up and a slot starts
		// where the one before ended: 0-33, 33-67, 67-100.
		const size_t from = size_t(k * per_bit + 0.5), to = size_t((k + 1) * per_bit + 0.5);
		// A last slot that is not complete gives no bit.
		if (to > l.samples.size())
			break;
		int rises = 0;
		// Counts steps from negative to positive. The sample before the slot is looked at too, so
		// a rise exactly on the border belongs to the slot it leads into.
		for (size_t i = from; i < to; i++)
			if (i > 0 && l.samples[i - 1] < 0 && l.samples[i] > 0)
				rises++;
		// The limit lies between 5 and 7 cycles; a one that loses a rise at its border still
		// counts 6 and stays a one.
		bits.push_back(rises >= 6 ? 1 : 0);
	}
	return bits;
}

// Frames (start bit, 8 bits LSB first, two stop bits) from bit index at on.
bytes to_frames(const std::vector<int> &bits, size_t at, size_t count)
{
	bytes out;
	// Stops at the last whole 11-bit frame. With too few bits the result is shorter than count,
	// and the caller's comparison fails on length.
	for (size_t f = 0; f < count && at + 11 * f + 11 <= bits.size(); f++)
	{
		const size_t b = at + 11 * f;
		EXPECT_EQ(bits[b], 0) << "start bit of frame " << f;
		EXPECT_EQ(bits[b + 9] & bits[b + 10], 1) << "stop bits of frame " << f;
		uint8_t v = 0;
		// Bit i of the byte follows the start bit by 1 + i places: 0x01 arrives as 0, then 1 and
		// seven zeros, then 1 1.
		for (int i = 0; i < 8; i++)
			v = uint8_t(v | (bits[b + 1 + size_t(i)] << i));
		out.push_back(v);
	}
	return out;
}

// MO bits: a one changes level in the middle of its 1/1200 s cell.
std::vector<int> mo_bits(const loaded &l)
{
	std::vector<int> bits;
	// At 22100 Hz this is about 9.2 samples for half a cell.
	const double per_half = 0.0004165 * l.info.sample_frequency;
	for (size_t k = 0;; k++)
	{
		// Samples the middle of each half, away from the level changes: for cell 0 these are
		// samples 4 and 13.
		const size_t first = size_t((2 * k + 0.5) * per_half), second = size_t((2 * k + 1.5) * per_half);
		if (second >= l.samples.size())
			break;
		// Only the two halves of one cell are compared, so the result does not depend on the
		// polarity of the wave.
		bits.push_back((l.samples[first] < 0) != (l.samples[second] < 0) ? 1 : 0);
	}
	return bits;
}

// MO bytes have no start or stop bits and come highest bit first, so byte i starts at bit at + 8 *
// i. An incomplete last byte is dropped.
bytes mo_bytes(const std::vector<int> &bits, size_t at, size_t count)
{
	bytes out;
	for (size_t i = 0; i < count && at + 8 * i + 8 <= bits.size(); i++)
	{
		uint8_t v = 0;
		for (int j = 0; j < 8; j++)
			v = uint8_t((v << 1) | bits[at + 8 * i + size_t(j)]);
		out.push_back(v);
	}
	return out;
}

// A file header block's data: name, extension, type, mode.
bytes header_data(const char *name, const char *ext, uint8_t type, uint8_t mode)
{
	bytes d;
	// Exactly eight characters are read, and three for the extension below, so callers must pad
	// their strings with spaces. The result is 8 + 3 + 2 = 13 bytes.
	for (int i = 0; i < 8; i++)
		d.push_back(uint8_t(name[i]));
	for (int i = 0; i < 3; i++)
		d.push_back(uint8_t(ext[i]));
	d.push_back(type);
	d.push_back(mode);
	return d;
}

TEST(ThomCas, ThreeFFsAreRenderedByteForByteWithFillerAfter)
{
	const loaded l = load({ 0xff, 0xff, 0xff }, to7_cassette_formats, "k7");
	ASSERT_EQ(l.err, CASSETTE_ERROR_SUCCESS);
	EXPECT_EQ(l.info.sample_frequency, 30000);
	EXPECT_TRUE(has(l, "to7_k7_load: open cassette, length: 3 bytes\n"));
	EXPECT_TRUE(has(l, "to7_k7_load: WARNING: this does not look like a MO or TO cassette.\n"));
	EXPECT_TRUE(has(l, "to7_k7_load: WARNING: the k7 has an unknown structure and may not work\n"));
	// Four frames of 11 bits: the three bytes of the dump and one filler byte. The message counts
	// bits, not audio samples.
	EXPECT_TRUE(has(l, "(44 samples)\n"));
	EXPECT_EQ(to_frames(to_bits(l), 0, 4), bytes({ 0xff, 0xff, 0xff, 0x00 }));
	EXPECT_EQ(l.read_past_end, 0u);
}

TEST(ThomCas, ToHeaderBlockGetsItsGapsBack)
{
	const bytes data = header_data("HELLO\x01  ", "BAS", 0, 0xff);
	const uint8_t L = uint8_t(data.size() + 1);   // data and the checksum byte
	const bytes block = bytes({ 0x01, 0x3c, 0x00, L }) + data + bytes({ 0x5a, 0x77 });
	const loaded l = load(repeat(0xff, 16) + block, to7_cassette_formats, "k7");
	ASSERT_EQ(l.err, CASSETTE_ERROR_SUCCESS);
	// L is 13 + 1 = 14, so there are 16 leader and 19 block bytes: 2000 + 11 * 35 = 2385 bits, of
	// which 1000 lie before the leader and 1000 after the block.
	const int total = 2000 + 11 * (16 + L + 5);
	EXPECT_TRUE(has(l, "(" + std::to_string(total) + " samples)\n")) << l.console;
	// The unprintable 0x01 in the name is logged as a question mark. The gap is 1000 / 900 = 1.1 s
	// long, 1.3 s with the leader, hence the 1s.
	EXPECT_TRUE(has(l, "to7_k7_load: file \"HELLO?  .BAS\" type=bas,b at 0mn 1s\n")) << l.console;
	EXPECT_FALSE(has(l, "WARNING")) << l.console;
	const std::vector<int> bits = to_bits(l);
	// Guards the indexing in the loops below.
	ASSERT_GE(bits.size(), size_t(total));
	for (int i = 0; i < 1000; i++)
		ASSERT_EQ(bits[size_t(i)], 1) << "leading one-bit " << i;
	ASSERT_EQ(block.size(), size_t(L + 5));
	EXPECT_EQ(to_frames(bits, 1000, 16 + L + 5), repeat(0xff, 16) + block);
	for (int i = total - 1000; i < total; i++)
		ASSERT_EQ(bits[size_t(i)], 1) << "trailing one-bit " << i;
}

TEST(ThomCas, MoDataBlockGetsTenLeaderBytes)
{
	const bytes block = { 0x3c, 0x5a, 0x01, 0x04, 0x11, 0x22, 0x33 };
	const loaded l = load(repeat(0x01, 3) + block, mo5_cassette_formats, "k5");
	ASSERT_EQ(l.err, CASSETTE_ERROR_SUCCESS);
	EXPECT_EQ(l.info.sample_frequency, 22100);
	EXPECT_EQ(l.info.bits_per_sample, 8);
	EXPECT_TRUE(has(l, "to5_k5_load: WARNING: this does not look like a MO or TO cassette.\n"));
	// 300 gap bits and 17 bytes (ten leader bytes although the dump has three, then the block)
	// make 436 bits, with two halves each: 872.
	const int halves = 2 * (300 + 8 * (10 + 7));
	EXPECT_TRUE(has(l, "(" + std::to_string(halves) + " half-bits)\n")) << l.console;
	const std::vector<int> bits = mo_bits(l);
	for (int i = 0; i < 300; i++)
		ASSERT_EQ(bits[size_t(i)], 0) << "gap bit " << i;
	EXPECT_EQ(mo_bytes(bits, 300, 17), repeat(0x01, 10) + block);
}

TEST(ThomCas, MoHeaderAfterDcmo5PrefixIsFound)
{
	const bytes data = header_data("GAME    ", "BIN", 2, 0);
	// The MO length byte counts itself, the data and the checksum: 13 + 2 = 15. The TO header
	// above has 14 for as much data.
	const bytes block = bytes({ 0x3c, 0x5a, 0x00, uint8_t(data.size() + 2) }) + data + bytes({ 0xa5 });
	const bytes image = bytes({ 'D', 'C', 'M', 'O', '5' }) + repeat(0x01, 12) + block;
	const loaded l = load(image, mo5_cassette_formats, "k5");
	ASSERT_EQ(l.err, CASSETTE_ERROR_SUCCESS);
	EXPECT_TRUE(has(l, "mo5_k5_load: file \"GAME    .BIN\" type=bin,a at 0mn 1s\n")) << l.console;
	EXPECT_FALSE(has(l, "unknown structure")) << l.console;
	const std::vector<int> bits = mo_bits(l);
	// The leader follows the 1200 gap bits directly, which shows that the five prefix characters
	// are not rendered as data.
	EXPECT_EQ(mo_bytes(bits, 1200, 12 + block.size()), repeat(0x01, 12) + block);
	// 1200 + 8 * (12 + 18) = 1440, the first bit after the block.
	const size_t after = 1200 + 8 * (12 + block.size());
	ASSERT_GE(bits.size(), after + 1800);
	for (size_t i = after; i < after + 1800; i++)
		ASSERT_EQ(bits[i], 0) << "trailing gap bit " << i;
}

TEST(ThomCas, MissedMoBlockIsFoundAgainAfterUnknownBytes)
{
	const bytes block = { 0x3c, 0x5a, 0x01, 0x02, 0x42 };
	const loaded l = load(bytes({ 0x55, 0x66 }) + repeat(0x01, 8) + block, mo5_cassette_formats, "k5");
	ASSERT_EQ(l.err, CASSETTE_ERROR_SUCCESS);
	EXPECT_TRUE(has(l, "unknown structure")) << l.console;
	const std::vector<int> bits = mo_bits(l);
	// 1200 zero-bits, 55 66, then the block with its 300-bit gap and leader
	EXPECT_EQ(mo_bytes(bits, 1200, 2), bytes({ 0x55, 0x66 }));
	// The 16 bits are the two unknown bytes. The dump's eight leader bytes come out as ten and are
	// not rendered a second time before the gap.
	EXPECT_EQ(mo_bytes(bits, 1200 + 16 + 300, 10 + block.size()), repeat(0x01, 10) + block);
}

// Truncated and odd dumps load, render filler for what is missing and read
// nothing past the file.
TEST(ThomCas, BadDumpsReadNothingPastTheEnd)
{
	struct row
	{
		const char *what;
		bytes image;
		const cassette_format *const *formats;
		const char *extension;
	};
	// The rows end at different points: before the first byte, inside a block head, and inside
	// data shorter than its length byte claims, such as 0x80 with two bytes left.
	const row rows[] = {
		{ "empty k7", {}, to7_cassette_formats, "k7" },
		{ "empty k5", {}, mo5_cassette_formats, "k5" },
		{ "TO block head only", { 0xff, 0xff, 0x01, 0x3c, 0x00, 0xf0 }, to7_cassette_formats, "k7" },
		{ "TO block past the end", repeat(0xff, 8) + bytes({ 0x01, 0x3c, 0x01, 0x80, 1, 2 }), to7_cassette_formats, "k7" },
		{ "TO run before a cut block", repeat(0xff, 6) + bytes({ 0x01, 0x3c }), to7_cassette_formats, "k7" },
		{ "MO block past the end", repeat(0x01, 4) + bytes({ 0x3c, 0x5a, 0x00, 0x05, 'A' }), mo5_cassette_formats, "k5" },
		{ "MO run before a cut head", bytes({ 7 }) + repeat(0x01, 9) + bytes({ 0x3c }), mo5_cassette_formats, "k5" },
		{ "DCMO prefix alone", { 'D', 'C', 'M', 'O', '6' }, mo5_cassette_formats, "k7" },
		{ "DCMOTO cut", { 'D', 'C', 'M', 'O', 'T', 'O', 0x44, 'C' }, mo5_cassette_formats, "k5" },
	};
	for (const row &r : rows)
	{
		const loaded l = load(r.image, r.formats, r.extension);
		EXPECT_EQ(l.err, CASSETTE_ERROR_SUCCESS) << r.what;
		EXPECT_EQ(l.read_past_end, 0u) << r.what;
		EXPECT_TRUE(has(l, "cassette length:")) << r.what << "\n" << l.console;
	}
}

TEST(ThomCas, TruncatedToBlockRendersFillerForItsMissingBytes)
{
	// The length byte says 3 but one data byte follows. A whole block is 3 + 5 = 8 bytes and five
	// are present, so three zero bytes fill it up.
	const bytes image = repeat(0xff, 8) + bytes({ 0x01, 0x3c, 0x01, 0x03, 0x99 });
	const loaded l = load(image, to7_cassette_formats, "k7");
	ASSERT_EQ(l.err, CASSETTE_ERROR_SUCCESS);
	// a data block has no one-bit gaps: 8 leader frames, then 3 + 5 bytes
	EXPECT_EQ(to_frames(to_bits(l), 0, 16), repeat(0xff, 8) + bytes({ 0x01, 0x3c, 0x01, 0x03, 0x99, 0, 0, 0 }));
}

} // namespace
