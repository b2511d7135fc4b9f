// AVI movie writing and reading.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <pthread.h>
#include <unistd.h>

#include "lib/util/aviio.h"
#include "lib/util/bitmap.h"
#include "lib/util/corefile.h"
#include "lib/util/workcount.h"
#include "outside_tool.h"

namespace {

typedef std::vector<uint8_t> bytes;

struct temp_file
{
	std::string path;
	// The process id keeps test runs in parallel apart. The same name within one process gives the
	// same path, which the check for a leftover ".new" file relies on.
	temp_file(const char *name) : path(std::string("/tmp/drux_avi_") + std::to_string(getpid()) + "_" + name) {}
	// The ".new" file goes too, as a test that stops before closing its movie may leave one
	// behind.
	~temp_file() { std::remove(path.c_str()); std::remove((path + ".new").c_str()); }
	// A missing file, an empty one and a short read all give an empty result, so callers check the
	// size before indexing.
	bytes load() const
	{
		bytes out;
		FILE *f = std::fopen(path.c_str(), "rb");
		if (f == nullptr)
			return out;
		std::fseek(f, 0, SEEK_END);
		out.resize(size_t(std::ftell(f)));
		std::fseek(f, 0, SEEK_SET);
		if (!out.empty() && std::fread(out.data(), 1, out.size(), f) != out.size())
			out.clear();
		std::fclose(f);
		return out;
	}
	void save(const bytes &data) const
	{
		FILE *f = std::fopen(path.c_str(), "wb");
		if (!data.empty())
			std::fwrite(data.data(), 1, data.size(), f);
		// Closing flushes the data, so the file is complete when a test opens it next.
		std::fclose(f);
	}
	bool exists() const { return access(path.c_str(), F_OK) == 0; }
};

// Little-endian: 38 00 00 00 reads as 56. The top byte is widened to unsigned first, because
// shifting it as an int could reach the sign bit. There is no bounds check; the caller ensures pos
// + 3 is inside.
uint32_t get32(const bytes &b, size_t pos) { return b[pos] | (b[pos + 1] << 8) | (b[pos + 2] << 16) | (uint32_t(b[pos + 3]) << 24); }
void put32(bytes &b, uint32_t v) { for (int i = 0; i < 4; i++) b.push_back(uint8_t(v >> (8 * i))); }
void put16(bytes &b, uint16_t v) { b.push_back(uint8_t(v)); b.push_back(uint8_t(v >> 8)); }
void put4cc(bytes &b, const char *cc) { b.insert(b.end(), cc, cc + 4); }

// RIFF pieces for hand-made files
bytes chunk(const char *type, const bytes &payload)
{
	bytes b;
	put4cc(b, type);
	// The size field counts the payload only, neither the eight header bytes nor the pad byte
	// below. Three payload bytes give a size of 3 in a chunk of 12 bytes.
	put32(b, uint32_t(payload.size()));
	b.insert(b.end(), payload.begin(), payload.end());
	if (payload.size() & 1)
		b.push_back(0);
	return b;
}
// A list is a chunk whose payload starts with a four-character list type, so its size is 4 plus
// the children with their headers and padding.
bytes list(const char *type, const char *listtype, const std::vector<bytes> &children)
{
	bytes payload;
	put4cc(payload, listtype);
	for (const auto &c : children)
		payload.insert(payload.end(), c.begin(), c.end());
	return chunk(type, payload);
}
// The stream count sits at payload offset 24. Only its low byte is set, which is enough for up to
// 255 streams.
bytes avih(uint32_t streams)
{
	bytes b(56, 0);
	b[24] = uint8_t(streams);
	return b;
}
// The resize calls zero the fields in between and put scale at 20, rate at 24 and length at 32.
// Rate divided by scale is the frame or sample rate: 60000 / 1000 is 60 per second.
bytes strh(const char *type, uint32_t scale, uint32_t rate, uint32_t length)
{
	bytes b;
	put4cc(b, type);
	b.resize(20, 0);
	put32(b, scale);
	put32(b, rate);
	put32(b, 0);
	put32(b, length);
	b.resize(56, 0);
	return b;
}
// Bytes per second and block size follow from the other values: one channel of 16 bits at 8000 Hz
// gives 16,000 and 2.
bytes strf_audio(uint16_t channels, uint32_t rate, uint16_t bits)
{
	bytes b;
	put16(b, 1);
	put16(b, channels);
	put32(b, rate);
	put32(b, rate * channels * bits / 8);
	put16(b, uint16_t(channels * bits / 8));
	put16(b, bits);
	return b;
}
// The first field counts the 40 header bytes plus the codec data appended to them, so 16 extra
// bytes make it 56.
bytes strf_video(uint32_t w, uint32_t h, uint16_t depth, const char *format, const bytes &extra = {})
{
	bytes b;
	put32(b, 40 + uint32_t(extra.size()));
	put32(b, w);
	put32(b, h);
	put16(b, 1);
	put16(b, depth);
	put4cc(b, format);
	b.resize(40, 0);
	b.insert(b.end(), extra.begin(), extra.end());
	return b;
}
// a whole file: header streams, data chunks in 'movi' and an 'idx1' over them
bytes movie(const std::vector<bytes> &strls, const std::vector<std::pair<const char *, bytes>> &data)
{
	std::vector<bytes> hdrl = { chunk("avih", avih(uint32_t(strls.size()))) };
	hdrl.insert(hdrl.end(), strls.begin(), strls.end());
	std::vector<bytes> movi;
	bytes idx1;
	// Index offsets are counted from the 'movi' list type, which takes four bytes itself, so the
	// first chunk is at 4. After a chunk with four payload bytes the next one is at 4 + 12 = 16.
	uint32_t offset = 4;
	for (const auto &d : data)
	{
		movi.push_back(chunk(d.first, d.second));
		put4cc(idx1, d.first);
		put32(idx1, 0x10);
		put32(idx1, offset);
		// The entry holds the unpadded payload size, while the running offset advances by the
		// whole chunk with header and pad byte.
		put32(idx1, uint32_t(d.second.size()));
		offset += uint32_t(movi.back().size());
	}
	return list("RIFF", "AVI ", { list("LIST", "hdrl", hdrl), list("LIST", "movi", movi), chunk("idx1", idx1) });
}

// One line of the outside parser's output. Depth 0 is the top level, offset is where the chunk
// header starts, and listtype is "-" for a chunk that is not a list.
struct riff_chunk
{
	int depth;
	std::string type, listtype;
	uint64_t offset, size;
};

// an outside parser of the RIFF tree
const char *python_riff_reader = R"PY(
import sys, struct
f = open(sys.argv[1], 'rb')
f.seek(0, 2); end = f.tell()
def walk(start, stop, depth):
    p = start
    while p + 8 <= stop:
        f.seek(p)
        t, n = struct.unpack('<4sI', f.read(8))
        lt = '-'
        if t in (b'RIFF', b'LIST'):
            lt = f.read(4).decode('latin-1')
        print(depth, t.decode('latin-1').replace(' ', '_'), lt.replace(' ', '_'), p, n)
        if t in (b'RIFF', b'LIST'):
            walk(p + 12, p + 8 + n, depth + 1)
        p += 8 + n + (n & 1)
walk(0, end, 0)
)PY";

