// studio2.cpp - the RCA Studio II and its relatives: a CDP1802 with two
// 10-key keypads, a CDP1861 picture taken by DMA and a beeper on Q; the
// Toshiba Visicom COM-100 (faster clock, more RAM, four colours); and the
// MPT-02 family, whose CDP1864 draws in colour from a 64-byte colour RAM
// and has a tone of its own. Games come on ST2 cartridge images.
//
//   Studio II  0000-07FF ROM  0800-09FF RAM (mirror F400)
//   Visicom    0000-07FF ROM  1000-10FF RAM  1100-11FF, 1300-13FF colour RAM
//   MPT-02     0000-07FF ROM  0800-09FF RAM  0B00-0B3F colour RAM  0C00-0FFF ROM
//   I/O: 1 display on (MPT-02: write steps the background), 2 keypad latch,
//        4 (MPT-02) display off (read) and tone latch (write)
//
// Its files:
//   tests  tests/drux/drivers/test_studio2.cpp, tests/support/cosmacrom.h
#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/video/cdp1861.h"
#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/beep.h"
#include "emu/sound/cdp1864.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/palette.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// Ties a CDP1802 to its video chip, keypads, beeper and cartridge slot through one state record
// per machine. The video chip drives the CPU's interrupt and DMA lines and leaves its EFX level in
// the record; the CPU asks back for its mode and its four flag inputs, and its DMA output bytes
// feed the chip, whose picture the video update then draws. The start functions must run first,
// since they look up the devices and ports that the other handlers use without a check. Each reset
// then stops the CPU through the mode field, and a timer lets it go.
struct studio2_state
{
	DRIVER_STATE_ALLOC(studio2_state)

	int32_t  cdp1802_mode;
	// The key number to test on both keypads at once, kept within 0-15 by keylatch_w and by the
	// range check on saved states.
	uint8_t  keylatch;
	// The two EFX levels are kept apart, one for each kind of video chip; a machine uses the one
	// that matches its chip.
	int32_t  cdp1861_efx;
	int32_t  cdp1864_efx;
	// The address map, not the start code, sets these pointers: the Visicom map sets both, the
	// MPT-02 map only colorram, and the Studio II map neither.
	uint8_t *colorram;
	uint8_t *colorram1;
	// The colour cell that goes with the DMA byte now being drawn, replaced for each byte; the
	// chip reads it one bit at a time through the three colour handlers.
	uint8_t  color;

	// studio2_start fills in cdp1861 and mpt02_start fills in cdp1864, so a handler may touch only
	// the chip of its own machine.
	running_device *cpu, *cdp1861, *cdp1864;
	const input_port_config *port_a, *port_b;
};

// The cast holds because both kinds of machine include studio2_common_config, which allocates the
// driver data with studio2_state::alloc.
studio2_state *state_of(running_machine *machine) { return static_cast<studio2_state *>(machine->driver_data); }

/* ----- I/O ----- */

void keylatch_w(address_space *space, offs_t, uint8_t data)
{
	// Four bits reach the latch, though the keypads define keys 0-9 only. The mask also bounds the
	// shift in keypad_flags.
	state_of(space->machine)->keylatch = data & 0x0f;
}

uint8_t studio2_cdp1861_dispon_r(running_device *device, uint32_t)
{
	// The read itself is the command: it switches the display on, and the value returned carries
	// no information.
	cdp1861_pulse_dispon(device);
	return 0xff;
}

// The Visicom has the same command on a write to port 1, with the data ignored.
void visicom_cdp1861_dispon_w(running_device *device, uint32_t, uint8_t) { cdp1861_pulse_dispon(device); }

/* ----- the CPU's lines ----- */

int studio2_mode_r(running_device *device) { return state_of(device->machine)->cdp1802_mode; }

// Builds the CPU's four flag inputs, where a 0 bit is an active line: bit 0 follows EFX, bit 2
// keypad A and bit 3 keypad B, while bit 1 stays 1. With the latch at 5 and only key 5 of keypad A
// held, port A has bit 5 set and the result is 0x0f & ~0x04 = 0x0b. Since the ports are read at
// each call, a key shows as soon as the CPU samples the flags.
int keypad_flags(const studio2_state *s, int efx)
{
	int flags = 0x0f;
	if (efx)
		flags &= ~0x01;
	if ((input_port_read_direct(s->port_a) >> s->keylatch) & 1)
		flags &= ~0x04;
	if ((input_port_read_direct(s->port_b) >> s->keylatch) & 1)
		flags &= ~0x08;
	return flags;
}

