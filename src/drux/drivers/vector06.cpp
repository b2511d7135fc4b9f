// vector06.cpp - the Vector-06C records (vector06, vec1200, pk6128c):
// configuration, maps, keyboard and ROM sets.
#include "drux/drivers/vector06.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine/i8255a.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/wave.h"
#include "emu/video.h"

namespace {

// Callbacks sit by position: reads of ports A, B and C, then writes of A, B and C. Port A has no
// reader and port C no writer, while port B has both. A byte written to port A is kept
// complemented in keyboard_mask, so 0xFE leaves 0x01, which picks one key row for the next port B
// read. The same byte also sets the vertical scroll, so a key scan and a scroll write share one
// latch. Registers decode in reverse: I/O 0x03 reaches port A, 0x02 port B, 0x01 port C and 0x00
// the control register.
const i8255a_interface vector06_ppi8255_interface = {
	DEVCB_NULL, DEVCB_HANDLER(vector06_keyboard_r), DEVCB_HANDLER(vector06_8255_portc_r),
	DEVCB_HANDLER(vector06_8255_porta_w), DEVCB_HANDLER(vector06_8255_portb_w), DEVCB_NULL
};

// The ROM disk is reached through ports instead of the memory map. Port A takes the low address
// byte, port C the high one, and a read of port B fetches the data, so both bytes must be set
// before the read. With the reversed decoding these are I/O 0x07, 0x05 and 0x06. VECTOR06_CART
// loads 0x8000 bytes at 0x18000 of a 0x20000 region, so address 0x1234 stands for region offset
// 0x19234, and 0x7FFF is the last address the image covers.
const i8255a_interface vector06_ppi8255_2_interface = {
	DEVCB_NULL, DEVCB_HANDLER(vector06_romdisk_r), DEVCB_NULL,
	DEVCB_HANDLER(vector06_romdisk_lsb_w), DEVCB_NULL, DEVCB_HANDLER(vector06_romdisk_msb_w)
};

// The disk controller asks the driver for its density line through the first callback. The two
// null callbacks leave its interrupt and data-request outputs unconnected, so a transfer has to be
// followed through the status register at I/O 0x1B. The strings are device tags in drive order and
// must match the two MCONFIG_FLOPPY_DRIVE_ADD entries, because a renamed drive would no longer be
// found. Drives 2 and 3 do not exist, hence the null tags.
const wd17xx_interface vector06_wd17xx_interface = { DEVCB_LINE(vector06_wd17xx_dden_r), DEVCB_NULL, DEVCB_NULL,
	                                                 { "floppy0", "floppy1", nullptr, nullptr } };

// The machine's own layout comes first, ahead of the common formats that the closing macro adds.
// Its string describes a raw image of 2 heads, 82 tracks, 5 sectors a track and 1024 bytes a
// sector, numbered from sector 1. One side of a track is 5 x 1024 = 5120 bytes, and a full image
// is 2 x 82 x 5120 = 839680 bytes. Changing any of these numbers changes the size of image that
// fits the entry.
const floppy_format vector06_floppy_formats[] = {
	{ "vector", "fdd", "Vector disk image", basicdsk_identify_default, basicdsk_construct_default,
	  "H[2]T[82]S[5]L[1024]F[1]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

// Both drives, floppy0 and floppy1, are built from this one record, so a change to the drive type
// or the format list affects the two alike. The five null callbacks mean that no drive signal is
// passed to driver code from here. The format table is held by address and therefore has to live
// as long as the machine, which its namespace scope ensures.
const floppy_config vector06_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                           FLOPPY_STANDARD_5_25_DSDD80, vector06_floppy_formats, 0 };

// The wave sound device gets this tag as its configuration and uses it to find the recorder whose
// signal it plays through the mono speaker at a gain of 0.25. The text must equal the tag given to
// MCONFIG_CASSETTE_ADD, so rename both together. It is a named array because the machine
// configuration keeps a pointer to it.
const char vector06_cassette_tag[] = "cassette";

} // namespace

// clang-format off
static ADDRESS_MAP_START(vector06_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank2")
	AM_RANGE(0x8000, 0xffff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank4")
ADDRESS_MAP_END

static ADDRESS_MAP_START(vector06_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x00, 0x03) AM_READWRITE(vector06_8255_1_r, vector06_8255_1_w)
	AM_RANGE(0x04, 0x07) AM_READWRITE(vector06_8255_2_r, vector06_8255_2_w)
	AM_RANGE(0x0c, 0x0c) AM_WRITE(vector06_color_set)
	AM_RANGE(0x18, 0x18) AM_DEVREADWRITE("wd1793", wd17xx_data_r, wd17xx_data_w)
	AM_RANGE(0x19, 0x19) AM_DEVREADWRITE("wd1793", wd17xx_sector_r, wd17xx_sector_w)
	AM_RANGE(0x1a, 0x1a) AM_DEVREADWRITE("wd1793", wd17xx_track_r, wd17xx_track_w)
	AM_RANGE(0x1b, 0x1b) AM_DEVREADWRITE("wd1793", wd17xx_status_r, wd17xx_command_w)
	AM_RANGE(0x1c, 0x1c) AM_WRITE(vector06_disc_w)
ADDRESS_MAP_END
// clang-format on

#define KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(vector06)
	PORT_START("LINE0")
	KEY(0x01, "Tab", TAB) KEY(0x02, "Del", DEL) KEY(0x04, "Enter", ENTER) KEY(0x08, "BkSp", BACKSPACE)
	KEY(0x10, "Left", LEFT) KEY(0x20, "Up", UP) KEY(0x40, "Right", RIGHT) KEY(0x80, "Down", DOWN)
	PORT_START("LINE1")
	KEY(0x01, "Home", HOME) KEY(0x02, "PgUp", PGUP) KEY(0x04, "Esc", ESC) KEY(0x08, "F1", F1)
	KEY(0x10, "F2", F2) KEY(0x20, "F3", F3) KEY(0x40, "F4", F4) KEY(0x80, "F5", F5)
	PORT_START("LINE2")
	KEY(0x01, "0", 0) KEY(0x02, "1", 1) KEY(0x04, "2", 2) KEY(0x08, "3", 3)
	KEY(0x10, "4", 4) KEY(0x20, "5", 5) KEY(0x40, "6", 6) KEY(0x80, "7", 7)
	PORT_START("LINE3")
	KEY(0x01, "8", 8) KEY(0x02, "9", 9) KEY(0x04, "'", INSERT) KEY(0x08, ";", COLON)
	KEY(0x10, ",", COMMA) KEY(0x20, "=", EQUALS) KEY(0x40, ".", STOP) KEY(0x80, "/", SLASH)
	PORT_START("LINE4")
	KEY(0x01, "@", QUOTE) KEY(0x02, "A", A) KEY(0x04, "B", B) KEY(0x08, "C", C)
	KEY(0x10, "D", D) KEY(0x20, "E", E) KEY(0x40, "F", F) KEY(0x80, "G", G)
	PORT_START("LINE5")
	KEY(0x01, "H", H) KEY(0x02, "I", I) KEY(0x04, "J", J) KEY(0x08, "K", K)
	KEY(0x10, "L", L) KEY(0x20, "M", M) KEY(0x40, "N", N) KEY(0x80, "O", O)
	PORT_START("LINE6")
	KEY(0x01, "P", P) KEY(0x02, "Q", Q) KEY(0x04, "R", R) KEY(0x08, "S", S)
	KEY(0x10, "T", T) KEY(0x20, "U", U) KEY(0x40, "V", V) KEY(0x80, "W", W)
	PORT_START("LINE7")
	KEY(0x01, "X", X) KEY(0x02, "Y", Y) KEY(0x04, "Z", Z) KEY(0x08, "[", OPENBRACE)
	KEY(0x10, "\\", BACKSLASH) KEY(0x20, "]", CLOSEBRACE) KEY(0x40, "~", TILDE) KEY(0x80, "Space", SPACE)
	PORT_START("LINE8")
	PORT_BIT(0x1f, 0x00, UNUSED)
	KEY(0x20, "Shift", LSHIFT) KEY(0x40, "Ctrl", LCONTROL) KEY(0x80, "Rus/Lat", LALT)
	PORT_START("RESET")
	PORT_BIT(0x01, 0x00, KEYBOARD) PORT_NAME("Reset") PORT_CODE(KEYCODE(ITEM_ID_F11))
	PORT_BIT(0x02, 0x00, KEYBOARD) PORT_NAME("Reset 2") PORT_CODE(KEYCODE(ITEM_ID_F12))
	PORT_BIT(0xfc, 0x00, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef KEY

MCONFIG_START(vector06_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 3000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vector06_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, vector06_io)
	MCONFIG_CPU_VBLANK_INT("screen", vector06_interrupt)
	MCONFIG_MACHINE_START(vector06_machine_start)
	MCONFIG_MACHINE_RESET(vector06_machine_reset)

	MCONFIG_DEVICE_ADD("ppi8255", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(vector06_ppi8255_interface)
	MCONFIG_DEVICE_ADD("ppi8255_2", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(vector06_ppi8255_2_interface)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(320, 320)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 319)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(vector06_palette_init)
	MCONFIG_VIDEO_START(vector06_video_start)
	MCONFIG_VIDEO_UPDATE(vector06_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(vector06_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_CASSETTE_ADD("cassette", stopped_cassette_config)
	MCONFIG_WD17XX_ADD("wd1793", WD1793, vector06_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", vector06_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", vector06_floppy_config)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("emr")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(vector06_cart_load)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_DEFAULT_VALUE(0x00)
MCONFIG_END

#define VECTOR06_CART ROM_CART_LOAD("cart", 0x18000, 0x8000, ROM_OPTIONAL | ROM_FILL_FF)

// clang-format off
ROM_START(vector06)
	ROM_REGION(0x20000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "unboot32k", "Universal Boot 32K")
	ROMX_LOAD("unboot32k.rt", 0x10000, 0x8000, CRC(28c9b5cd), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "unboot2k", "Universal Boot 2K")
	ROMX_LOAD("unboot2k.rt", 0x10000, 0x800, CRC(4c80dc31), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "coman", "Boot Coman")
	ROMX_LOAD("coman.rt", 0x10000, 0x800, CRC(f8c4a85a), ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "bootbyte", "Boot Byte")
	ROMX_LOAD("bootbyte.rt", 0x10000, 0x800, CRC(3b42fd9d), ROM_BIOS(4))
	ROM_SYSTEM_BIOS(4, "bootos", "Boot OS")
	ROMX_LOAD("bootos.rt", 0x10000, 0x200, CRC(46bef038), ROM_BIOS(5))
	ROM_SYSTEM_BIOS(5, "boot512", "Boot 512")
	ROMX_LOAD("boot512.rt", 0x10000, 0x200, CRC(a0b1c6b2), ROM_BIOS(6))
	VECTOR06_CART
ROM_END

ROM_START(vec1200)
	ROM_REGION(0x20000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("vec1200.bin", 0x10000, 0x2000, CRC(37349224))
	VECTOR06_CART
	ROM_REGION(0x200, "palette", ROMREGION_ERASEFF)
	ROM_LOAD("palette.bin", 0x0000, 0x0200, CRC(74b7376b))
ROM_END

ROM_START(pk6128c)
	ROM_REGION(0x20000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("6128.bin", 0x10000, 0x4000, CRC(d4f68433))
	VECTOR06_CART
ROM_END
// clang-format on

#define VECTOR06_DRIVER(name, parent, description) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/vector06.cpp", parent, #name, description, "1987", \
		                                "<unknown>", vector06_machine_config, INPUT_PORTS_NAME(vector06), nullptr, \
		                                ROM_NAME(name), nullptr, GAME_NOT_WORKING };

VECTOR06_DRIVER(vector06, "0", "Vector 06c")
VECTOR06_DRIVER(vec1200, "vector06", "Vector 1200")
VECTOR06_DRIVER(pk6128c, "vector06", "PK-6128c")
