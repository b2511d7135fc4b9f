// rmnimbus.cpp - the Research Machines Nimbus: an 80186 at 10 MHz with 128
// KB to 1.5 MB of banked RAM (machine/rmnimbus.cpp), a pixel engine behind
// I/O ports (video/rmnimbus.cpp), and an 8031 I/O processor that scans the
// keyboard and owns an ER59256 EEPROM; a WD2793 with four drives, a SCSI bus
// with four disks, a Z80 SIO and an AY-3-8910 feeding an MSM5205
// (machine/rmnimbus_periph.cpp, with the 80186's on-chip peripherals).
//
// Its files:
//   tests  tests/drux/drivers/test_rmnimbus.cpp, tests/support/nimbusrom.h,
//          tests/drux/machine/test_rmnimbus_periph.cpp,
//          tests/drux/video/test_rmnimbus_video.cpp
//   bench  bench/bench_nimbus.cpp
#include "drux/drivers/rmnimbus.h"

#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/harddriv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/scsibus.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpu/mcs51/mcs51.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine/er59256.h"
#include "emu/machine/z80sio.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/msm5205.h"
#include "emu/video.h"

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(nimbus_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x00000, 0x1ffff) AM_READWRITE_BANK("bank0")
	AM_RANGE(0x20000, 0x3ffff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x40000, 0x5ffff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x60000, 0x7ffff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x80000, 0x9ffff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0xa0000, 0xbffff) AM_READWRITE_BANK("bank5")
	AM_RANGE(0xc0000, 0xdffff) AM_READWRITE_BANK("bank6")
	AM_RANGE(0xe0000, 0xeffff) AM_READWRITE_BANK("bank7")
	AM_RANGE(0xf0000, 0xfffff) AM_ROM AM_REGION("maincpu", 0xf0000)
ADDRESS_MAP_END

