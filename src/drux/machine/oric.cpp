// oric.cpp - the Oric family's machine: the upper 16 KB banking, the page-3
// handlers each disc interface installs at reset (Microdisc and Jasmin on
// the WD179x, 8D DOS on the Apple disk controller), VIA 0's wiring to the
// keyboard, the AY-3-8912, the printer and the cassette, the IRQ line, and
// the Telestrat's eight blocks and second VIA.
//
// Writes to 0xF800-0xFFFF go where "bank7" points, except while it points
// into a ROM image: those writes are dropped.
#include "drux/drivers/oric.h"

#include "drux/devices/cassette.h"
#include "drux/machine/applefdc.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/via6522.h"
#include "emu/sound/ay8910.h"

namespace {

// Keeps the upper memory map, the page-3 I/O and the interrupt line in step with what the running
// program writes to the VIAs and the disc interface. Machine start finds the devices and allocates
// the RAM; on the Oric, reset then installs the handlers for the configured interface and sets the
// first banks. Later register writes store a latch in the shared oric_state and call a routine
// that installs or unmaps ranges and points the banks. Interrupt sources hold separate bits of
// irqs, which oric_refresh_ints combines into the CPU line. The Telestrat bypasses the Oric
// banking and swaps whole 16 KB blocks.
oric_state *state_of(running_device *device) { return oric_get_state(device->machine); }

uint8_t *rom_at(oric_state *s, uint32_t offset) { return s->rom + offset; }

void set_bank(running_machine *machine, const char *tag, uint8_t *ptr) { memory_set_bankptr(machine, tag, ptr); }

// "bank7" and the write side of 0xF800-0xFFFF: the bank while it points at
// the overlay RAM, nothing while it points into a ROM image.
void set_bank7(running_machine *machine, uint8_t *ptr)
{
	oric_state *s = oric_get_state(machine);
	set_bank(machine, "bank7", ptr);
	// The pointer alone decides: ram_0x0c000 + 0x3800 lies inside the 16 KB overlay and gets a
	// write bank, while a ROM pointer gets its writes unmapped. Callers therefore pass no write
	// flag for this range.
	const bool overlay = s->ram_0x0c000 != nullptr && ptr >= s->ram_0x0c000 && ptr < s->ram_0x0c000 + 0x4000;
	if (overlay)
		memory_install_bank(s->program, 0xf800, 0xffff, 0, 0, nullptr, "bank7");
	else
		memory_unmap_range(s->program, 0xf800, 0xffff, 0, 0, 0, 1, 1);
}

// BASIC ROM read at 0xC000-0xFFFF.
void basic_read_banks(running_machine *machine)
{
	// The 16 KB image is cut where the banks start: 0xE000 is 0x2000 in and 0xF800 is 0x3800 in.
	// The write banks stay as they were.
	oric_state *s = oric_get_state(machine);
	set_bank(machine, "bank1", rom_at(s, ORIC_BASIC_ROM));
	set_bank(machine, "bank2", rom_at(s, ORIC_BASIC_ROM + 0x2000));
	set_bank(machine, "bank3", rom_at(s, ORIC_BASIC_ROM + 0x3800));
}

// The overlay RAM read and written at 0xC000-0xFFFF.
void overlay_banks(running_machine *machine)
{
	oric_state *s = oric_get_state(machine);
	// A read bank and its write bank share a pointer, so a byte written is the byte read back:
	// bank5 pairs with bank1, bank6 with bank2 and bank7 with bank3.
	set_bank(machine, "bank1", s->ram_0x0c000);
	set_bank(machine, "bank5", s->ram_0x0c000);
	set_bank(machine, "bank2", s->ram_0x0c000 + 0x2000);
	set_bank(machine, "bank6", s->ram_0x0c000 + 0x2000);
	set_bank(machine, "bank3", s->ram_0x0c000 + 0x3800);
	set_bank7(machine, s->ram_0x0c000 + 0x3800);
}

int floppy_interface(running_machine *machine) { return int(oric_floppy_setting(machine) & 7); }

/* ----- VIA 0 ----- */

void psg_bus_cycle(oric_state *s)
{
	if (s->ay == nullptr)
		return;
	// Bit 1 comes from CB2 and bit 0 from CA2, the AY's BDIR and BC1: 2 writes data, 3 latches a
	// register number, 1 is a read served by oric_via_in_a, and 0 leaves the chip idle.
	if (s->psg_control == 2)
		ay8910_data_w(s->ay, 0, s->via_port_a_data);
	else if (s->psg_control == 3)
		ay8910_address_w(s->ay, 0, s->via_port_a_data);
}

uint8_t oric_via_in_a(running_device *device, uint32_t)
{
	oric_state *s = state_of(device);
	// While the AY is idle the port gives back its last written byte. Only the read cycle asks the
	// chip; the write and address cycles give 0xff.
	switch (s->psg_control)
	{
	case 0:
		return s->via_port_a_data;
	case 1:
		return s->ay != nullptr ? ay8910_r(s->ay, 0) : 0xff;
	default:
		return 0xff;
	}
}

// The selected row's keys in the columns whose mask bit is 0.
uint8_t oric_via_in_b(running_device *device, uint32_t)
{
	oric_state *s = state_of(device);
	const input_port_config *row = s->rows[s->keyboard_line & 7];
	const uint32_t keys = row != nullptr ? input_port_read_direct(row) : 0;
	// A pressed key is 1 but a selected column is 0 in the mask, hence the inversion: mask 0xfd
	// with keys 0x02 leaves 0x02, so bit 3 is set and row 5 reads as 0x0d. The mask arrives
	// through oric_psg_port_a_w.
	s->key_sense_bit = (keys & uint8_t(~s->keyboard_mask) & 0xff) != 0 ? 8 : 0;
	return uint8_t((s->keyboard_line & 7) | s->key_sense_bit);
}

int oric_via_in_ca2(running_device *device) { return state_of(device)->psg_control & 1; }
int oric_via_in_cb2(running_device *device) { return (state_of(device)->psg_control >> 1) & 1; }

void oric_via_out_a(running_device *device, uint32_t, uint8_t data)
{
	oric_state *s = state_of(device);
	s->via_port_a_data = data;
	// The printer and the AY share port A, so the byte goes to the printer only while the AY is
	// idle; otherwise register numbers and sound data would be sent to it.
	if (s->psg_control == 0)
	{
		if (s->printer != nullptr)
			centronics_data_w(s->printer, 0, data);
	}
	else
		psg_bus_cycle(s);
}

void oric_via_out_b(running_device *device, uint32_t, uint8_t data)
{
	oric_state *s = state_of(device);
	s->keyboard_line = data & 7;
	if (s->cassette != nullptr)
	{
		cassette_change_state(s->cassette, (data & 0x40) ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED,
		                      CASSETTE_MASK_MOTOR);
		cassette_output(s->cassette, (data & 0x80) ? -1.0 : +1.0);
	}
	if (s->printer != nullptr)
		centronics_strobe_w(s->printer, (data >> 4) & 1);
	psg_bus_cycle(s);
	s->previous_portb_data = data;
}

void oric_via_out_ca2(running_device *device, int state)
{
	oric_state *s = state_of(device);
	// Changes its own bit only, then runs the resulting cycle at once, so the order of the two
	// lines matters. Going from 0 to 3 by CA2 first passes through 1, which psg_bus_cycle ignores;
	// by CB2 first it passes through 2, a data write.
	s->psg_control = uint8_t((s->psg_control & ~1) | (state ? 1 : 0));
	psg_bus_cycle(s);
}

void oric_via_out_cb2(running_device *device, int state)
{
	oric_state *s = state_of(device);
	s->psg_control = uint8_t((s->psg_control & ~2) | (state ? 2 : 0));
	psg_bus_cycle(s);
}

void oric_via_irq(running_device *device, int state)
{
	oric_state *s = state_of(device);
	// Bit 0 is VIA 0, bit 1 the disc controller and bit 2 the Telestrat's second VIA. Touching one
	// bit keeps a source from clearing another's request.
	s->irqs = uint8_t(state ? (s->irqs | 1) : (s->irqs & ~1));
	oric_refresh_ints(device->machine);
}

// The cassette level, or with the vsync cable the VBLANK bit, on CB1.
void oric_refresh_tape(running_machine *machine, void *, int32_t)
{
	oric_state *s = oric_get_state(machine);
	int level = s->cassette != nullptr && cassette_input(s->cassette) > 0.0038 ? 1 : 0;
	const uint32_t floppy = oric_floppy_setting(machine);
	if (floppy & ORIC_FLOPPY_VSYNC)
		level = int((floppy >> 4) & 1);
	via_cb1_w(s->via_0, level);
}

/* ----- Telestrat VIA 2 ----- */

uint8_t telestrat_via2_in_a(running_device *device, uint32_t) { return state_of(device)->telestrat_via2_output_a; }

uint8_t telestrat_via2_in_b(running_device *device, uint32_t)
{
	oric_state *s = state_of(device);
	// A 0 from either stick has to show, so the two are ANDed when both are selected: output 0xc0
	// with sticks 0x1e and 0x17 reads 0xd6. With neither selected the five low lines read 1.
	uint8_t b = 0x1f;
	if (s->telestrat_via2_output_b & 0x40)
		b = uint8_t(input_port_read(device->machine, "JOY0") & 0x1f);
	if (s->telestrat_via2_output_b & 0x80)
		b = uint8_t(b & input_port_read(device->machine, "JOY1"));
	return uint8_t((s->telestrat_via2_output_b & 0xe0) | b);
}

void telestrat_via2_out_a(running_device *device, uint32_t, uint8_t data)
{
	oric_state *s = state_of(device);
	s->telestrat_via2_output_a = data;
	// Only the low three bits pick the block, so a write that changes just the others does not
	// remap: with block 7 selected, 0x0f is stored but the map stays.
	if (((data ^ s->telestrat_bank_selection) & 7) != 0)
	{
		s->telestrat_bank_selection = data & 7;
		telestrat_refresh_mem(device->machine);
	}
}

void telestrat_via2_out_b(running_device *device, uint32_t, uint8_t data)
{
	state_of(device)->telestrat_via2_output_b = data;
}

void telestrat_via2_irq(running_device *device, int state)
{
	oric_state *s = state_of(device);
	s->irqs = uint8_t(state ? (s->irqs | 4) : (s->irqs & ~4));
	oric_refresh_ints(device->machine);
}

/* ----- start ----- */

void find_devices(running_machine *machine)
{
	oric_state *s = oric_get_state(machine);
	static const char *const tags[8] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7" };
	for (int r = 0; r < 8; r++)
		s->rows[r] = input_port_by_tag(machine, tags[r]);
	s->floppy_port = input_port_by_tag(machine, "FLOPPY");
	s->maincpu = machine_find_device(machine, "maincpu");
	s->via_0 = machine_find_device(machine, "via6522_0");
	s->via_1 = machine_find_device(machine, "via6522_1");
	s->ay = machine_find_device(machine, "ay8912");
	s->cassette = machine_find_device(machine, "cassette");
	s->printer = machine_find_device(machine, "centronics");
	s->wd179x = machine_find_device(machine, "wd179x");
	s->fdc = machine_find_device(machine, "fdc");
	s->program = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	s->rom = memory_region_base(machine, "maincpu");
}

void start_tape_timer(running_machine *machine)
{
	oric_get_state(machine)->tape_timer = timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 4800),
	                                                        nullptr, 0, oric_refresh_tape, __FILE__, __LINE__,
	                                                        "oric_refresh_tape");
}

