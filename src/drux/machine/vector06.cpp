// vector06.cpp - the Vector-06C's ports, keyboard, palette, ROM disk,
// floppy control, frame interrupt and reset keys.
#include "drux/drivers/vector06.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/image.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpuexec.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>

// Connects the CPU's port accesses to two 8255 chips, the palette, the floppy controller and the
// memory banks. The vector06 globals carry latched values from one handler to another: writes to
// the first 8255's ports A and B leave a row mask and a colour index that the keyboard read and
// the palette write use later, and two more latches hold the ROM-disk address.
// vector06_machine_reset installs the four memory banks and points the low half's reads at the
// boot ROM. From then on a periodic key check moves only those reads between ROM and RAM.
vector06_variables vector06;

namespace {

// Both offsets count from the start of the maincpu region and lie above the 64 KB the CPU can
// address, so this data is reached only through a bank pointer or vector06_romdisk_r.
const uint32_t BOOT_ROM = 0x10000;
const uint32_t ROM_DISK = 0x18000;
const uint32_t ROM_DISK_SIZE = 0x8000;

uint8_t *ram_base(running_machine *machine)
{
	return druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
}

int32_t vector06_irq_callback(running_device *, int32_t)
{
	// The value stands for the opcode fetched during the acknowledge; on an 8080-family CPU it
	// calls 0x0038.
	return 0xff;   // RST 7
}

// Bit 0 restarts from the boot ROM, bit 1 from the program in RAM. With both held the RAM pointer
// is set last and wins. The keys are sampled, not edge-detected, so a held key resets the CPU
// again at each poll.
TIMER_CALLBACK(reset_check_callback)
{
	const uint32_t keys = input_port_read_by_tag(machine, "RESET");
	if (keys & 1)
	{
		memory_set_bankptr(machine, "bank1", memory_region_base(machine, "maincpu") + BOOT_ROM);
		cpu_queue_input_line(machine->firstcpu, RESET_LINE, PULSE_LINE);
	}
	if (keys & 2)
	{
		memory_set_bankptr(machine, "bank1", ram_base(machine));
		cpu_queue_input_line(machine->firstcpu, RESET_LINE, PULSE_LINE);
	}
}

} // namespace

/* ----- the I/O ports ----- */

uint8_t vector06_8255_1_r(address_space *space, offs_t offset)
{
	// The XOR reverses the register order: CPU offset 0 reaches register 3 (control) and offset 3
	// reaches register 0 (port A). The other three 8255 handlers do the same.
	return i8255a_r(machine_find_device(space->machine, "ppi8255"), (offset ^ 3) & 3);
}

void vector06_8255_1_w(address_space *space, offs_t offset, uint8_t data)
{
	i8255a_w(machine_find_device(space->machine, "ppi8255"), (offset ^ 3) & 3, data);
}

uint8_t vector06_8255_2_r(address_space *space, offs_t offset)
{
	return i8255a_r(machine_find_device(space->machine, "ppi8255_2"), (offset ^ 3) & 3);
}

void vector06_8255_2_w(address_space *space, offs_t offset, uint8_t data)
{
	i8255a_w(machine_find_device(space->machine, "ppi8255_2"), (offset ^ 3) & 3, data);
}

void vector06_color_set(address_space *space, offs_t, uint8_t data)
{
	// Red is bits 0-2, green bits 3-5 and blue bits 6-7, each moved to the top of its 8-bit
	// channel. For example 0x53 gives red 0x60, green 0x40 and blue 0x40, so the entry becomes
	// 0xff604040.
	const uint32_t r = uint32_t(data & 0x07) << 5, g = uint32_t((data >> 3) & 0x07) << 5, b = data & 0xc0;
	palette_set_entry_color(space->machine->palette, vector06.color_index, 0xff000000u | r << 16 | g << 8 | b);
}

void vector06_disc_w(address_space *space, offs_t, uint8_t data)
{
	running_device *fdc = machine_find_device(space->machine, "wd1793");
	// The side bit is inverted: bit 2 set selects side 0, clear selects side 1.
	wd17xx_set_side(fdc, uint8_t(1 - ((data & 0x04) >> 2)));
	wd17xx_set_drive(fdc, data & 0x01);
}

/* ----- the first PPI ----- */

uint8_t vector06_keyboard_r(running_device *device, uint32_t)
{
	static const char *const rows[8] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7" };
	uint8_t data = 0xff;
	// The selected rows are ANDed, so a 0 in one of them shows in the result; with no row selected
	// the read gives 0xff.
	for (int i = 0; i < 8; i++)
		if (vector06.keyboard_mask & (1 << i))
			data &= uint8_t(input_port_read_by_tag(device->machine, rows[i]));
	return data;
}

