// mk2.cpp - the Chess Champion MK II: a 6502 at 1 MHz with a 6530 MIOT,
// four seven-segment digits, four LEDs, a key matrix and a one-bit beeper.
//
// MIOT port B bits 0-1 select the digit that port A writes OR into, bits
// 0-2 the key line port A reads (4 and 5; keys read 0), bits 1-2 both set
// let bit 0 drive the DAC, bits 3-5 light the LEDs and bit 7 low holds the
// CPU's IRQ. Every 1/60 s the ORed digits and LED bits are shown and
// cleared, so what the program stops refreshing goes dark.
//
//   0000-01FF RAM   0B00-0B0F "miot"   0B80-0BBF RAM   0C00-1FFF ROM
//   (the 8 KB pattern repeats through the space)
#include "drux/drivers/ledlayout.h"

#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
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

namespace {

uint8_t mk2_digits[4];    // segment bits ORed per digit since the last update
uint8_t mk2_led_bits;     // port B bytes ORed since the last update
int mk2_irq_line = -1;    // the level last queued; a repeat queues nothing

void mk2_write_a(running_device *device, uint32_t, uint8_t data)
{
	mk2_digits[mos6530_portb_out_get(device) & 3] |= data;
}

uint8_t mk2_read_a(running_device *device, uint32_t)
{
	const int s = mos6530_portb_out_get(device) & 7;
	const uint32_t f = input_port_read(device->machine, "BLACK") | input_port_read(device->machine, "WHITE");
	uint8_t v = 0xff;
	if (s == 4)
	{
		for (int b = 0; b < 6; b++)
			if (f & (0x20 >> b))
				v &= uint8_t(~(1 << b));
	}
	else if (s == 5)
	{
		const uint32_t extra = input_port_read(device->machine, "EXTRA");
		if (extra & 0x04)
			v &= uint8_t(~0x08);
		if (extra & 0x02)
			v &= uint8_t(~0x10);
		if (f & 0x80)
			v &= uint8_t(~0x20);
		if (f & 0x40)
			v &= uint8_t(~0x40);
	}
	return v;
}

void mk2_write_b(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	if ((data & 0x06) == 0x06)
		dac_data_w(machine_find_device(machine, "dac"), (data & 1) ? 80 : 0);
	mk2_led_bits |= data;
	const int line = (data & 0x80) ? CLEAR_LINE : ASSERT_LINE;
	if (line != mk2_irq_line)
		cpu_queue_input_line(machine->firstcpu, 0, line);
	mk2_irq_line = line;
}

uint8_t mk2_read_b(running_device *, uint32_t) { return 0xbf; }

void update_leds(running_machine *, void *, int32_t)
{
	for (int k = 0; k < 4; k++)
		output_store_indexed_value("digit", k, mk2_digits[k]);
	output_store_indexed_value("led", 0, (mk2_led_bits >> 3) & 1);
	output_store_indexed_value("led", 1, (mk2_led_bits >> 5) & 1);
	output_store_indexed_value("led", 2, (mk2_led_bits >> 4) & 1);
	output_store_indexed_value("led", 3, ~(mk2_led_bits >> 4) & 1);
	for (uint8_t &d : mk2_digits)
		d = 0;
	mk2_led_bits = 0;
}

// A loaded state brings the CPU's own line: the next write queues its level.
void mk2_postload(running_machine *, void *) { mk2_irq_line = -1; }

void mk2_machine_start(running_machine *machine)
{
	mk2_irq_line = -1;
	state_register_postload_callback(machine, mk2_postload, nullptr);
	timer_alloc_armed(machine, attotime_make(0, 16666666666666666LL), nullptr, 0, update_leds, __FILE__, __LINE__,
	                  "update_leds");
}

const mos6530_interface mk2_mos6530_interface = { DEVCB_HANDLER(mk2_read_a), DEVCB_HANDLER(mk2_write_a),
	                                              DEVCB_HANDLER(mk2_read_b), DEVCB_HANDLER(mk2_write_b) };

} // namespace

