// kc.cpp - the KC 85 machine: the I/O ports, the bank switching of the
// memory windows by the PIO outputs and ports 84h/86h, the reset, the
// keyboard pulse transmitter, the tape sampler, the line and frame triggers
// of the CTC, the disc add-on's ports and the KCC quickload.
#include "drux/drivers/kc.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/image.h"
#include "drux/machine/upd765.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80pio.h"
#include "emu/sound/speaker.h"

// Turns the Z80's port accesses into memory mapping, tape, sound and keyboard signals, with this
// one global record as the shared state. Writes to PIO data, and on the 85/4 kind to ports 84h and
// 86h, are stored first; update functions then rebuild the affected windows from the stored bytes.
// Timers scan the keys into a queue, send one code at a time as pulses on PIO strobe B, sample the
// tape onto strobe A and clock the CTC. Machine start creates the timers; a reset loads the
// default bytes and looks up the PIO before using it.
kc85_globals kc85;

namespace {

/* ----- memory windows ----- */

address_space *program(running_machine *machine)
{
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
}

// One flat block from which the windows are cut. The 85/3 kind takes RAM0 at +0, RAM8 at +4000h,
// the IRM at +8000h and the 4000h window at +C000h; the 85/4 kind has RAM4 at +4000h and two RAM8
// blocks from +8000h.
uint8_t *ram(running_machine *machine)
{
	return druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG));
}

uint8_t *rom(running_machine *machine, offs_t offset)
{
	return memory_region_base(machine, "maincpu") + offset;
}

// Changes only the read side of the range, so ROM or protected RAM can be readable on its own;
// map_write is the counterpart.
void map_read(running_machine *machine, offs_t start, offs_t end, const char *bank, void *base)
{
	memory_install_bank(program(machine), start, end, 0, 0, bank, nullptr);
	memory_set_bankptr(machine, bank, base);
}

void map_write(running_machine *machine, offs_t start, offs_t end, const char *bank, void *base)
{
	memory_install_bank(program(machine), start, end, 0, 0, nullptr, bank);
	memory_set_bankptr(machine, bank, base);
}

void unmap(running_machine *machine, offs_t start, offs_t end, int read, int write, int quiet = 1)
{
	memory_unmap_range(program(machine), start, end, 0, 0, read, write, quiet);
}

// The byte last written to PIO A data, or the reset default; the chip's pins and direction
// settings are not consulted.
uint32_t pa() { return kc85.pio_data[0]; }
uint32_t pb() { return kc85.pio_data[1]; }

// RAM0 at 0000h-3FFFh by PIO A bits 1 (read) and 3 (write); write_quiet
// says whether writes to a protected RAM0 go unlogged.
void kc85_update_0000(running_machine *machine, const char *write_bank, int write_quiet)
{
	if (!(pa() & 0x02))
	{
		logerror("no memory at ram0!\n");
		unmap(machine, 0x0000, 0x3fff, 1, 1);
		return;
	}
	logerror("ram0 enabled\n");
	map_read(machine, 0x0000, 0x3fff, "bank1", ram(machine));
	if (pa() & 0x08)
	{
		logerror("ram0 write enabled\n");
		map_write(machine, 0x0000, 0x3fff, write_bank, ram(machine));
	}
	else
	{
		logerror("ram0 write protected\n");
		unmap(machine, 0x0000, 0x3fff, 0, 1, write_quiet);
	}
}

/* KC 85/3 kind */

void kc85_3_update_0000(running_machine *machine) { kc85_update_0000(machine, "bank6", 1); }

