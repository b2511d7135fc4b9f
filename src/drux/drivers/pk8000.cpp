// pk8000.cpp - the PK8000 family (Vesta, Sura/Hobby, PK8002 Elf): an 8080
// with 64 KB of RAM and a 16 KB system ROM; each 16 KB segment reads its
// ROM view or RAM and always writes RAM. The first 8255 takes the segment
// switches (port A), the keyboard row and the speaker and tape lines (port
// C) and reads the row (port B); the second sets the video mode and enable.
// The picture is one of three modes drawn from a 16 KB RAM bank: 32-column
// colour text, 42-column two-colour text and 256 x 192 pattern graphics.
//
// Its files:
//   tape    src/drux/formats/msx_cas.* ("tap,cas")
//   tests   tests/drux/drivers/test_pk8000.cpp
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/formats/msx_cas.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/video.h"

#include <cstring>

namespace {

// Port writes from the 8080 store their bytes in the variables below or re-point memory banks, and
// the picture is built from those bytes later. pk8000_set_bank steers reads and writes of a
// segment through separate banks, so the CPU can run from ROM while it fills the RAM underneath.
// pk8000_video_update hands the RAM block to pk8000_draw_screen, which repaints the full picture
// from RAM and the register values as they stand at that call. Reset has to run first, because it
// gives the eight banks their initial pointers and installs the interrupt acknowledge callback.
uint8_t keyboard_line;
// Bits 6-7 pick the 16 KB RAM bank that is drawn, bit 4 picks pattern graphics and bit 5 picks
// 42-column text; with bits 4 and 5 clear the picture is 32-column text.
uint8_t video_mode;
// Holds 0 or 1. At 0 the picture is filled with pen 0 and no RAM is read for it.
uint8_t video_enable;
// The high nibble is the border pen and also the 42-column background; the low nibble is the
// 42-column foreground.
uint8_t video_color;
// Text table position in 1 KB units within the bank. 32-column text uses bits 0-3, 42-column text
// drops bit 0.
uint8_t text_start;
// Bits 1-3 place the font in 2 KB steps for the text modes; in pattern graphics the same bits
// place the table of cell codes instead.
uint8_t chargen_start;
// Drawing looks at bit 3 alone: clear puts the patterns 0x2000 into the bank, set puts them at its
// start. color_start works the same way for the colour bytes.
uint8_t video_start;
uint8_t color_start;
// One byte for every eight character codes in 32-column text, foreground in the low nibble and
// background in the high one.
uint8_t color_table[32];

// The ROM views of segments 2 and 3 lie past the region's end: they read
// this.
uint8_t pk8000_open_bus[0x4000];

// Looks the device up by tag on each call, so there is no saved pointer to refresh at reset. The
// tag must match the one in the machine configuration.
running_device *cassette_of(running_machine *machine)
{
	return machine_find_device(machine, "cassette");
}

} // anonymous namespace

// Each segment takes two bits of the value: 0 reads its ROM view and writes
// RAM, 3 reads and writes RAM, 1 and 2 leave it as it is.
void pk8000_set_bank(running_machine *machine, uint8_t value)
{
	// Index s is the segment number, and the names must match the bank pairs in pk8000_mem:
	// segment 0 reads bank1 and writes bank5, segment 3 reads bank4 and writes bank8.
	static const char *const reads[4] = { "bank1", "bank2", "bank3", "bank4" };
	static const char *const writes[4] = { "bank5", "bank6", "bank7", "bank8" };
	uint8_t *ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	uint8_t *region = memory_region_base(machine, "maincpu");
	const uint32_t region_size = memory_region_size(machine, "maincpu");
	for (int s = 0; s < 4; s++)
	{
		const uint32_t at = 0x4000u * uint32_t(s);
		// Segment 0 sits in the lowest two bits. Value 0xF0 gives fields 0, 0, 3, 3, so 0000-7FFF
		// reads the ROM views and 8000-FFFF reads RAM.
		switch ((value >> (2 * s)) & 3)
		{
			case 0:
			{
				// The views start 0x10000 into the region, where the ROM sets load their image.
				const uint32_t rom = 0x10000 + at;
				// The region is 0x18000 bytes long. Segment 1 ends exactly at 0x14000 + 0x4000 =
				// 0x18000 and still fits; segment 2 would end at 0x1C000, so it gets the open bus
				// array rather than a pointer past the region.
				memory_set_bankptr(machine, reads[s], rom + 0x4000 <= region_size ? region + rom : pk8000_open_bus);
				memory_set_bankptr(machine, writes[s], ram + at);
				break;
			}
			case 3:
				memory_set_bankptr(machine, reads[s], ram + at);
				memory_set_bankptr(machine, writes[s], ram + at);
				break;
			// Keeping the old pointers relies on an earlier call having set them, which reset does
			// by passing 0.
			default:
				break;
		}
	}
}

