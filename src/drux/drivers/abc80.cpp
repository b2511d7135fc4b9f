// abc80.cpp - the ABC 80: a 3 MHz Z80 with a keyboard read through a Z80
// PIO (its strobe toggled every scan line), an SN76477 on one output port,
// a cassette on the PIO, 40 x 24 text (video/abc80.cpp) and the ABC bus
// with the slow floppy card (machine/abcbus.cpp, machine/conkort.cpp).
//
// Its files:
//   tests  tests/drux/drivers/test_abc80.cpp, tests/support/abcrom.h
//   bench  bench/abc_abc80.h
#include "drux/drivers/abc80.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/printer.h"
#include "drux/machine/abcbus.h"
#include "drux/machine/conkort.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/z80pio.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/sn76477.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

// By modifier (none, shift, control, both), row 0-6 and bit 0-7.
// clang-format off
const uint8_t abc80_keycodes[4][7][8] = {
	{
		{ 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38 },
		{ 0x39, 0x30, 0x2b, 0x60, 0x3c, 0x71, 0x77, 0x65 },
		{ 0x72, 0x74, 0x79, 0x75, 0x69, 0x6f, 0x70, 0x7d },
		{ 0x7e, 0x0d, 0x61, 0x73, 0x64, 0x66, 0x67, 0x68 },
		{ 0x6a, 0x6b, 0x6c, 0x7c, 0x7b, 0x27, 0x08, 0x7a },
		{ 0x78, 0x63, 0x76, 0x62, 0x6e, 0x6d, 0x2c, 0x2e },
		{ 0x2d, 0x09, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00 },
	}, {
		{ 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x2f, 0x28 },
		{ 0x29, 0x3d, 0x3f, 0x40, 0x3e, 0x51, 0x57, 0x45 },
		{ 0x52, 0x54, 0x59, 0x55, 0x49, 0x4f, 0x50, 0x5d },
		{ 0x5e, 0x0d, 0x41, 0x53, 0x44, 0x46, 0x47, 0x48 },
		{ 0x4a, 0x4b, 0x4c, 0x5c, 0x5b, 0x2a, 0x08, 0x5a },
		{ 0x58, 0x43, 0x56, 0x42, 0x4e, 0x4d, 0x3b, 0x3a },
		{ 0x5f, 0x09, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00 },
	}, {
		{ 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38 },
		{ 0x39, 0x30, 0x2b, 0x00, 0x7f, 0x11, 0x17, 0x05 },
		{ 0x12, 0x14, 0x19, 0x15, 0x09, 0x0f, 0x10, 0x1d },
		{ 0x1e, 0x0d, 0x01, 0x13, 0x04, 0x06, 0x07, 0x08 },
		{ 0x0a, 0x0b, 0x0c, 0x1c, 0x1b, 0x27, 0x08, 0x1a },
		{ 0x18, 0x03, 0x16, 0x02, 0x0e, 0x0d, 0x2c, 0x2e },
		{ 0x2d, 0x09, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00 },
	}, {
		{ 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x2f, 0x28 },
		{ 0x29, 0x3d, 0x3f, 0x00, 0x7f, 0x11, 0x17, 0x05 },
		{ 0x12, 0x14, 0x19, 0x15, 0x09, 0x1f, 0x00, 0x1d },
		{ 0x1e, 0x0d, 0x01, 0x13, 0x04, 0x06, 0x07, 0x08 },
		{ 0x0a, 0x1b, 0x1c, 0x1c, 0x1b, 0x2a, 0x08, 0x1a },
		{ 0x18, 0x03, 0x16, 0x02, 0x1e, 0x1d, 0x3b, 0x3a },
		{ 0x5f, 0x09, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00 },
	},
};
// clang-format on

