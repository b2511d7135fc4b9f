// intv.cpp - the Intellivision (a CP1610 with the STIC, an AY-3-8914 whose
// ports read the hand controllers, and a cartridge) and its Keyboard
// Component (a 6502 sharing 16 K words of RAM with the CP1610, a
// typewriter keyboard, cassette registers and a 40 x 24 text overlay).
//
// CP1610 words (one word per address):
//   0000-003F  STIC            0100-01EF  8-bit RAM     01F0-01FF  AY-3-8914
//   0200-035F  16-bit RAM      1000-1FFF  executive     3000-37FF  GROM
//   3800-39FF  GRAM            4800-7FFF  cartridge     8000-BFFF  shared RAM (kbd)
#include "drux/drivers/intv.h"

#include "drux/devices/cartslot.h"
#include "drux/softlist.h"
#include "emu/cpu/cp1610/cp1610.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"

// Runs the console and its keyboard add-on: the AY chip with its controller ports, the 6502's
// register page, the text overlay, and the tables that build machines from them. A controller read
// goes from the CP1610 through the AY handlers to the chip's port callbacks, which scan the input
// ports. On the keyboard machine, 6502 writes to the register page set the text, cursor and
// key-row variables, and the next video update uses the text and cursor ones to draw over the STIC
// picture. The processors share intvkbd_dualport_ram, whose low bytes and bits 8-9 the 6502 sees
// in separate windows.
int intvkbd_text_blanked;
// The text lives in a circular buffer of text_rows rows, 25 at first and 1 to 64 once the 6502
// sets it. text_top_row is the row just before the first one shown: with 25 rows and a value of
// 24, the screen starts at row 0.
uint8_t text_rows = 25, text_top_row, cursor_row, cursor_column;

namespace {

/* ----- the sound chip ----- */

const uint8_t ay8914_register_map[16] = { 0, 2, 4, 11, 1, 3, 5, 12, 7, 6, 13, 8, 9, 10, 14, 15 };

// The tag has to match the one the machine configuration gives the sound chip.
running_device *psg(running_machine *machine) { return machine_find_device(machine, "ay8910"); }

// The AY-3-8914 orders its registers differently from the emulated AY-3-8910, so the offset is
// translated first: a read of 01F3 is offset 3 and selects register 11. The chip returns 8 bits,
// so the upper half of the word reads as 0.
uint16_t AY8914_directread_port_0_lsb_r(address_space *space, offs_t offset, uint16_t)
{
	running_device *ay = psg(space->machine);
	// The register is latched anew on each access, so no access depends on which register an
	// earlier one selected.
	ay8910_address_w(ay, 0, ay8914_register_map[offset & 15]);
	return ay8910_r(ay, 0);
}

// Only the low byte of the word reaches the chip: writing 0x1234 to 01F8 is offset 8 and puts 0x34
// into register 7.
void AY8914_directwrite_port_0_lsb_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	running_device *ay = psg(space->machine);
	ay8910_address_w(ay, 0, ay8914_register_map[offset & 15]);
	ay8910_data_w(ay, 0, uint8_t(data));
}

/* ----- hand controllers ----- */

const uint8_t controller_codes[3][8] = {
	// IN0, bit 7 first: 1-8
	{ 0x81, 0x41, 0x21, 0x82, 0x42, 0x22, 0x84, 0x44 },
	// IN1: 9, DEL, 0, ENTER, But1-3, -
	{ 0x24, 0x88, 0x48, 0x28, 0xa0, 0x60, 0xc0, 0x00 },
	// IN2: UP, PGUP, RIGHT, PGDN, DOWN, END, LEFT, HOME
	{ 0x04, 0x16, 0x02, 0x13, 0x01, 0x19, 0x08, 0x1c },
};

