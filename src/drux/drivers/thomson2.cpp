// thomson2.cpp - the second Thomson generation: records, machine
// configurations, address maps, ports and ROM sets of the TO9, TO8, TO8D,
// TO9+, MO6, Prodest PC 128 and MO5 NR.
// The machine is in machine/thomson_to8.cpp, its keyboard in
// machine/thomson_to8kbd.cpp, the video registers in video/thomson_vreg.cpp.
#include "drux/drivers/thomson.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/druxram.h"
#include "drux/machine/6551acia.h"
#include "drux/machine/ctronics.h"
#include "emu/cpu/m6809/m6809.h"
#include "drux/audio/mea8000.h"
#include "emu/driver.h"
#include "emu/romload.h"
#include "emu/machine/mc6846.h"
#include "emu/machine/pia6821.h"
#include "emu/machine.h"
#include "drux/machine/thomson_mo6.h"
#include "drux/machine/thomson_to9.h"

namespace {

// Positional initialiser, so order is meaning: port output, CP1 output, CP2 output, port input,
// timer output CTO, interrupt. A handler moved by one slot can still compile and drive the wrong
// pin. CP1 is left unconnected, CP2 mutes the game sound, and CTO carries the cassette signal
// through the handler the TO7 uses. The interrupt owns bit 0 of thom_irq: with the timer and a
// game-port source both pending the mask is 3, and when the timer lets go it becomes 2, so the CPU
// line stays held. The TO8 and TO8D share this record through to8_machine_config.
const mc6846_interface to8_timer = { DEVCB_HANDLER(to8_timer_port_out), DEVCB_NULL,
	                                 DEVCB_HANDLER(to8_timer_cp2_out),  DEVCB_HANDLER(to8_timer_port_in),
	                                 DEVCB_HANDLER(to7_set_cassette),   DEVCB_LINE(thom_irq_0) };

// in A, in B, CA1, CB1, CA2, CB2 (inputs); out A, out B, CA2, CB2; IRQ A, IRQ B
const pia6821_interface to8_pia_sys = {
	DEVCB_HANDLER(to8_kbd_ktest), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(to8_sys_porta_out), DEVCB_HANDLER(to8_sys_portb_out), DEVCB_HANDLER(to7_set_cassette_motor),
	DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(thom_firq_1)
};

// Same slot order as to8_timer, but CP2 and the port input go to the TO7 handlers and just the
// port output has a TO9 routine. A change to to7_timer_cp2_out or to7_timer_port_in therefore
// reaches the TO9 as well, while a change to the to8_ versions does not. The chip itself comes
// from to7_machine_config: to9_machine_config modifies the existing "mc6846" and swaps in this
// record, so the tag has to stay the one the base configuration and to9_map use. CTO and the
// interrupt keep the cassette and thom_irq bit 0 wiring of the other two timer records here.
const mc6846_interface to9_timer = { DEVCB_HANDLER(to9_timer_port_out), DEVCB_NULL,
	                                 DEVCB_HANDLER(to7_timer_cp2_out),  DEVCB_HANDLER(to7_timer_port_in),
	                                 DEVCB_HANDLER(to7_set_cassette),   DEVCB_LINE(thom_irq_0) };
// The TO9+ keeps the TO8's CP2 handler, and so its game sound mute, but has its own routines for
// both directions of the timer port. The two port handlers belong together as a pair: replacing
// one with its to8_ counterpart would mix two machines' wiring on the same port.
// to9p_machine_config first includes to8_machine_config, which installs to8_timer, and then
// overrides it with this record; the include has to come first, or the TO8 settings would replace
// these.
const mc6846_interface to9p_timer = { DEVCB_HANDLER(to9p_timer_port_out), DEVCB_NULL,
	                                  DEVCB_HANDLER(to8_timer_cp2_out),   DEVCB_HANDLER(to9p_timer_port_in),
	                                  DEVCB_HANDLER(to7_set_cassette),    DEVCB_LINE(thom_irq_0) };
// System PIA of the TO9, in the slot order given above to8_pia_sys. Port A is read through
// to9_sys_porta_in instead of the TO8's key test, as this machine's keyboard has registers of its
// own at E7DE-E7DF (to9_kbd_r, to9_kbd_w). Both port outputs are TO9 routines too, matching a map
// whose RAM windows are the 16K banks "bank5" and "bank3" rather than the TO8's four 8K ones. CA2
// drives the cassette motor, which runs while the line is 0. IRQ A is unconnected, so just the B
// side of the chip can raise FIRQ, through bit 1 of thom_firq.
const pia6821_interface to9_pia_sys = {
	DEVCB_HANDLER(to9_sys_porta_in), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(to9_sys_porta_out), DEVCB_HANDLER(to9_sys_portb_out), DEVCB_HANDLER(to7_set_cassette_motor),
	DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(thom_firq_1)
};
// A cross of the two records before it: the input side is the TO9's, the output side the TO8's.
// That follows the address map, since to9p_map has the TO8's memory banks, gate array and video
// registers plus the TO9 keyboard registers at E7DE-E7DF. Port A input must therefore stay with
// to9_sys_porta_in, while the port outputs must stay with the to8_ handlers that go with the
// shared banks. An edit to to8_sys_porta_out or to8_sys_portb_out thus affects the TO8, TO8D and
// TO9+ together. The record replaces to8_pia_sys, which to9p_machine_config inherits.
const pia6821_interface to9p_pia_sys = {
	DEVCB_HANDLER(to9_sys_porta_in), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(to8_sys_porta_out), DEVCB_HANDLER(to8_sys_portb_out), DEVCB_HANDLER(to7_set_cassette_motor),
	DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(thom_firq_1)
};
// Unlike the TO8 and TO9 records, this one connects both interrupt outputs, and to different CPU
// lines: IRQ A goes to FIRQ through bit 1 of thom_firq, IRQ B to IRQ through bit 1 of thom_irq.
// Swapping the last two entries would send each source to the wrong 6809 vector. The motor handler
// is the MO5's, and port B input and CB2 are connected as well. The MO6 configuration removes the
// MC6846, so no timer drives bit 0 of thom_irq here. The chip answers at A7C0-A7C3, and the
// Prodest PC 128 uses the same record.
const pia6821_interface mo6_pia_sys = {
	DEVCB_HANDLER(mo6_sys_porta_in), DEVCB_HANDLER(mo6_sys_portb_in), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(mo6_sys_porta_out), DEVCB_HANDLER(mo6_sys_portb_out), DEVCB_HANDLER(mo5_set_cassette_motor),
	DEVCB_HANDLER(mo6_sys_cb2_out), DEVCB_LINE(thom_firq_1), DEVCB_LINE(thom_irq_1)
};
// Game-port PIA, replacing the base configuration's record for "pia_1". Both port inputs and the
// port B output are the TO7's game routines; the port A output and CB2 have MO6 versions. The CB1
// input is empty because its level is pushed in from outside, by mo6_centronics_busy, rather than
// polled by the PIA. Both interrupt outputs share bit 1 of thom_irq with IRQ B of the system PIA,
// so the value 2 in that mask does not tell which chip or side asked: a program has to look at the
// PIA control registers to find out.
const pia6821_interface mo6_pia_game = {
	DEVCB_HANDLER(to7_game_porta_in), DEVCB_HANDLER(to7_game_portb_in), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(mo6_game_porta_out), DEVCB_HANDLER(to7_game_portb_out), DEVCB_NULL, DEVCB_HANDLER(mo6_game_cb2_out),
	DEVCB_LINE(thom_irq_1), DEVCB_LINE(thom_irq_1)
};
// Differs from mo6_pia_sys in two slots, the port B input and the port A output, which have MO5 NR
// routines. The other handlers, among them the port A input, port B output, CB2 and the MO5 motor
// control, are the MO6's, so a change to one of those must hold for both machines. The interrupts
// keep the MO6 split of A to FIRQ and B to IRQ. mo5nr_machine_config includes the MO6
// configuration and then puts this record on "pia_0"; without that step the machine would run with
// the MO6's port handlers.
const pia6821_interface mo5nr_pia_sys = {
	DEVCB_HANDLER(mo6_sys_porta_in), DEVCB_HANDLER(mo5nr_sys_portb_in), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(mo5nr_sys_porta_out), DEVCB_HANDLER(mo6_sys_portb_out), DEVCB_HANDLER(mo5_set_cassette_motor),
	DEVCB_HANDLER(mo6_sys_cb2_out), DEVCB_LINE(thom_firq_1), DEVCB_LINE(thom_irq_1)
};
// The MO6 game PIA without its CB2 output. The MO5 NR reaches its printer through registers of its
// own at A7E1 and A7E3 (mo5nr_prn_data_r and _w, mo5nr_prn_r and _w), and its configuration
// replaces the MO6 printer port with a plain one, so BUSY does not arrive on CB1 here either. The
// port A output is still mo6_game_porta_out, shared with the MO6: an edit there has to suit a
// machine with the printer on this PIA and one without. Both interrupt outputs stay on bit 1 of
// thom_irq.
const pia6821_interface mo5nr_pia_game = {
	DEVCB_HANDLER(to7_game_porta_in), DEVCB_HANDLER(to7_game_portb_in), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(mo6_game_porta_out), DEVCB_HANDLER(to7_game_portb_out), DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(thom_irq_1), DEVCB_LINE(thom_irq_1)
};

// The printer's BUSY line drives CB1 of the game PIA.
void mo6_centronics_busy(running_device *device, int state)
{
	// The callback receives the printer port as its device, so the PIA has to be found by tag;
	// "pia_1" must match the name in the configuration and in mo6_map. The level is passed on
	// unchanged, and the PIA looks for the edge its control register B selects. With bits 1 and 0
	// of that register both set, BUSY going from 0 to 1 sets the CB1 flag in bit 7 and raises IRQ
	// B, which mo6_pia_game routes to bit 1 of thom_irq. Sending the same level twice makes no
	// second edge. A program clears the flag by reading port B's data register.
	pia6821_cb1_w(machine_find_device(device->machine, "pia_1"), state);
}
// Connects just the BUSY callback; the other two callback slots stay empty, so no acknowledge
// signal reaches the PIA. mo6_machine_config has to remove the "centronics" device inherited from
// the TO7 before adding one under the same tag with this record. The MO5 NR configuration, which
// builds on the MO6's, removes it again and adds the default printer port; skipping that removal
// would leave the MO6's BUSY line driving CB1 of the MO5 NR's game PIA.
const centronics_interface mo6_centronics = { 0, DEVCB_NULL, DEVCB_LINE(mo6_centronics_busy), DEVCB_NULL };

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(to8_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank2") AM_WRITE(to8_cartridge_w)
	AM_RANGE(0x4000, 0x5fff) AM_READ_BANK("bank1") AM_WRITE(to770_vram_w)
	AM_RANGE(0x6000, 0x7fff) AM_READ_BANK("bank5") AM_WRITE(to8_sys_lo_w)
	AM_RANGE(0x8000, 0x9fff) AM_READ_BANK("bank6") AM_WRITE(to8_sys_hi_w)
	AM_RANGE(0xa000, 0xbfff) AM_READ_BANK("bank7") AM_WRITE(to8_data_lo_w)
	AM_RANGE(0xc000, 0xdfff) AM_READ_BANK("bank8") AM_WRITE(to8_data_hi_w)
	AM_RANGE(0xe000, 0xe7bf) AM_READ_BANK("bank4")
	AM_RANGE(0xe7c0, 0xe7c7) AM_DEVREADWRITE("mc6846", mc6846_r, mc6846_w)
	AM_RANGE(0xe7c8, 0xe7cb) AM_DEVREADWRITE("pia_0", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xe7cc, 0xe7cf) AM_DEVREADWRITE("pia_1", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xe7d0, 0xe7d9) AM_READWRITE(to8_floppy_r, to8_floppy_w)
	AM_RANGE(0xe7da, 0xe7dd) AM_READWRITE(to8_vreg_r, to8_vreg_w)
	AM_RANGE(0xe7e4, 0xe7e7) AM_READWRITE(to8_gatearray_r, to8_gatearray_w)
	AM_RANGE(0xe7e8, 0xe7eb) AM_DEVREADWRITE("acia", acia_6551_r, acia_6551_w)
	AM_RANGE(0xe7f2, 0xe7f3) AM_READWRITE(to7_midi_r, to7_midi_w)
	AM_RANGE(0xe7f8, 0xe7fb) AM_DEVREADWRITE("pia_3", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xe7fe, 0xe7ff) AM_READWRITE(to7_modem_mea8000_r, to7_modem_mea8000_w)
	AM_RANGE(0xe800, 0xffff) AM_READ_BANK("bank9")
ADDRESS_MAP_END

static ADDRESS_MAP_START(to9p_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank2") AM_WRITE(to8_cartridge_w)
	AM_RANGE(0x4000, 0x5fff) AM_READ_BANK("bank1") AM_WRITE(to770_vram_w)
	AM_RANGE(0x6000, 0x7fff) AM_READ_BANK("bank5") AM_WRITE(to8_sys_lo_w)
	AM_RANGE(0x8000, 0x9fff) AM_READ_BANK("bank6") AM_WRITE(to8_sys_hi_w)
	AM_RANGE(0xa000, 0xbfff) AM_READ_BANK("bank7") AM_WRITE(to8_data_lo_w)
	AM_RANGE(0xc000, 0xdfff) AM_READ_BANK("bank8") AM_WRITE(to8_data_hi_w)
	AM_RANGE(0xe000, 0xe7bf) AM_READ_BANK("bank4")
	AM_RANGE(0xe7c0, 0xe7c7) AM_DEVREADWRITE("mc6846", mc6846_r, mc6846_w)
	AM_RANGE(0xe7c8, 0xe7cb) AM_DEVREADWRITE("pia_0", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xe7cc, 0xe7cf) AM_DEVREADWRITE("pia_1", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xe7d0, 0xe7d9) AM_READWRITE(to8_floppy_r, to8_floppy_w)
	AM_RANGE(0xe7da, 0xe7dd) AM_READWRITE(to8_vreg_r, to8_vreg_w)
	AM_RANGE(0xe7de, 0xe7df) AM_READWRITE(to9_kbd_r, to9_kbd_w)
	AM_RANGE(0xe7e4, 0xe7e7) AM_READWRITE(to8_gatearray_r, to8_gatearray_w)
	AM_RANGE(0xe7e8, 0xe7eb) AM_DEVREADWRITE("acia", acia_6551_r, acia_6551_w)
	AM_RANGE(0xe7f2, 0xe7f3) AM_READWRITE(to7_midi_r, to7_midi_w)
	AM_RANGE(0xe7f8, 0xe7fb) AM_DEVREADWRITE("pia_3", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xe7fe, 0xe7ff) AM_READWRITE(to7_modem_mea8000_r, to7_modem_mea8000_w)
	AM_RANGE(0xe800, 0xffff) AM_READ_BANK("bank9")
ADDRESS_MAP_END

static ADDRESS_MAP_START(to9_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank2") AM_WRITE(to9_cartridge_w)
	AM_RANGE(0x4000, 0x5fff) AM_READ_BANK("bank1") AM_WRITE(to770_vram_w)
	AM_RANGE(0x6000, 0x9fff) AM_READWRITE_BANK("bank5")
	AM_RANGE(0xa000, 0xdfff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xe000, 0xe7bf) AM_READ_BANK("bank4")
	AM_RANGE(0xe7c0, 0xe7c7) AM_DEVREADWRITE("mc6846", mc6846_r, mc6846_w)
	AM_RANGE(0xe7c8, 0xe7cb) AM_DEVREADWRITE("pia_0", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xe7cc, 0xe7cf) AM_DEVREADWRITE("pia_1", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xe7d0, 0xe7d9) AM_READWRITE(to9_floppy_r, to9_floppy_w)
	AM_RANGE(0xe7da, 0xe7dd) AM_READWRITE(to9_vreg_r, to9_vreg_w)
	AM_RANGE(0xe7de, 0xe7df) AM_READWRITE(to9_kbd_r, to9_kbd_w)
	AM_RANGE(0xe7e4, 0xe7e7) AM_READWRITE(to9_gatearray_r, to9_gatearray_w)
	AM_RANGE(0xe7e8, 0xe7eb) AM_DEVREADWRITE("acia", acia_6551_r, acia_6551_w)
	AM_RANGE(0xe7f2, 0xe7f3) AM_READWRITE(to7_midi_r, to7_midi_w)
	AM_RANGE(0xe7f8, 0xe7fb) AM_DEVREADWRITE("pia_3", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xe7fe, 0xe7ff) AM_READWRITE(to7_modem_mea8000_r, to7_modem_mea8000_w)
	AM_RANGE(0xe800, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(mo6_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_READ_BANK("bank1") AM_WRITE(to770_vram_w)
	AM_RANGE(0x2000, 0x3fff) AM_READ_BANK("bank5") AM_WRITE(to8_sys_lo_w)
	AM_RANGE(0x4000, 0x5fff) AM_READ_BANK("bank6") AM_WRITE(to8_sys_hi_w)
	AM_RANGE(0x6000, 0x7fff) AM_READ_BANK("bank7") AM_WRITE(to8_data_lo_w)
	AM_RANGE(0x8000, 0x9fff) AM_READ_BANK("bank8") AM_WRITE(to8_data_hi_w)
	AM_RANGE(0xa000, 0xa7bf) AM_READ_BANK("bank4")
	AM_RANGE(0xa7c0, 0xa7c3) AM_DEVREADWRITE("pia_0", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xa7cb, 0xa7cb) AM_WRITE(mo6_ext_w)
	AM_RANGE(0xa7cc, 0xa7cf) AM_DEVREADWRITE("pia_1", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xa7d0, 0xa7d9) AM_READWRITE(to7_floppy_r, to7_floppy_w)
	AM_RANGE(0xa7da, 0xa7dd) AM_READWRITE(mo6_vreg_r, mo6_vreg_w)
	AM_RANGE(0xa7e4, 0xa7e7) AM_READWRITE(mo6_gatearray_r, mo6_gatearray_w)
	AM_RANGE(0xa7e8, 0xa7eb) AM_DEVREADWRITE("acia", acia_6551_r, acia_6551_w)
	AM_RANGE(0xa7f2, 0xa7f3) AM_READWRITE(to7_midi_r, to7_midi_w)
	AM_RANGE(0xa7fe, 0xa7ff) AM_DEVREADWRITE("mea8000", mea8000_r, mea8000_w)
	AM_RANGE(0xb000, 0xefff) AM_READ_BANK("bank2") AM_WRITE(mo6_cartridge_w)
	AM_RANGE(0xf000, 0xffff) AM_READ_BANK("bank9")
ADDRESS_MAP_END

static ADDRESS_MAP_START(mo5nr_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_READ_BANK("bank1") AM_WRITE(to770_vram_w)
	AM_RANGE(0x2000, 0x3fff) AM_READ_BANK("bank5") AM_WRITE(to8_sys_lo_w)
	AM_RANGE(0x4000, 0x5fff) AM_READ_BANK("bank6") AM_WRITE(to8_sys_hi_w)
	AM_RANGE(0x6000, 0x7fff) AM_READ_BANK("bank7") AM_WRITE(to8_data_lo_w)
	AM_RANGE(0x8000, 0x9fff) AM_READ_BANK("bank8") AM_WRITE(to8_data_hi_w)
	AM_RANGE(0xa000, 0xa7bf) AM_READ_BANK("bank4")
	AM_RANGE(0xa7c0, 0xa7c3) AM_DEVREADWRITE("pia_0", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xa7cb, 0xa7cb) AM_WRITE(mo6_ext_w)
	AM_RANGE(0xa7cc, 0xa7cf) AM_DEVREADWRITE("pia_1", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xa7d0, 0xa7d9) AM_READWRITE(mo5nr_net_r, mo5nr_net_w)
	AM_RANGE(0xa7da, 0xa7dd) AM_READWRITE(mo6_vreg_r, mo6_vreg_w)
	AM_RANGE(0xa7e1, 0xa7e1) AM_READWRITE(mo5nr_prn_data_r, mo5nr_prn_data_w)
	AM_RANGE(0xa7e3, 0xa7e3) AM_READWRITE(mo5nr_prn_r, mo5nr_prn_w)
	AM_RANGE(0xa7e4, 0xa7e7) AM_READWRITE(mo6_gatearray_r, mo6_gatearray_w)
	AM_RANGE(0xa7e8, 0xa7eb) AM_DEVREADWRITE("acia", acia_6551_r, acia_6551_w)
	AM_RANGE(0xa7f2, 0xa7f3) AM_READWRITE(to7_midi_r, to7_midi_w)
	AM_RANGE(0xa7f8, 0xa7fb) AM_DEVREADWRITE("pia_3", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xa7fe, 0xa7ff) AM_DEVREADWRITE("mea8000", mea8000_r, mea8000_w)
	AM_RANGE(0xb000, 0xefff) AM_READ_BANK("bank2") AM_WRITE(mo6_cartridge_w)
	AM_RANGE(0xf000, 0xffff) AM_READ_BANK("bank9")
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// The TO9 keyboard, shared by the TO9, TO8, TO8D and TO9+.
#define TO9_KEYBOARD \
	PORT_START("keyboard_0") \
	TK(0x01, "F2 F7", F2) TK(0x02, "_ 6", 6, PORT_CHAR('6') PORT_CHAR('_')) TK(0x04, "Y", Y, PORT_CHAR('y') PORT_CHAR('Y')) \
	TK(0x08, "H ¨", H, PORT_CHAR('h') PORT_CHAR('H')) TK(0x10, "↑", UP) TK(0x20, "→", RIGHT) \
	TK(0x40, "Home Clear", HOME) TK(0x80, "N", N, PORT_CHAR('n') PORT_CHAR('N')) \
	PORT_START("keyboard_1") \
	TK(0x01, "F3 F8", F3) TK(0x02, "( 5", 5, PORT_CHAR('5') PORT_CHAR('(')) TK(0x04, "T", T, PORT_CHAR('t') PORT_CHAR('T')) \
	TK(0x08, "G", G, PORT_CHAR('g') PORT_CHAR('G')) TK(0x10, "= +", EQUALS, PORT_CHAR('=') PORT_CHAR('+')) \
	TK(0x20, "←", LEFT) TK(0x40, "Insert", INSERT) TK(0x80, "B ´", B, PORT_CHAR('b') PORT_CHAR('B')) \
	PORT_START("keyboard_2") \
	TK(0x01, "F4 F9", F4) TK(0x02, "' 4", 4, PORT_CHAR('4') PORT_CHAR('\'')) TK(0x04, "R", R, PORT_CHAR('r') PORT_CHAR('R')) \
	TK(0x08, "F", F, PORT_CHAR('f') PORT_CHAR('F')) TK(0x10, "Accent", END) TK(0x20, "Keypad 1", 1_PAD) \
	TK(0x40, "Delete Backspace", DEL, PORT_CODE(KEYCODE(ITEM_ID_BACKSPACE)) PORT_CHAR(8)) \
	TK(0x80, "V", V, PORT_CHAR('v') PORT_CHAR('V')) \
	PORT_START("keyboard_3") \
	TK(0x01, "F5 F10", F5) TK(0x02, "\" 3", 3, PORT_CHAR('3') PORT_CHAR('"')) TK(0x04, "E", E, PORT_CHAR('e') PORT_CHAR('E')) \
	TK(0x08, "D", D, PORT_CHAR('d') PORT_CHAR('D')) TK(0x10, "Keypad 7", 7_PAD) TK(0x20, "Keypad 4", 4_PAD) \
	TK(0x40, "Keypad 0", 0_PAD) TK(0x80, "C ^", C, PORT_CHAR('c') PORT_CHAR('C')) \
	PORT_START("keyboard_4") \
	TK(0x01, "F1 F6", F1) TK(0x02, "é 2", 2, PORT_CHAR('2')) TK(0x04, "Z", Z, PORT_CHAR('z') PORT_CHAR('Z')) \
	TK(0x08, "S", S, PORT_CHAR('s') PORT_CHAR('S')) TK(0x10, "Keypad 8", 8_PAD) TK(0x20, "Keypad 2", 2_PAD) \
	TK(0x40, "Keypad .", DEL_PAD) TK(0x80, "X", X, PORT_CHAR('x') PORT_CHAR('X')) \
	PORT_START("keyboard_5") \
	TK(0x01, "# @", TILDE, PORT_CHAR('#') PORT_CHAR('@')) TK(0x02, "* 1", 1, PORT_CHAR('1') PORT_CHAR('*')) \
	TK(0x04, "A `", A, PORT_CHAR('a') PORT_CHAR('A')) TK(0x08, "Q", Q, PORT_CHAR('q') PORT_CHAR('Q')) \
	TK(0x10, "[ {", OPENBRACE, PORT_CHAR('[') PORT_CHAR('{')) TK(0x20, "Keypad 5", 5_PAD) TK(0x40, "Keypad 6", 6_PAD) \
	TK(0x80, "W", W, PORT_CHAR('w') PORT_CHAR('W')) \
	PORT_START("keyboard_6") \
	TK(0x01, "Stop", TAB, PORT_CHAR(27)) TK(0x02, "è 7", 7, PORT_CHAR('7')) TK(0x04, "U", U, PORT_CHAR('u') PORT_CHAR('U')) \
	TK(0x08, "J", J, PORT_CHAR('j') PORT_CHAR('J')) TK(0x10, "Space", SPACE, PORT_CHAR(' ')) TK(0x20, "Keypad 9", 9_PAD) \
	TK(0x40, "Keypad Enter", ENTER_PAD) TK(0x80, ", ?", COMMA, PORT_CHAR(',') PORT_CHAR('?')) \
	PORT_START("keyboard_7") \
	TK(0x01, "Control", LCONTROL, PORT_CHAR(UCHAR_SHIFT_2)) TK(0x02, "! 8", 8, PORT_CHAR('8') PORT_CHAR('!')) \
	TK(0x04, "I", I, PORT_CHAR('i') PORT_CHAR('I')) TK(0x08, "K", K, PORT_CHAR('k') PORT_CHAR('K')) \
	TK(0x10, "$ &", CLOSEBRACE, PORT_CHAR('$') PORT_CHAR('&')) TK(0x20, "↓", DOWN) \
	TK(0x40, "] }", BACKSLASH, PORT_CHAR(']') PORT_CHAR('}')) TK(0x80, "; .", STOP, PORT_CHAR(';') PORT_CHAR('.')) \
	PORT_START("keyboard_8") \
	TK(0x01, "Caps-Lock", CAPSLOCK) TK(0x02, "ç 9", 9, PORT_CHAR('9')) TK(0x04, "O", O, PORT_CHAR('o') PORT_CHAR('O')) \
	TK(0x08, "L", L, PORT_CHAR('l') PORT_CHAR('L')) TK(0x10, "- \\", MINUS, PORT_CHAR('-') PORT_CHAR('\\')) \
	TK(0x20, "ù %", QUOTE, PORT_CHAR('%')) TK(0x40, "Enter", ENTER, PORT_CHAR(13)) \
	TK(0x80, ": /", SLASH, PORT_CHAR(':') PORT_CHAR('/')) \
	PORT_START("keyboard_9") \
	TK(0x01, "Shift", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)) \
	TK(0x02, "à 0", 0, PORT_CHAR('0')) TK(0x04, "P", P, PORT_CHAR('p') PORT_CHAR('P')) \
	TK(0x08, "M", M, PORT_CHAR('m') PORT_CHAR('M')) TK(0x10, ") °", PGDN, PORT_CHAR(')')) \
	TK(0x20, "↑ ¨", COLON, PORT_CHAR('^')) TK(0x40, "Keypad 3", 3_PAD) \
	TK(0x80, "> <", BACKSLASH2, PORT_CHAR('>') PORT_CHAR('<'))

// clang-format off
INPUT_PORTS_START(thom_to9_fconfig)
	PORT_START("fconfig")
	PORT_CONFNAME(0x07, 0x00, "External floppy (reset)")
	PORT_CONFSETTING(0x00, "No external")
	PORT_CONFSETTING(0x01, "CD 90-015 (5\"1/4 SD)")
	PORT_CONFSETTING(0x02, "CD 90-640 (5\"1/4 DD)")
	PORT_CONFSETTING(0x03, "CD 90-351 (3\"1/2)")
	PORT_CONFSETTING(0x04, "CQ 90-028 (2\"8 QDD)")
	PORT_CONFSETTING(0x05, "Network")
	THOM_NETWORK_ID
INPUT_PORTS_END

INPUT_PORTS_START(to8)
	PORT_INCLUDE(thom_lightpen)
	PORT_INCLUDE(thom_game_port)
	TO9_KEYBOARD
	PORT_START("config")
	PORT_CONFNAME(0x01, 0x00, "Game Port")
	PORT_CONFSETTING(0x00, "Joystick")
	PORT_CONFSETTING(0x01, "Mouse")
	PORT_CONFNAME(0x02, 0x00, "Keyboard")
	PORT_CONFSETTING(0x00, "Enabled")
	PORT_CONFSETTING(0x02, "Disabled")
	PORT_INCLUDE(thom_to9_fconfig)
	PORT_INCLUDE(thom_vconfig)
	PORT_INCLUDE(thom_mconfig)
INPUT_PORTS_END

// MO6 and Prodest PC 128 rows shared by both keyboards.
#define MO6_SHARED_KEYS_0 \
	TK(0x01, "N", N, PORT_CHAR('n') PORT_CHAR('N')) TK(0x10, "Space", SPACE, PORT_CHAR(' ')) \
	TK(0x20, "X", X, PORT_CHAR('x') PORT_CHAR('X')) \
	TK(0x80, "Shift", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1))
#define MO6_ROW1(...) \
	TK(0x01, "Delete Backspace", DEL, PORT_CODE(KEYCODE(ITEM_ID_BACKSPACE)) PORT_CHAR(8)) TK(0x02, "Insert", INSERT) __VA_ARGS__ \
	TK(0x08, "→", RIGHT) TK(0x10, "↓", DOWN) TK(0x20, "←", LEFT) TK(0x40, "↑", UP) TK(0x80, "BASIC", RCONTROL)
#define MO6_FKEYS(n, key) TK(0x80, "F" #n " F" #key, F##n)

#define MO6_KEYBOARD_COMMON(k0, k1b2, k2b3, k3b5, k4b4, k4b5, k5b4, k5b5) \
	PORT_START("keyboard_0") MO6_SHARED_KEYS_0 k0 \
	PORT_START("keyboard_1") MO6_ROW1(k1b2) \
	PORT_START("keyboard_2") \
	TK(0x01, "J", J, PORT_CHAR('j') PORT_CHAR('J')) TK(0x02, "K", K, PORT_CHAR('k') PORT_CHAR('K')) \
	TK(0x04, "L", L, PORT_CHAR('l') PORT_CHAR('L')) k2b3 TK(0x10, "B ´", B, PORT_CHAR('b') PORT_CHAR('B')) \
	TK(0x20, "V", V, PORT_CHAR('v') PORT_CHAR('V')) TK(0x40, "C ^", C, PORT_CHAR('c') PORT_CHAR('C')) \
	TK(0x80, "Caps-Lock", CAPSLOCK) \
	PORT_START("keyboard_3") \
	TK(0x01, "H ¨", H, PORT_CHAR('h') PORT_CHAR('H')) TK(0x02, "G", G, PORT_CHAR('g') PORT_CHAR('G')) \
	TK(0x04, "F", F, PORT_CHAR('f') PORT_CHAR('F')) TK(0x08, "D", D, PORT_CHAR('d') PORT_CHAR('D')) \
	TK(0x10, "S", S, PORT_CHAR('s') PORT_CHAR('S')) k3b5 TK(0x40, "Home Clear", HOME) MO6_FKEYS(1, 6) \
	PORT_START("keyboard_4") \
	TK(0x01, "U", U, PORT_CHAR('u') PORT_CHAR('U')) TK(0x02, "I", I, PORT_CHAR('i') PORT_CHAR('I')) \
	TK(0x04, "O", O, PORT_CHAR('o') PORT_CHAR('O')) TK(0x08, "P", P, PORT_CHAR('p') PORT_CHAR('P')) k4b4 k4b5 \
	TK(0x40, "Enter", ENTER, PORT_CHAR(13)) MO6_FKEYS(2, 7) \
	PORT_START("keyboard_5") \
	TK(0x01, "Y", Y, PORT_CHAR('y') PORT_CHAR('Y')) TK(0x02, "T", T, PORT_CHAR('t') PORT_CHAR('T')) \
	TK(0x04, "R", R, PORT_CHAR('r') PORT_CHAR('R')) TK(0x08, "E", E, PORT_CHAR('e') PORT_CHAR('E')) k5b4 k5b5 \
	TK(0x40, "Control", LCONTROL, PORT_CHAR(UCHAR_SHIFT_2)) MO6_FKEYS(3, 8)

INPUT_PORTS_START(mo6_keyboard)
	MO6_KEYBOARD_COMMON(
		TK(0x02, ", ?", COMMA, PORT_CHAR(',') PORT_CHAR('?')) TK(0x04, "; .", STOP, PORT_CHAR(';') PORT_CHAR('.'))
		TK(0x08, "# @", TILDE, PORT_CHAR('#') PORT_CHAR('@')) TK(0x40, "W", W, PORT_CHAR('w') PORT_CHAR('W')),
		TK(0x04, "> <", BACKSLASH2, PORT_CHAR('>') PORT_CHAR('<')),
		TK(0x08, "M", M, PORT_CHAR('m') PORT_CHAR('M')),
		TK(0x20, "Q", Q, PORT_CHAR('q') PORT_CHAR('Q')),
		TK(0x10, ": /", SLASH, PORT_CHAR(':') PORT_CHAR('/')), TK(0x20, "$ &", CLOSEBRACE, PORT_CHAR('$') PORT_CHAR('&')),
		TK(0x10, "Z", Z, PORT_CHAR('z') PORT_CHAR('Z')), TK(0x20, "A `", A, PORT_CHAR('a') PORT_CHAR('A')))
	PORT_START("keyboard_6")
	TK(0x01, "7 è", 7, PORT_CHAR('7')) TK(0x02, "8 !", 8, PORT_CHAR('8') PORT_CHAR('!')) TK(0x04, "9 ç", 9, PORT_CHAR('9'))
	TK(0x08, "0 à", 0, PORT_CHAR('0')) TK(0x10, "- \\", MINUS, PORT_CHAR('-') PORT_CHAR('\\'))
	TK(0x20, "= +", EQUALS, PORT_CHAR('=') PORT_CHAR('+')) TK(0x40, "Accent", END) MO6_FKEYS(4, 9)
	PORT_START("keyboard_7")
	TK(0x01, "6 _", 6, PORT_CHAR('6') PORT_CHAR('_')) TK(0x02, "5 (", 5, PORT_CHAR('5') PORT_CHAR('('))
	TK(0x04, "4 '", 4, PORT_CHAR('4') PORT_CHAR('\'')) TK(0x08, "3 \"", 3, PORT_CHAR('3') PORT_CHAR('"'))
	TK(0x10, "2 é", 2, PORT_CHAR('2')) TK(0x20, "1 *", 1, PORT_CHAR('1') PORT_CHAR('*')) TK(0x40, "Stop", TAB, PORT_CHAR(27))
	MO6_FKEYS(5, 10)
	PORT_START("keyboard_8")
	TK(0x01, "[ {", OPENBRACE, PORT_CHAR('[') PORT_CHAR('{')) TK(0x02, "] }", BACKSLASH, PORT_CHAR(']') PORT_CHAR('}'))
	TK(0x04, ") °", PGDN, PORT_CHAR(')')) TK(0x08, "↑ ¨", COLON, PORT_CHAR('^')) TK(0x10, "ù %", QUOTE, PORT_CHAR('%'))
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("keyboard_9")
	PORT_BIT(0xff, 0xff, UNUSED)
INPUT_PORTS_END

INPUT_PORTS_START(pro128_keyboard)
	MO6_KEYBOARD_COMMON(
		TK(0x02, "M", M, PORT_CHAR('m') PORT_CHAR('M')) TK(0x04, ", ;", COMMA, PORT_CHAR(',') PORT_CHAR(';'))
		TK(0x08, "[ {", OPENBRACE, PORT_CHAR('[') PORT_CHAR('{')) TK(0x40, "Z", Z, PORT_CHAR('z') PORT_CHAR('Z')),
		TK(0x04, "- _", MINUS, PORT_CHAR('-') PORT_CHAR('_')),
		TK(0x08, "Ñ", COLON),
		TK(0x20, "A `", A, PORT_CHAR('a') PORT_CHAR('A')),
		TK(0x10, ". :", STOP, PORT_CHAR('.') PORT_CHAR(':')), TK(0x20, "+ *", CLOSEBRACE, PORT_CHAR('+') PORT_CHAR('*')),
		TK(0x10, "W", W, PORT_CHAR('w') PORT_CHAR('W')), TK(0x20, "Q", Q, PORT_CHAR('q') PORT_CHAR('Q')))
	PORT_START("keyboard_6")
	TK(0x01, "7 /", 7, PORT_CHAR('7') PORT_CHAR('/')) TK(0x02, "8 (", 8, PORT_CHAR('8') PORT_CHAR('('))
	TK(0x04, "9 )", 9, PORT_CHAR('9') PORT_CHAR(')')) TK(0x08, "0 =", 0, PORT_CHAR('0') PORT_CHAR('='))
	TK(0x10, "' £", QUOTE, PORT_CHAR('\'')) TK(0x20, "] }", BACKSLASH, PORT_CHAR(']') PORT_CHAR('}'))
	TK(0x40, "Accent", END) MO6_FKEYS(4, 9)
	PORT_START("keyboard_7")
	TK(0x01, "6 &", 6, PORT_CHAR('6') PORT_CHAR('&')) TK(0x02, "5 %", 5, PORT_CHAR('5') PORT_CHAR('%'))
	TK(0x04, "4 $", 4, PORT_CHAR('4') PORT_CHAR('$')) TK(0x08, "3 §", 3, PORT_CHAR('3'))
	TK(0x10, "2 \"", 2, PORT_CHAR('2') PORT_CHAR('"')) TK(0x20, "1 !", 1, PORT_CHAR('1') PORT_CHAR('!'))
	TK(0x40, "Stop", TAB, PORT_CHAR(27)) MO6_FKEYS(5, 10)
	PORT_START("keyboard_8")
	TK(0x01, "> <", BACKSLASH2, PORT_CHAR('>') PORT_CHAR('<')) TK(0x02, "# ↑", TILDE, PORT_CHAR('#'))
	TK(0x04, "ç ?", SLASH, PORT_CHAR('?')) TK(0x08, "¿ @", PGUP, PORT_CHAR('@')) TK(0x10, "¡ ¨", PGDN)
	PORT_BIT(0xe0, 0xe0, UNUSED)
	PORT_START("keyboard_9")
	PORT_BIT(0xff, 0xff, UNUSED)
INPUT_PORTS_END

INPUT_PORTS_START(mo5nr_keyboard)
	PORT_START("keyboard_0")
	TK(0x01, "N", N, PORT_CHAR('n') PORT_CHAR('N')) TK(0x02, ", <", COMMA, PORT_CHAR(',') PORT_CHAR('<'))
	TK(0x04, ". >", STOP, PORT_CHAR('.') PORT_CHAR('>')) TK(0x08, "@ ↑", TILDE, PORT_CHAR('@'))
	TK(0x10, "Space Caps-Lock", SPACE, PORT_CHAR(' ')) TK(0x20, "X", X, PORT_CHAR('x') PORT_CHAR('X'))
	TK(0x40, "W", W, PORT_CHAR('w') PORT_CHAR('W')) TK(0x80, "Shift", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1))
	PORT_START("keyboard_1")
	MO6_ROW1(TK(0x04, "Home", HOME))
	PORT_START("keyboard_2")
	TK(0x01, "J", J, PORT_CHAR('j') PORT_CHAR('J')) TK(0x02, "K", K, PORT_CHAR('k') PORT_CHAR('K'))
	TK(0x04, "L", L, PORT_CHAR('l') PORT_CHAR('L')) TK(0x08, "M", M, PORT_CHAR('m') PORT_CHAR('M'))
	TK(0x10, "B `", B, PORT_CHAR('b') PORT_CHAR('B')) TK(0x20, "V", V, PORT_CHAR('v') PORT_CHAR('V'))
	TK(0x40, "C ^", C, PORT_CHAR('c') PORT_CHAR('C')) PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("keyboard_3")
	TK(0x01, "H ¨", H, PORT_CHAR('h') PORT_CHAR('H')) TK(0x02, "G", G, PORT_CHAR('g') PORT_CHAR('G'))
	TK(0x04, "F", F, PORT_CHAR('f') PORT_CHAR('F')) TK(0x08, "D", D, PORT_CHAR('d') PORT_CHAR('D'))
	TK(0x10, "S", S, PORT_CHAR('s') PORT_CHAR('S')) TK(0x20, "Q", Q, PORT_CHAR('q') PORT_CHAR('Q'))
	TK(0x40, "Clear", BACKSPACE) PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("keyboard_4")
	TK(0x01, "U", U, PORT_CHAR('u') PORT_CHAR('U')) TK(0x02, "I", I, PORT_CHAR('i') PORT_CHAR('I'))
	TK(0x04, "O", O, PORT_CHAR('o') PORT_CHAR('O')) TK(0x08, "P", P, PORT_CHAR('p') PORT_CHAR('P'))
	TK(0x10, "/ ?", SLASH, PORT_CHAR('/') PORT_CHAR('?')) TK(0x20, "* :", ASTERISK, PORT_CHAR('*') PORT_CHAR(':'))
	TK(0x40, "Enter", ENTER, PORT_CHAR(13)) PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("keyboard_5")
	TK(0x01, "Y", Y, PORT_CHAR('y') PORT_CHAR('Y')) TK(0x02, "T", T, PORT_CHAR('t') PORT_CHAR('T'))
	TK(0x04, "R", R, PORT_CHAR('r') PORT_CHAR('R')) TK(0x08, "E", E, PORT_CHAR('e') PORT_CHAR('E'))
	TK(0x10, "Z", Z, PORT_CHAR('z') PORT_CHAR('Z')) TK(0x20, "A `", A, PORT_CHAR('a') PORT_CHAR('A'))
	TK(0x40, "Control", LCONTROL, PORT_CHAR(UCHAR_SHIFT_2)) PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("keyboard_6")
	TK(0x01, "7 ' è", 7, PORT_CHAR('7') PORT_CHAR('\'')) TK(0x02, "8 ( ù", 8, PORT_CHAR('8') PORT_CHAR('('))
	TK(0x04, "9 ) ç", 9, PORT_CHAR('9') PORT_CHAR(')')) TK(0x08, "0 à", 0, PORT_CHAR('0'))
	TK(0x10, "- =", MINUS, PORT_CHAR('-') PORT_CHAR('=')) TK(0x20, "+ ;", EQUALS, PORT_CHAR('+') PORT_CHAR(';'))
	TK(0x40, "Accent", END) PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("keyboard_7")
	TK(0x01, "6 & é", 6, PORT_CHAR('6') PORT_CHAR('&')) TK(0x02, "5 %", 5, PORT_CHAR('5') PORT_CHAR('%'))
	TK(0x04, "4 $", 4, PORT_CHAR('4') PORT_CHAR('$')) TK(0x08, "3 #", 3, PORT_CHAR('3') PORT_CHAR('#'))
	TK(0x10, "2 \"", 2, PORT_CHAR('2') PORT_CHAR('"')) TK(0x20, "1 !", 1, PORT_CHAR('1') PORT_CHAR('!'))
	TK(0x40, "Stop", TAB, PORT_CHAR(27)) PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("keyboard_8")
	PORT_BIT(0xff, 0xff, UNUSED)
	PORT_START("keyboard_9")
	PORT_BIT(0xff, 0xff, UNUSED)
INPUT_PORTS_END

INPUT_PORTS_START(to9)
	PORT_INCLUDE(thom_lightpen)
	PORT_INCLUDE(thom_game_port)
	TO9_KEYBOARD
	PORT_START("config")
	PORT_CONFNAME(0x01, 0x00, "Game Port")
	PORT_CONFSETTING(0x00, "Joystick")
	PORT_CONFSETTING(0x01, "Mouse")
	PORT_INCLUDE(thom_to9_fconfig)
	PORT_INCLUDE(thom_vconfig)
	PORT_INCLUDE(thom_mconfig)
INPUT_PORTS_END

INPUT_PORTS_START(to9p)
	PORT_INCLUDE(to9)
INPUT_PORTS_END

INPUT_PORTS_START(mo6)
	PORT_INCLUDE(thom_lightpen)
	PORT_INCLUDE(thom_game_port)
	PORT_INCLUDE(mo6_keyboard)
	PORT_INCLUDE(thom_config_no_modem)
INPUT_PORTS_END

INPUT_PORTS_START(pro128)
	PORT_INCLUDE(thom_lightpen)
	PORT_INCLUDE(thom_game_port)
	PORT_INCLUDE(pro128_keyboard)
	PORT_INCLUDE(thom_config_no_modem)
INPUT_PORTS_END

INPUT_PORTS_START(mo5nr)
	PORT_INCLUDE(thom_lightpen)
	PORT_INCLUDE(thom_game_port)
	PORT_INCLUDE(mo5nr_keyboard)
	PORT_INCLUDE(thom_config_no_modem)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(to8_machine_config)
	MCONFIG_INCLUDE(to7_machine_config)
	MCONFIG_MACHINE_START(to8_machine_start)
	MCONFIG_MACHINE_RESET(to8_machine_reset)

	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, to8_map)

	MCONFIG_DEVICE_MODIFY("pia_0")
	MCONFIG_DEVICE_CONFIG(to8_pia_sys)

	MCONFIG_DEVICE_REMOVE("pia_2")
	MCONFIG_DEVICE_REMOVE("centronics")
	MCONFIG_CENTRONICS_ADD("centronics")

	MCONFIG_DEVICE_MODIFY("mc6846")
	MCONFIG_DEVICE_CONFIG(to8_timer)

	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("512K")
	MCONFIG_RAM_EXTRA_OPTIONS("256K")
MCONFIG_END

MCONFIG_START(to9p_machine_config)
	MCONFIG_INCLUDE(to8_machine_config)
	MCONFIG_MACHINE_START(to9p_machine_start)
	MCONFIG_MACHINE_RESET(to9p_machine_reset)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, to9p_map)
	MCONFIG_DEVICE_MODIFY("pia_0")
	MCONFIG_DEVICE_CONFIG(to9p_pia_sys)
	MCONFIG_DEVICE_MODIFY("mc6846")
	MCONFIG_DEVICE_CONFIG(to9p_timer)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

MCONFIG_START(to9_machine_config)
	MCONFIG_INCLUDE(to7_machine_config)
	MCONFIG_MACHINE_START(to9_machine_start)
	MCONFIG_MACHINE_RESET(to9_machine_reset)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, to9_map)
	MCONFIG_DEVICE_MODIFY("pia_0")
	MCONFIG_DEVICE_CONFIG(to9_pia_sys)
	MCONFIG_DEVICE_REMOVE("pia_2")
	MCONFIG_DEVICE_REMOVE("centronics")
	MCONFIG_CENTRONICS_ADD("centronics")
	MCONFIG_DEVICE_MODIFY("mc6846")
	MCONFIG_DEVICE_CONFIG(to9_timer)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("192K")
	MCONFIG_RAM_EXTRA_OPTIONS("128K")
MCONFIG_END

MCONFIG_START(mo6_machine_config)
	MCONFIG_INCLUDE(to7_machine_config)
	MCONFIG_MACHINE_START(mo6_machine_start)
	MCONFIG_MACHINE_RESET(mo6_machine_reset)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mo6_map)
	MCONFIG_DEVICE_REMOVE("mc6846")
	MCONFIG_DEVICE_REMOVE("pia_2")
	MCONFIG_DEVICE_MODIFY("pia_0")
	MCONFIG_DEVICE_CONFIG(mo6_pia_sys)
	MCONFIG_DEVICE_MODIFY("pia_1")
	MCONFIG_DEVICE_CONFIG(mo6_pia_game)
	MCONFIG_DEVICE_REMOVE("centronics")
	MCONFIG_CENTRONICS_ADD_CONFIG("centronics", mo6_centronics)
	MCONFIG_DEVICE_MODIFY("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("m5,rom")
	MCONFIG_CARTSLOT_LOAD(mo5_cartridge_load)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

MCONFIG_START(mo5nr_machine_config)
	MCONFIG_INCLUDE(mo6_machine_config)
	MCONFIG_MACHINE_RESET(mo5nr_machine_reset)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mo5nr_map)
	MCONFIG_DEVICE_MODIFY("pia_0")
	MCONFIG_DEVICE_CONFIG(mo5nr_pia_sys)
	MCONFIG_DEVICE_MODIFY("pia_1")
	MCONFIG_DEVICE_CONFIG(mo5nr_pia_game)
	MCONFIG_DEVICE_REMOVE("centronics")
	MCONFIG_CENTRONICS_ADD("centronics")
