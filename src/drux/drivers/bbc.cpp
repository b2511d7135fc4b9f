// bbc.cpp - the BBC Micro model A, model B, model B+ (64K and 128K) and the
// BBC Master: address maps, input ports, machine configurations, ROM sets
// and the system records. The glue is machine/bbc.cpp, the video
// video/bbc.cpp.
#include "drux/drivers/bbc.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/csw_cas.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/i8271.h"
#include "drux/machine/upd7002.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/acia6850.h"
#include "emu/machine/mc146818.h"
#include "emu/machine/via6522.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/sn76496.h"
#include "emu/video.h"

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(bbca_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank1") AM_WRITE(bbc_memorya1_w)
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank3") AM_WRITE(bbc_memorya1_w)
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank4") AM_WRITENOP
	AM_RANGE(0xc000, 0xfbff) AM_READ_BANK("bank7") AM_WRITENOP
	AM_RANGE(0xfc00, 0xfdff) AM_NOP
	AM_RANGE(0xfe00, 0xfe07) AM_READWRITE(bbc_6845_r, bbc_6845_w)
	AM_RANGE(0xfe08, 0xfe08) AM_MIRROR(0x06) AM_DEVREADWRITE("acia6850", acia6850_stat_r, acia6850_ctrl_w)
	AM_RANGE(0xfe09, 0xfe09) AM_MIRROR(0x06) AM_DEVREADWRITE("acia6850", acia6850_data_r, acia6850_data_w)
	AM_RANGE(0xfe10, 0xfe17) AM_READWRITE(bbc_fe_r, bbc_SerialULA_w)
	AM_RANGE(0xfe18, 0xfe1f) AM_NOP
	AM_RANGE(0xfe20, 0xfe2f) AM_WRITE(bbc_videoULA_w)
	AM_RANGE(0xfe30, 0xfe3f) AM_READWRITE(bbc_fe_r, bbc_page_selecta_w)
	AM_RANGE(0xfe40, 0xfe4f) AM_MIRROR(0x10) AM_DEVREADWRITE("via6522_0", via_r, via_w)
	AM_RANGE(0xfe60, 0xfe9f) AM_NOP
	AM_RANGE(0xfea0, 0xfebf) AM_READ(bbc_fe_r) AM_WRITENOP
	AM_RANGE(0xfec0, 0xfedf) AM_NOP
	AM_RANGE(0xfee0, 0xfeff) AM_READ(bbc_fe_r) AM_WRITENOP
	AM_RANGE(0xff00, 0xffff) AM_ROM AM_REGION("user1", 0x13f00)
ADDRESS_MAP_END

static ADDRESS_MAP_START(bbcb_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank1") AM_WRITE(bbc_memorya1_w)
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank3") AM_WRITE(bbc_memoryb3_w)
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank4") AM_WRITE(bbc_memoryb4_w)
	AM_RANGE(0xc000, 0xfbff) AM_READ_BANK("bank7") AM_WRITENOP
	AM_RANGE(0xfc00, 0xfdff) AM_READWRITE(bbc_opus_read, bbc_opus_write)
	AM_RANGE(0xfe00, 0xfe07) AM_READWRITE(bbc_6845_r, bbc_6845_w)
	AM_RANGE(0xfe08, 0xfe08) AM_MIRROR(0x06) AM_DEVREADWRITE("acia6850", acia6850_stat_r, acia6850_ctrl_w)
	AM_RANGE(0xfe09, 0xfe09) AM_MIRROR(0x06) AM_DEVREADWRITE("acia6850", acia6850_data_r, acia6850_data_w)
	AM_RANGE(0xfe10, 0xfe17) AM_READWRITE(bbc_fe_r, bbc_SerialULA_w)
	AM_RANGE(0xfe18, 0xfe1f) AM_NOP
	AM_RANGE(0xfe20, 0xfe2f) AM_WRITE(bbc_videoULA_w)
	AM_RANGE(0xfe30, 0xfe3f) AM_READWRITE(bbc_fe_r, bbc_page_selectb_w)
	AM_RANGE(0xfe40, 0xfe4f) AM_MIRROR(0x10) AM_DEVREADWRITE("via6522_0", via_r, via_w)
	AM_RANGE(0xfe60, 0xfe6f) AM_MIRROR(0x10) AM_DEVREADWRITE("via6522_1", via_r, via_w)
	AM_RANGE(0xfe80, 0xfe9f) AM_READWRITE(bbc_disc_r, bbc_disc_w)
	AM_RANGE(0xfea0, 0xfebf) AM_READ(bbc_fe_r) AM_WRITENOP
	AM_RANGE(0xfec0, 0xfedf) AM_DEVREADWRITE("upd7002", uPD7002_r, uPD7002_w)
	AM_RANGE(0xfee0, 0xfeff) AM_READ(bbc_fe_r) AM_WRITENOP
	AM_RANGE(0xff00, 0xffff) AM_ROM AM_REGION("user1", 0x43f00)
ADDRESS_MAP_END

#define BBCBP_IO \
	AM_RANGE(0xfc00, 0xfdff) AM_NOP \
	AM_RANGE(0xfe00, 0xfe07) AM_READWRITE(bbc_6845_r, bbc_6845_w) \
	AM_RANGE(0xfe08, 0xfe08) AM_MIRROR(0x06) AM_DEVREADWRITE("acia6850", acia6850_stat_r, acia6850_ctrl_w) \
	AM_RANGE(0xfe09, 0xfe09) AM_MIRROR(0x06) AM_DEVREADWRITE("acia6850", acia6850_data_r, acia6850_data_w) \
	AM_RANGE(0xfe10, 0xfe17) AM_READWRITE(bbc_fe_r, bbc_SerialULA_w) \
	AM_RANGE(0xfe18, 0xfe1f) AM_NOP \
	AM_RANGE(0xfe20, 0xfe2f) AM_WRITE(bbc_videoULA_w) \
	AM_RANGE(0xfe30, 0xfe3f) AM_READWRITE(bbc_fe_r, bbc_page_selectbp_w) \
	AM_RANGE(0xfe40, 0xfe4f) AM_MIRROR(0x10) AM_DEVREADWRITE("via6522_0", via_r, via_w) \
	AM_RANGE(0xfe60, 0xfe6f) AM_MIRROR(0x10) AM_DEVREADWRITE("via6522_1", via_r, via_w) \
	AM_RANGE(0xfe80, 0xfe9f) AM_READWRITE(bbc_wd1770_read, bbc_wd1770_write) \
	AM_RANGE(0xfea0, 0xfebf) AM_READ(bbc_fe_r) AM_WRITENOP \
	AM_RANGE(0xfec0, 0xfedf) AM_DEVREADWRITE("upd7002", uPD7002_r, uPD7002_w) \
	AM_RANGE(0xfee0, 0xfeff) AM_READ(bbc_fe_r) AM_WRITENOP \
	AM_RANGE(0xff00, 0xffff) AM_ROM AM_REGION("user1", 0x43f00)

static ADDRESS_MAP_START(bbcbp_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x2fff) AM_READ_BANK("bank1") AM_WRITE(bbc_memorybp1_w)
	AM_RANGE(0x3000, 0x7fff) AM_READ_BANK("bank2") AM_WRITE(bbc_memorybp2_w)
	AM_RANGE(0x8000, 0xafff) AM_READ_BANK("bank4") AM_WRITE(bbc_memorybp4_w)
	AM_RANGE(0xb000, 0xbfff) AM_READ_BANK("bank6") AM_WRITENOP
	AM_RANGE(0xc000, 0xfbff) AM_READ_BANK("bank7") AM_WRITENOP
	BBCBP_IO
ADDRESS_MAP_END

static ADDRESS_MAP_START(bbcbp128_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x2fff) AM_READ_BANK("bank1") AM_WRITE(bbc_memorybp1_w)
	AM_RANGE(0x3000, 0x7fff) AM_READ_BANK("bank2") AM_WRITE(bbc_memorybp2_w)
	AM_RANGE(0x8000, 0xafff) AM_READ_BANK("bank4") AM_WRITE(bbc_memorybp4_128_w)
	AM_RANGE(0xb000, 0xbfff) AM_READ_BANK("bank6") AM_WRITE(bbc_memorybp6_128_w)
	AM_RANGE(0xc000, 0xfbff) AM_READ_BANK("bank7") AM_WRITENOP
	BBCBP_IO
ADDRESS_MAP_END

// FC00-FEFF reads the I/O page or, with ACCCON's TST bit, the OS ROM behind it.
static ADDRESS_MAP_START(bbcm_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x2fff) AM_READ_BANK("bank1") AM_WRITE(bbc_memorybm1_w)
	AM_RANGE(0x3000, 0x7fff) AM_READ_BANK("bank2") AM_WRITE(bbc_memorybm2_w)
	AM_RANGE(0x8000, 0x8fff) AM_READ_BANK("bank4") AM_WRITE(bbc_memorybm4_w)
	AM_RANGE(0x9000, 0xbfff) AM_READ_BANK("bank5") AM_WRITE(bbc_memorybm5_w)
	AM_RANGE(0xc000, 0xdfff) AM_READ_BANK("bank7") AM_WRITE(bbc_memorybm7_w)
	AM_RANGE(0xe000, 0xfbff) AM_ROM AM_REGION("user1", 0x42000)
	AM_RANGE(0xfc00, 0xfeff) AM_READWRITE(bbcm_r, bbcm_w)
	AM_RANGE(0xff00, 0xffff) AM_ROM AM_REGION("user1", 0x43f00)
ADDRESS_MAP_END
// clang-format on
#undef BBCBP_IO

/* ----- input ports ----- */

#define KEY(item)    PORT_CODE(KEYCODE(ITEM_ID_##item))
#define BBCKEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) KEY(item)
#define BBCLINK(name) \
	PORT_DIPNAME(0x01, 0x01, name) \
	PORT_DIPSETTING(0x00, DEF_STR(Off)) \
	PORT_DIPSETTING(0x01, DEF_STR(On))
#define BBCJOY(tag, type, player) \
	PORT_START(tag) \
	PORT_BIT(0xff, 0x80, type) PORT_MINMAX(0, 255) PORT_SENSITIVITY(100) PORT_KEYDELTA(10) PORT_PLAYER(player)

// clang-format off
INPUT_PORTS_START(bbca)
	PORT_START("COL0")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("SHIFT") KEY(LSHIFT) KEY(RSHIFT) PORT_CHAR(UCHAR_SHIFT_1)
	BBCKEY(0x02, "Q", Q) PORT_CHAR('Q')
	BBCKEY(0x04, "F0", 0_PAD)
	BBCKEY(0x08, "1 !", 1) PORT_CHAR('1') PORT_CHAR('!')
	BBCKEY(0x10, "CAPS LOCK", CAPSLOCK)
	BBCKEY(0x20, "SHIFT LOCK", LALT)
	BBCKEY(0x40, "TAB", TAB) PORT_CHAR('\t')
	BBCKEY(0x80, "ESCAPE", ESC) PORT_CHAR(27)

	PORT_START("COL1")
	BBCKEY(0x01, "CTRL", LCONTROL)
	BBCKEY(0x02, "3 #", 3) PORT_CHAR('3') PORT_CHAR('#')
	BBCKEY(0x04, "W", W) PORT_CHAR('W')
	BBCKEY(0x08, "2 \"", 2) PORT_CHAR('2') PORT_CHAR('"')
	BBCKEY(0x10, "A", A) PORT_CHAR('A')
	BBCKEY(0x20, "S", S) PORT_CHAR('S')
	BBCKEY(0x40, "Z", Z) PORT_CHAR('Z')
	BBCKEY(0x80, "F1", 1_PAD)

	PORT_START("COL2")
	BBCLINK("DIP 8 (Not Used)")
	BBCKEY(0x02, "4 $", 4) PORT_CHAR('4') PORT_CHAR('$')
	BBCKEY(0x04, "E", E) PORT_CHAR('E')
	BBCKEY(0x08, "D", D) PORT_CHAR('D')
	BBCKEY(0x10, "X", X) PORT_CHAR('X')
	BBCKEY(0x20, "C", C) PORT_CHAR('C')
	BBCKEY(0x40, "SPACE", SPACE) PORT_CHAR(' ')
	BBCKEY(0x80, "F2", 2_PAD)

	PORT_START("COL3")
	BBCLINK("DIP 7 (Not Used)")
	BBCKEY(0x02, "5 %", 5) PORT_CHAR('5') PORT_CHAR('%')
	BBCKEY(0x04, "T", T) PORT_CHAR('T')
	BBCKEY(0x08, "R", R) PORT_CHAR('R')
	BBCKEY(0x10, "F", F) PORT_CHAR('F')
	BBCKEY(0x20, "G", G) PORT_CHAR('G')
	BBCKEY(0x40, "V", V) PORT_CHAR('V')
	BBCKEY(0x80, "F3", 3_PAD)

	PORT_START("COL4")
	BBCLINK("DIP 6 (Disc Speed 1)")
	BBCKEY(0x02, "F4", 4_PAD)
	BBCKEY(0x04, "7 '", 7) PORT_CHAR('7') PORT_CHAR('\'')
	BBCKEY(0x08, "6 &", 6) PORT_CHAR('6') PORT_CHAR('&')
	BBCKEY(0x10, "Y", Y) PORT_CHAR('Y')
	BBCKEY(0x20, "H", H) PORT_CHAR('H')
	BBCKEY(0x40, "B", B) PORT_CHAR('B')
	BBCKEY(0x80, "F5", 5_PAD)

	PORT_START("COL5")
	BBCLINK("DIP 5 (Disc Speed 0)")
	BBCKEY(0x02, "8 (", 8) PORT_CHAR('8') PORT_CHAR('(')
	BBCKEY(0x04, "I", I) PORT_CHAR('I')
	BBCKEY(0x08, "U", U) PORT_CHAR('U')
	BBCKEY(0x10, "J", J) PORT_CHAR('J')
	BBCKEY(0x20, "N", N) PORT_CHAR('N')
	BBCKEY(0x40, "M", M) PORT_CHAR('M')
	BBCKEY(0x80, "F6", 6_PAD)

	PORT_START("COL6")
	BBCLINK("DIP 4 (Shift Break)")
	BBCKEY(0x02, "F7", 7_PAD)
	BBCKEY(0x04, "9 )", 9) PORT_CHAR('9') PORT_CHAR(')')
	BBCKEY(0x08, "O", O) PORT_CHAR('O')
	BBCKEY(0x10, "K", K) PORT_CHAR('K')
	BBCKEY(0x20, "L", L) PORT_CHAR('L')
	BBCKEY(0x40, ", <", COMMA) PORT_CHAR(',') PORT_CHAR('<')
	BBCKEY(0x80, "F8", 8_PAD)

	PORT_START("COL7")
	BBCLINK("DIP 3 (Mode bit 2)")
	BBCKEY(0x02, "- =", MINUS) PORT_CHAR('-') PORT_CHAR('=')
	BBCKEY(0x04, "0", 0) PORT_CHAR('0')
	BBCKEY(0x08, "P", P) PORT_CHAR('P')
	BBCKEY(0x10, "@", BACKSLASH2) PORT_CHAR('@')
	BBCKEY(0x20, "; +", COLON) PORT_CHAR(';') PORT_CHAR('+')
	BBCKEY(0x40, ". >", STOP) PORT_CHAR('.') PORT_CHAR('>')
	BBCKEY(0x80, "F9", 9_PAD)

	PORT_START("COL8")
	BBCLINK("DIP 2 (Mode bit 1)")
	BBCKEY(0x02, "^ ~", EQUALS) PORT_CHAR('^') PORT_CHAR('~')
	BBCKEY(0x04, "_ \xc2\xa3", TILDE) PORT_CHAR('_') PORT_CHAR(0xa3)
	BBCKEY(0x08, "[ {", OPENBRACE) PORT_CHAR('[') PORT_CHAR('{')
	BBCKEY(0x10, ": *", QUOTE) PORT_CHAR(':') PORT_CHAR('*')
	BBCKEY(0x20, "] }", CLOSEBRACE) PORT_CHAR(']') PORT_CHAR('}')
	BBCKEY(0x40, "/ ?", SLASH) PORT_CHAR('/') PORT_CHAR('?')
	BBCKEY(0x80, "\\ |", BACKSLASH) PORT_CHAR('\\') PORT_CHAR('|')

	PORT_START("COL9")
	BBCLINK("DIP 1 (Mode bit 0)")
	BBCKEY(0x02, "CURSOR LEFT", LEFT)
	BBCKEY(0x04, "CURSOR DOWN", DOWN)
	BBCKEY(0x08, "CURSOR UP", UP)
	BBCKEY(0x10, "RETURN", ENTER) PORT_CHAR(13)
	BBCKEY(0x20, "DELETE", BACKSPACE) PORT_CHAR(8)
	BBCKEY(0x40, "COPY", END)
	BBCKEY(0x80, "CURSOR RIGHT", RIGHT)

	PORT_START("COL10")
	PORT_START("COL11")
	PORT_START("COL12")
	PORT_START("COL13")
	PORT_START("COL14")
	PORT_START("COL15")

	PORT_START("IN0")
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x20, 0x20, BUTTON2) PORT_PLAYER(1)

	BBCJOY("JOY0", AD_STICK_X, 1)
	BBCJOY("JOY1", AD_STICK_Y, 1)
	BBCJOY("JOY2", AD_STICK_X, 2)
	BBCJOY("JOY3", AD_STICK_Y, 2)

	PORT_START("BBCCONFIG")
	PORT_CONFNAME(0x07, 0x00, "DFS SELECT")
	PORT_CONFSETTING(0x00, "Acorn DFS 0.90 (read only)")
	PORT_CONFSETTING(0x01, "Acorn DNFS 1.20 (read only)")
	PORT_CONFSETTING(0x02, "Watford DFS 1.44 (read only)")
	PORT_CONFSETTING(0x03, "Acorn DFS E00 (hack / read only)")
	PORT_CONFSETTING(0x04, "Acorn DDFS")
	PORT_CONFSETTING(0x05, "Watford DDFS (not working)")
	PORT_CONFSETTING(0x06, "Opus Challenger 512K (ram drive only)")
	PORT_CONFSETTING(0x07, "None")
	PORT_CONFNAME(0x18, 0x00, "Sideways RAM Type")
	PORT_CONFSETTING(0x00, "None")
	PORT_CONFSETTING(0x08, "Solidisk 128K (fe62)")
	PORT_CONFSETTING(0x10, "Acorn 64K (fe30)")
	PORT_CONFSETTING(0x18, "Acorn 128K (fe30)")
	PORT_CONFNAME(0x20, 0x20, "Main Ram Size")
	PORT_CONFSETTING(0x00, "16K")
	PORT_CONFSETTING(0x20, "32K")
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef BBCKEY
#undef BBCLINK
#undef BBCJOY

/* ----- machine configurations ----- */

static const cassette_config bbc_cassette_config =
{
	bbc_cassette_formats,
	nullptr,
	cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

// One constant description serves both "floppy0" and "floppy1", on the model B, on the B+ machines
// that inherit its configuration, and on the Master; model A adds no drives. A change here
// therefore reaches every one of those drives, and giving one drive a different geometry needs a
// second structure. The five null entries leave the drive's callback lines unconnected. The
// geometry is 5.25 inch, double sided, double density with 80 tracks a side, so a full disk has 2
// x 80 = 160 tracks. The initialiser is positional, so the entries must keep their order.
static const floppy_config bbc_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                             FLOPPY_STANDARD_5_25_DSDD80, floppy_options_default, 0 };

// Holds the picture and sound parts common to all the machines, but not MCONFIG_VIDEO_START, which
// differs by model and is given after the macro. It is expanded only in the model A and Master
// configurations; the B and B+ inherit it, and expanding it there again would add "screen" a
// second time. 50 Hz gives a 20 ms frame, and the blanking time is 128 millionths of a second.
// Visible bounds are inclusive, hence the - 1, so the whole bitmap shows. The sound route needs
// the "mono" speaker by that name. A // comment inside would swallow the continued lines after it.
#define BBC_SCREEN \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_REFRESH_RATE(50) \
	MCONFIG_SCREEN_VBLANK_TIME(128 * (ATTOSECONDS_PER_SECOND / 1000000)) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(BBC_SCREEN_WIDTH, BBC_SCREEN_HEIGHT) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, BBC_SCREEN_WIDTH - 1, 0, BBC_SCREEN_HEIGHT - 1) \
	MCONFIG_PALETTE_LENGTH(16) \
	MCONFIG_PALETTE_INIT(bbc_palette_init) \
	MCONFIG_VIDEO_UPDATE(bbc_video_update) \
	MCONFIG_SPEAKER_STANDARD_MONO("mono") \
	MCONFIG_SOUND_ADD("sn76489", SOUND_SN76489, 4000000) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

