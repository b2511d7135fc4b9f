// snes.cpp - the SNES PPU: register file, video memories, background, mode 7
// and object line renderers, line compositing and colour math.
//
// Every line is built from scratch into two fixed line buffers (main and sub
// screen): the backdrop, the objects, then the layers of the BG mode, each
// pixel written where its priority is at least the stored one. The output
// stage applies colour math and brightness and writes 512 pixels a row.
// Nothing here allocates after video start.
//
// Speed, on a busy mode 0 cartridge (four layers of noise, 128 objects,
// colour math on the sub screen): a plain tiled layer (no offset per tile,
// mosaic or hires) is decoded once into a line of its own, a tile row eight
// pixels at a time by a routine for its plane count and tile size, and that
// line is merged into each screen that shows it sixteen pixels a step with
// GCC vector types; colour math without hires runs the same way on packed
// 15-bit values with the settings as masks. Tried and dropped as no faster:
// keeping CGRAM entries in the buffers and looking the colours up once a
// line, and skipping the tile rows that earlier layers already cover.
#include "drux/video/snesppu.h"

#include "drux/drivers/snes.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"

#include <cstring>

// Register handlers fill snes_ppu and the three video memories; ppu_video_update then renders from
// that state line by line, so a write affects the lines drawn after it. For each line the window
// masks are refreshed, ppu_scanlines is cleared, and objects and background layers compete for
// each column by priority. output_line then turns the two buffers into 32-bit pixels.
// ppu_video_start has to run first, because it allocates the memories and fills the mosaic table.
// The debug options, polled once per displayed line, can hide parts of this path.
snes_ppu_state   snes_ppu;
// These three point into the machine's resource pool and are set by ppu_video_start. VRAM is
// addressed in bytes here, while CGRAM and OAM are arrays of 16-bit words whose even byte is the
// low half.
uint8_t         *snes_vram;
uint16_t        *snes_cgram;
uint16_t        *snes_oam;
ppu_line_buffer  ppu_scanlines[2];
ppu_debug_options ppu_debug;

namespace {

constexpr uint32_t VRAM_SIZE = 0x10000;   // 32K words; word addresses wrap at 0x8000
constexpr uint32_t VRAM_MASK = VRAM_SIZE - 1;
// The fixed colour of 0x2132 sits just past the 256 palette entries, which is why CGRAM is
// allocated with 257 words. Palette writes mask their index to 0-255 and so cannot reach it.
constexpr int      FIXED_COLOR = 256;

// Decoded copy of the 128 objects in OAM order, refreshed by decode_sprites only when its inputs
// change.
ppu_sprite      sprite_list[128];
// Numbers of the objects found on the current line, in evaluation order. 0xff marks a free slot
// and cannot clash with an object number, as those end at 127.
uint8_t         oam_itemlist[32];
// Object tiles to draw on the current line. An address of 0xffff marks a free slot; the addresses
// stored for tiles are even, so the marker is unambiguous.
ppu_sprite_tile oam_tilelist[34];

// The ports the renderer reads every line, looked up once at video start.
const input_port_config *options_port;
const input_port_config *debug_ports[4];

// The low/high byte phase of OAM accesses is kept in the RAM slot of register 0x2104. The write
// handler returns early for that register, since its common store at the end would replace the
// phase with the data byte.
uint8_t &oam_toggle() { return snes_ram[0x2104]; }
// The status byte is kept in place in register RAM: bit 4 selects the 312-line frame timing and
// bit 6 records that the beam position was latched.
uint8_t &status213f() { return snes_ram[0x213f]; }

// An object takes two words of OAM, so half the word address is an object number: with rotation
// on, address 0x14 makes object 10 the first one evaluated. It must be called after each change to
// the address or the rotation flag.
void recompute_first_sprite()
{
	snes_ppu.oam.first_sprite = snes_ppu.oam.priority_rotation ? (snes_ppu.oam.address >> 1) & 0x7f : 0;
}

running_device *screen_of(address_space *space) { return space->machine->primary_screen; }

// True while the display is on and the beam is above the last visible line. OAM accesses made then
// go to word 0x10c instead of the requested one.
bool beam_in_picture(address_space *space)
{
	return !snes_ppu.screen_disabled && video_screen_get_vpos(screen_of(space)) < snes_ppu.beam.last_visible_line;
}

/* ----- VRAM addressing ----- */

uint32_t vram_remap(const snes_state *state, uint32_t a)
{
	// The low bits of the word address are rotated: the top three bits under the mask move to the
	// bottom and the rest move up by three. With count 32 (mask 0xff, shift 5), address 0x21
	// becomes 1 + (1 << 3) = 9. The count must be a power of two equal to 1 << shift for this to
	// stay a one-to-one mapping. A count of 0 turns it off.
	if (state->vram_fgr_count == 0)
		return a;
	const uint32_t mask = state->vram_fgr_mask;
	return (a & ~mask) + ((a & mask) >> state->vram_fgr_shift) + (((a & mask) & (state->vram_fgr_count - 1u)) << 3);
}

// vmadd counts words and VRAM is stored in bytes, hence the doubling. The result may exceed 64 KB;
// the byte fetch and store routines wrap it.
uint32_t vram_data_address(const snes_state *state) { return 2 * vram_remap(state, state->vmadd); }

// Reads of 0x2139 and 0x213a return this buffer rather than VRAM itself, so it has to be refilled
// whenever the address is set and after each read that advances it.
void vram_prefetch(address_space *space, snes_state *state)
{
	const uint32_t a = vram_data_address(state);
	state->vram_read_buffer = uint16_t(ppu_vram_byte_fetch(space, a) | ppu_vram_byte_fetch(space, a + 1) << 8);
}

/* ----- register helpers ----- */

void set_windows(int layer, uint8_t bits)
{
	snes_ppu_layer &l = snes_ppu.layer[layer];
	l.window1_invert = bits & 1;
	l.window1_enabled = (bits >> 1) & 1;
	l.window2_invert = (bits >> 2) & 1;
	l.window2_enabled = (bits >> 3) & 1;
}

void set_hoffs(int layer, uint8_t data)
{
	uint16_t &h = snes_ppu.layer[layer].hoffs;
	// The new byte becomes the high half, the upper five bits of the previous scroll write fill
	// bits 3-7, and bits 0-2 come from the old high half. Starting from zero, writing 0x12 gives
	// 0x1200; writing 0x01 next gives 0x0100 | 0x10 | 2 = 0x0112. The caller must update
	// ppu_last_scroll only after this.
	h = uint16_t(data << 8 | (snes_ppu.ppu_last_scroll & 0xf8) | ((h >> 8) & 7));
}

int oam_read_index(address_space *space)
{
	const uint16_t a = snes_ppu.oam.address;
	if (beam_in_picture(space))
		return 0x10c;
	// The upper table has just 16 words, so addresses from 0x100 up repeat every 16 words: 0x120
	// reads word 0x100.
	return (a & 0x100) ? (a & 0x10f) : (a & 0x1ff);
}

uint8_t cgram_byte(uint32_t a) { return uint8_t(snes_cgram[(a >> 1) & 0xff] >> ((a & 1) * 8)); }

// Moves to the next word, wrapping at 0x200. The first object depends on the address, so with
// rotation on, plain OAM traffic also shifts the evaluation order.
void oam_advance()
{
	snes_ppu.oam.address = (snes_ppu.oam.address + 1) & 0x1ff;
	recompute_first_sprite();
}

} // anonymous namespace

/* ----- video memories ----- */

uint8_t ppu_vram_byte_fetch(address_space *space, uint32_t byte_address)
{
	byte_address &= VRAM_MASK;
	// With the display blanked, VRAM can be read at any beam position; the rest of the function
	// applies only while the picture is on.
	if (snes_ppu.screen_disabled)
		return snes_vram[byte_address];
	running_device *screen = screen_of(space);
	const int v = video_screen_get_vpos(screen);
	const int h = video_screen_get_hpos(screen);
	const int last = snes_ppu.beam.last_visible_line;
	// Lines are numbered from 0, so the last one is 311 or 261, and one more when interlaced.
	const int frame_end = ((status213f() & 0x10) ? 311 : 261) + (snes_ppu.interlace == 2 ? 1 : 0);
	if (v == frame_end && h == 1362)
		return 0;
	// Reads before line last - 1 return 0. Line last - 1 yields data at a single horizontal
	// position, and from line last on the memory is visible, except for the one position on the
	// final line tested above.
	if (v < last - 1)
		return 0;
	if (v == last - 1)
		return h == 1362 ? snes_vram[byte_address] : 0;
	return snes_vram[byte_address];
}

void ppu_vram_byte_store(address_space *space, uint32_t byte_address, uint8_t data)
{
	byte_address &= VRAM_MASK;
	if (snes_ppu.screen_disabled)
	{
		snes_vram[byte_address] = data;
		return;
	}
	running_device *screen = screen_of(space);
	const int v = video_screen_get_vpos(screen);
	const int h = video_screen_get_hpos(screen);
	const int last = snes_ppu.beam.last_visible_line;
	if (v == 0)
	{
		if (h <= 4)
			snes_vram[byte_address] = data;
		else if (h == 6)
			snes_vram[byte_address] = snes_open_bus_read(space);
	}
	else if (v < last)
		return;
	else if (v == last)
	{
		if (h > 4)
			snes_vram[byte_address] = data;
	}
	else
		snes_vram[byte_address] = data;
}

void ppu_oam_byte_store(address_space *space, uint16_t word_address, uint8_t data)
{
	int index = (word_address & 0x100) ? (word_address & 0x10f) : (word_address & 0x1ff);
	if (beam_in_picture(space))
		index = 0x10c;
	uint16_t &w = snes_oam[index];
	// The phase flag, not an argument, selects the half of the word to replace, so a caller has to
	// set oam_toggle before the call. The other half is preserved.
	if (oam_toggle())
		w = uint16_t((w & 0x00ff) | data << 8);
	else
		w = uint16_t((w & 0xff00) | data);
}

/* ----- beam and screen ----- */

void ppu_latch_beam(running_machine *machine)
{
	running_device *screen = machine->primary_screen;
	// The horizontal position is divided by htmult, which ppu_screen_reconfigure sets to 2 for the
	// high resolution modes, so the latched value stays on the same scale in all modes.
	snes_ppu.beam.current_horz = uint16_t(video_screen_get_hpos(screen) / snes_get_state(machine)->htmult);
	snes_ppu.beam.latch_vert = uint16_t(video_screen_get_vpos(screen));
	snes_ppu.beam.latch_horz = snes_ppu.beam.current_horz;
	status213f() |= 0x40;
}

// Derives the screen geometry from mode, interlace, pseudo_hires and last_visible_line, so those
// fields must be stored before the call. Interlace multiplies both the total and the visible
// height: 225 lines with interlace 2 make rows 0-449 visible.
void ppu_screen_reconfigure(running_machine *machine)
{
	snes_state *state = snes_get_state(machine);
	state->htmult = (snes_ppu.mode == 5 || snes_ppu.mode == 6 || snes_ppu.pseudo_hires) ? 2 : 1;
	const bool pal = status213f() & 0x10;
	const rectangle visarea = { 0, 511, 0, snes_ppu.interlace * snes_ppu.beam.last_visible_line - 1 };
	video_screen_configure(machine->primary_screen, 682, snes_ppu.interlace * (pal ? 312 : 262), &visarea,
	                       pal ? 20056584936208392LL : 16639357177202100LL);
}

/* ----- register writes ----- */