// The IRM hides RAM8 and is writable whatever PIO B says. With the reset bytes A = 0Fh and B = F1h
// the window shows ram + 8000h, although B bits 5 and 6 also enable RAM8.
void kc85_3_update_8000(running_machine *machine)
{
	if (pa() & 0x04)
	{
		logerror("IRM enabled\n");
		map_read(machine, 0x8000, 0xbfff, "bank3", ram(machine) + 0x8000);
		map_write(machine, 0x8000, 0xbfff, "bank8", ram(machine) + 0x8000);
	}
	else if (pb() & 0x20)
	{
		logerror("RAM8 enabled\n");
		map_read(machine, 0x8000, 0xbfff, "bank3", ram(machine) + 0x4000);
		if (pb() & 0x40)
		{
			logerror("RAM8 write enabled\n");
			map_write(machine, 0x8000, 0xbfff, "bank8", ram(machine) + 0x4000);
		}
		else
		{
			logerror("RAM8 write protected\n");
			unmap(machine, 0x8000, 0xbfff, 0, 1);
		}
	}
	else
	{
		logerror("no memory at ram8!\n");
		unmap(machine, 0x8000, 0xbfff, 1, 1);
	}
}

void kc85_3_update_c000(running_machine *machine)
{
	if (pa() & 0x80)
	{
		logerror("BASIC rom 0x0c000\n");
		map_read(machine, 0xc000, 0xdfff, "bank4", rom(machine, 0x10000));
	}
	else
	{
		logerror("No roms 0x0c000\n");
		unmap(machine, 0xc000, 0xdfff, 1, 0);
	}
}

void kc85_update_e000(running_machine *machine, const char *bank, offs_t caos_e)
{
	if (pa() & 0x01)
	{
		logerror("CAOS rom 0x0e000\n");
		map_read(machine, 0xe000, 0xffff, bank, rom(machine, caos_e));
	}
	else
	{
		logerror("no rom 0x0e000\n");
		unmap(machine, 0xe000, 0xffff, 1, 0);
	}
}

/* KC 85/4 kind */

bool is_kc85_5(running_machine *machine)
{
	return memory_region_size(machine, "maincpu") == 0x1c000;
}

// Without the 85/5 region the C ROM starts only 1000h before the E ROM, yet the window is 2000h
// long: D000h then reads region offset 13000h, the same byte as E000h.
offs_t caos_c(running_machine *machine) { return is_kc85_5(machine) ? 0x18000 : 0x12000; }
offs_t caos_e(running_machine *machine) { return is_kc85_5(machine) ? 0x1a000 : 0x13000; }

// a protected RAM0 on the 85/4 logs the writes
void kc85_4_update_0000(running_machine *machine) { kc85_update_0000(machine, "bank7", 0); }

void kc85_4_update_4000(running_machine *machine)
{
	if (!(kc85.port_86 & 0x01))
	{
		logerror("no memory at ram4!\n");
		unmap(machine, 0x4000, 0x7fff, 1, 1);
		return;
	}
	map_read(machine, 0x4000, 0x7fff, "bank2", ram(machine) + 0x4000);
	if (kc85.port_86 & 0x02)
	{
		logerror("ram4 write enabled\n");
		map_write(machine, 0x4000, 0x7fff, "bank8", ram(machine) + 0x4000);
	}
	else
	{
		logerror("ram4 write protected\n");
		unmap(machine, 0x4000, 0x7fff, 0, 1);
	}
}

// Lays down the RAM8 state first, then maps the IRM over it if enabled. The window is split at
// A800h because with the IRM on only the first 2800h bytes follow the plane chosen by port 84h.
void kc85_4_update_8000(running_machine *machine)
{
	if (pb() & 0x20)
	{
		uint8_t *block = ram(machine) + 0x8000 + 0x4000 * ((kc85.port_84 >> 4) & 1);
		map_read(machine, 0x8000, 0xa7ff, "bank3", block);
		map_read(machine, 0xa800, 0xbfff, "bank4", block + 0x2800);
		if (pb() & 0x40)
		{
			logerror("RAM8 write enabled\n");
			map_write(machine, 0x8000, 0xa7ff, "bank9", block);
			map_write(machine, 0xa800, 0xbfff, "bank10", block + 0x2800);
		}
		else
			unmap(machine, 0x8000, 0xbfff, 0, 1);
	}
	else
	{
		logerror("no memory at ram8\n");
		unmap(machine, 0x8000, 0xbfff, 1, 1);
	}
	// Must stay after the RAM8 part, which would otherwise overwrite these banks. It replaces
	// reads and writes in both halves, so B bit 6 cannot protect the IRM.
	if (pa() & 0x04)
	{
		uint8_t *plane = kc85_video_plane(kc85.port_84);
		map_read(machine, 0x8000, 0xa7ff, "bank3", plane);
		map_write(machine, 0x8000, 0xa7ff, "bank9", plane);
		map_read(machine, 0xa800, 0xbfff, "bank4", kc85.video_ram + 0x2800);
		map_write(machine, 0xa800, 0xbfff, "bank10", kc85.video_ram + 0x2800);
	}
}

