// options.cpp - the option manager.

#include "options.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "corefile.h"
#include "dynstr.h"

/***************************************************************************
    CONSTANTS AND TYPES
***************************************************************************/

#define MAX_NAMES           4
#define HASH_SIZE           101
#define MESSAGE_BUFFER      1024
#define INI_LINE_BUFFER     4096
#define CHUNK_SIZE          1000     // longest piece handed to one corefile_printf

struct option_record;

struct option_name_link
{
	option_name_link *next;          // next link in the same bucket
	dynstr           *name;          // &namebuf when the slot is used, else null
	option_record    *owner;
	dynstr            namebuf;
};

union option_range_value
{
	int32_t i;
	float   f;
};

struct option_record
{
	option_name_link    links[MAX_NAMES];
	option_record      *next;
	uint32_t            flags;
	uint32_t            seqid;          // change count
	int                 error_reported;
	int                 priority;
	dynstr              value;
	dynstr              defvalue;
	const char         *description;
	int                 range_type;
	option_range_value  range_min;
	option_range_value  range_max;
	options_change_func callback;
};

struct options_set
{
	options_output_func output[OPTMSG_COUNT];
	options_output_func fatal;
	option_record      *first;
	option_record     **tailptr;
	option_name_link   *hash[HASH_SIZE];
};

struct options_enumerator
{
	option_record *current;
};

static const char *const unadorned_names[16] =
{
	"<UNADORNED0>",  "<UNADORNED1>",  "<UNADORNED2>",  "<UNADORNED3>",
	"<UNADORNED4>",  "<UNADORNED5>",  "<UNADORNED6>",  "<UNADORNED7>",
	"<UNADORNED8>",  "<UNADORNED9>",  "<UNADORNED10>", "<UNADORNED11>",
	"<UNADORNED12>", "<UNADORNED13>", "<UNADORNED14>", "<UNADORNED15>"
};

/***************************************************************************
    HELPERS
***************************************************************************/

static void message(options_set *opts, int kind, const char *format, ...) __attribute__((format(printf, 3, 4)));
static void message(options_set *opts, int kind, const char *format, ...)
{
	if (opts->output[kind] == nullptr)
		return;
	char buffer[MESSAGE_BUFFER];
	va_list args;
	va_start(args, format);
	vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	opts->output[kind](buffer);
}

// the fatal routine when there is one, else the error callback
static void fatal(options_set *opts, const char *format, ...) __attribute__((format(printf, 2, 3)));
static void fatal(options_set *opts, const char *format, ...)
{
	options_output_func target = opts->fatal ? opts->fatal : opts->output[OPTMSG_ERROR];
	if (target == nullptr)
		return;
	char buffer[MESSAGE_BUFFER];
	va_list args;
	va_start(args, format);
	vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	target(buffer);
}

static inline int is_space(char c)
{
	return isspace((uint8_t)c);
}

static uint32_t hash_name(const char *name)
{
	uint32_t hash = 5381;
	while (*name != 0)
		hash = hash * 33 + (uint32_t)(int32_t)(int8_t)*name++;
	return hash % HASH_SIZE;
}

static inline const char *canonical_name(const option_record *rec)
{
	return rec->links[0].name ? dynstr_text(rec->links[0].name) : "";
}

static option_record *find_record(options_set *opts, const char *name)
{
	for (option_name_link *link = opts->hash[hash_name(name)]; link != nullptr; link = link->next)
		if (!(link->owner->flags & OPTION_HEADER) && link->name != nullptr && strcmp(dynstr_text(link->name), name) == 0)
			return link->owner;
	return nullptr;
}

// lookup with one retry of a "no"-prefixed name, accepted only for booleans
static option_record *find_record_no(options_set *opts, const char *name)
{
	option_record *rec = find_record(opts, name);
	if (rec == nullptr && name[0] == 'n' && name[1] == 'o')
	{
		rec = find_record(opts, name + 2);
		if (rec != nullptr && !(rec->flags & OPTION_BOOLEAN))
			rec = nullptr;
	}
	return rec;
}

