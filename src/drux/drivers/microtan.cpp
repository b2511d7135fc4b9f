// microtan.cpp - the Tangerine Microtan 65: a 6502 at 750 kHz, the tanbug
// monitor and the TANEX ROMs, 1 KB of RAM whose upper half is a 32 x 16
// screen whose cells show a character or a chunky 2 x 4 block pattern, an
// ASCII keyboard encoded from a nine-row matrix (shift, control, caps lock
// and its lamp, auto-repeat), a joystick on VIA 0, a second VIA, a 6551
// ACIA, two AY-3-8910s and a cassette; RAM expansion by the "Memory size"
// switch at reset. Snapshots and hex files: formats/m65_snqk.cpp.
//
// Its files:
//   tests  tests/drux/drivers/test_microtan.cpp
#include "drux/drivers/microtan.h"

#include "drux/devices/cassette.h"
#include "drux/devices/snapquik.h"
#include "drux/formats/m65_snqk.h"
#include "drux/machine/6551acia.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/via6522.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/wave.h"
#include "emu/video.h"
#include "emu/video/generic.h"

#include <cstring>

namespace {

// Emulates the machine around one microtan_state that the frame scan, the device callbacks and the
// register handlers share. A key goes from the input rows through the scan into keyboard_byte and
// raises the IRQ; the program reads it at register 3 and acknowledges it by writing register 0.
// Screen writes store a byte together with the current mode, and the tilemap later picks the glyph
// set from that mode. Machine start must find the devices before a reset maps the RAM, settles the
// key rows and arms the tape timer made by driver init.
constexpr uint32_t MICROTAN_CLOCK = 750000;

/* ----- key codes: [table][row][bit]; table bit 0 shift, 1 control, 2 caps ----- */

// clang-format off
const uint8_t key_tables_base[4][9][8] = {
	{ // plain
		{ 0x1b, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37 }, { 0x38, 0x39, 0x30, 0x2d, 0x3d, 0x60, 0x7f, 0x09 },
		{ 0x71, 0x77, 0x65, 0x72, 0x74, 0x79, 0x75, 0x69 }, { 0x6f, 0x70, 0x5b, 0x5d, 0x0d, 0x7f, 0x00, 0x00 },
		{ 0x61, 0x73, 0x64, 0x66, 0x67, 0x68, 0x6a, 0x6b }, { 0x6c, 0x3b, 0x27, 0x5c, 0x00, 0x7a, 0x78, 0x63 },
		{ 0x76, 0x62, 0x6e, 0x6d, 0x2c, 0x2e, 0x2f, 0x00 }, { 0x0a, 0x20, 0x2d, 0x2c, 0x0d, 0x2e, 0x30, 0x31 },
		{ 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39 } },
	{ // shift
		{ 0x1b, 0x21, 0x40, 0x23, 0x24, 0x25, 0x5e, 0x26 }, { 0x2a, 0x28, 0x29, 0x5f, 0x2b, 0x7e, 0x7f, 0x09 },
		{ 0x51, 0x57, 0x45, 0x52, 0x54, 0x59, 0x55, 0x49 }, { 0x4f, 0x50, 0x7b, 0x7d, 0x0d, 0x7f, 0x00, 0x00 },
		{ 0x41, 0x53, 0x44, 0x46, 0x47, 0x48, 0x4a, 0x4b }, { 0x4c, 0x3a, 0x22, 0x7c, 0x00, 0x5a, 0x58, 0x43 },
		{ 0x56, 0x42, 0x4e, 0x4d, 0x3c, 0x3e, 0x3f, 0x00 }, { 0x0a, 0x20, 0x2d, 0x2c, 0x0d, 0x2e, 0x30, 0x31 },
		{ 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39 } },
	{ // control
		{ 0x1b, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37 }, { 0x38, 0x39, 0x30, 0x2d, 0x3d, 0x60, 0x7f, 0x09 },
		{ 0x11, 0x17, 0x05, 0x12, 0x14, 0x19, 0x15, 0x09 }, { 0x0f, 0x10, 0x1b, 0x1d, 0x0d, 0x7f, 0x00, 0x00 },
		{ 0x01, 0x13, 0x04, 0x06, 0x07, 0x08, 0x0a, 0x0b }, { 0x0c, 0x3b, 0x27, 0x1c, 0x00, 0x1a, 0x18, 0x03 },
		{ 0x16, 0x02, 0x0e, 0x0d, 0x2c, 0x2e, 0x2f, 0x00 }, { 0x0a, 0x20, 0x2d, 0x2c, 0x0d, 0x2e, 0x30, 0x31 },
		{ 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39 } },
	{ // control and shift
		{ 0x1b, 0x21, 0x00, 0x23, 0x24, 0x25, 0x1e, 0x26 }, { 0x2a, 0x28, 0x29, 0x1f, 0x2b, 0x7e, 0x7f, 0x09 },
		{ 0x11, 0x17, 0x05, 0x12, 0x14, 0x19, 0x15, 0x09 }, { 0x0f, 0x10, 0x1b, 0x1d, 0x0d, 0x7f, 0x00, 0x00 },
		{ 0x01, 0x13, 0x04, 0x06, 0x07, 0x08, 0x0a, 0x0b }, { 0x0c, 0x3a, 0x22, 0x1c, 0x00, 0x1a, 0x18, 0x03 },
		{ 0x16, 0x02, 0x0e, 0x0d, 0x2c, 0x2e, 0x2f, 0x00 }, { 0x0a, 0x20, 0x2d, 0x2c, 0x0d, 0x2e, 0x30, 0x31 },
		{ 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39 } },
};
// clang-format on

// Tables 4-7 are 0-3 with caps lock on: only the plain table changes, its
// small letters becoming capitals.
uint8_t key_code(int table, int row, int bit)
{
	// Masking with 3 folds the caps lock tables onto the base ones, so 5 reads table 1. For row 2,
	// bit 0, table 4 finds 0x71 and returns 0x51, and table 5 finds 0x51 directly: shift does not
	// undo caps lock.
	const uint8_t code = key_tables_base[table & 3][row][bit];
	// The range test keeps digits and punctuation out of the subtraction; 0x31 stays 0x31 under
	// caps lock.
	if (table == 4 && code >= 0x61 && code <= 0x7a)
		return uint8_t(code - 0x20);
	return code;
}

microtan_state *state_of(running_device *device) { return microtan_get_state(device->machine); }

void keyboard_event(microtan_state *s, running_machine *machine, uint8_t code)
{
	// Bit 7 marks a key not yet acknowledged: 0x71 is stored as 0xF1. There is no queue, so a
	// second event before the acknowledgement replaces the first.
	s->keyboard_byte = uint8_t(code | 0x80);
	// The flag holds the IRQ line asserted until a write to register 0 or a reset clears it.
	s->keyboard_irq = 1;
	microtan_irq_update(machine);
}

// Once per frame. Only the highest row that changed is taken in; a row
// with several changes settles one press per frame from its lowest bit,
// then all releases at once.
void microtan_keyboard_scan(running_device *device)
{
	running_machine *machine = device->machine;
	microtan_state *s = microtan_get_state(machine);

	// The countdown runs before the rows are looked at, so the frame in which it reaches 0 can
	// also send the repeat. A press sets it to 30, giving the first repeat 30 frames later, half a
	// second at 60 Hz. The period then becomes 4, but reloading takes a frame of its own, so later
	// repeats come every 5 frames, 12 a second.
	if (s->repeat_countdown != 0)
	{
		if (--s->repeat_countdown == 0)
			s->repeat_period = 4;
	}
	else if (s->repeat_period != 0)
		s->repeat_countdown = s->repeat_period;

	// The loop leaves r and now at the highest changed row, or r at -1 if none changed. Lower rows
	// keep their old row_state, so their changes are still found on later frames.
	int r = 8;
	uint8_t now = 0;
	for (; r >= 0; r--)
	{
		now = uint8_t(input_port_read_direct(s->rows[r]));
		if (now != s->row_state[r])
			break;
	}
	if (r < 0)
	{
		// A repeat needs a key with a code, still down in the settled state, and a countdown that
		// has just run out. It resends the code worked out at the press instead of reading the
		// modifiers again.
		if (s->held_code != 0 && (s->row_state[s->changed_row] & s->held_mask) != 0 && s->repeat_countdown == 0)
			keyboard_event(s, machine, uint8_t(s->held_code));
		return;
	}

	const uint8_t old = s->row_state[r];
	// Bits set in both change and now are presses; changed bits absent from now are releases.
	const uint8_t change = old ^ now;
	// Any change, even the release of another key or a modifier, ends the running repeat. Only a
	// new press with a code starts one again below.
	s->repeat_period = 0;
	s->held_mask = 0;
	s->held_code = 0;
	s->changed_row = r;

	// old still holds the state before the change, so the lamp takes the opposite of its bit 7.
	if (r == 3 && change == 0x80)
		output_store_indexed_value("led", 1, (old & 0x80) ? 0 : 1);

	// With releases alone there is no code to send, so the whole row is settled at once. The
	// period was cleared above, which makes the countdown 0 as well.
	if ((change & now) == 0)
	{
		s->row_state[r] = now;
		s->repeat_countdown = s->repeat_period;
		return;
	}

	// Modifiers come from the settled rows, not from now, so shift or control counts only once an
	// earlier scan has taken it in. The weights 1, 2 and 4 add up to the table number: shift with
	// caps lock gives 5.
	const bool shift = (s->row_state[5] & 0x10) || (s->row_state[6] & 0x80);
	const bool control = (s->row_state[3] & 0x40) != 0;
	const bool capitals = (s->row_state[3] & 0x80) != 0;
	const int table = (shift ? 1 : 0) + (control ? 2 : 0) + (capitals ? 4 : 0);

	const uint8_t pressed = change & now;
	int b = 0;
	// The loop must end, because a row without presses has already returned. For pressed = 0x06 it
	// stops at b = 1, and held_mask becomes 0x02.
	while (!(pressed & (1 << b)))
		b++;
	s->held_mask = 1 << b;
	s->held_code = key_code(table, r, b);

	// Code 0 means no character, as for the modifier keys, so nothing is sent and no repeat
	// starts. The exception is row 0, bit 2, whose control and shift entry is 0: as the only
	// change in its row it sends a real code 0, stored as 0x80, without repeating.
	if (s->held_code != 0)
	{
		s->repeat_period = 30;
		keyboard_event(s, machine, uint8_t(s->held_code));
	}
	else if (r == 0 && change == 0x04)
		keyboard_event(s, machine, 0x00);

	// Only the chosen bit is settled, which leaves the rest for later frames. Going from 0x01 to
	// 0x06 takes three: the state becomes 0x03, then 0x07 with the second press, then 0x06 with
	// the release.
	s->row_state[r] = uint8_t(s->row_state[r] | s->held_mask);
	// This must follow the choice of period above: 30 for a key with a code, otherwise 0, which
	// keeps the countdown stopped.
	s->repeat_countdown = s->repeat_period;
}

/* ----- video ----- */

void microtan_tile_info(running_machine *machine, tile_data *tileinfo, uint32_t tile_index, void *)
{
	const uint8_t *videoram = static_cast<const uint8_t *>(machine->generic.videoram);
	// The cell's flag serves directly as the graphics set number, 0 for characters and 1 for
	// blocks, so it must stay 0 or 1 and agree with the order of microtan_gfxdecode.
	tile_info_set(machine, tileinfo, microtan_get_state(machine)->cell_chunky[tile_index], videoram[tile_index], 0, 0);
}

void microtan_video_start(running_machine *machine)
{
	microtan_state *s = microtan_get_state(machine);
	// Cells are numbered along the rows, so a tile index is also the offset in video RAM: cell 33
	// is row 1, column 1. 32 by 16 cells of 8 by 16 pixels fill the 256 by 256 screen.
	s->tilemap = tilemap_create(machine, microtan_tile_info, tilemap_scan_rows, 8, 16, 32, 16);
	// The flags and the mode are cleared here and not in the machine reset, so a reset leaves both
	// as they were.
	std::memset(s->cell_chunky, 0, sizeof(s->cell_chunky));
	s->chunky_mode = 0;
}

uint32_t microtan_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	tilemap_draw_primask(bitmap, cliprect, microtan_get_state(screen->machine)->tilemap, 0, 0, 0xff);
	return 0;
}

