// ssystem3.cpp - the Chess Champion Super System III: a 6502 at 1 MHz with
// 1 KB of RAM, 8 KB of ROM and a 6522 VIA.
//
// VIA port A scans a 4 x 4 key matrix (bits 4-7 select rows, bits 0-3
// columns; keys read 0). Port B bit 1 is the LCD data and bit 2 its clock:
// each rising clock edge shifts in one of 40 bits. Port B bit 3 sends
// frames to the optional sensory board ("Schachbrett"): each bit is a high
// phase after a low one, 1 when the high phase is the shorter; 44 bytes,
// most significant bit first, make a frame. Port B bit 0 low restarts the
// frame.
//
//   0000-03FF RAM   6000-600F "via6522_0"   C000-DFFF ROM   F000-FFFF ROM
#include "ssystem3.h"

#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/via6522.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>

// Decodes two serial streams out of the port B writes and answers the keyboard scan on port A.
// Each port B write goes through ssystem3_via_write_b, which hands the same byte first to the
// board decoder and then to the LCD shifter; both compare it with the level kept from the write
// before, so only changes of level move them on. Their results stay in these two globals, which
// ssystem3.h declares for the video side. The driver init puts both into their starting state.
ssystem3_lcd_state ssystem3_lcd;
ssystem3_playfield_state ssystem3_playfield;

