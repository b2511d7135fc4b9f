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

#include <cstring>

/* ----- cartridge and controllers: snescart.cpp, snesctrl.cpp ----- */

// The Sufami Turbo and BS-X slot loaders are not built yet.
void snescart_init_st_bios(running_machine *machine)
{
	snescart_init_ram(machine);
}

void snescart_st_machine_start(running_machine *machine)
{
	snes_machine_start(machine);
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

/* ----- coprocessors: the later chip issues ----- */

// Until the chips are built their ports answer as unmapped chip windows.
namespace {

const char *const coproc_names[] = { "DSP-1 data", "DSP-1 status", "DSP-2 data", "DSP-3", "DSP-4 data",
	                                 "OBC1",       "C4 RAM",       "C4 register", "C4",   "ST010 RAM",
	                                 "SPC7110 port", "SPC7110 data ROM", "S-DD1", "S-RTC" };

} // anonymous namespace

uint8_t snes_coproc_read(address_space *space, int port, offs_t address)
{
	switch (port)
	{
		case SNES_OBC1:        return obc1_port_read(address);
		case SNES_SRTC:        return srtc_port_read(space->machine, address);
		case SNES_C4_RAM:      return c4_read(((address & 0xffff) - 0x6000) & 0x1fff);
		case SNES_C4_REGISTER: return c4_read(0x1f00 | (address & 0xff));
		default:               break;
	}
	logerror("(PC=%06x) %s: Unmapped external chip read: %04x\n",
	         unsigned(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC)), coproc_names[port],
	         unsigned(address & 0xffff));
	return snes_open_bus_read(space);
}

void snes_coproc_write(address_space *space, int port, offs_t address, uint8_t data)
{
	switch (port)
	{
		case SNES_OBC1:     obc1_port_write(address, data); return;
		case SNES_SRTC:     srtc_port_write(address, data); return;
		case SNES_C4_WRITE: c4_write(space, ((address & 0xffff) - 0x6000) & 0x1fff, data); return;
		default:            break;
	}
	logerror("%s: Attempt to write to reserved address: %X = %02x\n", coproc_names[port], unsigned(address), data);
}