// Adds four optional cartridge slots, used by the model B, inherited by the B+ machines, and used
// again by the Master, which does not build on the B. Model A has none. Extension list, optional
// flag and loader apply to the slot added just before them, so each group of four lines must stay
// together. All the slots share bbc_cart_load and accept only "rom" files; the tag is the sole
// difference between the entries, so renaming one matters to any code that looks a slot up by tag.
// Being not mandatory, an empty slot does not stop the machine from starting.
#define BBC_CARTS \
	MCONFIG_CARTSLOT_ADD("cart1") \
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom") \
	MCONFIG_CARTSLOT_NOT_MANDATORY \
	MCONFIG_CARTSLOT_LOAD(bbc_cart_load) \
	MCONFIG_CARTSLOT_ADD("cart2") \
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom") \
	MCONFIG_CARTSLOT_NOT_MANDATORY \
	MCONFIG_CARTSLOT_LOAD(bbc_cart_load) \
	MCONFIG_CARTSLOT_ADD("cart3") \
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom") \
	MCONFIG_CARTSLOT_NOT_MANDATORY \
	MCONFIG_CARTSLOT_LOAD(bbc_cart_load) \
	MCONFIG_CARTSLOT_ADD("cart4") \
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom") \
	MCONFIG_CARTSLOT_NOT_MANDATORY \
	MCONFIG_CARTSLOT_LOAD(bbc_cart_load)

