// amiga32.cpp - the 32-bit models: the Amiga 3000 (a CPU against its ROM,
// no chip set), the Amiga 1200 (NTSC and PAL) and the CD32, both on the
// AGA chip set with 2 MB of 32-bit chip RAM: the board records, the
// overlay latch at BFA001, the CD32 pad's shift register on POTGO and
// CIA-A, the maps, ports, configurations and ROM sets. The chip set is
// machine/amiga.cpp and video/amiga.cpp; the CD32's Akiko machine/akiko.cpp.
#include "drux/drivers/amiga.h"

#include "drux/devices/chd_cd.h"

#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine/generic.h"
#include "emu/machine/mos6526.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/cdda.h"
#include "emu/video.h"

#include "drux/devices/flopdrv.h"

/* ----- the overlay latch ----- */

// The byte at BFA001: bit 0 maps the ROM over chip RAM for reads (the ROM
// repeats through the 2 MB) and drops writes there.
static void aga_overlay_w(address_space *space, offs_t, uint32_t data, uint32_t mem_mask)
{
	// The bus is 32 bits wide and big-endian, so the byte at BFA001 travels in bits 16-23 of the
	// long word at BFA000. An access that leaves that byte out must not touch the mapping. A byte
	// write of 0x01 arrives as data 0x00010000 with mask 0x00ff0000.
	if (!(mem_mask & 0x00ff0000))
		return;
	running_machine *machine = space->machine;
	amiga_state *state = amiga_get_state(machine);
	const int overlay = (data >> 16) & 1;
	// The overlay bit doubles as the bank entry number: 0 is chip RAM and 1 the ROM, in the order
	// aga_common_init configures them. Changing that order there would swap the two here.
	memory_set_bank(machine, "bank1", overlay);
	if (overlay)
	{
		// The mirror mask is made of the address bits above the ROM size, which works for a power
		// of two only. The 512 KB ROM of the A1200 gives 0x1fffff & ~0x7ffff = 0x180000, four
		// copies in 2 MB; the 1 MB ROM of the CD32 gives 0x100000, two copies. The cap at 2 MB
		// keeps the bank from reaching past the chip-RAM window.
		const offs_t rom_size = state->boot_rom_size < 0x200000 ? state->boot_rom_size : 0x200000;
		memory_install_bank(space, 0, rom_size - 1, 0, 0x1fffff & ~(rom_size - 1), "bank1", nullptr);
		// The bank now points at the ROM image, for writes as well as reads. Taking the write side
		// out of the map keeps stores to low memory from landing in that image; the other branch
		// puts it back together with chip RAM.
		memory_unmap_range(space, 0, 0x1fffff, 0, 0, 0, 1, 1);
	}
	else
		memory_install_bank(space, 0, 0x1fffff, 0, 0, "bank1", "bank1");
	state->overlay = overlay;
}

/* ----- the CD32 pad ----- */

// The OUT bit of each POTGO pin pair and its DAT bit below it.
static const uint16_t potgo_pins[4] = { 0x0200, 0x0800, 0x2000, 0x8000 };

// The POTGO hook of both AGA board records. It keeps the pin state that cd32_pad_read and
// cd32_cia0_port_a_w work from, and loads a pad's shift counter when its X pin is driven high.
static void cd32_potgo_w(running_machine *machine, uint16_t data)
{
	amiga_state *state = amiga_get_state(machine);
	// The OUT bits (0xaa00) come from this write, while the DAT bits (0x5500) start from their
	// former values. The loop then replaces a DAT bit where its OUT bit is set, so a pin that is
	// not an output keeps its last level. After 0x0300, a write of 0x0000 leaves 0x0100, but a
	// write of 0x0200 leaves 0x0200.
	uint16_t value = uint16_t((state->cd32_potgo & 0x5500) | (data & 0xaa00));
	for (uint16_t out : potgo_pins)
		if (data & out)
			value = uint16_t((value & ~(out >> 1)) | (data & (out >> 1)));
	state->cd32_potgo = value;
	// OUT and DAT both set, bits 9 and 8 for the first pad and 13 and 12 for the second, mean
	// load: the counter goes to 8, ahead of the first button. Clocking starts once the program
	// drives the pin low or lets it go.
	if ((value & 0x0300) == 0x0300)
		state->cd32_counter[0] = 8;
	if ((value & 0x3000) == 0x3000)
		state->cd32_counter[1] = 8;
}

