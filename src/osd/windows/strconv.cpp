// strconv.cpp - UTF-8, wide and system-code-page text conversions.
#include "osd/windows/strconv.h"
#include "osd/host/hosttext.h"
#include "osd/osdcore.h"

namespace {

// Terminated wide text in the given code page, sized by a first call.
char *multibyte_from_wide(uint32_t codepage, const char16_t *src)
{
	// A length of -1 means the source runs to its terminator, which is then counted in the size.
	// With no output buffer the call only reports the bytes needed, and 0 means failure.
	int size = host_wide_to_multibyte(codepage, src, -1, nullptr, 0);
	if (size == 0)
		return nullptr;
	char *result = static_cast<char *>(osd_heap_alloc(size_t(size)));
	if (result == nullptr)
		return nullptr;
	if (host_wide_to_multibyte(codepage, src, -1, result, size) == 0)
	{
		osd_heap_free(result);
		return nullptr;
	}
	return result;
}

char16_t *wide_from_multibyte(uint32_t codepage, const char *src)
{
	int size = host_multibyte_to_wide(codepage, src, -1, nullptr, 0);
	if (size == 0)
		return nullptr;
	// The size is in char16_t units, not bytes: "abcd" needs 5 units with its terminator, so 10
	// bytes.
	char16_t *result = static_cast<char16_t *>(osd_heap_alloc(size_t(size) * sizeof(char16_t)));
	if (result == nullptr)
		return nullptr;
	if (host_multibyte_to_wide(codepage, src, -1, result, size) == 0)
	{
		osd_heap_free(result);
		return nullptr;
	}
	return result;
}

// Goes through wide text, as there is no direct step between two code pages. The intermediate is
// freed whether or not the second conversion succeeds, and a null from either step reaches the
// caller.
char *recode(uint32_t from, uint32_t to, const char *src)
{
	char16_t *wide = wide_from_multibyte(from, src);
	if (wide == nullptr)
		return nullptr;
	char *result = multibyte_from_wide(to, wide);
	osd_heap_free(wide);
	return result;
}

} // anonymous namespace

char *utf8_from_wstring(const char16_t *wstring)
{
	return multibyte_from_wide(HOST_CP_UTF8, wstring);
}

char16_t *wstring_from_utf8(const char *utf8string)
{
	return wide_from_multibyte(HOST_CP_UTF8, utf8string);
}

char *utf8_from_astring(const char *astring)
{
	return recode(HOST_CP_ACP, HOST_CP_UTF8, astring);
}

char *astring_from_utf8(const char *utf8string)
{
	return recode(HOST_CP_UTF8, HOST_CP_ACP, utf8string);
}
