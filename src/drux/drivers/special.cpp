// special.cpp - the Specialist family records (special, specialm, specialp,
// lik, specimx, erik): configurations, maps, keyboards and ROM sets.
#include "drux/drivers/special.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/fmtdefs.h"
#include "drux/formats/rk_cas.h"
#include "drux/formats/smx_dsk.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/pit8253.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/sound/wave.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

// The six callbacks are matched by position: reads of ports A, B and C, then writes of A, B and C.
// The three reads share one signature and so do the three writes, so two swapped ports would still
// compile and show up only as a wrong keyboard, sound or tape. By the notes in special.h, port A
// carries keyboard columns 0-7, while port C mixes columns 8-11 with sound on bit 5 and tape out
// on bit 7. special_base and erik_machine_config both name this table, and the configurations that
// include special_base inherit it, so a change here reaches the whole family.
const i8255a_interface special_ppi8255_interface = {
	DEVCB_HANDLER(special_ppi_port_a_r), DEVCB_HANDLER(special_ppi_port_b_r), DEVCB_HANDLER(special_ppi_port_c_r),
	DEVCB_HANDLER(special_ppi_port_a_w), DEVCB_HANDLER(special_ppi_port_b_w), DEVCB_HANDLER(special_ppi_port_c_w)
};

// The outer braces hold one entry per counter, and each entry gives the input clock first and the
// output callback last. Every counter is fed 2,000,000 Hz, the same figure as the 8080 clock in
// special_base, so a count of 2000 lasts 2000 / 2000000 s = 1 ms. The null callbacks mean that a
// change on an output calls nothing in the driver. special_base binds this table to the tag
// "pit8253"; since specimx_machine_config includes that base, it first removes the device and then
// adds it again under the same tag with its own table.
const pit8253_config special_pit8253_config = { { { 2000000, DEVCB_NULL, DEVCB_NULL },
	                                              { 2000000, DEVCB_NULL, DEVCB_NULL },
	                                              { 2000000, DEVCB_NULL, DEVCB_NULL } } };

// A line callback receives just the device and the new level, not the number of the counter that
// changed, so each output needs a function of its own that supplies the number as a constant. The
// device passed in is the PIT, and device->machine leads from it to the machine that
// specimx_set_input expects. The number must stay within 0 to 2, because special_state keeps three
// levels in mx_sound_input. The level is passed on unchanged; turning it into a sample is left to
// the sound side.
void specimx_pit_out0(running_device *device, int state) { specimx_set_input(device->machine, 0, state); }
// This has to carry the number 1 and sit in the second entry of specimx_pit8253_config. If two of
// these functions passed the same number, two counters would report under one input and the third
// input would get no updates from the PIT. By the note in special.h, each output adds plus or
// minus 3000 to the mix: three outputs on the same side give 9000 in size, and one on the other
// side leaves 3000, so a lost input changes the loudness as well as the tone.
void specimx_pit_out1(running_device *device, int state) { specimx_set_input(device->machine, 1, state); }
// The signature, a device and an int and no result, is the one DEVCB_LINE needs, so it must stay
// the same in all three functions. They stand ahead of specimx_pit8253_config because the table
// takes their names, which must be declared by then. This last one serves counter 2, reached by
// the CPU at 0xffee: the map starts the PIT at 0xffec, and an 8253 has its counters at offsets 0,
// 1 and 2 and its control word at offset 3.
void specimx_pit_out2(running_device *device, int state) { specimx_set_input(device->machine, 2, state); }

// The clocks equal those of special_pit8253_config; what differs is the last field, which ties
// each counter's output to the MX sound. The position of an entry is the counter's number, so
// entry n must name the function that passes n. The path of a tone is a CPU write at
// 0xffec-0xffef, pit8253_w, a change on a counter's output, one of the three functions above, then
// specimx_set_input. That path ends in the "custom" SOUND_SPECIMX device, which
// specimx_machine_config adds beside the DAC and tape sounds it inherits, so the two belong
// together in one configuration.
const pit8253_config specimx_pit8253_config = { { { 2000000, DEVCB_NULL, DEVCB_LINE(specimx_pit_out0) },
	                                              { 2000000, DEVCB_NULL, DEVCB_LINE(specimx_pit_out1) },
	                                              { 2000000, DEVCB_NULL, DEVCB_LINE(specimx_pit_out2) } } };

