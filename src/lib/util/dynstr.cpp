// dynstr.cpp - the growable text string, and small string and number helpers.

#include "dynstr.h"

#include "osd/osdcore.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#define DYNSTR_FORMAT_BUFFER 4096
#define DYNSTR_GROW_SLACK    256

/***************************************************************************
    INTERNAL HELPERS
***************************************************************************/

static inline int dynstr_is_inline(const dynstr *str)
{
	return str->text == str->smallbuf;
}

// make room for a text of newlen characters; false (string untouched) if the
// heap refuses
static bool dynstr_ensure(dynstr *str, int newlen)
{
	if (newlen < str->alloc)
		return true;

	int newalloc = newlen + DYNSTR_GROW_SLACK;
	char *block = (char *)malloc(newalloc);
	if (block == nullptr)
		return false;
	memcpy(block, str->text, strlen(str->text) + 1);
	if (!dynstr_is_inline(str))
		free(str->text);
	str->text = block;
	str->alloc = newalloc;
	return true;
}

// clamp a (start, count) pair to a text of len characters
static inline void dynstr_clamp(int len, int *start, int *count)
{
	if (*start < 0)
		*start = 0;
	else if (*start > len)
		*start = len;
	if (*count < 0 || *count > len - *start)
		*count = len - *start;
}

// start position for searches: out of range means "at the terminator"
static inline int dynstr_search_start(int len, int start)
{
	return (start < 0 || start >= len) ? len : start;
}

static inline int signed_byte(char c)
{
	return (int8_t)c;
}

static inline int lower_byte(char c)
{
	return tolower((uint8_t)c);
}

// compare text with exactly count bytes of other; a text that continues past
// them compares greater
static int dynstr_compare_counted(const char *text, const char *other, int count, bool nocase)
{
	int i;
	for (i = 0; i < count; i++)
	{
		int a = nocase ? lower_byte(text[i]) : signed_byte(text[i]);
		int b = nocase ? lower_byte(other[i]) : signed_byte(other[i]);
		if (a != b)
			return a - b;
	}
	return text[i] != 0 ? 1 : 0;
}

// length of a C string cut to count characters (count < 0: no cut)
static int cut_length(const char *s, int count)
{
	int len = 0;
	while ((count < 0 || len < count) && s[len] != 0)
		len++;
	return len;
}

/***************************************************************************
    LIFE AND ACCESS
***************************************************************************/

dynstr *dynstr_init(dynstr *str)
{
	str->text = str->smallbuf;
	str->alloc = DYNSTR_INLINE_SIZE;
	str->smallbuf[0] = 0;
	return str;
}

dynstr *dynstr_new()
{
	return dynstr_init(new dynstr);
}

void dynstr_destroy(dynstr *str)
{
	if (!dynstr_is_inline(str))
		free(str->text);
	dynstr_init(str);
}

void dynstr_free(dynstr *str)
{
	if (str == nullptr)
		return;
	dynstr_destroy(str);
	delete str;
}

int dynstr_len(const dynstr *str)
{
	return (int)strlen(str->text);
}

/***************************************************************************
    SETTING
***************************************************************************/

dynstr *dynstr_copy_bytes(dynstr *str, const char *buffer, int count)
{
	if (count < 0)
		count = 0;
	// a source inside our own text is never longer than it, so no growth then
	if (!dynstr_ensure(str, count))
		return str;
	memmove(str->text, buffer, count);
	str->text[count] = 0;
	return str;
}

dynstr *dynstr_copy_cstr(dynstr *str, const char *s)
{
	return dynstr_copy_bytes(str, s, (int)strlen(s));
}

dynstr *dynstr_copy(dynstr *str, const dynstr *src)
{
	return dynstr_copy_bytes(str, src->text, dynstr_len(src));
}

dynstr *dynstr_copy_substr(dynstr *str, const dynstr *src, int start, int count)
{
	dynstr_clamp(dynstr_len(src), &start, &count);
	return dynstr_copy_bytes(str, src->text + start, count);
}

