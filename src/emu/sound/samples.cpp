// samples.cpp - the sample player.
#include "emu/sound/samples.h"

#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "lib/util/byteord.h"
#include "lib/util/options.h"

#include <cstring>
#include <string>

namespace {

// The position is pos plus frac / 2^24, and step is added to it per output sample. A null source
// means stopped; a non-null one comes with a length above zero, which the update's modulo relies
// on. source_num is -1 for raw data and for a stopped channel.
struct sample_channel
{
	sound_stream *  stream;
	const int16_t * source;
	uint32_t        source_length;
	uint32_t        held_length;    // samples in source as it was set; not saved
	int32_t         source_num;
	uint32_t        pos;
	uint32_t        frac;
	uint32_t        step;
	uint32_t        basefreq;
	uint8_t         loop;
	uint8_t         paused;
};

// samples is null when no set was loaded. Raw data can still be played then.
struct samples_info
{
	running_device * device;
	int32_t          numchannels;
	sample_channel * channel;
	loaded_samples * samples;
};

samples_info *get_safe_token(running_device *device)
{
	return static_cast<samples_info *>(device->token);
}

// The channel, or null for a number beyond the channel count.
sample_channel *get_channel(running_device *device, int channel)
{
	samples_info *info = get_safe_token(device);
	if (channel < 0 || channel >= info->numchannels)
		return nullptr;
	sample_channel *chan = &info->channel[channel];
	// Done for the callers' sake: output due before their change is made with the old settings,
	// and a sample that has run out by now is seen as stopped.
	stream_update(chan->stream);
	return chan;
}

// The result has 24 fraction bits: 22050 Hz on a 44100 Hz machine gives 0x800000, half a source
// sample per output sample. The product needs 64 bits. Without a sample rate the step is 0, which
// avoids the division by zero.
uint32_t step_for(running_machine *machine, int64_t frequency)
{
	if (machine->sample_rate <= 0)
		return 0;
	return uint32_t((frequency * (int64_t(1) << 24)) / machine->sample_rate);
}

/* ----- WAV files ----- */

bool read_exact(voxa_file *file, void *buffer, uint32_t length)
{
	return voxa_file_read(file, buffer, length) == length;
}

// Moves the file on by four bytes even when the tag differs, so a failed test cannot be followed
// by a try for another tag at the same place.
bool read_tag(voxa_file *file, const char *expected)
{
	char tag[4];
	return read_exact(file, tag, 4) && std::memcmp(tag, expected, 4) == 0;
}

// Reads chunk headers until one tagged tag, skipping the others; its length,
// or false once the count passes the RIFF length or the file ends.
bool find_chunk(voxa_file *file, const char *tag, uint64_t riff_length, uint64_t *consumed, uint32_t *length)
{
	for (;;)
	{
		uint8_t header[8];
		if (!read_exact(file, header, 8))
			return false;
		*consumed += 8;
		*length = get_le32(header + 4);
		if (std::memcmp(header, tag, 4) == 0)
			return true;
		// A chunk that matches is left unskipped, with the file at its first byte and its length
		// not yet in consumed; the caller accounts for it.
		voxa_file_seek(file, *length, SEEK_CUR);
		*consumed += *length;
		if (*consumed >= riff_length)
			return false;
	}
}

// Fills the entry from an open file; leaves it empty when the file is not
// a mono 8- or 16-bit PCM WAV file with samples.
void read_wav_sample(running_machine *machine, voxa_file *file, loaded_sample *sample)
{
	uint8_t word[4];
	if (!read_tag(file, "RIFF") || !read_exact(file, word, 4))
		return;
	const uint64_t riff_length = get_le32(word);
	if (!read_tag(file, "WAVE"))
		return;
	// The bytes read so far: the RIFF tag, its length and the WAVE tag. The count has 64 bits so
	// that adding 32-bit chunk lengths does not wrap.
	uint64_t consumed = 12;

	uint32_t length;
	if (!find_chunk(file, "fmt ", riff_length, &consumed, &length) || length < 16)
		return;
	uint8_t fmt[16];
	if (!read_exact(file, fmt, 16))
		return;
	const uint16_t format = get_le16(fmt + 0);
	const uint16_t channels = get_le16(fmt + 2);
	const uint32_t rate = get_le32(fmt + 4);
	const uint16_t bits = get_le16(fmt + 14);
	if (format != 1 || channels != 1 || (bits != 8 && bits != 16))
		return;
	// A longer format chunk is legal: with a length of 18 the 2 extra bytes are skipped, so that
	// the next search starts on a chunk header.
	voxa_file_seek(file, length - 16, SEEK_CUR);
	consumed += length;

	if (!find_chunk(file, "data", riff_length, &consumed, &length) || length == 0)
		return;
	// a chunk that claims more than the file holds gives what is there
	const uint64_t position = voxa_file_tell(file);
	const uint64_t size = voxa_file_size(file);
	const uint64_t available = (size > position) ? size - position : 0;
	if (length > available)
		length = uint32_t(available);
	// An odd last byte of 16-bit data is dropped: 5 bytes give 2 samples.
	const uint32_t count = (bits == 8) ? length : length / 2;
	if (count == 0)
		return;

	// The memory belongs to the machine's resource pool, so the returns below need not free it.
	// The entry is filled in last, and a failed read leaves it without data.
	int16_t *data = resource_pool_alloc_array<int16_t>(machine, count, __FILE__, __LINE__);
	if (bits == 8)
	{
		// The buffer has 2 x count bytes, and the raw ones go into its second half. Widening from
		// the front writes bytes 2i and 2i + 1 and reads byte count + i, so no byte is overwritten
		// before it has been read. Reading into the first half would destroy the input.
		uint8_t *bytes = reinterpret_cast<uint8_t *>(data) + count;   // the upper half
		if (!read_exact(file, bytes, count))
			return;
		// 8-bit WAV data is unsigned with its middle at 128: 0 becomes -32768, 128 becomes 0 and
		// 255 becomes 32512.
		for (uint32_t i = 0; i < count; i++)
			data[i] = int16_t((bytes[i] - 128) * 256);
	}
	else
	{
		uint8_t *bytes = reinterpret_cast<uint8_t *>(data);
		if (!read_exact(file, bytes, count * 2))
			return;
		// Converted in place from little-endian, which works on a host of either byte order.
		for (uint32_t i = 0; i < count; i++)
			data[i] = int16_t(get_le16(bytes + i * 2));
	}
	sample->length = count;
	sample->frequency = rate;
	sample->data = data;
}

bool open_sample(const char *set, const char *name, voxa_file **file)
{
	const std::string path = std::string(set) + "/" + name;
	return voxa_file_open("samplepath", path.c_str(), FOPEN_READ, file) == FILERR_NONE;
}

/* ----- the stream ----- */

void samples_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	sample_channel *chan = static_cast<sample_channel *>(param);
	stream_sample_t *buffer = outputs[0];
	// Counts the samples written; whatever remains after a pause, a stop or the end of the data is
	// cleared below.
	int i = 0;
	if (chan->source != nullptr && !chan->paused)
	{
		const int16_t *source = chan->source;
		const uint32_t length = chan->source_length;
		const uint32_t step = chan->step;
		uint32_t pos = chan->pos;
		uint32_t frac = chan->frac;
		for (; i < samples; i++)
		{
			// The top 14 bits of the fraction weigh the next sample against the current one:
			// halfway between 100 and 200, h is 8192 and the result 150. After the last sample the
			// next is the first, which joins a loop smoothly and keeps the read inside the data.
			const int32_t h = int32_t(frac >> 10);
			const uint32_t next = (pos + 1 < length) ? pos + 1 : 0;
			buffer[i] = (source[next] * h + source[pos] * (16384 - h)) >> 14;
			frac += step;
			pos += frac >> 24;
			frac &= 0xffffff;
			if (pos >= length)
			{
				// A modulo and not a subtraction, as a large step can pass a short loop more than
				// once.
				if (chan->loop)
					pos %= length;
				else
				{
					chan->source = nullptr;
					chan->source_num = -1;
					// Counts the sample just written, which would otherwise be cleared with the
					// rest.
					i++;
					break;
				}
			}
		}
		chan->pos = pos;
		chan->frac = frac;
	}
	if (i < samples)
		std::memset(buffer + i, 0, size_t(samples - i) * sizeof(*buffer));
}

