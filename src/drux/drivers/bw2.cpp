// bw2.cpp - the Bondwell 2: a Z80 laptop with a 640 x 200 LCD behind an
// MSM6255, 64 to 224 KB of RAM paged into the lower 32 KB by an 8255 that
// also scans the keyboard, an optional RAM card with its own ROM and 256 or
// 512 KB of pages, a WD2797 whose data requests reach the Z80's NMI from a
// HALT, an 8251 clocked by an 8253, and a Centronics port.
//
// Its files:
//   tests  tests/drux/drivers/test_bw2.cpp
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/serial.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/image.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/msm8251.h"
#include "drux/machine/wd17xx.h"
#include "drux/video/msm6255.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/pit8253.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/video.h"

#include <cstring>

namespace {

// State shared by the handlers below. The 8255, PIT and floppy callbacks record the last line
// levels and selections here, and the handlers that run later read them back: port A stores the
// row that port B returns, the timer stores the feedback that port C returns. bw2_machine_start
// fills the pointers, so it has to run before any handler uses them.
struct bw2_state
{
	DRIVER_STATE_ALLOC(bw2_state)

	uint8_t  keyboard_row;
	// Borrowed from the RAM device, not allocated here. The entries of "bank1" point into it, so
	// it has to outlive them.
	uint8_t *work_ram;
	uint32_t work_ram_size;
	// Sized for the 512 KB card, 16 pages of 32 KB, whatever card is configured; the 256 KB card
	// uses the first 8 pages.
	uint8_t  ramcard_ram[0x80000];
	// Last "bank1" entry selected, 0-7. It is kept so that a card page write or a state load can
	// rebuild the same window.
	uint8_t  bank;
	// 0 or 1, the drive last chosen through port A. Port C reports the write protection of this
	// drive.
	int      selected_drive;
	int      mtron;
	// Motor feedback as port C shows it, the inverse of mtron.
	int      mfdbk;
	// The CPU reaches it as "bank1" entry 1 and the LCD controller through bw2_charram_r.
	uint8_t  video_ram[0x4000];