// The controller's status/command, track, sector and data registers.
uint8_t controller_r(oric_state *s, offs_t reg)
{
	return s->wd179x != nullptr ? wd17xx_r(s->wd179x, reg & 3) : 0xff;
}

void controller_w(oric_state *s, offs_t reg, uint8_t data)
{
	if (s->wd179x != nullptr)
		wd17xx_w(s->wd179x, reg & 3, data);
}

/* ----- page-3 installs ----- */

void install_io(oric_state *s, offs_t first, offs_t last)
{
	memory_install_handler8(s->program, first, last, 0, 0, oric_IO_r, "oric_IO_r", oric_IO_w, "oric_IO_w", 0);
}

// The Apple disk controller at 0x0310 and the disk ROM through "bank4" at
// 0x0320; writes to 0x0320-0x03FF keep their handler.
void install_8d_dos(oric_state *s)
{
	install_io(s, 0x0300, 0x030f);
	memory_install_device_handler8(s->program, s->fdc, 0x0310, 0x031f, 0, 0, applefdc_r, "applefdc_r", applefdc_w,
	                               "applefdc_w", 0);
	memory_install_bank(s->program, 0x0320, 0x03ff, 0, 0, "bank4", nullptr);
}

} // namespace

uint32_t oric_floppy_setting(running_machine *machine)
{
	oric_state *s = oric_get_state(machine);
	// Read afresh at each call, so a setting changed while running affects the tests inside the
	// handlers at once, whereas the handlers installed in page 3 change only at a reset.
	return s->floppy_port != nullptr ? input_port_read_direct(s->floppy_port) : 0;
}