/* ----- start and state ----- */

void samples_postload(running_machine *, void *param)
{
	// The source pointer is not saved, so it is found again from the sample number. Raw data has
	// no number and keeps the pointer the channel holds at the time of loading.
	samples_info *info = static_cast<samples_info *>(param);
	for (int i = 0; i < info->numchannels; i++)
	{
		sample_channel *chan = &info->channel[i];
		if (chan->source_num >= 0)
		{
			// no set loaded (samples switched off since the save) stops it
			if (info->samples != nullptr && chan->source_num < info->samples->total)
			{
				const loaded_sample *sample = &info->samples->sample[chan->source_num];
				chan->source = sample->data;
				chan->source_length = chan->held_length = sample->length;
				if (sample->data == nullptr)
					chan->source_num = -1;
			}
			else
			{
				chan->source = nullptr;
				chan->source_num = -1;
			}
		}
		else if (chan->source != nullptr)
			// the data kept is read only as far as it goes
			chan->source_length = chan->held_length;
		// The saved position may come from a sample of another length. At 1000 in a looped sample
		// of 400 it goes on at 200; without a loop the channel stops, as the update reads at pos
		// before it checks it.
		if (chan->source != nullptr && chan->pos >= chan->source_length)
		{
			if (chan->loop)
				chan->pos %= chan->source_length;
			else
			{
				chan->source = nullptr;
				chan->source_num = -1;
			}
		}
	}
}

