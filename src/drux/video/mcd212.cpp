// mcd212.cpp - the CD-i MCD212 video chip: registers, the ICA and DCA
// command streams, internal registers, the line decoder, the plane mixer,
// the cursor and the front-panel LCD.
//
// The decoder works on 768 positions a line, two per picture pixel. Each
// plane is decoded into three component arrays; the mixer then combines
// them position by position. The hot loops read planar memory through a
// byte pointer (bus words are held in host order) and use only the tables
// built at video start: no allocation, no calls per position.

#include "drux/video/mcd212.h"

#include "drux/drivers/cdi.h"
#include "emu/cpuexec.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/state.h"
#include "emu/video.h"
#include "emu/video/generic.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t BANK_MASK = MCD212_BANK_BYTES - 1;
// Bus words are big-endian but stored in host order, so on a little-endian host the byte at an
// even bus address sits at the odd host address. The XOR swaps the two.
constexpr uint32_t BYTE_XOR = memory_detail::host_little_endian ? 1 : 0;

inline uint8_t bank_byte(const uint8_t *bank, uint32_t a)
{
	return bank[(a & BANK_MASK) ^ BYTE_XOR];
}

inline uint32_t bank_long(const uint16_t *bank, uint32_t a)
{
	// The address is forced even, and the second word is masked separately so that a read at the
	// last word of the bank wraps to its start.
	a &= BANK_MASK & ~uint32_t(1);
	return (uint32_t(bank[a >> 1]) << 16) | bank[((a + 2) & BANK_MASK) >> 1];
}

const uint8_t *bank_bytes(const mcd212_view &v, int channel)
{
	return reinterpret_cast<const uint8_t *>(v.planar_ram[channel]);
}

#define MCD212_LOG(v, level, ...) \
	do { if ((v).log) (v).log((v).machine, level, __VA_ARGS__); } while (0)

// Bit numbers in regs->said: 0-15 are transparency modes of plane A, 16-31 those of plane B, and
// the two named bits follow from 32.
enum { MCD212_SAID_TRANSPARENCY = 0, MCD212_SAID_4BIT_BITMAP = 32, MCD212_SAID_4BIT_RLE };

// An unsupported mode is met at every line (and, in the mixer, at every
// position) while it is set: said once.
bool first(const mcd212_view &v, unsigned cause) { return log_once_first(v.regs->said, cause); }

const char *const register_names[8] = {
	"Status", "Display Command", "Video Start", nullptr, "Display Decoder", "DCA Pointer", nullptr, nullptr,
};

// the channel record word n of the map addresses, and its register
inline mcd212_channel &word_channel(mcd212_regs *regs, offs_t word)
{
	return regs->channel[(word & 8) ? 0 : 1];
}

uint16_t *word_register(mcd212_channel &ch, offs_t word)
{
	// Offsets 3, 6 and 7 have no register and give null, which both the read and write paths log
	// as unknown. Offset 0 is left to the callers, since reading and writing it reach different
	// fields.
	switch (word & 7)
	{
		case 1: return &ch.dcr;
		case 2: return &ch.vsr;
		case 4: return &ch.ddr;
		case 5: return &ch.dcp;
		default: return nullptr;
	}
}

void set_level_bits(uint16_t &reg, uint32_t command)
{
	// Puts command bits 16-20 in the low bits of the register, as the high part of an address
	// whose low 16 bits the caller stores. Command 0x50041234 leaves 4 here and 0x1234 in VSR, so
	// decoding starts at 0x41234.
	reg = uint16_t((reg & 0xFFC0) | ((command >> 16) & 0x1F));
}

void reload_display_parameters(mcd212_channel &ch, uint32_t command)
{
	// Command bits 0-1 become the file type, bits 2-3 the mosaic factor and bit 4 the 4-bit mode
	// flag in DCR. A low nibble of 0x0F selects file type 3 with a repeat of 16.
	ch.ddr = uint16_t((ch.ddr & 0xF0FF) | ((command & 0x0F) << 8));
	ch.dcr = uint16_t((ch.dcr & 0xF7FF) | ((command & 0x10) << 7));
}

void stream_interrupt(mcd212_view &v, int channel)
{
	// Both streams report in the status byte of channel 1: bit 2 for channel 0, bit 1 for channel
	// 1. Reading that status clears them and drops the line.
	uint8_t &csrr = v.regs->channel[1].csrr;
	csrr |= channel == 0 ? 0x04 : 0x02;
	// Level 0 means that no interrupt is raised; the status bit is still set for polling.
	const int level = (v.lir >> 4) & 7;
	if ((csrr & 0x06) && level != 0 && v.interrupt)
		v.interrupt(v.param, level, 1);
}

// The 22 rows x 20 columns of an LCD cell: the bit of the cell value each
// pixel shows (a hex digit), or '.' for none.
const char lcd_segment_map[22][21] = {
	"dddd8888888888889999",
	"dddd8888888888889999",
	"dddd8888888888889999",
	"dddd8888888888889999",
	"ddddff..0000..119999",
	"ddddfff.0000.1119999",
	"ddddffff000011119999",
	"dddd.fff0000111.9999",
	"dddd..ff000011..9999",
	"ddddeeeeeeeeeeee9999",
	"ddddeeeeeeeeeeee9999",
	"cccceeeeeeeeeeeeaaaa",
	"cccceeeeeeeeeeeeaaaa",
	"cccc..44000033..aaaa",
	"cccc.4440000333.aaaa",
	"cccc444400003333aaaa",
	"cccc444.0000.333aaaa",
	"cccc44..0000..33aaaa",
	"ccccbbbbbbbbbbbbaaaa",
	"ccccbbbbbbbbbbbbaaaa",
	"ccccbbbbbbbbbbbbaaaa",
	"ccccbbbbbbbbbbbbaaaa",
};

} // namespace

/* ----- tables and state ----- */

