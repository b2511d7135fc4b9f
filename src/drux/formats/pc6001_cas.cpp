// pc6001_cas.cpp - PC-6001 "cas" tapes.
#include "drux/formats/pc6001_cas.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

#include <vector>

namespace {

cassette_error pc6001_cas_identify(cassette_image *cassette, cassette_options *opts)
{
	const uint64_t size = cassette_image_size(cassette);
	if (size == 0)
	{
		logerror("pc6001 cas: the tape holds no data\n");
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	if (size > PC6001_CAS_MAX_BYTES)
	{
		logerror("pc6001 cas: the tape holds %u bytes, more than the %u of the tape area\n", unsigned(size),
		         unsigned(PC6001_CAS_MAX_BYTES));
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	opts->channels = 1;
	opts->bits_per_sample = 16;
	opts->sample_frequency = PC6001_CAS_RATE;
	return CASSETTE_ERROR_SUCCESS;
}

cassette_error pc6001_cas_load(cassette_image *cassette)
{
	const uint64_t size = cassette_image_size(cassette);
	if (size == 0 || size > PC6001_CAS_MAX_BYTES)
		return CASSETTE_ERROR_INVALIDIMAGE;
	std::vector<uint8_t> bytes(static_cast<size_t>(size));
	cassette_image_read(cassette, bytes.data(), 0, bytes.size());
	std::vector<int16_t> samples;
	samples.reserve(bytes.size() * 8);
	for (uint8_t byte : bytes)
		for (int bit = 7; bit >= 0; bit--)
			samples.push_back((byte >> bit) & 1 ? PC6001_CAS_LEVEL : int16_t(-PC6001_CAS_LEVEL));
	return cassette_put_samples(cassette, 0, 0.0, double(samples.size()) / PC6001_CAS_RATE, samples.size(), 2,
	                            samples.data(), CASSETTE_WAVEFORM_16BIT);
}

} // anonymous namespace

const cassette_format pc6001_cas_format = { "cas", pc6001_cas_identify, pc6001_cas_load, nullptr };

const cassette_format *const pc6001_cassette_formats[] = { &wavfile_format, &pc6001_cas_format, nullptr };
