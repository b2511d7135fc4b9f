// mk1.cpp - the Chess Champion MK I: an F8 at 1 MHz with an F3853 for its
// interrupts and timer, four seven-segment digits with a dot LED each, and
// a 4 x 4 key matrix on the same two ports.
//
// Port 1 bits 0-3 select digits (0 selects); every write to either port
// latches port 0, its bits reordered into segment order, into each selected
// digit. The matrix reads back through port 0: a row bit driven high returns
// that row's keys in bits 4-7, a column bit driven high returns in bits 0-3
// the rows with a key down in that column. Every 1/30 s the latched digits
// are shown and cleared, so a digit stays lit only while it is refreshed.
//
//   program  0000-07FF ROM   1800-18FF RAM
//   I/O      00-01 the ports   0C-0F "f3853"
#include "drux/drivers/ledlayout.h"

#include "emu/cpu/f8/f8.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/f3853.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/timer.h"

namespace {

uint8_t mk1_f8[2];        // the last byte written to ports 0 and 1
uint8_t mk1_digits[4];    // segment pattern latched per digit since the last update

// Port 0 in segment order: bit 0 the LED, bits 1-7 the segments a-g.
uint8_t segment_order(uint8_t v)
{
	return uint8_t((v & 0x01) | ((v >> 6) & 0x02) | ((v >> 4) & 0x04) | ((v >> 2) & 0x08) | (v & 0x10) |
	               ((v << 2) & 0x20) | ((v << 5) & 0x40) | ((v << 5) & 0x80));
}

uint8_t mk1_f8_r(address_space *space, offs_t offset)
{
	if (offset & 1)
		return mk1_f8[1];
	static const char *const lines[4] = { "LINE1", "LINE2", "LINE3", "LINE4" };
	uint8_t line[4];
	for (int n = 0; n < 4; n++)
		line[n] = uint8_t(input_port_read(space->machine, lines[n]));
	uint8_t v = mk1_f8[0];
	for (int n = 0; n < 4; n++)
		if (v & (1 << n))
			v |= line[n];
	for (int m = 0x10; m <= 0x80; m <<= 1)
		if (v & m)
			for (int n = 0; n < 4; n++)
				if (line[n] & m)
					v |= uint8_t(1 << n);
	return v;
}

void mk1_f8_w(address_space *, offs_t offset, uint8_t data)
{
	mk1_f8[offset & 1] = data;
	const uint8_t pattern = segment_order(mk1_f8[0]);
	for (int k = 0; k < 4; k++)
		if (!(mk1_f8[1] & (1 << k)))
			mk1_digits[k] = pattern;
}

void mk1_update_leds(running_machine *, void *, int32_t)
{
	for (int k = 0; k < 4; k++)
	{
		output_store_indexed_value("digit", k, mk1_digits[k] >> 1);
		output_store_indexed_value("led", k, mk1_digits[k] & 1);
		mk1_digits[k] = 0;
	}
}

void mk1_interrupt(running_device *device, uint16_t vector, int state)
{
	running_device *cpu = device->machine->firstcpu;
	cpu_configure_line_vector(cpu, 0, vector);
	cpu_queue_input_line(cpu, 0, state ? ASSERT_LINE : CLEAR_LINE);
}

void mk1_machine_start(running_machine *machine)
{
	timer_alloc_armed(machine, attotime_make(0, 33333333333333333LL), nullptr, 0, mk1_update_leds, __FILE__, __LINE__,
	                  "mk1_update_leds");
}

const f3853_interface mk1_f3853_interface = { mk1_interrupt };

} // namespace

// clang-format off
static ADDRESS_MAP_START(mk1_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x1800, 0x18ff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(mk1_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0x01) AM_READWRITE(mk1_f8_r, mk1_f8_w)
	AM_RANGE(0x0c, 0x0f) AM_DEVREADWRITE("f3853", f3853_r, f3853_w)
ADDRESS_MAP_END
// clang-format on

#define KEY(mask, name, item) PORT_BIT(mask, 0x00, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(mk1)
	PORT_START("LINE1")
	KEY(0x80, "White A    King", A) KEY(0x40, "White B    Queen", B)
	KEY(0x20, "White C    Bishop", C) KEY(0x10, "White D    PLAY", D)
	PORT_START("LINE2")
	KEY(0x80, "White E    Knight", E) KEY(0x40, "White F    Castle", F)
	KEY(0x20, "White G    Pawn", G) KEY(0x10, "White H    md", H)
	PORT_START("LINE3")
	KEY(0x80, "Black 1    King", 1) KEY(0x40, "Black 2    Queen", 2)
	KEY(0x20, "Black 3    Bishop", 3) KEY(0x10, "Black 4    fp", 4)
	PORT_START("LINE4")
	KEY(0x80, "Black 5    Knight", 5) KEY(0x40, "Black 6    Castle", 6)
	KEY(0x20, "Black 7    Pawn", 7) KEY(0x10, "Black 8    ep", 8)
	PORT_START("RESET")
	PORT_DIPNAME(0x01, 0x01, "Switch")
	PORT_DIPSETTING(0x00, "L")
	PORT_DIPSETTING(0x01, "S")
INPUT_PORTS_END
// clang-format on

#undef KEY

#define MK1_DIGIT(n, x, y) \
	"\t\t<bezel name=\"digit" #n "\" element=\"digit\"><bounds x=\"" #x "\" y=\"" #y "\" width=\"26\" height=\"35\" /></bezel>\n"
#define MK1_LED(n, x, y) \
	"\t\t<bezel name=\"led" #n "\" element=\"led\"><bounds x=\"" #x "\" y=\"" #y "\" width=\"4\" height=\"3\" /></bezel>\n"

static const char mk1_layout[] =
	LED_LAYOUT_OPEN_DIGIT
	"\t<element name=\"led\" defstate=\"0\">\n"
	"\t\t<disk state=\"1\"><color red=\"0.75\" green=\"0.0\" blue=\"0.0\" /></disk>\n"
	"\t</element>\n"
	"\t<view name=\"Simple LEDs\">\n"
	MK1_DIGIT(0, 0, 1) MK1_DIGIT(1, 37, 0) MK1_DIGIT(2, 75, 0) MK1_DIGIT(3, 111, 0)
	MK1_LED(0, 24, 33) MK1_LED(1, 61, 32) MK1_LED(2, 99, 32) MK1_LED(3, 135, 32)
	"\t</view>\n"
	"</voxalayout>\n";

#undef MK1_LED
#undef MK1_DIGIT

MCONFIG_START(mk1_machine_config)
	MCONFIG_CPU_ADD("maincpu", f8_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mk1_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mk1_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)
	MCONFIG_MACHINE_START(mk1_machine_start)
	MCONFIG_DEVICE_ADD("f3853", F3853, 1000000)
	MCONFIG_DEVICE_CONFIG(mk1_f3853_interface)
	MCONFIG_DEFAULT_LAYOUT(mk1_layout)
MCONFIG_END

// clang-format off
ROM_START(mk1)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("82c210-1", 0x0000, 0x0800, CRC(278f7bf3) SHA1(b384c95ba691d52dfdddd35987a71e9746a46170))
ROM_END
// clang-format on

extern const game_driver driver_mk1;
const game_driver driver_mk1 = { "src/drux/drivers/mk1.cpp", "0", "mk1", "Chess Champion MK I", "1979",
	                             "Computer Electronic", mk1_machine_config, INPUT_PORTS_NAME(mk1), nullptr,
	                             ROM_NAME(mk1), nullptr, GAME_NO_SOUND };
