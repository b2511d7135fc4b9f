// vt100.cpp - the VT100 video terminal and its variants: an 8080 with its
// ROM, 3 KB of screen RAM walked as a display list by the video processor
// (vtvideo.*), a one-bit speaker for the click and the bell, and a
// keyboard matrix scanned on a timer. The variants differ only in their
// ROM sets. No serial line or non-volatile RAM is wired, and the keyboard
// only raises its interrupt.
//
// Its files:
//   video   src/drux/video/vtvideo.*
//   tests   tests/drux/drivers/test_vt100.cpp, tests/support/vt100rom.h
#include "drux/video/vtvideo.h"

#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuexec.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/palette.h"

namespace {

// Points at the 0x0c00 bytes behind CPU addresses 0x2000-0x2bff. AM_BASE in vt100_mem fills it in,
// and vt100_video_ram_read then indexes it without going through the address space, so its size
// and that map range must stay in step.
uint8_t *vt100_screen_ram;
// Holds 0 or 1, as do the two flags below, because vt100_irq_vector shifts them straight into
// opcode bits. A larger value would spill into a neighbouring source.
uint8_t kbd_irq_flag;
uint8_t rx_irq_flag;
// Raised by vt100_vblank and dropped through vt100_vblank_irq_clear, which the video device is
// given as a callback. Acknowledging the interrupt does not clear it.
uint8_t vblank_irq_flag;
// Bit 6 of the last byte written to port 0x82, and 0 after a reset, so keyboard_callback does
// nothing until the ROM turns scanning on.
uint8_t kbd_scan_enable;
// Receive and transmit rates are kept as doubles because one entry of the rate table, 134.5, is
// not a whole number.
double vt100_rx_baud;
double vt100_tx_baud;

// Finds the video device by its tag. The string must match the MCONFIG_DEVICE_ADD tag in the
// machine configuration and the AM_DEVWRITE entries in vt100_io.
running_device *vt100_video_of(running_machine *machine)
{
	return machine_find_device(machine, "vt100_video");
}

// Has exactly 16 entries, one for each value of a nibble, so vt100_baud_rate_w can index it
// without a bounds check. The order is part of the port's encoding and must not be changed.
const double vt100_baud_rates[16] = { 50, 75, 110, 134.5, 150, 200, 300, 600,
	                                  1200, 1800, 2000, 2400, 3600, 4800, 9600, 19200 };

// Port 0x02 carries both rates in one byte, receive in the high nibble and transmit in the low
// one. Writing 0xe8 picks entry 14 for receive, 9600, and entry 8 for transmit, 1200.
void vt100_baud_rate_w(address_space *, offs_t, uint8_t data)
{
	vt100_rx_baud = vt100_baud_rates[data >> 4];
	vt100_tx_baud = vt100_baud_rates[data & 0x0f];
}

// Builds the status byte read at port 0x42: the keyboard interrupt flag in bit 7, the video
// device's LBA7 signal in bit 6, zeros below. Reading it clears no flag. A pending keyboard
// interrupt with LBA7 at 1 reads as 0xc0. Writes to the same port go to the video device's
// brightness handler instead.
uint8_t vt100_flags_r(address_space *space, offs_t)
{
	return uint8_t((kbd_irq_flag << 7) | (vt_video_get_lba7(vt100_video_of(space->machine), 0) << 6));
}

// Accepts and drops the byte, so a write to port 0x62 has a handler but changes no state.
void vt100_nvr_latch_w(address_space *, offs_t, uint8_t) {}

// Gives the same byte whichever key is down; the matrix rows are looked at in keyboard_callback
// and their contents do not reach this port.
uint8_t vt100_keyboard_r(address_space *, offs_t)
{
	return 0x7f;
}

// One byte drives the speaker, the scan enable and seven LEDs. Writing 0x7f sets the speaker level
// to 0, enables scanning, lights LOCAL and turns off ON LINE, KBDLOCKED and L1 to L4.
void vt100_keyboard_w(address_space *space, offs_t, uint8_t data)
{
	speaker_level_w(machine_find_device(space->machine, "speaker"), (data >> 7) & 1);
	kbd_scan_enable = (data >> 6) & 1;
	// Bit 5 feeds two lamps with opposite senses, so after any write exactly one of ON LINE and
	// LOCAL is lit.
	output_store_value("online_led", (data & 0x20) ? 0 : 1);
	output_store_value("local_led", (data & 0x20) ? 1 : 0);
	// From here down the bits are active low: a 0 bit stores 1, which the layout draws as the
	// bright disk.
	output_store_value("locked_led", (data & 0x10) ? 0 : 1);
	output_store_value("l1_led", (data & 0x08) ? 0 : 1);
	output_store_value("l2_led", (data & 0x04) ? 0 : 1);
	output_store_value("l3_led", (data & 0x02) ? 0 : 1);
	output_store_value("l4_led", (data & 0x01) ? 0 : 1);
}

// The RST whose number combines the pending sources.
int32_t vt100_irq_vector(running_device *, int32_t)
{
	// 0xc7 is the 8080 opcode RST 0, and bits 3 to 5 of an RST opcode hold its number, so the
	// flags can be ORed in as 1, 2 and 4. Keyboard alone gives 0xcf, RST 1, which jumps to 0x0008.
	// Keyboard and vertical blank together give 0xef, RST 5, which jumps to 0x0028. The ROM
	// therefore needs an entry for combinations as well as for single sources.
	const int32_t vector = 0xc7 | (rx_irq_flag << 4) | (kbd_irq_flag << 3) | (vblank_irq_flag << 5);
	// Cleared after the vector is built, or the receiver's bit would be lost from it. The other
	// two flags stay set across the acknowledge.
	rx_irq_flag = 0;
	return vector;
}

// Bound to the "screen" device by MCONFIG_CPU_VBLANK_INT, so it follows the 60 Hz refresh.
void vt100_vblank(running_device *device)
{
	// The flag is set before the line is raised, so that vt100_irq_vector finds it when the CPU
	// acknowledges. HOLD_LINE keeps the request up until that acknowledge.
	vblank_irq_flag = 1;
	cpu_queue_input_line(device, 0, HOLD_LINE);
}

// Polls the sixteen matrix rows and raises the shared interrupt line if one of them differs from
// its all-ones idle value. Which key was found is not recorded.
TIMER_CALLBACK(keyboard_callback)
{
	// These tags must match the PORT_START names in the input port list, since the rows are read
	// by name.
	static const char *const rows[16] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7",
		                                  "LINE8", "LINE9", "LINEA", "LINEB", "LINEC", "LINED", "LINEE", "LINEF" };
	if (!kbd_scan_enable)
		return;
	// Keys are active low, so an idle row reads 0xff. LINEF is different: its bit 0x80 is declared
	// with a default of 0, so it reads 0x7f, and an enabled scan raises the interrupt even with no
	// key held. The loop does not stop at the first hit, so several active rows queue the line
	// several times while the flag just stays 1.
	for (const char *row : rows)
		if (input_port_read(machine, row) != 0xff)
		{
			kbd_irq_flag = 1;
			cpu_queue_input_line(machine->firstcpu, 0, HOLD_LINE);
		}
}