	// These pointers are looked up by tag at machine start and are not part of the saved state.
	running_device *maincpu;
	running_device *uart;
	running_device *lcdc;
	running_device *fdc;
	running_device *centronics;
};

bw2_state *get_state(running_machine *machine)
{
	return static_cast<bw2_state *>(machine->driver_data);
}

// A configuration setting, read from its field: the first reset comes
// before the ports may be read.
int bw2_setting(running_machine *machine, const char *tag, uint32_t mask)
{
	const input_field_config *field = input_field_by_tag_and_mask(machine->portlist, tag, mask);
	// A missing field counts as setting 0, which means no card for RAMCARD and 9600 baud for BAUD.
	if (field == nullptr)
		return 0;
	input_field_user_settings settings;
	input_field_get_user_settings(field, &settings);
	return int(settings.value & mask);
}

// Returns 0 for no card, 1 for 256 KB and 2 for 512 KB. Most callers test for nonzero; the page
// register also needs to tell 1 from 2.
int bw2_ramcard(running_machine *machine)
{
	return bw2_setting(machine, "RAMCARD", 0x03);
}

// The highest "bank1" entry backed by RAM for the RAM size and card.
int bw2_max_ram_bank(running_machine *machine)
{
	const bool card = bw2_ramcard(machine) != 0;
	// The 32 KB at 0x8000-0xFFFF is separate from these entries. Without a card the limit stops
	// one 32 KB block short of the end of work_ram: with 0x20000 bytes the answer is 3, whose
	// block is 0x10000-0x17FFF, and 0x18000-0x1FFFF is not paged in. A size not listed gets entry
	// 0 alone.
	switch (get_state(machine)->work_ram_size)
	{
		case 0x10000: return 0;
		case 0x18000: return card ? 0 : 2;
		case 0x20000: return 3;
		case 0x28000: return 4;
		case 0x30000: return card ? 6 : 5;
		case 0x38000: return 6;
		default:      return 0;
	}
}

/* ----- banks ----- */

// Installs 0x0000-0x7FFF as "bank1" entry bank shows it: its size, its
// mirror, read-only or unmapped, then selects the entry.
void bw2_map_bank(running_machine *machine, int bank)
{
	bw2_state *s = get_state(machine);
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	// Both values are worked out on every call, so the window follows the configured RAM size and
	// card without a cached copy to keep in step.
	const int max = bw2_max_ram_bank(machine);
	const bool card = bw2_ramcard(machine) != 0;
	switch (bank)
	{
		case 0:
			memory_install_bank(space, 0x0000, 0x7fff, 0, 0, "bank1", "bank1");
			break;
		case 1:
			// The video RAM is 16 KB, so the mirror bit 0x4000 repeats it in the upper half: a
			// write to 0x4123 lands in video_ram[0x0123].
			memory_install_bank(space, 0x0000, 0x3fff, 0, 0x4000, "bank1", "bank1");
			break;
		case 2:
			if (card)
			{
				// With a card, entry 2 is its 16 KB ROM, mirrored like the video RAM. The install
				// passes no write bank, so the unmap that follows must take writes away; without
				// it, a write handler left by the previously selected bank could stay in place.
				memory_install_bank(space, 0x0000, 0x3fff, 0, 0x4000, "bank1", nullptr);
				memory_unmap_range(space, 0x0000, 0x7fff, 0, 0, 0, 1, 1);
			}
			else if (bank <= max)
				memory_install_bank(space, 0x0000, 0x7fff, 0, 0, "bank1", "bank1");
			else
				memory_unmap_range(space, 0x0000, 0x7fff, 0, 0, 1, 1, 1);
			break;
		case 5:
			// With a card, entry 5 is backed by ramcard_ram and not by work_ram, so the RAM size
			// limit does not apply to it.
			if (card || bank <= max)
				memory_install_bank(space, 0x0000, 0x7fff, 0, 0, "bank1", "bank1");
			else
				memory_unmap_range(space, 0x0000, 0x7fff, 0, 0, 1, 1, 1);
			break;
		case 7:
			// The same pair of steps as for the card's ROM: reads go to the bank, then writes are
			// unmapped over the full 32 KB. There is no mirror, as the "ic1" region is larger than
			// the window.
			memory_install_bank(space, 0x0000, 0x7fff, 0, 0, "bank1", nullptr);
			memory_unmap_range(space, 0x0000, 0x7fff, 0, 0, 0, 1, 1);
			break;
		default:   // 3, 4, 6
			if (bank <= max)
				memory_install_bank(space, 0x0000, 0x7fff, 0, 0, "bank1", "bank1");
			else
				memory_unmap_range(space, 0x0000, 0x7fff, 0, 0, 1, 1, 1);
			break;
	}
	// This runs even when the window was just unmapped, so all eight entries need a valid base.
	// bw2_machine_start sets 0, 1 and 7, and bw2_machine_reset sets 2-6.
	memory_set_bank(machine, "bank1", bank);
}

// Port C output of the 8255. The low three bits choose the entry; the mask drops the upper bits,
// which the same port uses for the status inputs in bw2_ppi_pc_r.
void bw2_bank_select_w(running_device *device, uint32_t, uint8_t data)
{
	get_state(device->machine)->bank = uint8_t(data & 7);
	bw2_map_bank(device->machine, data & 7);
}

void bw2_ramcard_bank_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	bw2_state *s = get_state(machine);
	address_space *program = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	// Sixteen pages of 32 KB: page 15 starts at 0x78000 and ends at 0x7FFFF, the last byte of
	// ramcard_ram, so the mask keeps the pointer inside the array.
	const int page = data & 0x0f;
	// Entry 5 gets its new base before the bank is selected again below, so a program already
	// running with entry 5 selected sees the new page.
	memory_configure_bank(machine, "bank1", 5, 1, s->ramcard_ram + page * 0x8000, 0);
	// the selected bank keeps its size and protection: the video RAM and
	// the card's ROM stay mirrored 16 KB, the boot ROM read-only
	if (bw2_ramcard(machine) == 1 && page > 7)
	{
		// The 256 KB card has pages 0-7. For a higher page the window reads and writes as unmapped
		// until bw2_map_bank next installs it.
		memory_unmap_range(program, 0x0000, 0x7fff, 0, 0, 1, 1, 1);
		memory_set_bank(machine, "bank1", s->bank);
	}
	else
		bw2_map_bank(machine, s->bank);
}