std::vector<riff_chunk> python_tree(const std::string &path)
{
	// The script file is removed when this function returns, which is after pclose has waited for
	// the interpreter.
	temp_file script("reader.py");
	FILE *f = std::fopen(script.path.c_str(), "w");
	std::fputs(python_riff_reader, f);
	std::fclose(f);
	std::vector<riff_chunk> result;
	FILE *pipe = popen(("python3 " + script.path + " " + path).c_str(), "r");
	// Sixteen bytes match the %15s in the format: fifteen characters and the terminator.
	char type[16], listtype[16];
	int depth;
	unsigned long long offset, size;
	// Reading stops at the first line that does not parse or at the end. If the interpreter fails,
	// the tree is empty, which callers check first.
	while (std::fscanf(pipe, "%d %15s %15s %llu %llu", &depth, type, listtype, &offset, &size) == 5)
	{
		// The script writes blanks as underscores so that %s reads a type such as "AVI " as one
		// word; this turns them back.
		for (char *c = type; *c; c++) if (*c == '_') *c = ' ';
		for (char *c = listtype; *c; c++) if (*c == '_') *c = ' ';
		result.push_back({ depth, type, listtype, offset, size });
	}
	pclose(pipe);
	return result;
}

// A valid description that tests vary field by field: 60000 / 1000 is 60 frames per second, which
// at 48 kHz makes 800 samples per frame.
avi_movie_info rgb_info(uint32_t width, uint32_t height, uint32_t channels)
{
	avi_movie_info info;
	// Fields not set below, such as audio_format, must be zero rather than leftover stack
	// contents.
	std::memset(&info, 0, sizeof(info));
	info.video_format = 0;
	info.video_rate = 60000;
	info.video_scale = 1000;
	info.video_width = width;
	info.video_height = height;
	info.video_depth = 24;
	info.audio_channels = channels;
	info.audio_sample_bits = 16;
	info.audio_sample_rate = 48000;
	info.audio_rate = 48000;
	info.audio_scale = 1;
	return info;
}

// Neighbouring samples differ by 3 and the channels by 1000, so a shift or a swap shows up. The
// value wraps in 16 bits: n = 10923 gives 32769, stored as -32767.
int16_t ramp(uint32_t channel, uint32_t n) { return int16_t(n * 3 + channel * 1000); }

} // anonymous namespace

TEST(Avi, ErrorStrings)
{
	EXPECT_STREQ("success", avi_error_string(AVIERR_NONE));
	EXPECT_STREQ("invalid frame index", avi_error_string(AVIERR_INVALID_FRAME));
	EXPECT_STREQ("sound buffer overflow", avi_error_string(AVIERR_EXCEEDED_SOUND_BUFFER));
	EXPECT_STREQ("undocumented error", avi_error_string(avi_error(17)));
	EXPECT_STREQ("undocumented error", avi_error_string(avi_error(1000)));
}

// 60 frames of 3 x 3 RGB at 60 fps with stereo sound at 48 kHz, one frame's
// worth of sound after each frame
TEST(Avi, RgbMovieWithSoundHasRiffHeadersAndInterleavedChunks)
{
	temp_file file("rgb.avi");
	avi_movie_info info = rgb_info(3, 3, 2);
	avi_file *avi;
	ASSERT_EQ(AVIERR_NONE, avi_create_movie(file.path.c_str(), &info, &avi));

	bitmap_t frame(3, 3, BITMAP_FORMAT_RGB32);
	std::vector<int16_t> block(800 * 2);
	for (uint32_t f = 0; f < 60; f++)
	{
		// Each pixel encodes its frame, row and column in its red, green and blue bytes, so the
		// stored bytes reveal the row order and colour order.
		for (int y = 0; y < 3; y++)
			for (int x = 0; x < 3; x++)
				*bitmap_addr32(&frame, y, x) = (f << 16) | (y << 8) | x;
		ASSERT_EQ(AVIERR_NONE, avi_write_frame_rgb(avi, &frame));
		for (uint32_t ch = 0; ch < 2; ch++)
		{
			// interleaved source: the skip steps over the other channel
			for (uint32_t i = 0; i < 800; i++)
				block[2 * i + ch] = ramp(ch, f * 800 + i);
			// The source starts at the channel's own sample and a skip of 1 steps over the other
			// channel's, so channel 1 reads block[1], block[3] and so on.
			ASSERT_EQ(AVIERR_NONE, avi_write_samples(avi, ch, &block[ch], 800, 1));
		}
	}
	// the first sound chunk holds 46 frames (0.75 s plus one) of sound, each later one a frame's
	EXPECT_EQ(36800u + 14 * 800, avi_info(avi)->audio_samples);
	// The 46 frames of sound in the first chunk and the 14 single ones after it account for all 60
	// frames: 36,800 + 11,200 = 48,000 samples.
	EXPECT_EQ(60u, avi_info(avi)->video_frames);
	ASSERT_EQ(AVIERR_NONE, avi_close_movie(avi));
	// The temporary object builds the path the writer would use for its unfinished file; closing
	// the movie must have left nothing there.
	EXPECT_FALSE(temp_file("rgb.avi.new").exists());

	bytes data = file.load();
	ASSERT_GT(data.size(), 2000u);
	// RIFF 'AVI ', 'hdrl', 'avih'
	EXPECT_EQ(0, std::memcmp(&data[0], "RIFF", 4));
	EXPECT_EQ(data.size() - 8, get32(data, 4));
	EXPECT_EQ(0, std::memcmp(&data[8], "AVI LIST", 8));
	EXPECT_EQ(0, std::memcmp(&data[20], "hdrlavih", 8));
	// The RIFF header takes 12 bytes, the 'hdrl' list header 12 and the 'avih' chunk header 8, so
	// the payload starts at 32.
	size_t avih_data = 32;
	EXPECT_EQ(56u, get32(data, 28));
	// Microseconds per frame, rounded down: 1,000,000 x 1000 / 60000 = 16,666.67.
	EXPECT_EQ(16666u, get32(data, avih_data + 0));
	EXPECT_EQ(0x110u, get32(data, avih_data + 12));
	EXPECT_EQ(60u, get32(data, avih_data + 16));
	EXPECT_EQ(2u, get32(data, avih_data + 24));
	EXPECT_EQ(3u, get32(data, avih_data + 32));

	// reading it back: the sound comes back in order, then ends
	ASSERT_EQ(AVIERR_NONE, avi_open_movie(file.path.c_str(), &avi));
	const avi_movie_info *rinfo = avi_info(avi);
	EXPECT_EQ(60u, rinfo->video_frames);
	EXPECT_EQ(60000u, rinfo->video_rate);
	EXPECT_EQ(2u, rinfo->audio_channels);
	EXPECT_EQ(48000u, rinfo->audio_samples);
	EXPECT_EQ(48000u, rinfo->audio_sample_rate);
	EXPECT_EQ(800u, avi_frame_first_sample(avi, 1));
	std::vector<int16_t> back(48000);
	for (uint32_t ch = 0; ch < 2; ch++)
	{
		ASSERT_EQ(AVIERR_NONE, avi_read_samples(avi, ch, 0, 48000, back.data()));
		for (uint32_t i = 0; i < 48000; i++)
			ASSERT_EQ(ramp(ch, i), back[i]) << ch << " " << i;
	}
	// Only ten samples are left from 47990 on. The read still succeeds and delivers those ten, so
	// index 9 holds the last sample; starting at 48000 is an error instead.
	ASSERT_EQ(AVIERR_NONE, avi_read_samples(avi, 1, 47990, 100, back.data()));
	EXPECT_EQ(ramp(1, 47999), back[9]);
	EXPECT_EQ(AVIERR_INVALID_FRAME, avi_read_samples(avi, 0, 48000, 1, back.data()));
	EXPECT_EQ(AVIERR_INVALID_STREAM, avi_read_samples(avi, 2, 0, 1, back.data()));
	bitmap_t yuv(3, 3, BITMAP_FORMAT_YUY16);
	EXPECT_EQ(AVIERR_UNSUPPORTED_VIDEO_FORMAT, avi_read_frame_yuv(avi, 0, &yuv));
	ASSERT_EQ(AVIERR_NONE, avi_close_movie(avi));

	REQUIRE_OUTSIDE_TOOL("python3 -c 'import struct'", "python3 for the outside check");
	std::vector<riff_chunk> tree = python_tree(file.path);
	ASSERT_FALSE(tree.empty());
	int strl = 0, junk_placeholders = 0, video = 0, audio = 0, junk_sound = 0;
	uint64_t movi = 0, idx1_offset = 0, idx1_size = 0, first_frame = 0;
	for (const auto &c : tree)
	{
		EXPECT_EQ(0u, c.offset & 1) << c.type << " at " << c.offset;
		if (c.listtype == "strl") strl++;
		// Depth 3 is inside a stream's 'strl' list. Each stream reserves 1048 bytes there, the
		// size the 'indx' chunk has in the large movie below.
		if (c.depth == 3 && c.type == "JUNK") { junk_placeholders++; EXPECT_EQ(1048u, c.size); }
		if (c.listtype == "movi") movi = c.offset;
		// Three rows of nine bytes make 27: the rows follow each other without padding, and the
		// chunk's pad byte is not counted.
		if (c.depth == 2 && c.type == "00db") { if (video++ == 0) first_frame = c.offset; EXPECT_EQ(27u, c.size); }
		if (c.depth == 2 && c.type == "01wb") audio++;
		if (c.depth == 2 && c.type == "JUNK") junk_sound++;
		if (c.type == "idx1") { idx1_offset = c.offset; idx1_size = c.size; }
	}
	EXPECT_EQ(1u, std::count_if(tree.begin(), tree.end(), [](const riff_chunk &c) { return c.type == "RIFF"; }));
	EXPECT_EQ(2, strl);
	EXPECT_EQ(2, junk_placeholders);
	EXPECT_EQ(60, video);
	// One sound chunk is reserved per video frame. The first filled one holds 46 frames and 14
	// more hold one each, which leaves 60 - 15 = 45 unused.
	EXPECT_EQ(15, audio);           // filled sound chunks
	EXPECT_EQ(45, junk_sound);      // reserved chunks that got no sound
	// Entries take 16 bytes, and the unused sound chunks get none: 75 x 16 = 1,200.
	EXPECT_EQ(16u * (60 + 15), idx1_size);
	// the first index entry is the first sound chunk, relative to 'movi'; then the first frame
	EXPECT_EQ(0, std::memcmp(&data[idx1_offset + 8], "01wb", 4));
	EXPECT_EQ(4u, get32(data, idx1_offset + 8 + 8));
	// Two channels of two bytes make four bytes per sample position: 36,800 x 4 = 147,200.
	EXPECT_EQ(36800u * 4, get32(data, idx1_offset + 8 + 12));
	EXPECT_EQ(0, std::memcmp(&data[idx1_offset + 24], "00db", 4));
	// The offset counts from the list type, eight bytes after the start of the 'movi' list.
	EXPECT_EQ(first_frame - movi - 8, get32(data, idx1_offset + 24 + 8));
	// frame rows bottom-up, blue first
	EXPECT_EQ(0x00, data[first_frame + 8]);                 // pixel (0, 2): 0x000200
	EXPECT_EQ(0x02, data[first_frame + 9]);
	// The third stored row is bitmap row 0, so the byte is two rows of nine and two pixels of
	// three further on.
	EXPECT_EQ(0x02, data[first_frame + 8 + 2 * 9 + 2 * 3]); // pixel (2, 0): 0x000002
}