namespace {

/* ----- the PPIs ----- */

uint8_t pk8000_keyboard_r(running_device *device, uint32_t)
{
	static const char *const lines[10] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4",
		                                   "LINE5", "LINE6", "LINE7", "LINE8", "LINE9" };
	// Port C can select rows 0-15 but there are ten, so the check keeps the index inside the
	// table. Rows 10-15 give 0xff, the same as a row with no key down, because a key bit rests at
	// 1.
	return keyboard_line < 10 ? uint8_t(input_port_read(device->machine, lines[keyboard_line])) : 0xff;
}

void pk8000_80_porta_w(running_device *device, uint32_t, uint8_t data)
{
	pk8000_set_bank(device->machine, data);
}

// Bits 0-3 select the keyboard row, bit 4 runs the tape motor, bit 6 is the tape output level and
// bit 7 the speaker level. Data 0x13 selects row 3 with the motor on and both outputs low.
void pk8000_80_portc_w(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	keyboard_line = data & 0x0f;
	speaker_level_w(machine_find_device(machine, "speaker"), (data >> 7) & 1);
	running_device *cassette = cassette_of(machine);
	// The mask confines the change to the motor bits, so the play or record state of the tape is
	// left as the user set it.
	cassette_change_state(cassette, data & 0x10 ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
	cassette_output(cassette, data & 0x40 ? 1.0 : 0.0);
}

uint8_t pk8000_84_porta_r(running_device *, uint32_t)
{
	return video_mode;
}

void pk8000_84_porta_w(running_device *, uint32_t, uint8_t data)
{
	video_mode = data;
}

// Bit 4 alone is taken from port C; the other bits have no effect on the picture.
void pk8000_84_portc_w(running_device *, uint32_t, uint8_t data)
{
	video_enable = (data >> 4) & 1;
}

/* ----- the video and joystick ports ----- */

uint8_t pk8000_video_color_r(address_space *, offs_t) { return video_color; }
void pk8000_video_color_w(address_space *, offs_t, uint8_t data) { video_color = data; }
uint8_t pk8000_text_start_r(address_space *, offs_t) { return text_start; }
void pk8000_text_start_w(address_space *, offs_t, uint8_t data) { text_start = data; }
uint8_t pk8000_chargen_start_r(address_space *, offs_t) { return chargen_start; }
void pk8000_chargen_start_w(address_space *, offs_t, uint8_t data) { chargen_start = data; }
uint8_t pk8000_video_start_r(address_space *, offs_t) { return video_start; }
void pk8000_video_start_w(address_space *, offs_t, uint8_t data) { video_start = data; }
uint8_t pk8000_color_start_r(address_space *, offs_t) { return color_start; }
void pk8000_color_start_w(address_space *, offs_t, uint8_t data) { color_start = data; }
uint8_t pk8000_color_r(address_space *, offs_t offset) { return color_table[offset & 0x1f]; }
// The mask keeps the index within the 32 entries, which matches the 32 ports A0-BF.
void pk8000_color_w(address_space *, offs_t offset, uint8_t data) { color_table[offset & 0x1f] = data; }

// Both joystick ports share this path, so the tape input can be read in bit 7 of either one. Bits
// 0-5 come from the stick and its buttons and read 1 when pressed.
uint8_t pk8000_joy_r(running_machine *machine, const char *tag)
{
	// Bit 7 is cleared first so that the tape level alone decides it.
	uint8_t data = uint8_t(input_port_read(machine, tag) & 0x7f);
	// The analogue tape sample becomes one bit here: a level above 0.0038 reads as 1, and silence
	// or a negative level reads as 0.
	if (cassette_input(cassette_of(machine)) > 0.0038)
		data |= 0x80;
	return data;
}

uint8_t pk8000_joy_1_r(address_space *space, offs_t) { return pk8000_joy_r(space->machine, "JOY1"); }
uint8_t pk8000_joy_2_r(address_space *space, offs_t) { return pk8000_joy_r(space->machine, "JOY2"); }

/* ----- interrupts, start and reset ----- */

void pk8000_interrupt(running_device *device)
{
	// Runs once per vertical blank. HOLD_LINE keeps the request up until the CPU acknowledges it,
	// so an interrupt raised while the program has interrupts disabled is still pending when it
	// enables them.
	cpu_queue_input_line(device, 0, HOLD_LINE);
}

int32_t pk8000_irq_callback(running_device *, int32_t)
{
	// 0xff is the 8080's RST 7 opcode, so an accepted interrupt calls address 0038.
	return 0xff;
}

void pk8000_machine_reset(running_machine *machine)
{
	// The array starts out as zeros, and the missing ROM views have to read as FF.
	std::memset(pk8000_open_bus, 0xff, sizeof(pk8000_open_bus));
	// Value 0 puts the ROM view in segment 0, where the 8080 fetches its first instruction, and
	// gives every bank a pointer.
	pk8000_set_bank(machine, 0);
	cpu_set_irq_ack_callback(machine_find_device(machine, "maincpu"), pk8000_irq_callback);
}

/* ----- the picture ----- */

void pk8000_palette_init(running_machine *machine, const uint8_t *)
{
	// Bit 0 of the index is brightness (C0 or FF), bit 1 green, bit 2 blue and bit 3 red: entry 9
	// is bright red, entry 6 dim green plus blue. Entries 0 and 1 are both black, as brightness
	// adds nothing without a colour.
	static const uint32_t colours[16] = { 0x000000, 0x000000, 0x00c000, 0x00ff00, 0x0000c0, 0x0000ff, 0x00c0c0, 0x00ffff,
		                                  0xc00000, 0xff0000, 0xc0c000, 0xffff00, 0xc000c0, 0xff00ff, 0xc0c0c0, 0xffffff };
	for (int i = 0; i < 16; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u | colours[i]);
}

// Eight pixels of a byte, MSB first, at (x, y): fg where a bit is set.
inline void pk8000_put8(bitmap_t *bitmap, int x, int y, uint8_t bits, uint16_t fg, uint16_t bg)
{
	// Nothing here checks bounds; the caller must make sure that x to x + 7 and y lie inside the
	// bitmap.
	uint16_t *dst = bitmap_addr16(bitmap, y, x);
	for (int b = 7; b >= 0; b--)
		*dst++ = (bits >> b) & 1 ? fg : bg;
}

} // anonymous namespace

