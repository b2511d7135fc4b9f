// timex.cpp - the Timex TC2048, TS2068 and UK2086.
//
// The TC2048 is a 48K Spectrum with the port 0xFF screen modes and a 704 x
// 296 frame (the picture is drawn 512 pixels wide). The TS2068 and UK2086
// add the chunk banking of ports 0xF4/0xFF (machine/timex.cpp), a dock
// cartridge slot and an AY-3-8912; their frame is 704 x 256.
#include "drux/drivers/timex.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/druxram.h"
#include "drux/formats/timex_dck.h"
#include "drux/machine/timex.h"
#include "drux/video/spectrum.h"
#include "drux/video/timex.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/state.h"
#include "emu/video.h"

#include <cstddef>

#define TS2068_CPU_CLOCK 3528000
#define TS2068_AY_CLOCK  1764000

/* ----- ports ----- */

uint8_t ts2068_port_ff_r(address_space *space, offs_t)
{
	return uint8_t(spectrum_get_state(space->machine)->port_ff_data);
}

uint8_t ts2068_port_f4_r(address_space *space, offs_t)
{
	return uint8_t(spectrum_get_state(space->machine)->port_f4_data);
}

void tc2048_port_ff_w(address_space *space, offs_t offset, uint8_t data)
{
	spectrum_get_state(space->machine)->port_ff_data = data;
	logerror("Port %04x write %02x\n", unsigned(offset), data);
}

void ts2068_port_ff_w(address_space *space, offs_t offset, uint8_t data)
{
	spectrum_get_state(space->machine)->port_ff_data = data;
	ts2068_update_memory(space->machine);
	logerror("Port %04x write %02x\n", unsigned(offset), data);
}

void ts2068_port_f4_w(address_space *space, offs_t, uint8_t data)
{
	spectrum_get_state(space->machine)->port_f4_data = data;
	ts2068_update_memory(space->machine);
}

static running_device *ay_device(address_space *space)
{
	return machine_find_device(space->machine, "ay8912");
}

// The TC2048: the ULA on even ports, no floating bus.
static uint8_t tc2048_port_r(address_space *space, offs_t offset)
{
	if ((offset & 1) == 0)
		return spectrum_port_fe_r(space, offset);
	switch (offset & 0xff)
	{
		case 0x1f: return spectrum_port_1f_r(space, offset);
		case 0x7f: return spectrum_port_7f_r(space, offset);
		case 0xdf: return spectrum_port_df_r(space, offset);
		case 0xff: return ts2068_port_ff_r(space, offset);
		default:   return 0xff;
	}
}

static void tc2048_port_w(address_space *space, offs_t offset, uint8_t data)
{
	if ((offset & 1) == 0)
		spectrum_port_fe_w(space, offset, data);
	else if ((offset & 0xff) == 0xff)
		tc2048_port_ff_w(space, offset, data);
}

// The TS2068 decodes the low byte only.
static uint8_t ts2068_port_r(address_space *space, offs_t offset)
{
	switch (offset & 0xff)
	{
		case 0x1f: return spectrum_port_1f_r(space, offset);
		case 0x7f: return spectrum_port_7f_r(space, offset);
		case 0xdf: return spectrum_port_df_r(space, offset);
		case 0xf4: return ts2068_port_f4_r(space, offset);
		case 0xf6: return ay8910_r(ay_device(space), 0);
		case 0xfe: return spectrum_port_fe_r(space, offset);
		case 0xff: return ts2068_port_ff_r(space, offset);
		default:   return 0xff;
	}
}

static void ts2068_port_w(address_space *space, offs_t offset, uint8_t data)
{
	switch (offset & 0xff)
	{
		case 0xf4: ts2068_port_f4_w(space, offset, data); break;
		case 0xf5: ay8910_address_w(ay_device(space), 0, data); break;
		case 0xf6: ay8910_data_w(ay_device(space), 0, data); break;
		case 0xfe: spectrum_port_fe_w(space, offset, data); break;
		case 0xff: ts2068_port_ff_w(space, offset, data); break;
		default:   break;
	}
}

/* ----- start and reset ----- */

static uint8_t *timex_ram(running_machine *machine)
{
	return druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
}

// The screen modes and the banking, and a writable cartridge's contents.
static void timex_register_state(running_machine *machine)
{
	spectrum_state *state = spectrum_get_state(machine);
	state_register_entry(machine, "globals", nullptr, 0, "port_ff_data", &state->port_ff_data, sizeof(int), 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "port_f4_data", &state->port_f4_data, sizeof(int), 1, __FILE__,
	                     __LINE__);
}

static void tc2048_machine_start(running_machine *machine)
{
	spectrum_state *state = spectrum_get_state(machine);
	state->video_ram = timex_ram(machine);
	state->screen_location = state->video_ram;
	timex_register_state(machine);
}

static void ts2068_postload(running_machine *machine, void *)
{
	ts2068_update_memory(machine);
}

static void ts2068_machine_start(running_machine *machine)
{
	tc2048_machine_start(machine);
	// the cartridge is loaded before the machine starts
	if (timex_cart_type == TIMEX_CART_DOCK && timex_cart_data != nullptr && timex_cart_chunks != 0)
		state_register_entry(machine, "globals", nullptr, 0, "timex_cart_data", timex_cart_data, 1, TIMEX_CART_SIZE,
		                     __FILE__, __LINE__);
	state_register_postload_callback(machine, ts2068_postload, nullptr);
}