// Builds the code a hand controller puts on its eight lines by ORing the codes of all pressed
// keys, as keys closing shared contacts would. Key 1 (0x81) with UP (0x04) gives 0x85 before the
// inversion.
uint8_t intv_controller(const address_space *space)
{
	static const char *const ports[3] = { "IN0", "IN1", "IN2" };
	uint8_t code = 0;
	for (int p = 0; p < 3; p++)
	{
		const uint32_t keys = input_port_read(space->machine, ports[p]);
		// Bit 7 of a port goes with table entry 0, so the order of the port masks and of
		// controller_codes has to change together. Key 5 is mask 0x08, which is b = 4 and code
		// 0x42.
		for (int b = 0; b < 8; b++)
			if (keys & (0x80 >> b))
				code |= controller_codes[p][b];
	}
	// The lines are active low: with nothing pressed the result is 0xff, and key 1 alone gives
	// 0x7e.
	return uint8_t(~code);
}

// Both AY ports return the same reading, so the two hand controllers act as one. The CP1610 gets
// here by reading 01FE or 01FF, which keep their numbers 14 and 15 in the register map.
uint8_t intv_port_a_r(const address_space *space, offs_t) { return intv_controller(space); }
uint8_t intv_port_b_r(const address_space *space, offs_t) { return intv_controller(space); }

/* ----- Keyboard Component: the 6502's side ----- */

const char *const tape_mode_names[8] = { "IDLE", "IDLE", "IDLE", "IDLE", "EJECT", "PLAY/RECORD", "REWIND", "FF" };
// Stays within 0-7, since only three bit latches write it; that makes it a valid index into
// tape_mode_names.
int tape_motor_mode;
int tape_latches[5], tape_latch_40, tape_interrupts_enabled, tape_int_pending;
// Four bit latches write this, so it can reach 15 although only rows 0-9 exist; the read at 4060
// checks the range.
int intvkbd_keyboard_row;

// Moves one bit of the TEST port to bit 7, where the 6502 can test it through its sign flag. The
// result is 0x80 or 0x00.
uint8_t test_bit(running_machine *machine, int bit)
{
	return uint8_t(((input_port_read(machine, "TEST") >> bit) & 1) << 7);
}

// 4000-40FF are the I/O registers; from 4100 on, bits 8-9 of the shared
// words, 4100 being word 0 (the CP1610's 8000).
uint8_t intvkbd_dualport8_msb_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	// The I/O page displaces the shared words by 0x100, so 4123 reads word 0x23. Only bits 8-9 are
	// returned; the low byte has its own window at 0000-3FFF.
	if (offset >= 0x100)
		return uint8_t((intvkbd_dualport_ram[offset - 0x100] >> 8) & 3);
	static const char *const tape_reads[6] = { "XOR Data?", "Sense 1?", "Sense 2?", "Tape Present", "Comp (339/1)",
		                                       "Clocked Comp (339/13)" };
	uint8_t value;
	switch (offset)
	{
		case 0x00: case 0x01: case 0x02: case 0x03: case 0x04: case 0x05:
			// The order is reversed: 4000 reads TEST bit 7, labelled Tape Test 0, and 4005 reads
			// bit 2, Tape Test 5.
			value = test_bit(machine, 7 - int(offset));
			logerror("TAPE: Read %02x from 0x40%02x - %s\n", value, unsigned(offset), tape_reads[offset]);
			return value;
		case 0x06:
			// The pending flags read inverted: bit 7 is clear while an interrupt waits and set
			// when there is none.
			value = intv_sr1_int_pending ? 0x00 : 0x80;
			logerror("TAPE: Read %02x from 0x40%02x - SR1 Int Pending\n", value, unsigned(offset));
			return value;
		case 0x07:
			value = tape_int_pending ? 0x00 : 0x80;
			logerror("TAPE: Read %02x from 0x40%02x - Tape? Int Pending\n", value, unsigned(offset));
			return value;
		case 0x60:
		{
			static const char *const rows[10] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4",
				                                  "ROW5", "ROW6", "ROW7", "ROW8", "ROW9" };
			// Keys are active low, so 0xff for rows 10-15 means that nothing is pressed. The check
			// also keeps the index inside the ten names.
			return intvkbd_keyboard_row < 10 ? uint8_t(input_port_read(machine, rows[intvkbd_keyboard_row])) : 0xff;
		}
		case 0x80:
			logerror("TAPE: Read %02x from 0x40%02x, clear tape int pending\n", 0, unsigned(offset));
			tape_int_pending = 0;
			return 0;
		// Reading this address acknowledges the SR1 interrupt, just as writing it does, so a read
		// is not free of side effects.
		case 0xa0:
			logerror("TAPE: Read %02x from 0x40%02x, clear SR1 int pending\n", 0, unsigned(offset));
			intv_sr1_int_pending = 0;
			return 0;
		default:
			break;
	}
	if (offset >= 0xc0 && offset <= 0xcf)
	{
		switch (offset - 0xc0)
		{
			case 8: return cursor_row;
			case 9: return cursor_column;
			// The read itself scrolls the text by one row and returns the new value. With 25 rows,
			// 24 becomes 25 % 25 = 0.
			case 11:
				text_top_row = uint8_t((text_top_row + 1) % text_rows);
				return text_top_row;
			default: return 0;
		}
	}
	value = uint8_t((intvkbd_dualport_ram[offset] >> 8) & 3);
	logerror("Unknown read %02x from 0x40%02x\n", value, unsigned(offset));
	return value;
}

