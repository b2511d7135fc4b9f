// Tests for the A/V frame coder and its disk-image glue.
#include "lib/util/avcomp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The noisy gradient is the one video kind that draws from the random generator; gradient and
// pattern pixels depend on x and y alone.
enum video_kind { VIDEO_GRADIENT, VIDEO_PATTERN, VIDEO_NOISY_GRADIENT };
enum audio_kind { AUDIO_SWEEP, AUDIO_NOISE, AUDIO_SILENT_AND_NOISE };

// The tests brace-initialise this by position, so a new member belongs at the end with a default
// value, as rawaudio has; anywhere else it would shift the existing lists.
struct frame_desc
{
	// make_frame stores the channel count in one byte and the other three in two bytes each. Zero
	// is allowed: 0 x 0 gives a frame with sound only, no channels and no samples one with video
	// only.
	uint32_t width, height, channels, samples;
	video_kind video;
	audio_kind audio;
	// The length goes into a single header byte, so 255 characters is the longest that can be
	// stored.
	std::string metadata;
	bool rawaudio = false;      // audio expected to be stored raw
};

// Y/C pixel (luma high) at x, y.
uint16_t pixel_at(video_kind kind, uint32_t x, uint32_t y, std::mt19937 &rng)
{
	uint32_t luma, chroma;
	switch (kind)
	{
		case VIDEO_GRADIENT:
			luma = (x + y) & 0xff;
			// Even and odd columns carry different chroma. Both must stay within a byte or they
			// would spill into the luma: at 720 x 480 the odd ones reach 128 + 479 / 4 = 247 and
			// the even ones fall to 128 - 718 / 8 = 39.
			chroma = (x & 1) ? 128 + y / 4 : 128 - x / 8;
			break;
		case VIDEO_PATTERN:     // colour bars with a crosshatch
			// The integer division x * 8 / 720 picks bar 0 to 7 and has to happen before the
			// multiplication, or the bars would become a ramp. x = 100 is in bar 1 with luma 44, x
			// = 719 in bar 7 with luma 212.
			luma = ((x % 40) == 0 || (y % 40) == 0) ? 235 : 16 + (x * 8 / 720) * 28;
			chroma = (x & 1) ? 90 + (x * 8 / 720) * 10 : 200 - (x * 8 / 720) * 12;
			break;
		default:                // gradient with noise
			luma = (x / 3 + (rng() & 3)) & 0xff;
			chroma = 128 + (rng() & 1);
			break;
	}
	return uint16_t((luma << 8) | chroma);
}

int16_t sample_at(audio_kind kind, uint32_t ch, uint32_t i, uint32_t samples, std::mt19937 &rng)
{
	// Noise takes the low 16 bits of a draw, so it covers the full sample range. In the mixed kind
	// only channel 1 draws; the others stay at zero.
	if (kind == AUDIO_NOISE || (kind == AUDIO_SILENT_AND_NOISE && ch == 1))
		return int16_t(rng());
	if (kind == AUDIO_SILENT_AND_NOISE)
		return 0;
	// sine sweep from 50 Hz to 1 kHz at 48 kHz, the channels a quarter turn apart
	const double t = double(i) / 48000.0;
	// The product is floating point because 950.0 comes first; i / samples on its own would be 0
	// for each i. With 735 samples, i = 367 gives about 524 Hz.
	const double f = 50.0 + 950.0 * i / samples;
	return int16_t(12000.0 * std::sin(2 * M_PI * f * t + ch * M_PI / 2));
}

// A frame in its stored form, plus the same content as a bitmap and sample buffers.
struct test_frame
{
	std::vector<uint8_t> bytes;
	std::unique_ptr<bitmap_t> bitmap;
	std::vector<std::vector<int16_t>> audio;
};

