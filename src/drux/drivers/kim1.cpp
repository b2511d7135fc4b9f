// kim1.cpp - the KIM-1: a 6502 at 1 MHz with 1 KB of RAM and two 6530
// MIOTs, whose ROMs hold the monitor. Port B of "miot_u2" selects one of six
// seven-segment digits or one of three keypad lines (bits 1-4) and drives
// the tape output (bit 7, enabled by bit 5); port A lights the segments
// (bit 7 set) or reads the line. The tape input is turned into a bit by the
// length of each high pulse. Digits go dark 15 ticks of the 60 Hz timer
// after their last refresh.
//
//   0000-03FF RAM   1700 "miot_u3"   1740 "miot_u2"   1780-17FF RAM
//   1800-1FFF ROM   (the 8 KB pattern repeats through the space)
//
// Its files:
//   tape   src/drux/formats/kim1_cas.*
//   tests  tests/drux/drivers/test_kim1.cpp (ROM of tests/support/trainerrom.h)
//   bench  bench/trainer_kim.h
#include "drux/devices/cassette.h"
#include "drux/formats/kim1_cas.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/mos6530.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

const int KIM1_DIGITS = 6;
const uint8_t KIM1_LED_HOLD = 15;         // ticks of the 60 Hz timer
const uint32_t KIM1_SHORT_PULSE = 8;      // high samples below this read as a short pulse

uint8_t u2_port_b;
uint8_t cassette_bit;
uint32_t cassette_high_count;
uint8_t led_time[KIM1_DIGITS];
running_device *kim1_cassette;   // found at machine start; read 44,100 times a second

int select_of(uint8_t port_b) { return (port_b >> 1) & 0x0f; }

uint8_t kim1_u2_pa_r(running_device *device, uint32_t)
{
	static const char *const lines[3] = { "LINE0", "LINE1", "LINE2" };
	const int select = select_of(u2_port_b);
	return select < 3 ? uint8_t(input_port_read(device->machine, lines[select])) : 0xff;
}

void kim1_u2_pa_w(running_device *, uint32_t, uint8_t data)
{
	const int select = select_of(u2_port_b);
	if (select >= 4 && select < 4 + KIM1_DIGITS && (data & 0x80))
	{
		output_store_indexed_value("digit", select - 4, data & 0x7f);
		led_time[select - 4] = KIM1_LED_HOLD;
	}
}

// The tape bit reads inverted on bit 7 while the tape output is off.
uint8_t kim1_u2_pb_r(running_device *device, uint32_t)
{
	if (mos6530_portb_out_get(device) & 0x20)
		return 0xff;
	return uint8_t(0x7f | (~cassette_bit & 0x80));
}

void kim1_u2_pb_w(running_device *device, uint32_t, uint8_t data)
{
	u2_port_b = data;
	if (data & 0x20)
		cassette_output(kim1_cassette, (data & 0x80) ? -1.0 : +1.0);
}

void kim1_update_leds(running_machine *, void *, int32_t)
{
	for (int i = 0; i < KIM1_DIGITS; i++)
	{
		if (led_time[i] != 0)
			led_time[i]--;
		else
			output_store_indexed_value("digit", i, 0);
	}
}

void kim1_cassette_input(running_machine *, void *, int32_t)
{
	if (cassette_input(kim1_cassette) > 0.0)
		cassette_high_count++;
	else if (cassette_high_count != 0)
	{
		cassette_bit = cassette_high_count < KIM1_SHORT_PULSE ? 0x80 : 0x00;
		cassette_high_count = 0;
	}
}

void kim1_machine_start(running_machine *machine)
{
	kim1_cassette = machine_find_device(machine, "cassette");
	state_register_entry(machine, "kim1", nullptr, 0, "kim1_u2_port_b", &u2_port_b, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "kim1", nullptr, 0, "kim1_311_output", &cassette_bit, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "kim1", nullptr, 0, "kim1_cassette_high_count", &cassette_high_count, 4, 1,
	                     __FILE__, __LINE__);
	timer_alloc_armed(machine, attotime_make(0, 16666666666666666LL), nullptr, 0, kim1_update_leds, __FILE__,
	                  __LINE__, "kim1_update_leds");
	timer_alloc_armed(machine, attotime_make(0, 22675736961451LL), nullptr, 0, kim1_cassette_input, __FILE__,
	                  __LINE__, "kim1_cassette_input");
}

