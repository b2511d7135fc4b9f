// glasgow.cpp - the Hegener + Glaser Glasgow family of chess computers: a
// 68000 (68020 on the 32-bit models) with a four-digit display, a keypad and
// a beeper. The Glasgow board itself has 64 square sensors that read the
// pieces standing on them and 64 square LEDs; a press on a square lifts or
// puts down a piece.
#include "mephisto.h"

#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/beep.h"
#include "emu/timer.h"

#include <cstdio>

namespace {

// Emulates the memory-mapped display, keys, board and beeper through three groups of handlers, one
// for each address map, that share the file-level state below. Start binds the outputs and input
// ports and arms the interrupt timer, so it must run before a handler touches them; reset then
// numbers the squares and sets up the pieces. In the Glasgow group the program writes a key latch
// or a row pattern and reads back a comparison or a sensor row, and the order of board reads and
// writes decides what the LEDs show. The other two groups choose a key line by earlier writes and
// read it directly.
struct board_square
{
	// Mirrors the column within the row: array index 0 has field 7, index 7 has field 0 and index
	// 63 has field 56.
	uint8_t field;   // the square's LED and output number
	uint8_t piece;   // 0 empty, 1-12 a piece
};

board_square m_board[64];    // row-major, row 0 first
uint16_t board_row;          // 0-7, or 248 for none
uint8_t  board_read;         // a sensor row was read since the last board write
uint16_t led_row;            // active-low LED rows
uint8_t  key_latch;
// Only glasgow_lcd_w tests this flag. The Amsterdam and Dallas 32 handlers set it too, but their
// digits go through show_digit, which writes regardless of it.
uint8_t  lcd_flag;           // 0: display writes shown, 0xFF: ignored
uint8_t  lcd_invert;         // bit 0: display data inverted
uint8_t  key_select;         // 0 "LINE0", 1 "LINE1"
uint8_t  lcd_shift_counter;
uint8_t  mouse_col;
uint16_t mouse_hold;         // 0, or the row counter + 1 of the press taken
uint8_t  piece_hand;

// Codes 1-6 are one side's pawn, knight, bishop, rook, queen and king, and 7-12 are the other
// side's in the same order. Adding 6 changes the side: rook 4 at index 56 faces rook 10 at index
// 0.
const uint8_t start_pieces[64] = {
	10, 8, 9, 11, 12, 9, 8, 10,
	7, 7, 7, 7, 7, 7, 7, 7,
	0, 0, 0, 0, 0, 0, 0, 0,
	0, 0, 0, 0, 0, 0, 0, 0,
	0, 0, 0, 0, 0, 0, 0, 0,
	0, 0, 0, 0, 0, 0, 0, 0,
	1, 1, 1, 1, 1, 1, 1, 1,
	4, 2, 3, 5, 6, 3, 2, 4,
};

mephisto_output digits[4];
mephisto_output square_leds[64];   // by field
mephisto_output pieces[64];        // "P" + 63 - field

// "LINE0" to "LINE10", null where the record has no such port.
const input_port_config *lines[11];

// The caller passes the idle level of the port as the absent value, so that a record without the
// port reads as "nothing pressed": 0xff for active-low lines, 0 for active-high ones.
uint32_t read_line(int n, uint32_t absent)
{
	return lines[n] != nullptr ? input_port_read_direct(lines[n]) : absent;
}

running_device *beeper(running_machine *machine)
{
	return machine_find_device(machine, "beep");
}

void show_digit(uint8_t segments)
{
	mephisto_output_set(digits[lcd_shift_counter], segments);
	// Digits fill from 3 down to 0. The mask handles the wrap: 0 - 1 is -1, and -1 & 3 is 3.
	lcd_shift_counter = (lcd_shift_counter - 1) & 3;
}

uint32_t selected_keys()
{
	return read_line(key_select ? 1 : 0, 0);
}

/* ----- the Glasgow board and keys ----- */

void glasgow_lcd_w(address_space *, offs_t, uint16_t data, uint16_t)
{
	if (lcd_flag == 0)
		mephisto_output_set(digits[lcd_shift_counter], data >> 8);
	// The position advances even when the write was ignored, so a blanked group of four writes
	// still ends on the digit where it began.
	lcd_shift_counter = (lcd_shift_counter - 1) & 3;
}

void glasgow_lcd_flag_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	const uint16_t d = data & 0x8100;
	// The tone bit takes precedence: while it is set, display writes are ignored whatever bit 15
	// holds. Showing digits again takes a write with both bits clear, which also silences the
	// beeper.
	if (d & 0x0100)
	{
		beep_set_state(beeper(space->machine), 1);
		lcd_flag = 0xff;
	}
	else
	{
		beep_set_state(beeper(space->machine), 0);
		if (d & 0x8000)
			lcd_flag = 0xff;
		else
		{
			lcd_flag = 0;
			key_select = 1;
		}
	}
}

