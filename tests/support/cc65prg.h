// cc65prg.h - a PRG file built by cc65 for one of its Commodore targets
// ("vic20", "cbm510", "cbm610", ...): the C source compiled and linked with
// the target's own configuration, start-up code and BASIC header.
#pragma once

#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <string>

// The PRG's bytes (its load address first); a failure of cl65 fails the
// test with its message and gives no bytes.
inline std::string cc65_prg(const char *target, const std::string &c_source)
{
	temp_dir dir;
	if (!dir.write("prog.c", c_source))
	{
		ADD_FAILURE() << "cannot write the C source";
		return {};
	}
	int status = 0;
	const std::string out = outside_tool_output(
		"cd '" + dir.path() + "' && cl65 -t " + std::string(target) + " -o prog.prg prog.c 2>&1", &status);
	if (status != 0)
	{
		ADD_FAILURE() << "cl65 -t " << target << ": " << out;
		return {};
	}
	return dir.read("prog.prg");
}
