// thomson.cpp - the Thomson TO7, T9000, TO7/70, TO7/70 (Arabic), MO5 and
// MO5E: records, machine configurations, address maps, ports and ROM sets.
// The machines are in machine/thomson.cpp (TO7, TO7/70) and
// machine/thomson_mo5.cpp, the video in video/thomson.cpp.
#include "drux/drivers/thomson.h"

#include "drux/audio/mea8000.h"
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/machine/6551acia.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/mc6843.h"
#include "drux/machine/wd17xx.h"
#include "drux/devices/flopdrv.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine/acia6850.h"
#include "emu/machine/mc6846.h"
#include "emu/machine/mc6854.h"
#include "emu/machine/pia6821.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/video.h"

namespace {

// Initial setup of the "cassette" device that to7_machine_config adds and the TO7/70 inherits
// through MCONFIG_INCLUDE. The deck starts with play already engaged but the motor disabled, so a
// mounted tape does not run from power-on; the motor is under the control of
// to7_set_cassette_motor, wired to the CA2 output of the system PIA in both to7_pia_sys and
// to770_pia_sys. Dropping CASSETTE_MOTOR_DISABLED would let the tape move before the machine asks
// for it. The explicit cast turns the or-ed flags, which the language yields as an integer, back
// into a cassette_state.
const cassette_config to7_cassette_config = { to7_cassette_formats, nullptr,
	                                          cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_DISABLED) };
// Replaces to7_cassette_config on the MO5 and MO5E: mo5_machine_config first includes the whole
// TO7 configuration, then uses MCONFIG_DEVICE_MODIFY on the same "cassette" tag to put this one
// in. What differs is the list of tape formats; the starting state has to stay the same as on the
// TO7, with play engaged and the motor held until mo5_set_cassette_motor, on CA2 of mo5_pia_sys,
// starts it. A change to the starting state above does not carry over to here, since the two
// structures share nothing.
const cassette_config mo5_cassette_config = { mo5_cassette_formats, nullptr,
	                                          cassette_state(CASSETTE_PLAY | CASSETTE_MOTOR_DISABLED) };

// The entries are positional: port output, CP1 output, CP2 output, port input, timer output,
// interrupt. The timer output goes to to7_set_cassette, so the waveform the chip generates is what
// reaches the tape code, while the motor is switched separately by the system PIA. The interrupt
// has its own handler, thom_irq_0, whereas the PIA tables use thom_irq_1 and thom_firq_1; pointing
// it at one of those would make a release of the timer interrupt look like a release of a PIA's.
// The MO5 configuration removes the "mc6846" device, so this table matters to the TO7 and T9000
// alone.
const mc6846_interface to7_timer = { DEVCB_HANDLER(to7_timer_port_out), DEVCB_NULL,
	                                 DEVCB_HANDLER(to7_timer_cp2_out),  DEVCB_HANDLER(to7_timer_port_in),
	                                 DEVCB_HANDLER(to7_set_cassette),   DEVCB_LINE(thom_irq_0) };
// Same wiring as to7_timer except for the first entry, the port output, which goes to
// to770_timer_port_out. The port input, CP2, timer output and interrupt handlers are shared, so a
// change to one of them, say to7_timer_port_in, affects the TO7 and T9000 as well as both TO7/70
// models. to770_machine_config applies it with MCONFIG_DEVICE_MODIFY after including the TO7
// configuration; the order matters, because the "mc6846" device must exist before it can be
// modified. Its clock of 1000000 and its address range 0xe7c0-0xe7c7 stay as on the TO7.
const mc6846_interface to770_timer = { DEVCB_HANDLER(to770_timer_port_out), DEVCB_NULL,
	                                   DEVCB_HANDLER(to7_timer_cp2_out),    DEVCB_HANDLER(to7_timer_port_in),
	                                   DEVCB_HANDLER(to7_set_cassette),     DEVCB_LINE(thom_irq_0) };

// in A, in B, CA1, CB1, CA2, CB2 (inputs); out A, out B, CA2, CB2; IRQ A, IRQ B
const pia6821_interface to7_pia_sys = {
	DEVCB_HANDLER(to7_sys_porta_in), DEVCB_HANDLER(to7_sys_portb_in), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_HANDLER(to7_sys_portb_out), DEVCB_HANDLER(to7_set_cassette_motor), DEVCB_HANDLER(to7_sys_cb2_out),
	DEVCB_LINE(thom_firq_1), DEVCB_LINE(thom_firq_1)
};
// Takes the place of to7_pia_sys on "pia_0" for the two TO7/70 models, at the same addresses,
// 0xe7c8-0xe7cb. Compared with the TO7 table, port A input, port B output and CB2 output have
// their own handlers, and the second entry, port B input, is null where the TO7 has
// to7_sys_portb_in. The ninth entry, CA2 output, is still to7_set_cassette_motor, so motor control
// is common to both families. Since entries are told apart by position alone, each unused line
// needs its DEVCB_NULL; leaving one out would shift the later handlers onto other pins.
const pia6821_interface to770_pia_sys = {
	DEVCB_HANDLER(to770_sys_porta_in), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_HANDLER(to770_sys_portb_out), DEVCB_HANDLER(to7_set_cassette_motor),
	DEVCB_HANDLER(to770_sys_cb2_out), DEVCB_LINE(thom_firq_1), DEVCB_LINE(thom_firq_1)
};
// System PIA of the MO5 and MO5E, seen by the CPU at 0xa7c0-0xa7c3 rather than 0xe7c8-0xe7cb. Both
// ports are wired in both directions and CB2 has no handler. The two interrupt outputs are split
// here: side A raises FIRQ through thom_firq_1 and side B raises IRQ through thom_irq_1, where the
// TO7 tables for this PIA send both to FIRQ. The last two entries must not be swapped or merged,
// because the 6809 takes FIRQ and IRQ through different vectors, masks them with separate flags
// and stacks fewer registers for FIRQ, so the ROM's handlers are not interchangeable.
const pia6821_interface mo5_pia_sys = {
	DEVCB_HANDLER(mo5_sys_porta_in), DEVCB_HANDLER(mo5_sys_portb_in), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(mo5_sys_porta_out), DEVCB_HANDLER(mo5_sys_portb_out), DEVCB_HANDLER(mo5_set_cassette_motor),
	DEVCB_NULL, DEVCB_LINE(thom_firq_1), DEVCB_LINE(thom_irq_1)
};
// Configuration of "pia_2". Neither to770_machine_config nor mo5_machine_config modifies that
// device, so this one table and its handlers serve all six systems; only the address differs,
// 0xe7e0-0xe7e3 on the TO7 and TO7/70 and 0xa7e0-0xa7e3 on the MO5. Handlers named to7_io_*
// therefore also run on an MO5 and must not rely on TO7-only devices such as the mc6846, which is
// removed there. Port A is wired both ways, port B and CB2 are outputs, and either interrupt
// output ends in thom_firq_1, a handler also used by the system PIA.
const pia6821_interface to7_pia_io = {
	DEVCB_HANDLER(to7_io_porta_in), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(to7_io_porta_out), DEVCB_HANDLER(to7_io_portb_out), DEVCB_NULL, DEVCB_HANDLER(to7_io_cb2_out),
	DEVCB_LINE(thom_firq_1), DEVCB_LINE(thom_firq_1)
};
// Configuration of "pia_1", inherited unchanged by the TO7/70 and MO5 and mapped at 0xe7cc-0xe7cf
// or 0xa7cc-0xa7cf. Port A is read-only from the wiring's point of view, as its output entry is
// null, while port B has both an input and an output handler. Both interrupt outputs go to the
// ordinary IRQ, unlike those of "pia_2", which use FIRQ. On the MO5 thom_irq_1 is also reached
// from side B of the system PIA, so code behind that handler has to cope with more than one PIA
// asserting and releasing it.
const pia6821_interface to7_pia_game = {
	DEVCB_HANDLER(to7_game_porta_in), DEVCB_HANDLER(to7_game_portb_in), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_HANDLER(to7_game_portb_out), DEVCB_NULL, DEVCB_HANDLER(to7_game_cb2_out),
	DEVCB_LINE(thom_irq_1), DEVCB_LINE(thom_irq_1)
};
// All twelve entries are null: software can still program the registers of this PIA, but no
// handler supplies its inputs, follows its outputs or passes its interrupts to the CPU. It
// configures "pia_3", which the TO7 and TO7/70 maps place at 0xe7f8-0xe7fb. The MO5 map has no
// range for it, although the device itself is inherited from the TO7 configuration. To connect
// something to this PIA, give it a table of its own in the order used above rather than reusing
// the wiring of another PIA.
const pia6821_interface pia_unwired = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL
};

