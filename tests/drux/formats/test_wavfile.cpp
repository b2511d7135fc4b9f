// WAV cassette images: reading the chunks, loading 8-, 16- and 32-bit data,
// saving as 16-bit, and files whose sizes lie.
#include "formats/memio.h"

#include "drux/formats/cassimg.h"
#include "drux/formats/wavfile.h"
#include "lib/util/byteord.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Assembles WAV images in memory and checks what the loader makes of them and what a save writes
// back. chunk and riff take an optional claimed size, so the same helpers make honest files and
// lying ones; open_wav loads the result and sample_at reads it back on a 32-bit scale. Files too
// big to hold in memory go through sized_file, which makes up its bytes as they are read. An image
// handed back by open_wav belongs to the test, which closes it itself or through expect_tape.
void append(std::vector<uint8_t> &v, const char *tag)
{
	v.insert(v.end(), tag, tag + 4);
}
void append32(std::vector<uint8_t> &v, uint32_t x)
{
	uint8_t b[4];
	put_le32(b, x);
	v.insert(v.end(), b, b + 4);
}
void append16(std::vector<uint8_t> &v, uint16_t x)
{
	v.push_back(uint8_t(x));
	v.push_back(uint8_t(x >> 8));
}

// A negative byte_rate stands for the derived one. The product is taken in 32 unsigned bits and
// wraps before the division: one channel of 8 bits at 3,000,000,000 Hz gives 315,645,440, and the
// loader is expected to accept that value.
std::vector<uint8_t> fmt_chunk(uint16_t channels, uint32_t rate, uint16_t bits, uint16_t tag = 1, int32_t byte_rate = -1)
{
	std::vector<uint8_t> v;
	append(v, "fmt ");
	append32(v, 16);
	append16(v, tag);
	append16(v, channels);
	append32(v, rate);
	append32(v, byte_rate >= 0 ? uint32_t(byte_rate) : channels * rate * bits / 8);
	append16(v, uint16_t(channels * bits / 8));
	append16(v, bits);
	return v;
}

// claimed is 64 bits wide so that -1 can mean the true size while any 32-bit value, 0xffffffff
// included, can still be claimed. No pad byte follows odd-sized data.
std::vector<uint8_t> chunk(const char *tag, const std::vector<uint8_t> &data, int64_t claimed = -1)
{
	std::vector<uint8_t> v;
	append(v, tag);
	append32(v, claimed >= 0 ? uint32_t(claimed) : uint32_t(data.size()));
	v.insert(v.end(), data.begin(), data.end());
	return v;
}

// RIFF header (its size field the true one unless given) and the chunks.
std::vector<uint8_t> riff(const std::vector<std::vector<uint8_t>> &chunks, int64_t claimed = -1)
{
	std::vector<uint8_t> body;
	append(body, "WAVE");
	for (const auto &c : chunks)
		body.insert(body.end(), c.begin(), c.end());
	std::vector<uint8_t> v;
	append(v, "RIFF");
	// The size counts the "WAVE" tag and the chunks but not the eight bytes before them, so
	// riff({}) claims 4 and is 12 bytes long.
	append32(v, claimed >= 0 ? uint32_t(claimed) : uint32_t(body.size()));
	v.insert(v.end(), body.begin(), body.end());
	return v;
}

std::vector<uint8_t> pcm16(int count, int step)
{
	std::vector<uint8_t> v;
	for (int i = 0; i < count; i++)
		append16(v, uint16_t(int16_t(i * step - 1000)));
	return v;
}

struct opened
{
	cassette_error err;
	cassette_image *image;
};

opened open_wav(mem_file *file, int flags = CASSETTE_FLAG_READONLY)
{
	cassette_image *image = nullptr;
	const cassette_error err = cassette_open_formats(nullptr, file, &mem_file_procs, "wav", nullptr, flags, &image);
	return { err, image };
}

int32_t sample_at(cassette_image *image, int channel, uint32_t index)
{
	int32_t value = 0;
	cassette_get_sample(image, channel, double(index) / image->sample_frequency, 0.0, &value);
	return value;
}

// The tape's channels, rate and length; closes it.
void expect_tape(const opened &o, int channels, uint32_t rate, uint32_t samples)
{
	ASSERT_EQ(o.err, 0);
	EXPECT_EQ(o.image->channels, channels);
	EXPECT_EQ(o.image->sample_frequency, rate);
	EXPECT_EQ(o.image->sample_count, samples);
	cassette_close(o.image);
}

