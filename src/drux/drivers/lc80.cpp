// lc80.cpp - the LC-80 learning computer and its relatives on the same
// board, the LC-80.2 and the SC-80 chess computer: a Z80, six multiplexed
// seven-segment digits, a 24-key keypad with RES and NMI keys, tape and a
// speaker, served by two PIOs and a CTC.
//
//   0000-17FF  ROM banks (writes go nowhere)
//   2000-2FFF  RAM from the region at 2000, as large as "druxram" says
//   the 16 KB pattern repeats four times (address mask 3FFF)
//   I/O (mask 1F): F4-F7 PIO "d206", F8-FB PIO "d207", EC-EF CTC "d208"
//
// Its tests: tests/drux/drivers/test_lc80.cpp.
#include "drux/drivers/lc80.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80pio.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/state.h"

// Turns the program's port writes into lamps, digits, sound and tape, and its port reads into key
// and tape levels. Two bytes of shared state tie the handlers together: a port B write on one PIO
// sets the digit latch, which picks the digits that show the segment pattern and also the keypad
// columns read through the other PIO. Machine start has to run before a handler touches the
// speaker or the cassette, because it looks both up; it also lays RAM over the static map to suit
// the chosen size. One macro builds both machine configurations, and the system drivers at the end
// pair them with their ROM sets.
#define LC80_DIGIT(n, x) \
	"\t\t<bezel name=\"digit" #n "\" element=\"digit\"><bounds x=\"" #x "\" y=\"0\" width=\"18\" height=\"24\" /></bezel>\n"

// The OUT lamp at the left with the HALT lamp below it, then the six digits.
static const char lc80_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<element name=\"digit\" defstate=\"0\">\n"
	"\t\t<led7seg><color red=\"0.0\" green=\"0.75\" blue=\"0.0\" /></led7seg>\n"
	"\t</element>\n"
	"\t<element name=\"green\" defstate=\"0\">\n"
	"\t\t<disk state=\"1\"><color red=\"0.0\" green=\"0.75\" blue=\"0.0\" /></disk>\n"
	"\t\t<disk state=\"0\"><color red=\"0.0\" green=\"0.09375\" blue=\"0.0\" /></disk>\n"
	"\t</element>\n"
	"\t<element name=\"red\" defstate=\"0\">\n"
	"\t\t<disk state=\"1\"><color red=\"0.75\" green=\"0.0\" blue=\"0.0\" /></disk>\n"
	"\t\t<disk state=\"0\"><color red=\"0.09375\" green=\"0.0\" blue=\"0.0\" /></disk>\n"
	"\t</element>\n"
	"\t<view name=\"Standard\">\n"
	"\t\t<bezel name=\"led0\" element=\"green\"><bounds x=\"0\" y=\"0\" width=\"8\" height=\"8\" /></bezel>\n"
	"\t\t<bezel name=\"led1\" element=\"red\"><bounds x=\"0\" y=\"16\" width=\"8\" height=\"8\" /></bezel>\n"
	LC80_DIGIT(0, 16) LC80_DIGIT(1, 34) LC80_DIGIT(2, 52) LC80_DIGIT(3, 70) LC80_DIGIT(4, 88) LC80_DIGIT(5, 106)
	"\t</view>\n"
	"</voxalayout>\n";

#undef LC80_DIGIT

