// okim6295.cpp - the OKI MSM6295 and the OKI ADPCM decoder.
#include "emu/sound/okim6295.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <algorithm>
#include <cmath>
#include <cstring>

/* ----- the OKI ADPCM decoder ----- */

const int8_t oki_adpcm_index_shift[8] = { -1, -1, -1, -1, 2, 4, 6, 8 };

// Nibble bits 2, 1 and 0 add the step value whole, halved and quartered, and bit 3 is the sign. An
// eighth is added in each case, so even nibble 0 moves the signal. At step 0 the value is 16:
// nibble 7 gives 16 + 8 + 4 + 2 = 30 and nibble 15 gives -30.
void oki_adpcm_compute_table(int32_t *table)
{
	for (int step = 0; step < OKI_ADPCM_STEPS; step++)
	{
		// The values run from 16 at step 0 to 1552 at step 48.
		const int value = int(std::floor(16.0 * std::pow(1.1, double(step))));
		for (int nibble = 0; nibble < 16; nibble++)
		{
			// Each part is truncated on its own. At step 2 the value is 19 and nibble 7 gives 19 +
			// 9 + 4 + 2 = 34, where 19 x 15 / 8 would give 35.
			const int magnitude = ((nibble & 4) ? value : 0) + ((nibble & 2) ? value / 2 : 0) +
			                      ((nibble & 1) ? value / 4 : 0) + value / 8;
			table[step * 16 + nibble] = (nibble & 8) ? -magnitude : magnitude;
		}
	}
}

namespace {

int32_t shared_diff_table[OKI_ADPCM_STEPS * 16];
bool shared_table_computed = false;

// Both the decoder's reset and the chip's start call this, so the table is filled by whichever
// comes first.
void compute_shared_table()
{
	if (shared_table_computed)
		return;
	oki_adpcm_compute_table(shared_diff_table);
	shared_table_computed = true;
}

} // anonymous namespace

// Clocking a decoder before this or a chip's start has run would add nothing to the signal,
// because the table is zero until it is computed.
void oki_adpcm_reset(oki_adpcm_state *state)
{
	compute_shared_table();
	state->signal = -2;
	state->step = 0;
}

// The difference is looked up with the old step, and the step moves afterwards. From a reset,
// nibble 15 takes the signal from -2 to -32 and the step from 0 to 8.
int16_t oki_adpcm_clock(oki_adpcm_state *state, uint8_t nibble)
{
	state->signal += shared_diff_table[state->step * 16 + (nibble & 15)];
	state->signal = std::clamp(state->signal, -2048, 2047);
	state->step = std::clamp(state->step + oki_adpcm_index_shift[nibble & 7], 0, OKI_ADPCM_STEPS - 1);
	return int16_t(state->signal);
}

/* ----- the MSM6295 ----- */

