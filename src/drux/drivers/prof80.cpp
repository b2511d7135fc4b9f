// prof80.cpp - the PROF-80 ECB single-board computer: a Z80 with an 8 KB
// boot EPROM, 128 KB of RAM behind an MMU of sixteen 4 KB blocks, a uPD765A
// for four drives, a uPD1990AC clock and two 74LS259 latches (clock command
// lines, floppy motors, LED, controller reset, MMU enable). Five systems add
// the GRIP console card: a second Z80 with 2 KB of RAM and 64 KB of bitmap
// memory shown through an MC6845, an 8255A carrying the host handshake and
// the parallel keyboard, an MK3801 STI, a printer port and a speaker.
//
// Its files:
//   tests  tests/drux/drivers/test_prof80.cpp (ROMs tests/support/prof80rom.h)
//   bench  bench/bench_prof80.cpp
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/flopimg.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/trs80m2kb.h"
#include "drux/machine/upd765.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/generic.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/upd1990a.h"
#include "emu/machine/z80sti.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "emu/video/mc6845.h"

#include <cstring>

namespace {

// One record serves the board and the GRIP card, and the two sides pass bytes by sharing its
// fields: the host's gripd_w stores gripd, and the card's PPI picks it up through grip_ppi_pa_r.
// The start routines fill in the pointers before a handler can use them.
struct prof80_state
{
	// Supplies the alloc function that prof80_machine_config names as its driver data; the GRIP
	// configurations inherit it by including that one.
	DRIVER_STATE_ALLOC(prof80_state)

	// the board
	uint8_t mmu[16];
	// The MMU enable from latch output 7. While it is 0, prof80_bankswitch treats each block as
	// code 0 whatever mmu[] holds, so the table can be filled before the MMU is turned on.
	int32_t init;
	// Copies of the clock's command lines, kept because the console jumpers can feed their
	// inverses back into status2_r.
	int32_t c0, c1, c2;
	// Must stay 0 or 1, since status_r shifts it straight into bit 5.
	int32_t fdc_index;
	// Follows the last motor start or stop that took effect, not a stop still waiting on the
	// timer; status2_r reports it inverted.
	int32_t motor_on;

	// the GRIP card
	uint8_t  gripd;
	// The handshake byte the host reads, rebuilt by grip_ppi_pc_w each time the PPI reports its
	// port C.
	uint8_t  gripc;
	// Single bits, 0 or 1. Either one lets the speaker sound, and the J3 jumpers can route them
	// into stat_r.
	int32_t  vol0, vol1;
	// The last key code handed to the PPI, or 0xff once a scan finds no key down. The scan
	// compares against it, so a held key is sent once.
	uint8_t  keydata;
	// Port C bit 1 of the PPI, its port B buffer-full flag. While it is set the keyboard scan does
	// nothing, so an unread code is not overwritten.
	int32_t  kbf;
	// 64 KB owned by the machine's resource pool. The card's CPU sees half of it at a time through
	// the "videoram" bank, while grip_update_row indexes the whole.
	uint8_t *video_ram;
	int32_t  lps;
	int32_t  page;
	// While set, grip_update_row draws pen 0 instead of the bitmap; the video memory itself is
	// untouched.
	int32_t  flash;

