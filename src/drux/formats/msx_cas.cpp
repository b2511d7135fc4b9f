// msx_cas.cpp - MSX "cas" tapes.
#include "drux/formats/msx_cas.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

#include <algorithm>
#include <cstring>

// Converts a byte dump with block markers into a 22,050 Hz wave in two passes. The size pass runs
// first, adds up the samples and leaves the file length in cas_length; the fill pass reads that
// length back, because its callback receives only the buffer and the bytes. Both passes find
// blocks with header_at, so a change to what counts as a marker affects them together.
const uint8_t MSX_CAS_HEADER[8] = { 0x1F, 0xA6, 0xDE, 0xBA, 0xCC, 0x13, 0x7D, 0x74 };

namespace {

constexpr int SILENCE_SAMPLES = 16000;
constexpr int LEADER_HALF_CYCLES = 16000;
// 16,000 + 16,000 x 4 = 80,000 samples; a byte adds 12 x 16 = 192.
constexpr int BLOCK_SAMPLES = SILENCE_SAMPLES + LEADER_HALF_CYCLES * 4;
constexpr int BYTE_SAMPLES = 12 * 16;

// The file length, from the size pass to the fill pass (the fill routine of
// the chunked loader gets the bytes alone).
int cas_length;

bool header_at(const uint8_t *bytes, int length, int i)
{
	// The strict comparison asks for at least one byte after the marker; a marker that ends the
	// file is sent as eight ordinary bytes.
	return i + 8 < length && std::memcmp(bytes + i, MSX_CAS_HEADER, 8) == 0;
}

// Writes half-cycles into the buffer, never past its end.
struct wave_writer
{
	int16_t *buffer;
	int      count;
	int      pos = 0;
	// Kept between calls so that the wave goes on alternating from one cell to the next.
	bool     high = true;

	void half_cycles(int n, int samples)
	{
		for (int c = 0; c < n && pos < count; c++)
		{
			const int16_t level = high ? 32767 : -32767;
			const int     end = std::min(pos + samples, count);
			while (pos < end)
				buffer[pos++] = level;
			high = !high;
		}
	}
	void silence(int samples)
	{
		const int end = std::min(pos + samples, count);
		while (pos < end)
			buffer[pos++] = 0;
	}
	// Either value fills 16 samples, 4 x 4 or 2 x 8, which keeps BYTE_SAMPLES independent of the
	// data.
	void cell(int bit) { bit ? half_cycles(4, 4) : half_cycles(2, 8); }
};

int cas_fill_chunk(int16_t *buffer, int length, const uint8_t *bytes)
{
	return msx_cas_fill(buffer, length, bytes, cas_length);
}

int cas_size_chunk(const uint8_t *bytes, int length)
{
	cas_length = length;
	return msx_cas_to_wav_size(bytes, length);
}

const cassette_fill_wave_args msx_cas_args = { cas_fill_chunk, -1, 0, cas_size_chunk, 22050, 0, 0 };

cassette_error msx_cas_identify(cassette_image *cassette, cassette_options *opts)
{
	uint8_t head[8];
	const uint64_t size = cassette_image_size(cassette);
	if (size < 8)
	{
		logerror("msx cas: %u bytes, shorter than a block marker\n", unsigned(size));
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	// The callbacks take the length as an int, so a larger image could not be passed to them.
	if (size > 0x7FFFFFFF)
	{
		logerror("msx cas: the image is too large\n");
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	cassette_image_read(cassette, head, 0, sizeof head);
	if (std::memcmp(head, MSX_CAS_HEADER, 8) != 0)
	{
		logerror("msx cas: the image does not start with a block marker\n");
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	return cassette_legacy_identify(cassette, opts, &msx_cas_args);
}

cassette_error msx_cas_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &msx_cas_args);
}

} // anonymous namespace

int msx_cas_to_wav_size(const uint8_t *bytes, int length)
{
	if (length < 8 || std::memcmp(bytes, MSX_CAS_HEADER, 8) != 0)
		return -1;
	// Summed in 64 bits and checked at each step, so a total too large for the int result gives -1
	// instead of wrapping.
	int64_t samples = 0;
	for (int i = 0; i < length;)
	{
		if (header_at(bytes, length, i))
		{
			samples += BLOCK_SAMPLES;
			i += 8;
		}
		else
		{
			samples += BYTE_SAMPLES;
			i++;
		}
		if (samples > 0x7FFFFFFF)
			return -1;
	}
	return int(samples);
}

int msx_cas_fill(int16_t *buffer, int count, const uint8_t *bytes, int length)
{
	wave_writer w{ buffer, count };
	for (int i = 0; w.pos < count && i < length;)
	{
		// A marker and the byte after it are handled in one turn: a 9-byte file gives 80,000 + 192
		// = 80,192 samples.
		int j = i;
		if (header_at(bytes, length, i))
		{
			w.silence(SILENCE_SAMPLES);
			w.half_cycles(LEADER_HALF_CYCLES, 4);
			j = i + 8;
		}
		if (j < length)
		{
			const uint8_t byte = bytes[j];
			w.cell(0);
			for (int bit = 0; bit < 8; bit++)
				w.cell((byte >> bit) & 1);
			for (int stop = 0; stop < 3; stop++)
				w.cell(1);
		}
		i = j + 1;
	}
	w.silence(count - w.pos);
	return count;
}

const cassette_format msx_cas_format = { "tap,cas", msx_cas_identify, msx_cas_load, nullptr };

const cassette_format *const msx_cassette_formats[] = { &wavfile_format, &msx_cas_format, nullptr };