/* ----- the 8255 ----- */

void bw2_ppi_pa_w(running_device *device, uint32_t, uint8_t data)
{
	// One byte carries three things: bits 0-3 the keyboard row, bits 4 and 5 the drive selects,
	// bit 7 the printer strobe. For example, 0x25 selects row 5 and drive 1 and drives the strobe
	// low.
	bw2_state *s = get_state(device->machine);
	s->keyboard_row = data & 0x0f;
	// With neither select bit set the earlier drive stays selected; with both set, drive 1 wins
	// because it is tested last. selected_drive and the controller's drive are changed together so
	// that the write-protect bit belongs to the drive being accessed.
	if (data & 0x10)
	{
		s->selected_drive = 0;
		wd17xx_set_drive(s->fdc, 0);
	}
	if (data & 0x20)
	{
		s->selected_drive = 1;
		wd17xx_set_drive(s->fdc, 1);
	}
	centronics_strobe_w(s->centronics, (data >> 7) & 1);
}

uint8_t bw2_ppi_pb_r(running_device *device, uint32_t)
{
	static const char *const rows[] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4",
		                                "ROW5", "ROW6", "ROW7", "ROW8", "ROW9" };
	bw2_state *s = get_state(device->machine);
	// Row numbers 10-15 have no keys and must not index the table. They return 0xff, which is no
	// key pressed since a pressed key reads 0.
	return s->keyboard_row <= 9 ? uint8_t(input_port_read_by_tag(device->machine, rows[s->keyboard_row])) : 0xff;
}

uint8_t bw2_ppi_pc_r(running_device *device, uint32_t)
{
	bw2_state *s = get_state(device->machine);
	running_device *drive = floppy_get_device(device->machine, s->selected_drive);
	// Bit 4 is printer busy, bit 5 motor feedback, bit 7 write protect; the other bits read 0.
	// With the printer not busy, the timer line low and the write-protect line at 0, the result is
	// 0x20.
	return uint8_t((centronics_busy_r(s->centronics) << 4) | (s->mfdbk << 5) | (floppy_wpt_r(drive) << 7));
}

/* ----- the timer ----- */

void bw2_pit_out0_w(running_device *device, int)
{
	bw2_state *s = get_state(device->machine);
	// Counter 0 clocks both directions of the UART, so sending and receiving share one rate, set
	// by what the program loads into that counter.
	msm8251_transmit_clock(s->uart);
	msm8251_receive_clock(s->uart);
}

void bw2_pit_out2_w(running_device *device, int state)
{
	bw2_state *s = get_state(device->machine);
	s->mtron = state;
	// The feedback is the opposite of the line level: state 1 stores 0 and state 0 stores 1.
	s->mfdbk = state ? 0 : 1;
	// One timer output drives the motor line of both drives, whichever is selected.
	for (int i = 0; i < 2; i++)
	{
		running_device *drive = floppy_get_device(device->machine, i);
		floppy_drive_set_motor_line(drive, state);
		floppy_drive_set_ready_state(drive, 1, 1);
	}
}

/* ----- the floppy ----- */

uint8_t bw2_wd2797_r(address_space *space, offs_t offset)
{
	running_device *fdc = get_state(space->machine)->fdc;
	switch (offset & 3)
	{
		case 0:  return wd17xx_status_r(fdc, 0);
		case 1:  return wd17xx_track_r(fdc, 0);
		case 2:  return wd17xx_sector_r(fdc, 0);
		default: return wd17xx_data_r(fdc, 0);
	}
}

void bw2_wd2797_w(address_space *space, offs_t offset, uint8_t data)
{
	running_device *fdc = get_state(space->machine)->fdc;
	switch (offset & 3)
	{
		case 0:
			// type II and III commands take the side from bit 1
			if ((data & 0x80) && (data & 0xf0) != 0xd0)
			{
				wd17xx_set_side(fdc, (data >> 1) & 1);
				data &= ~0x02;
			}
			wd17xx_command_w(fdc, 0, data);
			break;
		case 1: wd17xx_track_w(fdc, 0, data); break;
		case 2: wd17xx_sector_w(fdc, 0, data); break;
		default: wd17xx_data_w(fdc, 0, data); break;
	}
}