// POTGO bits 10 and 14 (the custom's bits 0 and 4): the pad's DATY lines.
// A loaded shift register presents button (counter - 2) of "IN0", low when
// pressed, with each falling clock edge on CIA-A.
static uint32_t cd32_pad_read(const input_field_config *field, void *)
{
	// Reading has a side effect: the counter is reached through a reference and may be reloaded.
	// Counter 8 selects "IN0" bit 6, 7 selects bit 5, and so on down to 2 for bit 0; 1 selects no
	// button, and 0 pulls the line low.
	running_machine *machine = field->port->machine;
	amiga_state *state = amiga_get_state(machine);
	uint32_t result = 0;
	for (int p = 0; p < 2; p++)
	{
		// Each pad's four pin bits sit four places above the previous pad's: 0x0100, 0x0200,
		// 0x0400 and 0x0800 for the first, 0x1000, 0x2000, 0x4000 and 0x8000 for the second.
		const uint16_t datx = uint16_t(0x100 << 4 * p), outx = uint16_t(0x200 << 4 * p);
		const uint16_t daty = uint16_t(0x400 << 4 * p), outy = uint16_t(0x800 << 4 * p);
		const uint16_t value = state->cd32_potgo;
		// A line that is not driven as an output floats high; a driven one shows its own DAT bit.
		// The tests below can only pull it low.
		int line = !(value & outy) ? 1 : (value & daty) ? 1 : 0;
		int &counter = state->cd32_counter[p];
		// While the X pin is driven high the register stays loaded, so the counter is put back to
		// 8 before it is used and the first button shows without a clock.
		if ((value & outx) && (value & datx))
			counter = 8;
		else if (counter == 0)
			line = 0;
		// Just the first pad has buttons behind it; the second pad's line depends on POTGO and its
		// counter alone. "IN0" holds 1 for a pressed button, hence the inversion to a low line,
		// and the default of 0 reads as nothing pressed. The test for more than 1 also keeps the
		// shift count from going negative.
		if (p == 0 && counter > 1 && (input_port_read_by_tag_or_default(machine, "IN0", 0) >> (counter - 2) & 1))
			line = 0;
		result |= uint32_t(line) << (4 * p);
	}
	return result;
}

/* ----- the CIA ports ----- */

static uint8_t a1200_cia0_port_a_r(running_device *device, uint32_t)
{
	// Bits 6 and 7 come from the input port, bits 0-5 from the floppy controller. Without the
	// port, the default 0xff leaves the two upper bits high, the level of a button that is up.
	const uint8_t ports = uint8_t(input_port_read_by_tag_or_default(device->machine, "CIA0PORTA", 0xff));
	return uint8_t((ports & 0xc0) | (amiga_fdc_status_bits(device->machine) & 0x3f));
}

static uint8_t cd32_cia0_port_a_r(running_device *device, uint32_t)
{
	// There is no floppy controller in this configuration, so the whole byte is the input port's:
	// bits 0-5 read 0 by its definition, and the two buttons read 1 while up.
	return uint8_t(input_port_read_by_tag_or_default(device->machine, "CIA0PORTA", 0xff));
}

// Bit 0 mutes the CD audio, bit 1 is the LED; bits 6 and 7, as outputs,
// clock the pads' shift registers on their falling edges.
static void cd32_cia0_port_a_w(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	amiga_state *state = amiga_get_state(machine);
	running_device *cdda = machine_find_device(machine, "cdda");
	// The A1200's CIA uses this handler too, and its configuration has no "cdda" device, so the
	// lookup can come back null.
	if (cdda != nullptr)
		sound_set_output_gain(cdda, 0, (data & 1) ? 0.0f : 1.0f);
	const int led = (data & 2) ? 0 : 1;
	set_led_status(machine, 0, led);
	output_store_value("power_led", led);
	// Register 2 of the 6526 is the data direction register of port A. A pin set as an input
	// cannot clock the pad, whatever level was written to it.
	const uint8_t ddra = uint8_t(mos6526_r(device, 2));
	for (int p = 0; p < 2; p++)
	{
		const uint16_t both = uint16_t(0x300 << 4 * p);
		const uint8_t bit = uint8_t(0x40 << p);
		const bool falling = (state->cd32_clock_levels & bit) && !(data & bit);
		// An edge counts when the X pin is not driven high, the CIA pin is an output and the
		// counter is above 0. With the first pad's counter at 8, levels 0x40 followed by data 0x00
		// bring it to 7, and the next button appears on the line. At 0 it stays until the next
		// load.
		if ((state->cd32_potgo & both) != both && falling && (ddra & bit) && state->cd32_counter[p] > 0)
			state->cd32_counter[p]--;
	}
	// Saved after the loop, which needs the former levels to see an edge. The levels are kept even
	// for pins that are inputs at the moment.
	state->cd32_clock_levels = uint8_t(data & 0xc0);
}

