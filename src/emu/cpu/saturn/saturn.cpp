// saturn.cpp - the Saturn core: nibble fetches, the field primitives, the
// decoding tree and the execute loop with interrupts and sleep.
//
// An instruction is decoded one nibble at a time, each group reading as
// many nibbles as it needs. Opcode nibbles come through the decrypted
// pointer of the program space's direct region, operand nibbles through its
// raw pointer; only outside the direct range does a fetch reach the space's
// accessors. Cycles are charged as they happen: there is no table.
#include "emu/cpu/saturn/saturn.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/saturn/saturndasm.h"
#include "emu/debug/debugcpu.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <cstddef>
#include <cstdio>
#include <initializer_list>

namespace {

using state = saturn_cpustate;

// Runs Saturn instructions on registers kept as arrays of sixteen nibbles, lowest first, with
// R0-R4 at indexes 0-4 and A-D at 5-8. The execute loop calls execute_one, whose op_ decoders read
// further nibbles and hand a register and a field to primitives that change registers, carry and
// the cycle count. Tests leave their result in carry, and goyes then branches on it, so that order
// matters. Input lines only mark an interrupt as pending or end sleep; the jump to the handler
// happens between instructions. saturn_init must run first, as it fills the device, space and
// callback pointers.
constexpr int REG_A = 5, REG_B = 6, REG_C = 7, REG_D = 8;
constexpr uint32_t ADDR_MASK = 0xfffff;
// Both bits are sticky: instructions here set them, and among the instructions only HST=0 n clears
// them.
constexpr uint8_t HST_XM = 1, HST_SB = 2;

// Register pairs of the two-register instructions: first, second.
constexpr int pair_first[8] = { REG_A, REG_B, REG_C, REG_D, REG_B, REG_C, REG_A, REG_C };
// Entry i + 4 is entry i reversed: 1 is B,C and 5 is C,B. The decoders rely on this to reach both
// directions of a pair, so the two tables must be changed together.
constexpr int pair_second[8] = { REG_B, REG_C, REG_A, REG_C, REG_A, REG_B, REG_C, REG_D };

inline state *get_safe_token(running_device *device)
{
	return static_cast<state *>(cpu_get_context(device));
}

/* ----- the logged checks ----- */

// Each kind of message is logged the first time it is met: a program that
// runs through unmapped memory meets the same check at every nibble.
inline bool first_time(state *s, const char *kind)
{
	return log_once_text_first(s->logged, kind);
}

// Logs and returns, so execution goes on and the caller must itself bring the bad value into
// range. The text serves as the kind, so checks that share a text, such as the nibble range
// checks, share one message.
__attribute__((noinline, cold)) void check_failed(state *s, const char *text, int line)
{
	if (!first_time(s, text))
		return;
	logerror("SATURN '%s' assertion failed: %s at %s:%i, pc=%05x\n", dynstr_text(&s->device->tag), text,
	         "src/emu/cpu/saturn/saturn.cpp", line, unsigned(s->pc));
}
// The line reported is that of the check, not of check_failed, because __LINE__ expands where the
// macro is used. The do-while wrapper makes it a single statement, usable under an if without
// braces.
#define SATURN_CHECK(s, ok, text) \
	do \
	{ \
		if (__builtin_expect(!(ok), 0)) \
			check_failed(s, text, __LINE__); \
	} while (0)

// Takes exactly the nibbles read so far, three to six of them, first to last. The instruction is
// then dropped, and decoding resumes at the nibble after those already read.
__attribute__((noinline, cold)) void invalid(state *s, std::initializer_list<int> nibbles)
{
	unsigned n[6] = {};
	size_t count = 0;
	for (int v : nibbles)
		n[count++] = unsigned(v);
	// one kind for each length, three to six nibbles
	static const char *const lengths[4] = { "invalid opcode 3", "invalid opcode 4", "invalid opcode 5", "invalid opcode 6" };
	if (!first_time(s, lengths[(count - 3) & 3]))
		return;
	// The fetches have moved pc past the listed nibbles, so going back by their number gives the
	// start of the instruction. The mask handles the wrap: pc 00002 less 3 is fffff.
	const unsigned at = (s->pc - uint32_t(count)) & ADDR_MASK;
	const char *tag = dynstr_text(&s->device->tag);
	switch (count)
	{
		case 3: logerror("SATURN '%s' invalid opcode %x%x%x at %05x\n", tag, n[0], n[1], n[2], at); break;
		case 4: logerror("SATURN '%s' invalid opcode %x%x%x%x at %05x\n", tag, n[0], n[1], n[2], n[3], at); break;
		case 5: logerror("SATURN '%s' invalid opcode %x%x%x%x%x at %05x\n", tag, n[0], n[1], n[2], n[3], n[4], at); break;
		default:
			logerror("SATURN '%s' invalid opcode %x%x%x%x%x%x at %05x\n", tag, n[0], n[1], n[2], n[3], n[4], n[5], at);
			break;
	}
}

// A field that leaves the register is logged and cut to what lies inside
// it, so that no operation reaches past the register file.
struct field
{
	int begin, count;
};
// begin is limited first, because the room left for count depends on it. A field of 14,5 becomes
// 14,2, and a begin above 16 becomes 16 with a count of 0. The primitives loop over the returned
// field and never over their own arguments.
inline field checked(state *s, int begin, int count)
{
	if (__builtin_expect(begin >= 0 && count >= 0 && begin + count <= 16, 1))
		return { begin, count };
	check_failed(s, "begin>=0 && count>=0 && begin+count<=16", __LINE__);
	begin = begin < 0 ? 0 : begin > 16 ? 16 : begin;
	count = count < 0 ? 0 : count > 16 - begin ? 16 - begin : count;
	return { begin, count };
}

/* ----- nibbles of the instruction stream and of memory ----- */

// Opcode nibbles: -1 for a byte above 15, which selects nothing.
inline int fetch_op(state *s)
{
	const uint32_t v = direct_read_decrypted_byte(s->program, s->pc);
	s->pc = (s->pc + 1) & ADDR_MASK;
	s->icount -= 3;
	// The nibble has already been passed and paid for, so a bad one still uses up time and the
	// execute loop cannot hang on it. A switch on -1 matches no case, while callers that use the
	// result as an index or a shift test for a negative value first.
	if (__builtin_expect(v > 15, 0))
	{
		check_failed(s, "data<0x10", __LINE__);
		return -1;
	}
	return int(v);
}

// Operand nibbles: a byte above 15 is logged and its low four bits taken.
inline uint32_t fetch_arg(state *s)
{
	const uint32_t v = direct_read_raw_byte(s->program, s->pc);
	s->pc = (s->pc + 1) & ADDR_MASK;
	s->icount -= 3;
	SATURN_CHECK(s, v < 0x10, "data<0x10");
	return v & 0xf;
}

// n operand nibbles, least significant first.
inline uint32_t fetch_args(state *s, int n)
{
	// Nibbles 3, 2, 1 in the stream make 0x123. Five nibbles, a full address, are the largest
	// request made here.
	uint32_t v = 0;
	for (int i = 0; i < n; i++)
		v |= fetch_arg(s) << (4 * i);
	return v;
}

inline uint32_t read_nibble(state *s, uint32_t address)
{
	// The 3 cycles charged here are part of the 5 a loaded nibble costs; load_nibbles adds the
	// other 2.
	const uint32_t v = memory_read_byte_8le(s->program, address & ADDR_MASK);
	s->icount -= 3;
	SATURN_CHECK(s, v < 0x10, "data<0x10");
	return v & 0xf;
}

// A nibble a data load or PC=(A)/(C) reads, shown to the checksum.
inline uint32_t read_crc_nibble(state *s, uint32_t address)
{
	// Masked before use so that the checksum hook is given the wrapped address, the same one that
	// is read.
	address &= ADDR_MASK;
	const uint32_t v = read_nibble(s, address);
	if (s->config != nullptr && s->config->crc != nullptr)
		s->config->crc(s->device, int(address), int(v));
	return v;
}

/* ----- register views ----- */

inline uint32_t a_field(const state *s, int r)
{
	// The five lowest nibbles, 20 bits, are what the core uses as an address. The shifts need each
	// stored nibble to be within 0-15, which is why the writers mask their results.
	const uint8_t *n = s->reg[r];
	return uint32_t(n[0]) | uint32_t(n[1]) << 4 | uint32_t(n[2]) << 8 | uint32_t(n[3]) << 12 | uint32_t(n[4]) << 16;
}
// Nibbles begin.. of register r from the low bits of v.
inline void set_nibbles(state *s, int r, int begin, int count, uint32_t v)
{
	for (int i = 0; i < count; i++, v >>= 4)
		s->reg[r][begin + i] = uint8_t(v & 0xf);
}
inline uint32_t get_nibbles(const state *s, int r, int begin, int count)
{
	uint32_t v = 0;
	for (int i = count - 1; i >= 0; i--)
		v = (v << 4) | s->reg[r][begin + i];
	return v;
}
inline uint64_t reg_value(const state *s, int r)
{
	uint64_t v = 0;
	for (int i = 15; i >= 0; i--)
		v = (v << 4) | s->reg[r][i];
	return v;
}
inline void set_reg_value(state *s, int r, uint64_t v)
{
	for (int i = 0; i < 16; i++, v >>= 4)
		s->reg[r][i] = uint8_t(v & 0xf);
}

inline int base(const state *s) { return s->decimal ? 10 : 16; }

/* ----- the return stack and jumps ----- */

inline void push(state *s, uint32_t value)
{
	// Runs from the deep end so that each entry is copied before it is overwritten. The stack has
	// eight levels, and a ninth push silently drops the oldest address.
	for (int i = 7; i > 0; i--)
		s->rstk[i] = s->rstk[i - 1];
	s->rstk[0] = value;
}
inline uint32_t pop(state *s)
{
	const uint32_t v = s->rstk[0];
	for (int i = 0; i < 7; i++)
		s->rstk[i] = s->rstk[i + 1];
	// Zero moves in from the deep end, so popping more often than was pushed ends up returning
	// address 0.
	s->rstk[7] = 0;
	return v;
}
inline void jump(state *s, uint32_t address, bool condition)
{
	if (condition)
	{
		// Only a taken jump costs these 10 cycles; the offset nibbles were already charged when
		// they were fetched.
		s->icount -= 10;
		s->pc = address & ADDR_MASK;
	}
}
inline void call(state *s, uint32_t address)
{
	// The return address is wherever pc stands now, so the caller must have fetched all operand
	// nibbles before this call.
	push(s, s->pc);
	s->pc = address & ADDR_MASK;
}
// A signed n-nibble offset.
inline uint32_t offset(uint32_t v, int nibbles)
{
	// Moves the sign nibble to the top of the word and shifts back arithmetically. With two
	// nibbles, 0xfe becomes -2 in 32-bit form, and the address mask applied after the addition
	// makes a backward jump come out right.
	const int bits = 4 * nibbles;
	return uint32_t(int32_t(v << (32 - bits)) >> (32 - bits));
}
// GOYES/RTNYES after a test: the two offset nibbles are read whatever the result.
inline void goyes(state *s)
{
	// The offset counts from its own first nibble, so the address is saved before the fetch. With
	// the offset at 00100 and a value of 10h the target is 00110, although pc is 00102 by then.
	const uint32_t at = s->pc;
	const uint32_t yy = fetch_args(s, 2);
	if (!s->carry)
		return;
	// An offset of zero would jump back onto the offset itself, so this encoding means return
	// instead. The stack is popped only when carry is set.
	if (yy == 0)
		s->pc = pop(s);
	else
		s->pc = (at + offset(yy, 2)) & ADDR_MASK;
}

/* ----- the field primitives (2 cycles a nibble processed) ----- */

void copy(state *s, int dest, int begin, int count, int src)
{
	const field f = checked(s, begin, count);
	for (int i = f.begin; i < f.begin + f.count; i++)
		s->reg[dest][i] = s->reg[src][i];
	s->icount -= 2 * f.count;
}
void exchange(state *s, int left, int begin, int count, int right)
{
	const field f = checked(s, begin, count);
	for (int i = f.begin; i < f.begin + f.count; i++)
	{
		const uint8_t t = s->reg[left][i];
		s->reg[left][i] = s->reg[right][i];
		s->reg[right][i] = t;
	}
	s->icount -= 2 * f.count;
}
void clear(state *s, int r, int begin, int count)
{
	const field f = checked(s, begin, count);
	for (int i = f.begin; i < f.begin + f.count; i++)
		s->reg[r][i] = 0;
	s->icount -= 2 * f.count;
}
void and_or(state *s, int dest, int begin, int count, int src, bool is_or)
{
	const field f = checked(s, begin, count);
	for (int i = f.begin; i < f.begin + f.count; i++)
		s->reg[dest][i] = uint8_t(is_or ? (s->reg[dest][i] | s->reg[src][i]) : (s->reg[dest][i] & s->reg[src][i]));
	s->icount -= 2 * f.count;
}

// A result digit outside 0..max: a nibble above 9 met decimal mode.
inline void check_digit(state *s, int t, int b)
{
	SATURN_CHECK(s, t >= 0, "t>=0");
	SATURN_CHECK(s, t < b, "t<base");
}

// kind 0: reg + right, 1: reg - right, 2: right - reg; carry out or borrow.
void add_sub(state *s, int r, int begin, int count, int right, int kind)
{
	const field f = checked(s, begin, count);
	const int b = base(s);
	// c links one digit to the next, while s->carry ends up as the carry or borrow of the highest
	// digit. An empty field leaves it 0.
	int c = 0;
	s->carry = 0;
	for (int i = f.begin; i < f.begin + f.count; i++)
	{
		// Both digits are read before the result is stored, so the doubling instructions can pass
		// the same register twice.
		const int x = s->reg[r][i], y = s->reg[right][i];
		int t;
		if (kind == 0)
		{
			// In decimal mode 7 + 5 is 12, which stores 2 and carries 1; in hex mode it stores 12
			// and carries nothing.
			t = x + y + c;
			c = t >= b;
			if (c)
				t -= b;
		}
		else
		{
			// A negative digit borrows from the next one: in hex mode 3 - 5 is -2, stored as 14
			// with a borrow of 1.
			t = (kind == 1 ? x - y : y - x) - c;
			c = t < 0;
			if (c)
				t += b;
		}
		check_digit(s, t, b);
		s->reg[r][i] = uint8_t(t & 0xf);
		s->carry = uint8_t(c);
	}
	s->icount -= 2 * f.count;
}

// Stops at the first digit that does not roll over, so time is charged per digit touched and not
// for the whole field. Hex digits f, 0 from the low end become 0, 1 after two steps.
void increment(state *s, int r, int begin, int count)
{
	const field f = checked(s, begin, count);
	const int b = base(s);
	s->carry = 0;
	for (int i = f.begin; i < f.begin + f.count; i++)
	{
		s->icount -= 2;
		const int t = s->reg[r][i] + 1;
		if (t < b)
		{
			s->reg[r][i] = uint8_t(t);
			return;
		}
		s->reg[r][i] = uint8_t((t - b) & 0xf);
	}
	// Reached only when no digit stopped the carry, that is, when the whole field rolled over. The
	// test keeps an empty field from reporting a carry.
	s->carry = f.count > 0;
}

void decrement(state *s, int r, int begin, int count)
{
	const field f = checked(s, begin, count);
	for (int i = f.begin; i < f.begin + f.count; i++)
	{
		s->icount -= 2;
		// A nonzero digit absorbs the borrow and ends the walk. A zero digit turns into 9 or f and
		// passes the borrow on.
		if (s->reg[r][i] != 0)
		{
			s->reg[r][i]--;
			s->carry = 0;
			return;
		}
		s->reg[r][i] = uint8_t(base(s) - 1);
	}
	s->carry = 1;
}

// reg + k or reg - k (k = 1-16), stopping once nothing is left to carry.
void add_sub_const(state *s, int r, int begin, int count, uint32_t k, bool subtract)
{
	const field f = checked(s, begin, count);
	SATURN_CHECK(s, count > 1 || !s->decimal, "count>1 || !cpustate->decimal");
	const int b = base(s);
	// The constant reaches 16, which needs two digits: 10h adds 0 to the first nibble and 1 to the
	// second. Carries are added to what remains of it, so rest holds both the unused part of the
	// constant and the carry.
	uint32_t rest = k;
	for (int i = f.begin; i < f.begin + f.count; i++)
	{
		const int digit = int(rest & 0xf);
		rest >>= 4;
		int t = subtract ? s->reg[r][i] - digit : s->reg[r][i] + digit;
		if (subtract ? t < 0 : t >= b)
		{
			t += subtract ? b : -b;
			// With a first nibble of f and k = 3 in hex mode, 18 becomes 2 and rest turns from 0
			// into 1, which the next nibble then receives.
			rest++;
		}
		s->reg[r][i] = uint8_t(t & 0xf);
		s->icount -= 2;
		if (rest == 0)
			break;
	}
	// Whatever is still left when the field ends did not fit. Adding 16 to a one-nibble field
	// leaves the nibble as it was and sets carry.
	s->carry = rest != 0;
}

void negate(state *s, int r, int begin, int count)
{
	const field f = checked(s, begin, count);
	const int max = base(s) - 1;
	// Adds the one of the base complement. Low zero digits stay zero and keep it moving, the first
	// nonzero digit becomes base - d, and those above become max - d. In hex mode 030 turns into
	// fd0.
	int c = 1;
	s->carry = 0;
	for (int i = f.begin; i < f.begin + f.count; i++)
	{
		const int d = s->reg[r][i];
		// Carry reports that the field was not zero, which is the borrow of 0 - field.
		if (d != 0)
			s->carry = 1;
		int t = max + c - d;
		if (t > max)
			t = 0;
		else
			c = 0;
		SATURN_CHECK(s, t >= 0, "n>=0");
		s->reg[r][i] = uint8_t(t & 0xf);
	}
	s->icount -= 2 * f.count;
}

void complement(state *s, int r, int begin, int count)
{
	const field f = checked(s, begin, count);
	// Each digit is handled alone, with no carry between them: 3 becomes 6 in decimal mode and c
	// in hex mode.
	const int max = base(s) - 1;
	for (int i = f.begin; i < f.begin + f.count; i++)
		s->reg[r][i] = uint8_t((max - s->reg[r][i]) & 0xf);
	s->carry = 0;
	s->icount -= 2 * f.count;
}

void shift_left(state *s, int r, int begin, int count)
{
	const field f = checked(s, begin, count);
	// An empty field has no top nibble, and the index below would fall just outside it.
	if (f.count == 0)
		return;
	uint8_t *n = s->reg[r];
	if (n[f.begin + f.count - 1] != 0)
		s->hst |= HST_SB;
	// Works from the top down, as going upward would spread the lowest nibble over the whole
	// field.
	for (int i = f.begin + f.count - 1; i > f.begin; i--)
		n[i] = n[i - 1];
	n[f.begin] = 0;
	s->icount -= 2 * f.count;
}

void shift_right(state *s, int r, int begin, int count)
{
	const field f = checked(s, begin, count);
	if (f.count == 0)
		return;
	uint8_t *n = s->reg[r];
	// The lost nibble has to be examined before the move overwrites it.
	if (n[f.begin] != 0)
		s->hst |= HST_SB;
	for (int i = f.begin; i < f.begin + f.count - 1; i++)
		n[i] = n[i + 1];
	n[f.begin + f.count - 1] = 0;
	s->icount -= 2 * f.count;
}

void shift_right_bit(state *s, int r, int begin, int count)
{
	const field f = checked(s, begin, count);
	uint32_t out = 0;
	for (int i = f.begin + f.count - 1; i >= f.begin; i--)
	{
		// The bit dropped from the nibble above enters here as 16 and becomes 8 after the halving.
		// For 30h the upper nibble gives 1 with one bit out, and the lower gives 16 / 2 = 8, hence
		// 18h.
		const uint32_t t = out * 16 + s->reg[r][i];
		s->reg[r][i] = uint8_t(t >> 1);
		out = t & 1;
	}
	if (out)
		s->hst |= HST_SB;
	s->icount -= 2 * f.count + 2;
}

/* ----- memory transfers (5 cycles a nibble) ----- */

void store_nibbles(state *s, int r, int begin, int count, int pointer)
{
	const field f = checked(s, begin, count);
	for (int i = 0; i < f.count; i++)
	{
		// The lowest nibble of the field goes to the address in the pointer, whatever the field's
		// position in the register, and a transfer may wrap from fffff to 00000. The pointer
		// itself is not changed.
		const uint32_t address = (s->d[pointer] + uint32_t(i)) & ADDR_MASK;
		s->icount -= 3;
		memory_write_byte_8le(s->program, address, s->reg[r][f.begin + i]);
		s->icount -= 2;
	}
}

void load_nibbles(state *s, int r, int begin, int count, int pointer)
{
	const field f = checked(s, begin, count);
	for (int i = 0; i < f.count; i++)
	{
		// Goes through read_crc_nibble so that data loads reach the checksum hook, unlike stores
		// and instruction fetches.
		s->reg[r][f.begin + i] = uint8_t(read_crc_nibble(s, s->d[pointer] + uint32_t(i)));
		s->icount -= 2;
	}
}

/* ----- fields ----- */

// The field of code f (0-7, 15 A); false for 8-14.
inline bool field_of(const state *s, int f, int &begin, int &count)
{
	// The -1 entries are placeholders for codes 0 and 1, whose extent depends on P: with P = 4,
	// code 0 is nibble 4 alone and code 1 is nibbles 0-4. Callers must rule out a negative code
	// first, since it would pass the range test and index before the tables.
	static constexpr int8_t begins[8] = { -1, 0, 2, 0, 15, 3, 0, 0 };
	static constexpr int8_t counts[8] = { 1, -1, 1, 3, 1, 12, 2, 16 };
	if (f == 15)
	{
		begin = 0;
		count = 5;
		return true;
	}
	if (f > 7)
		return false;
	begin = f == 0 ? s->p : begins[f];
	count = f == 1 ? s->p + 1 : counts[f];
	return true;
}

/* ----- the instruction groups ----- */

// Groups A/C (arith, column 0) and their second column (D, A with f >= 8).
void group_a(state *s, int x, int begin, int count, bool second)
{
	if (!second)
	{
		// Four blocks of four: add a pair, double a register, add a reversed pair, decrement. For
		// x = 8 the index is 4, so B = B + A, the counterpart of A = A + B at x = 0.
		if (x < 4)
			add_sub(s, pair_first[x], begin, count, pair_second[x], 0);
		else if (x < 8)
			add_sub(s, REG_A + x - 4, begin, count, REG_A + x - 4, 0);
		else if (x < 12)
			add_sub(s, pair_first[x - 4], begin, count, pair_second[x - 4], 0);
		else
			decrement(s, REG_A + x - 12, begin, count);
	}
	else
	{
		// Clear, copy, copy the other way, exchange. The copies store into the second register of
		// the pair: x = 4 is A = B and x = 8 is B = A.
		if (x < 4)
			clear(s, REG_A + x, begin, count);
		else if (x < 8)
			copy(s, pair_second[x], begin, count, pair_first[x]);
		else if (x < 12)
			copy(s, pair_second[x - 8], begin, count, pair_first[x - 8]);
		else
			exchange(s, pair_first[x - 12], begin, count, pair_second[x - 12]);
	}
}

// Groups B/E and their second column (F, B with f >= 8).
void group_b(state *s, int x, int begin, int count, bool second)
{
	if (!second)
	{
		// Subtract a pair, increment, subtract a reversed pair, then subtract with the operands
		// turned round. So x = 0 is A = A - B, x = 8 is B = B - A and x = 12 is A = B - A.
		if (x < 4)
			add_sub(s, pair_first[x], begin, count, pair_second[x], 1);
		else if (x < 8)
			increment(s, REG_A + x - 4, begin, count);
		else if (x < 12)
			add_sub(s, pair_first[x - 4], begin, count, pair_second[x - 4], 1);
		else
			add_sub(s, pair_first[x - 12], begin, count, pair_second[x - 12], 2);
	}
	else
	{
		// The low two bits of x name the register and the high two the operation, in each of the
		// four cases.
		const int r = REG_A + (x & 3);
		switch (x >> 2)
		{
			case 0: shift_left(s, r, begin, count); break;
			case 1: shift_right(s, r, begin, count); break;
			case 2: negate(s, r, begin, count); break;
			default: complement(s, r, begin, count); break;
		}
	}
}

// The register tests of 8A (second clear) and 8B, then GOYES/RTNYES.
void test(state *s, int x, int begin, int count, bool second)
{
	const field f = checked(s, begin, count);
	// The zero tests involve one register, which the low bits of x name directly; all other tests
	// take a pair. right is set for the zero tests as well but is not looked at there.
	const int left = second || x < 8 ? pair_first[x & 3] : REG_A + (x & 3);
	const int right = pair_second[x & 3];
	const uint8_t *l = s->reg[left], *r = s->reg[right];
	bool result;
	if (!second)
	{
		// equal, not equal, zero, not zero: scanned upward
		const bool zero = x >= 8;
		int i = f.begin;
		// Stops at the first nibble that settles the matter and charges 2 cycles for each one that
		// matched, so the time depends on the data.
		while (i < f.begin + f.count && l[i] == (zero ? 0 : r[i]))
		{
			s->icount -= 2;
			i++;
		}
		const bool all = i == f.begin + f.count;
		result = (x & 4) ? !all : all;
	}
	else
	{
		// greater, smaller, greater or equal, smaller or equal: from the top
		int i = f.begin + f.count - 1;
		// The highest nibble that differs decides the order, so the scan runs downward and skips
		// equal ones.
		while (i >= f.begin && l[i] == r[i])
		{
			s->icount -= 2;
			i--;
		}
		// No nibble differed, so the registers are equal over the field. That satisfies only the
		// "or equal" tests, which are x = 8-15.
		if (i < f.begin)
			result = x >= 8;
		else
			result = (x >> 2) == 0 || (x >> 2) == 2 ? l[i] > r[i] : l[i] < r[i];
	}
	// goyes reads carry, so the result must be stored first. It also has to be called for a failed
	// test, because it steps over the two offset nibbles.
	s->carry = result;
	goyes(s);
}

// A-field address into a register and back, a 20-bit sum with carry.
inline void set_a_field(state *s, int r, uint32_t v) { set_nibbles(s, r, 0, 5, v); }

// The first operand nibble is the count less one. Filling starts at nibble P and wraps round the
// register: with P = 14 and a count nibble of 3, nibbles 14, 15, 0 and 1 are set and the rest
// kept.
void load_constant(state *s, int r)
{
	const uint32_t n = fetch_arg(s);
	for (uint32_t i = 0; i <= n; i++)
		s->reg[r][(s->p + i) & 15] = uint8_t(fetch_arg(s));
}

void op_0(state *s)
{
	const int x = fetch_op(s);
	switch (x)
	{
		case 0x0: s->pc = pop(s); s->hst |= HST_XM; break;                              // rtnsXM
		case 0x1: s->pc = pop(s); break;                                                // RTN
		case 0x2: s->pc = pop(s); s->carry = 1; break;                                  // rtnsC
		case 0x3: s->pc = pop(s); s->carry = 0; break;                                  // rtncC
		case 0x4: s->decimal = 0; break;                                                // sethex
		case 0x5: s->decimal = 1; break;                                                // setdec
		case 0x6: push(s, a_field(s, REG_C)); break;                                    // RSTK=C
		case 0x7: set_a_field(s, REG_C, pop(s)); break;                                 // C=RSTK
		// Only the low twelve status bits take part here and in the transfers with C below; the
		// top four are kept.
		case 0x8: s->st &= 0xf000; break;                                               // clrST
		case 0x9: set_nibbles(s, REG_C, 0, 3, s->st & 0xfff); break;                    // C=ST
		case 0xa: s->st = uint16_t((s->st & 0xf000) | get_nibbles(s, REG_C, 0, 3)); break;   // ST=C
		case 0xb:                                                                       // CSTex
		{
			// Saves the nibbles of C before they are replaced, as they are still needed for the
			// status bits.
			const uint32_t c = get_nibbles(s, REG_C, 0, 3);
			set_nibbles(s, REG_C, 0, 3, s->st & 0xfff);
			s->st = uint16_t((s->st & 0xf000) | c);
			break;
		}
		case 0xc: s->p = (s->p + 1) & 15; s->carry = s->p == 0; break;                  // P=P+1
		// Carry is taken from the old P, since only 0 wraps, to 15. The increment above tests the
		// new P instead, where a wrap shows as 0.
		case 0xd: s->carry = s->p == 0; s->p = (s->p - 1) & 15; break;                  // P=P-1
		case 0xe:                                                                       // AND, OR
		{
			const int f = fetch_op(s);
			int begin, count;
			if (f < 0)
				break;
			if (!field_of(s, f, begin, count))
			{
				invalid(s, { 0, 0xe, f });
				break;
			}
			const int y = fetch_op(s);
			// The low three bits pick the pair and bit 3 picks OR. The first register of the pair
			// receives the result.
			if (y >= 0)
				and_or(s, pair_first[y & 7], begin, count, pair_second[y & 7], y >= 8);
			break;
		}
		// Clearing in_irq lets an interrupt that became pending meanwhile be taken before the next
		// instruction.
		case 0xf: s->in_irq = 0; s->pc = pop(s); break;                                 // RTI
	}
}

void op_13(state *s, int x)
{
	// The nibble is a set of switches: bit 0 picks the pointer, bit 1 makes the move an exchange,
	// bit 2 picks C over A, and bit 3 limits it to four nibbles.
	const int p = x & 1;
	const int r = (x & 4) ? REG_C : REG_A;
	uint32_t &d = s->d[p];
	if ((x & 8) == 0)
	{
		const uint32_t v = a_field(s, r);
		if (x & 2)
			set_a_field(s, r, d);
		d = v;
	}
	else
	{
		// In the short form the pointer keeps its top nibble: 12345 loaded with abcd becomes
		// 1abcd. As above, the register is read before an exchange overwrites it.
		const uint32_t v = get_nibbles(s, r, 0, 4);
		if (x & 2)
			set_nibbles(s, r, 0, 4, d & 0xffff);
		d = (d & 0xf0000) | v;
	}
}

void op_1(state *s)
{
	const int x = fetch_op(s);
	switch (x)
	{
		case 0x0: case 0x1: case 0x2:                                                   // scratch registers, W
		{
			const int y = fetch_op(s);
			if (y < 0)
				break;
			// There are five scratch registers, so 5-7 are refused. Indexes 5-7 in the register
			// array are A, B and C and must not be reached this way.
			if ((y & 7) > 4)
			{
				invalid(s, { 1, x, y });
				break;
			}
			const int scratch = y & 7, r = y >= 8 ? REG_C : REG_A;
			if (x == 0)
				copy(s, scratch, 0, 16, r);
			else if (x == 1)
				copy(s, r, 0, 16, scratch);
			else
				exchange(s, r, 0, 16, scratch);
			break;
		}
		case 0x3:
		{
			const int y = fetch_op(s);
			if (y >= 0)
				op_13(s, y);
			break;
		}
		case 0x4:                                                                       // memory, A or B field
		{
			const int y = fetch_op(s);
			if (y < 0)
				break;
			// Bit 3 selects two nibbles instead of five, bit 2 C instead of A, bit 1 a load
			// instead of a store, and bit 0 the pointer.
			const int count = (y & 8) ? 2 : 5, r = (y & 4) ? REG_C : REG_A;
			if (y & 2)
				load_nibbles(s, r, 0, count, y & 1);
			else
				store_nibbles(s, r, 0, count, y & 1);
			break;
		}
		case 0x5:                                                                       // memory, any field or n nibbles
		{
			const int y = fetch_op(s);
			if (y < 0)
				break;
			const int z = fetch_op(s);
			if (z < 0)
				break;
			int begin = 0, count = z + 1;
			// With bit 3 of y set, z is a length less one, counted from nibble 0. Otherwise it is
			// a field code, and the test against 7 comes first because field_of would accept 15 as
			// the A field.
			if ((y & 8) == 0 && (z > 7 || !field_of(s, z, begin, count)))
			{
				invalid(s, { 1, 5, y, z });
				break;
			}
			const int r = (y & 4) ? REG_C : REG_A;
			if (y & 2)
				load_nibbles(s, r, begin, count, y & 1);
			else
				store_nibbles(s, r, begin, count, y & 1);
			break;
		}
		case 0x6: case 0x7: case 0x8: case 0xc:                                         // pointer arithmetic
		{
			const int p = (x == 0x7 || x == 0xc) ? 1 : 0;
			// The operand is stored less one, so a pointer moves by 1 to 16.
			const uint32_t n = fetch_arg(s) + 1;
			if (x == 0x6 || x == 0x7)
			{
				const uint32_t sum = s->d[p] + n;
				s->carry = sum > ADDR_MASK;
				s->d[p] = sum & ADDR_MASK;
			}
			else
			{
				// The borrow must be worked out before the pointer changes, because the masked
				// result no longer shows it.
				s->carry = s->d[p] < n;
				s->d[p] = (s->d[p] - n) & ADDR_MASK;
			}
			break;
		}
		case 0x9: case 0xa: case 0xb: case 0xd: case 0xe: case 0xf:                     // pointer loads
		{
			static constexpr int widths[3] = { 2, 4, 5 };
			const int p = x >= 0xd ? 1 : 0;
			// Opcodes 9, a, b and d, e, f both map to 0, 1, 2, as d - 9 is 4 and the mask brings
			// it back to 0.
			const int nibbles = widths[(x - 9) & 3];
			const uint32_t mask = (1u << (4 * nibbles)) - 1;
			// Short loads replace only the low nibbles: 12345 loaded with the two-nibble value ab
			// becomes 123ab.
			s->d[p] = (s->d[p] & ~mask & ADDR_MASK) | fetch_args(s, nibbles);
			break;
		}
	}
}

void op_808(state *s)
{
	const int x = fetch_op(s);
	switch (x)
	{
		case 0x0:                                                                       // INTON
			s->irq_enable = 1;
			// Line changes are only acted on when they arrive, so a line raised while interrupts
			// were off has to be noticed here.
			if (s->irq_state)
				s->pending_irq = 1;
			break;
		case 0x1:                                                                       // RSI
		{
			const int z = fetch_op(s);
			if (z < 0)
				break;
			if (z != 0)
				invalid(s, { 8, 0, 8, 1, z });
			else if (s->config != nullptr && s->config->rsi != nullptr)
				s->config->rsi(s->device);
			break;
		}
		case 0x2: load_constant(s, REG_A); break;                                       // LA
		case 0x3:
			if (first_time(s, "BUSCB"))
				logerror("SATURN '%s' at %05x: BUSCB opcode not handled\n", dynstr_text(&s->device->tag),
				         unsigned((s->pc - 4) & ADDR_MASK));
			break;
		case 0x4: case 0x5: case 0x8: case 0x9:                                         // Abit=, Cbit=
		{
			const uint32_t n = fetch_arg(s);
			// The operand numbers the 16 low bits of the register, four to a nibble: bit 6 is bit
			// 2 of nibble 1.
			uint8_t &nib = s->reg[x < 8 ? REG_A : REG_C][n >> 2];
			if (x & 1)
				nib = uint8_t(nib | (1u << (n & 3)));
			else
				nib = uint8_t(nib & ~(1u << (n & 3)));
			break;
		}
		case 0x6: case 0x7: case 0xa: case 0xb:                                         // ?Abit=, ?Cbit=
		{
			const uint32_t n = fetch_arg(s);
			const uint32_t bit = (s->reg[x < 8 ? REG_A : REG_C][n >> 2] >> (n & 3)) & 1;
			// The low bit of the opcode is the value tested for, so carry means that the bit has
			// it.
			s->carry = bit == uint32_t(x & 1);
			goyes(s);
			break;
		}
		case 0xc: case 0xe:                                                             // PC=(A), PC=(C)
		{
			const uint32_t at = a_field(s, x == 0xc ? REG_A : REG_C);
			uint32_t pc = 0;
			// Reads the new pc from memory, lowest nibble first. It is an indirect jump, and its
			// five reads are shown to the checksum hook like data loads.
			for (uint32_t i = 0; i < 5; i++)
				pc |= read_crc_nibble(s, at + i) << (4 * i);
			s->pc = pc;
			break;
		}
		case 0xd:
			if (first_time(s, "BUSCD"))
				logerror("SATURN '%s' at %05x: BUSCD opcode not handled\n", dynstr_text(&s->device->tag),
				         unsigned((s->pc - 4) & ADDR_MASK));
			break;
		// Stops later line changes from becoming pending. One that is pending already stays so,
		// because the execute loop does not look at irq_enable.
		case 0xf: s->irq_enable = 0; break;                                             // INTOFF
	}
}

void op_80(state *s)
{
	const saturn_config *config = s->config;
	const int x = fetch_op(s);
	switch (x)
	{
		case 0x0: case 0x1:                                                             // OUT=CS, OUT=C
			// The first form replaces only the lowest of the three output nibbles. out is updated
			// before the hook runs and keeps the value when there is no hook.
			s->out = uint16_t(x == 0 ? (s->out & 0xff0) | s->reg[REG_C][0] : get_nibbles(s, REG_C, 0, 3));
			if (config != nullptr && config->out != nullptr)
				config->out(s->device, s->out);
			break;
		case 0x2: case 0x3:                                                             // A=IN, C=IN
			// Three nibbles have been read, so an even pc here means that the instruction began at
			// an odd address.
			if ((s->pc & 1) == 0 && first_time(s, "odd IN"))
				logerror("SATURN '%s' at %05x: reg=IN opcode at odd addresse\n", dynstr_text(&s->device->tag),
				         unsigned((s->pc - 3) & ADDR_MASK));
			// With no input hook the four nibbles read as zero; the upper twelve nibbles of the
			// register are kept.
			set_nibbles(s, x == 2 ? REG_A : REG_C, 0, 4,
			            config != nullptr && config->in != nullptr ? uint32_t(config->in(s->device)) & 0xffff : 0);
			break;
		case 0x4:                                                                       // UNCNFG
			if (config != nullptr && config->unconfig != nullptr)
				config->unconfig(s->device, int(a_field(s, REG_C)));
			break;
		case 0x5:                                                                       // CONFIG
			if (config != nullptr && config->config != nullptr)
				config->config(s->device, int(a_field(s, REG_C)));
			break;
		case 0x6:                                                                       // C=id
			set_a_field(s, REG_C, config != nullptr && config->id != nullptr ? uint32_t(config->id(s->device)) & ADDR_MASK : 0);
			break;
		// From the next pass on, the execute loop only uses up time until the wake-up line ends
		// the sleep.
		case 0x7: s->sleeping = 1; s->irq_enable = 1; break;                            // SHUTDN
		case 0x8: op_808(s); break;
		case 0x9:                                                                       // C+P+1
		{
			// The extra 1 is part of the instruction. With C = ffff0 and P = 15 the sum is
			// 100000h, so the A field becomes 0 and carry is set.
			const uint32_t sum = a_field(s, REG_C) + s->p + 1;
			s->carry = sum > ADDR_MASK;
			set_a_field(s, REG_C, sum & ADDR_MASK);
			break;
		}
		case 0xa:                                                                       // RESET
			if (config != nullptr && config->reset != nullptr)
				config->reset(s->device);
			break;
		case 0xb:                                                                       // BUSCC
			if (first_time(s, "BUSCC"))
				logerror("SATURN '%s' at %05x: BUSCB opcode not handled\n", dynstr_text(&s->device->tag),
				         unsigned((s->pc - 4) & ADDR_MASK));
			break;
		case 0xc: s->reg[REG_C][fetch_arg(s)] = uint8_t(s->p & 0xf); break;             // C=P n
		case 0xd: s->p = s->reg[REG_C][fetch_arg(s)]; break;                            // P=C n
		case 0xe:
			if (first_time(s, "SREQ?"))
				logerror("SATURN '%s' at %05x: SREQ? opcode not handled\n", dynstr_text(&s->device->tag),
				         unsigned((s->pc - 3) & ADDR_MASK));
			break;
		case 0xf:                                                                       // CPex n
		{
			// A reference, so the old nibble must be saved before P is written over it.
			uint8_t &nib = s->reg[REG_C][fetch_arg(s)];
			const uint8_t t = nib;
			nib = uint8_t(s->p & 0xf);
			s->p = t;
			break;
		}
	}
}

void op_81(state *s)
{
	const int x = fetch_op(s);
	if (x < 0)
		return;
	// Rotates by one nibble over the whole register. Nothing is lost, yet a right rotation sets
	// HST_SB when the nibble that wraps round is not zero.
	if (x < 8)                                                                          // Aslc-Dslc, Asrc-Dsrc
	{
		uint8_t *n = s->reg[REG_A + (x & 3)];
		if (x < 4)
		{
			const uint8_t top = n[15];
			for (int i = 15; i > 0; i--)
				n[i] = n[i - 1];
			n[0] = top;
		}
		else
		{
			const uint8_t bottom = n[0];
			if (bottom != 0)
				s->hst |= HST_SB;
			for (int i = 0; i < 15; i++)
				n[i] = n[i + 1];
			n[15] = bottom;
		}
		s->icount -= 32;
		return;
	}
	if (x >= 0xc)                                                                       // Asrb-Dsrb, W
	{
		shift_right_bit(s, REG_A + (x & 3), 0, 16);
		return;
	}
	if (x == 0xb)                                                                       // PC transfers
	{
		const int y = fetch_op(s);
		if (y < 0)
			return;
		if (y < 2 || y > 7)
		{
			invalid(s, { 8, 1, 0xb, y });
			return;
		}
		const int r = (y & 1) ? REG_C : REG_A;
		// Read before the register is overwritten, so that y = 6 and 7 work as exchanges. The pc
		// stored in the register is already the address of the next instruction.
		const uint32_t v = a_field(s, r);
		if (y >= 4)
			set_a_field(s, r, s->pc);
		if (y < 4 || y >= 6)
			s->pc = v;
		return;
	}
	const int f = fetch_op(s);
	if (f < 0)
		return;
	int begin, count;
	if (!field_of(s, f, begin, count))
	{
		invalid(s, { 8, 1, x, f });
		return;
	}
	const int y = fetch_op(s);
	if (y < 0)
		return;
	if (x == 0x8)                                                                       // constants
	{
		// The low two bits name the register and bit 3 means subtract, so bit 2 has to be clear.
		if ((y & 7) > 3)
		{
			invalid(s, { 8, 1, 8, f, y });
			return;
		}
		const int n = fetch_op(s);
		// The nibble holds the constant less one, giving 1 to 16. A bad constant nibble leaves the
		// register and carry untouched.
		if (n >= 0)
			add_sub_const(s, REG_A + (y & 3), begin, count, uint32_t(n) + 1, y >= 8);
	}
	else if (x == 0x9)                                                                  // Asrb over a field
	{
		if (y > 3)
			invalid(s, { 8, 1, 9, f, y });
		else
			shift_right_bit(s, REG_A + y, begin, count);
	}
	else                                                                                // scratch registers, field
	{
		if (y > 2)
		{
			invalid(s, { 8, 1, 0xa, f, y });
			return;
		}
		const int r = fetch_op(s);
		if (r < 0)
			return;
		if ((r & 7) > 4)
		{
			invalid(s, { 8, 1, 0xa, f, y, r });
			return;
		}
		// The same layout as the whole-register forms in op_1, here limited to the chosen field.
		const int scratch = r & 7, work = r >= 8 ? REG_C : REG_A;
		if (y == 0)
			copy(s, scratch, begin, count, work);
		else if (y == 1)
			copy(s, work, begin, count, scratch);
		else
			exchange(s, work, begin, count, scratch);
	}
}

void op_8(state *s)
{
	const int x = fetch_op(s);
	switch (x)
	{
		case 0x0: op_80(s); break;
		case 0x1: op_81(s); break;
		case 0x2: s->hst &= uint8_t(~fetch_arg(s)); break;                              // HST=0 n
		// The mask nibble comes before the two offset nibbles, so it must be fetched first. Carry
		// is set when none of the masked bits is on.
		case 0x3: s->carry = (s->hst & fetch_arg(s)) == 0; goyes(s); break;             // ?HST=0 n
		case 0x4: s->st &= uint16_t(~(1u << fetch_arg(s))); break;                      // ST=0 n
		case 0x5: s->st |= uint16_t(1u << fetch_arg(s)); break;                         // ST=1 n
		case 0x6: case 0x7:                                                             // ?ST=0 n, ?ST=1 n
		{
			const uint32_t bit = (s->st >> fetch_arg(s)) & 1;
			s->carry = bit == uint32_t(x & 1);
			goyes(s);
			break;
		}
		case 0x8: s->carry = s->p != fetch_arg(s); goyes(s); break;                     // ?P# n
		case 0x9: s->carry = s->p == fetch_arg(s); goyes(s); break;                     // ?P= n
		case 0xa: case 0xb:                                                             // A-field tests
		{
			const int y = fetch_op(s);
			if (y >= 0)
				test(s, y, 0, 5, x == 0xb);
			break;
		}
		case 0xc: case 0xe:                                                             // GOLONG, GOSUBL
		{
			// The two long forms count from different places: GOLONG from the first offset nibble,
			// GOSUBL from the nibble after the last. With the offset at 01000 and a value of 0010h
			// they reach 01010 and 01014.
			const uint32_t at = s->pc;
			const uint32_t yyyy = offset(fetch_args(s, 4), 4);
			if (x == 0xc)
				jump(s, at + yyyy, true);
			else
				call(s, s->pc + yyyy);
			break;
		}
		case 0xd: jump(s, fetch_args(s, 5), true); break;                               // GOVLNG
		case 0xf: { const uint32_t a = fetch_args(s, 5); call(s, a); break; }           // GOSBVL
	}
}

// One instruction from its first nibble.
void execute_one(state *s)
{
	const int first = fetch_op(s);
	switch (first)
	{
		case 0x0: op_0(s); break;
		case 0x1: op_1(s); break;
		case 0x2: s->p = uint8_t(fetch_arg(s)); break;                                  // P= n
		case 0x3: load_constant(s, REG_C); break;                                       // LC
		case 0x4: case 0x5:                                                             // goC, gonC
		{
			// The offset counts from its first nibble, as in goyes, and zero again means return.
			// The nibbles are read even when the branch is not taken, or they would be run as
			// opcodes.
			const uint32_t at = s->pc;
			const uint32_t yy = fetch_args(s, 2);
			const bool taken = first == 4 ? s->carry != 0 : s->carry == 0;
			if (yy == 0)
			{
				if (taken)
					s->pc = pop(s);
			}
			else
				jump(s, at + offset(yy, 2), taken);
			break;
		}
		case 0x6:                                                                       // goto
		{
			const uint32_t at = s->pc;
			jump(s, at + offset(fetch_args(s, 3), 3), true);
			break;
		}
		case 0x7:                                                                       // gosub
		{
			// Fetched in a statement of its own so that pc, read on the next line, has certainly
			// passed the offset. The call is relative to that address, which is also the return
			// address.
			const uint32_t yyy = offset(fetch_args(s, 3), 3);
			call(s, s->pc + yyy);
			break;
		}
		case 0x8: op_8(s); break;
		case 0x9:                                                                       // field tests
		{
			const int f = fetch_op(s);
			if (f < 0)
				break;
			const int x = fetch_op(s);
			if (x < 0)
				break;
			int begin, count;
			// Masked to 0-7 the code is valid in each case, so the result needs no test and begin
			// and count are set. Bit 3 of f selects the second column of operations instead.
			field_of(s, f & 7, begin, count);
			test(s, x, begin, count, f >= 8);
			break;
		}
		case 0xa: case 0xb:                                                             // field arithmetic
		{
			const int f = fetch_op(s);
			if (f < 0)
				break;
			const int x = fetch_op(s);
			if (x < 0)
				break;
			int begin, count;
			field_of(s, f & 7, begin, count);
			if (first == 0xa)
				group_a(s, x, begin, count, f >= 8);
			else
				group_b(s, x, begin, count, f >= 8);
			break;
		}
		case 0xc: case 0xd: case 0xe: case 0xf:                                         // A-field arithmetic
		{
			const int x = fetch_op(s);
			if (x < 0)
				break;
			// These opcodes have no field nibble: the field is fixed at the five A nibbles, and
			// the opcode itself tells the column.
			if (first < 0xe)
				group_a(s, x, 0, 5, first == 0xd);
			else
				group_b(s, x, 0, 5, first == 0xf);
			break;
		}
	}
}

/* ----- the execute loop ----- */

void take_interrupt(state *s)
{
	s->icount -= 7;
	// Blocks further interrupts until RTI clears it. A request arriving in the meantime is kept in
	// pending_irq, which is cleared here only for the one being taken.
	s->in_irq = 1;
	s->pending_irq = 0;
	push(s, s->pc);
	// One fixed entry address serves both interrupt lines, as they share pending_irq. The
	// acknowledge is likewise made for SATURN_IRQ_LINE in either case.
	s->pc = 0x0000f;
	if (s->irq_callback != nullptr)
		(*s->irq_callback)(s->device, SATURN_IRQ_LINE);
}

int32_t saturn_execute(running_device *device, int32_t cycles)
{
	state *s = get_safe_token(device);
	// Kept as a pointer and read again for each instruction, so a change of the flags takes effect
	// within the same slice.
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	do
	{
		s->oldpc = s->pc;
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->pc);
		// Tested before the interrupt check, so a pending interrupt does not end sleep but waits
		// for it. continue goes to the loop condition, so a sleeping core uses up its slice in
		// steps of 100 and returns.
		if (s->sleeping)
		{
			s->icount -= 100;
			continue;
		}
		if (__builtin_expect(s->pending_irq && !s->in_irq, 0))
			take_interrupt(s);
		execute_one(s);
	} while (s->icount > 0);
	// The last instruction may overrun the slice: 10 cycles requested with icount ending at -3
	// returns 13. At least one pass is made even for a request of 0.
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void saturn_init(running_device *device, cpu_irq_callback irqcallback)
{
	state *s = get_safe_token(device);
	// May be null for a device without a configuration, which is why each use of a hook tests both
	// the pointer and the hook.
	s->config = static_cast<const saturn_config *>(device->baseconfig->static_config);
	s->irq_callback = irqcallback;
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
// The element size and count are written by hand and must match the field in the state, or part of
// it is missed or its neighbours are covered too.
#define SATURN_SAVE(name, field, size, count) { name, offsetof(state, field), size, count }
	static const cpu_save_row rows[] = {
		SATURN_SAVE("cpustate->reg[0]", reg[0], 1, 16),
		SATURN_SAVE("cpustate->reg[1]", reg[1], 1, 16),
		SATURN_SAVE("cpustate->reg[2]", reg[2], 1, 16),
		SATURN_SAVE("cpustate->reg[3]", reg[3], 1, 16),
		SATURN_SAVE("cpustate->reg[4]", reg[4], 1, 16),
		SATURN_SAVE("cpustate->reg[5]", reg[5], 1, 16),
		SATURN_SAVE("cpustate->reg[6]", reg[6], 1, 16),
		SATURN_SAVE("cpustate->reg[7]", reg[7], 1, 16),
		SATURN_SAVE("cpustate->reg[8]", reg[8], 1, 16),
		SATURN_SAVE("cpustate->d", d, 4, 2),
		SATURN_SAVE("cpustate->pc", pc, 4, 1),
		SATURN_SAVE("cpustate->oldpc", oldpc, 4, 1),
		SATURN_SAVE("cpustate->rstk", rstk, 4, 8),
		SATURN_SAVE("cpustate->out", out, 2, 1),
		SATURN_SAVE("cpustate->carry", carry, 1, 1),
		SATURN_SAVE("cpustate->st", st, 2, 1),
		SATURN_SAVE("cpustate->hst", hst, 1, 1),
		SATURN_SAVE("cpustate->nmi_state", nmi_state, 1, 1),
		SATURN_SAVE("cpustate->irq_state", irq_state, 1, 1),
		SATURN_SAVE("cpustate->irq_enable", irq_enable, 1, 1),
		SATURN_SAVE("cpustate->in_irq", in_irq, 1, 1),
		SATURN_SAVE("cpustate->pending_irq", pending_irq, 1, 1),
		SATURN_SAVE("cpustate->sleeping", sleeping, 1, 1),
		// without these a loaded state runs its field operations on the
		// nibbles and in the base of the state it replaced
		SATURN_SAVE("cpustate->p", p, 1, 1),
		SATURN_SAVE("cpustate->decimal", decimal, 1, 1),
	};
#undef SATURN_SAVE
	cpu_core_register_save(device, s, rows);
}

// Registers, pointers, the return stack and pending_irq keep their values, so an interrupt that
// was pending before a reset is still taken afterwards.
void saturn_reset(running_device *device)
{
	state *s = get_safe_token(device);
	s->pc = 0;
	s->sleeping = 0;
	s->irq_enable = 0;
	s->in_irq = 0;
}

void saturn_set_info(running_device *device, uint32_t code, cpuinfo *info)
{
	state *s = get_safe_token(device);
	const uint64_t v = uint64_t(info->i);
	switch (code)
	{
		case CPUINFO_INPUT_STATE + SATURN_IRQ_LINE:
			// Only a change of level counts. A line that stays high does not raise a second
			// interrupt, but INTON looks at the level again.
			if (uint8_t(v) != s->irq_state)
			{
				s->irq_state = uint8_t(v);
				if (s->irq_state && s->irq_enable)
					s->pending_irq = 1;
			}
			break;
		case CPUINFO_INPUT_STATE + SATURN_NMI_LINE:
			if (uint8_t(v) != s->nmi_state)
			{
				s->nmi_state = uint8_t(v);
				// Not subject to irq_enable, unlike the line above, though the execute loop still
				// holds it back while in_irq is set.
				if (s->nmi_state)
					s->pending_irq = 1;
			}
			break;
		case CPUINFO_INPUT_STATE + SATURN_WAKEUP_LINE:
			// A wake-up is not remembered: if the core is awake, the signal has no effect and is
			// not acknowledged.
			if (v == 1 && s->sleeping)
			{
				if (s->irq_callback != nullptr)
					(*s->irq_callback)(device, SATURN_WAKEUP_LINE);
				s->sleeping = 0;
			}
			break;
		case CPUINFO_REGISTER + SATURN_A: case CPUINFO_REGISTER + SATURN_B:
		case CPUINFO_REGISTER + SATURN_C: case CPUINFO_REGISTER + SATURN_D:
			// Depends on SATURN_A to SATURN_D being numbered in the same order as REG_A to REG_D;
			// the scratch registers below need the same.
			set_reg_value(s, REG_A + int(code - CPUINFO_REGISTER - SATURN_A), v);
			break;
		case CPUINFO_REGISTER + SATURN_R0: case CPUINFO_REGISTER + SATURN_R1: case CPUINFO_REGISTER + SATURN_R2:
		case CPUINFO_REGISTER + SATURN_R3: case CPUINFO_REGISTER + SATURN_R4:
			set_reg_value(s, int(code - CPUINFO_REGISTER - SATURN_R0), v);
			break;
		case CPUINFO_REGISTER + SATURN_PC:
		case CPUINFO_REGISTER + REG_GENPC: s->pc = uint32_t(v); break;
		case CPUINFO_REGISTER + SATURN_D0: s->d[0] = uint32_t(v); break;
		case CPUINFO_REGISTER + SATURN_D1: s->d[1] = uint32_t(v); break;
		case CPUINFO_REGISTER + SATURN_P: s->p = uint8_t(v); break;
		case CPUINFO_REGISTER + SATURN_OUT: s->out = uint16_t(v); break;
		case CPUINFO_REGISTER + SATURN_CARRY: s->carry = uint8_t(v); break;
		case CPUINFO_REGISTER + SATURN_ST: s->st = uint16_t(v); break;
		case CPUINFO_REGISTER + SATURN_HST: s->hst = uint8_t(v); break;
		case CPUINFO_REGISTER + SATURN_SLEEPING: s->sleeping = uint8_t(v); break;
		default:
			if (code >= CPUINFO_REGISTER + SATURN_RSTK0 && code <= CPUINFO_REGISTER + SATURN_RSTK7)
				s->rstk[code - CPUINFO_REGISTER - SATURN_RSTK0] = uint32_t(v);
			break;
	}
}

// Returns false and leaves v alone for an index it has no number for, such as SATURN_IRQ_STATE,
// which register_text shows as text only.
bool register_value(const state *s, uint32_t index, int64_t &v)
{
	if (index >= SATURN_A && index <= SATURN_D)
		v = int64_t(reg_value(s, REG_A + int(index - SATURN_A)));
	else if (index >= SATURN_R0 && index <= SATURN_R4)
		v = int64_t(reg_value(s, int(index - SATURN_R0)));
	else if (index >= SATURN_RSTK0 && index <= SATURN_RSTK7)
		v = s->rstk[index - SATURN_RSTK0];
	else
		switch (index)
		{
			case SATURN_PC: v = s->pc; break;
			case SATURN_D0: v = s->d[0]; break;
			case SATURN_D1: v = s->d[1]; break;
			case SATURN_P: v = s->p; break;
			case SATURN_OUT: v = s->out; break;
			case SATURN_CARRY: v = s->carry; break;
			case SATURN_ST: v = s->st; break;
			case SATURN_HST: v = s->hst; break;
			case SATURN_SLEEPING: v = s->sleeping; break;
			default: return false;
		}
	return true;
}

void register_text(const state *s, uint32_t index, char *text)
{
	static const char *const names[9] = { "R0", "R1", "R2", "R3", "R4", "A", "B", "C", "D" };
	if ((index >= SATURN_A && index <= SATURN_D) || (index >= SATURN_R0 && index <= SATURN_R4))
	{
		// The test above has admitted just two ranges, so one comparison tells them apart,
		// provided that A-D are numbered below R0-R4.
		const int r = index <= SATURN_D ? REG_A + int(index - SATURN_A) : int(index - SATURN_R0);
		const uint8_t *n = s->reg[r];
		// Highest nibble first, in groups of 1, 7, 3 and 5, so that the last group reads as the A
		// field.
		std::snprintf(text, DEVICE_INFO_STRING_SIZE, "%s: %x %x%x%x%x%x%x%x %x%x%x %x%x%x%x%x", names[r], n[15], n[14],
		              n[13], n[12], n[11], n[10], n[9], n[8], n[7], n[6], n[5], n[4], n[3], n[2], n[1], n[0]);
		return;
	}
	if (index >= SATURN_RSTK0 && index <= SATURN_RSTK7)
	{
		std::snprintf(text, DEVICE_INFO_STRING_SIZE, "RSTK%u:%.5x", unsigned(index - SATURN_RSTK0),
		              unsigned(s->rstk[index - SATURN_RSTK0]));
		return;
	}
	switch (index)
	{
		case SATURN_PC: std::snprintf(text, DEVICE_INFO_STRING_SIZE, "PC:   %.5x", unsigned(s->pc)); break;
		case SATURN_D0: std::snprintf(text, DEVICE_INFO_STRING_SIZE, "D0:   %.5x", unsigned(s->d[0])); break;
		case SATURN_D1: std::snprintf(text, DEVICE_INFO_STRING_SIZE, "D1:   %.5x", unsigned(s->d[1])); break;
		case SATURN_P: std::snprintf(text, DEVICE_INFO_STRING_SIZE, "P:%x", unsigned(s->p)); break;
		case SATURN_OUT: std::snprintf(text, DEVICE_INFO_STRING_SIZE, "OUT:%.3x", unsigned(s->out)); break;
		case SATURN_CARRY: std::snprintf(text, DEVICE_INFO_STRING_SIZE, "Carry: %d", int(s->carry)); break;
		case SATURN_ST: std::snprintf(text, DEVICE_INFO_STRING_SIZE, "ST:%.4x", unsigned(s->st)); break;
		case SATURN_HST: std::snprintf(text, DEVICE_INFO_STRING_SIZE, "HST:%x", unsigned(s->hst)); break;
		case SATURN_IRQ_STATE:
			// Shows, in order, whether a handler is running, whether interrupts are enabled,
			// whether one is pending, and the line level. A dot stands for no.
			std::snprintf(text, DEVICE_INFO_STRING_SIZE, "IRQ:%c%c%c%i", s->in_irq ? 'S' : '.',
			              s->irq_enable ? 'e' : '.', s->pending_irq ? 'p' : '.', int(s->irq_state));
			break;
		case SATURN_SLEEPING: std::snprintf(text, DEVICE_INFO_STRING_SIZE, "sleep:%c", s->sleeping ? 'S' : '.'); break;
	}
}

// clang-format off
constexpr cpu_core_facts saturn_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 20, 0 }, {}, {}, {} },
	sizeof(saturn_cpustate),
	1, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 20, 2, 21,       // instruction bytes, cycles
	"Saturn", "Saturn", "1.0alpha", "src/emu/cpu/saturn/saturn.cpp",
	"Saturn core of the drux project, written from the published instruction set",
};
// clang-format on

} // anonymous namespace

