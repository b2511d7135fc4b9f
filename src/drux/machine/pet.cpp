// pet.cpp - the PET/CBM machine: the PIA and VIA wiring to the keyboard,
// the two cassettes and the IEEE-488 bus, the interrupt line, the 8096 bank
// register, the SuperPET bank register and CPU selection, the cartridges
// and the quickload.
#include "drux/drivers/pet.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/drivers/c64.h"
#include "drux/image.h"
#include "drux/machine/ieee488.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/generic.h"
#include "emu/machine/pia6821.h"
#include "emu/machine/via6522.h"
#include "emu/memory.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video/mc6845.h"

#include <cstring>
#include <strings.h>

// Connects the chips' port and line callbacks to the keyboard, tapes and bus, and rebuilds the
// memory map when a bank register is written. The globals here carry what one callback leaves for
// another: the keyboard row written through PIA 0 is used by the next port B read, and the font
// bits and bank pointers are open to code outside. An init routine comes first, since it points
// pet_memory at the RAM, clears the model flags and creates the timers; the model's own flag is
// set after that. Reset then selects the power-up banks and CPU. While the machine runs, timers
// feed tape levels and the periodic signal into the chips, whose interrupt outputs meet in
// update_irq.
int pet_keyline_select;
int pet_font;
uint8_t *pet_memory;
uint8_t *superpet_memory;
int superpet_bank;
uint8_t *pet80_bank1_base;

namespace {

// The level the next interrupt_tick puts on PIA 0's CB1. It flips after each tick of 1/100 s, so a
// full cycle lasts 20 ms and has one edge in each direction.
int pet_interrupt_level;
emu_timer *tape1_timer, *tape2_timer;

// The last cartridge loaded.
const uint8_t *cart_data;
// Set by pet_cart_load after a complete read and cleared by common_init, so an image has to be
// loaded after the init routine has run.
uint32_t cart_length, cart_address;

pet_state *get_state(running_machine *machine) { return static_cast<pet_state *>(machine->driver_data); }

running_device *device(running_machine *machine, const char *tag) { return machine_find_device(machine, tag); }
running_device *bus(running_machine *machine) { return device(machine, "ieee_bus"); }
address_space *program(running_machine *machine)
{
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
}

bool stopped(running_device *cassette)
{
	// The mask drops the motor bits, so a deck in play with its motor switched off does not count
	// as stopped.
	return (cassette_get_state(cassette) & CASSETTE_MASK_UISTATE) == CASSETTE_STOPPED;
}

int tape_level(running_machine *machine, const char *tag)
{
	return cassette_input(device(machine, tag)) > 0.0 ? 1 : 0;
}

void update_irq(running_machine *machine)
{
	const pet_state *s = get_state(machine);
	// The three sources share one line, which is released when all of them are clear. If pia0_irq
	// falls while via_irq is still 1, the line stays asserted. Callers store their own field
	// before calling.
	cpu_queue_input_line(machine->firstcpu, 0, (s->pia0_irq || s->pia1_irq || s->via_irq) ? ASSERT_LINE : CLEAR_LINE);
}

uint8_t keyboard_row(running_machine *machine)
{
	static const char *const rows[10] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4",
		                                  "ROW5", "ROW6", "ROW7", "ROW8", "ROW9" };
	// The table has ten rows but pet_keyline_select can hold 0 to 15, so callers must turn away
	// values above 9 first.
	return uint8_t(input_port_read(machine, rows[pet_keyline_select]));
}

bool shift_lock(running_machine *machine) { return (input_port_read(machine, "SPECIAL") & 0x80) != 0; }

void tape1_tick(running_machine *machine, void *, int32_t)
{
	pia6821_ca1_w(device(machine, "pia_0"), tape_level(machine, "cassette1"));
}

void tape2_tick(running_machine *machine, void *, int32_t)
{
	via_cb1_w(device(machine, "via6522_0"), tape_level(machine, "cassette2"));
}

