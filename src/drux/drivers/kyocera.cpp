// kyocera.cpp - the Kyocera KC-85 family of 8085 portables (the KC-85,
// M-10, TRS-80 Model 100, Tandy 102 and PC-8201A) and the Tandy 200.
//
// The family: a 240 x 64 LCD of ten HD44102 column drivers, an 8155 that
// scans the keyboard, selects the LCD chips and drives the buzzer, a
// uPD1990A clock, a printer port, a cassette on the 8085's SID and SOD pins
// and banked ROM and RAM. The Tandy 200 has one HD61830 for its 240 x 128
// LCD, an RP5C01A clock, an 8251, a second ROM bank, up to three 24 KB RAM
// banks and a 300 Hz tick on RST 7.5.
//
// Its files:
//   tests  tests/drux/drivers/test_kyocera.cpp (ROMs tests/support/kc85rom.h)
//   bench  bench/z80homes_kc.h
#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/i8155.h"
#include "drux/machine/msm8251.h"
#include "drux/video/hd44102.h"
#include "drux/video/hd61830.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "lib/util/palette.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/rp5c01a.h"
#include "emu/machine/upd1990a.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>

namespace {

// What the two drivers share: the keyboard, the buzzer and the cassette.
struct kyocera_common
{
	// The last bank choice on the PC-8201A and the Tandy 200, masked to 0-15: bits 0-1 pick what
	// is at 0000-7FFF, bits 2-3 the RAM block above it.
	uint8_t  bank;
	// Nine active-low row selects. Bits 0-7 come from 8155 port A and bit 8 from port B bit 0, so
	// each writer must keep the other's bits.
	uint16_t keylatch;
	// 8155 port B bit 2. At 1 the bell bit sets the speaker level directly; at 0 the 8155 timer
	// output may drive it.
	int32_t  buzzer;
	// 8155 port B bit 5. It is the speaker level while buzzer is 1, and the gate for the timer
	// output while buzzer is 0.
	int32_t  bell;

	// Device pointers are looked up again at each machine start by find_common and are not
	// registered as saved state.
	running_device *centronics;
	running_device *speaker;
	running_device *cassette;
};

// Driver state of the machines built on KC85_DEVICES. The shared part must stay the first data
// member, because get_common reads the start of this object as a kyocera_common.
struct kc85_state
{
	// Supplies the alloc function that the machine configuration names in MCONFIG_DRIVER_DATA.
	DRIVER_STATE_ALLOC(kc85_state)

	kyocera_common common;
	// Bits 5-7 of the last write to the PC-8201A's control port, held as 0-7 and read back through
	// the bank port.
	int32_t        iosel;

	// In tag order, m1 to m10. Port A bits 0-7 select entries 0-7 and port B bits 0-1 select
	// entries 8 and 9, so the order is part of the wiring.
	running_device *hd44102[10];
	// The clock. Its command, clock and data input lines share port A with the LCD selects and key
	// rows; its strobe is on the control port.
	running_device *upd1990a;
};

// Driver state of the Tandy 200, bound by the same rule as kc85_state: nothing may be placed ahead
// of the shared part.
struct tandy200_state
{
	DRIVER_STATE_ALLOC(tandy200_state)

	kyocera_common common;
	// The level, 0 or 1, that the next timer tick will put on RST 7.5.
	int32_t        tp;

