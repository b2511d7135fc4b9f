// qsound.cpp - the Q-Sound chip.
#include "emu/sound/qsound.h"

#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <cmath>
#include <cstring>

namespace {

// Mixes sixteen channels of 8-bit samples into a left and a right stream. The host builds a 16-bit
// value in a latch through qsound_w, and a further write names the register, which makes
// set_command store the value in a channel. qsound_update, the stream's callback, later reads
// those fields to step through the ROM; it also moves the address and phase itself and clears the
// key when a sample without a loop ends. qsound_start prepares the pan gains, the stream and the
// saved state that the others rely on.
constexpr int CHANNELS = 16;

struct qsound_channel
{
	int32_t bank;       // (register & 0x7F) << 16
	int32_t address;    // in the bank
	int32_t pitch;      // register x 16
	int32_t r3_value;
	int32_t loop;       // loop length; 0 = none
	int32_t end;
	int32_t vol;
	int32_t pan;        // register value
	int32_t r9_value;
	int32_t key;        // 1 while sounding
	int32_t lvol;       // pan gains
	int32_t rvol;
	int32_t lastdt;     // current sample value
	// Between output samples this holds the fraction plus the whole bytes still to be stepped;
	// qsound_update takes those off at the next sample.
	int32_t offset;     // 16.16 phase
};

struct qsound_state
{
	sound_stream *  stream;
	qsound_channel  channel[CHANNELS];
	int32_t         data;                // the 16-bit value latch
	const int8_t *  sample_rom;
	uint32_t        sample_rom_length;
	int32_t         pan_table[33];
};

qsound_state *get_safe_token(running_device *device)
{
	return static_cast<qsound_state *>(device->token);
}

// Registers 0x90-0xB9 and 0xCA-0xFF match no branch and are dropped.
void set_command(qsound_state *chip, int reg, int32_t value)
{
	if (reg < 0x80)
	{
		qsound_channel *ch = &chip->channel[reg >> 3];
		switch (reg & 7)
		{
			case 0: chip->channel[((reg >> 3) + 1) & 15].bank = (value & 0x7f) << 16; break;
			// This is the live play position, not a stored start: a write during play jumps, and
			// playing a sample again from its start needs a new write.
			case 1: ch->address = value; break;
			case 2:
				// After a zero has silenced the channel, a later non-zero pitch does not bring it
				// back; that takes a volume write.
				ch->pitch = value * 16;
				if (value == 0)
					ch->key = 0;
				break;
			case 3: ch->r3_value = value; break;
			case 4: ch->loop = value; break;
			case 5: ch->end = value; break;
			case 6:
				if (value == 0)
					ch->key = 0;
				else if (ch->key == 0)
				{
					// A channel that is already sounding skips this, so there a volume write just
					// changes the level. Clearing lastdt keeps the previous sound's last sample
					// from being heard before the phase reaches a whole byte.
					ch->key = 1;
					ch->offset = 0;
					ch->lastdt = 0;
				}
				ch->vol = value;
				break;
			case 7: break;
		}
	}
	else if (reg < 0x90)
	{
		qsound_channel *ch = &chip->channel[reg - 0x80];
		// 0x10 gives 0, 0x20 gives 16 and 0x30 gives 32; 0x00 wraps to 48 and is held at 32, which
		// keeps both lookups inside the 33 entries.
		int32_t pan = (value - 0x10) & 0x3f;
		if (pan > 32)
			pan = 32;
		ch->rvol = chip->pan_table[pan];
		ch->lvol = chip->pan_table[32 - pan];
		ch->pan = value;
	}
	else if (reg >= 0xba && reg < 0xca)
		chip->channel[reg - 0xba].r9_value = value;
}

void qsound_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	qsound_state *chip = static_cast<qsound_state *>(param);
	stream_sample_t *left = outputs[0];
	stream_sample_t *right = outputs[1];
	std::memset(left, 0, size_t(samples) * sizeof(*left));
	std::memset(right, 0, size_t(samples) * sizeof(*right));

	const int8_t *rom = chip->sample_rom;
	const uint32_t length = chip->sample_rom_length;
	for (qsound_channel &ch : chip->channel)
	{
		if (!ch.key)
			continue;
		// At centre pan both table gains are 181, so volume 0x1000 gives (181 x 4096) >> 8 = 2896,
		// and a sample of 64 then adds (64 x 2896) >> 6 = 2896 to each side.
		const int32_t lgain = (ch.lvol * ch.vol) >> 8;
		const int32_t rgain = (ch.rvol * ch.vol) >> 8;
		for (int j = 0; j < samples; j++)
		{
			// With register value 0x1800 the pitch is 0x18000 and the counts from key-on run 0, 1,
			// 2, 1. A count of 0 repeats lastdt without reading the ROM.
			const int32_t count = ch.offset >> 16;
			ch.offset &= 0xffff;
			if (count != 0)
			{
				ch.address += count;
				if (ch.address >= ch.end)
				{
					if (ch.loop == 0)
					{
						ch.key = 0;
						break;
					}
					// Any overshoot is dropped: with end 0x2000 and loop 0x800 play resumes at
					// 0x1800, whether the step landed on 0x2000 or 0x2005.
					ch.address = (ch.end - ch.loop) & 0xffff;
				}
				// The length test guards both the modulo by zero and the null ROM pointer.
				ch.lastdt = (length != 0) ? rom[(uint32_t(ch.bank) + uint32_t(ch.address)) % length] : 0;
			}
			left[j] += (ch.lastdt * lgain) >> 6;
			right[j] += (ch.lastdt * rgain) >> 6;
			ch.offset += ch.pitch;
		}
	}
}

