// coleco.cpp - the ColecoVision, its BIOS versions, the computer adapter and
// the clones with a built-in game: a Z80, a TMS9928A with 16K of video RAM,
// an SN76489A, 1K of RAM, an 8K BIOS and a 32K cartridge window.
//
// Two write-only ports choose what the controller ports deliver: the keypad
// or the joystick. A 20 ms poll turns the spinners of the Super Action,
// driving and roller controllers into held Z80 interrupts.
#include "drux/drivers/coleco.h"

#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/sn76496.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/tms9928a.h"

#include <cstring>

// The Z80 and the SN76489A both take this clock in coleco_machine_config, so changing it alters
// the pitch of the sound along with the speed of the processor.
#define COLECO_CLOCK 3579545
// Serves both as the Z80 address of the window and as its offset in the 64K "maincpu" region,
// where addresses and offsets agree.
#define COLECO_CART_BASE 0x8000
// Base plus size is 0x10000, exactly the end of the "maincpu" region, so a load bounded by this
// size cannot run out of it.
#define COLECO_CART_SIZE 0x8000

/* ----- the keypad code ----- */

namespace {

// The index is the key's bit number in the port, so the order must follow COLECO_PAD_KEYS and, for
// bits 12 and 13, the blue and purple buttons. A mask has a 0 for each line its key pulls low;
// none is 0x0f, which is left to mean that no key is down.
constexpr uint8_t keypad_masks[14] = {
	0x0a, 0x0d, 0x07, 0x0c, 0x02, 0x03, 0x0e,   // 0-6
	0x05, 0x01, 0x0b, 0x06, 0x09, 0x04, 0x08    // 7-9, #, ., blue, purple
};
// 0x0d & 0x07 is 0x05, which is also the mask of key 7: two keys held together can pass for a
// third, and this pins that result down at build time.
static_assert((0x0f & keypad_masks[1] & keypad_masks[2]) == 0x05, "keys 1 and 2 together read 5");

} // anonymous namespace

// Bits are only ever cleared, so the order of the keys does not matter. With key 3 alone held,
// keys is 0x3ff7 and the code 0x0c; with key 4 held as well, keys is 0x3fe7 and 0x0c & 0x02 gives
// 0. Bits above 13 are not looked at.
uint8_t coleco_keypad_code(uint32_t keys)
{
	uint8_t code = 0x0f;
	for (int bit = 0; bit < 14; bit++)
		if ((keys & (1u << bit)) == 0)
			code &= keypad_masks[bit];
	return code;
}

/* ----- controllers ----- */

// Mode and spinner directions outlive a reset.
static uint32_t coleco_joy_mode;      // 0 keypad, 1 joystick
// Written by paddle_callback alone and read by the two controller handlers, so reads between two
// polls see the same direction.
static int32_t coleco_joy_stat[2];    // -1, 0, +1 for ports 1 and 2
// The level the VDP reported last, kept so that coleco_vdp_interrupt can tell a rise from a level
// that stays high.
static uint32_t coleco_last_nmi_state;

// Builds what a port reads in keypad mode: the key code in bits 0-3, bits 4 and 5 set, bit 7
// clear, and port bit 14, the second button, moved down to bit 6 and still active low. An idle
// port of 0xffff reads 0x7f; key 1 and the button together make the port 0xbffd and the byte 0x3d.
static uint8_t coleco_keypad_byte(uint32_t port)
{
	return uint8_t(coleco_keypad_code(port & 0x3fff) | 0x30 | ((port >> 8) & 0x40));
}

// Bit 4 goes low while the spinner moves, and bit 5 then tells the direction: high for positive,
// low for negative. At rest both are high.
static uint8_t coleco_spinner_bits(int32_t direction)
{
	return direction == 0 ? 0x30 : direction > 0 ? 0x20 : 0x00;
}

// The written value is ignored: a write anywhere in 80h-9Fh selects the keypads and one in C0h-DFh
// the joysticks, for both ports at once.
static void paddle_off_w(address_space *, offs_t, uint8_t) { coleco_joy_mode = 0; }
static void paddle_on_w(address_space *, offs_t, uint8_t) { coleco_joy_mode = 1; }

