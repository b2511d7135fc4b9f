// pc6001.cpp - the NEC PC-6001 family: a Z80, an 8255 used as the mailbox of
// the keyboard and tape microcontroller (whose work three timers do here),
// an AY-3-8910 with the joysticks on its ports, an 8251, a cartridge slot, a
// cassette and a display drawn from one 8 KB page of RAM.
//
//   PC-6001, PC-6001A: 0000-3FFF BASIC, 4000-5FFF cartridge, 6000-7FFF
//   "bank1" (cartridge 2000-3FFF or the character ROM, by PPI port C),
//   8000-FFFF RAM.
//   mkII, PC-6600, SR: eight 8 KB read banks; writes go to the work RAM of
//   "maincpu" at 0x28000 + window x 0x2000.
//
//   I/O: 80-81 8251, 90-93 PPI, A0-A2 AY, B0 system latch; mkII F0-F1 banks.
//
// Interrupts store a vector that the acknowledge returns: 2 keyboard,
// 6 timer, 8 tape byte, 0x16 VBLANK. A bank the tables leave without an
// offset reads an open-bus page (0xFF).
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/formats/pc6001_cas.h"
#include "drux/machine/msm8251.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/wave.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Unit of the bank windows, the open-bus page, the font window and the start-up video page.
// work_ram_w masks an address with PAGE - 1, so it must stay a power of two.
constexpr uint32_t PAGE = 0x2000;

// Everything the I/O handlers, the three timers and the display share. Keyboard and tape meet in
// cur_keycode, each interrupt source writes irq_vector, and cas_switch decides which timers may
// act.
struct pc6001_state
{
	DRIVER_STATE_ALLOC(pc6001_state)

	uint8_t *ram;          // the 32 KB block of the base map's 8000-FFFF
	// Points at video_base until the first write to port B0, then into ram. The page holds 512
	// attribute bytes followed by the picture data.
	uint8_t *video_ram;    // the page the display reads
	// Last byte written to port B0, kept so that the next write can tell whether the motor bit
	// changed.
	uint8_t  sys_latch;
	// 1 while the tape motor runs. It turns the tape sampler on and holds back the timer and
	// keyboard interrupts.
	uint8_t  cas_switch;
	// Copy of port C that answers reads of offset 2. Writes to the control port change it; plain
	// port C writes do not.
	uint8_t  port_c_8255;
	uint8_t  cur_keycode;  // port A latch: keyboard or tape byte
	// One latch for all sources: an interrupt raised before the acknowledge replaces the vector of
	// the one before it.
	uint8_t  irq_vector;
	// Tape byte being put together, top bit first.
	uint8_t  cas_byte;
	// The one bit of cas_byte that the next tape sample fills: 0x80 down to 0x01, then 0x80 again.
	uint8_t  cas_mask;
	// The key ports as last reported to the program; a scan that finds them unchanged raises
	// nothing.
	uint32_t old_key1, old_key2, old_key3;
	uint8_t *maincpu_base;
	// Limit for the bank and work RAM offsets, and the mark by which the start code tells the
	// banked systems from the base ones.
	uint32_t maincpu_size;
	running_device *maincpu, *ppi, *cassette;
	// Zeroed page shown before the program has chosen one.
	uint8_t video_base[PAGE];
	uint8_t open_bus[PAGE];
	uint8_t gfx_window[PAGE];   // "gfx1" as the 8 KB window shows it, 0xFF past the region
};

pc6001_state *state_of(running_machine *machine) { return static_cast<pc6001_state *>(machine->driver_data); }

// The vector is stored before the line is asserted, because the acknowledge returns whatever
// irq_vector holds at that moment.
void pc6001_raise(running_machine *machine, uint8_t vector)
{
	pc6001_state *s = state_of(machine);
	s->irq_vector = vector;
	cpu_queue_input_line(s->maincpu, INPUT_LINE_IRQ0, ASSERT_LINE);
}

// Runs when the Z80 takes the interrupt. Dropping the line here makes one raise give one
// interrupt; with the line left up the CPU would enter the handler again as soon as it enabled
// interrupts. In interrupt mode 2 the returned byte is the low half of the vector table address.
int32_t pc6001_irq_ack(running_device *device, int32_t)
{
	cpu_queue_input_line(device, INPUT_LINE_IRQ0, CLEAR_LINE);
	return state_of(device->machine)->irq_vector;
}

// Does not look at cas_switch, so it goes on during tape loading, unlike vectors 2 and 6.
void pc6001_vblank_irq(running_device *device) { pc6001_raise(device->machine, 0x16); }

/* ----- the PPI and the system latch ----- */

uint8_t pc6001_8255_porta_r(running_device *, uint32_t) { return 0; }
uint8_t pc6001_8255_portb_r(running_device *, uint32_t) { return 0; }
// A program reading offset 2 does not get this value: nec_ppi8255_r answers from port_c_8255
// without asking the chip.
uint8_t pc6001_8255_portc_r(running_device *, uint32_t) { return 0x88; }

// Port A output drives nothing here; bytes other than 6 are only printed.
void pc6001_8255_porta_w(running_device *, uint32_t, uint8_t data)
{
	if (data != 6)
		std::printf("pc6001_8255_porta_w %02x\n", data);
}

void pc6001_8255_ignore_w(running_device *, uint32_t, uint8_t) {}

