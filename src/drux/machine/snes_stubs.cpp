// snes_stubs.cpp - the cartridge chips' port dispatch: each port the bank
// handlers reach goes to its chip's file.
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

/* ----- coprocessors ----- */

// A port no chip serves answers as an unmapped chip window.
namespace {

// Routes a port number chosen by the bank handlers to the matching chip routine, with one switch
// for reads and one for writes. Addresses are reduced to the form the chip routine takes before
// the call. A port without a case in the switch is logged, and on a read the open bus supplies the
// value. The names below are indexed by port number without a range check, so their order and
// count must follow the port constants.
const char *const coproc_names[] = { "DSP-1 data", "DSP-1 status", "DSP-2 data", "DSP-3", "DSP-4 data",
	                                 "OBC1",       "C4 RAM",       "C4 register", "C4",   "ST010 RAM",
	                                 "SPC7110 port", "SPC7110 data ROM", "S-DD1", "S-RTC" };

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
			// The address plays no part here: a read of this port is a read of register 4800.
			return spc7110_reg_r(space, 0x4800);
		case SNES_SPC7110_DATA:
			return spc7110_bank_read(address);
		case SNES_SDD1:
			return sdd1_rom_r(address - 0xc00000);
		case SNES_OBC1:
			return obc1_port_read(address);
		case SNES_SRTC:
			return srtc_port_read(space->machine, address);
		case SNES_C4_RAM:
			// 6000-7FFF becomes a chip offset of 0000-1FFF, so 00:6123 reads offset 0123.
			return c4_read(((address & 0xffff) - 0x6000) & 0x1fff);
		case SNES_C4_REGISTER:
			// Only the low byte of the address counts: 00:7F47 reads offset 1F47.
			return c4_read(0x1f00 | (address & 0xff));
		default:
			break;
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
		case SNES_DSP2_DATA:
			return dsp2_port_write(data);
		case SNES_DSP3:
			return dsp3_port_write(address & 0xffff, data);
		case SNES_ST010_RAM:
			return st010_write(address, data);
		case SNES_DSP4_DATA:
			return dsp4_write_data(data);
		// Both DSP-1 ports feed the same step routine; its first argument tells a read (true) from
		// a write (false).
		case SNES_DSP1_DATA:
		case SNES_DSP1_STATUS:
			dsp1_port_step(false, data);
			return;
		case SNES_OBC1:
			obc1_port_write(address, data);
			return;
		case SNES_SRTC:
			srtc_port_write(address, data);
			return;
		// Writes use this single C4 port for RAM and registers alike, so the two C4 read ports
		// fall to the default here.
		case SNES_C4_WRITE:
			c4_write(space, ((address & 0xffff) - 0x6000) & 0x1fff, data);
			return;
		default:
			break;
	}
	logerror("%s: Attempt to write to reserved address: %X = %02x\n", coproc_names[port], unsigned(address), data);
}
