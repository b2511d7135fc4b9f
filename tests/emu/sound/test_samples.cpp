// The sample player: sets loaded from directories, archives and a shared
// set, damaged WAV files, interpolated playback, looping, rate, pause and
// volume, saved state, and the sample audit with its commands.
#include "emu/sound/samples.h"

#include "emu/audit.h"
#include "emu/clifront.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/respool.h"
#include "emu/sound.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "lib/util/byteord.h"
#include "soundtest.h"
#include "statepatch.h"
#include "tempdir.h"
#include "testmachine.h"
#include "zipwriter.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The sound tests' options with the sample player's.
std::vector<option_entry> samples_test_options()
{
	// The inherited table ends in a terminator entry; the "- 1" leaves it out, because entries
	// appended after it would not be reached. A new terminator is pushed last.
	std::vector<option_entry> entries(std::begin(sound_test_options), std::end(sound_test_options) - 1);
	entries.push_back({ "samples", "1", OPTION_BOOLEAN, "" });
	entries.push_back({ "samplepath", "samples", 0, "" });
	entries.push_back({ nullptr });
	return entries;
}

// Slots: 0 tone, 1 eight, 2 (empty), 3 missing, 4 fromshared.
const char *const sample_names[] = { "*shared", "tone.wav", "eight.wav", "", "missing.wav", "fromshared.wav", nullptr };
const samples_interface two_channels = { 2, sample_names, nullptr };

// The route gain is 1.0, so on the speaker the only scaling in the volume test is the channel's
// own volume.
MCONFIG_START(samples_config)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("samples", SOUND_SAMPLES, 0)
	MCONFIG_SOUND_CONFIG(two_channels)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
MCONFIG_END

} // namespace

// In the driver list of this program, for the sample commands.
extern const game_driver driver_samplesys;
// A const object at namespace scope has internal linkage by default. The extern declaration above,
// placed outside the unnamed namespace, lets other source files of the program refer to it.
const game_driver driver_samplesys = make_test_driver("samplesys", samples_config, GAME_SUPPORTS_SAVE);

namespace {

/* ----- WAV files ----- */

std::string le16(uint16_t v) { return std::string{ char(v & 0xff), char(v >> 8) }; }
std::string le32(uint32_t v) { return le16(uint16_t(v)) + le16(uint16_t(v >> 16)); }
std::string chunk(const std::string &tag, const std::string &body) { return tag + le32(uint32_t(body.size())) + body; }
// The RIFF length counts "WAVE" and the chunks but not the first eight bytes. For four 16-bit
// samples the chunks take 24 + 16 = 40 bytes, so the length field is 44 and the file is 52 bytes
// long.
std::string riff(const std::string &body) { return "RIFF" + le32(uint32_t(body.size() + 4)) + "WAVE" + body; }

// Builds the 16-byte PCM format body. With 1 channel, 8000 Hz and 16 bits the block align is 2 and
// the byte rate 16000.
std::string fmt_body(int format, int channels, int rate, int bits)
{
	const int align = channels * bits / 8;
	return le16(uint16_t(format)) + le16(uint16_t(channels)) + le32(uint32_t(rate)) + le32(uint32_t(rate * align)) +
	       le16(uint16_t(align)) + le16(uint16_t(bits));
}

// The cast to uint16_t keeps the two's complement bits of negative values: -2000 becomes 0xF830
// and is stored as the bytes 30 F8.
std::string pcm16(const std::vector<int16_t> &values)
{
	std::string data;
	for (int16_t v : values)
		data += le16(uint16_t(v));
	return data;
}

std::string wav16(int rate, const std::vector<int16_t> &values)
{
	return riff(chunk("fmt ", fmt_body(1, 1, rate, 16)) + chunk("data", pcm16(values)));
}

std::string wav8(int rate, const std::string &bytes)
{
	return riff(chunk("fmt ", fmt_body(1, 1, rate, 8)) + chunk("data", bytes));
}

// Neighbouring values average to whole numbers that differ from one another: 2000, 500, 1000 and,
// from the last back to the first, 2500. The playback tests can therefore compare exactly.
const std::vector<int16_t> tone = { 1000, 3000, -2000, 4000 };

// The sample directory: the system's own set in a directory and in an
// archive, and the shared set.
struct sample_dir
{
	temp_dir dir;
	sample_dir()
	{
		EXPECT_TRUE(dir.write("samplesys/tone.wav", wav16(22050, tone)));
		// The explicit length 3 is needed because the last byte is zero; the string would
		// otherwise end before it.
		const std::string eight = wav8(11025, std::string("\x80\xff\x00", 3));
		const std::vector<uint8_t> zip = make_zip({ { "eight.wav", std::vector<uint8_t>(eight.begin(), eight.end()) } });
		EXPECT_TRUE(dir.write("samplesys.zip", std::string(zip.begin(), zip.end())));
		EXPECT_TRUE(dir.write("shared/fromshared.wav", wav16(44100, { 7, 8, 9 })));
		// The same name as in the system's own set but with other contents, so a test can tell
		// which of the two was loaded.
		EXPECT_TRUE(dir.write("shared/tone.wav", wav16(8000, { 1 })));
	}
};

struct samples_fixture : ::testing::Test
{
	// Members are initialised in order of declaration: opts takes a pointer into entries, so
	// entries must come first. The machine is declared after the options and the sample directory
	// and so is destroyed before them.
	std::vector<option_entry> entries = samples_test_options();
	scoped_options opts{ entries.data() };
	sample_dir samples;
	std::unique_ptr<test_machine> tm;
	running_device *dev = nullptr;

