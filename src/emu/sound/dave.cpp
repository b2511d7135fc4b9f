// dave.cpp - the Dave sound, paging and interrupt chip.
#include "emu/sound/dave.h"

#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/streams.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Two things drive this state: the 1 ms timer tick moves the interrupt fields, and the stream
// update moves count and level. Writes through dave_reg_w can change the inputs of both.
struct dave_state
{
	devcb_resolved_read8      reg_r;
	devcb_resolved_write8     reg_w;
	devcb_resolved_write_line int_callback;

	uint8_t regs[32];
	int int_latch;       // bits 1, 3, 5, 7
	int int_enable;      // bits 0, 2, 4, 6: enable n allows latch n + 1
	int int_input;       // bit 0 selectable source, bit 2 1 Hz, bit 4 input 1
	int int_wanted;      // bit 2 1 kHz edge, bit 1 50 Hz edge
	int one_khz_state, fifty_hz_state, int1_state;
	int fifty_hz_count, one_hz_count;

	// tone channels, in units of 1/32768 output sample
	int base;
	// A period is what count gains at each level flip, so it covers half a wave; count is what
	// remains until the next flip.
	int period[3], count[3];
	int level[4];
	int level_or[8], level_and[8];    // 2 x channel + side
	int volume[8];                    // 4 x side + channel
	sound_stream *stream;
	log_once said;   // SAID_*
};

// Each kind of trace is given the first time only: the interrupt state is
// traced at each 1 kHz tick and a program reads and writes the registers
// all the time.
enum { SAID_INTERRUPT, SAID_SELECTABLE_INT, SAID_READ, SAID_WRITE };

dave_state *get_safe_token(running_device *device)
{
	return static_cast<dave_state *>(device->token);
}

// Each enable bit sits one place below the latch bit it allows: enable 0x01, shifted left, meets
// latch 0x02 and raises the line. The line is driven at every call, changed or not.
void update_interrupt(dave_state *dave)
{
	logerror_once(dave->said, SAID_INTERRUPT, "int latch: %02x enable: %02x input: %02x\n", dave->int_latch,
	              dave->int_enable, dave->int_input);
	devcb_call_write_line(&dave->int_callback, ((dave->int_enable << 1) & dave->int_latch) != 0 ? 1 : 0);
}

// Register 7 bits 5 and 6 pick the source. Latch bit 1 is copied from that source's int_wanted
// bit, not merely set, so a change of source takes over its remembered edge or drops the bit.
void refresh_selectable_int(dave_state *dave)
{
	switch ((dave->regs[7] >> 5) & 3)
	{
		case 0:
			dave->int_latch = (dave->int_latch & ~0x02) | ((dave->int_wanted >> 1) & 0x02);
			dave->int_input = (dave->int_input & ~0x01) | (dave->one_khz_state & 0x01);
			break;
		case 1:
			dave->int_latch = (dave->int_latch & ~0x02) | (dave->int_wanted & 0x02);
			dave->int_input = (dave->int_input & ~0x01) | (dave->fifty_hz_state & 0x01);
			break;
		default: // tone channel sources are not modelled
			break;
	}
}

TIMER_CALLBACK(dave_1khz_callback)
{
	dave_state *dave = get_safe_token(static_cast<running_device *>(ptr));
	dave->one_khz_state = ~dave->one_khz_state;
	// Edges are remembered for both sources, selected or not; refresh_selectable_int below latches
	// only the chosen one.
	if (dave->one_khz_state != 0)
		dave->int_wanted |= 0x04;
	if (--dave->fifty_hz_count == 0)
	{
		dave->int1_state = ~dave->int1_state;
		const int before = dave->int_input;
		dave->int_input = (dave->int_input & ~0x10) | (dave->int1_state != 0 ? 0x10 : 0);
		if ((before & 0x10) == 0 && (dave->int_input & 0x10) != 0)
		{
			dave->int_latch |= 0x20;
			update_interrupt(dave);
		}
		dave->fifty_hz_count = 20;
		dave->fifty_hz_state = ~dave->fifty_hz_state;
		if (dave->fifty_hz_state != 0)
			dave->int_wanted |= 0x02;
	}
	if (--dave->one_hz_count == 0)
	{
		dave->one_hz_count = 1000;
		dave->int_input ^= 0x04;
		if ((dave->int_input & 0x04) != 0)
			dave->int_latch |= 0x08;
	}
	refresh_selectable_int(dave);
	update_interrupt(dave);
}

