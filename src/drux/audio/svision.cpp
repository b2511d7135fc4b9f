// svision.cpp - the Supervision's sound: two square-wave tone channels, a
// shift-register noise generator and a DMA channel of 4-bit samples that
// raises the DMA interrupt when it ends.
#include "drux/drivers/svision.h"

#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/streams.h"
#include "emu/timer.h"

#include <cstring>

namespace {

struct tone_channel
{
	uint8_t reg[4];
	int on, waveform, volume;
	// Position and length of the period, both in output samples; a size of 0 silences the channel.
	int pos, size;
	// Length counter, lowered by svision_sound_decrement; while it is nonzero the tone sounds even
	// with on clear.
	int count;
};

struct noise_channel
{
	uint8_t reg[3];
	int on, right, left, play, type;
	// Shift register; it must not become zero, because the feedback would then produce zeros for
	// good.
	uint32_t state;
	int volume, count;
	double step, pos;
	int value;
};

struct dma_channel
{
	uint8_t reg[5];
	int on, right, left;
	// Bank bits already shifted into place, ready to be ORed onto a 14-bit offset in user1.
	uint32_t ca14to16;
	uint32_t start, size;
	// Both are measured in nibbles: the position from the start address, and the nibbles to
	// advance per output sample.
	double pos, step;
	int finished;
};

struct svision_sound_state
{
	sound_stream *stream;
	running_machine *machine;
	address_space *program;
	const uint8_t *user1;
	uint32_t cpu_clock;
	int rate;
	tone_channel channel[2];
	noise_channel noise;
	dma_channel dma;
};

svision_sound_state *token(running_device *device) { return static_cast<svision_sound_state *>(device->token); }

// The limit within a period below which a tone is high, by waveform.
int tone_limit(const tone_channel &c)
{
	// For a size of 320 the limits are 280, 240, 160 and 90. The caller compares with <=, so the
	// high part is one sample longer than the limit.
	switch (c.waveform)
	{
		case 0: return (c.size * 28) >> 5;
		case 1: return (c.size * 24) >> 5;
		case 2: return c.size >> 1;
		default: return (c.size * 9) >> 5;
	}
}

void svision_sound_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	svision_sound_state *s = static_cast<svision_sound_state *>(param);
	stream_sample_t *left = outputs[0];
	stream_sample_t *right = outputs[1];
	for (int i = 0; i < samples; i++)
	{
		stream_sample_t l = 0, r = 0;
		for (int ch = 0; ch < 2; ch++)
		{
			tone_channel &c = s->channel[ch];
			if (c.size == 0)
				continue;
			if (c.on || c.count != 0)
			{
				const stream_sample_t v = c.pos <= tone_limit(c) ? c.volume << 8 : 0;
				// Channel 0 goes to the right output and channel 1 to the left. Plain assignment
				// is enough here, as nothing has been added to r yet.
				if (ch == 0)
					r = v;
				else
					l += v;
			}
			// The phase runs on while the channel is silent, so switching it on does not restart
			// the wave.
			if (++c.pos >= c.size)
				c.pos = 0;
		}
		noise_channel &n = s->noise;
		// The on bit is required here, and on top of it either continuous play or a running length
		// counter.
		if (n.on && (n.play || n.count != 0))
		{
			const stream_sample_t v = n.value ? n.volume << 8 : 0;
			if (n.left)
				l += v;
			if (n.right)
				r += v;
			n.pos += n.step;
			if (n.pos >= 1.0)
			{
				if (n.type == 0)
				{
					// Type 0 works as a 7-bit register with taps at bits 5 and 6, the other type
					// as a 14-bit one with taps at 12 and 13. Bits shifted above the top tap are
					// ignored. From the seed 1, type 0 gives six zeros before its first one.
					n.value = (n.state >> 6) & 1;
					n.state = (n.state << 1) | (((n.state >> 5) ^ (n.state >> 6)) & 1);
				}
				else
				{
					n.value = (n.state >> 13) & 1;
					n.state = (n.state << 1) | (((n.state >> 12) ^ (n.state >> 13)) & 1);
				}
				n.pos -= 1.0;
			}
		}
		dma_channel &d = s->dma;
		if (d.on)
		{
			const uint32_t nibble = uint32_t(d.pos);
			const uint32_t addr = (d.start + nibble / 2) & 0xffff;
			// Addresses $8000-$BFFF read the bank chosen by register 3 straight from user1,
			// whatever the CPU has mapped there. With ca14to16 = 0xC000, address 0x8123 reads
			// user1 at 0xC123.
			const uint8_t byte = addr >= 0x8000 && addr <= 0xbfff ? s->user1[(addr & 0x3fff) | d.ca14to16]
			                                                      : memory_read_byte_8le(s->program, addr);
			// The high nibble plays first: position 5 is the low nibble of byte 2.
			const stream_sample_t v = ((nibble & 1) ? byte & 0x0f : byte >> 4) << 8;
			if (d.left)
				l += v;
			if (d.right)
				r += v;
			d.pos += d.step;
			if (d.pos >= d.size)
			{
				d.on = 0;
				// The flag is set before the interrupt update, so that a check through
				// svision_dma_finished already sees it.
				d.finished = 1;
				svision_irq_update(s->machine);
			}
		}
		left[i] = l;
		right[i] = r;
	}
}