	void SetUp() override
	{
		// The expected steps and outputs rest on this rate: a 22050 Hz sample advances half a
		// sample per output, a 44100 Hz one a whole sample.
		opts.set("samplerate", "44100");
		opts.set("samplepath", samples.dir.path());
	}

	// Kept apart from SetUp so that a test can change options before the machine exists. It must
	// run before dev, run() or step() is used.
	void start(bool with_sound = false)
	{
		tm = std::make_unique<test_machine>(&driver_samplesys);
		if (with_sound)
			tm->start_with_sound();
		else
			tm->start_with_streams();
		tm->reset();
		dev = tm->device("samples");
	}
	// Successive calls continue the channel's playback where the last call left it; the tests rely
	// on this to check positions across rate changes, pauses and state loads.
	std::vector<int> run(int channel, int count) { return run_samples(*tm, dev, count, channel); }
	// Reads the step through the saved state, as a fixed-point number with 24 fraction bits:
	// 0x1000000 is one sample per output. The key contains the registered expression text
	// literally, so renaming that entry breaks this lookup.
	uint32_t step(int channel)
	{
		return saved_value<uint32_t>(*tm, "Samples/samples/" + std::to_string(channel) + "/info->channel[i].step");
	}
};

TEST_F(samples_fixture, ASetLoadsFromDirectoriesArchivesAndTheSharedSet)
{
	start();
	const loaded_samples *set = samples_load_set(*tm, sample_names, "samplesys");
	ASSERT_NE(set, nullptr);
	// Six names give five entries: "*shared" takes no number, while the empty name keeps its place
	// so that later numbers do not shift.
	ASSERT_EQ(set->total, 5);

	const loaded_sample &t = set->sample[0];
	ASSERT_NE(t.data, nullptr);
	EXPECT_EQ(t.frequency, 22050u);
	EXPECT_EQ(std::vector<int16_t>(t.data, t.data + t.length), tone);   // the own set before the shared one

	const loaded_sample &e = set->sample[1];
	ASSERT_NE(e.data, nullptr);
	EXPECT_EQ(e.frequency, 11025u);
	// 8-bit WAV data is unsigned around 0x80 and is widened by 256: 0x80 gives 0, 0xFF gives 127 *
	// 256 = 32512 and 0x00 gives -128 * 256 = -32768.
	EXPECT_EQ(std::vector<int16_t>(e.data, e.data + e.length), (std::vector<int16_t>{ 0, 32512, -32768 }));

	EXPECT_EQ(set->sample[2].data, nullptr);   // empty name
	EXPECT_EQ(set->sample[3].data, nullptr);   // missing everywhere
	const loaded_sample &s = set->sample[4];
	ASSERT_NE(s.data, nullptr);
	EXPECT_EQ(std::vector<int16_t>(s.data, s.data + s.length), (std::vector<int16_t>{ 7, 8, 9 }));

	EXPECT_EQ(samples_load_set(*tm, nullptr, "samplesys"), nullptr);
	// A list that names a shared set but no sample yields no set at all, unlike a list whose files
	// are missing.
	const char *const only_shared[] = { "*shared", nullptr };
	EXPECT_EQ(samples_load_set(*tm, only_shared, "samplesys"), nullptr);
}

// Damaged and unusable files leave their entry empty; a data chunk longer
// than the file gives the samples that are there.
TEST_F(samples_fixture, DamagedFilesAreRefusedOrCut)
{
	start();
	const std::string fmt16 = chunk("fmt ", fmt_body(1, 1, 8000, 16));
	const std::string data3 = chunk("data", pcm16({ 1, 2, 3 }));
	// Layout for the cuts below: the RIFF header fills bytes 0 to 11, the fmt chunk 12 to 35, the
	// data header 36 to 43 and the samples 44 to 49. A cut at 30 thus falls inside the fmt body
	// and one at 40 inside the data header.
	const std::string good = riff(fmt16 + data3);
	// clang-format off
	const struct { const char *what; std::string file; uint32_t length; } cases[] = {
		{ "good", good, 3 },
		{ "empty file", "", 0 },
		{ "cut in the RIFF header", good.substr(0, 6), 0 },
		{ "wrong magic", "RIFX" + good.substr(4), 0 },
		{ "not WAVE", good.substr(0, 8) + "AVI " + good.substr(12), 0 },
		{ "cut in the fmt chunk", good.substr(0, 30), 0 },
		{ "cut in a chunk header", good.substr(0, 40), 0 },
		{ "not PCM", riff(chunk("fmt ", fmt_body(3, 1, 8000, 16)) + data3), 0 },
		{ "stereo", riff(chunk("fmt ", fmt_body(1, 2, 8000, 16)) + data3), 0 },
		{ "24 bits", riff(chunk("fmt ", fmt_body(1, 1, 8000, 24)) + data3), 0 },
		{ "short fmt chunk", riff(chunk("fmt ", fmt_body(1, 1, 8000, 16).substr(0, 12)) + data3), 0 },
		{ "no data chunk", riff(fmt16), 0 },
		{ "empty data chunk", riff(fmt16 + chunk("data", "")), 0 },
		{ "one byte of 16-bit data", riff(fmt16 + chunk("data", "x")), 0 },
		{ "data longer than the file", riff(fmt16 + "data" + le32(100000) + pcm16({ 5, 6, 7 }) + "x"), 3 },
		{ "chunk length past the end", riff("JUNK" + le32(0xfffffff0u) + fmt16 + data3), 0 },
		{ "chunks skipped before and between", riff(chunk("LIST", "abcd") + fmt16 + chunk("fact", "1234") + data3), 3 },
		{ "long fmt chunk", riff(chunk("fmt ", fmt_body(1, 1, 8000, 16) + le16(0)) + data3), 3 },
		{ "RIFF length ends the search", "RIFF" + le32(12) + "WAVE" + chunk("JUNK", "abcd") + fmt16 + data3, 0 },
	};
	// clang-format on
	const char *const names[] = { "bad.wav", nullptr };
	// Three cases turn on arithmetic. Seven bytes behind an overlong data length give three whole
	// samples and the odd byte is dropped. Skipping 0xFFFFFFF0 bytes from offset 20 would wrap to
	// 4 in 32 bits. A RIFF length of 12 ends at byte 20, before the fmt chunk at 24.
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSERT_TRUE(samples.dir.write("samplesys/bad.wav", c.file));
		const loaded_samples *set = samples_load_set(*tm, names, "samplesys");
		// A bad file empties only its own entry; the set is still returned.
		ASSERT_NE(set, nullptr);
		EXPECT_EQ(set->sample[0].length, c.length);
		EXPECT_EQ(set->sample[0].data != nullptr, c.length != 0);
		if (c.length != 0)
		{
			EXPECT_EQ(set->sample[0].frequency, 8000u);
			EXPECT_NE(set->sample[0].data[0], 0);
		}
	}
}

