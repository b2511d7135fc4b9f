// supracan.cpp - the Super A'Can: a 68000 console with a 6502 sound CPU
// behind a write-through window of sound RAM, two general DMA channels and a
// sprite DMA (each copying on the bus's time, a unit every 8 CPU clocks, in
// slices from the kick-off), four 16-bit pads, and a video chip drawing three tilemaps, a
// fixed-point scrolled background layer and 8x8-tile sprites, all from
// 128 KB of character RAM. The sound CPU is held halted; there is no sound.
//
//   000000-3FFFFF  cartridge        E80200-E8020D  pads
//   E81000-E8FFFF  sound RAM        E90000-E9003F  sound control, DMA
//   F00000-F001FF  video registers  F00200-F003FF  palette
//   F40000-F5FFFF  character RAM    FC0000-FCFFFF  work RAM (mirror 0x30000)
#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/softlist.h"
#include "emu/audio/generic.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/devjob.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <cstdio>
#include <cstring>

namespace {

// Matches the length of the "cart" region and of the ROM range at 000000-3FFFFF; the three have to
// change together, since this is the limit handed to the image reader.
constexpr uint32_t CART_SIZE = 0x400000;
constexpr uint32_t CHAR_WORDS = 0x10000;   // character RAM, 64K words
// Works as a wrap because CHAR_WORDS is a power of two: word index 0x10005 becomes 0x0005. The
// drawing code applies it to each index it builds from registers, which can run past the end of
// character RAM.
constexpr uint32_t CHAR_MASK = CHAR_WORDS - 1;
constexpr attoseconds_t FRAME_PERIOD = 16592054445600768LL;

// A DMA unit (a word or byte read and written) takes two bus cycles of the
// 68000, 8 of its clocks; a slice is 4,096 units (about 3 ms).
constexpr attoseconds_t DMA_UNIT = ATTOSECONDS_PER_SECOND / 10738635 * 8;
// The longest transfer, 65,536 units, therefore takes 16 slices and about 49 ms.
constexpr uint32_t DMA_SLICE = 4096;

// Character-RAM decodes: 8, 4 and 2 bits per pixel.
enum { GFX_8BPP = 0, GFX_4BPP = 1, GFX_2BPP = 2 };

// The driver's whole state. Register handlers fill in the fields, the DMA steps move the address
// registers along, and the drawing functions only read what the handlers left.
struct supracan_state
{
	DRIVER_STATE_ALLOC(supracan_state)

	uint32_t dma_source[2], dma_dest[2];
	// Holds one less than the number of units: 0 copies one unit and 0xffff copies 65,536.
	// sprdma_count and sprite_count follow the same rule.
	uint16_t dma_count[2];
	uint32_t sprdma_source, sprdma_dest;
	uint16_t sprdma_count;
	uint16_t sound_cpu_control;

	// The transfers under way: general channels 0 and 1, then the sprite
	// DMA; the address registers count as they copy.
	devjob dma_job[3];
	// Units still to copy. It needs 32 bits because a count register of 0xffff stands for 0x10000
	// units.
	uint32_t dma_left[3];
	// The control word as it was at the kick-off, kept because later slices still have to know the
	// unit size and the way the addresses move.
	uint16_t dma_control[3];
	// The main CPU's program space, looked up once at machine start; dma_step is given no address
	// space of its own.
	address_space *program;

	// Set by the sound CPU's address map, so index 0 is its address 0x1000, not 0.
	uint8_t *sound_cpu_ram;      // the sound CPU's 0x1000-0xFFFF
	uint16_t *main_soundram;     // the main CPU's 0xE81000-0xE8FFFF
	uint16_t *vram;              // character RAM
	// One-shot timer that its callback arms again for the next scanline; machine reset starts the
	// chain.
	emu_timer *video_timer;
	// Either 0 or 1, the inverse of bit 3 of the word written to F001F0.
	uint16_t irq_enable;

	// video registers
	uint16_t display_control;
	// sprite_base counts in steps of two words, as do tilemap_base and fine_base, so 16 bits reach
	// beyond all of character RAM. Bit 0 of sprite_flags picks 8 bits per pixel over 4.
	uint16_t sprite_base, sprite_count, sprite_flags;
	uint16_t tilemap_flags[3], tilemap_scrollx[3], tilemap_scrolly[3], tilemap_base[3], tilemap_mode[3];
	uint16_t fine_mode, fine_base, fine_bank;
	// Fixed point with 8 fraction bits; drawing uses the whole-pixel part only.
	uint32_t fine_scrollx, fine_scrolly;
	// Last word written to each video register, known or not, and the source of register reads.
	// Bit 15 of word 0 is also changed by the scanline timer.
	uint16_t shadow[256];

