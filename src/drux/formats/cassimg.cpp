// cassimg.cpp - the cassette image container.
#include "drux/formats/cassimg.h"

#include "drux/formats/wavfile.h"
#include "drux/utils.h"
#include "lib/util/corefile.h"
#include "lib/util/pool.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

// One write of a deferred load, replayed in order whenever a block it
// touches is made.
struct tape_run
{
	// SAMPLES keeps one cassette_put_samples call, BYTES up to 256 modulated bytes, and FILLER one
	// byte value with its repeat count.
	enum kind_t : uint8_t { SAMPLES, BYTES, FILLER };
	kind_t                     kind;
	uint8_t                    filler;
	int16_t                    channel;
	int32_t                    waveform_flags;
	double                     time_index;
	double                     period;      // SAMPLES: the stretch; BYTES: the total before the first byte
	const cassette_modulation *modulation;
	// Both ends are included. make_block replays a run only for blocks that this span touches, so
	// it must not be narrower than what the replay writes.
	uint32_t                   first, last; // the samples it may touch
	uint32_t                   offset;      // into the record's bytes
	uint32_t                   count;       // samples, data bytes or filler bytes
	uint32_t                   stride;
};

// The state of a deferred load, in which writes are noted as runs and turned into samples only
// when a block is needed. While recording is set, writes append to runs and bytes. Once the load
// has returned, recording is off and writes go to the blocks. While window is set, a replay is
// under way and lookup_sample directs its writes into the one block being made.
struct cassette_tape_script
{
	std::vector<tape_run> runs;
	std::vector<uint8_t>  bytes;
	// Indexes into the image's block table. A block that gets written is taken off this list,
	// because only blocks on it may be dropped.
	std::vector<uint32_t> made;          // blocks made from the runs, the oldest first
	// Starts set, as formats ask for the script during their load; cassette_open_formats clears it
	// afterwards.
	bool                  recording = true;
	bool                  counting = false;   // a filler's bytes: their times only
	// An empty span: the first minimum and maximum replace both ends.
	uint32_t              count_first = UINT32_MAX, count_last = 0;
	// Null except during make_block, so it also serves as the sign that a replay is running.
	int32_t *             window = nullptr;   // the block being made
	uint32_t              window_first = 0;
	int                   window_channel = 0;
	// One shared slot that takes whatever a replay writes outside the window, so that the writing
	// code needs no test of its own.
	int32_t               elsewhere = 0;      // the replay's samples outside the window
};

