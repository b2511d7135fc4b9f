// m6809ref.cpp - the 6809 and 6309 disassemblers' texts in the reference's form.
#include "m6809ref.h"

#include "dasmtest/dasmref.h"

#include <set>

// Rebuilds the line from its first word and the registers it names, gathered in a set so that
// duplicates and the source order vanish. Names outside the fixed list are dropped; a line without
// a blank comes back unchanged.
std::string m6809ref_stack_list(const std::string &text)
{
	size_t blank = text.find(' ');
	std::set<std::string> items;
	if (blank != std::string::npos)
	{
		std::string list = text.substr(blank + 1);
		list = list.substr(0, list.find(" ;"));
		for (const std::string &item : dasmref_split(list, ','))
			items.insert(item);
	}
	std::string out = text.substr(0, blank);
	const char *separator = " ";
	for (const char *name : { "cc", "a", "b", "dp", "x", "y", "u", "s", "pc" })
		if (items.count(name) != 0)
		{
			out += separator;
			out += name;
			separator = ",";
		}
	return out;
}