	log_once said;               // cause n: an unknown kickoff value on channel n; the DMA lines
};

supracan_state *state_of(running_machine *machine) { return static_cast<supracan_state *>(machine->driver_data); }

// The 32-bit address registers arrive as two 16-bit writes. Each helper leaves the other half
// alone, so the halves may come in either order.
inline void set_high(uint32_t &reg, uint16_t data) { reg = (reg & 0x0000ffffu) | (uint32_t(data) << 16); }
inline void set_low(uint32_t &reg, uint16_t data) { reg = (reg & 0xffff0000u) | data; }

/* ----- sound CPU link ----- */

// The whole word is stored whatever the mask, and copied big-endian into
// the sound CPU's view of the same RAM.
void supracan_soundram_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	supracan_state *s = state_of(space->machine);
	s->main_soundram[offset] = data;
	// Both views cover 0xF000 bytes from their own start, so the offsets line up: a word written
	// to E81002 has offset 1 and lands at sound addresses 0x1002 (high byte) and 0x1003 (low
	// byte).
	s->sound_cpu_ram[offset * 2] = uint8_t(data >> 8);
	s->sound_cpu_ram[offset * 2 + 1] = uint8_t(data);
}

void supracan_sound_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	// Offsets count words, so 0x0e is address E9001C; writes elsewhere in the range are dropped.
	if (offset != 0x0e)
		return;
	supracan_state *s = state_of(space->machine);
	if ((data & 1) == 0)
		cpu_queue_input_line(machine_find_device(space->machine, "soundcpu"), HALT_LINE, ASSERT_LINE);
	s->sound_cpu_control = data & 1;
}

uint16_t supracan_unk1_r(address_space *, offs_t, uint16_t) { return 0xffff; }

/* ----- DMA ----- */

constexpr int SPRITE_DMA = 2;

// One unit of general channel ch under its control word.
void general_unit(address_space *space, supracan_state *s, int ch)
{
	// References, so the channel's registers themselves advance. A second kick-off without new
	// addresses carries on where the first one stopped.
	uint32_t &src = s->dma_source[ch], &dst = s->dma_dest[ch];
	const uint16_t control = s->dma_control[ch];
	// Bit 12 selects words, with the addresses moving by 2; otherwise single bytes are copied and
	// both addresses move by 1.
	if (control & 0x1000)
	{
		// Going through the address space runs the target's write handler, so a copy into
		// character RAM also updates the tile decoders by way of supracan_char_w.
		memory_write_word_16be(space, dst, memory_read_word_16be(space, src));
		src += 2;
		// With bit 8 set the destination circles inside its 16-byte block while the source runs
		// on: after a write at F0020E, 0x20E - 14 gives F00200 again. This feeds a long source
		// into eight consecutive words.
		if ((control & 0x0100) == 0)
			dst += 2;
		else if ((dst & 0xf) == 0xe)
			dst -= 14;
		else
			dst += 2;
	}
	else
		memory_write_byte_16be(space, dst++, memory_read_byte_16be(space, src++));
}

void sprite_unit(address_space *space, supracan_state *s)
{
	// Bit 8 turns the copy into a fill with zero words; the source is neither read nor advanced.
	if (s->dma_control[SPRITE_DMA] & 0x0100)
		memory_write_word_16be(space, s->sprdma_dest, 0);
	else
	{
		memory_write_word_16be(space, s->sprdma_dest, memory_read_word_16be(space, s->sprdma_source));
		s->sprdma_source += 2;
	}
	s->sprdma_dest += 2;
}

// A slice of transfer n (0, 1 general, 2 sprite).
bool dma_step(running_machine *machine, void *ptr, uint32_t *units)
{
	supracan_state *s = state_of(machine);
	// Each job is registered with the address of its own dma_job element, so the distance from the
	// start of the array is the channel number.
	const int n = int(static_cast<devjob *>(ptr) - s->dma_job);
	// The last slice may be short. With 5,000 units to go and 4,096 allowed per call, the first
	// call leaves 904 and the second copies those 904 and finishes.
	const uint32_t count = *units < s->dma_left[n] ? *units : s->dma_left[n];
	for (uint32_t i = 0; i < count; i++)
		if (n == SPRITE_DMA)
			sprite_unit(s->program, s);
		else
			general_unit(s->program, s, n);
	s->dma_left[n] -= count;
	*units = count;
	// True ends the job. The caller's unit count has by then been replaced with the number really
	// copied.
	return s->dma_left[n] == 0;
}

// A kick-off drops the rest of a transfer still under way on its channel.
void dma_kick(supracan_state *s, int n, uint32_t units, uint16_t control)
{
	// Length and control are stored before the job starts, because dma_step works from them.
	s->dma_left[n] = units;
	s->dma_control[n] = control;
	devjob_start(&s->dma_job[n]);
}

// The DMA lines on standard output: the first write of each channel's
// control (a program's every DMA would flood the terminal).
enum { SAY_GENERAL_DMA = 8, SAY_SPRITE_DMA = 16 };

