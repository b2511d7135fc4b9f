// aim65.cpp - the Rockwell AIM 65: a 6502 at 1 MHz with up to 4 KB of RAM,
// a keyboard matrix behind the 6532 RIOT (port A the row mask, port B the
// keys), twenty alphanumeric digits on five DL1416 chips driven through the
// 6821 PIA (port A the enables, address and write line, port B the
// character and cursor select), the printer's timing pulses on the system
// VIA, and three 4 KB ROM sockets. The AIM-65/40 is wired up as CPU,
// memory, three VIAs and an ACIA.
//
//   0000-0FFF RAM (as fitted)   A000 user VIA   A400 RIOT RAM   A480 RIOT
//   A800 system VIA   AC00 PIA   AC04-AC43 RAM   B000-FFFF ROM
//
// Its files:
//   tests  tests/drux/drivers/test_aim65.cpp (ROM of tests/support/aim65rom.h)
//   bench  bench/bench_smallsys.cpp
#include "drux/devices/cartslot.h"
#include "drux/devices/druxram.h"
#include "drux/machine/6551acia.h"
#include "drux/video/dl1416.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/pia6821.h"
#include "emu/machine/riot6532.h"
#include "emu/machine/via6522.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/timer.h"

namespace {

// All the machine's mutable state in this driver. The device callbacks reach it directly through
// the one static instance below. The printer timer is filled by aim65_video_start and the device
// pointers by aim65_machine_start, so the callbacks that use them rely on both having run.
struct aim65_state
{
	// Active low: bit n clear selects row "keyboard_n", and several rows may be selected at once.
	uint8_t riot_port_a;   // keyboard row mask
	// Bits 0-1 are the digit position within a chip, bits 2-6 the enable lines of ds1 to ds5, bit
	// 7 the write line. The levels are passed on as they stand.
	uint8_t pia_a;         // display control
	// Bits 0-6 are the character code, bit 7 the cursor line.
	uint8_t pia_b;         // display data
	// The level the next tick puts on CB1; CA1 gets its inverse. It must stay 0 or 1, because the
	// tick flips it with XOR 1.
	uint8_t printer_level;
	emu_timer *printer_timer;
	// Index k holds the chip tagged "ds(k+1)", whose enable is bit 2 + k of pia_a.
	running_device *ds[5];
	// The system VIA at A800, whose CA1 and CB1 receive the printer pulses. The user VIA is
	// "via6522_1" and needs no pointer here.
	running_device *via0;
};

// Static storage starts it zeroed, so until port A of the RIOT is first written all eight keyboard
// rows count as selected.
aim65_state aim65;

/* ----- keyboard ----- */

void aim65_riot_a_w(running_device *, uint32_t, uint8_t data) { aim65.riot_port_a = data; }

// Combines the selected rows as wired lines would: a key held down pulls its column to 0, and the
// AND keeps that 0 whichever selected row it came from. With mask 0xFE only keyboard_0 is read; if
// Space (0x01) is down the row gives 0xFE and so does the result.
uint8_t aim65_riot_b_r(running_device *device, uint32_t)
{
	// The index is the bit number in the row mask, and the tags have to match the PORT_START names
	// of the aim65 input ports.
	static const char *const rows[8] = { "keyboard_0", "keyboard_1", "keyboard_2", "keyboard_3",
		                                 "keyboard_4", "keyboard_5", "keyboard_6", "keyboard_7" };
	// Starting from all ones makes a mask of 0xFF, with no row selected, read as no key pressed.
	uint8_t data = 0xff;
	for (int n = 0; n < 8; n++)
		if (!(aim65.riot_port_a & (1 << n)))
			data &= uint8_t(input_port_read(device->machine, rows[n]));
	return data;
}

void aim65_riot_irq(running_device *device, int state)
{
	// The RIOT and both VIAs drive the same CPU input. This one uses HOLD_LINE, which is released
	// when the CPU takes the interrupt, where the VIAs use ASSERT_LINE.
	cpu_queue_input_line(device->machine->firstcpu, M6502_IRQ_LINE, state ? HOLD_LINE : CLEAR_LINE);
}

/* ----- display ----- */

// Chip k's position p is digit 4 (k - 1) + (p XOR 3).
void aim65_update_ds(int digit, int data, int chip)
{
	// The XOR reverses the order inside a chip, since position 3 is its leftmost digit while the
	// layout counts from the left. Chip 2, position 3 gives 4 + 0 = digit 4; chip 2, position 0
	// gives 4 + 3 = digit 7.
	output_store_indexed_value("digit", 4 * (chip - 1) + (digit ^ 3), data);
}

// The callback passes no chip number, so each chip gets its own wrapper with the number fixed in
// it. The pairing with the tags ds1 to ds5 is made in the machine configuration; swapping two
// there would swap two groups of four digits.
void aim65_update_ds1(running_device *, int digit, int data) { aim65_update_ds(digit, data, 1); }
void aim65_update_ds2(running_device *, int digit, int data) { aim65_update_ds(digit, data, 2); }
void aim65_update_ds3(running_device *, int digit, int data) { aim65_update_ds(digit, data, 3); }
void aim65_update_ds4(running_device *, int digit, int data) { aim65_update_ds(digit, data, 4); }
void aim65_update_ds5(running_device *, int digit, int data) { aim65_update_ds(digit, data, 5); }

// Every chip sees the same lines; only the enabled ones take the write.
void aim65_update_display()
{
	// The whole display state is sent again on each PIA write, from both latched ports, so it does
	// not matter which port the program writes first.
	for (int k = 0; k < 5; k++)
	{
		running_device *ds = aim65.ds[k];
		// For chip index k the line is bit 2 + k. A port A value of 0x78 puts 0 on ds1 and 1 on
		// the other four.
		dl1416_chip_enable_w(ds, (aim65.pia_a >> (2 + k)) & 1);
		dl1416_cursor_enable_w(ds, (aim65.pia_b >> 7) & 1);
		dl1416_write_enable_w(ds, (aim65.pia_a >> 7) & 1);
		// This comes last so that the chip already has the new enable, cursor and write levels
		// when the position and character arrive. Sent earlier, the data would meet the levels of
		// the previous write. Bit 7 is masked off because it is the cursor line, not part of the
		// character.
		dl1416_data_w(ds, aim65.pia_a & 0x03, aim65.pia_b & 0x7f);
	}
}

void aim65_pia_a_w(running_device *, uint32_t, uint8_t data)
{
	// Latched before the update, which reads the port from aim65 and not from an argument.
	aim65.pia_a = data;
	aim65_update_display();
}

void aim65_pia_b_w(running_device *, uint32_t, uint8_t data)
{
	// The character goes out with whatever position, enables and write level port A last received.
	aim65.pia_b = data;
	aim65_update_display();
}

/* ----- printer ----- */

void aim65_printer_tick(running_machine *, void *, int32_t)
{
	// CB1 and CA1 are driven in opposite phase. One tick sets one level, so a full pulse cycle
	// takes two ticks.
	via_cb1_w(aim65.via0, aim65.printer_level);
	via_ca1_w(aim65.via0, !aim65.printer_level);
	aim65.printer_level ^= 1;
}

// CB2 low starts the print pulses, high stops them.
void aim65_printer_on(running_device *, int state)
{
	// A nonzero state disables the timer and leaves CB1 and CA1 where the last tick put them. The
	// phase needs no tidying up then, because the next start sets it again.
	if (state == 0)
	{
		// CB1 goes low at once and printer_level is set to 1, so the first tick raises it: low at
		// 0 us, high at 10 us, low again at 20 us. CA1 is first driven by that tick.
		via_cb1_w(aim65.via0, 0);
		aim65.printer_level = 1;
		// One second divided by 100000 is 10 us per tick, hence 20 us for a whole cycle.
		const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / 100000);
		// The period is passed twice: once as the delay to the first tick, once as the repeat
		// interval.
		timer_arm(aim65.printer_timer, period, 0, period);
	}
	else
		timer_set_enabled(aim65.printer_timer, 0);
}

