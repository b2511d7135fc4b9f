// amstrad.cpp - the CPC family's gate array, RAM and ROM banking, the 300 Hz
// interrupt, the start and reset of each model, and the I/O decoding with
// the PPI, keyboard, sound chip, tape, printer and floppy glue.
//
// The 64 KB are eight 8 KB windows: window n reads "bank<n+1>" and writes
// "bank<n+9>", so ROM can shadow RAM for reads while writes reach RAM.
#include "drux/drivers/amstrad.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/upd765.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/mc146818.h"
#include "emu/sound/ay8910.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

#include <cstring>

namespace {

// Indexed by the top three address bits: 0xA123 >> 13 is 5, so that address reads through "bank6"
// and writes through "bank14".
const char *const read_banks[8] = { "bank1", "bank2", "bank3", "bank4", "bank5", "bank6", "bank7", "bank8" };
const char *const write_banks[8] = { "bank9", "bank10", "bank11", "bank12", "bank13", "bank14", "bank15", "bank16" };

// The 16 KB block each slot sees in RAM configurations 0-7.
const uint8_t ram_configs[8][4] = {
	{ 0, 1, 2, 3 }, { 0, 1, 2, 7 }, { 4, 5, 6, 7 }, { 0, 3, 2, 7 },
	{ 0, 4, 2, 3 }, { 0, 5, 2, 3 }, { 0, 6, 2, 3 }, { 0, 7, 2, 3 },
};

/* ----- Z80 timing: the gate array stretches every instruction to a multiple of 4 T-states ----- */

// clang-format off
const uint8_t cc_op[256] = {
	/*       0   1   2   3   4   5   6   7   8   9   A   B   C   D   E   F */
	/* 0 */  4, 12,  8,  8,  4,  4,  8,  4,  4, 12,  8,  8,  4,  4,  8,  4,
	/* 1 */ 12, 12,  8,  8,  4,  4,  8,  4, 12, 12,  8,  8,  4,  4,  8,  4,
	/* 2 */  8, 12, 20,  8,  4,  4,  8,  4,  8, 12, 20,  8,  4,  4,  8,  4,
	/* 3 */  8, 12, 16,  8, 12, 12, 12,  4,  8, 12, 16,  8,  4,  4,  8,  4,
	/* 4 */  4,  4,  4,  4,  4,  4,  8,  4,  4,  4,  4,  4,  4,  4,  8,  4,
	/* 5 */  4,  4,  4,  4,  4,  4,  8,  4,  4,  4,  4,  4,  4,  4,  8,  4,
	/* 6 */  4,  4,  4,  4,  4,  4,  8,  4,  4,  4,  4,  4,  4,  4,  8,  4,
	/* 7 */  8,  8,  8,  8,  8,  8,  4,  8,  4,  4,  4,  4,  4,  4,  8,  4,
	/* 8 */  4,  4,  4,  4,  4,  4,  8,  4,  4,  4,  4,  4,  4,  4,  8,  4,
	/* 9 */  4,  4,  4,  4,  4,  4,  8,  4,  4,  4,  4,  4,  4,  4,  8,  4,
	/* A */  4,  4,  4,  4,  4,  4,  8,  4,  4,  4,  4,  4,  4,  4,  8,  4,
	/* B */  4,  4,  4,  4,  4,  4,  8,  4,  4,  4,  4,  4,  4,  4,  8,  4,
	/* C */  8, 12, 12, 12, 12, 16,  8, 16,  8, 12, 12,  4, 12, 20,  8, 16,
	/* D */  8, 12, 12, 12, 12, 16,  8, 16,  8,  4, 12, 12, 12,  4,  8, 16,
	/* E */  8, 12, 12, 24, 12, 16,  8, 16,  8,  4, 12,  4, 12,  4,  8, 16,
	/* F */  8, 12, 12,  4, 12, 16,  8, 16,  8,  8, 12,  4, 12,  4,  8, 16,
};
// clang-format on

struct cycle_tables
{
	// One base count per opcode byte after the CB, ED, DD/FD and DD/FD CB prefixes. ex holds what
	// a taken branch or a repeat adds to the base.
	uint8_t cb[256], ed[256], xy[256], xycb[256], ex[256];
};

// Builds the prefixed tables from opcode patterns instead of listing 256 values for each. The
// struct starts zeroed, so an opcode that gets no ex entry costs nothing extra.
cycle_tables make_cycle_tables()
{
	cycle_tables t{};
	for (int i = 0; i < 256; i++)
	{
		// The high and low opcode nibbles. Columns 6 and 14 hold the (HL) operand in the CB page
		// and in the 8-bit load and arithmetic rows: CB 46 is row 4, column 6, so BIT 0,(HL) gets
		// 8.
		const int row = i >> 4, col = i & 15;
		// CB: (HL) operands take 12, BIT n,(HL) 8
		t.cb[i] = (col == 6 || col == 14) ? ((row >= 4 && row <= 7) ? 8 : 12) : 4;
		// DD/FD CB: rows 4-7 are BIT
		t.xycb[i] = (row >= 4 && row <= 7) ? 16 : 20;
		// DD/FD: the base table with (IX+d) forms longer
		uint8_t xy = cc_op[i];
		// INC, DEC and LD n on memory (0x34-0x36) take the displacement too, so 12 becomes 20.
		if (i >= 0x34 && i <= 0x36)
			xy = 20;
		// Loads from and arithmetic on (HL) turn into (IX+d) forms, from 8 to 16.
		if (((row >= 4 && row <= 6) || (row >= 8 && row <= 11)) && (col == 6 || col == 14))
			xy = 16;
		// Row 7 is mostly stores to memory, plus the load 0x7E. Column 6 is left out because 0x76
		// is HALT and has no operand.
		if (row == 7 && (col <= 5 || col == 7 || col == 14))
			xy = 16;
		t.xy[i] = xy;
		// Default for ED opcodes that neither pattern below covers. The loop after this one
		// overwrites rows 4-7 and A-B.
		t.ed[i] = 4;
	}
	// Rows 4-7 share one column pattern, and rows A and B another. The few opcodes that break the
	// first pattern are patched after the loop.
	static const uint8_t ed45[16] = { 12, 12, 12, 20, 4, 12, 4, 8, 12, 12, 12, 20, 4, 12, 4, 8 };
	static const uint8_t edab[16] = { 16, 12, 16, 16, 4, 4, 4, 4, 16, 12, 16, 16, 4, 4, 4, 4 };
	for (int col = 0; col < 16; col++)
	{
		t.ed[0x40 + col] = t.ed[0x50 + col] = t.ed[0x60 + col] = t.ed[0x70 + col] = ed45[col];
		t.ed[0xa0 + col] = t.ed[0xb0 + col] = edab[col];
	}
	// RRD and RLD do more than the LD I/R forms sharing their columns in rows 4 and 5, and 0x77
	// and 0x7F do nothing. These lines must follow the loop, which has just written 8 into all
	// four.
	t.ed[0x67] = t.ed[0x6f] = 16;
	t.ed[0x77] = t.ed[0x7f] = 4;
	// extra cycles of taken branches and repeats
	for (int i : { 0x10, 0x20, 0x28, 0x30, 0x38 })
		t.ex[i] = 4;
	// Extra for the repeating block instructions, the same for the incrementing (B0-B3) and
	// decrementing (B8-BB) forms. A CPIR that repeats takes 12 + 8 = 20.
	static const uint8_t rep[4] = { 4, 8, 4, 4 };
	for (int k = 0; k < 4; k++)
		t.ex[0xb0 + k] = t.ex[0xb8 + k] = rep[k];
	// Conditional RET (columns 0 and 8) and CALL (4 and C). A taken CALL Z costs 12 + 8 = 20, and
	// an untaken one just the 12.
	for (int row = 0xc0; row <= 0xf0; row += 0x10)
		for (int col : { 0x0, 0x4, 0x8, 0xc })
			t.ex[row + col] = 8;
	return t;
}

// Namespace scope keeps these arrays alive for the whole run, so the pointers handed to
// z80_set_cycle_tables stay valid.
const cycle_tables cc = make_cycle_tables();

/* ----- helpers ----- */

void set_read_slot(running_machine *machine, int window, uint8_t *base)
{
	// A null base leaves both windows showing what they showed before. The window must be even,
	// since a 16 KB slot is two neighbouring windows: slot 3 is windows 6 and 7.
	if (base == nullptr)
		return;
	memory_set_bankptr(machine, read_banks[window], base);
	memory_set_bankptr(machine, read_banks[window + 1], base + 0x2000);
}

// The write half of a slot. There is no null test here, so the base must point at 16 KB of real
// memory.
void set_write_slot(running_machine *machine, int window, uint8_t *base)
{
	memory_set_bankptr(machine, write_banks[window], base);
	memory_set_bankptr(machine, write_banks[window + 1], base + 0x2000);
}

// EXTEND bit 2 puts the Aleste's own mapper in charge of ports with A15 clear and of the RAM that
// the slots show.
bool mapper_mode(const amstrad_state *s) { return s->system_type == SYSTEM_ALESTE && (s->extend & 0x04); }
bool is_plus(const amstrad_state *s) { return s->system_type == SYSTEM_PLUS || s->system_type == SYSTEM_GX4000; }
// w[] follows the RAM configuration, while r[] also takes the Aleste mapper's choices. Keeping
// them apart means that leaving mapper mode brings the configured blocks back at the next rethink.
uint8_t *slot(const amstrad_state *s, int n) { return mapper_mode(s) ? s->r[n] : s->w[n]; }

// Draws the picture down to the beam's current line. Callers run it before changing colours or
// CRTC registers, so that lines already passed keep their old look.
void update_screen(amstrad_state *s)
{
	if (s->screen != nullptr)
		video_screen_update_partial(s->screen, video_screen_get_vpos(s->screen));
}

void set_int(amstrad_state *s, int state)
{
	// int_line mirrors the request that goes through the CPU's input queue. amstrad_cpc_irq_ack
	// clears both again.
	s->int_line = state;
	cpu_queue_input_line(s->maincpu, 0, state ? ASSERT_LINE : CLEAR_LINE);
}

// Picks the row routine from mode bits 0-1 and the model. It runs on a mode write, so a change of
// EXTEND bit 1 alone shows after the next such write.
void choose_renderer(amstrad_state *s)
{
	static const amstrad_row_func plus[4] = { amstrad_plus_update_row_mode0, amstrad_plus_update_row_mode1,
		                                      amstrad_plus_update_row_mode2, amstrad_plus_update_row_mode3 };
	// With EXTEND bit 1 set, mode 0 draws with the CPC's mode 2 routine and modes 2 and 3 become
	// the 4- and 16-colour high-resolution ones.
	static const amstrad_row_func aleste[4] = { amstrad_cpc_update_row_mode2, amstrad_cpc_update_row_mode1,
		                                        aleste_update_row_hires4, aleste_update_row_hires16 };
	static const amstrad_row_func cpc[4] = { amstrad_cpc_update_row_mode0, amstrad_cpc_update_row_mode1,
		                                     amstrad_cpc_update_row_mode2, amstrad_cpc_update_row_mode3 };
	const int mode = s->mode_rom & 3;
	if (is_plus(s))
		s->renderer = plus[mode];
	else if (s->system_type == SYSTEM_ALESTE && (s->extend & 0x02))
		s->renderer = aleste[mode];
	else
		s->renderer = cpc[mode];
}

// Caches the devices, memory regions and key rows in the state. Both start paths call it first,
// because ram_block and the ROM pointers are worked out from what it finds.
void find_devices(running_machine *machine)
{
	amstrad_state *s = amstrad_get_state(machine);
	s->maincpu = machine_find_device(machine, "maincpu");
	s->crtc = machine_find_device(machine, "mc6845");
	s->ppi = machine_find_device(machine, "ppi8255");
	s->ay = machine_find_device(machine, "ay");
	s->cassette = machine_find_device(machine, "cassette");
	s->centronics = machine_find_device(machine, "centronics");
	s->fdc = machine_find_device(machine, "upd765");
	s->screen = machine_find_device(machine, "screen");
	s->maincpu_region = memory_region_base(machine, "maincpu");
	s->maincpu_size = memory_region_size(machine, "maincpu");
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	s->ram = druxram_get_ptr(ram);
	s->ram_size = druxram_get_size(ram);
	// Room for the longest tag, "keyboard_row_10", which needs 16 bytes with its terminator.
	char tag[20];
	for (int i = 0; i < 11; i++)
	{
		snprintf(tag, sizeof(tag), "keyboard_row_%d", i);
		s->rows[i] = input_port_by_tag(machine, tag);
	}
}

// RAM block b (16 KB), wrapped into the RAM there is.
uint8_t *ram_block(const amstrad_state *s, int b)
{
	// With 64 KB there are 4 blocks, so block 7 wraps to block 3. With less than one block of RAM
	// the test avoids a division by zero and gives block 0.
	const uint32_t blocks = s->ram_size / 0x4000;
	return s->ram + 0x4000 * (blocks ? uint32_t(b) % blocks : 0);
}

// Start of the models without an ASIC. find_devices has to come first, as the Multiface test needs
// maincpu_size and the slots need the RAM pointer.
void common_start(running_machine *machine, int type)
{
	find_devices(machine);
	amstrad_state *s = amstrad_get_state(machine);
	s->system_type = type;
	s->multiface_flags = MULTIFACE_STOP_BUTTON_PRESSED;
	// the Multiface ROM sits at 0x1C000; the 464 and 664 regions end there
	s->multiface_ram = s->maincpu_size >= 0x1e000 ? resource_pool_alloc_array_clear<uint8_t>(machine, 0x2000, __FILE__, __LINE__) : nullptr;
	for (int n = 0; n < 4; n++)
		s->r[n] = s->w[n] = ram_block(s, n);
	// The lower ROM lies at 0x10000 in the region, so 0x0000-0x3FFF reads ROM from the beginning.
	memory_set_bankptr(machine, "bank1", s->maincpu_region + 0x10000);
	memory_set_bankptr(machine, "bank2", s->maincpu_region + 0x12000);
}

// Moves link bits 0-2 to port B bits 1-3 and keeps bit 4 where it is: links 0x17 give 0x1E.
// amstrad_ppi_port_b_r adds the live signals around them.
void links_to_ppi_b(running_machine *machine)
{
	amstrad_state *s = amstrad_get_state(machine);
	const int links = int(input_port_read(machine, "solder_links"));
	s->ppi_b_latch = uint8_t(((links & 7) << 1) | (links & 0x10));
}

// ROM numbers with nothing of their own show the ROM at offset all. The disc ROM then replaces one
// entry; a negative disc_entry leaves it out.
void fill_upper_roms(amstrad_state *s, uint32_t all, int disc_entry, uint32_t disc)
{
	for (int i = 0; i < 256; i++)
		s->upper_rom_table[i] = s->maincpu_region + all;
	if (disc_entry >= 0)
		s->upper_rom_table[disc_entry] = s->maincpu_region + disc;
}

// Clears the latches between the CPU and the peripherals. The mode, RAM configuration, EXTEND byte
// and line counter belong to amstrad_common_init, and the link bits are set later in the reset.
void reset_glue(amstrad_state *s)
{
	s->pen_selected = 0;
	s->upper_rom = 0;
	s->vsync_delay = 0;
	s->vsync_level = s->hsync_level = 0;
	s->int_line = 0;
	s->ppi_a_latch = s->psg_read = s->psg_reg = 0;
	s->ppi_c = s->ppi_c_prev = 0;
	s->psg_function = s->kbd_row = s->rtc_function = 0;
	s->printer_bit7 = 0;
	s->crtc_reg = 0;
	s->fdc_int = 0;
	memset(s->mapper, 0, sizeof(s->mapper));
}

// The Aleste's mapper: a write to a port with A15 clear, decoded on the byte.
void aleste_mapper_w(running_machine *machine, offs_t port, uint8_t d)
{
	amstrad_state *s = amstrad_get_state(machine);
	switch (d >> 6)
	{
		case 1:
			// The mapper's 6-bit colours are stored from 32 up, clear of the gate array's values
			// 0-31.
			s->pen_table[s->pen_selected] = uint16_t((d & 0x3f) + 32);
			break;
		case 3:
		{
			// A8-A9 choose the slot and the low five bits the 16 KB page. Writing 0xC5 to port
			// 0x7E00 puts page 5, RAM offset 0x14000, at 0x8000; with 64 KB of RAM the offset
			// wraps to 0x4000.
			const int n = (port >> 8) & 3;
			const int page = d & 0x1f;
			uint8_t *base = s->ram + ((0x4000u * page) % (s->ram_size ? s->ram_size : 0x4000));
			set_read_slot(machine, 2 * n, base);
			set_write_slot(machine, 2 * n, base);
			// w[n] is left alone on purpose of the split that slot() relies on: it still holds the
			// configured block.
			s->r[n] = base;
			// Kept so that amstrad_cpc_io_r can return the byte when the same port is read.
			s->mapper[n] = d;
			logerror("RAM: RAM location 0x%06x (page %02x) mapped to 0x%04x\n", 0x4000 * page, page, 0x4000 * n);
			break;
		}
		// Pen selection and the mode byte mean the same as on a CPC.
		default:
			amstrad_gate_array_w(machine, d);
			break;
	}
}

} // namespace