void kc85_4_update_c000(running_machine *machine)
{
	// Port 86h bit 7 wins over PIO A bit 7: with both set CAOS is visible and BASIC is not.
	if (kc85.port_86 & 0x80)
	{
		logerror("CAOS rom 0x0c000\n");
		map_read(machine, 0xc000, 0xdfff, "bank5", rom(machine, caos_c(machine)));
	}
	else if (pa() & 0x80)
	{
		logerror("BASIC rom 0x0c000\n");
		map_read(machine, 0xc000, 0xdfff, "bank5", rom(machine, 0x10000));
	}
	else
	{
		logerror("No roms 0x0c000\n");
		unmap(machine, 0xc000, 0xdfff, 1, 0);
	}
}

/* ----- PIO data, tape motor and speaker ----- */

void cassette_motor_update(running_machine *machine, uint8_t data)
{
	const uint32_t motor = (data >> 6) & 1;
	// PIO A also carries the bank bits, so the motor is touched only on a change of bit 6;
	// otherwise each bank switch with the motor on would restart the sampling timer.
	if (motor != kc85.cassette_motor)
	{
		cassette_change_state(machine_find_device(machine, "cassette"),
		                      motor ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
		if (motor)
			timer_arm(kc85.cassette_timer, attotime_zero, 0, attotime_make(0, ATTOSECONDS_PER_SECOND / 4800));
		else
			timer_set_enabled(kc85.cassette_timer, 0);
	}
	kc85.cassette_motor = motor;
}

// B bits 5 and 6, the RAM8 switches, are masked off and do not sound: 02h gives 10h, 60h gives
// 00h.
void speaker_update(running_machine *machine, uint8_t data)
{
	// bits 1-4 become bits 4-7: any of them gives the loud level
	speaker_level_w(machine_find_device(machine, "speaker"), (data << 3) & 0xf0);
}

void pio_data_w(running_machine *machine, int port, uint8_t data, bool kc85_4)
{
	// Stored before anything else, because the update functions read the bytes through pa() and
	// pb(); the other order would map by the previous value.
	kc85.pio_data[port] = data;
	z80pio_d_w(kc85.pio, uint32_t(port), data);
	if (port == 0)
	{
		// PIO A holds bits for each of these four windows, so all are rebuilt. The 4000h window is
		// left out: it follows port 86h on the 85/4 and stays fixed on the 85/3.
		if (kc85_4)
		{
			kc85_4_update_c000(machine);
			kc85_update_e000(machine, "bank6", caos_e(machine));
			kc85_4_update_8000(machine);
			kc85_4_update_0000(machine);
		}
		else
		{
			// bit 2 switches the IRM at once, as on the 85/4
			kc85_3_update_c000(machine);
			kc85_update_e000(machine, "bank5", 0x12000);
			kc85_3_update_8000(machine);
			kc85_3_update_0000(machine);
		}
		cassette_motor_update(machine, data);
	}
	else
	{
		if (kc85_4)
			kc85_4_update_8000(machine);
		else
			kc85_3_update_8000(machine);
		speaker_update(machine, data);
	}
}

// 88h-8Fh, the ports both kinds share; false for any other port.
bool common_port_r(running_machine *machine, uint8_t port, uint8_t *data)
{
	// data is written only for a known port, so the caller's FF survives a false return. Bit 0
	// picks PIO port A or B, bits 0 and 1 the CTC channel: 8Eh reads channel 2.
	switch (port)
	{
		case 0x88: case 0x89: *data = z80pio_d_r(kc85.pio, port & 1u); return true;
		case 0x8a: case 0x8b: *data = z80pio_c_r(kc85.pio, port & 1u); return true;
		case 0x8c: case 0x8d: case 0x8e: case 0x8f:
			*data = z80ctc_r(machine_find_device(machine, "z80ctc"), port & 3u);
			return true;
		default: return false;
	}
}

bool common_port_w(running_machine *machine, uint8_t port, uint8_t data, bool kc85_4)
{
	switch (port)
	{
		case 0x88: case 0x89: pio_data_w(machine, port & 1, data, kc85_4); return true;
		case 0x8a: case 0x8b: z80pio_c_w(kc85.pio, port & 1u, data); return true;
		case 0x8c: case 0x8d: case 0x8e: case 0x8f:
			z80ctc_w(machine_find_device(machine, "z80ctc"), port & 3u, data);
			return true;
		default: return false;
	}
}

/* ----- keyboard pulse transmitter ----- */

void put_pulse(int position, int level)
{
	// Steps are stored from the top bit down, the order the transmitter reads them in: position 10
	// is byte 1, mask 20h. Zeros are written too, since the buffer still holds the previous code.
	const uint8_t mask = uint8_t(0x80 >> (position & 7));
	if (level)
		kc85.pulses[position >> 3] |= mask;
	else
		kc85.pulses[position >> 3] &= uint8_t(~mask);
}

// A 0 bit is five empty steps and a pulse, a 1 bit seven and a pulse.
void put_bit(int bit)
{
	const int gap = bit ? 7 : 5;
	for (int i = 0; i < gap; i++)
		put_pulse(kc85.pulses_pending++, 0);
	put_pulse(kc85.pulses_pending++, 1);
}

TIMER_CALLBACK(kc_keyboard_update)
{
	static const char *const rows[8] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4", "KEY5", "KEY6", "KEY7" };
	for (int row = 0; row < 8; row++)
	{
		const uint8_t now = uint8_t(input_port_read(machine, rows[row]));
		// Keeps keys that are down now and were up at the last scan: 01h then 05h gives 04h.
		// Releases and held keys queue nothing.
		const uint8_t pressed = uint8_t((now ^ kc85.previous_keys[row]) & now);
		kc85.previous_keys[row] = now;
		for (int bit = 0; bit < 8; bit++)
			if (pressed & (1 << bit))
				kc85.queue[kc85.queue_write++] = uint8_t(row * 8 + bit);
	}
	// State 1 is idle, 2 is sending. Keys pressed during a transmission stay queued, and each scan
	// starts at most one code.
	if (kc85.transmit_state != 1 || kc85.queue_read == kc85.queue_write)
		return;
	kc85.transmit_state = 2;
	const uint8_t code = kc85.queue[kc85.queue_read++];
	kc85.pulse_index = 0;
	// While the train is built pulses_pending is the write position; the transmitter then counts
	// it down as steps left, reading from pulse_index.
	kc85.pulses_pending = 0;
	put_pulse(kc85.pulses_pending++, 1);
	put_bit((input_port_read(machine, "SHIFT") & 1) ^ 1);
	// Lowest bit first. Code 19 goes out as 1 1 0 0 1 0, which takes 42 steps; with a 1 for shift,
	// the leading pulse and the tail, the train is 67 steps long.
	for (int bit = 0; bit < 6; bit++)
		put_bit((code >> bit) & 1);
	for (int i = 0; i < 14; i++)
		put_pulse(kc85.pulses_pending++, 0);
	put_pulse(kc85.pulses_pending++, 1);
	put_pulse(kc85.pulses_pending++, 0);
}

TIMER_CALLBACK(kc_keyboard_transmit_timer_callback)
{
	if (kc85.pulses_pending == 0)
	{
		kc85.transmit_state = 1;
		return;
	}
	const int index = kc85.pulse_index++;
	const int bit = (kc85.pulses[index >> 3] >> (7 - (index & 7))) & 1;
	// A pulse passes only while the PIO reports port B ready. The step is used up either way, so
	// the spacing of later pulses holds.
	z80pio_bstb_w(kc85.pio, kc85.brdy & bit);
	kc85.pulses_pending--;
}

// Uses kc85.pio, so the resets look the PIO up before calling it. Also restarts the line counter
// and the trigger levels.
void keyboard_reset(running_machine *machine)
{
	kc85.queue_read = kc85.queue_write = 0;
	kc85.transmit_state = 1;
	kc85.pulses_pending = 0;
	kc85.pulse_index = 0;
	z80pio_bstb_w(kc85.pio, 0);
	static const char *const rows[8] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4", "KEY5", "KEY6", "KEY7" };
	// Keys held during reset are taken as already seen, so the next scan does not queue them.
	for (int row = 0; row < 8; row++)
		kc85.previous_keys[row] = uint8_t(input_port_read(machine, rows[row]));
	kc85.hsync_ff = kc85.vsync_ff = 0;
	kc85.line = 0;
}

/* ----- the CTC's line and frame triggers, the tape ----- */

TIMER_CALLBACK(kc85_15khz_timer_callback)
{
	running_device *ctc = static_cast<running_device *>(ptr);
	kc85.hsync_ff ^= 1;
	z80ctc_trg0_w(ctc, kc85.hsync_ff);
	z80ctc_trg1_w(ctc, kc85.hsync_ff);
	// Lines run from 0 to 311; the 312th call clears the count and flips the frame level, every
	// 19.968 ms.
	if (++kc85.line > 311)
	{
		kc85.line = 0;
		kc85.vsync_ff ^= 1;
		z80ctc_trg2_w(ctc, kc85.vsync_ff);
		z80ctc_trg3_w(ctc, kc85.vsync_ff);
	}
}

TIMER_CALLBACK(kc_cassette_timer_callback)
{
	const double level = cassette_input(machine_find_device(machine, "cassette"));
	// ardy is 0 or 1, so the AND lets a high sample through only while port A is ready; levels at
	// or below 0.0038 count as low.
	z80pio_astb_w(kc85.pio, kc85.ardy & (level > 0.0038 ? 1 : 0));
}

TIMER_CALLBACK(kc85_reset_timer_callback)
{
	// F000h lies in the E000h window, which the reset values fill with the CAOS ROM.
	cpu_write_register(machine->firstcpu, CPUINFO_REGISTER + Z80_PC, 0xf000);
}

TIMER_CALLBACK(kc85_disk_reset_timer_callback)
{
	cpu_write_register(machine_find_device(machine, "disc"), CPUINFO_REGISTER + Z80_PC, 0xf000);
	cpu_write_register(machine->firstcpu, CPUINFO_REGISTER + Z80_PC, 0xf000);
}

} // anonymous namespace