	running_device *hd61830;
};

// Both states open with the shared part.
kyocera_common *get_common(running_machine *machine)
{
	// The cast is unchecked. It holds for either state only while common sits at offset zero; a
	// field put before it would shift the latch and the device pointers for all the shared
	// routines.
	return static_cast<kyocera_common *>(machine->driver_data);
}

// These two casts are unchecked as well, so a handler must use the one that matches the driver
// data its machine configuration allocates.
kc85_state *get_kc85(running_machine *machine) { return static_cast<kc85_state *>(machine->driver_data); }
tandy200_state *get_t200(running_machine *machine) { return static_cast<tandy200_state *>(machine->driver_data); }

address_space *program_of(running_machine *machine)
{
	// The tag m19 names the CPU here; the ROM region that holds its code carries the same tag. The
	// lookup is by name on each call.
	return device_get_space(machine_find_device(machine, "m19"), ADDRESS_SPACE_PROGRAM);
}

running_device *ram_device(running_machine *machine) { return machine_find_device(machine, RAM_DEFAULT_TAG); }

/* ----- shared wiring ----- */

const char *const key_rows[9] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4", "KEY5", "KEY6", "KEY7", "KEY8" };

// Reads the keys of the rows whose latch bits are 0. Rows selected together are ANDed, so a key
// held in one of them pulls its bit low. With latch 1FE only KEY0 is read, and Z held there (mask
// 01) gives FE.
uint8_t kc85_keyboard_scan(running_machine *machine)
{
	const uint16_t latch = get_common(machine)->keylatch;
	// Keys read 1 when up, so with no row selected the result stays FF, the same as no key held.
	uint8_t data = 0xff;
	for (int n = 0; n < 9; n++)
		if (!(latch & (1 << n)))
			data &= uint8_t(input_port_read(machine, key_rows[n]));
	return data;
}

// The offset is not used: the row choice comes from the latch, which must be written through the
// 8155 before this read.
uint8_t keyboard_r(address_space *space, offs_t) { return kc85_keyboard_scan(space->machine); }

// Replaces rows 0-7 and keeps bit 8, which belongs to port B. A latch of 1FF with data FE becomes
// 1FE, selecting row 0 alone.
void set_port_a_latch(kyocera_common *s, uint8_t data) { s->keylatch = uint16_t((s->keylatch & 0x100) | data); }

// keylatch bit 8 and the buzzer from 8155 port B.
void port_b_sound(kyocera_common *s, uint8_t data)
{
	// Port A's eight rows are kept and only row 8 changes. Bit 0 set means row 8 is not selected,
	// as the latch is active low.
	s->keylatch = uint16_t((s->keylatch & 0xff) | ((data & 0x01) << 8));
	// The two sound bits are stored first because kc85_8155_timer_out_w tests them on later timer
	// changes. Data 24 gives buzzer 1 and bell 1, a steady high level; data 20 gives buzzer 0 and
	// bell 1, which hands the speaker to the timer.
	s->buzzer = (data >> 2) & 1;
	s->bell = (data >> 5) & 1;
	// With buzzer at 0 nothing is written here, so the speaker keeps its level until the timer
	// output next changes it.
	if (s->buzzer)
		speaker_level_w(s->speaker, s->bell);
}

void kc85_8155_timer_out_w(running_device *device, int state)
{
	// The tone path. The timer's square wave passes only with buzzer 0 and bell 1. With buzzer 1
	// port B owns the level, and with both at 0 the speaker holds its last level.
	kyocera_common *s = get_common(device->machine);
	if (!s->buzzer && s->bell)
		speaker_level_w(s->speaker, state);
}

int kc85_sid_r(running_device *device)
{
	// Turns the tape's analogue sample into one bit by its sign. A sample of exactly zero, as from
	// silence, reads as 0.
	return cassette_input(get_common(device->machine)->cassette) > 0.0;
}

void kc85_sod_w(running_device *device, int state)
{
	// The output swings between the two extremes and does not use zero, so the sign test in
	// kc85_sid_r can recover the bit from a recording.
	cassette_output(get_common(device->machine)->cassette, state ? +1.0 : -1.0);
}

void set_motor(kyocera_common *s, int on)
{
	// The mask confines the change to the motor bits, so the cassette's other state, such as
	// stopped or playing, is left as the user set it.
	cassette_change_state(s->cassette, on ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
}

uint8_t printer_lines(kyocera_common *s)
{
	// Busy appears twice, inverted in bit 1 and straight in bit 2. Bit 0 is left clear for the
	// caller to fill: the clock's data on the KC-85 family, a constant 1 on the Tandy 200.
	return uint8_t((centronics_not_busy_r(s->centronics) << 1) | (centronics_busy_r(s->centronics) << 2));
}

uint8_t uart_status_r(address_space *, offs_t) { return 0xf0; }
void uart_ctrl_w(address_space *, offs_t, uint8_t) {}
void modem_w(address_space *, offs_t, uint8_t) {}

// Registers the plain values that both drivers keep. Each machine start calls it once and adds its
// own extra field, if it has one.
void kyocera_register(running_machine *machine, kyocera_common *s)
{
	// The sizes are written by hand and must match the field types in kyocera_common: changing
	// keylatch to 32 bits, for example, means changing its 2 to 4.
	const struct { const char *name; void *field; uint32_t size; } items[] = {
		{ "state->bank", &s->bank, 1 },
		{ "state->keylatch", &s->keylatch, 2 },
		{ "state->buzzer", &s->buzzer, 4 },
		{ "state->bell", &s->bell, 4 },
	};
	// Each field is entered as a single element of its size, under a name that must stay distinct
	// within the globals module.
	for (const auto &i : items)
		state_register_entry(machine, "globals", nullptr, 0, i.name, i.field, i.size, 1, __FILE__, __LINE__);
}

// Must run before the first port write, since the strobe, speaker and motor routines use these
// pointers without a test. The machine start routines call it at or near their beginning.
void find_common(running_machine *machine, kyocera_common *s)
{
	s->centronics = machine_find_device(machine, "centronics");
	s->speaker = machine_find_device(machine, "speaker");
	s->cassette = machine_find_device(machine, "cassette");
}

// A range that reads a bank and drops writes.
void install_read_bank(address_space *program, offs_t start, offs_t end, const char *tag)
{
	// The bank is given for reads alone, so the write side takes a second call. That matters on
	// the PC-8201A, where the same range may still hold writable RAM from an earlier bank choice.
	memory_install_bank(program, start, end, 0, 0, tag, nullptr);
	memory_unmap_range(program, start, end, 0, 0, 0, 1, 0);
}

void install_ram_bank(address_space *program, offs_t start, offs_t end, const char *tag)
{
	// The same tag serves reads and writes, so one memory_set_bank call moves both together.
	memory_install_bank(program, start, end, 0, 0, tag, tag);
}

void kc85_palette_init(running_machine *machine, const uint8_t *)
{
	// The screen macro gives every machine here a palette of two entries: 0 is the lighter grey
	// and 1 the darker.
	palette_set_entry_color(machine->palette, 0, 0xff8a9294u);
	palette_set_entry_color(machine->palette, 1, 0xff5c5358u);
}

/* ----- the KC-85 family ----- */

void kc85_ctrl_w(address_space *space, offs_t, uint8_t data)
{
	// Bit 0 selects the main or option ROM, bit 1 strobes the printer, bit 2 strobes the clock and
	// bit 3 runs the cassette motor. Data 09 shows the option ROM with the motor on and both
	// strobes low.
	kc85_state *s = get_kc85(space->machine);
	// Masking to one bit keeps the entry within the two that kc85_start_banks configures.
	memory_set_bank(space->machine, "bank1", data & 0x01);
	centronics_strobe_w(s->common.centronics, (data >> 1) & 1);
	upd1990a_stb_w(s->upd1990a, (data >> 2) & 1);
	set_motor(&s->common, (data >> 3) & 1);
}

void pc8201_ctrl_w(address_space *space, offs_t, uint8_t data)
{
	// The motor is on bit 3 as on the KC-85, but the clock strobe is bit 4 and the printer strobe
	// bit 5. Banking is not done here; it has its own port.
	kc85_state *s = get_kc85(space->machine);
	set_motor(&s->common, (data >> 3) & 1);
	upd1990a_stb_w(s->upd1990a, (data >> 4) & 1);
	centronics_strobe_w(s->common.centronics, (data >> 5) & 1);
	// Bit 5 is both the printer strobe and the lowest bit of this value. Data 28 turns the motor
	// on, raises the strobe and stores 1.
	s->iosel = data >> 5;
}

void pc8201_bankswitch(running_machine *machine, uint8_t v)
{
	// Rebuilds both halves of the address space from a value of 0-15. Choices the fitted RAM can't
	// back are unmapped rather than pointed at a bank entry that was not configured.
	kc85_state *s = get_kc85(machine);
	address_space *program = program_of(machine);
	const uint32_t size = druxram_get_size(ram_device(machine));
	// Stored whether or not the choice can be mapped, so the bank port reads back what was
	// written.
	s->common.bank = v;

	// RAM at 0000 only where the RAM reaches the block chosen
	const int rom = v & 3;
	// Values 0 and 1 are the main and option ROM. Value 2 needs 2 x 8000 = 10000 bytes (64 KB), as
	// its block runs from RAM + 8000 to RAM + FFFF; value 3 needs 96 KB in the same way.
	if (rom < 2)
		install_read_bank(program, 0x0000, 0x7fff, "bank1");
	else if (size >= uint32_t(rom) * 0x8000)
		install_ram_bank(program, 0x0000, 0x7fff, "bank1");
	else
		memory_unmap_range(program, 0x0000, 0x7fff, 0, 0, 1, 1, 0);
	// The same test as above, because entries 2 and 3 of bank1 exist only when the RAM holds those
	// blocks.
	if (rom < 2 || size >= uint32_t(rom) * 0x8000)
		memory_set_bank(machine, "bank1", rom);

	// Bits 2-3 choose the block for 8000-FFFF. With v = 0E on 96 KB, 0000 shows RAM + 8000 and
	// 8000 shows RAM + 10000; on 64 KB the upper half is unmapped instead.
	const int ram = (v >> 2) & 3;
	bool mapped = true;
	switch (ram)
	{
		// Block 0 is the base RAM. A 16 KB machine has it at C000-FFFF with 8000-BFFF unmapped;
		// with 32 KB or more it fills the whole half.
		case 0:
			if (size <= 16 * 1024)
			{
				memory_unmap_range(program, 0x8000, 0xbfff, 0, 0, 1, 1, 0);
				install_ram_bank(program, 0xc000, 0xffff, "bank2");
			}
			else
				install_ram_bank(program, 0x8000, 0xffff, "bank2");
			break;
		// Block 1 has no RAM behind it, and bank2 has no entry 1, so this choice unmaps the half
		// on any RAM size.
		case 1: mapped = false; break;
		// Among the sizes on offer this means 64 or 96 KB, the ones that contain RAM + 8000 to RAM
		// + FFFF.
		case 2: mapped = size > 32 * 1024; break;
		// Of the sizes on offer only 96 KB passes, which is what the block at RAM + 10000 takes.
		case 3: mapped = size > 64 * 1024; break;
	}
	// Block 0 has been installed in the switch, where its start address depends on the RAM size;
	// the other blocks cover the full 32 KB or nothing.
	if (ram != 0)
	{
		if (mapped)
			install_ram_bank(program, 0x8000, 0xffff, "bank2");
		else
			memory_unmap_range(program, 0x8000, 0xffff, 0, 0, 1, 1, 0);
	}
	// Skipped for an unmapped choice, whose entry may not exist in bank2. The old entry stays set
	// but can't be reached until a later write maps the range again.
	if (mapped)
		memory_set_bank(machine, "bank2", ram);
}

uint8_t pc8201_bank_r(address_space *space, offs_t)
{
	const kc85_state *s = get_kc85(space->machine);
	// The bank fills bits 0-3 and the I/O select bits 5-7, while bit 4 reads 0. A select of 5 with
	// bank 0A reads AA.
	return uint8_t((s->iosel << 5) | s->common.bank);
}

// The mask discards the upper four bits, which keeps the stored bank clear of the I/O select bits
// when the port is read back.
void pc8201_bank_w(address_space *space, offs_t, uint8_t data) { pc8201_bankswitch(space->machine, data & 0x0f); }

uint8_t lcd_r(address_space *space, offs_t offset)
{
	// All ten chips are asked and their answers ORed, so a chip that returns 0 leaves the others'
	// bits untouched.
	kc85_state *s = get_kc85(space->machine);
	uint8_t data = 0;
	for (running_device *chip : s->hd44102)
		data |= hd44102_r(chip, offset);
	return data;
}

void lcd_w(address_space *space, offs_t offset, uint8_t data)
{
	// The byte goes to all ten chips. Their select lines must have been set beforehand through
	// 8155 ports A and B, as no selection is made here.
	kc85_state *s = get_kc85(space->machine);
	for (running_device *chip : s->hd44102)
		hd44102_w(chip, offset, data);
}

void kc85_8155_port_a_w(running_device *device, offs_t, uint8_t data)
{
	// One byte does three jobs: key rows 0-7, the selects of LCD chips m1-m8 and five clock lines.
	// Data 01 selects m1, raises C0 and, since rows are active low, selects key rows 1-7.
	kc85_state *s = get_kc85(device->machine);
	set_port_a_latch(&s->common, data);
	for (int i = 0; i < 8; i++)
		hd44102_cs2_w(s->hd44102[i], (data >> i) & 1);
	// Bits 0-2 are the clock's command, bit 3 its shift clock and bit 4 its data input. The strobe
	// arrives separately through the control port, so software sets the command here first.
	upd1990a_c0_w(s->upd1990a, data & 1);
	upd1990a_c1_w(s->upd1990a, (data >> 1) & 1);
	upd1990a_c2_w(s->upd1990a, (data >> 2) & 1);
	upd1990a_clk_w(s->upd1990a, (data >> 3) & 1);
	upd1990a_data_in_w(s->upd1990a, (data >> 4) & 1);
}

void kc85_8155_port_b_w(running_device *device, offs_t, uint8_t data)
{
	// Bits 0 and 1 select the last two LCD chips, m9 and m10. Bit 0 is also the select of key row
	// 8, which port_b_sound stores along with the sound bits.
	kc85_state *s = get_kc85(device->machine);
	hd44102_cs2_w(s->hd44102[8], data & 1);
	hd44102_cs2_w(s->hd44102[9], (data >> 1) & 1);
	port_b_sound(&s->common, data);
}

uint8_t kc85_8155_port_c_r(running_device *device, offs_t)
{
	kc85_state *s = get_kc85(device->machine);
	// Bit 0 is the clock's serial output and bits 1-2 are the printer's lines, so the fields don't
	// overlap in the OR.
	return uint8_t(upd1990a_data_out_r(s->upd1990a) | printer_lines(&s->common));
}

// The PC-8201A's port routines behave as the KC-85's.
void pc8201_8155_port_b_w(running_device *device, offs_t offset, uint8_t data)
{
	kc85_8155_port_b_w(device, offset, data);
}

uint8_t pc8201_8155_port_c_r(running_device *device, offs_t offset) { return kc85_8155_port_c_r(device, offset); }

void kc85_find_devices(running_machine *machine)
{
	// Shared by the KC-85 and PC-8201A starts. The LCD chips are not found here but in
	// kc85_video_start.
	kc85_state *s = get_kc85(machine);
	find_common(machine, &s->common);
	s->upd1990a = machine_find_device(machine, "m18");
	// Chip select and output enable are held high from here on; no port routine changes them, so
	// the clock answers whenever its other lines move.
	upd1990a_cs_w(s->upd1990a, 1);
	upd1990a_oe_w(s->upd1990a, 1);
}

// The RAM below FFFF, the rest of 8000-FFFF unmapped.
void map_ram_to_top(running_machine *machine)
{
	address_space *program = program_of(machine);
	const uint32_t size = druxram_get_size(ram_device(machine));
	// RAM ends at FFFF and grows downwards: 8 KB starts at E000, 24 KB at A000 and 32 KB at 8000.
	// The size must not exceed 32 KB, or the start would fall into the ROM half.
	const offs_t start = offs_t(0x10000 - size);
	// With 32 KB the start is 8000 and there is no gap to unmap.
	if (start > 0x8000)
		memory_unmap_range(program, 0x8000, start - 1, 0, 0, 1, 1, 0);
	// The address map spreads bank2 over 8000-FFFF. Installing it again from the computed start
	// puts the first byte of RAM there, at E000 on an 8 KB machine.
	install_ram_bank(program, start, 0xffff, "bank2");
	memory_configure_bank(machine, "bank2", 0, 1, druxram_get_ptr(ram_device(machine)), 0);
	memory_set_bank(machine, "bank2", 0);
}

void kc85_start_banks(running_machine *machine)
{
	kc85_state *s = get_kc85(machine);
	// Devices come first, then the ranges, then the bank entries, and only then the selection,
	// which needs a configured entry.
	kc85_find_devices(machine);
	install_read_bank(program_of(machine), 0x0000, 0x7fff, "bank1");
	memory_configure_bank(machine, "bank1", 0, 1, memory_region_base(machine, "m19"), 0);
	// The option region is filled with FF before an optional cartridge is loaded, so this entry is
	// valid with no cartridge and reads FF.
	memory_configure_bank(machine, "bank1", 1, 1, memory_region_base(machine, "option"), 0);
	memory_set_bank(machine, "bank1", 0);
	map_ram_to_top(machine);
	kyocera_register(machine, &s->common);
}

void kc85_machine_start(running_machine *machine) { kc85_start_banks(machine); }

// The Model 100 and Tandy 102 need nothing beyond the KC-85 start, as map_ram_to_top works from
// whatever RAM size is configured.
void trsm100_machine_start(running_machine *machine) { kc85_start_banks(machine); }

void pc8201_machine_start(running_machine *machine)
{
	kc85_state *s = get_kc85(machine);
	kc85_find_devices(machine);
	uint8_t *ram = druxram_get_ptr(ram_device(machine));
	memory_configure_bank(machine, "bank1", 0, 1, memory_region_base(machine, "m19"), 0);
	memory_configure_bank(machine, "bank1", 1, 1, memory_region_base(machine, "option"), 0);
	// Entry 0 is the base RAM. Entry 1 is left unconfigured, which is why pc8201_bankswitch must
	// not select it.
	memory_configure_bank(machine, "bank2", 0, 1, ram, 0);
	// the 32 KB blocks at RAM + 0x8000 and + 0x10000, where the RAM has them
	const int blocks = int(druxram_get_size(ram_device(machine)) / 0x8000) - 1;
	// The first 32 KB is the base RAM, hence the minus one: 16 KB gives -1, 32 KB gives 0, 64 KB
	// gives 1 and 96 KB gives 2. Zero or less means there are no extra blocks to configure.
	if (blocks > 0)
	{
		// Numbering starts at 2 in both banks, so the two-bit fields of the bank port serve as
		// entry numbers without conversion. The same block may appear in both halves at once.
		memory_configure_bank(machine, "bank1", 2, blocks, ram + 0x8000, 0x8000);
		memory_configure_bank(machine, "bank2", 2, blocks, ram + 0x8000, 0x8000);
	}
	memory_set_bank(machine, "bank1", 0);
	// Must follow the bank setup because it selects entries. It also replaces the address map's
	// full-size ranges, so the ROM drops writes and a 16 KB machine gets its RAM at C000.
	pc8201_bankswitch(machine, 0);
	kyocera_register(machine, &s->common);
	state_register_entry(machine, "globals", nullptr, 0, "state->iosel", &s->iosel, 4, 1, __FILE__, __LINE__);
	// the port's three bits, read back shifted into bits 5-7
	state_require_range(machine, s->iosel, 0, 7, "the pc8201's I/O select");
}

void kc85_video_start(running_machine *machine)
{
	// The order matches the select bits and the screen layout: m1-m5 form the upper 32 lines and
	// m6-m10 the lower, 50 columns apart. The last chip of each row starts at column 200, so only
	// 40 of its 50 columns fall on the 240-column screen.
	static const char *const tags[10] = { "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", "m10" };
	kc85_state *s = get_kc85(machine);
	for (int i = 0; i < 10; i++)
		s->hd44102[i] = machine_find_device(machine, tags[i]);
}

uint32_t kc85_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// The chips draw in turn into the same bitmap, each at the position given in the machine
	// configuration, and together they cover the screen.
	for (running_device *chip : get_kc85(screen->machine)->hd44102)
		hd44102_update(chip, bitmap, cliprect);
	return 0;
}

/* ----- the Tandy 200 ----- */

void tandy200_bank_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	tandy200_state *s = get_t200(machine);
	address_space *program = program_of(machine);
	// The low four bits are kept even when they choose something that is unmapped, so
	// tandy200_bank_r returns the choice as written.
	s->common.bank = data & 0x0f;