uint16_t glasgow_keys_r(address_space *, offs_t, uint16_t)
{
	// Each read samples one row of squares, so a full scan takes eight reads, and a press is
	// noticed only when its row comes round. The counter moves first, so from 0 the next row
	// sampled is 1.
	mouse_col = (mouse_col + 1) & 7;
	const uint32_t value = read_line(2 + mouse_col, 0xff) & 0xff;
	if (value != 0xff && mouse_hold == 0)
	{
		const uint8_t pressed = uint8_t(~value);
		// Clearing the lowest set bit leaves zero only if exactly one square is pressed; 0x08 &
		// 0x07 is 0, but 0x0c & 0x0b is 0x08 and is rejected.
		if ((pressed & (pressed - 1)) == 0)
		{
			int b = 0;
			while (!(pressed & (1u << b)))
				b++;
			// Port bits count against the array columns. With mouse_col 2 (LINE4) and value 0xf7,
			// pressed is 0x08, b is 3 and the index is 2 * 8 + 7 - 3 = 20, whose field is 19, that
			// is 2 * 8 + 3.
			board_square &square = m_board[mouse_col * 8 + 7 - b];
			if (piece_hand == 0)
			{
				if (square.piece != 0)
				{
					piece_hand = square.piece;
					square.piece = 0;
				}
			}
			else if (square.piece == 0)
			{
				square.piece = piece_hand;
				piece_hand = 0;
			}
		}
		else
			logerror("Position out of bound!");
		// Set even if the press moved nothing or was rejected. Until this same row reads 0xff
		// again, presses on all rows are ignored, so holding a square acts once instead of lifting
		// and dropping the piece on alternate scans. The + 1 keeps row 0 distinct from "no press".
		mouse_hold = mouse_col + 1;
	}
	else if (value == 0xff && mouse_hold == mouse_col + 1)
		mouse_hold = 0;
	// LINE10 is one field over all eight bits, so a press takes it from 0xff to 0. The piece in
	// hand is then discarded and does not return to the board.
	if (read_line(10, 0xff) == 0)
		piece_hand = 0;
	uint16_t data = 0;
	// The whole line is compared with the latch, not single bits. With the latch at 0xff, pressing
	// "ENT" makes LINE0 0xf7 and sets 0x0200; with the latch at 0xf7 the same key clears that
	// flag.
	if (key_latch != read_line(0, 0xff))
		data |= 0x0200;
	if (key_latch != read_line(1, 0xff))
		data |= 0x0100;
	return data;
}

void glasgow_keys_w(address_space *, offs_t, uint16_t data, uint16_t)
{
	key_latch = uint8_t(data >> 8);
	// Piece outputs are refreshed only here, so a piece moved in glasgow_keys_r appears at the
	// next key write. The index reverses the field: the piece at array index 56 has field 63 and
	// goes to "P0".
	for (const board_square &square : m_board)
		mephisto_output_set(pieces[63 - square.field], square.piece);
}

uint16_t glasgow_board_r(address_space *, offs_t, uint16_t)
{
	uint16_t data = 0;
	// An empty square gives a 1 in the high byte, column 0 at bit 8. In the starting position row
	// 2 reads 0xff00 and row 0 reads 0. With no row selected the result is also 0, the same as a
	// full row.
	if (board_row <= 7)
		for (int c = 0; c < 8; c++)
			if (m_board[board_row * 8 + c].piece == 0)
				data |= uint16_t(0x100u << c);
	board_read = 1;
	return data;
}

