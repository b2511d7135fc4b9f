// cbmb.cpp - the CBM-II family: the B / 600 models with a 40- or 80-column
// MC6845 screen, the 700 models with a 9-dot cell and the P500 with a
// VIC-II; a 6509 on sixteen 64 KB banks, two 6525 TPIs, a 6526 CIA, a SID
// and an IEEE-488 bus.
#include "drux/drivers/cbmb.h"
#include "drux/devices/cartslot.h"
#include "drux/devices/snapquik.h"
#include "drux/drivers/c64.h"
#include "drux/drivers/c64ctrl.h"
#include "drux/machine/c2040.h"
#include "drux/machine/ieee488.h"
#include "emu/cpu/m6502/m6509.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/mos6526.h"
#include "emu/machine/tpi6525.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/sid6581.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"
#include "emu/video/vic6567.h"

namespace {

// Most of the work is in tables: interface records tie the CRTC, VIC-II, TPIs, CIA and IEEE-488
// bus to callbacks, address maps place the chips in the 6509's 20-bit space, and the driver
// records pair each machine configuration with ports, a ROM set and an init routine. On the CRTC
// machines a frame runs from cbmb_video_update through mc6845_update to cbmb_update_row, which
// reads the shared cbmb_videoram and cbmb_font. These must be set up before the first frame is
// drawn. The P500 leaves drawing to its VIC-II, which fetches memory through p500_dma_read and
// p500_dma_read_color.
constexpr uint32_t CBMB_CLOCK = 7833600, P500_CLOCK = 1022700;

/* ----- the CRTC screen ----- */

// Row ra of the character cells: byte ra + 1 (row 15: byte 0), pixels 0-6
// from bits 6-0 and pixel 7 from bit 7; the ninth pixel of the 700's cell
// stays dark.
template<int Width>
void cbmb_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma, uint8_t ra,
                     uint16_t y, uint8_t x_count, int8_t cursor_x, void *)
{
	// The CRTC's registers, not the screen configuration, decide how many rows are produced, so a
	// row outside the clip is dropped before the bitmap is touched. Both limits are inclusive:
	// with a clip of 0 to 199, row 199 is drawn and row 200 is not.
	if (y < cliprect->min_y || y > cliprect->max_y)
		return;
	// A character set is 0x1000 bytes, 256 characters of 16 bytes each, and "gfx1" has space for
	// two. cbmb_font picks the half and is read again for every raster row, so a change of font
	// shows from the next row drawn. The Hungarian ROM fills both halves, while the other
	// character ROMs here are 0x1000 bytes long and load into the lower one.
	const uint8_t *gfx = memory_region_base(device->machine, "gfx1") + (cbmb_font ? 0x1000 : 0);
	// This points at pixel 0 of the row, not at the left edge of the clip, so the loop below
	// indexes it with absolute x positions and has to test them against the clip itself.
	uint16_t *line = bitmap_addr16(bitmap, y, 0);
	// Row addresses above 15 also give byte 0, so a CRTC programmed for taller cells stays inside
	// the 16 bytes of the character: ra 0 reads byte 1, ra 14 reads byte 15, and ra 15 or 20 reads
	// byte 0. The later mask with 15 therefore leaves the value unchanged.
	const int byte = ra < 15 ? ra + 1 : 0;
	// One pass draws one character cell. x_count is the number of columns the CRTC asks for; 80 of
	// them fill the 640 pixels of the 600's screen at 8 dots each, or the 720 pixels of the 700's
	// at 9.
	for (int i = 0; i < x_count; i++)
	{
		// Cells sit side by side with no gap. In the 9-dot mode column 79 starts at 79 * 9 = 711
		// and ends at 719, the last visible pixel of the 700's screen.
		const int x0 = i * Width;
		// The array is cleared for every cell because the character branch sets only entries 0 to
		// 7; entry 8 of a 9-dot cell would otherwise be indeterminate. Width must be at least 8
		// for the same branch. The cursor branch sets all the entries, so the cursor is a solid
		// block over the full cell that hides the character instead of inverting it. A negative
		// cursor_x matches no column and draws no cursor.
		uint16_t pixels[Width] = {};
		if (i == cursor_x)
			for (uint16_t &p : pixels)
				p = 1;
		else
		{
			// The mask wraps the address within the 2 KB of video RAM at 0xFD000: ma 0x7f0 in
			// column 0x20 gives 0x810, which reads cell 0x010. The code found there selects 16
			// bytes of the font, so code 0x41 on row 0 reads offset 0x41 * 16 + 1 = 0x411.
			const uint8_t bits = gfx[cbmb_videoram[(ma + i) & 0x7ff] * 16 + (byte & 15)];
			// Bit 6 is the leftmost pixel and bit 0 the seventh. A byte of 0xC1 lights pixels 0
			// and 6 here, and its bit 7 lights pixel 7 in the step below.
			for (int x = 0; x < 7; x++)
				pixels[x] = (bits >> (6 - x)) & 1;
			// bits is an unsigned byte, so the shift leaves just 0 or 1, a valid pen number
			// without a further mask.
			pixels[7] = bits >> 7;
		}
		// Clipping is done pixel by pixel so that a cell lying across the edge of the clip is
		// drawn in part. It also bounds the writes when the CRTC is programmed for more columns
		// than the screen holds: 100 columns of 8 dots would reach x = 799, and everything past
		// max_x is discarded.
		for (int x = 0; x < Width; x++)
			if (x0 + x >= cliprect->min_x && x0 + x <= cliprect->max_x)
				line[x0 + x] = pixels[x];
	}
}

