// sord_cas.cpp - Sord M5 cassette images.
#include "drux/formats/sord_cas.h"

#include "drux/formats/wavfile.h"

#include <cstring>

// Plays the blocks of a tape image as modulated sine cycles. The load function walks the file
// block by block and carries one time position, t, through the helpers; each writes at t and moves
// it on, so the order of the calls is the order on the tape. The first error stops the writing and
// is returned.
const cassette_modulation sordm5_modulation = { CASSETTE_MODULATION_SINEWAVE, 1275.0, 1575.0, 1875.0,
	                                            2550.0, 3150.0, 3750.0 };

cassette_error sordm5_cas_identify(cassette_image *cassette, cassette_options *opts)
{
	return cassette_modulation_identify(cassette, &sordm5_modulation, opts);
}

namespace {

constexpr uint64_t HEADER_BYTES = 16;
constexpr size_t H_LEADER = 943, D_LEADER = 58;

// One bit cycle at *t, which advances by its length.
cassette_error put_bit(cassette_image *cassette, double *t, int bit)
{
	double length = 0.0;
	const cassette_error err = cassette_put_modulated_bit(cassette, 0, *t, bit, &sordm5_modulation, &length);
	*t += length;
	return err;
}

cassette_error put_silence(cassette_image *cassette, double *t)
{
	const cassette_error err = cassette_put_sample(cassette, 0, *t, 1.0, 0);
	*t += 1.0;
	return err;
}

// A block of size bytes from offset on: bytes past the end of the file are
// the container's filler.
cassette_error put_block(cassette_image *cassette, double *t, uint64_t offset, size_t size)
{
	// Room for the largest block: type, length, 256 payload bytes and the closing byte.
	uint8_t block[259];
	cassette_image_read(cassette, block, offset, size);
	for (size_t i = 0; i < size; i++)
	{
		cassette_error err = put_bit(cassette, t, 1);
		if (err == CASSETTE_ERROR_SUCCESS)
			err = put_bit(cassette, t, 0);
		// The error test in the loop condition keeps a later bit from overwriting the first
		// failure.
		for (int bit = 0; bit < 8 && err == CASSETTE_ERROR_SUCCESS; bit++)
			err = put_bit(cassette, t, (block[i] >> bit) & 1);
		if (err != CASSETTE_ERROR_SUCCESS)
			return err;
	}
	return put_bit(cassette, t, 1);
}

} // namespace

cassette_error sordm5_cas_load(cassette_image *cassette)
{
	const uint64_t size = cassette_image_size(cassette);
	if (size < HEADER_BYTES)
		return CASSETTE_ERROR_INVALIDIMAGE;
	uint8_t header[HEADER_BYTES];
	cassette_image_read(cassette, header, 0, sizeof(header));
	// The signature is tested here and not in identify, which only passes on the modulation.
	if (std::memcmp(header, "SORDM5", 6) != 0)
		return CASSETTE_ERROR_INVALIDIMAGE;

	double t = 0.0;
	cassette_error err = put_silence(cassette, &t);
	for (uint64_t offset = HEADER_BYTES; offset < size && err == CASSETTE_ERROR_SUCCESS;)
	{
		uint8_t head[2];
		cassette_image_read(cassette, head, offset, 2);
		// A wrong type byte further on fails the load even though earlier blocks have been
		// written.
		if (head[0] != 'D' && head[0] != 'H')
			return CASSETTE_ERROR_INVALIDIMAGE;
		// The 3 counts the type, length and closing bytes: L = 10 gives 13. The size is at least
		// 4, so the offset moves on each turn.
		const size_t block_size = head[1] == 0 ? 259 : size_t(head[1]) + 3;
		size_t leader = D_LEADER;
		if (head[0] == 'H')
		{
			err = put_silence(cassette, &t);
			leader = H_LEADER;
		}
		// Stays zero when the filler is skipped after an error, so t does not move.
		double length = 0.0;
		if (err == CASSETTE_ERROR_SUCCESS)
			err = cassette_put_modulated_filler(cassette, 0, t, 0xff, leader, &sordm5_modulation, &length);
		t += length;
		if (err == CASSETTE_ERROR_SUCCESS)
			err = put_block(cassette, &t, offset, block_size);
		offset += block_size;
	}
	if (err != CASSETTE_ERROR_SUCCESS)
		return err;
	return put_silence(cassette, &t);
}

const cassette_format sordm5_cassette_format = { "cas", sordm5_cas_identify, sordm5_cas_load, nullptr };

const cassette_format *const sordm5_cassette_formats[] = { &wavfile_format, &sordm5_cassette_format, nullptr };
