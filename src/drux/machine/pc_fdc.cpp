// pc_fdc.cpp - the PC floppy glue around a uPD765.
#include "drux/machine/pc_fdc.h"

#include "drux/devices/flopdrv.h"
#include "emu/machine.h"
#include "emu/timer.h"

namespace {

// Sits between a PC's port registers and a uPD765, passing register writes to the controller and
// its outputs to the system callbacks. The levels of terminal count, DMA request and interrupt are
// stored first and then passed on through a gate on DOR bit 3, so dor_w can deliver them later
// when that bit is set. All functions share the single record below, which pc_fdc_init must fill
// before any port access. The PCjr path keeps its own DOR routine and adds a three-second timer
// that drives the interrupt callback directly, past the gate.
struct pc_fdc_state
{
	pc_fdc_interface intf;
	uint8_t          dor, data_rate, digital_input;
	int              tc_state;
	int              dma_state, dma_read_write;
	int              int_state;
	emu_timer       *watchdog;
};

pc_fdc_state fdc;

// Asks the interface on every call and keeps no pointer. The result may be null, so callers test
// it before touching the controller.
running_device *controller(running_machine *machine)
{
	return fdc.intf.get_upd765 != nullptr ? fdc.intf.get_upd765(machine) : nullptr;
}

bool gated()
{
	return (fdc.dor & 0x08) != 0;
}

// The gate is a parameter because pcjr_dor_w passes bit 3 of the old DOR, while the other callers
// use the stored one.
void pass_tc(running_machine *machine, bool gate)
{
	running_device *upd = controller(machine);
	if (gate && upd != nullptr)
		upd765_tc_w(upd, fdc.tc_state);
}

void pass_dma(running_machine *machine)
{
	if (gated() && fdc.intf.pc_fdc_dma_drq != nullptr)
		fdc.intf.pc_fdc_dma_drq(machine, fdc.dma_state, fdc.dma_read_write);
}

void pass_int(running_machine *machine)
{
	if (gated() && fdc.intf.pc_fdc_interrupt != nullptr)
		fdc.intf.pc_fdc_interrupt(machine, fdc.int_state);
}

// Holds the controller in reset (READY high) or lets it go, which resets it
// on that edge.
void hold_reset(running_machine *machine, bool hold)
{
	running_device *upd = controller(machine);
	if (upd == nullptr)
		return;
	if (hold)
		upd765_ready_w(upd, 1);
	upd765_reset_w(upd, hold ? 1 : 0);
}

// The count check keeps a DOR selection such as drive 3 from reaching a drive the machine does not
// have.
void mark_ready(running_machine *machine, int drive)
{
	if (drive < floppy_count(machine))
		floppy_drive_set_ready_state(floppy_get_device(machine, drive), 1, 0);
}

void dor_w(running_machine *machine, uint8_t data)
{
	const int drives = floppy_count(machine);
	// Runs before the store below, while fdc.dor still names the previously selected drive.
	mark_ready(machine, fdc.dor & 3);
	fdc.dor = data;
	// The motor line is active low: a set DOR bit gives 0. With data 0x1c, drive 0 gets 0 and
	// drives 1 to 3 get 1.
	for (int i = 0; i < drives && i < 4; i++)
		floppy_drive_set_motor_line(floppy_get_device(machine, i), (data >> (4 + i)) & 1 ? 0 : 1);
	const int selected = data & 3;
	if ((data >> (4 + selected)) & 1)
		mark_ready(machine, selected);

	// These read the new DOR through gated(), so they must follow the store. They hand over levels
	// that arrived while bit 3 was clear.
	pass_tc(machine, gated());
	pass_dma(machine);
	pass_int(machine);

	if (data & 0x04)
	{
		// Terminal count is dropped before the reset is released, so the controller does not start
		// with a stale one.
		fdc.tc_state = 0;
		pass_tc(machine, gated());
	}
	hold_reset(machine, !(data & 0x04));
}

void pcjr_dor_w(running_machine *machine, uint8_t data)
{
	// Kept to detect the falling edge of bit 6 and to gate terminal count below.
	const uint8_t old = fdc.dor;
	if (floppy_count(machine) > 0)
	{
		floppy_drive_set_motor_line(floppy_get_device(machine, 0), (data & 1) ? 0 : 1);
		if (data & 1)
			mark_ready(machine, 0);
	}
	// Clearing bit 5 stops a running watchdog and also lowers an interrupt it may have raised.
	// With bit 5 set, a write of 0x60 followed by 0x20 starts the three seconds.
	if (!(data & 0x20))
	{
		timer_set_enabled(fdc.watchdog, 0);
		if (fdc.intf.pc_fdc_interrupt != nullptr)
			fdc.intf.pc_fdc_interrupt(machine, 0);
	}
	else if ((old & 0x40) && !(data & 0x40))
		timer_arm_once(fdc.watchdog, attotime_make(3, 0), 0);

	if (data & 0x80)
	{
		fdc.tc_state = 0;
		pass_tc(machine, (old & 0x08) != 0);
	}
	hold_reset(machine, !(data & 0x80));
	logerror("pcjr_fdc_dor_w: changing dor from %02x to %02x\n", old, data);
	// Stored last, so controller outputs raised during the reset change above are still gated by
	// the previous value.
	fdc.dor = data;
}

void watchdog_timeout(running_machine *machine, void *, int32_t)
{
	if (fdc.intf.pc_fdc_interrupt != nullptr)
		fdc.intf.pc_fdc_interrupt(machine, (fdc.dor & 0x20) ? 1 : 0);
}

} // namespace

