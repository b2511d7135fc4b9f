// tokenize.h - the token word of every token array: machine configurations,
// address maps and input ports.
//
// A word is pointer-sized. It holds either an integer or one pointer (text,
// data, token array or routine). Integer operands live in the low 32 bits,
// each operand a field at a fixed shift and width (token_field builds one,
// token_get_field reads it back) exactly as on a 32-bit host; the upper half
// of an integer word is always zero. The type of a token is bits 0-7 of its
// first word.
//
// Words that hold a routine are not constant expressions (the cast is a
// reinterpret_cast), so arrays naming routines are initialised before main.
#pragma once

#include <cstddef>
#include <cstdint>

union generic_token
{
	uintptr_t   i;          // integer word; operands in bits 0-31
	const char *stringptr;  // text
	const void *voidptr;    // data, records, other token arrays
	void      (*genfunc)(); // routine, cast back by the reader

	constexpr generic_token() : i(0) {}
	constexpr generic_token(uint32_t value) : i(value) {}
	constexpr generic_token(std::nullptr_t) : i(0) {}
	constexpr generic_token(const char *text) : stringptr(text) {}
	constexpr generic_token(const void *data) : voidptr(data) {}
	template<class R, class... A>
	generic_token(R (*routine)(A...)) : genfunc(reinterpret_cast<void (*)()>(routine)) {}
};

static_assert(sizeof(generic_token) == sizeof(void *), "token words are pointer-sized");

typedef generic_token machine_config_token;
typedef generic_token addrmap_token;
typedef generic_token input_port_token;

/* ----- building words ----- */

// value placed in a field of `bits` bits at `shift` of a 32-bit word
constexpr uint32_t token_field(uint32_t value, int shift, int bits)
{
	return (bits >= 32 ? value : (value & ((uint32_t(1) << bits) - 1))) << shift;
}

// A 32-bit value split over two words: bits 0-23 in bits 8-31 of the type
// word, bits 24-31 in bits 0-7 of the next word.
constexpr uint32_t token_split32_first(uint32_t type, uint32_t value)
{
	return token_field(type, 0, 8) | (value << 8);
}
constexpr uint32_t token_split32_second(uint32_t value)
{
	return value >> 24;
}

#define TOKEN_UINT32(value)         generic_token(uint32_t(value))
#define TOKEN_PTR(pointer)          generic_token(static_cast<const void *>(pointer))
#define TOKEN_STRING(text)          generic_token(static_cast<const char *>(text))
#define TOKEN_ROUTINE(routine)      generic_token(routine)

/* ----- reading words ----- */

constexpr uint32_t token_low32(const generic_token &token)
{
	return uint32_t(token.i);
}

constexpr uint32_t token_type(const generic_token &token)
{
	return uint32_t(token.i) & 0xff;
}

// field of `bits` bits at `shift` of the word's low 32 bits
constexpr uint32_t token_get_field(const generic_token &token, int shift, int bits)
{
	const uint32_t word = uint32_t(token.i) >> shift;
	return bits >= 32 ? word : (word & ((uint32_t(1) << bits) - 1));
}

// signed form of token_get_field
constexpr int32_t token_get_field_signed(const generic_token &token, int shift, int bits)
{
	const uint32_t raw = token_get_field(token, shift, bits);
	const uint32_t sign = uint32_t(1) << (bits - 1);
	return bits >= 32 ? int32_t(raw) : int32_t((raw ^ sign) - sign);
}

// The 32-bit value split over a type word and the next word.
constexpr uint32_t token_get_split32(const generic_token *tokens)
{
	return (token_low32(tokens[0]) >> 8) | ((token_low32(tokens[1]) & 0xff) << 24);
}

// The 64-bit value formed from the low 32 bits of two words, low word first.
constexpr uint64_t token_get_uint64_pair(const generic_token *tokens)
{
	return uint64_t(token_low32(tokens[0])) | (uint64_t(token_low32(tokens[1])) << 32);
}

template<class F>
inline F token_get_routine(const generic_token &token)
{
	return reinterpret_cast<F>(token.genfunc);
}

static_assert(token_split32_first(3, 0x12345678) == 0x34567803, "split clock, first word");
static_assert(token_split32_second(0x12345678) == 0x12, "split clock, second word");
static_assert(token_field(0xabc, 12, 12) == 0xabc000, "field placement");