void interrupt_tick(running_machine *machine, void *, int32_t)
{
	pia6821_cb1_w(device(machine, "pia_0"), pet_interrupt_level);
	pet_interrupt_level = pet_interrupt_level ? 0 : 1;
}

void tape_motor(running_machine *machine, const char *tag, emu_timer *timer, bool on)
{
	// The mask limits the change to the motor bits, so the play or record state the user chose is
	// kept.
	cassette_change_state(device(machine, tag), on ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED,
	                      CASSETTE_MASK_MOTOR);
	// A running motor samples the tape at 48000 Hz, starting at once; a stopped one parks the
	// timer at attotime_never, so the chip input sees no more edges from it.
	if (on)
		timer_arm(timer, attotime_zero, 0, attotime_in_hz(48000));
	else
		timer_arm_once(timer, attotime_never, 0);
}

void save(running_machine *machine, const char *name, int32_t *field)
{
	state_register_entry(machine, "globals", nullptr, 0, name, field, sizeof(int32_t), 1, __FILE__, __LINE__);
}

// Halts the CPU the "CPU Select" switch does not choose.
void superpet_select_cpu(running_machine *machine)
{
	const bool m6809 = (input_port_read(machine, "CFG") & 0x04) != 0;
	// Both halt lines are written on every call with opposite levels, so one CPU runs and the
	// other waits whatever the state was before.
	cpu_queue_input_line(machine->firstcpu, HALT_LINE, m6809 ? ASSERT_LINE : CLEAR_LINE);
	cpu_queue_input_line(device(machine, "m6809"), HALT_LINE, m6809 ? CLEAR_LINE : ASSERT_LINE);
}

void common_init(running_machine *machine)
{
	pet_state *s = get_state(machine);
	// The flags are cleared here, so the init routines must set their model's flag after this call
	// and not before it.
	s->basic1 = s->superpet = s->cbm8096 = 0;
	pet_font = 0;
	pet_keyline_select = 0;
	const uint32_t ram = druxram_get_size(device(machine, RAM_DEFAULT_TAG));
	// Main RAM ends at 0x8000 at most. With 0x2000 bytes bank10 covers 0000-1FFF and the rest up
	// to 7FFF is unmapped; at the full 32 KB that step is skipped, as its range would be empty.
	const uint32_t size = ram < 0x8000 ? ram : 0x8000;
	memory_install_bank(program(machine), 0x0000, size - 1, 0, 0, "bank10", "bank10");
	memory_set_bankptr(machine, "bank10", pet_memory);
	if (size < 0x8000)
		memory_unmap_range(program(machine), size, 0x7fff, 0, 0, 1, 1, 1);
	// Bit 6 of the address chooses the fill, giving alternating runs of 64 bytes: 0000-003F hold
	// 0xFF and 0040-007F hold 0x00.
	for (uint32_t a = 0; a < size; a++)
		pet_memory[a] = ((a >> 6) & 1) ? 0x00 : 0xff;
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 100), nullptr, 0, interrupt_tick, __FILE__,
	                  __LINE__, "pet_interrupt");
	tape1_timer = timer_alloc(machine, tape1_tick, nullptr, __FILE__, __LINE__, "pet_tape1_timer");
	tape2_timer = timer_alloc(machine, tape2_tick, nullptr, __FILE__, __LINE__, "pet_tape2_timer");
	cart_data = nullptr;
	cart_length = cart_address = 0;
	save(machine, "state->basic1", &s->basic1);
	save(machine, "state->superpet", &s->superpet);
	save(machine, "state->cbm8096", &s->cbm8096);
	save(machine, "state->pia0_irq", &s->pia0_irq);
	save(machine, "state->pia1_irq", &s->pia1_irq);
	save(machine, "state->via_irq", &s->via_irq);
	// which PET this is: the configuration's, not the file's
	state_require_match(machine, s->basic1, "the pet's BASIC 1 flag");
	state_require_match(machine, s->superpet, "the pet's SuperPET flag");
	state_require_match(machine, s->cbm8096, "the pet's 8096 flag");
}

