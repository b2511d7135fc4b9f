// 4004clk.cpp - the 4004 Nixie Clock: a 4004 with sixteen ROMs, six nixie
// tubes driven by one-hot decoders that the ROM ports load four bits at a
// time, four neon separators, a relay that clicks, two buttons and a mains
// frequency setting. A 120 Hz timer on TEST is the time base.
//
//   ROM 000-FFF   RAM (data) 00-7F
//   I/O 00-0E nixie latches (00 also reads the buttons)   0F neons   10 relay
//
// Digit n is a 10-bit field spread over latches (bits 0-3, 4-7, 8-9 of the
// field): the lowest set bit is the digit shown, none leaves it dark (10).
//
// Its files:
//   tests  tests/drux/drivers/test_4004clk.cpp
//   bench  bench/bench_smallsys.cpp
#include "emu/cpu/i4004/i4004.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/state.h"
#include "emu/timer.h"

namespace {

const char clock_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"nixie\" defstate=\"10\">\n"
	"\t\t<rect state=\"10\"><color red=\"0.1\" green=\"0.05\" blue=\"0.0\" /></rect>\n"
	"\t\t<text string=\"0\" state=\"0\"><color red=\"1.0\" green=\"0.5\" blue=\"0.0\" /></text>\n"
	"\t\t<text string=\"1\" state=\"1\"><color red=\"1.0\" green=\"0.5\" blue=\"0.0\" /></text>\n"
	"\t\t<text string=\"2\" state=\"2\"><color red=\"1.0\" green=\"0.5\" blue=\"0.0\" /></text>\n"
	"\t\t<text string=\"3\" state=\"3\"><color red=\"1.0\" green=\"0.5\" blue=\"0.0\" /></text>\n"
	"\t\t<text string=\"4\" state=\"4\"><color red=\"1.0\" green=\"0.5\" blue=\"0.0\" /></text>\n"
	"\t\t<text string=\"5\" state=\"5\"><color red=\"1.0\" green=\"0.5\" blue=\"0.0\" /></text>\n"
	"\t\t<text string=\"6\" state=\"6\"><color red=\"1.0\" green=\"0.5\" blue=\"0.0\" /></text>\n"
	"\t\t<text string=\"7\" state=\"7\"><color red=\"1.0\" green=\"0.5\" blue=\"0.0\" /></text>\n"
	"\t\t<text string=\"8\" state=\"8\"><color red=\"1.0\" green=\"0.5\" blue=\"0.0\" /></text>\n"
	"\t\t<text string=\"9\" state=\"9\"><color red=\"1.0\" green=\"0.5\" blue=\"0.0\" /></text>\n"
	"\t</element>\n"
	"\t<element name=\"neon\" defstate=\"0\">\n"
	"\t\t<disk state=\"1\"><color red=\"1.0\" green=\"0.4\" blue=\"0.1\" /></disk>\n"
	"\t\t<disk state=\"0\"><color red=\"0.15\" green=\"0.05\" blue=\"0.0\" /></disk>\n"
	"\t</element>\n"
	"\t<view name=\"Nixie Clock\">\n"
	"\t\t<bezel name=\"nixie5\" element=\"nixie\"><bounds x=\"0\" y=\"0\" width=\"20\" height=\"30\" /></bezel>\n"
	"\t\t<bezel name=\"nixie4\" element=\"nixie\"><bounds x=\"22\" y=\"0\" width=\"20\" height=\"30\" /></bezel>\n"
	"\t\t<bezel name=\"neon0\" element=\"neon\"><bounds x=\"45\" y=\"8\" width=\"4\" height=\"4\" /></bezel>\n"
	"\t\t<bezel name=\"neon1\" element=\"neon\"><bounds x=\"45\" y=\"18\" width=\"4\" height=\"4\" /></bezel>\n"
	"\t\t<bezel name=\"nixie3\" element=\"nixie\"><bounds x=\"52\" y=\"0\" width=\"20\" height=\"30\" /></bezel>\n"
	"\t\t<bezel name=\"nixie2\" element=\"nixie\"><bounds x=\"74\" y=\"0\" width=\"20\" height=\"30\" /></bezel>\n"
	"\t\t<bezel name=\"neon2\" element=\"neon\"><bounds x=\"97\" y=\"8\" width=\"4\" height=\"4\" /></bezel>\n"
	"\t\t<bezel name=\"neon3\" element=\"neon\"><bounds x=\"97\" y=\"18\" width=\"4\" height=\"4\" /></bezel>\n"
	"\t\t<bezel name=\"nixie1\" element=\"nixie\"><bounds x=\"104\" y=\"0\" width=\"20\" height=\"30\" /></bezel>\n"
	"\t\t<bezel name=\"nixie0\" element=\"nixie\"><bounds x=\"126\" y=\"0\" width=\"20\" height=\"30\" /></bezel>\n"
	"\t</view>\n"
	"</voxalayout>\n";

struct _4004clk_state
{
	DRIVER_STATE_ALLOC(_4004clk_state)

