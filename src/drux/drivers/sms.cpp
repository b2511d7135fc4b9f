// sms.cpp - the Master System family and the Game Gear: the SG-1000 Mark
// III, the Master System I and II (NTSC and PAL), the Japanese Master
// System with its FM unit, the Korean Gam*Boy II, the store display unit
// (a second Z80 choosing among sixteen cartridges) and the two Game Gears.
//
// A Z80 at 3.58 MHz (3.55 on PAL), the video chip of smsvdp.h, the PSG
// inside it and, on the FM models, a YM2413. The memory and I/O sides are
// in machine/sms.cpp. Every Master System starts in its BIOS when the
// image's first byte is non-zero, and in the cartridge otherwise.
#include "drux/machine/sms.h"

#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/softlist.h"
#include "drux/video/smsvdp.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/2413intf.h"
#include "emu/sound/sn76496.h"
#include "emu/video.h"

// Builds the consoles from shared address maps, input ports, machine configurations, ROM sets and
// init functions, which SMS_DRIVER joins into one record per system. Configurations grow by
// inclusion: sms_ntsc_base is the root, the PAL and first-generation ones alter it, and smsj and
// sg1000m3 build further, while the Game Gear's stands alone. Each init function fills an
// sms_machine_type and passes it to sms_machine_init, which is how shared handlers learn the
// model's traits. The maps reach chips by tag, so "sms_vdp", "smsiii" and "gamegear" must match
// the configurations.
#define MASTER_CLOCK_NTSC 3579545
// Used for the PAL machines' Z80 and PSG as well as their frame period, so the three stay in step;
// change it here and not in one configuration.
#define MASTER_CLOCK_PAL 3546893

// Frame periods: 342 pixels at 1.5 times the CPU clock, 262 or 313 lines.
#define SMS_NTSC_PERIOD ((long long)(1e18 * 342.0 * 262.0 * 2.0 / (3.0 * MASTER_CLOCK_NTSC)))
// In attoseconds. Three pixels pass in two CPU clocks, so a line of 342 pixels takes 228 clocks. A
// PAL frame is 313 * 228 = 71364 clocks, about 20.12 ms or 49.7 Hz; an NTSC frame is 262 * 228 =
// 59736 clocks, about 16.69 ms or 59.9 Hz. The arithmetic is in floating point and is cut to an
// integer at the end.
#define SMS_PAL_PERIOD ((long long)(1e18 * 342.0 * 313.0 * 2.0 / (3.0 * MASTER_CLOCK_PAL)))

/* ----- layout ----- */

// The first-generation machines: the main screen and the SegaScope's two
// LCDs (screens 0, 1 and 2).
static const char sms1_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<view name=\"Main Screen Standard (4:3)\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"4\" bottom=\"3\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"SegaScope Left LCD Standard (4:3)\">\n"
	"\t\t<screen index=\"1\"><bounds left=\"0\" top=\"0\" right=\"4\" bottom=\"3\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"SegaScope Right LCD Standard (4:3)\">\n"
	"\t\t<screen index=\"2\"><bounds left=\"0\" top=\"0\" right=\"4\" bottom=\"3\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"Main Screen Pixel Aspect (~scr0nativexaspect~:~scr0nativeyaspect~)\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"~scr0width~\" bottom=\"~scr0height~\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"SegaScope Left LCD Pixel Aspect (~scr1nativexaspect~:~scr1nativeyaspect~)\">\n"
	"\t\t<screen index=\"1\"><bounds left=\"0\" top=\"0\" right=\"~scr1width~\" bottom=\"~scr1height~\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"SegaScope Right LCD Pixel Aspect (~scr2nativexaspect~:~scr2nativeyaspect~)\">\n"
	"\t\t<screen index=\"2\"><bounds left=\"0\" top=\"0\" right=\"~scr2width~\" bottom=\"~scr2height~\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"Main Screen\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"4\" bottom=\"3\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"SegaScope 3-D Glasses\">\n"
	"\t\t<screen index=\"1\"><bounds left=\"0\" top=\"0\" right=\"4\" bottom=\"3\" /></screen>\n"
	"\t\t<screen index=\"2\"><bounds left=\"4.03\" top=\"0\" right=\"8.03\" bottom=\"3\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"SegaScope 3-D Glasses (Gapless)\">\n"
	"\t\t<screen index=\"1\"><bounds left=\"0\" top=\"0\" right=\"4\" bottom=\"3\" /></screen>\n"
	"\t\t<screen index=\"2\"><bounds left=\"4\" top=\"0\" right=\"8\" bottom=\"3\" /></screen>\n"
	"\t</view>\n"
	"</voxalayout>\n";

/* ----- address maps ----- */