// A cell keeps the mode current when it was last written.
void microtan_videoram_w(address_space *space, offs_t offset, uint8_t data)
{
	microtan_state *s = microtan_get_state(space->machine);
	uint8_t *videoram = static_cast<uint8_t *>(space->machine->generic.videoram);
	// Both the byte and the mode must match before the write is skipped. The same byte written
	// again in the other mode looks different and has to be redrawn.
	if (videoram[offset] == data && s->cell_chunky[offset] == s->chunky_mode)
		return;
	videoram[offset] = data;
	s->cell_chunky[offset] = s->chunky_mode;
	tilemap_mark_tile_dirty(s->tilemap, offset);
}

/* ----- interrupts, VIAs, tape ----- */

void microtan_pulse_nmi(running_machine *machine, void *, int32_t)
{
	cpu_queue_input_line(microtan_get_state(machine)->maincpu, NMI_LINE, PULSE_LINE);
}

void microtan_via_0_irq(running_device *device, int state)
{
	// The state is reduced to 0 or 1 and kept per source, so one VIA dropping its request cannot
	// release an IRQ line that another source still holds.
	state_of(device)->via_0_irq = state ? 1 : 0;
	microtan_irq_update(device->machine);
}

void microtan_via_1_irq(running_device *device, int state)
{
	state_of(device)->via_1_irq = state ? 1 : 0;
	microtan_irq_update(device->machine);
}