// The screen's update callback for the 600 and 700 configurations. It draws nothing itself: the
// CRTC device works out the address, row and cursor column from its registers and calls back the
// row routine named in its interface record, so the same function serves both cell widths.
uint32_t cbmb_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The CRTC is found by its tag, which has to stay the same as the one in cbm600_machine_config
	// and in the address map.
	mc6845_update(machine_find_device(screen->machine, "crtc"), bitmap, cliprect);
	return 0;
}

// Two pens are enough because cbmb_update_row writes only 0 or 1 into the indexed bitmap. The
// count has to agree with the palette length of 2 in cbm600_machine_config, which the 700
// configurations inherit.
void cbmb_palette_init(running_machine *machine, const uint8_t *)
{
	// Colours are packed as alpha, red, green, blue from the top byte down. Pen 0 is the opaque
	// black background.
	palette_set_entry_color(machine->palette, 0, 0xff000000u);
	// Pen 1, used for lit dots and the cursor block, is green at 0x80 of 0xff.
	palette_set_entry_color(machine->palette, 1, 0xff008000u);
}

// The 8 is the cell width the CRTC device works with, and it must equal the template argument of
// the row routine, which places cells by its own Width. The row routine is the one callback
// supplied; the CRTC's output lines are left unconnected.
const mc6845_interface cbm600_crtc = { "screen", 8, nullptr, cbmb_update_row<8>, nullptr, DEVCB_NULL, DEVCB_NULL,
	                                   DEVCB_NULL, DEVCB_NULL, nullptr };
// This record takes the place of cbm600_crtc when cbm700_machine_config modifies the "crtc" device
// it inherits. Both nines have to change together, and with them the 720-pixel screen width, which
// is 80 * 9.
const mc6845_interface cbm700_crtc = { "screen", 9, nullptr, cbmb_update_row<9>, nullptr, DEVCB_NULL, DEVCB_NULL,
	                                   DEVCB_NULL, DEVCB_NULL, nullptr };

/* ----- the P500's VIC-II ----- */

int p500_lightpen_x_cb(running_machine *machine) { return int(input_port_read_by_tag_or_default(machine, "LIGHTX", 0) & ~1u); }
// Clearing bit 0 rounds the position down to an even number, as for the x position: a reading of
// 101 becomes 100. If the machine's ports have no such tag the default of 0 is used.
int p500_lightpen_y_cb(running_machine *machine) { return int(input_port_read_by_tag_or_default(machine, "LIGHTY", 0) & ~1u); }
// The result is the masked bit itself, so a pressed button gives 4, not 1. Test it for zero or
// non-zero.
int p500_lightpen_button_cb(running_machine *machine) { return int(input_port_read_by_tag_or_default(machine, "OTHER", 0) & 4); }
// As with the button, the bit is returned in place: 8 when set, 0 when clear or when the port does
// not exist.
int p500_rdy_cb(running_machine *machine) { return int(input_port_read_by_tag_or_default(machine, "CTRLSEL", 0) & 8); }

// The screen and CPU are named by tag and must match p500_machine_config. VIC6567 selects the NTSC
// chip, whose 263 lines per frame are the height of the screen configured there. The chip has no
// memory of its own in this record: character, bitmap and colour data come through the two
// p500_dma_read callbacks, separate from the CPU's address map.
const vic2_interface p500_vic2_intf = { "screen", "maincpu", VIC6567, p500_lightpen_x_cb, p500_lightpen_y_cb,
	                                    p500_lightpen_button_cb, p500_dma_read, p500_dma_read_color, nullptr,
	                                    p500_rdy_cb };

// The P500's counterpart of cbmb_video_update. The VIC-II device renders the picture and this only
// copies out the part inside the clip, so neither cbmb_update_row nor the CRTC takes part.
uint32_t p500_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	vic2_video_update(machine_find_device(screen->machine, "vic6567"), bitmap, cliprect);
	return 0;
}