TEST(WavFile, AMonoFileLoadsAndSavesAsSixteenBit)
{
	mem_file file(riff({ fmt_chunk(1, 44100, 16), chunk("data", pcm16(1000, 3)) }));
	opened o = open_wav(&file, CASSETTE_FLAG_READWRITE | CASSETTE_FLAG_SAVEONEXIT);
	ASSERT_EQ(o.err, 0);
	EXPECT_EQ(o.image->channels, 1);
	EXPECT_EQ(o.image->sample_frequency, 44100u);
	EXPECT_EQ(o.image->sample_count, 1000u);
	EXPECT_EQ(o.image->flags & CASSETTE_FLAG_DIRTY, 0);
	// A 16-bit sample lands in the top half of the 32-bit value: sample 0 is -1000, read as
	// -65,536,000. The unsigned i * 3 - 1000 wraps below zero and the cast brings the sign back.
	for (uint32_t i : { 0u, 1u, 500u, 999u })
		EXPECT_EQ(sample_at(o.image, 0, i), int32_t(i * 3 - 1000) * 65536) << i;

	mem_file out;
	o.image->io.file = &out;
	ASSERT_EQ(cassette_save(o.image), 0);
	ASSERT_EQ(out.data.size(), 44u + 2000u);
	// The file is 2,044 bytes; the RIFF size leaves out the first 8, and the data size at offset
	// 40 is 1,000 samples of 2 bytes.
	EXPECT_EQ(get_le32(&out.data[4]), 2036u);
	EXPECT_EQ(get_le32(&out.data[40]), 2000u);
	// the header and the samples are the input's
	EXPECT_EQ(out.data, file.data);
	cassette_close(o.image);
}

TEST(WavFile, EightBitStereoIsUnsignedAroundTheMiddle)
{
	// Channels are interleaved, so the first two bytes are frame 0. Each byte has 128 taken off
	// and fills the top 8 bits: 0x00 gives -128 * 2^24, and 0x90 gives 144 - 128 = 16 times 2^24.
	mem_file file(riff({ fmt_chunk(2, 8000, 8), chunk("data", { 0x80, 0x00, 0xff, 0x90 }) }));
	opened o = open_wav(&file);
	ASSERT_EQ(o.err, 0);
	EXPECT_EQ(o.image->sample_count, 2u);
	EXPECT_EQ(sample_at(o.image, 0, 0), 0);
	EXPECT_EQ(sample_at(o.image, 1, 0), -128 * (1 << 24));
	EXPECT_EQ(sample_at(o.image, 0, 1), 127 * (1 << 24));
	EXPECT_EQ(sample_at(o.image, 1, 1), 16 * (1 << 24));
	cassette_close(o.image);

	std::vector<uint8_t> words;
	append32(words, 0x7fffffff);
	mem_file wide(riff({ fmt_chunk(1, 8000, 32), chunk("data", words) }));
	o = open_wav(&wide);
	ASSERT_EQ(o.err, 0);
	EXPECT_EQ(sample_at(o.image, 0, 0), 0x7fffffff);
	cassette_close(o.image);
}

TEST(WavFile, ChunksAreWalkedWithoutPadding)
{
	// an odd-sized chunk before "fmt ": the next header starts right after it
	mem_file file(riff({ chunk("LIST", { 1, 2, 3 }), fmt_chunk(1, 1000, 16), chunk("data", pcm16(4, 1)) }));
	opened o = open_wav(&file);
	ASSERT_EQ(o.err, 0);
	EXPECT_EQ(o.image->sample_count, 4u);
	cassette_close(o.image);

	// "RIFF", 4, "WAVE": a WAV with nothing in it identifies with no
	// channels and no rate, and opens as a blank tape of the default shape
	mem_file empty(riff({}));
	ASSERT_EQ(empty.data.size(), 12u);
	cassette_options opts = { 0, 0, 0 };
	cassette_image *probe = nullptr;
	// identify is called on a bare probe because opening the file replaces the zeros with the
	// default channel count and rate, which would hide them.
	ASSERT_EQ(cassette_create(nullptr, &empty, &mem_file_procs, &wavfile_format, nullptr, CASSETTE_FLAG_READWRITE, &probe), 0);
	EXPECT_EQ(wavfile_format.identify(probe, &opts), 0);
	EXPECT_EQ(opts.channels, 0);
	EXPECT_EQ(opts.sample_frequency, 0);
	cassette_close(probe);
	expect_tape(open_wav(&empty), 1, 44100, 0);
}