void mcd212_build_tables(mcd212_ab_tables *t)
{
	static const int8_t quant[16] = { 0, 1, 4, 9, 16, 27, 44, 79, -128, -79, -44, -27, -16, -9, -4, -1 };
	static const uint32_t backdrop[16] = {
		0x101010, 0x10107A, 0x107A10, 0x107A7A, 0x7A1010, 0x7A107A, 0x7A7A10, 0x7A7A7A,
		0x101010, 0x1010E6, 0x10E610, 0x10E6E6, 0xE61010, 0xE610E6, 0xE6E610, 0xE6E6E6,
	};
	for (int b = 0; b < 256; b++)
	{
		// A DYUV byte carries a luma step in its low nibble and a chroma step in its high nibble,
		// so both tables can be indexed by the whole byte.
		t->dyuv_delta_y[b] = quant[b & 0x0F];
		t->dyuv_delta_uv[b] = quant[b >> 4];
		// C++ division truncates toward zero, as the matrix wants
		t->matrix_bu[b] = int16_t((444 * b - 56832) / 256);
		// Each matrix row is a coefficient times the distance of b from 128, scaled by 256, so b =
		// 128 contributes 0: 86 * 128 = 11008.
		t->matrix_gu[b] = int16_t((11008 - 86 * b) / 256);
		t->matrix_gv[b] = int16_t((22912 - 179 * b) / 256);
		t->matrix_rv[b] = int16_t((351 * b - 44928) / 256);
	}
	// Indexed by component + 255 so that negative sums are valid. The table subtracts the black
	// level of 16 and clamps: a sum of 100 is entry 355 and gives 84, one below 16 gives 0. Sums
	// from the matrix run from -222 to 475, inside the 765 entries.
	for (int j = 0; j < 765; j++)
		t->scanline_limit[j] = uint8_t(j < 271 ? 0 : j < 527 ? j - 271 : 255);
	std::memcpy(t->backdrop_colors, backdrop, sizeof(backdrop));
}

void mcd212_clear(mcd212_regs *regs)
{
	// The timer pointer must survive the memset, or the scan would lose the timer that drives it.
	emu_timer *const timer = regs->scan_timer;
	std::memset(static_cast<void *>(regs), 0, sizeof(*regs));
	regs->scan_timer = timer;
}

int mcd212_width(const mcd212_regs *regs)
{
	// The width depends on channel 0 alone, on bits in both DCR and the written control register.
	// mcd212_write therefore tells its caller when one of those registers was touched.
	const mcd212_channel &ch = regs->channel[0];
	return ((ch.dcr & 0x6000) && (ch.csrw & 0x0002)) ? 360 : 384;
}

/* ----- CPU registers ----- */

uint16_t mcd212_read(mcd212_view &v, offs_t offset, uint16_t mem_mask)
{
	// The 16 word registers repeat through the mapped range. Words 8-15 belong to channel 0, which
	// the log calls 1, and words 0-7 to channel 1, which it calls 2.
	offset &= 15;
	const int number = (offset & 8) ? 1 : 2;
	mcd212_channel &ch = word_channel(v.regs, offset);
	if ((offset & 7) == 0)
	{
		// Status lives in the low byte, so an access to the high byte alone returns 0 and does not
		// acknowledge an interrupt.
		if (!(mem_mask & 0x00FF))
		{
			MCD212_LOG(v, 0, "mcd212_r: Unknown Register %d: %04x\n", int(offset), mem_mask);
			return 0;
		}
		const uint8_t value = ch.csrr;
		MCD212_LOG(v, 2, "mcd212_r: Status Register %d: %02x & %04x\n", number, value, mem_mask);
		// Reading status 2 acknowledges the stream interrupts. The value was taken beforehand, so
		// the caller still sees which stream raised it.
		if (number == 2)
		{
			ch.csrr &= uint8_t(~0x06);
			const int level = (v.lir >> 4) & 7;
			if (level != 0 && v.interrupt)
				v.interrupt(v.param, level, 0);
		}
		return value;
	}
	if (uint16_t *reg = word_register(ch, offset))
	{
		MCD212_LOG(v, 2, "mcd212_r: %s Register %d: %04x & %04x\n", register_names[offset & 7], number, *reg,
		           mem_mask);
		return *reg;
	}
	MCD212_LOG(v, 0, "mcd212_r: Unknown Register %d & %04x\n", int(offset), mem_mask);
	return 0;
}

bool mcd212_write(mcd212_view &v, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	offset &= 15;
	const int number = (offset & 8) ? 1 : 2;
	mcd212_channel &ch = word_channel(v.regs, offset);
	// Offset 0 writes csrw while reads return csrr, so control bits written by the CPU do not
	// disturb the status bits.
	uint16_t *reg = (offset & 7) == 0 ? &ch.csrw : word_register(ch, offset);
	if (!reg)
	{
		MCD212_LOG(v, 0, "mcd212_w: Unknown Register %d: %04x & %04x\n", int(offset), data, mem_mask);
		return false;
	}
	MCD212_LOG(v, 2, "mcd212_w: %s Register %d: %04x & %04x\n", register_names[offset & 7], number, data,
	           mem_mask);
	*reg = uint16_t((*reg & ~mem_mask) | (data & mem_mask));
	// True for the control and display command registers, the two that can change the display
	// width.
	return (offset & 7) <= 1;
}

/* ----- command streams ----- */

void mcd212_set_register_on(mcd212_view &v, int channel, uint8_t reg, uint32_t value)
{
	mcd212_regs *regs = v.regs;
	mcd212_channel &c0 = regs->channel[0];
	mcd212_channel &c1 = regs->channel[1];
	mcd212_channel &self = regs->channel[channel];
	// Most registers obey just one stream; a write from the other is dropped. The CLUT, its bank
	// and the region controls accept both.
	const bool one = channel == 0, two = channel == 1;
	value &= 0xFFFFFF;
	if (reg >= 0x80 && reg <= 0xBF)
	{
		// Each stream reaches 64 entries at a time through its own bank: bank 2 with register 0x85
		// is entry 2 * 64 + 5 = 133. The colours all go to the one CLUT in channel 0.
		const uint32_t entry = ((self.clut_bank & 3) * 64 + (reg - 0x80)) & 0xFF;
		c0.clut_r[entry] = uint8_t((value >> 16) & 0xFC);
		c0.clut_g[entry] = uint8_t((value >> 8) & 0xFC);
		c0.clut_b[entry] = uint8_t(value & 0xFC);
		return;
	}
	switch (reg)
	{
		case 0xC0: if (one) c0.image_coding_method = value; break;
		case 0xC1: if (one) c0.transparency_control = value; break;
		case 0xC2: if (one) c0.plane_order = value & 7; break;
		case 0xC3: self.clut_bank = one ? (value & 3) : ((value & 1) | 2); break;
		// Channel 1 has bit 1 forced on, so it can load just the upper half of the CLUT, banks 2
		// and 3.
		case 0xC4: if (one) c0.transparent_color_a = value & 0xFCFCFC; break;
		case 0xC6: if (two) c1.transparent_color_b = value & 0xFCFCFC; break;
		case 0xC7: if (one) c0.mask_color_a = value & 0xFCFCFC; break;
		case 0xC9: if (two) c1.mask_color_b = value & 0xFCFCFC; break;
		case 0xCA: if (one) c0.dyuv_abs_start_a = value; break;
		case 0xCB: if (two) c1.dyuv_abs_start_b = value; break;
		case 0xCD: if (one) c0.cursor_position = value; break;
		case 0xCE: if (one) c0.cursor_control = value; break;
		// Bits 16-19 of the value choose one of the 16 cursor rows and the low 16 bits are its
		// pattern.
		case 0xCF: if (one) c0.cursor_pattern[(value >> 16) & 0xF] = value & 0xFFFF; break;
		case 0xD0: case 0xD1: case 0xD2: case 0xD3:
		case 0xD4: case 0xD5: case 0xD6: case 0xD7:
			// The per-position arrays are derived from these entries, so each write rebuilds them
			// before the next line is mixed.
			c0.region_control[reg & 7] = value;
			mcd212_update_region_arrays_on(regs);
			break;
		case 0xD8: if (one) c0.backdrop_color = value; break;
		case 0xD9: if (one) c0.mosaic_hold_a = value; break;
		case 0xDA: if (two) c1.mosaic_hold_b = value; break;
		case 0xDB:
			if (one)
			{
				// The whole array is filled, including position 0, which the rebuild takes as the
				// starting weight; the region entries are then applied on top of it.
				std::memset(c0.weight_factor_a, int(value & 0xFF), sizeof(c0.weight_factor_a));
				mcd212_update_region_arrays_on(regs);
			}
			break;
		case 0xDC:
			if (two)
			{
				std::memset(c1.weight_factor_b, int(value & 0xFF), sizeof(c1.weight_factor_b));
				mcd212_update_region_arrays_on(regs);
			}
			break;
		default: break;
	}
}