// format into a stack buffer, or a heap one for long texts; calls store()
// with the result and returns the formatted length
template <typename Store>
static int dynstr_format_with(const char *format, va_list args, Store store)
{
	char buffer[DYNSTR_FORMAT_BUFFER];
	va_list copy;

	va_copy(copy, args);
	int len = vsnprintf(buffer, sizeof(buffer), format, copy);
	va_end(copy);
	if (len < 0)
		return len;

	if (len < DYNSTR_FORMAT_BUFFER)
	{
		store(buffer, len);
		return len;
	}

	char *big = (char *)malloc(len + 1);
	if (big == nullptr)
		return len;
	va_copy(copy, args);
	vsnprintf(big, len + 1, format, copy);
	va_end(copy);
	store(big, len);
	free(big);
	return len;
}

int dynstr_vprintf(dynstr *str, const char *format, va_list args)
{
	return dynstr_format_with(format, args, [str](const char *text, int len) { dynstr_copy_bytes(str, text, len); });
}

int dynstr_printf(dynstr *str, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	int result = dynstr_vprintf(str, format, args);
	va_end(args);
	return result;
}

int dynstr_format(dynstr *str, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	int result = dynstr_vprintf(str, format, args);
	va_end(args);
	return result;
}

dynstr *dynstr_insert_bytes(dynstr *str, int inspos, const char *buffer, int count)
{
	int len = dynstr_len(str);
	if (count <= 0)
		return str;
	if (inspos < 0 || inspos > len)
		inspos = len;

	// a source inside our own text moves with it when the text is regrown
	ptrdiff_t selfoffs = -1;
	uintptr_t bufaddr = (uintptr_t)buffer, textaddr = (uintptr_t)str->text;
	if (bufaddr >= textaddr && bufaddr <= textaddr + len)
		selfoffs = (ptrdiff_t)(bufaddr - textaddr);
	if (!dynstr_ensure(str, len + count))
		return str;
	if (selfoffs >= 0)
		buffer = str->text + selfoffs;

	char *dest = str->text + inspos;
	if (selfoffs >= 0)
	{
		// assemble through a scratch copy: the source may lie across the gap
		char *tmp = (char *)malloc(count);
		if (tmp == nullptr)
			return str;
		memcpy(tmp, buffer, count);
		memmove(dest + count, dest, len - inspos + 1);
		memcpy(dest, tmp, count);
		free(tmp);
	}
	else
	{
		memmove(dest + count, dest, len - inspos + 1);
		memcpy(dest, buffer, count);
	}
	return str;
}

dynstr *dynstr_insert_cstr(dynstr *str, int inspos, const char *s)
{
	return dynstr_insert_bytes(str, inspos, s, (int)strlen(s));
}

dynstr *dynstr_insert(dynstr *str, int inspos, const dynstr *src)
{
	return dynstr_insert_bytes(str, inspos, src->text, dynstr_len(src));
}

dynstr *dynstr_insert_substr(dynstr *str, int inspos, const dynstr *src, int start, int count)
{
	dynstr_clamp(dynstr_len(src), &start, &count);
	return dynstr_insert_bytes(str, inspos, src->text + start, count);
}

int dynstr_catvprintf(dynstr *str, const char *format, va_list args)
{
	return dynstr_format_with(format, args, [str](const char *text, int len) { dynstr_insert_bytes(str, -1, text, len); });
}

int dynstr_catprintf(dynstr *str, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	int result = dynstr_catvprintf(str, format, args);
	va_end(args);
	return result;
}

dynstr *dynstr_del(dynstr *str, int start, int count)
{
	int len = dynstr_len(str);
	dynstr_clamp(len, &start, &count);
	memmove(str->text + start, str->text + start + count, len - start - count + 1);
	return str;
}

dynstr *dynstr_substr(dynstr *str, int start, int count)
{
	dynstr_clamp(dynstr_len(str), &start, &count);
	memmove(str->text, str->text + start, count);
	str->text[count] = 0;
	return str;
}

dynstr *dynstr_delchr(dynstr *str, int ch)
{
	char *dst = str->text;
	for (const char *src = str->text; *src != 0; src++)
		if (*src != (char)ch)
			*dst++ = *src;
	*dst = 0;
	return str;
}

dynstr *dynstr_replacechr(dynstr *str, int ch, int newch)
{
	for (char *p = str->text; *p != 0; p++)
		if (*p == (char)ch)
			*p = (char)newch;
	return str;
}

