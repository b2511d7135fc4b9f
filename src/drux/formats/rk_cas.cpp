// rk_cas.cpp - the Radio-86RK family's tapes.
#include "drux/formats/rk_cas.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

#include <vector>

namespace {

constexpr int CELL = 2 * RK_CAS_HALF_CELL;

const cassette_fill_wave_args rk_args = { nullptr, 0, 0, nullptr, RK_CAS_RATE, 0, 0 };

// The file's bytes when they are one of the family's; logs why not.
bool rk_read(cassette_image *cassette, const char *extension, std::vector<uint8_t> *bytes)
{
	const uint64_t size = cassette_image_size(cassette);
	if (size > RK_CAS_MAX_FILE)
	{
		logerror("%s tape: %llu bytes, more than an 8080 can load\n", extension, static_cast<unsigned long long>(size));
		return false;
	}
	bytes->resize(size_t(size));
	if (size != 0)
		cassette_image_read(cassette, bytes->data(), 0, bytes->size());
	const char *why = rk_cas_check(bytes->data(), bytes->size());
	if (*why != 0)
	{
		logerror("%s tape: %s\n", extension, why);
		return false;
	}
	return true;
}

cassette_error rk_identify(cassette_image *cassette, cassette_options *opts, const char *extension)
{
	std::vector<uint8_t> bytes;
	if (!rk_read(cassette, extension, &bytes))
		return CASSETTE_ERROR_INVALIDIMAGE;
	return cassette_legacy_identify(cassette, opts, &rk_args);
}

cassette_error rk_load(cassette_image *cassette, const char *extension)
{
	std::vector<uint8_t> bytes;
	if (!rk_read(cassette, extension, &bytes))
		return CASSETTE_ERROR_INVALIDIMAGE;
	const uint64_t total = rk_cas_tape_samples(bytes.size());
	std::vector<int16_t> samples(static_cast<size_t>(total));
	rk_cas_fill(samples.data(), bytes.data(), bytes.size());
	return cassette_put_samples(cassette, 0, 0.0, double(total) / RK_CAS_RATE, size_t(total), 2, samples.data(),
	                            CASSETTE_WAVEFORM_16BIT);
}

cassette_error rku_identify(cassette_image *cassette, cassette_options *opts) { return rk_identify(cassette, opts, "rku"); }
cassette_error rku_load(cassette_image *cassette) { return rk_load(cassette, "rku"); }
cassette_error rk8_identify(cassette_image *cassette, cassette_options *opts) { return rk_identify(cassette, opts, "rk8"); }
cassette_error rk8_load(cassette_image *cassette) { return rk_load(cassette, "rk8"); }

} // namespace

const char *rk_cas_check(const uint8_t *bytes, size_t length)
{
	if (length < 4)
		return "shorter than its start and end address";
	if (length > RK_CAS_MAX_FILE)
		return "larger than the address space";
	const unsigned start = unsigned(bytes[0]) << 8 | bytes[1];
	const unsigned end = unsigned(bytes[2]) << 8 | bytes[3];
	if (end < start)
		return "the end address lies below the start";
	if (4 + size_t(end - start + 1) > length)
		return "the file ends before its end address";
	return "";
}

uint64_t rk_cas_tape_samples(size_t length)
{
	return (uint64_t(RK_CAS_PILOT_BYTES) + 1 + length) * 8 * CELL;
}

void rk_cas_fill(int16_t *samples, const uint8_t *bytes, size_t length)
{
	size_t pos = 0;
	auto put = [&](uint8_t byte) {
		for (int bit = 7; bit >= 0; bit--)
		{
			const int16_t high = (byte >> bit) & 1 ? 32767 : -32767;
			for (int i = 0; i < RK_CAS_HALF_CELL; i++)
				samples[pos++] = int16_t(-high);
			for (int i = 0; i < RK_CAS_HALF_CELL; i++)
				samples[pos++] = high;
		}
	};
	for (int i = 0; i < RK_CAS_PILOT_BYTES; i++)
		put(0x00);
	put(RK_CAS_SYNC);
	for (size_t i = 0; i < length; i++)
		put(bytes[i]);
}

const cassette_format rku_cassette_format = { "rku", rku_identify, rku_load, nullptr };
const cassette_format rk8_cassette_format = { "rk8", rk8_identify, rk8_load, nullptr };

const cassette_format *const rku_cassette_formats[] = { &wavfile_format, &rku_cassette_format, nullptr };
const cassette_format *const rk8_cassette_formats[] = { &wavfile_format, &rk8_cassette_format, nullptr };