// Red, green and blue for each VIC-II colour number. The row index is the pen number, so the order
// is fixed by the chip: 0 is black, 1 white, 2 red. The 16 rows match the loop in
// p500_palette_init and the palette length in p500_machine_config.
const uint8_t p500_colours[16][3] = {
	{ 0x00, 0x00, 0x00 }, { 0xfd, 0xfe, 0xfc }, { 0xbe, 0x1a, 0x24 }, { 0x30, 0xe6, 0xc6 },
	{ 0xb4, 0x1a, 0xe2 }, { 0x1f, 0xd2, 0x1e }, { 0x21, 0x1b, 0xae }, { 0xdf, 0xf6, 0x0a },
	{ 0xb8, 0x41, 0x04 }, { 0x6a, 0x33, 0x04 }, { 0xfe, 0x4a, 0x57 }, { 0x42, 0x45, 0x40 },
	{ 0x70, 0x74, 0x6f }, { 0x59, 0xfe, 0x59 }, { 0x5f, 0x53, 0xfe }, { 0xa4, 0xa7, 0xa2 }
};

// Fills the P500's palette from the table above; the second argument is not used.
void p500_palette_init(running_machine *machine, const uint8_t *)
{
	// Each triple is packed behind an opaque alpha byte. Entry 2, { 0xbe, 0x1a, 0x24 }, becomes
	// 0xffbe1a24.
	for (int i = 0; i < 16; i++)
		palette_set_entry_color(machine->palette, uint32_t(i),
		                        0xff000000u | uint32_t(p500_colours[i][0]) << 16 | uint32_t(p500_colours[i][1]) << 8 |
		                            p500_colours[i][2]);
}

/* ----- chips ----- */

const tpi6525_interface cbmb_tpi0_intf = {
	DEVCB_HANDLER(cbmb_tpi0_pa_r), DEVCB_HANDLER(cbmb_tpi0_pb_r), DEVCB_NULL,
	DEVCB_HANDLER(cbmb_tpi0_pa_w), DEVCB_HANDLER(cbmb_tpi0_pb_w), DEVCB_NULL,
	DEVCB_LINE(cbmb_tpi0_ca_w), DEVCB_NULL, DEVCB_LINE(cbmb_tpi0_irq)
};

// Here all three ports have both a read and a write handler, whereas the first TPI leaves port C
// unconnected. Writes go to the keyboard line routines, and port C reads also report the model
// flags held in cbmb_state. No control or interrupt output is wired, so interrupts reach the
// driver through the first TPI and the CIA instead.
const tpi6525_interface cbmb_tpi1_intf = {
	DEVCB_HANDLER(cbmb_tpi1_pa_r), DEVCB_HANDLER(cbmb_tpi1_pb_r), DEVCB_HANDLER(cbmb_tpi1_pc_r),
	DEVCB_HANDLER(cbmb_keyboard_line_a), DEVCB_HANDLER(cbmb_keyboard_line_b), DEVCB_HANDLER(cbmb_keyboard_line_c),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL
};

// Read handler for the CIA's port A, which carries the eight IEEE-488 data lines. The value comes
// from the bus device on every read, so it reflects what is on the bus at that moment and not a
// copy kept here. The port offset is ignored.
uint8_t cia_dio_r(running_device *device, uint32_t)
{
	return ieee488_dio_r(machine_find_device(device->machine, "ieee_bus"));
}

// Write handler for the CIA's port A. Unlike the read it passes the CIA device along with the
// byte, so the bus can tell which of its participants is driving the data lines; that is why the
// CIA has an entry in cbmb_ieee488_chain.
void cia_dio_w(running_device *device, uint32_t, uint8_t data)
{
	ieee488_dio_w(machine_find_device(device->machine, "ieee_bus"), device, data);
}

// Used by every configuration through CBMB_CHIPS, which supplies the chip's clock: CBMB_CLOCK on
// the CRTC machines and P500_CLOCK on the P500. The interrupt output goes to cbmb_cia_irq, port A
// is the IEEE-488 data bus, and port B has no callbacks.
const mos6526_interface cbmb_cia_intf = { 60, DEVCB_LINE(cbmb_cia_irq), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                      DEVCB_HANDLER(cia_dio_r), DEVCB_HANDLER(cia_dio_w), DEVCB_NULL, DEVCB_NULL };

