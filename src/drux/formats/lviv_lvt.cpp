// lviv_lvt.cpp - the "lvt" tape format.
#include "drux/formats/lviv_lvt.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

namespace {

// Turns an lvt file into cassette samples by chaining small writers, each of which takes the write
// position and returns the one after its output. The legacy cassette code gets the size routine
// and the fill routine through lviv_legacy_fill_wave. The size has to come first, because the fill
// routine derives the number of body bytes from the sample count alone.
const int16_t HIGH = 32767;
const int16_t LOW = -32768;
const int LVT_MIN_LENGTH = 16;

int16_t *level(int16_t *p, int16_t value, int count)
{
	for (int i = 0; i < count; i++)
		*p++ = value;
	return p;
}

// A full cycle: count high, count low.
int16_t *cycle(int16_t *p, int count)
{
	return level(level(p, HIGH, count), LOW, count);
}

// The 60-sample pair of short cycles that leaders and 1 bits are made of.
int16_t *one_pair(int16_t *p)
{
	return cycle(cycle(p, 15), 15);
}

const cassette_fill_wave_args lviv_legacy_fill_wave = {
	lviv_cassette_fill_wave, -1, 0, lviv_cassette_calculate_size_in_samples, 44100, 0, 0
};

cassette_error lviv_lvt_identify(cassette_image *cassette, cassette_options *opts)
{
	if (cassette_image_size(cassette) < uint64_t(LVT_MIN_LENGTH))
	{
		logerror("lvt: %u bytes is shorter than the 16-byte header\n", unsigned(cassette_image_size(cassette)));
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	return cassette_legacy_identify(cassette, opts, &lviv_legacy_fill_wave);
}

cassette_error lviv_lvt_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &lviv_legacy_fill_wave);
}

} // namespace

// Takes 60 + 8 x 60 + 4 x 30 = 660 samples whatever the byte's value, so a tape can be sized
// without looking at its data.
int16_t *lviv_write_byte(int16_t *p, uint8_t byte)
{
	p = cycle(p, 30);
	for (int bit = 0; bit < 8; bit++)
		p = (byte >> bit) & 1 ? one_pair(p) : cycle(p, 30);
	for (int i = 0; i < 4; i++)
		p = cycle(p, 15);
	return p;
}

int lviv_cassette_calculate_size_in_samples(const uint8_t *, int length)
{
	// The size formula solved for the length, in 64 bits; the division rounds down, so the longest
	// accepted tape still fits CASSETTE_MAX_SAMPLES.
	const int64_t most = (int64_t(CASSETTE_MAX_SAMPLES) - LVIV_LVT_HEADER_SAMPLES) / LVIV_LVT_BYTE_SAMPLES + LVT_MIN_LENGTH;
	if (length < LVT_MIN_LENGTH || length > most)
	{
		logerror("lvt: a tape of %d bytes is refused (16 to %lld bytes)\n", length, (long long)most);
		return -1;
	}
	return LVIV_LVT_HEADER_SAMPLES + LVIV_LVT_BYTE_SAMPLES * (length - LVT_MIN_LENGTH);
}

int lviv_cassette_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	// The fixed part written below: 5,190 x 60 + 16 x 660 + 69,370 + 1,298 x 60 = 469,210.
	if (length < LVIV_LVT_HEADER_SAMPLES)
		return -1;
	int16_t *p = buffer;
	for (int i = 0; i < 5190; i++)
		p = one_pair(p);
	for (int i = 0; i < 10; i++)
		p = lviv_write_byte(p, bytes[9]);
	for (int i = 10; i < 16; i++)
		p = lviv_write_byte(p, bytes[i]);
	p = level(p, HIGH, 69370);
	for (int i = 0; i < 1298; i++)
		p = one_pair(p);
	// 470,530 samples leave 1,320 after the fixed part, which makes two body bytes.
	const int body = (length - LVIV_LVT_HEADER_SAMPLES) / LVIV_LVT_BYTE_SAMPLES;
	for (int i = 0; i < body; i++)
		p = lviv_write_byte(p, bytes[16 + i]);
	return int(p - buffer);
}

const cassette_format lviv_lvt_format = { "lvt", lviv_lvt_identify, lviv_lvt_load, nullptr };

const cassette_format *const lviv_cassette_formats[] = { &wavfile_format, &lviv_lvt_format, nullptr };
