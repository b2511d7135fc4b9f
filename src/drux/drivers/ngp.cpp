// ngp.cpp - the Neo Geo Pocket (monochrome) and Neo Geo Pocket Color: a
// TLCS-900/H running the BIOS and the cartridge, a Z80 that the main CPU
// starts and stops, driving a T6W28, two DACs written by the main CPU, the
// K1GE or K2GE LCD controller, a clock in three I/O registers and a flash
// cartridge of one or two chips.
//
// TLCS-900/H (24-bit addresses):
//   000000-00007F  the CPU's own registers      008000-0087FF  K1GE registers
//   000080-0000BF  I/O block (ngp.h)            008800-00BFFF  video RAM
//   004000-006FFF  work RAM                     200000-3FFFFF  flash chip 0
//   007000-007FFF  RAM shared with the Z80      800000-9FFFFF  flash chip 1
//   FF0000-FFFFFF  BIOS
// Z80: 0000-0FFF shared RAM, 4000/4001 T6W28, 8000 the communication byte
// (io_reg[0x3C]), C000 raises INT5 of the main CPU; a write to any port
// clears the Z80's IRQ and INT5.
#include "drux/drivers/ngp.h"
#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/softlist.h"
#include "drux/video/k1ge.h"
#include "emu/cpu/tlcs900/tlcs900.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/sound/t6w28.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>

