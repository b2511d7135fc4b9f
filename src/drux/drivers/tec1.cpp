// tec1.cpp - the TEC-1: a Z80 trainer board with a 2 KB monitor, 4 KB of
// RAM, six seven-segment digits multiplexed through two output latches, a
// 20-key hexadecimal keypad behind an NMI-raising key encoder and a speaker
// on the digit latch.
//
//   0000-07FF  ROM      0800-17FF  RAM     (the map repeats every 16 KB)
//   I/O (every 8 ports): 0 keypad code (read), 1 digit latch, 2 segments
//
// Its tests: tests/drux/drivers/test_tec1.cpp.
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/timer.h"

static const char tec1_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"background\"><rect><color red=\"0.0\" green=\"0.0\" blue=\"0.0\" /></rect></element>\n"
	"\t<element name=\"digit\" defstate=\"0\">\n"
	"\t\t<led7seg><color red=\"0.75\" green=\"0.0\" blue=\"0.0\" /></led7seg>\n"
	"\t</element>\n"
	"\t<view name=\"Simple LCD\">\n"
	"\t\t<backdrop element=\"background\"><bounds left=\"1\" top=\"1\" right=\"600\" bottom=\"480\" /></backdrop>\n"
	"\t\t<bezel name=\"digit0\" element=\"digit\"><bounds left=\"107\" top=\"105\" right=\"155\" bottom=\"185\" /></bezel>\n"
	"\t\t<bezel name=\"digit1\" element=\"digit\"><bounds left=\"155\" top=\"105\" right=\"203\" bottom=\"185\" /></bezel>\n"
	"\t\t<bezel name=\"digit2\" element=\"digit\"><bounds left=\"203\" top=\"105\" right=\"251\" bottom=\"185\" /></bezel>\n"
	"\t\t<bezel name=\"digit3\" element=\"digit\"><bounds left=\"251\" top=\"105\" right=\"299\" bottom=\"185\" /></bezel>\n"
	"\t\t<bezel name=\"digit4\" element=\"digit\"><bounds left=\"323\" top=\"105\" right=\"370\" bottom=\"185\" /></bezel>\n"
	"\t\t<bezel name=\"digit5\" element=\"digit\"><bounds left=\"371\" top=\"105\" right=\"418\" bottom=\"185\" /></bezel>\n"
	"\t</view>\n"
	"</voxalayout>\n";

namespace {

uint8_t tec1_segment_latch;
uint8_t tec1_digit_latch;
int tec1_key_row;
uint8_t tec1_key_code;
running_device *tec1_speaker;

// Latch bit 0 drives the rightmost digit.
void tec1_refresh_digits()
{
	for (int bit = 0; bit < 6; bit++)
		if (tec1_digit_latch & (1 << bit))
			output_store_indexed_value("digit", 5 - bit, tec1_segment_latch);
}

void tec1_segment_w(address_space *, offs_t, uint8_t data)
{
	// board wiring to the layout's segment order: output bit n takes data bit from[n]
	static const uint8_t from[8] = { 0, 3, 5, 7, 6, 1, 2, 4 };
	uint8_t pattern = 0;
	for (int n = 0; n < 8; n++)
		pattern |= uint8_t(((data >> from[n]) & 1) << n);
	tec1_segment_latch = pattern;
	tec1_refresh_digits();
}

void tec1_digit_w(address_space *, offs_t, uint8_t data)
{
	speaker_level_w(tec1_speaker, (data >> 7) & 1);
	tec1_digit_latch = data & 0x3f;
	tec1_refresh_digits();
}

uint8_t tec1_kbd_r(address_space *space, offs_t)
{
	cpu_queue_input_line(space->machine->firstcpu, NMI_LINE, CLEAR_LINE);
	return tec1_key_code;
}

// row + 4 x column; bit 1 outranks bits 2-4, bit 0 loses to all of them
uint8_t tec1_code(int row, uint32_t keys)
{
	int column = 0;
	for (int bit = 1; bit <= 4; bit++)
		if (keys & (1u << bit))
		{
			column = bit;
			break;
		}
	return uint8_t(row + 4 * column);
}

uint32_t tec1_row(running_machine *machine, int row)
{
	static const char *const lines[4] = { "LINE0", "LINE1", "LINE2", "LINE3" };
	return input_port_read(machine, lines[row]) & 0x1f;
}

// A held key rests the scan on its row; a key found on the next row always
// raises the NMI.
void tec1_kbd_callback(running_machine *machine, void *, int32_t)
{
	uint32_t keys = tec1_row(machine, tec1_key_row);
	if (keys != 0 && tec1_code(tec1_key_row, keys) == tec1_key_code)
		return;
	tec1_key_row = (tec1_key_row + 1) & 3;
	keys = tec1_row(machine, tec1_key_row);
	if (keys == 0)
		return;
	tec1_key_code = tec1_code(tec1_key_row, keys);
	cpu_queue_input_line(machine->firstcpu, NMI_LINE, HOLD_LINE);
}

void tec1_machine_start(running_machine *machine)
{
	tec1_segment_latch = 0;
	tec1_digit_latch = 0;
	tec1_key_row = 0;
	tec1_key_code = 0;
	tec1_speaker = machine_find_device(machine, "speaker");
	emu_timer *timer = timer_alloc(machine, tec1_kbd_callback, nullptr, __FILE__, __LINE__, "tec1_kbd_callback");
	timer_arm(timer, attotime_zero, 0, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * 2));
}

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(tec1_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_GLOBALMASK(0x3fff)
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x0800, 0x17ff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(tec1_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0x07)
	AM_RANGE(0x00, 0x00) AM_READ(tec1_kbd_r)
	AM_RANGE(0x01, 0x01) AM_WRITE(tec1_digit_w)
	AM_RANGE(0x02, 0x02) AM_WRITE(tec1_segment_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active high ----- */

#define TKEY(mask, name, item) PORT_BIT(mask, 0, KEYPAD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(tec1)
	PORT_START("LINE0")
	TKEY(0x01, "0", 0) TKEY(0x02, "4", 4) TKEY(0x04, "8", 8) TKEY(0x08, "C", C) TKEY(0x10, "+", EQUALS)
	PORT_START("LINE1")
	TKEY(0x01, "1", 1) TKEY(0x02, "5", 5) TKEY(0x04, "9", 9) TKEY(0x08, "D", D) TKEY(0x10, "-", MINUS)
	PORT_START("LINE2")
	TKEY(0x01, "2", 2) TKEY(0x02, "6", 6) TKEY(0x04, "A", A) TKEY(0x08, "E", E) TKEY(0x10, "GO", ENTER)
	PORT_START("LINE3")
	TKEY(0x01, "3", 3) TKEY(0x02, "7", 7) TKEY(0x04, "B", B) TKEY(0x08, "F", F) TKEY(0x10, "AD", J)
INPUT_PORTS_END
// clang-format on

#undef TKEY

/* ----- machine configuration ----- */

MCONFIG_START(tec1_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tec1_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, tec1_io)
	MCONFIG_MACHINE_START(tec1_machine_start)

	MCONFIG_DEFAULT_LAYOUT(tec1_layout)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(tec1)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("tec1.rom", 0x0000, 0x0800, CRC(b3390c36) SHA1(18aabc68d473206b7fc4e365c6b57a4e218482c3))
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_tec1;
const game_driver driver_tec1 = { "src/drux/drivers/tec1.cpp", "0", "tec1", "TEC-1", "1984", "Talking Electronics magazine",
	                              tec1_machine_config, INPUT_PORTS_NAME(tec1), nullptr, ROM_NAME(tec1), nullptr, 0 };