	// 0 is the main ROM, 1 the second ROM bank and 2 the option ROM. There is no fourth ROM, so 3
	// leaves 0000-7FFF unmapped. The ROM at 8000-9FFF is fixed and not affected.
	const int rom = data & 3;
	if (rom == 3)
		memory_unmap_range(program, 0x0000, 0x7fff, 0, 0, 1, 1, 0);
	else
	{
		// Installed on each write because an earlier choice of 3 may have unmapped the range;
		// setting the bank entry alone would not bring it back.
		install_read_bank(program, 0x0000, 0x7fff, "bank1");
		memory_set_bank(machine, "bank1", rom);
	}

	const int ram = (data >> 2) & 3;
	// Each block is 3 x 2000 = 6000 bytes, and the RAM must reach the end of the chosen one: block
	// 0 needs 24 KB, 1 needs 48 KB and 2 needs 72 KB. Block 3 would need 96 KB, more than the
	// largest size on offer, so it is unmapped.
	if (druxram_get_size(ram_device(machine)) >= uint32_t((3 * ram + 3) << 13))
	{
		install_ram_bank(program, 0xa000, 0xffff, "bank2");
		// Selected only after the size test, which admits just the entries that
		// tandy200_machine_start configures. Data 05 on 48 KB shows the second ROM bank and RAM +
		// 6000.
		memory_set_bank(machine, "bank2", ram);
	}
	else
		memory_unmap_range(program, 0xa000, 0xffff, 0, 0, 1, 1, 0);
}