// The fields are the list of tape formats, no options for creating a tape, and the state the deck
// starts in. That state joins two independent parts: the transport is stopped, so a mounted tape
// does not run by itself, and the motor is enabled, so the tape moves once play is chosen, without
// the driver switching a motor on. The bits listed for port C in special.h include tape out but no
// motor line. The cast is needed because OR-ing enumerators gives an integer, which C++ does not
// turn back into an enum implicitly.
const cassette_config special_cassette_config = { special_cassette_formats, nullptr,
	                                              cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED) };

// SPECIAL_SOUND_AND_TAPE hands this name to the "wave" sound device as its configuration, and that
// is how the device knows which deck to play. The text must stay equal to the tag given to
// MCONFIG_CASSETTE_ADD in the same macro, where it is spelled out again as a literal; renaming one
// without the other breaks the link with no compile error. It is an array and not a pointer, so
// the address of the variable is also the address of its first character.
const char special_cassette_tag[] = "cassette";

// "smx_dsk" first, then the common formats.
const floppy_format specimx_floppy_formats[] = {
	{ "smx_dsk", "odi", "Specialist MX floppy disk image", smx_dsk_identify, smx_dsk_construct, nullptr },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

// SPECIAL_FLOPPIES uses this one table for both "floppy0" and "floppy1", and both
// specimx_machine_config and erik_machine_config expand that macro, so despite the name a change
// here also alters the Erik. The five leading nulls leave the drive's line callbacks unconnected.
// The geometry is a double-sided 80-track drive, where the +3 driver's otherwise similar table
// picks a 40-track one. The format list decides which images can be mounted, so it has to be
// defined before this point and must fit disks of this geometry.
const floppy_config specimx_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                          FLOPPY_STANDARD_5_25_DSDD80, specimx_floppy_formats, 0 };

} // namespace

// clang-format off
// The boot bank, RAM with the screen from video on, the monitor, the empty
// range (0xF000 included) and the 8255.
#define SPECIAL_MAP(video) \
	AM_RANGE(0x0000, 0x2fff) AM_READWRITE_BANK("bank1") \
	AM_RANGE(0x3000, video - 1) AM_RAM \
	AM_RANGE(video, 0xbfff) AM_RAM AM_BASE(&special_video_ram) \
	AM_RANGE(0xc000, 0xefff) AM_ROM \
	AM_RANGE(0xf000, 0xf700) AM_NOP \
	AM_RANGE(0xf800, 0xffff) AM_READWRITE(specialist_keyboard_r, specialist_keyboard_w)

// The argument is where screen memory starts, and it must agree with the screen width. From 0x9000
// to 0xbfff there are 0x3000 = 12288 bytes, which is 48 byte columns of 256 lines, or 48 x 8 = 384
// pixels, as SPECIAL_SCREEN(384) sets. Starting at 0x8000 gives 0x4000 = 16384 bytes, 64 columns
// and 512 pixels, so special_hires changes map, size and visible area together. Plain RAM ends one
// byte below the argument, so the two ranges meet without overlap. The ROM range 0xc000-0xefff is
// 0x3000 bytes, exactly the length of the lik images loaded at 0xc000.
static ADDRESS_MAP_START(special_mem, ADDRESS_SPACE_PROGRAM, 8)
	SPECIAL_MAP(0x9000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(specialp_mem, ADDRESS_SPACE_PROGRAM, 8)
	SPECIAL_MAP(0x8000)
ADDRESS_MAP_END

#undef SPECIAL_MAP

static ADDRESS_MAP_START(specimx_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x8fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x9000, 0xbfff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0xc000, 0xffbf) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xffc0, 0xffdf) AM_READWRITE_BANK("bank4")
	AM_RANGE(0xffe0, 0xffe3) AM_READWRITE(specialist_keyboard_r, specialist_keyboard_w)
	AM_RANGE(0xffe4, 0xffe7) AM_RAM
	AM_RANGE(0xffe8, 0xffe8) AM_DEVREADWRITE("wd1793", wd17xx_status_r, wd17xx_command_w)
	AM_RANGE(0xffe9, 0xffe9) AM_DEVREADWRITE("wd1793", wd17xx_track_r, wd17xx_track_w)
	AM_RANGE(0xffea, 0xffea) AM_DEVREADWRITE("wd1793", wd17xx_sector_r, wd17xx_sector_w)
	AM_RANGE(0xffeb, 0xffeb) AM_DEVREADWRITE("wd1793", wd17xx_data_r, wd17xx_data_w)
	AM_RANGE(0xffec, 0xffef) AM_DEVREADWRITE("pit8253", pit8253_r, pit8253_w)
	AM_RANGE(0xfff0, 0xfff3) AM_READWRITE(specimx_disk_ctrl_r, specimx_disk_ctrl_w)
	AM_RANGE(0xfff8, 0xfff8) AM_READWRITE(specimx_video_color_r, specimx_video_color_w)
	AM_RANGE(0xfffc, 0xfffe) AM_WRITE(specimx_select_bank)
