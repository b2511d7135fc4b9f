// dynstr.h - the growable text string, and small string and number helpers.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

#define DYNSTR_INLINE_SIZE 56

struct dynstr
{
	char *text;                          // inline buffer or a heap block, always terminated
	int   alloc;                         // size of the block text points at
	char  smallbuf[DYNSTR_INLINE_SIZE];
};

/* life and access */
dynstr *dynstr_init(dynstr *str);
dynstr *dynstr_new();
void dynstr_destroy(dynstr *str);
void dynstr_free(dynstr *str);
inline const char *dynstr_text(const dynstr *str) { return str->text; }
int dynstr_len(const dynstr *str);

/* setting */
dynstr *dynstr_copy_bytes(dynstr *str, const char *buffer, int count);
dynstr *dynstr_copy_cstr(dynstr *str, const char *s);
dynstr *dynstr_copy(dynstr *str, const dynstr *src);
dynstr *dynstr_copy_substr(dynstr *str, const dynstr *src, int start, int count);
int dynstr_printf(dynstr *str, const char *format, ...) __attribute__((format(printf, 2, 3)));
int dynstr_vprintf(dynstr *str, const char *format, va_list args);
int dynstr_format(dynstr *str, const char *format, ...) __attribute__((format(printf, 2, 3)));
dynstr *dynstr_insert_bytes(dynstr *str, int inspos, const char *buffer, int count);
dynstr *dynstr_insert_cstr(dynstr *str, int inspos, const char *s);
dynstr *dynstr_insert(dynstr *str, int inspos, const dynstr *src);
dynstr *dynstr_insert_substr(dynstr *str, int inspos, const dynstr *src, int start, int count);
int dynstr_catprintf(dynstr *str, const char *format, ...) __attribute__((format(printf, 2, 3)));
int dynstr_catvprintf(dynstr *str, const char *format, va_list args);
dynstr *dynstr_del(dynstr *str, int start, int count);
dynstr *dynstr_substr(dynstr *str, int start, int count);
dynstr *dynstr_delchr(dynstr *str, int ch);
dynstr *dynstr_replacechr(dynstr *str, int ch, int newch);
int dynstr_replace(dynstr *str, int start, const char *search, const char *replace);
int dynstr_replace_dynstr(dynstr *str, int start, const dynstr *search, const dynstr *replace);
dynstr *dynstr_tolower(dynstr *str);
dynstr *dynstr_toupper(dynstr *str);
dynstr *dynstr_trimspace(dynstr *str);

/* searching and comparing */
int dynstr_find(const dynstr *str, int start, const char *search);
int dynstr_find_dynstr(const dynstr *str, int start, const dynstr *search);
int dynstr_chr(const dynstr *str, int start, int ch);
int dynstr_rchr(const dynstr *str, int start, int ch);
int dynstr_cmp(const dynstr *str1, const dynstr *str2);
int dynstr_cmp_cstr(const dynstr *str1, const char *str2);
int dynstr_ncmp_cstr(const dynstr *str1, const char *str2, int count);
int dynstr_cmp_substr(const dynstr *str1, const dynstr *str2, int start, int count);
int dynstr_icmp(const dynstr *str1, const dynstr *str2);
int dynstr_icmp_cstr(const dynstr *str1, const char *str2);
int dynstr_nicmp_cstr(const dynstr *str1, const char *str2, int count);
int dynstr_icmp_substr(const dynstr *str1, const dynstr *str2, int start, int count);

/* C-string helpers and small conversions */
char *str_duplicate(const char *s);                   // from the OS heap; osd_heap_free
int str_cmp_nocase(const char *s1, const char *s2);
int str_ncmp_nocase(const char *s1, const char *s2, int n);
int str_wildcard_cmp(const char *sp1, const char *sp2);
const char *hex64_format(uint64_t value, uint8_t mindigits);
uint32_t bcd_adjust(uint32_t value);
uint32_t dec_to_bcd(uint32_t value);
uint32_t bcd_to_dec(uint32_t value);
int calendar_is_leap_year(int year);
int calendar_days_in_month(int month, int year);
uint32_t random_fill_bytes(void *buffer, uint32_t count);
