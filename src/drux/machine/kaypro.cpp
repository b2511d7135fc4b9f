// kaypro.cpp - the Kaypro machines' glue: the system port (ROM or RAM at
// 0000, drive and side select, density, motors, printer strobe, LEDs), the
// SIO slot shared with the keyboard unit, the floppy controller's NMI
// wiring, the "com" quickload, start and reset.
#include "drux/drivers/kaypro.h"
#include "drux/devices/flopdrv.h"
#include "drux/image.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine/z80pio.h"
#include "emu/machine/z80sio.h"
#include "emu/output.h"
#include "emu/timer.h"

#include <cstring>

namespace {

kaypro_state *state_of(running_device *device) { return kaypro_get_state(device->machine); }

// The Z80 answers this with its halt state.
constexpr uint32_t Z80_HALTED_INFO = CPUINFO_REGISTER + Z80_HALT;
static_assert(Z80_HALTED_INFO == 0x406d, "the halt state's information code");

void interrupt_w(running_device *device, int state)
{
	cpu_queue_input_line(state_of(device)->maincpu, 0, state ? ASSERT_LINE : CLEAR_LINE);
}

void sio_interrupt(running_device *device, int state) { interrupt_w(device, state); }

void select_drive(running_machine *machine, kaypro_state *s, uint8_t data)
{
	// Bit 0 wins when both bits are set. With neither, the controller keeps its drive while both
	// LEDs go off.
	if (data & 0x01)
		wd17xx_set_drive(s->fdc, 0);
	else if (data & 0x02)
		wd17xx_set_drive(s->fdc, 1);
	output_store_value("ledA", (data & 0x01) ? 1 : 0);
	output_store_value("ledB", (data >> 1) & 1);
	(void)machine;
}

void set_motors(running_machine *machine, int line)
{
	for (int i = 0; i < 2; i++)
	{
		running_device *drive = floppy_get_device(machine, i);
		// Both drives get the same motor line; a drive that is not present is skipped.
		if (drive != nullptr)
			floppy_drive_set_motor_line(drive, line);
	}
}

// ROM (8 KB on the second generation) or RAM at 0000-3FFF.
void map_low(running_machine *machine, bool rom, offs_t rom_end, bool videoram)
{
	address_space *space = device_get_space(kaypro_get_state(machine)->maincpu, ADDRESS_SPACE_PROGRAM);
	// Clears the whole 16 KB first, so nothing of the previous map remains, such as RAM above the
	// end of a shorter ROM.
	memory_unmap_range(space, 0x0000, 0x3fff, 0, 0, 1, 1, 1);
	if (rom)
	{
		// No write bank is given, so the ROM's contents cannot be changed through this mapping.
		memory_install_bank(space, 0x0000, rom_end, 0, 0, "bank1", nullptr);
		memory_set_bankptr(machine, "bank1", memory_region_base(machine, "maincpu"));
		if (videoram)
			memory_install_handler8(space, 0x3000, 0x3fff, 0, 0, kaypro_videoram_r, "kaypro_videoram_r",
			                        kaypro_videoram_w, "kaypro_videoram_w", 0);
	}
	else
	{
		// Reads and writes use two banks, and both must point to the same RAM for a program to
		// read back what it wrote.
		memory_install_bank(space, 0x0000, 0x3fff, 0, 0, "bank2", "bank3");
		uint8_t *ram = memory_region_base(machine, "rambank");
		memory_set_bankptr(machine, "bank2", ram);
		memory_set_bankptr(machine, "bank3", ram);
	}
	// the next fetch asks for its region again, from the new map
	space->direct.bytestart = 1;
	// A start of 1 above an end of 0 is an empty range, so no address can match the cached one.
	space->direct.byteend = 0;
	space->direct.generation++;
}

// The first generation's system port, through the system PIO's port A.
void pio_system_w(running_machine *machine, uint8_t data)
{
	// Bit 7 selects ROM, bit 6 the motors, bit 5 density, bit 4 the printer strobe and bits 1 and
	// 0 the drives. Bit 2, the side, is left to the callers because its sense differs between
	// them.
	kaypro_state *s = kaypro_get_state(machine);
	map_low(machine, (data & 0x80) != 0, 0x0fff, true);
	wd17xx_dden_w(s->fdc, (data >> 5) & 1);
	centronics_strobe_w(s->centronics, (data >> 4) & 1);
	select_drive(machine, s, data);
	set_motors(machine, (data >> 6) & 1);
	// Kept so that a quickload can switch to RAM without disturbing the other bits.
	s->system_port = data;
}

void kayproii_pio_system_w(running_device *device, uint32_t, uint8_t data)
{
	pio_system_w(device->machine, data);
	// Inverted: a 0 in bit 2 selects side 1.
	wd17xx_set_side(state_of(device)->fdc, ((data >> 2) & 1) ^ 1);
}

void kaypro4_pio_system_w(running_device *device, uint32_t, uint8_t data)
{
	pio_system_w(device->machine, data);
	// Not inverted, unlike kayproii_pio_system_w: a 1 in bit 2 selects side 1.
	wd17xx_set_side(state_of(device)->fdc, (data >> 2) & 1);
}

uint8_t kaypro_pio_system_r(running_device *device, uint32_t)
{
	// Bit 7 reads as 1 and bit 3 carries the printer's not-busy line: 0x88 when it is 1, 0x80 when
	// it is 0. The value last written is not read back.
	return uint8_t(0x80 | (centronics_not_busy_r(state_of(device)->centronics) << 3));
}

void system_port_2x_w(running_machine *machine, uint8_t data)
{
	// Unlike pio_system_w, this maps 8 KB of ROM without video RAM, takes the strobe from bit 3
	// and handles the side itself.
	kaypro_state *s = kaypro_get_state(machine);
	map_low(machine, (data & 0x80) != 0, 0x1fff, false);
	wd17xx_dden_w(s->fdc, (data >> 5) & 1);
	centronics_strobe_w(s->centronics, (data >> 3) & 1);
	wd17xx_set_side(s->fdc, ((data >> 2) & 1) ^ 1);
	select_drive(machine, s, data);
	set_motors(machine, (data & 0x10) ? 0 : 1);
	s->system_port = data;
}

/* ----- the floppy controller's lines: NMI to a halted CPU ----- */

void fdc_timer_callback(running_machine *machine, void *, int32_t)
{
	running_device *cpu = kaypro_get_state(machine)->maincpu;
	// The halt state is tested when the delay has run out, not when the controller raised its
	// line. A Z80 leaves HALT on an NMI; a CPU that is running by then gets none.
	if (device_get_info_int(cpu, Z80_HALTED_INFO) != 0)
		cpu_queue_input_line(cpu, NMI_LINE, ASSERT_LINE);
}

void fdc_line_w(running_device *device, int state)
{
	// Raising the line waits 25 microseconds before the callback above decides on the NMI;
	// lowering it clears the NMI line at once.
	if (state)
		timer_call_once(device->machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 25), nullptr, 0,
		                fdc_timer_callback, __FILE__, __LINE__, "kaypro_timer_callback");
	else
		cpu_queue_input_line(state_of(device)->maincpu, NMI_LINE, CLEAR_LINE);
}