ADDRESS_MAP_END

static ADDRESS_MAP_START(erik_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0x8fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x9000, 0xbfff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xc000, 0xefff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0xf000, 0xf7ff) AM_READWRITE_BANK("bank5")
	AM_RANGE(0xf800, 0xffff) AM_READWRITE_BANK("bank6")
ADDRESS_MAP_END

static ADDRESS_MAP_START(erik_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xf1, 0xf1) AM_READWRITE(erik_rr_reg_r, erik_rr_reg_w)
	AM_RANGE(0xf2, 0xf2) AM_READWRITE(erik_rc_reg_r, erik_rc_reg_w)
	AM_RANGE(0xf3, 0xf3) AM_READWRITE(erik_disk_reg_r, erik_disk_reg_w)
	AM_RANGE(0xf4, 0xf4) AM_DEVREADWRITE("wd1793", wd17xx_status_r, wd17xx_command_w)
	AM_RANGE(0xf5, 0xf5) AM_DEVREADWRITE("wd1793", wd17xx_track_r, wd17xx_track_w)
	AM_RANGE(0xf6, 0xf6) AM_DEVREADWRITE("wd1793", wd17xx_sector_r, wd17xx_sector_w)
	AM_RANGE(0xf7, 0xf7) AM_DEVREADWRITE("wd1793", wd17xx_data_r, wd17xx_data_w)
ADDRESS_MAP_END
// clang-format on

/* ----- keyboards ----- */

#define K(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define K1(mask, name, item, ch) K(mask, name, item) PORT_CHAR(ch)
#define K2(mask, name, item, ch, sh) K(mask, name, item) PORT_CHAR(ch) PORT_CHAR(sh)
#define FKEY(mask, n) K1(mask, "F" #n, F##n, UCHAR_KEY(F##n))
#define UNUSED(mask) PORT_BIT(mask, mask, UNUSED)

// clang-format off
#define SPECIAL_LINE0(bs, minus) \
	PORT_START("LINE0") \
	K1(0x01, "Enter", ENTER, 13) bs K2(0x04, ". >", STOP, '.', '>') K2(0x08, ": *", COLON, ':', '*') \
	minus K1(0x20, "Ins", INSERT, UCHAR_KEY(INSERT)) UNUSED(0xc0)
#define SPECIAL_DIGIT(mask, d, item, sh) K2(mask, d, item, d[0], sh)

