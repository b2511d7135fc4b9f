// orao_cas.cpp - the "tap" tape format.
#include "drux/formats/orao_cas.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

namespace {

const int ONE_HALF = 24;    // samples of each half cycle of a 1 bit
const int ZERO_HALF = 11;   // of a 0 bit

int tape_length;   // of the file measured last

const cassette_fill_wave_args orao_legacy_fill_wave = {
	orao_cassette_fill_wave, -1, 0, orao_cassette_calculate_size_in_samples, 44100, 0, 0
};

cassette_error orao_tap_identify(cassette_image *cassette, cassette_options *opts)
{
	if (cassette_image_size(cassette) <= uint64_t(ORAO_TAP_SKIP))
	{
		logerror("tap: %u bytes is no longer than the %d-byte leader\n", unsigned(cassette_image_size(cassette)),
		         ORAO_TAP_SKIP);
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	return cassette_legacy_identify(cassette, opts, &orao_legacy_fill_wave);
}

cassette_error orao_tap_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &orao_legacy_fill_wave);
}

} // namespace

int orao_cassette_calculate_size_in_samples(const uint8_t *bytes, int length)
{
	if (bytes == nullptr || length <= ORAO_TAP_SKIP)
		return -1;
	tape_length = length;
	int64_t samples = 0;
	for (int i = ORAO_TAP_SKIP; i < length - ORAO_TAP_SKIP; i++)
		for (int bit = 0; bit < 8; bit++)
			samples += (bytes[i] >> bit) & 1 ? 2 * ONE_HALF : 2 * ZERO_HALF;
	if (uint64_t(samples) > CASSETTE_MAX_SAMPLES)
	{
		logerror("tap: a tape of %d bytes is longer than a cassette holds\n", length);
		return -1;
	}
	return int(samples);
}

int orao_cassette_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	int16_t *p = buffer;
	const int16_t *const end = buffer + length;
	for (int i = ORAO_TAP_SKIP; i < tape_length - ORAO_TAP_SKIP; i++)
		for (int bit = 0; bit < 8; bit++)
		{
			const int half = (bytes[i] >> bit) & 1 ? ONE_HALF : ZERO_HALF;
			if (end - p < 2 * half)
				return int(p - buffer);
			for (int k = 0; k < half; k++)
				*p++ = 0;
			for (int k = 0; k < half; k++)
				*p++ = -32768;
		}
	return int(p - buffer);
}

const cassette_format orao_tap_format = { "tap", orao_tap_identify, orao_tap_load, nullptr };

const cassette_format *const orao_cassette_formats[] = { &wavfile_format, &orao_tap_format, nullptr };
