// conkort.cpp - the slow and the fast floppy controller cards of the ABC bus.
#include "conkort.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/dsk_dsk.h"
#include "drux/formats/flopimg.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/machine/z80dma.h"
#include "emu/machine/z80pio.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/state.h"

#include <cstring>

namespace {

// Emulates two floppy controller cards, each with its own Z80, between a host bus and a
// WD179x-type controller. The host selects a card with a cs write, then trades bytes with the
// card's CPU through one data latch, while a status byte written by that CPU tells the host which
// way the latch works. The slow card strobes a PIO on each host transfer and can halt its CPU
// until the disk controller is ready; the fast card moves disk data by DMA. This state lives in
// the device's token, and the start functions must fill its device pointers before other calls use
// them.
struct conkort_t
{
	// Nonzero while the host has this card selected. Without it, host reads give 0xff and data
	// writes, c1 and c2 are ignored; only the c3 reset works regardless.
	int32_t cs;
	// Bit 6 gives the direction of the data latch: set, the host may write it; clear, the host may
	// read it.
	uint8_t status;
	// One byte serves both directions, so each side must take it before the other stores the next.
	uint8_t data;
	// Must be 0 or 1, because it is shifted into bit 7 of a port value.
	int32_t fdc_irq;
	int32_t fdc_drq;
	// Zero lets slow_wait halt the card's CPU; nonzero keeps it running.
	int32_t wait_enable;
	running_device *cpu;
	running_device *pio;   // the slow card's PIO, the fast card's DMA
	running_device *fdc;
	running_device *image0;
	running_device *image1;
};

conkort_t *get_token(running_device *device)
{
	return static_cast<conkort_t *>(device->token);
}

// The card of a card CPU's space, or of a device on the card.
conkort_t *card_of(address_space *space)
{
	return get_token(space->device->owner);
}

conkort_t *card_of(running_device *device)
{
	return get_token(device->owner);
}

// The PIO completes a transfer on the rising edge of its strobe, so the line goes low and then
// high, and is left high for the next pulse.
void pulse_astb(conkort_t *c)
{
	z80pio_astb_w(c->pio, 0);
	z80pio_astb_w(c->pio, 1);
}

// The Z80 takes an NMI on the edge, so the line is dropped at once; left asserted, a second pulse
// would give no new edge.
void pulse_nmi(conkort_t *c)
{
	cpu_queue_input_line(c->cpu, NMI_LINE, ASSERT_LINE);
	cpu_queue_input_line(c->cpu, NMI_LINE, CLEAR_LINE);
}

// Both drives share one motor level, whichever of them is selected.
void set_motors(conkort_t *c, int level)
{
	for (running_device *image : { c->image0, c->image1 })
	{
		floppy_drive_set_motor_line(image, level);
		floppy_drive_set_ready_state(image, 1, 1);
	}
}

/* ----- the slow card ----- */

void slow_reset(running_device *device)
{
	conkort_t *c = get_token(device);
	device_call_reset(c->cpu);
	// Resetting also deselects, so the host must write the card's number again before it can talk
	// to it. The status and data bytes keep their values.
	c->cs = 0;
}

uint8_t slow_pio_pa_r(running_device *device, uint32_t) { return card_of(device)->data; }
void slow_pio_pa_w(running_device *device, uint32_t, uint8_t data) { card_of(device)->data = data; }
// Only bit 7 varies, carrying the controller's interrupt; the other bits are constant. The port
// reads 0x56 with the line low and 0xd6 with it high.
uint8_t slow_pio_pb_r(running_device *device, uint32_t) { return uint8_t((card_of(device)->fdc_irq << 7) | 0x56); }
void slow_pio_pb_w(running_device *device, uint32_t, uint8_t data) { wd17xx_dden_w(card_of(device)->fdc, (data >> 3) & 1); }

void slow_fdc_intrq_w(running_device *device, int state)
{
	conkort_t *c = card_of(device);
	c->fdc_irq = state;
	// The PIO is told of the new level as well, so it can react to the change without the CPU
	// reading port B.
	z80pio_pb_w(c->pio, 0, uint8_t(state << 7));
	// This ends a halt begun by slow_wait. Only a rise releases the CPU; a falling line leaves the
	// halt as it is.
	if (state)
		cpu_queue_input_line(c->cpu, HALT_LINE, CLEAR_LINE);
}

void slow_fdc_drq_w(running_device *device, int state)
{
	conkort_t *c = card_of(device);
	// Kept for the test in slow_wait. Unlike INTRQ, this line is not passed to the PIO.
	c->fdc_drq = state;
	if (state)
		cpu_queue_input_line(c->cpu, HALT_LINE, CLEAR_LINE);
}

// With no wait disabled and the controller idle, the CPU stands still until
// INTRQ or DRQ rises.
void slow_wait(conkort_t *c, bool write)
{
	// All three must be zero to halt. If INTRQ or DRQ is already high, no later rise may come to
	// wake the CPU, so halting then could leave it stuck.
	if (!c->wait_enable && !c->fdc_irq && !c->fdc_drq)
	{
		if (write)
			logerror("WAIT\n");
		cpu_queue_input_line(c->cpu, HALT_LINE, ASSERT_LINE);
	}
}

uint8_t slow_fdc_r(address_space *space, offs_t offset)
{
	conkort_t *c = card_of(space);
	// The wait is tested before the register is touched. A WD179x drops DRQ when its data register
	// is read, so a test made afterwards could halt the CPU for a byte it already has.
	slow_wait(c, false);
	uint8_t value = 0;
	switch (offset & 3)
	{
		case 0: value = wd17xx_status_r(c->fdc, 0); break;
		case 1: value = wd17xx_track_r(c->fdc, 0); break;
		case 2: value = wd17xx_sector_r(c->fdc, 0); break;
		default: value = wd17xx_data_r(c->fdc, 0); break;
	}
	// The card's data lines to the controller are inverted, so a status of 0x80 reaches the CPU as
	// 0x7f.
	return uint8_t(~value);
}

void slow_fdc_w(address_space *space, offs_t offset, uint8_t data)
{
	conkort_t *c = card_of(space);
	slow_wait(c, true);
	// The inversion matches the one on reads: a CPU write of 0x2f reaches the command register as
	// 0xd0.
	data = uint8_t(~data);
	switch (offset & 3)
	{
		case 0: wd17xx_command_w(c->fdc, 0, data); break;
		case 1: wd17xx_track_w(c->fdc, 0, data); break;
		case 2: wd17xx_sector_w(c->fdc, 0, data); break;
		default: wd17xx_data_w(c->fdc, 0, data); break;
	}
}

void slow_status_w(address_space *space, offs_t, uint8_t data)
{
	card_of(space)->status = data;
}

void slow_ctrl_w(address_space *space, offs_t, uint8_t data)
{
	conkort_t *c = card_of(space);
	// Each drive has its own select bit. With both set, drive 1 wins because it is tested last;
	// with neither set, the earlier choice stands. For example, 0xca selects drive 1 and puts a 1
	// on the motor line, wait_enable and the controller's reset line.
	if (data & 0x01)
		wd17xx_set_drive(c->fdc, 0);
	if (data & 0x02)
		wd17xx_set_drive(c->fdc, 1);
	set_motors(c, (data >> 3) & 1);
	c->wait_enable = (data >> 6) & 1;
	wd17xx_mr_w(c->fdc, (data >> 7) & 1);
	logerror("CTRL %02x\n", data);
}

/* ----- the fast card ----- */

void fast_reset(running_device *device)
{
	conkort_t *c = get_token(device);
	device_call_reset(c->cpu);
	c->cs = 0;
	// The fast card has no control port like slow_ctrl_w, so its drives get their motor and ready
	// state here.
	set_motors(c, 1);
}

// The card's CPU reads and writes the latch at different ports, 0x00-0x0f and 0x10-0x1f, but both
// reach the same byte that the host uses.
uint8_t fast_data_r(address_space *space, offs_t) { return card_of(space)->data; }
void fast_data_w(address_space *space, offs_t, uint8_t data) { card_of(space)->data = data; }
void fast_status_w(address_space *space, offs_t, uint8_t data) { card_of(space)->status = data; }

// The DMA interface hands over a const space while the memory calls take a plain one, hence the
// cast. The same pair serves program and I/O space, because fast_dma_intf binds it once to each.
uint8_t fast_mem_r(const address_space *space, uint32_t offset)
{
	return memory_read_byte_8le(const_cast<address_space *>(space), offset);
}
void fast_mem_w(const address_space *space, uint32_t offset, uint8_t data)
{
	memory_write_byte_8le(const_cast<address_space *>(space), offset, data);
}

/* ----- configurations ----- */

// The core's formats, but a DSK image too short for a sector does not have
// it: the controller reports record not found rather than filler bytes.
struct conkort_formats_t
{
	floppy_format list[16];
	conkort_formats_t() : list()
	{
		// Stopping at 15 entries leaves at least the last of the 16 zeroed by list(), so the copy
		// always ends in an entry with no constructor, the same mark this loop stops at.
		for (int i = 0; i < 15 && floppy_options_default[i].construct != nullptr; i++)
		{
			list[i] = floppy_options_default[i];
			// Only the constructor is swapped, so the entry keeps the rest of its fields from the
			// core's table.
			if (list[i].construct == dsk_dsk_construct)
				list[i].construct = dsk_dsk_construct_whole;
		}
	}
};
// This must stay a static object, since conkort_floppy holds a pointer to its list.
const conkort_formats_t conkort_formats;
const floppy_config conkort_floppy = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, 0,
	                                   conkort_formats.list, 0 };