namespace {

// The cast is unchecked: it holds because LC80_MACHINE names lc80_state::alloc as the driver data
// of every configuration here.
lc80_state *state_of(running_machine *machine) { return static_cast<lc80_state *>(machine->driver_data); }

/* ----- PIO "d206": display, speaker and tape ----- */

// Every digit whose latch bit is 0 shows the segment pattern.
void lc80_update_display(lc80_state *s)
{
	// Latch bit 0 is the rightmost digit, output "digit5": a latch of 0x3E has just bit 0 low and
	// updates that one. Digits whose bit is 1 are not written, so their outputs keep the last
	// pattern and a multiplexed display stays readable between two scans.
	for (int c = 0; c < 6; c++)
		if (!(s->digit & (1 << c)))
			output_store_indexed_value("digit", 5 - c, s->segment);
}

// The board drives the segments active low, in its own wiring order.
void lc80_segment_w(running_device *device, uint32_t, uint8_t data)
{
	// The pattern is kept in the state because a later latch write has to show it on whichever
	// digits it selects.
	lc80_state *s = state_of(device->machine);
	// After the inversion a 1 means a lit segment, which is the sense the outputs use.
	const uint8_t n = uint8_t(~data);
	// Each of the eight bits moves to a place of its own, so no segment is lost or doubled. Data
	// 0xFB inverts to 0x04, and its bit 2 lands in bit 0 of the result, giving 0x01; data 0xEF
	// inverts to 0x10 and gives 0x80.
	s->segment = uint8_t(((n >> 4) & 1) << 7 | ((n >> 3) & 1) << 6 | ((n >> 1) & 1) << 5 | ((n >> 6) & 1) << 4 |
	                     ((n >> 7) & 1) << 3 | ((n >> 5) & 1) << 2 | (n & 1) << 1 | ((n >> 2) & 1));
	// A digit that is still selected takes the new pattern at once, so the order of segment and
	// latch writes in the program decides which digit shows what.
	lc80_update_display(s);
}

// Bit 1 the tape, speaker and OUT lamp; bits 2-7 the digit latch.
void lc80_portb_w(running_device *device, uint32_t, uint8_t data)
{
	// One write serves all the outputs of this port: data 0xF9 has bit 1 low, so the tape gets
	// -1.0, the speaker level 1 and the lamp lights, while the latch becomes 0x3E and selects
	// output "digit5".
	lc80_state *s = state_of(device->machine);
	const bool high = (data & 0x02) != 0;
	cassette_output(s->cassette, high ? +1.0 : -1.0);
	speaker_level_w(s->speaker, high ? 0 : 1);
	output_store_indexed_value("led", 0, high ? 0 : 1);
	// The shift drops bits 0 and 1, so that latch bit 0 is both digit output 5 and keypad column
	// 0.
	s->digit = uint8_t(data >> 2);
	// Newly selected digits show the stored pattern straight away, without waiting for another
	// segment write.
	lc80_update_display(s);
}

// Gives the tape level in bit 0 and 0 in the other bits. A negative signal reads 1, the reverse of
// the output side, where a port bit of 0 records -1.0.
uint8_t lc80_tape_r(running_device *device, uint32_t)
{
	return cassette_input(state_of(device->machine)->cassette) < 0.0 ? 1 : 0;
}

/* ----- PIO "d207": the keypad ----- */

// Rows 0-3 in bits 4-7 for the columns the digit latch selects.
uint8_t lc80_keypad_r(running_device *device, uint32_t)
{
	// The order of the names fixes the result bit: entry r answers in bit 4 + r. The tags have to
	// match the PORT_START names of the input ports.
	static const char *const rows[4] = { "ROW0", "ROW1", "ROW2", "ROW3" };
	running_machine *machine = device->machine;
	// The columns come from the latch that lc80_portb_w stored, so the program selects a column on
	// the other PIO before it reads here.
	const lc80_state *s = state_of(machine);
	// Starts with no key pressed. The low four bits stay 0.
	uint8_t data = 0xf0;
	for (int r = 0; r < 4; r++)
	{
		const uint32_t keys = input_port_read(machine, rows[r]);
		// Selected columns and pressed keys are both 0 bits. With latch 0x3D, column 1 is
		// selected; the key "1" is mask 0x02 in ROW2, so bit 6 falls and the result is 0xB0. When
		// several columns are selected, a key in any of them pulls its row low.
		for (int c = 0; c < 6; c++)
			if (!(s->digit & (1 << c)) && !(keys & (1u << c)))
				data &= uint8_t(~(0x10 << r));
	}
	return data;
}

/* ----- RES and NMI: the CPU's reset and NMI lines, held while pressed ----- */

void lc80_line_changed(const input_field_config *field, int line, uint32_t newval)
{
	// The callback receives only the field, so the machine is reached through the port that owns
	// it.
	running_device *cpu = machine_find_device(field->port->machine, "d201");
	// The keys are active low: a new value of 0 is a press and asserts the line, and the release
	// clears it again.
	cpu_queue_input_line(cpu, line, newval ? CLEAR_LINE : ASSERT_LINE);
}

// Asserting the line without a matching release would leave the CPU in reset, so this depends on
// being called for both edges of the key.
void lc80_reset_changed(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	lc80_line_changed(field, RESET_LINE, newval);
}

// The Z80 takes its NMI on the edge, so holding the key down gives one interrupt and not a stream
// of them.
void lc80_nmi_changed(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	lc80_line_changed(field, NMI_LINE, newval);
}

/* ----- start ----- */

void machine_start_lc80(running_machine *machine)
{
	lc80_state *s = state_of(machine);
	// The tags here are those given in LC80_MACHINE; a device renamed there must be renamed here
	// as well.
	s->speaker = machine_find_device(machine, "b237");
	s->cassette = machine_find_device(machine, "cassette");

	// The CPU's region holds both the ROM images and the RAM, so one base pointer serves all four
	// banks.
	uint8_t *rom = memory_region_base(machine, "d201");
	// With a stride of 0 both entries point at the same memory, so the choice of entry 1 below
	// shows the same ROM as entry 0 would.
	memory_configure_bank(machine, "bank1", 0, 2, rom + 0x0000, 0);
	memory_set_bank(machine, "bank1", 1);
	memory_configure_bank(machine, "bank2", 0, 2, rom + 0x0800, 0);
	memory_set_bank(machine, "bank2", 1);
	memory_configure_bank(machine, "bank3", 0, 2, rom + 0x1000, 0);
	memory_set_bank(machine, "bank3", 1);
	// RAM is the part of the region from 0x2000 on. This is the only one of the four banks that is
	// also written.
	memory_configure_bank(machine, "bank4", 0, 1, rom + 0x2000, 0);
	memory_set_bank(machine, "bank4", 0);

	// the ROM banks are read only: the address map sends their writes nowhere
	address_space *program = device_get_space(machine_find_device(machine, "d201"), ADDRESS_SPACE_PROGRAM);
	memory_install_bank(program, 0x0000, 0x07ff, 0, 0, "bank1", nullptr);
	memory_install_bank(program, 0x0800, 0x0fff, 0, 0, "bank2", nullptr);
	memory_install_bank(program, 0x1000, 0x17ff, 0, 0, "bank3", nullptr);

	// The size picks the layout below; a value that is not one of the four steps leaves the static
	// address map as it is.
	const uint32_t ram = druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG));
	if (ram == 0x400 || ram == 0x800 || ram == 0xc00 || ram == 0x1000)
	{
		// The bank's base is the byte for address 0x2000, so the whole RAM is installed as one
		// range that starts there. With 2 KB it covers 2000-27FF and the rest, 2800-2FFF, is
		// unmapped. At 4 KB nothing is left over, and the test that follows keeps the unmapped
		// range from starting at 0x3000, past its own end.
		memory_install_bank(program, 0x2000, 0x2000 + ram - 1, 0, 0, "bank4", "bank4");
		if (ram < 0x1000)
			memory_unmap_range(program, 0x2000 + ram, 0x2fff, 0, 0, 1, 1, 0);
	}

	// Just the two latches need saving: device pointers and bank choices are set by this function
	// and do not change afterwards.
	state_register_entry(machine, "globals", nullptr, 0, "state->digit", &s->digit, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->segment", &s->segment, 1, 1, __FILE__, __LINE__);
}

