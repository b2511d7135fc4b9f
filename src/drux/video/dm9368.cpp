// dm9368.cpp - the Fairchild DM9368 seven-segment decoder.
#include "drux/video/dm9368.h"

#include "emu/machine.h"
#include "emu/output.h"
#include "emu/state.h"

#include <cstring>

namespace {

// Segments a (bit 0) to g (bit 6) of the hexadecimal digits.
constexpr uint8_t dm9368_segments[16] = { 0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07,
                                          0x7f, 0x67, 0x77, 0x7c, 0x39, 0x5e, 0x79, 0x71 };

// digit and rbo are taken from the configuration at each start, so a saved state needs only the
// other two fields.
struct dm9368_state
{
	int32_t         digit;
	uint8_t         latch;   // saved, never changed
	// Ripple-blanking input: at 0 a written zero stays dark, at any other value it is shown.
	int32_t         rbi;
	running_device *rbo;
};

dm9368_state *get_safe_token(running_device *device)
{
	return static_cast<dm9368_state *>(device->token);
}

void dm9368_device_start(running_device *device)
{
	dm9368_state *chip = get_safe_token(device);
	const dm9368_config *config = static_cast<const dm9368_config *>(device->baseconfig->inline_config);
	chip->digit = config->digit;
	// Only the device pointer is fetched here; the neighbour's token is first touched by a write.
	// A null tag ends the chain.
	chip->rbo = config->rbo_tag != nullptr ? machine_find_device(device->machine, config->rbo_tag) : nullptr;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	state_register_entry(device->machine, module, tag, 0, "dm9368->latch", &chip->latch, 1, 1, __FILE__, __LINE__);
	state_register_entry(device->machine, module, tag, 0, "dm9368->rbi", &chip->rbi, 4, 1, __FILE__, __LINE__);
}

} // anonymous namespace

void dm9368_w(running_device *device, uint32_t, uint8_t data)
{
	dm9368_state *chip = get_safe_token(device);
	const int value = data & 0x0f;
	// Only a zero can be blanked. If the first of three chained decoders has rbi 0, writing 0, 0,
	// 5 in chain order gives dark, dark, 0x6d; writing 0, 4, 0 gives dark, 0x66, 0x3f, because the
	// 4 raises the last one's rbi.
	const bool blank = value == 0 && chip->rbi == 0;
	output_store_indexed_value("digit", chip->digit, blank ? 0 : dm9368_segments[value]);
	// The neighbour's output is not redrawn here, so a number must be written from its leading
	// digit onwards. The token is cast to this file's state, so rbo has to be another DM9368.
	if (chip->rbo != nullptr)
		get_safe_token(chip->rbo)->rbi = blank ? 0 : 1;
}

void dm9368_set_ripple_blank(running_device *device, int level)
{
	get_safe_token(device)->rbi = level;
}

void dm9368_device_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(dm9368_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(dm9368_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(dm9368_device_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Fairchild DM9368"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Fairchild DM9368"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/video/dm9368"); break;
	}
}