// Lets the video processor fetch bytes with offsets that start at CPU address 0x2000. Offset 0 is
// the first byte of screen RAM and offset 0x1fff is CPU address 0x3fff, the end of the RAM.
uint8_t vt100_video_ram_read(running_device *device, uint32_t offset)
{
	if (offset < 0x0c00)
		return vt100_screen_ram[offset];
	// Past the screen RAM the byte comes through the CPU's own address space, because
	// vt100_screen_ram covers just the first 0x0c00 bytes. Offset 0x0c00 becomes address 0x2c00.
	if (offset < 0x2000)
		return memory_read_byte_8le(device_get_space(device->machine->firstcpu, ADDRESS_SPACE_PROGRAM),
		                            offs_t(0x2000 + offset));
	// Offsets from 0x2000 up would leave the RAM, so they read as 0xff without touching the CPU's
	// memory.
	return 0xff;
}

// Has the form of a device write callback, but the offset and the data are ignored: the call
// itself is the clear signal.
void vt100_vblank_irq_clear(running_device *, uint32_t, uint8_t)
{
	vblank_irq_flag = 0;
}

// Connects the video device to this driver: the screen tag, the character ROM region loaded by
// VT100_CHARS, then the read callback for display memory and the callback that drops the vertical
// blank flag.
const vt_video_config vt100_video_interface = { "screen", "gfx1", DEVCB_HANDLER(vt100_video_ram_read),
	                                            DEVCB_HANDLER(vt100_vblank_irq_clear) };

