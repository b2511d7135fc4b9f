// imgdisp.cpp - the per-frame status display of the image devices.
#include "drux/imgdisp.h"

#include "drux/image.h"
#include "emu/machine.h"

// Looks up each image device's display function through its static configuration, so a device
// takes part merely by answering IMAGE_INFO_DISPLAY; outside the running phase the device list is
// not walked at all.
void image_display_status_all(running_machine *machine)
{
	if (machine_get_phase(machine) != MACHINE_PHASE_RUNNING)
		return;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
	{
		if (!is_image_device(device))
			continue;
		const device_display_func display =
			reinterpret_cast<device_display_func>(device_config_get_info_fct(device->baseconfig, IMAGE_INFO_DISPLAY));
		if (display != nullptr)
			(*display)(device);
	}
}