namespace {

// Blocks made from a deferred load that stay held (1 MB each).
constexpr size_t MADE_BLOCKS_HELD = 4;
// Data bytes per recorded run: where a replay may start.
constexpr size_t RUN_BYTES = 256;

// The script if a write is to be recorded, otherwise null. It is null during a replay too, so that
// replayed writes become samples instead of being recorded a second time.
cassette_tape_script *recording_script(cassette_image *cassette)
{
	cassette_tape_script *script = cassette->script;
	return script != nullptr && script->recording && script->window == nullptr ? script : nullptr;
}

void make_block(cassette_image *cassette, int32_t *samples, int channel, uint32_t first);

const cassette_format *const default_formats[] = { &wavfile_format, nullptr };
// Why the last open was refused. It is shared by all images, and only the pointer is kept, so the
// text it points to must outlive the call.
const char *refusal_reason = nullptr;
// Holds the one reason that is put together at run time; it is static because refusal_reason goes
// on pointing at it.
char refusal_text[80];
const cassette_options default_options = { 1, 16, 44100 };

// A tape needs a channel and a sample rate; the rate is taken as unsigned.
bool options_usable(const cassette_options &opts)
{
	return opts.channels > 0 && opts.sample_frequency != 0;
}

// One cycle as a low half and a high half.
const int8_t square_wave[] = { -128, 127 };
// One cycle in 16 steps, the same 16 that cassette_modulation_identify counts on when it chooses
// the sample rate.
const int8_t sine_wave[] = { 0, 48, 89, 117, 127, 117, 89, 48, 0, -48, -89, -117, -127, -117, -89, -48 };

constexpr size_t TRANSFER_BUFFER = 8192;

/* ----- the sample store ----- */

cassette_error lookup_sample(cassette_image *cassette, int channel, uint32_t sample, int32_t **ptr, bool writing = false)
{
	*ptr = nullptr;
	cassette_tape_script *script = cassette->script;
	// During a replay the block table is neither read nor grown, so the block pointer held by the
	// outer lookup_sample stays valid.
	if (script != nullptr && script->window != nullptr)
	{
		const bool inside = channel == script->window_channel && sample >= script->window_first &&
		                    sample - script->window_first < CASSETTE_BLOCK_SAMPLES;
		*ptr = inside ? &script->window[sample - script->window_first] : &script->elsewhere;
		return CASSETTE_ERROR_SUCCESS;
	}
	// Channels take turns in the table: with 2 channels, the fourth block (3) of channel 1 is
	// entry 3 x 2 + 1 = 7.
	const uint64_t block_index = uint64_t(sample / CASSETTE_BLOCK_SAMPLES) * uint64_t(cassette->channels) + uint64_t(channel);
	const uint32_t sample_index = sample % CASSETTE_BLOCK_SAMPLES;
	if (block_index >= UINT32_MAX)
		return CASSETTE_ERROR_OUTOFMEMORY;

	if (block_index >= cassette->block_count)
	{
		const uint32_t new_count = uint32_t(block_index + 1);
		void *grown = pool_realloc(cassette->pool, cassette->blocks, size_t(new_count) * sizeof(cassette_sample_block),
		                           __FILE__, __LINE__);
		// The old table stays in the image until the larger one is known to exist, so a failure
		// here loses nothing.
		if (grown == nullptr)
			return CASSETTE_ERROR_OUTOFMEMORY;
		cassette->blocks = static_cast<cassette_sample_block *>(grown);
		// New entries must be zero, because a sample count of 0 is what marks a block as not made.
		std::memset(cassette->blocks + cassette->block_count, 0,
		            size_t(new_count - cassette->block_count) * sizeof(cassette_sample_block));
		cassette->block_count = new_count;
	}

	cassette_sample_block *block = &cassette->blocks[block_index];
	// The count is either 0 or a full block, so this holds exactly when the block has no samples
	// yet.
	if (block->sample_count <= sample_index)
	{
		// zeroed by the allocator, so that memory is taken only for the
		// pages that are written
		void *samples = std::calloc(CASSETTE_BLOCK_SAMPLES, sizeof(int32_t));
		if (samples == nullptr)
			return CASSETTE_ERROR_OUTOFMEMORY;
		// From here the pool owns the samples; if it cannot take them, they have to be freed by
		// hand.
		if (pool_object_add(cassette->pool, OBJTYPE_MEMORY, samples, CASSETTE_BLOCK_SAMPLES * sizeof(int32_t), __FILE__,
		                    __LINE__) == nullptr)
		{
			std::free(samples);
			return CASSETTE_ERROR_OUTOFMEMORY;
		}
		block->samples = static_cast<int32_t *>(samples);
		block->sample_count = CASSETTE_BLOCK_SAMPLES;
		// The deferred writes are played into the block even when it is about to be written, so
		// that the new sample lands on top of the loaded sound.
		if (script != nullptr)
		{
			make_block(cassette, block->samples, channel, sample - sample_index);
			// a block that is written stays; one only read goes again when
			// more are made
			if (!writing)
			{
				script->made.push_back(uint32_t(block_index));
				// The fifth block pushes out the oldest, which can be made again from the runs.
				// The block just made is at the end of the list and so is kept. A pointer from an
				// earlier lookup may die here, which is why callers use theirs at once.
				while (script->made.size() > MADE_BLOCKS_HELD)
				{
					cassette_sample_block *old = &cassette->blocks[script->made.front()];
					pool_object_remove(cassette->pool, old->samples, 1);
					old->samples = nullptr;
					old->sample_count = 0;
					script->made.erase(script->made.begin());
				}
			}
		}
	}
	else if (writing && script != nullptr && !script->made.empty())
		for (size_t i = 0; i < script->made.size(); i++)
			if (script->made[i] == block_index)
			{
				// The first write to a block that had only been read: a replay could not bring
				// that write back, so the block must no longer be dropped.
				script->made.erase(script->made.begin() + long(i));
				break;
			}
	*ptr = &block->samples[sample_index];
	return CASSETTE_ERROR_SUCCESS;
}

// trunc(t * F + 0.5), held inside the 32-bit sample range.
uint32_t time_to_sample(double time, uint32_t frequency)
{
	// At 44,100 Hz a time of 0.5 s gives 22050.5, which is cut to sample 22050.
	const double sample = time * double(frequency) + 0.5;
	// Written as a negated test so that a time that is not a number also gives 0.
	if (!(sample > 0.0))
		return 0;
	// Held one below the largest 32-bit value, so that adding 1 to a sample index, as the sample
	// count does, cannot wrap.
	if (sample >= double(UINT32_MAX - 1))
		return UINT32_MAX - 1;
	return uint32_t(sample);
}

// Whether the sample at the time lies at or past the last one time_to_sample
// gives, where a range end is held.
bool past_sample_range(double time, uint32_t frequency)
{
	// Tells an end that time_to_sample had to hold back from one that really lies there, which its
	// result alone cannot show.
	return time * double(frequency) + 0.5 >= double(UINT32_MAX - 1);
}

void sample_range(const cassette_image *cassette, double time_index, double sample_period, uint32_t *first,
                  uint32_t *last)
{
	*first = time_to_sample(time_index, cassette->sample_frequency);
	// The end itself is not part of the stretch: one second from 0 at 44,100 Hz covers samples 0
	// to 44099. A stretch too short to reach the next sample still covers one.
	const uint32_t end = time_to_sample(time_index + sample_period, cassette->sample_frequency);
	*last = end > *first ? end - 1 : end;
}

// A negative channel stands for all of them: reads then average the channels, and writes go to
// each one.
void channel_range(const cassette_image *cassette, int channel, int *first, int *count)
{
	if (channel < 0)
	{
		*first = 0;
		*count = cassette->channels;
	}
	else
	{
		*first = channel;
		*count = 1;
	}
}

// Two bits of the flags hold the width as a power of two: 0, 1 and 2 give 1, 2 and 4 bytes. The
// value 3 gives 8, which cassette_put_samples answers with an internal error when it stores
// samples.
int waveform_bytes(int waveform_flags)
{
	return 1 << ((waveform_flags >> 1) & 3);
}

uint16_t swap16(uint16_t v)
{
	return uint16_t((v << 8) | (v >> 8));
}

uint32_t swap32(uint32_t v)
{
	return (v << 24) | ((v & 0xff00) << 8) | ((v >> 8) & 0xff00) | (v >> 24);
}

cassette_image *new_image(running_machine *machine, void *file, const image_io_procs *procs, int flags)
{
	// Zeroed memory matters here: the format, the block table and the script must start out null,
	// and the later code tests for that.
	cassette_image *cassette = static_cast<cassette_image *>(std::calloc(1, sizeof(cassette_image)));
	if (cassette == nullptr)
		return nullptr;
	cassette->pool = pool_create(nullptr);
	if (cassette->pool == nullptr)
	{
		std::free(cassette);
		return nullptr;
	}
	cassette->io.procs = procs;
	cassette->io.file = file;
	cassette->io.filler = 0;
	cassette->flags = flags;
	cassette->machine = machine;
	return cassette;
}

// Frees the image without saving it.
void discard_image(cassette_image *cassette)
{
	// The image itself goes last, as it holds the pointers to the script and to the pool that owns
	// the blocks.
	delete cassette->script;
	pool_free(cassette->pool);
	std::free(cassette);
}

// Puts one cycle of the tone for the bit on channel 0. The period is set even when the write
// fails, so callers must check the error before they add it.
void put_modulated_cycle(cassette_image *cassette, double time_index, int bit, const cassette_modulation *modulation,
                         double *period, cassette_error *err)
{
	const bool sine = (modulation->flags & CASSETTE_MODULATION_SINEWAVE) != 0;
	const int8_t *table = sine ? sine_wave : square_wave;
	const size_t length = sine ? sizeof(sine_wave) : sizeof(square_wave);
	*period = 1.0 / (bit ? modulation->one_frequency_canonical : modulation->zero_frequency_canonical);
	*err = cassette_put_samples(cassette, 0, time_index, *period, length, 1, table, CASSETTE_WAVEFORM_8BIT);
}

// The times of the bytes' cycles only, kept as runs of a deferred load (or
// only counted, inside a filler): the samples they reach and the length.
cassette_error note_modulated_bytes(cassette_image *cassette, cassette_tape_script *script, double time_index,
                                    const uint8_t *data, size_t length, const cassette_modulation *modulation,
                                    double *total)
{
	// Each pass makes one run of at most 256 bytes, so that a block far into a long stretch does
	// not replay all of it.
	for (size_t at = 0; at < length; at += RUN_BYTES)
	{
		const size_t n = std::min(length - at, RUN_BYTES);
		tape_run run = {};
		run.kind = tape_run::BYTES;
		run.time_index = time_index;
		// Keeps the time summed up before this run. A replay starts from the same sum and adds the
		// same periods in the same order, so its cycles round to the same samples.
		run.period = *total;
		run.modulation = modulation;
		// Starts at the top so that the first cycle lowers it; last starts at 0 and only rises.
		run.first = UINT32_MAX;
		run.offset = uint32_t(script->bytes.size());
		run.count = uint32_t(n);
		for (size_t i = at; i < at + n; i++)
			for (int bit = 0; bit < 8; bit++)
			{
				const double period =
				    1.0 / (((data[i] >> bit) & 1) ? modulation->one_frequency_canonical : modulation->zero_frequency_canonical);
				uint32_t first, last;
				sample_range(cassette, time_index + *total, period, &first, &last);
				if (last >= UINT32_MAX - 1)
					return CASSETTE_ERROR_INVALIDIMAGE;
				run.first = std::min(run.first, first);
				run.last = std::max(run.last, last);
				// The length of the tape is known at once, although no sample has been made yet.
				if (cassette->sample_count < last + 1)
					cassette->sample_count = last + 1;
				*total += period;
			}
		cassette->flags |= CASSETTE_FLAG_DIRTY;
		// Inside a filler only the span is gathered; the caller records one run for all its bytes.
		if (script->counting)
		{
			script->count_first = std::min(script->count_first, run.first);
			script->count_last = std::max(script->count_last, run.last);
			continue;
		}
		// Must append at the very place that run.offset noted above.
		script->bytes.insert(script->bytes.end(), data + at, data + at + n);
		script->runs.push_back(run);
	}
	return CASSETTE_ERROR_SUCCESS;
}

// The bytes' cycles from time_index + *total on, *total growing by each.
cassette_error modulate_bytes(cassette_image *cassette, double time_index, const uint8_t *data, size_t length,
                              const cassette_modulation *modulation, double *total)
{
	// While a load is recorded only the times are worked out; otherwise, and during a replay, the
	// cycles are really put.
	if (cassette_tape_script *script = recording_script(cassette))
		return note_modulated_bytes(cassette, script, time_index, data, length, modulation, total);
	// Bits go out from bit 0 up, the same order in which note_modulated_bytes adds their periods.
	for (size_t i = 0; i < length; i++)
		for (int bit = 0; bit < 8; bit++)
		{
			double period;
			cassette_error err;
			put_modulated_cycle(cassette, time_index + *total, (data[i] >> bit) & 1, modulation, &period, &err);
			if (err != CASSETTE_ERROR_SUCCESS)
				return err;
			*total += period;
		}
	return CASSETTE_ERROR_SUCCESS;
}

cassette_error put_modulated_bytes(cassette_image *cassette, double time_index, const uint8_t *data, size_t length,
                                   const cassette_modulation *modulation, double *total)
{
	*total = 0.0;
	return modulate_bytes(cassette, time_index, data, length, modulation, total);
}

void replay(cassette_image *cassette, const tape_run &run)
{
	// Runs keep an offset and not a pointer, since the byte store moves as it grows.
	const uint8_t *bytes = cassette->script->bytes.data() + run.offset;
	switch (run.kind)
	{
		case tape_run::SAMPLES:
			cassette_put_samples(cassette, run.channel, run.time_index, run.period, run.count, run.stride, bytes,
			                     run.waveform_flags);
			break;
		case tape_run::BYTES:
		{
			// A copy to count on with, as the run must stay unchanged for later replays.
			double total = run.period;
			modulate_bytes(cassette, run.time_index, bytes, run.count, run.modulation, &total);
			break;
		}
		case tape_run::FILLER:
			// With the window set this call finds no recording script, so it writes samples
			// instead of noting another run.
			cassette_put_modulated_filler(cassette, 0, run.time_index, run.filler, run.count, run.modulation, nullptr);
			break;
	}
}

// The block of samples from first on, made by replaying every write that
// reaches it in the order of the load.
void make_block(cassette_image *cassette, int32_t *samples, int channel, uint32_t first)
{
	cassette_tape_script *script = cassette->script;
	const uint32_t last = first + (CASSETTE_BLOCK_SAMPLES - 1);
	// The replayed writes raise the sample count and mark the image dirty. Both are put back at
	// the end, so that merely reading a tape does not make it look changed.
	const int32_t flags = cassette->flags;
	const uint32_t count = cassette->sample_count;
	script->window = samples;
	script->window_first = first;
	script->window_channel = channel;
	// The order of the load is kept because a later write replaces an earlier one where they
	// overlap.
	for (const tape_run &run : script->runs)
		if (run.last >= first && run.first <= last)
			replay(cassette, run);
	script->window = nullptr;
	cassette->flags = flags;
	cassette->sample_count = count;
}

} // anonymous namespace