void tc2048_machine_reset(running_machine *machine)
{
	spectrum_state *state = spectrum_get_state(machine);
	uint8_t *ram = timex_ram(machine);
	memory_set_bankptr(machine, "bank1", ram);
	memory_set_bankptr(machine, "bank2", ram);
	state->port_ff_data = 0;
	state->port_f4_data = -1;
	spectrum_machine_reset(machine);
}

void ts2068_machine_reset(running_machine *machine)
{
	spectrum_state *state = spectrum_get_state(machine);
	state->port_ff_data = 0;
	state->port_f4_data = 0;
	ts2068_update_memory(machine);
	spectrum_machine_reset(machine);
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(tc2048_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0xffff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank2")
ADDRESS_MAP_END

static ADDRESS_MAP_START(tc2048_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(tc2048_port_r, tc2048_port_w)
ADDRESS_MAP_END

// the chunks are mapped by ts2068_update_memory
static ADDRESS_MAP_START(ts2068_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_NOP
ADDRESS_MAP_END

static ADDRESS_MAP_START(ts2068_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(ts2068_port_r, ts2068_port_w)
ADDRESS_MAP_END
// clang-format on

/* ----- machine configurations ----- */

static const ay8910_interface ts2068_ay_interface =
{
	AY8910_LEGACY_OUTPUT,
	{ 1000, 1000, 1000 },
	DEVCB_NULL,
	DEVCB_NULL,
	DEVCB_NULL,
	DEVCB_NULL
};

// The character set of the HOME ROM.
static const gfx_decode_entry ts2068_gfxdecode[] =
{
	{ "maincpu", TS2068_HOME_ROM + 0x3d00, &spectrum_charlayout, 0, 8, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};

MCONFIG_START(tc2048_machine_config)
	MCONFIG_INCLUDE(spectrum_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tc2048_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, tc2048_io)

	MCONFIG_MACHINE_START(tc2048_machine_start)
	MCONFIG_MACHINE_RESET(tc2048_machine_reset)

	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(TIMEX_50HZ_ATTOSECONDS)
	MCONFIG_SCREEN_SIZE(TIMEX_SCREEN_WIDTH, TC2048_SCREEN_HEIGHT)
	MCONFIG_SCREEN_VISIBLE_AREA(0, TIMEX_SCREEN_WIDTH - 1, 0, TC2048_SCREEN_HEIGHT - 1)

	MCONFIG_VIDEO_START(timex_video_start)
	MCONFIG_VIDEO_UPDATE(tc2048_video_update)
	MCONFIG_VIDEO_EOF(spectrum_video_eof)

	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("48K")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

MCONFIG_START(ts2068_machine_config)
	MCONFIG_INCLUDE(spectrum_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(TS2068_CPU_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ts2068_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ts2068_io)

	MCONFIG_MACHINE_START(ts2068_machine_start)
	MCONFIG_MACHINE_RESET(ts2068_machine_reset)

	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(TIMEX_60HZ_ATTOSECONDS)
	MCONFIG_SCREEN_SIZE(TIMEX_SCREEN_WIDTH, TS2068_SCREEN_HEIGHT)
	MCONFIG_SCREEN_VISIBLE_AREA(0, TIMEX_SCREEN_WIDTH - 1, 0, TS2068_SCREEN_HEIGHT - 1)
	MCONFIG_GFXDECODE(ts2068_gfxdecode)

	MCONFIG_VIDEO_START(timex_video_start)
	MCONFIG_VIDEO_UPDATE(ts2068_video_update)
	MCONFIG_VIDEO_EOF(ts2068_video_eof)

	MCONFIG_SOUND_ADD("ay8912", SOUND_AY8912, TS2068_AY_CLOCK)
	MCONFIG_SOUND_CONFIG(ts2068_ay_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_CARTSLOT_MODIFY("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("dck")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(timex_cart_load)
	MCONFIG_CARTSLOT_UNLOAD(timex_cart_unload)

	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("48K")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

MCONFIG_START(uk2086_machine_config)
	MCONFIG_INCLUDE(ts2068_machine_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(TIMEX_50HZ_ATTOSECONDS)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these ROMs is known for certain.
ROM_START(tc2048)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("tc2048.rom", 0x0000, 0x4000, NO_DUMP)
	ROM_CART_LOAD("cart", 0x0000, 0x4000, ROM_NOCLEAR)
ROM_END

ROM_START(ts2068)
	ROM_REGION(0x16000, "maincpu", 0)
	ROM_LOAD("ts2068_h.rom", TS2068_HOME_ROM, 0x4000, NO_DUMP)
	ROM_LOAD("ts2068_x.rom", TS2068_EXROM, 0x2000, NO_DUMP)
ROM_END

ROM_START(uk2086)
	ROM_REGION(0x16000, "maincpu", 0)
	ROM_LOAD("uk2086_h.rom", TS2068_HOME_ROM, 0x4000, NO_DUMP)
	ROM_LOAD("ts2068_x.rom", TS2068_EXROM, 0x2000, NO_DUMP)
ROM_END

/* ----- system drivers ----- */

#define TIMEX_DRIVER(name, year, maker, description) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/timex.cpp", "spectrum", #name, description, year, maker, \
	                                    name##_machine_config, INPUT_PORTS_NAME(spectrum), nullptr, ROM_NAME(name), \
	                                    nullptr, 0 };

TIMEX_DRIVER(tc2048, "1984", "Timex of Portugal", "TC-2048")
TIMEX_DRIVER(ts2068, "1983", "Timex Sinclair", "TS-2068")
TIMEX_DRIVER(uk2086, "1986", "Unipolbrit", "UK-2086 ver. 1.2")
