// apf.cpp - the APF M-1000 console and the Imagination Machine: a 6800, an
// MC6847 showing RAM 0200-03FF, and 6821 PIAs for the keypads, the video
// mode lines, the speaker and (Imagination Machine) the keyboard and the
// cassette; the Imagination Machine adds BASIC, RAM and a WD179x whose
// data bus is inverted.
//
//   0000-03FF (mirror 1C00)  RAM          4000-47FF (mirror 1800)  ROM
//   2000-3FFF  PIA 0                      6000-63FF  PIA 1  6400-64FF  serial
//   6500-6503  WD179x  6600  drive select 6800-77FF  BASIC  8000-9FFF BASIC / cartridge
//   A000-DFFF  RAM                        E000-E7FF (mirror 1800)  ROM
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/apf_apt.h"
#include "drux/formats/flopimg.h"
#include "drux/machine/wd17xx.h"
#include "drux/video/m6847.h"
#include "emu/cpu/m6800/m6800.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/pia6821.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/video.h"

namespace {

// The state that ties the chips together. PIA 0's port B and CA2 outputs are stored here and
// consulted later, when the keypads are read or the MC6847 fetches a byte; PIA 1 leaves the chosen
// keyboard column in the same way. The interrupt sources meet in one set of bits, and the two
// device pointers are filled in by apf_start, which has to run before the handlers that use them.
struct apf_state
{
	DRIVER_STATE_ALLOC(apf_state)

