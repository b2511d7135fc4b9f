// a26_cas.cpp - the "a26" tape format.
#include "drux/formats/a26_cas.h"

#include "drux/formats/wavfile.h"

namespace {

// Checks an image's size and page count and turns its bytes into tape samples, all through
// a26_tape_generate. Called without a buffer it only counts, which is how a26_tape_wave_size gets
// the length; called with one it writes along the same walk, so count and wave agree. A cursor
// carries the position through silence, leader, header and pages.
const int16_t one_wave[15] = { 10981, 20064, 25678, 26852, 23382, 15870, 5613, -5613,
	                           -15870, -23382, -26852, -25678, -20064, -10981, 0 };
const int16_t zero_wave[10] = { 15870, 25678, 25678, 15870, 0, -15870, -25678, -25678, -15870, 0 };

const int LEADER_PAIRS = 2755;
const int SILENCE = 44100;

struct cursor
{
	int16_t *samples;
	int      count;
	// count moves on even when samples is null. A 0x00 byte takes 80 samples and 0xFF takes 120,
	// so the total depends on the data and not just on the page count.
	void bit(int b)
	{
		const int16_t *wave = b ? one_wave : zero_wave;
		const int n = b ? 15 : 10;
		if (samples != nullptr)
			for (int i = 0; i < n; i++)
				samples[count + i] = wave[i];
		count += n;
	}
	void byte(uint8_t v)
	{
		for (int i = 7; i >= 0; i--)
			bit((v >> i) & 1);
	}
	void leader()
	{
		for (int i = 0; i < LEADER_PAIRS; i++)
		{
			bit(0);
			bit(1);
		}
		bit(0);
		bit(0);
	}
};

// The length argument is ignored: buffer must have room for the count a26_tape_wave_size gives for
// the same bytes.
int a26_tape_fill_wave(int16_t *buffer, int, const uint8_t *bytes) { return a26_tape_generate(buffer, bytes); }

int a26_tape_wave_size(const uint8_t *bytes, int length)
{
	if (length != A26_TAPE_SIZE || bytes[0x2003] > A26_TAPE_MAX_PAGES)
		return -1;
	return a26_tape_generate(nullptr, bytes);
}

const cassette_fill_wave_args a26_tape_fill_args = { a26_tape_fill_wave, -1, 0, a26_tape_wave_size, 44100, 0, 0 };

cassette_error a26_tape_identify(cassette_image *cassette, cassette_options *opts)
{
	if (cassette_image_size(cassette) != A26_TAPE_SIZE)
		return CASSETTE_ERROR_INVALIDIMAGE;
	uint8_t pages = 0;
	cassette_image_read(cassette, &pages, 0x2003, 1);
	if (pages > A26_TAPE_MAX_PAGES)
		return CASSETTE_ERROR_INVALIDIMAGE;
	return cassette_legacy_identify(cassette, opts, &a26_tape_fill_args);
}

cassette_error a26_tape_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &a26_tape_fill_args);
}

} // namespace

int a26_tape_generate(int16_t *samples, const uint8_t *bytes)
{
	cursor c = { samples, 0 };
	if (samples != nullptr)
		for (int i = 0; i < SILENCE; i++)
			samples[i] = 0;
	c.count = SILENCE;
	c.leader();
	for (int i = 0; i < 8; i++)
		c.byte(bytes[0x2000 + i]);
	// Page 32, the last one allowed, is read from 0x2000 to 0x20FF and ends exactly with the
	// image; the clamp covers callers that did not check the page count.
	const int pages = bytes[0x2003] > A26_TAPE_MAX_PAGES ? A26_TAPE_MAX_PAGES : bytes[0x2003];
	for (int i = 0; i < pages; i++)
	{
		c.byte(bytes[0x2010 + i]);
		c.byte(bytes[0x2040 + i]);
		for (int j = 0; j < 256; j++)
			c.byte(bytes[i * 256 + j]);
	}
	c.leader();
	return c.count;
}

const cassette_format a26_tape_format = { "a26", a26_tape_identify, a26_tape_load, nullptr };

const cassette_format *const a2600_cassette_formats[] = { &wavfile_format, &a26_tape_format, nullptr };
