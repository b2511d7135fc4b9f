// cassimg.h - the cassette image container: a tape held as channels of
// signed 32-bit samples at one sample frequency, with the routines the tape
// formats build on (sample transfers in any width and byte order, modulated
// bits, the wave-filling builder of the older formats).
//
// The container never touches a file directly: it reaches its file through
// an image_io record. Samples live in blocks of 262144 per channel that are
// allocated (zeroed) when first looked at, so unwritten stretches read as 0.
// Times and periods are in seconds; sample s of a stretch starting at time t
// is trunc(t * frequency + 0.5) + s.
#pragma once

#include "drux/formats/ioprocs.h"

#include <cstddef>
#include <cstdint>

class running_machine;
struct object_pool;

enum cassette_error : int
{
	CASSETTE_ERROR_SUCCESS = 0,
	CASSETTE_ERROR_INTERNAL,        // a sample width the transfers do not handle
	CASSETTE_ERROR_UNSUPPORTED,     // saving with a format that cannot save
	CASSETTE_ERROR_OUTOFMEMORY,
	CASSETTE_ERROR_INVALIDIMAGE     // not this format, bad data, or a create/open it cannot serve
};

// Open flags.
enum
{
	CASSETTE_FLAG_READWRITE  = 0,
	CASSETTE_FLAG_READONLY   = 0x1,
	CASSETTE_FLAG_NOSAVEONEXIT = 0,
	CASSETTE_FLAG_SAVEONEXIT = 0x2,
	CASSETTE_FLAG_DIRTY      = 0x10000   // set by every sample write, cleared by a load or save
};

// Waveform flags of the sample transfers: bit 0 big-endian data, bits 1-2
// log2 of the sample size in bytes.
enum
{
	CASSETTE_WAVEFORM_8BIT     = 0,
	CASSETTE_WAVEFORM_16BIT    = 2,
	CASSETTE_WAVEFORM_16BITBE  = 3,
	CASSETTE_WAVEFORM_32BIT    = 4,
	CASSETTE_WAVEFORM_32BITBE  = 5,
	CASSETTE_WAVEFORM_ENDIAN_FLIP = 1
};

// Modulation flags.
enum
{
	CASSETTE_MODULATION_SQUAREWAVE = 0,
	CASSETTE_MODULATION_SINEWAVE   = 1
};

constexpr uint32_t CASSETTE_BLOCK_SAMPLES = 0x40000;

// The most samples a tape built by the older formats may count, over all
// channels: two hours of one channel at 44,100 Hz. The container itself
// holds any length its 32-bit sample count reaches.
constexpr uint64_t CASSETTE_MAX_SAMPLES = uint64_t(2 * 60 * 60) * 44100;

struct cassette_sample_block
{
	int32_t *samples;
	uint32_t sample_count;   // 0 or CASSETTE_BLOCK_SAMPLES
};

struct cassette_options
{
	int32_t channels;
	int32_t bits_per_sample;
	int32_t sample_frequency;
};

struct cassette_info
{
	int32_t  channels;
	int32_t  bits_per_sample;
	int32_t  sample_frequency;
	uint32_t sample_count;
};

struct cassette_image;

struct cassette_format
{
	const char *extensions;   // comma-separated, such as "wav"
	cassette_error (*identify)(cassette_image *cassette, cassette_options *opts);   // INVALIDIMAGE when not this format
	cassette_error (*load)(cassette_image *cassette);
	cassette_error (*save)(cassette_image *cassette, const cassette_info *info);     // null when it cannot save
};

struct cassette_tape_script;

struct cassette_image
{
	const cassette_format * format;
	image_io                io;
	object_pool *           pool;
	int32_t                 channels;
	int32_t                 flags;
	uint32_t                sample_frequency;
	cassette_sample_block * blocks;
	uint32_t                block_count;
	uint32_t                sample_count;   // one past the highest sample written
	running_machine *       machine;
	cassette_tape_script *  script;         // the writes of a deferred load, or null
};

// How data bits become cycles: frequencies in Hz. The writers use the
// canonical ones, identification the high ones.
struct cassette_modulation
{
	int    flags;
	double zero_frequency_low;
	double zero_frequency_canonical;
	double zero_frequency_high;
	double one_frequency_low;
	double one_frequency_canonical;
	double one_frequency_high;
};

// The chunk argument of fill_wave: the chunk's bytes, or one of these.
#define CODE_HEADER  (reinterpret_cast<const uint8_t *>(intptr_t(-1)))
#define CODE_TRAILER (reinterpret_cast<const uint8_t *>(intptr_t(-2)))

struct cassette_fill_wave_args
{
	// Samples written into buffer (room for length), or negative on bad data.
	int (*fill_wave)(int16_t *buffer, int length, const uint8_t *bytes);
	int chunk_size;          // 0 means 1; negative: the whole file as one chunk
	int chunk_samples;       // samples per chunk, when there is no chunk_sample_calc
	int (*chunk_sample_calc)(const uint8_t *bytes, int length);   // samples the whole file makes
	uint32_t sample_frequency;   // 0 means 11025
	int header_samples;      // negative: what chunk_sample_calc returned
	int trailer_samples;
};