void bw2_wd17xx_drq_w(running_device *device, int state)
{
	bw2_state *s = get_state(device->machine);
	if (state)
	{
		// A program waits for each byte in a HALT, and the NMI wakes it to move the data. If the
		// CPU is not halted when the request rises, no NMI is queued for it. The cast reads the
		// core's own state and holds only while "ic1" is the Z80 core.
		if (static_cast<const z80_state *>(cpu_get_context(s->maincpu))->halt)
			cpu_queue_input_line(s->maincpu, NMI_LINE, HOLD_LINE);
	}
	else
		cpu_queue_input_line(s->maincpu, NMI_LINE, CLEAR_LINE);
}

void bw2_wd17xx_intrq_w(running_device *device, int state)
{
	// Unlike the data request, this follows the controller's line as a level on the maskable
	// interrupt, with no HALT test.
	cpu_queue_input_line(get_state(device->machine)->maincpu, 0, state ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- video ----- */

uint8_t bw2_charram_r(running_device *device, uint16_t ma, uint8_t)
{
	// The mask wraps the controller's address at 16 KB, so an address such as 0x4000 reads byte 0
	// and not past the array.
	return get_state(device->machine)->video_ram[ma & 0x3fff];
}

uint32_t bw2_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	msm6255_update(get_state(screen->machine)->lcdc, bitmap, cliprect);
	return 0;
}

void bw2_palette_init(running_machine *machine, const uint8_t *)
{
	// Entry 0 is the light colour of the panel and entry 1 the dark one.
	palette_set_entry_color(machine->palette, 0, 0xffa5ada5u);
	palette_set_entry_color(machine->palette, 1, 0xff313910u);
}

/* ----- the serial image ----- */

int bw2_serial_load(running_device *image)
{
	if (serial_device_load(image) != 0)
	{
		logerror("bw2 serial: %s could not be read\n", image_filename(image));
		return 1;
	}
	// The rate is 9600 halved once per step of the setting: the default 5 gives 9600 >> 5 = 300.
	// It is read here alone, so a changed setting takes effect at the next load.
	const int baud = bw2_setting(image->machine, "BAUD", 0x07);
	logerror("bw2 serial: %d baud\n", 9600 >> baud);
	serial_device_setup(image, 9600 >> baud, 8, 1, SERIAL_PARITY_NONE);
	// a start-up load comes before the machine start has found the UART
	msm8251_connect_to_serial_device(machine_find_device(image->machine, "ic7"), image);
	// Transmission is switched on last, after the line format is set and the UART connected, so
	// that the first bits have a receiver.
	serial_device_set_transmit_state(image, 1);
	return 0;
}

// Answers the queries that differ for this machine and leaves the rest to the generic serial
// device. The image can be read but not written or created, and loading goes through
// bw2_serial_load.
void bw2_serial_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case IMAGE_INFO_READABLE:        info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:       info->i = 0; break;
		case IMAGE_INFO_CREATABLE:       info->i = 0; break;
		case IMAGE_INFO_LOAD:            info->f = reinterpret_cast<genf>(bw2_serial_load); break;
		case DEVICE_INFO_NAME:           std::strcpy(info->s, "BW2 serial port"); break;
		case DEVICE_INFO_FAMILY:         std::strcpy(info->s, "Serial port"); break;
		case DEVICE_INFO_VERSION:        std::strcpy(info->s, "1.0"); break;
		case IMAGE_INFO_FILE_EXTENSIONS: std::strcpy(info->s, "txt"); break;
		default:                         serial_device_get_info(device, state, info); break;
	}
}

/* ----- start and reset ----- */

// A loaded bank shows its window as a bank select leaves it.
void bw2_postload(running_machine *machine, void *)
{
	// The bank number is restored from the state; the window's size, mirror and protection are
	// derived from it again here.
	bw2_map_bank(machine, get_state(machine)->bank);
}

