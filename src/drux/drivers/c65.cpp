// c65.cpp - the Commodore 65 family: the 20-bit address map of the 4510,
// input ports, the machine configurations, ROM sets and the two system
// records (the NTSC prototype and the German PAL one).
#include "drux/drivers/c65.h"
#include "drux/drivers/c64.h"
#include "drux/drivers/c64ctrl.h"
#include "drux/devices/cartslot.h"
#include "drux/devices/druxram.h"
#include "drux/devices/snapquik.h"
#include "drux/machine/cbmiec.h"
#include "emu/cpu/m6502/m4510.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/mos6526.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/sid6581.h"
#include "emu/video.h"
#include "emu/video/vic4567.h"

// Declares the key matrix that INPUT_PORTS_START(c65) pulls in with PORT_INCLUDE. The c65 list
// starts only FUNCT and SPECIAL itself, so the ROW1 to ROW7 ports that c64dx changes with
// PORT_MODIFY reach it through c65 from here. The declaration has to stay at global scope: inside
// the unnamed namespace below it would declare a separate object with internal linkage, and the
// include would not find the shared list.
INPUT_PORTS_EXTERN(c64_rows);

namespace {

// In Hz. Besides the CPU, both CIAs take this value as their clock, so changing it also changes
// the speed of their timers. The c64dx configuration inherits the CPU from c65_machine_config and
// passes the same constant when it adds its CIAs again, so the PAL and NTSC machines run at one
// CPU speed.
constexpr uint32_t C65_CPU_CLOCK = 3500000;
constexpr uint32_t C65_NTSC_SID_CLOCK = 985248, C65_PAL_SID_CLOCK = 1022727;

// Gives every pen a defined colour before the first frame is drawn. The second argument is there
// for the callback's signature and goes unread, as the start colours depend on no table. c64dx
// uses this function too, because its configuration includes c65_machine_config and leaves the
// palette settings alone.
void c65_palette_init(running_machine *machine, const uint8_t *)
{
	// The bound has to agree with MCONFIG_PALETTE_LENGTH(256): a longer palette would keep entries
	// this loop never sets, and a shorter one would be indexed past its end. As a 32-bit ARGB
	// value, 0xff000000 has full alpha and zero red, green and blue, which is opaque black.
	for (uint32_t i = 0; i < 256; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u);
}

// Screen update hook for both machines. It draws nothing itself: the VIC-III device renders into
// the bitmap within the clip rectangle, and its result goes back to the caller unchanged.
uint32_t c65_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The device is looked up by tag on each call and no pointer is kept. This works for c64dx as
	// well, since that configuration removes the NTSC chip and adds the PAL one under the same
	// "vic3" tag. Renaming the tag means changing this string together with both configurations.
	return vic3_video_update(machine_find_device(screen->machine, "vic3"), bitmap, cliprect);
}

// The entries are positional, and several neighbours share a signature, so the compiler accepts a
// swap without complaint: the three light pen readers all take just the machine, the DMA, colour
// and RAM readers all take a machine and an int, and so do the interrupt and port callbacks. The
// two strings must match the tags given to MCONFIG_SCREEN_ADD and MCONFIG_CPU_ADD.
const vic3_interface c65_vic3_ntsc_intf = { "screen", "maincpu", VIC4567_NTSC, c65_lightpen_x_r, c65_lightpen_y_r,
	                                        c65_lightpen_button_r, c65_vic_dma_r, c65_vic_color_r, c65_vic_irq,
	                                        c65_vic_port_changed, c65_vic_ram_r };
// Differs from the NTSC record only in the chip type, so a callback changed in one belongs in the
// other too. The type does not set the screen timing: c64dx_machine_config states that separately,
// with a refresh period of about 19.95 ms (50.1 Hz) against 16.72 ms (59.8 Hz) for the c65. Chip
// type and screen settings therefore have to be changed as a pair.
const vic3_interface c65_vic3_pal_intf = { "screen", "maincpu", VIC4567_PAL, c65_lightpen_x_r, c65_lightpen_y_r,
	                                       c65_lightpen_button_r, c65_vic_dma_r, c65_vic_color_r, c65_vic_irq,
	                                       c65_vic_port_changed, c65_vic_ram_r };

// Reuses the C64 driver's paddle reader. Only "sid_r" is given this record; "sid_l" is added
// without a configuration, so paddle values come in through the right-hand chip alone. c64dx
// removes and adds "sid_r" again, which is why it has to attach the record a second time.
const sid_interface c65_sid_intf = { c64_paddle_read };

