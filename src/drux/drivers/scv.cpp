// scv.cpp - the Super Cassette Vision: a uPD7801, a video chip with a text
// layer, two graphics modes on a 32 x 16 cell grid and 128 sprites, all in
// 5 KB of RAM in the CPU's space, cartridges of 8 KB to 128 KB banked into
// 0x8000-0xFF7F, and the uPD1771C for sound, whose acknowledge line is the
// CPU's interrupt 0. Interrupt 1 is held from line 0 to line 240.
//
//   0000-0FFF  BIOS            2000-3403  video RAM      3600  sound chip
//   8000-9FFF  bank0   A000-BFFF bank1   C000-DFFF bank2
//   E000-EFFF  bank3 (cartridge RAM when enabled)   F000-FF7F bank4   FF80-FFFF RAM
// Port A selects keyboard rows (a 0 bit each), port B reads them, port C:
// bit 0 pause (read), bit 3 the sound chip's PCM line, bits 5-6 banking.
#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/softlist.h"
#include "emu/cpu/upd7810/upd7810.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "drux/audio/upd1771.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>

namespace {

// Runs the console from one scv_state shared by the slot, port, timer and video code. Loading a
// cartridge or writing port C leads into scv_set_banks, which works out the five bank pointers
// afresh from the ROM size, the RAM size and the port C latch; the cartridge RAM write handlers
// obey the flag it leaves behind. Drawing keeps nothing between frames and takes grid, sprites and
// registers straight from VRAM. The slot's start routine has to fill the cartridge fields before
// banking is worked out, and machine start has to look up the devices before a port C write or the
// line timer uses them.
struct scv_state
{
	DRIVER_STATE_ALLOC(scv_state)