// The byte depends on three things: the controller picked in CTRLSEL bits 0-2, the mode written
// last, and the direction left by the last poll. Reading changes none of them.
static uint8_t paddle_1_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	// The czz50 port list has no CTRLSEL, so the clones get the default 0: the standard controller
	// on both ports and no roller. That keeps them away from the SAC tags, which they do not
	// define either.
	const uint32_t ctrlsel = input_port_read_by_tag_or_default(machine, "CTRLSEL", 0);
	const uint32_t s = ctrlsel & 7;
	// With "None" picked, the answer is the same in both modes, so this test comes before the mode
	// is looked at.
	if (s == 1)
		return 0x0f;
	if (coleco_joy_mode == 0)
	{
		if (s == 0)
			return coleco_keypad_byte(input_port_read(machine, "KEYPAD1"));
		if (s == 2)
			return coleco_keypad_byte(input_port_read(machine, "SAC_KPD1"));
		// Of the choices in CTRLSEL, only the driving controller gets here; it has no keypad port
		// to read, so the byte is fixed.
		return 0x3f;
	}
	// Stays 0x0f for the driving controller, which has no stick port. For the others the mask 0xcf
	// clears bits 4 and 5, which the port definitions hold at 1; otherwise the spinner bits ORed
	// in below could never show a 0.
	uint8_t j = 0x0f;
	if (s == 0)
		j = uint8_t(input_port_read(machine, "JOY1") & 0xcf);
	else if (s == 2)
		j = uint8_t(input_port_read(machine, "SAC_JOY1") & 0xcf);
	// Without a spinner, bits 4 and 5 stay 0, so an idle standard controller reads 0xcf. A Super
	// Action controller at rest reads 0xff; with the stick up and the spinner turning in the
	// positive direction it reads 0xce | 0x20 = 0xee.
	if ((ctrlsel & 0x80) != 0 || s == 2 || s == 3)
		j |= coleco_spinner_bits(coleco_joy_stat[0]);
	// The JOY ports already deliver bit 7 set, but the driving controller's 0x0f does not: at rest
	// it becomes 0x0f | 0x30 | 0x80 = 0xbf.
	return uint8_t(j | 0x80);
}

// Follows paddle_1_r with the selector in CTRLSEL bits 4-6. Port 2 offers no driving controller,
// so a choice other than "None" and Super Action is read from the standard tags.
static uint8_t paddle_2_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	const uint32_t ctrlsel = input_port_read_by_tag_or_default(machine, "CTRLSEL", 0);
	const uint32_t s = ctrlsel & 0x70;
	if (s == 0x10)
		return 0x0f;
	if (coleco_joy_mode == 0)
		return coleco_keypad_byte(input_port_read(machine, s == 0x20 ? "SAC_KPD2" : "KEYPAD2"));
	uint8_t j = uint8_t(input_port_read(machine, s == 0x20 ? "SAC_JOY2" : "JOY2") & 0xcf);
	// The roller controller spreads over both ports, so its bit 0x80 enables the spinner bits here
	// too, even with a standard controller picked for port 2.
	if ((ctrlsel & 0x80) != 0 || s == 0x20)
		j |= coleco_spinner_bits(coleco_joy_stat[1]);
	return uint8_t(j | 0x80);
}

// The spinner ports are 4 bits wide and hold a two's complement step: 0x03 is forward and gives 1,
// 0x0f is one step back and gives -1. Only the sign is kept, so the speed of the spinner does not
// reach the program.
static int32_t coleco_direction(uint32_t delta)
{
	return delta == 0 ? 0 : (delta & 0x08) != 0 ? -1 : 1;
}