// Participants on the IEEE-488 bus, listed by device tag and ended by the entry with a null tag,
// so a new device goes before that one. The TPI and CIA have no line callbacks: they drive the bus
// and read it back through their ports. The disk drive is told of changes on IFC and ATN through
// its two callbacks. Its tag and the chip tags must match those in CBMB_CHIPS.
const ieee488_daisy_chain cbmb_ieee488_chain[] = {
	{ "tpi6525_0", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ "cia", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ "c8250", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_DEVICE_LINE("c8250", c2040_ieee488_ifc_w),
	  DEVCB_NULL, DEVCB_DEVICE_LINE("c8250", c2040_ieee488_atn_w), DEVCB_NULL },
	{ nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL }
};

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
#define CBMB_ROMS_AND_IO \
	AM_RANGE(0xf1000, 0xf1fff) AM_ROM AM_REGION("maincpu", 0xf1000) \
	AM_RANGE(0xf2000, 0xf3fff) AM_ROM AM_REGION("maincpu", 0xf2000) \
	AM_RANGE(0xf4000, 0xf5fff) AM_ROM AM_REGION("maincpu", 0xf4000) \
	AM_RANGE(0xf6000, 0xf7fff) AM_ROM AM_REGION("maincpu", 0xf6000) \
	AM_RANGE(0xf8000, 0xfbfff) AM_ROM AM_REGION("maincpu", 0xf8000) \
	AM_RANGE(0xfda00, 0xfdaff) AM_DEVREADWRITE("sid6581", sid6581_r, sid6581_w) \
	AM_RANGE(0xfdc00, 0xfdcff) AM_DEVREADWRITE("cia", mos6526_r, mos6526_w) \
	AM_RANGE(0xfde00, 0xfdeff) AM_DEVREADWRITE("tpi6525_0", tpi6525_r, tpi6525_w) \
	AM_RANGE(0xfdf00, 0xfdfff) AM_DEVREADWRITE("tpi6525_1", tpi6525_r, tpi6525_w) \
	AM_RANGE(0xfe000, 0xfffff) AM_ROM AM_REGION("maincpu", 0xfe000)

