// snes_sdd1.cpp - the S-DD1: four 1 MB windows of the cart image in banks
// C0-FF, and a graphics decompressor that feeds an armed DMA channel.
//
//   4800  DMA channels armed (bit n: channel n)
//   4801  channels whose next transfer is compressed (cleared as it ends)
//   4804-4807 megabyte of banks C0-CF, D0-DF, E0-EF, F0-FF (reads back)
// The chip keeps its own copy of each channel's source address and size
// (43x2-43x6). The first read of an armed channel's source address
// decompresses the whole transfer; that read and each further one of the
// address return the next byte, until the size is delivered.
//
// The decompressor: Golomb-coded runs from eight bit generators, chosen by a
// 33-state probability estimator over 32 contexts, which a context model
// forms from the bit history of the current bit plane. Reads past region
// "cart" give 0.
#include "drux/drivers/snes.h"

#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/respool.h"

#include <cstring>

struct sdd1_decomp
{
	// input reader
	uint32_t address;   // relative to C00000
	int      bit_counter;
	// bit generators
	uint8_t run_count[8];
	uint8_t lps[8];
	// estimator
	uint8_t state[32], mps[32];
	// context model
	uint8_t  plane_mode, context_mode, counter, plane;
	uint16_t history[8];
};

namespace {

struct estimator_state
{
	uint8_t code, next_mps, next_lps;
};

// clang-format off
const estimator_state estimator_states[33] = {
	{ 0, 25, 25 }, { 0,  2,  1 }, { 0,  3,  1 }, { 0,  4,  2 }, { 0,  5,  3 }, { 1,  6,  4 }, { 1,  7,  5 },
	{ 1,  8,  6 }, { 1,  9,  7 }, { 2, 10,  8 }, { 2, 11,  9 }, { 2, 12, 10 }, { 2, 13, 11 }, { 3, 14, 12 },
	{ 3, 15, 13 }, { 3, 16, 14 }, { 3, 17, 15 }, { 4, 18, 16 }, { 4, 19, 17 }, { 5, 20, 18 }, { 5, 21, 19 },
	{ 6, 22, 20 }, { 6, 23, 21 }, { 7, 24, 22 }, { 7, 24, 23 }, { 0, 26,  1 }, { 1, 27,  2 }, { 2, 28,  4 },
	{ 3, 29,  8 }, { 4, 30, 12 }, { 5, 31, 16 }, { 6, 32, 18 }, { 7, 24, 22 },
};
// clang-format on

// Run lengths of the codewords "1" + k bits: (2^k - 1) minus the low k bits reversed.
struct run_table
{
	uint8_t length[256];
	run_table()
	{
		length[0] = 0;
		for (int i = 1; i < 256; i++)
		{
			int k = 7;
			while (!(i >> k))
				k--;
			int reversed = 0;
			for (int b = 0; b < k; b++)
				reversed |= ((i >> b) & 1) << (k - 1 - b);
			length[i] = uint8_t(((1 << k) - 1) - reversed);
		}
	}
};

const run_table runs;

struct sdd1_chip
{
	uint8_t  enable, transfer_enable;
	uint32_t bank[4];
	uint32_t dma_address[8];
	uint16_t dma_size[8];
	uint8_t *buffer;   // 0x10000 bytes
	uint32_t read_offset, size;
	bool     ready;
	sdd1_decomp *decomp;
	const uint8_t *cart;
	uint32_t cart_room;
};

sdd1_chip chip;

inline uint8_t plain_read(uint32_t offset)
{
	const uint64_t at = uint64_t(chip.bank[(offset >> 20) & 3]) + (offset & 0xfffff);
	return at < chip.cart_room ? chip.cart[at] : 0;
}

// A codeword of generator k: "0" (a run of 2^k zeros) or "1" and k bits.
uint8_t codeword(sdd1_decomp &d, int k)
{
	uint8_t c = uint8_t(plain_read(d.address) << d.bit_counter);
	d.bit_counter++;
	if (c & 0x80)
	{
		c = uint8_t(c | plain_read((d.address + 1) & 0xffffff) >> (9 - d.bit_counter));
		d.bit_counter += k;
	}
	if (d.bit_counter & 8)
	{
		d.address = (d.address + 1) & 0xffffff;
		d.bit_counter &= 7;
	}
	return c;
}

int generator_bit(sdd1_decomp &d, int k, bool &end)
{
	if (d.run_count[k] == 0 && d.lps[k] == 0)
	{
		const uint8_t c = codeword(d, k);
		if (!(c & 0x80))
			d.run_count[k] = uint8_t(1 << k);   // 128 for k = 7
		else
		{
			d.lps[k] = 1;
			d.run_count[k] = runs.length[c >> (7 - k)];
		}
	}
	int bit;
	if (d.run_count[k] != 0)
	{
		d.run_count[k]--;
		bit = 0;
	}
	else
	{
		d.lps[k] = 0;
		bit = 1;
	}
	end = d.run_count[k] == 0 && d.lps[k] == 0;
	return bit;
}

int estimate(sdd1_decomp &d, int c)
{
	const uint8_t s = d.state[c], m = d.mps[c];
	bool end;
	const int b = generator_bit(d, estimator_states[s].code, end);
	if (end)
	{
		if (b)
		{
			if (s < 2)
				d.mps[c] ^= 1;
			d.state[c] = estimator_states[s].next_lps;
		}
		else
			d.state[c] = estimator_states[s].next_mps;
	}
	return b ^ m;
}

int model_bit(sdd1_decomp &d)
{
	switch (d.plane_mode)
	{
		case 0x00:
			d.plane ^= 1;
			break;
		case 0x40:
			d.plane ^= 1;
			if ((d.counter & 0x7f) == 0)
				d.plane = (d.plane + 2) & 7;
			break;
		case 0x80:
			d.plane ^= 1;
			if ((d.counter & 0x7f) == 0)
				d.plane ^= 2;
			break;
		default:
			d.plane = d.counter & 7;
			break;
	}
	const uint16_t h = d.history[d.plane];
	int c = (d.plane & 1) << 4;
	switch (d.context_mode)
	{
		case 0x00: c |= (h & 0x001) | ((h & 0x1c0) >> 5); break;
		case 0x10: c |= (h & 0x001) | ((h & 0x180) >> 5); break;
		case 0x20: c |= (h & 0x001) | ((h & 0x0c0) >> 5); break;
		default:   c |= (h & 0x003) | ((h & 0x180) >> 5); break;
	}
	const int bit = estimate(d, c);
	d.history[d.plane] = uint16_t(h << 1 | bit);
	d.counter++;
	return bit;
}

} // anonymous namespace

