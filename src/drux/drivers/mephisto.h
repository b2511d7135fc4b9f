// mephisto.h - what the two Hegener + Glaser chess computer files share: the
// layout's elements and the four digits over their background.
#pragma once

#define MEPHISTO_LAYOUT_ELEMENTS \
	"\t<element name=\"digit\" defstate=\"0\">\n" \
	"\t\t<led7seg><color red=\"0.75\" green=\"0\" blue=\"0\" /></led7seg>\n" \
	"\t</element>\n" \
	"\t<element name=\"led\" defstate=\"0\">\n" \
	"\t\t<disk state=\"1\"><color red=\"0.75\" green=\"0\" blue=\"0\" /></disk>\n" \
	"\t\t<disk state=\"0\"><color red=\"0.09375\" green=\"0\" blue=\"0\" /></disk>\n" \
	"\t</element>\n" \
	"\t<element name=\"background\">\n" \
	"\t\t<rect><bounds left=\"0\" top=\"0\" right=\"1\" bottom=\"1\" /><color red=\"0\" green=\"0\" blue=\"0\" /></rect>\n" \
	"\t</element>\n"

#define MEPHISTO_LAYOUT_DIGIT(n, left, right) \
	"\t\t<bezel name=\"digit" #n "\" element=\"digit\"><bounds left=\"" #left "\" top=\"105\" right=\"" #right \
	"\" bottom=\"185\" /></bezel>\n"

#define MEPHISTO_LAYOUT_DIGITS \
	"\t\t<bezel element=\"background\"><bounds left=\"95\" top=\"85\" right=\"310\" bottom=\"210\" /></bezel>\n" \
	MEPHISTO_LAYOUT_DIGIT(0, 107, 155) MEPHISTO_LAYOUT_DIGIT(1, 155, 203) MEPHISTO_LAYOUT_DIGIT(2, 203, 251) \
	MEPHISTO_LAYOUT_DIGIT(3, 251, 299)

#include "emu/output.h"

#include <cstdint>
#include <cstdio>

// An output named once at machine start and stored only when its value
// changes: a repeated value would notify nobody, and the displays write the
// same segments over and over.
struct mephisto_output
{
	char    name[12];
	int32_t value;
	bool    known;
};

inline void mephisto_output_init(mephisto_output &o, const char *base, int index)
{
	std::snprintf(o.name, sizeof(o.name), "%s%d", base, index);
	o.known = false;
	o.value = 0;
}

inline void mephisto_output_set(mephisto_output &o, int32_t value)
{
	if (o.known && o.value == value)
		return;
	o.known = true;
	o.value = value;
	output_store_value(o.name, value);
}