// clang-format off
// Earlier entries win where ranges overlap.
static ADDRESS_MAP_START(sms_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0xfffc, 0xffff) AM_READWRITE(sms_mapper_r, sms_mapper_w)
	AM_RANGE(0x0000, 0x03ff) AM_READ_BANK("bank1")
	AM_RANGE(0x0400, 0x3fff) AM_READ_BANK("bank2")
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank3")
	AM_RANGE(0x8000, 0x9fff) AM_READ_BANK("bank4") AM_WRITE(sms_cartram_w)
	AM_RANGE(0xa000, 0xbfff) AM_READ_BANK("bank5") AM_WRITE(sms_cartram2_w)
	AM_RANGE(0xc000, 0xdfff) AM_MIRROR(0x2000) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(sms1_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0xfff8, 0xfffb) AM_READWRITE(sms_sscope_r, sms_sscope_w)
	AM_INCLUDE(sms_map)
ADDRESS_MAP_END

static ADDRESS_MAP_START(sms_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xf0, 0xf0) AM_READWRITE(sms_input_port_0_r, sms_ym2413_register_port_0_w)
	AM_RANGE(0xf1, 0xf1) AM_READWRITE(sms_input_port_1_r, sms_ym2413_data_port_0_w)
	AM_RANGE(0xf2, 0xf2) AM_READWRITE(sms_fm_detect_r, sms_fm_detect_w)
	AM_RANGE(0x00, 0x00) AM_MIRROR(0x3e) AM_WRITE(sms_bios_w)
	AM_RANGE(0x01, 0x01) AM_MIRROR(0x3e) AM_WRITE(sms_io_control_w)
	AM_RANGE(0x40, 0x7f) AM_READ(sms_count_r) AM_DEVWRITE("smsiii", sn76496_w)
	AM_RANGE(0x80, 0x80) AM_MIRROR(0x3e) AM_DEVREADWRITE("sms_vdp", sms_vdp_data_r, sms_vdp_data_w)
	AM_RANGE(0x81, 0x81) AM_MIRROR(0x3e) AM_DEVREADWRITE("sms_vdp", sms_vdp_ctrl_r, sms_vdp_ctrl_w)
	AM_RANGE(0xc0, 0xc0) AM_MIRROR(0x3e) AM_READ(sms_input_port_0_r)
	AM_RANGE(0xc1, 0xc1) AM_MIRROR(0x3e) AM_READ(sms_input_port_1_r)
ADDRESS_MAP_END

static ADDRESS_MAP_START(gg_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x00, 0x00) AM_READ(gg_input_port_2_r)
	AM_RANGE(0x01, 0x05) AM_READWRITE(gg_sio_r, gg_sio_w)
	AM_RANGE(0x06, 0x06) AM_DEVWRITE("gamegear", sn76496_stereo_w)
	AM_RANGE(0x07, 0x07) AM_WRITE(sms_io_control_w)
	AM_RANGE(0x08, 0x08) AM_MIRROR(0x06) AM_WRITE(sms_bios_w)
	AM_RANGE(0x09, 0x09) AM_MIRROR(0x06) AM_WRITE(sms_io_control_w)
	AM_RANGE(0x10, 0x10) AM_MIRROR(0x0e) AM_WRITE(sms_bios_w)
	AM_RANGE(0x11, 0x11) AM_MIRROR(0x0e) AM_WRITE(sms_io_control_w)
	AM_RANGE(0x20, 0x20) AM_MIRROR(0x1e) AM_WRITE(sms_bios_w)
	AM_RANGE(0x21, 0x21) AM_MIRROR(0x1e) AM_WRITE(sms_io_control_w)
	AM_RANGE(0x40, 0x7f) AM_READ(sms_count_r) AM_DEVWRITE("gamegear", sn76496_w)
	AM_RANGE(0x80, 0x80) AM_MIRROR(0x3e) AM_DEVREADWRITE("sms_vdp", sms_vdp_data_r, sms_vdp_data_w)
	AM_RANGE(0x81, 0x81) AM_MIRROR(0x3e) AM_DEVREADWRITE("sms_vdp", sms_vdp_ctrl_r, sms_vdp_ctrl_w)
	AM_RANGE(0xc0, 0xc0) AM_READ_PORT("PORT_DC")
	AM_RANGE(0xc1, 0xc1) AM_READ_PORT("PORT_DD")
	AM_RANGE(0xdc, 0xdc) AM_READ_PORT("PORT_DC")
	AM_RANGE(0xdd, 0xdd) AM_READ_PORT("PORT_DD")
ADDRESS_MAP_END

