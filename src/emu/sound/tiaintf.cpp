// tiaintf.cpp - the TIA sound device.
#include "emu/sound/tiaintf.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/sound/tiasnd.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <cstring>

namespace {

// Per-device state kept in the device's token: the output stream and the sound core that feeds it.
// tia_start makes both; the core is owned here and freed in tia_stop.
struct tia_state
{
	sound_stream *channel;
	tia *chip;
};

tia_state *get_safe_token(running_device *device)
{
	return static_cast<tia_state *>(device->token);
}

// Runs the core straight into the single output buffer. The counters live in the chip, so a block
// carries on exactly where the last one ended.
void tia_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	tia_process(static_cast<tia_state *>(param)->chip, outputs[0], samples);
}

void tia_start(running_device *device)
{
	tia_state *info = get_safe_token(device);
	const int clock = int(device->clock);
	info->channel = stream_create(device, 0, 1, clock, info, tia_update);
	// Clock and sample rate are the same number, so the core makes one sample per clock: 31400 *
	// 256 / 31400 gives a step of 256.
	info->chip = tia_sound_init(clock, clock, 16);
	fatal_check(info->chip != nullptr, "Error creating TIA chip");

	// saved so that a system with a TIA can save its state
	running_machine *machine = device->machine;
	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	tia *chip = info->chip;
	// size is the bytes per element and count the number of elements, so the two-channel arrays go
	// in with a count of 2.
	auto save = [&](const char *item, void *field, uint32_t size, uint32_t count) {
		state_register_entry(machine, name, tag, 0, item, field, size, count, __FILE__, __LINE__);
	};
	save("chip->AUDC", chip->AUDC, 1, 2);
	save("chip->AUDF", chip->AUDF, 1, 2);
	save("chip->AUDV", chip->AUDV, 2, 2);
	// The output level is state of its own, since several modes make the next level by toggling
	// the present one.
	save("chip->Outvol", chip->Outvol, 2, 2);
	save("chip->P4", chip->P4, 1, 2);
	save("chip->P5", chip->P5, 1, 2);
	save("chip->P9", chip->P9, 2, 2);
	save("chip->Div_n_cnt", chip->Div_n_cnt, 1, 2);
	save("chip->Div_n_max", chip->Div_n_max, 1, 2);
	save("chip->Div_3_cnt", chip->Div_3_cnt, 1, 2);
	// The polynomial tables and the oversampling flag are not saved, because tia_sound_init
	// rebuilds them from constants and the clock.
	save("chip->Samp_n_max", &chip->Samp_n_max, 2, 1);
	save("chip->Samp_n_cnt", &chip->Samp_n_cnt, 2, 1);
	// the polynomial positions index their tables; the sample step is the clock's
	state_require_index(machine, chip->P4, 15, "the tia's 4-bit polynomial position");
	state_require_index(machine, chip->P5, 31, "the tia's 5-bit polynomial position");
	state_require_index(machine, chip->P9, 511, "the tia's 9-bit polynomial position");
	state_require_match(machine, chip->Samp_n_max, "the tia's sample step");
}

void tia_stop(running_device *device)
{
	tia_state *info = get_safe_token(device);
	tia_sound_free(info->chip);
	info->chip = nullptr;
}

} // anonymous namespace

void tia_sound_w(running_device *device, offs_t offset, uint8_t data)
{
	tia_state *info = get_safe_token(device);
	// Samples up to now must be made with the old register values, so the stream runs before the
	// write.
	stream_update(info->channel);
	tia_write(info->chip, offset, data);
}

void tia_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(tia_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(tia_start); break;
		case DEVICE_INFO_STOP: info->f = reinterpret_cast<genf>(tia_stop); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "TIA"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "Atari custom"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/tiaintf"); break;
	}
}