// Both directions start from 0 at each poll and only selected controllers are read, so a
// controller that is deselected while turning stops at the next poll.
static TIMER_CALLBACK(paddle_callback)
{
	const uint32_t s = input_port_read_by_tag_or_default(machine, "CTRLSEL", 0);
	uint32_t a = 0, b = 0;
	// The driving controller excludes the rest: while it is on port 1, neither the roller nor a
	// Super Action spinner on port 2 is polled, and the direction of port 2 stays 0.
	if ((s & 7) == 3)
		a = input_port_read_by_tag_or_default(machine, "DRIV", 0);
	else
	{
		if ((s & 7) == 2)
			a = input_port_read_by_tag_or_default(machine, "SAC_SLIDE1", 0);
		if ((s & 0x70) == 0x20)
			b = input_port_read_by_tag_or_default(machine, "SAC_SLIDE2", 0);
		// Tested last so that the roller overrides the Super Action spinners: its X axis becomes
		// the direction of port 1 and its Y axis that of port 2.
		if ((s & 0x80) != 0)
		{
			a = input_port_read_by_tag_or_default(machine, "ROLLER_X", 0);
			b = input_port_read_by_tag_or_default(machine, "ROLLER_Y", 0);
		}
	}
	// The directions are stored before the interrupt is queued, so a handler that reads the
	// controller ports finds the movement that caused it.
	coleco_joy_stat[0] = coleco_direction(a);
	coleco_joy_stat[1] = coleco_direction(b);
	// One line serves both ports, so the program has to read them to learn which spinner moved.
	// HOLD_LINE keeps the request up until the Z80 accepts it, so one raised while interrupts are
	// disabled waits. A spinner that keeps turning asks again at each poll.
	if (coleco_joy_stat[0] != 0 || coleco_joy_stat[1] != 0)
		cpu_queue_input_line(machine->firstcpu, INPUT_LINE_IRQ0, HOLD_LINE);
}

/* ----- video interrupt and lifecycle ----- */

extern const machine_config_token coleco_machine_config[];

// The VDP's interrupt output drives the Z80's NMI on its rising edge.
static void coleco_vdp_interrupt(running_machine *machine, int level)
{
	// The levels 0, 1, 1, 0, 1 give two NMIs: a repeated high level is no new edge, and the output
	// has to fall before it can trigger again.
	if (level != 0 && coleco_last_nmi_state == 0)
		cpu_queue_input_line(machine->firstcpu, NMI_LINE, PULSE_LINE);
	// Stored on a fall as well as on a rise; without the fall the next rise would go unseen.
	coleco_last_nmi_state = uint32_t(level);
}

// 0x4000 is the size of the 16K of video RAM. The last member is the callback through which the
// VDP reports its interrupt output.
static const TMS9928A_interface coleco_tms = { 3, 0x4000, 0, 0, coleco_vdp_interrupt };

// A cartridge that the BIOS will not start, or that does not fill the
// window, still loads; the log says why it may not run.
static void coleco_check_cartridge(running_machine *machine)
{
	// Compares configuration addresses, so coleco, colecoa and colecob, which share this one, go
	// on, while czz50, dina and prsarcde leave here.
	if (machine->gamedrv->machine_config != coleco_machine_config)
		return;   // the clones' load routine says what it found
	running_device *cart = machine_find_device(machine, "cart");
	// An empty slot is normal, as the cartridge is not mandatory. An image that comes from a
	// software entry is passed over too.
	if (cart == nullptr || !image_is_mounted(cart) || image_software_entry(cart) != nullptr)
		return;
	const uint64_t length = image_file_length(cart);
	// Looks at the region and not at the file, so the header test judges the bytes the Z80 will
	// fetch.
	const uint8_t *window = memory_region_base(machine, "maincpu") + COLECO_CART_BASE;
	// ROM_NOMIRROR in COLECO_CART keeps a short image from being repeated: a 16K file fills
	// 8000h-BFFFh and does not appear again at C000h.
	if (length < COLECO_CART_SIZE)
		logerror("cart: %llu bytes, the rest of the 32K window reads 0\n", static_cast<unsigned long long>(length));
	// Either order of the two bytes will do, but both must be there. This only warns; the machine
	// starts all the same.
	if (!((window[0] == 0xaa && window[1] == 0x55) || (window[0] == 0x55 && window[1] == 0xaa)))
		logerror("cart: no AA55 or 55AA header at 8000h (%02X %02X): the BIOS will not start it\n", window[0],
		         window[1]);
}

static void coleco_machine_start(running_machine *machine)
{
	TMS9928A_configure(&coleco_tms);
	// Created once at start, so a reset does not add a second poll. The 20 ms period, 50 polls a
	// second, does not follow the screen and is the same for the 60 Hz and 50 Hz systems.
	timer_alloc_armed(machine, attotime_make(0, 20 * (ATTOSECONDS_PER_SECOND / 1000)), nullptr, 0, paddle_callback,
	                  __FILE__, __LINE__, "paddle_callback");
	coleco_check_cartridge(machine);
}

