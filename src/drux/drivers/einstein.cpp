// einstein.cpp - the Tatung Einstein TC-01 and Einstein 256: a 4 MHz Z80
// over 64 KB of RAM with the MOS ROM switchable over the lower 32 KB for
// reads, a TMS9928A, an AY-3-8910 that also scans the keyboard, an 8251
// clocked by a Z80 CTC, a Z80 PIO on the printer port, a WD1770 with four
// drives, and three interrupt sources of its own (keyboard, ADC, fire
// buttons) in the Z80's daisy chain. einstei2 adds the 80-column board: 2 KB
// of character RAM behind I/O ports, an MC6845 and a second, green screen.
//
// Every source of the chain drives the Z80's interrupt input, so the CPU
// looks at the chain whenever one of them changes.
#include "drux/drivers/einstein.h"

#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/flopimg.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/msm8251.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80pio.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"
#include "emu/video/tms9928a.h"

#include <cstring>

// Joins the machine's chips through one shared einstein_state and a Z80 daisy chain. Keyboard
// scans, port accesses and the periodic tick change irq_pending or irq_enabled, and
// einstein_update_irq then recomputes the CPU's interrupt input from the two; the daisy devices
// answer the Z80 out of the same fields. Reset sets the memory banks, clears the masks and looks
// up the devices, so it has to run before the ports are used. The 80-column machine wraps that
// reset, adds its own RAM and CRTC, and picks the drawing routine by screen tag. This clock feeds
// the CPU directly and, halved, the AY and the CRTC.
#define EINSTEIN_CLOCK 4000000

// One bit per source, in the same position in irq_pending and irq_enabled, so that ANDing the two
// leaves the sources that may interrupt. The values also serve as template arguments for the daisy
// devices.
enum { IRQ_KEYBOARD = 1, IRQ_ADC = 2, IRQ_FIRE = 4 };

static einstein_state *einstein_get(running_machine *machine)
{
	return static_cast<einstein_state *>(machine->driver_data);
}

// The chain's own sources hold the interrupt input while one of them asks.
static void einstein_update_irq(running_machine *machine)
{
	// Has to be called after each change to either mask, since the line keeps its last level until
	// then. The CTC and the PIO drive the same input through their own interfaces; the order of
	// einstein_daisy_chain, keyboard first and fire buttons last, settles which source is served
	// first.
	einstein_state *state = einstein_get(machine);
	cpu_queue_input_line(machine->firstcpu, INPUT_LINE_IRQ0,
	                     (state->irq_pending & state->irq_enabled) ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- the daisy-chain devices ----- */

static void daisy_start(running_device *) {}

// The device interface takes a plain function pointer, which cannot carry a bit number along, so
// the template makes a separate function for each source.
template <int Bit>
static int daisy_irq_state(running_device *device)
{
	const einstein_state *state = einstein_get(device->machine);
	// Reports a request or nothing. No in-service state is kept, so a source does not hold off
	// later ones in the chain once its request is gone.
	return (state->irq_pending & state->irq_enabled & Bit) ? DAISY_PENDING : 0;
}

// Acknowledging returns the vector and changes no state: the pending bit stays set. For the
// keyboard it is the read of port 20 that clears it, so a handler that skips the read is asked for
// again. In interrupt mode 2 the Z80 uses the vector as the low byte of its table address.
template <int Vector>
static int daisy_irq_ack(running_device *)
{
	return Vector;
}

// Answers the device core's queries for all three sources; only the bit, the vector and the name
// differ. A query without a case leaves info untouched.
template <int Bit, int Vector>
static void daisy_get_info(const char *name, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// The callbacks do not use the token; what these devices report lives in einstein_state.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 4; break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(daisy_start); break;
		// The cast to genf only stores the pointer. The function's real signature must stay the
		// one the daisy-chain code calls it with, as the compiler can no longer check it.
		case DEVICE_INFO_IRQ_STATE:           info->f = reinterpret_cast<genf>(daisy_irq_state<Bit>); break;
		case DEVICE_INFO_IRQ_ACK:             info->f = reinterpret_cast<genf>(daisy_irq_ack<Vector>); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, name); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Einstein daisy chain"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/drivers/einstein.cpp"); break;
	}
}

// The bit passed here must be the one that the tick and the mask port use for the same source; a
// mismatch would raise the interrupt line with no device in the chain admitting to it.
void einstein_keyboard_daisy_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	daisy_get_info<IRQ_KEYBOARD, 0xf7>("Einstein keyboard daisy chain", state, info);
}

void einstein_adc_daisy_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	daisy_get_info<IRQ_ADC, 0xfb>("Einstein ADC daisy chain", state, info);
}

void einstein_fire_daisy_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	daisy_get_info<IRQ_FIRE, 0xfd>("Einstein fire button daisy chain", state, info);
}

