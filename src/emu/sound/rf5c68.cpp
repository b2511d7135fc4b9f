// rf5c68.cpp - the Ricoh RF5C68.
#include "emu/sound/rf5c68.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <algorithm>
#include <cstring>

namespace {

// Plays eight channels out of a shared wave memory and mixes them into a stereo stream. rf5c68_w
// first has the stream rendered up to the present and then changes the registers, so rf5c68_update
// sees each setting from the moment it was written. The update walks every enabled channel through
// the memory, follows end markers to the loop address and leaves each position ready for the next
// call. The host fills the same memory through rf5c68_mem_w, in the bank last chosen with register
// 7.
constexpr int CHANNELS = 8;
constexpr uint32_t WAVE_BYTES = 0x10000;
constexpr uint32_t WINDOW_BYTES = 0x1000;

struct rf5c68_channel
{
	uint8_t  enabled;
	uint8_t  envelope;
	uint8_t  pan;          // bits 0-3 left, 4-7 right
	uint8_t  start_page;
	// Bits 11-26 are the byte address. Carries above them are left in place and masked off when
	// the wave memory is read.
	uint32_t position;     // 11-bit fraction
	uint16_t step;
	uint16_t loop_start;
};

struct rf5c68_state
{
	sound_stream *   stream;
	rf5c68_channel   channel[CHANNELS];
	uint8_t          channel_select;
	uint8_t          window_bank;
	uint8_t          sound_on;
	uint8_t          data[WAVE_BYTES];
	void           (*sample_end_callback)(running_device *device, int block);
	running_device * device;
};

rf5c68_state *get_safe_token(running_device *device)
{
	return static_cast<rf5c68_state *>(device->token);
}

void rf5c68_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	rf5c68_state *chip = static_cast<rf5c68_state *>(param);
	stream_sample_t *left = outputs[0];
	stream_sample_t *right = outputs[1];
	std::memset(left, 0, size_t(samples) * sizeof(*left));
	std::memset(right, 0, size_t(samples) * sizeof(*right));
	// With the sound off the outputs stay zero and no position moves, so enabled channels resume
	// where they stood.
	if (!chip->sound_on)
		return;

	for (rf5c68_channel &chan : chip->channel)
	{
		if (!chan.enabled)
			continue;
		// The product is at most 15 x 255 = 3825, so one byte can add (127 x 3825) >> 5 = 15180.
		// Three loud channels already pass 16 bits, hence the clamp after mixing.
		const int lv = (chan.pan & 0x0f) * chan.envelope;
		const int rv = (chan.pan >> 4) * chan.envelope;
		for (int j = 0; j < samples; j++)
		{
			// The call comes before the byte is fetched, so wave data the routine changes is heard
			// at once. Shifting by 24 divides the byte address by 8 KB: the block ends at 0x0FFF
			// and 0x1FFF both report 0.
			if (chip->sample_end_callback != nullptr && ((chan.position >> 11) & 0xfff) == 0xfff)
				(*chip->sample_end_callback)(chip->device, int(chan.position >> 24));

			int sample = chip->data[(chan.position >> 11) & 0xffff];
			if (sample == 0xff)
			{
				// The fraction is dropped, so a loop restarts exactly on its first byte. That byte
				// is fetched here because the marker itself must not be played as a sample.
				chan.position = uint32_t(chan.loop_start) << 11;
				sample = chip->data[chan.loop_start];
				if (sample == 0xff)
					break;
			}
			chan.position += chan.step;

			// 0x85 adds 5 and 0x05 subtracts 5, before scaling. Shifting the magnitude rather than
			// a signed value rounds both signs towards zero.
			if (sample & 0x80)
			{
				sample &= 0x7f;
				left[j] += (sample * lv) >> 5;
				right[j] += (sample * rv) >> 5;
			}
			else
			{
				left[j] -= (sample * lv) >> 5;
				right[j] -= (sample * rv) >> 5;
			}
		}
	}

	for (int j = 0; j < samples; j++)
	{
		// Clearing the low six bits leaves steps of 64: the top value becomes 32704, and -1
		// becomes -64.
		left[j] = std::clamp(left[j], -32768, 32767) & ~0x3f;
		right[j] = std::clamp(right[j], -32768, 32767) & ~0x3f;
	}
}

