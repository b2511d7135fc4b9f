// okim6258.cpp - the OKI MSM6258.
#include "emu/sound/okim6258.h"

#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/sound/okim6295.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <algorithm>
#include <iterator>
#include <cstring>

namespace {

constexpr uint8_t STATUS_PLAYING = 0x02;
constexpr uint8_t STATUS_RECORDING = 0x04;

// The fourth entry repeats 512 so that an index masked with 3 finds an entry for each of its
// values.
const uint32_t dividers[4] = { 1024, 768, 512, 512 };

// One table serves all chips of this type, and each start refills it with the same values. The
// entry for a nibble is at step x 16 + nibble.
int32_t diff_lookup[OKI_ADPCM_STEPS * 16];

// The control and data writes set this state and the stream callback advances signal, step and
// nibble_shift. adpcm_type and output_bits come from the configuration at start and are not
// registered for save states.
struct okim6258_state
{
	uint8_t        status;
	uint32_t       master_clock;
	uint32_t       divider;
	uint8_t        adpcm_type;
	uint8_t        data_in;        // the last byte written
	uint8_t        nibble_shift;   // 0 or 4: the nibble decoded next
	sound_stream * stream;
	uint8_t        output_bits;    // 10 or 12
	int32_t        signal;
	int32_t        step;
	log_once       said;           // recording, which the chip does not do
};

// Used when the device has no static configuration.
const okim6258_interface no_interface = { FOSC_DIV_BY_1024, TYPE_4BITS, OUTPUT_10BITS };

okim6258_state *get_safe_token(running_device *device)
{
	return static_cast<okim6258_state *>(device->token);
}

// Decodes one nibble per output sample. With data_in 0x17 and a freshly reset decoder, nibble 7 at
// step 0 adds 30: signal 28, output 448, step 8. Nibble 1 at step 8 then adds 12: signal 40,
// output 640, step 7.
void okim6258_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	okim6258_state *info = static_cast<okim6258_state *>(param);
	stream_sample_t *buffer = outputs[0];
	// A stopped chip outputs silence and leaves signal, step and nibble_shift untouched.
	if (!(info->status & STATUS_PLAYING))
	{
		std::fill(buffer, buffer + samples, 0);
		return;
	}

	// The limits are -512..511 for 10 bits and -2048..2047 for 12.
	const int32_t max = (1 << (info->output_bits - 1)) - 1;
	const int32_t min = -(1 << (info->output_bits - 1));
	int32_t signal = info->signal;
	int32_t step = info->step;
	uint8_t shift = info->nibble_shift;
	for (int i = 0; i < samples; i++)
	{
		const int nibble = (info->data_in >> shift) & 15;
		// With step in 0..48 and nibble in 0..15 the lookup stays within the table's 784 entries.
		signal = std::clamp(signal + diff_lookup[step * 16 + nibble], min, max);
		// The sign bit is masked off: nibbles 7 and 15 both raise the step by 8. The new step
		// applies from the next nibble on.
		step = std::clamp(step + oki_adpcm_index_shift[nibble & 7], 0, OKI_ADPCM_STEPS - 1);
		// At 12 bits the extremes become 32752 and -32768, which just fit 16 bits.
		buffer[i] = int16_t(signal * 16);
		shift ^= 4;
	}
	info->signal = signal;
	info->step = step;
	info->nibble_shift = shift;
}

// The nibble shift is one of the byte's two nibbles; the divider one of the
// chip's three.
void okim6258_check(running_machine *machine, void *param)
{
	const okim6258_state *info = static_cast<const okim6258_state *>(param);
	// The callback flips the shift with an exclusive or of 4, so a wrong loaded value would stay
	// wrong until the next data write. The divider is used as a divisor, so a zero must not get
	// in.
	if (info->nibble_shift != 0 && info->nibble_shift != 4)
		state_refuse(machine, "the okim6258's nibble shift");
	else if (std::find(std::begin(dividers), std::end(dividers), info->divider) == std::end(dividers))
		state_refuse(machine, "the okim6258's divider");
}

