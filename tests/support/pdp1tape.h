// pdp1tape.h - PDP-1 programs of ours for the system's tests and bench:
// words from their handbook codes, read-in tapes and a display program.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pdp1prog {

// A word from its code (the top six bits in octal, the indirect bit with
// them) and address: op(020, 0200) is lac 0200, op(021, 0200) lac i 0200.
constexpr uint32_t op(uint32_t code, uint32_t address) { return (code << 12) | address; }

// Display coordinate 0-1023 as the display IOT takes it from AC or IO.
constexpr uint32_t coordinate(uint32_t v) { return ((v << 8) + 0400000) & 0777777; }

typedef std::vector<std::pair<uint32_t, std::vector<uint32_t>>> segments;

// A read-in tape: ten blank lines of leader, a dio Y / word pair for each
// word of each segment, then jmp start. Each word is three lines with the
// eighth hole punched, six bits each, the high bits first.
inline std::string rim_tape(const segments &parts, uint32_t start)
{
	std::string tape(10, '\0');
	const auto word = [&tape](uint32_t w) {
		for (int shift = 12; shift >= 0; shift -= 6)
			tape.push_back(char(0x80 | ((w >> shift) & 077)));
	};
	for (const auto &part : parts)
		for (size_t i = 0; i < part.second.size(); i++)
		{
			word(op(032, part.first + uint32_t(i)));
			word(part.second[i]);
		}
	word(op(060, start));
	return tape;
}

// Plots a diagonal of count points (count <= 32) 32 display units apart
// from (0, 0), round and round; started at 0110, its data at 0200:
//   0100 lac 0200 / lio 0200 / dpy / lac 0200 / add 0201 / dac 0200
//   0106 isp 0202 / jmp 0100 / 0110 law i count / dac 0202 / lac 0203
//   0113 dac 0200 / jmp 0100
inline segments display_program(uint32_t count)
{
	return { { 0100, { op(020, 0200), op(022, 0200), 0720007, op(020, 0200), op(040, 0201), op(024, 0200),
	                   op(046, 0202), op(060, 0100), op(071, count), op(024, 0202), op(020, 0203),
	                   op(024, 0200), op(060, 0100) } },
	         { 0200, { 0, 32 << 8, 0, coordinate(0) } } };
}

} // namespace pdp1prog