TEST(Avi, MovieWithoutSoundHasOneStream)
{
	temp_file file("silent.avi");
	avi_movie_info info = rgb_info(2, 2, 0);
	avi_file *avi;
	ASSERT_EQ(AVIERR_NONE, avi_create_movie(file.path.c_str(), &info, &avi));
	bitmap_t frame(4, 1, BITMAP_FORMAT_RGB32);     // wider and shorter than the movie
	bitmap_fill_rect(&frame, nullptr, 0x112233);
	for (int f = 0; f < 3; f++)
		ASSERT_EQ(AVIERR_NONE, avi_write_frame_rgb(avi, &frame));
	// Without an audio stream even a call with no samples is refused, so the null pointer does not
	// matter.
	EXPECT_EQ(AVIERR_INVALID_STREAM, avi_write_samples(avi, 0, nullptr, 0, 0));
	ASSERT_EQ(AVIERR_NONE, avi_close_movie(avi));

	bytes data = file.load();
	EXPECT_EQ(1u, get32(data, 32 + 24));
	// The string is built from the iterators, not from a C string, so the searches run past zero
	// bytes to the end of the file.
	std::string text(data.begin(), data.end());
	EXPECT_EQ(std::string::npos, text.find("01wb"));
	EXPECT_EQ(std::string::npos, text.find("auds"));
	// rows are stored bottom-up: the missing bitmap row 1 comes first, as black
	size_t frame0 = text.find("00db");
	ASSERT_NE(std::string::npos, frame0);
	// Six zero bytes for the absent row, then two pixels of 0x112233 with blue first. The bitmap's
	// two extra columns are cut off.
	const uint8_t expected[12] = { 0, 0, 0, 0, 0, 0, 0x33, 0x22, 0x11, 0x33, 0x22, 0x11 };
	EXPECT_EQ(0, std::memcmp(expected, &data[frame0 + 8], 12));
}

TEST(Avi, LumaChromaFramesRoundTrip)
{
	struct { uint32_t format; bool luma_first; } formats[] = {
		{ FORMAT_YUY2, true }, { FORMAT_VYUY, true }, { FORMAT_UYVY, false },
	};
	for (const auto &fmt : formats)
	{
		temp_file file("yuv.avi");
		avi_movie_info info = rgb_info(4, 2, 0);
		info.video_format = fmt.format;
		info.video_depth = 16;
		avi_file *avi;
		ASSERT_EQ(AVIERR_NONE, avi_create_movie(file.path.c_str(), &info, &avi));

		bitmap_t frame(4, 2, BITMAP_FORMAT_YUY16);
		for (uint32_t f = 0; f < 2; f++)
		{
			for (int y = 0; y < 2; y++)
				for (int x = 0; x < 4; x++)
					*bitmap_addr16(&frame, y, x) = uint16_t(0x1000 * (f + 1) + 0x100 * y + 0x10 * x + 1);
			ASSERT_EQ(AVIERR_NONE, avi_write_frame_yuv(avi, &frame));
		}
		// rgb has the right size but the wrong format, and small is one pixel too narrow. The
		// refused writes must add no frame, which the count of 2 after reopening confirms.
		bitmap_t rgb(4, 2, BITMAP_FORMAT_RGB32), small(3, 2, BITMAP_FORMAT_YUY16);
		EXPECT_EQ(AVIERR_UNSUPPORTED_VIDEO_FORMAT, avi_write_frame_rgb(avi, &rgb));
		EXPECT_EQ(AVIERR_INVALID_BITMAP, avi_write_frame_yuv(avi, &rgb));
		EXPECT_EQ(AVIERR_INVALID_BITMAP, avi_write_frame_yuv(avi, &small));
		ASSERT_EQ(AVIERR_NONE, avi_close_movie(avi));

		bytes data = file.load();
		std::string text(data.begin(), data.end());
		size_t frame0 = text.find("00dc");
		ASSERT_NE(std::string::npos, frame0);
		// The first pixel is 0x1001, luma 0x10 and chroma 0x01, so the first data byte tells which
		// of the two is stored first.
		EXPECT_EQ(fmt.luma_first ? 0x10 : 0x01, data[frame0 + 8]);

		ASSERT_EQ(AVIERR_NONE, avi_open_movie(file.path.c_str(), &avi));
		EXPECT_EQ(fmt.format, avi_info(avi)->video_format);
		EXPECT_EQ(2u, avi_info(avi)->video_frames);
		// A destination larger than the movie is accepted and only its top left 4 x 2 pixels are
		// compared; the narrower bitmap is refused below.
		bitmap_t back(5, 3, BITMAP_FORMAT_YUY16);
		for (uint32_t f = 0; f < 2; f++)
		{
			ASSERT_EQ(AVIERR_NONE, avi_read_frame_yuv(avi, f, &back));
			for (int y = 0; y < 2; y++)
				for (int x = 0; x < 4; x++)
					EXPECT_EQ(0x1000 * (f + 1) + 0x100 * y + 0x10 * x + 1, *bitmap_addr16(&back, y, x));
		}
		EXPECT_EQ(AVIERR_INVALID_FRAME, avi_read_frame_yuv(avi, 2, &back));
		EXPECT_EQ(AVIERR_INVALID_BITMAP, avi_read_frame_yuv(avi, 0, &small));
		EXPECT_EQ(AVIERR_INVALID_STREAM, avi_read_samples(avi, 0, 0, 1, nullptr));
		avi_close_movie(avi);
	}
}