static ADDRESS_MAP_START(sms_store_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0x47ff) AM_RAM
	AM_RANGE(0x6000, 0x7fff) AM_READ_BANK("bank10")
	AM_RANGE(0x8000, 0x8000) AM_READWRITE(sms_store_control_r, sms_store_control_w)
	AM_RANGE(0xc000, 0xc000) AM_READWRITE(sms_store_cart_select_r, sms_store_cart_select_w)
	AM_RANGE(0xd800, 0xd800) AM_READ(sms_store_select1)
	AM_RANGE(0xdc00, 0xdc00) AM_READ(sms_store_select2)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(sms)
	PORT_START("PORT_DC")
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(1) PORT_CATEGORY(10)
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(1) PORT_CATEGORY(10)
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(1) PORT_CATEGORY(10)
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(1) PORT_CATEGORY(10)
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_PLAYER(1) PORT_CATEGORY(10)
	PORT_BIT(0x20, 0x20, BUTTON2) PORT_PLAYER(1) PORT_CATEGORY(10)
	PORT_BIT(0x40, 0x40, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(2) PORT_CATEGORY(20)
	PORT_BIT(0x80, 0x80, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(2) PORT_CATEGORY(20)

	PORT_START("PORT_DD")
	PORT_BIT(0x01, 0x01, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(2) PORT_CATEGORY(20)
	PORT_BIT(0x02, 0x02, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(2) PORT_CATEGORY(20)
	PORT_BIT(0x04, 0x04, BUTTON1) PORT_PLAYER(2) PORT_CATEGORY(20)
	PORT_BIT(0x08, 0x08, BUTTON2) PORT_PLAYER(2) PORT_CATEGORY(20)
	PORT_BIT(0xf0, 0xf0, UNUSED)

	PORT_START("PAUSE")
	PORT_BIT(0x7f, 0x7f, UNUSED)
	PORT_BIT(0x80, 0x80, START) PORT_NAME(DEF_STR(Pause))

	PORT_START("LPHASER0")
	PORT_BIT(0xff, 0x80, LIGHTGUN_X) PORT_CROSSHAIR(X, 1.0, 0.0, 0) PORT_SENSITIVITY(50) PORT_KEYDELTA(15) PORT_PLAYER(1) PORT_CATEGORY(11)
	PORT_START("LPHASER1")
	PORT_BIT(0xff, 0x80, LIGHTGUN_Y) PORT_CROSSHAIR(Y, 1.0, 0.0, 0) PORT_SENSITIVITY(50) PORT_KEYDELTA(15) PORT_PLAYER(1) PORT_CATEGORY(11)
	PORT_START("LPHASER2")
	PORT_BIT(0xff, 0x80, LIGHTGUN_X) PORT_CROSSHAIR(X, 1.0, 0.0, 0) PORT_SENSITIVITY(50) PORT_KEYDELTA(15) PORT_PLAYER(2) PORT_CATEGORY(21)
	PORT_START("LPHASER3")
	PORT_BIT(0xff, 0x80, LIGHTGUN_Y) PORT_CROSSHAIR(Y, 1.0, 0.0, 0) PORT_SENSITIVITY(50) PORT_KEYDELTA(15) PORT_PLAYER(2) PORT_CATEGORY(21)

	PORT_START("PADDLE0")
	PORT_BIT(0xff, 0x80, PADDLE) PORT_MINMAX(0, 255) PORT_SENSITIVITY(40) PORT_KEYDELTA(20) PORT_PLAYER(1) PORT_CATEGORY(12)
	PORT_START("PADDLE1")
	PORT_BIT(0xff, 0x80, PADDLE) PORT_MINMAX(0, 255) PORT_SENSITIVITY(40) PORT_KEYDELTA(20) PORT_PLAYER(2) PORT_CATEGORY(22)

	PORT_START("SPORT0")
	PORT_BIT(0xff, 0x00, TRACKBALL_X) PORT_SENSITIVITY(40) PORT_KEYDELTA(10) PORT_RESET PORT_PLAYER(1) PORT_CATEGORY(13)
	PORT_START("SPORT1")
	PORT_BIT(0xff, 0x00, TRACKBALL_Y) PORT_SENSITIVITY(40) PORT_KEYDELTA(10) PORT_RESET PORT_PLAYER(1) PORT_CATEGORY(13)
	PORT_START("SPORT2")
	PORT_BIT(0xff, 0x00, TRACKBALL_X) PORT_SENSITIVITY(40) PORT_KEYDELTA(10) PORT_RESET PORT_PLAYER(2) PORT_CATEGORY(23)
	PORT_START("SPORT3")
	PORT_BIT(0xff, 0x00, TRACKBALL_Y) PORT_SENSITIVITY(40) PORT_KEYDELTA(10) PORT_RESET PORT_PLAYER(2) PORT_CATEGORY(23)

	PORT_START("CTRLIPT")
	PORT_BIT(0x01, 0x01, BUTTON1) PORT_NAME("Light Phaser Trigger") PORT_PLAYER(1) PORT_CATEGORY(11)
	PORT_BIT(0x02, 0x02, BUTTON1) PORT_NAME("Paddle Button") PORT_PLAYER(1) PORT_CATEGORY(12)
	PORT_BIT(0x04, 0x04, BUTTON1) PORT_NAME("Sports Pad Button 1") PORT_PLAYER(1) PORT_CATEGORY(13)
	PORT_BIT(0x08, 0x08, BUTTON2) PORT_NAME("Sports Pad Button 2") PORT_PLAYER(1) PORT_CATEGORY(13)
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_NAME("Light Phaser Trigger") PORT_PLAYER(2) PORT_CATEGORY(21)
	PORT_BIT(0x20, 0x20, BUTTON1) PORT_NAME("Paddle Button") PORT_PLAYER(2) PORT_CATEGORY(22)
	PORT_BIT(0x40, 0x40, BUTTON1) PORT_NAME("Sports Pad Button 1") PORT_PLAYER(2) PORT_CATEGORY(23)
	PORT_BIT(0x80, 0x80, BUTTON2) PORT_NAME("Sports Pad Button 2") PORT_PLAYER(2) PORT_CATEGORY(23)

	PORT_START("CTRLSEL")
	PORT_CATEGORY_CLASS(0x0f, 0x00, "Player 1 Controller")
	PORT_CATEGORY_ITEM(0x00, "Joystick", 10)
	PORT_CATEGORY_ITEM(0x01, "Light Phaser", 11)
	PORT_CATEGORY_ITEM(0x02, "Sega Paddle Control", 12)
	PORT_CATEGORY_ITEM(0x03, "Sega Sports Pad", 13)
	PORT_CATEGORY_CLASS(0xf0, 0x00, "Player 2 Controller")
	PORT_CATEGORY_ITEM(0x00, "Joystick", 20)
	PORT_CATEGORY_ITEM(0x10, "Light Phaser", 21)
	PORT_CATEGORY_ITEM(0x20, "Sega Paddle Control", 22)
	PORT_CATEGORY_ITEM(0x30, "Sega Sports Pad", 23)

	PORT_START("RFU")
	PORT_CONFNAME(0x03, 0x00, "Rapid Fire Unit - Player 1")
	PORT_CONFSETTING(0x00, "Off")
	PORT_CONFSETTING(0x01, "Button A")
	PORT_CONFSETTING(0x02, "Button B")
	PORT_CONFSETTING(0x03, "Button A + B")
	PORT_CONFNAME(0x0c, 0x00, "Rapid Fire Unit - Player 2")
	PORT_CONFSETTING(0x00, "Off")
	PORT_CONFSETTING(0x04, "Button A")
	PORT_CONFSETTING(0x08, "Button B")
	PORT_CONFSETTING(0x0c, "Button A + B")
INPUT_PORTS_END

INPUT_PORTS_START(sms1)
	PORT_INCLUDE(sms)

	PORT_START("RESET")
	PORT_BIT(0x01, 0x01, OTHER) PORT_NAME("Reset Button")
	PORT_BIT(0xfe, 0xfe, UNUSED)

	PORT_START("SEGASCOPE")
	PORT_CONFNAME(0x01, 0x00, "SegaScope (3-D Glasses)")
	PORT_CONFSETTING(0x00, "Off")
	PORT_CONFSETTING(0x01, "On")
INPUT_PORTS_END

// The drawing tablet's fields exist only while the tablet is chosen.
INPUT_PORTS_START(smsj)
	PORT_INCLUDE(sms1)

	PORT_START("TVDRAW")
	PORT_CATEGORY_CLASS(0x01, 0x00, "Terebi Oekaki Graphics Tablet")
	PORT_CATEGORY_ITEM(0x00, "Off", 0)
	PORT_CATEGORY_ITEM(0x01, "On", 30)

	PORT_START("TVDRAW_X")
	PORT_BIT(0xff, 0x80, LIGHTGUN_X) PORT_NAME("Tablet - X Axis") PORT_CROSSHAIR(X, 1.0, 0.0, 0) PORT_MINMAX(0, 255) PORT_SENSITIVITY(50) PORT_KEYDELTA(10) PORT_PLAYER(1) PORT_CATEGORY(30)
	PORT_START("TVDRAW_Y")
	PORT_BIT(0xff, 0x60, LIGHTGUN_Y) PORT_NAME("Tablet - Y Axis") PORT_CROSSHAIR(Y, 1.0, 0.0, 0) PORT_MINMAX(0, 0xbf) PORT_SENSITIVITY(50) PORT_KEYDELTA(10) PORT_PLAYER(1) PORT_CATEGORY(30)
	PORT_START("TVDRAW_PEN")
	PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME("Tablet - Pen") PORT_CATEGORY(30)
	PORT_BIT(0xfe, 0x00, UNUSED)
INPUT_PORTS_END

INPUT_PORTS_START(gamegear)
	PORT_START("PORT_DC")
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_8WAY
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_8WAY
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_8WAY
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_8WAY
	PORT_BIT(0x10, 0x10, BUTTON1)
	PORT_BIT(0x20, 0x20, BUTTON2)
	PORT_BIT(0xc0, 0xc0, UNUSED)

	PORT_START("PORT_DD")
	PORT_BIT(0xff, 0xff, UNUSED)

	PORT_START("START")
	PORT_BIT(0x7f, 0x7f, UNUSED)
	PORT_BIT(0x80, 0x80, START) PORT_NAME("Start")
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

static const smsvdp_interface sms_vdp_sms2 = { MODEL_SMS2, sms_int_callback, sms_pause_callback };
// For the first-generation machines and the store display. Their configurations inherit a
// "sms_vdp" of the MODEL_SMS2 kind, so SMS1_PARTS and sms_sdisp remove that device before adding
// it again with this record. The tag must stay the same, because sms_io reaches the chip by it.
static const smsvdp_interface sms_vdp_sms1 = { MODEL_SMS1, sms_int_callback, sms_pause_callback };
// Only the model differs between the three records. The interrupt and pause callbacks are common,
// so a change to either reaches every machine here, the Game Gear included. The gamegear
// configuration does not include sms_ntsc_base, so it can add its chip directly with nothing to
// remove.
static const smsvdp_interface sms_vdp_gg = { MODEL_GG, sms_int_callback, sms_pause_callback };

#define SMS_SCREEN(tag, type, period, height, miny, maxy) \
	MCONFIG_SCREEN_ADD(tag, type)                         \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)            \
	MCONFIG_SCREEN_REFRESH_PERIOD(period)                 \
	MCONFIG_SCREEN_VBLANK_TIME(0)                         \
	MCONFIG_SCREEN_SIZE(342, height)                      \
	MCONFIG_SCREEN_VISIBLE_AREA(36, 303, miny, maxy)

// clang-format off
MCONFIG_START(sms_ntsc_base)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, MASTER_CLOCK_NTSC)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sms_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sms_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60000)

	MCONFIG_MACHINE_START(sms_machine_start)
	MCONFIG_MACHINE_RESET(sms_machine_reset)

	SMS_SCREEN("screen", RASTER, SMS_NTSC_PERIOD, 262, 27, 250)
	MCONFIG_PALETTE_LENGTH(80)
	MCONFIG_PALETTE_INIT(sms_palette_init)
	MCONFIG_VIDEO_UPDATE(sms_video_update)

	MCONFIG_SMSVDP_ADD("sms_vdp", sms_vdp_sms2)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("smsiii", SOUND_SMSIII, MASTER_CLOCK_NTSC)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)

	MCONFIG_CARTSLOT_ADD("cart1")
	MCONFIG_CARTSLOT_EXTENSION_LIST("sms,bin")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("sms_cart")
	MCONFIG_CARTSLOT_LOAD(sms_cartridge_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "sms")
