// tx0tape.h - TX-0 programs of ours: 64 kWord instruction words assembled by
// hand, the AC values the typewriter and punch read a code from, and paper
// tapes in the reader's format (one byte a line, bit 0x40 marking a data
// line) for the reader and for read-in mode.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tx0prog {

// 64 kWord instructions: 2-bit operation, 16-bit address.
constexpr uint32_t sto(uint32_t a) { return (0u << 16) | a; }
constexpr uint32_t add(uint32_t a) { return (1u << 16) | a; }
constexpr uint32_t trn(uint32_t a) { return (2u << 16) | a; }
constexpr uint32_t opr(uint32_t bits) { return (3u << 16) | bits; }

// operate micro-orders
constexpr uint32_t CLA = 0xc000;        // clear AC (left and right halves)
constexpr uint32_t COM = 0x0020;        // complement AC
constexpr uint32_t HLT = 0x1000;        // wait for ever
constexpr uint32_t R1L = 1u << 9;       // read one tape line
constexpr uint32_t DIS = 2u << 9;       // display the point in AC
constexpr uint32_t R3L = 3u << 9;       // read three tape lines
constexpr uint32_t PRT = 4u << 9;       // print the code in AC
constexpr uint32_t P6H = 6u << 9;       // punch six holes
constexpr uint32_t P7H = 7u << 9;       // punch seven holes

// AC for a display point.
constexpr uint32_t point(uint32_t x, uint32_t y) { return (x << 9) | y; }

// AC from which print and punch take the 6-bit code (bit 0 from AC bit 15,
// bit 1 from 12, bit 2 from 9, bit 3 from 6, bit 4 from 3, bit 5 from 0).
constexpr uint32_t code_ac(int code)
{
	return uint32_t(((code & 1) << 15) | ((code & 2) << 11) | ((code & 4) << 7) | ((code & 8) << 3) |
	                ((code & 16) >> 1) | ((code & 32) >> 5));
}

// The three data lines that read-in (or a three-line read from AC 0)
// assembles into the word: each line rotates AC right by one and brings
// its bit k in at bit 17 - 3k.
inline std::string lines(uint32_t word)
{
	std::string out;
	for (int j = 0; j < 3; j++)
	{
		uint8_t line = 0x40;
		for (int k = 0; k < 6; k++)
			if ((word >> (15 + j - 3 * k)) & 1)
				line |= uint8_t(1 << k);
		out += char(line);
	}
	return out;
}

// A read-in tape: leader, each word as a "sto address" word and the data
// word, then "trn start" that starts the machine.
inline std::string read_in_tape(uint32_t at, const std::vector<uint32_t> &words, uint32_t start)
{
	std::string tape(8, '\0');
	for (size_t i = 0; i < words.size(); i++)
		tape += lines(sto(at + uint32_t(i))) + lines(words[i]);
	return tape + lines(trn(start)) + std::string(4, '\0');
}

// A display program: the points plotted over and over, each loop far
// shorter than a frame, so that every point is fresh at each update; the
// codes printed first.
inline std::vector<uint32_t> display_program(uint32_t at, const std::vector<std::pair<int, int>> &points,
                                             const std::vector<int> &codes = {})
{
	std::vector<uint32_t> words;
	const uint32_t data = at + uint32_t(4 * codes.size() + 3 * points.size() + 2);
	for (size_t i = 0; i < codes.size(); i++)
		words.insert(words.end(), { opr(CLA), add(data + uint32_t(i)), opr(PRT), opr(0) });
	const uint32_t loop = at + uint32_t(words.size());
	for (size_t i = 0; i < points.size(); i++)
		words.insert(words.end(), { opr(CLA), add(data + uint32_t(codes.size() + i)), opr(DIS) });
	words.insert(words.end(), { opr(CLA | COM), trn(loop) });
	for (int code : codes)
		words.push_back(code_ac(code));
	for (const auto &p : points)
		words.push_back(point(uint32_t(p.first), uint32_t(p.second)));
	return words;
}

} // namespace tx0prog