#define SPECIAL_LINES1_10(DIGIT, COMMA) \
	PORT_START("LINE1") \
	K1(0x01, "End", END, UCHAR_KEY(END)) K1(0x02, "\\", SLASH, '\\') K2(0x04, "/ ?", BACKSLASH, '/', '?') \
	K1(0x08, "H", H, 'H') K1(0x10, "0", 0, '0') FKEY(0x20, 11) UNUSED(0xc0) \
	PORT_START("LINE2") \
	K1(0x01, "Right", RIGHT, UCHAR_KEY(RIGHT)) COMMA K1(0x04, "V", V, 'V') K1(0x08, "Z", Z, 'Z') \
	DIGIT(0x10, "9", 9, ')') FKEY(0x20, 10) UNUSED(0xc0) \
	PORT_START("LINE3") \
	FKEY(0x01, 12) K1(0x02, "@", TILDE, '@') K1(0x04, "D", D, 'D') K1(0x08, "]", CLOSEBRACE, ']') \
	DIGIT(0x10, "8", 8, '(') FKEY(0x20, 9) UNUSED(0xc0) \
	PORT_START("LINE4") \
	K1(0x01, "Left", LEFT, UCHAR_KEY(LEFT)) K1(0x02, "B", B, 'B') K1(0x04, "L", L, 'L') K1(0x08, "[", OPENBRACE, '[') \
	DIGIT(0x10, "7", 7, '\'') FKEY(0x20, 8) UNUSED(0xc0) \
	PORT_START("LINE5") \
	K1(0x01, "Space", SPACE, ' ') K1(0x02, "X", X, 'X') K1(0x04, "O", O, 'O') K1(0x08, "G", G, 'G') \
	DIGIT(0x10, "6", 6, '&') FKEY(0x20, 7) UNUSED(0xc0) \
	PORT_START("LINE6") \
	K1(0x01, "Esc", ESC, UCHAR_KEY(ESC)) K1(0x02, "T", T, 'T') K1(0x04, "R", R, 'R') K1(0x08, "N", N, 'N') \
	DIGIT(0x10, "5", 5, '%') FKEY(0x20, 6) UNUSED(0xc0) \
	PORT_START("LINE7") \
	K1(0x01, "Tab", TAB, 9) K1(0x02, "I", I, 'I') K1(0x04, "P", P, 'P') K1(0x08, "E", E, 'E') \
	DIGIT(0x10, "4", 4, '$') FKEY(0x20, 5) UNUSED(0xc0) \
	PORT_START("LINE8") \
	K1(0x01, "Down", DOWN, UCHAR_KEY(DOWN)) K1(0x02, "M", M, 'M') K1(0x04, "A", A, 'A') K1(0x08, "K", K, 'K') \
	DIGIT(0x10, "3", 3, '#') FKEY(0x20, 4) UNUSED(0xc0) \
	PORT_START("LINE9") \
	K1(0x01, "Up", UP, UCHAR_KEY(UP)) K1(0x02, "S", S, 'S') K1(0x04, "W", W, 'W') K1(0x08, "U", U, 'U') \
	DIGIT(0x10, "2", 2, '"') FKEY(0x20, 3) UNUSED(0xc0) \
	PORT_START("LINE10") \
	K1(0x01, "Home", HOME, UCHAR_KEY(HOME)) K1(0x02, "^", EQUALS, '^') K1(0x04, "Y", Y, 'Y') K1(0x08, "C", C, 'C') \
	DIGIT(0x10, "1", 1, '!') FKEY(0x20, 2) UNUSED(0xc0)

#define SPECIAL_LINE11(alt) \
	PORT_START("LINE11") \
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME(alt) PORT_CODE(KEYCODE(ITEM_ID_LALT)) PORT_CODE(KEYCODE(ITEM_ID_RALT)) \
	K1(0x02, "Q", Q, 'Q') K1(0x04, "F", F, 'F') K1(0x08, "J", J, 'J') K2(0x10, "; +", QUOTE, ';', '+') FKEY(0x20, 1) \
	UNUSED(0xc0)

#define SPECIAL_LINE12 \
	PORT_START("LINE12") \
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("Shift") PORT_CODE(KEYCODE(ITEM_ID_LSHIFT)) \
	PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1) UNUSED(0xfe)

#define SPECIAL_PLAIN_DIGIT(mask, d, item, sh) K1(mask, d, item, d[0])

INPUT_PORTS_START(special)
	SPECIAL_LINE0(K1(0x02, "_", BACKSPACE, '_'), K2(0x10, "- =", MINUS, '-', '='))
	SPECIAL_LINES1_10(SPECIAL_DIGIT, K2(0x02, ", <", COMMA, ',', '<'))
	SPECIAL_LINE11("Lat / Cyr")
	SPECIAL_LINE12
INPUT_PORTS_END

INPUT_PORTS_START(specialp)
	SPECIAL_LINE0(K2(0x02, "Delete", BACKSPACE, 8, '_'), K2(0x10, "= -", MINUS, '=', '-'))
	SPECIAL_LINES1_10(SPECIAL_DIGIT, K2(0x02, ", <", COMMA, ',', '<'))
	SPECIAL_LINE11("Alt")
	SPECIAL_LINE12
INPUT_PORTS_END

INPUT_PORTS_START(lik)
	SPECIAL_LINE0(K1(0x02, "Delete", BACKSPACE, 8), K2(0x10, "- =", MINUS, '-', '='))
	SPECIAL_LINES1_10(SPECIAL_PLAIN_DIGIT, K1(0x02, ",", COMMA, ','))
	SPECIAL_LINE11("Lat / Cyr")
	SPECIAL_LINE12
INPUT_PORTS_END

#define MXL(mask, ch, item) K2(mask, #ch, item, #ch[0], #ch[0] + 0x20)