void glasgow_board_w(address_space *, offs_t, uint16_t data, uint16_t)
{
	const uint8_t high = uint8_t(data >> 8);
	board_row = 248;
	// A row counts as selected only if its bit is the single clear one: 0xfe is row 0 and 0x7f is
	// row 7. Other patterns leave 248.
	for (int row = 0; row < 8; row++)
		if (high == uint8_t(~(1u << row)))
			board_row = uint16_t(row);
	// A write that follows a sensor read is treated as part of a board scan: it zeroes the LED
	// pattern, and the next write to glasgow_beeper_w then turns the LEDs off. Only a write with
	// no read since the previous one loads the LED rows.
	if (board_read)
	{
		led_row = 0;
		board_read = 0;
	}
	else
		led_row = high;
	lcd_invert = 1;
}

// Drives the square LEDs: the columns set in the high byte on the rows
// whose bit is clear in the LED row pattern.
void glasgow_beeper_w(address_space *, offs_t, uint16_t data, uint16_t)
{
	const uint8_t f = uint8_t(data >> 8);
	if (f == 0 || led_row == 0)
	{
		for (const board_square &square : m_board)
			mephisto_output_set(square_leds[square.field], 0);
		return;
	}
	// This loop only turns LEDs on; those lit by earlier writes stay lit until the branch above
	// clears all 64. With led_row 0xfe and f 0x01, the square at index 0 is chosen and "led7"
	// lights.
	for (int r = 0; r < 8; r++)
		if (!(led_row & (1u << r)))
			for (int c = 0; c < 8; c++)
				if (f & (1u << c))
					mephisto_output_set(square_leds[m_board[r * 8 + c].field], 1);
}

/* ----- the Amsterdam and Dallas 16 handlers ----- */

void amsterd_write_lcd(address_space *, offs_t offset, uint16_t data, uint16_t)
{
	const uint8_t byte = uint8_t(data >> 8);
	// The inversion follows the last control write: amsterd_write_beeper turns it on and
	// amsterd_write_lcd_flag turns it off.
	show_digit((lcd_invert & 1) ? uint8_t(~byte) : byte);
	logerror("LCD Offset = %d Data low = %x \n", int(offset), byte);
}

void amsterd_write_lcd_flag(address_space *, offs_t, uint16_t data, uint16_t)
{
	lcd_invert = 0;
	if (data >> 8)
		lcd_flag = 0xff;
	else
	{
		key_select = 1;
		lcd_flag = 0;
	}
	logerror("LCD Flag 16 = %x \n", data);
}

void amsterd_write_irq_flag(address_space *space, offs_t, uint16_t data, uint16_t)
{
	beep_set_state(beeper(space->machine), (data & 0x0100) ? 1 : 0);
	logerror("Write 0x800004 = %x \n", data);
}

void amsterd_write_board(address_space *, offs_t, uint16_t data, uint16_t)
{
	// Works with the LCD flag handler as a key line switch: a high byte of 0xff here selects
	// LINE0, and a zero flag write selects LINE1. Other values leave the selection alone.
	if ((data >> 8) == 0xff)
		key_select = 0;
	logerror("Write Board = %x \n", data >> 8);
}

uint16_t amsterd_read_board(address_space *, offs_t, uint16_t)
{
	// A fixed value: in the Glasgow sensor format it would mean eight empty squares.
	return 0xff00;
}

uint16_t amsterd_read_newkeys16(address_space *, offs_t offset, uint16_t)
{
	const uint32_t data = selected_keys();
	logerror("read Keyboard Offset = %x Data = %x Select = %x \n", unsigned(offset), unsigned(data), key_select);
	// The eight keys belong in the upper byte of the word, so "C 3" (0x04 on LINE0) reads as
	// 0x0400.
	return uint16_t(data << 8);
}

