// main.cpp - program entry. The arguments arrive as UTF-8 on this host and
// go to osd_main unchanged.
#include "osd/windows/winmain.h"

int main(int argc, char *argv[])
{
	return osd_main(argc, argv);
}
