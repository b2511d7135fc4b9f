// avcomp.cpp - the A/V codec and its glue for hunk-data disk images.
#include "lib/util/avcomp.h"

#include "lib/util/byteord.h"
#include "lib/util/huffman.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Packs a video, audio and metadata frame into a smaller block and restores it, and wraps that
// coder in entry points for a disk image whose hunks hold frames. The coder keeps its size limits,
// Huffman contexts and a delta buffer in one heap state; encode and decode overwrite that shared
// scratch, so one state serves one call at a time. The glue hangs a private block on the image and
// creates the coder lazily in postinit, which needs the image's metadata to learn the frame size.
// Configurations may arrive before that, so the glue holds its own copies and passes them on when
// the coder appears.
struct avcomp_state
{
	uint32_t maxwidth;
	uint32_t maxheight;
	uint32_t maxchannels;
	uint8_t *audiodata;                 // maxchannels x 65536 x 2 bytes of deltas

	// Video bytes run luma, Cb, luma, Cr, so the luma context fills two of the four interleaved
	// places while its tree is stored once. Sound uses one context for the high bytes of the
	// deltas and one for the low bytes, shared by the channels of a frame.
	huffman_context *ycontext;
	huffman_context *cbcontext;
	huffman_context *crcontext;
	huffman_context *audiohicontext;
	huffman_context *audiolocontext;

	// These are shallow copies: the bitmaps, sample arrays and metadata they point to stay the
	// caller's and must still exist when a frame is coded with a null source or destination.
	av_codec_compress_config compress;
	av_codec_decompress_config decompress;
};

namespace {

// The sample count is a 16-bit field, so a channel has at most 65535 samples, or 131070 bytes, and
// fits in this stride.
constexpr uint32_t AUDIO_CHANNEL_BYTES = 65536 * 2;

// Byte xor that puts the high byte of a native 16-bit value first.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
constexpr uint32_t NATIVE_HIGH_FIRST_XOR = 0;
#else
// On a little-endian host 0x1234 lies in memory as 34 12; index 0 ^ 1 = 1 fetches 12 first, which
// is the byte order of the stored frame.
constexpr uint32_t NATIVE_HIGH_FIRST_XOR = 1;
#endif

// The configurations live here as well as in the coder because av_codec_config may run while state
// is still null; postinit then hands them over.
struct private_data
{
	avcomp_state *state;
	av_codec_compress_config compress;
	av_codec_decompress_config decompress;
};

} // anonymous namespace


//-------------------------------------------------
//  frame coder
//-------------------------------------------------

avcomp_state *avcomp_init(uint32_t maxwidth, uint32_t maxheight, uint32_t maxchannels)
{
	// The size arrays on the stack in encode and decode have AVCOMP_MAX_CHANNELS entries, and both
	// check a frame's channels against maxchannels alone, so this limit is what keeps them within
	// bounds.
	if (maxchannels > AVCOMP_MAX_CHANNELS)
		return nullptr;
	// Zeroed memory leaves null in the slots that have not been reached when a later allocation
	// fails and avcomp_free runs on the half-built state.
	auto *state = static_cast<avcomp_state *>(std::calloc(1, sizeof(avcomp_state)));
	if (state == nullptr)
		return nullptr;
	state->maxwidth = maxwidth;
	state->maxheight = maxheight;
	state->maxchannels = maxchannels;

	// The extra byte keeps the request above zero for a movie without sound, where malloc(0) might
	// return null and be taken for lack of memory. Two channels ask for 2 * 131072 + 1 = 262145
	// bytes.
	state->audiodata = static_cast<uint8_t *>(std::malloc(size_t(maxchannels) * AUDIO_CHANNEL_BYTES + 1));
	if (state->audiodata == nullptr ||
		huffman_create_context(&state->ycontext, 16) != HUFFERR_NONE ||
		huffman_create_context(&state->cbcontext, 16) != HUFFERR_NONE ||
		huffman_create_context(&state->crcontext, 16) != HUFFERR_NONE ||
		huffman_create_context(&state->audiohicontext, 16) != HUFFERR_NONE ||
		huffman_create_context(&state->audiolocontext, 16) != HUFFERR_NONE)
	{
		avcomp_free(state);
		return nullptr;
	}
	return state;
}