/* ----- lifetime ----- */

cassette_error cassette_create(running_machine *machine, void *file, const image_io_procs *procs,
                               const cassette_format *format, const cassette_options *opts, int flags,
                               cassette_image **outcassette)
{
	if (outcassette != nullptr)
		*outcassette = nullptr;
	// A new tape must be able to reach its file, so the format has to have a save function and the
	// image must not be read-only.
	if (format == nullptr || format->save == nullptr || (flags & CASSETTE_FLAG_READONLY) != 0)
		return CASSETTE_ERROR_INVALIDIMAGE;
	if (opts == nullptr)
		opts = &default_options;
	if (!options_usable(*opts))
		return CASSETTE_ERROR_INVALIDIMAGE;

	cassette_image *cassette = new_image(machine, file, procs, flags);
	if (cassette == nullptr)
		return CASSETTE_ERROR_OUTOFMEMORY;
	cassette->format = format;
	cassette->channels = opts->channels;
	cassette->sample_frequency = uint32_t(opts->sample_frequency);
	// If the caller takes no image it is closed at once, so that it does not leak.
	if (outcassette != nullptr)
		*outcassette = cassette;
	else
		cassette_close(cassette);
	return CASSETTE_ERROR_SUCCESS;
}

cassette_error cassette_open_formats(running_machine *machine, void *file, const image_io_procs *procs,
                                     const char *extension, const cassette_format *const *formats, int flags,
                                     cassette_image **outcassette)
{
	if (outcassette != nullptr)
		*outcassette = nullptr;
	if (formats == nullptr)
		formats = default_formats;

	cassette_image *cassette = new_image(machine, file, procs, flags);
	if (cassette == nullptr)
		return CASSETTE_ERROR_OUTOFMEMORY;

	// A reason left by an earlier open must not be reported for this one.
	refusal_reason = nullptr;
	// Starts as a refusal, so that an empty list, or one whose formats are all skipped, fails.
	cassette_error err = CASSETTE_ERROR_INVALIDIMAGE;
	cassette_options opts;
	bool tried = false;
	for (int i = 0; formats[i] != nullptr; i++)
	{
		const cassette_format *format = formats[i];
		if (extension != nullptr && !extension_in_list(format->extensions, extension))
			continue;
		// An image opened for writing passes over formats that cannot save.
		if ((flags & CASSETTE_FLAG_READONLY) == 0 && format->save == nullptr)
			continue;
		tried = true;
		// Cleared for each format, so that one which refuses leaves no options behind for the
		// next.
		std::memset(&opts, 0, sizeof(opts));
		err = format->identify(cassette, &opts);
		// A refusal moves on to the next format; success or any other error ends the search.
		if (err == CASSETTE_ERROR_INVALIDIMAGE)
			continue;
		if (err == CASSETTE_ERROR_SUCCESS)
			cassette->format = format;
		break;
	}
	if (err == CASSETTE_ERROR_SUCCESS && cassette->format == nullptr)
		err = CASSETTE_ERROR_INVALIDIMAGE;
	// A general reason is made up only if a format was really asked and gave none itself.
	if (err == CASSETTE_ERROR_INVALIDIMAGE && refusal_reason == nullptr && tried)
	{
		if (cassette_image_size(cassette) == 0)
			cassette_refuse("The file is empty");
		else if (extension != nullptr)
		{
			// Room for 16 characters and the end mark. An extension of "wav" makes the text "not a
			// WAV tape".
			char name[17] = {};
			for (size_t n = 0; extension[n] != '\0' && n + 1 < sizeof(name); n++)
				name[n] = char(std::toupper(static_cast<unsigned char>(extension[n])));
			std::snprintf(refusal_text, sizeof(refusal_text), "not a %s tape", name);
			cassette_refuse(refusal_text);
		}
		else
			cassette_refuse("no tape format of the slot reads the file");
	}
	// An identify step that leaves channels and rate at 0 gets the defaults. This has to come
	// before the check below, which would refuse those zeros.
	if (err == CASSETTE_ERROR_SUCCESS && opts.channels == 0 && opts.sample_frequency == 0)
		opts = default_options;
	if (err == CASSETTE_ERROR_SUCCESS && !options_usable(opts))
		err = cassette_refuse("the tape names no channels or no sample rate");

	if (err == CASSETTE_ERROR_SUCCESS)
	{
		// Set before the load, as the writes made there turn times into samples with this rate and
		// use this channel count.
		cassette->channels = opts.channels;
		cassette->sample_frequency = uint32_t(opts.sample_frequency);
		err = cassette->format->load(cassette);
		// The load is over: from now on writes change the blocks instead of adding runs.
		if (cassette->script != nullptr)
			cassette->script->recording = false;
		// A reason that the format gave itself is kept; only a silent refusal gets one here.
		if (err == CASSETTE_ERROR_INVALIDIMAGE && refusal_reason == nullptr)
			cassette_refuse(cassette_image_size(cassette) == 0 ? "The file is empty"
			                                                  : "the tape's data is corrupt or cut short");
	}
	if (err != CASSETTE_ERROR_SUCCESS)
	{
		discard_image(cassette);
		return err;
	}
	// The load's own writes have set the flag. Without this a tape that nobody changed would count
	// as changed when it is closed.
	cassette->flags &= ~CASSETTE_FLAG_DIRTY;
	if (outcassette != nullptr)
		*outcassette = cassette;
	else
		cassette_close(cassette);
	return CASSETTE_ERROR_SUCCESS;
}

