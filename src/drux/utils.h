// utils.h - small routines shared by the media formats, the image devices
// and the media menus: CRC-16, exact base-2 logarithms, comma-separated
// extension lists, file-name and text trimming, bounded copies.
#pragma once

#include <cstddef>
#include <cstdint>

// CRC-CCITT (polynomial 0x1021, most significant bit first, no final
// inversion) from the caller's start value.
uint16_t ccitt_crc16(uint16_t crc, const void *buffer, size_t buffer_len);
uint16_t ccitt_crc16_byte(uint16_t crc, uint8_t data);

// n for 2^n (0 for 1); -1 for 0 and for values that are not powers of two.
int log2_exact(uint32_t value);

// True when one element of the comma-separated list equals the extension
// (case-insensitive; one leading '.' ignored; empty elements skipped). An
// extension that holds a comma is never in a list.
bool extension_in_list(const char *list, const char *ext);
// Appends each element of the extensions not yet in the buffer's list, with
// a comma before it when the buffer is not empty; what does not fit is left
// out and the buffer stays terminated.
void extension_list_add(char *buf, size_t bufsize, const char *extensions);
void extension_list_add_256(char (&buf)[256], const char *extensions);

// A new copy (tracked_malloc; free it with tracked_free) without the text
// from the last '.' after the last '\', '/' or ':'; null for a null name or
// when memory runs out.
char *strip_extension(const char *filename);
// The text without leading and trailing white space, in one static buffer of
// 512 characters that each call overwrites; null for null.
const char *trim_spaces_static(const char *s);
// Removes white space from the end in place, stopping at any character with
// its top bit set.
void trim_trailing_spaces(char *s);

// Copies at most size - 1 characters and terminates; size 0 does nothing.
void copy_text_bounded(char *dst, const char *src, size_t size);
// Appends what fits in size (terminator included); the position where the
// appended text starts.
char *append_text_bounded(char *dst, const char *src, size_t size);
// At most n characters compared without case; 0 when equal.
int compare_nocase_n(const char *s1, const char *s2, size_t n);
// 0-15 for hexadecimal digits, 0 for anything else.
int hex_digit_value(char c);

// True for a relative name that stays inside the directory it is joined to:
// not empty, no "\\", ':' or leading '/', no ".." component.
bool name_stays_in_directory(const char *name);

// The extension-list self-test; 0 when it passes, else 1 (each failure says
// "Invalid validity check result" on the error channel).
int utils_self_test();
