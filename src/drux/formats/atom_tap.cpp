// atom_tap.cpp - Acorn Atom "tap" tapes.
#include "drux/formats/atom_tap.h"

#include "drux/formats/uef_cas.h"
#include "drux/formats/wavfile.h"
#include "emu/machine.h"

#include <cmath>
#include <vector>

namespace {

// Writes each byte of the file as whole sine cycles of two tones, one cycle at a time. The load
// step first works out how long the tape would be and refuses it if too long, then walks the bytes
// while a running time, passed by reference through the cycle writer, marks where the next cycle
// starts. The first error ends the load.
const cassette_modulation atom_tap_modulation = { CASSETTE_MODULATION_SINEWAVE, 900.0, 1200.0, 1500.0,
	                                              1800.0, 2400.0, 3000.0 };

// A byte: the start bit, eight bits, then the stop tone.
constexpr double BYTE_SECONDS = 9 * 4 / 1200.0 + 16 / 2400.0;

cassette_error atom_tap_identify(cassette_image *cassette, cassette_options *opts)
{
	return cassette_modulation_identify(cassette, &atom_tap_modulation, opts);
}

// Puts count cycles of one tone and moves time past each. On an error time stays at the start of
// the cycle that failed.
cassette_error cycles(cassette_image *cassette, double &time, int bit, int count)
{
	for (int i = 0; i < count; i++)
	{
		double step = 0;
		const cassette_error err = cassette_put_modulated_bit(cassette, 0, time, bit, &atom_tap_modulation, &step);
		if (err != CASSETTE_ERROR_SUCCESS)
			return err;
		time += step;
	}
	return CASSETTE_ERROR_SUCCESS;
}

cassette_error atom_tap_load(cassette_image *cassette)
{
	const uint64_t size = cassette_image_size(cassette);
	if (size == 0)
	{
		logerror("atom tap: the image is empty\n");
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	// A byte lasts 0.03 s for its nine bits plus 16 / 2400 s for the stop tone, about 0.0367 s,
	// which at 96,000 samples a second is 3520 samples.
	const double samples = std::ceil(double(size) * BYTE_SECONDS * cassette->sample_frequency);
	if (samples > double(CASSETTE_MAX_SAMPLES))
	{
		logerror("atom tap: %llu bytes make more tape than a cassette holds\n", (unsigned long long)size);
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	std::vector<uint8_t> bytes(static_cast<size_t>(size));
	cassette_image_read(cassette, bytes.data(), 0, bytes.size());
	double time = 0;
	for (uint8_t byte : bytes)
	{
		cassette_error err = cycles(cassette, time, 0, 4);
		// Four cycles at 1200 Hz and eight at 2400 Hz both last 1/300 s, so the length of a byte
		// does not depend on its value.
		for (int bit = 0; bit < 8 && err == CASSETTE_ERROR_SUCCESS; bit++)
			err = (byte >> bit) & 1 ? cycles(cassette, time, 1, 8) : cycles(cassette, time, 0, 4);
		if (err == CASSETTE_ERROR_SUCCESS)
			err = cycles(cassette, time, 1, 16);
		if (err != CASSETTE_ERROR_SUCCESS)
			return err;
	}
	return CASSETTE_ERROR_SUCCESS;
}

} // anonymous namespace

const cassette_format atom_tap_format = { "tap", atom_tap_identify, atom_tap_load, nullptr };

// The order matters: formats are tried from the front, and the first one that accepts the file is
// used.
const cassette_format *const atom_cassette_formats[] = { &wavfile_format, &atom_tap_format, &uef_cassette_format,
	                                                     nullptr };
