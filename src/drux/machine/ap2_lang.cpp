// ap2_lang.cpp - the Apple ][ Language Card.
#include "ap2_lang.h"

#include "drux/drivers/apple2.h"

#include <cstring>

namespace {

// Turns an access to the card's switches into a new setting of the three language-card flags.
// Reads and writes both go through apple2_langcard_switch, which looks at the offset alone, so a
// read has the same side effect as a write and the written byte plays no part.
struct apple2_langcard_token
{
	int unused;
};

void apple2_langcard_start(running_device *) {}

void apple2_langcard_switch(running_device *device, offs_t offset)
{
	// Built from zero and passed with all three bits in the last argument, so a flag not set below
	// goes out as clear. Offset 0x0B gives LC_READ and LC_WRITE; offset 0x02 gives LC_BANK2 alone.
	uint32_t flags = 0;
	if (!(offset & 0x08))
		flags |= LC_BANK2;
	if ((offset & 0x03) == 0 || (offset & 0x03) == 3)
		flags |= LC_READ;
	if (offset & 0x01)
		flags |= LC_WRITE;
	apple2_set_flags(device->machine, flags, LC_READ | LC_BANK2 | LC_WRITE);
}

} // anonymous namespace

uint8_t apple2_langcard_r(running_device *device, offs_t offset)
{
	apple2_langcard_switch(device, offset);
	return 0;
}

void apple2_langcard_w(running_device *device, offs_t offset, uint8_t)
{
	apple2_langcard_switch(device, offset);
}

void apple2_langcard_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(apple2_langcard_token); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(apple2_langcard_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Apple II Language Card"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Apple II Language Card"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/ap2_lang.cpp"); break;
	}
}