uint8_t tandy200_bank_r(address_space *space, offs_t) { return get_t200(space->machine)->common.bank; }

// The keyboard is read at the port that takes the printer strobe and motor bits when written; the
// two directions share no state.
uint8_t tandy200_stbk_r(address_space *space, offs_t) { return kc85_keyboard_scan(space->machine); }

void tandy200_stbk_w(address_space *space, offs_t, uint8_t data)
{
	// Bit 0 is the printer strobe and bit 1 the cassette motor, so data 02 runs the tape with the
	// strobe low.
	tandy200_state *s = get_t200(space->machine);
	centronics_strobe_w(s->common.centronics, data & 1);
	set_motor(&s->common, (data >> 1) & 1);
}

void tandy200_8155_port_a_w(running_device *device, offs_t, uint8_t data)
{
	// The same byte is the printer's data and the select of key rows 0-7, so printing also changes
	// the key latch. The strobe follows separately through tandy200_stbk_w.
	tandy200_state *s = get_t200(device->machine);
	centronics_data_w(s->common.centronics, 0, data);
	set_port_a_latch(&s->common, data);
}

void tandy200_8155_port_b_w(running_device *device, offs_t, uint8_t data)
{
	// There are no LCD chip selects on this port here, unlike the KC-85: only the row 8, buzzer
	// and bell bits are used.
	port_b_sound(&get_t200(device->machine)->common, data);
}

uint8_t tandy200_8155_port_c_r(running_device *device, offs_t)
{
	// Bit 0, which carries the clock's serial data on the KC-85, is a constant 1 here; this
	// machine's clock has its own registers at ports 90-9F.
	return uint8_t(0x01 | printer_lines(&get_t200(device->machine)->common));
}

void tandy200_8155_timer_out_w(running_device *device, int state) { kc85_8155_timer_out_w(device, state); }

