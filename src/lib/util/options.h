// options.h - the option manager: named settings merged from static tables,
// filled from the command line and INI files by priority, queried by name.
#pragma once

#include <cstdint>
#include <cstdio>

struct corefile;
struct options_set;
struct options_enumerator;

// option_entry flags
#define OPTION_BOOLEAN      0x01    // no parameter on the command line; "no" prefix finds it
#define OPTION_DEPRECATED   0x02    // accepted but ignored; never written or shown
#define OPTION_COMMAND      0x04    // no parameter on the command line; never written
#define OPTION_HEADER       0x08    // section title only (in description)
#define OPTION_INTERNAL     0x10    // ignored from outside; never written or shown
#define OPTION_REPEATS      0x20    // takes every further unadorned argument

// message kinds
enum
{
	OPTMSG_INFO = 0,
	OPTMSG_WARNING,
	OPTMSG_ERROR,
	OPTMSG_COUNT
};

// range types
enum
{
	OPTION_RANGE_NONE = 0,
	OPTION_RANGE_INT,
	OPTION_RANGE_FLOAT
};

// One row of a static option table. name: up to four names separated by ";",
// optionally followed by a range "(min-max)"; null for a header. A table ends
// at the first row with a null name and no OPTION_HEADER flag.
struct option_entry
{
	const char *name;
	const char *defvalue;
	uint32_t    flags;
	const char *description;
};

typedef void (*options_output_func)(const char *text);
typedef void (*options_change_func)(options_set *opts, const char *value);

// A new empty set, or null when out of memory. fatal (optional) receives the
// conditions the set cannot recover from and is not expected to return.
options_set *options_create(options_output_func fatal = nullptr);
void options_free(options_set *opts);
void options_set_output_callback(options_set *opts, int msgtype, options_output_func callback);
options_output_func options_get_output_callback(options_set *opts, int msgtype);

// 1 on success, 0 when a record cannot be allocated (rows already added stay).
int options_add_entries(options_set *opts, const option_entry *entrylist);
int options_set_default_value(options_set *opts, const char *name, const char *defvalue);
int options_set_callback(options_set *opts, const char *name, options_change_func callback);

// 0 on success, 1 on the first error.
int options_parse_command_line(options_set *opts, int argc, char **argv, int priority);
int options_parse_ini_file(options_set *opts, corefile *inifile, int priority);

void options_output_ini_file(options_set *opts, corefile *inifile);
void options_output_diff_ini_file(options_set *opts, options_set *baseopts, corefile *inifile);
void options_output_ini_stdio(options_set *opts, FILE *inifile);
void options_output_help(options_set *opts, options_output_func callback);

void options_revert(options_set *opts, int priority);
// Sets one option back to its default, at the lowest priority; 0 when it is unknown.
int options_revert_option(options_set *opts, const char *name);
int options_copy(options_set *opts, options_set *src);
int options_equal(options_set *opts1, options_set *opts2);

const char *options_get_string(options_set *opts, const char *name);
int options_get_bool(options_set *opts, const char *name);
int options_get_int(options_set *opts, const char *name);
float options_get_float(options_set *opts, const char *name);
uint32_t options_get_change_count(options_set *opts, const char *name);
// The priority of the source that set the value (0 for the default).
int options_get_priority(options_set *opts, const char *name);

int options_get_range_type(options_set *opts, const char *name);
void options_get_range_int(options_set *opts, const char *name, int *minval, int *maxval);
void options_get_range_float(options_set *opts, const char *name, float *minval, float *maxval);

void options_set_string(options_set *opts, const char *name, const char *value, int priority);
void options_set_int(options_set *opts, const char *name, int value, int priority);
void options_set_float(options_set *opts, const char *name, float value, int priority);
void options_set_bool(options_set *opts, const char *name, int value, int priority);

// Canonical names of the options in order (headers skipped).
options_enumerator *options_enumerator_begin(options_set *opts);
const char *options_enumerator_next(options_enumerator *enumerator);
void options_enumerator_free(options_enumerator *enumerator);