namespace {

// INTERRUPT, the 0x70-0x7F group and register writes, alike in both streams
void stream_command(mcd212_view &v, int channel, uint8_t op, uint32_t cmd)
{
	// Callers handle the groups below 0x60 themselves, so this is 0x60-0x6F. Codes 0x70-0x77 fall
	// through to the register write, where no case matches and nothing changes.
	if (op < 0x70)
		stream_interrupt(v, channel);
	else if (op >= 0x78 && op < 0x80)
		reload_display_parameters(v.regs->channel[channel], cmd);
	else
		mcd212_set_register_on(v, channel, op, cmd);
}

} // namespace

void mcd212_run_ica(mcd212_view &v, int channel)
{
	mcd212_channel &ch = v.regs->channel[channel];
	const uint16_t *bank = v.planar_ram[channel];
	// The stream starts at the fixed address 0x400 of the channel's own bank.
	uint32_t addr = 0x400;
	// RELOAD ICA can jump backwards and form a loop without a STOP; the limit on commands keeps
	// such a stream from hanging the emulation.
	for (int n = 0; n < MCD212_ICA_LIMIT; n++)
	{
		const uint32_t cmd = bank_long(bank, addr);
		addr = (addr + 4) & BANK_MASK;
		const uint8_t op = uint8_t(cmd >> 24);
		switch (op >> 4)
		{
			case 0x0: return;                                   // STOP
			case 0x1: break;                                    // NOP
			case 0x2:
			case 0x3:                                           // RELOAD DCP (and STOP)
				ch.dcp = uint16_t(cmd);
				set_level_bits(ch.ddr, cmd);
				if (op >= 0x30)
					return;
				break;
			case 0x4: addr = cmd & 0x1FFFFE & BANK_MASK; break;  // RELOAD ICA
			case 0x5:                                           // RELOAD VSR and STOP
				ch.vsr = uint16_t(cmd);
				set_level_bits(ch.dcr, cmd);
				return;
			default: stream_command(v, channel, op, cmd); break;
		}
	}
}

void mcd212_run_dca(mcd212_view &v, int channel)
{
	mcd212_channel &ch = v.regs->channel[channel];
	const uint16_t *bank = v.planar_ram[channel];
	// Each line owns 64 bytes, 16 commands of four bytes. The next line continues 64 bytes on even
	// if STOP ended this one early, unless a reload with stop gives a new address.
	const uint32_t start = ch.dca & 0x7FFFE;
	uint32_t next = (start + 64) & BANK_MASK;
	for (uint32_t n = 0; n < 16; n++)
	{
		const uint32_t cmd = bank_long(bank, start + 4 * n);
		const uint8_t op = uint8_t(cmd >> 24);
		bool stop = false;
		switch (op >> 4)
		{
			case 0x0: stop = true; break;                       // STOP
			case 0x1:                                           // NOP
			case 0x2: break;                                    // RELOAD DCP: no effect here
			case 0x3:                                           // RELOAD DCP and STOP
				ch.dcp = uint16_t(cmd);
				set_level_bits(ch.ddr, cmd);
				// The same command sets both the visible pointer registers and the working
				// pointer: 0x30012340 makes the next line start at 0x12340.
				next = cmd & 0x7FFFE;
				stop = true;
				break;
			case 0x4:
			case 0x5:                                           // RELOAD VSR (and STOP)
				// mcd212_scan draws the line before running this stream, so a new VSR takes effect
				// on the following line.
				ch.vsr = uint16_t(cmd);
				set_level_bits(ch.dcr, cmd);
				stop = op >= 0x50;
				break;
			default: stream_command(v, channel, op, cmd); break;
		}
		if (stop)
			break;
	}
	ch.dca = next;
}

/* ----- region arrays ----- */

void mcd212_update_region_arrays_on(mcd212_regs *regs)
{
	mcd212_channel &c0 = regs->channel[0];
	uint8_t *wa = c0.weight_factor_a;
	uint8_t *wb = regs->channel[1].weight_factor_b;
	uint8_t *f0p = regs->region_flag_0;
	uint8_t *f1p = regs->region_flag_1;
	const uint32_t *rc = c0.region_control;
	// Positions before the first region entry use the weights now at position 0 and both flags
	// clear.
	uint8_t a = wa[0], b = wb[0], f[2] = { 0, 0 };

	auto apply = [&](uint32_t entry, uint8_t &flag) {
		// An entry holds its position in bits 0-9, a weight in 10-15, the flag choice in 16 and
		// the operation in 20-23. Entry 0xD18064 sets, from position 100 on, plane A's weight to
		// 32 and flag 1 to 1.
		const uint8_t w = uint8_t((entry >> 10) & 0x3F);
		switch ((entry >> 20) & 0xF)
		{
			case 4: a = w; break;
			case 6: b = w; break;
			case 8: flag = 0; break;
			case 9: flag = 1; break;
			case 12: a = w; flag = 0; break;
			case 13: a = w; flag = 1; break;
			case 14: b = w; flag = 0; break;
			case 15: b = w; flag = 1; break;
			default: break;
		}
	};

	if (c0.image_coding_method & 0x80000)
	{
		// two sets, 0-3 on flag 0 and 4-7 on flag 1, each ending at its
		// first empty entry
		for (int x = 0; x < MCD212_POSITIONS; x++)
		{
			for (int set = 0; set < 2; set++)
				for (int r = 0; r < 4; r++)
				{
					const uint32_t entry = rc[set * 4 + r];
					if (entry == 0)
						break;
					if (int(entry & 0x3FF) == x)
						apply(entry, f[set]);
				}
			wa[x] = a; wb[x] = b; f0p[x] = f[0]; f1p[x] = f[1];
		}
		return;
	}

	int j = 0;
	for (int x = 0; x < MCD212_POSITIONS; x++)
	{
		// Operation 0 ends the list, so nothing can change further along the line and the
		// remainder is filled in one go.
		if (j <= 7 && ((rc[j] >> 20) & 0xF) == 0)
		{
			const int n = MCD212_POSITIONS - x;
			std::memset(wa + x, a, n);
			std::memset(wb + x, b, n);
			std::memset(f0p + x, f[0], n);
			std::memset(f1p + x, f[1], n);
			return;
		}
		// One entry is waited for at a time and at most one is taken per position, so entries have
		// to be listed in strictly rising positions. One whose position has passed holds back
		// those after it.
		if (j <= 7 && int(rc[j] & 0x3FF) == x)
		{
			apply(rc[j], f[(rc[j] >> 16) & 1]);
			j++;
		}
		wa[x] = a; wb[x] = b; f0p[x] = f[0]; f1p[x] = f[1];
	}
}