// The null entry ends the chain. The PIO is the only interrupting device on the slow card, as the
// DMA is on the fast one.
const z80_daisy_config slow_daisy[] = { "3a", nullptr };
const z80_daisy_config fast_daisy[] = { "z80dma", nullptr };

// Port A is the host's data latch and port B carries disk controller signals, with the PIO's
// interrupt going to the card's CPU.
const z80pio_interface slow_pio_intf = {
	DEVCB_CPU_INPUT_LINE("5a", INPUT_LINE_IRQ0), DEVCB_HANDLER(slow_pio_pa_r), DEVCB_HANDLER(slow_pio_pa_w), DEVCB_NULL,
	DEVCB_HANDLER(slow_pio_pb_r), DEVCB_HANDLER(slow_pio_pb_w), DEVCB_NULL
};

// Both controller lines come back to this code, because slow_wait needs their levels. Two of the
// four drive places are unused.
const wd17xx_interface slow_fdc_intf = { DEVCB_NULL, DEVCB_LINE(slow_fdc_intrq_w), DEVCB_LINE(slow_fdc_drq_w),
	                                     { "floppy0", "floppy1", nullptr, nullptr } };

// The DMA's bus request drives the CPU's HALT line, so the CPU stands still while the DMA has the
// bus.
const z80dma_interface fast_dma_intf = {
	DEVCB_CPU_INPUT_LINE("5a", HALT_LINE), DEVCB_CPU_INPUT_LINE("5a", INPUT_LINE_IRQ0), DEVCB_NULL,
	DEVCB_MEMORY_HANDLER("5a", ADDRESS_SPACE_PROGRAM, fast_mem_r), DEVCB_MEMORY_HANDLER("5a", ADDRESS_SPACE_PROGRAM, fast_mem_w),
	DEVCB_MEMORY_HANDLER("5a", ADDRESS_SPACE_IO, fast_mem_r), DEVCB_MEMORY_HANDLER("5a", ADDRESS_SPACE_IO, fast_mem_w)
};

