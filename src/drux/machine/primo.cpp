// primo.cpp - the Primo's ports, memory configuration, frame NMI, bitmap
// and its "pss" snapshots and "pp" quickloads.
#include "drux/drivers/primo.h"

#include "drux/devices/cassette.h"
#include "drux/image.h"
#include "drux/machine/cbmiec.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound/speaker.h"
#include "emu/state.h"
#include "emu/video.h"

#include <cstring>
#include <vector>

namespace {

// Decodes port writes into a few latches and derives the memory map, the frame interrupt and the
// picture from them. A driver init sets the latches and the model's screen address; each reset
// then looks up the devices that the port handlers use and maps the low 16 KB from port_fd. The
// vertical blank and the screen update read the latches, and a loaded state maps the memory again.
// The two image loaders write directly to memory and CPU registers.
int32_t nmi_enabled;
uint8_t port_fd;
// primo_ki_1_w switches bit 13 of this address: a start value of 0xe800 alternates with 0xc800.
uint16_t video_base;
// found at each reset
running_device *speaker, *cassette, *serial_bus;

running_device *find(running_machine *machine, const char *tag) { return machine_find_device(machine, tag); }

address_space *program_of(running_machine *machine)
{
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
}

// 0x0000-0x3FFF: system ROM, cartridge 2, RAM or cartridge 1.
void primo_update_memory(running_machine *machine)
{
	// Indexed by the low two bits of port_fd: 3 puts the bytes from region offset 0x18000 at
	// address 0.
	static const offs_t sources[4] = { 0x10000, 0x14000, 0x00000, 0x18000 };
	address_space *program = program_of(machine);
	const int config = port_fd & 3;
	// Configuration 2 alone gets the bank for writing as well, so a program can change the RAM
	// there but not the ROM or a cartridge.
	if (config == 2)
		memory_install_bank(program, 0x0000, 0x3fff, 0, 0, "bank1", "bank1");
	else
	{
		memory_install_bank(program, 0x0000, 0x3fff, 0, 0, "bank1", nullptr);
		memory_unmap_range(program, 0x0000, 0x3fff, 0, 0, 0, 1, 0);
	}
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "maincpu") + sources[config]);
	logerror("Memory update: %02x\n", port_fd);
}

void primo_common_driver_init(uint16_t base)
{
	port_fd = 0;
	video_base = base;
	nmi_enabled = 0;
}

// The 38-byte register block of a snapshot, then the speaker and NMI.
void primo_set_registers(running_machine *machine, const uint8_t *h)
{
	running_device *cpu = machine->firstcpu;
	// Words are stored low byte first: h[20] = 0x34 and h[21] = 0x12 make the PC 0x1234.
	auto word = [h](int at) { return uint64_t(h[at] | (h[at + 1] << 8)); };
	static const struct { int reg, at, width; } fields[] = {
		{ Z80_BC, 4, 2 },   { Z80_DE, 6, 2 },   { Z80_HL, 8, 2 },  { Z80_AF, 10, 2 }, { Z80_BC2, 12, 2 },
		{ Z80_DE2, 14, 2 }, { Z80_HL2, 16, 2 }, { Z80_AF2, 18, 2 }, { Z80_PC, 20, 2 }, { Z80_SP, 22, 2 },
		{ Z80_I, 24, 1 },   { Z80_R, 25, 1 },   { Z80_IX, 26, 2 }, { Z80_IY, 28, 2 },
	};
	for (const auto &f : fields)
		cpu_write_register(cpu, CPUINFO_REGISTER + f.reg, f.width == 2 ? word(f.at) : h[f.at]);
	// Byte 30 uses the bit positions of primo_ki_1_w, bit 7 for the NMI and bit 4 for the speaker.
	// The speaker is found by its tag, so this does not depend on the pointers a reset fills in.
	nmi_enabled = (h[30] & 0x80) ? 1 : 0;
	speaker_level_w(find(machine, "speaker"), (h[30] >> 4) & 1);
}

} // namespace