// reads an integer as "%d" would: blanks, a sign, at least one digit;
// values beyond the int range saturate
static int read_int(const char *text, int *result)
{
	while (is_space(*text))
		text++;
	int negative = 0;
	if (*text == '+' || *text == '-')
		negative = (*text++ == '-');
	if (!isdigit((uint8_t)*text))
		return 0;
	int64_t value = 0;
	while (isdigit((uint8_t)*text))
	{
		if (value <= (int64_t)INT_MAX + 1)
			value = value * 10 + (*text - '0');
		text++;
	}
	if (negative)
		value = -value;
	if (value > INT_MAX)
		value = INT_MAX;
	if (value < INT_MIN)
		value = INT_MIN;
	*result = (int)value;
	return 1;
}

static int read_float(const char *text, float *result)
{
	char *end;
	float value = strtof(text, &end);
	if (end == text)
		return 0;
	*result = value;
	return 1;
}

// the part of a text that is stored: blanks trimmed, then one pair of
// surrounding quotes dropped
static void stored_span(const char *text, const char **startp, const char **endp)
{
	const char *start = text;
	while (is_space(*start))
		start++;
	const char *end = start + strlen(start);
	while (end > start && is_space(end[-1]))
		end--;
	if (end - start >= 2 && start[0] == '"' && end[-1] == '"')
	{
		start++;
		end--;
	}
	*startp = start;
	*endp = end;
}

// stores a value: trims blanks and one pair of surrounding quotes, checks the
// range, then lets the priority decide
static void options_set_value(options_set *opts, option_record *rec, const char *text, int priority)
{
	const char *start, *end;
	stored_span(text, &start, &end);

	// what follows the trimmed text (a blank, a quote or the end) cannot
	// continue a number, so the readers stay inside it
	if (rec->range_type == OPTION_RANGE_INT)
	{
		int value;
		if (!read_int(start, &value))
		{
			message(opts, OPTMSG_ERROR, "Illegal integer value for %s; keeping value of %s\n", canonical_name(rec), dynstr_text(&rec->value));
			rec->error_reported = 1;
			return;
		}
		if (value < rec->range_min.i || value > rec->range_max.i)
		{
			message(opts, OPTMSG_ERROR, "Invalid %s value (must be between %i and %i); keeping value of %s\n",
					canonical_name(rec), rec->range_min.i, rec->range_max.i, dynstr_text(&rec->value));
			rec->error_reported = 1;
			return;
		}
	}
	else if (rec->range_type == OPTION_RANGE_FLOAT)
	{
		float value;
		if (!read_float(start, &value))
		{
			message(opts, OPTMSG_ERROR, "Illegal float value for %s; keeping value of %s\n", canonical_name(rec), dynstr_text(&rec->value));
			rec->error_reported = 1;
			return;
		}
		if (value < rec->range_min.f || value > rec->range_max.f)
		{
			message(opts, OPTMSG_ERROR, "Invalid %s value (must be between %f and %f); keeping value of %s\n",
					canonical_name(rec), (double)rec->range_min.f, (double)rec->range_max.f, dynstr_text(&rec->value));
			rec->error_reported = 1;
			return;
		}
	}

	if (rec->priority > priority)
		return;

	// the source may lie inside the current value; dynstr copes with that
	int len = (int)(end - start);
	dynstr_copy_bytes(&rec->value, start, len);
	if (dynstr_len(&rec->value) != len)
	{
		fatal(opts, "Out of memory storing the value of option %s\n", canonical_name(rec));
		return;
	}
	rec->seqid++;
	rec->priority = priority;
	rec->error_reported = 0;
}

static int set_text(options_set *opts, dynstr *str, const char *text, const char *name)
{
	int len = (int)strlen(text);
	dynstr_copy_bytes(str, text, len);
	if (dynstr_len(str) == len)
		return 1;
	fatal(opts, "Out of memory storing the value of option %s\n", name);
	return 0;
}

static void free_record(option_record *rec)
{
	for (int i = 0; i < MAX_NAMES; i++)
		dynstr_destroy(&rec->links[i].namebuf);
	dynstr_destroy(&rec->value);
	dynstr_destroy(&rec->defvalue);
	free(rec);
}

