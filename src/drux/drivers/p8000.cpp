// p8000.cpp - the P8000 workstation's boards: the 8-bit board (a Z80 with
// its monitor ROM, RAM, a Z80 DMA, two CTCs, two SIOs, three PIOs and an
// i8272 floppy controller, all on one daisy chain) and the 16-bit board (a
// Z8001 with its monitor in even/odd ROM pairs and RAM, and two CTCs, two
// SIOs and three PIOs on a daisy chain of their own). The display is not
// drawn: the screen stays blank.
//
// Its files:
//   tests  tests/drux/drivers/test_p8000.cpp
#include "drux/devices/flopdrv.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/upd765.h"
#include "drux/video/blankscreen.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpu/z8000/z8000.h"
#include "emu/cpuexec.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80dma.h"
#include "emu/machine/z80pio.h"
#include "emu/machine/z80sio.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/beep.h"
#include "emu/timer.h"
#include "emu/video.h"

namespace {

/* ----- the 8-bit board ----- */

running_device *p8000_maincpu(running_machine *machine) { return machine_find_device(machine, "maincpu"); }

// A DMA bus request ends the floppy controller's data phase.
void p8000_dma_busreq_w(running_device *device, int state)
{
	// The terminal-count input follows the same level as the bus request: it goes up when the DMA
	// controller asks for the bus and comes down when the request is dropped.
	upd765_tc_w(machine_find_device(device->machine, "i8272"), state);
	cpu_queue_input_line(p8000_maincpu(device->machine), INPUT_LINE_IRQ0, state ? ASSERT_LINE : CLEAR_LINE);
}

// The SIO interface takes a plain function here where the CTC and PIO interfaces take a DEVCB
// line, so this does by hand what DEVCB_CPU_INPUT_LINE does for them. Both SIOs of the 8-bit board
// share it; which of them answers an interrupt acknowledge is settled by the order of
// p8000_daisy_chain, not here.
void p8000_sio_irq(running_device *device, int state)
{
	cpu_queue_input_line(p8000_maincpu(device->machine), INPUT_LINE_IRQ0, state ? ASSERT_LINE : CLEAR_LINE);
}

// The floppy controller's interrupt does not go to the CPU directly. It appears as an input on
// port B of z80pio_2, and that PIO raises IRQ0 through p8000_pio_intf if the monitor has
// programmed it to.
void p8000_fdc_irq_w(running_device *device, int state)
{
	// The whole port is written at once: bit 4 carries the interrupt and the other seven bits read
	// as 0.
	z80pio_pb_w(machine_find_device(device->machine, "z80pio_2"), uint8_t(state ? 0x10 : 0x00));
}

// Timer callback, the second half of p8000_fdc_drq. The DRQ level arrives in the integer parameter
// and goes to the DMA controller's ready input unchanged.
void p8000_dma_ready(running_machine *machine, void *, int32_t state)
{
	z80dma_rdy_w(machine_find_device(machine, "z80dma"), state);
}

// The data request is not passed on at once. It goes through a timer of zero length, so the DMA
// controller sees its ready input change from the scheduler and not from inside the floppy
// controller's own call. Both levels take this path, 1 for a request and 0 for its end.
void p8000_fdc_drq(running_device *device, int state, int)
{
	timer_call_once(device->machine, attotime_zero, nullptr, state, p8000_dma_ready, __FILE__, __LINE__,
	                "p8000_dma_ready");
}

// Serves memory and I/O reads alike: the space is chosen by the handler entry in p8000_dma_intf,
// and this function just forwards to it. The cast is there because the memory accessor wants a
// space that is not const.
uint8_t p8000_dma_read(const address_space *space, offs_t offset)
{
	return memory_read_byte_8le(const_cast<address_space *>(space), offset);
}

// Counterpart of p8000_dma_read, with the same choice of space by the caller. In the I/O space the
// map's global mask keeps the low eight address bits, so a write to 0x1220 reaches port 0x20, the
// floppy controller's data register.
void p8000_dma_write(const address_space *space, offs_t offset, uint8_t data)
{
	memory_write_byte_8le(const_cast<address_space *>(space), offset, data);
}

// The entries go by position: bus request, interrupt, an unconnected output, then read and write
// for memory and read and write for I/O. The last four name the same two functions and differ in
// the address space, so swapping a pair would send disk data to the wrong space.
const z80dma_interface p8000_dma_intf = {
	DEVCB_LINE(p8000_dma_busreq_w),
	DEVCB_CPU_INPUT_LINE("maincpu", INPUT_LINE_IRQ0),
	DEVCB_NULL,
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, p8000_dma_read),
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, p8000_dma_write),
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_IO, p8000_dma_read),
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_IO, p8000_dma_write),
};

