// sym1.cpp - the SYM-1's machine: the keypad scan on the RIOT's two ports,
// the six LED digits multiplexed through the 74145 (a digit takes the
// segments 70 us after it is selected), the speaker on decoder line 6, the
// RAM write protection of VIA 2 and the monitor mirrored at the top of
// memory from reset on.
#include "drux/drivers/sym1.h"

#include "drux/devices/druxram.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound/speaker.h"
#include "emu/timer.h"

#include <cstdio>

namespace {

uint8_t riot_port_a;   // segments and keypad columns (0 drives), bit 7 row 0
uint8_t riot_port_b;   // bits 3-0 the decoder, bits 0-2 keypad rows 1-3
emu_timer *led_update_timer;
uint8_t *monitor_base;
running_device *maincpu;
running_device *decoder;

address_space *program_of(running_machine *machine)
{
	return device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
}

unsigned pc_of() { return unsigned(device_get_info_int(maincpu, CPUINFO_REGISTER + REG_GENPC)); }

/* ----- keypad ----- */

uint8_t sym1_riot_a_r(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	uint8_t data = 0x7f;
	if (!(riot_port_a & 0x80))
		data = uint8_t(input_port_read(machine, "ROW-0")) & 0x7f;
	if (!(riot_port_b & 0x01))
		data &= uint8_t(input_port_read(machine, "ROW-1"));
	if (!(riot_port_b & 0x02))
		data &= uint8_t(input_port_read(machine, "ROW-2"));
	if (!(riot_port_b & 0x04))
		data &= uint8_t(input_port_read(machine, "ROW-3"));
	return data & 0x7f;
}

// Bit n low when a key of row n + 1 is held in a driven column.
uint8_t sym1_riot_b_r(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	static const char *const rows[3] = { "ROW-1", "ROW-2", "ROW-3" };
	static const uint8_t columns[3] = { 0x7f, 0x3f, 0x1f };
	const uint8_t driven = uint8_t(~riot_port_a);
	uint8_t data = 0x78;
	for (int n = 0; n < 3; n++)
		if ((~input_port_read(machine, rows[n]) & driven & columns[n]) == 0)
			data |= uint8_t(1u << n);
	return data;
}

void riot_a_w(running_device *, uint32_t, uint8_t data)
{
	logerror("%x: riot_a_w 0x%02x\n", pc_of(), data);
	riot_port_a = data;
}

void riot_b_w(running_device *, uint32_t, uint8_t data)
{
	logerror("%x: riot_b_w 0x%02x\n", pc_of(), data);
	riot_port_b = data;
	ttl74145_w(decoder, 0, data & 0x0f);
}

/* ----- LED digits ----- */

void sym1_led_refresh(running_machine *, void *, int32_t digit)
{
	char name[8];
	std::snprintf(name, sizeof(name), "digit%d", int(digit));
	output_store_value(name, riot_port_a);
}

void select_digit(int digit, int state)
{
	if (state)
		timer_arm_once(led_update_timer, attotime_make(0, 70 * (ATTOSECONDS_PER_SECOND / 1000000)), digit);
}

void sym1_74145_output_0_w(running_device *, int state) { select_digit(0, state); }
void sym1_74145_output_1_w(running_device *, int state) { select_digit(1, state); }
void sym1_74145_output_2_w(running_device *, int state) { select_digit(2, state); }
void sym1_74145_output_3_w(running_device *, int state) { select_digit(3, state); }
void sym1_74145_output_4_w(running_device *, int state) { select_digit(4, state); }
void sym1_74145_output_5_w(running_device *, int state) { select_digit(5, state); }

/* ----- VIAs ----- */

uint8_t sym1_via0_b_r(running_device *, uint32_t) { return 0xff; }

void via0_b_w(running_device *device, uint32_t, uint8_t data)
{
	logerror("%s: via0_b_w 0x%02x\n", describe_executing_cpu(device->machine), data);
}

void sym1_irq(running_device *, int state)
{
	cpu_queue_input_line(maincpu, M6502_IRQ_LINE, state ? ASSERT_LINE : CLEAR_LINE);
}

// Bit n of the value guards area n while its switch ("WP" bit n) is on:
// a 0 drops the area's writes, a 1 lets them reach its RAM.
void sym1_via2_a_w(running_device *device, uint32_t, uint8_t data)
{
	static const struct
	{
		offs_t      start, end;
		const char *bank;
	} areas[4] = { { 0xa600, 0xa67f, "bank5" }, { 0x0400, 0x07ff, "bank2" },
		           { 0x0800, 0x0bff, "bank3" }, { 0x0c00, 0x0fff, "bank4" } };
	logerror("SYM1 VIA2 W 0x%02x\n", data);
	running_machine *machine = device->machine;
	address_space *program = program_of(machine);
	const uint32_t switches = input_port_read(machine, "WP");
	for (int n = 0; n < 4; n++)
	{
		const uint8_t bit = uint8_t(1u << n);
		if ((switches & bit) && !(data & bit))
			memory_unmap_range(program, areas[n].start, areas[n].end, 0, 0, 0, 1, 1);
		else
			memory_install_bank(program, areas[n].start, areas[n].end, 0, 0, nullptr, areas[n].bank);
	}
}

} // namespace