// Port A only sends segments, while port B has both directions: the tape comes in and the latch
// goes out. Both PIOs and the CTC report to the same IRQ line of the CPU.
const z80pio_interface lc80_pio1_intf = { DEVCB_CPU_INPUT_LINE("d201", INPUT_LINE_IRQ0), DEVCB_NULL,
	                                      DEVCB_HANDLER(lc80_segment_w), DEVCB_NULL, DEVCB_HANDLER(lc80_tape_r),
	                                      DEVCB_HANDLER(lc80_portb_w), DEVCB_NULL };
// Port B input is the one connection besides the interrupt; the columns it scans are chosen
// through the other PIO.
const z80pio_interface lc80_pio2_intf = { DEVCB_CPU_INPUT_LINE("d201", INPUT_LINE_IRQ0), DEVCB_NULL, DEVCB_NULL,
	                                      DEVCB_NULL, DEVCB_HANDLER(lc80_keypad_r), DEVCB_NULL, DEVCB_NULL };
// The interrupt is the CTC's only connection; its other outputs lead nowhere.
const z80ctc_interface lc80_ctc_intf = { 0, DEVCB_CPU_INPUT_LINE("d201", INPUT_LINE_IRQ0), DEVCB_NULL, DEVCB_NULL,
	                                     DEVCB_NULL };

