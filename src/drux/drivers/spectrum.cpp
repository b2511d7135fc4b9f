// spectrum.cpp - the ZX Spectrum 48K and the clones that share its hardware.
//
// A Z80 at 3.5 MHz, 16K of ROM at 0x0000 and 16K or 48K of RAM from 0x4000,
// the first 6,912 bytes of it the screen. The ULA answers every even port:
// keyboard and EAR on reads, border, MIC and speaker on writes. Border
// changes are not drawn when they happen but logged with their time and
// replayed over the border once per frame (video/spectrum.cpp).
#include "drux/drivers/spectrum.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/snapquik.h"
#include "drux/eventlst.h"
#include "drux/formats/spec_snqk.h"
#include "drux/formats/tzx_cas.h"
#include "drux/video/spectrum.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/input.h"
#include "emu/memdirect.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/sound/wave.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstddef>

/* ----- the ULA's ports ----- */

static running_device *cassette_device(running_machine *machine)
{
	// The tag is looked up on each call, so it has to match the MCONFIG_CASSETTE_ADD entry in the
	// machine configuration below and the tag passed to the wave sound device.
	return machine_find_device(machine, "cassette");
}

// Starts with all ones and ANDs in each selected half-row, so a pressed key, which reads 0, shows
// through whichever row it is in. Bits 5-7 are settled only after the rows are merged. Example:
// address 0xFEFE with CAPS SHIFT held and no tape signal leaves 0x1E in bits 0-4, becomes 0xFE
// after the OR, and 0xBE if the Issue 3 setting then flips bit 6.
uint8_t spectrum_port_fe_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	// The upper address byte is the row select, so callers must pass the full 16-bit port address.
	// For 0x7FFE it is 0x7F: only bit 7 is clear and only LINE7 is read. For 0x00FE all eight bits
	// are clear and all rows are merged, which lets a program test for any key with one read.
	const int lines = int(offset >> 8);
	int data = 0xff;

	// Only the Spectrum+ port set defines PLUS0 to PLUS4. On a machine with the plain 48K set the
	// default 0xFF masks down to 0x1F, which means no extra key is down, so the rest of the
	// handler needs no test for the keyboard type.
	const int cs_extra1 = input_port_read_by_tag_or_default(machine, "PLUS0", 0xff) & 0x1f;
	const int cs_extra2 = input_port_read_by_tag_or_default(machine, "PLUS1", 0xff) & 0x1f;
	const int cs_extra3 = input_port_read_by_tag_or_default(machine, "PLUS2", 0xff) & 0x1f;
	// These two groups pair with SYMBOL SHIFT, the three above with CAPS SHIFT. They are kept
	// apart because each shift sits in a different row: LINE0 bit 0 and LINE7 bit 1.
	const int ss_extra1 = input_port_read_by_tag_or_default(machine, "PLUS3", 0xff) & 0x1f;
	const int ss_extra2 = input_port_read_by_tag_or_default(machine, "PLUS4", 0xff) & 0x1f;

	// an extra key of the Spectrum+ keyboard is its key plus a shift
	if ((lines & 0x01) == 0)
	{
		data &= int(input_port_read(machine, "LINE0"));
		// Any key from the CAPS SHIFT groups also pulls bit 0 of this row low. A program that
		// scans row by row therefore finds the shift here and the key itself in LINE3, LINE4 or
		// LINE7.
		if (cs_extra1 != 0x1f || cs_extra2 != 0x1f || cs_extra3 != 0x1f)
			data &= ~0x01;
	}
	if ((lines & 0x02) == 0)
		data &= int(input_port_read(machine, "LINE1"));
	if ((lines & 0x04) == 0)
		data &= int(input_port_read(machine, "LINE2"));
	// The bits of PLUS0 follow the order of this row, so a plain AND presses the matching key.
	// Cursor Left is bit 4 in PLUS0 and lands on bit 4 here, the 5 key; with CAPS SHIFT from LINE0
	// that is the 48K's own cursor left. A new extra key must keep to this bit order.
	if ((lines & 0x08) == 0)
		data &= int(input_port_read(machine, "LINE3")) & cs_extra1;
	// PLUS1 lines up with this row in the same way: DEL is bit 0, the 0 key, and Cursor Down is
	// bit 4, the 6 key.
	if ((lines & 0x10) == 0)
		data &= int(input_port_read(machine, "LINE4")) & cs_extra2;
	if ((lines & 0x20) == 0)
		data &= int(input_port_read(machine, "LINE5")) & ss_extra1;
	if ((lines & 0x40) == 0)
		data &= int(input_port_read(machine, "LINE6"));
	if ((lines & 0x80) == 0)
	{
		// Two groups meet in this row. BREAK is PLUS2 bit 0 and presses SPACE, with CAPS SHIFT
		// coming from LINE0. EXT MODE is PLUS2 bit 1 and presses SYMBOL SHIFT directly, so
		// together with LINE0 it reads as both shifts held. PLUS4 puts the full stop on M (bit 2)
		// and the comma on N (bit 3).
		data &= int(input_port_read(machine, "LINE7")) & cs_extra3 & ss_extra2;
		// Only the SYMBOL SHIFT groups are tested here; a key from PLUS0 to PLUS2 must not bring
		// in this shift, or it would read as a different key combination.
		if (ss_extra1 != 0x1f || ss_extra2 != 0x1f)
			data &= ~0x02;
	}

	// The rows carry keys in bits 0-4 only, so whatever they left in bits 5-7 is overwritten with
	// ones. This has to come after the last row and before the EAR test, which clears bit 6 again.
	data |= 0xe0;
	running_device *cassette = cassette_device(machine);
	// The tape is updated before its level is sampled; keep the two calls in this order. It
	// happens on each even-port read, including reads made only to scan the keyboard.
	cassette_update(cassette);
	// The analogue tape level becomes one bit here: above the threshold bit 6 reads 0, at or below
	// it, silence included, it stays 1.
	if (cassette_input(cassette) > 0.0038)
		data &= ~0x40;
	// Issue 3 inverts the EAR bit as the last step, so it applies to both tape levels. With no key
	// down and no signal, Issue 2 returns 0xFF and Issue 3 returns 0xBF.
	if (input_port_read(machine, "CONFIG") & 0x80)
		data ^= 0x40;
	return uint8_t(data);
}

