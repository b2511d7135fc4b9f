// apricottest.h - what the Apricot tests share: the program's -validate and
// -listxml runs of a record.
#pragma once

#include "outside_tool.h"

#include <gtest/gtest.h>

#include <string>

// drux NAME -validate passes and its -listxml is well-formed (xmllint).
inline void expect_validates_and_lists_xml(const std::string &name)
{
	int status = 0;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' " + name + " -validate 2>&1", &status);
	EXPECT_EQ(status, 0) << name << ": " << out;
	const std::string xml =
	    outside_tool_output("'" DRUX_PROGRAM "' " + name + " -listxml | xmllint --noout - 2>&1 && echo well-formed", &status);
	EXPECT_NE(xml.find("well-formed"), std::string::npos) << name << ": " << xml;
}
