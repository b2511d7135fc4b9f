// radio86test.h - what the Radio-86RK family and Partner tests share: tape
// files of each format, the tape bit checked against the level, a tape read
// back by the stand-in, and the stand-in's screen computed from RAM.
#pragma once

#include "radio86rom.h"
#include "soviet2test.h"

#include "drux/devices/cassette.h"
#include "drux/formats/rk_cas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A file of the format: its addresses, the bytes and the trailer with the
// sum the format carries.
inline std::string r86_tape_file(const std::string &ext, unsigned start, const std::vector<uint8_t> &data)
{
	const unsigned end = start + unsigned(data.size()) - 1;
	std::string f = { char(start >> 8), char(start), char(end >> 8), char(end) };
	f.append(data.begin(), data.end());
	if (ext == "rkm")
	{
		const uint16_t sum = rkm_cas_sum(data.data(), data.size());
		return f + char(sum >> 8) + char(sum);
	}
	const uint16_t sum = rk_cas_sum(data.data(), data.size());
	f += std::string("\0\0\xe6", 3) + char(sum >> 8) + char(sum);
	return ext == "gam" || ext == "g16" || ext == "pki" ? "\xe6" + f : f;
}

// Over 20 ms of a playing tape: the tape bit of port C is clear exactly
// while the level is negative, and both levels are seen.
inline void r86_expect_tape_bit(sys_machine &m, offs_t port_c, uint8_t mask)
{
	running_device *cassette = machine_find_device(m, "cassette");
	int negative = 0, positive = 0;
	for (int i = 0; i < 500; i++)
	{
		m.run_for(attotime_make(0, 40 * (ATTOSECONDS_PER_SECOND / 1000000)));
		const bool low = cassette_input(cassette) < 0.0;
		(low ? negative : positive)++;
		ASSERT_EQ((sys_peek(m, port_c) & mask) == 0, low) << "sample " << i;
	}
	EXPECT_GT(negative, 50);
	EXPECT_GT(positive, 50);
}

// A file of the format, read by the stand-in to R86_TAPE: the bytes, the
// end address and, for the formats with the monitor's sum, that sum.
inline void r86_expect_tape_loads(const char *system, sys_setup how, const std::string &ext)
{
	std::vector<uint8_t> data;
	for (int i = 0; i < 48; i++)
		data.push_back(uint8_t(i * 37 + 0xe6));
	how.media = { { "cassette", "prog." + ext, r86_tape_file(ext, R86_TAPE, data) } };
	sys_machine m(system, how);
	s2_play_tape(m);
	ASSERT_TRUE(sys_run_to_status(m, R86_STATUS, 6)) << "the tape routine never finished";
	for (size_t i = 0; i < data.size(); i++)
		ASSERT_EQ(sys_peek(m, offs_t(R86_TAPE + i)), data[i]) << i;
	const unsigned end = R86_TAPE + unsigned(data.size()) - 1;
	EXPECT_EQ(sys_peek(m, R86_RESULTS) | sys_peek(m, R86_RESULTS + 1) << 8, end);
	const unsigned sum = sys_peek(m, R86_RESULTS + 2) << 8 | sys_peek(m, R86_RESULTS + 3);
	EXPECT_EQ(sum, rk_cas_sum(data.data(), data.size())) << "the 8080's sum and the format's";
}

// The stand-in's screen: 78 x 30 cells of 6 x 10, lines 0 and 9 blanked
// (lit under the underline, and under the cursor at row 28 column 0 where
// the cursor shows), row 29 from column 76 reversed and underlined, in the
// font at gpa_base (GPA 1); the font byte's complement, bits 5-0, from
// font[base + code x 8 + line & 7].
inline sys_picture r86_screen(sys_machine &m, const std::vector<uint8_t> &font, size_t base, bool cursor,
                              size_t gpa_base)
{
	std::vector<uint8_t> v(R86_DMA_BYTES);
	for (unsigned i = 0; i < R86_DMA_BYTES; i++)
		v[i] = sys_peek(m, R86_SCREEN + i);
	return sys_computed_picture(R86_COLUMNS * 6, R86_ROWS * R86_LINES, [&](int x, int y) {
		const unsigned row = unsigned(y) / R86_LINES, line = unsigned(y) % R86_LINES, column = unsigned(x) / 6;
		const bool attributed = row == 29 && column >= 76;
		uint8_t code = v[row * 78 + column];
		if (row == 29 && column == 76)
			code = uint8_t(v[row * 78 + 77] & 0x7f);
		else if (row == 29 && column == 77)
			code = v[row * 78 + 78];
		const bool lten = (attributed && line == 9) || (cursor && row == R86_CURSOR_ROW && column == 0 && line == 9);
		const bool vsp = line == 0 || line == 9;
		uint8_t pixels = lten ? 0xff : vsp ? 0x00 : uint8_t(~font[(attributed ? gpa_base : base) + code * 8u + (line & 7)]);
		if (attributed)
			pixels = uint8_t(~pixels);
		return (pixels >> (5 - x % 6)) & 1 ? 0xa0a0a0u : 0u;
	});
}