	uint8_t *vram;
	// Last value written to port A; scv_portb_r uses it to pick the key rows.
	uint8_t porta;
	// Last value written to port C. Banking is derived from it, so it is stored before
	// scv_set_banks runs.
	uint8_t portc;
	emu_timer *vb_timer;
	// Points into the "cart" region or a software list region; the state does not own it.
	uint8_t *cart_rom;
	// 0 stands for no cartridge and is banked like an 8 KB one.
	uint32_t cart_rom_size;
	uint8_t *cart_ram;
	// 0 whenever cart_ram is null.
	uint32_t cart_ram_size;
	// Set only by scv_set_banks; while it is 0, writes to 0xE000-0xFF7F are dropped.
	uint8_t cart_ram_enabled;
	running_device *maincpu, *upd1771c, *screen;
};

scv_state *state_of(running_machine *machine) { return static_cast<scv_state *>(machine->driver_data); }

// Indexed by the 4-bit colour codes in the video registers, the mode 3 cells and the sprite
// entries.
const uint32_t PALETTE[16] = { 0x00009b, 0x000000, 0x0000ff, 0xa100ff, 0x00ff00, 0xa0ff9d, 0x00ffff, 0x00a100,
	                           0xff0000, 0xffa100, 0xff00ff, 0xffa09f, 0xffff00, 0xa3a000, 0xa1a09d, 0xffffff };
// Second colour of a two-colour sprite, indexed by its first colour. This table serves sprites
// 96-127, the next one sprites 32-63. Entry 0 is not reached, since sprites of colour 0 are
// skipped.
const uint8_t LUT_BIT6[16] = { 0, 1, 8, 11, 2, 3, 10, 9, 4, 5, 12, 13, 6, 7, 14, 15 };
const uint8_t LUT_OTHER[16] = { 0, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 1, 1 };

// Lays the ROM over all five banks first and the RAM on top of it, so clearing the RAM bit brings
// the ROM back for the listed sizes. Called after each change to portc or to the cartridge fields.
void scv_set_banks(running_machine *machine)
{
	scv_state &state = *state_of(machine);
	uint8_t *r = state.cart_rom;
	uint32_t base[5];
	bool set = true;
	state.cart_ram_enabled = 0;
	switch (state.cart_rom_size)
	{
		case 0:
		// 8 KB repeats through the whole window. Bank3 is only 4 KB long, so bank4 continues it at
		// 0x1000 rather than starting at 0.
		case 0x2000: base[0] = base[1] = base[2] = base[3] = 0; base[4] = 0x1000; break;
		// 16 KB appears twice: 0x8000 and 0xC000 show its first half, 0xA000 and 0xE000 its
		// second.
		case 0x4000: base[0] = base[2] = 0; base[1] = base[3] = 0x2000; base[4] = 0x3000; break;
		case 0x8000:
		case 0x10000:
		case 0x20000:
		{
			uint32_t b = 0;
			// Port C picks a 32 KB page. With 64 KB, bit 5 is the page; with 128 KB, bits 5 and 6
			// move up to address bits 15 and 16, so 0x40 gives 0x10000 and 0x60 gives 0x18000. A
			// 32 KB ROM stays at page 0.
			if (state.cart_rom_size == 0x10000)
				b = (state.portc & 0x20) ? 0x8000 : 0;
			else if (state.cart_rom_size == 0x20000)
				b = (uint32_t(state.portc) << 10) & 0x18000;
			base[0] = b;
			base[1] = b + 0x2000;
			base[2] = b + 0x4000;
			base[3] = b + 0x6000;
			base[4] = b + 0x7000;
			break;
		}
		// Any other size leaves the bank pointers where they were.
		default: set = false; break;
	}
	if (set)
	{
		static const char *const BANKS[5] = { "bank0", "bank1", "bank2", "bank3", "bank4" };
		for (int i = 0; i < 5; i++)
			memory_set_bankptr(machine, BANKS[i], r + base[i]);
	}
	if (state.cart_ram == nullptr || state.cart_ram_size == 0)
		return;
	// A 128 KB ROM uses bit 5 for paging, so its RAM is switched by bit 6; the other sizes switch
	// RAM with bit 5.
	if (state.cart_rom_size == 0x20000)
	{
		if (state.portc & 0x40)
		{
			memory_set_bankptr(machine, "bank4", state.cart_ram);
			state.cart_ram_enabled = 1;
		}
	}
	else if (state.portc & 0x20)
	{
		// 4 KB of RAM covers bank4 only and bank3 goes on showing ROM. Larger RAM starts in bank3
		// and runs on into bank4.
		if (state.cart_ram_size == 0x1000)
			memory_set_bankptr(machine, "bank4", state.cart_ram);
		else
		{
			memory_set_bankptr(machine, "bank3", state.cart_ram);
			memory_set_bankptr(machine, "bank4", state.cart_ram + 0x1000);
		}
		state.cart_ram_enabled = 1;
	}
}

/* ----- handlers ----- */

void scv_cart_ram_w(address_space *space, offs_t offset, uint8_t data)
{
	// The offset counts from 0xE000. The size test keeps a write inside a RAM shorter than the 4
	// KB range.
	scv_state &state = *state_of(space->machine);
	if (state.cart_ram_enabled && offset < state.cart_ram_size)
		state.cart_ram[offset] = data;
}

void scv_cart_ram2_w(address_space *space, offs_t offset, uint8_t data)
{
	scv_state &state = *state_of(space->machine);
	if (!state.cart_ram_enabled)
		return;
	// The offset counts from 0xF000, which is 4 KB into a larger RAM. With 8 KB a write to 0xF010
	// lands at 0x1010, where bank4 reads it back; with 4 KB it lands at 0x0010.
	const uint32_t at = state.cart_ram_size > 0x1000 ? offset + 0x1000 : offset;
	if (at < state.cart_ram_size)
		state.cart_ram[at] = data;
}

void scv_porta_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->porta = data; }

// Rows are ANDed together because a pressed key reads 0. With porta at 0xFA, bits 0 and 2 are
// clear, so PA0 and PA2 are combined; with 0xFF no row is selected and the result is 0xFF.
uint8_t scv_portb_r(address_space *space, offs_t)
{
	const uint8_t porta = state_of(space->machine)->porta;
	static const char *const ROWS[8] = { "PA0", "PA1", "PA2", "PA3", "PA4", "PA5", "PA6", "PA7" };
	uint8_t r = 0xff;
	for (int i = 0; i < 8; i++)
		if ((porta & (1 << i)) == 0)
			r &= uint8_t(input_port_read(space->machine, ROWS[i]));
	return r;
}

