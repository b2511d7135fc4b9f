// z80ne.cpp - the Z80NE machine: the boot overlay, the LX.383 keypad scan
// and display, the single-step NMI, the LX.385 cassette modem, the LX.388
// keyboard and field sync and the LX.390 floppy interface.
#include "drux/drivers/z80ne.h"

#include "drux/devices/cassette.h"
#include "drux/machine/wd17xx.h"
#include "drux/video/m6847.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/ay31015.h"
#include "emu/machine/kr2376.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/runloop.h"
#include "emu/state.h"

#include <algorithm>
#include <cstring>

// Keeps the machine's state in one global structure that the port handlers, hooks and timers
// share. Start clears it, finds the devices and allocates the timers, so it must run before a
// reset, which loads the counters and banks. Two direct-update hooks, one for the boot overlay and
// one for the delayed NMI, use the same single hook slot. The scan timer fills the key table that
// the keypad port reads, and the cassette timer carries bits between the tape and the UART.
z80ne_state_t z80ne_state;

namespace {

z80ne_state_t &z = z80ne_state;

constexpr attoseconds_t SAMPLER_PERIOD = 26041666666666LL;   // 1/38,400 s
constexpr attoseconds_t KBD_SCAN_PERIOD = 1000000000000000LL; // 1 ms

address_space *program_of(running_machine *machine)
{
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
}

/* ----- boot overlay and single-step NMI ----- */

offs_t z80ne_reset_overlay_handler(address_space *space, offs_t address, direct_access_data *)
{
	// Debugger reads must not count, or looking at memory would end the overlay early.
	if (space->debugger_access)
		return address;
	// overlay_on loads 2, so the first counted call leaves 1 and the second reaches 0 and puts
	// bank1 on entry 0. Removing the hook keeps the counter from running on past 0.
	if (--z.reset_delay_counter == 0)
	{
		memory_set_direct_update_handler(space, nullptr);
		memory_set_bank(space->machine, "bank1", 0);
	}
	return address;
}

offs_t z80ne_nmi_delay_handler(address_space *space, offs_t address, direct_access_data *)
{
	// The test sees the value before the decrement, so the 1 that lx383_w stores fires on the next
	// call. The hook then removes itself, giving one pulse.
	if (z.nmi_delay_counter-- == 1)
	{
		memory_set_direct_update_handler(space, nullptr);
		cpu_queue_input_line(z.cpu, NMI_LINE, PULSE_LINE);
	}
	return address;
}

/* ----- keypad scan ----- */

void z80ne_kbd_scan(running_machine *machine, void *, int32_t)
{
	// Wraps from 0 to 15, so the index into lx383_key stays in range. It moves on each tick, while
	// the table changes on every sixteenth.
	z.lx383_scan_counter = uint8_t((z.lx383_scan_counter - 1) & 15);
	if (--z.lx383_downsampler != 0)
		return;
	z.lx383_downsampler = 16;
	const uint32_t keys = input_port_read(machine, "ROW0") | (input_port_read(machine, "ROW1") << 8);
	const uint32_t ctrl = input_port_read(machine, "CTRL");
	// An entry holds its own number in bits 0-3, 0x10 if the CTRL bit is clear and 0x80 if the
	// key's input bit is set. Key 5 gives 0x85 with both input bits set and 0x15 with both clear.
	for (int i = 0; i < 16; i++)
		z.lx383_key[i] = uint8_t(i | ((ctrl & 0x10) ? 0 : 0x10) | ((keys >> i) & 1 ? 0x80 : 0));
}

/* ----- LX.385 cassette interface ----- */

void lx385_write_ctrl(running_machine *machine, uint8_t d)
{
	// Compares with the old control value, so it must come before the store. A pulse picked by
	// bits 0-1 goes out even when nothing changed.
	const uint8_t changed = uint8_t((d ^ z.lx385_ctrl) & 0x1c);
	z.lx385_ctrl = d;
	const int pulse = (d & 3) == 0 ? 21 : (d & 3) == 1 ? 18 : 0;
	if (pulse != 0)
	{
		ay31015_set_input_pin(z.uart, pulse, 1);
		ay31015_set_input_pin(z.uart, pulse, 0);
	}
	if (changed == 0)
		return;
	if (changed & 0x04)
		ay31015_set_transmitter_clock(z.uart, (d & 0x04) ? z.lx385_baud * 16.0 : 0.0);
	if (changed & 0x18)
	{
		cassette_change_state(z.cassa, (d & 0x08) ? CASSETTE_MOTOR_DISABLED : CASSETTE_MOTOR_ENABLED, CASSETTE_MASK_MOTOR);
		cassette_change_state(z.cassb, (d & 0x10) ? CASSETTE_MOTOR_DISABLED : CASSETTE_MOTOR_ENABLED, CASSETTE_MASK_MOTOR);
		// The sampler ticks while at least one motor is enabled. With both off, a one-shot
		// replaces the periodic timer and so ends the sampling.
		if ((d & 0x18) != 0x18)
			timer_arm(z.cassette_timer, attotime_zero, 0, attotime_make(0, SAMPLER_PERIOD));
		else
			timer_arm_once(z.cassette_timer, attotime_zero, 0);
	}
	(void)machine;
}

void lx385_reset(running_machine *machine)
{
	// Lengths are in ticks of the 38,400 Hz sampler. At 300 baud a 1 is a cycle of 2 x 8 = 16
	// ticks (2400 Hz) and a 0 one of 2 x 16 = 32 (1200 Hz), with the threshold of 24 midway. Each
	// doubling of the baud rate halves all three.
	switch (input_port_read(machine, "LX.385") & 7)
	{
		case 1: z.lx385_baud = 300; z.lx385_bit_threshold = 24; z.lx385_one_half_period = 8; z.lx385_zero_half_period = 16; break;
		case 2: z.lx385_baud = 600; z.lx385_bit_threshold = 12; z.lx385_one_half_period = 4; z.lx385_zero_half_period = 8; break;
		case 4: z.lx385_baud = 1200; z.lx385_bit_threshold = 6; z.lx385_one_half_period = 2; z.lx385_zero_half_period = 4; break;
		default: break;
	}
	z.lx385_half_period = z.lx385_out_countdown = z.lx385_one_half_period;
	z.lx385_out_phase = 1;
	z.lx385_edge_ticks = 0;

	// Pin 34 is the control strobe: low while the format pins are set up, then high to load them.
	// Pins 37 and 38 high mean eight data bits, 36 two stop bits and 39 even parity, which matters
	// only if pin 35 is low.
	ay31015_set_input_pin(z.uart, 34, 0);
	ay31015_set_input_pin(z.uart, 37, 1);
	ay31015_set_input_pin(z.uart, 38, 1);
	ay31015_set_input_pin(z.uart, 36, 1);
	ay31015_set_input_pin(z.uart, 39, 1);
	ay31015_set_input_pin(z.uart, 35, (input_port_read(machine, "LX.385") & 0x08) ? 1 : 0);
	ay31015_set_input_pin(z.uart, 34, 1);
	ay31015_set_receiver_clock(z.uart, z.lx385_baud * 16.0);
	ay31015_set_transmitter_clock(z.uart, z.lx385_baud * 16.0);

	z.nmi_delay_counter = 0;
	lx385_write_ctrl(machine, 0);
}

// One tick of the 38,400 Hz sampler: the tape's rising edges decoded to
// the UART's serial input, its serial output encoded as square cycles.
void z80ne_cassette_tc(running_machine *, void *, int32_t)
{
	z.lx385_edge_ticks++;
	running_device *deck = (z.lx385_ctrl & 0x08) ? z.cassb : z.cassa;
	if (cassette_input(deck) > 0.02)
	{
		if (!z.lx385_in_high)
		{
			// The ticks since the last rising edge measure one tape cycle. At 300 baud, 16 is
			// below 24 and gives 1, while 32 gives 0. A gap over 32 gives 1, the idle level of a
			// serial line.
			const int bit = z.lx385_edge_ticks < z.lx385_bit_threshold || z.lx385_edge_ticks > 32;
			z.lx385_edge_ticks = 0;
			ay31015_set_input_pin(z.uart, 20, bit);
		}
		z.lx385_in_high = 1;
	}
	else
		z.lx385_in_high = 0;

	if (--z.lx385_out_countdown != 0)
		return;
	double level;
	if (z.lx385_out_phase)
	{
		z.lx385_out_phase = 0;
		level = +1.0;
	}
	else
	{
		z.lx385_out_phase = 1;
		// The UART's output is read only at the start of the low half, and the high half that
		// follows reuses the length, so one cycle never mixes two bit values.
		z.lx385_half_period = ay31015_get_output_pin(z.uart, 25) ? z.lx385_one_half_period : z.lx385_zero_half_period;
		level = -1.0;
	}
	cassette_output(deck, level);
	z.lx385_out_countdown = z.lx385_half_period;
}

/* ----- resets ----- */

void z80ne_reset_common(running_machine *machine)
{
	for (int i = 0; i < 16; i++)
		z.lx383_key[i] = uint8_t(0xf0 | i);
	z.lx383_scan_counter = 15;
	z.lx383_downsampler = 16;
	lx385_reset(machine);
}

void overlay_on(running_machine *machine)
{
	z.reset_delay_counter = 2;
	memory_set_direct_update_handler(program_of(machine), z80ne_reset_overlay_handler);
}

void kr2376_pins_reset()
{
	kr2376_set_input_pin(z.kr2376, 20, 0);
	kr2376_set_input_pin(z.kr2376, 6, 0);
}

void find_devices(running_machine *machine)
{
	z.cpu = machine_find_device(machine, "z80ne");
	z.uart = machine_find_device(machine, "ay_3_1015");
	z.cassa = machine_find_device(machine, "cassettea");
	z.cassb = machine_find_device(machine, "cassetteb");
	z.kr2376 = machine_find_device(machine, "lx388_kr2376");
	z.mc6847 = machine_find_device(machine, "mc6847");
	z.fdc = machine_find_device(machine, "wd1771");
}

} // anonymous namespace

