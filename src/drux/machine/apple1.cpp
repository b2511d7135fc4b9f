// apple1.cpp - the Apple I's glue: the keyboard poll and its strobe on CA1,
// the display handshake on PB7/CB1/CB2, the cassette interface card and the
// "LOAD:xxyyDATA:" snapshot loader.
#include "drux/drivers/apple1.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/image.h"
#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/machine/pia6821.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstdio>
#include <cstring>
#include <vector>

/* ----- keyboard ----- */

// Indexed port x 16 + bit, in the sections control (0), shift (64) and none (128).
static const uint8_t apple1_keymap[192] = {
	// control
	0x30, 0x31, 0x00, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f, 0x38, 0x39, 0x1f, 0x3d, 0x1b, 0x1d, 0x3b, 0x27,
	0x2c, 0x2e, 0x2f, 0x1c, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c,
	0x0d, 0x0e, 0x0f, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x0d, 0x5f,
	0x00, 0x1b, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	// shift
	0x29, 0x21, 0x40, 0x23, 0x24, 0x25, 0x5e, 0x26, 0x2a, 0x28, 0x5f, 0x2b, 0x5b, 0x5d, 0x3a, 0x22,
	0x3c, 0x3e, 0x3f, 0x5c, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x4b, 0x4c,
	0x4d, 0x4e, 0x4f, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x0d, 0x5f,
	0x20, 0x1b, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	// none
	0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x2d, 0x3d, 0x5b, 0x5d, 0x3b, 0x27,
	0x2c, 0x2e, 0x2f, 0x5c, 0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x4b, 0x4c,
	0x4d, 0x4e, 0x4f, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x0d, 0x5f,
	0x20, 0x1b, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
};

// The order matters: the position here times 16 plus the bit number is the index into a keymap
// section.
static const char *const apple1_key_ports[4] = { "KEY0", "KEY1", "KEY2", "KEY3" };

// Ends the strobe pulse that apple1_kbd_poll starts, so that the next key makes a new rising edge.
static TIMER_CALLBACK(apple1_kbd_strobe_end)
{
	pia6821_ca1_w(apple1_get_state(machine)->pia, 0);
}

// Runs 120 times a second: handles the reset and clear keys first, then looks for keys that went
// down since the last poll and strobes at most one character into the PIA.
static TIMER_CALLBACK(apple1_kbd_poll)
{
	apple1_state *s = apple1_get_state(machine);
	const uint32_t special = input_port_read(machine, "KEY5");

	const bool reset = (special & 1) != 0;
	// Acts on the edges only. The CPU stays in reset for as long as the key is held, while the PIA
	// is reset once, at the press.
	if (reset && !s->reset_held)
	{
		cpu_queue_input_line(s->maincpu, RESET_LINE, ASSERT_LINE);
		device_call_reset(s->pia);
	}
	else if (!reset && s->reset_held)
		cpu_queue_input_line(s->maincpu, RESET_LINE, CLEAR_LINE);
	s->reset_held = reset;

	const bool clear = (special & 2) != 0;
	// The screen is cleared once per press; while clear_held stays set, apple1_pia_write_b also
	// drops the characters sent to the display.
	if (clear && !s->clear_held)
		apple1_terminal_clear(machine);
	s->clear_held = clear;

	// A character lasts until the next poll, about 8.3 ms, after which the port reads 0x80 again.
	s->key_data = 0;
	pia6821_ca1_w(s->pia, 0);

	const uint32_t modifiers = input_port_read(machine, "KEY4");
	// Control wins over shift when both are held. Bit 4 of KEY1 is index 20 in a section, so it
	// reads entry 20 with control, 84 with shift and 148 with neither.
	const int section = (modifiers & 0xc) != 0 ? 0 : (modifiers & 3) != 0 ? 64 : 128;
	bool pressed = false;
	for (int port = 0; port < 4; port++)
	{
		const uint32_t now = input_port_read(machine, apple1_key_ports[port]);
		// Keeps the bits that are down now and were up before: now 0x0003 with previous 0x0001
		// leaves 0x0002.
		const uint32_t fresh = now & ~s->previous[port];
		for (int bit = 0; bit < 16; bit++)
			if (fresh & (1u << bit))
			{
				// When several keys go down within one poll, the last in port and bit order wins.
				s->key_data = apple1_keymap[section + port * 16 + bit];
				pressed = true;
			}
		// Stored even when nothing is new, so a held key does not repeat and a released one can be
		// pressed again.
		s->previous[port] = now;
	}

	if (pressed)
	{
		// Raised only after key_data is final, since the edge tells the program to read it. The
		// pulse lasts 10 microseconds.
		pia6821_ca1_w(s->pia, 1);
		timer_call_once(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 100000), nullptr, 0, apple1_kbd_strobe_end, __FILE__, __LINE__,
		                "apple1_kbd_strobe_end");
	}
}

