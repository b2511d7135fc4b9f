// avcomp.h - the A/V codec: one laserdisc frame (video, audio, metadata) per
// hunk of a compressed hunk-data disk image.
//
// Uncompressed frame (big-endian):
//   0   4     "chav"
//   4   1     metadata size M
//   5   1     channels C
//   6   2     samples per channel S
//   8   2     width W
//  10   2     height H
//  12   M     metadata
//  ..   2CS   audio, channel after channel, 16-bit samples high byte first
//  ..   2WH   video, H lines of W pixels: luma byte, chroma byte (Cb on even
//             pixels, Cr on odd)
//
// Compressed frame (big-endian):
//   0   1     M          1   1     C          2   2     S
//   4   2     W          6   2     H          8   2     audio tree size T (0 = raw audio)
//  10   2C    compressed size of each channel's audio
//  ..   M     metadata
//  ..   T     audio high-byte and low-byte trees
//  ..   ..    each channel's audio: Huffman-coded 16-bit deltas, or raw deltas
//  ..   1     0x80 when W and H are not 0, then the Y, Cb, Cr trees and the
//             delta-RLE coded lines
#pragma once

#include "lib/util/bitmap.h"

#include <cstdint>

constexpr uint32_t AV_METADATA_TAG = 0x41564156;      // 'AVAV'
#define AV_METADATA_FORMAT "FPS:%d.%06d WIDTH:%d HEIGHT:%d INTERLACED:%d CHANNELS:%d SAMPLERATE:%d"

constexpr int AVCOMP_MAX_CHANNELS = 4;
constexpr int AV_CODEC_MAX_AUDIO_POINTERS = 16;

enum avcomp_error
{
	AVCERR_NONE = 0,
	AVCERR_INVALID_DATA = 1,
	AVCERR_VIDEO_TOO_LARGE = 2,
	AVCERR_AUDIO_TOO_LARGE = 3,
	AVCERR_METADATA_TOO_LARGE = 4,
	AVCERR_COMPRESSION_ERROR = 6,
	AVCERR_INVALID_CONFIGURATION = 8
};

// Where a frame to compress comes from when no frame is given.
struct av_codec_compress_config
{
	bitmap_t *video;                                 // 16-bit Y/C pixels, luma in the high byte; or null
	uint32_t channels;
	uint32_t samples;                                // per channel
	const int16_t *audio[AV_CODEC_MAX_AUDIO_POINTERS];
	uint32_t metalength;
	const void *metadata;
};

// Where a decoded frame goes when no destination frame is given.
struct av_codec_decompress_config
{
	bitmap_t *video;                                 // or null: the video is skipped
	uint32_t maxsamples;
	uint32_t *actsamples;                            // or null
	int16_t *audio[AV_CODEC_MAX_AUDIO_POINTERS];     // null: that channel is skipped
	uint32_t maxmetalength;
	uint32_t *actmetalength;                         // or null
	void *metadata;                                  // or null
};

struct avcomp_state;

// Null for more than 4 channels or when out of memory.
avcomp_state *avcomp_init(uint32_t maxwidth, uint32_t maxheight, uint32_t maxchannels);
void avcomp_free(avcomp_state *state);

void avcomp_config_compress(avcomp_state *state, const av_codec_compress_config *config);
void avcomp_config_decompress(avcomp_state *state, const av_codec_decompress_config *config);

// Compresses source (a frame; null: the compression configuration) into at
// most destlength bytes of dest.
avcomp_error avcomp_encode(avcomp_state *state, const uint8_t *source, uint8_t *dest, uint32_t destlength, uint32_t *complength);

// Decodes complength bytes into dest (a frame of at most destlength bytes;
// null: the decompression configuration).
avcomp_error avcomp_decode(avcomp_state *state, const uint8_t *source, uint32_t complength, uint8_t *dest, uint32_t destlength);

// Size of the uncompressed frame at frame (which starts with the 12-byte header).
uint32_t avcomp_frame_size(const uint8_t *frame);


//-------------------------------------------------
//  codec glue for hunk-data disk images
//-------------------------------------------------

// Results of the glue routines; the numbers are those of chd_error.
enum av_codec_result
{
	AVCODEC_ERR_NONE = 0,
	AVCODEC_ERR_OUT_OF_MEMORY = 2,
	AVCODEC_ERR_INVALID_PARAMETER = 4,
	AVCODEC_ERR_INVALID_DATA = 5,
	AVCODEC_ERR_DECOMPRESSION_ERROR = 14,
	AVCODEC_ERR_COMPRESSION_ERROR = 15,
	AVCODEC_ERR_INVALID_METADATA = 23,
	AVCODEC_ERR_OPERATION_PENDING = 25
};

// chd_codec_config parameters
constexpr int AV_CODEC_COMPRESS_CONFIG = 1;
constexpr int AV_CODEC_DECOMPRESS_CONFIG = 2;

// The image as the codec sees it; the image layer fills one in per image.
struct av_codec_image
{
	void *image;                 // handed to the routines below
	uint32_t hunkbytes;
	uint8_t *compressed;         // the image's compressed-data buffer, one hunk
	void *codecdata;             // the codec's private data, owned by the codec

	// non-zero while an asynchronous hunk operation is pending
	int (*async_pending)(void *image);
	// reads a metadata entry as chd_get_metadata does; gives a chd_error
	int (*get_metadata)(void *image, uint32_t tag, uint32_t index, void *output, uint32_t outputlen, uint32_t *resultlen);
};

av_codec_result av_codec_init(av_codec_image *image);
void av_codec_free(av_codec_image *image);
av_codec_result av_codec_compress(av_codec_image *image, const void *src, uint32_t *complen);
av_codec_result av_codec_decompress(av_codec_image *image, uint32_t complen, void *dst);
av_codec_result av_codec_config(av_codec_image *image, int param, void *config);
