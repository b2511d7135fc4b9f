// soviet2test.h - what the Korvet, PK8000, UT-88 and Mikro-80 tests share:
// the stand-in ROMs booted, runs to their status byte, and the pitch of
// the square their last loop plays, from sysrun's -wav.
#pragma once

#include "soviet2rom.h"
#include "systest.h"

#include "drux/devices/cassette.h"
#include "emu/memory.h"

#include <string>
#include <vector>

inline uint8_t s2_peek(sys_machine &m, offs_t a)
{
	return memory_read_byte_8le(m.program(), a);
}

// Runs until the stand-in at status reports; false when it never does.
inline bool s2_run_to_status(sys_machine &m, offs_t status, int seconds = 3)
{
	for (int i = 0; i < seconds * 10; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		if (s2_peek(m, status + 1) == 0xde && s2_peek(m, status) == 0)
			return true;
	}
	return false;
}

inline void s2_play_tape(sys_machine &m)
{
	cassette_change_state(machine_find_device(m, "cassette"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
}

#ifdef SYSRUN_PATH
// The frequency of the sound sysrun writes with -wav for the ROM set in
// dir over the seconds; 0 when it wrote none.
inline double s2_wav_frequency(const temp_dir &dir, const std::string &system, int seconds)
{
	int status = -1;
	const std::string out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH "' " + system +
	                                                " -rompath . -limit " + std::to_string(seconds) + " -wav out.wav 2>&1",
	                                            &status);
	std::string bytes;
	if (FILE *f = std::fopen((dir.path() + "/out.wav").c_str(), "rb"))
	{
		char buffer[65536];
		size_t n;
		while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
			bytes.append(buffer, n);
		std::fclose(f);
	}
	if (bytes.size() < 44)
	{
		ADD_FAILURE() << "no sound written: " << out;
		return 0;
	}
	const int channels = uint8_t(bytes[22]);
	const int rate = int(uint8_t(bytes[24]) | uint8_t(bytes[25]) << 8 | uint8_t(bytes[26]) << 16);
	const std::vector<int16_t> all = sys_wav_samples(bytes);
	const std::vector<int16_t> left = channels == 2 ? sys_channel(all, 0) : all;
	return sys_tone_frequency(left, rate, left.size() / 4);
}
#endif
