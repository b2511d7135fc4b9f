// cdp1863.cpp - the RCA CDP1863 tone generator.
#include "emu/sound/cdp1863.h"

#include "emu/machine.h"
#include "emu/sound/squaretone.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <cstring>

namespace {

// Produces a square wave whose frequency is one of two clocks, divided by a fixed factor and then
// by the tone latch plus one. The setters only store values in the chip state;
// cdp1863_stream_update works the frequency out from them each time it has samples to fill. Reset
// loads a default latch value, and start reads the clocks, creates the stream and registers the
// state for saving.
struct cdp1863_state
{
	int32_t       clock1;
	int32_t       clock2;
	sound_stream *stream;
	int32_t       oe;
	int32_t       latch;
	int16_t       signal;
	int32_t       incr;
};

cdp1863_state *get_safe_token(running_device *device)
{
	return static_cast<cdp1863_state *>(device->token);
}

void cdp1863_stream_update(running_device *device, void *param, stream_sample_t **, stream_sample_t **outputs,
                           int samples)
{
	cdp1863_state *chip = static_cast<cdp1863_state *>(param);
	stream_sample_t *buffer = outputs[0];
	// The phase and level are not touched while the output is off, so the wave picks up where it
	// stopped.
	if (chip->oe == 0)
	{
		std::memset(buffer, 0, sizeof(*buffer) * size_t(samples));
		return;
	}
	// The first clock wins whenever it is positive; the second is used only without it, divided by
	// 16 instead of 8. Negative clocks count as 0.
	const uint32_t base = chip->clock1 > 0 ? uint32_t(chip->clock1) / 8 : uint32_t(chip->clock2 > 0 ? chip->clock2 : 0) / 16;
	// Latch 0 to 255 divides by 1 to 256, so not by 0. A first clock of 2000000 gives a base of
	// 250000, and the reset latch 0x35 (53) makes that 250000 / 54 = 4629 Hz.
	const uint32_t frequency = base / uint32_t(chip->latch + 1);
	square_tone_fill(buffer, samples, frequency, device->machine->sample_rate / 2, 32767, chip->incr, chip->signal);
}

void cdp1863_start(running_device *device)
{
	cdp1863_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	chip->stream = stream_create(device, 0, 1, machine->sample_rate, chip, cdp1863_stream_update);
	chip->clock1 = int32_t(device->clock);
	const uint8_t *config = sound_chip_inline_config(device->baseconfig);
	// Stays 0 if there is no inline configuration; otherwise it is the four bytes at offset 4,
	// copied because a byte pointer may not be aligned for an int32_t.
	chip->clock2 = 0;
	if (config != nullptr)
		std::memcpy(&chip->clock2, config + 4, sizeof(chip->clock2));
	chip->oe = 1;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	state_register_entry(machine, module, tag, 0, "cdp1863->clock1", &chip->clock1, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "cdp1863->clock2", &chip->clock2, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "cdp1863->oe", &chip->oe, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "cdp1863->latch", &chip->latch, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "cdp1863->signal", &chip->signal, 2, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "cdp1863->incr", &chip->incr, 4, 1, __FILE__, __LINE__);
	// the byte written to the tone latch divides the clock
	state_require_range(machine, chip->latch, 0, 0xff, "the cdp1863's tone latch");
}

void cdp1863_reset(running_device *device)
{
	get_safe_token(device)->latch = 0x35;
}

} // anonymous namespace

void cdp1863_str_w(running_device *device, uint32_t, uint8_t data)
{
	get_safe_token(device)->latch = data;
}

void cdp1863_output_enable_w(running_device *device, int level)
{
	get_safe_token(device)->oe = level;
}

void cdp1863_clock1_set(running_device *device, int clock)
{
	get_safe_token(device)->clock1 = clock;
}

void cdp1863_clock2_set(running_device *device, int clock)
{
	get_safe_token(device)->clock2 = clock;
}

void cdp1863_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(cdp1863_state); break;
		// Has to cover at least 8 bytes, since the start routine reads four at offset 4.
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = CDP1863_INLINE_BYTES; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_SOUND_CHIP; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(cdp1863_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(cdp1863_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "RCA CDP1863"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "RCA CDP1800"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/sound/cdp1863"); break;
	}
}
