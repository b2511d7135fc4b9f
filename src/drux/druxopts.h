// druxopts.h - the media core's options and its front-end commands.
#pragma once

#include <cstdio>

struct options_set;
struct game_driver;

// Adds "DRUX SPECIFIC OPTIONS" and the hook that adds a system's device
// options once "<UNADORNED0>" is set. 1 on success, 0 when out of memory.
int druxopts_add_options(options_set *opts);
// Adds the device options of the named system, once.
void druxopts_system_name_callback(options_set *opts, const char *value);
void druxopts_add_device_options(options_set *opts, const game_driver *driver);

// "help": banner, disclaimer and usage on the information channel.
void clidrux_display_help();
// "listmedia" and "listsoftware" (standard output): 0, or 5 for listmedia
// when no system matches.
int clidrux_listmedia(options_set *opts, const char *gamename);
int clidrux_listsoftware(options_set *opts, const char *gamename);
// The software-list side of "romident": prints and counts matches.
void clidrux_identify_software(options_set *opts, const char *hash, int length, int *found);