void ppu_reg_write(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	snes_state *state = snes_get_state(machine);
	snes_ppu_state &p = snes_ppu;
	// Compares with the last byte stored for this register, and so must be taken before the store
	// at the end of the function. The window registers use it to avoid rebuilding the masks when a
	// program rewrites the same value.
	const bool changed = snes_ram[offset] != data;

	switch (offset)
	{
		case 0x2100:
			// Leaving forced blank replays the last bytes written to 0x2102 and 0x2103, which
			// restores the OAM address that data accesses may have advanced meanwhile. It happens
			// before screen_disabled is updated.
			if (!(data & 0x80) && p.screen_disabled == 0x80)
			{
				memory_write_byte_8le(space, 0x2102, p.oam.saved_address_low);
				memory_write_byte_8le(space, 0x2103, p.oam.saved_address_high);
				recompute_first_sprite();
			}
			p.screen_disabled = data & 0x80;
			// Stored as 1-16 so that output_line can scale by a multiply and a shift by 4: at the
			// top setting, 31 * 16 >> 4 is again 31.
			p.screen_brightness = (data & 0x0f) + 1;
			break;
		case 0x2101:
			// The object settings are parked in the next_ fields, and render_line moves them into
			// use after a line has been drawn. The character base counts 8 KB units in steps of
			// two, so a value of 3 gives 6 * 8192 = 0xc000; the name select becomes a byte offset
			// in steps of 0x2000.
			p.oam.next_charmap = (data & 3) * 2;
			p.oam.next_name_select = uint32_t(data & 0x18) << 10;
			p.oam.next_size = data >> 5;
			break;
		case 0x2102:
			p.oam.saved_address_low = data;
			p.oam.address = (p.oam.address & 0xff00) | data;
			recompute_first_sprite();
			// Setting either half of the address restarts the byte phase, so the next data access
			// begins with the low byte of a word.
			oam_toggle() = 0;
			break;
		case 0x2103:
			p.oam.saved_address_high = data;
			p.oam.address = uint16_t(((data & 1) << 8) | (p.oam.address & 0xff));
			p.oam.priority_rotation = data >> 7;
			recompute_first_sprite();
			oam_toggle() = 0;
			break;
		case 0x2104:
			// The upper table takes each byte at once. The lower table takes bytes in pairs: the
			// first is only latched, and memory changes when the second arrives.
			if (p.oam.address >= 0x100)
			{
				ppu_oam_byte_store(space, p.oam.address, data);
				oam_toggle() ^= 1;
				if (oam_toggle() == 0)
					oam_advance();
			}
			else if (oam_toggle() == 0)
			{
				p.oam.write_latch = data;
				oam_toggle() = 1;
			}
			else
			{
				// The high byte goes first because the phase flag is 1 at this point; it is then
				// cleared so the second call puts the latched byte into the low half. The address
				// may advance only after both stores, since both use it.
				ppu_oam_byte_store(space, p.oam.address, data);
				oam_toggle() = 0;
				ppu_oam_byte_store(space, p.oam.address, uint8_t(p.oam.write_latch));
				oam_toggle() = 0;
				oam_advance();
			}
			return;
		case 0x2105:
			p.mode = data & 7;
			// The mode is stored above because the reconfiguration derives htmult from it.
			ppu_screen_reconfigure(machine);
			p.bg3_priority_bit = (data >> 3) & 1;
			for (int i = 0; i < 4; i++)
				p.layer[i].tile_size = (data >> (4 + i)) & 1;
			p.update_offsets = 1;
			break;
		case 0x2106:
			p.mosaic_size = data >> 4;
			for (int i = 0; i < 4; i++)
				p.layer[i].mosaic_enabled = (data >> i) & 1;
			break;
		case 0x2107: case 0x2108: case 0x2109: case 0x210a:
			p.layer[offset - 0x2107].tilemap = data & 0xfc;
			p.layer[offset - 0x2107].tilemap_size = data & 3;
			break;
		case 0x210b:
			p.layer[SNES_BG1].charmap = data & 0x0f;
			p.layer[SNES_BG2].charmap = data >> 4;
			break;
		case 0x210c:
			p.layer[SNES_BG3].charmap = data & 0x0f;
			p.layer[SNES_BG4].charmap = data >> 4;
			break;
		case 0x210d:
			// This port feeds both the BG1 scroll and the mode 7 offset. Each combines the byte
			// with its own previous-byte latch, so both values must be formed before the two
			// latches are overwritten.
			set_hoffs(SNES_BG1, data);
			p.mode7.hor_offset =
				uint16_t(data << 8 | (p.mode7_last_scroll & 0xf8) | ((p.mode7.hor_offset >> 8) & 7));
			p.ppu_last_scroll = p.mode7_last_scroll = data;
			p.update_offsets = 1;
			return;
		case 0x210e:
			// Vertical offsets use the whole previous byte as the low half, without the three-bit
			// mix of the horizontal ones: writing 0x34 and then 0x01 gives 0x0134.
			p.layer[SNES_BG1].voffs = uint16_t(data << 8 | p.ppu_last_scroll);
			p.mode7.ver_offset = uint16_t(data << 8 | p.mode7_last_scroll);
			p.ppu_last_scroll = p.mode7_last_scroll = data;
			p.update_offsets = 1;
			return;
		case 0x210f: case 0x2111: case 0x2113:
			// The horizontal and vertical ports alternate, so half the distance from the first one
			// counts layers: 0x210f, 0x2111 and 0x2113 give layers 1, 2 and 3.
			set_hoffs(1 + (offset - 0x210f) / 2, data);
			p.ppu_last_scroll = data;
			p.update_offsets = 1;
			return;
		case 0x2110: case 0x2112: case 0x2114:
			p.layer[1 + (offset - 0x2110) / 2].voffs = uint16_t(data << 8 | p.ppu_last_scroll);
			p.ppu_last_scroll = data;
			p.update_offsets = 1;
			return;
		case 0x2115:
		{
			static const uint16_t increments[4] = { 1, 32, 128, 128 };
			static const uint16_t counts[4] = { 0, 32, 64, 128 };
			static const uint16_t shifts[4] = { 0, 5, 6, 7 };
			// Bit 7 picks which data port advances the address: the high one when set, the low one
			// when clear. A program that writes low then high needs it set, so that both bytes
			// land in the same word.
			state->vram_fgr_high = data & 0x80;
			state->vram_fgr_increment = increments[data & 3];
			if (data & 0x0c)
			{
				const int n = (data >> 2) & 3;
				state->vram_fgr_count = counts[n];
				// The mask covers the rotated bits, eight times the count: 32 gives 0xff, 64 gives
				// 0x1ff and 128 gives 0x3ff.
				state->vram_fgr_mask = uint16_t(counts[n] * 8 - 1);
				state->vram_fgr_shift = shifts[n];
			}
			else
				state->vram_fgr_count = 0;
			break;
		}
		case 0x2116:
			state->vmadd = (state->vmadd & 0xff00) | data;
			// Refilled on either half of the address, so the buffer matches the full address
			// whichever half is written last.
			vram_prefetch(space, state);
			break;
		case 0x2117:
			state->vmadd = uint16_t((state->vmadd & 0x00ff) | data << 8);
			vram_prefetch(space, state);
			break;
		case 0x2118:
			ppu_vram_byte_store(space, vram_data_address(state), data);
			if (!state->vram_fgr_high)
				state->vmadd += state->vram_fgr_increment;
			return;
		case 0x2119:
			ppu_vram_byte_store(space, vram_data_address(state) + 1, data);
			if (state->vram_fgr_high)
				state->vmadd += state->vram_fgr_increment;
			return;
		case 0x211a:
			p.mode7.repeat = data >> 6;
			p.mode7.vflip = (data >> 1) & 1;
			p.mode7.hflip = data & 1;
			break;
		case 0x211b: case 0x211c: case 0x211d: case 0x211e: case 0x211f: case 0x2120:
		{
			// All six registers share one previous-byte latch with the mode 7 offsets. The new
			// byte is the high half and the latch the low half, so writing 0x80 then 0x01 leaves
			// 0x0180. A write to another of these registers in between would change the low half.
			uint16_t *const targets[6] = { &p.mode7.matrix_a, &p.mode7.matrix_b, &p.mode7.matrix_c,
			                               &p.mode7.matrix_d, &p.mode7.origin_x, &p.mode7.origin_y };
			*targets[offset - 0x211b] = uint16_t((data << 8) + p.mode7_last_scroll);
			p.mode7_last_scroll = data;
			break;
		}
		case 0x2121:
			state->cgram_address = uint16_t(data * 2);
			break;
		case 0x2122:
		{
			// The address counts bytes and wraps at 512. Each byte takes effect immediately, and
			// odd bytes lose their top bit so that colours remain 15 bits wide.
			const uint32_t a = state->cgram_address & 0x1ff;
			if (a & 1)
				data &= 0x7f;
			uint16_t &c = snes_cgram[a >> 1];
			c = (a & 1) ? uint16_t((c & 0x00ff) | data << 8) : uint16_t((c & 0xff00) | data);
			state->cgram_address = (a + 1) & 0x1ff;
			break;
		}
		case 0x2123: case 0x2124: case 0x2125:
			if (changed)
			{
				// One register carries two layers, the lower one in the low nibble: 0x2123 sets
				// layers 0 and 1, 0x2124 layers 2 and 3, 0x2125 layers 4 and 5.
				const int first = 2 * (offset - 0x2123);
				set_windows(first, data & 0x0f);
				set_windows(first + 1, data >> 4);
				p.update_windows = 1;
			}
			break;
		case 0x2126: case 0x2127: case 0x2128: case 0x2129:
			if (changed)
			{
				uint8_t *const edges[4] = { &p.window1_left, &p.window1_right, &p.window2_left, &p.window2_right };
				*edges[offset - 0x2126] = data;
				p.update_windows = 1;
			}
			break;
		case 0x212a:
			if (changed)
			{
				for (int i = 0; i < 4; i++)
					p.layer[i].wlog_mask = (data >> (2 * i)) & 3;
				p.update_windows = 1;
			}
			break;
		case 0x212b:
			if (changed)
			{
				p.layer[SNES_OAM].wlog_mask = data & 3;
				p.layer[SNES_COLOR].wlog_mask = (data >> 2) & 3;
				p.update_windows = 1;
			}
			break;
		case 0x212c: case 0x212d: case 0x212e: case 0x212f:
			// The four registers have the same layout, one bit per layer including the objects.
			// The conditional expression yields a reference to the chosen flag, and the bit is
			// assigned through it.
			for (int i = 0; i < 5; i++)
			{
				const uint8_t bit = (data >> i) & 1;
				snes_ppu_layer &l = p.layer[i];
				(offset == 0x212c ? l.main_bg_enabled : offset == 0x212d ? l.sub_bg_enabled
				 : offset == 0x212e ? l.main_window_enabled : l.sub_window_enabled) = bit;
			}
			break;
		case 0x2130:
			p.clip_to_black = data >> 6;
			p.prevent_color_math = (data >> 4) & 3;
			p.sub_add_mode = (data >> 1) & 1;
			p.direct_color = data & 1;
			break;
		case 0x2131:
			p.color_modes = data & 0xc0;
			for (int i = 0; i < 6; i++)
				p.layer[i].color_math = (data >> i) & 1;
			break;
		case 0x2132:
		{
			// Bits 5-7 say which channels take the five-bit value, and the others keep theirs.
			// 0x3f sets only the lowest field to 31, while 0xe0 clears all three at once.
			uint16_t &f = snes_cgram[FIXED_COLOR];
			const uint16_t v = data & 0x1f;
			if (data & 0x20)
				f = (f & ~0x001f) | v;
			if (data & 0x40)
				f = uint16_t((f & ~0x03e0) | v << 5);
			if (data & 0x80)
				f = uint16_t((f & ~0x7c00) | v << 10);
			break;
		}
		case 0x2133:
			// Both interlace fields hold a factor of 1 or 2, not a flag: the object code divides
			// and multiplies by them, so 0 must not be stored.
			p.interlace = (data & 1) ? 2 : 1;
			p.obj_interlace = (data & 2) ? 2 : 1;
			p.beam.last_visible_line = (data & 4) ? 240 : 225;
			p.pseudo_hires = (data >> 3) & 1;
			p.mode7.extbg = (data >> 6) & 1;
			// Comes last because the screen size depends on the interlace, line count and
			// pseudo_hires values stored above.
			ppu_screen_reconfigure(machine);
			break;
		default:
			break;
	}
	snes_ram[offset] = data;
}

