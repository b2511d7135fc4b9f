// thomson_net.cpp - the NR 07-005 network extension: the MC6854 "mc6854" at
// offsets 0-3 of the extension window, the station number at offset 8. No
// other station is emulated: a frame sent to every station (byte 1 0xFF)
// gets the CTS answer pulses the master's acknowledgement gives.
#include "drux/drivers/thomson.h"

#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/mc6854.h"
#include "emu/timer.h"

namespace {

running_device *adlc(running_machine *machine) { return machine_find_device(machine, "mc6854"); }

void set_cts(running_machine *machine, int level)
{
	if (running_device *d = adlc(machine))
		mc6854_set_cts(d, level);
}

// The answer: CTS high at 100 µs, low at 200, high at 300, low at 400.
void answer4(running_machine *machine, void *, int32_t) { set_cts(machine, 0); }

void answer3(running_machine *machine, void *, int32_t)
{
	set_cts(machine, 1);
	timer_call_once(machine, thom_usec(100), nullptr, 0, answer4, __FILE__, __LINE__, "ans4");
}

void answer2(running_machine *machine, void *, int32_t)
{
	set_cts(machine, 0);
	timer_call_once(machine, thom_usec(100), nullptr, 0, answer3, __FILE__, __LINE__, "ans3");
}

void answer1(running_machine *machine, void *, int32_t)
{
	set_cts(machine, 1);
	timer_call_once(machine, thom_usec(100), nullptr, 0, answer2, __FILE__, __LINE__, "ans2");
}

} // namespace

void to7_network_got_frame(running_device *device, uint8_t *data, int length)
{
	if (length < 2 || data[1] != 0xff)
		return;
	running_machine *machine = device->machine;
	mc6854_set_cts(device, 0);
	timer_call_once(machine, thom_usec(100), nullptr, 0, answer1, __FILE__, __LINE__, "ans");
}

void to7_network_init(running_machine *) { logerror("to7_network_init: network not handled!\n"); }

void to7_network_reset(running_machine *machine)
{
	set_cts(machine, 0);
	set_cts(machine, 1);
}

uint8_t to7_network_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	if (offset < 4)
		return mc6854_r(adlc(machine), offset);
	if (offset == 8)
		return uint8_t(input_port_read(machine, "fconfig") >> 3);
	thom_ext_log(machine, "to7_network_r: invalid read offset %i\n", int(offset));
	return 0;
}

void to7_network_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	if (offset < 4)
		mc6854_w(adlc(machine), offset, data);
	else
		thom_ext_log(machine, "to7_network_w: invalid write offset %i (data=$%02X)\n", int(offset), data);
}