// DRQ goes straight to the DMA's ready input, so disk bytes move without this code. INTRQ is not
// connected, so fdc_irq and fdc_drq are not updated on the fast card.
const wd17xx_interface fast_fdc_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_DEVICE_LINE("z80dma", z80dma_rdy_w),
	                                     { "floppy0", "floppy1", nullptr, nullptr } };

// Thirteen address bits are decoded and the mirrors fill the gaps: the 2K ROM appears twice below
// 0x1000 and the 1K RAM four times above it. Address 0x1c05, for instance, is RAM byte 0x1005.
ADDRESS_MAP_START(slow_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_GLOBALMASK(0x1fff)
	AM_RANGE(0x0000, 0x07ff) AM_MIRROR(0x0800) AM_ROM AM_REGION("abc830", 0)
	AM_RANGE(0x1000, 0x13ff) AM_MIRROR(0x0c00) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(slow_io_map, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x70, 0x73) AM_MIRROR(0x0c) AM_DEVREADWRITE("3a", z80pio_cd_ba_r, z80pio_cd_ba_w)
	AM_RANGE(0xb0, 0xb3) AM_MIRROR(0x0c) AM_READWRITE(slow_fdc_r, slow_fdc_w)
	AM_RANGE(0xd0, 0xdf) AM_WRITE(slow_status_w)
	AM_RANGE(0xe0, 0xef) AM_WRITE(slow_ctrl_w)
ADDRESS_MAP_END

ADDRESS_MAP_START(fast_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM AM_REGION("conkort", 0)
	AM_RANGE(0x2000, 0x3fff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(fast_io_map, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x00, 0x0f) AM_READ(fast_data_r)
	AM_RANGE(0x10, 0x1f) AM_WRITE(fast_data_w)
	AM_RANGE(0x20, 0x2f) AM_WRITE(fast_status_w)
	AM_RANGE(0x50, 0x5f) AM_READ_PORT("SW1")
	AM_RANGE(0x60, 0x63) AM_MIRROR(0x0c) AM_DEVREAD("sab1793", wd17xx_r)
	AM_RANGE(0x70, 0x73) AM_MIRROR(0x0c) AM_DEVWRITE("sab1793", wd17xx_w)
	AM_RANGE(0x80, 0x8f) AM_DEVREADWRITE("z80dma", z80dma_r, z80dma_w)
ADDRESS_MAP_END

MCONFIG_START(slow_config)
	MCONFIG_CPU_ADD("5a", z80_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, slow_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, slow_io_map)
	MCONFIG_DEVICE_CONFIG(slow_daisy)
	MCONFIG_DEVICE_ADD("3a", Z80PIO, 2000000)
	MCONFIG_DEVICE_CONFIG(slow_pio_intf)
	MCONFIG_WD17XX_ADD("7a", WD179X, slow_fdc_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", conkort_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", conkort_floppy)
MCONFIG_END

MCONFIG_START(fast_config)
	MCONFIG_CPU_ADD("5a", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, fast_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, fast_io_map)
	MCONFIG_DEVICE_CONFIG(fast_daisy)
	MCONFIG_DEVICE_ADD("z80dma", Z80DMA, 4000000)
	MCONFIG_DEVICE_CONFIG(fast_dma_intf)
	MCONFIG_WD17XX_ADD("sab1793", WD1793, fast_fdc_intf)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", conkort_floppy)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", conkort_floppy)
MCONFIG_END

ROM_START(luxor_55_10828)
	ROM_REGION(0x1000, "abc830", ROMREGION_PERIPHERAL)
	ROM_LOAD("mpi02.bin", 0x0000, 0x0800, CRC(2aac9296))
	ROM_LOAD("basf6106.bin", 0x0800, 0x0800, NO_DUMP)
	ROM_REGION(0x1800, "abc832", ROMREGION_PERIPHERAL)
	ROM_LOAD("micr1015.bin", 0x0000, 0x0800, CRC(a7bc05fa))
	ROM_LOAD("micr1115.bin", 0x0800, 0x0800, CRC(f2fc5ccc))
	ROM_LOAD("basf6118.bin", 0x1000, 0x0800, CRC(9ca1a1eb))
	ROM_REGION(0x1000, "abc838", ROMREGION_PERIPHERAL)
	ROM_LOAD("basf6104.bin", 0x0800, 0x0800, NO_DUMP)
	ROM_LOAD("basf6115.bin", 0x0800, 0x0800, NO_DUMP)
ROM_END

ROM_START(luxor_55_21046)
	ROM_REGION(0x10000, "conkort", ROMREGION_PERIPHERAL)
	ROM_LOAD("fast108.bin", 0x0000, 0x2000, CRC(229764cb))
	ROM_LOAD("fast207.bin", 0x0000, 0x2000, CRC(86622f52))
	ROM_LOAD("6490318-07.bin", 0x0000, 0x2000, CRC(06ae1fe8))
ROM_END

void register_state(running_device *device, conkort_t *c, bool slow)
{
	// The name and tag tell apart the entries of several cards in one machine. The device pointers
	// are not saved, since the start functions look them up.
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	state_register_entry(device->machine, module, tag, 0, "conkort->cs", &c->cs, 4, 1, __FILE__, __LINE__);
	state_register_entry(device->machine, module, tag, 0, "conkort->status", &c->status, 1, 1, __FILE__, __LINE__);
	state_register_entry(device->machine, module, tag, 0, "conkort->data", &c->data, 1, 1, __FILE__, __LINE__);
	state_register_entry(device->machine, module, tag, 0, "conkort->fdc_irq", &c->fdc_irq, 4, 1, __FILE__, __LINE__);
	// the interrupt line is shifted into the PIO's port B
	state_require_bool(device->machine, c->fdc_irq, "the conkort's floppy interrupt");
	// The remaining two fields are changed only by the slow card's handlers, so the fast card
	// leaves them out.
	if (!slow)
		return;
	state_register_entry(device->machine, module, tag, 0, "conkort->fdc_drq", &c->fdc_drq, 4, 1, __FILE__, __LINE__);
	state_register_entry(device->machine, module, tag, 0, "conkort->wait_enable", &c->wait_enable, 4, 1, __FILE__,
	                     __LINE__);
}

// The tags must match those in slow_config, because the lookups go by name among the card's own
// subdevices.
void slow_start(running_device *device)
{
	conkort_t *c = get_token(device);
	c->cpu = device_find_subdevice(device, "5a");
	c->pio = device_find_subdevice(device, "3a");
	c->fdc = device_find_subdevice(device, "7a");
	c->image0 = device_find_subdevice(device, "floppy0");
	c->image1 = device_find_subdevice(device, "floppy1");
	register_state(device, c, true);
	// the ROM's self-test bytes
	dynstr region;
	dynstr_init(&region);
	// The region name carries the card's own tag in front, which keeps the regions of separate
	// cards apart.
	dynstr_printf(&region, "%s:abc830", dynstr_text(&device->tag));
	// A missing region skips the patch. The six offsets all lie below 0x800, within the part of
	// the region that slow_map shows to the CPU, so the CPU reads 0xff there.
	if (uint8_t *rom = memory_region_base(device->machine, dynstr_text(&region)))
		for (offs_t offset : { 0x0fa, 0x336, 0x718, 0x72c, 0x771, 0x788 })
			rom[offset] = 0xff;
	dynstr_destroy(&region);
}

void fast_start(running_device *device)
{
	conkort_t *c = get_token(device);
	c->cpu = device_find_subdevice(device, "5a");
	// The DMA goes into the field where the slow card keeps its PIO, so functions that use pio as
	// a PIO, such as pulse_astb, must not be called for the fast card.
	c->pio = device_find_subdevice(device, "z80dma");
	c->fdc = device_find_subdevice(device, "sab1793");
	c->image0 = device_find_subdevice(device, "floppy0");
	c->image1 = device_find_subdevice(device, "floppy1");
	register_state(device, c, false);
}

// Holds the answers both cards share; their get_info functions come here for what they do not
// handle themselves. A request not listed leaves info untouched.
void conkort_info(uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// The token must be this large because get_token casts it to conkort_t.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(conkort_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Luxor ABC"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/conkort.cpp"); break;
	}
}

} // anonymous namespace

