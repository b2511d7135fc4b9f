// c6280.cpp - the HuC6280's PSG.
#include "emu/sound/c6280.h"

#include "emu/cpu/h6280/h6280.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <cstring>
#include <iterator>

namespace {

// Mixes six voices into a left and a right stream buffer and takes the register writes that steer
// them. c6280_start builds the pitch, noise and volume tables, then creates the stream, and
// c6280_update adds each keyed voice as noise, a fixed value or a stepped waveform, scaled through
// those tables. c6280_w brings the stream up to date before it changes a register, so an update
// can treat the registers as constant for its whole run. The position counters stay in each
// channel, so a wave carries on from one update to the next.
constexpr int CHANNELS = 8;   // six generated
constexpr int VOICES = 6;

// Balance nibble to attenuation steps.
constexpr int scale_tab[16] = { 0x00, 0x03, 0x05, 0x07, 0x09, 0x0b, 0x0d, 0x0f,
	                            0x10, 0x13, 0x15, 0x17, 0x19, 0x1b, 0x1d, 0x1f };

// 65535 / 6 / 32 lowered by 1.5 dB per step, truncated; the last step is 0.
constexpr int16_t volume_steps[32] = { 341, 287, 241, 203, 171, 143, 121, 101, 85, 72, 60, 51, 42, 36, 30, 25,
	                                   21,  18,  15,  12,  10,  9,   7,   6,   5,  4,  3,  3,  2,  2,  1,  0 };

struct c6280_channel
{
	uint16_t frequency;
	uint8_t control;
	uint8_t balance;
	uint8_t waveform[32];
	uint8_t index;
	int16_t dda;
	uint8_t noise_control;
	uint32_t noise_counter;
	uint32_t counter;
};

struct c6280_state
{
	sound_stream *stream;
	running_device *device;
	running_device *cpudevice;
	uint8_t select;
	uint8_t balance;
	uint8_t lfo_frequency;
	uint8_t lfo_control;
	// Eight entries because the select register holds 0 to 7; writes to channels 6 and 7 land here
	// but are not played.
	c6280_channel channel[CHANNELS];
	int16_t volume_table[32];
	uint32_t noise_freq_tab[32];
	uint32_t wave_freq_tab[4096];
	int32_t noise_data;   // the value both noise channels play, 0 or 31
};

c6280_state *get_safe_token(running_device *device)
{
	return static_cast<c6280_state *>(device->token);
}

void c6280_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	c6280_state *p = static_cast<c6280_state *>(param);
	stream_sample_t *left = outputs[0];
	stream_sample_t *right = outputs[1];
	std::memset(left, 0, sizeof(*left) * size_t(samples));
	std::memset(right, 0, sizeof(*right) * size_t(samples));

	const int lmal = scale_tab[(p->balance >> 4) & 0x0f];
	const int rmal = scale_tab[p->balance & 0x0f];
	for (int ch = 0; ch < VOICES; ch++)
	{
		c6280_channel &q = p->channel[ch];
		if (!(q.control & 0x80))
			continue;
		const int al = q.control & 0x1f;
		const int lal = scale_tab[(q.balance >> 4) & 0x0f];
		const int ral = scale_tab[q.balance & 0x0f];
		// Three attenuations add up, each counted down from 0x1f. Channel volume 0x1d costs 2
		// steps, a channel balance nibble of 0x0e (0x1d in the table) 2 more and a global nibble
		// of 0x0f none: entry 4, a factor of 171.
		int vll = (0x1f - lal) + (0x1f - al) + (0x1f - lmal);
		int vlr = (0x1f - ral) + (0x1f - al) + (0x1f - rmal);
		// Sums past 31 share the last entry, which is 0. At the top factor a voice reaches at most
		// 341 * 16 = 5456, so six of them stay within 32736.
		vll = p->volume_table[vll > 0x1f ? 0x1f : vll];
		vlr = p->volume_table[vlr > 0x1f ? 0x1f : vlr];

		if (ch >= 4 && (q.noise_control & 0x80))
		{
			// The XOR turns the register around: 0x1f picks entry 0, the fastest. With a ratio of
			// 16 that step is 512, a new random value every 4 samples; a register of 0 gives 16,
			// one every 128.
			const uint32_t step = p->noise_freq_tab[(q.noise_control & 0x1f) ^ 0x1f];
			for (int i = 0; i < samples; i++)
			{
				q.noise_counter += step;
				if (q.noise_counter >= 0x800)
					p->noise_data = (random_next(p->device->machine) & 1) ? 0x1f : 0;
				q.noise_counter &= 0x7ff;
				left[i] += vll * (p->noise_data - 16);
				right[i] += vlr * (p->noise_data - 16);
			}
		}
		else if (q.control & 0x40)
		{
			const int value = q.dda - 16;
			for (int i = 0; i < samples; i++)
			{
				left[i] += vll * value;
				right[i] += vlr * value;
			}
		}
		else
		{
			const uint32_t step = p->wave_freq_tab[q.frequency];
			uint32_t counter = q.counter;
			for (int i = 0; i < samples; i++)
			{
				// The counter holds the waveform step in bits 12 to 16 and a fraction below.
				// Period 256 at a ratio of 16 adds 256 per sample, so a step lasts 16 samples and
				// the full wave 512.
				const int value = q.waveform[(counter >> 12) & 0x1f] - 16;
				counter = (counter + step) & 0x1ffff;
				left[i] += vll * value;
				right[i] += vlr * value;
			}
			q.counter = counter;
		}
	}
}

