// hash.h - hash strings: the text form of a file's checksums.
//
// A hash string is a sequence of items with nothing between them:
//   "c:" 8 digits "#"    CRC-32
//   "s:" 40 digits "#"   SHA-1
//   "m:" 32 digits "#"   MD5
//   "$ND$"               no good dump known
//   "$BD$"               the known dump is bad
// Computed strings use lower-case digits; readers accept either case.
// Strings live in buffers of HASH_BUF_SIZE characters.
//
// Operations taking one function use the lowest set bit of the value;
// operations taking a mask treat 0 as all three functions.
#pragma once

#include <cstdint>

constexpr int HASH_BUF_SIZE = 256;
typedef char hash_data_string[HASH_BUF_SIZE];

enum : unsigned
{
	HASHFN_CRC32 = 1 << 0,
	HASHFN_SHA1  = 1 << 1,
	HASHFN_MD5   = 1 << 2,
	HASHFN_ALL   = HASHFN_CRC32 | HASHFN_SHA1 | HASHFN_MD5
};

enum
{
	HASHFLAG_NO_DUMP  = 0,   // "$ND$"
	HASHFLAG_BAD_DUMP = 1    // "$BD$"
};

// Clears the whole buffer, then appends the items of the selected functions
// in the order CRC, SHA-1, MD5. Uses process-wide contexts: one at a time.
void hash_data_compute(char *dst, const void *data, uint32_t length, unsigned functions);

void hash_data_reset(char *dst);
void hash_data_assign(char *dst, const char *src);

// Functions present; 0 for a null string.
unsigned hash_data_function_mask(const char *data);
// Offset of the function's first digit, or 0 when absent.
int hash_data_find_checksum(const char *data, unsigned function);
// 1 when the flag's text occurs in the string.
int hash_data_has_flag(const char *data, int flag);

// 0 absent; with null bytes the digest size; 1 parsed; 2 malformed (bytes zeroed).
int hash_data_get_bytes(const char *data, unsigned function, uint8_t *bytes);
// 0 absent; with null text 2 x size + 1; 1 copied in lower case;
// 2 malformed (the text is all "0").
int hash_data_get_digits(const char *data, unsigned function, char *text);

// Replaces the function's item in place (2) or appends it (1). Leaves the
// string alone and returns 0 when the item would not fit in the buffer.
int hash_data_put_bytes(char *data, unsigned function, const uint8_t *bytes);
// As hash_data_put_bytes from hexadecimal text; text that is not 2 x size
// hexadecimal digits leaves the string unchanged and gives 2.
int hash_data_put_digits(char *data, unsigned function, const char *text);

// 0 different (or nothing in common), 1 equal, 2 equal on the common
// functions but some function is present in only one string.
int hash_data_compare(const char *a, const char *b, unsigned functions);

// "CRC(...) SHA1(...) MD5(...)" for the functions present.
void hash_data_describe(const char *data, unsigned functions, char *text);

// 1 well formed, 0 not (a null string is not).
int hash_data_check_syntax(const char *data);

// "crc", "sha1" or "md5" for the lowest set bit; null for no known function.
const char *hash_function_text(unsigned function);