namespace {

// Last byte written to port A; ssystem3_via_read_a works out from it which matrix lines the
// program holds low.
uint8_t ssystem3_port_a_latch;

uint32_t pc_of(running_machine *machine)
{
	return uint32_t(device_get_info_int(machine->firstcpu, CPUINFO_REGISTER + REG_GENPC));
}

bool board_connected(running_machine *machine) { return input_port_read(machine, "Configuration") & 1; }

void ssystem3_lcd_reset()
{
	ssystem3_lcd.count = 0;
	// Starting from a high level means that a first write with the clock high is no edge: a bit is
	// taken only after the clock has been seen low. The data bytes are left alone.
	ssystem3_lcd.clock = 1;
}

void ssystem3_lcd_write(running_machine *machine, int clock, int data)
{
	ssystem3_lcd_state &lcd = ssystem3_lcd;
	if (clock && !lcd.clock)
	{
		// Bits fill a byte from its least significant end: with count at 10 the mask is 0x04 in
		// data[1]. The bit is set or cleared in place, so a new pass of 40 needs no clearing
		// first, but until it ends the array mixes new bits with old.
		const uint8_t mask = uint8_t(1 << (lcd.count & 7));
		if (data)
			lcd.data[lcd.count / 8] |= mask;
		else
			lcd.data[lcd.count / 8] &= uint8_t(~mask);
		if (lcd.count == 39)
			logerror("%.4x lcd %02x%02x%02x%02x%02x\n", pc_of(machine), lcd.data[0], lcd.data[1], lcd.data[2],
			         lcd.data[3], lcd.data[4]);
		// The wrap at 40 keeps count / 8 inside the five bytes of data.
		lcd.count = (lcd.count + 1) % 40;
	}
	lcd.clock = clock;
}

void playfield_write(running_machine *machine, uint8_t data)
{
	ssystem3_playfield_state &p = ssystem3_playfield;
	const attotime now = timer_current_time(machine);
	if (!(data & 0x01))
	{
		// Taking the present level as the last one keeps both edge tests below from firing in this
		// same call, and the phase now under way is timed from here.
		p.byte_index = 0;
		p.bit_index = 0;
		p.started = 0;
		p.signal = data & 0x08;
		p.last_edge = now;
	}
	const int s = data & 0x08;
	if (!s && p.signal)
	{
		p.high_time = attotime_subtract(now, p.last_edge);
		p.last_edge = now;
		// A bit is decided at the falling edge, when its high phase ends and both lengths are
		// known. A high phase with no measured low phase before it has nothing to be compared with
		// and is dropped. For example, 300 us low and then 100 us high give a 1; equal lengths
		// give a 0.
		if (p.started)
		{
			const uint8_t bit = uint8_t(0x80 >> p.bit_index);
			if (attotime_compare(p.high_time, p.low_time) < 0)
				p.shift_byte |= bit;
			else
				p.shift_byte &= uint8_t(~bit);
			if (++p.bit_index == 8)
			{
				logerror("%.4x playfield wrote %d %02x\n", pc_of(machine), p.byte_index, p.shift_byte);
				// A byte is stored as soon as its eighth bit is in, so during a frame the array
				// holds new bytes up to byte_index and older ones after it.
				p.frame[p.byte_index] = p.shift_byte;
				p.bit_index = 0;
				p.byte_index = (p.byte_index + 1) % 44;
				if (p.byte_index == 0)
					p.started = 0;
			}
		}
	}
	else if (s && !p.signal)
	{
		p.low_time = attotime_subtract(now, p.last_edge);
		p.last_edge = now;
		p.started = 1;
	}
	p.signal = s;
}

void ssystem3_via_write_a(running_device *, uint32_t, uint8_t data) { ssystem3_port_a_latch = data; }

uint8_t ssystem3_via_read_a(running_device *device, uint32_t)
{
	static const char *const matrix[4] = { "matrix1", "matrix2", "matrix3", "matrix4" };
	uint8_t keys[4];
	for (int n = 0; n < 4; n++)
		keys[n] = uint8_t(input_port_read(device->machine, matrix[n]));
	const uint8_t a = ssystem3_port_a_latch;
	uint8_t v = 0xff;
	// A row held low pulls down the columns of its pressed keys. The 0xf1 lets only columns 1-3
	// through: with latch 0xef and "9" held in matrix1, the result is 0xfd.
	for (int n = 0; n < 4; n++)
		if (!(a & (0x10 << n)))
			v &= uint8_t(keys[n] | 0xf1);
	// The same matrix seen the other way round: a column held low pulls down the rows that have a
	// key pressed in it, column 0 included. With latch 0xfd and the same "9" held, bit 4 falls and
	// the result is 0xef.
	for (int k = 0; k < 4; k++)
		if (!(a & (1 << k)))
			for (int n = 0; n < 4; n++)
				if (!(keys[n] & (1 << k)))
					v &= uint8_t(~(0x10 << n));
	return v;
}

// The two values differ in bit 5 alone, which is low when the board is connected.
// ssystem3_via_write_b presents the same bit, so the two must change together.
uint8_t ssystem3_via_read_b(running_device *device, uint32_t) { return board_connected(device->machine) ? 0xcf : 0xef; }

void ssystem3_via_write_b(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	playfield_write(machine, data);
	ssystem3_lcd_write(machine, data & 0x04, data & 0x02);
	uint8_t input = 0x8f;
	if (!board_connected(machine))
		input |= 0x20;
	// Output bit 7 is looped back to input bit 6. Without a board, writing 0x80 gives 0x8f + 0x20
	// + 0x40 = 0xef, the value ssystem3_via_read_b returns.
	if (data & 0x80)
		input |= 0x40;
	via_portb_w(device, 0, input);
}

void ssystem3_driver_init(running_machine *)
{
	ssystem3_playfield = ssystem3_playfield_state();
	ssystem3_lcd_reset();
}

const via6522_interface ssystem3_via_config = {
	DEVCB_HANDLER(ssystem3_via_read_a), DEVCB_HANDLER(ssystem3_via_read_b),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(ssystem3_via_write_a), DEVCB_HANDLER(ssystem3_via_write_b),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL
};

} // namespace

void ssystem3_playfield_getfigure(int x, int y, int *figure, int *black)
{
	// The board squares start at byte 7, four bytes to a row and two squares to a byte, the even x
	// in the high nibble. Square (3, 2) is the low nibble of byte 7 + 8 + 1 = 16, and (7, 7) ends
	// at byte 38 of 44. x and y are not checked. The black flag comes back as 0 or 8, not 1.
	const uint8_t byte = ssystem3_playfield.frame[7 + 4 * y + x / 2];
	const int nibble = (x & 1) ? (byte & 0x0f) : (byte >> 4);
	*figure = nibble & 7;
	*black = nibble & 8;
}