// Base of a chain: bbcb includes this, bbcbp includes bbcb, and bbcbp128 includes bbcbp, each
// replacing the memory map and, except the last, the start, reset and video hooks. A device added
// here thus reaches all of them, but not bbcm, which repeats its own list. The "upd7002" is one
// such case: bbca_mem has a no-op at 0xfec0-0xfedf, while bbcb_mem maps the converter there.
// Device tags must match those in the maps, and "screen" the one in BBC_SCREEN. Both intervals
// divide one constant by a rate, so 1000 key scans pass for every 60 quanta.
MCONFIG_START(bbca_machine_config)
	MCONFIG_DRIVER_DATA(bbc_state::alloc)

	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bbca_mem)
	MCONFIG_CPU_VBLANK_INT("screen", bbc_vblank_interrupt)
	MCONFIG_CPU_PERIODIC_INT(bbc_keyscan, 1000000000000000LL / 1000)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_RESET(bbca_machine_reset)

	BBC_SCREEN
	MCONFIG_VIDEO_START(bbca_video_start)

	MCONFIG_CASSETTE_ADD("cassette", bbc_cassette_config)
	MCONFIG_DEVICE_ADD("acia6850", ACIA6850, 0)
	MCONFIG_DEVICE_CONFIG(bbc_acia6850_interface)
	MCONFIG_DEVICE_ADD("upd7002", UPD7002, 0)
	MCONFIG_DEVICE_CONFIG(bbc_uPD7002)
	MCONFIG_DEVICE_ADD("via6522_0", VIA6522, 1000000)
	MCONFIG_DEVICE_CONFIG(bbc_system_via)
	MCONFIG_I8271_ADD("i8271", bbc_i8271_interface)