/* ----- register reads ----- */

uint8_t ppu_reg_read(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	snes_state *state = snes_get_state(machine);
	snes_ppu_state &p = snes_ppu;

	switch (offset)
	{
		case 0x2134: case 0x2135: case 0x2136:
		{
			// Signed product of the 16-bit matrix_a and the high byte of matrix_b, read one byte
			// at a time. With matrix_a = 3 and matrix_b = 0xfe00 the product is -6, and the three
			// registers return 0xfa, 0xff and 0xff.
			const int32_t product = int32_t(int16_t(p.mode7.matrix_a)) * int32_t(int8_t(p.mode7.matrix_b >> 8));
			p.ppu1_open_bus = uint8_t(uint32_t(product) >> (8 * (offset - 0x2134)));
			return p.ppu1_open_bus;
		}
		case 0x2137:
			ppu_latch_beam(machine);
			return snes_open_bus_read(space);
		case 0x2138:
			p.ppu1_open_bus = uint8_t(snes_oam[oam_read_index(space)] >> (8 * oam_toggle()));
			oam_toggle() ^= 1;
			if (oam_toggle() == 0)
				oam_advance();
			return p.ppu1_open_bus;
		case 0x2139:
			p.ppu1_open_bus = uint8_t(state->vram_read_buffer);
			if (!state->vram_fgr_high)
			{
				// The buffer is refilled before the address advances. After an address A is set,
				// the first read returns word A and fetches A again, so the second read returns A
				// as well and A plus the increment appears on the third.
				vram_prefetch(space, state);
				state->vmadd += state->vram_fgr_increment;
			}
			return p.ppu1_open_bus;
		case 0x213a:
			p.ppu1_open_bus = uint8_t(state->vram_read_buffer >> 8);
			if (state->vram_fgr_high)
			{
				vram_prefetch(space, state);
				state->vmadd += state->vram_fgr_increment;
			}
			return p.ppu1_open_bus;
		case 0x213b:
		{
			const uint32_t a = state->cgram_address & 0x1ff;
			const uint8_t byte = cgram_byte(a);
			// Colours have 15 bits, so bit 7 of an odd byte is not backed by memory and keeps the
			// value last seen on this bus.
			p.ppu2_open_bus = (a & 1) ? uint8_t((p.ppu2_open_bus & 0x80) | (byte & 0x7f)) : byte;
			state->cgram_address = (state->cgram_address + 1) & 0x1ff;
			return p.ppu2_open_bus;
		}
		case 0x213c: case 0x213d:
		{
			// Each counter has its own phase flag. The first read returns the low eight bits, the
			// second only bit 8 of the latch, with the other seven bits left from the bus. Reading
			// 0x213f resets both flags, so a program can start from a known phase.
			uint8_t &toggle = offset == 0x213c ? state->read_ophct : state->read_opvct;
			const uint16_t latch = offset == 0x213c ? p.beam.latch_horz : p.beam.latch_vert;
			if (toggle == 0)
				p.ppu2_open_bus = uint8_t(latch);
			else
				p.ppu2_open_bus = uint8_t((p.ppu2_open_bus & 0xfe) | ((latch >> 8) & 1));
			toggle ^= 1;
			return p.ppu2_open_bus;
		}
		case 0x213e:
			// The top two bits are the object overflow flags raised by ppu_evaluate_sprites; bit 4
			// comes from the bus and the low nibble is the version.
			p.stat77_flags = (p.stat77_flags & 0xc0) | (p.ppu1_open_bus & 0x10) | (p.ppu1_version & 0x0f);
			p.ppu1_open_bus = p.stat77_flags;
			return p.stat77_flags;
		case 0x213f:
		{
			state->read_ophct = state->read_opvct = 0;
			uint8_t &status = status213f();
			if (snes_ram[0x4201] & 0x80)
				status &= ~0x40;
			status = uint8_t((status & 0xd0) | (p.ppu2_open_bus & 0x20) | (p.ppu2_version & 0x0f));
			p.ppu2_open_bus = status;
			return status;
		}
		default:
			return p.ppu1_open_bus;
	}
}

/* ----- line writes shared by the layers ----- */