void aim65_via_irq(running_device *device, int state)
{
	// The line stays asserted until the VIA reports state 0. Both the system and the user VIA come
	// here.
	cpu_queue_input_line(device->machine->firstcpu, M6502_IRQ_LINE, state ? ASSERT_LINE : CLEAR_LINE);
}

// Accepts and drops the system VIA's port writes, which drive nothing in this driver.
void aim65_via_nop_w(running_device *, uint32_t, uint8_t) {}

/* ----- start ----- */

void aim65_video_start(running_machine *machine)
{
	// Allocating does not start it; aim65_printer_on arms it when CB2 goes low.
	aim65.printer_timer = timer_alloc(machine, aim65_printer_tick, nullptr, __FILE__, __LINE__, "aim65_printer_timer");
}

void aim65_machine_start(running_machine *machine)
{
	running_device *ram = machine_find_device(machine, RAM_DEFAULT_TAG);
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// RAM is installed here and is absent from aim65_mem because its size is a user option. The
	// end address is inclusive, hence the - 1: 4K covers 0000-0FFF, 1K only 0000-03FF.
	memory_install_ram(space, 0x0000, druxram_get_size(ram) - 1, 0, 0, 1, 1, druxram_get_ptr(ram));

	// The order fixes which enable bit each chip answers to, so it must follow the chip numbers.
	static const char *const tags[5] = { "ds1", "ds2", "ds3", "ds4", "ds5" };
	for (int k = 0; k < 5; k++)
		aim65.ds[k] = machine_find_device(machine, tags[k]);
	// Has to be found before the two calls below use it.
	aim65.via0 = machine_find_device(machine, "via6522_0");
	// The idle levels, CB1 high and CA1 low, are opposite just as the ticks keep them. From here
	// the first print start gives CB1 a falling edge.
	via_cb1_w(aim65.via0, 1);
	via_ca1_w(aim65.via0, 0);

	// Just the four plain bytes are registered. The pointers belong to the running session and are
	// looked up again at each start.
	state_register_entry(machine, "aim65", nullptr, 0, "riot_port_a", &aim65.riot_port_a, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "aim65", nullptr, 0, "pia_a", &aim65.pia_a, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "aim65", nullptr, 0, "pia_b", &aim65.pia_b, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "aim65", nullptr, 0, "printer_level", &aim65.printer_level, 1, 1, __FILE__,
	                     __LINE__);
}