void general_dma(supracan_state *s, int ch, uint16_t control)
{
	const uint32_t src = s->dma_source[ch], dst = s->dma_dest[ch];
	// Widened before the addition, so a count of 0xffff gives 65,536 and not 0.
	const unsigned units = unsigned(s->dma_count[ch]) + 1;
	// The numbers share one log_once: 0 and 1 for unknown kick-off values, 8 and 9 for the general
	// channels, 16 for the sprite DMA. A new message needs a number outside these.
	if (log_once_first(s->said, SAY_GENERAL_DMA + unsigned(ch)))
		printf("%08x %08x %02x %04x\n", unsigned(src), unsigned(dst), units, unsigned(control));
	// Either bit 15 or bit 11 starts the transfer. 0x9000 starts a word copy, while 0x1000 alone
	// has no start bit and is only logged; zero is passed over silently.
	if (control & 0x8800)
	{
		logerror("supracan_dma_w: Kicking off a DMA from %08x to %08x, %d bytes (%04x)\n", src, dst, units, control);
		dma_kick(s, ch, units, control);
	}
	else if (control != 0)   // no transfer starts
		logerror_once(s->said, ch, "supracan_dma_w: Unknown DMA kickoff value of %04x (other regs %08x, %08x, %d)\n",
		              control, src, dst, units);
}

void supracan_dma_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	supracan_state *s = state_of(space->machine);
	// Eight words per channel. A write to E90034 has offset 0x0a, which gives channel 1 and
	// register 2, the high half of its destination.
	const int ch = offset >> 3;
	switch (offset & 7)
	{
		case 0: set_high(s->dma_source[ch], data); break;
		case 1: set_low(s->dma_source[ch], data); break;
		case 2: set_high(s->dma_dest[ch], data); break;
		case 3: set_low(s->dma_dest[ch], data); break;
		case 4: s->dma_count[ch] = data; break;
		// This write starts the copy with whatever the other registers hold, so addresses and
		// count have to be written first.
		case 5: general_dma(s, ch, data); break;
		default: break;
	}
}

void sprite_dma(supracan_state *s, uint16_t control)
{
	if (log_once_first(s->said, SAY_SPRITE_DMA))
		printf("* %08x %08x %04x %04x\n", unsigned(s->sprdma_source), unsigned(s->sprdma_dest),
		       unsigned(s->sprdma_count), unsigned(control));
	logerror("supracan_dma_w: Kicking off a DMA from %08x to %08x, %d bytes (%04x)\n", s->sprdma_source,
	         s->sprdma_dest, s->sprdma_count + 1, control);
	// Without bit 15 nothing is copied, though the write has already been logged.
	if ((control & 0x8000) == 0)
		return;
	// Bit 13 or 14 makes the destination relative to character RAM: 0x8000 becomes 0xf48000, and
	// an address already in F40000-F5FFFF is unchanged. The result stays in the register, which
	// then counts on from there.
	if (control & 0x6000)
		s->sprdma_dest |= 0xf40000;
	dma_kick(s, SPRITE_DMA, uint32_t(s->sprdma_count) + 1, control);
}

/* ----- video registers and character RAM ----- */

void supracan_char_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	running_machine *machine = space->machine;
	supracan_state *s = state_of(machine);
	// Only the byte lanes in mem_mask change. The copy for the decoders below is taken from the
	// merged word, so a byte write keeps its neighbour there too.
	s->vram[offset] = uint16_t((s->vram[offset] & ~mem_mask) | (data & mem_mask));
	uint8_t *gfx = memory_region_base(machine, "ram_gfx");
	// The decoders read plain bytes, so the word is split high byte first, independent of the
	// host's byte order.
	gfx[offset * 2] = uint8_t(s->vram[offset] >> 8);
	gfx[offset * 2 + 1] = uint8_t(s->vram[offset]);
	// The same RAM is seen as three tile sets, and the word belongs to one tile in each. Tiles
	// take 32, 16 and 8 words, so word 0x123 (291) marks tiles 9, 18 and 36. Leaving one out would
	// keep a stale picture in that decode.
	gfx_element_mark_dirty(machine->gfx[GFX_8BPP], offset / 32);
	gfx_element_mark_dirty(machine->gfx[GFX_4BPP], offset / 16);
	gfx_element_mark_dirty(machine->gfx[GFX_2BPP], offset / 8);
}

void set_display_control(running_machine *machine, uint16_t data)
{
	supracan_state *s = state_of(machine);
	s->display_control = data;
	rectangle visarea;
	visarea.min_x = 0;
	// Bit 8 chooses 320 visible pixels a line, otherwise 256.
	visarea.max_x = (data & 0x0100) ? 319 : 255;
	visarea.min_y = 0;
	visarea.max_y = 239;
	running_device *screen = machine->primary_screen;
	// Total size and frame period are passed back as they were, so that only the visible width
	// changes and the scanline timing stays the same.
	video_screen_configure(screen, 348, 256, &visarea, video_screen_get_frame_period(screen).attoseconds);
}

