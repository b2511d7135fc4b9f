// snes_stubs.cpp - temporary stand-ins for SNES routines that are not built
// yet, one block per file that will provide them. Each block goes when its
// file lands.
#include "drux/drivers/snes.h"
#include "drux/video/snesppu.h"

#include "drux/image.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"

#include <cstring>

/* ----- cartridge and controllers: snescart.cpp, snesctrl.cpp ----- */

void snescart_init_ram(running_machine *machine)
{
	snes_ram = memory_region_base(machine, "maincpu");
	std::memset(snes_ram, 0, 0x1000000);
}

void snescart_init_st_bios(running_machine *machine)
{
	snescart_init_ram(machine);
}

void snescart_machine_start(running_machine *machine)
{
	snes_machine_start(machine);
}

void snescart_st_machine_start(running_machine *machine)
{
	snes_machine_start(machine);
}

// Copies the image to "cart" only; the mapping is the loader's.
int snescart_load(running_device *image)
{
	uint8_t *cart = memory_region_base(image->machine, "cart");
	const uint64_t length = image_file_length(image);
	const uint32_t n = length > 0x600000 ? 0x600000 : uint32_t(length);
	image_file_read(image, cart, n);
	snes_get_state(image->machine)->cart_size = uint32_t(length);
	return 0;
}

int snescart_load_st_slot(running_device *)
{
	return 1;
}

int snescart_load_bsx_base(running_device *)
{
	return 1;
}

int snescart_load_bsx_flash(running_device *)
{
	return 1;
}

void snes_console_machine_reset(running_machine *machine)
{
	snes_machine_reset(machine);
}

void snes_default_input_read(running_machine *) {}

uint8_t snes_default_port1_read(running_machine *)
{
	return 0;
}

uint8_t snes_default_port2_read(running_machine *)
{
	return 0;
}

uint32_t snes_mouse_speed_field(const input_field_config *, void *)
{
	return 0;
}

uint32_t snes_superscope_offscreen_field(const input_field_config *, void *)
{
	return 0;
}

/* ----- coprocessors: the later chip issues ----- */

// Until the chips are built their ports answer as unmapped chip windows.
namespace {

const char *const coproc_names[] = { "DSP-1 data", "DSP-1 status", "DSP-2 data", "DSP-3", "DSP-4 data",
	                                 "OBC1",       "C4 RAM",       "C4 register", "C4",   "ST010 RAM",
	                                 "SPC7110 port", "SPC7110 data ROM", "S-DD1" };

} // anonymous namespace

uint8_t snes_coproc_read(address_space *space, int port, offs_t address)
{
	logerror("(PC=%06x) %s: Unmapped external chip read: %04x\n",
	         unsigned(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC)), coproc_names[port],
	         unsigned(address & 0xffff));
	return snes_open_bus_read(space);
}

void snes_coproc_write(address_space *, int port, offs_t address, uint8_t data)
{
	logerror("%s: Attempt to write to reserved address: %X = %02x\n", coproc_names[port], unsigned(address), data);
}
