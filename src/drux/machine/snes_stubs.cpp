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
		case SNES_SPC7110_PORT:
			return spc7110_reg_r(space, 0x4800);
		case SNES_SPC7110_DATA:
			return spc7110_bank_read(address);
		case SNES_SDD1:
			return sdd1_rom_r(address - 0xc00000);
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
