// naturalkeys.h - the keys the natural keyboard holds down for a character
// (from the keyboard fields' characters), and the characters of one field.
#pragma once

#include "systest.h"

#include "emu/inptport.h"
#include "emu/inputx.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// Port tag -> the bits held while the character is typed.
typedef std::map<std::string, uint32_t> sys_key_map;

// Types the character once the characters before it are done and returns
// the keys it holds; empty when none comes down within the frames given.
inline sys_key_map sys_keys_of_char(sys_machine &m, unicode_char ch, int frames = 30)
{
	for (int f = 0; f < frames && inputx_is_posting(m); f++)
		m.run_frames(1);
	inputx_postc(m, ch);
	for (int f = 0; f < frames; f++)
	{
		m.run_frames(1);
		sys_key_map keys;
		for (const input_port_config *port = m->portlist.head; port != nullptr; port = port->next)
			if (const uint32_t bits = inputx_port_keys(m, port))
				keys[port->tag] = bits;
		if (!keys.empty())
			return keys;
	}
	return {};
}

// A character and the keys it should hold.
struct sys_typed_char
{
	unicode_char ch;
	sys_key_map keys;
};

// Types each character in turn and checks the keys it holds.
inline void sys_expect_typed_keys(sys_machine &m, const std::vector<sys_typed_char> &cases)
{
	for (const sys_typed_char &c : cases)
		EXPECT_EQ(sys_keys_of_char(m, c.ch), c.keys) << "character " << c.ch;
}

// The unshifted and first-shift characters of the field; 0s when there is none.
inline std::pair<uint32_t, uint32_t> sys_field_chars(sys_machine &m, const char *tag, uint32_t mask)
{
	const input_field_config *field = input_field_by_tag_and_mask(m->portlist, tag, mask);
	return field != nullptr ? std::make_pair(field->chars[0], field->chars[1]) : std::make_pair(0u, 0u);
}
