// vic20.cpp - the VIC-20 family: a 6502 with the 6560/6561 video and sound
// chip, two 6522 VIAs on the keyboard, joystick, cassette and serial bus,
// RAM expansions and cartridges, and a 1540 on the bus.
#include "drux/drivers/vic20.h"
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/snapquik.h"
#include "drux/drivers/c64.h"
#include "drux/formats/cbm_tap.h"
#include "drux/image.h"
#include "drux/machine/c1541.h"
#include "drux/machine/cbmiec.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/via6522.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/mos6560.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>
#include <strings.h>

namespace {

// Emulates a 6502 home computer whose two VIAs join the CPU to the keyboard, joystick, tape and
// serial bus, while a 6560 or 6561 makes picture and sound. The interface tables route chip pins
// to small handlers, which reach other devices through the one vic20_state; vic20_machine_start
// must fill its pointers before those handlers run. Writes leave state for later reads: the column
// latch set through "uab1" decides what its port A returns. Cartridge data is read into the CPU's
// ROM region and mapped at load, then mapped again at machine start after the expansion RAM.
constexpr uint32_t VIC20_NTSC_CLOCK = 1022727, VIC20_PAL_CLOCK = 1108404;
constexpr int CPU_NMI_LINE = 32;

vic20_state *state_of(running_device *device) { return vic20_get_state(device->machine); }

// A tag the running system does not define reads as 0, so callers that invert the result see its
// switches as open.
uint32_t port(running_machine *machine, const char *tag) { return input_port_read_by_tag_or_default(machine, tag, 0); }

// Relies on the 6502 being the first CPU in the configuration. The video chip's reads go through
// this same space, so they see what is mapped for the CPU.
address_space *program(running_machine *machine) { return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM); }

/* ----- VIA "uab3" ----- */

uint8_t vic20_via0_pa_r(running_device *device, uint32_t)
{
	vic20_state *s = state_of(device);
	uint8_t data = 0x80;
	// The serial lines are read at their bus level, not inverted, unlike the writes to ATN, CLK
	// and DATA.
	data |= uint8_t(cbm_iec_clk_r(s->serial_bus) ? 0x01 : 0);
	data |= uint8_t(cbm_iec_data_r(s->serial_bus) ? 0x02 : 0);
	// "JOY" holds ones for closed switches and the port reads zeros for them, hence the inversion.
	// With only up held, "JOY" is 0x04 and bits 2 to 5 read 0x38. Right is missing here because it
	// arrives on port B of the other VIA.
	data |= uint8_t(~port(device->machine, "JOY") & 0x3c);
	// The tape switch bit reads 1 while no deck key is down. It follows the key state and not the
	// motor, so a deck in play whose motor CA2 has turned off still reads 0.
	if ((cassette_get_state(s->cassette) & CASSETTE_MASK_UISTATE) == CASSETTE_STOPPED)
		data |= 0x40;
	return data;
}

void vic20_via0_pa_w(running_device *device, uint32_t, uint8_t data)
{
	// Bit 7 is inverted on its way out: writing 1 pulls ATN to 0 and writing 0 releases it. The
	// other bits have no effect here.
	cbm_iec_atn_w(state_of(device)->serial_bus, device, (data & 0x80) ? 0 : 1);
}

uint8_t vic20_via0_pb_r(running_device *, uint32_t) { return 0; }
void vic20_via0_pb_w(running_device *, uint32_t, uint8_t) {}