static uint8_t cia0_port_b_r(running_device *device, uint32_t)
{
	// No input is consulted here: the read is logged and all eight lines return high.
	logerror("%s:CIA0_portb_r\n", dynstr_text(&device->tag));
	return 0xff;
}

static void cia0_port_b_w(running_device *device, uint32_t, uint8_t data)
{
	logerror("%s:CIA0_portb_w(%02x)\n", dynstr_text(&device->tag), data);
}

static void cia1_port_b_w(running_device *device, uint32_t, uint8_t data)
{
	// CIA-B's port B carries the drive control lines, so the byte goes straight to the floppy
	// controller. Just the A1200 wires this handler; the CD32 has no "fdc" device.
	amiga_fdc_control_w(device->machine, data);
}

/* ----- board records and initialisation ----- */

static const amiga_board_interface a1200_intf = {
	0x1ffffe,
	nullptr, nullptr,
	cd32_potgo_w,
	amiga_dskbytr_r, amiga_dsklen_w,
	nullptr, nullptr, nullptr, nullptr,
	AMIGA_FLAG_AGA
};

// The fields are positional and must follow the order of amiga_board_interface. This record
// differs from the A1200's in its two null disk hooks. The mask matters beyond addressing:
// amiga_is_aga needs 0x1ffffe as well as the flag.
static const amiga_board_interface cd32_intf = {
	0x1ffffe,
	nullptr, nullptr,
	cd32_potgo_w,
	nullptr, nullptr,
	nullptr, nullptr, nullptr, nullptr,
	AMIGA_FLAG_AGA
};

// The part of the start that both AGA models share. It relies on the address map having set
// chip_ram through AM_BASE_MEMBER, and on a "user1" region for the ROM.
static void aga_common_init(running_machine *machine, const amiga_board_interface *intf)
{
	amiga_state *state = amiga_get_state(machine);
	amiga_chipset_init(machine, intf);
	state->boot_rom = reinterpret_cast<uint16_t *>(memory_region_base(machine, "user1"));
	state->boot_rom_size = memory_region_size(machine, "user1");
	// Neither 0 nor 1: no overlay state has been chosen until aga_overlay_w stores one.
	state->overlay = -1;
	// Entry 0 must be chip RAM and entry 1 the ROM, since aga_overlay_w passes its bit as the
	// entry number.
	memory_configure_bank(machine, "bank1", 0, 1, state->chip_ram, 0);
	memory_configure_bank(machine, "bank1", 1, 1, state->boot_rom, 0);
}

static void a1200_init(running_machine *machine)
{
	// The shared setup runs first, so the chip-set state exists before the keyboard is attached.
	// The CD32 start has Akiko in the keyboard's place.
	aga_common_init(machine, &a1200_intf);
	amiga_keyboard_init(machine);
}