/* ----- gate array and banking ----- */

void amstrad_gate_array_w(running_machine *machine, uint8_t d)
{
	amstrad_state *s = amstrad_get_state(machine);
	// The top two bits are the command: pen select, pen colour, mode and ROM enables, RAM
	// configuration.
	switch (d >> 6)
	{
		case 0:
			// Bit 4 selects the border, kept as pen 16, and the low four bits are then ignored.
			s->pen_selected = (d & 0x10) ? 16 : (d & 0x0f);
			break;
		case 1:
			update_screen(s);
			s->pen_table[s->pen_selected] = d & 0x1f;
			if (is_plus(s) && s->asic.ram != nullptr)
			{
				// A Plus also keeps the colour in ASIC RAM, cut to 4 bits a component: 0xFF8000 is
				// stored as 0xF0, 0x08. Pen 16 lands at 0x2420, the ASIC's border entry, with no
				// special case.
				const uint32_t rgb = amstrad_cpc_colours[d & 0x1f];
				const int r = (rgb >> 16) & 0xff, g = (rgb >> 8) & 0xff, b = rgb & 0xff;
				s->asic.ram[0x2400 + 2 * s->pen_selected] = uint8_t(((r >> 4) << 4) | (b >> 4));
				s->asic.ram[0x2401 + 2 * s->pen_selected] = uint8_t(g >> 4);
			}
			break;
		case 2:
			// On an unlocked ASIC, bit 5 makes this a write to rmr2, which places the cartridge
			// page; mode_rom then keeps its value.
			if (is_plus(s) && !s->asic.locked && (d & 0x20))
				amstrad_plus_rmr2_w(machine, d);
			else
				s->mode_rom = d;
			// Bit 4 restarts the 52-line count and withdraws a waiting interrupt.
			if (s->mode_rom & 0x10)
			{
				s->line_counter = 0;
				set_int(s, 0);
			}
			amstrad_set_lower_rom(machine);
			amstrad_set_upper_rom(machine);
			// The lines so far are drawn before choose_renderer swaps the row routine, so a mode
			// change in mid-frame affects the lines below it.
			update_screen(s);
			choose_renderer(s);
			break;
		case 3:
			// Just recorded. The port handler calls amstrad_apply_ram_config and
			// amstrad_rethink_memory afterwards to make it visible.
			s->ram_config = d;
			break;
	}
}