uint16_t supracan_video_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	const uint16_t value = state_of(space->machine)->shadow[offset];
	// Word 0 holds the vertical-blank bit and is left out of the log.
	if (offset != 0)
		logerror("supracan_video_r: Unknown register: %08x (%04x & %04x)\n", 0xf00000 + offset * 2, value, mem_mask);
	return value;
}

void supracan_video_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	running_machine *machine = space->machine;
	supracan_state *s = state_of(machine);
	// Rebuilds the byte address from the word offset, so the cases can be written as bus
	// addresses.
	const offs_t address = 0xf00000 + offset * 2;
	switch (address)
	{
		case 0xf00008: set_display_control(machine, data); break;
		case 0xf00010: s->sprdma_count = data; break;
		case 0xf00012: set_high(s->sprdma_dest, data); break;
		case 0xf00014: set_low(s->sprdma_dest, data); break;
		case 0xf00018: set_high(s->sprdma_source, data); break;
		case 0xf0001a: set_low(s->sprdma_source, data); break;
		case 0xf0001e: sprite_dma(s, data); break;
		case 0xf00020: s->sprite_base = data; break;
		case 0xf00022: s->sprite_count = data; break;
		case 0xf00026: s->sprite_flags = data; break;
		// The layers' registers lie 0x20 bytes apart, 0x10 in word offsets: F00120 is offset 0x90,
		// 0x90 >> 4 is 9, and 9 & 3 gives layer 1. The mask drops the 8 that comes from the block
		// starting at F00100.
		case 0xf00100: case 0xf00120: case 0xf00140: s->tilemap_flags[(offset >> 4) & 3] = data; break;
		case 0xf00104: case 0xf00124: case 0xf00144: s->tilemap_scrollx[(offset >> 4) & 3] = data; break;
		case 0xf00106: case 0xf00126: case 0xf00146: s->tilemap_scrolly[(offset >> 4) & 3] = data; break;
		case 0xf00108: case 0xf00128: case 0xf00148: s->tilemap_base[(offset >> 4) & 3] = data; break;
		case 0xf0010a: case 0xf0012a: case 0xf0014a: s->tilemap_mode[(offset >> 4) & 3] = data; break;
		case 0xf00180: s->fine_mode = data; break;
		case 0xf00184: set_high(s->fine_scrollx, data); break;
		case 0xf00186: set_low(s->fine_scrollx, data); break;
		case 0xf00188: set_high(s->fine_scrolly, data); break;
		case 0xf0018a: set_low(s->fine_scrolly, data); break;
		case 0xf00194: s->fine_base = data; break;
		case 0xf00196: s->fine_bank = data; break;
		// Bit 3 is a disable bit: writing it clear lets supracan_irq raise the vertical-blank
		// interrupt.
		case 0xf001f0: s->irq_enable = (data & 0x0008) ? 0 : 1; break;
		default:
			logerror("supracan_video_w: Unknown register: %08x = %04x & %04x\n", address, data, mem_mask);
			break;
	}
	s->shadow[offset] = data;
}

// Clears the vertical-blank bit at line 0, sets it at line 240.
void supracan_video_callback(running_machine *machine, void *, int32_t)
{
	supracan_state *s = state_of(machine);
	running_device *screen = machine->primary_screen;
	const int vpos = video_screen_get_vpos(screen);
	if (vpos == 0)
		s->shadow[0] &= 0x7fff;
	else if (vpos == 240)
		s->shadow[0] |= 0x8000;
	timer_arm_once(s->video_timer, video_screen_get_time_until_pos(screen, (vpos + 1) & 0xff, 0), 0);
}

/* ----- drawing ----- */

void draw_tile(bitmap_t *bitmap, const rectangle *clip, const gfx_element *gfx, uint32_t code, uint16_t entry,
               int flipx, int flipy, int x, int y)
{
	// The top four bits of a map entry are the colour. Pen 0 is left undrawn, which lets the
	// layers below show through.
	gfx_draw_transparent_pen(bitmap, clip, gfx, code, entry >> 12, flipx, flipy, x, y, 0);
}