void avcomp_free(avcomp_state *state)
{
	if (state == nullptr)
		return;
	std::free(state->audiodata);
	huffman_free_context(state->ycontext);
	huffman_free_context(state->cbcontext);
	huffman_free_context(state->crcontext);
	huffman_free_context(state->audiohicontext);
	huffman_free_context(state->audiolocontext);
	std::free(state);
}

void avcomp_config_compress(avcomp_state *state, const av_codec_compress_config *config)
{
	state->compress = *config;
}

void avcomp_config_decompress(avcomp_state *state, const av_codec_decompress_config *config)
{
	state->decompress = *config;
}

uint32_t avcomp_frame_size(const uint8_t *frame)
{
	// Trusts the header it is given, so the caller must know that 12 bytes are readable. With no
	// metadata, 2 channels of 800 samples and 720 x 240 pixels the size is 12 + 2 * (1600 +
	// 172800) = 348812.
	const uint32_t metasize = frame[4];
	const uint32_t channels = frame[5];
	const uint32_t samples = get_be16(&frame[6]);
	const uint32_t width = get_be16(&frame[8]);
	const uint32_t height = get_be16(&frame[10]) & 0x7fff;
	return 12 + metasize + 2 * (channels * samples + width * height);
}

// Both kinds of source are first reduced to the same pointers, sizes and byte order, after which
// one path writes header, metadata, sound and video. The output length is stored on success alone,
// and a failed call may leave dest partly written.
avcomp_error avcomp_encode(avcomp_state *state, const uint8_t *source, uint8_t *dest, uint32_t destlength, uint32_t *complength)
{
	const uint8_t *metadata;
	uint32_t metasize, channels, samples, width, height;
	const uint8_t *videostart;
	uint32_t videostride, videoxor;
	const uint8_t *audiostart[AV_CODEC_MAX_AUDIO_POINTERS] = { nullptr };
	const int16_t *const *audionative = nullptr;

	if (source != nullptr)
	{
		if (std::memcmp(source, "chav", 4) != 0)
			return AVCERR_INVALID_DATA;
		metasize = source[4];
		channels = source[5];
		samples = get_be16(&source[6]);
		width = get_be16(&source[8]);
		height = get_be16(&source[10]);
		metadata = source + 12;
		// The count byte can be as high as 255 while audiostart has 16 entries, so the pointers
		// are set for an accepted count alone; a larger one is refused by the limit check further
		// down.
		if (channels <= state->maxchannels)
			for (uint32_t chnum = 0; chnum < channels; chnum++)
				audiostart[chnum] = metadata + metasize + 2 * samples * chnum;
		videostart = metadata + metasize + 2 * samples * channels;
		videostride = 2 * width;
		videoxor = 0;
	}
	else
	{
		const av_codec_compress_config &config = state->compress;
		if ((config.metalength == 0) != (config.metadata == nullptr))
			return AVCERR_INVALID_CONFIGURATION;
		metasize = config.metalength;
		metadata = static_cast<const uint8_t *>(config.metadata);
		channels = config.channels;
		samples = config.samples;
		audionative = config.audio;
		if (config.video != nullptr)
		{
			if (config.video->bpp != 16)
				return AVCERR_INVALID_CONFIGURATION;
			// A negative bitmap size becomes a huge unsigned number here and then fails the 0xffff
			// limit below.
			width = uint32_t(config.video->width);
			height = uint32_t(config.video->height);
			videostart = static_cast<const uint8_t *>(config.video->base);
			videostride = uint32_t(config.video->rowpixels) * 2;
		}
		else
		{
			// A zero size stands for a frame without video: the video block is skipped and not
			// even the flag byte is written.
			width = height = 0;
			videostart = nullptr;
			videostride = 0;
		}
		videoxor = NATIVE_HIGH_FIRST_XOR;
	}

	// the header fields limit what a frame may hold
	if (width > state->maxwidth || height > state->maxheight || width > 0xffff || height > 0xffff)
		return AVCERR_VIDEO_TOO_LARGE;
	if (channels > state->maxchannels || samples > 0xffff)
		return AVCERR_AUDIO_TOO_LARGE;
	if (metasize > 0xff)
		return AVCERR_METADATA_TOO_LARGE;
	if (audionative != nullptr)
		for (uint32_t chnum = 0; chnum < channels; chnum++)
			if (audionative[chnum] == nullptr && samples != 0)
				return AVCERR_INVALID_CONFIGURATION;

	const uint32_t headersize = 10 + 2 * channels;
	if (destlength < headersize + metasize)
		return AVCERR_COMPRESSION_ERROR;
	dest[0] = uint8_t(metasize);
	dest[1] = uint8_t(channels);
	put_be16(&dest[2], samples);
	put_be16(&dest[4], width);
	put_be16(&dest[6], height);
	// The tree size is not known yet. It is filled in after the sound is coded, and stays 0 for a
	// frame without channels.
	put_be16(&dest[8], 0);
	if (metasize != 0)
		std::memcpy(&dest[headersize], metadata, metasize);
	uint32_t dstoffs = headersize + metasize;

	// audio: deltas of every channel, then two trees and each channel coded
	if (channels != 0)
	{
		const uint32_t rawsize = 2 * channels * samples;
		for (uint32_t chnum = 0; chnum < channels; chnum++)
		{
			// The deltas of the channels lie one after another, 2 * samples bytes apart, which is
			// the row layout handed to the Huffman routines below. Differences wrap modulo 65536:
			// samples 100, 103, 101 are stored as 100, 3, 0xfffe.
			uint8_t *deltas = &state->audiodata[chnum * 2 * samples];
			uint16_t prevsample = 0;
			for (uint32_t sampnum = 0; sampnum < samples; sampnum++)
			{
				const uint16_t sample = (audionative != nullptr) ? uint16_t(audionative[chnum][sampnum]) : get_be16(&audiostart[chnum][2 * sampnum]);
				put_be16(&deltas[2 * sampnum], uint16_t(sample - prevsample));
				prevsample = sample;
			}
		}

		huffman_context *contexts[2] = { state->audiohicontext, state->audiolocontext };
		bool raw = false;
		uint32_t treesize = 0, chansizes[AVCOMP_MAX_CHANNELS] = { 0 };
		// Each channel is one row, so this single pass gathers statistics over the whole frame and
		// yields one pair of trees. The encode calls in the loop then take one row at a time to
		// get a separate length for each channel.
		if (huffman_compute_tree_interleaved(2, contexts, state->audiodata, 2 * samples, channels, 2 * samples, 0) != HUFFERR_NONE)
			return AVCERR_COMPRESSION_ERROR;

		uint32_t hisize = 0, losize = 0;
		if (huffman_export_tree(state->audiohicontext, &dest[dstoffs], destlength - dstoffs, &hisize) != HUFFERR_NONE ||
			huffman_export_tree(state->audiolocontext, &dest[dstoffs + hisize], destlength - dstoffs - hisize, &losize) != HUFFERR_NONE)
			return AVCERR_COMPRESSION_ERROR;
		treesize = hisize + losize;

		// code the channels until the total reaches the raw size; a channel
		// that does not fit in its raw size fails the frame
		uint32_t total = treesize;
		uint32_t chanoffs = dstoffs + treesize;
		for (uint32_t chnum = 0; !raw && chnum < channels; chnum++)
		{
			uint32_t room = destlength - chanoffs;
			if (room > 2 * samples)
				room = 2 * samples;
			uint32_t length = 0;
			if (huffman_encode_data_interleaved(2, contexts, &state->audiodata[chnum * 2 * samples], 2 * samples, 1, 2 * samples, 0, &dest[chanoffs], room, &length) != HUFFERR_NONE)
				return AVCERR_COMPRESSION_ERROR;
			chansizes[chnum] = length;
			chanoffs += length;
			total += length;
			// The trees count towards the total. Two channels of 800 samples are 3200 bytes raw;
			// trees of 60 bytes with channels of 1590 and 1580 make 3230, so the raw form is used
			// instead.
			if (total >= rawsize)
				raw = true;
		}

		// The raw form overwrites the trees and any coded channels from dstoffs on. It can do so
		// because audiodata still holds the deltas, and it resets every channel size since the
		// loop may have stopped before the last one. A tree size of 0 tells the decoder which form
		// it has.
		if (raw)
		{
			if (destlength - dstoffs < rawsize)
				return AVCERR_COMPRESSION_ERROR;
			std::memcpy(&dest[dstoffs], state->audiodata, rawsize);
			treesize = 0;
			for (uint32_t chnum = 0; chnum < channels; chnum++)
				chansizes[chnum] = 2 * samples;
			total = rawsize;
		}
		put_be16(&dest[8], treesize);
		for (uint32_t chnum = 0; chnum < channels; chnum++)
			put_be16(&dest[10 + 2 * chnum], chansizes[chnum]);
		dstoffs += total;
	}

	// video: the flag, three delta-RLE trees and the coded lines
	if (width != 0 && height != 0)
	{
		if (dstoffs >= destlength)
			return AVCERR_COMPRESSION_ERROR;
		dest[dstoffs++] = 0x80;

		// Contexts are taken in turn for successive bytes of a line, so places 0 and 2 are the
		// luma of the even and the odd pixel, place 1 is Cb and place 3 is Cr. The trees below
		// must be exported in the order Y, Cb, Cr, which is how avcomp_decode imports them.
		huffman_context *contexts[4] = { state->ycontext, state->cbcontext, state->ycontext, state->crcontext };
		if (huffman_deltarle_compute_tree_interleaved(4, contexts, videostart, 2 * width, height, videostride, videoxor) != HUFFERR_NONE)
			return AVCERR_COMPRESSION_ERROR;

		uint32_t length;
		if (huffman_deltarle_export_tree(state->ycontext, &dest[dstoffs], destlength - dstoffs, &length) != HUFFERR_NONE)
			return AVCERR_COMPRESSION_ERROR;
		dstoffs += length;
		if (huffman_deltarle_export_tree(state->cbcontext, &dest[dstoffs], destlength - dstoffs, &length) != HUFFERR_NONE)
			return AVCERR_COMPRESSION_ERROR;
		dstoffs += length;
		if (huffman_deltarle_export_tree(state->crcontext, &dest[dstoffs], destlength - dstoffs, &length) != HUFFERR_NONE)
			return AVCERR_COMPRESSION_ERROR;
		dstoffs += length;

		// The coded lines get no more room than the raw pixels would take. There is no raw form
		// for video, so a picture that does not fit makes the whole frame fail.
		uint32_t room = destlength - dstoffs;
		if (room > 2 * width * height)
			room = 2 * width * height;
		if (huffman_deltarle_encode_data_interleaved(4, contexts, videostart, 2 * width, height, videostride, videoxor, &dest[dstoffs], room, &length) != HUFFERR_NONE)
			return AVCERR_COMPRESSION_ERROR;
		dstoffs += length;
	}

	*complength = dstoffs;
	return AVCERR_NONE;
}