void amstrad_apply_ram_config(running_machine *machine)
{
	amstrad_state *s = amstrad_get_state(machine);
	// With bit 5 set, the slots keep their present blocks.
	if (s->ram_config & 0x20)
		return;
	// Byte 0xC4 is configuration 4: slot 1 sees block 4 while the others stay at 0, 2 and 3. This
	// changes pointers alone; the windows move when the memory is rethought.
	const uint8_t *blocks = ram_configs[s->ram_config & 7];
	for (int n = 0; n < 4; n++)
		s->r[n] = s->w[n] = ram_block(s, blocks[n]);
}

void amstrad_set_lower_rom(running_machine *machine)
{
	amstrad_state *s = amstrad_get_state(machine);
	if (is_plus(s))
	{
		amstrad_plus_set_lower_rom(machine);
		return;
	}
	// The ROM enables are active low: bit 2 clear shows the lower ROM, and bit 2 set shows the
	// slot's RAM.
	if (!(s->mode_rom & 0x04))
		set_read_slot(machine, 0, s->maincpu_region + 0x10000);
	else
		set_read_slot(machine, 0, slot(s, 0));
}

void amstrad_set_upper_rom(running_machine *machine)
{
	amstrad_state *s = amstrad_get_state(machine);
	// Bit 3 clear shows the ROM last selected through a port with A13 clear.
	if (!(s->mode_rom & 0x08))
		set_read_slot(machine, 6, s->upper_rom_table[s->upper_rom & 0xff]);
	else
		set_read_slot(machine, 6, slot(s, 3));
}

