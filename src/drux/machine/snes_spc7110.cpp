// snes_spc7110.cpp - the SPC7110: registers 4800-4842 of the cartridge.
//
// The cart holds 1 MB of program ROM, mapped like HiROM, and a data ROM
// behind it (region "cart" from 0x100000) that the CPU reaches only here:
//   4800      decompressed data: an adaptive binary arithmetic decoder over
//             8-bit quantities with three pixel models (1, 2 and 4 bits),
//             streaming through a 64-byte ring
//   4801-4806 directory base, index and skip count; 4806 starts a stream
//   4810-481A direct data port: 24-bit pointer, offset, step and mode
//   4820-482F 16 x 16 multiply and 32 / 16 divide, signed or unsigned
//   4831-4833 data-ROM megabytes of banks D0-DF, E0-EF, F0-FF
//   4840-4842 a real-time clock of sixteen 4-bit registers (RTC carts)
// Every data-ROM address is taken modulo the data ROM's size; a cart without
// data ROM reads 0 there, and nothing past region "cart" is read.
#include "drux/drivers/snes.h"

#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/respool.h"

#include <cstring>

namespace {

/* ----- tables ----- */

struct prob_state
{
	// p is the width of the less probable symbol's share of the interval. next_lps and next_mps
	// are the rows to move to after each kind of symbol, and toggle makes a less probable symbol
	// flip the context's invert flag as well.
	uint8_t p, next_lps, next_mps, toggle;
};

// clang-format off
const prob_state prob_states[53] = {
	{ 0x5a,  1,  1, 1 }, { 0x25,  6,  2, 0 }, { 0x11,  8,  3, 0 }, { 0x08, 10,  4, 0 }, { 0x03, 12,  5, 0 },
	{ 0x01, 15,  5, 0 }, { 0x5a,  7,  7, 1 }, { 0x3f, 19,  8, 0 }, { 0x2c, 21,  9, 0 }, { 0x20, 22, 10, 0 },
	{ 0x17, 23, 11, 0 }, { 0x11, 25, 12, 0 }, { 0x0c, 26, 13, 0 }, { 0x09, 28, 14, 0 }, { 0x07, 29, 15, 0 },
	{ 0x05, 31, 16, 0 }, { 0x04, 32, 17, 0 }, { 0x03, 34, 18, 0 }, { 0x02, 35,  5, 0 }, { 0x5a, 20, 20, 1 },
	{ 0x48, 39, 21, 0 }, { 0x3a, 40, 22, 0 }, { 0x2e, 42, 23, 0 }, { 0x26, 44, 24, 0 }, { 0x1f, 45, 25, 0 },
	{ 0x19, 46, 26, 0 }, { 0x15, 25, 27, 0 }, { 0x11, 26, 28, 0 }, { 0x0e, 26, 29, 0 }, { 0x0b, 27, 30, 0 },
	{ 0x09, 28, 31, 0 }, { 0x08, 29, 32, 0 }, { 0x07, 30, 33, 0 }, { 0x05, 31, 34, 0 }, { 0x04, 33, 35, 0 },
	{ 0x04, 33, 36, 0 }, { 0x03, 34, 37, 0 }, { 0x02, 35, 38, 0 }, { 0x02, 36,  5, 0 }, { 0x58, 39, 40, 1 },
	{ 0x4d, 47, 41, 0 }, { 0x43, 48, 42, 0 }, { 0x3b, 49, 43, 0 }, { 0x34, 50, 44, 0 }, { 0x2e, 51, 45, 0 },
	{ 0x29, 44, 46, 0 }, { 0x25, 45, 24, 0 }, { 0x56, 47, 48, 1 }, { 0x4f, 47, 49, 0 }, { 0x47, 48, 50, 0 },
	{ 0x41, 49, 51, 0 }, { 0x3c, 50, 52, 0 }, { 0x37, 51, 43, 0 },
};

// the 4-bit model's context tree: next context after a 0 and after a 1
const uint8_t mode2_tree[32][2] = {
	{  1,  2 }, {  3,  8 }, { 13, 14 }, { 15, 16 }, { 17, 18 }, { 19, 20 }, { 21, 22 }, { 23, 24 },
	{ 25, 26 }, { 25, 26 }, { 25, 26 }, { 25, 26 }, { 25, 26 }, { 27, 28 }, { 29, 30 }, { 31, 31 },
	{ 31, 31 }, { 31, 31 }, { 31, 31 }, { 31, 31 }, { 31, 31 }, { 31, 31 }, { 31, 31 }, { 31, 31 },
	{ 31, 31 }, { 31, 31 }, { 31, 31 }, { 31, 31 }, { 31, 31 }, { 31, 31 }, { 31, 31 }, { 31, 31 },
};
// clang-format on

/* ----- state ----- */

struct spc7110_context
{
	// index is a row of prob_states. A new stream zeroes both fields, so each context starts at
	// row 0 with invert clear.
	uint8_t index, invert;
};

struct spc7110_decomp
{
	uint8_t  mode;      // 0-2; 3 and above decode nothing
	uint32_t address;   // next data-ROM byte
	uint8_t  buffer[64];
	// Both indexes wrap at 64 and count is the number of unread bytes. decode is called only on an
	// empty ring, where modes 0 to 2 all stop at exactly 32 bytes, so put needs no test for a full
	// ring.
	uint32_t read_index, write_index, count;
	spc7110_context context[32];