INPUT_PORTS_START(specimx)
	SPECIAL_LINE0(K1(0x02, "_", BACKSPACE, '_'), K2(0x10, "- =", MINUS, '-', '='))
	PORT_START("LINE1")
	K1(0x01, "End", END, UCHAR_KEY(END)) K2(0x02, "/ ?", SLASH, '/', '?') K2(0x04, "\\ |", BACKSLASH, '\\', '|')
	MXL(0x08, H, H) K1(0x10, "0", 0, '0') FKEY(0x20, 9) UNUSED(0xc0)
	PORT_START("LINE2")
	K1(0x01, "Right", RIGHT, UCHAR_KEY(RIGHT)) K2(0x02, ", <", COMMA, ',', '<') MXL(0x04, V, V) MXL(0x08, Z, Z)
	K2(0x10, "9 )", 9, '9', ')') FKEY(0x20, 8) UNUSED(0xc0)
	PORT_START("LINE3")
	K1(0x01, "Tab", TAB, 9) K2(0x02, "@ `", TILDE, '@', '`') MXL(0x04, D, D) K2(0x08, "] }", CLOSEBRACE, ']', '}')
	K2(0x10, "8 (", 8, '8', '(') FKEY(0x20, 7) UNUSED(0xc0)
	PORT_START("LINE4")
	K1(0x01, "Left", LEFT, UCHAR_KEY(LEFT)) MXL(0x02, B, B) MXL(0x04, L, L) K2(0x08, "[ {", OPENBRACE, '[', '{')
	K2(0x10, "7 '", 7, '7', '\'') FKEY(0x20, 6) UNUSED(0xc0)
	PORT_START("LINE5")
	K1(0x01, "Space", SPACE, ' ') MXL(0x02, X, X) MXL(0x04, O, O) MXL(0x08, G, G)
	K2(0x10, "6 &", 6, '6', '&') FKEY(0x20, 5) UNUSED(0xc0)
	PORT_START("LINE6")
	UNUSED(0x01) MXL(0x02, T, T) MXL(0x04, R, R) MXL(0x08, N, N)
	K2(0x10, "5 %", 5, '5', '%') FKEY(0x20, 4) UNUSED(0xc0)
	PORT_START("LINE7")
	UNUSED(0x01) MXL(0x02, I, I) MXL(0x04, P, P) MXL(0x08, E, E)
	K2(0x10, "4 \xc2\xa4", 4, '4', 0xa4) FKEY(0x20, 3) UNUSED(0xc0)
	PORT_START("LINE8")
	K1(0x01, "Down", DOWN, UCHAR_KEY(DOWN)) MXL(0x02, M, M) MXL(0x04, A, A) MXL(0x08, K, K)
	K2(0x10, "3 #", 3, '3', '#') FKEY(0x20, 2) UNUSED(0xc0)
	PORT_START("LINE9")
	K1(0x01, "Up", UP, UCHAR_KEY(UP)) MXL(0x02, S, S) MXL(0x04, W, W) MXL(0x08, U, U)
	K2(0x10, "2 \"", 2, '2', '"') FKEY(0x20, 1) UNUSED(0xc0)
	PORT_START("LINE10")
	K1(0x01, "Home", HOME, UCHAR_KEY(HOME)) K1(0x02, "^", EQUALS, '^') MXL(0x04, Y, Y) MXL(0x08, C, C)
	K2(0x10, "1 !", 1, '1', '!') FKEY(0x20, 10) UNUSED(0xc0)
	PORT_START("LINE11")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("Alt") PORT_CODE(KEYCODE(ITEM_ID_LALT)) PORT_CODE(KEYCODE(ITEM_ID_RALT))
	MXL(0x02, Q, Q) MXL(0x04, F, F) MXL(0x08, J, J) K2(0x10, "; +", QUOTE, ';', '+')
	K1(0x20, "Esc", ESC, UCHAR_KEY(ESC)) UNUSED(0xc0)
	SPECIAL_LINE12
INPUT_PORTS_END
// clang-format on

#undef K
#undef K1
#undef K2
#undef FKEY
#undef UNUSED
#undef MXL

/* ----- machine configurations ----- */

#define SPECIAL_SCREEN(width) \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_REFRESH_RATE(50) \
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(width, 256) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, width - 1, 0, 255)

#define SPECIAL_SOUND_AND_TAPE \
	MCONFIG_SPEAKER_STANDARD_MONO("mono") \
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0) \
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0) \
	MCONFIG_SOUND_CONFIG(special_cassette_tag) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0) \
	MCONFIG_CASSETTE_ADD("cassette", special_cassette_config)