// Three port reads (A, B, C), then three port writes in the same order.
const i8255a_interface pc6001_ppi8255_interface = {
	DEVCB_HANDLER(pc6001_8255_porta_r), DEVCB_HANDLER(pc6001_8255_portb_r), DEVCB_HANDLER(pc6001_8255_portc_r),
	DEVCB_HANDLER(pc6001_8255_porta_w), DEVCB_HANDLER(pc6001_8255_ignore_w), DEVCB_HANDLER(pc6001_8255_ignore_w)
};

// Offsets 0 and 2 come from the driver state, 1 and 3 from the 8255 itself.
uint8_t nec_ppi8255_r(address_space *space, offs_t offset)
{
	pc6001_state *s = state_of(space->machine);
	switch (offset & 3)
	{
		case 0:
		{
			// Reading takes the byte out of the latch: a second read gives 0 until the next key or
			// tape byte arrives. The copy must come before the clearing.
			const uint8_t data = s->cur_keycode;
			s->cur_keycode = 0;
			return data;
		}
		case 2: return s->port_c_8255;
		default: return i8255a_r(s->ppi, offset & 3);
	}
}

// A control write first updates the port C copy and perhaps "bank1"; a write to any of the four
// offsets then goes on to the chip as well.
void nec_ppi8255_w(address_space *space, offs_t offset, uint8_t data)
{
	pc6001_state *s = state_of(space->machine);
	if ((offset & 3) == 3)
	{
		// 8255 bit set/reset format: bits 1-3 number the port C bit and bit 0 is its new value.
		// Data 0x05 gives (5 >> 1) & 7 = 2, so bit 2 (0x04) is set; 0x04 clears the same bit.
		const uint8_t bit = uint8_t(1u << ((data >> 1) & 7));
		s->port_c_8255 = (data & 1) ? uint8_t(s->port_c_8255 | bit) : uint8_t(s->port_c_8255 & ~bit);
		if (data == 0x08)
			s->port_c_8255 |= 0x88;
		if (data == 0x09 || data == 0x0d)
			s->port_c_8255 &= uint8_t(~0x08);
		if (data == 0x0c)
			s->port_c_8255 |= 0x28;
		s->port_c_8255 |= 0xa8;
		// Setting port C bit 2 shows the upper half of the cartridge. The "cart_img" region is
		// 0x4000 bytes, so exactly one 8 KB page lies past 0x2000.
		if ((data & 0x0f) == 5)
			memory_set_bankptr(space->machine, "bank1", memory_region_base(space->machine, "cart_img") + 0x2000);
		// Clearing bit 2 shows the character ROM. The padded copy is used because some sets have a
		// "gfx1" of only 0x1000 bytes, shorter than the window.
		if ((data & 0x0f) == 4)
			memory_set_bankptr(space->machine, "bank1", s->gfx_window);
	}
	i8255a_w(s->ppi, offset & 3, data);
}

// Bits 1-2 choose the page on display and bit 3 runs the tape motor.
void pc6001_system_latch_w(address_space *space, offs_t, uint8_t data)
{
	// Offsets from 0x8000, in the order of the latch bits and not of the addresses. Data 0x02
	// gives index 1 and the page at E000; data 0x04 gives index 2 and the page at 8000.
	static const uint16_t page_offset[4] = { 0x4000, 0x6000, 0x0000, 0x2000 };
	pc6001_state *s = state_of(space->machine);
	s->video_ram = s->ram + page_offset[(data >> 1) & 3];
	// The cassette is touched only when bit 3 changes, so a program may switch display pages while
	// a tape plays without starting it anew.
	const bool was_on = (s->sys_latch & 8) != 0, on = (data & 8) != 0;
	if (!was_on && on)
	{
		// From here on the tape sampler works and the keyboard and audio timers do nothing.
		s->cas_switch = 1;
		cassette_change_state(s->cassette, CASSETTE_MOTOR_ENABLED | CASSETTE_PLAY,
		                      CASSETTE_MASK_MOTOR | CASSETTE_MASK_UISTATE);
	}
	else if (was_on && !on)
	{
		// Hands the interrupts back to the keyboard and audio timers.
		s->cas_switch = 0;
		cassette_change_state(s->cassette, CASSETTE_MOTOR_DISABLED | CASSETTE_STOPPED,
		                      CASSETTE_MASK_MOTOR | CASSETTE_MASK_UISTATE);
	}
	// Must follow the comparison above, which needs the former value.
	s->sys_latch = data;
	std::printf("%02x\n", data);
}

/* ----- the mkII banks ----- */

// Offsets into "maincpu" by row (the bank port's nibble) and column, the
// same for both ports but for rows 13 and 14; 0 is no offset (rows 0 and
// 15): the window reads open bus.
constexpr uint32_t bank_rows[16][4] = {
	{ 0, 0, 0, 0 },
	{ 0x10000, 0x12000, 0x14000, 0x16000 }, { 0x20000, 0x22000, 0x18000, 0x1a000 },
	{ 0x1e000, 0x1e000, 0x1e000, 0x1e000 }, { 0x1c000, 0x1c000, 0x1c000, 0x1c000 },
	{ 0x22000, 0x12000, 0x18000, 0x16000 }, { 0x10000, 0x24000, 0x14000, 0x1a000 },
	{ 0x1c000, 0x1e000, 0x1c000, 0x1e000 }, { 0x1e000, 0x1c000, 0x1e000, 0x1c000 },
	{ 0x1e000, 0x12000, 0x1e000, 0x16000 }, { 0x10000, 0x1e000, 0x14000, 0x1e000 },
	{ 0x1c000, 0x24000, 0x1c000, 0x1a000 }, { 0x22000, 0x1c000, 0x18000, 0x1c000 },
	{ 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }
};