// Writes from the 6502: above the I/O page they set bits 8-9 of a shared word, and within it they
// act on single-bit latches, interrupt acknowledges and the text registers at 40C0-40CF.
void intvkbd_dualport8_msb_w(address_space *space, offs_t offset, uint8_t data)
{
	if (offset >= 0x100)
	{
		uint16_t &w = intvkbd_dualport_ram[offset - 0x100];
		// The low byte survives because it is written through the other window, and bits 10-15
		// become 0. With 0x0141 in the word, writing 0x06 leaves 0x0241.
		w = uint16_t((w & 0x00ff) | (data & 3) << 8);
		return;
	}
	// For the latches the address picks the bit and only data bit 0 gives its value.
	const int b = data & 1;
	switch (offset)
	{
		case 0x20: case 0x21: case 0x22:
		{
			// 4020 is the highest bit here. From mode 0, a 1 to 4020 gives 4 (EJECT) and a further
			// 1 to 4021 gives 6 (REWIND), so modes are passed through on the way and logged.
			const int bit = 2 - int(offset - 0x20);
			tape_motor_mode = (tape_motor_mode & ~(1 << bit)) | b << bit;
			logerror("TAPE: Motor Mode: %s\n", tape_mode_names[tape_motor_mode]);
			return;
		}
		case 0x23: case 0x24: case 0x25: case 0x26: case 0x27: tape_latches[offset - 0x23] = b; return;
		case 0x40: tape_latch_40 = b; return;
		case 0x41:
			tape_interrupts_enabled = b;
			logerror(b ? "TAPE: Tape Interrupts Enabled\n" : "TAPE: Tape Interrupts Disabled\n");
			return;
		case 0x42:
			logerror(b ? "TAPE: Cart Bus Interrupts Disabled\n" : "TAPE: Cart Bus Interrupts Enabled\n");
			return;
		// The sense is inverted: writing 1 shows the text and 0 blanks it.
		case 0x43: intvkbd_text_blanked = !b; return;
		case 0x44: case 0x45: case 0x46: case 0x47:
		{
			// Here the first address is the lowest bit, the reverse of the motor latches. Row 9
			// needs a 1 at 4044 and 4047 and a 0 at 4045 and 4046.
			const int bit = int(offset - 0x44);
			intvkbd_keyboard_row = (intvkbd_keyboard_row & ~(1 << bit)) | b << bit;
			return;
		}
		case 0x80:
			logerror("TAPE: Write to 0x40%02x, clear tape int pending\n", unsigned(offset));
			tape_int_pending = 0;
			return;
		case 0xa0:
			logerror("TAPE: Write to 0x40%02x, clear SR1 int pending\n", unsigned(offset));
			intv_sr1_int_pending = 0;
			return;
		default: break;
	}
	if (offset >= 0xc0 && offset <= 0xcf)
	{
		switch (offset - 0xc0)
		{
			// Adding 1 after the mask keeps the count within 1-64, so the modulo operations on it
			// cannot divide by zero. Writing 0x18 gives 25 rows.
			case 3: text_rows = uint8_t((data & 0x3f) + 1); break;
			// Stored without reduction to the row count; the modulo in the video update brings it
			// into range.
			case 6: text_top_row = data; break;
			case 11: text_top_row = uint8_t((text_top_row + 1) % text_rows); break;
			// Writes use 12 for the column and 13 for the row, while reads use 8 for the row and 9
			// for the column.
			case 12: cursor_column = data; break;
			case 13: cursor_row = data; break;
			default: break;
		}
		return;
	}
	logerror("%04X: Unknown write %02x to 0x40%02x\n",
	         unsigned(device_get_info_int(machine_find_device(space->machine, "keyboard"), CPUINFO_REGISTER + REG_GENPC)),
	         data, unsigned(offset));
}