// The 256 x 192 picture sits inside a 16-pixel border, hence 288 x 224. The clip rectangle is
// ignored and the full area is drawn at each call.
void pk8000_draw_screen(running_device *, bitmap_t *bitmap, const rectangle *, const uint8_t *ram)
{
	// The loops below write without clipping, so a smaller bitmap is left untouched.
	if (bitmap->width < 288 || bitmap->height < 224)
		return;
	const uint16_t border = video_enable ? uint16_t(video_color >> 4) : 0;
	// The border pen fills the full area first and the cells are painted over it. 42-column text
	// covers less width than the other modes, so its side margins keep this pen.
	for (int y = 0; y < 224; y++)
	{
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int x = 0; x < 288; x++)
			dst[x] = border;
	}
	if (!video_enable)
		return;
	// Bits 6-7 move up to address bits 14-15: mode 0x40 gives 0x4000 and 0xC0 gives 0xC000.
	const uint32_t bank = uint32_t(video_mode & 0xc0) << 8;
	// Bit 4 is tested before bit 5, so pattern graphics wins when both are set.
	if (video_mode & 0x10)
	{
		const uint32_t colours = bank + (color_start & 0x08 ? 0 : 0x2000);
		const uint32_t patterns = bank + (video_start & 0x08 ? 0 : 0x2000);
		const uint32_t names = bank + (uint32_t(chargen_start & 0x0e) << 10);
		for (int r = 0; r < 24; r++)
			for (int c = 0; c < 32; c++)
			{
				const uint32_t n = ram[names + 32 * r + c];
				const uint32_t third = uint32_t(r >> 3) * 0x800;
				for (int k = 0; k < 8; k++)
				{
					// Colour is per pixel line of a cell: low nibble for set pixels, high nibble
					// for clear ones.
					const uint8_t o = ram[colours + third + 8 * n + k];
					const uint8_t p = ram[patterns + third + 8 * n + k];
					pk8000_put8(bitmap, 16 + 8 * c, 16 + 8 * r + k, p, o & 0x0f, o >> 4);
				}
			}
	}
	else if (video_mode & 0x20)
	{
		const uint32_t font = uint32_t(chargen_start & 0x0e) << 10;
		// Rows are 64 bytes apart, so 24 rows take 0x600 bytes. That is more than 1 KB, and bit 0
		// of text_start is masked off to give 2 KB steps.
		const uint32_t text = bank + (uint32_t(text_start & 0x0e) << 10);
		const uint16_t fg = video_color & 0x0f, bg = video_color >> 4;
		for (int r = 0; r < 24; r++)
			for (int c = 0; c < 42; c++)
			{
				// 42 of the 64 bytes in a row are shown; the last 22 are skipped.
				const uint32_t n = ram[text + 64 * r + c];
				for (int k = 0; k < 8; k++)
				{
					const uint8_t f = ram[font + bank + 8 * n + k];
					// 42 cells of 6 pixels make 252, so starting at 24 the text ends at pixel 275.
					uint16_t *dst = bitmap_addr16(bitmap, 16 + 8 * r + k, 24 + 6 * c);
					// The top six bits of the font byte are drawn and the low two are dropped.
					for (int j = 0; j < 6; j++)
						dst[j] = (f >> (7 - j)) & 1 ? fg : bg;
				}
			}
	}
	else
	{
		// Rows are 32 bytes apart and the table needs 0x300 bytes, so 1 KB steps are enough and
		// bit 0 counts here.
		const uint32_t text = bank + (uint32_t(text_start & 0x0f) << 10);
		const uint32_t font = uint32_t(chargen_start & 0x0e) << 10;
		for (int r = 0; r < 24; r++)
			for (int c = 0; c < 32; c++)
			{
				const uint32_t n = ram[text + 32 * r + c];
				// Eight neighbouring codes share a colour: code 0x41 uses entry 8, as do 0x40 to
				// 0x47.
				const uint8_t q = color_table[n >> 3];
				for (int k = 0; k < 8; k++)
					pk8000_put8(bitmap, 16 + 8 * c, 16 + 8 * r + k, ram[font + bank + 8 * n + k], q & 0x0f, q >> 4);
			}
	}
}