// The macro wraps irq in DEVCB_LINE itself, so that argument is a bare function name, while the
// four port arguments must arrive already wrapped, which lets DEVCB_NULL stand for an unconnected
// direction. The three fixed DEVCB_NULL entries are the same for every CIA here. The closing
// semicolon is part of the macro, so its uses carry none.
#define C65_CIA(name, tod, irq, pa_r, pa_w, pb_r, pb_w) \
	const mos6526_interface name = { tod, DEVCB_LINE(irq), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, pa_r, pa_w, pb_r, pb_w };
// The first number is the time-of-day input in Hz, 60 for the NTSC pair and 50 for the PAL pair;
// it is independent of the chip clock passed to MCONFIG_DEVICE_ADD. Apart from it the pairs are
// identical and need to be edited together. CIA 0 has handlers for reading both ports but for
// writing port B only, so a write to its port A calls nothing in the driver. CIA 1 connects port A
// in both directions and leaves port B open.
C65_CIA(c65_ntsc_cia0, 60, c65_cia0_irq, DEVCB_HANDLER(c65_cia0_pa_r), DEVCB_NULL, DEVCB_HANDLER(c65_cia0_pb_r),
        DEVCB_HANDLER(c65_cia0_pb_w))
C65_CIA(c65_ntsc_cia1, 60, c65_cia1_irq, DEVCB_HANDLER(c65_cia1_pa_r), DEVCB_HANDLER(c65_cia1_pa_w), DEVCB_NULL,
        DEVCB_NULL)
C65_CIA(c65_pal_cia0, 50, c65_cia0_irq, DEVCB_HANDLER(c65_cia0_pa_r), DEVCB_NULL, DEVCB_HANDLER(c65_cia0_pb_r),
        DEVCB_HANDLER(c65_cia0_pb_w))
C65_CIA(c65_pal_cia1, 50, c65_cia1_irq, DEVCB_HANDLER(c65_cia1_pa_r), DEVCB_HANDLER(c65_cia1_pa_w), DEVCB_NULL,
        DEVCB_NULL)
#undef C65_CIA

