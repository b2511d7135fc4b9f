// opresolv.cpp - option resolution for image creation.
#include "opresolv.h"

#include "lib/util/dynstr.h"
#include "lib/util/pool.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

bool is_option_type(uint32_t type)
{
	// One comparison is enough as long as OPTIONTYPE_ENUM_VALUE is the highest type.
	return type <= OPTIONTYPE_ENUM_VALUE;
}

// The types that get an entry of their own; enum values belong to the OPTIONTYPE_ENUM_BEGIN before
// them.
bool is_named_option(uint32_t type)
{
	return type == OPTIONTYPE_INT || type == OPTIONTYPE_STRING || type == OPTIONTYPE_ENUM_BEGIN;
}

// The group of the letter: the text after it, or null when it is absent.
const char *find_group(const char *specification, int option_char)
{
	// strchr finds the terminator when asked for 0, and the result would then point past the end
	// of the string.
	if (specification == nullptr || option_char == 0)
		return nullptr;
	const char *letter = std::strchr(specification, option_char);
	return letter != nullptr ? letter + 1 : nullptr;
}

// Walks one group up to the next letter. A value other than -1 is tested
// against it (out of range when it lies strictly between two numbers that no
// '-' joins); -1 takes the bracketed default. Ranges are recorded, at most
// range_count of them.
optreserr_t resolve_single_param(const char *group, int *value, option_range *range, size_t range_count)
{
	if (range_count == 0)
		range = nullptr;
	// Starting at 0 means that a value from 1 up to just below the group's first number is refused
	// too, unless a '-' leads up to that number.
	int last_value = 0;
	bool after_dash = false, in_brackets = false, after_close = false, range_started = false;
	const char *s = group;

	while (*s != 0 && !std::isalpha(static_cast<unsigned char>(*s)))
	{
		if (std::isdigit(static_cast<unsigned char>(*s)))
		{
			int number = 0;
			while (std::isdigit(static_cast<unsigned char>(*s)))
				number = number * 10 + (*s++ - '0');
			if (range != nullptr)
			{
				// A lone 3 is recorded as 3 to 3; in 3-7 the 7 then replaces the upper end.
				if (!range_started)
				{
					range->min = number;
					range_started = true;
				}
				range->max = number;
			}
			// Value 2 fails in 1/3, where it lies between the two numbers, and passes in 1-3,
			// where after_dash is set.
			if (value != nullptr && *value != -1 && *value != number && *value > last_value && *value < number && !after_dash)
				return OPTIONRESOLUTION_ERROR_PARAMOUTOFRANGE;
			last_value = number;
			after_dash = false;
			// s already stands after the digits; the s++ at the bottom would skip a character.
			continue;
		}
		switch (*s)
		{
			case '-':
				if (after_dash || in_brackets)
					return OPTIONRESOLUTION_ERROR_SYNTAX;
				after_dash = true;
				if (range != nullptr)
				{
					// -1 marks an end that is not given: 5- at the end of a group keeps -1 as its
					// upper end, and -5 gets -1 as its lower end.
					range->max = -1;
					if (!range_started)
					{
						range->min = -1;
						range_started = true;
					}
				}
				break;

			case '[':
				if (in_brackets || after_close)
					return OPTIONRESOLUTION_ERROR_SYNTAX;
				in_brackets = true;
				break;

			case ']':
				if (!in_brackets)
					return OPTIONRESOLUTION_ERROR_SYNTAX;
				in_brackets = false;
				after_close = true;
				// In 1/[2]/3 a value of -1 becomes 2, and later numbers are tested against that 2.
				// Without brackets the value stays -1 and the walk still succeeds.
				if (value != nullptr && *value == -1)
					*value = last_value;
				break;

			case '/':
				if (after_dash || in_brackets)
					return OPTIONRESOLUTION_ERROR_SYNTAX;
				if (range != nullptr && range_started)
				{
					range++;
					range_started = false;
					// A full array ends the recording but not the walk, so syntax errors further
					// on are still reported.
					if (--range_count == 0)
						range = nullptr;
				}
				break;

			case ';':
				break;

			default:
				return OPTIONRESOLUTION_ERROR_SYNTAX;
		}
		s++;
	}
	// A letter followed directly by another letter or by the end of the text has no values and is
	// an error.
	return (s == group) ? OPTIONRESOLUTION_ERROR_SYNTAX : OPTIONRESOLUTION_ERROR_SUCCESS;
}

option_resolution_entry *find_entry(option_resolution *resolution, int option_char)
{
	for (size_t i = 0; i < resolution->option_count; i++)
		if (int(resolution->entries[i].guide_entry->parameter) == option_char)
			return &resolution->entries[i];
	return nullptr;
}

optreserr_t resolve_entry(option_resolution *resolution, option_resolution_entry *entry)
{
	const char *group = find_group(resolution->specification, int(entry->guide_entry->parameter));
	if (group == nullptr)
		return OPTIONRESOLUTION_ERROR_SYNTAX;
	// Works in place: -1 in int_value is replaced by the default, another value is checked and
	// kept.
	return resolve_single_param(group, &entry->u.int_value, nullptr, 0);
}

} // anonymous namespace