namespace {

uint32_t pk8000_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *clip)
{
	pk8000_draw_screen(screen, bitmap, clip, druxram_get_ptr(machine_find_device(screen->machine, RAM_DEFAULT_TAG)));
	return 0;
}

// The slots run read A, B, C and then write A, B, C. Port B is the keyboard input; ports A and C
// are outputs.
const i8255a_interface pk8000_ppi1 = { DEVCB_NULL, DEVCB_HANDLER(pk8000_keyboard_r), DEVCB_NULL,
	                                   DEVCB_HANDLER(pk8000_80_porta_w), DEVCB_NULL, DEVCB_HANDLER(pk8000_80_portc_w) };
// Port A has a handler in both directions, so the program can read back the video mode it wrote.
const i8255a_interface pk8000_ppi2 = { DEVCB_HANDLER(pk8000_84_porta_r), DEVCB_NULL, DEVCB_NULL,
	                                   DEVCB_HANDLER(pk8000_84_porta_w), DEVCB_NULL, DEVCB_HANDLER(pk8000_84_portc_w) };

// The motor starts enabled, and the first write to port C then sets it from bit 4.
const cassette_config pk8000_cassette_config = { msx_cassette_formats, nullptr,
	                                             cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_ENABLED) };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(pk8000_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank5")
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank2") AM_WRITE_BANK("bank6")
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank7")
	AM_RANGE(0xc000, 0xffff) AM_READ_BANK("bank4") AM_WRITE_BANK("bank8")
ADDRESS_MAP_END

static ADDRESS_MAP_START(pk8000_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x80, 0x83) AM_DEVREADWRITE("ppi8255_1", i8255a_r, i8255a_w)
	AM_RANGE(0x84, 0x87) AM_DEVREADWRITE("ppi8255_2", i8255a_r, i8255a_w)
	AM_RANGE(0x88, 0x88) AM_READWRITE(pk8000_video_color_r, pk8000_video_color_w)
	AM_RANGE(0x8c, 0x8c) AM_READ(pk8000_joy_1_r)
	AM_RANGE(0x8d, 0x8d) AM_READ(pk8000_joy_2_r)
	AM_RANGE(0x90, 0x90) AM_READWRITE(pk8000_text_start_r, pk8000_text_start_w)
	AM_RANGE(0x91, 0x91) AM_READWRITE(pk8000_chargen_start_r, pk8000_chargen_start_w)
	AM_RANGE(0x92, 0x92) AM_READWRITE(pk8000_video_start_r, pk8000_video_start_w)
	AM_RANGE(0x93, 0x93) AM_READWRITE(pk8000_color_start_r, pk8000_color_start_w)
	AM_RANGE(0xa0, 0xbf) AM_READWRITE(pk8000_color_r, pk8000_color_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define K(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define JOY(tag, n) \
	PORT_START(tag) \
	PORT_BIT(0x01, 0, JOYSTICK_UP) PORT_PLAYER(n) PORT_CATEGORY(10) \
	PORT_BIT(0x02, 0, JOYSTICK_DOWN) PORT_PLAYER(n) PORT_CATEGORY(10) \
	PORT_BIT(0x04, 0, JOYSTICK_LEFT) PORT_PLAYER(n) PORT_CATEGORY(10) \
	PORT_BIT(0x08, 0, JOYSTICK_RIGHT) PORT_PLAYER(n) PORT_CATEGORY(10) \
	PORT_BIT(0x10, 0, BUTTON1) PORT_PLAYER(n) PORT_CATEGORY(10) \
	PORT_BIT(0x20, 0, BUTTON2) PORT_PLAYER(n) PORT_CATEGORY(10) \
	PORT_BIT(0xc0, 0, UNUSED)

// clang-format off
INPUT_PORTS_START(pk8000)
	PORT_START("LINE0")
	K(0x01, "0", 0) K(0x02, "1", 1) K(0x04, "2", 2) K(0x08, "3", 3)
	K(0x10, "4", 4) K(0x20, "5", 5) K(0x40, "6", 6) K(0x80, "7", 7)
	PORT_START("LINE1")
	K(0x01, "8", 8) K(0x02, "9", 9) K(0x04, ",", COMMA) K(0x08, "-", MINUS)
	K(0x10, ".", STOP) K(0x20, ":", QUOTE) K(0x40, ";", COLON) K(0x80, "?", SLASH)
	PORT_START("LINE2")
	K(0x01, "[", OPENBRACE) K(0x02, "|", BACKSLASH) K(0x04, "]", CLOSEBRACE) K(0x08, "~", TILDE)
	K(0x10, "^", EQUALS) K(0x20, "@", MINUS_PAD) K(0x40, "A", A) K(0x80, "B", B)
	PORT_START("LINE3")
	K(0x01, "C", C) K(0x02, "D", D) K(0x04, "E", E) K(0x08, "F", F)
	K(0x10, "G", G) K(0x20, "H", H) K(0x40, "I", I) K(0x80, "J", J)
	PORT_START("LINE4")
	K(0x01, "K", K) K(0x02, "L", L) K(0x04, "M", M) K(0x08, "N", N)
	K(0x10, "O", O) K(0x20, "P", P) K(0x40, "Q", Q) K(0x80, "R", R)
	PORT_START("LINE5")
	K(0x01, "S", S) K(0x02, "T", T) K(0x04, "U", U) K(0x08, "V", V)
	K(0x10, "W", W) K(0x20, "X", X) K(0x40, "Y", Y) K(0x80, "Z", Z)
	PORT_START("LINE6")
	K(0x01, "Rg", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) K(0x02, "Upr", LCONTROL) K(0x04, "Graf", F10)
	K(0x08, "Alf", F9) K(0x10, "???", LALT) K(0x20, "F1", F1) K(0x40, "F2", F2) K(0x80, "F3", F3)
	PORT_START("LINE7")
	K(0x01, "F4", F4) K(0x02, "F5", F5) K(0x04, "Esc", ESC) K(0x08, "Tab", TAB)
	K(0x10, "Stop", F12) K(0x20, "VSh", BACKSPACE) K(0x40, "Sel", RCONTROL) K(0x80, "Enter", ENTER)
	PORT_START("LINE8")
	K(0x01, "Probel", SPACE) K(0x02, "Cls", HOME) K(0x04, "Ins", INSERT) K(0x08, "Del", DEL)
	K(0x10, "Left", LEFT) K(0x20, "Up", UP) K(0x40, "Down", DOWN) K(0x80, "Right", RIGHT)
	PORT_START("LINE9")
	K(0x01, "Up-Left", 7_PAD) K(0x02, "Down-Right", 3_PAD) K(0x04, "Menu", 5_PAD) K(0x08, "Begin", 4_PAD)
	K(0x10, "End", 6_PAD) K(0x20, "End page", PGDN) K(0x40, "Begin page", PGUP) PORT_BIT(0x80, 0x80, UNUSED)
	JOY("JOY1", 1)
	JOY("JOY2", 2)
INPUT_PORTS_END
// clang-format on

#undef K
#undef JOY

/* ----- machine configuration ----- */

MCONFIG_START(pk8000_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 1780000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pk8000_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pk8000_io)
	MCONFIG_CPU_VBLANK_INT("screen", pk8000_interrupt)
	MCONFIG_MACHINE_RESET(pk8000_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(288, 224)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 287, 0, 223)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(pk8000_palette_init)
	MCONFIG_VIDEO_UPDATE(pk8000_video_update)

	MCONFIG_DEVICE_ADD("ppi8255_1", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(pk8000_ppi1)
	MCONFIG_DEVICE_ADD("ppi8255_2", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(pk8000_ppi2)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CASSETTE_ADD("cassette", pk8000_cassette_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(vesta)
	ROM_REGION(0x18000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("vesta.rom", 0x10000, 0x4000, CRC(fbf7e2cc))
ROM_END

ROM_START(hobby)
	ROM_REGION(0x18000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("hobby.rom", 0x10000, 0x4000, CRC(a25b4b2c))
ROM_END

ROM_START(pk8002)
	ROM_REGION(0x18000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("pk8002.rom", 0x10000, 0x4000, CRC(07b9ae71))
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_vesta;
// A const object at namespace scope has internal linkage by default; the extern declaration before
// it is what makes the driver visible to other source files.
const game_driver driver_vesta = { "src/drux/drivers/pk8000.cpp", "0", "vesta", "PK8000 Vesta", "1987", "BP EVM",
	                               pk8000_machine_config, INPUT_PORTS_NAME(pk8000), nullptr, ROM_NAME(vesta), nullptr, 0 };
extern const game_driver driver_hobby;
// Naming vesta as the parent marks this set as a variant. Configuration and inputs are shared, so
// a change to either affects all three machines.
const game_driver driver_hobby = { "src/drux/drivers/pk8000.cpp", "vesta", "hobby", "PK8000 Sura/Hobby", "1987",
	                               "BP EVM", pk8000_machine_config, INPUT_PORTS_NAME(pk8000), nullptr, ROM_NAME(hobby),
	                               nullptr, 0 };
extern const game_driver driver_pk8002;
// Same hardware description as the other two, but flagged as not working.
const game_driver driver_pk8002 = { "src/drux/drivers/pk8000.cpp", "vesta", "pk8002", "PK8002 Elf", "1987", "<unknown>",
	                                pk8000_machine_config, INPUT_PORTS_NAME(pk8000), nullptr, ROM_NAME(pk8002), nullptr,
	                                GAME_NOT_WORKING };