// Rebuilds the whole map from the ROM enables, the selected ROM and the slot pointers. Call it
// after changing r[] or w[], which have no effect by themselves.
void amstrad_rethink_memory(running_machine *machine)
{
	amstrad_state *s = amstrad_get_state(machine);
	amstrad_set_lower_rom(machine);
	if (is_plus(s) && !s->asic.locked)
		amstrad_set_lower_rom(machine);
	else
	{
		// Skipped on an unlocked Plus: amstrad_plus_set_lower_rom sets these windows itself and
		// may have put a cartridge page there, which RAM would cover.
		set_read_slot(machine, 2, slot(s, 1));
		set_read_slot(machine, 4, slot(s, 2));
	}
	amstrad_set_upper_rom(machine);
	// Writes go to the slot's RAM even where a ROM is showing for reads.
	for (int n = 0; n < 4; n++)
		set_write_slot(machine, 2 * n, slot(s, n));
	// Comes last, so that the Multiface works on a finished map.
	if (s->multiface_ram != nullptr && (input_port_read(machine, "multiface") & 1))
		multiface_rethink_memory(machine);
}

/* ----- interrupts ----- */

void amstrad_cpc_hsync_changed(running_device *device, int state)
{
	amstrad_state *s = amstrad_get_state(device->machine);
	if (!state)
	{
		s->hsync_level = 0;
		return;
	}
	// Counts scan lines on the rising edge of HSYNC. An interrupt every 52 lines gives six in a
	// 312-line frame, or 300 a second at 50 Hz.
	s->line_counter++;
	// On the second HSYNC after VSYNC begins, the count restarts to stay in step with the frame.
	// It interrupts first if 32 or more lines have gone by: 40 interrupts, 10 does not.
	if (s->vsync_delay != 0 && --s->vsync_delay == 0)
	{
		if (s->line_counter >= 32)
			set_int(s, 1);
		s->line_counter = 0;
	}
	else if (s->line_counter > 51)
	{
		s->line_counter = 0;
		set_int(s, 1);
	}
	s->hsync_level = 1;
}

