// MZ "m12"/"mzf" tapes: the pulse and byte waveforms, the recording's
// layout for a header alone and for a header with data, the checksums, the
// repeat's room checked against what it copies, and short or inconsistent
// files.
#include "drux/formats/mz_cas.h"

#include "tapeload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;
typedef std::vector<int16_t> wave;

constexpr int16_t HI = 32767, LO = -32768;

class MzCasTest : public tape_log_test
{
};

void pulses(wave &w, int count, bool one)
{
	for (int i = 0; i < count; i++)
		for (int16_t v : one ? wave{ HI, HI, LO, LO } : wave{ HI, LO })
			w.push_back(v);
}

wave byte_wave(uint8_t b)
{
	wave w;
	pulses(w, 1, true);
	for (int bit = 7; bit >= 0; bit--)
		pulses(w, 1, (b >> bit) & 1);
	return w;
}

uint16_t ones(const bytes &block)
{
	uint16_t n = 0;
	for (uint8_t b : block)
		for (int bit = 0; bit < 8; bit++)
			n = uint16_t(n + ((b >> bit) & 1));
	return n;
}

void append(wave &w, const wave &more) { w.insert(w.end(), more.begin(), more.end()); }

// A block, its checksum, the separator, the first half of the block's
// samples, the checksum again and the end.
void block(wave &w, const bytes &data)
{
	wave samples;
	for (uint8_t b : data)
		append(samples, byte_wave(b));
	append(w, samples);
	const uint16_t sum = ones(data);
	append(w, byte_wave(uint8_t(sum >> 8)));
	append(w, byte_wave(uint8_t(sum)));
	pulses(w, 1, true);
	pulses(w, 256, false);
	w.insert(w.end(), samples.begin(), samples.begin() + ptrdiff_t(samples.size() / 2));
	append(w, byte_wave(uint8_t(sum >> 8)));
	append(w, byte_wave(uint8_t(sum)));
	pulses(w, 1, true);
	w.insert(w.end(), 8000, 0);
}

wave recording(const bytes &file)
{
	wave w;
	pulses(w, 22000, false);
	pulses(w, 40, true);
	pulses(w, 40, false);
	pulses(w, 1, true);
	block(w, bytes(file.begin(), file.begin() + 128));
	if (file.size() > 128)
	{
		pulses(w, 11000, false);
		pulses(w, 20, true);
		pulses(w, 20, false);
		pulses(w, 1, true);
		block(w, bytes(file.begin() + 128, file.end()));
	}
	return w;
}

bytes header_of(uint16_t length, uint8_t fill = 0x00)
{
	bytes h(128, fill);
	h[0] = 0x01;
	h[0x12] = uint8_t(length);
	h[0x13] = uint8_t(length >> 8);
	return h;
}

TEST(MzCasFill, BytesAreAStartPulseAndBitsSevenToZero)
{
	const struct { uint8_t b; size_t samples; } rows[] = { { 0x00, 20 }, { 0xff, 36 }, { 0xa5, 28 }, { 0x01, 22 } };
	// the lead-in needs its 44,244 samples; then each byte alone
	wave lead(44244);
	ASSERT_EQ(mz700_fill_wave(lead.data(), 44243, CODE_HEADER), -1);
	ASSERT_EQ(mz700_fill_wave(lead.data(), int(lead.size()), CODE_HEADER), 44244);
	for (const auto &r : rows)
	{
		SCOPED_TRACE(int(r.b));
		wave out(40, 7);
		EXPECT_EQ(mz700_fill_wave(out.data(), int(out.size()), &r.b), int(r.samples));
		out.resize(r.samples);
		EXPECT_EQ(out, byte_wave(r.b));
	}
}