void dave_sound_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	dave_state *dave = static_cast<dave_state *>(param);
	stream_sample_t *left = outputs[0];
	stream_sample_t *right = outputs[1];
	const int hold = dave->regs[7];
	for (int i = 0; i < samples; i++)
	{
		for (int c = 0; c < 3; c++)
		{
			if ((hold >> c) & 1)
				continue;
			// One output sample is 32768 units. At 48,000 Hz the base is 12582, so n = 999 gives a
			// period of 12,582,000: a flip about every 384 samples, near 62.5 Hz.
			dave->count[c] -= 32768;
			// A short period flips more than once in a sample: one of 12582 needs two or three
			// additions to bring count above 0. The loop ends only because a period is at least 1.
			while (dave->count[c] <= 0)
			{
				dave->count[c] += dave->period[c];
				dave->level[c] = ~dave->level[c];
			}
		}
		int l = 0, r = 0;
		for (int c = 0; c < 4; c++)
		{
			l += ((dave->level[c] & dave->level_and[2 * c]) | dave->level_or[2 * c]) & dave->volume[c];
			r += ((dave->level[c] & dave->level_and[2 * c + 1]) | dave->level_or[2 * c + 1]) & dave->volume[4 + c];
		}
		// Four volumes of at most 63 << 9 = 32256 add up to 129024; the shift brings the sum back
		// to 32256, within 16 bits.
		left[i] = l >> 2;
		right[i] = r >> 2;
	}
}

int sample_base(running_device *device)
{
	// The product is made in 64 bits because from 65,536 Hz upwards it no longer fits in 32. A
	// result of 0 becomes 1, as a period of 0 would keep the flip loop running for ever.
	const int base = int((int64_t(device->machine->sample_rate) * 32768) / 125000);
	return base > 0 ? base : 1;
}

void dave_sound_reg_w(running_device *device, dave_state *dave, int reg, uint8_t data)
{
	// This comes first so that samples up to now use the old periods, masks and volumes. The hold
	// bits stay old too, since dave_reg_w stores the byte after this call.
	stream_update(dave->stream);
	if (reg < 6)
	{
		const int c = reg / 2;
		int n;
		// The byte being written is not in regs yet, so it comes from data and only the other half
		// from its register. Low byte 0xe7 with high nibble 3 gives n = 999.
		if ((reg & 1) == 0)
			n = data | ((dave->regs[reg + 1] & 0x0f) << 8);
		else
			n = dave->regs[reg - 1] | ((data & 0x0f) << 8);
		dave->base = sample_base(device);
		dave->period[c] = (n + 1) * dave->base;
	}
	else if (reg == 7)
	{
		static const char *const sources[4] = { "1kHz\n", "50Hz\n", "tone channel 0\n", "tone channel 1\n" };
		if (log_once_first(dave->said, SAID_SELECTABLE_INT))
		{
			logerror("selectable int ");
			logerror("%s", sources[(data >> 5) & 3]);
		}
		for (int side = 0; side < 2; side++)
		{
			// Bit 3 switches the left side to D/A, bit 4 the right. That side then follows the
			// volume of channel 0 alone, which is register 8 or 12.
			const bool da = ((data >> (3 + side)) & 1) != 0;
			for (int c = 0; c < 4; c++)
			{
				dave->level_or[2 * c + side] = (da && c == 0) ? 0xffff : 0;
				dave->level_and[2 * c + side] = da ? 0 : 0xffff;
			}
		}
	}
	else if (reg >= 8 && reg < 16)
		dave->volume[reg - 8] = (data & 0x3f) << 9;
}