void amstrad_vsync_changed(running_device *device, int state)
{
	amstrad_state *s = amstrad_get_state(device->machine);
	// Reacts to the rising edge alone, so repeated calls with VSYNC high cannot restart the delay.
	if (state && !s->vsync_level)
		s->vsync_delay = 2;
	s->vsync_level = state != 0;
}

int32_t amstrad_cpc_irq_ack(running_device *device, int32_t line)
{
	amstrad_state *s = amstrad_get_state(device->machine);
	if (is_plus(s) && !s->asic.locked)
		return amstrad_plus_irq_ack(device, line);
	// the line drops at once, so the handler's EI cannot take it again
	s->int_line = 0;
	// Clears the line in the CPU core and in its input record directly, instead of queueing the
	// change as set_int does.
	cpu_write_register(device, CPUINFO_INPUT_STATE + 0, CLEAR_LINE);
	cpu_get_class_data(device)->input[0].curstate = CLEAR_LINE;
	// Dropping bit 5 keeps the 52-line count from interrupting again too soon: 40 becomes 8, and
	// the largest value left, 31, is still 21 lines short of 52.
	s->line_counter &= 0x1f;
	return 0xff;
}

/* ----- start and reset ----- */

void amstrad_common_init(running_machine *machine)
{
	// The part of a reset that the models share. It needs the pointers that the machine start
	// found, and leaves the CPU reset with the lower ROM at address 0.
	amstrad_state *s = amstrad_get_state(machine);
	s->extend = 0;
	s->mode_rom = 0;
	s->ram_config = 0;
	s->line_counter = 2;
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	// Covers the full 64 KB with banks again, which also removes ASIC handlers a Plus had at
	// 0x4000-0x7FFF before the reset.
	for (int n = 0; n < 8; n++)
		memory_install_bank(space, 0x2000 * n, 0x2000 * n + 0x1fff, 0, 0, read_banks[n], write_banks[n]);
	// the windows point somewhere before the first gate-array write
	for (int n = 0; n < 4; n++)
	{
		set_read_slot(machine, 2 * n, s->w[n]);
		set_write_slot(machine, 2 * n, s->w[n]);
	}
	// After the loop, which has just pointed this slot at RAM: the Z80 starts at address 0 and
	// must find ROM there.
	set_read_slot(machine, 0, s->maincpu_region + 0x10000);
	device_call_reset(s->maincpu);
	cpu_configure_line_vector(s->maincpu, 0, is_plus(s) ? 0 : 0xff);
	z80_set_cycle_tables(s->maincpu, cc_op, cc.cb, cc.ed, cc.xy, cc.xycb, cc.ex);
	cpu_set_irq_ack_callback(s->maincpu, amstrad_cpc_irq_ack);
}