const riot6532_interface sym1_riot_interface = { DEVCB_HANDLER(sym1_riot_a_r), DEVCB_HANDLER(sym1_riot_b_r),
	                                             DEVCB_HANDLER(riot_a_w), DEVCB_HANDLER(riot_b_w), DEVCB_NULL };

const ttl74145_interface sym1_ttl74145_intf = { {
	DEVCB_LINE(sym1_74145_output_0_w), DEVCB_LINE(sym1_74145_output_1_w), DEVCB_LINE(sym1_74145_output_2_w),
	DEVCB_LINE(sym1_74145_output_3_w), DEVCB_LINE(sym1_74145_output_4_w), DEVCB_LINE(sym1_74145_output_5_w),
	DEVCB_DEVICE_LINE("speaker", speaker_level_w), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
} };

const via6522_interface sym1_via0 = { DEVCB_NULL, DEVCB_HANDLER(sym1_via0_b_r), DEVCB_NULL,
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_NULL, DEVCB_HANDLER(via0_b_w), DEVCB_NULL,
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_LINE(sym1_irq) };

const via6522_interface sym1_via1 = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(sym1_irq) };

const via6522_interface sym1_via2 = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_HANDLER(sym1_via2_a_w), DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                  DEVCB_LINE(sym1_irq) };

// RAM above the configured size is unmapped.
void sym1_driver_init(running_machine *machine)
{
	const uint32_t size = druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG));
	if (size < 0x1000)
		memory_unmap_range(program_of(machine), size, 0x0fff, 0, 0, 1, 1, 1);
	maincpu = machine_find_device(machine, "maincpu");
	decoder = machine_find_device(machine, "ttl74145");
	monitor_base = memory_region_base(machine, "maincpu") + 0x8000;
	riot_port_a = riot_port_b = 0;
	led_update_timer = timer_alloc(machine, sym1_led_refresh, nullptr, __FILE__, __LINE__, "led_refresh");
}

// F800-FFFF reads the monitor's upper half (the 6502 vectors); the CPU is
// reset again to fetch its vector through it.
void sym1_machine_reset(running_machine *machine)
{
	address_space *program = program_of(machine);
	memory_install_bank(program, 0xf800, 0xffff, 0, 0, "bank1", nullptr);
	memory_unmap_range(program, 0xf800, 0xffff, 0, 0, 0, 1, 1);
	memory_set_bankptr(machine, "bank1", monitor_base + 0x800);
	device_call_reset(maincpu);
}