// The top hex digit of an address is the 6509's bank. Memory ranges use "maincpu" at an offset
// equal to the address, so a ROM loaded at 0xfe000 appears at 0xfe000. Mirror 0x00fe repeats the
// CRTC's two registers up to 0xfd8ff: even addresses such as 0xfd8a4 select a register, odd ones
// such as 0xfd8a5 access it. p500_mem shares CBMB_ROMS_AND_IO but puts the VIC-II at 0xfd800, and
// its colour RAM at 0xfd400 is read directly while writes go through cbmb_colorram_w.
static ADDRESS_MAP_START(cbmb_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0x0ffff) AM_ROM AM_REGION("maincpu", 0x00000)
	AM_RANGE(0x10000, 0x4ffff) AM_RAM AM_REGION("maincpu", 0x10000)
	AM_RANGE(0x50002, 0x5ffff) AM_ROM AM_REGION("maincpu", 0x50002)
	AM_RANGE(0x60000, 0xf07ff) AM_RAM AM_REGION("maincpu", 0x60000)
	CBMB_ROMS_AND_IO
	AM_RANGE(0xfd000, 0xfd7ff) AM_RAM AM_REGION("maincpu", 0xfd000)
	AM_RANGE(0xfd800, 0xfd800) AM_MIRROR(0x00fe) AM_DEVWRITE("crtc", mc6845_address_w)
	AM_RANGE(0xfd801, 0xfd801) AM_MIRROR(0x00fe) AM_DEVREADWRITE("crtc", mc6845_register_r, mc6845_register_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(p500_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0x1ffff) AM_RAM AM_REGION("maincpu", 0x00000)
	AM_RANGE(0x20000, 0x2ffff) AM_ROM AM_REGION("maincpu", 0x20000)
	AM_RANGE(0x30000, 0x7ffff) AM_RAM AM_REGION("maincpu", 0x30000)
	AM_RANGE(0x80000, 0x8ffff) AM_ROM AM_REGION("maincpu", 0x80000)
	AM_RANGE(0x90000, 0xf07ff) AM_RAM AM_REGION("maincpu", 0x90000)
	CBMB_ROMS_AND_IO
	AM_RANGE(0xfd000, 0xfd3ff) AM_RAM AM_REGION("maincpu", 0xfd000)
	AM_RANGE(0xfd400, 0xfd7ff) AM_ROM AM_REGION("maincpu", 0xfd400) AM_WRITE(cbmb_colorram_w)
	AM_RANGE(0xfd800, 0xfd8ff) AM_DEVREADWRITE("vic6567", vic2_port_r, vic2_port_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define BK(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define BKC(mask, name, item, ch) BK(mask, name, item) PORT_CHAR(ch)
#define BKCC(mask, name, item, ch1, ch2) BK(mask, name, item) PORT_CHAR(ch1) PORT_CHAR(ch2)

// clang-format off
#define CBMB_ROW0(b6, b5) \
	PORT_START("ROW0") \
	BK(0x80, "Stop  Run", DEL) b6 b5 BKC(0x10, "Home  Clr", INSERT, UCHAR_KEY(HOME)) \
	BKC(0x08, "\xe2\x86\x91", UP, UCHAR_KEY(UP)) BKC(0x04, "\xe2\x86\x93", DOWN, UCHAR_KEY(DOWN)) \
	BKC(0x02, "F10", F10, UCHAR_KEY(F10)) BKC(0x01, "F9", F9, UCHAR_KEY(F9))

#define CBMB_ROWS_1_TO_11 \
	PORT_START("ROW1") \
	BKC(0x80, "F8", F8, UCHAR_KEY(F8)) BKC(0x40, "F7", F7, UCHAR_KEY(F7)) BKC(0x20, "F6", F6, UCHAR_KEY(F6)) \
	BKC(0x10, "F5", F5, UCHAR_KEY(F5)) BKC(0x08, "F4", F4, UCHAR_KEY(F4)) BKC(0x04, "F3", F3, UCHAR_KEY(F3)) \
	BKC(0x02, "F2", F2, UCHAR_KEY(F2)) BKC(0x01, "F1", F1, UCHAR_KEY(F1)) \
	PORT_START("ROW2") \
	BK(0x80, "/ (Keypad)", ASTERISK) BK(0x40, "* (Keypad)", SLASH_PAD) BK(0x20, "Keypad CE", NUMLOCK) \
	BK(0x10, "Keypad ?", END) BKC(0x08, "\xe2\x86\x90", LEFT, UCHAR_KEY(LEFT)) BKCC(0x04, "= +", EQUALS, '=', '+') \
	BKCC(0x02, "0 )", 0, '0', ')') BKCC(0x01, "9 (", 9, '9', '(') \
	PORT_START("ROW3") \
	BKCC(0x80, "8 *", 8, '8', '*') BKCC(0x40, "7 &", 7, '7', '&') BKCC(0x20, "5 %", 5, '5', '%') \
	BKCC(0x10, "4 $", 4, '4', '$') BKCC(0x08, "3 #", 3, '3', '#') BKCC(0x04, "2 @", 2, '2', '@') \
	BKCC(0x02, "1 !", 1, '1', '!') BKC(0x01, "Escape", ESC, UCHAR_KEY(ESC)) \
	PORT_START("ROW4") \
	BK(0x80, "- (Keypad)", MINUS_PAD) BK(0x40, "9 (Keypad)", 9_PAD) BK(0x20, "8 (Keypad)", 8_PAD) \
	BK(0x10, "7 (Keypad)", 7_PAD) BKC(0x08, "\xe2\x86\x92", RIGHT, UCHAR_KEY(RIGHT)) \
	BKCC(0x04, "\xe2\x86\x90  \xc2\xa3", TILDE, 0x2190, 0xa3) BKC(0x02, "-", MINUS, '-') BKCC(0x01, "o O", O, 'o', 'O') \
	PORT_START("ROW5") \
	BKCC(0x80, "i I", I, 'i', 'I') BKCC(0x40, "u U", U, 'u', 'U') BKCC(0x20, "6  \xe2\x86\x91", 6, '6', 0x2191) \
	BKCC(0x10, "r R", R, 'r', 'R') BKCC(0x08, "e E", E, 'e', 'E') BKCC(0x04, "w W", W, 'w', 'W') \
	BKCC(0x02, "q Q", Q, 'q', 'Q') BKC(0x01, "Tab", TAB, '\t') \
	PORT_START("ROW6") \
	BK(0x80, "+ (Keypad)", PLUS_PAD) BK(0x40, "6 (Keypad)", 6_PAD) BK(0x20, "5 (Keypad)", 5_PAD) \
	BK(0x10, "4 (Keypad)", 4_PAD) BKCC(0x08, "Del  Ins", BACKSPACE, 8, UCHAR_KEY(INSERT)) \
	BKC(0x04, "]", CLOSEBRACE, ']') BKCC(0x02, "p P", P, 'p', 'P') BKCC(0x01, "l L", L, 'l', 'L') \
	PORT_START("ROW7") \
	BKCC(0x80, "k K", K, 'k', 'K') BKCC(0x40, "j J", J, 'j', 'J') BKCC(0x20, "y Y", Y, 'y', 'Y') \
	BKCC(0x10, "t T", T, 't', 'T') BKCC(0x08, "d D", D, 'd', 'D') BKCC(0x04, "s S", S, 's', 'S') \
	BKCC(0x02, "a A", A, 'a', 'A') PORT_BIT(0x01, 0, UNUSED) \
	PORT_START("ROW8") \
	BK(0x80, "Enter (Keypad)", ENTER_PAD) BK(0x40, "3 (Keypad)", 3_PAD) BK(0x20, "2 (Keypad)", 2_PAD) \
	BK(0x10, "1 (Keypad)", 1_PAD) BK(0x08, "CBM", RALT) BKC(0x04, "Return", ENTER, 13) \
	BKC(0x02, "[", OPENBRACE, '[') BKCC(0x01, "; :", COLON, ';', ':') \
	PORT_START("ROW9") \
	BKCC(0x80, ", <", COMMA, ',', '<') BKCC(0x40, "m M", M, 'm', 'M') BKCC(0x20, "h H", H, 'h', 'H') \
	BKCC(0x10, "g G", G, 'g', 'G') BKCC(0x08, "f F", F, 'f', 'F') BKCC(0x04, "x X", X, 'x', 'X') \
	BKCC(0x02, "z Z", Z, 'z', 'Z') \
	PORT_BIT(0x01, 0, KEYBOARD) PORT_NAME("Shift") PORT_CODE(KEYCODE(ITEM_ID_LSHIFT)) \
	PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1) \
	PORT_START("ROW10") \
	PORT_BIT(0x80, 0, UNUSED) BK(0x40, "Keypad 00", PGDN) BK(0x20, ". (Keypad)", DEL_PAD) \
	BK(0x10, "0 (Keypad)", 0_PAD) PORT_BIT(0x08, 0, UNUSED) BKC(0x04, "Pi", BACKSLASH, 0x03c0) \
	BKCC(0x02, "' \"", QUOTE, '\'', '"') BKCC(0x01, "/ ?", SLASH, '/', '?') \
	PORT_START("ROW11") \
	BKCC(0x80, ". >", STOP, '.', '>') BKC(0x40, "Space", SPACE, ' ') BKCC(0x20, "n N", N, 'n', 'N') \
	BKCC(0x10, "b B", B, 'b', 'B') BKCC(0x08, "v V", V, 'v', 'V') BKCC(0x04, "c C", C, 'c', 'C') \
	PORT_BIT(0x02, 0, UNUSED) BKC(0x01, "Ctrl", LCONTROL, UCHAR_SHIFT_2) \
	PORT_START("SPECIAL") \
	BK(0x04, "Shift Lock (switch)", CAPSLOCK) PORT_TOGGLE

INPUT_PORTS_START(cbm600)
	CBMB_ROW0(BK(0x40, "Graph  Norm", PGUP), BK(0x20, "RVS  Off", HOME))
	CBMB_ROWS_1_TO_11
	C64_CONTROLLERS
INPUT_PORTS_END

INPUT_PORTS_START(cbm700)
	CBMB_ROW0(BK(0x40, "RVS  Off", HOME), BK(0x20, "Graph  Norm", PGUP))
	CBMB_ROWS_1_TO_11
	C64_CONTROLLERS
INPUT_PORTS_END
// clang-format on

#undef BK
#undef BKC
#undef BKCC

/* ----- machine configurations ----- */

#define CBMB_CHIPS(cpu_clock) \
	MCONFIG_DEVICE_ADD("cia", MOS6526, cpu_clock) \
	MCONFIG_DEVICE_CONFIG(cbmb_cia_intf) \
	MCONFIG_DEVICE_ADD("tpi6525_0", TPI6525, 0) \
	MCONFIG_DEVICE_CONFIG(cbmb_tpi0_intf) \
	MCONFIG_DEVICE_ADD("tpi6525_1", TPI6525, 0) \
	MCONFIG_DEVICE_CONFIG(cbmb_tpi1_intf) \
	MCONFIG_IEEE488_BUS_ADD("ieee_bus", cbmb_ieee488_chain) \
	MCONFIG_C2040_ADD("c8250", C8250, "ieee_bus", 8) \
	MCONFIG_CARTSLOT_ADD("cart1") \
	MCONFIG_CARTSLOT_EXTENSION_LIST("crt,10,20,40,60") \
	MCONFIG_CARTSLOT_NOT_MANDATORY \
	MCONFIG_CARTSLOT_LOAD(cbmb_cart_load) \
	MCONFIG_CARTSLOT_ADD("cart2") \
	MCONFIG_CARTSLOT_EXTENSION_LIST("crt,10,20,40,60") \
	MCONFIG_CARTSLOT_NOT_MANDATORY \
	MCONFIG_CARTSLOT_LOAD(cbmb_cart_load)

MCONFIG_START(cbm600_machine_config)
	MCONFIG_DRIVER_DATA(cbmb_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m6509_get_info, CBMB_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, cbmb_mem)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 200)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 199)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(cbmb_palette_init)
	MCONFIG_VIDEO_UPDATE(cbmb_video_update)

	MCONFIG_DEVICE_ADD("crtc", MC6845, 2250000)
	MCONFIG_DEVICE_CONFIG(cbm600_crtc)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("sid6581", SOUND_SID6581, 1000000)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_QUICKLOAD_ADD("quickload", cbmb_quickload, "p00,prg", 3)
	MCONFIG_SNAPQUIK_MIN_LENGTHS(CBM_QUICKLOAD_MIN_LENGTHS)
	CBMB_CHIPS(CBMB_CLOCK)
