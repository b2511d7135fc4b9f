// upd1771.cpp - the uPD1771C packet interface, its wavetable tone and its
// three square channels.
#include "drux/audio/upd1771.h"

#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/timer.h"

#include <cstring>

namespace {

constexpr uint32_t PACKET_SIZE = 0x8000;
// Delay, in device clocks, between accepting a byte and raising the acknowledge line.
constexpr uint32_t ACK_CLOCKS = 512;

// Eight timbres of 32 signed samples. t_timbre picks the row and t_tpos the column, so both
// dimensions are tied to the index checks at the end of device_start_upd1771.
const int8_t WAVEFORMS[8][32] = {
	{ -5, -5, -5, -117, -116, -53, -10, 127, 120, 108, 97, -121, -121, -121, -4, -4,
	  -4, -4, -4, -4, -4, -4, -4, -4, -119, -119, -118, -2, -2, -2, -2, -2 },
	{ 6, -21, -1, -41, -1, 25, -35, -35, -1, -16, 34, 29, -37, -30, -33, -20,
	  38, -15, 50, -20, -20, -15, 7, -20, 77, -15, -37, 69, 93, -21, -38, -37 },
	{ -11, -4, -11, 51, -9, -11, -11, 84, 87, -112, 44, 102, -86, -112, 35, 103,
	  -12, 51, -10, -12, -12, -9, -12, 13, -11, -44, 25, 103, -12, -5, -90, -101 },
	{ 40, 98, 31, 98, -1, 13, 58, 3, -18, 45, -5, -13, -5, -13, -5, -13,
	  -5, -13, -5, -13, -10, -15, -121, 5, -17, 45, -128, 8, -16, -12, -16, -9 },
	{ -53, -101, -121, -128, -113, -77, -34, 5, 26, 63, 97, 117, 119, 119, 115, 99,
	  54, 13, -13, -11, -2, 3, 31, 52, 62, 74, 60, 51, 38, 22, 8, -14 },
	{ -86, -128, -60, 3, 65, 101, 119, 44, 37, 41, 51, 53, 55, 58, 58, 29,
	  -12, 74, 82, 77, 59, 113, 52, 21, 24, 34, 39, 45, 48, 48, 48, -13 },
	{ -15, -18, -46, -67, -95, -111, -117, -124, -128, -123, -116, -105, -89, -72, -50, -21,
	  2, 16, 46, 76, 95, 111, 118, 119, 119, 119, 117, 110, 97, 75, 47, 18 },
	{ -84, -121, -128, -105, -51, 7, 38, 66, 93, 97, 93, 88, 89, 96, 102, 111,
	  116, 118, 118, 119, 118, 118, 117, 117, 118, 118, 117, 117, 117, 115, 85, -14 },
};

enum
{
	STATE_SILENCE = 0, STATE_NOISE, STATE_TONE
};

struct upd1771_state
{
	sound_stream *channel;
	devcb_resolved_write_line ack_out;
	emu_timer *timer;
	running_device *device;
	uint8_t packet[PACKET_SIZE];
	// Bytes received of the current packet; 0 means the next byte is a command. It reaches
	// PACKET_SIZE + 1 once a stream has overrun the buffer.
	uint32_t index;
	uint8_t expected_bytes;
	uint8_t state;
	uint8_t pc3;
	uint8_t t_timbre, t_offset;
	uint16_t t_period;
	uint8_t t_volume, t_tpos;
	// Samples spent on the current waveform entry, counted up to t_period.
	uint16_t t_ppos;
	// Current half of each square wave, strictly 0 or 1: it is used as a multiplier and flipped
	// with XOR.
	uint8_t n_value[3];
	uint16_t n_volume[3];
	uint32_t n_period[3];
	uint32_t n_count[3];
	log_once said;   // the overload, said once since the start
};

upd1771_state *token(running_device *device) { return static_cast<upd1771_state *>(device->token); }

void upd1771_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	upd1771_state *s = static_cast<upd1771_state *>(param);
	stream_sample_t *out = outputs[0];
	switch (s->state)
	{
		case STATE_TONE:
			for (int i = 0; i < samples; i++)
			{
				// The volume is 0-31, so the factor is at most 62 and the largest swing is -128 *
				// 62 = -7936.
				out[i] = WAVEFORMS[s->t_timbre][s->t_tpos] * (s->t_volume * 2);
				if (++s->t_ppos >= s->t_period)
				{
					s->t_ppos = 0;
					// The wave loops from t_offset to 31 rather than from 0: an offset of 16
					// repeats 16 entries, which doubles the pitch. A new tone packet leaves t_tpos
					// alone, so a position below the new offset first runs up to 31.
					if (++s->t_tpos >= 32)
						s->t_tpos = s->t_offset;
				}
			}
			break;
		case STATE_NOISE:
			for (int i = 0; i < samples; i++)
			{
				int mix = 0;
				for (int k = 0; k < 3; k++)
				{
					// The channels are combined with OR, not added: volumes 0x10 and 0x08 give
					// 0x18, but 0x1f and 0x10 stay at 0x1f. The mix therefore never exceeds 31,
					// and the output never exceeds 31 * 127 = 3937.
					mix |= s->n_value[k] * s->n_volume[k];
					// Comparing with >= lets a shorter period from a new packet take effect even
					// when the count has already passed it.
					if (++s->n_count[k] >= s->n_period[k])
					{
						s->n_count[k] = 0;
						s->n_value[k] ^= 1;
					}
				}
				out[i] = mix * 127;
			}
			break;
		default:
			std::memset(out, 0, sizeof(*out) * size_t(samples));
			break;
	}
}