// Acts only on the bits that differ from the previous write, since programs often rewrite this
// port with one bit altered. Going from 0x07 to 0x17 gives a difference of 0x10: the speaker
// moves, while the border log and the tape output are left alone.
void spectrum_port_fe_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	spectrum_state *state = spectrum_get_state(machine);
	// The stored value is a 32-bit integer, so the difference is cut back to the eight bits of the
	// port.
	const int changed = (data ^ state->port_fe_data) & 0xff;

	// One event is logged per change of colour, not per write, which keeps the list short when a
	// loop drives only the speaker or the tape. The time comes from spectrum_line_start_cycles(),
	// and the replay depends on the events carrying it.
	if (changed & 0x07)
		event_list_record(machine, SPECTRUM_BORDER_EVENT, data & 0x07, spectrum_line_start_cycles(machine));
	// Bit 4 is reduced to a level of 0 or 1 for the speaker device, which produces the sound from
	// the moments at which the level changes.
	if (changed & 0x10)
		speaker_level_w(machine_find_device(machine, "speaker"), (data & 0x10) ? 1 : 0);
	// The tape output swings between the two extremes: a set bit gives -1.0 and a clear bit 1.0.
	if (changed & 0x08)
		cassette_output(cassette_device(machine), (data & 0x08) ? -1.0 : 1.0);
	// Stored last, because the comparisons above need the previous value. Storing it earlier would
	// make every write look unchanged.
	state->port_fe_data = data;
}

// The directions and fire read 1 when active, so an idle stick gives 0x00 and right plus fire
// gives 0x11. The mask keeps the three upper bits at 0.
uint8_t spectrum_port_1f_r(address_space *space, offs_t)
{
	return uint8_t(input_port_read(space->machine, "KEMPSTON") & 0x1f);
}

// Active low, with fire on bit 7 rather than bit 4. Bits 4-6 have no input behind them and are
// forced to 1, so an idle stick reads 0xFF and fire alone reads 0x7F.
uint8_t spectrum_port_7f_r(address_space *space, offs_t)
{
	return uint8_t(input_port_read(space->machine, "FULLER") | 0x70);
}

// Active low with fire on bit 4. Bits 5-7 are forced to 1, so an idle stick reads 0xFF and fire
// alone reads 0xEF. Left and right are on the opposite bits from the Fuller interface.
uint8_t spectrum_port_df_r(address_space *space, offs_t)
{
	return uint8_t(input_port_read(space->machine, "MIKROGEN") | 0xe0);
}

// The byte the ULA is fetching for the line being drawn; 0xFF below the picture.
uint8_t spectrum_port_ula_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	const int vpos = video_screen_get_vpos(machine->primary_screen);
	if (vpos > 192)
		return 0xff;
	return spectrum_get_state(machine)->video_ram[(vpos & 0xf8) << 2];
}

// One handler for the whole port space: the decode follows the map's order.
static uint8_t spectrum_port_r(address_space *space, offs_t offset)
{
	// Bit 0 is tested before the low byte is compared, so any even address reaches the ULA
	// whatever its other bits are. The whole offset is passed on because the keyboard rows are
	// selected by its upper half.
	if ((offset & 1) == 0)
		return spectrum_port_fe_r(space, offset);
	// Only the low byte is compared, so the joystick ports answer at any upper byte: 0x001F and
	// 0xFF1F both read the Kempston stick.
	switch (offset & 0xff)
	{
		case 0x1f: return spectrum_port_1f_r(space, offset);
		case 0x7f: return spectrum_port_7f_r(space, offset);
		case 0xdf: return spectrum_port_df_r(space, offset);
		// Every other odd port, 0xFF among them, ends up here, so a read from a port with no
		// device returns screen data or 0xFF rather than a fixed value.
		default:   return spectrum_port_ula_r(space, offset);
	}
}

// Writes know a single device. A write to an odd port, including the joystick addresses, has no
// effect.
static void spectrum_port_w(address_space *space, offs_t offset, uint8_t data)
{
	if ((offset & 1) == 0)
		spectrum_port_fe_w(space, offset, data);
}

/* ----- interrupt, reset and start ----- */

void spectrum_interrupt(running_device *device)
{
	// Called once per frame from the screen's vertical blank. HOLD_LINE keeps the request up until
	// the CPU acknowledges it, so an interrupt raised while interrupts are disabled is taken once
	// the program enables them again.
	cpu_queue_input_line(device, INPUT_LINE_IRQ0, HOLD_LINE);
}

