// tmc2000e.cpp - the Telmac 2000E: a CDP1802 with CDP1864 colour video and
// tone, 8 KB of RAM, four monitor ROMs, a write-only colour RAM and a
// DIP-switch block. The keyboard, VIS, floppy and general I/O ports are
// placeholders: they read 0 and ignore writes.
//
//   0000-1FFF RAM   C000-DFFF ROM   FC00-FFFF colour RAM (write only)
//   I/O: 1 tone latch, 2 background step, 3 keyboard / key latch, 4 I/O,
//        5 VIS, 6 floppy, 7 DSW0 / I/O select
//
// Its files:
//   tests  tests/drux/drivers/test_tmc2000e.cpp
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/printer.h"
#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/cdp1864.h"
#include "emu/state.h"
#include "emu/video.h"

namespace {

// State shared by the CPU and CDP1864 callbacks, which never call one another directly. The video
// chip leaves its EFX level here for the CPU's flag callback to read, and each DMA byte leaves a
// colour here for the three colour callbacks.
struct tmc2000e_state
{
	// Supplies the alloc function that the machine configuration passes to MCONFIG_DRIVER_DATA.
	DRIVER_STATE_ALLOC(tmc2000e_state)
	int32_t         cdp1864_efx;
	// Points at the memory behind FC00-FFFF, 0x400 bytes. The address map fills it in through
	// AM_BASE_MEMBER, so the driver neither allocates nor frees it.
	uint8_t *       colorram;
	// Colour of the latest DMA byte, 0 to 7: bit 2 red, bit 1 blue, bit 0 green.
	uint8_t         dma_colour;
	int32_t         keylatch;
	// Device pointers are looked up in tmc2000e_start and only borrowed. They are left out of the
	// saved state because an address means nothing in another session.
	running_device *cdp1864;
	running_device *cassette;
};

// The cast from driver_data is unchecked. It holds because the machine configuration allocates
// this same type.
tmc2000e_state *state_of(running_machine *machine) { return static_cast<tmc2000e_state *>(machine->driver_data); }

/* ----- I/O: the placeholders ----- */

uint8_t ascii_keyboard_r(address_space *, offs_t) { return 0; }
// The byte is widened to 32 bits, matching the 4-byte entry registered for saving, so the latch
// holds 0 to 255.
void keyboard_latch_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->keylatch = data; }
uint8_t io_r(address_space *, offs_t) { return 0; }
void io_w(address_space *, offs_t, uint8_t) {}
uint8_t vismac_r(address_space *, offs_t) { return 0; }
void vismac_w(address_space *, offs_t, uint8_t) {}
uint8_t floppy_r(address_space *, offs_t) { return 0; }
void floppy_w(address_space *, offs_t, uint8_t) {}
// Port 7 is split by direction: reads return the DSW0 switches, and only writes come here.
void io_select_w(address_space *, offs_t, uint8_t) {}

/* ----- the CPU's lines ----- */

int tmc2000e_mode_r(running_device *device)
{
	// RUN is a toggle whose default is 0, so the CPU is held in reset mode until the key is first
	// pressed. Only bit 0 counts.
	return (input_port_read(device->machine, "RUN") & 1) ? CDP1802_MODE_RUN : CDP1802_MODE_RESET;
}

// EF1 while the CDP1864's EFX is low, EF2 while the tape is below 0; the
// record has no key rows, so EF3 stays high.
int tmc2000e_ef_r(running_device *device)
{
	const tmc2000e_state *s = state_of(device->machine);
	// The flags are active low: start with all four high and clear a bit for each asserted line.
	// With EFX at 0 and the tape at -0.5, 0x0f becomes 0x0e and then 0x0c.
	int flags = 0x0f;
	if (!s->cdp1864_efx)
		flags &= ~0x01;
	// The comparison is strict, so a tape level of exactly 0.0 leaves EF2 high.
	if (cassette_input(s->cassette) < 0.0)
		flags &= ~0x02;
	return flags;
}

// One Q line drives three things at once: the CDP1864's AOE input, the LED and the tape output. A
// program writing to tape therefore also switches AOE and the LED.
void tmc2000e_q_w(running_device *device, int level)
{
	const tmc2000e_state *s = state_of(device->machine);
	cdp1864_aoe_w(s->cdp1864, level);
	output_store_value("led1", level ? 1 : 0);
	// Q high is written as -1.0. A negative level read back clears the EF2 bit, so the polarity
	// here and in tmc2000e_ef_r must change together.
	cassette_output(s->cassette, level ? -1.0 : 1.0);
}

