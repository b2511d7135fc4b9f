// input.cpp - the registry of input devices and their items.
#include "emu/input.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "lib/util/options.h"

#include <cctype>
#include <cstring>

// Friendly class prefixes, by class number.
static const char *const devclass_friendly[DEVICE_CLASS_MAXIMUM] = { "", "Kbd", "Mouse", "Gun", "Joy" };

namespace {

// Pool records of the registry; their strings go with them.
struct device_record : _input_device
{
	~device_record() { dynstr_destroy(&name); }
};

struct item_record : _input_device_item
{
	~item_record()
	{
		dynstr_destroy(&name);
		dynstr_destroy(&token);
	}
};

} // namespace

static input_item_class item_natural_class(int devclass, int itemid)
{
	if (itemid <= ITEM_ID_CANCEL || itemid == ITEM_ID_OTHER_SWITCH ||
	    (itemid >= ITEM_ID_BUTTON1 && itemid <= ITEM_ID_ADD_SWITCH16))
		return ITEM_CLASS_SWITCH;
	if (itemid == ITEM_ID_OTHER_AXIS_RELATIVE || devclass == DEVICE_CLASS_MOUSE ||
	    (itemid >= ITEM_ID_ADD_RELATIVE1 && itemid <= ITEM_ID_ADD_RELATIVE16))
		return ITEM_CLASS_RELATIVE;
	return ITEM_CLASS_ABSOLUTE;
}

// Class flags read from the core options; defaults when there is no option set.
static int option_flag(options_set *opts, const char *name, int fallback)
{
	return opts != nullptr ? options_get_bool(opts, name) : fallback;
}

void input_init(running_machine *machine)
{
	_input_private *state = resource_pool_alloc_clear<_input_private>(machine, __FILE__, __LINE__);
	machine->input_data = state;

	options_set *opts = get_core_options();
	state->device_list[DEVICE_CLASS_KEYBOARD].enabled = 1;
	state->device_list[DEVICE_CLASS_MOUSE].enabled = uint8_t(option_flag(opts, "mouse", 0));
	state->device_list[DEVICE_CLASS_LIGHTGUN].enabled = uint8_t(option_flag(opts, "lightgun", 0));
	state->device_list[DEVICE_CLASS_JOYSTICK].enabled = uint8_t(option_flag(opts, "joystick", 1));
	state->device_list[DEVICE_CLASS_KEYBOARD].multi = uint8_t(option_flag(opts, "multikeyboard", 0));
	state->device_list[DEVICE_CLASS_MOUSE].multi = uint8_t(option_flag(opts, "multimouse", 0));
	state->device_list[DEVICE_CLASS_LIGHTGUN].multi = 1;
	state->device_list[DEVICE_CLASS_JOYSTICK].multi = 1;
}

void input_device_class_enable(running_machine *machine, input_device_class devclass, int enable)
{
	fatal_check(devclass > DEVICE_CLASS_INVALID && devclass < DEVICE_CLASS_MAXIMUM, "Invalid input device class");
	machine->input_data->device_list[devclass].enabled = uint8_t(enable);
}

int input_device_class_enabled(running_machine *machine, input_device_class devclass)
{
	fatal_check(devclass > DEVICE_CLASS_INVALID && devclass < DEVICE_CLASS_MAXIMUM, "Invalid input device class");
	return machine->input_data->device_list[devclass].enabled;
}

input_device *input_device_add(running_machine *machine, input_device_class devclass, const char *name,
                               void *internal)
{
	fatal_check(machine_get_phase(machine) == MACHINE_PHASE_INIT, "Can only call input_device_add at init time!");
	fatal_check(devclass > DEVICE_CLASS_INVALID && devclass < DEVICE_CLASS_MAXIMUM, "Invalid input device class");
	input_device_list *devlist = &machine->input_data->device_list[devclass];

	device_record *device = resource_pool_alloc_clear<device_record>(machine, __FILE__, __LINE__);
	dynstr_init(&device->name);
	dynstr_copy_cstr(&device->name, name);

	input_device **newlist =
	    resource_pool_alloc_array<input_device *>(machine, uint32_t(devlist->count + 1), __FILE__, __LINE__);
	if (devlist->count > 0)
		std::memcpy(newlist, devlist->list, sizeof(newlist[0]) * size_t(devlist->count));
	if (devlist->list != nullptr)
		resource_pool_remove(machine, devlist->list);
	devlist->list = newlist;
	devlist->list[devlist->count++] = device;

	device->machine = machine;
	device->devclass = devclass;
	device->devindex = devlist->count - 1;
	device->internal = internal;

	channel_printf_verbose("Input: Adding %s #%d: %s\n", devclass_friendly[devclass], devlist->count, name);
	return device;
}

void input_device_item_add(input_device *device, const char *name, void *internal, input_item_id itemid,
                           input_item_state_callback getstate)
{
	fatal_check(machine_get_phase(device->machine) == MACHINE_PHASE_INIT,
	            "Can only call input_device_item_add at init time!");
	fatal_check(itemid > ITEM_ID_INVALID && itemid < ITEM_ID_ABSOLUTE_MAXIMUM, "Invalid input item id");

	int finalid = itemid;
	if (itemid >= ITEM_ID_OTHER_SWITCH && itemid <= ITEM_ID_OTHER_AXIS_RELATIVE)
	{
		finalid = ITEM_ID_MAXIMUM + 1;
		while (finalid < ITEM_ID_ABSOLUTE_MAXIMUM && device->item[finalid] != nullptr)
			finalid++;
		fatal_check(finalid < ITEM_ID_ABSOLUTE_MAXIMUM, "No input item id left on the device");
	}

	item_record *item = resource_pool_alloc_clear<item_record>(device->machine, __FILE__, __LINE__);
	dynstr_init(&item->name);
	dynstr_init(&item->token);

	device->item[finalid] = item;
	if (finalid > device->maxitem)
		device->maxitem = finalid;

	item->devclass = device->devclass;
	item->devindex = device->devindex;
	dynstr_copy_cstr(&item->name, name);
	item->internal = internal;
	item->itemclass = item_natural_class(device->devclass, itemid);
	item->itemid = finalid;
	item->getstate = getstate;

	// An "other" item's token is its name in upper case without blanks and underscores.
	if (finalid > ITEM_ID_MAXIMUM)
	{
		char token[256];
		size_t len = 0;
		for (const char *src = name; *src != 0 && len + 1 < sizeof(token); src++)
			if (*src != ' ' && *src != '_')
				token[len++] = char(std::toupper(static_cast<unsigned char>(*src)));
		token[len] = 0;
		dynstr_copy_cstr(&item->token, token);
	}
}