// Timer callback that ends the pulse begun by intvkbd_interrupt; the pointer and the number passed
// to it are not used.
void intv_interrupt2_complete(running_machine *machine, void *, int32_t)
{
	cpu_queue_input_line(machine_find_device(machine, "keyboard"), M6502_IRQ_LINE, CLEAR_LINE);
}

// Runs once per vertical blank for the 6502 and gives it an interrupt pulse of limited length.
void intvkbd_interrupt(running_device *device)
{
	cpu_queue_input_line(device, M6502_IRQ_LINE, ASSERT_LINE);
	// The IRQ input is level-sensitive, so a line left asserted would interrupt again after each
	// return. 100 cycles at 1789772 Hz are about 56 microseconds.
	timer_call_once(device->machine, cpu_cycles_to_attotime(device, 100), nullptr, 0, intv_interrupt2_complete,
	                __FILE__, __LINE__, "intv_interrupt2_complete");
}

void intv_start(running_machine *) { intv_stic_reset_state(); }

} // namespace

// The STIC picture is copied first and the text drawn over it with pen 0 left out, so the picture
// shows through between the strokes. The text covers 40 * 8 = 320 by 24 * 8 = 192 pixels.
uint32_t intvkbd_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	video_update_generic_tmpbitmap(screen, bitmap, cliprect);
	// The zero test protects the modulo operations below.
	if (intvkbd_text_blanked || text_rows == 0)
		return 0;
	const uint8_t *videoram = static_cast<const uint8_t *>(machine->generic.videoram);
	// With 25 rows and a top value of 24, this starts at row 0 and the loop shows rows 0-23; row
	// 24 stays hidden, ready to scroll in.
	int t = (text_top_row + 1) % text_rows;
	for (int r = 0; r < 24; r++)
	{
		// Rows lie 64 bytes apart though only 40 are shown. The mask keeps the index inside the 2
		// KB of text RAM, so row 32 reads the same bytes as row 0.
		for (int c = 0; c < 40; c++)
			gfx_draw_transparent_pen(bitmap, cliprect, machine->gfx[1], videoram[(t * 64 + c) & 0x7ff], 7, 0, 0, 8 * c,
			                         8 * r, 0);
		// The comparison uses the buffer row, so the cursor moves with its text when the screen
		// scrolls. It is drawn after the row's characters, and column 1 is the leftmost cell: 8 *
		// 1 - 8 = 0.
		if (t == cursor_row)
			gfx_draw_transparent_pen(bitmap, cliprect, machine->gfx[1], 191, 7, 0, 0, 8 * cursor_column - 8, 8 * r,
			                         0);
		t = (t + 1) % text_rows;
	}
	return 0;
}

