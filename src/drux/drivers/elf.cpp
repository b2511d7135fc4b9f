// elf.cpp - the Netronics ELF II: a CDP1802 with 256 bytes of RAM and no
// ROM, a CDP1861 picture taken from RAM by DMA, a hex keypad on an
// MM74C923 encoder, two DM9368 digits, the Q LED and the front-panel
// switches RUN, LOAD, M/P and INPUT. Programs are keyed in (LOAD on, RUN
// off: each INPUT press stores the keypad latch by DMA-in) or quickloaded
// as raw memory images.
//
//   00-FF  RAM (every address AND 0xFF)    I/O: 1 display on, 4 keypad/digits
//
// Its files:
//   tests  tests/drux/drivers/test_elf2.cpp
//   bench  bench/trainer_elf.h
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/snapquik.h"
#include "drux/video/cdp1861.h"
#include "drux/video/dm9368.h"
#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/mm74c923.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

// The bezel names tie the picture to the outputs: "led0" is what elf2_q_w stores, and digit0, on
// the left, belongs to the DM9368 added with number 0, "a8", which show() gives the high nibble. A
// renamed bezel would stop following its output.
const char elf2_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"digit\" defstate=\"0\">\n"
	"\t\t<led7seg><color red=\"0.75\" green=\"0.0\" blue=\"0.0\" /></led7seg>\n"
	"\t</element>\n"
	"\t<element name=\"red_led\" defstate=\"0\">\n"
	"\t\t<disk state=\"1\"><color red=\"0.75\" green=\"0.0\" blue=\"0.0\" /></disk>\n"
	"\t\t<disk state=\"0\"><color red=\"0.09375\" green=\"0.0\" blue=\"0.0\" /></disk>\n"
	"\t</element>\n"
	"\t<view name=\"Standard\">\n"
	"\t\t<bezel name=\"digit0\" element=\"digit\"><bounds x=\"0\" y=\"0\" width=\"18\" height=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"digit1\" element=\"digit\"><bounds x=\"18\" y=\"0\" width=\"18\" height=\"24\" /></bezel>\n"
	"\t\t<bezel name=\"led0\" element=\"red_led\"><bounds x=\"40\" y=\"5\" width=\"5\" height=\"5\" /></bezel>\n"
	"\t</view>\n"
	"\t<view name=\"CDP1861\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"4\" bottom=\"3\" /></screen>\n"
	"\t</view>\n"
	"</voxalayout>\n";

// One instance per machine, shared by the bus handlers, the CPU callbacks and the device
// callbacks. elf2_machine_start fills in the pointers, so it has to run before any of those
// handlers.
struct elf2_state
{
	DRIVER_STATE_ALLOC(elf2_state)

	int32_t         cdp1861_efx;
	// The keypad latch: the last two keys, the newer one in the low nibble. The CPU gets it from
	// port 4 or as the DMA-in byte.
	uint8_t         data;
	running_device *cdp1861;
	running_device *mm74c923;
	running_device *dm9368_l;
	running_device *dm9368_h;
	running_device *cassette;
	running_device *cpu;
	// Start of the RAM device's memory, the same bytes that bank1 shows to the CPU and that a
	// quickload fills.
	uint8_t *       ram;
	// Kept so that elf2_mode_r, which runs all the time, puts up a message on a change and not on
	// each call.
	int32_t         shown_mode;   // the mode last shown, -1 none yet
};

elf2_state *state_of(running_machine *machine) { return static_cast<elf2_state *>(machine->driver_data); }

// The values are the PORT_BIT masks of the "SPECIAL" port and have to change together with them.
enum { SWITCH_RUN = 0x01, SWITCH_LOAD = 0x02, SWITCH_MP = 0x04, SWITCH_INPUT = 0x08 };

// Reads the port at the time of the call, so a switch flipped while a program runs takes effect at
// the next access that asks for it.
bool switch_on(running_machine *machine, uint32_t mask)
{
	return (input_port_read(machine, "SPECIAL") & mask) != 0;
}

// The CDP1861's requests come 14 machine cycles apart: its lines are set at once.
void set_cpu_line(running_device *cpu, int line, int level) { cdp1802_set_input_now(cpu, line, level); }

// Splits a byte over the two digits: 0xA7 sends 7 to the low one and 0x0A to the high one. Port 4
// writes, loading and key presses all end here, so the latest caller owns the display.
void show(elf2_state *s, uint8_t value)
{
	dm9368_w(s->dm9368_l, 0, value & 0x0f);
	dm9368_w(s->dm9368_h, 0, value >> 4);
}

/* ----- buses ----- */

