// main.cpp - program entry. Registers the media core and the systems with
// the core; the arguments arrive as UTF-8 on this host and go to osd_main
// unchanged.
#include "drux/druxhooks.h"
#include "emu/corehooks.h"
#include "emu/driver.h"
#include "osd/windows/winmain.h"

int main(int argc, char *argv[])
{
	druxhooks_register(&corehooks);
	corehooks_set_driver_list(driver_list);
	return osd_main(argc, argv);
}
