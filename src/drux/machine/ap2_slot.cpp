// ap2_slot.cpp - the Apple ][ expansion slot device.
#include "ap2_slot.h"

#include "drux/drivers/apple2.h"

#include <cstdio>
#include <cstring>

namespace {

// Routes accesses to a slot's three windows to the handlers of the card plugged into it. The start
// function resolves the configured tag to a device once, and each access then pairs that pointer
// with a handler from the inline configuration, so the start must have run before the first
// access. Handlers receive the card's device, not the slot's.
struct apple2_slot_token
{
	running_device *target;
};

apple2_slot_token *get_token(running_device *device)
{
	return static_cast<apple2_slot_token *>(device->token);
}

const apple2_slot_config *get_config(running_device *device)
{
	return static_cast<const apple2_slot_config *>(device->baseconfig->inline_config);
}

void apple2_slot_start(running_device *device)
{
	const apple2_slot_config *config = get_config(device);
	// A null tag is an empty slot; the null target is what the access functions test.
	get_token(device)->target = config->tag != nullptr ? machine_find_device(device->machine, config->tag) : nullptr;
}

} // anonymous namespace

running_device *apple2_slot_lookup(running_machine *machine, int slotnum)
{
	// "slot_7" needs seven bytes with its terminator; snprintf cuts a longer name instead of
	// overrunning.
	char tag[16];
	std::snprintf(tag, sizeof(tag), "slot_%d", slotnum);
	return machine_find_device(machine, tag);
}

uint8_t apple2_slot_r(running_device *slot, offs_t offset)
{
	running_device *target = get_token(slot)->target;
	const apple2_slot_config *config = get_config(slot);
	return (target != nullptr && config->rh != nullptr) ? (*config->rh)(target, offset) : 0;
}

void apple2_slot_w(running_device *slot, offs_t offset, uint8_t data)
{
	running_device *target = get_token(slot)->target;
	const apple2_slot_config *config = get_config(slot);
	if (target != nullptr && config->wh != nullptr)
		(*config->wh)(target, offset, data);
}

uint8_t apple2_slot_rom_r(running_device *slot, offs_t offset)
{
	running_device *target = get_token(slot)->target;
	const apple2_slot_config *config = get_config(slot);
	// A handler settles the matter even without a device: the read is then 0 and does not fall
	// through to the slot-ROM tail.
	if (config->rhcnxx != nullptr)
		return target != nullptr ? (*config->rhcnxx)(target, offset) : 0;
	// Slot 0 has no ROM page of its own, as C000-C0FF is the I/O page, so it reads the floating
	// bus.
	if (config->slotnum > 0)
		return apple2_slotrom_tail_r(slot->machine, config->slotnum, offset);
	return apple2_floating_bus_value(slot->machine);
}

void apple2_slot_rom_w(running_device *slot, offs_t offset, uint8_t data)
{
	running_device *target = get_token(slot)->target;
	const apple2_slot_config *config = get_config(slot);
	if (target != nullptr && config->whcnxx != nullptr)
		(*config->whcnxx)(target, offset, data);
}

uint8_t apple2_slot_c800_r(running_device *slot, offs_t offset)
{
	running_device *target = get_token(slot)->target;
	const apple2_slot_config *config = get_config(slot);
	// Ownership of the shared window is not checked here; the caller has to pass the slot that
	// holds it.
	return (target != nullptr && config->rhc800 != nullptr) ? (*config->rhc800)(target, offset) : 0;
}

void apple2_slot_c800_w(running_device *slot, offs_t offset, uint8_t data)
{
	running_device *target = get_token(slot)->target;
	const apple2_slot_config *config = get_config(slot);
	if (target != nullptr && config->whc800 != nullptr)
		(*config->whc800)(target, offset, data);
}

void apple2_slot_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(apple2_slot_token); break;
		// get_config casts the inline bytes to this struct, so the size must stay that of the
		// whole struct.
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(apple2_slot_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(apple2_slot_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Apple II Slot"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Apple II Slot"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/ap2_slot.cpp"); break;
	}
}