void tandy200_tp_tick(running_device *timer, void *, int32_t)
{
	tandy200_state *s = get_t200(timer->machine);
	// Sends the present level and then flips it, so two ticks make one full pulse. RST 7.5
	// responds to a rising edge, so the line has to go low between requests.
	cpu_queue_input_line(machine_find_device(timer->machine, "m19"), I8085_RST75_LINE, s->tp);
	s->tp = !s->tp;
}

void tandy200_machine_start(running_machine *machine)
{
	// No ranges are installed here, because the address map already places both banks; this
	// routine fills in their entries and selects the first of each.
	tandy200_state *s = get_t200(machine);
	find_common(machine, &s->common);
	uint8_t *rom = memory_region_base(machine, "m19");
	memory_configure_bank(machine, "bank1", 0, 1, rom, 0);
	// The CPU region holds bank 0 at 0, the fixed ROM at 8000-9FFF and this second bank at 10000,
	// hence the offset.
	memory_configure_bank(machine, "bank1", 1, 1, rom + 0x10000, 0);
	memory_configure_bank(machine, "bank1", 2, 1, memory_region_base(machine, "option"), 0);
	memory_set_bank(machine, "bank1", 0);
	// One entry for each 24 KB of RAM: 24 KB gives 1, 48 KB gives 2 and 72 KB gives 3. The size
	// test in tandy200_bank_w must stay in step with this count.
	memory_configure_bank(machine, "bank2", 0, int(druxram_get_size(ram_device(machine)) / 0x6000),
	                      druxram_get_ptr(ram_device(machine)), 0x6000);
	memory_set_bank(machine, "bank2", 0);
	kyocera_register(machine, &s->common);
	// Saved so that the pulse goes on from the same half of its cycle after a state is loaded.
	state_register_entry(machine, "globals", nullptr, 0, "state->tp", &s->tp, 4, 1, __FILE__, __LINE__);
	// the RST 7.5 line's state: clear or asserted
	state_require_bool(machine, s->tp, "the tandy200's timer pulse line");
}

void tandy200_video_start(running_machine *machine)
{
	// Found at video start, apart from the other devices, and needed before the first screen
	// update.
	get_t200(machine)->hd61830 = machine_find_device(machine, "hd61830");
}

uint32_t tandy200_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	// One controller draws the whole 240 x 128 screen, so there is no loop over chips as in the
	// KC-85 update.
	hd61830_update(get_t200(screen->machine)->hd61830, bitmap, cliprect);
	return 0;
}

/* ----- interfaces ----- */

const i8085_interface kc85_i8085_interface = { DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(kc85_sid_r),
	                                           DEVCB_LINE(kc85_sod_w) };

// Ports A and B are wired as outputs and port C as an input, with the last entry carrying the
// timer output to the speaker. Entries are matched by position, so their order matters.
const i8155_interface kc85_8155_intf = { DEVCB_NULL,
	                                     DEVCB_NULL,
	                                     DEVCB_HANDLER(kc85_8155_port_c_r),
	                                     DEVCB_HANDLER(kc85_8155_port_a_w),
	                                     DEVCB_HANDLER(kc85_8155_port_b_w),
	                                     DEVCB_NULL,
	                                     DEVCB_LINE(kc85_8155_timer_out_w) };

// Takes port A and the timer output straight from the KC-85, with its own entry points for ports B
// and C.
const i8155_interface pc8201_8155_intf = { DEVCB_NULL,
	                                       DEVCB_NULL,
	                                       DEVCB_HANDLER(pc8201_8155_port_c_r),
	                                       DEVCB_HANDLER(kc85_8155_port_a_w),
	                                       DEVCB_HANDLER(pc8201_8155_port_b_w),
	                                       DEVCB_NULL,
	                                       DEVCB_LINE(kc85_8155_timer_out_w) };

// Same directions as the KC-85, but these port routines reach tandy200_state; the KC-85 ones would
// read it as the wrong type.
const i8155_interface tandy200_8155_intf = { DEVCB_NULL,
	                                         DEVCB_NULL,
	                                         DEVCB_HANDLER(tandy200_8155_port_c_r),
	                                         DEVCB_HANDLER(tandy200_8155_port_a_w),
	                                         DEVCB_HANDLER(tandy200_8155_port_b_w),
	                                         DEVCB_NULL,
	                                         DEVCB_LINE(tandy200_8155_timer_out_w) };

// The clock's data output has no callback because port C polls it. The second entry is a CPU line:
// the clock's pulse raises RST 7.5, which on the Tandy 200 is done by a timer.
const upd1990a_interface kc85_upd1990a_intf = { DEVCB_NULL, DEVCB_CPU_INPUT_LINE("m19", I8085_RST75_LINE) };

// The clock chip drives nothing here; the periodic interrupt comes from tandy200_tp_tick.
const rp5c01a_interface tandy200_rp5c01a_intf = { DEVCB_NULL };

// No callbacks are given, so the CPU reaches the 8251 through ports C0-CF: even addresses for
// data, odd for status and control.
const msm8251_interface tandy200_msm8251_intf = { nullptr, nullptr, nullptr };

// The tape starts stopped with its motor off, so it can't move until a control port write turns
// the motor on.
const cassette_config kc85_cassette_config = {
	cassette_default_formats, nullptr, cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_DISABLED)
};

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(kc85_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_READ_BANK("bank1")
	AM_RANGE(0x8000, 0xffff) AM_READWRITE_BANK("bank2")
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc8201_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x8000, 0xffff) AM_READWRITE_BANK("bank2")
ADDRESS_MAP_END