namespace {

constexpr int VOICES = 4;
constexpr int CHUNK = 10000;                  // samples per voice and pass
constexpr offs_t SPACE_BYTES = 0x40000;
// Works as a mask because the size is a power of two.
constexpr offs_t ADDRESS_MASK = SPACE_BYTES - 1;

// Attenuation by the low nibble of the second start byte.
const uint32_t volume_table[16] = { 32, 22, 16, 11, 8, 6, 4, 3, 2, 0, 0, 0, 0, 0, 0, 0 };

// start_voices fills all the fields when a phrase starts, and generate_voice then advances sample
// and adpcm until sample reaches count.
struct okim6295_voice
{
	uint8_t         playing;
	uint32_t        base_offset;   // phrase start in the sample space
	uint32_t        sample;        // next nibble; 0 = high nibble of the first byte
	uint32_t        count;         // nibbles in the phrase
	oki_adpcm_state adpcm;
	uint32_t        volume;        // 0..32
};

// command gives the write port its two states: at -1 the next byte is a command, otherwise it is
// the second byte of a start.
struct okim6295_state
{
	okim6295_voice   voice[VOICES];
	int32_t          command;       // latched phrase number, -1 = none
	bool             bank_mapped;
	int32_t          bank_offs;
	running_device * device;
	sound_stream *   stream;
	int              pin7;
	uint32_t         master_clock;
};

okim6295_state *get_safe_token(running_device *device)
{
	return static_cast<okim6295_state *>(device->token);
}

// A byte of the sample space: host memory in the direct range, else the
// space's own read.
inline uint8_t raw_read(address_space *space, offs_t address)
{
	const direct_access_data &direct = space->direct;
	if (address >= direct.bytestart && address <= direct.byteend)
		return direct.raw[address & direct.bytemask];
	return memory_read_byte_8le(space, address);
}

// Decodes one nibble per sample into buffer and pads with silence once the phrase ends, so the
// caller can mix the whole buffer. The position is kept in the voice, which lets a phrase span
// several calls.
void generate_voice(okim6295_voice *voice, address_space *space, int16_t *buffer, int samples)
{
	uint32_t sample = voice->sample;
	const uint32_t count = voice->count;
	const uint32_t base = voice->base_offset;
	const int32_t volume = int32_t(voice->volume);
	int i = 0;
	while (i < samples)
	{
		// The mask keeps the address inside the 256 KB space whatever base and position a loaded
		// state brings.
		const uint8_t byte = raw_read(space, (base + sample / 2) & ADDRESS_MASK);
		const uint8_t nibble = (sample & 1) ? (byte & 0x0f) : (byte >> 4);
		// Full volume 32 comes to signal x 16 after the shift, so the extremes 32752 and -32768
		// still fit 16 bits.
		buffer[i++] = int16_t((oki_adpcm_clock(&voice->adpcm, nibble) * volume) >> 1);
		// Tested after decoding: the last nibble is heard, and the voice stops in the same call.
		if (++sample >= count)
		{
			voice->playing = 0;
			break;
		}
	}
	std::fill(buffer + i, buffer + samples, int16_t(0));
	voice->sample = sample;
}

void okim6295_update(running_device *device, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	okim6295_state *chip = static_cast<okim6295_state *>(param);
	address_space *space = device_get_space(device, 0);
	stream_sample_t *output = outputs[0];
	std::fill(output, output + samples, 0);

	int16_t buffer[CHUNK];
	// The voices are added one after the other into the cleared output, without a clamp on the
	// sum. A voice that ends leaves its loop early, since generate_voice clears playing.
	for (okim6295_voice &voice : chip->voice)
		for (int done = 0; done < samples && voice.playing;)
		{
			const int chunk = std::min(samples - done, CHUNK);
			generate_voice(&voice, space, buffer, chunk);
			for (int i = 0; i < chunk; i++)
				output[done + i] += buffer[i];
			done += chunk;
		}
}

// Takes the second byte of a start: the high nibble selects voices, the low one the attenuation.
// The caller must have a phrase latched, because command forms the table address.
void start_voices(okim6295_state *chip, uint8_t data)
{
	running_device *device = chip->device;
	const int voices = data >> 4;
	if (voices != 0 && voices != 1 && voices != 2 && voices != 4 && voices != 8)
		popup_message("OKI6295 start %x contact VOXADEV", voices);

	// Brings the voices up to date first, so that one whose phrase has just run out counts as
	// stopped and can be started again.
	stream_update(chip->stream);
	address_space *space = device_get_space(device, 0);
	// Phrase 5 has its entry at 0x28. The highest phrase, 127, ends the table below 0x400.
	const offs_t entry = offs_t(chip->command) * 8;
	for (int v = 0; v < VOICES; v++)
	{
		if (((voices >> v) & 1) == 0)
			continue;
		okim6295_voice *voice = &chip->voice[v];
		// The entry is read through the sample space, so with a bank installed it comes from the
		// bank and not from the region's start.
		uint8_t bytes[6];
		for (offs_t i = 0; i < 6; i++)
			bytes[i] = memory_read_byte_8le(space, entry + i);
		const uint32_t start = ((uint32_t(bytes[0]) << 16) | (uint32_t(bytes[1]) << 8) | bytes[2]) & ADDRESS_MASK;
		const uint32_t end = ((uint32_t(bytes[3]) << 16) | (uint32_t(bytes[4]) << 8) | bytes[5]) & ADDRESS_MASK;
		if (start < end)
		{
			if (!voice->playing)
			{
				voice->playing = 1;
				voice->base_offset = start;
				voice->sample = 0;
				// The end address is inclusive: start 0x400 and end 0x4ff make 256 bytes, 512
				// nibbles.
				voice->count = 2 * (end - start + 1);
				oki_adpcm_reset(&voice->adpcm);
				voice->volume = volume_table[data & 0x0f];
			}
			else
				logerror("OKIM6295:'%s' requested to play sample %02x on non-stopped voice\n",
				         dynstr_text(&device->tag), chip->command);
		}
		else
		{
			logerror("OKIM6295:'%s' requested to play invalid sample %02x\n", dynstr_text(&device->tag),
			         chip->command);
			voice->playing = 0;
		}
	}
	// The latch is released even if no voice was selected or started, so the next byte is a
	// command again.
	chip->command = -1;
}

// The loaded bank_offs is only a number; setting the bank again points the memory system at it.
void okim6295_postload(running_machine *, void *param)
{
	running_device *device = static_cast<running_device *>(param);
	okim6295_set_bank_base(device, get_safe_token(device)->bank_offs);
}

void okim6295_start(running_device *device)
{
	const okim6295_interface *intf = static_cast<const okim6295_interface *>(device->baseconfig->static_config);
	okim6295_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;

	// Must come before the stream can run, because oki_adpcm_clock reads the table without
	// checking that it is filled.
	compute_shared_table();
	chip->device = device;
	chip->command = -1;
	chip->bank_mapped = false;
	chip->bank_offs = 0;
	chip->master_clock = device->clock;
	chip->pin7 = (intf != nullptr && intf->pin7 != 0) ? 1 : 0;
	// A clock of 1,056,000 gives 8000 samples per second with pin 7 high and 6400 with it low.
	chip->stream = stream_create(device, 0, 1, int(chip->master_clock / (chip->pin7 ? 132 : 165)), chip, okim6295_update);

	for (okim6295_voice &voice : chip->voice)
	{
		voice.volume = 0;
		oki_adpcm_reset(&voice.adpcm);
	}

	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	auto save = [&](uint32_t index, const char *item, void *data, uint32_t size) {
		state_register_entry(machine, name, tag, index, item, data, size, 1, __FILE__, __LINE__);
	};
	save(0, "info->command", &chip->command, 4);
	save(0, "info->bank_offs", &chip->bank_offs, 4);
	// none, or one of the 128 phrases
	state_require_range(machine, chip->command, -1, 0x7f, "the okim6295's phrase");
	// The voice number serves as the index that tells the voices' equally named entries apart.
	for (uint32_t v = 0; v < VOICES; v++)
	{
		okim6295_voice *voice = &chip->voice[v];
		save(v, "voice->playing", &voice->playing, 1);
		save(v, "voice->sample", &voice->sample, 4);
		save(v, "voice->count", &voice->count, 4);
		save(v, "voice->adpcm.signal", &voice->adpcm.signal, 4);
		save(v, "voice->adpcm.step", &voice->adpcm.step, 4);
		save(v, "voice->volume", &voice->volume, 4);
		save(v, "voice->base_offset", &voice->base_offset, 4);
		// step is used as a table index without a further check, so a loaded value must lie in
		// 0..48.
		state_require_index(machine, voice->adpcm.step, OKI_ADPCM_STEPS, "the okim6295's step");
		state_require_range(machine, voice->adpcm.signal, -2048, 2047, "the okim6295's signal");
		// A volume above 32 could push the product in generate_voice beyond 16 bits.
		state_require_range(machine, voice->volume, 0, volume_table[0], "the okim6295's volume");
	}
	state_register_postload_callback(machine, okim6295_postload, device);
}

void okim6295_reset(running_device *device)
{
	okim6295_state *chip = get_safe_token(device);
	stream_update(chip->stream);
	for (okim6295_voice &voice : chip->voice)
		voice.playing = 0;
}

ADDRESS_MAP_START(okim6295_map, 0, 8)
	AM_RANGE(0x00000, 0x3ffff) AM_ROM
ADDRESS_MAP_END

} // anonymous namespace