void register_channel(running_device *device, sample_channel *chan, int index)
{
	// Sizes are given by hand and must match the fields. The source pointer is left out because an
	// address means nothing in a later run.
	const sound_state_item items[] = {
		{ "info->channel[i].source_length", &chan->source_length, 4, 1 },
		{ "info->channel[i].source_num", &chan->source_num, 4, 1 },
		{ "info->channel[i].pos", &chan->pos, 4, 1 },
		{ "info->channel[i].frac", &chan->frac, 4, 1 },
		{ "info->channel[i].step", &chan->step, 4, 1 },
		{ "info->channel[i].loop", &chan->loop, 1, 1 },
		{ "info->channel[i].paused", &chan->paused, 1, 1 },
	};
	sound_register_state(device, uint32_t(index), items);
}

void samples_start(running_device *device)
{
	samples_info *info = get_safe_token(device);
	running_machine *machine = device->machine;
	const samples_interface *intf = static_cast<const samples_interface *>(device->baseconfig->static_config);
	info->device = device;

	if (intf != nullptr && intf->samplenames != nullptr)
		info->samples = samples_load_set(machine, intf->samplenames, machine->gamedrv->name);

	// A missing interface or a negative count gives no channels, and get_channel() then refuses
	// every number.
	info->numchannels = (intf != nullptr && intf->channels > 0) ? intf->channels : 0;
	info->channel = resource_pool_alloc_array_clear<sample_channel>(machine, uint32_t(info->numchannels), __FILE__, __LINE__);
	for (int i = 0; i < info->numchannels; i++)
	{
		sample_channel *chan = &info->channel[i];
		// A stream per channel lets samples_set_volume() set a gain for one channel alone. The
		// stream holds a pointer into the channel array, so the array must stay where it is.
		chan->stream = stream_create(device, 0, 1, machine->sample_rate, chan, samples_update);
		chan->source = nullptr;
		chan->source_num = -1;
		chan->step = 0;
		chan->loop = 0;
		chan->paused = 0;
		register_channel(device, chan, i);
		// A larger fraction would push the weight h past 16384. The position needs no range, as
		// samples_postload() corrects it.
		state_require_range(machine, chan->frac, 0, 0xffffff, "the sample player's position within a sample");
	}
	state_register_postload_callback(machine, samples_postload, info);

	// Called last, so the driver's routine finds streams and samples ready and may start playing.
	if (intf != nullptr && intf->start != nullptr)
		(*intf->start)(device);
}

} // anonymous namespace

loaded_samples *samples_load_set(running_machine *machine, const char *const *samplenames, const char *basename)
{
	options_set *options = get_core_options();
	if (options != nullptr && !options_get_bool(options, "samples"))
		return nullptr;
	if (samplenames == nullptr || samplenames[0] == nullptr)
		return nullptr;

	const char *shared = nullptr;
	int skip = 0;
	// A first entry with a star names a second directory to search and takes no sample number: in
	// { "*x", "a", "b", nullptr } sample 0 is "a" and the total is 2.
	if (samplenames[0][0] == '*')
	{
		shared = samplenames[0] + 1;
		skip = 1;
	}
	if (samplenames[skip] == nullptr)
		return nullptr;

	int count = 0;
	while (samplenames[skip + count] != nullptr)
		count++;

	loaded_samples *set = resource_pool_alloc_clear<loaded_samples>(machine, __FILE__, __LINE__);
	set->total = count;
	set->sample = resource_pool_alloc_array_clear<loaded_sample>(machine, uint32_t(count), __FILE__, __LINE__);

	// An empty name, or a file that is not found or not usable, leaves a zeroed entry, so the
	// samples after it keep their numbers. The game's own directory is tried before the shared
	// one.
	for (int i = 0; i < count; i++)
	{
		const char *name = samplenames[skip + i];
		if (name[0] == 0)
			continue;
		voxa_file *file = nullptr;
		if (!open_sample(basename, name, &file) && (shared == nullptr || !open_sample(shared, name, &file)))
			continue;
		read_wav_sample(machine, file, &set->sample[i]);
		voxa_file_close(file);
	}
	return set;
}

