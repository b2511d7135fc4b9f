// snes_stubs.cpp - temporary stand-ins for SNES routines that are not built
// yet, one block per file that will provide them. Each block goes when its
// file lands.
#include "drux/drivers/snes.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/streams.h"
#include "emu/video.h"
#include "drux/image.h"
#include "drux/video/snesppu.h"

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

/* ----- video: src/drux/video/snes.cpp ----- */

snes_ppu_state snes_ppu;

void ppu_video_start(running_machine *)
{
	snes_ppu.beam.last_visible_line = 225;
}

// The beam latch and its counters 213C/213D, and 213F's region bit.
void ppu_latch_beam(running_machine *machine)
{
	snes_ppu.beam.latch_horz = uint16_t(video_screen_get_hpos(machine->primary_screen));
	snes_ppu.beam.latch_vert = uint16_t(video_screen_get_vpos(machine->primary_screen));
	snes_ram[0x213f] |= 0x40;
}

uint8_t ppu_reg_read(address_space *space, offs_t offset)
{
	snes_state *state = snes_get_state(space->machine);
	switch (offset)
	{
		case 0x2137:
			ppu_latch_beam(space->machine);
			return 0;
		case 0x213c:
			state->read_ophct ^= 1;
			return uint8_t(state->read_ophct ? snes_ppu.beam.latch_horz : snes_ppu.beam.latch_horz >> 8);
		case 0x213d:
			state->read_opvct ^= 1;
			return uint8_t(state->read_opvct ? snes_ppu.beam.latch_vert : snes_ppu.beam.latch_vert >> 8);
		case 0x213f:
			state->read_ophct = state->read_opvct = 0;
			return snes_ram[0x213f];
		default:
			return 0;
	}
}

void ppu_reg_write(address_space *, offs_t offset, uint8_t data)
{
	snes_ram[offset] = data;
}

uint32_t ppu_video_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	bitmap_fill_rect(bitmap, cliprect, 0);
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
