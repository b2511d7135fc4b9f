// clidrux.h - what the media core adds to the command-line front end: the
// help text, "listmedia", "listsoftware", the software-list side of
// "romident" and the media elements of the machine description.
#pragma once

#include <cstdio>

struct options_set;
struct game_driver;
struct _machine_config;

// "help": banner, disclaimer and usage on the information channel.
void clidrux_display_help();
// Standard output; 0, or 5 for listmedia when no system matches.
int clidrux_listmedia(options_set *opts, const char *gamename);
int clidrux_listsoftware(options_set *opts, const char *gamename);
// Prints each software-list ROM whose checksums the hash matches and counts
// it in *found.
void clidrux_identify_software(options_set *opts, const char *hash, int length, int *found);

// The "device", "ramoption" and "softwarelist" elements of one machine.
void xml_print_drux_extras(FILE *out, const game_driver *gamedrv, const _machine_config *config);
void xml_print_image_devices(FILE *out, const _machine_config *config);