void vic20_via0_ca2_w(running_device *device, int level)
{
	vic20_state *s = state_of(device);
	// CA2 low runs the motor. The sampling timer starts and stops with it, so tape levels reach
	// CA1 of "uab1" just while the tape moves.
	if (!level)
	{
		cassette_change_state(s->cassette, CASSETTE_MOTOR_ENABLED, CASSETTE_MASK_MOTOR);
		// The zero delay makes the first sample due at once; the rest follow about 23 microseconds
		// apart.
		timer_device_arm(s->cassette_timer, attotime_zero, 0, attotime_in_hz(44100));
	}
	else
	{
		cassette_change_state(s->cassette, CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
		timer_device_set_enabled(s->cassette_timer, 0);
	}
}

/* ----- VIA "uab1" ----- */

uint8_t vic20_via1_pa_r(running_device *device, uint32_t)
{
	// The index is the key_col bit that selects the row, so the order of the names matters.
	static const char *const rows[8] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7" };
	const uint32_t col = state_of(device)->key_col;
	// Rows whose key_col bit is 0 are ANDed together, and a pressed key is a 0 in its row. With
	// key_col at 0xfd only "ROW1" is read, and Return held there, mask 0x80, gives 0x7f. With
	// key_col at 0 all eight rows merge, which shows that a key is down but not in which row; with
	// 0xff the result stays 0xff.
	uint8_t data = 0xff;
	for (int n = 0; n < 8; n++)
		if (!(col & (1u << n)))
			data &= uint8_t(input_port_read_by_tag_or_default(device->machine, rows[n], 0xff));
	return data;
}

uint8_t vic20_via1_pb_r(running_device *device, uint32_t)
{
	// Joystick right shares the port with the keyboard columns and reads 0 when held. The low
	// seven bits read 1 whatever was last written to the latch.
	return uint8_t(0x7f | (~port(device->machine, "JOY") & 0x80));
}

void vic20_via1_pb_w(running_device *device, uint32_t, uint8_t data)
{
	vic20_state *s = state_of(device);
	// One write serves two outputs: the whole byte selects columns for the next port A read, and
	// bit 3 also sets the tape level. Scanning the keyboard therefore moves the tape output as
	// well.
	s->key_col = data;
	cassette_output(s->cassette, (data & 0x08) ? -1.0 : 1.0);
}

void vic20_via1_ca2_w(running_device *device, int level)
{
	// CA2 is inverted on its way to CLK: level 1 pulls the line to 0 and level 0 releases it.
	cbm_iec_clk_w(state_of(device)->serial_bus, device, level ? 0 : 1);
}

void vic20_via1_cb2_w(running_device *device, int level)
{
	// DATA is inverted like CLK. Both come from this VIA but ATN comes from the other, so serial
	// transfers need the two chips together.
	cbm_iec_data_w(state_of(device)->serial_bus, device, level ? 0 : 1);
}

void vic20_cassette_tick(running_device *timer, void *, int32_t)
{
	vic20_state *s = state_of(timer);
	// The tape level becomes one bit with its threshold at zero: 0.2 gives 1 and exactly 0.0 gives
	// 0. CA1 reacts to edges, so repeated equal samples cause nothing new.
	via_ca1_w(s->via1, cassette_input(s->cassette) > 0.0 ? 1 : 0);
}

// Entries are positional, the outputs running A, B, CA1, CB1, CA2, CB2 and then the interrupt.
// This interrupt goes to NMI, which the 6502 cannot mask.
const via6522_interface vic20_via0_intf = {
	DEVCB_HANDLER(vic20_via0_pa_r), DEVCB_HANDLER(vic20_via0_pb_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(vic20_via0_pa_w), DEVCB_HANDLER(vic20_via0_pb_w), DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(vic20_via0_ca2_w), DEVCB_NULL, DEVCB_CPU_INPUT_LINE("ue10", CPU_NMI_LINE)
};

const via6522_interface vic20_via1_intf = {
	DEVCB_HANDLER(vic20_via1_pa_r), DEVCB_HANDLER(vic20_via1_pb_r), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_HANDLER(vic20_via1_pb_w), DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(vic20_via1_ca2_w), DEVCB_LINE(vic20_via1_cb2_w), DEVCB_CPU_INPUT_LINE("ue10", 0)
};

// Lists who is told of bus line changes. The drive hears ATN and reset, and "uab1" gets its line
// on CB1. CLK and DATA are not reported to a VIA; programs poll them through port A of "uab3". The
// null tag ends the list.
const cbm_iec_daisy_config vic20_iec_chain[] = {
	{ "uab3", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ "uab1", DEVCB_DEVICE_LINE("uab1", via_cb1_w), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ "c1540", DEVCB_NULL, DEVCB_DEVICE_LINE("c1540", c1541_iec_atn_w), DEVCB_NULL, DEVCB_NULL,
	  DEVCB_DEVICE_LINE("c1540", c1541_iec_reset_w) },
	{ nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL }
};

/* ----- 6560 callbacks ----- */

int vic20_lightx_cb(running_machine *machine)
{
	// Clearing bit 0 makes positions move in steps of two: a reading of 151 is passed on as 150.
	return int(input_port_read_by_tag_or_default(machine, "LIGHTX", 0) & ~1u);
}
int vic20_lighty_cb(running_machine *machine)
{
	return int(input_port_read_by_tag_or_default(machine, "LIGHTY", 0) & ~1u);
}
int vic20_lightbutton_cb(running_machine *machine)
{
	// The pen button counts only while "CTRLSEL" selects the light pen, 0x20; otherwise bit 0x40
	// would reach the chip with another controller chosen. A press returns 0x40 and not 1, so test
	// for non-zero.
	return (port(machine, "CTRLSEL") & 0xf0) == 0x20 ? int(port(machine, "JOY") & 0x40) : 0;
}
int vic20_paddle0_cb(running_machine *machine) { return int(port(machine, "PADDLE0")); }
int vic20_paddle1_cb(running_machine *machine) { return int(port(machine, "PADDLE1")); }

const mos6560_interface vic20_6560_intf = { "screen", MOS6560_NTSC, vic20_lightx_cb, vic20_lighty_cb,
	                                        vic20_lightbutton_cb, vic20_paddle0_cb, vic20_paddle1_cb,
	                                        vic20_dma_read, vic20_dma_read_color };
const mos6560_interface vic20p_6561_intf = { "screen", MOS6561_PAL, vic20_lightx_cb, vic20_lighty_cb,
	                                         vic20_lightbutton_cb, vic20_paddle0_cb, vic20_paddle1_cb,
	                                         vic20_dma_read, vic20_dma_read_color };

void vic20_raster_interrupt(running_device *device)
{
	mos6560_raster_interrupt(state_of(device)->vic);
}

uint32_t vic20_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	mos6560_video_update(vic20_get_state(screen->machine)->vic, bitmap, cliprect);
	return 0;
}

const uint8_t vic20_colours[16][3] = {
	{ 0x00, 0x00, 0x00 }, { 0xff, 0xff, 0xff }, { 0xf0, 0x00, 0x00 }, { 0x00, 0xf0, 0xf0 },
	{ 0x60, 0x00, 0x60 }, { 0x00, 0xa0, 0x00 }, { 0x00, 0x00, 0xf0 }, { 0xd0, 0xd0, 0x00 },
	{ 0xc0, 0xa0, 0x00 }, { 0xff, 0xa0, 0x00 }, { 0xf0, 0x80, 0x80 }, { 0x00, 0xff, 0xff },
	{ 0xff, 0x00, 0xff }, { 0x00, 0xff, 0x00 }, { 0x00, 0xa0, 0xff }, { 0xff, 0xff, 0x00 }
};

void vic20_palette_init(running_machine *machine, const uint8_t *)
{
	// Packs each triple under an opaque alpha byte: entry 9, ff a0 00, becomes 0xffffa000. The
	// count must match the palette length in the machine configuration.
	for (int i = 0; i < 16; i++)
		palette_set_entry_color(machine->palette, uint32_t(i),
		                        0xff000000u | uint32_t(vic20_colours[i][0]) << 16 | uint32_t(vic20_colours[i][1]) << 8 |
		                            vic20_colours[i][2]);
}

/* ----- memory, cartridges and quickload ----- */

void install_cart_range(running_machine *machine, uint32_t start, uint32_t end)
{
	// The region offset equals the CPU address, so data meant for a000 must already lie at offset
	// 0xa000 of "ue10". The range is installed for reads and not for writes, which makes it act as
	// ROM.
	memory_install_ram(program(machine), start, end, 0, 0, 1, 0, memory_region_base(machine, "ue10") + start);
}

// Returns 1 in every case, the load callback's failure result, so a caller can report and leave in
// one statement.
int refuse_cart(running_device *image, const char *why)
{
	logerror("vic20_cart_load: %s: %s\n", image_filename(image), why);
	image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, why);
	return 1;
}

