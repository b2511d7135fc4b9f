// abc80x.cpp - the ABC 800 family: ABC 800 M and C, ABC 802 and ABC 806.
// A 3 MHz Z80 with a CTC, an SIO and a DART in its interrupt chain, the
// keyboard as serial bytes on the DART's channel B, the ABC bus, and per
// system the memory switching: the ABC 800's HR memory under the ROM, the
// ABC 802's RAM in place of the ROM, the ABC 806's 4 KB page map into its
// video memory. The displays are video/abc800.cpp, abc802.cpp, abc806.cpp.
#include "drux/drivers/abc80x.h"

#include "drux/drivers/abc80.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/devices/printer.h"
#include "drux/machine/abcbus.h"
#include "drux/machine/conkort.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/e0516.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80dart.h"
#include "emu/machine/z80sio.h"
#include "emu/memdirect.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/discrete.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/mc6845.h"

#include <cstdio>

namespace {

// Feeds the CPU, the CTC, the SIO and the DART alike. The trigger clock below runs at half this
// rate, one edge period of about 667 ns for every two CPU cycles.
const int ABC800_CLOCK = 3000000;
// The CTC's trigger clock, 1.5 MHz on TRG0-2: 666,666,666 femtoseconds.
const attoseconds_t CTC_TRIGGER_PERIOD = attoseconds_t(666666666) * 1000;

// Found by tag on each call, so the helpers below need nothing but the machine and also work
// before machine start has filled in the driver state.
running_device *cpu_of(running_machine *machine) { return machine_find_device(machine, "z80"); }
address_space *program_of(running_machine *machine) { return device_get_space(cpu_of(machine), ADDRESS_SPACE_PROGRAM); }

// The next opcode fetch refreshes the direct range (after a map change that
// a direct-update rule's range may hide).
void empty_direct(address_space *space)
{
	// A range that starts at 1 and ends at 0 contains no address, so the next fetch falls outside
	// it and has to go through the direct-update handler. Without this, code would keep running
	// from the memory of the old map for as long as it stayed within the old range.
	space->direct.bytestart = 1;
	space->direct.byteend = 0;
	space->direct.generation++;
}

// Opcodes from `base` over start..end.
offs_t direct_from(direct_access_data *direct, uint8_t *base, offs_t start, offs_t end)
{
	// Both pointers are the same because the opcodes are not encrypted. The full address is the
	// index into base, so base must stand for CPU address 0, not for start: with the ROM region as
	// base, a fetch at 0x7812 reads byte 0x7812 of the region.
	direct->raw = direct->decrypted = base;
	direct->bytemask = 0xffff;
	direct->bytestart = start;
	direct->byteend = end;
	direct->entry = LOOKUP_UNMAP;
	// All ones tells the memory system that the range is already filled in; a handler that returns
	// the address instead leaves the lookup to the normal map.
	return ~offs_t(0);
}

// The rule of the ABC 800 and 806: opcodes fetched in 0x7800-0x7FFF come
// from the ROM under the character RAM; entering or leaving that window
// flips `fetch_charram` and runs the system's remapping.
template <typename State, void (*remap)(running_machine *, State *)>
offs_t fetch_window_update(address_space *space, offs_t address, direct_access_data *direct)
{
	// Runs only when a fetch leaves the current direct range. That is why the window is given as
	// exactly 0x7800-0x7FFF: the first fetch beyond either end comes back here and the change is
	// noticed.
	running_machine *machine = space->machine;
	State *s = abc80x_get_state<State>(machine);
	const uint32_t inside = address >= 0x7800 && address <= 0x7fff;
	// The remapping runs only when the window is entered or left, not at each call; for the ABC
	// 806 it rebuilds the whole page map.
	if (s->fetch_charram != inside)
	{
		// Must be stored before the call, since both remapping functions read the flag to decide
		// what to show.
		s->fetch_charram = inside;
		remap(machine, s);
	}
	// Filled in after the remapping, because the ABC 806's version ends by emptying the direct
	// range and would undo it.
	if (inside)
		return direct_from(direct, memory_region_base(machine, "z80"), 0x7800, 0x7fff);
	// Outside the window the ordinary map decides where the opcode comes from.
	return address;
}

/* ----- the keyboard: the ABC 80's matrix, sent through the DART ----- */

// The code last sent, for the whole program: not saved, not reset.
uint8_t last_key_code;

// Every 2.5 ms: the last pressed key in scan order, sent once; all
// released sends 0 and raises DCD B.
template <typename State>
void abc800_keyboard_tick(running_device *timer, void *, int32_t)
{
	// Unlike the ABC 80's scan, this one does not stop at the first key: a later key in scan order
	// overwrites an earlier one. With A (ROW3) and Z (ROW4) both down, Z is the code that counts.
	// Combinations whose table entry is 0 look the same as no key.
	running_machine *machine = timer->machine;
	State *s = abc80x_get_state<State>(machine);
	const uint32_t row7 = input_port_read_by_tag(machine, "ROW7");
	// The same choice of table as on the ABC 80: either shift or the upper-case toggle adds 1,
	// control adds 2.
	const int modifier = ((row7 & 0x07) ? 1 : 0) + ((row7 & 0x08) ? 2 : 0);
	static const char *const rows[7] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6" };
	uint8_t code = 0;
	for (int row = 0; row < 7; row++)
	{
		const uint32_t keys = input_port_read_by_tag(machine, rows[row]);
		for (int bit = 0; bit < 8; bit++)
			if (keys & (1u << bit))
				code = abc80_keycodes[modifier][row][bit];
	}
	// A held key is sent once and does not repeat. Since the code is compared, not the key,
	// pressing shift while A is down turns 0x61 into 0x41 and sends that as a new key.
	if (code != 0 && code != last_key_code)
	{
		// DCD B goes low before the byte is delivered, so the program finds the line already at
		// its "key down" level when it handles the character.
		z80dart_dcdb_w(s->dev.z80dart, 0);
		// The byte is handed over whole instead of bit by bit; the argument 1 is channel B.
		z80dart_receive_data(s->dev.z80dart, 1, code);
		last_key_code = code;
	}
	else if (code == 0 && last_key_code != 0)
	{
		// The reverse of a press, again with the line before the byte. Clearing last_key_code
		// afterwards makes sure that the release is sent only once and that the same key can be
		// sent again.
		z80dart_dcdb_w(s->dev.z80dart, 1);
		z80dart_receive_data(s->dev.z80dart, 1, 0);
		last_key_code = 0;
	}
}

/* ----- what the family shares ----- */

template <typename State>
void find_devices(running_machine *machine, State *s)
{
	// Each system's machine start calls this first, because the keyboard tick and the reset
	// functions use these pointers directly.
	s->dev.z80ctc = machine_find_device(machine, "z80ctc");
	s->dev.z80dart = machine_find_device(machine, "z80dart");
	s->dev.z80sio = machine_find_device(machine, "z80sio");
	s->dev.abc77 = machine_find_device(machine, "abc77");
	s->dev.cassette = machine_find_device(machine, "cassette");
	// the 1.5 MHz trigger clock is counted from time by the CTC
	for (int channel = 0; channel < 3; channel++)
		z80ctc_set_trigger_clock(s->dev.z80ctc, channel, CTC_TRIGGER_PERIOD);
}

// The CTC's output callbacks get only a device, so they find their target through its machine.
running_device *ctc_of(running_device *device) { return machine_find_device(device->machine, "z80ctc"); }

// ZC/TO0 and ZC/TO1 reach TRG3 as "SB" bits 2 and 4 choose.
void abc800_ctc_z0_w(running_device *device, int state)
{
	// The switches are read at each edge, so a change takes effect at once. Of the settings
	// offered, only 0x2E (split speed) has bit 2 set and lets ZC/TO0 through; the default 0xAA has
	// neither bit 2 nor bit 4, and TRG3 then gets no edges from either output.
	if (input_port_read_by_tag(device->machine, "SB") & 0x04)
		z80ctc_trg3_w(ctc_of(device), state);
}

void abc800_ctc_z1_w(running_device *device, int state)
{
	// Among the settings offered only 0x50 (synchronous) has bit 4 set, so at most one of the two
	// outputs drives TRG3.
	if (input_port_read_by_tag(device->machine, "SB") & 0x10)
		z80ctc_trg3_w(ctc_of(device), state);
}

// ZC/TO2 clocks the DART's channel A.
void abc800_ctc_z2_w(running_device *device, int state)
{
	// Receiver and transmitter get the same edge, so channel A sends and receives at one rate, set
	// by CTC channel 2.
	running_device *dart = machine_find_device(device->machine, "z80dart");
	z80dart_rx_clock_a_w(dart, state);
	z80dart_tx_clock_a_w(dart, state);
}

void sio_interrupt(running_device *device, int state)
{
	// The level follows the SIO: the line stays asserted until the SIO itself reports 0, so a
	// pending request is not lost while the CPU has interrupts off.
	cpu_queue_input_line(cpu_of(device->machine), INPUT_LINE_IRQ0, state ? ASSERT_LINE : CLEAR_LINE);
}

// Channel B's DTR runs the cassette motor.
void abc800_sio_dtr_w(running_device *device, int channel, int state)
{
	// The callback serves both channels; DTR changes of channel A have no effect on the cassette.
	if (channel != 1)
		return;
	running_device *cassette = machine_find_device(device->machine, "cassette");
	// Only the motor state is masked in, so the play or record state is kept.
	cassette_change_state(cassette, state ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
}

// The order is the interrupt priority: the CTC comes before the SIO and the SIO before the DART
// when several ask at once. The null pointer ends the chain.
const z80_daisy_config abc800_daisy_chain[] = { "z80ctc", "z80sio", "z80dart", nullptr };

// The interrupt goes to the Z80, and the three ZC/TO outputs go to the handlers above, which bring
// channels 0 and 1 back to the CTC's own TRG3 and channel 2 to the DART.
const z80ctc_interface abc800_ctc_intf = {
	0, DEVCB_CPU_INPUT_LINE("z80", INPUT_LINE_IRQ0), DEVCB_LINE(abc800_ctc_z0_w), DEVCB_LINE(abc800_ctc_z1_w),
	DEVCB_LINE(abc800_ctc_z2_w)
};

// Only the interrupt and DTR outputs are used; the null entries leave the rest unconnected.
const z80sio_interface abc800_sio_intf = { sio_interrupt, abc800_sio_dtr_w, nullptr, nullptr, nullptr, nullptr };

// The ABC 800 M and C connect nothing but the interrupt. The ABC 802 and 806 have interfaces of
// their own, because there a DTR output of this chip switches the memory.
const z80dart_interface abc800_dart_intf = {
	0, 0, 0,
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_CPU_INPUT_LINE("z80", INPUT_LINE_IRQ0)
};

// The pling: one logic node at 5000.
const discrete_block abc800_discrete[] = {
	{ NODE(1), DSS_INPUT_LOGIC, 3, { NODE_00, NODE_00, NODE_00 }, { 1, 0, 0 }, nullptr, "pling" },
	{ NODE_SPECIAL, DSO_OUTPUT, 2, { NODE(1), NODE_00 }, { double(NODE(1)), 5000 }, nullptr, "output" },
	{ NODE_00, DSS_NULL, 0, {}, {}, nullptr, nullptr }
};

// The read itself makes the sound: each one flips the level of the logic node, so two reads give
// one full cycle and the program sets the pitch by how often it reads. The value returned is a
// constant 0xFF.
template <typename State>
uint8_t pling_r(address_space *space)
{
	State *s = abc80x_get_state<State>(space->machine);
	s->pling = !s->pling;
	discrete_sound_w(machine_find_device(space->machine, "discrete"), NODE(1), uint8_t(s->pling));
	return 0xff;
}

// The address map needs a plain function and the driver state has a different type on each system,
// hence one wrapper per state type around the shared template.
uint8_t abc800_pling_r(address_space *space, offs_t) { return pling_r<abc800_state>(space); }
uint8_t abc802_pling_r(address_space *space, offs_t) { return pling_r<abc802_state>(space); }

// Cards of the family's bus: the fast floppy card (on the ABC 802 present
// but not on the bus).
const abcbus_daisy_config abc800_abcbus_cards[] = { CONKORT_FAST_BUS(CONKORT_TAG), { nullptr } };
const abcbus_daisy_config abc802_abcbus_cards[] = { { nullptr } };

/* ----- ABC 800 M and C ----- */

abc800_state *abc800_of(running_machine *machine) { return abc80x_get_state<abc800_state>(machine); }

// The region is 64 KB, so an offset in it equals the CPU address. The bank setup and direct_from
// count on that.
uint8_t *rom_of(running_machine *machine) { return memory_region_base(machine, "z80"); }

// Code in 0x7800-0x7FFF runs the ROM under the screen memory and reaches
// the HR memory at 0x0000-0x3FFF; elsewhere reads there give the ROM and
// writes go to the HR memory.
void abc800_hr_read(running_machine *machine, abc800_state *s) { memory_set_bank(machine, "hr_read", int(s->fetch_charram)); }

void abc800_driver_init(running_machine *machine)
{
	// From here on the rule switches the HR memory by itself: entering 0x7800-0x7FFF selects entry
	// 1 of "hr_read" and leaving it selects entry 0.
	memory_set_direct_update_handler(program_of(machine), fetch_window_update<abc800_state, abc800_hr_read>);
}

void abc800_machine_start(running_machine *machine)
{
	abc800_state *s = abc800_of(machine);
	find_devices(machine, s);
	// reads of 0000-3FFF give the ROM or (from 7800) the HR memory; writes
	// always reach the HR memory
	s->hrmem = resource_pool_alloc_array_clear<uint8_t>(machine, 0x4000, __FILE__, __LINE__);
	// The entry numbers are the two values of fetch_charram, 0 for the ROM and 1 for the HR
	// memory, so abc800_hr_read can pass the flag straight on as the index.
	memory_configure_bank(machine, "hr_read", 0, 1, rom_of(machine), 0);
	memory_configure_bank(machine, "hr_read", 1, 1, s->hrmem, 0);
	// The write bank has a single entry that is selected once, so writes to 0x0000-0x3FFF land in
	// the HR memory even while reads there show the ROM.
	memory_configure_bank(machine, "hr_write", 0, 1, s->hrmem, 0);
	memory_set_bank(machine, "hr_write", 0);
	ABC80X_SAVE_BLOCK(machine, s, "hrmem", s->hrmem, 0x4000);
	ABC80X_SAVE(machine, s, fetch_charram);
	ABC80X_SAVE(machine, s, pling);
}

void abc800_machine_reset(running_machine *machine)
{
	abc800_state *s = abc800_of(machine);
	// The flag and the bank must be reset together. fetch_window_update remaps only when the flag
	// changes, so a bank left on the HR memory with the flag at 0 would hide the ROM from the
	// first instructions.
	s->fetch_charram = 0;
	memory_set_bank(machine, "hr_read", 0);
}

// clang-format off
ADDRESS_MAP_START(abc800m_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("hr_read") AM_WRITE_BANK("hr_write")
	AM_RANGE(0x4000, 0x77ff) AM_ROM
	AM_RANGE(0x7800, 0x7fff) AM_RAM AM_BASE_MEMBER(abc800_state, videoram)
	AM_RANGE(0x8000, 0xffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(abc800c_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("hr_read") AM_WRITE_BANK("hr_write")
	AM_RANGE(0x4000, 0x7bff) AM_ROM
	AM_RANGE(0x7c00, 0x7fff) AM_RAM AM_BASE_MEMBER(abc800_state, videoram)
	AM_RANGE(0x8000, 0xffff) AM_RAM
ADDRESS_MAP_END

// The ports every family member has: bus, DART, SIO and CTC. On the DART
// and SIO offset bit 0 selects channel B, bit 1 control.
#define ABC80X_SERIAL_PORTS(mirror_dart, mirror_other) \
	AM_RANGE(0x20, 0x23) AM_MIRROR(mirror_dart) AM_DEVREADWRITE("z80dart", z80dart_cd_ba_r, z80dart_cd_ba_w) \
	AM_RANGE(0x40, 0x43) AM_MIRROR(mirror_other) AM_DEVREADWRITE("z80sio", z80sio_cd_ba_r, z80sio_cd_ba_w) \
	AM_RANGE(0x60, 0x63) AM_MIRROR(mirror_other) AM_DEVREADWRITE("z80ctc", z80ctc_r, z80ctc_w)

#define ABC80X_CRTC_PORTS(mirror) \
	AM_RANGE(0x31, 0x31) AM_MIRROR(mirror) AM_DEVREAD("b12", mc6845_register_r) \
	AM_RANGE(0x38, 0x38) AM_MIRROR(mirror) AM_DEVWRITE("b12", mc6845_address_w) \
	AM_RANGE(0x39, 0x39) AM_MIRROR(mirror) AM_DEVWRITE("b12", mc6845_register_w)

#define ABC80X_BUS_PORTS \
	AM_RANGE(0x00, 0x00) AM_MIRROR(0x18) AM_DEVREADWRITE("abcbus", abcbus_inp_r, abcbus_utp_w) \
	AM_RANGE(0x01, 0x01) AM_MIRROR(0x18) AM_DEVREADWRITE("abcbus", abcbus_stat_r, abcbus_cs_w) \
	AM_RANGE(0x02, 0x02) AM_MIRROR(0x18) AM_DEVWRITE("abcbus", abcbus_c1_w) \
	AM_RANGE(0x03, 0x03) AM_MIRROR(0x18) AM_DEVWRITE("abcbus", abcbus_c2_w) \
	AM_RANGE(0x04, 0x04) AM_MIRROR(0x18) AM_DEVWRITE("abcbus", abcbus_c3_w)

ADDRESS_MAP_START(abc800c_io_map, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	ABC80X_BUS_PORTS
	AM_RANGE(0x05, 0x05) AM_MIRROR(0x18) AM_READ(abc800_pling_r) AM_DEVWRITE("abcbus", abcbus_c4_w)
	AM_RANGE(0x06, 0x06) AM_MIRROR(0x18) AM_WRITE(abc800_hrs_w)
	AM_RANGE(0x07, 0x07) AM_MIRROR(0x18) AM_DEVREAD("abcbus", abcbus_rst_r) AM_WRITE(abc800_hrc_w)
	ABC80X_SERIAL_PORTS(0x0c, 0x1c)
ADDRESS_MAP_END

ADDRESS_MAP_START(abc800m_io_map, ADDRESS_SPACE_IO, 8)
	ABC80X_CRTC_PORTS(0x06)
	AM_INCLUDE(abc800c_io_map)
ADDRESS_MAP_END
// clang-format on

/* ----- ABC 802 ----- */

abc802_state *abc802_of(running_machine *machine) { return abc80x_get_state<abc802_state>(machine); }

// Unlike the ROM pointer this is the start of the RAM device's memory; entry 0 of "bank1" and the
// ABC 802's opcode rule both use it.
uint8_t *ram_of(running_machine *machine) { return druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG)); }

// The mask keeps the access within the 2 KB of character RAM. It gives the same cell whether the
// offset counts from 0x7800 or from 0, because 0x7800 has no bits below 0x800.
uint8_t abc802_charram_r(address_space *space, offs_t offset) { return abc802_of(space->machine)->charram[offset & 0x7ff]; }
void abc802_charram_w(address_space *space, offs_t offset, uint8_t data) { abc802_of(space->machine)->charram[offset & 0x7ff] = data; }

// DTR B: 1 the ROM with the character RAM at 0x7800, 0 the RAM.
void abc802_lrs_w(running_device *device, int state)
{
	running_machine *machine = device->machine;
	abc802_state *s = abc802_of(machine);
	address_space *program = program_of(machine);
	// Stored first, since the mapping below and the next opcode fetch both go by this flag.
	s->lrs = state != 0;
	if (s->lrs)
	{
		// The bank stops at 0x77FF here so that the last 2 KB can go to the character RAM
		// handlers. The other branch stretches it to 0x7FFF, which also removes those handlers
		// again.
		memory_install_bank(program, 0x0000, 0x77ff, 0, 0, "bank1", "bank1");
		memory_install_handler8(program, 0x7800, 0x7fff, 0, 0, abc802_charram_r, "abc802_charram_r", abc802_charram_w,
		                        "abc802_charram_w", 0);
	}
	else
		memory_install_bank(program, 0x0000, 0x7fff, 0, 0, "bank1", "bank1");
	// The flag serves as the entry number: 1 is the ROM and 0 the RAM, as abc802_machine_start
	// sets them up.
	memory_set_bank(machine, "bank1", int(s->lrs));
	// Needed because the range set while the RAM was in covers all 64 KB, so no later fetch would
	// leave it and call abc802_direct_update by itself.
	empty_direct(program);
}

void abc802_mux80_40_w(running_device *device, int state) { abc802_of(device->machine)->mux80_40 = state != 0; }

// With the ROM in, code at 0x7800 runs the ROM under the character RAM;
// with the RAM in, every opcode comes from the RAM device's memory.
offs_t abc802_direct_update(address_space *space, offs_t address, direct_access_data *direct)
{
	running_machine *machine = space->machine;
	// One range for the whole address space, so the rule does not run again until abc802_lrs_w
	// empties the range.
	if (!abc802_of(machine)->lrs)
		return direct_from(direct, ram_of(machine), 0x0000, 0xffff);
	// Data reads in this window give the character RAM while opcodes come from the ROM behind it,
	// so the two views differ at the same address.
	if (address >= 0x7800 && address <= 0x7fff)
		return direct_from(direct, rom_of(machine), 0x7800, 0x7fff);
	return address;
}

void abc802_driver_init(running_machine *machine)
{
	// Needs only the flag in the driver state, not the banks, as it returns pointers to the ROM
	// region and the RAM device directly.
	memory_set_direct_update_handler(program_of(machine), abc802_direct_update);
}

void abc802_machine_start(running_machine *machine)
{
	abc802_state *s = abc802_of(machine);
	find_devices(machine, s);
	// Entry 0 must be the RAM and entry 1 the ROM, because abc802_lrs_w uses its flag as the
	// index.
	memory_configure_bank(machine, "bank1", 0, 1, ram_of(machine), 0);
	memory_configure_bank(machine, "bank1", 1, 1, rom_of(machine), 0);
	ABC80X_SAVE(machine, s, lrs);
	ABC80X_SAVE(machine, s, pling);
}

void abc802_machine_reset(running_machine *machine)
{
	abc802_state *s = abc802_of(machine);
	// The configuration switches are read only here, so a change shows after the next reset. Each
	// of the four bits becomes the level of one modem input that the program can read. The
	// defaults make 0x0A, which sets CTS B of the SIO and CTS B of the DART and leaves the other
	// two inputs at 0.
	const uint32_t config = input_port_read_by_tag(machine, "CONFIG");
	// Puts the ROM at address 0, where the Z80 starts after a reset.
	memory_set_bank(machine, "bank1", 1);
	z80sio_set_dcd(s->dev.z80sio, 1, config & 0x01);
	z80sio_set_cts(s->dev.z80sio, 1, (config >> 1) & 1);
	z80dart_ria_w(s->dev.z80dart, (config >> 2) & 1);
	z80dart_ctsb_w(s->dev.z80dart, (config >> 3) & 1);
}

// Differs from the ABC 800's interface in two outputs of channel B: one swaps ROM and RAM through
// abc802_lrs_w, the other sets the 80 or 40 column flag for the display.
const z80dart_interface abc802_dart_intf = {
	0, 0, 0,
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(abc802_lrs_w), DEVCB_LINE(abc802_mux80_40_w), DEVCB_NULL,
	DEVCB_CPU_INPUT_LINE("z80", INPUT_LINE_IRQ0)
};

// clang-format off
ADDRESS_MAP_START(abc802_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x7fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x8000, 0xffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(abc802_io_map, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	ABC80X_BUS_PORTS
	AM_RANGE(0x05, 0x05) AM_MIRROR(0x08) AM_READ(abc802_pling_r)
	AM_RANGE(0x05, 0x05) AM_MIRROR(0x18) AM_DEVWRITE("abcbus", abcbus_c4_w)
	AM_RANGE(0x07, 0x07) AM_MIRROR(0x18) AM_DEVREAD("abcbus", abcbus_rst_r)
	ABC80X_CRTC_PORTS(0x06)
	ABC80X_SERIAL_PORTS(0x0c, 0x1c)
ADDRESS_MAP_END
// clang-format on

/* ----- ABC 806 ----- */

abc806_state *abc806_of(running_machine *machine) { return abc80x_get_state<abc806_state>(machine); }

const char *bank_tag(int n)
{
	static const char *const tags[16] = { "bank1", "bank2",  "bank3",  "bank4",  "bank5",  "bank6",  "bank7",  "bank8",
		                                  "bank9", "bank10", "bank11", "bank12", "bank13", "bank14", "bank15", "bank16" };
	// Pages count from 1 as in the tags, so n must be 1-16; 0 or 17 would read outside the table.
	// Page n covers the 4 KB from 0x1000 * (n - 1).
	return tags[n - 1];
}

uint8_t abc806_charram_r(address_space *space, offs_t offset)
{
	abc806_state *s = abc806_of(space->machine);
	// Reading a character also copies its attribute into attr_data, where the program fetches it
	// through port 0x35. A read of another cell replaces it.
	s->attr_data = s->colorram[offset & 0x7ff];
	return s->charram[offset & 0x7ff];
}

void abc806_charram_w(address_space *space, offs_t offset, uint8_t data)
{
	abc806_state *s = abc806_of(space->machine);
	// The attribute byte does not come with the write: whatever attr_data holds is stored beside
	// the character. A program therefore sets port 0x35 first and can then write a run of
	// characters in the same colour. Reading a cell and writing it elsewhere copies both bytes.
	s->colorram[offset & 0x7ff] = s->attr_data;
	s->charram[offset & 0x7ff] = data;
}

// Page n (1-16) read and write from video memory at the offset.
void map_video_page(running_machine *machine, abc806_state *s, int n, offs_t start, offs_t end, uint32_t offset)
{
	address_space *program = program_of(machine);
	memory_install_bank(program, start, end, 0, 0, bank_tag(n), bank_tag(n));
	// Masking with the size minus one wraps the offset and requires a size that is a power of two.
	// With 128 KB, offset 0x25000 becomes 0x05000; with 512 KB it stays as it is. Entry 1 is
	// repointed on each call, while entry 0 keeps its place in the ROM region.
	memory_configure_bank(machine, bank_tag(n), 1, 1, s->videoram + (offset & (s->videoram_size - 1)), 0);
	memory_set_bank(machine, bank_tag(n), 1);
}

void install_charram(address_space *program)
{
	// Has to follow whatever maps page 8, because a bank installed over 0x7000-0x7FFF would
	// replace these handlers.
	memory_install_handler8(program, 0x7800, 0x7fff, 0, 0, abc806_charram_r, "abc806_charram_r", abc806_charram_w,
	                        "abc806_charram_w", 0);
}

void abc806_bankswitch(running_machine *machine)
{
	// Rebuilds the whole memory map from hrs, keydtr, eme, fetch_charram and the 16 map entries.
	// It keeps no record of the previous map, so it can be called after any change to them.
	abc806_state *s = abc806_of(machine);
	address_space *program = program_of(machine);
	// The upper half of hrs chooses one of 16 segments of 32 KB: 0x30 gives 0x18000, and page 2
	// then shows video memory from 0x19000.
	const uint32_t seg = uint32_t((s->hrs >> 4) & 0x0f) * 0x8000;
	for (int n = 1; n <= 16; n++)
	{
		const offs_t start = offs_t(0x1000 * (n - 1)), end = start + 0xfff;
		const uint8_t m = s->map[n - 1];
		// The upper 32 KB are main memory. A page there gives way to video memory only if keydtr
		// and eme are set and its map entry has bit 7.
		if (n >= 9)
		{
			// The low seven bits number a 4 KB page, up to 512 KB: entry 0x85 maps the page at
			// 0x05000.
			if (s->keydtr && (m & 0x80) && s->eme)
				map_video_page(machine, s, n, start, end, uint32_t(m & 0x7f) << 12);
			else
			{
				// Entry 0 of these pages lies in the upper half of the 64 KB "z80" region, above
				// the ROMs, so it is installed for writing as well as reading and serves as RAM.
				memory_install_bank(program, start, end, 0, 0, bank_tag(n), bank_tag(n));
				memory_set_bank(machine, bank_tag(n), 0);
			}
		}
		else if (!s->keydtr)
			map_video_page(machine, s, n, start, end, seg + start);
		else if ((m & 0x80) && s->eme)
			map_video_page(machine, s, n, start, end, uint32_t(m & 0x7f) << 12);
		else
		{
			// Page 8 is split: ROM up to 0x77FF, then the character RAM installed a few lines
			// below.
			const offs_t rom_end = n == 8 ? 0x77ff : end;
			// Installed for reading only. The next call unmaps just the writes and leaves the
			// reads as they are, so the ROM cannot be overwritten.
			memory_install_bank(program, start, rom_end, 0, 0, bank_tag(n), nullptr);
			memory_unmap_range(program, start, rom_end, 0, 0, 0, 1, 1);
			memory_set_bank(machine, bank_tag(n), 0);
			if (n == 8)
				install_charram(program);
		}
	}
	// Code running in the character RAM window sees the chosen 32 KB segment below 0x7800 as data,
	// whatever the map entries say. This comes after the loop because it replaces what the loop
	// set up for pages 1-8.
	if (s->fetch_charram)
	{
		for (int n = 1; n <= 7; n++)
			map_video_page(machine, s, n, offs_t(0x1000 * (n - 1)), offs_t(0x1000 * n - 1), seg + 0x1000 * uint32_t(n - 1));
		// Stops at 0x77FF so that the character RAM stays visible at 0x7800, even when the loop
		// had put a full video page there.
		map_video_page(machine, s, 8, 0x7000, 0x77ff, seg + 0x7000);
		install_charram(program);
	}
	// The page that code is running from may just have changed, so the next fetch must look it up
	// anew.
	empty_direct(program);
}

// Gives abc806_bankswitch the two-argument form that fetch_window_update takes as its template
// parameter.
void abc806_remap(running_machine *machine, abc806_state *) { abc806_bankswitch(machine); }

// The entry is chosen by the top four bits of the 16-bit port address. The Z80's IN r,(C) puts B
// there, so B = 0x90 reads entry 9, the one for 0x9000-0x9FFF.
uint8_t abc806_mai_r(address_space *space, offs_t offset) { return abc806_of(space->machine)->map[(offset >> 12) & 0x0f]; }

void abc806_mao_w(address_space *space, offs_t offset, uint8_t data)
{
	// The new entry takes effect at once, also if it covers the page the program is running from.
	abc806_of(space->machine)->map[(offset >> 12) & 0x0f] = data;
	abc806_bankswitch(space->machine);
}

// This port and the character RAM share one byte: the value is the attribute of the last character
// read, or the last one written here.
uint8_t abc806_ami_r(address_space *space, offs_t) { return abc806_of(space->machine)->attr_data; }
void abc806_amo_w(address_space *space, offs_t, uint8_t data) { abc806_of(space->machine)->attr_data = data; }
uint8_t abc806_sti_r(address_space *, offs_t) { return 0x7f; }

void abc806_sto_w(address_space *space, offs_t, uint8_t data)
{
	abc806_state *s = abc806_of(space->machine);
	// One port works as eight separate bits: the low three bits choose which, and bit 7 is its new
	// value. 0x80 sets eme and 0x00 clears it, with the others untouched; number 3 does nothing.
	const int b = (data >> 7) & 1;
	switch (data & 7)
	{
		case 0: s->eme = uint32_t(b); break;
		case 1: s->_40 = uint32_t(b); break;
		case 2: s->hru2_a8 = uint32_t(b); break;
		case 4: s->txoff = uint32_t(b); break;
		// The clock chip's select line is active low, so a 1 from the program drives it to 0.
		// Select, clock and data are then moved one write at a time: 0x85 selects the chip, 0x86
		// and 0x06 make a clock pulse.
		case 5: e0516_cs_w(s->e0516, !b); break;
		case 6: e0516_clk_w(s->e0516, b); break;
		case 7: e0516_dio_w(s->e0516, b); break;
		default: break;
	}
}

uint8_t abc806_cli_r(address_space *space, offs_t offset)
{
	abc806_state *s = abc806_of(space->machine);
	// The address has nine bits: hru2_a8 on top and the high byte of the port address below. With
	// hru2_a8 set and B = 0x12 the entry is 0x112.
	const uint8_t prom = s->hru2_prom[((s->hru2_a8 << 8) | ((offset >> 8) & 0xff)) & 0x1ff];
	// Combines two sources in one byte: the PROM's low four bits and, in bit 7, the clock chip's
	// data line. Bits 4-6 read as 0.
	return uint8_t((prom & 0x0f) | (e0516_dio_r(s->e0516) ? 0x80 : 0));
}

void abc806_sso_w(address_space *space, offs_t, uint8_t data) { abc806_of(space->machine)->sync = data & 0x3f; }

void abc806_keydtr_w(running_device *device, int state)
{
	// The flag decides between the ROM and the video segment in the lower 32 KB, so the map is
	// rebuilt right after it changes.
	abc806_of(device->machine)->keydtr = state != 0;
	abc806_bankswitch(device->machine);
}

void abc806_driver_init(running_machine *machine)
{
	// Entering or leaving 0x7800-0x7FFF rebuilds the page map, since the whole area below the
	// window depends on where the code runs.
	memory_set_direct_update_handler(program_of(machine), fetch_window_update<abc806_state, abc806_remap>);
}

void abc806_machine_start(running_machine *machine)
{
	abc806_state *s = abc806_of(machine);
	find_devices(machine, s);
	s->e0516 = machine_find_device(machine, "j13");
	const uint32_t ram_size = druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG));
	// The first 32 KB of the RAM size count as main memory and the rest is video memory: 160K
	// leaves 0x20000 and 544K leaves 0x80000, both powers of two as map_video_page needs. A size
	// of 32 KB or less falls back to 0x20000.
	s->videoram_size = ram_size > 0x8000 ? ram_size - 0x8000 : 0x20000;
	// the saved block covers the first 128 KB whatever the size
	s->videoram = resource_pool_alloc_array_clear<uint8_t>(machine, s->videoram_size < 0x20000 ? 0x20000 : s->videoram_size,
	                                                       __FILE__, __LINE__);
	uint8_t *rom = rom_of(machine);
	for (int n = 1; n <= 16; n++)
	{
		// Entry 0 of a page is its own 4 KB of the "z80" region: ROM for pages 1-8 and RAM for
		// 9-16.
		memory_configure_bank(machine, bank_tag(n), 0, 1, rom + 0x1000 * (n - 1), 0);
		// The remainder is taken of the offset alone, before it is added to the pointer. This only
		// gives entry 1 a valid start; map_video_page points it elsewhere when the page is used.
		memory_configure_bank(machine, bank_tag(n), 1, 1, s->videoram + 0x1000 * (n - 1) % s->videoram_size, 0);
		memory_set_bank(machine, bank_tag(n), 0);
	}
	ABC80X_SAVE(machine, s, keydtr);
	ABC80X_SAVE(machine, s, eme);
	ABC80X_SAVE(machine, s, fetch_charram);
	// The 16 map entries are saved as single bytes. The banks follow from them and the flags above
	// through abc806_bankswitch.
	state_register_entry(machine, "globals", nullptr, 0, "state->map", s->map, 1, 16, __FILE__, __LINE__);
}

void abc806_machine_reset(running_machine *machine)
{
	abc806_state *s = abc806_of(machine);
	// Pages start out on entry 0, so the ROM is visible at address 0.
	for (int n = 1; n <= 16; n++)
		memory_set_bank(machine, bank_tag(n), 0);
	abc806_bankswitch(machine);
	s->eme = 0;
	s->_40 = 0;
	s->hru2_a8 = 0;
	s->txoff = 0;
	// The clock chip's lines rest at 1, and with the select line high the chip is not selected.
	e0516_cs_w(s->e0516, 1);
	e0516_clk_w(s->e0516, 1);
	e0516_dio_w(s->e0516, 1);
	// These two inputs are fixed levels here, whereas the ABC 802 takes the same pair from its
	// CONFIG switches.
	z80dart_ria_w(s->dev.z80dart, 1);
	z80dart_ctsb_w(s->dev.z80dart, 0);
}

// Only DTR of channel B is connected besides the interrupt; it runs abc806_keydtr_w and with it
// the page map.
const z80dart_interface abc806_dart_intf = {
	0, 0, 0,
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(abc806_keydtr_w), DEVCB_NULL, DEVCB_NULL,
	DEVCB_CPU_INPUT_LINE("z80", INPUT_LINE_IRQ0)
};

// clang-format off
ADDRESS_MAP_START(abc806_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x1000, 0x1fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x2000, 0x2fff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0x3000, 0x3fff) AM_READWRITE_BANK("bank4")
	AM_RANGE(0x4000, 0x4fff) AM_READWRITE_BANK("bank5")
	AM_RANGE(0x5000, 0x5fff) AM_READWRITE_BANK("bank6")
	AM_RANGE(0x6000, 0x6fff) AM_READWRITE_BANK("bank7")
	AM_RANGE(0x7000, 0x7fff) AM_READWRITE_BANK("bank8")
	AM_RANGE(0x8000, 0x8fff) AM_READWRITE_BANK("bank9")
	AM_RANGE(0x9000, 0x9fff) AM_READWRITE_BANK("bank10")
	AM_RANGE(0xa000, 0xafff) AM_READWRITE_BANK("bank11")
	AM_RANGE(0xb000, 0xbfff) AM_READWRITE_BANK("bank12")
	AM_RANGE(0xc000, 0xcfff) AM_READWRITE_BANK("bank13")
	AM_RANGE(0xd000, 0xdfff) AM_READWRITE_BANK("bank14")
	AM_RANGE(0xe000, 0xefff) AM_READWRITE_BANK("bank15")
	AM_RANGE(0xf000, 0xffff) AM_READWRITE_BANK("bank16")
ADDRESS_MAP_END

// The whole 16-bit port address is decoded. Port 0x07's write takes the
// colour-table entry from the high byte, so it answers every high byte.
ADDRESS_MAP_START(abc806_io_map, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	ABC80X_BUS_PORTS
	AM_RANGE(0x05, 0x05) AM_MIRROR(0x18) AM_DEVWRITE("abcbus", abcbus_c4_w)
	AM_RANGE(0x06, 0x06) AM_MIRROR(0xff18) AM_WRITE(abc806_hrs_w)
	AM_RANGE(0x07, 0x07) AM_MIRROR(0x18) AM_DEVREAD("abcbus", abcbus_rst_r)
	AM_RANGE(0x07, 0x07) AM_MIRROR(0xff18) AM_MASK(0xff00) AM_WRITE(abc806_hrc_w)
	AM_RANGE(0x34, 0x34) AM_MIRROR(0xff00) AM_MASK(0xff00) AM_READWRITE(abc806_mai_r, abc806_mao_w)
	AM_RANGE(0x35, 0x35) AM_MIRROR(0xff00) AM_READWRITE(abc806_ami_r, abc806_amo_w)
	AM_RANGE(0x36, 0x36) AM_MIRROR(0xff00) AM_READWRITE(abc806_sti_r, abc806_sto_w)
	AM_RANGE(0x37, 0x37) AM_MIRROR(0xff00) AM_MASK(0xff00) AM_READWRITE(abc806_cli_r, abc806_sso_w)
	ABC80X_CRTC_PORTS(0xff06)
	ABC80X_SERIAL_PORTS(0xff0c, 0xff1c)
ADDRESS_MAP_END
// clang-format on

#undef ABC80X_SERIAL_PORTS
#undef ABC80X_CRTC_PORTS
#undef ABC80X_BUS_PORTS

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(abc800)
	PORT_INCLUDE(luxor_55_21046)
	PORT_INCLUDE(abc80)

	PORT_START("SB")
	PORT_DIPNAME(0xff, 0xaa, "Serial Communications") PORT_DIPLOCATION("SB:1,2,3,4,5,6,7,8")
	PORT_DIPSETTING(0xaa, "Asynchronous, Single Speed")
	PORT_DIPSETTING(0x2e, "Asynchronous, Split Speed")
	PORT_DIPSETTING(0x50, "Synchronous")
	PORT_DIPSETTING(0x8b, "ABC NET")
INPUT_PORTS_END

INPUT_PORTS_START(abc802)
	PORT_INCLUDE(abc800)
	PORT_START("CONFIG")
	PORT_CONFNAME(0x01, 0x00, "Clear Screen Time Out")
	PORT_CONFSETTING(0x00, "Off")
	PORT_CONFSETTING(0x01, "On")
	PORT_CONFNAME(0x02, 0x02, DEF_STR(Unknown))
	PORT_CONFSETTING(0x00, "Off")
	PORT_CONFSETTING(0x02, "On")
	PORT_CONFNAME(0x04, 0x00, "Characters Per Line")
	PORT_CONFSETTING(0x00, "40")
	PORT_CONFSETTING(0x04, "80")
	PORT_CONFNAME(0x08, 0x08, "Frame Frequency")
	PORT_CONFSETTING(0x00, "60 Hz")
	PORT_CONFSETTING(0x08, "50 Hz")
INPUT_PORTS_END
// clang-format on


/* ----- machine configurations ----- */

// clang-format off
#define ABC80X_SCREEN(palette_length, palette, start, update) \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_REFRESH_PERIOD(16666666666666666LL) \
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000LL) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(640, 400) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 399) \
	MCONFIG_PALETTE_LENGTH(palette_length) \
	MCONFIG_PALETTE_INIT(palette) \
	MCONFIG_VIDEO_START(start) \
	MCONFIG_VIDEO_UPDATE(update)

#define ABC80X_COMMON(program, io, dart, state, cards, start, reset) \
	MCONFIG_DRIVER_DATA(state::alloc) \
	MCONFIG_CPU_ADD("z80", z80_get_info, ABC800_CLOCK) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, program) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, io) \
	MCONFIG_DEVICE_CONFIG(abc800_daisy_chain) \
	MCONFIG_MACHINE_START(start) \
	MCONFIG_MACHINE_RESET(reset) \
	MCONFIG_DEVICE_ADD("z80ctc", Z80CTC, ABC800_CLOCK) \
	MCONFIG_DEVICE_CONFIG(abc800_ctc_intf) \
	MCONFIG_DEVICE_ADD("z80sio", Z80SIO, ABC800_CLOCK) \
	MCONFIG_DEVICE_CONFIG(abc800_sio_intf) \
	MCONFIG_DEVICE_ADD("z80dart", Z80DART, ABC800_CLOCK) \
	MCONFIG_DEVICE_CONFIG(dart) \
	MCONFIG_TIMER_ADD_PERIODIC("keyboard", abc800_keyboard_tick<state>, 2500000000000LL) \
	MCONFIG_PRINTER_ADD("printer", nullptr) \
	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config) \
	MCONFIG_ABCBUS_ADD("abcbus", cards) \
	MCONFIG_DEVICE_ADD(CONKORT_TAG, LUXOR_55_21046, 0) \
	MCONFIG_SPEAKER_STANDARD_MONO("mono")