/* ----- lifetime ----- */

// Null options: 1 channel, 16 bits, 44100 Hz. INVALIDIMAGE for a read-only
// create, a format that cannot save or options of no channel or no rate. A
// null out pointer closes it at once.
cassette_error cassette_create(running_machine *machine, void *file, const image_io_procs *procs,
                               const cassette_format *format, const cassette_options *opts, int flags,
                               cassette_image **outcassette);
// The first candidate format whose identify accepts the file (a null list is
// the WAV format alone); a writable open skips formats that cannot save. A
// file that names no channels and no rate (a WAV without "fmt ") is a blank
// tape of the null create options; one that names only one of them is
// refused.
// A refusal's cause is then given by cassette_refusal.
cassette_error cassette_open_formats(running_machine *machine, void *file, const image_io_procs *procs,
                                     const char *extension, const cassette_format *const *formats, int flags,
                                     cassette_image **outcassette);
cassette_error cassette_open(running_machine *machine, void *file, const image_io_procs *procs,
                             const cassette_format *format, int flags, cassette_image **outcassette);
// For a format's identify or load: INVALIDIMAGE, with the cause (a string
// that outlives the open) kept for cassette_refusal.
cassette_error cassette_refuse(const char *reason);
// Why the last open was refused as an invalid image, or null.
const char *cassette_refusal();
// Saves first when opened with SAVEONEXIT and modified; accepts null.
void cassette_close(cassette_image *cassette);
void cassette_setup(cassette_image *cassette, void *file, const image_io_procs *procs, const cassette_format *format,
                    int flags);
cassette_error cassette_save(cassette_image *cassette);
// Writes the samples as a WAV file at the path; the result of closing it.
int cassette_dump_wav(cassette_image *cassette, const char *path);

// For a format's load routine, before its first write: the writes that
// follow are kept as the bytes, levels and times that make them, and their
// samples are made again whenever a block of them is first read; only the
// last few blocks made are held. A long tape then takes memory of the order
// of its file, not of its waveform. Writes after the load hold their blocks
// as any image does.
cassette_error cassette_defer_writes(cassette_image *cassette);
// The bytes the image holds for its samples: blocks and a deferred load's
// record.
uint64_t cassette_memory_used(const cassette_image *cassette);

/* ----- information and raw file access ----- */

void cassette_get_info(cassette_image *cassette, cassette_info *info);
uint64_t cassette_image_size(cassette_image *cassette);
void cassette_image_read(cassette_image *cassette, void *buffer, uint64_t offset, size_t length);
void cassette_image_write(cassette_image *cassette, const void *buffer, uint64_t offset, size_t length);

/* ----- sample transfers: channel -1 is every channel, stride in bytes ----- */

cassette_error cassette_get_samples(cassette_image *cassette, int channel, double time_index, double sample_period,
                                    size_t sample_count, size_t sample_bytes, void *samples, int waveform_flags);
cassette_error cassette_put_samples(cassette_image *cassette, int channel, double time_index, double sample_period,
                                    size_t sample_count, size_t sample_bytes, const void *samples, int waveform_flags);
cassette_error cassette_get_sample(cassette_image *cassette, int channel, double time_index, double sample_period,
                                   int32_t *sample);
cassette_error cassette_put_sample(cassette_image *cassette, int channel, double time_index, double sample_period,
                                   int32_t sample);
// Interleaved file data at the offset into the samples, and back.
cassette_error cassette_read_samples(cassette_image *cassette, int channels, double time_index, double sample_period,
                                     size_t sample_count, uint64_t offset, int waveform_flags);
cassette_error cassette_write_samples(cassette_image *cassette, int channels, double time_index, double sample_period,
                                      size_t sample_count, uint64_t offset, int waveform_flags);

/* ----- modulation: the writers always write channel 0 ----- */

cassette_error cassette_modulation_identify(cassette_image *cassette, const cassette_modulation *modulation,
                                            cassette_options *opts);
cassette_error cassette_put_modulated_bit(cassette_image *cassette, int channel, double time_index, int data,
                                          const cassette_modulation *modulation, double *time_displacement);
cassette_error cassette_put_modulated_data(cassette_image *cassette, int channel, double time_index, const void *data,
                                           size_t data_length, const cassette_modulation *modulation,
                                           double *time_displacement);
cassette_error cassette_put_modulated_filler(cassette_image *cassette, int channel, double time_index, uint8_t filler,
                                             size_t filler_length, const cassette_modulation *modulation,
                                             double *time_displacement);
cassette_error cassette_read_modulated_data(cassette_image *cassette, int channel, double time_index, uint64_t offset,
                                            uint64_t length, const cassette_modulation *modulation,
                                            double *time_displacement);

/* ----- the older formats: a wave built from the file in chunks ----- */

cassette_error cassette_legacy_identify(cassette_image *cassette, cassette_options *opts,
                                        const cassette_fill_wave_args *args);
cassette_error cassette_fill_wave_construct(cassette_image *cassette, const cassette_fill_wave_args *args);