test_frame make_frame(const frame_desc &desc, uint32_t seed = 1)
{
	// One generator feeds the sound first and then the pixels, so changing the loop order changes
	// noisy content. The same description and seed give the same frame again.
	std::mt19937 rng(seed);
	test_frame f;
	f.bitmap = std::make_unique<bitmap_t>(int(desc.width), int(desc.height), BITMAP_FORMAT_YUY16);
	f.audio.resize(desc.channels);
	for (uint32_t ch = 0; ch < desc.channels; ch++)
		for (uint32_t i = 0; i < desc.samples; i++)
			f.audio[ch].push_back(sample_at(desc.audio, ch, i, desc.samples, rng));
	for (uint32_t y = 0; y < desc.height; y++)
		for (uint32_t x = 0; x < desc.width; x++)
			*bitmap_addr16(f.bitmap.get(), int(y), int(x)) = pixel_at(desc.video, x, y, rng);

	const uint32_t m = uint32_t(desc.metadata.size());
	// Twelve header bytes, the metadata, then two bytes per sample and per pixel. For 720 x 480
	// with 2 x 735 samples: 12 + 2 x (1,470 + 345,600) = 694,152.
	f.bytes.assign(12 + m + 2 * (desc.channels * desc.samples + desc.width * desc.height), 0);
	uint8_t *p = f.bytes.data();
	std::memcpy(p, "chav", 4);
	// Header layout: tag at 0, metadata length at 4, channels at 5, then samples, width and height
	// as big-endian pairs at 6, 8 and 10.
	p[4] = uint8_t(m);
	p[5] = uint8_t(desc.channels);
	auto put16 = [](uint8_t *d, uint32_t v) { d[0] = uint8_t(v >> 8); d[1] = uint8_t(v); };
	put16(p + 6, desc.samples);
	put16(p + 8, desc.width);
	put16(p + 10, desc.height);
	std::memcpy(p + 12, desc.metadata.data(), m);
	p += 12 + m;
	// Sound is stored channel after channel, not interleaved.
	for (uint32_t ch = 0; ch < desc.channels; ch++)
		for (uint32_t i = 0; i < desc.samples; i++, p += 2)
			put16(p, uint16_t(f.audio[ch][i]));
	// The high byte goes first, so each stored pixel is luma, then chroma: 0x1020 becomes 10 20.
	for (uint32_t y = 0; y < desc.height; y++)
		for (uint32_t x = 0; x < desc.width; x++, p += 2)
			put16(p, *bitmap_addr16(f.bitmap.get(), int(y), int(x)));
	return f;
}

struct state_deleter
{
	// unique_ptr does not call its deleter for a null pointer, so a failed avcomp_init does not
	// lead to a call here.
	void operator()(avcomp_state *s) const { avcomp_free(s); }
};
using state_ptr = std::unique_ptr<avcomp_state, state_deleter>;

// The sizes are upper limits for the frames, not exact sizes. EXPECT is used because ASSERT needs
// a function returning void, so a null state still reaches the caller.
state_ptr make_state(uint32_t w = 720, uint32_t h = 480, uint32_t c = 2)
{
	state_ptr s(avcomp_init(w, h, c));
	EXPECT_NE(s, nullptr);
	return s;
}

// A null frame makes the coder take its input from the compress configuration set before. The
// default room of 1,048,576 bytes exceeds the largest raw frame used here, 694,420 bytes.
std::vector<uint8_t> encode(avcomp_state *state, const uint8_t *frame, avcomp_error expected = AVCERR_NONE, uint32_t room = 1 << 20)
{
	std::vector<uint8_t> out(room);
	uint32_t length = 0;
	EXPECT_EQ(avcomp_encode(state, frame, out.data(), room, &length), expected);
	// When an error is expected the result is empty, so callers that need coded data check for an
	// empty vector before they index into it.
	out.resize(expected == AVCERR_NONE ? length : 0);
	return out;
}

