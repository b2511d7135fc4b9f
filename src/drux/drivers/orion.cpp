// orion.cpp - the Orion records (orion128, orionms, orionz80, orionide,
// orionzms, orionidm, orionpro): configurations, maps and ROM sets.
#include "drux/machine/orion.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/fmtdefs.h"
#include "drux/formats/rk_cas.h"
#include "drux/machine/radio86kb.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/mc146818.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/video.h"

namespace {

// The six slots are positional: the reads of ports A, B and C, then the writes of A, B and C. Port
// A is therefore only read, while B and C are only written; swapping two entries of the same kind
// would still compile but cross the ports. ORION_PPIS gives this table to "ppi8255_1" and takes
// the second chip's table as its argument, because only the keyboard side differs between
// machines. That is why the MS7007 configurations remove and re-add just "ppi8255_2" after
// including their base, and keep this wiring unchanged.
const i8255a_interface orion128_ppi8255_interface_1 = {
	DEVCB_HANDLER(orion_romdisk_porta_r), DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_HANDLER(orion_romdisk_portb_w), DEVCB_HANDLER(orion_romdisk_portc_w)
};

// The first slot is an input, the density line the controller asks for through
// orion_wd17xx_dden_r. The next two, the interrupt and data request outputs, are unconnected, so
// no callback tells the machine that a command has ended or a byte is due. The four strings are
// device tags, indexed by drive number: drive 2 is looked up as "floppy2". They must match the
// tags ORION_MEDIA adds, so a drive renamed or dropped there has to change here too. The 8080, Z80
// and Pro configurations all take this same table through that macro.
const wd17xx_interface orion_wd17xx_interface = { DEVCB_LINE(orion_wd17xx_dden_r), DEVCB_NULL, DEVCB_NULL,
	                                              { "floppy0", "floppy1", "floppy2", "floppy3" } };

// A sector the image does not wholly hold is not on the disk.
const floppy_format orion_floppy_formats[] = { FLOPPY_OPTIONS_WHOLE_LIST };

// The five empty slots are the drive's line callbacks; nothing in the machine listens to them
// through this table. The drive type fixes the mechanism at 80 tracks on two sides, which gives 80
// x 2 = 160 track sides, while the format list decides which image files can be opened and how
// their sectors are laid out. The list is a separate array that has to be defined before this
// line. ORION_MEDIA hands this one object to all four drives, so a change here affects each drive
// of each Orion machine; a drive that should differ needs a table of its own.
const floppy_config orion_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                        FLOPPY_STANDARD_5_25_DSDD80, orion_floppy_formats, 0 };

// The three 1000s are the output loads, one for each of the chip's tone channels A, B and C. The
// four empty slots are the reads and writes of the chip's I/O ports, so a program that uses those
// ports reaches no other device. ORION_Z80_SOUND attaches this table to "ay8912", which the Z80
// and Pro configurations have and the plain orion128 one does not; that machine has only the tape
// sound. The chip is mixed at 1.0, level with the speaker and four times the 0.25 gain of the
// tape.
const ay8910_interface orionz80_ay_interface = {
	AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL
};

// This is the tag of the device whose signal the "wave" sound plays, so it has to stay equal to
// the name in MCONFIG_CASSETTE_ADD within ORION_MEDIA; if only one of the two changed, the sound
// would look for a device that is not there. As an array at namespace scope it lives as long as
// the program, so a configuration may keep its address. Both places that add "wave" use it, the
// orion128 configuration directly and the Z80 machines through ORION_Z80_SOUND, and both route it
// at 0.25 so that the tape stays quieter than a source at 1.0.
const char orion_cassette_tag[] = "cassette";

// WAV and the family's "rko" tapes.
const cassette_config orion_cassette_config = { orion_cassette_formats, nullptr,
                                                cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_ENABLED) };

} // namespace