// Notes the reason and returns the error, so that a format can refuse in a single return
// statement. The text is not copied: pass a literal or other storage that lasts.
cassette_error cassette_refuse(const char *reason)
{
	refusal_reason = reason;
	return CASSETTE_ERROR_INVALIDIMAGE;
}

const char *cassette_refusal()
{
	return refusal_reason;
}

cassette_error cassette_open(running_machine *machine, void *file, const image_io_procs *procs,
                             const cassette_format *format, int flags, cassette_image **outcassette)
{
	// A list of one format. No extension is passed, so the format is tried whatever the file is
	// called.
	const cassette_format *const formats[2] = { format, nullptr };
	return cassette_open_formats(machine, file, procs, nullptr, formats, flags, outcassette);
}

void cassette_close(cassette_image *cassette)
{
	if (cassette == nullptr)
		return;
	// Saving must come before the image is freed, and it happens only for a changed tape that
	// asked for it and whose format can save. A failed save is not reported to the caller.
	if ((cassette->flags & CASSETTE_FLAG_DIRTY) != 0 && (cassette->flags & CASSETTE_FLAG_SAVEONEXIT) != 0 &&
	    cassette->format != nullptr && cassette->format->save != nullptr)
		cassette_save(cassette);
	discard_image(cassette);
}

// Points the image at another file and format while its samples stay. Unless it is read-only it is
// marked dirty, so that the next save on closing writes the tape to the new file.
void cassette_setup(cassette_image *cassette, void *file, const image_io_procs *procs, const cassette_format *format,
                    int flags)
{
	cassette->format = format;
	cassette->io.file = file;
	cassette->io.procs = procs;
	cassette->flags = flags;
	if ((flags & CASSETTE_FLAG_READONLY) == 0)
		cassette->flags |= CASSETTE_FLAG_DIRTY;
}

cassette_error cassette_save(cassette_image *cassette)
{
	if (cassette->format == nullptr || cassette->format->save == nullptr)
		return CASSETTE_ERROR_UNSUPPORTED;
	cassette_info info;
	cassette_get_info(cassette, &info);
	const cassette_error err = cassette->format->save(cassette, &info);
	// After a failed save the flag stays set, so the tape still counts as changed.
	if (err == CASSETTE_ERROR_SUCCESS)
		cassette->flags &= ~CASSETTE_FLAG_DIRTY;
	return err;
}