uint8_t microtan_via_0_in_a(running_device *device, uint32_t)
{
	return uint8_t(input_port_read(device->machine, "JOY"));
}

// Inputs with nothing attached read as ones; the VIA tables below use these two for such ports and
// lines.
uint8_t read_ff(running_device *, uint32_t) { return 0xff; }
int line_high(running_device *) { return 1; }

void microtan_via_0_out_b(running_device *device, uint32_t, uint8_t data)
{
	microtan_state *s = state_of(device);
	// Bit 7 of port B alone sets the tape output, as a full positive or negative level.
	if (s->cassette != nullptr)
		cassette_output(s->cassette, (data & 0x80) ? 1.0 : -1.0);
}

// The tape level, with a dead band around 0, goes to VIA 0's CB2.
void microtan_read_cassette(running_machine *machine, void *, int32_t)
{
	microtan_state *s = microtan_get_state(machine);
	if (s->cassette == nullptr)
		return;
	const double level = cassette_input(s->cassette);
	// Inside the dead band the previous level is kept, so noise around 0 makes no edges: after a
	// 1, a sample of 0.03 still counts as 1 and only one below -0.07 gives 0.
	int bit = s->tape_level;
	if (level < -0.07)
		bit = 0;
	else if (level > 0.07)
		bit = 1;
	// The VIA is told only of changes. The test for bit >= 0 holds back the starting value -1
	// until a sample has left the dead band.
	if (bit != s->tape_level && bit >= 0)
	{
		s->tape_level = bit;
		via_cb2_w(s->via_0, bit);
	}
}

