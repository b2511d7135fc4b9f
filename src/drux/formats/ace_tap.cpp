// ace_tap.cpp - the Jupiter Ace "tap" tape format.
#include "drux/formats/ace_tap.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

namespace {

// Sounds a tape file block by block through walk, which serves both the counting and the filling
// pass. ace_tap_count_samples runs it without a buffer and stores the file's length in
// file_length; ace_tap_fill_wave, whose length is the buffer's, reads that variable back. The
// count must therefore run before the fill, for the same file.
const int ACE_RATE = 44100;
const int16_t ACE_HIGH = 32767;
const int16_t ACE_LOW = -32768;
const int ACE_HEADER_LENGTH = 26;

int file_length = 0;

bool is_ace_tape(const uint8_t *bytes, int length)
{
	return length > 27 && bytes[0] == 0x1a && bytes[1] == 0x00;
}

struct wave_writer
{
	int16_t *buffer;
	int length;
	int count;
	// count goes on past the end of the buffer, and without one, so walk returns the full wave's
	// length even when fewer samples fit.
	void put(int16_t level, int n)
	{
		for (int i = 0; i < n; i++, count++)
			if (buffer != nullptr && count < length)
				buffer[count] = level;
	}
	void half_waves(int high, int low)
	{
		put(ACE_HIGH, high);
		put(ACE_LOW, low);
	}
	void byte(uint8_t v)
	{
		for (int bit = 7; bit >= 0; bit--)
			if (v & (1 << bit))
				half_waves(21, 22);
			else
				half_waves(10, 11);
	}
};

int walk(const uint8_t *bytes, int size, int16_t *buffer, int length)
{
	if (!is_ace_tape(bytes, size))
		return -1;
	wave_writer w = { buffer, length, 0 };
	for (int i = 0; size - i >= 2;)
	{
		const int block = bytes[i] | (bytes[i + 1] << 8);
		// The length alone marks a header: bytes 0x1A, 0x00 make 26, which selects the long leader
		// of 4,096 waves and the flag 0x00.
		const bool header = block == ACE_HEADER_LENGTH;
		w.put(0, 88200);
		for (int k = 0; k < (header ? 4096 : 512); k++)
			w.half_waves(27, 27);
		w.half_waves(8, 11);
		w.byte(header ? 0x00 : 0xff);
		// a block cut short by the end of the file sounds what it holds
		for (int k = 0; k < block && i + 2 + k < size; k++)
			w.byte(bytes[i + 2 + k]);
		w.half_waves(12, 57);
		w.put(0, 132300);
		// Steps over the two length bytes and the block, so after a 26-byte header at 0 the next
		// block starts at 28. A length that reaches past the end of the file ends the loop.
		i += 2 + block;
	}
	return w.count;
}

const cassette_fill_wave_args ace_legacy_fill_wave = {
	ace_tap_fill_wave, -1, 0, ace_tap_count_samples, ACE_RATE, 0, 0
};

cassette_error ace_tap_identify(cassette_image *cassette, cassette_options *opts)
{
	// 28 bytes is the shortest file is_ace_tape takes, so these bytes are enough to decide.
	uint8_t start[28] = {};
	const uint64_t size = cassette_image_size(cassette);
	if (size < sizeof(start))
		return CASSETTE_ERROR_INVALIDIMAGE;
	cassette_image_read(cassette, start, 0, sizeof(start));
	if (!is_ace_tape(start, int(sizeof(start))))
		return CASSETTE_ERROR_INVALIDIMAGE;
	return cassette_legacy_identify(cassette, opts, &ace_legacy_fill_wave);
}

cassette_error ace_tap_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &ace_legacy_fill_wave);
}

} // namespace

int ace_tap_count_samples(const uint8_t *bytes, int length)
{
	file_length = length;
	const int count = walk(bytes, length, nullptr, 0);
	if (count < 0)
		logerror("tap: not a Jupiter Ace tape (no 0x1A, 0x00 start or 27 bytes or less)\n");
	return count;
}

int ace_tap_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	return walk(bytes, file_length, buffer, length);
}

const cassette_format ace_tap_format = { "tap", ace_tap_identify, ace_tap_load, nullptr };

const cassette_format *const ace_cassette_formats[] = { &wavfile_format, &ace_tap_format, nullptr };