/* ----- bus side ----- */

void luxor_55_10828_cs_w(running_device *device, uint32_t, uint8_t data)
{
	// Any value other than 0x2d deselects the card, so selecting another card on the bus releases
	// this one.
	get_token(device)->cs = (data == 0x2d);
}

uint8_t luxor_55_10828_stat_r(running_device *device, uint32_t)
{
	conkort_t *c = get_token(device);
	if (!c->cs)
		return 0xff;
	// Bit 0 comes from the PIO's ready line instead of the CPU's status byte, so the host can tell
	// when port A is ready: status 0x41 with the line low reads as 0x40.
	return uint8_t((c->status & 0xfe) | z80pio_ardy_r(c->pio));
}

uint8_t luxor_55_10828_inp_r(running_device *device, uint32_t)
{
	conkort_t *c = get_token(device);
	if (!c->cs)
		return 0xff;
	// The byte is taken before the strobe, because the strobe tells the card's CPU that it may
	// store the next one. The strobe is given even when bit 6 blocks the read and the host gets
	// 0xff.
	const uint8_t data = (c->status & 0x40) ? 0xff : c->data;
	pulse_astb(c);
	return data;
}

void luxor_55_10828_utp_w(running_device *device, uint32_t, uint8_t data)
{
	conkort_t *c = get_token(device);
	if (!c->cs)
		return;
	// The byte must be in the latch before the strobe, since the PIO fetches port A through
	// slow_pio_pa_r. With bit 6 clear the byte is dropped, but the strobe still goes out.
	if (c->status & 0x40)
		c->data = data;
	pulse_astb(c);
}