int studio2_ef_inputs_r(running_device *device)
{
	const studio2_state *s = state_of(device->machine);
	return keypad_flags(s, s->cdp1861_efx);
}

int mpt02_ef_inputs_r(running_device *device)
{
	const studio2_state *s = state_of(device->machine);
	return keypad_flags(s, s->cdp1864_efx);
}

void studio2_q_w(running_device *device, int level)
{
	// Q only switches the tone on and off; its pitch is the one setup_beep chose.
	beep_set_state(machine_find_device(device->machine, "beep"), level);
}

// 8 rows of 8 colour cells over the 256-byte DMA page.
void mpt02_dma_out_w(running_device *device, uint32_t offset, uint8_t data)
{
	studio2_state *s = state_of(device->machine);
	// The top three offset bits pick the row and the low three the column, so one cell colours the
	// same column in four successive lines of 8 bytes. Offset 0x4b gives 0x10 | 3 = 0x13, which is
	// row 2, column 3. The result cannot pass 0x3f, the last byte of the 64-byte colour RAM, and
	// higher address bits drop out. The colour must be stored before the chip gets the byte,
	// because its colour inputs read it from the state.
	s->color = s->colorram[((offset & 0xe0) >> 2) | (offset & 7)];
	cdp1864_con_w(s->cdp1864, 0);
	cdp1864_dma_byte_w(s->cdp1864, offset, data);
}

// These two only record the level; the CPU sees it when it next asks for its flags.
void studio2_efx_w(running_device *device, int level) { state_of(device->machine)->cdp1861_efx = level; }
void mpt02_efx_w(running_device *device, int level) { state_of(device->machine)->cdp1864_efx = level; }

// Both video chips are wired to this handler and to studio2_dmao_w, so a change here reaches all
// the machines.
void studio2_int_w(running_device *device, int level)
{
	cdp1802_set_input_now(state_of(device->machine)->cpu, CDP1802_INPUT_LINE_INT, level);
}

void studio2_dmao_w(running_device *device, int level)
{
	cdp1802_set_input_now(state_of(device->machine)->cpu, CDP1802_INPUT_LINE_DMAOUT, level);
}

// A colour cell of 0x05 drives red and green together with blue off, which makes yellow; bits
// above the lowest three have no effect.
int mpt02_red_r(running_device *device) { return state_of(device->machine)->color & 1; }
int mpt02_blue_r(running_device *device) { return (state_of(device->machine)->color >> 1) & 1; }
int mpt02_green_r(running_device *device) { return (state_of(device->machine)->color >> 2) & 1; }

uint32_t studio2_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	cdp1861_update(state_of(screen->machine)->cdp1861, bitmap, cliprect);
	return 0;
}

uint32_t mpt02_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	cdp1864_update(state_of(screen->machine)->cdp1864, bitmap, cliprect);
	return 0;
}

/* ----- ST2 cartridges ----- */

// A header block, then data blocks; byte k of the page table (from byte 64)
// is the page of data block k. The table has room for 192 data blocks.
constexpr uint32_t ST2_BLOCK = 256, ST2_PAGE_TABLE = 64, ST2_MAX_BLOCKS = 1 + (ST2_BLOCK - ST2_PAGE_TABLE);

// Logs the message, hands it to the image as its error and returns 1, so that the loader can fail
// in a single statement. The format must hold exactly one %s, for the file name. The log gets the
// line end, while the error text is cut at it.
int st2_fail(running_device *image, const char *format)
{
	char message[512];
	std::snprintf(message, sizeof(message), format, image_filename(image));
	logerror("%s", message);
	message[std::strcspn(message, "\n")] = 0;
	image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, message);
	return 1;
}

