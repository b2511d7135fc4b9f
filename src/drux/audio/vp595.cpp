// vp595.cpp - the VP-595 simple sound board.
#include "drux/audio/vp595.h"

#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/sound/cdp1863.h"

#include <cstring>

namespace {

// Wraps a single tone generator with a fixed second clock as a sound board. The machine
// configuration creates the generator, start looks it up by tag, and the port and Q handlers pass
// their values on to it. Start must therefore have run before either handler is called.
constexpr int32_t VP595_CLOCK2 = 440560;

struct vp595_state
{
	// Found once at start and kept, so that writes need no lookup by tag.
	running_device *cdp1863;
};

vp595_state *get_token(running_device *device)
{
	return static_cast<vp595_state *>(device->token);
}

// clang-format off
MCONFIG_START(vp595_config)
	MCONFIG_SOUND_ADD("u1", SOUND_CDP1863, 0)
	MCONFIG_CDP1863_CLOCK2(VP595_CLOCK2)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
MCONFIG_END
// clang-format on

void vp595_start(running_device *device)
{
	// The tag must be the one given in vp595_config.
	get_token(device)->cdp1863 = device_find_subdevice(device, "u1");
}

} // anonymous namespace

void vp595_install_write_handlers(running_device *device, address_space *io, int enabled)
{
	// Mapping and unmapping cover the same single address; the two calls have to stay in step.
	if (enabled)
		memory_install_device_handler8(io, device, 0x03, 0x03, 0, 0, nullptr, nullptr, vp595_cdp1863_w,
		                               "vp595_cdp1863_w", 0);
	else
		memory_unmap_range(io, 0x03, 0x03, 0, 0, 0, 1, 1);
}

void vp595_q_w(running_device *device, int level)
{
	cdp1863_output_enable_w(get_token(device)->cdp1863, level);
}

void vp595_cdp1863_w(running_device *device, uint32_t, uint8_t data)
{
	// Only 0 is replaced: 0x00 reaches the latch as 0x80, while 0x01 goes through as 0x01.
	cdp1863_str_w(get_token(device)->cdp1863, 0, data == 0 ? 0x80 : data);
}

void vp595_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(vp595_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_MACHINE_CONFIG:      info->p = const_cast<machine_config_token *>(vp595_config); break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(vp595_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "RCA VP595"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "RCA VIP"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/audio/vp595.cpp"); break;
	}
}
