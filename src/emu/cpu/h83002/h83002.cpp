// h83002.cpp - the H8/300H core: state, interrupts, the execute loop and
// the instruction set (the on-chip peripherals are in h8periph.cpp).
//
// The registers stay in the state record, so a memory handler always sees
// and may change them. Opcodes come through the program space's direct
// region a 16-bit word at a time; data goes through the 16-bit big-endian
// accessors. Every instruction charges its cost from the decode: a fixed
// part plus, per data access, 4 (8 for 32 bits) below the on-chip register
// area at FFFF10h and 3 (6) inside it.
#include "emu/cpu/h83002/h83002.h"

#include "emu/addrmap.h"
#include "emu/cpu/cpucore.h"
#include "emu/cpu/h83002/h8dasm.h"
#include "emu/cpuexec.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/state.h"

#include <cstddef>
#include <cstdio>

namespace {

inline h8_cpustate *get_safe_token(running_device *device)
{
	return static_cast<h8_cpustate *>(cpu_get_context(device));
}

/* ----- memory ----- */

inline uint8_t rb(h8_cpustate *h, uint32_t a) { return memory_read_byte_16be(h->program, a & 0xffffff); }
// Bit 0 is dropped along with the bits above the 24-bit bus, so an odd address reaches the word
// that contains it: 001001 reads the word at 001000.
inline uint16_t rw(h8_cpustate *h, uint32_t a) { return memory_read_word_16be(h->program, a & 0xfffffe); }
inline void wb(h8_cpustate *h, uint32_t a, uint8_t v) { memory_write_byte_16be(h->program, a & 0xffffff, v); }
// Same masking as the word read. An odd stack pointer or effective address therefore raises no
// error here; the word just lands one byte lower.
inline void ww(h8_cpustate *h, uint32_t a, uint16_t v) { memory_write_word_16be(h->program, a & 0xfffffe, v); }

// Each half is masked on its own, so a long at FFFFFE takes its low half from 000000. The high
// half is the word at the lower address.
inline uint32_t rl(h8_cpustate *h, uint32_t a) { return uint32_t(rw(h, a) << 16) | rw(h, a + 2); }
inline void wl(h8_cpustate *h, uint32_t a, uint32_t v)
{
	ww(h, a, uint16_t(v >> 16));
	ww(h, a + 2, uint16_t(v));
}

// The access terms of the cost.
inline int a16(uint32_t ea) { return ea < 0xffff10 ? 4 : 3; }
// Both cost functions compare the raw value, so the caller must mask the address to 24 bits first.
// An unmasked 01000000 would be charged as if it were in the on-chip area.
inline int a32(uint32_t ea) { return ea < 0xffff10 ? 8 : 6; }

inline uint16_t fetch(h8_cpustate *h)
{
	// The mask is applied to the read, not to the stored pc. After a fetch at FFFFFE the pc holds
	// 1000000 and the next fetch reads 000000; jumps and returns bring the pc back to 24 bits.
	const uint16_t w = direct_read_decrypted_word(h->program, h->pc & 0xfffffe);
	h->pc += 2;
	return w;
}

inline uint32_t fetch32(h8_cpustate *h)
{
	// The high half is read in a statement of its own because both fetches move the pc. C++ does
	// not fix the order in which the operands of | are evaluated, so a single expression could
	// swap the halves.
	const uint32_t high = fetch(h);
	return (high << 16) | fetch(h);
}

// @aa:16: sign-extended into the top and bottom 32 KB.
inline uint32_t abs16(uint16_t aa) { return (aa & 0x8000) ? 0xff0000u | aa : aa; }
// The value is cut to its low byte before the extension, so branches can pass the whole opcode
// word. 40FE gives FFFFFFFE, and adding that to the pc wraps to a step of -2.
inline uint32_t sext8(uint32_t v) { return uint32_t(int32_t(int8_t(v))); }
inline uint32_t sext16(uint32_t v) { return uint32_t(int32_t(int16_t(v))); }

/* ----- registers ----- */

inline uint8_t r8(h8_cpustate *h, unsigned f)
{
	// Field values 0-7 name bits 8-15 of a register and 8-15 name bits 0-7. With regs[1] =
	// 12345678h, field 1 reads 56h and field 9 reads 78h.
	return uint8_t(f & 8 ? h->regs[f & 7] : h->regs[f & 7] >> 8);
}
inline void w8(h8_cpustate *h, unsigned f, uint32_t v)
{
	// The other 24 bits of the register are kept. v may be wider than a byte, as in the complement
	// case of group 1, because it is masked here.
	uint32_t &r = h->regs[f & 7];
	r = (f & 8) ? (r & 0xffffff00u) | (v & 0xff) : (r & 0xffff00ffu) | ((v & 0xff) << 8);
}
inline uint16_t r16(h8_cpustate *h, unsigned f)
{
	// For words, bit 3 of the field selects the upper half: with regs[1] = 12345678h, field 1
	// reads 5678h and field 9 reads 1234h.
	return uint16_t(f & 8 ? h->regs[f & 7] >> 16 : h->regs[f & 7]);
}
inline void w16(h8_cpustate *h, unsigned f, uint32_t v)
{
	uint32_t &r = h->regs[f & 7];
	// The half not named by the field is kept. In the upper case the shift pushes out any extra
	// high bits of v, in the lower case the mask removes them.
	r = (f & 8) ? (r & 0xffffu) | (v << 16) : (r & 0xffff0000u) | (v & 0xffff);
}
// Returns a reference, so it serves for reading and writing. Bit 3 of the field is ignored;
// handlers that treat a set bit 3 as undefined test it before they call this.
inline uint32_t &r32(h8_cpustate *h, unsigned f) { return h->regs[f & 7]; }

/* ----- flags, by operand size ----- */

template<int Bits> struct sz;
// hbit is the position whose carry out becomes H: bit 3 for bytes, bit 11 for words and bit 27 for
// longs.
template<> struct sz<8>  { static constexpr uint32_t mask = 0xff, msb = 0x80, hbit = 0x08; };
template<> struct sz<16> { static constexpr uint32_t mask = 0xffff, msb = 0x8000, hbit = 0x0800; };
template<> struct sz<32> { static constexpr uint32_t mask = 0xffffffffu, msb = 0x80000000u, hbit = 0x08000000u; };

// C and H are left untouched, which lets moves and logical operations sit between the steps of a
// multi-byte addition. v needs no masking by the caller.
template<int B> inline void move_flags(h8_cpustate *h, uint32_t v)
{
	h->flag_n = (v & sz<B>::msb) ? 1 : 0;
	h->flag_z = (v & sz<B>::mask) == 0;
	h->flag_v = 0;
}

// dst + src + carry (or dst - src - borrow) in the operand size, with N, V,
// C, H, and Z (extended: Z only cleared, by a nonzero result).
template<int B, bool Subtract>
inline uint32_t arith_flags(h8_cpustate *h, uint32_t dst, uint32_t src, uint32_t carry, bool extended)
{
	// Both operands are widened to 64 bits so that the carry out of a 32-bit operation still has a
	// bit to land in.
	const uint64_t d = dst & sz<B>::mask, o = src & sz<B>::mask;
	const uint64_t wide = Subtract ? d - o - carry : d + o + carry;
	const uint32_t r = uint32_t(wide) & sz<B>::mask;
	h->flag_n = (r & sz<B>::msb) ? 1 : 0;
	// In an ADDX or SUBX chain Z must describe the whole multi-byte number: a nonzero byte clears
	// it, and a zero byte leaves what the earlier steps found.
	if (!extended)
		h->flag_z = r == 0;
	else if (r != 0)
		h->flag_z = 0;
	// An addition overflows when both operands differ in sign from the result: 70h + 20h = 90h
	// sets V. A subtraction overflows when the operands differ in sign and the result differs from
	// dst: 80h - 01h = 7Fh sets V.
	const uint32_t overflow = Subtract ? (dst ^ src) & (dst ^ r) : (src ^ r) & (dst ^ r);
	h->flag_v = (overflow & sz<B>::msb) ? 1 : 0;
	// For a subtraction the 64-bit value wraps below zero and all its upper bits become ones, so
	// the same bit holds the borrow: 10h - 20h leaves F0h in the byte and a one in bit 8.
	h->flag_c = (wide >> B) & 1;
	// dst ^ src ^ r has a one wherever a carry came into a bit. The carry into bit 4 is the carry
	// out of bit 3, hence the shift by one before the test against hbit.
	h->flag_h = (((dst ^ src ^ r) >> 1) & sz<B>::hbit) ? 1 : 0;
	return r;
}

template<int B> inline uint32_t add_flags(h8_cpustate *h, uint32_t dst, uint32_t src, uint32_t carry, bool extended)
{
	return arith_flags<B, false>(h, dst, src, carry, extended);
}

template<int B> inline uint32_t sub_flags(h8_cpustate *h, uint32_t dst, uint32_t src, uint32_t borrow, bool extended)
{
	return arith_flags<B, true>(h, dst, src, borrow, extended);
}

// INC and DEC by 1 or 2: V when either step overflows.
template<int B> inline uint32_t inc_flags(h8_cpustate *h, uint32_t dst, int by)
{
	uint32_t r = dst & sz<B>::mask;
	uint8_t v = 0;
	for (int i = 0; i < by; i++)
	{
		// The test comes before each single step, so an overflow in the middle of a step by 2 is
		// seen: 7FFEh goes to 7FFFh quietly, then to 8000h with V set.
		v |= r == sz<B>::msb - 1;
		r = (r + 1) & sz<B>::mask;
	}
	move_flags<B>(h, r);
	// V must be stored after move_flags, which clears it. C keeps its old value, so loop counters
	// can be stepped inside a carry chain.
	h->flag_v = v;
	return r;
}

template<int B> inline uint32_t dec_flags(h8_cpustate *h, uint32_t dst, int by)
{
	uint32_t r = dst & sz<B>::mask;
	uint8_t v = 0;
	for (int i = 0; i < by; i++)
	{
		// The mirror of the increment: the overflow is the step down from the most negative value.
		// 8001h by 2 passes 8000h and ends at 7FFFh with V set.
		v |= r == sz<B>::msb;
		r = (r - 1) & sz<B>::mask;
	}
	move_flags<B>(h, r);
	h->flag_v = v;
	return r;
}

DRUX_ALWAYS_INLINE inline bool condition(const h8_cpustate *h, unsigned c)
{
	// Each odd code is the exact opposite of the even code before it. After a compare, 2 and 3 are
	// the unsigned higher and its opposite, while C to F compare as signed numbers through N and
	// V. The equality tests need the flags to hold exactly 0 or 1.
	switch (c & 15)
	{
		case 0x0: return true;
		case 0x1: return false;
		case 0x2: return !h->flag_c && !h->flag_z;
		case 0x3: return h->flag_c || h->flag_z;
		case 0x4: return !h->flag_c;
		case 0x5: return h->flag_c;
		case 0x6: return !h->flag_z;
		case 0x7: return h->flag_z;
		case 0x8: return !h->flag_v;
		case 0x9: return h->flag_v;
		case 0xa: return !h->flag_n;
		case 0xb: return h->flag_n;
		case 0xc: return h->flag_n == h->flag_v;
		case 0xd: return h->flag_n != h->flag_v;
		case 0xe: return !h->flag_z && h->flag_n == h->flag_v;
		default:  return h->flag_z || h->flag_n != h->flag_v;
	}
}

/* ----- undefined encodings ----- */

// The chip has no trap for them: the first word is skipped (one fetch) and the
// run goes on. The first of them since the reset is logged.
__attribute__((cold, noinline)) void undefined(h8_cpustate *h, const char *text)
{
	// The opcode is read again from ppc because callers may have fetched further words and no
	// longer pass the first one.
	h->last_op = rw(h, h->ppc);
	if (!h->h8err)
	{
		// text is itself the format string and gets last_op as its one argument, so a new message
		// may contain no more than a single integer conversion.
		logerror(text != nullptr ? text : "H8/3xx: Unk. opcode %x\n", h->last_op);
		logerror("H8/3xx: Unknown opcode (PC=%x) %x skipped; later ones go unlogged\n", h->ppc, h->last_op);
		h->h8err = 1;
	}
	// The pc is rebuilt from ppc, which gives back any extension words the decoder already took.
	// An undefined form at 001000 that fetched three words continues at 001002, not at 001006.
	h->pc = (h->ppc + 2) & 0xffffff;
	h->icount -= 2;
}

/* ----- helpers shared by several groups ----- */

void push32(h8_cpustate *h, uint32_t v)
{
	// The full 32-bit register is stepped and the mask is applied to the address alone, so the top
	// byte of the stack pointer takes part in the arithmetic but not in the access.
	h->regs[7] -= 4;
	wl(h, h->regs[7] & 0xffffff, v);
}

// DAA and DAS on an 8-bit register, from C and H.
void decimal_adjust(h8_cpustate *h, unsigned f, bool subtract)
{
	const uint32_t v = r8(h, f);
	const uint32_t hi = v >> 4, lo = v & 15;
	uint32_t adjust = 0;
	// The incoming carry is the starting value and the code below can set it but not clear it, so
	// a carry from the preceding addition or subtraction reaches the next byte of a decimal
	// number.
	uint8_t carry = h->flag_c;
	if (!subtract)
	{
		// 19h + 28h gives 41h with H set; adding 06h makes it 47h, the decimal sum.
		if (h->flag_h || lo > 9)
			adjust |= 0x06;
		// The last condition covers a high digit of 9 that the low digit's correction is about to
		// push to 10: 9Ah gets 66h added and becomes 00h with C set.
		if (h->flag_c || hi > 9 || (hi == 9 && lo > 9 && !h->flag_h))
		{
			adjust |= 0x60;
			carry = 1;
		}
	}
	else
	{
		// After a subtraction the digits themselves are not examined, H and C suffice: 20h - 01h =
		// 1Fh with H set becomes 19h.
		if (h->flag_h)
			adjust |= 0x06;
		if (h->flag_c)
			adjust |= 0x60;
	}
	const uint32_t r = (subtract ? v - adjust : v + adjust) & 0xff;
	w8(h, f, r);
	h->flag_n = (r & 0x80) ? 1 : 0;
	h->flag_z = r == 0;
	h->flag_c = carry;
}

// One bit operation of opcode byte op (60-67, 70-77) on v: true when v changed
// and must be written back; false for an undefined combination via *bad.
bool bit_operation(h8_cpustate *h, unsigned op, unsigned bit, bool invert, uint8_t &v, bool &bad)
{
	// The bit number counts modulo 8, so a number taken from a register may have any value: 0Ah
	// addresses bit 2.
	const uint8_t m = uint8_t(1u << (bit & 7));
	const uint8_t b = (v & m) ? 1 : 0;
	bad = false;
	switch (op)
	{
		// The modifying operations report true even when the bit already had the wanted value, so
		// a memory operand is still written back.
		case 0x60: case 0x70: v |= m; return true;
		case 0x61: case 0x71: v ^= m; return true;
		case 0x62: case 0x72: v = uint8_t(v & ~m); return true;
		case 0x63: case 0x73: h->flag_z = !b; return false;
		case 0x67: v = uint8_t((h->flag_c ^ invert) ? v | m : v & ~m); return true;
		// The inverted forms complement the tested bit before it is combined with C; v stays as it
		// was. The same holds for the three cases after this one.
		case 0x74: h->flag_c |= b ^ invert; return false;
		case 0x75: h->flag_c ^= b ^ invert; return false;
		case 0x76: h->flag_c &= b ^ invert; return false;
		case 0x77: h->flag_c = b ^ invert; return false;
		default:   bad = true; return false;
	}
}

// @-ERn before a store, @ERn+ after a load: the address, with the 32-bit
// register update.
inline uint32_t step_address(h8_cpustate *h, unsigned a, uint32_t size, bool store)
{
	if (store)
		h->regs[a] -= size;
	// The register is stepped before the caller moves the data. A store of the address register
	// itself therefore writes the decremented value, and a 32-bit load into it replaces the
	// incremented one.
	const uint32_t ea = h->regs[a] & 0xffffff;
	if (!store)
		h->regs[a] += size;
	return ea;
}

/* ----- group 0 ----- */

// The memory operand of the moves behind the 01 00 and 01 40 prefixes
// (MOV.L, LDC and STC), from the second word w: the address, the direction,
// the low nibble of the word that names the data register, and the cost
// (size 4 or 2 bytes). False for a form the prefix does not have.
bool prefixed_operand(h8_cpustate *h, uint16_t w, uint32_t size, uint32_t &ea, bool &store, unsigned &low)
{
	const unsigned a = (w >> 4) & 7;
	// Bit 7 of the second word gives the direction. For the absolute forms it is also the top bit
	// of the nibble decoded below, so 0 and 2 load while 8 and A store.
	store = (w & 0x80) != 0;
	low = w & 15;
	int fixed;
	switch (w >> 8)
	{
		case 0x69:
			ea = h->regs[a] & 0xffffff;
			fixed = 8;
			break;
		case 0x6b:
			switch ((w >> 4) & 15)
			{
				case 0x0: case 0x8: ea = abs16(fetch(h)); fixed = 12; break;
				case 0x2: case 0xa: ea = fetch32(h); fixed = 16; break;
				default: return false;
			}
			break;
		case 0x6d:
			ea = step_address(h, a, size, store);
			fixed = 8 + 2;
			break;
		case 0x6f:
			// The displacement is signed and the sum wraps at 24 bits: register 000010 with FFF0
			// gives address 000000.
			ea = ((h->regs[a] & 0xffffff) + sext16(fetch(h))) & 0xffffff;
			fixed = 12;
			break;
		case 0x78:
		{
			// the third word decides; its cycles are charged either way
			const uint16_t w3 = fetch(h);
			const uint32_t disp = fetch32(h);
			ea = ((h->regs[a] & 0xffffff) + disp) & 0xffffff;
			h->icount -= 20 + (size == 4 ? a32(ea) : a16(ea));
			// In this long form the direction and the data register come from the third word and
			// replace what was taken from the second. The address register still comes from the
			// second word.
			store = (w3 & 0x80) != 0;
			low = w3 & 15;
			return (w3 >> 8) == 0x6b && (((w3 >> 4) & 15) == 2 || ((w3 >> 4) & 15) == 0xa);
		}
		default: return false;
	}
	h->icount -= fixed + (size == 4 ? a32(ea) : a16(ea));
	return true;
}

void mov_l_prefixed(h8_cpustate *h)
{
	uint32_t ea;
	bool store;
	unsigned low;
	// The second word is fetched as an argument, so it is taken from the stream before
	// prefixed_operand fetches the address or displacement words behind it.
	if (!prefixed_operand(h, fetch(h), 4, ea, store, low))
	{
		undefined(h, nullptr);
		return;
	}
	uint32_t &r = h->regs[low & 7];
	if (store)
		wl(h, ea, r);
	else
		r = rl(h, ea);
	// r refers to the register itself, so a load sets the flags from the value just read and a
	// store from the value the register holds.
	move_flags<32>(h, r);
}

// LDC and STC with a memory operand (01 40 prefix): the CCR is the even
// byte of the word.
void ldc_stc_memory(h8_cpustate *h)
{
	uint32_t ea;
	bool store;
	unsigned low;
	// No data register is named in these forms, so the low nibble must be zero.
	if (!prefixed_operand(h, fetch(h), 2, ea, store, low) || low != 0)
	{
		undefined(h, nullptr);
		return;
	}
	// Loading the CCR can enter an interrupt at once, which saves the pc. By now all operand words
	// have been fetched and the cost is charged, so the saved pc is that of the next instruction.
	if (store)
		ww(h, ea, uint16_t(h8_get_ccr(h) << 8));
	else
		h8_set_ccr(h, uint8_t(rw(h, ea) >> 8));
}

void sleep(h8_cpustate *h)
{
	// h8_check_irqs clears this when it takes an interrupt, and h8_reset clears it too. While it
	// is set, h8_execute gives back the whole slice without running an instruction.
	h->sleeping = 1;
	h->icount = 0;   // asleep until an interrupt is taken: the rest of the call passes
}

template<unsigned Hi> DRUX_ALWAYS_INLINE inline void group0(h8_cpustate *h, uint16_t op)
{
	const unsigned lo = op & 0xff, s = (op >> 4) & 15, d = op & 15;
	switch (Hi)
	{
		case 0x00: h->icount -= 4; return;
		case 0x01:
			if (lo & 0x0f) { undefined(h, nullptr); return; }
			switch (lo >> 4)
			{
				case 0x0: mov_l_prefixed(h); return;
				case 0x4: ldc_stc_memory(h); return;
				case 0x8: sleep(h); return;
				case 0xc:
				{
					const uint16_t w = fetch(h);
					const unsigned ws = (w >> 4) & 15, wd = w & 15;
					switch ((w >> 8) & 15)
					{
						case 0x0:   // MULXS.B Rs,Rd
						{
							// The multiplicand is the low byte of the destination word, and the
							// 16-bit product replaces the whole word: FFh times 02h is -1 * 2 and
							// gives FFFEh.
							const uint32_t r = uint32_t(int32_t(int8_t(r8(h, ws))) * int8_t(r16(h, wd))) & 0xffff;
							w16(h, wd, r);
							h->flag_n = (r & 0x8000) ? 1 : 0;
							h->flag_z = r == 0;
							h->icount -= 20;
							return;
						}
						case 0x2:   // MULXS.W Rs,ERd
						{
							const uint32_t r = uint32_t(int32_t(int16_t(r16(h, ws))) * int16_t(h->regs[wd & 7]));
							h->regs[wd & 7] = r;
							h->flag_n = (r & 0x80000000u) ? 1 : 0;
							h->flag_z = r == 0;
							h->icount -= 28;
							return;
						}
						default: undefined(h, "H8/3xx: Unk. group 0 mulxs %x\n"); return;
					}
				}
				case 0xd:
				{
					const uint16_t w = fetch(h);
					const unsigned ws = (w >> 4) & 15, wd = w & 15;
					switch ((w >> 8) & 15)
					{
						case 0x1:   // DIVXS.B Rs,Rd: remainder high, quotient low
						{
							const int32_t divisor = int8_t(r8(h, ws));
							h->icount -= 20;
							// A zero divisor must be caught before the C++ division, which is
							// undefined for it. The cycles are charged, Z is set and the
							// destination register keeps its value.
							if (divisor == 0)
							{
								h->flag_z = 1;
								h->flag_n = 0;
								return;
							}
							const int32_t dividend = int16_t(r16(h, wd));
							const int32_t q = dividend / divisor, rem = dividend % divisor;
							// C++ division truncates toward zero and the remainder takes the
							// dividend's sign: -7 / 2 gives quotient -3 and remainder -1, stored
							// as FFFDh. A quotient too wide for a byte is cut to its low 8 bits.
							w16(h, wd, (uint32_t(rem & 0xff) << 8) | uint32_t(q & 0xff));
							h->flag_z = 0;
							h->flag_n = (q & 0x80) ? 1 : 0;
							return;
						}
						case 0x3:   // DIVXS.W Rs,ERd, in 64 bits: -2^31 / -1 does not trap
						{
							const int64_t divisor = int16_t(r16(h, ws));
							h->icount -= 28;
							if (divisor == 0)
							{
								h->flag_z = 1;
								h->flag_n = 0;
								return;
							}
							const int64_t dividend = int32_t(h->regs[wd & 7]);
							const int64_t q = dividend / divisor, rem = dividend % divisor;
							h->regs[wd & 7] = (uint32_t(rem & 0xffff) << 16) | uint32_t(q & 0xffff);
							h->flag_z = 0;
							h->flag_n = (q & 0x8000) ? 1 : 0;
							return;
						}
						default: undefined(h, nullptr); return;
					}
				}
				case 0xf:
				{
					const uint16_t w = fetch(h);
					// Bits 3 and 7 are the top bits of the two register nibbles. The operands are
					// full 32-bit registers numbered 0-7, so both bits must be clear.
					if ((w & 0x88) != 0) { undefined(h, nullptr); return; }
					uint32_t &rd = h->regs[w & 7];
					const uint32_t rs = h->regs[(w >> 4) & 7];
					switch (w >> 8)
					{
						case 0x64: rd |= rs; break;
						case 0x65: rd ^= rs; break;
						case 0x66: rd &= rs; break;
						default: undefined(h, nullptr); return;
					}
					move_flags<32>(h, rd);
					h->icount -= 8;
					return;
				}
				default: undefined(h, nullptr); return;
			}
		case 0x02:
			if (s != 0) { undefined(h, "H8/3xx: Unk. group 0 2 %x\n"); return; }
			w8(h, d, h8_get_ccr(h));
			h->icount -= 4;
			return;
		case 0x03:
			if (s != 0) { undefined(h, "H8/3xx: Unk. group 0 3 %x\n"); return; }
			h->icount -= 4;
			h8_set_ccr(h, r8(h, d));
			return;
		case 0x04: h->icount -= 4; h8_set_ccr(h, uint8_t(h8_get_ccr(h) | lo)); return;   // ORC
		case 0x05: h->icount -= 4; h8_set_ccr(h, uint8_t(h8_get_ccr(h) ^ lo)); return;   // XORC
		case 0x06: h->icount -= 4; h8_set_ccr(h, uint8_t(h8_get_ccr(h) & lo)); return;   // ANDC
		case 0x07: h->icount -= 4; h8_set_ccr(h, uint8_t(lo)); return;                   // LDC #imm
		case 0x08: w8(h, d, add_flags<8>(h, r8(h, d), r8(h, s), 0, false)); h->icount -= 4; return;
		case 0x09: w16(h, d, add_flags<16>(h, r16(h, d), r16(h, s), 0, false)); h->icount -= 4; return;
		case 0x0a:
			if (lo & 0x80)
			{
				if (lo & 0x08) { undefined(h, "H8/3xx: Unk. group 0 a %x\n"); return; }
				r32(h, d) = add_flags<32>(h, r32(h, d), r32(h, s), 0, false);
			}
			else
			{
				if (s != 0) { undefined(h, "H8/3xx: Unk. group 0 a2 %x\n"); return; }
				w8(h, d, inc_flags<8>(h, r8(h, d), 1));
			}
			h->icount -= 4;
			return;
		case 0x0b:
			switch (s)
			{
				case 0x0: case 0x8: case 0x9:
					if (d & 8) { undefined(h, nullptr); return; }
					// These address steps of 1, 2 or 4 work on all 32 bits and change no flag,
					// unlike the INC forms in the cases below.
					r32(h, d) += s == 0 ? 1 : s == 8 ? 2 : 4;
					break;
				case 0x5: w16(h, d, inc_flags<16>(h, r16(h, d), 1)); break;
				case 0x7: r32(h, d) = inc_flags<32>(h, r32(h, d), 1); break;
				case 0xd: w16(h, d, inc_flags<16>(h, r16(h, d), 2)); break;
				case 0xf: r32(h, d) = inc_flags<32>(h, r32(h, d), 2); break;
				default: undefined(h, "H8/3xx: Unk. group 0 b %x\n"); return;
			}
			h->icount -= 4;
			return;
		case 0x0c: w8(h, d, r8(h, s)); move_flags<8>(h, r8(h, s)); h->icount -= 4; return;
		case 0x0d: w16(h, d, r16(h, s)); move_flags<16>(h, r16(h, s)); h->icount -= 4; return;
		case 0x0e: w8(h, d, add_flags<8>(h, r8(h, d), r8(h, s), h->flag_c, true)); h->icount -= 4; return;   // ADDX
		default:   // 0x0f
			if (lo & 0x80)
			{
				if (lo & 0x08) { undefined(h, "H8/3xx: Unk. group 0 f %x\n"); return; }
				r32(h, d) = r32(h, s);
				move_flags<32>(h, r32(h, d));
			}
			else
			{
				if (s != 0) { undefined(h, "H8/3xx: Unk. group 0 f2 %x\n"); return; }
				decimal_adjust(h, d, false);
			}
			h->icount -= 4;
			return;
	}
}

/* ----- group 1 ----- */

template<int B> DRUX_ALWAYS_INLINE inline uint32_t shift(h8_cpustate *h, unsigned kind, unsigned arith, uint32_t v)
{
	constexpr uint32_t mask = sz<B>::mask, msb = sz<B>::msb;
	v &= mask;
	uint32_t r;
	h->flag_v = 0;
	// kind is the operation family and arith the variant: for the shifts it picks the arithmetic
	// form, for the rotates the form that does not pass through C.
	switch (kind * 2 + arith)
	{
		case 0:   // SHLL
		case 1:   // SHAL
			r = (v << 1) & mask;
			h->flag_c = (v & msb) ? 1 : 0;
			// The arithmetic left shift sets V when the sign changes: 40h becomes 80h with V set.
			// The logical one gives the same result with V clear.
			if (arith)
				h->flag_v = ((v ^ r) & msb) ? 1 : 0;
			break;
		case 2:   // SHLR
			r = v >> 1;
			h->flag_c = v & 1;
			break;
		case 3:   // SHAR
			// The sign bit is copied back in: 81h becomes C0h with C set, where the logical shift
			// would give 40h.
			r = (v >> 1) | (v & msb);
			h->flag_c = v & 1;
			break;
		case 4:   // ROTXL
			// The old C enters at the bottom, so it must be used before the next line replaces it
			// with the bit shifted out: 80h with C set gives 01h and C stays set.
			r = ((v << 1) | h->flag_c) & mask;
			h->flag_c = (v & msb) ? 1 : 0;
			break;
		case 5:   // ROTL
			r = ((v << 1) | (v >> (B - 1))) & mask;
			h->flag_c = (v & msb) ? 1 : 0;
			break;
		case 6:   // ROTXR
			r = (v >> 1) | (h->flag_c ? msb : 0);
			h->flag_c = v & 1;
			break;
		default:  // ROTR
			// Here the bit shifted out goes both to the top and to C; the old C has no influence.
			// 01h gives 80h with C set.
			r = (v >> 1) | ((v & 1) ? msb : 0);
			h->flag_c = v & 1;
			break;
	}
	h->flag_n = (r & msb) ? 1 : 0;
	h->flag_z = r == 0;
	return r;
}

template<unsigned Hi> DRUX_ALWAYS_INLINE inline void shifts(h8_cpustate *h, uint16_t op)
{
	static const char *const texts[4] = { "H8/3xx: Unk. group 1 0 %x\n", "H8/3xx: Unk. group 1 1 %x\n",
	                                      "H8/3xx: Unk. group 1 2 %x\n", "H8/3xx: Unk. group 1 3 %x\n" };
	constexpr unsigned kind = Hi & 3;
	const unsigned c = (op >> 4) & 15, d = op & 15;
	const unsigned arith = c >> 3;
	// The low three bits of the nibble select the operand size, byte, word or long for 0, 1 and 3,
	// and its top bit has gone into arith.
	switch (c & 7)
	{
		case 0: w8(h, d, shift<8>(h, kind, arith, r8(h, d))); break;
		case 1: w16(h, d, shift<16>(h, kind, arith, r16(h, d))); break;
		case 3: r32(h, d) = shift<32>(h, kind, arith, r32(h, d)); break;
		default: undefined(h, texts[kind]); return;
	}
	h->icount -= 4;
}

template<int B> uint32_t neg(h8_cpustate *h, uint32_t v)
{
	v &= sz<B>::mask;
	const uint32_t r = (0u - v) & sz<B>::mask;
	// The most negative value is its own negation, the one case that overflows: 80h gives 80h with
	// V set.
	h->flag_v = v == sz<B>::msb;
	h->flag_n = (r & sz<B>::msb) ? 1 : 0;
	h->flag_z = v == 0;
	h->flag_h = ((v | r) & sz<B>::hbit) ? 1 : 0;
	// For a nonzero v either v or its negation has the top bit set, so this equals v != 0, the
	// borrow of 0 - v. H uses the same argument on the bits up to hbit: 10h gives F0h, bit 3 is
	// clear in both, and H is 0.
	h->flag_c = ((v | r) & sz<B>::msb) ? 1 : 0;
	return r;
}

template<unsigned Hi> DRUX_ALWAYS_INLINE inline void group1(h8_cpustate *h, uint16_t op)
{
	const unsigned lo = op & 0xff, s = (op >> 4) & 15, d = op & 15;
	switch (Hi & 15)
	{
		case 0x0: case 0x1: case 0x2: case 0x3: shifts<Hi>(h, op); return;
		case 0x4: { const uint32_t r = r8(h, d) | r8(h, s); w8(h, d, r); move_flags<8>(h, r); h->icount -= 4; return; }
		case 0x5: { const uint32_t r = r8(h, d) ^ r8(h, s); w8(h, d, r); move_flags<8>(h, r); h->icount -= 4; return; }
		case 0x6: { const uint32_t r = r8(h, d) & r8(h, s); w8(h, d, r); move_flags<8>(h, r); h->icount -= 4; return; }
		case 0x7:
			switch (s)
			{
				case 0x0: w8(h, d, ~r8(h, d)); move_flags<8>(h, r8(h, d)); break;
				case 0x1: w16(h, d, ~uint32_t(r16(h, d))); move_flags<16>(h, r16(h, d)); break;
				case 0x3: r32(h, d) = ~r32(h, d); move_flags<32>(h, r32(h, d)); break;
				case 0x5: w16(h, d, r16(h, d) & 0xff); move_flags<16>(h, r16(h, d)); break;
				case 0x7: r32(h, d) &= 0xffff; move_flags<32>(h, r32(h, d)); break;
				case 0x8: w8(h, d, neg<8>(h, r8(h, d))); break;
				case 0x9: w16(h, d, neg<16>(h, r16(h, d))); break;
				case 0xb: r32(h, d) = neg<32>(h, r32(h, d)); break;
				// Sign extension starts from the low byte, whatever the upper byte held: 1280h
				// becomes FF80h. The long form below does the same from the low word.
				case 0xd: w16(h, d, sext8(r16(h, d))); move_flags<16>(h, r16(h, d)); break;
				case 0xf: r32(h, d) = sext16(r32(h, d)); move_flags<32>(h, r32(h, d)); break;
				default: undefined(h, "H8/3xx: Unk. group 1 7-9 %x\n"); return;
			}
			h->icount -= 4;
			return;
		case 0x8: w8(h, d, sub_flags<8>(h, r8(h, d), r8(h, s), 0, false)); h->icount -= 4; return;
		case 0x9: w16(h, d, sub_flags<16>(h, r16(h, d), r16(h, s), 0, false)); h->icount -= 4; return;
		case 0xa:
			if (lo & 0x80)
			{
				r32(h, d) = sub_flags<32>(h, r32(h, d), r32(h, s), 0, false);
				h->icount -= 8;
				return;
			}
			if (s != 0) { undefined(h, "H8/3xx: Unk. group A2 0 %x\n"); return; }
			w8(h, d, dec_flags<8>(h, r8(h, d), 1));
			h->icount -= 4;
			return;
		case 0xb:
			switch (s)
			{
				// Like the address steps of group 0, the subtractions of 1, 2 and 4 leave the
				// flags alone; the DEC forms below set N, Z and V.
				case 0x0: r32(h, d) -= 1; break;
				case 0x8: r32(h, d) -= 2; break;
				case 0x9: r32(h, d) -= 4; break;
				case 0x5: w16(h, d, dec_flags<16>(h, r16(h, d), 1)); break;
				case 0x7: r32(h, d) = dec_flags<32>(h, r32(h, d), 1); break;
				case 0xd: w16(h, d, dec_flags<16>(h, r16(h, d), 2)); break;
				case 0xf: r32(h, d) = dec_flags<32>(h, r32(h, d), 2); break;
				default: undefined(h, "H8/3xx: Unk. group 1 B %x\n"); return;
			}
			h->icount -= 4;
			return;
		// A compare is a subtraction whose result is dropped; the call is made for its effect on
		// the flags.
		case 0xc: sub_flags<8>(h, r8(h, d), r8(h, s), 0, false); h->icount -= 4; return;
		case 0xd: sub_flags<16>(h, r16(h, d), r16(h, s), 0, false); h->icount -= 4; return;
		case 0xe: w8(h, d, sub_flags<8>(h, r8(h, d), r8(h, s), h->flag_c, true)); h->icount -= 4; return;
		default:   // 0xf
			if (lo & 0x80)
			{
				if (lo & 0x08) { undefined(h, "H8/3xx: Unk. group 1 f %x\n"); return; }
				sub_flags<32>(h, r32(h, d), r32(h, s), 0, false);
			}
			else
			{
				if (s != 0) { undefined(h, "H8/3xx: Unk. group 1 f2 %x\n"); return; }
				decimal_adjust(h, d, true);
			}
			h->icount -= 4;
			return;
	}
}

/* ----- groups 2-4 and 8-F ----- */

template<unsigned Hi> DRUX_ALWAYS_INLINE inline void branch8(h8_cpustate *h, uint16_t op)
{
	// The fetch has already moved the pc past the opcode, so displacements count from the next
	// instruction: FEh at 001000 gives 001002 - 2 and loops on itself. The cost is the same
	// whether or not the branch is taken.
	if (condition(h, Hi & 15))
		h->pc += sext8(op);
	h->icount -= 8;
}

template<unsigned Hi> DRUX_ALWAYS_INLINE inline void immediate8(h8_cpustate *h, uint16_t op)
{
	// In these forms the register number sits in the first opcode byte, which leaves the whole
	// second byte for the immediate.
	const unsigned d = Hi & 15;
	const uint32_t ii = op & 0xff;
	uint32_t r;
	switch (Hi >> 4)
	{
		case 0x8: w8(h, d, add_flags<8>(h, r8(h, d), ii, 0, false)); break;
		case 0x9: w8(h, d, add_flags<8>(h, r8(h, d), ii, h->flag_c, true)); break;
		case 0xa: sub_flags<8>(h, r8(h, d), ii, 0, false); break;
		case 0xb: w8(h, d, sub_flags<8>(h, r8(h, d), ii, h->flag_c, true)); break;
		case 0xc: r = r8(h, d) | ii; w8(h, d, r); move_flags<8>(h, r); break;
		case 0xd: r = r8(h, d) ^ ii; w8(h, d, r); move_flags<8>(h, r); break;
		case 0xe: r = r8(h, d) & ii; w8(h, d, r); move_flags<8>(h, r); break;
		default:  w8(h, d, ii); move_flags<8>(h, ii); break;
	}
	h->icount -= 4;
}

/* ----- group 5 ----- */

template<unsigned Hi> DRUX_ALWAYS_INLINE inline void group5(h8_cpustate *h, uint16_t op)
{
	const unsigned s = (op >> 4) & 15, d = op & 15;
	switch (Hi & 15)
	{
		case 0x0: w16(h, d, uint32_t(r8(h, s)) * (r16(h, d) & 0xff)); h->icount -= 16; return;
		case 0x1:
		{
			const uint32_t rs = r8(h, s), rd = r16(h, d);
			// N and Z of the unsigned divide describe the divisor, not the quotient, unlike the
			// signed divides in group 0.
			h->flag_n = (rs & 0x80) ? 1 : 0;
			h->flag_z = rs == 0;
			// Remainder in the high byte, quotient in the low one: 0107h / 10h gives 0710h. A zero
			// divisor stores 0, whereas the signed form keeps the register. The test also keeps
			// the C++ division from being run with 0.
			w16(h, d, rs == 0 ? 0 : ((rd % rs) << 8) | ((rd / rs) & 0xff));
			h->icount -= 16;
			return;
		}
		case 0x2: r32(h, d) = uint32_t(r16(h, s)) * (r32(h, d) & 0xffff); h->icount -= 24; return;
		case 0x3:
		{
			const uint32_t rs = r16(h, s), rd = r32(h, d);
			h->flag_n = (rs & 0x8000) ? 1 : 0;
			h->flag_z = rs == 0;
			r32(h, d) = rs == 0 ? 0 : ((rd % rs) << 16) | ((rd / rs) & 0xffff);
			h->icount -= 24;
			return;
		}
		case 0x4:
			if ((op & 0xff) != 0x70) break;
			// Returns read the full long pushed by push32 and drop its top byte, so the pc is back
			// within 24 bits.
			h->pc = rl(h, h->regs[7] & 0xffffff) & 0xffffff;
			h->regs[7] += 4;
			h->icount -= 18;
			return;
		case 0x5:
			// The return address must be pushed before the displacement is added; at this point
			// the pc is that of the next instruction.
			push32(h, h->pc);
			h->pc += sext8(op);
			h->icount -= 16;
			return;
		case 0x6:
		{
			if ((op & 0xff) != 0x70) break;
			// The frame is taken apart in the reverse order of h8_exception_entry: first the word
			// with the CCR in its low byte, then the pc.
			const uint8_t ccr = uint8_t(rw(h, h->regs[7] & 0xffffff));
			h->regs[7] += 2;
			if (h->mode_8bit == 0)
			{
				h->pc = rl(h, h->regs[7] & 0xffffff) & 0xffffff;
				h->regs[7] += 4;
			}
			else
			{
				// With mode_8bit set the saved pc is a single word, the stack address is the
				// sign-extended low half of ER7, and only that half is stepped, so the upper half
				// survives a wrap.
				h->pc = rw(h, sext16(h->regs[7]) & 0xffffff);
				h->regs[7] = (h->regs[7] & 0xffff0000u) | ((h->regs[7] + 2) & 0xffff);
			}
			h->icount -= 18;
			// The CCR is restored last. If it unmasks a waiting request, the next entry builds its
			// frame at once and needs the restored pc and stack pointer.
			h8_set_ccr(h, ccr);
			return;
		}
		case 0x8:
		{
			if (op & 0x0f) break;
			// The displacement word is fetched before the condition is tested, so a branch not
			// taken also continues behind it.
			const uint32_t disp = sext16(fetch(h));
			if (condition(h, s))
				h->pc += disp;
			h->icount -= 10;
			return;
		}
		case 0x9:
			if (op & 0x8f) break;
			h->pc = h->regs[s & 7] & 0xffffff;
			h->icount -= 8;
			return;
		case 0xa:
			// The low opcode byte supplies bits 16-23 of the target: 5A12 3456 jumps to 123456.
			h->pc = ((uint32_t(op & 0xff) << 16) | fetch(h)) & 0xffffff;
			h->icount -= 10;
			return;
		case 0xc:
		{
			if ((op & 0xff) != 0) break;
			const uint32_t disp = sext16(fetch(h));
			push32(h, h->pc);
			h->pc += disp;
			h->icount -= 18;
			return;
		}
		case 0xd:
		{
			if (op & 0x8f) break;
			// The target is read before the push because push32 changes ER7; a call through ER7
			// would otherwise go to the decremented address.
			const uint32_t target = h->regs[s & 7] & 0xffffff;
			push32(h, h->pc);
			h->pc = target;
			h->icount -= 10;
			return;
		}
		case 0xe:
		{
			// The second word must be fetched before the push, so that the return address lies
			// behind the whole four-byte instruction.
			const uint32_t target = ((uint32_t(op & 0xff) << 16) | fetch(h)) & 0xffffff;
			push32(h, h->pc);
			h->pc = target;
			h->icount -= 18;
			return;
		}
		case 0x7:   // TRAPA #n: vectors 8-11
			if (op & 0xcf) break;
			// Bits 4 and 5 hold the trap number: opcode 5710 uses vector 9. The pc saved is that
			// of the next instruction, so RTE continues after the trap.
			h8_exception_entry(h, 8 + ((op >> 4) & 3));
			h->icount -= 16;
			return;
		case 0xb:   // JMP @@aa:8
			// The second byte is the address of a long in the first 256 bytes of memory, and that
			// long holds the target.
			h->pc = rl(h, op & 0xff) & 0xffffff;
			h->icount -= 12;
			return;
		case 0xf:   // JSR @@aa:8
		{
			const uint32_t target = rl(h, op & 0xff) & 0xffffff;
			push32(h, h->pc);
			h->pc = target;
			h->icount -= 16;
			return;
		}
		default: break;
	}
	// Every case that broke out of the switch on a malformed operand field ends here with nothing
	// changed and nothing fetched beyond the first word.
	undefined(h, "H8/3xx: Unk. group 5 %x\n");
}

/* ----- group 6 ----- */

// A byte or word move between a register and memory, with the move rule.
inline void move_data(h8_cpustate *h, bool word, bool store, unsigned reg, uint32_t ea)
{
	if (word)
	{
		if (store)
			ww(h, ea, r16(h, reg));
		else
			w16(h, reg, rw(h, ea));
		// The flags come from the register after the transfer, so one line serves loads and stores
		// alike. C and H stay as they were.
		move_flags<16>(h, r16(h, reg));
	}
	else
	{
		if (store)
			wb(h, ea, r8(h, reg));
		else
			w8(h, reg, rb(h, ea));
		move_flags<8>(h, r8(h, reg));
	}
}

template<unsigned Hi> DRUX_ALWAYS_INLINE inline void group6(h8_cpustate *h, uint16_t op)
{
	const unsigned lo = op & 0xff, s = (op >> 4) & 15, d = op & 15, a = s & 7;
	const bool store = (lo & 0x80) != 0;
	uint32_t ea, r;
	bool word = false;
	switch (Hi & 15)
	{
		case 0x0: case 0x1: case 0x2: case 0x3: case 0x7:
		{
			constexpr unsigned sub = Hi & 15;
			// The bit number is an immediate for 67 and the content of a byte register for the
			// others; bit_operation reduces it modulo 8. For 67 the top bit of the nibble selects
			// the inverted store.
			const unsigned bit = sub == 7 ? (s & 7) : r8(h, s);
			uint8_t v = r8(h, d);
			bool bad;
			if (bit_operation(h, 0x60 + sub, bit, sub == 7 && (s & 8), v, bad))
				w8(h, d, v);
			h->icount -= 4;
			return;
		}
		case 0x4: r = r16(h, d) | r16(h, s); w16(h, d, r); move_flags<16>(h, r); h->icount -= 4; return;
		case 0x5: r = r16(h, d) ^ r16(h, s); w16(h, d, r); move_flags<16>(h, r); h->icount -= 4; return;
		case 0x6: r = r16(h, d) & r16(h, s); w16(h, d, r); move_flags<16>(h, r); h->icount -= 4; return;
		case 0x8: ea = h->regs[a] & 0xffffff; h->icount -= 4 + a16(ea); break;
		case 0x9: ea = h->regs[a] & 0xffffff; h->icount -= 4 + a16(ea); word = true; break;
		case 0xa:
			switch (s)
			{
				case 0x0: ea = abs16(fetch(h)); h->icount -= 4 + a16(ea); break;
				case 0x2: ea = fetch32(h); h->icount -= 8 + a16(ea); break;
				case 0x8: ea = abs16(fetch(h)); h->icount -= 12 + a16(ea); break;
				case 0xa: ea = fetch32(h); h->icount -= 12 + a16(ea); break;
				default: undefined(h, "H8/3xx: Unk. group 6 a %x\n"); return;
			}
			break;
		case 0xb:
			word = true;
			switch (s)
			{
				case 0x0: ea = abs16(fetch(h)); h->icount -= 8 + a16(ea); break;
				case 0x2: ea = fetch32(h); h->icount -= 16 + a16(ea); break;
				case 0x8: ea = abs16(fetch(h)); h->icount -= 8 + a16(ea); break;
				case 0xa: ea = fetch32(h); h->icount -= 16 + a16(ea); break;
				default: undefined(h, "H8/3xx: Unk. group 6b %x\n"); return;
			}
			break;
		case 0xc: case 0xd:
		{
			word = (Hi & 1) != 0;
			const uint32_t size = word ? 2 : 1;
			// Stepping the register first gives the address that the cost below depends on, and
			// the register update is complete before move_data runs.
			ea = step_address(h, a, size, store);
			h->icount -= 4 + a16(ea) + 2;
			break;
		}
		default:   // 0xe, 0xf
			word = (Hi & 1) != 0;
			ea = ((h->regs[a] & 0xffffff) + sext16(fetch(h))) & 0xffffff;
			h->icount -= 8 + a16(ea);
			break;
	}
	move_data(h, word, store, d, ea);
}

/* ----- group 7 ----- */

template<int B> void immediate_op(h8_cpustate *h, unsigned c, uint32_t dst, uint32_t imm, uint32_t &out, bool &store)
{
	// Cleared by the compare case alone, which leaves out unassigned; callers must write the
	// result back only when this is still true. They also reject c above 6, so the default case is
	// the AND.
	store = true;
	switch (c)
	{
		case 0: out = imm; move_flags<B>(h, out); break;
		case 1: out = add_flags<B>(h, dst, imm, 0, false); break;
		case 2: sub_flags<B>(h, dst, imm, 0, false); store = false; break;
		case 3: out = sub_flags<B>(h, dst, imm, 0, false); break;
		case 4: out = dst | imm; move_flags<B>(h, out); break;
		case 5: out = dst ^ imm; move_flags<B>(h, out); break;
		default: out = dst & imm; move_flags<B>(h, out); break;
	}
}

// The bit operations on a byte in memory (7C-7F): w is the second word.
// 7C tests, 7D changes, @ERr; 7E and 7F alike take both kinds on @aa:8, and
// there 30 and 32 are BSET and BCLR Rn as 60 and 62 are.
void memory_bit_operation(h8_cpustate *h, uint32_t ea, uint16_t w, bool writes_allowed, bool direct_page)
{
	unsigned op = w >> 8;
	if (direct_page && (op == 0x30 || op == 0x32))
		op += 0x30;
	const bool invert = (w & 0x80) != 0;
	const bool by_register = op >= 0x60 && op <= 0x63;
	const bool modifies = op == 0x60 || op == 0x61 || op == 0x62 || op == 0x67 || op == 0x70 || op == 0x71 ||
	                      op == 0x72;
	const bool tests = op == 0x63 || op == 0x73 || (op >= 0x74 && op <= 0x77);
	// Which operations count as defined depends on the first opcode byte: either kind on the
	// direct page, only the modifying ones for 7D and only the testing ones for 7C.
	const bool defined = direct_page ? modifies || tests : writes_allowed ? modifies : tests;
	// BSET/BNOT/BCLR/BTST #imm have no inverted form; neither has any register-number form
	const bool bad_form = (op >= 0x70 && op <= 0x73 && invert) || (writes_allowed && !direct_page && (w & 0x0f) != 0);
	if (writes_allowed && !direct_page && !defined)
	{
		// Unlike undefined(), this path leaves the pc behind the second word, so that word is not
		// run as an instruction.
		h->icount -= 8 + a16(ea);   // the other second words of 7D do nothing
		return;
	}
	if (!defined || bad_form)
	{
		undefined(h, direct_page ? "H8/3xx: Unk. group 7 e %x\n" : "H8/3xx: Unk. group 7 c-d %x\n");
		return;
	}
	uint8_t v = rb(h, ea);
	// A register form takes all four bits of the nibble as a byte register number, an immediate
	// form just the low three as the bit number.
	const unsigned bit = by_register ? r8(h, (w >> 4) & 15) : (w >> 4) & 7;
	bool bad;
	// In the register forms bit 7 of the word is part of the register number, so it must not be
	// taken as a request for inversion.
	const bool changed = bit_operation(h, op, bit, invert && !by_register, v, bad);
	h->icount -= 8 + a16(ea);
	if (changed)
	{
		wb(h, ea, v);
		h->icount -= direct_page ? a16(ea) : 0;
	}
	else if (direct_page && op == 0x77)
		h->icount -= a16(ea);
}

template<unsigned Hi> DRUX_ALWAYS_INLINE inline void group7(h8_cpustate *h, uint16_t op)
{
	const unsigned lo = op & 0xff, c = (op >> 4) & 15, d = op & 15;
	constexpr unsigned sub = Hi & 15;
	if (sub < 8)
	{
		// 70-77: BSET, BNOT, BCLR, BTST, BOR, BXOR, BAND, BLD and their inverted forms on a register
		const bool invert = (lo & 0x80) != 0;
		// The first four operations have no inverted form. In the other four bit 7 selects it and
		// is passed on as invert.
		if (invert && sub < 4)
		{
			undefined(h, "H8/3xx: Unk. group 7 0-7-1 def %x\n");
			return;
		}
		uint8_t v = r8(h, d);
		bool bad;
		if (bit_operation(h, 0x70 + sub, (c & 7), invert, v, bad))
			w8(h, d, v);
		h->icount -= 4;
		return;
	}
	switch (sub)
	{
		case 0x8:
		{
			const uint16_t w = fetch(h);
			const uint32_t disp = fetch32(h);
			// The address register is named by the first opcode word, the data register by the
			// second; the 32-bit displacement follows them.
			const uint32_t ea = (h->regs[(op >> 4) & 7] + disp) & 0xffffff;
			const unsigned r = w & 15;
			const bool bytes = ((w >> 8) & 15) == 0xa;   // 6A Ax stores, the rest of 6A load
			if (bytes || (w & 0xfff0) == 0x6b20 || (w & 0xfff0) == 0x6ba0)
			{
				h->icount -= 16 + a16(ea);
				move_data(h, !bytes, ((w >> 4) & 15) == 0xa, r, ea);
			}
			else
				undefined(h, "H8/3xx: Unk. group 7 8 %x\n");
			return;
		}
		case 0x9:
		{
			// The operation is checked before the immediate is fetched. Values 0-6 are move, add,
			// compare, subtract, or, exclusive or, and and.
			if (c > 6) { undefined(h, "H8/3xx: Unk. group 7 9 %x\n"); return; }
			const uint32_t imm = fetch(h);
			uint32_t out = 0;
			bool store;
			immediate_op<16>(h, c, r16(h, d), imm, out, store);
			if (store)
				w16(h, d, out);
			h->icount -= 8;
			return;
		}
		case 0xa:
		{
			// Bit 3 of the register nibble must be clear, since the operand is a full 32-bit
			// register.
			if (c > 6 || (d & 8)) { undefined(h, "H8/3xx: Unk. group 7 a %x\n"); return; }
			const uint32_t imm = fetch32(h);
			uint32_t out = 0;
			bool store;
			immediate_op<32>(h, c, r32(h, d), imm, out, store);
			if (store)
				r32(h, d) = out;
			h->icount -= 12;
			return;
		}
		case 0xb:
		{
			const uint16_t w = fetch(h);
			if ((lo != 0x5c && lo != 0xd4) || w != 0x598f) { undefined(h, "H8/3xx: Unk. eepmov form\n"); return; }
			const bool by_word = lo == 0xd4;
			// The byte form counts in the low 8 bits of ER4, the word form in the low 16, so one
			// instruction moves at most 255 or 65535 bytes. A count of zero copies nothing.
			const uint32_t n = by_word ? (h->regs[4] & 0xffff) : (h->regs[4] & 0xff);
			// The price of one byte is a read plus a write, both rated by the source address as it
			// stands before the copy: 8 below the on-chip area, 6 inside it.
			const int per = a16(h->regs[5] & 0xffffff) + (a16(h->regs[5] & 0xffffff) == 4 ? 4 : 3);
			// The whole block moves within one instruction, in ascending order, and icount may go
			// far below zero. With overlapping ranges where the destination is one byte higher,
			// the first byte is repeated through the block.
			for (uint32_t i = 0; i < n; i++)
			{
				wb(h, h->regs[6], rb(h, h->regs[5]));
				h->regs[5]++;
				h->regs[6]++;
			}
			// The counter part ends at zero as if counted down; the rest of ER4 is kept.
			h->regs[4] &= by_word ? 0xffff0000u : 0xffffff00u;
			// One extra unit is charged on top of the bytes moved: 3 bytes at 8 each cost 8 + 4 *
			// 8 = 40.
			h->icount -= 8 + int32_t(n + 1) * per;
			return;
		}
		case 0xc: case 0xd:
		{
			if (sub == 0xd && (lo & 0x8f)) { undefined(h, nullptr); return; }
			const uint32_t ea = h->regs[(op >> 4) & 7] & 0xffffff;
			const uint16_t w = fetch(h);
			memory_bit_operation(h, ea, w, sub == 0xd, false);
			return;
		}
		default:   // 7E, 7F: on @aa:8
		{
			// The one-byte address selects a location in the top 256 bytes, FFFF00-FFFFFF.
			const uint32_t ea = 0xffff00u + lo;
			const uint16_t w = fetch(h);
			memory_bit_operation(h, ea, w, true, true);
			return;
		}
	}
}

/* ----- the execute loop ----- */

// One instruction by its first byte: each of the 256 cases is its own
// instantiation, so the group's decode on that byte folds away and the
// loop takes one indirect jump per instruction.
template<unsigned Hi> DRUX_ALWAYS_INLINE inline void dispatch(h8_cpustate *h, uint16_t op)
{
	if constexpr (Hi >> 4 == 0x0)
		group0<Hi>(h, op);
	else if constexpr (Hi >> 4 == 0x1)
		group1<Hi>(h, op);
	else if constexpr (Hi >> 4 == 0x2)   // MOV.B @aa:8,Rd
	{
		const uint32_t r = rb(h, 0xffff00u | (op & 0xff));
		w8(h, Hi & 15, r);
		move_flags<8>(h, r);
		h->icount -= 4;
	}
	else if constexpr (Hi >> 4 == 0x3)   // MOV.B Rs,@aa:8
	{
		const uint32_t ea = 0xffff00u | (op & 0xff);
		const uint32_t r = r8(h, Hi & 15);
		wb(h, ea, uint8_t(r));
		move_flags<8>(h, r);
		h->icount -= 4 + a16(ea);
	}
	else if constexpr (Hi >> 4 == 0x4)
		branch8<Hi>(h, op);
	else if constexpr (Hi >> 4 == 0x5)
		group5<Hi>(h, op);
	else if constexpr (Hi >> 4 == 0x6)
		group6<Hi>(h, op);
	else if constexpr (Hi >> 4 == 0x7)
		group7<Hi>(h, op);
	else
		immediate8<Hi>(h, op);
}

#define H8_CASE(n) case (n): dispatch<(n)>(h, op); break;
#define H8_CASES4(n) H8_CASE(n) H8_CASE((n) + 1) H8_CASE((n) + 2) H8_CASE((n) + 3)
#define H8_CASES16(n) H8_CASES4(n) H8_CASES4((n) + 4) H8_CASES4((n) + 8) H8_CASES4((n) + 12)
#define H8_CASES64(n) H8_CASES16(n) H8_CASES16((n) + 16) H8_CASES16((n) + 32) H8_CASES16((n) + 48)
// The nested macros produce the case labels 0 to 255. The switch selects on the high byte of a
// 16-bit word, so these labels cover every value and no default is needed.
#define H8_CASES(n) H8_CASES64(n) H8_CASES64((n) + 64) H8_CASES64((n) + 128) H8_CASES64((n) + 192)


// The debug flags are read before every instruction: the debugger may ask
// for the hook mid-slice (a watchpoint hit), and the CPU stops at the next
// instruction. An interrupt entry that uses up the call runs no instruction.
void execute_loop(h8_cpustate *h)
{
	const uint32_t *const debug_flags = &h->device->machine->debug_flags;
	while (h->icount > 0)   // SLEEP ends the call: it clears icount
	{
		// ppc keeps the start of the instruction while the pc runs through its words; undefined()
		// depends on it to find the opcode again and to resume right behind it.
		h->ppc = h->pc;
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(h->device, h->pc);
		const uint16_t op = fetch(h);
		switch (op >> 8)
		{
			H8_CASES(0)
		}
	}
}

int32_t h8_execute(running_device *device, int32_t cycles)
{
	h8_cpustate *h = get_safe_token(device);
	// icount has to be loaded before the interrupt check, because an interrupt taken there charges
	// its 16 cycles against this slice.
	h->icount = cycles;
	h8_check_irqs(h);
	// The check above clears sleeping if it takes an interrupt. If not, the whole slice counts as
	// used.
	if (h->sleeping)
		return cycles;
	execute_loop(h);
	// The last instruction may overrun the slice, and the surplus is reported: a request for 100
	// that ends with icount at -6 returns 106.
	return cycles - h->icount;
}

/* ----- life cycle ----- */

ADDRESS_MAP_START(h8_3002_internal_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0xfffd10, 0xfffe3f) AM_RAM
	AM_RANGE(0xfffe40, 0xffff0f) AM_READWRITE(h8_ioram_r, h8_ioram_w)
	AM_RANGE(0xffff10, 0xffffff) AM_READWRITE(h8_itu_r, h8_itu_w)
ADDRESS_MAP_END

ADDRESS_MAP_START(h8_3044_internal_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0xfff710, 0xffff0f) AM_RAM
	AM_RANGE(0xffff1c, 0xffffff) AM_READWRITE(h8_itu_r, h8_itu_w)
ADDRESS_MAP_END

ADDRESS_MAP_START(h8_3007_internal_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0xfee000, 0xfee0ff) AM_READWRITE(h8_3007_itu1_r, h8_3007_itu1_w)
	AM_RANGE(0xffef20, 0xffff1f) AM_RAM
	AM_RANGE(0xffff20, 0xffffe9) AM_READWRITE(h8_3007_itu_r, h8_3007_itu_w)
ADDRESS_MAP_END

// The CCR saved is the flags' of the moment.
void h8_presave(running_machine *, void *param)
{
	h8_cpustate *h = static_cast<h8_cpustate *>(param);
	// Called for its side effect: it composes the flags into h->ccr, the field that is saved.
	// Between such calls that field may be out of date.
	h8_get_ccr(h);
	h8_itu_presave(h);
}

void h8_postload(running_machine *, void *param)
{
	h8_cpustate *h = static_cast<h8_cpustate *>(param);
	// Unpacks the saved byte into the eight separate flags, on which the instruction set works.
	h8_set_ccr(h, h->ccr);
	h8_itu_postload(h);
}

// The flags are saved as a single row of eight bytes that begins at flag_n, so they must stay
// adjacent in the state record.
static_assert(offsetof(h8_cpustate, flag_ui) == offsetof(h8_cpustate, flag_n) + 7, "the eight flags in a row");

void register_state(running_device *device, h8_cpustate *h)
{
#define H8_SAVE(name, field, size, count) { name, offsetof(h8_cpustate, field), size, count }
	static const cpu_save_row rows[] = {
		H8_SAVE("h8->h8err", h8err, 4, 1),
		H8_SAVE("h8->regs", regs, 4, 8),
		H8_SAVE("h8->pc", pc, 4, 1),
		H8_SAVE("h8->ppc", ppc, 4, 1),
		H8_SAVE("h8->h8_IRQrequestH", h8_IRQrequestH, 4, 1),
		H8_SAVE("h8->h8_IRQrequestL", h8_IRQrequestL, 4, 1),
		H8_SAVE("h8->ccr", ccr, 1, 1),
		// the flags the CCR is composed from
		H8_SAVE("h8->flags", flag_n, 1, 8),
		H8_SAVE("h8->mode_8bit", mode_8bit, 4, 1),
		H8_SAVE("h8->per_regs", per_regs, 1, 256),
		H8_SAVE("h8->h8TSTR", h8TSTR, 1, 1),
		H8_SAVE("h8->h8TCNT", h8TCNT, 2, 5),
		H8_SAVE("h8->sleeping", sleeping, 1, 1),
		H8_SAVE("h8->itu_remaining", itu_remaining, 8, 5),
		H8_SAVE("h8->ioram", ioram, 1, 0xd0),
	};
#undef H8_SAVE
	cpu_core_register_save(device, h, rows);
	// each becomes the attoseconds of a time under a second
	for (uint64_t &left : h->itu_remaining)
		cpu_core_require_range(device, left, 0, ATTOSECONDS_PER_SECOND - 1, "timer time left");
	state_register_presave_callback(device->machine, h8_presave, h);
	state_register_postload_callback(device->machine, h8_postload, h);
}

void h8_init(running_device *device, cpu_irq_callback irqcallback)
{
	h8_cpustate *h = get_safe_token(device);
	h->flag_i = 1;
	h->irq_callback = irqcallback;
	h->device = device;
	h->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	h->io = device_get_space(device, ADDRESS_SPACE_IO);
	h->mode_8bit = 0;
	// The same as the low byte of the address where this chip's timer range begins in its internal
	// map, FFFF10.
	h->itu_base = 0x10;
	register_state(device, h);
	h8_itu_init(h);
}

void h8_3044_init(running_device *device, cpu_irq_callback irqcallback)
{
	h8_init(device, irqcallback);
	// Must come after h8_init, which stores 10h in this field. The range of this variant begins at
	// FFFF1C.
	get_safe_token(device)->itu_base = 0x1c;
}

void h8_3007_init(running_device *device, cpu_irq_callback irqcallback)
{
	h8_init(device, irqcallback);
	h8_3007_itu_init(get_safe_token(device));
}

void h8_reset(running_device *device)
{
	h8_cpustate *h = get_safe_token(device);
	h->h8err = 0;
	h->sleeping = 0;
	// The first long in memory is the reset vector. Only its low 24 bits are used.
	h->pc = rl(h, 0) & 0xffffff;
	h->in_irq_check = 0;
	h->h8TSTR = 0;
	h8_itu_reset(h);
}

void h8_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	h8_cpustate *h = get_safe_token(device);
	const uint32_t value = uint32_t(info->i);
	if (state >= CPUINFO_INPUT_STATE && state < CPUINFO_INPUT_STATE + MAX_INPUT_LINES)
	{
		static const int8_t vectors[16] = { 12, 13, 14, 15, 16, 17, -1, -1, -1, 24, 53, 57, -1, -1, -1, -1 };
		const uint32_t line = state - CPUINFO_INPUT_STATE;
		// The range test guards the table, since the accepted states run up to MAX_INPUT_LINES and
		// the table has 16 entries.
		const int vector = line < 16 ? vectors[line] : -1;
		if (vector >= 0)   // the other lines have no interrupt behind them
			h8_interrupt_request(h, uint32_t(vector), value & 0xff);
		return;
	}
	if (state >= CPUINFO_REGISTER + H8_E0 && state <= CPUINFO_REGISTER + H8_E7)
		h->regs[state - CPUINFO_REGISTER - H8_E0] = value;
	else if (state == CPUINFO_REGISTER + H8_PC || state == CPUINFO_REGISTER + REG_GENPC)
		h->pc = value;
	else if (state == CPUINFO_REGISTER + H8_CCR)
		h8_set_ccr(h, uint8_t(value));
	else
		throw emu_fatalerror("h8_set_info unknown request %x", state);
}

