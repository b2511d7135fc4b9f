// vt_cas.cpp - VTech "cas" tapes.
#include "drux/formats/vt_cas.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

namespace {

// Encodes tape bytes as square waves for two machine families that share one encoder and differ in
// the numbers of their vt_shape. The public wrappers pass fill_wave either a header or trailer
// marker or a pointer to data. The header call has to come first on each tape, because it resets
// first_null_seen, the one state carried from byte to byte.
constexpr int LEADER = 8000;

struct vt_shape
{
	// Must be a multiple of 6: put_bit divides it by 6 as an integer, and a remainder would leave
	// the byte shorter than fill_wave reckons.
	int bit_samples;   // samples of one bit; a byte is eight of them
	int16_t high, low;
	int null_extra;    // low samples after the first 0x00
};

const vt_shape vtech1_shape = { 6, 32767, -32768, 12 };
const vt_shape vtech2_shape = { 18, 20000, -20000, 36 };

// Set once the first 0x00 after the leader has had its extra stretch.
bool first_null_seen;

// One bit: 1 is a full cycle per third of the cell, 0 a cycle then a cycle of
// double length.
int16_t *put_bit(int16_t *p, const vt_shape &s, bool one)
{
	const int third = s.bit_samples / 6;   // 1 (Laser 110-310) or 3 (350 family)
	auto run = [&](int16_t level, int n) {
		for (int i = 0; i < n * third; i++)
			*p++ = level;
	};
	if (one)
		for (int k = 0; k < 3; k++)
		{
			run(s.high, 1);
			run(s.low, 1);
		}
	else
	{
		// Runs of 1, 1, 2 and 2 units add up to six, as do the three cycles of a 1, so both bits
		// fill the cell: 6 samples or 18.
		run(s.high, 1);
		run(s.low, 1);
		run(s.high, 2);
		run(s.low, 2);
	}
	return p;
}

int fill_wave(const vt_shape &s, int16_t *buffer, int length, const uint8_t *bytes)
{
	// Markers are told apart by address, before bytes[0] is read.
	if (bytes == CODE_HEADER)
	{
		if (length < LEADER)
			return -1;
		for (int i = 0; i < LEADER; i++)
			buffer[i] = 0;
		first_null_seen = false;
		return LEADER;
	}
	if (bytes == CODE_TRAILER)
	{
		for (int i = 0; i < length; i++)
			buffer[i] = 0;
		return length;
	}
	const int byte_samples = 8 * s.bit_samples;
	const bool extra = !first_null_seen && bytes[0] == 0x00;
	// The first 0x00 needs 48 + 12 = 60 samples, or 144 + 36 = 180. Refusing before anything is
	// written leaves first_null_seen unchanged.
	if (length < byte_samples + (extra ? s.null_extra : 0))
		return -1;
	int16_t *p = buffer;
	for (int bit = 7; bit >= 0; bit--)
		p = put_bit(p, s, (bytes[0] >> bit) & 1);
	if (extra)
	{
		for (int i = 0; i < s.null_extra; i++)
			*p++ = s.low;
		first_null_seen = true;
	}
	return int(p - buffer);
}

// 48 and 144 are eight cells of 6 and 18 samples; at 3600 and 10800 samples a second both shapes
// run at 600 bits a second.
const cassette_fill_wave_args vtech1_args = { vtech1_cassette_fill_wave, 1, 48, nullptr, 3600, 8000, 3600 };
const cassette_fill_wave_args vtech2_args = { vtech2_cassette_fill_wave, 1, 144, nullptr, 10800, 10800, 10800 };

cassette_error identify(cassette_image *cassette, cassette_options *opts, const cassette_fill_wave_args *args)
{
	if (cassette_image_size(cassette) == 0)
	{
		logerror("cas: the tape is empty\n");
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	return cassette_legacy_identify(cassette, opts, args);
}

cassette_error vtech1_identify(cassette_image *cassette, cassette_options *opts)
{
	return identify(cassette, opts, &vtech1_args);
}

cassette_error vtech2_identify(cassette_image *cassette, cassette_options *opts)
{
	return identify(cassette, opts, &vtech2_args);
}

cassette_error vtech1_load(cassette_image *cassette) { return cassette_fill_wave_construct(cassette, &vtech1_args); }
cassette_error vtech2_load(cassette_image *cassette) { return cassette_fill_wave_construct(cassette, &vtech2_args); }

} // namespace

int vtech1_cassette_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	return fill_wave(vtech1_shape, buffer, length, bytes);
}

int vtech2_cassette_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	return fill_wave(vtech2_shape, buffer, length, bytes);
}

const cassette_format vtech1_cas_format = { "cas", vtech1_identify, vtech1_load, nullptr };
const cassette_format vtech2_cas_format = { "cas", vtech2_identify, vtech2_load, nullptr };

const cassette_format *const vtech1_cassette_formats[] = { &wavfile_format, &vtech1_cas_format, nullptr };
const cassette_format *const vtech2_cassette_formats[] = { &wavfile_format, &vtech2_cas_format, nullptr };