int cassette_dump_wav(cassette_image *cassette, const char *path)
{
	// written beside the old file, which it replaces only when complete
	corefile *file;
	if (corefile_open(path, FOPEN_WRITE | FOPEN_CREATE | FOPEN_REPLACE, &file) != FILERR_NONE)
		return -1;
	const cassette_format *saved_format = cassette->format;
	// The image is only lent to the other file: its format and file access are kept here and put
	// back below.
	const image_io saved_io = cassette->io;
	cassette->format = &wavfile_format;
	cassette->io.procs = &corefile_ioprocs_noclose;
	cassette->io.file = file;

	cassette_info info;
	cassette_get_info(cassette, &info);
	const cassette_error err = wavfile_format.save(cassette, &info);

	// Restored before the result is looked at, so that both ways out leave the image as it was.
	cassette->format = saved_format;
	cassette->io = saved_io;
	if (err != CASSETTE_ERROR_SUCCESS)
	{
		// Closed without a commit, so the old file is not replaced by a partial one.
		corefile_close(file);
		return -1;
	}
	return corefile_commit(file) == FILERR_NONE ? 0 : -1;
}

// Switches a load to recording. A format calls this before its first write, since samples already
// put would not be in the runs; a second call keeps the existing script. Recording ends in
// cassette_open_formats once the load returns.
cassette_error cassette_defer_writes(cassette_image *cassette)
{
	if (cassette->script == nullptr)
		cassette->script = new (std::nothrow) cassette_tape_script;
	return cassette->script != nullptr ? CASSETTE_ERROR_SUCCESS : CASSETTE_ERROR_OUTOFMEMORY;
}

uint64_t cassette_memory_used(const cassette_image *cassette)
{
	uint64_t used = uint64_t(cassette->block_count) * sizeof(cassette_sample_block);
	// A block that was never made, or was dropped, costs only its table entry. One that exists is
	// counted at full size.
	for (uint32_t i = 0; i < cassette->block_count; i++)
		if (cassette->blocks[i].samples != nullptr)
			used += CASSETTE_BLOCK_SAMPLES * sizeof(int32_t);
	if (const cassette_tape_script *script = cassette->script)
		used += script->runs.capacity() * sizeof(tape_run) + script->bytes.capacity() +
		        script->made.capacity() * sizeof(uint32_t);
	return used;
}

/* ----- information and raw file access ----- */

void cassette_get_info(cassette_image *cassette, cassette_info *info)
{
	std::memset(info, 0, sizeof(*info));
	info->channels = cassette->channels;
	info->sample_count = cassette->sample_count;
	info->sample_frequency = int32_t(cassette->sample_frequency);
	// The same two bits that waveform_bytes reads: 0, 1 and 2 give 8, 16 and 32 bits.
	info->bits_per_sample = 8 << ((cassette->flags >> 1) & 3);
}

uint64_t cassette_image_size(cassette_image *cassette)
{
	return io_generic_size(&cassette->io);
}

void cassette_image_read(cassette_image *cassette, void *buffer, uint64_t offset, size_t length)
{
	io_generic_read(&cassette->io, buffer, offset, length);
}

void cassette_image_write(cassette_image *cassette, const void *buffer, uint64_t offset, size_t length)
{
	io_generic_write(&cassette->io, buffer, offset, length);
}

/* ----- sample transfers ----- */

cassette_error cassette_get_samples(cassette_image *cassette, int channel, double time_index, double sample_period,
                                    size_t sample_count, size_t sample_bytes, void *samples, int waveform_flags)
{
	int first_channel, channel_count;
	channel_range(cassette, channel, &first_channel, &channel_count);
	if (sample_count == 0 || channel_count <= 0)
		return CASSETTE_ERROR_SUCCESS;

	const int width = waveform_bytes(waveform_flags);
	const bool flip = (waveform_flags & CASSETTE_WAVEFORM_ENDIAN_FLIP) != 0;
	uint32_t first, last;
	sample_range(cassette, time_index, sample_period, &first, &last);
	const double range = double(last) - double(first) + 1.0;
	uint8_t *out = static_cast<uint8_t *>(samples);

	for (size_t i = 0; i < sample_count; i++)
	{
		// Picks single samples without smoothing: a stretch of 10 tape samples read as 5 takes
		// those at 0, 2, 4, 6 and 8.
		const uint32_t s = uint32_t(double(first) + range * double(i) / double(sample_count));
		// Summed in 64 bits, as several full 32-bit samples would overflow before the division by
		// the channel count.
		int64_t sum = 0;
		for (int c = first_channel; c < first_channel + channel_count; c++)
		{
			int32_t *sample;
			// Looked up as a read: a missing block is made, but a deferred tape may drop it again
			// later.
			if (lookup_sample(cassette, c, s, &sample) != CASSETTE_ERROR_SUCCESS)
				return CASSETTE_ERROR_OUTOFMEMORY;
			sum += *sample;
		}
		const int32_t value = int32_t(sum / channel_count);
		uint8_t *dest = out + i * sample_bytes;
		switch (width)
		{
			// Samples are stored in 32 bits with the sound in the upper ones, so narrower widths
			// take the top byte or the top two.
			case 1:
				*reinterpret_cast<int8_t *>(dest) = int8_t(value >> 24);
				break;
			case 2:
			{
				uint16_t word = uint16_t(value >> 16);
				if (flip)
					word = swap16(word);
				std::memcpy(dest, &word, sizeof(word));
				break;
			}
			case 4:
			{
				uint32_t dword = uint32_t(value);
				if (flip)
					dword = swap32(dword);
				std::memcpy(dest, &dword, sizeof(dword));
				break;
			}
		}
	}
	return CASSETTE_ERROR_SUCCESS;
}