// At twice the sample's rate every second output sample is the average of
// a sample and the next; the last one's partner is the first.
TEST_F(samples_fixture, PlaybackInterpolatesAndEnds)
{
	start();
	samples_play(dev, 0, 0, 0);
	// 22050 / 44100 of 0x1000000 is 0x800000, half a sample per output.
	EXPECT_EQ(step(0), 0x800000u);
	EXPECT_TRUE(samples_is_playing(dev, 0));
	// Four samples at half speed last eight outputs, then the channel falls silent. Even without
	// looping, the eighth output blends 4000 with the first sample, 1000, to give 2500.
	EXPECT_EQ(run(0, 11), (std::vector<int>{ 1000, 2000, 3000, 500, -2000, 1000, 4000, 2500, 0, 0, 0 }));
	EXPECT_FALSE(samples_is_playing(dev, 0));
	// -1 marks a channel that plays no numbered sample.
	EXPECT_EQ(saved_value<int32_t>(*tm, "Samples/samples/0/info->channel[i].source_num"), -1);

	samples_play(dev, 1, 0, 1);
	EXPECT_EQ(run(1, 12), (std::vector<int>{ 1000, 2000, 3000, 500, -2000, 1000, 4000, 2500, 1000, 2000, 3000, 500 }));
	EXPECT_TRUE(samples_is_playing(dev, 1));
	EXPECT_EQ(saved_value<int32_t>(*tm, "Samples/samples/1/info->channel[i].source_num"), 0);
	samples_stop(dev, 1);
	EXPECT_FALSE(samples_is_playing(dev, 1));
	EXPECT_EQ(run(1, 2), (std::vector<int>{ 0, 0 }));
}