MCONFIG_END

MCONFIG_START(bbcb_machine_config)
	MCONFIG_INCLUDE(bbca_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bbcb_mem)
	MCONFIG_MACHINE_START(bbcb_machine_start)
	MCONFIG_MACHINE_RESET(bbcb_machine_reset)
	MCONFIG_VIDEO_START(bbcb_video_start)

	MCONFIG_DEVICE_ADD("via6522_1", VIA6522, 1000000)
	MCONFIG_DEVICE_CONFIG(bbc_user_via)
	MCONFIG_CENTRONICS_ADD_CONFIG("centronics", bbc_centronics_config)
	MCONFIG_WD17XX_ADD("wd177x", WD177X, bbc_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", bbc_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", bbc_floppy_config)
	BBC_CARTS
MCONFIG_END

MCONFIG_START(bbcbp_machine_config)
	MCONFIG_INCLUDE(bbcb_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bbcbp_mem)
	MCONFIG_MACHINE_START(bbcbp_machine_start)
	MCONFIG_MACHINE_RESET(bbcbp_machine_reset)
	MCONFIG_VIDEO_START(bbcbp_video_start)
MCONFIG_END

MCONFIG_START(bbcbp128_machine_config)
	MCONFIG_INCLUDE(bbcbp_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bbcbp128_mem)