// splits "a;b;c(min-max)" into the record's name slots and range; 0 when out
// of memory
static int parse_names(option_record *rec, const char *text)
{
	const char *p = text;
	for (int slot = 0; slot < MAX_NAMES; slot++)
	{
		const char *start = p;
		while (*p != 0 && *p != ';' && *p != '(')
			p++;
		option_name_link *link = &rec->links[slot];
		int len = (int)(p - start);
		dynstr_copy_bytes(&link->namebuf, start, len);
		if (dynstr_len(&link->namebuf) != len)
			return 0;
		link->name = &link->namebuf;
		if (*p != ';')
			break;
		p++;
		// the rest after the fourth ";" is ignored, a range included
		if (slot == MAX_NAMES - 1)
			return 1;
	}

	if (*p == '(')
	{
		int imin, imax;
		float fmin, fmax;
		if (sscanf(p, "(%d-%d)", &imin, &imax) == 2)
		{
			rec->range_type = OPTION_RANGE_INT;
			rec->range_min.i = imin;
			rec->range_max.i = imax;
		}
		else if (sscanf(p, "(%f-%f)", &fmin, &fmax) == 2)
		{
			rec->range_type = OPTION_RANGE_FLOAT;
			rec->range_min.f = fmin;
			rec->range_max.f = fmax;
		}
	}
	return 1;
}

// writes text through corefile_printf in pieces it will not cut
static void write_text(corefile *file, const char *text)
{
	int len = (int)strlen(text);
	for (int pos = 0; pos < len; pos += CHUNK_SIZE)
		corefile_printf(file, "%.*s", len - pos < CHUNK_SIZE ? len - pos : CHUNK_SIZE, text + pos);
}

// where an INI value ends: at the first "#" outside double quotes (each
// quote toggles; inquotes is the state at the start) or at its end
static const char *ini_comment_start(const char *value, int inquotes)
{
	const char *p = value;
	for (; *p != 0; p++)
	{
		if (*p == '"')
			inquotes = !inquotes;
		else if (*p == '#' && !inquotes)
			break;
	}
	return p;
}

// whether the INI reader gets the value back whole from the line written
// with it, plain or in double quotes: a "#" outside quotes would cut it, a
// line break end the line, and the plain form must also survive trimming
static int ini_reads_back(const char *value, int quoted)
{
	if (strpbrk(value, "\r\n") != nullptr || *ini_comment_start(value, quoted) != 0)
		return 0;
	if (quoted)
		return 1;
	const char *start, *end;
	stored_span(value, &start, &end);
	return start == value && *end == 0;
}

// quoted when it holds a space, or when only the quoted form reads back
static int ini_value_quoted(const char *value)
{
	int plain = ini_reads_back(value, 0);
	int quoted = ini_reads_back(value, 1);
	if (strchr(value, ' ') != nullptr)
		return quoted || !plain;
	return quoted && !plain;
}

static inline int is_written(const option_record *rec)
{
	return !(rec->flags & (OPTION_DEPRECATED | OPTION_COMMAND | OPTION_INTERNAL));
}

static inline const char *header_title(const option_record *rec)
{
	return rec->description ? rec->description : "";
}

// INI text for writers B (baseopts unused) and C (diff against baseopts)
static void output_ini_file(options_set *opts, options_set *baseopts, int diff, corefile *inifile)
{
	const option_record *pending_header = nullptr;
	for (option_record *rec = opts->first; rec != nullptr; rec = rec->next)
	{
		if (rec->flags & OPTION_HEADER)
		{
			pending_header = rec;
			continue;
		}
		if (!is_written(rec))
			continue;

		const char *name = canonical_name(rec);
		const char *value = dynstr_text(&rec->value);
		if (diff && baseopts != nullptr)
		{
			option_record *base = find_record(baseopts, name);
			if (base != nullptr && strcmp(dynstr_text(&base->value), value) == 0)
				continue;
		}

		if (pending_header != nullptr)
		{
			corefile_printf(inifile, "\n#\n# %s\n#\n", header_title(pending_header));
			pending_header = nullptr;
		}
		int quote = ini_value_quoted(value);
		corefile_printf(inifile, "%-25s %s", name, quote ? "\"" : "");
		write_text(inifile, value);
		corefile_printf(inifile, "%s\n", quote ? "\"" : "");
	}
}