void amsterd_write_beeper(address_space *, offs_t, uint16_t data, uint16_t)
{
	lcd_invert = 1;
	logerror("Write Beeper = %x \n", data);
}

/* ----- the Dallas 32 handlers ----- */

void dallas32_write_lcd32(address_space *, offs_t, uint32_t data, uint32_t)
{
	// The digit is in bits 15-8, which on this big-endian bus is the byte at 0x800002, the address
	// the 16-bit models use. The flag, board and beeper handlers take theirs from the top byte
	// instead.
	const uint8_t byte = uint8_t(data >> 8);
	show_digit((lcd_invert & 1) ? uint8_t(~byte) : byte);
}

void dallas32_write_beeper32(address_space *space, offs_t, uint32_t data, uint32_t)
{
	beep_set_state(beeper(space->machine), (data & 0x01000000) ? 1 : 0);
	logerror("Write 0x8000004 = %x \n", data);
}

void dallas32_write_lcd_flag32(address_space *, offs_t, uint32_t data, uint32_t)
{
	lcd_invert = 0;
	const uint8_t flag = uint8_t(data >> 24);
	if (flag)
		lcd_flag = 0xff;
	else
	{
		key_select = 1;
		lcd_flag = 0;
	}
	logerror("LCD Flag 32 = %x \n", flag);
}

void dallas32_write_board32(address_space *, offs_t, uint32_t data, uint32_t)
{
	if ((data >> 24) == 0xff)
		key_select = 0;
	logerror("Write Board = %x \n", data >> 24);
}

uint32_t dallas32_read_board32(address_space *, offs_t offset, uint32_t)
{
	logerror("read board 32 Offset = %x \n", unsigned(offset));
	return 0;
}

uint32_t dallas32_read_newkeys32(address_space *, offs_t offset, uint32_t)
{
	const uint32_t data = selected_keys();
	logerror("read Keyboard Offset = %x Data = %x\n", unsigned(offset), unsigned(data));
	return data << 24;
}

void dallas32_write_keys32(address_space *, offs_t, uint32_t data, uint32_t)
{
	lcd_invert = 1;
	key_latch = uint8_t(data);
	logerror("Write Key = %x \n", data);
}

/* ----- machine start and reset ----- */

TIMER_CALLBACK(update_nmi)
{
	// Level 7 cannot be masked on the 68000 family, so the program receives it whatever its
	// interrupt mask. HOLD_LINE keeps the line raised until the CPU acknowledges it.
	cpu_queue_input_line_vector(machine->firstcpu, 7, HOLD_LINE, -1);
}

void start_common(running_machine *machine, const char *timer_name)
{
	lcd_shift_counter = 3;
	for (int i = 0; i < 4; i++)
		mephisto_output_init(digits[i], "digit", i);
	for (int i = 0; i < 64; i++)
	{
		mephisto_output_init(square_leds[i], "led", i);
		mephisto_output_init(pieces[i], "P", i);
	}
	for (int n = 0; n < 11; n++)
	{
		char tag[8];
		// The longest tag, "LINE10", needs seven bytes with its terminator, so the buffer of eight
		// is enough. A tag the record lacks leaves a null entry, which read_line handles.
		std::snprintf(tag, sizeof(tag), "LINE%d", n);
		lines[n] = input_port_by_tag(machine, tag);
	}
	// The interval is one fiftieth of a second, 20 ms.
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 50), nullptr, 0, update_nmi, __FILE__,
	                  __LINE__, timer_name);
	beep_set_frequency(beeper(machine), 44);
}

void machine_start_glasgow(running_machine *machine)
{
	// Selects LINE0 until the program makes its first choice; the reset callback does not set it.
	key_select = 0;
	start_common(machine, "update_nmi");
}

void machine_start_dallas32(running_machine *machine)
{
	start_common(machine, "update_nmi32");
}

