// unicode.h - code points to and from UTF-8 and UTF-16.
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint32_t unicode_char;
typedef uint16_t utf16_char;

int unicode_is_valid(unicode_char uchar);

// Bytes used (1-6); 0 for no input; -1 for an invalid or truncated sequence.
int utf8_decode_char(unicode_char *uchar, const char *utf8char, size_t count);
// Bytes written (1-4); -1 for a surrogate, a value past 0x10FFFF or too little room.
int utf8_encode_char(char *utf8string, size_t count, unicode_char uchar);
const char *utf8_previous_char(const char *utf8string);
int utf8_is_valid_string(const char *utf8string);

// Units used (1 or 2); 0 for no input; -1 for an unpaired surrogate.
int utf16_decode_char(unicode_char *uchar, const utf16_char *utf16char, size_t count);
int utf16be_decode_char(unicode_char *uchar, const utf16_char *utf16char, size_t count);
// Units written (1 or 2); -1 for a surrogate, a value past 0x10FFFF or too little room.
int utf16_encode_char(utf16_char *utf16string, size_t count, unicode_char uchar);
int utf16be_encode_char(utf16_char *utf16string, size_t count, unicode_char uchar);