/* ----- keyboard ----- */

static const char *const einstein_rows[8] = { "LINE0", "LINE1", "LINE2", "LINE3",
	                                          "LINE4", "LINE5", "LINE6", "LINE7" };

// Works on active-low levels on both sides: a 0 in key_row_select picks a row, and a pressed key
// reads 0. With 0xfe selected and ENTER held, row 0 gives 0xdf. Several selected rows are ANDed
// together, so writing 0x00 shows whether any key is down but not in which row.
static void einstein_scan_keyboard(running_machine *machine)
{
	einstein_state *state = einstein_get(machine);
	// With no row selected (0xff) the result stays 0xff, which the tick takes as no key.
	uint8_t data = 0xff;
	for (int row = 0; row < 8; row++)
		if (!(state->key_row_select & (1 << row)))
			data &= uint8_t(input_port_read(machine, einstein_rows[row]));
	state->key_row_data = data;
}

// Runs every 20 microseconds (20000000000000 attoseconds). It scans with the row selection last
// written, so a key can only ask for an interrupt while its row is selected.
static void einstein_keyboard_tick(running_device *timer, void *, int32_t)
{
	running_machine *machine = timer->machine;
	einstein_state *state = einstein_get(machine);
	einstein_scan_keyboard(machine);
	if (input_port_read(machine, "BUTTONS") & 3)
		state->irq_pending |= IRQ_FIRE;
	// Requests are latched: this only sets the bit, and letting go of the key does not withdraw
	// it. It is set even while the source is disabled, because the enable mask is applied later,
	// in einstein_update_irq.
	if (state->key_row_data != 0xff)
		state->irq_pending |= IRQ_KEYBOARD;
	einstein_update_irq(machine);
}

// Reached through the AY's port A output. Scanning at once keeps key_row_data in step with the new
// selection; otherwise the next tick could judge keys by rows no longer selected.
static void einstein_keyboard_line_write(const address_space *space, offs_t, uint8_t data)
{
	logerror("einstein_keyboard_line_write: %02x\n", data);
	einstein_get(space->machine)->key_row_select = data;
	einstein_scan_keyboard(space->machine);
}

// Reached through the AY's port B input. It scans again, so the program sees the keys as they are
// now rather than at the last tick. The pending interrupt is left alone.
static uint8_t einstein_keyboard_data_read(const address_space *space, offs_t)
{
	einstein_scan_keyboard(space->machine);
	const uint8_t data = einstein_get(space->machine)->key_row_data;
	logerror("einstein_keyboard_data_read: %02x\n", data);
	return data;
}

/* ----- interrupt masks, drive select, ROM switch ----- */

static uint8_t einstein_kybintmsk_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	einstein_state *state = einstein_get(machine);
	running_device *printer = machine_find_device(machine, "centronics");
	// Reading this port is also the keyboard's acknowledge. If a key in a selected row is still
	// down, the next tick sets the bit again, so the handler has to change the selection or the
	// mask to stop the repeats.
	state->irq_pending &= ~IRQ_KEYBOARD;
	einstein_update_irq(machine);
	// The fields do not overlap: buttons in bits 0-1, printer lines in 2-4, and GRPH, CONTROL and
	// SHIFT in 5-7, with the unused bits of both input ports defined as 0. Keys and buttons read 0
	// when pressed: with nothing held and the printer lines at 0 the value is 0xe3, and SHIFT
	// makes it 0x63.
	const uint8_t data = uint8_t(input_port_read(machine, "BUTTONS") | centronics_busy_r(printer) << 2 |
	                             centronics_pe_r(printer) << 3 | centronics_fault_r(printer) << 4 |
	                             input_port_read(machine, "EXTRA"));
	logerror("%s: einstein_kybintmsk_r %02x\n", describe_executing_cpu(machine), data);
	return data;
}

// Bit 0 of the value: 1 disables the source, 0 enables it.
static void einstein_set_enable(running_machine *machine, int bit, uint8_t data, const char *what)
{
	// Shared by the three mask ports. Only the enable bit changes, so a request latched while its
	// source was disabled interrupts as soon as the source is enabled; disabling hides a request
	// but does not drop it.
	einstein_state *state = einstein_get(machine);
	if (data & 1)
	{
		state->irq_enabled &= ~bit;
		logerror("%s int is disabled\n", what);
	}
	else
	{
		state->irq_enabled |= bit;
		logerror("%s int is enabled\n", what);
	}
	einstein_update_irq(machine);
}

// Shares port 20 with einstein_kybintmsk_r, but the directions do different jobs: a write sets the
// mask, a read returns status and clears the request.
static void einstein_kybintmsk_w(address_space *space, offs_t, uint8_t data)
{
	logerror("%s: einstein_kybintmsk_w %02x\n", describe_executing_cpu(space->machine), data);
	einstein_set_enable(space->machine, IRQ_KEYBOARD, data, "key");
}

