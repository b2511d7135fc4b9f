// clifront.h - the command-line front end and the information commands.
#pragma once

struct options_set;
struct option_entry;

// Exit codes of the front end (the shell sees them modulo 256).
enum cli_exit_code
{
	CLI_EXIT_OK               = 0,    // command done, system ran and exited, something found
	CLI_EXIT_VALIDITY_FAILED  = 1,    // the chosen system failed its validity checks
	CLI_EXIT_BAD_SETS         = 2,    // verifyroms or verifysamples found a bad set
	CLI_EXIT_ERROR            = 3,    // early exception, drux.ini not created, fatal error without a code
	CLI_EXIT_NO_SUCH_SYSTEM   = 5,    // no system matches the name or pattern
	CLI_EXIT_BAD_COMMAND_LINE = 6,    // the command line could not be parsed
	CLI_EXIT_IDENT_NOT_ROMS   = 7,    // romident: every file that did not match is not a ROM
	CLI_EXIT_IDENT_PARTIAL    = 8,    // romident: some files matched, some did not
	CLI_EXIT_IDENT_NONE       = 9,    // romident: no file matched
	CLI_EXIT_EXCEPTION        = -1,   // exception while a command ran
	CLI_EXIT_NOT_HANDLED      = -1    // an information command leaves the name to the rest of the front end
};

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