static void coleco_machine_reset(running_machine *machine)
{
	// The level counts as low again, so the first high level after a reset gives an NMI even if
	// the output was high before it.
	coleco_last_nmi_state = 0;
	// 0xff is the byte the Z80 reads when it accepts the interrupt. In interrupt mode 0 that is
	// the opcode RST 38h, so modes 0 and 1 both arrive at 0038h.
	cpu_configure_line_vector(machine->firstcpu, INPUT_LINE_IRQ0, 0xff);
	// 0x400 bytes are the whole 1K block; 6400h-7FFFh are mirrors of it in the maps and need no
	// fill of their own.
	std::memset(memory_region_base(machine, "maincpu") + 0x6000, 0xff, 0x400);
}

// Runs at the screen's VBLANK and only tells the VDP. The NMI follows from coleco_vdp_interrupt
// when the VDP's output rises, so a frame does not by itself interrupt the Z80.
static void coleco_interrupt(running_device *device)
{
	TMS9928A_interrupt(device->machine);
}

/* ----- clone cartridges ----- */

// The whole file goes into the window at 8000h; one shorter than the
// smallest cartridge, or longer than the window (it would run past the
// region), is refused.
static int czz50_cart_load(running_device *image)
{
	// the same floor as the ColecoVision's own slot
	if (image_check_length(image, CARTSLOT_SMALLEST_ROM, UINT64_MAX) != 0)
		return 1;
	// The check above is given no upper limit, so a file that is too long is caught here with its
	// own message. This has to precede the read, which writes straight into the region. Exactly
	// 0x8000 bytes still pass.
	const uint64_t length = image_file_length(image);
	if (length > COLECO_CART_SIZE)
	{
		logerror("cart: %llu bytes, longer than the 32K window at 8000h: refused\n",
		         static_cast<unsigned long long>(length));
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "Cartridge longer than 32K");
		return 1;
	}
	// The second 8K of czz50.rom is loaded at this same address, so the cartridge replaces it from
	// the start; one shorter than 8K leaves the tail of it in place.
	uint8_t *window = memory_region_base(image->machine, "maincpu") + COLECO_CART_BASE;
	const uint32_t read = image_file_read(image, window, uint32_t(length));
	// A short read fails the load, although the bytes that did arrive are already in the window.
	if (read != length)
	{
		logerror("cart: %u of %llu bytes read\n", read, static_cast<unsigned long long>(length));
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return 1;
	}
	if (!((window[0] == 0xaa && window[1] == 0x55) || (window[0] == 0x55 && window[1] == 0xaa)))
		logerror("cart: no AA55 or 55AA header at 8000h (%02X %02X): the BIOS will not start it\n", window[0],
		         window[1]);
	return 0;
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(coleco_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x6000, 0x63ff) AM_MIRROR(0x1c00) AM_RAM
	AM_RANGE(0x8000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(czz50_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x6000, 0x63ff) AM_MIRROR(0x1c00) AM_RAM
	AM_RANGE(0x8000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(coleco_io_map, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x80, 0x80) AM_MIRROR(0x1f) AM_WRITE(paddle_off_w)
	AM_RANGE(0xa0, 0xa0) AM_MIRROR(0x1e) AM_READWRITE(TMS9928A_vram_r, TMS9928A_vram_w)
	AM_RANGE(0xa1, 0xa1) AM_MIRROR(0x1e) AM_READWRITE(TMS9928A_register_r, TMS9928A_register_w)
	AM_RANGE(0xc0, 0xc0) AM_MIRROR(0x1f) AM_WRITE(paddle_on_w)
	AM_RANGE(0xe0, 0xe0) AM_MIRROR(0x1f) AM_DEVWRITE("sn76489a", sn76496_w)
	AM_RANGE(0xe0, 0xe0) AM_MIRROR(0x1d) AM_READ(paddle_1_r)
	AM_RANGE(0xe2, 0xe2) AM_MIRROR(0x1d) AM_READ(paddle_2_r)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define COLECO_KEY(bit, name, item, ...) \
	PORT_BIT(1 << (bit), 1 << (bit), KEYPAD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define COLECO_NOKEY(bit, name, ...) PORT_BIT(1 << (bit), 1 << (bit), KEYPAD) PORT_NAME(name) __VA_ARGS__

// Keys 0-9, # and . of one keypad on bits 0-11.
#define COLECO_PAD_KEYS(suffix, cat)                                                                     \
	COLECO_KEY(0, "0 " suffix, 0_PAD, PORT_CATEGORY(cat)) COLECO_KEY(1, "1 " suffix, 1_PAD, PORT_CATEGORY(cat)) \
	COLECO_KEY(2, "2 " suffix, 2_PAD, PORT_CATEGORY(cat)) COLECO_KEY(3, "3 " suffix, 3_PAD, PORT_CATEGORY(cat)) \
	COLECO_KEY(4, "4 " suffix, 4_PAD, PORT_CATEGORY(cat)) COLECO_KEY(5, "5 " suffix, 5_PAD, PORT_CATEGORY(cat)) \
	COLECO_KEY(6, "6 " suffix, 6_PAD, PORT_CATEGORY(cat)) COLECO_KEY(7, "7 " suffix, 7_PAD, PORT_CATEGORY(cat)) \
	COLECO_KEY(8, "8 " suffix, 8_PAD, PORT_CATEGORY(cat)) COLECO_KEY(9, "9 " suffix, 9_PAD, PORT_CATEGORY(cat)) \
	COLECO_KEY(10, "# " suffix, MINUS_PAD, PORT_CATEGORY(cat))                                                   \
	COLECO_KEY(11, ". " suffix, PLUS_PAD, PORT_CATEGORY(cat))

#define COLECO_PAD_NOKEYS(suffix, cat)                                                     \
	COLECO_NOKEY(0, "0 " suffix, PORT_CATEGORY(cat)) COLECO_NOKEY(1, "1 " suffix, PORT_CATEGORY(cat))   \
	COLECO_NOKEY(2, "2 " suffix, PORT_CATEGORY(cat)) COLECO_NOKEY(3, "3 " suffix, PORT_CATEGORY(cat))   \
	COLECO_NOKEY(4, "4 " suffix, PORT_CATEGORY(cat)) COLECO_NOKEY(5, "5 " suffix, PORT_CATEGORY(cat))   \
	COLECO_NOKEY(6, "6 " suffix, PORT_CATEGORY(cat)) COLECO_NOKEY(7, "7 " suffix, PORT_CATEGORY(cat))   \
	COLECO_NOKEY(8, "8 " suffix, PORT_CATEGORY(cat)) COLECO_NOKEY(9, "9 " suffix, PORT_CATEGORY(cat))   \
	COLECO_NOKEY(10, "# " suffix, PORT_CATEGORY(cat)) COLECO_NOKEY(11, ". " suffix, PORT_CATEGORY(cat))

#define COLECO_JOY(player, cat, button1)                                                          \
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(player) PORT_CATEGORY(cat)           \
	PORT_BIT(0x02, 0x02, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(player) PORT_CATEGORY(cat)        \
	PORT_BIT(0x04, 0x04, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(player) PORT_CATEGORY(cat)         \
	PORT_BIT(0x08, 0x08, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(player) PORT_CATEGORY(cat)         \
	PORT_BIT(0x40, 0x40, BUTTON1) button1 PORT_PLAYER(player) PORT_CATEGORY(cat)                 \
	PORT_BIT(0xb0, 0xb0, UNUSED)

#define COLECO_SPINNER(tag, type, dec, inc, player, cat)                                                    \
	PORT_START(tag)                                                                                         \
	PORT_BIT(0x0f, 0x00, type) PORT_SENSITIVITY(20) PORT_KEYDELTA(10) PORT_CODE_DEC(KEYCODE(ITEM_ID_##dec)) \
	    PORT_CODE_INC(KEYCODE(ITEM_ID_##inc)) PORT_RESET PORT_PLAYER(player) PORT_CATEGORY(cat)

// clang-format off
INPUT_PORTS_START(coleco)
	PORT_START("CTRLSEL")
	PORT_CATEGORY_CLASS(0x07, 0x00, "Port 1 Controller")
	PORT_CATEGORY_ITEM(0x01, "None", 0)
	PORT_CATEGORY_ITEM(0x00, "ColecoVision Controller", 1)
	PORT_CATEGORY_ITEM(0x02, "Super Action Controller", 3)
	PORT_CATEGORY_ITEM(0x03, "Driving Controller", 5)
	PORT_CATEGORY_CLASS(0x70, 0x00, "Port 2 Controller")
	PORT_CATEGORY_ITEM(0x10, "None", 0)
	PORT_CATEGORY_ITEM(0x00, "ColecoVision Controller", 2)
	PORT_CATEGORY_ITEM(0x20, "Super Action Controller", 4)
	PORT_CATEGORY_CLASS(0x80, 0x00, "Extra Controller")
	PORT_CATEGORY_ITEM(0x00, "None", 0)
	PORT_CATEGORY_ITEM(0x80, "Roller Controller", 6)

	PORT_START("KEYPAD1")
	COLECO_PAD_KEYS("(pad 1)", 1)
	PORT_BIT(0x4000, 0x4000, BUTTON2) PORT_PLAYER(1) PORT_CATEGORY(1)
	PORT_BIT(0xb000, 0xb000, UNUSED)
	PORT_START("JOY1")
	COLECO_JOY(1, 1, )

	PORT_START("KEYPAD2")
	COLECO_PAD_NOKEYS("(pad 2)", 2)
	PORT_BIT(0x4000, 0x4000, BUTTON2) PORT_PLAYER(2) PORT_CATEGORY(2)
	PORT_BIT(0xb000, 0xb000, UNUSED)
	PORT_START("JOY2")
	COLECO_JOY(2, 2, )

	PORT_START("SAC_KPD1")
	COLECO_PAD_KEYS("(SAC pad 1)", 3)
	PORT_BIT(0x1000, 0x1000, BUTTON3) PORT_NAME("Blue Action Button P1") PORT_PLAYER(1) PORT_CATEGORY(3)
	PORT_BIT(0x2000, 0x2000, BUTTON4) PORT_NAME("Purple Action Button P1") PORT_PLAYER(1) PORT_CATEGORY(3)
	PORT_BIT(0x4000, 0x4000, BUTTON2) PORT_NAME("Orange Action Button P1") PORT_PLAYER(1) PORT_CATEGORY(3)
	PORT_BIT(0x8000, 0x8000, UNUSED)
	PORT_START("SAC_JOY1")
	COLECO_JOY(1, 3, PORT_NAME("Yellow Action Button P1"))
	COLECO_SPINNER("SAC_SLIDE1", DIAL, L, J, 1, 3)

	PORT_START("SAC_KPD2")
	COLECO_PAD_NOKEYS("(SAC pad 2)", 4)
	PORT_BIT(0x1000, 0x1000, BUTTON3) PORT_NAME("Blue Action Button P2") PORT_PLAYER(2) PORT_CATEGORY(4)
	PORT_BIT(0x2000, 0x2000, BUTTON4) PORT_NAME("Purple Action Button P2") PORT_PLAYER(2) PORT_CATEGORY(4)
	PORT_BIT(0x4000, 0x4000, BUTTON2) PORT_NAME("Orange Action Button P2") PORT_PLAYER(2) PORT_CATEGORY(4)
	PORT_BIT(0x8000, 0x8000, UNUSED)
	PORT_START("SAC_JOY2")
	COLECO_JOY(2, 4, PORT_NAME("Yellow Action Button P2"))
	COLECO_SPINNER("SAC_SLIDE2", DIAL, I, K, 2, 4)

	COLECO_SPINNER("DRIV", DIAL, L, J, 1, 5)
	COLECO_SPINNER("ROLLER_X", TRACKBALL_X, L, J, 1, 6)
	COLECO_SPINNER("ROLLER_Y", TRACKBALL_Y, I, K, 1, 6)
INPUT_PORTS_END

INPUT_PORTS_START(czz50)
	PORT_START("KEYPAD1")
	COLECO_KEY(0, "0", 0_PAD, PORT_CHAR('0')) COLECO_KEY(1, "1", 1_PAD, PORT_CHAR('1'))
	COLECO_KEY(2, "2", 2_PAD, PORT_CHAR('2')) COLECO_KEY(3, "3", 3_PAD, PORT_CHAR('3'))
	COLECO_KEY(4, "4", 4_PAD, PORT_CHAR('4')) COLECO_KEY(5, "5", 5_PAD, PORT_CHAR('5'))
	COLECO_KEY(6, "6", 6_PAD, PORT_CHAR('6')) COLECO_KEY(7, "7", 7_PAD, PORT_CHAR('7'))
	COLECO_KEY(8, "8", 8_PAD, PORT_CHAR('8')) COLECO_KEY(9, "9", 9_PAD, PORT_CHAR('9'))
	COLECO_KEY(10, "#", MINUS_PAD, PORT_CHAR('#')) COLECO_KEY(11, ".", PLUS_PAD, PORT_CHAR('.'))
	PORT_BIT(0x4000, 0x4000, BUTTON2) PORT_PLAYER(1)
	PORT_BIT(0xb000, 0xb000, UNUSED)
	PORT_START("JOY1")
	COLECO_JOY(1, 0, )
	PORT_START("KEYPAD2")
	PORT_BIT(0x4000, 0x4000, BUTTON2) PORT_PLAYER(2)
	PORT_BIT(0xbfff, 0xbfff, UNUSED)
	PORT_START("JOY2")
	COLECO_JOY(2, 0, )
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

#define COLECO_60HZ 16688153410666496LL
#define COLECO_50HZ 19936611122806784LL

MCONFIG_START(coleco_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, COLECO_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, coleco_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, coleco_io_map)
	MCONFIG_CPU_VBLANK_INT("screen", coleco_interrupt)

	MCONFIG_MACHINE_START(coleco_machine_start)
	MCONFIG_MACHINE_RESET(coleco_machine_reset)

	MCONFIG_INCLUDE(tms9928a_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(COLECO_60HZ)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("sn76489a", SOUND_SN76489A, COLECO_CLOCK)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom,col,bin")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD((cartslot_load_sized<1, 0x8000>))
MCONFIG_END

MCONFIG_START(czz50_machine_config)
	MCONFIG_INCLUDE(coleco_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, czz50_map)
	MCONFIG_CARTSLOT_MODIFY("cart")
	MCONFIG_CARTSLOT_LOAD(czz50_cart_load)
MCONFIG_END

MCONFIG_START(dina_machine_config)
	MCONFIG_INCLUDE(czz50_machine_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(COLECO_50HZ)
MCONFIG_END

/* ----- ROM sets ----- */

#define COLECO_CART ROM_CART_LOAD("cart", 0x8000, 0x8000, ROM_NOMIRROR | ROM_OPTIONAL)

ROM_START(coleco)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("coleco.rom", 0x0000, 0x2000, CRC(3aa93ef3))
	COLECO_CART
ROM_END

ROM_START(colecoa)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("colecoa.rom", 0x0000, 0x2000, CRC(39bb16fc))
	COLECO_CART
ROM_END

ROM_START(colecob)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("svi603.rom", 0x0000, 0x2000, CRC(19e91b82))
	COLECO_CART
ROM_END

ROM_START(czz50)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("czz50.rom", 0x0000, 0x2000, CRC(4999abc6))
	ROM_CONTINUE(0x8000, 0x2000)
ROM_END

#define rom_dina rom_czz50
#define rom_prsarcde rom_czz50

/* ----- system records ----- */

#define COLECO_DRIVER(name, parent, compat, config, ports, description, year, maker)                            \
	extern const game_driver driver_##name;                                                                      \
	const game_driver driver_##name = { "src/drux/drivers/coleco.cpp", parent, #name, description, year, maker, \
		                                config, INPUT_PORTS_NAME(ports), nullptr, ROM_NAME(name), compat, 0 }

COLECO_DRIVER(coleco, "0", nullptr, coleco_machine_config, coleco, "ColecoVision", "1982", "Coleco");
// Differs from coleco in its BIOS alone; the configuration and the ports are shared, so a change
// to either reaches all three systems of this family.
COLECO_DRIVER(colecoa, "coleco", nullptr, coleco_machine_config, coleco, "ColecoVision (Thick Characters)", "1982",
              "Coleco");
COLECO_DRIVER(colecob, "coleco", nullptr, coleco_machine_config, coleco, "SVI-603 Coleco Game Adapter", "1983",
              "Spectravideo");
// Heads a family of its own, with parent "0", and names coleco as compatible instead. Its 16K ROM
// file is split: the first 8K go to 0000h, the rest to 8000h.
COLECO_DRIVER(czz50, "0", "coleco", czz50_machine_config, czz50, "Chuang Zao Zhe 50", "1986", "Bit Corporation");
// ROM_NAME(dina) resolves to rom_czz50 through the define above, so no ROM set of its own is
// needed. What differs is the frame period, about 19.94 ms against 16.69 ms, or 50.2 frames a
// second against 59.9.
COLECO_DRIVER(dina, "czz50", nullptr, dina_machine_config, czz50, "Dina", "1988", "Telegames");
// The same configuration, ports and ROM set as czz50; only the names, the year and the maker
// differ.
COLECO_DRIVER(prsarcde, "czz50", nullptr, czz50_machine_config, czz50, "Personal Arcade", "1988", "Telegames");