// The deck starts stopped with its motor on, so the tape runs as soon as play is chosen, and the
// tape signal itself is not heard.
const cassette_config lc80_cassette_config = {
	cassette_default_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_MUTED)
};

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(lc80_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_GLOBALMASK(0x3fff)
	AM_RANGE(0x0000, 0x07ff) AM_READ_BANK("bank1") AM_WRITENOP
	AM_RANGE(0x0800, 0x0fff) AM_READ_BANK("bank2") AM_WRITENOP
	AM_RANGE(0x1000, 0x17ff) AM_READ_BANK("bank3") AM_WRITENOP
	AM_RANGE(0x2000, 0x23ff) AM_RAM
	AM_RANGE(0x2400, 0x2fff) AM_READWRITE_BANK("bank4")
ADDRESS_MAP_END

static ADDRESS_MAP_START(lc80_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0x1f)
	AM_RANGE(0xf4, 0xf7) AM_DEVREADWRITE("d206", z80pio_cd_ba_r, z80pio_cd_ba_w)
	AM_RANGE(0xf8, 0xfb) AM_DEVREADWRITE("d207", z80pio_cd_ba_r, z80pio_cd_ba_w)
	AM_RANGE(0xec, 0xef) AM_DEVREADWRITE("d208", z80ctc_r, z80ctc_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active low ----- */

#define LKEY(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYPAD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define LHEX(mask, digit, ch) PORT_BIT(mask, mask, KEYPAD) PORT_CODE(KEYCODE(ITEM_ID_##digit)) PORT_CHAR(ch)

// clang-format off
INPUT_PORTS_START(lc80)
	PORT_START("ROW0")
	PORT_BIT(0x01, 0x01, UNUSED) LHEX(0x02, 3, '3') LHEX(0x04, 7, '7') LHEX(0x08, B, 'B') LHEX(0x10, F, 'F')
	LKEY(0x20, "-", DOWN) PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW1")
	LKEY(0x01, "LD", L) LHEX(0x02, 2, '2') LKEY(0x04, "+", UP) LHEX(0x08, E, 'E') LHEX(0x10, A, 'A')
	LHEX(0x20, 6, '6') PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW2")
	LKEY(0x01, "ST", S) LHEX(0x02, 1, '1') LHEX(0x04, 5, '5') LHEX(0x08, 9, '9') LHEX(0x10, D, 'D')
	LKEY(0x20, "DAT", T) PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW3")
	LKEY(0x01, "EX", X) LHEX(0x02, 0, '0') LHEX(0x04, 4, '4') LHEX(0x08, 8, '8') LHEX(0x10, C, 'C')
	LKEY(0x20, "ADR", R) PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("SPECIAL")
	LKEY(0x01, "RES", F10, PORT_CHANGED(lc80_reset_changed, nullptr))
	LKEY(0x02, "NMI", ESC, PORT_CHANGED(lc80_nmi_changed, nullptr))
	PORT_BIT(0xfc, 0xfc, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef LKEY
#undef LHEX

/* ----- machine configurations ----- */

#define LC80_MACHINE(name, clock, ram_options)                        \
	MCONFIG_START(name)                                              \
		MCONFIG_DRIVER_DATA(lc80_state::alloc)                       \
		MCONFIG_CPU_ADD("d201", z80_get_info, clock)                 \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, lc80_mem)          \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, lc80_io)                \
		MCONFIG_MACHINE_START(machine_start_lc80)                    \
		MCONFIG_DEFAULT_LAYOUT(lc80_layout)                          \
		MCONFIG_SPEAKER_STANDARD_MONO("mono")                        \
		MCONFIG_SOUND_ADD("b237", SOUND_SPEAKER, 0)                  \
		MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)               \
		MCONFIG_DEVICE_ADD("d208", Z80CTC, 900000)                   \
		MCONFIG_DEVICE_CONFIG(lc80_ctc_intf)                         \
		MCONFIG_DEVICE_ADD("d206", Z80PIO, 900000)                   \
		MCONFIG_DEVICE_CONFIG(lc80_pio1_intf)                        \
		MCONFIG_DEVICE_ADD("d207", Z80PIO, 900000)                   \
		MCONFIG_DEVICE_CONFIG(lc80_pio2_intf)                        \
		MCONFIG_CASSETTE_ADD("cassette", lc80_cassette_config)       \
		MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)                             \
		ram_options                                                  \
		MCONFIG_RAM_DEFAULT_VALUE(0xcd)                              \
	MCONFIG_END

