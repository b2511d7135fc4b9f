// pet.cpp - the PET/CBM family: the 40-column, 80-column bank and SuperPET
// address maps, the normal and business keyboards, the machine
// configurations with the IEEE-488 bus and its disk unit, the ROM sets and
// the 24 system records.
#include "drux/drivers/pet.h"
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/snapquik.h"
#include "drux/drivers/c64.h"
#include "drux/formats/cbm_tap.h"
#include "drux/machine/c2040.h"
#include "drux/machine/ieee488.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/pia6821.h"
#include "emu/machine/via6522.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

namespace {

// The entries are matched by position: inputs for port A, port B, CA1, CB1, CA2 and CB2, then
// outputs for port A, port B, CA2 and CB2, then the two interrupt lines. Port A is wired both
// ways, port B only reads the keyboard, and CB1 has no callback. Both interrupt outputs call the
// same handler, which is given a level and not the name of the line that changed. A callback moved
// by one slot may still compile and then serve the wrong pin, so keep the nulls in place when
// editing.
const pia6821_interface pet_pia0_intf = {
	DEVCB_HANDLER(pet_pia0_pa_r), DEVCB_HANDLER(pet_keyboard_normal_r), DEVCB_LINE(pet_pia0_ca1_r), DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(pet_pia0_pa_w), DEVCB_NULL, DEVCB_LINE(pet_pia0_ca2_w),
	DEVCB_LINE(pet_pia0_cb2_w), DEVCB_LINE(pet_pia0_irq), DEVCB_LINE(pet_pia0_irq)
};
// The wiring equals pet_pia0_intf except for the port B reader. petb_machine_config puts it on
// pia_0, and the 80-column and SuperPET configurations inherit it from there. The keyboard reader
// and the input port list must be chosen together: Q is bit 0x01 of ROW2 in the pet list but bit
// 0x01 of ROW5 in the business rows. Both lists use the tags ROW0 to ROW9, so a mixed pair would
// still find its ports and merely return the wrong keys. A change to any other pin belongs in
// pet_pia0_intf too.
const pia6821_interface petb_pia0_intf = {
	DEVCB_HANDLER(pet_pia0_pa_r), DEVCB_HANDLER(pet_keyboard_business_r), DEVCB_LINE(pet_pia0_ca1_r), DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(pet_pia0_pa_w), DEVCB_NULL, DEVCB_LINE(pet_pia0_ca2_w),
	DEVCB_LINE(pet_pia0_cb2_w), DEVCB_LINE(pet_pia0_irq), DEVCB_LINE(pet_pia0_irq)
};
// Here the ports are one-way: port A has only a reader and port B only a writer. CA1 and CB1 have
// read callbacks, and the IEEE-488 chain below also pushes changes of ATN into CA1 and of SRQ into
// CB1 of this same device, so both routes have to agree on the level. CA2 and CB2 are used as
// outputs only. The two interrupt outputs share one handler, separate from those of pia_0 and the
// VIA, so each chip reports its interrupts on its own. No later configuration replaces this one.
const pia6821_interface pet_pia1_intf = {
	DEVCB_HANDLER(pet_pia1_pa_r), DEVCB_NULL, DEVCB_LINE(pet_pia1_ca1_r), DEVCB_LINE(pet_pia1_cb1_r), DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(pet_pia1_pb_w), DEVCB_LINE(pet_pia1_ca2_w), DEVCB_LINE(pet_pia1_cb2_w),
	DEVCB_LINE(pet_pia1_irq), DEVCB_LINE(pet_pia1_irq)
};
// The order is inputs for port A, port B, CA1, CB1, CA2 and CB2, then the same six as outputs,
// then one interrupt line. Unlike the PIA list it has output slots for CA1 and CB1 and a single
// interrupt callback, so entries cannot be copied across by position. Only port B and CB1 are
// connected, each for reading and writing; port A, CA1, CA2 and CB2 have no callback.
// pet2001_machine_config attaches it to via6522_0, and the other configurations take it over
// unchanged.
const via6522_interface pet_via_intf = {
	DEVCB_NULL, DEVCB_HANDLER(pet_via_pb_r), DEVCB_NULL, DEVCB_LINE(pet_via_cb1_r), DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_HANDLER(pet_via_pb_w), DEVCB_NULL, DEVCB_LINE(pet_via_cb1_w), DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(pet_via_irq)
};

// The CRTC calls the row callback for each raster line it displays. The 8 is the width in pixels
// of one CRTC column, so 40 columns fill 320 pixels, the width set in pet2001_machine_config, and
// column 5 starts at x = 40. The nulls on either side of the row callback are the optional calls
// at the start and end of an update. Display enable is the only output pin passed on; the cursor
// and both sync outputs stay unconnected. The screen is found by its tag, so a machine using this
// must keep that tag.
const mc6845_interface pet40_crtc_intf = { "screen", 8, nullptr, pet40_update_row, nullptr,
	                                       DEVCB_LINE(pet_crtc_display_enable), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                       nullptr };
// One CRTC column is 16 pixels here and holds two 8-pixel characters, so the CRTC counts 40
// columns for 80 characters: 40 * 16 = 640, the screen width in pet80_machine_config. Column 5
// starts at x = 80 and covers characters 10 and 11. The width and the row callback belong
// together, because a callback drawing another number of pixels per column would leave gaps or
// overrun the line. The SuperPET inherits this through pet80pal_machine_config, so a change here
// reaches it as well.
const mc6845_interface pet80_crtc_intf = { "screen", 16, nullptr, pet80_update_row, nullptr,
	                                       DEVCB_LINE(pet_crtc_display_enable), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                       nullptr };

// After the tag come the callbacks for EOI, DAV, NRFD, NDAC, IFC, SRQ, ATN and REN, run when that
// bus line changes. SRQ and ATN reach CB1 and CA1 of pia_1, and IFC and ATN reach the disk unit;
// pia_0 and the VIA are on the bus without being told of changes. Devices are found by tag, which
// is why pet80_machine_config, after removing the C4040, adds its C8050 under the same tag c4040.
// With another tag this entry would name no device. The null tag ends the list and must stay last.
const ieee488_daisy_chain pet_ieee488_chain[] = {
	{ "pia_0", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ "pia_1", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_DEVICE_LINE("pia_1", pia6821_cb1_w),
	  DEVCB_DEVICE_LINE("pia_1", pia6821_ca1_w), DEVCB_NULL },
	{ "via6522_0", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ "c4040", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_DEVICE_LINE("c4040", c2040_ieee488_ifc_w),
	  DEVCB_NULL, DEVCB_DEVICE_LINE("c4040", c2040_ieee488_atn_w), DEVCB_NULL },
	{ nullptr }
};

// Offsets are in bits. A character is 8 rows of one byte in a single plane, leftmost pixel in the
// top bit, so it takes 64 bits and 256 characters take 0x0800 bytes. Pixel 3 of row 2 of character
// 1 is at bit 64 + 2 * 8 + 3 = 83, which is byte 10, mask 0x10. The 8 * 8 near the end is the
// distance from one character to the next; if it did not match the number of rows, every character
// after the first would be read from the wrong place.
const gfx_layout pet_charlayout = { 8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8, nullptr, nullptr };
// The format is that of pet_charlayout with 16 rows, so a character takes 128 bits and 256
// characters take 0x1000 bytes. Row 10 of character 2 starts at bit 2 * 128 + 10 * 8 = 336, which
// is byte 42. The data has to be stored with 16 bytes per character to fit: read with the 8-row
// layout, character 2 would come out as characters 4 and 5, its upper and lower halves. A ROM of
// 0x0800 bytes is as long as only 128 characters in this format, not 256.
const gfx_layout pet80_charlayout = { 8, 16, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                  { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8,
	                                    8 * 8, 9 * 8, 10 * 8, 11 * 8, 12 * 8, 13 * 8, 14 * 8, 15 * 8 },
	                                  16 * 8, nullptr, nullptr };

// A set is 256 * 8 = 0x0800 bytes, so the second starts where the first ends and the two fill the
// 0x1000 bytes of gfx1 exactly. The position in the list is the number of the set, so a new entry
// belongs after these two and before the null one that stops the list. The 0 and 1 after the
// layout are the first colour and the number of colour codes: one code of a single-plane character
// uses two pens, the whole palette here. The 40-column CRTC machines keep this list.
const gfx_decode_entry pet_gfxdecode[] = {
	{ "gfx1", 0x0000, &pet_charlayout, 0, 1, 0, 0 },
	{ "gfx1", 0x0800, &pet_charlayout, 0, 1, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};
// With 16 rows a set is 0x1000 bytes, so the second starts at 0x1000 and both end at 0x2000, the
// size that GFX80 reserves. Character 65 of the second set begins at 0x1000 + 65 * 16 = 0x1410.
// GFX80 loads just the first 0x0800 bytes, and the rest of the region starts out as zeros. Layout,
// start offsets and region size depend on each other and have to change together. The cbm8296 set
// reserves 0x4000 bytes but is decoded through these same two sets, so its upper half is not used
// as characters.
const gfx_decode_entry pet80_gfxdecode[] = {
	{ "gfx1", 0x0000, &pet80_charlayout, 0, 1, 0, 0 },
	{ "gfx1", 0x1000, &pet80_charlayout, 0, 1, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};
// Four sets of 0x1000 bytes need all 0x4000 bytes of gfx1, which both SuperPET ROM sets reserve;
// in a region of 0x2000 bytes the last two would lie outside it. Set n starts at n * 0x1000, so
// character 1 of set 3 is at 0x3010. The ROM itself fills the first 0x1000 bytes. Entries 0 and 1
// match pet80_gfxdecode, so those set numbers mean the same offsets on both kinds of machine.
// superpet_machine_config names this list after its include, so that it replaces the inherited
// one.
const gfx_decode_entry superpet_gfxdecode[] = {
	{ "gfx1", 0x0000, &pet80_charlayout, 0, 1, 0, 0 },
	{ "gfx1", 0x1000, &pet80_charlayout, 0, 1, 0, 0 },
	{ "gfx1", 0x2000, &pet80_charlayout, 0, 1, 0, 0 },
	{ "gfx1", 0x3000, &pet80_charlayout, 0, 1, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
#define PET_CHIPS \
	AM_RANGE(0xe810, 0xe813) AM_DEVREADWRITE("pia_0", pia6821_r, pia6821_w) \
	AM_RANGE(0xe820, 0xe823) AM_DEVREADWRITE("pia_1", pia6821_r, pia6821_w) \
	AM_RANGE(0xe840, 0xe84f) AM_DEVREADWRITE("via6522_0", via_r, via_w)
// The CRTC takes two steps: the number of a register is written to 0xe880, then its value is read
// or written at 0xe881, so code that shares the chip must not change the number between the two.
// 0xe880 has no read handler. Use this only in maps of machines whose configuration adds a crtc
// device, as the entries look it up by tag; pet_mem leaves it out because its machines have none.
// pet80_mem does not use it either, since 0xe800-0xefff goes through bank7 there.
#define PET_CRTC \
	AM_RANGE(0xe880, 0xe880) AM_DEVWRITE("crtc", mc6845_address_w) \
	AM_RANGE(0xe881, 0xe881) AM_DEVREADWRITE("crtc", mc6845_register_r, mc6845_register_w)

// The mirror mask makes the 1K of screen memory answer at 0x8000, 0x8400, 0x8800 and 0x8c00, so
// 0x8c10 reaches the same byte as 0x8010. ROM entries name no region and read the CPU's own one at
// the same offset, which is why the ROM sets load at CPU addresses such as 0xc000. The ROM stops
// at 0xe7ff and resumes at 0xf000, leaving 0xe800-0xefff for the chips. No entry covers
// 0x0000-0x7fff; the size of main RAM is an option, from 4K to 32K. pet40_mem is this map plus the
// CRTC, so keep the two in step.
static ADDRESS_MAP_START(pet_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x8000, 0x83ff) AM_MIRROR(0x0c00) AM_RAM AM_BASE_MEMBER(pet_state, videoram)
	AM_RANGE(0xa000, 0xe7ff) AM_ROM
	PET_CHIPS
	AM_RANGE(0xf000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(pet40_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x8000, 0x83ff) AM_MIRROR(0x0c00) AM_RAM AM_BASE_MEMBER(pet_state, videoram)
	AM_RANGE(0xa000, 0xe7ff) AM_ROM
	PET_CHIPS
	PET_CRTC
	AM_RANGE(0xf000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(pet80_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x8000, 0x8fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x9000, 0x9fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0xa000, 0xafff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xb000, 0xbfff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0xc000, 0xe7ff) AM_READWRITE_BANK("bank6")
	AM_RANGE(0xe800, 0xefff) AM_READWRITE_BANK("bank7")
	AM_RANGE(0xf000, 0xffff) AM_READ_BANK("bank8")
	AM_RANGE(0xf000, 0xffef) AM_WRITE_BANK("bank8")
	AM_RANGE(0xfff1, 0xffff) AM_WRITE_BANK("bank9")
ADDRESS_MAP_END

static ADDRESS_MAP_START(superpet_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_RAM AM_SHARE("share1")
	AM_RANGE(0x8000, 0x87ff) AM_RAM AM_SHARE("share2") AM_BASE_MEMBER(pet_state, videoram)
	AM_RANGE(0xa000, 0xe7ff) AM_ROM
	PET_CHIPS
	PET_CRTC
	AM_RANGE(0xeff8, 0xefff) AM_READWRITE(superpet_r, superpet_w)
	AM_RANGE(0xf000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(superpet_m6809_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_RAM AM_SHARE("share1")
	AM_RANGE(0x8000, 0x87ff) AM_RAM AM_SHARE("share2")
	AM_RANGE(0x9000, 0x9fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0xa000, 0xe7ff) AM_ROM
	PET_CHIPS
	PET_CRTC
	AM_RANGE(0xeff8, 0xefff) AM_READWRITE(superpet_r, superpet_w)
	AM_RANGE(0xf000, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define K(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define KC(mask, name, item, ch) K(mask, name, item) PORT_CHAR(ch)
#define KCC(mask, name, item, ch1, ch2) K(mask, name, item) PORT_CHAR(ch1) PORT_CHAR(ch2)
#define NONE(mask) PORT_BIT(mask, mask, UNUSED)

// clang-format off
INPUT_PORTS_START(pet)
	PORT_START("ROW0")
	KCC(0x80, "Crsr Right Left", PGDN, UCHAR_KEY(RIGHT), UCHAR_KEY(LEFT)) KC(0x40, "Home  Clr Screen", HOME, UCHAR_KEY(HOME))
	KC(0x20, "\xe2\x86\x90", MINUS, 0x2190) KC(0x10, "(", 9, '(') KC(0x08, "&", 7, '&') KC(0x04, "%", 5, '%')
	KC(0x02, "#", 3, '#') KC(0x01, "!", 1, '!')
	PORT_START("ROW1")
	KCC(0x80, "Del  Inst", DEL, 8, UCHAR_KEY(INSERT)) KCC(0x40, "Crsr Down Up", PGUP, UCHAR_KEY(DOWN), UCHAR_KEY(UP))
	NONE(0x20) KC(0x10, ")", 0, ')') KC(0x08, "\\", 8, '\\') KC(0x04, "'", 6, '\'') KC(0x02, "$", 4, '$')
	KC(0x01, "\"", 2, '"')
	PORT_START("ROW2")
	KC(0x80, "9", 9_PAD, '9') KC(0x40, "7", 7_PAD, '7') KCC(0x20, "\xe2\x86\x91 Pi", OPENBRACE, 0x2191, 0x03c0)
	KC(0x10, "O", O, 'O') KC(0x08, "U", U, 'U') KC(0x04, "T", T, 'T') KC(0x02, "E", E, 'E') KC(0x01, "Q", Q, 'Q')
	PORT_START("ROW3")
	KC(0x80, "/", SLASH_PAD, '/') KC(0x40, "8", 8_PAD, '8') NONE(0x20) KC(0x10, "P", P, 'P') KC(0x08, "I", I, 'I')
	KC(0x04, "Y", Y, 'Y') KC(0x02, "R", R, 'R') KC(0x01, "W", W, 'W')
	PORT_START("ROW4")
	KC(0x80, "6", 6_PAD, '6') KC(0x40, "4", 4_PAD, '4') NONE(0x20) KC(0x10, "L", L, 'L') KC(0x08, "J", J, 'J')
	KC(0x04, "G", G, 'G') KC(0x02, "D", D, 'D') KC(0x01, "A", A, 'A')
	PORT_START("ROW5")
	KC(0x80, "*", ASTERISK, '*') KC(0x40, "5", 5_PAD, '5') NONE(0x20) KC(0x10, ":", COLON, ':') KC(0x08, "K", K, 'K')
	KC(0x04, "H", H, 'H') KC(0x02, "F", F, 'F') KC(0x01, "S", S, 'S')
	PORT_START("ROW6")
	KC(0x80, "3", 3_PAD, '3') KC(0x40, "1", 1_PAD, '1') KC(0x20, "Return", ENTER, 13) KC(0x10, ";", STOP, ';')
	KC(0x08, "M", M, 'M') KC(0x04, "B", B, 'B') KC(0x02, "C", C, 'C') KC(0x01, "Z", Z, 'Z')
	PORT_START("ROW7")
	KC(0x80, "+", PLUS_PAD, '+') KC(0x40, "2", 2_PAD, '2') NONE(0x20) KC(0x10, "?", SLASH, '?') KC(0x08, ",", COMMA, ',')
	KC(0x04, "N", N, 'N') KC(0x02, "V", V, 'V') KC(0x01, "X", X, 'X')
	PORT_START("ROW8")
	KC(0x80, "-", MINUS_PAD, '-') KC(0x40, "0", 0_PAD, '0') KC(0x20, "Shift (Right)", RSHIFT, UCHAR_SHIFT_1)
	KC(0x10, ">", BACKSLASH, '>') NONE(0x08) KC(0x04, "]", BACKSPACE, ']') KC(0x02, "@", TILDE, '@')
	K(0x01, "Shift (Left)", LSHIFT)
	PORT_START("ROW9")
	KC(0x80, "Keypad =", ENTER_PAD, '=') KC(0x40, ".", DEL_PAD, '.') NONE(0x20) K(0x10, "Stop Run", QUOTE)
	KC(0x08, "<", CLOSEBRACE, '<') KC(0x04, "Space", SPACE, ' ') KC(0x02, "[", EQUALS, '[') K(0x01, "Rvs Off", TAB)
	PORT_START("SPECIAL")
	PORT_BIT(0x80, 0x00, KEYBOARD) PORT_NAME("Shift Lock (switch)") PORT_CODE(KEYCODE(ITEM_ID_CAPSLOCK)) PORT_TOGGLE
	NONE(0x7f)
	PORT_START("CFG")
	PORT_CONFNAME(0x180, 0x180, "Memory")
	PORT_CONFSETTING(0x000, "4 KByte")
	PORT_CONFSETTING(0x080, "8 KByte")
	PORT_CONFSETTING(0x100, "16 KByte")
	PORT_CONFSETTING(0x180, "32 KByte")
	PORT_CONFNAME(0x02, 0x02, "IEEE488 Bus/Dev 8/Floppy Sim")
	PORT_CONFSETTING(0x00, "No")
	PORT_CONFSETTING(0x02, "Yes")
	PORT_CONFNAME(0x01, 0x00, "IEEE488 Bus/Dev 9/Floppy Sim")
	PORT_CONFSETTING(0x00, "No")
	PORT_CONFSETTING(0x01, "Yes")
INPUT_PORTS_END

#define PET_BUSINESS_ROWS \
	PORT_START("ROW0") \
	NONE(0xc0) K(0x20, "Crsr Right Left", PGUP) KC(0x10, "8", 8_PAD, '8') KCC(0x08, "- =", EQUALS, '-', '=') \
	KCC(0x04, "8 \\", 8, '8', '\\') KCC(0x02, "5 %", 5, '5', '%') KCC(0x01, "2 \"", 2, '2', '"') \
	PORT_START("ROW1") \
	KC(0x80, "9", 9_PAD, '9') NONE(0x40) KC(0x20, "\xe2\x86\x91", BACKSPACE, 0x2191) KC(0x10, "7", 7_PAD, '7') \
	KC(0x08, "0", 0_PAD, '0') KCC(0x04, "7 &", 7, '7', '&') KCC(0x02, "4 $", 4, '4', '$') KCC(0x01, "1 !", 1, '1', '!') \
	PORT_START("ROW2") \
	KC(0x80, "5", 5_PAD, '5') KCC(0x40, "; +", COLON, ';', '+') KC(0x20, "K", K, 'K') KC(0x10, "]", BACKSLASH, ']') \
	KC(0x08, "H", H, 'H') KC(0x04, "F", F, 'F') KC(0x02, "S", S, 'S') K(0x01, "Escape", ESC) \
	PORT_START("ROW3") \
	KC(0x80, "6", 6_PAD, '6') KC(0x40, "@", QUOTE, '@') KC(0x20, "L", L, 'L') KC(0x10, "Return", ENTER, 13) \
	KC(0x08, "J", J, 'J') KC(0x04, "G", G, 'G') KC(0x02, "D", D, 'D') KC(0x01, "A", A, 'A') \
	PORT_START("ROW4") \
	KCC(0x80, "Del  Inst", DEL, 8, UCHAR_KEY(INSERT)) KC(0x40, "P", P, 'P') KC(0x20, "I", I, 'I') \
	KC(0x10, "\\", CLOSEBRACE, '\\') KC(0x08, "Y", Y, 'Y') KC(0x04, "R", R, 'R') KC(0x02, "W", W, 'W') \
	KC(0x01, "Tab", TAB, 9) \
	PORT_START("ROW5") \
	KC(0x80, "4", 4_PAD, '4') KC(0x40, "[", OPENBRACE, '[') KC(0x20, "O", O, 'O') K(0x10, "Crsr Down Up", PGDN) \
	KC(0x08, "U", U, 'U') KC(0x04, "T", T, 'T') KC(0x02, "E", E, 'E') KC(0x01, "Q", Q, 'Q') \
	PORT_START("ROW6") \
	KC(0x80, "3", 3_PAD, '3') KC(0x40, "Shift (Right)", RSHIFT, UCHAR_SHIFT_1) NONE(0x20) KC(0x10, ".", DEL_PAD, '.') \
	KCC(0x08, ". >", STOP, '.', '>') KC(0x04, "B", B, 'B') KC(0x02, "C", C, 'C') K(0x01, "Shift (Left)", LSHIFT) \
	PORT_START("ROW7") \
	KC(0x80, "2", 2_PAD, '2') K(0x40, "Repeat", LALT) NONE(0x20) KCC(0x10, "0 )", 0, '0', ')') \
	KCC(0x08, ", <", COMMA, ',', '<') KC(0x04, "N", N, 'N') KC(0x02, "V", V, 'V') KC(0x01, "Z", Z, 'Z') \
	PORT_START("ROW8") \
	KC(0x80, "1", 1_PAD, '1') KCC(0x40, "/ ?", SLASH, '/', '?') NONE(0x20) KC(0x10, "Home  Clr Screen", HOME, UCHAR_KEY(HOME)) \
	KC(0x08, "M", M, 'M') KC(0x04, "Space", SPACE, ' ') KC(0x02, "X", X, 'X') K(0x01, "Rvs Off", INSERT) \
	PORT_START("ROW9") \
	NONE(0xc0) KCC(0x20, ": *", MINUS, ':', '*') K(0x10, "Stop Run", END) KCC(0x08, "9 (", 9, '9', '(') \
	KCC(0x04, "6 '", 6, '6', '\'') KCC(0x02, "3 #", 3, '3', '#') KC(0x01, "\xe2\x86\x90", TILDE, 0x2190) \
	PORT_START("SPECIAL") \
	PORT_BIT(0x80, 0x00, KEYBOARD) PORT_NAME("Shift Lock (switch)") PORT_CODE(KEYCODE(ITEM_ID_CAPSLOCK)) PORT_TOGGLE \
	NONE(0x7f)

#define PET_IEEE_SWITCHES \
	PORT_CONFNAME(0x02, 0x02, "IEEE488 Bus/Dev 8/Floppy Sim") \
	PORT_CONFSETTING(0x00, "No") \
	PORT_CONFSETTING(0x02, "Yes") \
	PORT_CONFNAME(0x01, 0x00, "IEEE488 Bus/Dev 9/Floppy Sim") \
	PORT_CONFSETTING(0x00, "No") \
	PORT_CONFSETTING(0x01, "Yes")

#define PET_EXPANSION_SWITCH \
	PORT_CONFNAME(0x08, 0x08, "CBM8096, 8296 Expansion Memory") \
	PORT_CONFSETTING(0x00, "No") \
	PORT_CONFSETTING(0x08, "Yes")

INPUT_PORTS_START(petb)
	PET_BUSINESS_ROWS
	PORT_START("CFG")
	PET_IEEE_SWITCHES
INPUT_PORTS_END

INPUT_PORTS_START(pet80)
	PET_BUSINESS_ROWS
	PORT_START("CFG")
	PET_EXPANSION_SWITCH
	PET_IEEE_SWITCHES
INPUT_PORTS_END

INPUT_PORTS_START(superpet)
	PET_BUSINESS_ROWS
	PORT_START("CFG")
	PET_EXPANSION_SWITCH
	PORT_CONFNAME(0x04, 0x04, "CPU Select")
	PORT_CONFSETTING(0x00, "M6502")
	PORT_CONFSETTING(0x04, "M6809")
	PET_IEEE_SWITCHES
INPUT_PORTS_END
// clang-format on

#undef K
#undef KC
#undef KCC
#undef NONE

/* ----- machine configurations ----- */

MCONFIG_START(pet2001_machine_config)
	MCONFIG_DRIVER_DATA(pet_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pet_mem)
	MCONFIG_CPU_VBLANK_INT("screen", pet_frame_interrupt)
	MCONFIG_MACHINE_RESET(pet_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(320, 200)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 199)
	MCONFIG_GFXDECODE(pet_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(pet_palette_init)
	MCONFIG_VIDEO_UPDATE(pet_video_update)

	MCONFIG_CASSETTE_ADD("cassette1", cbm_cassette_config)
	MCONFIG_CASSETTE_ADD("cassette2", cbm_cassette_config)
	MCONFIG_DEVICE_ADD("via6522_0", VIA6522, 0)
	MCONFIG_DEVICE_CONFIG(pet_via_intf)
	MCONFIG_DEVICE_ADD("pia_0", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(pet_pia0_intf)
	MCONFIG_DEVICE_ADD("pia_1", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(pet_pia1_intf)

	MCONFIG_QUICKLOAD_ADD("quickload", pet1_quickload, "p00,prg", 3)
	MCONFIG_SNAPQUIK_MIN_LENGTHS(CBM_QUICKLOAD_MIN_LENGTHS)
	MCONFIG_CARTSLOT_ADD("cart1")
	MCONFIG_CARTSLOT_EXTENSION_LIST("crt,a0,b0")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(pet_cart_load)
	MCONFIG_CARTSLOT_ADD("cart2")
	MCONFIG_CARTSLOT_EXTENSION_LIST("crt,a0,b0")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(pet_cart_load)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("8K")
	MCONFIG_RAM_EXTRA_OPTIONS("4K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)

	MCONFIG_IEEE488_BUS_ADD("ieee_bus", pet_ieee488_chain)
	MCONFIG_C2040_ADD("c4040", C4040, "ieee_bus", 8)
MCONFIG_END

MCONFIG_START(pet_machine_config)
	MCONFIG_INCLUDE(pet2001_machine_config)
	MCONFIG_DEVICE_REMOVE("quickload")
	MCONFIG_QUICKLOAD_ADD("quickload", pet_quickload, "p00,prg", 3)
	MCONFIG_SNAPQUIK_MIN_LENGTHS(CBM_QUICKLOAD_MIN_LENGTHS)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("32K")
	MCONFIG_RAM_EXTRA_OPTIONS("8K,16K")
MCONFIG_END

MCONFIG_START(petb_machine_config)
	MCONFIG_INCLUDE(pet_machine_config)
	MCONFIG_DEVICE_MODIFY("pia_0")
	MCONFIG_DEVICE_CONFIG(petb_pia0_intf)
MCONFIG_END

MCONFIG_START(pet40_machine_config)
	MCONFIG_INCLUDE(pet_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pet40_mem)
	MCONFIG_DEVICE_ADD("crtc", MC6845, 5911490)
	MCONFIG_DEVICE_CONFIG(pet40_crtc_intf)
	MCONFIG_VIDEO_START(pet_crtc_video_start)
	MCONFIG_VIDEO_UPDATE(pet_crtc_video_update)
MCONFIG_END

MCONFIG_START(pet40pal_machine_config)
	MCONFIG_INCLUDE(pet40_machine_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(50)
MCONFIG_END

MCONFIG_START(pet80_machine_config)
	MCONFIG_INCLUDE(petb_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pet80_mem)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(640, 250)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 249)
	MCONFIG_GFXDECODE(pet80_gfxdecode)
	MCONFIG_DEVICE_ADD("crtc", MC6845, 6000000)
	MCONFIG_DEVICE_CONFIG(pet80_crtc_intf)
	MCONFIG_VIDEO_START(pet_crtc_video_start)
	MCONFIG_VIDEO_UPDATE(pet_crtc_video_update)
	MCONFIG_CARTSLOT_MODIFY("cart1")
	MCONFIG_CARTSLOT_EXTENSION_LIST("crt,a0")
	MCONFIG_CARTSLOT_MODIFY("cart2")
	MCONFIG_CARTSLOT_EXTENSION_LIST("crt,a0")
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("32K")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
	MCONFIG_DEVICE_REMOVE("c4040")
	MCONFIG_C2040_ADD("c4040", C8050, "ieee_bus", 8)
MCONFIG_END

MCONFIG_START(pet80pal_machine_config)
	MCONFIG_INCLUDE(pet80_machine_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(50)
MCONFIG_END

MCONFIG_START(superpet_machine_config)
	MCONFIG_INCLUDE(pet80pal_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, superpet_mem)
	MCONFIG_GFXDECODE(superpet_gfxdecode)
	MCONFIG_CPU_ADD("m6809", m6809_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, superpet_m6809_mem)
	MCONFIG_CPU_VBLANK_INT("screen", pet_frame_interrupt)
MCONFIG_END

/* ----- ROM sets ----- */

#define PET_REGIONS(size) ROM_REGION(size, "maincpu", ROMREGION_ERASE00)
#define GFX(size) ROM_REGION(size, "gfx1", ROMREGION_ERASE00)
#define BASIC2 \
	ROM_LOAD("901465-01.ud6", 0xc000, 0x1000, CRC(63a7fe4a)) \
	ROM_LOAD("901465-02.ud7", 0xd000, 0x1000, CRC(ae4cb035)) \
	ROM_LOAD("901465-03.ud9", 0xf000, 0x1000, CRC(f02238e2))
#define BASIC4_OLD \
	ROM_DEFAULT_BIOS("basic4") \
	ROM_SYSTEM_BIOS(0, "basic4", "BASIC 4r") \
	ROMX_LOAD("901465-23.ud5", 0xb000, 0x1000, CRC(ae3deac0), ROM_BIOS(1)) \
	ROM_SYSTEM_BIOS(1, "basic4o", "BASIC 4") \
	ROMX_LOAD("901465-19.ud5", 0xb000, 0x1000, CRC(3a5f5721), ROM_BIOS(2)) \
	ROM_LOAD("901465-20.ud6", 0xc000, 0x1000, CRC(0fc17b9c)) \
	ROM_LOAD("901465-21.ud7", 0xd000, 0x1000, CRC(36d91855)) \
	ROM_LOAD("901465-22.ud9", 0xf000, 0x1000, CRC(cc5298a1))
#define BASIC4_CRTC \
	ROM_LOAD("901465-23.ud10", 0xb000, 0x1000, CRC(ae3deac0)) \
	ROM_LOAD("901465-20.ud9", 0xc000, 0x1000, CRC(0fc17b9c)) \
	ROM_LOAD("901465-21.ud8", 0xd000, 0x1000, CRC(36d91855)) \
	ROM_LOAD("901465-22.ud6", 0xf000, 0x1000, CRC(cc5298a1))
#define GFX_UF10 GFX(0x1000) ROM_LOAD("901447-10.uf10", 0x0000, 0x0800, CRC(d8408674))
#define GFX80(name, crc) GFX(0x2000) ROM_LOAD(name, 0x0000, 0x0800, CRC(crc))
#define SUPERPET_6809(size, flags) \
	ROM_REGION(size, "m6809", ROMREGION_ERASE00) \
	ROM_LOAD("901898-01.u17", 0xa000, 0x1000, CRC(728a998b) flags) \
	ROM_LOAD("901898-02.u18", 0xb000, 0x1000, CRC(6beb7c62) flags) \
	ROM_LOAD("901898-03.u19", 0xc000, 0x1000, CRC(5db4983d) flags) \
	ROM_LOAD("901898-04.u20", 0xd000, 0x1000, CRC(f55fc559) flags) \
	ROM_LOAD("901897-01.u21", 0xe000, 0x0800, CRC(b2cee903) flags) \
	ROM_LOAD("901898-05.u22", 0xf000, 0x1000, CRC(f42df0cb) flags)
#define GOOD

ROM_START(pet2001)
	PET_REGIONS(0x10000)
	ROM_DEFAULT_BIOS("basic1")
	ROM_SYSTEM_BIOS(0, "basic1", "BASIC 1r")
	ROMX_LOAD("901447-09.h1", 0xc000, 0x0800, CRC(03cf16d0), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "basic1o", "BASIC 1")
	ROMX_LOAD("901447-01.h1", 0xc000, 0x0800, CRC(a055e33a), ROM_BIOS(2))
	ROM_LOAD("901447-02.h5", 0xc800, 0x0800, CRC(69fd8a8f))
	ROM_LOAD("901447-03.h2", 0xd000, 0x0800, CRC(d349f2d4))
	ROM_LOAD("901447-04.h6", 0xd800, 0x0800, CRC(850544eb))
	ROM_LOAD("901447-05.h3", 0xe000, 0x0800, CRC(9e1c5cea))
	ROM_LOAD("901447-06.h4", 0xf000, 0x0800, CRC(661a814a))
	ROM_LOAD("901447-07.h7", 0xf800, 0x0800, CRC(c4f47ad1))
	GFX(0x1000)
	ROM_LOAD("901447-08.a2", 0x0000, 0x0800, CRC(54f32f45))
ROM_END

ROM_START(pet2001n)
	PET_REGIONS(0x10000)
	BASIC2
	ROM_LOAD("901447-24.ud8", 0xe000, 0x0800, CRC(e459ab32))
	GFX_UF10
ROM_END

ROM_START(pet2001b)
	PET_REGIONS(0x10000)
	BASIC2
	ROM_LOAD("901474-01.ud8", 0xe000, 0x0800, CRC(05db957e))
	GFX_UF10
ROM_END

ROM_START(cbm30nor)
	PET_REGIONS(0x10000)
	BASIC2
	ROM_LOAD("901474-01.ud8", 0xe000, 0x0800, BAD_DUMP CRC(05db957e))
	GFX(0x1000)
	ROM_LOAD("norwegian.uf10", 0x0000, 0x0800, CRC(7c00534a))
ROM_END

ROM_START(pet40on)
	PET_REGIONS(0x10000)
	BASIC4_OLD
	ROM_LOAD("901447-29.ud8", 0xe000, 0x0800, CRC(e5714d4c))
	GFX_UF10
ROM_END

ROM_START(pet40ob)
	PET_REGIONS(0x10000)
	BASIC4_OLD
	ROM_LOAD("901474-02.ud8", 0xe000, 0x0800, CRC(75ff4af7))
	GFX_UF10
ROM_END

// The 80-column sets bank into M + 0x10000-0x1FFFF: 128 KB, pet40b and cbm40b too.
ROM_START(pet80)
	PET_REGIONS(0x20000)
	BASIC4_CRTC
	ROM_LOAD("901474-03.ud7", 0xe000, 0x0800, CRC(5674dd5e))
	GFX80("901447-10.ua3", d8408674)
ROM_END

#define CBM80_EDITORS \
	ROM_DEFAULT_BIOS("default") \
	ROM_SYSTEM_BIOS(0, "default", "BASIC 4") \
	ROMX_LOAD("901474-04.ud7", 0xe000, 0x0800, CRC(abb000e7), ROM_BIOS(1)) \
	ROM_SYSTEM_BIOS(1, "alt", "BASIC 4 (alt Editor)") \
	ROMX_LOAD("901474-04a.ud7", 0xe000, 0x0800, BAD_DUMP CRC(845a44e6), ROM_BIOS(2)) \
	ROM_SYSTEM_BIOS(2, "old", "BASIC 4 (Editor dated 3681)") \
	ROMX_LOAD("901474-04o.ud7", 0xe000, 0x0800, CRC(c1ffca3a), ROM_BIOS(3))

ROM_START(cbm80)
	PET_REGIONS(0x20000)
	BASIC4_CRTC
	CBM80_EDITORS
	GFX80("901447-10.ua3", d8408674)
ROM_END

ROM_START(cbm80ger)
	PET_REGIONS(0x20000)
	BASIC4_CRTC
	ROM_LOAD("german.bin", 0xe000, 0x0800, CRC(1c1e597d))
	GFX80("chargen.de", 3bb8cb87)
ROM_END

ROM_START(cbm80hun)
	PET_REGIONS(0x20000)
	BASIC4_CRTC
	ROM_LOAD("901474-04.ud7", 0xe000, 0x0800, BAD_DUMP CRC(abb000e7))
	GFX80("hungarian.ua3", a02d8122)
ROM_END

ROM_START(cbm80swe)
	PET_REGIONS(0x20000)
	BASIC4_CRTC
	ROM_LOAD("swedish.bin", 0xe000, 0x0800, CRC(75901dd7))
	GFX80("901447-14.ua3", 48c77d29)
ROM_END

ROM_START(pet40n)
	PET_REGIONS(0x10000)
	BASIC4_CRTC
	ROM_LOAD("901499-01.ud7", 0xe000, 0x0800, CRC(5f85bdf8))
	GFX(0x1000)
	ROM_LOAD("901447-10.ua3", 0x0000, 0x0800, CRC(d8408674))
ROM_END

ROM_START(cbm40n)
	PET_REGIONS(0x10000)
	BASIC4_CRTC
	ROM_LOAD("901498-01.ud7", 0xe000, 0x0800, CRC(3370e359))
	GFX(0x1000)
	ROM_LOAD("901447-10.ua3", 0x0000, 0x0800, CRC(d8408674))
ROM_END

ROM_START(superpet)
	PET_REGIONS(0x10000)
	BASIC4_CRTC
	ROM_LOAD("901474-04.ud7", 0xe000, 0x0800, CRC(abb000e7))
	SUPERPET_6809(0x10000, GOOD)
	GFX(0x4000)
	ROM_LOAD("901640-01.ub3", 0x0000, 0x1000, CRC(ee8229c4))
ROM_END

ROM_START(mmf9000s)
	PET_REGIONS(0x10000)
	BASIC4_CRTC
	ROM_LOAD("swedish.bin", 0xe000, 0x0800, CRC(75901dd7))
	SUPERPET_6809(0x20000, BAD_DUMP)
	GFX(0x4000)
	ROM_LOAD("skand.gen.ub3", 0x0000, 0x1000, CRC(da1cd630))
ROM_END

ROM_START(cbm8296)
	PET_REGIONS(0x20000)
	ROM_LOAD("324746-01.ue7", 0xb000, 0x3000, CRC(7935b528))
	ROM_CONTINUE(0xf000, 0x1000)
	ROM_LOAD("901474-04.ue8", 0xe000, 0x0800, CRC(c1ffca3a))
	GFX(0x4000)
	ROM_LOAD("901447-10.uc5", 0x0000, 0x0800, CRC(d8408674))
ROM_END

#undef PET_REGIONS
#undef GFX
#undef BASIC2
#undef BASIC4_OLD
#undef BASIC4_CRTC
#undef GFX_UF10
#undef GFX80
#undef SUPERPET_6809
#undef GOOD
#undef CBM80_EDITORS

/* ----- system records ----- */

#define PET_DRIVER(name, parent, rom, desc, year, config, ports, init, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/pet.cpp", parent, #name, desc, year, \
		                                "Commodore Business Machines", config, INPUT_PORTS_NAME(ports), init, \
		                                ROM_NAME(rom), nullptr, GAME_NO_SOUND | (flags) };

// clang-format off
PET_DRIVER(pet2001, "0", pet2001, "PET 2001", "1977", pet2001_machine_config, pet, pet1_init, 0)
PET_DRIVER(pet2001n, "pet2001", pet2001n, "PET 2001-N", "1979", pet_machine_config, pet, pet_init, 0)
PET_DRIVER(pet2001b, "pet2001", pet2001b, "PET 2001-B", "1979", petb_machine_config, petb, pet_init, 0)
PET_DRIVER(cbm30, "pet2001", pet2001n, "CBM 30xx", "1979", pet_machine_config, pet, pet_init, 0)
PET_DRIVER(cbm30b, "pet2001", pet2001b, "CBM 30xx (Business keyboard)", "1979", petb_machine_config, petb, pet_init, 0)
PET_DRIVER(cbm30nor, "pet2001", cbm30nor, "CBM 30xx (Norway, Business keyboard)", "1979", petb_machine_config, petb,
           pet_init, 0)
PET_DRIVER(pet40on, "pet2001", pet40on, "PET 40xx (Basic 4, no CRTC, Normal keyboard)", "1980", pet_machine_config,
           pet, pet_init, 0)
PET_DRIVER(pet40ob, "pet2001", pet40ob, "PET 40xx (Basic 4, no CRTC, Business keyboard)", "1980", petb_machine_config,
           petb, pet_init, 0)
PET_DRIVER(cbm40o, "pet2001", pet40on, "CBM 40xx (Basic 4, no CRTC, Normal keyboard)", "1980", pet_machine_config,
           pet, pet_init, 0)
PET_DRIVER(cbm40ob, "pet2001", pet40ob, "CBM 40xx (Basic 4, no CRTC, Business keyboard)", "1980", petb_machine_config,
           petb, pet_init, 0)
PET_DRIVER(pet80, "0", pet80, "PET 80xx (Basic 4, CRTC 60Hz, 80 columns)", "1981", pet80_machine_config, pet80,
           pet80_init, 0)
PET_DRIVER(cbm80, "pet80", cbm80, "CBM 80xx (Basic 4, CRTC 50Hz, 80 columns)", "1981", pet80pal_machine_config,
           pet80, pet80_init, 0)
PET_DRIVER(cbm80ger, "pet80", cbm80ger, "CBM 80xx (Germany, Basic 4, CRTC 50Hz, 80 columns)", "1981",
           pet80pal_machine_config, pet80, pet80_init, 0)
PET_DRIVER(cbm80hun, "pet80", cbm80hun, "CBM 80xx (Hungary, Basic 4, CRTC 50Hz, 80 columns)", "1981",
           pet80pal_machine_config, pet80, pet80_init, 0)
PET_DRIVER(cbm80swe, "pet80", cbm80swe, "CBM 80xx (Sweden, Basic 4, CRTC 50Hz, 80 columns)", "1981",
           pet80pal_machine_config, pet80, pet80_init, 0)
PET_DRIVER(pet40b, "pet80", pet80, "PET 40xx (Basic 4, CRTC 60Hz, 80 columns)", "1981", pet80_machine_config, pet80,
           pet80_init, 0)
PET_DRIVER(pet40n, "pet2001", pet40n, "PET 40xx (Basic 4, CRTC 60Hz, 40 columns)", "1981", pet40_machine_config, pet,
           pet_init, 0)
PET_DRIVER(cbm40b, "pet80", cbm80, "CBM 40xx (Basic 4, CRTC 50Hz, 80 columns)", "1981", pet80pal_machine_config,
           pet80, pet80_init, 0)
PET_DRIVER(cbm40n, "pet2001", cbm40n, "CBM 40xx (Basic 4, CRTC 50Hz, 40 columns)", "1981", pet40pal_machine_config,
           pet, pet_init, 0)
PET_DRIVER(superpet, "0", superpet, "SuperPET (CRTC 50Hz)", "1981", superpet_machine_config, superpet, superpet_init,
           GAME_NOT_WORKING)
PET_DRIVER(sp9000, "superpet", superpet, "CBM SP9000 / MicroMainFrame 9000 (CRTC 50Hz)", "1981",
           superpet_machine_config, superpet, superpet_init, GAME_NOT_WORKING)
PET_DRIVER(mmf9000s, "superpet", mmf9000s, "MicroMainFrame 9000 (Sweden, CRTC 50Hz)", "198?", superpet_machine_config,
           superpet, superpet_init, GAME_NOT_WORKING)
PET_DRIVER(cbm8296, "pet80", cbm8296, "CBM 8296 (Basic 4, CRTC 50Hz, 80 columns)", "1984", pet80pal_machine_config,
           pet80, pet80_init, 0)
PET_DRIVER(cbm8296d, "pet80", cbm8296, "CBM 8296D", "1984", pet80pal_machine_config, pet80, pet80_init, 0)
// clang-format on
#undef PET_DRIVER
