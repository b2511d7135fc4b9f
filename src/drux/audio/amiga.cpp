// amiga.cpp - Paula's four sample channels. Each channel counts its period
// down in ticks of the device clock (16 to an output sample) and takes its
// next byte when the count runs out: from chip RAM by DMA, a word at a time,
// or from the AUDxDAT value the CPU wrote. ADKCON lets a channel modulate
// the period or volume of the next one instead of sounding.
//
// The registers live in the custom register file; their writes bring the
// stream up to date first (amiga_audio_stream_sync), so an update sees the
// registers that held over the whole stretch it makes.
#include "drux/drivers/amiga.h"

#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/timer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int TICKS_PER_SAMPLE = 16;
constexpr uint16_t MIN_PERIOD = 124;
// 1/15,750 s: one line of DMA after a channel (re)loads
constexpr attotime IRQ_DELAY = attotime_make(0, 63492063492063);

struct paula_channel
{
	emu_timer *irq_timer;
	uint32_t location;   // next byte's address; in manual mode the byte counter
	uint16_t length;     // words left before the reload
	uint16_t countdown;  // ticks to the next byte
	uint8_t  index;
	uint8_t  dma_on;
	uint8_t  manual;     // the CPU wrote AUDxDAT
	int8_t   sample;
};

struct paula_state
{
	running_machine *machine;
	sound_stream *stream;
	paula_channel channel[4];
};

paula_state *token(running_device *device)
{
	return static_cast<paula_state *>(device->token);
}

inline int reg(int channel, int r)
{
	return r + channel * 8;
}

void raise_irq(running_machine *machine, int channel)
{
	amiga_custom_write(machine, REG_INTREQ, uint16_t(INTENA_SETCLR | (INTENA_AUD0 << channel)));
}

TIMER_CALLBACK(signal_irq)
{
	raise_irq(machine, param);
}

// The word at the location starts the next stretch of the sample; past the
// last word the channel goes back to AUDxLC and AUDxLEN, and that reload is
// signalled a line later.
void fetch_word(amiga_state *state, paula_channel &ch)
{
	const int c = ch.index;
	if (ch.length == 0)
	{
		ch.location = amiga_reg_long(state, reg(c, REG_AUD0LCH));
		ch.length = CUSTOM_REG(reg(c, REG_AUD0LEN));
		timer_arm_once(ch.irq_timer, IRQ_DELAY, c);
	}
	CUSTOM_REG(reg(c, REG_AUD0DAT)) = state->chip_ram_r(state, ch.location);
	if (ch.length != 0)
		ch.length--;
}

void paula_stream_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	paula_state *paula = static_cast<paula_state *>(param);
	amiga_state *state = amiga_get_state(paula->machine);
	const uint16_t dmacon = CUSTOM_REG(REG_DMACON);

	if (!(dmacon & DMACON_DMAEN))
	{
		for (int c = 0; c < 4; c++)
		{
			paula->channel[c].dma_on = 0;
			std::memset(outputs[c], 0, sizeof(stream_sample_t) * size_t(samples));
		}
		return;
	}

	for (paula_channel &ch : paula->channel)
	{
		const uint8_t on = (dmacon >> ch.index) & 1;
		if (!ch.dma_on && on)
		{
			ch.location = amiga_reg_long(state, reg(ch.index, REG_AUD0LCH));
			ch.length = CUSTOM_REG(reg(ch.index, REG_AUD0LEN));
			timer_arm_once(ch.irq_timer, IRQ_DELAY, ch.index);
			// the first word plays, for a whole period, before the location moves on
			ch.countdown = std::max<uint16_t>(CUSTOM_REG(reg(ch.index, REG_AUD0PER)), MIN_PERIOD);
			CUSTOM_REG(reg(ch.index, REG_AUD0DAT)) = state->chip_ram_r(state, ch.location);
			if (ch.length != 0)
				ch.length--;
			ch.sample = int8_t(CUSTOM_REG(reg(ch.index, REG_AUD0DAT)) >> 8);
		}
		ch.dma_on = on;
	}

	const uint16_t adkcon = CUSTOM_REG(REG_ADKCON);
	uint32_t ticks_left = uint32_t(samples) * TICKS_PER_SAMPLE;
	uint32_t tick = 0;
	while (ticks_left > 0)
	{
		uint32_t step = ticks_left;
		for (const paula_channel &ch : paula->channel)
			step = std::min<uint32_t>(step, ch.countdown);

		// a channel may take its period or volume from the one before it
		uint16_t period[5], volume[5];
		for (int c = 0; c < 4; c++)
		{
			period[c] = CUSTOM_REG(reg(c, REG_AUD0PER));
			volume[c] = CUSTOM_REG(reg(c, REG_AUD0VOL));
		}

		// output samples i with tick <= 16 i < tick + step
		const uint32_t first = (tick + TICKS_PER_SAMPLE - 1) / TICKS_PER_SAMPLE;
		const uint32_t end = (tick + step + TICKS_PER_SAMPLE - 1) / TICKS_PER_SAMPLE;

		for (int c = 0; c < 4; c++)
		{
			paula_channel &ch = paula->channel[c];
			const int vol = (volume[c] & 0x40) ? 64 : (volume[c] & 0x3f);
			int32_t out;
			if (adkcon & (0x10 << c))
			{
				out = 0;
				period[c + 1] = CUSTOM_REG(reg(c, REG_AUD0DAT));
			}
			else if (adkcon & (0x01 << c))
			{
				out = 0;
				volume[c + 1] = CUSTOM_REG(reg(c, REG_AUD0DAT));
			}
			else
				out = ch.sample * 4 * vol;
			stream_sample_t *dst = outputs[c];
			for (uint32_t i = first; i < end; i++)
				dst[i] = out;

			ch.countdown = uint16_t(ch.countdown - step);
			if (ch.countdown != 0)
				continue;
			ch.countdown = std::max(period[c], MIN_PERIOD);
			if (ch.dma_on || ch.manual)
				ch.location++;
			if (ch.dma_on && !(ch.location & 1))
				fetch_word(state, ch);
			const uint16_t dat = CUSTOM_REG(reg(c, REG_AUD0DAT));
			ch.sample = int8_t((ch.location & 1) ? dat : dat >> 8);
			if (!ch.dma_on && ch.manual && (ch.location & 1))
			{
				raise_irq(paula->machine, c);
				ch.manual = 0;
			}
		}
		ticks_left -= step;
		tick += step;
	}
}

void paula_device_start(running_device *device)
{
	paula_state *paula = token(device);
	running_machine *machine = device->machine;
	paula->machine = machine;
	for (int c = 0; c < 4; c++)
	{
		paula_channel &ch = paula->channel[c];
		std::memset(&ch, 0, sizeof(ch));
		ch.index = uint8_t(c);
		ch.irq_timer = timer_alloc(machine, signal_irq, nullptr, __FILE__, __LINE__, "signal_irq");
		timer_state_require_param(ch.irq_timer, 0, 3, "the paula interrupt timer's channel");
	}
	paula->stream = stream_create(device, 0, 4, device->clock / TICKS_PER_SAMPLE, paula, paula_stream_update);
}

} // anonymous namespace

void amiga_audio_stream_sync(running_device *device)
{
	stream_update(token(device)->stream);
}

void amiga_audio_data_written(running_device *device, int channel)
{
	paula_state *paula = token(device);
	stream_update(paula->stream);
	paula->channel[channel & 3].manual = 1;
}

void amiga_paula_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(paula_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(paula_device_start); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "Amiga Paula"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "Amiga Paula"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/audio/amiga.cpp"); break;
	}
}