void find_devices(running_machine *machine)
{
	// Has to run before anything that uses these pointers, so both machine start functions call it
	// first.
	kaypro_state *s = kaypro_get_state(machine);
	s->maincpu = machine_find_device(machine, "maincpu");
	s->z80pio_g = machine_find_device(machine, "z80pio_g");
	s->z80pio_s = machine_find_device(machine, "z80pio_s");
	s->z80sio = machine_find_device(machine, "z80sio");
	s->z80sio_2x = machine_find_device(machine, "z80sio_2x");
	s->centronics = machine_find_device(machine, "centronics");
	s->fdc = machine_find_device(machine, "wd1793");
}

// The file goes to RAM from 0100 and runs there with RAM throughout and an
// empty command tail.
int quickload(running_device *image, int file_size, void (*system_port_w)(running_machine *, uint8_t))
{
	// Checks the size, copies the file, maps RAM low and only then moves the program counter. The
	// caller passes the system port function of its generation. A failure returns 1 with the map
	// and the CPU unchanged, though a short read leaves the bytes read so far in RAM.
	running_machine *machine = image->machine;
	kaypro_state *s = kaypro_get_state(machine);
	// RAM ends at FFFF: at most 65,280 bytes fit above 0100
	if (file_size <= 0 || file_size > 0x10000 - 0x100)
	{
		const char *message = file_size <= 0 ? "the file is empty" : "the file does not fit below 0x10000";
		logerror("kaypro quickload: %s\n", message);
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, message);
		return 1;
	}
	// Written straight to the RAM region, since ROM may still be mapped at 0000 at this point.
	uint8_t *ram = memory_region_base(machine, "rambank");
	for (int i = 0; i < file_size; i++)
		if (image_file_read(image, ram + 0x100 + i, 1) != 1)
		{
			image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Unexpected EOF");
			return 1;
		}
	// Clears only bit 7, so 0xa1 becomes 0x21: RAM replaces ROM while drive, density and motors
	// keep their settings.
	system_port_w(machine, uint8_t(s->system_port & 0x7f));
	// CP/M keeps the length of the command tail at 0080 and its text from 0081; a length of 0
	// means no arguments.
	ram[0x80] = 0;
	ram[0x81] = 0;
	cpu_write_register(s->maincpu, CPUINFO_REGISTER + REG_GENPC, 0x0100);
	return 0;
}

} // anonymous namespace