	// The first three are looked up for each system. The crtc, ppi, sti and centronics pointers
	// are filled in by grip_machine_start alone, so handlers that use them belong only in the GRIP
	// maps and configurations.
	running_device *maincpu;
	running_device *fdc;          // "z38"
	running_device *rtc;          // "z43"
	running_device *crtc;         // "z30"
	running_device *ppi;          // "z6"
	running_device *sti;          // "z9"
	running_device *centronics;
	// Allocated in prof80_machine_start, which has to come before the first latch write: the reset
	// loop already arms and cancels it.
	emu_timer *     floppy_motor_off_timer;
};

prof80_state *get_state(running_machine *machine)
{
	// The cast is valid because each configuration here allocates its driver data with
	// prof80_state::alloc.
	return static_cast<prof80_state *>(machine->driver_data);
}

/* ----- the MMU ----- */

const char *const read_banks[16] = { "r0", "r1", "r2", "r3", "r4", "r5", "r6", "r7",
	                                 "r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15" };
// Writes have banks of their own so that a block can read the boot ROM while its writes still
// reach the RAM page last mapped there.
const char *const write_banks[16] = { "w0", "w1", "w2", "w3", "w4", "w5", "w6", "w7",
	                                  "w8", "w9", "w10", "w11", "w12", "w13", "w14", "w15" };

// The RAM quarter of each MMU code, or -1: the boot ROM (0) or nothing.
int ram_quarter(uint8_t code)
{
	switch (code)
	{
		// The four RAM codes share bit 1 set and bit 2 clear. Bit 3 clear adds two quarters and
		// bit 0 clear adds one: code 10 (1010) gives 1, code 3 (0011) gives 2, code 2 (0010) gives
		// 3.
		case 11: return 0;
		case 10: return 1;
		case 3:  return 2;
		case 2:  return 3;
		// Code 0 lands here too, so the caller must test for the ROM before it looks at the
		// quarter. The other eleven codes leave the block unmapped.
		default: return -1;
	}
}

// Rebuilds all sixteen blocks from init and mmu[]. The program map declares no memory of its own,
// so this must run after each change to either field, at start and after a load; otherwise the CPU
// goes on seeing the old layout.
void prof80_bankswitch(running_machine *machine)
{
	prof80_state *s = get_state(machine);
	address_space *program = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	uint8_t *rom = memory_region_base(machine, "z1");
	uint8_t *ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	for (int b = 0; b < 16; b++)
	{
		const offs_t start = offs_t(b) << 12, end = start + 0xfff;
		// With the MMU off, all sixteen blocks become ROM, so the reset vector is fetched from the
		// EPROM. The table is only bypassed, not cleared.
		const uint8_t code = s->init ? s->mmu[b] : 0;
		const int quarter = ram_quarter(code);
		if (code == 0)
		{
			// the write side keeps whatever it had
			memory_install_bank(program, start, end, 0, 0, read_banks[b], nullptr);
			// The EPROM holds two 4 KB pages, so even blocks show the first and odd blocks the
			// second. With the MMU off the 8 KB image therefore repeats eight times; block 3
			// (0x3000) reads from rom + 0x1000.
			memory_set_bankptr(machine, read_banks[b], rom + (b & 1) * 0x1000);
		}
		else if (quarter >= 0)
		{
			// A quarter is 32 KB, or eight pages, and only the low three bits of the block choose
			// among them. Code 10 in block 13 gives 1 * 0x8000 + 5 * 0x1000 = 0xD000, and block 5
			// with the same code shares that page. The highest result, 0x1F000, is the last page
			// of 128 KB.
			uint8_t *page = ram + quarter * 0x8000 + (b & 7) * 0x1000;
			memory_install_bank(program, start, end, 0, 0, read_banks[b], write_banks[b]);
			memory_set_bankptr(machine, read_banks[b], page);
			memory_set_bankptr(machine, write_banks[b], page);
		}
		else
			memory_unmap_range(program, start, end, 0, 0, 1, 1, 0);
	}
}

// The data gives the code and the port address gives the block: address bits 12 to 15 pick the
// entry, as when a Z80 OUT (C),r puts B on the high half of the bus. Writing 0x0B to port 0x30DE
// sets mmu[3] to 11. The AM_MASK(0xffff) in the port map is what lets those bits through.
void par_w(address_space *space, offs_t offset, uint8_t data)
{
	prof80_state *s = get_state(space->machine);
	s->mmu[(offset & 0xff00) >> 12] = data & 0x0f;
	// Run even while init is 0; the map then stays ROM and the new code waits for the latch.
	prof80_bankswitch(space->machine);
}

/* ----- the floppy motors ----- */

void floppy_motor_off_tick(running_machine *machine, void *, int32_t)
{
	// The motor line is active low, so 1 stops a drive here and 0 starts it in
	// floppy_motors_start. Both the 7.479 s run-down and the immediate stop arrive through this
	// callback.
	prof80_state *s = get_state(machine);
	for (int i = 0; i < 2; i++)
		floppy_drive_set_motor_line(floppy_get_device(machine, i), 1);
	for (int i = 0; i < 2; i++)
		floppy_drive_set_ready_state(floppy_get_device(machine, i), 0, 1);
	s->motor_on = 0;
}

// Starts the motors at once and marks the drives ready, with no spin-up delay.
void floppy_motors_start(running_machine *machine)
{
	prof80_state *s = get_state(machine);
	for (int i = 0; i < 2; i++)
		floppy_drive_set_motor_line(floppy_get_device(machine, i), 0);
	for (int i = 0; i < 2; i++)
		floppy_drive_set_ready_state(floppy_get_device(machine, i), 1, 1);
	s->motor_on = 1;
	// Cancels a stop that is still pending. Without this, a run-down armed earlier would stop the
	// motors that were just started.
	timer_set_enabled(s->floppy_motor_off_timer, 0);
}

/* ----- the latches ----- */

void prof80_ls259_w(running_machine *machine, int fa, int sa, int fb, int sb)
{
	// Each call drives one output on both latches: fa is the level for output sa of the first, fb
	// the level for output sb of the second. Both switches run every time, so a write meant for
	// one latch also sets whichever output the other half names.
	prof80_state *s = get_state(machine);
	switch (sa)
	{
		case 0:
			// Output 0 feeds both the clock's serial data input and its command line C0, so
			// shifting data in also moves C0.
			upd1990a_data_in_w(s->rtc, fa);
			upd1990a_c0_w(s->rtc, fa);
			s->c0 = fa;
			break;
		case 1: upd1990a_c1_w(s->rtc, fa); s->c1 = fa; break;
		case 2: upd1990a_c2_w(s->rtc, fa); s->c2 = fa; break;
		case 4: upd1990a_clk_w(s->rtc, fa); break;
		case 5: set_led_status(machine, 0, fa); break;
		case 6:
			// A 1 only begins the run-down, and the motors go on turning for 7.479 seconds. A 0
			// starts them and drops any pending stop.
			if (fa)
				timer_arm_once(s->floppy_motor_off_timer, attotime_make(7, 479 * (ATTOSECONDS_PER_SECOND / 1000)), 0);
			else
				floppy_motors_start(machine);
			break;
		default: break;
	}
	switch (sb)
	{
		case 0:
			// The controller is reset when the level is 1. A 0 does nothing, so the sweep of zeros
			// in prof80_machine_reset does not reset it through this output.
			if (fb)
				upd765_reset(s->fdc, 0);
			break;
		case 4:
			// A 0 here stops the motors without the run-down. It goes through the timer with zero
			// delay, so the same callback does the work and replaces a longer wait.
			if (!fb)
				timer_arm_once(s->floppy_motor_off_timer, attotime_zero, 0);
			break;
		case 6: upd1990a_stb_w(s->rtc, fb); break;
		case 7:
			// Takes effect on the memory map within the same port write. Clearing it brings the
			// ROM back but leaves mmu[] as it was, so setting it again restores the earlier
			// layout.
			s->init = fb;
			prof80_bankswitch(machine);
			break;
		default: break;
	}
}

void flr_w(address_space *space, offs_t, uint8_t data)
{
	// Bit 7 and bits 4 to 6 are the first latch's level and output; bit 0 and bits 1 to 3 are the
	// second's. For example 0x0F sets output 7 of the second latch, which enables the MMU, and
	// also drives output 0 of the first low, which clears C0 and the clock's data input.
	prof80_ls259_w(space->machine, (data >> 7) & 1, (data >> 4) & 7, data & 1, (data >> 1) & 7);
}

void unio_ctrl_w(address_space *, offs_t, uint8_t) {}

/* ----- status ----- */

uint8_t status_r(address_space *space, offs_t)
{
	// Bit 0 reads as 1 at all times and bit 5 is the index line: 0x21 during the pulse, 0x01
	// otherwise.
	return uint8_t((get_state(space->machine)->fdc_index << 5) | 0x01);
}

// The console jumper's level: fixed, or the inverse of a clock command line.
int jumper_level(const prof80_state *s, uint32_t setting)
{
	// Settings 2 to 4 make the level depend on what the program last wrote to the clock's command
	// lines: with setting 3, C1 at 1 reads as 0. The remaining values of the three-bit field read
	// as 0.
	switch (setting)
	{
		case 0:  return 0;
		case 1:  return 1;
		case 2:  return !s->c0;
		case 3:  return !s->c1;
		case 4:  return !s->c2;
		default: return 0;
	}
}

uint8_t status2_r(address_space *space, offs_t)
{
	prof80_state *s = get_state(space->machine);
	// The two jumpers share one status bit, so a jumper fixed at 1 hides whatever the other one
	// does.
	const int jumpers = jumper_level(s, input_port_read_by_tag(space->machine, "J4")) |
	                    jumper_level(s, input_port_read_by_tag(space->machine, "J5"));
	// Bit 0 is 1 while the motors are stopped, bit 4 is the jumper level, and bit 7 is the clock's
	// data output inverted. Motors stopped, jumpers at 0 and clock data 0 give 0x81; with the
	// motors running and clock data 1 it is 0x00.
	return uint8_t((s->motor_on ? 0 : 0x01) | (jumpers << 4) | ((upd1990a_data_out_r(s->rtc) ? 0 : 1) << 7));
}

void prof80_fdc_index_callback(running_device *, running_device *img, int state)
{
	// Installed on drive 0 only, so the index bit follows that drive whichever one the controller
	// is using.
	get_state(img->machine)->fdc_index = state;
}

/* ----- the GRIP card, host side ----- */

uint8_t gripc_r(address_space *space, offs_t) { return get_state(space->machine)->gripc; }

uint8_t gripd_r(address_space *space, offs_t)
{
	prof80_state *s = get_state(space->machine);
	// The low-then-high pulse on the port A acknowledge line tells the PPI that the host has taken
	// the byte, so reading this port has a side effect on the handshake.
	i8255a_ack_a_w(s->ppi, 0);
	i8255a_ack_a_w(s->ppi, 1);
	return s->gripd;
}

void gripd_w(address_space *space, offs_t, uint8_t data)
{
	prof80_state *s = get_state(space->machine);
	// Must be stored before the strobe. The strobe makes the PPI latch port A, which it reads
	// through grip_ppi_pa_r from this field; strobing first would latch the previous byte.
	s->gripd = data;
	i8255a_stb_a_w(s->ppi, 0);
	i8255a_stb_a_w(s->ppi, 1);
}

/* ----- the GRIP card, its own side ----- */

void vol0_w(address_space *space, offs_t, uint8_t data) { get_state(space->machine)->vol0 = data >> 7; }
// Like its neighbours, this latch keeps only the top data bit: 0x80 sets it and 0x7F clears it.
void vol1_w(address_space *space, offs_t, uint8_t data) { get_state(space->machine)->vol1 = data >> 7; }
void flash_w(address_space *space, offs_t, uint8_t data) { get_state(space->machine)->flash = data >> 7; }

void page_w(address_space *space, offs_t, uint8_t data)
{
	prof80_state *s = get_state(space->machine);
	s->page = data >> 7;
	// Moves the card CPU's window at 0x8000-0xFFFF: page 0 shows the first 32 KB of video_ram,
	// page 1 the second.
	memory_set_bank(space->machine, "videoram", s->page);
}

// The access itself is the trigger: reading and writing this port both clear the line, and neither
// value matters.
uint8_t lrs_r(address_space *space, offs_t)
{
	get_state(space->machine)->lps = 0;
	return 0;
}

void lrs_w(address_space *space, offs_t, uint8_t) { get_state(space->machine)->lps = 0; }

void printer_strobe(running_machine *machine)
{
	prof80_state *s = get_state(machine);
	// The strobe is active low, and its pulse hands over the byte already placed on the data lines
	// through port 0x60, so the data has to be written first.
	centronics_strobe_w(s->centronics, 0);
	centronics_strobe_w(s->centronics, 1);
}

// Reading strobes the printer just as writing does, so an extra read can send the same byte again.
uint8_t cxstb_r(address_space *space, offs_t)
{
	printer_strobe(space->machine);
	return 0;
}

void cxstb_w(address_space *space, offs_t, uint8_t) { printer_strobe(space->machine); }

// The card's host and keyboard jumpers: fixed, or a volume or page bit.
int grip_jumper_level(const prof80_state *s, uint32_t setting)
{
	// Unlike the host board's jumper_level, the followed bits are not inverted.
	switch (setting)
	{
		case 0:  return 0;
		case 1:  return 1;
		case 2:  return s->vol0;
		case 3:  return s->vol1;
		case 4:  return s->page;
		default: return 0;
	}
}

uint8_t stat_r(address_space *space, offs_t)
{
	prof80_state *s = get_state(space->machine);
	const int j3a = grip_jumper_level(s, input_port_read_by_tag(space->machine, "GRIP-J3A"));
	const int j3b = grip_jumper_level(s, input_port_read_by_tag(space->machine, "GRIP-J3B"));
	// Bits 4 and 5 are the J3 jumpers, bit 6 the printer's fault line and bit 7 the LPS line; bits
	// 0 to 3 read as 0. J3A at 1 with the fault line at 1 and the rest at 0 gives 0x50.
	return uint8_t((j3a << 4) | (j3b << 5) | (centronics_fault_r(s->centronics) << 6) | (s->lps << 7));
}

// One byte serves both directions: this returns what the host wrote, while grip_ppi_pa_w replaces
// it with what the host will read. The handshake bits in gripc tell the host when each is due.
uint8_t grip_ppi_pa_r(running_device *device, uint32_t) { return get_state(device->machine)->gripd; }
void grip_ppi_pa_w(running_device *device, uint32_t, uint8_t data) { get_state(device->machine)->gripd = data; }
uint8_t grip_ppi_pb_r(running_device *device, uint32_t) { return get_state(device->machine)->keydata; }

void grip_ppi_pc_w(running_device *device, uint32_t, uint8_t data)
{
	// Called with the PPI's port C, whose bits are handshake lines in its strobed modes. The two
	// interrupt requests, bit 0 for the keyboard port and bit 3 for the host port, go to the STI;
	// the buffer flags go to kbf and gripc.
	prof80_state *s = get_state(device->machine);
	z80sti_i4_w(s->sti, data & 0x01);
	s->kbf = (data >> 1) & 1;
	z80sti_i7_w(s->sti, (data >> 3) & 1);
	// Bit 7 is 1 when the input buffer is empty, so the host may write; bit 6 is 1 when a byte
	// waits for the host, because the PPI's output-full line is active low. Port C at 0x80 gives
	// 0x80 and at 0xA0 gives 0x00, each with the low six bits of port A's output added.
	s->gripc = uint8_t(((data & 0x20) ? 0 : 0x80) | ((data & 0x80) ? 0 : 0x40) | (i8255a_pa_out_r(s->ppi) & 0x3f));
}

uint8_t grip_sti_gpio_r(running_device *device, uint32_t)
{
	return uint8_t(centronics_busy_r(get_state(device->machine)->centronics) << 3);
}

void grip_speaker_w(running_device *device, int state)
{
	prof80_state *s = get_state(device->machine);
	// The volume bits work as a gate, not as steps: either one passes the timer's square wave and
	// both together are no louder. The result selects entry 0 or 1 of grip_speaker_levels, -32768
	// or 0.
	speaker_level_w(device, (state && (s->vol0 || s->vol1)) ? 1 : 0);
}

/* ----- the GRIP keyboard (the Model II's key codes) ----- */

void grip_keyboard_tick(running_device *timer, void *, int32_t)
{
	static const char *const rows[9] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7", "ROW8" };
	running_machine *machine = timer->machine;
	prof80_state *s = get_state(machine);
	// The PPI still holds an unread code, so the scan waits. Keys pressed and released in the
	// meantime go unnoticed.
	if (s->kbf)
		return;
	// ROW9 reads 1 for a held key, the opposite of the matrix rows. The modifiers choose a whole
	// code table and produce no code themselves.
	const uint32_t modifiers = input_port_read_by_tag(machine, "ROW9");
	const uint8_t *table = trs80m2_keyboard_codes[trs80m2_keyboard_set(modifiers)];
	uint8_t code = 0xff;
	for (int row = 0; row < 9; row++)
	{
		const uint32_t data = input_port_read_by_tag(machine, rows[row]);
		for (int bit = 0; bit < 8; bit++)
		{
			// The matrix is active low, so a set bit is a key that is up. The two unused bits of
			// ROW8 default to 1 and so do not read as pressed.
			if (data & (1u << bit))
				continue;
			// Eight codes per row: Q, in row 2 at bit 4, uses entry 2 * 8 + 4 = 20.
			code = table[row * 8 + bit];
			if (code != s->keydata)
			{
				// Stored before the strobe, because the low pulse on port C bit 2 makes the PPI
				// latch port B, which grip_ppi_pb_r reads from this field. Returning after it
				// sends at most one code per tick.
				s->keydata = code;
				i8255a_pc2_w(s->ppi, 0);
				i8255a_pc2_w(s->ppi, 1);
				return;
			}
		}
	}
	// With no key down this stores 0xff, so pressing the same key again counts as new. With only
	// the remembered key held it stores the same code back.
	s->keydata = code;
}

/* ----- video ----- */

// The eight pens of each bitmap byte, least significant bit leftmost.
struct grip_pens
{
	uint16_t pen[256][8];
	// The pen() initialiser zeroes the array first, since a constexpr constructor had to
	// initialise every member before C++20.
	constexpr grip_pens() : pen()
	{
		for (int b = 0; b < 256; b++)
			for (int n = 0; n < 8; n++)
				pen[b][n] = uint16_t((b >> n) & 1);
	}
};
// Built at compile time, so drawing a bitmap byte is one 16-byte copy with no bit tests.
constexpr grip_pens grip_byte_pens;
static_assert(grip_byte_pens.pen[0x81][0] == 1 && grip_byte_pens.pen[0x81][1] == 0 && grip_byte_pens.pen[0x81][7] == 1);

void grip_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                     uint16_t y, uint8_t x_count, int8_t, void *)
{
	prof80_state *s = get_state(device->machine);
	// The guest program sets the CRTC's geometry and can ask for more rows than the bitmap has;
	// those are dropped instead of being written past its end.
	if (y >= bitmap->height)
		return;
	uint16_t *dst = bitmap_addr16(bitmap, y, 0);
	// Limits the row to whole bytes that fit. On a 640-pixel bitmap, 80 columns pass unchanged,
	// while 100 would need 800 pixels and are cut to 80.
	const int columns = x_count * 8 <= bitmap->width ? x_count : bitmap->width / 8;
	if (s->flash)
	{
		std::memset(dst, 0, size_t(columns) * 8 * sizeof(uint16_t));
		return;
	}
	const uint16_t page = uint16_t(s->page << 12);
	for (int i = 0; i < columns; i++, dst += 8)
	{
		// Each character address covers eight consecutive bytes, one per raster line: on page 0,
		// ma 2 and ra 3 start at byte 2 * 8 + 3 = 19. The cast to 16 bits wraps the index, which
		// keeps it inside the 64 KB of video_ram.
		const uint8_t data = s->video_ram[uint16_t(page | ((ma + i) << 3) | (ra & 7))];
		std::memcpy(dst, grip_byte_pens.pen[data], sizeof(grip_byte_pens.pen[data]));
	}
}

