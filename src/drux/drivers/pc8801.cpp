// pc8801.cpp - the NEC PC-8801 family and the PC-8001mkIISR: a Z80 with
// N-BASIC and N88-BASIC in ROM, banked RAM and extension memory, a text
// screen and three graphics planes, a YM2203 and a beeper, a uPD1990A
// clock, printer port and cassette; the floppy sub-system is a second Z80
// with its own ROM and RAM driving a uPD765, linked to the main CPU by two
// cross-connected 8255s. The PC-88VA is a skeleton.
//
// Its files:
//   machine  src/drux/machine/pc8801.cpp (ports, interrupts, banking)
//   video    src/drux/video/pc8801.cpp
//   tests    tests/drux/drivers/test_pc8801.cpp (ROMs tests/support/pc88rom.h)
//   bench    bench/pc8_pc88.h
#include "drux/drivers/pc8801.h"

#include "drux/drivers/pc8001.h"

#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/flopimg.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/pc8801.h"
#include "drux/machine/upd765.h"
#include "emu/cpu/v30mz/v30mz.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/upd1990a.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/2203intf.h"
#include "emu/sound/beep.h"
#include "emu/video.h"

namespace {

// Joins the devices, memory maps, switches, ROM sets and machine records of the family; the port
// and video handlers named here do the work at run time. The constants below give each device its
// callbacks. The main and sub Z80s have separate maps and meet at the two 8255s, which both see at
// ports FC-FF. pc88_machine_config builds the whole machine, and pc88sr_machine_config includes it
// and then overrides the start and reset handlers, time slice and screen, so a change to the first
// reaches both. PC88_DRIVER finally ties a configuration, port set and ROM set to a name.
const i8255a_interface pc8801_ppi_main = {
	DEVCB_HANDLER(pc8801_ppi1_pb_r), DEVCB_NULL, DEVCB_HANDLER(pc8801_main_pc_r),
	DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(pc8801_main_pc_w)
};

// The sub CPU's half of the link, with the same slots as pc8801_ppi_main: inputs A, B, C and then
// outputs A, B, C. The output slots for ports A and B are null, so writing a data byte there
// notifies nobody; the other side gets its byte through the handler in its port A input slot when
// it reads. Port C has handlers in both directions. The two tables mirror each other, so a change
// to one side's wiring needs its match on the other, or the CPUs stop understanding each other.
const i8255a_interface pc8801_ppi_sub = {
	DEVCB_HANDLER(pc8801_ppi0_pb_r), DEVCB_NULL, DEVCB_HANDLER(pc8801_sub_pc_r),
	DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(pc8801_sub_pc_w)
};

// Both of the chip's input ports are served by the same handler, and its two output ports are left
// unconnected. The interrupt goes to pc8801_sound_irq instead of straight to a CPU line, unlike
// the floppy controller's below, so the driver's own interrupt code decides what the main CPU
// sees. The three equal values treat the channels of the square-wave part alike.
const ym2203_interface pc8801_ym_intf = {
	{ AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_HANDLER(pc8801_ym_port_r), DEVCB_HANDLER(pc8801_ym_port_r),
	  DEVCB_NULL, DEVCB_NULL },
	pc8801_sound_irq
};

// The controller interrupts the sub CPU directly, so "sub" must stay the tag of the second Z80 and
// the main CPU learns of disk events only through the 8255 link. The sub CPU moves the data bytes
// itself through port FB and reaches the terminal count handler by reading port F8. The last list
// gives the drives by unit number: units 0 and 1 must match the tags of the two floppy drives in
// pc88_machine_config, and the null entries mean that units 2 and 3 have no drive.
const upd765_interface pc8801_fdc_intf = { DEVCB_CPU_INPUT_LINE("sub", INPUT_LINE_IRQ0), nullptr, nullptr,
	                                       UPD765_RDY_PIN_CONNECTED, { "floppy0", "floppy1", nullptr, nullptr } };

// Neither of the clock's outputs, data and timing pulse, has a callback, so no handler is told
// when a level changes. This differs from the PC-8401A driver, which stores both levels as they
// arrive; here, code that wants a level has to ask the device for it.
const upd1990a_interface pc8801_upd1990a_intf = { DEVCB_NULL, DEVCB_NULL };

// The tape starts out stopped, with the motor enabled and its sound muted. The three flags
// describe separate things and are combined with OR: an enabled motor does not move the tape while
// the transport is stopped. The OR yields an integer, which C++ does not turn back into an
// enumeration by itself, hence the cast. The null after the format list means that no special
// options are given for creating a tape image.
const cassette_config pc8801_cassette_config = {
	cassette_default_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_MUTED)
};

