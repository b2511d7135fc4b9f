// zx81_p.cpp - ZX80 and ZX81 tapes.
#include "drux/formats/zx81_p.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

namespace {

// Plays ZX80 and ZX81 program files as pulse trains: silence, then for the ZX81 an encoded name,
// then the file's bytes. Each load makes two passes over the same bytes, size_pass to count
// samples and fill_pass to write them. The file length found by the first and the name set before
// both are kept in file-level variables, so the order of calls matters and the two passes must
// agree on every sample.
constexpr int SAMPLE_RATE = 44100;
constexpr int SILENCE_SAMPLES = 5 * SAMPLE_RATE;
constexpr int PULSE_SAMPLES = 4 + 2 + 4 + 2 + 4;
constexpr int GAP_SAMPLES = 56;
constexpr int ONE_SAMPLES = 9 * PULSE_SAMPLES + GAP_SAMPLES;    // 200
constexpr int ZERO_SAMPLES = 4 * PULSE_SAMPLES + GAP_SAMPLES;   // 120
constexpr int NAME_MAX = 128;

// Shared by a load's size and fill passes.
uint16_t zx_file_length;
uint8_t zx_name[NAME_MAX];
uint8_t zx_name_length;

// Cursor over the caller's buffer. Samples past length are dropped and pos stops there, so callers
// need no room checks of their own.
struct sample_writer
{
	int16_t *buffer;
	int      length;
	int      pos;

	void put(int16_t value, int count)
	{
		for (; count > 0 && pos < length; count--)
			buffer[pos++] = value;
	}
};

void fill_byte(sample_writer &out, uint8_t byte)
{
	for (int bit = 7; bit >= 0; bit--)
	{
		// A bit's value lies in its number of pulses, so a 1 also lasts longer: 200 samples
		// against 120.
		const int pulses = ((byte >> bit) & 1) ? 9 : 4;
		for (int p = 0; p < pulses; p++)
		{
			out.put(-32768, 4);
			out.put(0, 2);
			out.put(32767, 4);
			out.put(0, 2);
			out.put(-32768, 4);
		}
		out.put(0, GAP_SAMPLES);
	}
}

// Must match what fill_byte writes. The bit order differs, but a sum does not depend on it: 0x00
// takes 960 samples and each set bit adds 80, so 0xFF takes 1600.
int byte_samples(uint8_t byte)
{
	int samples = 0;
	for (int bit = 0; bit < 8; bit++)
		samples += ((byte >> bit) & 1) ? ONE_SAMPLES : ZERO_SAMPLES;
	return samples;
}

// L from the header word at offset, bounded to the file; -1 when the file
// cannot hold the word.
int file_length(const uint8_t *bytes, int length, int offset, uint16_t base, const char *kind)
{
	if (length < offset + 2)
	{
		logerror("%s file of %d bytes is too short for its header\n", kind, length);
		return -1;
	}
	// The word is an address and base is what it counts from: 0x4409 - 0x4009 gives 1024 bytes. A
	// word below base wraps in 16 bits, 0x4000 becoming 65527, and in a shorter file is then
	// handled as an overlong length.
	const uint16_t stated = uint16_t((bytes[offset] | (bytes[offset + 1] << 8)) - base);
	if (stated > length)
	{
		logerror("%s header gives %u bytes, the file holds %d: playing the file\n", kind, unsigned(stated), length);
		return length > 0xffff ? 0xffff : length;
	}
	return stated;
}

int size_pass(const uint8_t *bytes, int length, int offset, uint16_t base, const char *kind, bool name)
{
	const int l = file_length(bytes, length, offset, base, kind);
	if (l < 0)
		return -1;
	// Kept for fill_pass, whose own length argument counts samples of the buffer and not bytes of
	// the file.
	zx_file_length = uint16_t(l);
	int samples = SILENCE_SAMPLES;
	if (name)
		for (int i = 0; i < zx_name_length; i++)
			samples += byte_samples(zx_name[i]);
	// Stops at the stated length, so bytes after it are not played. Even 65535 bytes of 1600
	// samples, about 105 million, fit an int.
	for (int i = 0; i < l; i++)
		samples += byte_samples(bytes[i]);
	return samples;
}

int fill_pass(int16_t *buffer, int length, const uint8_t *bytes, bool name)
{
	sample_writer out = { buffer, length, 0 };
	out.put(0, SILENCE_SAMPLES);
	if (name)
		for (int i = 0; i < zx_name_length; i++)
			fill_byte(out, zx_name[i]);
	for (int i = 0; i < zx_file_length; i++)
		fill_byte(out, bytes[i]);
	return out.pos;
}

const cassette_fill_wave_args zx80_args = { zx80_cassette_fill, -1, 0, zx80_cassette_size, SAMPLE_RATE, 0, 0 };
const cassette_fill_wave_args zx81_args = { zx81_cassette_fill, -1, 0, zx81_cassette_size, SAMPLE_RATE, 0, 0 };

} // namespace

