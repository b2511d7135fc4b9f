// lviv.cpp - the Lviv's I/O decoder, memory map, PPI ports, reset key and
// snapshot loader.
#include "drux/drivers/lviv.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/image.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/memdirect.h"
#include "emu/runloop.h"
#include "emu/sound/speaker.h"
#include "emu/timer.h"

#include <cstring>
#include <new>
#include <vector>

// Maps the CPU's 64 KB, answers its port accesses and restores snapshots. A reset shows the ROM in
// all four 16 KB windows; the first port write ends that mode and puts RAM in the lower three.
// From then on port accesses go to two PPI chips, whose callbacks keep the written bytes in shared
// latches. The keyboard scan, the speaker gate and the bank switch work from those latches, so a
// latch must be stored before the code that reads it runs. The snapshot loader fills the first
// chip's latches directly.
uint8_t  lviv_ppi_port_outputs[2][3];
uint8_t *lviv_video_ram;
// Nonzero from a machine reset until the first port write. While it is set, port reads give 0 and
// no PPI is reached.
uint8_t  lviv_startup_mem_map;
uint16_t lviv_colortable[4];

namespace {

const uint32_t LVIV_SNAPSHOT_SIZE = 82219;

// What banks 1 and 2 show: the ROM (reset mode), RAM 0x0000 or RAM 0x8000.
// A bank switch refreshes the direct region, and with it the reset key's
// hook, so the banks are re-pointed only when this changes.
enum { LOW_ROM, LOW_RAM, HIGH_RAM };
int lviv_lower_banks = LOW_ROM;
const char *const windows[4] = { "bank1", "bank2", "bank3", "bank4" };

uint8_t *ram_base(running_machine *machine)
{
	return druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
}

uint8_t *rom_base(running_machine *machine)
{
	return memory_region_base(machine, "maincpu") + 0x10000;
}

address_space *program(running_machine *machine)
{
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
}

// Every window reads the ROM, none takes writes.
void lviv_reset_map(running_machine *machine)
{
	address_space *space = program(machine);
	for (int n = 0; n < 4; n++)
	{
		const offs_t start = offs_t(n) * 0x4000;
		memory_install_bank(space, start, start + 0x3fff, 0, 0, windows[n], nullptr);
		memory_unmap_range(space, start, start + 0x3fff, 0, 0, 0, 1, 1);
		// The four windows get the same 16 KB, so what is read at 0x0000 is also read at 0x4000,
		// 0x8000 and 0xC000.
		memory_set_bankptr(machine, windows[n], rom_base(machine));
	}
	lviv_lower_banks = LOW_ROM;
}

// RAM in the lower 48 KB for reads and writes, the ROM at 0xC000 for reads.
void lviv_run_map(running_machine *machine)
{
	address_space *space = program(machine);
	uint8_t *ram = ram_base(machine);
	// Installs three windows only. The fourth keeps the read-only install that lviv_reset_map gave
	// it, so that function has to have run first.
	for (int n = 0; n < 3; n++)
	{
		const offs_t start = offs_t(n) * 0x4000;
		memory_install_bank(space, start, start + 0x3fff, 0, 0, windows[n], windows[n]);
		memory_set_bankptr(machine, windows[n], ram + start);
	}
	memory_set_bankptr(machine, "bank4", rom_base(machine));
	lviv_lower_banks = LOW_RAM;
}

TIMER_CALLBACK(lviv_reset)
{
	machine_schedule_soft_reset(machine);
}

offs_t lviv_direct_update(address_space *space, offs_t address, direct_access_data *)
{
	// The reset is left to a timer 10 microseconds ahead, so it does not happen inside the lookup
	// that called this hook. The address goes back unchanged either way.
	if (input_port_read_by_tag(space->machine, "RESET") & 1)
		timer_call_once(space->machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 100000), nullptr, 0, lviv_reset, __FILE__, __LINE__, "lviv_reset");
	return address;
}

running_device *ppi(running_machine *machine, int n)
{
	return machine_find_device(machine, n == 0 ? "ppi8255_0" : "ppi8255_1");
}

} // namespace

/* ----- I/O ----- */

uint8_t lviv_io_r(address_space *space, offs_t offset)
{
	if (lviv_startup_mem_map)
		return 0;
	// Address bits 4 and 5 pick the chip, bits 0 and 1 its register: offset 0x13 is register 3 of
	// chip 1. Chip numbers 2 and 3 have no PPI and read as 0.
	const int chip = (offset >> 4) & 3;
	if (chip > 1)
		return 0;
	return i8255a_r(ppi(space->machine, chip), offset & 3);
}