uint8_t vector06_8255_portc_r(running_device *device, uint32_t)
{
	uint8_t data = uint8_t(input_port_read_by_tag(device->machine, "LINE8"));
	running_device *cassette = machine_find_device(device->machine, "cassette");
	if (cassette != nullptr && cassette_input(cassette) > 0.0)
		data |= 0x10;
	return data;
}

void vector06_8255_porta_w(running_device *, uint32_t, uint8_t data)
{
	// A 0 bit written to port A selects a row: 0xfd becomes mask 0x02, which reads LINE1 alone.
	vector06.keyboard_mask = uint8_t(~data);
}

void vector06_8255_portb_w(running_device *device, uint32_t, uint8_t data)
{
	vector06.color_index = data & 0x0f;
	// video_mode holds 0 or 0x10, not 0 or 1, so it compares directly with the masked bit. Colour
	// index writes use the same port, and this test keeps them from reconfiguring the screen.
	if ((data & 0x10) != vector06.video_mode)
	{
		vector06.video_mode = data & 0x10;
		running_device *screen = device->machine->primary_screen;
		const int width = vector06.video_mode ? 576 : 320;
		const rectangle visible = { 0, width - 1, 0, 319 };
		video_screen_configure(screen, width, 320, &visible, video_screen_get_frame_period(screen).attoseconds);
	}
}

/* ----- the ROM disk ----- */

void vector06_romdisk_lsb_w(running_device *, uint32_t, uint8_t data) { vector06.romdisk_lsb = data; }
void vector06_romdisk_msb_w(running_device *, uint32_t, uint8_t data) { vector06.romdisk_msb = data; }

uint8_t vector06_romdisk_r(running_device *device, uint32_t)
{
	// The mask keeps the address inside the 32 KB area: latches 0x81 and 0x05 make 0x8105, which
	// wraps to 0x0105.
	const uint32_t address = ((uint32_t(vector06.romdisk_msb) << 8) + vector06.romdisk_lsb) & 0x7fff;
	return memory_region_base(device->machine, "maincpu")[ROM_DISK + address];
}

// The ROM-disk image: 1 byte to 32 KB (its bytes are the program the boot
// reads into RAM; an empty file is none), the rest of the area 0xFF.
int vector06_cart_load(running_device *image)
{
	if (image_check_length(image, 1, UINT64_MAX) != 0)
		return 1;
	const uint64_t length = image_file_length(image);
	if (length > ROM_DISK_SIZE)
	{
		logerror("vector06: the %llu-byte ROM disk is larger than %u bytes\n", (unsigned long long)length,
		         unsigned(ROM_DISK_SIZE));
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "ROM disk image larger than 32 KB");
		return 1;
	}
	uint8_t *area = memory_region_base(image->machine, "maincpu") + ROM_DISK;
	const uint32_t done = image_file_read(image, area, uint32_t(length));
	// The fill starts at the count really read, so a short read leaves no bytes of an earlier
	// image behind.
	std::memset(area + done, 0xff, ROM_DISK_SIZE - done);
	return 0;
}

int vector06_wd17xx_dden_r(running_device *)
{
	return 1;
}

/* ----- interrupt, start and reset ----- */

void vector06_interrupt(running_device *device)
{
	// The counter alternates between 1 and 0, so one call raises the interrupt line and the next
	// clears it.
	vector06.vblank_state++;
	if (vector06.vblank_state > 1)
	{
		vector06.vblank_state = 0;
		cpu_queue_input_line(device, 0, CLEAR_LINE);
	}
	else if (vector06.vblank_state == 1)
		cpu_queue_input_line(device, 0, HOLD_LINE);
	else
		cpu_queue_input_line(device, 0, CLEAR_LINE);
}

void vector06_machine_start(running_machine *machine)
{
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 50), nullptr, 0, reset_check_callback, __FILE__,
	                  __LINE__, "reset_check_callback");
}

void vector06_machine_reset(running_machine *machine)
{
	running_device *cpu = machine->firstcpu;
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	uint8_t *ram = ram_base(machine);
	cpu_set_irq_ack_callback(cpu, vector06_irq_callback);
	// Reads and writes of the low half use separate banks. While bank1 shows the boot ROM, writes
	// still land in the RAM underneath through bank2, where the second reset key later finds the
	// program.
	memory_install_bank(space, 0x0000, 0x7fff, 0, 0, "bank1", "bank2");
	memory_install_bank(space, 0x8000, 0xffff, 0, 0, "bank3", "bank4");
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "maincpu") + BOOT_ROM);
	memory_set_bankptr(machine, "bank2", ram);
	memory_set_bankptr(machine, "bank3", ram + 0x8000);
	memory_set_bankptr(machine, "bank4", ram + 0x8000);
	vector06.keyboard_mask = 0;
	vector06.color_index = 0;
	vector06.video_mode = 0;
}