void oric_machine_start(running_machine *machine)
{
	oric_state *s = oric_get_state(machine);
	find_devices(machine);
	s->irqs = 0;
	start_tape_timer(machine);
	s->is_telestrat = 0;
	s->ram_0x0c000 = resource_pool_alloc_array_clear<uint8_t>(machine, 0x4000, __FILE__, __LINE__);
}

void telestrat_machine_start(running_machine *machine)
{
	oric_state *s = oric_get_state(machine);
	find_devices(machine);
	s->irqs = 0;
	s->ram_0x0c000 = nullptr;
	start_tape_timer(machine);
	s->is_telestrat = 1;
	// 0 marks a RAM block and the other values are offsets into the ROM region: blocks 3, 5, 6 and
	// 7 are ROM, while 0, 1, 2 and 4 each get 16 KB of zeroed RAM.
	static const uint32_t rom_blocks[8] = { 0, 0, 0, 0x10000, 0, 0x14000, 0x18000, 0x1c000 };
	for (int b = 0; b < 8; b++)
	{
		oric_block &block = s->telestrat_blocks[b];
		if (rom_blocks[b] != 0)
		{
			block.type = 2;
			block.ptr = s->rom + rom_blocks[b];
		}
		else
		{
			block.type = 1;
			block.ptr = resource_pool_alloc_array_clear<uint8_t>(machine, 0x4000, __FILE__, __LINE__);
		}
	}
	s->telestrat_bank_selection = 7;
	telestrat_refresh_mem(machine);
	s->microdisc_control = 0x7d;
}