void amstrad_cpc_machine_start(running_machine *machine) { common_start(machine, SYSTEM_CPC); }
void kccomp_machine_start(running_machine *machine) { common_start(machine, SYSTEM_CPC); }
void aleste_machine_start(running_machine *machine) { common_start(machine, SYSTEM_ALESTE); }

// The Plus start has no Multiface, so the null pointer keeps that code off, and it takes the
// ASIC's 16 KB from "user1". The ROM windows wait for the reset.
static void plus_start(running_machine *machine, int type)
{
	find_devices(machine);
	amstrad_state *s = amstrad_get_state(machine);
	s->system_type = type;
	s->multiface_ram = nullptr;
	s->multiface_flags = MULTIFACE_STOP_BUTTON_PRESSED;
	s->asic.ram = memory_region_base(machine, "user1");
	for (int n = 0; n < 4; n++)
		s->r[n] = s->w[n] = ram_block(s, n);
}

void amstrad_plus_machine_start(running_machine *machine) { plus_start(machine, SYSTEM_PLUS); }
void gx4000_machine_start(running_machine *machine) { plus_start(machine, SYSTEM_GX4000); }

static void cpc_reset(running_machine *machine, int kc)
{
	amstrad_state *s = amstrad_get_state(machine);
	reset_glue(s);
	amstrad_common_init(machine);
	// 0x89 selects mode 1 with the lower ROM on and the upper ROM off, and 0xC0 selects RAM
	// configuration 0. Both must follow amstrad_common_init, which zeroes those fields.
	amstrad_gate_array_w(machine, 0x89);
	amstrad_gate_array_w(machine, 0xc0);
	if (s->multiface_ram == nullptr && (input_port_read(machine, "multiface") & 1))
		logerror("Multiface Two: this machine has no Multiface ROM; the interface stays off\n");
	// The KC compact has fixed port B bits in place of links; 0x1A is what links of 0x15 would
	// give.
	if (kc)
		s->ppi_b_latch = 0x1a;
	else
	{
		links_to_ppi_b(machine);
		s->multiface_flags = (s->multiface_flags & ~(MULTIFACE_RAM_ROM_ENABLED | MULTIFACE_VISIBLE)) |
		                     MULTIFACE_STOP_BUTTON_PRESSED;
	}
}

void amstrad_cpc_machine_reset(running_machine *machine)
{
	amstrad_state *s = amstrad_get_state(machine);
	// Without the disc ROM file, number 7 falls back to the ROM at 0x14000 like the rest.
	fill_upper_roms(s, 0x14000, romload_optional_absent(machine, "cpcados.rom") ? -1 : 7, 0x18000);
	cpc_reset(machine, 0);
}

void kccomp_machine_reset(running_machine *machine)
{
	amstrad_state *s = amstrad_get_state(machine);
	fill_upper_roms(s, 0x14000, -1, 0);
	cpc_reset(machine, 1);
}

void aleste_machine_reset(running_machine *machine)
{
	amstrad_state *s = amstrad_get_state(machine);
	fill_upper_roms(s, 0x14000, 7, 0x18000);
	s->upper_rom_table[3] = s->maincpu_region + 0x1c000;
	cpc_reset(machine, 0);
}

void amstrad_plus_machine_reset(running_machine *machine)
{
	amstrad_state *s = amstrad_get_state(machine);
	// ROM numbers 0-127 show cartridge page 1 and 128-159 show pages 0-31, so number 130 is page 2
	// at 0x8000. Entry 7 is set afterwards, because the first loop fills it too.
	for (int i = 0; i < 128; i++)
		s->upper_rom_table[i] = s->maincpu_region + 0x4000;
	for (int i = 128; i < 160; i++)
		s->upper_rom_table[i] = s->maincpu_region + 0x4000 * (i - 128);
	s->upper_rom_table[7] = s->maincpu_region + 0xc000;
	reset_glue(s);
	// Must run before amstrad_common_init. It locks the ASIC and marks the register page as out,
	// and the init then puts the banks back to match.
	amstrad_plus_asic_reset(machine);
	amstrad_common_init(machine);
	amstrad_gate_array_w(machine, 0x89);
	amstrad_gate_array_w(machine, 0xc0);
	links_to_ppi_b(machine);
	if (s->asic.ram != nullptr)
	{
		memset(s->asic.ram, 0, 0x4000);
		// Sets bit 0 of the vector register, in agreement with the dma_irq_flag that
		// amstrad_plus_asic_reset leaves at 1.
		s->asic.ram[0x2805] = 1;
	}
	s->multiface_flags = (s->multiface_flags & ~(MULTIFACE_RAM_ROM_ENABLED | MULTIFACE_VISIBLE)) |
	                     MULTIFACE_STOP_BUTTON_PRESSED;
	amstrad_apply_ram_config(machine);
	amstrad_rethink_memory(machine);
	// Ends in mode 1 with both ROMs on, as bits 2 and 3 of 0x81 are clear.
	amstrad_gate_array_w(machine, 0x81);
}