static void einstein_adcintmsk_w(address_space *space, offs_t, uint8_t data)
{
	logerror("%s: einstein_adcintmsk_w %02x\n", describe_executing_cpu(space->machine), data);
	einstein_set_enable(space->machine, IRQ_ADC, data, "adc");
}

static void einstein_fire_int_w(address_space *space, offs_t, uint8_t data)
{
	logerror("%s: einstein_fire_int_w %02x\n", describe_executing_cpu(space->machine), data);
	einstein_set_enable(space->machine, IRQ_FIRE, data, "fire");
}

// Bits 0-3 select drives 0-3 (the highest set bit wins); bit 4 is the side,
// taken only when a selected drive is double-sided.
static void einstein_drsel_w(running_device *device, uint32_t, uint8_t data)
{
	// The port is mapped onto the WD1770, so device is the controller itself.
	running_machine *machine = device->machine;
	logerror("%s: einstein_drsel_w %02x\n", describe_executing_cpu(machine), data);
	// The loop goes upwards and each set bit overrides the one before: 0x03 selects drive 0, then
	// drive 1, and ends on 1. With bits 0-3 all clear the previous drive stays selected.
	for (int drive = 0; drive < 4; drive++)
		if (data & (1 << drive))
			wd17xx_set_drive(device, uint8_t(drive));
	// The config port has one bit per drive, set for double-sided, in the same positions as the
	// select bits. Writing 0x12 picks drive 1 and side 1 if config has 0x02; without that bit the
	// controller keeps its earlier side. A value of 0x10 matches no drive and leaves the side
	// alone too.
	if (input_port_read(machine, "config") & data)
		wd17xx_set_side(device, (data >> 4) & 1);
}

static void einstein_rom_w(address_space *space, offs_t, uint8_t)
{
	running_machine *machine = space->machine;
	einstein_state *state = einstein_get(machine);
	// Any write toggles, whatever its value: the first after reset brings in the RAM, the second
	// the ROM again. A program therefore has to know the current state before it writes.
	state->rom_mapped ^= 1;
	// Only the read bank moves. Writes go to RAM through bank2 in both states, so code can copy
	// the ROM onto itself and then switch. Code running below 8000 goes on from the other memory
	// at once, so the same instructions must be there.
	memory_set_bankptr(machine, "bank1", state->rom_mapped ? memory_region_base(machine, "bios")
	                                                       : druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG)));
}

// PIO port B: bit 0 is the printer's strobe.
static void einstein_printer_strobe_w(running_device *device, uint32_t, uint8_t data)
{
	centronics_strobe_w(device, data & 1);
}

/* ----- CTC clocks and the serial port ----- */

static void einstein_serial_transmit_clock(running_device *device, int)
{
	// The level argument is ignored, so each call from the CTC counts as one transmit clock;
	// channel 0 sets this rate and channel 1 the receive rate.
	msm8251_transmit_clock(machine_find_device(device->machine, "i060"));
}

static void einstein_serial_receive_clock(running_device *device, int)
{
	msm8251_receive_clock(machine_find_device(device->machine, "i060"));
}

static void einstein_ctc_trg3_w(running_device *device, int state)
{
	// device is the CTC itself: channel 2's output feeds the trigger of channel 3, which lets a
	// program chain the two for longer intervals.
	z80ctc_trg3_w(device, state);
}

/* ----- machine ----- */

static const TMS9928A_interface einstein_tms9928a = { 4, 0x4000, 0, 0, nullptr };

// The configuration has to come before TMS9928A_reset, which the machine reset calls. The 0x4000
// is 16 KB of video RAM, and the null callback means the video chip raises no interrupt here.
static void einstein_machine_start(running_machine *) { TMS9928A_configure(&einstein_tms9928a); }