MCONFIG_END

MCONFIG_START(sms_pal_base)
	MCONFIG_INCLUDE(sms_ntsc_base)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(MASTER_CLOCK_PAL)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(SMS_PAL_PERIOD)
	MCONFIG_SCREEN_SIZE(342, 313)
	MCONFIG_SCREEN_VISIBLE_AREA(36, 303, 46, 285)
	MCONFIG_DEVICE_MODIFY("smsiii")
	MCONFIG_DEVICE_CLOCK(MASTER_CLOCK_PAL)
MCONFIG_END

#define SMS1_PARTS(period, height, miny, maxy)                        \
	MCONFIG_DEVICE_MODIFY("maincpu")                                  \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sms1_map)               \
	SMS_SCREEN("left_lcd", LCD, period, height, miny, maxy)           \
	SMS_SCREEN("right_lcd", LCD, period, height, miny, maxy)          \
	MCONFIG_VIDEO_UPDATE(sms_sscope_video_update)                     \
	MCONFIG_DEFAULT_LAYOUT(sms1_layout)                               \
	MCONFIG_DEVICE_REMOVE("sms_vdp")                                  \
	MCONFIG_SMSVDP_ADD("sms_vdp", sms_vdp_sms1)

MCONFIG_START(sms1_ntsc)
	MCONFIG_INCLUDE(sms_ntsc_base)
	SMS1_PARTS(SMS_NTSC_PERIOD, 262, 27, 250)