// clang-format off
const z80pio_interface kaypro_pio_g_intf = {
	DEVCB_LINE(interrupt_w), DEVCB_NULL, DEVCB_DEVICE_HANDLER("centronics", centronics_data_w), DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL
};
const z80pio_interface kayproii_pio_s_intf = {
	DEVCB_LINE(interrupt_w), DEVCB_HANDLER(kaypro_pio_system_r), DEVCB_HANDLER(kayproii_pio_system_w), DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL
};
// Differs from kayproii_pio_s_intf just in the write handler, which treats the side bit the other
// way round.
const z80pio_interface kaypro4_pio_s_intf = {
	DEVCB_LINE(interrupt_w), DEVCB_HANDLER(kaypro_pio_system_r), DEVCB_HANDLER(kaypro4_pio_system_w), DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL
};
// clang-format on

const z80sio_interface kaypro_sio_intf = { sio_interrupt, nullptr, nullptr, nullptr, nullptr, nullptr };

// Two of the controller's outputs share fdc_line_w, so either of them can wake a halted CPU.
const wd17xx_interface kaypro_wd1793_intf = { DEVCB_NULL, DEVCB_LINE(fdc_line_w), DEVCB_LINE(fdc_line_w),
	                                          { "floppy0", "floppy1", nullptr, nullptr } };

/* ----- ports ----- */

uint8_t kaypro_sio_r(running_device *device, uint32_t offset)
{
	// Only the low two offset bits count. Offsets 0 and 2 reach channel 0 of the SIO, while 1 and
	// 3 read the keyboard unit's data and status.
	switch (offset & 3)
	{
	case 0: return z80sio_d_r(device, 0);
	case 1: return kay_kbd_d_r(device->machine);
	case 2: return z80sio_c_r(device, 0);
	default: return kay_kbd_c_r(device->machine);
	}
}

void kaypro_sio_w(running_device *device, uint32_t offset, uint8_t data)
{
	switch (offset & 3)
	{
	case 0: z80sio_d_w(device, 0, data); break;
	case 1: kay_kbd_d_w(device->machine, data); break;
	case 2: z80sio_c_w(device, 0, data); break;
	// Control writes at offset 3 still go to the SIO's channel 1, although reads there return the
	// keyboard status.
	default: z80sio_c_w(device, 1, data); break;
	}
}

// Baud rate writes are accepted and have no effect.
void kaypro_baud_a_w(address_space *, offs_t, uint8_t) {}
void kayproii_baud_b_w(address_space *, offs_t, uint8_t) {}
void kaypro2x_baud_a_w(address_space *, offs_t, uint8_t) {}

uint8_t kaypro2x_system_port_r(address_space *space, offs_t)
{
	kaypro_state *s = kaypro_get_state(space->machine);
	// Bit 6 is the printer's busy line and the rest is the last value written. The mask drops the
	// stored bit 6, so 0x80 reads as 0xc0 while busy.
	return uint8_t((centronics_busy_r(s->centronics) << 6) | (s->system_port & 0xbf));
}

void kaypro2x_system_port_w(address_space *space, offs_t, uint8_t data) { system_port_2x_w(space->machine, data); }

uint8_t kaypro2x_87(address_space *, offs_t) { return 0x7f; }

/* ----- start, reset and quickloads ----- */

void kayproii_machine_start(running_machine *machine)
{
	find_devices(machine);
	kay_kbd_init(machine);
	// Needs the PIO pointer that find_devices has just stored.
	z80pio_astb_w(kaypro_get_state(machine)->z80pio_s, 0);
}

void kayproii_machine_reset(running_machine *machine) { kay_kbd_start(machine); }

void kaypro2x_machine_start(running_machine *machine)
{
	find_devices(machine);
	kay_kbd_init(machine);
}

void kaypro2x_machine_reset(running_machine *machine)
{
	// 0x80 maps the ROM at 0000 for the CPU to start from. Its other bits being 0 also sets the
	// motor line and side 1, turns both drive LEDs off and leaves the drive selection as it was.
	system_port_2x_w(machine, 0x80);
	kay_kbd_start(machine);
}

int kayproii_quickload(running_device *image, const char *, int file_size)
{
	// pio_system_w does not touch the disk side, so a quickload keeps the side last selected.
	return quickload(image, file_size, pio_system_w);
}

int kaypro2x_quickload(running_device *image, const char *, int file_size)
{
	// system_port_2x_w sets the side again from the stored value, so it is unchanged here too.
	return quickload(image, file_size, system_port_2x_w);
}
