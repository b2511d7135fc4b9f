// kim1_cas.cpp - the KIM-1 tape format.
#include "drux/formats/kim1_cas.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

#include <cstring>

namespace {

// The file length the sample count saw; the fill routine gets only the bytes.
int kim1_image_length;

// Writes samples at buffer, or only counts them when buffer is null.
struct kim1_writer
{
	int16_t *buffer;
	// Advances even when nothing is stored, so the counting pass and the writing pass run the same
	// code and agree on the length.
	int      count = 0;

	void cycles(int n, int samples)
	{
		// The first half of a cycle is high and the second low: 12 samples give 6 and 6, 18 give 9
		// and 9.
		for (int c = 0; c < n; c++)
			for (int i = 0; i < samples; i++)
			{
				if (buffer != nullptr)
					buffer[count] = i < samples / 2 ? int16_t(32767) : int16_t(-32768);
				count++;
			}
	}
	void character(uint8_t ch)
	{
		// Both bit values last equally long, 9 x 12 + 12 x 18 = 18 x 12 + 6 x 18 = 324, so the
		// tape's length depends only on its number of characters.
		for (int bit = 0; bit < 8; bit++)
			if ((ch >> bit) & 1)
			{
				cycles(9, 12);
				cycles(12, 18);
			}
			else
			{
				cycles(18, 12);
				cycles(6, 18);
			}
	}
	void hex_pair(uint8_t byte)
	{
		static const char digits[] = "0123456789ABCDEF";
		character(uint8_t(digits[byte >> 4]));
		character(uint8_t(digits[byte & 15]));
	}
};

// Serves both passes and needs bytes that kim1_acceptable has passed, since it reads bytes[8]
// unchecked. Without data the tape is 114 characters, 295,488 samples; each data byte adds two
// characters.
int kim1_generate(int16_t *buffer, const uint8_t *bytes, int length)
{
	kim1_writer w{ buffer };
	const size_t data = kim1_cas_data_bytes(bytes, size_t(length));
	for (int i = 0; i < KIM1_CAS_SYNC_CHARS; i++)
		w.character(0x16);
	w.character('*');
	w.hex_pair(bytes[8]);
	w.hex_pair(bytes[4]);
	w.hex_pair(bytes[5]);
	// The tape ID is sent but stays out of the sum, which wraps at 16 bits.
	uint16_t checksum = uint16_t(bytes[4] + bytes[5]);
	for (size_t i = 0; i < data; i++)
	{
		w.hex_pair(bytes[KIM1_CAS_HEADER_BYTES + i]);
		checksum = uint16_t(checksum + bytes[KIM1_CAS_HEADER_BYTES + i]);
	}
	w.character('/');
	w.hex_pair(uint8_t(checksum));
	w.hex_pair(uint8_t(checksum >> 8));
	w.character(0x04);
	w.character(0x04);
	return w.count;
}

bool kim1_acceptable(const uint8_t *bytes, size_t length)
{
	// The length is tested first so that memcmp stays inside a short file; nine bytes, a header
	// with no data, still pass.
	return length > 8 && std::memcmp(bytes, "KIM1", 4) == 0;
}

int kim1_sample_count(const uint8_t *bytes, int length)
{
	if (!kim1_acceptable(bytes, size_t(length)))
	{
		logerror("kim1: a tape needs \"KIM1\" and more than 8 bytes\n");
		return -1;
	}
	kim1_image_length = length;
	return kim1_generate(nullptr, bytes, length);
}

int kim1_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	// The stored length is 0 until kim1_sample_count has accepted a file, so a fill before that is
	// refused.
	if (!kim1_acceptable(bytes, size_t(kim1_image_length)))
		return -1;
	// the sample count gave the room; a buffer shorter than that is refused
	if (length < kim1_generate(nullptr, bytes, kim1_image_length))
		return -1;
	return kim1_generate(buffer, bytes, kim1_image_length);
}

const cassette_fill_wave_args kim1_legacy_fill_wave = { kim1_fill_wave, -1, 0, kim1_sample_count, KIM1_CAS_RATE, 0, 0 };

cassette_error kim1_kim_identify(cassette_image *cassette, cassette_options *opts)
{
	uint8_t header[KIM1_CAS_HEADER_BYTES] = {};
	const uint64_t size = cassette_image_size(cassette);
	if (size > 8)
		cassette_image_read(cassette, header, 0, sizeof(header));
	if (!kim1_acceptable(header, size_t(size > 8 ? size : 0)))
	{
		logerror("kim1: a tape needs \"KIM1\" and more than 8 bytes\n");
		return CASSETTE_ERROR_INVALIDIMAGE;
	}
	return cassette_legacy_identify(cassette, opts, &kim1_legacy_fill_wave);
}

cassette_error kim1_kim_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &kim1_legacy_fill_wave);
}

} // namespace

size_t kim1_cas_data_bytes(const uint8_t *bytes, size_t length)
{
	if (!kim1_acceptable(bytes, length))
		return 0;
	const size_t declared = size_t(bytes[6] | bytes[7] << 8);
	// Cannot wrap, as an accepted file has at least 9 bytes. With n = 100 in a 59-byte file, 50
	// bytes are sent.
	const size_t present = length - KIM1_CAS_HEADER_BYTES;
	return declared < present ? declared : present;
}

const cassette_format kim1_kim_format = { "kim,kim1", kim1_kim_identify, kim1_kim_load, nullptr };

const cassette_format *const kim1_cassette_formats[] = { &wavfile_format, &kim1_kim_format, nullptr };