void oric_machine_reset(running_machine *machine)
{
	oric_state *s = oric_get_state(machine);
	int interface = floppy_interface(machine);
	// The Telestrat's map is built at machine start and by its second VIA, so a reset leaves it
	// alone.
	if (s->is_telestrat)
		return;
	if ((interface == ORIC_FLOPPY_LOW_8D || interface == ORIC_FLOPPY_HIGH_8D) && s->fdc == nullptr)
		interface = ORIC_FLOPPY_NONE;
	if ((interface == ORIC_FLOPPY_MICRODISC || interface == ORIC_FLOPPY_JASMIN) && s->wd179x == nullptr)
		interface = ORIC_FLOPPY_NONE;

	switch (interface)
	{
	case ORIC_FLOPPY_MICRODISC:
		install_io(s, 0x0300, 0x030f);
		memory_install_handler8(s->program, 0x0310, 0x031f, 0, 0, oric_microdisc_r, "oric_microdisc_r",
		                        oric_microdisc_w, "oric_microdisc_w", 0);
		install_io(s, 0x0320, 0x03ff);
		// 0x7d has bits 1 and 7 clear, so the call below maps overlay RAM at 0xC000 and the
		// Microdisc ROM from 0xE000, which then supplies the reset vector.
		s->microdisc_control = 0x7d;
		oric_microdisc_set_mem(machine);
		break;
	case ORIC_FLOPPY_JASMIN:
		// With this latch set, oric_jasmin_set_mem puts the Jasmin ROM at 0xF800, so the CPU
		// starts in it.
		s->jasmin_rom_latch = 1;
		oric_jasmin_set_mem(machine);
		install_io(s, 0x0300, 0x03ef);
		memory_install_handler8(s->program, 0x03f0, 0x03ff, 0, 0, oric_jasmin_r, "oric_jasmin_r", oric_jasmin_w,
		                        "oric_jasmin_w", 0);
		break;
	case ORIC_FLOPPY_HIGH_8D:
		install_8d_dos(s);
		memory_install_handler8(s->program, 0x0380, 0x0383, 0, 0, nullptr, nullptr, apple2_v2_interface_w,
		                        "apple2_v2_interface_w", 0);
		set_bank(machine, "bank4", rom_at(s, ORIC_8D_HIGH_ROM));
		// BASIC ROM is read while writes go to the overlay RAM beneath it, so a program can fill
		// that RAM before apple2_v2_interface_w switches the reads over.
		oric_enable_memory(machine, 1, 3, 1, 1);
		basic_read_banks(machine);
		set_bank(machine, "bank5", s->ram_0x0c000);
		set_bank(machine, "bank6", s->ram_0x0c000 + 0x2000);
		set_bank7(machine, s->ram_0x0c000 + 0x3800);
		break;
	default:
		// With the write flag 0 no write bank is installed for 0xC000-0xF7FF, so nothing is
		// written through the ROM pointers given to bank5 and bank6 below.
		oric_enable_memory(machine, 1, 3, 1, 0);
		basic_read_banks(machine);
		set_bank(machine, "bank5", rom_at(s, ORIC_BASIC_ROM));
		set_bank(machine, "bank6", rom_at(s, ORIC_BASIC_ROM + 0x2000));
		set_bank7(machine, rom_at(s, ORIC_BASIC_ROM + 0x3800));
		if (interface == ORIC_FLOPPY_LOW_8D)
		{
			install_8d_dos(s);
			// The window opens at 0x0320, so the ROM is entered 0x20 bytes in to keep its offsets
			// equal to those within page 3.
			set_bank(machine, "bank4", rom_at(s, ORIC_8D_LOW_ROM + 0x20));
		}
		else
			install_io(s, 0x0300, 0x03ff);
		break;
	}
	// Comes last so that the 6502 takes its reset vector from the banks just set.
	device_call_reset(s->maincpu);
}