// clang-format off
static ADDRESS_MAP_START(orion128_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xefff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0xf000, 0xf3ff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0xf400, 0xf4ff) AM_READWRITE(orion128_system_r, orion128_system_w)
	AM_RANGE(0xf500, 0xf5ff) AM_READWRITE(orion128_romdisk_r, orion128_romdisk_w)
	AM_RANGE(0xf700, 0xf7ff) AM_READWRITE(orion128_floppy_r, orion128_floppy_w)
	AM_RANGE(0xf800, 0xffff) AM_ROM
	AM_RANGE(0xf800, 0xf8ff) AM_WRITE(orion128_video_mode_w)
	AM_RANGE(0xf900, 0xf9ff) AM_WRITE(orion128_memory_page_w)
	AM_RANGE(0xfa00, 0xfaff) AM_WRITE(orion128_video_page_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(orion128_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xf8, 0xf8) AM_WRITE(orion128_video_mode_w)
	AM_RANGE(0xf9, 0xf9) AM_WRITE(orion128_memory_page_w)
	AM_RANGE(0xfa, 0xfa) AM_WRITE(orion128_video_page_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(orionz80_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0xefff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0xf000, 0xf3ff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xf400, 0xf7ff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0xf800, 0xffff) AM_READWRITE_BANK("bank5")
ADDRESS_MAP_END

static ADDRESS_MAP_START(orionz80_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(orionz80_io_r, orionz80_io_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(orionpro_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x1fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x2000, 0x3fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x8000, 0xbfff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0xc000, 0xefff) AM_READWRITE_BANK("bank5")
	AM_RANGE(0xf000, 0xf3ff) AM_READWRITE_BANK("bank6")
	AM_RANGE(0xf400, 0xf7ff) AM_READWRITE_BANK("bank7")
	AM_RANGE(0xf800, 0xffff) AM_READWRITE_BANK("bank8")
ADDRESS_MAP_END

static ADDRESS_MAP_START(orionpro_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(orionpro_io_r, orionpro_io_w)
ADDRESS_MAP_END
// clang-format on

/* ----- machine configurations ----- */

#define ORION_SCREEN \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_REFRESH_RATE(50) \
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(384, 256) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 383, 0, 255) \
	MCONFIG_PALETTE_LENGTH(18) \
	MCONFIG_PALETTE_INIT(orion128_palette_init) \
	MCONFIG_VIDEO_START(orion128_video_start) \
	MCONFIG_VIDEO_UPDATE(orion128_video_update)

#define ORION_MEDIA \
	MCONFIG_CASSETTE_ADD("cassette", orion_cassette_config) \
	MCONFIG_WD17XX_ADD("wd1793", WD1793, orion_wd17xx_interface) \
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", orion_floppy_config) \
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", orion_floppy_config) \
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", orion_floppy_config) \
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", orion_floppy_config) \
	MCONFIG_CARTSLOT_ADD("cart") \
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin,rom") \
	MCONFIG_CARTSLOT_NOT_MANDATORY

#define ORION_PPIS(keyboard) \
	MCONFIG_DEVICE_ADD("ppi8255_1", I8255A, 0) \
	MCONFIG_DEVICE_CONFIG(orion128_ppi8255_interface_1) \
	MCONFIG_DEVICE_ADD("ppi8255_2", I8255A, 0) \
	MCONFIG_DEVICE_CONFIG(keyboard)

#define ORION_Z80_SOUND \
	MCONFIG_SPEAKER_STANDARD_MONO("mono") \
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0) \
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0) \
	MCONFIG_SOUND_CONFIG(orion_cassette_tag) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25) \
	MCONFIG_SOUND_ADD("ay8912", SOUND_AY8912, 1773400) \
	MCONFIG_SOUND_CONFIG(orionz80_ay_interface) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

