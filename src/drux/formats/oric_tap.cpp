// oric_tap.cpp - the Oric tape format.
#include "drux/formats/oric_tap.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int16_t TAP_HIGH = 32767;
constexpr int16_t TAP_LOW = -32768;

// The file length the sample count saw; the fill routine gets only the bytes.
int oric_tap_length;

int encoded_length(uint8_t byte)
{
	int ones = 0;
	for (int bit = 0; bit < 8; bit++)
		ones += (byte >> bit) & 1;
	const int parity = (ones & 1) == 0 ? 1 : 0;
	return 38 - ones - parity;
}

// The block parser, run once to count the samples (out null) and once to
// write them.
struct tap_parser
{
	int16_t *out;
	int64_t  room;          // samples out holds; writing stops short of it
	bool     full = false;
	int64_t  written = 0;
	int      state = 0;
	int      count = 0;
	int      length = 0;
	uint8_t  header[9] = {};

	// Whether n more samples fit; the pass stops at the first that does not.
	bool fits(int n)
	{
		if (written + n > room)
			full = true;
		return !full;
	}
	void silence(int n)
	{
		if (!fits(n))
			return;
		if (out != nullptr)
			for (int i = 0; i < n; i++)
				out[written + i] = 0;
		written += n;
	}
	void put(uint8_t byte)
	{
		if (!fits(encoded_length(byte)))
			return;
		if (out != nullptr)
			oric_tap_put_byte(out + written, byte);
		written += encoded_length(byte);
	}
	void square(int cycles)
	{
		if (!fits(2 * cycles))
			return;
		if (out != nullptr)
			for (int i = 0; i < cycles; i++)
			{
				out[written + 2 * i] = TAP_HIGH;
				out[written + 2 * i + 1] = TAP_LOW;
			}
		written += 2 * cycles;
	}

	void take(uint8_t b)
	{
		switch (state)
		{
		case 0:
			if (b == 0x16)
			{
				logerror("found sync byte!\n");
				state = 1;
			}
			break;
		case 1:
			if (b == 0x16)
				break;
			silence(ORIC_TAP_SYNC_SILENCE);
			logerror("found end of sync bytes!\n");
			for (int i = 0; i < ORIC_TAP_SYNC_BYTES; i++)
				put(0x16);
			if (b == 0x24)
			{
				put(0x24);
				count = 0;
				length = 9;
				state = 2;
			}
			break;
		case 2:
			header[count++] = b;
			put(b);
			if (count == 9)
				state = 3;
			break;
		case 3:
			put(b);
			if (b == 0x00)
			{
				logerror("got end of filename\n");
				square(ORIC_TAP_NAME_CYCLES);
				const int start = header[6] * 256 + header[7];
				const int end = header[4] * 256 + header[5];
				logerror("start (from header): %02x\n", start);
				logerror("end (from header): %02x\n", end);
				length = end + 1 - start;
				count = 0;
				state = 4;
			}
			break;
		case 4:
			put(b);
			count++;
			if (count == length)
			{
				logerror("finished writing data!\n");
				state = 0;
			}
			break;
		}
	}
};

int oric_tap_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	if (bytes == CODE_HEADER || bytes == CODE_TRAILER)
	{
		const int n = bytes == CODE_HEADER ? ORIC_TAP_HEADER_SAMPLES : ORIC_TAP_TRAILER_SAMPLES;
		if (n > length)
			return -1;
		for (int i = 0; i < n; i++)
			buffer[i] = 0;
		return n;
	}
	// the count gave the room: all but the trailer's share is the file's
	tap_parser p{ buffer, std::max<int64_t>(int64_t(length) - ORIC_TAP_TRAILER_SAMPLES, 0) };
	for (int i = 0; i < oric_tap_length && !p.full; i++)
	{
		if (p.written >= p.room)
			break;
		p.take(bytes[i]);
	}
	return int(p.written);
}

const cassette_fill_wave_args oric_tap_args = { oric_tap_fill_wave, -1, 0, oric_tap_sample_count, ORIC_TAP_RATE,
	                                            ORIC_TAP_HEADER_SAMPLES, ORIC_TAP_TRAILER_SAMPLES };

cassette_error oric_tap_identify(cassette_image *cassette, cassette_options *opts)
{
	return cassette_legacy_identify(cassette, opts, &oric_tap_args);
}

cassette_error oric_tap_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &oric_tap_args);
}

} // namespace

int16_t *oric_tap_put_byte(int16_t *samples, uint8_t byte)
{
	auto bit = [&](int one) {
		*samples++ = TAP_HIGH;
		*samples++ = TAP_LOW;
		if (!one)
			*samples++ = TAP_LOW;
	};
	int ones = 0;
	bit(0);
	for (int i = 0; i < 8; i++)
	{
		const int one = (byte >> i) & 1;
		ones += one;
		bit(one);
	}
	bit((ones & 1) == 0);
	for (int i = 0; i < 4; i++)
		bit(1);
	return samples;
}

int oric_tap_sample_count(const uint8_t *bytes, int length)
{
	oric_tap_length = length;
	const int64_t limit = std::min<int64_t>(int64_t(CASSETTE_MAX_SAMPLES), INT_MAX - ORIC_TAP_HEADER_SAMPLES -
	                                                                             ORIC_TAP_TRAILER_SAMPLES);
	tap_parser p{ nullptr, limit };
	for (int i = 0; i < length; i++)
	{
		p.take(bytes[i]);
		if (p.full)
		{
			logerror("oric_tap: the file makes a tape longer than %lld samples\n", (long long)limit);
			return -1;
		}
	}
	return int(p.written);
}

const cassette_format oric_tap_format = { "tap", oric_tap_identify, oric_tap_load, nullptr };

const cassette_format *const oric_cassette_formats[] = { &wavfile_format, &oric_tap_format, nullptr };
