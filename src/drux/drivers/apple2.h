// apple2.h - the Apple ][ family (][, ][+, //e, //c and their clones): the
// state shared by the system records (drivers/apple2.cpp), the memory-map
// engine, I/O page and disk glue (machine/apple2.cpp), the slot devices and
// cards (machine/ap2_slot, ap2_lang, mockngbd), the video (video/apple2.cpp)
// and the keyboard encoder (machine/ay3600).
//
// The memory-map engine, the video and the keyboard encoder serve the IIgs
// and the Apple /// too: their machines' driver state begins with an
// apple2_common_state, which is all these parts reach.
#pragma once

#include "drux/machine/applefdc.h"
#include "drux/machine/ay3600.h"
#include "emu/devintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/attotime.h"
#include "emu/memory.h"
#include "emu/mconfig.h"
#include "emu/inptport.h"
#include "lib/util/bitmap.h"

#include <cstdint>

/* ----- the soft-switch flags word ----- */

#define VAR_80STORE    0x00000001
#define VAR_RAMRD      0x00000002
#define VAR_RAMWRT     0x00000004
#define VAR_INTCXROM   0x00000008
#define VAR_ALTZP      0x00000010
#define VAR_SLOTC3ROM  0x00000020
#define VAR_80COL      0x00000040
#define VAR_ALTCHARSET 0x00000080
#define VAR_TEXT       0x00000100
#define VAR_MIXED      0x00000200
#define VAR_PAGE2      0x00000400
#define VAR_HIRES      0x00000800
#define VAR_AN0        0x00001000
#define VAR_AN1        0x00002000
#define VAR_AN2        0x00004000
#define VAR_AN3        0x00008000
#define LC_READ        0x00010000
#define LC_BANK2       0x00020000
#define LC_WRITE       0x00040000
#define ROM_BANK2      0x00080000

/* ----- the memory-map engine ----- */

// What a range routine answers; a handler wins over the memory field of
// its direction. Memory fields are encoded offsets:
//   0x00000000-0x3FFFFFFF  RAM of "druxram" (auxiliary memory from 0x10000)
//   0x40000000 | n         the configuration's auxiliary block
//   0x80000000 | n         slot space (n = 0: C100-C3FF, 0x300: C400-C7FF)
//   0xC0000000 | n         ROM region "maincpu", n modulo its whole 4 KB
//   0xFFFFFFFF             read: floating bus; write: dropped
#define APPLE2_MEM_AUX      0x40000000
#define APPLE2_MEM_SLOT     0x80000000
#define APPLE2_MEM_ROM      0xC0000000
#define APPLE2_MEM_FLOATING 0xFFFFFFFF
#define APPLE2_MEM_MASK     0x00FFFFFF

struct _apple2_meminfo
{
	uint32_t read_mem;
	space_read8_handler read_handler;
	uint32_t write_mem;
	space_write8_handler write_handler;
};

struct apple2_memmap_entry
{
	offs_t begin, end;
	void (*get_meminfo)(running_machine *machine, offs_t begin, offs_t end, _apple2_meminfo *meminfo);
	int bank_num;   // banks the entry uses: 0, 1 or 2
};

struct apple2_memmap_config
{
	int first_bank;
	uint8_t *auxmem;
	uint32_t auxmem_length;
	const apple2_memmap_entry *memmap;   // ends with a null routine
};

/* ----- video ----- */

struct apple2_video_state
{
	uint8_t *vram;            // 128 KB: main at +0, auxiliary at +0x10000
	uint32_t vram_size;
	int flash;                // 0/1, changes every 1/4 s
	int fgcolor;              // palette index of a glyph's set bits
	int bgcolor;              // palette index of a glyph's clear bits
	int alt_charset_value;    // size of "gfx1" >> 4
	uint32_t a2_videomask;    // flags bits that reach the video
	uint16_t *hires_artifact_map;   // 2 x 16 palette indices
	uint16_t *dhires_artifact_map;  // 16

	// the update's own tables and lookups, made at video start
	running_device *maincpu;
	const uint8_t *chargen;   // "gfx1", or null
	uint32_t chargen_size;
	uint16_t *hires_dots;     // 2048 x 16: a byte's 14 pixels
	uint16_t *dhires_dots;    // 4 x 1024 x 8: a byte's 7 pixels
	uint16_t *text_dots;      // 2 x 128 x (16 + 8): a glyph line as 14 and as 7 pixels, colours as is and swapped
	int text_fg, text_bg;     // the colours text_dots holds
};

/* ----- the state every Apple II-family machine begins with ----- */

struct apple2_common_state
{
	uint32_t flags;
	uint32_t flags_allowed_mask, flags_forced_set;
	int c800_owner_slot;      // 1-7, or -1 for the internal ROM

	apple2_memmap_config mem_config;
	_apple2_meminfo *mem_cache;   // one per table entry, made at the first rebuild

	apple2_video_state video;
	ay3600_state keyboard;

	// the I/O page
	int speaker_state;
	attotime joystick_x1_time, joystick_y1_time, joystick_x2_time, joystick_y2_time;