static void einstein_machine_reset(running_machine *machine)
{
	einstein_state *state = einstein_get(machine);
	uint8_t *ram = druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
	state->tms_screen = machine_find_device(machine, "screen");
	state->ctc_device = machine_find_device(machine, "i058");
	// These two banks stay fixed: writes below 8000 and all accesses above it go to the RAM, which
	// must therefore hold 64 KB.
	memory_set_bankptr(machine, "bank2", ram);
	memory_set_bankptr(machine, "bank3", ram + 0x8000);
	// The flag and bank1 have to be set together, since einstein_rom_w only toggles the flag and
	// derives the bank from it. The Z80 starts at 0000 and needs the MOS there.
	state->rom_mapped = 1;
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "bios"));
	TMS9928A_reset();
	state->irq_pending = 0;
	// All three sources start disabled; a program enables each one by writing a value with bit 0
	// clear to its port.
	state->irq_enabled = 0;
	state->trigger_level = 0;
	// CTC triggers 0 and 1 see a 1 MHz square wave: counted from time
	// rather than delivered edge by edge
	z80ctc_set_trigger_clock(state->ctc_device, 0, ATTOSECONDS_PER_SECOND / 1000000);
	z80ctc_set_trigger_clock(state->ctc_device, 1, ATTOSECONDS_PER_SECOND / 1000000);
	// The geometry follows the configuration only at reset, whereas einstein_drsel_w reads the
	// same port on each write. A changed setting thus affects side selection at once and the
	// geometry after the next reset.
	const uint32_t config = input_port_read(machine, "config");
	static const char *const drives[4] = { "floppy0", "floppy1", "floppy2", "floppy3" };
	for (int i = 0; i < 4; i++)
		floppy_drive_set_geometry(machine_find_device(machine, drives[i]),
		                          (config & (1 << i)) ? FLOPPY_STANDARD_5_25_DSDD80 : FLOPPY_STANDARD_5_25_SSDD40);
	// Comes after both masks are cleared, so it releases an interrupt line left asserted from
	// before the reset.
	einstein_update_irq(machine);
}

/* ----- the 80-column board ----- */

// The port's high byte (B of OUT (C)/IN (C)) is the low eight bits of the
// index, the port's bits 2-0 the high three.
static offs_t col80_index(offs_t offset) { return ((offset >> 8) & 0xff) | (offset & 7) << 8; }

// Needs the full 16-bit port number, which AM_MASK(0xffff) lets through. Port 0x1241 gives 0x12
// from the high byte and 1 << 8 from the low bits, so index 0x112. The index cannot pass 0x7ff,
// the last byte of the allocated RAM.
static uint8_t einstein_80col_ram_r(address_space *space, offs_t offset)
{
	return einstein_get(space->machine)->col80_ram[col80_index(offset)];
}

static void einstein_80col_ram_w(address_space *space, offs_t offset, uint8_t data)
{
	einstein_get(space->machine)->col80_ram[col80_index(offset)] = data;
}

static uint8_t einstein_80col_state_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	// Bit 0 is the vertical blank of the 80-column screen, not of the TMS9928A's; bits 1 and 2 are
	// the startup mode and the 50/60 Hz switch. With 80 columns and 60 Hz set, the port reads
	// 0x06, and 0x07 during blanking.
	const uint8_t data = uint8_t((video_screen_get_vblank(einstein_get(machine)->col80_screen) ? 1 : 0) |
	                             (input_port_read(machine, "80column_dips") & 6));
	logerror("%s: einstein_80col_state_r %02x\n", describe_executing_cpu(machine), data);
	return data;
}

static void einstein_80col_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma,
                                      uint8_t ra, uint16_t y, uint8_t x_count, int8_t, void *)
{
	running_machine *machine = device->machine;
	// The CRTC calls this once per scan line. The cursor column is left unnamed in the parameters,
	// so no cursor is drawn.
	const uint8_t *ram = einstein_get(machine)->col80_ram;
	const uint8_t *font = memory_region_base(machine, "gfx1");
	uint16_t *line = bitmap_addr16(bitmap, y, 0);
	for (int i = 0; i < x_count; i++)
	{
		// rows past 7 read into the next character; the last one's stay in the ROM
		const uint8_t pattern = font[(ram[(ma + i) & 0x7ff] * 8 + ra) & 0x7ff];
		// The leftmost pixel is the font byte's top bit. Pens 16 and 17 lie past the 16 colours of
		// the TMS9928A, so both screens can share one palette: pattern 0x80 gives one pixel of pen
		// 17 and seven of pen 16.
		for (int bit = 0; bit < 8; bit++)
			line[i * 8 + bit] = uint16_t(16 + ((pattern >> (7 - bit)) & 1));
	}
}

// One routine serves both screens of einstei2, so it has to tell them apart by tag. The tags must
// match those in the machine configuration; an unknown one stops the emulation with an error
// instead of leaving a screen undrawn.
static uint32_t einstein_screen_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	if (std::strcmp(dynstr_text(&screen->tag), "screen") == 0)
		return TMS9928A_update(screen, bitmap, cliprect);
	if (std::strcmp(dynstr_text(&screen->tag), "80column") == 0)
	{
		mc6845_update(einstein_get(screen->machine)->crtc_device, bitmap, cliprect);
		return 0;
	}
	throw emu_fatalerror("Unknown screen '%s'", dynstr_text(&screen->tag));
	return 0;
}