TEST(Avi, SoundFlushWaitsForTheSlowestChannel)
{
	temp_file file("uneven.avi");
	avi_movie_info info = rgb_info(1, 1, 2);
	avi_file *avi;
	ASSERT_EQ(AVIERR_NONE, avi_create_movie(file.path.c_str(), &info, &avi));
	bitmap_t frame(1, 1, BITMAP_FORMAT_RGB32);
	// A sound chunk is reserved per frame, so two frames leave room for the large first chunk and
	// one more.
	ASSERT_EQ(AVIERR_NONE, avi_write_frame_rgb(avi, &frame));
	ASSERT_EQ(AVIERR_NONE, avi_write_frame_rgb(avi, &frame));

	std::vector<int16_t> samples(96001, 7);
	ASSERT_EQ(AVIERR_NONE, avi_write_samples(avi, 0, samples.data(), 36800 + 800, 0));
	// The first chunk needs 36,800 samples from both channels. Channel 1 has only 20,000, so
	// nothing is written yet; the next call brings it to 37,200, which releases the chunk and
	// leaves 400 waiting.
	ASSERT_EQ(AVIERR_NONE, avi_write_samples(avi, 1, samples.data(), 20000, 0));
	EXPECT_EQ(0u, avi_info(avi)->audio_samples);
	ASSERT_EQ(AVIERR_NONE, avi_write_samples(avi, 1, samples.data(), 16800 + 400, 0));
	EXPECT_EQ(36800u, avi_info(avi)->audio_samples);

	// channel 0 has 800 samples waiting; two seconds is the limit
	EXPECT_EQ(AVIERR_EXCEEDED_SOUND_BUFFER, avi_write_samples(avi, 0, samples.data(), 96000 - 800 + 1, 0));
	// Filling the buffer exactly, 800 + 95,200 = 96,000, must succeed, which also shows that the
	// refused call before stored none of its samples.
	ASSERT_EQ(AVIERR_NONE, avi_write_samples(avi, 0, samples.data(), 96000 - 800, 0));
	EXPECT_EQ(AVIERR_INVALID_STREAM, avi_write_samples(avi, 2, samples.data(), 1, 0));
	EXPECT_EQ(AVIERR_INVALID_STREAM, avi_write_samples(avi, -1, samples.data(), 1, 0));

	// at close the second chunk takes channel 1's 400 samples padded with silence
	ASSERT_EQ(AVIERR_NONE, avi_close_movie(avi));
	ASSERT_EQ(AVIERR_NONE, avi_open_movie(file.path.c_str(), &avi));
	// The length follows channel 1, the shorter one: 37,200, although channel 0 had far more
	// waiting.
	EXPECT_EQ(36800u + 400, avi_info(avi)->audio_samples);
	std::vector<int16_t> back(2, -1);
	// Position 37,199 is the last sample, so of the two requested only one is delivered and the -1
	// stays in place.
	ASSERT_EQ(AVIERR_NONE, avi_read_samples(avi, 1, 37199, 2, back.data()));
	EXPECT_EQ(7, back[0]);
	EXPECT_EQ(-1, back[1]);           // cut at the stream's length
	avi_close_movie(avi);
}

TEST(Avi, CreationChecksTheParametersAndKeepsTheOldFileUntilClose)
{
	temp_file file("params.avi");
	// clang-format off
	struct { const char *name; void (*change)(avi_movie_info &); avi_error expected; } cases[] = {
		{ "compressed video", [](avi_movie_info &i) { i.video_format = FORMAT_HFYU; }, AVIERR_UNSUPPORTED_VIDEO_FORMAT },
		{ "zero width",       [](avi_movie_info &i) { i.video_width = 0; },           AVIERR_UNSUPPORTED_VIDEO_FORMAT },
		{ "depth 12",         [](avi_movie_info &i) { i.video_depth = 12; },          AVIERR_UNSUPPORTED_VIDEO_FORMAT },
		{ "zero rate",        [](avi_movie_info &i) { i.video_rate = 0; },            AVIERR_UNSUPPORTED_VIDEO_FORMAT },
		{ "three channels",   [](avi_movie_info &i) { i.audio_channels = 3; },        AVIERR_UNSUPPORTED_AUDIO_FORMAT },
		{ "8-bit sound",      [](avi_movie_info &i) { i.audio_sample_bits = 8; },     AVIERR_UNSUPPORTED_AUDIO_FORMAT },
		{ "silent, 8 bits",   [](avi_movie_info &i) { i.audio_channels = 0; i.audio_sample_bits = 8; }, AVIERR_UNSUPPORTED_AUDIO_FORMAT },
		{ "audio format",     [](avi_movie_info &i) { i.audio_format = 1; },          AVIERR_UNSUPPORTED_AUDIO_FORMAT },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// Each case starts from a fresh valid description and spoils it in its own way, so the
		// expected error can only come from that change.
		avi_movie_info info = rgb_info(2, 2, 2);
		c.change(info);
		// A non-null start value makes the null check below meaningful: the create call itself
		// must have cleared the pointer.
		avi_file *avi = reinterpret_cast<avi_file *>(1);
		EXPECT_EQ(c.expected, avi_create_movie(file.path.c_str(), &info, &avi)) << c.name;
		EXPECT_EQ(nullptr, avi) << c.name;
		EXPECT_FALSE(file.exists()) << c.name;
	}

	avi_movie_info info = rgb_info(2, 2, 2);
	avi_file *avi;
	EXPECT_EQ(AVIERR_CANT_OPEN_FILE, avi_create_movie("/proc/drux/none.avi", &info, &avi));

	file.save({ 'o', 'l', 'd' });
	ASSERT_EQ(AVIERR_NONE, avi_create_movie(file.path.c_str(), &info, &avi));
	// The old three bytes are still there while the new movie is being written; only closing puts
	// the movie in their place.
	EXPECT_EQ(3u, file.load().size());
	ASSERT_EQ(AVIERR_NONE, avi_close_movie(avi));
	bytes data = file.load();
	ASSERT_GT(data.size(), 12u);
	EXPECT_EQ(0, std::memcmp(&data[0], "RIFF", 4));
}

