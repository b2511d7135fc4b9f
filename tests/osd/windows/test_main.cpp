// The whole program run headless on the pattern system: timed runs, their
// final snapshot and the movies, read back with Python's zlib and struct;
// files that cannot be written (a file-size limit, a folder that cannot
// exist) and the termination signals.
#include "outside_tool.h"
#include "patternsys.h"
#include "programrun.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The pattern program in dir.
run_result run_program(const temp_dir &dir, const std::string &args, const run_setup &setup = {})
{
	return run_program_at(PATTERNSYS_PATH, dir, args, setup);
}

// What pngdump.py prints about a PNG or MNG file, one entry per image.
struct image
{
	int width = 0, height = 0;
	std::map<std::string, std::string> text;
	std::string pixels;   // hex, red green blue per pixel
};

struct dump
{
	bool ok = false;
	std::string error;
	int mng_width = 0, mng_height = 0, ticks = 0;
	std::vector<image> images;
};

dump read_images(const std::string &path)
{
	int status;
	const std::string out = outside_tool_output("python3 '" PNGDUMP_PATH "' '" + path + "' 2>&1", &status);
	dump d;
	image current;
	std::istringstream lines(out);
	for (std::string line; std::getline(lines, line);)
	{
		std::istringstream words(line);
		std::string kind;
		words >> kind;
		if (kind == "mhdr")
			words >> d.mng_width >> d.mng_height >> d.ticks;
		else if (kind == "size")
			words >> current.width >> current.height;
		else if (kind == "text")
		{
			const std::string rest = line.substr(5);
			const size_t eq = rest.find('=');
			current.text[rest.substr(0, eq)] = rest.substr(eq + 1);
		}
		else if (kind == "pixels")
		{
			words >> current.pixels;
			d.images.push_back(current);
			current = image();
		}
		else if (kind == "error")
			d.error = line;
		else if (kind == "end")
			d.ok = status == 0;
	}
	if (!d.ok && d.error.empty())
		d.error = out;
	return d;
}