// Both drives share this table, so a change here applies to floppy0 and floppy1 alike. The five
// null entries leave the drive's signal lines without callbacks. The drive type is a 5.25-inch,
// double-sided, double-density unit with 40 tracks, and the image formats it accepts come from the
// common default list, not from one made for this family.
const floppy_config pc8801_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                         FLOPPY_STANDARD_5_25_DSDD40, floppy_options_default, 0 };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(pc8801_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x5fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x6000, 0x7fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x8000, 0x83ff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x8400, 0xbfff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0xc000, 0xefff) AM_READWRITE_BANK("bank5")
	AM_RANGE(0xf000, 0xffff) AM_READWRITE_BANK("bank6")
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc8801_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x00) AM_READ_PORT("KEY0")
	AM_RANGE(0x01, 0x01) AM_READ_PORT("KEY1")
	AM_RANGE(0x02, 0x02) AM_READ_PORT("KEY2")
	AM_RANGE(0x03, 0x03) AM_READ_PORT("KEY3")
	AM_RANGE(0x04, 0x04) AM_READ_PORT("KEY4")
	AM_RANGE(0x05, 0x05) AM_READ_PORT("KEY5")
	AM_RANGE(0x06, 0x06) AM_READ_PORT("KEY6")
	AM_RANGE(0x07, 0x07) AM_READ_PORT("KEY7")
	AM_RANGE(0x08, 0x08) AM_READ_PORT("KEY8")
	AM_RANGE(0x09, 0x09) AM_READ_PORT("KEY9")
	AM_RANGE(0x0a, 0x0a) AM_READ_PORT("KEY10")
	AM_RANGE(0x0b, 0x0b) AM_READ_PORT("KEY11")
	AM_RANGE(0x0c, 0x0c) AM_READ_PORT("KEY12")
	AM_RANGE(0x0d, 0x0d) AM_READ_PORT("KEY13")
	AM_RANGE(0x0e, 0x0e) AM_READ_PORT("KEY14")
	AM_RANGE(0x0f, 0x0f) AM_READ_PORT("KEY15")
	AM_RANGE(0x10, 0x10) AM_WRITE(pc88_rtc_w)
	AM_RANGE(0x30, 0x30) AM_READ_PORT("DSW1") AM_WRITE(pc88sr_outport_30)
	AM_RANGE(0x31, 0x31) AM_READWRITE(pc88sr_inport_31, pc88sr_outport_31)
	AM_RANGE(0x32, 0x32) AM_READWRITE(pc88sr_inport_32, pc88sr_outport_32)
	/* video: the ALU, CRTC, palette, plane selection */
	AM_RANGE(0x34, 0x35) AM_WRITE(pc88sr_alu)
	AM_RANGE(0x40, 0x40) AM_READWRITE(pc88sr_inport_40, pc88sr_outport_40)
	AM_RANGE(0x44, 0x45) AM_DEVREAD("ym2203", ym2203_r)
	AM_RANGE(0x50, 0x51) AM_READWRITE(pc88_crtc_r, pc88_crtc_w)
	AM_RANGE(0x52, 0x5b) AM_WRITE(pc88_palette_w)
	AM_RANGE(0x5c, 0x5c) AM_READ(pc88_vramtest_r)
	AM_RANGE(0x5c, 0x5f) AM_WRITE(pc88_vramsel_w)
	AM_RANGE(0x60, 0x68) AM_READWRITE(pc88_dmac_r, pc88_dmac_w)
	AM_RANGE(0x70, 0x70) AM_READWRITE(pc8801_inport_70, pc8801_outport_70)
	AM_RANGE(0x71, 0x71) AM_READWRITE(pc88sr_inport_71, pc88sr_outport_71)
	AM_RANGE(0x78, 0x78) AM_WRITE(pc8801_outport_78)
	AM_RANGE(0xe2, 0xe3) AM_READWRITE(pc88_extmem_r, pc88_extmem_w)
	AM_RANGE(0xe4, 0xe4) AM_WRITE(pc8801_write_interrupt_level)
	AM_RANGE(0xe6, 0xe6) AM_WRITE(pc8801_write_interrupt_mask)
	AM_RANGE(0xe8, 0xeb) AM_READWRITE(pc88_kanji_r, pc88_kanji_w)
	AM_RANGE(0xec, 0xed) AM_READWRITE(pc88_kanji2_r, pc88_kanji2_w)
	AM_RANGE(0xfc, 0xff) AM_DEVREADWRITE("ppi8255_0", i8255a_r, i8255a_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc8801fd_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x07ff) AM_ROM AM_REGION("sub", 0)
	AM_RANGE(0x4000, 0x7fff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc8801fd_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xf8, 0xf8) AM_READ(pc8801fd_upd765_tc)
	AM_RANGE(0xfa, 0xfa) AM_DEVREAD("upd765", upd765_status_r)
	AM_RANGE(0xfb, 0xfb) AM_DEVREADWRITE("upd765", upd765_data_r, upd765_data_w)
	AM_RANGE(0xfc, 0xff) AM_DEVREADWRITE("ppi8255_1", i8255a_r, i8255a_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc88va_map, ADDRESS_SPACE_PROGRAM, 8)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc88va_io, ADDRESS_SPACE_IO, 8)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc88va_v30_map, ADDRESS_SPACE_PROGRAM, 16)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: a pressed key reads 0 ----- */