	// Lookup tables that turn packed pixels into bit planes: the 16-bit pair serves mode 1, the
	// four 32-bit tables mode 2.
	uint16_t interleave_hi[256], interleave_lo[256];
	uint32_t interleave32[4][256];

	// the arithmetic decoder
	uint8_t top, value, input;
	// Bits of input not yet shifted into value, 1 to 8 between symbols.
	int     input_bits;
	// One bit per decoded symbol, newest in bit 0. Mode 0 picks its context from the XOR of the
	// two.
	uint32_t lps_history, invert_history;
	// the models: output accumulator (1 bit), pixel history (2 bits), pixel
	// words (4 bits), colour orders and the bit-plane buffer
	uint32_t accumulator;
	// Sixteen 2-bit pixels with the newest in bits 0-1.
	uint32_t history;
	// recent holds the last eight 4-bit pixels, newest in bits 0-3, and older the eight before
	// them.
	uint32_t recent, older;
	// Stays a permutation of 0-15. Mode 1 reorders just the first four entries, which therefore
	// remain a permutation of 0-3.
	uint8_t  order[16];
	uint8_t  planes[16];
	uint32_t plane_index;
};

struct spc7110_chip
{
	uint8_t  reg[0x43];         // 4800-4842 as stored
	// Both data ports read 0, and writes to 4818 are dropped, until all three bits are set.
	uint8_t  pointer_written;   // bits 0-2: 4811, 4812, 4813
	// An accepted write to 4818 clears this. Once both bits are set they stay set, so each later
	// write to either half can move the pointer again.
	uint8_t  offset_written;    // bit 0: 4814, bit 1: 4815
	bool     data_rom;          // the cart has data ROM past its first megabyte
	uint32_t bank_offset[3];    // "cart" offsets of banks D0, E0, F0
	const uint8_t *cart;
	// Real size of the region, which bounds every fetch; data_size comes from the driver's
	// cart_size instead.
	uint32_t cart_room;
	// Signed, because a cart of less than 1 MB makes it negative; it may be used as a divisor only
	// when data_rom is true.
	int64_t  data_size;
	spc7110_decomp *decomp;

