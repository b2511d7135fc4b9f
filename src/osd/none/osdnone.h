// osdnone.h - the headless OS layer of tests and benchmarks.
#pragma once

// How many times the main loop pinged the host watchdog.
int osdnone_watchdog_pings();
