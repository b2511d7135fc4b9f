// junior.cpp - the Elektor Junior Computer: a 6502 at 1 MHz, 1 KB of RAM,
// a 6532 RIOT whose port B selects one of six seven-segment digits or one
// of three keypad rows and whose port A drives the segments or reads the
// row, and the 1 KB monitor ROM. Digits go dark 0.2 s after their last
// refresh.
//
// Its files:
//   tests  tests/drux/drivers/test_elektor.cpp (ROM of tests/support/bkerom.h)
//   bench  bench/hobby_bke.h
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/riot6532.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Runs the six-digit display and the keypad through the two ports of the RIOT. The write handlers
// latch port A or B and pass the current selection to junior_show, which stores the segments and
// restarts that digit's hold count; a 50 Hz timer counts the holds down and blanks the digits that
// have run out. Reading goes the other way: port A returns the keypad row that the latched port B
// selects, so the program must write B before it reads A. The latches and hold counts are globals
// shared by these functions.
const int JUNIOR_DIGITS = 6;
// A refresh sets the count to 10, ten ticks bring it to 0 and the eleventh blanks the digit, so it
// goes dark 0.20 to 0.22 s after the refresh.
const uint8_t JUNIOR_LED_HOLD = 10;   // ticks of the 50 Hz timer

uint8_t junior_port_a;
uint8_t junior_port_b;
uint8_t junior_led_time[JUNIOR_DIGITS];

// Port B bits 1-4 select: 0-2 a keypad row, 4-9 a digit.
int junior_select(uint8_t port_b)
{
	// Bit 0 and bits 5-7 are dropped: 0x08 gives 4, the first digit, and 0x12 gives 9, the last.
	return (port_b >> 1) & 0x0f;
}

void junior_show(int select)
{
	// With 0xff on port A nothing is stored and the hold is not renewed, so an earlier pattern
	// stays until the timer blanks it. The range check also keeps the index into junior_led_time
	// within 0-5.
	if (select >= 4 && select < 4 + JUNIOR_DIGITS && junior_port_a != 0xff)
	{
		// Segments are active low on the port and active high in the output, so bits 0-6 are
		// flipped while bit 7 passes through: 0x40 becomes 0x3f.
		output_store_indexed_value("digit", select - 4, junior_port_a ^ 0x7f);
		junior_led_time[select - 4] = JUNIOR_LED_HOLD;
	}
}

uint8_t junior_riot_a_r(running_device *device, uint32_t)
{
	// Keys read 0 when pressed, so the 0xff of the default case looks like a row with no key down.
	switch (junior_select(junior_port_b))
	{
	case 0:
		return uint8_t(input_port_read(device->machine, "LINE0"));
	case 1:
		return uint8_t(input_port_read(device->machine, "LINE1"));
	case 2:
		return uint8_t(input_port_read(device->machine, "LINE2"));
	default:
		return 0xff;
	}
}

uint8_t junior_riot_b_r(running_device *device, uint32_t)
{
	// Bit 7 follows bit 5 of the port B output, and the other bits read as 1.
	return (riot6532_portb_out_get(device) & 0x20) ? 0xff : 0x7f;
}

void junior_riot_a_w(running_device *, uint32_t, uint8_t data)
{
	// Latched before junior_show runs, because that function takes the pattern from junior_port_a
	// and not from an argument.
	junior_port_a = data;
	junior_show(junior_select(junior_port_b));
}

void junior_riot_b_w(running_device *, uint32_t, uint8_t data)
{
	// A new selection at once shows the pattern already on port A, so digit and segments may be
	// written in either order.
	junior_port_b = data;
	junior_show(junior_select(data));
}

void junior_riot_irq(running_device *device, int state)
{
	// The lookup depends on the CPU's tag in junior_machine_config.
	cpu_queue_input_line(machine_find_device(device->machine, "maincpu"), M6502_IRQ_LINE,
	                     state ? HOLD_LINE : CLEAR_LINE);
}

void junior_update_leds(running_machine *, void *, int32_t)
{
	for (int i = 0; i < JUNIOR_DIGITS; i++)
	{
		// The test for 0 comes before the decrement, which keeps the unsigned count from wrapping
		// to 255.
		if (junior_led_time[i] != 0)
			junior_led_time[i]--;
		else
			output_store_indexed_value("digit", i, 0);
	}
}