void bw2_machine_start(running_machine *machine)
{
	bw2_state *s = get_state(machine);
	// The tags must match those in the machine configuration below.
	s->maincpu = machine_find_device(machine, "ic1");
	s->uart = machine_find_device(machine, "ic7");
	s->lcdc = machine_find_device(machine, "ic49");
	s->fdc = machine_find_device(machine, "wd179x");
	s->centronics = machine_find_device(machine, "centronics");
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	s->work_ram = druxram_get_ptr(ram);
	s->work_ram_size = druxram_get_size(ram);
	// Entries 0, 1 and 7 do not depend on the card, so they are set once here. Entries 2-6 wait
	// for the reset, which reads the card setting.
	memory_configure_bank(machine, "bank1", 0, 1, s->work_ram, 0);
	memory_configure_bank(machine, "bank1", 1, 1, s->video_ram, 0);
	memory_configure_bank(machine, "bank1", 7, 1, memory_region_base(machine, "ic1"), 0);
	// The row needs no range check on load, because bw2_ppi_pb_r handles any value above 9.
	state_register_entry(machine, "globals", nullptr, 0, "state->keyboard_row", &s->keyboard_row, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->work_ram", s->work_ram, 1, s->work_ram_size, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->ramcard_ram", s->ramcard_ram, 1,
	                     sizeof(s->ramcard_ram), __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->bank", &s->bank, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->selected_drive", &s->selected_drive, 4, 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->mtron", &s->mtron, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->mfdbk", &s->mfdbk, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->video_ram", s->video_ram, 1, sizeof(s->video_ram),
	                     __FILE__, __LINE__);
	// one of the two drives, one of the eight "bank1" entries, a line
	state_require_index(machine, s->selected_drive, 2, "the bw2's selected drive");
	// The loaded number goes through bw2_postload to memory_set_bank, and "bank1" has no entry
	// above 7.
	state_require_index(machine, s->bank, 8, "the bw2's bank");
	state_require_bool(machine, s->mfdbk, "the bw2's motor feedback line");
	state_register_postload_callback(machine, bw2_postload, nullptr);
}

void bw2_machine_reset(running_machine *machine)
{
	bw2_state *s = get_state(machine);
	address_space *io = device_get_space(s->maincpu, ADDRESS_SPACE_IO);
	// entries 2-6 by the card; an entry past the RAM points at its start and
	// is never installed (bank select unmaps it)
	auto ram = [&](int entry, uint32_t offset) {
		// With 64 KB, offset 0x10000 is not below the size, so the entry gets base 0 and the
		// pointer stays within the RAM.
		memory_configure_bank(machine, "bank1", entry, 1, s->work_ram + (offset < s->work_ram_size ? offset : 0), 0);
	};
	// The card takes entries 2 and 5 for its ROM and RAM, so main RAM moves to 3, 4 and 6; without
	// a card it runs through 2-6 in order.
	if (bw2_ramcard(machine))
	{
		memory_configure_bank(machine, "bank1", 2, 1, memory_region_base(machine, "ramcard"), 0);
		ram(3, 0x8000);
		ram(4, 0x10000);
		// A reset puts the card back on page 0.
		memory_configure_bank(machine, "bank1", 5, 1, s->ramcard_ram, 0);
		ram(6, 0x18000);
		// The mirror 0x0f makes the page register answer at all sixteen ports 0x30-0x3F.
		memory_install_handler8(io, 0x30, 0x30, 0, 0x0f, nullptr, nullptr, bw2_ramcard_bank_w, "bw2_ramcard_bank_w", 0);
	}
	else
	{
		ram(2, 0x8000);
		ram(3, 0x10000);
		ram(4, 0x18000);
		ram(5, 0x20000);
		ram(6, 0x28000);
		// Removes the page register that an earlier reset with a card may have installed.
		memory_unmap_range(io, 0x30, 0x3f, 0, 0, 0, 1, 1);
	}
	// the boot ROM, read-only as a bank select of 7 shows it
	s->bank = 7;
	bw2_map_bank(machine, 7);
}

// Port A is output, port B is input, and port C is used both ways: bank select out, status in.
const i8255a_interface bw2_ppi = { DEVCB_NULL, DEVCB_HANDLER(bw2_ppi_pb_r), DEVCB_HANDLER(bw2_ppi_pc_r),
	                               DEVCB_HANDLER(bw2_ppi_pa_w), DEVCB_NULL, DEVCB_HANDLER(bw2_bank_select_w) };