// Takes the place of einstein_machine_start rather than adding to it, which is why it configures
// the TMS9928A itself. The 2 KB are cleared and belong to the machine's resource pool, so nothing
// here frees them.
static void einstein_80col_machine_start(running_machine *machine)
{
	einstein_get(machine)->col80_ram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x800, __FILE__, __LINE__);
	TMS9928A_configure(&einstein_tms9928a);
}

static void einstein_80col_machine_reset(running_machine *machine)
{
	einstein_state *state = einstein_get(machine);
	// The common reset goes first; this routine replaces it in the configuration, and without the
	// call the banks, the masks and the drives would not be set up.
	einstein_machine_reset(machine);
	state->crtc_device = machine_find_device(machine, "crtc");
	state->col80_screen = machine_find_device(machine, "80column");
	// Pen 16 is opaque black and pen 17 green, the two that einstein_80col_update_row draws with.
	// They exist only because the einstei2 configuration raises the palette length to 18.
	palette_set_entry_color(machine->palette, 16, 0xff000000u);
	palette_set_entry_color(machine->palette, 17, 0xff00e000u);
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(einstein_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank2")
	AM_RANGE(0x8000, 0xffff) AM_READWRITE_BANK("bank3")
ADDRESS_MAP_END

#define EINSTEIN_IO \
	AM_RANGE(0x02, 0x02) AM_MIRROR(0xff04) AM_DEVREADWRITE("i030", ay8910_r, ay8910_address_w) \
	AM_RANGE(0x03, 0x03) AM_MIRROR(0xff04) AM_DEVWRITE("i030", ay8910_data_w) \
	AM_RANGE(0x08, 0x08) AM_MIRROR(0xff06) AM_READWRITE(TMS9928A_vram_r, TMS9928A_vram_w) \
	AM_RANGE(0x09, 0x09) AM_MIRROR(0xff06) AM_READWRITE(TMS9928A_register_r, TMS9928A_register_w) \
	AM_RANGE(0x10, 0x10) AM_MIRROR(0xff06) AM_DEVREADWRITE("i060", msm8251_data_r, msm8251_data_w) \
	AM_RANGE(0x11, 0x11) AM_MIRROR(0xff06) AM_DEVREADWRITE("i060", msm8251_status_r, msm8251_control_w) \
	AM_RANGE(0x18, 0x1b) AM_MIRROR(0xff04) AM_DEVREADWRITE("i042", wd17xx_r, wd17xx_w) \
	AM_RANGE(0x20, 0x20) AM_MIRROR(0xff00) AM_READWRITE(einstein_kybintmsk_r, einstein_kybintmsk_w) \
	AM_RANGE(0x21, 0x21) AM_MIRROR(0xff00) AM_WRITE(einstein_adcintmsk_w) \
	AM_RANGE(0x23, 0x23) AM_MIRROR(0xff00) AM_DEVWRITE("i042", einstein_drsel_w) \
	AM_RANGE(0x24, 0x24) AM_MIRROR(0xff00) AM_WRITE(einstein_rom_w) \
	AM_RANGE(0x25, 0x25) AM_MIRROR(0xff00) AM_WRITE(einstein_fire_int_w) \
	AM_RANGE(0x28, 0x2b) AM_MIRROR(0xff04) AM_DEVREADWRITE("i058", z80ctc_r, z80ctc_w) \
	AM_RANGE(0x30, 0x33) AM_MIRROR(0xff04) AM_DEVREADWRITE("i063", z80pio_cd_ba_r, z80pio_cd_ba_w)

static ADDRESS_MAP_START(einstein_io, ADDRESS_SPACE_IO, 8)
	EINSTEIN_IO
ADDRESS_MAP_END

static ADDRESS_MAP_START(einstein2_io, ADDRESS_SPACE_IO, 8)
	EINSTEIN_IO
	AM_RANGE(0x40, 0x47) AM_MIRROR(0xff00) AM_MASK(0xffff) AM_READWRITE(einstein_80col_ram_r, einstein_80col_ram_w)
	AM_RANGE(0x48, 0x48) AM_MIRROR(0xff00) AM_DEVWRITE("crtc", mc6845_address_w)
	AM_RANGE(0x49, 0x49) AM_MIRROR(0xff00) AM_DEVWRITE("crtc", mc6845_register_w)
	AM_RANGE(0x4c, 0x4c) AM_MIRROR(0xff00) AM_READ(einstein_80col_state_r)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define EKEY(mask, name, item, ...) \
	PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define ECHR(mask, name, item, plain, shifted) EKEY(mask, name, item, PORT_CHAR(plain) PORT_CHAR(shifted))
#define ELET(mask, letter) ECHR(mask, #letter, letter, #letter[0] + 0x20, #letter[0])
#define EDRIVE(mask, name) \
	PORT_CONFNAME(mask, 0x00, name) \
	PORT_CONFSETTING(0x00, "Single sided") \
	PORT_CONFSETTING(mask, "Double sided")
#define ESTICK(tag, type, player) \
	PORT_START(tag) \
	PORT_BIT(0xff, 0x80, type) PORT_MINMAX(1, 0xff) PORT_SENSITIVITY(100) PORT_KEYDELTA(10) PORT_PLAYER(player)

// clang-format off
INPUT_PORTS_START(einstein)
	PORT_START("LINE0")
	EKEY(0x01, "BREAK", LALT) EKEY(0x02, "?", 1_PAD) EKEY(0x04, "F0", F1) EKEY(0x08, "?", 3_PAD)
	EKEY(0x10, "CAPS LOCK", CAPSLOCK) EKEY(0x20, "ENTER", ENTER, PORT_CHAR(13))
	EKEY(0x40, "SPACE", SPACE, PORT_CHAR(' ')) EKEY(0x80, "ESC", ESC, PORT_CHAR(27))
	PORT_START("LINE1")
	ELET(0x01, I) ELET(0x02, O) ELET(0x04, P) EKEY(0x08, "LEFT", LEFT) ECHR(0x10, "- \xc2\xa3", MINUS, '-', 0xa3)
	EKEY(0x20, "DOWN", DOWN) ECHR(0x40, "\xc2\xba \xc2\xbd", BACKSLASH, 0xba, 0xbd) ECHR(0x80, "0 @", 0, '0', '@')
	PORT_START("LINE2")
	ELET(0x01, K) ELET(0x02, L) ECHR(0x04, "; +", COLON, ';', '+') ECHR(0x08, ": *", QUOTE, ':', '*')
	EKEY(0x10, "RIGHT", RIGHT) EKEY(0x20, "TAB", TAB, PORT_CHAR(9)) ECHR(0x40, "9 )", 9, '9', ')')
	EKEY(0x80, "F5", F6)
	PORT_START("LINE3")
	ECHR(0x01, ", <", COMMA, ',', '<') ECHR(0x02, ". >", STOP, '.', '>') ECHR(0x04, "/ ?", SLASH, '/', '?')
	ECHR(0x08, "8 (", 8, '8', '(') EKEY(0x10, "DELETE", BACKSPACE, PORT_CHAR(8)) ECHR(0x20, "= -", EQUALS, '=', '-')
	EKEY(0x40, "UP", UP) EKEY(0x80, "F4", F5)
	PORT_START("LINE4")
	ECHR(0x01, "7 '", 7, '7', '\'') ECHR(0x02, "6 &", 6, '6', '&') ECHR(0x04, "5 %", 5, '5', '%')
	ECHR(0x08, "4 $", 4, '4', '$') ECHR(0x10, "3 #", 3, '3', '#') ECHR(0x20, "2 \"", 2, '2', '"')
	ECHR(0x40, "1 !", 1, '1', '!') EKEY(0x80, "F3", F4)
	PORT_START("LINE5")
	ELET(0x01, U) ELET(0x02, Y) ELET(0x04, T) ELET(0x08, R) ELET(0x10, E) ELET(0x20, W) ELET(0x40, Q)
	EKEY(0x80, "F2", F3)
	PORT_START("LINE6")
	ELET(0x01, J) ELET(0x02, H) ELET(0x04, G) ELET(0x08, F) ELET(0x10, D) ELET(0x20, S) ELET(0x40, A)
	EKEY(0x80, "F1", F2)
	PORT_START("LINE7")
	ELET(0x01, M) ELET(0x02, N) ELET(0x04, B) ELET(0x08, V) ELET(0x10, C) ELET(0x20, X) ELET(0x40, Z)
	EKEY(0x80, "F6", F7)

	PORT_START("EXTRA")
	PORT_BIT(0x1f, 0x00, UNUSED)
	EKEY(0x20, "GRPH", F8)
	EKEY(0x40, "CONTROL", LCONTROL, PORT_CODE(KEYCODE(ITEM_ID_RCONTROL)) PORT_CHAR(UCHAR_SHIFT_2))
	EKEY(0x80, "SHIFT", LSHIFT, PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1))

	PORT_START("BUTTONS")
	PORT_BIT(0x01, 0x01, BUTTON1) PORT_NAME("Joystick 1 Button 1") PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, BUTTON1) PORT_NAME("Joystick 2 Button 1") PORT_PLAYER(2)
	PORT_BIT(0xfc, 0x00, UNUSED)

	ESTICK("JOY1_X", AD_STICK_X, 1)
	ESTICK("JOY1_Y", AD_STICK_Y, 1)
	ESTICK("JOY2_X", AD_STICK_X, 2)
	ESTICK("JOY2_Y", AD_STICK_Y, 2)

	PORT_START("config")
	EDRIVE(0x01, "Floppy drive #1")
	EDRIVE(0x02, "Floppy drive #2")
	EDRIVE(0x04, "Floppy drive #3")
	EDRIVE(0x08, "Floppy drive #4")