// The sizes in the header are checked against the input before the parts are read. Sound and video
// are then decoded straight to their destination, so a failure part way leaves whatever was
// written up to that point.
avcomp_error avcomp_decode(avcomp_state *state, const uint8_t *source, uint32_t complength, uint8_t *dest, uint32_t destlength)
{
	if (complength < 8)
		return AVCERR_INVALID_DATA;
	const uint32_t metasize = source[0];
	const uint32_t channels = source[1];
	const uint32_t samples = get_be16(&source[2]);
	const uint32_t width = get_be16(&source[4]);
	const uint32_t height = get_be16(&source[6]);
	if (width > state->maxwidth || height > state->maxheight)
		return AVCERR_VIDEO_TOO_LARGE;
	if (channels > state->maxchannels)
		return AVCERR_AUDIO_TOO_LARGE;

	const uint32_t headersize = 10 + 2 * channels;
	if (complength < headersize)
		return AVCERR_INVALID_DATA;
	const uint32_t treesize = get_be16(&source[8]);
	uint32_t chansizes[AVCOMP_MAX_CHANNELS];
	uint32_t audiosize = 0;
	for (uint32_t chnum = 0; chnum < channels; chnum++)
	{
		chansizes[chnum] = get_be16(&source[10 + 2 * chnum]);
		audiosize += chansizes[chnum];
	}
	// From here on the metadata, trees and channel data are known to lie inside the input. The sum
	// cannot wrap: at most 18 + 255 + 65535 + 4 * 65535.
	const uint32_t videooffs = headersize + metasize + treesize + audiosize;
	if (complength < videooffs)
		return AVCERR_INVALID_DATA;

	// where everything goes
	uint8_t *metadest;
	uint8_t *audioframe[AVCOMP_MAX_CHANNELS] = { nullptr };
	int16_t *audionative[AVCOMP_MAX_CHANNELS] = { nullptr };
	uint8_t *videodest;
	uint32_t videostride, videoxor;
	if (dest != nullptr)
	{
		const uint32_t audioend = 12 + metasize + 2 * channels * samples;
		if (audioend > destlength)
			return AVCERR_AUDIO_TOO_LARGE;
		if (audioend + 2 * width * height > destlength)
			return AVCERR_VIDEO_TOO_LARGE;
		// The header goes out before the sound and video are decoded. av_codec_decompress relies
		// on it after a failure too, to find where the frame ends.
		std::memcpy(dest, "chav", 4);
		dest[4] = uint8_t(metasize);
		dest[5] = uint8_t(channels);
		put_be16(&dest[6], samples);
		put_be16(&dest[8], width);
		put_be16(&dest[10], height);
		metadest = dest + 12;
		for (uint32_t chnum = 0; chnum < channels; chnum++)
			audioframe[chnum] = dest + 12 + metasize + 2 * samples * chnum;
		videodest = dest + audioend;
		videostride = 2 * width;
		videoxor = 0;
	}
	else
	{
		const av_codec_decompress_config &config = state->decompress;
		metadest = static_cast<uint8_t *>(config.metadata);
		for (uint32_t chnum = 0; chnum < channels; chnum++)
			audionative[chnum] = config.audio[chnum];
		videodest = nullptr;
		videostride = 0;
		videoxor = NATIVE_HIGH_FIRST_XOR;
		if (config.video != nullptr)
		{
			if (config.video->bpp != 16)
				return AVCERR_INVALID_CONFIGURATION;
			if (width > uint32_t(config.video->width) || height > uint32_t(config.video->height))
				return AVCERR_VIDEO_TOO_LARGE;
			videodest = static_cast<uint8_t *>(config.video->base);
			videostride = uint32_t(config.video->rowpixels) * 2;
		}
		for (uint32_t chnum = 0; chnum < channels; chnum++)
			if (audionative[chnum] != nullptr && samples > config.maxsamples)
				return AVCERR_AUDIO_TOO_LARGE;
		if (metadest != nullptr && metasize > config.maxmetalength)
			return AVCERR_METADATA_TOO_LARGE;
		// These are reported before the data is decoded, so they are set even when the sound or
		// video then proves invalid.
		if (config.actsamples != nullptr)
			*config.actsamples = samples;
		if (config.actmetalength != nullptr)
			*config.actmetalength = metasize;
	}

	if (metadest != nullptr && metasize != 0)
		std::memcpy(metadest, &source[headersize], metasize);

	// audio
	uint32_t srcoffs = headersize + metasize;
	if (channels != 0)
	{
		huffman_context *contexts[2] = { state->audiohicontext, state->audiolocontext };
		if (treesize != 0)
		{
			uint32_t hisize, losize;
			if (huffman_import_tree(state->audiohicontext, &source[srcoffs], treesize, &hisize) != HUFFERR_NONE)
				return AVCERR_INVALID_DATA;
			// The comparison with treesize has to come first, because treesize - hisize would
			// otherwise wrap to a huge length.
			if (hisize > treesize || huffman_import_tree(state->audiolocontext, &source[srcoffs + hisize], treesize - hisize, &losize) != HUFFERR_NONE)
				return AVCERR_INVALID_DATA;
			if (hisize + losize != treesize)
				return AVCERR_INVALID_DATA;
			srcoffs += treesize;
		}

		for (uint32_t chnum = 0; chnum < channels; chnum++)
		{
			const uint32_t chansize = chansizes[chnum];
			// A channel without a destination is not decoded, but srcoffs still moves on by its
			// size so that the next channel and the video are found.
			if (audioframe[chnum] != nullptr || audionative[chnum] != nullptr)
			{
				const uint8_t *deltas;
				if (treesize != 0)
				{
					uint32_t consumed;
					if (huffman_decode_data_interleaved(2, contexts, &source[srcoffs], chansize, state->audiodata, 2 * samples, 1, 2 * samples, 0, &consumed) != HUFFERR_NONE || consumed != chansize)
						return AVCERR_INVALID_DATA;
					deltas = state->audiodata;
				}
				else
				{
					if (chansize != 2 * samples)
						return AVCERR_INVALID_DATA;
					deltas = &source[srcoffs];
				}

				// Undoes the deltas with a running sum modulo 65536: 100, 3, 0xfffe gives back
				// 100, 103, 101. The sum starts from 0 for each channel, as in the encoder.
				uint16_t prevsample = 0;
				if (audioframe[chnum] != nullptr)
					for (uint32_t sampnum = 0; sampnum < samples; sampnum++)
					{
						prevsample = uint16_t(prevsample + get_be16(&deltas[2 * sampnum]));
						put_be16(&audioframe[chnum][2 * sampnum], prevsample);
					}
				else
					for (uint32_t sampnum = 0; sampnum < samples; sampnum++)
					{
						prevsample = uint16_t(prevsample + get_be16(&deltas[2 * sampnum]));
						audionative[chnum][sampnum] = int16_t(prevsample);
					}
			}
			srcoffs += chansize;
		}
	}

	// video
	if (width == 0 || height == 0 || videodest == nullptr)
		return AVCERR_NONE;
	// The bounds test stands first so that the flag byte is not read beyond the input.
	if (srcoffs >= complength || (source[srcoffs] & 0x80) == 0)
		return AVCERR_INVALID_DATA;
	srcoffs++;

	huffman_context *trees[3] = { state->ycontext, state->cbcontext, state->crcontext };
	for (huffman_context *tree : trees)
	{
		uint32_t consumed;
		if (huffman_deltarle_import_tree(tree, &source[srcoffs], complength - srcoffs, &consumed) != HUFFERR_NONE)
			return AVCERR_INVALID_DATA;
		srcoffs += consumed;
	}

	huffman_context *contexts[4] = { state->ycontext, state->cbcontext, state->ycontext, state->crcontext };
	uint32_t consumed;
	if (huffman_deltarle_decode_data_interleaved(4, contexts, &source[srcoffs], complength - srcoffs, videodest, 2 * width, height, videostride, videoxor, &consumed) != HUFFERR_NONE)
		return AVCERR_INVALID_DATA;
	// Bytes left over after the picture make the frame invalid, so complength must be the exact
	// length the encoder reported.
	return (srcoffs + consumed == complength) ? AVCERR_NONE : AVCERR_INVALID_DATA;
}