/* ----- ports ----- */

uint8_t kc85_3_port_r(address_space *space, offs_t offset)
{
	uint8_t data = 0xff;
	if (!common_port_r(space->machine, uint8_t(offset), &data))
		logerror("unhandled port r: %04x\n", offset);
	return data;
}

void kc85_3_port_w(address_space *space, offs_t offset, uint8_t data)
{
	if (!common_port_w(space->machine, uint8_t(offset), data, false))
		logerror("unhandled port w: %04x\n", offset);
}

uint8_t kc85_4_port_r(address_space *space, offs_t offset)
{
	uint8_t data = 0xff;
	switch (offset & 0xff)
	{
		case 0x84: case 0x85: return uint8_t(kc85.port_84);
		case 0x86: case 0x87: return uint8_t(kc85.port_86);
		default:
			if (!common_port_r(space->machine, uint8_t(offset), &data))
				logerror("unhandled port r: %04x\n", offset);
			return data;
	}
}

void kc85_4_port_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	switch (offset & 0xff)
	{
		case 0x84: case 0x85:
			logerror("0x084 W: %02x\n", data);
			kc85.port_84 = data;
			kc85_video_select_screen(data & 1);
			kc85_4_update_8000(machine);
			break;
		case 0x86: case 0x87:
			logerror("0x086 W: %02x\n", data);
			kc85.port_86 = data;
			kc85_4_update_c000(machine);
			kc85_4_update_4000(machine);
			break;
		default:
			if (!common_port_w(machine, uint8_t(offset), data, true))
				logerror("unhandled port w: %04x\n", offset);
			break;
	}
}