void upd1771c_callback(running_machine *, void *ptr, int32_t)
{
	// Raises the line that upd1771_w lowered, telling the host that the next byte may be sent.
	devcb_call_write_line(&token(static_cast<running_device *>(ptr))->ack_out, 1);
}

void arm_ack(upd1771_state *s)
{
	// The delay scales with the device clock: at 6 MHz, 512 clocks are about 85 microseconds.
	timer_arm_once(s->timer, attotime_multiply(attotime_in_hz(s->device->clock), ACK_CLOCKS), 0);
}

void device_start_upd1771(running_device *device)
{
	upd1771_state *s = token(device);
	s->device = device;
	// The configuration is optional; without one, ack_out is left unresolved.
	const upd1771_interface *intf = static_cast<const upd1771_interface *>(device->baseconfig->static_config);
	if (intf != nullptr)
		devcb_resolve_write_line(&s->ack_out, &intf->ack_callback, device);
	s->timer = timer_alloc(device->machine, upd1771c_callback, device, __FILE__, __LINE__, "upd1771c_callback");
	// One output sample is four device clocks, so the tone and noise periods are in units of four
	// clocks.
	s->channel = stream_create(device, 0, 1, int(device->clock / 4), s, upd1771_update);
	running_machine *machine = device->machine;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	state_register_entry(machine, module, tag, 0, "state->packet", s->packet, 1, PACKET_SIZE, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "state->index", &s->index, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "state->expected_bytes", &s->expected_bytes, 1, 1, __FILE__,
	                     __LINE__);
	// the sound the last tone or noise packet set, so that a loaded state
	// plays on where it was saved
	state_register_entry(machine, module, tag, 0, "state->state", &s->state, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "state->pc3", &s->pc3, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "state->t_timbre", &s->t_timbre, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "state->t_offset", &s->t_offset, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "state->t_period", &s->t_period, 2, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "state->t_volume", &s->t_volume, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "state->t_tpos", &s->t_tpos, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "state->t_ppos", &s->t_ppos, 2, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "state->n_value", s->n_value, 1, 3, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "state->n_volume", s->n_volume, 2, 3, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "state->n_period", s->n_period, 4, 3, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "state->n_count", s->n_count, 4, 3, __FILE__, __LINE__);
	// A loaded state supplies these values directly, and upd1771_update uses them without a range
	// check. The bounds must follow WAVEFORMS and the state enum if either changes. The last check
	// keeps the square-wave values at 0 or 1.
	state_require_index(machine, s->state, 3);
	state_require_index(machine, s->t_timbre, 8);
	state_require_index(machine, s->t_offset, 32);
	state_require_index(machine, s->t_tpos, 32);
	state_require_bool(machine, s->n_value);
}

// Reset abandons a partly received packet but leaves the playing state and its tone and noise
// settings as they are.
void device_reset_upd1771(running_device *device)
{
	upd1771_state *s = token(device);
	s->index = 0;
	s->expected_bytes = 0;
	s->pc3 = 0;
}