/* ----- line decoder ----- */

namespace {

inline void fill_span(uint8_t *r, uint8_t *g, uint8_t *b, int x, int end, uint8_t R, uint8_t G, uint8_t B)
{
	// An x at or beyond end writes nothing, which lets callers step past the edge of the line.
	for (; x < end; x++)
	{
		r[x] = R; g[x] = G; b[x] = B;
	}
}

inline int span_end(int x, int n, int width)
{
	return x + n < width ? x + n : width;
}

// colour index of byte b: (b AND mask) + offset
struct clut_index
{
	uint8_t mask, offset;
};

clut_index lookup_index(int coding, int plane)
{
	// In coding 3 the planes share the CLUT by halves: byte 0x85 on plane 1 gives (0x85 AND 0x7F)
	// + 128 = 133. A mask of 0x00 sends every byte to entry 0.
	switch (coding)
	{
		case 1: return { 0xFF, 0 };
		case 3: return { 0x7F, uint8_t(plane ? 128 : 0) };
		case 4: return plane ? clut_index{ 0x00, 0 } : clut_index{ 0x7F, 0 };
		case 11: return { 0x0F, uint8_t(plane ? 128 : 0) };
		default: return { 0x00, 0 };
	}
}

// A delta-YUV line without mosaic: steps x (two bytes, two pixels, four
// positions). The arrays do not overlap the tables, which lets the loop
// keep its pointers and values in registers.
void dyuv_line(const mcd212_ab_tables &t, const uint8_t *bank, uint32_t addr, int steps, uint8_t Y, uint8_t U,
               uint8_t V, uint8_t *__restrict r, uint8_t *__restrict g, uint8_t *__restrict b)
{
	const int8_t *__restrict dy = t.dyuv_delta_y;
	const int8_t *__restrict duv = t.dyuv_delta_uv;
	const int16_t *__restrict bu = t.matrix_bu, *__restrict gu = t.matrix_gu;
	const int16_t *__restrict gv = t.matrix_gv, *__restrict rv = t.matrix_rv;
	// The offset allows indexing by negative component sums.
	const uint8_t *__restrict limit = t.scanline_limit + 255;
	for (int s = 0; s < steps; s++, addr += 2, r += 4, g += 4, b += 4)
	{
		const uint8_t b0 = bank_byte(bank, addr), b1 = bank_byte(bank, addr + 1);
		// The first byte steps U and the first Y, the second steps V and the second Y. The sums
		// wrap at 8 bits, and each Y builds on the one before it.
		const uint8_t U1 = uint8_t(U + duv[b0]), Y1 = uint8_t(Y + dy[b0]);
		const uint8_t V1 = uint8_t(V + duv[b1]), Y2 = uint8_t(Y1 + dy[b1]);
		// Chroma is sent once per pixel pair, so the first pixel uses the midpoint between the
		// previous and the new values and the second uses the new ones.
		const int Ua = (U + U1) >> 1, Va = (V + V1) >> 1;
		r[0] = r[1] = limit[Y1 + rv[Va]];
		g[0] = g[1] = limit[Y1 + gu[Ua] + gv[Va]];
		b[0] = b[1] = limit[Y1 + bu[Ua]];
		r[2] = r[3] = limit[Y2 + rv[V1]];
		g[2] = g[3] = limit[Y2 + gu[U1] + gv[V1]];
		b[2] = b[3] = limit[Y2 + bu[U1]];
		// These carry the prediction into the next pair; the midpoint above needs the old U and V
		// until this point.
		U = U1; V = V1; Y = Y2;
	}
}

void write_back(mcd212_channel &ch, uint32_t addr, uint32_t high_mask)
{
	// Stores where decoding stopped so that the next line continues there without a reload
	// command. DCR bits above the low six are preserved.
	ch.vsr = uint16_t(addr);
	ch.dcr = uint16_t((ch.dcr & 0xFFC0) | ((addr >> 16) & high_mask));
}

} // namespace