namespace {

inline uint16_t direct_colour(uint32_t c)
{
	// Spreads an eight-bit index into the upper bits of the 5-bit fields: bits 0-2 go to 2-4, bits
	// 3-5 to 7-9 and bits 6-7 to 13-14. Index 0xff gives 0x639c. direct_palette_bits supplies the
	// next lower bit of each field.
	return uint16_t(((c & 0x38) << 4) | ((c & 7) << 2) | ((c >> 6) << 13));
}

// One layer pixel of colour index idx on one screen, under the write rules.
inline void plot(ppu_line_buffer &s, int layer, int x, uint32_t idx, uint16_t colour, uint8_t priority)
{
	// The mask byte is 0x00 or 0xff, so a pixel hidden by a window turns into index 0 and is then
	// handled as transparent.
	if (s.clip && !ppu_debug.windows_disabled)
		idx &= snes_ppu.clipmasks[layer][x];
	if (idx != 0 && priority >= s.priority[x])
	{
		// All four arrays must change together: colour math later looks up the owner of the pixel,
		// and an exception left behind by an object would wrongly exempt this layer. Callers must
		// keep x within 0-255, as no check is made here.
		s.buffer[x] = colour;
		s.priority[x] = priority;
		s.layer[x] = uint8_t(layer);
		s.blend_exception[x] = 0;
	}
}

// Stores the layer's screen settings; false when no screen shows it.
bool prepare_screens(int layer)
{
	const snes_ppu_layer &l = snes_ppu.layer[layer];
	ppu_line_buffer &m = ppu_scanlines[SNES_MAINSCREEN];
	ppu_line_buffer &s = ppu_scanlines[SNES_SUBSCREEN];
	// These flags describe only the layer being drawn and are overwritten by the next one, so each
	// layer has to call this before it touches the line buffers.
	m.enable = l.main_bg_enabled;
	m.clip = l.main_window_enabled;
	s.enable = l.sub_bg_enabled;
	s.clip = l.sub_window_enabled;
	return m.enable || s.enable;
}

uint16_t map_entry(const snes_ppu_layer &l, uint32_t col, uint32_t row)
{
	// One map is 32 x 32 two-byte entries, 0x800 bytes. The register's low two bits were masked
	// off, so the shift by 9 gives bases in 0x800 steps. Bit 5 of the column or row selects a
	// further map: the right one is 0x800 on, and the lower one is 0x800 on in a tall layout but
	// 0x1000 on when there are two maps side by side.
	uint32_t a = (uint32_t(l.tilemap) << 9) + (row & 0x1f) * 64 + (col & 0x1f) * 2;
	if ((l.tilemap_size & 1) && (col & 0x20))
		a += 0x800;
	if ((l.tilemap_size & 2) && (row & 0x20))
		a += (l.tilemap_size & 1) ? 0x1000 : 0x800;
	return uint16_t(snes_vram[a & VRAM_MASK] | snes_vram[(a + 1) & VRAM_MASK] << 8);
}

// Bit k of a bitplane byte spread to byte k of a word: [hflip][byte];
// pixel k is the leftmost (bit 7) first, or bit 0 first when flipped.
struct plane_spread
{
	uint64_t bits[2][256];
	constexpr plane_spread() : bits()
	{
		for (int b = 0; b < 256; b++)
			for (int k = 0; k < 8; k++)
			{
				bits[0][b] |= uint64_t((b >> (7 - k)) & 1) << (8 * k);
				bits[1][b] |= uint64_t((b >> k) & 1) << (8 * k);
			}
	}
};
constexpr plane_spread spread;
static_assert(spread.bits[0][0x80] == 1 && spread.bits[1][0x80] == uint64_t(1) << 56, "pixel 0 in byte 0");

// The 8 colour indexes of one tile row, pixel k in byte k.
template <int Planes>
inline uint64_t decode_row_of(uint32_t base, const uint64_t *table)
{
	// Planes are stored in pairs, 16 bytes apart, with the two planes of a pair in adjacent bytes.
	// Each table byte is 0 or 1 and the shift is at most 7, so a plane's bit stays within the byte
	// of its pixel.
	uint64_t row = 0;
	for (int p = 0; p < Planes / 2; p++)
	{
		row |= table[snes_vram[(base + 16 * p) & VRAM_MASK]] << (2 * p);
		row |= table[snes_vram[(base + 16 * p + 1) & VRAM_MASK]] << (2 * p + 1);
	}
	return row;
}

inline uint64_t decode_row(uint32_t base, int planes, bool hflip)
{
	const uint64_t *table = spread.bits[hflip];
	switch (planes)
	{
		case 2: return decode_row_of<2>(base, table);
		case 4: return decode_row_of<4>(base, table);
		default: return decode_row_of<8>(base, table);
	}
}

// Stands in for a window mask when clipping is off, so that the merge can apply a mask without a
// test.
const uint8_t all_shown[256] = {
#define SHOWN8 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff
#define SHOWN64 SHOWN8, SHOWN8, SHOWN8, SHOWN8, SHOWN8, SHOWN8, SHOWN8, SHOWN8
	SHOWN64, SHOWN64, SHOWN64, SHOWN64
#undef SHOWN64
#undef SHOWN8
};

// The window mask a screen applies to a layer: all shown without clipping.
inline const uint8_t *screen_mask(const ppu_line_buffer &s, int layer)
{
	return (s.clip && !ppu_debug.windows_disabled) ? snes_ppu.clipmasks[layer] : all_shown;
}

constexpr uint64_t BYTES_01 = 0x0101010101010101ull;
constexpr uint64_t BYTES_7F = 0x7f7f7f7f7f7f7f7full;
constexpr uint64_t BYTES_80 = 0x8080808080808080ull;

inline uint64_t load8(const uint8_t *p)
{
	uint64_t v;
	std::memcpy(&v, p, 8);
	return v;
}

inline void store8(uint8_t *p, uint64_t v)
{
	// With the low byte first in memory, as on a little-endian host, byte k of the word lands at
	// p[k], which is what makes pixel k appear k columns to the right.
	std::memcpy(p, &v, 8);
}

// One layer's line before it meets the screens: per pixel its priority (0
// where transparent) and its colour, with margins for the tiles that hang
// over either edge.
constexpr int LAYER_MARGIN = 16;
// With 16-dot tiles a row can start as far left as column -15, and the last one can end at column
// 271. The 16 entries in front and the 32 behind hold these overhangs, so the tile loops need no
// clipping; the merge reads only columns 0-255.
uint8_t  layer_priority[LAYER_MARGIN + 256 + 32];
uint16_t layer_colour[LAYER_MARGIN + 256 + 32];

typedef uint8_t  bytes16 __attribute__((vector_size(16)));
typedef uint16_t words8 __attribute__((vector_size(16)));

template <typename V>
inline V load_vec(const void *p)
{
	V v;
	std::memcpy(&v, p, sizeof(v));
	return v;
}

template <typename V>
inline void store_vec(void *p, const V &v)
{
	std::memcpy(p, &v, sizeof(v));
}

// Byte masks 0-7 (upper: 8-15) of a 16-byte mask as 16-bit lane masks.
inline words8 widen_mask(bytes16 b, bool upper)
{
#if defined(__clang__)
	// Repeating each mask byte turns 0xff into 0xffff, so one byte mask can select whole 16-bit
	// colours.
	return upper ? words8(__builtin_shufflevector(b, b, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15))
	             : words8(__builtin_shufflevector(b, b, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7));
#else
	return upper ? words8(__builtin_shuffle(b, bytes16{ 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14, 15, 15 }))
	             : words8(__builtin_shuffle(b, bytes16{ 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7 }));
#endif
}

// The layer's line onto one screen: a pixel shows where it is opaque, inside
// the mask and of at least the stored priority; 16 pixels a step.
void merge_layer_line(ppu_line_buffer &s, const uint8_t *mask, uint8_t layer)
{
	const uint8_t *lp = layer_priority + LAYER_MARGIN;
	const uint16_t *lc = layer_colour + LAYER_MARGIN;
	const bytes16 zero = {};
	const bytes16 layer_bytes = zero + layer;
	for (int x = 0; x < 256; x += 16)
	{
		// Masking the priority rather than the colour is enough: a hidden pixel gets priority 0,
		// which also means transparent. For this to work, a layer's own priorities must be at
		// least 1.
		const bytes16 v = load_vec<bytes16>(lp + x) & load_vec<bytes16>(mask + x);
		const bytes16 old = load_vec<bytes16>(s.priority + x);
		// Vector comparisons give all ones or zero for each byte. An equal priority passes, so a
		// later layer replaces an earlier one of the same rank, as in plot.
		const bytes16 shown = bytes16(v != zero) & bytes16(v >= old);
		// Sixteen columns with nothing to show leave the buffers as they are; the hint marks this
		// as the rarer case.
		if (__builtin_expect(std::memcmp(&shown, &zero, sizeof(zero)) == 0, 0))
			continue;
		store_vec(s.priority + x, (v & shown) | (old & ~shown));
		store_vec(s.layer + x, (layer_bytes & shown) | (load_vec<bytes16>(s.layer + x) & ~shown));
		store_vec(s.blend_exception + x, load_vec<bytes16>(s.blend_exception + x) & ~shown);
		const words8 low = widen_mask(shown, false), high = widen_mask(shown, true);
		store_vec(s.buffer + x, (load_vec<words8>(lc + x) & low) | (load_vec<words8>(s.buffer + x) & ~low));
		store_vec(s.buffer + x + 8,
		          (load_vec<words8>(lc + x + 8) & high) | (load_vec<words8>(s.buffer + x + 8) & ~high));
	}
}

// Eight pixels of one tile row (colour index k in byte k) into the layer's
// line at x0..x0+7.
template <typename Colour>
inline void put_tile_row(int x0, uint64_t row, uint8_t priority, const Colour &colour)
{
	// Sets bit 7 of each nonzero byte. Adding 0x7f to the low seven bits reaches bit 7 if any of
	// them is set: 0x01 gives 0x80, while 0x00 gives 0x7f. The OR covers a byte whose only set bit
	// is bit 7. The largest sum is 0xfe, so nothing carries into the neighbouring pixel.
	const uint64_t nonzero = (((row & BYTES_7F) + BYTES_7F) | row) & BYTES_80;
	// Each opaque byte is reduced to 1, so the multiplication copies the priority into all opaque
	// pixels at once. Colours are written for transparent pixels too, but their zero priority
	// keeps the merge from using them.
	store8(layer_priority + LAYER_MARGIN + x0, (nonzero >> 7) * priority);
	uint16_t *c = layer_colour + LAYER_MARGIN + x0;
	for (int k = 0; k < 8; k++, row >>= 8)
		c[k] = colour(uint32_t(row) & 0xff);
}

// What a map entry says for one line of its tile: the tile number (the
// lower half of a 16-pixel tile chosen), its row, flips, palette and
// priority.
struct tile_line
{
	uint32_t tile, y, palette;
	bool     hflip;
	uint8_t  priority;
};

// False when the debug priority select hides the tile.
inline bool read_entry(uint16_t entry, uint32_t v, int tsize, uint8_t select, uint8_t priority_a, uint8_t priority_b,
                       tile_line &t)
{
	const bool high = entry & 0x2000;
	// Select 1 hides the high priority tiles and select 2 the low ones; other values hide nothing.
	if ((select == 1 && high) || (select == 2 && !high))
		return false;
	const bool vflip = entry & 0x8000;
	t.priority = high ? priority_b : priority_a;
	t.tile = entry & 0x3ff;
	t.palette = (entry >> 10) & 7;
	t.hflip = entry & 0x4000;
	uint32_t y = v & uint32_t((8 << tsize) - 1);
	if (tsize && ((y >> 3) & 1) != uint32_t(vflip))
		t.tile += 16;
	y &= 7;
	t.y = vflip ? 7 - y : y;
	return true;
}

inline uint16_t direct_palette_bits(uint32_t palette)
{
	// Places the three palette bits at bits 1, 6 and 12, directly under the bits that
	// direct_colour fills, so the two results can be ORed.
	return uint16_t((palette & 1) << 1 | (palette & 2) << 5 | (palette & 4) << 10);
}

// The tiles of a layer with no offset per tile, mosaic or hires into the
// layer's line: one map row for the line, the plane count and tile size
// fixed.
template <int Planes, int TileSize>
void draw_plain_tiles(const snes_ppu_layer &l, uint32_t vpos, uint32_t layer_palette, uint8_t priority_a,
                      uint8_t priority_b, uint8_t select, bool direct_colors)
{
	constexpr int w = 8 << TileSize;
	constexpr int shift = 3 + TileSize;
	constexpr uint32_t tile_bytes = Planes * 8;
	const int fine = l.hoffs & (w - 1);
	const uint32_t charbase = uint32_t(l.charmap) << 13;
	const uint32_t r = vpos >> shift;
	// The whole line uses a single map row, so the vertical part of the address is worked out once
	// and only the column varies in the loop.
	uint32_t row_base = (uint32_t(l.tilemap) << 9) + (r & 0x1f) * 64;
	if ((l.tilemap_size & 2) && (r & 0x20))
		row_base += (l.tilemap_size & 1) ? 0x1000 : 0x800;
	const uint32_t right_half = (l.tilemap_size & 1) ? 0x800 : 0;

	// Runs one tile past the right edge, because the scroll offset moves all tiles left by up to w
	// - 1 dots.
	for (int X = 0; X <= 255 + w; X += w)
	{
		const uint32_t c = uint32_t(X + l.hoffs) >> shift;
		const uint32_t a = (row_base + (c & 0x1f) * 2 + ((c & 0x20) ? right_half : 0)) & VRAM_MASK;
		const uint16_t entry = uint16_t(snes_vram[a] | snes_vram[(a + 1) & VRAM_MASK] << 8);
		tile_line t;
		if (!read_entry(entry, vpos, TileSize, select, priority_a, priority_b, t))
			continue;
		const uint32_t tile = t.tile, y = t.y, palette = t.palette;
		const bool hflip = t.hflip;
		const uint8_t priority = t.priority;

		const uint64_t *table = spread.bits[hflip];
		uint64_t rows[2];
		// A horizontal flip of a 16-dot tile swaps its two halves as well as the pixels in them,
		// so the left half then comes from tile + 1. Tile numbers wrap at 0x400.
		rows[0] = decode_row_of<Planes>(charbase + ((TileSize && hflip ? tile + 1 : tile) & 0x3ff) * tile_bytes + 2 * y,
		                                table);
		if (TileSize)
			rows[1] = decode_row_of<Planes>(charbase + ((hflip ? tile : tile + 1) & 0x3ff) * tile_bytes + 2 * y, table);

		// palette bases stay below 128, so no index wraps past the CGRAM
		const uint32_t palette_base = ((palette << Planes) + layer_palette) & 0xff;
		const uint16_t *pal = snes_cgram + palette_base;
		const uint16_t direct_bits = direct_palette_bits(palette);
		for (int h = 0; h <= TileSize; h++)
		{
			// An empty row can be skipped because the layer's priorities were cleared beforehand
			// and already read as transparent.
			if (rows[h] == 0)
				continue;
			// The choice is made once per row, so the loop over the pixels carries no test.
			if (direct_colors)
				put_tile_row(X - fine + 8 * h, rows[h], priority,
				             [&](uint32_t idx) { return uint16_t(direct_colour(idx) | direct_bits); });
			else
				put_tile_row(X - fine + 8 * h, rows[h], priority, [&](uint32_t idx) { return pal[idx]; });
		}
	}
}

} // anonymous namespace

/* ----- tiled layers ----- */