// The pattern as pngdump.py prints it.
std::string pattern_pixels()
{
	std::string hex;
	char byte[8];
	for (int y = 0; y < PATSYS_HEIGHT; y++)
		for (int x = 0; x < PATSYS_WIDTH; x++)
		{
			const uint32_t c = patsys_color(patsys_pen(x, y));
			std::snprintf(byte, sizeof(byte), "%02x%02x%02x", (c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
			hex += byte;
		}
	return hex;
}

// Each test runs the program once in a scratch directory and reads back
// what it wrote with Python.
struct whole_program : ::testing::Test
{
	temp_dir dir;

	void SetUp() override
	{
		REQUIRE_OUTSIDE_TOOL("python3 -c 'import zlib, struct'", "python3 with zlib");
		ASSERT_TRUE(dir.ok());
	}

	// Runs "patsys -video none -nothrottle" with the arguments; true on exit 0.
	::testing::AssertionResult run(const std::string &args)
	{
		const run_result r = run_program(dir, "patsys -video none -nothrottle " + args);
		if (r.status == 0)
			return ::testing::AssertionSuccess();
		return ::testing::AssertionFailure() << "exit " << r.status << "\n" << r.output;
	}
};

TEST_F(whole_program, TimedRunWritesThePrimaryScreenAsFinalSnapshot)
{
	ASSERT_TRUE(run("-nosound -seconds_to_run 2"));

	const dump d = read_images(dir.path() + "/snap/patsys/final.png");
	ASSERT_TRUE(d.ok) << d.error;
	ASSERT_EQ(d.images.size(), 1u);
	const image &png = d.images[0];
	EXPECT_EQ(png.width, PATSYS_WIDTH);
	EXPECT_EQ(png.height, PATSYS_HEIGHT);
	EXPECT_TRUE(png.pixels == pattern_pixels()) << "the snapshot differs from the pattern";
	EXPECT_EQ(png.text.at("System"), "Test Pattern system");
	EXPECT_EQ(png.text.at("Software").compare(0, 5, "DRUX "), 0);
}

TEST_F(whole_program, MngHoldsEveryFrameAtTheScreensRate)
{
	ASSERT_TRUE(run("-nosound -seconds_to_run 1 -mngwrite movie.mng"));

	const dump d = read_images(dir.path() + "/snap/movie.mng");
	ASSERT_TRUE(d.ok) << d.error;
	EXPECT_EQ(d.mng_width, PATSYS_WIDTH);
	EXPECT_EQ(d.mng_height, PATSYS_HEIGHT);
	EXPECT_EQ(d.ticks, 60);
	// a second and the frame that ends the run
	ASSERT_GE(d.images.size(), 60u);
	EXPECT_LE(d.images.size(), 62u);
	const std::string pattern = pattern_pixels();
	for (size_t i = 0; i < d.images.size(); i++)
	{
		EXPECT_TRUE(d.images[i].pixels == pattern) << "frame " << i;
		EXPECT_EQ(d.images[i].text.size(), i == 0 ? 2u : 0u) << "frame " << i;
	}
}

// What avidump.py prints, by the first word of each line.
std::map<std::string, std::vector<std::string>> read_avi(const std::string &path)
{
	int status;
	const std::string out = outside_tool_output("python3 '" AVIDUMP_PATH "' '" + path + "' 2>&1", &status);
	std::map<std::string, std::vector<std::string>> lines;
	std::istringstream in(out);
	for (std::string line; std::getline(in, line);)
	{
		const size_t space = line.find(' ');
		lines[line.substr(0, space)].push_back(space == std::string::npos ? "" : line.substr(space + 1));
	}
	if (status != 0)
		lines["error"].push_back(out);
	return lines;
}

TEST_F(whole_program, AviHoldsFramesAndStereoSound)
{
	ASSERT_TRUE(run("-seconds_to_run 1 -samplerate 48000 -aviwrite movie.avi"));

	auto avi = read_avi(dir.path() + "/snap/movie.avi");
	ASSERT_TRUE(avi["error"].empty()) << avi["error"][0];
	ASSERT_EQ(avi["end"].size(), 1u);
	EXPECT_EQ(avi["video-rate"], std::vector<std::string>{ "60000 1000" });
	EXPECT_EQ(avi["video"], std::vector<std::string>{ "80 60 24" });
	EXPECT_EQ(avi["audio-rate"], std::vector<std::string>{ "48000 1" });
	EXPECT_EQ(avi["audio"], std::vector<std::string>{ "1 2 48000 16" });
	ASSERT_EQ(avi["frames"].size(), 1u);
	const int frames = std::stoi(avi["frames"][0]);
	EXPECT_GE(frames, 60);
	EXPECT_LE(frames, 62);
	ASSERT_EQ(avi["first"].size(), 1u);
	EXPECT_TRUE(avi["first"][0] == pattern_pixels()) << "the first frame differs from the pattern";
	// a second of sound: the DAC's level on the left, silence on the right
	ASSERT_EQ(avi["samples"].size(), 1u);
	EXPECT_NEAR(std::stoi(avi["samples"][0]), 48000, 1600);
	ASSERT_EQ(avi["channel"].size(), 2u);
	int lmin, lmax, rmin, rmax;
	ASSERT_EQ(std::sscanf(avi["channel"][0].c_str(), "0 %d %d", &lmin, &lmax), 2);
	ASSERT_EQ(std::sscanf(avi["channel"][1].c_str(), "1 %d %d", &rmin, &rmax), 2);
	EXPECT_EQ(lmax, PATSYS_DAC_DATA * 257 - 32768) << avi["channel"][0];
	EXPECT_EQ(rmin, 0);
	EXPECT_EQ(rmax, 0);
}

/* ----- files that cannot be written ----- */

// The names in the directory that are not the ones given (temporaries left).
std::set<std::string> others(const temp_dir &dir, const std::string &sub, const std::set<std::string> &expected)
{
	std::set<std::string> extra;
	for (const std::string &name : dir.names(sub))
		if (expected.count(name) == 0)
			extra.insert(name);
	return extra;
}

// Each file the program writes at the end of a run: a write cut short by the
// file-size limit keeps the old file, is said, and makes the exit code 3.
TEST_F(whole_program, AFileCutShortKeepsTheOldOneAndFailsTheRun)
{
	const struct
	{
		const char *what, *args, *dir, *name;
		rlim_t      limit;
	} cases[] = {
		{ "-wavwrite", "-seconds_to_run 1 -samplerate 48000 -wavwrite out.wav", "", "out.wav", 64 * 1024 },
		{ "-aviwrite", "-seconds_to_run 1 -aviwrite movie.avi", "snap", "movie.avi", 64 * 1024 },
		{ "-mngwrite", "-nosound -seconds_to_run 2 -mngwrite movie.mng", "snap", "movie.mng", 8 * 1024 },
		{ "final.png", "-nosound -seconds_to_run 1", "snap/patsys", "final.png", 300 },
		{ "-record", "-nosound -seconds_to_run 2 -record rec.inp", "inp", "rec.inp", 100 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		temp_dir scratch;
		const std::string target = std::string(c.dir) + (c.dir[0] ? "/" : "") + c.name;
		ASSERT_TRUE(scratch.write(target, "the old file"));
		run_setup setup;
		setup.file_size_limit = c.limit;
		const run_result r = run_program(scratch, std::string("patsys -video none -nothrottle ") + c.args, setup);
		EXPECT_EQ(r.status, 3) << r.output;
		EXPECT_NE(r.output.find("Unable to write "), std::string::npos) << r.output;
		EXPECT_EQ(scratch.read(target), "the old file");
		EXPECT_TRUE(others(scratch, c.dir, { c.name, "patsys", "snap", "cfg", "inp" }).empty());
	}
}

// A file whose folder cannot be made (a regular file stands in its way, which
// stops the superuser too) is said and makes the exit code 3.
TEST_F(whole_program, AFileThatCannotBeCreatedFailsTheRun)
{
	ASSERT_TRUE(dir.write("blocker", "a regular file"));
	const std::string blocked = dir / "blocker";
	const struct
	{
		const char *what;
		std::string args, message;
	} cases[] = {
		{ "-wavwrite", "-wavwrite " + blocked + "/out.wav", "Unable to create WAV file" },
		{ "-aviwrite", "-aviwrite " + blocked + "/movie.avi", "Unable to write " + blocked + "/movie.avi" },
		{ "-mngwrite", "-nosound -mngwrite " + blocked + "/movie.mng", "Unable to write " + blocked + "/movie.mng" },
		{ "final.png", "-nosound -snapshot_directory " + blocked, "Unable to write patsys/final.png" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		const run_result r = run_program(dir, "patsys -video none -nothrottle -seconds_to_run 1 " + c.args);
		EXPECT_EQ(r.status, 3) << r.output;
		EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
		EXPECT_EQ(dir.read("blocker"), "a regular file");
	}
}

// A write past the file-size limit fails like one to a full disk: the
// program says so and ends normally, the temporary goes.
TEST_F(whole_program, FileSizeLimitFailsTheWriteWithoutEndingTheProgram)
{
	ASSERT_TRUE(dir.write("drux.ini", "the old file"));
	run_setup setup;
	setup.file_size_limit = 1000;
	const run_result r = run_program(dir, "-createconfig", setup);
	EXPECT_EQ(r.signal, 0);
	EXPECT_EQ(r.status, 3) << r.output;
	EXPECT_NE(r.output.find("Unable to create file drux.ini"), std::string::npos) << r.output;
	EXPECT_EQ(dir.read("drux.ini"), "the old file");
	EXPECT_TRUE(others(dir, "", { "drux.ini", "blocker" }).empty());
}

/* ----- movies together, named by absolute paths ----- */

TEST_F(whole_program, AviAndMngTogetherEachHoldEveryFrameWhereTheirPathsPoint)
{
	const std::string avi_path = dir / "movies/movie.avi", mng_path = dir / "movies/movie.mng";
	ASSERT_TRUE(run("-seconds_to_run 1 -aviwrite " + avi_path + " -mngwrite " + mng_path));

	EXPECT_FALSE(file_exists(dir / "snap/movies"));
	const dump mng = read_images(mng_path);
	ASSERT_TRUE(mng.ok) << mng.error;
	auto avi = read_avi(avi_path);
	ASSERT_TRUE(avi["error"].empty()) << avi["error"][0];
	ASSERT_EQ(avi["frames"].size(), 1u);
	// the two clocks round the frame period apart: the last frame may differ
	EXPECT_NEAR(std::stoi(avi["frames"][0]), int(mng.images.size()), 1);
	EXPECT_GE(mng.images.size(), 60u);
	ASSERT_EQ(avi["samples"].size(), 1u);
	EXPECT_GT(std::stoi(avi["samples"][0]), 0);
}

/* ----- the command line ----- */

// Values that do not parse, names that match nothing: a message that names
// them and an exit code that says so; a document stays valid.
TEST_F(whole_program, RefusedValuesAndPatternsThatMatchNothing)
{
	const struct
	{
		const char *args;
		int status;
		const char *text;   // in the output
	} cases[] = {
		{ "patsys -video none -seconds_to_run abc", 6, "Illegal integer value for seconds_to_run" },
		{ "patsys -video none -seconds_to_run -5", 6, "Invalid seconds_to_run value (must be between 0 and 2147483647)" },
		{ "patsys -video none -frameskip 11", 6, "Invalid frameskip value (must be between 0 and 10)" },
		{ "-romident nosuchfile", 9, "nosuchfile: no such file or directory\n" },
		{ "-listxml nosuch", 5, "There are no Computers or Consoles named nosuch\n" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.args);
		const run_result r = run_program(dir, c.args);
		EXPECT_EQ(r.status, c.status) << r.output;
		EXPECT_NE(r.output.find(c.text), std::string::npos) << r.output;
	}

	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	int status;
	const std::string lint = outside_tool_output(
		"cd '" + dir.path() + "' && '" PATTERNSYS_PATH "' -listxml nosuch 2>/dev/null | xmllint --valid --noout - 2>&1", &status);
	EXPECT_EQ(status, 0) << lint;
}

// The closing line counts the measured emulated seconds: a 6 s run's
// measurements leave out its first second, about 5.2 s.
TEST_F(whole_program, AverageSpeedCountsTheMeasuredSeconds)
{
	const run_result r = run_program(dir, "patsys -video none -nothrottle -nosound -seconds_to_run 6");
	EXPECT_EQ(r.status, 0) << r.output;
	EXPECT_NE(r.output.find("% (5 seconds)\n"), std::string::npos) << r.output;
}

// ALSA on a host without a sound card opens no device: the silent driver
// stands in, and the user is told once (where SDL has no ALSA driver, the
// failure itself is reported).
TEST_F(whole_program, SoundThatCannotBeHeardIsSaid)
{
	run_setup alsa;
	alsa.environment = "SDL_AUDIODRIVER=alsa";
	const run_result r = run_program(dir, "patsys -video none -nothrottle -seconds_to_run 1", alsa);
	EXPECT_EQ(r.status, 0) << r.output;
	const size_t said = r.output.find("No sound device could be opened: the sound is not played\n");
	if (said != std::string::npos)
		EXPECT_EQ(r.output.find("No sound device", said + 1), std::string::npos) << "once";
	else
		EXPECT_NE(r.output.find("Error creating DirectSound"), std::string::npos) << r.output;

	const run_result quiet = run_program(dir, "patsys -video none -nothrottle -seconds_to_run 1");
	EXPECT_EQ(quiet.output.find("No sound device"), std::string::npos) << "the dummy driver asked for by name";
}

/* ----- termination signals ----- */

// The first SIGTERM ends the run the normal way: the recordings are
// finished and the configuration saved. A second one ends it at once.
TEST_F(whole_program, FirstTerminationSignalEndsTheRunCleanlyTheSecondAtOnce)
{
	run_setup once;
	once.environment = "PATSYS_SIGTERMS=1";
	const run_result r = run_program(dir, "patsys -video none -nothrottle -seconds_to_run 60 -wavwrite out.wav "
	                                      "-mngwrite movie.mng -aviwrite movie.avi", once);
	ASSERT_EQ(r.signal, 0);
	EXPECT_EQ(r.status, 0) << r.output;
	EXPECT_FALSE(file_exists(dir / "snap/patsys/final.png")) << "the run went on to its end";
	EXPECT_TRUE(file_exists(dir / "cfg/patsys.cfg"));
	int status;
	const std::string frames = outside_tool_output(
		"python3 -c \"import sys, wave; print(wave.open(sys.argv[1]).getnframes() > 0)\" '" + dir / "out.wav" + "' 2>&1",
		&status);
	EXPECT_EQ(frames, "True\n");
	const dump mng = read_images(dir / "snap/movie.mng");
	EXPECT_TRUE(mng.ok) << mng.error;
	auto avi = read_avi(dir / "snap/movie.avi");
	EXPECT_TRUE(avi["error"].empty()) << avi["error"][0];
	EXPECT_EQ(avi["end"].size(), 1u);
	EXPECT_TRUE(others(dir, "", { "out.wav", "snap", "cfg" }).empty());
	EXPECT_TRUE(others(dir, "snap", { "movie.mng", "movie.avi" }).empty());

	temp_dir second;
	run_setup twice;
	twice.environment = "PATSYS_SIGTERMS=2";
	const run_result killed = run_program(second, "patsys -video none -nothrottle -seconds_to_run 60", twice);
	EXPECT_EQ(killed.signal, SIGTERM) << killed.output;
	EXPECT_FALSE(file_exists(second / "cfg/patsys.cfg"));
}

// A system chosen in the start menu: the first SIGTERM ends the program, as
// it does for a system named on the command line (it went back to the menu).
TEST_F(whole_program, TerminationSignalEndsASystemChosenInTheStartMenu)
{
	run_setup menu;   // keys come through SDL's video events: a display of its own
	menu.videodriver = "offscreen";
	menu.environment = "PATSYS_MENU_ENTER=1 PATSYS_SIGTERMS=1";
	const run_result r = run_program(dir, "-video ddraw -nothrottle -nosound", menu);
	ASSERT_EQ(r.signal, 0) << r.output;
	EXPECT_EQ(r.output.find("back at the start menu"), std::string::npos) << r.output;
	EXPECT_EQ(r.status, 0) << r.output;
	EXPECT_TRUE(file_exists(dir / "cfg/patsys.cfg")) << "patsys ran and ended the normal way";
}

// The first SIGTERM ends the run after the timeslice it comes in, not at the
// next frame or half frame, where the host's messages are read: here the
// frames are 9 emulated seconds apart and the signal comes at 0.25 s.
TEST_F(whole_program, TerminationSignalIsTakenBetweenFrames)
{
	run_setup slow_frames;
	slow_frames.environment = "PATSYS_SIGTERMS=1 PATSYS_FRAME_SECONDS=9";
	const run_result r = run_program(dir, "patsys -video none -nothrottle -nosound -seconds_to_run 60", slow_frames);
	ASSERT_EQ(r.signal, 0) << r.output;
	EXPECT_EQ(r.status, 0) << r.output;
	const size_t at = r.output.find("patsys: exit at ");
	ASSERT_NE(at, std::string::npos) << r.output;
	EXPECT_LT(std::atof(r.output.c_str() + at + 16), 0.5) << r.output;
}

// Without a display the window renderers end the run with a message; SDL's
// drivers without output count as a display only when asked for by name.
TEST(whole_program_video, WindowRenderersNeedADisplay)
{
	temp_dir dir;
	ASSERT_TRUE(dir.ok());
	for (const char *video : { "gdi", "d3d", "ddraw" })
	{
		run_setup no_driver;
		no_driver.videodriver = nullptr;
		const run_result r =
		    run_program(dir, std::string("patsys -nosound -seconds_to_run 1 -window -video ") + video, no_driver);
		EXPECT_EQ(r.status, 3) << video;
		EXPECT_NE(r.output.find("Unable to open a window: no display is available\n"), std::string::npos)
		    << video << r.output;
	}
	// DirectDraw in full screen on a display without a size takes the
	// headless 640 x 480 instead of a 0 x 0 mode
	run_setup offscreen;
	offscreen.videodriver = "offscreen";
	const run_result r = run_program(dir, "patsys -nosound -seconds_to_run 1 -video ddraw", offscreen);
	EXPECT_EQ(r.status, 0) << r.output;
}

// "video none" builds no frame, so nothing about the view is saved, and the
// configuration file is the same after every run.
TEST(whole_program_video, VideoNoneSavesNoView)
{
	temp_dir dir;
	ASSERT_TRUE(dir.ok());
	std::string first;
	for (int run = 0; run < 2; run++)
	{
		const run_result r = run_program(dir, "patsys -video none -nothrottle -nosound -seconds_to_run 1");
		ASSERT_EQ(r.status, 0) << r.output;
		const std::string cfg = read_file(dir.path() + "/cfg/patsys.cfg");
		EXPECT_EQ(cfg.find("view="), std::string::npos) << cfg;
		if (run == 0)
			first = cfg;
		else
			EXPECT_EQ(cfg, first);
	}
}

} // namespace