int dynstr_replace(dynstr *str, int start, const char *search, const char *replace)
{
	int searchlen = (int)strlen(search);
	int replacelen = (int)strlen(replace);
	int count = 0;

	// an empty search text would match everywhere, forever
	if (searchlen == 0)
		return 0;

	for (int pos = dynstr_find(str, start, search); pos != -1; pos = dynstr_find(str, pos + replacelen, search))
	{
		dynstr_del(str, pos, searchlen);
		dynstr_insert_bytes(str, pos, replace, replacelen);
		count++;
	}
	return count;
}

int dynstr_replace_dynstr(dynstr *str, int start, const dynstr *search, const dynstr *replace)
{
	return dynstr_replace(str, start, search->text, replace->text);
}

dynstr *dynstr_tolower(dynstr *str)
{
	for (char *p = str->text; *p != 0; p++)
		*p = (char)tolower((uint8_t)*p);
	return str;
}

dynstr *dynstr_toupper(dynstr *str)
{
	for (char *p = str->text; *p != 0; p++)
		*p = (char)toupper((uint8_t)*p);
	return str;
}

static inline int is_ascii_space(char c)
{
	return (uint8_t)c < 0x80 && isspace((uint8_t)c);
}

dynstr *dynstr_trimspace(dynstr *str)
{
	int len = dynstr_len(str);
	while (len > 0 && is_ascii_space(str->text[len - 1]))
		len--;
	str->text[len] = 0;

	int start = 0;
	while (start < len && is_ascii_space(str->text[start]))
		start++;
	if (start > 0)
		memmove(str->text, str->text + start, len - start + 1);
	return str;
}

/***************************************************************************
    SEARCHING AND COMPARING
***************************************************************************/

int dynstr_find(const dynstr *str, int start, const char *search)
{
	int len = dynstr_len(str);
	const char *found = strstr(str->text + dynstr_search_start(len, start), search);
	return found != nullptr ? (int)(found - str->text) : -1;
}

int dynstr_find_dynstr(const dynstr *str, int start, const dynstr *search)
{
	return dynstr_find(str, start, search->text);
}

int dynstr_chr(const dynstr *str, int start, int ch)
{
	int len = dynstr_len(str);
	const char *found = strchr(str->text + dynstr_search_start(len, start), (char)ch);
	return found != nullptr ? (int)(found - str->text) : -1;
}

int dynstr_rchr(const dynstr *str, int start, int ch)
{
	int len = dynstr_len(str);
	const char *found = strrchr(str->text + dynstr_search_start(len, start), (char)ch);
	return found != nullptr ? (int)(found - str->text) : -1;
}

int dynstr_cmp_cstr(const dynstr *str1, const char *str2)
{
	const char *a = str1->text;
	while (*a != 0 && *a == *str2)
		a++, str2++;
	return signed_byte(*a) - signed_byte(*str2);
}

int dynstr_cmp(const dynstr *str1, const dynstr *str2)
{
	return dynstr_cmp_cstr(str1, str2->text);
}

int dynstr_ncmp_cstr(const dynstr *str1, const char *str2, int count)
{
	return dynstr_compare_counted(str1->text, str2, cut_length(str2, count), false);
}

int dynstr_cmp_substr(const dynstr *str1, const dynstr *str2, int start, int count)
{
	dynstr_clamp(dynstr_len(str2), &start, &count);
	return dynstr_compare_counted(str1->text, str2->text + start, count, false);
}

int dynstr_icmp_cstr(const dynstr *str1, const char *str2)
{
	return str_cmp_nocase(str1->text, str2);
}

int dynstr_icmp(const dynstr *str1, const dynstr *str2)
{
	return str_cmp_nocase(str1->text, str2->text);
}

int dynstr_nicmp_cstr(const dynstr *str1, const char *str2, int count)
{
	return dynstr_compare_counted(str1->text, str2, cut_length(str2, count), true);
}

int dynstr_icmp_substr(const dynstr *str1, const dynstr *str2, int start, int count)
{
	dynstr_clamp(dynstr_len(str2), &start, &count);
	return dynstr_compare_counted(str1->text, str2->text + start, count, true);
}