//-------------------------------------------------
//  codec glue
//-------------------------------------------------

namespace {

// Creates the frame coder once the image's frame format is readable.
av_codec_result postinit(av_codec_image *image)
{
	auto *data = static_cast<private_data *>(image->codecdata);
	if (data->state != nullptr)
		return AVCODEC_ERR_NONE;
	// Reading metadata has to wait for a pending hunk operation. The caller gets the pending
	// result and state stays null, so the next call tries again.
	if (image->async_pending != nullptr && image->async_pending(image->image))
		return AVCODEC_ERR_OPERATION_PENDING;

	char metadata[256];
	uint32_t metalength = 0;
	const int err = image->get_metadata(image->image, AV_METADATA_TAG, 0, metadata, sizeof(metadata) - 1, &metalength);
	if (err != AVCODEC_ERR_NONE)
		return av_codec_result(err);
	metadata[(metalength < sizeof(metadata) - 1) ? metalength : sizeof(metadata) - 1] = 0;

	int fps, fpsfrac, width, height, interlaced, channels, rate;
	if (std::sscanf(metadata, AV_METADATA_FORMAT, &fps, &fpsfrac, &width, &height, &interlaced, &channels, &rate) < 7)
		return AVCODEC_ERR_INVALID_METADATA;
	if (fps < 0 || fpsfrac < 0 || width < 0 || height < 0 || channels < 0 || channels > AVCOMP_MAX_CHANNELS || rate < 0)
		return AVCODEC_ERR_INVALID_METADATA;

	// The rate is held in millionths of a frame per second and the division rounds up. For
	// 29.970030 fps and 48000 Hz this is 48000000000 / 29970030, about 1601.6, giving 1602 samples
	// per frame.
	const uint64_t fpsx1m = uint64_t(fps) * 1000000 + uint64_t(fpsfrac);
	if (fpsx1m == 0)
		return AVCODEC_ERR_INVALID_METADATA;
	const uint64_t maxsamples = (uint64_t(rate) * 1000000 + fpsx1m - 1) / fpsx1m;
	// The 6 is half of the 12-byte header, so the left side is the size of the largest frame
	// without its metadata; a hunk smaller than that is refused.
	if (2 * (maxsamples * uint64_t(channels) + uint64_t(width) * uint64_t(height) + 6) > image->hunkbytes)
		return AVCODEC_ERR_INVALID_METADATA;

	data->state = avcomp_init(uint32_t(width), uint32_t(height), uint32_t(channels));
	if (data->state == nullptr)
		return AVCODEC_ERR_OUT_OF_MEMORY;
	avcomp_config_compress(data->state, &data->compress);
	avcomp_config_decompress(data->state, &data->decompress);
	return AVCODEC_ERR_NONE;
}

} // anonymous namespace

