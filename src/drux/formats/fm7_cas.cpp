// fm7_cas.cpp - the "t77" tape format.
#include "drux/formats/fm7_cas.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

#include <cstring>

namespace {

// Turns the run words of a tape image into square-wave samples. The cassette code gets the count
// and fill routines through fm7_legacy_fill_wave, and identify checks the 16-byte text before
// handing over. The count must run before the fill, because it leaves in file_length the length
// that bounds the fill's walk. Both walk the run words alike, so their totals agree.
const char T77_HEADER[] = "XM7 TAPE IMAGE 0";
const int T77_HEADER_LENGTH = 16;

// The fill routine is handed the file's bytes without their length: the
// count, always called first, remembers it.
int file_length = 0;

bool header_ok(const uint8_t *bytes, int length)
{
	// The length is tested first so a short file is never compared; the 16 bytes leave out the
	// text's closing null.
	return length >= T77_HEADER_LENGTH && std::memcmp(bytes, T77_HEADER, T77_HEADER_LENGTH) == 0;
}

// The bytes 81 02 give 0x0102, 258 samples; the masked top bit is the level.
int run_length(const uint8_t *word) { return ((word[0] & 0x7f) << 8) | word[1]; }

const cassette_fill_wave_args fm7_legacy_fill_wave = {
	fm7_cas_fill_wave, -1, 0, fm7_cas_count_samples, FM7_T77_SAMPLE_RATE, 0, 0
};

cassette_error fm7_t77_identify(cassette_image *cassette, cassette_options *opts)
{
	uint8_t header[T77_HEADER_LENGTH] = {};
	const uint64_t size = cassette_image_size(cassette);
	if (size >= uint64_t(T77_HEADER_LENGTH))
		cassette_image_read(cassette, header, 0, sizeof(header));
	if (!header_ok(header, size >= uint64_t(T77_HEADER_LENGTH) ? T77_HEADER_LENGTH : 0))
		return CASSETTE_ERROR_INVALIDIMAGE;
	return cassette_legacy_identify(cassette, opts, &fm7_legacy_fill_wave);
}

cassette_error fm7_t77_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &fm7_legacy_fill_wave);
}

} // namespace

int fm7_cas_count_samples(const uint8_t *bytes, int length)
{
	file_length = length;
	if (!header_ok(bytes, length))
	{
		logerror("t77: the file does not start with \"%s\"\n", T77_HEADER);
		return -1;
	}
	// 64 bits, so a long file's sum reaches the limit test without wrapping.
	int64_t total = 0;
	for (int i = T77_HEADER_LENGTH; i + 1 < length; i += 2)
		total += run_length(bytes + i);
	if (uint64_t(total) > CASSETTE_MAX_SAMPLES)
	{
		logerror("t77: %lld samples are more than a tape holds\n", (long long)total);
		return -1;
	}
	return int(total);
}

int fm7_cas_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	if (!header_ok(bytes, file_length))
		return -1;
	int64_t count = 0;
	for (int i = T77_HEADER_LENGTH; i + 1 < file_length; i += 2)
	{
		const int run = run_length(bytes + i);
		if (buffer != nullptr)
		{
			// Tested before the run is written, so nothing lands past length.
			if (run > length - count)
				return -1;
			const int16_t level = (bytes[i] & 0x80) ? FM7_T77_HIGH : int16_t(-FM7_T77_HIGH);
			for (int k = 0; k < run; k++)
				buffer[count + k] = level;
		}
		count += run;
		if (uint64_t(count) > CASSETTE_MAX_SAMPLES)
			return -1;
	}
	return int(count);
}

const cassette_format fm7_t77_format = { "t77", fm7_t77_identify, fm7_t77_load, nullptr };

const cassette_format *const fm7_cassette_formats[] = { &wavfile_format, &fm7_t77_format, nullptr };