// clang-format off
static ADDRESS_MAP_START(mk2_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_GLOBALMASK(0x1fff)
	AM_RANGE(0x0000, 0x01ff) AM_RAM
	AM_RANGE(0x0b00, 0x0b0f) AM_DEVREADWRITE("miot", mos6530_r, mos6530_w)
	AM_RANGE(0x0b80, 0x0bbf) AM_RAM
	AM_RANGE(0x0c00, 0x0fff) AM_ROM
	AM_RANGE(0x1000, 0x1fff) AM_ROM
ADDRESS_MAP_END
// clang-format on

#define KEY(mask, name, item) PORT_BIT(mask, 0x00, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(mk2)
	PORT_START("EXTRA")
	KEY(0x01, "NEW GAME", F3) KEY(0x02, "CLEAR", F1) KEY(0x04, "ENTER", ENTER)
	PORT_START("BLACK")
	KEY(0x01, "Black A    Black", A) KEY(0x02, "Black B    Field", B)
	KEY(0x04, "Black C    Time?", C) KEY(0x08, "Black D    Time?", D)
	KEY(0x10, "Black E    Time off?", E) KEY(0x20, "Black F    LEVEL", F)
	KEY(0x40, "Black G    Swap", G) KEY(0x80, "Black H    White", H)
	PORT_START("WHITE")
	KEY(0x01, "White 1", 1) KEY(0x02, "White 2", 2) KEY(0x04, "White 3", 3) KEY(0x08, "White 4", 4)
	KEY(0x10, "White 5", 5) KEY(0x20, "White 6", 6) KEY(0x40, "White 7", 7) KEY(0x80, "White 8", 8)
INPUT_PORTS_END
// clang-format on

#undef KEY

#define MK2_DIGIT(n, x) \
	"\t\t<bezel name=\"digit" #n "\" element=\"digit\"><bounds x=\"" #x "\" y=\"0\" width=\"22\" height=\"27\" /></bezel>\n"
#define MK2_LED(n, x) \
	"\t\t<bezel name=\"led" #n "\" element=\"led\"><bounds x=\"" #x "\" y=\"75\" width=\"5\" height=\"5\" /></bezel>\n"
#define MK2_LABEL(text, x, w) \
	"\t\t<text string=\"" text "\"><bounds x=\"" #x "\" y=\"65\" width=\"" #w "\" height=\"8\" />" \
	"<color red=\"1.0\" green=\"1.0\" blue=\"1.0\" /></text>\n"

static const char mk2_layout[] =
	LED_LAYOUT_OPEN_DIGIT
	"\t<element name=\"led\" defstate=\"0\">\n"
	"\t\t<disk state=\"1\"><color red=\"0.75\" green=\"0.0\" blue=\"0.0\" /></disk>\n"
	"\t\t<disk state=\"0\"><color red=\"0.09375\" green=\"0.0\" blue=\"0.0\" /></disk>\n"
	"\t</element>\n"
	"\t<element name=\"labels\">\n"
	MK2_LABEL("+", 0, 8) MK2_LABEL("LOSE", 31, 16) MK2_LABEL("BLACK", 66, 16) MK2_LABEL("WHITE", 100, 16)
	"\t</element>\n"
	"\t<view name=\"Simple LEDs\">\n"
	MK2_DIGIT(0, 24) MK2_DIGIT(1, 53) MK2_DIGIT(2, 82) MK2_DIGIT(3, 111)
	MK2_LED(0, 0) MK2_LED(1, 39) MK2_LED(2, 78) MK2_LED(3, 116)
	"\t\t<bezel name=\"labels\" element=\"labels\"><bounds left=\"0\" top=\"65\" right=\"133\" bottom=\"73\" /></bezel>\n"
	"\t</view>\n"
	"</voxalayout>\n";

#undef MK2_LABEL
#undef MK2_LED
#undef MK2_DIGIT

MCONFIG_START(mk2_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mk2_mem)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)
	MCONFIG_MACHINE_START(mk2_machine_start)
	MCONFIG_DEVICE_ADD("miot", MIOT, 1000000)
	MCONFIG_DEVICE_CONFIG(mk2_mos6530_interface)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.8)
	MCONFIG_DEFAULT_LAYOUT(mk2_layout)
MCONFIG_END

// clang-format off
ROM_START(mk2)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("024_1879", 0x0c00, 0x0400, CRC(4f28c443) SHA1(e33f8b7f38e54d7a6e0f0763f2328cc12cb0eade))
	ROM_LOAD("005_2179", 0x1000, 0x1000, CRC(6f10991b) SHA1(90cdc5a15d9ad813ad20410f21081c6e3e481812))
ROM_END
// clang-format on

extern const game_driver driver_mk2;
const game_driver driver_mk2 = { "src/drux/drivers/mk2.cpp", "0", "mk2", "Chess Champion MK II", "1979",
	                             "Quelle International", mk2_machine_config, INPUT_PORTS_NAME(mk2), nullptr,
	                             ROM_NAME(mk2), nullptr, 0 };