#define ABC80X_PLING \
	MCONFIG_SOUND_ADD("discrete", SOUND_DISCRETE, 0) \
	MCONFIG_SOUND_CONFIG(abc800_discrete) \
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.80)

#define ABC80X_RAM(size, extra) \
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG) \
	MCONFIG_RAM_DEFAULT_SIZE(size) \
	extra \
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)

MCONFIG_START(abc800m_machine_config)
	ABC80X_COMMON(abc800m_map, abc800m_io_map, abc800_dart_intf, abc800_state, abc800_abcbus_cards,
	              abc800_machine_start, abc800_machine_reset)
	ABC80X_PLING
	ABC80X_RAM("16K", MCONFIG_RAM_EXTRA_OPTIONS("32K"))
	ABC80X_SCREEN(2, abc800m_palette_init, abc800m_video_start, abc800m_video_update)
	MCONFIG_DEVICE_ADD("b12", MC6845, 2000000)
	MCONFIG_DEVICE_CONFIG(abc800m_crtc_intf)
MCONFIG_END

MCONFIG_START(abc800c_machine_config)
	ABC80X_COMMON(abc800c_map, abc800c_io_map, abc800_dart_intf, abc800_state, abc800_abcbus_cards,
	              abc800_machine_start, abc800_machine_reset)
	ABC80X_PLING
	ABC80X_RAM("16K", MCONFIG_RAM_EXTRA_OPTIONS("32K"))
	ABC80X_SCREEN(8, abc800c_palette_init, abc800c_video_start, abc800c_video_update)