size_t option_resolution_countoptions(const option_guide *guide, const char *specification)
{
	size_t count = 0;
	for (const option_guide *g = guide; g->option_type != OPTIONTYPE_END; g++)
	{
		// One unknown type makes the whole count 0, the same answer as for no options.
		if (!is_option_type(g->option_type))
			return 0;
		if (is_named_option(g->option_type) && option_resolution_contains(specification, int(g->parameter)))
			count++;
	}
	return count;
}

option_resolution *option_resolution_create(const option_guide *guide, const char *specification)
{
	// Checked here because a count of 0 does not tell a bad guide from one without matching
	// options.
	for (const option_guide *g = guide; g->option_type != OPTIONTYPE_END; g++)
		if (!is_option_type(g->option_type))
			return nullptr;
	const size_t count = option_resolution_countoptions(guide, specification);

	// The pool holds the resolution, its entries and the copied strings, so one pool_free releases
	// them together.
	object_pool *pool = pool_create(nullptr);
	if (pool == nullptr)
		return nullptr;
	option_resolution *resolution = static_cast<option_resolution *>(pool_malloc(pool, sizeof(option_resolution), __FILE__, __LINE__));
	option_resolution_entry *entries =
		static_cast<option_resolution_entry *>(pool_malloc(pool, (count > 0 ? count : 1) * sizeof(option_resolution_entry), __FILE__, __LINE__));
	if (resolution == nullptr || entries == nullptr)
	{
		pool_free(pool);
		return nullptr;
	}
	std::memset(entries, 0, (count > 0 ? count : 1) * sizeof(option_resolution_entry));
	resolution->pool = pool;
	// The specification and the guide entries are kept by pointer, so both must outlive the
	// resolution.
	resolution->specification = specification;
	resolution->option_count = count;
	resolution->entries = entries;

	size_t index = 0;
	// The same test as in option_resolution_countoptions, so index ends at count and stays inside
	// entries.
	for (const option_guide *g = guide; g->option_type != OPTIONTYPE_END; g++)
		if (is_named_option(g->option_type) && option_resolution_contains(specification, int(g->parameter)))
			entries[index++].guide_entry = g;
	return resolution;
}

optreserr_t option_resolution_add_param(option_resolution *resolution, const char *param, const char *value)
{
	option_resolution_entry *entry = nullptr;
	// The option name is matched with its case, unlike the enum values below.
	for (size_t i = 0; i < resolution->option_count && entry == nullptr; i++)
		if (std::strcmp(resolution->entries[i].guide_entry->identifier, param) == 0)
			entry = &resolution->entries[i];
	if (entry == nullptr)
		return OPTIONRESOLUTION_ERROR_PARAMNOTFOUND;
	if (entry->is_specified)
		return OPTIONRESOLUTION_ERROR_PARAMALREADYSPECIFIED;

	const option_guide *guide = entry->guide_entry;
	switch (guide->option_type)
	{
		case OPTIONTYPE_STRING:
		{
			// Copied into the pool, so the caller need not keep value. Strings are not checked
			// against the specification.
			char *copy = pool_strdup(resolution->pool, value, __FILE__, __LINE__);
			if (copy == nullptr)
				return OPTIONRESOLUTION_ERROR_OUTOFMEMORY;
			entry->u.str_value = copy;
			// a given string must survive option_resolution_finish
			entry->is_specified = 1;
			return OPTIONRESOLUTION_ERROR_SUCCESS;
		}

		case OPTIONTYPE_ENUM_BEGIN:
		{
			const option_guide *choice = guide + 1;
			if (choice->option_type != OPTIONTYPE_ENUM_VALUE)
				return OPTIONRESOLUTION_ERROR_BADPARAM;
			for ( ; choice->option_type == OPTIONTYPE_ENUM_VALUE; choice++)
				if (str_cmp_nocase(value, choice->identifier) == 0)
					break;
			// The loop stops on a match or on the first entry that is no choice; the type tells
			// which.
			if (choice->option_type != OPTIONTYPE_ENUM_VALUE)
				return OPTIONRESOLUTION_ERROR_BADPARAM;
			entry->u.int_value = int(choice->parameter);
			break;
		}

		case OPTIONTYPE_INT:
			// Text without a leading number gives 0, and 12k gives 12.
			entry->u.int_value = std::atoi(value);
			break;

		default:
			return OPTIONRESOLUTION_ERROR_INTERNAL;
	}

	entry->is_specified = 1;
	// Checks the number against the option's group. A given -1 is taken as a request for the
	// default; other negative numbers get through the walk and are refused by the next test.
	optreserr_t err = resolve_entry(resolution, entry);
	if (err == OPTIONRESOLUTION_ERROR_SUCCESS && entry->u.int_value < 0)
		err = OPTIONRESOLUTION_ERROR_PARAMNOTSPECIFIED;
	// a refused value is not kept: the option can be given again
	if (err != OPTIONRESOLUTION_ERROR_SUCCESS)
	{
		entry->is_specified = 0;
		entry->u.int_value = 0;
	}
	return err;
}