// Counter 1's output clocks counter 2, which allows long motor delays. From 11000 Hz, a divisor of
// 11000 in counter 1 gives counter 2 one tick a second.
const pit8253_config bw2_pit = { { { 4000000, DEVCB_NULL, DEVCB_LINE(bw2_pit_out0_w) },
	                               { 11000, DEVCB_NULL, DEVCB_DEVICE_LINE("ic6", pit8253_clk2_w) },
	                               { 0, DEVCB_NULL, DEVCB_LINE(bw2_pit_out2_w) } } };
const msm6255_interface bw2_lcdc = { "screen", 0, bw2_charram_r };
// No UART output is wired to a handler, so a program has to poll the status at port 0x41.
const msm8251_interface bw2_uart = { nullptr, nullptr, nullptr };
// Two of the controller's four drive positions are fitted, matching the drive numbers 0 and 1 that
// port A selects.
const wd17xx_interface bw2_wd = { DEVCB_NULL, DEVCB_LINE(bw2_wd17xx_intrq_w), DEVCB_LINE(bw2_wd17xx_drq_w),
	                              { "floppy0", "floppy1", nullptr, nullptr } };

// The formats differ in sectors per track: 80 x 17 x 256 bytes is 340 KB and 80 x 18 x 256 is 360
// KB, both on one side.
const floppy_format bw2_floppy_options[] = {
	{ "bw2", "dsk", "BW2 340K disk image", basicdsk_identify_default, basicdsk_construct_default, "H[1]T[80]S[17]L[256]F[0]" },
	{ "bw2", "dsk", "BW2 360K disk image", basicdsk_identify_default, basicdsk_construct_default, "H[1]T[80]S[18]L[256]F[0]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
const floppy_config bw2_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                               FLOPPY_STANDARD_5_25_DSDD80, bw2_floppy_options, 0 };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(bw2_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x8000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(bw2_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x03) AM_DEVREADWRITE("ic4", i8255a_r, i8255a_w)
	AM_RANGE(0x10, 0x13) AM_DEVREADWRITE("ic6", pit8253_r, pit8253_w)
	AM_RANGE(0x20, 0x21) AM_DEVREADWRITE("ic49", msm6255_register_r, msm6255_register_w)
	AM_RANGE(0x40, 0x40) AM_DEVREADWRITE("ic7", msm8251_data_r, msm8251_data_w)
	AM_RANGE(0x41, 0x41) AM_DEVREADWRITE("ic7", msm8251_status_r, msm8251_control_w)
	AM_RANGE(0x50, 0x50) AM_DEVWRITE("centronics", centronics_data_w)
	AM_RANGE(0x60, 0x63) AM_READWRITE(bw2_wd2797_r, bw2_wd2797_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// a pressed key reads 0
#define KEY(mask, item) PORT_BIT(mask, mask, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define FREE(mask) PORT_BIT(mask, mask, UNUSED)

// clang-format off
INPUT_PORTS_START(bw2)
	PORT_START("ROW0")
	KEY(0x01, LEFT) KEY(0x02, BACKSPACE) KEY(0x04, SLASH) KEY(0x08, STOP) KEY(0x10, L) KEY(0x20, O) KEY(0x40, 0) KEY(0x80, DEL)
	PORT_START("ROW1")
	KEY(0x01, RIGHT) KEY(0x02, COLON) KEY(0x04, CLOSEBRACE) KEY(0x08, COMMA) KEY(0x10, K) KEY(0x20, I) KEY(0x40, 9) KEY(0x80, F8)
	PORT_START("ROW2")
	KEY(0x01, DOWN) KEY(0x02, TILDE) KEY(0x04, OPENBRACE) KEY(0x08, M) KEY(0x10, J) KEY(0x20, U) KEY(0x40, 8) KEY(0x80, F7)
	PORT_START("ROW3")
	KEY(0x01, TAB) KEY(0x02, EQUALS) KEY(0x04, ENTER) KEY(0x08, N) KEY(0x10, H) KEY(0x20, Y) KEY(0x40, 7) KEY(0x80, F6)
	PORT_START("ROW4")
	KEY(0x01, ESC) FREE(0x02) FREE(0x04) KEY(0x08, B) KEY(0x10, G) KEY(0x20, T) KEY(0x40, 6) KEY(0x80, F5)
	PORT_START("ROW5")
	KEY(0x01, 1) FREE(0x02) FREE(0x04) KEY(0x08, V) KEY(0x10, F) KEY(0x20, R) KEY(0x40, 5) KEY(0x80, F4)
	PORT_START("ROW6")
	KEY(0x01, QUOTE) KEY(0x02, P) KEY(0x04, UP) KEY(0x08, C) KEY(0x10, D) KEY(0x20, E) KEY(0x40, 4) KEY(0x80, F3)
	PORT_START("ROW7")
	KEY(0x01, LCONTROL) KEY(0x02, MINUS) KEY(0x04, BACKSLASH) KEY(0x08, X) KEY(0x10, S) KEY(0x20, W) KEY(0x40, 3) KEY(0x80, F2)
	PORT_START("ROW8")
	KEY(0x01, LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) FREE(0x02) KEY(0x04, SPACE) KEY(0x08, Z) KEY(0x10, A) KEY(0x20, Q)
	KEY(0x40, 2) KEY(0x80, F1)
	PORT_START("ROW9")
	KEY(0x01, CAPSLOCK) FREE(0xfe)
	PORT_START("BAUD")
	PORT_CONFNAME(0x07, 0x05, "Baud rate")
	PORT_CONFSETTING(0x00, "9600 baud")
	PORT_CONFSETTING(0x01, "4800 baud")
	PORT_CONFSETTING(0x02, "2400 baud")
	PORT_CONFSETTING(0x03, "1200 baud")
	PORT_CONFSETTING(0x04, "600 baud")
	PORT_CONFSETTING(0x05, "300 baud")
	PORT_START("RAMCARD")
	PORT_CONFNAME(0x03, 0x00, "RAMCARD")
	PORT_CONFSETTING(0x00, "None")
	PORT_CONFSETTING(0x01, "256 KB")
	PORT_CONFSETTING(0x02, "512 KB")
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef FREE

/* ----- machine configuration ----- */

MCONFIG_START(bw2_machine_config)
	MCONFIG_DRIVER_DATA(bw2_state::alloc)
	MCONFIG_CPU_ADD("ic1", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bw2_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, bw2_io)
	MCONFIG_MACHINE_START(bw2_machine_start)
	MCONFIG_MACHINE_RESET(bw2_machine_reset)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 200)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 199)
	MCONFIG_DEFAULT_LAYOUT(layout_lcd)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(bw2_palette_init)
	MCONFIG_VIDEO_UPDATE(bw2_video_update)
	MCONFIG_DEVICE_ADD("ic49", MSM6255, 16000000)
	MCONFIG_DEVICE_CONFIG(bw2_lcdc)

	MCONFIG_DEVICE_ADD("ic6", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(bw2_pit)
	MCONFIG_DEVICE_ADD("ic4", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(bw2_ppi)
	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_MSM8251_ADD("ic7", bw2_uart)
	MCONFIG_WD17XX_ADD("wd179x", WD2797, bw2_wd)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", bw2_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", bw2_floppy)
	MCONFIG_DEVICE_ADD("serial", bw2_serial_get_info, 0)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_EXTRA_OPTIONS("96K,128K,160K,192K,224K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here: each file loads with a warning.
ROM_START(bw2)
	ROM_REGION(0x10000, "ic1", 0)
	ROM_SYSTEM_BIOS(0, "20", "BW 2 v2.0")
	ROMX_LOAD("bw2-20.ic8", 0x0000, 0x1000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "12", "BW 2 v1.2")
	ROMX_LOAD("bw2-12.ic8", 0x0000, 0x1000, NO_DUMP, ROM_BIOS(2))
	// the RAM card's, optional (no card is fitted by default)
	ROM_REGION(0x4000, "ramcard", 0)
	ROM_LOAD_OPTIONAL("ramcard-10.bin", 0x0000, 0x4000, NO_DUMP)
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_bw2;
// The parent "0" marks a set that is not a clone. GAME_NO_SOUND fits a machine configuration that
// adds no sound device.
const game_driver driver_bw2 = { "src/drux/drivers/bw2.cpp", "0", "bw2", "BW 2", "1985", "Bondwell", bw2_machine_config,
	                             INPUT_PORTS_NAME(bw2), nullptr, ROM_NAME(bw2), nullptr, GAME_NO_SOUND };
