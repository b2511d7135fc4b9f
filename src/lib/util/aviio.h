// aviio.h - AVI movie files (RIFF with the OpenDML extensions past 2 GB).
//
// The writer stores uncompressed 24-bit RGB or packed 16-bit luma/chroma
// frames with up to two channels of 16-bit PCM sound: one sound chunk is
// reserved before every frame and filled once the sound arrives, so the file
// stays interleaved. It writes the classic index and, once the file needs a
// second RIFF, per-stream standard indexes under a super index.
//
// The reader parses both index kinds, returns luma/chroma frames (YUY2,
// UYVY, VYUY and HuffYUV with left prediction) and sound one channel at a
// time. All values in the file are little-endian.
//
// A movie being written is kept under a temporary name beside the target
// and renamed to it when closed, so an existing file stays in place until
// the new one is finished.
#pragma once

#include <cstdint>

struct bitmap_t;
struct avi_file;

enum avi_error
{
	AVIERR_NONE = 0,
	AVIERR_END,                        // 1
	AVIERR_INVALID_DATA,               // 2
	AVIERR_NO_MEMORY,                  // 3
	AVIERR_READ_ERROR,                 // 4
	AVIERR_WRITE_ERROR,                // 5
	AVIERR_STACK_OVERFLOW,             // 6
	AVIERR_UNSUPPORTED_FEATURE,        // 7
	AVIERR_CANT_OPEN_FILE,             // 8
	AVIERR_INCOMPATIBLE_AUDIO_STREAMS, // 9
	AVIERR_INVALID_SAMPLERATE,         // 10
	AVIERR_INVALID_STREAM,             // 11
	AVIERR_INVALID_FRAME,              // 12
	AVIERR_INVALID_BITMAP,             // 13
	AVIERR_UNSUPPORTED_VIDEO_FORMAT,   // 14
	AVIERR_UNSUPPORTED_AUDIO_FORMAT,   // 15
	AVIERR_EXCEEDED_SOUND_BUFFER       // 16
};

// a FOURCC: the four characters, the first in the lowest byte
constexpr uint32_t avi_fourcc(char a, char b, char c, char d)
{
	return uint32_t(uint8_t(a)) | (uint32_t(uint8_t(b)) << 8) | (uint32_t(uint8_t(c)) << 16) | (uint32_t(uint8_t(d)) << 24);
}

constexpr uint32_t FORMAT_UYVY = avi_fourcc('U', 'Y', 'V', 'Y');
constexpr uint32_t FORMAT_VYUY = avi_fourcc('V', 'Y', 'U', 'Y');
constexpr uint32_t FORMAT_YUY2 = avi_fourcc('Y', 'U', 'Y', '2');
constexpr uint32_t FORMAT_HFYU = avi_fourcc('H', 'F', 'Y', 'U');

struct avi_movie_info
{
	uint32_t video_format;       // FOURCC; 0 = uncompressed RGB
	uint32_t video_rate;         // frames per second = rate / scale
	uint32_t video_scale;
	uint32_t video_frames;
	uint32_t video_width;
	uint32_t video_height;
	uint32_t video_depth;        // bits per pixel

	uint32_t audio_format;       // 0 = 16-bit PCM
	uint32_t audio_rate;
	uint32_t audio_scale;
	uint32_t audio_samples;      // per channel
	uint32_t audio_channels;     // 0 = no sound
	uint32_t audio_sample_bits;
	uint32_t audio_sample_rate;
};

avi_error avi_open_movie(const char *filename, avi_file **file);
avi_error avi_create_movie(const char *filename, const avi_movie_info *info, avi_file **file);
// finishes a written movie; the file is closed and freed even on error
avi_error avi_close_movie(avi_file *file);

const char *avi_error_string(avi_error err);
const avi_movie_info *avi_info(avi_file *file);
// index of the first sound sample of a frame (rounded up)
uint64_t avi_frame_first_sample(avi_file *file, uint64_t framenum);

// bitmap: BITMAP_FORMAT_YUY16, at least the movie's size
avi_error avi_read_frame_yuv(avi_file *file, uint32_t framenum, bitmap_t *bitmap);
avi_error avi_read_samples(avi_file *file, uint32_t channel, uint32_t firstsample, uint32_t numsamples, int16_t *output);

// bitmap: BITMAP_FORMAT_RGB32
avi_error avi_write_frame_rgb(avi_file *file, const bitmap_t *bitmap);
// bitmap: BITMAP_FORMAT_YUY16, at least the movie's size
avi_error avi_write_frame_yuv(avi_file *file, const bitmap_t *bitmap);
// takes numsamples samples, stepping over skip samples after each one
avi_error avi_write_samples(avi_file *file, int channel, const int16_t *samples, uint32_t numsamples, uint32_t skip);

// prints the chunk tree to standard output
void avi_dump_chunks(avi_file *file);

// The size past which a written movie continues in a new RIFF, 0x7FFFFBFF
// unless a test lowers it to reach the switch without writing 2 GB. Returns
// the limit it replaces.
uint64_t avi_set_riff_size_limit(uint64_t limit);