	// the disk glue
	uint8_t disk_reg;         // bits 7 and 6 only
	int enable_mask_525;

	// found by the machine start
	running_device *maincpu, *speaker;
	running_device *slots[8];     // "slot_0" ... "slot_7", null where empty
	uint8_t *ram;                 // "druxram"
	uint32_t ram_size;
	uint8_t *rom;                 // region "maincpu"
	uint32_t rom_size;
	uint32_t rom_whole;           // its size rounded down to 4 KB; the slot-ROM tail follows
};

// The driver state of the Apple ][ family records.
struct apple2_state : apple2_common_state
{
	DRIVER_STATE_ALLOC(apple2_state)
};

// The driver state of every machine using these parts starts with this
// record (as its first base), so the parts reach it through the machine.
inline apple2_common_state *apple2_common(running_machine *machine)
{
	return static_cast<apple2_common_state *>(machine->driver_data);
}

/* ----- drivers/apple2.cpp ----- */

// The //e key matrix (the Apple /// has the same), rows "keyb_0" to
// "keyb_6", as KEYDEF(mask, name, host key item, natural-keyboard characters)
// for each key; the ][ shares the letter rows 4 to 6.
#define A2_LETTER_ROWS(KEYDEF) \
	PORT_START("keyb_4") \
	KEYDEF(0x01, "C", C, PORT_CHAR('C') PORT_CHAR('c')) KEYDEF(0x02, "D", D, PORT_CHAR('D') PORT_CHAR('d')) \
	KEYDEF(0x04, "E", E, PORT_CHAR('E') PORT_CHAR('e')) KEYDEF(0x08, "F", F, PORT_CHAR('F') PORT_CHAR('f')) \
	KEYDEF(0x10, "G", G, PORT_CHAR('G') PORT_CHAR('g')) KEYDEF(0x20, "H", H, PORT_CHAR('H') PORT_CHAR('h')) \
	KEYDEF(0x40, "I", I, PORT_CHAR('I') PORT_CHAR('i')) KEYDEF(0x80, "J", J, PORT_CHAR('J') PORT_CHAR('j')) \
	PORT_START("keyb_5") \
	KEYDEF(0x01, "K", K, PORT_CHAR('K') PORT_CHAR('k')) KEYDEF(0x02, "L", L, PORT_CHAR('L') PORT_CHAR('l')) \
	KEYDEF(0x04, "M", M, PORT_CHAR('M') PORT_CHAR('m')) KEYDEF(0x08, "N", N, PORT_CHAR('N') PORT_CHAR('n')) \
	KEYDEF(0x10, "O", O, PORT_CHAR('O') PORT_CHAR('o')) KEYDEF(0x20, "P", P, PORT_CHAR('P') PORT_CHAR('p')) \
	KEYDEF(0x40, "Q", Q, PORT_CHAR('Q') PORT_CHAR('q')) KEYDEF(0x80, "R", R, PORT_CHAR('R') PORT_CHAR('r')) \
	PORT_START("keyb_6") \
	KEYDEF(0x01, "S", S, PORT_CHAR('S') PORT_CHAR('s')) KEYDEF(0x02, "T", T, PORT_CHAR('T') PORT_CHAR('t')) \
	KEYDEF(0x04, "U", U, PORT_CHAR('U') PORT_CHAR('u')) KEYDEF(0x08, "V", V, PORT_CHAR('V') PORT_CHAR('v')) \
	KEYDEF(0x10, "W", W, PORT_CHAR('W') PORT_CHAR('w')) KEYDEF(0x20, "X", X, PORT_CHAR('X') PORT_CHAR('x')) \
	KEYDEF(0x40, "Y", Y, PORT_CHAR('Y') PORT_CHAR('y')) KEYDEF(0x80, "Z", Z, PORT_CHAR('Z') PORT_CHAR('z'))