MCONFIG_END

MCONFIG_START(sms1_pal)
	MCONFIG_INCLUDE(sms_pal_base)
	SMS1_PARTS(SMS_PAL_PERIOD, 313, 46, 285)
MCONFIG_END

MCONFIG_START(smsj)
	MCONFIG_INCLUDE(sms1_ntsc)
	MCONFIG_SOUND_ADD("ym2413", SOUND_YM2413, MASTER_CLOCK_NTSC)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)
MCONFIG_END

MCONFIG_START(sg1000m3)
	MCONFIG_INCLUDE(smsj)
	MCONFIG_CARTSLOT_MODIFY("cart1")
	MCONFIG_CARTSLOT_EXTENSION_LIST("sms,bin,sg")
	MCONFIG_CARTSLOT_MANDATORY
MCONFIG_END

MCONFIG_START(sms2kr)
	MCONFIG_INCLUDE(sms_ntsc_base)
	MCONFIG_SOUND_ADD("ym2413", SOUND_YM2413, MASTER_CLOCK_NTSC)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)
MCONFIG_END

#define STORE_CART(tag)                      \
	MCONFIG_CARTSLOT_ADD(tag)                \
	MCONFIG_CARTSLOT_EXTENSION_LIST("sms,bin") \
	MCONFIG_CARTSLOT_NOT_MANDATORY           \
	MCONFIG_CARTSLOT_INTERFACE("sms_cart")   \
	MCONFIG_CARTSLOT_LOAD(sms_cartridge_load)