	uint8_t key_latch;
	// The last byte written to PIA 0's port B. Its low four bits enable the keypad rows when low;
	// bits 7 and 6 have already gone to the video mode lines.
	uint8_t pad_select;
	uint8_t ca2_level;
	uint8_t *display_ram;
	// One bit per source still asking for an interrupt: 0 and 1 for PIA 0's A and B, 2 and 3 for
	// PIA 1's, 4 for the field sync.
	uint8_t irq_bits;
	running_device *mc6847, *fdc;
};

apf_state *state_of(running_machine *machine) { return static_cast<apf_state *>(machine->driver_data); }
apf_state *state_of(running_device *device) { return state_of(device->machine); }

// Joins the five sources onto the 6800's single IRQ line. With PIA 0 and the field sync both
// active the bits are 0x11; when the field sync drops, 0x01 remains and the line stays requested.
// Driving the line from one source directly would cancel the others.
void set_irq(running_machine *machine, int bit, int level)
{
	apf_state *s = state_of(machine);
	if (level)
		s->irq_bits |= uint8_t(1 << bit);
	else
		s->irq_bits &= uint8_t(~(1 << bit));
	cpu_queue_input_line(machine->firstcpu, M6800_IRQ_LINE, s->irq_bits ? HOLD_LINE : CLEAR_LINE);
}

void pia0_irq_a(running_device *device, int level) { set_irq(device->machine, 0, level); }
void pia0_irq_b(running_device *device, int level) { set_irq(device->machine, 1, level); }
void pia1_irq_a(running_device *device, int level) { set_irq(device->machine, 2, level); }
void pia1_irq_b(running_device *device, int level) { set_irq(device->machine, 3, level); }
// The MC6847's field sync output reaches the CPU as an interrupt source of its own, without
// passing through a PIA.
void field_sync(running_device *device, int level) { set_irq(device->machine, 4, level); }

/* ----- PIA 0: keypads, video mode lines, speaker ----- */

uint8_t apf_pad_r(running_device *device, uint32_t)
{
	// Keys and row selects are both active low. A select of 0xfe enables "joy0" alone, and its
	// first key held down then reads as 0xfe. Rows enabled together are ANDed, so a key in any of
	// them pulls its bit down; with no row enabled the result is 0xff.
	running_machine *machine = device->machine;
	const uint8_t select = state_of(machine)->pad_select;
	uint8_t data = 0xff;
	if (!(select & 0x08))
		data &= uint8_t(input_port_read(machine, "joy3"));
	if (!(select & 0x04))
		data &= uint8_t(input_port_read(machine, "joy2"));
	if (!(select & 0x02))
		data &= uint8_t(input_port_read(machine, "joy1"));
	if (!(select & 0x01))
		data &= uint8_t(input_port_read(machine, "joy0"));
	return data;
}

// PIA 0's port B serves as an output here, so its input side reads as all ones.
uint8_t all_ones(running_device *, uint32_t) { return 0xff; }
// The constant levels for inputs nothing drives: low for the control inputs of both PIAs, high for
// two entries of the MC6847 interface.
int line_low(running_device *) { return 0; }
int line_high(running_device *) { return 1; }

// One write serves both the picture and the keypads. 0x80, for example, sets mode bit 6, clears
// mode bit 2 and enables all four keypad rows, because its low bits are 0.
void apf_pad_select_w(running_device *device, uint32_t, uint8_t data)
{
	apf_state *s = state_of(device);
	m6847_set_mode_bit6(s->mc6847, (data >> 7) & 1);
	m6847_set_mode_bit2(s->mc6847, (data >> 6) & 1);
	s->pad_select = data;
}

// Nothing is redrawn here. The level takes effect as apf_display_r fetches the bytes that follow,
// where it decides whether data bit 6 may set CSS.
void apf_ca2_w(running_device *device, int level) { state_of(device)->ca2_level = uint8_t(level); }

// Driven by PIA 0's CB2 output: a program makes sound by toggling that line, and each change sets
// the speaker to level 0 or 1.
void apf_speaker_w(running_device *device, int level)
{
	if (running_device *speaker = machine_find_device(device->machine, "speaker"))
		speaker_level_w(speaker, level ? 1 : 0);
}

// The keypads are scanned by writing the row select to port B and then reading port A. Port A has
// no output handler.
const pia6821_interface apf_pia0_interface = {
	DEVCB_HANDLER(apf_pad_r), DEVCB_HANDLER(all_ones), DEVCB_LINE(line_low), DEVCB_LINE(line_low),
	DEVCB_LINE(line_low), DEVCB_LINE(line_low), DEVCB_NULL, DEVCB_HANDLER(apf_pad_select_w),
	DEVCB_LINE(apf_ca2_w), DEVCB_LINE(apf_speaker_w), DEVCB_LINE(pia0_irq_a), DEVCB_LINE(pia0_irq_b)
};

/* ----- PIA 1: keyboard and cassette ----- */

uint8_t apf_key_latch_r(running_device *device, uint32_t) { return state_of(device)->key_latch; }

// The tape signal appears on bit 7, the other bits reading 0. It counts as high only above 0.0038,
// so silence reads as 0, as does a machine with no cassette device.
uint8_t apf_cassette_r(running_device *device, uint32_t)
{
	running_device *cassette = machine_find_device(device->machine, "cassette");
	return cassette != nullptr && cassette_input(cassette) > 0.0038 ? 0x80 : 0x00;
}

// One port B write carries three things: bits 2-0 pick the keyboard column, bit 4 runs the
// cassette motor and bit 6 is the level to record.
void apf_keyboard_w(running_device *device, uint32_t, uint8_t data)
{
	static const char *const columns[8] = { "key0", "key1", "key2", "key3", "key4", "key5", "key6", "key7" };
	running_machine *machine = device->machine;
	// The column is sampled now and returned by later port A reads, so a key pressed afterwards
	// shows up only once the column is written again. Column 7 has no keys and gives 0xff.
	state_of(machine)->key_latch = uint8_t(input_port_read(machine, columns[data & 7]));
	running_device *cassette = machine_find_device(machine, "cassette");
	// This return comes after the key latch is filled, so the keyboard does not depend on a
	// cassette being present.
	if (cassette == nullptr)
		return;
	cassette_change_state(cassette, (data & 0x10) ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED,
	                      CASSETTE_MASK_MOTOR);
	// The output level reaches the tape only while the user has the recorder set to record;
	// otherwise keyboard scans, which write the same port, would feed it a signal. A set bit 6
	// gives -1.0, a clear one 1.0.
	if ((cassette_get_state(cassette) & CASSETTE_MASK_UISTATE) == CASSETTE_RECORD)
		cassette_output(cassette, (data & 0x40) ? -1.0 : 1.0);
}

// Port B works both ways: writes go to the column, motor and tape output, and reads bring the tape
// input on bit 7. Port A returns the latched column.
const pia6821_interface apf_pia1_interface = {
	DEVCB_HANDLER(apf_key_latch_r), DEVCB_HANDLER(apf_cassette_r), DEVCB_LINE(line_low), DEVCB_LINE(line_low),
	DEVCB_LINE(line_low), DEVCB_LINE(line_low), DEVCB_NULL, DEVCB_HANDLER(apf_keyboard_w),
	DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(pia1_irq_a), DEVCB_LINE(pia1_irq_b)
};

/* ----- MC6847 ----- */

uint8_t apf_display_r(running_device *device, uint32_t offset)
{
	// The mask wraps the address within 512 bytes and the offset places them in the upper half of
	// the 1 KB RAM: fetch address 0x210 reads 0x210 again, not 0x410.
	apf_state *s = state_of(device);
	const uint8_t data = s->display_ram[0x200 + (offset & 0x1ff)];
	// CSS (bit 7) with CA2 high and bit 6, INV (bit 4) bit 6, A/S (bit 5) bit 7
	const uint8_t css = s->ca2_level != 0 && (data & 0x40) ? 0x80 : 0x00;
	// The attributes come from the byte being fetched, so they are set before it is returned. With
	// CA2 high, 0xc1 gives 0xb0, all three bits; with CA2 low, 0x41 gives 0x10. The mask 0xb0
	// leaves out mode bits 6 and 2, which belong to apf_pad_select_w.
	m6847_set_mode_bits(device, 0xb0, uint8_t(css | ((data >> 2) & 0x10) | ((data >> 2) & 0x20)));
	return data;
}

// The MC6847 pulls its data through apf_display_r, and its field sync goes to the interrupt logic;
// the outputs given as null are not used.
const m6847_interface apf_mc6847_interface = { DEVCB_HANDLER(apf_display_r), DEVCB_LINE(line_high), DEVCB_LINE(line_high),
	                                           DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                           DEVCB_NULL, DEVCB_LINE(field_sync), DEVCB_NULL };

uint32_t apf_update_screen(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return uint32_t(m6847_video_update(state_of(screen)->mc6847, bitmap, cliprect));
}

/* ----- the disk glue: command, track and sector go through inverted ----- */

running_device *fdc_of(address_space *space) { return state_of(space->machine)->fdc; }

// The chip's value is complemented on its way to the CPU: a status of 0x80 is read as 0x7f.
uint8_t apf_wd179x_status_r(address_space *space, offs_t) { return uint8_t(~wd17xx_status_r(fdc_of(space), 0)); }
// Track and sector are complemented in both directions, so the CPU reads back what it wrote:
// writing 0xfa puts track 5 in the chip, and reading 5 returns 0xfa.
uint8_t apf_wd179x_track_r(address_space *space, offs_t) { return uint8_t(~wd17xx_track_r(fdc_of(space), 0)); }
uint8_t apf_wd179x_sector_r(address_space *space, offs_t) { return uint8_t(~wd17xx_sector_r(fdc_of(space), 0)); }
// The data register reads through as the disk images store it, so it is
// written through the same way: a sector written reads back as written.
uint8_t apf_wd179x_data_r(address_space *space, offs_t) { return wd17xx_data_r(fdc_of(space), 0); }
// Programs write the complement of the command they want: 0xff reaches the controller as command
// 0x00.
void apf_wd179x_command_w(address_space *space, offs_t, uint8_t data) { wd17xx_command_w(fdc_of(space), 0, uint8_t(~data)); }
void apf_wd179x_track_w(address_space *space, offs_t, uint8_t data) { wd17xx_track_w(fdc_of(space), 0, uint8_t(~data)); }
void apf_wd179x_sector_w(address_space *space, offs_t, uint8_t data) { wd17xx_sector_w(fdc_of(space), 0, uint8_t(~data)); }
void apf_wd179x_data_w(address_space *space, offs_t, uint8_t data) { wd17xx_data_w(fdc_of(space), 0, data); }

// Only bit 3 has an effect: 0x08 selects drive 1 and 0x00 drive 0, matching the two floppy
// devices. The other bits appear in the log alone.
void apf_dischw_w(address_space *space, offs_t offset, uint8_t data)
{
	wd17xx_set_drive(fdc_of(space), uint8_t((data >> 3) & 1));
	logerror("disc w %04x %04x\n", unsigned(offset), unsigned(data));
}

// No serial device is emulated: reads return 0 and writes are dropped, with each access logged to
// show that a program uses the range.
uint8_t serial_r(address_space *, offs_t offset)
{
	logerror("serial r %04x\n", unsigned(offset));
	return 0;
}

void serial_w(address_space *, offs_t offset, uint8_t data)
{
	logerror("serial w %04x %04x\n", unsigned(offset), unsigned(data));
}

// Looks the devices up once, as the display and disk handlers run often. Those handlers use the
// pointers without a null test, so each machine configuration must keep "mc6847" and "wd179x". The
// speaker and cassette are looked up at each use and may be absent.
void apf_start(running_machine *machine)
{
	apf_state *s = state_of(machine);
	s->irq_bits = 0;
	s->mc6847 = machine_find_device(machine, "mc6847");
	s->fdc = machine_find_device(machine, "wd179x");
}

// The recorder starts stopped, so the output bit written by keyboard scans goes nowhere until the
// user starts recording.
const cassette_config apf_cassette_config = { apf_cassette_formats, nullptr,
	                                          cassette_state(CASSETTE_STOPPED) };

// Both drives share this record: 5.25 inch, double sided, double density, 40 tracks, with no
// control lines connected.
const floppy_config apf_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                      FLOPPY_STANDARD_5_25_DSDD40, floppy_options_default, 0 };

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(apfimag_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_MIRROR(0x1c00) AM_RAM AM_BASE_MEMBER(apf_state, display_ram)
	AM_RANGE(0x2000, 0x3fff) AM_DEVREADWRITE("pia_0", pia6821_r, pia6821_w)
	AM_RANGE(0x4000, 0x47ff) AM_MIRROR(0x1800) AM_ROM AM_REGION("maincpu", 0x10000)
	AM_RANGE(0x6000, 0x63ff) AM_DEVREADWRITE("pia_1", pia6821_r, pia6821_w)
	AM_RANGE(0x6400, 0x64ff) AM_READWRITE(serial_r, serial_w)
	AM_RANGE(0x6500, 0x6500) AM_READWRITE(apf_wd179x_status_r, apf_wd179x_command_w)
	AM_RANGE(0x6501, 0x6501) AM_READWRITE(apf_wd179x_track_r, apf_wd179x_track_w)
	AM_RANGE(0x6502, 0x6502) AM_READWRITE(apf_wd179x_sector_r, apf_wd179x_sector_w)
	AM_RANGE(0x6503, 0x6503) AM_READWRITE(apf_wd179x_data_r, apf_wd179x_data_w)
	AM_RANGE(0x6600, 0x6600) AM_WRITE(apf_dischw_w)
	AM_RANGE(0x6800, 0x77ff) AM_ROM
	AM_RANGE(0x7800, 0x7fff) AM_NOP
	AM_RANGE(0x8000, 0x9fff) AM_ROM
	AM_RANGE(0xa000, 0xdfff) AM_RAM
	AM_RANGE(0xe000, 0xe7ff) AM_MIRROR(0x1800) AM_ROM AM_REGION("maincpu", 0x10000)
ADDRESS_MAP_END

static ADDRESS_MAP_START(apfm1000_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_MIRROR(0x1c00) AM_RAM AM_BASE_MEMBER(apf_state, display_ram)
	AM_RANGE(0x2000, 0x3fff) AM_DEVREADWRITE("pia_0", pia6821_r, pia6821_w)
	AM_RANGE(0x4000, 0x47ff) AM_MIRROR(0x1800) AM_ROM AM_REGION("maincpu", 0x10000)
	AM_RANGE(0x6800, 0x77ff) AM_ROM
	AM_RANGE(0x8000, 0x9fff) AM_ROM
	AM_RANGE(0xa000, 0xdfff) AM_RAM
	AM_RANGE(0xe000, 0xe7ff) AM_MIRROR(0x1800) AM_ROM AM_REGION("maincpu", 0x10000)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define APF_PAD(mask, name, item) PORT_BIT(mask, mask, KEYPAD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define APF_KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(apfm1000)
	PORT_START("joy0")
	APF_PAD(0x01, "PAD 1/RIGHT 1", 1_PAD) APF_PAD(0x02, "PAD 1/RIGHT 0", 0_PAD)
	APF_PAD(0x04, "PAD 1/RIGHT 4", 4_PAD) APF_PAD(0x08, "PAD 1/RIGHT 7", 7_PAD)
	APF_PAD(0x10, "PAD 2/LEFT 1", 1) APF_PAD(0x20, "PAD 2/LEFT 0", 0)
	APF_PAD(0x40, "PAD 2/LEFT 4", 4) APF_PAD(0x80, "PAD 2/LEFT 7", 7)
	PORT_START("joy1")
	PORT_BIT(0x01, 0x01, JOYSTICK_DOWN) PORT_NAME("PAD 1/RIGHT down") PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, JOYSTICK_RIGHT) PORT_NAME("PAD 1/RIGHT right") PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x04, 0x04, JOYSTICK_UP) PORT_NAME("PAD 1/RIGHT up") PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x08, 0x08, JOYSTICK_LEFT) PORT_NAME("PAD 1/RIGHT left") PORT_8WAY PORT_PLAYER(1)
	PORT_BIT(0x10, 0x10, JOYSTICK_DOWN) PORT_NAME("PAD 2/LEFT down") PORT_8WAY PORT_PLAYER(2)
	PORT_BIT(0x20, 0x20, JOYSTICK_RIGHT) PORT_NAME("PAD 2/LEFT right") PORT_8WAY PORT_PLAYER(2)
	PORT_BIT(0x40, 0x40, JOYSTICK_UP) PORT_NAME("PAD 2/LEFT up") PORT_8WAY PORT_PLAYER(2)
	PORT_BIT(0x80, 0x80, JOYSTICK_LEFT) PORT_NAME("PAD 2/LEFT left") PORT_8WAY PORT_PLAYER(2)
	PORT_START("joy2")
	APF_PAD(0x01, "PAD 1/RIGHT 3", 3_PAD) APF_PAD(0x02, "PAD 1/RIGHT clear", DEL_PAD)
	APF_PAD(0x04, "PAD 1/RIGHT 6", 6_PAD) APF_PAD(0x08, "PAD 1/RIGHT 9", 9_PAD)
	APF_PAD(0x10, "PAD 2/LEFT 3", 3) APF_PAD(0x20, "PAD 2/LEFT clear", BACKSPACE)
	APF_PAD(0x40, "PAD 2/LEFT 6", 6) APF_PAD(0x80, "PAD 2/LEFT 9", 9)
	PORT_START("joy3")
	APF_PAD(0x01, "PAD 1/RIGHT 2", 2_PAD) APF_PAD(0x02, "PAD 1/RIGHT enter/fire", ENTER_PAD)
	APF_PAD(0x04, "PAD 1/RIGHT 5", 5_PAD) APF_PAD(0x08, "PAD 1/RIGHT 8", 8_PAD)
	APF_PAD(0x10, "PAD 2/LEFT 2", 2) APF_PAD(0x20, "PAD 2/LEFT enter/fire", ENTER)
	APF_PAD(0x40, "PAD 2/LEFT 5", 5) APF_PAD(0x80, "PAD 2/LEFT 8", 8)
