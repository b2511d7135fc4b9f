// handcode.h - hand-encoded programs for the cores without an assembler
// here: each instruction's address, bytes and the text our disassembler
// must give for it, laid into a ROM image.
#pragma once

#include "emu/cpu/dasm.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

struct hand_line
{
	uint32_t             at;
	std::vector<uint8_t> bytes;
	std::string          text;
};

typedef uint32_t (*hand_dasm)(running_device *, char *, uint32_t, const uint8_t *, const uint8_t *, int);

// The lines laid into an image of size bytes filled with fill; base is the
// address of the image's first byte.
inline std::vector<uint8_t> hand_image(const std::vector<hand_line> &program, size_t size, uint32_t base = 0,
                                       uint8_t fill = 0)
{
	std::vector<uint8_t> image(size, fill);
	for (const hand_line &l : program)
		for (size_t i = 0; i < l.bytes.size(); i++)
			if (l.at - base + i < size)
				image[l.at - base + i] = l.bytes[i];
	return image;
}

// Lower case, runs of blanks as one space, none after a comma.
inline std::string hand_canonical(const std::string &text)
{
	std::string out;
	for (char c : text)
	{
		if (std::isspace(static_cast<unsigned char>(c)))
		{
			if (!out.empty() && out.back() != ' ' && out.back() != ',')
				out += ' ';
			continue;
		}
		if (c == ',' && !out.empty() && out.back() == ' ')
			out.pop_back();
		out += char(std::tolower(static_cast<unsigned char>(c)));
	}
	while (!out.empty() && out.back() == ' ')
		out.pop_back();
	return out;
}

// Every line disassembles to its text and length.
inline void hand_check(const std::vector<hand_line> &program, hand_dasm dasm)
{
	for (const hand_line &l : program)
	{
		std::vector<uint8_t> bytes = l.bytes;
		bytes.resize(8, 0);
		char text[DASM_BUFFER_SIZE];
		const uint32_t result = dasm(nullptr, text, l.at, bytes.data(), bytes.data(), 0);
		EXPECT_EQ(hand_canonical(text), hand_canonical(l.text)) << std::hex << l.at;
		EXPECT_EQ(result & DASM_LENGTH_MASK, l.bytes.size()) << l.text;
	}
}
