// vp550.cpp - the VP-550 and VP-551 super sound boards.
#include "drux/audio/vp550.h"

#include "emu/cpuexec.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/sound/cdp1863.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Runs both sound boards on one state and one set of helpers; they differ in name, machine
// configuration and number of tone generators. Starting a board looks up its generators and
// allocates the sync timer, and the register handlers then reach both through the device token.
// Latch and octave writes go to one generator, the Q line goes to all of them. The sync register
// starts or stops a periodic timer whose tick asserts the CPU's interrupt line, and a reset drops
// that line again.
constexpr int MAX_CHANNELS = 4;
constexpr attotime SYNC_PERIOD = { 0, ATTOSECONDS_PER_SECOND / 50 };   // 20 ms

struct vp550_state
{
	// Only the first channels entries are filled by board_start, so a loop or index must stay
	// below that count.
	running_device *channel[MAX_CHANNELS];
	int             channels;
	emu_timer *     sync_timer;
	int32_t         sync;   // the timer runs while 1
};

vp550_state *get_token(running_device *device)
{
	return static_cast<vp550_state *>(device->token);
}

// In channel order; each tag must match one in the machine configurations below, since board_start
// looks the generators up by it. The VP-550 uses the first two.
const char *const CHANNEL_TAGS[MAX_CHANNELS] = { "u1", "u2", "cdp1863c", "cdp1863d" };