/* ----- initialisation, start and reset ----- */

void z80ne_driver_init(running_machine *machine)
{
	// Entry 1 of bank1 and the one entry of bank2 share the 1 KB at 0x14000, so the boot code
	// shows in both banks until the overlay hook moves bank1 to entry 0.
	uint8_t *r = memory_region_base(machine, "z80ne");
	memory_configure_bank(machine, "bank1", 0, 1, r + 0x0000, 0x0400);
	memory_configure_bank(machine, "bank1", 1, 1, r + 0x14000, 0x0400);
	memory_configure_bank(machine, "bank2", 0, 1, r + 0x14000, 0x0400);
}

void z80netf_driver_init(running_machine *machine)
{
	uint8_t *r = memory_region_base(machine, "z80ne");
	memory_configure_bank(machine, "bank1", 0, 1, r + 0x0000, 0x0400);
	// The three entries lie at 0x14400, 0x14800 and 0x14c00; bank4 has them under the same
	// numbers.
	memory_configure_bank(machine, "bank1", 1, 3, r + 0x14400, 0x0400);
	memory_configure_bank(machine, "bank1", 4, 1, r + 0x14000, 0x0400);
	memory_configure_bank(machine, "bank1", 5, 1, r + 0x10000, 0x0400);
	memory_configure_bank(machine, "bank2", 0, 1, r + 0x0400, 0x3c00);
	memory_configure_bank(machine, "bank2", 1, 1, r + 0x10400, 0x3c00);
	memory_configure_bank(machine, "bank3", 0, 1, r + 0x8000, 0x0400);
	memory_configure_bank(machine, "bank3", 1, 1, r + 0x14000, 0x0400);
	memory_configure_bank(machine, "bank4", 0, 1, r + 0xf000, 0x0400);
	memory_configure_bank(machine, "bank4", 1, 3, r + 0x14400, 0x0400);
}