void luxor_55_10828_c1_w(running_device *device, uint32_t, uint8_t)
{
	conkort_t *c = get_token(device);
	if (c->cs)
		pulse_nmi(c);
}

void luxor_55_10828_c2_w(running_device *device, uint32_t, uint8_t)
{
	conkort_t *c = get_token(device);
	// Only the CPU is reset, and the card stays selected, unlike the c3 line, which goes through
	// slow_reset.
	if (c->cs)
		cpu_queue_input_line(c->cpu, RESET_LINE, PULSE_LINE);
}

void luxor_55_10828_c3_w(running_device *device, int state)
{
	// The line is active low and ignores cs, so it resets the card even when another one is
	// selected.
	if (!state)
		slow_reset(device);
}

void luxor_55_21046_cs_w(running_device *device, uint32_t, uint8_t data)
{
	// The card's number is read from the switches at each select, so a new setting counts from the
	// next cs write. With SW3 at 0x2c, only 0x2c selects it.
	get_token(device)->cs = (data == input_port_read_by_tag(device->machine, "SW3"));
}

uint8_t luxor_55_21046_stat_r(running_device *device, uint32_t)
{
	conkort_t *c = get_token(device);
	// The status byte goes out as the card's CPU wrote it, with no hardware ready bit mixed in as
	// on the slow card.
	return c->cs ? c->status : 0xff;
}