namespace {

/* ----- keyboard ----- */


void keyboard_data_clear(running_machine *machine, void *, int32_t)
{
	// Dropping the code lets the same key count as new again, since abc80_keyboard_tick writes
	// port A only when a code differs from key_data. Nothing is sent to the PIO here; the change
	// shows when abc80_pio_pa_r is next called.
	abc80_get_state(machine)->key_data = 0;
}

// Walks the matrix from ROW0 bit 0 upwards and reports the first pressed key whose code is not yet
// in key_data, so a scan that finds just the key already reported writes nothing. With no key down
// it withdraws the strobe and leaves key_clear_timer to drop the code. For the A key,
// abc80_pio_pa_r gives 0xE1 while pressed, 0x61 after the release and 0x00 once the timer has run.
void abc80_keyboard_tick(running_device *timer, void *, int32_t)
{
	// The position in this list is the second index of abc80_keycodes, so the order must match the
	// table. ROW7 is left out because it holds the modifiers.
	static const char *const rows[] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6" };
	running_machine *machine = timer->machine;
	abc80_state *s = abc80_get_state(machine);
	const uint32_t mods = input_port_read_by_tag(machine, "ROW7");
	// Either shift key or the upper-case toggle adds 1 and control adds 2: 0x09 gives 3, 0x04
	// alone gives 1. The toggle thus picks the whole shifted table, digits included, and the 1 key
	// sends 0x21 instead of 0x31.
	const int modifier = ((mods & 0x07) ? 1 : 0) + ((mods & 0x08) ? 2 : 0);
	// Worked out afresh on each scan; the release branch below relies on it still being 0 when the
	// loops found no key.
	s->key_strobe = 0;
	for (int row = 0; row < 7; row++)
	{
		const uint32_t keys = input_port_read_by_tag(machine, rows[row]);
		for (int bit = 0; bit < 8; bit++)
		{
			if (!(keys & (1u << bit)))
				continue;
			// With shift held, Q (ROW1, bit 5) is entry [1][1][5], 0x51; without it, entry
			// [0][1][5], 0x71.
			const int code = abc80_keycodes[modifier][row][bit];
			// Set before the comparison, so a key that is still held but was reported earlier
			// keeps the strobe up and stays out of the release branch.
			s->key_strobe = 1;
			if (code != s->key_data)
			{
				// Stored before the port write, so a read through abc80_pio_pa_r during that write
				// already gives the same byte.
				s->key_data = code;
				// The codes in the table fit in seven bits, which leaves bit 7 free for the
				// strobe: 0x61 goes out as 0xE1.
				z80pio_pa_w(s->pio, 0, uint8_t(code | 0x80));
				// At most one new key is reported per scan; the keys after it wait for a later
				// one.
				return;
			}
		}
	}
	// A release: the loops found nothing, but a code is still held. This branch repeats on each
	// scan until keyboard_data_clear has set key_data to 0, after which an idle keyboard causes no
	// port writes at all.
	if (!s->key_strobe && s->key_data != 0)
	{
		// The same code without bit 7, so the port shows that the key went up while the code
		// itself can still be read.
		z80pio_pa_w(s->pio, 0, uint8_t(s->key_data));
		// the first release starts the clock; later scans leave it running
		if (!timer_is_enabled(s->key_clear_timer))
			timer_arm_once(s->key_clear_timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 20), 0);
	}
}

// Two calls make one full strobe cycle, as each call only flips the level. With the 312 lines of
// this screen that is 156 rising edges a frame, and the rising edge is where a Z80 PIO port in
// input mode raises its interrupt.
void abc80_pio_astb_tick(running_device *timer, void *, int32_t)
{
	abc80_state *s = abc80_get_state(timer->machine);
	// The level is kept in the driver state, and saved with it, because the next flip depends on
	// it.
	s->z80pio_astb = !s->z80pio_astb;
	z80pio_astb_w(s->pio, s->z80pio_astb);
}

/* ----- the PIO ----- */

uint8_t abc80_pio_pa_r(running_device *device, uint32_t)
{
	abc80_state *s = abc80_get_state(device->machine);
	// Gives the same byte that abc80_keyboard_tick writes: code in bits 0-6, strobe in bit 7. It
	// needs key_strobe to be exactly 0 or 1, since a larger value would be shifted out of the byte
	// and lost.
	return uint8_t(s->key_data | (s->key_strobe << 7));
}

