// a7800.cpp - the Atari 7800 (NTSC and PAL): a 6502 at 1.79 MHz, MARIA, the
// TIA for sound and buttons, a 6532 RIOT for the joysticks and console
// switches, 4 KB of RAM, the BIOS and an "a78" cartridge.
//
//   0000-001F TIA        0020-003F MARIA   (both mirrored at 0100, 0200, 0300)
//   0040-00FF RAM (2040) 0140-01FF RAM (2140)   0280-02FF RIOT
//   0480-04FF RAM (mirror 0580)   1800-27FF RAM   2800-3FFF RAM (2000-27FF again)
//   4000-FFFF cartridge: banks at 4000, 8000, A000, C000; E000 the region
#include "drux/devices/cartslot.h"
#include "drux/machine/a7800.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/riot6532.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/pokey.h"
#include "emu/sound/tiaintf.h"
#include "emu/video.h"
#include "emu/video/maria.h"

namespace {

// Builds two consoles, NTSC and PAL, from one address map and one set of input ports. Each driver
// record names an init function that passes its line count and region flag through
// a7800_common_init to the machine code and to MARIA. While running, the CPU reaches the chips and
// banks through the map, and the RIOT calls back here for joysticks and console switches. The PAL
// configuration includes the NTSC one and overrides the clocks and screen timing, so an NTSC
// change carries over unless PAL replaces it. Line counts appear in both the init functions and
// the configurations and must agree.
uint8_t a7800_joysticks_r(running_device *device, uint32_t) { return uint8_t(input_port_read(device->machine, "joysticks")); }

// Supplies the RIOT's second input port. Buttons are active low and unused bits read 1, so with
// nothing pressed and both difficulty switches at B the value is 0x3f; holding Select clears 0x02
// and gives 0x3d. A difficulty switch at A sets its bit instead, so left at A alone reads 0x7f.
uint8_t a7800_console_buttons_r(running_device *device, uint32_t)
{
	// The cast loses nothing, because the port defines bits 0x01 to 0x80 only. The tag must match
	// its PORT_START name.
	return uint8_t(input_port_read(device->machine, "console_buttons"));
}

// The slots are positional: port A input, then port B input. Swapping the first two would put the
// joystick directions where programs expect the console switches. The other three callbacks are
// unconnected.
const riot6532_interface a7800_riot_interface = { DEVCB_HANDLER(a7800_joysticks_r),
	                                              DEVCB_HANDLER(a7800_console_buttons_r), DEVCB_NULL, DEVCB_NULL,
	                                              DEVCB_NULL };

// Holds the steps both regions share. The lines argument has to equal the maria_line count and the
// screen height in the matching configuration, 262 or 312.
void a7800_common_init(running_machine *machine, int32_t lines, int32_t ispal)
{
	// Only this call receives ispal; MARIA is told the line count but not the region.
	a7800_init(machine, lines, ispal);
	// Offsets in the maincpu region equal CPU addresses, so base + 0x20 is the storage behind
	// 0x0020, where the map places MARIA's registers. The region must therefore keep its tag and
	// start at CPU address 0.
	maria_init(machine, machine->firstcpu, memory_region_base(machine, "maincpu") + 0x20, lines);
}

// At 60 frames a second, 262 lines make 15720 lines a second, or about 113.9 CPU cycles per line
// at NTSC_CLOCK.
void a7800_ntsc_init(running_machine *machine) { a7800_common_init(machine, 262, 0); }
// At 50 frames a second, 312 lines make 15600 lines a second, or about 113.7 cycles per line at
// PAL_CLOCK, close to the NTSC figure.
void a7800_pal_init(running_machine *machine) { a7800_common_init(machine, 312, 1); }

} // namespace

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(a7800_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x001f) AM_MIRROR(0x0300) AM_READWRITE(a7800_TIA_r, a7800_TIA_w)
	AM_RANGE(0x0020, 0x003f) AM_MIRROR(0x0300) AM_READWRITE(maria_r, maria_w)
	AM_RANGE(0x0040, 0x00ff) AM_READ_BANK("bank5") AM_WRITE(a7800_RAM0_w)
	AM_RANGE(0x0140, 0x01ff) AM_READWRITE_BANK("bank6")
	AM_RANGE(0x0280, 0x02ff) AM_DEVREADWRITE("riot", riot6532_r, riot6532_w)
	AM_RANGE(0x0480, 0x04ff) AM_MIRROR(0x0100) AM_READWRITE_BANK("bank10")
	AM_RANGE(0x2000, 0x27ff) AM_MIRROR(0x1800) AM_READWRITE_BANK("bank7")
	AM_RANGE(0x1800, 0x27ff) AM_READWRITE_BANK("bank11")
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank1")
	AM_RANGE(0x8000, 0x9fff) AM_READ_BANK("bank2")
	AM_RANGE(0xa000, 0xbfff) AM_READ_BANK("bank3")
	AM_RANGE(0xc000, 0xdfff) AM_READ_BANK("bank4")
	AM_RANGE(0xe000, 0xffff) AM_ROM
	AM_RANGE(0x4000, 0xffff) AM_WRITE(a7800_cart_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(a7800)
	PORT_START("joysticks")
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_PLAYER(2) PORT_8WAY
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_PLAYER(2) PORT_8WAY
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_PLAYER(2) PORT_8WAY
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_PLAYER(2) PORT_8WAY
	PORT_BIT(0x10, 0x10, JOYSTICK_UP) PORT_PLAYER(1) PORT_8WAY
	PORT_BIT(0x20, 0x20, JOYSTICK_DOWN) PORT_PLAYER(1) PORT_8WAY
	PORT_BIT(0x40, 0x40, JOYSTICK_LEFT) PORT_PLAYER(1) PORT_8WAY
	PORT_BIT(0x80, 0x80, JOYSTICK_RIGHT) PORT_PLAYER(1) PORT_8WAY

	PORT_START("buttons")
	PORT_BIT(0x01, 0x00, BUTTON1) PORT_PLAYER(2)
	PORT_BIT(0x02, 0x00, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x04, 0x00, BUTTON2) PORT_PLAYER(2)
	PORT_BIT(0x08, 0x00, BUTTON2) PORT_PLAYER(1)
	PORT_BIT(0xf0, 0xf0, UNUSED)

	PORT_START("vblank")
	PORT_BIT(0x7f, 0x7f, UNUSED)
	PORT_BIT(0x80, 0x00, VBLANK)

	PORT_START("console_buttons")
	PORT_BIT(0x01, 0x01, OTHER) PORT_NAME("Reset") PORT_CODE(KEYCODE(ITEM_ID_R))
	PORT_BIT(0x02, 0x02, OTHER) PORT_NAME("Select") PORT_CODE(KEYCODE(ITEM_ID_S))
	PORT_BIT(0x04, 0x04, UNUSED)
	PORT_BIT(0x08, 0x08, OTHER) PORT_NAME(DEF_STR(Pause)) PORT_CODE(KEYCODE(ITEM_ID_O))
	PORT_BIT(0x30, 0x30, UNUSED)
	PORT_DIPNAME(0x40, 0x00, "Left Difficulty Switch")
	PORT_DIPSETTING(0x40, "A")
	PORT_DIPSETTING(0x00, "B")
	PORT_DIPNAME(0x80, 0x00, "Right Difficulty Switch")
	PORT_DIPSETTING(0x80, "A")
	PORT_DIPSETTING(0x00, "B")
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

#define NTSC_CLOCK 1789772   // 3,579,545 / 2
#define PAL_CLOCK  1773447   // 3,546,894 / 2

MCONFIG_START(a7800_ntsc_config)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, NTSC_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, a7800_mem)
	MCONFIG_CPU_FRAME_INT(maria_line, 262)

	MCONFIG_MACHINE_RESET(a7800_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 25, 249)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500LL * 1000000000000LL)
	MCONFIG_PALETTE_LENGTH(768)
	MCONFIG_PALETTE_INIT(a7800_palette_ntsc_init)
	MCONFIG_VIDEO_START(maria_video_start)
	MCONFIG_VIDEO_UPDATE(maria_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("tia", SOUND_TIA, 31400)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
	MCONFIG_SOUND_ADD("pokey", SOUND_POKEY, NTSC_CLOCK)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_DEVICE_ADD("riot", RIOT6532, 1193181)
	MCONFIG_DEVICE_CONFIG(a7800_riot_interface)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("a78")
	MCONFIG_CARTSLOT_START(a7800_cart_start)
	MCONFIG_CARTSLOT_LOAD(a7800_cart_load)
	MCONFIG_CARTSLOT_PARTIALHASH(a7800_partialhash)
MCONFIG_END

MCONFIG_START(a7800_pal_config)
	MCONFIG_INCLUDE(a7800_ntsc_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(PAL_CLOCK)
	MCONFIG_CPU_FRAME_INT(maria_line, 312)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(640, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 50, 275)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_PALETTE_INIT(a7800_palette_pal_init)
	MCONFIG_DEVICE_MODIFY("pokey")
	MCONFIG_DEVICE_CLOCK(PAL_CLOCK)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(a7800)
	ROM_REGION(0x30000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "a7800", "Atari 7800")
	ROMX_LOAD("7800.u7", 0xf000, 0x1000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "a7800pr", "Atari 7800 (prototype with Asteroids)")
	ROMX_LOAD("c300558-001a.u7", 0xc000, 0x4000, NO_DUMP, ROM_BIOS(2))
ROM_END

ROM_START(a7800p)
	ROM_REGION(0x30000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("7800pal.rom", 0xc000, 0x4000, NO_DUMP)
ROM_END

/* ----- system records ----- */

extern const game_driver driver_a7800;
// Two BIOS images can be chosen, and both end at 0xffff: 0xf000 + 0x1000 and 0xc000 + 0x4000 each
// stop at 0x10000. Either one thus supplies the 6502 vectors at 0xfffa to 0xffff, which the map
// reads straight from the region.
const game_driver driver_a7800 = { "src/drux/drivers/a7800.cpp", "0", "a7800", "Atari 7800 (NTSC)", "1986", "Atari",
	                               a7800_ntsc_config, INPUT_PORTS_NAME(a7800), a7800_ntsc_init, ROM_NAME(a7800),
	                               nullptr, 0 };
// Without this declaration the const record below would have internal linkage and could not be
// named from another source file.
extern const game_driver driver_a7800p;
// Naming a7800 as parent makes this a clone of the NTSC set. It shares that set's input ports but
// has its own configuration, init function and single 16 KB BIOS.
const game_driver driver_a7800p = { "src/drux/drivers/a7800.cpp", "a7800", "a7800p", "Atari 7800 (PAL)", "1986", "Atari",
	                                a7800_pal_config, INPUT_PORTS_NAME(a7800), a7800_pal_init, ROM_NAME(a7800p),
	                                nullptr, 0 };
