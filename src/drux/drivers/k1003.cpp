// k1003.cpp - the Robotron K1003: an Intel 8008 at 800 kHz with ROM and
// RAM in 16 KB and sixteen seven-segment digits. Two latches take the
// segment patterns (output ports 0x10 and 0x09); port 0x08 shows them on
// the pair of digits its lowest set bit selects.
//
// Its files:
//   tests  tests/drux/drivers/test_robotron.cpp (ROMs of tests/support/robotronrom.h)
#include "drux/drivers/ledlayout.h"
#include "emu/cpu/i8008/i8008.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"

#include <cstdint>

namespace {

// Drives sixteen digits from three output ports, with the two latches here as the shared state.
// disp_1_w and disp_2_w merely store a pattern; nothing shows until disp_w copies both latches to
// a pair of digits. A program therefore writes the patterns first and the selection last, or the
// pair gets what the latches held before. A digit keeps its pattern until its pair is selected
// again, as no timer here blanks it.
struct k1003_state
{
	// Supplies the alloc function that k1003_machine_config hands to MCONFIG_DRIVER_DATA.
	DRIVER_STATE_ALLOC(k1003_state)

	uint8_t disp_1;
	// Goes to the odd digit of the pair, disp_1 to the even one.
	uint8_t disp_2;
};

// The cast is unchecked and holds because the machine configuration installs k1003_state::alloc as
// the driver data.
k1003_state *state_of(running_machine *machine) { return static_cast<k1003_state *>(machine->driver_data); }

uint8_t key_r(address_space *, offs_t) { return 0; }
uint8_t port2_r(address_space *, offs_t) { return 0; }

void disp_1_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->disp_1 = data; }
void disp_2_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->disp_2 = data; }

// Bit n, the lowest set, selects digits 2n and 2n + 1; no bit, digits 0 and 1.
void disp_w(address_space *space, offs_t, uint8_t data)
{
	// The latches are read and not cleared, so a further write to port 0x08 can repeat the same
	// two patterns on another pair.
	const k1003_state *s = state_of(space->machine);
	// __builtin_ctz is undefined for 0, hence the separate case. 0x0c gives pair 2, digits 4 and
	// 5; 0x80 gives the highest pair, 7, digits 14 and 15, so the index stays within the sixteen
	// digits of the layout.
	const int pair = data == 0 ? 0 : __builtin_ctz(data);
	output_store_indexed_value("digit", 2 * pair, s->disp_1);
	output_store_indexed_value("digit", 2 * pair + 1, s->disp_2);
}

void machine_reset_k1003(running_machine *) {}

} // namespace

// clang-format off
static ADDRESS_MAP_START(k1003_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x07ff) AM_ROM
	AM_RANGE(0x0800, 0x17ff) AM_RAM
	AM_RANGE(0x1800, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0x27ff) AM_ROM
	AM_RANGE(0x2800, 0x2fff) AM_RAM
	AM_RANGE(0x3000, 0x3aff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(k1003_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x00) AM_READ(key_r)
	AM_RANGE(0x02, 0x02) AM_READ(port2_r)
	AM_RANGE(0x08, 0x08) AM_WRITE(disp_w)
	AM_RANGE(0x09, 0x09) AM_WRITE(disp_2_w)
	AM_RANGE(0x10, 0x10) AM_WRITE(disp_1_w)
ADDRESS_MAP_END

INPUT_PORTS_START(k1003)
INPUT_PORTS_END
// clang-format on

static const char k1003_layout[] = LED_LAYOUT_HEAD LED_LAYOUT_DIGIT(0, 12, 44) LED_LAYOUT_DIGIT(1, 48, 80)
	LED_LAYOUT_DIGIT(2, 84, 116) LED_LAYOUT_DIGIT(3, 120, 152) LED_LAYOUT_DIGIT(4, 156, 188)
	LED_LAYOUT_DIGIT(5, 192, 224) LED_LAYOUT_DIGIT(6, 228, 260) LED_LAYOUT_DIGIT(7, 264, 296)
	LED_LAYOUT_DIGIT(8, 300, 332) LED_LAYOUT_DIGIT(9, 336, 368) LED_LAYOUT_DIGIT(10, 372, 404)
	LED_LAYOUT_DIGIT(11, 408, 440) LED_LAYOUT_DIGIT(12, 444, 476) LED_LAYOUT_DIGIT(13, 480, 512)
	LED_LAYOUT_DIGIT(14, 516, 548) LED_LAYOUT_DIGIT(15, 552, 584) LED_LAYOUT_TAIL;

// No screen is configured: the display is k1003_layout, whose digits show the "digit" outputs that
// disp_w stores. The output ports reach their handlers through k1003_io.
MCONFIG_START(k1003_machine_config)
	MCONFIG_DRIVER_DATA(k1003_state::alloc)
	MCONFIG_CPU_ADD("maincpu", i8008_get_info, 800000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, k1003_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, k1003_io)
	MCONFIG_MACHINE_RESET(machine_reset_k1003)
	MCONFIG_DEFAULT_LAYOUT(k1003_layout)
MCONFIG_END

// No hash of these dumps is known here: 256-byte ROMs.
#define K1003_ROM(name, at) ROM_LOAD(name, at, 0x0100, "")

// clang-format off
ROM_START(k1003)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	K1003_ROM("k1003.01", 0x0000) K1003_ROM("k1003.02", 0x0100) K1003_ROM("k1003.03", 0x0200)
	K1003_ROM("k1003.04", 0x0300) K1003_ROM("k1003.05", 0x0400) K1003_ROM("k1003.06", 0x0500)
	K1003_ROM("k1003.07", 0x0600) K1003_ROM("k1003.08", 0x0700)
	K1003_ROM("k1003.09", 0x1800) K1003_ROM("k1003.10", 0x1900) K1003_ROM("k1003.11", 0x1a00)
	K1003_ROM("k1003.12", 0x1b00) K1003_ROM("k1003.13", 0x1c00) K1003_ROM("k1003.14", 0x1d00)
	K1003_ROM("k1003.15", 0x1e00) K1003_ROM("k1003.16", 0x1f00)
	K1003_ROM("026.bin", 0x2000) K1003_ROM("027.bin", 0x2100) K1003_ROM("028.bin", 0x2200)
	K1003_ROM("029.bin", 0x2300) K1003_ROM("030.bin", 0x2400) K1003_ROM("031.bin", 0x2500)
	K1003_ROM("032.bin", 0x2600) K1003_ROM("033.bin", 0x2700)
	K1003_ROM("k1003.17", 0x3000) K1003_ROM("k1003.18", 0x3100) K1003_ROM("k1003.19", 0x3200)
	K1003_ROM("k1003.20", 0x3300) K1003_ROM("k1003.21", 0x3400) K1003_ROM("k1003.22", 0x3500)
	K1003_ROM("k1003.23", 0x3600) K1003_ROM("k1003.24", 0x3700) K1003_ROM("k1003.25", 0x3800)
	K1003_ROM("k1003.26", 0x3900) K1003_ROM("k1003.27", 0x3a00)
ROM_END
// clang-format on

#undef K1003_ROM

extern const game_driver driver_k1003;
// The extern declaration above keeps this const record visible to other source files. The null
// after the input ports means that no init function runs.
const game_driver driver_k1003 = { "src/drux/drivers/k1003.cpp", "0", "k1003", "K1003", "1978", "Robotron",
	                               k1003_machine_config, INPUT_PORTS_NAME(k1003), nullptr, ROM_NAME(k1003), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