uint8_t scv_portc_r(address_space *space, offs_t)
{
	// Only bit 0 is a live input; the other bits return what was last written.
	return (state_of(space->machine)->portc & 0xfe) | (input_port_read(space->machine, "PC0") & 1);
}

void scv_portc_w(address_space *space, offs_t, uint8_t data)
{
	scv_state &state = *state_of(space->machine);
	state.portc = data;
	// Reads state.portc, so the latch above must already hold the new value.
	scv_set_banks(space->machine);
	upd1771_pcm_w(state.upd1771c, data & 8);
}

void scv_upd1771_ack_w(running_device *device, int level)
{
	// The line follows the level and is held until the sound chip drops it, not pulsed.
	cpu_queue_input_line(state_of(device->machine)->maincpu, 0, level ? ASSERT_LINE : CLEAR_LINE);
}

// Runs once per line and arms itself for the next, so the chain ends if a call fails to re-arm.
void scv_vb_callback(running_machine *machine, void *, int32_t)
{
	const scv_state &state = *state_of(machine);
	const int v = video_screen_get_vpos(state.screen);
	if (v == 0)
		cpu_queue_input_line(state.maincpu, 1, ASSERT_LINE);
	else if (v == 240)
		cpu_queue_input_line(state.maincpu, 1, CLEAR_LINE);
	timer_arm_once(state.vb_timer, video_screen_get_time_until_pos(state.screen, (v + 1) % 262, 0), 0);
}

/* ----- machine ----- */

void machine_start_scv(running_machine *machine)
{
	scv_state &state = *state_of(machine);
	state.maincpu = machine_find_device(machine, "maincpu");
	state.upd1771c = machine_find_device(machine, "upd1771c");
	state.screen = machine_find_device(machine, "screen");
	// Only allocated here; machine_reset_scv arms it.
	state.vb_timer = timer_alloc(machine, scv_vb_callback, nullptr, __FILE__, __LINE__, "scv_vb_callback");
}

void machine_reset_scv(running_machine *machine)
{
	const scv_state &state = *state_of(machine);
	timer_arm_once(state.vb_timer, video_screen_get_time_until_pos(state.screen, 0, 0), 0);
}

// Sets up an empty slot. Size 0 still gives all five banks a valid pointer into the "cart" region,
// which is filled with 0xFF.
void scv_cart_start(running_device *device)
{
	running_machine *machine = device->machine;
	scv_state &state = *state_of(machine);
	state.porta = state.portc = 0;
	state.cart_rom = memory_region_base(machine, "cart");
	state.cart_rom_size = 0;
	state.cart_ram = nullptr;
	state.cart_ram_size = 0;
	scv_set_banks(machine);
}

// Returns 0 on success and 1 when the image can't be read; in that case the cartridge fields and
// banks keep their earlier values.
int scv_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	scv_state &state = *state_of(machine);
	if (image_software_entry(image) != nullptr)
	{
		// Software list data is used in place, not copied to the "cart" region. This is the only
		// path that can supply cartridge RAM.
		state.cart_rom = image_software_region_base(image, "rom");
		state.cart_rom_size = image_software_region_length(image, "rom");
		state.cart_ram = image_software_region_base(image, "ram");
		state.cart_ram_size = image_software_region_length(image, "ram");
		// An entry without a ROM part falls back to the empty-slot mapping.
		if (state.cart_rom == nullptr)
		{
			state.cart_rom = memory_region_base(machine, "cart");
			state.cart_rom_size = 0;
		}
		if (state.cart_ram == nullptr)
			state.cart_ram_size = 0;
	}
	else
	{
		uint8_t *region = memory_region_base(machine, "cart");
		uint32_t length = 0;
		// A plain file is read into the "cart" region and may not exceed its 128 KB. Its length
		// alone decides the banking.
		if (cartslot_read_image(image, region, memory_region_size(machine, "cart"), &length) != 0)
			return 1;
		state.cart_rom = region;
		state.cart_rom_size = length;
		state.cart_ram = nullptr;
		state.cart_ram_size = 0;
	}
	scv_set_banks(machine);
	return 0;
}

