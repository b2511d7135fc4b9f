// ti99_8.cpp - the TI-99/8 and 99/8E records: a TMS9995 console with the
// 99/4A's video, sound and speech behind a page mapper, the expansion box
// and the cartridge port.
#include "drux/devices/cassette.h"
#include "drux/devices/harddriv.h"
#include "drux/drivers/ti99_4x.h"
#include "drux/machine/ti99_4x.h"
#include "drux/machine/ti99_8.h"
#include "drux/machine/ti99_cards.h"
#include "drux/machine/ti99_peb.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/tms9901.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/sn76496.h"
#include "emu/sound/spchrom.h"
#include "emu/sound/tms5220.h"
#include "emu/sound/wave.h"
#include "emu/video.h"
#include "emu/video/tms9928a.h"

// Builds the two machine records of the 99/8 family: bus maps, keyboard matrix, device lists, ROM
// list and driver entries. The driver init fills the shared ti99_console state and its hook table,
// which must be ready before machine start because that ends by calling the start hook. At run
// time every CPU memory access goes through ti99_8_r and ti99_8_w, while the CRU map splits I/O
// between the TMS9901, the cartridge port and the expansion box. CRU reads are decoded by byte and
// writes by bit, so the box's first bit, 0x800, is written at 0x0800 but read at 0x0100 (0x800 /
// 8). The European machine is the US one with a few settings replaced.
#define TI99_8_SOURCE "src/drux/drivers/ti99_8.cpp"

// Driver init for both records; the 50 Hz machine is told apart later, by its start function and
// its screen rate, not here.
static void ti99_8_init(running_machine *machine)
{
	// ti99_console is one global shared by the whole family, so fields that other models set
	// differently are written here even when the value is false.
	ti99_console.model = TI99_MODEL_8;
	ti99_console.has_evpc = false;
	// Points into the 0x1C800-byte "maincpu" region and owns nothing; 0x16700 bytes lie between
	// this address and the region's end, which bounds any index from it.
	ti99_console.xram_base = memory_region_base(machine, "maincpu") + 0x6100;
	ti99_console.console_grom = memory_region_base(machine, "cons_grom");
	// The GROM image covers only 0x0000-0x5FFF of the 0x10000-byte region. The test keeps a null
	// base from reaching the fill.
	if (ti99_console.console_grom != nullptr)
		ti99_grom_phantom_fill(ti99_console.console_grom);
	ti99_8_init_map(machine);
	// Fills the hook table in place, inside ti99_console, so the bus handlers find the cards
	// there.
	ti99_cards_set_hooks(&ti99_console.hooks);
}

// The US and European video chips differ in the first field and the 15/13 pair; both report
// interrupts through the same callback.
static const TMS9928A_interface ti99_8_vdp = { 3, 0x4000, 15, 15, ti99_vdp_interrupt };
static const TMS9928A_interface ti99_8e_vdp = { 4, 0x4000, 13, 13, ti99_vdp_interrupt };
// MCONFIG_MACHINE_START names a function that gets only the machine, so each variant has a wrapper
// that supplies its own video interface to the common start.
static void ti99_8_start(running_machine *machine) { ti99_machine_start(machine, &ti99_8_vdp); }
static void ti99_8e_start(running_machine *machine) { ti99_machine_start(machine, &ti99_8e_vdp); }

// The mask is passed twice, as the bit and as PORT_BIT's second argument, like the joystick lines
// in KEY14 and KEY15. The item is pasted onto ITEM_ID_, so K(0x08, "FCTN", LALT) binds
// ITEM_ID_LALT.
#define K(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
// Adds the plain character, then the shifted one. Here the item is an ordinary argument, so it is
// macro-expanded before K pastes it: an object-like macro named like a key would change the
// result. The K key itself works because a bare K with no parenthesis after it is not a macro
// call.
#define KC(mask, name, item, c1, c2) K(mask, name, item) PORT_CHAR(c1) PORT_CHAR(c2)
// Marks matrix positions without a key: bit 0 in KEY0 to KEY12, and bits 0-2 (mask 0x07) in KEY13.
#define NOKEY(mask) PORT_BIT(mask, mask, UNUSED)