cassette_error cassette_put_samples(cassette_image *cassette, int channel, double time_index, double sample_period,
                                    size_t sample_count, size_t sample_bytes, const void *samples, int waveform_flags)
{
	if (cassette == nullptr || sample_period == 0.0 || sample_count == 0)
		return CASSETTE_ERROR_SUCCESS;

	int first_channel, channel_count;
	channel_range(cassette, channel, &first_channel, &channel_count);
	const int width = waveform_bytes(waveform_flags);
	const bool flip = (waveform_flags & CASSETTE_WAVEFORM_ENDIAN_FLIP) != 0;
	uint32_t first, last;
	sample_range(cassette, time_index, sample_period, &first, &last);
	cassette_tape_script *script = recording_script(cassette);
	if (script != nullptr)
	{
		// kept as the write itself, made into samples when read
		if (last >= UINT32_MAX - 1)
			return CASSETTE_ERROR_INVALIDIMAGE;
		// The last sample needs only its own width and not a full stride: 3 samples of 2 bytes at
		// a stride of 4 take 2 x 4 + 2 = 10 bytes. Copying whole strides would read past the end
		// of interleaved data.
		const size_t bytes = (sample_count - 1) * sample_bytes + size_t(width);
		tape_run run = {};
		run.kind = tape_run::SAMPLES;
		// A channel of -1 is kept as it is, and the replay spreads it over all channels again.
		run.channel = int16_t(channel);
		run.waveform_flags = waveform_flags;
		run.time_index = time_index;
		run.period = sample_period;
		run.first = first;
		run.last = last;
		run.offset = uint32_t(script->bytes.size());
		run.count = uint32_t(sample_count);
		run.stride = uint32_t(sample_bytes);
		const uint8_t *from = static_cast<const uint8_t *>(samples);
		script->bytes.insert(script->bytes.end(), from, from + bytes);
		script->runs.push_back(run);
		// Recorded writes lengthen the tape and mark it dirty just as stored ones do, so the
		// length is right before any block exists.
		if (cassette->sample_count < last + 1)
			cassette->sample_count = last + 1;
		cassette->flags |= CASSETTE_FLAG_DIRTY;
		return CASSETTE_ERROR_SUCCESS;
	}
	// the store counts samples in 32 bits: a write reaching past that is
	// refused whole (a block being made replays writes of any length)
	if ((cassette->script == nullptr || cassette->script->window == nullptr) &&
	    past_sample_range(time_index + sample_period, cassette->sample_frequency))
		return CASSETTE_ERROR_OUTOFMEMORY;
	if (cassette->sample_count < last + 1)
		cassette->sample_count = last + 1;
	cassette->flags |= CASSETTE_FLAG_DIRTY;
	// A negative stretch ends before it starts and puts no samples.
	if (last < first)
		return CASSETTE_ERROR_SUCCESS;

	const uint64_t range = uint64_t(last) - first + 1;
	const uint8_t *in = static_cast<const uint8_t *>(samples);
	for (uint64_t s = first; s <= last; s++)
	{
		// Stretches or thins the input to fit: 2 input samples over 6 tape samples are taken as 0,
		// 0, 0, 1, 1, 1. The product is formed in 128 bits so that large counts cannot overflow
		// it.
		const uint64_t j = uint64_t((unsigned __int128)(s - first) * sample_count / range);
		const uint8_t *src = in + j * sample_bytes;
		int32_t value;
		switch (width)
		{
			case 1:
				// Going through unsigned types avoids shifting a negative number; -128 becomes
				// 0x80000000, the lowest sample.
				value = int32_t(uint32_t(uint8_t(*src)) << 24);
				break;
			case 2:
			{
				uint16_t word;
				// Copied bytewise, because with a free stride the source may not be aligned for
				// its width.
				std::memcpy(&word, src, sizeof(word));
				if (flip)
					word = swap16(word);
				value = int32_t(uint32_t(word) << 16);
				break;
			}
			case 4:
			{
				uint32_t dword;
				std::memcpy(&dword, src, sizeof(dword));
				if (flip)
					dword = swap32(dword);
				value = int32_t(dword);
				break;
			}
			default:
				return CASSETTE_ERROR_INTERNAL;
		}
		for (int c = first_channel; c < first_channel + channel_count; c++)
		{
			int32_t *sample;
			// Marked as a write, so that a deferred tape keeps this block from now on.
			if (lookup_sample(cassette, c, uint32_t(s), &sample, true) != CASSETTE_ERROR_SUCCESS)
				return CASSETTE_ERROR_OUTOFMEMORY;
			*sample = value;
		}
	}
	return CASSETTE_ERROR_SUCCESS;
}

cassette_error cassette_get_sample(cassette_image *cassette, int channel, double time_index, double sample_period,
                                   int32_t *sample)
{
	// With a single sample the stride is never used, so 0 will do.
	return cassette_get_samples(cassette, channel, time_index, sample_period, 1, 0, sample, CASSETTE_WAVEFORM_32BIT);
}

cassette_error cassette_put_sample(cassette_image *cassette, int channel, double time_index, double sample_period,
                                   int32_t sample)
{
	return cassette_put_samples(cassette, channel, time_index, sample_period, 1, 0, &sample, CASSETTE_WAVEFORM_32BIT);
}

namespace {

// Interleaved file data through the transfer buffer: into the samples
// (reading) or out of them (writing), one buffer of frames at a time.
cassette_error transfer_samples(cassette_image *cassette, int channels, double time_index, double sample_period,
                                size_t sample_count, uint64_t offset, int waveform_flags, bool writing)
{
	const size_t bytes = size_t(waveform_bytes(waveform_flags));
	if (channels <= 0)
		return CASSETTE_ERROR_INVALIDIMAGE;
	const size_t frame = bytes * size_t(channels);
	// a frame longer than the buffer goes one at a time through its own
	uint8_t local[TRANSFER_BUFFER];
	std::unique_ptr<uint8_t[]> wide;
	uint8_t *buffer = local;
	if (frame > TRANSFER_BUFFER)
	{
		wide.reset(new (std::nothrow) uint8_t[frame]);
		if (!wide)
			return CASSETTE_ERROR_OUTOFMEMORY;
		buffer = wide.get();
	}
	// A frame of 16-bit stereo is 4 bytes, so 2048 of them go through at a time; an oversized
	// frame gives 0, raised to 1.
	const size_t chunk = std::max<size_t>(TRANSFER_BUFFER / frame, 1);

	for (size_t done = 0; done < sample_count;)
	{
		const size_t n = std::min(sample_count - done, chunk);
		// Each start is worked out from the whole stretch and not by adding up periods, so
		// rounding errors do not pile up over a long tape.
		const double time = time_index + sample_period * double(done) / double(sample_count);
		const double period = sample_period * double(n) / double(sample_count);
		if (!writing)
			io_generic_read(&cassette->io, buffer, offset, n * frame);
		for (int c = 0; c < channels; c++)
		{
			// Channel c starts c samples into the frame and steps by whole frames, which splits or
			// joins the interleaved data.
			uint8_t *samples = buffer + size_t(c) * bytes;
			const cassette_error err =
			    writing ? cassette_get_samples(cassette, c, time, period, n, frame, samples, waveform_flags)
			            : cassette_put_samples(cassette, c, time, period, n, frame, samples, waveform_flags);
			// The early return needs no cleanup, as the unique_ptr frees a wide buffer.
			if (err != CASSETTE_ERROR_SUCCESS)
				return err;
		}
		// Written only after all channels have put their samples into the frames.
		if (writing)
			io_generic_write(&cassette->io, buffer, offset, n * frame);
		done += n;
		offset += n * frame;
	}
	return CASSETTE_ERROR_SUCCESS;
}

} // anonymous namespace