void machine_reset_glasgow(running_machine *)
{
	lcd_shift_counter = 3;
	for (int i = 0; i < 64; i++)
	{
		m_board[i].field = uint8_t(8 * (i / 8) + 7 - i % 8);
		m_board[i].piece = start_pieces[i];
	}
}

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(glasgow_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_GLOBALMASK(0x1ffff)
	AM_RANGE(0x00000000, 0x0000ffff) AM_ROM
	AM_RANGE(0x00010000, 0x00010001) AM_WRITE(glasgow_lcd_w)
	AM_RANGE(0x00010002, 0x00010003) AM_READWRITE(glasgow_keys_r, glasgow_keys_w)
	AM_RANGE(0x00010004, 0x00010005) AM_WRITE(glasgow_lcd_flag_w)
	AM_RANGE(0x00010006, 0x00010007) AM_READWRITE(glasgow_board_r, glasgow_beeper_w)
	AM_RANGE(0x00010008, 0x00010009) AM_WRITE(glasgow_board_w)
	AM_RANGE(0x0001c000, 0x0001ffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(amsterd_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x00000000, 0x0000ffff) AM_ROM
	AM_RANGE(0x00800002, 0x00800003) AM_WRITE(amsterd_write_lcd)
	AM_RANGE(0x00800008, 0x00800009) AM_WRITE(amsterd_write_lcd_flag)
	AM_RANGE(0x00800004, 0x00800005) AM_WRITE(amsterd_write_irq_flag)
	AM_RANGE(0x00800010, 0x00800011) AM_WRITE(amsterd_write_board)
	AM_RANGE(0x00800020, 0x00800021) AM_READ(amsterd_read_board)
	AM_RANGE(0x00800040, 0x00800041) AM_READ(amsterd_read_newkeys16)
	AM_RANGE(0x00800088, 0x00800089) AM_WRITE(amsterd_write_beeper)
	AM_RANGE(0x00ffc000, 0x00ffffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(dallas32_mem, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x0000ffff) AM_ROM
	AM_RANGE(0x00800000, 0x00800003) AM_WRITE(dallas32_write_lcd32)
	AM_RANGE(0x00800004, 0x00800007) AM_WRITE(dallas32_write_beeper32)
	AM_RANGE(0x00800008, 0x0080000b) AM_WRITE(dallas32_write_lcd_flag32)
	AM_RANGE(0x00800010, 0x00800013) AM_WRITE(dallas32_write_board32)
	AM_RANGE(0x00800020, 0x00800023) AM_READ(dallas32_read_board32)
	AM_RANGE(0x00800040, 0x00800043) AM_READ(dallas32_read_newkeys32)
	AM_RANGE(0x00800088, 0x0080008b) AM_WRITE(dallas32_write_keys32)
	AM_RANGE(0x00010000, 0x0001ffff) AM_RAM
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define KC(item) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define LOW_KEY(mask, name, codes) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) codes
#define HIGH_KEY(mask, name, codes) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) codes
#define SQUARE_ROW(tag) \
	PORT_START(tag) \
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_BIT(0x02, 0x02, KEYBOARD) PORT_BIT(0x04, 0x04, KEYBOARD) \
	PORT_BIT(0x08, 0x08, KEYBOARD) PORT_BIT(0x10, 0x10, KEYBOARD) PORT_BIT(0x20, 0x20, KEYBOARD) \
	PORT_BIT(0x40, 0x40, KEYBOARD) PORT_BIT(0x80, 0x80, KEYBOARD)

// clang-format off
INPUT_PORTS_START(dallas)
	PORT_START("LINE0")
	LOW_KEY(0x01, "9", KC(9))
	LOW_KEY(0x02, "CL", KC(F5))
	LOW_KEY(0x04, "C 3", KC(C) KC(3))
	LOW_KEY(0x08, "ENT", KC(ENTER))
	LOW_KEY(0x10, "D 4", KC(D) KC(4))
	LOW_KEY(0x20, "A 1", KC(A) KC(1))
	LOW_KEY(0x40, "F 6", KC(F) KC(6))
	LOW_KEY(0x80, "B 2", KC(B) KC(2))
	PORT_START("LINE1")
	LOW_KEY(0x01, "E 5", KC(E) KC(5))
	LOW_KEY(0x02, "INF", KC(F1))
	LOW_KEY(0x04, "0", KC(0))
	LOW_KEY(0x08, "POS", KC(F2))
	LOW_KEY(0x10, "H 8", KC(H) KC(8))
	LOW_KEY(0x20, "LEV", KC(F3))
	LOW_KEY(0x40, "G 7", KC(G) KC(7))
	LOW_KEY(0x80, "MEM", KC(F4))
INPUT_PORTS_END

INPUT_PORTS_START(glasgow)
	PORT_INCLUDE(dallas)
	SQUARE_ROW("LINE2")
	SQUARE_ROW("LINE3")
	SQUARE_ROW("LINE4")
	SQUARE_ROW("LINE5")
	SQUARE_ROW("LINE6")
	SQUARE_ROW("LINE7")
	SQUARE_ROW("LINE8")
	SQUARE_ROW("LINE9")
	PORT_START("LINE10")
	PORT_BIT(0xff, 0xff, KEYBOARD)
INPUT_PORTS_END

// The key named "0" answers to the host key 9 and "9" to 0.
INPUT_PORTS_START(amsterd)
	PORT_START("LINE0")
	HIGH_KEY(0x01, "A 1", KC(A) KC(1))
	HIGH_KEY(0x02, "B 2", KC(B) KC(2))
	HIGH_KEY(0x04, "C 3", KC(C) KC(3))
	HIGH_KEY(0x08, "D 4", KC(D) KC(4))
	HIGH_KEY(0x10, "E 5", KC(E) KC(5))
	HIGH_KEY(0x20, "F 6", KC(F) KC(6))
	HIGH_KEY(0x40, "0", KC(9))
	HIGH_KEY(0x80, "9", KC(0))
	PORT_START("LINE1")
	HIGH_KEY(0x01, "INF", KC(F1))
	HIGH_KEY(0x02, "POS", KC(F2))
	HIGH_KEY(0x04, "LEV", KC(F3))
	HIGH_KEY(0x08, "MEM", KC(F4))
	HIGH_KEY(0x10, "CLR", KC(F5))
	HIGH_KEY(0x20, "ENT", KC(ENTER))
	HIGH_KEY(0x40, "G 7", KC(G) KC(7))
	HIGH_KEY(0x80, "H 8", KC(H) KC(8))
INPUT_PORTS_END
// clang-format on

#undef SQUARE_ROW
#undef HIGH_KEY
#undef LOW_KEY
#undef KC

/* ----- layout ----- */

static const char glasgow_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	MEPHISTO_LAYOUT_ELEMENTS
	"\t<view name=\"Simple LCD\">\n"
	MEPHISTO_LAYOUT_DIGITS
	"\t</view>\n"
	"</voxalayout>\n";

/* ----- machine configurations ----- */

#define GLASGOW_SOUND \
	MCONFIG_DEFAULT_LAYOUT(glasgow_layout) \
	MCONFIG_SPEAKER_STANDARD_MONO("mono") \
	MCONFIG_SOUND_ADD("beep", SOUND_BEEP, 0) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.00)

// Also used for the Dallas, whose ports stop at LINE1: its square lines read as 0xff through
// read_line, so no square is ever pressed and the pieces stay as reset placed them. glasgow_mem
// keeps only 17 address bits, so a program address such as 0xff0006 reaches the handler at
// 0x10006. The Amsterdam and Dallas 32 configurations below differ in CPU, map or start callback
// but share the reset function, so changes to the board setup affect all three. The key ports must
// suit the map: glasgow_keys_r expects active-low lines, while the other maps return active-high
// ones unchanged.
MCONFIG_START(glasgow_machine_config)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 12000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, glasgow_mem)
	MCONFIG_MACHINE_START(machine_start_glasgow)
	MCONFIG_MACHINE_RESET(machine_reset_glasgow)
	GLASGOW_SOUND
