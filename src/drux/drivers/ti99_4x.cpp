// ti99_4x.cpp - the TI-99/4, 4E, 4A, 4AE and the 4A with EVPC: records,
// machine configurations, maps, input ports and ROM sets.
//
// Region "maincpu": the console ROM at 0000-1FFF, the scratch pad at
// 2000-20FF, the memory expansion from 6100. "cons_grom": three 8 KiB GROM
// slots of 6 KiB each.
#include "drux/drivers/ti99_4x.h"

#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/ti99_hd.h"
#include "drux/formats/ti99_dsk.h"
#include "drux/machine/ti99_cards.h"
#include "drux/machine/ti99_rs232.h"
#include "drux/machine/ti99_4x.h"
#include "drux/machine/ti99_evpc.h"
#include "drux/machine/ti99_ide.h"
#include "drux/machine/ti99_usbsm.h"
#include "drux/machine/smartmed.h"
#include "drux/devices/harddriv.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/input.h"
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

// Describes five consoles of one family as data, with a thin layer of functions to tell them
// apart. A TI99_DRIVER record ties together a configuration, input ports, an init function and a
// ROM set. The init function fills the shared ti99_console record, and the configuration's start
// function then hands the matching video chip interface to ti99_machine_start. The configurations
// are built in layers, with ti99_4x_common at the bottom and each console adding or overriding a
// few entries. Some layers and port blocks are also included by the SGCPU driver, so a change to
// them reaches beyond the consoles here.
#define TI99_4X_SOURCE "src/drux/drivers/ti99_4x.cpp"

/* ----- driver init and machine start ----- */

static void ti99_common_init(running_machine *machine, int model, bool evpc)
{
	// The 4 and 4E share TI99_MODEL_4, the 4A, 4AE and EVPC machine TI99_MODEL_4A. The value has
	// to agree with the ports the driver names, because the two layouts differ: the first joystick
	// sits in the high byte of KEY2 on the 4 but in the low byte of KEY3 on the 4A, and the USB-SM
	// card's setting is bit 0x08 of HDCTRL on the 4 but bit 0x04 on the 4A.
	ti99_console.model = model;
	// Must match the configuration: true belongs with ti99_4ev_start, which passes no console
	// video interface, and with the inclusion of ti99_evpc_video.
	ti99_console.has_evpc = evpc;
	// The "maincpu" regions here are 0x106100 bytes long, which leaves 0x100000 bytes, or 1 MiB,
	// from this offset on. That is what the largest RAM setting, the Super AMS, calls for. Moving
	// the base up without enlarging the region in each ROM set would let the expansion run past
	// the end. The SGCPU keeps its own base at 0x10700 in a region of 0x110700 bytes, again
	// leaving 1 MiB.
	ti99_console.xram_base = memory_region_base(machine, "maincpu") + 0x6100;
	// Points into the ROM region itself, not at a copy, so the graphics decodes below and the
	// users of this pointer look at the same bytes.
	ti99_console.console_grom = memory_region_base(machine, "cons_grom");
	// The call gets a base pointer and no size, so it depends on the layout the ROM sets give the
	// region: slots at 0x0000, 0x2000 and 0x4000. The ti99_4 set loads 0x1800 bytes into each slot
	// from a separate file, while the 4A and EVPC sets load 0x6000 bytes in one piece.
	if (ti99_console.console_grom != nullptr)
		ti99_grom_phantom_fill(ti99_console.console_grom);
	// Hands over the address of the hooks for filling in. A driver that wants its own hook has to
	// install it after this call. The SGCPU's init does so: it makes the same call, saves
	// hooks.reset, then puts its own reset in place and calls the saved one from there.
	ti99_cards_set_hooks(&ti99_console.hooks);
}

// Serves both the 60 Hz and the 50 Hz machine; the two differ in their start function and screen
// rate, not in anything set here.
static void ti99_4_init(running_machine *machine) { ti99_common_init(machine, TI99_MODEL_4, false); }
// Also shared by the US and European machines, which use the same ROM set and ports.
static void ti99_4a_init(running_machine *machine) { ti99_common_init(machine, TI99_MODEL_4A, false); }
// Remains a 4A as far as the model goes, so the keyboard and the settings ports are those of the
// 4A; only the video side changes.
static void ti99_4ev_init(running_machine *machine) { ti99_common_init(machine, TI99_MODEL_4A, true); }

// The four interfaces share the 0x4000 and the interrupt callback, so ti99_vdp_interrupt is
// reached in the same way whichever chip is fitted. They are static because ti99_machine_start is
// given their address, which therefore stays valid as long as the program runs.
static const TMS9928A_interface tms9918_interface = { 1, 0x4000, 15, 15, ti99_vdp_interrupt };
// Goes with the 4E. The frame rate is not part of this record: ti99_4_50hz sets the screen to 50
// Hz separately, so the start function and the refresh rate have to be changed together.
static const TMS9928A_interface tms9929_interface = { 2, 0x4000, 13, 13, ti99_vdp_interrupt };
// Goes with the US 4A, whose screen keeps the 60 Hz set in ti99_video_sound.
static const TMS9928A_interface tms9918a_interface = { 3, 0x4000, 15, 15, ti99_vdp_interrupt };
// Goes with the 4AE. It has the same 13, 13 pair as the 4E's interface, where the two 60 Hz
// machines have 15, 15.
static const TMS9928A_interface tms9929a_interface = { 4, 0x4000, 13, 13, ti99_vdp_interrupt };