INPUT_PORTS_END

INPUT_PORTS_START(einstei2)
	PORT_INCLUDE(einstein)
	PORT_START("80column_dips")
	PORT_CONFNAME(0x02, 0x00, "Startup mode")
	PORT_CONFSETTING(0x00, "40 column")
	PORT_CONFSETTING(0x02, "80 column")
	PORT_CONFNAME(0x04, 0x00, "50/60Hz")
	PORT_CONFSETTING(0x00, "50Hz")
	PORT_CONFSETTING(0x04, "60Hz")
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

static const z80_daisy_config einstein_daisy_chain[] = { "keyboard_daisy", "i058", "adc_daisy", "i063",
	                                                     "fire_daisy", nullptr };

// Channels 0 and 1 clock the serial port, and channel 2 feeds channel 3.
static const z80ctc_interface einstein_ctc_intf = { 0, DEVCB_CPU_INPUT_LINE("i001", INPUT_LINE_IRQ0),
	                                                DEVCB_LINE(einstein_serial_transmit_clock),
	                                                DEVCB_LINE(einstein_serial_receive_clock),
	                                                DEVCB_LINE(einstein_ctc_trg3_w) };

// Port A carries the printer's data and port B its strobe, so a program puts the byte on A first
// and then moves bit 0 of B.
static const z80pio_interface einstein_pio_intf = { DEVCB_CPU_INPUT_LINE("i001", INPUT_LINE_IRQ0),
	                                                DEVCB_NULL,
	                                                DEVCB_DEVICE_HANDLER("centronics", centronics_data_w),
	                                                DEVCB_NULL,
	                                                DEVCB_NULL,
	                                                DEVCB_DEVICE_HANDLER("centronics", einstein_printer_strobe_w),
	                                                DEVCB_NULL };