static void cd32_init(running_machine *machine)
{
	aga_common_init(machine, &cd32_intf);
	akiko_init(machine);
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(a3000_mem, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x000000, 0x1fffff) AM_READWRITE_BANK("chipram")
	AM_RANGE(0xf80000, 0xffffff) AM_ROM AM_REGION("kickstart", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(a1200_mem, ADDRESS_SPACE_PROGRAM, 32)
	AM_UNMAP_HIGH
	AM_RANGE(0x000000, 0x1fffff) AM_READWRITE_BANK("bank1")
		AM_BASE_MEMBER(amiga_state, chip_ram) AM_SIZE_MEMBER(amiga_state, chip_ram_size)
	AM_RANGE(0xbfa000, 0xbfa003) AM_WRITE(aga_overlay_w)
	AM_RANGE(0xbfd000, 0xbfefff) AM_READWRITE_BITS(amiga_cia_r, amiga_cia_w, 16, 0x0f)
	AM_RANGE(0xc00000, 0xdfffff) AM_READWRITE_BITS(amiga_custom_r, amiga_custom_w, 16, 0x0f)
	AM_RANGE(0xe80000, 0xe8ffff) AM_READWRITE_BITS(amiga_autoconfig_r, amiga_autoconfig_w, 16, 0x0f)
	AM_RANGE(0xf80000, 0xffffff) AM_ROM AM_REGION("user1", 0)
ADDRESS_MAP_END

// The first range that holds an address wins: the no-op range comes last.
static ADDRESS_MAP_START(cd32_mem, ADDRESS_SPACE_PROGRAM, 32)
	AM_UNMAP_HIGH
	AM_RANGE(0x000000, 0x1fffff) AM_READWRITE_BANK("bank1")
		AM_BASE_MEMBER(amiga_state, chip_ram) AM_SIZE_MEMBER(amiga_state, chip_ram_size)
	AM_RANGE(0xbfa000, 0xbfa003) AM_WRITE(aga_overlay_w)
	AM_RANGE(0xbfd000, 0xbfefff) AM_READWRITE_BITS(amiga_cia_r, amiga_cia_w, 16, 0x0f)
	AM_RANGE(0xc00000, 0xdfffff) AM_READWRITE_BITS(amiga_custom_r, amiga_custom_w, 16, 0x0f)
	AM_RANGE(0xe00000, 0xe7ffff) AM_ROM AM_REGION("user1", 0x80000)
	AM_RANGE(0xf80000, 0xffffff) AM_ROM AM_REGION("user1", 0)
	AM_RANGE(0xb80000, 0xb8003f) AM_READWRITE(amiga_akiko32_r, amiga_akiko32_w)
	AM_RANGE(0xa00000, 0xf7ffff) AM_NOP
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
static INPUT_PORTS_START(a1200)
	PORT_INCLUDE(amiga_common)

	PORT_START("CIA0PORTB")
	PORT_BIT(0xff, 0xff, UNUSED)
INPUT_PORTS_END

#define CD32_DSW(mask, name) \
	PORT_DIPNAME(mask, mask, name) \
	PORT_DIPSETTING(mask, "Reset") \
	PORT_DIPSETTING(0x00, "Set")

static INPUT_PORTS_START(cd32)
	PORT_START("CIA0PORTA")
	PORT_BIT(0x3f, 0x00, UNUSED)
	PORT_BIT(0x40, 0x40, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x80, 0x80, BUTTON1) PORT_PLAYER(2) PORT_COCKTAIL

	PORT_START("CIA0PORTB")
	PORT_BIT(0x04, 0x04, START2)
	PORT_BIT(0x08, 0x08, START1)

	PORT_START("POTGO")
	PORT_BIT(0x4400, 0, SPECIAL) PORT_CUSTOM(cd32_pad_read, nullptr)
	PORT_BIT(0xaaff, 0xaaff, UNUSED)

	PORT_INCLUDE(amiga_joysticks)

	PORT_START("COINS")
	PORT_BIT(0x01, 0, COIN1)
	PORT_BIT(0x02, 0, COIN2)

	PORT_START("DIPSW1")
	CD32_DSW(0x01, "DSW1 1")
	CD32_DSW(0x02, "DSW1 2")
	CD32_DSW(0x04, "DSW1 3")
	CD32_DSW(0x08, "DSW1 4")
	CD32_DSW(0x10, "DSW1 5")
	CD32_DSW(0x20, "DSW1 6")
	PORT_SERVICE(0x40, 0x40)
	CD32_DSW(0x80, "DSW1 8")

	PORT_START("IN0")
	PORT_BIT(0x01, 0, BUTTON1) PORT_PLAYER(1)
	PORT_BIT(0x02, 0, BUTTON2) PORT_PLAYER(1)
	PORT_BIT(0x04, 0, BUTTON3) PORT_PLAYER(1)
	PORT_BIT(0x08, 0, BUTTON4) PORT_PLAYER(1)
	PORT_BIT(0x10, 0, BUTTON5) PORT_PLAYER(1)
	PORT_BIT(0x20, 0, BUTTON6) PORT_PLAYER(1)
	PORT_BIT(0x40, 0, BUTTON7) PORT_PLAYER(1)
	PORT_BIT(0x180, 0, UNUSED)
INPUT_PORTS_END

static INPUT_PORTS_START(a3000)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

#define A1200_NTSC_CLOCK 14318180
#define A1200_PAL_CLOCK  14187580

// time-of-day rate 0: both CIAs count the scanline pulses of the core
#define AGA_CIA(irq, port_a_r, port_a_w, port_b_r, port_b_w) { \
	0, \
	DEVCB_LINE(irq), \
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, \
	port_a_r, port_a_w, \
	port_b_r, port_b_w }

static const mos6526_interface a1200_cia_0_intf = AGA_CIA(amiga_cia_0_irq, DEVCB_HANDLER(a1200_cia0_port_a_r),
                                                          DEVCB_HANDLER(cd32_cia0_port_a_w), DEVCB_HANDLER(cia0_port_b_r),
                                                          DEVCB_HANDLER(cia0_port_b_w));
// Port A is read without the floppy status bits but written through the same handler as on the
// A1200, which gives both models the pad clocking and the LED.
static const mos6526_interface cd32_cia_0_intf = AGA_CIA(amiga_cia_0_irq, DEVCB_HANDLER(cd32_cia0_port_a_r),
                                                         DEVCB_HANDLER(cd32_cia0_port_a_w), DEVCB_HANDLER(cia0_port_b_r),
                                                         DEVCB_HANDLER(cia0_port_b_w));
static const mos6526_interface a1200_cia_1_intf = AGA_CIA(amiga_cia_1_irq, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
                                                          DEVCB_HANDLER(cia1_port_b_w));
// Port B has no writer here, unlike the A1200's: there are no drives to control.
static const mos6526_interface cd32_cia_1_intf = AGA_CIA(amiga_cia_1_irq, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL);

// This machine allocates no amiga_state and its driver has no init function, so handlers that call
// amiga_get_state must not be put in its map. The refresh period is in attoseconds, here 1/60 of a
// second.
MCONFIG_START(a3000)
	MCONFIG_CPU_ADD("maincpu", m68030_get_info, 16000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, a3000_mem)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16666666666666666LL)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(1024, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(226, 928, 36, 307)
MCONFIG_END

MCONFIG_START(a1200n)
	MCONFIG_DRIVER_DATA(amiga_state::alloc)

	MCONFIG_CPU_ADD("maincpu", m68ec020_get_info, A1200_NTSC_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, a1200_mem)

	MCONFIG_MACHINE_RESET(amiga_system_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(16667500041668750LL)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(1024, 312)
	MCONFIG_SCREEN_VISIBLE_AREA(226, 928, 36, 307)
	MCONFIG_VIDEO_START(amiga_aga_video_start)
	MCONFIG_VIDEO_UPDATE(amiga_aga_video_update)

	MCONFIG_AMIGA_PAULA(3579545, 0.25)

	MCONFIG_DEVICE_ADD("cia_0", MOS6526, A1200_NTSC_CLOCK / 10)
	MCONFIG_DEVICE_CONFIG(a1200_cia_0_intf)
	MCONFIG_DEVICE_ADD("cia_1", MOS6526, A1200_NTSC_CLOCK / 10)
	MCONFIG_DEVICE_CONFIG(a1200_cia_1_intf)

	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", amiga_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", amiga_floppy_config)
	MCONFIG_DEVICE_ADD("fdc", AMIGA_FDC, 0)
MCONFIG_END

MCONFIG_START(a1200p)
	MCONFIG_INCLUDE(a1200n)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CLOCK(A1200_PAL_CLOCK)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(20000000000000000LL)
	MCONFIG_DEVICE_MODIFY("amiga")
	MCONFIG_DEVICE_CLOCK(3546895)
	MCONFIG_DEVICE_MODIFY("cia_0")
	MCONFIG_DEVICE_CLOCK(A1200_PAL_CLOCK / 10)
	MCONFIG_DEVICE_MODIFY("cia_1")
	MCONFIG_DEVICE_CLOCK(A1200_PAL_CLOCK / 10)
MCONFIG_END

MCONFIG_START(cd32)
	MCONFIG_INCLUDE(a1200n)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, cd32_mem)
	MCONFIG_DEVICE_REMOVE("floppy0")
	MCONFIG_DEVICE_REMOVE("floppy1")
	MCONFIG_DEVICE_REMOVE("fdc")

	MCONFIG_SOUND_ADD("cdda", SOUND_CDDA, 0)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 0.50)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 0.50)
	MCONFIG_CDROM_ADD("cdrom")
	MCONFIG_NVRAM_HANDLER(cd32_nvram)

	MCONFIG_DEVICE_REMOVE("cia_0")
	MCONFIG_DEVICE_ADD("cia_0", MOS6526, A1200_PAL_CLOCK / 10)
	MCONFIG_DEVICE_CONFIG(cd32_cia_0_intf)
	MCONFIG_DEVICE_REMOVE("cia_1")
	MCONFIG_DEVICE_ADD("cia_1", MOS6526, A1200_PAL_CLOCK / 10)
	MCONFIG_DEVICE_CONFIG(cd32_cia_1_intf)
