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
	                                 "SPC7110 port", "SPC7110 data ROM", "S-DD1" };

} // anonymous namespace

uint8_t snes_coproc_read(address_space *space, int port, offs_t address)
{
	switch (port)
	{
		case SNES_DSP2_DATA:
			return dsp2_port_read();
		case SNES_DSP3:
			return dsp3_port_read(address & 0xffff);
		case SNES_ST010_RAM:
			return st010_read(address);
		case SNES_DSP4_DATA:
			return dsp4_read_data();
		case SNES_DSP1_DATA:
			return dsp1_port_step(true, 0);
		case SNES_DSP1_STATUS:
			return dsp1_status_read();
		default:
			break;
	}
	logerror("(PC=%06x) %s: Unmapped external chip read: %04x\n",
	         unsigned(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC)), coproc_names[port],
	         unsigned(address & 0xffff));
	return snes_open_bus_read(space);
}

void snes_coproc_write(address_space *, int port, offs_t address, uint8_t data)
{
	switch (port)
	{
		case SNES_DSP2_DATA:
			return dsp2_port_write(data);
		case SNES_DSP3:
			return dsp3_port_write(address & 0xffff, data);
		case SNES_ST010_RAM:
			return st010_write(address, data);
		case SNES_DSP4_DATA:
			return dsp4_write_data(data);
		case SNES_DSP1_DATA:
		case SNES_DSP1_STATUS:
			dsp1_port_step(false, data);
			return;
		default:
			break;
	}
	logerror("%s: Attempt to write to reserved address: %X = %02x\n", coproc_names[port], unsigned(address), data);
}
