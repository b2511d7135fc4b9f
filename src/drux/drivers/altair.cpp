// altair.cpp - the MITS Altair 8800bt: an 8080 with RAM up to 0xFCFF, the
// turnkey monitor at 0xFD00 and the disk boot ROM at 0xFF00, and two serial
// port pairs on the terminal: each receive side is a one-character latch
// that the terminal's keyboard fills, each transmit side prints.
//
//   0000-FCFF  RAM    FD00-FDFF  monitor ROM    FF00-FFFF  disk boot ROM
//   I/O: 00 key status, 01 data, 10 status/command, 11 data
//
// Its files:
//   tests  tests/drux/drivers/test_altair.cpp
#include "drux/devices/snapquik.h"
#include "drux/machine/terminal.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

// The character waiting, 0 when none.
uint8_t term_data;

uint8_t sio_key_status_r(address_space *, offs_t) { return term_data != 0 ? 0x40 : 0x01; }
uint8_t sio_status_r(address_space *, offs_t) { return term_data != 0 ? 0x01 : 0x02; }

uint8_t sio_data_r(address_space *, offs_t)
{
	const uint8_t data = term_data;
	term_data = 0;
	return data;
}

void sio_data_w(address_space *space, offs_t, uint8_t data)
{
	terminal_write(machine_find_device(space->machine, TERMINAL_TAG), 0, data);
}

void sio_command_w(address_space *, offs_t, uint8_t) {}

void altair_kbd_put(running_device *, uint32_t, uint8_t data) { term_data = data; }

void altair_machine_reset(running_machine *machine)
{
	cpu_write_register(machine_find_device(machine, "maincpu"), CPUINFO_REGISTER + I8085_PC, 0xfd00);
	term_data = 0;
}

// A raw memory image from address 0, at most up to the monitor.
int altair_quickload(running_device *image, const char *, int file_size)
{
	constexpr uint32_t RAM_END = 0xfcff;
	if (file_size < 0 || uint32_t(file_size) > RAM_END)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the file is longer than the RAM below the monitor");
		return 1;
	}
	address_space *program = device_get_space(machine_find_device(image->machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
	uint8_t *ram = static_cast<uint8_t *>(memory_get_write_ptr(program, 0));
	if (ram == nullptr || image_file_read(image, ram, uint32_t(file_size)) != uint32_t(file_size))
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the file cannot be read");
		return 1;
	}
	return 0;
}

const terminal_interface altair_terminal_intf = { DEVCB_HANDLER(altair_kbd_put) };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(altair_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xfcff) AM_RAM
	AM_RANGE(0xfd00, 0xfdff) AM_ROM
	AM_RANGE(0xff00, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(altair_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x00) AM_READ(sio_key_status_r)
	AM_RANGE(0x01, 0x01) AM_READWRITE(sio_data_r, sio_data_w)
	AM_RANGE(0x10, 0x10) AM_READWRITE(sio_status_r, sio_command_w)
	AM_RANGE(0x11, 0x11) AM_READWRITE(sio_data_r, sio_data_w)
ADDRESS_MAP_END

INPUT_PORTS_START(altair)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(altair_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, altair_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, altair_io)
	MCONFIG_MACHINE_RESET(altair_machine_reset)

	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, altair_terminal_intf)
	MCONFIG_QUICKLOAD_ADD("quickload", altair_quickload, "bin", 0)
MCONFIG_END

ROM_START(al8800bt)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("turnmon.bin", 0xfd00, 0x0100, CRC(5c629294))
	ROM_LOAD("88dskrom.bin", 0xff00, 0x0100, CRC(7c5232f3))
ROM_END

extern const game_driver driver_al8800bt;
const game_driver driver_al8800bt = { "src/drux/drivers/altair.cpp", "0", "al8800bt", "Altair 8800bt", "1975", "MITS",
	                                  altair_machine_config, INPUT_PORTS_NAME(altair), nullptr, ROM_NAME(al8800bt),
	                                  nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