// The string is the tag of the DAC that plays the synthesiser's samples and must match the
// MCONFIG_SOUND_ADD("speech", ...) entry in to7_machine_config; renaming one without the other
// breaks the link. That DAC is separate from "buzzer" and "dac", so speech samples do not
// overwrite the level those hold, and the three are mixed on "mono". On the TO7 and TO7/70 the CPU
// reaches 0xe7fe-0xe7ff through to7_modem_mea8000_r and to7_modem_mea8000_w, the range that the
// "mconfig" setting assigns to either modem or speech; the MO5 map connects 0xa7fe-0xa7ff straight
// to the "mea8000" device.
const mea8000_interface to7_speech = { "speech", nullptr };

// The modem extension's ACIA: its serial lines go nowhere, it never interrupts.
const acia6850_interface to7_modem_acia = { 1200, 1200, DEVCB_LINE(to7_modem_rx_r), DEVCB_LINE(to7_modem_tx_w),
	                                        DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(to7_modem_cb) };

// Hands the frames of the "mc6854" network controller to to7_network_got_frame, so the network
// code works on whole frames rather than on a serial bit stream; the second hook is not wired.
// None of the three address maps names this device, just as none names "mc6843" or "wd2793", so
// the CPU can reach it only by way of a handler. In the "fconfig" port the network is one more
// choice beside the floppy controllers, value 0x05, which makes it an alternative to them and not
// an addition.
const mc6854_interface to7_network = { to7_network_got_frame, DEVCB_NULL };