int st2_load_cartridge(running_device *image)
{
	uint8_t header[ST2_BLOCK];
	// A file of 256 bytes or less has a header at most and no data, so it is turned away before
	// anything is read.
	if (image_file_length(image) <= ST2_BLOCK)
		return st2_fail(image, "Error loading cartridge: Invalid ROM file: %s.\n");
	image_file_seek(image, 0, SEEK_SET);
	if (image_file_read(image, header, ST2_BLOCK) != ST2_BLOCK)
		return st2_fail(image, "Error loading cartridge: Unable to read header from file: %s.\n");
	// The count includes the header block: 5 means four data blocks, 1024 bytes. Anything above
	// 193 would run past the page table's end at byte 255. Counts of 0 and 1 both mean no data,
	// and the load then succeeds without changing the memory.
	const uint32_t blocks = header[4];
	if (blocks > ST2_MAX_BLOCKS)
		return st2_fail(image, "Error loading cartridge: Invalid ROM file: %s.\n");
	// The precisions bound both prints, as the header's text need not end in a zero; the title's
	// 32 bytes stop just where the page table begins.
	logerror("ST2 Catalogue: %.16s\n", reinterpret_cast<const char *>(header + 16));
	logerror("ST2 Title: %.32s\n", reinterpret_cast<const char *>(header + 32));
	// every block is read before any reaches the memory: a file cut short
	// leaves the running cartridge as it was
	const uint32_t data_blocks = blocks > 0 ? blocks - 1 : 0;
	std::vector<uint8_t> data(size_t(data_blocks) * ST2_BLOCK);
	for (uint32_t k = 0; k < data_blocks; k++)
	{
		logerror("ST2 Reading block %u to %04x\n", k, unsigned(header[ST2_PAGE_TABLE + k]) << 8);
		// A short read fails the load here, while the region is still untouched. Bytes in the file
		// beyond the counted blocks are never read.
		if (image_file_read(image, &data[size_t(k) * ST2_BLOCK], ST2_BLOCK) != ST2_BLOCK)
			return st2_fail(image, "Error loading cartridge: Unable to read contents from file: %s.\n");
	}
	uint8_t *region = memory_region_base(image->machine, "ic1");
	// The page is the high byte of the target address: page 0x04 goes to 0x0400. The highest page,
	// 0xff, ends exactly at the region's 0x10000 bytes, so any page value fits, and a region made
	// smaller would need a check here. Pages may also name the built-in ROM's addresses, which are
	// then replaced; if two blocks name one page, the later block stays.
	for (uint32_t k = 0; k < data_blocks; k++)
		std::memcpy(region + (uint32_t(header[ST2_PAGE_TABLE + k]) << 8), &data[size_t(k) * ST2_BLOCK], ST2_BLOCK);
	return 0;
}

/* ----- start and reset ----- */

void setup_beep(running_machine *machine, void *, int32_t)
{
	// The tone starts silent, so nothing sounds until the program raises Q.
	running_device *beep = machine_find_device(machine, "beep");
	beep_set_state(beep, 0);
	beep_set_frequency(beep, 300);
}

void studio2_init(running_machine *machine)
{
	// The beeper is set up by a timer callback due at time zero, not directly in the init
	// function, which keeps the device calls out of the initialisation.
	timer_call_once(machine, attotime_zero, nullptr, 0, setup_beep, __FILE__, __LINE__, "setup_beep");
}

void set_cpu_mode(running_machine *machine, void *, int32_t)
{
	// Ends the hold begun by hold_cpu. Nothing is sent to the CPU: it learns of the change by
	// asking studio2_mode_r.
	state_of(machine)->cdp1802_mode = CDP1802_MODE_RUN;
}