void ppu_draw_tiled_layer(uint16_t line, uint8_t layer, uint8_t priority_a, uint8_t priority_b,
                          uint8_t color_depth, uint8_t hires, uint8_t offset_per_tile, uint8_t direct_colors)
{
	const snes_ppu_state &p = snes_ppu;
	const snes_ppu_layer &l = p.layer[layer];
	if (!prepare_screens(layer) || ppu_debug.bg_disabled[layer])
		return;
	ppu_line_buffer &ms = ppu_scanlines[SNES_MAINSCREEN];
	ppu_line_buffer &ss = ppu_scanlines[SNES_SUBSCREEN];

	if (l.mosaic_enabled)
		line = uint16_t(line - line % (p.mosaic_size + 1));
	// In an interlaced picture the line number counts both fields, so ordinary layers halve it and
	// show each of their lines twice. The high resolution layers keep the full count.
	if (!hires && p.interlace == 2 && !p.pseudo_hires)
		line >>= 1;
	const uint32_t vpos = uint16_t(line + l.voffs);

	// Depths 0, 1 and 2 stand for 2, 4 and 8 planes, the three cases decode_row handles.
	const int planes = 2 << color_depth;
	const uint32_t tile_bytes = uint32_t(planes) * 8;
	const int tsize = l.tile_size;
	const int w = 8 << tsize;
	const int shift = 3 + tsize;
	const int fine = l.hoffs & (w - 1);
	const uint32_t charbase = uint32_t(l.charmap) << 13;
	// In mode 0 each layer has its own block of 32 colours; in the other modes the layers share
	// the palette from entry 0.
	const uint32_t layer_palette = p.mode == 0 ? layer * 32u : 0;
	const uint16_t opt_bit = layer == SNES_BG1 ? 0x2000 : 0x4000;
	// High resolution layers fetch two adjacent tiles per step even with small tiles, since 8
	// screen columns hold 16 half-width pixels.
	const bool wide = tsize || hires;
	const int advance = hires ? 8 : w;
	const int mosaic_step = (l.mosaic_enabled && !ppu_debug.mosaic_disabled) ? p.mosaic_size + 1 : 1;
	const uint8_t select = ppu_debug.select_pri[layer];
	// the plain case builds the layer's line once for both screens
	const bool whole_line = !hires && mosaic_step == 1;
	// Tiles that are hidden or empty write nothing, so without this clear the priorities of the
	// layer drawn before would show through.
	if (whole_line)
		std::memset(layer_priority, 0, sizeof(layer_priority));
	if (whole_line && !offset_per_tile)
	{
		const auto draw = tsize ? (planes == 2 ? draw_plain_tiles<2, 1> : planes == 4 ? draw_plain_tiles<4, 1>
		                                                                               : draw_plain_tiles<8, 1>)
		                        : (planes == 2 ? draw_plain_tiles<2, 0> : planes == 4 ? draw_plain_tiles<4, 0>
		                                                                               : draw_plain_tiles<8, 0>);
		draw(l, vpos, layer_palette, priority_a, priority_b, select, direct_colors);
		for (ppu_line_buffer *s : { &ms, &ss })
			if (s->enable)
				merge_layer_line(*s, screen_mask(*s, layer), uint8_t(layer));
		return;
	}

	for (int X = 0; X <= 255 + w; X += advance)
	{
		// In high resolution each step covers 8 columns but has to move one map column. With
		// 16-dot tiles the position is doubled, so that (X << 1) >> 4 advances by one, just as X
		// >> 3 does with small tiles.
		uint32_t S = uint32_t((hires ? (X << tsize) : X) + l.hoffs);
		uint32_t V = vpos;
		const uint32_t U = uint32_t(X + (l.hoffs & 7));
		// The leftmost tile keeps the ordinary scroll. The entries therefore start at the second
		// one: with all scrolls at 0, X = 8 gives U = 8 and reads column 0 of the BG3 map.
		if (offset_per_tile && U > 7)
		{
			const snes_ppu_layer &bg3 = p.layer[SNES_BG3];
			const int s3 = 3 + bg3.tile_size;
			const uint32_t c = ((bg3.hoffs & 0x3f8) - 8 + U) >> s3;
			const uint32_t r1 = (bg3.voffs & 0x3ffu) >> s3;
			const uint16_t e1 = map_entry(bg3, c, r1);
			if (offset_per_tile == 2)
			{
				// With a single entry, bit 15 says whether it replaces the vertical or the
				// horizontal scroll. The flags in bits 13-15 may stay in the sum, because the map
				// lookup uses no bits that high.
				if (e1 & opt_bit)
				{
					if (e1 & 0x8000)
						V = uint32_t(e1 + line);
					else
						S = (e1 & ~7u) + U;
				}
			}
			else
			{
				// With two entries, the first gives the horizontal offset and the one 8 dots below
				// it the vertical offset. Each applies only if its bit for this layer is set.
				const uint32_t r2 = ((bg3.voffs & 0x3ffu) + 8) >> s3;
				const uint16_t e2 = map_entry(bg3, c, r2);
				if (e1 & opt_bit)
					S = (e1 & ~7u) + U;
				if (e2 & opt_bit)
					V = uint32_t(e2 + line);
			}
		}

		tile_line t;
		if (!read_entry(map_entry(l, S >> shift, V >> shift), V, tsize, select, priority_a, priority_b, t))
			continue;
		const uint32_t tile = t.tile, y = t.y, palette = t.palette;
		const bool hflip = t.hflip;
		const uint8_t priority = t.priority;

		const uint32_t halves[2] = { wide && hflip ? tile + 1 : tile, wide && !hflip ? tile + 1 : tile };
		const int nhalves = wide ? 2 : 1;
		uint64_t rows[2] = { 0, 0 };
		for (int h = 0; h < nhalves; h++)
			rows[h] = decode_row(charbase + (halves[h] & 0x3ff) * tile_bytes + 2 * y, planes, hflip);
		if ((rows[0] | rows[1]) == 0)
			continue;

		// Not reduced here; the lookups mask the sum, so the high palette numbers of an 8-plane
		// layer wrap back to the start of CGRAM.
		const uint32_t palette_base = (palette << planes) + layer_palette;
		const uint16_t direct_bits = direct_palette_bits(palette);
		const auto colour = [&](uint32_t idx) {
			return direct_colors ? uint16_t(direct_colour(idx) | direct_bits) : snes_cgram[(idx + palette_base) & 0xff];
		};

		if (whole_line)
		{
			for (int h = 0; h < nhalves; h++)
			{
				if (rows[h] == 0)
					continue;
				if (direct_colors)
					put_tile_row(X - fine + 8 * h, rows[h], priority, colour);
				else
					put_tile_row(X - fine + 8 * h, rows[h], priority,
					             [&](uint32_t idx) { return snes_cgram[(idx + palette_base) & 0xff]; });
			}
		}
		else if (!hires)
		{
			for (int h = 0; h < nhalves; h++)
			{
				const int x0 = X - fine + 8 * h;
				// The pixel at k is repeated over the block and cut at the end of the 8-pixel
				// half: a step of 3 shows pixels 0 0 0 3 3 3 6 6.
				for (int k = 0; k < 8; k += mosaic_step)
				{
					const uint32_t idx = uint32_t(rows[h] >> (8 * k)) & 0xff;
					for (int j = k; j < 8 && j < k + mosaic_step; j++)
					{
						const int x = x0 + j;
						// The outer tiles hang over the edges, and plot would index outside its
						// arrays.
						if (x < 0 || x > 255)
							continue;
						if (ms.enable)
							plot(ms, layer, x, idx, colour(idx), priority);
						if (ss.enable)
							plot(ss, layer, x, idx, colour(idx), priority);
					}
				}
			}
		}
		else
		{
			const int hp0 = 2 * (X - fine);
			for (int h = 0; h < 2; h++)
				for (int k = 0; k < 8; k += mosaic_step)
				{
					const uint32_t idx = uint32_t(rows[h] >> (8 * k)) & 0xff;
					for (int j = k; j < 8 && j < k + mosaic_step; j++)
					{
						// Positions count half-width pixels from 0 to 511. Even ones belong to the
						// sub screen and odd ones to the main screen, both at column hp >> 1,
						// matching the order in which output_line interleaves the two buffers.
						const int hp = hp0 + 8 * h + j;
						if (hp < 0 || hp > 511)
							continue;
						ppu_line_buffer &s = (hp & 1) ? ms : ss;
						if (s.enable)
							plot(s, layer, hp >> 1, idx, colour(idx), priority);
					}
				}
		}
	}
	if (whole_line)
		for (ppu_line_buffer *s : { &ms, &ss })
			if (s->enable)
				merge_layer_line(*s, screen_mask(*s, layer), uint8_t(layer));
}

/* ----- mode 7 ----- */

void ppu_draw_mode7_layer(uint16_t line, uint8_t layer, uint8_t priority_a, uint8_t priority_b)
{
	const snes_ppu_state &p = snes_ppu;
	const snes_ppu_mode7 &m7 = p.mode7;
	if (!prepare_screens(layer) || ppu_debug.bg_disabled[layer])
		return;
	ppu_line_buffer &ms = ppu_scanlines[SNES_MAINSCREEN];
	ppu_line_buffer &ss = ppu_scanlines[SNES_SUBSCREEN];

	// The vertical mosaic follows BG1's switch even when BG2 is being drawn, while the horizontal
	// one follows the layer's own.
	int vsize = p.layer[SNES_BG1].mosaic_enabled ? p.mosaic_size : 0;
	int hsize = p.layer[layer].mosaic_enabled ? p.mosaic_size : 0;
	if (ppu_debug.mosaic_disabled)
		vsize = hsize = 0;

	// The origin and offset registers hold 13-bit signed numbers. Shifting bit 12 up to the sign
	// position and back extends it, so 0x1fff becomes -1.
	const auto sext13 = [](uint16_t v) { return int32_t(uint32_t(v) << 19) >> 19; };
	// Keeps ten bits of the difference and takes the sign from bit 13, so -1 stays -1 while 0x400
	// becomes 0.
	const auto clip10 = [](int32_t d) { return (d & 0x2000) ? (d | ~0x3ff) : (d & 0x3ff); };
	const int32_t y = p.mosaic_lookup[vsize][(m7.vflip ? 255 - line : line) & 0xfff];
	const int32_t x0 = sext13(m7.origin_x), y0 = sext13(m7.origin_y);
	const int32_t dx = clip10(sext13(m7.hor_offset) - x0), dy = clip10(sext13(m7.ver_offset) - y0);
	const int32_t a = int16_t(m7.matrix_a), b = int16_t(m7.matrix_b);
	const int32_t c = int16_t(m7.matrix_c), d = int16_t(m7.matrix_d);
	const int32_t X0 = ((b * y) & ~0x3f) + x0 * 256 + ((a * dx) & ~0x3f) + ((b * dy) & ~0x3f);
	const int32_t Y0 = ((d * y) & ~0x3f) + y0 * 256 + ((c * dx) & ~0x3f) + ((d * dy) & ~0x3f);
	const uint8_t select = ppu_debug.select_pri[layer];
	const bool direct = layer == SNES_BG1 && p.direct_color;

	for (int i = 0; i < 256; i++)
	{
		const int32_t u = p.mosaic_lookup[hsize][i];
		const int32_t X = X0 + a * u, Y = Y0 + c * u;
		// The map is 1024 pixels square, 0x40000 in these units. The unsigned comparison also
		// catches negative coordinates.
		const bool outside = uint32_t(X) > 0x3ffff || uint32_t(Y) > 0x3ffff;
		// Tile numbers occupy the even bytes of VRAM and pixels the odd ones, 64 pixels and thus
		// 128 bytes per tile. The & 0x7f wraps the map for the settings that repeat it.
		uint32_t tile = snes_vram[2 * (((Y >> 11) & 0x7f) * 128 + ((X >> 11) & 0x7f))];
		// Outside the map, setting 3 fills with tile 0 and setting 2 gives transparent pixels; the
		// other settings repeat the map.
		if (m7.repeat == 3 && outside)
			tile = 0;
		uint32_t pixel = snes_vram[(tile * 128 + 2 * ((((Y >> 8) & 7) << 3) | ((X >> 8) & 7)) + 1) & VRAM_MASK];
		if (m7.repeat == 2 && outside)
			pixel = 0;

		uint8_t priority = priority_a;
		// BG2 reads the same pixels as BG1 but takes bit 7 as a priority flag, leaving 128
		// colours.
		if (layer == SNES_BG2)
		{
			const bool high = pixel & 0x80;
			if ((select == 1 && high) || (select == 2 && !high))
				continue;
			priority = high ? priority_b : priority_a;
			pixel &= 0x7f;
		}
		const uint16_t colour = direct ? direct_colour(pixel) : snes_cgram[pixel];
		// The horizontal flip mirrors the destination column, so the coordinates can keep running
		// from the left.
		const int x = m7.hflip ? 255 - i : i;
		if (ms.enable)
			plot(ms, layer, x, pixel, colour, priority);
		if (ss.enable)
			plot(ss, layer, x, pixel, colour, priority);
	}
}

/* ----- objects ----- */

namespace {

// Width and height in tiles by oam.size: [size][large] = { w, h }.
constexpr uint8_t sprite_sizes[8][2][2] = {
	{ { 1, 1 }, { 2, 2 } }, { { 1, 1 }, { 4, 4 } }, { { 1, 1 }, { 8, 8 } }, { { 2, 2 }, { 4, 4 } },
	{ { 2, 2 }, { 8, 8 } }, { { 4, 4 }, { 8, 8 } }, { { 2, 4 }, { 4, 8 } }, { { 2, 4 }, { 4, 4 } },
};

inline uint8_t oam_byte(uint32_t a) { return uint8_t(snes_oam[a >> 1] >> ((a & 1) * 8)); }

// The OAM, object size and interlace the sprite list was decoded from.
uint16_t decoded_oam[0x110];
// -1 matches no real setting, so the first call decodes.
int decoded_size = -1, decoded_interlace = -1;

void decode_sprites()
{
	const snes_ppu_state &p = snes_ppu;
	if (decoded_size == p.oam.size && decoded_interlace == p.obj_interlace &&
	    std::memcmp(decoded_oam, snes_oam, sizeof(decoded_oam)) == 0)
		return;
	std::memcpy(decoded_oam, snes_oam, sizeof(decoded_oam));
	decoded_size = p.oam.size;
	decoded_interlace = p.obj_interlace;
	for (int n = 127; n >= 0; n--)
	{
		ppu_sprite &s = sprite_list[n];
		const uint8_t xb = oam_byte(4 * n), yb = oam_byte(4 * n + 1);
		const uint8_t tb = oam_byte(4 * n + 2), attr = oam_byte(4 * n + 3);
		// The upper table packs two bits per object, four objects to a byte: object 5 uses byte
		// 513 shifted right by 2. Bit 0 is then bit 8 of x and bit 1 the large size.
		const uint8_t high = oam_byte(512 + n / 4) >> (2 * (n & 3));
		s.tile = uint16_t((attr & 1) << 8 | tb);
		s.x = uint16_t((high & 1) << 8 | xb);
		s.y = uint16_t(((yb + 1) * p.obj_interlace) & 0x1ff);
		s.size = (high >> 1) & 1;
		s.vflip = attr >> 7;
		s.hflip = (attr >> 6) & 1;
		s.priority = (attr >> 4) & 3;
		// Object palettes occupy the upper half of CGRAM, 16 colours each from entry 128.
		s.palette = uint8_t(128 + 16 * ((attr >> 1) & 7));
		s.width = sprite_sizes[p.oam.size & 7][s.size][0];
		s.height = sprite_sizes[p.oam.size & 7][s.size][1];
		// With object interlace, the small objects of size settings 6 and 7 are 16 lines high
		// instead of the 32 in the table.
		if (!s.size && p.oam.size >= 6 && p.obj_interlace == 2)
			s.height = 2;
	}
}

} // anonymous namespace

