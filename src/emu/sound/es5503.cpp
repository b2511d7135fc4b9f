// es5503.cpp - the Ensoniq ES5503.
#include "emu/sound/es5503.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/timer.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int OSCILLATORS = 32;
// Table addresses have 17 bits. The largest masked base plus the largest position for its size is
// 0x1ffff, still inside the memory.
constexpr uint32_t WAVE_BYTES = 0x20000;
constexpr int MIX_FRAMES = 48000;

// By table size: the base aligned to the size within 128 KB, and size - 1.
const uint32_t pointer_mask[8] = { 0x1ff00, 0x1fe00, 0x1fc00, 0x1f800, 0x1f000, 0x1e000, 0x1c000, 0x18000 };
// Size code 0 is a 256-byte table and each step doubles it, up to 32 KB for code 7. The two masks
// of a size share no bits, so base plus position can't leave the table.
const uint32_t position_mask[8] = { 0xff, 0x1ff, 0x3ff, 0x7ff, 0xfff, 0x1fff, 0x3fff, 0x7fff };
// By resolution.
const int resolution_shift[8] = { 9, 10, 11, 12, 13, 14, 15, 16 };

enum
{
	MODE_FREE = 0,
	MODE_ONESHOT = 1,
	MODE_SYNCAM = 2,
	MODE_SWAP = 3
};

struct es5503_state;

struct es5503_osc
{
	es5503_state * chip;
	uint16_t       freq;
	// Derived from wavetblsize as 0x100 << size, so the two must change together; the largest,
	// 0x8000, still fits 16 bits.
	uint16_t       wtsize;          // table bytes
	uint8_t        control;
	uint8_t        vol;
	uint8_t        data;            // last wave byte
	uint32_t       wavetblpointer;  // register << 8, plus the bank bit 0x10000
	uint8_t        wavetblsize;
	uint8_t        resolution;
	// Fixed-point position from the start of the table, advanced by freq per frame;
	// accumulator_shift gives the number of fraction bits.
	uint32_t       accumulator;
	uint8_t        irqpend;
	// Ends of tables are found while samples are generated. Without this timer an end-of-table
	// interrupt would wait until something else updated the stream.
	emu_timer *    timer;           // only brings the stream up to date
};

struct es5503_state
{
	es5503_osc       oscillators[OSCILLATORS];
	const uint8_t *  docram;
	sound_stream *   stream;
	void           (*irq_callback)(running_device *device, int state);
	device_read8_handler adc_read;
	int8_t           last_osc;      // enabled oscillators - 1
	uint8_t          irq_status;
	uint32_t         clock;
	uint32_t         stream_rate;
	running_device * device;
	int32_t *        mix;           // MIX_FRAMES stereo frames, left then right
};

es5503_state *get_safe_token(running_device *device)
{
	return static_cast<es5503_state *>(device->token);
}

inline int accumulator_shift(const es5503_osc *osc)
{
	// Lies between 2 and 16. With resolution 0 and size 0 it is 9, so a freq of 512 moves one byte
	// per frame.
	return resolution_shift[osc->resolution] - osc->wavetblsize;
}

// A halt or an end of table of oscillator onum: zero is the zero-byte case.
void halt_osc(es5503_state *chip, int onum, bool zero, uint32_t *accumulator)
{
	es5503_osc *osc = &chip->oscillators[onum];
	// In control, bit 0 is halt, bits 1 and 2 the mode, bit 3 the interrupt enable and bit 4 the
	// output side.
	const int mode = (osc->control >> 1) & 3;
	// A zero byte stops the oscillator in every mode; the end of the table stops all but
	// free-running ones, which start again at 0. The restart goes through the pointer because
	// generate works on a local copy of the accumulator and writes it back later.
	if (zero || mode != MODE_FREE)
		osc->control |= 1;
	else
		*accumulator = 0;

	if (mode == MODE_SWAP)
	{
		// Oscillators pair as 0 and 1, 2 and 3, and so on. The one that ends starts its partner
		// from the beginning of the partner's table.
		es5503_osc *partner = &chip->oscillators[onum ^ 1];
		partner->control &= uint8_t(~1);
		partner->accumulator = 0;
	}

	if (osc->control & 0x08)
	{
		osc->irqpend = 1;
		if (chip->irq_callback != nullptr)
			(*chip->irq_callback)(chip->device, 1);
	}
}