TEST(AvComp, FrameRoundTrips)
{
	const frame_desc descs[] =
	{
		{ 720, 480, 2, 735, VIDEO_GRADIENT, AUDIO_SWEEP, "" },
		{ 720, 480, 2, 801, VIDEO_PATTERN, AUDIO_NOISE, "vbi!", true },
		{ 360, 240, 2, 735, VIDEO_NOISY_GRADIENT, AUDIO_SWEEP, "" },
		{ 64, 16, 1, 100, VIDEO_PATTERN, AUDIO_SWEEP, std::string(255, 'm'), true },
		{ 0, 0, 2, 735, VIDEO_GRADIENT, AUDIO_SWEEP, "" },          // audio only
		{ 64, 16, 0, 0, VIDEO_GRADIENT, AUDIO_SWEEP, "" },          // video only
	};
	// All descriptions share one state, so each frame must code and decode correctly after one of
	// another size.
	state_ptr state = make_state();
	for (const frame_desc &desc : descs)
	{
		SCOPED_TRACE(testing::Message() << desc.width << "x" << desc.height << " audio " << desc.audio);
		const test_frame frame = make_frame(desc);
		const std::vector<uint8_t> coded = encode(state.get(), frame.bytes.data());
		ASSERT_FALSE(coded.empty());
		EXPECT_LT(coded.size(), frame.bytes.size());

		// audio that does not code below its raw size is stored raw
		const bool rawaudio = coded[8] == 0 && coded[9] == 0;
		// Bytes 8 and 9 hold the size of the audio trees. It is zero for raw sound and also for a
		// frame without channels, hence the second condition.
		EXPECT_EQ(rawaudio, desc.rawaudio || desc.channels == 0);

		// The 16 spare bytes are announced to the decoder as usable, so the 0xee check shows that
		// it stops at the frame's own size.
		std::vector<uint8_t> decoded(frame.bytes.size() + 16, 0xee);
		ASSERT_EQ(avcomp_decode(state.get(), coded.data(), uint32_t(coded.size()), decoded.data(), uint32_t(decoded.size())), AVCERR_NONE);
		EXPECT_TRUE(std::equal(frame.bytes.begin(), frame.bytes.end(), decoded.begin()));
		EXPECT_EQ(decoded[frame.bytes.size()], 0xee);
	}
}

TEST(AvComp, ConfigurationPathMatchesFramePath)
{
	const frame_desc desc = { 720, 480, 2, 735, VIDEO_PATTERN, AUDIO_SWEEP, "meta" };
	const test_frame frame = make_frame(desc);
	state_ptr state = make_state();

	av_codec_compress_config cc = {};
	cc.video = frame.bitmap.get();
	cc.channels = 2;
	cc.samples = desc.samples;
	cc.audio[0] = frame.audio[0].data();
	cc.audio[1] = frame.audio[1].data();
	cc.metalength = 4;
	cc.metadata = "meta";
	// cc and the buffers it points to stay alive until the encode call below has used them.
	avcomp_config_compress(state.get(), &cc);

	// native pixels and samples code exactly as the big-endian frame does
	const std::vector<uint8_t> fromconfig = encode(state.get(), nullptr);
	const std::vector<uint8_t> fromframe = encode(state.get(), frame.bytes.data());
	ASSERT_EQ(fromconfig, fromframe);

	bitmap_t video(720, 480, BITMAP_FORMAT_YUY16);
	// Room for 801 samples while the frame holds 735, so the reported count must come from the
	// frame and not from the capacity.
	std::vector<int16_t> left(801, 0), right(801, 0);
	// The four metadata bytes come without a terminator; the zero fill supplies the one that
	// EXPECT_STREQ needs.
	char meta[16] = { 0 };
	uint32_t actsamples = 0, actmeta = 0;
	av_codec_decompress_config dc = {};
	dc.video = &video;
	dc.maxsamples = 801;
	dc.actsamples = &actsamples;
	dc.audio[0] = left.data();
	dc.audio[1] = right.data();
	dc.maxmetalength = sizeof(meta);
	dc.actmetalength = &actmeta;
	dc.metadata = meta;
	avcomp_config_decompress(state.get(), &dc);
	// A null destination of length 0 directs the output to the buffers of the decompress
	// configuration.
	ASSERT_EQ(avcomp_decode(state.get(), fromconfig.data(), uint32_t(fromconfig.size()), nullptr, 0), AVCERR_NONE);
	EXPECT_EQ(actsamples, 735u);
	EXPECT_EQ(actmeta, 4u);
	EXPECT_STREQ(meta, "meta");
	EXPECT_TRUE(std::equal(frame.audio[0].begin(), frame.audio[0].end(), left.begin()));
	EXPECT_TRUE(std::equal(frame.audio[1].begin(), frame.audio[1].end(), right.begin()));
	for (int y = 0; y < 480; y++)
		ASSERT_EQ(std::memcmp(bitmap_addr16(&video, y, 0), bitmap_addr16(frame.bitmap.get(), y, 0), 720 * 2), 0) << "row " << y;

	// without a bitmap only audio and metadata are decoded; a null channel is skipped
	std::fill(left.begin(), left.end(), 0);
	// Clearing both buffers keeps the samples of the first decode from satisfying the checks after
	// the second.
	std::fill(right.begin(), right.end(), 0);
	dc.video = nullptr;
	dc.audio[0] = nullptr;
	avcomp_config_decompress(state.get(), &dc);
	ASSERT_EQ(avcomp_decode(state.get(), fromconfig.data(), uint32_t(fromconfig.size()), nullptr, 0), AVCERR_NONE);
	EXPECT_EQ(left, std::vector<int16_t>(801, 0));
	EXPECT_TRUE(std::equal(frame.audio[1].begin(), frame.audio[1].end(), right.begin()));
}