uint32_t prof80_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }

uint32_t grip_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The CRTC walks the frame from its own registers and calls back grip_update_row for each
	// line.
	mc6845_update(get_state(screen->machine)->crtc, bitmap, cliprect);
	return 0;
}

/* ----- start and reset ----- */

void save_int(running_machine *machine, const char *name, int32_t *p)
{
	// Registers one four-byte element, where save_bytes registers count elements of one byte.
	state_register_entry(machine, "globals", nullptr, 0, name, p, sizeof(int32_t), 1, __FILE__, __LINE__);
}

void save_bytes(running_machine *machine, const char *name, uint8_t *p, uint32_t count)
{
	state_register_entry(machine, "globals", nullptr, 0, name, p, 1, count, __FILE__, __LINE__);
}

void prof80_machine_start(running_machine *machine)
{
	prof80_state *s = get_state(machine);
	// Has to be set before the prof80_bankswitch call below, which takes the address space from
	// it.
	s->maincpu = machine_find_device(machine, "z1");
	s->fdc = machine_find_device(machine, "z38");
	s->rtc = machine_find_device(machine, "z43");
	// The clock's chip select and output enable are set once here; no latch output drives them, so
	// the chip stays selected.
	upd1990a_cs_w(s->rtc, 1);
	upd1990a_oe_w(s->rtc, 1);
	floppy_drive_set_index_pulse_callback(floppy_get_device(machine, 0), prof80_fdc_index_callback);
	s->floppy_motor_off_timer = timer_alloc(machine, floppy_motor_off_tick, nullptr, __FILE__, __LINE__,
	                                        "floppy_motor_off_tick");
	// Puts the ROM in place before the CPU runs, as the program map is empty until this call.
	prof80_bankswitch(machine);
	save_int(machine, "state->c0", &s->c0);
	save_int(machine, "state->c1", &s->c1);
	save_int(machine, "state->c2", &s->c2);
	save_bytes(machine, "state->mmu", s->mmu, 16);
	save_int(machine, "state->init", &s->init);
	save_int(machine, "state->fdc_index", &s->fdc_index);
	state_require_bool(machine, s->fdc_index, "the prof80's floppy index line");
	save_bytes(machine, "state->gripd", &s->gripd, 1);
	save_bytes(machine, "state->gripc", &s->gripc, 1);
	// a load maps what the loaded MMU selects
	state_register_postload_callback(machine, [](running_machine *m, void *) { prof80_bankswitch(m); }, nullptr);
}