// clang-format off
const via6522_interface microtan_via_0_interface = {
	DEVCB_HANDLER(microtan_via_0_in_a), DEVCB_HANDLER(read_ff), DEVCB_LINE(line_high), DEVCB_LINE(line_high),
	DEVCB_LINE(line_high), DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(microtan_via_0_out_b), DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(microtan_via_0_irq)
};

// The sixth entry is held high here but is null for VIA 0, whose CB2 the tape timer drives through
// via_cb2_w. This VIA's outputs go nowhere except for its interrupt.
const via6522_interface microtan_via_1_interface = {
	DEVCB_HANDLER(read_ff), DEVCB_HANDLER(read_ff), DEVCB_LINE(line_high), DEVCB_LINE(line_high),
	DEVCB_LINE(line_high), DEVCB_LINE(line_high), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(microtan_via_1_irq)
};
// clang-format on

/* ----- start-up and reset ----- */

// Pixel rows 4k to 4k + 3 show bits 2k, 2k + 1 of the code as the left and
// right halves.
void microtan_driver_init(running_machine *machine)
{
	// Each code takes 16 bytes, one per pixel row, so 256 codes fill the 0x1000 bytes of "gfx2".
	// Code 0x06 has 2 in its lowest bit pair and 1 in the next: rows 0 to 3 become 0x0F, the right
	// half, rows 4 to 7 0xF0, the left half, and the rest stay blank.
	uint8_t *gfx = memory_region_base(machine, "gfx2");
	static const uint8_t halves[4] = { 0x00, 0xf0, 0x0f, 0xff };
	for (int code = 0; code < 256; code++)
		for (int row = 0; row < 16; row++)
			gfx[code * 16 + row] = halves[(code >> (2 * (row / 4))) & 3];
	// The bytes have changed under the graphics element, so each code is marked to be decoded
	// again before use.
	if (machine->gfx[1] != nullptr)
		for (uint32_t code = 0; code < 256; code++)
			gfx_element_mark_dirty(machine->gfx[1], code);

	microtan_state *s = microtan_get_state(machine);
	// The timer is allocated once here and only armed by the reset, so repeated resets do not
	// create more timers.
	s->read_cassette_timer = timer_alloc(machine, microtan_read_cassette, nullptr, __FILE__, __LINE__,
	                                     "microtan_read_cassette");
}