// Decodes one line of a plane into three arrays of 768 positions and moves the channel's VSR to
// the next line. It relies on the tables from mcd212_build_tables.
void mcd212_process_vsr_on(mcd212_view &v, int channel, uint8_t *r, uint8_t *g, uint8_t *b)
{
	mcd212_regs *regs = v.regs;
	mcd212_channel &ch = regs->channel[channel];
	const mcd212_channel &c0 = regs->channel[0];
	const mcd212_ab_tables &t = *v.tables;
	const uint8_t *bank = bank_bytes(v, channel);
	const int width = mcd212_width(regs) * 2;
	uint32_t addr = (uint32_t(ch.dcr & 7) << 16) | ch.vsr;
	// Both planes take their coding from channel 0's register, plane A from bits 0-3 and plane B
	// from bits 8-11.
	const int coding = int((c0.image_coding_method >> (channel ? 8 : 0)) & 0xF);
	const int file_type = (ch.ddr >> 8) & 3;

	// A plane that is off, or has a zero address, becomes black level and leaves VSR as it was.
	if (coding == 0 || addr == 0)
	{
		std::memset(r, 16, MCD212_POSITIONS);
		std::memset(g, 16, MCD212_POSITIONS);
		std::memset(b, 16, MCD212_POSITIONS);
		return;
	}
	if (ch.dcr & 0x0800)
	{
		if (first(v, file_type == 2 ? MCD212_SAID_4BIT_RLE : MCD212_SAID_4BIT_BITMAP))
			MCD212_LOG(v, 0, file_type == 2 ? "Unsupported display mode: 4-bit RLE\n"
			                                : "Unsupported display mode: 4-bit Bitmap\n");
		return;
	}

	const clut_index ix = lookup_index(coding, channel);
	const uint8_t *cr = c0.clut_r, *cg = c0.clut_g, *cb = c0.clut_b;
	int x = 0;

	if (file_type == 2)
	{
		while (x < width)
		{
			const uint8_t byte = bank_byte(bank, addr++);
			const uint8_t i = uint8_t((byte & ix.mask) + ix.offset);
			// A byte with bit 7 clear is a single pixel, two positions wide.
			if (!(byte & 0x80))
			{
				fill_span(r, g, b, x, span_end(x, 2, width), cr[i], cg[i], cb[i]);
				x += 2;
				continue;
			}
			const uint8_t n = bank_byte(bank, addr++);
			// A count of 0 runs to the end of the line. In coding 3 on plane A, bytes 0x85 0x0A
			// paint entry 5 over 10 pixels, 20 positions. A longer run is cut at the edge and its
			// excess is not carried to the next line.
			const int end = n == 0 ? width : span_end(x, 2 * n, width);
			fill_span(r, g, b, x, end, cr[i], cg[i], cb[i]);
			x = n == 0 ? width : x + 2 * n;
		}
		write_back(ch, addr, 0x3F);
	}
	else
	{
		// File type 3 is mosaic, repeating each source pixel 2, 4, 8 or 16 times; other types use
		// each once. Fewer source bytes are then read per line, and addr advances accordingly.
		const int m = file_type == 3 ? 2 << ((ch.ddr >> 10) & 3) : 1;
		if (coding == 1 || coding == 3 || coding == 4)
		{
			if (m == 1)
				for (; x < width; x += 2)
				{
					const uint8_t i = uint8_t((bank_byte(bank, addr++) & ix.mask) + ix.offset);
					r[x] = r[x + 1] = cr[i];
					g[x] = g[x + 1] = cg[i];
					b[x] = b[x + 1] = cb[i];
				}
			else
				for (; x < width; x += 2 * m)
				{
					const uint8_t i = uint8_t((bank_byte(bank, addr++) & ix.mask) + ix.offset);
					fill_span(r, g, b, x, span_end(x, 2 * m, width), cr[i], cg[i], cb[i]);
				}
		}
		else if (coding == 11)
		{
			while (x < width)
			{
				const uint8_t byte = bank_byte(bank, addr++);
				// Two pixels per byte, high nibble first. Each covers m positions, half the width
				// of an 8-bit pixel, so without mosaic a 768-position line reads 384 bytes.
				const uint8_t hi = uint8_t((byte >> 4) + ix.offset), lo = uint8_t((byte & 0x0F) + ix.offset);
				fill_span(r, g, b, x, span_end(x, m, width), cr[hi], cg[hi], cb[hi]);
				x += m;
				fill_span(r, g, b, x, span_end(x, m, width), cr[lo], cg[lo], cb[lo]);
				x += m;
			}
		}
		else if (coding == 5)
		{
			// The prediction restarts from the register at every line, so an error or a wrapped
			// sum does not spread downwards.
			const uint32_t start = channel ? ch.dyuv_abs_start_b : c0.dyuv_abs_start_a;
			uint8_t Y = uint8_t(start >> 16), U = uint8_t(start >> 8), V = uint8_t(start);
			if (m == 1)
			{
				// A step covers four positions and two bytes: 192 steps and 384 bytes at width
				// 768, or 180 and 360 at 720. The address is passed by value, so it is advanced
				// separately below.
				dyuv_line(t, bank, addr, width / 4, Y, U, V, r, g, b);
				addr += uint32_t(width / 2);
			}
			else
			{
				const uint8_t *limit = t.scanline_limit + 255;
				// The same arithmetic as dyuv_line with each pixel spread over n positions. A pair
				// may begin inside the line and end outside it, hence the clipping of both spans.
				const int n = 2 * m;
				while (x < width)
				{
					const uint8_t b0 = bank_byte(bank, addr), b1 = bank_byte(bank, addr + 1);
					addr += 2;
					const uint8_t U1 = uint8_t(U + t.dyuv_delta_uv[b0]);
					const uint8_t Y1 = uint8_t(Y + t.dyuv_delta_y[b0]);
					const uint8_t V1 = uint8_t(V + t.dyuv_delta_uv[b1]);
					const uint8_t Y2 = uint8_t(Y1 + t.dyuv_delta_y[b1]);
					const int Ua = (U + U1) >> 1, Va = (V + V1) >> 1;
					fill_span(r, g, b, x, span_end(x, n, width), limit[Y1 + t.matrix_rv[Va]],
					          limit[Y1 + t.matrix_gu[Ua] + t.matrix_gv[Va]], limit[Y1 + t.matrix_bu[Ua]]);
					x += n;
					fill_span(r, g, b, x, span_end(x, n, width), limit[Y2 + t.matrix_rv[V1]],
					          limit[Y2 + t.matrix_gu[U1] + t.matrix_gv[V1]], limit[Y2 + t.matrix_bu[U1]]);
					x += n;
					U = U1; V = V1; Y = Y2;
				}
			}
		}
		else
		{
			std::memset(r, 16, MCD212_POSITIONS);
			std::memset(g, 16, MCD212_POSITIONS);
			std::memset(b, 16, MCD212_POSITIONS);
			// Returning here skips the write-back, so an unknown coding leaves the plane's address
			// unchanged.
			return;
		}
		write_back(ch, addr, 0x07);
	}
	if (width < MCD212_POSITIONS)
	{
		// positions past a 720-wide line feed only pixels outside the
		// visible area: black level
		fill_span(r, g, b, width, MCD212_POSITIONS, 16, 16, 16);
	}
}

/* ----- plane mixer ----- */

