// gtp_cas.cpp - the Galaksija "gtp" tape format.
#include "drux/formats/gtp_cas.h"

#include "drux/formats/wavfile.h"

namespace {

// Turns the type-0 blocks of a tape file into pulses and silences at 44,100 Hz. The count and the
// fill both go through walk, once without a buffer and once with one, so the two give the same
// number of samples. The count must come first, because it stores the file length that the fill's
// walk relies on.
const int GTP_RATE = 44100;
const int16_t GTP_LEVEL = 23198;
const int GTP_HEADER = 5;
const int GTP_LEADER_SILENCE = 100000;
const int GTP_BYTE_GAP = 225;
const int GTP_SYNC_BYTES = 100;

// The fill routine is handed the bytes without their length: the count,
// always called first, remembers it.
int file_length = 0;

struct wave_writer
{
	int16_t *buffer;
	int length;
	int count;
	// count advances even with no buffer or a full one, so it ends as the length of the whole
	// tape.
	void put(int16_t level, int n)
	{
		for (int i = 0; i < n; i++, count++)
			if (buffer != nullptr && count < length)
				buffer[count] = level;
	}
	void pulse()
	{
		put(-GTP_LEVEL, 30);
		put(GTP_LEVEL, 30);
	}
	// Either bit value takes 150 samples: a 0 is 60 + 90, a 1 is 60 + 15 + 60 + 15. A byte is thus
	// 1200.
	void byte(uint8_t v)
	{
		for (int bit = 0; bit < 8; bit++)
		{
			pulse();
			if (v & (1 << bit))
			{
				put(0, 15);
				pulse();
				put(0, 15);
			}
			else
				put(0, 90);
		}
	}
};

// Walks the blocks, writing into buffer when given.
int walk(const uint8_t *bytes, int size, int16_t *buffer, int length)
{
	wave_writer w = { buffer, length, 0 };
	for (int i = 0; i + GTP_HEADER <= size;)
	{
		const int type = bytes[i];
		const int data_length = bytes[i + 1] | (bytes[i + 2] << 8);
		const int data = i + GTP_HEADER;
		// The loop condition keeps size - data from going negative.
		if (data_length > size - data)
			break;
		if (type == 0)
		{
			w.put(0, GTP_LEADER_SILENCE);
			// The first zero byte has no gap before it, so 100 bytes have 99 gaps.
			w.byte(0);
			for (int k = 1; k < GTP_SYNC_BYTES; k++)
			{
				w.put(0, GTP_BYTE_GAP);
				w.byte(0);
			}
			for (int k = 0; k < data_length; k++)
			{
				w.put(0, GTP_BYTE_GAP);
				w.byte(bytes[data + k]);
			}
		}
		// Skipped types advance too, by at least the 5 header bytes, so the walk always ends.
		i = data + data_length;
	}
	return w.count;
}

const cassette_fill_wave_args gtp_legacy_fill_wave = {
	gtp_cas_fill_wave, -1, 0, gtp_cas_count_samples, GTP_RATE, 0, 0
};

cassette_error gtp_identify(cassette_image *cassette, cassette_options *opts)
{
	return cassette_legacy_identify(cassette, opts, &gtp_legacy_fill_wave);
}

cassette_error gtp_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &gtp_legacy_fill_wave);
}

} // namespace

int gtp_cas_count_samples(const uint8_t *bytes, int length)
{
	file_length = length;
	return walk(bytes, length, nullptr, 0);
}

int gtp_cas_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	return walk(bytes, file_length, buffer, length);
}

const cassette_format gtp_cassette_format = { "gtp", gtp_identify, gtp_load, nullptr };

const cassette_format *const gtp_cassette_formats[] = { &wavfile_format, &gtp_cassette_format, nullptr };