/***************************************************************************
    CREATION AND TABLES
***************************************************************************/

options_set *options_create(options_output_func fatalfunc)
{
	options_set *opts = (options_set *)calloc(1, sizeof(*opts));
	if (opts == nullptr)
		return nullptr;
	opts->fatal = fatalfunc;
	opts->tailptr = &opts->first;
	return opts;
}

void options_free(options_set *opts)
{
	if (opts == nullptr)
		return;
	option_record *rec = opts->first;
	while (rec != nullptr)
	{
		option_record *next = rec->next;
		free_record(rec);
		rec = next;
	}
	free(opts);
}

void options_set_output_callback(options_set *opts, int msgtype, options_output_func callback)
{
	if (msgtype >= 0 && msgtype < OPTMSG_COUNT)
		opts->output[msgtype] = callback;
}

options_output_func options_get_output_callback(options_set *opts, int msgtype)
{
	return (msgtype >= 0 && msgtype < OPTMSG_COUNT) ? opts->output[msgtype] : nullptr;
}

int options_add_entries(options_set *opts, const option_entry *entrylist)
{
	if (entrylist == nullptr)
		return 1;
	for (const option_entry *entry = entrylist; entry->name != nullptr || (entry->flags & OPTION_HEADER); entry++)
	{
		option_record *rec = (option_record *)calloc(1, sizeof(*rec));
		if (rec == nullptr)
			return 0;
		for (int i = 0; i < MAX_NAMES; i++)
		{
			dynstr_init(&rec->links[i].namebuf);
			rec->links[i].owner = rec;
		}
		dynstr_init(&rec->value);
		dynstr_init(&rec->defvalue);

		if (entry->name != nullptr && !parse_names(rec, entry->name))
		{
			free_record(rec);
			return 0;
		}

		// a name already present merges the row into that option
		option_record *existing = nullptr;
		for (int i = 0; i < MAX_NAMES && existing == nullptr; i++)
			if (rec->links[i].name != nullptr)
				existing = find_record(opts, dynstr_text(rec->links[i].name));

		option_record *target = rec;
		if (existing != nullptr)
		{
			free_record(rec);
			target = existing;
		}
		else
		{
			rec->flags = entry->flags;
			rec->description = entry->description;
			*opts->tailptr = rec;
			opts->tailptr = &rec->next;
			for (int i = 0; i < MAX_NAMES; i++)
			{
				option_name_link *link = &rec->links[i];
				if (link->name == nullptr)
					continue;
				uint32_t bucket = hash_name(dynstr_text(link->name));
				link->next = opts->hash[bucket];
				opts->hash[bucket] = link;
			}
		}

		if (entry->defvalue != nullptr)
		{
			set_text(opts, &target->value, entry->defvalue, canonical_name(target));
			set_text(opts, &target->defvalue, entry->defvalue, canonical_name(target));
		}
		target->priority = 0;
	}
	return 1;
}

int options_set_default_value(options_set *opts, const char *name, const char *defvalue)
{
	option_record *rec = find_record_no(opts, name);
	if (rec == nullptr)
		return 0;
	set_text(opts, &rec->value, defvalue, canonical_name(rec));
	set_text(opts, &rec->defvalue, defvalue, canonical_name(rec));
	rec->priority = 0;
	return 1;
}

int options_set_callback(options_set *opts, const char *name, options_change_func callback)
{
	option_record *rec = find_record_no(opts, name);
	if (rec == nullptr)
		return 0;
	rec->callback = callback;
	return 1;
}

/***************************************************************************
    PARSING
***************************************************************************/