// Called for each byte the CPU sends out by DMA. It pairs the display byte with its colour cell
// before passing the byte to the CDP1864.
void tmc2000e_dma_w(running_device *device, uint32_t offset, uint8_t data)
{
	tmc2000e_state *s = state_of(device->machine);
	// Only the low ten bits of the offset select a cell, so the colours repeat every 0x400 bytes:
	// offset 0x0412 uses cell 0x012. The colour is stored before the chip is called, so that a
	// colour callback made during those calls sees this byte's colour and not the previous one.
	s->dma_colour = s->colorram[offset & 0x3ff] & 7;
	cdp1864_con_w(s->cdp1864, 0);
	cdp1864_dma_byte_w(s->cdp1864, offset, data);
}

void tmc2000e_int_w(running_device *device, int level)
{
	// The configuration adds a single CPU, so firstcpu is the CDP1802. Adding another CPU ahead of
	// it would misdirect this line and DMAOUT.
	cdp1802_set_input_now(device->machine->firstcpu, CDP1802_INPUT_LINE_INT, level);
}
void tmc2000e_dmao_w(running_device *device, int level)
{
	cdp1802_set_input_now(device->machine->firstcpu, CDP1802_INPUT_LINE_DMAOUT, level);
}
// The level is only stored; the CPU picks it up when tmc2000e_ef_r next runs.
void tmc2000e_efx_w(running_device *device, int level) { state_of(device->machine)->cdp1864_efx = level; }
// The three colour callbacks each return one bit as 0 or 1. A cell value of 5 gives red 1, blue 0,
// green 1.
int tmc2000e_red_r(running_device *device) { return (state_of(device->machine)->dma_colour >> 2) & 1; }
int tmc2000e_blue_r(running_device *device) { return (state_of(device->machine)->dma_colour >> 1) & 1; }
int tmc2000e_green_r(running_device *device) { return state_of(device->machine)->dma_colour & 1; }

uint32_t tmc2000e_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	cdp1864_update(state_of(screen->machine)->cdp1864, bitmap, cliprect);
	return 0;
}

/* ----- start and reset ----- */

void tmc2000e_start(running_machine *machine)
{
	tmc2000e_state *s = state_of(machine);
	// The tags must match the names given in the machine configuration. The line callbacks use
	// these cached pointers, so the lookup belongs in machine start.
	s->cdp1864 = machine_find_device(machine, "cdp1864");
	s->cassette = machine_find_device(machine, "cassette");
	// Registers 0x400 one-byte items, the size of the FC00-FFFF range. The pointer must already be
	// set by the address map at this point.
	state_register_entry(machine, "globals", nullptr, 0, "state->colorram", s->colorram, 1, 0x400, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->cdp1864_efx", &s->cdp1864_efx, 4, 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->keylatch", &s->keylatch, 4, 1, __FILE__, __LINE__);
}

void tmc2000e_reset(running_machine *machine)
{
	// The CDP1864 is reset directly, while the CPU's reset is queued as a pulse. Neither call
	// clears the colour RAM or changes the RUN toggle.
	device_call_reset(state_of(machine)->cdp1864);
	cpu_queue_input_line(machine->firstcpu, RESET_LINE, PULSE_LINE);
}

// The entries are matched by position, so the two empty ones must stay in place to keep the Q and
// DMA callbacks in their slots.
const cdp1802_config tmc2000e_cdp1802_config = { tmc2000e_mode_r, tmc2000e_ef_r, nullptr, DEVCB_LINE(tmc2000e_q_w),
	                                             DEVCB_NULL, DEVCB_HANDLER(tmc2000e_dma_w) };

// The chip's colour inputs by pen bit: green, blue, red.
const cdp1864_interface tmc2000e_cdp1864_intf = {
	"cdp1802", "screen", 1,
	{ DEVCB_LINE(tmc2000e_green_r), DEVCB_LINE(tmc2000e_blue_r), DEVCB_LINE(tmc2000e_red_r) },
	DEVCB_LINE(tmc2000e_int_w), DEVCB_LINE(tmc2000e_dmao_w), DEVCB_LINE(tmc2000e_efx_w),
	2200, 1000, 5100, 4700
};

// The tape starts stopped with its speaker muted. Combining the two flags yields an integer, hence
// the cast back to cassette_state.
const cassette_config tmc2000e_cassette_config = { cassette_default_formats, nullptr,
	                                               cassette_state(CASSETTE_STOPPED | CASSETTE_SPEAKER_MUTED) };

