// mpf1.cpp - the Micro-Professor 1, 1B and 1 Plus: a Z80 whose 8255 "u14"
// multiplexes six seven-segment digits and the keypad, a CTC "u11" and a
// PIO "u10" on the interrupt daisy chain, a cassette, a 1-bit speaker, the
// tone and HALT LEDs, and a single step that raises the NMI five fetch-region
// entries after port C bit 6 arms it. The 1B adds BASIC, speech and printer
// ROMs and a TMS5220; the 1 Plus a larger monitor, RAM at F000 and a
// 20-character display.
//
// The segment byte written to port B reaches the enabled digits 70 us later
// unless a port C write comes first; a port C write selects the digits
// (bits 0-5, which also select keypad columns when 0), arms the single step
// (bit 6) and drives the speaker, the tape and the tone LED (bit 7).
//
//   I/O: 00-3F 8255, 40-7F CTC, 80-BF PIO (each four ports mirrored),
//        FE-FF TMS5220 (1B)
//
// Its files:
//   tests  tests/drux/drivers/test_mpf1.cpp (ROM of tests/support/trainerrom.h)
//   bench  bench/trainer_kim.h
#include "drux/drivers/mpf1.h"

#include "drux/devices/cassette.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80pio.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/sound/spchrom.h"
#include "emu/sound/tms5220.h"
#include "emu/state.h"

