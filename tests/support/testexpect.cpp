// testexpect.cpp - the harness's GoogleTest checks.
#include "testmachine.h"

#include <gtest/gtest.h>

// Without a fatal error, got is "(no error)", which fails unless that contains text.
void expect_fatal(const std::function<void()> &fn, const std::string &text)
{
	const std::string got = fatal_text(fn);
	EXPECT_NE(got.find(text), std::string::npos) << "expected a fatal error containing: " << text << "\ngot: " << got;
}
