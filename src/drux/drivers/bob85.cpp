// bob85.cpp - the BOB85 trainer: an 8085A with its monitor ROM, RAM, six
// seven-segment digits and a hexadecimal keypad with six function keys.
//
//   0000-02FF ROM    0300-1FFF RAM
//   I/O: 0A keypad (read), 0A-0F digits 0-5 (write, nibbles exchanged)
//
// Its files:
//   tests  tests/drux/drivers/test_trainers.cpp
#include "drux/drivers/ledlayout.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"

namespace {

uint8_t bob85_last;      // the code returned last
bool    bob85_repeated;  // that code has been returned twice
const input_port_config *bob85_lines[3];
int32_t bob85_digits[6];   // as last stored, -1 before the first write

// The one bit set of value among the low bits, or -1.
int single_bit(uint32_t value, int bits)
{
	for (int n = 0; n < bits; n++)
		if (value == (1u << n))
			return n;
	return -1;
}

uint8_t bob85_keyboard_r(address_space *, offs_t)
{
	uint8_t d = 0, e = 0xa0;
	const uint32_t line0 = input_port_read_direct(bob85_lines[0]);
	const uint32_t line1 = input_port_read_direct(bob85_lines[1]);
	const uint32_t line2 = input_port_read_direct(bob85_lines[2]);
	const int n0 = single_bit(line0, 8);
	if (n0 >= 0)
	{
		d = uint8_t(0x80 + n0);
		e = uint8_t(0xa0 + n0);
	}
	if (line1 != 0)
	{
		const int n1 = single_bit(line1, 8);
		d = n1 >= 0 ? uint8_t(0x88 + n1) : 0;
		e = n1 >= 0 ? uint8_t(0xa8 + n1) : 0xa0;
	}
	// GO, SMEM, REC, VEK1, VEK2, NEXT
	static const int8_t function_offset[6] = { -0x10, 0, 0x10, 0x20, 0x30, 0x50 };
	const int n2 = single_bit(line2 & 0x3f, 6);
	const uint8_t g = (n2 >= 0 && (line2 & ~0x3fu) == 0) ? uint8_t(e + function_offset[n2]) : d;

	if (g != bob85_last)
	{
		bob85_last = g;
		bob85_repeated = false;
		return g;
	}
	if (!bob85_repeated)
	{
		bob85_repeated = true;
		return g;
	}
	return 0;
}

// The filter starts afresh with each machine.
void bob85_machine_start(running_machine *machine)
{
	bob85_last = 0;
	bob85_repeated = false;
	static const char *const tags[3] = { "LINE0", "LINE1", "LINE2" };
	for (int i = 0; i < 3; i++)
		bob85_lines[i] = input_port_by_tag(machine, tags[i]);
	for (int32_t &digit : bob85_digits)
		digit = -1;
}

// The monitor rewrites its digits all the time: only changes are stored.
void bob85_7seg_w(address_space *, offs_t offset, uint8_t data)
{
	const int32_t value = uint8_t((data << 4) | (data >> 4));
	if (bob85_digits[offset] != value)
	{
		bob85_digits[offset] = value;
		output_store_indexed_value("digit", int(offset), value);
	}
}

} // anonymous namespace

#define KEY(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
static ADDRESS_MAP_START(bob85_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x02ff) AM_ROM
	AM_RANGE(0x0300, 0x1fff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(bob85_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x0a, 0x0a) AM_READ(bob85_keyboard_r)
	AM_RANGE(0x0a, 0x0f) AM_WRITE(bob85_7seg_w)
ADDRESS_MAP_END

INPUT_PORTS_START(bob85)
	PORT_START("LINE0")
	KEY(0x01, "0", 0) KEY(0x02, "1", 1) KEY(0x04, "2", 2) KEY(0x08, "3", 3)
	KEY(0x10, "4", 4) KEY(0x20, "5", 5) KEY(0x40, "6", 6) KEY(0x80, "7", 7)
	PORT_START("LINE1")
	KEY(0x01, "8", 8) KEY(0x02, "9", 9) KEY(0x04, "A", A) KEY(0x08, "B", B)
	KEY(0x10, "C", C) KEY(0x20, "D", D) KEY(0x40, "E", E) KEY(0x80, "F", F)
	PORT_START("LINE2")
	KEY(0x01, "GO", F1) KEY(0x02, "SMEM", F2) KEY(0x04, "REC", F3) KEY(0x08, "VEK1", F4)
	KEY(0x10, "VEK2", F5) KEY(0x20, "NEXT", F6)
INPUT_PORTS_END
// clang-format on

#undef KEY

static const char bob85_layout[] = LED_LAYOUT_HEAD LED_LAYOUT_DIGIT(0, 100, 148) LED_LAYOUT_DIGIT(1, 148, 196)
	LED_LAYOUT_DIGIT(2, 196, 244) LED_LAYOUT_DIGIT(3, 244, 292) LED_LAYOUT_DIGIT(4, 340, 388)
	LED_LAYOUT_DIGIT(5, 388, 436) LED_LAYOUT_TAIL;

MCONFIG_START(bob85_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8085_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bob85_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, bob85_io)
	MCONFIG_MACHINE_START(bob85_machine_start)
	MCONFIG_DEFAULT_LAYOUT(bob85_layout)
MCONFIG_END

ROM_START(bob85)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("bob85.rom", 0x0000, 0x0300, "")
ROM_END

extern const game_driver driver_bob85;
const game_driver driver_bob85 = { "src/drux/drivers/bob85.cpp", "0", "bob85", "BOB85", "19??", "<unknown>",
	                               bob85_machine_config, INPUT_PORTS_NAME(bob85), nullptr, ROM_NAME(bob85), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
