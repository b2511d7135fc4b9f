// trs80_cas.cpp - TRS-80 Level II "cas" tapes.
#include "drux/formats/trs80_cas.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

#include <climits>

namespace {

// Turns each tape byte into pulses in a 44,100 Hz waveform, highest bit first. Identify and load
// both bound the image size, then pass on trs80_args, which carries sample_count to size the
// output and trs80_cas_fill_wave to fill it.
constexpr int BIT_SAMPLES = TRS80_CAS_SAMPLES_PER_BYTE / 8;

int16_t *put_pulse(int16_t *p)
{
	for (int i = 0; i < 6; i++)
		*p++ = 32767;
	for (int i = 0; i < 6; i++)
		*p++ = -32768;
	return p;
}

// Either value fills 33 + 12 + 33 + 12 = 90 samples: a zero has silence where a one has its second
// pulse.
int16_t *put_bit(int16_t *p, bool one)
{
	int16_t *const cell = p;
	for (int i = 0; i < 33; i++)
		*p++ = 0;
	p = put_pulse(p);
	for (int i = 0; i < 33; i++)
		*p++ = 0;
	if (one)
		p = put_pulse(p);
	else
		for (int i = 0; i < 12; i++)
			*p++ = 0;
	return cell + BIT_SAMPLES;
}

// Dividing INT_MAX keeps the test itself from overflowing, and a size that passes can be
// multiplied into an int sample count.
bool too_long(uint64_t bytes) { return bytes > uint64_t(INT_MAX / TRS80_CAS_SAMPLES_PER_BYTE); }

int sample_count(const uint8_t *, int length)
{
	if (length < 0 || too_long(uint64_t(length)))
		return -1;
	return length * TRS80_CAS_SAMPLES_PER_BYTE;
}

const cassette_fill_wave_args trs80_args = { trs80_cas_fill_wave, -1, 0, sample_count, 44100, 0, 0 };

cassette_error trs80_cas_identify(cassette_image *cassette, cassette_options *opts)
{
	const uint64_t size = cassette_image_size(cassette);
	if (size == 0)
	{
		logerror("trs80_cas: the tape is empty\n");
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	if (too_long(size))
	{
		logerror("trs80_cas: %llu bytes do not fit a tape\n", static_cast<unsigned long long>(size));
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	return cassette_legacy_identify(cassette, opts, &trs80_args);
}

cassette_error trs80_cas_load(cassette_image *cassette)
{
	if (too_long(cassette_image_size(cassette)))
		return CASSETTE_ERROR_INVALIDIMAGE;
	return cassette_fill_wave_construct(cassette, &trs80_args);
}

} // namespace

int trs80_cas_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	// Compared as pointers before bytes is indexed; these markers add no samples.
	if (bytes == CODE_HEADER || bytes == CODE_TRAILER)
		return 0;
	// The length is in samples, so a remainder too short for a whole byte stays unwritten.
	const int count = length / TRS80_CAS_SAMPLES_PER_BYTE;
	int16_t *p = buffer;
	for (int i = 0; i < count; i++)
		for (int bit = 7; bit >= 0; bit--)
			p = put_bit(p, (bytes[i] >> bit) & 1);
	return int(p - buffer);
}

const cassette_format trs80_cas_format = { "cas", trs80_cas_identify, trs80_cas_load, nullptr };

const cassette_format *const trs80_cassette_formats[] = { &wavfile_format, &trs80_cas_format, nullptr };