uint8_t data_r(address_space *space, offs_t) { return state_of(space->machine)->data; }

// An output to port 4 changes the digits and leaves the keypad latch alone, so a later input from
// the same port still returns the keys.
void data_w(address_space *space, offs_t, uint8_t data) { show(state_of(space->machine), data); }

// The read itself is the command: it pulses the display-on input of the CDP1861. The 0xff carries
// no information.
uint8_t dispon_r(running_device *device, uint32_t)
{
	cdp1861_pulse_dispon(device);
	return 0xff;
}

// Handles CPU writes over the whole page, while reads go straight to bank1. This is also where a
// byte arrives that the CPU took in by DMA from elf2_dma_r.
void memory_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	if (!switch_on(machine, SWITCH_LOAD))
		return;
	elf2_state *s = state_of(machine);
	// Taken as a reference so that the display further down shows what the cell holds after the
	// M/P switch has had its say, not simply the byte offered.
	uint8_t &cell = s->ram[offset & 0xff];
	// With M/P on, the cell keeps its contents and they are shown instead. If it holds 0x12 and
	// the latch offers 0x34, the digits read 12; INPUT then steps through memory without altering
	// it.
	if (!switch_on(machine, SWITCH_MP))
		cell = data;
	show(s, cell);
}

/* ----- the CPU's control lines ----- */

int elf2_mode_r(running_device *device)
{
	// Indexed by the mode number worked out below, so the order of the names must follow that
	// formula.
	static const char *const names[4] = { "LOAD", "RESET", "PAUSE", "RUN" };
	const uint32_t special = input_port_read(device->machine, "SPECIAL");
	const int run = (special & SWITCH_RUN) ? 1 : 0, load = (special & SWITCH_LOAD) ? 1 : 0;
	// RUN weighs 2 and LOAD counts inverted: LOAD alone gives 0, both off give 1 (RESET), both on
	// give 2 (PAUSE) and RUN alone gives 3. The number goes back to the CPU as its mode.
	const int mode = 2 * run + (1 - load);
	// the CPU asks at every cycle: the mode is shown when it changes
	elf2_state *s = state_of(device->machine);
	if (mode != s->shown_mode)
	{
		s->shown_mode = mode;
		popup_message("%s", names[mode]);
	}
	return mode;
}

// Builds the four EF flags as bits 0 to 3. Bit 0 is the inverse of the level last sent by the
// CDP1861, bits 1 and 2 are constantly set, and bit 3 is set while INPUT is held. With the CDP1861
// level at 1 and INPUT released the result is 0x06.
int elf2_ef_r(running_device *device)
{
	const elf2_state *s = state_of(device->machine);
	int flags = s->cdp1861_efx ? 0 : 0x01;
	flags |= 0x02 | 0x04;
	if (switch_on(device->machine, SWITCH_INPUT))
		flags |= 0x08;
	return flags;
}

// SC1 is high in the 1802's DMA and interrupt states, so the DMA-in request raised by INPUT is
// withdrawn as soon as the CPU answers it. If the line stayed up, one press would go on storing
// the latch into address after address.
void elf2_sc_w(running_device *device, int, int, int sc1)
{
	if (sc1)
		set_cpu_line(device, CDP1802_INPUT_LINE_DMAIN, 0);
}

void elf2_q_w(running_device *, int level) { output_store_indexed_value("led", 0, level ? 1 : 0); }

// Supplies the byte for a DMA-in cycle. The address is ignored because the keypad latch is the one
// source.
uint8_t elf2_dma_r(running_device *device, uint32_t) { return state_of(device->machine)->data; }

// The level is just remembered; the CPU learns of it when it next asks elf2_ef_r for its flags.
void elf2_efx_w(running_device *device, int level) { state_of(device->machine)->cdp1861_efx = level; }

// The device passed in is the CDP1861, the caller, so the CPU has to come from the state.
void elf2_int_w(running_device *device, int level)
{
	set_cpu_line(state_of(device->machine)->cpu, CDP1802_INPUT_LINE_INT, level);
}

void elf2_dmao_w(running_device *device, int level)
{
	set_cpu_line(state_of(device->machine)->cpu, CDP1802_INPUT_LINE_DMAOUT, level);
}

// A recognised key shifts its code into the latch.
void elf2_da_w(running_device *device, int level)
{
	// The encoder reports both edges of its data-available line. Acting on the release as well
	// would shift the same digit in twice.
	if (!level)
		return;
	elf2_state *s = state_of(device->machine);
	// The cast drops the oldest digit: with 0x3A in the latch, key 7 gives 0xA7. Two presses
	// therefore replace the whole byte, and a mistyped digit is cured by typing on.
	s->data = uint8_t((s->data << 4) | (mm74c923_r(s->mm74c923, 0) & 0x0f));
	// While loading, the digits echo the keys. With LOAD off they are left to the running program,
	// which writes them through port 4.
	if (switch_on(device->machine, SWITCH_LOAD))
		show(s, s->data);
}