int vic20_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	vic20_state *s = vic20_get_state(machine);
	const char *type = image_filetype(image);
	uint32_t address = 0;
	// The extension names the high byte of the load address, so "60" goes to 6000, and case does
	// not matter. Keep the names in step with the slot's extension list in the machine
	// configuration.
	static const struct { const char *ext; uint32_t address; } places[] = {
		{ "20", 0x2000 }, { "40", 0x4000 }, { "60", 0x6000 }, { "70", 0x7000 }, { "a0", 0xa000 }, { "b0", 0xb000 }
	};
	for (const auto &p : places)
		if (type != nullptr && strcasecmp(type, p.ext) == 0)
			address = p.address;
	uint8_t *rom = memory_region_base(machine, "ue10");
	const uint32_t room = memory_region_size(machine, "ue10");
	const uint64_t size = image_file_length(image);
	if (size == 0)
		return refuse_cart(image, "the cartridge is empty");
	if (image_check_length(image, CARTSLOT_SMALLEST_ROM, UINT64_MAX) != 0)
		return 1;
	// A 16 KB file is two 8 KB halves unless its extension is "40". With "60" the first half goes
	// to 6000-7fff and the second to a000-bfff; with "40" the file stays whole at 4000-7fff.
	const bool split = size == 0x4000 && !(type != nullptr && strcasecmp(type, "40") == 0);
	const uint64_t first = split ? 0x2000 : size;
	// Tested before reading, because the read writes straight into the region. The sum is 64 bits
	// wide, so a huge file cannot wrap it. A 32 KB "a0" file gives 0x12000, past the region's
	// 0x10000, and is refused.
	if (address + first > room)
		return refuse_cart(image, "the cartridge runs past the end of memory");
	if (image_file_read(image, rom + address, uint32_t(first)) != first)
		return refuse_cart(image, "the cartridge is cut short");
	// Restarting the count lets a new cartridge replace the old list. Ends are inclusive: 8 KB at
	// a000 is recorded as a000 to bfff.
	s->carts = 0;
	s->cart[s->carts++] = { address, uint32_t(address + first - 1) };
	if (split)
	{
		// The file position stands after the first half, so this read gets the second.
		if (image_file_read(image, rom + 0xa000, 0x2000) != 0x2000)
			return refuse_cart(image, "the cartridge is cut short");
		s->cart[s->carts++] = { 0xa000, 0xbfff };
	}
	for (int i = 0; i < s->carts; i++)
		install_cart_range(machine, s->cart[i].start, s->cart[i].end);
	return 0;
}