void okim6258_start(running_device *device)
{
	const okim6258_interface *intf = static_cast<const okim6258_interface *>(device->baseconfig->static_config);
	if (intf == nullptr)
		intf = &no_interface;
	okim6258_state *info = get_safe_token(device);
	running_machine *machine = device->machine;

	oki_adpcm_compute_table(diff_lookup);
	info->master_clock = device->clock;
	info->adpcm_type = uint8_t(intf->adpcm_type);
	info->output_bits = intf->output_12bits ? 12 : 10;
	// This and okim6258_set_divider take the divider from the table, so it is never zero on these
	// paths.
	info->divider = dividers[intf->divider & 3];
	// A clock of 8,000,000 with divider 1024 gives 7812 samples per second, the fraction dropped.
	info->stream = stream_create(device, 0, 1, int(info->master_clock / info->divider), info, okim6258_update);
	info->signal = -2;
	info->step = 0;
	info->said = {};

	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// clang-format off
	const struct { const char *item; void *field; uint32_t size; } items[] = {
		{ "info->status", &info->status, 1 },           { "info->master_clock", &info->master_clock, 4 },
		{ "info->divider", &info->divider, 4 },         { "info->data_in", &info->data_in, 1 },
		{ "info->nibble_shift", &info->nibble_shift, 1 }, { "info->signal", &info->signal, 4 },
		{ "info->step", &info->step, 4 },
	};
	// clang-format on
	for (const auto &i : items)
		state_register_entry(machine, name, tag, 0, i.item, i.field, i.size, 1, __FILE__, __LINE__);
	// step indexes diff_lookup, so a loaded value must stay below its 49 rows.
	state_require_index(machine, info->step, OKI_ADPCM_STEPS, "the okim6258's step");
	// The limits match the clamp in okim6258_update and depend on output_bits, which must be set
	// before this point.
	state_require_range(machine, info->signal, -(1 << (info->output_bits - 1)), (1 << (info->output_bits - 1)) - 1,
	                    "the okim6258's signal");
	state_register_check_callback(machine, okim6258_check, info);
}

void okim6258_reset(running_device *device)
{
	okim6258_state *info = get_safe_token(device);
	// Samples due before the reset are generated with the old state first.
	stream_update(info->stream);
	info->signal = -2;
	info->step = 0;
	info->status = 0;
}

void set_rate(okim6258_state *info)
{
	stream_set_sample_rate(info->stream, int(info->master_clock / info->divider));
}

} // anonymous namespace

uint8_t okim6258_status_r(running_device *device, offs_t)
{
	okim6258_state *info = get_safe_token(device);
	stream_update(info->stream);
	return (info->status & STATUS_PLAYING) ? 0x00 : 0x80;
}

void okim6258_data_w(running_device *device, offs_t, uint8_t data)
{
	okim6258_state *info = get_safe_token(device);
	// Pending samples still belong to the old byte, so they are decoded before it is replaced.
	stream_update(info->stream);
	info->data_in = data;
	info->nibble_shift = 0;
}

void okim6258_ctrl_w(running_device *device, offs_t, uint8_t data)
{
	okim6258_state *info = get_safe_token(device);
	stream_update(info->stream);

	// Stop wins over the other bits: 0x03 stops the chip and does not start it.
	if (data & 0x01)
	{
		info->status &= uint8_t(~(STATUS_PLAYING | STATUS_RECORDING));
		return;
	}

	if (data & 0x02)
	{
		// Writing the play bit again while playing leaves the decoder where it is, so a host may
		// repeat it without disturbing the sound.
		if (!(info->status & STATUS_PLAYING))
		{
			info->status |= STATUS_PLAYING;
			info->signal = -2;
			info->step = 0;
			info->nibble_shift = 0;
		}
	}
	else
		info->status &= uint8_t(~STATUS_PLAYING);

	if (data & 0x04)
	{
		logerror_once(info->said, 0, "M6258: Record enabled\n");
		info->status |= STATUS_RECORDING;
	}
	else
		info->status &= uint8_t(~STATUS_RECORDING);
}

void okim6258_set_divider(running_device *device, int index)
{
	okim6258_state *info = get_safe_token(device);
	// The mask also covers negative indexes: -1 becomes 3, which selects 512.
	info->divider = dividers[index & 3];
	set_rate(info);
}

void okim6258_set_clock(running_device *device, int clock)
{
	okim6258_state *info = get_safe_token(device);
	info->master_clock = uint32_t(clock);
	set_rate(info);
}

int okim6258_get_vclk(running_device *device)
{
	const okim6258_state *info = get_safe_token(device);
	return int(info->master_clock / info->divider);
}

void okim6258_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(okim6258_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(okim6258_start); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(okim6258_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "OKI6258"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "OKI ADPCM"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/okim6258.cpp"); break;
	}
}
