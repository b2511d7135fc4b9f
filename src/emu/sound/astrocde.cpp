// astrocde.cpp - the Astrocade custom sound. The generator advances in runs
// of identical samples, up to the next master-counter wrap or noise clock.
#include "emu/sound/astrocde.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <cstring>

namespace {

// Turns eight registers into one mono stream. A master counter runs up from a modulated reload
// value, and its wraps clock three tone counters whose state bits gate their volumes into the mix.
// A separate 64-sample divider shifts the noise register and advances the vibrato clock, and one
// of the two modulates the next master reload. Register writes first bring the stream up to date,
// so samples already due keep the old settings. Start builds the bit-reversal table once; reset
// leaves it and the stream alone.
struct astrocade_state
{
	sound_stream *stream;
	uint8_t reg[8];
	uint8_t master_count;
	uint16_t vibrato_clock;
	uint8_t noise_clock;    // 0..63
	uint16_t noise_state;   // 15 bits
	uint8_t a_count, a_state;
	uint8_t b_count, b_state;
	uint8_t c_count, c_state;
	uint8_t bitswap[256];
};

astrocade_state *get_safe_token(running_device *device)
{
	return static_cast<astrocade_state *>(device->token);
}

// One tone counter step: a wrap reloads NOT reload and toggles the output.
inline void tone_step(uint8_t &count, uint8_t &state, uint8_t reload)
{
	if (++count == 0)
	{
		count = uint8_t(~reload);
		state ^= 1;
	}
}

void astrocade_stream_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	astrocade_state *chip = static_cast<astrocade_state *>(param);
	stream_sample_t *dest = outputs[0];
	int master_count = chip->master_count;
	int noise_clock = chip->noise_clock;
	uint16_t noise_state = chip->noise_state;

	while (samples > 0)
	{
		// Levels, noise and tone states hold until the nearer of the master wrap and the noise
		// clock, so one value serves n samples. With master_count 250 and noise_clock 60 the
		// distances are 6 and 4, and n is 4.
		int n = 256 - master_count;
		if (64 - noise_clock < n)
			n = 64 - noise_clock;
		if (samples < n)
			n = samples;
		samples -= n;

		int level = 0;
		if (chip->a_state)
			level += chip->reg[6] & 15;
		if (chip->b_state)
			level += chip->reg[6] >> 4;
		if (chip->c_state)
			level += chip->reg[5] & 15;
		if ((chip->reg[5] & 0x20) && (noise_state & 0x4000))
			level += chip->reg[7] >> 4;
		// Four sources of at most 15 sum to 60, which maps to 32767; one source alone at 15 gives
		// 8191.
		const stream_sample_t value = level * 32767 / 60;
		for (int i = 0; i < n; i++)
			*dest++ = value;

		noise_clock += n;
		if (noise_clock == 64)
		{
			noise_clock = 0;
			// Feeding back the inverted XOR of bits 14 and 13 lets the register leave its reset
			// value: 0 becomes 1, then 3.
			noise_state = uint16_t((noise_state << 1) | (~((noise_state >> 14) ^ (noise_state >> 13)) & 1));
			chip->vibrato_clock++;
		}

		master_count += n;
		if (master_count == 256)
		{
			master_count = uint8_t(~chip->reg[0]);
			if (!(chip->reg[5] & 0x10))
			{
				// Speeds 0 to 3 select bits 9 to 12 of the vibrato clock. The depth is added while
				// that bit is clear, which raises the reload and shortens the master period.
				if (!((chip->vibrato_clock >> (chip->reg[4] >> 6)) & 0x0200))
					master_count += chip->reg[4] & 0x3f;
			}
			else
				master_count += chip->bitswap[(noise_state >> 7) & 0xff] & chip->reg[7];
			// A sum past 255 wraps: reload 0xFF plus depth 0x3F gives 0x13E, kept as 0x3E. The
			// count stays below 256, so the next run has at least one sample.
			master_count &= 0xff;
			tone_step(chip->a_count, chip->a_state, chip->reg[1]);
			tone_step(chip->b_count, chip->b_state, chip->reg[2]);
			tone_step(chip->c_count, chip->c_state, chip->reg[3]);
		}
	}
	chip->master_count = uint8_t(master_count);
	chip->noise_clock = uint8_t(noise_clock);
	chip->noise_state = noise_state;
}

void astrocade_reset(running_device *device)
{
	astrocade_state *chip = get_safe_token(device);
	std::memset(chip->reg, 0, sizeof(chip->reg));
	chip->master_count = 0;
	chip->vibrato_clock = 0;
	chip->noise_clock = 0;
	chip->noise_state = 0;
	chip->a_count = chip->a_state = 0;
	chip->b_count = chip->b_state = 0;
	chip->c_count = chip->c_state = 0;
}

void astrocade_start(running_device *device)
{
	astrocade_state *chip = get_safe_token(device);
	for (int i = 0; i < 256; i++)
	{
		// Bit b moves to bit 7 - b: 0x01 becomes 0x80 and 0x03 becomes 0xC0.
		uint8_t r = 0;
		for (int b = 0; b < 8; b++)
			if (i & (1 << b))
				r = uint8_t(r | (0x80 >> b));
		chip->bitswap[i] = r;
	}
	chip->stream = stream_create(device, 0, 1, int(device->clock), chip, astrocade_stream_update);
	astrocade_reset(device);

	running_machine *machine = device->machine;
	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	auto save = [&](const char *item, void *field, uint32_t size, uint32_t count) {
		state_register_entry(machine, name, tag, 0, item, field, size, count, __FILE__, __LINE__);
	};
	save("chip->reg", chip->reg, 1, 8);
	save("chip->master_count", &chip->master_count, 1, 1);
	save("chip->vibrato_clock", &chip->vibrato_clock, 2, 1);
	save("chip->noise_clock", &chip->noise_clock, 1, 1);
	save("chip->noise_state", &chip->noise_state, 2, 1);
	save("chip->a_count", &chip->a_count, 1, 1);
	save("chip->a_state", &chip->a_state, 1, 1);
	save("chip->b_count", &chip->b_count, 1, 1);
	save("chip->b_state", &chip->b_state, 1, 1);
	save("chip->c_count", &chip->c_count, 1, 1);
	save("chip->c_state", &chip->c_state, 1, 1);
	// the generator runs up to the noise clock's wrap at 64
	state_require_range(machine, chip->noise_clock, 0, 63, "the astrocade's noise clock");
}

} // anonymous namespace

void astrocade_reg_w(running_device *device, offs_t offset, uint8_t data)
{
	astrocade_state *chip = get_safe_token(device);
	if (offset & 0x08)
		offset >>= 8;
	stream_update(chip->stream);
	chip->reg[offset & 7] = data;
}

void astrocade_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(astrocade_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(astrocade_start); break;
		case DEVICE_INFO_RESET: info->f = reinterpret_cast<genf>(astrocade_reset); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "Astrocade"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "Bally"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "2.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/astrocde"); break;
	}
}