void saturn_get_info(const device_config *, running_device *running, uint32_t code, cpuinfo *info)
{
	// Queries may come before a device exists. The state pointer is then null, each answer that
	// needs it is skipped, and the constant facts and function pointers are still given.
	state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	if (cpu_core_register_info(
	        s != nullptr, code, SATURN_SLEEPING, info,
	        [s](uint32_t index, int64_t &v) { return register_value(s, index, v); },
	        [s](uint32_t index, char *text) { register_text(s, index, text); }))
		return;
	switch (code)
	{
		case CPUINFO_INPUT_STATE + SATURN_IRQ_LINE: if (s != nullptr) info->i = s->irq_state; break;
		case CPUINFO_INPUT_STATE + SATURN_NMI_LINE: if (s != nullptr) info->i = s->nmi_state; break;
		case CPUINFO_REGISTER + REG_GENPC: if (s != nullptr) info->i = s->pc; break;
		// pc moves on with each nibble fetched, so the start of the current instruction is
		// available only from oldpc.
		case CPUINFO_REGISTER + REG_GENPCBASE: if (s != nullptr) info->i = s->oldpc; break;
		// Hands out the address of the live counter, so the execute code must keep its count in
		// the state and not in a local copy.
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;

		// The casts drop the signatures, so the compiler will not notice if one of these functions
		// no longer matches what its caller expects.
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(saturn_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(saturn_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(saturn_reset); break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(saturn_execute); break;
		case CPUINFO_FCT_BURN:        info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(saturn_dasm); break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
				std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "%c%c", s->decimal ? 'D' : '.', s->carry ? 'C' : '.');
			break;

		default: cpu_core_default_info(saturn_facts, code, info); break;
	}
}