// Rows 13 and 14 of the r0 and r1 ports: the work RAM.
constexpr uint32_t work_ram_rows[2][2][4] = {
	{ { 0x28000, 0x2a000, 0x2c000, 0x2e000 }, { 0x38000, 0x3a000, 0x3c000, 0x3e000 } },
	{ { 0x30000, 0x32000, 0x34000, 0x36000 }, { 0x40000, 0x42000, 0x44000, 0x46000 } }
};

// Row is a nibble, 0-15, and table is 0 for port F0 or 1 for F1; the result points at four
// offsets. Table 1, row 14 gives 0x40000, 0x42000, 0x44000, 0x46000; row 7 gives the same four for
// either table.
const uint32_t *bank_row(int table, int row)
{
	return row == 13 || row == 14 ? work_ram_rows[table][row - 13] : bank_rows[row];
}

// In the banked map entry n is the window at n x 0x2000; the base map has only the first, at 6000.
const char *const bank_tags[8] = { "bank1", "bank2", "bank3", "bank4", "bank5", "bank6", "bank7", "bank8" };

// Points a bank at an offset of "maincpu", or at open bus where the offset
// is none or the 8 KB would leave the region.
void pc6001_point_bank(running_machine *machine, int bank, uint32_t offset)
{
	pc6001_state *s = state_of(machine);
	uint8_t *base = s->open_bus;
	// Offset 0 means none, so the first 8 KB of the region cannot be selected here. The highest
	// table entry just fits: 0x46000 + 0x2000 = 0x48000, the size of the banked regions.
	if (offset != 0 && offset + PAGE <= s->maincpu_size)
		base = s->maincpu_base + offset;
	memory_set_bankptr(machine, bank_tags[bank], base);
}

// One port sets four windows, two by each nibble; the windows use the table columns of their own
// position. Writing 0x71 to F0 takes row 1, columns 0-1 for 0000-3FFF (0x10000, 0x12000) and row
// 7, columns 2-3 for 4000-7FFF (0x1c000, 0x1e000).
void pc6001m2_bank_w(running_machine *machine, int table, uint8_t data)
{
	std::printf("%02x BANK\n", data);
	const uint32_t *low = bank_row(table, data & 0x0f), *high = bank_row(table, data >> 4);
	// Port F0 governs "bank1" to "bank4", F1 "bank5" to "bank8".
	const int first = table * 4;
	pc6001_point_bank(machine, first + 0, low[0]);
	pc6001_point_bank(machine, first + 1, low[1]);
	pc6001_point_bank(machine, first + 2, high[2]);
	pc6001_point_bank(machine, first + 3, high[3]);
}

void pc6001m2_bank_r0_w(address_space *space, offs_t, uint8_t data) { pc6001m2_bank_w(space->machine, 0, data); }
void pc6001m2_bank_r1_w(address_space *space, offs_t, uint8_t data) { pc6001m2_bank_w(space->machine, 1, data); }

// Writes ignore the bank selected for reading, so RAM can be filled while ROM shows in the same
// window. The data reads back once row 13 is selected there: for window 4 that is 0x30000, the
// same as 0x28000 + 4 x 0x2000.
template<int WINDOW>
void work_ram_w(address_space *space, offs_t offset, uint8_t data)
{
	pc6001_state *s = state_of(space->machine);
	// A write to A123 lands in window 5: 0x28000 + 0xa000 + 0x123 = 0x32123.
	const uint32_t at = 0x28000 + WINDOW * PAGE + (offset & (PAGE - 1));
	// A write that would fall past the region is dropped.
	if (at < s->maincpu_size)
		s->maincpu_base[at] = data;
}

/* ----- keyboard and tape ----- */

void pc6001_audio_callback(running_machine *machine, void *, int32_t)
{
	// No vector 6 while the tape runs.
	if (!state_of(machine)->cas_switch)
		pc6001_raise(machine, 6);
}