// The printer's acknowledge returns to the PIO as port A's strobe, which lets the PIO interrupt
// for the next byte. Busy is not wired here; programs poll it in bit 2 of port 20.
static const centronics_interface einstein_centronics_intf = { 0, DEVCB_DEVICE_LINE("i063", z80pio_astb_w),
	                                                           DEVCB_NULL, DEVCB_NULL };

// The keyboard hangs on the AY's two I/O ports. The handlers are memory handlers on the CPU's
// space, which they use only to find the machine.
static const ay8910_interface einstein_ay_intf = {
	AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_NULL,
	DEVCB_MEMORY_HANDLER("i001", ADDRESS_SPACE_PROGRAM, einstein_keyboard_data_read),
	DEVCB_MEMORY_HANDLER("i001", ADDRESS_SPACE_PROGRAM, einstein_keyboard_line_write), DEVCB_NULL
};

// With no callbacks wired, the 8251 raises no interrupt and a program has to poll its status at
// port 11.
static const msm8251_interface einstein_msm8251_intf = { nullptr, nullptr, nullptr };

// This geometry is only the starting value; einstein_machine_reset sets each drive again from the
// config port.
static const floppy_config einstein_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                                  FLOPPY_STANDARD_5_25_SSDD40, floppy_options_default, 0 };

// The tag ties the CRTC to the second screen, and 8 is the character width that the row routine
// also assumes: 80 columns make 640 pixels.
static const mc6845_interface einstein_crtc_intf = { "80column", 8, nullptr, einstein_80col_update_row, nullptr,
	                                                 DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, nullptr };

