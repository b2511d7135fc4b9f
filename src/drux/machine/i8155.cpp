// i8155.cpp - the Intel 8155 RAM-I/O-timer.
#include "i8155.h"

#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// command register
enum : uint8_t
{
	CMD_PA_OUT   = 0x01,
	CMD_PB_OUT   = 0x02,
	CMD_PC_MASK  = 0x0c,   // 00 ALT1 input, 11 ALT2 output, 01 ALT3, 10 ALT4
	CMD_IEA      = 0x10,
	CMD_IEB      = 0x20,
	// These two bits are decoded as data >> 6: 0 leaves the timer alone, 1 stops it, 2 stops it at
	// the terminal count and 3 starts it.
	CMD_TIMER    = 0xc0
};
// The values stay in bits 2-3, so they compare directly with the masked command that port_c_mode
// returns.
enum : uint8_t { PC_ALT1 = 0x00, PC_ALT3 = 0x04, PC_ALT4 = 0x08, PC_ALT2 = 0x0c };

// status register
enum : uint8_t
{
	STS_INTR_A = 0x01,
	STS_BF_A   = 0x02,
	STS_INTE_A = 0x04,
	STS_INTR_B = 0x08,
	STS_BF_B   = 0x10,
	STS_INTE_B = 0x20,
	// Latched at the end of a period and held until a status read or a reset clears it.
	STS_TIMER  = 0x40
};

// timer modes (bits 14-15 of the count length)
enum { MODE_SQUARE = 0, MODE_SQUARE_CONT = 1, MODE_PULSE = 2, MODE_PULSE_CONT = 3 };

struct i8155_state
{
	// The port arrays, here and for the latches, are indexed 0 for A, 1 for B and 2 for C.
	devcb_resolved_read8      in_port_func[3];
	devcb_resolved_write8     out_port_func[3];
	devcb_resolved_write_line out_to_func;

	uint8_t  ram[256];
	uint8_t  command;
	uint8_t  status;
	uint8_t  output[3];       // port latches
	uint16_t count_length;    // as written: count in bits 0-13, mode in 14-15
	// Copied from count_length, along with the mode, when a period starts, so a count length
	// written in mid-period does not disturb the edges already being timed.
	uint16_t period_length;   // count of the running period
	uint8_t  period_mode;
	uint8_t  running;
	uint8_t  stop_after_tc;
	uint8_t  start_after_tc;  // a START while running: the new length at the next TC
	uint8_t  phase;           // 0 before the output's falling edge, 1 after it
	uint8_t  to;
	// The remaining count is not stored; current_count works it out from this time.
	attotime period_start;
	emu_timer *timer;
};

i8155_state *get_token(running_device *device)
{
	return static_cast<i8155_state *>(device->token);
}

int port_c_mode(const i8155_state *chip)
{
	return chip->command & CMD_PC_MASK;
}

// Reports changes of level only, so starting from rest, or stopping while the output is already
// high, makes no call.
void set_to(i8155_state *chip, int level)
{
	if (chip->to != level)
	{
		chip->to = uint8_t(level);
		devcb_call_write_line(&chip->out_to_func, level);
	}
}

// Does not test the port's direction; callers check the command first. The value passed also
// becomes the latch, so a masked value replaces what was latched.
void write_port(i8155_state *chip, int port, uint8_t data)
{
	chip->output[port] = data;
	devcb_call_write8(&chip->out_port_func[port], 0, data);
}

// The counts of the two parts of a period: the output is high for the
// first, low for the second. A square wave is high for the larger half.
uint32_t first_part(uint32_t length, int mode)
{
	// A length of 5 gives 3 high and 2 low as a square wave, 4 high and 1 low as a pulse. The
	// minimum length of 2 gives 1 and 1 either way, so neither part is empty.
	return (mode == MODE_SQUARE || mode == MODE_SQUARE_CONT) ? (length + 1) / 2 : length - 1;
}

uint32_t period_count(uint16_t count_length)
{
	// The mask drops the mode bits: 0x4001 holds a count of 1, which is then raised to 2.
	const uint32_t n = count_length & 0x3fff;
	return n < 2 ? 2 : n;   // the chip needs a length of at least 2
}

attotime cycles(running_device *device, uint32_t n)
{
	return attotime_multiply(attotime_in_hz(device->clock), n);
}