void ram_init(running_machine *machine)
{
	pet_memory = druxram_get_ptr(device(machine, RAM_DEFAULT_TAG));
	common_init(machine);
}

/* ----- 8096 banking ----- */

void read_bank(address_space *space, offs_t start, offs_t end, const char *tag, uint8_t *base)
{
	// The null write tag leaves the write side as it is, so reads can be moved without opening or
	// closing writes.
	memory_install_bank(space, start, end, 0, 0, tag, nullptr);
	memory_set_bankptr(space->machine, tag, base);
}

void write_bank(address_space *space, offs_t start, offs_t end, const char *tag)
{
	// Sets no pointer of its own: a tag has one pointer for both directions, so writes land
	// wherever that tag was last aimed. For most tags that is the preceding read_bank call; bank9
	// is aimed directly.
	memory_install_bank(space, start, end, 0, 0, nullptr, tag);
}

void write_none(address_space *space, offs_t start, offs_t end, bool quiet)
{
	memory_unmap_range(space, start, end, 0, 0, 0, 1, quiet ? 1 : 0);
}

void io_window(address_space *space, bool reads, bool writes)
{
	memory_install_handler8(space, 0xe800, 0xefff, 0, 0, reads ? cbm8096_io_r : nullptr, "cbm8096_io_r",
	                        writes ? cbm8096_io_w : nullptr, "cbm8096_io_w", 0);
}

void screen_window(address_space *space, uint8_t *m)
{
	// Reads go straight through bank1 while writes pass through pet80_bank1_w, so the bank pointer
	// and pet80_bank1_base must name the same memory. The base is set before the handler that uses
	// it is installed.
	read_bank(space, 0x8000, 0x8fff, "bank1", m + 0x8000);
	pet80_bank1_base = m + 0x8000;
	memory_install_handler8(space, 0x8000, 0x8fff, 0, 0, nullptr, nullptr, pet80_bank1_w, "pet80_bank1_w", 0);
}

} // anonymous namespace

/* ----- the chips ----- */

uint8_t pet_pia0_pa_r(running_device *pia, uint32_t)
{
	running_machine *machine = pia->machine;
	// The low bits echo the selected row, and a cassette bit is 1 while that deck is stopped. Row
	// 3 with deck 1 playing, deck 2 stopped and EOI high reads 0x03 + 0x20 + 0x40 + 0x80 = 0xE3.
	return uint8_t((pet_keyline_select & 0x0f) | (stopped(device(machine, "cassette1")) ? 0x10 : 0) |
	               (stopped(device(machine, "cassette2")) ? 0x20 : 0) | (ieee488_eoi_r(bus(machine)) ? 0x40 : 0) |
	               0x80);
}

void pet_pia0_pa_w(running_device *, uint32_t, uint8_t data) { pet_keyline_select = data & 0x0f; }

uint8_t pet_keyboard_normal_r(running_device *pia, uint32_t)
{
	// Rows 10 to 15 can be selected but have no keys, so they read as nothing pressed; a pressed
	// key is a 0 bit.
	if (pet_keyline_select > 9)
		return 0xff;
	uint8_t data = keyboard_row(pia->machine);
	if (pet_keyline_select == 8 && shift_lock(pia->machine))
		data &= 0xfe;
	return data;
}

uint8_t pet_keyboard_business_r(running_device *pia, uint32_t)
{
	if (pet_keyline_select > 9)
		return 0xff;
	uint8_t data = keyboard_row(pia->machine);
	// the SuperPET's switch is wired the other way round
	if (pet_keyline_select == 6 && shift_lock(pia->machine) != (get_state(pia->machine)->superpet != 0))
		data &= 0xfe;
	return data;
}

int pet_pia0_ca1_r(running_device *pia) { return tape_level(pia->machine, "cassette1"); }