void grip_machine_start(running_machine *machine)
{
	// A configuration's machine start replaces the inherited one, so the board's own start has to
	// be called by hand. The reset routine is not replaced and serves both.
	prof80_machine_start(machine);
	prof80_state *s = get_state(machine);
	s->crtc = machine_find_device(machine, "z30");
	s->ppi = machine_find_device(machine, "z6");
	s->sti = machine_find_device(machine, "z9");
	s->centronics = machine_find_device(machine, "centronics");
	s->video_ram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x10000, __FILE__, __LINE__);
	// The two entries must be configured before one is selected: entry 0 is video_ram and entry 1
	// is video_ram + 0x8000.
	memory_configure_bank(machine, "videoram", 0, 2, s->video_ram, 0x8000);
	memory_set_bank(machine, "videoram", 0);
	save_int(machine, "state->vol0", &s->vol0);
	save_int(machine, "state->vol1", &s->vol1);
	save_bytes(machine, "state->keydata", &s->keydata, 1);
	save_int(machine, "state->kbf", &s->kbf);
	save_bytes(machine, "state->video_ram", s->video_ram, 0x10000);
	save_int(machine, "state->lps", &s->lps);
	save_int(machine, "state->page", &s->page);
	// the lines are shifted into the status bytes; the page is the latch's bit 7
	state_require_bool(machine, s->lps, "the prof80's LPS line");
	state_require_bool(machine, s->page, "the prof80's video page");
	save_int(machine, "state->flash", &s->flash);
}