static uint8_t apple1_pia_read_a(running_device *device, offs_t)
{
	// Bit 7 always reads high; the key code is in the lower seven bits.
	return apple1_get_state(device->machine)->key_data | 0x80;
}

/* ----- display handshake ----- */

static void apple1_pia_write_b(running_device *device, offs_t, uint8_t data)
{
	if (!apple1_get_state(device->machine)->clear_held)
		apple1_terminal_output(device->machine, data);
}

static TIMER_CALLBACK(apple1_dsp_ready_end)
{
	pia6821_cb1_w(apple1_get_state(machine)->pia, 1);
}

// The second half of the handshake: CB1 goes low for 7 x 0.5 = 3.5 microseconds, then
// apple1_dsp_ready_end raises it.
static TIMER_CALLBACK(apple1_dsp_ready_start)
{
	pia6821_cb1_w(apple1_get_state(machine)->pia, 0);
	timer_call_once(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 2000000 * 7), nullptr, 0, apple1_dsp_ready_end, __FILE__, __LINE__,
	                "apple1_dsp_ready_end");
}

// CB2 low: busy (PB7 floats high) until the beam reaches the cursor's row.
static void apple1_pia_write_cb2(running_device *device, int level)
{
	apple1_state *s = apple1_get_state(device->machine);
	if (level == 0)
	{
		pia_set_input_b(s->pia, 0, 0x80);
		const int cursor = s->terminal.cursor < 0 ? 0 : s->terminal.cursor;
		const attotime ready = video_screen_get_time_until_pos(s->screen, (cursor / APPLE1_COLUMNS) * 8, 0);
		// the terminal takes the latest character when the beam gets there
		timer_arm_once(s->dsp_ready_timer, ready, 0);
	}
	else
		pia_set_input_b(s->pia, 0, 0);
}

// The entries are positional. CA1 and CB1 have no input callbacks because the timers above push
// their levels into the PIA.
const pia6821_interface apple1_pia_interface =
{
	DEVCB_HANDLER(apple1_pia_read_a), DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_HANDLER(apple1_pia_write_b),
	DEVCB_NULL, DEVCB_LINE(apple1_pia_write_cb2),
	DEVCB_NULL, DEVCB_NULL
};

/* ----- machine ----- */

// A loaded terminal redraws in full.
static void apple1_postload(running_machine *machine, void *)
{
	// The cells were restored without going through the terminal, so the tilemap cannot know which
	// tiles changed.
	tilemap_mark_all_tiles_dirty(apple1_get_state(machine)->terminal.tilemap);
}

// Finds the devices first, since the RAM bank, the saved state and the timers below rely on them.
void apple1_driver_init(running_machine *machine)
{
	apple1_state *s = apple1_get_state(machine);
	s->maincpu = machine_find_device(machine, "maincpu");
	s->pia = machine_find_device(machine, "pia");
	s->cassette = machine_find_device(machine, "cassette");
	s->screen = machine_find_device(machine, "screen");

	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	s->ram_size = druxram_get_size(ram);
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	// The end address is inclusive, so the size must not be zero: 0x2000 bytes cover
	// 0x0000-0x1FFF.
	memory_install_bank(space, 0x0000, s->ram_size - 1, 0, 0, "bank1", "bank1");
	memory_set_bankptr(machine, "bank1", druxram_get_ptr(ram));

	// Element sizes are partly written out as numbers, so changing a field's type means changing
	// its row too.
	struct { const char *name; void *data; uint32_t size, count; } items[] = {
		{ "key_data", &s->key_data, 1, 1 },
		{ "previous", s->previous, 4, 4 },
		{ "reset_held", &s->reset_held, sizeof(bool), 1 },
		{ "clear_held", &s->clear_held, sizeof(bool), 1 },
		{ "flipflop", &s->flipflop, sizeof(int), 1 },
		{ "cursor", &s->terminal.cursor, sizeof(int), 1 },
		{ "cells", s->terminal.cells, 2, APPLE1_COLUMNS * APPLE1_ROWS },
	};
	for (const auto &i : items)
		state_register_entry(machine, "apple1", nullptr, 0, i.name, i.data, i.size, i.count, __FILE__, __LINE__);
	// a bool holds 0 or 1; the cursor is a cell of the terminal (the next
	// character is written there)
	state_require_bool(machine, s->reset_held, "the apple1's reset key");
	state_require_bool(machine, s->clear_held, "the apple1's clear key");
	state_require_range(machine, s->terminal.cursor, 0, APPLE1_COLUMNS * APPLE1_ROWS - 1, "the apple1's cursor");
	state_register_postload_callback(machine, apple1_postload, nullptr);

	// The poll starts running at once; the display timer stays idle until CB2 goes low.
	timer_alloc_armed(machine, attotime_in_hz(120), nullptr, 0, apple1_kbd_poll, __FILE__, __LINE__,
	                  "apple1_kbd_poll");
	s->dsp_ready_timer =
	    timer_alloc(machine, apple1_dsp_ready_start, nullptr, __FILE__, __LINE__, "apple1_dsp_ready_start");
}