// clang-format off
static ADDRESS_MAP_START(ti99_8_memmap, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(ti99_8_r, ti99_8_w)
ADDRESS_MAP_END

// Reads by CRU byte, writes by CRU bit.
static ADDRESS_MAP_START(ti99_8_cru, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0x007f) AM_DEVREAD("tms9901", tms9901_cru_r)
	AM_RANGE(0x0080, 0x00ff) AM_READ(ti99_cart_cru_r)
	AM_RANGE(0x0100, 0x02ff) AM_READ(ti99_8_peb_cru_r)
	AM_RANGE(0x0000, 0x03ff) AM_DEVWRITE("tms9901", tms9901_cru_w)
	AM_RANGE(0x0400, 0x07ff) AM_WRITE(ti99_cart_cru_w)
	AM_RANGE(0x0800, 0x17ff) AM_WRITE(ti99_8_peb_cru_w)
ADDRESS_MAP_END

INPUT_PORTS_START(ti99_8)
	PORT_INCLUDE(ti99_common)
	PORT_INCLUDE(ti99_usbsm8)
	PORT_INCLUDE(ti99_hsgpl_cartslot)
	PORT_START("HFDCDIP")
	PORT_DIPNAME(0x03, 0x02, "HFDC drive config") PORT_CONDITION("DISKCTRL", 0x07, COND_EQUALS, 0x03)
		PORT_DIPSETTING(0x00, "40 track, 16 ms")
		PORT_DIPSETTING(0x01, "40 track, 8 ms")
		PORT_DIPSETTING(0x02, "80 track, 2 ms")
		PORT_DIPSETTING(0x03, "80 track HD, 2 ms")
	// one column a port: bits 4, 3, 2, 1 (bit 0: the joysticks' fire)
	PORT_START("KEY0")
	NOKEY(0x01) K(0x02, "LSHIFT", LSHIFT) K(0x04, "CTRL", LCONTROL) K(0x08, "FCTN", LALT)
	K(0x10, "ALPHA LOCK", CAPSLOCK) PORT_TOGGLE
	PORT_START("KEY1")
	NOKEY(0x01) KC(0x02, "Z", Z, 'z', 'Z') KC(0x04, "A", A, 'a', 'A') KC(0x08, "Q", Q, 'q', 'Q') KC(0x10, "1 ! DEL", 1, '1', '!')
	PORT_START("KEY2")
	NOKEY(0x01) KC(0x02, "X (DOWN)", X, 'x', 'X') KC(0x04, "S (LEFT)", S, 's', 'S') KC(0x08, "W", W, 'w', 'W')
	KC(0x10, "2 @ INS", 2, '2', '@')
	PORT_START("KEY3")
	NOKEY(0x01) KC(0x02, "C", C, 'c', 'C') KC(0x04, "D (RIGHT)", D, 'd', 'D') KC(0x08, "E (UP)", E, 'e', 'E')
	KC(0x10, "3 #", 3, '3', '#')
	PORT_START("KEY4")
	NOKEY(0x01) KC(0x02, "V", V, 'v', 'V') KC(0x04, "F", F, 'f', 'F') KC(0x08, "R", R, 'r', 'R') KC(0x10, "4 $ CLEAR", 4, '4', '$')
	PORT_START("KEY5")
	NOKEY(0x01) KC(0x02, "B", B, 'b', 'B') KC(0x04, "G", G, 'g', 'G') KC(0x08, "T", T, 't', 'T') KC(0x10, "5 % BEGIN", 5, '5', '%')
	PORT_START("KEY6")
	NOKEY(0x01) KC(0x02, "N", N, 'n', 'N') KC(0x04, "H", H, 'h', 'H') KC(0x08, "Y", Y, 'y', 'Y') KC(0x10, "6 ^ PROC'D", 6, '6', '^')
	PORT_START("KEY7")
	NOKEY(0x01) KC(0x02, "M", M, 'm', 'M') KC(0x04, "J", J, 'j', 'J') KC(0x08, "U", U, 'u', 'U') KC(0x10, "7 & AID", 7, '7', '&')
	PORT_START("KEY8")
	NOKEY(0x01) KC(0x02, ", <", COMMA, ',', '<') KC(0x04, "K", K, 'k', 'K') KC(0x08, "I", I, 'i', 'I')
	KC(0x10, "8 * REDO", 8, '8', '*')
	PORT_START("KEY9")
	NOKEY(0x01) KC(0x02, ". >", STOP, '.', '>') KC(0x04, "L", L, 'l', 'L') KC(0x08, "O", O, 'o', 'O')
	KC(0x10, "9 ( BACK", 9, '9', '(')
	PORT_START("KEY10")
	NOKEY(0x01) KC(0x02, "/ ?", SLASH, '/', '?') KC(0x04, "; :", COLON, ';', ':') KC(0x08, "P", P, 'p', 'P')
	KC(0x10, "0 )", 0, '0', ')')
	PORT_START("KEY11")
	NOKEY(0x01) K(0x02, "RSHIFT", RSHIFT) KC(0x04, "' \"", QUOTE, '\'', '"') KC(0x08, "[ {", OPENBRACE, '[', '{')
	KC(0x10, "= + QUIT", EQUALS, '=', '+')
	PORT_START("KEY12")
	NOKEY(0x01) KC(0x02, "SPACE", SPACE, ' ', ' ') K(0x04, "ENTER", ENTER) PORT_CHAR(13) KC(0x08, "] }", CLOSEBRACE, ']', '}')
	KC(0x10, "- _", MINUS, '-', '_')
	PORT_START("KEY13")
	NOKEY(0x07) KC(0x08, "` ~", TILDE, '`', '~') KC(0x10, "\\ |", BACKSLASH, '\\', '|')
	PORT_START("KEY14")
	PORT_BIT(0x01, 0x01, BUTTON1) PORT_PLAYER(1) PORT_BIT(0x02, 0x02, JOYSTICK_UP) PORT_PLAYER(1) PORT_8WAY
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_PLAYER(1) PORT_8WAY PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_PLAYER(1) PORT_8WAY
	PORT_BIT(0x10, 0x10, JOYSTICK_DOWN) PORT_PLAYER(1) PORT_8WAY
	PORT_START("KEY15")
	PORT_BIT(0x01, 0x01, BUTTON1) PORT_PLAYER(2) PORT_BIT(0x02, 0x02, JOYSTICK_UP) PORT_PLAYER(2) PORT_8WAY
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_PLAYER(2) PORT_8WAY PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_PLAYER(2) PORT_8WAY
	PORT_BIT(0x10, 0x10, JOYSTICK_DOWN) PORT_PLAYER(2) PORT_8WAY
INPUT_PORTS_END
// clang-format on

#undef K
#undef KC
#undef NOKEY

static const tms9995_config ti99_8_cpu_config = { 1, nullptr, 1 };
// Tells the "wave" sound which cassette to follow. It must equal the tag given to
// MCONFIG_CASSETTE_ADD below; the compiler does not check that the strings agree.
static const char *const ti99_8_cassette_tag = "cassette";
static const ti99_multicart_config ti99_8_multicart_config = { 1 };

// The "screen" and "mono" tags used here, and the machine reset, come from ti99_video_sound, so
// that include cannot be dropped alone. The CPU clock is exactly three times that of the SN76496
// (3579545 * 3 = 10738635). The 50 Hz configuration includes this one first and then overrides it,
// since a device must exist before MCONFIG_DEVICE_MODIFY can change it.
MCONFIG_START(ti99_8_60hz)
	MCONFIG_CPU_ADD("maincpu", tms9995_get_info, 10738635)
	MCONFIG_DEVICE_CONFIG(ti99_8_cpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ti99_8_memmap)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ti99_8_cru)
	MCONFIG_CPU_VBLANK_INT("screen", ti99_vblank_interrupt)
	MCONFIG_MACHINE_START(ti99_8_start)
	MCONFIG_GFXDECODE(ti99_8_gfxdecode)
	MCONFIG_INCLUDE(ti99_video_sound)
	MCONFIG_DEVICE_ADD("tms9901", TMS9901, 0)
	MCONFIG_DEVICE_CONFIG(ti99_8_tms9901_interface)
	MCONFIG_SOUND_ADD("sn76496", SOUND_SN76496, 3579545)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.75)
	MCONFIG_SOUND_ADD("tms5220", SOUND_TMS5220, 680000)
	MCONFIG_DEVICE_CONFIG(ti99_speech_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(ti99_8_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.20)
	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config)
	MCONFIG_TI99_MULTICART_ADD(ti99_8_multicart_config)
	MCONFIG_INCLUDE(ti99_box_disks)
	MCONFIG_INCLUDE(ti99_box_cards)