// An instruction at 0xFFFF whose fetch runs on into 0x0001 continues at
// 0xFFF4. Its fetch of 0x0000 is served with no direct range, so that the
// fetch of 0x0001 comes back here rather than being read from the ROM's.
offs_t spectrum_direct_update(address_space *space, offs_t address, direct_access_data *direct)
{
	// The address is compared first, so the register query is made only for fetches from 0x0000
	// and 0x0001. GENPCBASE is the start of the instruction being executed; unless that is 0xFFFF,
	// a fetch from these two addresses, such as after a reset, goes through unchanged.
	if (address > 0x0001 || device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPCBASE) != 0xffff)
		return address;
	if (address == 0x0000)
	{
		// A start above the end makes an empty range, so no address counts as covered by it. With
		// a normal range the next byte would be taken straight from the ROM and the case below
		// would not be reached.
		direct->bytestart = 1;
		direct->byteend = 0;
		// The all-ones result is not a usable address; it tells the caller that the handler has
		// already set up the direct access data.
		return ~offs_t(0);
	}
	// Both steps are needed: the register write moves the program counter so that execution goes
	// on from 0xFFF4, and the return value redirects the fetch now in progress to the same place.
	cpu_write_register(space->device, CPUINFO_REGISTER + REG_GENPC, 0xfff4);
	return 0xfff4;
}

// Runs at each machine reset. It leaves port_fe_data alone, so the next write to the ULA port is
// still compared with the last value written before the reset.
void spectrum_machine_reset(running_machine *machine)
{
	spectrum_state *state = spectrum_get_state(machine);
	// The handler is attached to the program space of the first CPU, the one whose registers
	// spectrum_direct_update() reads and writes through the space it is given.
	memory_set_direct_update_handler(device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM), spectrum_direct_update);
	// A value of -1 cannot be mistaken for a byte written to a paging port, so code shared with
	// the paged models can tell that this machine has no such port.
	state->port_7ffd_data = -1;
	state->port_1ffd_data = -1;
}

// Adds the RAM that depends on the configured size. The address map itself holds only the ROM and
// the 6,912 bytes of screen at 0x4000-0x5AFF, which are present at either size and are bound to
// video_ram.
void spectrum_driver_init(running_machine *machine)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// The size comes from the RAM device, whose options in the machine configuration are 48K by
	// default and 16K. A size added there needs a case here as well.
	switch (druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG)))
	{
		case 48 * 1024:
			// The upper 32K, present only in the larger machine. Together with the 16K from 0x4000
			// it makes 49,152 bytes.
			memory_install_ram(space, 0x8000, 0xffff, 0xffff, 0, 1, 1, nullptr);
			// Starts right after the screen: 6,912 bytes in the map plus the 9,472 from 0x5B00 to
			// 0x7FFF make 16,384. The range must stay clear of 0x5AFF and below, which the map
			// already provides as video_ram.
			memory_install_ram(space, 0x5b00, 0x7fff, 0xffff, 0, 1, 1, nullptr);
			break;
		case 16 * 1024:
			// The 16K machine gets the same block and nothing from 0x8000 up, so programs that
			// need the upper memory do not find it.
			memory_install_ram(space, 0x5b00, 0x7fff, 0xffff, 0, 1, 1, nullptr);
			break;
		default:
			// Any other size installs nothing, which leaves only the screen RAM from the address
			// map.
			break;
	}
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(spectrum_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0x5aff) AM_RAM AM_BASE_MEMBER(spectrum_state, video_ram)
ADDRESS_MAP_END
// clang-format on