namespace {

// Opacity of a plane by transparency mode, as a truth table over
// k = match | dyuv << 1 | f0 << 2 | f1 << 3.
constexpr uint16_t opacity_table(int mode)
{
	uint16_t table = 0;
	for (int k = 0; k < 16; k++)
	{
		// For example, k = 5 is a colour key match with region flag 0 set, on a plane that is not
		// DYUV.
		const bool match = k & 1, dyuv = k & 2, f0 = k & 4, f1 = k & 8;
		bool opaque = false;
		switch (mode)
		{
			case 0: opaque = false; break;
			case 1: opaque = !match; break;
			case 3: opaque = !f0; break;
			case 4: opaque = !f1; break;
			case 5: opaque = !match && (dyuv || !f0); break;
			case 6: opaque = !match && (dyuv || !f1); break;
			case 9: opaque = match; break;
			case 11: opaque = f0; break;
			case 12: opaque = f1; break;
			case 13: opaque = match || dyuv || f0; break;
			case 14: opaque = match || dyuv || f1; break;
			default: opaque = true; break;      // 8, and the unhandled 2, 7, 10, 15
		}
		if (opaque)
			table |= uint16_t(1 << k);
	}
	return table;
}

// Evaluated at compile time, so the mixer needs one shift and a mask per plane instead of a switch
// per pixel. Mode 3, opaque while f0 is clear, becomes 0x0F0F.
constexpr uint16_t opacity[16] = {
	opacity_table(0), opacity_table(1), opacity_table(2), opacity_table(3),
	opacity_table(4), opacity_table(5), opacity_table(6), opacity_table(7),
	opacity_table(8), opacity_table(9), opacity_table(10), opacity_table(11),
	opacity_table(12), opacity_table(13), opacity_table(14), opacity_table(15),
};
static_assert(opacity[0] == 0 && opacity[8] == 0xFFFF, "never and always");
static_assert(opacity[9] == 0xAAAA && opacity[1] == 0x5555, "key match and mismatch");

constexpr bool unhandled_mode(int mode)
{
	return mode == 2 || mode == 7 || mode == 10 || mode == 15;
}

// A component c below black level counts as black level: with
// d = max(c - 16, 0), plane A gives (d x w >> 6) + 16 and plane B d x w >> 6.
inline uint32_t above_black(uint8_t c)
{
	return c < 16 ? 0 : uint32_t(c - 16);
}

inline uint32_t weighted(uint8_t c, uint32_t w)
{
	// A weight near 64 leaves the component about unchanged: c = 235 with w = 32 gives (219 * 32
	// >> 6) + 16 = 125. Weights set directly by a register may reach 255, hence the clamp.
	const uint32_t v = ((above_black(c) * w) >> 6) + 16;
	return v > 255 ? 255 : v;
}

// One component of the mixed line over all positions (a loop the compiler
// turns into vector code), into o.
void mix_component(const uint8_t *__restrict a, const uint8_t *__restrict b, const uint8_t *__restrict wa,
                   const uint8_t *__restrict wb, uint8_t *__restrict o)
{
	for (int i = 0; i < MCD212_POSITIONS; i++)
	{
		// 16 bits suffice: the largest product is 239 * 255 = 60945, and the final sum is at most
		// 952 + 16 + 952. Keeping to this width lets more positions fit in a vector, and a wider
		// weight would break the bound.
		const uint16_t da = a[i] < 16 ? 0 : uint16_t(a[i] - 16), db = b[i] < 16 ? 0 : uint16_t(b[i] - 16);
		const uint16_t v = uint16_t(uint16_t(uint16_t(da * wa[i]) >> 6) + 16 + (uint16_t(db * wb[i]) >> 6));
		o[i] = uint8_t(v > 255 ? 255 : v);
	}
}

inline uint32_t weighted_rgb(const mcd212_line &l, int i, uint32_t w)
{
	return (weighted(l.r[i], w) << 16) | (weighted(l.g[i], w) << 8) | weighted(l.b[i], w);
}

inline int hold_length(uint32_t reg)
{
	// a hold with no length holds nothing
	return (reg & 0x800000) ? int((2 * reg) & 0xFF) : 0;
}

inline uint32_t key_of(uint8_t r, uint8_t g, uint8_t b)
{
	return (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

// The row's 384 pixels (positions 0, 2, ... 766) into regs->out.
void mix_line(mcd212_view &v, uint32_t backdrop)
{
	mcd212_regs *regs = v.regs;
	const mcd212_channel &c0 = regs->channel[0];
	const mcd212_channel &c1 = regs->channel[1];
	const mcd212_line &A = regs->plane[0], &B = regs->plane[1];
	const uint8_t *wa = c0.weight_factor_a, *wb = c1.weight_factor_b;
	uint32_t *out = regs->out;
	const uint32_t tc = c0.transparency_control;

	// With bit 23 clear the two planes are added by weight, and neither transparency, plane order,
	// mosaic hold nor the backdrop takes part. With it set, one plane or the backdrop is chosen
	// per pixel.
	if (!(tc & 0x800000))
	{
		uint8_t r[MCD212_POSITIONS], g[MCD212_POSITIONS], b[MCD212_POSITIONS];
		mix_component(A.r, B.r, wa, wb, r);
		mix_component(A.g, B.g, wa, wb, g);
		mix_component(A.b, B.b, wa, wb, b);
		for (int j = 0; j < MCD212_POSITIONS / 2; j++)
			out[j] = (uint32_t(r[2 * j]) << 16) | (uint32_t(g[2 * j]) << 8) | b[2 * j];
		return;
	}

	const int mode_a = int(tc & 0xF), mode_b = int((tc >> 8) & 0xF);
	// Debug bits 0 and 1 hide plane A or B: an empty table makes the plane transparent everywhere.
	const uint16_t table_a = (v.debug & 1) ? 0 : opacity[mode_a];
	const uint16_t table_b = (v.debug & 2) ? 0 : opacity[mode_b];
	// The value 2 is the dyuv bit of the opacity index, ready to be ORed in.
	const int dyuv_a = (c0.image_coding_method & 0xF) == 5 ? 2 : 0;
	const int dyuv_b = ((c0.image_coding_method >> 8) & 0xF) == 5 ? 2 : 0;
	const uint32_t key_a = c0.transparent_color_a & 0xFFFFFF, key_b = c1.transparent_color_b & 0xFFFFFF;
	const int ha = hold_length(c0.mosaic_hold_a), hb = hold_length(c1.mosaic_hold_b);
	const uint8_t *f0 = regs->region_flag_0, *f1 = regs->region_flag_1;
	const uint32_t order = c0.plane_order;
	if (unhandled_mode(mode_a) && first(v, MCD212_SAID_TRANSPARENCY + unsigned(mode_a)))
		MCD212_LOG(v, 0, "Unhandled transparency mode for plane A: %d\n", mode_a);
	if (unhandled_mode(mode_b) && first(v, MCD212_SAID_TRANSPARENCY + 16 + unsigned(mode_b)))
		MCD212_LOG(v, 0, "Unhandled transparency mode for plane B: %d\n", mode_b);

	for (int j = 0; j < MCD212_POSITIONS / 2; j++)
	{
		const int i = 2 * j;
		// A hold repeats the colour from the start of its block: with ha = 8, position 14 shows
		// position 8. Weights and region flags are still taken at the real position.
		const int ia = ha ? i - i % ha : i, ib = hb ? i - i % hb : i;
		const int flags = (f0[i] ? 4 : 0) | (f1[i] ? 8 : 0);
		const bool opaque_a = (table_a >> ((key_of(A.r[ia], A.g[ia], A.b[ia]) == key_a) | dyuv_a | flags)) & 1;
		const bool opaque_b = (table_b >> ((key_of(B.r[ib], B.g[ib], B.b[ib]) == key_b) | dyuv_b | flags)) & 1;
		uint32_t o = backdrop;
		// Order 0 puts plane A in front and order 1 plane B; the rear plane shows where the front
		// one is transparent. Other orders leave the backdrop.
		if (order == 0)
			o = opaque_a ? weighted_rgb(A, ia, wa[i]) : opaque_b ? weighted_rgb(B, ib, wb[i]) : backdrop;
		else if (order == 1)
			o = opaque_b ? weighted_rgb(B, ib, wb[i]) : opaque_a ? weighted_rgb(A, ia, wa[i]) : backdrop;
		out[j] = o;
	}
}

// Paints the cursor over a finished row, which must have at least 384 pixels because put checks
// against that number alone.
void draw_cursor(const mcd212_view &v, uint32_t *row, int y)
{
	const mcd212_channel &c0 = v.regs->channel[0];
	const uint32_t control = c0.cursor_control;
	if (!(control & 0x800000))
		return;
	const int cy = int((c0.cursor_position >> 12) & 0x3FF);
	if (y < cy + 22 || y > cy + 37)
		return;
	const uint32_t pattern = c0.cursor_pattern[y - cy - 22];
	const uint32_t color = v.tables->backdrop_colors[control & 0xF];
	const int cx = int(c0.cursor_position & 0x3FF);
	// The position counts half pixels, so a normal pattern bit covers one pixel and a double-width
	// bit two. At cx = 100 the normal cursor spans positions 100-131, pixels 50-65.
	const int shift = (control & 0x8000) ? 2 : 1;  // positions a pattern bit covers: 1 << shift
	const int step = 1 << shift;
	auto put = [&](int pixel) {
		if (pixel < 384)
			row[pixel] = color;
	};
	for (int x = cx; x < cx + 16 * step && x <= 767;)
	{
		if (pattern & (0x8000u >> ((x - cx) >> shift)))
		{
			for (int k = 0; k < step; k++)
				put((x + k) >> 1);
			x += step;
		}
		else
			x++;
	}
}

} // namespace

void mcd212_draw_scanline_on(mcd212_view &v, int y)
{
	mcd212_regs *regs = v.regs;
	// Both planes are decoded even if the row can't be stored, since decoding also advances their
	// VSR for later lines.
	mcd212_process_vsr_on(v, 0, regs->plane[0].r, regs->plane[0].g, regs->plane[0].b);
	mcd212_process_vsr_on(v, 1, regs->plane[1].r, regs->plane[1].g, regs->plane[1].b);
	// Debug bit 2 replaces the programmed backdrop with the colour number in debug bits 4-7.
	const uint32_t index = (v.debug & 4) ? (v.debug >> 4) & 0xF : regs->channel[0].backdrop_color & 0xF;
	mix_line(v, v.tables->backdrop_colors[index]);
	if (!v.picture || y < 0 || y >= v.picture->height)
		return;
	uint32_t *row = bitmap_addr32(v.picture, y, 0);
	const int pixels = v.picture->width < 384 ? v.picture->width : 384;
	std::memcpy(row, regs->out, sizeof(uint32_t) * pixels);
	// Skipped on a narrower bitmap, where the cursor could write past the end of the row.
	if (pixels == 384)
		draw_cursor(v, row, y);
}

void mcd212_draw_lcd_row(mcd212_view &v, int y)
{
	// Eight cells of 24 pixels need a width of 192, and y indexes the 22 rows of the segment map
	// directly.
	if (!v.lcd || y < 0 || y >= 22 || y >= v.lcd->height || v.lcd->width < 192)
		return;
	uint32_t *row = bitmap_addr32(v.lcd, y, 0);
	for (int k = 0; k < 8; k++)
	{
		const uint32_t value = v.lcd_state ? (uint32_t(v.lcd_state[2 * k]) << 8) | v.lcd_state[2 * k + 1] : 0;
		// Cell 0 is the rightmost, at pixel 168, and later cells go leftwards. Of each 24 pixels
		// 20 are drawn, so the gap of 4 keeps its contents.
		uint32_t *cell = row + 168 - 24 * k;
		for (int x = 0; x < 20; x++)
		{
			const char c = lcd_segment_map[y][x];
			// Converts the hex digit to a bit number, 'a' being bit 10; a dot gives -1 and stays
			// dark.
			const int bit = c == '.' ? -1 : c <= '9' ? c - '0' : c - 'a' + 10;
			cell[x] = (bit >= 0 && ((value >> bit) & 1)) ? 0xFFFFFF : 0;
		}
	}
}

void mcd212_scan(mcd212_view &v, int y)
{
	mcd212_regs *regs = v.regs;
	uint8_t &status = regs->channel[0].csrr;
	if (y == 0)
	{
		status &= uint8_t(~0x80);
		for (int c = 0; c < 2; c++)
			if (regs->channel[c].dcr & 0x0200)
				mcd212_run_ica(v, c);
		mcd212_draw_lcd_row(v, 0);
		return;
	}
	// The 22 lines above the picture are used to redraw the 22 LCD rows, one per line.
	if (y < 22)
	{
		mcd212_draw_lcd_row(v, y);
		return;
	}
	status |= 0x80;
	mcd212_draw_scanline_on(v, y);
	for (int c = 0; c < 2; c++)
	{
		mcd212_channel &ch = regs->channel[c];
		if (!(ch.dcr & 0x0100))
			continue;
		if (y == 22)
			ch.dca = (uint32_t(ch.ddr & 0x3F) << 16) | ch.dcp;
		mcd212_run_dca(v, c);
	}
	// Toggled on the last line, so this status bit alternates from frame to frame.
	if (y == 261)
		status ^= 0x20;
}

/* ----- the driver's entry points ----- */

namespace {

void cpu_interrupt(void *param, int level, int state)
{
	running_machine *machine = static_cast<running_machine *>(param);
	running_device *cpu = machine_find_device(machine, "maincpu");
	if (cpu == nullptr)
		return;
	if (state)
		cpu_queue_input_line_vector(cpu, level, ASSERT_LINE, 56 + level);
	else
		cpu_queue_input_line(cpu, level, CLEAR_LINE);
}

mcd212_view machine_view(running_machine *machine)
{
	cdi_state *state = cdi_get_state(machine);
	// The value initialisation leaves debug at 0 and the pointers null until they are set below.
	// The view points at the live registers but copies lir, so it is built afresh for each call
	// instead of being kept.
	mcd212_view v{};
	v.regs = &state->mcd212;
	v.tables = &state->mcd212_ab;
	v.planar_ram[0] = state->planar_ram[0];
	v.planar_ram[1] = state->planar_ram[1];
	v.lir = uint8_t(state->scc68070.lir);
	v.picture = machine->generic.tmpbitmap;
	v.lcd = state->lcd_bitmap;
	v.lcd_state = state->slave.lcd_state;
	v.interrupt = cpu_interrupt;
	v.param = machine;
	v.log = verboselog;
	v.machine = machine;
	return v;
}

void reconfigure_screen(running_machine *machine, const mcd212_regs *regs)
{
	running_device *screen = machine_find_device(machine, "screen");
	if (screen == nullptr)
		return;
	const int width = mcd212_width(regs);
	// The vertical limits and the frame period are carried over, so just the horizontal size
	// changes.
	rectangle visarea = *video_screen_get_visible_area(screen);
	visarea.max_x = width - 1;
	video_screen_configure(screen, width, 262, &visarea, video_screen_get_frame_period(screen).attoseconds);
}

void scan_callback(running_machine *machine, void *, int32_t)
{
	mcd212_perform_scan(machine);
}

} // namespace

uint16_t mcd212_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	mcd212_view v = machine_view(space->machine);
	return mcd212_read(v, offset, mem_mask);
}

void mcd212_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	mcd212_view v = machine_view(space->machine);
	if (mcd212_write(v, offset, data, mem_mask))
		reconfigure_screen(space->machine, v.regs);
}