// The interval is 4166666666666666 attoseconds, about 4.17 ms or 1/240 second, which makes four
// scans per 60 Hz frame. The timer is allocated at start and not at reset, so resetting the
// machine does not add further timers; kbd_scan_enable does the switching on and off.
void machine_start_vt100(running_machine *machine)
{
	timer_alloc_armed(machine, attotime_make(0, 4166666666666666), nullptr, 0, keyboard_callback, __FILE__, __LINE__,
	                  "keyboard_callback");
}

// Puts the interrupt flags, LEDs and scan enable into a known state. All seven LEDs are lit,
// including ON LINE and LOCAL together, and stay so until the ROM writes port 0x82.
void machine_reset_vt100(running_machine *machine)
{
	kbd_irq_flag = rx_irq_flag = vblank_irq_flag = 0;
	for (const char *led : { "online_led", "local_led", "locked_led", "l1_led", "l2_led", "l3_led", "l4_led" })
		output_store_value(led, 1);
	kbd_scan_enable = 0;
	// Makes the CPU take its interrupt opcode from vt100_irq_vector. The flags are cleared first,
	// so a vector asked for after a reset cannot carry a source from before it.
	cpu_set_irq_ack_callback(machine->firstcpu, vt100_irq_vector);
}

// Fills both palette entries, opaque black for 0 and opaque green for 1. The count must agree with
// MCONFIG_PALETTE_LENGTH(2).
void palette_init_vt100(running_machine *machine, const uint8_t *)
{
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	palette_set_entry_color(machine->palette, 1, 0xff00ff00u);
}