// Adds up one oscillator at a time over the whole block, then halves the sums into the outputs.
// frames must not exceed MIX_FRAMES, the size of the mix buffer; es5503_update splits longer
// requests to keep to that.
void generate(es5503_state *chip, stream_sample_t *left, stream_sample_t *right, int frames)
{
	int32_t *mix = chip->mix;
	std::memset(mix, 0, size_t(frames) * 2 * sizeof(*mix));

	for (int onum = 0; onum <= chip->last_osc; onum++)
	{
		es5503_osc *osc = &chip->oscillators[onum];
		if (osc->control & 1)
			continue;

		const uint32_t base = osc->wavetblpointer & pointer_mask[osc->wavetblsize];
		const uint32_t mask = position_mask[osc->wavetblsize];
		const int shift = accumulator_shift(osc);
		const uint32_t last = uint32_t(osc->wtsize) - 1;
		const uint8_t control = osc->control;
		const int32_t vol = osc->vol;
		int32_t *out = mix + ((control & 0x10) ? 0 : 1);
		uint32_t acc = osc->accumulator;
		uint8_t byte = osc->data;

		for (int frame = 0; frame < frames; frame++)
		{
			const uint32_t position = acc >> shift;
			acc += osc->freq;
			// The mask wraps positions past the end: with a step of 2 in a 256-byte table, 254 is
			// followed by 256, which reads byte 0.
			byte = chip->docram[base + (position & mask)];
			if (byte == 0)
				halt_osc(chip, onum, true, &acc);
			else
			{
				out[frame * 2] += (int32_t(byte) - 0x80) * vol;
				// Tested with >= because a step above one byte can jump over the last position, as
				// from 254 to 256 when last is 255.
				if (position >= last)
					halt_osc(chip, onum, false, &acc);
			}
			// halt_osc sets the halt bit in the struct, not in the local control copy, so the
			// struct is what has to be read here.
			if (osc->control & 1)
				break;
		}

		osc->accumulator = acc;
		osc->data = byte;
		// Of the changes made to control during the loop, the halt bit alone is kept; the other
		// bits return to their values at the start of the block.
		osc->control = uint8_t(control | (osc->control & 1));
	}

	for (int frame = 0; frame < frames; frame++)
	{
		left[frame] = mix[frame * 2] >> 1;
		right[frame] = mix[frame * 2 + 1] >> 1;
	}
}

void es5503_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	es5503_state *chip = static_cast<es5503_state *>(param);
	for (int done = 0; done < samples;)
	{
		const int frames = std::min(samples - done, MIX_FRAMES);
		generate(chip, outputs[0] + done, outputs[1] + done, frames);
		done += frames;
	}
}

TIMER_CALLBACK(es5503_timer_cb)
{
	(void)machine;
	(void)param;
	// The work is a side effect: generating up to now makes halt_osc run and raise the interrupt.
	stream_update(static_cast<es5503_osc *>(ptr)->chip->stream);
}

// Frames from key-on until the first zero byte or the end of the table:
// each distinct position is looked at once.
uint32_t run_length(const es5503_state *chip, const es5503_osc *osc)
{
	const uint32_t base = osc->wavetblpointer & pointer_mask[osc->wavetblsize];
	const uint32_t mask = position_mask[osc->wavetblsize];
	const int shift = accumulator_shift(osc);
	// Must not be zero, as the step calculation divides by it; control_w checks this before
	// calling. 64 bits keep step * freq from overflowing.
	const uint64_t freq = osc->freq;
	// a table never runs past its mask, whatever a loaded state says
	const uint32_t last = std::min(uint32_t(osc->wtsize) - 1, mask);
	uint64_t step = 0;
	for (;;)
	{
		// With freq 300 and a shift of 9, position 1 begins at 512, so the next step is (512 +
		// 299) / 300 = 2, and 600 >> 9 is indeed 1. A slow oscillator thus skips the frames that
		// repeat a byte.
		const uint64_t position = (step * freq) >> shift;
		if (chip->docram[base + (position & mask)] == 0 || position >= last)
			return uint32_t(step);
		// the first step that reaches the next position
		step = (((position + 1) << shift) + freq - 1) / freq;
	}
}

