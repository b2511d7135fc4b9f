// mc80.cpp - the MC-80.2x and MC-80.3x: Z80 computers whose peripheral
// chips are present but wired to nothing. The MC-80.2x shows 32 x 8
// characters from the video RAM at 0C00; the MC-80.3x a 512 x 256 bitmap
// set point by point through ports C0-CF, the row in the port's high byte.
//
//   mc8020: 0000-0BFF ROM, 0C00-0FFF video RAM, 2000-5FFF ROM, 6000-FFFF RAM;
//           I/O F0-F3 CTC, F4-F7 PIO
//   mc8030: 0000-3FFF ROM, 4000-FFFF RAM; I/O on the port's low byte:
//           8C write protect, C0-CF points, D4-D7 CTC, D8-DB PIO, E0-EF EPROM
//
// Its tests: tests/drux/drivers/test_mc80.cpp.
#include "drux/drivers/mc80.h"

#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80pio.h"
#include "emu/machine/z80sio.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

/* ----- MC-80.2x ----- */

int32_t mc8020_irq_ack(running_device *, int32_t) { return 0x00; }

void mc8020_machine_reset(running_machine *machine)
{
	// The tag must match the one the machine configuration gives its CPU.
	cpu_set_irq_ack_callback(machine_find_device(machine, "maincpu"), mc8020_irq_ack);
}

uint8_t mc8020_port_r(running_device *, uint32_t) { return 0x00; }

// ZC/TO2 clocks channels 0 and 1.
void mc8020_zc2_w(running_device *device, int level)
{
	// The level goes on unchanged, so the two channels see both edges and channel 2 can act as
	// their prescaler. With the 24576 Hz clock, channel 2 as a timer with prescaler 16 and
	// constant 96 reaches zero 24576 / 1536 = 16 times a second; channel 0 counting 16 of those
	// reaches zero once a second.
	z80ctc_trg0_w(device, level);
	z80ctc_trg1_w(device, level);
}

// Just the two port inputs have a handler. What the program sends to an output port goes nowhere,
// and the PIO raises no interrupt.
const z80pio_interface mc8020_pio_intf = { DEVCB_NULL, DEVCB_HANDLER(mc8020_port_r), DEVCB_NULL, DEVCB_NULL,
	                                       DEVCB_HANDLER(mc8020_port_r), DEVCB_NULL, DEVCB_NULL };
// The CTC is the one chip here wired to the CPU's interrupt line. Its third output loops back into
// its own triggers through mc8020_zc2_w; the other two outputs drive nothing.
const z80ctc_interface mc8020_ctc_intf = { 0, DEVCB_CPU_INPUT_LINE("maincpu", INPUT_LINE_IRQ0), DEVCB_NULL, DEVCB_NULL,
	                                       DEVCB_LINE(mc8020_zc2_w) };

/* ----- MC-80.3x ----- */

int32_t mc8030_irq_ack(running_device *, int32_t) { return 0x20; }

// As on the MC-80.2x, but the acknowledge byte is 0x20: in interrupt mode 2 the service address is
// fetched from offset 0x20 of the table, so I = 0x12 gives 0x1220.
void mc8030_machine_reset(running_machine *machine)
{
	cpu_set_irq_ack_callback(machine_find_device(machine, "maincpu"), mc8030_irq_ack);
}

// Serves ports A and B of both PIOs, which share one interface record; an input port reads as all
// bits high.
uint8_t mc8030_port_r(running_device *, uint32_t) { return 0xff; }

// The I/O space decodes only the port's low byte, but the points take its
// high byte too, so one handler serves the whole space.
uint8_t mc8030_io_r(address_space *space, offs_t offset)
{
	// The map has no global mask, so the offset is the full 16-bit port, and the Z80 puts a
	// register on its upper half. The ranges must be tested on the low byte alone: port 0x12D5 is
	// still CTC register 1.
	const uint8_t low = uint8_t(offset);
	// D4 and D8 are both multiples of four, so the two lowest bits are the register number inside
	// the chip: D4 gives 0, D7 gives 3.
	if (low >= 0xd4 && low <= 0xd7)
		return z80ctc_r(machine_find_device(space->machine, "asp_ctc"), low & 3);
	// The PIO's four registers follow directly after the CTC's, so DA becomes register 2.
	if (low >= 0xd8 && low <= 0xdb)
		return z80pio_cd_ba_r(machine_find_device(space->machine, "asp_pio"), low & 3);
	// This handler covers the whole I/O space, so the map's own value for unmapped ports never
	// comes into play and has to be returned here. The point ports C0-CF end up here too: they can
	// be written but not read back.
	return 0xff;
}