	// Decimal digits, low digit first: seconds in 0-1, minutes 2-3, hours 4-5, day 6-7, month 8-9,
	// year 10-11, weekday in 12. Registers 13 and 15 hold control bits.
	uint8_t  rtc[16];
	int      rtc_state;   // 0 inactive, 1 waiting for a command, 2 index or reading, 3 writing
	uint8_t  rtc_command;
	uint8_t  rtc_index;
	// Seconds counted but not yet shown in the digits; they pile up while registers 13 or 15 hold
	// the clock.
	uint64_t rtc_pending;
	running_machine *machine;
};

spc7110_chip chip;

inline uint8_t &reg(offs_t a)
{
	// Takes the full CPU address and does no range check, so a must lie in 4800-4842. The two
	// register handlers filter with listed first.
	return chip.reg[a - 0x4800];
}

inline uint8_t cart_byte(uint64_t offset)
{
	// With no region cart_room is 0, so the null pointer is never followed. The 64-bit offset
	// keeps a caller's sum from wrapping back into range.
	return offset < chip.cart_room ? chip.cart[offset] : 0;
}

// data[x]: the data-ROM byte at x modulo the data ROM's size
inline uint8_t data_byte(uint64_t x)
{
	// Has to come before the modulo, since data_size may be 0.
	if (!chip.data_rom)
		return 0;
	// With 3 MB of data ROM, x = 0x345678 wraps to 0x045678 and reads "cart" offset 0x145678.
	return cart_byte(0x100000 + x % uint64_t(chip.data_size));
}

inline uint32_t pointer()
{
	return uint32_t(reg(0x4811) | reg(0x4812) << 8 | reg(0x4813) << 16);
}

inline void set_pointer(uint32_t p)
{
	reg(0x4811) = uint8_t(p);
	reg(0x4812) = uint8_t(p >> 8);
	reg(0x4813) = uint8_t(p >> 16);
}

inline uint16_t word_at(offs_t a)
{
	return uint16_t(reg(a) | reg(a + 1) << 8);
}

inline void set_word(offs_t a, uint16_t w)
{
	reg(a) = uint8_t(w);
	reg(a + 1) = uint8_t(w >> 8);
}

// the offset, signed 16-bit with 4818 bit 3
inline int32_t data_offset()
{
	const uint16_t o = word_at(0x4814);
	// FFFE is -2 with the bit set and 65534 without it.
	return (reg(0x4818) & 0x08) ? int32_t(int16_t(o)) : int32_t(o);
}

/* ----- decompressor ----- */

void build_interleave(spc7110_decomp &d)
{
	for (uint32_t i = 0; i < 256; i++)
	{
		uint16_t hi = 0, lo = 0;
		for (int b = 0; b < 4; b++)
		{
			// The byte holds four 2-bit pixels, leftmost on top. odd is a pixel's high bit and
			// goes to the word's upper byte, even its low bit and goes to the lower byte. hi fills
			// bits 7-4 of each byte and lo bits 3-0, so the two lookups can be added without
			// carries: 0xc0, a leftmost pixel of 3, gives hi = 0x8080.
			const uint32_t odd = (i >> (7 - 2 * b)) & 1, even = (i >> (6 - 2 * b)) & 1;
			hi = uint16_t(hi | odd << (15 - b) | even << (7 - b));
			lo = uint16_t(lo | odd << (11 - b) | even << (3 - b));
		}
		d.interleave_hi[i] = hi;
		d.interleave_lo[i] = lo;
		for (uint32_t k = 0; k < 4; k++)
		{
			uint32_t w = 0;
			for (int b = 0; b < 4; b++)
			{
				// Here the byte holds two 4-bit pixels. Bit 3 of a pixel lands in the top byte of
				// w and bit 0 in the lowest; pair k takes bits 2k+1 and 2k of each byte. For k =
				// 3, 0x80 gives 0x80000000.
				const uint32_t high = (i >> (7 - b)) & 1, low = (i >> (3 - b)) & 1;
				w |= high << (25 - 8 * b + 2 * k) | low << (24 - 8 * b + 2 * k);
			}
			d.interleave32[k][i] = w;
		}
	}
}

inline uint8_t next_data(spc7110_decomp &d)
{
	return data_byte(d.address++);
}

inline void put(spc7110_decomp &d, uint8_t b)
{
	d.buffer[d.write_index] = b;
	d.write_index = (d.write_index + 1) & 63;
	d.count++;
}

void decoder_init(spc7110_decomp &d)
{
	d.top = 0xff;
	// Consumes the first two stream bytes, so address must be set before this call.
	d.value = next_data(d);
	d.input = next_data(d);
	d.input_bits = 8;
	d.lps_history = d.invert_history = 0;
	d.accumulator = d.history = d.recent = d.older = 0;
	for (uint8_t i = 0; i < 16; i++)
		d.order[i] = i;
	d.plane_index = 0;
}

// One binary symbol in context c: 1 for the less probable one. invert is
// the context's invert flag before the symbol.
int decode_symbol(spc7110_decomp &d, int c, int &invert)
{
	spc7110_context &ctx = d.context[c];
	const prob_state &s = prob_states[ctx.index];
	const int p = s.p;
	int lps;
	// Values 0 to top - p mean the more probable symbol, the p values above them the less probable
	// one. With top = 0xff and p = 0x5a, 0-165 is more probable and 166-255 less; a value of 170
	// becomes 4 with top 89. top is at least 0x7f here and p at most 0x5a, so top - p can't go
	// negative.
	if (d.value > d.top - p)
	{
		d.value = uint8_t(d.value - (d.top - p) - 1);
		d.top = uint8_t(p - 1);
		lps = 1;
	}
	else
	{
		d.top = uint8_t(d.top - p);
		lps = 0;
	}
	int shifts = 0;
	// Renormalises until top is 0x7f or more, pulling one stream bit into value per step. A top of
	// 0x59 becomes 0xb3 in one shift; a top of 0, left by p = 1, needs seven.
	while (d.top <= 0x7e)
	{
		d.top = uint8_t(d.top << 1 | 1);
		d.value = uint8_t(d.value << 1 | d.input >> 7);
		d.input = uint8_t(d.input << 1);
		shifts++;
		if (--d.input_bits == 0)
		{
			d.input = next_data(d);
			d.input_bits = 8;
		}
	}
	// Taken before the flag may flip below, because the caller must interpret this symbol with the
	// old flag.
	invert = ctx.invert;
	d.lps_history = d.lps_history << 1 | uint32_t(lps);
	d.invert_history = d.invert_history << 1 | uint32_t(ctx.invert);
	if (lps && s.toggle)
		ctx.invert ^= 1;
	// A more probable symbol moves the context on only if it caused a shift. From top 0xff in row
	// 1, top becomes 0xda, nothing shifts and the row stays.
	if (lps)
		ctx.index = s.next_lps;
	else if (shifts != 0)
		ctx.index = s.next_mps;
	return lps;
}

inline int decode_bit(spc7110_decomp &d, int c)
{
	int invert;
	const int lps = decode_symbol(d, c, invert);
	// An inverted context swaps which bit value counts as the less probable one.
	return lps ^ invert;
}

// Moves the entry v to the front of order (n entries).
void move_to_front(uint8_t *order, int n, uint8_t v)
{
	// v has to be among the first n entries; otherwise the last of them would be overwritten.
	// Moving 2 forward in 0 1 2 3 gives 2 0 1 3.
	int i = 0;
	while (i < n - 1 && order[i] != v)
		i++;
	for (; i > 0; i--)
		order[i] = order[i - 1];
	order[0] = v;
}

int predict(uint32_t a, uint32_t b, uint32_t c)
{
	// Classifies the neighbours: 0 all equal, 1 only c differs, 2 only a differs, 3 only b
	// differs, 4 all different.
	if (a == b)
		return b != c ? 1 : 0;
	if (b == c)
		return 2;
	return a == c ? 3 : 4;
}

// The bit order of a pixel: the colour order with c, b and a brought forward.
void bit_order(spc7110_decomp &d, int n, uint8_t a, uint8_t b, uint8_t c, uint8_t *bits)
{
	// Only this move lasts beyond the pixel; the others work on the copy in bits. If a, b and c
	// all differ, bits ends up starting a, b, c. A skipped move would find its value in front
	// already.
	move_to_front(d.order, n, a);
	std::memcpy(bits, d.order, size_t(n));
	if (c != a)
		move_to_front(bits, n, c);
	if (b != c)
		move_to_front(bits, n, b);
	if (a != b)
		move_to_front(bits, n, a);
}

void decode_mode0(spc7110_decomp &d)
{
	for (int k = 0; k < 8; k++)
	{
		// Each group of four symbols walks a small tree: masks 0, 1, 3 and 7 select contexts 0,
		// 1-2, 3-6 and 7-14, and the second group adds 15. For k = 6 with history bits 10 the
		// context is 3 + 2 + 15 = 20.
		const uint32_t mask = (1u << (k & 3)) - 1;
		int c = int(mask + ((d.lps_history ^ d.invert_history) & mask));
		if (k > 3)
			c += 15;
		// The guess is the bit decoded 16 symbols ago, the same position two output bytes back,
		// and a less probable symbol reverses it. The flag must be read before decode_symbol,
		// which may flip it.
		const uint32_t predicted = ((d.accumulator >> 15) & 1) ^ d.context[c].invert;
		int invert;
		const uint32_t lps = uint32_t(decode_symbol(d, c, invert));
		d.accumulator = d.accumulator << 1 | (predicted ^ lps);
	}
	put(d, uint8_t(d.accumulator));
}

void decode_mode1(spc7110_decomp &d)
{
	for (int px = 0; px < 8; px++)
	{
		// a is the pixel two back, b eight back and c nine back. With eight pixels per call, b is
		// the same column of the previous row.
		const uint8_t a = uint8_t((d.history >> 2) & 3), b = uint8_t((d.history >> 14) & 3),
		              c = uint8_t((d.history >> 16) & 3);
		const int p = predict(a, b, c);
		uint8_t bits[4];
		bit_order(d, 4, a, b, c, bits);
		// The first bit uses contexts 0-4 and the second 5-14, chosen by p and the first bit.
		const int first = decode_bit(d, p);
		const int second = decode_bit(d, p * 2 + 5 + first);
		// The two bits are a rank in the order just built, not a colour: rank 0 yields a.
		d.history = d.history << 2 | bits[first << 1 | second];
	}
	// The low 16 bits of history are this call's eight pixels. The byte of their high bits goes
	// out first, then the byte of their low bits.
	const uint16_t w = uint16_t(d.interleave_hi[(d.history >> 8) & 0xff] + d.interleave_lo[d.history & 0xff]);
	put(d, uint8_t(w >> 8));
	put(d, uint8_t(w));
}

void decode_mode2(spc7110_decomp &d)
{
	for (int px = 0; px < 8; px++)
	{
		// a is the previous pixel, b the one eight back and c the one nine back.
		const uint8_t a = uint8_t(d.recent & 15), b = uint8_t(d.recent >> 28), c = uint8_t(d.older & 15);
		const int p = predict(a, b, c);
		uint8_t bits[16];
		bit_order(d, 16, a, b, c, bits);
		int ctx = 0, v = 0;
		for (int i = 0; i < 4; i++)
		{
			const int bit = decode_bit(d, ctx);
			v = v << 1 | bit;
			// Only context 1, reached by a first bit of 0, takes the neighbour class into account.
			// Bits 0 then 1 with p = 2 lead to context 8 + 2 = 10.
			ctx = mode2_tree[ctx][bit] + (ctx == 1 ? p : 0);
		}
		// Must run before recent is shifted, or the pixel leaving its top would be lost.
		d.older = d.older << 4 | d.recent >> 28;
		d.recent = d.recent << 4 | bits[v];
	}
	const uint32_t w = d.interleave32[0][d.recent & 0xff] + d.interleave32[1][(d.recent >> 8) & 0xff] +
	                   d.interleave32[2][(d.recent >> 16) & 0xff] + d.interleave32[3][d.recent >> 24];
	put(d, uint8_t(w >> 24));
	put(d, uint8_t(w >> 16));
	// Two plane bytes of each row go out at once and the other two wait. After eight rows the
	// sixteen held bytes follow, giving 32 bytes in the layout of a 4-bit SNES tile.
	d.planes[d.plane_index++] = uint8_t(w >> 8);
	d.planes[d.plane_index++] = uint8_t(w);
	if (d.plane_index == 16)
	{
		for (uint8_t b : d.planes)
			put(d, b);
		d.plane_index = 0;
	}
}

// Fills the ring past 31 bytes; false for a mode that decodes nothing.
bool decode(spc7110_decomp &d)
{
	// Without this exit the loop below would decode such a mode as mode 2.
	if (d.mode > 2)
		return false;
	while (d.count <= 31)
	{
		if (d.mode == 0)
			decode_mode0(d);
		else if (d.mode == 1)
			decode_mode1(d);
		else
			decode_mode2(d);
	}
	return true;
}

uint8_t take(spc7110_decomp &d)
{
	// Doesn't test for an empty ring; both callers run decode first when count is 0.
	const uint8_t b = d.buffer[d.read_index];
	d.read_index = (d.read_index + 1) & 63;
	d.count--;
	return b;
}

void start_decompression()
{
	spc7110_decomp &d = *chip.decomp;
	// Entries are four bytes: the mode, then a 24-bit address with its high byte first, unlike the
	// registers. Base 0x000100 with index 3 selects 0x00010c.
	uint64_t directory = uint64_t(reg(0x4801) | reg(0x4802) << 8 | reg(0x4803) << 16) + uint64_t(reg(0x4804)) * 4;
	if (chip.data_rom)
		directory %= uint64_t(chip.data_size);
	d.mode = data_byte(directory);
	d.address = uint32_t(data_byte(directory + 1) << 16 | data_byte(directory + 2) << 8 | data_byte(directory + 3));
	d.read_index = d.write_index = d.count = 0;
	std::memset(d.context, 0, sizeof(d.context));
	if (d.mode <= 2)
	{
		// a stream without a model discards nothing
		uint32_t skip = uint32_t(reg(0x4806) << 8 | reg(0x4805)) << d.mode;
		// The skip count is in units of 1, 2 or 4 bytes by mode, so 10 in mode 2 discards 40
		// bytes. They are decoded, not jumped over, as the contexts depend on every symbol.
		decoder_init(d);
		for (; skip > 0; skip--)
		{
			if (d.count == 0)
				decode(d);
			take(d);
		}
	}
	reg(0x480c) = 0x80;
}

uint8_t decompressed_byte()
{
	spc7110_decomp &d = *chip.decomp;
	// Counts down on each read, even one that yields no data, and wraps from 0 to FFFF.
	set_word(0x4809, uint16_t(word_at(0x4809) - 1));
	if (d.count == 0 && !decode(d))
		return 0;
	return take(d);
}

/* ----- direct data port ----- */

inline bool pointer_complete()
{
	return chip.pointer_written == 7;
}

uint8_t direct_port()
{
	if (!pointer_complete())
		return 0;
	const uint8_t mode = reg(0x4818);
	const uint32_t p = pointer();
	const int32_t o = data_offset();
	// With bit 1 set the byte comes from pointer plus offset, and the offset then grows by 1; the
	// step register and bit 4 play no part. Sums wrap at 24 bits: pointer 0x000010 with offset
	// -0x20 reads 0xfffff0.
	if (mode & 0x02)
	{
		const uint8_t b = data_byte((p + uint32_t(o)) & 0xffffff);
		set_word(0x4814, uint16_t(o + 1));
		return b;
	}
	const uint8_t b = data_byte(p);
	int32_t step = 1;
	if (mode & 0x01)
		step = (mode & 0x04) ? int32_t(int16_t(word_at(0x4816))) : int32_t(word_at(0x4816));
	// Bit 4 sends the step to the offset rather than the pointer, though the byte just read came
	// from the bare pointer.
	if (mode & 0x10)
		set_word(0x4814, uint16_t(o + step));
	else
		set_pointer((p + uint32_t(step)) & 0xffffff);
	return b;
}

uint8_t offset_port()
{
	if (!pointer_complete())
		return 0;
	const uint8_t mode = reg(0x4818);
	const uint32_t p = pointer();
	const int32_t o = data_offset();
	const uint8_t b = data_byte((p + uint32_t(o)) & 0xffffff);
	// Only bits 5 and 6 together make a read change anything: the offset is then added to itself
	// or to the pointer, by bit 4.
	if ((mode & 0x60) == 0x60)
	{
		if (mode & 0x10)
			set_word(0x4814, uint16_t(o + o));
		else
			set_pointer((p + uint32_t(o)) & 0xffffff);
	}
	return b;
}

void offset_write(offs_t a, uint8_t data)
{
	reg(a) = data;
	chip.offset_written |= a == 0x4814 ? 1 : 2;
	const uint8_t mode = reg(0x4818);
	// A write moves the pointer only once both halves have arrived since the last accepted mode,
	// with mode bit 1 set and bit 4 clear.
	if (chip.offset_written != 3 || (mode & 0x12) != 0x02)
		return;
	const bool sign = (mode & 0x08) != 0;
	if ((mode & 0x60) == 0x20)
	{
		// This mode adds the low byte alone: F0 moves the pointer by -16 when signed and by +240
		// otherwise.
		const int32_t by = sign ? int32_t(int8_t(reg(0x4814))) : int32_t(reg(0x4814));
		set_pointer((pointer() + uint32_t(by)) & 0xffffff);
	}
	else if ((mode & 0x60) == 0x40)
	{
		const uint16_t o = word_at(0x4814);
		const int32_t by = sign ? int32_t(int16_t(o)) : int32_t(o);
		set_pointer((pointer() + uint32_t(by)) & 0xffffff);
	}
}

/* ----- multiply and divide ----- */

void set_result(uint32_t result)
{
	for (int i = 0; i < 4; i++)
		reg(0x4828 + offs_t(i)) = uint8_t(result >> (8 * i));
}

void multiply()
{
	// Runs on the write to 4825, so the other operand bytes must be in place by then. FFFF times 2
	// is FFFFFFFE signed and 0001FFFE unsigned.
	const uint16_t a = word_at(0x4824), b = word_at(0x4820);
	uint32_t product;
	if (reg(0x482e) & 1)
		product = uint32_t(int32_t(int16_t(a)) * int32_t(int16_t(b)));
	else
		product = uint32_t(a) * uint32_t(b);
	set_result(product);
	reg(0x482f) = 0x80;
}

void divide()
{
	const uint32_t dividend = uint32_t(word_at(0x4820)) | uint32_t(word_at(0x4822)) << 16;
	const uint16_t divisor = word_at(0x4826);
	uint32_t quotient = 0;
	// Division by zero keeps these defaults: quotient 0 and the low half of the dividend as
	// remainder.
	uint16_t remainder = uint16_t(dividend);
	if (divisor != 0)
	{
		if (reg(0x482e) & 1)
		{
			// 64-bit: 0x80000000 / -1 wraps instead of trapping
			const int64_t n = int32_t(dividend), m = int16_t(divisor);
			// Truncates toward zero, so the remainder takes the dividend's sign: -7 / 2 gives -3
			// and -1.
			quotient = uint32_t(n / m);
			remainder = uint16_t(n % m);
		}
		else
		{
			quotient = dividend / divisor;
			remainder = uint16_t(dividend % divisor);
		}
	}
	set_result(quotient);
	set_word(0x482c, remainder);
	reg(0x482f) = 0x80;
}

/* ----- clock ----- */

void rtc_digits(int first, int value)
{
	chip.rtc[first] = uint8_t(value % 10);
	chip.rtc[first + 1] = uint8_t((value / 10) % 10);
}

void clock_write(uint8_t data)
{
	switch (chip.rtc_state)
	{
		case 1:
			if (data == 0x0c || data == 0x03)
			{
				reg(0x4842) = 0x80;
				chip.rtc_command = data;
				chip.rtc_index = 0;
				chip.rtc_state = 2;
			}
			break;
		case 2:
			reg(0x4842) = 0x80;
			chip.rtc_index = data & 0x0f;
			// After command 03 the next writes store digits. After 0C the state stays at 2, so a
			// further write just selects another index.
			if (chip.rtc_command == 0x03)
				chip.rtc_state = 3;
			break;
		case 3:
			reg(0x4842) = 0x80;
			if (chip.rtc_index == 13)
			{
				if (data & 0x02)
					spc7110_clock_update(1);
				if (data & 0x08)
				{
					spc7110_clock_update(0);
					const int seconds = chip.rtc[1] * 10 + chip.rtc[0];
					chip.rtc[0] = chip.rtc[1] = 0;
					if (seconds >= 30)
						spc7110_clock_update(60);
				}
			}
			else if (chip.rtc_index == 15)
			{
				if ((data & 0x01) && !(chip.rtc[15] & 0x01))
				{
					// Refresh first, then clear: the other way round the refresh would reload the
					// seconds. Once bit 0 is stored below, updates stop and the zeros stay.
					spc7110_clock_update(0);
					chip.rtc[0] = chip.rtc[1] = 0;
				}
				if ((data & 0x02) && !(chip.rtc[15] & 0x02))
					spc7110_clock_update(0);
			}
			// Stored after the checks above, which compare the new bits with the old ones and need
			// the old hold bits while they update.
			chip.rtc[chip.rtc_index] = data & 0x0f;
			chip.rtc_index = (chip.rtc_index + 1) & 15;
			break;
		default:
			break;
	}
}

uint8_t clock_read()
{
	// A read before a command was accepted gives 0 and doesn't advance the index.
	if (chip.rtc_state < 2)
		return 0;
	reg(0x4842) = 0x80;
	const uint8_t v = chip.rtc[chip.rtc_index];
	chip.rtc_index = (chip.rtc_index + 1) & 15;
	return v;
}

bool listed(offs_t a)
{
	// Addresses in the gaps, such as 4819 or 4835-483F, read as open bus and ignore writes.
	return (a >= 0x4800 && a <= 0x480c) || (a >= 0x4810 && a <= 0x4818) || a == 0x481a ||
	       (a >= 0x4820 && a <= 0x4834) || (a >= 0x4840 && a <= 0x4842);
}

} // anonymous namespace