void pet_pia0_ca2_w(running_device *pia, int level) { ieee488_eoi_w(bus(pia->machine), pia, level); }

void pet_pia0_cb2_w(running_device *pia, int level) { tape_motor(pia->machine, "cassette1", tape1_timer, level == 0); }

// PIA 1 serves the IEEE-488 bus alone, with data in on port A and out on port B. The output
// callbacks pass the chip itself, which tells the bus which device is driving the line.
uint8_t pet_pia1_pa_r(running_device *pia, uint32_t) { return ieee488_dio_r(bus(pia->machine)); }
int pet_pia1_ca1_r(running_device *pia) { return ieee488_atn_r(bus(pia->machine)); }
int pet_pia1_cb1_r(running_device *pia) { return ieee488_srq_r(bus(pia->machine)); }
void pet_pia1_pb_w(running_device *pia, uint32_t, uint8_t data) { ieee488_dio_w(bus(pia->machine), pia, data); }
void pet_pia1_ca2_w(running_device *pia, int level) { ieee488_ndac_w(bus(pia->machine), pia, level); }
void pet_pia1_cb2_w(running_device *pia, int level) { ieee488_dav_w(bus(pia->machine), pia, level); }

uint8_t pet_via_pb_r(running_device *via, uint32_t)
{
	running_device *b = bus(via->machine);
	// The shifts bind before the ors and rely on each line reading as 0 or 1. NDAC high, NRFD low
	// and DAV high give 0x81.
	return uint8_t(ieee488_ndac_r(b) | ieee488_nrfd_r(b) << 6 | ieee488_dav_r(b) << 7);
}

void pet_via_pb_w(running_device *via, uint32_t, uint8_t data)
{
	running_machine *machine = via->machine;
	ieee488_nrfd_w(bus(machine), via, (data >> 1) & 1);
	ieee488_atn_w(bus(machine), via, (data >> 2) & 1);
	// One output bit feeds both decks, so the same level goes to each of them.
	const double out = (data & 0x08) ? -1.0 : 1.0;
	cassette_output(device(machine, "cassette1"), out);
	cassette_output(device(machine, "cassette2"), out);
	tape_motor(machine, "cassette2", tape2_timer, (data & 0x10) != 0);
}

int pet_via_cb1_r(running_device *via) { return tape_level(via->machine, "cassette2"); }

void pet_via_cb1_w(running_device *, int level)
{
	if (level)
		pet_font |= 1;
	else
		pet_font &= ~1;
}

void pet_via_irq(running_device *via, int level)
{
	get_state(via->machine)->via_irq = level;
	update_irq(via->machine);
}

// A PIA's IRQ A and IRQ B outputs are wired together: the field holds both.
void pet_pia0_irq(running_device *pia, int)
{
	// The level passed in tells of one output only, so it is ignored and both are read back.
	// Otherwise IRQ A falling would hide an IRQ B that is still asserted.
	get_state(pia->machine)->pia0_irq = pia6821_get_irq_a(pia) || pia6821_get_irq_b(pia);
	update_irq(pia->machine);
}

void pet_pia1_irq(running_device *pia, int)
{
	get_state(pia->machine)->pia1_irq = pia6821_get_irq_a(pia) || pia6821_get_irq_b(pia);
	update_irq(pia->machine);
}

/* ----- 8096 and SuperPET banking ----- */