MCONFIG_END

MCONFIG_START(amsterd_machine_config)
	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 12000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, amsterd_mem)
	MCONFIG_MACHINE_START(machine_start_glasgow)
	MCONFIG_MACHINE_RESET(machine_reset_glasgow)
	GLASGOW_SOUND
MCONFIG_END

MCONFIG_START(dallas32_machine_config)
	MCONFIG_CPU_ADD("maincpu", m68020_get_info, 14000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dallas32_mem)
	MCONFIG_MACHINE_START(machine_start_dallas32)
	MCONFIG_MACHINE_RESET(machine_reset_glasgow)
	GLASGOW_SOUND
MCONFIG_END

#undef GLASGOW_SOUND

/* ----- ROM sets ----- */

ROM_START(glasgow)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD16_BYTE("me3_3_1u.410", 0x0000, 0x4000, CRC(bc8053ba))
	ROM_LOAD16_BYTE("me3_1_1l.410", 0x0001, 0x4000, CRC(d5263c39))
	ROM_LOAD16_BYTE("me3_4_2u.410", 0x8000, 0x4000, CRC(8dba504a))
	ROM_LOAD16_BYTE("me3_2_2l.410", 0x8001, 0x4000, CRC(b3f27827))
ROM_END

ROM_START(amsterd)
	ROM_REGION16_BE(0x1000000, "maincpu", 0)
	ROM_LOAD16_BYTE("amsterda-u.bin", 0x0000, 0x5a00, CRC(16cefe29))
	ROM_LOAD16_BYTE("amsterda-l.bin", 0x0001, 0x5a00, CRC(c859dfde))
