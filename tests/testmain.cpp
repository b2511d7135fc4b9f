// testmain.cpp - the entry of the test programs that run on the media core:
// registers it and the program's driver list with the core, then runs the
// tests.
#include "drux/druxhooks.h"
#include "emu/corehooks.h"
#include "emu/driver.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
	druxhooks_register(&corehooks);
	corehooks_set_driver_list(driver_list);
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