MCONFIG_END

/* ----- ROM sets ----- */

#define THOM_TO8_FLOPPY_ROMS \
	ROM_FILL(0x34000, 0x800, 0x39) \
	ROM_LOAD("cd90-015.rom", 0x34800, 0x7c0, "") \
	ROM_LOAD("cd90-640.rom", 0x35000, 0x7c0, "") \
	ROM_LOAD("cd-351-0.rom", 0x35800, 0x7c0, "") \
	ROM_LOAD("cd-351-1.rom", 0x36000, 0x7c0, "") \
	ROM_LOAD("cd-351-2.rom", 0x36800, 0x7c0, "") \
	ROM_LOAD("cd-351-3.rom", 0x37000, 0x7c0, "") \
	ROM_LOAD("cq90-028.rom", 0x37800, 0x7c0, "") \
	ROM_LOAD("nano7.rom", 0x38000, 0x7c0, "")

#define THOM_TO8_BASIC(p) \
	ROM_FILL(0x10000, 0x10000, 0x39) \
	ROM_LOAD("basic" p "-0.rom", 0x20000, 0x4000, "") \
	ROM_LOAD("basic" p "-1.rom", 0x24000, 0x4000, "") \
	ROM_LOAD("basic" p "-2.rom", 0x28000, 0x4000, "") \
	ROM_LOAD("basic" p "-3.rom", 0x2c000, 0x4000, "")