void sdd1_decompress(sdd1_decomp &d, uint32_t offset, uint32_t length, uint8_t *out)
{
	std::memset(&d, 0, sizeof(d));
	d.address = offset & 0xffffff;
	d.bit_counter = 4;
	const uint8_t h = plain_read(d.address);
	d.plane_mode = h & 0xc0;
	d.context_mode = h & 0x30;
	d.plane = d.plane_mode == 0x40 ? 7 : d.plane_mode == 0x80 ? 3 : 1;
	uint32_t written = 0;
	if (d.plane_mode == 0xc0)
	{
		for (; written < length; written++)
		{
			uint8_t b = 0;
			for (int i = 0; i < 8; i++)
				b = uint8_t(b | model_bit(d) << i);
			out[written] = b;
		}
		return;
	}
	while (written < length)
	{
		uint8_t first = 0, second = 0;
		for (int i = 7; i >= 0; i--)
		{
			first = uint8_t(first | model_bit(d) << i);
			second = uint8_t(second | model_bit(d) << i);
		}
		out[written++] = first;
		if (written < length)
			out[written++] = second;
	}
}

void sdd1_decomp_start(running_machine *machine)
{
	chip = sdd1_chip();
	for (uint32_t i = 0; i < 4; i++)
		chip.bank[i] = i << 20;
	chip.cart = memory_region_base(machine, "cart");
	chip.cart_room = chip.cart != nullptr ? memory_region_size(machine, "cart") : 0;
	chip.buffer = resource_pool_alloc_array_clear<uint8_t>(machine, 0x10000, __FILE__, __LINE__);
	chip.decomp = resource_pool_alloc_array_clear<sdd1_decomp>(machine, 1, __FILE__, __LINE__);
}

uint8_t sdd1_rom_r(offs_t offset)
{
	offset &= 0x3fffff;
	const uint8_t armed = chip.enable & chip.transfer_enable;
	if (armed == 0)
		return plain_read(offset);
	int n = 0;
	while (n < 8 && !((armed >> n) & 1 && chip.dma_address[n] == offset + 0xc00000))
		n++;
	if (n == 8)
		return plain_read(offset);
	if (!chip.ready)
	{
		chip.read_offset = 0;
		chip.size = chip.dma_size[n] != 0 ? chip.dma_size[n] : 0x10000;
		const uint8_t enable = chip.enable;
		chip.enable = 0;
		sdd1_decompress(*chip.decomp, offset, chip.size, chip.buffer);
		chip.enable = enable;
		chip.ready = true;
	}
	const uint8_t b = chip.buffer[chip.read_offset++];
	if (chip.read_offset >= chip.size)
	{
		chip.ready = false;
		chip.transfer_enable &= uint8_t(~(1 << n));
	}
	return b;
}

uint8_t sdd1_register_read(address_space *space, offs_t addr)
{
	if (addr >= 0x4804 && addr <= 0x4807)
		return uint8_t(chip.bank[addr - 0x4804] >> 20);
	return snes_open_bus_read(space);
}

void sdd1_register_write(offs_t addr, uint8_t data)
{
	switch (addr)
	{
		case 0x4800: chip.enable = data; break;
		case 0x4801: chip.transfer_enable = data; break;
		case 0x4804: case 0x4805: case 0x4806: case 0x4807:
			chip.bank[addr - 0x4804] = uint32_t(data & 7) << 20;
			break;
		default:
			break;
	}
}

void sdd1_dma_write(offs_t addr, uint8_t data)
{
	const int ch = (addr >> 4) & 7;
	switch (addr & 0x0f)
	{
		case 0x2: chip.dma_address[ch] = (chip.dma_address[ch] & 0xffff00) | data; break;
		case 0x3: chip.dma_address[ch] = (chip.dma_address[ch] & 0xff00ff) | uint32_t(data) << 8; break;
		case 0x4: chip.dma_address[ch] = (chip.dma_address[ch] & 0x00ffff) | uint32_t(data) << 16; break;
		case 0x5: chip.dma_size[ch] = uint16_t((chip.dma_size[ch] & 0xff00) | data); break;
		case 0x6: chip.dma_size[ch] = uint16_t((chip.dma_size[ch] & 0x00ff) | data << 8); break;
		default: break;
	}
}
