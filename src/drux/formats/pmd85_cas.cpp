// pmd85_cas.cpp - the "pmd" tape format.
#include "drux/formats/pmd85_cas.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

namespace {

const int16_t HIGH = 32767;
const int16_t LOW = -32768;
const int LEADER_CELLS = 3600;
const int GAP_CELLS = 600;

int16_t *cell(int16_t *p, int bit)
{
	const int16_t first = bit ? LOW : HIGH;
	const int16_t second = bit ? HIGH : LOW;
	for (int i = 0; i < 3; i++)
		*p++ = first;
	for (int i = 0; i < 3; i++)
		*p++ = second;
	return p;
}

int16_t *ones(int16_t *p, int count)
{
	for (int i = 0; i < count; i++)
		p = cell(p, 1);
	return p;
}

int16_t *byte_cells(int16_t *p, uint8_t byte)
{
	p = cell(p, 0);
	for (int bit = 7; bit >= 0; bit--)
		p = cell(p, (byte >> bit) & 1);
	return ones(p, 2);
}

const cassette_fill_wave_args pmd85_legacy_fill_wave = {
	pmd85_cassette_fill_wave, -1, 0, pmd85_cassette_calculate_size_in_samples, 7200, 0, 0
};

cassette_error pmd85_pmd_identify(cassette_image *cassette, cassette_options *opts)
{
	if (cassette_image_size(cassette) < uint64_t(PMD85_HEADER_BYTES))
	{
		logerror("pmd: %u bytes is shorter than the 63-byte header block\n", unsigned(cassette_image_size(cassette)));
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	return cassette_legacy_identify(cassette, opts, &pmd85_legacy_fill_wave);
}

cassette_error pmd85_pmd_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &pmd85_legacy_fill_wave);
}

} // namespace

int pmd85_cassette_calculate_size_in_samples(const uint8_t *, int length)
{
	const int64_t most = (int64_t(CASSETTE_MAX_SAMPLES) - PMD85_FIXED_SAMPLES) / PMD85_BYTE_SAMPLES;
	if (length < PMD85_HEADER_BYTES || length > most)
	{
		logerror("pmd: a tape of %d bytes is refused (63 to %lld bytes)\n", length, (long long)most);
		return -1;
	}
	return PMD85_BYTE_SAMPLES * length + PMD85_FIXED_SAMPLES;
}

int pmd85_cassette_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	const int data_bytes = ((length / 6) - 4200) / 11 - PMD85_HEADER_BYTES;
	if (data_bytes < 0)
		return -1;
	int16_t *p = ones(buffer, LEADER_CELLS);
	for (int i = 0; i < PMD85_HEADER_BYTES; i++)
		p = byte_cells(p, bytes[i]);
	p = ones(p, GAP_CELLS);
	for (int i = 0; i < data_bytes; i++)
		p = byte_cells(p, bytes[PMD85_HEADER_BYTES + i]);
	return int(p - buffer);
}

const cassette_format pmd85_pmd_format = { "pmd", pmd85_pmd_identify, pmd85_pmd_load, nullptr };

const cassette_format *const pmd85_cassette_formats[] = { &wavfile_format, &pmd85_pmd_format, nullptr };
