// opresolv.h - option resolution: the parameters of a new image (heads,
// tracks, sectors ...) given by the caller, checked against the creation
// format's specification and completed with its defaults.
//
// A guide lists the options a device understands; a specification such as
// "H1-[2]T70/[80]S[9]/18L[512]F[1]" says, per option letter, which values a
// format allows ("/" separates alternatives, "-" makes a range, open at a
// missing end) and its default in brackets.
#pragma once

#include <cstddef>
#include <cstdint>

struct object_pool;

enum option_type
{
	OPTIONTYPE_END = 0,
	OPTIONTYPE_INT,
	OPTIONTYPE_STRING,
	OPTIONTYPE_ENUM_BEGIN,
	OPTIONTYPE_ENUM_VALUE       // a choice of the enumeration above it
};

struct option_guide
{
	uint32_t    option_type;
	uint32_t    parameter;       // the letter; for a choice its value
	const char *identifier;
	const char *display_name;
};

#define OPTION_GUIDE_START(name)                          static const option_guide name[] = {
#define OPTION_GUIDE_END                                  { OPTIONTYPE_END, 0, nullptr, nullptr } };
#define OPTION_GUIDE_EXTERN(name)                         extern const option_guide name[]
#define OPTION_INT(parameter, identifier, display)        { OPTIONTYPE_INT, parameter, identifier, display },
#define OPTION_STRING(parameter, identifier, display)     { OPTIONTYPE_STRING, parameter, identifier, display },
#define OPTION_ENUM_START(parameter, identifier, display) { OPTIONTYPE_ENUM_BEGIN, parameter, identifier, display },
#define OPTION_ENUM(value, identifier, display)           { OPTIONTYPE_ENUM_VALUE, value, identifier, display },
#define OPTION_ENUM_END

// -1 at an end means open.
struct option_range
{
	int32_t min;
	int32_t max;
};

enum optreserr_t
{
	OPTIONRESOLUTION_ERROR_SUCCESS = 0,
	OPTIONRESOLUTION_ERROR_OUTOFMEMORY,
	OPTIONRESOLUTION_ERROR_PARAMOUTOFRANGE,
	OPTIONRESOLUTION_ERROR_PARAMNOTSPECIFIED,
	OPTIONRESOLUTION_ERROR_PARAMNOTFOUND,
	OPTIONRESOLUTION_ERROR_PARAMALREADYSPECIFIED,
	OPTIONRESOLUTION_ERROR_BADPARAM,
	OPTIONRESOLUTION_ERROR_SYNTAX,
	OPTIONRESOLUTION_ERROR_INTERNAL
};

struct option_resolution_entry
{
	const option_guide *guide_entry;
	int                 is_specified;
	union
	{
		int         int_value;
		const char *str_value;
	} u;
};

// Everything lives in the pool, the record included.
struct option_resolution
{
	object_pool *            pool;
	const char *             specification;   // not copied
	size_t                   option_count;
	option_resolution_entry *entries;         // the guide's options present in the specification, in guide order
};

// Null when memory runs out or the guide holds an unknown entry type.
option_resolution *option_resolution_create(const option_guide *guide, const char *specification);
optreserr_t option_resolution_add_param(option_resolution *resolution, const char *param, const char *value);
// Every option not given gets its default (-1 without one, "" for a string).
optreserr_t option_resolution_finish(option_resolution *resolution);
void option_resolution_close(option_resolution *resolution);

int option_resolution_lookup_int(option_resolution *resolution, int option_char);          // -1 when absent
const char *option_resolution_lookup_string(option_resolution *resolution, int option_char); // null when absent
const char *option_resolution_specification(option_resolution *resolution);
const option_guide *option_resolution_find_option(option_resolution *resolution, int option_char);
const option_guide *option_resolution_index_option(option_resolution *resolution, int indx);

// Options of the guide present in the specification; 0 for a bad guide.
size_t option_resolution_countoptions(const option_guide *guide, const char *specification);
bool option_resolution_contains(const char *specification, int option_char);
// The bracketed default, -1 without one; a letter not in the
// specification gives OPTIONRESOLUTION_ERROR_SYNTAX.
optreserr_t option_resolution_getdefault(const char *specification, int option_char, int *val);
// Up to count - 1 ranges; the records after the last are (-1, -1).
optreserr_t option_resolution_listranges(const char *specification, int option_char, option_range *range, size_t range_count);
// Success when the value lies in one of the option's closed ranges.
optreserr_t option_resolution_isvalidvalue(const char *specification, int option_char, int val);

// Null for codes above OPTIONRESOLUTION_ERROR_INTERNAL.
const char *option_resolution_error_string(optreserr_t err);