// The daisy chain is the CPU's own configuration, and its tags must match the devices added
// further down. The screen comes from the included TMS9928A configuration, so it can only be
// modified after that include. Its refresh period is 20 ms, or 50 Hz.
MCONFIG_START(einstein_machine_config)
	MCONFIG_DRIVER_DATA(einstein_state::alloc)

	MCONFIG_CPU_ADD("i001", z80_get_info, EINSTEIN_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, einstein_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, einstein_io)
	MCONFIG_DEVICE_CONFIG(einstein_daisy_chain)

	MCONFIG_MACHINE_START(einstein_machine_start)
	MCONFIG_MACHINE_RESET(einstein_machine_reset)

	MCONFIG_TIMER_ADD_PERIODIC("keyboard", einstein_keyboard_tick, 20000000000000LL)

	MCONFIG_DEVICE_ADD("i063", Z80PIO, EINSTEIN_CLOCK)
	MCONFIG_DEVICE_CONFIG(einstein_pio_intf)
	MCONFIG_DEVICE_ADD("i058", Z80CTC, EINSTEIN_CLOCK)
	MCONFIG_DEVICE_CONFIG(einstein_ctc_intf)

	MCONFIG_DEVICE_ADD("keyboard_daisy", EINSTEIN_KEYBOARD_DAISY, 0)
	MCONFIG_DEVICE_ADD("adc_daisy", EINSTEIN_ADC_DAISY, 0)
	MCONFIG_DEVICE_ADD("fire_daisy", EINSTEIN_FIRE_DAISY, 0)

	MCONFIG_INCLUDE(tms9928a_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(20000000000000000LL)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("i030", SOUND_AY8910, EINSTEIN_CLOCK / 2)
	MCONFIG_SOUND_CONFIG(einstein_ay_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.20)

	MCONFIG_CENTRONICS_ADD_CONFIG("centronics", einstein_centronics_intf)
	MCONFIG_MSM8251_ADD("i060", einstein_msm8251_intf)
	MCONFIG_WD17XX_ADD("i042", WD1770, default_wd17xx_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", einstein_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", einstein_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", einstein_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", einstein_floppy_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

MCONFIG_START(einstei2_machine_config)
	MCONFIG_INCLUDE(einstein_machine_config)
	MCONFIG_DEVICE_MODIFY("i001")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, einstein2_io)

	MCONFIG_MACHINE_START(einstein_80col_machine_start)
	MCONFIG_MACHINE_RESET(einstein_80col_machine_reset)

	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_VIDEO_UPDATE(einstein_screen_update)
	MCONFIG_SCREEN_ADD("80column", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(20000000000000000LL)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 400)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 399)
	MCONFIG_PALETTE_LENGTH(18)
	MCONFIG_DEFAULT_LAYOUT(layout_dualhsxs)

	MCONFIG_DEVICE_ADD("crtc", MC6845, EINSTEIN_CLOCK / 2)
	MCONFIG_DEVICE_CONFIG(einstein_crtc_intf)
MCONFIG_END

/* ----- ROM sets ----- */

// Either MOS in the first 8 KB; MOS 1.21 again at 2000.
#define EINSTEIN_MOS_ROMS \
	ROM_REGION(0x8000, "bios", ROMREGION_ERASEFF) \
	ROM_DEFAULT_BIOS("mos12") \
	ROM_SYSTEM_BIOS(0, "mos12", "MOS 1.2") \
	ROMX_LOAD("mos12.i023", 0x0000, 0x2000, CRC(ec134953) SHA1(a02125d8ebcda48aa784adbb42a8b2d7ef3a4b77), ROM_BIOS(1)) \
	ROM_SYSTEM_BIOS(1, "mos121", "MOS 1.21") \
	ROMX_LOAD("mos121.i023", 0x0000, 0x2000, CRC(a746eeb6) SHA1(f75aaaa777d0fd92225acba291f6bf428b341d3e), ROM_BIOS(2)) \
	ROM_RELOAD(0x2000, 0x2000)

ROM_START(einstein)
	EINSTEIN_MOS_ROMS
ROM_END

ROM_START(einstei2)
	EINSTEIN_MOS_ROMS
	ROM_REGION(0x800, "gfx1", 0)
	ROM_LOAD("charrom.rom", 0x0000, 0x0800, NO_DUMP)
ROM_END

ROM_START(einst256)
	ROM_REGION(0x8000, "bios", ROMREGION_ERASEFF)
	ROM_LOAD("tc256.rom", 0x0000, 0x4000, CRC(ef8dad88) SHA1(eb2102d3bef572db7161c26a7c68a5fcf457b4d0))
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_einstein;
const game_driver driver_einstein = { "src/drux/drivers/einstein.cpp", "0", "einstein", "Einstein TC-01", "1984",
	                                  "Tatung", einstein_machine_config, INPUT_PORTS_NAME(einstein), nullptr,
	                                  ROM_NAME(einstein), nullptr, 0 };
extern const game_driver driver_einstei2;
// A clone of einstein: it has the same MOS choices, plus the font region that the 80-column row
// routine reads.
const game_driver driver_einstei2 = { "src/drux/drivers/einstein.cpp", "einstein", "einstei2",
	                                  "Einstein TC-01 + 80 column device", "1984", "Tatung",
	                                  einstei2_machine_config, INPUT_PORTS_NAME(einstei2), nullptr,
	                                  ROM_NAME(einstei2), nullptr, 0 };
extern const game_driver driver_einst256;
// Runs on the TC-01's configuration unchanged. Its 16 KB ROM fills half of the 32 KB region, and
// the rest reads 0xff while the ROM is switched in.
const game_driver driver_einst256 = { "src/drux/drivers/einstein.cpp", "0", "einst256", "Einstein 256", "1984",
	                                  "Tatung", einstein_machine_config, INPUT_PORTS_NAME(einstein), nullptr,
	                                  ROM_NAME(einst256), nullptr, GAME_NOT_WORKING };