void ppu_evaluate_sprites(uint16_t line)
{
	snes_ppu_state &p = snes_ppu;
	decode_sprites();

	std::memset(oam_itemlist, 0xff, sizeof(oam_itemlist));
	const int L = (line / p.interlace) * p.obj_interlace;
	int count = 0;
	bool range_over = false;
	for (int j = 0; j < 128; j++)
	{
		// Evaluation begins at the rotated first object and wraps after 127, so each object is
		// examined at most once.
		const int i = (p.oam.first_sprite + j) & 0x7f;
		const ppu_sprite &s = sprite_list[i];
		const int bottom = s.y + 8 * s.height;
		// Skips objects wholly to the right of the picture. One at x = 500 that is 16 dots wide
		// ends at 516, past 512, and is kept because its last 4 dots return at the left edge. An
		// object at exactly 256 is also kept and takes a slot.
		if (s.x > 256 && s.x + 8 * s.width <= 512)
			continue;
		if ((s.y <= L && L < bottom) || (bottom > 255 && (bottom & 0xff) > L))
		{
			// The flag needs a 33rd object on the line; exactly 32 do not raise it.
			if (count == 32)
			{
				range_over = true;
				break;
			}
			oam_itemlist[count++] = uint8_t(i);
		}
	}
	if (range_over)
		p.stat77_flags |= 0x40;

	for (ppu_sprite_tile &t : oam_tilelist)
		t.tile_address = 0xffff;
	int tiles = 0;
	bool time_over = false;
	// Runs from the last object found to the first. Later tiles overwrite earlier ones when drawn,
	// so the first objects end up in front, and when the 34 tile slots run out it is also the
	// first objects that lose their tiles.
	for (int k = 31; k >= 0 && !time_over; k--)
	{
		if (oam_itemlist[k] == 0xff)
			continue;
		const ppu_sprite &s = sprite_list[oam_itemlist[k]];
		int y = s.y;
		if (y >= 256 * p.interlace)
			y -= 256 * p.interlace;
		if (!(y <= L && L < y + 8 * s.height))
			continue;
		int row = (L - y) >> 3, fine = (L - y) & 7;
		if (s.vflip)
		{
			row = s.height - 1 - row;
			fine = 7 - fine;
		}
		// Byte address of the object's pattern line: 32 bytes per tile and two per line. Tiles 256
		// and up belong to the second name table, moved by name_select.
		const uint32_t base = s.tile * 32u + 2u * fine + (s.tile >= 256 ? p.oam.name_select : 0);
		for (int c = 0; c < s.width; c++)
		{
			// Positions wrap at 512. A column is kept if it starts inside the picture or from 505
			// up, where part of its 8 dots reaches column 0.
			const int xs = (s.x + 8 * c) & 0x1ff;
			if (xs > 255 && s.x != 256 && xs <= 504)
				continue;
			if (tiles == 34)
			{
				time_over = true;
				break;
			}
			ppu_sprite_tile &t = oam_tilelist[tiles++];
			// Tiles of an object are laid out in rows of 16, so the next row is 16 * 32 = 0x200
			// bytes on. A horizontal flip takes the columns in reverse order here, and the draw
			// routine mirrors the pixels within each tile.
			t.tile_address = uint16_t(base + 0x200 * row + 0x20 * (s.hflip ? s.width - 1 - c : c));
			t.x = uint16_t(xs);
			t.palette = s.palette;
			t.priority = s.priority;
			t.hflip = s.hflip;
		}
	}
	if (time_over)
		p.stat77_flags |= 0x80;
	p.update_oam_list = 0;
}

void ppu_draw_sprite_tiles(uint8_t priority0, uint8_t priority1, uint8_t priority2, uint8_t priority3)
{
	if (ppu_debug.bg_disabled[SNES_OAM] || !prepare_screens(SNES_OAM))
		return;
	ppu_line_buffer *const screens[2] = { &ppu_scanlines[SNES_MAINSCREEN], &ppu_scanlines[SNES_SUBSCREEN] };
	const uint8_t priorities[4] = { priority0, priority1, priority2, priority3 };
	const uint32_t charbase = uint32_t(snes_ppu.layer[SNES_OAM].charmap) * 8192;
	const uint8_t *clipmask = snes_ppu.clipmasks[SNES_OAM];
	const bool windows = !ppu_debug.windows_disabled;

	for (int n = 0; n < 34; n++)
	{
		const ppu_sprite_tile &t = oam_tilelist[ppu_debug.sprite_reverse ? 33 - n : n];
		// Free slots are skipped rather than ending the loop, because in reverse order they come
		// first.
		if (t.tile_address == 0xffff)
			continue;
		if (ppu_debug.sprite_select && t.priority + 1 != ppu_debug.sprite_select)
			continue;
		const uint32_t a = (t.tile_address + charbase) & VRAM_MASK;
		const uint64_t *table = spread.bits[t.hflip ? 1 : 0];
		uint64_t row = table[snes_vram[a]] | table[snes_vram[(a + 1) & VRAM_MASK]] << 1 |
		               table[snes_vram[(a + 16) & VRAM_MASK]] << 2 | table[snes_vram[(a + 17) & VRAM_MASK]] << 3;
		const uint8_t priority = priorities[t.priority & 3];
		// Stops as soon as the remaining pixels are all transparent.
		for (int k = 0; row != 0; k++, row >>= 8)
		{
			const uint32_t idx = uint32_t(row) & 0xff;
			const int x = (t.x + k) & 0x1ff;
			if (idx == 0 || x > 255)
				continue;
			const uint32_t entry = t.palette + idx;
			for (ppu_line_buffer *s : screens)
			{
				if (!s->enable)
					continue;
				const uint32_t c = (s->clip && windows) ? (idx & clipmask[x]) : idx;
				if (c == 0)
					continue;
				// There is no priority test, unlike in plot: between two objects the list order
				// decides, whatever their priorities. This relies on the objects being drawn
				// first, onto freshly cleared buffers, as draw_layers does.
				s->buffer[x] = snes_cgram[entry & 0xff];
				s->priority[x] = priority;
				s->layer[x] = SNES_OAM;
				// Entries below 192 are the first four object palettes, which colour math leaves
				// alone.
				s->blend_exception[x] = entry < 192;
			}
		}
	}
}

/* ----- line compositing ----- */