int options_parse_command_line(options_set *opts, int argc, char **argv, int priority)
{
	int unadorned = 0;
	for (int argnum = 1; argnum < argc; argnum++)
	{
		const char *arg = argv[argnum];
		int is_unadorned = (arg[0] != '-');
		const char *name = is_unadorned ? (unadorned < 16 ? unadorned_names[unadorned] : "") : arg + 1;

		option_record *rec = find_record_no(opts, name);
		if (rec == nullptr)
		{
			message(opts, OPTMSG_ERROR, "Error: unknown option: %s\n", arg);
			return 1;
		}
		if (is_unadorned && !(rec->flags & OPTION_REPEATS))
			unadorned++;

		const char *value;
		if (rec->flags & (OPTION_BOOLEAN | OPTION_COMMAND))
			value = (arg[0] != 0 && arg[1] == 'n' && arg[2] == 'o') ? "0" : "1";
		else if (!is_unadorned)
		{
			if (argnum + 1 >= argc)
			{
				message(opts, OPTMSG_ERROR, "Error: option %s expected a parameter\n", arg);
				return 1;
			}
			value = argv[++argnum];
		}
		else
			value = arg;

		if (rec->flags & (OPTION_DEPRECATED | OPTION_INTERNAL))
			continue;
		if (rec->callback != nullptr)
			rec->callback(opts, value);
		options_set_value(opts, rec, value, priority);
	}
	return 0;
}

// false when the reader stopped at the end of its buffer inside a line
static int ini_chunk_ends_line(const char *chunk)
{
	size_t len = strlen(chunk);
	return len < INI_LINE_BUFFER - 1 || chunk[len - 1] == '\r';
}

// one INI line, as read (ending in a carriage return unless it is the last)
static void parse_ini_line(options_set *opts, char *line, int priority)
{
	char *p = line;
	while (is_space(*p))
		p++;
	if (*p == 0 || *p == '#')
		return;

	char *name = p;
	while (*p != 0 && !is_space(*p))
		p++;
	if (*p == 0)
	{
		message(opts, OPTMSG_WARNING, "Warning: invalid line in INI: %s", line);
		return;
	}
	*p++ = 0;

	char *value = p;
	value[ini_comment_start(value, 0) - value] = 0;

	option_record *rec = find_record(opts, name);
	if (rec == nullptr)
	{
		message(opts, OPTMSG_WARNING, "Warning: unknown option in INI: %s\n", name);
		return;
	}
	if (rec->flags & (OPTION_DEPRECATED | OPTION_INTERNAL))
		return;
	options_set_value(opts, rec, value, priority);
}

int options_parse_ini_file(options_set *opts, corefile *inifile, int priority)
{
	// One spare byte each: the terminator stays inside the buffers whether
	// or not the line reader writes one when it fills the size it is given.
	char buffer[INI_LINE_BUFFER + 1];
	char rest[INI_LINE_BUFFER + 1];
	buffer[INI_LINE_BUFFER] = 0;
	rest[INI_LINE_BUFFER] = 0;

	while (corefile_gets(buffer, INI_LINE_BUFFER, inifile) != nullptr)
	{
		// a full buffer without the line end: more of the line may follow
		if (!ini_chunk_ends_line(buffer) && corefile_gets(rest, INI_LINE_BUFFER, inifile) != nullptr
				&& strcmp(rest, "\r") != 0)
		{
			// too long: reject it and skip to its end
			message(opts, OPTMSG_WARNING, "Warning: invalid line in INI: %s", buffer);
			while (!ini_chunk_ends_line(rest) && corefile_gets(rest, INI_LINE_BUFFER, inifile) != nullptr)
				;
			continue;
		}
		parse_ini_line(opts, buffer, priority);
	}
	return 0;
}

/***************************************************************************
    OUTPUT
***************************************************************************/

void options_output_ini_file(options_set *opts, corefile *inifile)
{
	output_ini_file(opts, nullptr, 0, inifile);
}

void options_output_diff_ini_file(options_set *opts, options_set *baseopts, corefile *inifile)
{
	output_ini_file(opts, baseopts, 1, inifile);
}