MCONFIG_END

/* ----- ROM sets ----- */

// Each 256 KB file holds one half of every 32-bit word, its two bytes
// swapped. No hash is known: the files load with a warning.
#define KICKSTART32(bios, even, odd) \
	ROMX_LOAD(even, 0, 0x40000, NO_DUMP, ROM_GROUPWORD | ROM_REVERSE | ROM_SKIP(2) | ROM_BIOS(bios)) \
	ROMX_LOAD(odd, 2, 0x40000, NO_DUMP, ROM_GROUPWORD | ROM_REVERSE | ROM_SKIP(2) | ROM_BIOS(bios))

ROM_START(a3000)
	ROM_REGION32_BE(0x80000, "kickstart", ROMREGION_ERASEFF)
	ROM_DEFAULT_BIOS("kick14")
	ROM_SYSTEM_BIOS(0, "kick14", "Kickstart 1.4 (36.16)")
	KICKSTART32(1, "390629-02.u182", "390630-02.u183")
	ROM_SYSTEM_BIOS(1, "kick204", "Kickstart 2.04 (37.175)")
	KICKSTART32(2, "390629-03.u182", "390630-03.u183")
	ROM_SYSTEM_BIOS(2, "kick31", "Kickstart 3.1 (40.68)")
	KICKSTART32(3, "kick31.u182", "kick31.u183")