#define KEYC(mask, item) PORT_BIT(mask, mask, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define KEY(mask, name, item) KEYC(mask, item) PORT_NAME(name)

// clang-format off
INPUT_PORTS_START(pc88sr)
	PORT_INCLUDE(pc8001_keys)
	PORT_START("KEY10")
	KEY(0x01, "Tab", TAB) PORT_CHAR('\t')
	KEY(0x02, "\xe2\x86\x93", DOWN) PORT_CHAR(UCHAR_KEY(DOWN))
	KEY(0x04, "\xe2\x86\x90", LEFT) PORT_CHAR(UCHAR_KEY(LEFT))
	KEY(0x08, "Help", END) KEY(0x10, "Copy", F8)
	KEY(0x20, "Keypad -", MINUS_PAD) KEY(0x40, "Keypad /", SLASH_PAD) KEY(0x80, "Caps", CAPSLOCK) PORT_TOGGLE
	PORT_START("KEY11")
	KEY(0x01, "Roll Up", F9) KEY(0x02, "Roll Down", F10)
	PORT_BIT(0xfc, 0xfc, UNUSED)
	PORT_START("KEY12")
	PORT_BIT(0xff, 0xff, UNUSED)
	PORT_START("KEY13")
	PORT_BIT(0xff, 0xff, UNUSED)
	PORT_START("KEY14")
	PORT_BIT(0xff, 0xff, UNUSED)
	PORT_START("KEY15")
	PORT_BIT(0xff, 0xff, UNUSED)

	PORT_START("DSW1")
	PORT_DIPNAME(0x01, 0x00, "BASIC")
	PORT_DIPSETTING(0x01, "N88-BASIC")
	PORT_DIPSETTING(0x00, "N-BASIC")
	PORT_DIPNAME(0x02, 0x02, "Terminal mode")
	PORT_DIPSETTING(0x02, DEF_STR(Off))
	PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x04, 0x00, "Text width")
	PORT_DIPSETTING(0x04, "40 chars/line")
	PORT_DIPSETTING(0x00, "80 chars/line")
	PORT_DIPNAME(0x08, 0x00, "Text height")
	PORT_DIPSETTING(0x08, "20 lines/screen")
	PORT_DIPSETTING(0x00, "25 lines/screen")
	PORT_DIPNAME(0x10, 0x10, "Enable S parameter")
	PORT_DIPSETTING(0x10, DEF_STR(Off))
	PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x20, 0x00, "Enable DEL code")
	PORT_DIPSETTING(0x20, DEF_STR(Off))
	PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x40, 0x40, "Beeper from port 0x40 bit 7")
	PORT_DIPSETTING(0x00, DEF_STR(Off))
	PORT_DIPSETTING(0x40, DEF_STR(On))
	PORT_BIT(0x80, 0x80, UNUSED)

	PORT_START("DSW2")
	PORT_DIPNAME(0x01, 0x01, "Parity generate")
	PORT_DIPSETTING(0x01, DEF_STR(Off))
	PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x02, 0x00, "Parity type")
	PORT_DIPSETTING(0x00, "Even")
	PORT_DIPSETTING(0x02, "Odd")
	PORT_DIPNAME(0x04, 0x00, "Serial character length")
	PORT_DIPSETTING(0x04, "7 bits/char")
	PORT_DIPSETTING(0x00, "8 bits/char")
	PORT_DIPNAME(0x08, 0x08, "Stop bit length")
	PORT_DIPSETTING(0x08, "1")
	PORT_DIPSETTING(0x00, "2")
	PORT_DIPNAME(0x10, 0x10, "Enable X parameter")
	PORT_DIPSETTING(0x10, DEF_STR(Off))
	PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x20, 0x20, "Duplex")
	PORT_DIPSETTING(0x20, "Half")
	PORT_DIPSETTING(0x00, "Full")
	PORT_BIT(0x40, 0x40, UNUSED)
	PORT_DIPNAME(0x80, 0x80, "Floppy sub-system")
	PORT_DIPSETTING(0x00, DEF_STR(Off))
	PORT_DIPSETTING(0x80, DEF_STR(On))

	PORT_START("CFG")
	PORT_CONFNAME(0x03, 0x01, "Basic mode")
	PORT_CONFSETTING(0x02, "N-BASIC")
	PORT_CONFSETTING(0x03, "N88-BASIC (V1)")
	PORT_CONFSETTING(0x01, "N88-BASIC (V2)")
	PORT_CONFNAME(0x04, 0x04, "Speed mode")
	PORT_CONFSETTING(0x00, "Slow")
	PORT_CONFSETTING(0x04, DEF_STR(High))
	PORT_CONFNAME(0x08, 0x00, "Main CPU clock")
	PORT_CONFSETTING(0x00, "4MHz")
	PORT_CONFSETTING(0x08, "8MHz")

	PORT_START("MEM")
	PORT_CONFNAME(0x1f, 0x00, "Extension memory")
	PORT_CONFSETTING(0x00, DEF_STR(None))
	PORT_CONFSETTING(0x01, "32KB (PC-8012-02 x 1)")
	PORT_CONFSETTING(0x02, "64KB (PC-8012-02 x 2)")
	PORT_CONFSETTING(0x03, "128KB (PC-8012-02 x 4)")
	PORT_CONFSETTING(0x04, "128KB (PC-8801-02N x 1)")
	PORT_CONFSETTING(0x05, "256KB (PC-8801-02N x 2)")
	PORT_CONFSETTING(0x06, "512KB (PC-8801-02N x 4)")
	PORT_CONFSETTING(0x07, "1M (PIO-8234H-1M x 1)")
	PORT_CONFSETTING(0x08, "2M (PIO-8234H-2M x 1)")
	PORT_CONFSETTING(0x09, "4M (PIO-8234H-2M x 2)")
	PORT_CONFSETTING(0x0a, "8M (PIO-8234H-2M x 4)")
	PORT_CONFSETTING(0x0b, "1.1M (PIO-8234H-1M x 1 + PC-8801-02N x 1)")
	PORT_CONFSETTING(0x0c, "2.1M (PIO-8234H-2M x 1 + PC-8801-02N x 1)")
	PORT_CONFSETTING(0x0d, "4.1M (PIO-8234H-2M x 2 + PC-8801-02N x 1)")
