// apf_apt.cpp - the "apt" tape format.
#include "drux/formats/apf_apt.h"

#include "drux/formats/wavfile.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Turns a file's bytes into a square wave and hands it to the cassette as one 16-bit write. The
// load step reads the whole file, counts the tape's length from the 1 bits, fills a buffer of that
// length and stores it at the format's own rate. The length must be counted before the fill,
// because the fill writes as far as the bytes lead it and has no bound of its own.
int ones(uint8_t b)
{
	int n = 0;
	// Each pass clears the lowest set bit, so 0x28 becomes 0x20, then 0, and the count is 2.
	for (; b != 0; b &= uint8_t(b - 1))
		n++;
	return n;
}

// Only the rate is taken from here, by the identify step; apt_load builds the wave itself.
const cassette_fill_wave_args apt_args = { nullptr, 0, 0, nullptr, APF_APT_RATE, 0, 0 };

cassette_error apt_identify(cassette_image *cassette, cassette_options *opts)
{
	const uint64_t size = cassette_image_size(cassette);
	// every byte takes at least 40 samples
	if (size == 0 || size > CASSETTE_MAX_SAMPLES / 40)
		return CASSETTE_ERROR_INVALIDIMAGE;
	return cassette_legacy_identify(cassette, opts, &apt_args);
}

cassette_error apt_load(cassette_image *cassette)
{
	const uint64_t size = cassette_image_size(cassette);
	if (size == 0 || size > CASSETTE_MAX_SAMPLES / 40)
		return CASSETTE_ERROR_INVALIDIMAGE;
	std::vector<uint8_t> bytes(static_cast<size_t>(size));
	cassette_image_read(cassette, bytes.data(), 0, bytes.size());
	const uint64_t total = apf_apt_tape_samples(bytes.data(), bytes.size());
	// A byte of eight 1 bits takes 40 + 48 = 88 samples, so the size test above does not bound the
	// tape by itself.
	if (total > CASSETTE_MAX_SAMPLES)
		return CASSETTE_ERROR_INVALIDIMAGE;
	std::vector<int16_t> samples(static_cast<size_t>(total));
	apf_apt_fill(samples.data(), bytes.data(), bytes.size());
	return cassette_put_samples(cassette, 0, 0.0, double(total) / APF_APT_RATE, size_t(total), 2, samples.data(),
	                            CASSETTE_WAVEFORM_16BIT);
}

} // namespace

uint64_t apf_apt_tape_samples(const uint8_t *bytes, size_t length)
{
	uint64_t total = 0;
	// For 0x01 this adds 46: seven 0 bits of 4 samples and a 1 bit of 10 make 38, and 8 more are
	// kept for the silence.
	for (size_t i = 0; i < length; i++)
		total += 40 + 6 * uint64_t(ones(bytes[i]));
	return total;
}

uint64_t apf_apt_fill(int16_t *samples, const uint8_t *bytes, size_t length)
{
	uint64_t pos = 0;
	for (size_t i = 0; i < length; i++)
		for (int bit = 7; bit >= 0; bit--)
		{
			const int n = (bytes[i] >> bit) & 1 ? 5 : 2;
			for (int k = 0; k < n; k++)
				samples[pos++] = 32767;
			for (int k = 0; k < n; k++)
				samples[pos++] = -32768;
		}
	const uint64_t signal = pos;
	const uint64_t total = apf_apt_tape_samples(bytes, length);
	// The signal takes 32 + 6 samples for each 1 bit in a byte, so the difference is 8 x length
	// and cannot go below zero.
	std::memset(samples + signal, 0, size_t(total - signal) * sizeof(int16_t));
	return signal;
}

const cassette_format apf_apt_format = { "apt", apt_identify, apt_load, nullptr };

const cassette_format *const apf_cassette_formats[] = { &wavfile_format, &apf_apt_format, nullptr };