// The write side decodes the same CTC and PIO ranges as mc8030_io_r and adds the points. A range
// moved in one of the two functions has to move in the other.
void mc8030_io_w(address_space *space, offs_t offset, uint8_t data)
{
	// Just for choosing the chip; the points still need the untruncated offset.
	const uint8_t low = uint8_t(offset);
	// The whole port goes along because it holds the row and part of the column. Writing 0x10 to
	// port 0x50C9 addresses row 0x50 = 80 and, as port bit 3 is 1, column 256 + 16 = 272; port bit
	// 0 is 1, so the point is set. The same write to port 0x50C8 sets nothing.
	if (low >= 0xc0 && low <= 0xcf)
		mc8030_vis_w(space->machine, uint16_t(offset), data);
	else if (low >= 0xd4 && low <= 0xd7)
		z80ctc_w(machine_find_device(space->machine, "asp_ctc"), low & 3, data);
	else if (low >= 0xd8 && low <= 0xdb)
		z80pio_cd_ba_w(machine_find_device(space->machine, "asp_pio"), low & 3, data);
	// 8C (write protect) and E0-EF (EPROM programming) do nothing
}

// Used by both the zve_pio and the asp_pio, so a handler added here would answer for two chips.
const z80pio_interface mc8030_pio_intf = { DEVCB_NULL, DEVCB_HANDLER(mc8030_port_r), DEVCB_NULL, DEVCB_NULL,
	                                       DEVCB_HANDLER(mc8030_port_r), DEVCB_NULL, DEVCB_NULL };
// Shared by both CTCs. Unlike the MC-80.2x record it has neither an interrupt line nor a loop from
// channel 2 back to the triggers, so the channels count independently of each other.
const z80ctc_interface mc8030_ctc_intf = { 0, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
// The SIO gets an interface because its device entry names one, but all its callbacks are null.
const z80sio_interface mc8030_sio_intf = { nullptr, nullptr, nullptr, nullptr, nullptr, nullptr };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(mc8020_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0bff) AM_ROM
	AM_RANGE(0x0c00, 0x0fff) AM_RAM AM_BASE(&mc8020_video_ram)
	AM_RANGE(0x2000, 0x5fff) AM_ROM
	AM_RANGE(0x6000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(mc8020_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xf0, 0xf3) AM_DEVREADWRITE("z80ctc", z80ctc_r, z80ctc_w)
	AM_RANGE(0xf4, 0xf7) AM_DEVREADWRITE("z80pio", z80pio_cd_ba_r, z80pio_cd_ba_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(mc8030_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(mc8030_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(mc8030_io_r, mc8030_io_w)
ADDRESS_MAP_END
// clang-format on

/* ----- machine configurations ----- */

#define MC80_SCREEN(width, height)                                          \
	MCONFIG_SCREEN_ADD("screen", RASTER)                                    \
	MCONFIG_SCREEN_REFRESH_RATE(50)                                         \
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)     \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)                          \
	MCONFIG_SCREEN_SIZE(width, height)                                      \
	MCONFIG_SCREEN_VISIBLE_AREA(0, (width) - 1, 0, (height) - 1)            \
	MCONFIG_PALETTE_LENGTH(2)                                               \
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)

MCONFIG_START(mc8020_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2457600)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mc8020_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mc8020_io)
	MCONFIG_MACHINE_RESET(mc8020_machine_reset)

	MC80_SCREEN(192, 128)
	MCONFIG_VIDEO_UPDATE(mc8020_video_update)

	MCONFIG_DEVICE_ADD("z80pio", Z80PIO, 2457600)
	MCONFIG_DEVICE_CONFIG(mc8020_pio_intf)
	MCONFIG_DEVICE_ADD("z80ctc", Z80CTC, 24576)
	MCONFIG_DEVICE_CONFIG(mc8020_ctc_intf)
MCONFIG_END

MCONFIG_START(mc8030_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2457600)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mc8030_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mc8030_io)
	MCONFIG_MACHINE_RESET(mc8030_machine_reset)

	MC80_SCREEN(512, 256)
	MCONFIG_VIDEO_START(mc8030_video_start)
	MCONFIG_VIDEO_UPDATE(mc8030_video_update)

	MCONFIG_DEVICE_ADD("zve_pio", Z80PIO, 2457600)
	MCONFIG_DEVICE_CONFIG(mc8030_pio_intf)
	MCONFIG_DEVICE_ADD("asp_pio", Z80PIO, 2457600)
	MCONFIG_DEVICE_CONFIG(mc8030_pio_intf)
	MCONFIG_DEVICE_ADD("zve_ctc", Z80CTC, 2457600)
	MCONFIG_DEVICE_CONFIG(mc8030_ctc_intf)
	MCONFIG_DEVICE_ADD("asp_ctc", Z80CTC, 2457600)
	MCONFIG_DEVICE_CONFIG(mc8030_ctc_intf)
	MCONFIG_DEVICE_ADD("asp_sio", Z80SIO, 4800)
	MCONFIG_DEVICE_CONFIG(mc8030_sio_intf)
MCONFIG_END

#undef MC80_SCREEN

/* ----- ROM sets ----- */