INPUT_PORTS_END

INPUT_PORTS_START(pc8801)
	PORT_INCLUDE(pc88sr)
	PORT_MODIFY("DSW1")
	PORT_DIPNAME(0x01, 0x01, "BASIC")
	PORT_DIPSETTING(0x01, "N88-BASIC")
	PORT_DIPSETTING(0x00, "N-BASIC")
INPUT_PORTS_END
// clang-format on

#undef KEYC
#undef KEY

/* ----- machine configurations ----- */

// clang-format off
MCONFIG_START(pc88_machine_config)
	MCONFIG_DRIVER_DATA(pc88_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc8801_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pc8801_io)
	MCONFIG_CPU_VBLANK_INT("screen", pc8801_vrtc_irq)

	MCONFIG_CPU_ADD("sub", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc8801fd_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pc8801fd_io)

	MCONFIG_QUANTUM_TIME(3333333333LL)

	MCONFIG_MACHINE_START(pc8801_machine_start)
	MCONFIG_MACHINE_RESET(pc8801_machine_reset)

	MCONFIG_DEVICE_ADD("ppi8255_0", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(pc8801_ppi_main)
	MCONFIG_DEVICE_ADD("ppi8255_1", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(pc8801_ppi_sub)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 220)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 199)
	MCONFIG_PALETTE_LENGTH(32)
	MCONFIG_PALETTE_INIT(pc8801_palette_init)
	MCONFIG_VIDEO_START(pc8801_video_start)
	MCONFIG_VIDEO_UPDATE(pc8801_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("ym2203", SOUND_YM2203, 3993600)
	MCONFIG_SOUND_CONFIG(pc8801_ym_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
	MCONFIG_SOUND_ADD("beep", SOUND_BEEP, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.10)

	MCONFIG_UPD765A_ADD("upd765", pc8801_fdc_intf)
	MCONFIG_DEVICE_ADD("upd1990a", UPD1990A, 32768)
	MCONFIG_DEVICE_CONFIG(pc8801_upd1990a_intf)
	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_CASSETTE_ADD("cassette", pc8801_cassette_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", pc8801_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", pc8801_floppy_config)
MCONFIG_END

MCONFIG_START(pc88sr_machine_config)
	MCONFIG_INCLUDE(pc88_machine_config)
	MCONFIG_QUANTUM_TIME(2777777777LL)
	MCONFIG_MACHINE_START(pc8801sr_machine_start)
	MCONFIG_MACHINE_RESET(pc8801sr_machine_reset)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_SIZE(640, 440)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 399)
MCONFIG_END

MCONFIG_START(pc88va_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 8000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc88va_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pc88va_io)
	MCONFIG_CPU_ADD("cpu2", v30mz_get_info, 8000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pc88va_v30_map)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 440)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 399)
	MCONFIG_PALETTE_LENGTH(32)
	MCONFIG_PALETTE_INIT(pc8801_palette_init)