namespace {

// Attoseconds run 10^18 to the second, so 70 * 10^12 of them make 70 us. It is passed as the
// fraction part of attotime_make, next to zero whole seconds.
const attoseconds_t MPF1_LED_DELAY = 70000000000000LL;   // 70 us
// Serves both as the count at which the NMI is raised and as the resting value of m1 afterwards,
// so the range check on a loaded state uses it as its upper bound.
const int32_t MPF1_STEP_ENTRIES = 5;

// The cast is unchecked: it holds because mpf1_machine_config allocates an mpf1_state as driver
// data and the other two configurations include that one.
mpf1_state *state_of(running_machine *machine) { return static_cast<mpf1_state *>(machine->driver_data); }

// Reads the cached pointer rather than searching by tag, so it is usable only once
// mpf1_driver_init or mpf1_machine_start has filled the field.
running_device *cpu_of(running_machine *machine) { return state_of(machine)->cpu; }

/* ----- 8255: keypad, display, speaker and tape ----- */

uint8_t mpf1_ppi_pa_r(running_device *device, uint32_t)
{
	// The index is the port C bit number: entry n is read when bit n of lednum is 0.
	static const char *const columns[6] = { "PC0", "PC1", "PC2", "PC3", "PC4", "PC5" };
	running_machine *machine = device->machine;
	const mpf1_state *s = state_of(machine);
	// Bits 0-6 start high, which means no key pressed, and bit 7 starts low so that the tape test
	// below only has to set it.
	uint8_t data = 0x7f;
	// Keys read 0 when pressed, so ANDing merges all selected columns. With lednum 0x3e only PC0
	// is selected; its key of mask 0x02 makes the port read 0xfd, and data becomes 0x7d. With
	// lednum 0 all six columns are merged.
	for (int n = 0; n < 6; n++)
		if (!(s->lednum & (1 << n)))
			data &= uint8_t(input_port_read(machine, columns[n]));
	// This key answers on bit 6 whichever column is selected. The columns declare that bit unused
	// and high, so they never pull it low themselves. It is USER KEY in the mpf1 ports and SHIFT
	// in the mpf1p ports.
	if (!(input_port_read(machine, "SPECIAL") & 0x01))
		data &= 0xbf;
	// The comparison is strict, so a tape level of exactly 0.0 reads as 0.
	if (cassette_input(s->cassette) > 0.0)
		data |= 0x80;
	// Bits 0-5 hold the merged columns, bit 6 the separate key and bit 7 the tape level.
	return data;
}

// The board wires the segment lines in another order than port B's bits.
uint8_t mpf1_segments(uint8_t d)
{
	// Entry n names the port B bit that feeds output bit n. For 0x09, bit 3 goes to bit 0 and bit
	// 0 to bit 4, giving 0x11. Each source bit appears once, so no segment is lost or doubled, and
	// 0x00 and 0xff map to themselves.
	static const int from[8] = { 3, 4, 5, 7, 0, 2, 1, 6 };
	uint8_t s = 0;
	// The shift binds tighter than the OR, so each pass adds a single output bit.
	for (int bit = 0; bit < 8; bit++)
		if (d & (1 << from[bit]))
			s = uint8_t(s | 1 << bit);
	return s;
}

// Nothing is shown here. The byte is reordered at once and travels as the timer's parameter, while
// the digits are picked from lednum when the timer fires.
void mpf1_ppi_pb_w(running_device *device, uint32_t, uint8_t data)
{
	// One timer serves every write, so a second byte within the delay takes the place of the
	// first.
	timer_arm_once(state_of(device->machine)->led_refresh_timer, attotime_make(0, MPF1_LED_DELAY),
	               mpf1_segments(data));
}

// Takes one byte apart for four users. For example, 0xc1 leaves lednum at 0x01, which enables
// digit 5 and selects keypad columns 1-5, arms the step and sets the tone level to 1.
void mpf1_ppi_pc_w(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	mpf1_state *s = state_of(machine);
	// The same six bits are read with opposite senses: mpf1_led_refresh looks for ones,
	// mpf1_ppi_pa_r for zeros.
	s->lednum = data & 0x3f;
	// Disarms the pending refresh. Otherwise segments written for the previous digit would appear
	// on the digits just selected.
	timer_arm_once(s->led_refresh_timer, attotime_never, 0);
	s->_break = (data >> 6) & 1;
	// Every write with bit 6 set starts the count again, even if the step was already armed. A
	// write with it clear stops the counting but leaves m1 and the NMI line as they are.
	if (s->_break)
	{
		s->m1 = 0;
		// The line must drop before the hook raises it again, since the NMI of a Z80 is taken on
		// an edge.
		cpu_queue_input_line(cpu_of(machine), NMI_LINE, CLEAR_LINE);
	}
	const int tone = (data >> 7) & 1;
	// The LED output is the inverse of the bit, lit while it is 0; the speaker and the tape follow
	// the bit directly.
	output_store_indexed_value("led", 0, !tone);
	speaker_level_w(s->speaker, tone);
	cassette_output(s->cassette, tone ? 1.0 : 0.0);
}

// The parameter is the segment pattern already reordered by mpf1_ppi_pb_w. Digits that are not
// enabled are not written and so keep their last pattern, which lets a multiplexed display appear
// steady.
void mpf1_led_refresh(running_machine *machine, void *, int32_t param)
{
	const mpf1_state *s = state_of(machine);
	// Digits count from the left but bits from the right: lednum 0x20 is digit 0, and 0x01 is
	// digit 5.
	for (int digit = 0; digit < 6; digit++)
		if (s->lednum & (0x20 >> digit))
			output_store_indexed_value("digit", digit, param);
}

// Samples the CPU's HALT register from a timer, so a halt that begins and ends between two samples
// does not show on the LED.
void mpf1_check_halt(running_machine *machine, void *, int32_t)
{
	output_store_indexed_value("led", 1, int32_t(device_get_info_int(cpu_of(machine), CPUINFO_REGISTER + Z80_HALT)));
}

// Counts the fetches that leave the direct region while the step is armed,
// up to the one that raises the NMI.
offs_t mpf1_fetch_hook(address_space *space, offs_t address, direct_access_data *)
{
	mpf1_state *s = state_of(space->machine);
	// The order of the tests matters: m1 grows only while armed and below 5. After arming, entries
	// one to four just count, the fifth raises the NMI, and later ones stop at the second test, so
	// each arming raises it once.
	if (s->_break && s->m1 < MPF1_STEP_ENTRIES && ++s->m1 == MPF1_STEP_ENTRIES)
		cpu_queue_input_line(cpu_of(space->machine), NMI_LINE, ASSERT_LINE);
	// The address goes back unchanged, as the hook only observes fetches and redirects none.
	return address;
}

/* ----- keys on the CPU's lines ----- */

void mpf1_line_key(const input_field_config *field, int line, uint32_t newval)
{
	// The keys are active low, so a new value of 0 means pressed and asserts the line. The line
	// stays asserted until the release reports a nonzero value.
	cpu_queue_input_line(cpu_of(field->port->machine), line, newval ? CLEAR_LINE : ASSERT_LINE);
}

// Shares the NMI line with the single step: releasing this key also clears a step's NMI, and
// arming a step clears the line even while the key is held.
void mpf1_moni(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	mpf1_line_key(field, NMI_LINE, newval);
}

// The CTC and PIO interrupt outputs are wired to this same line.
void mpf1_intr(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	mpf1_line_key(field, INPUT_LINE_IRQ0, newval);
}

/* ----- start ----- */

void mpf1_machine_start(running_machine *machine)
{
	// The device pointers are looked up once here, and the port handlers then use them without a
	// null check, so the tags must match those in the machine configuration.
	mpf1_state *s = state_of(machine);
	s->cpu = machine_find_device(machine, "u1");
	s->speaker = machine_find_device(machine, "speaker");
	s->cassette = machine_find_device(machine, "cassette");
	// Allocated without being armed; the port B and port C handlers arm it without checking that
	// it exists.
	s->led_refresh_timer = timer_alloc(machine, mpf1_led_refresh, nullptr, __FILE__, __LINE__, "led_refresh");
	// The numbers after each pointer are the element size and count, so they must follow the field
	// types: four bytes for _break and m1, one for lednum.
	state_register_entry(machine, "globals", nullptr, 0, "state->_break", &s->_break, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->m1", &s->m1, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->lednum", &s->lednum, 1, 1, __FILE__, __LINE__);
	// The hook depends on this range: a negative count would delay the NMI, and one above 5 would
	// hold it back until the step is armed again.
	state_require_range(machine, s->m1, 0, MPF1_STEP_ENTRIES, "the mpf1's step count");
	// The LED is sampled once a second.
	timer_alloc_armed(machine, attotime_make(1, 0), nullptr, 0, mpf1_check_halt, __FILE__, __LINE__,
	                  "check_halt_callback");
	// the speech chip of the 1B reads no ROM: no reader region of an earlier machine
	speech_rom_configure(machine, nullptr);
}

// With lednum at 0 no digit is enabled and every keypad column is selected, until the program
// writes port C. Digits already shown are not blanked here.
void mpf1_machine_reset(running_machine *machine)
{
	state_of(machine)->lednum = 0;
}

// Fills the cpu field itself because cpu_of on the next line reads it.
void mpf1_driver_init(running_machine *machine)
{
	state_of(machine)->cpu = machine_find_device(machine, "u1");
	// The hook goes on the program space only, so I/O accesses do not count as steps. A driver
	// without this init function would never raise the step's NMI.
	memory_set_direct_update_handler(device_get_space(cpu_of(machine), ADDRESS_SPACE_PROGRAM), mpf1_fetch_hook);
}

// Input callbacks for ports A, B and C come first, then the outputs in the same order. Only A is
// read, and only B and C are written.
const i8255a_interface mpf1_ppi_intf = { DEVCB_HANDLER(mpf1_ppi_pa_r), DEVCB_NULL, DEVCB_NULL,
	                                     DEVCB_NULL, DEVCB_HANDLER(mpf1_ppi_pb_w), DEVCB_HANDLER(mpf1_ppi_pc_w) };
// Only the interrupt output is connected; the daisy chain settles whether this chip or the PIO is
// acknowledged.
const z80ctc_interface mpf1_ctc_intf = { 0, DEVCB_CPU_INPUT_LINE("u1", INPUT_LINE_IRQ0), DEVCB_NULL, DEVCB_NULL,
	                                     DEVCB_NULL };
const z80pio_interface mpf1_pio_intf = { DEVCB_CPU_INPUT_LINE("u1", INPUT_LINE_IRQ0), DEVCB_NULL, DEVCB_NULL,
	                                     DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
// The three speech ROM functions are supplied although mpf1_machine_start configures them with no
// region.
const tms5220_interface mpf1_tms5220_intf = { DEVCB_NULL, speech_rom_read, speech_rom_load_address,
	                                          speech_rom_read_and_branch };
// The tape starts stopped, with its motor and its sound enabled.
const cassette_config mpf1_cassette_config = {
	cassette_default_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_ENABLED)
};

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(mpf1_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x1800, 0x1fff) AM_RAM
	AM_RANGE(0x2000, 0x2fff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(mpf1b_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x1800, 0x1fff) AM_RAM
	AM_RANGE(0x2000, 0x2fff) AM_ROM
	AM_RANGE(0x5000, 0x6fff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(mpf1p_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x6000, 0x6fff) AM_ROM
	AM_RANGE(0xf000, 0xffff) AM_RAM
ADDRESS_MAP_END

#define MPF1_IO_COMMON \
	AM_GLOBALMASK(0xff) \
	AM_UNMAP_HIGH \
	AM_RANGE(0x00, 0x03) AM_MIRROR(0x3c) AM_DEVREADWRITE("u14", i8255a_r, i8255a_w) \
	AM_RANGE(0x40, 0x43) AM_MIRROR(0x3c) AM_DEVREADWRITE("u11", z80ctc_r, z80ctc_w) \
	AM_RANGE(0x80, 0x83) AM_MIRROR(0x3c) AM_DEVREADWRITE("u10", z80pio_cd_ba_r, z80pio_cd_ba_w)

static ADDRESS_MAP_START(mpf1_io_map, ADDRESS_SPACE_IO, 8)
	MPF1_IO_COMMON
ADDRESS_MAP_END

static ADDRESS_MAP_START(mpf1b_io_map, ADDRESS_SPACE_IO, 8)
	MPF1_IO_COMMON
	AM_RANGE(0xfe, 0xfe) AM_MIRROR(0x01) AM_DEVREADWRITE("tms5220", tms5220_status_r, tms5220_data_w)
ADDRESS_MAP_END
// clang-format on

#undef MPF1_IO_COMMON

/* ----- input ports: keys active low ----- */

#define KEY(mask, name, ...) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) __VA_ARGS__
#define CODE(item) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(mpf1)
	PORT_START("PC0")
	KEY(0x01, "3 HL", CODE(3)) KEY(0x02, "7 HL'", CODE(7)) KEY(0x04, "B I*IF", CODE(B)) KEY(0x08, "F *PNC'", CODE(F))
	PORT_BIT(0xf0, 0xf0, UNUSED)
	PORT_START("PC1")
	KEY(0x01, "2 DE", CODE(2)) KEY(0x02, "6 DE'", CODE(6)) KEY(0x04, "A SP", CODE(A)) KEY(0x08, "E SZ*H'", CODE(E))
	PORT_BIT(0xf0, 0xf0, UNUSED)
	PORT_START("PC2")
	KEY(0x01, "1 BC", CODE(1)) KEY(0x02, "5 BC'", CODE(5)) KEY(0x04, "9 IY", CODE(9)) KEY(0x08, "D *PNC", CODE(D))
	KEY(0x10, "STEP", CODE(F1)) KEY(0x20, "TAPE RD", CODE(F5))
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("PC3")
	KEY(0x01, "0 AF", CODE(0)) KEY(0x02, "4 AF'", CODE(4)) KEY(0x04, "8 IX", CODE(8)) KEY(0x08, "C SZ*H", CODE(C))
	KEY(0x10, "GO", CODE(F2)) KEY(0x20, "TAPE WR", CODE(F6))
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("PC4")
	KEY(0x01, "CBR", CODE(N)) KEY(0x02, "PC", CODE(M)) KEY(0x04, "REG", CODE(COMMA)) KEY(0x08, "ADDR", CODE(STOP))
	KEY(0x10, "DEL", CODE(SLASH)) KEY(0x20, "RELA", CODE(RCONTROL))
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("PC5")
	KEY(0x01, "SBR", CODE(H)) KEY(0x02, "-", CODE(J)) KEY(0x04, "DATA", CODE(K)) KEY(0x08, "+", CODE(L))
	KEY(0x10, "INS", CODE(COLON)) KEY(0x20, "MOVE", CODE(QUOTE))
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("SPECIAL")
	KEY(0x01, "USER KEY", CODE(U))
	KEY(0x02, "MONI", CODE(M) PORT_CHANGED(mpf1_moni, nullptr))
	KEY(0x04, "INTR", CODE(I) PORT_CHANGED(mpf1_intr, nullptr))
	PORT_BIT(0xf8, 0xf8, UNUSED)
INPUT_PORTS_END

INPUT_PORTS_START(mpf1p)
	PORT_START("PC0")
	KEY(0x01, "3 /", CODE(3)) KEY(0x02, "7 >", CODE(7)) KEY(0x04, "B STOP", CODE(B)) KEY(0x08, "F LET", CODE(F))
	PORT_BIT(0xf0, 0xf0, UNUSED)
	PORT_START("PC1")
	KEY(0x01, "2 *", CODE(2)) KEY(0x02, "6 <", CODE(6)) KEY(0x04, "A CALL", CODE(A)) KEY(0x08, "E INPUT", CODE(E))
	PORT_BIT(0xf0, 0xf0, UNUSED)
	PORT_START("PC2")
	KEY(0x01, "1 -", CODE(1)) KEY(0x02, "5 =", CODE(5)) KEY(0x04, "9 P", CODE(9)) KEY(0x08, "D PRINT", CODE(D))
	KEY(0x10, "CONT", CODE(F1)) KEY(0x20, "LOAD", CODE(F5))
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("PC3")
	KEY(0x01, "0 +", CODE(0)) KEY(0x02, "4 * *", CODE(4)) KEY(0x04, "8 M", CODE(8)) KEY(0x08, "C NEXT", CODE(C))
	KEY(0x10, "RUN", CODE(F2)) KEY(0x20, "SAVE", CODE(F6))
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("PC4")
	KEY(0x01, "IF/\xe2\x88\xa7", CODE(PGUP)) KEY(0x02, "TO/\xe2\x86\x93", CODE(T) CODE(DOWN))
	KEY(0x04, "THEN/\xe2\x88\xa8", CODE(PGDN)) KEY(0x08, "GOTO", CODE(G))
	KEY(0x10, "RET/\xe2\x89\x81", CODE(R)) KEY(0x20, "GOSUB", CODE(O))
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("PC5")
	KEY(0x01, "FOR/\xe2\x86\x91", CODE(H) CODE(UP)) KEY(0x02, "LIST", CODE(L)) KEY(0x04, "NEW", CODE(N))
	KEY(0x08, "ENTER", CODE(ENTER)) KEY(0x10, "CLR/\xe2\x86\x92", CODE(INSERT) CODE(RIGHT))
	KEY(0x20, "DEL/\xe2\x86\x90", CODE(DEL) CODE(LEFT))
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("SPECIAL")
	KEY(0x01, "SHIFT", CODE(LSHIFT))
	KEY(0x02, "MONI", CODE(M) PORT_CHANGED(mpf1_moni, nullptr))
	KEY(0x04, "INTR", CODE(I) PORT_CHANGED(mpf1_intr, nullptr))
	PORT_BIT(0xf8, 0xf8, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef CODE
#undef KEY

/* ----- layouts ----- */

#define MPF1_DIGIT(n, x) \
	"\t\t<bezel name=\"digit" #n "\" element=\"digit\"><bounds x=\"" #x "\" y=\"377\" width=\"28\" height=\"38\" /></bezel>\n"
#define MPF1_DOT(n, x) \
	"\t\t<bezel name=\"led" #n "\" element=\"dot\"><bounds x=\"" #x "\" y=\"409\" width=\"4\" height=\"5\" /></bezel>\n"

// The tone (green) and HALT (red) LEDs' elements, then the digits'.
#define MPF1_LAYOUT_HEAD \
	"<?xml version=\"1.0\"?>\n" \
	"<voxalayout version=\"2\">\n" \
	"\t<element name=\"ledred\" defstate=\"0\">\n" \
	"\t\t<disk state=\"1\"><color red=\"1.0\" green=\"0.0\" blue=\"0.0\" /></disk>\n" \
	"\t</element>\n" \
	"\t<element name=\"ledgreen\" defstate=\"0\">\n" \
	"\t\t<disk state=\"1\"><color red=\"0.0\" green=\"1.0\" blue=\"0.0\" /></disk>\n" \
	"\t</element>\n"

static const char mpf1_layout[] =
	MPF1_LAYOUT_HEAD
	"\t<element name=\"digit\" defstate=\"0\">\n"
	"\t\t<led7seg><color red=\"0.75\" green=\"0.0\" blue=\"0.0\" /></led7seg>\n"
	"\t</element>\n"
	"\t<element name=\"dot\" defstate=\"0\">\n"
	"\t\t<disk state=\"1\"><color red=\"0.75\" green=\"0.0\" blue=\"0.0\" /></disk>\n"
	"\t</element>\n"
	"\t<view name=\"Standard\">\n"
	"\t\t<bezel name=\"led0\" element=\"ledgreen\"><bounds x=\"277\" y=\"375\" width=\"15\" height=\"15\" /></bezel>\n"
	"\t\t<bezel name=\"led1\" element=\"ledred\"><bounds x=\"277\" y=\"394\" width=\"15\" height=\"15\" /></bezel>\n"
	MPF1_DIGIT(0, 19) MPF1_DIGIT(1, 58) MPF1_DIGIT(2, 96) MPF1_DIGIT(3, 134) MPF1_DIGIT(4, 185) MPF1_DIGIT(5, 223)
	MPF1_DOT(2, 43) MPF1_DOT(3, 82) MPF1_DOT(4, 120) MPF1_DOT(5, 158) MPF1_DOT(6, 209) MPF1_DOT(7, 247)
	"\t</view>\n"
	"</voxalayout>\n";

// The arguments are turned into text, so they must be plain literals; n has to match the index
// given to the "digit" output.
#define MPF1P_DIGIT(n, x) \
	"\t\t<bezel name=\"digit" #n "\" element=\"digit\"><bounds x=\"" #x "\" y=\"0\" width=\"20\" height=\"30\" /></bezel>\n"

// Digits are 20 wide and placed 20 apart, so digit n sits at x = 20 * n and the row ends at 400,
// where the two LEDs stand.
static const char mpf1p_layout[] =
	MPF1_LAYOUT_HEAD
	"\t<element name=\"digit\" defstate=\"0\">\n"
	"\t\t<led16seg><color red=\"0.0\" green=\"1.0\" blue=\"1.0\" /></led16seg>\n"
	"\t</element>\n"
	"\t<view name=\"Standard\">\n"
	"\t\t<bezel name=\"led0\" element=\"ledgreen\"><bounds x=\"400\" y=\"5\" width=\"5\" height=\"5\" /></bezel>\n"
	"\t\t<bezel name=\"led1\" element=\"ledred\"><bounds x=\"400\" y=\"20\" width=\"5\" height=\"5\" /></bezel>\n"
	MPF1P_DIGIT(0, 0) MPF1P_DIGIT(1, 20) MPF1P_DIGIT(2, 40) MPF1P_DIGIT(3, 60) MPF1P_DIGIT(4, 80)
	MPF1P_DIGIT(5, 100) MPF1P_DIGIT(6, 120) MPF1P_DIGIT(7, 140) MPF1P_DIGIT(8, 160) MPF1P_DIGIT(9, 180)
	MPF1P_DIGIT(10, 200) MPF1P_DIGIT(11, 220) MPF1P_DIGIT(12, 240) MPF1P_DIGIT(13, 260) MPF1P_DIGIT(14, 280)
	MPF1P_DIGIT(15, 300) MPF1P_DIGIT(16, 320) MPF1P_DIGIT(17, 340) MPF1P_DIGIT(18, 360) MPF1P_DIGIT(19, 380)
	"\t</view>\n"
	"</voxalayout>\n";

#undef MPF1P_DIGIT
#undef MPF1_LAYOUT_HEAD
#undef MPF1_DOT
#undef MPF1_DIGIT

/* ----- machine configurations ----- */

static const z80_daisy_config mpf1_daisy_chain[] = { "u11", "u10", nullptr };

// The base of all three machines: the other two include it and then replace maps, clocks or layout
// by device tag. Renaming a tag here also affects those changes, the lookups in
// mpf1_machine_start, the daisy chain, the I/O maps and the ROM region "u1".
MCONFIG_START(mpf1_machine_config)
	MCONFIG_DRIVER_DATA(mpf1_state::alloc)
	MCONFIG_CPU_ADD("u1", z80_get_info, 1789772)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mpf1_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mpf1_io_map)
	MCONFIG_DEVICE_CONFIG(mpf1_daisy_chain)
	MCONFIG_MACHINE_START(mpf1_machine_start)
	MCONFIG_MACHINE_RESET(mpf1_machine_reset)
	MCONFIG_DEVICE_ADD("u10", Z80PIO, 1789772)
	MCONFIG_DEVICE_CONFIG(mpf1_pio_intf)
	MCONFIG_DEVICE_ADD("u11", Z80CTC, 1789772)
	MCONFIG_DEVICE_CONFIG(mpf1_ctc_intf)
	MCONFIG_DEVICE_ADD("u14", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(mpf1_ppi_intf)
	MCONFIG_CASSETTE_ADD("cassette", mpf1_cassette_config)
	MCONFIG_DEFAULT_LAYOUT(mpf1_layout)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
MCONFIG_END

MCONFIG_START(mpf1b_machine_config)
	MCONFIG_INCLUDE(mpf1_machine_config)
	MCONFIG_DEVICE_MODIFY("u1")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mpf1b_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mpf1b_io_map)
	MCONFIG_SOUND_ADD("tms5220", SOUND_TMS5220, 680000)
	MCONFIG_DEVICE_CONFIG(mpf1_tms5220_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)
MCONFIG_END

MCONFIG_START(mpf1p_machine_config)
	MCONFIG_INCLUDE(mpf1_machine_config)
	MCONFIG_DEVICE_MODIFY("u1")
	MCONFIG_DEVICE_CLOCK(2500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mpf1p_map)
	MCONFIG_DEVICE_MODIFY("u10")
	MCONFIG_DEVICE_CLOCK(2500000)
	MCONFIG_DEVICE_MODIFY("u11")
	MCONFIG_DEVICE_CLOCK(2500000)
	MCONFIG_DEFAULT_LAYOUT(mpf1p_layout)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(mpf1)
	ROM_REGION(0x10000, "u1", 0)
	ROM_LOAD("mpf.u6", 0x0000, 0x1000, CRC(b60249ce))
ROM_END

ROM_START(mpf1b)
	ROM_REGION(0x10000, "u1", 0)
	ROM_LOAD("c55167.u6", 0x0000, 0x1000, CRC(28b06dac))
	ROM_LOAD("basic.u7", 0x2000, 0x1000, CRC(d276ed6b))
	ROM_LOAD("ssb-mpf.u", 0x5000, 0x1000, CRC(f926334f))
	ROM_LOAD("prt-mpf.u5", 0x6000, 0x1000, CRC(730f2fb0))
ROM_END

ROM_START(mpf1p)
	ROM_REGION(0x10000, "u1", 0)
	ROM_LOAD("mpf1pmon.bin", 0x0000, 0x2000, CRC(91ace7d3))
	ROM_LOAD("prt-mpf-ip.u5", 0x6000, 0x1000, CRC(4dd2a4eb))
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_mpf1;
// The "0" in second place marks a set without a parent; the other two drivers name "mpf1" there.
const game_driver driver_mpf1 = { "src/drux/drivers/mpf1.cpp", "0", "mpf1", "Micro Professor 1", "1979", "Multitech",
	                              mpf1_machine_config, INPUT_PORTS_NAME(mpf1), mpf1_driver_init, ROM_NAME(mpf1),
	                              nullptr, 0 };
// A const object at namespace scope has internal linkage in C++, so this declaration is what lets
// other source files refer to the driver.
extern const game_driver driver_mpf1b;
// Shares the keypad and init function of the mpf1; its own parts are the machine configuration and
// the ROM set.
const game_driver driver_mpf1b = { "src/drux/drivers/mpf1.cpp", "mpf1", "mpf1b", "Micro Professor 1B", "1979",
	                               "Multitech", mpf1b_machine_config, INPUT_PORTS_NAME(mpf1), mpf1_driver_init,
	                               ROM_NAME(mpf1b), nullptr, 0 };
extern const game_driver driver_mpf1p;
// Has its own key legends, but the port names and the bits of "SPECIAL" must stay as in the mpf1
// ports, because the same handlers read them.
const game_driver driver_mpf1p = { "src/drux/drivers/mpf1.cpp", "mpf1", "mpf1p", "Micro Professor 1 Plus", "1982",
	                               "Multitech", mpf1p_machine_config, INPUT_PORTS_NAME(mpf1p), mpf1_driver_init,
	                               ROM_NAME(mpf1p), nullptr, GAME_NOT_WORKING };
