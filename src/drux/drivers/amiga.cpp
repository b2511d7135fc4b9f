// amiga.cpp - the Amiga 1000 and Amiga 500 (NTSC and PAL) and the CDTV: the
// board records, the joystick and mouse selection, the CIA port wiring (the
// boot-ROM overlay, the power LED, the printer, the floppy lines), the
// optional battery-backed clock, the maps, ports, configurations and ROM
// sets. The chip set is machine/amiga.cpp.
//
// The CDTV's DMAC, TPI and CD drive are machine/amigacd.cpp.
#include "drux/drivers/amiga.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/chd_cd.h"
#include "drux/devices/flopdrv.h"
#include "drux/machine/ctronics.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine/generic.h"
#include "emu/machine/mos6526.h"
#include "emu/machine/msm6242.h"
#include "emu/machine/tpi6525.h"
#include "emu/sound/cdda.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/video.h"

/* ----- joystick and mouse ----- */

static uint16_t mouse_or_joy(running_machine *machine, uint32_t joystick_bit, const char *joy, const char *mousex,
                             const char *mousey)
{
	// Chosen at each read, so changing the setting takes effect at once. A missing "input" port
	// counts as 0, which means a mouse.
	if (input_port_read_by_tag_or_default(machine, "input", 0) & joystick_bit)
		return uint16_t(input_port_read_by_tag_or_default(machine, joy, 0xffff));
	// The vertical count goes in the high byte and the horizontal in the low one: Y = 0x12 and X =
	// 0x34 give 0x1234. X is masked so that it cannot spill into Y; the cast to 16 bits trims Y.
	return uint16_t((input_port_read_by_tag_or_default(machine, mousey, 0) << 8) |
	                (input_port_read_by_tag_or_default(machine, mousex, 0) & 0xff));
}

// Bit 0x20 is the "Input Port 0 Device" setting, which defaults to the mouse.
static uint16_t mouse_or_joy0_read(running_machine *machine)
{
	return mouse_or_joy(machine, 0x20, "JOY0DAT", "P0MOUSEX", "P0MOUSEY");
}

// Bit 0x10 is the "Input Port 1 Device" setting, which defaults to the joystick, so an untouched
// setup has a mouse in port 0 and a joystick in port 1.
static uint16_t mouse_or_joy1_read(running_machine *machine)
{
	return mouse_or_joy(machine, 0x10, "JOY1DAT", "P1MOUSEX", "P1MOUSEY");
}

// JOYxDAT bits 9, 8, 1, 0 from a port of up, down, left, right.
uint32_t amiga_joystick_to_joydat(const input_field_config *field, void *param)
{
	// param is the tag of the port with the raw directions, "P1JOY" or "P2JOY", given in the
	// PORT_CUSTOM entry. If it is missing, no direction is held.
	const uint32_t joy = input_port_read_by_tag_or_default(field->port->machine, static_cast<const char *>(param), 0);
	const uint32_t up = joy & 1, down = (joy >> 1) & 1, left = (joy >> 2) & 1, right = (joy >> 3) & 1;
	// The hardware reports quadrature pairs, so up and down are mixed with left and right by XOR,
	// and software undoes this with bit 9 XOR bit 8 for up and bit 1 XOR bit 0 for down. Up alone
	// gives 0x0100, left alone 0x0300, up and left 0x0200, down alone 0x0001, right alone 0x0003.
	return (left << 9) | ((up ^ left) << 8) | (right << 1) | (down ^ right);
}

/* ----- the floppy controller ----- */

// The hardware wants DSKLEN written twice with bit 15 before the DMA starts.
void amiga_dsklen_w(running_machine *machine, uint16_t data)
{
	amiga_state *state = amiga_get_state(machine);
	// The register must still hold the previous write here, so the caller has to store data after
	// this hook. If it were stored first, a single write with bit 15 set would pass the test. A
	// register of 0x4000 followed by 0x9000 starts nothing; a second 0x9000 starts the DMA.
	if ((data & 0x8000) && (CUSTOM_REG(REG_DSKLEN) & 0x8000))
		amiga_fdc_setup_dma(machine);
}