static ADDRESS_MAP_START(tandy200_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_READ_BANK("bank1")
	AM_RANGE(0x8000, 0x9fff) AM_ROM AM_REGION("m19", 0x8000)
	AM_RANGE(0xa000, 0xffff) AM_READWRITE_BANK("bank2")
ADDRESS_MAP_END

#define KC85_COMMON_IO \
	AM_RANGE(0xb0, 0xb7) AM_MIRROR(0x08) AM_DEVREADWRITE("m25", i8155_r, i8155_w) \
	AM_RANGE(0xf0, 0xf1) AM_MIRROR(0x0e) AM_READWRITE(lcd_r, lcd_w)

static ADDRESS_MAP_START(kc85_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	KC85_COMMON_IO
	AM_RANGE(0xd0, 0xd0) AM_MIRROR(0x0f) AM_READWRITE(uart_status_r, uart_ctrl_w)
	AM_RANGE(0xe0, 0xe0) AM_MIRROR(0x0f) AM_READWRITE(keyboard_r, kc85_ctrl_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(trsm100_io, ADDRESS_SPACE_IO, 8)
	AM_INCLUDE(kc85_io)
	AM_RANGE(0xa0, 0xa0) AM_MIRROR(0x0f) AM_WRITE(modem_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(pc8201_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x90, 0x90) AM_MIRROR(0x0f) AM_WRITE(pc8201_ctrl_w)
	AM_RANGE(0xa0, 0xa0) AM_MIRROR(0x0f) AM_READWRITE(pc8201_bank_r, pc8201_bank_w)
	KC85_COMMON_IO
	AM_RANGE(0xd0, 0xd0) AM_MIRROR(0x0f) AM_READWRITE(uart_status_r, uart_ctrl_w)
	AM_RANGE(0xe0, 0xe0) AM_MIRROR(0x0f) AM_READ(keyboard_r)
ADDRESS_MAP_END

static ADDRESS_MAP_START(tandy200_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x90, 0x9f) AM_DEVREADWRITE("m301", rp5c01a_r, rp5c01a_w)
	AM_RANGE(0xb0, 0xb7) AM_MIRROR(0x08) AM_DEVREADWRITE("m25", i8155_r, i8155_w)
	AM_RANGE(0xc0, 0xc0) AM_MIRROR(0x0e) AM_DEVREADWRITE("m20", msm8251_data_r, msm8251_data_w)
	AM_RANGE(0xc1, 0xc1) AM_MIRROR(0x0e) AM_DEVREADWRITE("m20", msm8251_status_r, msm8251_control_w)
	AM_RANGE(0xd0, 0xd0) AM_MIRROR(0x0f) AM_READWRITE(tandy200_bank_r, tandy200_bank_w)
	AM_RANGE(0xe0, 0xe0) AM_MIRROR(0x0f) AM_READWRITE(tandy200_stbk_r, tandy200_stbk_w)
	AM_RANGE(0xf0, 0xf1) AM_MIRROR(0x0e) AM_DEVREADWRITE("hd61830", hd61830_r, hd61830_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define CHR(mask, name, item, c1, c2) KEY(mask, name, item) PORT_CHAR(c1) PORT_CHAR(c2)
#define CH1(mask, name, item, c1) KEY(mask, name, item) PORT_CHAR(c1)
#define LTR(mask, up, low) CHR(mask, #up, up, low, #up[0])
#define NOKEY(mask) PORT_BIT(mask, mask, UNUSED)

#define FUNCTION_KEYS(n1, n2, n3, n4, n5, n6, n7, n8) \
	KEY(0x01, n1, F1) KEY(0x02, n2, F2) KEY(0x04, n3, F3) KEY(0x08, n4, F4) \
	KEY(0x10, n5, F5) KEY(0x20, n6, F6) KEY(0x40, n7, F7) KEY(0x80, n8, F8)

// The KC-85 rows 0-2, which the PC-8201A shares.
#define KC85_LETTER_ROWS \
	PORT_START("KEY0") \
	LTR(0x01, Z, 'z') LTR(0x02, X, 'x') LTR(0x04, C, 'c') LTR(0x08, V, 'v') \
	LTR(0x10, B, 'b') LTR(0x20, N, 'n') LTR(0x40, M, 'm') LTR(0x80, L, 'l') \
	PORT_START("KEY1") \
	LTR(0x01, A, 'a') LTR(0x02, S, 's') LTR(0x04, D, 'd') LTR(0x08, F, 'f') \
	LTR(0x10, G, 'g') LTR(0x20, H, 'h') LTR(0x40, J, 'j') LTR(0x80, K, 'k') \
	PORT_START("KEY2") \
	LTR(0x01, Q, 'q') LTR(0x02, W, 'w') LTR(0x04, E, 'e') LTR(0x08, R, 'r') \
	LTR(0x10, T, 't') LTR(0x20, Y, 'y') LTR(0x40, U, 'u') LTR(0x80, I, 'i')

// clang-format off
INPUT_PORTS_START(kc85)
	KC85_LETTER_ROWS
	PORT_START("KEY3")
	LTR(0x01, O, 'o') LTR(0x02, P, 'p') CHR(0x04, "[ ]", OPENBRACE, '[', ']') CHR(0x08, "; :", COLON, ';', ':')
	CHR(0x10, "' \"", QUOTE, '\'', '"') CHR(0x20, ", <", COMMA, ',', '<') CHR(0x40, ". >", STOP, '.', '>')
	CHR(0x80, "/ ?", SLASH, '/', '?')
	PORT_START("KEY4")
	CHR(0x01, "1 !", 1, '1', '!') CHR(0x02, "2 @", 2, '2', '@') CHR(0x04, "3 #", 3, '3', '#')
	CHR(0x08, "4 $", 4, '4', '$') CHR(0x10, "5 %", 5, '5', '%') CHR(0x20, "6 ^", 6, '6', '^')
	CHR(0x40, "7 &", 7, '7', '&') CHR(0x80, "8 *", 8, '8', '*')
	PORT_START("KEY5")
	CHR(0x01, "9 (", 9, '9', '(') CHR(0x02, "0 )", 0, '0', ')') CHR(0x04, "- _", MINUS, '-', '_')
	CHR(0x08, "= +", EQUALS, '=', '+') KEY(0x10, "\xe2\x86\x90", LEFT) KEY(0x20, "\xe2\x86\x92", RIGHT)
	KEY(0x40, "\xe2\x86\x91", UP) KEY(0x80, "\xe2\x86\x93", DOWN)
	PORT_START("KEY6")
	CH1(0x01, "SPACE", SPACE, ' ') CH1(0x02, "DEL BKSP", BACKSPACE, 8) CH1(0x04, "TAB", TAB, 9)
	CH1(0x08, "ESC", ESC, 27) KEY(0x10, "PASTE", F9) KEY(0x20, "LABEL", F10) KEY(0x40, "PRINT", F11)
	CH1(0x80, "ENTER", ENTER, 13)
	PORT_START("KEY7")
	FUNCTION_KEYS("F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8")
	PORT_START("KEY8")
	KEY(0x01, "SHIFT", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1) KEY(0x02, "CTRL", LCONTROL)
	KEY(0x04, "GRAPH", LALT) KEY(0x08, "CODE", RALT) KEY(0x10, "NUM", RCONTROL)
	KEY(0x20, "CAPS LOCK", CAPSLOCK) PORT_TOGGLE NOKEY(0x40) KEY(0x80, "PAUSE BREAK", F12)
INPUT_PORTS_END

INPUT_PORTS_START(pc8201a)
	KC85_LETTER_ROWS
	PORT_START("KEY3")
	LTR(0x01, O, 'o') LTR(0x02, P, 'p') CHR(0x04, "@ ^", OPENBRACE, '@', '^') CHR(0x08, "\\ |", CLOSEBRACE, '\\', '|')
	CHR(0x10, ", <", COMMA, ',', '<') CHR(0x20, ". >", STOP, '.', '>') CHR(0x40, "/ ?", SLASH, '/', '?')
	CHR(0x80, "] }", RCONTROL, ']', '}')
	PORT_START("KEY4")
	CHR(0x01, "1 !", 1, '1', '!') CHR(0x02, "2 \"", 2, '2', '"') CHR(0x04, "3 #", 3, '3', '#')
	CHR(0x08, "4 $", 4, '4', '$') CHR(0x10, "5 %", 5, '5', '%') CHR(0x20, "6 &", 6, '6', '&')
	CHR(0x40, "7 '", 7, '7', '\'') CHR(0x80, "8 (", 8, '8', '(')
	PORT_START("KEY5")
	CHR(0x01, "9 )", 9, '9', ')') CHR(0x02, "0 _", 0, '0', '_') CHR(0x04, "; +", COLON, ';', '+')
	CHR(0x08, ": *", QUOTE, ':', '*') CHR(0x10, "- =", MINUS, '-', '=') CHR(0x20, "[ {", RALT, '[', '{')
	CH1(0x40, "SPACE", SPACE, ' ') KEY(0x80, "PAST INS", INSERT)
	PORT_START("KEY6")
	CH1(0x01, "DEL BKSP", BACKSPACE, 8) KEY(0x02, "\xe2\x86\x91", UP) KEY(0x04, "\xe2\x86\x93", DOWN)
	KEY(0x08, "\xe2\x86\x90", LEFT) KEY(0x10, "\xe2\x86\x92", RIGHT) CH1(0x20, "TAB", TAB, 9)
	CH1(0x40, "ESC", ESC, 27) CH1(0x80, "ENTER", ENTER, 13)
	PORT_START("KEY7")
	KEY(0x01, "f.1", F1) KEY(0x02, "f.2", F2) KEY(0x04, "f.3", F3) KEY(0x08, "f.4", F4) KEY(0x10, "f.5", F5)
	NOKEY(0x20) NOKEY(0x40) KEY(0x80, "STOP", F8)
	PORT_START("KEY8")
	KEY(0x01, "SHIFT", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1) KEY(0x02, "CTRL", LCONTROL)
	KEY(0x04, "GRAPH", LALT) KEY(0x08, "CODE", RALT) KEY(0x10, "NUM", RCONTROL)
	KEY(0x20, "CAPS LOCK", CAPSLOCK) PORT_TOGGLE NOKEY(0x40) KEY(0x80, "PAUSE BREAK", F12)
INPUT_PORTS_END

INPUT_PORTS_START(m10)
	PORT_START("KEY0")
	LTR(0x01, Q, 'q') LTR(0x02, W, 'w') CHR(0x04, "[ {", TILDE, '[', '{') CHR(0x08, "1 !", 1, '1', '!')
	CHR(0x10, "2 \"", 2, '2', '"') CHR(0x20, "3 #", 3, '3', '#') CHR(0x40, "4 $", 4, '4', '$')
	CHR(0x80, "5 %", 5, '5', '%')
	PORT_START("KEY1")
	LTR(0x01, Y, 'y') CHR(0x02, "6 &", 6, '6', '&') CHR(0x04, "7 '", 7, '7', '\'') CHR(0x08, "8 (", 8, '8', '(')
	CHR(0x10, "9 )", 9, '9', ')') CHR(0x20, "0 _", 0, '0', '_') CHR(0x40, "- =", MINUS, '-', '=')
	CHR(0x80, "^ ~", EQUALS, '^', '~')
	PORT_START("KEY2")
	CHR(0x01, "] }", CLOSEBRACE, ']', '}') CHR(0x02, "@ `", OPENBRACE, '@', '`') CHR(0x04, "; +", COLON, ';', '+')
	CHR(0x08, ": *", QUOTE, ':', '*') CHR(0x10, "/ ?", SLASH, '/', '?') CHR(0x20, ". >", STOP, '.', '>')
	CHR(0x40, ", <", COMMA, ',', '<') LTR(0x80, M, 'm')
	PORT_START("KEY3")
	LTR(0x01, A, 'a') CHR(0x02, "\\ |", BACKSLASH2, '\\', '|') LTR(0x04, Z, 'z') LTR(0x08, X, 'x')
	LTR(0x10, C, 'c') LTR(0x20, V, 'v') LTR(0x40, B, 'b') LTR(0x80, N, 'n')
	PORT_START("KEY4")
	LTR(0x01, S, 's') LTR(0x02, D, 'd') LTR(0x04, F, 'f') LTR(0x08, G, 'g')
	LTR(0x10, H, 'h') LTR(0x20, J, 'j') LTR(0x40, K, 'k') LTR(0x80, L, 'l')
	PORT_START("KEY5")
	LTR(0x01, E, 'e') LTR(0x02, R, 'r') LTR(0x04, T, 't') LTR(0x08, U, 'u')
	LTR(0x10, I, 'i') LTR(0x20, O, 'o') LTR(0x40, P, 'p') CH1(0x80, "SPACE", SPACE, ' ')
	PORT_START("KEY6")
	KEY(0x01, "\xe2\x86\x90", LEFT) KEY(0x02, "\xe2\x86\x92", RIGHT) KEY(0x04, "\xe2\x86\x91", UP)
	KEY(0x08, "\xe2\x86\x93", DOWN) CH1(0x10, "DEL BS", BACKSPACE, 8) CH1(0x20, "TAB", TAB, 9)
	CH1(0x40, "ENTER", ENTER, 13) KEY(0x80, "PASTE", F9)
	PORT_START("KEY7")
	FUNCTION_KEYS("F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8")
	PORT_START("KEY8")
	KEY(0x01, "LABEL", F10) KEY(0x02, "PRINT", F11) KEY(0x04, "SHIFT", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)
	KEY(0x08, "CTRL", LCONTROL) KEY(0x10, "GRAPH", LALT) KEY(0x20, "NUM", RALT)
	KEY(0x40, "CAPS LOCK", CAPSLOCK) PORT_TOGGLE KEY(0x80, "PAUSE BREAK", F12)
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef CHR
#undef CH1
#undef LTR
#undef NOKEY
#undef FUNCTION_KEYS
#undef KC85_LETTER_ROWS

/* ----- machine configurations ----- */

// clang-format off
#define KYOCERA_SCREEN(rate, height) \
	MCONFIG_SCREEN_ADD("screen", LCD) \
	MCONFIG_SCREEN_REFRESH_RATE(rate) \
	MCONFIG_SCREEN_VBLANK_TIME(0) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(240, height) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 239, 0, (height) - 1) \
	MCONFIG_DEFAULT_LAYOUT(layout_lcd) \
	MCONFIG_PALETTE_LENGTH(2) \
	MCONFIG_PALETTE_INIT(kc85_palette_init)

#define KYOCERA_PERIPHERALS \
	MCONFIG_SPEAKER_STANDARD_MONO("mono") \
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25) \
	MCONFIG_CENTRONICS_ADD("centronics") \
	MCONFIG_CASSETTE_ADD("cassette", kc85_cassette_config) \
	MCONFIG_CARTSLOT_ADD("cart") \
	MCONFIG_CARTSLOT_EXTENSION_LIST("rom,bin") \
	MCONFIG_CARTSLOT_NOT_MANDATORY

#define KC85_DEVICES(map, io, start, i8155) \
	MCONFIG_DRIVER_DATA(kc85_state::alloc) \
	MCONFIG_CPU_ADD("m19", i8085_get_info, 4915200) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, io) \
	MCONFIG_DEVICE_CONFIG(kc85_i8085_interface) \
	MCONFIG_MACHINE_START(start) \
	KYOCERA_SCREEN(44, 64) \
	MCONFIG_VIDEO_START(kc85_video_start) \
	MCONFIG_VIDEO_UPDATE(kc85_video_update) \
	MCONFIG_HD44102_ADD("m1", "screen", 0, 0) \
	MCONFIG_HD44102_ADD("m2", "screen", 50, 0) \
	MCONFIG_HD44102_ADD("m3", "screen", 100, 0) \
	MCONFIG_HD44102_ADD("m4", "screen", 150, 0) \
	MCONFIG_HD44102_ADD("m5", "screen", 200, 0) \
	MCONFIG_HD44102_ADD("m6", "screen", 0, 32) \
	MCONFIG_HD44102_ADD("m7", "screen", 50, 32) \
	MCONFIG_HD44102_ADD("m8", "screen", 100, 32) \
	MCONFIG_HD44102_ADD("m9", "screen", 150, 32) \
	MCONFIG_HD44102_ADD("m10", "screen", 200, 32) \
	KYOCERA_PERIPHERALS \
	MCONFIG_I8155_ADD("m25", 2457600, i8155) \
	MCONFIG_DEVICE_ADD("m18", UPD1990A, 32768) \
	MCONFIG_DEVICE_CONFIG(kc85_upd1990a_intf) \
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG) \
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)