// clang-format off
constexpr cpu_core_facts h8_facts = {
	ENDIANNESS_BIG,
	{ { 16, 24, 0 }, { 0, 0, 0 }, { 8, 24, 0 }, {} },
	sizeof(h8_cpustate),
	16, -1,             // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	2, 10, 0, 0,        // instruction bytes; cycles: not answered (common_info)
	"H8/3002", "", "", "src/emu/cpu/h83002/h83002.cpp", "",   // family, version, credits: likewise
};
// clang-format on

DASM_ENTRY(h8_dasm)
{
	return h8_32bit_disassemble(device, buffer, pc, oprom, opram, options);
}

void flags_text(uint8_t ccr, char *s)
{
	static const char letters[] = "IUHUNZVC";
	for (int i = 0; i < 8; i++)
	{
		// A set flag shows as a capital and a clear one in lower case: 84h gives "IuhunZvc". The
		// buffer needs nine bytes with the terminator.
		const bool set = (ccr & (0x80 >> i)) != 0;
		s[i] = set ? letters[i] : char(letters[i] - 'A' + 'a');
	}
	s[8] = 0;
}

enum class variant { h3002, h3044, h3007 };

void common_info(variant v, running_device *running, uint32_t state, cpuinfo *info)
{
	// The query can arrive without a device or before its state exists. Register queries then
	// leave the record alone, while names, maps and function pointers are still answered.
	h8_cpustate *h = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case CPUINFO_REGISTER + H8_E0: case CPUINFO_REGISTER + H8_E1: case CPUINFO_REGISTER + H8_E2:
		case CPUINFO_REGISTER + H8_E3: case CPUINFO_REGISTER + H8_E4: case CPUINFO_REGISTER + H8_E5:
		case CPUINFO_REGISTER + H8_E6: case CPUINFO_REGISTER + H8_E7:
			if (h != nullptr)
				info->i = h->regs[state - CPUINFO_REGISTER - H8_E0];
			break;
		case CPUINFO_REGISTER + H8_PC:
		case CPUINFO_REGISTER + REG_GENPC:  if (h != nullptr) info->i = h->pc; break;
		case CPUINFO_REGISTER + H8_CCR:     if (h != nullptr) info->i = h8_get_ccr(h); break;
		case CPUINFO_REGISTER + REG_GENPCBASE: if (h != nullptr) info->i = h->ppc; break;
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (h != nullptr) info->p = &h->icount; break;
		case DEVICE_INFO_INTERNAL_MAP_0:
			info->p = const_cast<addrmap_token *>(v == variant::h3007   ? h8_3007_internal_map
			                                      : v == variant::h3044 ? h8_3044_internal_map
			                                                            : h8_3002_internal_map);
			break;
		case DEVICE_INFO_INTERNAL_MAP_1:
		case DEVICE_INFO_INTERNAL_MAP_2: info->p = nullptr; break;

		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(h8_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(v == variant::h3007   ? h8_3007_init
		                                                             : v == variant::h3044 ? h8_3044_init
		                                                                                   : h8_init);
			break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(h8_reset); break;
		case CPUINFO_FCT_EXIT:        info->f = nullptr; break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(h8_execute); break;
		case CPUINFO_FCT_BURN:        info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE:
			// The 3044 is listed through the 24-bit disassembler, the other two variants through
			// the 32-bit one.
			info->f = reinterpret_cast<genf>(v == variant::h3044 ? h8_24bit_disassemble : h8_dasm);
			break;

		case DEVICE_INFO_NAME:
			cpu_core_copy_text(info, v == variant::h3007 ? "H8/3007" : v == variant::h3044 ? "H8/3044" : "H8/3002");
			break;
		// not answered: the caller's record is left as it was
		case CPUINFO_REGISTER + REG_GENSP:
		case CPUINFO_MIN_CYCLES:
		case CPUINFO_MAX_CYCLES:
		case DEVICE_INFO_FAMILY:
		case DEVICE_INFO_VERSION:
		case DEVICE_INFO_CREDITS: break;
		case CPUINFO_STR_FLAGS: if (h != nullptr) flags_text(h8_get_ccr(h), info->s); break;
		default:
			if (state >= CPUINFO_STR_REGISTER + H8_E0 && state <= CPUINFO_STR_REGISTER + H8_CCR)
			{
				if (h == nullptr)
					break;
				// The texts index regs with i - 1, which is right only while H8_E0 has the value 1
				// and H8_E0 to H8_E7 stay consecutive.
				const uint32_t i = state - CPUINFO_STR_REGISTER;
				if (i <= H8_E6)
					std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "ER%u  :%08x", i - 1, h->regs[i - 1]);
				else if (i == H8_E7)
					std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, " SP  :%08x", h->regs[7]);
				else if (i == H8_PC)
					std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "PC   :%08x", h->pc);
				else
					std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "CCR  :%08x", h8_get_ccr(h));
				break;
			}
			// Whatever this switch does not answer is looked up in the constant facts shared by
			// the three variants.
			cpu_core_default_info(h8_facts, state, info);
			break;
	}
}

} // anonymous namespace