void draw_tilemap(running_machine *machine, bitmap_t *bitmap, const rectangle *clip, int t)
{
	supracan_state *s = state_of(machine);
	// Map size in tiles, and the masks for the scroll within it in pixels; each mask is the map's
	// size times 8, less 1. Flag values not listed below keep 32 x 32.
	int cols = 32, rows = 32, xmask = 0xff, ymask = 0xff;
	switch (s->tilemap_flags[t] & 0x0f00)
	{
		case 0x600: cols = 64; xmask = 0x1ff; break;
		case 0xa00: cols = 128; xmask = 0x3ff; break;
		case 0xc00: cols = 64; rows = 64; xmask = 0x1ff; ymask = 0x1ff; break;
		default: break;
	}
	// First tile for each mode, needed because an entry has only 10 bits of tile number. Mode 2
	// with entry tile 5 draws tile 0x405; mode 7 also changes to the 2-bit decode.
	static const uint16_t banks[8] = { 0, 0, 0x400, 0, 0x800, 0, 0, 0x1c00 };
	const int mode = (s->tilemap_mode[t] >> 12) & 7;
	const gfx_element *gfx = machine->gfx[mode == 7 ? GFX_2BPP : GFX_4BPP];
	const uint32_t bank = banks[mode];
	const uint16_t sx = s->tilemap_scrollx[t], sy = s->tilemap_scrolly[t];
	// Bit 11 acts as a sign. For a 32-column map a scroll of 0x0ff0, which is -16 in 12 bits,
	// gives -0xf0 + 256 = 16, so the map starts 16 pixels in from the left.
	const int x0 = -(sx & xmask) + ((sx & 0x0800) ? cols * 8 : 0);
	const int y0 = -(sy & ymask) + ((sy & 0x0800) ? rows * 8 : 0);
	const bool wrap = (s->tilemap_flags[t] & 0x0020) != 0;
	const uint32_t base = uint32_t(s->tilemap_base[t]) * 2;
	const int w = cols * 8, h = rows * 8;
	for (int r = 0; r < rows; r++)
		for (int c = 0; c < cols; c++)
		{
			// Entries run row by row. Bits 0-9 are the tile, bit 10 flips vertically, bit 11
			// horizontally and bits 12-15 are the colour; sprites and the fine layer use the same
			// form.
			const uint16_t entry = s->vram[(base + uint32_t(r * cols + c)) & CHAR_MASK];
			const uint32_t code = bank + (entry & 0x3ff);
			const int fx = (entry >> 11) & 1, fy = (entry >> 10) & 1;
			const int x = x0 + c * 8, y = y0 + r * 8;
			if (!wrap)
			{
				draw_tile(bitmap, clip, gfx, code, entry, fx, fy, x, y);
				continue;
			}
			// A wrapping map is repeated one map size away in each direction, with the clip
			// dropping what falls outside. At x0 = -16 and a width of 256, the copy at 240 fills
			// the columns the scroll left open at the right.
			for (int dy = -h; dy <= h; dy += h)
				for (int dx = -w; dx <= w; dx += w)
					draw_tile(bitmap, clip, gfx, code, entry, fx, fy, x + dx, y + dy);
		}
}

void draw_sprites(running_machine *machine, bitmap_t *bitmap, const rectangle *clip)
{
	supracan_state *s = state_of(machine);
	const gfx_element *gfx = machine->gfx[(s->sprite_flags & 1) ? GFX_8BPP : GFX_4BPP];
	const uint32_t table = uint32_t(s->sprite_base) * 2;
	// The count register is one less than the number of sprites, hence <=. The 32-bit index lets
	// the loop end even at 0xffff.
	for (uint32_t i = 0; i <= s->sprite_count; i++)
	{
		const uint16_t *vram = s->vram;
		const uint32_t rec = table + i * 4;
		const uint16_t w0 = vram[rec & CHAR_MASK], w1 = vram[(rec + 1) & CHAR_MASK];
		const uint16_t w2 = vram[(rec + 2) & CHAR_MASK], w3 = vram[(rec + 3) & CHAR_MASK];
		// A zero map pointer marks an unused record.
		if (w3 == 0)
			continue;
		// Positions have 9 bits. One past the right or bottom clip edge is taken as negative, so x
		// = 504 becomes -8 and the sprite slides in from the left.
		int x = w2 & 0x1ff, y = w0 & 0x1ff;
		if (x > clip->max_x)
			x -= 512;
		if (y > clip->max_y)
			y -= 512;
		// Width is a power of two from 1 to 128 tiles, height any number from 1 to 16.
		const int width = 1 << (w1 & 7), height = ((w0 >> 9) & 0xf) + 1;
		const int flipx = (w1 >> 11) & 1, flipy = (w1 >> 10) & 1;
		const uint32_t bank = uint32_t(w1 >> 12) * 512;
		const uint32_t map = uint32_t(w3) * 2;
		for (int r = 0; r < height; r++)
		{
			// A flipped sprite needs its tiles in reverse order as well as each tile mirrored; the
			// XOR below does the latter and cancels out for an entry that is itself flipped.
			const int mr = flipy ? height - 1 - r : r;
			for (int c = 0; c < width; c++)
			{
				const int mc = flipx ? width - 1 - c : c;
				const uint16_t entry = vram[(map + uint32_t(mr * width + mc)) & CHAR_MASK];
				draw_tile(bitmap, clip, gfx, bank + (entry & 0x3ff), entry, ((entry >> 11) & 1) ^ flipx,
				          ((entry >> 10) & 1) ^ flipy, x + c * 8, y + r * 8);
			}
		}
	}
}

