// dai.cpp - the DAI's discrete port, keyboard latch, sensor pulse, ROM
// paging, start and reset.
#include "drux/drivers/dai.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/tms5501.h"
#include "emu/romload.h"
#include "emu/timer.h"

// Handles the DAI's memory-mapped ports and sets the machine up. Writes to the discrete port split
// into volumes, cassette control and the ROM bank; the keyboard mask is latched by one handler and
// used by a later read. The start looks up the TMS5501 and configures the bank before selecting
// it, then starts the 100 Hz sampling; a reset maps the RAM and sends the CPU to the ROM.
uint8_t dai_keyboard_scan_mask;
uint8_t dai_osc_volume[3];
uint8_t dai_noise_volume;

namespace {

// Looked up once at machine start and shared by the sampling timer and the sensor pulse.
running_device *dai_tms5501;

running_device *dai_cassette(running_machine *machine)
{
	return machine_find_device(machine, "cassette");
}

// Execution starts in the ROM rather than at 0000, which is RAM.
void dai_bootstrap_callback(running_machine *machine, void *, int32_t)
{
	cpu_write_register(machine_find_device(machine, "maincpu"), CPUINFO_REGISTER + I8085_PC, 0xc000);
}

// The screen's VBLANK, sampled at 100 Hz, on the TMS5501's parallel bit 7.
void dai_timer(running_machine *machine, void *, int32_t)
{
	if (dai_tms5501 != nullptr)
		tms5501_set_pio_bit_7(dai_tms5501, int((input_port_read(machine, "IN8") >> 2) & 1));
}

} // namespace

uint8_t dai_io_discrete_devices_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	// Just the first of the sixteen addresses reads the port; the others give ff.
	if ((offset & 0x0f) != 0)
		return 0xff;
	// Bit 3 reads as 1 whatever the inputs. Bit 6 is a fresh random bit per read, and bit 7
	// follows the tape level, with 0.01 as the threshold between 0 and 1.
	uint8_t data = uint8_t(input_port_read(machine, "IN8") | 0x08);
	if (random_next(machine) & 1)
		data |= 0x40;
	running_device *cassette = dai_cassette(machine);
	if (cassette != nullptr && cassette_input(cassette) > 0.01)
		data |= 0x80;
	return data;
}

void dai_io_discrete_devices_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	switch (offset & 0x0f)
	{
		case 0x04:
			// Two volumes share a byte, low nibble first: 5A sets oscillator 0 to 10 and
			// oscillator 1 to 5.
			dai_osc_volume[0] = data & 0x0f;
			dai_osc_volume[1] = uint8_t(data >> 4);
			break;
		case 0x05:
			dai_osc_volume[2] = data & 0x0f;
			dai_noise_volume = uint8_t(data >> 4);
			break;
		case 0x06:
			if (running_device *cassette = dai_cassette(machine))
			{
				// The motor bit is active low. Writing 90 stops the motor, puts the output at 1.0
				// and, after this block, selects ROM bank 2.
				cassette_change_state(cassette, (data & 0x10) ? CASSETTE_MOTOR_DISABLED : CASSETTE_MOTOR_ENABLED,
				                      CASSETTE_MASK_MOTOR);
				cassette_output(cassette, (data & 0x01) ? -1.0 : 1.0);
			}
			// Outside the cassette test, so paging works without a cassette device too.
			memory_set_bank(machine, "bank2", (data >> 6) & 3);
			break;
		default:
			break;
	}
}

void dai_stack_interrupt_circuit_w(address_space *, offs_t, uint8_t)
{
	// Any write makes the pulse, whatever its address or data: the line goes up and straight back
	// down, ready for the next one.
	tms5501_sensor(dai_tms5501, 1);
	tms5501_sensor(dai_tms5501, 0);
}

uint8_t dai_amd9511_r(address_space *, offs_t)
{
	return 0xff;
}

void dai_amd9511_w(address_space *, offs_t offset, uint8_t data)
{
	logerror("Writing to AMD9511 math chip, %04x, %02x\n", unsigned(offset), data);
}

uint8_t dai_keyboard_read(running_device *device)
{
	static const char *const rows[8] = { "IN0", "IN1", "IN2", "IN3", "IN4", "IN5", "IN6", "IN7" };
	uint8_t data = 0;
	// ORs together the rows whose mask bit is set: mask 05 merges IN0 and IN2, and mask 0 reads as
	// 0.
	for (int n = 0; n < 8; n++)
		if (dai_keyboard_scan_mask & (1 << n))
			data |= uint8_t(input_port_read(device->machine, rows[n]));
	return data;
}

void dai_keyboard_w(running_device *, uint8_t data)
{
	dai_keyboard_scan_mask = data;
}

void dai_interrupt_callback(running_device *device, int intreq, uint8_t vector)
{
	running_device *cpu = machine_find_device(device->machine, "maincpu");
	// The vector travels with the raised line, so the CPU receives the one that belongs to this
	// request.
	if (intreq)
		cpu_queue_input_line_vector(cpu, 0, HOLD_LINE, vector);
	else
		cpu_queue_input_line(cpu, 0, CLEAR_LINE);
}

void dai_pit_out0(running_device *device, int state) { dai_set_input(device->machine, 0, state); }
void dai_pit_out1(running_device *device, int state) { dai_set_input(device->machine, 1, state); }
void dai_pit_out2(running_device *device, int state) { dai_set_input(device->machine, 2, state); }

void machine_start_dai(running_machine *machine)
{
	dai_tms5501 = machine_find_device(machine, "tms5501");
	// Four pages of 0x1000 bytes starting 0x10000 into the CPU's region; page 2, for instance, is
	// at 0x12000. The two bank bits of the discrete port cover exactly these four.
	memory_configure_bank(machine, "bank2", 0, 4, memory_region_base(machine, "maincpu") + 0x10000, 0x1000);
	memory_set_bank(machine, "bank2", 0);
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 100), nullptr, 0, dai_timer, __FILE__, __LINE__,
	                  "dai_timer");
}

// Every reset, not only the first, starts the CPU in the ROM at C000.
void machine_reset_dai(running_machine *machine)
{
	memory_set_bankptr(machine, "bank1", druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG)));
	// An 8085 leaves reset with its PC at 0000, so the jump to the ROM is made from a zero-delay
	// timer instead of within this function.
	timer_call_once(machine, attotime_zero, nullptr, 0, dai_bootstrap_callback, __FILE__, __LINE__,
	                "dai_bootstrap_callback");
}