int vic20_quickload(running_device *image, const char *file_type, int file_size)
{
	return cbm_quickload(image, file_type, file_size, 0, cbm_set_basic_end);
}

void vic20_machine_start(running_machine *machine)
{
	vic20_state *s = vic20_get_state(machine);
	s->via0 = machine_find_device(machine, "uab3");
	s->via1 = machine_find_device(machine, "uab1");
	s->serial_bus = machine_find_device(machine, "iec");
	s->cassette = machine_find_device(machine, "cassette");
	s->cassette_timer = machine_find_device(machine, "c1530");
	s->vic = machine_find_device(machine, "ub7");

	// The VIAs are configured with clock 0 and take the CPU's rate here, so the same device
	// entries serve both the NTSC and the PAL machine.
	const uint32_t clock = machine->firstcpu->clock;
	device_change_clock(s->via0, clock);
	device_change_clock(s->via1, clock);

	address_space *space = program(machine);
	const uint32_t ram = druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG));
	// top is the last address of the block that starts at 2000, or 0 for no block. The address map
	// itself holds 5 KB; 8K adds the 3 KB at 0400-0fff, and 16K adds 8 KB more up to 3fff, as 5 +
	// 3 + 8 = 16. The largest choice ends at 7fff, just below the character ROM.
	const uint32_t top = ram == 8 * 1024 ? 0 : ram == 16 * 1024 ? 0x3fff : ram == 24 * 1024 ? 0x5fff
	                                                                          : ram == 32 * 1024 ? 0x7fff : 0;
	if (ram == 8 * 1024 || top != 0)
		memory_install_ram(space, 0x0400, 0x0fff, 0, 0, 1, 1, nullptr);
	if (top != 0)
		memory_install_ram(space, 0x2000, top, 0, 0, 1, 1, nullptr);
	// cartridge ROM stays in front of the expansion RAM
	for (int i = 0; i < s->carts; i++)
		install_cart_range(machine, s->cart[i].start, s->cart[i].end);

	// The column latch is set by a program's write and cannot be worked out again after a state is
	// loaded, so it is registered. The device pointers are looked up at start instead.
	state_register_entry(machine, "globals", nullptr, 0, "state->key_col", &s->key_col, 4, 1, __FILE__, __LINE__);
}

/* ----- the joystick and paddle buttons ----- */

