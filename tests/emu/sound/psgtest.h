// psgtest.h - the pitch of a chip's output as sox measures it: the samples
// go into a WAV file through the recorder, and sox's power spectrum (at
// 4 kHz, so that one bin is under 1 Hz) gives the strongest frequency
// above 50 Hz.
#pragma once

#include "emu/sound/wavwrite.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

// The strongest frequency above 50 Hz in a WAV file.
inline double sox_file_frequency(const std::string &path)
{
	int status = 0;
	const std::string text = outside_tool_output("sox '" + path + "' -n rate 4000 stat -freq 2>&1", &status);
	EXPECT_EQ(status, 0) << text;
	std::istringstream lines(text);
	std::string line;
	double best = 0, power = -1;
	while (std::getline(lines, line))
	{
		std::istringstream fields(line);
		double f, p;
		if ((fields >> f >> p) && f > 50 && p > power)
		{
			power = p;
			best = f;
		}
	}
	return best;
}

inline double sox_frequency(const std::vector<int> &samples, int rate)
{
	temp_dir scratch;
	EXPECT_TRUE(scratch.ok());
	const std::string path = scratch / "tone.wav";
	wav_recorder *wav = wav_recorder_open(path.c_str(), rate, 1);
	EXPECT_NE(wav, nullptr);
	std::vector<int32_t> values(samples.begin(), samples.end());
	wav_recorder_add_32(wav, values.data(), int(values.size()), 0);
	EXPECT_TRUE(wav_recorder_close(wav));
	return sox_file_frequency(path);
}