void mcd212_perform_scan(running_machine *machine)
{
	running_device *screen = machine_find_device(machine, "screen");
	mcd212_view v = machine_view(machine);
	const int y = video_screen_get_vpos(screen);
	// The debug port is read on picture lines alone, since the blank lines above do not use it.
	if (y >= 22)
		v.debug = input_port_read_by_tag_or_default(machine, "DEBUG", 0);
	mcd212_scan(v, y);
	// The timer fires once, so every call has to arm it for the start of the next line; after 261
	// it wraps to 0. Leaving without this would stop the display.
	timer_arm_once(v.regs->scan_timer, video_screen_get_time_until_pos(screen, (y + 1) % 262, 0), 0);
}

void mcd212_set_register(running_machine *machine, int channel, uint8_t reg, uint32_t value)
{
	mcd212_view v = machine_view(machine);
	mcd212_set_register_on(v, channel, reg, value);
}

void mcd212_process_vsr(running_machine *machine, int channel, uint8_t *r, uint8_t *g, uint8_t *b)
{
	mcd212_view v = machine_view(machine);
	mcd212_process_vsr_on(v, channel, r, g, b);
}

void mcd212_update_region_arrays(running_machine *machine)
{
	mcd212_update_region_arrays_on(&cdi_get_state(machine)->mcd212);
}