namespace {

// The "cart" region holds both chips, two windows of CHIP_WINDOW bytes, so this is also the
// longest image that ngp_cart_load can copy in.
constexpr uint32_t CART_SIZE = 0x400000;
// This has to stay a power of two, because ngp_flash_w uses CHIP_WINDOW - 1 as an address mask.
// Chip 1's bytes start this far into the region, and ngp_mem repeats the figure as the region
// offset of the second window.
constexpr uint32_t CHIP_WINDOW = 0x200000;
// Offsets of the 16 identification bytes in each chip, four at each.
constexpr uint32_t ID_PLACES[4] = { 0x000000, 0x07c000, 0x0fc000, 0x1fc000 };

// Shared by both size refusals in ngp_cart_load: a software list entry that is too long and a file
// of an unlisted size.
const char *const BAD_SIZE = "Incorrect or not support cartridge size";

void find_devices(running_machine *machine)
{
	// The tags have to match the machine configurations. The LCD controller is tagged "k1ge" on
	// both machines, although the color one is a K2GE, so one lookup serves either.
	ngp_state *state = ngp_state_of(machine);
	state->tlcs900 = machine_find_device(machine, "maincpu");
	state->z80 = machine_find_device(machine, "soundcpu");
	state->t6w28 = machine_find_device(machine, "t6w28");
	state->dac_l = machine_find_device(machine, "dac_l");
	state->dac_r = machine_find_device(machine, "dac_r");
	state->k1ge = machine_find_device(machine, "k1ge");
}

/* ----- the flash chips ----- */

void restore_id_area(ngp_flash_chip &chip)
{
	// Place n pairs with bytes 4n to 4n+3 of org_data, the layout keep_id_area uses: place 2 puts
	// bytes 8 to 11 back at 0x0fc000. The copy is right only once keep_id_area has run for the
	// loaded image.
	for (int place = 0; place < 4; place++)
		std::memcpy(chip.data + ID_PLACES[place], chip.org_data + 4 * place, 4);
}

void keep_id_area(ngp_flash_chip &chip)
{
	// This has to run after the image is in "cart" and before identify can write over these
	// places. The four places suit any chip size, since the last one ends at 0x1fc003, still
	// inside the 2 MB window.
	for (int place = 0; place < 4; place++)
		std::memcpy(chip.org_data + 4 * place, chip.data + ID_PLACES[place], 4);
}

void return_to_read(ngp_flash_chip &chip)
{
	// The common end of a command sequence, completed or broken off. It takes the identification
	// bytes out of the data again and drops a pending 0x80 or 0x9a, so the next erase needs its
	// whole sequence from the start.
	chip.state = NGP_FLASH_READ;
	restore_id_area(chip);
	chip.command = 0;
}

// The top 64 KB of each size is split 32 KB, 8 KB, 8 KB, 16 KB.
void erase_block(ngp_flash_chip &chip, offs_t offset)
{
	uint32_t top;   // start of the chip's last 64 KB
	switch (chip.device_id)
	{
		case 0x2f: top = 0x1f0000; break;
		case 0x2c: top = 0x0f0000; break;
		case 0xab: top = 0x070000; break;
		default: std::memset(chip.data, 0xff, 0x10000); return;
	}
	// The highest offset of the chip, 0x1fffff for id 0x2f. The masks built from it below keep
	// start inside the chip.
	const uint32_t mask = top | 0xffff;
	// Traced for id 0x2f: 0x1f1234 has bit 15 clear and erases 32 KB from 0x1f0000; 0x1fa100 has
	// bit 15 set and bit 14 clear and erases 8 KB from 0x1fa000; 0x1fc010 has both set and erases
	// 16 KB from 0x1fc000.
	uint32_t start, length;
	// Below the last 64 KB the blocks are an even 64 KB. The low 16 bits of top are clear, so it
	// doubles as the block mask: 0x123456 & 0x1f0000 gives 0x120000.
	if (offset < top)
		start = offset & top, length = 0x10000;
	else if (!(offset & 0x8000))
		start = offset & (mask & ~0x7fffu), length = 0x8000;
	else if (!(offset & 0x4000))
		start = offset & (mask & ~0x1fffu), length = 0x2000;
	else
		start = offset & (mask & ~0x3fffu), length = 0x4000;
	// Erased flash reads as ones. Starting from 0xff, the AND in the program step can store any
	// value.
	std::memset(chip.data + start, 0xff, length);
}

void identify(ngp_flash_chip &chip)
{
	// The answer is written over the cartridge's own bytes, so the main CPU reads it through the
	// ordinary ROM mapping and no read handler is needed. The covered bytes wait in org_data until
	// return_to_read.
	for (uint32_t place : ID_PLACES)
	{
		chip.data[place] = chip.manufacturer_id;
		chip.data[place + 1] = chip.device_id;
		chip.data[place + 2] = 0x02;
		chip.data[place + 3] = 0x80;
	}
}

// A map entry's write handler gets no chip number, so each window has its own wrapper that
// supplies it.
void flash0_w(address_space *space, offs_t offset, uint8_t data) { ngp_flash_w(space->machine, 0, offset, data); }
void flash1_w(address_space *space, offs_t offset, uint8_t data) { ngp_flash_w(space->machine, 1, offset, data); }

/* ----- the cartridge slot ----- */

void ngp_cart_start(running_device *device)
{
	ngp_state *state = ngp_state_of(device->machine);
	uint8_t *cart = memory_region_base(device->machine, "cart");
	for (int n = 0; n < 2; n++)
	{
		ngp_flash_chip &chip = state->flash_chip[n];
		// The chip works directly on the region that ngp_mem maps, so an erase or a program step
		// shows at once in what the CPU reads. ngp_cart_load depends on this pointer through
		// keep_id_area, so the slot has to be started first.
		chip.data = cart + n * CHIP_WINDOW;
		// Until a cartridge is loaded, ngp_flash_w drops writes to this chip.
		chip.present = 0;
		chip.state = NGP_FLASH_READ;
	}
}

int ngp_cart_load(running_device *image)
{
	// Returns 0 on success and 1 after setting an error. The refusals come before the chip records
	// are touched, so a failed load does not change present or the ids.
	running_machine *machine = image->machine;
	ngp_state *state = ngp_state_of(machine);
	uint8_t *cart = memory_region_base(machine, "cart");
	uint32_t length;
	if (image_software_entry(image) != nullptr)
	{
		length = image_software_region_length(image, "rom");
		// the region is the limit: a longer entry is refused whole
		if (length > CART_SIZE)
		{
			image_set_error(image, IMAGE_ERROR_UNSPECIFIED, BAD_SIZE);
			return 1;
		}
		const uint8_t *rom = image_software_region_base(image, "rom");
		if (rom != nullptr)
			std::memcpy(cart, rom, length);
	}
	else
	{
		const uint64_t size = image_file_length(image);
		// The size is tested while still 64 bits wide. Narrowed first, a file of 0x100080000 bytes
		// would pass as 0x80000.
		if (size != 0x80000 && size != 0x100000 && size != 0x200000 && size != 0x400000)
		{
			image_set_error(image, IMAGE_ERROR_UNSPECIFIED, BAD_SIZE);
			return 1;
		}
		length = uint32_t(size);
		// A short read counts as a failure, although the part that was read is already in the
		// region.
		if (image_file_read(image, cart, length) != length)
		{
			image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Error loading file");
			return 1;
		}
	}
	ngp_flash_chip *chips = state->flash_chip;
	chips[0].manufacturer_id = 0x98;
	// The device id stands for the chip's size from here on: erase_block takes its block layout
	// from it, and identify reports it to the program.
	switch (length)
	{
		case 0x80000: chips[0].device_id = 0xab; break;
		case 0x100000: chips[0].device_id = 0x2c; break;
		case 0x200000: chips[0].device_id = 0x2f; break;
		// 4 MB is two 2 MB chips, each with its own id, state and saved bytes. This is the one
		// size that makes chip 1 accept commands.
		case 0x400000:
			chips[0].device_id = 0x2f;
			chips[1].manufacturer_id = 0x98;
			chips[1].device_id = 0x2f;
			chips[1].state = NGP_FLASH_READ;
			chips[1].present = 1;
			break;
	}
	keep_id_area(chips[0]);
	keep_id_area(chips[1]);
	// Set once the ids and the saved identification bytes are in place, because the command
	// handling relies on both.
	chips[0].present = 1;
	chips[0].state = NGP_FLASH_READ;
	return 0;
}

void ngp_cart_unload(running_device *image)
{
	ngp_state *state = ngp_state_of(image->machine);
	// Both chips have to be cleared here. ngp_cart_load turns chip 1 on for a 4 MB image but does
	// not turn it off for a smaller one.
	for (ngp_flash_chip &chip : state->flash_chip)
	{
		chip.present = 0;
		chip.state = NGP_FLASH_READ;
	}
}

/* ----- clock, keys and interrupt wiring ----- */

// One BCD step; true when the result is past 5F (a carry).
bool bcd_step(uint8_t &value)
{
	// Adding 6 carries the low digit into the high one: 0x09 becomes 0x0a and then 0x10. From 0x59
	// the result is 0x60, which is past 0x5f and reports the carry; the caller does the reset to
	// zero.
	value++;
	if ((value & 0x0f) == 0x0a)
		value += 6;
	return value > 0x5f;
}

void ngp_seconds_callback(running_machine *machine, void *, int32_t)
{
	// Seconds, minutes and hours are io_reg 0x16, 0x15 and 0x14, and each is stepped only when the
	// one before it carries. 23:59:59 ends as 00:00:00: both 0x59 values wrap, and the hour goes
	// from 0x23 to 0x24 and is then cleared.
	uint8_t *io = ngp_state_of(machine)->io_reg;
	if (!bcd_step(io[0x16]))
		return;
	io[0x16] = 0;
	if (!bcd_step(io[0x15]))
		return;
	io[0x15] = 0;
	bcd_step(io[0x14]);
	// only exactly 24 wraps: a larger hour written by the program counts on
	if (io[0x14] == 0x24)
		io[0x14] = 0;
}

void ngp_power_changed(const input_field_config *field, void *, uint32_t, uint32_t)
{
	running_machine *machine = field->port->machine;
	ngp_state *state = ngp_state_of(machine);
	// The key reaches the NMI only while the program has bit 2 of 0xB3 set. A change made while
	// the bit is clear is not kept for later.
	if (!(state->io_reg[0x33] & 0x04) || state->tlcs900 == nullptr)
		return;
	cpu_queue_input_line(state->tlcs900, TLCS900_NMI,
	                     (input_port_read(machine, "Power") & 0x01) ? CLEAR_LINE : ASSERT_LINE);
}

void ngp_tlcs900_to3_w(running_device *device, uint32_t, uint8_t data)
{
	ngp_state *state = ngp_state_of(device->machine);
	// Only the step from zero to nonzero raises the IRQ, so the sequence 0, 1, 1, 0, 1 raises it
	// twice. The falling edge does not lower the line; the Z80 does that itself by writing to a
	// port, through ngp_z80_clear_irq.
	if (data && !state->old_to3 && state->z80 != nullptr)
		cpu_queue_input_line(state->z80, INPUT_LINE_IRQ0, ASSERT_LINE);
	state->old_to3 = data;
}

void ngp_vblank_pin_w(running_device *device, uint32_t, uint8_t data)
{
	ngp_state *state = ngp_state_of(device->machine);
	// INT4 follows the level of the pin, so the LCD controller has to report both edges for the
	// line to drop again.
	if (state->tlcs900 != nullptr)
		cpu_queue_input_line(state->tlcs900, TLCS900_INT4, data ? ASSERT_LINE : CLEAR_LINE);
}

void ngp_hblank_pin_w(running_device *device, uint32_t, uint8_t data)
{
	ngp_state *state = ngp_state_of(device->machine);
	// The horizontal blank goes to the CPU's TIO input rather than to a numbered interrupt, again
	// as a level.
	if (state->tlcs900 != nullptr)
		cpu_queue_input_line(state->tlcs900, TLCS900_TIO, data ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- the Z80's side ----- */

uint8_t ngp_z80_comm_r(address_space *space, offs_t) { return ngp_state_of(space->machine)->io_reg[0x3c]; }
// Both CPUs share this one byte: the main CPU reaches it at 0xBC through ngp_io_r and ngp_io_w. A
// write here raises no interrupt; for that the Z80 writes to 0xC000.
void ngp_z80_comm_w(address_space *space, offs_t, uint8_t data) { ngp_state_of(space->machine)->io_reg[0x3c] = data; }

void ngp_z80_signal_main_w(address_space *space, offs_t, uint8_t)
{
	// The value written does not matter. The line stays asserted until the Z80 writes to a port.
	cpu_queue_input_line(ngp_state_of(space->machine)->tlcs900, TLCS900_INT5, ASSERT_LINE);
}

void ngp_z80_clear_irq(address_space *space, offs_t, uint8_t)
{
	// One port write drops both lines, the Z80's own IRQ and the INT5 it raised on the main CPU.
	// The port number and the value are ignored.
	ngp_state *state = ngp_state_of(space->machine);
	cpu_queue_input_line(state->z80, INPUT_LINE_IRQ0, CLEAR_LINE);
	cpu_queue_input_line(state->tlcs900, TLCS900_INT5, CLEAR_LINE);
}

/* ----- machine ----- */

void ngp_machine_start(running_machine *machine)
{
	ngp_state *state = ngp_state_of(machine);
	find_devices(machine);
	state->seconds_timer = timer_alloc(machine, ngp_seconds_callback, nullptr, __FILE__, __LINE__,
	                                   "ngp_seconds_callback");
	// First fires after one second and then every second, in emulated time.
	timer_arm(state->seconds_timer, attotime_make(1, 0), 0, attotime_make(1, 0));
}

// The I/O block keeps its contents: the clock runs on and the Z80 stays
// stopped until the main CPU starts it.
void ngp_machine_reset(running_machine *machine)
{
	ngp_state *state = ngp_state_of(machine);
	// With the old level at zero, the first nonzero TO3 after a reset counts as a rising edge.
	state->old_to3 = 0;
	find_devices(machine);
	// The same suspend reason is used by the write to 0xB9, so a 0x55 there lifts this stop.
	cpu_add_suspend_reasons(state->z80, SUSPEND_BY_HALT, 1);
	cpu_queue_input_line(state->z80, INPUT_LINE_IRQ0, CLEAR_LINE);
}

uint32_t ngp_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	k1ge_update(ngp_state_of(screen->machine)->k1ge, bitmap, cliprect);
	return 0;
}

} // anonymous namespace

/* ----- the flash command state machine ----- */

void ngp_flash_w(running_machine *machine, int which, offs_t offset, uint8_t data)
{
	// The offset is relative to the chip's own window, which is why the unlock addresses below are
	// the same for both chips.
	ngp_flash_chip &chip = ngp_state_of(machine)->flash_chip[which & 1];
	if (!chip.present)
		return;
	const bool at_5555 = offset == 0x5555;
	// Programming a byte takes AA at 5555, 55 at 2AAA, A0 at 5555, then the data at its address.
	// An erase takes AA, 55, 80, AA, 55 and then 30 at an address in the block, passing through
	// COMMAND in the middle. A write that does not fit sends the chip back to reading.
	switch (chip.state)
	{
		case NGP_FLASH_READ:
		case NGP_FLASH_COMMAND:
		case NGP_FLASH_IDENTIFY:
			// a new sequence: a pending command keeps its code, and the
			// identification overlay stays until a command ends
			if (chip.state != NGP_FLASH_COMMAND)
				chip.command = 0;
			// Any other write ends here too, so one stray byte, at whatever address, leaves the
			// identification mode.
			if (data == 0xaa && at_5555)
				chip.state = NGP_FLASH_UNLOCK1;
			else
				return_to_read(chip);
			break;
		case NGP_FLASH_UNLOCK1:
			if (data == 0x55 && offset == 0x2aaa)
				chip.state = NGP_FLASH_UNLOCK2;
			else
				return_to_read(chip);
			break;
		case NGP_FLASH_UNLOCK2:
			// Tested before the address, because 0x30 comes with an address inside the block to
			// erase. The commands after it are accepted at 0x5555 only.
			if (data == 0x30)
			{
				// Without a pending 0x80 from an earlier unlock, 0x30 erases nothing and just ends
				// the sequence.
				if (chip.command == 0x80)
				{
					erase_block(chip, offset);
					// The block is already filled with 0xff at this point. The next write,
					// whatever it holds, is used up by the return to reading.
					chip.state = NGP_FLASH_ERASED;
				}
				else
					return_to_read(chip);
			}
			else if (!at_5555)
				return_to_read(chip);
			else if (data == 0x80)
			{
				chip.command = 0x80;
				chip.state = NGP_FLASH_COMMAND;
			}
			else if (data == 0x90)
			{
				identify(chip);
				chip.state = NGP_FLASH_IDENTIFY;
			}
			else if (data == 0x9a)
			{
				// The command has to come twice, each time after its own unlock. The second one
				// leads to PROTECT, which changes no data and ends at the next write.
				if (chip.command == 0x9a)
					chip.state = NGP_FLASH_PROTECT;
				else
				{
					chip.command = 0x9a;
					chip.state = NGP_FLASH_COMMAND;
				}
			}
			else if (data == 0xa0)
				chip.state = NGP_FLASH_PROGRAM;
			else
				return_to_read(chip);
			break;
		case NGP_FLASH_PROGRAM:
			// Programming can clear bits but not set them: 0xf0 written with 0x3c leaves 0x30.
			// Each byte needs a new sequence, since the chip goes back to reading right after.
			chip.data[offset & (CHIP_WINDOW - 1)] &= data;
			return_to_read(chip);
			break;
		case NGP_FLASH_ERASED:
		case NGP_FLASH_PROTECT: return_to_read(chip); break;
		default: break;
	}
}

/* ----- the I/O block ----- */

uint8_t ngp_io_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	// Reduces the offset to an index into the 64 bytes of io_reg.
	offset &= 0x3f;
	switch (offset)
	{
		// The keys are read live, so a byte written to 0xB0 or 0xB1 is stored but does not read
		// back.
		case 0x30: return uint8_t(input_port_read(machine, "Controls"));
		case 0x31: return uint8_t((input_port_read(machine, "Power") & 0x01) | 0x02);
		default: return ngp_state_of(machine)->io_reg[offset];
	}
}