void spc7110_start(running_machine *machine)
{
	snes_state *state = snes_get_state(machine);
	chip.machine = machine;
	chip.cart = memory_region_base(machine, "cart");
	chip.cart_room = chip.cart != nullptr ? memory_region_size(machine, "cart") : 0;
	chip.data_size = int64_t(state->cart_size) - 0x100000;
	chip.data_rom = chip.data_size > 0;
	std::memset(&reg(0x4801), 0, 0x480c - 0x4801 + 1);
	std::memset(&reg(0x4811), 0, 0x4818 - 0x4811 + 1);
	std::memset(&reg(0x4820), 0, 0x4830 - 0x4820 + 1);
	reg(0x4834) = 0;
	std::memset(&reg(0x4840), 0, 3);
	chip.pointer_written = chip.offset_written = 0;
	// Goes through the write handler so that register and bank offset agree; data_size and
	// data_rom must already be set.
	spc7110_reg_w(nullptr, 0x4831, 0);
	spc7110_reg_w(nullptr, 0x4832, 1);
	spc7110_reg_w(nullptr, 0x4833, 2);
	chip.decomp = resource_pool_alloc_array_clear<spc7110_decomp>(machine, 1, __FILE__, __LINE__);
	// Makes 4800 read 0 until a stream is started; the cleared memory would mean mode 0.
	chip.decomp->mode = 3;
	build_interleave(*chip.decomp);
}