TEST_F(MzCasTest, RecordingLayoutForHeaderAloneAndWithData)
{
	const struct { const char *name; bytes file; } rows[] = {
		{ "128 bytes: the header's trailer, no data block", header_of(0) },
		{ "one data byte", [] { bytes f = header_of(1); f.push_back(0x5a); return f; }() },
		{ "600 data bytes", [] {
			  bytes f = header_of(600);
			  for (int i = 0; i < 600; i++)
				  f.push_back(uint8_t(i * 13));
			  return f;
		  }() },
		{ "128 bytes of FF", bytes(128, 0xff) },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.name);
		tape_load tape(r.file, mz700_cassette_formats, "mzf");
		ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
		EXPECT_EQ(tape.file.read_past_end, 0u);
		const wave got = tape.samples();
		const wave want = recording(r.file);
		ASSERT_EQ(got.size(), want.size());
		EXPECT_TRUE(got == want);
	}
	// 128 bytes of FF: 1024 ones, written 04 00 after the header block
	tape_load tape(bytes(128, 0xff), mz700_cassette_formats, "m12");
	const wave got = tape.samples();
	const size_t after_header = 44244 + 128 * 36;
	ASSERT_GT(got.size(), after_header + 42);
	EXPECT_EQ(wave(got.begin() + ptrdiff_t(after_header), got.begin() + ptrdiff_t(after_header + 22)), byte_wave(0x04));
	EXPECT_EQ(wave(got.begin() + ptrdiff_t(after_header + 22), got.begin() + ptrdiff_t(after_header + 42)),
	          byte_wave(0x00));
}

TEST(MzCasFill, AByteAsksForTheRoomOfTheLongestByte)
{
	// 36 samples, though 0x00 itself takes 20
	wave lead(44244);
	ASSERT_EQ(mz700_fill_wave(lead.data(), int(lead.size()), CODE_HEADER), 44244);
	const uint8_t zero = 0x00;
	wave out(40, 7);
	EXPECT_EQ(mz700_fill_wave(out.data(), 35, &zero), -1);
	EXPECT_EQ(out, wave(40, 7));
	EXPECT_EQ(mz700_fill_wave(out.data(), 36, &zero), 20);
}

TEST(MzCasFill, RepeatNeverWritesPastTheRoomGiven)
{
	// a block of 100 FF bytes, then the trailer with too little room for
	// its repeat: refused, and nothing written past the room
	wave buffer(44244 + 100 * 36 + 20000, 7);
	ASSERT_EQ(mz700_fill_wave(buffer.data(), int(buffer.size()), CODE_HEADER), 44244);
	int16_t *p = buffer.data() + 44244;
	const uint8_t ff = 0xff;
	for (int i = 0; i < 100; i++)
		p += mz700_fill_wave(p, 36, &ff);
	// checksum 72 + separator 516 + half the block 1800 + checksum 72
	const int short_room = 2 * 36 + 516 + 1800 - 1;
	EXPECT_EQ(mz700_fill_wave(p, short_room, CODE_TRAILER), -1);
	for (size_t i = size_t(p - buffer.data()) + size_t(short_room); i < buffer.size(); i++)
		ASSERT_EQ(buffer[i], 7) << "sample " << i;
	EXPECT_GT(mz700_fill_wave(p, int(buffer.data() + buffer.size() - p), CODE_TRAILER), 0);
}

TEST_F(MzCasTest, ShortAndInconsistentFiles)
{
	expect_refused("empty", {}, mz700_cassette_formats, "mzf", "shorter than its 128-byte header");
	expect_refused("a truncated header", bytes(127, 0x20),
	               mz700_cassette_formats, "m12", "shorter than its 128-byte header");
	// a header whose length runs past the file plays what the file holds
	for (size_t extra : { size_t(0), size_t(1), size_t(50) })
	{
		SCOPED_TRACE(extra);
		bytes file = header_of(0x4000);
		file.insert(file.end(), extra, 0x3c);
		tape_load tape(file, mz700_cassette_formats, "mzf");
		ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
		EXPECT_EQ(tape.file.read_past_end, 0u);
		EXPECT_TRUE(tape.samples() == recording(file));
	}
}

} // namespace