// Reports a change of the key ports as one character code. Releasing a key is a change too: the
// code is then that of a key still held, or 0 if there is none. A modifier pressed alone raises
// nothing, since "key_modifiers" is not compared.
void pc6001_keyboard_callback(running_machine *machine, void *, int32_t)
{
	pc6001_state *s = state_of(machine);
	const uint32_t key1 = input_port_read(machine, "key1");
	const uint32_t key2 = input_port_read(machine, "key2");
	const uint32_t key3 = input_port_read(machine, "key3");
	// The old values are left alone when the tape is running, so a key that differs once the motor
	// stops is reported by the first scan after that.
	if (s->cas_switch || (key1 == s->old_key1 && key2 == s->old_key2 && key3 == s->old_key3))
		return;
	// The three ports form one row of 96 bits whose index is the character code: "key2" bit 16 is
	// 32 + 16 = 0x30, '0', and "key3" bit 1 is 64 + 1 = 0x41, 'A'. A key added to the ports must
	// sit at the bit of its code.
	const uint32_t keys[3] = { key1, key2, key3 };
	uint8_t code = 0;
	// With several keys down the lowest code wins.
	for (int i = 0; i < 96; i++)
		if ((keys[i / 32] >> (i % 32)) & 1)
		{
			code = uint8_t(i);
			break;
		}
	const uint32_t modifiers = input_port_read(machine, "key_modifiers");
	const bool shift = (modifiers & 0x02) != 0, caps = (modifiers & 0x08) != 0;
	// Shift and caps cancel each other. With just one of them on, 'A' 0x41 becomes 0x61, 'a', and
	// '[' 0x5b becomes 0x7b; '@' 0x40 lies outside the range and stays.
	if (code > 0x40 && code <= 0x5f && shift != caps)
		code = uint8_t(code + 0x20);
	// Shifted digits: '1' 0x31 becomes 0x21, '!'. '0' is left out of the range, and caps has no
	// effect here.
	if (code > 0x30 && code <= 0x39 && shift)
		code = uint8_t(code - 0x10);
	// The code goes into the latch before the interrupt, whose handler fetches it from port A.
	s->cur_keycode = code;
	pc6001_raise(machine, 2);
	s->old_key1 = key1;
	s->old_key2 = key2;
	s->old_key3 = key3;
}

// Takes one bit from the tape at each tick and delivers a byte after every eighth.
void pc6001_cassette_callback(running_machine *machine, void *, int32_t)
{
	pc6001_state *s = state_of(machine);
	if (!s->cas_switch)
		return;
	// A level above 0.03 is a 1. The other branch clears the bit, because cas_byte still holds the
	// byte before.
	if (cassette_input(s->cassette) > 0.03)
		s->cas_byte |= s->cas_mask;
	else
		s->cas_byte &= uint8_t(~s->cas_mask);
	// Bit 0 has just been filled, so the byte is complete. It goes out through the keyboard's
	// latch, which the key scan leaves alone while cas_switch is set.
	if (s->cas_mask == 1)
	{
		s->cur_keycode = s->cas_byte;
		s->cas_mask = 0x80;
		pc6001_raise(machine, 8);
	}
	else
		s->cas_mask >>= 1;
}

/* ----- start and reset ----- */

void pc6001_machine_start(running_machine *machine)
{
	// Finds the devices and regions once; the handlers, the resets and the bank code use these
	// pointers without testing them, so this has to run before any of them.
	pc6001_state *s = state_of(machine);
	s->maincpu = machine_find_device(machine, "maincpu");
	s->ppi = machine_find_device(machine, "ppi8255");
	s->cassette = machine_find_device(machine, "cass");
	s->maincpu_base = memory_region_base(machine, "maincpu");
	s->maincpu_size = memory_region_size(machine, "maincpu");
	// Must not start at 0: a zero mask never becomes 1 by shifting, and no tape byte would ever be
	// completed.
	s->cas_mask = 0x80;
	std::memset(s->open_bus, 0xff, sizeof(s->open_bus));
	// Filled first, so that whatever a short font does not cover reads 0xFF.
	std::memset(s->gfx_window, 0xff, sizeof(s->gfx_window));
	// A "gfx1" of 0x1000 bytes fills the lower half of the window; one of 0xc000 bytes is cut to
	// its first 8 KB.
	std::memcpy(s->gfx_window, memory_region_base(machine, "gfx1"),
	            std::min<size_t>(memory_region_size(machine, "gfx1"), sizeof(s->gfx_window)));

	// "bank1" reads open bus until the PPI points it; so do the banked
	// systems' eight banks until a reset or a bank port points them
	const int banks = s->maincpu_size > 0x10000 ? 8 : 1;
	// The count follows the region size: 0x10000 gives the single bank of the base map, 0x48000
	// the eight of the banked map.
	for (int i = 0; i < banks; i++)
		memory_set_bankptr(machine, bank_tags[i], s->open_bus);

	// About 1.85 ms, or 540 ticks a second.
	timer_alloc_armed(machine, attotime_make(0, 1851851851851851LL), nullptr, 0, pc6001_audio_callback, __FILE__,
	                  __LINE__, "audio_callback");
	// A key scan every 4 ms.
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 250), nullptr, 0, pc6001_keyboard_callback,
	                  __FILE__, __LINE__, "keyboard_callback");
	// 6.25 ms a bit, so a tape byte takes 8 x 6.25 = 50 ms.
	timer_alloc_armed(machine, attotime_make(0, 6250000000000000LL), nullptr, 0, pc6001_cassette_callback, __FILE__,
	                  __LINE__, "cassette_callback");
}

// Needs the CPU found by the start routine. Without the acknowledge callback the interrupt line
// would stay asserted and no stored vector would be returned.
void pc6001_machine_reset(running_machine *machine)
{
	pc6001_state *s = state_of(machine);
	s->port_c_8255 = 0;
	cpu_set_irq_ack_callback(s->maincpu, pc6001_irq_ack);
	s->cas_switch = 0;
}

void pc6001m2_machine_reset(running_machine *machine)
{
	pc6001_machine_reset(machine);
	// The lower 32 KB shows the two pages at 0x10000 twice. The upper four entries are the offsets
	// work_ram_w uses for windows 4-7, so 8000-FFFF reads back what is written from the start.
	static const uint32_t offsets[8] = { 0x10000, 0x12000, 0x10000, 0x12000, 0x30000, 0x32000, 0x34000, 0x36000 };
	for (int i = 0; i < 8; i++)
		pc6001_point_bank(machine, i, offsets[i]);
}