TEST(Avi, ReaderRejectsMalformedFiles)
{
	temp_file file("bad.avi");
	avi_file *avi;
	EXPECT_EQ(AVIERR_CANT_OPEN_FILE, avi_open_movie("/tmp/drux_avi_does_not_exist.avi", &avi));

	// An empty file ends before the first chunk header, which is reported as the end of data; a
	// complete RIFF of another type is invalid data instead.
	file.save({});
	EXPECT_EQ(AVIERR_END, avi_open_movie(file.path.c_str(), &avi));
	file.save(list("RIFF", "WAVE", { chunk("fmt ", bytes(16, 0)) }));
	EXPECT_EQ(AVIERR_INVALID_DATA, avi_open_movie(file.path.c_str(), &avi));
	file.save(list("RIFF", "AVI ", { list("LIST", "hdrl", { chunk("avih", bytes(20, 0)) }) }));
	EXPECT_EQ(AVIERR_INVALID_DATA, avi_open_movie(file.path.c_str(), &avi));      // short avih
	file.save(list("RIFF", "AVI ", { list("LIST", "hdrl", { chunk("avih", avih(0)) }) }));
	EXPECT_EQ(AVIERR_END, avi_open_movie(file.path.c_str(), &avi));               // no 'movi'

	// a movie of our own, cut and damaged in many places: errors, never a crash
	temp_file good("good.avi");
	avi_movie_info info = rgb_info(4, 2, 0);
	info.video_format = FORMAT_YUY2;
	info.video_depth = 16;
	ASSERT_EQ(AVIERR_NONE, avi_create_movie(good.path.c_str(), &info, &avi));
	bitmap_t frame(4, 2, BITMAP_FORMAT_YUY16);
	for (int f = 0; f < 3; f++)
		ASSERT_EQ(AVIERR_NONE, avi_write_frame_yuv(avi, &frame));
	ASSERT_EQ(AVIERR_NONE, avi_close_movie(avi));
	bytes data = good.load();
	bitmap_t back(4, 2, BITMAP_FORMAT_YUY16);
	// Whether a cut file opens depends on the position, so no result is checked. Frames are read
	// and the movie closed only after a successful open.
	for (size_t cut = 0; cut < data.size(); cut += 7)
	{
		file.save(bytes(data.begin(), data.begin() + cut));
		if (avi_open_movie(file.path.c_str(), &avi) == AVIERR_NONE)
		{
			for (uint32_t f = 0; f < 3; f++)
				avi_read_frame_yuv(avi, f, &back);
			avi_close_movie(avi);
		}
	}
	for (size_t pos = 0; pos < data.size(); pos += 3)
	{
		bytes damaged = data;
		damaged[pos] ^= 0xff;
		// The neighbouring byte changes as well, so fields are damaged across byte borders. At the
		// last byte there is no neighbour and both changes hit the same byte.
		damaged[pos + 1 < data.size() ? pos + 1 : pos] ^= 0x80;
		file.save(damaged);
		if (avi_open_movie(file.path.c_str(), &avi) == AVIERR_NONE)
		{
			// One frame more than the movie holds, so damaged files are also asked for a frame
			// past the end.
			for (uint32_t f = 0; f < 4; f++)
				avi_read_frame_yuv(avi, f, &back);
			avi_close_movie(avi);
		}
	}
}

