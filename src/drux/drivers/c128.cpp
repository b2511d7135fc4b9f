// c128.cpp - the Commodore 128 family: the Z80 and 8502 address maps, the
// input ports with the extra keys and switches, the 32-colour palette, the
// NTSC and PAL machine configurations, the ROM sets and the fourteen system
// records.
#include "drux/drivers/c128.h"
#include "drux/drivers/c64.h"
#include "drux/drivers/c64ctrl.h"
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/snapquik.h"
#include "drux/formats/cbm_tap.h"
#include "drux/machine/c1571.h"
#include "drux/machine/c1581.h"
#include "drux/machine/cbmiec.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpu/z80/z80.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/mos6526.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/sound/sid6581.h"
#include "emu/video.h"
#include "emu/video/vdc8563.h"
#include "emu/video/vic6567.h"

// Describes a family of related machines as static tables, with the behaviour behind them reached
// through callbacks. A machine configuration ties the Z80 and the 8502 to their address maps and
// hands each chip an interface structure naming the routines it calls; the tags in those
// structures have to match the device tags in the configuration. The PAL, DCR and D81
// configurations include the NTSC one and then modify, remove or replace devices, so an edit to
// the base reaches them too unless they override it. The national port lists are layered over the
// base list in the same way. The records at the end select one configuration, port list, start-up
// routine and ROM set per system.
INPUT_PORTS_EXTERN(c64_rows);
// The c128 port list includes c64_rows first, then the three keypad ports, then this fragment.
// C128_SPECIAL comes after it because PORT_MODIFY("SPECIAL") changes a port that already exists
// rather than starting a new one. The national lists include the whole of c128 and apply
// C128_SPECIAL again, which relabels the 0x20 switch, for example from "Caps Lock (switch)" to
// "ASCII DIN (switch)".
INPUT_PORTS_EXTERN(c64_special);