/* ----- video ----- */

void pc6001_palette_init(running_machine *machine, const uint8_t *)
{
	static const rgb_t colours[8] = { 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff0000,
		                              0xffffffff, 0xff00ffff, 0xffff00ff, 0xffff8000 };
	for (int i = 0; i < 8; i++)
		palette_set_entry_color(machine->palette, uint32_t(i), 0xff000000);
	// Colour graphics takes 8-11 or 12-15 as its set of four; block graphics can use all eight.
	for (int i = 0; i < 8; i++)
		palette_set_entry_color(machine->palette, uint32_t(8 + i), colours[i]);
}

// The update routine follows video_ram without a test, so it needs a page before the program
// writes to port B0. Its zero first byte selects the text mode.
void pc6001_video_start(running_machine *machine)
{
	pc6001_state *s = state_of(machine);
	std::memset(s->video_base, 0, sizeof(s->video_base));
	s->video_ram = s->video_base;
}

// The 256 x 192 pixels go to columns 32-287 and rows 24-215; a row outside
// the clip is skipped, a row partly inside is drawn through the clip.
constexpr int LEFT = 32, TOP = 24, WIDTH = 256, LINES = 192;

// A line is composed here in full and copied through the clip afterwards, which spares the drawing
// loops any test of columns.
struct pc6001_row
{
	// Column 0 of the bitmap row, not the first picture column; row_end adds the position.
	uint16_t *dots;
	uint16_t  pixels[WIDTH];
};

// On false the row is not set up and the caller must skip the line. On true the pixels are still
// unset, and the caller has to fill all 256.
inline bool row_begin(bitmap_t *bitmap, const rectangle *clip, int y, pc6001_row &row)
{
	if (y < clip->min_y || y > clip->max_y)
		return false;
	row.dots = bitmap_addr16(bitmap, y, 0);
	return true;
}

// With a clip of columns 100-319, from is 100 and to is 287: 188 pixels are copied, starting at
// pixels[68]. The test for an empty overlap also keeps a negative count from turning into a huge
// size_t.
inline void row_end(const rectangle *clip, pc6001_row &row)
{
	const int from = std::max(LEFT, clip->min_x), to = std::min(LEFT + WIDTH - 1, clip->max_x);
	if (from <= to)
		std::memcpy(row.dots + from, row.pixels + (from - LEFT), size_t(to - from + 1) * sizeof(uint16_t));
}

// Eight pixels of a byte, bit 7 first: on where set, 0 where clear.
inline void put_byte(uint16_t *out, uint8_t bits, uint16_t on)
{
	for (int p = 0; p < 8; p++)
		out[p] = ((bits >> (7 - p)) & 1) ? on : 0;
}

// Draws the whole frame in the mode given by the first byte of the page: bit 7 set with bit 4
// clear is colour graphics, both set is monochrome, bit 7 clear is text and block graphics.
uint32_t pc6001_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	pc6001_state *s = state_of(screen->machine);
	// The first 512 bytes are attributes, the data follows. The largest picture, 192 lines of 32
	// bytes, ends at 512 + 6144 = 6656, inside the 8 KB page.
	const uint8_t *a = s->video_ram, *d = s->video_ram + 512;
	const uint8_t mode = a[0];
	pc6001_row row;
	if ((mode & 0x90) == 0x80)
	{
		// colour graphics, four pixels two columns wide a byte
		const bool full = (mode & 0x08) != 0;
		// Bit 1 selects the second set of four colours.
		const uint16_t base = uint16_t(8 + ((mode & 0x02) ? 4 : 0));
		for (int y = 0; y < LINES; y++)
		{
			if (!row_begin(bitmap, cliprect, TOP + y, row))
				continue;
			const uint8_t *line = d + (full ? y : y / 2) * 32;
			// The top pair of bits is the leftmost pixel. Byte 0x1b holds 0, 1, 2, 3 and with base
			// 8 gives 8 8 9 9 10 10 11 11.
			for (int x = 0; x < 32; x++)
				for (int p = 0; p < 4; p++)
					row.pixels[x * 8 + p * 2] = row.pixels[x * 8 + p * 2 + 1] =
						uint16_t(base + ((line[x] >> (6 - 2 * p)) & 3));
			row_end(cliprect, row);
		}
	}
	else if (mode & 0x80)
	{
		// monochrome graphics, a bit a pixel
		const uint16_t on = (mode & 0x02) ? 7 : 2;
		for (int y = 0; y < LINES; y++)
		{
			if (!row_begin(bitmap, cliprect, TOP + y, row))
				continue;
			for (int x = 0; x < 32; x++)
				put_byte(row.pixels + x * 8, d[y * 32 + x], on);
			row_end(cliprect, row);
		}
	}
	else
	{
		// Glyphs are 16 bytes apart and 12 of those are drawn. The last byte read is 255 x 16 + 11
		// = 4091, so even a 0x1000-byte font is long enough.
		const uint8_t *font = memory_region_base(screen->machine, "gfx1");
		for (int y = 0; y < LINES; y++)
		{
			if (!row_begin(bitmap, cliprect, TOP + y, row))
				continue;
			// 192 / 12 = 16 rows of 32 cells make 512, the size of the attribute area.
			const int cell_row = y / 12, line = y % 12;
			for (int x = 0; x < 32; x++)
			{
				const int i = cell_row * 32 + x;
				// Every cell has its own attribute; that of cell 0 is also the mode byte.
				const uint8_t c = d[i], t = a[i];
				if (!(t & 0x40))
				{
					// Attribute bit 0 inverts the glyph.
					const uint8_t bits = uint8_t(font[c * 16 + line] ^ ((t & 0x01) ? 0xff : 0x00));
					put_byte(row.pixels + x * 8, bits, (t & 0x02) ? 2 : 7);
				}
				else
				{
					// block graphics: pairs of bits from the bottom line up, bit 0 the right half
					const int from_bottom = 11 - line;
					// Attribute bit 4 set gives two blocks of 6 lines with the colour in bits 4-6
					// of c; clear gives three blocks of 4 lines with the colour in bits 6-7 and
					// attribute bit 1 worth 4. For t = 0x42 and c = 0xc1, k is 4 | 3 = 7, palette
					// entry 15.
					const int k = (t & 0x10) ? (c & 0x70) >> 4 : ((t & 2) * 2) | (c >> 6);
					const int pair = (t & 0x10) ? from_bottom / 6 : from_bottom / 4;
					const bool left = (c >> (2 * pair + 1)) & 1, right = (c >> (2 * pair)) & 1;
					put_byte(row.pixels + x * 8, uint8_t((left ? 0xf0 : 0) | (right ? 0x0f : 0)), uint16_t(k + 8));
				}
			}
			row_end(cliprect, row);
		}
	}
	return 0;
}

