// hosttext.h - code-page conversions of the host: UTF-8 and the system code
// page (Windows-1252) to and from UTF-16 wide text.
#pragma once

#include <cstdint>
#include <string>

enum : uint32_t
{
	HOST_CP_ACP  = 0,       // the system code page (Windows-1252 here)
	HOST_CP_UTF8 = 65001
};

// Converts srclen bytes (srclen < 0: up to and including the terminator)
// to UTF-16. With dstlen 0 nothing is written and the units needed are
// returned. Returns the units written or needed; 0 when the input is
// malformed, holds a byte the code page leaves undefined, the code page is
// unknown or the output does not fit.
int host_multibyte_to_wide(uint32_t codepage, const char *src, int srclen, char16_t *dst, int dstlen);

// The reverse: srclen UTF-16 units (srclen < 0: up to and including the
// terminator) to bytes. Returns 0 for an unpaired surrogate, a character the
// code page cannot represent, or too little room.
int host_wide_to_multibyte(uint32_t codepage, const char16_t *src, int srclen, char *dst, int dstlen);

// A terminated wide string as UTF-8 into out; false when it is malformed.
bool host_wide_to_utf8_string(const char16_t *src, std::string &out);

// The text fit to print: every byte that is not part of a valid UTF-8
// sequence, and every control character, is written as "\xNN".
std::string host_escape_utf8(const char *text);