MCONFIG_START(kc85_machine_config)
	KC85_DEVICES(kc85_mem, kc85_io, kc85_machine_start, kc85_8155_intf)
	MCONFIG_RAM_DEFAULT_SIZE("16K")
	MCONFIG_RAM_EXTRA_OPTIONS("32K")
MCONFIG_END

MCONFIG_START(trsm100_machine_config)
	MCONFIG_INCLUDE(kc85_machine_config)
	MCONFIG_DEVICE_MODIFY("m19")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, trsm100_io)
	MCONFIG_MACHINE_START(trsm100_machine_start)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("8K")
	MCONFIG_RAM_EXTRA_OPTIONS("16K,24K,32K")
MCONFIG_END

MCONFIG_START(tandy102_machine_config)
	MCONFIG_INCLUDE(trsm100_machine_config)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("24K")
	MCONFIG_RAM_EXTRA_OPTIONS("32K")
MCONFIG_END

MCONFIG_START(pc8201_machine_config)
	KC85_DEVICES(pc8201_mem, pc8201_io, pc8201_machine_start, pc8201_8155_intf)
	MCONFIG_RAM_DEFAULT_SIZE("16K")
	MCONFIG_RAM_EXTRA_OPTIONS("32K,64K,96K")
MCONFIG_END