/* ----- video ----- */

void palette_init_scv(running_machine *machine, const uint8_t *)
{
	// The table holds no alpha, so each entry is made opaque here.
	for (uint32_t i = 0; i < 16; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u | PALETTE[i]);
}

// Clips every dot, so callers may pass coordinates outside the screen.
void plot(bitmap_t *bitmap, const rectangle *clip, int x, int y, uint16_t pen)
{
	if (x >= clip->min_x && x <= clip->max_x && y >= clip->min_y && y <= clip->max_y)
		*bitmap_addr16(bitmap, y, x) = pen;
}

void fill_line(bitmap_t *bitmap, const rectangle *clip, int x0, int y, int width, uint16_t pen)
{
	for (int x = x0; x < x0 + width; x++)
		plot(bitmap, clip, x, y, pen);
}

// The origin wraps at 256; dots past 255 from there are clipped.
void scv_draw_sprite(const uint8_t *vram, bitmap_t *bitmap, const rectangle *cliprect, int tile, int x, int y,
                     uint16_t colour, int left, int right, int top, int bottom, int clip)
{
	// A pattern is 32 bytes: eight groups of four bytes, each group covering two lines of 16 dots.
	// In each byte the high nibble is four dots of the upper line and the low nibble the four
	// below them. Clear bits draw nothing.
	const uint8_t *pattern = vram + tile * 32;
	// Clip counts skipped two-line groups: 3 starts drawing at y + 6, and 8 or more draws nothing.
	for (int g = clip; g < 8; g++)
	{
		if (!(g < 4 ? top : bottom))
			continue;
		for (int b = 0; b < 4; b++)
		{
			if (!(b < 2 ? left : right))
				continue;
			const uint8_t bits = pattern[g * 4 + b];
			const int dx = (x & 0xff) + 4 * b;
			for (int k = 0; k < 4; k++)
			{
				if (dx + k > 255)
					break;
				if (bits & (0x80 >> k))
					plot(bitmap, cliprect, dx + k, (y + 2 * g) & 0xff, colour);
				if (bits & (0x08 >> k))
					plot(bitmap, cliprect, dx + k, (y + 2 * g + 1) & 0xff, colour);
			}
		}
	}
}