av_codec_result av_codec_init(av_codec_image *image)
{
	auto *data = static_cast<private_data *>(std::calloc(1, sizeof(private_data)));
	if (data == nullptr)
		return AVCODEC_ERR_OUT_OF_MEMORY;
	image->codecdata = data;

	// the frame format may not be there yet on a new image
	postinit(image);
	return AVCODEC_ERR_NONE;
}

void av_codec_free(av_codec_image *image)
{
	auto *data = static_cast<private_data *>(image->codecdata);
	if (data == nullptr)
		return;
	avcomp_free(data->state);
	std::free(data);
	image->codecdata = nullptr;
}

av_codec_result av_codec_compress(av_codec_image *image, const void *src, uint32_t *complen)
{
	auto *data = static_cast<private_data *>(image->codecdata);
	// Setup that could not be done in av_codec_init is tried again here and in av_codec_decompress
	// until it succeeds.
	const av_codec_result err = postinit(image);
	if (err != AVCODEC_ERR_NONE)
		return err;

	// the hunk must hold nothing but the frame
	const auto *frame = static_cast<const uint8_t *>(src);
	if (frame != nullptr)
	{
		if (image->hunkbytes < 12)
			return AVCODEC_ERR_INVALID_DATA;
		const uint32_t framesize = avcomp_frame_size(frame);
		if (framesize > image->hunkbytes)
			return AVCODEC_ERR_INVALID_DATA;
		// Bytes after the frame are not stored and come back as zeros from av_codec_decompress, so
		// a hunk with something else there would not survive the round trip and is refused.
		for (uint32_t offs = framesize; offs < image->hunkbytes; offs++)
			if (frame[offs] != 0)
				return AVCODEC_ERR_INVALID_DATA;
	}

	uint32_t length = 0;
	if (avcomp_encode(data->state, frame, image->compressed, image->hunkbytes, &length) != AVCERR_NONE || length > image->hunkbytes)
		return AVCODEC_ERR_COMPRESSION_ERROR;
	*complen = length;
	return AVCODEC_ERR_NONE;
}