void junior_machine_start(running_machine *machine)
{
	state_register_entry(machine, "junior", nullptr, 0, "junior_port_a", &junior_port_a, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "junior", nullptr, 0, "junior_port_b", &junior_port_b, 1, 1, __FILE__, __LINE__);
	// One second divided by 50 makes the period 20 ms, the tick that JUNIOR_LED_HOLD counts in.
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 50), nullptr, 0, junior_update_leds,
	                  __FILE__, __LINE__, "junior_update_leds");
}

void junior_machine_reset(running_machine *)
{
	// With the counts at 0, the next timer tick blanks all six digits.
	std::memset(junior_led_time, 0, sizeof(junior_led_time));
}

void junior_reset_pressed(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	// The RST key is active low, so 0 means pressed; its release brings a nonzero value and does
	// nothing.
	if (newval == 0)
		cpu_queue_input_line(field->port->machine->firstcpu, RESET_LINE, PULSE_LINE);
}

// The entries are positional: read A, read B, write A, write B, interrupt line.
const riot6532_interface junior_riot_interface = { DEVCB_HANDLER(junior_riot_a_r), DEVCB_HANDLER(junior_riot_b_r),
	                                               DEVCB_HANDLER(junior_riot_a_w), DEVCB_HANDLER(junior_riot_b_w),
	                                               DEVCB_LINE(junior_riot_irq) };

} // namespace

// clang-format off
static ADDRESS_MAP_START(junior_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_GLOBALMASK(0x1fff)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x03ff) AM_RAM
	AM_RANGE(0x1a00, 0x1a7f) AM_RAM
	AM_RANGE(0x1a80, 0x1aff) AM_DEVREADWRITE("riot", riot6532_r, riot6532_w)
	AM_RANGE(0x1c00, 0x1fff) AM_ROM
ADDRESS_MAP_END
// clang-format on