void microtan_machine_start(running_machine *machine)
{
	microtan_state *s = microtan_get_state(machine);
	static const char *const tags[9] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7", "ROW8" };
	// The order of the tags fixes the row numbers, which index key_tables_base and the modifier
	// tests in the scan. The pointers are kept so that the scan needs no lookup by tag.
	for (int r = 0; r < 9; r++)
		s->rows[r] = input_port_by_tag(machine, tags[r]);
	s->maincpu = machine_find_device(machine, "maincpu");
	s->via_0 = machine_find_device(machine, "via6522_0");
	s->via_1 = machine_find_device(machine, "via6522_1");
	s->ay_1 = machine_find_device(machine, "ay8910.1");
	s->ay_2 = machine_find_device(machine, "ay8910.2");
	s->cassette = machine_find_device(machine, "cassette");
}

// "Memory size": 1K, 1K + 7K TANEX (RAM to 0x1FFF), or with TANRAM (RAM to
// 0xBBFF); the rest of 0x0400-0xBBFF reads and writes nothing. All RAM is
// the "maincpu" region's, where the snapshot loader writes it.
void microtan_memory_configure(running_machine *machine)
{
	address_space *space = device_get_space(microtan_get_state(machine)->maincpu, ADDRESS_SPACE_PROGRAM);
	uint8_t *ram = memory_region_base(machine, "maincpu");
	// The switch is read only here, so moving it takes effect at the next reset. Each case covers
	// all of 0x0400-0xBBFF; otherwise a reset to a smaller size would leave RAM mapped from the
	// larger one.
	switch (input_port_read(machine, "DSW") & 3)
	{
	case 0:
		memory_unmap_range(space, 0x0400, 0xbbff, 0, 0, 1, 1, 1);
		break;
	case 1:
		// Adding 0x0400 to the region's base keeps every address equal to its offset in the
		// region. The 0x1C00 bytes mapped here are the 7K.
		memory_install_ram(space, 0x0400, 0x1fff, 0, 0, 1, 1, ram + 0x0400);
		memory_unmap_range(space, 0x2000, 0xbbff, 0, 0, 1, 1, 1);
		break;
	// Takes settings 2 and 3 alike, though the switch lists only 0 to 2.
	default:
		memory_install_ram(space, 0x0400, 0xbbff, 0, 0, 1, 1, ram + 0x0400);
		break;
	}
}

// The key rows as they stand are taken as seen, so keys held at reset
// raise no event; the lamp shows caps lock.
void microtan_machine_reset(running_machine *machine)
{
	microtan_state *s = microtan_get_state(machine);
	// The memory size comes first, using the CPU pointer that machine start stored.
	microtan_memory_configure(machine);
	for (int r = 0; r < 9; r++)
		s->row_state[r] = uint8_t(input_port_read_direct(s->rows[r]));
	s->row_state[9] = 0;
	s->changed_row = 0;
	s->held_mask = s->held_code = 0;
	s->repeat_period = s->repeat_countdown = 0;
	s->keyboard_irq = 0;
	// Only the keyboard's request was cleared, so the line stays asserted if a VIA flag is still
	// set.
	microtan_irq_update(machine);
	output_store_indexed_value("led", 1, (s->row_state[3] & 0x80) ? 1 : 0);
	// With no level known, the first sample outside the dead band always counts as a change and
	// reaches the VIA.
	s->tape_level = -1;
	const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / MICROTAN_TAPE_SAMPLE_HZ);
	// The first sample comes one period after the reset, about 52 microseconds, and the rest
	// follow at the same spacing. Arming again replaces the schedule of an earlier reset.
	timer_arm(s->read_cassette_timer, period, 0, period);
}

/* ----- graphics ----- */

const gfx_layout microtan_layout = {
	8, 16, 0, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8, 10 * 8, 11 * 8, 12 * 8, 13 * 8, 14 * 8,
	  15 * 8 },
	16 * 8, nullptr, nullptr
};
// A copy of the shared layout with its own count: 0x0800 bytes of character ROM at 16 bytes each
// make 128 characters.
const gfx_layout microtan_char_layout = [] {
	gfx_layout l = microtan_layout;
	l.total = 128;
	return l;
}();
// The block set has a pattern for each of the 256 byte values, 0x1000 bytes in all.
const gfx_layout microtan_chunky_layout = [] {
	gfx_layout l = microtan_layout;
	l.total = 256;
	return l;
}();