MCONFIG_START(sms_sdisp)
	MCONFIG_INCLUDE(sms_ntsc_base)
	MCONFIG_DEVICE_REMOVE("sms_vdp")
	MCONFIG_SMSVDP_ADD("sms_vdp", sms_vdp_sms1)
	MCONFIG_CPU_ADD("control", z80_get_info, MASTER_CLOCK_NTSC)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sms_store_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sms_io)
	MCONFIG_CARTSLOT_MODIFY("cart1")
	MCONFIG_CARTSLOT_MANDATORY
	STORE_CART("cart2") STORE_CART("cart3") STORE_CART("cart4") STORE_CART("cart5")
	STORE_CART("cart6") STORE_CART("cart7") STORE_CART("cart8") STORE_CART("cart9")
	STORE_CART("cart10") STORE_CART("cart11") STORE_CART("cart12") STORE_CART("cart13")
	STORE_CART("cart14") STORE_CART("cart15") STORE_CART("cart16")
MCONFIG_END

MCONFIG_START(gamegear)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, MASTER_CLOCK_NTSC)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sms_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, gg_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60000)

	MCONFIG_MACHINE_START(sms_machine_start)
	MCONFIG_MACHINE_RESET(sms_machine_reset)

	SMS_SCREEN("screen", LCD, SMS_NTSC_PERIOD, 262, 67, 210)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_VISIBLE_AREA(86, 245, 67, 210)
	MCONFIG_PALETTE_LENGTH(4096)
	MCONFIG_PALETTE_INIT(gamegear_palette_init)
	MCONFIG_VIDEO_UPDATE(sms_video_update)

	MCONFIG_SMSVDP_ADD("sms_vdp", sms_vdp_gg)

	MCONFIG_SPEAKER_STANDARD_STEREO("lspeaker", "rspeaker")
	MCONFIG_SOUND_ADD("gamegear", SOUND_GAMEGEAR, MASTER_CLOCK_NTSC)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 1.00)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 1.00)

	MCONFIG_CARTSLOT_ADD("cart1")
	MCONFIG_CARTSLOT_EXTENSION_LIST("gg,bin")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("gamegear_cart")
	MCONFIG_CARTSLOT_LOAD(sms_cartridge_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "gamegear")
MCONFIG_END
// clang-format on

/* ----- ROM sets ----- */

// BIOS images are optional: without one (or with a first byte of 0) the
// machine starts in the cartridge.
#define SMS_BIOS(n, name, description, length) \
	ROM_SYSTEM_BIOS(n, name, description)      \
	ROMX_LOAD(name ".rom", 0x0000, length, NO_DUMP, ROM_BIOS(n + 1) | ROM_OPTIONAL)

ROM_START(sg1000m3)
	ROM_REGION(0x4000, "maincpu", ROMREGION_ERASE00)
ROM_END

ROM_START(sms1)
	ROM_REGION(0x4000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x20000, "user1", ROMREGION_ERASE00)
	SMS_BIOS(0, "bios13", "US/European BIOS v1.3 (1986)", 0x2000)
	SMS_BIOS(1, "hangonsh", "US/European BIOS v2.4 with Hang On and Safari Hunt (1988)", 0x20000)
	SMS_BIOS(2, "hangon", "US/European BIOS v3.4 with Hang On (1988)", 0x20000)
	SMS_BIOS(3, "missiled", "US/European BIOS v4.4 with Missile Defense 3D (1988)", 0x20000)
	SMS_BIOS(4, "proto", "US Master System Prototype BIOS", 0x2000)
ROM_END

ROM_START(sms1pal)
	ROM_REGION(0x4000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x20000, "user1", ROMREGION_ERASE00)
	SMS_BIOS(0, "bios13", "US/European BIOS v1.3 (1986)", 0x2000)
	SMS_BIOS(1, "hangonsh", "US/European BIOS v2.4 with Hang On and Safari Hunt (1988)", 0x20000)
	SMS_BIOS(2, "hangon", "Sega Master System - US/European BIOS v3.4 with Hang On (1988)", 0x20000)
	SMS_BIOS(3, "missiled", "US/European BIOS v4.4 with Missile Defense 3D (1988)", 0x20000)