MCONFIG_END

MCONFIG_START(ti99_8_50hz)
	MCONFIG_INCLUDE(ti99_8_60hz)
	MCONFIG_MACHINE_START(ti99_8e_start)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_IDE_HARDDISK_ADD("ide_harddisk")
MCONFIG_END

// Not free; no hash known here.
ROM_START(ti99_8)
	ROM_REGION(0x1c800, "maincpu", 0)
	ROM_LOAD("998rom.bin", 0x0000, 0x8000, "")
	ROM_REGION(0x10000, "cons_grom", 0)
	ROM_LOAD("998grom.bin", 0x0000, 0x6000, "")
	TI99_CARD_ROMS
	TI99_COMMON_REGIONS
ROM_END

extern const game_driver driver_ti99_8;
// The parent field "0" marks a set with no parent; the short name "ti99_8" is what the European
// record refers to.
const game_driver driver_ti99_8 = { TI99_8_SOURCE, "0", "ti99_8", "TI-99/8 Computer (US)", "1983",
	                                "Texas Instruments", ti99_8_60hz, INPUT_PORTS_NAME(ti99_8), ti99_8_init,
	                                ROM_NAME(ti99_8), nullptr, 0 };
// A const object at namespace scope has internal linkage in C++, so this extern declaration is
// what lets other source files refer to the record defined next.
extern const game_driver driver_ti99_8e;
// A clone: its parent string must match the short name in the record above. It shares that
// record's input ports, init and ROM list, so a change to any of those affects both machines.
const game_driver driver_ti99_8e = { TI99_8_SOURCE, "ti99_8", "ti99_8e", "TI-99/8 Computer (Europe)", "1983",
	                                 "Texas Instruments", ti99_8_50hz, INPUT_PORTS_NAME(ti99_8), ti99_8_init,
	                                 ROM_NAME(ti99_8), nullptr, 0 };