uint32_t video_update_scv(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	const uint8_t *vram = state_of(screen->machine)->vram;
	// VRAM holds patterns from 0, the cell grid at 0x1000, 128 sprite entries of 4 bytes at 0x1200
	// and these four registers at 0x1400.
	const uint8_t reg0 = vram[0x1400], reg1 = vram[0x1401], reg2 = vram[0x1402], reg3 = vram[0x1403];
	const uint8_t *charrom = memory_region_base(screen->machine, "charrom");
	bitmap_fill_rect(bitmap, cliprect, reg1 & 0x0f);
	for (int r = 0; r < 16; r++)
		for (int c = 0; c < 32; c++)
		{
			const int y0 = 16 * r, x0 = 8 * c;
			const uint8_t d = vram[0x1000 + r * 32 + c];
			// Register 2 splits the grid, columns in steps of two. Bit 6 of register 0 picks the
			// side that may hold text and bit 7 whether text rows lie above or below the split.
			// With register 2 at 0x48 and both bits clear, text fills columns 0-15 of rows 0-3.
			const bool left = c < (reg2 & 0x0f) * 2;
			const bool text_capable = left ? (reg0 & 0x40) == 0 : (reg0 & 0x40) != 0;
			const bool text = text_capable && ((r < (reg2 >> 4)) != ((reg0 & 0x80) != 0));
			if (text)
			{
				const uint8_t *glyph = charrom + (d & 0x7f) * 8;
				for (int l = 0; l < 8; l++)
					for (int k = 0; k < 8; k++)
						plot(bitmap, cliprect, x0 + k, y0 + l, (glyph[l] & (0x80 >> k)) ? reg3 >> 4 : reg3 & 0x0f);
				// A glyph has only 8 lines, so the lower half of the 16-line cell gets the paper
				// colour.
				for (int l = 8; l < 16; l++)
					fill_line(bitmap, cliprect, x0, y0 + l, 8, reg3 & 0x0f);
				continue;
			}
			switch (reg0 & 3)
			{
				case 1:
					// Each bit is a 4 x 4 block, left then right, from the top down. For 0x90, bit
					// 7 fills the top left block and bit 4 the right block of the second row;
					// clear bits leave the background.
					for (int br = 0; br < 4; br++)
						for (int half = 0; half < 2; half++)
							if (d & (0x80 >> (br * 2 + half)))
								for (int l = 0; l < 4; l++)
									fill_line(bitmap, cliprect, x0 + 4 * half, y0 + 4 * br + l, 4, reg1 >> 4);
					break;
				case 3:
					// Two 8 x 8 blocks: the high nibble colours the upper one, the low nibble the
					// lower.
					for (int l = 0; l < 16; l++)
						fill_line(bitmap, cliprect, x0, y0 + l, 8, l < 8 ? d >> 4 : d & 0x0f);
					break;
				default: break;
			}
		}
	if ((reg0 & 0x10) == 0)
		return 0;
	// Later entries are drawn over earlier ones, so sprite 127 ends up on top.
	for (int i = 0; i < 128; i++)
	{
		const uint8_t *s = vram + 0x1200 + i * 4;
		int y = s[0] & 0xfe, dh = s[0] & 1;
		const uint16_t colour = s[1] & 0x0f;
		const int clip = s[1] >> 4;
		int x = s[2] & 0xfe, dw = s[2] & 1;
		const int tile = s[3] & 0x7f;
		// Colour 0 or a y of 0 hides the sprite.
		if (colour == 0 || y == 0)
			continue;
		int left = 1, right = 1, top = 1, bottom = 1;
		// Here the size bits choose a half instead of doubling. With dw set, the right half is
		// kept and moved 8 left: at x = 100 its dots 8-15 land on 100-107. Bit 6, which also stays
		// part of the tile number, does the same for height. dw and dh are cleared so that nothing
		// below doubles the sprite.
		if (s[3] & 0x80)
		{
			if (s[3] & 0x40)
			{
				if (dh == 0)
					bottom = 0;
				else
				{
					y -= 8;
					top = 0;
					dh = 0;
				}
			}
			if (dw == 0)
				right = 0;
			else
			{
				x -= 8;
				left = 0;
				dw = 0;
			}
		}
		if ((reg0 & 0x20) && (i & 0x20))
		{
			scv_draw_sprite(vram, bitmap, cliprect, tile, x, y, colour, left, right, top, bottom, clip);
			// In two-colour mode the size bits select a second pattern drawn over the first at the
			// same place. Tile 0x10 with only dw set is overlaid with tile 0x18.
			if (dw || dh)
				scv_draw_sprite(vram, bitmap, cliprect, (tile + dh + 8 * dw) & 0xff, x, y,
				                ((i & 0x40) ? LUT_BIT6 : LUT_OTHER)[colour], left, right, top, bottom, clip);
			continue;
		}
		scv_draw_sprite(vram, bitmap, cliprect, tile, x, y, colour, left, right, top, bottom, clip);
		// Both horizontal halves are passed as 1, since the half-size code above clears dw
		// whenever it masks one.
		if (dw)
			scv_draw_sprite(vram, bitmap, cliprect, tile + 8, x + 16, y, colour, 1, 1, top, bottom, clip);
		if (dh)
		{
			// The lower tile uses clip modulo 8, so a clip of 10 blanks the upper tile and takes 2
			// groups, 4 lines, off the top of this one.
			scv_draw_sprite(vram, bitmap, cliprect, tile + 1, x, y + 16, colour, left, right, 1, 1, clip & 7);
			if (dw)
				scv_draw_sprite(vram, bitmap, cliprect, tile + 9, x + 16, y + 16, colour, 1, 1, 1, 1, clip & 7);
		}
	}
	return 0;
}