uint16_t amiga_dskbytr_r(running_machine *machine)
{
	// An adapter with the signature the board records expect; the floppy controller works out the
	// value.
	return amiga_fdc_dskbytr(machine);
}

/* ----- the CIA ports ----- */

static uint8_t cia0_port_a_r(running_device *device, uint32_t)
{
	const uint8_t ports = uint8_t(input_port_read_by_tag_or_default(device->machine, "CIA0PORTA", 0xff));
	// Bits 6-7 are the fire buttons, active low, and bits 0-5 come from the floppy controller in
	// place of the ones the input port supplies there. With player 1's button down (0xBF) and a
	// status of 0x3C the result is 0x80 | 0x3C = 0xBC.
	return uint8_t((ports & 0xc0) | (amiga_fdc_status_bits(device->machine) & 0x3f));
}

static uint8_t cdtv_cia0_port_a_r(running_device *device, uint32_t)
{
	// The CDTV configuration does not merge in floppy status, so bits 0-5 read as 0 and just the
	// two buttons get through.
	return uint8_t(input_port_read_by_tag_or_default(device->machine, "CIA0PORTA", 0xff) & 0xc0);
}

// Bit 0 switches the boot ROM over low memory, bit 1 drives the power LED. The other bits are
// ignored.
static void cia0_port_a_w(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	amiga_state *state = amiga_get_state(machine);
	address_space *space = device_get_space(state->maincpu, ADDRESS_SPACE_PROGRAM);
	const int overlay = data & 1;
	// The map is rebuilt only when the bit changes. amiga_common_init sets the stored value to -1,
	// which matches neither 0 nor 1, so the first write after it sets up the map whatever its bit
	// 0 is.
	if (overlay != state->overlay)
	{
		state->overlay = overlay;
		// The bit doubles as the bank entry: 0 is chip RAM and 1 the boot ROM, in the order
		// amiga_common_init configures them.
		memory_set_bank(machine, "bank1", overlay);
		// With the overlay on, only the write side is unmapped, without logging. Reads still go
		// through bank1, which now points at the boot ROM, so stray writes cannot alter the ROM
		// image.
		if (overlay)
			memory_unmap_range(space, 0, state->chip_ram_size - 1, 0, 0, 0, 1, 1);
		else
		{
			// Restores both reads and writes, undoing the unmapped write side, and repeats the RAM
			// over its mirror range.
			memory_install_bank(space, 0, state->chip_ram_size - 1, 0, amiga_chip_ram_mirror(state), "bank1", "bank1");
			// Only the A500 sets have a "user2" region. The watch is set after the bank is
			// installed, since a later install over the same addresses would replace it.
			if (memory_region_base(machine, "user2") != nullptr)
				amiga_cart_watch_chip_ram(machine);
		}
	}
	// The LED line is active low: bit 1 clear lights it. This stands outside the overlay test, so
	// each write refreshes it.
	const int led = (data & 2) ? 0 : 1;
	set_led_status(machine, 0, led);
	output_store_value("power_led", led);
}

static uint8_t cia1_port_a_r(running_device *device, uint32_t)
{
	running_device *printer = machine_find_device(device->machine, "centronics");
	// Busy is bit 0, paper-end is inverted into bit 1, and select is bit 2; the bits above read as
	// 0. A printer that is selected, not busy and has paper gives 0 | 2 | 4 = 6. The packing
	// expects busy and select to be 0 or 1.
	return uint8_t(centronics_busy_r(printer) | (centronics_pe_r(printer) ? 0 : 2) | (centronics_select_r(printer) << 2));
}

static void cia1_port_b_w(running_device *device, uint32_t, uint8_t data)
{
	// Passed on whole; the floppy controller decodes the select, motor and step lines itself.
	amiga_fdc_control_w(device->machine, data);
}

static void cia0_flag_from_ack(running_device *device, int level)
{
	// The printer's acknowledge drives the FLAG input of cia_0. The lookup is by tag, so it also
	// finds the CIA that the PAL and CDTV configurations remove and add again under the same name.
	mos6526_flag_w(machine_find_device(device->machine, "cia_0"), level);
}