ROM_END

ROM_START(smssdisp)
	ROM_REGION(0x4000, "maincpu", ROMREGION_ERASE00)
	// no BIOS image: a first byte of 0 says so
	ROM_REGION(0x4000, "user1", ROMREGION_ERASE00)
	ROM_REGION(0x4000, "control", ROMREGION_ERASE00)
	ROM_LOAD("smssdisp.rom", 0x0000, 0x4000, "")
ROM_END

ROM_START(smsj)
	ROM_REGION(0x4000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x4000, "user1", ROMREGION_ERASE00)
	SMS_BIOS(0, "jbios21", "Japanese BIOS v2.1 (1987)", 0x2000)
ROM_END

ROM_START(sms)
	ROM_REGION(0x4000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x20000, "user1", ROMREGION_ERASE00)
	SMS_BIOS(0, "alexkidd", "US/European BIOS with Alex Kidd in Miracle World (1990)", 0x20000)
ROM_END

ROM_START(smspal)
	ROM_REGION(0x4000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x40000, "user1", ROMREGION_ERASE00)
	SMS_BIOS(0, "alexkidd", "US/European BIOS with Alex Kidd in Miracle World (1990)", 0x20000)
	SMS_BIOS(1, "sonic", "European/Brazilian BIOS with Sonic the Hedgehog (1991)", 0x40000)
ROM_END

ROM_START(sms2kr)
	ROM_REGION(0x4000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION(0x20000, "user1", ROMREGION_ERASE00)
	SMS_BIOS(0, "akbioskr", "Samsung Gam*Boy II with Alex Kidd in Miracle World (1990)", 0x20000)
ROM_END

ROM_START(gamegear)
	ROM_REGION(0x4000, "maincpu", ROMREGION_ERASE00)
	ROM_REGION(0x0400, "user1", ROMREGION_ERASE00)
	ROM_SYSTEM_BIOS(0, "none", "No BIOS")
	SMS_BIOS(1, "majesco", "Majesco BIOS", 0x0400)
ROM_END

#define rom_gamegeaj rom_gamegear

/* ----- driver initialisations ----- */

static void init_sg1000m3(running_machine *machine)
{
	// Only the traits named below are chosen here; the other members keep what default
	// construction gives them. Each init function uses a local object of its own, so no trait
	// carries over from one system to another.
	sms_machine_type t;
	// The chained assignment sets both to true. has_fm goes with the "ym2413" chip that the
	// sg1000m3 configuration inherits from smsj. No BIOS trait is set, in keeping with a ROM set
	// that has no "user1" region.
	t.is_region_japan = t.has_fm = true;
	sms_machine_init(machine, t);
}

static void init_sms1(running_machine *machine)
{
	sms_machine_type t;
	// This trait also covers the smaller images in these sets. The bios13 image fills 0x2000 bytes
	// of a 0x20000-byte "user1" region, and ROMREGION_ERASE00 leaves the remainder 0.
	t.has_bios_full = true;
	sms_machine_init(machine, t);
}

// Sets the store trait and no BIOS trait. The matching ROM set fills "user1" with zeros, so its
// first byte is 0 and the machine starts in a cartridge; the program of the second Z80 is loaded
// into the separate "control" region.
static void init_smssdisp(running_machine *machine)
{
	sms_machine_type t;
	t.is_store = true;
	sms_machine_init(machine, t);
}

// The BIOS trait follows the image size: jbios21 is 0x2000 bytes, loaded at the start of a
// 0x4000-byte region. has_fm belongs with the YM2413 that the smsj configuration adds, and the two
// should be changed together.
static void init_smsj(running_machine *machine)
{
	sms_machine_type t;
	t.is_region_japan = t.has_bios_2000 = t.has_fm = true;
	sms_machine_init(machine, t);
}

// The Korean machine takes the Japanese region trait, but a full-size BIOS: its image is 0x20000
// bytes, against 0x2000 for the Japanese console. Its FM chip is added by the sms2kr configuration
// itself, on top of sms_ntsc_base.
static void init_sms2kr(running_machine *machine)
{
	sms_machine_type t;
	t.is_region_japan = t.has_bios_full = t.has_fm = true;
	sms_machine_init(machine, t);
}

// is_gamegear is the one trait set. It accompanies a different I/O map, gg_io, in which the
// joystick ports are read straight from the input ports instead of through the handlers used by
// the Master Systems.
static void init_gamegear(running_machine *machine)
{
	sms_machine_type t;
	t.is_gamegear = true;
	sms_machine_init(machine, t);
}

// Adds the region and a BIOS trait to the Game Gear one. The trait's size matches the set's
// "user1" region, which is 0x0400 bytes long. Machine configuration and ports are the same as for
// the other Game Gear, so the traits carry the whole hardware difference.
static void init_gamegeaj(running_machine *machine)
{
	sms_machine_type t;
	t.is_gamegear = t.is_region_japan = t.has_bios_0400 = true;
	sms_machine_init(machine, t);
}

/* ----- system records ----- */

#define SMS_DRIVER(name, parent, compat, config, ports, init, description, year, maker, flags)                 \
	extern const game_driver driver_##name;                                                                     \
	const game_driver driver_##name = { "src/drux/drivers/sms.cpp", parent, #name, description, year, maker,   \
		                                config, INPUT_PORTS_NAME(ports), init, ROM_NAME(name), compat, flags }