void prof80_machine_reset(running_machine *machine)
{
	// Writes 0 to each output of both latches in turn, and the order decides the motors' state:
	// output 4 arms an immediate stop, then output 6 cancels it and starts the motors. Output 7
	// clears init, which maps the ROM everywhere.
	for (int i = 0; i < 8; i++)
		prof80_ls259_w(machine, 0, i, 0, i);
	// What the host reads until grip_ppi_pc_w next rebuilds the byte.
	get_state(machine)->gripc = 0x40;
}

/* ----- device configurations ----- */

const upd765_interface prof80_upd765_interface = { DEVCB_NULL, nullptr, nullptr, UPD765_RDY_PIN_NOT_CONNECTED,
	                                               { "floppy0", "floppy1", "floppy2", "floppy3" } };

const floppy_config prof80_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                         FLOPPY_STANDARD_5_25_DSDD80, floppy_options_default, 0 };

// The 8 is the width of a character in pixels and has to agree with the eight pens that
// grip_update_row writes per byte.
const mc6845_interface grip_mc6845_interface = { "screen", 8, nullptr, grip_update_row, nullptr,
	                                             DEVCB_DEVICE_LINE("z9", z80sti_i1_w),
	                                             DEVCB_DEVICE_LINE("z9", z80sti_i2_w), DEVCB_NULL, DEVCB_NULL,
	                                             nullptr };

const i8255a_interface grip_ppi8255_interface = { DEVCB_HANDLER(grip_ppi_pa_r), DEVCB_HANDLER(grip_ppi_pb_r),
	                                              DEVCB_NULL, DEVCB_HANDLER(grip_ppi_pa_w), DEVCB_NULL,
	                                              DEVCB_HANDLER(grip_ppi_pc_w) };

// The STI interrupts the card's own Z80, not the host. Its last two outputs loop back into its own
// tc and rc clock inputs.
const z80sti_interface grip_z80sti_interface = {
	0, 0,
	DEVCB_CPU_INPUT_LINE("grip_z1", 0),
	DEVCB_HANDLER(grip_sti_gpio_r), DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL,
	DEVCB_DEVICE_LINE("speaker", grip_speaker_w),
	DEVCB_DEVICE_LINE("z9", z80sti_tc_w),
	DEVCB_DEVICE_LINE("z9", z80sti_rc_w),
};

// The list ends at the null entry; the STI is the only device in the card's interrupt chain.
const z80_daisy_config grip_daisy_chain[] = { "z9", nullptr };

