// mephisto.cpp - the Hegener + Glaser Mephisto chess computers: a 65C02
// with a four-digit display, six status LEDs and a 16-key keypad. Bit 7 of
// each LED latch line is one output; line 7 gates the display, line 6 the
// beeper (sounded by the 600 Hz interrupt tick) and line 7 also chooses
// which half of the keypad the key reads see.
#include "mephisto.h"

#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/beep.h"
#include "emu/timer.h"

#include <cstdio>

namespace {

// Bit n holds data bit 7 of the last write to line n. The key reads use bit 7 and the timer tick
// uses bit 6.
uint8_t led_status;          // one bit per LED latch line
uint8_t lcd_enable;          // 0: display writes shown, 0xFF: ignored
uint8_t lcd_shift_counter;   // digit written next

// The names "digit0"-"digit3" and "led0"-"led5" must match the bezel names in the layout.
mephisto_output digits[4], leds[6];
// Indexed by keypad half, then key. Filled once at machine start, so a key read needs no search by
// tag.
const input_port_config *key_ports[2][8];   // "KEY1_n", "KEY2_n"

// The digits arrive one per write, from digit 3, the rightmost in the layout, down to digit 0.
// After a reset four writes fill 3, 2, 1, 0 and the fifth starts again at 3.
void mephisto_write_lcd(address_space *, offs_t, uint8_t data)
{
	if (lcd_enable == 0)
		mephisto_output_set(digits[lcd_shift_counter], data);
	// Steps even when the display is gated off, so the position keeps pace with the program's
	// writes. The mask turns 0 - 1 into 3.
	lcd_shift_counter = (lcd_shift_counter - 1) & 3;
}

// Returns one key in bit 7, with the other bits forced to 1: 0xff when it is up, 0x7f when it is
// down.
uint8_t mephisto_read_keys(address_space *, offs_t offset)
{
	const int half = (led_status & 0x80) ? 1 : 0;
	const uint32_t data = input_port_read_direct(key_ports[half][offset & 7]);
	logerror("Keyboard Port = KEY%d_%d Data = %d\n  ", half + 1, int(offset & 7), int(data & 0xff));
	return uint8_t(data | 0x7f);
}

void mephisto_write_led(address_space *, offs_t offset, uint8_t data)
{
	const uint8_t bit = uint8_t(1u << (offset & 7));
	// Changes one bit and keeps the other seven, as the lines are written separately.
	led_status = (data & 0x80) ? uint8_t(led_status | bit) : uint8_t(led_status & ~bit);
	if (offset <= 5)
		mephisto_output_set(leds[offset], (data & 0x80) ? 1 : 0);
	else if (offset == 7)
		lcd_enable = (data & 0x80) ? 0 : 0xff;
	logerror("LEDs  Offset = %d Data = %d\n", int(offset), data & 0x80);
}

// Reports all bits high whatever the address, so the program sees the same board state at each
// read.
uint8_t mephisto_read_board(address_space *, offs_t)
{
	return 0xff;
}

// At 600 ticks a second and a 4915200 Hz clock, there are 8192 clocks between two interrupts.
TIMER_CALLBACK(update_nmi)
{
	beep_set_state(machine_find_device(machine, "beep"), (led_status & 0x40) ? 1 : 0);
	// The 6502 takes an NMI on the edge, so the line is pulsed; held down, it would interrupt once
	// and then no more.
	cpu_queue_input_line(machine->firstcpu, NMI_LINE, PULSE_LINE);
}

// Work done once per machine: naming the outputs, finding the key ports and arming the tick. None
// of it belongs in the reset function, where a second reset would arm a second timer and double
// the interrupt rate.
void machine_start_mephisto(running_machine *machine)
{
	lcd_shift_counter = 3;
	// An initialised output counts as unknown, so its first write is passed on even when the value
	// is 0.
	for (int i = 0; i < 4; i++)
		mephisto_output_init(digits[i], "digit", i);
	for (int i = 0; i < 6; i++)
		mephisto_output_init(leds[i], "led", i);
	for (int half = 0; half < 2; half++)
		for (int k = 0; k < 8; k++)
		{
			// "KEY2_7" with its terminator takes seven of the eight bytes.
			char tag[8];
			std::snprintf(tag, sizeof(tag), "KEY%d_%d", half + 1, k);
			key_ports[half][k] = input_port_by_tag(machine, tag);
		}
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 600), nullptr, 0, update_nmi, __FILE__,
	                  __LINE__, "update_nmi");
}

