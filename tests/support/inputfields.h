// inputfields.h - what the tests look at in a record's input fields: the
// host keys of a field, and whether the built-in interface font has a glyph
// for every character of a name.
#pragma once

#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/rendfont.h"
#include "lib/util/unicode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The plain codes of a field's standard sequence, in order.
inline std::vector<input_code> field_codes(const input_field_config *field)
{
	std::vector<input_code> codes;
	input_seq_any_plain_code(&field->seq[SEQ_TYPE_STANDARD], [&](input_code code) {
		codes.push_back(code);
		return false;
	});
	return codes;
}

// The first character of text the font cannot draw (or "bad UTF-8"), empty
// when it draws them all.
inline std::string font_lacks(render_font *font, const char *text)
{
	for (const char *ptr = text; *ptr != 0;)
	{
		unicode_char ch;
		const int length = utf8_decode_char(&ch, ptr, std::strlen(ptr));
		if (length <= 0)
			return "bad UTF-8";
		if (!render_font_has_char(font, ch))
			return std::string(ptr, size_t(length));
		ptr += length;
	}
	return "";
}

// The keys of a record's keyboard that carry a name, by port tag and mask.
using named_keys = std::map<std::pair<std::string, uint32_t>, std::string>;

// Every keyboard field of the record's ports is named as the table says,
// and the fields the table leaves out carry no name (the menu spells them
// out from their characters).
inline void expect_key_names(const char *system, const named_keys &named)
{
	SCOPED_TRACE(system);
	const game_driver *driver = driver_find_by_name(system);
	ASSERT_NE(driver, nullptr);
	tagged_list<input_port_config> ports;
	char errors[1024] = "";
	input_port_list_init(ports, driver->ipt, errors, sizeof(errors));
	ASSERT_STREQ(errors, "");
	size_t seen = 0;
	for (const input_port_config *port = ports.head; port != nullptr; port = port->next)
		for (const input_field_config *field = port->fieldlist; field != nullptr; field = field->next)
		{
			if (field->type != IPT_KEYBOARD)
				continue;
			const auto cell = named.find({ port->tag, field->mask });
			if (cell == named.end())
				EXPECT_EQ(field->name, nullptr) << port->tag << " " << field->mask << " " << field->name;
			else
			{
				EXPECT_STREQ(field->name, cell->second.c_str()) << port->tag << " " << field->mask;
				seen++;
			}
		}
	EXPECT_EQ(seen, named.size());
}