#define SPECIAL_FLOPPIES \
	MCONFIG_WD17XX_ADD("wd1793", WD1793, default_wd17xx_interface) \
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", specimx_floppy_config) \
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", specimx_floppy_config)

MCONFIG_START(special_base)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, special_mem)
	MCONFIG_MACHINE_RESET(special_machine_reset)
	MCONFIG_DEVICE_ADD("pit8253", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(special_pit8253_config)
	MCONFIG_DEVICE_ADD("ppi8255", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(special_ppi8255_interface)
	SPECIAL_SCREEN(384)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(special_video_start)
	MCONFIG_VIDEO_UPDATE(special_video_update)
	SPECIAL_SOUND_AND_TAPE
MCONFIG_END

MCONFIG_START(special_hires)
	MCONFIG_INCLUDE(special_base)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, specialp_mem)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(512, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 511, 0, 255)
	MCONFIG_VIDEO_UPDATE(special_hires_video_update)
MCONFIG_END

MCONFIG_START(specimx_machine_config)
	MCONFIG_INCLUDE(special_base)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, specimx_mem)
	MCONFIG_MACHINE_START(specimx_machine_start)
	MCONFIG_MACHINE_RESET(specimx_machine_reset)
	MCONFIG_DEVICE_REMOVE("pit8253")
	MCONFIG_DEVICE_ADD("pit8253", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(specimx_pit8253_config)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(specimx_palette_init)
	MCONFIG_VIDEO_START(specimx_video_start)
	MCONFIG_VIDEO_UPDATE(specimx_video_update)
	MCONFIG_SOUND_ADD("custom", SOUND_SPECIMX, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
	SPECIAL_FLOPPIES
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
	MCONFIG_RAM_DEFAULT_VALUE(0x00)
MCONFIG_END

MCONFIG_START(erik_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, erik_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, erik_io)
	MCONFIG_MACHINE_RESET(erik_machine_reset)
	MCONFIG_DEVICE_ADD("ppi8255", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(special_ppi8255_interface)
	SPECIAL_SCREEN(384)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_PALETTE_INIT(erik_palette_init)
	MCONFIG_VIDEO_START(special_video_start)
	MCONFIG_VIDEO_UPDATE(erik_video_update)
	SPECIAL_SOUND_AND_TAPE
	SPECIAL_FLOPPIES
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("192K")
	MCONFIG_RAM_DEFAULT_VALUE(0x00)
MCONFIG_END

/* ----- ROM sets ----- */

#define MON(bios, file, offset, hash) ROMX_LOAD(file, offset, 0x800, hash, ROM_BIOS(bios))
#define MON2_1(b) MON(b, "monitor2_1.rom", 0xc000, CRC(52abde77) SHA1(66ba2ef9eac14a5c0df510224ea25fd5745399cd))
#define MON2_2(b) MON(b, "monitor2_2.rom", 0xc800, CRC(c425f719) SHA1(1c322591b4e5c8b01b81362c6801aa6fd9fc1492))
#define MON2_3(b) MON(b, "monitor2_3.rom", 0xd000, CRC(d804aeba) SHA1(1585f354719c25e1f59c7cb8b3a3f5d309a7e8fb))

// clang-format off
ROM_START(special)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "2nd", "2nd rev.")
	MON2_1(1) MON2_2(1) MON2_3(1)
	ROM_SYSTEM_BIOS(1, "2rom", "2nd rev. rom disk")
	MON2_1(2)
	MON(2, "m2_rom-disk.rom", 0xc800, CRC(7bd3d476) SHA1(232341755ae794f8aab4f6181c8d499a66016af2))
	MON2_3(2)
	ROM_SYSTEM_BIOS(2, "1b", "1st rev. + BASIC")
	MON(3, "root.rom", 0xc000, CRC(62de741d) SHA1(6c6a29d4340b0b1230c708f9c04ff2ed1c012a76))
	MON(3, "pzu2.rom", 0xc800, CRC(49937e13) SHA1(872ae5a7c3496d4404cdd577caa2236424016c66))
	MON(3, "pzu3.rom", 0xd000, CRC(dc817a08) SHA1(8101fe924386f38c10ef929e6dea5a83fcf34600))
	MON(3, "pzu4.rom", 0xd800, CRC(6793ba23) SHA1(3a27b5dbc6561ea7af5fb30513dc83ec64f1d94c))
	MON(3, "pzu5.rom", 0xe000, CRC(13a1a0dc) SHA1(3a0818cb8f36c2c5a9b9916669538ad1702a7710))
	ROM_SYSTEM_BIOS(3, "1st", "1st rev.")
	ROMX_LOAD("special1.rom", 0xc000, 0x1000, CRC(217414BD) SHA1(345cd1410fbca8f75421d12d1419f27f81cd35d6), ROM_BIOS(4))
	ROM_SYSTEM_BIOS(4, "2col", "2nd rev. color")
	MON(5, "col_mon2.rom", 0xc000, CRC(8cebb1b5) SHA1(0c912a25220de8c5135e16c443e4796e6bb6f805))
	MON2_2(5) MON2_3(5)
ROM_END

ROM_START(specialm)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("pzu1-m.rom", 0xc000, 0x800, CRC(61e94485) SHA1(dbe212dcd377cb8cd16000516cd4b3b760ce779e))
	ROM_LOAD("pzu2-m.rom", 0xc800, 0x800, CRC(83d76815) SHA1(9d139eaa6ca6b241fa9fac94ede72abb56d83674))
	ROM_LOAD("pzu3-m.rom", 0xd000, 0x800, CRC(2121ad65) SHA1(b43811d058d818f8c1cee59b405b515f96958656))
	ROM_LOAD("pzu4-m.rom", 0xd800, 0x800, CRC(8bf8218e) SHA1(bd1174c384b04a40dfcaa35aa373c5070304f37b))
ROM_END

ROM_START(specialp)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("special6.rom", 0xc000, 0x1000, CRC(f0c5a0ac) SHA1(50b53bd7c05117930aa84653a9ea0fc0c6f0f496))
ROM_END

ROM_START(lik)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "1st", "1st rev.")
	ROMX_LOAD("lik.rom", 0xc000, 0x3000, CRC(705BB3A0) SHA1(f90b009ec9d3303bbda228714dd24de057e744b6), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "2nd", "2nd rev.")
	ROMX_LOAD("lik2.rom", 0xc000, 0x3000, CRC(71820E43) SHA1(a85b4fc33b1ea96a1b8fe0c791f1aab8e967bb44), ROM_BIOS(2))
ROM_END

ROM_START(specimx)
	ROM_REGION(0x20000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "FOS", "ROM FOS")
	ROMX_LOAD("specimx.rom", 0x10000, 0xb800, CRC(DB68F9B1) SHA1(c79888449f8a605267ec3e10dcc8e6e6f43b3a95), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "NC", "NC")
	ROMX_LOAD("ncrdy.rom", 0x10000, 0x10000, CRC(5D04C522) SHA1(d7daa7fe14cd8e0c6f87fd6453ec3e94ea2c259f), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "RAMFOS", "RAMFOS")
	ROMX_LOAD("ramfos.rom", 0x10000, 0x3000, CRC(83e19df4) SHA1(20e5e53eb45729a24c1c7c63e114dbd14e3c4184), ROM_BIOS(3))
ROM_END

ROM_START(erik)
	ROM_REGION(0x20000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("erik.bin", 0x10000, 0x10000, CRC(6F3208F4) SHA1(41f6e2763ef60d3c7214c98893e580d25346fa2d))
ROM_END
// clang-format on

#undef MON
#undef MON2_1
#undef MON2_2
#undef MON2_3

#define SPECIAL_DRIVER(name, parent, description, year, init, config, ports) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/special.cpp", parent, #name, description, year, "<unknown>", \
		                                config, INPUT_PORTS_NAME(ports), init, ROM_NAME(name), nullptr, 0 };

SPECIAL_DRIVER(special, "0", "Specialist", "1985", special_init, special_base, special)
SPECIAL_DRIVER(specialm, "special", "Specialist M", "1985", special_init, special_base, special)
SPECIAL_DRIVER(specialp, "special", "Specialist + hires graph", "1985", special_init, special_hires, specialp)
SPECIAL_DRIVER(lik, "special", "Lik", "1985", special_init, special_base, lik)
SPECIAL_DRIVER(specimx, "special", "Specialist MX", "1985", nullptr, specimx_machine_config, specimx)
SPECIAL_DRIVER(erik, "special", "Erik", "1994", erik_init, erik_machine_config, special)