// clang-format off
static ADDRESS_MAP_START(ssystem3_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_RAM
	AM_RANGE(0x6000, 0x600f) AM_DEVREADWRITE("via6522_0", via_r, via_w)
	AM_RANGE(0xc000, 0xdfff) AM_ROM
	AM_RANGE(0xf000, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

#define KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define KEY2(mask, name, item, item2) KEY(mask, name, item) PORT_CODE(KEYCODE(ITEM_ID_##item2))

// clang-format off
INPUT_PORTS_START(ssystem3)
	PORT_START("matrix1")
	KEY(0x01, "?1", 1_PAD) KEY(0x02, "9   C SQ     EP", 9) KEY(0x04, "ENTER?", ENTER) KEY(0x08, "0   C BOARD  MD", 0)
	PORT_START("matrix2")
	KEY(0x01, "?2", 2_PAD) KEY2(0x02, "6 F springer zeitvorgabe", 6, F) KEY2(0x04, "5 E laeufer ruecknahme", 5, E)
	KEY(0x08, "CE  interrupt", BACKSPACE)
	PORT_START("matrix3")
	KEY(0x01, "?3", 3_PAD) KEY2(0x02, "7 G bauer zugvorschlaege", 7, G) KEY2(0x04, "4 D turm #", 4, D)
	KEY2(0x08, "1 A white", 1, A)
	PORT_START("matrix4")
	PORT_DIPNAME(0x01, 0x00, "Time") PORT_CODE(KEYCODE(ITEM_ID_T)) PORT_TOGGLE
	PORT_DIPSETTING(0x00, DEF_STR(Off))
	PORT_DIPSETTING(0x01, DEF_STR(On))
	KEY2(0x02, "8 H black", 8, H) KEY2(0x04, "3 C dame #50", 3, C) KEY2(0x08, "2 B koenig FP", 2, B)
	PORT_START("Configuration")
	PORT_DIPNAME(0x01, 0x00, "Schachbrett") PORT_TOGGLE
	PORT_DIPSETTING(0x00, DEF_STR(Off))
	PORT_DIPSETTING(0x01, "angeschlossen")
	PORT_START("Switches")
INPUT_PORTS_END
// clang-format on

#undef KEY2
#undef KEY

MCONFIG_START(ssystem3_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ssystem3_map)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)
	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_PERIOD(33333333333333333LL)
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(728, 437)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 727, 0, 436)
	MCONFIG_PALETTE_LENGTH(33010)
	MCONFIG_PALETTE_INIT(ssystem3_palette_init)
	MCONFIG_VIDEO_START(ssystem3_video_start)
	MCONFIG_VIDEO_UPDATE(ssystem3_video_update)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.8)
	MCONFIG_DEVICE_ADD("via6522_0", VIA6522, 0)
	MCONFIG_DEVICE_CONFIG(ssystem3_via_config)
MCONFIG_END

// clang-format off
ROM_START(ssystem3)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("ss3lrom", 0xc000, 0x1000, CRC(9ea46ed3) SHA1(34eef85b356efbea6ddac1d1705b104fc8e2731a))
	ROM_LOAD("ss3hrom", 0xf000, 0x1000, CRC(52741e0b) SHA1(2a7b950f9810c5a14a1b9d5e6b2bd93da621662e))
	ROM_RELOAD(0xd000, 0x1000)
ROM_END
// clang-format on

extern const game_driver driver_ssystem3;
// The machine configuration names no start or reset function, so the LCD and board decoders get
// their starting state through ssystem3_driver_init, listed here.
const game_driver driver_ssystem3 = { "src/drux/drivers/ssystem3.cpp", "0", "ssystem3",
	                                  "Chess Champion Super System III", "1979", "NOVAG Industries Ltd.",
	                                  ssystem3_machine_config, INPUT_PORTS_NAME(ssystem3), ssystem3_driver_init,
	                                  ROM_NAME(ssystem3), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