const cbm_iec_daisy_config c65_iec_chain[] = {
	{ "cia_1", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL }
};

} // anonymous namespace

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(c65_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0x07fff) AM_READ_BANK("bank11") AM_WRITE_BANK("bank11")
	AM_RANGE(0x08000, 0x09fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank12")
	AM_RANGE(0x0a000, 0x0bfff) AM_READ_BANK("bank2") AM_WRITE_BANK("bank13")
	AM_RANGE(0x0c000, 0x0cfff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank14")
	AM_RANGE(0x0d000, 0x0d7ff) AM_READ_BANK("bank4") AM_WRITE_BANK("bank5")
	AM_RANGE(0x0d800, 0x0dbff) AM_READ_BANK("bank6") AM_WRITE_BANK("bank7")
	AM_RANGE(0x0dc00, 0x0dfff) AM_READ_BANK("bank8") AM_WRITE_BANK("bank9")
	AM_RANGE(0x0e000, 0x0ffff) AM_READ_BANK("bank10") AM_WRITE_BANK("bank15")
	AM_RANGE(0x10000, 0x1f7ff) AM_RAM
	AM_RANGE(0x1f800, 0x1ffff) AM_RAM AM_BASE(&c64_colorram)
	AM_RANGE(0x20000, 0x23fff) AM_ROM
	AM_RANGE(0x24000, 0x28fff) AM_ROM
	AM_RANGE(0x29000, 0x29fff) AM_ROM
	AM_RANGE(0x2a000, 0x2bfff) AM_ROM
	AM_RANGE(0x2c000, 0x2cfff) AM_ROM
	AM_RANGE(0x2d000, 0x2dfff) AM_ROM
	AM_RANGE(0x2e000, 0x2ffff) AM_ROM
	AM_RANGE(0x30000, 0x31fff) AM_ROM
	AM_RANGE(0x32000, 0x37fff) AM_ROM
	AM_RANGE(0x38000, 0x3bfff) AM_ROM
	AM_RANGE(0x3c000, 0x3dfff) AM_ROM
	AM_RANGE(0x3e000, 0x3ffff) AM_ROM
	AM_RANGE(0x40000, 0x7ffff) AM_NOP
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define CK(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define CKC(mask, name, item, ch) CK(mask, name, item) PORT_CHAR(ch)
#define CKCC(mask, name, item, ch1, ch2) CK(mask, name, item) PORT_CHAR(ch1) PORT_CHAR(ch2)

// clang-format off
INPUT_PORTS_START(c65)
	PORT_INCLUDE(c64_rows)
	PORT_START("FUNCT")
	CK(0x80, "ESC", F1) CK(0x40, "F13 F14", F11) CK(0x20, "F11 F12", F10) CK(0x10, "F9 F10", F9)
	CK(0x08, "HELP", F12) CK(0x04, "ALT", F2) CK(0x02, "TAB", TAB) CK(0x01, "NO SCRL", F4)
	PORT_START("SPECIAL")
	CK(0x80, "Restore", PRTSCR)
	CKC(0x40, "Shift Lock (switch)", CAPSLOCK, UCHAR_KEY(CAPSLOCK)) PORT_TOGGLE
	PORT_CONFNAME(0x20, 0x00, "(C65) Caps Lock (switch)") PORT_CODE(KEYCODE(ITEM_ID_F3)) PORT_TOGGLE
	PORT_CONFSETTING(0x00, "Off")
	PORT_CONFSETTING(0x20, "On")
	PORT_BIT(0x1f, 0, UNUSED)
	C64_CONTROLLERS
INPUT_PORTS_END

INPUT_PORTS_START(c64dx)
	PORT_INCLUDE(c65)
	PORT_MODIFY("ROW1")
	CKC(0x10, "Z  { Y }", Z, 'Z') CKCC(0x01, "3  #  { 3  Paragraph }", 3, '3', '#')
	PORT_MODIFY("ROW3")
	CKC(0x02, "Y  { Z }", Y, 'Y') CKCC(0x01, "7 ' { 7  / }", 7, '7', '\'')
	PORT_MODIFY("ROW4")
	CKC(0x08, "0  { = }", 0, '0')
	PORT_MODIFY("ROW5")
	CKCC(0x80, ",  <  { ; }", COMMA, ',', '<')
	CKCC(0x40, "Paragraph  \xe2\x86\x91  { \xc3\xbc }", OPENBRACE, 0x00a7, 0x2191)
	CKCC(0x20, ":  [  { \xc3\xa4 }", COLON, ':', '[')
	CKCC(0x10, ".  >  { : }", STOP, '.', '>')
	CKC(0x08, "-  { '  ` }", EQUALS, '-')
	CKC(0x01, "+  { \xc3\x9f ? }", MINUS, '+')
	PORT_MODIFY("ROW6")
	CKCC(0x80, "/  ?  { -  _ }", SLASH, '/', '?')
	CKCC(0x40, "Sum Pi  { ]  \\ }", DEL, 0x03a3, 0x03c0)
	CKC(0x20, "=  { #  ' }", BACKSLASH, '=')
	CKCC(0x04, ";  ]  { \xc3\xb6 }", QUOTE, ';', ']')
	CKCC(0x02, "*  `  { +  * }", CLOSEBRACE, '*', 0x0060)
	CKC(0x01, "\\  { [ \xe2\x86\x91 }", BACKSLASH2, '\\')
	PORT_MODIFY("ROW7")
	CKC(0x02, "_  { <  > }", TILDE, '_')
	PORT_MODIFY("SPECIAL")
	PORT_CONFNAME(0x20, 0x00, "(C65) DIN ASC (switch)") PORT_CODE(KEYCODE(ITEM_ID_F3)) PORT_TOGGLE
	PORT_CONFSETTING(0x00, "ASC")
	PORT_CONFSETTING(0x20, "DIN")
INPUT_PORTS_END
// clang-format on

#undef CK
#undef CKC
#undef CKCC

/* ----- machine configurations ----- */

MCONFIG_START(c65_machine_config)
	MCONFIG_CPU_ADD("maincpu", m4510_get_info, C65_CPU_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, c65_mem)
	MCONFIG_CPU_VBLANK_INT("screen", c65_frame_interrupt)
	MCONFIG_CPU_PERIODIC_INT(c65_raster_interrupt, 63560668658LL)

	MCONFIG_MACHINE_START(c65_machine_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16715556859294022LL)
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(1050, 1040)
	MCONFIG_SCREEN_VISIBLE_AREA(47, 928, 14, 248)
	MCONFIG_PALETTE_LENGTH(256)
	MCONFIG_PALETTE_INIT(c65_palette_init)
	MCONFIG_VIDEO_UPDATE(c65_video_update)

	MCONFIG_DEVICE_ADD("vic3", VIC3, 0)
	MCONFIG_DEVICE_CONFIG(c65_vic3_ntsc_intf)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("sid_r", SOUND_SID8580, C65_NTSC_SID_CLOCK)
	MCONFIG_SOUND_CONFIG(c65_sid_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "rspeaker", 0.50)
	MCONFIG_SOUND_ADD("sid_l", SOUND_SID8580, C65_NTSC_SID_CLOCK)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "lspeaker", 0.50)

	MCONFIG_QUICKLOAD_ADD("quickload", c65_quickload, "p00,prg", 3)
	MCONFIG_SNAPQUIK_MIN_LENGTHS(CBM_QUICKLOAD_MIN_LENGTHS)

	MCONFIG_DEVICE_ADD("cia_0", MOS6526, C65_CPU_CLOCK)
	MCONFIG_DEVICE_CONFIG(c65_ntsc_cia0)
	MCONFIG_DEVICE_ADD("cia_1", MOS6526, C65_CPU_CLOCK)
	MCONFIG_DEVICE_CONFIG(c65_ntsc_cia1)

	MCONFIG_CBM_IEC_BUS_ADD("serial_bus", c65_iec_chain)

	MCONFIG_C64_CARTSLOTS

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
	MCONFIG_RAM_EXTRA_OPTIONS("640K,4224K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(c64dx_machine_config)
	MCONFIG_INCLUDE(c65_machine_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(19950306927798896LL)
	MCONFIG_SCREEN_SIZE(1250, 1040)
	MCONFIG_SCREEN_VISIBLE_AREA(50, 904, 16, 299)
	MCONFIG_DEVICE_REMOVE("vic3")
	MCONFIG_DEVICE_ADD("vic3", VIC3, 0)
	MCONFIG_DEVICE_CONFIG(c65_vic3_pal_intf)
	MCONFIG_DEVICE_REMOVE("sid_r")
	MCONFIG_SOUND_ADD("sid_r", SOUND_SID8580, C65_PAL_SID_CLOCK)
	MCONFIG_SOUND_CONFIG(c65_sid_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "rspeaker", 0.50)
	MCONFIG_DEVICE_REMOVE("sid_l")
	MCONFIG_SOUND_ADD("sid_l", SOUND_SID8580, C65_PAL_SID_CLOCK)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "lspeaker", 0.50)
	MCONFIG_DEVICE_REMOVE("cia_0")
	MCONFIG_DEVICE_ADD("cia_0", MOS6526, C65_CPU_CLOCK)
	MCONFIG_DEVICE_CONFIG(c65_pal_cia0)
	MCONFIG_DEVICE_REMOVE("cia_1")
	MCONFIG_DEVICE_ADD("cia_1", MOS6526, C65_CPU_CLOCK)
	MCONFIG_DEVICE_CONFIG(c65_pal_cia1)
MCONFIG_END

/* ----- ROM sets ----- */

// The cart region takes a C64 cartridge's chips (cart1, cart2); it loads no file.
ROM_START(c65)
	ROM_REGION(0x400000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "910111", "V0.9.910111")
	ROMX_LOAD("910111.bin", 0x20000, 0x20000, CRC(c5d8d32e), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "910523", "V0.9.910523")
	ROMX_LOAD("910523.bin", 0x20000, 0x20000, CRC(e8235dd4), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "910626", "V0.9.910626")
	ROMX_LOAD("910626.bin", 0x20000, 0x20000, CRC(12527742), ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "910828", "V0.9.910828")
	ROMX_LOAD("910828.bin", 0x20000, 0x20000, CRC(3ee40b06), ROM_BIOS(4))
	ROM_SYSTEM_BIOS(4, "911001", "V0.9.911001")
	ROMX_LOAD("911001.bin", 0x20000, 0x20000, CRC(0888b50f), ROM_BIOS(5))
	ROM_REGION(0x80000, "cart", ROMREGION_ERASE00)
ROM_END

ROM_START(c64dx)
	ROM_REGION(0x400000, "maincpu", 0)
	ROM_LOAD("910429.bin", 0x20000, 0x20000, CRC(b025805c))
	ROM_REGION(0x80000, "cart", ROMREGION_ERASE00)
ROM_END

/* ----- system records ----- */

#define C65_DRIVER(name, parent, desc, config, init) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/c65.cpp", parent, #name, desc, "1991", \
		                                "Commodore Business Machines", config, INPUT_PORTS_NAME(name), init, \
		                                ROM_NAME(name), nullptr, GAME_NOT_WORKING };

C65_DRIVER(c65, "0", "Commodore 65 Development System (Prototype, NTSC)", c65_machine_config, c65_ntsc_driver_init)
C65_DRIVER(c64dx, "c65", "Commodore 64DX Development System (Prototype, PAL, German)", c64dx_machine_config,
           c64dx_driver_init)
#undef C65_DRIVER