// Leaves the drawing to the video device, which gets the target bitmap and the clip rectangle
// unchanged.
uint32_t video_update_vt100(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	vt_video_draw(vt100_video_of(screen->machine), bitmap, cliprect);
	return 0;
}

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(vt100_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0x2bff) AM_RAM AM_BASE(&vt100_screen_ram)
	AM_RANGE(0x2c00, 0x2fff) AM_RAM
	AM_RANGE(0x3000, 0x3fff) AM_RAM
	AM_RANGE(0x8000, 0x9fff) AM_ROM
	AM_RANGE(0xa000, 0xbfff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(vt100_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x02, 0x02) AM_WRITE(vt100_baud_rate_w)
	AM_RANGE(0x42, 0x42) AM_READ(vt100_flags_r) AM_DEVWRITE("vt100_video", vt_video_brightness_w)
	AM_RANGE(0x62, 0x62) AM_WRITE(vt100_nvr_latch_w)
	AM_RANGE(0x82, 0x82) AM_READWRITE(vt100_keyboard_r, vt100_keyboard_w)
	AM_RANGE(0xa2, 0xa2) AM_DEVWRITE("vt100_video", vt_video_dc012_w)
	AM_RANGE(0xc2, 0xc2) AM_DEVWRITE("vt100_video", vt_video_dc011_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define VTKEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define VTCHR(mask, name, item, ch, sh) VTKEY(mask, name, item) PORT_CHAR(ch) PORT_CHAR(sh)
#define VTNONE(mask) PORT_BIT(mask, mask, UNUSED)

// clang-format off
INPUT_PORTS_START(vt100)
	PORT_START("LINE0")
	VTNONE(0x01)
	VTKEY(0x02, "Right", RIGHT) VTKEY(0x04, "Left", LEFT) VTKEY(0x08, "Up", UP)
	VTKEY(0x10, "Num 7", 7_PAD) VTKEY(0x20, "Num 8", 8_PAD) VTKEY(0x40, "Num .", DEL_PAD) VTKEY(0x80, "Num 9", 9_PAD)
	PORT_START("LINE1")
	VTNONE(0x07)
	VTKEY(0x08, "PF3", F3) VTKEY(0x10, "PF4", F4) VTKEY(0x20, "Num Enter", ENTER_PAD)
	VTKEY(0x40, "Num ,", PLUS_PAD) VTKEY(0x80, "Num 3", 3_PAD)
	PORT_START("LINE2")
	VTNONE(0x03)
	VTKEY(0x04, "Down", DOWN) VTKEY(0x08, "PF1", F1) VTKEY(0x10, "PF2", F2)
	VTKEY(0x20, "Num 2", 2_PAD) VTKEY(0x40, "Num 5", 5_PAD) VTKEY(0x80, "Num 6", 6_PAD)
	PORT_START("LINE3")
	VTKEY(0x01, "Delete", DEL) PORT_CHAR(0x7f)
	VTNONE(0x02)
	VTKEY(0x04, "Break", F6) VTKEY(0x08, "Backspace", BACKSPACE) PORT_CHAR(8)
	VTKEY(0x10, "Num 0", 0_PAD) VTKEY(0x20, "Num 1", 1_PAD) VTKEY(0x40, "Num 4", 4_PAD) VTKEY(0x80, "Num -", MINUS_PAD)
	PORT_START("LINE4")
	VTKEY(0x01, "Return", ENTER) PORT_CHAR(13)
	VTCHR(0x02, "]", CLOSEBRACE, ']', '}') VTCHR(0x04, "~", TILDE, '`', '~') VTCHR(0x08, "=", EQUALS, '=', '+')
	VTKEY(0x10, "Line feed", RALT) PORT_CHAR(10)
	VTNONE(0x20)
	VTKEY(0x40, "Return", ENTER)
	VTNONE(0x80)
	PORT_START("LINE5")
	VTCHR(0x01, "P", P, 'p', 'P') VTCHR(0x02, "[", OPENBRACE, '[', '{') VTCHR(0x04, "-", MINUS, '-', '_')
	VTCHR(0x08, "0", 0, '0', ')') VTCHR(0x10, "\\", BACKSLASH, '\\', '|') VTCHR(0x20, ",", COMMA, ',', '<')
	VTCHR(0x40, ".", STOP, '.', '>') VTCHR(0x80, "/", SLASH, '/', '?')
	PORT_START("LINE6")
	VTCHR(0x01, "O", O, 'o', 'O') VTCHR(0x02, "I", I, 'i', 'I') VTCHR(0x04, "9", 9, '9', '(') VTCHR(0x08, "8", 8, '8', '*')
	VTCHR(0x10, "L", L, 'l', 'L') VTCHR(0x20, ";", COLON, ';', ':') VTCHR(0x40, "'", QUOTE, '\'', '"')
	VTCHR(0x80, "M", M, 'm', 'M')
	PORT_START("LINE7")
	VTCHR(0x01, "V", V, 'v', 'V') VTCHR(0x02, "U", U, 'u', 'U') VTCHR(0x04, "7", 7, '7', '&') VTCHR(0x08, "6", 6, '6', '^')
	VTCHR(0x10, "K", K, 'k', 'K') VTCHR(0x20, "J", J, 'j', 'J') VTCHR(0x40, "N", N, 'n', 'N')
	VTKEY(0x80, "Space", SPACE) PORT_CHAR(' ')
	PORT_START("LINE8")
	VTCHR(0x01, "T", T, 't', 'T') VTCHR(0x02, "R", R, 'r', 'R') VTCHR(0x04, "4", 4, '4', '$') VTCHR(0x08, "5", 5, '5', '%')
	VTCHR(0x10, "G", G, 'g', 'G') VTCHR(0x20, "H", H, 'h', 'H') VTCHR(0x40, "B", B, 'b', 'B')
	VTKEY(0x80, "V", V)
	PORT_START("LINE9")
	VTCHR(0x01, "W", W, 'w', 'W') VTCHR(0x02, "E", E, 'e', 'E') VTCHR(0x04, "3", 3, '3', '#') VTCHR(0x08, "2", 2, '2', '@')
	VTCHR(0x10, "F", F, 'f', 'F') VTCHR(0x20, "D", D, 'd', 'D') VTCHR(0x40, "X", X, 'x', 'X')
	VTCHR(0x80, "C", C, 'c', 'C')
	PORT_START("LINEA")
	VTCHR(0x01, "Q", Q, 'q', 'Q') VTCHR(0x02, "1", 1, '1', '!') VTKEY(0x04, "Esc", ESC) PORT_CHAR(27)
	VTKEY(0x08, "Tab", TAB) PORT_CHAR(9)
	VTCHR(0x10, "A", A, 'a', 'A') VTCHR(0x20, "S", S, 's', 'S') VTKEY(0x40, "No scroll", LALT)
	VTCHR(0x80, "Z", Z, 'z', 'Z')
	PORT_START("LINEB")
	VTNONE(0x7f)
	VTKEY(0x80, "Setup", F5)
	PORT_START("LINEC")
	VTNONE(0x7f)
	VTKEY(0x80, "Ctrl", LCONTROL) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL)) PORT_CHAR(UCHAR_SHIFT_2)
	PORT_START("LINED")
	VTNONE(0x7f)
	VTKEY(0x80, "Shift", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)
	PORT_START("LINEE")
	VTNONE(0x7f)
	VTKEY(0x80, "Caps lock", CAPSLOCK)
	PORT_START("LINEF")
	VTNONE(0x7f)
	PORT_BIT(0x80, 0x00, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef VTNONE
#undef VTCHR
#undef VTKEY

/* ----- layout ----- */

#define VT_LED(n, name, label) \
	"\t\t<bezel element=\"label_" name "\"><bounds x=\"" #n "00\" y=\"800\" width=\"100\" height=\"20\" /></bezel>\n" \
	"\t\t<bezel name=\"" name "\" element=\"lamp\"><bounds x=\"" #n "40\" y=\"830\" width=\"20\" height=\"20\" /></bezel>\n"
#define VT_LABEL(name, label) \
	"\t<element name=\"label_" name "\"><text string=\"" label "\"><color red=\"1.0\" green=\"1.0\" blue=\"1.0\" />" \
	"</text></element>\n"

static const char vt100_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"lamp\" defstate=\"0\">\n"
	"\t\t<disk state=\"1\"><color red=\"1.0\" green=\"0\" blue=\"0\" /></disk>\n"
	"\t\t<disk state=\"0\"><color red=\"0.2\" green=\"0\" blue=\"0\" /></disk>\n"
	"\t</element>\n"
	"\t<element name=\"background\">\n"
	"\t\t<rect><color red=\"0\" green=\"0\" blue=\"0\" /></rect>\n"
	"\t</element>\n"
	VT_LABEL("online_led", "ON LINE") VT_LABEL("local_led", "LOCAL") VT_LABEL("locked_led", "KBDLOCKED")
	VT_LABEL("l1_led", "L1") VT_LABEL("l2_led", "L2") VT_LABEL("l3_led", "L3") VT_LABEL("l4_led", "L4")
	"\t<view name=\"Keyboard LED's\">\n"
	"\t\t<screen index=\"0\"><bounds x=\"0\" y=\"0\" width=\"1024\" height=\"768\" /></screen>\n"
	VT_LED(0, "online_led", "ON LINE") VT_LED(1, "local_led", "LOCAL") VT_LED(2, "locked_led", "KBDLOCKED")
	VT_LED(3, "l1_led", "L1") VT_LED(4, "l2_led", "L2") VT_LED(5, "l3_led", "L3") VT_LED(6, "l4_led", "L4")
	"\t\t<bezel element=\"background\"><bounds x=\"0\" y=\"850\" width=\"1024\" height=\"20\" /></bezel>\n"
	"\t</view>\n"
	"</voxalayout>\n";

#undef VT_LABEL
#undef VT_LED

/* ----- machine configuration ----- */

static const gfx_layout vt100_charlayout = {
	8, 16, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8, 10 * 8, 11 * 8, 12 * 8, 13 * 8, 14 * 8, 15 * 8 },
	8 * 16
};