void options_output_ini_stdio(options_set *opts, FILE *inifile)
{
	for (option_record *rec = opts->first; rec != nullptr; rec = rec->next)
	{
		if (rec->flags & OPTION_HEADER)
			fprintf(inifile, "\n#\n# %s\n#\n", header_title(rec));
		else if (is_written(rec))
		{
			const char *value = dynstr_text(&rec->value);
			if (ini_value_quoted(value))
				fprintf(inifile, "%-25s \"%s\"\n", canonical_name(rec), value);
			else
				fprintf(inifile, "%-25s %s\n", canonical_name(rec), value);
		}
	}
}

void options_output_help(options_set *opts, options_output_func callback)
{
	char buffer[MESSAGE_BUFFER];
	for (option_record *rec = opts->first; rec != nullptr; rec = rec->next)
	{
		if (rec->flags & OPTION_HEADER)
			snprintf(buffer, sizeof(buffer), "\n#\n# %s\n#\n", header_title(rec));
		else if (!(rec->flags & (OPTION_DEPRECATED | OPTION_INTERNAL)) && rec->description != nullptr)
			// a name as wide as the column still has a space before its text
			snprintf(buffer, sizeof(buffer), "-%-19s %s\n", canonical_name(rec), rec->description);
		else
			continue;
		callback(buffer);
	}
}

/***************************************************************************
    WHOLE-SET OPERATIONS
***************************************************************************/

void options_revert(options_set *opts, int priority)
{
	for (option_record *rec = opts->first; rec != nullptr; rec = rec->next)
		if (rec->priority <= priority)
		{
			set_text(opts, &rec->value, dynstr_text(&rec->defvalue), canonical_name(rec));
			rec->priority = 0;
		}
}

int options_revert_option(options_set *opts, const char *name)
{
	option_record *rec = find_record(opts, name);
	if (rec == nullptr)
		return 0;
	set_text(opts, &rec->value, dynstr_text(&rec->defvalue), canonical_name(rec));
	rec->priority = 0;
	rec->seqid++;
	return 1;
}

int options_copy(options_set *opts, options_set *src)
{
	for (option_record *rec = opts->first; rec != nullptr; rec = rec->next)
	{
		if (rec->flags & OPTION_HEADER)
			continue;
		option_record *srcrec = find_record(src, canonical_name(rec));
		if (srcrec == nullptr)
			continue;
		// the destination may lack the source record's own canonical name
		option_record *dstrec = find_record(opts, canonical_name(srcrec));
		if (dstrec != nullptr)
			options_set_value(opts, dstrec, dynstr_text(&srcrec->value), srcrec->priority);
	}
	return 1;
}

int options_equal(options_set *opts1, options_set *opts2)
{
	for (option_record *rec = opts1->first; rec != nullptr; rec = rec->next)
	{
		if (rec->flags & OPTION_HEADER)
			continue;
		const char *name = canonical_name(rec);
		if (strcmp(options_get_string(opts1, name), options_get_string(opts2, name)) != 0)
			return 0;
	}
	return 1;
}

/***************************************************************************
    QUERIES
***************************************************************************/

const char *options_get_string(options_set *opts, const char *name)
{
	option_record *rec = find_record(opts, name);
	if (rec == nullptr)
	{
		message(opts, OPTMSG_ERROR, "Unexpected option %s queried\n", name);
		return "";
	}
	return dynstr_text(&rec->value);
}

int options_get_bool(options_set *opts, const char *name)
{
	option_record *rec = find_record(opts, name);
	if (rec == nullptr)
	{
		message(opts, OPTMSG_ERROR, "Unexpected boolean option %s queried\n", name);
		return 0;
	}
	int value = 0;
	if (!read_int(dynstr_text(&rec->value), &value) || (value != 0 && value != 1))
	{
		options_set_value(opts, rec, dynstr_text(&rec->defvalue), 0);
		read_int(dynstr_text(&rec->value), &value);
		// a bad text that outranks the default still answers 0 or 1
		if (value != 0 && value != 1)
			value = 1;
		if (!rec->error_reported)
		{
			message(opts, OPTMSG_ERROR, "Illegal boolean value for %s; reverting to %d\n", canonical_name(rec), value);
			rec->error_reported = 1;
		}
	}
	return value;
}