void kc85_pio_ardy_w(running_device *, int state)
{
	kc85.ardy = uint8_t(state != 0);
	if (kc85.ardy)
		logerror_once(kc85.pio_said, 0, "PIO A Ready\n");
}

void kc85_pio_brdy_w(running_device *, int state)
{
	kc85.brdy = uint8_t(state != 0);
	if (kc85.brdy)
		logerror_once(kc85.pio_said, 1, "PIO B Ready\n");
}

void kc85_zc_none_w(running_device *, int) {}

/* ----- start and reset ----- */

void kc85_machine_start(running_machine *machine)
{
	kc85 = kc85_globals();   // power on
	kc85.cassette_timer =
	    timer_alloc(machine, kc_cassette_timer_callback, nullptr, __FILE__, __LINE__, "kc_cassette_timer_callback");
	timer_alloc_armed(machine, attotime_make(0, 20 * (ATTOSECONDS_PER_SECOND / 1000)), nullptr, 0, kc_keyboard_update,
	                  __FILE__, __LINE__, "kc_keyboard_update");
	timer_alloc_armed(machine, attotime_make(0, 1024 * (ATTOSECONDS_PER_SECOND / 1000000)), nullptr, 0,
	                  kc_keyboard_transmit_timer_callback, __FILE__, __LINE__, "kc_keyboard_transmit_timer_callback");
	timer_alloc_armed(machine, attotime_make(0, 64 * (ATTOSECONDS_PER_SECOND / 1000000)),
	                  machine_find_device(machine, "z80ctc"), 0, kc85_15khz_timer_callback, __FILE__, __LINE__,
	                  "kc85_15khz_timer_callback");
	timer_call_once(machine, attotime_zero, nullptr, 0, kc85_reset_timer_callback, __FILE__, __LINE__,
	                "kc85_reset_timer_callback");
}

