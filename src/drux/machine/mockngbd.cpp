// mockngbd.cpp - the Mockingboard.
#include "mockngbd.h"

#include "emu/sound/ay8910.h"
#include "emu/state.h"

#include <cstring>

namespace {

// Passes bytes from the CPU to two AY sound chips through one latch per chip. A write to a latch
// offset only stores the byte; a command written to the matching control offset then hands it to
// the chip as a register number or as data, so the latch must be filled first.
struct mockingboard_token
{
	uint8_t latch[2];
	running_device *ay[2];
};

mockingboard_token *get_token(running_device *device)
{
	return static_cast<mockingboard_token *>(device->token);
}

void mockingboard_start(running_device *device)
{
	mockingboard_token *mb = get_token(device);
	// Looked up by tag once at start; mockingboard_w tests the pointers for null before using
	// them.
	mb->ay[0] = machine_find_device(device->machine, "ay8913.1");
	mb->ay[1] = machine_find_device(device->machine, "ay8913.2");
	// Both latches are saved as one entry of two single-byte elements.
	state_register_entry(device->machine, "Apple II Mockingboard", dynstr_text(&device->tag), 0, "latch", mb->latch,
	                     sizeof(mb->latch[0]), 2, __FILE__, __LINE__);
}

void mockingboard_reset(running_device *device)
{
	mockingboard_token *mb = get_token(device);
	mb->latch[0] = mb->latch[1] = 0;
}

} // anonymous namespace

uint8_t mockingboard_r(running_device *, offs_t)
{
	return 0;
}

void mockingboard_w(running_device *device, offs_t offset, uint8_t data)
{
	mockingboard_token *mb = get_token(device);
	// Offsets 0x80 and 0x81 pick the second chip, anything else the first.
	const int chip = (offset & 0xff) == 0x80 || (offset & 0xff) == 0x81;
	switch (offset & 0xff)
	{
		case 0x01:
		case 0x81:
			mb->latch[chip] = data;
			break;
		case 0x00:
		case 0x80:
			if (mb->ay[chip] == nullptr)
				break;
			// Setting register 8 to 15 on the first chip takes four writes: 8 to 0x01, 7 to 0x00,
			// 15 to 0x01, 6 to 0x00. The latch keeps its byte after a command.
			if (data == 6)
				ay8910_data_w(mb->ay[chip], 0, mb->latch[chip]);
			else if (data == 7)
				ay8910_address_w(mb->ay[chip], 0, mb->latch[chip]);
			else if (data == 0)
				device_call_reset(mb->ay[chip]);
			break;
	}
}

void mockingboard_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(mockingboard_token); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(mockingboard_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(mockingboard_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Apple II Mockingboard"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Apple II Mockingboard"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/mockngbd.cpp"); break;
	}
}