void cbm8096_w(address_space *space, uint32_t, uint8_t data)
{
	uint8_t *m = pet_memory;
	if (!(data & 0x80))
	{
		screen_window(space, m);
		read_bank(space, 0x9000, 0x9fff, "bank2", m + 0x9000);
		read_bank(space, 0xa000, 0xafff, "bank3", m + 0xa000);
		read_bank(space, 0xb000, 0xbfff, "bank4", m + 0xb000);
		read_bank(space, 0xc000, 0xe7ff, "bank6", m + 0xc000);
		write_none(space, 0x9000, 0xe7ff, false);
		io_window(space, true, true);
		read_bank(space, 0xf000, 0xffff, "bank8", m + 0xf000);
		memory_set_bankptr(space->machine, "bank9", m + 0xfff1);
		// The write ranges stop at FFEF and resume at FFF1 here and below, so the register's own
		// write handler at FFF0, installed by pet_machine_reset, survives a bank change. Covering
		// FFF0 would lock the program out of the register.
		write_none(space, 0xf000, 0xffef, false);
		write_none(space, 0xfff1, 0xffff, false);
		return;
	}
	const bool protect = (data & 0x02) != 0;
	const uint32_t low = (data & 0x04) ? 0x14000 : 0x10000;
	const uint32_t high = (data & 0x08) ? 0x1c000 : 0x18000;

	if (data & 0x40)
		io_window(space, true, true);
	else
	{
		read_bank(space, 0xe800, 0xefff, "bank7", m + high + 0x2800);
		if (protect)
			write_none(space, 0xe800, 0xefff, true);
		else
			write_bank(space, 0xe800, 0xefff, "bank7");
	}
	read_bank(space, 0xc000, 0xe7ff, "bank6", m + high);
	read_bank(space, 0xf000, 0xffff, "bank8", m + high + 0x3000);
	// bank9 begins at FFF1, so its pointer carries that offset within the block: FFF1 - C000 =
	// 3FF1.
	memory_set_bankptr(space->machine, "bank9", m + high + 0x3ff1);
	if (protect)
	{
		write_none(space, 0xc000, 0xe7ff, true);
		write_none(space, 0xf000, 0xffef, true);
		write_none(space, 0xfff1, 0xffff, true);
	}
	else
	{
		write_bank(space, 0xc000, 0xe7ff, "bank6");
		write_bank(space, 0xf000, 0xffef, "bank8");
		write_bank(space, 0xfff1, 0xffff, "bank9");
	}

	// A visible screen keeps its writes even when bit 0 protects the rest of the low block; that
	// bit is consulted for 8000-8FFF only when expansion RAM is there.
	if (data & 0x20)
		screen_window(space, m);
	else
	{
		read_bank(space, 0x8000, 0x8fff, "bank1", m + low);
		pet80_bank1_base = m + low;
		if (data & 0x01)
			write_none(space, 0x8000, 0x8fff, true);
		else
			write_bank(space, 0x8000, 0x8fff, "bank1");
	}
	read_bank(space, 0x9000, 0x9fff, "bank2", m + low + 0x1000);
	read_bank(space, 0xa000, 0xafff, "bank3", m + low + 0x2000);
	read_bank(space, 0xb000, 0xbfff, "bank4", m + low + 0x3000);
	if (data & 0x01)
		write_none(space, 0x9000, 0xbfff, true);
	else
	{
		write_bank(space, 0x9000, 0x9fff, "bank2");
		write_bank(space, 0xa000, 0xafff, "bank3");
		write_bank(space, 0xb000, 0xbfff, "bank4");
	}
}

uint8_t cbm8096_io_r(address_space *space, uint32_t offset)
{
	running_machine *machine = space->machine;
	// Offsets count from E800 and are matched exactly, without mirrors: E812 is offset 0x12 and so
	// register 2 of PIA 0. Addresses that match no chip read 0xFF.
	if (offset >= 0x10 && offset <= 0x13)
		return pia6821_r(device(machine, "pia_0"), offset & 3);
	if (offset >= 0x20 && offset <= 0x23)
		return pia6821_r(device(machine, "pia_1"), offset & 3);
	if (offset >= 0x40 && offset <= 0x4f)
		return via_r(device(machine, "via6522_0"), offset & 0x0f);
	if (offset == 0x81)
		return mc6845_register_r(device(machine, "crtc"), 0);
	return 0xff;
}

