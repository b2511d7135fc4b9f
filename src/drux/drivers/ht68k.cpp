// ht68k.cpp - the Hawthorne Technologies TinyGiant HT68k: a 68000 with
// 512 KB of RAM, a WD1770 with four drives, an MC68681 DUART whose channel
// A is the generic terminal and its boot ROM. Reset copies the first 32 KB
// of the ROM to RAM 0.
//
//   000000-07FFFF RAM, E00000 WD1770 (odd bytes), E80000 DUART (odd bytes),
//   F00000-F07FFF ROM (mirrored to FFFFFF)
//
// The DUART's output port: bit 3 low selects side 1; the first of bits 7,
// 6, 5, 4 that is low selects drive 0, 1, 2 or 3.
//
// Its files:
//   tests  tests/drux/drivers/test_termboards.cpp
#include "drux/devices/flopdrv.h"
#include "drux/formats/flopimg.h"
#include "drux/machine/bootcopy.h"
#include "drux/machine/terminal.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/duart68681.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

uint16_t *ht68k_ram;

void ht68k_machine_reset(running_machine *machine)
{
	boot_copy_region(machine, ht68k_ram, 0x80000, "user1", 0x8000);
	device_call_reset(machine->firstcpu);
}

// Each rise of the DUART's interrupt: level 3 for one autovectored acknowledge.
void ht68k_duart_irq(running_device *device, int state, uint8_t)
{
	if (state)
		cpu_queue_input_line_vector(device->machine->firstcpu, 3, HOLD_LINE, -1);
}

void ht68k_duart_tx(running_device *device, int channel, uint8_t data)
{
	if (channel == 0)
		terminal_write(machine_find_device(device->machine, TERMINAL_TAG), 0, data);
}

uint8_t ht68k_duart_input(running_device *) { return 0; }

void ht68k_duart_output(running_device *device, uint8_t data)
{
	running_device *fdc = machine_find_device(device->machine, "wd1770");
	wd17xx_set_side(fdc, (data & 0x08) ? 0 : 1);
	if (!(data & 0x80))
		wd17xx_set_drive(fdc, 0);
	else if (!(data & 0x40))
		wd17xx_set_drive(fdc, 1);
	else if (!(data & 0x20))
		wd17xx_set_drive(fdc, 2);
	else if (!(data & 0x10))
		wd17xx_set_drive(fdc, 3);
	else
		wd17xx_deselect_drive(fdc);
}

// The keys go straight into channel A's receive FIFO.
void ht68k_kbd_put(running_device *device, uint32_t, uint8_t data)
{
	duart68681_rx_fifo_put(machine_find_device(device->machine, "duart68681"), 0, data);
}

const duart68681_config ht68k_duart_config = { ht68k_duart_irq, ht68k_duart_tx, ht68k_duart_input,
	                                           ht68k_duart_output, 0, 0, 0, 0 };
const terminal_interface ht68k_terminal_intf = { DEVCB_HANDLER(ht68k_kbd_put) };
const floppy_config ht68k_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                 FLOPPY_STANDARD_5_25_DSDD80, floppy_options_default, 0 };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(ht68k_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x000000, 0x07ffff) AM_RAM AM_BASE(&ht68k_ram)
	AM_RANGE(0xe00000, 0xe00007) AM_MIRROR(0xfff8) AM_DEVREADWRITE_BITS("wd1770", wd17xx_r, wd17xx_w, 8, 0x01)
	AM_RANGE(0xe80000, 0xe800ff) AM_MIRROR(0xff00) AM_DEVREADWRITE_BITS("duart68681", duart68681_r, duart68681_w, 8, 0x01)
	AM_RANGE(0xf00000, 0xf07fff) AM_MIRROR(0xf8000) AM_ROM AM_REGION("user1", 0)
ADDRESS_MAP_END

INPUT_PORTS_START(ht68k)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(ht68k_machine_config)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 8000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ht68k_mem)
	MCONFIG_MACHINE_RESET(ht68k_machine_reset)
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, ht68k_terminal_intf)
	MCONFIG_DEVICE_ADD("duart68681", DUART68681, 4000000)
	MCONFIG_DEVICE_CONFIG(ht68k_duart_config)
	MCONFIG_WD17XX_ADD("wd1770", WD1770, default_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", ht68k_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", ht68k_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", ht68k_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", ht68k_floppy)
MCONFIG_END

ROM_START(ht68k)
	ROM_REGION16_BE(0x8000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("ht68k-u4.bin", 0x0000, 0x4000, "")
	ROM_LOAD16_BYTE("ht68k-u3.bin", 0x0001, 0x4000, "")
ROM_END

extern const game_driver driver_ht68k;
const game_driver driver_ht68k = { "src/drux/drivers/ht68k.cpp", "0", "ht68k", "TinyGiant HT68k", "1987",
	                               "Hawthorne Technologies", ht68k_machine_config, INPUT_PORTS_NAME(ht68k), nullptr,
	                               ROM_NAME(ht68k), nullptr, GAME_NO_SOUND };