ROM_END

ROM_START(a1200n)
	ROM_REGION32_BE(0x80000, "user1", ROMREGION_ERASEFF)
	ROM_DEFAULT_BIOS("kick31")
	ROM_SYSTEM_BIOS(0, "kick30", "Kickstart 3.0 (39.106)")
	KICKSTART32(1, "391523-01.u6a", "391524-01.u6b")
	ROM_SYSTEM_BIOS(1, "kick31", "Kickstart 3.1 (40.068)")
	KICKSTART32(2, "391773-01.u6a", "391774-01.u6b")
ROM_END

#define rom_a1200p rom_a1200n

ROM_START(cd32)
	ROM_REGION32_BE(0x100000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD("391640-03.u6a", 0, 0x100000, NO_DUMP)
ROM_END

/* ----- system drivers ----- */

#define AMIGA32_DRIVER(name, parent, year, description, ports, init, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/amiga32.cpp", parent, #name, description, year, \
	                                    "Commodore Business Machines Co.", name, INPUT_PORTS_NAME(ports), init, \
	                                    ROM_NAME(name), nullptr, flags };

AMIGA32_DRIVER(a3000,  "0",      "1990", "Amiga 3000",        a3000, nullptr,    GAME_NOT_WORKING | GAME_NO_SOUND)
AMIGA32_DRIVER(a1200n, "0",      "1992", "Amiga 1200 (NTSC)", a1200, a1200_init, GAME_NOT_WORKING)
AMIGA32_DRIVER(a1200p, "a1200n", "1992", "Amiga 1200 (PAL)",  a1200, a1200_init, GAME_NOT_WORKING)
AMIGA32_DRIVER(cd32,   "0",      "1993", "Amiga CD32 (NTSC)", cd32,  cd32_init,  GAME_NOT_WORKING)