void dave_start(running_device *device)
{
	dave_state *dave = get_safe_token(device);
	const dave_interface *intf = static_cast<const dave_interface *>(device->baseconfig->static_config);
	if (intf != nullptr)
	{
		devcb_resolve_read8(&dave->reg_r, &intf->reg_r, device);
		devcb_resolve_write8(&dave->reg_w, &intf->reg_w, device);
		devcb_resolve_write_line(&dave->int_callback, &intf->int_callback, device);
	}
	dave->int_latch = dave->int_enable = dave->int_input = 0;
	dave->one_khz_state = dave->fifty_hz_state = dave->int1_state = 0;
	dave->fifty_hz_count = 20;
	dave->one_hz_count = 1000;
	timer_alloc_armed(device->machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000), device, 0, dave_1khz_callback,
	                  __FILE__, __LINE__, "dave_1khz_callback");
	dave->base = sample_base(device);
	for (int c = 0; c < 3; c++)
	{
		dave->period[c] = dave->count[c] = dave->base;
		dave->level[c] = 0;
	}
	dave->stream = stream_create(device, 0, 2, device->machine->sample_rate, dave, dave_sound_update);
}

void dave_reset(running_device *device)
{
	std::memset(get_safe_token(device)->regs, 0, sizeof(dave_state::regs));
	// The page registers go through dave_reg_w, unlike the rest, so that the owner's reg_w
	// callback hears of the zeros.
	for (uint32_t reg = 0x10; reg < 0x14; reg++)
		dave_reg_w(device, reg, 0);
}

} // namespace

uint8_t dave_reg_r(running_device *device, uint32_t offset)
{
	dave_state *dave = get_safe_token(device);
	logerror_once(dave->said, SAID_READ, "dave r: %04x\n", unsigned(offset));
	// This runs before the value is picked, so a byte the owner deposits with dave_set_reg can be
	// the one returned.
	devcb_call_read8(&dave->reg_r, offset);
	if (offset > 31)
		return dave->regs[offset & 31];
	const uint32_t reg = offset;
	if (reg < 0x10 || reg >= 0x18)
		return 0xff;
	if (reg == 0x14)
		return uint8_t((dave->int_input & 0x55) | (dave->int_latch & 0xaa));
	return dave->regs[reg];
}

void dave_reg_w(running_device *device, uint32_t offset, uint8_t data)
{
	dave_state *dave = get_safe_token(device);
	const int reg = int(offset & 31);
	logerror_once(dave->said, SAID_WRITE, "dave w: %04x %02x\n", unsigned(offset), data);
	dave_sound_reg_w(device, dave, reg, data);
	dave->regs[reg] = data;
	if (reg == 7)
	{
		refresh_selectable_int(dave);
		update_interrupt(dave);
	}
	else if (reg == 0x14)
	{
		dave->int_enable = data & 0x55;
		dave->int_latch &= ~(data & 0xaa);
		// The remembered edges must go with the latch bit, or the next refresh would copy them
		// back and latch the interrupt again.
		if (data & 0x02)
			dave->int_wanted = 0;
		update_interrupt(dave);
	}
	devcb_call_write8(&dave->reg_w, offset, data);
}

void dave_set_reg(running_device *device, uint32_t offset, uint8_t data)
{
	get_safe_token(device)->regs[offset & 31] = data;
}

void dave_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:  info->i = sizeof(dave_state); break;
		case DEVICE_INFO_CLASS:        info->i = DEVICE_CLASS_SOUND_CHIP; break;
		case DEVICE_INFO_START:        info->f = reinterpret_cast<genf>(dave_start); break;
		case DEVICE_INFO_RESET:        info->f = reinterpret_cast<genf>(dave_reset); break;
		case DEVICE_INFO_NAME:         std::strcpy(info->s, "Dave"); break;
		case DEVICE_INFO_FAMILY:       std::strcpy(info->s, "Dave"); break;
		case DEVICE_INFO_VERSION:      std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:  std::strcpy(info->s, "src/emu/sound/dave"); break;
	}
}
