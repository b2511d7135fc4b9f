// t6721.cpp - the Toshiba 6721A speech device's handshake.
#include "emu/sound/t6721.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "lib/util/dynstr.h"

#include <cstring>

namespace {

// Tracks the handshake between a host and a speech device without producing sound. A command write
// latches a number and a strobe runs it; command 1 arms the timer, whose ticks release busy, while
// the sixth byte of a frame raises it. Status reads report what ticks and writes last left in the
// shared state. The timer is allocated at start, before a command can arm it.
constexpr int FRAME_TICKS = 160;   // 20 ms at 8,000 ticks a second

struct t6721_state
{
	emu_timer *timer;
	int32_t busy, end_of_sample, playing;
	uint8_t command_data;
	int32_t command_state;   // 0 idle, 1 the next strobe sets the rate, 2 the next is ignored
	int32_t rate;
	uint8_t sample_data[6];
	uint8_t sample_index;
	uint8_t state;
	// Ticks counted since command 1, held once it reaches FRAME_TICKS.
	int32_t sample_timeindex;
};

t6721_state *get_token(running_device *device)
{
	return static_cast<t6721_state *>(device->token);
}

void speech_tick(running_machine *, void *ptr, int32_t)
{
	t6721_state *t = static_cast<t6721_state *>(ptr);
	if (!t->playing)
		return;
	// The first 160 ticks after command 1 only count. The 161st and later ones fall through to the
	// frame check, because the count is rewound only by command 1 or a reset.
	if (t->sample_timeindex < FRAME_TICKS)
	{
		t->sample_timeindex++;
		return;
	}
	// A frame of six 0xff bytes marks the end of the speech; a single different byte keeps
	// end_of_sample at 0.
	bool silent = true;
	for (uint8_t b : t->sample_data)
		silent = silent && b == 0xff;
	t->busy = 0;
	t->end_of_sample = silent ? 1 : 0;
}

void execute(t6721_state *t)
{
	switch (t->command_data)
	{
		case 1:
		{
			const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / 8000);
			timer_arm(t->timer, attotime_zero, 0, period);
			t->playing = 1;
			t->end_of_sample = 0;
			t->sample_timeindex = 0;
			break;
		}
		case 2:
			t->end_of_sample = 0;
			timer_set_enabled(t->timer, 0);
			t->playing = 0;
			break;
		// The host writes 5, a strobe, 3, a strobe: the second strobe stores 3 as the rate in
		// t6721_speech_w and does not come here.
		case 5: t->command_state = 1; break;
		case 6: t->command_state = 2; break;
		case 9:
		// The timer is left running, unlike command 2; its ticks return early while playing is 0.
		case 11: t->playing = 0; break;
		default: break;
	}
}

void t6721_start(running_device *device)
{
	t6721_state *t = get_token(device);
	running_machine *machine = device->machine;
	t->timer = timer_alloc(machine, speech_tick, t, __FILE__, __LINE__, "t6721_speech_timer");
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	const struct { const char *name; void *field; uint32_t size, count; } entries[] = {
		{ "t6721->sample_data", t->sample_data, 1, 6 },
		{ "t6721->sample_index", &t->sample_index, 1, 1 },
		{ "t6721->busy", &t->busy, 4, 1 },
		{ "t6721->end_of_sample", &t->end_of_sample, 4, 1 },
		{ "t6721->playing", &t->playing, 4, 1 },
		{ "t6721->rate", &t->rate, 4, 1 },
		{ "t6721->command_data", &t->command_data, 1, 1 },
		{ "t6721->command_state", &t->command_state, 4, 1 },
		{ "t6721->state", &t->state, 1, 1 },
		{ "t6721->sample_timeindex", &t->sample_timeindex, 4, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, module, tag, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	// the next sample byte's place in the frame
	state_require_index(machine, t->sample_index, int64_t(sizeof(t->sample_data)), "the t6721's sample index");
}

void t6721_reset(running_device *device)
{
	t6721_state *t = get_token(device);
	// The timer is not touched. If it is armed its ticks go on, but do nothing until command 1
	// sets playing again.
	t->busy = t->end_of_sample = t->playing = 0;
	t->command_data = 0;
	t->command_state = 0;
	t->rate = 0;
	std::memset(t->sample_data, 0, sizeof(t->sample_data));
	t->sample_index = 0;
	t->state = 0;
	t->sample_timeindex = 0;
}

} // anonymous namespace

uint8_t t6721_speech_r(running_device *device, uint32_t offset)
{
	const t6721_state *t = get_token(device);
	if (offset != 1)
		return 0xff;
	// End of sample hides the busy state. Otherwise bit 7 carries it: clear in 0x41, set in 0xc1.
	if (t->end_of_sample)
		return 0x01;
	return t->busy ? 0x41 : 0xc1;
}

void t6721_speech_w(running_device *device, uint32_t offset, uint8_t data)
{
	t6721_state *t = get_token(device);
	switch (offset)
	{
		case 0:
			// Bit 7 alone tells a strobe from a command. The latched command is not cleared, so
			// another strobe runs it again unless command 5 or 6 is waiting for that strobe.
			if (!(data & 0x80))
				t->command_data = data;
			else if (t->command_state == 1)
			{
				t->rate = t->command_data;
				t->command_state = 0;
			}
			else if (t->command_state == 2)
				t->command_state = 0;
			else
				execute(t);
			break;
		case 1:
			t->state = uint8_t((t->state & 0xc0) | data);
			break;
		case 2:
			t->sample_data[t->sample_index] = data;
			// The index wraps before the next write, so it stays within 0-5 and the next frame
			// overwrites this one.
			if (++t->sample_index == 6)
			{
				t->sample_index = 0;
				t->busy = 1;
				t->state = 0;
			}
			break;
	}
}

void t6721_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(t6721_state); break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(t6721_start); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(t6721_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Toshiba 6721A"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Toshiba 6721A"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/t6721"); break;
	}
}
