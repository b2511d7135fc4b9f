// cbm_tap.cpp - Commodore tap tapes.
//
// One converter serves both passes: it counts the samples, and writes them
// when given a buffer. The count is bounded by what a cassette holds, so a
// file of long three-byte pulses cannot wrap it, and the fill never writes
// past the room it was given.
#include "drux/formats/cbm_tap.h"

#include "drux/formats/wavfile.h"
#include "emu/machine.h"

namespace {

constexpr int HEADER_BYTES = 20;
constexpr int16_t WAVE_HIGH = 11599;
constexpr int16_t WAVE_LOW = -11599;
constexpr uint32_t TAP_FREQUENCY = 44100;

// The length of the image the size pass looked at last.
int cbm_tap_file_length = 0;

struct tap_timing
{
	double scale;    // samples per 8 cycles
	int    overflow; // samples per half-wave of a version-0 zero byte
};

tap_timing timing(uint8_t machine, uint8_t standard)
{
	const bool ntsc = standard == 1;
	switch (machine)
	{
	case 1: // VIC-20
		return ntsc ? tap_timing{ 352800.0 / 1022728, 152 } : tap_timing{ 352800.0 / 1108408, 140 };
	case 2: // C16
		return ntsc ? tap_timing{ 352800.0 / 894880, 173 } : tap_timing{ 352800.0 / 886720, 175 };
	default: // C64
		return ntsc ? tap_timing{ 352800.0 / 1022728, 152 } : tap_timing{ 352800.0 / 985248, 158 };
	}
}

int half_wave(uint32_t pulse, double scale)
{
	return int(0.5 * (pulse + 0.5) * scale);
}

// The samples of the image, written to out (room for room of them) unless
// out is null; -1 when the image is refused.
int cbm_tap_convert(int16_t *out, int room, int length, const uint8_t *bytes)
{
	if (bytes == nullptr || length <= HEADER_BYTES)
	{
		logerror("tap: %d bytes hold no pulse data\n", length < 0 ? 0 : length);
		return -1;
	}
	const uint8_t version = bytes[12], machine = bytes[13], standard = bytes[14];
	if (out != nullptr)
	{
		logerror("TAP version    : %d\n", version);
		logerror("Machine type   : %d\n", machine);
		logerror("Video standard : %d\n", standard);
		logerror("Tape frequency : %d\n", 0);
	}
	if (version > 2)
	{
		logerror("Unsupported .tap version: %d \n", version);
		return -1;
	}
	const tap_timing t = timing(machine, standard);
	const int waves = version == 2 ? 1 : 2;

	int64_t total = 0;
	int pending = 0;
	uint8_t word[3] = { 0, 0, 0 };
	for (int i = HEADER_BYTES; i < length; i++)
	{
		const uint8_t b = bytes[i];
		int h;
		if (version == 0)
			h = b == 0 ? t.overflow : half_wave(b, t.scale);
		else if (pending == 0 && b != 0)
			h = half_wave(b, t.scale);
		else
		{
			if (pending == 0)
			{
				if (length - i - 1 < 3)
				{
					logerror("Found a 00 byte close to the end of the .tap file.\n");
					logerror("This is not allowed by the format specs. \n");
					logerror("Check if your .tap file got corrupted when you created it!\n");
					break;
				}
				pending = 1;
				continue;
			}
			word[pending - 1] = b;
			if (pending < 3)
			{
				pending++;
				continue;
			}
			const uint32_t cycles = uint32_t(word[0]) | (uint32_t(word[1]) << 8) | (uint32_t(word[2]) << 16);
			h = half_wave(cycles / 8, t.scale);
		}
		pending = 0;

		if (uint64_t(total) + uint64_t(h) * waves > CASSETTE_MAX_SAMPLES)
		{
			logerror("tap: the tape is longer than a cassette holds\n");
			return -1;
		}
		for (int w = 0; w < waves; w++)
		{
			if (out != nullptr && h > 0)
			{
				if (total + h > room)
				{
					logerror("tap: the image changed between the two passes\n");
					return -1;
				}
				for (int s = 0; s < h; s++)
					out[total + s] = cbm_tap_level;
			}
			total += h;
			cbm_tap_level = cbm_tap_level == WAVE_HIGH ? WAVE_LOW : WAVE_HIGH;
		}
	}
	return int(total);
}

const cassette_fill_wave_args cbm_tap_filler = { cbm_tap_fill_wave, -1, 0, cbm_tap_to_wav_size, TAP_FREQUENCY, 0, 0 };

cassette_error cbm_tap_identify(cassette_image *cassette, cassette_options *opts)
{
	return cassette_legacy_identify(cassette, opts, &cbm_tap_filler);
}

cassette_error cbm_tap_load(cassette_image *cassette)
{
	return cassette_fill_wave_construct(cassette, &cbm_tap_filler);
}

} // anonymous namespace

int16_t cbm_tap_level = 0;

int cbm_tap_to_wav_size(const uint8_t *bytes, int length)
{
	cbm_tap_file_length = length;
	return cbm_tap_convert(nullptr, 0, length, bytes);
}

int cbm_tap_fill_wave(int16_t *buffer, int length, const uint8_t *bytes)
{
	return cbm_tap_convert(buffer, length, cbm_tap_file_length, bytes);
}

const cassette_format cbm_tap_format = { "tap", cbm_tap_identify, cbm_tap_load, nullptr };

const cassette_format *const cbm_cassette_formats[] = { &wavfile_format, &cbm_tap_format, nullptr };

const cassette_config cbm_cassette_config = {
	cbm_cassette_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_DISABLED | CASSETTE_SPEAKER_ENABLED)
};
