// validity.h - consistency checks of the built-in system data.
//
// The checks read each system's record, machine configuration, ROM
// definitions and devices without starting a machine and print one line per
// problem on the error output channel (three kinds of note go to the warning
// channel and do not count). Before the systems they check the core's inline
// arithmetic and atomic helpers.
#pragma once

struct game_driver;
struct _machine_config;

// Checks every system of the registered list (driver null), or only those whose
// source file is driver's. 0 when no check failed, 1 otherwise. Fatal errors
// raised while a configuration is built pass through.
int validity_check_drivers(const game_driver *driver);

// The same over a null-terminated list of one's own; the list's size decides
// whether unknown parents are reported (more than 100 systems).
int validity_check_driver_list(const game_driver *const list[], const game_driver *driver);

// The tag rules of regions, devices, banks and shares; kind names the object
// in the messages. Non-zero when the tag broke a rule.
int validity_check_tag(const game_driver *driver, const char *kind, const char *tag);

// The speakers' tags and the sound routes of a built configuration. Non-zero
// when a check failed.
int validity_check_sound(const game_driver *driver, const _machine_config *config);