// Fills in the options that were not given; until then their lookups return 0 or null. An error
// stops at the option concerned, and those before it stay resolved.
optreserr_t option_resolution_finish(option_resolution *resolution)
{
	for (size_t i = 0; i < resolution->option_count; i++)
	{
		option_resolution_entry *entry = &resolution->entries[i];
		if (entry->is_specified)
			continue;
		switch (entry->guide_entry->option_type)
		{
			case OPTIONTYPE_INT:
			case OPTIONTYPE_ENUM_BEGIN:
			{
				// Asks for the bracketed default; a group without one leaves -1 as the result.
				entry->u.int_value = -1;
				const optreserr_t err = resolve_entry(resolution, entry);
				if (err != OPTIONRESOLUTION_ERROR_SUCCESS)
					return err;
				break;
			}
			case OPTIONTYPE_STRING:
				entry->u.str_value = "";
				break;
			default:
				return OPTIONRESOLUTION_ERROR_INTERNAL;
		}
		entry->is_specified = 1;
	}
	return OPTIONRESOLUTION_ERROR_SUCCESS;
}

// Null is accepted. The resolution lives in its own pool, so it and the strings copied for it are
// gone after this.
void option_resolution_close(option_resolution *resolution)
{
	if (resolution != nullptr)
		pool_free(resolution->pool);
}

int option_resolution_lookup_int(option_resolution *resolution, int option_char)
{
	option_resolution_entry *entry = find_entry(resolution, option_char);
	// -1 can also be the value of an option finished without a default, so it does not prove that
	// the letter is missing.
	if (entry == nullptr || entry->guide_entry->option_type == OPTIONTYPE_STRING)
		return -1;
	return entry->u.int_value;
}

const char *option_resolution_lookup_string(option_resolution *resolution, int option_char)
{
	option_resolution_entry *entry = find_entry(resolution, option_char);
	if (entry == nullptr || entry->guide_entry->option_type != OPTIONTYPE_STRING)
		return nullptr;
	// The string belongs to the resolution and must not be freed by the caller.
	return entry->u.str_value;
}

const char *option_resolution_specification(option_resolution *resolution)
{
	return resolution->specification;
}

const option_guide *option_resolution_find_option(option_resolution *resolution, int option_char)
{
	option_resolution_entry *entry = find_entry(resolution, option_char);
	return entry != nullptr ? entry->guide_entry : nullptr;
}

const option_guide *option_resolution_index_option(option_resolution *resolution, int indx)
{
	if (indx < 0 || size_t(indx) >= resolution->option_count)
		return nullptr;
	// Index order is guide order, counting the named options whose letter the specification
	// contains.
	return resolution->entries[indx].guide_entry;
}

bool option_resolution_contains(const char *specification, int option_char)
{
	return find_group(specification, option_char) != nullptr;
}

optreserr_t option_resolution_getdefault(const char *specification, int option_char, int *val)
{
	*val = -1;
	const char *group = find_group(specification, option_char);
	if (group == nullptr)
		return OPTIONRESOLUTION_ERROR_SYNTAX;
	// val is -1 here, so the walk puts in the bracketed default; without brackets the result is
	// success with -1.
	return resolve_single_param(group, val, nullptr, 0);
}

optreserr_t option_resolution_listranges(const char *specification, int option_char, option_range *range, size_t range_count)
{
	// Places that receive no range stay at -1, which marks the end of the list.
	for (size_t i = 0; i < range_count; i++)
		range[i].min = range[i].max = -1;
	const char *group = find_group(specification, option_char);
	if (group == nullptr)
		return OPTIONRESOLUTION_ERROR_SYNTAX;
	// One place is held back as the end mark: an array of 4 gets at most 3 ranges.
	return resolve_single_param(group, nullptr, range, range_count > 0 ? range_count - 1 : 0);
}

optreserr_t option_resolution_isvalidvalue(const char *specification, int option_char, int val)
{
	option_range ranges[256];
	const optreserr_t err = option_resolution_listranges(specification, option_char, ranges, 256);
	if (err != OPTIONRESOLUTION_ERROR_SUCCESS)
		return err;
	// For 1/3-5 the list is 1 to 1, 3 to 5, then -1: value 4 lies in the second range, value 2
	// reaches the end mark and is refused.
	for (const option_range &range : ranges)
	{
		if (range.min < 0 || range.max < 0)
			break;
		if (range.min <= val && val <= range.max)
			return OPTIONRESOLUTION_ERROR_SUCCESS;
	}
	return OPTIONRESOLUTION_ERROR_PARAMOUTOFRANGE;
}

const char *option_resolution_error_string(optreserr_t err)
{
	static const char *const texts[] =
	{
		"The operation completed successfully",
		"Out of memory",
		"Parameter out of range",
		"Parameter not specified",
		"Unknown parameter",
		"Paramter specified multiple times",
		"Invalid parameter",
		"Syntax error",
		"Internal error"
	};
	// The texts are indexed by the code, so they have to follow the order of optreserr_t. The
	// unsigned cast sends negative codes to null as well.
	if (unsigned(err) >= sizeof(texts) / sizeof(texts[0]))
		return nullptr;
	return texts[err];
}