uint8_t abc80_pio_pb_r(running_device *device, uint32_t)
{
	// Only the sign of the tape level counts. A positive level sets bit 7; silence (0.0) and
	// negative levels read as 0, as do the other seven bits.
	return cassette_input(abc80_get_state(device->machine)->cassette) > 0.0 ? 0x80 : 0x00;
}

void abc80_pio_pb_w(running_device *device, uint32_t, uint8_t data)
{
	// Bit 5 runs the motor and bit 6 is the level to record, so one write can change both: 0x60
	// starts the motor and puts out -1.0, 0x20 keeps it running and puts out +1.0.
	running_device *cassette = abc80_get_state(device->machine)->cassette;
	// The mask confines the change to the motor, so the play or record state the user chose stays
	// as it was.
	cassette_change_state(cassette, (data & 0x20) ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED,
	                      CASSETTE_MASK_MOTOR);
	// The output is inverted and has just two levels, so a program makes its tape signal by
	// toggling bit 6.
	cassette_output(cassette, (data & 0x40) ? -1.0 : +1.0);
}

/* ----- sound ----- */

void abc80_sound_w(running_device *device, uint32_t, uint8_t data)
{
	// The chip's enable input is active low, hence the inversion: bit 0 set passes 0 and lets the
	// sound through, bit 0 clear silences it.
	sn76477_enable_w(device, ~data & 0x01);
	// The only bit turned into a voltage, not a logic level: it sets the external control voltage
	// of the oscillator to 2.5 V or 0 V.
	sn76477_vco_voltage_w(device, (data & 0x02) ? 2.5 : 0.0);
	sn76477_vco_w(device, (data >> 2) & 1);
	// The mixer inputs do not follow the bit order: bit 3 is B, bit 4 is A and bit 5 is C. A write
	// of 0x10 therefore raises A alone.
	sn76477_mixer_b_w(device, (data >> 3) & 1);
	sn76477_mixer_a_w(device, (data >> 4) & 1);
	sn76477_mixer_c_w(device, (data >> 5) & 1);
	// The envelope pair is crossed as well: bit 6 drives envelope 2 and bit 7 envelope 1.
	sn76477_envelope_2_w(device, (data >> 6) & 1);
	sn76477_envelope_1_w(device, (data >> 7) & 1);
}

/* ----- start ----- */

void abc80_machine_start(running_machine *machine)
{
	// Fits the memory map to the chosen RAM size, then fills in the device pointers and the timer
	// that the keyboard and port handlers use without checking them.
	abc80_state *s = abc80_get_state(machine);
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// The bank has a single entry at the start of the RAM device, so CPU address 0x8000 is offset
	// 0 there. The RAM at 0xC000-0xFFFF comes from the address map and does not depend on this
	// device.
	memory_configure_bank(machine, "bank1", 0, 1, druxram_get_ptr(ram), 0);
	memory_set_bank(machine, "bank1", 0);
	switch (druxram_get_size(ram))
	{
		// With 16K the only RAM in the upper half is 0xC000-0xFFFF. The range below it is unmapped
		// for reads and writes, and reads there give 0xFF because the map is AM_UNMAP_HIGH.
		case 0x4000: memory_unmap_range(program, 0x8000, 0xbfff, 0, 0, 1, 1, 0); break;
		// With 32K the bank fills 0x8000-0xBFFF, which makes the upper half RAM without a gap.
		case 0x8000: memory_install_bank(program, 0x8000, 0xbfff, 0, 0, "bank1", "bank1"); break;
		default: break;
	}
	// Only allocated here; abc80_keyboard_tick arms it for a single run at the first scan after a
	// release.
	s->key_clear_timer = timer_alloc(machine, keyboard_data_clear, nullptr, __FILE__, __LINE__, "keyboard_data_clear");
	// Looked up once and kept, because the keyboard and strobe ticks run too often to search by
	// tag each time.
	s->pio = machine_find_device(machine, "cd67");
	s->cassette = machine_find_device(machine, "cassette");
	// Each of the three entries is one item of 4 bytes, which must stay in step with the int32_t
	// fields in abc80_state.
	state_register_entry(machine, "globals", nullptr, 0, "state->key_data", &s->key_data, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->key_strobe", &s->key_strobe, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->z80pio_astb", &s->z80pio_astb, 4, 1, __FILE__,
	                     __LINE__);
	// the strobe is port A's bit 7
	state_require_bool(machine, s->key_strobe, "the abc80's key strobe");
}