/* ----- the CCR and the interrupts ----- */

// The frame (the CCR as a word, then the 32-bit PC), I and UI set, the
// vector's handler; in_irq_check keeps the CCR writes from a nested check.
void h8_exception_entry(h8_cpustate *h, uint32_t vector)
{
	// The pc goes to the higher address and the CCR word to the new top of the stack: with ER7 at
	// 001000 the pc lands at 000FFC and the CCR at 000FFA. RTE relies on this layout.
	h->regs[7] -= 4;
	wl(h, h->regs[7] & 0xffffff, h->pc);
	h->regs[7] -= 2;
	ww(h, h->regs[7] & 0xffffff, h8_get_ccr(h));
	// The old value is kept because the callers differ: h8_check_irqs arrives with the mark set
	// and goes on to clear it itself, TRAPA arrives with it clear.
	const uint8_t checking = h->in_irq_check;
	h->in_irq_check = 1;
	h8_set_ccr(h, uint8_t(h8_get_ccr(h) | 0x80));
	if (!h->flag_ui)
		h8_set_ccr(h, uint8_t(h8_get_ccr(h) | 0x40));
	h->in_irq_check = checking;
	// The vector table holds one long per vector from address 0: vector 12 is read from 000030.
	h->pc = rl(h, 4u * vector) & 0xffffff;
}