TEST(WavFile, StructuralFaultsAreInvalidImages)
{
	// The first 14 bytes of a format chunk end just before the bits per sample, so the width of a
	// sample cannot be known.
	std::vector<uint8_t> short_fmt = chunk("fmt ", std::vector<uint8_t>(14, 0));
	std::vector<uint8_t> notriff = riff({ fmt_chunk(1, 8000, 16) });
	notriff[0] = 'X';
	std::vector<uint8_t> notwave = riff({ fmt_chunk(1, 8000, 16) });
	notwave[8] = 'X';
	// clang-format off
	const struct { const char *what; std::vector<uint8_t> file; } cases[] = {
		{ "not RIFF", notriff },
		{ "not WAVE", notwave },
		{ "24-bit", riff({ fmt_chunk(1, 8000, 24), chunk("data", pcm16(3, 1)) }) },
		{ "not PCM", riff({ fmt_chunk(1, 8000, 16, 3) }) },
		{ "byte rate", riff({ fmt_chunk(1, 8000, 16, 1, 1234) }) },
		{ "two fmt", riff({ fmt_chunk(1, 8000, 16), fmt_chunk(1, 8000, 16) }) },
		{ "short fmt", riff({ short_fmt }) },
		{ "data first", riff({ chunk("data", pcm16(2, 1)), fmt_chunk(1, 8000, 16) }) },
		{ "no channels", riff({ fmt_chunk(0, 8000, 16), chunk("data", pcm16(2, 1)) }) },
		{ "no rate", riff({ fmt_chunk(1, 0, 16), chunk("data", pcm16(2, 1)) }) },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		mem_file file(c.file);
		opened o = open_wav(&file);
		EXPECT_EQ(o.err, CASSETTE_ERROR_INVALIDIMAGE);
		EXPECT_EQ(o.image, nullptr);
	}
}

// Any channel count and rate loads, frames longer than the transfer buffer
// included.
TEST(WavFile, AnyChannelCountAndRateLoads)
{
	// clang-format off
	const struct { uint16_t channels; uint32_t rate; uint16_t bits; uint32_t frames; } cases[] = {
		{ 9, 44100, 16, 3 }, { 1, 2000000, 16, 5 }, { 8193, 8000, 8, 2 },
		{ 2049, 11025, 32, 1 }, { 1, 3000000000u, 8, 4 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate));
		auto value = [](uint32_t frame, int channel) { return int32_t((channel * 7 + frame * 1000) % 200 - 100); };
		std::vector<uint8_t> data;
		for (uint32_t f = 0; f < c.frames; f++)
			for (int ch = 0; ch < c.channels; ch++)
				switch (c.bits)
				{
					case 8:  data.push_back(uint8_t(value(f, ch) + 128)); break;
					case 16: append16(data, uint16_t(value(f, ch))); break;
					default: append32(data, uint32_t(value(f, ch))); break;
				}
		mem_file file(riff({ fmt_chunk(c.channels, c.rate, c.bits), chunk("data", data) }));
		opened o = open_wav(&file);
		ASSERT_EQ(o.err, 0);
		// Narrow samples are moved to the top of 32 bits, by 24, 16 or 0. The shift is done
		// unsigned, as shifting a negative value left is undefined before C++20. For 16 bits, -100
		// becomes -6,553,600.
		const int shift = 32 - c.bits;
		for (uint32_t f = 0; f < c.frames; f++)
			for (int ch : { 0, c.channels / 2, c.channels - 1 })
				EXPECT_EQ(sample_at(o.image, ch, f), int32_t(uint32_t(value(f, ch)) << shift)) << f << " " << ch;
		expect_tape(o, c.channels, c.rate, c.frames);
	}
}

// A file of the size given: its first bytes, then zeros.
struct sized_file
{
	std::vector<uint8_t> head;
	uint64_t             size;
	uint64_t             pos = 0;

