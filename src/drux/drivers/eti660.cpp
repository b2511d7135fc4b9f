// eti660.cpp - the ETI-660: a CDP1802 whose DMA output feeds a CDP1864
// colour video chip, a 6821 PIA scanning the hex keypad, a cassette on Q
// and EF2, and a colour RAM written through port 3.
//
//   0000-03FF ROM   0400-0FFF RAM
//   I/O 1 display on / background   2 PIA (register = R(X) AND 3)
//       3 colour RAM   4 display off / tone latch
//
// Its files:
//   tests  tests/drux/drivers/test_eti660.cpp
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/pia6821.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/cdp1864.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

namespace {

// State shared by the callbacks of the CPU, the PIA and the video chip. None of them call each
// other directly: one leaves a level or a byte here and another picks it up when its chip asks.
// The device pointers are filled in at machine start and must not be used before that.
struct eti660_state
{
	DRIVER_STATE_ALLOC(eti660_state)

	int32_t         cdp1802_mode;
	// The last four row bits from the PIA; a 0 bit selects its row.
	int32_t         keylatch;
	// The video chip's latest EFX level, kept because the CPU asks for its flags later.
	int32_t         cdp1864_efx;
	// Addressed only through color_index, which yields 0 or 1, so the remaining entries are never
	// touched by these handlers.
	uint8_t         color_ram[0x100];
	// The colour of the display byte now being sent: bit 0 red, bit 1 blue, bit 2 green.
	uint8_t         color;
	// Looked up once, since the DMA and line callbacks need these devices often.
	running_device *cdp1864;
	running_device *cassette;
	running_device *cpu;
	running_device *pia;
};

// Valid once the machine's driver data has been allocated; the configuration names
// eti660_state::alloc for that.
eti660_state *state_of(running_machine *machine) { return static_cast<eti660_state *>(machine->driver_data); }

// The CPU's R(X): the address of the input or output instruction.
uint16_t data_pointer(running_device *cpu)
{
	// Reads the CPU core's own context, so this depends on the layout of cdp1802_cpustate.
	const cdp1802_cpustate *c = static_cast<const cdp1802_cpustate *>(cpu_get_context(cpu));
	// X is the number of the register that serves as data pointer. The value is meaningful only
	// while an I/O instruction is being carried out.
	return c->r[c->x];
}

// One colour byte serves the screen but for the bytes at addresses ending
// in 00 and 04: address bits 3-7 and 0-1 select byte 1 of the RAM, else 0.
uint8_t color_index(uint16_t address) { return (address & 0xfb) ? 1 : 0; }

/* ----- I/O ----- */

uint8_t pia_r(address_space *space, offs_t)
{
	const eti660_state *s = state_of(space->machine);
	// The PIA has four registers but a single I/O port, so the low two bits of the data address
	// pick the register: with R(X) = 0x0402 the program reads register 2.
	return pia6821_r(s->pia, data_pointer(s->cpu) & 3);
}

void pia_w(address_space *space, offs_t, uint8_t data)
{
	const eti660_state *s = state_of(space->machine);
	// The same selection for writes; a program must point R(X) at a suitable address before each
	// output.
	pia6821_w(s->pia, data_pointer(s->cpu) & 3, data);
}

void eti660_colorram_w(address_space *space, offs_t, uint8_t data)
{
	eti660_state *s = state_of(space->machine);
	// The address comes from R(X), not from the port offset. 0x0400 and 0x0404 both give entry 0,
	// while 0x0401 gives entry 1. The whole byte is stored, though only its low three bits are
	// used as colour.
	s->color_ram[color_index(data_pointer(s->cpu))] = data;
}

// Rows whose key-latch bit is 0 are scanned; a held key reads 0 in bits 4-7.
uint8_t keypad_r(running_device *device, uint32_t)
{
	// The tag index is also the number of the row's bit in the key latch.
	static const char *const rows[4] = { "PA0", "PA1", "PA2", "PA3" };
	const eti660_state *s = state_of(device->machine);
	// Starts with no key held. Each selected row is ANDed in, so several rows may be scanned
	// together. With latch 0x0e only PA0 is read, and holding 7 there gives 0xe0. With latch 0x0f
	// no row is read and the result stays 0xf0.
	uint8_t data = 0xf0;
	for (int r = 0; r < 4; r++)
		if ((s->keylatch & (1 << r)) == 0)
			data &= uint8_t(input_port_read(device->machine, rows[r]));
	return data;
}

// Keeps the low four bits, the row selects; the high four are the key columns that keypad_r
// returns.
void keylatch_w(running_device *device, uint32_t, uint8_t data) { state_of(device->machine)->keylatch = data & 0x0f; }

/* ----- the CPU's lines ----- */

int eti660_mode_r(running_device *device) { return state_of(device->machine)->cdp1802_mode; }

int eti660_ef_r(running_device *device)
{
	const eti660_state *s = state_of(device->machine);
	// The flags are active low: all four start high and each source pulls its own bit down.
	int flags = 0x0f;
	if (s->cdp1864_efx)
		flags &= ~0x01;
	// The tape signal is reduced to its sign: a negative sample pulls EF2 low, while zero or above
	// leaves it high.
	if (cassette_input(s->cassette) < 0.0)
		flags &= ~0x02;
	// The key's port bit is 0 while held, so holding STEP clears bit 3, which is EF4.
	if ((input_port_read(device->machine, "SPECIAL") & 0x02) == 0)
		flags &= ~0x08;   // STEP
	return flags;
}

// The single Q output has three uses at once: it drives the video chip's AOE input, the LED and
// the tape signal. A program saving to tape therefore also changes the other two.
void eti660_q_w(running_device *device, int level)
{
	const eti660_state *s = state_of(device->machine);
	cdp1864_aoe_w(s->cdp1864, level);
	output_store_indexed_value("led", 1, level ? 1 : 0);
	// The tape gets a full swing either side of zero, which matches the sign test used when
	// reading it back.
	cassette_output(s->cassette, level ? 1.0 : -1.0);
}

void eti660_dma_w(running_device *device, uint32_t offset, uint8_t data)
{
	eti660_state *s = state_of(device->machine);
	// The colour must be latched before the byte is handed over, because the chip gets its colour
	// through the three callbacks that read s->color. Done afterwards, each byte would take the
	// colour of the one before. The index comes from the DMA address, not from R(X).
	s->color = s->color_ram[color_index(uint16_t(offset))];
	cdp1864_con_w(s->cdp1864, 0);
	cdp1864_dma_byte_w(s->cdp1864, offset, data);
}

void eti660_int_w(running_device *device, int level)
{
	// Passes the video chip's interrupt level straight to the CPU, both when it rises and when it
	// falls.
	cdp1802_set_input_now(state_of(device->machine)->cpu, CDP1802_INPUT_LINE_INT, level);
}

void eti660_dmao_w(running_device *device, int level)
{
	// While this request is up the CPU sends display bytes, which arrive in eti660_dma_w.
	cdp1802_set_input_now(state_of(device->machine)->cpu, CDP1802_INPUT_LINE_DMAOUT, level);
}

// Nothing is signalled to the CPU; the level is seen when it next tests its flags.
void eti660_efx_w(running_device *device, int level) { state_of(device->machine)->cdp1864_efx = level; }

// These three split the latched colour into the chip's inputs: a colour of 0x05 gives red and
// green but no blue.
int eti660_red_r(running_device *device) { return state_of(device->machine)->color & 1; }
int eti660_blue_r(running_device *device) { return (state_of(device->machine)->color >> 1) & 1; }
int eti660_green_r(running_device *device) { return (state_of(device->machine)->color >> 2) & 1; }

void reset_changed(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	// The port bit is 1 while the key is up, so pressing RESET gives 0 and holds the CPU in reset,
	// and releasing it lets the CPU run.
	state_of(field->port->machine)->cdp1802_mode = newval ? CDP1802_MODE_RUN : CDP1802_MODE_RESET;
}

uint32_t eti660_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The chip draws the picture itself from the DMA bytes it was given.
	cdp1864_update(state_of(screen->machine)->cdp1864, bitmap, cliprect);
	return 0;
}