void abc80_nmi(running_device *device)
{
	// A pulse asserts and releases the line in one go, so nothing has to clear it later. Being an
	// NMI, it reaches the program each frame even while interrupts are disabled.
	cpu_queue_input_line(device, NMI_LINE, PULSE_LINE);
}

/* ----- configuration ----- */

const z80_daisy_config abc80_daisy[] = { "cd67", nullptr };

// The callbacks are positional: interrupt, then input, output and ready for port A, then the same
// three for port B. Port A has no output handler because it only brings in the keyboard, and
// neither ready line is connected.
const z80pio_interface abc80_pio_intf = {
	DEVCB_CPU_INPUT_LINE("ab67", INPUT_LINE_IRQ0), DEVCB_HANDLER(abc80_pio_pa_r), DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(abc80_pio_pb_r), DEVCB_HANDLER(abc80_pio_pb_w), DEVCB_NULL
};

// The entry with a null tag ends the list, so further cards go before it.
const abcbus_daisy_config abc80_bus[] = { CONKORT_SLOW_BUS(CONKORT_TAG), { nullptr } };

// The first two rows are the parts around the chip in ohms, farads and volts (390e-12 is 390 pF).
// The last row holds the starting levels of the logic inputs, which abc80_sound_w changes
// afterwards.
const sn76477_interface abc80_sn76477 = {
	47000, 330000, 390e-12, 47000, 10e-6, 2200, 33000, 10000,
	0, 10e-9, 100000, 0, 220000, 1e-6, 0.1e-6, 330000,
	0, 0, 0, 0, 0, 0, 0
};