/* ----- upper ranges ----- */

void oric_enable_memory(running_machine *machine, int first, int last, int read, int write)
{
	oric_state *s = oric_get_state(machine);
	if (s->is_telestrat)
		return;
	static const offs_t starts[4] = { 0, 0xc000, 0xe000, 0xf800 };
	static const offs_t ends[4] = { 0, 0xdfff, 0xf7ff, 0xffff };
	static const char *const read_banks[4] = { nullptr, "bank1", "bank2", "bank3" };
	static const char *const write_banks[4] = { nullptr, "bank5", "bank6", nullptr };
	for (int range = first; range <= last && range <= 3; range++)
	{
		if (range < 1)
			continue;
		if (read)
			memory_install_bank(s->program, starts[range], ends[range], 0, 0, read_banks[range], nullptr);
		else
			memory_unmap_range(s->program, starts[range], ends[range], 0, 0, 1, 0, 1);
		// The write side of range 3 belongs to set_bank7, so the write flag has no effect on
		// 0xF800-0xFFFF.
		if (range == 3)
			continue;
		if (write)
			memory_install_bank(s->program, starts[range], ends[range], 0, 0, nullptr, write_banks[range]);
		else
			memory_unmap_range(s->program, starts[range], ends[range], 0, 0, 0, 1, 0);
	}
}

/* ----- page 3 ----- */

uint8_t oric_IO_r(address_space *space, offs_t offset)
{
	oric_state *s = oric_get_state(space->machine);
	if (floppy_interface(space->machine) == ORIC_FLOPPY_JASMIN && offset >= 0xf4 && offset <= 0xff)
		return oric_jasmin_r(space, offset);
	return via_r(s->via_0, offset & 0x0f);
}

void oric_IO_w(address_space *space, offs_t offset, uint8_t data)
{
	oric_state *s = oric_get_state(space->machine);
	if (floppy_interface(space->machine) == ORIC_FLOPPY_JASMIN && offset >= 0xf4 && offset <= 0xff)
	{
		oric_jasmin_w(space, offset, data);
		return;
	}
	via_w(s->via_0, offset & 0x0f, data);
}

