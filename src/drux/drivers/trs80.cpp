// trs80.cpp - the TRS-80 Model I with Level I and Level II BASIC, the
// Radionic, System-80 and HT-1080Z compatibles, the LNW-80, the Model III,
// Model 4 and Model 4P.
//
// Model I types:
//   0000-377F  ROM           37E0-37E3  interrupt status / drive select
//   37DE-37DF  UART          37E8-37EB  printer
//   37EC-37EF  FDC           3800-38FF  keyboard (mirrored to 3BFF)
//   3C00-3FFF  video RAM     4000-FFFF  RAM (Level I: to 7FFF)
// Model III, 4 and 4P map all of memory at reset and on port 84 (memory
// modes 0-3); the LNW-80 maps 0000-3FFF at reset and on port FE.
#include "drux/drivers/trs80.h"

#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/snapquik.h"
#include "drux/formats/trs80_cas.h"
#include "drux/formats/trs80_dsk.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine/ay31015.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

void trs80_fdc_command_w(address_space *space, offs_t, uint8_t data)
{
	running_device *fdc = trs80_state_of(space->machine)->fdc;
	// With no controller in the state, the command is dropped without any effect: no status is set
	// and no interrupt is raised from here. The test guards this one register only, so it says
	// nothing about the entries at 37ED-37EF, which do not use this pointer. The constant 0 is
	// passed as the offset since the command register is chosen by the function called, not by an
	// address.
	if (fdc != nullptr)
		wd17xx_command_w(fdc, 0, data);
}

// The index is a level number from 0 to 3. Read as two bits, bit 0 says whether there is any
// output and bit 1 gives its sign: 0 and 2 are silent, 1 gives -32767 and 3 gives 32767. The order
// of the entries is therefore part of the meaning, and sorting them by value would change the
// sound. The extremes are symmetric, so a swing between levels 1 and 3 is centred on 0; -32768
// would fit an int16_t too, but has no positive partner.
const int16_t speaker_levels[4] = { 0, -32767, 0, 32767 };
// The count must equal the length of speaker_levels, since the record holds only a pointer to the
// table and cannot tell its size. A count above 4 would allow reads past its end. The table is at
// namespace scope and so lives as long as the program, which keeps the pointer valid. The record
// is attached to the "speaker" device in level1_machine_config, and every other configuration here
// includes that one directly or through another, so a change to the levels is heard on all the
// machines.
const speaker_interface trs80_speaker_interface = { 4, speaker_levels };

const cassette_config trs80l1_cassette_config = {
	cassette_default_formats, nullptr, cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_DISABLED | CASSETTE_SPEAKER_ENABLED)
};
const cassette_config trs80_cassette_config = {
	trs80_cassette_formats, nullptr, cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_DISABLED | CASSETTE_SPEAKER_ENABLED)
};

// Only the interrupt request is connected, to trs80_fdc_intrq_w; the callback slots before and
// after it are left empty. The four names must match the tags of the floppy drives in
// model1_machine_config, and their place in the list gives the drive number, so "floppy0" is drive
// 0 and a change of order would swap the drives. The Model III, 4 and 4P inherit the same record,
// although they reach the controller through I/O ports F0-F3 and not through memory at 37EC-37EF.
const wd17xx_interface trs80_wd17xx_interface = { DEVCB_NULL, DEVCB_LINE(trs80_fdc_intrq_w), DEVCB_NULL,
	                                              { "floppy0", "floppy1", "floppy2", "floppy3" } };

const ay31015_config trs80_ay31015_config = { AY_3_1015, 0.0, 0.0, DEVCB_NULL, DEVCB_NULL };

} // namespace