// The position in this table is the set number used by microtan_tile_info, so the two entries must
// not be swapped. The null entry ends the list.
const gfx_decode_entry microtan_gfxdecode[] = { { "gfx1", 0, &microtan_char_layout, 0, 1, 0, 0 },
	                                            { "gfx2", 0, &microtan_chunky_layout, 0, 1, 0, 0 },
	                                            { nullptr, 0, nullptr, 0, 0, 0, 0 } };

const ay8910_interface microtan_ay8910_interface = { AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_NULL,
	                                                 DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

} // namespace

/* ----- system registers ----- */

void microtan_irq_update(running_machine *machine)
{
	microtan_state *s = microtan_get_state(machine);
	// The three flags are combined into one level, which stays asserted while any of them is set.
	// A call made before machine start has found the CPU does nothing.
	if (s->maincpu != nullptr)
		cpu_queue_input_line(s->maincpu, INPUT_LINE_IRQ0,
		                     (s->via_0_irq | s->via_1_irq | s->keyboard_irq) ? ASSERT_LINE : CLEAR_LINE);
}

uint8_t microtan_bffx_r(address_space *space, offs_t offset)
{
	microtan_state *s = microtan_get_state(space->machine);
	// Only two address bits count, so the four registers repeat through the range: 0xBFF4 acts as
	// register 0.
	switch (offset & 3)
	{
	case 0:
		// Reading is what switches to block mode; the value returned carries nothing. Only cells
		// written afterwards are affected.
		s->chunky_mode = 1;
		return 0xff;
	case 3:
		// Reading leaves both bit 7 and the IRQ as they are, so the same key can be read again
		// until it is acknowledged.
		return s->keyboard_byte;
	default:
		return 0xff;
	}
}

void microtan_bffx_w(address_space *space, offs_t offset, uint8_t)
{
	running_machine *machine = space->machine;
	microtan_state *s = microtan_get_state(machine);
	// The written byte is ignored; the address alone selects the action.
	switch (offset & 3)
	{
	case 0:
		// The code survives the acknowledgement and only its marker goes: 0xF1 becomes 0x71.
		s->keyboard_byte &= 0x7f;
		s->keyboard_irq = 0;
		microtan_irq_update(machine);
		break;
	case 1:
		// The NMI comes 8 CPU cycles after the write, about 10.7 microseconds at 750 kHz, which
		// gives the program time to run on a little before it is interrupted.
		timer_call_once(machine, cpu_cycles_to_attotime(s->maincpu, 8), nullptr, 0, microtan_pulse_nmi, __FILE__,
		                __LINE__, "microtan_pulse_nmi");
		break;
	case 3:
		// Returns to characters for later writes; cells already holding blocks keep them until
		// they are written again.
		s->chunky_mode = 0;
		break;
	default:
		break;
	}
}

void microtan_screen_dirty(running_machine *machine)
{
	// Needed after video RAM or cell_chunky is changed directly, since that bypasses the dirty
	// mark made by microtan_videoram_w.
	tilemap_mark_all_tiles_dirty(microtan_get_state(machine)->tilemap);
}

// clang-format off
static ADDRESS_MAP_START(microtan_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x01ff) AM_RAM AM_REGION("maincpu", 0x0000)
	AM_RANGE(0x0200, 0x03ff) AM_READ_TYPE(MAP_HANDLER_RAM) AM_WRITE(microtan_videoram_w) AM_REGION("maincpu", 0x0200) AM_BASE_GENERIC(videoram) AM_SIZE_GENERIC(videoram)
	AM_RANGE(0x0400, 0xbbff) AM_NOP
	AM_RANGE(0xbc00, 0xbc00) AM_DEVWRITE("ay8910.1", ay8910_address_w)
	AM_RANGE(0xbc01, 0xbc01) AM_DEVREADWRITE("ay8910.1", ay8910_r, ay8910_data_w)
	AM_RANGE(0xbc02, 0xbc02) AM_DEVWRITE("ay8910.2", ay8910_address_w)
	AM_RANGE(0xbc03, 0xbc03) AM_DEVREADWRITE("ay8910.2", ay8910_r, ay8910_data_w)
	AM_RANGE(0xbfc0, 0xbfcf) AM_DEVREADWRITE("via6522_0", via_r, via_w)
	AM_RANGE(0xbfd0, 0xbfd3) AM_DEVREADWRITE("acia", acia_6551_r, acia_6551_w)
	AM_RANGE(0xbfe0, 0xbfef) AM_DEVREADWRITE("via6522_1", via_r, via_w)
	AM_RANGE(0xbff0, 0xbfff) AM_READWRITE(microtan_bffx_r, microtan_bffx_w)
	AM_RANGE(0xc000, 0xffff) AM_ROM