/* ----- the battery-backed clock ----- */

static uint16_t amiga_clock_r(address_space *space, offs_t offset, uint16_t)
{
	// The offset counts 16-bit words and the clock has one register every four bytes, so halving
	// it gives the register: address DC0004 is offset 2 and register 1. The 64-byte window covers
	// registers 0 to 15.
	return msm6242_r(amiga_get_state(space->machine)->rtc, offset >> 1);
}

static void amiga_clock_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	// The register takes the low byte of the word; the memory mask is not looked at.
	msm6242_w(amiga_get_state(space->machine)->rtc, offset >> 1, uint8_t(data));
}

// Maps or unmaps the clock according to the "hardware" setting. As it runs from the reset hook, a
// change of the setting takes effect at the next reset. The unmap branch is needed as well, or a
// clock installed before an earlier reset would stay visible.
static void rtc_option_reset_hook(running_machine *machine)
{
	address_space *space = device_get_space(amiga_get_state(machine)->maincpu, ADDRESS_SPACE_PROGRAM);
	// A missing "hardware" port reads as 0 and so counts as no clock fitted.
	if (input_port_read_by_tag_or_default(machine, "hardware", 0) & 0x08)
		memory_install_handler16(space, 0xdc0000, 0xdc003f, 0, 0, amiga_clock_r, "amiga_clock_r", amiga_clock_w,
		                         "amiga_clock_w", 0);
	else
		memory_unmap_range(space, 0xdc0000, 0xdc003f, 0, 0, 1, 1, 0);
}

/* ----- board records and initialisation ----- */

static const amiga_board_interface a500_intf = {
	0x7fffe,
	mouse_or_joy0_read, mouse_or_joy1_read,
	nullptr,
	amiga_dskbytr_r, amiga_dsklen_w,
	nullptr, nullptr,
	rtc_option_reset_hook,
	amiga_cart_freeze,
	0
};

// Differs from the A500 record in its first value and in having neither a clock hook nor a
// cartridge freeze handler: cdtv_mem maps the clock permanently, and the CDTV has no cartridge
// slot. The fields are positional, so the nulls must keep their places.
static const amiga_board_interface cdtv_intf = {
	0x1ffffe,
	mouse_or_joy0_read, mouse_or_joy1_read,
	nullptr,
	amiga_dskbytr_r, amiga_dsklen_w,
	nullptr, nullptr,
	nullptr,
	nullptr,
	0
};

// Shared by all models. It relies on the address map having filled chip_ram and chip_ram_size
// through its AM_BASE_MEMBER and AM_SIZE_MEMBER entries, since bank1 is pointed at that memory
// here.
static void amiga_common_init(running_machine *machine, const amiga_board_interface *intf)
{
	amiga_state *state = amiga_get_state(machine);
	amiga_chipset_init(machine, intf);
	// The region is declared as 16-bit big-endian, so it can be used as an array of words. The
	// size on the next line is in bytes.
	state->boot_rom = reinterpret_cast<uint16_t *>(memory_region_base(machine, "user1"));
	state->boot_rom_size = memory_region_size(machine, "user1");
	// Neither of the two real values, so that the first write to port A of cia_0 is taken as a
	// change.
	state->overlay = -1;
	// Entry 0 must be the RAM and entry 1 the ROM, because cia0_port_a_w uses the overlay bit
	// itself as the entry number.
	memory_configure_bank(machine, "bank1", 0, 1, state->chip_ram, 0);
	memory_configure_bank(machine, "bank1", 1, 1, state->boot_rom, 0);
	amiga_keyboard_init(machine);
}

// Used by the A1000 models as well as the A500s, so they share the optional clock and the freeze
// handler in a500_intf.
static void a500_init(running_machine *machine)
{
	amiga_common_init(machine, &a500_intf);
	// The slot has not yet filled "user2" at this point, so no cartridge can be recognised here;
	// amiga_cart_init does that at machine start on the A500 configurations.
	amiga_cart_forget();
}