void lviv_io_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	if (lviv_startup_mem_map)
	{
		// The write that ends the startup mode is used up by the switch: its data reaches no PPI,
		// whatever the offset.
		lviv_startup_mem_map = 0;
		lviv_run_map(machine);
		return;
	}
	const int chip = (offset >> 4) & 3;
	if (chip <= 1)
		i8255a_w(ppi(machine, chip), offset & 3, data);
}

/* ----- the PPI ports ----- */

uint8_t lviv_ppi0_porta_r(running_device *, uint32_t) { return 0xff; }
uint8_t lviv_ppi0_portb_r(running_device *, uint32_t) { return 0xff; }
uint8_t lviv_ppi1_porta_r(running_device *, uint32_t) { return 0xff; }

uint8_t lviv_ppi0_portc_r(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	// Bits 0-3 read back the latch, bit 4 is the tape level, and bit 7 is set when a joystick line
	// that port A's latch selects is set. Bits 5 and 6 read as 0.
	uint8_t data = lviv_ppi_port_outputs[0][2] & 0x0f;
	running_device *cassette = machine_find_device(machine, "cassette");
	if (cassette != nullptr && cassette_input(cassette) > 0.038)
		data |= 0x10;
	if (input_port_read_by_tag(machine, "JOY") & lviv_ppi_port_outputs[0][0])
		data |= 0x80;
	return data;
}

void lviv_ppi0_porta_w(running_device *, uint32_t, uint8_t data) { lviv_ppi_port_outputs[0][0] = data; }

void lviv_ppi0_portb_w(running_device *, uint32_t, uint8_t data)
{
	lviv_ppi_port_outputs[0][1] = data;
	lviv_update_palette(data & 0x7f);
}

void lviv_ppi0_portc_w(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	lviv_ppi_port_outputs[0][2] = data;
	// Bit 7 of port B's latch gates the speaker. With it clear, bit 0 still goes to the cassette.
	if (lviv_ppi_port_outputs[0][1] & 0x80)
		speaker_level_w(machine_find_device(machine, "speaker"), data & 1);
	running_device *cassette = machine_find_device(machine, "cassette");
	if (cassette != nullptr)
		cassette_output(cassette, (data & 1) ? -1.0 : 1.0);
	// The bank switch reads bit 1 from the latch, so this call has to come after the store above.
	lviv_update_memory(machine);
}

uint8_t lviv_ppi1_portb_r(running_device *device, uint32_t)
{
	static const char *const rows[8] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4", "KEY5", "KEY6", "KEY7" };
	// A 0 bit in port A's latch selects a row, and the selected rows are ANDed. With 0xFA latched,
	// KEY0 and KEY2 are read; with 0xFF no row is, and the result stays 0xFF.
	uint8_t data = 0xff;
	for (int i = 0; i < 8; i++)
		if (!(lviv_ppi_port_outputs[1][0] & (1 << i)))
			data &= uint8_t(input_port_read_by_tag(device->machine, rows[i]));
	return data;
}

uint8_t lviv_ppi1_portc_r(running_device *device, uint32_t)
{
	static const char *const rows[4] = { "KEY8", "KEY9", "KEY10", "KEY11" };
	uint8_t data = 0xff;
	for (int i = 0; i < 4; i++)
		if (!(lviv_ppi_port_outputs[1][2] & (1 << i)))
			data &= uint8_t(input_port_read_by_tag(device->machine, rows[i]));
	return data;
}

void lviv_ppi1_porta_w(running_device *, uint32_t, uint8_t data) { lviv_ppi_port_outputs[1][0] = data; }
void lviv_ppi1_portb_w(running_device *, uint32_t, uint8_t data) { lviv_ppi_port_outputs[1][1] = data; }
void lviv_ppi1_portc_w(running_device *, uint32_t, uint8_t data) { lviv_ppi_port_outputs[1][2] = data; }

/* ----- memory and colours ----- */

void lviv_update_memory(running_machine *machine)
{
	const bool low = (lviv_ppi_port_outputs[0][2] & 0x02) != 0;
	if (lviv_lower_banks == (low ? LOW_RAM : HIGH_RAM))
		return;
	lviv_lower_banks = low ? LOW_RAM : HIGH_RAM;
	uint8_t *ram = ram_base(machine);
	// With the bit clear, bank 1 shows the same RAM as bank 3, and bank 2 shows the video RAM,
	// which the ROM hides in the fourth window.
	memory_set_bankptr(machine, "bank1", ram + (low ? 0x0000 : 0x8000));
	memory_set_bankptr(machine, "bank2", ram + (low ? 0x4000 : 0xc000));
}