static const floppy_config trs80_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                               FLOPPY_STANDARD_5_25_DSDD80, trs80_jv1_floppy_options, 0 };

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(trs80l1_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x3800, 0x38ff) AM_READ(trs80_keyboard_r)
	AM_RANGE(0x3c00, 0x3fff) AM_READWRITE(trs80_videoram_r, trs80_videoram_w)
	AM_RANGE(0x4000, 0x7fff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(trs80l1_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xff, 0xff) AM_READWRITE(trs80_ff_r, trs80_ff_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(trs80_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x377f) AM_ROM
	AM_RANGE(0x37de, 0x37de) AM_READWRITE(sys80_f9_r, sys80_f8_w)
	AM_RANGE(0x37df, 0x37df) AM_READWRITE(trs80m4_eb_r, trs80m4_eb_w)
	AM_RANGE(0x37e0, 0x37e3) AM_READWRITE(trs80_irq_status_r, trs80_motor_w)
	AM_RANGE(0x37e4, 0x37e7) AM_WRITE(trs80_cassunit_w)
	AM_RANGE(0x37e8, 0x37eb) AM_READWRITE(trs80_printer_r, trs80_printer_w)
	AM_RANGE(0x37ec, 0x37ec) AM_READWRITE(trs80_wd179x_r, trs80_fdc_command_w)
	AM_RANGE(0x37ed, 0x37ed) AM_DEVREADWRITE("wd179x", wd17xx_track_r, wd17xx_track_w)
	AM_RANGE(0x37ee, 0x37ee) AM_DEVREADWRITE("wd179x", wd17xx_sector_r, wd17xx_sector_w)
	AM_RANGE(0x37ef, 0x37ef) AM_DEVREADWRITE("wd179x", wd17xx_data_r, wd17xx_data_w)
	AM_RANGE(0x3800, 0x38ff) AM_MIRROR(0x300) AM_READ(trs80_keyboard_r)
	AM_RANGE(0x3c00, 0x3fff) AM_READWRITE(trs80_videoram_r, trs80_videoram_w)
	AM_RANGE(0x4000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(trs80_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xff, 0xff) AM_READWRITE(trs80_ff_r, trs80_ff_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(sys80_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xf8, 0xf8) AM_READWRITE(trs80m4_eb_r, sys80_f8_w)
	AM_RANGE(0xf9, 0xf9) AM_READWRITE(sys80_f9_r, trs80m4_eb_w)
	AM_RANGE(0xfd, 0xfd) AM_READWRITE(trs80_printer_r, trs80_printer_w)
	AM_RANGE(0xfe, 0xfe) AM_WRITE(sys80_fe_w)
	AM_RANGE(0xff, 0xff) AM_READWRITE(trs80_ff_r, trs80_ff_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(lnw80_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x4000, 0xffff) AM_RAM
ADDRESS_MAP_END

#define TRS80_UART_PORTS \
	AM_RANGE(0xe8, 0xe8) AM_READWRITE(trs80m4_e8_r, trs80m4_e8_w) \
	AM_RANGE(0xea, 0xea) AM_READWRITE(trs80m4_ea_r, trs80m4_ea_w) \
	AM_RANGE(0xeb, 0xeb) AM_READWRITE(trs80m4_eb_r, trs80m4_eb_w)

static ADDRESS_MAP_START(lnw80_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	TRS80_UART_PORTS
	AM_RANGE(0xe9, 0xe9) AM_READ_PORT("E9")
	AM_RANGE(0xfe, 0xfe) AM_READWRITE(lnw80_fe_r, lnw80_fe_w)
	AM_RANGE(0xff, 0xff) AM_READWRITE(trs80_ff_r, trs80_ff_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(trs80m3_mem, ADDRESS_SPACE_PROGRAM, 8)
ADDRESS_MAP_END

#define TRS80M3_PORTS \
	AM_GLOBALMASK(0xff) \
	AM_RANGE(0xe0, 0xe3) AM_READWRITE(trs80m4_e0_r, trs80m4_e0_w) \
	AM_RANGE(0xe4, 0xe4) AM_READWRITE(trs80m4_e4_r, trs80m4_e4_w) \
	TRS80_UART_PORTS \
	AM_RANGE(0xe9, 0xe9) AM_READ_PORT("E9") AM_WRITE(trs80m4_e9_w) \
	AM_RANGE(0xec, 0xef) AM_READWRITE(trs80m4_ec_r, trs80m4_ec_w) \
	AM_RANGE(0xf0, 0xf3) AM_DEVREADWRITE("wd179x", wd17xx_r, wd17xx_w) \
	AM_RANGE(0xf4, 0xf4) AM_WRITE(trs80m4_f4_w) \
	AM_RANGE(0xf8, 0xfb) AM_READWRITE(trs80_printer_r, trs80_printer_w) \
	AM_RANGE(0xfc, 0xff) AM_READWRITE(trs80m4_ff_r, trs80m4_ff_w)

#define TRS80M4_PORTS \
	AM_RANGE(0x84, 0x87) AM_WRITE(trs80m4_84_w) \
	AM_RANGE(0x88, 0x89) AM_WRITE(trs80m4_88_w) \
	AM_RANGE(0x90, 0x93) AM_WRITE(trs80m4_90_w)

static ADDRESS_MAP_START(trs80m3_io, ADDRESS_SPACE_IO, 8)
	TRS80M3_PORTS
ADDRESS_MAP_END

static ADDRESS_MAP_START(trs80m4_io, ADDRESS_SPACE_IO, 8)
	TRS80M3_PORTS
	TRS80M4_PORTS
ADDRESS_MAP_END

static ADDRESS_MAP_START(trs80m4p_io, ADDRESS_SPACE_IO, 8)
	TRS80M3_PORTS
	TRS80M4_PORTS
	AM_RANGE(0x9c, 0x9f) AM_WRITE(trs80m4p_9c_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define TRS_KEY(mask, name, item) PORT_BIT(mask, 0x00, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(trs80)
	PORT_START("CONFIG")
	PORT_CONFNAME(0x80, 0x00, "Floppy Disc Drives")
	PORT_CONFSETTING(0x00, DEF_STR(Off))
	PORT_CONFSETTING(0x80, DEF_STR(On))

	PORT_START("LINE0")
	TRS_KEY(0x01, "@", OPENBRACE) TRS_KEY(0x02, "A", A) TRS_KEY(0x04, "B", B) TRS_KEY(0x08, "C", C)
	TRS_KEY(0x10, "D", D) TRS_KEY(0x20, "E", E) TRS_KEY(0x40, "F", F) TRS_KEY(0x80, "G", G)
	PORT_START("LINE1")
	TRS_KEY(0x01, "H", H) TRS_KEY(0x02, "I", I) TRS_KEY(0x04, "J", J) TRS_KEY(0x08, "K", K)
	TRS_KEY(0x10, "L", L) TRS_KEY(0x20, "M", M) TRS_KEY(0x40, "N", N) TRS_KEY(0x80, "O", O)
	PORT_START("LINE2")
	TRS_KEY(0x01, "P", P) TRS_KEY(0x02, "Q", Q) TRS_KEY(0x04, "R", R) TRS_KEY(0x08, "S", S)
	TRS_KEY(0x10, "T", T) TRS_KEY(0x20, "U", U) TRS_KEY(0x40, "V", V) TRS_KEY(0x80, "W", W)
	PORT_START("LINE3")
	TRS_KEY(0x01, "X", X) TRS_KEY(0x02, "Y", Y) TRS_KEY(0x04, "Z", Z)
	PORT_BIT(0xf8, 0x00, UNUSED)
	PORT_START("LINE4")
	TRS_KEY(0x01, "0", 0) TRS_KEY(0x02, "1", 1) TRS_KEY(0x04, "2", 2) TRS_KEY(0x08, "3", 3)
	TRS_KEY(0x10, "4", 4) TRS_KEY(0x20, "5", 5) TRS_KEY(0x40, "6", 6) TRS_KEY(0x80, "7", 7)
	PORT_START("LINE5")
	TRS_KEY(0x01, "8", 8) TRS_KEY(0x02, "9", 9) TRS_KEY(0x04, ": *", QUOTE) TRS_KEY(0x08, "; +", COLON)
	TRS_KEY(0x10, ", <", COMMA) TRS_KEY(0x20, "- =", MINUS) TRS_KEY(0x40, ". >", STOP) TRS_KEY(0x80, "/ ?", SLASH)
	PORT_START("LINE6")
	TRS_KEY(0x01, "Enter", ENTER) TRS_KEY(0x02, "Clear", HOME) TRS_KEY(0x04, "Break", END)
	TRS_KEY(0x08, "\xe2\x86\x91", UP) TRS_KEY(0x10, "Down", DOWN) TRS_KEY(0x20, "Left", LEFT)
	TRS_KEY(0x40, "Right", RIGHT) TRS_KEY(0x80, "Space", SPACE)
	PORT_START("LINE7")
	TRS_KEY(0x01, "Left Shift", LSHIFT) TRS_KEY(0x02, "Right Shift", RSHIFT) TRS_KEY(0x04, "CTL", LCONTROL)
	TRS_KEY(0x08, "Caps", CAPSLOCK) TRS_KEY(0x10, "F1", F1) TRS_KEY(0x20, "F2", F2) TRS_KEY(0x40, "F3", F3)
	PORT_BIT(0x80, 0x00, UNUSED)
INPUT_PORTS_END

INPUT_PORTS_START(trs80m3)
	PORT_INCLUDE(trs80)
	PORT_START("E9")
	PORT_BIT(0x07, 0x07, UNUSED)
	PORT_DIPNAME(0x88, 0x08, "Parity")
	PORT_DIPSETTING(0x08, DEF_STR(None))
	PORT_DIPSETTING(0x00, "Odd")
	PORT_DIPSETTING(0x80, "Even")
	PORT_DIPNAME(0x10, 0x10, "Stop Bits")
	PORT_DIPSETTING(0x10, "2")
	PORT_DIPSETTING(0x00, "1")
	PORT_DIPNAME(0x60, 0x60, "Bits")
	PORT_DIPSETTING(0x00, "5")
	PORT_DIPSETTING(0x20, "6")
	PORT_DIPSETTING(0x40, "7")
	PORT_DIPSETTING(0x60, "8")
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(level1_machine_config)
	MCONFIG_DRIVER_DATA(trs80_state::alloc)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 1796000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, trs80l1_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, trs80l1_io)
	MCONFIG_MACHINE_START(trs80_machine_start)
	MCONFIG_MACHINE_RESET(trs80_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(384, 192)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 383, 0, 191)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(trs80_video_start)
	MCONFIG_VIDEO_UPDATE(trs80_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_CONFIG(trs80_speaker_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG("cassette")
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
	MCONFIG_CASSETTE_ADD("cassette", trs80l1_cassette_config)
MCONFIG_END

MCONFIG_START(model1_machine_config)
	MCONFIG_INCLUDE(level1_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, trs80_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, trs80_io)
	MCONFIG_CPU_PERIODIC_INT(trs80_rtc_interrupt, 1000000000000000LL / 40)
	MCONFIG_DEVICE_MODIFY("cassette")
	MCONFIG_DEVICE_CONFIG(trs80_cassette_config)
	MCONFIG_QUICKLOAD_ADD("quickload", trs80_cmd_load, "cmd", 0.5)
	// the smallest /CMD file: one whole record, a header of one character
	MCONFIG_SNAPQUIK_MIN_LENGTHS("cmd=3")
	MCONFIG_WD17XX_ADD("wd179x", WD179X, trs80_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", trs80_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", trs80_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", trs80_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", trs80_floppy_config)
	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_DEVICE_ADD("tr1602", AY31015, 0)
	MCONFIG_DEVICE_CONFIG(trs80_ay31015_config)
MCONFIG_END

MCONFIG_START(radionic_machine_config)
	MCONFIG_INCLUDE(model1_machine_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(512, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 511, 0, 255)
	MCONFIG_VIDEO_UPDATE(radionic_video_update)
MCONFIG_END

MCONFIG_START(sys80_machine_config)
	MCONFIG_INCLUDE(model1_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sys80_io)
MCONFIG_END

MCONFIG_START(ht1080z_machine_config)
	MCONFIG_INCLUDE(sys80_machine_config)
	MCONFIG_VIDEO_UPDATE(ht1080z_video_update)
MCONFIG_END

MCONFIG_START(lnw80_machine_config)
	MCONFIG_INCLUDE(model1_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, lnw80_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, lnw80_io)
	MCONFIG_MACHINE_RESET(lnw80_machine_reset)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_PALETTE_INIT(lnw80_palette_init)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(480, 192)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 479, 0, 191)
	MCONFIG_VIDEO_UPDATE(lnw80_video_update)
MCONFIG_END

MCONFIG_START(model3_machine_config)
	MCONFIG_INCLUDE(model1_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, trs80m3_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, trs80m3_io)
	MCONFIG_CPU_PERIODIC_INT(trs80_rtc_interrupt, 1000000000000000LL / 30)
	MCONFIG_MACHINE_RESET(trs80m4_machine_reset)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(640, 240)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 239)
	MCONFIG_VIDEO_UPDATE(trs80m4_video_update)
MCONFIG_END

MCONFIG_START(model4_machine_config)
	MCONFIG_INCLUDE(model3_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, trs80m4_io)
MCONFIG_END

MCONFIG_START(model4p_machine_config)
	MCONFIG_INCLUDE(model3_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, trs80m4p_io)
MCONFIG_END

/* ----- ROM sets: no hash of these files is known here ----- */

ROM_START(trs80)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("level1.rom", 0x0000, 0x1000, "")
	ROM_REGION(0x400, "gfx1", 0)
	ROM_LOAD("trs80m1.chr", 0x0000, 0x0400, "")
ROM_END

ROM_START(trs80l2)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "level2", "Radio Shack Level II Basic")
	ROMX_LOAD("trs80.z33", 0x0000, 0x1000, "", ROM_BIOS(1))
	ROMX_LOAD("trs80.z34", 0x1000, 0x1000, "", ROM_BIOS(1))
	ROMX_LOAD("trs80.zl2", 0x2000, 0x1000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "rsl2", "R/S L2 Basic")
	ROMX_LOAD("trs80alt.z33", 0x0000, 0x1000, "", ROM_BIOS(2))
	ROMX_LOAD("trs80alt.z34", 0x1000, 0x1000, "", ROM_BIOS(2))
	ROMX_LOAD("trs80alt.zl2", 0x2000, 0x1000, "", ROM_BIOS(2))
	ROM_REGION(0x400, "gfx1", 0)
	ROM_LOAD("trs80m1.chr", 0x0000, 0x0400, "")
ROM_END

ROM_START(radionic)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("ep1.bin", 0x0000, 0x1000, "")
	ROM_LOAD("ep2.bin", 0x1000, 0x1000, "")
	ROM_LOAD("ep3.bin", 0x2000, 0x1000, "")
	ROM_LOAD("ep4.bin", 0x3000, 0x0400, "")
	ROM_CONTINUE(0x3000, 0x0400)
	ROM_CONTINUE(0x3000, 0x0600)
	ROM_IGNORE(0x0200)
	ROM_REGION(0x1000, "gfx1", 0)
	ROM_LOAD("trschar.bin", 0x0000, 0x1000, "")
ROM_END

ROM_START(sys80)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("sys80rom.1", 0x0000, 0x1000, "")
	ROM_LOAD("sys80rom.2", 0x1000, 0x1000, "")
	ROM_LOAD("trs80.zl2", 0x2000, 0x1000, "")
	ROM_LOAD("sys80.ext", 0x3000, 0x0800, "")
	ROM_REGION(0x400, "gfx1", 0)
	ROM_LOAD("trs80m1.chr", 0x0000, 0x0400, "")
ROM_END

ROM_START(lnw80)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("lnw_a.bin", 0x0000, 0x0800, "")
	ROM_LOAD("lnw_a1.bin", 0x0800, 0x0800, "")
	ROM_LOAD("lnw_b.bin", 0x1000, 0x0800, "")
	ROM_LOAD("lnw_b1.bin", 0x1800, 0x0800, "")
	ROM_LOAD("lnw_c.bin", 0x2000, 0x0800, "")
	ROM_LOAD("lnw_c1.bin", 0x2800, 0x0800, "")
	ROM_REGION(0x800, "gfx1", 0)
	ROM_LOAD("lnw_chr.bin", 0x0000, 0x0800, "")
	ROM_REGION(LNW80_GFX2_SIZE, "gfx2", ROMREGION_ERASEFF)
ROM_END

ROM_START(trs80m3)
	ROM_REGION(0x20000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "trs80m3_revc", "Level 2 bios, RomC Rev C")
	ROMX_LOAD("8041364.u104", 0x0000, 0x2000, "", ROM_BIOS(1))
	ROMX_LOAD("8040332.u105", 0x2000, 0x1000, "", ROM_BIOS(1))
	ROMX_LOAD("8040316c.u106", 0x3000, 0x0800, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "trs80m3_revb", "Level 2 bios, RomC Rev B")
	ROMX_LOAD("8041364.u104", 0x0000, 0x2000, "", ROM_BIOS(2))
	ROMX_LOAD("8040332.u105", 0x2000, 0x1000, "", ROM_BIOS(2))
	ROMX_LOAD("8040316b.u106", 0x3000, 0x0800, "", ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "trs80m3_n3v2", "Level 2 bios, Network III v2 (student)")
	ROMX_LOAD("8041364.u104", 0x0000, 0x2000, "", ROM_BIOS(3))
	ROMX_LOAD("8040332.u105", 0x2000, 0x1000, "", ROM_BIOS(3))
	ROMX_LOAD("276a.u106", 0x3000, 0x0800, "", ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "trs80m3_l1", "Level 1 bios")
	ROMX_LOAD("8040032.u104", 0x0000, 0x1000, "", ROM_BIOS(4))
	ROM_REGION(0x800, "gfx1", 0)
	ROM_LOAD("8044316.u36", 0x0000, 0x0800, "")
	ROM_LOAD("8044316a.u36", 0x0000, 0x0800, "")
ROM_END

ROM_START(trs80m4)
	ROM_REGION(0x20000, "maincpu", 0)
	ROM_LOAD("trs80m4.rom", 0x0000, 0x3800, "")
	ROM_REGION(0x800, "gfx1", 0)
	ROM_LOAD("8044316a.u36", 0x0000, 0x0800, "")
ROM_END

ROM_START(trs80m4p)
	ROM_REGION(0x20000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "trs80m4p", "Level 2 bios, gate array machine")
	ROMX_LOAD("8075332.u69", 0x0000, 0x1000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "trs80m4p_hack", "Disk loader hack")
	ROMX_LOAD("trs80m4p_loader_hack.rom", 0x0000, 0x01f8, "", ROM_BIOS(2))
	ROM_REGION(0x800, "gfx1", 0)
	ROM_LOAD("8049007.u103", 0x0000, 0x0800, "")
ROM_END

#define HT1080Z_ROM(name, rom, ext, chr) \
	ROM_START(name) \
		ROM_REGION(0x10000, "maincpu", 0) \
		ROM_LOAD(rom, 0x0000, 0x3000, "") \
		ROM_LOAD(ext, 0x3000, 0x0800, "") \
		ROM_REGION(0x800, "gfx1", 0) \
		ROM_LOAD(chr, 0x0000, 0x0800, "") \
	ROM_END

HT1080Z_ROM(ht1080z, "ht1080z.rom", "sys80.ext", "ht1080z.chr")
HT1080Z_ROM(ht1080z2, "ht1080z.rom", "ht1080z2.ext", "ht1080z2.chr")
HT1080Z_ROM(ht108064, "ht108064.rom", "ht108064.ext", "ht108064.chr")

/* ----- system records ----- */

#define TRS80_RECORD(name, parent, description, year, maker, config, ports, init) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/trs80.cpp", parent, #name, description, year, maker, \
		                                config##_machine_config, INPUT_PORTS_NAME(ports), init, ROM_NAME(name), "0", 0 };

TRS80_RECORD(trs80, "0", "TRS-80 Model I (Level I Basic)", "1977", "Tandy Radio Shack", level1, trs80, trs80_init_level1)
TRS80_RECORD(trs80l2, "trs80", "TRS-80 Model I (Level II Basic)", "1978", "Tandy Radio Shack", model1, trs80, trs80_init_level2)
TRS80_RECORD(radionic, "trs80", "Radionic", "1983", "Komtek", radionic, trs80, trs80_init_level1)
TRS80_RECORD(sys80, "trs80", "System-80", "1980", "EACA Computers Ltd.", sys80, trs80, trs80_init_level2)
TRS80_RECORD(lnw80, "trs80", "LNW-80", "1981", "LNW Research", lnw80, trs80m3, trs80_init_lnw80)
TRS80_RECORD(trs80m3, "trs80", "TRS-80 Model III", "1980", "Tandy Radio Shack", model3, trs80m3, trs80_init_model4)
TRS80_RECORD(trs80m4, "trs80", "TRS-80 Model 4", "1980", "Tandy Radio Shack", model4, trs80m3, trs80_init_model4)
TRS80_RECORD(trs80m4p, "trs80", "TRS-80 Model 4P", "1983", "Tandy Radio Shack", model4p, trs80m3, trs80_init_model4p)
TRS80_RECORD(ht1080z, "trs80", "HT-1080Z Series I", "1983", "Hiradastechnika Szovetkezet", ht1080z, trs80, trs80_init_level2)
TRS80_RECORD(ht1080z2, "trs80", "HT-1080Z Series II", "1984", "Hiradastechnika Szovetkezet", ht1080z, trs80, trs80_init_level2)
TRS80_RECORD(ht108064, "trs80", "HT-1080Z/64", "1985", "Hiradastechnika Szovetkezet", ht1080z, trs80, trs80_init_level1)