// damaged indexes, headers, frames and code tables from outside files
TEST(Avi, ReaderRefusesDamagedIndexesHeadersAndCodes)
{
	auto find4cc = [](const bytes &b, const char *cc) {
		return size_t(std::search(b.begin(), b.end(), cc, cc + 4) - b.begin());
	};
	// The stream header announces two frames of 2 x 1 pixels, four bytes each, while the files
	// built here hold one. Frame 1 must therefore be refused on the strength of the index.
	auto yuy2_strl = [](const bytes &extra) {
		std::vector<bytes> c = { chunk("strh", strh("vids", 1000, 60000, 2)), chunk("strf", strf_video(2, 1, 16, "YUY2")) };
		if (!extra.empty())
			c.push_back(extra);
		return list("LIST", "strl", c);
	};
	auto hfyu_strl = [](const bytes &lengths) {
		bytes extra = { 0x40, 16, 0, 0 };
		extra.insert(extra.end(), lengths.begin(), lengths.end());
		return list("LIST", "strl", { chunk("strh", strh("vids", 1000, 60000, 1)), chunk("strf", strf_video(2, 1, 16, "HFYU", extra)) });
	};
	const bytes frame = { 1, 2, 3, 4 };
	// The bytes are pairs of code length and repeat count. A count fits in one byte, so 256
	// symbols need two runs, 255 and 1. 256 codes of 8 bits fill the code space exactly; 256 of 7
	// bits would need it twice over, and one of 1 bit with 255 of 8 bits nearly one and a half
	// times.
	const bytes eights = { 8, 255, 8, 1, 8, 255, 8, 1, 8, 255, 8, 1 };        // three tables of 256 lengths of 8

	// a standard index claiming 1,000 entries but holding one
	auto indexed = [&](uint32_t entry_offset) {
		// The index is a 24-byte header followed by entries of offset and size, eight bytes each.
		// Just one entry follows, so a reader that trusted the count would run far past the chunk.
		bytes indx;
		put16(indx, 2);
		indx.insert(indx.end(), { 0, 1 });
		put32(indx, 1000);
		put4cc(indx, "00dc");
		indx.resize(24, 0);
		put32(indx, entry_offset);
		put32(indx, uint32_t(frame.size()));
		std::vector<bytes> hdrl = { chunk("avih", avih(1)), yuy2_strl(chunk("indx", indx)) };
		return list("RIFF", "AVI ", { list("LIST", "hdrl", hdrl), list("LIST", "movi", { chunk("00dc", frame) }) });
	};
	bytes index_count = indexed(0);
	index_count = indexed(uint32_t(find4cc(index_count, "00dc") + 8));

	// Changes the only entry of an otherwise good index. A null ckid or a size of 0 leaves that
	// field as it is, so both together give the good file.
	auto with_idx1 = [&](const char *ckid, uint32_t size) {
		bytes b = movie({ yuy2_strl({}) }, { { "00dc", frame } });
		size_t entry = find4cc(b, "idx1") + 8;
		if (ckid != nullptr)
			std::memcpy(&b[entry], ckid, 4);
		// The size is the last of the entry's four fields, at offset 12. Adding the eight header
		// bytes to 0xfffffffc wraps to 4 in 32 bits, less than a chunk header.
		if (size != 0)
			for (int i = 0; i < 4; i++)
				b[entry + 12 + i] = uint8_t(size >> (8 * i));
		return b;
	};

	// 88 bytes whose header list claims 4 GB and whose main header 2^32 - 1 streams
	bytes huge_hdrl = list("RIFF", "AVI ", { list("LIST", "hdrl", { chunk("avih", avih(0)) }) });
	for (size_t i = 0; i < 4; i++)
	{
		// The list size follows the 12-byte RIFF header and the four characters of 'LIST', at 16.
		// The stream count is at 24 + 8 + 24 = 56, past the 'avih' chunk header and 24 bytes into
		// its payload.
		huge_hdrl[16 + i] = 0xff;                   // 'hdrl' size
		huge_hdrl[24 + 8 + 24 + i] = 0xff;          // stream count
	}

	// The frame results count only when the open succeeds; rows that fail to open carry
	// AVIERR_NONE there as filler.
	struct bad_case { const char *name; bytes file; avi_error open, frame0, frame1; };
	// clang-format off
	const bad_case cases[] = {
		{ "header list and stream count past the file", huge_hdrl, AVIERR_INVALID_DATA, AVIERR_NONE, AVIERR_NONE },
		{ "index count past its chunk", index_count, AVIERR_NONE, AVIERR_NONE, AVIERR_INVALID_FRAME },
		{ "good idx1", with_idx1(nullptr, 0), AVIERR_NONE, AVIERR_NONE, AVIERR_INVALID_FRAME },
		{ "idx1 stream '0X'", with_idx1("0Xdc", 0), AVIERR_NONE, AVIERR_INVALID_FRAME, AVIERR_INVALID_FRAME },
		{ "idx1 stream '/:'", with_idx1("/:dc", 0), AVIERR_NONE, AVIERR_INVALID_FRAME, AVIERR_INVALID_FRAME },
		{ "idx1 stream '0:'", with_idx1("0:dc", 0), AVIERR_NONE, AVIERR_INVALID_FRAME, AVIERR_INVALID_FRAME },
		{ "data chunk shorter than its header", with_idx1(nullptr, 0xfffffffc), AVIERR_NONE, AVIERR_INVALID_DATA, AVIERR_INVALID_FRAME },
		{ "data chunk past the end", with_idx1(nullptr, 0x1000), AVIERR_NONE, AVIERR_READ_ERROR, AVIERR_INVALID_FRAME },
		{ "short strh", movie({ list("LIST", "strl", { chunk("strh", bytes(20, 0)), chunk("strf", strf_video(2, 1, 16, "YUY2")) }) }, {}),
			AVIERR_INVALID_DATA, AVIERR_NONE, AVIERR_NONE },
		{ "short strf", movie({ list("LIST", "strl", { chunk("strh", strh("vids", 1000, 60000, 1)), chunk("strf", bytes(12, 0)) }) }, {}),
			AVIERR_INVALID_DATA, AVIERR_NONE, AVIERR_NONE },
		{ "huffyuv frame of 2 bytes", movie({ hfyu_strl(eights) }, { { "00dc", { 1, 2 } } }),
			AVIERR_NONE, AVIERR_INVALID_DATA, AVIERR_INVALID_FRAME },
		{ "empty huffyuv frame", movie({ hfyu_strl(eights) }, { { "00dc", {} } }),
			AVIERR_NONE, AVIERR_INVALID_DATA, AVIERR_INVALID_FRAME },
		{ "huffyuv without tables", movie({ list("LIST", "strl", { chunk("strh", strh("vids", 1000, 60000, 1)),
				chunk("strf", strf_video(2, 1, 16, "HFYU")) }) }, { { "00dc", frame } }),
			AVIERR_NONE, AVIERR_INVALID_DATA, AVIERR_INVALID_FRAME },
		{ "256 codes of 7 bits", movie({ hfyu_strl({ 7, 255, 7, 1, 8, 255, 8, 1, 8, 255, 8, 1 }) }, {}),
			AVIERR_INVALID_DATA, AVIERR_NONE, AVIERR_NONE },
		{ "one code of 1 bit and 255 of 8", movie({ hfyu_strl({ 1, 1, 8, 255, 8, 255, 8, 1, 8, 255, 8, 1 }) }, {}),
			AVIERR_INVALID_DATA, AVIERR_NONE, AVIERR_NONE },
		{ "code lengths cut short", movie({ hfyu_strl({ 8, 255, 8, 1, 8, 255, 8, 1, 8, 255, 8, 0 }) }, {}),
			AVIERR_INVALID_DATA, AVIERR_NONE, AVIERR_NONE },
	};
	// clang-format on

	temp_file file("damaged.avi");
	bitmap_t back(4, 2, BITMAP_FORMAT_YUY16);
	for (const auto &c : cases)
	{
		file.save(c.file);
		avi_file *avi;
		ASSERT_EQ(c.open, avi_open_movie(file.path.c_str(), &avi)) << c.name;
		// After a failed open there is no movie to read from or to close.
		if (c.open != AVIERR_NONE)
			continue;
		EXPECT_EQ(c.frame0, avi_read_frame_yuv(avi, 0, &back)) << c.name;
		EXPECT_EQ(c.frame1, avi_read_frame_yuv(avi, 1, &back)) << c.name;
		avi_close_movie(avi);
	}
}

TEST(Avi, SeparateAudioStreamsJoinIntoChannels)
{
	temp_file file("two.avi");
	auto strl_audio = [](uint32_t rate) {
		return list("LIST", "strl", { chunk("strh", strh("auds", 1, rate, 4)), chunk("strf", strf_audio(1, rate, 8)) });
	};
	// Eight-bit samples are unsigned with silence at 0x80 and are scaled by 256 on reading: 0x81
	// gives 256, 0x00 gives -32768, 0xff gives 127 x 256 = 32512 and 0x7f gives -256.
	bytes left = { 0x80, 0x81, 0x00, 0xff }, right = { 0x7f, 0x80, 0x80, 0x80 };
	file.save(movie({ strl_audio(22050), strl_audio(22050) }, { { "00wb", left }, { "01wb", right } }));

	avi_file *avi;
	ASSERT_EQ(AVIERR_NONE, avi_open_movie(file.path.c_str(), &avi));
	EXPECT_EQ(2u, avi_info(avi)->audio_channels);
	EXPECT_EQ(8u, avi_info(avi)->audio_sample_bits);
	int16_t out[4];
	ASSERT_EQ(AVIERR_NONE, avi_read_samples(avi, 0, 0, 4, out));
	EXPECT_EQ(0, out[0]);
	EXPECT_EQ(256, out[1]);
	EXPECT_EQ(-32768, out[2]);
	EXPECT_EQ(32512, out[3]);
	ASSERT_EQ(AVIERR_NONE, avi_read_samples(avi, 1, 0, 1, out));
	EXPECT_EQ(-256, out[0]);
	avi_close_movie(avi);

	// Streams can only be joined into channels when their rates agree; the mismatch is found at
	// open, without any sound data.
	file.save(movie({ strl_audio(22050), strl_audio(44100) }, {}));
	EXPECT_EQ(AVIERR_INCOMPATIBLE_AUDIO_STREAMS, avi_open_movie(file.path.c_str(), &avi));
}