const upd765_interface pc_fdc_upd765_interface =
{
	DEVCB_LINE(pc_fdc_upd765_int_w), pc_fdc_upd765_drq_w, pc_fdc_get_drive, UPD765_RDY_PIN_NOT_CONNECTED,
	{ "floppy0", "floppy1", nullptr, nullptr }
};

const upd765_interface pc_fdc_upd765_ready_interface =
{
	DEVCB_LINE(pc_fdc_upd765_int_w), pc_fdc_upd765_drq_w, pc_fdc_get_drive, UPD765_RDY_PIN_CONNECTED,
	{ "floppy0", "floppy1", nullptr, nullptr }
};

const upd765_interface pc_fdc_upd765_ready_1drive_interface =
{
	DEVCB_LINE(pc_fdc_upd765_int_w), pc_fdc_upd765_drq_w, pc_fdc_get_drive, UPD765_RDY_PIN_CONNECTED,
	{ "floppy0", nullptr, nullptr, nullptr }
};

void pc_fdc_init(running_machine *machine, const pc_fdc_interface *intf)
{
	// Clears the held levels too, so nothing from an earlier machine is delivered by the first DOR
	// write.
	fdc = pc_fdc_state{};
	fdc.intf = *intf;
	fdc.watchdog = timer_alloc(machine, watchdog_timeout, nullptr, __FILE__, __LINE__, "watchdog_timeout");
	fdc.dor = 0;
	fdc.data_rate = 2;
	fdc.digital_input = 0x7f;
	running_device *upd = controller(machine);
	if (upd != nullptr)
	{
		upd765_reset(upd, 0);
		upd765_reset_w(upd, 1);
	}
}

uint8_t pc_fdc_r(address_space *space, offs_t offset)
{
	running_device *upd = controller(space->machine);
	switch (offset)
	{
	case 0: case 1: case 2: return fdc.dor;
	case 4: return upd != nullptr ? upd765_status_r(upd, 0) : 0xff;
	case 5: return upd != nullptr ? upd765_data_r(upd, 0) : 0xff;
	case 7: return fdc.digital_input;
	default: return 0xff;
	}
}

void pc_fdc_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	running_device *upd = controller(machine);
	switch (offset)
	{
	case 2: dor_w(machine, data); break;
	case 4:
		if (data & 0x80)
		{
			hold_reset(machine, true);
			hold_reset(machine, false);
		}
		// Bit 7 is a command, not part of the rate: writing 0x82 pulses the reset and stores 2.
		fdc.data_rate = data & 0x7f;
		break;
	case 5:
		if (upd != nullptr)
			upd765_data_w(upd, 0, data);
		break;
	default: break;
	}
}

void pcjr_fdc_w(address_space *space, offs_t offset, uint8_t data)
{
	if (offset == 2)
		pcjr_dor_w(space->machine, data);
	else
		pc_fdc_w(space, offset, data);
}

uint8_t pc_fdc_dma_r(running_machine *machine)
{
	running_device *upd = controller(machine);
	return gated() && upd != nullptr ? upd765_dack_r(upd, 0) : 0xff;
}

void pc_fdc_dma_w(running_machine *machine, uint8_t data)
{
	running_device *upd = controller(machine);
	if (gated() && upd != nullptr)
		upd765_dack_w(upd, 0, data);
}

void pc_fdc_tc_w(running_machine *machine, int state)
{
	// Stored even while the gate is closed, so that dor_w can pass it later.
	fdc.tc_state = state;
	pass_tc(machine, gated());
}

void pc_fdc_upd765_int_w(running_device *device, int state)
{
	fdc.int_state = state;
	pass_int(device->machine);
}

void pc_fdc_upd765_drq_w(running_device *device, int state, int read_write)
{
	fdc.dma_state = state;
	fdc.dma_read_write = read_write;
	pass_dma(device->machine);
}

running_device *pc_fdc_get_drive(running_device *device, int floppy_index)
{
	if (fdc.intf.get_image != nullptr)
		return fdc.intf.get_image(device->machine, floppy_index);
	return floppy_get_device(device->machine, floppy_index);
}

uint8_t pc_fdc_data_rate(running_machine *)
{
	return fdc.data_rate;
}
