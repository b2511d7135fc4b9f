// rk_cas.cpp - the Radio-86RK family's tapes.
#include "drux/formats/rk_cas.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

#include <vector>

namespace {

// Turns a checked tape file into a 16-bit phase-encoded wave and registers a reader for each kind
// of file. Identify and load both go through rk_read, which reads the file whole and has
// rk_cas_check_layout judge it, so a bad file is refused before a wave is built. rk_load then
// sizes its buffer from rk_cas_tape_samples and rk_cas_fill writes without a bound of its own, so
// the two must agree on the sample count.
constexpr int CELL = 2 * RK_CAS_HALF_CELL;

// Only the sample rate is filled in: rk_identify passes this on, while rk_load builds the wave
// itself and does not use it.
const cassette_fill_wave_args rk_args = { nullptr, 0, 0, nullptr, RK_CAS_RATE, 0, 0 };

// The file's bytes when they are one of the family's; logs why not.
bool rk_read(cassette_image *cassette, const char *extension, rk_layout layout, std::vector<uint8_t> *bytes)
{
	const uint64_t size = cassette_image_size(cassette);
	// Tested before the resize, so an oversized file costs no memory; the limit is 4 + 65,536 +
	// 256 = 65,796 bytes.
	if (size > RK_CAS_MAX_FILE)
	{
		logerror("%s tape: %llu bytes, more than an 8080 can load\n", extension, static_cast<unsigned long long>(size));
		return false;
	}
	bytes->resize(size_t(size));
	// An empty vector may have a null data pointer; the layout check then refuses on the length
	// before it reads a byte.
	if (size != 0)
		cassette_image_read(cassette, bytes->data(), 0, bytes->size());
	const char *why = rk_cas_check_layout(bytes->data(), bytes->size(), layout);
	if (*why != 0)
	{
		logerror("%s tape: %s\n", extension, why);
		return false;
	}
	return true;
}

cassette_error rk_identify(cassette_image *cassette, cassette_options *opts, const char *extension, rk_layout layout)
{
	std::vector<uint8_t> bytes;
	if (!rk_read(cassette, extension, layout, &bytes))
		return CASSETTE_ERROR_INVALIDIMAGE;
	return cassette_legacy_identify(cassette, opts, &rk_args);
}

cassette_error rk_load(cassette_image *cassette, const char *extension, rk_layout layout)
{
	std::vector<uint8_t> bytes;
	if (!rk_read(cassette, extension, layout, &bytes))
		return CASSETTE_ERROR_INVALIDIMAGE;
	const bool sync = layout != rk_layout::gam;
	// The count includes a sync byte, so without one the wave is 8 * 20 = 160 samples shorter. A
	// plain 10-byte file gives (256 + 1 + 10) * 160 = 42,720 samples, about 1.9 seconds.
	const uint64_t total = rk_cas_tape_samples(bytes.size()) - (sync ? 0 : 8 * CELL);
	std::vector<int16_t> samples(static_cast<size_t>(total));
	rk_cas_fill(samples.data(), bytes.data(), bytes.size(), sync);
	return cassette_put_samples(cassette, 0, 0.0, double(total) / RK_CAS_RATE, size_t(total), 2, samples.data(),
	                            CASSETTE_WAVEFORM_16BIT);
}

// The name is pasted into the two function names and, as a string, starts the logged refusal; the
// extensions themselves are given in the format records further down.
#define RK_FORMAT(name, layout) \
	cassette_error name##_identify(cassette_image *cassette, cassette_options *opts) \
	{ \
		return rk_identify(cassette, opts, #name, layout); \
	} \
	cassette_error name##_load(cassette_image *cassette) { return rk_load(cassette, #name, layout); }

RK_FORMAT(rku, rk_layout::plain)
RK_FORMAT(rk8, rk_layout::plain)
RK_FORMAT(rks, rk_layout::plain)
RK_FORMAT(rko, rk_layout::plain)
RK_FORMAT(rk, rk_layout::rk)
RK_FORMAT(gam, rk_layout::gam)
RK_FORMAT(rka, rk_layout::rk)
RK_FORMAT(rkm, rk_layout::rkm)
RK_FORMAT(rkp, rk_layout::rk)
#undef RK_FORMAT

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
	// The end address is inclusive: 0x0000 to 0x00FF is 256 bytes, so the file needs at least 260.
	// A longer one passes, which leaves room for a trailer.
	if (4 + size_t(end - start + 1) > length)
		return "the file ends before its end address";
	return "";
}

uint16_t rk_cas_sum(const uint8_t *bytes, size_t length)
{
	// Bytes 01 02 give 0x0101, then 0x0103. The last byte's carry does not reach the high byte: FF
	// 02 gives 0xFFFF, then 0xFF01.
	uint16_t sum = 0;
	for (size_t i = 0; i + 1 < length; i++)
		sum = uint16_t(sum + bytes[i] * 0x101);
	if (length != 0)
		sum = uint16_t((sum & 0xff00) | ((sum + bytes[length - 1]) & 0xff));
	return sum;
}

uint16_t rkm_cas_sum(const uint8_t *bytes, size_t length)
{
	uint16_t sum = 0;
	// Bytes 12 34 56 give 0x0012, 0x3412, then 0x3444.
	for (size_t i = 0; i < length; i++)
		sum ^= uint16_t(bytes[i] << (i & 1 ? 8 : 0));
	return sum;
}

const char *rk_cas_check_layout(const uint8_t *bytes, size_t length, rk_layout layout)
{
	if (layout == rk_layout::gam)
	{
		if (length == 0 || bytes[0] != RK_CAS_SYNC)
			return "it does not begin with the sync byte E6";
		return rk_cas_check_layout(bytes + 1, length - 1, rk_layout::rk);
	}
	const char *why = rk_cas_check(bytes, length);
	if (*why != 0 || layout == rk_layout::plain)
		return why;
	// rk_cas_check has shown that the end is not below the start and that 4 + data fits in the
	// file, so neither this nor the sums can run past the bytes.
	const size_t data = size_t((unsigned(bytes[2]) << 8 | bytes[3]) - (unsigned(bytes[0]) << 8 | bytes[1]) + 1);
	size_t pos = 4 + data;
	uint16_t sum = rkm_cas_sum(bytes + 4, data);
	if (layout == rk_layout::rk)
	{
		// A file that ends inside the zero bytes leaves pos at length; the increment below then
		// makes the checksum length test refuse it.
		while (pos < length && bytes[pos] == 0x00)
			pos++;
		if (pos < length && bytes[pos] != RK_CAS_SYNC)
			return "no sync byte E6 before its checksum";
		pos++;
		sum = rk_cas_sum(bytes + 4, data);
	}
	if (pos + 2 > length)
		return "the file ends before its checksum";
	// Bytes after the checksum are not looked at here, but rk_load still puts them on the tape.
	if ((unsigned(bytes[pos]) << 8 | bytes[pos + 1]) != sum)
		return "its checksum is not the sum of its bytes";
	return "";
}

uint64_t rk_cas_tape_samples(size_t length)
{
	return (uint64_t(RK_CAS_PILOT_BYTES) + 1 + length) * 8 * CELL;
}

void rk_cas_fill(int16_t *samples, const uint8_t *bytes, size_t length, bool sync)
{
	size_t pos = 0;
	auto put = [&](uint8_t byte) {
		for (int bit = 7; bit >= 0; bit--)
		{
			// The low level is -32767, not -32768, so that negating it still fits in 16 bits.
			const int16_t high = (byte >> bit) & 1 ? 32767 : -32767;
			for (int i = 0; i < RK_CAS_HALF_CELL; i++)
				samples[pos++] = int16_t(-high);
			for (int i = 0; i < RK_CAS_HALF_CELL; i++)
				samples[pos++] = high;
		}
	};
	for (int i = 0; i < RK_CAS_PILOT_BYTES; i++)
		put(0x00);
	if (sync)
		put(RK_CAS_SYNC);
	for (size_t i = 0; i < length; i++)
		put(bytes[i]);
}

const cassette_format rku_cassette_format = { "rku", rku_identify, rku_load, nullptr };
const cassette_format rk8_cassette_format = { "rk8", rk8_identify, rk8_load, nullptr };
const cassette_format rks_cassette_format = { "rks", rks_identify, rks_load, nullptr };
const cassette_format rko_cassette_format = { "rko", rko_identify, rko_load, nullptr };

const cassette_format rkr_cassette_format = { "rk,rkr", rk_identify, rk_load, nullptr };
const cassette_format gam_cassette_format = { "gam,g16,pki", gam_identify, gam_load, nullptr };
const cassette_format rka_cassette_format = { "rka", rka_identify, rka_load, nullptr };
const cassette_format rkm_cassette_format = { "rkm", rkm_identify, rkm_load, nullptr };
const cassette_format rkp_cassette_format = { "rkp", rkp_identify, rkp_load, nullptr };

const cassette_format *const rku_cassette_formats[] = { &wavfile_format, &rku_cassette_format, nullptr };
const cassette_format *const rk8_cassette_formats[] = { &wavfile_format, &rk8_cassette_format, nullptr };
// The one list here with two formats of its own, since this machine takes files with and without
// their own sync byte.
const cassette_format *const radio86_cassette_formats[] = { &wavfile_format, &rkr_cassette_format, &gam_cassette_format,
	                                                          nullptr };
const cassette_format *const apogee_cassette_formats[] = { &wavfile_format, &rka_cassette_format, nullptr };
const cassette_format *const mikrosha_cassette_formats[] = { &wavfile_format, &rkm_cassette_format, nullptr };
const cassette_format *const partner_cassette_formats[] = { &wavfile_format, &rkp_cassette_format, nullptr };
const cassette_format *const special_cassette_formats[] = { &wavfile_format, &rks_cassette_format, nullptr };
const cassette_format *const orion_cassette_formats[] = { &wavfile_format, &rko_cassette_format, nullptr };