av_codec_result av_codec_decompress(av_codec_image *image, uint32_t complen, void *dst)
{
	auto *data = static_cast<private_data *>(image->codecdata);
	const av_codec_result err = postinit(image);
	if (err != AVCODEC_ERR_NONE)
		return err;

	auto *frame = static_cast<uint8_t *>(dst);
	// The compressed buffer holds one hunk, so a longer complen is cut to that size before the
	// decoder sees it.
	const avcomp_error averr = avcomp_decode(data->state, image->compressed, (complen < image->hunkbytes) ? complen : image->hunkbytes, frame, image->hunkbytes);

	// clear the rest of the hunk after the frame
	if (frame != nullptr)
	{
		uint32_t framesize = 0;
		if (image->hunkbytes >= 12 && std::memcmp(frame, "chav", 4) == 0)
			framesize = avcomp_frame_size(frame);
		if (framesize < image->hunkbytes)
			std::memset(frame + framesize, 0, image->hunkbytes - framesize);
	}
	return (averr == AVCERR_NONE) ? AVCODEC_ERR_NONE : AVCODEC_ERR_DECOMPRESSION_ERROR;
}

av_codec_result av_codec_config(av_codec_image *image, int param, void *config)
{
	auto *data = static_cast<private_data *>(image->codecdata);
	if (config == nullptr)
		return AVCODEC_ERR_INVALID_PARAMETER;
	if (param == AV_CODEC_COMPRESS_CONFIG)
	{
		data->compress = *static_cast<const av_codec_compress_config *>(config);
		if (data->state != nullptr)
			avcomp_config_compress(data->state, &data->compress);
		return AVCODEC_ERR_NONE;
	}
	if (param == AV_CODEC_DECOMPRESS_CONFIG)
	{
		data->decompress = *static_cast<const av_codec_decompress_config *>(config);
		if (data->state != nullptr)
			avcomp_config_decompress(data->state, &data->decompress);
		return AVCODEC_ERR_NONE;
	}
	return AVCODEC_ERR_INVALID_PARAMETER;
}