/* ----- Microdisc ----- */

uint8_t oric_microdisc_r(address_space *space, offs_t offset)
{
	oric_state *s = oric_get_state(space->machine);
	const offs_t reg = offset & 0x0f;
	if (reg < 4)
		return controller_r(s, reg);
	// Here and at register 8 the line shows active low in bit 7 and the other bits read 1: a
	// pending INTRQ gives 0x7f, none gives 0xff.
	if (reg == 4)
		return s->microdisc_intrq_status | 0x7f;
	if (reg == 8)
		return s->microdisc_drq_status | 0x7f;
	return via_r(s->via_0, reg);
}

void oric_microdisc_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	oric_state *s = oric_get_state(machine);
	const offs_t reg = offset & 0x0f;
	if (reg < 4)
	{
		controller_w(s, reg, data);
		return;
	}
	if (reg != 4)
	{
		via_w(s->via_0, reg, data);
		return;
	}
	// Bits 5-6 pick the drive, bit 4 the side and bit 3 the density, inverted for the dden line;
	// bit 0 enables the interrupt, and bits 1 and 7 choose the memory map. 0x30 is drive 1, side
	// 1.
	s->microdisc_control = data;
	if (s->wd179x != nullptr)
	{
		wd17xx_set_drive(s->wd179x, uint8_t((data >> 5) & 3));
		wd17xx_set_side(s->wd179x, uint8_t((data >> 4) & 1));
		wd17xx_dden_w(s->wd179x, (data & 0x08) ? 0 : 1);
	}
	oric_microdisc_set_mem(machine);
	// INTRQ may already be active when the control is written, so the request is worked out again:
	// setting bit 0 raises it at once and clearing the bit drops it.
	s->irqs = uint8_t((s->wd179x_int_state & data & 1) ? (s->irqs | 2) : (s->irqs & ~2));
	oric_refresh_ints(machine);
}

void oric_microdisc_set_mem(running_machine *machine)
{
	oric_state *s = oric_get_state(machine);
	if (s->is_telestrat)
		return;
	const uint8_t control = s->microdisc_control;
	// Bit 1 set gives BASIC ROM over the whole 16 KB, and bit 7 is then ignored. With bit 1 clear,
	// 0xC000-0xDFFF is overlay RAM and bit 7 chooses overlay RAM (1) or the Microdisc ROM (0) from
	// 0xE000, so 0x80 is all RAM.
	if (control & 0x02)
	{
		oric_enable_memory(machine, 1, 1, 1, 0);
		set_bank(machine, "bank1", rom_at(s, ORIC_BASIC_ROM));
		set_bank(machine, "bank5", rom_at(s, ORIC_BASIC_ROM));
	}
	else
	{
		oric_enable_memory(machine, 1, 1, 1, 1);
		set_bank(machine, "bank1", s->ram_0x0c000);
		set_bank(machine, "bank5", s->ram_0x0c000);
	}
	if (control & 0x02)
	{
		oric_enable_memory(machine, 2, 3, 1, 0);
		set_bank(machine, "bank2", rom_at(s, ORIC_BASIC_ROM + 0x2000));
		set_bank(machine, "bank6", rom_at(s, ORIC_BASIC_ROM + 0x2000));
		set_bank(machine, "bank3", rom_at(s, ORIC_BASIC_ROM + 0x3800));
		set_bank7(machine, rom_at(s, ORIC_BASIC_ROM + 0x3800));
	}
	else if (control & 0x80)
	{
		oric_enable_memory(machine, 2, 3, 1, 1);
		set_bank(machine, "bank2", s->ram_0x0c000 + 0x2000);
		set_bank(machine, "bank6", s->ram_0x0c000 + 0x2000);
		set_bank(machine, "bank3", s->ram_0x0c000 + 0x3800);
		set_bank7(machine, s->ram_0x0c000 + 0x3800);
	}
	else
	{
		oric_enable_memory(machine, 2, 3, 1, 0);
		set_bank(machine, "bank2", rom_at(s, ORIC_MICRODISC_ROM));
		set_bank(machine, "bank3", rom_at(s, ORIC_MICRODISC_ROM + 0x1800));
	}
}

