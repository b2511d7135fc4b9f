// wavwrite.h - recording 16-bit PCM audio to a RIFF/WAVE file.
//
// The file is written to a temporary beside the name given and takes that
// name only when the recording is closed, with both size fields patched:
// the user's name never holds a file with a broken header, and a file that
// was there before stays as it was until then. Each append goes straight to
// the file. Records come from the OS heap, so a recording may outlive a
// machine.
//
//   offset size  field (little-endian)
//   0      4     "RIFF"
//   4      4     file length - 8
//   8      4     "WAVE"
//   12     4     "fmt "
//   16     4     16, the format chunk's length
//   20     2     1, PCM
//   22     2     channels
//   24     4     sample rate
//   28     4     sample rate x 2 x channels (bytes per second)
//   32     2     channels x 2 (bytes per frame)
//   34     2     16 (bits per sample)
//   36     4     "data"
//   40     4     data length in bytes
//   44     ...   signed 16-bit samples, interleaved by channel, left first
#pragma once

#include <cstdint>

struct wav_recorder;

#define WAV_HEADER_SIZE 44

// A new recording, or null when the file cannot be created.
wav_recorder *wav_recorder_open(const char *filename, int sample_rate, int channels);
// Patches the sizes, gives the file its name and frees the record. A
// recording that a write failed on is discarded (an old file of the name
// stays): false then. Null does nothing and is true.
bool wav_recorder_close(wav_recorder *wav);

// The add routines do nothing for a null record. A recording that a write
// failed on takes no further samples; one that would pass 4 GB takes no
// further samples and is kept as it is.
// count values, already interleaved.
void wav_recorder_add_16(wav_recorder *wav, const int16_t *data, int count);
// count values, each shifted right by shift and clamped to 16 bits.
void wav_recorder_add_32(wav_recorder *wav, const int32_t *data, int count, int shift);
// count frames, left then right.
void wav_recorder_add_16_stereo(wav_recorder *wav, const int16_t *left, const int16_t *right, int count);
void wav_recorder_add_32_stereo(wav_recorder *wav, const int32_t *left, const int32_t *right, int count, int shift);