void gx4000_machine_reset(running_machine *machine) { amstrad_plus_machine_reset(machine); }

/* ----- I/O decoding ----- */

void amstrad_cpc_io_w(address_space *space, offs_t p, uint8_t d)
{
	running_machine *machine = space->machine;
	amstrad_state *s = amstrad_get_state(machine);
	const bool gx = s->system_type == SYSTEM_GX4000;

	// Devices decode single address lines, most of them when the line is low. One write can
	// therefore reach several, which is why these tests are separate and not an else chain.
	if (!(p & 0x8000))
	{
		if (mapper_mode(s))
			aleste_mapper_w(machine, p, d);
		else
		{
			// The gate array also wants A14 high, as in port 0x7F00.
			if (p & 0x4000)
				amstrad_gate_array_w(machine, d);
			// The order matters: the configuration sets the slot pointers that the rethink then
			// maps.
			amstrad_apply_ram_config(machine);
			amstrad_rethink_memory(machine);
		}
	}
	if (!(p & 0x4000))
	{
		switch ((p >> 8) & 3)
		{
			case 0:
				mc6845_address_w(s->crtc, 0, d);
				s->crtc_reg = d;
				// The ASIC's unlock bytes arrive as CRTC register selections, so the checker sees
				// each one.
				if (is_plus(s))
					amstrad_plus_seqcheck(machine, d);
				// The Plus has an eighth printer bit in CRTC register 12. Selecting it arms the
				// flag, and the next register write sends its bit 3 as D7: 0x08 gives 1, 0x30
				// gives 0.
				if (s->system_type == SYSTEM_PLUS && d == 12)
					s->printer_bit7 = 1;
				break;
			case 1:
				// Finishes the lines above with the old CRTC settings before the register changes.
				update_screen(s);
				mc6845_register_w(s->crtc, 0, d);
				if (s->printer_bit7 && s->centronics != nullptr)
				{
					centronics_d7_w(s->centronics, (d >> 3) & 1);
					s->printer_bit7 = 0;
				}
				break;
			default:
				break;
		}
	}
	if (!(p & 0x2000))
	{
		// Remembered even while the upper ROM is off, and used once a mode write turns it on.
		s->upper_rom = d;
		amstrad_set_upper_rom(machine);
	}
	if (!(p & 0x1000) && !gx && s->centronics != nullptr)
	{
		// Seven data bits, with the strobe in bit 7.
		centronics_data_w(s->centronics, 0, d & 0x7f);
		centronics_strobe_w(s->centronics, (d >> 7) & 1);
	}
	if (!(p & 0x0800))
		i8255a_w(s->ppi, (p >> 8) & 3, d);
	if (!(p & 0x0400) && !(p & 0x0080) && !gx && s->fdc != nullptr)
	{
		// A8 and A0 form the selector: 0xFA7E gives 0, the motor, and 0xFB7F gives 3, the data
		// register.
		switch (((p >> 7) & 2) | (p & 1))
		{
			case 0:
				for (int i = 0; i < 2; i++)
				{
					running_device *drive = floppy_get_device(machine, i);
					if (drive == nullptr)
						continue;
					// One bit drives the motors of both drives, inverted for the motor line:
					// writing 1 passes 0.
					floppy_drive_set_motor_line(drive, !(d & 1));
					floppy_drive_set_ready_state(drive, 1, 1);
				}
				break;
			case 3:
				upd765_data_w(s->fdc, 0, d);
				break;
			default:
				break;
		}
	}
	// This port is decoded in full. Its A7 is high, so the floppy decoding above does not take the
	// same write as a motor command.
	if (p == 0xfabf && s->system_type == SYSTEM_ALESTE)
	{
		s->extend = d;
		logerror("EXTEND: Port &FABF write 0x%02x\n", d);
		// EXTEND bit 1 doubles the character clock for the high-resolution modes.
		mc6845_set_clock(s->crtc, (d & 0x02) ? 2000000 : 1000000);
	}
	if (s->multiface_ram != nullptr && (input_port_read(machine, "multiface") & 1))
		multiface_io_write(machine, p, d);
}

uint8_t amstrad_cpc_io_r(address_space *space, offs_t p)
{
	amstrad_state *s = amstrad_get_state(space->machine);
	// In mapper mode a port with A15 clear returns the byte last written for that slot.
	if (mapper_mode(s) && !(p & 0x8000))
		return s->mapper[(p >> 8) & 3];
	uint8_t v = 0xff;
	if (!(p & 0x4000))
	{
		switch ((p >> 8) & 3)
		{
			case 2: v = mc6845_status_r(s->crtc, 0); break;
			case 3: v = mc6845_register_r(s->crtc, 0); break;
			default: break;
		}
	}
	// A PPI read replaces what the CRTC gave if the address selects both. Register 3, the control
	// word, is not read back.
	if (!(p & 0x0800) && ((p >> 8) & 3) != 3)
		v = i8255a_r(s->ppi, (p >> 8) & 3);
	if (s->system_type == SYSTEM_GX4000 || (p & 0x0400) || s->fdc == nullptr)
		return v;
	// The same A8 and A0 selector as for writes: 0xFB7E reads the status and 0xFB7F the data.
	switch (((p >> 7) & 2) | (p & 1))
	{
		case 2: return upd765_status_r(s->fdc, 0);
		case 3: return upd765_data_r(s->fdc, 0);
		default: return v;
	}
}