// clang-format off
static ADDRESS_MAP_START(spectrum_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(spectrum_port_r, spectrum_port_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define KEY(item)      PORT_CODE(KEYCODE(ITEM_ID_##item))
#define JOY(mod, axis) PORT_CODE(INPUT_CODE(DEVICE_CLASS_JOYSTICK, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_##mod, ITEM_ID_##axis))
#define JOYFIRE        PORT_CODE(INPUT_CODE(DEVICE_CLASS_JOYSTICK, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_NONE, ITEM_ID_BUTTON1))

// clang-format off
INPUT_PORTS_START(spectrum)
	PORT_START("LINE0")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("CAPS SHIFT") KEY(LSHIFT) PORT_CHAR(UCHAR_SHIFT_1)
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("z    Z    :      LN       BEEP   COPY") KEY(Z) PORT_CHAR('z') PORT_CHAR('Z') PORT_CHAR(':')
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("x    X    \xc2\xa3   EXP      INK    CLEAR") KEY(X) PORT_CHAR('x') PORT_CHAR('X') PORT_CHAR(0xa3)
	PORT_BIT(0x08, 0x08, KEYBOARD) PORT_NAME("c    C    ?      LPRINT   PAPER  CONT") KEY(C) PORT_CHAR('c') PORT_CHAR('C') PORT_CHAR('?')
	PORT_BIT(0x10, 0x10, KEYBOARD) PORT_NAME("v    V    /      LLIST    FLASH  CLS") KEY(V) PORT_CHAR('v') PORT_CHAR('V') PORT_CHAR('/')

	PORT_START("LINE1")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("a    A    STOP   READ      ~     NEW") KEY(A) PORT_CHAR('a') PORT_CHAR('A')
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("s    S    NOT    RESTORE   |     SAVE") KEY(S) PORT_CHAR('s') PORT_CHAR('S')
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("d    D    STEP   DATA      \\    DIM") KEY(D) PORT_CHAR('d') PORT_CHAR('D')
	PORT_BIT(0x08, 0x08, KEYBOARD) PORT_NAME("f    F    TO     SGN       {     FOR") KEY(F) PORT_CHAR('f') PORT_CHAR('F')
	PORT_BIT(0x10, 0x10, KEYBOARD) PORT_NAME("g    G    THEN   ABS       }     GOTO") KEY(G) PORT_CHAR('g') PORT_CHAR('G')

	PORT_START("LINE2")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("q    Q    <=     SIN      ASN      PLOT") KEY(Q) PORT_CHAR('q') PORT_CHAR('Q')
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("w    W    <>     COS      ACS      DRAW") KEY(W) PORT_CHAR('w') PORT_CHAR('W')
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("e    E    >=     TAN      ATN      REM") KEY(E) PORT_CHAR('e') PORT_CHAR('E')
	PORT_BIT(0x08, 0x08, KEYBOARD) PORT_NAME("r    R    <      INT      VERIFY   RUN") KEY(R) PORT_CHAR('r') PORT_CHAR('R') PORT_CHAR('<')
	PORT_BIT(0x10, 0x10, KEYBOARD) PORT_NAME("t    T    >      RND      MERGE    RAND") KEY(T) PORT_CHAR('t') PORT_CHAR('T') PORT_CHAR('>')

	PORT_START("LINE3")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("1   EDIT       !    BLUE     DEF FN") KEY(1) PORT_CHAR('1') PORT_CHAR(0) PORT_CHAR('!')
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("2   CAPS LOCK  @    RED      FN") KEY(2) PORT_CHAR('2') PORT_CHAR(0) PORT_CHAR('@')
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("3   TRUE VID   #    MAGENTA  LINE") KEY(3) PORT_CHAR('3') PORT_CHAR(0) PORT_CHAR('#')
	PORT_BIT(0x08, 0x08, KEYBOARD) PORT_NAME("4   INV VID    $    GREEN    OPEN#") KEY(4) PORT_CHAR('4') PORT_CHAR(0) PORT_CHAR('$')
	PORT_BIT(0x10, 0x10, KEYBOARD) PORT_NAME("5   Left       %    CYAN     CLOSE#") KEY(5) PORT_CHAR('5') PORT_CHAR(UCHAR_KEY(LEFT)) PORT_CHAR('%')

	PORT_START("LINE4")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("0   DEL        _    BLACK    FORMAT") KEY(0) PORT_CHAR('0') PORT_CHAR(8) PORT_CHAR('_')
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("9   GRAPH      )             POINT") KEY(9) PORT_CHAR('9') PORT_CHAR(0) PORT_CHAR(')')
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("8   Right      (             CAT") KEY(8) PORT_CHAR('8') PORT_CHAR(UCHAR_KEY(RIGHT)) PORT_CHAR('(')
	PORT_BIT(0x08, 0x08, KEYBOARD) PORT_NAME("7   Up         '    WHITE    ERASE") KEY(7) PORT_CHAR('7') PORT_CHAR(UCHAR_KEY(UP)) PORT_CHAR('\'')
	PORT_BIT(0x10, 0x10, KEYBOARD) PORT_NAME("6   Down       &    YELLOW   MOVE") KEY(6) PORT_CHAR('6') PORT_CHAR(UCHAR_KEY(DOWN)) PORT_CHAR('&')

	PORT_START("LINE5")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("p    P    \"     TAB      (c)    PRINT") KEY(P) PORT_CHAR('p') PORT_CHAR('P') PORT_CHAR('"')
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("o    O    ;      PEEK     OUT    POKE") KEY(O) PORT_CHAR('o') PORT_CHAR('O') PORT_CHAR(';')
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("i    I    AT     CODE     IN     INPUT") KEY(I) PORT_CHAR('i') PORT_CHAR('I')
	PORT_BIT(0x08, 0x08, KEYBOARD) PORT_NAME("u    U    OR     CHR$     ]      IF") KEY(U) PORT_CHAR('u') PORT_CHAR('U')
	PORT_BIT(0x10, 0x10, KEYBOARD) PORT_NAME("y    Y    AND    STR$     [      RETURN") KEY(Y) PORT_CHAR('y') PORT_CHAR('Y')

	PORT_START("LINE6")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("ENTER") KEY(ENTER) PORT_CHAR(13)
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("l    L    =      USR      ATTR     LET") KEY(L) PORT_CHAR('l') PORT_CHAR('L') PORT_CHAR('=')
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("k    K    +      LEN      SCREEN$  LIST") KEY(K) PORT_CHAR('k') PORT_CHAR('K') PORT_CHAR('+')
	PORT_BIT(0x08, 0x08, KEYBOARD) PORT_NAME("j    J    -      VAL      VAL$     LOAD") KEY(J) PORT_CHAR('j') PORT_CHAR('J') PORT_CHAR('-')
	PORT_BIT(0x10, 0x10, KEYBOARD) PORT_NAME("h    H    ^      SQR      CIRCLE   GOSUB") KEY(H) PORT_CHAR('h') PORT_CHAR('H') PORT_CHAR('^')

	PORT_START("LINE7")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("SPACE") KEY(SPACE) PORT_CHAR(' ')
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("SYMBOL SHIFT") KEY(RSHIFT) PORT_CHAR(UCHAR_SHIFT_2)
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("m    M    .      PI       INVERSE  PAUSE") KEY(M) PORT_CHAR('m') PORT_CHAR('M') PORT_CHAR('.')
	PORT_BIT(0x08, 0x08, KEYBOARD) PORT_NAME("n    N    ,      INKEY$   OVER     NEXT") KEY(N) PORT_CHAR('n') PORT_CHAR('N') PORT_CHAR(',')
	PORT_BIT(0x10, 0x10, KEYBOARD) PORT_NAME("b    B    *      BIN      BRIGHT   BORDER") KEY(B) PORT_CHAR('b') PORT_CHAR('B') PORT_CHAR('*')

	PORT_START("NMI")
	// F12 is the snapshot key
	PORT_BIT(0x01, 0x00, KEYBOARD) PORT_NAME("NMI") KEY(F1)

	PORT_START("CONFIG")
	PORT_CONFNAME(0x80, 0x00, "Hardware Version")
	PORT_CONFSETTING(0x00, "Issue 2")
	PORT_CONFSETTING(0x80, "Issue 3")
	PORT_BIT(0x7f, 0x7f, UNUSED)

	PORT_START("JOY_INTF")
	PORT_CATEGORY_CLASS(0x0f, 0x01, "Joystick Interface")
	PORT_CATEGORY_ITEM(0x00, "None (No Joystick)", 0)
	PORT_CATEGORY_ITEM(0x01, "Kempston", 1)
	PORT_CATEGORY_ITEM(0x02, "Fuller", 2)
	PORT_CATEGORY_ITEM(0x03, "Mikrogen", 3)

	PORT_START("KEMPSTON")
	PORT_BIT(0x01, 0x00, KEYBOARD) PORT_NAME("P1 Joystick Right (Kempston)") JOY(RIGHT, XAXIS) PORT_CATEGORY(1)
	PORT_BIT(0x02, 0x00, KEYBOARD) PORT_NAME("P1 Joystick Left (Kempston)") JOY(LEFT, XAXIS) PORT_CATEGORY(1)
	PORT_BIT(0x04, 0x00, KEYBOARD) PORT_NAME("P1 Joystick Down (Kempston)") JOY(DOWN, YAXIS) PORT_CATEGORY(1)
	PORT_BIT(0x08, 0x00, KEYBOARD) PORT_NAME("P1 Joystick Up (Kempston)") JOY(UP, YAXIS) PORT_CATEGORY(1)
	PORT_BIT(0x10, 0x00, KEYBOARD) PORT_NAME("P1 Joystick Fire (Kempston)") JOYFIRE PORT_CATEGORY(1)

	PORT_START("FULLER")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("P1 Joystick Up (Fuller)") JOY(UP, YAXIS) PORT_CATEGORY(2)
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("P1 Joystick Down (Fuller)") JOY(DOWN, YAXIS) PORT_CATEGORY(2)
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("P1 Joystick Left (Fuller)") JOY(LEFT, XAXIS) PORT_CATEGORY(2)
	PORT_BIT(0x08, 0x08, KEYBOARD) PORT_NAME("P1 Joystick Right (Fuller)") JOY(RIGHT, XAXIS) PORT_CATEGORY(2)
	PORT_BIT(0x80, 0x80, KEYBOARD) PORT_NAME("P1 Joystick Fire (Fuller)") JOYFIRE PORT_CATEGORY(2)

	PORT_START("MIKROGEN")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("P1 Joystick Up (Mikrogen)") JOY(UP, YAXIS) PORT_CATEGORY(3)
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("P1 Joystick Down (Mikrogen)") JOY(DOWN, YAXIS) PORT_CATEGORY(3)
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("P1 Joystick Right (Mikrogen)") JOY(RIGHT, XAXIS) PORT_CATEGORY(3)
	PORT_BIT(0x08, 0x08, KEYBOARD) PORT_NAME("P1 Joystick Left (Mikrogen)") JOY(LEFT, XAXIS) PORT_CATEGORY(3)
	PORT_BIT(0x10, 0x10, KEYBOARD) PORT_NAME("P1 Joystick Fire (Mikrogen)") JOYFIRE PORT_CATEGORY(3)
INPUT_PORTS_END
// clang-format on

// The Spectrum+ keyboard: the 48K keys and the extra ones, each read as
// its key plus CAPS SHIFT (PLUS0-PLUS2) or SYMBOL SHIFT (PLUS3, PLUS4).
// clang-format off
INPUT_PORTS_START(spec_plus)
	PORT_INCLUDE(spectrum)

	PORT_START("PLUS0")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("EDIT") KEY(INSERT)
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("CAPS LOCK") KEY(CAPSLOCK)
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("TRUE VID") KEY(HOME)
	PORT_BIT(0x08, 0x08, KEYBOARD) PORT_NAME("INV VID") KEY(END)
	PORT_BIT(0x10, 0x10, KEYBOARD) PORT_NAME("Cursor Left") KEY(LEFT)

	PORT_START("PLUS1")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("DEL") KEY(BACKSPACE)
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("GRAPH") KEY(LALT)
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("Cursor Right") KEY(RIGHT)
	PORT_BIT(0x08, 0x08, KEYBOARD) PORT_NAME("Cursor Up") KEY(UP)
	PORT_BIT(0x10, 0x10, KEYBOARD) PORT_NAME("Cursor Down") KEY(DOWN)

	PORT_START("PLUS2")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("BREAK") KEY(PAUSE)
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("EXT MODE") KEY(LCONTROL)
	PORT_BIT(0x1c, 0x1c, UNUSED)

	PORT_START("PLUS3")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("\"") KEY(F4)
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME(";") KEY(COLON)
	PORT_BIT(0x1c, 0x1c, UNUSED)

	PORT_START("PLUS4")
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME(".") KEY(STOP)
	PORT_BIT(0x08, 0x08, KEYBOARD) PORT_NAME(",") KEY(COMMA)
	PORT_BIT(0x13, 0x13, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef JOY
#undef JOYFIRE

/* ----- machine configuration ----- */

const gfx_layout spectrum_charlayout =
{
	8, 8,
	96,
	1,
	{ 0 },
	{ 0, 1, 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 },
	8 * 8,
	nullptr,
	nullptr
};

// Decodes the character set out of the ROM region. It starts at 0x3D00 and takes 96 characters of
// 8 bytes, 768 in all, so it ends at 0x3FFF, the last byte of the ROM. Eight colour sets of two
// pens each use the 16 palette entries. The entry with null pointers ends the list.
static const gfx_decode_entry spectrum_gfxdecode[] =
{
	{ "maincpu", 0x3d00, &spectrum_charlayout, 0, 8, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};

// Tells the wave sound device which cassette to play. The text must equal the tag under which the
// cassette is added to the machine, or the tape's sound would not be connected to it.
static const char spectrum_cassette_tag[] = "cassette";

// The deck starts stopped, with its motor and speaker enabled. No handler here switches the motor,
// so it has to be enabled from the start for a tape to run when the user presses play.
static const cassette_config spectrum_cassette_config =
{
	tzx_cassette_formats,
	nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

// The refresh period gives about 50.08 frames a second, and the same screen drives the CPU
// interrupt, so changing the period also changes the speed at which programs count time. The
// vertical blank lasts 2,500 microseconds. Tape sound is mixed at half the level of the speaker,
// 0.25 against 0.50. The device tags used here are the ones the port handlers and
// spectrum_driver_init() look up. The cartridge is optional; without one the machine runs from its
// system ROM.
MCONFIG_START(spectrum_machine_config)
	MCONFIG_DRIVER_DATA(spectrum_state::alloc)

	MCONFIG_CPU_ADD("maincpu", z80_get_info, SPECTRUM_CPU_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, spectrum_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, spectrum_io)
	MCONFIG_CPU_VBLANK_INT("screen", spectrum_interrupt)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_RESET(spectrum_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(SPECTRUM_FRAME_ATTOSECONDS)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(SPEC_SCREEN_WIDTH, SPEC_SCREEN_HEIGHT)
	MCONFIG_SCREEN_VISIBLE_AREA(0, SPEC_SCREEN_WIDTH - 1, 0, SPEC_SCREEN_HEIGHT - 1)
	MCONFIG_PALETTE_LENGTH(16)
	MCONFIG_PALETTE_INIT(spectrum_palette_init)
	MCONFIG_GFXDECODE(spectrum_gfxdecode)

	MCONFIG_VIDEO_START(spectrum_video_start)
	MCONFIG_VIDEO_UPDATE(spectrum_video_update)
	MCONFIG_VIDEO_EOF(spectrum_video_eof)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(spectrum_cassette_tag)
	MCONFIG_SOUND_ROUTE(0, "mono", 0.25)
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(0, "mono", 0.50)

	MCONFIG_SNAPSHOT_ADD("snapshot", spectrum_snapshot_load, "ach,frz,plusd,prg,sem,sit,sna,snp,snx,sp,z80,zx", 0)
	MCONFIG_QUICKLOAD_ADD("quickload", spectrum_quickload_load, "raw,scr", 2)
	// a raw block: a 9-byte header and 48K of RAM; a screen: the bitmap at least
	MCONFIG_SNAPQUIK_MIN_LENGTHS("raw=49161,scr=6144")

	MCONFIG_CASSETTE_ADD("cassette", spectrum_cassette_config)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom")
	MCONFIG_CARTSLOT_NOT_MANDATORY

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("48K")
	MCONFIG_RAM_EXTRA_OPTIONS("16K")
	MCONFIG_RAM_DEFAULT_VALUE(0xff)
MCONFIG_END

/* ----- ROM sets ----- */

// The original 48K ROM's CRC is the only hash known for certain here; the
// other dumps are marked as having no known good dump.
#define SPEC_ROM(name)      ROM_LOAD(name, 0x0000, 0x4000, NO_DUMP)
#define SPEC_BIOS(n, name)  ROMX_LOAD(name, 0x0000, 0x4000, NO_DUMP, ROM_BIOS(n))
#define SPEC_CART           ROM_CART_LOAD("cart", 0x0000, 0x4000, ROM_NOCLEAR)

ROM_START(spectrum)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "en", "English")
	ROMX_LOAD("spectrum.rom", 0x0000, 0x4000, CRC(ddee531f), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "sp", "Spanish")
	SPEC_BIOS(2, "48e.rom")
	ROM_SYSTEM_BIOS(2, "bsrom118", "BusySoft Upgrade v1.18")
	SPEC_BIOS(3, "bsrom118.rom")
	ROM_SYSTEM_BIOS(3, "bsrom140", "BusySoft Upgrade v1.40")
	SPEC_BIOS(4, "bsrom140.rom")
	ROM_SYSTEM_BIOS(4, "upgr5", "Upgrade ROM (option 5)")
	SPEC_BIOS(5, "upgrade5.rom")
	ROM_SYSTEM_BIOS(5, "48turbo", "48 Turbo")
	SPEC_BIOS(6, "48turbo.rom")
	ROM_SYSTEM_BIOS(6, "psycho", "Psycho Upgrade")
	SPEC_BIOS(7, "psycho.rom")
	ROM_SYSTEM_BIOS(7, "turbo23", "Turbo 2.3")
	SPEC_BIOS(8, "turbo2_3.rom")
	ROM_SYSTEM_BIOS(8, "turbo44", "Turbo 4.4")
	SPEC_BIOS(9, "turbo4_4.rom")
	ROM_SYSTEM_BIOS(9, "upgr10", "Upgrade ROM (option 10)")
	SPEC_BIOS(10, "upgrade10.rom")
	ROM_SYSTEM_BIOS(10, "plus4", "ZX Spectrum +4")
	SPEC_BIOS(11, "plus4.rom")
	ROM_SYSTEM_BIOS(11, "deutch", "German (unofficial)")
	SPEC_BIOS(12, "deutch.rom")
	ROM_SYSTEM_BIOS(12, "hdt", "HDT-ISO HEX-DEC-TEXT")
	SPEC_BIOS(13, "hdt-iso.rom")
	ROM_SYSTEM_BIOS(13, "sc", "The Sea Change Minimal ROM V1.78")
	SPEC_BIOS(14, "sc01.rom")
	ROM_SYSTEM_BIOS(14, "gosh", "GOSH Wonderful ZX Spectrum ROM V1.32")
	SPEC_BIOS(15, "gw03.rom")
	ROM_SYSTEM_BIOS(15, "1986es", "1986ES Snapshot")
	SPEC_BIOS(16, "1986es.rom")
	ROM_SYSTEM_BIOS(16, "opt17", "Upgrade ROM (option 17)")
	SPEC_BIOS(17, "option17.rom")
	ROM_SYSTEM_BIOS(17, "iso22", "ISO ROM V2.2")
	SPEC_BIOS(18, "isomoje.rom")
	ROM_SYSTEM_BIOS(18, "iso8", "ISO ROM 8")
	SPEC_BIOS(19, "iso8bm.rom")
	SPEC_CART
ROM_END

#define SPEC_ROMSET(set, file) \
	ROM_START(set) \
		ROM_REGION(0x10000, "maincpu", 0) \
		SPEC_ROM(file) \
		SPEC_CART \
	ROM_END

SPEC_ROMSET(spec80k, "80-lec.rom")
SPEC_ROMSET(specide, "zxide.rom")
SPEC_ROMSET(inves, "inves.rom")
SPEC_ROMSET(tk90x, "tk90x.rom")
SPEC_ROMSET(tk95, "tk95.rom")
SPEC_ROMSET(hc85, "hc85.rom")
SPEC_ROMSET(hc90, "hc90.rom")
SPEC_ROMSET(hc91, "hc91.rom")
SPEC_ROMSET(cip01, "cip01.rom")
SPEC_ROMSET(cip03, "cip03.rom")
SPEC_ROMSET(jet, "jet.rom")
SPEC_ROMSET(dgama87, "dgama87.rom")
SPEC_ROMSET(dgama88, "dgama88.rom")
SPEC_ROMSET(didakt90, "didakt90.rom")
SPEC_ROMSET(didakm91, "didakm91.rom")
SPEC_ROMSET(didaktk, "didaktk.rom")
SPEC_ROMSET(didakm93, "didakm93.rom")
SPEC_ROMSET(mistrum, "mistrum.rom")
SPEC_ROMSET(blitz, "blitz.rom")
SPEC_ROMSET(byte, "byte.rom")
SPEC_ROMSET(orizon, "orizon.rom")
SPEC_ROMSET(quorum48, "quorum48.rom")
SPEC_ROMSET(magic6, "magic6.rom")
SPEC_ROMSET(compani1, "compani1.rom")
SPEC_ROMSET(spektrbk, "spektr-bk001.rom")

ROM_START(hc88)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("hc88.bin", 0x0000, 0x0800, NO_DUMP)
	SPEC_CART
ROM_END

ROM_START(cobra)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v1", "V1")
	ROMX_LOAD("boot64k_v1.bin", 0x0000, 0x0800, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v2", "V2")
	ROMX_LOAD("boot64k_v2.bin", 0x0000, 0x0800, NO_DUMP, ROM_BIOS(2))
	SPEC_CART
ROM_END

ROM_START(cobra80)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v1", "V1")
	ROMX_LOAD("boot80k_v1.bin", 0x0000, 0x0800, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v2", "V2")
	ROMX_LOAD("boot80k_v2.bin", 0x0000, 0x0800, NO_DUMP, ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "v3", "V3")
	ROMX_LOAD("boot80k_v3.bin", 0x0000, 0x0800, NO_DUMP, ROM_BIOS(3))
	SPEC_CART
ROM_END

ROM_START(dgama89)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "default", "Original")
	SPEC_BIOS(1, "dgama89.rom")
	ROM_SYSTEM_BIOS(1, "g81", "Gama 81")
	SPEC_BIOS(2, "g81.rom")
	ROM_SYSTEM_BIOS(2, "iso", "ISO")
	SPEC_BIOS(3, "iso.rom")
	ROM_SYSTEM_BIOS(3, "isopolak", "ISO Polak")
	SPEC_BIOS(4, "isopolak.rom")
	SPEC_CART
ROM_END

ROM_START(zvezda)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("2764-near-cpu_red.bin", 0x0000, 0x2000, NO_DUMP)
	ROM_LOAD("2764-far-cpu_blue.bin", 0x2000, 0x2000, NO_DUMP)
	SPEC_CART
ROM_END

#undef SPEC_ROMSET
#undef SPEC_ROM
#undef SPEC_BIOS
#undef SPEC_CART

/* ----- system drivers ----- */

#define SPEC_SOURCE "src/drux/drivers/spectrum.cpp"
#define SPEC_UNKNOWN "<unknown>"
#define SPEC_DRIVER(name, parent, year, maker, description, keys, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { SPEC_SOURCE, parent, #name, description, year, maker, spectrum_machine_config, \
	                                    INPUT_PORTS_NAME(keys), spectrum_driver_init, ROM_NAME(name), nullptr, flags };

SPEC_DRIVER(spectrum, "0",        "1982", "Sinclair Research", "ZX Spectrum",             spectrum,  0)
SPEC_DRIVER(spec80k,  "spectrum", "1987", SPEC_UNKNOWN,         "ZX Spectrum 80K",         spectrum,  0x8000)
SPEC_DRIVER(specide,  "spectrum", "1995", SPEC_UNKNOWN,         "ZX Spectrum IDE",         spectrum,  0x8000)
SPEC_DRIVER(inves,    "spectrum", "1986", "Investronica",       "Inves Spectrum 48K+",     spec_plus, 0)
SPEC_DRIVER(tk90x,    "spectrum", "1985", "Micro Digital",      "TK 90X Color Computer",   spectrum,  0)
SPEC_DRIVER(tk95,     "spectrum", "1986", "Micro Digital",      "TK 95 Color Computer",    spec_plus, 0)
SPEC_DRIVER(hc85,     "spectrum", "1985", "ICE-Felix",          "HC-85",                   spectrum,  0)
SPEC_DRIVER(hc88,     "spectrum", "1988", "ICE-Felix",          "HC-88",                   spectrum,  GAME_NOT_WORKING)
SPEC_DRIVER(hc90,     "spectrum", "1990", "ICE-Felix",          "HC-90",                   spectrum,  0)
SPEC_DRIVER(hc91,     "spectrum", "1991", "ICE-Felix",          "HC-91",                   spec_plus, 0)
SPEC_DRIVER(cobra,    "spectrum", "1988", "ITCI",               "Cobra",                   spectrum,  GAME_NOT_WORKING)
SPEC_DRIVER(cobra80,  "spectrum", "1988", "ITCI",               "Cobra 80K",               spectrum,  GAME_NOT_WORKING)
SPEC_DRIVER(cip01,    "spectrum", "1987", "Electronica",        "CIP-01",                  spectrum,  0)
SPEC_DRIVER(cip03,    "spectrum", "1988", "Electronica",        "CIP-03",                  spectrum,  0)
SPEC_DRIVER(jet,      "spectrum", "1990", "Electromagnetica",   "JET",                     spectrum,  0)
SPEC_DRIVER(dgama87,  "spectrum", "1987", "Didaktik Skalica",   "Didaktik Gama 87",        spectrum,  0)
SPEC_DRIVER(dgama88,  "spectrum", "1988", "Didaktik Skalica",   "Didaktik Gama 88",        spectrum,  0)
SPEC_DRIVER(dgama89,  "spectrum", "1989", "Didaktik Skalica",   "Didaktik Gama 89",        spectrum,  0)
SPEC_DRIVER(didakt90, "spectrum", "1990", "Didaktik Skalica",   "Didaktik 90",             spectrum,  0)
SPEC_DRIVER(didakm91, "spectrum", "1991", "Didaktik Skalica",   "Didaktik M 91",           spec_plus, 0)
SPEC_DRIVER(didaktk,  "spectrum", "1992", "Didaktik Skalica",   "Didaktik Kompakt",        spec_plus, 0)
SPEC_DRIVER(didakm93, "spectrum", "1993", "Didaktik Skalica",   "Didaktik M 93",           spec_plus, 0)
SPEC_DRIVER(mistrum,  "spectrum", "1988", "Amaterske RADIO",    "Mistrum",                 spectrum,  0)
SPEC_DRIVER(blitz,    "spectrum", "1990", SPEC_UNKNOWN,         "Blic",                    spectrum,  0)
SPEC_DRIVER(byte,     "spectrum", "1990", SPEC_UNKNOWN,         "Byte",                    spectrum,  0)
SPEC_DRIVER(orizon,   "spectrum", "199?", SPEC_UNKNOWN,         "Orizon-Micro",            spectrum,  0)
SPEC_DRIVER(quorum48, "spectrum", "1993", SPEC_UNKNOWN,         "Kvorum 48K",              spectrum,  GAME_NOT_WORKING)
SPEC_DRIVER(magic6,   "spectrum", "1993", SPEC_UNKNOWN,         "Magic 6",                 spectrum,  GAME_NOT_WORKING)
SPEC_DRIVER(compani1, "spectrum", "1990", SPEC_UNKNOWN,         "Kompanion 1",             spectrum,  0)
SPEC_DRIVER(spektrbk, "spectrum", "1990", SPEC_UNKNOWN,         "Spektr BK-001",           spectrum,  0)
SPEC_DRIVER(zvezda,   "spectrum", "1990", SPEC_UNKNOWN,         "Zvezda",                  spectrum,  0)