TEST(AvComp, EncodeErrors)
{
	// The limits equal the size of the good frame, so each oversized frame below exceeds exactly
	// one of them by one.
	state_ptr state = make_state(64, 16, 2);
	const test_frame good = make_frame({ 64, 16, 2, 100, VIDEO_GRADIENT, AUDIO_SWEEP, "" });

	// The tag comparison is case-sensitive: one capital letter makes the frame invalid.
	std::vector<uint8_t> notchav = good.bytes;
	notchav[0] = 'C';
	encode(state.get(), notchav.data(), AVCERR_INVALID_DATA);

	const test_frame wide = make_frame({ 65, 16, 2, 100, VIDEO_GRADIENT, AUDIO_SWEEP, "" });
	encode(state.get(), wide.bytes.data(), AVCERR_VIDEO_TOO_LARGE);
	const test_frame tall = make_frame({ 64, 17, 2, 100, VIDEO_GRADIENT, AUDIO_SWEEP, "" });
	encode(state.get(), tall.bytes.data(), AVCERR_VIDEO_TOO_LARGE);
	const test_frame many = make_frame({ 64, 16, 3, 100, VIDEO_GRADIENT, AUDIO_SWEEP, "" });
	encode(state.get(), many.bytes.data(), AVCERR_AUDIO_TOO_LARGE);

	// the trees favour the silent channel, so the noisy one codes above its
	// raw size before the total reaches the raw size of all audio: the frame
	// fails rather than falling back to raw audio
	const test_frame lopsided = make_frame({ 64, 16, 2, 735, VIDEO_GRADIENT, AUDIO_SILENT_AND_NOISE, "" });
	encode(state.get(), lopsided.bytes.data(), AVCERR_COMPRESSION_ERROR);

	// the destination is never overrun
	const std::vector<uint8_t> coded = encode(state.get(), good.bytes.data());
	// The coder is told of one byte less than it needs, so index coded.size() - 1 is the first
	// byte outside its room and must keep its 0xee.
	std::vector<uint8_t> tight(coded.size() + 1, 0xee);
	uint32_t length = 0;
	EXPECT_EQ(avcomp_encode(state.get(), good.bytes.data(), tight.data(), uint32_t(coded.size() - 1), &length), AVCERR_COMPRESSION_ERROR);
	EXPECT_EQ(tight[coded.size() - 1], 0xee);

	// Metadata length and pointer must agree: a length of 4 without a pointer fails, and so does a
	// pointer with length 0.
	av_codec_compress_config cc = {};
	cc.metalength = 4;
	avcomp_config_compress(state.get(), &cc);
	encode(state.get(), nullptr, AVCERR_INVALID_CONFIGURATION);
	cc.metalength = 0;
	cc.metadata = "x";
	avcomp_config_compress(state.get(), &cc);
	encode(state.get(), nullptr, AVCERR_INVALID_CONFIGURATION);

	EXPECT_EQ(avcomp_init(720, 480, 5), nullptr);
}