void draw_fine_scroll(running_machine *machine, bitmap_t *bitmap, const rectangle *clip)
{
	supracan_state *s = state_of(machine);
	static const int decodes[4] = { -1, GFX_2BPP, GFX_4BPP, GFX_8BPP };
	// Mode 0 in the low two bits turns the layer off even when display control enables it.
	const int decode = decodes[s->fine_mode & 3];
	if (decode < 0)
		return;
	const gfx_element *gfx = machine->gfx[decode];
	const int size = (((s->fine_mode >> 9) & 7) == 6 || (s->fine_mode & 0x0200)) ? 64 : 32;
	// Drops the 8 fraction bits and wraps at 512 pixels: 0x00012380 scrolls by 0x123, or 291.
	const int sx = int((s->fine_scrollx >> 8) & 0x1ff), sy = int((s->fine_scrolly >> 8) & 0x1ff);
	const uint32_t base = uint32_t(s->fine_base) * 2;
	const uint32_t bank = uint32_t(s->fine_bank >> 12) * 512;
	const int span = size * 8;
	for (int k = 0; k < size * size; k++)
	{
		const int r = k / size, c = k % size;
		// The index is ORed in, not added, so it equals a sum only when the base has the map's low
		// bits clear: steps of 0x400 words for 32 x 32, 0x1000 for 64 x 64.
		const uint16_t entry = s->vram[(base | uint32_t(k & 0xfff)) & CHAR_MASK];
		const uint32_t code = bank | (entry & 0x3ff);
		const int fx = (entry >> 11) & 1, fy = (entry >> 10) & 1;
		const int x = c * 8 - sx, y = r * 8 - sy;
		draw_tile(bitmap, clip, gfx, code, entry, fx, fy, x, y);
		draw_tile(bitmap, clip, gfx, code, entry, fx, fy, x + span, y);
		draw_tile(bitmap, clip, gfx, code, entry, fx, fy, x, y + span);
		draw_tile(bitmap, clip, gfx, code, entry, fx, fy, x + span, y + span);
	}
}

uint32_t supracan_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	supracan_state *s = state_of(machine);
	const uint16_t dc = s->display_control;
	bitmap_fill_rect(bitmap, cliprect, 0);
	// Drawing order is depth, back to front: layer 2, layers 0 and 1, sprites, then the
	// fine-scroll layer. Moving a call changes what covers what.
	if (dc & 0x0020)
		draw_tilemap(machine, bitmap, cliprect, 2);
	// The layer with the higher number in flag bits 12-14 is drawn first and so lies behind. With
	// 3 for layer 1 and 1 for layer 0, layer 0 ends up in front; it also wins a tie.
	const bool one_first = ((s->tilemap_flags[1] >> 12) & 7) >= ((s->tilemap_flags[0] >> 12) & 7);
	const int first = one_first ? 1 : 0, second = one_first ? 0 : 1;
	if (dc & (first == 1 ? 0x0040 : 0x0080))
		draw_tilemap(machine, bitmap, cliprect, first);
	if (dc & (second == 1 ? 0x0040 : 0x0080))
		draw_tilemap(machine, bitmap, cliprect, second);
	if (dc & 0x0008)
		draw_sprites(machine, bitmap, cliprect);
	if (dc & 0x0004)
		draw_fine_scroll(machine, bitmap, cliprect);
	return 0;
}

void supracan_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < 32768; i++)
	{
		// The pen index is itself a 15-bit colour with red in the low bits. Each 5-bit part is
		// shifted to 8 bits, so full red, index 0x001f, becomes 0xf8 and not 0xff.
		const uint32_t r = (i & 0x1f) << 3, g = ((i >> 5) & 0x1f) << 3, b = ((i >> 10) & 0x1f) << 3;
		palette_set_entry_color(machine->palette, i, 0xff000000u | r << 16 | g << 8 | b);
	}
}

/* ----- machine ----- */

void supracan_irq(running_device *cpu)
{
	// Level 7 cannot be masked by the 68000, so this flag is what keeps the interrupt away from a
	// program that has not asked for it.
	if (state_of(cpu->machine)->irq_enable)
		cpu_queue_input_line(cpu, 7, HOLD_LINE);
}

void supracan_machine_start(running_machine *machine)
{
	supracan_state *s = state_of(machine);
	// Only allocated here; machine reset arms it.
	s->video_timer = timer_alloc(machine, supracan_video_callback, nullptr, __FILE__, __LINE__, "supracan_video_callback");
	s->program = device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
	// In dma_job order: 0 and 1 general, 2 sprite, the numbers dma_step gets back.
	static const char *const tags[3] = { "supracan_dma0", "supracan_dma1", "supracan_sprdma" };
	for (int n = 0; n < 3; n++)
		devjob_init(machine, &s->dma_job[n], tags[n], dma_step, nullptr, &s->dma_job[n], DMA_UNIT, DMA_SLICE);
	// A transfer can be halfway when a state is saved, so what is left, its control word and the
	// moving addresses go in together.
	state_register_field(machine, "supracan", "dma_left", s->dma_left);
	state_register_field(machine, "supracan", "dma_control", s->dma_control);
	state_register_field(machine, "supracan", "dma_source", s->dma_source);
	state_register_field(machine, "supracan", "dma_dest", s->dma_dest);
	state_register_field(machine, "supracan", "sprdma_source", s->sprdma_source);
	state_register_field(machine, "supracan", "sprdma_dest", s->sprdma_dest);
}