INPUT_PORTS_END

INPUT_PORTS_START(apfimag)
	PORT_INCLUDE(apfm1000)
	PORT_START("key0")
	APF_KEY(0x01, "X", X) APF_KEY(0x02, "Z", Z) APF_KEY(0x04, "Q       IF", Q) APF_KEY(0x08, "2   \"   LET", 2)
	APF_KEY(0x10, "A", A) APF_KEY(0x20, "1   !   GOSUB", 1) APF_KEY(0x40, "W       STEP", W) APF_KEY(0x80, "S", S)
	PORT_START("key1")
	APF_KEY(0x01, "C", C) APF_KEY(0x02, "V", V) APF_KEY(0x04, "R       READ", R) APF_KEY(0x08, "3   #   DATA", 3)
	APF_KEY(0x10, "F", F) APF_KEY(0x20, "4   $   INPUT", 4) APF_KEY(0x40, "E       STOP", E) APF_KEY(0x80, "D", D)
	PORT_START("key2")
	APF_KEY(0x01, "N   ^", N) APF_KEY(0x02, "B", B) APF_KEY(0x04, "T       NEXT", T) APF_KEY(0x08, "6   &   FOR", 6)
	APF_KEY(0x10, "G", G) APF_KEY(0x20, "5   %   DIM", 5) APF_KEY(0x40, "Y       PRINT", Y) APF_KEY(0x80, "H", H)
	PORT_START("key3")
	APF_KEY(0x01, "M   ]", M) APF_KEY(0x02, ",   <", COMMA) APF_KEY(0x04, "I       LIST", I)
	APF_KEY(0x08, "7   '   RETURN", 7) APF_KEY(0x10, "K   [", K) APF_KEY(0x20, "8   (   THEN", 8)
	APF_KEY(0x40, "U       END", U) APF_KEY(0x80, "J", J)
	PORT_START("key4")
	APF_KEY(0x01, "/   ?", SLASH) APF_KEY(0x02, ".   >", STOP) APF_KEY(0x04, "O   _   REM", O)
	APF_KEY(0x08, "0       GOTO", 0) APF_KEY(0x10, "L   \\", L) APF_KEY(0x20, "9   )   ON", 9)
	APF_KEY(0x40, "P   @   USING", P) APF_KEY(0x80, ";   +", COLON)
	PORT_START("key5")
	APF_KEY(0x01, "Space", SPACE) APF_KEY(0x02, ":   *", QUOTE) APF_KEY(0x04, "Return", ENTER)
	APF_KEY(0x08, "Line Feed", TAB) APF_KEY(0x20, "-   =   RESTORE", MINUS) APF_KEY(0x80, "Rubout", BACKSPACE)
	PORT_BIT(0x50, 0x50, UNUSED)
	PORT_START("key6")
	APF_KEY(0x01, "Shift", LSHIFT) APF_KEY(0x02, "Esc", ESC) APF_KEY(0x04, "Ctrl", LCONTROL)
	APF_KEY(0x08, "Rept", LALT) APF_KEY(0x10, "Break", F12) APF_KEY(0x20, "Here Is", F11)
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("key7")
	PORT_BIT(0xff, 0xff, UNUSED)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(apfimag_machine_config)
	MCONFIG_DRIVER_DATA(apf_state::alloc)

	MCONFIG_CPU_ADD("maincpu", m6800_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, apfimag_map)
	MCONFIG_MACHINE_START(apf_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(320, 243)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 1, 239)
	MCONFIG_VIDEO_UPDATE(apf_update_screen)
	MCONFIG_M6847_ADD("mc6847", apf_mc6847_interface)

	MCONFIG_DEVICE_ADD("pia_0", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(apf_pia0_interface)
	MCONFIG_DEVICE_ADD("pia_1", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(apf_pia1_interface)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CASSETTE_ADD("cassette", apf_cassette_config)
	MCONFIG_WD17XX_ADD("wd179x", WD179X, default_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", apf_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", apf_floppy_config)
MCONFIG_END

MCONFIG_START(apfm1000_machine_config)
	MCONFIG_INCLUDE(apfimag_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, apfm1000_map)
	MCONFIG_DEVICE_REMOVE("pia_1")
	MCONFIG_DEVICE_REMOVE("cassette")
	MCONFIG_DEVICE_REMOVE("floppy0")
	MCONFIG_DEVICE_REMOVE("floppy1")
	MCONFIG_CARTSLOT_ADD("cart")
MCONFIG_END

/* ----- ROM sets: no hash of these dumps is known here ----- */

ROM_START(apfimag)
	ROM_REGION(0x10800, "maincpu", 0)
	ROM_LOAD("apf_4000.rom", 0x10000, 0x0800, NO_DUMP)
	ROM_LOAD("basic_68.rom", 0x6800, 0x1000, NO_DUMP)
	ROM_LOAD("basic_80.rom", 0x8000, 0x2000, NO_DUMP)
ROM_END

ROM_START(apfm1000)
	ROM_REGION(0x10800, "maincpu", 0)
	ROM_LOAD("apf_4000.rom", 0x10000, 0x0800, NO_DUMP)
	ROM_CART_LOAD("cart", 0x8000, 0x2000, ROM_OPTIONAL)
ROM_END

/* ----- system records ----- */

extern const game_driver driver_apfimag;
// The ROM is loaded at 0x10000, above the CPU's 64 KB, so that the map can show it at both 4000
// and E000. Through the upper mirror the 6800 finds its reset vector: FFFE falls on E7FE, offset
// 0x7FE of the ROM.
const game_driver driver_apfimag = { "src/drux/drivers/apf.cpp", "0", "apfimag", "APF Imagination Machine", "1977",
	                                 "APF Electronics Inc", apfimag_machine_config, INPUT_PORTS_NAME(apfimag), nullptr,
	                                 ROM_NAME(apfimag), nullptr, 0 };
extern const game_driver driver_apfm1000;
// This machine starts from the Imagination Machine's configuration, then swaps the memory map,
// drops PIA 1, the cassette and the drives, and adds a cartridge slot. A device added there
// therefore appears here too unless it is removed. The cartridge is optional and fills the 8 KB at
// 8000, where the other machine has BASIC.
const game_driver driver_apfm1000 = { "src/drux/drivers/apf.cpp", "0", "apfm1000", "APF M-1000", "1978",
	                                  "APF Electronics Inc", apfm1000_machine_config, INPUT_PORTS_NAME(apfm1000),
	                                  nullptr, ROM_NAME(apfm1000), nullptr, GAME_NOT_WORKING };
