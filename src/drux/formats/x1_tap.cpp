// x1_tap.cpp - the X1 "tap" tape format.
#include "drux/formats/x1_tap.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

#include <cstring>

namespace {

// Expands a one-bit recording into 16-bit samples in two passes. x1_cas_to_wav_size reads the
// header and leaves the rate and the bit count in file-level variables; x1_handle_tap then relies
// on them, so it must follow the sizing of the same file.
constexpr int TAP_HEADER = 0x28;
constexpr uint32_t TAP_RATE = 8000;
constexpr int16_t TAP_HIGH = 23198;

// What the sample-count routine found, for the fill that follows it.
uint32_t tap_rate = 0;
int64_t tap_bits = 0;

// Widening each byte before the shift keeps a top byte of 0x80 or more out of the sign bit of an
// int.
uint32_t read_le32(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// The samples N bits make, rounded up to whole bytes.
int rounded(int64_t bits) { return bits >= 1 ? int(((bits - 1) / 8) * 8 + 8) : 0; }

const cassette_fill_wave_args x1_tap_args = { x1_handle_tap, -1, 0, x1_cas_to_wav_size, TAP_RATE, 0, 0 };

cassette_error x1_tap_identify(cassette_image *cassette, cassette_options *opts)
{
	return cassette_legacy_identify(cassette, opts, &x1_tap_args);
}

cassette_error x1_tap_load(cassette_image *cassette) { return cassette_fill_wave_construct(cassette, &x1_tap_args); }

} // namespace

int x1_cas_to_wav_size(const uint8_t *bytes, int length)
{
	// Cleared first, so a file refused as too short leaves a rate of 0, which the fill rejects.
	tap_rate = 0;
	tap_bits = 0;
	if (length < TAP_HEADER)
	{
		logerror("TAP: image is shorter than its %d-byte header\n", TAP_HEADER);
		return -1;
	}
	tap_rate = read_le32(bytes + 0x1c);
	const int64_t held = int64_t(length - TAP_HEADER) * 8;
	const int64_t bits = read_le32(bytes + 0x20);
	tap_bits = bits < held ? bits : held;
	// Called without a buffer just to log the reason and return -1.
	if (std::memcmp(bytes, "TAPE", 4) != 0 || tap_rate != TAP_RATE)
		return x1_handle_tap(nullptr, 0, bytes);
	// The bits held are a multiple of 8, so rounding up stays inside the file: 9 bits give 16
	// samples from two bytes that are both there.
	return rounded(tap_bits);
}

int x1_handle_tap(int16_t *buffer, int length, const uint8_t *bytes)
{
	if (std::memcmp(bytes, "TAPE", 4) != 0)
	{
		logerror("TAP: image is not a 'new' format TAP image\n");
		return -1;
	}
	if (tap_rate != TAP_RATE)
	{
		logerror("TAP: images that are not 8000Hz are not yet supported\n");
		return -1;
	}
	// Counts on past length, and without a buffer too; the return cuts the count to what was
	// written.
	int count = 0;
	for (int64_t i = 0; i < tap_bits; i += 8)
	{
		const uint8_t byte = bytes[TAP_HEADER + i / 8];
		for (int bit = 7; bit >= 0; bit--, count++)
			if (buffer != nullptr && count < length)
				buffer[count] = (byte >> bit) & 1 ? TAP_HIGH : int16_t(-TAP_HIGH);
	}
	return buffer != nullptr && count > length ? length : count;
}

const cassette_format x1_cassette_format = { "tap", x1_tap_identify, x1_tap_load, nullptr };

const cassette_format *const x1_cassette_formats[] = { &wavfile_format, &x1_cassette_format, nullptr };