ROM_END

ROM_START(dallas)
	ROM_REGION16_BE(0x1000000, "maincpu", 0)
	ROM_LOAD16_BYTE("dal_g_pr.dat", 0x0000, 0x4000, CRC(66deade9))
	ROM_LOAD16_BYTE("dal_g_pl.dat", 0x0001, 0x4000, CRC(c5b6171c))
	ROM_LOAD16_BYTE("dal_g_br.dat", 0x8000, 0x4000, CRC(e24d7ec7))
	ROM_LOAD16_BYTE("dal_g_bl.dat", 0x8001, 0x4000, CRC(144a15e2))
ROM_END

ROM_START(roma)
	ROM_REGION16_BE(0x1000000, "maincpu", 0)
	ROM_LOAD("roma32.bin", 0x0000, 0x10000, CRC(587d03bf))
ROM_END

ROM_START(dallas32)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("dallas32.epr", 0x0000, 0x10000, CRC(83b9ff3f))
ROM_END

ROM_START(roma32)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("roma32.bin", 0x0000, 0x10000, CRC(587d03bf))
ROM_END

ROM_START(dallas16)
	ROM_REGION16_BE(0x1000000, "maincpu", 0)
	ROM_LOAD16_BYTE("dallas-u.bin", 0x0000, 0x6f00, CRC(8c1462b4))
	ROM_LOAD16_BYTE("dallas-l.bin", 0x0001, 0x6f00, CRC(f0d5bc03))
ROM_END

/* ----- system drivers ----- */

#define GLASGOW_DRIVER(name, parent, description, config, ports, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/glasgow.cpp", parent, #name, description, "1984", \
		                                "Hegener & Glaser Muenchen", config, INPUT_PORTS_NAME(ports), nullptr, \
		                                ROM_NAME(name), nullptr, flags };

GLASGOW_DRIVER(glasgow, "0", "Mephisto III S Glasgow", glasgow_machine_config, glasgow, 0)
GLASGOW_DRIVER(amsterd, "glasgow", "Mephisto Amsterdam", amsterd_machine_config, amsterd, 0)
GLASGOW_DRIVER(dallas, "glasgow", "Mephisto Dallas", glasgow_machine_config, dallas, 0)
GLASGOW_DRIVER(roma, "glasgow", "Mephisto Roma", glasgow_machine_config, amsterd, GAME_NOT_WORKING)
GLASGOW_DRIVER(dallas32, "glasgow", "Mephisto Dallas 32 Bit", dallas32_machine_config, amsterd, 0)
GLASGOW_DRIVER(roma32, "glasgow", "Mephisto Roma 32 Bit", dallas32_machine_config, amsterd, 0)
GLASGOW_DRIVER(dallas16, "glasgow", "Mephisto Dallas 16 Bit", amsterd_machine_config, amsterd, 0)