// Wires the printer port that to7_machine_config adds as "centronics" and the other machines
// inherit. The acknowledge line is the one signal pushed back to the machine, through to7_io_ack;
// the last two hooks are null, so a change of the printer's busy state triggers no handler, and
// code that needs that state has to ask the device for it. As the TO7/70 and MO5 configurations
// leave this device alone, to7_io_ack must work on each of them too.
const centronics_interface to7_centronics = { 0, DEVCB_LINE(to7_io_ack), DEVCB_NULL, DEVCB_NULL };

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(to7_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank2") AM_WRITE(to7_cartridge_w)
	AM_RANGE(0x4000, 0x5fff) AM_READ_BANK("bank1") AM_WRITE(to7_vram_w)
	AM_RANGE(0x6000, 0x7fff) AM_READWRITE_BANK("bank5")
	AM_RANGE(0x8000, 0xdfff) AM_NOP
	AM_RANGE(0xe000, 0xe7bf) AM_READ_BANK("bank4")
	AM_RANGE(0xe7c0, 0xe7c7) AM_DEVREADWRITE("mc6846", mc6846_r, mc6846_w)
	AM_RANGE(0xe7c8, 0xe7cb) AM_DEVREADWRITE("pia_0", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xe7cc, 0xe7cf) AM_DEVREADWRITE("pia_1", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xe7d0, 0xe7df) AM_READWRITE(to7_floppy_r, to7_floppy_w)
	AM_RANGE(0xe7e0, 0xe7e3) AM_DEVREADWRITE("pia_2", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xe7e8, 0xe7eb) AM_DEVREADWRITE("acia", acia_6551_r, acia_6551_w)
	AM_RANGE(0xe7f2, 0xe7f3) AM_READWRITE(to7_midi_r, to7_midi_w)
	AM_RANGE(0xe7f8, 0xe7fb) AM_DEVREADWRITE("pia_3", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xe7fe, 0xe7ff) AM_READWRITE(to7_modem_mea8000_r, to7_modem_mea8000_w)
	AM_RANGE(0xe800, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(to770_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank2") AM_WRITE(to7_cartridge_w)
	AM_RANGE(0x4000, 0x5fff) AM_READ_BANK("bank1") AM_WRITE(to770_vram_w)
	AM_RANGE(0x6000, 0x9fff) AM_READWRITE_BANK("bank5")
	AM_RANGE(0xa000, 0xdfff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xe000, 0xe7bf) AM_READ_BANK("bank4")
	AM_RANGE(0xe7c0, 0xe7c7) AM_DEVREADWRITE("mc6846", mc6846_r, mc6846_w)
	AM_RANGE(0xe7c8, 0xe7cb) AM_DEVREADWRITE("pia_0", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xe7cc, 0xe7cf) AM_DEVREADWRITE("pia_1", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xe7d0, 0xe7df) AM_READWRITE(to7_floppy_r, to7_floppy_w)
	AM_RANGE(0xe7e0, 0xe7e3) AM_DEVREADWRITE("pia_2", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xe7e4, 0xe7e7) AM_READWRITE(to770_gatearray_r, to770_gatearray_w)
	AM_RANGE(0xe7e8, 0xe7eb) AM_DEVREADWRITE("acia", acia_6551_r, acia_6551_w)
	AM_RANGE(0xe7f2, 0xe7f3) AM_READWRITE(to7_midi_r, to7_midi_w)
	AM_RANGE(0xe7f8, 0xe7fb) AM_DEVREADWRITE("pia_3", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xe7fe, 0xe7ff) AM_READWRITE(to7_modem_mea8000_r, to7_modem_mea8000_w)
	AM_RANGE(0xe800, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(mo5_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_READ_BANK("bank1") AM_WRITE(to770_vram_w)
	AM_RANGE(0x2000, 0x9fff) AM_READWRITE_BANK("bank5")
	AM_RANGE(0xa000, 0xa7bf) AM_READ_BANK("bank4")
	AM_RANGE(0xa7c0, 0xa7c3) AM_DEVREADWRITE("pia_0", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xa7cb, 0xa7cb) AM_WRITE(mo5_ext_w)
	AM_RANGE(0xa7cc, 0xa7cf) AM_DEVREADWRITE("pia_1", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xa7d0, 0xa7df) AM_READWRITE(to7_floppy_r, to7_floppy_w)
	AM_RANGE(0xa7e0, 0xa7e3) AM_DEVREADWRITE("pia_2", pia6821_alt_r, pia6821_alt_w)
	AM_RANGE(0xa7e4, 0xa7e7) AM_READWRITE(mo5_gatearray_r, mo5_gatearray_w)
	AM_RANGE(0xa7e8, 0xa7eb) AM_DEVREADWRITE("acia", acia_6551_r, acia_6551_w)
	AM_RANGE(0xa7f2, 0xa7f3) AM_READWRITE(to7_midi_r, to7_midi_w)
	AM_RANGE(0xa7fe, 0xa7ff) AM_DEVREADWRITE("mea8000", mea8000_r, mea8000_w)
	AM_RANGE(0xb000, 0xefff) AM_READ_BANK("bank2") AM_WRITE(mo5_cartridge_w)
	AM_RANGE(0xf000, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */


#define TO7_ROW1 \
	TK(0x01, "W", W, PORT_CHAR('w') PORT_CHAR('W')) \
	TK(0x02, "↑", UP) \
	TK(0x04, "C ç", C, PORT_CHAR('c') PORT_CHAR('C')) \
	TK(0x08, "Clear", BACKSPACE) \
	TK(0x10, "Enter", ENTER, PORT_CHAR(13)) \
	TK(0x20, "Control", LCONTROL) \
	TK(0x40, "Accent", END) \
	TK(0x80, "Stop", TAB)

#define TO7_ROW2 \
	TK(0x01, "X", X, PORT_CHAR('x') PORT_CHAR('X')) \
	TK(0x02, "←", LEFT) \
	TK(0x04, "V", V, PORT_CHAR('v') PORT_CHAR('V')) \
	TK(0x08, "Q", Q, PORT_CHAR('q') PORT_CHAR('Q')) \
	TK(0x10, "* :", ASTERISK, PORT_CHAR('*') PORT_CHAR(':')) \
	TK(0x20, "A", A, PORT_CHAR('a') PORT_CHAR('A')) \
	TK(0x40, "+ ;", PLUS_PAD, PORT_CHAR('+') PORT_CHAR(';')) \
	TK(0x80, "1 !", 1, PORT_CHAR('1') PORT_CHAR('!'))

#define TO7_ROW3 \
	TK(0x01, "Space Caps-Lock", SPACE, PORT_CHAR(' ')) \
	TK(0x02, "↓", DOWN) \
	TK(0x04, "B", B, PORT_CHAR('b') PORT_CHAR('B')) \
	TK(0x08, "S", S, PORT_CHAR('s') PORT_CHAR('S')) \
	TK(0x10, "/ ?", SLASH, PORT_CHAR('/') PORT_CHAR('?')) \
	TK(0x20, "Z œ", Z, PORT_CHAR('z') PORT_CHAR('Z')) \
	TK(0x40, "- =", MINUS, PORT_CHAR('-') PORT_CHAR('=')) \
	TK(0x80, "2 \" ¨", 2, PORT_CHAR('2') PORT_CHAR('"'))

#define TO7_ROW4 \
	TK(0x01, "@ ↑", OPENBRACE, PORT_CHAR('@')) \
	TK(0x02, "→", RIGHT) \
	TK(0x04, "M", M, PORT_CHAR('m') PORT_CHAR('M')) \
	TK(0x08, "D", D, PORT_CHAR('d') PORT_CHAR('D')) \
	TK(0x10, "P", P, PORT_CHAR('p') PORT_CHAR('P')) \
	TK(0x20, "E", E, PORT_CHAR('e') PORT_CHAR('E')) \
	TK(0x40, "0 `", 0, PORT_CHAR('0') PORT_CHAR('`')) \
	TK(0x80, "3 #", 3, PORT_CHAR('3') PORT_CHAR('#'))

#define TO7_ROW5 \
	TK(0x01, ". >", STOP, PORT_CHAR('.') PORT_CHAR('>')) \
	TK(0x02, "Home", HOME) \
	TK(0x04, "L", L, PORT_CHAR('l') PORT_CHAR('L')) \
	TK(0x08, "F", F, PORT_CHAR('f') PORT_CHAR('F')) \
	TK(0x10, "O", O, PORT_CHAR('o') PORT_CHAR('O')) \
	TK(0x20, "R", R, PORT_CHAR('r') PORT_CHAR('R')) \
	TK(0x40, "9 )", 9, PORT_CHAR('9') PORT_CHAR(')')) \
	TK(0x80, "4 $", 4, PORT_CHAR('4') PORT_CHAR('$'))

#define TO7_ROW6 \
	TK(0x01, ", <", COMMA, PORT_CHAR(',') PORT_CHAR('<')) \
	TK(0x02, "Insert", INSERT) \
	TK(0x04, "K", K, PORT_CHAR('k') PORT_CHAR('K')) \
	TK(0x08, "G", G, PORT_CHAR('g') PORT_CHAR('G')) \
	TK(0x10, "I", I, PORT_CHAR('i') PORT_CHAR('I')) \
	TK(0x20, "T", T, PORT_CHAR('t') PORT_CHAR('T')) \
	TK(0x40, "8 (", 8, PORT_CHAR('8') PORT_CHAR('(')) \
	TK(0x80, "5 %", 5, PORT_CHAR('5') PORT_CHAR('%'))

#define TO7_ROW7 \
	TK(0x01, "N", N, PORT_CHAR('n') PORT_CHAR('N')) \
	TK(0x02, "Delete", DEL) \
	TK(0x04, "J Œ", J, PORT_CHAR('j') PORT_CHAR('J')) \
	TK(0x08, "H ¨", H, PORT_CHAR('h') PORT_CHAR('H')) \
	TK(0x10, "U", U, PORT_CHAR('u') PORT_CHAR('U')) \
	TK(0x20, "Y", Y, PORT_CHAR('y') PORT_CHAR('Y')) \
	TK(0x40, "7 ' ´", 7, PORT_CHAR('7') PORT_CHAR('\'')) \
	TK(0x80, "6 &", 6, PORT_CHAR('6') PORT_CHAR('&'))

#define TO770_ROW1 \
	TK(0x01, "W", W, PORT_CHAR('w') PORT_CHAR('W')) \
	TK(0x02, "↑", UP) \
	TK(0x04, "C ¨ ç", C, PORT_CHAR('c') PORT_CHAR('C')) \
	TK(0x08, "Clear", BACKSPACE) \
	TK(0x10, "Enter", ENTER, PORT_CHAR(13)) \
	TK(0x20, "Control", LCONTROL) \
	TK(0x40, "Accent", END) \
	TK(0x80, "Stop", TAB)

#define TO770_ROW2 \
	TK(0x01, "X", X, PORT_CHAR('x') PORT_CHAR('X')) \
	TK(0x02, "←", LEFT) \
	TK(0x04, "V", V, PORT_CHAR('v') PORT_CHAR('V')) \
	TK(0x08, "Q", Q, PORT_CHAR('q') PORT_CHAR('Q')) \
	TK(0x10, "* :", ASTERISK, PORT_CHAR('*') PORT_CHAR(':')) \
	TK(0x20, "A", A, PORT_CHAR('a') PORT_CHAR('A')) \
	TK(0x40, "+ ;", PLUS_PAD, PORT_CHAR('+') PORT_CHAR(';')) \
	TK(0x80, "1 !", 1, PORT_CHAR('1') PORT_CHAR('!'))

#define TO770_ROW3 \
	TK(0x01, "Space Caps-Lock", SPACE, PORT_CHAR(' ')) \
	TK(0x02, "↓", DOWN) \
	TK(0x04, "B", B, PORT_CHAR('b') PORT_CHAR('B')) \
	TK(0x08, "S", S, PORT_CHAR('s') PORT_CHAR('S')) \
	TK(0x10, "/ ?", SLASH, PORT_CHAR('/') PORT_CHAR('?')) \
	TK(0x20, "Z œ", Z, PORT_CHAR('z') PORT_CHAR('Z')) \
	TK(0x40, "- =", MINUS, PORT_CHAR('-') PORT_CHAR('=')) \
	TK(0x80, "2 \" ¨", 2, PORT_CHAR('2') PORT_CHAR('"'))

#define TO770_ROW4 \
	TK(0x01, "@ ↑", OPENBRACE, PORT_CHAR('@')) \
	TK(0x02, "→", RIGHT) \
	TK(0x04, "M", M, PORT_CHAR('m') PORT_CHAR('M')) \
	TK(0x08, "D", D, PORT_CHAR('d') PORT_CHAR('D')) \
	TK(0x10, "P", P, PORT_CHAR('p') PORT_CHAR('P')) \
	TK(0x20, "E", E, PORT_CHAR('e') PORT_CHAR('E')) \
	TK(0x40, "0 ` à", 0, PORT_CHAR('0') PORT_CHAR('`')) \
	TK(0x80, "3 #", 3, PORT_CHAR('3') PORT_CHAR('#'))

#define TO770_ROW5 \
	TK(0x01, ". >", STOP, PORT_CHAR('.') PORT_CHAR('>')) \
	TK(0x02, "Home", HOME) \
	TK(0x04, "L", L, PORT_CHAR('l') PORT_CHAR('L')) \
	TK(0x08, "F", F, PORT_CHAR('f') PORT_CHAR('F')) \
	TK(0x10, "O", O, PORT_CHAR('o') PORT_CHAR('O')) \
	TK(0x20, "R", R, PORT_CHAR('r') PORT_CHAR('R')) \
	TK(0x40, "9 ) ç", 9, PORT_CHAR('9') PORT_CHAR(')')) \
	TK(0x80, "4 $", 4, PORT_CHAR('4') PORT_CHAR('$'))

#define TO770_ROW6 \
	TK(0x01, ", <", COMMA, PORT_CHAR(',') PORT_CHAR('<')) \
	TK(0x02, "Insert", INSERT) \
	TK(0x04, "K", K, PORT_CHAR('k') PORT_CHAR('K')) \
	TK(0x08, "G", G, PORT_CHAR('g') PORT_CHAR('G')) \
	TK(0x10, "I", I, PORT_CHAR('i') PORT_CHAR('I')) \
	TK(0x20, "T", T, PORT_CHAR('t') PORT_CHAR('T')) \
	TK(0x40, "8 ( ù", 8, PORT_CHAR('8') PORT_CHAR('(')) \
	TK(0x80, "5 %", 5, PORT_CHAR('5') PORT_CHAR('%'))

#define TO770_ROW7 \
	TK(0x01, "N", N, PORT_CHAR('n') PORT_CHAR('N')) \
	TK(0x02, "Delete", DEL) \
	TK(0x04, "J Œ", J, PORT_CHAR('j') PORT_CHAR('J')) \
	TK(0x08, "H ¨", H, PORT_CHAR('h') PORT_CHAR('H')) \
	TK(0x10, "U", U, PORT_CHAR('u') PORT_CHAR('U')) \
	TK(0x20, "Y", Y, PORT_CHAR('y') PORT_CHAR('Y')) \
	TK(0x40, "7 ' è ´", 7, PORT_CHAR('7') PORT_CHAR('\'')) \
	TK(0x80, "6 & é", 6, PORT_CHAR('6') PORT_CHAR('&'))

#define TO770A_ROW1 \
	TK(0x01, "Z", Z, PORT_CHAR('z') PORT_CHAR('Z')) \
	TK(0x02, "↑", UP) \
	TK(0x04, "C ¨ ç", C, PORT_CHAR('c') PORT_CHAR('C')) \
	TK(0x08, "Clear", BACKSPACE) \
	TK(0x10, "Enter", ENTER, PORT_CHAR(13)) \
	TK(0x20, "Control", LCONTROL) \
	TK(0x40, "Accent", END) \
	TK(0x80, "Stop", TAB)

#define TO770A_ROW2 \
	TK(0x01, "X", X, PORT_CHAR('x') PORT_CHAR('X')) \
	TK(0x02, "←", LEFT) \
	TK(0x04, "V", V, PORT_CHAR('v') PORT_CHAR('V')) \
	TK(0x08, "A", A, PORT_CHAR('a') PORT_CHAR('A')) \
	TK(0x10, "/ ?", SLASH, PORT_CHAR('/') PORT_CHAR('?')) \
	TK(0x20, "Q", Q, PORT_CHAR('q') PORT_CHAR('Q')) \
	TK(0x40, "+ ;", PLUS_PAD, PORT_CHAR('+') PORT_CHAR(';')) \
	TK(0x80, "1 !", 1, PORT_CHAR('1') PORT_CHAR('!'))

#define TO770A_ROW3 \
	TK(0x01, "Space Caps-Lock", SPACE, PORT_CHAR(' ')) \
	TK(0x02, "↓", DOWN) \
	TK(0x04, "B", B, PORT_CHAR('b') PORT_CHAR('B')) \
	TK(0x08, "S", S, PORT_CHAR('s') PORT_CHAR('S')) \
	TK(0x10, "* :", ASTERISK, PORT_CHAR('*') PORT_CHAR(':')) \
	TK(0x20, "W", W, PORT_CHAR('w') PORT_CHAR('W')) \
	TK(0x40, "- =", MINUS, PORT_CHAR('-') PORT_CHAR('=')) \
	TK(0x80, "2 \" ¨", 2, PORT_CHAR('2') PORT_CHAR('"'))

#define TO770A_ROW4 \
	TK(0x01, ". >", STOP, PORT_CHAR('.') PORT_CHAR('>')) \
	TK(0x02, "→", RIGHT) \
	TK(0x04, "@ ↑", OPENBRACE, PORT_CHAR('@')) \
	TK(0x08, "D", D, PORT_CHAR('d') PORT_CHAR('D')) \
	TK(0x10, "P", P, PORT_CHAR('p') PORT_CHAR('P')) \
	TK(0x20, "E", E, PORT_CHAR('e') PORT_CHAR('E')) \
	TK(0x40, "0 £ ° `", 0, PORT_CHAR('0')) \
	TK(0x80, "3 #", 3, PORT_CHAR('3') PORT_CHAR('#'))

#define TO770A_ROW5 \
	TK(0x01, ", <", COMMA, PORT_CHAR(',') PORT_CHAR('<')) \
	TK(0x02, "Home", HOME) \
	TK(0x04, "L", L, PORT_CHAR('l') PORT_CHAR('L')) \
	TK(0x08, "F", F, PORT_CHAR('f') PORT_CHAR('F')) \
	TK(0x10, "O", O, PORT_CHAR('o') PORT_CHAR('O')) \
	TK(0x20, "R", R, PORT_CHAR('r') PORT_CHAR('R')) \
	TK(0x40, "9 ) ñ", 9, PORT_CHAR('9') PORT_CHAR(')')) \
	TK(0x80, "4 $", 4, PORT_CHAR('4') PORT_CHAR('$'))

#define TO770A_ROW6 \
	TK(0x01, "M", M, PORT_CHAR('m') PORT_CHAR('M')) \
	TK(0x02, "Insert", INSERT) \
	TK(0x04, "K", K, PORT_CHAR('k') PORT_CHAR('K')) \
	TK(0x08, "G", G, PORT_CHAR('g') PORT_CHAR('G')) \
	TK(0x10, "I", I, PORT_CHAR('i') PORT_CHAR('I')) \
	TK(0x20, "T", T, PORT_CHAR('t') PORT_CHAR('T')) \
	TK(0x40, "8 ( ü", 8, PORT_CHAR('8') PORT_CHAR('(')) \
	TK(0x80, "5 %", 5, PORT_CHAR('5') PORT_CHAR('%'))

#define TO770A_ROW7 \
	TK(0x01, "N", N, PORT_CHAR('n') PORT_CHAR('N')) \
	TK(0x02, "Delete", DEL) \
	TK(0x04, "J Œ", J, PORT_CHAR('j') PORT_CHAR('J')) \
	TK(0x08, "H ¨", H, PORT_CHAR('h') PORT_CHAR('H')) \
	TK(0x10, "U", U, PORT_CHAR('u') PORT_CHAR('U')) \
	TK(0x20, "Y", Y, PORT_CHAR('y') PORT_CHAR('Y')) \
	TK(0x40, "7 ' ö ´", 7, PORT_CHAR('7') PORT_CHAR('\'')) \
	TK(0x80, "6 & ä", 6, PORT_CHAR('6') PORT_CHAR('&'))

#define MO5E_ROW1 \
	TK(0x01, "Z", Z, PORT_CHAR('z') PORT_CHAR('Z')) \
	TK(0x02, "↑", UP) \
	TK(0x04, "C ¨ ç", C, PORT_CHAR('c') PORT_CHAR('C')) \
	TK(0x08, "Clear", BACKSPACE) \
	TK(0x10, "Enter", ENTER, PORT_CHAR(13)) \
	TK(0x20, "Control", LCONTROL) \
	TK(0x40, "Accent", END) \
	TK(0x80, "Stop", TAB)

#define MO5E_ROW2 \
	TK(0x01, "X", X, PORT_CHAR('x') PORT_CHAR('X')) \
	TK(0x02, "←", LEFT) \
	TK(0x04, "V", V, PORT_CHAR('v') PORT_CHAR('V')) \
	TK(0x08, "A", A, PORT_CHAR('a') PORT_CHAR('A')) \
	TK(0x10, "* :", ASTERISK, PORT_CHAR('*') PORT_CHAR(':')) \
	TK(0x20, "Q", Q, PORT_CHAR('q') PORT_CHAR('Q')) \
	TK(0x40, "+ ;", PLUS_PAD, PORT_CHAR('+') PORT_CHAR(';')) \
	TK(0x80, "1 !", 1, PORT_CHAR('1') PORT_CHAR('!'))

#define MO5E_ROW3 \
	TK(0x01, "Space Caps-Lock", SPACE, PORT_CHAR(' ')) \
	TK(0x02, "↓", DOWN) \
	TK(0x04, "B", B, PORT_CHAR('b') PORT_CHAR('B')) \
	TK(0x08, "S", S, PORT_CHAR('s') PORT_CHAR('S')) \
	TK(0x10, "/ ?", SLASH, PORT_CHAR('/') PORT_CHAR('?')) \
	TK(0x20, "W", W, PORT_CHAR('w') PORT_CHAR('W')) \
	TK(0x40, "- =", MINUS, PORT_CHAR('-') PORT_CHAR('=')) \
	TK(0x80, "2 \" ¨", 2, PORT_CHAR('2') PORT_CHAR('"'))

#define MO5E_ROW4 \
	TK(0x01, ". >", STOP, PORT_CHAR('.') PORT_CHAR('>')) \
	TK(0x02, "→", RIGHT) \
	TK(0x04, "@ ↑", OPENBRACE, PORT_CHAR('@')) \
	TK(0x08, "D", D, PORT_CHAR('d') PORT_CHAR('D')) \
	TK(0x10, "P", P, PORT_CHAR('p') PORT_CHAR('P')) \
	TK(0x20, "E", E, PORT_CHAR('e') PORT_CHAR('E')) \
	TK(0x40, "0 £ ° `", 0, PORT_CHAR('0')) \
	TK(0x80, "3 #", 3, PORT_CHAR('3') PORT_CHAR('#'))

#define MO5E_ROW5 \
	TK(0x01, ", <", COMMA, PORT_CHAR(',') PORT_CHAR('<')) \
	TK(0x02, "Home", HOME) \
	TK(0x04, "L", L, PORT_CHAR('l') PORT_CHAR('L')) \
	TK(0x08, "F", F, PORT_CHAR('f') PORT_CHAR('F')) \
	TK(0x10, "O", O, PORT_CHAR('o') PORT_CHAR('O')) \
	TK(0x20, "R", R, PORT_CHAR('r') PORT_CHAR('R')) \
	TK(0x40, "9 ) ñ", 9, PORT_CHAR('9') PORT_CHAR(')')) \
	TK(0x80, "4 $", 4, PORT_CHAR('4') PORT_CHAR('$'))

#define MO5E_ROW6 \
	TK(0x01, "M", M, PORT_CHAR('m') PORT_CHAR('M')) \
	TK(0x02, "Insert", INSERT) \
	TK(0x04, "K", K, PORT_CHAR('k') PORT_CHAR('K')) \
	TK(0x08, "G", G, PORT_CHAR('g') PORT_CHAR('G')) \
	TK(0x10, "I", I, PORT_CHAR('i') PORT_CHAR('I')) \
	TK(0x20, "T", T, PORT_CHAR('t') PORT_CHAR('T')) \
	TK(0x40, "8 ( ü", 8, PORT_CHAR('8') PORT_CHAR('(')) \
	TK(0x80, "5 %", 5, PORT_CHAR('5') PORT_CHAR('%'))

#define MO5E_ROW7 \
	TK(0x01, "N", N, PORT_CHAR('n') PORT_CHAR('N')) \
	TK(0x02, "Delete", DEL) \
	TK(0x04, "J Œ", J, PORT_CHAR('j') PORT_CHAR('J')) \
	TK(0x08, "H ¨", H, PORT_CHAR('h') PORT_CHAR('H')) \
	TK(0x10, "U", U, PORT_CHAR('u') PORT_CHAR('U')) \
	TK(0x20, "Y", Y, PORT_CHAR('y') PORT_CHAR('Y')) \
	TK(0x40, "7 ' ö ´", 7, PORT_CHAR('7') PORT_CHAR('\'')) \
	TK(0x80, "6 & ä", 6, PORT_CHAR('6') PORT_CHAR('&'))


#define TK_SHIFT TK(0x01, "Shift", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1))
// Row 0 holds one key (two on the MO5); its other lines read released.
#define TO7_ROW0 TK_SHIFT PORT_BIT(0xfe, 0xfe, UNUSED)

// clang-format off
INPUT_PORTS_START(thom_lightpen)
	PORT_START("lightpen_x")
	PORT_BIT(0xffff, 216, LIGHTGUN_X) PORT_NAME("Lightpen X") PORT_MINMAX(0, 432) PORT_SENSITIVITY(50) PORT_CROSSHAIR(X, 1.0, 0.0, 0)
	PORT_START("lightpen_y")
	PORT_BIT(0xffff, 147, LIGHTGUN_Y) PORT_NAME("Lightpen Y") PORT_MINMAX(0, 294) PORT_SENSITIVITY(50) PORT_CROSSHAIR(Y, 1.0, 0.0, 0)
	PORT_START("lightpen_button")
	PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME("Lightpen Button") PORT_CODE(INPUT_CODE(DEVICE_CLASS_MOUSE, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_NONE, ITEM_ID_BUTTON1))
INPUT_PORTS_END

INPUT_PORTS_START(thom_game_port)
	PORT_START("game_port_directions")
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_NAME("P1 ↑") PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_NAME("P1 ↓") PORT_PLAYER(1)
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_NAME("P1 ←") PORT_PLAYER(1)
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_NAME("P1 →") PORT_PLAYER(1)
	PORT_BIT(0x10, 0x10, JOYSTICK_UP) PORT_NAME("P2 ↑") PORT_PLAYER(2)
	PORT_BIT(0x20, 0x20, JOYSTICK_DOWN) PORT_NAME("P2 ↓") PORT_PLAYER(2)
	PORT_BIT(0x40, 0x40, JOYSTICK_LEFT) PORT_NAME("P2 ←") PORT_PLAYER(2)
	PORT_BIT(0x80, 0x80, JOYSTICK_RIGHT) PORT_NAME("P2 →") PORT_PLAYER(2)
	PORT_START("game_port_buttons")
	PORT_BIT(0x40, 0x40, BUTTON1) PORT_NAME("P1 Action A") PORT_PLAYER(1)
	PORT_BIT(0x80, 0x80, BUTTON1) PORT_NAME("P2 Action A") PORT_PLAYER(2)
	PORT_BIT(0x04, 0x04, BUTTON2) PORT_NAME("P1 Action B") PORT_PLAYER(1)
	PORT_BIT(0x08, 0x08, BUTTON2) PORT_NAME("P2 Action B") PORT_PLAYER(2)
	PORT_START("mouse_x")
	PORT_BIT(0xffff, 0x00, MOUSE_X) PORT_NAME("Mouse X") PORT_SENSITIVITY(150) PORT_PLAYER(1)
	PORT_START("mouse_y")
	PORT_BIT(0xffff, 0x00, MOUSE_Y) PORT_NAME("Mouse Y") PORT_SENSITIVITY(150) PORT_PLAYER(1)
	PORT_START("mouse_button")
	PORT_BIT(0x01, 0x01, BUTTON1) PORT_NAME("Left Mouse Button") PORT_CODE(INPUT_CODE(DEVICE_CLASS_MOUSE, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_NONE, ITEM_ID_BUTTON1))
	PORT_BIT(0x02, 0x02, BUTTON2) PORT_NAME("Right Mouse Button") PORT_CODE(INPUT_CODE(DEVICE_CLASS_MOUSE, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_NONE, ITEM_ID_BUTTON2))
INPUT_PORTS_END

INPUT_PORTS_START(thom_vconfig)
	PORT_START("vconfig")
	PORT_CONFNAME(0x03, 0x00, "Border")
	PORT_CONFSETTING(0x00, "Normal (56x47)")
	PORT_CONFSETTING(0x01, "Small (16x16)")
	PORT_CONFSETTING(0x02, "None")
	PORT_CONFNAME(0x0c, 0x08, "Resolution")
	PORT_CONFSETTING(0x00, "Low")
	PORT_CONFSETTING(0x04, "High")
	PORT_CONFSETTING(0x08, "Auto")
INPUT_PORTS_END

INPUT_PORTS_START(thom_mconfig)
	PORT_START("mconfig")
	PORT_CONFNAME(0x01, 0x01, "E7FE-F port")
	PORT_CONFSETTING(0x00, "Modem (unemulated)")
	PORT_CONFSETTING(0x01, "Speech")
INPUT_PORTS_END

INPUT_PORTS_START(thom_config_no_modem)
	PORT_START("config")
	PORT_CONFNAME(0x01, 0x00, "Game Port")
	PORT_CONFSETTING(0x00, "Joystick")
	PORT_CONFSETTING(0x01, "Mouse")

	PORT_START("fconfig")
	PORT_CONFNAME(0x07, 0x03, "Floppy (reset)")
	PORT_CONFSETTING(0x00, "None")
	PORT_CONFSETTING(0x01, "CD 90-015 (5\"1/4 SD)")
	PORT_CONFSETTING(0x02, "CD 90-640 (5\"1/4 DD)")
	PORT_CONFSETTING(0x03, "CD 90-351 (3\"1/2)")
	PORT_CONFSETTING(0x04, "CQ 90-028 (2\"8 QDD)")
	PORT_CONFSETTING(0x05, "Network")
	THOM_NETWORK_ID

	PORT_INCLUDE(thom_vconfig)
INPUT_PORTS_END

INPUT_PORTS_START(thom_config)
	PORT_INCLUDE(thom_config_no_modem)
	PORT_INCLUDE(thom_mconfig)
INPUT_PORTS_END

#define THOM_KEYBOARD(prefix, row0) \
	PORT_START("keyboard_0") row0 \
	PORT_START("keyboard_1") prefix##_ROW1 \
	PORT_START("keyboard_2") prefix##_ROW2 \
	PORT_START("keyboard_3") prefix##_ROW3 \
	PORT_START("keyboard_4") prefix##_ROW4 \
	PORT_START("keyboard_5") prefix##_ROW5 \
	PORT_START("keyboard_6") prefix##_ROW6 \
	PORT_START("keyboard_7") prefix##_ROW7 \
	PORT_START("keyboard_8") \
	PORT_START("keyboard_9")

#define MO5_ROW0 TK_SHIFT TK(0x02, "BASIC", RCONTROL) PORT_BIT(0xfc, 0xfc, UNUSED)

INPUT_PORTS_START(to7)
	PORT_INCLUDE(thom_lightpen)
	PORT_INCLUDE(thom_game_port)
	THOM_KEYBOARD(TO7, TO7_ROW0)
	PORT_INCLUDE(thom_config)
INPUT_PORTS_END

INPUT_PORTS_START(t9000)
	PORT_INCLUDE(to7)
INPUT_PORTS_END

INPUT_PORTS_START(to770)
	PORT_INCLUDE(thom_lightpen)
	PORT_INCLUDE(thom_game_port)
	THOM_KEYBOARD(TO770, TO7_ROW0)
	PORT_INCLUDE(thom_config)
INPUT_PORTS_END

INPUT_PORTS_START(to770a)
	PORT_INCLUDE(thom_lightpen)
	PORT_INCLUDE(thom_game_port)
	THOM_KEYBOARD(TO770A, TO7_ROW0)
	PORT_INCLUDE(thom_config)
INPUT_PORTS_END

INPUT_PORTS_START(mo5)
	PORT_INCLUDE(thom_lightpen)
	PORT_INCLUDE(thom_game_port)
	THOM_KEYBOARD(TO770, MO5_ROW0)
	PORT_INCLUDE(thom_config)
INPUT_PORTS_END

INPUT_PORTS_START(mo5e)
	PORT_INCLUDE(thom_lightpen)
	PORT_INCLUDE(thom_game_port)
	THOM_KEYBOARD(MO5E, MO5_ROW0)
	PORT_INCLUDE(thom_config)
INPUT_PORTS_END
// clang-format on

/* ----- layout ----- */

// The screen with the floppy indicator under it: output "floppy" is 0 idle,
// 1 reading, 2 writing.
static const char layout_thomson[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"floppy\" defstate=\"0\">\n"
	"\t\t<disk state=\"0\"><color red=\"0.15\" green=\"0.15\" blue=\"0.15\" /></disk>\n"
	"\t\t<disk state=\"1\"><color red=\"0\" green=\"0.9\" blue=\"0\" /></disk>\n"
	"\t\t<disk state=\"2\"><color red=\"0.9\" green=\"0\" blue=\"0\" /></disk>\n"
	"\t</element>\n"
	"\t<element name=\"floppy_label\">\n"
	"\t\t<text string=\"Floppy\"><color red=\"0.8\" green=\"0.8\" blue=\"0.8\" /></text>\n"
	"\t</element>\n"
	"\t<view name=\"Screen and floppy indicator\">\n"
	"\t\t<screen index=\"0\"><bounds x=\"0\" y=\"0\" width=\"400\" height=\"300\" /></screen>\n"
	"\t\t<bezel element=\"floppy_label\"><bounds x=\"0\" y=\"304\" width=\"40\" height=\"12\" /></bezel>\n"
	"\t\t<bezel name=\"floppy\" element=\"floppy\"><bounds x=\"44\" y=\"305\" width=\"10\" height=\"10\" /></bezel>\n"
	"\t</view>\n"
	"\t<view name=\"Screen\">\n"
	"\t\t<screen index=\"0\"><bounds x=\"0\" y=\"0\" width=\"400\" height=\"300\" /></screen>\n"
	"\t</view>\n"
	"</voxalayout>\n";

/* ----- machine configurations ----- */

MCONFIG_START(to7_machine_config)
	MCONFIG_MACHINE_START(to7_machine_start)
	MCONFIG_MACHINE_RESET(to7_machine_reset)

	MCONFIG_CPU_ADD("maincpu", m6809_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, to7_map)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(19968000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(864, 294)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 863, 0, 293)
	MCONFIG_PALETTE_LENGTH(4097)
	MCONFIG_PALETTE_INIT(thom_palette_init)
	MCONFIG_VIDEO_START(thom_video_start)
	MCONFIG_VIDEO_UPDATE(thom_video_update)
	MCONFIG_VIDEO_EOF(thom_video_eof)
	MCONFIG_DEFAULT_LAYOUT(layout_thomson)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("buzzer", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
	MCONFIG_SOUND_ADD("speech", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CENTRONICS_ADD_CONFIG("centronics", to7_centronics)
	MCONFIG_CASSETTE_ADD("cassette", to7_cassette_config)

	MCONFIG_DEVICE_ADD("mc6846", MC6846, 1000000)
	MCONFIG_DEVICE_CONFIG(to7_timer)

	MCONFIG_DEVICE_ADD("mea8000", MEA8000, 0)
	MCONFIG_DEVICE_CONFIG(to7_speech)

	MCONFIG_DEVICE_ADD("mc6843", MC6843, 0)
	MCONFIG_WD17XX_ADD("wd2793", WD2793, default_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", thom_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", thom_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", thom_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", thom_floppy_config)

	MCONFIG_DEVICE_ADD("pia_0", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(to7_pia_sys)
	MCONFIG_DEVICE_ADD("pia_2", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(to7_pia_io)
	MCONFIG_DEVICE_ADD("pia_1", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(to7_pia_game)
	MCONFIG_DEVICE_ADD("pia_3", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(pia_unwired)

	MCONFIG_ACIA6551_ADD("acia")
	MCONFIG_DEVICE_ADD("acia6850", ACIA6850, 0)
	MCONFIG_DEVICE_CONFIG(to7_modem_acia)
	MCONFIG_DEVICE_ADD("mc6854", MC6854, 0)
	MCONFIG_DEVICE_CONFIG(to7_network)
	MCONFIG_DEVICE_ADD("cc90232", cc90232_get_info, 0)
	MCONFIG_DEVICE_ADD("rf57932", rf57932_get_info, 0)
	MCONFIG_DEVICE_ADD("modem", thom_modem_get_info, 0)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("m7,rom")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(to7_cartridge_load)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("40K")
	MCONFIG_RAM_EXTRA_OPTIONS("24K,48K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(to770_machine_config)
	MCONFIG_INCLUDE(to7_machine_config)
	MCONFIG_MACHINE_START(to770_machine_start)
	MCONFIG_MACHINE_RESET(to770_machine_reset)

	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, to770_map)

	MCONFIG_DEVICE_MODIFY("pia_0")
	MCONFIG_DEVICE_CONFIG(to770_pia_sys)

	MCONFIG_DEVICE_MODIFY("mc6846")
	MCONFIG_DEVICE_CONFIG(to770_timer)

	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
	MCONFIG_RAM_EXTRA_OPTIONS("64K")
MCONFIG_END

MCONFIG_START(mo5_machine_config)
	MCONFIG_INCLUDE(to7_machine_config)
	MCONFIG_MACHINE_START(mo5_machine_start)
	MCONFIG_MACHINE_RESET(mo5_machine_reset)

	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mo5_map)

	MCONFIG_DEVICE_MODIFY("cassette")
	MCONFIG_DEVICE_CONFIG(mo5_cassette_config)

	MCONFIG_DEVICE_REMOVE("mc6846")

	MCONFIG_DEVICE_MODIFY("pia_0")
	MCONFIG_DEVICE_CONFIG(mo5_pia_sys)

	MCONFIG_DEVICE_MODIFY("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("m5,rom")
	MCONFIG_CARTSLOT_LOAD(mo5_cartridge_load)

	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("112K")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(to7)
	ROM_REGION(0x24800, "maincpu", 0)
	ROM_LOAD("to7.rom", 0xe800, 0x1800, "")
	ROM_FILL(0x10000, 0x10000, 0x39)
	ROM_FILL(0x20000, 0x800, 0x39)
	ROM_LOAD("cd90-015.rom", 0x20800, 0x7c0, "")
	ROM_LOAD("cd90-640.rom", 0x21000, 0x7c0, "")
	ROM_LOAD("cd-351-0.rom", 0x21800, 0x7c0, "")
	ROM_LOAD("cd-351-1.rom", 0x22000, 0x7c0, "")
	ROM_LOAD("cd-351-2.rom", 0x22800, 0x7c0, "")
	ROM_LOAD("cd-351-3.rom", 0x23000, 0x7c0, "")
	ROM_LOAD("cq90-028.rom", 0x23800, 0x7c0, "")
	ROM_LOAD("nano7.rom", 0x24000, 0x7c0, "")
ROM_END

ROM_START(t9000)
	ROM_REGION(0x24800, "maincpu", 0)
	ROM_LOAD("t9000.rom", 0xe800, 0x1800, "")
	ROM_FILL(0x10000, 0x10000, 0x39)
	ROM_FILL(0x20000, 0x800, 0x39)
	ROM_LOAD("cd90-015.rom", 0x20800, 0x7c0, "")
	ROM_LOAD("cd90-640.rom", 0x21000, 0x7c0, "")
	ROM_LOAD("cd-351-0.rom", 0x21800, 0x7c0, "")
	ROM_LOAD("cd-351-1.rom", 0x22000, 0x7c0, "")
	ROM_LOAD("cd-351-2.rom", 0x22800, 0x7c0, "")
	ROM_LOAD("cd-351-3.rom", 0x23000, 0x7c0, "")
	ROM_LOAD("cq90-028.rom", 0x23800, 0x7c0, "")
	ROM_LOAD("nano7.rom", 0x24000, 0x7c0, "")
ROM_END

ROM_START(to770)
	ROM_REGION(0x24800, "maincpu", 0)
	ROM_LOAD("to770.rom", 0xe800, 0x1800, "")
	ROM_FILL(0x10000, 0x10000, 0x39)
	ROM_FILL(0x20000, 0x800, 0x39)
	ROM_LOAD("cd90-015.rom", 0x20800, 0x7c0, "")
	ROM_LOAD("cd90-640.rom", 0x21000, 0x7c0, "")
	ROM_LOAD("cd-351-0.rom", 0x21800, 0x7c0, "")
	ROM_LOAD("cd-351-1.rom", 0x22000, 0x7c0, "")
	ROM_LOAD("cd-351-2.rom", 0x22800, 0x7c0, "")
	ROM_LOAD("cd-351-3.rom", 0x23000, 0x7c0, "")
	ROM_LOAD("cq90-028.rom", 0x23800, 0x7c0, "")
	ROM_LOAD("nano7.rom", 0x24000, 0x7c0, "")
ROM_END

ROM_START(to770a)
	ROM_REGION(0x24800, "maincpu", 0)
	ROM_LOAD("to770a.rom", 0xe800, 0x1800, "")
	ROM_FILL(0x10000, 0x10000, 0x39)
	ROM_FILL(0x20000, 0x800, 0x39)
	ROM_LOAD("cd90-015.rom", 0x20800, 0x7c0, "")
	ROM_LOAD("cd90-640.rom", 0x21000, 0x7c0, "")
	ROM_LOAD("cd-351-0.rom", 0x21800, 0x7c0, "")
	ROM_LOAD("cd-351-1.rom", 0x22000, 0x7c0, "")
	ROM_LOAD("cd-351-2.rom", 0x22800, 0x7c0, "")
	ROM_LOAD("cd-351-3.rom", 0x23000, 0x7c0, "")
	ROM_LOAD("cq90-028.rom", 0x23800, 0x7c0, "")
	ROM_LOAD("nano7.rom", 0x24000, 0x7c0, "")
ROM_END

ROM_START(mo5)
	ROM_REGION(0x24800, "maincpu", 0)
	ROM_LOAD("mo5.rom", 0xf000, 0x1000, "")
	ROM_LOAD("basic5.rom", 0x11000, 0x3000, "")
	ROM_FILL(0x20000, 0x800, 0x39)
	ROM_LOAD("cd90-015.rom", 0x20800, 0x7c0, "")
	ROM_LOAD("cd90-640.rom", 0x21000, 0x7c0, "")
	ROM_LOAD("cd-351-0.rom", 0x21800, 0x7c0, "")
	ROM_LOAD("cd-351-1.rom", 0x22000, 0x7c0, "")
	ROM_LOAD("cd-351-2.rom", 0x22800, 0x7c0, "")
	ROM_LOAD("cd-351-3.rom", 0x23000, 0x7c0, "")
	ROM_LOAD("cq90-028.rom", 0x23800, 0x7c0, "")
	ROM_LOAD("nano5.rom", 0x24000, 0x7c0, "")
ROM_END

ROM_START(mo5e)
	ROM_REGION(0x24800, "maincpu", 0)
	ROM_LOAD("mo5e.rom", 0xf000, 0x1000, "")
	ROM_LOAD("basic5e.rom", 0x11000, 0x3000, "")
	ROM_FILL(0x20000, 0x800, 0x39)
	ROM_LOAD("cd90-015.rom", 0x20800, 0x7c0, "")
	ROM_LOAD("cd90-640.rom", 0x21000, 0x7c0, "")
	ROM_LOAD("cd-351-0.rom", 0x21800, 0x7c0, "")
	ROM_LOAD("cd-351-1.rom", 0x22000, 0x7c0, "")
	ROM_LOAD("cd-351-2.rom", 0x22800, 0x7c0, "")
	ROM_LOAD("cd-351-3.rom", 0x23000, 0x7c0, "")
	ROM_LOAD("cq90-028.rom", 0x23800, 0x7c0, "")
	ROM_LOAD("nano5.rom", 0x24000, 0x7c0, "")
ROM_END

/* ----- system records ----- */

#define THOM_DRIVER(name, parent, desc, year, config, ports) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/thomson", parent, #name, desc, year, "Thomson", \
	                                    config, INPUT_PORTS_NAME(ports), nullptr, ROM_NAME(name), nullptr, 0 };

THOM_DRIVER(to7, "0", "TO7", "1982", to7_machine_config, to7)
THOM_DRIVER(t9000, "to7", "T9000", "1980", to7_machine_config, t9000)
THOM_DRIVER(to770, "0", "TO7/70", "1984", to770_machine_config, to770)
THOM_DRIVER(to770a, "to770", "TO7/70 (Arabic)", "1984", to770_machine_config, to770a)
THOM_DRIVER(mo5, "0", "MO5", "1984", mo5_machine_config, mo5)
THOM_DRIVER(mo5e, "mo5", "MO5E", "1986", mo5_machine_config, mo5e)