uint32_t vic20_joy_custom(const input_field_config *field, void *param)
{
	// Supplies a "JOY" bit whose source depends on the chosen controller. param is a mask: 2 picks
	// joystick right or the paddle 2 button, 1 picks the joystick button or the paddle 1 button.
	running_machine *machine = field->port->machine;
	const uint32_t p = uint32_t(reinterpret_cast<uintptr_t>(param));
	// 0x10 reads the paddle buttons in "FAKE0" and 0x00 the joystick in "FAKE1". The light pen's
	// 0x20 matches neither, so the result stays 0.
	const uint32_t ctrl = port(machine, "CTRLSEL") & 0xf0;
	uint32_t result = 0;
	if (ctrl == 0x10)
		result = (port(machine, "FAKE0") & p) ? 1 : 0;
	if (ctrl == 0x00)
		result |= (port(machine, "FAKE1") & p) ? 1 : 0;
	return result;
}

} // anonymous namespace

// Turns a video chip address into a CPU address. The lower half of the 16 KB shows 8000-9fff and
// the upper half 0000-1fff: 0x0000 reads the character ROM at 8000, and 0x3e00 reads RAM at 1e00.
// The mask comes first so that 0x4000 wraps to 0 and the subtraction cannot pass 1fff.
int vic20_dma_read(running_machine *machine, int address)
{
	address &= 0x3fff;
	const offs_t cpu = address < 0x2000 ? offs_t(address + 0x8000) : offs_t(address - 0x2000);
	return memory_read_byte_8le(program(machine), cpu);
}