const floppy_config tmc2000e_floppy_config = {};

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(tmc2000e_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_RAM
	AM_RANGE(0xc000, 0xdfff) AM_ROM
	AM_RANGE(0xfc00, 0xffff) AM_WRITE_TYPE(MAP_HANDLER_RAM) AM_BASE_MEMBER(tmc2000e_state, colorram)
ADDRESS_MAP_END

static ADDRESS_MAP_START(tmc2000e_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x01, 0x01) AM_DEVWRITE("cdp1864", cdp1864_tone_latch_w)
	AM_RANGE(0x02, 0x02) AM_DEVWRITE("cdp1864", cdp1864_step_bgcolor_w)
	AM_RANGE(0x03, 0x03) AM_READWRITE(ascii_keyboard_r, keyboard_latch_w)
	AM_RANGE(0x04, 0x04) AM_READWRITE(io_r, io_w)
	AM_RANGE(0x05, 0x05) AM_READWRITE(vismac_r, vismac_w)
	AM_RANGE(0x06, 0x06) AM_READWRITE(floppy_r, floppy_w)
	AM_RANGE(0x07, 0x07) AM_READ_PORT("DSW0") AM_WRITE(io_select_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(tmc2000e)
	PORT_START("DSW0")
	PORT_DIPNAME(0x80, 0x00, "Keyboard Type")
	PORT_DIPSETTING(0x00, "ASCII")
	PORT_DIPSETTING(0x80, "Matrix")
	PORT_DIPNAME(0x40, 0x00, "Operating System")
	PORT_DIPSETTING(0x00, "TOOL-2000-E")
	PORT_DIPSETTING(0x40, "Load from disk")
	PORT_DIPNAME(0x30, 0x00, "Display Interface")
	PORT_DIPSETTING(0x00, "PAL")
	PORT_DIPSETTING(0x10, "CDG-80")
	PORT_DIPSETTING(0x20, "VISMAC")
	PORT_DIPSETTING(0x30, "UART")
	PORT_BIT(0x0f, 0x0f, UNUSED)

	PORT_START("RUN")
	PORT_BIT(0x01, 0x00, KEYPAD) PORT_NAME("Run/Reset") PORT_CODE(KEYCODE(ITEM_ID_R)) PORT_TOGGLE
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

// clang-format off
MCONFIG_START(tmc2000e_machine_config)
	MCONFIG_DRIVER_DATA(tmc2000e_state::alloc)
	MCONFIG_CPU_ADD("cdp1802", cdp1802_get_info, 1750000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tmc2000e_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, tmc2000e_io_map)
	MCONFIG_DEVICE_CONFIG(tmc2000e_cdp1802_config)
	MCONFIG_MACHINE_START(tmc2000e_start)
	MCONFIG_MACHINE_RESET(tmc2000e_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(19967999999980032LL)
	MCONFIG_SCREEN_VBLANK_TIME(1535999999998464LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(112, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(8, 103, 20, 307)
	MCONFIG_PALETTE_LENGTH(16)   // the CDP1864 draws its backgrounds in pens 8-15
	MCONFIG_VIDEO_UPDATE(tmc2000e_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("cdp1864", CDP1864, 1750000)
	MCONFIG_SOUND_CONFIG(tmc2000e_cdp1864_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_CASSETTE_ADD("cassette", tmc2000e_cassette_config)
	// no logic behind these yet: the ports read 0 and ignore their writes
	MCONFIG_PRINTER_ADD("printer", nullptr)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", tmc2000e_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", tmc2000e_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", tmc2000e_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", tmc2000e_floppy_config)
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("8K")
	MCONFIG_RAM_EXTRA_OPTIONS("40K")
MCONFIG_END
// clang-format on

/* ----- ROM set ----- */

ROM_START(tmc2000e)
	ROM_REGION(0x10000, "cdp1802", 0)
	ROM_LOAD("1", 0xc000, 0x0800, NO_DUMP)
	ROM_LOAD("2", 0xc800, 0x0800, NO_DUMP)
	ROM_LOAD("3", 0xd000, 0x0800, NO_DUMP)
	ROM_LOAD("4", 0xd800, 0x0800, NO_DUMP)
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_tmc2000e;
// The extern declaration above gives this const object external linkage; without it, the name
// would be local to this source file. GAME_SUPPORTS_SAVE relies on the registrations in
// tmc2000e_start, so new state that must survive a save has to be added there.
const game_driver driver_tmc2000e = { "src/drux/drivers/tmc2000e.cpp", "0", "tmc2000e", "Telmac 2000E", "1980",
	                                  "Telercas Oy", tmc2000e_machine_config, INPUT_PORTS_NAME(tmc2000e), nullptr,
	                                  ROM_NAME(tmc2000e), nullptr, GAME_NOT_WORKING | GAME_SUPPORTS_SAVE };