MCONFIG_END

MCONFIG_START(bbcm_machine_config)
	MCONFIG_DRIVER_DATA(bbc_state::alloc)

	MCONFIG_CPU_ADD("maincpu", m65sc02_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bbcm_mem)
	MCONFIG_CPU_VBLANK_INT("screen", bbc_vblank_interrupt)
	MCONFIG_CPU_PERIODIC_INT(bbc_keyscan, 1000000000000000LL / 1000)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_START(bbcm_machine_start)
	MCONFIG_MACHINE_RESET(bbcm_machine_reset)
	MCONFIG_NVRAM_HANDLER(mc146818_nvram_handler)

	BBC_SCREEN
	MCONFIG_VIDEO_START(bbcm_video_start)

	MCONFIG_CENTRONICS_ADD_CONFIG("centronics", bbc_centronics_config)
	MCONFIG_CASSETTE_ADD("cassette", bbc_cassette_config)
	MCONFIG_DEVICE_ADD("acia6850", ACIA6850, 0)
	MCONFIG_DEVICE_CONFIG(bbc_acia6850_interface)
	MCONFIG_DEVICE_ADD("upd7002", UPD7002, 0)
	MCONFIG_DEVICE_CONFIG(bbc_uPD7002)
	MCONFIG_DEVICE_ADD("via6522_0", VIA6522, 1000000)
	MCONFIG_DEVICE_CONFIG(bbc_system_via)
	MCONFIG_DEVICE_ADD("via6522_1", VIA6522, 1000000)
	MCONFIG_DEVICE_CONFIG(bbc_user_via)
	MCONFIG_WD17XX_ADD("wd177x", WD177X, bbc_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", bbc_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", bbc_floppy_config)
	BBC_CARTS