// Decodes the character ROM as one colour set from palette entry 0; a single bit plane needs just
// the two entries that exist. The layout takes 16 bytes for each of 256 characters, 4096 in all,
// which is exactly the 0x1000 bytes of the "gfx1" region. The entry with a null region ends the
// list.
static const gfx_decode_entry vt100_gfxdecode[] = { { "gfx1", 0, &vt100_charlayout, 0, 1, 0, 0 },
	                                                 { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// Shared by all the drivers at the end, so a change here reaches every variant. The screen, format
// and size lines describe the device added just before them, which makes their order matter. The
// blanking time works out at 2500 microseconds of a frame of about 16667. The tags "screen",
// "vt100_video" and "speaker" are looked up by string elsewhere in this driver and have to be
// renamed together.
MCONFIG_START(vt100_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2764800)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vt100_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, vt100_io)
	MCONFIG_CPU_VBLANK_INT("screen", vt100_vblank)
	MCONFIG_MACHINE_START(machine_start_vt100)
	MCONFIG_MACHINE_RESET(machine_reset_vt100)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(800, 300)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 799, 0, 299)
	MCONFIG_GFXDECODE(vt100_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_vt100)
	MCONFIG_DEFAULT_LAYOUT(vt100_layout)
	MCONFIG_VIDEO_START(video_start_generic_tmpbitmap)
	MCONFIG_VIDEO_UPDATE(video_update_vt100)

	MCONFIG_DEVICE_ADD("vt100_video", VT100_VIDEO, 0)
	MCONFIG_DEVICE_CONFIG(vt100_video_interface)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