/* ----- Jasmin ----- */

uint8_t oric_jasmin_r(address_space *space, offs_t offset)
{
	oric_state *s = oric_get_state(space->machine);
	// Only the low nibble counts, so a call from oric_IO_r with offset 0xf4 reaches the same
	// register as offset 4 from the direct handler.
	const offs_t reg = offset & 0x0f;
	if (reg >= 4 && reg < 8)
		return controller_r(s, reg - 4);
	return via_r(s->via_0, reg);
}

void oric_jasmin_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	oric_state *s = oric_get_state(machine);
	const offs_t reg = offset & 0x0f;
	if (reg < 4)
	{
		via_w(s->via_0, reg, data);
		return;
	}
	// The two memory latches are handled before the controller test below, so the banking works
	// without a controller.
	if (reg == 0x0a || reg == 0x0b)
	{
		(reg == 0x0a ? s->jasmin_overlay_latch : s->jasmin_rom_latch) = data;
		oric_jasmin_set_mem(machine);
		return;
	}
	if (reg < 8)
	{
		controller_w(s, reg - 4, data);
		return;
	}
	if (s->wd179x == nullptr)
		return;
	switch (reg)
	{
	case 8: wd17xx_set_side(s->wd179x, data & 1); break;
	case 9: wd17xx_reset(s->wd179x); break;
	// The address picks the drive and the data is ignored: offset 0x0e selects drive 2.
	default: wd17xx_set_drive(s->wd179x, uint8_t(offset & 3)); break;
	}
}

void oric_jasmin_set_mem(running_machine *machine)
{
	oric_state *s = oric_get_state(machine);
	if (s->is_telestrat)
		return;
	// Bit 0 of the two latches gives four read maps. With the ROM latch off, the overlay latch
	// chooses RAM or BASIC ROM for the whole 16 KB. With it on, the Jasmin ROM takes
	// 0xF800-0xFFFF, and below it lies overlay RAM or nothing.
	const bool rom = (s->jasmin_rom_latch & 1) != 0;
	const bool overlay = (s->jasmin_overlay_latch & 1) != 0;
	if (!rom && !overlay)
	{
		oric_enable_memory(machine, 1, 3, 1, 0);
		basic_read_banks(machine);
		return;
	}
	if (!rom)
	{
		oric_enable_memory(machine, 1, 3, 1, 1);
		overlay_banks(machine);
		return;
	}
	if (overlay)
	{
		oric_enable_memory(machine, 1, 2, 1, 1);
		set_bank(machine, "bank1", s->ram_0x0c000);
		set_bank(machine, "bank5", s->ram_0x0c000);
		set_bank(machine, "bank2", s->ram_0x0c000 + 0x2000);
		set_bank(machine, "bank6", s->ram_0x0c000 + 0x2000);
	}
	else
		oric_enable_memory(machine, 1, 2, 0, 0);
	oric_enable_memory(machine, 3, 3, 1, 1);
	set_bank(machine, "bank3", rom_at(s, ORIC_JASMIN_ROM));
	// This is a ROM pointer, so writes to the range are dropped in spite of the write flag passed
	// above.
	set_bank7(machine, rom_at(s, ORIC_JASMIN_ROM));
}

/* ----- 8D DOS ----- */

void apple2_v2_interface_w(address_space *space, offs_t offset, uint8_t)
{
	running_machine *machine = space->machine;
	oric_state *s = oric_get_state(machine);
	if (s->is_telestrat)
		return;
	// The address carries the command and the data is ignored: bit 1 picks one of two 256-byte
	// pages of the disk ROM, and bit 0 makes reads come from overlay RAM or BASIC ROM. 0x0383
	// gives the second page with overlay RAM.
	set_bank(machine, "bank4", rom_at(s, ORIC_8D_HIGH_ROM + 0x100 * ((offset >> 1) & 1)));
	oric_enable_memory(machine, 1, 3, 1, 1);
	if (offset & 1)
		overlay_banks(machine);
	else
		basic_read_banks(machine);
}

/* ----- the disc controller's lines ----- */