TEST_F(samples_fixture, RatePauseAndRawData)
{
	start();
	samples_play(dev, 0, 0, 1);
	EXPECT_EQ(run(0, 2), (std::vector<int>{ 1000, 2000 }));
	// The rate is given in Hz and takes effect from the current position. Two half steps have
	// reached sample 1, so the next output is 3000.
	samples_set_rate(dev, 0, 44100);
	EXPECT_EQ(step(0), 0x1000000u);
	// The base rate stays that of the sample, whatever rate is set for playing.
	EXPECT_EQ(samples_get_base_rate(dev, 0), 22050);
	EXPECT_EQ(run(0, 3), (std::vector<int>{ 3000, -2000, 4000 }));
	// Pausing gives silence but holds the position, and the channel still counts as playing. The
	// loop had just wrapped, so it resumes with 1000.
	samples_set_paused(dev, 0, 1);
	EXPECT_EQ(run(0, 3), (std::vector<int>{ 0, 0, 0 }));
	EXPECT_TRUE(samples_is_playing(dev, 0));
	samples_set_paused(dev, 0, 0);
	EXPECT_EQ(run(0, 2), (std::vector<int>{ 1000, 3000 }));

	const int16_t raw[] = { 100, 300 };
	samples_play_raw(dev, 1, raw, 2, 44100, 0);
	EXPECT_EQ(samples_get_base_rate(dev, 1), 44100);
	EXPECT_EQ(run(1, 3), (std::vector<int>{ 100, 300, 0 }));
	// A length of zero plays nothing, even when looping is asked for.
	samples_play_raw(dev, 1, raw, 0, 44100, 1);
	EXPECT_FALSE(samples_is_playing(dev, 1));
}

// Empty and missing entries, and numbers beyond the set or the channels,
// play nothing.
TEST_F(samples_fixture, NothingToPlayIsSilence)
{
	start();
	// Entries 2 and 3 exist without data, 5 is the first number past the set. Looping is
	// requested, so the silence cannot come from a sample that simply ended.
	for (int num : { 2, 3, 5, 99, -1 })
	{
		SCOPED_TRACE(num);
		samples_play(dev, 0, num, 1);
		EXPECT_FALSE(samples_is_playing(dev, 0));
		EXPECT_EQ(run(0, 2), (std::vector<int>{ 0, 0 }));
	}
	samples_play(dev, 0, 4, 0);
	EXPECT_EQ(run(0, 4), (std::vector<int>{ 7, 8, 9, 0 }));
	// The interface has channels 0 and 1; calls for 2, -1 and 7 must do nothing, and the base rate
	// of such a channel reads as 0.
	samples_play(dev, 2, 0, 0);
	samples_set_rate(dev, -1, 100);
	samples_stop(dev, 7);
	EXPECT_FALSE(samples_is_playing(dev, 2));
	EXPECT_EQ(samples_get_base_rate(dev, 2), 0);
}