const ay8910_interface pc6001_ay_interface = { AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_INPUT_PORT("P1"),
	                                           DEVCB_INPUT_PORT("P2"), DEVCB_NULL, DEVCB_NULL };

const msm8251_interface pc6001_uart_interface = { nullptr, nullptr, nullptr };

// Starts stopped with the motor off, which agrees with the cas_switch of 0 that a reset sets.
const cassette_config pc6001_cassette_config = { pc6001_cassette_formats, nullptr,
	                                             cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_DISABLED) };

// Given to the "wave" sound device as its configuration, so it must match the tag of the cassette
// device.
const char pc6001_cassette_tag[] = "cass";

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(pc6001_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0x5fff) AM_ROM AM_REGION("cart_img", 0)
	AM_RANGE(0x6000, 0x7fff) AM_READ_BANK("bank1")
	AM_RANGE(0x8000, 0xffff) AM_RAM AM_BASE_MEMBER(pc6001_state, ram)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc6001m2_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x1fff) AM_READ_BANK("bank1") AM_WRITE(work_ram_w<0>)
	AM_RANGE(0x2000, 0x3fff) AM_READ_BANK("bank2") AM_WRITE(work_ram_w<1>)
	AM_RANGE(0x4000, 0x5fff) AM_READ_BANK("bank3") AM_WRITE(work_ram_w<2>)
	AM_RANGE(0x6000, 0x7fff) AM_READ_BANK("bank4") AM_WRITE(work_ram_w<3>)
	AM_RANGE(0x8000, 0x9fff) AM_READ_BANK("bank5") AM_WRITE(work_ram_w<4>)
	AM_RANGE(0xa000, 0xbfff) AM_READ_BANK("bank6") AM_WRITE(work_ram_w<5>)
	AM_RANGE(0xc000, 0xdfff) AM_READ_BANK("bank7") AM_WRITE(work_ram_w<6>)
	AM_RANGE(0xe000, 0xffff) AM_READ_BANK("bank8") AM_WRITE(work_ram_w<7>)
	// never reached by the CPU, but the video page lies in it
	AM_RANGE(0x8000, 0xffff) AM_RAM AM_BASE_MEMBER(pc6001_state, ram)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc6001_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x80, 0x80) AM_DEVREADWRITE("uart", msm8251_data_r, msm8251_data_w)
	AM_RANGE(0x81, 0x81) AM_DEVREADWRITE("uart", msm8251_status_r, msm8251_control_w)
	AM_RANGE(0x90, 0x93) AM_READWRITE(nec_ppi8255_r, nec_ppi8255_w)
	AM_RANGE(0xa0, 0xa0) AM_DEVWRITE("ay8910", ay8910_address_w)
	AM_RANGE(0xa1, 0xa1) AM_DEVWRITE("ay8910", ay8910_data_w)
	AM_RANGE(0xa2, 0xa2) AM_DEVREAD("ay8910", ay8910_r)
	AM_RANGE(0xb0, 0xb0) AM_WRITE(pc6001_system_latch_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc6001m2_io, ADDRESS_SPACE_IO, 8)
	AM_INCLUDE(pc6001_io)
	AM_RANGE(0xf0, 0xf0) AM_WRITE(pc6001m2_bank_r0_w)
	AM_RANGE(0xf1, 0xf1) AM_WRITE(pc6001m2_bank_r1_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define PC6_KEY(mask, name, item, ch) \
	PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) PORT_CHAR(ch)
#define PC6_JOY(player) \
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_PLAYER(player) \
	PORT_BIT(0xe0, 0xe0, UNUSED)