// A start callback receives nothing but the machine, so each console needs a small function of its
// own to supply its interface.
static void ti99_4_start(running_machine *machine) { ti99_machine_start(machine, &tms9918_interface); }
// Replaces ti99_4_start in ti99_4_50hz. That configuration includes the whole 60 Hz one first and
// names its start function afterwards, so the later entry takes effect. Placed before the include,
// it would be overridden in turn.
static void ti99_4e_start(running_machine *machine) { ti99_machine_start(machine, &tms9929_interface); }
// Unlike the 4's configuration, ti99_4a_60hz adds no second cassette sound; it sets this start
// function and the 4A's graphics decode on top of the common part.
static void ti99_4a_start(running_machine *machine) { ti99_machine_start(machine, &tms9918a_interface); }
// The 50 Hz 4A builds on ti99_4x_common directly, not on the 60 Hz 4A, so an entry added to
// ti99_4a_60hz does not reach this machine and has to be repeated.
static void ti99_4ae_start(running_machine *machine) { ti99_machine_start(machine, &tms9929a_interface); }
// Null stands for a console without a video interface of its own; the picture comes from the
// EVPC's V9938. Its configuration therefore also swaps the interrupt scheme: the vertical blank
// interrupt of the common part gives way to ti99_4ev_scanline_interrupt, called 263 times a frame,
// and the screen tied to that interrupt is set to null. The SGCPU's start passes null for the same
// reason.
static void ti99_4ev_start(running_machine *machine) { ti99_machine_start(machine, nullptr); }

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(ti99_4x_memmap, ADDRESS_SPACE_PROGRAM, 16)
	AM_GLOBALMASK(0xffff)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0x3fff) AM_READWRITE(ti99_nop_8_r, ti99_nop_8_w)
	AM_RANGE(0x4000, 0x5fff) AM_READWRITE(ti99_4x_peb_space_r, ti99_4x_peb_space_w)
	AM_RANGE(0x6000, 0x7fff) AM_READWRITE(ti99_cart_space_r, ti99_cart_space_w)
	AM_RANGE(0x8000, 0x80ff) AM_MIRROR(0x300) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x8400, 0x87ff) AM_READWRITE(ti99_nop_8_r, ti99_wsnd_w)
	AM_RANGE(0x8800, 0x8bff) AM_READWRITE(ti99_rvdp_r, ti99_nop_8_w)
	AM_RANGE(0x8c00, 0x8fff) AM_READWRITE(ti99_nop_8_r, ti99_wvdp_w)
	AM_RANGE(0x9000, 0x97ff) AM_READWRITE(ti99_nop_8_r, ti99_nop_8_w)
	AM_RANGE(0x9800, 0x9bff) AM_READWRITE(ti99_grom_r, ti99_nop_8_w)
	AM_RANGE(0x9c00, 0x9fff) AM_READWRITE(ti99_nop_8_r, ti99_grom_w)
	AM_RANGE(0xa000, 0xffff) AM_READWRITE(ti99_nop_8_r, ti99_nop_8_w)
ADDRESS_MAP_END