// The 4 in the interface below is the length of this table and must change with it.
const int16_t grip_speaker_levels[] = { -32768, 0, 32767, 0 };
const speaker_interface grip_speaker_interface = { 4, grip_speaker_levels };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(prof80_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_LOW
ADDRESS_MAP_END

// Every port repeats over the high address byte; par_w sees it in its offset.
#define PROF80_BOARD_PORTS \
	AM_RANGE(0x9e, 0x9e) AM_MIRROR(0xff00) AM_WRITE(unio_ctrl_w) \
	AM_RANGE(0xd8, 0xd8) AM_MIRROR(0xff00) AM_WRITE(flr_w) \
	AM_RANGE(0xda, 0xda) AM_MIRROR(0xff00) AM_READ(status_r) \
	AM_RANGE(0xdb, 0xdb) AM_MIRROR(0xff00) AM_READ(status2_r) \
	AM_RANGE(0xdc, 0xdc) AM_MIRROR(0xff00) AM_DEVREAD("z38", upd765_status_r) \
	AM_RANGE(0xdd, 0xdd) AM_MIRROR(0xff00) AM_DEVREADWRITE("z38", upd765_data_r, upd765_data_w) \
	AM_RANGE(0xde, 0xdf) AM_MIRROR(0xff00) AM_MASK(0xffff) AM_WRITE(par_w)

static ADDRESS_MAP_START(prof80_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_LOW
	PROF80_BOARD_PORTS
ADDRESS_MAP_END

static ADDRESS_MAP_START(prof80_grip_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_LOW
	PROF80_BOARD_PORTS
	AM_RANGE(0xc0, 0xc0) AM_MIRROR(0xff00) AM_READ(gripc_r)
	AM_RANGE(0xc1, 0xc1) AM_MIRROR(0xff00) AM_READWRITE(gripd_r, gripd_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(grip_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_LOW
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0x47ff) AM_RAM
	AM_RANGE(0x8000, 0xffff) AM_READWRITE_BANK("videoram")
ADDRESS_MAP_END

#define GRIP_COMMON_PORTS \
	AM_RANGE(0x00, 0x00) AM_READWRITE(cxstb_r, cxstb_w) \
	AM_RANGE(0x13, 0x13) AM_WRITE(page_w) \
	AM_RANGE(0x20, 0x2f) AM_DEVREADWRITE("z9", z80sti_r, z80sti_w) \
	AM_RANGE(0x30, 0x30) AM_READWRITE(lrs_r, lrs_w) \
	AM_RANGE(0x40, 0x40) AM_READ(stat_r) \
	AM_RANGE(0x50, 0x50) AM_DEVWRITE("z30", mc6845_address_w) \
	AM_RANGE(0x52, 0x52) AM_DEVWRITE("z30", mc6845_register_w) \
	AM_RANGE(0x53, 0x53) AM_DEVREAD("z30", mc6845_register_r) \
	AM_RANGE(0x60, 0x60) AM_DEVWRITE("centronics", centronics_data_w) \
	AM_RANGE(0x70, 0x73) AM_DEVREADWRITE("z6", i8255a_r, i8255a_w)

static ADDRESS_MAP_START(grip_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_LOW
	GRIP_COMMON_PORTS
	AM_RANGE(0x11, 0x11) AM_WRITE(vol0_w)
	AM_RANGE(0x16, 0x16) AM_WRITE(flash_w)
	AM_RANGE(0x17, 0x17) AM_WRITE(vol1_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(grip5_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_LOW
	GRIP_COMMON_PORTS
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(prof80)
	PORT_START("J1")
	PORT_CONFNAME(0x01, 0x00, "J1 RDY/HDLD")
	PORT_CONFSETTING(0x00, "HDLD")
	PORT_CONFSETTING(0x01, "READY")
	PORT_START("J2")
	PORT_CONFNAME(0x01, 0x01, "J2 RDY/DCHG")
	PORT_CONFSETTING(0x00, "DCHG")
	PORT_CONFSETTING(0x01, "READY")
	PORT_START("J3")
	PORT_CONFNAME(0x01, 0x00, "J3 Port Address")
	PORT_CONFSETTING(0x00, "D8-DF")
	PORT_CONFSETTING(0x01, "E8-EF")
	PORT_START("J4")
	PORT_CONFNAME(0x07, 0x00, "J4 Console")
	PORT_CONFSETTING(0x00, "GRIP-1")
	PORT_CONFSETTING(0x01, "V24 DUPLEX")
	PORT_CONFSETTING(0x02, "USER1")
	PORT_CONFSETTING(0x03, "USER2")
	PORT_CONFSETTING(0x04, "CP/M")
	PORT_START("J5")
	PORT_CONFNAME(0x07, 0x00, "J5 Baud")
	PORT_CONFSETTING(0x00, "9600")
	PORT_CONFSETTING(0x01, "4800")
	PORT_CONFSETTING(0x02, "2400")
	PORT_CONFSETTING(0x03, "1200")
	PORT_CONFSETTING(0x04, "300")
	PORT_START("J6")
	PORT_CONFNAME(0x01, 0x01, "J6 Interrupt")
	PORT_CONFSETTING(0x00, "Serial")
	PORT_CONFSETTING(0x01, "ECB")
	PORT_START("J7")
	PORT_CONFNAME(0x01, 0x01, "J7 DMA MMU")
	PORT_CONFSETTING(0x00, "PROF")
	PORT_CONFSETTING(0x01, "DMA Card")
	PORT_START("J8")
	PORT_CONFNAME(0x01, 0x01, "J8 Active Mode")
	PORT_CONFSETTING(0x00, DEF_STR(Off))
	PORT_CONFSETTING(0x01, DEF_STR(On))
	PORT_START("J9")
	PORT_CONFNAME(0x01, 0x00, "J9 EPROM Type")
	PORT_CONFSETTING(0x00, "2732/2764")
	PORT_CONFSETTING(0x01, "27128")
	PORT_START("J10")
	PORT_CONFNAME(0x03, 0x00, "J10 Wait States")
	PORT_CONFSETTING(0x00, "On all memory accesses")
	PORT_CONFSETTING(0x01, "On internal memory accesses")
	PORT_CONFSETTING(0x02, DEF_STR(None))
	PORT_START("L1")
	PORT_CONFNAME(0x01, 0x00, "L1 Write Polarity")
	PORT_CONFSETTING(0x00, "Inverted")
	PORT_CONFSETTING(0x01, "Normal")
INPUT_PORTS_END
// clang-format on

#define KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define CHR(mask, name, item, c1, c2) KEY(mask, name, item) PORT_CHAR(c1) PORT_CHAR(c2)
#define CH1(mask, name, item, c1) KEY(mask, name, item) PORT_CHAR(c1)
#define MOD(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(grip)
	PORT_INCLUDE(prof80)

	PORT_START("ROW0")
	KEY(0x01, "HELP", TILDE) CHR(0x02, "1", 1, '1', '!') CHR(0x04, "2", 2, '2', '@') CHR(0x08, "3", 3, '3', '#')
	CHR(0x10, "4", 4, '4', '$') CHR(0x20, "5", 5, '5', '%') CHR(0x40, "6", 6, '6', '^') CHR(0x80, "7", 7, '7', '&')
	PORT_START("ROW1")
	CHR(0x01, "8", 8, '8', '*') CHR(0x02, "9", 9, '9', '(') CHR(0x04, "0", 0, '0', ')') CHR(0x08, "-", MINUS, '-', '_')
	CHR(0x10, "=", EQUALS, '=', '+') CH1(0x20, "BACKSPACE", BACKSPACE, 8) KEY(0x40, "DEL", DEL)
	KEY(0x80, "Keypad -", MINUS_PAD)
	PORT_START("ROW2")
	KEY(0x01, "Keypad 7", 7_PAD) KEY(0x02, "Keypad 8", 8_PAD) KEY(0x04, "Keypad 9", 9_PAD) CH1(0x08, "TAB", TAB, 9)
	CHR(0x10, "Q", Q, 'q', 'Q') CHR(0x20, "W", W, 'w', 'W') CHR(0x40, "E", E, 'e', 'E') CHR(0x80, "R", R, 'r', 'R')
	PORT_START("ROW3")
	CHR(0x01, "T", T, 't', 'T') CHR(0x02, "Y", Y, 'y', 'Y') CHR(0x04, "U", U, 'u', 'U') CHR(0x08, "I", I, 'i', 'I')
	CHR(0x10, "O", O, 'o', 'O') CHR(0x20, "P", P, 'p', 'P') CHR(0x40, "[", OPENBRACE, '[', '{')
	CHR(0x80, "]", CLOSEBRACE, ']', '}')
	PORT_START("ROW4")
	CH1(0x01, "ESC", ESC, 27) KEY(0x02, "Keypad +", PLUS_PAD) KEY(0x04, "Keypad 4", 4_PAD) KEY(0x08, "Keypad 5", 5_PAD)
	KEY(0x10, "Keypad 6", 6_PAD) CHR(0x20, "A", A, 'a', 'A') CHR(0x40, "S", S, 's', 'S') CHR(0x80, "D", D, 'd', 'D')
	PORT_START("ROW5")
	CHR(0x01, "F", F, 'f', 'F') CHR(0x02, "G", G, 'g', 'G') CHR(0x04, "H", H, 'h', 'H') CHR(0x08, "J", J, 'j', 'J')
	CHR(0x10, "K", K, 'k', 'K') CHR(0x20, "L", L, 'l', 'L') CHR(0x40, ";", COLON, ';', ':')
	CHR(0x80, "'", QUOTE, '\'', '"')
	PORT_START("ROW6")
	CH1(0x01, "RETURN", ENTER, 13) KEY(0x02, "LINE FEED", ENTER_PAD)
	KEY(0x04, "\xe2\x86\x91", UP) PORT_CHAR(UCHAR_KEY(UP))
	KEY(0x08, "Keypad 1", 1_PAD) KEY(0x10, "Keypad 2", 2_PAD) KEY(0x20, "Keypad 3", 3_PAD)
	CHR(0x40, "Z", Z, 'z', 'Z') CHR(0x80, "X", X, 'x', 'X')
	PORT_START("ROW7")
	CHR(0x01, "C", C, 'c', 'C') CHR(0x02, "V", V, 'v', 'V') CHR(0x04, "B", B, 'b', 'B') CHR(0x08, "N", N, 'n', 'N')
	CHR(0x10, "M", M, 'm', 'M') CHR(0x20, ",", COMMA, ',', '<') CHR(0x40, ".", STOP, '.', '>')
	CHR(0x80, "/", SLASH, '/', '?')
	PORT_START("ROW8")
	KEY(0x01, "\xe2\x86\x90", LEFT) KEY(0x02, "\xe2\x86\x93", DOWN) KEY(0x04, "\xe2\x86\x92", RIGHT)
	KEY(0x08, "Keypad 0", 0_PAD) KEY(0x10, "Keypad .", ASTERISK) CH1(0x20, "SPACE", SPACE, ' ')
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW9")
	MOD(0x01, "LOCK", CAPSLOCK) PORT_TOGGLE MOD(0x02, "LEFT SHIFT", LSHIFT) MOD(0x04, "RIGHT SHIFT", RSHIFT)
	MOD(0x08, "LEFT CTRL", LCONTROL) MOD(0x10, "RIGHT CTRL", RCONTROL)

	PORT_START("GRIP-J1")
	PORT_CONFNAME(0x01, 0x00, "J1 EPROM Type")
	PORT_CONFSETTING(0x00, "2732")
	PORT_CONFSETTING(0x01, "2764/27128")
	PORT_START("GRIP-J2")
	PORT_CONFNAME(0x03, 0x00, "J2 Centronics Mode")
	PORT_CONFSETTING(0x00, "Mode 1")
	PORT_CONFSETTING(0x01, "Mode 2")
	PORT_CONFSETTING(0x02, "Mode 3")
	PORT_START("GRIP-J3A")
	PORT_CONFNAME(0x07, 0x00, "J3 Host")
	PORT_CONFSETTING(0x00, "ECB Bus")
	PORT_CONFSETTING(0x01, "V24 9600 Baud")
	PORT_CONFSETTING(0x02, "V24 4800 Baud")
	PORT_CONFSETTING(0x03, "V24 1200 Baud")
	PORT_CONFSETTING(0x04, "Keyboard")
	PORT_START("GRIP-J3B")
	PORT_CONFNAME(0x07, 0x00, "J3 Keyboard")
	PORT_CONFSETTING(0x00, "Parallel")
	PORT_CONFSETTING(0x01, "Serial (1200 Baud, 8 Bits)")
	PORT_CONFSETTING(0x02, "Serial (1200 Baud, 7 Bits)")
	PORT_CONFSETTING(0x03, "Serial (600 Baud, 8 Bits)")
	PORT_CONFSETTING(0x04, "Serial (600 Baud, 7 Bits)")
	PORT_START("GRIP-J4")
	PORT_CONFNAME(0x01, 0x00, "J4 GRIP-COLOR")
	PORT_CONFSETTING(0x00, DEF_STR(No))
	PORT_CONFSETTING(0x01, DEF_STR(Yes))
	PORT_START("GRIP-J5")
	PORT_CONFNAME(0x01, 0x01, "J5 Power On Reset")
	PORT_CONFSETTING(0x00, "External")
	PORT_CONFSETTING(0x01, "Internal")
	PORT_START("GRIP-J6")
	PORT_CONFNAME(0x03, 0x00, "J6 Serial Clock")
	PORT_CONFSETTING(0x00, "TC/16, TD/16, TD")
	PORT_CONFSETTING(0x01, "TD/16, TD/16, TD")
	PORT_CONFSETTING(0x02, "TC/16, BAUD/16, input")
	PORT_CONFSETTING(0x03, "BAUD/16, BAUD/16, input")
	PORT_START("GRIP-J7")
	PORT_CONFNAME(0x01, 0x00, "J7 ECB Bus Address")
	PORT_CONFSETTING(0x00, "C0/C1")
	PORT_CONFSETTING(0x01, "A0/A1")
	PORT_START("GRIP-J8")
	PORT_CONFNAME(0x01, 0x00, "J8 Video RAM")
	PORT_CONFSETTING(0x00, "32 KB")
	PORT_CONFSETTING(0x01, "64 KB")
	PORT_START("GRIP-J9")
	PORT_CONFNAME(0x01, 0x01, "J9 CPU Clock")
	PORT_CONFSETTING(0x00, "2 MHz")
	PORT_CONFSETTING(0x01, "4 MHz")
	PORT_START("GRIP-J10")
	PORT_CONFNAME(0x01, 0x01, "J10 Pixel Clock")
	PORT_CONFSETTING(0x00, "External")
	PORT_CONFSETTING(0x01, "Internal")
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef CHR
#undef CH1
#undef MOD

/* ----- machine configurations ----- */

MCONFIG_START(prof80_machine_config)
	MCONFIG_DRIVER_DATA(prof80_state::alloc)
	MCONFIG_CPU_ADD("z1", z80_get_info, 6000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, prof80_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, prof80_io)
	MCONFIG_MACHINE_START(prof80_machine_start)
	MCONFIG_MACHINE_RESET(prof80_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(prof80_video_update)

	MCONFIG_DEVICE_ADD("z43", UPD1990A, 32768)
	MCONFIG_UPD765A_ADD("z38", prof80_upd765_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", prof80_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", prof80_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", prof80_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", prof80_floppy_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(grip_machine_config)
	MCONFIG_INCLUDE(prof80_machine_config)
	MCONFIG_DEVICE_MODIFY("z1")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, prof80_grip_io)
	MCONFIG_MACHINE_START(grip_machine_start)

	MCONFIG_CPU_ADD("grip_z1", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, grip_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, grip_io)
	MCONFIG_DEVICE_CONFIG(grip_daisy_chain)

	MCONFIG_TIMER_ADD_PERIODIC("keyboard", grip_keyboard_tick, 20000000000000LL)

	MCONFIG_VIDEO_UPDATE(grip_video_update)
	MCONFIG_DEVICE_ADD("z30", MC6845, 4000000)
	MCONFIG_DEVICE_CONFIG(grip_mc6845_interface)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_CONFIG(grip_speaker_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_DEVICE_ADD("z6", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(grip_ppi8255_interface)
	MCONFIG_DEVICE_ADD("z9", Z80STI, 4000000)
	MCONFIG_DEVICE_CONFIG(grip_z80sti_interface)
MCONFIG_END

MCONFIG_START(grip5_machine_config)
	MCONFIG_INCLUDE(grip_machine_config)
	MCONFIG_DEVICE_MODIFY("grip_z1")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, grip5_io)
MCONFIG_END

/* ----- ROM sets ----- */

#define PROF80_BOOT_ROMS \
	ROM_REGION(0x2000, "z1", 0) \
	ROM_DEFAULT_BIOS("v17") \
	ROM_SYSTEM_BIOS(0, "v15", "v1.5") \
	ROMX_LOAD("prof80v15.z7", 0, 0x2000, CRC(8f74134c), ROM_BIOS(1)) \
	ROM_SYSTEM_BIOS(1, "v16", "v1.6") \
	ROMX_LOAD("prof80v16.z7", 0, 0x2000, CRC(7d3927b3), ROM_BIOS(2)) \
	ROM_SYSTEM_BIOS(2, "v17", "v1.7") \
	ROMX_LOAD("prof80v17.z7", 0, 0x2000, CRC(53305ff4), ROM_BIOS(3))

ROM_START(prof80)
	PROF80_BOOT_ROMS
ROM_END

ROM_START(prof80g21)
	PROF80_BOOT_ROMS
	ROM_REGION(0x4000, "grip_z1", 0)
	ROM_LOAD("grip21.z2", 0, 0x4000, CRC(7f6a37dd))
ROM_END

ROM_START(prof80g25)
	PROF80_BOOT_ROMS
	ROM_REGION(0x4000, "grip_z1", 0)
	ROM_LOAD("grip25.z2", 0, 0x4000, CRC(49ebb284))
ROM_END

ROM_START(prof80g26)
	PROF80_BOOT_ROMS
	ROM_REGION(0x4000, "grip_z1", 0)
	ROM_LOAD("grip26.z2", 0, 0x4000, CRC(a1c424f0))
ROM_END

ROM_START(prof80g31)
	PROF80_BOOT_ROMS
	ROM_REGION(0x4000, "grip_z1", 0)
	ROM_LOAD("grip31.z2", 0, 0x4000, CRC(e0e4e8ab))
ROM_END

ROM_START(prof80g562)
	PROF80_BOOT_ROMS
	ROM_REGION(0x8000, "grip_z1", 0)
	ROM_LOAD("grip562.z2", 0, 0x8000, CRC(74be0455))
ROM_END

/* ----- system drivers ----- */

#define PROF80_DRIVER(name, parent, description, config, ports, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/prof80.cpp", parent, #name, description, "1984", \
		                                "Conitec Datensysteme", config, INPUT_PORTS_NAME(ports), nullptr, \
		                                ROM_NAME(name), nullptr, flags };

PROF80_DRIVER(prof80, "0", "PROF-80", prof80_machine_config, prof80, GAME_NOT_WORKING | GAME_NO_SOUND)
PROF80_DRIVER(prof80g21, "prof80", "PROF-80 (GRIP-2.1)", grip_machine_config, grip, GAME_NOT_WORKING)
PROF80_DRIVER(prof80g25, "prof80", "PROF-80 (GRIP-2.5)", grip_machine_config, grip, GAME_NOT_WORKING)
PROF80_DRIVER(prof80g26, "prof80", "PROF-80 (GRIP-2.6)", grip_machine_config, grip, GAME_NOT_WORKING)
PROF80_DRIVER(prof80g31, "prof80", "PROF-80 (GRIP-3.1)", grip_machine_config, grip, GAME_NOT_WORKING)
PROF80_DRIVER(prof80g562, "prof80", "PROF-80 (GRIP-5.62)", grip5_machine_config, grip, GAME_NOT_WORKING)