MCONFIG_END

MCONFIG_START(cbm600pal_machine_config)
	MCONFIG_INCLUDE(cbm600_machine_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(50)
MCONFIG_END

MCONFIG_START(cbm700_machine_config)
	MCONFIG_INCLUDE(cbm600_machine_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(720, 350)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 719, 0, 349)
	MCONFIG_DEVICE_MODIFY("crtc")
	MCONFIG_DEVICE_CONFIG(cbm700_crtc)
MCONFIG_END

MCONFIG_START(cbm700pal_machine_config)
	MCONFIG_INCLUDE(cbm700_machine_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(50)
MCONFIG_END

MCONFIG_START(p500_machine_config)
	MCONFIG_DRIVER_DATA(cbmb_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m6509_get_info, P500_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, p500_mem)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16715556859294022LL)
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(512, 263)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 417, 0, 234)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(p500_palette_init)
	MCONFIG_VIDEO_UPDATE(p500_video_update)

	MCONFIG_DEVICE_ADD("vic6567", VIC2, 0)
	MCONFIG_DEVICE_CONFIG(p500_vic2_intf)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("sid6581", SOUND_SID6581, 1000000)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_QUICKLOAD_ADD("quickload", p500_quickload, "p00,prg", 3)
	MCONFIG_SNAPQUIK_MIN_LENGTHS(CBM_QUICKLOAD_MIN_LENGTHS)
	CBMB_CHIPS(P500_CLOCK)