/* ----- PPI, sound chip and keyboard ----- */

void amstrad_psg_update(running_machine *machine)
{
	amstrad_state *s = amstrad_get_state(machine);
	// EXTEND bit 5 hands the port A bus to the clock chip, and port C bits 0-2 replace bits 6-7 as
	// the control lines. The sound chip sees nothing meanwhile.
	if (s->system_type == SYSTEM_ALESTE && (s->extend & 0x20))
	{
		switch (s->rtc_function)
		{
			case 2: mc146818_port_w(nullptr, 0, s->ppi_a_latch); break;
			case 4: mc146818_port_w(nullptr, 1, s->ppi_a_latch); break;
			case 5: s->psg_read = mc146818_port_r(nullptr, 1); break;
			default: break;
		}
		return;
	}
	// Port C bits 7-6 are the chip's bus controls: 1 reads, 2 writes the selected register and 3
	// selects one.
	switch (s->psg_function)
	{
		case 1: s->psg_read = ay8910_r(s->ay, 0); break;
		case 2: ay8910_data_w(s->ay, 0, s->ppi_a_latch); break;
		case 3:
			ay8910_address_w(s->ay, 0, s->ppi_a_latch);
			// Remembered for amstrad_plus_dma_step, which selects other registers and must put
			// this one back.
			s->psg_reg = s->ppi_a_latch;
			break;
		default: break;
	}
}

uint8_t amstrad_ppi_port_a_r(running_device *device, uint32_t)
{
	// Runs the bus cycle again before answering, so that the value is current, for instance after
	// the keyboard row has changed.
	amstrad_psg_update(device->machine);
	return amstrad_get_state(device->machine)->psg_read;
}

void amstrad_ppi_port_a_w(running_device *device, uint32_t, uint8_t data)
{
	// The latch must be set first, since the update sends it on.
	amstrad_get_state(device->machine)->ppi_a_latch = data;
	amstrad_psg_update(device->machine);
}

uint8_t amstrad_ppi_port_b_r(running_device *device, uint32_t)
{
	amstrad_state *s = amstrad_get_state(device->machine);
	// Bit 0 is VSYNC and bits 1-4 are the links; tape input and printer busy join below.
	uint8_t v = uint8_t((s->ppi_b_latch & 0x1e) | (s->vsync_level ? 1 : 0));
	if (s->system_type != SYSTEM_GX4000)
	{
		if (s->cassette != nullptr && cassette_input(s->cassette) > 0.03)
			v |= 0x80;
		if (s->centronics != nullptr && centronics_busy_r(s->centronics))
			v |= 0x40;
	}
	// In mapper mode the floppy controller's interrupt takes the place of the lowest link bit.
	if (mapper_mode(s))
		v = uint8_t((v & ~0x02) | (s->fdc_int ? 0x02 : 0));
	return v;
}

void amstrad_ppi_port_c_w(running_device *device, uint32_t, uint8_t c)
{
	running_machine *machine = device->machine;
	amstrad_state *s = amstrad_get_state(machine);
	// The old byte is saved first, as the tape code below compares the two.
	s->ppi_c_prev = s->ppi_c;
	s->psg_function = c >> 6;
	s->ppi_c = c;
	s->kbd_row = c & 0x0f;
	s->rtc_function = c & 7;
	// Port C drives the bus controls, so changing it can itself complete a transfer of the byte
	// waiting in port A.
	amstrad_psg_update(machine);
	if (s->system_type == SYSTEM_GX4000 || s->cassette == nullptr)
		return;
	// Tape output and motor are touched on a change alone, so scanning the keyboard through the
	// low bits leaves them undisturbed.
	const uint8_t changed = uint8_t(c ^ s->ppi_c_prev);
	if (changed & 0x20)
		cassette_output(s->cassette, (c & 0x20) ? -1.0 : 1.0);
	if (changed & 0x10)
		cassette_change_state(s->cassette, (c & 0x10) ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED,
		                      CASSETTE_MASK_MOTOR);
}

uint8_t amstrad_psg_port_a_r(const address_space *space, uint32_t)
{
	amstrad_state *s = amstrad_get_state(space->machine);
	// Keys are active low, so 0xFF means nothing pressed. Port C can select rows 0-15, but there
	// are 11, and the test keeps the index inside the array.
	const int row = s->kbd_row;
	if (row > 10)
		return 0xff;
	if (row == 10 && s->system_type == SYSTEM_ALESTE && s->extend == 8)
		return 0xff;
	return s->rows[row] != nullptr ? uint8_t(input_port_read_direct(s->rows[row])) : 0xff;
}

void amstrad_fdc_interrupt(running_device *device, int state)
{
	// Just stored, to be polled through port B in mapper mode; it does not interrupt the CPU.
	amstrad_get_state(device->machine)->fdc_int = state != 0;
}