// clang-format off
MCONFIG_START(vp550_config)
	MCONFIG_SOUND_ADD("u1", SOUND_CDP1863, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_SOUND_ADD("u2", SOUND_CDP1863, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
MCONFIG_END

MCONFIG_START(vp551_config)
	MCONFIG_INCLUDE(vp550_config)
	MCONFIG_SOUND_ADD("cdp1863c", SOUND_CDP1863, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_SOUND_ADD("cdp1863d", SOUND_CDP1863, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
MCONFIG_END
// clang-format on

void set_sync(running_device *device, int on)
{
	// The flag is kept beside the timer because it is what the saved state holds. Arming gives a
	// first tick after 20 ms and then one every 20 ms; a further write of 1 arms it again with a
	// full period.
	vp550_state *board = get_token(device);
	board->sync = on;
	if (on)
		timer_arm(board->sync_timer, SYNC_PERIOD, 0, SYNC_PERIOD);
	else
		timer_set_enabled(board->sync_timer, 0);
}

// After a state load the flag decides: with sync at 0 the timer is switched off, with 1 it is left
// alone.
void sync_postload(running_machine *, void *param)
{
	running_device *device = static_cast<running_device *>(param);
	if (!get_token(device)->sync)
		timer_set_enabled(get_token(device)->sync_timer, 0);
}

void board_start(running_device *device, int channels)
{
	vp550_state *board = get_token(device);
	board->channels = channels;
	for (int i = 0; i < channels; i++)
		board->channel[i] = device_find_subdevice(device, CHANNEL_TAGS[i]);
	board->sync_timer = timer_alloc(device->machine, vp550_sync_tick, device, __FILE__, __LINE__, "vp550_sync_tick");
	// The entry is registered as one item of 4 bytes, so sync has to remain a 32-bit field.
	state_register_entry(device->machine, running_device_name(device), dynstr_text(&device->tag), 0, "vp550->sync",
	                     &board->sync, 4, 1, __FILE__, __LINE__);
	state_register_postload_callback(device->machine, sync_postload, device);
}

void vp550_start(running_device *device) { board_start(device, 2); }
void vp551_start(running_device *device) { board_start(device, 4); }

// The channels, the sync stopped and the CPU's interrupt line dropped.
void vp550_reset(running_device *device)
{
	vp550_state *board = get_token(device);
	for (int i = 0; i < board->channels; i++)
		device_call_reset(board->channel[i]);
	// The timer is stopped as well as the line cleared, or the next tick would assert the line
	// again.
	set_sync(device, 0);
	if (device->machine->firstcpu != nullptr)
		cpu_queue_input_line(device->machine->firstcpu, 0, CLEAR_LINE);
}

// The two handlers below exist because a write handler gets no channel number; each fixes one.
// Both boards have channels 0 and 1, so no range check is needed here.
void latch_w(running_device *device, int channel, uint8_t data)
{
	cdp1863_str_w(get_token(device)->channel[channel], 0, data);
}

void vp550_latch0_w(running_device *device, uint32_t, uint8_t data) { latch_w(device, 0, data); }
void vp550_latch1_w(running_device *device, uint32_t, uint8_t data) { latch_w(device, 1, data); }

void q_w(running_device *device, int level)
{
	vp550_state *board = get_token(device);
	for (int i = 0; i < board->channels; i++)
		cdp1863_output_enable_w(board->channel[i], level);
}

// The answers common to both boards; the two get_info functions pass in what differs.
void info(uint32_t state, deviceinfo *info, const char *name, const machine_config_token *config, genf start)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(vp550_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_MACHINE_CONFIG:      info->p = const_cast<machine_config_token *>(config); break;
		case DEVICE_INFO_START:               info->f = start; break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(vp550_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, name); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "RCA VIP"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/audio/vp550.cpp"); break;
	}
}

} // anonymous namespace

void vp550_sync_tick(running_machine *machine, void *, int32_t)
{
	// The line is asserted and left so; the tick does not clear it.
	cpu_queue_input_line(machine->firstcpu, 0, ASSERT_LINE);
}

void vp550_install_write_handlers(running_device *device, address_space *program, int enabled)
{
	if (!enabled)
	{
		// These are the addresses of the table below; an address added to one must be added to the
		// other.
		for (offs_t a : { 0x8001, 0x8002, 0x8003, 0x8010, 0x8020, 0x8030 })
			memory_unmap_range(program, a, a, 0, 0, 0, 1, 1);
		return;
	}
	const struct
	{
		offs_t                address;
		device_write8_handler handler;
		const char *          name;
	} registers[] = {
		{ 0x8001, vp550_latch0_w, "vp550_latch0_w" }, { 0x8002, vp550_latch1_w, "vp550_latch1_w" },
		{ 0x8003, vp550_octave_w, "vp550_octave_w" }, { 0x8010, vp550_vlmn_w, "vp550_vlmn_w" },
		{ 0x8020, vp550_vlmn_w, "vp550_vlmn_w" },     { 0x8030, vp550_sync_w, "vp550_sync_w" },
	};
	for (const auto &r : registers)
		memory_install_device_handler8(program, device, r.address, r.address, 0, 0, nullptr, nullptr, r.handler,
		                               r.name, 0);
}

void vp551_install_write_handlers(running_device *, address_space *, int) {}

void vp550_q_w(running_device *device, int level) { q_w(device, level); }
void vp551_q_w(running_device *device, int level) { q_w(device, level); }

void vp550_octave_w(running_device *device, uint32_t, uint8_t data)
{
	vp550_state *board = get_token(device);
	const int channel = (data >> 2) & 3;
	// Two bits can name channels 2 and 3, which the VP-550 lacks; its entries for them are not
	// filled in.
	if (channel >= board->channels)
		return;
	// For data 0x15 the channel is 1, bit 4 is on and the low bits are 1, so the clock is shifted
	// by 2: a quarter of the board clock.
	const int clock2 = (data & 0x10) ? int(device->clock >> (3 - (data & 3))) : 0;
	cdp1863_clock2_set(board->channel[channel], clock2);
}

void vp550_vlmn_w(running_device *, uint32_t, uint8_t) {}

void vp550_sync_w(running_device *device, uint32_t, uint8_t data)
{
	set_sync(device, data & 1);
}

void vp550_get_info(const device_config *, uint32_t state, deviceinfo *i)
{
	info(state, i, "RCA VP550", vp550_config, reinterpret_cast<genf>(vp550_start));
}

void vp551_get_info(const device_config *, uint32_t state, deviceinfo *i)
{
	info(state, i, "RCA VP551", vp551_config, reinterpret_cast<genf>(vp551_start));
}