MCONFIG_END

/* ----- ROM sets ----- */

// The CBM 610, 620, 710 and 720 load the sets of the B128, B256, B128-80HP
// and B256-80HP.

#define CBMB_REGIONS ROM_REGION(0x100000, "maincpu", ROMREGION_ERASE00)
#define GFX1 ROM_REGION(0x2000, "gfx1", 0)
#define BASIC128(u59, c59, u60, c60) \
	ROM_LOAD(u59, 0xf8000, 0x2000, CRC(c59)) \
	ROM_LOAD(u60, 0xfa000, 0x2000, CRC(c60))
#define BASIC256 \
	ROM_LOAD("901241-03.u59", 0xf8000, 0x2000, CRC(5c1f3347)) \
	ROM_LOAD("901240-03.u60", 0xfa000, 0x2000, CRC(72aa44e1))
#define KERNAL_BIOS \
	ROM_DEFAULT_BIOS("default") \
	ROM_SYSTEM_BIOS(0, "default", "BASIC 4.0 r") \
	ROMX_LOAD("901244-04a.u61", 0xfe000, 0x2000, CRC(09a5667e), ROM_BIOS(1)) \
	ROM_SYSTEM_BIOS(1, "older", "BASIC 4.0") \
	ROMX_LOAD("901244-03b.u61", 0xfe000, 0x2000, CRC(4276dbba), ROM_BIOS(2))
#define BASIC128_BIOS \
	ROM_DEFAULT_BIOS("default") \
	ROM_SYSTEM_BIOS(0, "default", "BASIC 4.0 r") \
	ROMX_LOAD("901243-04a.u59", 0xf8000, 0x2000, CRC(b0dcb56d), ROM_BIOS(1)) \
	ROMX_LOAD("901242-04a.u60", 0xfa000, 0x2000, CRC(de04ea4f), ROM_BIOS(1)) \
	ROMX_LOAD("901244-04a.u61", 0xfe000, 0x2000, CRC(09a5667e), ROM_BIOS(1)) \
	ROM_SYSTEM_BIOS(1, "older", "BASIC 4.0") \
	ROMX_LOAD("901243-02b.u59", 0xf8000, 0x2000, CRC(9d0366f9), ROM_BIOS(2)) \
	ROMX_LOAD("901242-02b.u60", 0xfa000, 0x2000, CRC(837978b5), ROM_BIOS(2)) \
	ROMX_LOAD("901244-03b.u61", 0xfe000, 0x2000, CRC(4276dbba), ROM_BIOS(2))
#define CHARS600 GFX1 ROM_LOAD("901237-01.u25", 0x0000, 0x1000, CRC(1acf5098))
#define CHARS700 GFX1 ROM_LOAD("901232-01.u25", 0x0000, 0x1000, CRC(3a350bc3))

ROM_START(b500)
	CBMB_REGIONS
	BASIC128("901243-01.u59", 22822706, "901242-01a.u60", ef13d595)
	ROM_LOAD("901244-01.u61", 0xfe000, 0x2000, CRC(93414213))
	CHARS600
ROM_END

ROM_START(b128)
	CBMB_REGIONS
	BASIC128_BIOS
	CHARS600
ROM_END

ROM_START(b256)
	CBMB_REGIONS
	BASIC256
	KERNAL_BIOS
	CHARS600
ROM_END

ROM_START(cbm620hu)
	CBMB_REGIONS
	ROM_LOAD("610.u60", 0xf8000, 0x4000, CRC(8eed0d7e))
	ROM_LOAD("kernhun.bin", 0xfe000, 0x2000, CRC(0ea8ca4d))
	GFX1
	ROM_LOAD("charhun.bin", 0x0000, 0x2000, CRC(1fb5e596))