// Serves both a START from rest and the reload at a terminal count. The length and mode must be
// latched before the timer is armed, because first_part works on the latched copies. The timer is
// armed for the falling edge, not for the end of the period.
void start_period(running_device *device, i8155_state *chip)
{
	chip->period_length = uint16_t(period_count(chip->count_length));
	chip->period_mode = uint8_t(chip->count_length >> 14);
	chip->phase = 0;
	chip->running = 1;
	chip->period_start = timer_current_time(device->machine);
	set_to(chip, 1);
	timer_arm_once(chip->timer, cycles(device, first_part(chip->period_length, chip->period_mode)), 0);
}

void stop_timer(running_device *device, i8155_state *chip)
{
	// Pending requests are dropped with the run, or they would act on the terminal count of a
	// later one.
	chip->running = 0;
	chip->stop_after_tc = 0;
	chip->start_after_tc = 0;
	timer_set_enabled(chip->timer, 0);
	// A stop during the low part ends it early with a rising edge.
	set_to(chip, 1);
}

// Fires twice per period, first at the falling edge and then at the terminal count. The timer is
// armed for one shot at a time, so every path through here either arms it again or stops it.
void i8155_timer_tick(running_machine *, void *ptr, int32_t)
{
	running_device *device = static_cast<running_device *>(ptr);
	i8155_state *chip = get_token(device);
	if (chip->phase == 0)
	{
		chip->phase = 1;
		set_to(chip, 0);
		// Taking the remainder makes the two parts add up to the latched length: a square wave of
		// 5 has had 3 cycles high, so 2 are left.
		const uint32_t first = first_part(chip->period_length, chip->period_mode);
		timer_arm_once(chip->timer, cycles(device, chip->period_length - first), 0);
		return;
	}
	// terminal count
	chip->status |= STS_TIMER;
	const bool continuous = chip->period_mode == MODE_SQUARE_CONT || chip->period_mode == MODE_PULSE_CONT;
	// A pending START is tested before the mode, so it restarts even a single-period mode, with
	// whatever count length has been written by now.
	if (chip->start_after_tc)
	{
		chip->start_after_tc = 0;
		start_period(device, chip);
	}
	else if (continuous && !chip->stop_after_tc)
		start_period(device, chip);
	else
		stop_timer(device, chip);
}

// The count still to go in the running period.
uint16_t current_count(running_device *device, i8155_state *chip)
{
	// While stopped, the count length reads back as written, so 0 or 1 is returned unchanged
	// although a run would use 2.
	if (!chip->running)
		return uint16_t(chip->count_length & 0x3fff);
	const attotime elapsed = attotime_subtract(timer_current_time(device->machine), chip->period_start);
	const attoseconds_t cycle = attotime_in_hz(device->clock).attoseconds;
	// Whole seconds count as clock cycles each, and the fraction is divided by the length of one
	// cycle. At 1000 Hz, 2.5 seconds gives 2000 + 500 = 2500 cycles done.
	uint64_t done = uint64_t(elapsed.seconds) * device->clock;
	if (cycle != 0)
		done += uint64_t(elapsed.attoseconds / cycle);
	// Keeps the unsigned subtraction below from wrapping when the elapsed time has already passed
	// the period's end.
	if (done >= chip->period_length)
		return 0;
	return uint16_t(chip->period_length - done);
}

void write_command(running_device *device, i8155_state *chip, uint8_t data)
{
	// The old command shows which ports are only now becoming outputs; rewriting the same
	// direction bits for A or B does not drive the port again.
	const uint8_t old = chip->command;
	chip->command = data;
	// a port switched to output drives its latch
	if ((data & CMD_PA_OUT) && !(old & CMD_PA_OUT))
		write_port(chip, 0, chip->output[0]);
	if ((data & CMD_PB_OUT) && !(old & CMD_PB_OUT))
		write_port(chip, 1, chip->output[1]);
	// Port C is driven on any change of mode that does not end in ALT1, including one from ALT3 to
	// ALT4.
	if (port_c_mode(chip) != PC_ALT1 && port_c_mode(chip) != (old & CMD_PC_MASK))
		write_port(chip, 2, chip->output[2]);
	// The enables are mirrored into the status while its other bits, such as the terminal count
	// latch, survive. A command of 0x10 sets bit 2 and clears bit 5.
	chip->status = uint8_t((chip->status & ~(STS_INTE_A | STS_INTE_B)) | ((data & CMD_IEA) ? STS_INTE_A : 0) |
	                       ((data & CMD_IEB) ? STS_INTE_B : 0));

	switch (data >> 6)
	{
		case 1:   // STOP
			if (chip->running)
				stop_timer(device, chip);
			break;
		case 2:   // STOP AFTER TC
			// Ignored at rest; the flag would otherwise linger and end a later continuous run
			// after one period.
			if (chip->running)
				chip->stop_after_tc = 1;
			break;
		case 3:   // START
			if (chip->running)
				chip->start_after_tc = 1;
			else
				start_period(device, chip);
			break;
		default:
			break;
	}
}

