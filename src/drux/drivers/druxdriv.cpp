// druxdriv.cpp - the program's list of systems.
#include "emu/driver.h"

const game_driver *const driver_list[] =
{
	nullptr
};