uint8_t okim6295_r(running_device *device, offs_t)
{
	okim6295_state *chip = get_safe_token(device);
	// Playing flags are cleared while samples are generated, so the stream must catch up before
	// they are read.
	stream_update(chip->stream);
	uint8_t result = 0xf0;
	for (int v = 0; v < VOICES; v++)
		if (chip->voice[v].playing)
			result |= uint8_t(1 << v);
	return result;
}

void okim6295_w(running_device *device, offs_t, uint8_t data)
{
	okim6295_state *chip = get_safe_token(device);
	// The latch is tested before bit 7, so a second byte such as 0x81 is not taken for a new
	// phrase. The writes 0x85, 0x12 start phrase 5 on voice 0 with volume 16.
	if (chip->command != -1)
		start_voices(chip, data);
	else if (data & 0x80)
		chip->command = data & 0x7f;
	else
	{
		stream_update(chip->stream);
		for (int v = 0; v < VOICES; v++)
			if ((data >> (3 + v)) & 1)
				chip->voice[v].playing = 0;
	}
}

void okim6295_set_pin7(running_device *device, int pin7)
{
	okim6295_state *chip = get_safe_token(device);
	// Reduced to 0 or 1 so that the comparison does not see two different non-zero values as a
	// change.
	pin7 = pin7 ? 1 : 0;
	if (pin7 == chip->pin7)
		return;
	// Samples already due are generated at the old rate before it changes.
	stream_update(chip->stream);
	chip->pin7 = pin7;
	stream_set_sample_rate(chip->stream, int(chip->master_clock / (pin7 ? 132 : 165)));
}