void spc7110_rtc_start(running_machine *)
{
	chip.rtc_state = 0;
	chip.rtc_command = 0x03;
	chip.rtc_index = 0;
	chip.rtc_pending = 0;
	// Loads the digits only if spc7110_start has already set chip.machine.
	spc7110_clock_update(0);
}

uint8_t spc7110_reg_r(address_space *space, offs_t offset)
{
	if (!listed(offset))
		return space != nullptr ? snes_open_bus_read(space) : 0;
	switch (offset)
	{
		case 0x4800: return decompressed_byte();
		case 0x4810: return direct_port();
		case 0x481a: return offset_port();
		case 0x4841: return clock_read();
		case 0x480c: case 0x482f: case 0x4842:
		{
			const uint8_t v = reg(offset);
			// Reading a status register clears its bit 7, so a second read shows 0 there until the
			// next operation sets it.
			reg(offset) &= 0x7f;
			return v;
		}
		default:
			return reg(offset);
	}
}

void spc7110_reg_w(address_space *, offs_t offset, uint8_t data)
{
	if (!listed(offset))
		return;
	switch (offset)
	{
		case 0x4800: case 0x4810: case 0x481a:
			return;
		case 0x4806:
			// Store first: start_decompression reads this register as the high byte of the skip
			// count.
			reg(offset) = data;
			start_decompression();
			return;
		case 0x4811: case 0x4812: case 0x4813:
			reg(offset) = data;
			chip.pointer_written |= uint8_t(1 << (offset - 0x4811));
			return;
		case 0x4814: case 0x4815:
			offset_write(offset, data);
			return;
		case 0x4818:
			if (pointer_complete())
			{
				reg(offset) = data;
				chip.offset_written = 0;
			}
			return;
		case 0x4825:
			reg(offset) = data;
			multiply();
			return;
		case 0x4827:
			reg(offset) = data;
			divide();
			return;
		case 0x482e:
			// Clears operands, result and remainder but not the status at 482F, so the sign mode
			// has to be chosen before the operands are written.
			std::memset(&reg(0x4820), 0, 0x482d - 0x4820 + 1);
			reg(offset) = data;
			return;
		case 0x4831: case 0x4832: case 0x4833:
			reg(offset) = data;
			// The value counts megabytes and wraps at the data ROM's size: 4 on a 3 MB data ROM
			// selects megabyte 1, "cart" offset 0x200000.
			chip.bank_offset[offset - 0x4831] =
			    chip.data_rom ? uint32_t(0x100000 + (uint64_t(data) << 20) % uint64_t(chip.data_size)) : 0;
			return;
		case 0x4840:
			reg(offset) = data;
			// Any write with bit 0 set restarts the sequence and waits for a new command, even if
			// the bit was set already.
			if (data & 1)
			{
				reg(0x4842) = 0x80;
				chip.rtc_state = 1;
			}
			else
			{
				chip.rtc_state = 0;
				spc7110_clock_update(0);
			}
			return;
		case 0x4841:
			reg(offset) = data;
			clock_write(data);
			return;
		default:
			reg(offset) = data;
			return;
	}
}