// HuffYUV: 4 x 2 frame, left prediction; every code 8 bits long, so symbol s
// has the code s and the bit stream is the symbols themselves
TEST(Avi, HuffyuvFramesDecodeWithLeftPrediction)
{
	// The predictor is the first byte of the codec data and the three code tables start at the
	// fifth.
	auto huffyuv_strf = [](uint8_t predictor) {
		bytes extra = { predictor, 16, 0, 0 };
		for (int t = 0; t < 3; t++)
			extra.insert(extra.end(), { 8, 255, 8, 1 });      // 256 lengths of 8
		return strf_video(4, 2, 16, "HFYU", extra);
	};
	// raw first pixels, then per pixel luma and chroma residuals 1 and 2
	bytes stream = { 0x10, 0x20, 0x11, 0x30 };
	bytes symbols;
	// The frame has eight pixels and the first two are stored raw, so six remain with a luma and a
	// chroma residual each.
	for (int i = 0; i < 6; i++)
		symbols.insert(symbols.end(), { 1, 2 });
	while (symbols.size() % 4)
		symbols.push_back(0);
	// The bit stream is read in 32-bit little-endian words from the top bit down, so each group of
	// four bytes is stored reversed; k ^ 3 maps 0, 1, 2, 3 to 3, 2, 1, 0. The padding above keeps
	// the index inside the vector.
	for (size_t k = 0; k < symbols.size(); k++)
		stream.push_back(symbols[k ^ 3]);

	temp_file file("hfyu.avi");
	auto strl = [&](uint8_t predictor) {
		return list("LIST", "strl", { chunk("strh", strh("vids", 1000, 60000, 1)), chunk("strf", huffyuv_strf(predictor)) });
	};
	file.save(movie({ strl(0x40) }, { { "00dc", stream } }));

	avi_file *avi;
	ASSERT_EQ(AVIERR_NONE, avi_open_movie(file.path.c_str(), &avi));
	EXPECT_EQ(FORMAT_HFYU, avi_info(avi)->video_format);
	bitmap_t back(4, 2, BITMAP_FORMAT_YUY16);
	// Luma adds to the pixel before, chroma to the pixel two before, since its two components
	// alternate. After 0x1020 and 0x1130 comes luma 0x11 + 1 and chroma 0x20 + 2, so 0x1222. The
	// prediction runs on from the end of row 0 into row 1.
	ASSERT_EQ(AVIERR_NONE, avi_read_frame_yuv(avi, 0, &back));
	// clang-format off
	const uint16_t expected[8] = {
		0x1020, 0x1130, 0x1222, 0x1332,
		0x1424, 0x1534, 0x1626, 0x1736,
	};
	// clang-format on
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(expected[i], *bitmap_addr16(&back, i / 4, i % 4)) << i;
	avi_close_movie(avi);

	// gradient and median prediction are refused
	for (uint8_t predictor : { uint8_t(1), uint8_t(2), uint8_t(0x42) })
	{
		file.save(movie({ strl(predictor) }, { { "00dc", stream } }));
		EXPECT_EQ(AVIERR_UNSUPPORTED_VIDEO_FORMAT, avi_open_movie(file.path.c_str(), &avi)) << int(predictor);
	}
}

TEST(Avi, DumpPrintsTheChunkTree)
{
	temp_file file("dump.avi");
	file.save(movie({ list("LIST", "strl", { chunk("strh", strh("auds", 1, 8000, 2)), chunk("strf", strf_audio(1, 8000, 16)) }) },
			{ { "00wb", { 1, 2, 3, 4 } } }));
	avi_file *avi;
	ASSERT_EQ(AVIERR_NONE, avi_open_movie(file.path.c_str(), &avi));
	// The dump goes to standard output. Capture starts after the open, so the text begins with the
	// first chunk line.
	testing::internal::CaptureStdout();
	avi_dump_chunks(avi);
	std::string out = testing::internal::GetCapturedStdout();
	avi_close_movie(avi);
	EXPECT_EQ(0u, out.find("chunk = RIFF, size=")) << out;
	EXPECT_NE(std::string::npos, out.find("type = AVI \n    chunk = LIST, size=")) << out;
	EXPECT_NE(std::string::npos, out.find("        chunk = 00wb, size=4 (")) << out;
	// Each level indents by four blanks and the data bytes by three more, so at depth 2 they start
	// after 11.
	EXPECT_NE(std::string::npos, out.find("           01 02 03 04 \n")) << out;
}

// Lists nested thousands deep, dumped on a thread whose stack could not
// hold one call per level.
TEST(Avi, DumpWalksDeeplyNestedListsWithoutRecursion)
{
	const int depth = 1500;
	bytes nested = chunk("JUNK", { 1, 2 });
	// Each turn wraps the previous result in another 12-byte list header, so the innermost chunk
	// is the one created first.
	for (int i = 0; i < depth; i++)
		nested = list("LIST", "deep", { nested });
	temp_file file("nested.avi");
	// The nested lists follow 'movi' at depth 1, which puts the innermost chunk at depth 1501.
	file.save(list("RIFF", "AVI ", { list("LIST", "hdrl", { chunk("avih", avih(0)) }), list("LIST", "movi", {}), nested }));
	avi_file *avi;
	ASSERT_EQ(AVIERR_NONE, avi_open_movie(file.path.c_str(), &avi));

	testing::internal::CaptureStdout();
	pthread_attr_t attr;
	pthread_attr_init(&attr);
	// 64 KB shared by 1500 levels leaves about 43 bytes for each, too little for a call frame per
	// level.
	pthread_attr_setstacksize(&attr, 64 * 1024);
	pthread_t thread;
	ASSERT_EQ(0, pthread_create(&thread, &attr, [](void *movie) -> void * {
		avi_dump_chunks(static_cast<avi_file *>(movie));
		return nullptr;
	}, avi));
	// The thread must have finished before the output is collected and the movie closed.
	pthread_join(thread, nullptr);
	pthread_attr_destroy(&attr);
	std::string out = testing::internal::GetCapturedStdout();
	avi_close_movie(avi);

	size_t lists = 0;
	for (size_t at = out.find("type = deep\n"); at != std::string::npos; at = out.find("type = deep\n", at + 1))
		lists++;
	EXPECT_EQ(size_t(depth), lists);
	// the innermost chunk and its bytes come last
	const std::string indent(4 * (depth + 1), ' ');
	// The leading newline ties the indentation to the start of a line, so a deeper indentation
	// would not match.
	const std::string tail = "\n" + indent + "chunk = JUNK, size=2 (";
	const size_t junk = out.rfind(tail);
	ASSERT_NE(std::string::npos, junk);
	// The search starts one past junk to skip the newline that begins the match. Comparing the
	// whole rest of the text proves that nothing follows the bytes.
	EXPECT_EQ(indent + "   01 02 \n", out.substr(out.find('\n', junk + 1) + 1));
}

// Reading all the sound of a long movie frame by frame walks each chunk
// record a bounded number of times, not once per read.
TEST(Avi, ReadingSoundInOrderTakesLinearSteps)
{
	temp_file file("long.avi");
	avi_movie_info info = rgb_info(1, 1, 1);
	info.audio_sample_rate = 6000;                 // 100 samples per frame
	avi_file *avi;
	ASSERT_EQ(AVIERR_NONE, avi_create_movie(file.path.c_str(), &info, &avi));
	const uint32_t frames = 3000;
	bitmap_t frame(1, 1, BITMAP_FORMAT_RGB32);
	std::vector<int16_t> sound(100);
	for (uint32_t f = 0; f < frames; f++)
	{
		ASSERT_EQ(AVIERR_NONE, avi_write_frame_rgb(avi, &frame));
		for (uint32_t i = 0; i < 100; i++)
			sound[i] = ramp(0, f * 100 + i);
		ASSERT_EQ(AVIERR_NONE, avi_write_samples(avi, 0, sound.data(), 100, 0));
	}
	ASSERT_EQ(AVIERR_NONE, avi_close_movie(avi));

	// The counter keeps running across tests, so only the difference counts. It is read before the
	// open, which includes the work of loading the index.
	uint64_t before = work_count_read(WORK_AVI_CHUNKS);
	ASSERT_EQ(AVIERR_NONE, avi_open_movie(file.path.c_str(), &avi));
	const uint32_t samples = avi_info(avi)->audio_samples;
	// Makes sure that the loop really covers the movie: at least 285,000 of the 300,000 samples
	// written must be there.
	ASSERT_GT(samples, 95 * frames);
	for (uint32_t first = 0; first < samples; first += 100)
	{
		ASSERT_EQ(AVIERR_NONE, avi_read_samples(avi, 0, first, 100, sound.data())) << first;
		ASSERT_EQ(ramp(0, first), sound[0]) << first;
	}
	const uint64_t steps = work_count_read(WORK_AVI_CHUNKS) - before;
	// The bound is 24,000 steps. Searching from the first chunk on each of the 3000 reads would
	// take about 3000 x 1500 = 4.5 million.
	EXPECT_LE(steps, 4u * 2 * frames);             // two chunks a frame, a few steps each

	// reading backwards still finds the right chunk
	ASSERT_EQ(AVIERR_NONE, avi_read_samples(avi, 0, 150, 1, sound.data()));
	// Sample 150 lies in the first chunk while the previous read was at the end, so a remembered
	// position must not stop the reader from going back.
	EXPECT_EQ(ramp(0, 150), sound[0]);
	avi_close_movie(avi);
}