MCONFIG_END

MCONFIG_START(abc802_machine_config)
	ABC80X_COMMON(abc802_map, abc802_io_map, abc802_dart_intf, abc802_state, abc802_abcbus_cards,
	              abc802_machine_start, abc802_machine_reset)
	ABC80X_PLING
	ABC80X_RAM("64K", )
	ABC80X_SCREEN(2, abc802_palette_init, abc802_video_start, abc802_video_update)
	MCONFIG_DEVICE_ADD("b12", MC6845, 2000000)
	MCONFIG_DEVICE_CONFIG(abc802_crtc_intf)
MCONFIG_END

MCONFIG_START(abc806_machine_config)
	ABC80X_COMMON(abc806_map, abc806_io_map, abc806_dart_intf, abc806_state, abc800_abcbus_cards,
	              abc806_machine_start, abc806_machine_reset)
	ABC80X_RAM("160K", MCONFIG_RAM_EXTRA_OPTIONS("544K"))
	MCONFIG_DEVICE_ADD("j13", E0516, 32768)
	ABC80X_SCREEN(8, abc806_palette_init, abc806_video_start, abc806_video_update)
	MCONFIG_DEVICE_ADD("b12", MC6845, 2000000)
	MCONFIG_DEVICE_CONFIG(abc806_crtc_intf)
