// dai.cpp - the DAI's sound: the three 8253 squares at 500 x volume each and
// a noise source at 500 x (volume - 7) from volume 8 up, summed on output 0;
// output 1 stays silent. Volumes are read when an update starts; an input
// change brings the stream up to date first.
#include "drux/drivers/dai.h"

#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/streams.h"

#include <array>
#include <cstring>

namespace {

int dai_input[3];
sound_stream *dai_stream;

typedef std::array<int16_t, 16> volume_table;

// 500 per step of volume; the noise only from volume 8, at 500 per step above 7
constexpr volume_table make_table(int from)
{
	volume_table t{};
	for (int v = 0; v < 16; v++)
		t[size_t(v)] = int16_t(v < from ? 0 : 500 * (v - from + 1));
	return t;
}
constexpr volume_table dai_osc_volume_table = make_table(1);
constexpr volume_table dai_noise_volume_table = make_table(8);
static_assert(dai_osc_volume_table[15] == 7500 && dai_noise_volume_table[7] == 0 && dai_noise_volume_table[8] == 500 &&
                  dai_noise_volume_table[15] == 4000,
              "volume tables");

// The stream dies with its machine.
void dai_sound_exit(running_machine *)
{
	dai_stream = nullptr;
}

void dai_sound_start(running_device *device)
{
	std::memset(dai_input, 0, sizeof(dai_input));
	const int rate = device->machine->sample_rate;
	dai_stream = stream_create(device, 0, 2, rate, nullptr, dai_sound_update);
	add_exit_callback(device->machine, dai_sound_exit);
	logerror("sample rate: %d\n", rate);
}

} // namespace

void dai_set_input(running_machine *, int index, int state)
{
	if (dai_stream != nullptr)
		stream_update(dai_stream);
	dai_input[index] = state;
}

void dai_sound_update(running_device *device, void *, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	running_machine *machine = device->machine;
	int channels = 0;
	for (int n = 0; n < 3; n++)
	{
		const int amplitude = dai_osc_volume_table[dai_osc_volume[n] & 0x0f];
		channels += dai_input[n] ? amplitude : -amplitude;
	}
	const int noise = dai_noise_volume_table[dai_noise_volume & 0x0f];
	stream_sample_t *left = outputs[0];
	stream_sample_t *right = outputs[1];
	for (int i = 0; i < samples; i++)
	{
		left[i] = channels + ((random_next(machine) & 1) ? noise : -noise);
		right[i] = 0;
	}
}

void dai_sound_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(dai_sound_start); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "Dai Custom"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/audio/dai"); break;
	}
}