const upd7810_interface scv_cpu_interface = { 0, nullptr };
// Routes the sound chip's acknowledge output to CPU interrupt 0.
const upd1771_interface scv_upd1771c_interface = { DEVCB_LINE(scv_upd1771_ack_w) };

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(scv_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x2000, 0x3403) AM_RAM AM_BASE_MEMBER(scv_state, vram)
	AM_RANGE(0x3600, 0x3600) AM_DEVWRITE("upd1771c", upd1771_w)
	AM_RANGE(0x8000, 0x9fff) AM_READ_BANK("bank0")
	AM_RANGE(0xa000, 0xbfff) AM_READ_BANK("bank1")
	AM_RANGE(0xc000, 0xdfff) AM_READ_BANK("bank2")
	AM_RANGE(0xe000, 0xefff) AM_READ_BANK("bank3") AM_WRITE(scv_cart_ram_w)
	AM_RANGE(0xf000, 0xff7f) AM_READ_BANK("bank4") AM_WRITE(scv_cart_ram2_w)
	AM_RANGE(0xff80, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(scv_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(UPD7810_PORTA, UPD7810_PORTA) AM_WRITE(scv_porta_w)
	AM_RANGE(UPD7810_PORTB, UPD7810_PORTB) AM_READ(scv_portb_r)
	AM_RANGE(UPD7810_PORTC, UPD7810_PORTC) AM_READWRITE(scv_portc_r, scv_portc_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define SCV_KEYS(tag, even, even_code, odd, odd_code) \
	PORT_START(tag) \
	PORT_BIT(0x3f, 0x3f, UNUSED) \
	PORT_BIT(0x40, 0x40, KEYPAD) PORT_NAME(even) PORT_CODE(KEYCODE(ITEM_ID_##even_code)) \
	PORT_BIT(0x80, 0x80, KEYPAD) PORT_NAME(odd) PORT_CODE(KEYCODE(ITEM_ID_##odd_code))

// clang-format off
INPUT_PORTS_START(scv)
	PORT_START("PA0")
	PORT_BIT(0x01, 0x01, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x04, 0x04, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x08, 0x08, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(2)
	PORT_BIT(0x10, 0x10, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(2)
	PORT_BIT(0x20, 0x20, BUTTON1) PORT_PLAYER(2)
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("PA1")
	PORT_BIT(0x01, 0x01, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x04, 0x04, BUTTON2) PORT_PLAYER(1)
	PORT_BIT(0x08, 0x08, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(2)
	PORT_BIT(0x10, 0x10, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(2)
	PORT_BIT(0x20, 0x20, BUTTON2) PORT_PLAYER(2)
	PORT_BIT(0xc0, 0xc0, UNUSED)
	SCV_KEYS("PA2", "0", 0_PAD, "1", 1_PAD)
	SCV_KEYS("PA3", "2", 2_PAD, "3", 3_PAD)
	SCV_KEYS("PA4", "4", 4_PAD, "5", 5_PAD)
	SCV_KEYS("PA5", "6", 6_PAD, "7", 7_PAD)
	SCV_KEYS("PA6", "8", 8_PAD, "9", 9_PAD)
	SCV_KEYS("PA7", "Cl", MINUS_PAD, "En", PLUS_PAD)
	PORT_START("PC0")
	PORT_BIT(0x01, 0x01, KEYPAD) PORT_NAME(DEF_STR(Pause)) PORT_CODE(KEYCODE(ITEM_ID_O))
	PORT_BIT(0xfe, 0xfe, UNUSED)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

// 128 characters of 8 x 8 dots, one plane, 8 bytes each.
static const gfx_layout scv_charlayout = { 8, 8, 128, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                       { 0, 8, 16, 24, 32, 40, 48, 56 }, 64, nullptr, nullptr };

// One plane takes two pens, so 8 colour sets span the 16 palette entries. video_update_scv reads
// the character ROM itself and does not draw through this.
static const gfx_decode_entry scv_gfxdecode[] = { { "charrom", 0, &scv_charlayout, 0, 8, 0, 0 },
	                                              { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// Times are in attoseconds. The blanking time is the share of the period taken by lines outside
// the visible area: 22 of 262 lines in 16.688 ms gives 1.401 ms. Changing a line count therefore
// means recomputing the times too.
#define SCV_CONFIG(name, clock, lines, visible_lines, period_as, vblank_as) \
	MCONFIG_START(name) \
		MCONFIG_DRIVER_DATA(scv_state::alloc) \
		MCONFIG_CPU_ADD("maincpu", upd7801_get_info, clock) \
		MCONFIG_DEVICE_CONFIG(scv_cpu_interface) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, scv_mem) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, scv_io) \
		MCONFIG_MACHINE_START(machine_start_scv) \
		MCONFIG_MACHINE_RESET(machine_reset_scv) \
		MCONFIG_SCREEN_ADD("screen", RASTER) \
		MCONFIG_SCREEN_REFRESH_PERIOD(period_as) \
		MCONFIG_SCREEN_VBLANK_TIME(vblank_as) \
		MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
		MCONFIG_SCREEN_SIZE(456, lines) \
		MCONFIG_SCREEN_VISIBLE_AREA(17, 208, 0, visible_lines - 1) \
		MCONFIG_GFXDECODE(scv_gfxdecode) \
		MCONFIG_PALETTE_LENGTH(16) \
		MCONFIG_PALETTE_INIT(palette_init_scv) \
		MCONFIG_VIDEO_UPDATE(video_update_scv) \
		MCONFIG_SPEAKER_STANDARD_MONO("mono") \
		MCONFIG_SOUND_ADD("upd1771c", SOUND_UPD1771C, 6000000) \
		MCONFIG_SOUND_CONFIG(scv_upd1771c_interface) \
		MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0) \
		MCONFIG_CARTSLOT_ADD("cart") \
		MCONFIG_CARTSLOT_EXTENSION_LIST("bin") \
		MCONFIG_CARTSLOT_NOT_MANDATORY \
		MCONFIG_CARTSLOT_INTERFACE("scv_cart") \
		MCONFIG_CARTSLOT_START(scv_cart_start) \
		MCONFIG_CARTSLOT_LOAD(scv_cart_load) \
		MCONFIG_SOFTWARE_LIST_ADD(0, "scv") \
	MCONFIG_END

// clang-format off
SCV_CONFIG(scv_machine_config, 4000000, 262, 240, 16688154500000000LL, 1401295000000000LL)
SCV_CONFIG(scv_pal_machine_config, 3780000, 342, 256, 23276417900000000LL, 5853134000000000LL)
// clang-format on

/* ----- ROM set ----- */

ROM_START(scv)
	ROM_REGION(0x1000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("upd7801g.s01", 0x0000, 0x1000, CRC(7ac06182))
	ROM_REGION(0x400, "charrom", ROMREGION_ERASEFF)
	ROM_LOAD("epochtv.chr", 0x0000, 0x0400, BAD_DUMP CRC(db521533))
	ROM_REGION(0x20000, "cart", ROMREGION_ERASEFF)
ROM_END

/* ----- system records ----- */

extern const game_driver driver_scv;
const game_driver driver_scv = { "src/drux/drivers/scv.cpp", "0", "scv", "Super Cassette Vision", "1984", "Epoch",
	                             scv_machine_config, INPUT_PORTS_NAME(scv), nullptr, ROM_NAME(scv), "0",
	                             GAME_IMPERFECT_SOUND };
// A const object is local to its file in C++ unless declared extern first, so without this line
// other files could not link to the record.
extern const game_driver driver_scv_pal;
// Names "scv" as its parent and shares its ROM set and inputs; only the machine configuration
// differs in substance.
const game_driver driver_scv_pal = { "src/drux/drivers/scv.cpp", "scv", "scv_pal", "Super Cassette Vision (PAL)",
	                                 "198?", "Yeno", scv_pal_machine_config, INPUT_PORTS_NAME(scv), nullptr,
	                                 ROM_NAME(scv), "0", GAME_IMPERFECT_SOUND };