ADDRESS_MAP_END

#define MKEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define MNOKEY(mask, name)     PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name)

INPUT_PORTS_START(microtan)
	PORT_START("DSW")
	PORT_DIPNAME(0x03, 0x00, "Memory size")
	PORT_DIPSETTING(0x00, "1K")
	PORT_DIPSETTING(0x01, "1K + 7K TANEX")
	PORT_DIPSETTING(0x02, "1K + 7K TANEX + 40K TANRAM")
	PORT_BIT(0xfc, 0xfc, UNUSED)

	PORT_START("JOY")
	PORT_BIT(0x01, 0x01, START1)
	PORT_BIT(0x02, 0x02, START2)
	PORT_BIT(0x04, 0x04, BUTTON1)
	PORT_BIT(0x08, 0x08, BUTTON2)
	PORT_BIT(0x10, 0x10, JOYSTICK_LEFT) PORT_4WAY
	PORT_BIT(0x20, 0x20, JOYSTICK_UP) PORT_4WAY
	PORT_BIT(0x40, 0x40, JOYSTICK_RIGHT) PORT_4WAY
	PORT_BIT(0x80, 0x80, JOYSTICK_DOWN) PORT_4WAY

	PORT_START("ROW0")
	MKEY(0x01, "ESC", ESC) MKEY(0x02, "1 !", 1) MKEY(0x04, "2 \"", 2) MKEY(0x08, "3 #", 3)
	MKEY(0x10, "4 $", 4) MKEY(0x20, "5 %", 5) MKEY(0x40, "6 &", 6) MKEY(0x80, "7 '", 7)
	PORT_START("ROW1")
	MKEY(0x01, "8 *", 8) MKEY(0x02, "9 (", 9) MKEY(0x04, "0 )", 0) MKEY(0x08, "- _", MINUS)
	MKEY(0x10, "= +", EQUALS) MKEY(0x20, "` ~", TILDE) MKEY(0x40, "BACK SPACE", BACKSPACE) MKEY(0x80, "TAB", TAB)
	PORT_START("ROW2")
	MKEY(0x01, "q", Q) MKEY(0x02, "w", W) MKEY(0x04, "e", E) MKEY(0x08, "r", R)
	MKEY(0x10, "t", T) MKEY(0x20, "y", Y) MKEY(0x40, "u", U) MKEY(0x80, "i", I)
	PORT_START("ROW3")
	MKEY(0x01, "o", O) MKEY(0x02, "p", P) MKEY(0x04, "[ {", OPENBRACE) MKEY(0x08, "] }", CLOSEBRACE)
	MKEY(0x10, "RETURN", ENTER) MKEY(0x20, "DEL", DEL) MKEY(0x40, "CTRL", LCONTROL)
	PORT_BIT(0x80, 0x80, KEYBOARD) PORT_NAME("CAPS LOCK") PORT_CODE(KEYCODE(ITEM_ID_CAPSLOCK)) PORT_TOGGLE
	PORT_START("ROW4")
	MKEY(0x01, "a", A) MKEY(0x02, "s", S) MKEY(0x04, "d", D) MKEY(0x08, "f", F)
	MKEY(0x10, "g", G) MKEY(0x20, "h", H) MKEY(0x40, "j", J) MKEY(0x80, "k", K)
	PORT_START("ROW5")
	MKEY(0x01, "l", L) MKEY(0x02, "; :", COLON) MKEY(0x04, "' \"", QUOTE) MKEY(0x08, "\\ |", ASTERISK)
	MKEY(0x10, "SHIFT (L)", LSHIFT) MKEY(0x20, "z", Z) MKEY(0x40, "x", X) MKEY(0x80, "c", C)
	PORT_START("ROW6")
	MKEY(0x01, "v", V) MKEY(0x02, "b", B) MKEY(0x04, "n", N) MKEY(0x08, "m", M)
	MKEY(0x10, ", <", COMMA) MKEY(0x20, ". >", STOP) MKEY(0x40, "/ ?", SLASH) MKEY(0x80, "SHIFT (R)", RSHIFT)
	PORT_START("ROW7")
	MNOKEY(0x01, "LINE FEED") MKEY(0x02, "SPACE", SPACE) MKEY(0x04, "- (KP)", MINUS_PAD)
	MKEY(0x08, ", (KP)", PLUS_PAD) MKEY(0x10, "ENTER (KP)", ENTER_PAD) MKEY(0x20, ". (KP)", DEL_PAD)
	MKEY(0x40, "0 (KP)", 0_PAD) MKEY(0x80, "1 (KP)", 1_PAD)
	PORT_START("ROW8")
	MKEY(0x01, "2 (KP)", 2_PAD) MKEY(0x02, "3 (KP)", 3_PAD) MKEY(0x04, "4 (KP)", 4_PAD) MKEY(0x08, "5 (KP)", 5_PAD)
	MKEY(0x10, "6 (KP)", 6_PAD) MKEY(0x20, "7 (KP)", 7_PAD) MKEY(0x40, "8 (KP)", 8_PAD) MKEY(0x80, "9 (KP)", 9_PAD)