void ngp_io_w(address_space *space, offs_t offset, uint8_t data)
{
	ngp_state *state = ngp_state_of(space->machine);
	uint8_t *io = state->io_reg;
	offset &= 0x3f;
	switch (offset)
	{
		case 0x20:
		case 0x21:
			// The main CPU reaches the sound chip only while the Z80 is stopped by 0xAA in 0xB9
			// and 0xB8 holds 0x55. Otherwise the byte is merely stored.
			if (io[0x38] == 0x55 && io[0x39] == 0xaa)
				t6w28_w(state->t6w28, 0, data);
			break;
		case 0x22: dac_w(state->dac_r, 0, data); break;
		case 0x23: dac_w(state->dac_l, 0, data); break;
		case 0x39:
			// The Z80 starts afresh at each 0x55 instead of going on where it stopped. TO3 can
			// raise its IRQ during the stop, so the line is lowered here to keep that old request
			// from the restarted program. Other values change nothing but the stored byte.
			if (data == 0x55)
			{
				cpu_clear_suspend_reasons(state->z80, SUSPEND_BY_HALT);
				device_call_reset(state->z80);
				cpu_queue_input_line(state->z80, INPUT_LINE_IRQ0, CLEAR_LINE);
			}
			else if (data == 0xaa)
				cpu_add_suspend_reasons(state->z80, SUSPEND_BY_HALT, 1);
			break;
		case 0x3a: cpu_queue_input_line(state->z80, NMI_LINE, PULSE_LINE); break;
	}
	// The store comes after the side effect, so the cases above see the register's previous value.
	// It is also how the program sets the clock and passes a byte to the Z80.
	io[offset] = data;
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(ngp_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000080, 0x0000bf) AM_READWRITE(ngp_io_r, ngp_io_w)
	AM_RANGE(0x004000, 0x006fff) AM_RAM
	AM_RANGE(0x007000, 0x007fff) AM_RAM AM_SHARE("share1")
	AM_RANGE(0x008000, 0x0087ff) AM_DEVREADWRITE("k1ge", k1ge_r, k1ge_w)
	AM_RANGE(0x008800, 0x00bfff) AM_RAM AM_REGION("vram", 0x800)
	AM_RANGE(0x200000, 0x3fffff) AM_ROM AM_REGION("cart", 0) AM_WRITE(flash0_w)
	AM_RANGE(0x800000, 0x9fffff) AM_ROM AM_REGION("cart", 0x200000) AM_WRITE(flash1_w)
	AM_RANGE(0xff0000, 0xffffff) AM_ROM AM_REGION("maincpu", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(z80_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_RAM AM_SHARE("share1")
	AM_RANGE(0x4000, 0x4001) AM_DEVWRITE("t6w28", t6w28_w)
	AM_RANGE(0x8000, 0x8000) AM_READWRITE(ngp_z80_comm_r, ngp_z80_comm_w)
	AM_RANGE(0xc000, 0xc000) AM_WRITE(ngp_z80_signal_main_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(z80_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_WRITE(ngp_z80_clear_irq)
ADDRESS_MAP_END

INPUT_PORTS_START(ngp)
	PORT_START("Controls")
	PORT_BIT(0x01, 0x00, JOYSTICK_UP) PORT_NAME("Up")
	PORT_BIT(0x02, 0x00, JOYSTICK_DOWN) PORT_NAME("Down")
	PORT_BIT(0x04, 0x00, JOYSTICK_LEFT) PORT_NAME("Left")
	PORT_BIT(0x08, 0x00, JOYSTICK_RIGHT) PORT_NAME("Right")
	PORT_BIT(0x10, 0x00, BUTTON1) PORT_NAME("Button A")
	PORT_BIT(0x20, 0x00, BUTTON2) PORT_NAME("Button B")
	PORT_BIT(0x40, 0x00, SELECT) PORT_NAME("Option")
	PORT_BIT(0x80, 0x00, UNUSED)
	PORT_START("Power")
	PORT_BIT(0x01, 0x00, OTHER) PORT_NAME("Power") PORT_CODE(KEYCODE(ITEM_ID_Q)) PORT_CHANGED(ngp_power_changed, nullptr)
INPUT_PORTS_END
// clang-format on

const tlcs900_interface ngp_tlcs900_interface = { DEVCB_NULL, DEVCB_HANDLER(ngp_tlcs900_to3_w) };
// Both machines use this record, so the K1GE and the K2GE drive the same two interrupt inputs and
// draw from the same "vram" region.
const k1ge_interface ngp_k1ge_interface = { "screen", "vram", DEVCB_HANDLER(ngp_vblank_pin_w),
	                                        DEVCB_HANDLER(ngp_hblank_pin_w) };

// Holds what the two machines share; each adds its own LCD controller and palette. The screen
// times are in attoseconds: the blanking is 47 of the 199 lines, which leaves the 152 visible
// ones, so a change of height has to change the times as well.
MCONFIG_START(ngp_common)
	MCONFIG_DRIVER_DATA(ngp_state::alloc)
	MCONFIG_CPU_ADD("maincpu", tlcs900h_get_info, 6144000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ngp_mem)
	MCONFIG_DEVICE_CONFIG(ngp_tlcs900_interface)
	MCONFIG_CPU_ADD("soundcpu", z80_get_info, 3072000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, z80_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, z80_io)
	MCONFIG_QUANTUM_TIME(833333333333ll)   // 1/1200 s
	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_REFRESH_PERIOD(16680501302015010ll)   // 59.950237 Hz
	MCONFIG_SCREEN_VBLANK_TIME(3939615885400530ll)
	MCONFIG_SCREEN_SIZE(515, 199)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 159, 0, 151)
	MCONFIG_DEFAULT_LAYOUT(layout_lcd)
	MCONFIG_MACHINE_START(ngp_machine_start)
	MCONFIG_MACHINE_RESET(ngp_machine_reset)
	MCONFIG_VIDEO_UPDATE(ngp_video_update)
	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("t6w28", SOUND_T6W28, 3072000)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 0.50)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 0.50)
	MCONFIG_SOUND_ADD("dac_l", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "lspeaker", 0.50)
	MCONFIG_SOUND_ADD("dac_r", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "rspeaker", 0.50)
	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin,ngp,npc,ngc")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("ngp_cart")
	MCONFIG_CARTSLOT_START(ngp_cart_start)
	MCONFIG_CARTSLOT_LOAD(ngp_cart_load)
	MCONFIG_CARTSLOT_UNLOAD(ngp_cart_unload)
	MCONFIG_SOFTWARE_LIST_ADD(0, "ngp")
MCONFIG_END

MCONFIG_START(ngp_machine_config)
	MCONFIG_INCLUDE(ngp_common)
	MCONFIG_DEVICE_ADD("k1ge", K1GE, 6144000)
	MCONFIG_DEVICE_CONFIG(ngp_k1ge_interface)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_PALETTE_INIT(k1ge_palette_init)
MCONFIG_END

MCONFIG_START(ngpc_machine_config)
	MCONFIG_INCLUDE(ngp_common)
	MCONFIG_DEVICE_ADD("k1ge", K2GE, 6144000)
	MCONFIG_DEVICE_CONFIG(ngp_k1ge_interface)
	MCONFIG_PALETTE_LENGTH(4096)
	MCONFIG_PALETTE_INIT(k2ge_palette_init)
MCONFIG_END

ROM_START(ngp)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("ngp_bios.ngp", 0x0000, 0x10000, CRC(6232df8d) SHA1(2f6429b68446536d8b03f35d02f1e98beb6460a0))
	ROM_REGION(0x4000, "vram", ROMREGION_ERASE00)
	ROM_REGION(0x400000, "cart", ROMREGION_ERASEFF)
ROM_END

ROM_START(ngpc)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("ngpcbios.rom", 0x0000, 0x10000, CRC(6eeb6f40) SHA1(edc13192054a59be49c6d55f83b70e2510968e86))
	ROM_REGION(0x4000, "vram", ROMREGION_ERASE00)
	ROM_REGION(0x400000, "cart", ROMREGION_ERASEFF)
ROM_END

extern const game_driver driver_ngp;
// A const object at namespace scope is local to its file unless it is first declared extern, so
// the records need these declarations to be reachable from outside.
extern const game_driver driver_ngpc;
const game_driver driver_ngp = { "src/drux/drivers/ngp.cpp", "0", "ngp", "NeoGeo Pocket", "1998", "SNK",
	                             ngp_machine_config, INPUT_PORTS_NAME(ngp), nullptr, ROM_NAME(ngp), "0", 0 };
// Names "ngp" as its parent and shares its input ports, but has its own BIOS set and machine
// configuration.
const game_driver driver_ngpc = { "src/drux/drivers/ngp.cpp", "ngp", "ngpc", "NeoGeo Pocket Color", "1999", "SNK",
	                              ngpc_machine_config, INPUT_PORTS_NAME(ngp), nullptr, ROM_NAME(ngpc), "0", 0 };