// Only the terminal is cleared; the held-key state and the cassette flip-flop carry over a reset.
void apple1_machine_reset(running_machine *machine)
{
	apple1_terminal_clear(machine);
}

/* ----- cassette card ----- */

// Any access toggles the output flip-flop.
static void apple1_cassette_toggle(apple1_state *s)
{
	s->flipflop ^= 1;
	cassette_output(s->cassette, s->flipflop ? 1.0 : -1.0);
}

// The card's ROM byte; from C080 on a high input clears bit 0 of the address.
uint8_t apple1_cassette_r(address_space *space, offs_t offset)
{
	apple1_state *s = apple1_get_state(space->machine);
	apple1_cassette_toggle(s);
	// This is how a program sees the tape: with a high input, offset 0x81 returns the byte at
	// 0xC180 instead of 0xC181.
	if (offset >= 0x80 && cassette_input(s->cassette) > 0)
		offset &= ~1u;
	return memory_region_base(space->machine, "maincpu")[0xc100 + offset];
}

void apple1_cassette_w(address_space *space, offs_t, uint8_t)
{
	apple1_cassette_toggle(apple1_get_state(space->machine));
}

/* ----- snapshots ----- */

// "LOAD:" high low "DATA:" then the bytes. The end is computed in 32 bits:
// a file of 64K or more must not wrap below the load address.
// A refusal is logged and becomes the image's error, which the user is shown.
static int snapshot_refuse(running_device *image, const char *message)
{
	// The message goes through "%s" so that a percent sign in it is not taken as a format.
	logerror("%s", message);
	image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, message);
	return 1;
}

int apple1_snapshot_load(running_device *image, const char *, int file_size)
{
	running_machine *machine = image->machine;
	apple1_state *s = apple1_get_state(machine);
	static const char bad_header[] = "apple1 - Snapshot Header is in incorrect format - needs to be LOAD:xxyyDATA:\n";
	uint8_t header[12];
	// The header is 5 + 2 + 5 bytes. Checking the size first also keeps the later subtractions of
	// 12 from going below zero.
	if (file_size < 12 || image_file_read(image, header, 12) != 12)
		return snapshot_refuse(image, bad_header);
	if (std::memcmp(header, "LOAD:", 5) != 0 || std::memcmp(header + 7, "DATA:", 5) != 0)
		return snapshot_refuse(image, bad_header);
	const uint32_t load = uint32_t(header[5]) << 8 | header[6];
	logerror("apple1 - LoadAddress is 0x%04x\n", load);
	// The last address written, inclusive: load 0x0280 with a 268-byte file holds 256 data bytes
	// and ends at 0x037F.
	const uint32_t end = load + uint32_t(file_size) - 13;   // 0xFFFFFFFF for an empty file at 0
	// Capped for the message only; the check below uses the full value.
	const uint32_t shown = end > 0xffff ? 0xffff : end;
	// A load below 0xE000 must end inside RAM: with 8 KB, 0x200 bytes at 0x1F00 end at 0x20FF and
	// are refused. From 0xE000 up, only the limit of 0xEFFF applies.
	if ((load < 0xe000 && s->ram_size - 1 < end) || end > 0xefff)
	{
		char message[120];
		std::snprintf(message, sizeof(message),
		              "apple1 - Snapshot won't fit in this memory configuration;\nneeds memory from $%04X to $%04X.\n",
		              load, shown);
		return snapshot_refuse(image, message);
	}
	// The data is read in full before the first byte goes to memory, so a short read leaves memory
	// as it was.
	std::vector<uint8_t> data(size_t(file_size) - 12);
	if (!data.empty() && image_file_read(image, data.data(), uint32_t(data.size())) != data.size())
		return snapshot_refuse(image, "apple1 - Snapshot is shorter than its file\n");
	// Writing through the CPU's address space puts each byte where the program would see it,
	// whichever bank is mapped there.
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < data.size(); i++)
		memory_write_byte_8le(space, offs_t(load + i), data[i]);
	return 0;
}
