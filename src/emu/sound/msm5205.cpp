// msm5205.cpp - the OKI MSM5205.
#include "emu/sound/msm5205.h"

#include "emu/machine.h"
#include "emu/sound/okim6295.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/timer.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns ADPCM codes into a signal level that the sound stream repeats until the next decode. Both
// clock sources end in vclk_step, which alone runs the decoder: the timer that msm5205_playmode_w
// arms in master mode, and the falling edges passed to msm5205_vclk_w in slave mode. Writes of
// data and reset only leave values in the state record for that next clock to read. vclk_step
// updates the stream before it stores a new signal, so samples already due keep the old level.
const int prescaler_table[4] = { 96, 48, 64, 0 };

struct msm5205_state
{
	const msm5205_interface * intf;
	running_device *          device;
	sound_stream *            stream;
	int32_t                   clock;
	emu_timer *               timer;
	int32_t                   data;        // code for the next VCLK, 3-bit codes shifted
	int32_t                   vclk;        // last slave-mode level
	int32_t                   reset;
	int32_t                   prescaler;   // 0 = slave mode
	int32_t                   bitwidth;
	int32_t                   signal;
	int32_t                   step;
	int32_t                   diff_lookup[OKI_ADPCM_STEPS * 16];
};

// Stands in when the machine gives no configuration, so voice->intf can be read without a null
// check.
const msm5205_interface no_interface = { nullptr, MSM5205_S96_3B };

msm5205_state *get_safe_token(running_device *device)
{
	return static_cast<msm5205_state *>(device->token);
}

void msm5205_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	const msm5205_state *voice = static_cast<const msm5205_state *>(param);
	// The 12-bit signal times 16 spans -32768..32752 and so fits 16 bits.
	const stream_sample_t value = int16_t(voice->signal * 16);
	std::fill(outputs[0], outputs[0] + samples, value);
}

void vclk_step(msm5205_state *voice)
{
	// The callback may write the next code, the reset level or the play mode, so it has to run
	// before data and reset are read below.
	if (voice->intf->vclk_callback != nullptr)
		(*voice->intf->vclk_callback)(voice->device);

	int32_t signal = 0;
	if (voice->reset)
		voice->step = 0;
	else
	{
		const int32_t code = voice->data & 15;
		signal = std::clamp(voice->signal + voice->diff_lookup[voice->step * 16 + code], -2048, 2047);
		// Bit 3 of the code is the sign and is masked off, so the step moves by magnitude alone.
		// The clamp keeps step * 16 + code inside diff_lookup.
		voice->step = std::clamp(voice->step + oki_adpcm_index_shift[code & 7], 0, OKI_ADPCM_STEPS - 1);
	}
	// An unchanged signal needs no stream update, as the samples before and after the clock are
	// equal.
	if (signal != voice->signal)
	{
		stream_update(voice->stream);
		voice->signal = signal;
	}
}

TIMER_CALLBACK(MSM5205_vclk_callback)
{
	(void)machine;
	(void)param;
	vclk_step(get_safe_token(static_cast<running_device *>(ptr)));
}

void msm5205_reset(running_device *device)
{
	msm5205_state *voice = get_safe_token(device);
	voice->data = 0;
	voice->vclk = 0;
	voice->reset = 0;
	voice->signal = 0;
	voice->step = 0;
	// Acts only where the divider or code width differs from the current one, so a reset into the
	// same play mode leaves a running timer's phase alone.
	msm5205_playmode_w(device, voice->intf->select);
}