void okim6295_set_bank_base(running_device *device, int base)
{
	okim6295_state *chip = get_safe_token(device);
	// Samples already due must read their bytes from the old bank.
	stream_update(chip->stream);
	// Until a bank is installed the address map already shows the ROM, so base 0 needs nothing.
	// Once one is installed, base 0 has to go through to move it back.
	if (!chip->bank_mapped && base == 0)
		return;

	// the bank is 256 KB of host memory: it must lie inside the region
	const char *tag = dynstr_text(&device->tag);
	const region_info *region = device->region;
	// The length test also keeps the subtractions below from wrapping around.
	if (region == nullptr || region->base == nullptr || region->length < SPACE_BYTES)
	{
		logerror("OKIM6295:'%s' has no region of 256 KB or more to bank\n", tag);
		return;
	}
	uint32_t offset = uint32_t(base);
	// In a region of 0x80000 bytes the highest base is 0x40000, so 0x50000 is clamped to 0x40000
	// and a negative base to 0.
	if (base < 0 || offset > region->length - SPACE_BYTES)
	{
		offset = (base < 0) ? 0 : region->length - SPACE_BYTES;
		logerror("OKIM6295:'%s' bank base %X lies outside its region, clamped to %X\n", tag, uint32_t(base), offset);
	}

	// The bank is installed once, under the device's tag; later calls just move its pointer.
	if (!chip->bank_mapped)
	{
		memory_install_bank(device_get_space(device, 0), 0x00000, 0x3ffff, 0, 0, tag, nullptr);
		chip->bank_mapped = true;
	}
	// The clamped offset is kept, so a loaded state sets the same bank again.
	chip->bank_offs = int32_t(offset);
	memory_set_bankptr(device->machine, tag, region->base + offset);
}

void okim6295_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:       info->i = sizeof(okim6295_state); break;
		case DEVICE_INFO_DATABUS_WIDTH_0:   info->i = 8; break;
		case DEVICE_INFO_ADDRBUS_WIDTH_0:   info->i = 18; break;
		case DEVICE_INFO_ADDRBUS_SHIFT_0:   info->i = 0; break;
		case DEVICE_INFO_DEFAULT_MAP_0:     info->p = const_cast<addrmap_token *>(okim6295_map); break;
		case DEVICE_INFO_START:             info->f = reinterpret_cast<genf>(okim6295_start); break;
		case DEVICE_INFO_RESET:             info->f = reinterpret_cast<genf>(okim6295_reset); break;
		case DEVICE_INFO_NAME:              std::strcpy(info->s, "OKI6295"); break;
		case DEVICE_INFO_FAMILY:            std::strcpy(info->s, "OKI ADPCM"); break;
		case DEVICE_INFO_VERSION:           std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:       std::strcpy(info->s, "src/emu/sound/okim6295.cpp"); break;
	}
}