ROM_START(to8)
	ROM_REGION(0x38800, "maincpu", 0)
	THOM_TO8_BASIC("8")
	ROM_LOAD("to8-0.rom", 0x30000, 0x2000, "")
	ROM_LOAD("to8-1.rom", 0x32000, 0x2000, "")
	THOM_TO8_FLOPPY_ROMS
ROM_END

ROM_START(to8d)
	ROM_REGION(0x38800, "maincpu", 0)
	THOM_TO8_BASIC("8")
	ROM_LOAD("to8d-0.rom", 0x30000, 0x2000, "")
	ROM_LOAD("to8d-1.rom", 0x32000, 0x2000, "")
	THOM_TO8_FLOPPY_ROMS
ROM_END

ROM_START(to9p)
	ROM_REGION(0x38800, "maincpu", 0)
	THOM_TO8_BASIC("p")
	ROM_LOAD("to9p-0.rom", 0x30000, 0x2000, "")
	ROM_LOAD("to9p-1.rom", 0x32000, 0x2000, "")
	THOM_TO8_FLOPPY_ROMS
ROM_END

ROM_START(to9)
	ROM_REGION(0x44800, "maincpu", 0)
	ROM_LOAD("to9.rom", 0xe000, 0x2000, "")
	ROM_FILL(0x10000, 0x10000, 0x39)
	ROM_LOAD("basic9-0.rom", 0x20000, 0x4000, "")
	ROM_LOAD("basic9-1.rom", 0x24000, 0x4000, "")
	ROM_LOAD("basic9-2.rom", 0x28000, 0x4000, "")
	ROM_LOAD("basic9-3.rom", 0x2c000, 0x4000, "")
	ROM_LOAD("soft9-0a.rom", 0x30000, 0x4000, "")
	ROM_LOAD("soft9-1a.rom", 0x34000, 0x4000, "")
	ROM_LOAD("soft9-0b.rom", 0x38000, 0x4000, "")
	ROM_LOAD("soft9-1b.rom", 0x3c000, 0x4000, "")
	ROM_FILL(0x40000, 0x800, 0x39)
	ROM_LOAD("cd90-015.rom", 0x40800, 0x7c0, "")
	ROM_LOAD("cd90-640.rom", 0x41000, 0x7c0, "")
	ROM_LOAD("cd-351-0.rom", 0x41800, 0x7c0, "")
	ROM_LOAD("cd-351-1.rom", 0x42000, 0x7c0, "")
	ROM_LOAD("cd-351-2.rom", 0x42800, 0x7c0, "")
	ROM_LOAD("cd-351-3.rom", 0x43000, 0x7c0, "")
	ROM_LOAD("cq90-028.rom", 0x43800, 0x7c0, "")
	ROM_LOAD("nano7.rom", 0x44000, 0x7c0, "")