/* ----- address maps ----- */

#define INTV_CONSOLE_MAP \
	AM_RANGE(0x0000, 0x003f) AM_READWRITE(intv_stic_r, intv_stic_w) \
	AM_RANGE(0x0100, 0x01ef) AM_READWRITE(intv_ram8_r, intv_ram8_w) \
	AM_RANGE(0x01f0, 0x01ff) AM_READWRITE(AY8914_directread_port_0_lsb_r, AY8914_directwrite_port_0_lsb_w) \
	AM_RANGE(0x0200, 0x035f) AM_READWRITE(intv_ram16_r, intv_ram16_w) \
	AM_RANGE(0x1000, 0x1fff) AM_ROM \
	AM_RANGE(0x3000, 0x37ff) AM_ROM \
	AM_RANGE(0x3800, 0x39ff) AM_READWRITE(intv_gram_r, intv_gram_w)

// clang-format off
static ADDRESS_MAP_START(intv_mem, ADDRESS_SPACE_PROGRAM, 16)
	INTV_CONSOLE_MAP
	AM_RANGE(0x4800, 0x7fff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(intvkbd_mem, ADDRESS_SPACE_PROGRAM, 16)
	INTV_CONSOLE_MAP
	AM_RANGE(0x4800, 0x6fff) AM_ROM
	AM_RANGE(0x7000, 0x7fff) AM_ROM
	AM_RANGE(0x8000, 0xbfff) AM_READWRITE(intvkbd_dualport16_r, intvkbd_dualport16_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(intvkbd2_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE(intvkbd_dualport8_lsb_r, intvkbd_dualport8_lsb_w)
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE(intvkbd_dualport8_msb_r, intvkbd_dualport8_msb_w)
	AM_RANGE(0xb7f8, 0xb7ff) AM_RAM
	AM_RANGE(0xb800, 0xbfff) AM_RAM AM_BASE_GENERIC(videoram)
	AM_RANGE(0xc000, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define INTV_KEY(mask, name, item) PORT_BIT(mask, 0, KEYPAD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define INTV_DISC(mask, name, item) PORT_BIT(mask, 0, OTHER) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

#define INTV_CONTROLLER_PORTS \
	PORT_START("IN0") \
	INTV_KEY(0x80, "1", 1_PAD) INTV_KEY(0x40, "2", 2_PAD) INTV_KEY(0x20, "3", 3_PAD) INTV_KEY(0x10, "4", 4_PAD) \
	INTV_KEY(0x08, "5", 5_PAD) INTV_KEY(0x04, "6", 6_PAD) INTV_KEY(0x02, "7", 7_PAD) INTV_KEY(0x01, "8", 8_PAD) \
	PORT_START("IN1") \
	INTV_KEY(0x80, "9", 9_PAD) INTV_KEY(0x40, "DEL", MINUS_PAD) INTV_KEY(0x20, "0", 0_PAD) \
	INTV_KEY(0x10, "ENTER", PLUS_PAD) \
	PORT_BIT(0x08, 0, BUTTON1) PORT_NAME("But1") PORT_PLAYER(1) \
	PORT_BIT(0x04, 0, BUTTON2) PORT_NAME("But2") PORT_PLAYER(1) \
	PORT_BIT(0x02, 0, BUTTON3) PORT_NAME("But3") PORT_PLAYER(1) \
	PORT_START("IN2") \
	INTV_DISC(0x80, "UP", UP) INTV_DISC(0x40, "PGUP", PGUP) INTV_DISC(0x20, "RIGHT", RIGHT) \
	INTV_DISC(0x10, "PGDN", PGDN) INTV_DISC(0x08, "DOWN", DOWN) INTV_DISC(0x04, "END", END) \
	INTV_DISC(0x02, "LEFT", LEFT) INTV_DISC(0x01, "HOME", HOME) \
	PORT_START("IN3") PORT_START("IN4") PORT_START("IN5")

// clang-format off
INPUT_PORTS_START(intv)
	INTV_CONTROLLER_PORTS
INPUT_PORTS_END
// clang-format on

#define KB(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define NC(mask) PORT_BIT(mask, mask, UNUSED) PORT_NAME("NC")

// clang-format off
INPUT_PORTS_START(intvkbd)
	INTV_CONTROLLER_PORTS
	PORT_START("ROW0")
	KB(0x01, "SHIFT", LSHIFT) KB(0x02, "CTRL", LCONTROL) NC(0x04) NC(0x08) NC(0x10) NC(0x20) NC(0x40) NC(0x80)
	PORT_START("ROW1")
	KB(0x01, "LOCK", RSHIFT) KB(0x02, "REPEAT", RCONTROL) NC(0x04) NC(0x08) NC(0x10) NC(0x20) NC(0x40) NC(0x80)
	PORT_START("ROW2")
	KB(0x01, "SPACE", SPACE) NC(0x02) KB(0x04, "X", X) KB(0x08, "V", V) KB(0x10, "N", N) KB(0x20, ",", COMMA)
	KB(0x40, "/ ?", SLASH) NC(0x80)
	PORT_START("ROW3")
	KB(0x01, "Clear Screen", LALT) NC(0x02) KB(0x04, "Z", Z) KB(0x08, "C", C) KB(0x10, "B", B) KB(0x20, "M", M)
	KB(0x40, ".", STOP) KB(0x80, "cursor right", RIGHT)
	PORT_START("ROW4")
	KB(0x01, "TAB", TAB) NC(0x02) KB(0x04, "S", S) KB(0x08, "F", F) KB(0x10, "H", H) KB(0x20, "K", K)
	KB(0x40, "; :", COLON) KB(0x80, "cursor down", BACKSLASH)
	PORT_START("ROW5")
	KB(0x01, "Q", Q) NC(0x02) KB(0x04, "W", W) KB(0x08, "R", R) KB(0x10, "Y", Y) KB(0x20, "I", I) KB(0x40, "P", P)
	KB(0x80, "] }", CLOSEBRACE)
	PORT_START("ROW6")
	KB(0x01, "1 !", 1) NC(0x02) KB(0x04, "3 #", 3) KB(0x08, "5 %", 5) KB(0x10, "7 &", 7) KB(0x20, "9 (", 9)
	KB(0x40, "_ -", MINUS) KB(0x80, "cursor up", UP)
	PORT_START("ROW7")
	KB(0x01, "[ {", OPENBRACE) NC(0x02) KB(0x04, "2 @", 2) KB(0x08, "4 $", 4) KB(0x10, "6", 6) KB(0x20, "8 *", 8)
	KB(0x40, "0 )", 0) KB(0x80, "= +", EQUALS)
	PORT_START("ROW8")
	KB(0x01, "ESC", ESC) NC(0x02) KB(0x04, "E", E) KB(0x08, "T", T) KB(0x10, "U", U) KB(0x20, "O", O)
	KB(0x40, "cursor left", LEFT) KB(0x80, "Return", ENTER)
	PORT_START("ROW9")
	KB(0x01, "A", A) NC(0x02) KB(0x04, "D", D) KB(0x08, "G", G) KB(0x10, "J", J) KB(0x20, "L", L)
	KB(0x40, "' \"", QUOTE) KB(0x80, "Del", BACKSPACE)
	PORT_START("TEST")
	PORT_BIT(0x80, 0, OTHER) PORT_NAME("Tape Test 0") PORT_CODE(KEYCODE(ITEM_ID_0_PAD))
	PORT_BIT(0x40, 0, OTHER) PORT_NAME("Tape Test 1") PORT_CODE(KEYCODE(ITEM_ID_1_PAD))
	PORT_BIT(0x20, 0, OTHER) PORT_NAME("Tape Test 2") PORT_CODE(KEYCODE(ITEM_ID_2_PAD))
	PORT_BIT(0x10, 0, OTHER) PORT_NAME("Tape Test 3") PORT_CODE(KEYCODE(ITEM_ID_3_PAD))
	PORT_BIT(0x08, 0, OTHER) PORT_NAME("Tape Test 4") PORT_CODE(KEYCODE(ITEM_ID_4_PAD))
	PORT_BIT(0x04, 0, OTHER) PORT_NAME("Tape Test 5") PORT_CODE(KEYCODE(ITEM_ID_5_PAD))
	PORT_BIT(0x02, 0, OTHER) PORT_NAME("Tape Test 6") PORT_CODE(KEYCODE(ITEM_ID_6_PAD))
	PORT_BIT(0x01, 0, OTHER) PORT_NAME("Tape Test 7") PORT_CODE(KEYCODE(ITEM_ID_7_PAD))
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

// Each source bit and row doubled: 16 x 16 pixels from an 8 x 8 card.
static const gfx_layout intv_gromlayout = {
	16, 16, 256, 1, { 0 },
	{ 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7 },
	{ 0, 0, 16, 16, 32, 32, 48, 48, 64, 64, 80, 80, 96, 96, 112, 112 },
	128
};

// 256 characters of 64 bits each take 0x800 bytes, exactly the size of the gfx1 region.
static const gfx_layout intvkbd_charlayout = {
	8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }, { 0, 8, 16, 24, 32, 40, 48, 56 }, 64
};

// Region offsets are in bytes and CP1610 addresses in words, so 0x6000 is word 3000, the start of
// the GROM. 256 cards of 16 bytes end at word 37FF.
static const gfx_decode_entry intv_gfxdecode[] = { { "maincpu", 0x6000, &intv_gromlayout, 0, 256, 0, 0 },
	                                               { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// The order matters: the text overlay draws from machine->gfx[1], so the character set has to stay
// second.
static const gfx_decode_entry intvkbd_gfxdecode[] = { { "maincpu", 0x6000, &intv_gromlayout, 0, 256, 0, 0 },
	                                                  { "gfx1", 0, &intvkbd_charlayout, 0, 256, 0, 0 },
	                                                  { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// The two port callbacks receive the main processor's address space, through which intv_controller
// finds the machine. No port write handlers are set.
static const ay8910_interface intv_ay8914_interface = {
	AY8910_LEGACY_OUTPUT,
	{ 1000, 1000, 1000 },
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, intv_port_a_r),
	DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, intv_port_b_r),
	DEVCB_NULL,
	DEVCB_NULL
};

// The keyboard machine includes this configuration and then replaces the memory map, graphics and
// video update and swaps the cart slot for two others, so other changes made here reach both
// machines. The refresh period is in attoseconds and comes to about 59.92 Hz.
MCONFIG_START(intv_machine_config)
	MCONFIG_CPU_ADD("maincpu", cp1610_get_info, 894886)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, intv_mem)
	MCONFIG_CPU_VBLANK_INT("screen", intv_interrupt)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_START(intv_start)
	MCONFIG_MACHINE_RESET(intv_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16688918558077436LL)
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(INTV_WIDTH, INTV_HEIGHT)
	MCONFIG_SCREEN_VISIBLE_AREA(0, INTV_WIDTH - 1, 0, INTV_HEIGHT - 1)
	MCONFIG_GFXDECODE(intv_gfxdecode)
	MCONFIG_PALETTE_LENGTH(1024)
	MCONFIG_PALETTE_INIT(intv_palette_init)
	MCONFIG_VIDEO_START(intv_video_start)
	MCONFIG_VIDEO_UPDATE(video_update_generic_tmpbitmap)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("ay8910", SOUND_AY8910, 1789772)
	MCONFIG_SOUND_CONFIG(intv_ay8914_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("int,rom,bin,itv")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("intv_cart")
	MCONFIG_CARTSLOT_LOAD(intv_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "intv")
MCONFIG_END

#define INTVKBD_SLOT(tag) \
	MCONFIG_CARTSLOT_ADD(tag) \
	MCONFIG_CARTSLOT_EXTENSION_LIST("int,rom,bin,itv") \
	MCONFIG_CARTSLOT_NOT_MANDATORY \
	MCONFIG_CARTSLOT_LOAD(intvkbd_cart_load)

MCONFIG_START(intvkbd_machine_config)
	MCONFIG_INCLUDE(intv_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, intvkbd_mem)

	MCONFIG_CPU_ADD("keyboard", m6502_get_info, 1789772)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, intvkbd2_mem)
	MCONFIG_CPU_VBLANK_INT("screen", intvkbd_interrupt)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 6000)

	MCONFIG_GFXDECODE(intvkbd_gfxdecode)
	MCONFIG_VIDEO_UPDATE(intvkbd_video_update)

	MCONFIG_DEVICE_REMOVE("cart")
	INTVKBD_SLOT("cart1")
	INTVKBD_SLOT("cart2")
MCONFIG_END

/* ----- ROM sets ----- */

#define INTV_GROM ROMX_LOAD("grom.bin", 0x6001, 0x800, CRC(683a4158), ROM_SKIP(1))

ROM_START(intv)
	ROM_REGION16_BE(0x20000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("exec.bin", 0x2000, 0x2000, CRC(cbce86f7))
	INTV_GROM
ROM_END

ROM_START(intvsrs)
	ROM_REGION16_BE(0x20000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("searsexc.bin", 0x2000, 0x2000, CRC(ea552a22))
	INTV_GROM
ROM_END

ROM_START(intvkbd)
	ROM_REGION16_BE(0x20000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("exec.bin", 0x2000, 0x2000, CRC(cbce86f7))
	INTV_GROM
	ROM_LOAD("024.u60", 0xe000, 0x1000, CRC(4f7998ec))
	ROM_LOAD16_BYTE("4d72.u62", 0xf000, 0x800, CRC(aa57c594))
	ROM_LOAD16_BYTE("4d71.u63", 0xf001, 0x800, CRC(069b2f0b))
	ROM_REGION(0x10000, "keyboard", ROMREGION_ERASEFF)
	ROM_LOAD("0104.u20", 0xc000, 0x1000, CRC(5c6f1256))
	ROM_RELOAD(0xe000, 0x1000)
	ROM_LOAD("cpu2d.u21", 0xd000, 0x1000, CRC(2c2dba33))
	ROM_RELOAD(0xf000, 0x1000)
	ROM_REGION(0x800, "gfx1", 0)
	ROM_LOAD("4c52.u34", 0x0000, 0x0800, CRC(cbeb2e96))
ROM_END

/* ----- system records ----- */

#define INTV_DRIVER(name, parent, year, maker, description, config, ports, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/intv.cpp", parent, #name, description, year, maker, \
	                                    config, INPUT_PORTS_NAME(ports), nullptr, ROM_NAME(name), "0", flags };

INTV_DRIVER(intv,    "0",    "1979", "Mattel", "Intellivision", intv_machine_config, intv, 0)
INTV_DRIVER(intvsrs, "intv", "1981", "Mattel", "Intellivision (Sears)", intv_machine_config, intv, 0)
INTV_DRIVER(intvkbd, "intv", "1981", "Mattel", "Intellivision Keyboard Component (Unreleased)",
            intvkbd_machine_config, intvkbd, GAME_NOT_WORKING)
