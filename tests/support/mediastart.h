// mediastart.h - a system started from the command line with one medium.
#pragma once

#include "systest.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <string>

#ifdef DRUX_PROGRAM
// The system started from the command line in a new directory with a
// zero-filled ROM set and the medium file of bytes given by option, run
// unthrottled without video or sound for seconds of emulated time. With a
// cause, the start ends with the media error's exit code 4 and the line
// " load (file) failed: cause"; without one, the run ends with 0 and no
// load failed.
inline void sys_expect_medium_start(const std::string &system, const std::string &option, const std::string &file,
                                    const std::string &bytes, const char *cause, int seconds)
{
	SCOPED_TRACE(system + " " + option + " " + file + ", " + std::to_string(bytes.size()) + " bytes");
	temp_dir dir;
	ASSERT_TRUE(dir.write(file, bytes));
	sys_write_rom_set(dir, system, {});
	int status = 0;
	const std::string out =
		sys_drux(dir.path(), system + " -rompath . " + option + " " + file + " -video none -nosound -nothrottle" +
		                         " -seconds_to_run " + std::to_string(seconds),
		         &status);
	ASSERT_TRUE(WIFEXITED(status)) << "wait status " << status << "\n" << out;
	if (cause == nullptr)
	{
		EXPECT_EQ(WEXITSTATUS(status), 0) << out;
		EXPECT_EQ(out.find(") failed: "), std::string::npos) << out;
		return;
	}
	EXPECT_EQ(WEXITSTATUS(status), 4) << out;
	EXPECT_NE(out.find(" load (" + file + ") failed: " + cause + "\n"), std::string::npos) << out;
}
#endif