TEST(AvComp, DecodeErrors)
{
	state_ptr state = make_state(64, 16, 2);
	const test_frame frame = make_frame({ 64, 16, 2, 100, VIDEO_PATTERN, AUDIO_SWEEP, "abc" });
	const std::vector<uint8_t> coded = encode(state.get(), frame.bytes.data());
	ASSERT_FALSE(coded.empty());
	// Exactly the raw frame: 12 + 3 + 2 x (200 + 1,024) = 2,463 bytes.
	std::vector<uint8_t> out(frame.bytes.size());
	auto decode = [&](const std::vector<uint8_t> &data)
	{
		return avcomp_decode(state.get(), data.data(), uint32_t(data.size()), out.data(), uint32_t(out.size()));
	};

	struct patch_case
	{
		const char *name;
		size_t offset;
		uint8_t value;
		avcomp_error expected;
	};
	// The offsets address low bytes of big-endian pairs: width at 4, height at 6, audio tree size
	// at 8, first channel size at 10. Byte 1 is the channel count. A width of 64 becomes 65 by
	// writing byte 5.
	const patch_case patches[] =
	{
		{ "too wide", 5, 65, AVCERR_VIDEO_TOO_LARGE },
		{ "too tall", 7, 17, AVCERR_VIDEO_TOO_LARGE },
		{ "too many channels", 1, 3, AVCERR_AUDIO_TOO_LARGE },
		{ "audio tree size", 9, uint8_t(coded[9] + 1), AVCERR_INVALID_DATA },
		{ "channel size", 11, uint8_t(coded[11] + 1), AVCERR_INVALID_DATA },
	};
	for (const patch_case &p : patches)
	{
		std::vector<uint8_t> bad = coded;
		bad[p.offset] = p.value;
		EXPECT_EQ(decode(bad), p.expected) << p.name;
	}

	// the video flag must have bit 7 set
	const uint32_t chsizes = (coded[10] << 8 | coded[11]) + (coded[12] << 8 | coded[13]);
	// Ten fixed bytes and two per channel make 14; the three metadata bytes, the audio trees and
	// the channel data follow before the flag. The inner parentheses matter because + binds
	// tighter than |.
	const size_t flag = 14 + 3 + (coded[8] << 8 | coded[9]) + chsizes;
	ASSERT_EQ(coded[flag], 0x80);
	std::vector<uint8_t> noflag = coded;
	noflag[flag] = 0x7f;
	EXPECT_EQ(decode(noflag), AVCERR_INVALID_DATA);

	// every truncation fails cleanly
	EXPECT_EQ(decode(std::vector<uint8_t>(coded.begin(), coded.begin() + 7)), AVCERR_INVALID_DATA);
	// The error code depends on where the cut falls, so only success is ruled out.
	for (size_t length = 0; length < coded.size(); length++)
		EXPECT_NE(decode(std::vector<uint8_t>(coded.begin(), coded.begin() + length)), AVCERR_NONE) << length;
	std::vector<uint8_t> longer = coded;
	longer.push_back(0);
	EXPECT_EQ(decode(longer), AVCERR_INVALID_DATA);

	// damaged bytes anywhere never take the decoder out of its buffers
	std::mt19937 rng(99);
	for (int iter = 0; iter < 300; iter++)
	{
		std::vector<uint8_t> bad = coded;
		// The XOR value lies between 1 and 255, so the chosen byte really changes. The result is
		// not checked, since altered data may still decode.
		bad[rng() % bad.size()] ^= uint8_t(1 + rng() % 255);
		decode(bad);
	}

	// a destination frame too small for what the header announces
	EXPECT_EQ(avcomp_decode(state.get(), coded.data(), uint32_t(coded.size()), out.data(), 12 + 3 + 2 * 2 * 100 - 1), AVCERR_AUDIO_TOO_LARGE);
	// Header, metadata and sound take 12 + 3 + 400 = 415 bytes, so 414 already fails on the sound.
	// With 2,462 the sound fits and only the last pixel byte does not.
	EXPECT_EQ(avcomp_decode(state.get(), coded.data(), uint32_t(coded.size()), out.data(), uint32_t(out.size() - 1)), AVCERR_VIDEO_TOO_LARGE);

	// decompression configurations too small for the frame
	bitmap_t small(63, 16, BITMAP_FORMAT_YUY16);
	std::vector<int16_t> left(100);
	char meta[3];
	struct config_case
	{
		const char *name;
		bitmap_t *video;
		uint32_t maxsamples;
		uint32_t maxmeta;
		avcomp_error expected;
	};
	// A null bitmap skips the video, which lets the sound and metadata limits be tested alone. The
	// last row meets each limit exactly.
	const config_case configs[] =
	{
		{ "bitmap too narrow", &small, 100, 3, AVCERR_VIDEO_TOO_LARGE },
		{ "too few samples", nullptr, 99, 3, AVCERR_AUDIO_TOO_LARGE },
		{ "metadata buffer too short", nullptr, 100, 2, AVCERR_METADATA_TOO_LARGE },
		{ "all fits", nullptr, 100, 3, AVCERR_NONE },
	};
	for (const config_case &c : configs)
	{
		av_codec_decompress_config dc = {};
		dc.video = c.video;
		dc.maxsamples = c.maxsamples;
		dc.audio[0] = left.data();
		dc.maxmetalength = c.maxmeta;
		dc.metadata = meta;
		avcomp_config_decompress(state.get(), &dc);
		EXPECT_EQ(avcomp_decode(state.get(), coded.data(), uint32_t(coded.size()), nullptr, 0), c.expected) << c.name;
	}
}


