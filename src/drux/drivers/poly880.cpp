// poly880.cpp - the Poly-Computer 880: a Z80 trainer board with eight
// multiplexed seven-segment digits, a 23-key keypad with four special keys
// and a tape interface, served by two PIOs and a CTC.
//
//   0000-3FFF  four 1 KB ROM sockets, each repeated over its 4 KB
//   4000-7FFF  1 KB RAM, repeated
//   I/O (mask AF): 80-83 PIO "i2", 84-87 PIO "i3", 88-8B CTC "i4",
//   A0-AF digit latch (write only)
//
// Its tests: tests/drux/drivers/test_poly880.cpp.
#include "drux/drivers/poly880.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80pio.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/state.h"

#define POLY880_DIGIT(n, x) \
	"\t\t<bezel name=\"digit" #n "\" element=\"digit\"><bounds x=\"" #x "\" y=\"0\" width=\"18\" height=\"24\" /></bezel>\n"

static const char poly880_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"digit\" defstate=\"0\">\n"
	"\t\t<led7seg><color red=\"0.0\" green=\"0.75\" blue=\"0.0\" /></led7seg>\n"
	"\t</element>\n"
	"\t<view name=\"Standard\">\n"
	POLY880_DIGIT(0, 0) POLY880_DIGIT(1, 18) POLY880_DIGIT(2, 36) POLY880_DIGIT(3, 54)
	POLY880_DIGIT(4, 72) POLY880_DIGIT(5, 90) POLY880_DIGIT(6, 108) POLY880_DIGIT(7, 126)
	"\t</view>\n"
	"</voxalayout>\n";

#undef POLY880_DIGIT