uint8_t luxor_55_21046_inp_r(running_device *device, uint32_t)
{
	conkort_t *c = get_token(device);
	// No strobe follows the transfer here, so any handshake has to go through the status byte.
	return (c->cs && !(c->status & 0x40)) ? c->data : 0xff;
}

void luxor_55_21046_utp_w(running_device *device, uint32_t, uint8_t data)
{
	conkort_t *c = get_token(device);
	// Bit 6 must be set, the reverse of the read above, so the host cannot overwrite a byte meant
	// for it.
	if (c->cs && (c->status & 0x40))
		c->data = data;
}

void luxor_55_21046_c1_w(running_device *device, uint32_t offset, uint8_t data)
{
	// The slow card's function can be reused because it touches only cs and the CPU, which both
	// cards keep in the same fields.
	luxor_55_10828_c1_w(device, offset, data);
}

void luxor_55_21046_c2_w(running_device *device, uint32_t offset, uint8_t data)
{
	luxor_55_10828_c2_w(device, offset, data);
}

void luxor_55_21046_c3_w(running_device *device, int state)
{
	if (!state)
		fast_reset(device);
}

/* ----- the fast card's ports ----- */

// clang-format off
INPUT_PORTS_START(luxor_55_21046)
	PORT_START("abc830:SW1")
	PORT_DIPNAME(0x05, 0x00, "Drive 0") PORT_DIPLOCATION("SW1:1,3") PORT_CONDITION("SW3", 0x7f, COND_EQUALS, 0x2d)
	PORT_DIPSETTING(0x00, "SS SD")
	PORT_DIPSETTING(0x04, "SS DD")
	PORT_DIPSETTING(0x01, "DS SD")
	PORT_DIPSETTING(0x05, "DS DD")
	PORT_DIPNAME(0x0a, 0x00, "Drive 1") PORT_DIPLOCATION("SW1:2,4") PORT_CONDITION("SW3", 0x7f, COND_EQUALS, 0x2d)
	PORT_DIPSETTING(0x00, "SS SD")
	PORT_DIPSETTING(0x08, "SS DD")
	PORT_DIPSETTING(0x02, "DS SD")
	PORT_DIPSETTING(0x0a, "DS DD")
	PORT_DIPNAME(0x05, 0x01, "Drive 0") PORT_DIPLOCATION("SW1:1,3") PORT_CONDITION("SW3", 0x7f, COND_EQUALS, 0x2c)
	PORT_DIPSETTING(0x00, "SS DD 80")
	PORT_DIPSETTING(0x04, "SS DD 40")
	PORT_DIPSETTING(0x01, "DS DD 80")
	PORT_DIPSETTING(0x05, "DS DD 40")
	PORT_DIPNAME(0x0a, 0x02, "Drive 1") PORT_DIPLOCATION("SW1:2,4") PORT_CONDITION("SW3", 0x7f, COND_EQUALS, 0x2c)
	PORT_DIPSETTING(0x00, "SS DD 80")
	PORT_DIPSETTING(0x08, "SS DD 40")
	PORT_DIPSETTING(0x02, "DS DD 80")
	PORT_DIPSETTING(0x0a, "DS DD 40")
	PORT_DIPNAME(0xf0, 0x80, "Disk Drive") PORT_DIPLOCATION("SW2:1,2,3,4") PORT_CONDITION("SW3", 0x7f, COND_EQUALS, 0x2d)
	PORT_DIPSETTING(0x80, "BASF 6106/08 (ABC 830, 190 9206-16)")
	PORT_DIPSETTING(0x90, "MPI 51 (ABC 830, 190 9206-16)")
	PORT_DIPNAME(0xf0, 0x40, "Disk Drive") PORT_DIPLOCATION("SW2:1,2,3,4") PORT_CONDITION("SW3", 0x7f, COND_EQUALS, 0x2c)
	PORT_DIPSETTING(0x40, "BASF 6118 (ABC 832, 190 9711-16)")
	PORT_DIPSETTING(0x30, "Micropolis 1015F (ABC 832, 190 9711-15)")
	PORT_DIPSETTING(0x50, "Micropolis 1115F (ABC 832, 190 9711-17)")
	PORT_DIPSETTING(0x10, "TEAC FD55F (ABC 834, 230 7802-01)")
	PORT_DIPSETTING(0x20, "BASF 6138 (ABC 850, 230 8440-15)")
	PORT_DIPNAME(0xf0, 0xf0, "Disk Drive") PORT_DIPLOCATION("SW2:1,2,3,4") PORT_CONDITION("SW3", 0x7f, COND_EQUALS, 0x2e)
	PORT_DIPSETTING(0xe0, "BASF 6105")
	PORT_DIPSETTING(0xf0, "BASF 6106 (ABC 838, 230 8838-15)")

	PORT_START("SW3")
	PORT_DIPNAME(0x7f, 0x2d, "Disk Drive") PORT_DIPLOCATION("SW3:1,2,3,4,5,6,7")
	PORT_DIPSETTING(0x2c, "ABC 832/834/850")
	PORT_DIPSETTING(0x2d, "ABC 830")
	PORT_DIPSETTING(0x2e, "ABC 838")

	PORT_START("CONKORT_ROM")
	PORT_CONFNAME(0x07, 0x00, "Controller PROM")
	PORT_CONFSETTING(0x00, "Luxor v1.07")
	PORT_CONFSETTING(0x01, "Luxor v1.08")
	PORT_CONFSETTING(0x02, "DIAB v2.07")

	PORT_START("FLOPPY")
	PORT_CONFNAME(0x07, 0x00, "Floppy Drive")
	PORT_CONFSETTING(0x00, "ABC 830 (160KB)")
	PORT_CONFSETTING(0x01, "ABC 832/834 (640KB)")
	PORT_CONFSETTING(0x02, "ABC 838 (1MB)")
	PORT_CONFSETTING(0x03, "ABC 850 (640KB/HDD 10MB)")
	PORT_CONFSETTING(0x04, "ABC 852 (640KB/HDD 20MB)")
	PORT_CONFSETTING(0x05, "ABC 856 (640KB/HDD 64MB)")