namespace {

void update_window_masks()
{
	snes_ppu_state &p = snes_ppu;
	for (int layer = 0; layer < 6; layer++)
	{
		const snes_ppu_layer &l = p.layer[layer];
		for (int x = 0; x < 256; x++)
		{
			// Comparing against the invert flag with != acts as an exclusive or. A window whose
			// left edge lies beyond its right edge covers nothing, or the whole line when
			// inverted.
			const bool in1 = (p.window1_left <= x && x <= p.window1_right) != bool(l.window1_invert);
			const bool in2 = (p.window2_left <= x && x <= p.window2_right) != bool(l.window2_invert);
			bool covered = false;
			if (l.window1_enabled && l.window2_enabled)
			{
				switch (l.wlog_mask)
				{
					case 0: covered = in1 || in2; break;
					case 1: covered = in1 && in2; break;
					case 2: covered = in1 != in2; break;
					default: covered = in1 == in2; break;
				}
			}
			else if (l.window1_enabled)
				covered = in1;
			else if (l.window2_enabled)
				covered = in2;
			// Covered columns get 0x00 so that the byte can be ANDed with an index or a priority.
			// The colour math code reads the same table, where nonzero therefore means outside the
			// colour window.
			p.clipmasks[layer][x] = covered ? 0x00 : 0xff;
		}
	}
	p.update_windows = 0;
	p.update_offsets = 0;
}

void clear_line_buffers()
{
	const snes_ppu_state &p = snes_ppu;
	const uint16_t sub_backdrop =
		(p.mode == 5 || p.mode == 6 || p.pseudo_hires) ? snes_cgram[0] : snes_cgram[FIXED_COLOR];
	for (int s = 0; s < 2; s++)
	{
		ppu_line_buffer &b = ppu_scanlines[s];
		const uint16_t colour = s == SNES_MAINSCREEN ? snes_cgram[0] : sub_backdrop;
		for (int x = 0; x < 256; x++)
			b.buffer[x] = colour;
		std::memset(b.priority, 0, sizeof(b.priority));
		// Untouched columns count as the backdrop layer, so its own colour math switch applies to
		// them. Priority 0 lets any opaque layer pixel replace them.
		std::memset(b.layer, SNES_COLOR, sizeof(b.layer));
		std::memset(b.blend_exception, 0, sizeof(b.blend_exception));
	}
}

void draw_layers(uint16_t line)
{
	const snes_ppu_state &p = snes_ppu;
	if (ppu_debug.mode_disabled[p.mode])
		return;
	// The arguments are ranks on one scale per mode: four for the object priorities, and two per
	// layer for its low and high priority tiles. Ranks of different layers do not coincide within
	// a mode, so overlaps do not depend on the order of the tiled layers. The objects still have
	// to come first, because they are written without a test.
	switch (p.mode)
	{
		case 0:
			ppu_draw_sprite_tiles(3, 6, 9, 12);
			ppu_draw_tiled_layer(line, SNES_BG1, 8, 11, 0, 0, 0, 0);
			ppu_draw_tiled_layer(line, SNES_BG2, 7, 10, 0, 0, 0, 0);
			ppu_draw_tiled_layer(line, SNES_BG3, 2, 5, 0, 0, 0, 0);
			ppu_draw_tiled_layer(line, SNES_BG4, 1, 4, 0, 0, 0, 0);
			break;
		case 1:
			if (p.bg3_priority_bit)
			{
				ppu_draw_sprite_tiles(2, 3, 6, 9);
				ppu_draw_tiled_layer(line, SNES_BG1, 5, 8, 1, 0, 0, 0);
				ppu_draw_tiled_layer(line, SNES_BG2, 4, 7, 1, 0, 0, 0);
				// With the BG3 priority bit set, its high priority tiles get rank 10, above
				// everything else in this mode.
				ppu_draw_tiled_layer(line, SNES_BG3, 1, 10, 0, 0, 0, 0);
			}
			else
			{
				ppu_draw_sprite_tiles(2, 4, 7, 10);
				ppu_draw_tiled_layer(line, SNES_BG1, 6, 9, 1, 0, 0, 0);
				ppu_draw_tiled_layer(line, SNES_BG2, 5, 8, 1, 0, 0, 0);
				ppu_draw_tiled_layer(line, SNES_BG3, 1, 3, 0, 0, 0, 0);
			}
			break;
		case 2:
			ppu_draw_sprite_tiles(2, 4, 6, 8);
			ppu_draw_tiled_layer(line, SNES_BG1, 3, 7, 1, 0, 1, 0);
			ppu_draw_tiled_layer(line, SNES_BG2, 1, 5, 1, 0, 1, 0);
			break;
		case 3:
			ppu_draw_sprite_tiles(2, 4, 6, 8);
			ppu_draw_tiled_layer(line, SNES_BG1, 3, 7, 2, 0, 0, p.direct_color);
			ppu_draw_tiled_layer(line, SNES_BG2, 1, 5, 1, 0, 0, 0);
			break;
		case 4:
			ppu_draw_sprite_tiles(2, 4, 6, 8);
			ppu_draw_tiled_layer(line, SNES_BG1, 3, 7, 2, 0, 2, p.direct_color);
			ppu_draw_tiled_layer(line, SNES_BG2, 1, 5, 0, 0, 2, 0);
			break;
		case 5:
			ppu_draw_sprite_tiles(2, 4, 6, 8);
			ppu_draw_tiled_layer(line, SNES_BG1, 3, 7, 1, 1, 0, 0);
			ppu_draw_tiled_layer(line, SNES_BG2, 1, 5, 0, 1, 0, 0);
			break;
		case 6:
			ppu_draw_sprite_tiles(1, 3, 4, 6);
			ppu_draw_tiled_layer(line, SNES_BG1, 2, 5, 1, 1, 3, 0);
			break;
		default:
			if (p.mode7.extbg)
			{
				ppu_draw_sprite_tiles(2, 4, 6, 7);
				ppu_draw_mode7_layer(line, SNES_BG1, 3, 3);
				ppu_draw_mode7_layer(line, SNES_BG2, 1, 5);
			}
			else
			{
				ppu_draw_sprite_tiles(1, 3, 4, 5);
				ppu_draw_mode7_layer(line, SNES_BG1, 2, 2);
			}
			break;
	}
}

// Colour math on c; main supplies the blend attributes at column xm.
inline uint16_t color_math(uint16_t c, const ppu_line_buffer &main, int xm, uint16_t addend)
{
	const snes_ppu_state &p = snes_ppu;
	if (main.blend_exception[xm] || !p.layer[main.layer[xm]].color_math || ppu_debug.colormath_disabled)
		return c;
	const bool w = p.clipmasks[SNES_COLOR][xm] != 0;
	// Blackening comes before the decision on math and stays in effect even if math is then
	// prevented. Settings 1, 2 and 3 blacken outside the window, inside it and everywhere.
	if (p.clip_to_black == 3 || (p.clip_to_black == 1 && w) || (p.clip_to_black == 2 && !w))
		c = 0;
	// Setting 0 allows math everywhere, 1 only inside the colour window, 2 only outside it, and 3
	// nowhere.
	const bool math = p.prevent_color_math == 0 || (p.prevent_color_math == 1 && !w) ||
	                  (p.prevent_color_math == 2 && w);
	if (!math)
		return c;
	const uint16_t fixed = snes_cgram[FIXED_COLOR];
	const uint16_t a = p.sub_add_mode ? addend : fixed;
	const bool subtract = p.color_modes & 0x80;
	// When the sub screen is the addend, a value equal to the fixed colour is not halved; that is
	// the colour an empty sub screen column holds outside the high resolution modes.
	const bool halve = (p.color_modes & 0x40) && !(p.sub_add_mode && a == fixed);
	// all three 5-bit fields at once, clamped at 0 and 31
	const uint32_t u = c & 0x7fffu, v = a & 0x7fffu;
	if (subtract)
	{
		// 0x8420 places a guard bit just above each field, and a field that goes below zero uses
		// its guard up. For u = 1 and v = 2, diff is 0x841f and borrow 0x8400. The last mask
		// becomes 0x7fe0, which clears the low field to 0 instead of leaving 31.
		const uint32_t diff = u - v + 0x8420;
		const uint32_t borrow = (diff - ((u ^ v) & 0x8420)) & 0x8420;
		const uint32_t r = (diff - borrow) & (borrow - (borrow >> 5));
		return uint16_t(halve ? (r >> 1) & 0x3def : r);
	}
	// Taking off the low bits in which the operands differ makes each field's sum even, so the
	// shift drops nothing into the field below: 31 and 0 average to 15.
	if (halve)
		return uint16_t((u + v - ((u ^ v) & 0x421)) >> 1);
	const uint32_t sum = u + v;
	// The exclusive or removes each field's own low bit from the sum, leaving the overflow of the
	// field below. For 31 + 1 the sum is 0x20 and the carry 0x20, and carry - (carry >> 5) gives
	// 0x1f, the clamped maximum.
	const uint32_t carry = (sum - ((u ^ v) & 0x421)) & 0x8420;
	return uint16_t((sum - carry) | (carry - (carry >> 5)));
}

// color_math over a whole line of 256 pixels (the main screen's colours and
// blend attributes at each x, the sub screen's as the addend), eight pixels a
// step with the settings as masks.
void color_math_line(const ppu_line_buffer &main, const ppu_line_buffer &sub, uint16_t *out)
{
	const snes_ppu_state &p = snes_ppu;
	if (ppu_debug.colormath_disabled)
	{
		std::memcpy(out, main.buffer, sizeof(main.buffer));
		return;
	}
	const bytes16 zero = {}, ones = zero + 0xff;
	const uint16_t fixed = snes_cgram[FIXED_COLOR];
	const words8 fixed_words = words8{} + fixed;
	const bool subtract = p.color_modes & 0x80;
	const bool halve = p.color_modes & 0x40;
	const uint8_t *window = p.clipmasks[SNES_COLOR];
	for (int x = 0; x < 256; x += 16)
	{
		const bytes16 layer = load_vec<bytes16>(main.layer + x);
		bytes16 on = zero;
		for (int l = 0; l < 6; l++)
			if (p.layer[l].color_math)
				on |= bytes16(layer == (zero + uint8_t(l)));
		on &= bytes16(load_vec<bytes16>(main.blend_exception + x) == zero);
		const bytes16 w = bytes16(load_vec<bytes16>(window + x) != zero);
		// Lookup from a two-bit setting to the columns it selects: none, outside the window,
		// inside, all. Prevention counts the opposite way, so it is indexed with 3 minus the
		// setting. Both settings must stay within 0-3.
		const bytes16 when[4] = { zero, w, ~w, ones };
		const bytes16 black = on & when[p.clip_to_black];
		const bytes16 math = on & when[3 - p.prevent_color_math];
		for (int half = 0; half < 2; half++)
		{
			const int at = x + 8 * half;
			const words8 u = load_vec<words8>(main.buffer + at) & ~widen_mask(black, half) & 0x7fff;
			const words8 sub_colour = load_vec<words8>(sub.buffer + at);
			const words8 v = (p.sub_add_mode ? sub_colour : fixed_words) & 0x7fff;
			// Halving is decided per pixel, because sub screen pixels equal to the fixed colour
			// are exempt; with the fixed colour as addend the whole line is halved.
			const words8 halved = halve ? (p.sub_add_mode ? words8(sub_colour != fixed_words) : words8{} + 0xffff)
			                            : words8{};
			words8 full, half_result;
			if (subtract)
			{
				const words8 diff = u - v + 0x8420;
				const words8 borrow = (diff - ((u ^ v) & 0x8420)) & 0x8420;
				full = (diff - borrow) & (borrow - (borrow >> 5));
				half_result = (full >> 1) & 0x3def;
			}
			else
			{
				const words8 sum = u + v;
				const words8 carry = (sum - ((u ^ v) & 0x421)) & 0x8420;
				full = (sum - carry) | (carry - (carry >> 5));
				half_result = (sum - ((u ^ v) & 0x421)) >> 1;
			}
			const words8 result = (half_result & halved) | (full & ~halved);
			const words8 take = widen_mask(math, half);
			// Pixels without math still take the blackening, so both inputs of the final selection
			// start from the masked colour.
			const words8 plain = load_vec<words8>(main.buffer + at) & ~widen_mask(black, half);
			store_vec(out + at, (result & take) | (plain & ~take));
		}
	}
}

inline uint16_t blend_average(uint16_t u, uint16_t v) { return uint16_t((u + v - ((u ^ v) & 0x421)) >> 1); }

void output_line(uint32_t *row, bool blur)
{
	const snes_ppu_state &p = snes_ppu;
	// Swapping the references shows the sub screen as if it were the main one, with the blend
	// attributes taken from it too.
	const bool swap = ppu_debug.draw_subscreen;
	const ppu_line_buffer &M = ppu_scanlines[swap ? SNES_SUBSCREEN : SNES_MAINSCREEN];
	const ppu_line_buffer &S = ppu_scanlines[swap ? SNES_MAINSCREEN : SNES_SUBSCREEN];

	// every 15-bit colour at this brightness, rebuilt when it changes
	static uint32_t lut[0x8000];
	static int lut_brightness = -1;
	if (lut_brightness != p.screen_brightness)
	{
		lut_brightness = p.screen_brightness;
		uint32_t level[32];
		for (int k = 0; k < 32; k++)
		{
			// Each level is scaled by brightness / 16 and then widened to eight bits by repeating
			// its top bits, so 31 becomes 255 and 0 stays 0.
			const uint32_t v = uint32_t(k * lut_brightness) >> 4;
			level[k] = (v << 3) | (v >> 2);
		}
		for (uint32_t c = 0; c < 0x8000; c++)
			lut[c] = 0xff000000u | level[c & 0x1f] << 16 | level[(c >> 5) & 0x1f] << 8 | level[(c >> 10) & 0x1f];
	}
	const auto pixel = [](uint16_t c) { return lut[c & 0x7fff]; };

	if (p.mode == 5 || p.mode == 6 || p.pseudo_hires)
	{
		uint16_t prev = 0;
		for (int x = 0; x < 256; x++)
		{
			const uint16_t m = color_math(M.buffer[x], M, x, S.buffer[x]);
			// The sub screen pixel lies to the left of main pixel x, so it takes its blend
			// attributes and addend from the main pixel before it. Column 0 has none and uses its
			// own.
			const int xm = x > 0 ? x - 1 : 0;
			const uint16_t s = color_math(S.buffer[x], M, xm, M.buffer[xm]);
			if (blur)
			{
				// Each half-width pixel is averaged with the one to its left; prev carries the
				// last main pixel into the next column and starts as black.
				row[2 * x] = pixel(blend_average(prev, s));
				row[2 * x + 1] = pixel(blend_average(s, m));
			}
			else
			{
				row[2 * x] = pixel(s);
				row[2 * x + 1] = pixel(m);
			}
			prev = m;
		}
	}
	else
	{
		uint16_t line[256];
		color_math_line(M, S, line);
		for (int x = 0; x < 256; x++)
			row[2 * x] = row[2 * x + 1] = pixel(line[x]);
	}
}

// One PPU line into 512 pixels.
void render_line(running_machine *machine, uint16_t line, uint32_t *row)
{
	snes_ppu_state &p = snes_ppu;
	const bool blur = options_port != nullptr && (input_port_read_direct(options_port) & 1);
	// A blanked line returns early, so pending object settings are not taken over and the debug
	// ports are not polled until a line is displayed again.
	if (p.screen_disabled)
	{
		for (int x = 0; x < 512; x++)
			row[x] = 0xff000000;
		return;
	}
	if (p.update_windows)
		update_window_masks();
	clear_line_buffers();
	ppu_evaluate_sprites(line);
	draw_layers(line);

	// Takes over the object settings after drawing, so a write to 0x2101 affects the objects from
	// the line after the next one drawn.
	p.layer[SNES_OAM].charmap = p.oam.next_charmap;
	p.oam.name_select = p.oam.next_name_select;
	if (p.oam.next_size != p.oam.size)
	{
		p.oam.size = p.oam.next_size;
		p.update_oam_list = 1;
	}
	// Polled between drawing and output: a change to the colour math or screen swap option shows
	// on this very line, while the layer options wait for the next.
	ppu_poll_debug_inputs(machine);
	output_line(row, blur);
}

// A debug toggle: the stored flag follows the bit, with a popup on a change.
void debug_toggle(uint8_t &flag, bool bit, const char *off, const char *on, int number)
{
	// Ports are polled line by line, so the popup must appear only on a change. A set bit means
	// the feature is disabled, hence the off text.
	if (flag == uint8_t(bit))
		return;
	flag = bit;
	popup_message(bit ? off : on, number);
}

} // anonymous namespace