void msm5205_start(running_device *device)
{
	msm5205_state *voice = get_safe_token(device);
	running_machine *machine = device->machine;
	const msm5205_interface *intf = static_cast<const msm5205_interface *>(device->baseconfig->static_config);
	voice->intf = (intf != nullptr) ? intf : &no_interface;
	voice->device = device;
	voice->clock = int32_t(device->clock);
	oki_adpcm_compute_table(voice->diff_lookup);
	voice->stream = stream_create(device, 0, 1, voice->clock, voice, msm5205_update);
	voice->timer = timer_alloc(machine, MSM5205_vclk_callback, device, __FILE__, __LINE__, "MSM5205_vclk_callback");
	// Has to follow the creation of the stream and the timer, since msm5205_playmode_w uses both.
	msm5205_reset(device);

	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// clang-format off
	const struct { const char *item; int32_t *field; } items[] = {
		{ "voice->clock", &voice->clock },         { "voice->data", &voice->data },
		{ "voice->vclk", &voice->vclk },           { "voice->reset", &voice->reset },
		{ "voice->prescaler", &voice->prescaler }, { "voice->bitwidth", &voice->bitwidth },
		{ "voice->signal", &voice->signal },       { "voice->step", &voice->step },
	};
	// clang-format on
	for (const auto &i : items)
		state_register_entry(machine, name, tag, 0, i.item, i.field, 4, 1, __FILE__, __LINE__);
	// the step indexes the difference table, the signal stays in 12 bits
	state_require_index(machine, voice->step, OKI_ADPCM_STEPS, "the msm5205's step");
	state_require_range(machine, voice->signal, -2048, 2047, "the msm5205's signal");
	// Codes are stored ready for the table: a 3-bit code gives at most 7 << 1 = 14.
	state_require_range(machine, voice->data, 0, 15, "the msm5205's data");
	state_require_range(machine, voice->bitwidth, 3, 4, "the msm5205's sample width");
	state_require_match(machine, voice->clock, "the msm5205's clock");
}

} // anonymous namespace

void msm5205_reset_w(running_device *device, int level)
{
	get_safe_token(device)->reset = level;
}

void msm5205_data_w(running_device *device, int data)
{
	msm5205_state *voice = get_safe_token(device);
	// The 3-bit code 5 (101) becomes 10 (1010): its sign lands on bit 3 and its magnitude 1
	// becomes 2.
	voice->data = (voice->bitwidth == 4) ? (data & 0x0f) : ((data & 0x07) << 1);
}

void msm5205_vclk_w(running_device *device, int level)
{
	msm5205_state *voice = get_safe_token(device);
	if (voice->prescaler != 0)
	{
		logerror("error: msm5205_vclk_w() called with chip = '%s', but VCLK selected master mode\n",
		         dynstr_text(&device->tag));
		return;
	}
	// Writing the same level again is no edge, so a host may repeat a 0 without decoding twice.
	if (voice->vclk != level)
	{
		voice->vclk = level;
		if (level == 0)
			vclk_step(voice);
	}
}

void msm5205_playmode_w(running_device *device, int select)
{
	msm5205_state *voice = get_safe_token(device);
	const int32_t prescaler = prescaler_table[select & 3];
	const int32_t bitwidth = (select & 4) ? 4 : 3;

	// Rewriting the current divider must not rearm the timer, which would delay the next clock.
	if (voice->prescaler != prescaler)
	{
		stream_update(voice->stream);
		voice->prescaler = prescaler;
		if (prescaler != 0)
		{
			// One clock cycle times the divider: at 384000 Hz, 96 gives 4000 decodes a second and
			// 48 gives 8000.
			const attotime period = attotime_multiply(attotime_in_hz(uint32_t(voice->clock)), uint32_t(prescaler));
			timer_arm(voice->timer, period, 0, period);
		}
		else
			timer_arm_once(voice->timer, attotime_never, 0);
	}
	// A code already waiting in data keeps the form it was stored in; the new width applies from
	// the next msm5205_data_w.
	if (voice->bitwidth != bitwidth)
	{
		stream_update(voice->stream);
		voice->bitwidth = bitwidth;
	}
}

void msm5205_set_volume(running_device *device, int volume)
{
	stream_set_output_gain(get_safe_token(device)->stream, 0, float(volume) / 100.0f);
}

void msm5205_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(msm5205_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(msm5205_start); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(msm5205_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "MSM5205"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "ADPCM"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/msm5205.cpp"); break;
	}
}