void kc85_3_machine_reset(running_machine *machine)
{
	// Set directly instead of through pio_data_w, so the chip, motor and speaker see no write and
	// the windows have to be rebuilt below.
	kc85.pio_data[0] = 0x0f;
	kc85.pio_data[1] = 0xf1;
	// Fixed RAM on this kind: no port handler remaps 4000h-7FFFh, so this is the only place that
	// sets it.
	map_read(machine, 0x4000, 0x7fff, "bank2", ram(machine) + 0xc000);
	map_write(machine, 0x4000, 0x7fff, "bank7", ram(machine) + 0xc000);
	kc85.pio = machine_find_device(machine, "z80pio");
	kc85_3_update_8000(machine);
	kc85_3_update_c000(machine);
	kc85_update_e000(machine, "bank5", 0x12000);
	keyboard_reset(machine);
	kc85_3_update_0000(machine);
}

void kc85_4_machine_reset(running_machine *machine)
{
	kc85.port_84 = 0x828;
	kc85.port_86 = 0x63;
	kc85.pio_data[0] = 0x0f;
	kc85.pio_data[1] = 0xf1;
	kc85.pio = machine_find_device(machine, "z80pio");
	kc85_4_update_4000(machine);
	kc85_4_update_8000(machine);
	kc85_4_update_c000(machine);
	kc85_update_e000(machine, "bank6", caos_e(machine));
	keyboard_reset(machine);
	kc85_4_update_0000(machine);
}