//-------------------------------------------------
//  glue
//-------------------------------------------------

// A disk image reduced to what the codec asks of it.
struct fake_image
{
	std::string metadata;
	int metadata_error = 0;
	bool pending = false;
	// glue.compressed points into this vector and glue.image at the object itself, so the vector
	// must not be resized nor the object copied or moved.
	std::vector<uint8_t> compressed;
	av_codec_image glue = {};

	fake_image(uint32_t hunkbytes, const std::string &meta) : metadata(meta), compressed(hunkbytes)
	{
		glue.image = this;
		glue.hunkbytes = hunkbytes;
		glue.compressed = compressed.data();
		// These lambdas capture nothing, so they convert to plain function pointers; the object
		// comes back through the image argument.
		glue.async_pending = [](void *image) { return static_cast<fake_image *>(image)->pending ? 1 : 0; };
		glue.get_metadata = [](void *image, uint32_t tag, uint32_t index, void *output, uint32_t outputlen, uint32_t *resultlen)
		{
			auto *self = static_cast<fake_image *>(image);
			if (tag != AV_METADATA_TAG || index != 0 || self->metadata_error != 0)
				return self->metadata_error != 0 ? self->metadata_error : 19;
			// The reported length counts the terminator and stays the full length even when the
			// copy is cut to the output buffer.
			const uint32_t length = uint32_t(self->metadata.size() + 1);
			std::memcpy(output, self->metadata.c_str(), std::min(length, outputlen));
			*resultlen = length;
			return 0;
		};
	}
	// The destructor body runs before the members are destroyed, so the codec is freed while the
	// compressed buffer still exists.
	~fake_image() { av_codec_free(&glue); }
};

const char NTSC_METADATA[] = "FPS:59.940000 WIDTH:720 HEIGHT:480 INTERLACED:1 CHANNELS:2 SAMPLERATE:48000";