// Shared by both CTCs. The interrupt output is connected; the three outputs after it lead nowhere,
// so one channel cannot clock another or an SIO.
const z80ctc_interface p8000_ctc_intf = { 0, DEVCB_CPU_INPUT_LINE("maincpu", INPUT_LINE_IRQ0), DEVCB_NULL, DEVCB_NULL,
	                                      DEVCB_NULL };
// Shared by the three PIOs, with the interrupt as the one connection. The floppy interrupt still
// reaches port B of z80pio_2, because p8000_fdc_irq_w pushes it in from outside.
const z80pio_interface p8000_pio_intf = { DEVCB_CPU_INPUT_LINE("maincpu", INPUT_LINE_IRQ0),
	                                      DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
const z80sio_interface p8000_sio_intf = { p8000_sio_irq, nullptr, nullptr, nullptr, nullptr, nullptr };

// Two of the four drive slots are filled. Their tags must match the MCONFIG_FLOPPY_DRIVE_ADD lines
// of p8000_machine_config.
const upd765_interface p8000_fdc_intf = { DEVCB_LINE(p8000_fdc_irq_w), p8000_fdc_drq, nullptr,
	                                      UPD765_RDY_PIN_CONNECTED, { "floppy0", "floppy1", nullptr, nullptr } };

const floppy_format p8000_floppy_options[] = { FLOPPY_OPTIONS_DEFAULT_LIST };
// Both drives use this one configuration: five unconnected lines, then a 5.25 inch, double-sided,
// double-density, 80-track drive and the formats it accepts.
const floppy_config p8000_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                        FLOPPY_STANDARD_5_25_DSDD80, p8000_floppy_options, 0 };

// Highest priority first, ended by a null. The DMA controller comes before z80pio_2, which carries
// the floppy interrupt, and both come before the timers and serial ports. Each tag must name a
// device added in p8000_machine_config.
const z80_daisy_config p8000_daisy_chain[] = { "z80dma", "z80pio_2", "z80ctc_0", "z80sio_0", "z80sio_1",
	                                           "z80pio_0", "z80pio_1", "z80ctc_1", nullptr };

/* ----- the 16-bit board: its peripherals have no connections ----- */

// Their chain, highest priority first; the Z8001 takes no acknowledge
// through it.
const z80_daisy_config p8000_16_daisy_chain[] = { "z80ctc_0", "z80ctc_1", "z80sio_0", "z80sio_1",
	                                              "z80pio_0", "z80pio_1", "z80pio_2", nullptr };