// Only the press raises DMA-in. The release does nothing here, since elf2_sc_w lowers the line
// once the CPU has responded.
void elf2_input_changed(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	if (newval)
		set_cpu_line(state_of(field->port->machine)->cpu, CDP1802_INPUT_LINE_DMAIN, 1);
}

uint32_t elf2_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	cdp1861_update(state_of(screen->machine)->cdp1861, bitmap, cliprect);
	return 0;
}

/* ----- quickload ----- */

int elf2_quickload(running_device *image, const char *, int file_size)
{
	running_machine *machine = image->machine;
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	const uint32_t size = druxram_get_size(ram);
	// The size is checked before the read because the file goes directly into the RAM buffer. With
	// 256 bytes of RAM a 256-byte file fits and a 257-byte one is refused; a shorter one leaves
	// the rest of RAM as it was.
	if (file_size < 0 || uint32_t(file_size) > size)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the file is longer than the RAM");
		return 1;
	}
	// Goes round memory_w, so the LOAD and M/P switches have no say in a quickload. The image
	// starts at address 0.
	if (image_file_read(image, druxram_get_ptr(ram), uint32_t(file_size)) != uint32_t(file_size))
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the file cannot be read");
		return 1;
	}
	return 0;
}

/* ----- start ----- */

void elf2_machine_start(running_machine *machine)
{
	elf2_state *s = state_of(machine);
	s->cdp1861 = machine_find_device(machine, "a14");
	s->mm74c923 = machine_find_device(machine, "a10");
	s->dm9368_l = machine_find_device(machine, "a12");
	s->dm9368_h = machine_find_device(machine, "a8");
	s->cassette = machine_find_device(machine, "cassette");
	s->cpu = machine_find_device(machine, "a6");
	// No mode has this number, so the first call of elf2_mode_r announces the mode.
	s->shown_mode = -1;
	dm9368_set_ripple_blank(s->dm9368_l, 1);
	dm9368_set_ripple_blank(s->dm9368_h, 1);
	address_space *program = device_get_space(s->cpu, ADDRESS_SPACE_PROGRAM);
	// The address map leaves the page empty and it is filled here: the bank serves reads alone,
	// and the handler installed next takes the writes, which need the switches checked.
	memory_install_bank(program, 0x00, 0xff, 0, 0, "bank1", nullptr);
	memory_install_handler8(program, 0x00, 0xff, 0, 0, nullptr, nullptr, memory_w, "memory_w", 0);
	// Must come before the bank is configured, since the bank is given this pointer.
	s->ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	memory_configure_bank(machine, "bank1", 0, 1, s->ram, 0);
	memory_set_bank(machine, "bank1", 0);
	// The latch and the CDP1861 flag are the driver's own changing machine state. The device
	// pointers are looked up again at each start, and shown_mode affects nothing but the message.
	state_register_entry(machine, "globals", nullptr, 0, "state->cdp1861_efx", &s->cdp1861_efx, 4, 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->data", &s->data, 1, 1, __FILE__, __LINE__);
}

// Callbacks by position: mode, EF flags, state code, Q, DMA-in and DMA-out. The last goes directly
// to the CDP1861, which receives the picture bytes from RAM that way.
const cdp1802_config elf2_cdp1802_config = { elf2_mode_r,
	                                         elf2_ef_r,
	                                         elf2_sc_w,
	                                         DEVCB_LINE(elf2_q_w),
	                                         DEVCB_HANDLER(elf2_dma_r),
	                                         DEVCB_DEVICE_HANDLER("a14", cdp1861_dma_w) };

const cdp1861_interface elf2_cdp1861_intf = { "a6", "screen", DEVCB_LINE(elf2_int_w), DEVCB_LINE(elf2_dmao_w),
	                                          DEVCB_LINE(elf2_efx_w) };

// The four ports are the columns, and bits 0 to 3 in each are the rows. The keys are placed so
// that the digit is 4 * bit + column: "X2" with mask 0x04 is 4 * 2 + 1 = 9. That is why elf2_da_w
// can use the encoder's code as the digit without a table.
const mm74c923_interface elf2_mm74c923_intf = { 1.5e-7, 1e-6,
	                                            { DEVCB_INPUT_PORT("X1"), DEVCB_INPUT_PORT("X2"), DEVCB_INPUT_PORT("X3"),
	                                              DEVCB_INPUT_PORT("X4"), DEVCB_NULL },
	                                            DEVCB_LINE(elf2_da_w) };

const cassette_config elf2_cassette_config = { cassette_default_formats, nullptr,
	                                           cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED |
	                                                          CASSETTE_SPEAKER_MUTED) };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(elf2_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
ADDRESS_MAP_END

static ADDRESS_MAP_START(elf2_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x01, 0x01) AM_DEVREAD("a14", dispon_r)
	AM_RANGE(0x04, 0x04) AM_READWRITE(data_r, data_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keypad keys read 0 while held ----- */

#define EKEY(mask, digit, ch) PORT_BIT(mask, mask, KEYPAD) PORT_CODE(KEYCODE(ITEM_ID_##digit)) PORT_CHAR(ch)

// clang-format off
INPUT_PORTS_START(elf2)
	PORT_START("X1")
	EKEY(0x01, 0, '0') EKEY(0x02, 4, '4') EKEY(0x04, 8, '8') EKEY(0x08, C, 'C') PORT_BIT(0x10, 0x10, UNUSED)
	PORT_START("X2")
	EKEY(0x01, 1, '1') EKEY(0x02, 5, '5') EKEY(0x04, 9, '9') EKEY(0x08, D, 'D') PORT_BIT(0x10, 0x10, UNUSED)
	PORT_START("X3")
	EKEY(0x01, 2, '2') EKEY(0x02, 6, '6') EKEY(0x04, A, 'A') EKEY(0x08, E, 'E') PORT_BIT(0x10, 0x10, UNUSED)
	PORT_START("X4")
	EKEY(0x01, 3, '3') EKEY(0x02, 7, '7') EKEY(0x04, B, 'B') EKEY(0x08, F, 'F') PORT_BIT(0x10, 0x10, UNUSED)
	PORT_START("SPECIAL")
	PORT_BIT(0x01, 0x00, KEYPAD) PORT_NAME("RUN") PORT_CODE(KEYCODE(ITEM_ID_R)) PORT_TOGGLE
	PORT_BIT(0x02, 0x00, KEYPAD) PORT_NAME("LOAD") PORT_CODE(KEYCODE(ITEM_ID_L)) PORT_TOGGLE
	PORT_BIT(0x04, 0x00, KEYPAD) PORT_NAME("M/P") PORT_CODE(KEYCODE(ITEM_ID_M)) PORT_TOGGLE
	PORT_BIT(0x08, 0x00, KEYPAD) PORT_NAME("INPUT") PORT_CODE(KEYCODE(ITEM_ID_ENTER))
		PORT_CHANGED(elf2_input_changed, nullptr)
INPUT_PORTS_END
// clang-format on

#undef EKEY

/* ----- machine configuration ----- */

MCONFIG_START(elf2_machine_config)
	MCONFIG_DRIVER_DATA(elf2_state::alloc)

	MCONFIG_CPU_ADD("a6", cdp1802_get_info, 1789772)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, elf2_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, elf2_io)
	MCONFIG_DEVICE_CONFIG(elf2_cdp1802_config)
	MCONFIG_MACHINE_START(elf2_machine_start)

	MCONFIG_DEFAULT_LAYOUT(elf2_layout)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16395384440005536LL)
	MCONFIG_SCREEN_VBLANK_TIME(1001244851298048LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(112, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(12, 111, 16, 261)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(elf2_video_update)

	MCONFIG_MM74C923_ADD("a10", elf2_mm74c923_intf)
	MCONFIG_DM9368_ADD("a8", 0, nullptr)
	MCONFIG_DM9368_ADD("a12", 1, nullptr)
	MCONFIG_DEVICE_ADD("a14", CDP1861, 1789772)
	MCONFIG_DEVICE_CONFIG(elf2_cdp1861_intf)

	MCONFIG_CASSETTE_ADD("cassette", elf2_cassette_config)
	MCONFIG_QUICKLOAD_ADD("quickload", elf2_quickload, "bin", 0)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("256")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM set: none ----- */

ROM_START(elf2)
	ROM_REGION(0x10000, "a6", ROMREGION_ERASE00)
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_elf2;
// GAME_SUPPORTS_SAVE relies on the entries registered in elf2_machine_start; a new field that
// affects the emulation needs one there too.
const game_driver driver_elf2 = { "src/drux/drivers/elf.cpp", "0", "elf2", "Elf II", "1978", "Netronics",
	                              elf2_machine_config, INPUT_PORTS_NAME(elf2), nullptr, ROM_NAME(elf2), nullptr,
	                              GAME_NO_SOUND | GAME_SUPPORTS_SAVE };