void rf5c68_start(running_device *device)
{
	rf5c68_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	// A device configured without an interface has a null pointer here and simply gets no
	// sample-end routine.
	const rf5c68_interface *intf = static_cast<const rf5c68_interface *>(device->baseconfig->static_config);

	chip->stream = stream_create(device, 0, 2, int(device->clock / 384), chip, rf5c68_update);
	chip->device = device;
	chip->sample_end_callback = (intf != nullptr) ? intf->sample_end_callback : nullptr;

	// saved so that a loaded state plays on where it was
	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	auto save = [&](uint32_t index, const char *item, void *field, uint32_t size, uint32_t count) {
		state_register_entry(machine, name, tag, index, item, field, size, count, __FILE__, __LINE__);
	};
	for (uint32_t i = 0; i < CHANNELS; i++)
	{
		rf5c68_channel *chan = &chip->channel[i];
		save(i, "chip->channel[i].enabled", &chan->enabled, 1, 1);
		save(i, "chip->channel[i].envelope", &chan->envelope, 1, 1);
		save(i, "chip->channel[i].pan", &chan->pan, 1, 1);
		save(i, "chip->channel[i].start_page", &chan->start_page, 1, 1);
		save(i, "chip->channel[i].position", &chan->position, 4, 1);
		save(i, "chip->channel[i].step", &chan->step, 2, 1);
		save(i, "chip->channel[i].loop_start", &chan->loop_start, 2, 1);
	}
	save(0, "chip->channel_select", &chip->channel_select, 1, 1);
	save(0, "chip->window_bank", &chip->window_bank, 1, 1);
	save(0, "chip->sound_on", &chip->sound_on, 1, 1);
	save(0, "chip->data", chip->data, 1, WAVE_BYTES);
	// the register writes go to the selected channel, the wave window to its bank
	state_require_index(machine, chip->channel_select, CHANNELS, "the rf5c68's channel select");
	// Both values index arrays without a test at the point of use, and the masks in rf5c68_w do
	// not cover values that come from a loaded state.
	state_require_index(machine, chip->window_bank, WAVE_BYTES / WINDOW_BYTES, "the rf5c68's wave bank");
}

} // anonymous namespace

void rf5c68_w(running_device *device, offs_t offset, uint8_t data)
{
	rf5c68_state *chip = get_safe_token(device);
	rf5c68_channel *chan = &chip->channel[chip->channel_select];
	// This has to precede the switch, or samples already due would be rendered with the new
	// register value.
	stream_update(chip->stream);
	switch (offset)
	{
		case 0: chan->envelope = data; break;
		case 1: chan->pan = data; break;
		case 2: chan->step = uint16_t((chan->step & 0xff00) | data); break;
		case 3: chan->step = uint16_t((chan->step & 0x00ff) | (data << 8)); break;
		case 4: chan->loop_start = uint16_t((chan->loop_start & 0xff00) | data); break;
		case 5: chan->loop_start = uint16_t((chan->loop_start & 0x00ff) | (data << 8)); break;
		case 6:
			chan->start_page = data;
			// 0x12 becomes byte address 0x1200, position 0x900000. A playing channel just
			// remembers the page and goes there when it is switched off.
			if (!chan->enabled)
				chan->position = uint32_t(data) << 19;
			break;
		case 7:
			// Bit 7 is taken from every write, including those that select: 0xC3 picks channel 3
			// with the sound on, while 0x43 picks it and turns the sound off.
			chip->sound_on = (data >> 7) & 1;
			if (data & 0x40)
				chip->channel_select = data & 7;
			else
				chip->window_bank = data & 15;
			break;
		case 8:
			for (int i = 0; i < CHANNELS; i++)
			{
				rf5c68_channel *c = &chip->channel[i];
				// 0xFE plays channel 0 and stops the other seven. A channel that was already
				// playing and keeps its 0 bit carries on from its position.
				c->enabled = ((data >> i) & 1) ? 0 : 1;
				if (!c->enabled)
					c->position = uint32_t(c->start_page) << 19;
			}
			break;
	}
}

uint8_t rf5c68_mem_r(running_device *device, offs_t offset)
{
	const rf5c68_state *chip = get_safe_token(device);
	// Bank 3 with offset 0x1010 reads 0x3010. The highest result, bank 15 with offset 0xFFF, is
	// 0xFFFF, the last byte of the array.
	return chip->data[chip->window_bank * WINDOW_BYTES + (offset & (WINDOW_BYTES - 1))];
}

void rf5c68_mem_w(running_device *device, offs_t offset, uint8_t data)
{
	rf5c68_state *chip = get_safe_token(device);
	chip->data[chip->window_bank * WINDOW_BYTES + (offset & (WINDOW_BYTES - 1))] = data;
}

void rf5c68_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(rf5c68_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(rf5c68_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "RF5C68"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Ricoh PCM"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/rf5c68.cpp"); break;
	}
}