MCONFIG_END
// clang-format on

#undef ABC80X_SCREEN
#undef ABC80X_COMMON
#undef ABC80X_PLING
#undef ABC80X_RAM

/* ----- ROM sets ----- */

ROM_START(abc800m)
	ROM_REGION(0x10000, "z80", 0)
	ROM_LOAD("abc m-12.1m", 0x0000, 0x1000, CRC(f85b274c))
	ROM_LOAD("abc 1-12.1l", 0x1000, 0x1000, CRC(1e99fbdc))
	ROM_LOAD("abc 2-12.1k", 0x2000, 0x1000, CRC(ac196ba2))
	ROM_LOAD("abc 3-12.1j", 0x3000, 0x1000, CRC(3ea2b5ee))
	ROM_LOAD("abc 4-12.2m", 0x4000, 0x1000, CRC(695cb626))
	ROM_LOAD("abc 5-12.2l", 0x5000, 0x1000, CRC(b4b02358))
	ROM_LOAD("abc 6-13.2k", 0x6000, 0x1000, CRC(6fa71fb6))
	ROM_LOAD("abc 7-21.2j", 0x7000, 0x1000, CRC(fd137866))
	ROM_REGION(0x800, "chargen", 0)
	ROM_LOAD("vu m-se.7c", 0x0000, 0x0800, CRC(f9152163))
	ROM_REGION(0x200, "fgctl", 0)
	ROM_LOAD("fgctl.bin", 0x0000, 0x0200, CRC(7a19de8d) BAD_DUMP)
