// pc_fdc.cpp - the PC floppy glue around a uPD765.
#include "drux/machine/pc_fdc.h"

#include "drux/devices/flopdrv.h"
#include "emu/machine.h"

namespace {

struct pc_fdc_state
{
	pc_fdc_interface intf;
	uint8_t          dor, data_rate, ccr;
	int              int_state, tc_state;
};

pc_fdc_state fdc;

running_device *controller(running_machine *machine)
{
	return fdc.intf.get_upd765 != nullptr ? fdc.intf.get_upd765(machine) : nullptr;
}

bool enabled()
{
	return (fdc.dor & 0x0c) == 0x0c;
}

void update_interrupt(running_machine *machine)
{
	if (fdc.intf.pc_fdc_interrupt != nullptr)
		fdc.intf.pc_fdc_interrupt(machine, fdc.int_state && (fdc.dor & 0x08) ? 1 : 0);
}

void fdc_interrupt(running_device *device, int state)
{
	fdc.int_state = state;
	update_interrupt(device->machine);
}

void fdc_dma_drq(running_device *device, int state, int read_write)
{
	if (fdc.intf.pc_fdc_dma_drq != nullptr && (fdc.dor & 0x08))
		fdc.intf.pc_fdc_dma_drq(device->machine, state, read_write);
}

void dor_w(running_machine *machine, uint8_t data)
{
	const uint8_t previous = fdc.dor;
	fdc.dor = data;
	for (int i = 0; i < 2; i++)
	{
		running_device *drive = floppy_get_device(machine, i);
		if (drive == nullptr)
			continue;
		const bool on = (data >> (4 + i)) & 1;
		floppy_drive_set_motor_line(drive, on ? 0 : 1);
		floppy_drive_set_ready_state(drive, on ? 1 : 0, 1);
	}
	running_device *upd = controller(machine);
	if (upd != nullptr && ((previous ^ data) & 0x04))
		upd765_reset_w(upd, (data & 0x04) ? 0 : 1);
	update_interrupt(machine);
}

} // namespace

const upd765_interface pc_fdc_upd765_connected_interface =
{
	DEVCB_LINE(fdc_interrupt), fdc_dma_drq, nullptr, UPD765_RDY_PIN_CONNECTED, { "floppy0", "floppy1", nullptr, nullptr }
};

void pc_fdc_init(running_machine *, const pc_fdc_interface *intf)
{
	fdc = pc_fdc_state{};
	fdc.intf = *intf;
	fdc.dor = 0x0c;
}

uint8_t pc_fdc_r(running_machine *machine, offs_t offset)
{
	running_device *upd = controller(machine);
	switch (offset & 7)
	{
	case 4: return upd != nullptr ? upd765_status_r(upd, 0) : 0xff;
	case 5: return upd != nullptr ? upd765_data_r(upd, 0) : 0xff;
	case 7: return 0x00;
	default: return 0xff;
	}
}

void pc_fdc_w(running_machine *machine, offs_t offset, uint8_t data)
{
	running_device *upd = controller(machine);
	switch (offset & 7)
	{
	case 2: dor_w(machine, data); break;
	case 4: fdc.data_rate = data; break;
	case 5:
		if (upd != nullptr)
			upd765_data_w(upd, 0, data);
		break;
	case 7: fdc.ccr = data; break;
	default: break;
	}
}

void pc_fdc_set_terminal_count(running_machine *machine, int state)
{
	fdc.tc_state = state;
	running_device *upd = controller(machine);
	if (upd != nullptr && enabled())
		upd765_tc_w(upd, state);
}