INPUT_PORTS_END

#undef MKEY
#undef MNOKEY
// clang-format on

MCONFIG_START(microtan_machine_config)
	MCONFIG_DRIVER_DATA(microtan_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, MICROTAN_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, microtan_map)
	MCONFIG_CPU_VBLANK_INT("screen", microtan_keyboard_scan)

	MCONFIG_MACHINE_START(microtan_machine_start)
	MCONFIG_MACHINE_RESET(microtan_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(256, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 255)
	MCONFIG_GFXDECODE(microtan_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(microtan_video_start)
	MCONFIG_VIDEO_UPDATE(microtan_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_SOUND_ADD("ay8910.1", SOUND_AY8910, 1000000)
	MCONFIG_SOUND_CONFIG(microtan_ay8910_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)
	MCONFIG_SOUND_ADD("ay8910.2", SOUND_AY8910, 1000000)
	MCONFIG_SOUND_CONFIG(microtan_ay8910_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)

	MCONFIG_SNAPSHOT_ADD("snapshot", microtan_snapshot_load, "m65", 0.5)
	MCONFIG_QUICKLOAD_ADD("quickload", microtan_hexfile_load, "hex", 0.5)
	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config)

	MCONFIG_ACIA6551_ADD("acia")
	MCONFIG_DEVICE_ADD("via6522_0", VIA6522, MICROTAN_CLOCK)
	MCONFIG_DEVICE_CONFIG(microtan_via_0_interface)
	MCONFIG_DEVICE_ADD("via6522_1", VIA6522, MICROTAN_CLOCK)
	MCONFIG_DEVICE_CONFIG(microtan_via_1_interface)
MCONFIG_END

// clang-format off
ROM_START(microtan)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("tanex_j2.rom", 0xc000, 0x1000, CRC(3e09d384) SHA1(15a98941a672ff16242cc73f1dcf1d81fccd8910))
	ROM_LOAD("tanex_h2.rom", 0xd000, 0x1000, CRC(75105113) SHA1(c6fea4d65b7c52f43aa1589cace9467349a0f290))
	ROM_LOAD("tanex_d3.rom", 0xe000, 0x0800, CRC(ee6e8412) SHA1(7e1bca84bab79d94a4ab8554d23e2bc28ccd0384))
	ROM_LOAD("tanex_e2.rom", 0xe800, 0x0800, CRC(bd87fd34) SHA1(f41895df4a733dddfaf1c89ecff5040addcab804))
	ROM_LOAD("tanex_g2.rom", 0xf000, 0x0800, CRC(9fd233ee) SHA1(7b0be2d0402229ec80b062f7a0bed793686bcbf9))
	ROM_LOAD("tanbug_2.rom", 0xf800, 0x0400, CRC(7e215313) SHA1(c8fb3d33ce2beaf624dc75ec57d34c216b086274))
	ROM_LOAD("tanbug.rom",   0xfc00, 0x0400, CRC(c8221d9e) SHA1(c7fe4c174523aaaab30be7a8c9baf2bc08b33968))
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("charset.rom", 0x0000, 0x0800, CRC(3b3c5360) SHA1(a3a2f74149107f8b8f35b15069c71f3aa843d12f))
	ROM_REGION(0x1000, "gfx2", ROMREGION_ERASEFF)
ROM_END
// clang-format on

extern const game_driver driver_microtan;
// The init routine is required: "gfx2" has no ROM file, and without it the block cells would show
// only the region's fill value.
const game_driver driver_microtan = { "src/drux/drivers/microtan.cpp", "0", "microtan", "Microtan 65", "1979",
	                                  "Tangerine", microtan_machine_config, INPUT_PORTS_NAME(microtan),
	                                  microtan_driver_init, ROM_NAME(microtan), nullptr, 0 };