void lviv_update_palette(uint8_t p)
{
	auto bit = [p](int n) { return (p >> n) & 1; };
	auto pen = [](int r, int g, int b) { return uint16_t(r * 4 + g * 2 + b); };
	// A pen is a 3-bit number in which r weighs 4, g 2 and b 1. For p = 0 the table becomes 5, 5,
	// 2, 6; for p = 0x7F it becomes 7, 6, 5, 3.
	lviv_colortable[0] = pen(bit(3) == bit(4), bit(5), bit(2) == bit(6));
	lviv_colortable[1] = pen(bit(0) == bit(4), bit(5), !bit(6));
	lviv_colortable[2] = pen(bit(4), !bit(5), bit(6));
	lviv_colortable[3] = pen(!bit(4), bit(1) == bit(5), bit(6));
}

/* ----- reset ----- */

void lviv_machine_reset(running_machine *machine)
{
	memory_set_direct_update_handler(program(machine), lviv_direct_update);
	lviv_video_ram = ram_base(machine) + 0xc000;
	lviv_startup_mem_map = 1;
	lviv_reset_map(machine);
}

/* ----- the snapshot ----- */

int lviv_snapshot_load(running_device *image, const char *, int file_size)
{
	running_machine *machine = image->machine;
	std::vector<uint8_t> buffer;
	try
	{
		buffer.assign(LVIV_SNAPSHOT_SIZE, 0);
	}
	catch (const std::bad_alloc &)
	{
		logerror("Unable to load snapshot file\n");
		image_set_error(image, IMAGE_ERROR_OUTOFMEMORY, nullptr);
		return 1;
	}
	const uint32_t got = image_file_read(image, buffer.data(), LVIV_SNAPSHOT_SIZE);
	// The mark is tested before the size, so a file of another kind is refused as such and not as
	// a cut snapshot. No register, RAM or latch changes until both tests are passed.
	if (got < 14 || std::memcmp(buffer.data(), "LVOV/DUMP/2.0/", 14) != 0)
	{
		logerror("Not a Lviv snapshot\n");
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "no \"LVOV/DUMP/2.0/\" mark: not a Lviv snapshot");
		return 1;
	}
	if (file_size != int(LVIV_SNAPSHOT_SIZE) || got != LVIV_SNAPSHOT_SIZE)
	{
		logerror("Incomplete snapshot file\n");
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the snapshot is not 82,219 bytes long");
		return 1;
	}
	logerror("returning ID_OK\n");
	const uint8_t *d = buffer.data();
	running_device *cpu = machine_find_device(machine, "maincpu");
	// The four register pairs are stored high byte first, SP and PC low byte first: bytes 12 34
	// give 0x1234 through high_first and 0x3412 through low_first.
	auto high_first = [d](uint32_t at) { return uint64_t(d[at]) << 8 | d[at + 1]; };
	auto low_first = [d](uint32_t at) { return uint64_t(d[at + 1]) << 8 | d[at]; };
	cpu_write_register(cpu, CPUINFO_REGISTER + I8085_BC, high_first(0x14111));
	cpu_write_register(cpu, CPUINFO_REGISTER + I8085_DE, high_first(0x14113));
	cpu_write_register(cpu, CPUINFO_REGISTER + I8085_HL, high_first(0x14115));
	cpu_write_register(cpu, CPUINFO_REGISTER + I8085_AF, high_first(0x14117));
	cpu_write_register(cpu, CPUINFO_REGISTER + I8085_SP, low_first(0x14119));
	cpu_write_register(cpu, CPUINFO_REGISTER + I8085_PC, low_first(0x1411b));

	uint8_t *ram = ram_base(machine);
	std::memcpy(ram, d + 0x11, 0xc000);
	// The memory image starts at file offset 0x11. The 16 KB from 0xC011 are passed over, and
	// those from 0x10011 go to the video RAM.
	std::memcpy(ram + 0xc000, d + 0x10011, 0x4000);

	// The latches are set directly, not through the port handlers, so neither the speaker nor the
	// tape output is driven. The palette and the banks are then brought into line by their own
	// functions.
	lviv_ppi_port_outputs[0][0] = d[0x140d1];
	lviv_ppi_port_outputs[0][1] = d[0x140d2];
	lviv_update_palette(d[0x140d2] & 0x7f);
	lviv_ppi_port_outputs[0][2] = d[0x140d3];
	lviv_update_memory(machine);

	auto reg = [cpu](int n) { return unsigned(device_get_info_int(cpu, CPUINFO_REGISTER + n)); };
	logerror("PC   = %04x\n", reg(I8085_PC));
	logerror("SP   = %04x\n", reg(I8085_SP));
	logerror("AF   = %04x\n", reg(I8085_AF));
	logerror("BC   = %04x\n", reg(I8085_BC));
	logerror("DE   = %04x\n", reg(I8085_DE));
	logerror("HL   = %04x\n", reg(I8085_HL));
	logerror("Snapshot file loaded\n");
	return 0;
}