// A program that streams PCM past the buffer does so at every sample.
__attribute__((noinline, cold)) void log_overload(upd1771_state *s, uint8_t data)
{
	logerror_once(s->said, 0, "upd1771_w: received byte 0x%02x overload!\n", data);
}

} // namespace

void upd1771_w(running_device *device, offs_t, uint8_t data)
{
	upd1771_state *s = token(device);
	// The line drops for every byte. It is armed to rise again only while a packet still expects
	// more; a byte that completes a packet, or is not a known command, does not arm it.
	devcb_call_write_line(&s->ack_out, 0);
	if (s->index >= PACKET_SIZE)
	{
		// a PCM stream longer than the buffer: its bytes are not kept, but
		// the last one is, so that FE 00 still ends it
		if (s->index == PACKET_SIZE)
			log_overload(s, data);
		// Moving the index past PACKET_SIZE keeps the overload message from being tried again for
		// each further byte of this stream.
		s->index = PACKET_SIZE + 1;
		// The last slot now serves as a one-byte history. It must be read before it is
		// overwritten, or the FE before a closing 00 would be lost.
		const uint8_t previous = s->packet[PACKET_SIZE - 1];
		s->packet[PACKET_SIZE - 1] = data;
		if (s->packet[0] == 0x1f && previous == 0xfe && data == 0x00)
		{
			s->index = 0;
			s->packet[0] = 0;
		}
		else
			arm_ack(s);
		return;
	}
	s->packet[s->index++] = data;
	// The first byte stays in packet[0] and selects the command for each later byte until the
	// index returns to 0.
	switch (s->packet[0])
	{
		case 0x00:
			stream_update(s->channel);
			s->state = STATE_SILENCE;
			s->index = 0;
			break;
		case 0x01:
			// A noise packet is ten bytes, command included. Bytes 4-6 set the half-periods, from
			// 128 samples for 0 to 32768 for 255, and bytes 7-9 the volumes. Counts and wave
			// halves carry over from the previous sound.
			if (s->index == 10)
			{
				stream_update(s->channel);
				s->state = STATE_NOISE;
				s->index = 0;
				for (int k = 0; k < 3; k++)
				{
					s->n_period[k] = (uint32_t(s->packet[4 + k]) + 1) * 128;
					s->n_volume[k] = s->packet[7 + k] & 0x1f;
				}
			}
			else
				arm_ack(s);
			break;
		case 0x02:
			if (s->index == 4)
			{
				// Bringing the stream up to date first keeps the new tone from altering samples
				// that were already due.
				stream_update(s->channel);
				s->t_timbre = s->packet[1] >> 5;
				s->t_offset = s->packet[1] & 0x1f;
				// Periods below 32 are raised to 32, so a byte of 5 plays like 32.
				s->t_period = s->packet[2] < 32 ? 32 : s->packet[2];
				s->t_volume = s->packet[3] & 0x1f;
				s->state = STATE_TONE;
				s->index = 0;
			}
			else
				arm_ack(s);
			break;
		case 0x1f:
			// The length test protects the look back at the previous byte, since the index is 1
			// right after the command. FE followed by 00 ends the stream; any other byte is
			// acknowledged and more are awaited.
			if (s->index >= 2 && s->packet[s->index - 2] == 0xfe && data == 0x00)
			{
				s->index = 0;
				s->packet[0] = 0;
			}
			else
				arm_ack(s);
			break;
		default:
			// An unknown command is dropped as a single byte, and the next byte is taken as a new
			// command.
			s->index = 0;
			break;
	}
}

void upd1771_pcm_w(running_device *device, int level)
{
	upd1771_state *s = token(device);
	// A change of level in either direction discards the packet being received, so the next byte
	// is a command. Writing the same level again changes nothing, and the sound being played is
	// not touched.
	if (level != s->pc3)
	{
		logerror("upd1771_pc3 change!: state = %d\n", level);
		s->index = 0;
		s->packet[0] = 0;
	}
	s->pc3 = uint8_t(level);
}

void upd1771c_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(upd1771_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(device_start_upd1771); break;
		case DEVICE_INFO_RESET: info->f = reinterpret_cast<genf>(device_reset_upd1771); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "NEC uPD1771C 017"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "NEC uPD1771"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/audio/upd1771"); break;
	}
}