	static int seek(void *file, int64_t offset, int whence)
	{
		sized_file *f = static_cast<sized_file *>(file);
		// whence 1 counts from the current position, 2 from the end and any other value from the
		// start. A result below zero turns into a huge position, where read finds nothing.
		f->pos = uint64_t((whence == 1 ? int64_t(f->pos) : whence == 2 ? int64_t(f->size) : 0) + offset);
		return 0;
	}
	static size_t read(void *file, void *buffer, size_t length)
	{
		sized_file *f = static_cast<sized_file *>(file);
		// Reads stop at size, and beyond head the bytes are zeros made on the spot: 100 bytes read
		// at position 40 with a 44-byte head give four real bytes and 96 zeros when the file is
		// long enough.
		const size_t have = f->pos < f->size ? size_t(std::min<uint64_t>(length, f->size - f->pos)) : 0;
		uint8_t *out = static_cast<uint8_t *>(buffer);
		std::memset(out, 0, have);
		for (size_t i = 0; i < have && f->pos + i < f->head.size(); i++)
			out[i] = f->head[size_t(f->pos + i)];
		f->pos += have;
		return have;
	}
	static size_t write(void *, const void *, size_t) { return 0; }
	static uint64_t size_of(void *file) { return static_cast<sized_file *>(file)->size; }
};
const image_io_procs sized_file_procs = { nullptr, sized_file::seek, sized_file::read, sized_file::write,
	                                      sized_file::size_of };

// A mono 16-bit WAV of the data size given, the data all zeros.
sized_file silent_wav(uint16_t channels, uint32_t rate, uint32_t data_size)
{
	sized_file file;
	// 36 is "WAVE" (4), the format chunk (24) and the data header (8). The sum is taken in 64
	// bits, so a data size past 2^31 does not come out negative and pass for no claim.
	file.head = riff({ fmt_chunk(channels, rate, 16) }, 36 + int64_t(data_size));
	append(file.head, "data");
	append32(file.head, data_size);
	file.size = 44 + uint64_t(data_size);
	return file;
}

// Files of more than two hours of stereo at 44,100 Hz identify as what they
// say, their samples all counted.
TEST(WavFile, LongFilesIdentify)
{
	// clang-format off
	const struct { uint16_t channels; uint32_t rate; uint32_t seconds; } cases[] = {
		{ 2, 44100, 3 * 3600 }, { 9, 2000000, 100 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.channels);
		// Three hours of stereo are 1,905,120,000 bytes and the second row is 3,600,000,000, past
		// the range of a signed 32-bit size yet within the unsigned field.
		sized_file file = silent_wav(c.channels, c.rate, c.channels * 2u * c.rate * c.seconds);
		cassette_image *probe = nullptr;
		ASSERT_EQ(cassette_create(nullptr, &file, &sized_file_procs, &wavfile_format, nullptr, CASSETTE_FLAG_READWRITE,
		                          &probe), 0);
		cassette_options opts = {};
		EXPECT_EQ(wavfile_process(probe, &opts, 0), CASSETTE_ERROR_SUCCESS);
		EXPECT_EQ(opts.channels, c.channels);
		EXPECT_EQ(uint32_t(opts.sample_frequency), c.rate);
		EXPECT_EQ(opts.bits_per_sample, 16);
		cassette_close(probe);
	}
}

// A load the memory cannot take fails as out of memory and leaves no tape.
TEST(WavFile, ALoadPastTheMemoryIsRefused)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
	GTEST_SKIP() << "the sanitizers reserve the address space themselves";
#else
	// 1 GB of samples from 512 MB of file, with 256 MB of address space to spare
	sized_file file = silent_wav(1, 44100, 512u << 20);
	rlimit old;
	ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
	long pages = 0;
	if (FILE *statm = std::fopen("/proc/self/statm", "r"))
	{
		// The first number in statm is the process's whole size in pages. Failing to read it
		// leaves 0, which stops the test before any limit is set.
		if (std::fscanf(statm, "%ld", &pages) != 1)
			pages = 0;
		std::fclose(statm);
	}
	ASSERT_GT(pages, 0);
	rlimit limit = old;
	limit.rlim_cur = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
	// an address space limited more tightly already stays as it is
	if (old.rlim_cur != RLIM_INFINITY && limit.rlim_cur > old.rlim_cur)
		limit.rlim_cur = old.rlim_cur;
	// Starts as a non-null dummy that must not be followed, so that the null check at the end
	// proves the failed open cleared it.
	cassette_image *image = reinterpret_cast<cassette_image *>(&file);
	ASSERT_EQ(setrlimit(RLIMIT_AS, &limit), 0);
	const cassette_error err =
	    cassette_open_formats(nullptr, &file, &sized_file_procs, "wav", nullptr, CASSETTE_FLAG_READONLY, &image);
	// The limit goes back before anything is checked, because a failing EXPECT allocates for its
	// message. No ASSERT may come between the two setrlimit calls: it would return with the limit
	// still in place for whatever runs next in the process.
	setrlimit(RLIMIT_AS, &old);
	EXPECT_EQ(err, CASSETTE_ERROR_OUTOFMEMORY);
	EXPECT_EQ(image, nullptr);