// The shared part of both start functions. The caller must have stored its chip in the state
// already, because the comparison with s->cdp1861 below picks the name under which the EFX level
// is saved.
void common_start(running_machine *machine, running_device *chip, int32_t *efx)
{
	studio2_state *s = state_of(machine);
	s->cpu = machine->firstcpu;
	s->port_a = input_port_by_tag(machine, "A");
	s->port_b = input_port_by_tag(machine, "B");
	// The sizes given, 4 for the modes and levels and 1 for the latch, must match the field types.
	// The name strings identify the entries, so renaming one affects states already saved.
	state_register_entry(machine, "globals", nullptr, 0, "state->cdp1802_mode", &s->cdp1802_mode, 4, 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->keylatch", &s->keylatch, 1, 1, __FILE__, __LINE__);
	// the latch's four bits pick the key line
	state_require_range(machine, s->keylatch, 0, 15, "the studio2's key latch");
	state_register_entry(machine, "globals", nullptr, 0, chip == s->cdp1861 ? "state->cdp1861_efx" : "state->cdp1864_efx",
	                     efx, 4, 1, __FILE__, __LINE__);
}

void studio2_start(running_machine *machine)
{
	studio2_state *s = state_of(machine);
	// This lookup has to come before common_start: with cdp1861 still unset, the level would be
	// registered under the CDP1864's name.
	s->cdp1861 = machine_find_device(machine, "ic2");
	common_start(machine, s->cdp1861, &s->cdp1861_efx);
}

void mpt02_start(running_machine *machine)
{
	studio2_state *s = state_of(machine);
	s->cdp1864 = machine_find_device(machine, "cdp1864");
	common_start(machine, s->cdp1864, &s->cdp1864_efx);
}

// Every reset holds the CPU for 0.2 s.
void hold_cpu(running_machine *machine)
{
	// The mode is set before the timer is started, so the CPU reads as held from the reset on;
	// set_cpu_mode puts it back to run when the time is up.
	state_of(machine)->cdp1802_mode = CDP1802_MODE_RESET;
	timer_call_once(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 5), nullptr, 0, set_cpu_mode, __FILE__,
	                __LINE__, "set_cpu_mode");
}

void studio2_reset(running_machine *machine)
{
	hold_cpu(machine);
	// The video chip is reset through the pointer that the start function stored, so a start must
	// have come before the first reset.
	device_call_reset(state_of(machine)->cdp1861);
}

void mpt02_reset(running_machine *machine)
{
	hold_cpu(machine);
	device_call_reset(state_of(machine)->cdp1864);
}

/* ----- the configuration's records ----- */

const cdp1802_config studio2_cdp1802_config = { studio2_mode_r, studio2_ef_inputs_r, nullptr, DEVCB_LINE(studio2_q_w),
	                                            DEVCB_NULL, DEVCB_DEVICE_HANDLER("ic2", cdp1861_dma_w) };

// Differs from the Studio II record in two places: the flags take the CDP1864's EFX level, and DMA
// bytes pass through mpt02_dma_out_w to pick up their colour instead of going straight to the
// chip.
const cdp1802_config mpt02_cdp1802_config = { studio2_mode_r, mpt02_ef_inputs_r, nullptr, DEVCB_LINE(studio2_q_w),
	                                          DEVCB_NULL, DEVCB_HANDLER(mpt02_dma_out_w) };

// The first two entries are device tags and must match the names in the machine configuration:
// "ic1" is the CPU and "screen" the display.
const cdp1861_interface studio2_cdp1861_intf = { "ic1", "screen", DEVCB_LINE(studio2_int_w), DEVCB_LINE(studio2_dmao_w),
	                                             DEVCB_LINE(studio2_efx_w) };

// The chip's colour inputs by pen bit (green, blue, red): red reads bit 0
// of the colour cell, blue bit 1, green bit 2.
const cdp1864_interface mpt02_cdp1864_intf = { "ic1",
	                                           "screen",
	                                           1,   // interlaced
	                                           { DEVCB_LINE(mpt02_green_r), DEVCB_LINE(mpt02_blue_r), DEVCB_LINE(mpt02_red_r) },
	                                           DEVCB_LINE(studio2_int_w),
	                                           DEVCB_LINE(studio2_dmao_w),
	                                           DEVCB_LINE(mpt02_efx_w),
	                                           2200,
	                                           1000,
	                                           5100,
	                                           4700 };