	uint16_t        nixie[15];   // one latch per I/O port 00-0E
	uint8_t         timer;       // the phase driven onto TEST
	running_device *dac;
};

_4004clk_state *state_of(running_machine *machine) { return static_cast<_4004clk_state *>(machine->driver_data); }

// The number of the lowest set bit of a 10-bit field, 10 when none is.
int nixie_digit(uint32_t field)
{
	for (int b = 0; b < 10; b++)
		if (field & (1u << b))
			return b;
	return 10;
}

// Digits 5, 3 and 1 start at a latch's bit 0; digits 4, 2 and 0 at bit 2 of
// the latch where the one before them ends.
void show_digits(const _4004clk_state *s)
{
	const uint16_t *l = s->nixie;
	for (int pair = 0; pair < 3; pair++)
	{
		const int first = 5 * pair;
		const uint32_t high = uint32_t(l[first] & 0x0f) | uint32_t(l[first + 1] & 0x0f) << 4 |
		                      uint32_t(l[first + 2] & 0x03) << 8;
		const uint32_t low = uint32_t((l[first + 2] >> 2) & 0x03) | uint32_t(l[first + 3] & 0x0f) << 2 |
		                     uint32_t(l[first + 4] & 0x0f) << 6;
		output_store_indexed_value("nixie", 5 - 2 * pair, nixie_digit(high));
		output_store_indexed_value("nixie", 4 - 2 * pair, nixie_digit(low));
	}
}

/* ----- ports ----- */

uint8_t data_r(address_space *space, offs_t) { return uint8_t(input_port_read(space->machine, "INPUT") & 0x0f); }

void nixie_w(address_space *space, offs_t offset, uint8_t data)
{
	_4004clk_state *s = state_of(space->machine);
	s->nixie[offset] = data;
	show_digits(s);
}

void neon_w(address_space *, offs_t, uint8_t data)
{
	output_store_indexed_value("neon", 0, (data >> 3) & 1);
	output_store_indexed_value("neon", 1, (data >> 2) & 1);
	output_store_indexed_value("neon", 2, (data >> 1) & 1);
	output_store_indexed_value("neon", 3, data & 1);
}

void relays_w(address_space *space, offs_t, uint8_t data)
{
	dac_data_w(state_of(space->machine)->dac, (data & 1) ? 0x80 : 0x40);
}

/* ----- the time base ----- */

TIMER_CALLBACK(timer_callback)
{
	_4004clk_state *s = state_of(machine);
	i4004_set_test(machine->firstcpu, s->timer);
	s->timer ^= 1;
}

void clock_postload(running_machine *machine, void *) { show_digits(state_of(machine)); }

void clock_machine_start(running_machine *machine)
{
	_4004clk_state *s = state_of(machine);
	s->dac = machine_find_device(machine, "dac");
	s->timer = 0;
	timer_alloc_armed(machine, attotime_make(0, 8333333333333333LL), nullptr, 0, timer_callback, __FILE__, __LINE__,
	                  "timer_callback");
	state_register_entry(machine, "globals", nullptr, 0, "state->timer", &s->timer, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->nixie", s->nixie, 2, 15, __FILE__, __LINE__);
	state_register_postload_callback(machine, clock_postload, nullptr);
}

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(clock_rom, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000, 0xfff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(clock_ram, ADDRESS_SPACE_DATA, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x7f) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(clock_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x00) AM_READ(data_r)
	AM_RANGE(0x00, 0x0e) AM_WRITE(nixie_w)
	AM_RANGE(0x0f, 0x0f) AM_WRITE(neon_w)
	AM_RANGE(0x10, 0x10) AM_WRITE(relays_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(4004clk)
	PORT_START("INPUT")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("Select") PORT_CODE(KEYCODE(ITEM_ID_1))
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("Browse") PORT_CODE(KEYCODE(ITEM_ID_2))
	PORT_CONFNAME(0x04, 0x00, "Tick-Tock")
	PORT_CONFSETTING(0x00, "ON")
	PORT_CONFSETTING(0x04, "OFF")
	PORT_CONFNAME(0x08, 0x08, "50/60 Hz")
	PORT_CONFSETTING(0x00, "50 Hz")
	PORT_CONFSETTING(0x08, "60 Hz")
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(clock_machine_config)
	MCONFIG_DRIVER_DATA(_4004clk_state::alloc)

	MCONFIG_CPU_ADD("maincpu", i4004_get_info, 625000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, clock_rom)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_DATA, clock_ram)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, clock_io)
	MCONFIG_MACHINE_START(clock_machine_start)

	MCONFIG_DEFAULT_LAYOUT(clock_layout)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(4004clk)
	ROM_REGION(0x1000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("clock.u30", 0x0000, 0x0100, "")
	ROM_LOAD("clock.u31", 0x0100, 0x0100, "")
	ROM_LOAD("clock.u32", 0x0200, 0x0100, "")
	ROM_LOAD("clock.u33", 0x0300, 0x0100, "")
	ROM_LOAD("clock.u34", 0x0400, 0x0100, "")
	ROM_LOAD("clock.u35", 0x0500, 0x0100, "")
	ROM_LOAD("clock.u36", 0x0600, 0x0100, "")
	ROM_LOAD("clock.u37", 0x0700, 0x0100, "")
	ROM_LOAD("clock.u38", 0x0800, 0x0100, "")
	ROM_LOAD("clock.u39", 0x0900, 0x0100, "")
	ROM_LOAD("clock.u40", 0x0a00, 0x0100, "")
	ROM_LOAD("clock.u41", 0x0b00, 0x0100, "")
	ROM_LOAD("clock.u42", 0x0c00, 0x0100, "")
	ROM_LOAD("clock.u43", 0x0d00, 0x0100, "")
	ROM_LOAD("clock.u44", 0x0e00, 0x0100, "")
	ROM_LOAD("clock.u45", 0x0f00, 0x0100, "")
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_4004clk;
const game_driver driver_4004clk = { "src/drux/drivers/4004clk.cpp", "0", "4004clk", "4004 Nixie Clock", "2008",
	                                 "<unknown>", clock_machine_config, INPUT_PORTS_NAME(4004clk), nullptr,
	                                 ROM_NAME(4004clk), nullptr, GAME_SUPPORTS_SAVE };