/* ----- start and reset ----- */

void set_cpu_mode(running_machine *machine, void *, int32_t)
{
	// Timer callback that ends the reset begun in eti660_machine_reset.
	state_of(machine)->cdp1802_mode = CDP1802_MODE_RUN;
}

void eti660_machine_start(running_machine *machine)
{
	eti660_state *s = state_of(machine);
	// The tags must match those in the machine configuration; "ic4" is both the video chip and the
	// sound source.
	s->cdp1864 = machine_find_device(machine, "ic4");
	s->cassette = machine_find_device(machine, "cassette");
	s->cpu = machine_find_device(machine, "ic3");
	s->pia = machine_find_device(machine, "ic5");
	// Saved as one four-byte item. The range check that follows matters because a loaded state
	// could otherwise give the CPU a mode it does not have.
	state_register_entry(machine, "globals", nullptr, 0, "state->cdp1802_mode", &s->cdp1802_mode, 4, 1, __FILE__,
	                     __LINE__);
	// one of the four modes the CPU takes
	state_require_range(machine, s->cdp1802_mode, CDP1802_MODE_LOAD, CDP1802_MODE_RUN, "the eti660's CPU mode");
	// Saved so that the CPU finds the same EF1 level after a state is loaded.
	state_register_entry(machine, "globals", nullptr, 0, "state->cdp1864_efx", &s->cdp1864_efx, 4, 1, __FILE__,
	                     __LINE__);
}

void eti660_machine_reset(running_machine *machine)
{
	eti660_state *s = state_of(machine);
	// The CPU reads its mode through eti660_mode_r, so it has to find RESET there first. Setting
	// RUN directly would skip the reset.
	s->cdp1802_mode = CDP1802_MODE_RESET;
	// A delay of zero still goes through the timer system, so RUN is set after this function has
	// returned and not within it.
	timer_call_once(machine, attotime_make(0, 0), nullptr, 0, set_cpu_mode, __FILE__, __LINE__, "set_cpu_mode");
	device_call_reset(s->cdp1864);
}