TEST_F(samples_fixture, WithSamplesOffNothingLoadsOrPlays)
{
	// Must be set before start(), since the machine is built with the options as they stand then.
	opts.set("samples", "0");
	start();
	EXPECT_EQ(samples_load_set(*tm, sample_names, "samplesys"), nullptr);
	samples_play(dev, 0, 0, 1);
	EXPECT_FALSE(samples_is_playing(dev, 0));
	EXPECT_EQ(run(0, 2), (std::vector<int>{ 0, 0 }));
}

TEST_F(samples_fixture, VolumeScalesTheChannel)
{
	start(true);
	samples_set_volume(dev, 0, 0.5f);
	samples_play(dev, 0, 0, 1);
	// The division rounds the sample period down, so four periods fall slightly short of four
	// samples; the extra 1000 attoseconds carry the run past that point.
	tm->run_until(attotime_make(0, 4 * (ATTOSECONDS_PER_SECOND / 44100) + 1000));
	EXPECT_EQ(new_samples(tm->device("mono")), (std::vector<int>{ 500, 1000, 1500, 250 }));
}

// The position is saved; the loaded state finds the sample by its number.
TEST_F(samples_fixture, PlaybackContinuesAfterAStateLoad)
{
	temp_dir scratch;
	opts.set("state_directory", scratch.path());
	start();
	std::vector<std::string> keys;
	// The loop stops at the first index without an entry. Calling rfind from position 0 tests for
	// a prefix only.
	for (int i = 0; const char *key = state_get_indexed_entry(*tm, i, nullptr, nullptr, nullptr); i++)
		if (std::string(key).rfind("Samples/samples/1/", 0) == 0)
			keys.push_back(key);
	// the registry holds its keys sorted
	EXPECT_EQ(keys, (std::vector<std::string>{
		"Samples/samples/1/info->channel[i].frac", "Samples/samples/1/info->channel[i].loop",
		"Samples/samples/1/info->channel[i].paused", "Samples/samples/1/info->channel[i].pos",
		"Samples/samples/1/info->channel[i].source_length", "Samples/samples/1/info->channel[i].source_num",
		"Samples/samples/1/info->channel[i].step" }));

	samples_play(dev, 0, 0, 0);
	// Three half steps leave the channel at sample 1 with a fraction of one half, so the first
	// output after the load is the average of 3000 and -2000, which is 500.
	EXPECT_EQ(run(0, 3), (std::vector<int>{ 1000, 2000, 3000 }));
	file_error err;
	ASSERT_EQ(state_save_file(*tm, "state_directory", "smp.sta", &err), STATERR_NONE);
	// Another sample, rate and loop flag are put on the channel first, so the load has to bring
	// back more than the position.
	samples_play(dev, 0, 4, 1);
	EXPECT_EQ(run(0, 1), (std::vector<int>{ 7 }));
	voxa_file *file;
	ASSERT_EQ(voxa_file_open("state_directory", "smp.sta", FOPEN_READ, &file), FILERR_NONE);
	ASSERT_EQ(state_read_file(*tm, file), STATERR_NONE);
	voxa_file_close(file);
	EXPECT_TRUE(samples_is_playing(dev, 0));
	// Five outputs of the original eight remain, and the silence after them shows that the saved
	// loop flag, off, came back too.
	EXPECT_EQ(run(0, 6), (std::vector<int>{ 500, -2000, 1000, 4000, 2500, 0 }));
}