/***************************************************************************
    C-STRING HELPERS AND SMALL CONVERSIONS
***************************************************************************/

char *str_duplicate(const char *s)
{
	if (s == nullptr)
		return nullptr;
	size_t size = strlen(s) + 1;
	char *copy = (char *)osd_heap_alloc(size);
	if (copy != nullptr)
		memcpy(copy, s, size);
	return copy;
}

int str_cmp_nocase(const char *s1, const char *s2)
{
	for (;;)
	{
		int a = lower_byte(*s1++);
		int b = lower_byte(*s2++);
		if (a != b || a == 0)
			return a - b;
	}
}

int str_ncmp_nocase(const char *s1, const char *s2, int n)
{
	for (int i = 0; i < n; i++)
	{
		int a = lower_byte(s1[i]);
		int b = lower_byte(s2[i]);
		if (a != b || a == 0)
			return a - b;
	}
	return 0;
}

#define WILDCARD_CHARS 16

// copy a name into a zeroed buffer, cut to 16 characters, with everything
// from the first "*" on turned into "?"
static void wildcard_prepare(char *buf, const char *name)
{
	memset(buf, 0, WILDCARD_CHARS + 1);
	if (name[0] == 0)
		name = "*";
	for (int i = 0; i < WILDCARD_CHARS && name[i] != 0; i++)
		buf[i] = name[i];
	const char *star = strchr(buf, '*');
	if (star != nullptr)
		for (int i = (int)(star - buf); i < WILDCARD_CHARS; i++)
			buf[i] = '?';
}

int str_wildcard_cmp(const char *sp1, const char *sp2)
{
	char s1[WILDCARD_CHARS + 1], s2[WILDCARD_CHARS + 1];

	wildcard_prepare(s1, sp1);
	wildcard_prepare(s2, sp2);

	for (int i = 0; i < WILDCARD_CHARS; i++)
	{
		if (s1[i] == '?' && s2[i] != '?')
			s1[i] = s2[i];
		else if (s2[i] == '?' && s1[i] != '?')
			s2[i] = s1[i];
	}
	return str_cmp_nocase(s1, s2);
}

const char *hex64_format(uint64_t value, uint8_t mindigits)
{
	static char ring[16][64];
	static unsigned counter;
	static const char digits[] = "0123456789ABCDEF";

	char *result = ring[counter++ % 16];
	char *p = result;
	bool started = false;

	for (int pos = 16; pos >= 1; pos--)
	{
		int nibble = (int)((value >> ((pos - 1) * 4)) & 0x0f);
		if (nibble != 0 || started || pos <= mindigits)
		{
			*p++ = digits[nibble];
			started = true;
		}
	}
	if (p == result)
		*p++ = '0';
	*p = 0;
	return result;
}

uint32_t bcd_adjust(uint32_t value)
{
	if ((value & 0x0f) > 0x09)
		value += 0x06;
	if ((value & 0xf0) > 0x90)
		value += 0x60;
	return value;
}

uint32_t dec_to_bcd(uint32_t value)
{
	uint32_t result = 0;
	for (int shift = 0; value != 0 && shift < 32; shift += 4)
	{
		result |= (value % 10) << shift;
		value /= 10;
	}
	return result;
}

uint32_t bcd_to_dec(uint32_t value)
{
	uint32_t result = 0;
	uint32_t multiplier = 1;
	for (; value != 0; value >>= 4)
	{
		result += (value & 0x0f) * multiplier;
		multiplier *= 10;
	}
	return result;
}

int calendar_is_leap_year(int year)
{
	return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int calendar_days_in_month(int month, int year)
{
	switch (month)
	{
		case 2:
			return calendar_is_leap_year(year) ? 29 : 28;
		case 4: case 6: case 9: case 11:
			return 30;
		default:
			return 31;
	}
}

uint32_t random_fill_bytes(void *buffer, uint32_t count)
{
	static uint32_t state;
	uint8_t *dst = (uint8_t *)buffer;

	for (uint32_t i = 0; i < count; i++)
	{
		state = state * 214013 + 2531011;
		dst[i] = (uint8_t)(state >> 16);
	}
	return count;
}
