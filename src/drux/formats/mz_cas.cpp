// mz_cas.cpp - the MZ-700 family's "m12" and "mzf" tapes.
#include "drux/formats/mz_cas.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

#include <cstring>

namespace {

constexpr int16_t HI = 32767;
constexpr int16_t LO = -32768;
constexpr int HEADER_BYTES = 128;

constexpr int SHORT = 2, LONG = 4;
constexpr int BYTE_MAX = LONG + 8 * LONG;                         // 36
constexpr int LONG_GAP = 22000 * SHORT;                           // 44,000
constexpr int LONG_MARK = 40 * LONG + 40 * SHORT + LONG;          // 244
constexpr int SHORT_GAP = 11000 * SHORT;                          // 22,000
constexpr int SHORT_MARK = 20 * LONG + 20 * SHORT + LONG;         // 124
constexpr int SEPARATOR = LONG + 256 * SHORT;                     // 516
constexpr int END = LONG + 8000;                                  // 8,004
constexpr int CHECKSUM_MAX = 2 * BYTE_MAX;                        // 72
// What the header code, the step from the header block to the data block
// and the trailer write beyond the bytes' own 72 samples a chunk: the
// header's repeat is at most half of 128 bytes of 36 samples.
constexpr int HEADER_ROOM = LONG_GAP + LONG_MARK +
                            (CHECKSUM_MAX + SEPARATOR + HEADER_BYTES * BYTE_MAX / 2 + CHECKSUM_MAX + END + SHORT_GAP +
                             SHORT_MARK) +
                            (CHECKSUM_MAX + SEPARATOR + CHECKSUM_MAX + END);
static_assert(HEADER_ROOM == 86000, "the reserved lead-in");

// The state between calls: the construction fills one buffer, so the
// block's start stays a pointer into it.
int in_header = 1;
int byte_count = 0;
uint16_t checksum = 0;
int16_t *block_start = nullptr;

struct writer
{
	int16_t *p, *end;
	bool room(int n) const { return end - p >= n; }
	void pulses(int count, bool one)
	{
		for (int i = 0; i < count; i++)
		{
			*p++ = HI;
			if (one)
				*p++ = HI;
			*p++ = LO;
			if (one)
				*p++ = LO;
		}
	}
	static int byte_samples(uint8_t b)
	{
		int n = LONG;
		for (int bit = 0; bit < 8; bit++)
			n += (b >> bit) & 1 ? LONG : SHORT;
		return n;
	}
	bool byte(uint8_t b)
	{
		if (!room(byte_samples(b)))
			return false;
		pulses(1, true);
		for (int bit = 7; bit >= 0; bit--)
			pulses(1, (b >> bit) & 1);
		return true;
	}
	bool gap_and_mark(int gap, int longs, int shorts)
	{
		if (!room(gap * SHORT + longs * LONG + shorts * SHORT + LONG))
			return false;
		pulses(gap, false);
		pulses(longs, true);
		pulses(shorts, false);
		pulses(1, true);
		return true;
	}
	// Checksum, separator, the repeat of the block, checksum, end.
	bool close_block()
	{
		const ptrdiff_t span = block_start != nullptr && block_start <= p ? p - block_start : 0;
		if (!byte(uint8_t(checksum >> 8)) || !byte(uint8_t(checksum)) || !room(SEPARATOR))
			return false;
		pulses(1, true);
		pulses(256, false);
		const ptrdiff_t copied = span / 2;
		if (end - p < copied)
			return false;
		std::memmove(p, block_start, size_t(copied) * sizeof(int16_t));
		p += copied;
		if (!byte(uint8_t(checksum >> 8)) || !byte(uint8_t(checksum)) || !room(END))
			return false;
		pulses(1, true);
		for (int i = 0; i < 8000; i++)
			*p++ = 0;
		return true;
	}
};

const cassette_fill_wave_args mz700_args = { mz700_fill_wave, 1, 2 * BYTE_MAX, nullptr, MZ_CAS_RATE, HEADER_ROOM, 1 };

cassette_error mz700_cas_identify(cassette_image *cassette, cassette_options *opts)
{
	const uint64_t size = cassette_image_size(cassette);
	if (size < uint64_t(HEADER_BYTES))
	{
		logerror("mzf: a file of %u bytes is shorter than its 128-byte header\n", unsigned(size));
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	return cassette_legacy_identify(cassette, opts, &mz700_args);
}

cassette_error mz700_cas_load(cassette_image *cassette) { return cassette_fill_wave_construct(cassette, &mz700_args); }

} // namespace

int mz700_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	writer w = { buffer, buffer + (length > 0 ? length : 0) };
	if (bytes == CODE_HEADER)
	{
		if (!w.gap_and_mark(22000, 40, 40))
			return -1;
		in_header = 1;
		byte_count = 0;
		checksum = 0;
		block_start = w.p;
		return int(w.p - buffer);
	}
	if (bytes == CODE_TRAILER)
		return w.close_block() ? int(w.p - buffer) : -1;

	if (in_header && byte_count == HEADER_BYTES)
	{
		if (!w.close_block() || !w.gap_and_mark(11000, 20, 20))
			return -1;
		block_start = w.p;
		byte_count = 0;
		in_header = 0;
		checksum = 0;
	}
	// a file byte asks for the room of the longest byte, whatever its own
	const uint8_t b = *bytes;
	if (!w.room(BYTE_MAX) || !w.byte(b))
		return -1;
	for (int bit = 0; bit < 8; bit++)
		checksum = uint16_t(checksum + ((b >> bit) & 1));
	byte_count++;
	return int(w.p - buffer);
}

const cassette_format mz700_cas_format = { "m12,mzf", mz700_cas_identify, mz700_cas_load, nullptr };

const cassette_format *const mz700_cassette_formats[] = { &wavfile_format, &mz700_cas_format, nullptr };