uint8_t read_port_c(i8155_state *chip)
{
	switch (port_c_mode(chip))
	{
		case PC_ALT1:
			return uint8_t(devcb_call_read8(&chip->in_port_func[2], 0) & 0x3f);
		case PC_ALT2:
			return uint8_t(chip->output[2] & 0x3f);
		case PC_ALT3:   // PC0-2 port A control (STB A read from the pin), PC3-5 outputs
		{
			// INTR A and BF A sit in status bits 0 and 1, the same places as PC0 and PC1, so they
			// are merged without a shift.
			const uint8_t stb = devcb_call_read8(&chip->in_port_func[2], 0) & 0x04;
			return uint8_t((chip->status & (STS_INTR_A | STS_BF_A)) | stb | (chip->output[2] & 0x38));
		}
		default:        // ALT4: PC0-2 port A control, PC3-5 port B control
		{
			// The mask 0x24 keeps pins PC2 and PC5; the output latch plays no part in this mode.
			const uint8_t pins = devcb_call_read8(&chip->in_port_func[2], 0);
			return uint8_t((chip->status & (STS_INTR_A | STS_BF_A)) | (pins & 0x24) |
			               ((chip->status & STS_INTR_B) ? 0x08 : 0) | ((chip->status & STS_BF_B) ? 0x10 : 0));
		}
	}
}