MCONFIG_START(tandy200_machine_config)
	MCONFIG_DRIVER_DATA(tandy200_state::alloc)
	MCONFIG_CPU_ADD("m19", i8085_get_info, 4915200)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tandy200_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, tandy200_io)
	MCONFIG_DEVICE_CONFIG(kc85_i8085_interface)
	MCONFIG_MACHINE_START(tandy200_machine_start)
	KYOCERA_SCREEN(80, 128)
	MCONFIG_VIDEO_START(tandy200_video_start)
	MCONFIG_VIDEO_UPDATE(tandy200_video_update)
	MCONFIG_HD61830_ADD("hd61830", 1228800, "screen")
	MCONFIG_TIMER_ADD_PERIODIC("tp", tandy200_tp_tick, 1000000000000000LL / 300)
	KYOCERA_PERIPHERALS
	MCONFIG_I8155_ADD("m25", 2457600, tandy200_8155_intf)
	MCONFIG_RP5C01A_ADD("m301", 32768, tandy200_rp5c01a_intf)
	MCONFIG_MSM8251_ADD("m20", tandy200_msm8251_intf)
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("24K")
	MCONFIG_RAM_EXTRA_OPTIONS("48K,72K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END
// clang-format on

/* ----- ROM sets ----- */

#define OPTION_ROM \
	ROM_REGION(0x8000, "option", ROMREGION_ERASEFF) \
	ROM_CART_LOAD("cart", 0, 0x8000, ROM_NOMIRROR | ROM_OPTIONAL)

ROM_START(kc85)
	ROM_REGION(0x8000, "m19", 0)
	ROM_LOAD("kc85rom.bin", 0x0000, 0x8000, CRC(8a9ddd6b))
	OPTION_ROM
ROM_END

ROM_START(m10)
	ROM_REGION(0x8010, "m19", 0)
	ROM_LOAD("m10rom.m12", 0x0000, 0x8000, CRC(f0e8447a))
	OPTION_ROM
ROM_END

ROM_START(trsm100)
	ROM_REGION(0x8000, "m19", 0)
	ROM_LOAD("m100rom.m12", 0x0000, 0x8000, CRC(730a3611))
	OPTION_ROM
ROM_END

ROM_START(tandy102)
	ROM_REGION(0x8000, "m19", 0)
	ROM_LOAD("m102rom.m12", 0x0000, 0x8000, CRC(08e9f89c))
	OPTION_ROM
ROM_END

ROM_START(pc8201a)
	ROM_REGION(0x10000, "m19", 0)
	ROM_LOAD("pc8201rom.rom0", 0x0000, 0x8000, CRC(30555035))
	OPTION_ROM
ROM_END

ROM_START(tandy200)
	ROM_REGION(0x18000, "m19", 0)
	ROM_LOAD("rom #1-1.m15", 0x00000, 0x8000, NO_DUMP)
	ROM_LOAD("rom #1-2.m13", 0x08000, 0x2000, NO_DUMP)
	ROM_LOAD("rom #2.m14", 0x10000, 0x8000, NO_DUMP)
	ROM_LOAD("t200rom.bin", 0x00000, 0xa000, CRC(e3358b38) BAD_DUMP)
	ROM_CONTINUE(0x10000, 0x8000)
	OPTION_ROM
ROM_END

/* ----- system drivers ----- */

#define KYOCERA_DRIVER(name, parent, year, maker, description, config, ports) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/kyocera.cpp", parent, #name, description, year, maker, \
		                                config, INPUT_PORTS_NAME(ports), nullptr, ROM_NAME(name), nullptr, 0 };

KYOCERA_DRIVER(kc85, "0", "1983", "Kyosei", "Kyotronic 85 (Japan)", kc85_machine_config, kc85)
KYOCERA_DRIVER(m10, "kc85", "1983", "Olivetti", "M-10", kc85_machine_config, m10)
KYOCERA_DRIVER(trsm100, "0", "1983", "Tandy Radio Shack", "TRS-80 Model 100", trsm100_machine_config, kc85)
KYOCERA_DRIVER(tandy102, "trsm100", "1986", "Tandy Radio Shack", "Tandy 102", tandy102_machine_config, kc85)
KYOCERA_DRIVER(pc8201a, "0", "1983", "Nippon Electronic Company", "PC-8201A", pc8201_machine_config, pc8201a)
KYOCERA_DRIVER(tandy200, "0", "1984", "Tandy Radio Shack", "Tandy 200", tandy200_machine_config, kc85)