ROM_END

#define rom_abc800c rom_abc800m

ROM_START(abc802)
	ROM_REGION(0x10000, "z80", 0)
	ROM_LOAD("abc 02-11.9f", 0x0000, 0x2000, CRC(b86537b2))
	ROM_LOAD("abc 12-11.11f", 0x2000, 0x2000, CRC(3561c671))
	ROM_LOAD("abc 22-11.12f", 0x4000, 0x2000, CRC(8dcb1cc7))
	ROM_DEFAULT_BIOS("v19")
	ROM_SYSTEM_BIOS(0, "v19", "UDF-DOS v6.19")
	ROMX_LOAD("abc 32-21.14f", 0x6000, 0x2000, CRC(57050b98), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v20", "UDF-DOS v6.20")
	ROMX_LOAD("abc 32-31.14f", 0x6000, 0x2000, CRC(fc8be7a8), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "mica", "MICA DOS v6.20")
	ROMX_LOAD("mica820.14f", 0x6000, 0x2000, CRC(edf998af), ROM_BIOS(3))
	ROM_REGION(0x2000, "chargen", 0)
	ROM_LOAD("abc t2-11.3g", 0x0000, 0x2000, CRC(e21601ee))
	ROM_REGION(0x400, "plds", 0)
	ROM_LOAD("abc p2-11.2g", 0x0000, 0x0400, NO_DUMP)
ROM_END

ROM_START(abc806)
	ROM_REGION(0x10000, "z80", 0)
	ROM_LOAD("abc 06-11.1m", 0x0000, 0x1000, CRC(27083191))
	ROM_LOAD("abc 16-11.1l", 0x1000, 0x1000, CRC(eb0a08fd))
	ROM_LOAD("abc 26-11.1k", 0x2000, 0x1000, CRC(97a95c59))
	ROM_LOAD("abc 36-11.1j", 0x3000, 0x1000, CRC(b50e418e))
	ROM_LOAD("abc 46-11.2m", 0x4000, 0x1000, CRC(17a87c7d))
	ROM_LOAD("abc 56-11.2l", 0x5000, 0x1000, CRC(b4b02358))
	ROM_LOAD("abc 76-11.2j", 0x7000, 0x1000, CRC(3eb5f6a1))
	ROM_DEFAULT_BIOS("v19")
	ROM_SYSTEM_BIOS(0, "v19", "UDF-DOS v.19")
	ROMX_LOAD("abc 66-21.2k", 0x6000, 0x1000, CRC(c311b57a), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v20", "UDF-DOS v.20")
	ROMX_LOAD("abc 66-31.2k", 0x6000, 0x1000, CRC(a2e38260), ROM_BIOS(2))
	ROM_SYSTEM_BIOS(2, "mica", "MICA DOS v.20")
	ROMX_LOAD("mica2006.2k", 0x6000, 0x1000, CRC(58bc2aa8), ROM_BIOS(3))
	ROM_SYSTEM_BIOS(3, "catnet", "CAT-NET")
	ROMX_LOAD("cmd8_5.2k", 0x6000, 0x1000, CRC(25430ef7), ROM_BIOS(4))
	ROM_REGION(0x1000, "chargen", 0)
	ROM_LOAD("abc t6-11.7c", 0x0000, 0x1000, CRC(b17c51c5))
	ROM_REGION(0x200, "rad", 0)
	ROM_LOAD("64 90241-01.9b", 0x0000, 0x0200, NO_DUMP)
	ROM_REGION(0x20, "hru", 0)
	ROM_LOAD("64 90128-01.6e", 0x0000, 0x0020, NO_DUMP)
	ROM_REGION(0x200, "hru2", 0)
	ROM_LOAD("fgctl.bin", 0x0000, 0x0200, CRC(7a19de8d) BAD_DUMP)
	ROM_REGION(0x400, "v50", 0)
	ROM_LOAD("64 90242-01.7e", 0x0000, 0x0200, NO_DUMP)
	ROM_LOAD("64 90319-01.7e", 0x0200, 0x0200, NO_DUMP)
	ROM_REGION(0x400, "plds", 0)
	ROM_LOAD("64 90225-01.11c", 0x0000, 0x0100, NO_DUMP)
	ROM_LOAD("64 90239-01.1b", 0x0100, 0x0100, NO_DUMP)
	ROM_LOAD("64 90240-01.2d", 0x0200, 0x0100, NO_DUMP)
ROM_END

} // anonymous namespace

/* ----- system drivers ----- */

#define ABC80X_DRIVER(name, parent, description, year, config, ports, init, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/abc80x.cpp", parent, #name, description, year, \
		                                "Luxor Datorer AB", config, INPUT_PORTS_NAME(ports), init, \
		                                ROM_NAME(name), nullptr, flags };

// The macro pastes the name into driver_ and ROM_NAME, so each name needs a ROM set under exactly
// that name; that is why rom_abc800c is defined as an alias of rom_abc800m. The ABC 806 uses the
// abc800 ports because its reset reads no CONFIG switches, which only the ABC 802 has.
ABC80X_DRIVER(abc800m, "0", "ABC 800 M/HR", "1981", abc800m_machine_config, abc800, abc800_driver_init,
              GAME_IMPERFECT_GRAPHICS | GAME_IMPERFECT_SOUND)
ABC80X_DRIVER(abc800c, "abc800m", "ABC 800 C/HR", "1981", abc800c_machine_config, abc800, abc800_driver_init,
              GAME_NOT_WORKING)
ABC80X_DRIVER(abc802, "0", "ABC 802", "1983", abc802_machine_config, abc802, abc802_driver_init,
              GAME_IMPERFECT_GRAPHICS | GAME_IMPERFECT_SOUND)
ABC80X_DRIVER(abc806, "0", "ABC 806", "1983", abc806_machine_config, abc800, abc806_driver_init,
              GAME_IMPERFECT_GRAPHICS | GAME_NO_SOUND | GAME_IMPERFECT_SOUND)

#undef ABC80X_DRIVER