bool ppu_poll_debug_inputs(running_machine *)
{
	// A machine without a debug port reads 0 there, which leaves all its options off.
	const auto read = [](int n) { return debug_ports[n] != nullptr ? input_port_read_direct(debug_ports[n]) : 0u; };
	const uint32_t d1 = read(0), d2 = read(1), d3 = read(2), d4 = read(3);

	for (int i = 0; i < 4; i++)
	{
		ppu_debug.select_pri[i] = (d1 >> (2 * i)) & 3;
		debug_toggle(ppu_debug.bg_disabled[i], (d2 >> i) & 1, "Debug: Disabled BG%d.\n", "Debug: Enabled BG%d.\n",
		             i + 1);
	}
	debug_toggle(ppu_debug.bg_disabled[SNES_OAM], (d2 >> 4) & 1, "Debug: Disabled OAM.\n", "Debug: Enabled OAM.\n", 0);
	debug_toggle(ppu_debug.draw_subscreen, (d2 >> 5) & 1, "Debug: Switched screens.\n", "Debug: Switched screens.\n",
	             0);
	debug_toggle(ppu_debug.colormath_disabled, (d2 >> 6) & 1, "Debug: Disabled Color Math.\n",
	             "Debug: Enabled Color Math.\n", 0);
	debug_toggle(ppu_debug.windows_disabled, (d2 >> 7) & 1, "Debug: Disabled Window Masks.\n",
	             "Debug: Enabled Window Masks.\n", 0);
	for (int i = 0; i < 8; i++)
		debug_toggle(ppu_debug.mode_disabled[i], (d4 >> i) & 1, "Debug: Disabled Mode %d drawing.\n",
		             "Debug: Enabled Mode %d drawing.\n", i);
	debug_toggle(ppu_debug.mosaic_disabled, (d3 >> 2) & 1, "Debug: Disabled Mosaic.\n", "Debug: Enabled Mosaic.\n", 0);
	ppu_debug.sprite_select = (d3 >> 4) & 7;
	ppu_debug.sprite_reverse = (d3 >> 7) & 1;
	return false;
}

uint32_t ppu_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	uint32_t row[512];
	const int width = bitmap->width < 512 ? bitmap->width : 512;
	for (int y = cliprect->min_y; y <= cliprect->max_y; y++)
	{
		// Row y of the clip draws PPU line y + 1, and the result goes into the bitmap row of the
		// same number. The loop stops when that row would fall below the bitmap. The bitmap must
		// have 32-bit pixels.
		const uint16_t line = uint16_t(y + 1);
		if (line >= bitmap->height)
			break;
		render_line(screen->machine, line, row);
		std::memcpy(static_cast<uint32_t *>(bitmap->base) + size_t(line) * bitmap->rowpixels, row,
		            sizeof(uint32_t) * size_t(width));
	}
	return 0;
}

/* ----- video start ----- */

namespace {

#define PPU_LAYER_ITEM(field)                                                                                     \
	state_register_entry(machine, "snes_ppu", nullptr, i, "snes_ppu.layer[i]." #field, &snes_ppu.layer[i].field, \
	                     sizeof(snes_ppu.layer[i].field), 1, __FILE__, __LINE__)
#define PPU_ITEM(field)                                                                                           \
	state_register_entry(machine, "globals", nullptr, 0, "snes_ppu." #field, &snes_ppu.field,                    \
	                     sizeof(snes_ppu.field), 1, __FILE__, __LINE__)

// The macros build each entry's name from the field name, so renaming a field also renames it in
// saved states. PPU_LAYER_ITEM takes the layer number from a local variable that must be called i.
void register_ppu_state(running_machine *machine)
{
	for (uint32_t i = 0; i < 6; i++)
	{
		PPU_LAYER_ITEM(window1_enabled);
		PPU_LAYER_ITEM(window1_invert);
		PPU_LAYER_ITEM(window2_enabled);
		PPU_LAYER_ITEM(window2_invert);
		PPU_LAYER_ITEM(wlog_mask);
		PPU_LAYER_ITEM(color_math);
		PPU_LAYER_ITEM(charmap);
		PPU_LAYER_ITEM(tilemap);
		PPU_LAYER_ITEM(tilemap_size);
		PPU_LAYER_ITEM(tile_size);
		PPU_LAYER_ITEM(mosaic_enabled);
		PPU_LAYER_ITEM(main_window_enabled);
		PPU_LAYER_ITEM(sub_window_enabled);
		PPU_LAYER_ITEM(main_bg_enabled);
		PPU_LAYER_ITEM(sub_bg_enabled);
		PPU_LAYER_ITEM(hoffs);
		PPU_LAYER_ITEM(voffs);
		state_register_entry(machine, "snes_ppu", nullptr, i, "snes_ppu.clipmasks[i]", snes_ppu.clipmasks[i], 1, 256,
		                     __FILE__, __LINE__);
		// the tile's width shifts by it: 8 or 16 dots
		state_require_bool(machine, snes_ppu.layer[i].tile_size, "the snes ppu's tile size");
	}

	PPU_ITEM(oam.address_low);
	PPU_ITEM(oam.address_high);
	PPU_ITEM(oam.saved_address_low);
	PPU_ITEM(oam.saved_address_high);
	PPU_ITEM(oam.address);
	PPU_ITEM(oam.priority_rotation);
	PPU_ITEM(oam.next_charmap);
	PPU_ITEM(oam.next_size);
	PPU_ITEM(oam.size);
	PPU_ITEM(oam.next_name_select);
	PPU_ITEM(oam.name_select);
	PPU_ITEM(oam.first_sprite);
	PPU_ITEM(oam.flip);
	PPU_ITEM(oam.write_latch);

	PPU_ITEM(beam.latch_horz);
	PPU_ITEM(beam.latch_vert);
	PPU_ITEM(beam.current_horz);
	PPU_ITEM(beam.current_vert);
	PPU_ITEM(beam.last_visible_line);
	PPU_ITEM(beam.interlace_count);

	PPU_ITEM(mode7.repeat);
	PPU_ITEM(mode7.hflip);
	PPU_ITEM(mode7.vflip);
	PPU_ITEM(mode7.matrix_a);
	PPU_ITEM(mode7.matrix_b);
	PPU_ITEM(mode7.matrix_c);
	PPU_ITEM(mode7.matrix_d);
	PPU_ITEM(mode7.origin_x);
	PPU_ITEM(mode7.origin_y);
	PPU_ITEM(mode7.hor_offset);
	PPU_ITEM(mode7.ver_offset);
	PPU_ITEM(mode7.extbg);

	PPU_ITEM(mosaic_size);
	PPU_ITEM(clip_to_black);
	PPU_ITEM(prevent_color_math);
	PPU_ITEM(sub_add_mode);
	PPU_ITEM(bg3_priority_bit);
	PPU_ITEM(direct_color);
	PPU_ITEM(ppu_last_scroll);
	PPU_ITEM(mode7_last_scroll);
	PPU_ITEM(ppu1_open_bus);
	PPU_ITEM(ppu2_open_bus);
	PPU_ITEM(ppu1_version);
	PPU_ITEM(ppu2_version);
	PPU_ITEM(window1_left);
	PPU_ITEM(window1_right);
	PPU_ITEM(window2_left);
	PPU_ITEM(window2_right);
	PPU_ITEM(update_windows);
	PPU_ITEM(update_offsets);
	PPU_ITEM(update_oam_list);
	PPU_ITEM(mode);
	PPU_ITEM(interlace);
	PPU_ITEM(obj_interlace);
	PPU_ITEM(screen_brightness);
	PPU_ITEM(screen_disabled);
	PPU_ITEM(pseudo_hires);
	PPU_ITEM(color_modes);
	PPU_ITEM(stat77_flags);

	state_register_entry(machine, "globals", nullptr, 0, "snes_vram", snes_vram, 1, VRAM_SIZE, __FILE__, __LINE__);
	// 257 words, so that the fixed colour is saved along with the palette.
	state_register_entry(machine, "globals", nullptr, 0, "snes_cgram", snes_cgram, 2, 257, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "snes_oam", snes_oam, 2, 544, __FILE__, __LINE__);

	// the modes and window selections index tables; the interlace factors
	// and the last line size the screen
	state_require_index(machine, snes_ppu.mode, 8, "the snes ppu's mode");
	state_require_range(machine, snes_ppu.clip_to_black, 0, 3, "the snes ppu's clip to black");
	state_require_range(machine, snes_ppu.prevent_color_math, 0, 3, "the snes ppu's colour math window");
	state_require_range(machine, snes_ppu.interlace, 1, 2, "the snes ppu's interlace");
	state_require_range(machine, snes_ppu.obj_interlace, 1, 2, "the snes ppu's object interlace");
	state_require_index(machine, snes_ppu.mosaic_size, 16, "the snes ppu's mosaic size");
	state_require_range(machine, snes_ppu.beam.last_visible_line, 225, 240, "the snes ppu's last visible line");
}

#undef PPU_LAYER_ITEM
#undef PPU_ITEM

} // anonymous namespace

void ppu_video_start(running_machine *machine)
{
	// a machine starts from a clean PPU even when an earlier one ran in this process
	std::memset(&snes_ppu, 0, sizeof(snes_ppu));
	// Leftover line data and debug options are cleared as well, since these are globals that
	// outlive a machine.
	std::memset(ppu_scanlines, 0, sizeof(ppu_scanlines));
	std::memset(&ppu_debug, 0, sizeof(ppu_debug));
	snes_vram = resource_pool_alloc_array_clear<uint8_t>(machine, VRAM_SIZE, __FILE__, __LINE__);
	snes_cgram = resource_pool_alloc_array_clear<uint16_t>(machine, 257, __FILE__, __LINE__);
	snes_oam = resource_pool_alloc_array_clear<uint16_t>(machine, 544, __FILE__, __LINE__);

	// The clear above left all window masks at 0x00, which hides everything; this makes the first
	// displayed line build them from the registers.
	snes_ppu.update_windows = 1;
	snes_ppu.beam.latch_horz = snes_ppu.beam.latch_vert = 0;
	snes_ppu.beam.current_horz = snes_ppu.beam.current_vert = 0;
	snes_ppu.beam.last_visible_line = 240;
	snes_ppu.mode = 0;
	snes_ppu.interlace = snes_ppu.obj_interlace = 1;   // divisors of the object line until the reset
	snes_ppu.ppu1_version = 1;
	snes_ppu.ppu2_version = 3;
	// Maps a coordinate to the start of its mosaic block for each of the 16 sizes: with n = 3, x =
	// 6 gives 4. Mode 7 looks up both lines and columns here and masks the line to 0xfff to stay
	// inside the table.
	for (int n = 0; n < 16; n++)
		for (int x = 0; x < 4096; x++)
			snes_ppu.mosaic_lookup[n][x] = uint16_t((x / (n + 1)) * (n + 1));
	for (int i = 0; i < 544; i++)
		snes_oam[i] = 0xffff;

	// Kept as pointers so that the renderer need not search by tag on each line; the readers check
	// for null before using them.
	options_port = input_port_by_tag(machine, "OPTIONS");
	static const char *const debug_tags[4] = { "DEBUG1", "DEBUG2", "DEBUG3", "DEBUG4" };
	for (int i = 0; i < 4; i++)
		debug_ports[i] = input_port_by_tag(machine, debug_tags[i]);

	// Comes after the allocations because it registers the addresses of the three memories.
	register_ppu_state(machine);
}