cassette_error cassette_read_samples(cassette_image *cassette, int channels, double time_index, double sample_period,
                                     size_t sample_count, uint64_t offset, int waveform_flags)
{
	return transfer_samples(cassette, channels, time_index, sample_period, sample_count, offset, waveform_flags, false);
}

cassette_error cassette_write_samples(cassette_image *cassette, int channels, double time_index, double sample_period,
                                      size_t sample_count, uint64_t offset, int waveform_flags)
{
	return transfer_samples(cassette, channels, time_index, sample_period, sample_count, offset, waveform_flags, true);
}

/* ----- modulation ----- */

cassette_error cassette_modulation_identify(cassette_image *, const cassette_modulation *modulation,
                                            cassette_options *opts)
{
	// The number of steps in one cycle of each wave table. Doubled below, a sine with a highest
	// tone of 3000 Hz gives 3000 x 16 x 2 = 96,000 samples a second.
	const double wave_factor = (modulation->flags & CASSETTE_MODULATION_SINEWAVE) ? 16.0 : 2.0;
	opts->channels = 1;
	opts->bits_per_sample = 8;
	opts->sample_frequency = int32_t(std::max(modulation->zero_frequency_high, modulation->one_frequency_high) *
	                                 wave_factor * 2.0);
	return CASSETTE_ERROR_SUCCESS;
}

cassette_error cassette_put_modulated_bit(cassette_image *cassette, int, double time_index, int data,
                                          const cassette_modulation *modulation, double *time_displacement)
{
	double period;
	cassette_error err;
	put_modulated_cycle(cassette, time_index, data, modulation, &period, &err);
	// A failed cycle reports a length of 0, so a caller that adds it does not move on.
	if (time_displacement != nullptr)
		*time_displacement = err == CASSETTE_ERROR_SUCCESS ? period : 0.0;
	return err;
}

cassette_error cassette_put_modulated_data(cassette_image *cassette, int, double time_index, const void *data,
                                           size_t data_length, const cassette_modulation *modulation,
                                           double *time_displacement)
{
	double total;
	const cassette_error err = put_modulated_bytes(cassette, time_index, static_cast<const uint8_t *>(data), data_length,
	                                               modulation, &total);
	// Set on an error too; it then holds the length of the cycles put before the failing one.
	if (time_displacement != nullptr)
		*time_displacement = total;
	return err;
}

cassette_error cassette_put_modulated_filler(cassette_image *cassette, int, double time_index, uint8_t filler,
                                             size_t filler_length, const cassette_modulation *modulation,
                                             double *time_displacement)
{
	cassette_tape_script *script = recording_script(cassette);
	if (script != nullptr && filler_length != 0)
	{
		// Makes the byte calls below gather their span in the script instead of recording a run
		// each.
		script->counting = true;
		script->count_first = UINT32_MAX;
		script->count_last = 0;
	}
	double total = 0.0;
	cassette_error err = CASSETTE_ERROR_SUCCESS;
	for (size_t i = 0; i < filler_length && err == CASSETTE_ERROR_SUCCESS; i++)
	{
		double step;
		// Each byte is put separately from the running total. A replay comes through this same
		// loop, so its times add up the same way as when the run was noted.
		err = put_modulated_bytes(cassette, time_index + total, &filler, 1, modulation, &step);
		total += step;
	}
	if (script != nullptr && filler_length != 0)
	{
		// one run for the whole filler
		script->counting = false;
		tape_run run = {};
		run.kind = tape_run::FILLER;
		run.filler = filler;
		run.time_index = time_index;
		run.modulation = modulation;
		run.first = script->count_first;
		run.last = script->count_last;
		run.count = uint32_t(filler_length);
		// A filler that failed partway leaves no run behind.
		if (err == CASSETTE_ERROR_SUCCESS)
			script->runs.push_back(run);
	}
	// Unlike cassette_put_modulated_data, this leaves the caller's displacement untouched on an
	// error.
	if (err != CASSETTE_ERROR_SUCCESS)
		return err;
	if (time_displacement != nullptr)
		*time_displacement = total;
	return CASSETTE_ERROR_SUCCESS;
}

// Only the bytes the file holds are read: a length reaching past its end is
// cut there.
cassette_error cassette_read_modulated_data(cassette_image *cassette, int, double time_index, uint64_t offset,
                                            uint64_t length, const cassette_modulation *modulation,
                                            double *time_displacement)
{
	const uint64_t file_size = cassette_image_size(cassette);
	length = offset < file_size ? std::min(length, file_size - offset) : 0;

	uint8_t local[1024];
	uint8_t *buffer = local;
	size_t buffer_size = sizeof(local);
	if (length > sizeof(local))
	{
		// Long data goes through in pieces of at most 100,000 bytes, so that memory does not grow
		// with the file.
		buffer_size = size_t(std::min<uint64_t>(length, 100000));
		buffer = static_cast<uint8_t *>(std::malloc(buffer_size));
		if (buffer == nullptr)
			return CASSETTE_ERROR_OUTOFMEMORY;
	}

	double total = 0.0;
	cassette_error err = CASSETTE_ERROR_SUCCESS;
	while (length > 0)
	{
		const size_t n = size_t(std::min<uint64_t>(length, buffer_size));
		cassette_image_read(cassette, buffer, offset, n);
		offset += n;
		length -= n;
		double step;
		err = put_modulated_bytes(cassette, time_index + total, buffer, n, modulation, &step);
		// Leaves the loop instead of returning, so that the buffer is still freed below.
		if (err != CASSETTE_ERROR_SUCCESS)
			break;
		total += step;
	}
	if (buffer != local)
		std::free(buffer);
	if (err == CASSETTE_ERROR_SUCCESS && time_displacement != nullptr)
		*time_displacement = total;
	return err;
}

