// osdnone.cpp - the OS layer of programs that run machines headless without
// the OS main (tests and benchmarks): starting it for a machine does nothing.
#include "osd/osdcore.h"

void osd_init(running_machine *) {}