TEST(AvCodecGlue, HunkMustHoldTheLargestFrame)
{
	const test_frame frame = make_frame({ 720, 480, 2, 735, VIDEO_GRADIENT, AUDIO_SWEEP, "" });
	ASSERT_EQ(frame.bytes.size(), 694152u);
	EXPECT_EQ(avcomp_frame_size(frame.bytes.data()), 694152u);

	{
		// 801 samples at most: 2 x (801 x 2 + 345,600 + 6) = 694,416
		fake_image img(694415, NTSC_METADATA);
		// Starting the codec succeeds with a hunk one byte too small; the size is held against the
		// metadata only when the first hunk is compressed.
		ASSERT_EQ(av_codec_init(&img.glue), AVCODEC_ERR_NONE);
		std::vector<uint8_t> hunk(694415, 0);
		std::copy(frame.bytes.begin(), frame.bytes.end(), hunk.begin());
		uint32_t complen;
		EXPECT_EQ(av_codec_compress(&img.glue, hunk.data(), &complen), AVCODEC_ERR_INVALID_METADATA);
	}

	fake_image img(694416, NTSC_METADATA);
	ASSERT_EQ(av_codec_init(&img.glue), AVCODEC_ERR_NONE);
	std::vector<uint8_t> hunk(694416, 0);
	std::copy(frame.bytes.begin(), frame.bytes.end(), hunk.begin());
	uint32_t complen = 0;
	ASSERT_EQ(av_codec_compress(&img.glue, hunk.data(), &complen), AVCODEC_ERR_NONE);
	EXPECT_LT(complen, 694416u);

	// The 0xff fill proves that decompression writes the 264 zeros after the frame itself.
	std::vector<uint8_t> back(694416, 0xff);
	ASSERT_EQ(av_codec_decompress(&img.glue, complen, back.data()), AVCODEC_ERR_NONE);
	EXPECT_EQ(back, hunk);   // frame, then zeros to the end of the hunk

	// a stray byte after the frame, or no frame at all
	hunk[694152] = 1;
	EXPECT_EQ(av_codec_compress(&img.glue, hunk.data(), &complen), AVCODEC_ERR_INVALID_DATA);
	// A hunk without a frame gives a different error from a frame with a dirty tail.
	std::vector<uint8_t> blank(694416, 0);
	EXPECT_EQ(av_codec_compress(&img.glue, blank.data(), &complen), AVCODEC_ERR_COMPRESSION_ERROR);

	// a damaged video tree
	const uint8_t *c = img.compressed.data();
	// Same layout as in DecodeErrors, without metadata. This reads the output of the first
	// compression, so the two failed calls must have left it in place.
	const size_t flag = 14 + (c[8] << 8 | c[9]) + (c[10] << 8 | c[11]) + (c[12] << 8 | c[13]);
	ASSERT_EQ(c[flag], 0x80);
	std::fill(img.compressed.begin() + flag + 1, img.compressed.begin() + flag + 21, 0xff);
	EXPECT_EQ(av_codec_decompress(&img.glue, complen, back.data()), AVCODEC_ERR_DECOMPRESSION_ERROR);
}