MCONFIG_START(orion128_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, orion128_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, orion128_io)
	MCONFIG_MACHINE_START(orion128_machine_start)
	MCONFIG_MACHINE_RESET(orion128_machine_reset)
	ORION_PPIS(radio86_keyboard_ppi_interface)
	ORION_SCREEN
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(orion_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	ORION_MEDIA
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("256K")
	MCONFIG_RAM_DEFAULT_VALUE(0x00)
MCONFIG_END

MCONFIG_START(orion128ms_machine_config)
	MCONFIG_INCLUDE(orion128_machine_config)
	MCONFIG_DEVICE_REMOVE("ppi8255_2")
	MCONFIG_DEVICE_ADD("ppi8255_2", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(ms7007_keyboard_ppi_interface)
MCONFIG_END

MCONFIG_START(orionz80_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, orionz80_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, orionz80_io)
	MCONFIG_CPU_VBLANK_INT("screen", orionz80_interrupt)
	MCONFIG_MACHINE_START(orionz80_machine_start)
	MCONFIG_MACHINE_RESET(orionz80_machine_reset)
	ORION_PPIS(radio86_keyboard_ppi_interface)
	ORION_SCREEN
	MCONFIG_NVRAM_HANDLER(mc146818_nvram_handler)
	ORION_Z80_SOUND
	ORION_MEDIA
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("512K")
	MCONFIG_RAM_DEFAULT_VALUE(0x00)
MCONFIG_END

MCONFIG_START(orionz80ms_machine_config)
	MCONFIG_INCLUDE(orionz80_machine_config)
	MCONFIG_DEVICE_REMOVE("ppi8255_2")
	MCONFIG_DEVICE_ADD("ppi8255_2", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(ms7007_keyboard_ppi_interface)
MCONFIG_END

MCONFIG_START(orionpro_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 5000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, orionpro_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, orionpro_io)
	MCONFIG_MACHINE_RESET(orionpro_machine_reset)
	ORION_PPIS(radio86_keyboard_ppi_interface)
	ORION_SCREEN
	ORION_Z80_SOUND
	ORION_MEDIA
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("512K")
	MCONFIG_RAM_DEFAULT_VALUE(0x00)
MCONFIG_END

/* ----- ROM sets ----- */

// The ROM disk: at most 64 KB of the cartridge, the rest of the window 0xFF.
#define ORION_CART ROM_CART_LOAD("cart", 0x10000, 0x10000, ROM_OPTIONAL | ROM_NOMIRROR | ROM_FILL_FF)
#define MONITOR(n, file, hash) ROMX_LOAD(file, 0xf800, 0x800, hash, ROM_BIOS(n))

// clang-format off
ROM_START(orion128)
	ROM_REGION(0x30000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "m2rk", "Version 3.2 rk")
	MONITOR(1, "m2rk.bin", CRC(2025c234) SHA1(caf86918629be951fe698cddcdf4589f07e2fb96))
	ROM_SYSTEM_BIOS(1, "m2_2rk", "Version 3.2.2 rk")
	MONITOR(2, "m2_2rk.bin", CRC(fc662351) SHA1(7c6de67127fae5869281449de1c503597c0c058e))
	ORION_CART
ROM_END

ROM_START(orionms)
	ROM_REGION(0x30000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("ms7007.bin", 0xf800, 0x800, CRC(c6174ba3) SHA1(8f9a42c3e09684718fe4121a8408e7860129d26f))
	ORION_CART
ROM_END

ROM_START(orionz80)
	ROM_REGION(0x30000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "m31", "Version 3.1")
	MONITOR(1, "m31.bin", CRC(007c6dc6) SHA1(338ff95497c820338f7f79c75f65bc540a5541c4))
	ROM_SYSTEM_BIOS(1, "m32zrk", "Version 3.2 zrk")
	MONITOR(2, "m32zrk.bin", CRC(4ec3f012) SHA1(6b0b2bfc515a80e7caf72c3c33cf2dcf192d4711))
	ROM_SYSTEM_BIOS(2, "m33zrkd", "Version 3.3 zrkd")
	MONITOR(3, "m33zrkd.bin", CRC(f404032d) SHA1(088cd9ed05f0dda4fa0a005c609208d9f57ad3d9))
	ROM_SYSTEM_BIOS(3, "m34zrk", "Version 3.4 zrk")
	MONITOR(4, "m34zrk.bin", CRC(787c3903) SHA1(476c1c0b88e5efb582292eebec15e24d054c8851))
	ROM_SYSTEM_BIOS(4, "m35zrkd", "Version 3.5 zrkd")
	MONITOR(5, "m35zrkd.bin", CRC(9368b38f) SHA1(64a77f22119d40c9b18b64d78ad12acc6fff9efb))
	ROM_SYSTEM_BIOS(5, "peter", "Peterburg '91")
	MONITOR(6, "peter.bin", CRC(df9b1d8c) SHA1(c7f1e074e58ad1c1799cf522161b4f4cffa5aefa))
	ORION_CART
ROM_END

ROM_START(orionide)
	ROM_REGION(0x30000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("m35zrkh.bin", 0xf800, 0x800, CRC(b7745f28) SHA1(c3bd3e662db7ec56ecbab54bf6b3a4c26200d0bb))
	ORION_CART
ROM_END

ROM_START(orionzms)
	ROM_REGION(0x30000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "m32zms", "Version 3.2 zms")
	MONITOR(1, "m32zms.bin", CRC(44cfd2ae) SHA1(84d53fbc249938c56be76ee4e6ab297f0461835b))
	ROM_SYSTEM_BIOS(1, "m34zms", "Version 3.4 zms")
	MONITOR(2, "m34zms.bin", CRC(0f87a80b) SHA1(ab1121092e61268d8162ed8a7d4fd081016a409a))
	ROM_SYSTEM_BIOS(2, "m35zmsd", "Version 3.5 zmsd")
	MONITOR(3, "m35zmsd.bin", CRC(f714ff37) SHA1(fbe9514adb3384aff146cbedd4fede37ce9591e1))
	ORION_CART
ROM_END

ROM_START(orionidm)
	ROM_REGION(0x30000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("m35zmsh.bin", 0xf800, 0x800, CRC(01e66df4) SHA1(8c785a3c32fe3eacda73ec79157b41a6e4b63ba8))
	ORION_CART
ROM_END

ROM_START(orionpro)
	ROM_REGION(0x32000, "maincpu", ROMREGION_ERASEFF)
	ORION_CART
	ROM_SYSTEM_BIOS(0, "ver21", "Version 2.1")
	ROMX_LOAD("rom1-210.bin", 0x20000, 0x2000, CRC(8e1a0c78) SHA1(61c8a5ed596ce7e3fd32da920dcc80dc5375b421), ROM_BIOS(1))
	ROMX_LOAD("rom2-210.bin", 0x22000, 0x10000, CRC(7cb7a49b) SHA1(601f3dd61db323407c4874fd7f23c10dccac0209), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "ver20", "Version 2.0")
	ROMX_LOAD("rom1-200.bin", 0x20000, 0x2000, CRC(4fbe83cc) SHA1(9884d43770b4c0fbeb519b96618b01957c0b8511), ROM_BIOS(2))
	ROMX_LOAD("rom2-200.bin", 0x22000, 0x10000, CRC(618aaeb7) SHA1(3e7e5d3ff9d2c683708928558e69aa62db877811), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "ver10", "Version 1.0")
	ROMX_LOAD("rom1-100.bin", 0x20000, 0x2000, CRC(4fd6c408) SHA1(b0c2e4fb5be5a74a7efa9bba14b746865122af1d), ROM_BIOS(3))
	ROMX_LOAD("rom2-100.bin", 0x22000, 0x8000, CRC(370ffdca) SHA1(169e2acac2d0b382e2d0a144da0af18bfa38db5c), ROM_BIOS(3))
ROM_END
// clang-format on

#undef MONITOR

#define ORION_DRIVER(name, parent, description, year, config, ports) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/orion.cpp", parent, #name, description, year, "<unknown>", \
		                                config, INPUT_PORTS_NAME(ports), nullptr, ROM_NAME(name), nullptr, 0 };

ORION_DRIVER(orion128, "0", "Orion 128", "1990", orion128_machine_config, radio86)
ORION_DRIVER(orionms, "orion128", "Orion 128 (MS7007)", "1990", orion128ms_machine_config, ms7007)
ORION_DRIVER(orionz80, "orion128", "Orion 128 + Z80 Card II", "1990", orionz80_machine_config, radio86)
ORION_DRIVER(orionide, "orion128", "Orion 128 + Z80 Card II + IDE", "1990", orionz80_machine_config, radio86)
ORION_DRIVER(orionzms, "orion128", "Orion 128 + Z80 Card II (MS7007)", "1990", orionz80ms_machine_config, ms7007)
ORION_DRIVER(orionidm, "orion128", "Orion 128 + Z80 Card II + IDE (MS7007)", "1990", orionz80ms_machine_config,
             ms7007)
ORION_DRIVER(orionpro, "orion128", "Orion Pro", "1994", orionpro_machine_config, radio86)