MCONFIG_END

#undef BBC_SCREEN
#undef BBC_CARTS

/* ----- ROM sets ----- */

// No hash of these dumps is known here: every file is marked as having no
// known good dump, so that a file found under the name loads with a warning.
ROM_START(bbca)
	ROM_REGION(0x4000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x14000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD("basic2.rom", 0x0c000, 0x4000, NO_DUMP)
	ROM_LOAD("os12.rom", 0x10000, 0x4000, NO_DUMP)
ROM_END

ROM_START(bbcb)
	ROM_REGION(0x8000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x44000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD("basic2.rom", 0x00000, 0x4000, NO_DUMP)
	ROM_LOAD("os12.rom", 0x40000, 0x4000, NO_DUMP)
	// the filing systems of slot 1, one a configuration choice: the default's
	// (DFS 0.90) is needed, another one absent leaves the slot empty
	ROM_REGION(0x20000, "user2", ROMREGION_ERASEFF)
	ROM_LOAD("dfs09.rom", 0x00000, 0x2000, NO_DUMP)
	ROM_RELOAD(0x02000, 0x2000)
	ROM_LOAD_OPTIONAL("dnfs.rom", 0x04000, 0x4000, NO_DUMP)
	ROM_LOAD_OPTIONAL("dfs144.rom", 0x08000, 0x4000, NO_DUMP)
	ROM_LOAD_OPTIONAL("zdfs-0.90.rom", 0x0c000, 0x2000, NO_DUMP)
	ROM_LOAD_OPTIONAL("ddfs223.rom", 0x10000, 0x4000, NO_DUMP)
	ROM_LOAD_OPTIONAL("ddfs-1.53.rom", 0x14000, 0x4000, NO_DUMP)
	ROM_LOAD_OPTIONAL("ch103.rom", 0x18000, 0x4000, NO_DUMP)
	ROM_REGION(0x80000, "disks", ROMREGION_ERASEFF)
	// the Z80 second processor's BIOSes
	ROM_REGION(0x2000, "torch", ROMREGION_ERASEFF)
	ROM_LOAD_OPTIONAL("torchz80_094.bin", 0x0000, 0x2000, NO_DUMP)
	ROM_LOAD_OPTIONAL("torchz80_102.bin", 0x0000, 0x2000, NO_DUMP)
ROM_END

#define BBCBP_ROMS \
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF) \
	ROM_REGION(0x44000, "user1", ROMREGION_ERASEFF) \
	ROM_LOAD("bpos2.rom", 0x3c000, 0x4000, NO_DUMP) \
	ROM_CONTINUE(0x40000, 0x4000) \
	ROM_LOAD("ddfs223.rom", 0x38000, 0x4000, NO_DUMP)

ROM_START(bbcbp)
	BBCBP_ROMS
ROM_END

ROM_START(bbcbp128)
	BBCBP_ROMS
ROM_END

ROM_START(bbcm)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x44000, "user1", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "mos350", "Enhanced MOS 3.50")
	ROMX_LOAD("mos+3.50.rom", 0x20000, 0x20000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "mos320", "Original MOS 3.20")
	ROMX_LOAD("mos3.20.rom", 0x20000, 0x20000, NO_DUMP, ROM_BIOS(2))
	ROM_COPY("user1", 0x20000, 0x40000, 0x4000)
	ROM_FILL(0x20000, 0x4000, 0xff)
ROM_END

#undef BBCBP_ROMS

/* ----- system drivers ----- */

#define BBC_SOURCE "src/drux/drivers/bbc.cpp"
#define BBC_DRIVER(name, parent, year, description, config, init) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { BBC_SOURCE, parent, #name, description, year, "Acorn", config, \
	                                    INPUT_PORTS_NAME(bbca), init, ROM_NAME(name), nullptr, 0 };

BBC_DRIVER(bbca,     "0",    "1981", "BBC Micro Model A",       bbca_machine_config,     bbc_driver_init)
BBC_DRIVER(bbcb,     "bbca", "1981", "BBC Micro Model B",       bbcb_machine_config,     bbc_driver_init)
BBC_DRIVER(bbcbp,    "bbca", "1985", "BBC Micro Model B+ 64K",  bbcbp_machine_config,    bbc_driver_init)
BBC_DRIVER(bbcbp128, "bbca", "1985", "BBC Micro Model B+ 128k", bbcbp128_machine_config, bbc_driver_init)
BBC_DRIVER(bbcm,     "bbca", "1986", "BBC Master",              bbcm_machine_config,     bbcm_driver_init)