/* ----- the older formats ----- */

cassette_error cassette_legacy_identify(cassette_image *, cassette_options *opts, const cassette_fill_wave_args *args)
{
	opts->channels = 1;
	opts->bits_per_sample = 16;
	// A rate of 0 means 11025. cassette_fill_wave_construct makes the same choice, and the two
	// must agree or the tape would play at the wrong speed.
	opts->sample_frequency = int32_t(args->sample_frequency != 0 ? args->sample_frequency : 11025);
	return CASSETTE_ERROR_SUCCESS;
}

namespace {

// The most samples one channel of the store holds: a write must end before
// the 32-bit sample index that time_to_sample holds at.
constexpr int64_t STORE_SAMPLES = int64_t(UINT32_MAX) - 2;

// The room fill_wave is told of, in its int.
int room(int64_t samples)
{
	return int(std::min<int64_t>(samples, INT_MAX));
}

} // anonymous namespace

cassette_error cassette_fill_wave_construct(cassette_image *cassette, const cassette_fill_wave_args *args)
{
	const uint64_t size = cassette_image_size(cassette);
	int64_t chunk_size = args->chunk_size;
	// A chunk size of 0 means single bytes, and a negative one means the whole file as one chunk.
	if (chunk_size == 0)
		chunk_size = 1;
	else if (chunk_size < 0)
		chunk_size = int64_t(size);
	const uint32_t frequency = args->sample_frequency != 0 ? args->sample_frequency : 11025;
	int64_t header_samples = args->header_samples;

	// Everything that the cleanup touches is declared up front: a goto may not jump over an
	// initialisation, and freeing a null pointer does nothing.
	cassette_error err = CASSETTE_ERROR_SUCCESS;
	uint8_t *chunk = nullptr;
	uint8_t *whole = nullptr;
	int16_t *samples = nullptr;
	int64_t sample_count = 0;
	int64_t total = 0;
	int64_t pos = 0;

	chunk = static_cast<uint8_t *>(std::malloc(size_t(std::max<int64_t>(chunk_size, 1))));
	if (chunk == nullptr)
	{
		err = CASSETTE_ERROR_OUTOFMEMORY;
		goto done;
	}

	// The length comes either from the format's own calculation over the whole file or from a
	// fixed number of samples per chunk.
	if (args->chunk_sample_calc != nullptr)
	{
		// The calculation takes the size as an int, so 2 GB and more cannot be passed to it.
		if (size >= 0x80000000u)
		{
			err = CASSETTE_ERROR_OUTOFMEMORY;
			goto done;
		}
		whole = static_cast<uint8_t *>(std::malloc(size_t(std::max<uint64_t>(size, 1))));
		if (whole == nullptr)
		{
			err = CASSETTE_ERROR_OUTOFMEMORY;
			goto done;
		}
		cassette_image_read(cassette, whole, 0, size_t(size));
		sample_count = args->chunk_sample_calc(whole, int(size));
		if (sample_count < 0)
		{
			err = CASSETTE_ERROR_INVALIDIMAGE;
			goto done;
		}
		// A negative header length asks for as many samples as the calculation gave for the data.
		if (header_samples < 0)
			header_samples = sample_count;
	}
	else
	{
		// an empty file as one chunk is no chunk
		const uint64_t step = uint64_t(std::max<int64_t>(chunk_size, 1));
		// Rounded up, so a last partial chunk counts: 10 bytes in chunks of 4 make 3.
		const uint64_t chunks = size / step + (size % step != 0 ? 1 : 0);
		// Compared by division, because multiplying first could overflow before the limit is
		// tested.
		if (args->chunk_samples < 0 ||
		    (args->chunk_samples > 0 && chunks > uint64_t(STORE_SAMPLES) / uint64_t(args->chunk_samples)))
		{
			err = CASSETTE_ERROR_INVALIDIMAGE;
			goto done;
		}
		sample_count = int64_t(chunks) * args->chunk_samples;
	}

	// no longer than a channel of the store counts
	total = sample_count + std::max<int64_t>(header_samples, 0) + std::max(args->trailer_samples, 0);
	if (sample_count < 0 || total > STORE_SAMPLES)
	{
		err = CASSETTE_ERROR_INVALIDIMAGE;
		goto done;
	}
	// At least one sample is asked for, so that a null result can only mean that memory ran out.
	samples = static_cast<int16_t *>(std::malloc(size_t(std::max<int64_t>(total, 1)) * sizeof(int16_t)));
	if (samples == nullptr)
	{
		err = CASSETTE_ERROR_OUTOFMEMORY;
		goto done;
	}

	if (header_samples > 0)
	{
		// CODE_HEADER stands in place of a chunk pointer and tells fill_wave which part is wanted;
		// CODE_TRAILER does the same after the data.
		pos = args->fill_wave(samples, room(total), CODE_HEADER);
		// The returned count becomes the place of the next write, so it must lie inside the
		// buffer.
		if (pos < 0 || pos > total)
		{
			err = CASSETTE_ERROR_INVALIDIMAGE;
			goto done;
		}
	}
	// An empty file never enters the loop, so a whole-file chunk size of 0 cannot make it run
	// forever.
	for (uint64_t offset = 0; offset < size && pos < total; offset += uint64_t(chunk_size))
	{
		cassette_image_read(cassette, chunk, offset, size_t(chunk_size));
		const int n = args->fill_wave(samples + pos, room(total - pos), chunk);
		if (n < 0 || n > total - pos)
		{
			err = CASSETTE_ERROR_INVALIDIMAGE;
			goto done;
		}
		pos += n;
		// A chunk that gives no samples ends the data early; a trailer still follows.
		if (n == 0)
			break;
	}
	if (args->trailer_samples > 0)
	{
		const int n = args->fill_wave(samples + pos, room(total - pos), CODE_TRAILER);
		if (n < 0 || n > total - pos)
		{
			err = CASSETTE_ERROR_INVALIDIMAGE;
			goto done;
		}
		pos += n;
	}

	// Only the samples really filled are put, which may be fewer than the total allowed for.
	// Dividing by the rate makes one buffer sample fall on one tape sample.
	err = cassette_put_samples(cassette, 0, 0.0, double(pos) / frequency, size_t(pos), 2, samples,
	                           CASSETTE_WAVEFORM_16BIT);

done:
	std::free(samples);
	std::free(whole);
	std::free(chunk);
	return err;
}