ROM_END

#define THOM_MO6_ROMS(b, m) \
	ROM_REGION(0x34800, "maincpu", 0) \
	ROM_FILL(0x10000, 0x10000, 0x39) \
	ROM_LOAD("basic" b "-0.rom", 0x20000, 0x3000, "") \
	ROM_LOAD(m "-0.rom", 0x23000, 0x1000, "") \
	ROM_LOAD("basic" b "-1.rom", 0x24000, 0x3000, "") \
	ROM_LOAD(m "-1.rom", 0x27000, 0x1000, "") \
	ROM_LOAD("basic" b "-2.rom", 0x28000, 0x4000, "") \
	ROM_LOAD("basic" b "-3.rom", 0x2c000, 0x4000, "") \
	ROM_FILL(0x30000, 0x800, 0x39) \
	ROM_LOAD("cd90-015.rom", 0x30800, 0x7c0, "") \
	ROM_LOAD("cd90-640.rom", 0x31000, 0x7c0, "") \
	ROM_LOAD("cd-351-0.rom", 0x31800, 0x7c0, "") \
	ROM_LOAD("cd-351-1.rom", 0x32000, 0x7c0, "") \
	ROM_LOAD("cd-351-2.rom", 0x32800, 0x7c0, "") \
	ROM_LOAD("cd-351-3.rom", 0x33000, 0x7c0, "") \
	ROM_LOAD("cq90-028.rom", 0x33800, 0x7c0, "") \
	ROM_LOAD("nano5.rom", 0x34000, 0x7c0, "")