// A loaded state cannot make a channel read past what it plays: data of the
// caller's (or a sample kept by number -1) keeps its own length, and the
// position inside a sample is refused beyond its 24 bits.
TEST_F(samples_fixture, ALoadedStateStaysInsideTheSource)
{
	temp_dir scratch;
	opts.set("state_directory", scratch.path());
	start();
	// four samples of caller data, then what lies beyond them
	std::vector<int16_t> raw(64, 9999);
	raw[0] = 100, raw[1] = 200, raw[2] = 300, raw[3] = 400;
	// Only four of the 64 values are offered for playing; a 9999 in the output would betray a read
	// beyond them.
	samples_play_raw(dev, 0, raw.data(), 4, 44100, 1);
	EXPECT_EQ(run(0, 1), (std::vector<int>{ 100 }));
	const std::string good = state_file_bytes(*tm, "smp.sta");

	// The file now claims 60 samples and position 50, both inside the vector but outside the four
	// that were passed. The load succeeds, yet the length of four stays in force.
	std::string patched = state_patched_value(*tm, good, "Samples/samples/0/info->channel[i].source_length", uint32_t(60));
	patched = state_patched_value(*tm, patched, "Samples/samples/0/info->channel[i].pos", uint32_t(50));
	ASSERT_EQ(state_load_bytes(*tm, "long.sta", patched), STATERR_NONE);
	EXPECT_TRUE(samples_is_playing(dev, 0));
	// looping from 50 mod 4
	EXPECT_EQ(run(0, 4), (std::vector<int>{ 300, 400, 100, 200 }));

	// 0x1000000 is the first value that needs more than 24 bits, 0xFFFFFFFF the largest possible.
	for (uint32_t frac : { 0x1000000u, 0xffffffffu })
		expect_refused_load(*tm, state_patched_value(*tm, good, "Samples/samples/0/info->channel[i].frac", frac),
		                    "State not loaded: the sample player's position within a sample is out of range");
}

/* ----- the audit and the commands ----- */

TEST_F(samples_fixture, TheAuditFindsEachNamedFile)
{
	// No machine is started here; the audit works from the options and the driver alone.
	audit_record *records = nullptr;
	const int count = audit_sample_set(opts, &driver_samplesys, &records);
	// The shared set's name and the empty name get no record, so six names give four, in list
	// order. The count is asserted because the loop below indexes both arrays by it.
	ASSERT_EQ(count, 4);
	const struct { const char *name; int status; } expected[] = {
		{ "tone.wav", AUDIT_GOOD }, { "eight.wav", AUDIT_GOOD }, { "missing.wav", AUDIT_NOT_FOUND }, { "fromshared.wav", AUDIT_GOOD },
	};
	for (int i = 0; i < count; i++)
	{
		EXPECT_STREQ(records[i].name, expected[i].name);
		EXPECT_EQ(records[i].type, AUDIT_KIND_SAMPLE);
		EXPECT_EQ(records[i].status, expected[i].status) << expected[i].name;
	}
	// The records belong to the caller, who frees them through the global pool.
	global_pool_free_object(records);

	game_driver none = make_test_driver("nosamples", nullptr);
	EXPECT_EQ(audit_sample_set(opts, &none, &records), 0);
	// The pointer still held the freed records before this call, so the audit itself must reset it
	// when there is nothing to report.
	EXPECT_EQ(records, nullptr);
}

TEST_F(samples_fixture, VerifyAndListCommands)
{
	channel_capture out({ OUTPUT_CHANNEL_INFO, OUTPUT_CHANNEL_ERROR });
	// A single missing file makes the whole set bad, and only the files that fail are listed.
	EXPECT_EQ(info_verifysamples(opts, "samplesys"), CLI_EXIT_BAD_SETS);
	EXPECT_EQ(out.text(), "samplesys: missing.wav - NOT FOUND\nsampleset samplesys is bad\n1 samplesets found, 0 were OK.\n");

	// Supplying the one missing file turns the same set good; the next call also finds it by
	// wildcard.
	ASSERT_TRUE(samples.dir.write("samplesys/missing.wav", wav16(8000, { 1 })));
	out.clear();
	EXPECT_EQ(info_verifysamples(opts, "sample*"), CLI_EXIT_OK);
	EXPECT_EQ(out.text(), "sampleset samplesys is good\n1 samplesets found, 1 were OK.\n");

	out.clear();
	EXPECT_EQ(info_verifysamples(opts, "dactone"), CLI_EXIT_NO_SUCH_SYSTEM);
	EXPECT_EQ(out.text(), "sampleset \"dactone\" not supported!\n");

	out.clear();
	EXPECT_EQ(info_listsamples(opts, "samplesys"), CLI_EXIT_OK);
	// The list prints the names as the driver gives them, with the star of the shared set and a
	// blank line for the empty entry.
	EXPECT_EQ(out.text(), "*shared\ntone.wav\neight.wav\n\nmissing.wav\nfromshared.wav\n");
}

} // namespace