void c6280_register_state(running_device *device, c6280_state *p)
{
	running_machine *machine = device->machine;
	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	auto save = [&](uint32_t index, const char *item, void *field, uint32_t size, uint32_t count = 1) {
		state_register_entry(machine, name, tag, index, item, field, size, count, __FILE__, __LINE__);
	};
	save(0, "p->select", &p->select, 1);
	save(0, "p->balance", &p->balance, 1);
	save(0, "p->lfo_frequency", &p->lfo_frequency, 1);
	save(0, "p->lfo_control", &p->lfo_control, 1);
	save(0, "p->noise_data", &p->noise_data, 4);
	// the noise draws from the machine's generator: its seed goes with the state
	save(0, "random_seed", &machine->voxa_data->rand_seed, 4);
	for (uint32_t i = 0; i < CHANNELS; i++)
	{
		c6280_channel &q = p->channel[i];
		save(i, "p->channel[i].frequency", &q.frequency, 2);
		save(i, "p->channel[i].control", &q.control, 1);
		save(i, "p->channel[i].balance", &q.balance, 1);
		save(i, "p->channel[i].waveform", q.waveform, 1, 32);
		save(i, "p->channel[i].index", &q.index, 1);
		save(i, "p->channel[i].dda", &q.dda, 2);
		save(i, "p->channel[i].noise_control", &q.noise_control, 1);
		save(i, "p->channel[i].noise_counter", &q.noise_counter, 4);
		save(i, "p->channel[i].counter", &q.counter, 4);
		// This period indexes its table unmasked, so a saved value needs the bound; the write
		// index and the counters are masked where they are used.
		state_require_index(machine, q.frequency, std::size(p->wave_freq_tab), "the c6280's channel frequency");
	}
	// the register writes go to the selected channel; the noise plays 0 or 31
	state_require_index(machine, p->select, CHANNELS, "the c6280's channel select");
	state_require_range(machine, p->noise_data, 0, 0x1f, "the c6280's noise value");
}

void c6280_start(running_device *device)
{
	c6280_state *p = get_safe_token(device);
	const c6280_interface *intf = static_cast<const c6280_interface *>(device->baseconfig->static_config);
	std::memset(p, 0, sizeof(*p));
	p->device = device;
	const char *cpu_tag = intf != nullptr && intf->cpu != nullptr ? intf->cpu : "";
	p->cpudevice = machine_find_device(device->machine, cpu_tag);
	if (p->cpudevice == nullptr)
		throw emu_fatalerror("c6280_init: no CPU found with tag of '%s'\n", cpu_tag);

	const int rate = int(device->clock / 16);
	// A clock below 16 makes the rate 0, and the fixed ratio avoids dividing by it. Otherwise the
	// ratio makes up for the truncated rate: clock 40 gives rate 2 and ratio 20.
	const double ratio = rate > 0 ? double(device->clock) / double(rate) : 16.0;
	// The mask stores the 4096 entry at index 0, so at a ratio of 16 period 0 gets step 16, while
	// period 1 gets 65536.
	for (int i = 1; i <= 4096; i++)
		p->wave_freq_tab[i & 0xfff] = uint32_t(ratio * 4096 / i);
	for (int i = 1; i <= 32; i++)
		p->noise_freq_tab[i - 1] = uint32_t(ratio * 32 / i);
	std::memcpy(p->volume_table, volume_steps, sizeof(volume_steps));

	p->stream = stream_create(device, 0, 2, rate, p, c6280_update);
	c6280_register_state(device, p);
}

} // anonymous namespace

uint8_t c6280_r(running_device *device, offs_t)
{
	return h6280_get_io_buffer(get_safe_token(device)->cpudevice);
}

void c6280_w(running_device *device, offs_t offset, uint8_t data)
{
	c6280_state *p = get_safe_token(device);
	h6280_set_io_buffer(p->cpudevice, data);
	c6280_channel &q = p->channel[p->select];
	stream_update(p->stream);
	switch (offset & 0x0f)
	{
		case 0x00:
			p->select = data & 0x07;
			break;
		case 0x01:
			p->balance = data;
			break;
		case 0x02:
			q.frequency = uint16_t((q.frequency & 0x0f00) | data);
			break;
		case 0x03:
			// Only the low four data bits survive: 0x12 over a low byte of 0x34 gives 0x234.
			q.frequency = uint16_t(((q.frequency & 0x00ff) | (data << 8)) & 0x0fff);
			break;
		case 0x04:
			// Only the change from DDA on to off rewinds, so rewriting the volume during a
			// waveform load keeps the index.
			if ((q.control & 0x40) && !(data & 0x40))
				q.index = 0;
			q.control = data;
			break;
		case 0x05:
			q.balance = data;
			break;
		case 0x06:
			switch (q.control & 0xc0)
			{
				case 0x00:
				case 0x80:
					q.waveform[q.index & 0x1f] = data & 0x1f;
					q.index = (q.index + 1) & 0x1f;
					break;
				case 0x40:
					break;
				case 0xc0:
					q.dda = data & 0x1f;
					break;
			}
			break;
		case 0x07:
			q.noise_control = data;
			break;
		case 0x08:
			p->lfo_frequency = data;
			break;
		case 0x09:
			p->lfo_control = data;
			break;
		default:
			break;
	}
}

void c6280_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(c6280_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(c6280_start); break;
		case DEVICE_INFO_STOP: break;
		case DEVICE_INFO_RESET: break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "HuC6280"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "????"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/c6280"); break;
	}
}