// With the interrupt output unconnected, a CTC on this board can count but does not interrupt the
// Z8001. The PIO and SIO interfaces below are the same in this respect.
const z80ctc_interface p8000_16_ctc_intf = { 0, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
const z80pio_interface p8000_16_pio_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                         DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
const z80sio_interface p8000_16_sio_intf = { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };

/* ----- video: the character set is decoded, never drawn ----- */

const gfx_layout p8000_charlayout = { 8, 12, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                  { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8, 10 * 8, 11 * 8 },
	                                  16 * 8, nullptr, nullptr };

// Decodes the whole chargen region as 256 characters of 16 bytes, of which the layout uses the
// first 12. 256 * 16 is 0x1000, so characters 0x00-0x7F come from the first ROM file and 0x80-0xFF
// from the second, which starts at 0x0800. The entry with a null region ends the list.
const gfx_decode_entry p8000_gfxdecode[] = { { "chargen", 0x0000, &p8000_charlayout, 0, 1, 0, 0 },
	                                         { nullptr, 0, nullptr, 0, 0, 0, 0 } };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(p8000_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(p8000_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x08, 0x0b) AM_DEVREADWRITE("z80ctc_0", z80ctc_r, z80ctc_w)
	AM_RANGE(0x0c, 0x0f) AM_DEVREADWRITE("z80pio_0", z80pio_ba_cd_r, z80pio_ba_cd_w)
	AM_RANGE(0x18, 0x1b) AM_DEVREADWRITE("z80pio_1", z80pio_ba_cd_r, z80pio_ba_cd_w)
	AM_RANGE(0x1c, 0x1f) AM_DEVREADWRITE("z80pio_2", z80pio_ba_cd_r, z80pio_ba_cd_w)
	AM_RANGE(0x20, 0x20) AM_DEVREADWRITE("i8272", upd765_data_r, upd765_data_w)
	AM_RANGE(0x21, 0x21) AM_DEVREAD("i8272", upd765_status_r)
	AM_RANGE(0x24, 0x27) AM_DEVREADWRITE("z80sio_0", z80sio_ba_cd_r, z80sio_ba_cd_w)
	AM_RANGE(0x28, 0x2b) AM_DEVREADWRITE("z80sio_1", z80sio_ba_cd_r, z80sio_ba_cd_w)
	AM_RANGE(0x2c, 0x2f) AM_DEVREADWRITE("z80ctc_1", z80ctc_r, z80ctc_w)
	AM_RANGE(0x3c, 0x3c) AM_DEVREADWRITE("z80dma", z80dma_r, z80dma_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(p8000_16_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x00000, 0x03fff) AM_ROM
	AM_RANGE(0x04000, 0x07fff) AM_RAM
	AM_RANGE(0x08000, 0xfffff) AM_RAM
ADDRESS_MAP_END
// clang-format on

/* ----- machine configurations ----- */

// clang-format off
MCONFIG_START(p8000_common_config)
	MCONFIG_INCLUDE(blank_screen_640x480)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(15)
	MCONFIG_GFXDECODE(p8000_gfxdecode)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("beep", SOUND_BEEP, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)
MCONFIG_END

MCONFIG_START(p8000_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, p8000_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, p8000_io)
	MCONFIG_DEVICE_CONFIG(p8000_daisy_chain)
	MCONFIG_INCLUDE(p8000_common_config)

	MCONFIG_DEVICE_ADD("z80dma", Z80DMA, 4000000)
	MCONFIG_DEVICE_CONFIG(p8000_dma_intf)
	MCONFIG_DEVICE_ADD("z80ctc_0", Z80CTC, 1229000)
	MCONFIG_DEVICE_CONFIG(p8000_ctc_intf)
	MCONFIG_DEVICE_ADD("z80ctc_1", Z80CTC, 1229000)
	MCONFIG_DEVICE_CONFIG(p8000_ctc_intf)
	MCONFIG_DEVICE_ADD("z80sio_0", Z80SIO, 9600)
	MCONFIG_DEVICE_CONFIG(p8000_sio_intf)
	MCONFIG_DEVICE_ADD("z80sio_1", Z80SIO, 9600)
	MCONFIG_DEVICE_CONFIG(p8000_sio_intf)
	MCONFIG_DEVICE_ADD("z80pio_0", Z80PIO, 1229000)
	MCONFIG_DEVICE_CONFIG(p8000_pio_intf)
	MCONFIG_DEVICE_ADD("z80pio_1", Z80PIO, 1229000)
	MCONFIG_DEVICE_CONFIG(p8000_pio_intf)
	MCONFIG_DEVICE_ADD("z80pio_2", Z80PIO, 1229000)
	MCONFIG_DEVICE_CONFIG(p8000_pio_intf)
	MCONFIG_DEVICE_ADD("i8272", I8272A, 0)
	MCONFIG_DEVICE_CONFIG(p8000_fdc_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", p8000_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", p8000_floppy_config)
MCONFIG_END

MCONFIG_START(p8000_16_machine_config)
	MCONFIG_CPU_ADD("maincpu", z8001_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, p8000_16_mem)
	MCONFIG_DEVICE_CONFIG(p8000_16_daisy_chain)
	MCONFIG_INCLUDE(p8000_common_config)

	MCONFIG_DEVICE_ADD("z80ctc_0", Z80CTC, 4000000)
	MCONFIG_DEVICE_CONFIG(p8000_16_ctc_intf)
	MCONFIG_DEVICE_ADD("z80ctc_1", Z80CTC, 4000000)
	MCONFIG_DEVICE_CONFIG(p8000_16_ctc_intf)
	MCONFIG_DEVICE_ADD("z80sio_0", Z80SIO, 9600)
	MCONFIG_DEVICE_CONFIG(p8000_16_sio_intf)
	MCONFIG_DEVICE_ADD("z80sio_1", Z80SIO, 9600)
	MCONFIG_DEVICE_CONFIG(p8000_16_sio_intf)
	MCONFIG_DEVICE_ADD("z80pio_0", Z80PIO, 4000000)
	MCONFIG_DEVICE_CONFIG(p8000_16_pio_intf)
	MCONFIG_DEVICE_ADD("z80pio_1", Z80PIO, 4000000)
	MCONFIG_DEVICE_CONFIG(p8000_16_pio_intf)
	MCONFIG_DEVICE_ADD("z80pio_2", Z80PIO, 4000000)
	MCONFIG_DEVICE_CONFIG(p8000_16_pio_intf)
MCONFIG_END
// clang-format on

/* ----- ROM sets: no hash of these files is known here ----- */

#define P8000_CHARGEN \
	ROM_REGION(0x1000, "chargen", 0) \
	ROM_LOAD("p8t_zs", 0x0000, 0x0800, "") \
	ROM_LOAD("p8tdzs.2", 0x0800, 0x0800, "")

ROM_START(p8000)
	ROM_REGION(0x2000, "maincpu", 0)
	ROM_LOAD("mon8_1_3.1", 0x0000, 0x1000, "")
	ROM_LOAD("mon8_2_3.1", 0x1000, 0x1000, "")
	P8000_CHARGEN
ROM_END

ROM_START(p8000_16)
	ROM_REGION16_BE(0x4000, "maincpu", 0)
	ROM_LOAD16_BYTE("mon16_1h_3.1_udos", 0x0000, 0x1000, "")
	ROM_LOAD16_BYTE("mon16_1l_3.1_udos", 0x0001, 0x1000, "")
	ROM_LOAD16_BYTE("mon16_2h_3.1_udos", 0x2000, 0x1000, "")
	ROM_LOAD16_BYTE("mon16_2l_3.1_udos", 0x2001, 0x1000, "")
	P8000_CHARGEN
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_p8000;
// The parent "0" marks a set that is no clone. The two nulls after the machine configuration stand
// where a driver's input ports and init function go; this board has neither.
const game_driver driver_p8000 = { "src/drux/drivers/p8000.cpp", "0", "p8000", "P8000 (8bit Board)", "1989",
	                               "EAW electronic Treptow", p8000_machine_config, nullptr, nullptr, ROM_NAME(p8000),
	                               nullptr, GAME_NOT_WORKING };
// A const object at namespace scope has internal linkage in C++. Declaring it extern first gives
// the definition below external linkage, so other source files can refer to the driver.
extern const game_driver driver_p8000_16;
// A clone of p8000, with its own machine configuration and ROM set. Device tags such as z80ctc_0
// occur in both configurations without clashing, since a machine is built from one of them.
const game_driver driver_p8000_16 = { "src/drux/drivers/p8000.cpp", "p8000", "p8000_16", "P8000 (16bit Board)",
	                                  "1989", "EAW electronic Treptow", p8000_16_machine_config, nullptr, nullptr,
	                                  ROM_NAME(p8000_16), nullptr, GAME_NOT_WORKING };