void visicom_palette(running_machine *machine, const uint8_t *)
{
	// The entries are alpha, red, green and blue bytes: dark green, blue, bright green and red.
	// Their number must agree with the palette length of 4 in the Visicom configuration.
	static const rgb_t colours[4] = { 0xff008000, 0xff0000ff, 0xff00ff00, 0xffff0000 };
	for (uint32_t i = 0; i < 4; i++)
		palette_set_entry_color(machine->palette, i, colours[i]);
}

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(studio2_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x0800, 0x09ff) AM_MIRROR(0xf400) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(studio2_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x01, 0x01) AM_DEVREAD("ic2", studio2_cdp1861_dispon_r)
	AM_RANGE(0x02, 0x02) AM_WRITE(keylatch_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(visicom_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x1000, 0x10ff) AM_RAM
	AM_RANGE(0x1100, 0x11ff) AM_RAM AM_BASE_MEMBER(studio2_state, colorram)
	AM_RANGE(0x1300, 0x13ff) AM_RAM AM_BASE_MEMBER(studio2_state, colorram1)
ADDRESS_MAP_END

static ADDRESS_MAP_START(visicom_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x01, 0x01) AM_DEVWRITE("ic2", visicom_cdp1861_dispon_w)
	AM_RANGE(0x02, 0x02) AM_WRITE(keylatch_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(mpt02_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x0800, 0x09ff) AM_RAM
	AM_RANGE(0x0b00, 0x0b3f) AM_RAM AM_BASE_MEMBER(studio2_state, colorram)
	AM_RANGE(0x0c00, 0x0fff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(mpt02_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x01, 0x01) AM_DEVREADWRITE("cdp1864", cdp1864_dispon_r, cdp1864_step_bgcolor_w)
	AM_RANGE(0x02, 0x02) AM_WRITE(keylatch_w)
	AM_RANGE(0x04, 0x04) AM_DEVREADWRITE("cdp1864", cdp1864_dispoff_r, cdp1864_tone_latch_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys read 1 while held ----- */

#define SKEY(pad, n, item) PORT_BIT(1 << (n), 0, KEYPAD) PORT_NAME(pad " " #n) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(studio2)
	PORT_START("A")
	SKEY("A", 0, LALT) SKEY("A", 1, Q) SKEY("A", 2, W) SKEY("A", 3, E) SKEY("A", 4, A)
	SKEY("A", 5, S) SKEY("A", 6, D) SKEY("A", 7, Z) SKEY("A", 8, X) SKEY("A", 9, C)
	PORT_START("B")
	SKEY("B", 0, 0_PAD) SKEY("B", 1, 7_PAD) SKEY("B", 2, 8_PAD) SKEY("B", 3, 9_PAD) SKEY("B", 4, 4_PAD)
	SKEY("B", 5, 5_PAD) SKEY("B", 6, 6_PAD) SKEY("B", 7, 1_PAD) SKEY("B", 8, 2_PAD) SKEY("B", 9, 3_PAD)
INPUT_PORTS_END
// clang-format on

#undef SKEY

/* ----- machine configurations ----- */

// clang-format off
MCONFIG_START(studio2_common_config)
	MCONFIG_DRIVER_DATA(studio2_state::alloc)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("beep", SOUND_BEEP, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)
	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("st2")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(st2_load_cartridge)
MCONFIG_END

// The CDP1861 systems: 112 dots a line at the CPU clock, 262 lines.
#define STUDIO2_CONFIG(name, clock, map, io_map, period, vblank, colours, palette, video_clock) \
	MCONFIG_START(name) \
	MCONFIG_INCLUDE(studio2_common_config) \
	MCONFIG_CPU_ADD("ic1", cdp1802_get_info, clock) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, io_map) \
	MCONFIG_DEVICE_CONFIG(studio2_cdp1802_config) \
	MCONFIG_MACHINE_START(studio2_start) \
	MCONFIG_MACHINE_RESET(studio2_reset) \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_REFRESH_PERIOD(period) \
	MCONFIG_SCREEN_VBLANK_TIME(vblank) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(112, 262) \
	MCONFIG_SCREEN_VISIBLE_AREA(12, 111, 16, 261) \
	MCONFIG_PALETTE_LENGTH(colours) \
	MCONFIG_PALETTE_INIT(palette) \
	MCONFIG_VIDEO_UPDATE(studio2_video_update) \
	MCONFIG_DEVICE_ADD("ic2", CDP1861, video_clock) \
	MCONFIG_DEVICE_CONFIG(studio2_cdp1861_intf) \
	MCONFIG_END

// 59.98 and 60.99 Hz, 16 lines of VBLANK
STUDIO2_CONFIG(studio2_machine_config, 1760000, studio2_map, studio2_io_map, 16672727272727273LL, 1018181818181818LL, 2,
               palette_init_black_and_white, 1760000)
STUDIO2_CONFIG(visicom_machine_config, 1789772, visicom_map, visicom_io_map, 16395384440005536LL, 1001244851298048LL, 4,
               visicom_palette, 223721)

MCONFIG_START(mpt02_machine_config)
	MCONFIG_INCLUDE(studio2_common_config)
	MCONFIG_CPU_ADD("ic1", cdp1802_get_info, 1750000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mpt02_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mpt02_io_map)
	MCONFIG_DEVICE_CONFIG(mpt02_cdp1802_config)
	MCONFIG_MACHINE_START(mpt02_start)
	MCONFIG_MACHINE_RESET(mpt02_reset)
	// 112 dots a line, 312 lines: 50.08 Hz, 24 lines of VBLANK
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(19968000000000000LL)
	MCONFIG_SCREEN_VBLANK_TIME(1536000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(112, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(8, 103, 20, 307)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_VIDEO_UPDATE(mpt02_video_update)
	MCONFIG_SOUND_ADD("cdp1864", CDP1864, 1750000)
	MCONFIG_SOUND_CONFIG(mpt02_cdp1864_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
MCONFIG_END
// clang-format on

#undef STUDIO2_CONFIG

/* ----- ROM sets ----- */

ROM_START(studio2)
	ROM_REGION(0x10000, "ic1", 0)
	ROM_LOAD("studio2-0.bin", 0x0000, 0x0200, "")
	ROM_LOAD("studio2-1.bin", 0x0200, 0x0200, "")
	ROM_LOAD("studio2-2.bin", 0x0400, 0x0200, "")
	ROM_LOAD("studio2-3.bin", 0x0600, 0x0200, "")
ROM_END

ROM_START(visicom)
	ROM_REGION(0x10000, "ic1", 0)
	ROM_LOAD("visicom.bin", 0x0000, 0x0800, "")
ROM_END

ROM_START(mpt02)
	ROM_REGION(0x10000, "ic1", 0)
	ROM_LOAD("mpt02-0.bin", 0x0000, 0x0400, "")
	ROM_LOAD("mpt02-1.bin", 0x0400, 0x0400, "")
	ROM_LOAD("mpt02-2.bin", 0x0c00, 0x0400, "")
ROM_END

#define rom_mpt02h rom_mpt02
#define rom_mtc9016 rom_mpt02
#define rom_shmc1200 rom_mpt02
#define rom_cm1200 rom_mpt02
#define rom_apollo80 rom_mpt02

/* ----- system drivers ----- */

#define STUDIO2_DRIVER(name, parent, description, year, maker, config, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/studio2.cpp", parent, #name, description, year, maker, \
		                                config, INPUT_PORTS_NAME(studio2), studio2_init, ROM_NAME(name), nullptr, flags };

constexpr uint32_t MPT02_FLAGS = GAME_SUPPORTS_SAVE | GAME_WRONG_COLORS;

// Each of these entries shares studio2_init and the two keypads; what sets the machines apart is
// the configuration and the ROM set. The macro builds the ROM name from the driver name, so the
// MPT-02 relatives need the rom_ defines above to reach the mpt02 set.
STUDIO2_DRIVER(studio2, "0", "Studio II", "1977", "RCA", studio2_machine_config, GAME_SUPPORTS_SAVE)
STUDIO2_DRIVER(visicom, "studio2", "Visicom COM-100 (Japan)", "1978", "Toshiba", visicom_machine_config,
               GAME_SUPPORTS_SAVE | GAME_WRONG_COLORS | GAME_IMPERFECT_GRAPHICS)
STUDIO2_DRIVER(mpt02, "studio2", "Victory MPT-02 Home TV Programmer (Austria)", "1978", "Soundic", mpt02_machine_config,
               MPT02_FLAGS)
STUDIO2_DRIVER(mpt02h, "studio2", "MPT-02 Jeu TV Programmable (France)", "1978", "Hanimex", mpt02_machine_config,
               MPT02_FLAGS)
STUDIO2_DRIVER(mtc9016, "studio2", "9016 Telespiel Computer (Germany)", "1978", "Mustang", mpt02_machine_config,
               MPT02_FLAGS)
STUDIO2_DRIVER(shmc1200, "studio2", "1200 Micro Computer (Australia)", "1978", "Sheen", mpt02_machine_config,
               MPT02_FLAGS)
STUDIO2_DRIVER(cm1200, "studio2", "M-1200 (?)", "1978", "Conic", mpt02_machine_config, MPT02_FLAGS)
STUDIO2_DRIVER(apollo80, "studio2", "Apollo 80 (Germany)", "1978", "Academy", mpt02_machine_config, MPT02_FLAGS)

#undef STUDIO2_DRIVER