void qsound_start(running_device *device)
{
	qsound_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;

	const region_info *region = device->region;
	chip->sample_rom = (region != nullptr) ? reinterpret_cast<const int8_t *>(region->base) : nullptr;
	chip->sample_rom_length = (region != nullptr && region->base != nullptr) ? region->length : 0;
	// Channels begin keyed off with both pan gains 0, so one stays inaudible until its pan
	// register has been written too.
	std::memset(chip->channel, 0, sizeof(chip->channel));

	// 256 / sqrt(32) as written, in extended precision: entries 2, 8 and 32
	// come out one below 64, 128 and 256
	for (int i = 0; i < 33; i++)
		chip->pan_table[i] = int32_t(std::sqrt(static_cast<long double>(i)) * 45.25483399593904L);

	chip->stream = stream_create(device, 0, 2, int(device->clock / 166), chip, qsound_update);

	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	for (uint32_t i = 0; i < CHANNELS; i++)
	{
		qsound_channel *ch = &chip->channel[i];
		// clang-format off
		const struct { const char *item; int32_t *field; } items[] = {
			{ "chip->channel[i].bank", &ch->bank },     { "chip->channel[i].address", &ch->address },
			{ "chip->channel[i].pitch", &ch->pitch },   { "chip->channel[i].loop", &ch->loop },
			{ "chip->channel[i].end", &ch->end },       { "chip->channel[i].vol", &ch->vol },
			{ "chip->channel[i].pan", &ch->pan },       { "chip->channel[i].key", &ch->key },
			{ "chip->channel[i].lvol", &ch->lvol },     { "chip->channel[i].rvol", &ch->rvol },
			{ "chip->channel[i].lastdt", &ch->lastdt }, { "chip->channel[i].offset", &ch->offset },
		};
		// clang-format on
		for (const auto &item : items)
			state_register_entry(machine, name, tag, i, item.item, item.field, 4, 1, __FILE__, __LINE__);
		// the registers are 16 bits; the address and phase run a step past them
		state_require_range(machine, ch->bank, 0, 0x7f << 16, "the qsound's bank");
		state_require_range(machine, ch->address, 0, 0x1ffff, "the qsound's address");
		state_require_range(machine, ch->pitch, 0, 0xffff * 16, "the qsound's pitch");
		state_require_range(machine, ch->loop, 0, 0xffff, "the qsound's loop length");
		state_require_range(machine, ch->end, 0, 0xffff, "the qsound's end");
		state_require_range(machine, ch->vol, 0, 0xffff, "the qsound's volume");
		// This limit is read from pan_table, so the table has to be filled before this loop.
		state_require_range(machine, ch->lvol, 0, chip->pan_table[32], "the qsound's pan gain");
		state_require_range(machine, ch->rvol, 0, chip->pan_table[32], "the qsound's pan gain");
		state_require_bool(machine, ch->key, "the qsound's key");
		state_require_range(machine, ch->lastdt, -128, 127, "the qsound's sample");
		state_require_range(machine, ch->offset, 0, 0xffff + 0xffff * 16, "the qsound's phase");
	}
}

void qsound_stop(running_device *) {}

} // anonymous namespace

uint8_t qsound_r(running_device *, offs_t)
{
	return 0x80;
}

// Writing 0x12 to offset 0, 0x34 to offset 1 and then 0x01 to offset 2 sets channel 0's address to
// 0x1234. The latch keeps its value afterwards, so an unchanged half need not be sent again.
void qsound_w(running_device *device, offs_t offset, uint8_t data)
{
	qsound_state *chip = get_safe_token(device);
	switch (offset)
	{
		case 0: chip->data = (chip->data & 0xff) | (int32_t(data) << 8); break;
		case 1: chip->data = (chip->data & 0xff00) | data; break;
		case 2: set_command(chip, data, chip->data); break;
		default:
			logerror("%s: unexpected qsound write to offset %d == %02X\n", describe_executing_cpu(device->machine),
			         int(offset), data);
			break;
	}
}

void qsound_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(qsound_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(qsound_start); break;
		case DEVICE_INFO_STOP:        info->f = reinterpret_cast<genf>(qsound_stop); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Q-Sound"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Capcom custom"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/qsound.cpp"); break;
	}
}