LC80_MACHINE(lc80_machine_config, 900000, MCONFIG_RAM_DEFAULT_SIZE("1K") MCONFIG_RAM_EXTRA_OPTIONS("2K,3K,4K"))
LC80_MACHINE(lc80_2_machine_config, 1800000, MCONFIG_RAM_DEFAULT_SIZE("4K"))

#undef LC80_MACHINE

/* ----- ROM sets ----- */

ROM_START(lc80)
	ROM_REGION(0x10000, "d201", 0)
	ROM_DEFAULT_BIOS("u505")
	ROM_SYSTEM_BIOS(0, "u505", "LC 80 (2x U505)")
	ROMX_LOAD("lc80.d202", 0x0000, 0x0400, CRC(e754ef53), ROM_BIOS(1))
	ROMX_LOAD("lc80.d203", 0x0800, 0x0400, CRC(2b544da1), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "2716", "LC 80 (2716)")
	ROMX_LOAD("lc80_2716.bin", 0x0000, 0x0800, CRC(b3025934), ROM_BIOS(2))
ROM_END

ROM_START(lc80_2)
	ROM_REGION(0x10000, "d201", 0)
	ROM_LOAD("lc80_2.bin", 0x0000, 0x1000, CRC(2e06d768))
ROM_END

ROM_START(sc80)
	ROM_REGION(0x10000, "d201", 0)
	ROM_LOAD("lc80e-0000-schach.rom", 0x0000, 0x1000, CRC(e3cca61d))
	ROM_LOAD("lc80e-1000-schach.rom", 0x1000, 0x1000, CRC(796f0b9b))
	ROM_LOAD("lc80e-c000-schach.rom", 0xc000, 0x1000, CRC(1a7b3b61))
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_lc80;
// A const object at namespace scope is private to its source file in C++ unless it was declared
// extern first; these declarations make the drivers visible to other files.
extern const game_driver driver_lc80_2;
extern const game_driver driver_sc80;
// The parent "0" marks a system of its own; the two below name "lc80" as theirs and share its
// input ports.
const game_driver driver_lc80 = { "src/drux/drivers/lc80.cpp", "0", "lc80", "Lerncomputer LC 80", "1984",
	                              "VEB Mikroelektronik", lc80_machine_config, INPUT_PORTS_NAME(lc80), nullptr,
	                              ROM_NAME(lc80), nullptr, GAME_SUPPORTS_SAVE };
// Runs the CPU at 1800000 with a fixed 4 KB of RAM, while the macro keeps the PIOs and the CTC at
// 900000.
const game_driver driver_lc80_2 = { "src/drux/drivers/lc80.cpp", "lc80", "lc80_2", "Lerncomputer LC 80.2", "1984",
	                                "VEB Mikroelektronik", lc80_2_machine_config, INPUT_PORTS_NAME(lc80), nullptr,
	                                ROM_NAME(lc80_2), nullptr, GAME_SUPPORTS_SAVE };
// Differs from the LC-80.2 in its ROM set alone; the machine configuration is the same.
const game_driver driver_sc80 = { "src/drux/drivers/lc80.cpp", "lc80", "sc80", "Schachcomputer SC-80", "1984",
	                              "VEB Mikroelektronik", lc80_2_machine_config, INPUT_PORTS_NAME(lc80), nullptr,
	                              ROM_NAME(sc80), nullptr, GAME_SUPPORTS_SAVE };