void kim1_machine_reset(running_machine *)
{
	std::memset(led_time, 0, sizeof(led_time));
	cassette_bit = 0;
	cassette_high_count = 0;
}

// RS resets the CPU at once when pressed.
void kim1_reset(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	if (newval == 0)
		device_call_reset(field->port->machine->firstcpu);
}

const mos6530_interface kim1_u2_mos6530_interface = { DEVCB_HANDLER(kim1_u2_pa_r), DEVCB_HANDLER(kim1_u2_pa_w),
	                                                  DEVCB_HANDLER(kim1_u2_pb_r), DEVCB_HANDLER(kim1_u2_pb_w) };
const mos6530_interface kim1_u3_mos6530_interface = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

const cassette_config kim1_cassette_config = {
	kim1_cassette_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

} // namespace

// clang-format off
static ADDRESS_MAP_START(kim1_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_MIRROR(0xe000) AM_RAM
	AM_RANGE(0x1700, 0x173f) AM_MIRROR(0xe000) AM_DEVREADWRITE("miot_u3", mos6530_r, mos6530_w)
	AM_RANGE(0x1740, 0x177f) AM_MIRROR(0xe000) AM_DEVREADWRITE("miot_u2", mos6530_r, mos6530_w)
	AM_RANGE(0x1780, 0x17bf) AM_MIRROR(0xe000) AM_RAM
	AM_RANGE(0x17c0, 0x17ff) AM_MIRROR(0xe000) AM_RAM
	AM_RANGE(0x1800, 0x1bff) AM_MIRROR(0xe000) AM_ROM
	AM_RANGE(0x1c00, 0x1fff) AM_MIRROR(0xe000) AM_ROM
ADDRESS_MAP_END
// clang-format on

#define KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(kim1)
	PORT_START("LINE0")
	PORT_BIT(0x80, 0x00, UNUSED)
	KEY(0x40, "0.6: 0", 0) KEY(0x20, "0.5: 1", 1) KEY(0x10, "0.4: 2", 2) KEY(0x08, "0.3: 3", 3)
	KEY(0x04, "0.2: 4", 4) KEY(0x02, "0.1: 5", 5) KEY(0x01, "0.0: 6", 6)
	PORT_START("LINE1")
	PORT_BIT(0x80, 0x00, UNUSED)
	KEY(0x40, "1.6: 7", 7) KEY(0x20, "1.5: 8", 8) KEY(0x10, "1.4: 9", 9) KEY(0x08, "1.3: A", A)
	KEY(0x04, "1.2: B", B) KEY(0x02, "1.1: C", C) KEY(0x01, "1.0: D", D)
	PORT_START("LINE2")
	PORT_BIT(0x80, 0x00, UNUSED)
	KEY(0x40, "2.6: E", E) KEY(0x20, "2.5: F", F) KEY(0x10, "2.4: AD (F1)", F1) KEY(0x08, "2.3: DA (F2)", F2)
	KEY(0x04, "2.2: +  (CR)", ENTER) KEY(0x02, "2.1: GO (F5)", F5) KEY(0x01, "2.0: PC (F6)", F6)
	PORT_START("LINE3")
	PORT_BIT(0x8f, 0x00, UNUSED)
	KEY(0x40, "sw1: ST (F7)", F7)
	KEY(0x20, "sw2: RS (F3)", F3) PORT_CHANGED(kim1_reset, nullptr)
	PORT_DIPNAME(0x10, 0x10, "sw3: SS (NumLock)") PORT_CODE(KEYCODE(ITEM_ID_NUMLOCK)) PORT_TOGGLE
	PORT_DIPSETTING(0x00, "single step")
	PORT_DIPSETTING(0x10, "run")
INPUT_PORTS_END
// clang-format on

#undef KEY

/* ----- layout ----- */

#define KIM1_DIGIT(n, x) \
	"\t\t<bezel name=\"digit" #n "\" element=\"digit\"><bounds x=\"" #x "\" y=\"409\" width=\"18\" height=\"24\" /></bezel>\n"
#define KIM1_BUTTON(x, y, port, mask) \
	"\t\t<bezel element=\"button\" inputtag=\"" port "\" inputmask=\"" #mask "\">" \
	"<bounds x=\"" #x "\" y=\"" #y "\" width=\"24\" height=\"18\" /></bezel>\n"
#define KIM1_ROW(y, p0, m0, p1, m1, p2, m2, p3, m3) \
	KIM1_BUTTON(418, y, p0, m0) KIM1_BUTTON(455, y, p1, m1) KIM1_BUTTON(492, y, p2, m2) KIM1_BUTTON(529, y, p3, m3)

static const char kim1_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"button\" defstate=\"1\">\n"
	"\t\t<rect><color red=\"0.5\" green=\"0.5\" blue=\"0.5\" alpha=\"0.25\" /></rect>\n"
	"\t</element>\n"
	"\t<element name=\"digit\" defstate=\"0\">\n"
	"\t\t<led7seg><color red=\"0.75\" green=\"0.0\" blue=\"0.0\" /></led7seg>\n"
	"\t</element>\n"
	"\t<view name=\"Standard\">\n"
	KIM1_DIGIT(0, 387) KIM1_DIGIT(1, 417) KIM1_DIGIT(2, 447) KIM1_DIGIT(3, 477)
	KIM1_DIGIT(4, 513) KIM1_DIGIT(5, 543)
	KIM1_BUTTON(418, 516, "LINE2", 0x02) KIM1_BUTTON(455, 516, "LINE3", 0x40) KIM1_BUTTON(492, 516, "LINE3", 0x20)
	KIM1_ROW(552, "LINE2", 0x10, "LINE2", 0x08, "LINE2", 0x01, "LINE2", 0x04)
	KIM1_ROW(588, "LINE1", 0x02, "LINE1", 0x01, "LINE2", 0x40, "LINE2", 0x20)
	KIM1_ROW(624, "LINE1", 0x20, "LINE1", 0x10, "LINE1", 0x08, "LINE1", 0x04)
	KIM1_ROW(660, "LINE0", 0x04, "LINE0", 0x02, "LINE0", 0x01, "LINE1", 0x40)
	KIM1_ROW(696, "LINE0", 0x40, "LINE0", 0x20, "LINE0", 0x10, "LINE0", 0x08)
	"\t</view>\n"
	"</voxalayout>\n";

#undef KIM1_ROW
#undef KIM1_BUTTON
#undef KIM1_DIGIT

MCONFIG_START(kim1_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, kim1_map)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)
	MCONFIG_MACHINE_START(kim1_machine_start)
	MCONFIG_MACHINE_RESET(kim1_machine_reset)
	MCONFIG_DEVICE_ADD("miot_u2", MIOT, 1000000)
	MCONFIG_DEVICE_CONFIG(kim1_u2_mos6530_interface)
	MCONFIG_DEVICE_ADD("miot_u3", MIOT, 1000000)
	MCONFIG_DEVICE_CONFIG(kim1_u3_mos6530_interface)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
	MCONFIG_CASSETTE_ADD("cassette", kim1_cassette_config)
	MCONFIG_DEFAULT_LAYOUT(kim1_layout)
MCONFIG_END

// clang-format off
ROM_START(kim1)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("6530-003.bin", 0x1800, 0x0400, CRC(a2a56502))
	ROM_LOAD("6530-002.bin", 0x1c00, 0x0400, CRC(2b08e923))
ROM_END
// clang-format on

extern const game_driver driver_kim1;
const game_driver driver_kim1 = { "src/drux/drivers/kim1.cpp", "0", "kim1", "KIM-1", "1975", "MOS Technologies",
	                              kim1_machine_config, INPUT_PORTS_NAME(kim1), nullptr, ROM_NAME(kim1), nullptr,
	                              GAME_SUPPORTS_SAVE };