ROM_START(mc8020)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_DEFAULT_BIOS("ver1")
	ROM_SYSTEM_BIOS(0, "ver1", "Version 1")
	ROMX_LOAD("s01.rom", 0x0000, 0x0400, CRC(0f1f1a4a), ROM_BIOS(1))
	ROMX_LOAD("s02.rom", 0x0400, 0x0400, CRC(8d7a9b60), ROM_BIOS(1))
	ROMX_LOAD("s03.rom", 0x0800, 0x0400, CRC(56c6a0c4), ROM_BIOS(1))
	ROMX_LOAD("mo01_v2.rom", 0x2000, 0x0400, CRC(a0b34b4c), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "ver2", "Version 2")
	ROMX_LOAD("s01.rom", 0x0000, 0x0400, CRC(0f1f1a4a), ROM_BIOS(2))
	ROMX_LOAD("s02_v2.rom", 0x0400, 0x0400, CRC(fb1cfa5b), ROM_BIOS(2))
	ROMX_LOAD("s03_v2.rom", 0x0800, 0x0400, CRC(29ab3c9b), ROM_BIOS(2))
	ROMX_LOAD("mo01.rom", 0x2000, 0x0400, CRC(46fbad6c), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "ver3", "Version 3")
	ROMX_LOAD("s01.rom", 0x0000, 0x0400, CRC(0f1f1a4a), ROM_BIOS(3))
	ROMX_LOAD("s02_v3.rom", 0x0400, 0x0400, CRC(9e3a81c0), ROM_BIOS(3))
	ROMX_LOAD("s03.rom", 0x0800, 0x0400, CRC(56c6a0c4), ROM_BIOS(3))
	ROMX_LOAD("mo01_v2.rom", 0x2000, 0x0400, CRC(a0b34b4c), ROM_BIOS(3))
	ROM_LOAD("mo03.rom", 0x2800, 0x0400, CRC(29685056))
	ROM_LOAD("mo04.rom", 0x2c00, 0x0400, CRC(fd315b73))
	ROM_LOAD("mo05.rom", 0x3000, 0x0400, CRC(453d6370))
	ROM_LOAD("mo06.rom", 0x3400, 0x0400, CRC(6357aba9))
	ROM_LOAD("mo07.rom", 0x3800, 0x0400, CRC(a1eb6021))
	ROM_LOAD("mo08.rom", 0x3c00, 0x0400, CRC(8221cc32))
	ROM_LOAD("mo09.rom", 0x4000, 0x0400, CRC(7ad5944d))
	ROM_LOAD("mo10.rom", 0x4400, 0x0400, CRC(11de8c76))
	ROM_LOAD("mo11.rom", 0x4800, 0x0400, CRC(370cc672))
	ROM_LOAD("mo12.rom", 0x4c00, 0x0400, CRC(a3838f2b))
	ROM_LOAD("mo13.rom", 0x5000, 0x0400, CRC(6a2bb5a3))
	ROM_LOAD("mo14.rom", 0x5400, 0x0400, CRC(2f0b3b3a))
	ROM_LOAD("mo15.rom", 0x5800, 0x0400, CRC(3b4d5c7e))
	ROM_LOAD("mo16.rom", 0x5c00, 0x0400, CRC(8d8e2b4f))
ROM_END

ROM_START(mc8030)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("zve_1.rom", 0x0000, 0x0800, CRC(31ec0159))
	ROM_LOAD("zve_2.rom", 0x0800, 0x0800, CRC(5104983d))
	ROM_LOAD("zve_3.rom", 0x1000, 0x0800, CRC(4bcfd727))
	ROM_LOAD("zve_4.rom", 0x1800, 0x0800, CRC(f949ae43))
	ROM_LOAD("spe_1.rom", 0x2000, 0x0400, CRC(826f609c))
	ROM_LOAD("spe_2.rom", 0x2400, 0x0400, CRC(98320040))
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_mc8020;
// A const object at namespace scope is private to its source file in C++ unless an extern
// declaration comes first; without these lines the records could not be linked to from elsewhere.
extern const game_driver driver_mc8030;
// The parent "0" means that this system has none. The two null pointers before the ROM set stand
// where other records name their input ports and driver initialisation: this machine has neither.
const game_driver driver_mc8020 = { "src/drux/drivers/mc80.cpp", "0", "mc8020", "MC-80.21/22", "198?",
	                                "VEB Elektronik Gera", mc8020_machine_config, nullptr, nullptr, ROM_NAME(mc8020),
	                                nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
// Its parent is given by name, which must stay equal to the short name in the record above. The
// two systems still have separate machine configurations, memory maps and ROM sets, so a change to
// one does not carry over to the other.
const game_driver driver_mc8030 = { "src/drux/drivers/mc80.cpp", "mc8020", "mc8030", "MC-80.30/31", "198?",
	                                "VEB Elektronik Gera", mc8030_machine_config, nullptr, nullptr, ROM_NAME(mc8030),
	                                nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