// The CPU asks for its mode and flags through the first two entries. It reports Q and the DMA
// output bytes through the others; there is no DMA input.
const cdp1802_config eti660_cdp1802_config = { eti660_mode_r, eti660_ef_r, nullptr, DEVCB_LINE(eti660_q_w),
	                                           DEVCB_NULL, DEVCB_HANDLER(eti660_dma_w) };

// The chip's colour inputs by pen bit (green, blue, red).
const cdp1864_interface eti660_cdp1864_intf = { "ic3",
	                                            "screen",
	                                            1,   // interlaced
	                                            { DEVCB_LINE(eti660_green_r), DEVCB_LINE(eti660_blue_r),
	                                              DEVCB_LINE(eti660_red_r) },
	                                            DEVCB_LINE(eti660_int_w),
	                                            DEVCB_LINE(eti660_dmao_w),
	                                            DEVCB_LINE(eti660_efx_w),
	                                            2200,
	                                            1000,
	                                            4700,
	                                            4700 };

// Port A does the whole keypad: its output goes to keylatch_w to select rows and its input comes
// from keypad_r with the columns. Port B and the control and interrupt lines are not connected.
const pia6821_interface eti660_pia_intf = { DEVCB_HANDLER(keypad_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                        DEVCB_NULL,              DEVCB_NULL, DEVCB_HANDLER(keylatch_w),
	                                        DEVCB_NULL,              DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

// The tape starts stopped with its motor enabled, since no callback here switches the motor, and
// its sound is muted.
const cassette_config eti660_cassette_config = { cassette_default_formats, nullptr,
	                                             cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED |
	                                                            CASSETTE_SPEAKER_MUTED) };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(eti660_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x03ff) AM_ROM
	AM_RANGE(0x0400, 0x0fff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(eti660_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x01, 0x01) AM_DEVREADWRITE("ic4", cdp1864_dispon_r, cdp1864_step_bgcolor_w)
	AM_RANGE(0x02, 0x02) AM_READWRITE(pia_r, pia_w)
	AM_RANGE(0x03, 0x03) AM_WRITE(eti660_colorram_w)
	AM_RANGE(0x04, 0x04) AM_DEVREADWRITE("ic4", cdp1864_dispoff_r, cdp1864_tone_latch_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys read 0 while held ----- */

#define EKEY(mask, key) PORT_BIT(mask, mask, KEYPAD) PORT_NAME(#key) PORT_CODE(KEYCODE(ITEM_ID_##key))

// clang-format off
INPUT_PORTS_START(eti660)
	PORT_START("PA0")
	EKEY(0x80, 3) EKEY(0x40, B) EKEY(0x20, F) EKEY(0x10, 7)
	PORT_START("PA1")
	EKEY(0x80, 2) EKEY(0x40, A) EKEY(0x20, E) EKEY(0x10, 6)
	PORT_START("PA2")
	EKEY(0x80, 1) EKEY(0x40, 9) EKEY(0x20, D) EKEY(0x10, 5)
	PORT_START("PA3")
	EKEY(0x80, 0) EKEY(0x40, 8) EKEY(0x20, C) EKEY(0x10, 4)
	PORT_START("SPECIAL")
	PORT_BIT(0x01, 0x01, KEYPAD) PORT_NAME("RESET") PORT_CODE(KEYCODE(ITEM_ID_R)) PORT_CHANGED(reset_changed, nullptr)
	PORT_BIT(0x02, 0x02, KEYPAD) PORT_NAME("STEP") PORT_CODE(KEYCODE(ITEM_ID_S))
INPUT_PORTS_END
// clang-format on

#undef EKEY

/* ----- machine configuration ----- */

MCONFIG_START(eti660_machine_config)
	MCONFIG_DRIVER_DATA(eti660_state::alloc)

	MCONFIG_CPU_ADD("ic3", cdp1802_get_info, 1773447)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, eti660_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, eti660_io_map)
	MCONFIG_DEVICE_CONFIG(eti660_cdp1802_config)
	MCONFIG_MACHINE_START(eti660_machine_start)
	MCONFIG_MACHINE_RESET(eti660_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(19704000175921152LL)
	MCONFIG_SCREEN_VBLANK_TIME(1515692321224704LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(112, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(8, 103, 20, 307)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_VIDEO_UPDATE(eti660_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("ic4", CDP1864, 1773447)
	MCONFIG_SOUND_CONFIG(eti660_cdp1864_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_DEVICE_ADD("ic5", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(eti660_pia_intf)

	MCONFIG_CASSETTE_ADD("cassette", eti660_cassette_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("3K")
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(eti660)
	ROM_REGION(0x10000, "ic3", 0)
	ROM_LOAD("eti660.bin", 0x0000, 0x0400, "")
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_eti660;
// Ties the configuration, the keys and the ROM set together; "0" means it has no parent set.
const game_driver driver_eti660 = { "src/drux/drivers/eti660.cpp", "0", "eti660", "ETI-660 (Australia)", "1981",
	                                "Electronics Today International", eti660_machine_config,
	                                INPUT_PORTS_NAME(eti660), nullptr, ROM_NAME(eti660), nullptr, 0 };