ROM_END

ROM_START(b128hp)
	CBMB_REGIONS
	BASIC128_BIOS
	CHARS700
ROM_END

ROM_START(b256hp)
	CBMB_REGIONS
	BASIC256
	KERNAL_BIOS
	CHARS700
ROM_END

ROM_START(cbm720se)
	CBMB_REGIONS
	BASIC256
	ROM_LOAD("swe-901244-03.u61", 0xfe000, 0x2000, CRC(87bc142b))
	GFX1
	ROM_LOAD("901233-03.u25", 0x0000, 0x1000, CRC(09518b19))
ROM_END

ROM_START(bx256hp)
	CBMB_REGIONS
	BASIC256
	KERNAL_BIOS
	CHARS700
	ROM_REGION(0x1000, "8088", 0)
	ROM_LOAD("8088.u14", 0x0000, 0x1000, CRC(195e0281))
ROM_END

ROM_START(p500)
	ROM_REGION(0x101000, "maincpu", ROMREGION_ERASE00)
	ROM_DEFAULT_BIOS("default")
	ROM_SYSTEM_BIOS(0, "default", "BASIC 4.0 new")
	ROMX_LOAD("901236-02.bin", 0xf8000, 0x2000, CRC(c62ab16f), ROM_BIOS(1))
	ROMX_LOAD("901235-02.bin", 0xfa000, 0x2000, CRC(20b7df33), ROM_BIOS(1))
	ROMX_LOAD("901234-02.bin", 0xfe000, 0x2000, CRC(f46bbd2b), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "old", "BASIC 4.0 old")
	ROMX_LOAD("901236-01.bin", 0xf8000, 0x2000, CRC(33eb6aa2), ROM_BIOS(2))
	ROMX_LOAD("901235-01.bin", 0xfa000, 0x2000, CRC(18a27feb), ROM_BIOS(2))
	ROMX_LOAD("901234-01.bin", 0xfe000, 0x2000, CRC(67962025), ROM_BIOS(2))
	ROM_LOAD("901225-01.bin", 0x100000, 0x1000, CRC(ec4272ee))
ROM_END

/* ----- system records ----- */

#define CBMB_DRIVER(name, parent, rom, desc, config, ports, init) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/cbmb.cpp", parent, #name, desc, "1983", \
		                                "Commodore Business Machines", config, INPUT_PORTS_NAME(ports), init, \
		                                ROM_NAME(rom), nullptr, GAME_NOT_WORKING };

CBMB_DRIVER(b500, "cbm610", b500, "B500 (proto, 60Hz)", cbm600_machine_config, cbm600, cbm600_ntsc_init)
CBMB_DRIVER(b128, "cbm610", b128, "B128 (60Hz)", cbm600pal_machine_config, cbm600, cbm600_init)
CBMB_DRIVER(b256, "cbm610", b256, "B256 (60Hz)", cbm600pal_machine_config, cbm600, cbm600_plain_init)
CBMB_DRIVER(cbm610, "0", b128, "CBM 610 (50Hz)", cbm600_machine_config, cbm600, cbm600_ntsc_init)
CBMB_DRIVER(cbm620, "cbm610", b256, "CBM 620 (50Hz)", cbm600pal_machine_config, cbm600, cbm600_init)
CBMB_DRIVER(cbm620hu, "cbm610", cbm620hu, "CBM 620 (Hungary, 50Hz)", cbm600pal_machine_config, cbm600, cbm600_plain_init)
CBMB_DRIVER(b128hp, "cbm610", b128hp, "B128-80HP (60Hz)", cbm700_machine_config, cbm700, cbm700_init)
CBMB_DRIVER(b256hp, "cbm610", b256hp, "B256-80HP (60Hz)", cbm700_machine_config, cbm700, cbm700_init)
CBMB_DRIVER(cbm710, "cbm610", b128hp, "CBM 710 (50Hz)", cbm700pal_machine_config, cbm700, cbm700_init)
CBMB_DRIVER(cbm720, "cbm610", b256hp, "CBM 720 (50Hz)", cbm700pal_machine_config, cbm700, cbm700_init)
CBMB_DRIVER(cbm720se, "cbm610", cbm720se, "CBM 720 (Sweden/Finland, 50Hz)", cbm700pal_machine_config, cbm700, cbm700_init)
CBMB_DRIVER(bx256hp, "cbm610", bx256hp, "BX256-80HP (60Hz)", cbm700_machine_config, cbm700, cbm700_init)
CBMB_DRIVER(p500, "0", p500, "P500 (proto, a.k.a. B128-40 or Pet-II)", p500_machine_config, cbm600, p500_init)
#undef CBMB_DRIVER