// Colour memory is the 1 KB at 9400-97ff and addresses wrap within it, so 0x600 reads 9600. The
// whole byte is returned, with no bits masked off.
int vic20_dma_read_color(running_machine *machine, int address)
{
	return memory_read_byte_8le(program(machine), offs_t(0x9400 + (address & 0x3ff)));
}

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(vic20_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_RAM
	AM_RANGE(0x1000, 0x1fff) AM_RAM
	AM_RANGE(0x8000, 0x8fff) AM_ROM AM_REGION("ue10", 0x8000)
	AM_RANGE(0x9000, 0x900f) AM_DEVREADWRITE("ub7", mos6560_port_r, mos6560_port_w)
	AM_RANGE(0x9110, 0x911f) AM_DEVREADWRITE("uab3", via_r, via_w)
	AM_RANGE(0x9120, 0x912f) AM_DEVREADWRITE("uab1", via_r, via_w)
	AM_RANGE(0x9400, 0x97ff) AM_RAM
	AM_RANGE(0xc000, 0xffff) AM_ROM AM_REGION("ue10", 0xc000)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define VK(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define VKC(mask, name, item, ch) VK(mask, name, item) PORT_CHAR(ch)
#define VKCC(mask, name, item, ch1, ch2) VK(mask, name, item) PORT_CHAR(ch1) PORT_CHAR(ch2)

// clang-format off
#define VIC20_ROW0(pound) \
	PORT_START("ROW0") \
	VKCC(0x80, "Del  Inst", BACKSPACE, 8, UCHAR_KEY(INSERT)) pound VKC(0x20, "+", MINUS, '+') \
	VKCC(0x10, "9 )", 9, '9', ')') VKCC(0x08, "7 '", 7, '7', '\'') VKCC(0x04, "5 %", 5, '5', '%') \
	VKCC(0x02, "3 #", 3, '3', '#') VKCC(0x01, "1 !", 1, '1', '!')
#define VIC20_ROW1(star) \
	PORT_START("ROW1") \
	VKC(0x80, "Return", ENTER, 13) star VKC(0x20, "P", P, 'P') VKC(0x10, "I", I, 'I') \
	VKC(0x08, "Y", Y, 'Y') VKC(0x04, "R", R, 'R') VKC(0x02, "W", W, 'W') VKC(0x01, "\xe2\x86\x90", TILDE, 0x2190)
#define VIC20_ROW2(semi) \
	PORT_START("ROW2") \
	VKCC(0x80, "Crsr Right Left", RCONTROL, UCHAR_KEY(RIGHT), UCHAR_KEY(LEFT)) semi VKC(0x20, "L", L, 'L') \
	VKC(0x10, "J", J, 'J') VKC(0x08, "G", G, 'G') VKC(0x04, "D", D, 'D') VKC(0x02, "A", A, 'A') \
	VKC(0x01, "Ctrl", TAB, UCHAR_SHIFT_2)
#define VIC20_ROW3_TO_4 \
	PORT_START("ROW3") \
	VKCC(0x80, "Crsr Down Up", RALT, UCHAR_KEY(DOWN), UCHAR_KEY(UP)) VKCC(0x40, "/ ?", SLASH, '/', '?') \
	VKCC(0x20, ", <", COMMA, ',', '<') VKC(0x10, "N", N, 'N') VKC(0x08, "V", V, 'V') VKC(0x04, "X", X, 'X') \
	VK(0x02, "Shift (Left)", LSHIFT) VK(0x01, "Stop Run", HOME) \
	PORT_START("ROW4") \
	VKCC(0x80, "f1", F1, UCHAR_KEY(F1), UCHAR_KEY(F2)) VKC(0x40, "Shift (Right)", RSHIFT, UCHAR_SHIFT_1) \
	VKCC(0x20, ". >", STOP, '.', '>') VKC(0x10, "M", M, 'M') VKC(0x08, "B", B, 'B') VKC(0x04, "C", C, 'C') \
	VKC(0x02, "Z", Z, 'Z') VKC(0x01, "Space", SPACE, ' ')
#define VIC20_ROW5(eq, colon) \
	PORT_START("ROW5") \
	VKCC(0x80, "f3", F2, UCHAR_KEY(F3), UCHAR_KEY(F4)) eq colon VKC(0x10, "K", K, 'K') VKC(0x08, "H", H, 'H') \
	VKC(0x04, "F", F, 'F') VKC(0x02, "S", S, 'S') VK(0x01, "CBM", LCONTROL)
#define VIC20_ROW6(at) \
	PORT_START("ROW6") \
	VKCC(0x80, "f5", F3, UCHAR_KEY(F5), UCHAR_KEY(F6)) VKCC(0x40, "\xe2\x86\x91  Pi", DEL, 0x2191, 0x03c0) at \
	VKC(0x10, "O", O, 'O') VKC(0x08, "U", U, 'U') VKC(0x04, "T", T, 'T') VKC(0x02, "E", E, 'E') VKC(0x01, "Q", Q, 'Q')
#define VIC20_ROW7(minus) \
	PORT_START("ROW7") \
	VKCC(0x80, "f7", F4, UCHAR_KEY(F7), UCHAR_KEY(F8)) VKC(0x40, "Home  Clr", INSERT, UCHAR_KEY(HOME)) minus \
	VKC(0x10, "0", 0, '0') VKCC(0x08, "8 (", 8, '8', '(') VKCC(0x04, "6 &", 6, '6', '&') \
	VKCC(0x02, "4 $", 4, '4', '$') VKCC(0x01, "2 \"", 2, '2', '"')

#define VIC20_SPECIAL_AND_CONTROLLERS \
	PORT_START("SPECIAL") \
	VK(0x02, "Restore", PRTSCR) \
	VK(0x01, "Shift Lock (switch)", CAPSLOCK) PORT_TOGGLE \
	PORT_START("CTRLSEL") \
	PORT_CATEGORY_CLASS(0xf0, 0x00, DEF_STR(Controller)) \
	PORT_CATEGORY_ITEM(0x00, "Joystick", 10) \
	PORT_CATEGORY_ITEM(0x10, "Paddles", 11) \
	PORT_CATEGORY_ITEM(0x20, "Lightpen", 12) \
	PORT_START("JOY") \
	PORT_BIT(0x80, 0, SPECIAL) PORT_CUSTOM(vic20_joy_custom, reinterpret_cast<void *>(uintptr_t(2))) \
	PORT_BIT(0x40, 0, BUTTON1) PORT_NAME("Lightpen Signal") PORT_CODE(KEYCODE(ITEM_ID_LALT)) PORT_CATEGORY(12) \
	PORT_BIT(0x20, 0, SPECIAL) PORT_CUSTOM(vic20_joy_custom, reinterpret_cast<void *>(uintptr_t(1))) \
	PORT_BIT(0x10, 0, JOYSTICK_LEFT) PORT_8WAY PORT_CATEGORY(10) \
	PORT_BIT(0x08, 0, JOYSTICK_DOWN) PORT_8WAY PORT_CATEGORY(10) \
	PORT_BIT(0x04, 0, JOYSTICK_UP) PORT_8WAY PORT_CATEGORY(10) \
	PORT_START("FAKE0") \
	PORT_BIT(0x02, 0, BUTTON2) PORT_NAME("Paddle 2 Button") PORT_CODE(KEYCODE(ITEM_ID_DEL)) PORT_CATEGORY(11) \
	PORT_BIT(0x01, 0, BUTTON1) PORT_NAME("Paddle 1 Button") PORT_CODE(KEYCODE(ITEM_ID_INSERT)) PORT_CATEGORY(11) \
	PORT_START("FAKE1") \
	PORT_BIT(0x02, 0, JOYSTICK_RIGHT) PORT_8WAY PORT_CATEGORY(10) \
	PORT_BIT(0x01, 0, BUTTON1) PORT_CATEGORY(10) \
	PORT_START("PADDLE0") \
	PORT_BIT(0xff, 0x80, PADDLE) PORT_MINMAX(0, 255) PORT_SENSITIVITY(30) PORT_KEYDELTA(20) PORT_REVERSE \
	PORT_CODE_DEC(KEYCODE(ITEM_ID_HOME)) PORT_CODE_INC(KEYCODE(ITEM_ID_PGUP)) PORT_CATEGORY(11) \
	PORT_START("PADDLE1") \
	PORT_BIT(0xff, 0x80, PADDLE) PORT_MINMAX(0, 255) PORT_SENSITIVITY(30) PORT_KEYDELTA(20) PORT_REVERSE \
	PORT_PLAYER(2) PORT_CODE_DEC(KEYCODE(ITEM_ID_END)) PORT_CODE_INC(KEYCODE(ITEM_ID_PGDN)) PORT_CATEGORY(11)

#define VIC20_ROWS_1_TO_7 \
	VIC20_ROW1(VKC(0x40, "*", CLOSEBRACE, '*')) \
	VIC20_ROW2(VKCC(0x40, "; ]", QUOTE, ';', ']')) \
	VIC20_ROW3_TO_4 \
	VIC20_ROW5(VKC(0x40, "=", BACKSLASH, '='), VKCC(0x20, ": [", COLON, ':', '[')) \
	VIC20_ROW6(VKC(0x20, "@", OPENBRACE, '@')) \
	VIC20_ROW7(VKC(0x20, "-", EQUALS, '-')) \
	VIC20_SPECIAL_AND_CONTROLLERS

INPUT_PORTS_START(vic20)
	VIC20_ROW0(VKC(0x40, "\xc2\xa3", BACKSLASH2, 0xa3))
	VIC20_ROWS_1_TO_7
INPUT_PORTS_END

INPUT_PORTS_START(vic1001)
	VIC20_ROW0(VKC(0x40, "\xc2\xa5", MINUS, 0xa5))
	VIC20_ROWS_1_TO_7
INPUT_PORTS_END

INPUT_PORTS_START(vic20s)
	PORT_START("ROW0")
	VKCC(0x80, "Del  Inst", BACKSPACE, 8, UCHAR_KEY(INSERT)) VKCC(0x40, ": *", BACKSLASH2, ':', '*')
	VKC(0x20, "-", MINUS, '-')
	VKCC(0x10, "9 )", 9, '9', ')') VKCC(0x08, "7 '", 7, '7', '\'') VKCC(0x04, "5 %", 5, '5', '%')
	VKCC(0x02, "3 #", 3, '3', '#') VKCC(0x01, "1 !", 1, '1', '!')
	VIC20_ROW1(VKC(0x40, "@", CLOSEBRACE, '@'))
	VIC20_ROW2(VKC(0x40, "\xc3\x84", QUOTE, 0xc4))
	VIC20_ROW3_TO_4
	VIC20_ROW5(VKCC(0x40, "; +", BACKSLASH, ';', '+'), VKC(0x20, "\xc3\x96", COLON, 0xd6))
	VIC20_ROW6(VKC(0x20, "\xc3\x85", OPENBRACE, 0xc5))
	VIC20_ROW7(VKC(0x20, "=", EQUALS, '='))
	VIC20_SPECIAL_AND_CONTROLLERS
INPUT_PORTS_END
// clang-format on

#undef VK
#undef VKC
#undef VKCC

/* ----- machine configurations ----- */

MCONFIG_START(vic20_machine_config)
	MCONFIG_DRIVER_DATA(vic20_state::alloc)

	MCONFIG_CPU_ADD("ue10", m6502_get_info, VIC20_NTSC_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vic20_mem)
	MCONFIG_CPU_PERIODIC_INT(vic20_raster_interrupt, 1000000000000000LL / 15625)

	MCONFIG_MACHINE_START(vic20_machine_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(208, 261)
	MCONFIG_SCREEN_VISIBLE_AREA(4, 203, 10, 257)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(vic20_palette_init)
	MCONFIG_VIDEO_UPDATE(vic20_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("ub7", SOUND_MOS656X, 0)
	MCONFIG_SOUND_CONFIG(vic20_6560_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_TIMER_ADD("c1530", vic20_cassette_tick)

	MCONFIG_DEVICE_ADD("uab3", VIA6522, 0)
	MCONFIG_DEVICE_CONFIG(vic20_via0_intf)
	MCONFIG_DEVICE_ADD("uab1", VIA6522, 0)
	MCONFIG_DEVICE_CONFIG(vic20_via1_intf)

	MCONFIG_QUICKLOAD_ADD("quickload", vic20_quickload, "p00,prg", 3)
	MCONFIG_SNAPQUIK_MIN_LENGTHS(CBM_QUICKLOAD_MIN_LENGTHS)
	MCONFIG_CASSETTE_ADD("cassette", cbm_cassette_config)

	MCONFIG_CBM_IEC_BUS_ADD("iec", vic20_iec_chain)
	MCONFIG_C1541_ADD("c1540", C1540, "iec", 8)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("20,40,60,70,a0,b0")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(vic20_cart_load)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("5K")
	MCONFIG_RAM_EXTRA_OPTIONS("8K,16K,24K,32K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(vic20p_machine_config)
	MCONFIG_INCLUDE(vic20_machine_config)
	MCONFIG_DEVICE_MODIFY("ue10")
	MCONFIG_DEVICE_CLOCK(VIC20_PAL_CLOCK)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_SIZE(256, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(20, 243, 10, 305)
	MCONFIG_DEVICE_MODIFY("ub7")
	MCONFIG_SOUND_CONFIG(vic20p_6561_intf)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(vic1001)
	ROM_REGION(0x10000, "ue10", 0)
	ROM_LOAD("901460-02", 0x8000, 0x1000, CRC(fcfd8a4b))
	ROM_LOAD("901486-01", 0xc000, 0x2000, CRC(db4c43c1))
	ROM_LOAD("901486-02", 0xe000, 0x2000, CRC(336900d7))
ROM_END

#define VIC20_SET(kernal, kernal_crc, jiffydos, jiffydos_crc) \
	ROM_REGION(0x10000, "ue10", 0) \
	ROM_LOAD("901460-03.ud7", 0x8000, 0x1000, CRC(83e032a6)) \
	ROM_LOAD("901486-01.ue11", 0xc000, 0x2000, CRC(db4c43c1)) \
	ROM_DEFAULT_BIOS("cbm") \
	ROM_SYSTEM_BIOS(0, "cbm", "Original") \
	ROMX_LOAD(kernal, 0xe000, 0x2000, CRC(kernal_crc), ROM_BIOS(1)) \
	ROM_SYSTEM_BIOS(1, "jiffydos", "JiffyDOS") \
	ROMX_LOAD(jiffydos, 0xe000, 0x2000, CRC(jiffydos_crc), ROM_BIOS(2))

ROM_START(vic20)
	VIC20_SET("901486-06.ue12", e5e7c174, "jiffydos vic-20 ntsc.ue12", 683a757f)
ROM_END

ROM_START(vic20p)
	VIC20_SET("901486-07.ue12", 4be07cb4, "jiffydos vic-20 pal.ue12", 705e7810)
ROM_END
#undef VIC20_SET

ROM_START(vic20s)
	ROM_REGION(0x10000, "ue10", 0)
	ROM_LOAD("nec22101.207", 0x8000, 0x1000, CRC(d808551d))
	ROM_LOAD("901486-01.ue11", 0xc000, 0x2000, CRC(db4c43c1))
	ROM_LOAD("nec22081.206", 0xe000, 0x2000, CRC(b2a60662))
ROM_END

/* ----- system records ----- */

#define VIC20_DRIVER(name, parent, desc, year, config, ports) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/vic20.cpp", parent, #name, desc, year, \
		                                "Commodore Business Machines", config, INPUT_PORTS_NAME(ports), nullptr, \
		                                ROM_NAME(name), nullptr, GAME_SUPPORTS_SAVE | GAME_IMPERFECT_SOUND };

VIC20_DRIVER(vic1001, "0", "VIC-1001 (Japan)", "1980", vic20_machine_config, vic1001)
VIC20_DRIVER(vic20, "vic1001", "VIC-20 (NTSC)", "1981", vic20_machine_config, vic20)
VIC20_DRIVER(vic20p, "vic1001", "VIC-20 / VC-20 (PAL)", "1981", vic20p_machine_config, vic20)
VIC20_DRIVER(vic20s, "vic1001", "VIC-20 (Sweden/Finland)", "1981", vic20p_machine_config, vic20s)
#undef VIC20_DRIVER