// Puts the digit position back so that the restarted program's first write lands in digit 3 again,
// wherever the last sequence stopped.
void machine_reset_mephisto(running_machine *)
{
	lcd_shift_counter = 3;
}

// All four drivers name this function in their records; it sets the same first digit as start and
// reset do.
void driver_init_mephisto(running_machine *)
{
	lcd_shift_counter = 3;
}

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(mephisto_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_RAM
	AM_RANGE(0x2000, 0x2000) AM_WRITE(mephisto_write_lcd)
	AM_RANGE(0x2c00, 0x2c07) AM_READ(mephisto_read_keys)
	AM_RANGE(0x3400, 0x3407) AM_WRITE(mephisto_write_led)
	AM_RANGE(0x2400, 0x2407) AM_RAM
	AM_RANGE(0x2800, 0x2800) AM_RAM
	AM_RANGE(0x3800, 0x3800) AM_RAM
	AM_RANGE(0x3000, 0x3000) AM_READ(mephisto_read_board)
	AM_RANGE(0x4000, 0x7fff) AM_ROM
	AM_RANGE(0x8000, 0xffff) AM_ROM
ADDRESS_MAP_END

// The first entry of an overlap wins: 3000-3007 reads the keys.
static ADDRESS_MAP_START(rebel5_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_RAM
	AM_RANGE(0x5000, 0x5000) AM_WRITE(mephisto_write_lcd)
	AM_RANGE(0x3000, 0x3007) AM_READ(mephisto_read_keys)
	AM_RANGE(0x2000, 0x2007) AM_WRITE(mephisto_write_led)
	AM_RANGE(0x3000, 0x4000) AM_READ(mephisto_read_board)
	AM_RANGE(0x6000, 0x6000) AM_RAM
	AM_RANGE(0x7000, 0x7000) AM_RAM
	AM_RANGE(0x8000, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define MEPHISTO_KEY(tag, name, codes) \
	PORT_START(tag) \
	PORT_BIT(0x80, 0x80, KEYBOARD) PORT_NAME(name) codes
#define KC(item) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(mephisto)
	MEPHISTO_KEY("KEY1_0", "CLEAR", KC(F1))
	MEPHISTO_KEY("KEY1_1", "POS", KC(F2))
	MEPHISTO_KEY("KEY1_2", "MEM", KC(F3))
	MEPHISTO_KEY("KEY1_3", "INFO", KC(F4))
	MEPHISTO_KEY("KEY1_4", "LEV", KC(F5))
	MEPHISTO_KEY("KEY1_5", "ENT", KC(ENTER))
	MEPHISTO_KEY("KEY1_6", "0", KC(0))
	MEPHISTO_KEY("KEY1_7", "9", KC(9))
	MEPHISTO_KEY("KEY2_0", "E 5", KC(E) KC(5))
	MEPHISTO_KEY("KEY2_1", "F 6", KC(F) KC(6))
	MEPHISTO_KEY("KEY2_2", "G 7", KC(G) KC(7))
	MEPHISTO_KEY("KEY2_3", "A 1", KC(A) KC(1))
	MEPHISTO_KEY("KEY2_4", "H 8", KC(H) KC(8))
	MEPHISTO_KEY("KEY2_5", "B 2", KC(B) KC(2))
	MEPHISTO_KEY("KEY2_6", "C 3", KC(C) KC(3))
	MEPHISTO_KEY("KEY2_7", "D 4", KC(D) KC(4))
INPUT_PORTS_END
// clang-format on

#undef KC
#undef MEPHISTO_KEY

/* ----- layout ----- */

#define MEPHISTO_LED(n, x) \
	"\t\t<bezel name=\"led" #n "\" element=\"led\"><bounds x=\"" #x "\" y=\"390\" width=\"15\" height=\"15\" /></bezel>\n"

static const char mephisto_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	MEPHISTO_LAYOUT_ELEMENTS
	"\t<view name=\"Simple LCD/LEDs\">\n"
	MEPHISTO_LAYOUT_DIGITS
	MEPHISTO_LED(5, 51) MEPHISTO_LED(4, 102) MEPHISTO_LED(3, 155) MEPHISTO_LED(2, 205) MEPHISTO_LED(0, 256)
	MEPHISTO_LED(1, 308)
	"\t</view>\n"
	"</voxalayout>\n";

#undef MEPHISTO_LED

/* ----- machine configurations ----- */

#define MEPHISTO_CONFIG(map) \
	MCONFIG_CPU_ADD("maincpu", m65c02_get_info, 4915200) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60) \
	MCONFIG_MACHINE_START(machine_start_mephisto) \
	MCONFIG_MACHINE_RESET(machine_reset_mephisto) \
	MCONFIG_DEFAULT_LAYOUT(mephisto_layout) \
	MCONFIG_SPEAKER_STANDARD_MONO("mono") \
	MCONFIG_SOUND_ADD("beep", SOUND_BEEP, 0) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)

// Used by mm4, mm5 and mm50. The configuration after it, for rebel5, differs in nothing but the
// address map, so a change in the shared macro reaches all four machines.
MCONFIG_START(mephisto_machine_config)
	MEPHISTO_CONFIG(mephisto_mem)
MCONFIG_END

MCONFIG_START(rebel5_machine_config)
	MEPHISTO_CONFIG(rebel5_mem)
MCONFIG_END

#undef MEPHISTO_CONFIG

/* ----- ROM sets ----- */

ROM_START(mm4)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("mephisto4.rom", 0x8000, 0x8000, CRC(f68a4124))
	ROM_SYSTEM_BIOS(0, "none", "No Opening Library")
	ROM_SYSTEM_BIOS(1, "hg440", "HG440 Opening Library")
	ROMX_LOAD("hg440.rom", 0x4000, 0x4000, CRC(81ffcdfd), ROM_BIOS(2))
ROM_END

#define MEPHISTO_HG550 \
	ROM_SYSTEM_BIOS(0, "none", "No Opening Library") \
	ROM_SYSTEM_BIOS(1, "hg550", "HG550 Opening Library") \
	ROMX_LOAD("hg550.rom", 0x4000, 0x4000, CRC(0359f13d), ROM_BIOS(2))

ROM_START(mm5)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("mephisto5.rom", 0x8000, 0x8000, CRC(89c3d9d2))
	MEPHISTO_HG550
ROM_END

ROM_START(mm50)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("mm50.rom", 0x8000, 0x8000, CRC(fcfa7e6e))
	MEPHISTO_HG550
ROM_END

ROM_START(rebel5)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("rebel5.rom", 0x8000, 0x8000, CRC(8d02e1ef))
ROM_END

#undef MEPHISTO_HG550

/* ----- system drivers ----- */

#define MEPHISTO_DRIVER(name, parent, description, year, config) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/mephisto.cpp", parent, #name, description, year, \
		                                "Hegener & Glaser", config, INPUT_PORTS_NAME(mephisto), \
		                                driver_init_mephisto, ROM_NAME(name), nullptr, 0 };

MEPHISTO_DRIVER(mm4, "0", "Mephisto 4 Schach Computer", "1987", mephisto_machine_config)
MEPHISTO_DRIVER(mm5, "0", "Mephisto 5.1 Schach Computer", "1990", mephisto_machine_config)
MEPHISTO_DRIVER(mm50, "mm5", "Mephisto 5.0 Schach Computer", "1990", mephisto_machine_config)
MEPHISTO_DRIVER(rebel5, "0", "Mephisto Rebel 5 Schach Computer", "1986", rebel5_machine_config)
