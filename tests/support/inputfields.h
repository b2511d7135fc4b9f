// inputfields.h - what the tests look at in a record's input fields: the
// host keys of a field, and whether the built-in interface font has a glyph
// for every character of a name.
#pragma once

#include "emu/inptport.h"
#include "emu/rendfont.h"
#include "lib/util/unicode.h"

#include <cstring>
#include <string>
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
