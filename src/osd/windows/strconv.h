// strconv.h - conversions between UTF-8, wide (UTF-16) strings and the
// system code page. Each result is new text from the OS heap, released with
// osd_heap_free; null when the input is absent or malformed or memory runs out.
#pragma once

char *utf8_from_wstring(const char16_t *wstring);
char16_t *wstring_from_utf8(const char *utf8string);
char *utf8_from_astring(const char *astring);
char *astring_from_utf8(const char *utf8string);
