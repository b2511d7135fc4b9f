// clifront.h - the command-line front end and the information commands.
#pragma once

struct options_set;
struct option_entry;

// Builds the option set, parses the command line and runs one command or
// the named system. Returns the process exit code.
int cli_main(int argc, char **argv, const option_entry *osd_options);

// The information commands: (option set, name pattern) -> exit code.
int info_listxml(options_set *opts, const char *gamename);
int info_listfull(options_set *opts, const char *gamename);
int info_listsource(options_set *opts, const char *gamename);
int info_listclones(options_set *opts, const char *gamename);
int info_listbrothers(options_set *opts, const char *gamename);
int info_listcrc(options_set *opts, const char *gamename);
int info_listdevices(options_set *opts, const char *gamename);
int info_listroms(options_set *opts, const char *gamename);
int info_listsamples(options_set *opts, const char *gamename);
int info_verifyroms(options_set *opts, const char *gamename);
int info_verifysamples(options_set *opts, const char *gamename);
int info_romident(options_set *opts, const char *gamename);

// Writer handed to the option manager's help output (information channel).
void print_option_line(const char *text);