#define KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(junior)
	PORT_START("LINE0")
	KEY(0x40, "0.6: 0", 0) KEY(0x20, "0.5: 1", 1) KEY(0x10, "0.4: 2", 2) KEY(0x08, "0.3: 3", 3)
	KEY(0x04, "0.2: 4", 4) KEY(0x02, "0.1: 5", 5) KEY(0x01, "0.0: 6", 6)
	PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("LINE1")
	KEY(0x40, "1.6: 7", 7) KEY(0x20, "1.5: 8", 8) KEY(0x10, "1.4: 9", 9) KEY(0x08, "1.3: A", A)
	KEY(0x04, "1.2: B", B) KEY(0x02, "1.1: C", C) KEY(0x01, "1.0: D", D)
	PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("LINE2")
	KEY(0x40, "2.6: E", E) KEY(0x20, "2.5: F", F) KEY(0x10, "2.4: AD (F1)", F1) KEY(0x08, "2.3: DA (F2)", F2)
	KEY(0x04, "2.2: +  (CR)", ENTER) KEY(0x02, "2.1: GO (F5)", F5) KEY(0x01, "2.0: PC (F6)", F6)
	PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("LINE3")
	KEY(0x40, "sw1: ST (F7)", F7)
	KEY(0x20, "sw2: RST (F3)", F3) PORT_CHANGED(junior_reset_pressed, nullptr)
	PORT_DIPNAME(0x10, 0x10, "sw3: SS (NumLock)") PORT_CODE(KEYCODE(ITEM_ID_NUMLOCK)) PORT_TOGGLE
	PORT_DIPSETTING(0x00, "single step")
	PORT_DIPSETTING(0x10, "run")
	PORT_BIT(0x8f, 0x8f, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef KEY

/* ----- layout ----- */

#define JUNIOR_DIGIT(n, x) \
	"\t\t<bezel name=\"digit" #n "\" element=\"digit\"><bounds x=\"" #x "\" y=\"33\" width=\"20\" height=\"25\" /></bezel>\n"
#define JUNIOR_BUTTON(x, y, port, mask) \
	"\t\t<bezel element=\"button\" inputtag=\"" port "\" inputmask=\"" #mask "\">" \
	"<bounds x=\"" #x "\" y=\"" #y "\" width=\"26\" height=\"23\" /></bezel>\n"

static const char junior_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"digit\" defstate=\"0\">\n"
	"\t\t<led7seg><color red=\"1.0\" green=\"0.0\" blue=\"0.0\" /></led7seg>\n"
	"\t</element>\n"
	"\t<element name=\"button\">\n"
	"\t\t<rect><color red=\"0.5\" green=\"0.5\" blue=\"0.5\" alpha=\"0.25\" /></rect>\n"
	"\t</element>\n"
	"\t<view name=\"Standard\">\n"
	JUNIOR_DIGIT(0, 358) JUNIOR_DIGIT(1, 390) JUNIOR_DIGIT(2, 419) JUNIOR_DIGIT(3, 449)
	JUNIOR_DIGIT(4, 478) JUNIOR_DIGIT(5, 508)
	JUNIOR_BUTTON(342, 230, "LINE1", 0x02) JUNIOR_BUTTON(342, 281, "LINE1", 0x20)
	JUNIOR_BUTTON(342, 331, "LINE0", 0x04) JUNIOR_BUTTON(342, 382, "LINE0", 0x40)
	JUNIOR_BUTTON(380, 230, "LINE1", 0x01) JUNIOR_BUTTON(380, 281, "LINE1", 0x10)
	JUNIOR_BUTTON(380, 331, "LINE0", 0x02) JUNIOR_BUTTON(380, 382, "LINE0", 0x20)
	JUNIOR_BUTTON(416, 230, "LINE2", 0x40) JUNIOR_BUTTON(416, 281, "LINE1", 0x08)
	JUNIOR_BUTTON(416, 331, "LINE0", 0x01) JUNIOR_BUTTON(416, 382, "LINE0", 0x10)
	JUNIOR_BUTTON(453, 230, "LINE2", 0x20) JUNIOR_BUTTON(453, 281, "LINE1", 0x04)
	JUNIOR_BUTTON(453, 331, "LINE1", 0x40) JUNIOR_BUTTON(453, 382, "LINE0", 0x08)
	JUNIOR_BUTTON(523, 230, "LINE2", 0x01) JUNIOR_BUTTON(523, 280, "LINE2", 0x10)
	JUNIOR_BUTTON(523, 330, "LINE2", 0x08) JUNIOR_BUTTON(523, 380, "LINE2", 0x04)
	JUNIOR_BUTTON(562, 280, "LINE2", 0x02) JUNIOR_BUTTON(562, 330, "LINE3", 0x40)
	JUNIOR_BUTTON(562, 380, "LINE3", 0x20)
	"\t</view>\n"
	"</voxalayout>\n";

#undef JUNIOR_DIGIT
#undef JUNIOR_BUTTON

// The tags tie the parts together: junior_mem refers to "riot", while junior_riot_irq and the ROM
// region use "maincpu", so a renamed tag has to change in those places too.
MCONFIG_START(junior_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, junior_mem)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 50)
	MCONFIG_MACHINE_START(junior_machine_start)
	MCONFIG_MACHINE_RESET(junior_machine_reset)
	MCONFIG_DEFAULT_LAYOUT(junior_layout)
	MCONFIG_DEVICE_ADD("riot", RIOT6532, 1000000)
	MCONFIG_DEVICE_CONFIG(junior_riot_interface)
MCONFIG_END

// clang-format off
ROM_START(junior)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "orig", "Original ESS503")
	ROMX_LOAD("ess503.ic2", 0x1c00, 0x0400, CRC(9e804f8c), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "mod-orig", "Mod-Original (2708)")
	ROMX_LOAD("junior-mod.ic2", 0x1c00, 0x0400, CRC(ee8aa69d), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "2732", "Just monitor (2732) ")
	ROMX_LOAD("junior27321a.ic2", 0x1c00, 0x0400, CRC(e22f24cc), ROM_BIOS(3))
ROM_END
// clang-format on

extern const game_driver driver_junior;
// The extern declaration above gives this const record external linkage; without it the name would
// be local to this source file.
const game_driver driver_junior = { "src/drux/drivers/junior.cpp", "0", "junior", "Junior Computer", "1980",
	                                "Elektor Electronics", junior_machine_config, INPUT_PORTS_NAME(junior), nullptr,
	                                ROM_NAME(junior), nullptr, GAME_NO_SOUND | GAME_SUPPORTS_SAVE };
