// osdnone.cpp - the OS layer of programs that run machines headless without
// the OS main (tests and benchmarks): starting it for a machine does nothing,
// and the watchdog pings are only counted.
#include "osd/none/osdnone.h"

#include "osd/osdcore.h"

static int watchdog_pings;

void osd_init(running_machine *) {}

// The built-in defaults stand.
void osd_adjust_input_type_list(input_type_desc *) {}

void osd_watchdog_ping()
{
	watchdog_pings++;
}

int osdnone_watchdog_pings()
{
	return watchdog_pings;
}