void z80netb_driver_init(running_machine *) {}

void z80ne_machine_start(running_machine *machine)
{
	// The clear has to come first, as it would wipe the device pointers that find_devices stores.
	std::memset(&z, 0, sizeof(z));
	// Makes the first reset's control write of 0 differ in bits 2-4 (0x1f & 0x1c = 0x1c), so the
	// transmitter clock, both motors and the sampler timer are all set then.
	z.lx385_ctrl = 0x1f;
	find_devices(machine);
	const struct { const char *name; void *field; uint32_t size, count; } entries[] = {
		{ "lx383_scan_counter", &z.lx383_scan_counter, 1, 1 },
		{ "lx383_downsampler", &z.lx383_downsampler, 4, 1 },
		{ "lx383_key", z.lx383_key, 1, 16 },
		{ "nmi_delay_counter", &z.nmi_delay_counter, 4, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, "z80ne", nullptr, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	// the scan position indexes the 16 keys; the scan ticks to the next
	// sampling count down from 16 (0 would wrap and sample 4 G ticks on)
	state_require_index(machine, z.lx383_scan_counter, 16, "the z80ne keypad's scan position");
	state_require_range(machine, z.lx383_downsampler, 1, 16, "the z80ne keypad's scan count");
	// the banks' RAM lives in the region's first 64 KB, beside the ROMs
	if (uint8_t *r = memory_region_base(machine, "z80ne"))
		state_register_entry(machine, "z80ne", nullptr, 0, "region_ram", r, 1,
		                     std::min<uint32_t>(memory_region_size(machine, "z80ne"), 0x10000), __FILE__, __LINE__);
	z.cassette_timer = timer_alloc(machine, z80ne_cassette_tc, nullptr, __FILE__, __LINE__, "z80ne_cassette_tc");
	z.kbd_scan_timer = timer_alloc(machine, z80ne_kbd_scan, nullptr, __FILE__, __LINE__, "z80ne_kbd_scan");
	timer_arm(z.kbd_scan_timer, attotime_make(0, KBD_SCAN_PERIOD), 0, attotime_make(0, KBD_SCAN_PERIOD));
}

void z80ne_machine_reset(running_machine *machine)
{
	// the hook first: the switches then empty the direct range, so the
	// first fetch counts
	overlay_on(machine);
	memory_set_bank(machine, "bank1", 1);
	memory_set_bank(machine, "bank2", 0);
	z80ne_reset_common(machine);
}

void z80net_machine_reset(running_machine *machine)
{
	z80ne_machine_reset(machine);
	kr2376_pins_reset();
}

void z80netb_machine_reset(running_machine *machine)
{
	z80ne_reset_common(machine);
	kr2376_pins_reset();
}

void z80netf_machine_reset(running_machine *machine)
{
	// boot EPROM -> bank1, bank2, bank3, bank4 entries
	static const int8_t banks[6][4] = {
		{ -1, -1, -1, -1 }, { 4, 0, 1, 0 }, { 5, 1, 0, 0 }, { 1, 0, 0, 1 }, { 2, 0, 0, 2 }, { 3, 0, 0, 3 },
	};
	z.reset_delay_counter = 0;
	const uint32_t setting = input_port_read(machine, "CONFIG") & 7;
	// Other settings leave the banks and the hook as they are. Setting 2 puts 0x10000 in bank1 and
	// 0x10400 in bank2, one 16 KB block; settings 3 to 5 show the same boot EPROM in bank1 and
	// bank4.
	if (setting >= 1 && setting <= 5)
	{
		static const char *const tags[4] = { "bank1", "bank2", "bank3", "bank4" };
		// Outside setting 1, a hook left from before the reset must go, or it could still act on
		// the new run.
		if (setting == 1)
			overlay_on(machine);
		else
			memory_set_direct_update_handler(program_of(machine), nullptr);
		for (int i = 0; i < 4; i++)
			memory_set_bank(machine, tags[i], banks[setting][i]);
	}
	z80ne_reset_common(machine);
	kr2376_pins_reset();
}

/* ----- ports ----- */

uint8_t lx383_r(address_space *, offs_t) { return z.lx383_key[z.lx383_scan_counter]; }

void lx383_w(address_space *space, offs_t offset, uint8_t data)
{
	if (offset < 8)
		output_store_indexed_value("digit", int(offset), uint8_t(~data));
	else
		z.nmi_delay_counter = 1;
	memory_set_direct_update_handler(device_get_space(z.cpu, ADDRESS_SPACE_PROGRAM), z80ne_nmi_delay_handler);
	(void)space;
}

uint8_t lx385_data_r(address_space *, offs_t) { return ay31015_get_received_data(z.uart); }
void lx385_data_w(address_space *, offs_t, uint8_t data) { ay31015_set_transmit_data(z.uart, data); }

uint8_t lx385_ctrl_r(address_space *, offs_t)
{
	// Pin 16 is the UART's active-low status enable, so it is held at 0 while the status pins are
	// read.
	ay31015_set_input_pin(z.uart, 16, 0);
	auto pin = [](int n) { return ay31015_get_output_pin(z.uart, n) ? 1 : 0; };
	// With only pins 19 (data available) and 22 (transmit buffer empty) high, the result is 0xc0 +
	// 0x10 + 0x08 = 0xd8.
	const uint8_t status = uint8_t(0xc0 | (pin(24) << 5) | (pin(19) << 4) | (pin(22) << 3) | (pin(13) << 2) |
	                               (pin(14) << 1) | pin(15));
	ay31015_set_input_pin(z.uart, 16, 1);
	return status;
}

void lx385_ctrl_w(address_space *space, offs_t, uint8_t data) { lx385_write_ctrl(space->machine, data); }

uint8_t lx388_data_r(address_space *, offs_t)
{
	// Bit 7 carries the encoder's strobe, so one read gives both the code and whether a key is
	// ready.
	return uint8_t((kr2376_data_r(z.kr2376) & 0x7f) | (kr2376_get_output_pin(z.kr2376, 16) ? 0x80 : 0));
}

uint8_t lx388_read_field_sync(address_space *, offs_t) { return m6847_get_fs(z.mc6847) ? 0x80 : 0x00; }

uint8_t lx390_fdc_r(running_device *device, uint32_t offset)
{
	switch (offset & 7)
	{
		case 0: return wd17xx_status_r(device, 0);
		case 1: return wd17xx_track_r(device, 0);
		case 2: return wd17xx_sector_r(device, 0);
		case 3:
		case 7: return wd17xx_data_r(device, 0);
		case 6:
		{
			// the boot loader at F000 releases the overlay at 0000
			const uint64_t pc = device_get_info_int(z.cpu, CPUINFO_REGISTER + REG_GENPC);
			// The same read made by code below F000 returns 0xff too but leaves bank1 alone.
			if (pc >= 0xf000 && pc <= 0xffff)
				memory_set_bank(device->machine, "bank1", 0);
			return 0xff;
		}
		default: return 0;
	}
}

void lx390_fdc_w(running_device *device, uint32_t offset, uint8_t data)
{
	switch (offset & 7)
	{
		case 0:
			wd17xx_command_w(device, 0, data);
			if (z.lx390_drive_select & 1)
				output_store_value("drv0", 2);
			else if (z.lx390_drive_select & 2)
				output_store_value("drv1", 2);
			break;
		case 1: wd17xx_track_w(device, 0, data); break;
		case 2: wd17xx_sector_w(device, 0, data); break;
		case 3:
		case 7: wd17xx_data_w(device, 0, data); break;
		case 6:
		{
			// The lowest set bit wins, so 0x06 selects drive 1. With none set, the controller
			// keeps its drive and side.
			int drive = -1;
			for (int i = 0; i < 4 && drive < 0; i++)
				if (data & (1 << i))
					drive = i;
			z.lx390_side = (data >> 5) & 1;
			z.lx390_drive_select = data & 0x0f;
			if ((data & 0x0f) == 0)
			{
				output_store_value("drv0", 0);
				output_store_value("drv1", 0);
			}
			if (drive >= 0)
			{
				wd17xx_set_drive(device, uint8_t(drive));
				wd17xx_set_side(device, z.lx390_side);
			}
			break;
		}
		default: break;
	}
}

/* ----- video ----- */

uint8_t lx388_mc6847_videoram_r(running_device *device, uint32_t offset)
{
	const uint8_t *vram = static_cast<const uint8_t *>(device->machine->generic.videoram);
	const uint8_t b = vram[offset & 0x1ff];
	// The top two bits of the byte choose the mode for its own cell, so the mode is set before the
	// byte is returned. 0xc1 sets bit 4 alone, 0x81 sets bits 3 and 5, and a byte below 0x80
	// clears all three.
	m6847_set_mode_bit4(device, (b >> 7) & (b >> 6) & 1);
	m6847_set_mode_bit5(device, (b >> 7) & ~(b >> 6) & 1);
	m6847_set_mode_bit3(device, (b >> 7) & ~(b >> 6) & 1);
	return b;
}

uint32_t z80ne_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	(void)screen;
	return uint32_t(m6847_video_update(z.mc6847, bitmap, cliprect));
}

/* ----- keys ----- */

void z80ne_reset_key_changed(const input_field_config *field, void *, uint32_t, uint32_t)
{
	running_machine *machine = field->port->machine;
	// The input is active low, so a press schedules the reset and the release does nothing.
	if (!(input_port_read(machine, "RST") & 1))
		machine_schedule_soft_reset(machine);
}

void z80ne_break_key_changed(const input_field_config *field, void *, uint32_t, uint32_t)
{
	running_machine *machine = field->port->machine;
	if (!(input_port_read(machine, "LX388_BRK") & 1))
		cpu_queue_input_line(z.cpu, NMI_LINE, PULSE_LINE);
}
