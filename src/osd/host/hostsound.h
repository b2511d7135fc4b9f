// hostsound.h - the audio device and its looping stream buffer, on SDL2.
//
// The model is the one the OS layer's sound output is written against: a
// sound object for the default device, a primary buffer whose format is the
// device's, and one looping stream buffer that the device plays from. The
// stream buffer is a ring of bytes (16-bit stereo PCM frames) with
//
//   play cursor    the byte the device fetches next
//   write cursor   the first byte that is safe to write: the play cursor plus
//                  the frames the device's next fetch takes; bytes between
//                  the two are committed
//   frequency      its playback rate, 100-200000 Hz; the device resamples it
//                  to its own rate, so the cursor follows the frequency
//   volume         hundredths of a decibel, -10000 (silence) to 0
//
// Locking a range hands out pointers into the ring (two parts when the range
// wraps) and holds off the device until the unlock. The device pulls data on
// SDL's audio thread; every other call comes from one thread.
//
// With the manual clock no audio device is opened: the play cursor moves only
// when host_sound_render pulls frames, so the output can be driven and read
// step by step without an audio driver.
#pragma once

#include <cstdint>

// Result codes: 0 is success; the rest are the codes the OS layer prints.
typedef uint32_t host_sound_result;
enum : uint32_t
{
	HOST_SOUND_OK            = 0,
	HOST_SOUND_ERR_GENERIC   = 0x80004005,
	HOST_SOUND_ERR_INVALID   = 0x80070057,   // bad parameter
	HOST_SOUND_ERR_NOMEMORY  = 0x8007000e,
	HOST_SOUND_ERR_ALLOCATED = 0x8878000a,   // the device or its stream buffer is taken
	HOST_SOUND_ERR_BADFORMAT = 0x88780064,   // not 16-bit stereo PCM
	HOST_SOUND_ERR_CONTROL   = 0x8878001e,   // the buffer was made without that control
	HOST_SOUND_ERR_NODRIVER  = 0x88780078    // no audio driver or device
};

// Wave format record (18 bytes of fields).
struct host_sound_format
{
	uint16_t format_tag;          // 1: PCM
	uint16_t channels;
	uint32_t samples_per_sec;
	uint32_t avg_bytes_per_sec;
	uint16_t block_align;
	uint16_t bits_per_sample;
	uint16_t extra_size;
};

// Capability record; size must be sizeof(host_sound_caps) (96).
struct host_sound_caps
{
	uint32_t size;
	uint32_t flags;
	uint32_t min_secondary_rate;
	uint32_t max_secondary_rate;
	uint32_t primary_buffers;
	uint32_t reserved[19];
};
static_assert(sizeof(host_sound_caps) == 96, "capability record size");

// Buffer flags.
#define HOST_SOUND_BUFFER_PRIMARY       0x00000001
#define HOST_SOUND_BUFFER_CTRLFREQUENCY 0x00000020
#define HOST_SOUND_BUFFER_CTRLVOLUME    0x00000080
#define HOST_SOUND_BUFFER_GLOBALFOCUS   0x00008000
#define HOST_SOUND_BUFFER_EXACTCURSOR   0x00010000

// Buffer description; size must be sizeof(host_sound_buffer_desc). A primary
// buffer has no size and no format; a stream buffer has both.
struct host_sound_buffer_desc
{
	uint32_t                 size;
	uint32_t                 flags;
	uint32_t                 buffer_bytes;
	uint32_t                 reserved;
	const host_sound_format *format;
};

#define HOST_SOUND_PLAY_LOOPING     1
#define HOST_SOUND_COOP_PRIORITY    2

#define HOST_SOUND_FREQUENCY_MIN    100
#define HOST_SOUND_FREQUENCY_MAX    200000
#define HOST_SOUND_VOLUME_MIN       (-10000)
#define HOST_SOUND_VOLUME_MAX       0

struct host_sound;
struct host_sound_buffer;

// Selects the manual clock for sound objects created from now on; lead_frames
// is the distance of the write cursor from the play cursor, in frames at the
// buffer's own rate.
void host_sound_set_manual_clock(bool on, uint32_t lead_frames);

// The sound object for the default device (one per process).
host_sound_result host_sound_create(host_sound **object);
host_sound_result host_sound_get_caps(host_sound *object, host_sound_caps *caps);
// True when no sound device opened and SDL's silent driver stands in.
bool host_sound_is_silent_standin(const host_sound *object);
// Audio needs no window here: any window and the levels 1-4 are accepted.
host_sound_result host_sound_set_cooperative_level(host_sound *object, void *window, uint32_t level);
// Closes the device and releases the object with any buffers left.
void host_sound_release(host_sound *object);

host_sound_result host_sound_create_buffer(host_sound *object, const host_sound_buffer_desc *desc, host_sound_buffer **buffer);
// Releases a buffer; a stream buffer stops playing.
void host_sound_buffer_release(host_sound_buffer *buffer);

// Primary buffer only: opens the device in this format (16-bit stereo PCM).
// A stream buffer made before that opens the device in its own format. When
// the audio driver has no device to open, SDL's silent driver plays instead.
host_sound_result host_sound_buffer_set_format(host_sound_buffer *buffer, const host_sound_format *format);
// The buffer's real format.
host_sound_result host_sound_buffer_get_format(host_sound_buffer *buffer, host_sound_format *format);

// Stream buffers only, from here on.
host_sound_result host_sound_buffer_lock(host_sound_buffer *buffer, uint32_t offset, uint32_t bytes,
                                         void **part1, uint32_t *bytes1, void **part2, uint32_t *bytes2);
host_sound_result host_sound_buffer_unlock(host_sound_buffer *buffer, void *part1, uint32_t bytes1, void *part2, uint32_t bytes2);
host_sound_result host_sound_buffer_play(host_sound_buffer *buffer, uint32_t flags);
host_sound_result host_sound_buffer_stop(host_sound_buffer *buffer);
host_sound_result host_sound_buffer_get_position(host_sound_buffer *buffer, uint32_t *play, uint32_t *write);
host_sound_result host_sound_buffer_set_frequency(host_sound_buffer *buffer, uint32_t frequency);
host_sound_result host_sound_buffer_get_frequency(host_sound_buffer *buffer, uint32_t *frequency);
host_sound_result host_sound_buffer_set_volume(host_sound_buffer *buffer, int32_t volume);
host_sound_result host_sound_buffer_get_volume(host_sound_buffer *buffer, int32_t *volume);

// Manual clock: mixes the next frames of the playing stream buffer into out
// (interleaved stereo at the primary buffer's rate) and advances its play
// cursor. Silence when nothing plays. Returns the frames written (0 without
// a manual-clock device).
uint32_t host_sound_render(int16_t *out, uint32_t frames);