MCONFIG_END

/* ----- ROM sets ----- */

#define VT100_ROM_TAIL \
	ROM_LOAD("23-032e2-00.e52", 0x0800, 0x0800, CRC(3d86db99)) \
	ROM_LOAD("23-033e2-00.e45", 0x1000, 0x0800, CRC(384dac0a)) \
	ROM_LOAD("23-034e2-00.e40", 0x1800, 0x0800, CRC(4643184d))
#define VT100_NEWER_ROMS \
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF) \
	ROM_LOAD("23-061e2-00.e56", 0x0000, 0x0800, CRC(3dae97ff)) \
	VT100_ROM_TAIL
#define VT100_CHARS(e1, e2) \
	ROM_REGION(0x1000, "gfx1", 0) \
	ROM_LOAD(e1, 0x0000, 0x0800, BAD_DUMP CRC(6958458b)) \
	ROMX_LOAD(e2, 0x0800, 0x0800, NO_DUMP, ROM_OPTIONAL)

ROM_START(vt100)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_DEFAULT_BIOS("vt100")
	ROM_SYSTEM_BIOS(0, "vt100o", "VT100 older roms")
	ROMX_LOAD("23-031e2-00.e56", 0x0000, 0x0800, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "vt100", "VT100 newer roms")
	ROMX_LOAD("23-061e2-00.e56", 0x0000, 0x0800, CRC(3dae97ff), ROM_BIOS(2))
	VT100_ROM_TAIL
	VT100_CHARS("23-018e2-00.e4", "23-094e2-00.e9")
ROM_END