INPUT_PORTS_END
// clang-format on

/* ----- device information ----- */

void luxor_55_10828_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_ROM_REGION:     info->p = const_cast<rom_entry *>(ROM_NAME(luxor_55_10828)); break;
		case DEVICE_INFO_MACHINE_CONFIG: info->p = const_cast<machine_config_token *>(slow_config); break;
		// The start function is stored as a generic function pointer, so whoever takes it must
		// cast it back to its true type before calling it.
		case DEVICE_INFO_START:          info->f = reinterpret_cast<genf>(slow_start); break;
		case DEVICE_INFO_RESET:          info->f = reinterpret_cast<genf>(slow_reset); break;
		case DEVICE_INFO_NAME:           std::strcpy(info->s, "Luxor 55 10828-01"); break;
		default:                         conkort_info(state, info); break;
	}
}

void luxor_55_21046_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_ROM_REGION:     info->p = const_cast<rom_entry *>(ROM_NAME(luxor_55_21046)); break;
		case DEVICE_INFO_MACHINE_CONFIG: info->p = const_cast<machine_config_token *>(fast_config); break;
		case DEVICE_INFO_START:          info->f = reinterpret_cast<genf>(fast_start); break;
		case DEVICE_INFO_RESET:          info->f = reinterpret_cast<genf>(fast_reset); break;
		case DEVICE_INFO_NAME:           std::strcpy(info->s, "Luxor Conkort 55 21046-xx"); break;
		// Only the ROMs, configuration, start, reset and name differ between the cards; the rest
		// is answered in common.
		default:                         conkort_info(state, info); break;
	}
}