// Writes one byte's pulses from pos and returns the position after them, to be passed in for the
// next byte. The result does not go past length when pos starts within it.
int zx_cassette_fill_byte(int16_t *buffer, int length, int pos, uint8_t byte)
{
	sample_writer out = { buffer, length, pos };
	fill_byte(out, byte);
	return out.pos;
}

int zx81_cassette_name(const char *text, uint8_t *name)
{
	// A character's index plus 0x0B is its code, so '$' at index 2 gives 0x0D. The zero at index 1
	// only holds the place of 0x0C and is skipped by the search.
	static const char punctuation[] = "\"\0$:?()><=+-*/;,.";   // 0x0B, (0x0C), 0x0D-0x1B
	int n = 0;
	for (; text[n] != 0 && n < NAME_MAX; n++)
	{
		const char c = text[n];
		// Stays 0x00 for a space and for characters that have no match below.
		uint8_t code = 0x00;
		if (c >= '0' && c <= '9')
			code = uint8_t(0x1c + (c - '0'));
		else if (c >= 'A' && c <= 'Z')
			code = uint8_t(0x26 + (c - 'A'));
		else if (c >= 'a' && c <= 'z')
			code = uint8_t(0x26 + (c - 'a'));
		else
			for (int p = 0; p < int(sizeof(punctuation)) - 1; p++)
				if (p != 1 && punctuation[p] == c)
					code = uint8_t(0x0b + p);
		name[n] = code;
	}
	// The top bit marks the last character: "cassette" ends in 0x2A | 0x80 = 0xAA. An empty text
	// has no character to mark and returns 0.
	if (n > 0)
		name[n - 1] |= 0x80;
	return n;
}

int zx80_cassette_size(const uint8_t *bytes, int length)
{
	return size_pass(bytes, length, 4, 0x4001, "ZX80 .O", false);
}

int zx81_cassette_size(const uint8_t *bytes, int length)
{
	return size_pass(bytes, length, 11, 0x4009, "ZX81 .P", true);
}

int zx80_cassette_fill(int16_t *buffer, int length, const uint8_t *bytes)
{
	return fill_pass(buffer, length, bytes, false);
}

int zx81_cassette_fill(int16_t *buffer, int length, const uint8_t *bytes)
{
	return fill_pass(buffer, length, bytes, true);
}

cassette_error zx80_o_cassette_identify(cassette_image *cassette, cassette_options *opts)
{
	return cassette_legacy_identify(cassette, opts, &zx80_args);
}

cassette_error zx81_p_cassette_identify(cassette_image *cassette, cassette_options *opts)
{
	return cassette_legacy_identify(cassette, opts, &zx81_args);
}

cassette_error zx80_o_cassette_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &zx80_args);
}

cassette_error zx81_p_cassette_load(cassette_image *cassette)
{
	// Has to be set before the construct call, as both passes read it. The eight codes hold 26 set
	// bits, so the name adds 8 * 960 + 26 * 80 = 9760 samples.
	zx_name_length = uint8_t(zx81_cassette_name("cassette", zx_name));
	return cassette_fill_wave_construct(cassette, &zx81_args);
}

const cassette_format zx80_o_cassette_format = { "o,80", zx80_o_cassette_identify, zx80_o_cassette_load, nullptr };
const cassette_format zx81_p_cassette_format = { "p,81", zx81_p_cassette_identify, zx81_p_cassette_load, nullptr };

const cassette_format *const zx80_o_cassette_formats[] = { &wavfile_format, &zx80_o_cassette_format, nullptr };
const cassette_format *const zx81_p_cassette_formats[] = { &wavfile_format, &zx81_p_cassette_format, nullptr };