void cbm8096_io_w(address_space *space, uint32_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	if (offset >= 0x10 && offset <= 0x13)
		pia6821_w(device(machine, "pia_0"), offset & 3, data);
	else if (offset >= 0x20 && offset <= 0x23)
		pia6821_w(device(machine, "pia_1"), offset & 3, data);
	else if (offset >= 0x40 && offset <= 0x4f)
		via_w(device(machine, "via6522_0"), offset & 0x0f, data);
	else if (offset == 0x80)
		mc6845_address_w(device(machine, "crtc"), 0, data);
	else if (offset == 0x81)
		mc6845_register_w(device(machine, "crtc"), 0, data);
}

void pet80_bank1_w(address_space *, uint32_t offset, uint8_t data) { pet80_bank1_base[offset] = data; }

uint8_t superpet_r(address_space *, uint32_t) { return 0xff; }

void superpet_w(address_space *space, uint32_t offset, uint8_t data)
{
	// Offsets 4 and 5 are the same register. The low four bits pick one of sixteen 4 KB banks, so
	// 0x13 selects bank 3, at superpet_memory + 0x3000.
	if (offset != 4 && offset != 5)
		return;
	superpet_bank = data & 0x0f;
	memory_configure_bank(space->machine, "bank1", 0, 16, superpet_memory, 0x1000);
	memory_set_bank(space->machine, "bank1", superpet_bank);
}

/* ----- machine ----- */

void pet_frame_interrupt(running_device *cpu)
{
	running_machine *machine = cpu->machine;
	// The switch is polled here as well as at reset, so changing it takes effect while the machine
	// is running; the font bit moves together with the CPU choice.
	if (get_state(machine)->superpet)
	{
		if (input_port_read(machine, "CFG") & 0x04)
			pet_font |= 2;
		else
			pet_font &= ~2;
		superpet_select_cpu(machine);
	}
	set_led_status(machine, 1, shift_lock(machine) ? 1 : 0);
}

void pet_machine_reset(running_machine *machine)
{
	pet_state *s = get_state(machine);
	// the ROM view comes back before the CPU takes its reset vector
	if (s->cbm8096)
	{
		address_space *space = program(machine);
		// The bank register exists only when this configuration bit is set. Otherwise writes to
		// FFF0 are dropped and the machine stays in the ROM view selected next.
		if (input_port_read(machine, "CFG") & 0x08)
			memory_install_handler8(space, 0xfff0, 0xfff0, 0, 0, nullptr, nullptr, cbm8096_w, "cbm8096_w", 0);
		else
			write_none(space, 0xfff0, 0xfff0, true);
		cbm8096_w(space, 0, 0);
	}
	// the CPU's reset comes before the SuperPET's selection, which it would undo
	device_call_reset(machine->firstcpu);
	if (s->superpet)
	{
		pet_font = (input_port_read(machine, "CFG") & 0x04) ? 2 : 0;
		superpet_select_cpu(machine);
	}
	running_device *pia0 = device(machine, "pia_0");
	ieee488_ren_w(bus(machine), pia0, 0);
	// Low and then high makes a pulse on IFC, which returns the interfaces on the bus to idle. REN
	// is left low.
	ieee488_ifc_w(bus(machine), pia0, 0);
	ieee488_ifc_w(bus(machine), pia0, 1);
}

void pet1_init(running_machine *machine)
{
	ram_init(machine);
	get_state(machine)->basic1 = 1;
	pet_vh_init(machine);
}

void pet_init(running_machine *machine)
{
	ram_init(machine);
	pet_vh_init(machine);
}

void pet80_init(running_machine *machine)
{
	// This model runs from the CPU's memory region instead of the RAM device. The region must
	// reach 0x20000, since the highest block cbm8096_w selects starts at 0x1C000 and is 16 KB
	// long.
	pet_memory = memory_region_base(machine, "maincpu");
	common_init(machine);
	pet_state *s = get_state(machine);
	s->cbm8096 = 1;
	s->videoram = pet_memory + 0x8000;
	s->videoram_size = 0x800;
	pet80_vh_init(machine);
}