MCONFIG_END
// clang-format on

/* ----- ROM sets ----- */

ROM_START(pc8801)
	ROM_REGION(0x18000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("n80.rom", 0x00000, 0x8000, CRC(5cb8b584))
	ROM_LOAD("n88.rom", 0x08000, 0x8000, CRC(ffd68be0))
	ROM_LOAD("n88_0.rom", 0x10000, 0x2000, CRC(61984bab))
	ROM_REGION(0x10000, "sub", ROMREGION_ERASEFF)
	ROM_REGION(0x40000, "gfx1", 0)
	ROM_LOAD("font.rom", 0x0000, 0x0800, CRC(56653188))
ROM_END

ROM_START(pc8801mk2)
	ROM_REGION(0x18000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("m2_n80.rom", 0x00000, 0x8000, CRC(91d84b1a))
	ROM_LOAD("m2_n88.rom", 0x08000, 0x8000, CRC(f35169eb))
	ROM_LOAD("m2_n88_0.rom", 0x10000, 0x2000, CRC(5eb7a8d0))
	ROM_REGION(0x10000, "sub", ROMREGION_ERASEFF)
	ROM_REGION(0x40000, "gfx1", 0)
	ROM_LOAD_OPTIONAL("kanji1.rom", 0x00000, 0x20000, CRC(6178bd43))
ROM_END

// The SR and later sets: BASIC, four extension ROMs and the disk ROM.
#define PC88SR_MAIN(n80, c80, n88, c88, e0, c0, e1, c1, e2, c2, e3, c3, disk, cdisk, disklen) \
	ROM_REGION(0x18000, "maincpu", 0) \
	ROM_LOAD(n80, 0x00000, 0x8000, CRC(c80)) \
	ROM_LOAD(n88, 0x08000, 0x8000, CRC(c88)) \
	ROM_LOAD(e0, 0x10000, 0x2000, CRC(c0)) \
	ROM_LOAD(e1, 0x12000, 0x2000, CRC(c1)) \
	ROM_LOAD(e2, 0x14000, 0x2000, CRC(c2)) \
	ROM_LOAD(e3, 0x16000, 0x2000, CRC(c3)) \
	ROM_REGION(0x10000, "sub", 0) \
	ROM_LOAD(disk, 0x0000, disklen, CRC(cdisk)) \
	ROM_REGION(0x2000, "audiocpu", 0) \
	ROM_LOAD_OPTIONAL("soundbios.rom", 0x0000, 0x2000, NO_DUMP)

#define PC88_KANJI2(file) \
	ROM_REGION(0x40000, "gfx1", 0) \
	ROM_LOAD_OPTIONAL("kanji1.rom", 0x00000, 0x20000, CRC(6178bd43)) \
	ROM_REGION(0x20000, "kanji2", 0) \
	ROM_LOAD_OPTIONAL(file, 0x00000, 0x20000, CRC(376eb677))

#define PC88SR_SET(name) \
	ROM_START(name) \
	PC88SR_MAIN("mk2sr_n80.rom", 27e1857d, "mk2sr_n88.rom", a0fc0473, "mk2sr_n88_0.rom", 710a63ec, \
	            "n88_1.rom", c0bd2aa6, "n88_2.rom", af2b6efa, "n88_3.rom", 7713c519, "disk.rom", 2158d307, 0x800) \
	ROM_REGION(0x40000, "gfx1", 0) \
	ROM_LOAD_OPTIONAL("kanji1.rom", 0x00000, 0x20000, CRC(6178bd43)) \
	ROM_LOAD_OPTIONAL("kanji2.rom", 0x20000, 0x20000, CRC(154803cc)) \
	ROM_END

PC88SR_SET(pc8001mk2sr)
PC88SR_SET(pc8801mk2sr)

ROM_START(pc8801mk2fr)
	PC88SR_MAIN("m2fr_n80.rom", 27e1857d, "m2fr_n88.rom", b9daf1aa, "m2fr_n88_0.rom", 710a63ec,
	            "m2fr_n88_1.rom", e3e78a37, "m2fr_n88_2.rom", 98c3a7b2, "m2fr_n88_3.rom", 0ca08abd,
	            "m2fr_disk.rom", 2163b304, 0x800)
	ROM_REGION(0x40000, "gfx1", 0)
	ROM_LOAD_OPTIONAL("kanji1.rom", 0x00000, 0x20000, CRC(6178bd43))
ROM_END

ROM_START(pc8801mk2mr)
	PC88SR_MAIN("m2mr_n80.rom", f074b515, "m2mr_n88.rom", 69caa38e, "m2mr_n88_0.rom", 710a63ec,
	            "m2mr_n88_1.rom", e3e78a37, "m2mr_n88_2.rom", 11176e0b, "m2mr_n88_3.rom", 0ca08abd,
	            "m2mr_disk.rom", 2447516b, 0x2000)
	PC88_KANJI2("m2mr_kanji2.rom")
ROM_END

ROM_START(pc8801mh)
	PC88SR_MAIN("mh_n80.rom", 8a2a1e17, "mh_n88.rom", 64c5d162, "mh_n88_0.rom", deb384fb,
	            "mh_n88_1.rom", 7ad5d943, "mh_n88_2.rom", 6aa6b6d8, "mh_n88_3.rom", 692cbcd8,
	            "mh_disk.rom", a222ecf0, 0x2000)
	PC88_KANJI2("mh_kanji2.rom")
ROM_END

ROM_START(pc8801fa)
	PC88SR_MAIN("fa_n80.rom", 8a2a1e17, "fa_n88.rom", 73573432, "fa_n88_0.rom", a72697d7,
	            "fa_n88_1.rom", 7ad5d943, "fa_n88_2.rom", 6aee9a4e, "fa_n88_3.rom", 692cbcd8,
	            "fa_disk.rom", 2163b304, 0x800)
	PC88_KANJI2("fa_kanji2.rom")
ROM_END

ROM_START(pc8801ma)
	PC88SR_MAIN("ma_n80.rom", 8a2a1e17, "ma_n88.rom", 73573432, "ma_n88_0.rom", a72697d7,
	            "ma_n88_1.rom", 7ad5d943, "ma_n88_2.rom", 6aee9a4e, "ma_n88_3.rom", 692cbcd8,
	            "ma_disk.rom", a222ecf0, 0x2000)
	PC88_KANJI2("ma_kanji2.rom")
	ROM_REGION(0x80000, "dictionary", 0)
	ROM_LOAD_OPTIONAL("ma_jisyo.rom", 0x00000, 0x80000, CRC(a6108f4d))
ROM_END

ROM_START(pc8801ma2)
	PC88SR_MAIN("ma2_n80.rom", 8a2a1e17, "ma2_n88.rom", ae1a6ebc, "ma2_n88_0.rom", a72697d7,
	            "ma2_n88_1.rom", 7ad5d943, "ma2_n88_2.rom", 1d6277b6, "ma2_n88_3.rom", 692cbcd8,
	            "ma2_disk.rom", a222ecf0, 0x2000)
	PC88_KANJI2("ma2_kanji2.rom")
	ROM_REGION(0x80000, "dictionary", 0)
	ROM_LOAD_OPTIONAL("ma2_jisyo.rom", 0x00000, 0x80000, CRC(856459af))
ROM_END

ROM_START(pc8801mc)
	PC88SR_MAIN("mc_n80.rom", 8a2a1e17, "mc_n88.rom", 356d5719, "mc_n88_0.rom", a72697d7,
	            "mc_n88_1.rom", 7ad5d943, "mc_n88_2.rom", 1d6277b6, "mc_n88_3.rom", 692cbcd8,
	            "mc_disk.rom", a222ecf0, 0x2000)
	PC88_KANJI2("mc_kanji2.rom")
	ROM_REGION(0x80000, "dictionary", 0)
	ROM_LOAD_OPTIONAL("mc_jisyo.rom", 0x00000, 0x80000, CRC(bd6eb062))
	ROM_REGION(0x10000, "cdrom", 0)
	ROM_LOAD("cdbios.rom", 0x00000, 0x10000, CRC(5c230221))
ROM_END

ROM_START(pc88va)
	ROM_REGION(0xb0000, "maincpu", 0)
	ROM_LOAD("varom00.rom", 0x10000, 0x80000, CRC(98c9959a))
	ROM_LOAD("varom08.rom", 0x90000, 0x20000, CRC(eef6d4a0))
	ROM_REGION(0x20000, "cpu2", 0)
	ROM_LOAD("varom1.rom", 0x00000, 0x20000, CRC(7e767f00))
	ROM_REGION(0x2000, "sub", 0)
	ROM_LOAD("vasubsys.rom", 0x0000, 0x2000, CRC(08962850))
	ROM_REGION(0x2000, "audiocpu", 0)
	ROM_LOAD_OPTIONAL("soundbios.rom", 0x0000, 0x2000, NO_DUMP)
	ROM_REGION(0x50000, "gfx1", 0)
	ROM_LOAD("vafont.rom", 0x00000, 0x50000, CRC(b40d34e4))
	ROM_REGION(0x80000, "dictionary", 0)
	ROM_LOAD("vadic.rom", 0x00000, 0x80000, CRC(a6108f4d))
ROM_END

#undef PC88SR_MAIN
#undef PC88_KANJI2
#undef PC88SR_SET

/* ----- system drivers ----- */

#define PC88_DRIVER(name, parent, description, year, config, ports, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/pc8801.cpp", parent, #name, description, year, \
		                                "Nippon Electronic Company", config, INPUT_PORTS_NAME(ports), nullptr, \
		                                ROM_NAME(name), nullptr, flags };

PC88_DRIVER(pc8001mk2sr, "pc8801", "PC-8001mkIISR", "1985", pc88_machine_config, pc88sr, GAME_NOT_WORKING)
PC88_DRIVER(pc8801, "0", "PC-8801", "1981", pc88_machine_config, pc8801, GAME_NOT_WORKING)
PC88_DRIVER(pc8801mk2, "pc8801", "PC-8801mkII", "1983", pc88_machine_config, pc8801, GAME_NOT_WORKING)
PC88_DRIVER(pc8801mk2sr, "pc8801", "PC-8801mkIISR", "1985", pc88sr_machine_config, pc8801, GAME_NOT_WORKING)
PC88_DRIVER(pc8801mk2fr, "pc8801", "PC-8801mkIIFR", "1985", pc88sr_machine_config, pc8801, GAME_NOT_WORKING)
PC88_DRIVER(pc8801mk2mr, "pc8801", "PC-8801mkIIMR", "1985", pc88sr_machine_config, pc8801, GAME_NOT_WORKING)
PC88_DRIVER(pc8801mh, "pc8801", "PC-8801MH", "1986", pc88sr_machine_config, pc8801, GAME_NOT_WORKING)
PC88_DRIVER(pc8801fa, "pc8801", "PC-8801FA", "1987", pc88sr_machine_config, pc8801, GAME_NOT_WORKING)
PC88_DRIVER(pc8801ma, "pc8801", "PC-8801MA", "1987", pc88sr_machine_config, pc8801, GAME_NOT_WORKING)
PC88_DRIVER(pc8801ma2, "pc8801", "PC-8801MA2", "1988", pc88sr_machine_config, pc8801, GAME_NOT_WORKING)
PC88_DRIVER(pc8801mc, "pc8801", "PC-8801MC", "1989", pc88sr_machine_config, pc8801, GAME_NOT_WORKING)
PC88_DRIVER(pc88va, "0", "PC-88VA", "1987", pc88va_machine_config, pc8801, GAME_NOT_WORKING | GAME_NO_SOUND)

#undef PC88_DRIVER