void kc85_4d_machine_reset(running_machine *machine)
{
	kc85_4_machine_reset(machine);
	kc85.disc_gate = 0;
	timer_call_once(machine, attotime_zero, nullptr, 0, kc85_disk_reset_timer_callback, __FILE__, __LINE__,
	                "kc85_disk_reset_timer_callback");
	// no firmware here releases the disc CPU
	cpu_queue_input_line(machine_find_device(machine, "disc"), RESET_LINE, ASSERT_LINE);
}

/* ----- the disc interface ----- */

uint8_t kc85_disc_hw_input_gate_r(address_space *, offs_t)
{
	return kc85.disc_gate;
}

void kc85_disc_hw_terminal_count_w(address_space *space, offs_t, uint8_t data)
{
	logerror("kc85 disc hw tc w: %02x\n", data);
	upd765_tc_w(machine_find_device(space->machine, "upd765"), data & 1);
}

uint8_t kc85_disk_hw_ctc_r(address_space *space, offs_t offset)
{
	return z80ctc_r(machine_find_device(space->machine, "z80ctc_1"), offset & 3u);
}

void kc85_disk_hw_ctc_w(address_space *space, offs_t offset, uint8_t data)
{
	z80ctc_w(machine_find_device(space->machine, "z80ctc_1"), offset & 3u, data);
}

void kc85_fdc_interrupt(running_device *, int state)
{
	// Changes bit 6 alone: 80h with the interrupt raised becomes C0h, so a pending DMA request is
	// kept.
	kc85.disc_gate = uint8_t(state ? (kc85.disc_gate | 0x40) : (kc85.disc_gate & ~0x40));
}

void kc85_fdc_dma_drq(running_device *, int state, int)
{
	kc85.disc_gate = uint8_t(state ? (kc85.disc_gate | 0x80) : (kc85.disc_gate & ~0x80));
}

/* ----- KCC quickload ----- */

// Header: load address at 17, end address at 19 (little-endian); the data
// from 128 on goes into the RAM itself, past any ROM or write protection.
int kc85_quickload(running_device *image, const char *, int file_size)
{
	// A zero size skips the buffer call; null then covers both the empty and the unreadable file,
	// told apart by file_size in the message.
	const uint8_t *data = file_size > 0 ? static_cast<const uint8_t *>(image_file_buffer(image)) : nullptr;
	if (data == nullptr)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, file_size > 0 ? "the file cannot be read" : "the file is empty");
		return 1;
	}
	logerror("File loaded!\r\n");
	const size_t size = size_t(file_size);
	// Bytes past the end read as 0, so a file too short for the header is not overrun: with 18
	// bytes, word(17) has only its low half.
	auto word = [&](size_t at) { return int((at < size ? data[at] : 0) | (at + 1 < size ? data[at + 1] << 8 : 0)); };
	const int load = word(17), end = word(19);
	const int asked = end - 128;
	const int held = size > 128 ? int(size - 128) : 0;
	int count = asked;
	// A file shorter than its header claims loads as far as it goes and still returns 0.
	if (asked > held)
	{
		logerror("kcc: the file holds %d of the %d bytes its header gives\n", held, asked);
		count = held;
	}
	uint8_t *ram = druxram_get_ptr(machine_find_device(image->machine, RAM_DEFAULT_TAG));
	// The address wraps at 64 KB: load FFF0h puts byte 16 at 0000h. With a count of zero or less
	// nothing is copied.
	for (int i = 0; i < count; i++)
		ram[(load + i) & 0xffff] = data[128 + size_t(i)];
	return 0;
}