// 8-bit handlers on the low byte: handler offset n is the range's base + 2n.
static ADDRESS_MAP_START(nimbus_io, ADDRESS_SPACE_IO, 16)
	AM_RANGE(0x0000, 0x0031) AM_READWRITE(nimbus_video_io_r, nimbus_video_io_w)
	AM_RANGE(0x0032, 0x007f) AM_READWRITE(nimbus_io_r, nimbus_io_w)
	AM_RANGE(0x0080, 0x0081) AM_READWRITE_BITS(mcu_r, mcu_w, 8, 0x01)
	AM_RANGE(0x0092, 0x0093) AM_READWRITE_BITS(iou_r, iou_w, 8, 0x01)
	AM_RANGE(0x00a4, 0x00a5) AM_READWRITE_BITS(mouse_js_r, mouse_js_w, 8, 0x01)
	AM_RANGE(0x00c0, 0x00cf) AM_READWRITE_BITS(pc8031_r, pc8031_w, 8, 0x01)
	AM_RANGE(0x00e0, 0x00ef) AM_READWRITE_BITS(sound_ay8910_r, sound_ay8910_w, 8, 0x01)
	AM_RANGE(0x00f0, 0x00f7) AM_DEVREADWRITE_BITS("z80sio", z80sio_cd_ba_r, z80sio_cd_ba_w, 8, 0x01)
	AM_RANGE(0x0400, 0x041f) AM_READWRITE_BITS(nimbus_disk_r, nimbus_disk_w, 8, 0x01)
	AM_RANGE(0xff00, 0xffff) AM_READWRITE(i186_internal_port_r, i186_internal_port_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(nimbus_iocpu_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM AM_REGION("iocpu", 0)
	AM_RANGE(0x2000, 0x7fff) AM_RAM
ADDRESS_MAP_END

// The later entry wins: the link handlers answer 0x00-0x0F only.
static ADDRESS_MAP_START(nimbus_iocpu_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x00000, 0x000ff) AM_READWRITE(pc8031_iou_r, pc8031_iou_w)
	AM_RANGE(0x00010, 0x07fff) AM_RAM
	AM_RANGE(0x20000, 0x20004) AM_READWRITE(pc8031_port_r, pc8031_port_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// a pressed key reads 0
#define KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define NIMBUS_MOUSE_BUTTON(n) \
	INPUT_CODE(DEVICE_CLASS_MOUSE, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_NONE, ITEM_ID_BUTTON##n)

// clang-format off
INPUT_PORTS_START(nimbus)
	// The mouse/joystick read takes the mouse register when bit 0 is 1.
	PORT_START("config")
	PORT_CONFNAME(0x01, 0x00, "Input Port 0 Device")
	PORT_CONFSETTING(0x00, "Joystick")
	PORT_CONFSETTING(0x01, "Mouse")

	PORT_START("KEY0")
	PORT_BIT(0x01, 0x01, UNUSED)
	KEY(0x02, "ESC", ESC) KEY(0x04, "1", 1) KEY(0x08, "2", 2) KEY(0x10, "3", 3) KEY(0x20, "4", 4)
	KEY(0x40, "5", 5) KEY(0x80, "6", 6)
	PORT_START("KEY1")
	KEY(0x01, "7", 7) KEY(0x02, "8", 8) KEY(0x04, "9", 9) KEY(0x08, "0", 0) KEY(0x10, "-", MINUS)
	KEY(0x20, "=", EQUALS) KEY(0x40, "BSPACE", BACKSPACE) KEY(0x80, "TAB", TAB)
	PORT_START("KEY2")
	KEY(0x01, "Q", Q) KEY(0x02, "W", W) KEY(0x04, "E", E) KEY(0x08, "R", R) KEY(0x10, "T", T)
	KEY(0x20, "Y", Y) KEY(0x40, "U", U) KEY(0x80, "I", I)
	PORT_START("KEY3")
	KEY(0x01, "O", O) KEY(0x02, "P", P) KEY(0x04, "[", OPENBRACE) KEY(0x08, "]", CLOSEBRACE)
	KEY(0x10, "ENTER", ENTER) KEY(0x20, "CTRL", LCONTROL) KEY(0x40, "A", A) KEY(0x80, "S", S)
	PORT_START("KEY4")
	KEY(0x01, "D", D) KEY(0x02, "F", F) KEY(0x04, "G", G) KEY(0x08, "H", H) KEY(0x10, "J", J)
	KEY(0x20, "K", K) KEY(0x40, "L", L) KEY(0x80, ";", COLON)
	PORT_START("KEY5")
	KEY(0x01, "#", QUOTE) KEY(0x02, "BACKSLASH", BACKSLASH) KEY(0x04, "LSHIFT", LSHIFT) KEY(0x08, "TILDE", TILDE)
	KEY(0x10, "Z", Z) KEY(0x20, "X", X) KEY(0x40, "C", C) KEY(0x80, "V", V)
	PORT_START("KEY6")
	KEY(0x01, "B", B) KEY(0x02, "N", N) KEY(0x04, "M", M) KEY(0x08, ",", COMMA) KEY(0x10, ".", STOP)
	KEY(0x20, "/", SLASH) KEY(0x40, "RSHIFT", RSHIFT) KEY(0x80, "PRSCR", PRTSCR)
	PORT_START("KEY7")
	KEY(0x01, "ALT", LALT) KEY(0x02, "SPACE", SPACE) KEY(0x04, "CAPS", CAPSLOCK) KEY(0x08, "F1", F1)
	KEY(0x10, "F2", F2) KEY(0x20, "F3", F3) KEY(0x40, "F4", F4) KEY(0x80, "F5", F5)
	PORT_START("KEY8")
	KEY(0x01, "F6", F6) KEY(0x02, "F7", F7) KEY(0x04, "F8", F8) KEY(0x08, "F9", F9) KEY(0x10, "F10", F10)
	KEY(0x20, "NUMLK", NUMLOCK) KEY(0x40, "SCRLK", SCRLOCK) KEY(0x80, "KP7", 7_PAD)
	PORT_START("KEY9")
	KEY(0x01, "KP8", 8_PAD) KEY(0x02, "KP9", 9_PAD) KEY(0x04, "KP-", MINUS_PAD) KEY(0x08, "KP4", 4_PAD)
	KEY(0x10, "KP5", 5_PAD) KEY(0x20, "KP6", 6_PAD) KEY(0x40, "KP+", PLUS_PAD) KEY(0x80, "KP1", 1_PAD)
	PORT_START("KEY10")
	KEY(0x01, "KP2", 2_PAD) KEY(0x02, "KP3", 3_PAD) KEY(0x04, "KP0", 0_PAD) KEY(0x08, "KP.", DEL_PAD)
	PORT_BIT(0xf0, 0xf0, UNUSED)

	PORT_START("joystick0")
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_8WAY
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_8WAY
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_8WAY
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_8WAY
	PORT_BIT(0x10, 0x10, BUTTON2)
	PORT_BIT(0x20, 0x20, BUTTON1)
	PORT_BIT(0xc0, 0xc0, UNUSED)

	PORT_START("mousebtn")
	PORT_BIT(0x10, 0x00, BUTTON2) PORT_NAME("Mouse Button 2") PORT_CODE(NIMBUS_MOUSE_BUTTON(2))
	PORT_BIT(0x20, 0x00, BUTTON1) PORT_NAME("Mouse Button 1") PORT_CODE(NIMBUS_MOUSE_BUTTON(1))
	PORT_BIT(0xcf, 0x00, UNUSED)

	PORT_START("mousex")
	PORT_BIT(0xff, 0x00, MOUSE_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(0)
	PORT_START("mousey")
	PORT_BIT(0xff, 0x00, MOUSE_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(0)
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef NIMBUS_MOUSE_BUTTON

/* ----- devices ----- */

static const wd17xx_interface nimbus_wd17xx_interface = { DEVCB_LINE(nimbus_fdc_dden_r),
	                                                      DEVCB_LINE(nimbus_fdc_intrq_w), DEVCB_LINE(nimbus_fdc_drq_w),
	                                                      { "floppy0", "floppy1", "floppy2", "floppy3" } };

// clang-format off
static const floppy_format nimbus_floppy_formats[] = {
	FLOPPY_OPTION_PC_DSK
	FLOPPY_OPTIONS_DEFAULT_LIST };
// clang-format on

static const floppy_config nimbus_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                                FLOPPY_STANDARD_5_25_DSDD80, nimbus_floppy_formats, 0 };

// The leading 4 is the number of rows in use and has to change along with them. Each row gives a
// SCSI ID, the tag of the device that answers to it and the kind of device. The tags must match
// the MCONFIG_HARDDISK_ADD lines of the machine configuration letter for letter, since they are
// the only link between the two. On the bus an ID is selected by the data bit of the same number,
// so "harddisk2" with ID 2 answers to 0x04. A further disk needs a new row, a higher count and its
// own device in the configuration.
static const scsiconfig_table nimbus_scsi_devices = { 4,
	                                                  { { 0, "harddisk0", SCSI_DEVICE_HARDDISK },
	                                                    { 1, "harddisk1", SCSI_DEVICE_HARDDISK },
	                                                    { 2, "harddisk2", SCSI_DEVICE_HARDDISK },
	                                                    { 3, "harddisk3", SCSI_DEVICE_HARDDISK } } };

// Joins the disks to the driver. The bus finds its targets through the first member and reports
// changes of its control lines by calling nimbus_scsi_linechange, so the driver can follow a
// transfer as the target moves it along, without having to poll the lines. The device table is
// held by address, not by value, and so must live as long as the machine does; being a static
// constant of this file it does. The table also has to be defined above this line for its address
// to be taken here.
static const scsibus_interface nimbus_scsibus_interface = { &nimbus_scsi_devices, nimbus_scsi_linechange };

// The entries are positional: the interrupt callback, three line-change callbacks that this
// machine leaves out, then the transmit and receive callbacks that carry the serial bytes. The
// interrupt goes to a function of the driver because the main CPU is an 80186 and has no Z80
// interrupt daisy chain for the SIO to join. The program reaches the chip at ports 0xF0 to 0xF7,
// on even addresses. The lowest bit of the handler offset picks the channel and the next one
// control or data, so port 0xF6 is offset 3, the control register of channel B.
static const z80sio_interface nimbus_sio_interface = { sio_interrupt,       nullptr, nullptr, nullptr,
	                                                   sio_serial_transmit, sio_serial_receive };

// After the output mode and the load values of the three tone channels come the port callbacks,
// reads of A and B first, then writes of A and B. Both ports are used as outputs only, so the
// reads are null. A program gets a byte to these handlers in two steps through I/O ports 0xE0 to
// 0xEF: it selects register 14 for port A or 15 for port B, then writes the data. Swapping the
// last two entries would exchange the meaning of the two registers while the tone channels went on
// working, which makes such a slip hard to hear.
static const ay8910_interface nimbus_ay8910_interface = { AY8910_LEGACY_OUTPUT,
	                                                      { 1000, 1000, 1000 },
	                                                      DEVCB_NULL,
	                                                      DEVCB_NULL,
	                                                      DEVCB_HANDLER(nimbus_sound_ay8910_porta_w),
	                                                      DEVCB_HANDLER(nimbus_sound_ay8910_portb_w) };

// The chip calls nimbus_msm5205_vck once for each sample clock, and that is the moment for the
// driver to supply the next sample. S48_4B divides the input clock by 48 and takes 4-bit ADPCM
// data. With the 384000 Hz given in the machine configuration that makes 384000 / 48 = 8000
// samples a second. A byte holds two samples, so it lasts 250 microseconds, and 4000 bytes are
// needed for each second of sound. Changing either the clock or the divider alters the pitch and
// the rate at which data must arrive.
static const msm5205_interface nimbus_msm5205_interface = { nimbus_msm5205_vck, MSM5205_S48_4B };

/* ----- machine configuration ----- */

// clang-format off
MCONFIG_START(nimbus)
	MCONFIG_DRIVER_DATA(rmnimbus_state::alloc)
	MCONFIG_CPU_ADD("maincpu", i80186_get_info, NIMBUS_MAIN_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, nimbus_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, nimbus_io)

	MCONFIG_CPU_ADD("iocpu", i8031_get_info, NIMBUS_IOU_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, nimbus_iocpu_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, nimbus_iocpu_io)

	MCONFIG_MACHINE_START(machine_start_nimbus)
	MCONFIG_MACHINE_RESET(machine_reset_nimbus)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(100 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(650, 260)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 249)
	MCONFIG_VIDEO_ATTRIBUTES(VIDEO_UPDATE_SCANLINE)
	MCONFIG_PALETTE_LENGTH(48)
	MCONFIG_PALETTE_INIT(palette_init_nimbus)
	MCONFIG_VIDEO_START(video_start_nimbus)
	MCONFIG_VIDEO_RESET(video_reset_nimbus)
	MCONFIG_VIDEO_EOF(video_eof_nimbus)
	MCONFIG_VIDEO_UPDATE(video_update_nimbus)

	MCONFIG_WD17XX_ADD("wd2793", WD2793, nimbus_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", nimbus_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", nimbus_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", nimbus_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", nimbus_floppy_config)

	MCONFIG_HARDDISK_ADD("harddisk0")
	MCONFIG_HARDDISK_ADD("harddisk1")
	MCONFIG_HARDDISK_ADD("harddisk2")
	MCONFIG_HARDDISK_ADD("harddisk3")
	MCONFIG_SCSIBUS_ADD("scsibus", nimbus_scsibus_interface)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("1536K")
	MCONFIG_RAM_EXTRA_OPTIONS("128K,256K,384K,512K,640K,1024K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)

	MCONFIG_DEVICE_ADD("z80sio", Z80SIO, 4000000)
	MCONFIG_DEVICE_CONFIG(nimbus_sio_interface)
	MCONFIG_ER59256_ADD("er59256")

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("ay8910", SOUND_AY8910, 2000000)
	MCONFIG_SOUND_CONFIG(nimbus_ay8910_interface)
	MCONFIG_SOUND_ADD("msm5205", SOUND_MSM5205, 384000)
	MCONFIG_SOUND_CONFIG(nimbus_msm5205_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.75)
MCONFIG_END
// clang-format on

/* ----- ROM set: no hash of these dumps is known here; each is required ----- */

// Each BIOS is two 32 KB ROMs byte-interleaved over 0xF0000-0xFFFFF: the
// first named on the odd bytes, the second on the even ones.
#define NIMBUS_BIOS_PAIR(odd, even, bios)                                     \
	ROMX_LOAD(odd, 0xf0001, 0x8000, "", ROM_SKIP(1) | ROM_BIOS(bios)) \
	ROMX_LOAD(even, 0xf0000, 0x8000, "", ROM_SKIP(1) | ROM_BIOS(bios))

ROM_START(nimbus)
	ROM_REGION16_LE(0x100000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "v131a", "Nimbus BIOS v1.31a (1986-06-18)")
	NIMBUS_BIOS_PAIR("sys1-1.31a-16128-1986-06-18.rom", "sys2-1.31a-16129-1986-06-18.rom", 1)
	ROM_SYSTEM_BIOS(1, "v132f", "Nimbus BIOS v1.32f (1989-10-20)")
	NIMBUS_BIOS_PAIR("sys-1-1.32f-22779-1989-10-20.rom", "sys-2-1.32f-22779-1989-10-20.rom", 2)
	ROM_SYSTEM_BIOS(2, "v140d", "Nimbus BIOS v1.40d (1990-xx-xx)")
	NIMBUS_BIOS_PAIR("sys-1-1.40d.rom", "sys-2-1.40d.rom", 3)

	ROM_REGION(0x4000, "iocpu", 0)
	ROM_LOAD("hexec-v1.02u-13488-1985-10-29.rom", 0x0000, 0x1000, "")
ROM_END

#undef NIMBUS_BIOS_PAIR

/* ----- system driver ----- */

extern const game_driver driver_nimbus;
// A const object at file level has internal linkage in C++, so the extern declaration above is
// what lets the driver list in another file refer to this one. The parent "0" marks a set that is
// not a clone. The quoted "nimbus" is the set's short name, while the bare nimbus is the machine
// configuration defined above; the input ports and the ROM set share that word through their own
// macros. The null after the ports means there is no driver init function, so the set-up is left
// to the start and reset functions named in the configuration.
const game_driver driver_nimbus = { "src/drux/drivers/rmnimbus.cpp", "0", "nimbus", "Nimbus", "1986",
	                                "Research Machines", nimbus, INPUT_PORTS_NAME(nimbus), nullptr, ROM_NAME(nimbus),
	                                nullptr, 0 };