// Reads by CRU byte, writes by CRU bit.
static ADDRESS_MAP_START(ti99_4x_cru, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0x007f) AM_DEVREAD("tms9901", tms9901_cru_r)
	AM_RANGE(0x0080, 0x00ff) AM_READ(ti99_cart_cru_r)
	AM_RANGE(0x0100, 0x01ff) AM_READ(ti99_peb_cru_r)
	AM_RANGE(0x0000, 0x03ff) AM_MIRROR(0x7000) AM_DEVWRITE("tms9901", tms9901_cru_w)   // external instructions too
	AM_RANGE(0x0400, 0x07ff) AM_WRITE(ti99_cart_cru_w)
	AM_RANGE(0x0800, 0x0fff) AM_WRITE(ti99_peb_cru_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define K(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define KC(mask, name, item, c1, c2) K(mask, name, item) PORT_CHAR(c1) PORT_CHAR(c2)
#define NOKEY(mask) PORT_BIT(mask, mask, UNUSED)
// a handset key: a pressed key reads 1
#define HK(mask, name, player) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_PLAYER(player)
#define HK_CODE(mask, name, player, item) HK(mask, name, player) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(ti99_box_settings)
	PORT_START("SPEECH")
	PORT_CONFNAME(0x01, 0x00, "Speech synthesizer")
		PORT_CONFSETTING(0x00, "Off")
		PORT_CONFSETTING(0x01, "On")
	PORT_START("DISKCTRL")
	PORT_CONFNAME(0x07, 0x00, "Disk controller")
		PORT_CONFSETTING(0x00, "None")
		PORT_CONFSETTING(0x01, "TI SD Floppy Controller")
		PORT_CONFSETTING(0x02, "SNUG BwG Controller")
		PORT_CONFSETTING(0x03, "Myarc HFDC")
	PORT_START("HDCTRL")
	PORT_CONFNAME(0x03, 0x00, "HD controller")
		PORT_CONFSETTING(0x00, "None")
		PORT_CONFSETTING(0x01, "Nouspickel IDE Controller")
	PORT_START("SERIAL")
	PORT_CONFNAME(0x03, 0x00, "Serial/Parallel interface")
		PORT_CONFSETTING(0x00, "None")
		PORT_CONFSETTING(0x01, "TI RS-232 card")
INPUT_PORTS_END

INPUT_PORTS_START(ti99_common)
	PORT_INCLUDE(ti99_box_settings)
	PORT_START("EXTCARD")
	PORT_CONFNAME(0x02, 0x00, "P-Code card")
		PORT_CONFSETTING(0x00, "Off")
		PORT_CONFSETTING(0x02, "On")
	PORT_START("HCI")
	PORT_CONFNAME(0x01, 0x00, "Mouse support")
		PORT_CONFSETTING(0x00, "Off")
		PORT_CONFSETTING(0x01, "Mechatronics Mouse")
	PORT_START("DRVSPD")
	PORT_CONFNAME(0x01, 0x01, "Floppy and HD speed") PORT_CONDITION("DISKCTRL", 0x07, COND_EQUALS, 0x03)
		PORT_CONFSETTING(0x00, "No delay")
		PORT_CONFSETTING(0x01, "Realistic")
	PORT_START("MOUSEX")
	PORT_BIT(0xff, 0x00, MOUSE_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(0) PORT_PLAYER(1)
	PORT_START("MOUSEY")
	PORT_BIT(0xff, 0x00, MOUSE_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(0) PORT_PLAYER(1)
	PORT_START("MOUSE0")
	PORT_BIT(0x01, 0x01, BUTTON1) PORT_NAME("Mouse button 1") PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, BUTTON2) PORT_NAME("Mouse button 2") PORT_PLAYER(1)
INPUT_PORTS_END

INPUT_PORTS_START(ti99_hfdcdip)
	PORT_START("HFDCDIP")
	PORT_DIPNAME(0xff, 0x55, "HFDC drive config") PORT_CONDITION("DISKCTRL", 0x07, COND_EQUALS, 0x03)
		PORT_DIPSETTING(0x00, "40 track, 16 ms")
		PORT_DIPSETTING(0xaa, "40 track, 8 ms")
		PORT_DIPSETTING(0x55, "80 track, 2 ms")
		PORT_DIPSETTING(0xff, "80 track HD, 2 ms")
INPUT_PORTS_END

INPUT_PORTS_START(ti99_usbsm8)
	PORT_MODIFY("HDCTRL")
	PORT_CONFNAME(0x08, 0x00, "USB-SM card")
		PORT_CONFSETTING(0x00, "Off")
		PORT_CONFSETTING(0x08, "On")
INPUT_PORTS_END

INPUT_PORTS_START(ti99_hsgpl_cartslot)
	PORT_MODIFY("EXTCARD")
	PORT_CONFNAME(0x01, 0x00, "HSGPL extension")
		PORT_CONFSETTING(0x00, "Off")
		PORT_CONFSETTING(0x01, "On")
	PORT_START("CARTSLOT")
	PORT_DIPNAME(0x07, 0x00, "Cartridge slot")
		PORT_DIPSETTING(0x00, "Auto")
		PORT_DIPSETTING(0x01, "Slot 1")
		PORT_DIPSETTING(0x02, "Slot 2")
		PORT_DIPSETTING(0x03, "Slot 3")
		PORT_DIPSETTING(0x04, "Slot 4")
INPUT_PORTS_END

static INPUT_PORTS_START(ti99_4x_settings)
	PORT_INCLUDE(ti99_common)
	PORT_INCLUDE(ti99_hfdcdip)
	PORT_INCLUDE(ti99_hsgpl_cartslot)
	PORT_START("RAM")
	PORT_CONFNAME(0x07, 0x00, "RAM extension")
		PORT_CONFSETTING(0x00, "None")
		PORT_CONFSETTING(0x01, "Texas Instruments 32 KiB")
		PORT_CONFSETTING(0x02, "Super AMS 1MiB")
		PORT_CONFSETTING(0x03, "Foundation 128 KiB")
		PORT_CONFSETTING(0x04, "Foundation 512 KiB")
		PORT_CONFSETTING(0x05, "Myarc 128 KiB")
		PORT_CONFSETTING(0x06, "Myarc 512 KiB")
INPUT_PORTS_END

// The 4A keyboard, its two joysticks and the alpha lock (the SGCPU has them too).
INPUT_PORTS_START(ti99_4a_keys)
	// columns 0 and 1
	PORT_START("KEY0")
	KC(0x0001, "= + QUIT", EQUALS, '=', '+') KC(0x0002, "SPACE", SPACE, ' ', ' ') K(0x0004, "ENTER", ENTER) PORT_CHAR(13)
	NOKEY(0x0008) K(0x0010, "FCTN", LALT) K(0x0020, "SHIFT", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT))
	K(0x0040, "CTRL", LCONTROL) NOKEY(0x0080)
	KC(0x0100, ". >", STOP, '.', '>') KC(0x0200, "L", L, 'l', 'L') KC(0x0400, "O", O, 'o', 'O')
	KC(0x0800, "9 ( BACK", 9, '9', '(') KC(0x1000, "2 @", 2, '2', '@') KC(0x2000, "S", S, 's', 'S')
	KC(0x4000, "W", W, 'w', 'W') KC(0x8000, "X", X, 'x', 'X')
	// columns 2 and 3
	PORT_START("KEY1")
	KC(0x0001, ", <", COMMA, ',', '<') KC(0x0002, "K", K, 'k', 'K') KC(0x0004, "I", I, 'i', 'I')
	KC(0x0008, "8 * REDO", 8, '8', '*') KC(0x0010, "3 # ERASE", 3, '3', '#') KC(0x0020, "D", D, 'd', 'D')
	KC(0x0040, "E", E, 'e', 'E') KC(0x0080, "C", C, 'c', 'C')
	KC(0x0100, "M", M, 'm', 'M') KC(0x0200, "J", J, 'j', 'J') KC(0x0400, "U", U, 'u', 'U')
	KC(0x0800, "7 & AID", 7, '7', '&') KC(0x1000, "4 $ CLEAR", 4, '4', '$') KC(0x2000, "F", F, 'f', 'F')
	KC(0x4000, "R", R, 'r', 'R') KC(0x8000, "V", V, 'v', 'V')
	// columns 4 and 5
	PORT_START("KEY2")
	KC(0x0001, "N", N, 'n', 'N') KC(0x0002, "H", H, 'h', 'H') KC(0x0004, "Y", Y, 'y', 'Y')
	KC(0x0008, "6 ^ PROC'D", 6, '6', '^') KC(0x0010, "5 % BEGIN", 5, '5', '%') KC(0x0020, "G", G, 'g', 'G')
	KC(0x0040, "T", T, 't', 'T') KC(0x0080, "B", B, 'b', 'B')
	KC(0x0100, "/ -", SLASH, '/', '-') KC(0x0200, "; :", COLON, ';', ':') KC(0x0400, "P", P, 'p', 'P')
	KC(0x0800, "0 )", 0, '0', ')') KC(0x1000, "1 !", 1, '1', '!') KC(0x2000, "A", A, 'a', 'A')
	KC(0x4000, "Q", Q, 'q', 'Q') KC(0x8000, "Z", Z, 'z', 'Z')
	// columns 6 and 7: the joysticks
	PORT_START("KEY3")
	TI99_JOY_BITS(0, 1) NOKEY(0x00e0) TI99_JOY_BITS(8, 2) NOKEY(0xe000)
	PORT_START("ALPHA")
	PORT_BIT(0x10, 0x10, KEYBOARD) PORT_NAME("ALPHA LOCK") PORT_CODE(KEYCODE(ITEM_ID_CAPSLOCK)) PORT_TOGGLE
INPUT_PORTS_END

INPUT_PORTS_START(ti99_4a)
	PORT_INCLUDE(ti99_4x_settings)
	PORT_MODIFY("HDCTRL")
	PORT_CONFNAME(0x04, 0x00, "USB-SM card")
		PORT_CONFSETTING(0x00, "Off")
		PORT_CONFSETTING(0x04, "On")

	PORT_INCLUDE(ti99_4a_keys)
INPUT_PORTS_END

INPUT_PORTS_START(ti99_4)
	PORT_INCLUDE(ti99_4x_settings)
	PORT_INCLUDE(ti99_usbsm8)
	PORT_MODIFY("HCI")
	PORT_CONFNAME(0x04, 0x00, "IR Handset")
		PORT_CONFSETTING(0x00, "Off")
		PORT_CONFSETTING(0x04, "On")

	PORT_START("KEY0")
	K(0x0001, "ENTER", ENTER) PORT_CHAR(13) KC(0x0002, "L =", L, 'l', '=') KC(0x0004, "P \"", P, 'p', '"')
	KC(0x0008, "0 )", 0, '0', ')') K(0x0010, "SHIFT", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT))
	KC(0x0020, "SPACE", SPACE, ' ', ' ') KC(0x0040, "Q QUIT", Q, 'q', 'Q') KC(0x0080, "1 !", 1, '1', '!')
	KC(0x0100, ", .", COMMA, ',', '.') KC(0x0200, "K /", K, 'k', '/') KC(0x0400, "O +", O, 'o', '+')
	KC(0x0800, "9 (", 9, '9', '(') KC(0x1000, "Z BACK", Z, 'z', 'Z') KC(0x2000, "A AID", A, 'a', 'A')
	KC(0x4000, "W BEGIN", W, 'w', 'W') KC(0x8000, "2 @", 2, '2', '@')
	PORT_START("KEY1")
	KC(0x0001, "M ;", M, 'm', ';') KC(0x0002, "J ^", J, 'j', '^') KC(0x0004, "I -", I, 'i', '-')
	KC(0x0008, "8 *", 8, '8', '*') KC(0x0010, "X DOWN", X, 'x', 'X') KC(0x0020, "S LEFT", S, 's', 'S')
	KC(0x0040, "E UP", E, 'e', 'E') KC(0x0080, "3 #", 3, '3', '#')
	KC(0x0100, "N :", N, 'n', ':') KC(0x0200, "H <", H, 'h', '<') KC(0x0400, "U _", U, 'u', '_')
	KC(0x0800, "7 &", 7, '7', '&') KC(0x1000, "C CLEAR", C, 'c', 'C') KC(0x2000, "D RIGHT", D, 'd', 'D')
	KC(0x4000, "R REDO", R, 'r', 'R') KC(0x8000, "4 $", 4, '4', '$')
	PORT_START("KEY2")
	KC(0x0001, "B ?", B, 'b', '?') KC(0x0002, "G INS", G, 'g', 'G') KC(0x0004, "Y >", Y, 'y', '>')
	KC(0x0008, "6 ^", 6, '6', '^') KC(0x0010, "V PROC'D", V, 'v', 'V') KC(0x0020, "F DEL", F, 'f', 'F')
	KC(0x0040, "T ERASE", T, 't', 'T') KC(0x0080, "5 %", 5, '5', '%')
	TI99_JOY_BITS(8, 1) NOKEY(0xe000)
	PORT_START("KEY3")
	TI99_JOY_BITS(0, 2) NOKEY(0xffe0)

	// the IR handsets: X and Y of handsets 1-4, then their keypads
	PORT_START("JOY0") PORT_BIT(0x0f, 0x07, AD_STICK_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(1) PORT_MINMAX(0, 14) PORT_PLAYER(1)
	PORT_START("JOY1") PORT_BIT(0x0f, 0x07, AD_STICK_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(1) PORT_MINMAX(0, 14) PORT_PLAYER(1) PORT_REVERSE
	PORT_START("JOY2") PORT_BIT(0x0f, 0x07, AD_STICK_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(1) PORT_MINMAX(0, 14) PORT_PLAYER(2)
	PORT_START("JOY3") PORT_BIT(0x0f, 0x07, AD_STICK_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(1) PORT_MINMAX(0, 14) PORT_PLAYER(2) PORT_REVERSE
	PORT_START("JOY4") PORT_BIT(0x0f, 0x07, AD_STICK_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(1) PORT_MINMAX(0, 14) PORT_PLAYER(3)
	PORT_START("JOY5") PORT_BIT(0x0f, 0x07, AD_STICK_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(1) PORT_MINMAX(0, 14) PORT_PLAYER(3) PORT_REVERSE
	PORT_START("JOY6") PORT_BIT(0x0f, 0x07, AD_STICK_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(1) PORT_MINMAX(0, 14) PORT_PLAYER(4)
	PORT_START("JOY7") PORT_BIT(0x0f, 0x07, AD_STICK_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(1) PORT_MINMAX(0, 14) PORT_PLAYER(4) PORT_REVERSE
	// the keypads: 20 keys a handset, one after another over the 16-bit ports;
	// handset 1 on the host's numeric keypad
	PORT_START("KP0")
	HK(0x0001, "Handset 1 CLR", 1)
	HK(0x0002, "Handset 1 GO", 1)
	HK(0x0004, "Handset 1 SET", 1)
	HK(0x0008, "Handset 1 NEXT", 1)
	HK_CODE(0x0010, "Handset 1 7", 1, 7_PAD)
	HK_CODE(0x0020, "Handset 1 4", 1, 4_PAD)
	HK_CODE(0x0040, "Handset 1 1", 1, 1_PAD)
	HK_CODE(0x0080, "Handset 1 STOP", 1, DEL_PAD)
	HK_CODE(0x0100, "Handset 1 8", 1, 8_PAD)
	HK_CODE(0x0200, "Handset 1 5", 1, 5_PAD)
	HK_CODE(0x0400, "Handset 1 2", 1, 2_PAD)
	HK_CODE(0x0800, "Handset 1 0", 1, 0_PAD)
	HK_CODE(0x1000, "Handset 1 9", 1, 9_PAD)
	HK_CODE(0x2000, "Handset 1 6", 1, 6_PAD)
	HK_CODE(0x4000, "Handset 1 3", 1, 3_PAD)
	HK_CODE(0x8000, "Handset 1 E =", 1, ENTER_PAD)
	PORT_START("KP1")
	HK_CODE(0x0001, "Handset 1 (div)", 1, SLASH_PAD)
	HK_CODE(0x0002, "Handset 1 (mul)", 1, ASTERISK)
	HK_CODE(0x0004, "Handset 1 NO -", 1, MINUS_PAD)
	HK_CODE(0x0008, "Handset 1 YES +", 1, PLUS_PAD)
	HK(0x0010, "Handset 2 CLR", 2)
	HK(0x0020, "Handset 2 GO", 2)
	HK(0x0040, "Handset 2 SET", 2)
	HK(0x0080, "Handset 2 NEXT", 2)
	HK(0x0100, "Handset 2 7", 2)
	HK(0x0200, "Handset 2 4", 2)
	HK(0x0400, "Handset 2 1", 2)
	HK(0x0800, "Handset 2 STOP", 2)
	HK(0x1000, "Handset 2 8", 2)
	HK(0x2000, "Handset 2 5", 2)
	HK(0x4000, "Handset 2 2", 2)
	HK(0x8000, "Handset 2 0", 2)
	PORT_START("KP2")
	HK(0x0001, "Handset 2 9", 2)
	HK(0x0002, "Handset 2 6", 2)
	HK(0x0004, "Handset 2 3", 2)
	HK(0x0008, "Handset 2 E =", 2)
	HK(0x0010, "Handset 2 (div)", 2)
	HK(0x0020, "Handset 2 (mul)", 2)
	HK(0x0040, "Handset 2 NO -", 2)
	HK(0x0080, "Handset 2 YES +", 2)
	HK(0x0100, "Handset 3 CLR", 3)
	HK(0x0200, "Handset 3 GO", 3)
	HK(0x0400, "Handset 3 SET", 3)
	HK(0x0800, "Handset 3 NEXT", 3)
	HK(0x1000, "Handset 3 7", 3)
	HK(0x2000, "Handset 3 4", 3)
	HK(0x4000, "Handset 3 1", 3)
	HK(0x8000, "Handset 3 STOP", 3)
	PORT_START("KP3")
	HK(0x0001, "Handset 3 8", 3)
	HK(0x0002, "Handset 3 5", 3)
	HK(0x0004, "Handset 3 2", 3)
	HK(0x0008, "Handset 3 0", 3)
	HK(0x0010, "Handset 3 9", 3)
	HK(0x0020, "Handset 3 6", 3)
	HK(0x0040, "Handset 3 3", 3)
	HK(0x0080, "Handset 3 E =", 3)
	HK(0x0100, "Handset 3 (div)", 3)
	HK(0x0200, "Handset 3 (mul)", 3)
	HK(0x0400, "Handset 3 NO -", 3)
	HK(0x0800, "Handset 3 YES +", 3)
	HK(0x1000, "Handset 4 CLR", 4)
	HK(0x2000, "Handset 4 GO", 4)
	HK(0x4000, "Handset 4 SET", 4)
	HK(0x8000, "Handset 4 NEXT", 4)
	PORT_START("KP4")
	HK(0x0001, "Handset 4 7", 4)
	HK(0x0002, "Handset 4 4", 4)
	HK(0x0004, "Handset 4 1", 4)
	HK(0x0008, "Handset 4 STOP", 4)
	HK(0x0010, "Handset 4 8", 4)
	HK(0x0020, "Handset 4 5", 4)
	HK(0x0040, "Handset 4 2", 4)
	HK(0x0080, "Handset 4 0", 4)
	HK(0x0100, "Handset 4 9", 4)
	HK(0x0200, "Handset 4 6", 4)
	HK(0x0400, "Handset 4 3", 4)
	HK(0x0800, "Handset 4 E =", 4)
	HK(0x1000, "Handset 4 (div)", 4)
	HK(0x2000, "Handset 4 (mul)", 4)
	HK(0x4000, "Handset 4 NO -", 4)
	HK(0x8000, "Handset 4 YES +", 4)
INPUT_PORTS_END
// clang-format on

#undef K
#undef KC
#undef NOKEY
#undef HK
#undef HK_CODE

/* ----- machine configurations ----- */

static const char *const ti99_cassette1_tag = "cassette1";
// Has to match the tag given to MCONFIG_CASSETTE_ADD in ti99_4x_common. Both cassette devices
// exist on all five consoles, but this name is used by "wave.2", which ti99_4_60hz adds. The
// second recorder is thus heard on the 4 and 4E, while the 4A machines mix in "wave.1" alone.
static const char *const ti99_cassette2_tag = "cassette2";
// Reaches all five consoles through ti99_4x_common.
static const tms9900_config ti99_cpu_config = { nullptr };
// One cartridge set-up for the five consoles, again through ti99_4x_common. The SGCPU does not
// include that layer and has no multicart device.
static const ti99_multicart_config ti99_4x_multicart_config = { 0 };
// Shared by the four drives of ti99_box_disks. The null entries leave the drive's output lines
// unconnected. The 80-track, double-sided drive type fits the default of the HFDCDIP switches,
// 0x55, which is an 80-track setting, and floppy_options_ti99 supplies the disk image formats. The
// SGCPU includes the same drives, so a change here affects it too.
static const floppy_config ti99_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                              FLOPPY_STANDARD_5_25_DSDD80, floppy_options_ti99, 0 };

/* ----- graphics decodes of the console GROM's character sets ----- */

#define TI99_CHAR_LAYOUT(name, height, count) \
	static const gfx_layout name = { 8, height, count, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }, \
		                             { 0, 8, 16, 24, 32, 40, 48, 56 }, height * 8, nullptr, nullptr };
// The macro lists eight row offsets whatever the height; the decoder uses the first height of
// them, and height * 8 bits is the distance to the next character. With 6 rows that is 48 bits, so
// character 1 starts 6 bytes after character 0, with no gap. The number of characters is part of a
// layout, which is why the 95 and 96 character sets of 7 rows need one each, and why the single
// character that follows the logo has its own.
TI99_CHAR_LAYOUT(ti99_chars_8x8, 8, 64)
TI99_CHAR_LAYOUT(ti99_chars_8x6, 6, 64)
TI99_CHAR_LAYOUT(ti99_chars_8x7_95, 7, 95)
TI99_CHAR_LAYOUT(ti99_chars_8x7_96, 7, 96)
TI99_CHAR_LAYOUT(ti99_char_8x8, 8, 1)
#undef TI99_CHAR_LAYOUT

// the logo: one character of 24 x 24, three bytes a row
static const gfx_layout ti99_logo_24x24 = {
	24, 24, 1, 1, { 0 },
	{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23 },
	{ 0 * 24, 1 * 24, 2 * 24, 3 * 24, 4 * 24, 5 * 24, 6 * 24, 7 * 24, 8 * 24, 9 * 24, 10 * 24, 11 * 24,
	  12 * 24, 13 * 24, 14 * 24, 15 * 24, 16 * 24, 17 * 24, 18 * 24, 19 * 24, 20 * 24, 21 * 24, 22 * 24, 23 * 24 },
	24 * 24, nullptr, nullptr
};

// The offsets follow from the layouts: 64 characters of 8 bytes take 0x200 bytes, so the set at
// 0x466 ends where the next one begins, at 0x666. That second set has 6 bytes a character and ends
// at 0x7e6. Both lie in the first GROM slot. A wrong height would not just cut the characters but
// shift each later one further out of step.
static const gfx_decode_entry ti99_4_gfxdecode[] = { { "cons_grom", 0x466, &ti99_chars_8x8, 0, 1, 0, 0 },
	                                                 { "cons_grom", 0x666, &ti99_chars_8x6, 0, 1, 0, 0 },
	                                                 { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// Used by both 4A machines and by the EVPC machine, though the latter loads a different GROM file,
// so the offsets are applied to two sets of data. The tables run on closely: 0x4b4 plus 0x200
// gives 0x6b4, then 95 characters of 7 bytes end at 0x94d, just short of the logo at 0x950. The
// logo takes 24 rows of 3 bytes, 0x48 in all, which leads to the single character at 0x998.
static const gfx_decode_entry ti99_4a_gfxdecode[] = { { "cons_grom", 0x4b4, &ti99_chars_8x8, 0, 1, 0, 0 },
	                                                  { "cons_grom", 0x6b4, &ti99_chars_8x7_95, 0, 1, 0, 0 },
	                                                  { "cons_grom", 0x950, &ti99_logo_24x24, 0, 1, 0, 0 },
	                                                  { "cons_grom", 0x998, &ti99_char_8x8, 0, 1, 0, 0 },
	                                                  { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// Built like the 4A's table, but its 7-row set has 96 characters instead of 95: 0x70d plus 0x2a0
// bytes ends at 0x9ad, ahead of the logo at 0x9b4, and 0x48 bytes later comes the single character
// at 0x9fc. Unlike the two tables above it is not static; being const, it needs an extern
// declaration ahead of it to be usable from another driver.
const gfx_decode_entry ti99_8_gfxdecode[] = { { "cons_grom", 0x50d, &ti99_chars_8x8, 0, 1, 0, 0 },
	                                          { "cons_grom", 0x70d, &ti99_chars_8x7_96, 0, 1, 0, 0 },
	                                          { "cons_grom", 0x9b4, &ti99_logo_24x24, 0, 1, 0, 0 },
	                                          { "cons_grom", 0x9fc, &ti99_char_8x8, 0, 1, 0, 0 },
	                                          { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// These devices are part of the machine whatever the settings ports say; HDCTRL and SERIAL default
// to no card, yet the IDE, SmartMedia and RS-232 devices still exist under their tags. The SGCPU
// includes this block as well, so renaming a tag or dropping a device affects it along with the
// consoles. Keep additions here free of anything that needs a console's own parts, such as the
// multicart or the cassettes, which the SGCPU lacks.
MCONFIG_START(ti99_box_cards)
	MCONFIG_IDE_HARDDISK_ADD("idehd0")
	MCONFIG_IDE_CONTROLLER_ADD("ide", ti99_ide_config)
	MCONFIG_RTC65271_ADD("ide_rtc", ti99_ide_rtc_config)
	MCONFIG_SMARTMEDIA_ADD("smartmedia")
	MCONFIG_NVRAM_HANDLER(usbsm_nvram)
	MCONFIG_DEVICE_ADD("rs232", TI99_RS232, 0)
MCONFIG_END

MCONFIG_START(ti99_video_sound)
	MCONFIG_MACHINE_RESET(ti99_machine_reset)
	MCONFIG_INCLUDE(tms9928a_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
MCONFIG_END

MCONFIG_START(ti99_box_disks)
	MCONFIG_WD17XX_ADD("wd179x", WD179X, ti99_wd17xx_interface)
	MCONFIG_DEVICE_ADD("smc92x4", SMC92X4, 0)
	MCONFIG_DEVICE_CONFIG(ti99_smc92x4_interface)
	MCONFIG_DEVICE_ADD("mm58274c_floppy", MM58274C, 0)
	MCONFIG_DEVICE_CONFIG(ti99_floppy_mm58274c_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", ti99_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", ti99_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", ti99_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", ti99_floppy_config)
	MCONFIG_TI99_MFMHD_ADD("mfmhd0")
	MCONFIG_TI99_MFMHD_ADD("mfmhd1")
	MCONFIG_TI99_MFMHD_ADD("mfmhd2")
MCONFIG_END

MCONFIG_START(ti99_4x_common)
	MCONFIG_CPU_ADD("maincpu", tms9900_get_info, 3000000)
	MCONFIG_DEVICE_CONFIG(ti99_cpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ti99_4x_memmap)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ti99_4x_cru)
	MCONFIG_CPU_VBLANK_INT("screen", ti99_vblank_interrupt)
	MCONFIG_INCLUDE(ti99_video_sound)
	MCONFIG_DEVICE_ADD("tms9901", TMS9901, 0)
	MCONFIG_DEVICE_CONFIG(ti99_4x_tms9901_interface)
	MCONFIG_SOUND_ADD("sn76496", SOUND_SN94624, 447443)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.75)
	MCONFIG_SOUND_ADD("tmc0285", SOUND_TMC0285, 680000)
	MCONFIG_DEVICE_CONFIG(ti99_speech_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)
	MCONFIG_SOUND_ADD("wave.1", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(ti99_cassette1_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.20)

	MCONFIG_CASSETTE_ADD("cassette1", default_cassette_config)
	MCONFIG_CASSETTE_ADD("cassette2", default_cassette_config)

	MCONFIG_TI99_MULTICART_ADD(ti99_4x_multicart_config)
	MCONFIG_INCLUDE(ti99_box_disks)
	MCONFIG_INCLUDE(ti99_box_cards)
MCONFIG_END

MCONFIG_START(ti99_4_60hz)
	MCONFIG_INCLUDE(ti99_4x_common)
	MCONFIG_MACHINE_START(ti99_4_start)
	MCONFIG_GFXDECODE(ti99_4_gfxdecode)
	MCONFIG_SOUND_ADD("wave.2", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(ti99_cassette2_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.20)
MCONFIG_END

MCONFIG_START(ti99_4_50hz)
	MCONFIG_INCLUDE(ti99_4_60hz)
	MCONFIG_MACHINE_START(ti99_4e_start)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(50)
MCONFIG_END

MCONFIG_START(ti99_4a_60hz)
	MCONFIG_INCLUDE(ti99_4x_common)
	MCONFIG_MACHINE_START(ti99_4a_start)
	MCONFIG_GFXDECODE(ti99_4a_gfxdecode)
MCONFIG_END

MCONFIG_START(ti99_4a_50hz)
	MCONFIG_INCLUDE(ti99_4x_common)
	MCONFIG_MACHINE_START(ti99_4ae_start)
	MCONFIG_GFXDECODE(ti99_4a_gfxdecode)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(50)
MCONFIG_END

// The EVPC card's V9938 in place of the console's VDP, run line by line.
MCONFIG_START(ti99_4ev_60hz)
	MCONFIG_INCLUDE(ti99_4x_common)
	MCONFIG_MACHINE_START(ti99_4ev_start)
	MCONFIG_GFXDECODE(ti99_4a_gfxdecode)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_CPU_FRAME_INT(ti99_4ev_scanline_interrupt, 263)
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cpu_config, frame_interrupt_screen), static_cast<const char *>(nullptr))
	MCONFIG_INCLUDE(ti99_evpc_video)
MCONFIG_END

/* ----- ROM sets ----- */

// The console ROMs and GROMs are not free; no hash of them is known here.
ROM_START(ti99_4)
	ROM_REGION16_BE(0x106100, "maincpu", 0)
	ROM_LOAD16_BYTE("u610.bin", 0x0000, 0x1000, "")
	ROM_LOAD16_BYTE("u611.bin", 0x0001, 0x1000, "")
	ROM_REGION(0x10000, "cons_grom", 0)
	ROM_LOAD("u500.bin", 0x0000, 0x1800, "")
	ROM_LOAD("u501.bin", 0x2000, 0x1800, "")
	ROM_LOAD("u502.bin", 0x4000, 0x1800, "")
	TI99_CARD_ROMS
	TI99_COMMON_REGIONS
ROM_END


ROM_START(ti99_4a)
	ROM_REGION16_BE(0x106100, "maincpu", 0)
	ROM_LOAD("994arom.bin", 0x0000, 0x2000, "")
	ROM_REGION(0x10000, "cons_grom", 0)
	ROM_LOAD("994agrom.bin", 0x0000, 0x6000, "")
	TI99_CARD_ROMS
	ROM_LOAD_OPTIONAL("pcode_r0.bin", 0xac800, 0x1000, "")
	ROM_LOAD_OPTIONAL("pcode_r1.bin", 0xad800, 0x2000, "")
	ROM_LOAD_OPTIONAL("pcode_g0.bin", 0xaf800, 0x10000, "")
	TI99_COMMON_REGIONS
ROM_END


ROM_START(ti99_4ev)
	ROM_REGION16_BE(0x106100, "maincpu", 0)
	ROM_LOAD("994arom.bin", 0x0000, 0x2000, "")
	ROM_REGION(0x10000, "cons_grom", 0)
	ROM_LOAD("994agr38.bin", 0x0000, 0x6000, "")
	TI99_CARD_ROMS
	ROM_LOAD_OPTIONAL("evpcdsr.bin", 0x1b800, 0x10000, "")
	TI99_COMMON_REGIONS
ROM_END

/* ----- system drivers ----- */

#define TI99_DRIVER(name, parent, description, year, config, ports, init, rom) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { TI99_4X_SOURCE, parent, #name, description, year, "Texas Instruments", \
		                                config, INPUT_PORTS_NAME(ports), init, ROM_NAME(rom), nullptr, 0 };

TI99_DRIVER(ti99_4, "0", "TI99/4 Home Computer (US)", "1979", ti99_4_60hz, ti99_4, ti99_4_init, ti99_4)
TI99_DRIVER(ti99_4e, "ti99_4", "TI99/4 Home Computer (Europe)", "1980", ti99_4_50hz, ti99_4, ti99_4_init, ti99_4)
TI99_DRIVER(ti99_4a, "0", "TI99/4A Home Computer (US)", "1981", ti99_4a_60hz, ti99_4a, ti99_4a_init, ti99_4a)
TI99_DRIVER(ti99_4ae, "ti99_4a", "TI99/4A Home Computer (Europe)", "1981", ti99_4a_50hz, ti99_4a, ti99_4a_init,
            ti99_4a)
TI99_DRIVER(ti99_4ev, "ti99_4a", "TI99/4A Home Computer with EVPC", "1994", ti99_4ev_60hz, ti99_4a, ti99_4ev_init,
            ti99_4ev)