TEST(AvCodecGlue, PostInitFailures)
{
	struct meta_case
	{
		const char *name;
		std::string metadata;
		int metadata_error;
		bool pending;
		av_codec_result expected;
	};
	// Error 19 from the metadata callback must come through unchanged. The five-channel text is
	// well formed and its frame would fit, so only the channel count can fail.
	const meta_case cases[] =
	{
		{ "no metadata", "", 19, false, av_codec_result(19) },
		{ "pending", NTSC_METADATA, 0, true, AVCODEC_ERR_OPERATION_PENDING },
		{ "six fields", "FPS:59.940000 WIDTH:720 HEIGHT:480 INTERLACED:1 CHANNELS:2", 0, false, AVCODEC_ERR_INVALID_METADATA },
		{ "zero rate", "FPS:0.000000 WIDTH:720 HEIGHT:480 INTERLACED:1 CHANNELS:2 SAMPLERATE:48000", 0, false, AVCODEC_ERR_INVALID_METADATA },
		{ "five channels", "FPS:59.940000 WIDTH:16 HEIGHT:16 INTERLACED:1 CHANNELS:5 SAMPLERATE:48000", 0, false, AVCODEC_ERR_INVALID_METADATA },
		{ "fits", NTSC_METADATA, 0, false, AVCODEC_ERR_NONE },
	};
	for (const meta_case &c : cases)
	{
		fake_image img(1 << 20, c.metadata);
		img.metadata_error = c.metadata_error;
		img.pending = c.pending;
		ASSERT_EQ(av_codec_init(&img.glue), AVCODEC_ERR_NONE) << c.name;

		// The configuration is empty, so the case that fits compresses a frame without video,
		// sound or metadata.
		av_codec_compress_config cc = {};
		ASSERT_EQ(av_codec_config(&img.glue, AV_CODEC_COMPRESS_CONFIG, &cc), AVCODEC_ERR_NONE);
		uint32_t complen;
		EXPECT_EQ(av_codec_compress(&img.glue, nullptr, &complen), c.expected) << c.name;
	}

	fake_image img(1 << 20, NTSC_METADATA);
	ASSERT_EQ(av_codec_init(&img.glue), AVCODEC_ERR_NONE);
	av_codec_compress_config cc = {};
	EXPECT_EQ(av_codec_config(&img.glue, 3, &cc), AVCODEC_ERR_INVALID_PARAMETER);
}

TEST(AvCodecGlue, ConfigurationsSetBeforeTheFormatIsKnownAreUsed)
{
	const frame_desc desc = { 720, 480, 2, 735, VIDEO_NOISY_GRADIENT, AUDIO_SWEEP, "" };
	const test_frame frame = make_frame(desc);

	// a new image: no frame format yet when the codec starts
	fake_image img(1 << 20, "");
	img.metadata_error = 19;
	ASSERT_EQ(av_codec_init(&img.glue), AVCODEC_ERR_NONE);

	av_codec_compress_config cc = {};
	cc.video = frame.bitmap.get();
	cc.channels = 2;
	cc.samples = desc.samples;
	cc.audio[0] = frame.audio[0].data();
	cc.audio[1] = frame.audio[1].data();
	ASSERT_EQ(av_codec_config(&img.glue, AV_CODEC_COMPRESS_CONFIG, &cc), AVCODEC_ERR_NONE);

	bitmap_t video(720, 480, BITMAP_FORMAT_YUY16);
	std::vector<int16_t> left(801), right(801);
	av_codec_decompress_config dc = {};
	dc.video = &video;
	dc.maxsamples = 801;
	dc.audio[0] = left.data();
	dc.audio[1] = right.data();
	ASSERT_EQ(av_codec_config(&img.glue, AV_CODEC_DECOMPRESS_CONFIG, &dc), AVCODEC_ERR_NONE);

	uint32_t complen = 0;
	// The first attempt fails because the metadata is still absent. The codec must keep both
	// configurations and ask for the metadata again on the next call, which then succeeds with
	// nothing set anew.
	EXPECT_EQ(av_codec_compress(&img.glue, nullptr, &complen), av_codec_result(19));
	img.metadata_error = 0;
	img.metadata = NTSC_METADATA;
	ASSERT_EQ(av_codec_compress(&img.glue, nullptr, &complen), AVCODEC_ERR_NONE);
	ASSERT_EQ(av_codec_decompress(&img.glue, complen, nullptr), AVCODEC_ERR_NONE);
	EXPECT_TRUE(std::equal(frame.audio[0].begin(), frame.audio[0].end(), left.begin()));
	EXPECT_TRUE(std::equal(frame.audio[1].begin(), frame.audio[1].end(), right.begin()));
	for (int y = 0; y < 480; y++)
		ASSERT_EQ(std::memcmp(bitmap_addr16(&video, y, 0), bitmap_addr16(frame.bitmap.get(), y, 0), 720 * 2), 0) << "row " << y;
}

} // anonymous namespace
