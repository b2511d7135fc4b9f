// coco_cas.cpp - Color Computer cassette images.
#include "drux/formats/coco_cas.h"

#include "drux/formats/wavfile.h"

#include <cstdint>

namespace {

// Decodes a tape's bit stream into blocks and modulates them anew. Load calls find_block in a
// loop, each call resuming after the last good block, and writes leader, sync and block at a
// running time that the step of each write moves on. The first search that fails ends the loop,
// and everything after the last good block is written as the file has it.
constexpr uint8_t LEADER = 0x55, SYNC = 0x3c;
constexpr int BLOCK_BYTES = 258;   // type, length, up to 255 data bytes, checksum

struct block_search
{
	uint8_t block[BLOCK_BYTES];
	int     size = 0;
	int     leader = 0;
};

enum { SEARCHING, TYPE, LENGTH, DATA };

// A block from offset on, at any bit alignment: true with the block in
// found and offset just past the byte its checksum ended in.
bool find_block(cassette_image *cassette, uint64_t &offset, block_search &found)
{
	found = block_search();
	const uint64_t size = cassette_image_size(cassette);
	uint16_t window = 0;
	int state = SEARCHING, alignment = 0, remaining = 0, length = 0;
	uint8_t checksum = 0;
	while (offset < size)
	{
		uint8_t b = 0;
		cassette_image_read(cassette, &b, offset, 1);
		offset++;
		// The new byte goes above the previous one. After k shifts the low byte holds the top 8 -
		// k bits of the old byte and the low k bits of the new, so at k = 8 it is the new byte
		// itself.
		window = uint16_t((window & 0x00ff) | (b << 8));
		for (int k = 1; k <= 8; k++)
		{
			window >>= 1;
			const uint8_t byte = uint8_t(window);
			if (state == SEARCHING)
			{
				if (byte == SYNC)
				{
					alignment = k;
					state = TYPE;
				}
				else if (byte == LEADER)
					found.leader++;
				continue;
			}
			// Once the sync has matched, a block byte is complete only at that same shift, once
			// per file byte.
			if (k != alignment)
				continue;
			found.block[length++] = byte;
			switch (state)
			{
				case TYPE:
					checksum = byte;
					state = LENGTH;
					break;
				case LENGTH:
					remaining = byte;
					// Type, length and checksum add 3, so a length of 255 gives 258 and just fills
					// block.
					found.size = byte + 3;
					checksum = uint8_t(checksum + byte);
					state = DATA;
					break;
				default:
					// A length of 0 comes straight to the checksum. Type 0x01, length 0x02 and
					// data 0x10, 0x20 need 0x33.
					if (remaining > 0)
					{
						remaining--;
						checksum = uint8_t(checksum + byte);
					}
					else
						return byte == checksum;
					break;
			}
		}
	}
	return false;
}

} // anonymous namespace

const cassette_modulation coco_cas_modulation = { 1, 600.0, 1200.0, 1500.0, 1500.0, 2400.0, 3000.0 };

cassette_error coco_cas_identify(cassette_image *cassette, cassette_options *opts)
{
	return cassette_modulation_identify(cassette, &coco_cas_modulation, opts);
}

cassette_error coco_cas_load(cassette_image *cassette)
{
	// the waveform of a long tape is far larger than its file: made as played
	cassette_error err = cassette_defer_writes(cassette);
	if (err != CASSETTE_ERROR_SUCCESS)
		return err;
	double time = 0;
	err = cassette_put_sample(cassette, 0, time, 1.0, 0);
	if (err != CASSETTE_ERROR_SUCCESS)
		return err;
	time = 1.0;
	uint64_t offset = 0;
	uint8_t previous_type = 0x00;
	block_search found;
	// search runs ahead, but offset follows only after a success, so a bad checksum or the end of
	// the file leaves offset at the start of the undecoded rest.
	for (uint64_t search = offset; find_block(cassette, search, found); offset = search)
	{
		double step = 0;
		const uint8_t type = found.block[0];
		// previous_type starts as 0x00, so the first block takes the other branch and its leader
		// begins two seconds into the tape.
		if (previous_type != 0x00 && previous_type != 0xff && type != 0x00)
		{
			if (found.leader > 0)
			{
				err = cassette_put_modulated_filler(cassette, 0, time, LEADER, size_t(found.leader), &coco_cas_modulation, &step);
				if (err != CASSETTE_ERROR_SUCCESS)
					return err;
				time += step;
			}
		}
		else
		{
			err = cassette_put_sample(cassette, 0, time, 1.0, 0);
			if (err != CASSETTE_ERROR_SUCCESS)
				return err;
			time += 1.0;
			err = cassette_put_modulated_filler(cassette, 0, time, LEADER, 128, &coco_cas_modulation, &step);
			if (err != CASSETTE_ERROR_SUCCESS)
				return err;
			time += step;
		}
		static const uint8_t sync[2] = { LEADER, SYNC };
		err = cassette_put_modulated_data(cassette, 0, time, sync, 2, &coco_cas_modulation, &step);
		if (err != CASSETTE_ERROR_SUCCESS)
			return err;
		time += step;
		err = cassette_put_modulated_data(cassette, 0, time, found.block, size_t(found.size), &coco_cas_modulation, &step);
		if (err != CASSETTE_ERROR_SUCCESS)
			return err;
		time += step;
		err = cassette_put_modulated_filler(cassette, 0, time, LEADER, 1, &coco_cas_modulation, &step);
		if (err != CASSETTE_ERROR_SUCCESS)
			return err;
		time += step;
		previous_type = type;
	}
	const uint64_t size = cassette_image_size(cassette);
	double step = 0;
	// With no block decoded, offset is still 0 and the whole file is written here.
	return cassette_read_modulated_data(cassette, 0, time, offset, size - offset, &coco_cas_modulation, &step);
}

const cassette_format coco_cas_format = { "cas", coco_cas_identify, coco_cas_load, nullptr };

const cassette_format *const coco_cassette_formats[] = { &wavfile_format, &coco_cas_format, nullptr };