uint8_t h8_get_ccr(h8_cpustate *h)
{
	// Each flag must be exactly 0 or 1, since a larger value would spill into the neighbouring
	// bits.
	h->ccr = uint8_t(h->flag_i << 7 | h->flag_ui << 6 | h->flag_h << 5 | h->flag_u << 4 | h->flag_n << 3 |
	                 h->flag_z << 2 | h->flag_v << 1 | h->flag_c);
	return h->ccr;
}

void h8_set_ccr(h8_cpustate *h, uint8_t ccr)
{
	h->ccr = ccr;
	h->flag_i = (ccr >> 7) & 1;
	h->flag_ui = (ccr >> 6) & 1;
	h->flag_h = (ccr >> 5) & 1;
	h->flag_u = (ccr >> 4) & 1;
	h->flag_n = (ccr >> 3) & 1;
	h->flag_z = (ccr >> 2) & 1;
	h->flag_v = (ccr >> 1) & 1;
	h->flag_c = ccr & 1;
	// A write that lowers the mask lets a waiting request in immediately. The call may therefore
	// change the pc, ER7 and icount, so callers finish their own work on these first.
	if (!h->in_irq_check)
		h8_check_irqs(h);
}

void h8_interrupt_request(h8_cpustate *h, uint32_t vector, int state)
{
	// Vectors 32-63 live in the second word: vector 53 is bit 21 there. Releasing the line
	// withdraws a request above vector 17, but vectors 0-17 stay latched until they are taken.
	// This just records the request; h8_check_irqs acts on it.
	uint32_t &word = vector >= 32 ? h->h8_IRQrequestH : h->h8_IRQrequestL;
	const uint32_t bit = 1u << (vector & 31);
	if (state)
		word |= bit;
	else if (vector > 17)
		word &= ~bit;
}