// Replaces whatever the channel was playing. An entry without data stops it. The paused flag is
// not touched, so a sample started on a paused channel waits until the pause is lifted.
void samples_play(running_device *device, int channel, int samplenum, int loop)
{
	samples_info *info = get_safe_token(device);
	if (info->samples == nullptr)
		return;
	sample_channel *chan = get_channel(device, channel);
	if (chan == nullptr)
		return;
	// a number beyond the set plays as an empty entry
	static const loaded_sample empty = { 0, 0, nullptr };
	const loaded_sample *sample = (samplenum >= 0 && samplenum < info->samples->total) ? &info->samples->sample[samplenum] : &empty;
	chan->source = sample->data;
	chan->source_length = chan->held_length = sample->length;
	chan->source_num = (sample->data != nullptr) ? samplenum : -1;
	chan->pos = 0;
	chan->frac = 0;
	chan->basefreq = sample->frequency;
	chan->step = step_for(device->machine, sample->frequency);
	chan->loop = loop ? 1 : 0;
}

// The data is not copied: the caller must keep it in place while the channel plays it.
void samples_play_raw(running_device *device, int channel, const int16_t *sampledata, int samples, int frequency, int loop)
{
	sample_channel *chan = get_channel(device, channel);
	if (chan == nullptr)
		return;
	// nothing to play is no source
	chan->source = (samples > 0) ? sampledata : nullptr;
	chan->source_num = -1;
	chan->pos = 0;
	chan->frac = 0;
	chan->source_length = chan->held_length = (samples > 0) ? uint32_t(samples) : 0;
	chan->basefreq = uint32_t(frequency);
	chan->step = step_for(device->machine, frequency);
	chan->loop = loop ? 1 : 0;
}

// Lasts until the next play call, which sets the step again. The rate given by
// samples_get_base_rate() stays that of the start.
void samples_set_rate(running_device *device, int channel, int frequency)
{
	sample_channel *chan = get_channel(device, channel);
	if (chan != nullptr)
		chan->step = step_for(device->machine, frequency);
}

void samples_set_volume(running_device *device, int channel, float volume)
{
	samples_info *info = get_safe_token(device);
	if (channel >= 0 && channel < info->numchannels)
		stream_set_output_gain(info->channel[channel].stream, 0, volume);
}

void samples_set_paused(running_device *device, int channel, int paused)
{
	sample_channel *chan = get_channel(device, channel);
	if (chan != nullptr)
		chan->paused = paused ? 1 : 0;
}

void samples_stop(running_device *device, int channel)
{
	sample_channel *chan = get_channel(device, channel);
	if (chan != nullptr)
	{
		chan->source = nullptr;
		chan->source_num = -1;
	}
}

// A paused channel still counts as playing, since its source is kept.
int samples_is_playing(running_device *device, int channel)
{
	sample_channel *chan = get_channel(device, channel);
	return (chan != nullptr && chan->source != nullptr) ? 1 : 0;
}

int samples_get_base_rate(running_device *device, int channel)
{
	sample_channel *chan = get_channel(device, channel);
	return (chan != nullptr) ? int(chan->basefreq) : 0;
}

// Needs only the configuration, so the names can be had without a running device. The result is
// also null when the interface has no names.
const char *const *samples_config_names(const device_config *device)
{
	if (device->type != SOUND || sound_get_type(device) != SOUND_SAMPLES || device->static_config == nullptr)
		return nullptr;
	return static_cast<const samples_interface *>(device->static_config)->samplenames;
}

void samples_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(samples_info); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(samples_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Samples"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Sample player"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.1"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/samples.cpp"); break;
	}
}