namespace {

// Rates in Hz, shared by the Z80, the 8502, the SID and both CIAs; the PAL configuration has to
// replace all five. They are tied to the screen refresh periods, which are given in attoseconds:
// 1022700 Hz for 16.7156 ms is 17095 cycles, or 65 for each of 263 lines, and 985248 Hz for
// 19.9503 ms is 19656 cycles, or 63 for each of 312 lines. Changing a clock without its refresh
// period breaks that whole number of cycles per frame.
constexpr uint32_t C128_NTSC_CLOCK = 1022700, C128_PAL_CLOCK = 985248;

// Values are 0xRRGGBB without alpha, and the position in the table is the colour number, so
// entries must not be reordered. The first sixteen follow the VIC-II colour order: black, white,
// red, cyan and so on. The last sixteen follow the RGBI order of the VDC, where the lowest bit is
// intensity: entry 18 is dark blue, 0x000080, and entry 19 is the bright form, 0x0000ff. Black
// therefore appears twice, at 0 and 16, and the two must stay separate.
const uint32_t c128_colours[32] = {
	0x000000, 0xfdfefc, 0xbe1a24, 0x30e6c6, 0xb41ae2, 0x1fd21e, 0x211bae, 0xdff60a,
	0xb84104, 0x6a3304, 0xfe4a57, 0x424540, 0x70746f, 0x59fe59, 0x5f53fe, 0xa4a7a2,
	0x000000, 0x202020, 0x000080, 0x0000ff, 0x008000, 0x00ff00, 0x008080, 0x00ffff,
	0x800000, 0xff0000, 0x800080, 0xff00ff, 0x808000, 0xffff00, 0xc0c0c0, 0xffffff,
};

// The fields are positional, so a callback put in the wrong place may still compile if its
// signature happens to fit, as with the three light pen routines, which share one type. The chip
// fetches its graphics and colour data through c128_dma_read and c128_dma_read_color instead of an
// address map of its own, which lets the MMU state decide what it sees.
const vic2_interface c128_vic2_ntsc_intf = { "screen", "maincpu", VIC8564, c128_lightpen_x_cb, c128_lightpen_y_cb,
	                                         c128_lightpen_button_cb, c128_dma_read, c128_dma_read_color,
	                                         c128_vic_interrupt, c128_rdy_cb };
// Differs from the NTSC table only in the chip type, so a callback changed in one has to be
// changed in the other. The PAL configuration installs it on the existing "vic2e" device and sets
// the 312-line screen alongside; the chip type and the screen geometry belong together and should
// be switched as a pair.
const vic2_interface c128_vic2_pal_intf = { "screen", "maincpu", VIC8566, c128_lightpen_x_cb, c128_lightpen_y_cb,
	                                        c128_lightpen_button_cb, c128_dma_read, c128_dma_read_color,
	                                        c128_vic_interrupt, c128_rdy_cb };
// Names the same "screen" as the VIC-II tables: the machine has two video chips but one emulated
// screen, drawn through the single c128_video_update callback. The PAL configuration leaves this
// table in place. Renaming the screen device means updating this string as well as both VIC-II
// tables and the two CPUs' vertical blank hooks.
const vdc8563_interface c128_vdc_intf = { "screen", 0 };

// The 8502, like the 6510, has an on-chip I/O port at addresses 0 and 1. Nothing in c128_m8502_mem
// singles those addresses out, since 0x0000-0x00ff is one plain bank, so port accesses reach the
// machine through these two callbacks. Both are given the direction register, which tells input
// pins from output pins. The Z80 has no such port and gets no interface table.
const m6502_interface c128_m8502_intf = { nullptr, nullptr, c128_m8502_port_read, c128_m8502_port_write };
// The SID's two analogue inputs read the paddles, and the C64 routine serves here as well because
// the port list takes its controllers from the same C64_CONTROLLERS macro. The PAL configuration
// changes the SID's clock but keeps this table.
const sid_interface c128_sid_intf = { c64_paddle_read };

// The first field is the rate of the CIA's time-of-day input, 60 here and 50 in the PAL tables.
// Port A has a read handler and no write handler, so writing it notifies nobody, while port B
// reports both ways. CNT and SP are the clock and data of the chip's shift register and form the
// outgoing half of the fast serial port; the incoming half is the "cia_0" entry of the serial
// chains, which calls c128_iec_srq_cb and c128_iec_data_cb.
const mos6526_interface c128_ntsc_cia0 = { 60, DEVCB_LINE(c128_cia0_interrupt), DEVCB_NULL,
	                                       DEVCB_LINE(c128_cia0_cnt_w), DEVCB_LINE(c128_cia0_sp_w),
	                                       DEVCB_HANDLER(c128_cia0_port_a_r), DEVCB_NULL,
	                                       DEVCB_HANDLER(c128_cia0_port_b_r), DEVCB_HANDLER(c128_cia0_port_b_w) };
// This chip sits at 0xdd00 in the Z80's I/O map and is the one the serial bus notes call CIA 2,
// because the tags count from zero while the hardware names count from one. Port A is handled in
// both directions and port B not at all. Its interrupt has a routine separate from the other
// CIA's, since on this hardware the second CIA drives NMI and the first drives IRQ.
const mos6526_interface c128_ntsc_cia1 = { 60, DEVCB_LINE(c128_cia1_interrupt), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                       DEVCB_HANDLER(c128_cia1_port_a_r), DEVCB_HANDLER(c128_cia1_port_a_w),
	                                       DEVCB_NULL, DEVCB_NULL };
// PAL: CIA 0's CNT and SP are not wired out.
const mos6526_interface c128_pal_cia0 = { 50, DEVCB_LINE(c128_cia0_interrupt), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                      DEVCB_HANDLER(c128_cia0_port_a_r), DEVCB_NULL,
	                                      DEVCB_HANDLER(c128_cia0_port_b_r), DEVCB_HANDLER(c128_cia0_port_b_w) };
// Matches c128_ntsc_cia1 in everything but the time-of-day rate, 50 instead of 60, so handler
// changes belong in both tables. The PAL configuration must replace the interface as well as the
// clock: with the clock alone changed, the time-of-day input would still be described as 60 Hz.
const mos6526_interface c128_pal_cia1 = { 50, DEVCB_LINE(c128_cia1_interrupt), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                      DEVCB_HANDLER(c128_cia1_port_a_r), DEVCB_HANDLER(c128_cia1_port_a_w),
	                                      DEVCB_NULL, DEVCB_NULL };

// CIA 1 takes the fast serial lines off the bus; CIA 2 drives the slow ones;
// the drive follows.
#define C128_IEC_CPU_SIDE \
	{ "cia_0", DEVCB_LINE(c128_iec_srq_cb), DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(c128_iec_data_cb), DEVCB_NULL }, \
	{ "cia_1", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL }
// The tag and the routine prefix are separate arguments because they need not agree: the "c1563"
// drive uses the c1581 routines, so its SRQ entry becomes DEVCB_DEVICE_LINE("c1563",
// c1581_iec_srq_w). The prefix is pasted with ##, so it must be a bare identifier and routines
// with the _iec_srq_w, _iec_atn_w, _iec_data_w and _iec_reset_w endings must exist for it. After
// the tag the slots run SRQ, ATN, clock, DATA, reset, and the clock slot stays null.
#define C128_IEC_DRIVE(tag, kind) \
	{ tag, DEVCB_DEVICE_LINE(tag, kind##_iec_srq_w), DEVCB_DEVICE_LINE(tag, kind##_iec_atn_w), DEVCB_NULL, \
	  DEVCB_DEVICE_LINE(tag, kind##_iec_data_w), DEVCB_DEVICE_LINE(tag, kind##_iec_reset_w) }
// The entry with a null tag ends the list, as no length is passed with it, so new bus members go
// before it. Each other tag must name a device in the configuration that uses the chain. The DCR
// configuration keeps this chain although it swaps the drive: it removes "c1571" and adds a
// C1571CR under the same tag, so the entry still finds its device.
const cbm_iec_daisy_config c128_iec_chain[] = {
	C128_IEC_CPU_SIDE,
	C128_IEC_DRIVE("c1571", c1571),
	{ nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL }
};
// A separate chain is needed because the D81 configuration has no "c1571" device for the other one
// to find. That configuration removes both "iec" and "c1571", then adds the bus again with this
// chain and the "c1563" drive, still as unit 8. The CPU side is the same macro in both chains, so
// the CIA wiring cannot drift apart between them.
const cbm_iec_daisy_config c128d81_iec_chain[] = {
	C128_IEC_CPU_SIDE,
	C128_IEC_DRIVE("c1563", c1581),
	{ nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL }
};
#undef C128_IEC_CPU_SIDE
#undef C128_IEC_DRIVE

} // anonymous namespace

// Runs as the palette callback of the base configuration, which the PAL, DCR and D81
// configurations inherit, so all the systems show the same colours. The second argument, the
// colour PROM data, goes unnamed and unused because the colours come from the fixed table. It
// stands outside the anonymous namespace because c128.h declares it for other source files.
void c128_palette_init(running_machine *machine, const uint8_t *)
{
	// The count of 32 appears three times and has to agree: here, in the size of c128_colours and
	// in MCONFIG_PALETTE_LENGTH. A larger bound here alone would read past the table. The OR fills
	// the top byte with full alpha, which the table leaves at zero: entry 2, 0xbe1a24, is stored
	// as 0xffbe1a24.
	for (int i = 0; i < 32; i++)
		palette_set_entry_color(machine->palette, uint32_t(i), 0xff000000u | c128_colours[i]);
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(c128_z80_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x0fff) AM_READ_BANK("bank10") AM_WRITE(c128_write_0000)
	AM_RANGE(0x1000, 0xbfff) AM_READ_BANK("bank11") AM_WRITE(c128_write_1000)
	AM_RANGE(0xc000, 0xffff) AM_RAM AM_REGION("maincpu", 0xc000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(c128_z80_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x1000, 0x13ff) AM_READWRITE(c64_colorram_read, c64_colorram_write)
	AM_RANGE(0xd000, 0xd3ff) AM_DEVREADWRITE("vic2e", vic2_port_r, vic2_port_w)
	AM_RANGE(0xd400, 0xd4ff) AM_DEVREADWRITE("sid6581", sid6581_r, sid6581_w)
	AM_RANGE(0xd500, 0xd5ff) AM_READWRITE(c128_mmu8722_port_r, c128_mmu8722_port_w)
	AM_RANGE(0xd600, 0xd7ff) AM_DEVREADWRITE("vdc8563", vdc8563_port_r, vdc8563_port_w)
	AM_RANGE(0xdc00, 0xdcff) AM_DEVREADWRITE("cia_0", mos6526_r, mos6526_w)
	AM_RANGE(0xdd00, 0xddff) AM_DEVREADWRITE("cia_1", mos6526_r, mos6526_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(c128_m8502_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x00ff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x0100, 0x01ff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x0200, 0x03ff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x0400, 0x0fff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0x1000, 0x1fff) AM_READWRITE_BANK("bank5")
	AM_RANGE(0x2000, 0x3fff) AM_READWRITE_BANK("bank6")
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank7") AM_WRITE(c128_write_4000)
	AM_RANGE(0x8000, 0x9fff) AM_READ_BANK("bank8") AM_WRITE(c128_write_8000)
	AM_RANGE(0xa000, 0xbfff) AM_READ_BANK("bank9") AM_WRITE(c128_write_a000)
	AM_RANGE(0xc000, 0xcfff) AM_READ_BANK("bank12") AM_WRITE(c128_write_c000)
	AM_RANGE(0xd000, 0xdfff) AM_READ_BANK("bank13") AM_WRITE(c128_write_d000)
	AM_RANGE(0xe000, 0xfeff) AM_READ_BANK("bank14") AM_WRITE(c128_write_e000)
	AM_RANGE(0xff00, 0xff04) AM_READ_BANK("bank15") AM_WRITE(c128_write_ff00)
	AM_RANGE(0xff05, 0xffff) AM_READ_BANK("bank16") AM_WRITE(c128_write_ff05)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define CK(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define CNONE(mask) PORT_BIT(mask, 0, UNUSED)

// clang-format off
#define C128_KEYPAD \
	PORT_START("KP0") \
	CK(0x80, "Keypad 1", 1_PAD) CK(0x40, "Keypad 7", 7_PAD) CK(0x20, "Keypad 4", 4_PAD) CK(0x10, "Keypad 2", 2_PAD) \
	CK(0x08, "Tab", F5) CK(0x04, "Keypad 5", 5_PAD) CK(0x02, "Keypad 8", 8_PAD) CK(0x01, "Help", F7) \
	PORT_START("KP1") \
	CK(0x80, "Keypad 3", 3_PAD) CK(0x40, "Keypad 9", 9_PAD) CK(0x20, "Keypad 6", 6_PAD) \
	CK(0x10, "Keypad Enter", ENTER_PAD) CK(0x08, "Line Feed", F8) CK(0x04, "Keypad +", PLUS_PAD) \
	CK(0x02, "Keypad -", MINUS_PAD) CK(0x01, "Escape", ESC) \
	PORT_START("KP2") \
	PORT_DIPNAME(0x80, 0x00, "No Scroll (switch)") PORT_CODE(KEYCODE(ITEM_ID_F9)) PORT_TOGGLE \
	PORT_DIPSETTING(0x00, DEF_STR(Off)) \
	PORT_DIPSETTING(0x80, DEF_STR(On)) \
	CK(0x40, "Cursor Right", RIGHT) CK(0x20, "Cursor Left", LEFT) CK(0x10, "Cursor Down", DOWN) \
	CK(0x08, "Cursor Up", UP) CK(0x04, "Keypad .", DEL_PAD) CK(0x02, "Keypad 0", 0_PAD) CK(0x01, "Alt", F6)

#define C128_SPECIAL(caps_name, caps_off, caps_on) \
	PORT_MODIFY("SPECIAL") \
	PORT_DIPNAME(0x20, 0x00, caps_name) \
	PORT_DIPSETTING(0x00, caps_off) \
	PORT_DIPSETTING(0x20, caps_on) \
	PORT_DIPNAME(0x10, 0x10, "40 80 Display (switch) (active after a rebooting)") \
	PORT_DIPSETTING(0x00, "40 Columns (DIN/TV)") \
	PORT_DIPSETTING(0x10, "80 Columns (RGBI)") \
	PORT_DIPNAME(0x08, 0x08, "DIN,TV / RGBI Monitor (switch)") \
	PORT_DIPSETTING(0x00, "DIN,TV") \
	PORT_DIPSETTING(0x08, "RGBI") \
	PORT_CONFNAME(0x06, 0x00, "Main Memory / MMU Version") \
	PORT_CONFSETTING(0x00, "128 KByte") \
	PORT_CONFSETTING(0x02, "256 KByte") \
	PORT_CONFSETTING(0x04, "1024 KByte") \
	CNONE(0x01)

// The national keyboards: the US keys of rows 1-7 under their national legends.
#define C128_KEYS_A \
	PORT_MODIFY("ROW1") \
	CK(0x10, "Z  { W }", Z) \
	CK(0x08, "4  $  { '  4 }", 4) \
	CK(0x04, "A  { Q }", A) \
	CK(0x02, "W  { Z }", W) \
	CK(0x01, "3  #  { \"  3 }", 3) \
	PORT_MODIFY("ROW2") \
	CK(0x08, "6  &  { Paragraph  6 }", 6) \
	CK(0x01, "5  %  { (  5 }", 5) \
	PORT_MODIFY("ROW3") \
	CK(0x08, "8  (  { !  8 }", 8) \
	CK(0x01, "7  '  { \xc3\xa8  7 }", 7) \
	PORT_MODIFY("ROW4") \
	CK(0x20, "K  Large-  { \\ }", K) \
	CK(0x10, "M  Large-/  { ,  ? }", M) \
	CK(0x08, "0  { \xc3\xa0  0 }", 0) \
	CK(0x01, "9  )  { \xc3\xa7  9 }", 9) \
	PORT_MODIFY("ROW5") \
	CK(0x80, ",  <  { ;  . }", COMMA) \
	CK(0x40, "@  \xc3\xbb  { ^  \xc2\xa8 }", OPENBRACE) \
	CK(0x20, ":  [  { \xc3\xb9  % }", COLON) \
	CK(0x10, ".  >  { :  / }", STOP) \
	CK(0x08, "-  \xc2\xb0  { -  _ }", EQUALS) \
	CK(0x01, "+  \xc3\xab  { )  \xc2\xb0 }", MINUS) \
	PORT_MODIFY("ROW6") \
	CK(0x80, "/  ?  { =  + }", SLASH) \
	CK(0x40, "\xe2\x86\x91  Pi  { *  ] }", DEL) \
	CK(0x20, "=  {\xe2\x86\x91  \\ }", BACKSLASH) \
	CK(0x04, ";  ]  { M  Large-/ }", QUOTE) \
	CK(0x02, "*  `  { $  [ }", CLOSEBRACE) \
	CK(0x01, "\\  { @  # }", BACKSLASH2) \
	PORT_MODIFY("ROW7") \
	CK(0x40, "Q  { A }", Q) \
	CK(0x08, "2  \"  { \xc3\xa9  2 }", 2) \
	CK(0x02, "_   { <  > }", TILDE) \
	CK(0x01, "1  !  { &  1 }", 1)

#define C128_KEYS_B \
	PORT_MODIFY("ROW1") \
	CK(0x01, "3  #  { 3  Paragraph }", 3) \
	PORT_MODIFY("ROW3") \
	CK(0x01, "7  '  { 7  / }", 7) \
	PORT_MODIFY("ROW5") \
	CK(0x40, "]  { \xc3\xa2 }", OPENBRACE) \
	CK(0x20, "[  { \xc3\xa4 }", COLON) \
	PORT_MODIFY("ROW6") \
	CK(0x20, ";  +", BACKSLASH) \
	CK(0x04, "\xc2\xa3  { \xc3\xb6 }", QUOTE) \
	CK(0x02, "@", CLOSEBRACE) PORT_CHAR('@') \
	CK(0x01, ":  *", BACKSLASH2) \
	PORT_MODIFY("ROW7") \
	CK(0x02, "_  { <  > }", TILDE)

#define C128_KEYS_C \
	PORT_MODIFY("ROW1") \
	CK(0x10, "Z  { Y }", Z) \
	CK(0x01, "3  #  { 3  Paragraph }", 3) \
	PORT_MODIFY("ROW3") \
	CK(0x02, "Y  { Z }", Y) \
	CK(0x01, "7  '  { 7  / }", 7) \
	PORT_MODIFY("ROW4") \
	CK(0x08, "0  { = }", 0) \
	PORT_MODIFY("ROW5") \
	CK(0x80, ",  <  { ; }", COMMA) \
	CK(0x40, "Paragraph  \xe2\x86\x91  { \xc3\xbc }", OPENBRACE) \
	CK(0x20, ":  [  { \xc3\xa4 }", COLON) \
	CK(0x10, ".  >  { : }", STOP) \
	CK(0x08, "-  { '  ` }", EQUALS) \
	CK(0x01, "+  { \xc3\x9f ? }", MINUS) \
	PORT_MODIFY("ROW6") \
	CK(0x80, "/  ?  { -  _ }", SLASH) \
	CK(0x40, "Sum  Pi  { ] \\ }", DEL) \
	CK(0x20, "=  { # ' }", BACKSLASH) \
	CK(0x04, ";  ]  { \xc3\xb6 }", QUOTE) \
	CK(0x02, "*  `  { +  * }", CLOSEBRACE) \
	CK(0x01, "\\  { [  \xe2\x86\x91 }", BACKSLASH2) \
	PORT_MODIFY("ROW7") \
	CK(0x02, "_  { <  > }", TILDE)

#define C128_KEYS_D \
	PORT_MODIFY("ROW1") \
	CK(0x10, "Z  { W }", Z) \
	CK(0x08, "4  $  { '  4 }", 4) \
	CK(0x02, "W  { Z }", W) \
	CK(0x01, "3  #  { \"  3 }", 3) \
	PORT_MODIFY("ROW2") \
	CK(0x08, "6  &  { _  6 }", 6) \
	CK(0x01, "5  %  { (  5 }", 5) \
	PORT_MODIFY("ROW3") \
	CK(0x08, "8  (  { &  8 }", 8) \
	CK(0x01, "7  '  { \xc3\xa8  7 }", 7) \
	PORT_MODIFY("ROW4") \
	CK(0x10, "M  Large-/  { ,  ? }", M) \
	CK(0x08, "0  { \xc3\xa0  0 }", 0) \
	CK(0x01, "9  )  { \xc3\xa7  9 }", 9) \
	PORT_MODIFY("ROW5") \
	CK(0x80, ",  <   { ;  . }", COMMA) \
	CK(0x40, "@  \xc3\xbb  { \xc3\xac  = }", OPENBRACE) \
	CK(0x20, ":  [  { \xc3\xb9  % }", COLON) \
	CK(0x10, ".  >  { :  / }", STOP) \
	CK(0x08, "-  \xc2\xb0  { -  + }", EQUALS) \
	CK(0x01, "+  \xc3\xab  { )  \xc2\xb0 }", MINUS) \
	PORT_MODIFY("ROW6") \
	CK(0x80, "/  ?  { \xc3\xb2  ! }", SLASH) \
	CK(0x40, "\xe2\x86\x91  Pi  { *  ] }", DEL) \
	CK(0x20, "=  { \xe2\x86\x91  \\ }", BACKSLASH) \
	CK(0x04, ";  ]  { M }", QUOTE) \
	CK(0x02, "*  `  { $  [ }", CLOSEBRACE) \
	CK(0x01, "\\  { @  # }", BACKSLASH2) \
	PORT_MODIFY("ROW7") \
	CK(0x08, "2  \"  { \xc3\xa9  2 }", 2) \
	CK(0x02, "_  { <  > }", TILDE) \
	CK(0x01, "1  !  { \xc2\xa3  1 }", 1)

INPUT_PORTS_START(c128)
	PORT_INCLUDE(c64_rows)
	C128_KEYPAD
	PORT_INCLUDE(c64_special)
	C128_SPECIAL("Caps Lock (switch)", DEF_STR(Off), DEF_STR(On))
	C64_CONTROLLERS
INPUT_PORTS_END

INPUT_PORTS_START(c128_set_a)
	PORT_INCLUDE(c128)
	C128_KEYS_A
	C128_SPECIAL("ASCII ?French? (switch)", "ASCII", "?French?")
INPUT_PORTS_END

INPUT_PORTS_START(c128_set_b)
	PORT_INCLUDE(c128)
	C128_KEYS_B
	C128_SPECIAL("ASCII Swedish/Finnish (switch)", "ASCII", "Swedish/Finnish")
INPUT_PORTS_END

INPUT_PORTS_START(c128_set_c)
	PORT_INCLUDE(c128)
	C128_KEYS_C
	C128_SPECIAL("ASCII DIN (switch)", "ASCII", "DIN")
INPUT_PORTS_END

INPUT_PORTS_START(c128_set_d)
	PORT_INCLUDE(c128)
	C128_KEYS_D
	C128_SPECIAL("ASCII Italian (switch)", "ASCII", DEF_STR(Italian))
INPUT_PORTS_END
// clang-format on

#undef CK
#undef CNONE
#undef C128_KEYS_A
#undef C128_KEYS_B
#undef C128_KEYS_C
#undef C128_KEYS_D

/* ----- machine configurations ----- */

MCONFIG_START(c128_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, C128_NTSC_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, c128_z80_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, c128_z80_io)
	MCONFIG_CPU_VBLANK_INT("screen", c128_frame_interrupt)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_CPU_ADD("m8502", m8502_get_info, C128_NTSC_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, c128_m8502_mem)
	MCONFIG_DEVICE_CONFIG(c128_m8502_intf)
	MCONFIG_CPU_VBLANK_INT("screen", c128_frame_interrupt)

	MCONFIG_MACHINE_START(c128_machine_start)
	MCONFIG_MACHINE_RESET(c128_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16715556859294022LL)
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(1024, 263)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 417, 0, 234)
	MCONFIG_PALETTE_LENGTH(32)
	MCONFIG_PALETTE_INIT(c128_palette_init)
	MCONFIG_VIDEO_UPDATE(c128_video_update)

	MCONFIG_DEVICE_ADD("vic2e", VIC2, 0)
	MCONFIG_DEVICE_CONFIG(c128_vic2_ntsc_intf)
	MCONFIG_DEVICE_ADD("vdc8563", VDC8563, 0)
	MCONFIG_DEVICE_CONFIG(c128_vdc_intf)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("sid6581", SOUND_SID6581, C128_NTSC_CLOCK)
	MCONFIG_SOUND_CONFIG(c128_sid_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.5)
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_QUICKLOAD_ADD("quickload", c64_quickload, "p00,prg", 3)
	MCONFIG_SNAPQUIK_MIN_LENGTHS(CBM_QUICKLOAD_MIN_LENGTHS)
	MCONFIG_CASSETTE_ADD("cassette", cbm_cassette_config)

	MCONFIG_DEVICE_ADD("cia_0", MOS6526, C128_NTSC_CLOCK)
	MCONFIG_DEVICE_CONFIG(c128_ntsc_cia0)
	MCONFIG_DEVICE_ADD("cia_1", MOS6526, C128_NTSC_CLOCK)
	MCONFIG_DEVICE_CONFIG(c128_ntsc_cia1)

	MCONFIG_CBM_IEC_BUS_ADD("iec", c128_iec_chain)
	MCONFIG_C1571_ADD("c1571", C1571, "iec", 8)

	MCONFIG_C64_CARTSLOTS
MCONFIG_END

MCONFIG_START(c128pal_machine_config)
	MCONFIG_INCLUDE(c128_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(C128_PAL_CLOCK)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 50)
	MCONFIG_DEVICE_MODIFY("m8502")
	MCONFIG_DEVICE_CLOCK(C128_PAL_CLOCK)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(19950306927798896LL)
	MCONFIG_SCREEN_SIZE(1008, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 402, 0, 283)
	MCONFIG_DEVICE_MODIFY("vic2e")
	MCONFIG_DEVICE_CONFIG(c128_vic2_pal_intf)
	MCONFIG_DEVICE_MODIFY("sid6581")
	MCONFIG_DEVICE_CLOCK(C128_PAL_CLOCK)
	MCONFIG_DEVICE_MODIFY("cia_0")
	MCONFIG_DEVICE_CLOCK(C128_PAL_CLOCK)
	MCONFIG_DEVICE_CONFIG(c128_pal_cia0)
	MCONFIG_DEVICE_MODIFY("cia_1")
	MCONFIG_DEVICE_CLOCK(C128_PAL_CLOCK)
	MCONFIG_DEVICE_CONFIG(c128_pal_cia1)
MCONFIG_END

MCONFIG_START(c128dcr_machine_config)
	MCONFIG_INCLUDE(c128_machine_config)
	MCONFIG_DEVICE_REMOVE("c1571")
	MCONFIG_C1571_ADD("c1571", C1571CR, "iec", 8)
MCONFIG_END

MCONFIG_START(c128d81_machine_config)
	MCONFIG_INCLUDE(c128_machine_config)
	MCONFIG_DEVICE_REMOVE("iec")
	MCONFIG_DEVICE_REMOVE("c1571")
	MCONFIG_CBM_IEC_BUS_ADD("iec", c128d81_iec_chain)
	MCONFIG_C1581_ADD("c1563", C1563, "iec", 8)
MCONFIG_END

/* ----- ROM sets ----- */

#define C128_REGIONS ROM_REGION(0x132800, "maincpu", 0)
// The cartridge loader's staging area, as on the C64.
#define C128_CART ROM_REGION(0x80000, "cart", ROMREGION_ERASE00)
#define R(name, offset, length, crc) ROM_LOAD(name, offset, length, CRC(crc))
#define BAD(name, offset, length, crc) ROM_LOAD(name, offset, length, CRC(crc) BAD_DUMP)
#define C128_R1_BASIC R("318018-04.bin", 0x100000, 0x4000, 9f9c355b) R("318019-04.bin", 0x104000, 0x4000, 6e2c91a7)
#define C128_C64ROM R("251913-01.bin", 0x108000, 0x4000, 0010ec31)
#define C128_CHARROM R("390059-01.bin", 0x120000, 0x2000, 6aaaafe6)
#define C128_BAD_R1 \
	BAD("318018-04.bin", 0x100000, 0x4000, 9f9c355b) BAD("318019-04.bin", 0x104000, 0x4000, 6e2c91a7) \
	BAD("251913-01.bin", 0x108000, 0x4000, 0010ec31)
#define Z80BIOS BAD("z80bios.bin", 0x10d000, 0x1000, c38d83c6)

ROM_START(c128)
	C128_REGIONS
	ROM_DEFAULT_BIOS("r1")
	ROM_SYSTEM_BIOS(0, "r0", "rev. 0")
	ROMX_LOAD("318018-02.bin", 0x100000, 0x4000, CRC(2ee6e2fa), ROM_BIOS(1))
	ROMX_LOAD("318019-02.bin", 0x104000, 0x4000, CRC(d551fce0), ROM_BIOS(1))
	ROMX_LOAD("318020-03.bin", 0x10c000, 0x4000, CRC(1e94bb02), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "r1", "rev. 1")
	ROMX_LOAD("318018-04.bin", 0x100000, 0x4000, CRC(9f9c355b), ROM_BIOS(2))
	ROMX_LOAD("318019-04.bin", 0x104000, 0x4000, CRC(6e2c91a7), ROM_BIOS(2))
	ROMX_LOAD("318020-05.bin", 0x10c000, 0x4000, CRC(ba456b8e), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "jiffydos", "JiffyDOS v6.01")
	ROMX_LOAD("318018-04.bin", 0x100000, 0x4000, CRC(9f9c355b), ROM_BIOS(3))
	ROMX_LOAD("318019-04.bin", 0x104000, 0x4000, CRC(6e2c91a7), ROM_BIOS(3))
	ROMX_LOAD("jiffydos c128.bin", 0x10c000, 0x4000, CRC(4b7964de), ROM_BIOS(3))
	C128_C64ROM
	C128_CHARROM
	C128_CART
ROM_END

ROM_START(c128cr)
	C128_REGIONS
	R("252343-03.u34", 0x100000, 0x8000, bc07ed87)
	R("252343-04.u32", 0x108000, 0x8000, cc6bdb69)
	R("390059-01.u18", 0x120000, 0x2000, 6aaaafe6)
	C128_CART
ROM_END

ROM_START(c128sfi)
	C128_REGIONS
	R("318018-0x.u33", 0x100000, 0x4000, 2ee6e2fa)
	R("318019-0x.u34", 0x104000, 0x4000, d551fce0)
	R("251913-0x.u32", 0x108000, 0x4000, 2aff27d3)
	R("318020-0x.u35", 0x10c000, 0x4000, 9526fac4)
	BAD("325181-01.bin", 0x120000, 0x2000, 7a70d9b8)
	C128_CART
ROM_END

ROM_START(c128fino)
	C128_REGIONS
	C128_BAD_R1
	ROM_DEFAULT_BIOS("fin1")
	ROM_SYSTEM_BIOS(0, "fin1", "set 1")
	ROMX_LOAD("editor.finnish1.bin", 0x10c000, 0x1000, CRC(71002a97) BAD_DUMP, ROM_BIOS(1))
	ROMX_LOAD("kernalpart.finnish1.bin", 0x10e000, 0x2000, CRC(167b8364) BAD_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "fin2", "set 2")
	ROMX_LOAD("editor.finnish2.bin", 0x10c000, 0x1000, CRC(b7ff5efe) BAD_DUMP, ROM_BIOS(2))
	ROMX_LOAD("kernalpart.finnish2.bin", 0x10e000, 0x2000, CRC(5ce42fc8) BAD_DUMP, ROM_BIOS(2))
	Z80BIOS
	BAD("325181-01.bin", 0x120000, 0x2000, 7a70d9b8)
	C128_CART
ROM_END

ROM_START(c128fra)
	C128_REGIONS
	C128_BAD_R1
	BAD("editor.french.bin", 0x10c000, 0x1000, 3e086a24)
	Z80BIOS
	BAD("kernalpart.french.bin", 0x10e000, 0x2000, ca5e1179)
	BAD("325167-01.bin", 0x120000, 0x2000, bad36b88)
	C128_CART
ROM_END

ROM_START(c128ger)
	C128_REGIONS
	ROM_DEFAULT_BIOS("default")
	ROM_SYSTEM_BIOS(0, "default", "rev. 1")
	ROMX_LOAD("318018-04.bin", 0x100000, 0x4000, CRC(9f9c355b), ROM_BIOS(1))
	ROMX_LOAD("318019-04.bin", 0x104000, 0x4000, CRC(6e2c91a7), ROM_BIOS(1))
	ROMX_LOAD("315078-02.bin", 0x10c000, 0x4000, CRC(b275bb2e), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "rev0", "rev. 0")
	ROMX_LOAD("318018-02.bin", 0x100000, 0x4000, CRC(2ee6e2fa), ROM_BIOS(2))
	ROMX_LOAD("318019-02.bin", 0x104000, 0x4000, CRC(d551fce0), ROM_BIOS(2))
	ROMX_LOAD("315078-01.bin", 0x10c000, 0x4000, CRC(a51e2168), ROM_BIOS(2))
	C128_C64ROM
	C128_CHARROM
	C128_CART
ROM_END

ROM_START(c128nor)
	C128_REGIONS
	C128_BAD_R1
	BAD("editor.norwegian.bin", 0x10c000, 0x1000, 84c55911)
	Z80BIOS
	BAD("kernalpart.norwegian.bin", 0x10e000, 0x2000, 3ba48012)
	BAD("char.nor", 0x120000, 0x2000, ba95c625)
	C128_CART
ROM_END

ROM_START(c128d)
	C128_REGIONS
	C128_R1_BASIC
	C128_C64ROM
	R("318020-05.bin", 0x10c000, 0x4000, ba456b8e)
	C128_CHARROM
	C128_CART
ROM_END

ROM_START(c128dcr)
	C128_REGIONS
	R("318022-02.bin", 0x100000, 0x8000, af1ae1e8)
	R("318023-02.bin", 0x108000, 0x8000, eedc120a)
	C128_CHARROM
	C128_CART
ROM_END

ROM_START(c128drde)
	C128_REGIONS
	R("318022-02.bin", 0x100000, 0x8000, af1ae1e8)
	R("318077-01.bin", 0x108000, 0x8000, eb6e2c8f)
	R("315079-01.bin", 0x120000, 0x2000, fe5a2db1)
	C128_CART
ROM_END

ROM_START(c128drit)
	C128_REGIONS
	R("318022-01.bin", 0x100000, 0x8000, e857df90)
	BAD("251913-01.bin", 0x108000, 0x4000, 0010ec31)
	BAD("editor.italian.bin", 0x10c000, 0x1000, 8df58148)
	Z80BIOS
	BAD("kernalpart.italian.bin", 0x10e000, 0x2000, 7b0d2140)
	BAD("325167-01.bin", 0x120000, 0x2000, bad36b88)
	C128_CART
ROM_END

ROM_START(c128drsw)
	C128_REGIONS
	R("318022-02.bin", 0x100000, 0x8000, af1ae1e8)
	R("318034-01.bin", 0x108000, 0x8000, cb4e1719)
	BAD("325181-01.bin", 0x120000, 0x2000, 7a70d9b8)
	C128_CART
ROM_END

#undef C128_REGIONS
#undef C128_CART
#undef R
#undef BAD
#undef C128_R1_BASIC
#undef C128_C64ROM
#undef C128_CHARROM
#undef C128_BAD_R1
#undef Z80BIOS

/* ----- system records ----- */

// The D models and the DCRs only run the initialisation of their video standard.
static void c128dpr_init(running_machine *machine) { c128_init(machine); }
// Goes with c128dcr_machine_config, which is built on the NTSC configuration, hence the NTSC
// routine. The PAL DCR records use c128dcrp_init instead; a record's start-up routine and
// configuration have to name the same video standard.
static void c128dcr_init(running_machine *machine) { c128_init(machine); }
// Nothing about the different drive is set up here: the "c1563" and its serial chain come entirely
// from c128d81_machine_config, and what remains is an ordinary NTSC start.
static void c128d81_init(running_machine *machine) { c128_init(machine); }
// The PAL member of the D models. The c128dpr and c128d81 records load the same c128d ROM set but
// start as NTSC machines, so the routine has to be chosen by the record's configuration and cannot
// be inferred from its ROM set.
static void c128d_init(running_machine *machine) { c128pal_init(machine); }
// Shared by the German, Italian and Swedish DCR records, which all use c128pal_machine_config and
// differ in ROM set and keyboard list. A change made here therefore affects three systems at once.
static void c128dcrp_init(running_machine *machine) { c128pal_init(machine); }

// The extern declaration comes first because a const object at namespace scope otherwise has
// internal linkage in C++, and other source files could not refer to the record. The name argument
// becomes both the driver_ symbol and, through #name, the system's short name. The ROM set is a
// separate argument since systems can share one: c128dpr, c128d and c128d81 all load c128d. The
// expansion ends in its own semicolon, so the uses below carry none.
#define C128_DRIVER(name, parent, rom, desc, year, config, ports, init, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/c128.cpp", parent, #name, desc, year, \
		                                "Commodore Business Machines", config, INPUT_PORTS_NAME(ports), init, \
		                                ROM_NAME(rom), nullptr, flags };

// The root of the family: its parent is "0", while the other thirteen records name "c128", so
// renaming this system means changing them too. Its ROM set offers three BIOS choices with r1 as
// the default. The choices are numbered from zero but the load flags from one, so r1 is declared
// as choice 1 and its files carry ROM_BIOS(2); a new choice has to keep that offset or the wrong
// files load.
C128_DRIVER(c128, "0", c128, "Commodore 128 (NTSC)", "1985", c128_machine_config, c128, c128_init, 0)
C128_DRIVER(c128cr, "c128", c128cr, "Commodore 128CR (NTSC, proto?)", "1985", c128_machine_config, c128, c128_init, 0)
C128_DRIVER(c128sfi, "c128", c128sfi, "Commodore 128 (PAL, Swedish / Finnish)", "1985", c128pal_machine_config,
            c128_set_a, c128pal_init, 0)
C128_DRIVER(c128fino, "c128", c128fino, "Commodore 128 (PAL, Finland, Unconfirmed Dumps)", "1985",
            c128pal_machine_config, c128_set_b, c128pal_init, 0)
C128_DRIVER(c128fra, "c128", c128fra, "Commodore 128 (PAL, France)", "1985", c128pal_machine_config, c128_set_a,
            c128pal_init, 0)
C128_DRIVER(c128ger, "c128", c128ger, "Commodore 128 (PAL, Germany)", "1985", c128pal_machine_config, c128_set_c,
            c128pal_init, 0)
C128_DRIVER(c128nor, "c128", c128nor, "Commodore 128 (PAL, Norway)", "1985", c128pal_machine_config, c128_set_d,
            c128pal_init, 0)
C128_DRIVER(c128dpr, "c128", c128d, "Commodore 128D (NTSC, proto)", "1985", c128_machine_config, c128, c128dpr_init,
            GAME_NOT_WORKING)
C128_DRIVER(c128d, "c128", c128d, "Commodore 128D (PAL)", "1985", c128pal_machine_config, c128, c128d_init,
            GAME_NOT_WORKING)
C128_DRIVER(c128dcr, "c128", c128dcr, "Commodore 128DCR (NTSC)", "1986", c128dcr_machine_config, c128, c128dcr_init,
            GAME_NOT_WORKING)
C128_DRIVER(c128drde, "c128", c128drde, "Commodore 128DCR (PAL, Germany)", "1986", c128pal_machine_config,
            c128_set_c, c128dcrp_init, GAME_NOT_WORKING)
C128_DRIVER(c128drit, "c128", c128drit, "Commodore 128DCR (PAL, Italy)", "1986", c128pal_machine_config, c128_set_d,
            c128dcrp_init, GAME_NOT_WORKING)
C128_DRIVER(c128drsw, "c128", c128drsw, "Commodore 128DCR (PAL, Sweden)", "1986", c128pal_machine_config,
            c128_set_b, c128dcrp_init, GAME_NOT_WORKING)
C128_DRIVER(c128d81, "c128", c128d, "Commodore 128D/81 (NTSC, proto)", "1986", c128d81_machine_config, c128,
            c128d81_init, GAME_NOT_WORKING)
#undef C128_DRIVER