#define APPLE2E_KEY_ROWS(KEYDEF) \
	PORT_START("keyb_0") \
	KEYDEF(0x01, "Delete", BACKSPACE, PORT_CHAR(8)) KEYDEF(0x02, "\xe2\x86\x90", LEFT, PORT_CHAR(UCHAR_KEY(LEFT))) \
	KEYDEF(0x04, "Tab", TAB, PORT_CHAR(9)) KEYDEF(0x08, "\xe2\x86\x93", DOWN, PORT_CHAR(UCHAR_KEY(DOWN))) \
	KEYDEF(0x10, "\xe2\x86\x91", UP, PORT_CHAR(UCHAR_KEY(UP))) KEYDEF(0x20, "Return", ENTER, PORT_CHAR(13)) \
	KEYDEF(0x40, "\xe2\x86\x92", RIGHT, PORT_CHAR(UCHAR_KEY(RIGHT))) KEYDEF(0x80, "Esc", ESC, PORT_CHAR(27)) \
	PORT_START("keyb_1") \
	KEYDEF(0x01, "Space", SPACE, PORT_CHAR(' ')) KEYDEF(0x02, "' \"", QUOTE, PORT_CHAR('\'') PORT_CHAR('"')) \
	KEYDEF(0x04, ", <", COMMA, PORT_CHAR(',') PORT_CHAR('<')) KEYDEF(0x08, "- _", MINUS, PORT_CHAR('-') PORT_CHAR('_')) \
	KEYDEF(0x10, ". >", STOP, PORT_CHAR('.') PORT_CHAR('>')) KEYDEF(0x20, "/ ?", SLASH, PORT_CHAR('/') PORT_CHAR('?')) \
	KEYDEF(0x40, "0 )", 0, PORT_CHAR('0') PORT_CHAR(')')) KEYDEF(0x80, "1 !", 1, PORT_CHAR('1') PORT_CHAR('!')) \
	PORT_START("keyb_2") \
	KEYDEF(0x01, "2 @", 2, PORT_CHAR('2') PORT_CHAR('@')) KEYDEF(0x02, "3 #", 3, PORT_CHAR('3') PORT_CHAR('#')) \
	KEYDEF(0x04, "4 $", 4, PORT_CHAR('4') PORT_CHAR('$')) KEYDEF(0x08, "5 %", 5, PORT_CHAR('5') PORT_CHAR('%')) \
	KEYDEF(0x10, "6 ^", 6, PORT_CHAR('6') PORT_CHAR('^')) KEYDEF(0x20, "7 &", 7, PORT_CHAR('7') PORT_CHAR('&')) \
	KEYDEF(0x40, "8 *", 8, PORT_CHAR('8') PORT_CHAR('*')) KEYDEF(0x80, "9 (", 9, PORT_CHAR('9') PORT_CHAR('(')) \
	PORT_START("keyb_3") \
	KEYDEF(0x01, "; :", COLON, PORT_CHAR(';') PORT_CHAR(':')) KEYDEF(0x02, "= +", EQUALS, PORT_CHAR('=') PORT_CHAR('+')) \
	KEYDEF(0x04, "[ {", OPENBRACE, PORT_CHAR('[') PORT_CHAR('{')) KEYDEF(0x08, "\\ |", BACKSLASH, PORT_CHAR('\\') PORT_CHAR('|')) \
	KEYDEF(0x10, "] }", CLOSEBRACE, PORT_CHAR(']') PORT_CHAR('}')) KEYDEF(0x20, "` ~", TILDE, PORT_CHAR('`') PORT_CHAR('~')) \
	KEYDEF(0x40, "A", A, PORT_CHAR('A') PORT_CHAR('a')) KEYDEF(0x80, "B", B, PORT_CHAR('B') PORT_CHAR('b')) \
	A2_LETTER_ROWS(KEYDEF)

// the //e keyboard's rows, without natural-keyboard characters
INPUT_PORTS_EXTERN(apple2e_keys);
// The //e configuration and the Platinum //e ports, which the IIgs builds on.
extern const machine_config_token apple2e_machine_config[];
INPUT_PORTS_EXTERN(apple2ep);

/* ----- machine/apple2.cpp ----- */

void apple2_set_flags(running_machine *machine, uint32_t value, uint32_t mask);
void apple2_rebuild_memory_map(running_machine *machine);
void apple2_memmap_install(running_machine *machine, const apple2_memmap_config *config);
void apple2_init_common(running_machine *machine);
void apple2_machine_start(running_machine *machine);
void apple2_machine_reset(running_machine *machine);
uint8_t apple2_io_page_r(address_space *space, offs_t offset);
void apple2_io_page_w(address_space *space, offs_t offset, uint8_t data);
void apple2_partial_update(running_device *device);
// Byte offset of slot n's 256-byte image in the ROM region's slot-ROM tail;
// the floating bus past the tail's end.
uint8_t apple2_slotrom_tail_r(running_machine *machine, int slotnum, offs_t offset);
// The disk register (bit 6: the 3.5-inch drives, bit 7 their SEL line) and
// the disk controller's drive interface, shared with the IIgs.
void apple2_iwm_setdiskreg(running_machine *machine, uint8_t value);
uint8_t apple2_iwm_getdiskreg(running_machine *machine);
extern const applefdc_interface apple2_fdc_interface;

/* ----- video/apple2.cpp ----- */

void apple2_video_start_common(running_machine *machine, uint8_t *vram, uint32_t vram_size, uint32_t ignored_softswitches, int hires_modulo);
void apple2_video_start(running_machine *machine);     // the ][
void apple2p_video_start(running_machine *machine);    // the ][+
void apple2e_video_start(running_machine *machine);    // the //e and later
uint32_t apple2_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint8_t apple2_floating_bus_value(running_machine *machine);
void apple2_palette_init(running_machine *machine, const uint8_t *color_prom);
// the IIgs' text and background colour register
int apple2_get_fgcolor(running_machine *machine);
int apple2_get_bgcolor(running_machine *machine);
void apple2_set_fgcolor(running_machine *machine, int color);
void apple2_set_bgcolor(running_machine *machine, int color);
