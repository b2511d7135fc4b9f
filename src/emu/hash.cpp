// hash.cpp - hash strings.
#include "hash.h"

#include <cstring>

#include <zlib.h>

#include "lib/util/md5.h"
#include "lib/util/sha1.h"

namespace {

// Size of the longest digest in the table, SHA-1's 20 bytes, so one local array of this size can
// hold the result of any row.
constexpr int HASH_MAX_DIGEST = 20;
constexpr int HASH_FUNCTION_COUNT = 3;

// One row per checksum kind. The code below loops over rows or looks one up, so the item length
// follows from size: a letter, a colon, two digits per byte and "#", which makes 11 characters for
// CRC-32.
struct hash_function_entry
{
	// Lower-case name, which hash_data_describe turns into capitals for display.
	const char *name;
	char        letter;
	int         size;       // digest bytes
	// The three callbacks must run in the order begin, buffer, end, because they work on the
	// shared contexts below and not on one passed in.
	void      (*begin)();
	void      (*buffer)(const uint8_t *data, uint32_t length);
	void      (*end)(uint8_t *digest);
};

// One running computation of each kind for the whole process.
uint32_t hash_crc;
sha1_context hash_sha1;
md5_context hash_md5;

void hash_crc_begin() { hash_crc = uint32_t(crc32(0, nullptr, 0)); }
void hash_crc_buffer(const uint8_t *data, uint32_t length) { hash_crc = uint32_t(crc32(hash_crc, data, length)); }
void hash_crc_end(uint8_t *digest)
{
	// Most significant byte first, so the digits read like the number: 0x1234abcd becomes
	// "1234abcd".
	digest[0] = uint8_t(hash_crc >> 24);
	digest[1] = uint8_t(hash_crc >> 16);
	digest[2] = uint8_t(hash_crc >> 8);
	digest[3] = uint8_t(hash_crc);
}

void hash_sha1_begin() { sha1_start(&hash_sha1); }
void hash_sha1_buffer(const uint8_t *data, uint32_t length) { sha1_feed(&hash_sha1, length, data); }
void hash_sha1_end(uint8_t *digest)
{
	sha1_finish(&hash_sha1);
	sha1_read_digest(&hash_sha1, SHA1_DIGEST_SIZE, digest);
}

void hash_md5_begin() { md5_start(&hash_md5); }
void hash_md5_buffer(const uint8_t *data, uint32_t length) { md5_feed(&hash_md5, data, length); }
void hash_md5_end(uint8_t *digest) { md5_finish(digest, &hash_md5); }

// In function-mask bit order.
const hash_function_entry hash_functions[HASH_FUNCTION_COUNT] =
{
	{ "crc",  'c',  4, hash_crc_begin,  hash_crc_buffer,  hash_crc_end  },
	{ "sha1", 's', 20, hash_sha1_begin, hash_sha1_buffer, hash_sha1_end },
	{ "md5",  'm', 16, hash_md5_begin,  hash_md5_buffer,  hash_md5_end  }
};

// Indexed by the HASHFLAG_ values. Both texts are four characters long, which
// hash_data_check_syntax relies on when it steps over them.
const char *const hash_flag_text[] = { "$ND$", "$BD$" };

const char hash_digits[] = "0123456789abcdef";

// The table row for the lowest set bit, or null.
const hash_function_entry *hash_lookup(unsigned function)
{
	for (int i = 0; i < HASH_FUNCTION_COUNT; i++)
		if (function & (1u << i))
			return &hash_functions[i];
	return nullptr;
}

// Bits above the three known functions pass through here, but the loops over the table never test
// them.
unsigned hash_mask(unsigned functions)
{
	return (functions == 0) ? unsigned(HASHFN_ALL) : functions;
}

// Gives 0 to 15 for a digit of either case and -1 for anything else, the string terminator
// included, so parsers stop there without reading past the end.
int hash_hex_value(char c)
{
	if (c >= '0' && c <= '9') return c - '0';
	if (c >= 'a' && c <= 'f') return c - 'a' + 10;
	if (c >= 'A' && c <= 'F') return c - 'A' + 10;
	return -1;
}

char hash_lower(char c)
{
	return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Returns the offset of the first digit, just after the colon. A found item gives at least 2,
// which leaves 0 free to mean absent. A digit "c" is not mistaken for the CRC key, since in a
// well-formed string no colon follows a digit.
int hash_find(const char *data, const hash_function_entry *fn)
{
	if (data == nullptr || fn == nullptr)
		return 0;
	const char key[3] = { fn->letter, ':', 0 };
	const char *found = strstr(data, key);
	return found ? int(found - data) + 2 : 0;
}

// Writes letter, ":", digits and "#" (no terminator); returns the length.
int hash_format_item(char *dst, const hash_function_entry *fn, const uint8_t *bytes)
{
	char *p = dst;
	*p++ = fn->letter;
	*p++ = ':';
	for (int i = 0; i < fn->size; i++)
	{
		*p++ = hash_digits[bytes[i] >> 4];
		*p++ = hash_digits[bytes[i] & 15];
	}
	*p++ = '#';
	return int(p - dst);
}

} // anonymous namespace

void hash_data_compute(char *dst, const void *data, uint32_t length, unsigned functions)
{
	const uint8_t *src = static_cast<const uint8_t *>(data);
	functions = hash_mask(functions);
	// The destination is cleared before the source is read, so the two must not overlap. All three
	// items take 11 + 43 + 35 = 89 characters, well within the buffer.
	memset(dst, 0, HASH_BUF_SIZE);

	char *p = dst;
	for (int i = 0; i < HASH_FUNCTION_COUNT; i++)
	{
		if (!(functions & (1u << i)))
			continue;
		const hash_function_entry &fn = hash_functions[i];
		uint8_t digest[HASH_MAX_DIGEST];
		fn.begin();
		fn.buffer(src, length);
		fn.end(digest);
		p += hash_format_item(p, &fn, digest);
	}
	*p = 0;
}

void hash_data_reset(char *dst)
{
	memset(dst, 0, HASH_BUF_SIZE);
}

void hash_data_assign(char *dst, const char *src)
{
	strcpy(dst, src);
}

unsigned hash_data_function_mask(const char *data)
{
	unsigned mask = 0;
	if (data == nullptr)
		return 0;
	for (int i = 0; i < HASH_FUNCTION_COUNT; i++)
		if (hash_find(data, &hash_functions[i]) != 0)
			mask |= 1u << i;
	return mask;
}

int hash_data_find_checksum(const char *data, unsigned function)
{
	return hash_find(data, hash_lookup(function));
}

int hash_data_has_flag(const char *data, int flag)
{
	// Rejects values outside hash_flag_text before they are used as an index.
	if (data == nullptr || flag < 0 || flag > HASHFLAG_BAD_DUMP)
		return 0;
	return strstr(data, hash_flag_text[flag]) != nullptr;
}

int hash_data_get_bytes(const char *data, unsigned function, uint8_t *bytes)
{
	const hash_function_entry *fn = hash_lookup(function);
	int offs = hash_find(data, fn);
	// Tested before the null buffer, so the size query also gives 0 when the function is absent.
	if (offs == 0)
		return 0;
	if (bytes == nullptr)
		return fn->size;

	const char *p = data + offs;
	for (int i = 0; i < fn->size; i++)
	{
		int hi = hash_hex_value(p[2 * i]);
		// The second digit is read only if the first was valid; a string that ends early is
		// therefore not read beyond its terminator.
		int lo = (hi < 0) ? -1 : hash_hex_value(p[2 * i + 1]);
		if (lo < 0)
		{
			// Clears bytes already decoded, so the caller never sees half a digest.
			memset(bytes, 0, fn->size);
			return 2;
		}
		bytes[i] = uint8_t((hi << 4) | lo);
	}
	// Reached only after every digit was valid, so this position is at most the terminator. A
	// digit here means the item is too long.
	if (p[2 * fn->size] != '#')
	{
		memset(bytes, 0, fn->size);
		return 2;
	}
	return 1;
}

int hash_data_get_digits(const char *data, unsigned function, char *text)
{
	const hash_function_entry *fn = hash_lookup(function);
	int offs = hash_find(data, fn);
	if (offs == 0)
		return 0;
	int digits = 2 * fn->size;
	// The extra character is the terminator that the copy writes.
	if (text == nullptr)
		return digits + 1;

	const char *p = data + offs;
	int i;
	for (i = 0; i < digits; i++)
		if (hash_hex_value(p[i]) < 0)
			break;
	// Checking the whole item before copying means text receives either the real digits or a full
	// row of zeros, with the same length both ways.
	if (i < digits || p[digits] != '#')
	{
		memset(text, '0', digits);
		text[digits] = 0;
		return 2;
	}
	for (i = 0; i < digits; i++)
		text[i] = hash_lower(p[i]);
	text[digits] = 0;
	return 1;
}

int hash_data_put_bytes(char *data, unsigned function, const uint8_t *bytes)
{
	const hash_function_entry *fn = hash_lookup(function);
	if (fn == nullptr)
		return 0;
	// Letter, colon and "#" add three characters to the digits: 43 for SHA-1.
	int itemlen = 2 * fn->size + 3;
	int len = int(strnlen(data, HASH_BUF_SIZE));
	int offs = hash_find(data, fn);

	if (offs != 0)
	{
		// Steps back from the first digit to the item's letter, so the whole item is rewritten.
		int start = offs - 2;
		// Equality is refused too, because the terminator needs one more character.
		if (start + itemlen >= HASH_BUF_SIZE)
			return 0;
		hash_format_item(data + start, fn, bytes);
		// Needed when the old item was cut short at the end of the string. With "c:12" the length
		// is 4 and the new item ends at 11, so a new terminator goes there; otherwise the existing
		// one still stands.
		if (start + itemlen > len)
			data[start + itemlen] = 0;
		return 2;
	}

	if (len + itemlen >= HASH_BUF_SIZE)
		return 0;
	hash_format_item(data + len, fn, bytes);
	data[len + itemlen] = 0;
	return 1;
}

int hash_data_put_digits(char *data, unsigned function, const char *text)
{
	const hash_function_entry *fn = hash_lookup(function);
	if (fn == nullptr)
		return 0;
	// Decoding into a local array first keeps the string untouched if a later digit is bad. The
	// stored digits come out in lower case, whatever the case of the text.
	uint8_t bytes[HASH_MAX_DIGEST];
	for (int i = 0; i < fn->size; i++)
	{
		int hi = hash_hex_value(text[2 * i]);
		int lo = (hi < 0) ? -1 : hash_hex_value(text[2 * i + 1]);
		if (lo < 0)
			return 2;
		bytes[i] = uint8_t((hi << 4) | lo);
	}
	return hash_data_put_bytes(data, function, bytes);
}

// Compares digits without regard to case and ignores the flags. One differing function decides the
// result at once, even if another matched. For example, a string with CRC and SHA-1 against one
// with the same CRC alone gives 2.
int hash_data_compare(const char *a, const char *b, unsigned functions)
{
	functions = hash_mask(functions);
	bool matched = false, incomplete = false;

	for (int i = 0; i < HASH_FUNCTION_COUNT; i++)
	{
		if (!(functions & (1u << i)))
			continue;
		const hash_function_entry *fn = &hash_functions[i];
		int offa = hash_find(a, fn);
		int offb = hash_find(b, fn);
		if (offa != 0 && offb != 0)
		{
			const char *pa = a + offa, *pb = b + offb;
			// A terminator in the first string ends the comparison as different; one in the second
			// differs from the digit opposite it, so neither string is read past its end.
			for (int j = 0; j < 2 * fn->size; j++)
				if (pa[j] == 0 || hash_lower(pa[j]) != hash_lower(pb[j]))
					return 0;
			matched = true;
		}
		else if (offa != 0 || offb != 0)
			incomplete = true;
	}
	// Without a shared function there is no evidence of equality, so two empty strings also count
	// as different.
	if (!matched)
		return 0;
	return incomplete ? 2 : 1;
}

// The caller supplies the buffer. All three items need 13 + 46 + 37 characters, two spaces and a
// terminator: 99 in all.
void hash_data_describe(const char *data, unsigned functions, char *text)
{
	functions = hash_mask(functions);
	char *p = text;
	*p = 0;

	for (int i = 0; i < HASH_FUNCTION_COUNT; i++)
	{
		if (!(functions & (1u << i)))
			continue;
		const hash_function_entry *fn = &hash_functions[i];
		if (hash_find(data, fn) == 0)
			continue;
		if (p != text)
			*p++ = ' ';
		for (const char *n = fn->name; *n != 0; n++)
			*p++ = (*n >= 'a' && *n <= 'z') ? char(*n - 'a' + 'A') : *n;
		*p++ = '(';
		// Writes a terminator after the digits, which the closing parenthesis then replaces. A
		// malformed item yields zeros of the same length, so the advance below holds for it as
		// well.
		hash_data_get_digits(data, 1u << i, p);
		p += 2 * fn->size;
		*p++ = ')';
		*p = 0;
	}
}

// Walks the string item by item and accepts flags and checksums in any order. An empty string
// passes, having no item to fail.
int hash_data_check_syntax(const char *data)
{
	if (data == nullptr)
		return 0;

	const char *p = data;
	while (*p != 0)
	{
		if (*p == '$')
		{
			// A flag cut off by the end of the string matches neither text, so the step of four
			// cannot jump over the terminator.
			if (strncmp(p, hash_flag_text[HASHFLAG_NO_DUMP], 4) != 0 && strncmp(p, hash_flag_text[HASHFLAG_BAD_DUMP], 4) != 0)
				return 0;
			p += 4;
			continue;
		}

		const hash_function_entry *fn = nullptr;
		for (const auto &entry : hash_functions)
			if (entry.letter == *p)
				fn = &entry;
		if (fn == nullptr || p[1] != ':')
			return 0;
		p += 2;

		int count = 0;
		while (*p != '#')
		{
			// Stops at a digit beyond the function's full count and at any other character,
			// including the terminator of an item without "#".
			if (count == 2 * fn->size || hash_hex_value(*p) < 0)
				return 0;
			count++;
			p++;
		}
		p++;
	}
	return 1;
}

const char *hash_function_text(unsigned function)
{
	const hash_function_entry *fn = hash_lookup(function);
	return fn ? fn->name : nullptr;
}