void control_w(es5503_state *chip, int onum, uint8_t data)
{
	es5503_osc *osc = &chip->oscillators[onum];
	const bool halted = osc->control & 1;
	// Key-on, the change from halted to running, restarts the table. Writing a running control
	// value again leaves the position alone.
	if (halted && !(data & 1))
	{
		osc->accumulator = 0;
		if ((data & 0x08) && osc->freq != 0)
		{
			const uint32_t length = run_length(chip, osc);
			// The run length in frames times the length of one frame: 255 frames at 25,500 Hz is
			// 10 ms. The timer repeats at this period, which suits a free-running table that ends
			// again and again.
			const attotime period = attotime_multiply(attotime_in_hz(chip->stream_rate), length);
			timer_arm(osc->timer, period, 0, period);
		}
	}
	else if (!halted && (data & 1))
		timer_arm_once(osc->timer, attotime_never, 0);
	osc->control = data;
}

void es5503_start(running_device *device)
{
	es5503_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	const es5503_interface *intf = static_cast<const es5503_interface *>(device->baseconfig->static_config);

	chip->irq_callback = (intf != nullptr) ? intf->irq_callback : nullptr;
	chip->adc_read = (intf != nullptr) ? intf->adc_read : nullptr;
	chip->docram = (intf != nullptr) ? intf->wave_memory : nullptr;
	// With no wave memory supplied the oscillators read zeros, and a zero byte halts each on its
	// first frame.
	if (chip->docram == nullptr)
		chip->docram = resource_pool_alloc_array_clear<uint8_t>(machine, WAVE_BYTES, __FILE__, __LINE__);
	chip->mix = resource_pool_alloc_array_clear<int32_t>(machine, 2 * MIX_FRAMES, __FILE__, __LINE__);
	chip->device = device;
	chip->clock = device->clock;
	chip->irq_status = 0x80;

	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	for (uint32_t i = 0; i < OSCILLATORS; i++)
	{
		es5503_osc *osc = &chip->oscillators[i];
		// clang-format off
		const struct { const char *item; void *field; uint32_t size; } items[] = {
			{ "chip->oscillators[osc].freq", &osc->freq, 2 },
			{ "chip->oscillators[osc].wtsize", &osc->wtsize, 2 },
			{ "chip->oscillators[osc].control", &osc->control, 1 },
			{ "chip->oscillators[osc].vol", &osc->vol, 1 },
			{ "chip->oscillators[osc].data", &osc->data, 1 },
			{ "chip->oscillators[osc].wavetblpointer", &osc->wavetblpointer, 4 },
			{ "chip->oscillators[osc].wavetblsize", &osc->wavetblsize, 1 },
			{ "chip->oscillators[osc].resolution", &osc->resolution, 1 },
			{ "chip->oscillators[osc].accumulator", &osc->accumulator, 4 },
			{ "chip->oscillators[osc].irqpend", &osc->irqpend, 1 },
		};
		// clang-format on
		for (const auto &item : items)
			state_register_entry(machine, name, tag, i, item.item, item.field, item.size, 1, __FILE__, __LINE__);
		// Both values index eight-entry tables without a further test, so loaded ones must stay
		// below 8.
		state_require_index(machine, osc->wavetblsize, 8, "the es5503's table size");
		state_require_index(machine, osc->resolution, 8, "the es5503's resolution");
		osc->data = 0x80;
		osc->wtsize = 0x100;   // table size 0
		osc->irqpend = 0;
		osc->accumulator = 0;
		osc->timer = timer_alloc(machine, es5503_timer_cb, osc, __FILE__, __LINE__, "es5503_timer_cb");
		osc->chip = chip;
	}
	// the oscillator count and the interrupt register, so that a loaded
	// state mixes the same oscillators
	state_register_entry(machine, name, tag, 0, "chip->last_osc", &chip->last_osc, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, name, tag, 0, "chip->irq_status", &chip->irq_status, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, name, tag, 0, "chip->stream_rate", &chip->stream_rate, 4, 1, __FILE__, __LINE__);

	state_require_index(machine, chip->last_osc, OSCILLATORS, "the es5503's oscillator count");
	// the rate at start, or the one the oscillator count gives
	state_require_range(machine, chip->stream_rate, chip->clock / 272, chip->clock / 16, "the es5503's frame rate");

	chip->last_osc = 1;
	// 272 is 8 x 34, a little slower than the slowest rate the oscillator count register can set,
	// which is clock / 264.
	chip->stream_rate = chip->clock / 272;
	chip->stream = stream_create(device, 0, 2, int(chip->stream_rate), chip, es5503_update);
}