namespace {

poly880_state *state_of(running_machine *machine) { return static_cast<poly880_state *>(machine->driver_data); }

// Every digit whose latch bit is 1 shows the segment pattern.
void poly880_update_display(poly880_state *s)
{
	for (int c = 0; c < 8; c++)
		if (s->digit & (1 << c))
			output_store_indexed_value("digit", 7 - c, s->segment);
}

void cldig_w(address_space *space, offs_t, uint8_t data)
{
	poly880_state *s = state_of(space->machine);
	s->digit = data;
	poly880_update_display(s);
}

/* ----- PIO "i2": segments, keypad and tape ----- */

// The segment lines in the board's wiring order, active high.
void poly880_segment_w(running_device *device, uint32_t, uint8_t d)
{
	poly880_state *s = state_of(device->machine);
	s->segment = uint8_t(((d >> 3) & 1) << 7 | ((d >> 4) & 1) << 6 | ((d >> 6) & 1) << 5 | (d & 1) << 4 |
	                     ((d >> 1) & 1) << 3 | ((d >> 2) & 1) << 2 | ((d >> 7) & 1) << 1 | ((d >> 5) & 1));
	poly880_update_display(s);
}

void poly880_tape_w(running_device *device, uint32_t, uint8_t data)
{
	cassette_output(state_of(device->machine)->cassette, (data & 0x04) ? +1.0 : -1.0);
}

// Bit 1 the tape; bits 4, 5 and 7 the rows "KI1", "KI2" and "KI3" of the
// selected columns; bit 6 always 1.
uint8_t poly880_keypad_r(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	const poly880_state *s = state_of(machine);
	uint8_t data = 0xf0;
	if (cassette_input(s->cassette) < 0.0)
		data |= 0x02;
	const uint32_t ki1 = input_port_read(machine, "KI1");
	const uint32_t ki2 = input_port_read(machine, "KI2");
	const uint32_t ki3 = input_port_read(machine, "KI3");
	for (int c = 0; c < 8; c++)
	{
		if (!(s->digit & (1 << c)))
			continue;
		if (!(ki1 & (1u << c)))
			data &= uint8_t(~0x10);
		if (!(ki2 & (1u << c)))
			data &= uint8_t(~0x20);
		if (!(ki3 & (1u << c)))
			data &= uint8_t(~0x80);
	}
	return data;
}

/* ----- RES and MON: the CPU's reset and NMI lines, held while pressed ----- */

void poly880_line_changed(const input_field_config *field, int line, uint32_t newval)
{
	running_device *cpu = machine_find_device(field->port->machine, "i1");
	cpu_queue_input_line(cpu, line, newval ? CLEAR_LINE : ASSERT_LINE);
}

void poly880_reset_changed(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	poly880_line_changed(field, RESET_LINE, newval);
}

void poly880_nmi_changed(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	poly880_line_changed(field, NMI_LINE, newval);
}

/* ----- start ----- */

void machine_start_poly880(running_machine *machine)
{
	poly880_state *s = state_of(machine);
	s->cassette = machine_find_device(machine, "cassette");
	state_register_entry(machine, "globals", nullptr, 0, "state->digit", &s->digit, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->segment", &s->segment, 1, 1, __FILE__, __LINE__);
}

const z80pio_interface poly880_pio1_intf = { DEVCB_CPU_INPUT_LINE("i1", INPUT_LINE_IRQ0), DEVCB_NULL,
	                                         DEVCB_HANDLER(poly880_segment_w), DEVCB_NULL,
	                                         DEVCB_HANDLER(poly880_keypad_r), DEVCB_HANDLER(poly880_tape_w), DEVCB_NULL };
const z80pio_interface poly880_pio2_intf = { DEVCB_CPU_INPUT_LINE("i1", INPUT_LINE_IRQ0), DEVCB_NULL, DEVCB_NULL,
	                                         DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

void poly880_zc2_w(running_device *device, int level) { z80ctc_trg3_w(device, level); }

// ZC/TO2 clocks the CTC's own channel 3.
const z80ctc_interface poly880_ctc_intf = { 0, DEVCB_CPU_INPUT_LINE("i1", INPUT_LINE_IRQ0), DEVCB_NULL, DEVCB_NULL,
	                                        DEVCB_LINE(poly880_zc2_w) };

const cassette_config poly880_cassette_config = {
	cassette_default_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_MUTED)
};

} // anonymous namespace

/* ----- address maps ----- */

// Nothing gives 8000-FFFF a bank, so it stays unmapped.
// clang-format off
static ADDRESS_MAP_START(poly880_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_MIRROR(0x0c00) AM_ROM
	AM_RANGE(0x1000, 0x13ff) AM_MIRROR(0x0c00) AM_ROM
	AM_RANGE(0x2000, 0x23ff) AM_MIRROR(0x0c00) AM_ROM
	AM_RANGE(0x3000, 0x33ff) AM_MIRROR(0x0c00) AM_ROM
	AM_RANGE(0x4000, 0x43ff) AM_MIRROR(0x3c00) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(poly880_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xaf)
	AM_RANGE(0x80, 0x83) AM_DEVREADWRITE("i2", z80pio_ba_cd_r, z80pio_ba_cd_w)
	AM_RANGE(0x84, 0x87) AM_DEVREADWRITE("i3", z80pio_ba_cd_r, z80pio_ba_cd_w)
	AM_RANGE(0x88, 0x8b) AM_DEVREADWRITE("i4", z80ctc_r, z80ctc_w)
	AM_RANGE(0xa0, 0xa0) AM_MIRROR(0x0f) AM_WRITE(cldig_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active low ----- */

#define PKEY(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define PHEX(mask, digit, ch) PORT_BIT(mask, mask, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##digit)) PORT_CHAR(ch)

// clang-format off
INPUT_PORTS_START(poly880)
	PORT_START("KI1")
	PKEY(0x01, "GO", G) PORT_BIT(0x02, 0x02, UNUSED) PKEY(0x04, "EXEC", ENTER) PKEY(0x08, "BACK", BACKSPACE)
	PKEY(0x10, "REG", R) PKEY(0x20, "FCT", T) PKEY(0x40, "STEP", S) PKEY(0x80, "MEM", M)
	PORT_START("KI2")
	PHEX(0x01, 0, '0') PHEX(0x02, 2, '2') PHEX(0x04, 3, '3') PHEX(0x08, 1, '1')
	PHEX(0x10, 8, '8') PHEX(0x20, 9, '9') PHEX(0x40, B, 'B') PHEX(0x80, A, 'A')
	PORT_START("KI3")
	PHEX(0x01, 4, '4') PHEX(0x02, 6, '6') PHEX(0x04, 7, '7') PHEX(0x08, 5, '5')
	PHEX(0x10, C, 'C') PHEX(0x20, D, 'D') PHEX(0x40, F, 'F') PHEX(0x80, E, 'E')
	PORT_START("SPECIAL")
	PKEY(0x01, "RES", F1, PORT_CHANGED(poly880_reset_changed, nullptr))
	PKEY(0x02, "MON", F2, PORT_CHANGED(poly880_nmi_changed, nullptr))
	PKEY(0x04, "MCYCL", F3) PKEY(0x08, "CYCL", F4)
	PORT_BIT(0xf0, 0xf0, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef PKEY
#undef PHEX

/* ----- machine configuration ----- */

MCONFIG_START(poly880_machine_config)
	MCONFIG_DRIVER_DATA(poly880_state::alloc)

	MCONFIG_CPU_ADD("i1", z80_get_info, 921600)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, poly880_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, poly880_io)
	MCONFIG_MACHINE_START(machine_start_poly880)

	MCONFIG_DEFAULT_LAYOUT(poly880_layout)

	MCONFIG_DEVICE_ADD("i4", Z80CTC, 460800)
	MCONFIG_DEVICE_CONFIG(poly880_ctc_intf)
	MCONFIG_DEVICE_ADD("i2", Z80PIO, 460800)
	MCONFIG_DEVICE_CONFIG(poly880_pio1_intf)
	MCONFIG_DEVICE_ADD("i3", Z80PIO, 460800)
	MCONFIG_DEVICE_CONFIG(poly880_pio2_intf)

	MCONFIG_CASSETTE_ADD("cassette", poly880_cassette_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("1K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(poly880)
	ROM_REGION(0x10000, "i1", 0)
	ROM_LOAD("poly880.i5", 0x0000, 0x0400, CRC(b1c571e8))
	ROM_LOAD("poly880.i6", 0x1000, 0x0400, CRC(9efddf5b))
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_poly880;
const game_driver driver_poly880 = { "src/drux/drivers/poly880.cpp", "0", "poly880", "Poly-Computer 880", "1983",
	                                 "VEB Polytechnik", poly880_machine_config, INPUT_PORTS_NAME(poly880), nullptr,
	                                 ROM_NAME(poly880), nullptr, GAME_NO_SOUND | GAME_SUPPORTS_SAVE };