#endif
}

TEST(WavFile, TruncatedAndLyingFilesAreReadOnlyAsFarAsTheyGo)
{
	const std::vector<uint8_t> fmt = fmt_chunk(1, 8000, 16);
	std::vector<uint8_t> truncated = riff({ fmt, chunk("data", pcm16(100, 1)) });
	truncated.resize(truncated.size() - 51);   // 74 whole samples and a half
	std::vector<uint8_t> cut_header = riff({ fmt, chunk("data", pcm16(4, 1)) });
	// Keeps the RIFF header, the whole format chunk and 5 of the 8 bytes of the data header; with
	// the format known, the tape opens with no samples. cut_fmt below keeps only 10 of the 16
	// format bytes and is refused.
	cut_header.resize(12 + 8 + 16 + 5);
	std::vector<uint8_t> cut_fmt = riff({ fmt });
	cut_fmt.resize(12 + 8 + 10);
	// clang-format off
	const struct { const char *what; std::vector<uint8_t> file; cassette_error err; uint32_t samples; } cases[] = {
		{ "data size past the end", riff({ fmt, chunk("data", pcm16(10, 1), 0xfffffff0) }), CASSETTE_ERROR_SUCCESS, 10 },
		{ "RIFF size past the end", riff({ fmt, chunk("data", pcm16(10, 1)) }, 0xffffffff), CASSETTE_ERROR_SUCCESS, 10 },
		{ "data cut short", truncated, CASSETTE_ERROR_SUCCESS, 74 },
		{ "chunk header cut short", cut_header, CASSETTE_ERROR_SUCCESS, 0 },
		{ "fmt cut short", cut_fmt, CASSETTE_ERROR_INVALIDIMAGE, 0 },
		{ "RIFF size shorter than the data", riff({ fmt, chunk("data", pcm16(10, 1)) }, 4 + 24 + 8 + 6),
		  CASSETTE_ERROR_SUCCESS, 3 },
		{ "chunk size past 32 bits", riff({ chunk("junk", { 0 }, 0xffffffff), fmt }), CASSETTE_ERROR_SUCCESS, 0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		// Data is bounded by the RIFF size as well as the file: a claim of 42 leaves 42 - 36 = 6
		// bytes, three samples. Stepping over the junk chunk in 32 bits would wrap from offset 20
		// to 19, back inside the file; the walk must end there instead, with no samples.
		mem_file file(c.file);
		opened o = open_wav(&file);
		EXPECT_EQ(o.err, c.err);
		EXPECT_EQ(file.read_past_end, 0u);
		if (o.image != nullptr)
		{
			EXPECT_EQ(o.image->sample_count, c.samples);
		}
		cassette_close(o.image);
	}
}

} // namespace