void h8_check_irqs(h8_cpustate *h)
{
	// Set for the whole scan, so that the CCR writes made during the entry do not start a second
	// scan inside this one.
	h->in_irq_check = 1;
	// level 0: all; 1: priority-1 requests only; 2: none
	const int level = h->flag_i == 0 ? 0 : ((h->per_regs[0xf2] & 0x08) || h->flag_ui) ? 2 : 1;
	int taken = -1;
	if ((h->h8_IRQrequestL | h->h8_IRQrequestH) != 0 && level < 2)
	{
		// The scan goes upward and stops at the first acceptable request, so the lowest vector
		// wins and one call takes at most one interrupt. Later ones wait for the next check.
		for (int bit = 0; bit < 32 && taken < 0; bit++)
		{
			if (!(h->h8_IRQrequestL & (1u << bit)))
				continue;
			bool ok = level == 0;
			// At level 1 no other vector of this word can pass, whatever its request bit says.
			if (!ok && bit >= 12 && bit <= 17)
			{
				// Vectors 14 and 15 share one priority bit, as do 16 and 17; 12 and 13 have one
				// each.
				static const uint8_t priority[6] = { 0x80, 0x40, 0x20, 0x20, 0x10, 0x10 };
				ok = (h->per_regs[0xf8] & priority[bit - 12]) != 0;
			}
			if (ok)
			{
				taken = bit;
				// Taking a request consumes it. Without this the same interrupt would be entered
				// again as soon as its handler lowered the mask.
				h->h8_IRQrequestL &= ~(1u << bit);
			}
		}
		for (int bit = 0; bit < 32 && taken < 0; bit++)
		{
			if (!(h->h8_IRQrequestH & (1u << bit)))
				continue;
			const int vector = 32 + bit;
			bool ok = level == 0;
			// These six vectors need their enable bit even at level 0. If it is clear, the request
			// is passed over but stays pending. The remaining vectors of this word can be taken at
			// level 0 only.
			if ((vector >= 53 && vector <= 55) || (vector >= 57 && vector <= 59))
			{
				const bool channel1 = vector >= 57;
				// Indexed by the position within the channel's three vectors: vector 54 tests 80h
				// in per_regs[0xb2], vector 58 the same bit in per_regs[0xba].
				static const uint8_t enable[3] = { 0x40, 0x80, 0x04 };
				const uint8_t scr = h->per_regs[channel1 ? 0xba : 0xb2];
				if (!(scr & enable[vector - (channel1 ? 57 : 53)]))
					continue;
				ok = (h->per_regs[0xf9] & (channel1 ? 0x04 : 0x08)) != 0 || level == 0;
			}
			if (ok)
			{
				taken = vector;
				h->h8_IRQrequestH &= ~(1u << bit);
			}
		}
	}
	if (taken >= 0)
	{
		if (taken >= 12 && taken <= 17 && h->irq_callback != nullptr)
			(*h->irq_callback)(h->device, taken - 12);
		h8_exception_entry(h, uint32_t(taken));
		h->icount -= 16;
		// Only an interrupt really taken wakes the CPU; a masked request leaves it asleep.
		h->sleeping = 0;
	}
	// Cleared on every path, whether or not something was taken, so later CCR writes check for
	// interrupts again.
	h->in_irq_check = 0;
}

void h8_3002_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	common_info(variant::h3002, running, state, info);
}

void h8_3044_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	common_info(variant::h3044, running, state, info);
}

void h8_3007_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	common_info(variant::h3007, running, state, info);
}