int options_get_int(options_set *opts, const char *name)
{
	option_record *rec = find_record(opts, name);
	if (rec == nullptr)
	{
		message(opts, OPTMSG_ERROR, "Unexpected integer option %s queried\n", name);
		return 0;
	}
	int value = 0;
	if (!read_int(dynstr_text(&rec->value), &value))
	{
		options_set_value(opts, rec, dynstr_text(&rec->defvalue), 0);
		read_int(dynstr_text(&rec->value), &value);
		if (!rec->error_reported)
		{
			message(opts, OPTMSG_ERROR, "Illegal integer value for %s; reverting to %d\n", canonical_name(rec), value);
			rec->error_reported = 1;
		}
	}
	return value;
}

float options_get_float(options_set *opts, const char *name)
{
	option_record *rec = find_record(opts, name);
	if (rec == nullptr)
	{
		message(opts, OPTMSG_ERROR, "Unexpected float option %s queried\n", name);
		return 0;
	}
	float value = 0;
	if (!read_float(dynstr_text(&rec->value), &value))
	{
		options_set_value(opts, rec, dynstr_text(&rec->defvalue), 0);
		read_float(dynstr_text(&rec->value), &value);
		if (!rec->error_reported)
		{
			message(opts, OPTMSG_ERROR, "Illegal float value for %s; reverting to %f\n", canonical_name(rec), (double)value);
			rec->error_reported = 1;
		}
	}
	return value;
}

uint32_t options_get_change_count(options_set *opts, const char *name)
{
	option_record *rec = find_record(opts, name);
	return rec ? rec->seqid : 0;
}

int options_get_priority(options_set *opts, const char *name)
{
	option_record *rec = find_record(opts, name);
	return rec ? rec->priority : 0;
}

int options_get_range_type(options_set *opts, const char *name)
{
	option_record *rec = find_record(opts, name);
	return rec ? rec->range_type : OPTION_RANGE_NONE;
}

void options_get_range_int(options_set *opts, const char *name, int *minval, int *maxval)
{
	option_record *rec = find_record(opts, name);
	*minval = rec ? rec->range_min.i : 0;
	*maxval = rec ? rec->range_max.i : 0;
}

void options_get_range_float(options_set *opts, const char *name, float *minval, float *maxval)
{
	option_record *rec = find_record(opts, name);
	*minval = rec ? rec->range_min.f : 0.0f;
	*maxval = rec ? rec->range_max.f : 0.0f;
}

/***************************************************************************
    SETTERS
***************************************************************************/

void options_set_string(options_set *opts, const char *name, const char *value, int priority)
{
	option_record *rec = find_record(opts, name);
	if (rec == nullptr)
	{
		message(opts, OPTMSG_ERROR, "Unexpected option %s set\n", name);
		return;
	}
	options_set_value(opts, rec, value, priority);
}

void options_set_int(options_set *opts, const char *name, int value, int priority)
{
	char buffer[32];
	snprintf(buffer, sizeof(buffer), "%d", value);
	options_set_string(opts, name, buffer, priority);
}

void options_set_float(options_set *opts, const char *name, float value, int priority)
{
	// "%f" of the largest float needs 47 characters
	char buffer[64];
	snprintf(buffer, sizeof(buffer), "%f", (double)value);
	options_set_string(opts, name, buffer, priority);
}

void options_set_bool(options_set *opts, const char *name, int value, int priority)
{
	options_set_string(opts, name, value ? "1" : "0", priority);
}

/***************************************************************************
    ENUMERATION
***************************************************************************/

options_enumerator *options_enumerator_begin(options_set *opts)
{
	options_enumerator *enumerator = (options_enumerator *)malloc(sizeof(*enumerator));
	if (enumerator != nullptr)
		enumerator->current = opts->first;
	return enumerator;
}

const char *options_enumerator_next(options_enumerator *enumerator)
{
	while (enumerator->current != nullptr)
	{
		option_record *rec = enumerator->current;
		enumerator->current = rec->next;
		if (!(rec->flags & OPTION_HEADER) && rec->links[0].name != nullptr)
			return dynstr_text(rec->links[0].name);
	}
	return nullptr;
}

void options_enumerator_free(options_enumerator *enumerator)
{
	free(enumerator);
}