void oric_wd179x_intrq_w(running_device *device, int state)
{
	running_machine *machine = device->machine;
	oric_state *s = oric_get_state(machine);
	if (floppy_interface(machine) != ORIC_FLOPPY_MICRODISC)
		return;
	// The line state is kept even while bit 0 of the control masks the interrupt, so that
	// oric_microdisc_w can raise the request later.
	s->wd179x_int_state = uint8_t(state ? 1 : 0);
	s->microdisc_intrq_status = state ? 0x00 : 0x80;
	s->irqs = uint8_t((state && (s->microdisc_control & 1)) ? (s->irqs | 2) : (s->irqs & ~2));
	oric_refresh_ints(machine);
}

void oric_wd179x_drq_w(running_device *device, int state)
{
	running_machine *machine = device->machine;
	oric_state *s = oric_get_state(machine);
	switch (floppy_interface(machine))
	{
	case ORIC_FLOPPY_MICRODISC:
		s->microdisc_drq_status = state ? 0x00 : 0x80;
		break;
	case ORIC_FLOPPY_JASMIN:
		// On the Jasmin, DRQ drives the interrupt; on the Microdisc it only shows in a status
		// register.
		s->irqs = uint8_t(state ? (s->irqs | 2) : (s->irqs & ~2));
		oric_refresh_ints(machine);
		break;
	default:
		break;
	}
}

/* ----- interrupts and the sound chip's port ----- */

void oric_refresh_ints(running_machine *machine)
{
	oric_state *s = oric_get_state(machine);
	// With no interface selected the controller's line handlers ignore changes, so a disc request
	// left in bit 1 would hold the interrupt on; it is dropped here.
	if (!s->is_telestrat && floppy_interface(machine) == ORIC_FLOPPY_NONE)
		s->irqs &= uint8_t(~2);
	if (s->maincpu != nullptr)
		cpu_queue_input_line(s->maincpu, 0, (s->irqs & 0x0f) ? HOLD_LINE : CLEAR_LINE);
}

void oric_psg_port_a_w(const address_space *space, offs_t, uint8_t data)
{
	oric_get_state(space->machine)->keyboard_mask = data;
}

/* ----- Telestrat blocks ----- */

void telestrat_refresh_mem(running_machine *machine)
{
	oric_state *s = oric_get_state(machine);
	const oric_block &block = s->telestrat_blocks[s->telestrat_bank_selection & 7];
	// Type 1 is RAM, read through bank1 and written through bank2 at the same address; type 2 is
	// ROM with its writes dropped; another type leaves the range empty. Here bank1 spans all 16
	// KB, so oric_enable_memory, which would split the range, must not act on a Telestrat.
	switch (block.type)
	{
	case 1:
		set_bank(machine, "bank1", block.ptr);
		set_bank(machine, "bank2", block.ptr);
		memory_install_bank(s->program, 0xc000, 0xffff, 0, 0, "bank1", "bank2");
		break;
	case 2:
		set_bank(machine, "bank1", block.ptr);
		memory_install_bank(s->program, 0xc000, 0xffff, 0, 0, "bank1", nullptr);
		memory_unmap_range(s->program, 0xc000, 0xffff, 0, 0, 0, 1, 1);
		break;
	default:
		memory_unmap_range(s->program, 0xc000, 0xffff, 0, 0, 1, 1, 1);
		break;
	}
}

// clang-format off
const via6522_interface oric_via6522_interface = {
	DEVCB_HANDLER(oric_via_in_a), DEVCB_HANDLER(oric_via_in_b), DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(oric_via_in_ca2), DEVCB_LINE(oric_via_in_cb2), DEVCB_HANDLER(oric_via_out_a),
	DEVCB_HANDLER(oric_via_out_b), DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(oric_via_out_ca2),
	DEVCB_LINE(oric_via_out_cb2), DEVCB_LINE(oric_via_irq)
};

// The entries are positional, so the DEVCB_NULL ones have to keep their places; ports A and B and
// the interrupt line are the ones wired.
const via6522_interface telestrat_via2_interface = {
	DEVCB_HANDLER(telestrat_via2_in_a), DEVCB_HANDLER(telestrat_via2_in_b), DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(telestrat_via2_out_a), DEVCB_HANDLER(telestrat_via2_out_b),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(telestrat_via2_irq)
};
// clang-format on