/* ----- ports ----- */

uint8_t primo_be_1_r(address_space *space, offs_t offset)
{
	static const char *const keys[4] = { "IN0", "IN1", "IN2", "IN3" };
	running_machine *machine = space->machine;
	// Offset bits 4-5 pick one of four input ports and bits 0-3 a key in it, so a read tests one
	// key: offset 0x25 returns bit 5 of IN2 in bit 0. The status bits are merged in above it.
	uint8_t data = uint8_t((input_port_read(machine, keys[(offset >> 4) & 3]) >> (offset & 0x0f)) & 1);
	if (input_port_read(machine, "RESET") & 1)
		data |= 0x02;
	if (cassette_input(cassette) < 0.1)
		data |= 0x04;
	if (video_screen_get_vblank(machine->primary_screen))
		data |= 0x20;
	return data;
}

void primo_ki_1_w(address_space *, offs_t, uint8_t data)
{
	// Two bits make three tape levels: 0 gives -1.0, 3 gives 1.0, and both 1 and 2 give the
	// middle.
	static const double levels[4] = { -1.0, 0.0, 0.0, 1.0 };
	nmi_enabled = (data & 0x80) ? 1 : 0;
	speaker_level_w(speaker, (data >> 4) & 1);
	if (data & 0x08)
		video_base |= 0x2000;
	else
		video_base &= ~0x2000;
	cassette_output(cassette, levels[data & 3]);
}

uint8_t primo_be_2_r(address_space *, offs_t)
{
	running_device *bus = serial_bus;
	uint8_t data = 0xff;
	if (!cbm_iec_clk_r(bus))
		data &= ~0x20;
	if (!cbm_iec_data_r(bus))
		data &= ~0x10;
	if (!cbm_iec_srq_r(bus))
		data &= ~0x08;
	if (!cbm_iec_atn_r(bus))
		data &= ~0x02;
	logerror("IOR BE-2 data:%02x\n", data);
	return data;
}

void primo_ki_2_w(address_space *space, offs_t, uint8_t data)
{
	running_device *bus = serial_bus;
	running_device *self = space->machine->firstcpu;
	// The sense is inverted: a set bit passes 0 to the line. SRQ is written through bit 2 but read
	// at bit 3 in primo_be_2_r.
	cbm_iec_clk_w(bus, self, !(data & 0x20));
	cbm_iec_data_w(bus, self, !(data & 0x10));
	cbm_iec_srq_w(bus, self, !(data & 0x04));
	cbm_iec_atn_w(bus, self, !(data & 0x02));
}

void primo_FD_w(address_space *space, offs_t, uint8_t data)
{
	// With the expansion setting on, writes are ignored and a reset selects configuration 0. With
	// it off, port_fd keeps its value over a reset.
	if (input_port_read(space->machine, "MEMORY_EXPANSION") != 0)
		return;
	port_fd = data;
	primo_update_memory(space->machine);
}

/* ----- start-up and the frame ----- */

void primo32_driver_init(running_machine *) { primo_common_driver_init(0x6800); }
void primo48_driver_init(running_machine *) { primo_common_driver_init(0xa800); }
void primo64_driver_init(running_machine *) { primo_common_driver_init(0xe800); }

// The RAM (the region's first 64 KB, the low 16 KB of it behind bank 1 in
// configuration 2) and the ports' latches in the state; a load maps the
// memory again.
void primo_machine_start(running_machine *machine)
{
	state_register_entry(machine, "globals", nullptr, 0, "ram", memory_region_base(machine, "maincpu"), 1, 0x10000,
	                     __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "nmi_enabled", &nmi_enabled, sizeof(nmi_enabled), 1,
	                     __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "port_fd", &port_fd, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "video_base", &video_base, sizeof(video_base), 1,
	                     __FILE__, __LINE__);
	// The installed bank and its pointer follow from port_fd and are not registered themselves, so
	// they have to be rebuilt after a load.
	state_register_postload_callback(machine, [](running_machine *m, void *) { primo_update_memory(m); }, nullptr);
}