void svision_sound_start(running_device *device)
{
	svision_sound_state *s = token(device);
	std::memset(s, 0, sizeof(*s));
	s->machine = device->machine;
	s->program = device_get_space(device->machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	s->user1 = memory_region_base(device->machine, "user1");
	s->cpu_clock = device->machine->firstcpu->clock;
	// without a sound output the stream still runs at a nominal rate
	s->rate = device->machine->sample_rate > 0 ? device->machine->sample_rate : 44100;
	s->stream = stream_create(device, 0, 2, s->rate, s, svision_sound_update);
}

} // namespace

void svision_channel_w(running_device *device, int channel, int reg, uint8_t data)
{
	svision_sound_state *s = token(device);
	// Renders the samples due so far with the old settings; each register write below does the
	// same.
	stream_update(s->stream);
	tone_channel &c = s->channel[channel];
	c.reg[reg] = data;
	switch (reg)
	{
		case 0:
		case 1:
		{
			const uint64_t period = c.reg[0] | ((c.reg[1] & 7) << 8);
			// Converts 32 CPU clocks per period step to output samples: period 100 at 4 MHz and
			// 44100 Hz gives 35. The product can pass the signed 32-bit range (2047 * 32 * 44100),
			// hence the 64-bit arithmetic.
			c.size = period == 0 ? 0 : int(period * 32 * uint64_t(s->rate) / s->cpu_clock);
			c.pos = 0;
			break;
		}
		case 2:
			c.on = (data >> 6) & 1;
			c.waveform = (data >> 4) & 3;
			c.volume = data & 0x0f;
			break;
		// Gives 1 to 256 ticks, so writing 0 still sounds for one tick.
		case 3: c.count = data + 1; break;
	}
}

void svision_dma_reg_w(running_device *device, int reg, uint8_t data)
{
	svision_sound_state *s = token(device);
	stream_update(s->stream);
	logerror("%.6f svision snddma write %04x %02x\n", attotime_to_double(timer_current_time(s->machine)),
	         unsigned(0x18 + reg), unsigned(data));
	dma_channel &d = s->dma;
	d.reg[reg] = data;
	switch (reg)
	{
		case 0:
		case 1: d.start = d.reg[0] | (d.reg[1] << 8); break;
		// Each unit is 32 nibbles, or 16 bytes; 0 stands for 256 units, 4096 bytes.
		case 2: d.size = data != 0 ? data * 32u : 0x2000u; break;
		case 3:
			d.right = (data >> 2) & 1;
			d.left = (data >> 3) & 1;
			d.ca14to16 = (data & 0x70) << 10;
			// One nibble lasts 256 to 1024 CPU clocks. At 4 MHz, the fastest setting plays 15625
			// nibbles a second, a step of about 0.354 at 44100 Hz.
			d.step = double(s->cpu_clock) / (double((data & 3) + 1) * s->rate * 256);
			break;
		case 4:
			// Clearing bit 7 stops playback without setting the finished flag; setting it starts
			// over from the first nibble, even if a transfer is running.
			d.on = (data >> 7) & 1;
			if (d.on)
				d.pos = 0;
			break;
	}
}

void svision_noise_reg_w(running_device *device, int reg, uint8_t data)
{
	svision_sound_state *s = token(device);
	stream_update(s->stream);
	noise_channel &n = s->noise;
	n.reg[reg] = data;
	switch (reg)
	{
		case 0:
			n.volume = data & 0x0f;
			n.step = double(s->cpu_clock) / (double((data >> 4) + 1) * s->rate * 256);
			n.pos = 0;
			break;
		case 1:
			n.count = data + 1;
			n.pos = 0;
			break;
		case 2:
			n.type = data & 1;
			n.play = (data >> 1) & 1;
			n.right = (data >> 2) & 1;
			n.left = (data >> 3) & 1;
			n.on = (data >> 4) & 1;
			// Reseeding makes each write to this register restart the same noise sequence.
			n.state = 1;
			n.pos = 0;
			break;
	}
}

// One tick of the length counters. They stop at 0, and the caller's rate sets how long a tick is.
void svision_sound_decrement(running_device *device)
{
	svision_sound_state *s = token(device);
	stream_update(s->stream);
	for (tone_channel &c : s->channel)
		if (c.count != 0)
			c.count--;
	if (s->noise.count != 0)
		s->noise.count--;
}

int svision_dma_finished(running_device *device) { return token(device)->dma.finished; }

// Clears the flag alone; the interrupt state is not worked out again here.
void svision_clear_dma_finished(running_device *device) { token(device)->dma.finished = 0; }

void svision_sound_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(svision_sound_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(svision_sound_start); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "Super Vision Custom"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/audio/svision"); break;
	}
}