ROM_START(mo6)
	THOM_MO6_ROMS("6", "mo6")
ROM_END

ROM_START(pro128)
	THOM_MO6_ROMS("o", "pro128")
ROM_END

ROM_START(mo5nr)
	THOM_MO6_ROMS("n", "mo5nr")
ROM_END

/* ----- system records ----- */

#define THOM2_DRIVER(name, parent, desc, year, maker, config, ports, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/thomson", parent, #name, desc, year, maker, \
	                                    config, INPUT_PORTS_NAME(ports), nullptr, ROM_NAME(name), nullptr, flags };

THOM2_DRIVER(to9, "0", "TO9", "1985", "Thomson", to9_machine_config, to9, 0x40)
THOM2_DRIVER(to8, "0", "TO8", "1986", "Thomson", to8_machine_config, to8, 0)
THOM2_DRIVER(to8d, "to8", "TO8D", "1987", "Thomson", to8_machine_config, to8, 0)
THOM2_DRIVER(to9p, "0", "TO9+", "1986", "Thomson", to9p_machine_config, to9p, 0)
THOM2_DRIVER(mo6, "0", "MO6", "1986", "Thomson", mo6_machine_config, mo6, 0)
THOM2_DRIVER(pro128, "mo6", "Prodest PC 128", "1986", "Olivetti / Thomson", mo6_machine_config, pro128, 0)
THOM2_DRIVER(mo5nr, "0", "MO5 NR", "1986", "Thomson", mo5nr_machine_config, mo5nr, 0)
