// p2000t.cpp - the P2000T and P2000M I/O ports: the keyboard matrix, the
// output latches, the speaker and the frame interrupt.
#include "drux/drivers/p2000t.h"

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/sound/speaker.h"
#include "emu/video/saa5050.h"

namespace {

p2000t_state *state_of(running_machine *machine) { return static_cast<p2000t_state *>(machine->driver_data); }

} // anonymous namespace

// Ports 0-9 read one row each while latch bit 6 is clear, 10-15 read 0xFF;
// with bit 6 set every port reads the AND of all ten rows.
uint8_t p2000t_port_000f_r(address_space *space, offs_t offset)
{
	static const char *const rows[10] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4",
		                                  "KEY5", "KEY6", "KEY7", "KEY8", "KEY9" };
	running_machine *machine = space->machine;
	if (state_of(machine)->port_101f & 0x40)
	{
		uint8_t all = 0xff;
		for (const char *row : rows)
			all &= uint8_t(input_port_read(machine, row));
		return all;
	}
	return offset < 10 ? uint8_t(input_port_read(machine, rows[offset])) : 0xff;
}

uint8_t p2000t_port_202f_r(address_space *, offs_t) { return 0xff; }

void p2000t_port_101f_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->port_101f = data; }
void p2000t_port_303f_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->port_303f = data; }
void p2000t_port_707f_w(address_space *space, offs_t, uint8_t data) { state_of(space->machine)->port_707f = data; }

void p2000t_port_505f_w(address_space *space, offs_t, uint8_t data)
{
	speaker_level_w(machine_find_device(space->machine, "speaker"), data & 1);
}

void p2000t_port_888b_w(address_space *, offs_t, uint8_t) {}
void p2000t_port_8c90_w(address_space *, offs_t, uint8_t) {}
void p2000t_port_9494_w(address_space *, offs_t, uint8_t) {}

void p2000_interrupt(running_device *device)
{
	cpu_queue_input_line(device, INPUT_LINE_IRQ0, HOLD_LINE);
	running_device *saa = machine_find_device(device->machine, "saa5050");
	if (saa != nullptr)
		saa5050_frame_advance(saa);
}