// Port A is output only and port B input only: the program writes the row mask to one and reads
// the columns from the other.
const riot6532_interface aim65_riot_interface = { DEVCB_NULL, DEVCB_HANDLER(aim65_riot_b_r),
	                                              DEVCB_HANDLER(aim65_riot_a_w), DEVCB_NULL,
	                                              DEVCB_LINE(aim65_riot_irq) };

// Port B reads the KB/TTY switch in bit 3. CA1 and CB1 have no input callbacks because the printer
// code pushes their levels in with via_ca1_w and via_cb1_w. CB2 out is the printer's start and
// stop line. The entries are positional, so a shifted one would wire a different pin.
const via6522_interface aim65_system_via = {
	DEVCB_NULL, DEVCB_INPUT_PORT("switches"), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(aim65_via_nop_w), DEVCB_HANDLER(aim65_via_nop_w), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(aim65_printer_on), DEVCB_LINE(aim65_via_irq)
};

// The ports and control lines are left unconnected; the interrupt output is the one thing wired.
const via6522_interface aim65_user_via = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(aim65_via_irq)
};

// Used for output only, as the display latch. Both handlers end in aim65_update_display.
const pia6821_interface aim65_pia = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(aim65_pia_a_w),
	DEVCB_HANDLER(aim65_pia_b_w), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL
};

// Shared by all three VIAs of the AIM-65/40. The interrupt output is null too, so these VIAs do
// not interrupt the CPU.
const via6522_interface aim65_40_via = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL
};

} // namespace