void supracan_machine_reset(running_machine *machine)
{
	supracan_state *s = state_of(machine);
	cpu_queue_input_line(machine_find_device(machine, "soundcpu"), HALT_LINE, ASSERT_LINE);
	timer_arm_once(s->video_timer, video_screen_get_time_until_pos(machine->primary_screen, 0, 0), 0);
	s->irq_enable = 0;
	// A transfer from before the reset must not go on writing to memory afterwards; dma_left is
	// set anew by the next kick-off.
	for (devjob &job : s->dma_job)
		devjob_cancel(&job);
}

// The cartridge in file order; the region holds host-order words.
int supracan_cart_load(running_device *image)
{
	uint8_t *cart = memory_region_base(image->machine, "cart");
	uint32_t length = 0;
	if (cartslot_read_image(image, cart, CART_SIZE, &length) != 0)
		return 1;
	// The 68000 is big-endian: file bytes 12 34 are stored as 34 12, which a little-endian host
	// reads as the word 0x1234. With an odd length the last byte trades places with the one after
	// it, still inside the region because its size is even.
	for (uint32_t i = 0; i < length; i += 2)
	{
		const uint8_t t = cart[i];
		cart[i] = cart[i + 1];
		cart[i + 1] = t;
	}
	return 0;
}

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(supracan_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x3fffff) AM_ROM AM_REGION("cart", 0)
	AM_RANGE(0xe80200, 0xe80201) AM_READ_PORT("P1")
	AM_RANGE(0xe80202, 0xe80203) AM_READ_PORT("P2")
	AM_RANGE(0xe80208, 0xe80209) AM_READ_PORT("P3")
	AM_RANGE(0xe8020c, 0xe8020d) AM_READ_PORT("P4")
	AM_RANGE(0xe80300, 0xe80301) AM_READ(supracan_unk1_r)
	AM_RANGE(0xe81000, 0xe8ffff) AM_READ_TYPE(MAP_HANDLER_RAM) AM_WRITE(supracan_soundram_w) AM_BASE_MEMBER(supracan_state, main_soundram)
	AM_RANGE(0xe90000, 0xe9001f) AM_WRITE(supracan_sound_w)
	AM_RANGE(0xe90020, 0xe9003f) AM_WRITE(supracan_dma_w)
	AM_RANGE(0xf00000, 0xf001ff) AM_READWRITE(supracan_video_r, supracan_video_w)
	AM_RANGE(0xf00200, 0xf003ff) AM_READ_TYPE(MAP_HANDLER_RAM) AM_WRITE(paletteram16_xBBBBBGGGGGRRRRR_word_w) AM_BASE_GENERIC(paletteram)
	AM_RANGE(0xf40000, 0xf5ffff) AM_READ_TYPE(MAP_HANDLER_RAM) AM_WRITE(supracan_char_w) AM_BASE_MEMBER(supracan_state, vram)
	AM_RANGE(0xfc0000, 0xfcffff) AM_MIRROR(0x30000) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(supracan_sound_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_RAM
	AM_RANGE(0x0411, 0x0411) AM_READ(soundlatch_r)
	AM_RANGE(0x0420, 0x0420) AM_NOP
	AM_RANGE(0x0422, 0x0422) AM_WRITENOP
	AM_RANGE(0x1000, 0xffff) AM_RAM AM_BASE_MEMBER(supracan_state, sound_cpu_ram)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define SUPRACAN_SWITCH(mask, name) \
	PORT_DIPNAME(mask, 0, name) PORT_DIPSETTING(0, DEF_STR(Off)) PORT_DIPSETTING(mask, DEF_STR(On))
#define SUPRACAN_PAD(n) \
	PORT_START("P" #n) \
	SUPRACAN_SWITCH(0x0001, "SYSTEM") \
	SUPRACAN_SWITCH(0x0002, DEF_STR(Unknown)) \
	SUPRACAN_SWITCH(0x0004, DEF_STR(Unknown)) \
	SUPRACAN_SWITCH(0x0008, DEF_STR(Unknown)) \
	PORT_BIT(0x0010, 0, BUTTON6) PORT_NAME("P" #n " Button R") PORT_PLAYER(n) \
	PORT_BIT(0x0020, 0, BUTTON5) PORT_NAME("P" #n " Button L") PORT_PLAYER(n) \
	PORT_BIT(0x0040, 0, BUTTON4) PORT_NAME("P" #n " Button Y") PORT_PLAYER(n) \
	PORT_BIT(0x0080, 0, BUTTON3) PORT_NAME("P" #n " Button X") PORT_PLAYER(n) \
	PORT_BIT(0x0100, 0, JOYSTICK_RIGHT) PORT_NAME("P" #n " Joypad Right") PORT_PLAYER(n) \
	PORT_BIT(0x0200, 0, JOYSTICK_LEFT) PORT_NAME("P" #n " Joypad Left") PORT_PLAYER(n) \
	PORT_BIT(0x0400, 0, JOYSTICK_DOWN) PORT_NAME("P" #n " Joypad Down") PORT_PLAYER(n) \
	PORT_BIT(0x0800, 0, JOYSTICK_UP) PORT_NAME("P" #n " Joypad Up") PORT_PLAYER(n) \
	SUPRACAN_SWITCH(0x1000, "SYSTEM") \
	PORT_BIT(0x2000, 0, START##n) \
	PORT_BIT(0x4000, 0, BUTTON2) PORT_NAME("P" #n " Button B") PORT_PLAYER(n) \
	PORT_BIT(0x8000, 0, BUTTON1) PORT_NAME("P" #n " Button A") PORT_PLAYER(n)

// clang-format off
INPUT_PORTS_START(supracan)
	SUPRACAN_PAD(1)
	SUPRACAN_PAD(2)
	SUPRACAN_PAD(3)
	SUPRACAN_PAD(4)
INPUT_PORTS_END
// clang-format on

#undef SUPRACAN_SWITCH
#undef SUPRACAN_PAD

/* ----- graphics decodes of character RAM ----- */

static const gfx_layout supracan_8bpp = { 8, 8, 2048, 8, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                      { 0, 8, 16, 24, 32, 40, 48, 56 },
	                                      { 0, 64, 128, 192, 256, 320, 384, 448 }, 512, nullptr, nullptr };
// A tile is 256 bits, or 32 bytes, so 4,096 tiles span exactly the 0x20000 bytes of character RAM.
static const gfx_layout supracan_4bpp = { 8, 8, 4096, 4, { 0, 1, 2, 3 },
	                                      { 0, 4, 8, 12, 16, 20, 24, 28 },
	                                      { 0, 32, 64, 96, 128, 160, 192, 224 }, 256, nullptr, nullptr };
// At 16 bytes a tile, 8,192 tiles cover the same 0x20000 bytes.
static const gfx_layout supracan_2bpp = { 8, 8, 8192, 2, { 0, 1 },
	                                      { 0, 2, 4, 6, 8, 10, 12, 14 },
	                                      { 0, 16, 32, 48, 64, 80, 96, 112 }, 128, nullptr, nullptr };

// The order must follow GFX_8BPP, GFX_4BPP and GFX_2BPP, which index machine->gfx. The colour
// counts 1, 16 and 64 times 256, 16 and 4 pens all come to the same 256 pens.
static const gfx_decode_entry supracan_gfxdecode[] = {
	{ "ram_gfx", 0, &supracan_8bpp, 0, 1, 0, 0 },
	{ "ram_gfx", 0, &supracan_4bpp, 0, 16, 0, 0 },
	{ "ram_gfx", 0, &supracan_2bpp, 0, 64, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};

/* ----- machine configuration ----- */

// clang-format off
MCONFIG_START(supracan_machine_config)
	MCONFIG_DRIVER_DATA(supracan_state::alloc)

	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 10738635)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, supracan_mem)
	MCONFIG_CPU_VBLANK_INT("screen", supracan_irq)

	MCONFIG_CPU_ADD("soundcpu", m6502_get_info, 3579545)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, supracan_sound_mem)

	MCONFIG_MACHINE_START(supracan_machine_start)
	MCONFIG_MACHINE_RESET(supracan_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16592054445600768LL)
	MCONFIG_SCREEN_VBLANK_TIME(1037003402850048LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(348, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 239)
	MCONFIG_PALETTE_LENGTH(32768)
	MCONFIG_PALETTE_INIT(supracan_palette_init)
	MCONFIG_GFXDECODE(supracan_gfxdecode)
	MCONFIG_VIDEO_UPDATE(supracan_video_update)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin")
	MCONFIG_CARTSLOT_INTERFACE("supracan_cart")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(supracan_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "supracan")
MCONFIG_END
// clang-format on

/* ----- ROM set: the cartridge and the decoders' copy of character RAM ----- */

ROM_START(supracan)
	ROM_REGION(0x400000, "cart", ROMREGION_ERASEFF)
	ROM_REGION(0x20000, "ram_gfx", ROMREGION_ERASE00)
ROM_END

/* ----- system record ----- */

extern const game_driver driver_supracan;
// A const at namespace scope is local to its source file in C++; the extern declaration before it
// is what lets other files link to the record.
const game_driver driver_supracan = { "src/drux/drivers/supracan.cpp", "0", "supracan", "Super A'Can", "1995",
	                                  "Funtech Entertainment", supracan_machine_config, INPUT_PORTS_NAME(supracan),
	                                  nullptr, ROM_NAME(supracan), nullptr,
	                                  GAME_NOT_WORKING | GAME_IMPERFECT_GRAPHICS | GAME_NO_SOUND };