// Reading acknowledges one interrupt: the lowest-numbered pending oscillator is reported and
// cleared and the line is dropped. If another is still pending the line is raised again, so
// several that end together are handed over one per read.
uint8_t irq_status_r(es5503_state *chip)
{
	uint8_t result = chip->irq_status;
	for (int i = 0; i <= chip->last_osc; i++)
		if (chip->oscillators[i].irqpend)
		{
			result = uint8_t(i << 1);
			// Oscillator 3 reads as 0x06, and 0x86 is kept for later reads that find nothing
			// pending.
			chip->irq_status = result | 0x80;
			chip->oscillators[i].irqpend--;
			if (chip->irq_callback != nullptr)
				(*chip->irq_callback)(chip->device, 0);
			break;
		}
	for (int i = 0; i <= chip->last_osc; i++)
		if (chip->oscillators[i].irqpend)
		{
			if (chip->irq_callback != nullptr)
				(*chip->irq_callback)(chip->device, 1);
			break;
		}
	return result;
}

} // anonymous namespace

void es5503_set_base(running_device *device, uint8_t *wave_memory)
{
	es5503_state *chip = get_safe_token(device);
	// What was due before the switch is generated from the old memory.
	stream_update(chip->stream);
	if (wave_memory != nullptr)
		chip->docram = wave_memory;
}

uint8_t es5503_r(running_device *device, offs_t offset)
{
	es5503_state *chip = get_safe_token(device);
	// Generating changes the last byte, the halt bit and the pending interrupts, so it must catch
	// up before any of them is read.
	stream_update(chip->stream);

	if (offset < 0xe0)
	{
		// The low five bits of the offset pick the oscillator and the top three the register: 0x45
		// is the volume of oscillator 5.
		const es5503_osc *osc = &chip->oscillators[offset & 0x1f];
		switch (offset & 0xe0)
		{
			case 0x00: return uint8_t(osc->freq);
			case 0x20: return uint8_t(osc->freq >> 8);
			case 0x40: return osc->vol;
			case 0x60: return osc->data;
			case 0x80: return uint8_t(osc->wavetblpointer >> 8);
			case 0xa0: return osc->control;
			case 0xc0:
				return uint8_t(((osc->wavetblpointer & 0x10000) ? 0x40 : 0) | (osc->wavetblsize << 3) | osc->resolution);
		}
		return 0;
	}
	switch (offset)
	{
		case 0xe0: return irq_status_r(chip);
		case 0xe1: return uint8_t(chip->last_osc << 1);
		case 0xe2: return (chip->adc_read != nullptr) ? (*chip->adc_read)(device, 0) : 0;
	}
	return 0;
}

void es5503_w(running_device *device, offs_t offset, uint8_t data)
{
	es5503_state *chip = get_safe_token(device);
	// Samples up to now must be made with the old register values before one changes.
	stream_update(chip->stream);

	if (offset < 0xe0)
	{
		const int onum = int(offset & 0x1f);
		es5503_osc *osc = &chip->oscillators[onum];
		switch (offset & 0xe0)
		{
			case 0x00: osc->freq = uint16_t((osc->freq & 0xff00) | data); break;
			case 0x20: osc->freq = uint16_t((osc->freq & 0x00ff) | (data << 8)); break;
			case 0x40: osc->vol = data; break;
			// The last wave byte can be read but not written.
			case 0x60: break;
			case 0x80: osc->wavetblpointer = uint32_t(data) << 8; break;
			case 0xa0: control_w(chip, onum, data); break;
			case 0xc0:
				if (data & 0x40)
					osc->wavetblpointer |= 0x10000;
				else
					osc->wavetblpointer &= 0xffff;
				// For example 0x5b sets the bank bit, size 3, a table of 2048 bytes, and
				// resolution 3, which gives a shift of 12 - 3 = 9.
				osc->wavetblsize = (data >> 3) & 7;
				osc->wtsize = uint16_t(0x100 << osc->wavetblsize);
				osc->resolution = data & 7;
				break;
		}
	}
	else if (offset == 0xe1)
	{
		// five bits: there are 32 oscillators
		chip->last_osc = int8_t((data >> 1) & 0x1f);
		// More oscillators mean a lower frame rate. With an 8 MHz clock, a last_osc of 31 gives
		// 1,000,000 / 33 = 30,303 Hz and 0 gives 500,000 Hz. The value is kept because control_w
		// times its interrupts by it.
		chip->stream_rate = (chip->clock / 8) / uint32_t(chip->last_osc + 2);
		stream_set_sample_rate(chip->stream, int(chip->stream_rate));
	}
}

void es5503_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(es5503_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(es5503_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "ES5503"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Ensoniq ES550x"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/es5503.cpp"); break;
	}
}