// clang-format off
static ADDRESS_MAP_START(aim65_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x1000, 0x9fff) AM_NOP
	AM_RANGE(0xa000, 0xa00f) AM_MIRROR(0x3f0) AM_DEVREADWRITE("via6522_1", via_r, via_w)
	AM_RANGE(0xa400, 0xa47f) AM_RAM
	AM_RANGE(0xa480, 0xa497) AM_DEVREADWRITE("riot", riot6532_r, riot6532_w)
	AM_RANGE(0xa498, 0xa7ff) AM_NOP
	AM_RANGE(0xa800, 0xa80f) AM_MIRROR(0x3f0) AM_DEVREADWRITE("via6522_0", via_r, via_w)
	AM_RANGE(0xac00, 0xac03) AM_DEVREADWRITE("pia6821", pia6821_r, pia6821_w)
	AM_RANGE(0xac04, 0xac43) AM_RAM
	AM_RANGE(0xac44, 0xafff) AM_NOP
	AM_RANGE(0xb000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(aim65_40_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_RAM
	AM_RANGE(0xa000, 0xff7f) AM_ROM
	AM_RANGE(0xffa0, 0xffaf) AM_DEVREADWRITE("m6522_0", via_r, via_w)
	AM_RANGE(0xffb0, 0xffbf) AM_DEVREADWRITE("m6522_1", via_r, via_w)
	AM_RANGE(0xffc0, 0xffcf) AM_DEVREADWRITE("m6522_2", via_r, via_w)
	AM_RANGE(0xffd0, 0xffd3) AM_DEVREADWRITE("m6551", acia_6551_r, acia_6551_w)
	AM_RANGE(0xffe0, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

#define KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define NOKEY(mask) PORT_BIT(mask, mask, UNUSED)

// clang-format off
INPUT_PORTS_START(aim65)
	PORT_START("keyboard_0")
	KEY(0x01, "Space", SPACE) NOKEY(0x02) KEY(0x04, ".  >", STOP) KEY(0x08, "M", M)
	KEY(0x10, "B", B) KEY(0x20, "C", C) KEY(0x40, "Z", Z) NOKEY(0x80)
	PORT_START("keyboard_1")
	NOKEY(0x01) KEY(0x02, "LF  @", QUOTE) KEY(0x04, "L", L) KEY(0x08, "J", J)
	KEY(0x10, "G", G) KEY(0x20, "D", D) KEY(0x40, "A", A) NOKEY(0x80)
	PORT_START("keyboard_2")
	NOKEY(0x01) KEY(0x02, "Print", TAB) KEY(0x04, "P", P) KEY(0x08, "I", I)
	KEY(0x10, "Y", Y) KEY(0x20, "R", R) KEY(0x40, "W", W) KEY(0x80, "Esc", ESC)
	PORT_START("keyboard_3")
	KEY(0x01, "Return", ENTER) NOKEY(0x02) KEY(0x04, "-  =", MINUS) KEY(0x08, "O", O)
	KEY(0x10, "U", U) KEY(0x20, "T", T) KEY(0x40, "E", E) KEY(0x80, "Q", Q)
	PORT_START("keyboard_4")
	KEY(0x01, "Ctrl", LCONTROL) NOKEY(0x02) KEY(0x04, ":  *", COLON) KEY(0x08, "9  )", 9)
	KEY(0x10, "7  '", 7) KEY(0x20, "5  %", 5) KEY(0x40, "3  #", 3) KEY(0x80, "1  !", 1)
	PORT_START("keyboard_5")
	KEY(0x01, "Left Shift", LSHIFT) NOKEY(0x02) KEY(0x04, "0", 0) KEY(0x08, "8  (", 8)
	KEY(0x10, "6  &", 6) KEY(0x20, "4  $", 4) KEY(0x40, "2  \"", 2) KEY(0x80, "F3", F3)
	PORT_START("keyboard_6")
	KEY(0x01, "Right Shift", RSHIFT) KEY(0x02, "Del", BACKSPACE) KEY(0x04, ";  +", EQUALS) KEY(0x08, "K", K)
	KEY(0x10, "H", H) KEY(0x20, "F", F) KEY(0x40, "S", S) KEY(0x80, "F2", F2)
	PORT_START("keyboard_7")
	NOKEY(0x01) NOKEY(0x02) KEY(0x04, "/  ?", SLASH) KEY(0x08, ",  <", COMMA)
	KEY(0x10, "N", N) KEY(0x20, "V", V) KEY(0x40, "X", X) KEY(0x80, "F1", F1)
	PORT_START("switches")
	PORT_DIPNAME(0x08, 0x08, "KB/TTY") PORT_DIPLOCATION("S3:1")
	PORT_DIPSETTING(0x00, "TTY")
	PORT_DIPSETTING(0x08, "KB")
INPUT_PORTS_END
// clang-format on

#undef NOKEY
#undef KEY

/* ----- layouts ----- */

#define AIM65_DIGIT(n) \
	"\t\t<bezel name=\"digit" #n "\" element=\"digit\"><bounds x=\"" #n "0\" y=\"0\" width=\"9\" height=\"14\" /></bezel>\n"
#define AIM65_DIGITS(a, b, c, d, e) AIM65_DIGIT(a) AIM65_DIGIT(b) AIM65_DIGIT(c) AIM65_DIGIT(d) AIM65_DIGIT(e)
#define AIM65_ELEMENT(red, green) \
	"\t<element name=\"digit\" defstate=\"0\">\n" \
	"\t\t<led16seg><color red=\"" red "\" green=\"" green "\" blue=\"0.0\" /></led16seg>\n" \
	"\t</element>\n"

static const char aim65_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	AIM65_ELEMENT("1.0", "0.0")
	"\t<view name=\"Standard\">\n"
	AIM65_DIGITS(0, 1, 2, 3, 4) AIM65_DIGITS(5, 6, 7, 8, 9) AIM65_DIGITS(10, 11, 12, 13, 14)
	AIM65_DIGITS(15, 16, 17, 18, 19)
	"\t</view>\n"
	"</voxalayout>\n";

// Forty green digits in one row. AIM65_DIGIT makes the x position by putting a 0 after the number,
// so digit 39 lies at 390 and each 9-wide digit leaves a gap of 1.
static const char aim65_40_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	AIM65_ELEMENT("0.0", "1.0")
	"\t<view name=\"Standard\">\n"
	AIM65_DIGITS(0, 1, 2, 3, 4) AIM65_DIGITS(5, 6, 7, 8, 9) AIM65_DIGITS(10, 11, 12, 13, 14)
	AIM65_DIGITS(15, 16, 17, 18, 19) AIM65_DIGITS(20, 21, 22, 23, 24) AIM65_DIGITS(25, 26, 27, 28, 29)
	AIM65_DIGITS(30, 31, 32, 33, 34) AIM65_DIGITS(35, 36, 37, 38, 39)
	"\t</view>\n"
	"</voxalayout>\n";

#undef AIM65_ELEMENT
#undef AIM65_DIGITS
#undef AIM65_DIGIT

// The sockets are optional: with nothing fitted the machine still starts, and ROM_FILL_FF in the
// ROM set makes the empty 4 KB read as 0xFF.
#define AIM65_CARTSLOT(tag, ext) \
	MCONFIG_CARTSLOT_ADD(tag) \
	MCONFIG_CARTSLOT_EXTENSION_LIST(ext) \
	MCONFIG_CARTSLOT_NOT_MANDATORY

// The tags tie the parts together: "maincpu" names the ROM region, aim65_mem reaches the RIOT, PIA
// and VIAs by tag, and aim65_machine_start looks up ds1 to ds5 and via6522_0. Renaming one here
// means renaming it there as well.
MCONFIG_START(aim65_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, aim65_mem)
	MCONFIG_MACHINE_START(aim65_machine_start)
	MCONFIG_VIDEO_START(aim65_video_start)
	MCONFIG_DEFAULT_LAYOUT(aim65_layout)
	MCONFIG_DL1416_ADD("ds1", DL1416T, aim65_update_ds1)
	MCONFIG_DL1416_ADD("ds2", DL1416T, aim65_update_ds2)
	MCONFIG_DL1416_ADD("ds3", DL1416T, aim65_update_ds3)
	MCONFIG_DL1416_ADD("ds4", DL1416T, aim65_update_ds4)
	MCONFIG_DL1416_ADD("ds5", DL1416T, aim65_update_ds5)
	MCONFIG_DEVICE_ADD("riot", RIOT6532, 1000000)
	MCONFIG_DEVICE_CONFIG(aim65_riot_interface)
	MCONFIG_DEVICE_ADD("via6522_0", VIA6522, 0)
	MCONFIG_DEVICE_CONFIG(aim65_system_via)
	MCONFIG_DEVICE_ADD("via6522_1", VIA6522, 0)
	MCONFIG_DEVICE_CONFIG(aim65_user_via)
	MCONFIG_DEVICE_ADD("pia6821", PIA6821, 0)
	MCONFIG_DEVICE_CONFIG(aim65_pia)
	AIM65_CARTSLOT("cart1", "z26")
	AIM65_CARTSLOT("cart2", "z25")
	AIM65_CARTSLOT("cart3", "z24")
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("4K")
	MCONFIG_RAM_EXTRA_OPTIONS("1K,2K,3K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(aim65_40_machine_config)
	MCONFIG_CPU_ADD("m6502", m6502_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, aim65_40_mem)
	MCONFIG_DEFAULT_LAYOUT(aim65_40_layout)
	MCONFIG_DEVICE_ADD("m6522_0", VIA6522, 0)
	MCONFIG_DEVICE_CONFIG(aim65_40_via)
	MCONFIG_DEVICE_ADD("m6522_1", VIA6522, 0)
	MCONFIG_DEVICE_CONFIG(aim65_40_via)
	MCONFIG_DEVICE_ADD("m6522_2", VIA6522, 0)
	MCONFIG_DEVICE_CONFIG(aim65_40_via)
	MCONFIG_ACIA6551_ADD("m6551")
MCONFIG_END

#undef AIM65_CARTSLOT

// clang-format off
ROM_START(aim65)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_CART_LOAD("cart1", 0xb000, 0x1000, ROM_NOMIRROR | ROM_FILL_FF)
	ROM_CART_LOAD("cart2", 0xc000, 0x1000, ROM_NOMIRROR | ROM_FILL_FF)
	ROM_CART_LOAD("cart3", 0xd000, 0x1000, ROM_NOMIRROR | ROM_FILL_FF)
	ROM_SYSTEM_BIOS(0, "aim65", "Rockwell AIM-65")
	ROMX_LOAD("aim65mon.z23", 0xe000, 0x1000, "", ROM_BIOS(1))
	ROMX_LOAD("aim65mon.z22", 0xf000, 0x1000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "dynatem", "Dynatem AIM-65")
	ROMX_LOAD("dynaim65.z23", 0xe000, 0x1000, "", ROM_BIOS(2))
	ROMX_LOAD("dynaim65.z22", 0xf000, 0x1000, "", ROM_BIOS(2))
ROM_END

ROM_START(aim65_40)
	ROM_REGION(0x10000, "m6502", 0)
	ROM_LOAD("mon a v1.0 r32u5-11.z65", 0xa000, 0x1000, "")
	ROM_LOAD("mon b v1.0 r32u6-11.z66", 0xb000, 0x1000, "")
	ROM_LOAD("r2332lp r3224-11.z70", 0xc000, 0x1000, "")
	ROM_LOAD("i-of v1.0 r32t3-12.z73", 0xf000, 0x1000, "")
ROM_END
// clang-format on

extern const game_driver driver_aim65;
// No init function is given; the setup is done by the machine and video start callbacks. The
// parent "0" marks a set of its own and not a clone.
const game_driver driver_aim65 = { "src/drux/drivers/aim65.cpp", "0", "aim65", "AIM 65", "1977", "Rockwell",
	                               aim65_machine_config, INPUT_PORTS_NAME(aim65), nullptr, ROM_NAME(aim65), nullptr,
	                               GAME_NO_SOUND };

extern const game_driver driver_aim65_40;
// Also a set of its own, not a clone of aim65. It has no input ports, hence the null where aim65
// names its own.
const game_driver driver_aim65_40 = { "src/drux/drivers/aim65.cpp", "0", "aim65_40", "AIM-65/40", "1981",
	                                  "Rockwell", aim65_40_machine_config, nullptr, nullptr, ROM_NAME(aim65_40),
	                                  nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