void superpet_init(running_machine *machine)
{
	ram_init(machine);
	// the 6809 sees the same RAM
	memory_install_bank(device_get_space(device(machine, "m6809"), ADDRESS_SPACE_PROGRAM), 0x0000, 0x7fff, 0, 0,
	                    "bank10", "bank10");
	memory_set_bankptr(machine, "bank10", pet_memory);
	pet_state *s = get_state(machine);
	s->superpet = 1;
	// The sixteen banks of 0x1000 bytes need 64 KB behind superpet_ram.
	superpet_memory = s->superpet_ram;
	superpet_bank = 0;
	memory_configure_bank(machine, "bank1", 0, 16, superpet_memory, 0x1000);
	memory_set_bank(machine, "bank1", 0);
	superpet_vh_init(machine);
}

/* ----- media ----- */

namespace {

// Logs the reason, attaches it to the image and returns the loader's failure value, so a caller
// can refuse and leave in one statement.
int cart_refuse(running_device *image, const char *why)
{
	logerror("pet_cart_load: %s: %s\n", image_filename(image), why);
	image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, why);
	return 1;
}

void copy_cart(running_machine *machine)
{
	if (cart_data != nullptr)
		std::memcpy(memory_region_base(machine, "maincpu") + cart_address, cart_data, cart_length);
}

// The end of the program into the three pointer pairs: low bytes, then high bytes.
void set_basic_end(running_machine *machine, uint16_t end, const offs_t (&pairs)[3])
{
	address_space *space = program(machine);
	for (offs_t a : pairs)
		memory_write_byte_8le(space, a, uint8_t(end & 0xff));
	for (offs_t a : pairs)
		memory_write_byte_8le(space, a + 1, uint8_t(end >> 8));
}

void pet1_set_basic_end(running_machine *machine, uint16_t end)
{
	static const offs_t pairs[3] = { 0x80, 0x7e, 0x7c };
	set_basic_end(machine, end, pairs);
}

void pet_set_basic_end(running_machine *machine, uint16_t end)
{
	static const offs_t pairs[3] = { 0x2e, 0x2c, 0x2a };
	set_basic_end(machine, end, pairs);
}

} // anonymous namespace

int pet_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	const char *type = image_filetype(image);
	if (type != nullptr && strcasecmp(type, "crt") == 0)
		return cart_refuse(image, "a CRT file is not read on this system: name the image for its load address");
	// The file type is the load address: "a0" means A000, and other types, or none, mean B000.
	// That leaves room for 0x6000 or 0x5000 bytes.
	const uint32_t address = (type != nullptr && strcasecmp(type, "a0") == 0) ? 0xa000 : 0xb000;
	const uint64_t length = image_file_length(image);
	logerror("Loading cart %s at %.4x size:%.4x\n", image_filename(image), unsigned(address), unsigned(length));
	if (length == 0)
		return cart_refuse(image, "the cartridge is empty");
	// the cartridge sockets end with the 64 KB address space
	if (address + length > 0x10000)
		return cart_refuse(image, "the cartridge is larger than the room behind its load address");
	uint8_t *data = static_cast<uint8_t *>(image_malloc(image, size_t(length)));
	if (data == nullptr)
	{
		image_set_error(image, IMAGE_ERROR_OUTOFMEMORY, nullptr);
		return 1;
	}
	if (image_file_read(image, data, uint32_t(length)) != length)
		return cart_refuse(image, "the cartridge file is cut short");
	// The record changes only after a full read, so a refused image leaves both it and the memory
	// region untouched.
	cart_data = data;
	cart_length = uint32_t(length);
	cart_address = address;
	copy_cart(machine);
	return 0;
}

int pet1_quickload(running_device *image, const char *file_type, int file_size)
{
	return cbm_quickload(image, file_type, file_size, 0, pet1_set_basic_end);
}

int pet_quickload(running_device *image, const char *file_type, int file_size)
{
	return cbm_quickload(image, file_type, file_size, 0, pet_set_basic_end);
}