void primo_machine_reset(running_machine *machine)
{
	speaker = find(machine, "speaker");
	cassette = find(machine, "cassette");
	serial_bus = find(machine, "serial_bus");
	if (input_port_read(machine, "MEMORY_EXPANSION") != 0)
		port_fd = 0;
	primo_update_memory(machine);
	cpu_change_clock_scale(machine->firstcpu, input_port_read(machine, "CPU_CLOCK") == 0 ? 1.0 : 1.5);
}

void primo_vblank_interrupt(running_device *device)
{
	if (nmi_enabled)
		cpu_queue_input_line(device, NMI_LINE, PULSE_LINE);
}

// The bitmap always lies in RAM above 0x4000, which is the region's own
// memory at the same offset on every model.
uint32_t primo_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint8_t *ram = memory_region_base(screen->machine, "maincpu");
	for (int y = 0; y < 192; y++)
	{
		// 32 bytes of eight pixels make a row of 256, the highest bit leftmost. The 192 rows take
		// 0x1800 bytes, so a bitmap at 0xe800 ends exactly at the top of the 64 KB.
		const uint8_t *src = ram + video_base + 32 * y;
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int x = 0; x < 32; x++)
			for (int b = 7; b >= 0; b--)
				*dst++ = uint16_t((src[x] >> b) & 1);
	}
	return 0;
}

/* ----- images ----- */

int primo_snapshot_load(running_device *image, const char *, int file_size)
{
	// a longer file loads its first PRIMO_PSS_SIZE bytes; a shorter one is refused
	if (file_size < PRIMO_PSS_SIZE)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Snapshot is shorter than 49190 bytes");
		return 1;
	}
	std::vector<uint8_t> data(PRIMO_PSS_SIZE);
	// The signature is compared after a complete read, and neither registers nor memory change
	// before both checks have passed.
	if (image_file_read(image, data.data(), PRIMO_PSS_SIZE) != uint32_t(PRIMO_PSS_SIZE) ||
	    std::memcmp(data.data(), "PS01", 4) != 0)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Not a PS01 snapshot");
		return 1;
	}
	running_machine *machine = image->machine;
	primo_set_registers(machine, data.data());
	address_space *program = program_of(machine);
	// The bytes after the 38-byte block fill 0x4000 to 0xffff: 38 + 49152 is the 49190 demanded
	// above. The low 16 KB is not restored from the file.
	for (int i = 0; i < 0xc000; i++)
		memory_write_byte_8le(program, offs_t(0x4000 + i), data[38 + i]);
	return 0;
}

int primo_quickload_load(running_device *image, const char *, int file_size)
{
	if (file_size < 4)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Quickload is shorter than its 4-byte header");
		return 1;
	}
	std::vector<uint8_t> data(static_cast<size_t>(file_size));
	if (image_file_read(image, data.data(), uint32_t(file_size)) != uint32_t(file_size))
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Quickload is shorter than its length");
		return 1;
	}
	const uint16_t load = uint16_t(data[0] | (data[1] << 8));
	const uint16_t start = uint16_t(data[2] | (data[3] << 8));
	// A file with just the header has length 0 and changes the PC alone. The sum start + i below
	// is an int, so it can pass 0xffff and end the loop: 32 bytes at 0xfff0 store 16.
	const int length = file_size - 4;
	address_space *program = program_of(image->machine);
	// the data stops at the top of memory rather than wrapping over page zero
	for (int i = 0; i < length && start + i <= 0xffff; i++)
		memory_write_byte_8le(program, offs_t(start + i), data[4 + size_t(i)]);
	cpu_write_register(image->machine->firstcpu, CPUINFO_REGISTER + Z80_PC, start);
	logerror("Quickload .pp l: %04x r: %04x s: %04x\n", load, start, length);
	return 0;
}