void mcd212_draw_scanline(running_machine *machine, int y)
{
	mcd212_view v = machine_view(machine);
	// A direct call bypasses mcd212_perform_scan, so the debug switches are fetched here as well.
	v.debug = input_port_read_by_tag_or_default(machine, "DEBUG", 0);
	mcd212_draw_scanline_on(v, y);
}

namespace {

template<class T>
void save_item(running_machine *machine, const char *name, T &field)
{
	cdi_save_item(machine, name, &field, sizeof(T));
}

template<class T, size_t N>
void save_item(running_machine *machine, const char *name, T (&field)[N])
{
	// Chosen for arrays, passing element size and count instead of one block of bytes, so that the
	// saver knows the element width.
	cdi_save_item(machine, name, field, sizeof(T), N);
}

} // namespace

void mcd212_register_state(running_machine *machine, mcd212_regs *regs)
{
	// The decoded planes and the output row are not registered, as each picture line writes them
	// again from the registers saved here.
	for (int c = 0; c < 2; c++)
	{
		mcd212_channel &ch = regs->channel[c];
		char name[64];
// The field name is pasted into the saved item's name, so renaming a struct member also changes
// the key under which its state is stored.
#define MCD212_ITEM(field) \
	std::snprintf(name, sizeof(name), "mcd212->channel[%d]." #field, c), save_item(machine, name, ch.field)
		MCD212_ITEM(csrr);
		MCD212_ITEM(csrw);
		MCD212_ITEM(dcr);
		MCD212_ITEM(vsr);
		MCD212_ITEM(ddr);
		MCD212_ITEM(dcp);
		MCD212_ITEM(dca);
		MCD212_ITEM(clut_r);
		MCD212_ITEM(clut_g);
		MCD212_ITEM(clut_b);
		MCD212_ITEM(image_coding_method);
		MCD212_ITEM(transparency_control);
		MCD212_ITEM(plane_order);
		MCD212_ITEM(clut_bank);
		MCD212_ITEM(transparent_color_a);
		MCD212_ITEM(transparent_color_b);
		MCD212_ITEM(mask_color_a);
		MCD212_ITEM(mask_color_b);
		MCD212_ITEM(dyuv_abs_start_a);
		MCD212_ITEM(dyuv_abs_start_b);
		MCD212_ITEM(cursor_position);
		MCD212_ITEM(cursor_control);
		MCD212_ITEM(cursor_pattern);
		MCD212_ITEM(region_control);
		MCD212_ITEM(backdrop_color);
		MCD212_ITEM(mosaic_hold_a);
		MCD212_ITEM(mosaic_hold_b);
		MCD212_ITEM(weight_factor_a);
		MCD212_ITEM(weight_factor_b);
#undef MCD212_ITEM
	}
	save_item(machine, "mcd212->region_flag_0", regs->region_flag_0);
	save_item(machine, "mcd212->region_flag_1", regs->region_flag_1);
}

void video_start_cdimono1(running_machine *machine)
{
	cdi_state *state = cdi_get_state(machine);
	video_start_generic_tmpbitmap(machine);
	mcd212_build_tables(&state->mcd212_ab);
	// mcd212_clear keeps whatever pointer it finds, so it has to be set to null before the first
	// clear.
	state->mcd212.scan_timer = nullptr;
	mcd212_clear(&state->mcd212);
	mcd212_register_state(machine, &state->mcd212);
	state->mcd212.scan_timer = timer_alloc(machine, scan_callback, nullptr, __FILE__, __LINE__, "mcd212_perform_scan");
	running_device *screen = machine_find_device(machine, "screen");
	timer_arm_once(state->mcd212.scan_timer, video_screen_get_time_until_pos(screen, 0, 0), 0);
	running_device *lcd = machine_find_device(machine, "lcd");
	// Without an LCD device the bitmap still gets the smallest size that mcd212_draw_lcd_row
	// accepts.
	const int width = lcd ? video_screen_get_width(lcd) : 192, height = lcd ? video_screen_get_height(lcd) : 22;
	state->lcd_bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, width, height, BITMAP_FORMAT_RGB32);
}

uint32_t video_update_cdimono1(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	cdi_state *state = cdi_get_state(machine);
	// Serves both screens: the device asking decides between the LCD and the main picture. The
	// rows were already drawn by the scan timer, so this is just a clipped copy.
	const bitmap_t *source = screen == machine_find_device(machine, "lcd") ? state->lcd_bitmap
	                                                                      : machine->generic.tmpbitmap;
	if (source)
		bitmap_copy_flip_scroll(bitmap, source, 0, 0, 0, 0, cliprect);
	return 0;
}
