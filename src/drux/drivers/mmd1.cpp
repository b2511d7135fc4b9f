// mmd1.cpp - the E&L Instruments MMD-1 and MMD-2 trainers. The MMD-1 is an
// 8080 with its KEX monitor, 512 bytes of RAM, three ports of eight LEDs
// and a keypad; the MMD-2 is begun: its memory map only.
//
//   MMD-1: 000-0FF ROM, 100-1FF ROM (empty), 200-3FF RAM
//          I/O (mask 7): 0 keypad (read), 0-2 LEDs "p<port>_<bit>", lit for a 0 bit
//   MMD-2: 0000-0FFF RAM, D800-E7FF ROM, E800-F7FF RAM, FC00-FCFF RAM
//
// Its files:
//   tests  tests/drux/drivers/test_trainers.cpp
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"

#include <cstdio>

namespace {

// The number of the lowest clear bit, or -1 when all eight are set.
int lowest_clear_bit(uint32_t value)
{
	for (int n = 0; n < 8; n++)
		if (!(value & (1u << n)))
			return n;
	return -1;
}

uint8_t mmd1_keyboard_r(address_space *space, offs_t)
{
	const int digit = lowest_clear_bit(input_port_read(space->machine, "LINE1"));
	if (digit >= 0)
		return uint8_t(digit);
	const int command = lowest_clear_bit(input_port_read(space->machine, "LINE2"));
	return command >= 0 ? uint8_t(8 + command) : 0xff;
}

int mmd1_port_data[3];   // as last shown, -1 before the first write

// Only a change reaches the outputs.
void mmd1_leds(int port, uint8_t data)
{
	if (mmd1_port_data[port] == data)
		return;
	mmd1_port_data[port] = data;
	for (int bit = 0; bit < 8; bit++)
	{
		char name[8];
		std::snprintf(name, sizeof(name), "p%d_%d", port, bit);
		output_store_value(name, (data >> bit) & 1 ? 0 : 1);
	}
}

void mmd1_machine_start(running_machine *)
{
	for (int &data : mmd1_port_data)
		data = -1;
}

void mmd1_port0_w(address_space *, offs_t, uint8_t data) { mmd1_leds(0, data); }
void mmd1_port1_w(address_space *, offs_t, uint8_t data) { mmd1_leds(1, data); }
void mmd1_port2_w(address_space *, offs_t, uint8_t data) { mmd1_leds(2, data); }

} // anonymous namespace

#define KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
static ADDRESS_MAP_START(mmd1_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x00ff) AM_ROM
	AM_RANGE(0x0100, 0x01ff) AM_ROM
	AM_RANGE(0x0200, 0x03ff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(mmd1_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0x07)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x00) AM_READWRITE(mmd1_keyboard_r, mmd1_port0_w)
	AM_RANGE(0x01, 0x01) AM_WRITE(mmd1_port1_w)
	AM_RANGE(0x02, 0x02) AM_WRITE(mmd1_port2_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(mmd2_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_RAM
	AM_RANGE(0xd800, 0xe7ff) AM_ROM
	AM_RANGE(0xe800, 0xf7ff) AM_RAM
	AM_RANGE(0xfc00, 0xfcff) AM_RAM
ADDRESS_MAP_END

INPUT_PORTS_START(mmd1)
	PORT_START("LINE1")
	KEY(0x01, "0", 0) KEY(0x02, "1", 1) KEY(0x04, "2", 2) KEY(0x08, "3", 3)
	KEY(0x10, "4", 4) KEY(0x20, "5", 5) KEY(0x40, "6", 6) KEY(0x80, "7", 7)
	PORT_START("LINE2")
	KEY(0x01, "S", S) PORT_BIT(0x02, 0x02, UNUSED) KEY(0x04, "C", C) KEY(0x08, "G", G)
	KEY(0x10, "H", H) KEY(0x20, "L", L) KEY(0x40, "A", A) KEY(0x80, "B", B)
	PORT_START("LINE3")
	KEY(0x01, "R", R)
INPUT_PORTS_END
// clang-format on

#undef KEY

#define MMD1_LED(port, bit, x) \
	"\t\t<bezel name=\"p" #port "_" #bit "\" element=\"led\"><bounds x=\"" #x "\" y=\"" #port "0\" width=\"6\" height=\"6\" /></bezel>\n"
#define MMD1_ROW(port) \
	MMD1_LED(port, 7, 0) MMD1_LED(port, 6, 10) MMD1_LED(port, 5, 20) MMD1_LED(port, 4, 30) \
	MMD1_LED(port, 3, 40) MMD1_LED(port, 2, 50) MMD1_LED(port, 1, 60) MMD1_LED(port, 0, 70)

static const char mmd1_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"led\" defstate=\"0\">\n"
	"\t\t<disk state=\"1\"><color red=\"0.75\" green=\"0.0\" blue=\"0.0\" /></disk>\n"
	"\t\t<disk state=\"0\"><color red=\"0.2\" green=\"0.0\" blue=\"0.0\" /></disk>\n"
	"\t</element>\n"
	"\t<view name=\"Default Layout\">\n"
	MMD1_ROW(0) MMD1_ROW(1) MMD1_ROW(2)
	"\t</view>\n"
	"</voxalayout>\n";

#undef MMD1_ROW
#undef MMD1_LED

MCONFIG_START(mmd1_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 750000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mmd1_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mmd1_io)
	MCONFIG_MACHINE_START(mmd1_machine_start)
	MCONFIG_DEFAULT_LAYOUT(mmd1_layout)
MCONFIG_END

MCONFIG_START(mmd2_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 750000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mmd2_mem)
MCONFIG_END

ROM_START(mmd1)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("kex.ic15", 0x0000, 0x0100, "")
ROM_END

ROM_START(mmd2)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("mmd2330.bin", 0xd800, 0x0800, "")
	ROM_LOAD("mmd2340.bin", 0xe000, 0x0800, "")
	ROM_LOAD("mmd2350.bin", 0xe800, 0x0800, "")
	ROM_LOAD("mmd2360.bin", 0xf000, 0x0800, "")
ROM_END

extern const game_driver driver_mmd1;
const game_driver driver_mmd1 = { "src/drux/drivers/mmd1.cpp", "0", "mmd1", "MMD-1", "1976", "E&L Instruments, Inc.",
	                              mmd1_machine_config, INPUT_PORTS_NAME(mmd1), nullptr, ROM_NAME(mmd1), nullptr,
	                              GAME_NO_SOUND };
extern const game_driver driver_mmd2;
const game_driver driver_mmd2 = { "src/drux/drivers/mmd1.cpp", "mmd1", "mmd2", "MMD-2", "1976", "E&L Instruments, Inc.",
	                              mmd2_machine_config, nullptr, nullptr, ROM_NAME(mmd2), nullptr,
	                              GAME_NOT_WORKING | GAME_NO_SOUND };