// clang-format off
INPUT_PORTS_START(pc6001)
	PORT_START("P1")
	PC6_JOY(1)
	PORT_START("P2")
	PC6_JOY(2)

	PORT_START("key1")
	PC6_KEY(0x00000100, "Backspace", BACKSPACE, 8)
	PC6_KEY(0x00000200, "Tab", TAB, 9)
	PC6_KEY(0x00002000, "RETURN", ENTER, 13)
	PC6_KEY(0x10000000, "ESC", ESC, 0x1b)

	PORT_START("key2")
	PC6_KEY(0x00000001, "Space", SPACE, ' ')
	PC6_KEY(0x00002000, "-", MINUS, '-')
	PC6_KEY(0x00010000, "0", 0, '0') PC6_KEY(0x00020000, "1", 1, '1') PC6_KEY(0x00040000, "2", 2, '2')
	PC6_KEY(0x00080000, "3", 3, '3') PC6_KEY(0x00100000, "4", 4, '4') PC6_KEY(0x00200000, "5", 5, '5')
	PC6_KEY(0x00400000, "6", 6, '6') PC6_KEY(0x00800000, "7", 7, '7') PC6_KEY(0x01000000, "8", 8, '8')
	PC6_KEY(0x02000000, "9", 9, '9')
	PC6_KEY(0x04000000, ":", QUOTE, ':') PC6_KEY(0x08000000, ";", COLON, ';')

	PORT_START("key3")
	PC6_KEY(0x00000001, "@", BACKSLASH, '@')
	PC6_KEY(0x00000002, "A", A, 'A') PC6_KEY(0x00000004, "B", B, 'B') PC6_KEY(0x00000008, "C", C, 'C')
	PC6_KEY(0x00000010, "D", D, 'D') PC6_KEY(0x00000020, "E", E, 'E') PC6_KEY(0x00000040, "F", F, 'F')
	PC6_KEY(0x00000080, "G", G, 'G') PC6_KEY(0x00000100, "H", H, 'H') PC6_KEY(0x00000200, "I", I, 'I')
	PC6_KEY(0x00000400, "J", J, 'J') PC6_KEY(0x00000800, "K", K, 'K') PC6_KEY(0x00001000, "L", L, 'L')
	PC6_KEY(0x00002000, "M", M, 'M') PC6_KEY(0x00004000, "N", N, 'N') PC6_KEY(0x00008000, "O", O, 'O')
	PC6_KEY(0x00010000, "P", P, 'P') PC6_KEY(0x00020000, "Q", Q, 'Q') PC6_KEY(0x00040000, "R", R, 'R')
	PC6_KEY(0x00080000, "S", S, 'S') PC6_KEY(0x00100000, "T", T, 'T') PC6_KEY(0x00200000, "U", U, 'U')
	PC6_KEY(0x00400000, "V", V, 'V') PC6_KEY(0x00800000, "W", W, 'W') PC6_KEY(0x01000000, "X", X, 'X')
	PC6_KEY(0x02000000, "Y", Y, 'Y') PC6_KEY(0x04000000, "Z", Z, 'Z')
	PC6_KEY(0x08000000, "[", OPENBRACE, '[') PC6_KEY(0x20000000, "]", CLOSEBRACE, ']')
	PC6_KEY(0x40000000, "^", EQUALS, '^')
	PORT_BIT(0x80000000, 0, KEYBOARD) PORT_NAME("_") PORT_CHAR('_')

	PORT_START("key_modifiers")
	PORT_BIT(0x01, 0, KEYBOARD) PORT_NAME("CTRL") PORT_CODE(KEYCODE(ITEM_ID_LCONTROL))
	PORT_BIT(0x02, 0, KEYBOARD) PORT_NAME("SHIFT") PORT_CODE(KEYCODE(ITEM_ID_LSHIFT)) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT))
	PORT_BIT(0x04, 0, KEYBOARD) PORT_NAME("KANA") PORT_CODE(KEYCODE(ITEM_ID_RCONTROL)) PORT_TOGGLE
	PORT_BIT(0x08, 0, KEYBOARD) PORT_NAME("CAPS") PORT_CODE(KEYCODE(ITEM_ID_CAPSLOCK)) PORT_TOGGLE
	PORT_BIT(0x10, 0, KEYBOARD) PORT_NAME("GRPH") PORT_CODE(KEYCODE(ITEM_ID_LALT))
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(pc6001_machine_config)
	MCONFIG_DRIVER_DATA(pc6001_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, 1996800)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc6001_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pc6001_io)
	MCONFIG_CPU_VBLANK_INT("screen", pc6001_vblank_irq)

	MCONFIG_MACHINE_START(pc6001_machine_start)
	MCONFIG_MACHINE_RESET(pc6001_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(320, 243)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 1, 239)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(pc6001_palette_init)
	MCONFIG_VIDEO_START(pc6001_video_start)
	MCONFIG_VIDEO_UPDATE(pc6001_video_update)

	MCONFIG_DEVICE_ADD("ppi8255", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(pc6001_ppi8255_interface)
	MCONFIG_MSM8251_ADD("uart", pc6001_uart_interface)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin")
	MCONFIG_CARTSLOT_NOT_MANDATORY

	MCONFIG_CASSETTE_ADD("cass", pc6001_cassette_config)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("ay8910", SOUND_AY8910, 2000000)
	MCONFIG_SOUND_CONFIG(pc6001_ay_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(pc6001_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.05)
MCONFIG_END

MCONFIG_START(pc6001m2_machine_config)
	MCONFIG_INCLUDE(pc6001_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc6001m2_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pc6001m2_io)
	MCONFIG_MACHINE_RESET(pc6001m2_machine_reset)
MCONFIG_END

MCONFIG_START(pc6001sr_machine_config)
	MCONFIG_INCLUDE(pc6001_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(3579545)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc6001m2_map)
MCONFIG_END

/* ----- ROM sets ----- */

// The banked systems' "maincpu" regions reach 0x48000, the last offset the
// bank tables and the work RAM use.
#define PC6001_COMMON_REGIONS \
	ROM_REGION(0x1000, "mcu", ROMREGION_ERASEFF) \
	ROM_LOAD("i8049", 0x0000, 0x1000, NO_DUMP) \
	ROM_REGION(0x10000, "cas", ROMREGION_ERASEFF) \
	ROM_REGION(0x4000, "cart_img", ROMREGION_ERASEFF) \
	ROM_CART_LOAD("cart", 0x0000, 0x4000, ROM_OPTIONAL | ROM_NOMIRROR)

ROM_START(pc6001)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("basicrom.60", 0x0000, 0x4000, CRC(54c03109))
	ROM_REGION(0x2000, "gfx1", 0)
	ROM_LOAD("cgrom60.60", 0x0000, 0x1000, CRC(b0142d32))
	ROM_RELOAD(0x1000, 0x1000)
	PC6001_COMMON_REGIONS
ROM_END

ROM_START(pc6001a)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("basicrom.60a", 0x0000, 0x4000, CRC(fa8e88d9))
	ROM_REGION(0x1000, "gfx1", 0)
	ROM_LOAD("cgrom60.60a", 0x0000, 0x1000, CRC(49c21d08))
	PC6001_COMMON_REGIONS
ROM_END

ROM_START(pc6001m2)
	ROM_REGION(0x48000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("basicrom.62", 0x10000, 0x8000, CRC(950ac401))
	ROM_LOAD("voicerom.62", 0x18000, 0x4000, CRC(49b4f917))
	ROM_LOAD("cgrom60.62", 0x1c000, 0x2000, CRC(81eb5d95))
	ROM_LOAD("cgrom60m.62", 0x1e000, 0x2000, CRC(3ce48c33))
	ROM_LOAD_OPTIONAL("kanjirom.62", 0x20000, 0x8000, CRC(20c8f3eb))
	ROM_REGION(0x1000, "gfx1", 0)
	ROM_COPY("maincpu", 0x1c000, 0x0000, 0x1000)
	PC6001_COMMON_REGIONS
ROM_END

ROM_START(pc6600)
	ROM_REGION(0x48000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("basicrom.66", 0x00000, 0x8000, CRC(c0b01772))
	ROM_LOAD("voicerom.66", 0x10000, 0x4000, CRC(91d078c1))
	ROM_REGION(0xc000, "gfx1", 0)
	ROM_LOAD("cgrom60.66", 0x0000, 0x2000, CRC(d2434f29))
	ROM_LOAD("cgrom66.66", 0x2000, 0x2000, CRC(3ce48c33))
	ROM_LOAD_OPTIONAL("kanjirom.66", 0x4000, 0x8000, CRC(20c8f3eb))
	PC6001_COMMON_REGIONS
ROM_END

ROM_START(pc6001sr)
	ROM_REGION(0x48000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("systemrom1.64", 0x00000, 0x10000, CRC(b6fc2db2))
	ROM_LOAD("systemrom2.64", 0x10000, 0x10000, CRC(55a62a1d))
	ROM_REGION(0x4000, "gfx1", 0)
	ROM_LOAD("cgrom68.64", 0x0000, 0x4000, CRC(73bc3256))
	PC6001_COMMON_REGIONS
ROM_END

ROM_START(pc6600sr)
	ROM_REGION(0x48000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("systemrom1.68", 0x00000, 0x10000, CRC(b6fc2db2))
	ROM_LOAD("systemrom2.68", 0x10000, 0x10000, CRC(55a62a1d))
	ROM_REGION(0x4000, "gfx1", 0)
	ROM_LOAD("cgrom68.68", 0x0000, 0x4000, CRC(73bc3256))
	PC6001_COMMON_REGIONS
ROM_END

/* ----- system records ----- */

#define PC6001_DRIVER(name, parent, description, year, config) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/pc6001.cpp", parent, #name, description, year, \
		                                "Nippon Electronic Company", config, INPUT_PORTS_NAME(pc6001), nullptr, \
		                                ROM_NAME(name), nullptr, GAME_NOT_WORKING };

PC6001_DRIVER(pc6001, "0", "PC-6001", "1981", pc6001_machine_config)
PC6001_DRIVER(pc6001a, "pc6001", "PC-6001A", "1981", pc6001_machine_config)
PC6001_DRIVER(pc6001m2, "pc6001", "PC-6001mkII", "1983", pc6001m2_machine_config)
PC6001_DRIVER(pc6600, "pc6001", "PC-6600", "1983", pc6001m2_machine_config)
PC6001_DRIVER(pc6001sr, "pc6001", "PC-6001mkIISR", "1984", pc6001sr_machine_config)
PC6001_DRIVER(pc6600sr, "pc6001", "PC-6600SR", "1984", pc6001sr_machine_config)