// Past its RIFF limit (2 GB; lowered here to 1 MB, so that the test writes
// a few megabytes) the movie continues in 'AVIX' RIFFs: the first RIFF gets
// its 'idx1' at the first switch, and at close the placeholders become super
// indexes over 'ixNN' standard indexes that the reader follows.
TEST(Avi, LargeMovieContinuesInOpenDmlRiff)
{
	const uint64_t limit = 1 << 20;
	// The limit is global to the writer. Setting it returns the old value, and the destructor
	// restores that even when an ASSERT leaves the test early.
	struct limit_guard
	{
		uint64_t old;
		~limit_guard() { avi_set_riff_size_limit(old); }
	} guard = { avi_set_riff_size_limit(limit) };
	EXPECT_EQ(0x7ffffbffu, guard.old);

	temp_file file("large.avi");
	avi_movie_info info = rgb_info(64, 32, 1);
	info.video_format = FORMAT_YUY2;
	info.video_depth = 16;
	info.audio_sample_rate = 6000;
	avi_file *avi;
	ASSERT_EQ(AVIERR_NONE, avi_create_movie(file.path.c_str(), &info, &avi));

	// 64 x 32 pixels of two bytes are 4,096 bytes, so the frames alone come to 4,218,880 bytes,
	// more than four times the limit of 1,048,576.
	const uint32_t frames = 1030;                       // 4 KB each
	bitmap_t frame(64, 32, BITMAP_FORMAT_YUY16);
	std::vector<int16_t> sound(100);
	for (uint32_t f = 0; f < frames; f++)
	{
		*bitmap_addr16(&frame, 0, 0) = uint16_t(f);
		ASSERT_EQ(AVIERR_NONE, avi_write_frame_yuv(avi, &frame));
		for (uint32_t i = 0; i < 100; i++)
			sound[i] = int16_t(f * 100 + i);
		ASSERT_EQ(AVIERR_NONE, avi_write_samples(avi, 0, sound.data(), 100, 0));
	}
	ASSERT_EQ(AVIERR_NONE, avi_close_movie(avi));

	// frames and sound on every side of the switches read back through the indexes
	ASSERT_EQ(AVIERR_NONE, avi_open_movie(file.path.c_str(), &avi));
	EXPECT_EQ(frames, avi_info(avi)->video_frames);
	bitmap_t back(64, 32, BITMAP_FORMAT_YUY16);
	// A RIFF holds about 240 frames here, each 4,104 bytes with its header plus 208 for its sound,
	// so these numbers fall into different RIFFs.
	for (uint32_t f : { 0u, 200u, 300u, 555u, 1020u, 1029u })
	{
		ASSERT_EQ(AVIERR_NONE, avi_read_frame_yuv(avi, f, &back)) << f;
		EXPECT_EQ(f, *bitmap_addr16(&back, 0, 0)) << f;
	}
	for (uint32_t s : { 7u, 260 * 100 + 7u, 700 * 100 + 99u, 1025 * 100 + 7u })
	{
		int16_t sample;
		ASSERT_EQ(AVIERR_NONE, avi_read_samples(avi, 0, s, 1, &sample)) << s;
		// The sample is its own position wrapped to 16 bits: 70,099 is stored as 70,099 - 65,536 =
		// 4,563.
		EXPECT_EQ(int16_t(s), sample) << s;
	}
	avi_close_movie(avi);

	REQUIRE_OUTSIDE_TOOL("python3 -c 'import struct'", "python3 for the outside check");
	std::vector<riff_chunk> tree = python_tree(file.path);
	std::vector<riff_chunk> top, indexes;
	uint64_t idx1_size = 0, first_riff_frames = 0, first_riff_sound = 0;
	for (const auto &c : tree)
	{
		EXPECT_EQ(0u, c.offset & 1);
		if (c.depth == 0)
			top.push_back(c);
		if (c.type == "idx1")
			idx1_size = c.size;
		if (c.depth == 1 && (c.type == "ix00" || c.type == "ix01"))
			indexes.push_back(c);
		// The tree is in file order, so as long as one top-level chunk has been seen, the current
		// one belongs to the first RIFF.
		if (top.size() == 1 && c.depth == 2 && c.type == "00dc")
			first_riff_frames++;
		// sound chunks blanked at close were indexed at the switch already
		if (top.size() == 1 && c.depth == 2 && (c.type == "01wb" || c.type == "JUNK"))
			first_riff_sound++;
	}
	ASSERT_GE(top.size(), 4u);
	for (size_t i = 0; i < top.size(); i++)
	{
		EXPECT_EQ(i == 0 ? "AVI " : "AVIX", top[i].listtype) << i;
		EXPECT_LE(top[i].size, limit) << i;
		if (i + 1 < top.size())
		{
			// Each RIFF begins exactly where the one before ends: eight header bytes plus its
			// size.
			EXPECT_EQ(top[i].offset + 8 + top[i].size, top[i + 1].offset) << i;
		}
	}
	EXPECT_EQ(16 * (first_riff_frames + first_riff_sound), idx1_size);
	EXPECT_GT(first_riff_frames, 200u);
	EXPECT_LT(first_riff_frames, 300u);
	ASSERT_EQ(2u, indexes.size());          // one segment below 4 GB, per stream
	// One standard index covers the video frames of all RIFFs: a 24-byte header and 1030 entries
	// of eight bytes, 8,264 in all.
	EXPECT_EQ(24u + 8 * frames, indexes[0].size);

	// the super index of the video stream points at its 'ix00'
	bytes head(4096);
	FILE *f = std::fopen(file.path.c_str(), "rb");
	ASSERT_EQ(head.size(), std::fread(head.data(), 1, head.size(), f));
	std::fclose(f);
	std::string text(head.begin(), head.end());
	size_t indx = text.find("indx");
	ASSERT_NE(std::string::npos, indx);
	// The size equals the placeholder's, so nothing after it has to move. Behind the 24-byte
	// header it has room for 1,024 / 16 = 64 entries.
	EXPECT_EQ(1048u, get32(head, indx + 4));
	EXPECT_EQ(4, head[indx + 8]);                        // longs per entry
	EXPECT_EQ(1u, get32(head, indx + 12));               // entries
	EXPECT_EQ(0, std::memcmp(&head[indx + 16], "00dc", 4));
	// The first entry starts 24 bytes into the payload. Its offset field is eight bytes wide; the
	// low half is enough for a file of a few megabytes.
	EXPECT_EQ(indexes[0].offset, get32(head, indx + 32));
	// Unlike the chunk's own size field, this one includes the eight header bytes: 8,264 + 8 =
	// 8,272.
	EXPECT_EQ(8u * frames + 32, get32(head, indx + 40));
	EXPECT_EQ(frames, get32(head, indx + 44));
	EXPECT_NE(std::string::npos, text.find("indx", indx + 4));   // the audio stream's
}
