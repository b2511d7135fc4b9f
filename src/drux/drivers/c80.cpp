// c80.cpp - the C-80: a Z80 trainer board with nine seven-segment digits,
// a 24-key hexadecimal keypad, RES and BRK keys on the CPU's reset and NMI
// lines and a cassette. PIO 1 multiplexes the display and the keypad: each
// byte written to its port B is a segment pattern and the column select;
// the port's ready handshake steps the digit.
//
//   0000-07FF  ROM      0800-0BFF  RAM, mirrored at 0C00-0FFF
//   I/O: 7C-7F PIO 2, BC-BF PIO 1 (control/data, port A/B)
//
// Its tests: tests/drux/drivers/test_c80.cpp.
#include "drux/drivers/c80.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/z80pio.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/state.h"

const char c80_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"digit\" defstate=\"0\">\n"
	"\t\t<led7seg><color red=\"0.75\" green=\"0.0\" blue=\"0.0\" /></led7seg>\n"
	"\t</element>\n"
	"\t<view name=\"Standard\">\n"
	"\t\t<bezel name=\"digit0\" element=\"digit\"><bounds left=\"0\" top=\"0\" right=\"18\" bottom=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"digit1\" element=\"digit\"><bounds left=\"18\" top=\"0\" right=\"36\" bottom=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"digit2\" element=\"digit\"><bounds left=\"36\" top=\"0\" right=\"54\" bottom=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"digit3\" element=\"digit\"><bounds left=\"54\" top=\"0\" right=\"72\" bottom=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"digit4\" element=\"digit\"><bounds left=\"72\" top=\"0\" right=\"90\" bottom=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"digit5\" element=\"digit\"><bounds left=\"90\" top=\"0\" right=\"108\" bottom=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"digit6\" element=\"digit\"><bounds left=\"108\" top=\"0\" right=\"126\" bottom=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"digit7\" element=\"digit\"><bounds left=\"126\" top=\"0\" right=\"144\" bottom=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"digit8\" element=\"digit\"><bounds left=\"144\" top=\"0\" right=\"162\" bottom=\"24\" /></bezel>\n"
	"\t</view>\n"
	"</voxalayout>\n";