// The first argument serves three ways: pasted into the variable name, turned into the system's
// short name, and given to ROM_NAME, so a ROM set of that name must exist. The smsj ports bring
// the drawing tablet, the reset button and the SegaScope switch. The configuration makes the
// cartridge mandatory, as there is no BIOS to start in, and also accepts files ending in "sg".
SMS_DRIVER(sg1000m3, "sms", nullptr, sg1000m3, smsj, init_sg1000m3, "SG-1000 Mark III", "1984", "Sega", 0);
// The sms1 ports and the sms1_ntsc configuration belong together: the SEGASCOPE switch is only
// defined in those ports, and SMS1_PARTS supplies the two LCD screens, the register at 0xfff8 to
// 0xfffb and the video update for it. That register entry precedes the included sms_map, so it
// wins over the RAM mirror.
SMS_DRIVER(sms1, "sms", nullptr, sms1_ntsc, sms1, init_sms1, "Master System I", "1986", "Sega", 0);
// Built on sms_pal_base, so the clocks and main screen are already PAL when SMS1_PARTS adds the
// LCD screens. Those are new devices that inherit nothing, and therefore receive the PAL period
// and height again as arguments. The ROM set is separate from that of sms1 because it offers no
// prototype BIOS.
SMS_DRIVER(sms1pal, "sms", nullptr, sms1_pal, sms1, init_sms1, "Master System I (PAL)", "1986", "Sega", 0);
// Combines the first-generation video chip with the plain sms ports and sms_map, so there is no
// SegaScope. The second Z80 has its own program map but the same sms_io map as the main one, so
// port handlers can be entered from either CPU. Slot "cart1" must be filled; "cart2" to "cart16"
// may stay empty.
SMS_DRIVER(smssdisp, "sms", nullptr, sms_sdisp, sms, init_smssdisp, "Master System Store Display Unit", "1986",
           "Sega", 0x8);
// The name smsj stands for both the configuration and the port set, which do not collide because
// INPUT_PORTS_NAME forms a separate identifier. The configuration is sms1_ntsc plus the FM chip,
// so the SegaScope parts are present here too.
SMS_DRIVER(smsj, "sms", nullptr, smsj, smsj, init_smsj, "Master System (Japan)", "1987", "Sega", 0);
// The root of the Master System family: the other Master System records name it as their parent,
// so renaming it means changing them too. It uses sms_ntsc_base unaltered, with the MODEL_SMS2
// chip, and its ports have no reset button.
SMS_DRIVER(sms, "0", nullptr, sms_ntsc_base, sms, init_sms1, "Master System II", "1990", "Sega", 0);
// Differs from sms in its clocks, frame timing and visible lines, 46 to 285. It needs its own ROM
// set because the second BIOS choice is 0x40000 bytes, twice the size of the region that sms
// declares.
SMS_DRIVER(smspal, "sms", nullptr, sms_pal_base, sms, init_sms1, "Master System II (PAL)", "1990", "Sega", 0);
// sms_ntsc_base with the FM chip added, so it keeps the MODEL_SMS2 video chip and lacks the
// SegaScope. The YM2413 is routed to the same "mono" speaker as the PSG.
SMS_DRIVER(sms2kr, "sms", nullptr, sms2kr, sms, init_sms2kr, "Gam*Boy II (Korea)", "1990", "Samsung", 0);
// Starts a family of its own, with "sms" given as the compatible system and not as the parent. It
// differs from the Master Systems in a palette of 4096 entries, a stereo PSG whose two outputs go
// to separate speakers, and a mandatory slot for "gg" and "bin" files. In its ROM set, BIOS choice
// 0 is "No BIOS".
SMS_DRIVER(gamegear, "0", "sms", gamegear, gamegear, init_gamegear, "Game Gear (Europe/America)", "1990", "Sega", 0);
// No ROM set is defined under this name. The define of rom_gamegeaj as rom_gamegear makes ROM_NAME
// resolve to the other Game Gear's set, so a change to that set affects both systems; giving this
// one its own set means removing the define first.
SMS_DRIVER(gamegeaj, "gamegear", nullptr, gamegear, gamegear, init_gamegeaj, "Game Gear (Japan)", "1990", "Sega",
           0);