ROM_START(vt100wp)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("23-180e2-00.e56", 0x0000, 0x0800, NO_DUMP)
	ROM_LOAD("23-181e2-00.e52", 0x0800, 0x0800, NO_DUMP)
	ROM_LOAD("23-182e2-00.e45", 0x1000, 0x0800, NO_DUMP)
	ROM_LOAD("23-183e2-00.e40", 0x1800, 0x0800, NO_DUMP)
	VT100_CHARS("23-018e2-00.e4", "23-094e2-00.e9")
ROM_END

ROM_START(vt101)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("23-???e4-00.e69", 0x0000, 0x2000, NO_DUMP)
	ROM_LOAD("23-???e4-00.e71", 0x2000, 0x2000, NO_DUMP)
	VT100_CHARS("23-018e2-00.e3", "23-094e2-00.e4")
ROM_END

#define VT102_ROMS \
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF) \
	ROM_LOAD("23-225e4-00.e69", 0x0000, 0x2000, BAD_DUMP CRC(7ddf75cb)) \
	ROM_LOAD("23-226e4-00.e71", 0x2000, 0x2000, BAD_DUMP CRC(339d4e4e))

ROM_START(vt102)
	VT102_ROMS
	VT100_CHARS("23-018e2-00.e3", "23-094e2-00.e4")
ROM_END

ROM_START(vt103)
	VT100_NEWER_ROMS
	VT100_CHARS("23-018e2-00.e4", "23-094e2-00.e9")
	ROM_REGION(0x0800, "tapecpu", ROMREGION_ERASEFF)
	ROM_LOAD("23-089e2.e1", 0x0000, 0x0800, CRC(8614dd4c))
	ROM_REGION(0x80000, "lsi11cpu", ROMREGION_ERASEFF)
	ROMX_LOAD("unknown.bin", 0x0000, 0x80000, NO_DUMP, ROM_OPTIONAL)
ROM_END

ROM_START(vt105)
	VT100_NEWER_ROMS
	VT100_CHARS("23-018e2-00.e4", "23-094e2-00.e9")
ROM_END

ROM_START(vt110)
	VT100_NEWER_ROMS
	VT100_CHARS("23-018e2-00.e4", "23-094e2-00.e9")
ROM_END

ROM_START(vt125)
	VT100_NEWER_ROMS
	VT100_CHARS("23-018e2-00.e4", "23-094e2-00.e9")
ROM_END

ROM_START(vt131)
	VT102_ROMS
	ROM_LOAD("23-280e2-00.e67", 0x4000, 0x0800, BAD_DUMP CRC(71b4172e))
	VT100_CHARS("23-018e2-00.e3", "23-094e2-00.e4")
ROM_END

ROM_START(vt180)
	VT100_NEWER_ROMS
	VT100_CHARS("23-018e2-00.e4", "23-094e2-00.e9")
	ROM_REGION(0x10000, "z80cpu", ROMREGION_ERASEFF)
	ROM_LOAD("23-017e3-00.bin", 0x0000, 0x1000, NO_DUMP)
	ROM_LOAD("23-021e3-00.bin", 0x0000, 0x1000, NO_DUMP)
ROM_END

/* ----- system drivers ----- */

#define VT100_DRIVER(name, parent, description, year) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/vt100.cpp", parent, #name, description, year, "DEC", \
		                                vt100_machine_config, INPUT_PORTS_NAME(vt100), nullptr, ROM_NAME(name), \
		                                nullptr, GAME_NOT_WORKING };

VT100_DRIVER(vt100, "0", "VT100", "1978")
VT100_DRIVER(vt100wp, "vt100", "VT100-Wx", "1978")
VT100_DRIVER(vt101, "0", "VT101", "1981")
VT100_DRIVER(vt102, "vt101", "VT102", "1981")
VT100_DRIVER(vt103, "vt100", "VT103", "1979")
VT100_DRIVER(vt105, "vt100", "VT105", "1978")
VT100_DRIVER(vt110, "vt100", "VT110", "1978")
VT100_DRIVER(vt125, "vt100", "VT125", "1981")
VT100_DRIVER(vt131, "0", "VT131", "1981")
VT100_DRIVER(vt180, "vt100", "VT180", "1983")
