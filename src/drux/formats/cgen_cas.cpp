// cgen_cas.cpp - Colour Genie "cas" tapes.
#include "drux/formats/cgen_cas.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

#include <cstring>
#include <vector>

namespace {

// Turns a tape's bytes into a two-level wave held in memory. Identify and load each read the whole
// image afresh; what they share is cgenie_cas_data_start, which both skips the text header and
// decides whether the image is accepted. Load then sends sync, data and a closing byte through
// put_byte with one running level, and hands over the finished samples in a single call.
const char HEADER[] = "Colour Genie - Virtual Tape File";
constexpr size_t HEADER_LENGTH = sizeof(HEADER) - 1;
constexpr int SYNC_BYTES = 256;
constexpr uint64_t SAMPLES_PER_BYTE = 16;

std::vector<uint8_t> file_bytes(cassette_image *cassette)
{
	std::vector<uint8_t> bytes(size_t(cassette_image_size(cassette)));
	if (!bytes.empty())
		cassette_image_read(cassette, bytes.data(), 0, bytes.size());
	return bytes;
}

cassette_error cgenie_cas_identify(cassette_image *cassette, cassette_options *opts)
{
	// Tested before the read, so an oversized image is never pulled into memory. The exact test,
	// which leaves out the header and adds the sync bytes, is in cgenie_cas_data_start.
	if (cassette_image_size(cassette) > CASSETTE_MAX_SAMPLES / SAMPLES_PER_BYTE)
	{
		logerror("cgenie cas: the file holds more tape than a cassette does\n");
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	const std::vector<uint8_t> bytes = file_bytes(cassette);
	const char *why = nullptr;
	if (cgenie_cas_data_start(bytes.data(), bytes.size(), &why) < 0)
	{
		logerror("cgenie cas: %s\n", why);
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	opts->channels = 1;
	opts->bits_per_sample = 16;
	opts->sample_frequency = CGENIE_CAS_RATE;
	return CASSETTE_ERROR_SUCCESS;
}

// Two samples a bit; level is the last sample's.
void put_byte(std::vector<int16_t> &out, int16_t &level, uint8_t byte)
{
	for (int bit = 7; bit >= 0; bit--)
	{
		// From a low level, the bits 1, 0 give high, low, high, high.
		level = level > 0 ? -32768 : 32767;
		out.push_back(level);
		if ((byte >> bit) & 1)
			level = level > 0 ? -32768 : 32767;
		out.push_back(level);
	}
}

cassette_error cgenie_cas_load(cassette_image *cassette)
{
	const std::vector<uint8_t> bytes = file_bytes(cassette);
	const char *why = nullptr;
	const int64_t start = cgenie_cas_data_start(bytes.data(), bytes.size(), &why);
	if (start < 0)
		return CASSETTE_ERROR_INVALIDIMAGE;
	std::vector<int16_t> samples;
	// One data byte makes 16 x (256 + 1 + 1) = 4,128 samples, or 1.72 seconds.
	samples.reserve(size_t(SAMPLES_PER_BYTE * (SYNC_BYTES + (bytes.size() - size_t(start)) + 1)));
	int16_t level = -32768;
	for (int i = 0; i < SYNC_BYTES; i++)
		put_byte(samples, level, 0xaa);
	for (size_t i = size_t(start); i < bytes.size(); i++)
		put_byte(samples, level, bytes[i]);
	put_byte(samples, level, 0x00);
	return cassette_put_samples(cassette, 0, 0.0, double(samples.size()) / CGENIE_CAS_RATE, samples.size(), 2,
	                            samples.data(), CASSETTE_WAVEFORM_16BIT);
}

} // anonymous namespace

int64_t cgenie_cas_data_start(const uint8_t *bytes, size_t size, const char **why)
{
	size_t start = 0;
	if (size >= HEADER_LENGTH && std::memcmp(bytes, HEADER, HEADER_LENGTH) == 0)
	{
		// HEADER holds no 0x00 itself, so a search from the start of the file finds the one that
		// ends the text.
		const void *zero = std::memchr(bytes, 0x00, size);
		if (zero == nullptr)
		{
			*why = "no 0x00 ends the header";
			return -1;
		}
		start = size_t(static_cast<const uint8_t *>(zero) - bytes) + 1;
	}
	// Catches an empty file too, before bytes[start] is read.
	if (start >= size)
	{
		*why = "the tape holds no data";
		return -1;
	}
	if (bytes[start] != 0x66)
	{
		*why = "the first data byte is not 0x66";
		return -1;
	}
	if (SAMPLES_PER_BYTE * (SYNC_BYTES + (size - start) + 1) > CASSETTE_MAX_SAMPLES)
	{
		*why = "the file holds more tape than a cassette does";
		return -1;
	}
	return int64_t(start);
}

const cassette_format cgenie_cas_format = { "cas", cgenie_cas_identify, cgenie_cas_load, nullptr };

const cassette_format *const cgenie_cassette_formats[] = { &wavfile_format, &cgenie_cas_format, nullptr };