// clang-format off
ADDRESS_MAP_START(abc80_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x6000, 0x6fff) AM_ROM
	AM_RANGE(0x7000, 0x73ff) AM_ROM
	AM_RANGE(0x7400, 0x77ff) AM_RAM
	AM_RANGE(0x7800, 0x7bff) AM_ROM
	AM_RANGE(0x7c00, 0x7fff) AM_RAM AM_BASE_MEMBER(abc80_state, video_ram)
	AM_RANGE(0x8000, 0xbfff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0xc000, 0xffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(abc80_io_map, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_GLOBALMASK(0x17)
	AM_RANGE(0x00, 0x00) AM_DEVREADWRITE("abcbus", abcbus_inp_r, abcbus_utp_w)
	AM_RANGE(0x01, 0x01) AM_DEVREADWRITE("abcbus", abcbus_stat_r, abcbus_cs_w)
	AM_RANGE(0x02, 0x02) AM_DEVWRITE("abcbus", abcbus_c1_w)
	AM_RANGE(0x03, 0x03) AM_DEVWRITE("abcbus", abcbus_c2_w)
	AM_RANGE(0x04, 0x04) AM_DEVWRITE("abcbus", abcbus_c3_w)
	AM_RANGE(0x05, 0x05) AM_DEVWRITE("abcbus", abcbus_c4_w)
	AM_RANGE(0x06, 0x06) AM_DEVWRITE("g8", abc80_sound_w)
	AM_RANGE(0x07, 0x07) AM_DEVREAD("abcbus", abcbus_rst_r)
	AM_RANGE(0x10, 0x13) AM_MIRROR(0x04) AM_DEVREADWRITE("cd67", z80pio_cd_ba_r, z80pio_cd_ba_w)
ADDRESS_MAP_END
// clang-format on

} // anonymous namespace

/* ----- input ports ----- */

#define KEY(mask, name, item, ...) \
	PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__

// clang-format off
INPUT_PORTS_START(abc80)
	PORT_START("ROW0")
	KEY(0x01, "1 !", 1, PORT_CHAR('1') PORT_CHAR('!'))
	KEY(0x02, "2 \"", 2, PORT_CHAR('2') PORT_CHAR('"'))
	KEY(0x04, "3 #", 3, PORT_CHAR('3') PORT_CHAR('#'))
	KEY(0x08, "4 \xC2\xA4", 4, PORT_CHAR('4') PORT_CHAR(0x00A4))
	KEY(0x10, "5 %", 5, PORT_CHAR('5') PORT_CHAR('%'))
	KEY(0x20, "6 &", 6, PORT_CHAR('6') PORT_CHAR('&'))
	KEY(0x40, "7 /", 7, PORT_CHAR('7') PORT_CHAR('/'))
	KEY(0x80, "8 (", 8, PORT_CHAR('8') PORT_CHAR('('))
	PORT_START("ROW1")
	KEY(0x01, "9 )", 9, PORT_CHAR('9') PORT_CHAR(')'))
	KEY(0x02, "0 =", 0, PORT_CHAR('0') PORT_CHAR('='))
	KEY(0x04, "+ ?", MINUS, PORT_CHAR('+') PORT_CHAR('?'))
	KEY(0x08, "\xC3\xA9 \xC3\x89", EQUALS, PORT_CHAR(0x00E9) PORT_CHAR(0x00C9))
	KEY(0x10, "< >", BACKSLASH2, PORT_CHAR('<') PORT_CHAR('>'))
	KEY(0x20, "Q", Q, PORT_CHAR('q') PORT_CHAR('Q'))
	KEY(0x40, "W", W, PORT_CHAR('w') PORT_CHAR('W'))
	KEY(0x80, "E", E, PORT_CHAR('e') PORT_CHAR('E'))
	PORT_START("ROW2")
	KEY(0x01, "R", R, PORT_CHAR('r') PORT_CHAR('R'))
	KEY(0x02, "T", T, PORT_CHAR('t') PORT_CHAR('T'))
	KEY(0x04, "Y", Y, PORT_CHAR('y') PORT_CHAR('Y'))
	KEY(0x08, "U", U, PORT_CHAR('u') PORT_CHAR('U'))
	KEY(0x10, "I", I, PORT_CHAR('i') PORT_CHAR('I'))
	KEY(0x20, "O", O, PORT_CHAR('o') PORT_CHAR('O'))
	KEY(0x40, "P", P, PORT_CHAR('p') PORT_CHAR('P'))
	KEY(0x80, "\xC3\xA5 \xC3\x85", OPENBRACE, PORT_CHAR(0x00E5) PORT_CHAR(0x00C5))
	PORT_START("ROW3")
	KEY(0x01, "\xC3\xBC \xC3\x9C", CLOSEBRACE, PORT_CHAR(0x00FC) PORT_CHAR(0x00DC))
	KEY(0x02, "RETURN", ENTER, PORT_CHAR(13))
	KEY(0x04, "A", A, PORT_CHAR('a') PORT_CHAR('A'))
	KEY(0x08, "S", S, PORT_CHAR('s') PORT_CHAR('S'))
	KEY(0x10, "D", D, PORT_CHAR('d') PORT_CHAR('D'))
	KEY(0x20, "F", F, PORT_CHAR('f') PORT_CHAR('F'))
	KEY(0x40, "G", G, PORT_CHAR('g') PORT_CHAR('G'))
	KEY(0x80, "H", H, PORT_CHAR('h') PORT_CHAR('H'))
	PORT_START("ROW4")
	KEY(0x01, "J", J, PORT_CHAR('j') PORT_CHAR('J'))
	KEY(0x02, "K", K, PORT_CHAR('k') PORT_CHAR('K'))
	KEY(0x04, "L", L, PORT_CHAR('l') PORT_CHAR('L'))
	KEY(0x08, "\xC3\xB6 \xC3\x96", COLON, PORT_CHAR(0x00F6) PORT_CHAR(0x00D6))
	KEY(0x10, "\xC3\xA4 \xC3\x84", QUOTE, PORT_CHAR(0x00E4) PORT_CHAR(0x00C4))
	KEY(0x20, "' *", BACKSLASH, PORT_CHAR('\'') PORT_CHAR('*'))
	KEY(0x40, "\xE2\x86\x90", BACKSPACE, PORT_CHAR(8))
	KEY(0x80, "Z", Z, PORT_CHAR('z') PORT_CHAR('Z'))
	PORT_START("ROW5")
	KEY(0x01, "X", X, PORT_CHAR('x') PORT_CHAR('X'))
	KEY(0x02, "C", C, PORT_CHAR('c') PORT_CHAR('C'))
	KEY(0x04, "V", V, PORT_CHAR('v') PORT_CHAR('V'))
	KEY(0x08, "B", B, PORT_CHAR('b') PORT_CHAR('B'))
	KEY(0x10, "N", N, PORT_CHAR('n') PORT_CHAR('N'))
	KEY(0x20, "M", M, PORT_CHAR('m') PORT_CHAR('M'))
	KEY(0x40, ", ;", COMMA, PORT_CHAR(',') PORT_CHAR(';'))
	KEY(0x80, ". :", STOP, PORT_CHAR('.') PORT_CHAR(':'))
	PORT_START("ROW6")
	KEY(0x01, "- _", SLASH, PORT_CHAR('-') PORT_CHAR('_'))
	KEY(0x02, "\xE2\x86\x92", RIGHT, PORT_CHAR(9))
	KEY(0x04, "SPACE", SPACE, PORT_CHAR(' '))
	PORT_BIT(0xf8, 0, UNUSED)
	PORT_START("ROW7")
	KEY(0x01, "LEFT SHIFT", LSHIFT, PORT_CHAR(UCHAR_SHIFT_1))
	KEY(0x02, "RIGHT SHIFT", RSHIFT, PORT_CHAR(UCHAR_SHIFT_1))
	KEY(0x04, "UPPER CASE", CAPSLOCK, PORT_TOGGLE)
	KEY(0x08, "CTRL", LCONTROL, PORT_CHAR(UCHAR_SHIFT_2))
	PORT_BIT(0xf0, 0, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef KEY

namespace {

MCONFIG_START(abc80_config)
	MCONFIG_DRIVER_DATA(abc80_state::alloc)

	MCONFIG_CPU_ADD("ab67", z80_get_info, 2995200)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, abc80_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, abc80_io_map)
	MCONFIG_DEVICE_CONFIG(abc80_daisy)
	MCONFIG_CPU_VBLANK_INT("screen", abc80_nmi)

	MCONFIG_TIMER_ADD_PERIODIC("keyboard", abc80_keyboard_tick, 2500000000000LL)
	MCONFIG_TIMER_ADD_SCANLINE("pio_astb", abc80_pio_astb_tick, "screen", 0, 1)

	MCONFIG_DEVICE_ADD("cd67", Z80PIO, 2995200)
	MCONFIG_DEVICE_CONFIG(abc80_pio_intf)
	MCONFIG_ABCBUS_ADD("abcbus", abc80_bus)
	MCONFIG_DEVICE_ADD(CONKORT_TAG, LUXOR_55_10828, 0)

	MCONFIG_MACHINE_START(abc80_machine_start)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(19999999999908864LL)
	MCONFIG_SCREEN_VBLANK_TIME(1602564102556800LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(384, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 311, 0, 286)
	MCONFIG_GFXDECODE(abc80_gfxdecode)
	MCONFIG_PALETTE_LENGTH(4)
	MCONFIG_PALETTE_INIT(abc80_palette_init)
	MCONFIG_VIDEO_START(abc80_video_start)
	MCONFIG_VIDEO_UPDATE(abc80_video_update)
	MCONFIG_TIMER_ADD_PERIODIC("blink", abc80_blink_tick, 320000000000000LL)
	MCONFIG_TIMER_START_DELAY(320000000000000LL)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("g8", SOUND_SN76477, 0)
	MCONFIG_SOUND_CONFIG(abc80_sn76477)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_PRINTER_ADD("printer", nullptr)
	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("16K")
	MCONFIG_RAM_EXTRA_OPTIONS("32K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM sets ----- */

// The IEC and printer interfaces' ROMs are optional: without them their
// windows read as the DOS window does without a DOS.
#define ABC80_COMMON_ROMS(chargen) \
	ROM_REGION(0x10000, "ab67", 0) \
	ROM_LOAD("za3508.a2", 0x0000, 0x1000, CRC(e2afbf48)) \
	ROM_LOAD("za3509.a3", 0x1000, 0x1000, CRC(d224412a)) \
	ROM_LOAD("za3506.a4", 0x2000, 0x1000, CRC(1502ba5b)) \
	ROM_LOAD("za3507.a5", 0x3000, 0x1000, CRC(bc8860b7)) \
	ROM_SYSTEM_BIOS(0, "default", "No DOS") \
	ROM_SYSTEM_BIOS(1, "abcdos", "ABC-DOS") \
	ROMX_LOAD("abcdos", 0x6000, 0x1000, CRC(2cb2192f), ROM_BIOS(2)) \
	ROM_SYSTEM_BIOS(2, "abcdosdd", "ABC-DOS DD") \
	ROMX_LOAD("abcdosdd", 0x6000, 0x1000, CRC(36db4c15), ROM_BIOS(3)) \
	ROM_SYSTEM_BIOS(3, "ufd20", "UFD-DOS v.20") \
	ROMX_LOAD("ufddos20", 0x6000, 0x1000, CRC(69b09c0b), ROM_BIOS(4)) \
	ROM_LOAD_OPTIONAL("iec", 0x7000, 0x0400, NO_DUMP) \
	ROM_LOAD_OPTIONAL("printer", 0x7800, 0x0400, NO_DUMP) \
	ROM_REGION(0x10000, "keyboard", 0) \
	ROM_LOAD("keyboard.rom", 0x0000, 0x1000, NO_DUMP) \
	ROM_REGION(0xa00, "chargen", 0) \
	chargen \
	ROM_REGION(0x80, "hsync", 0) \
	ROM_LOAD("abc80_11.k5", 0x0000, 0x0080, NO_DUMP) \
	ROM_REGION(0x100, "vsync", 0) \
	ROM_LOAD("abc80_21.k2", 0x0000, 0x0100, NO_DUMP) \
	ROM_REGION(0x80, "attr", 0) \
	ROM_LOAD("abc80_12.j3", 0x0000, 0x0080, NO_DUMP) \
	ROM_REGION(0x100, "line", 0) \
	ROM_LOAD("abc80_22.k1", 0x0000, 0x0100, NO_DUMP) \
	ROM_REGION(0x80, "mmu", 0) \
	ROM_LOAD("abc80_13.e7", 0x0000, 0x0080, NO_DUMP)

ROM_START(abc80)
	ABC80_COMMON_ROMS(ROM_LOAD("sn74s263.h2", 0x0000, 0x0a00, BAD_DUMP))
ROM_END

ROM_START(abc80h)
	ABC80_COMMON_ROMS(ROM_LOAD("sn74s262.h2", 0x0000, 0x0a00, NO_DUMP))
ROM_END

} // anonymous namespace

/* ----- system drivers ----- */

extern const game_driver driver_abc80;
// The extern declaration above is needed because a const object at namespace scope otherwise has
// internal linkage and could not be reached from other source files. The "0" in the second field
// says that the set has no parent.
const game_driver driver_abc80 = { "src/drux/drivers/abc80.cpp", "0", "abc80", "ABC 80 (Sweden, Finland)", "1978",
	                               "Luxor Datorer AB", abc80_config, INPUT_PORTS_NAME(abc80), nullptr,
	                               ROM_NAME(abc80), nullptr, GAME_SUPPORTS_SAVE };

extern const game_driver driver_abc80h;
// A clone of abc80: it shares the machine configuration and the input ports, and its ROM set
// differs only in the character generator.
const game_driver driver_abc80h = { "src/drux/drivers/abc80.cpp", "abc80", "abc80h", "ABC 80 (Hungary)", "1978",
	                                "Budapesti Radiotechnikai Gyar", abc80_config, INPUT_PORTS_NAME(abc80), nullptr,
	                                ROM_NAME(abc80h), nullptr, GAME_SUPPORTS_SAVE };