namespace {

const int C80_DIGITS = 9;

c80_state *state_of(running_machine *machine) { return static_cast<c80_state *>(machine->driver_data); }

/* ----- PIO 1: display, keypad and tape ----- */

// Bit 4 the inverse of port B's ready line, bits 0-2 the keypad rows of
// the selected columns (a key pulls its row low), bit 7 the tape.
uint8_t c80_pio1_a_r(running_device *device, uint32_t)
{
	static const char *const rows[3] = { "ROW0", "ROW1", "ROW2" };
	running_machine *machine = device->machine;
	const c80_state *s = state_of(machine);
	uint8_t data = s->pio1_brdy ? 0x07 : 0x17;
	for (int r = 0; r < 3; r++)
	{
		const uint32_t keys = input_port_read(machine, rows[r]);
		for (int n = 0; n < 8; n++)
			if (!(s->keylatch & (1 << n)) && !(keys & (1u << n)))
				data &= uint8_t(~(1u << r));
	}
	if (cassette_input(s->cassette) < 0)
		data |= 0x80;
	return data;
}

void c80_pio1_a_w(running_device *device, uint32_t, uint8_t data)
{
	c80_state *s = state_of(device->machine);
	s->pio1_a5 = (data >> 5) & 1;
	if (!s->pio1_a5)
		s->digit = 0;
	cassette_output(s->cassette, (data & 0x40) ? +1.0 : -1.0);
}

void c80_pio1_b_w(running_device *device, uint32_t, uint8_t data)
{
	c80_state *s = state_of(device->machine);
	// a count past the ninth digit drives none
	if (!s->pio1_a5 && s->digit >= 0 && s->digit < C80_DIGITS)
		output_store_indexed_value("digit", s->digit, data);
	s->keylatch = data;
}

// Each byte the port makes ready is taken at once: the strobe's rising edge
// acknowledges it and lowers the ready line again.
void c80_pio1_brdy_w(running_device *device, int level)
{
	c80_state *s = state_of(device->machine);
	s->pio1_brdy = level;
	if (level)
	{
		// the count stops at its top
		if (!s->pio1_a5 && s->digit < INT32_MAX)
			s->digit++;
		z80pio_bstb_w(device, 0);
		z80pio_bstb_w(device, 1);
	}
}

const z80pio_interface c80_pio1_intf = { DEVCB_CPU_INPUT_LINE("d2", INPUT_LINE_IRQ0), DEVCB_HANDLER(c80_pio1_a_r),
	                                     DEVCB_HANDLER(c80_pio1_a_w), DEVCB_NULL, DEVCB_NULL,
	                                     DEVCB_HANDLER(c80_pio1_b_w), DEVCB_LINE(c80_pio1_brdy_w) };
const z80pio_interface c80_pio2_intf = { DEVCB_CPU_INPUT_LINE("d2", INPUT_LINE_IRQ0), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                     DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

/* ----- RES and BRK: the CPU's reset and NMI lines, held while pressed ----- */

void c80_line_changed(const input_field_config *field, int line, uint32_t newval)
{
	running_device *cpu = machine_find_device(field->port->machine, "d2");
	cpu_queue_input_line(cpu, line, newval ? CLEAR_LINE : ASSERT_LINE);
}

void c80_reset_changed(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	c80_line_changed(field, RESET_LINE, newval);
}

void c80_nmi_changed(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	c80_line_changed(field, NMI_LINE, newval);
}

/* ----- start ----- */

void machine_start_c80(running_machine *machine)
{
	c80_state *s = state_of(machine);
	s->cassette = machine_find_device(machine, "cassette");
	const struct { const char *name; int32_t *field; } entries[] = {
		{ "state->keylatch", &s->keylatch },
		{ "state->digit", &s->digit },
		{ "state->pio1_a5", &s->pio1_a5 },
		{ "state->pio1_brdy", &s->pio1_brdy },
	};
	for (const auto &e : entries)
		state_register_entry(machine, "globals", nullptr, 0, e.name, e.field, 4, 1, __FILE__, __LINE__);
}

const cassette_config c80_cassette_config = {
	cassette_default_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_MUTED)
};

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(c80_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x0800, 0x0bff) AM_MIRROR(0x0400) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(c80_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x7c, 0x7f) AM_DEVREADWRITE("d12", z80pio_cd_ba_r, z80pio_cd_ba_w)
	AM_RANGE(0xbc, 0xbf) AM_DEVREADWRITE("d11", z80pio_cd_ba_r, z80pio_cd_ba_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active low ----- */

#define CKEY(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYPAD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define CHEX(mask, digit, ch) PORT_BIT(mask, mask, KEYPAD) PORT_CODE(KEYCODE(ITEM_ID_##digit)) PORT_CHAR(ch)

// clang-format off
INPUT_PORTS_START(c80)
	PORT_START("ROW0")
	CKEY(0x01, "REG", R) CKEY(0x02, "GO", G) CHEX(0x04, D, 'D') CHEX(0x08, A, 'A')
	CHEX(0x10, 7, '7') CHEX(0x20, 4, '4') CHEX(0x40, 1, '1') CKEY(0x80, "FCN", F1)
	PORT_START("ROW1")
	CKEY(0x01, "+", UP) CKEY(0x02, "-", DOWN) CHEX(0x04, E, 'E') CHEX(0x08, B, 'B')
	CHEX(0x10, 8, '8') CHEX(0x20, 5, '5') CHEX(0x40, 2, '2') CHEX(0x80, 0, '0')
	PORT_START("ROW2")
	PORT_BIT(0x03, 0x03, UNUSED) CHEX(0x04, F, 'F') CHEX(0x08, C, 'C')
	CHEX(0x10, 9, '9') CHEX(0x20, 6, '6') CHEX(0x40, 3, '3') CKEY(0x80, "MEM", M)
	PORT_START("SPECIAL")
	CKEY(0x01, "RES", F10, PORT_CHANGED(c80_reset_changed, nullptr))
	CKEY(0x02, "BRK", ESC, PORT_CHANGED(c80_nmi_changed, nullptr))
	PORT_BIT(0xfc, 0xfc, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef CKEY
#undef CHEX

/* ----- machine configuration ----- */

static const z80_daisy_config c80_daisy_chain[] = { "d11", "d12", nullptr };

MCONFIG_START(c80_machine_config)
	MCONFIG_DRIVER_DATA(c80_state::alloc)

	MCONFIG_CPU_ADD("d2", z80_get_info, 2500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, c80_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, c80_io)
	MCONFIG_DEVICE_CONFIG(c80_daisy_chain)
	MCONFIG_MACHINE_START(machine_start_c80)

	MCONFIG_DEFAULT_LAYOUT(c80_layout)

	MCONFIG_DEVICE_ADD("d11", Z80PIO, 2500000)
	MCONFIG_DEVICE_CONFIG(c80_pio1_intf)
	MCONFIG_DEVICE_ADD("d12", Z80PIO, 2500000)
	MCONFIG_DEVICE_CONFIG(c80_pio2_intf)

	MCONFIG_CASSETTE_ADD("cassette", c80_cassette_config)

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("1K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(c80)
	ROM_REGION(0x10000, "d2", ROMREGION_ERASEFF)
	ROM_LOAD("c80.d3", 0x0000, 0x0400, CRC(ad2b3296))
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_c80;
const game_driver driver_c80 = { "src/drux/drivers/c80.cpp", "0", "c80", "C-80", "1986", "an individual",
	                             c80_machine_config, INPUT_PORTS_NAME(c80), nullptr, ROM_NAME(c80), nullptr,
	                             GAME_NO_SOUND | GAME_SUPPORTS_SAVE };