void i8155_start(running_device *device)
{
	i8155_state *chip = get_token(device);
	const i8155_interface *intf = static_cast<const i8155_interface *>(device->baseconfig->static_config);
	if (intf != nullptr)
	{
		devcb_resolve_read8(&chip->in_port_func[0], &intf->in_pa_func, device);
		devcb_resolve_read8(&chip->in_port_func[1], &intf->in_pb_func, device);
		devcb_resolve_read8(&chip->in_port_func[2], &intf->in_pc_func, device);
		devcb_resolve_write8(&chip->out_port_func[0], &intf->out_pa_func, device);
		devcb_resolve_write8(&chip->out_port_func[1], &intf->out_pb_func, device);
		devcb_resolve_write8(&chip->out_port_func[2], &intf->out_pc_func, device);
		devcb_resolve_write_line(&chip->out_to_func, &intf->out_to_func, device);
	}
	// Set directly rather than through set_to, so no callback runs here and the first set_to(1)
	// sees no change.
	chip->to = 1;
	// The device is passed as the timer's pointer, which the tick casts back. The timer must exist
	// before a reset, since stop_timer disables it.
	chip->timer = timer_alloc(device->machine, i8155_timer_tick, device, __FILE__, __LINE__, "i8155_timer_tick");

	running_machine *machine = device->machine;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// Size is bytes per element and must match the field's type. A new field that changes at run
	// time needs an entry here to be saved with the rest.
	const struct { const char *name; void *field; uint32_t size; uint32_t count; } entries[] = {
		{ "i8155->ram", chip->ram, 1, 256 },
		{ "i8155->command", &chip->command, 1, 1 },
		{ "i8155->status", &chip->status, 1, 1 },
		{ "i8155->output", chip->output, 1, 3 },
		{ "i8155->count_length", &chip->count_length, 2, 1 },
		{ "i8155->period_length", &chip->period_length, 2, 1 },
		{ "i8155->period_mode", &chip->period_mode, 1, 1 },
		{ "i8155->running", &chip->running, 1, 1 },
		{ "i8155->stop_after_tc", &chip->stop_after_tc, 1, 1 },
		{ "i8155->start_after_tc", &chip->start_after_tc, 1, 1 },
		{ "i8155->phase", &chip->phase, 1, 1 },
		{ "i8155->to", &chip->to, 1, 1 },
		{ "i8155->period_start.seconds", &chip->period_start.seconds, 4, 1 },
		{ "i8155->period_start.attoseconds", &chip->period_start.attoseconds, 8, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, module, tag, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	// a running period's length and mode as the count length gave them (0
	// before the first), and its start, subtracted from now
	state_require_range(machine, chip->period_length, 0, 0x3fff, "the i8155's period length");
	state_require_range(machine, chip->period_mode, MODE_SQUARE, MODE_PULSE_CONT, "the i8155's timer mode");
	timer_state_require_time(machine, chip->period_start, "the i8155's period start");
}

// Reset: every port an input, the timer stopped with its output high, the
// status clear; the RAM and the count length keep their values.
void i8155_reset(running_device *device)
{
	i8155_state *chip = get_token(device);
	chip->command = 0;
	chip->status = 0;
	// The latches are cleared without calling the port callbacks; the timer output callback runs
	// only if that line was low.
	std::memset(chip->output, 0, sizeof(chip->output));
	stop_timer(device, chip);
}

} // anonymous namespace

uint8_t i8155_r(running_device *device, uint32_t offset)
{
	i8155_state *chip = get_token(device);
	switch (offset & 7)
	{
		case 0:
		{
			// Copied first, so the read that clears the latch still reports it.
			const uint8_t data = chip->status;
			chip->status &= uint8_t(~STS_TIMER);   // reading the status clears the TC latch
			return data;
		}
		case 1:
			return (chip->command & CMD_PA_OUT) ? chip->output[0] : devcb_call_read8(&chip->in_port_func[0], 0);
		case 2:
			return (chip->command & CMD_PB_OUT) ? chip->output[1] : devcb_call_read8(&chip->in_port_func[1], 0);
		case 3:
			return read_port_c(chip);
		case 4:
			return uint8_t(current_count(device, chip) & 0xff);
		case 5:
		{
			// Mode and count must describe the same period, so a running timer reports its latched
			// mode, not a newly written one. Mode 1 with 0x0123 to go reads as 0x41.
			const uint8_t mode = chip->running ? chip->period_mode : uint8_t(chip->count_length >> 14);
			return uint8_t((mode << 6) | (current_count(device, chip) >> 8));
		}
		default:
			return 0;
	}
}

void i8155_w(running_device *device, uint32_t offset, uint8_t data)
{
	i8155_state *chip = get_token(device);
	switch (offset & 7)
	{
		case 0:
			write_command(device, chip, data);
			break;
		case 1:
			// Latched even while the port is an input; write_command drives the value out when the
			// direction changes.
			chip->output[0] = data;
			if (chip->command & CMD_PA_OUT)
				write_port(chip, 0, data);
			break;
		case 2:
			chip->output[1] = data;
			if (chip->command & CMD_PB_OUT)
				write_port(chip, 1, data);
			break;
		case 3:
			chip->output[2] = data;
			// ALT1 and ALT4 only latch the data. In ALT3 a write of 0xff drives 0x38 and leaves
			// 0x38 in the latch.
			if (port_c_mode(chip) == PC_ALT2)
				write_port(chip, 2, uint8_t(data & 0x3f));
			else if (port_c_mode(chip) == PC_ALT3)
				write_port(chip, 2, uint8_t(data & 0x38));
			break;
		case 4:
			// Each half keeps the other. Writing 0x34 here and 0x52 to the high half gives 0x5234:
			// mode 1, count 0x1234. The timer sees it when the next period starts.
			chip->count_length = uint16_t((chip->count_length & 0xff00) | data);
			break;
		case 5:
			chip->count_length = uint16_t((data << 8) | (chip->count_length & 0xff));
			break;
		default:
			break;
	}
}

uint8_t i8155_ram_r(running_device *device, uint32_t offset)
{
	return get_token(device)->ram[offset & 0xff];
}

void i8155_ram_w(running_device *device, uint32_t offset, uint8_t data)
{
	get_token(device)->ram[offset & 0xff] = data;
}

void i8155_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// A state not listed leaves info untouched. The start and reset functions are stored as a
	// generic pointer type and must be cast back before being called.
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(i8155_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(i8155_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(i8155_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Intel 8155"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MCS-85"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/i8155.cpp"); break;
	}
}