static void cdtv_init(running_machine *machine)
{
	// Makes no cartridge call, since the CDTV set has no "user2" region to hold one.
	amiga_common_init(machine, &cdtv_intf);
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(a500_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x000000, 0x07ffff) AM_MIRROR(0x80000) AM_READWRITE_BANK("bank1")
		AM_BASE_MEMBER(amiga_state, chip_ram) AM_SIZE_MEMBER(amiga_state, chip_ram_size)
	AM_RANGE(0xbfd000, 0xbfefff) AM_READWRITE(amiga_cia_r, amiga_cia_w)
	AM_RANGE(0xc00000, 0xc7ffff) AM_RAM
	AM_RANGE(0xc80000, 0xcfffff) AM_READWRITE(amiga_custom_r, amiga_custom_w)
	AM_RANGE(0xdf0000, 0xdfffff) AM_READWRITE(amiga_custom_r, amiga_custom_w)
	AM_RANGE(0xe80000, 0xe8ffff) AM_READWRITE(amiga_autoconfig_r, amiga_autoconfig_w)
	AM_RANGE(0xf80000, 0xffffff) AM_ROM AM_REGION("user1", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(a1000_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x03ffff) AM_MIRROR(0xc0000) AM_READWRITE_BANK("bank1")
		AM_BASE_MEMBER(amiga_state, chip_ram) AM_SIZE_MEMBER(amiga_state, chip_ram_size)
	AM_RANGE(0xbfd000, 0xbfefff) AM_READWRITE(amiga_cia_r, amiga_cia_w)
	AM_RANGE(0xc00000, 0xc3ffff) AM_READWRITE(amiga_custom_r, amiga_custom_w)
	AM_RANGE(0xdf0000, 0xdfffff) AM_READWRITE(amiga_custom_r, amiga_custom_w)
	AM_RANGE(0xe80000, 0xe8ffff) AM_READWRITE(amiga_autoconfig_r, amiga_autoconfig_w)
	AM_RANGE(0xf80000, 0xfbffff) AM_ROM AM_REGION("user1", 0)
	AM_RANGE(0xfc0000, 0xffffff) AM_READWRITE_BANK("bank2")
ADDRESS_MAP_END

static ADDRESS_MAP_START(cdtv_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x0fffff) AM_READWRITE_BANK("bank1")
		AM_BASE_MEMBER(amiga_state, chip_ram) AM_SIZE_MEMBER(amiga_state, chip_ram_size)
	AM_RANGE(0xbfd000, 0xbfefff) AM_READWRITE(amiga_cia_r, amiga_cia_w)
	AM_RANGE(0xdc0000, 0xdc003f) AM_READWRITE(amiga_clock_r, amiga_clock_w)
	AM_RANGE(0xdc8000, 0xdc87ff) AM_RAM AM_BASE_GENERIC(nvram) AM_SIZE_GENERIC(nvram)
	AM_RANGE(0xdf0000, 0xdfffff) AM_READWRITE(amiga_custom_r, amiga_custom_w)
	AM_RANGE(0xe80000, 0xe8ffff) AM_READWRITE(amiga_autoconfig_r, amiga_autoconfig_w)
	AM_RANGE(0xf00000, 0xffffff) AM_ROM AM_REGION("user1", 0)
ADDRESS_MAP_END

// The keyboard controller's I/O is not modelled: its CPU sees RAM, its ROM
// and silence.
static ADDRESS_MAP_START(keyboard_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_GLOBALMASK(0x0fff)   // twelve address lines
	AM_RANGE(0x0000, 0x003f) AM_RAM
	AM_RANGE(0x0040, 0x007f) AM_NOP
	AM_RANGE(0x0080, 0x0080) AM_NOP
	AM_RANGE(0x0081, 0x0081) AM_NOP
	AM_RANGE(0x0082, 0x0082) AM_NOP
	AM_RANGE(0x0083, 0x0083) AM_NOP
	AM_RANGE(0x0084, 0x0085) AM_NOP
	AM_RANGE(0x0086, 0x0087) AM_NOP
	AM_RANGE(0x0088, 0x0088) AM_NOP
	AM_RANGE(0x0089, 0x0089) AM_NOP
	AM_RANGE(0x008a, 0x008a) AM_NOP
	AM_RANGE(0x008b, 0x008e) AM_NOP
	AM_RANGE(0x008f, 0x008f) AM_NOP
	AM_RANGE(0x0090, 0x07ff) AM_NOP
	AM_RANGE(0x0800, 0x0fff) AM_ROM AM_REGION("keyboard", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(rcmcu_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_GLOBALMASK(0x0fff)
	AM_RANGE(0x0000, 0x003f) AM_RAM
	AM_RANGE(0x0040, 0x07ff) AM_NOP
	AM_RANGE(0x0800, 0x0fff) AM_ROM AM_REGION("rcmcu", 0)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(amiga)
	PORT_START("hardware")
	PORT_CONFNAME(0x08, 0x08, "Battery backed-up RTC")
	PORT_CONFSETTING(0x00, "Not Installed")
	PORT_CONFSETTING(0x08, "Installed")

	PORT_START("input")
	PORT_CONFNAME(0x20, 0x00, "Input Port 0 Device")
	PORT_CONFSETTING(0x00, "Mouse")
	PORT_CONFSETTING(0x20, "Joystick")
	PORT_CONFNAME(0x10, 0x10, "Input Port 1 Device")
	PORT_CONFSETTING(0x00, "Mouse")
	PORT_CONFSETTING(0x10, "Joystick")

	PORT_INCLUDE(amiga_common)
INPUT_PORTS_END

// The two joysticks through the quadrature converter.
INPUT_PORTS_START(amiga_joysticks)
	PORT_START("JOY0DAT")
	PORT_BIT(0x0303, 0, SPECIAL) PORT_CUSTOM(amiga_joystick_to_joydat, "P1JOY")
	PORT_BIT(0xfcfc, 0, UNUSED)

	PORT_START("JOY1DAT")
	PORT_BIT(0x0303, 0, SPECIAL) PORT_CUSTOM(amiga_joystick_to_joydat, "P2JOY")
	PORT_BIT(0xfcfc, 0, UNUSED)

	PORT_START("P1JOY")
	PORT_BIT(0x01, 0, JOYSTICK_UP) PORT_PLAYER(1)
	PORT_BIT(0x02, 0, JOYSTICK_DOWN) PORT_PLAYER(1)
	PORT_BIT(0x04, 0, JOYSTICK_LEFT) PORT_PLAYER(1)
	PORT_BIT(0x08, 0, JOYSTICK_RIGHT) PORT_PLAYER(1)

	PORT_START("P2JOY")
	PORT_BIT(0x01, 0, JOYSTICK_UP) PORT_PLAYER(2)
	PORT_BIT(0x02, 0, JOYSTICK_DOWN) PORT_PLAYER(2)
	PORT_BIT(0x04, 0, JOYSTICK_LEFT) PORT_PLAYER(2)
	PORT_BIT(0x08, 0, JOYSTICK_RIGHT) PORT_PLAYER(2)
INPUT_PORTS_END

// What every model has: buttons, joysticks, mice and the keyboard.
INPUT_PORTS_START(amiga_common)
	PORT_START("CIA0PORTA")
	PORT_BIT(0x3f, 0x3f, SPECIAL)   // the disk signals
	PORT_BIT(0x40, 0x40, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x80, 0x80, BUTTON1) PORT_PLAYER(2)

	PORT_START("POTGO")
	PORT_BIT(0x0400, 0x0400, BUTTON2) PORT_PLAYER(1)
	PORT_BIT(0x4000, 0x4000, BUTTON2) PORT_PLAYER(2)
	PORT_BIT(0x1100, 0x1100, UNUSED)

	PORT_INCLUDE(amiga_joysticks)

	PORT_START("P0MOUSEX")
	PORT_BIT(0xff, 0x00, MOUSE_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(5) PORT_MINMAX(0, 255) PORT_PLAYER(1)

	PORT_START("P0MOUSEY")
	PORT_BIT(0xff, 0x00, MOUSE_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(5) PORT_MINMAX(0, 255) PORT_PLAYER(1)

	PORT_START("P1MOUSEX")
	PORT_BIT(0xff, 0x00, MOUSE_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(5) PORT_MINMAX(0, 255) PORT_PLAYER(2)

	PORT_START("P1MOUSEY")
	PORT_BIT(0xff, 0x00, MOUSE_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(5) PORT_MINMAX(0, 255) PORT_PLAYER(2)

	PORT_INCLUDE(amiga_keyboard)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

#define AMIGA_NTSC_CLOCK 7159090
#define AMIGA_PAL_CLOCK  7093790

// "cia_0": the overlay, LED and buttons on port A, the printer on port B
#define AMIGA_CIA_0(tod, port_a_r) { \
	tod, \
	DEVCB_LINE(amiga_cia_0_irq), \
	DEVCB_DEVICE_LINE("centronics", centronics_strobe_w), \
	DEVCB_NULL, \
	DEVCB_NULL, \
	DEVCB_HANDLER(port_a_r), \
	DEVCB_HANDLER(cia0_port_a_w), \
	DEVCB_NULL, \
	DEVCB_DEVICE_HANDLER("centronics", centronics_data_w) }

static const mos6526_interface cia_0_ntsc_intf = AMIGA_CIA_0(60, cia0_port_a_r);
// The first argument is the time-of-day rate, 50 here for PAL against 60 for NTSC; the wiring is
// otherwise the same.
static const mos6526_interface cia_0_pal_intf = AMIGA_CIA_0(50, cia0_port_a_r);
// Passes 0 for the time-of-day rate and uses the port A reader that leaves out the floppy status.
// The overlay, LED and printer wiring stay shared with the other models.
static const mos6526_interface cdtv_cia_0_intf = AMIGA_CIA_0(0, cdtv_cia0_port_a_r);

// "cia_1": the printer's status on port A, the floppy lines on port B (not
// wired on the CDTV)
#define AMIGA_CIA_1(port_b_w) { \
	0, \
	DEVCB_LINE(amiga_cia_1_irq), \
	DEVCB_NULL, \
	DEVCB_NULL, \
	DEVCB_NULL, \
	DEVCB_HANDLER(cia1_port_a_r), \
	DEVCB_NULL, \
	DEVCB_NULL, \
	port_b_w }

// Port A reads the printer and port B writes go to the floppy controller. The NTSC configuration
// and those built on it use this, apart from the CDTV, which replaces it.
static const mos6526_interface cia_1_intf = AMIGA_CIA_1(DEVCB_HANDLER(cia1_port_b_w));
// With a null port B handler, writes to the floppy lines go nowhere, while the printer status on
// port A still works.
static const mos6526_interface cdtv_cia_1_intf = AMIGA_CIA_1(DEVCB_NULL);

// Only the acknowledge line is routed, to cia0_flag_from_ack. Busy, paper-end and select are
// polled by cia1_port_a_r instead.
static const centronics_interface amiga_centronics_intf = {
	0,
	DEVCB_LINE(cia0_flag_from_ack),
	DEVCB_NULL,
	DEVCB_NULL
};

// The base of all the other configurations: PAL, the A1000s, the A500s and the CDTV include it
// directly or through another and then change parts, so an edit here reaches every model unless it
// is overridden. The refresh period is in attoseconds, about 16.67 ms or 60 Hz; the PAL version
// sets 20 ms, or 50 Hz, and 312 lines in place of 262. The visible area is inclusive, 698 by 228
// pixels. Later configurations remove and add devices by tag, so the tags must stay as they are.
MCONFIG_START(amiga_ntsc)
	MCONFIG_DRIVER_DATA(amiga_state::alloc)

	MCONFIG_CPU_ADD("maincpu", m68000_get_info, AMIGA_NTSC_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, a500_mem)

	MCONFIG_CPU_ADD("keyboard", m6502_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, keyboard_mem)

	MCONFIG_MACHINE_RESET(amiga_system_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16667500041668750LL)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(912, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(214, 911, 34, 261)
	MCONFIG_PALETTE_LENGTH(4096)
	MCONFIG_PALETTE_INIT(amiga_ocs_palette_init)
	MCONFIG_VIDEO_START(amiga_ocs_video_start)
	MCONFIG_VIDEO_UPDATE(amiga_ocs_video_update)

	MCONFIG_DEVICE_ADD("rtc", MSM6242, 0)

	MCONFIG_CENTRONICS_ADD_CONFIG("centronics", amiga_centronics_intf)

	MCONFIG_AMIGA_PAULA(3579545, 0.50)

	MCONFIG_DEVICE_ADD("cia_0", MOS6526, AMIGA_NTSC_CLOCK / 10)
	MCONFIG_DEVICE_CONFIG(cia_0_ntsc_intf)
	MCONFIG_DEVICE_ADD("cia_1", MOS6526, AMIGA_NTSC_CLOCK)
	MCONFIG_DEVICE_CONFIG(cia_1_intf)

	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", amiga_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", amiga_floppy_config)
	MCONFIG_DEVICE_ADD("fdc", AMIGA_FDC, 0)
MCONFIG_END

MCONFIG_START(amiga_pal)
	MCONFIG_INCLUDE(amiga_ntsc)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(AMIGA_PAL_CLOCK)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(20000000000000000LL)
	MCONFIG_SCREEN_SIZE(912, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(214, 911, 34, 311)
	MCONFIG_DEVICE_REMOVE("cia_0")
	MCONFIG_DEVICE_ADD("cia_0", MOS6526, AMIGA_PAL_CLOCK / 10)
	MCONFIG_DEVICE_CONFIG(cia_0_pal_intf)
MCONFIG_END

MCONFIG_START(a1000n)
	MCONFIG_INCLUDE(amiga_ntsc)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, a1000_mem)
MCONFIG_END

MCONFIG_START(a1000p)
	MCONFIG_INCLUDE(amiga_pal)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, a1000_mem)
MCONFIG_END

// The Action Replay cartridges go into "user2"; the slot fills it after
// the driver's initialisation, so the cartridge is recognised at the start.
#define AMIGA_CART_SLOT \
	MCONFIG_CARTSLOT_ADD("cart") \
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom,bin") \
	MCONFIG_CARTSLOT_NOT_MANDATORY \
	MCONFIG_MACHINE_START(amiga_cart_init)

MCONFIG_START(a500n)
	MCONFIG_INCLUDE(amiga_ntsc)
	AMIGA_CART_SLOT
MCONFIG_END

MCONFIG_START(a500p)
	MCONFIG_INCLUDE(amiga_pal)
	AMIGA_CART_SLOT
MCONFIG_END

MCONFIG_START(cdtv)
	MCONFIG_INCLUDE(amiga_ntsc)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, cdtv_mem)
	MCONFIG_DEVICE_REMOVE("keyboard")
	MCONFIG_CPU_ADD("rcmcu", m6502_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, rcmcu_mem)
	MCONFIG_NVRAM_HANDLER(nvram_generic_fill_00)
	MCONFIG_MACHINE_START(cdtv_machine_start)
	MCONFIG_MACHINE_RESET(cdtv_machine_reset)
	MCONFIG_SOUND_ADD("cdda", SOUND_CDDA, 0)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 1.0)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 1.0)
	MCONFIG_CDROM_ADD("cdrom")
	MCONFIG_DEVICE_ADD("tpi6525", TPI6525, 0)
	MCONFIG_DEVICE_CONFIG(cdtv_tpi_intf)
	MCONFIG_DEVICE_REMOVE("cia_0")
	MCONFIG_DEVICE_ADD("cia_0", MOS6526, AMIGA_NTSC_CLOCK / 10)
	MCONFIG_DEVICE_CONFIG(cdtv_cia_0_intf)
	MCONFIG_DEVICE_REMOVE("cia_1")
	MCONFIG_DEVICE_ADD("cia_1", MOS6526, AMIGA_NTSC_CLOCK)
	MCONFIG_DEVICE_CONFIG(cdtv_cia_1_intf)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here: every file is marked as having no
// known good dump, so that a file found under the name is loaded with a
// warning.

ROM_START(a1000n)
	ROM_REGION16_BE(0x80000, "user1", ROMREGION_ERASEFF)
	ROMX_LOAD("252179-01.u5n", 0x0000, 0x1000, NO_DUMP, ROM_SKIP(1))
	ROMX_LOAD("252180-01.u5p", 0x0001, 0x1000, NO_DUMP, ROM_SKIP(1))
	ROM_REGION(0x800, "keyboard", ROMREGION_ERASE00)
	ROM_LOAD("328191-01.bin", 0x000, 0x800, NO_DUMP)
ROM_END

#define rom_a1000p rom_a1000n

#define A500_KICKSTART(n, file, length) \
	ROMX_LOAD(file, 0x00000, length, NO_DUMP, ROM_GROUPWORD | ROM_BIOS(n))

ROM_START(a500n)
	ROM_REGION16_BE(0x80000, "user1", ROMREGION_ERASEFF)
	ROM_DEFAULT_BIOS("kick13")
	ROM_SYSTEM_BIOS(0, "kick12", "Kickstart 1.2 (33.180)")
	A500_KICKSTART(1, "315093-01.u6", 0x40000)
	ROM_SYSTEM_BIOS(1, "kick13", "Kickstart 1.3 (34.5)")
	A500_KICKSTART(2, "315093-02.u6", 0x40000)
	ROM_COPY("user1", 0x00000, 0x40000, 0x40000)
	ROM_SYSTEM_BIOS(2, "kick204", "Kickstart 2.04 (37.175)")
	A500_KICKSTART(3, "390979-01.u6", 0x80000)
	ROM_SYSTEM_BIOS(3, "kick31", "Kickstart 3.1 (40.63)")
	A500_KICKSTART(4, "kick40063.u6", 0x80000)
	ROM_REGION16_BE(0x80000, "user2", ROMREGION_ERASEFF)
	ROM_CART_LOAD("cart", 0, 0x80000, ROM_NOMIRROR | ROM_FILL_FF)
	ROM_REGION(0x800, "keyboard", ROMREGION_ERASE00)
	ROM_LOAD("328191-02.ic1", 0x000, 0x800, NO_DUMP)
ROM_END

#define rom_a500p rom_a500n

ROM_START(cdtv)
	ROM_REGION16_BE(0x100000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("391008-01.u34", 0x000000, 0x20000, NO_DUMP)
	ROM_LOAD16_BYTE("391009-01.u35", 0x000001, 0x20000, NO_DUMP)
	ROM_COPY("user1", 0x000000, 0x040000, 0x040000)
	ROMX_LOAD("315093-02.u13", 0x080000, 0x40000, NO_DUMP, ROM_GROUPWORD)
	ROM_COPY("user1", 0x080000, 0x0c0000, 0x040000)
	ROM_REGION(0x800, "rcmcu", ROMREGION_ERASE00)
	ROM_LOAD("252609-02.u75", 0x000, 0x800, NO_DUMP)
	ROM_REGION(0x1000, "lcd", ROMREGION_ERASE00)
	ROM_LOAD("252608-01.u62", 0x000, 0x1000, NO_DUMP)
ROM_END

/* ----- system drivers ----- */

#define AMIGA_SOURCE "src/drux/drivers/amiga.cpp"
#define AMIGA_DRIVER(name, parent, year, description, init) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { AMIGA_SOURCE, parent, #name, description, year, \
	                                    "Commodore Business Machines Co.", name, INPUT_PORTS_NAME(amiga), init, \
	                                    ROM_NAME(name), nullptr, GAME_IMPERFECT_GRAPHICS };

AMIGA_DRIVER(a1000n, "0",      "1985", "Amiga 1000 (NTSC)",      a500_init)
AMIGA_DRIVER(a1000p, "a1000n", "1985", "Amiga 1000 (PAL)",       a500_init)
AMIGA_DRIVER(a500n,  "0",      "1987", "Amiga 500 (NTSC, OCS)",  a500_init)
AMIGA_DRIVER(a500p,  "a500n",  "1987", "Amiga 500 (PAL, OCS)",   a500_init)
AMIGA_DRIVER(cdtv,   "0",      "1991", "CDTV (NTSC)",            cdtv_init)
