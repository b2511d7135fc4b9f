// tms99listing.h - an emitter's listing (tms99emit.h) checked against the
// family disassembler: each instruction's text and length.
#pragma once

#include "tms99emit.h"

#include "emu/cpu/dasm.h"
#include "emu/cpu/tms9900/9900dasm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The instructions checked.
inline int tms99_expect_listing_matches(tms99emit::emitter &e, const std::vector<uint8_t> &image, int model)
{
	int checked = 0;
	for (const tms99emit::listing_entry &entry : e.listing())
	{
		uint8_t bytes[8] = {};
		for (size_t i = 0; i < sizeof(bytes) && entry.address + i < image.size(); i++)
			bytes[i] = image[entry.address + i];
		char text[DASM_BUFFER_SIZE];
		const uint32_t result = tms9900_disassemble(text, entry.address, model, bytes, bytes);
		EXPECT_EQ(std::string(text), entry.text) << std::hex << entry.address;
		EXPECT_EQ(result & DASM_LENGTH_MASK, entry.length) << entry.text;
		checked++;
	}
	return checked;
}
