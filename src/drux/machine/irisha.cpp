// irisha.cpp - the Irisha's keyboard, PPI callbacks and interrupt line.
//
// The keyboard is read line by line: a 30 ms tick restarts the read counter
// and sets bit 7 of PPI port B until the program reads it.
#include "drux/drivers/irisha.h"

#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/timer.h"

namespace {

uint8_t keypressed;     // 1 after each tick until PPI port B is read
uint8_t keyboard_cnt;   // keyboard reads since the last tick

void irisha_key_callback(running_machine *, void *, int32_t)
{
	keypressed = 1;
	keyboard_cnt = 0;
}

} // namespace

uint8_t irisha_keyboard_r(address_space *space, offs_t)
{
	static const char *const lines[] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4",
		                                 "LINE5", "LINE6", "LINE7", "LINE8", "LINE9" };
	uint8_t data = 0xff;
	if (keyboard_cnt >= 1 && keyboard_cnt <= 10)
		data = uint8_t(~input_port_read_by_tag(space->machine, lines[keyboard_cnt - 1]));
	keyboard_cnt++;
	return data;
}

uint8_t irisha_ppi_pb_r(running_device *, uint32_t)
{
	if (keypressed == 1)
	{
		keypressed = 0;
		return 0x80;
	}
	return 0x00;
}

uint8_t irisha_ppi_pc_r(running_device *, uint32_t)
{
	logerror("irisha_8255_portc_r\n");
	return 0;
}

void irisha_ppi_pa_w(running_device *, uint32_t, uint8_t data)
{
	logerror("irisha_8255_porta_w %02x\n", data);
}

void irisha_ppi_pb_w(running_device *, uint32_t, uint8_t data)
{
	logerror("irisha_8255_portb_w %02x\n", data);
}

void irisha_ppi_pc_w(running_device *, uint32_t, uint8_t) {}

void irisha_pic_set_int_line(running_device *device, int state)
{
	cpu_queue_input_line(device->machine->firstcpu, 0, state ? HOLD_LINE : CLEAR_LINE);
}

void irisha_driver_init(running_machine *) {}

void irisha_machine_start(running_machine *machine)
{
	const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * 30);
	keypressed = 0;
	keyboard_cnt = 0;
	emu_timer *timer = timer_alloc(machine, irisha_key_callback, nullptr, __FILE__, __LINE__, "irisha_key");
	timer_arm(timer, period, 0, period);
}

void irisha_machine_reset(running_machine *)
{
	keypressed = 0;
}
