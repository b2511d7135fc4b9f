// osdnone.h - the headless OS layer of tests and benchmarks.
#pragma once

// How many times the frame updates pinged the host watchdog.
int osdnone_watchdog_pings();
