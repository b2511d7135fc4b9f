// sam6883.cpp - the 6883 synchronous address multiplexer.
#include "drux/machine/sam6883.h"

#include "drux/devices/druxram.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <cstring>

namespace {

// Holds a 16-bit control register, reports its field changes through callbacks and works out where
// video data is fetched. Bit writes and masked writes both update state and then call notify,
// which compares it with old_state, so an unchanged field stays silent. Reset and state loading
// make the two differ in every bit, so all fields are reported. The video side is separate: it
// reads its fields straight from state and steps its own counter by the scanline numbers it is
// given.
struct sam6883_state
{
	int                      type;   // 0 plain, 1 CoCo 3 built-in
	const sam6883_interface *intf;
	uint16_t                 state;
	uint16_t                 old_state;
	uint16_t                 video_position;
	int32_t                  last_scanline;
	uint8_t *                ram;   // the RAM-size device's, found at the first fetch
	running_device *         device;
};

// Takes the place of a missing interface, so after start intf is never null and only its members
// need a null test.
constexpr sam6883_interface NO_INTERFACE = {};

// rows per counter step and bytes per step, by V
constexpr uint8_t ROWS[8] = { 12, 3, 3, 2, 2, 1, 1, 1 };
// With V = 0, 192 lines make 16 steps of 32 bytes, 512 bytes in all; with V = 6 every line steps,
// giving 6144.
constexpr uint8_t BYTES[8] = { 32, 16, 32, 16, 32, 16, 32, 32 };

sam6883_state *get_token(running_device *device)
{
	return static_cast<sam6883_state *>(device->token);
}

void notify(sam6883_state *sam)
{
	const uint16_t diff = sam->state ^ sam->old_state;
	// Recorded before any callback runs, so a callback that writes the register again starts a
	// nested notify that sees only its own change.
	sam->old_state = sam->state;
	const sam6883_interface *intf = sam->intf;
	if ((diff & 0x0400) && intf->on_page_one != nullptr)
		intf->on_page_one(sam->device, (sam->state >> 10) & 1);
	if ((diff & 0x1800) && intf->on_mpu_rate != nullptr)
		intf->on_mpu_rate(sam->device, (sam->state >> 11) & 3);
	if ((diff & 0x6000) && intf->on_memory_size != nullptr)
		intf->on_memory_size(sam->device, (sam->state >> 13) & 3);
	if ((diff & 0x8000) && intf->on_map_type != nullptr)
		intf->on_map_type(sam->device, sam->state >> 15);
}

void sam_postload(running_machine *, void *param)
{
	// old_state is not saved, so after a load it still belongs to the session before it and cannot
	// serve for comparison.
	sam6883_state *sam = static_cast<sam6883_state *>(param);
	// every field counts as changed, so the machine rebuilds its map
	sam->old_state = uint16_t(~sam->state);
	notify(sam);
}

void start_common(running_device *device, int type)
{
	sam6883_state *sam = get_token(device);
	sam->device = device;
	sam->type = type;
	sam->intf = device->baseconfig->static_config != nullptr
		? static_cast<const sam6883_interface *>(device->baseconfig->static_config)
		: &NO_INTERFACE;
	sam->state = 0;
	sam->old_state = 0xffff;
	// Matches no real line, so the first fetch always counts as a new scanline.
	sam->last_scanline = -1;
	state_register_entry(device->machine, "6883sam", dynstr_text(&device->tag), 0, "sam->state", &sam->state, 2, 1,
	                     __FILE__, __LINE__);
	state_register_entry(device->machine, "6883sam", dynstr_text(&device->tag), 0, "sam->video_position",
	                     &sam->video_position, 2, 1, __FILE__, __LINE__);
	state_register_postload_callback(device->machine, sam_postload, sam);
}

void sam6883_start(running_device *device) { start_common(device, 0); }
void sam6883_gime_start(running_device *device) { start_common(device, 1); }

void sam6883_reset(running_device *device)
{
	sam6883_state *sam = get_token(device);
	sam->state = 0;
	sam->old_state = 0xffff;
	notify(sam);
}

void get_info_common(uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(sam6883_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(sam6883_reset); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "6883 SAM"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/sam6883.cpp"); break;
	}
}

} // anonymous namespace

void sam6883_set_interface(running_device *device, const sam6883_interface *intf)
{
	// Only the pointer is kept, so the structure must outlive its use here. No callback runs now:
	// the new ones hear of a field when it next changes or at reset.
	get_token(device)->intf = intf != nullptr ? intf : &NO_INTERFACE;
}

void sam6883_w(running_device *device, uint32_t offset, uint8_t)
{
	if (offset >= 32)
		return;
	sam6883_state *sam = get_token(device);
	// Offset 21 gives bit 10 and, being odd, sets it: state gains 0x0400 and on_page_one gets 1.
	// Offset 20 clears it again. The data byte plays no part.
	const uint16_t bit = uint16_t(1u << (offset >> 1));
	sam->state = (offset & 1) ? uint16_t(sam->state | bit) : uint16_t(sam->state & ~bit);
	notify(sam);
}

void sam_set_state(running_device *device, uint16_t value, uint16_t mask)
{
	sam6883_state *sam = get_token(device);
	// Moves a two-bit field in one step, where single-bit writes could report a value in between.
	sam->state = uint16_t((sam->state & ~mask) | (value & mask));
	notify(sam);
}

uint16_t sam_get_state(running_device *device)
{
	return get_token(device)->state;
}

int sam_get_memory_size(running_device *device)
{
	return (get_token(device)->state >> 13) & 3;
}

int sam_get_page_one(running_device *device)
{
	return (get_token(device)->state >> 10) & 1;
}

int sam_get_map_type(running_device *device)
{
	return get_token(device)->state >> 15;
}

uint8_t *sam_video_address(running_device *device, int scanline)
{
	sam6883_state *sam = get_token(device);
	const int v = sam->state & 7;
	// Repeated fetches on one scanline must not step the counter twice.
	if (scanline != sam->last_scanline)
	{
		// F = 2 is state 0x0010, which gives 0x0400, or 2 * 512. Later lines add to this, so a new
		// F shows only from the next scanline 0.
		if (scanline == 0)
			sam->video_position = uint16_t((sam->state & 0x3f8) << 6);
		else if (scanline % ROWS[v] == 0)
			sam->video_position = uint16_t(sam->video_position + BYTES[v]);
		sam->last_scanline = scanline;
	}
	uint32_t position = sam->video_position;
	if (sam->type == 0)
	{
		// Masks the local copy only; the counter runs on unmasked. At size 0, position 0x1200
		// fetches from 0x0200.
		const int m = (sam->state >> 13) & 3;
		position &= m == 0 ? 0x0fff : m == 1 ? 0x3fff : 0xffff;
	}
	if (sam->intf->video_base != nullptr)
		return sam->intf->video_base(device) + position;
	if (sam->ram == nullptr)
		sam->ram = druxram_get_ptr(machine_find_device(device->machine, RAM_DEFAULT_TAG));
	return sam->ram + position;
}

void sam6883_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(sam6883_start); break;
		case DEVICE_INFO_NAME:  std::strcpy(info->s, "6883 SAM"); break;
		default:                get_info_common(state, info); break;
	}
}

void sam6883_gime_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(sam6883_gime_start); break;
		case DEVICE_INFO_NAME:  std::strcpy(info->s, "6883 SAM GIME"); break;
		default:                get_info_common(state, info); break;
	}
}