namespace {

// Tapes made by the container and saved as WAV open again with the same
// channels, rate and sample count, and the same samples.
TEST(WavFile, SavedTapesLoadAgainAsTheyWere)
{
	// clang-format off
	const struct { int channels, rate; uint32_t samples; } cases[] = {
		{ 1, 44100, 0 }, { 1, 44100, 1 }, { 1, 44100, 1000 }, { 2, 44100, 1000 }, { 1, 22050, 12345 },
		{ 1, 48000, CASSETTE_BLOCK_SAMPLES + 1 }, { 2, 11025, 8191 }, { 1, 8000, 4097 }, { 3, 44100, 5000 },
		{ 1, 1, 10 }, { 1, 96000, 100003 }, { 2, 7, 3 }, { 8, 44100, 100 }, { 9, 44100, 100 }, { 1, 2000000, 1000 },
		// a byte rate past 32 bits is written as a reader checks it
		{ 1, 536870913, 10 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		mem_file file;
		const cassette_options opts = { c.channels, 16, c.rate };
		cassette_image *image = nullptr;
		ASSERT_EQ(cassette_create(nullptr, &file, &mem_file_procs, &wavfile_format, &opts, CASSETTE_FLAG_READWRITE, &image), 0);
		std::vector<int16_t> values;
		for (uint32_t i = 0; i < c.samples; i++)
			values.push_back(int16_t(i * 37 - 20000));
		// Each channel gets the same values. A period of samples / rate seconds makes one value
		// one sample, and 2 is the byte step between values. The empty tape skips the call and
		// stays at length 0.
		for (int ch = 0; ch < c.channels && c.samples > 0; ch++)
			ASSERT_EQ(cassette_put_samples(image, ch, 0.0, double(c.samples) / c.rate, c.samples, 2, values.data(),
			                               CASSETTE_WAVEFORM_16BIT), 0);
		ASSERT_EQ(image->sample_count, c.samples);
		// At 536,870,913 Hz and 16 bits the product is 8,589,934,608, which wraps to 16 in 32
		// bits. By the formula in fmt_chunk the byte rate is then 16 / 8 = 2, not 1,073,741,826.
		ASSERT_EQ(cassette_save(image), 0);
		cassette_close(image);

		opened o = open_wav(&file);
		ASSERT_EQ(o.err, 0) << c.channels << " " << c.rate << " " << c.samples;
		EXPECT_EQ(o.image->channels, c.channels) << c.rate << " " << c.samples;
		EXPECT_EQ(o.image->sample_frequency, uint32_t(c.rate)) << c.rate << " " << c.samples;
		EXPECT_EQ(o.image->sample_count, c.samples) << c.channels << " " << c.rate;
		// At most seven points per channel are compared: for 1,000 samples the step is 143, from 0
		// to 858.
		for (uint32_t i = 0; i < c.samples; i += 1 + c.samples / 7)
			for (int ch = 0; ch < c.channels; ch++)
				EXPECT_EQ(sample_at(o.image, ch, i), int32_t(values[i]) * 65536) << c.rate << " " << i;
		cassette_close(o.image);
	}
}

// A blank WAV recorded into saves a tape that loads again; a tape whose data
// a WAV header cannot count is not saved.
TEST(WavFile, ABlankWavRecordedIntoLoadsAgainAndTapesPastAWavAreNotSaved)
{
	mem_file blank(riff({}));
	opened o = open_wav(&blank, CASSETTE_FLAG_READWRITE);
	ASSERT_EQ(o.err, 0);
	ASSERT_EQ(cassette_put_sample(o.image, 0, 0.0, 0.5, 1 << 30), 0);
	mem_file out;
	o.image->io.file = &out;
	ASSERT_EQ(cassette_save(o.image), 0);
	cassette_close(o.image);
	expect_tape(open_wav(&out), 1, 44100, 22050);

	// 2^31 samples of 16 bits: 4 GB, past the 32-bit data size
	mem_file file;
	cassette_image *image = nullptr;
	ASSERT_EQ(cassette_create(nullptr, &file, &mem_file_procs, &wavfile_format, nullptr, CASSETTE_FLAG_READWRITE, &image), 0);
	// One sample written at index 2^31 is enough to make the tape that long; the samples before it
	// alone take 4,294,967,296 bytes, one more than a 32-bit size can hold.
	ASSERT_EQ(cassette_put_sample(image, 0, double(1u << 31) / 44100, 1.0 / 44100, 1), 0);
	EXPECT_EQ(cassette_save(image), CASSETTE_ERROR_INVALIDIMAGE);
	EXPECT_EQ(file.data.size(), 0u);
	cassette_close(image);

	// no channel or no rate is no tape
	for (const cassette_options &opts : { cassette_options{ 0, 16, 44100 }, cassette_options{ 1, 16, 0 } })
	{
		// In the first round image still holds the pointer closed above, so null afterwards shows
		// that a failed create clears it.
		EXPECT_EQ(cassette_create(nullptr, &file, &mem_file_procs, &wavfile_format, &opts, CASSETTE_FLAG_READWRITE, &image),
		          CASSETTE_ERROR_INVALIDIMAGE);
		EXPECT_EQ(image, nullptr);
	}
}

} // namespace