uint8_t spc7110_bank_read(offs_t address)
{
	if (!chip.data_rom)
		return 0;
	const unsigned bank = (address >> 16) & 0xff;
	// Maps D0-DF, E0-EF and F0-FF to 0, 1 and 2; callers must pass an address in those banks, as
	// others would index outside the array.
	const uint32_t base = chip.bank_offset[(bank - 0xd0) >> 4];
	return cart_byte(uint64_t(base) + (address & 0xfffff));
}

void spc7110_clock_update(int seconds)
{
	// Counted before the hold test, so time that passes on a held clock is added at the next
	// update that goes through.
	chip.rtc_pending += uint64_t(seconds);
	if ((chip.rtc[13] & 1) || (chip.rtc[15] & 3) || chip.machine == nullptr)
		return;
	system_time now;
	machine_get_current_datetime(chip.machine, &now);
	system_time_tm t = now.local_time;
	int second = t.second, minute = t.minute, hour = t.hour, mday = t.mday;
	auto next_hour = [&] {
		if (++hour == 24)
			hour = 0, mday++;
	};
	auto next_minute = [&] {
		if (++minute == 60)
			minute = 0, next_hour();
	};
	// Pending time is added to the machine's current time in the largest units first: 3725 seconds
	// become one hour, two minutes and five seconds.
	uint64_t n = chip.rtc_pending;
	for (; n >= 3600; n -= 3600)
		next_hour();
	for (; n >= 60; n -= 60)
		next_minute();
	for (; n > 0; n--)
		if (++second == 60)
			second = 0, next_minute();
	chip.rtc_pending = 0;
	rtc_digits(0, second);
	rtc_digits(2, minute);
	rtc_digits(4, hour);
	rtc_digits(6, mday);
	rtc_digits(8, t.month);
	rtc_digits(10, int(t.year - 1900) % 100);
	chip.rtc[12] = uint8_t(t.weekday % 7);
}
