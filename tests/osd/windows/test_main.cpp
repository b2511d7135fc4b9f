// The whole program run headless on the pattern system: timed runs, their
// final snapshot and the movies, read back with Python's zlib and struct.
#include "outside_tool.h"
#include "patternsys.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

struct run_result
{
	int         status;   // exit code, or -1 when the program did not exit
	std::string out, err;
};

// Runs the program in dir with no display and SDL's video driver given
// (empty: none asked for) and the dummy audio driver.
run_result run_program(const temp_dir &dir, const std::string &args, const std::string &videodriver = "dummy")
{
	const std::string out = dir.path() + "/stdout", err = dir.path() + "/stderr";
	const std::string video = videodriver.empty() ? "-u SDL_VIDEODRIVER " : "SDL_VIDEODRIVER=" + videodriver + " ";
	const std::string command = "cd '" + dir.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " + video +
	                            "SDL_AUDIODRIVER=dummy '" PATTERNSYS_PATH "' " + args + " >'" + out + "' 2>'" + err +
	                            "' </dev/null";
	const int status = std::system(command.c_str());
	run_result r;
	r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	r.out = read_file(out);
	r.err = read_file(err);
	return r;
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
		return ::testing::AssertionFailure() << "exit " << r.status << "\n" << r.out << r.err;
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

// Without a display the window renderers end the run with a message; SDL's
// drivers without output count as a display only when asked for by name.
TEST(whole_program_video, WindowRenderersNeedADisplay)
{
	temp_dir dir;
	ASSERT_TRUE(dir.ok());
	for (const char *video : { "gdi", "d3d", "ddraw" })
	{
		const run_result r = run_program(dir, std::string("patsys -nosound -seconds_to_run 1 -window -video ") + video, "");
		EXPECT_EQ(r.status, 3) << video;
		EXPECT_NE(r.err.find("Unable to open a window: no display is available\n"), std::string::npos) << video << r.err;
	}
	// DirectDraw in full screen on a display without a size takes the
	// headless 640 x 480 instead of a 0 x 0 mode
	const run_result r = run_program(dir, "patsys -nosound -seconds_to_run 1 -video ddraw", "offscreen");
	EXPECT_EQ(r.status, 0) << r.out << r.err;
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
		ASSERT_EQ(r.status, 0) << r.out << r.err;
		const std::string cfg = read_file(dir.path() + "/cfg/patsys.cfg");
		EXPECT_EQ(cfg.find("view="), std::string::npos) << cfg;
		if (run == 0)
			first = cfg;
		else
			EXPECT_EQ(cfg, first);
	}
}

} // namespace
