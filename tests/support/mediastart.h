// mediastart.h - the program started on a system with one file given to a
// media option, as a user gives it from the command line.
#pragma once

#include "systest.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <sys/wait.h>

// The cause a file shorter than its slot's smallest image is refused with.
inline std::string medium_too_short(uint64_t length, uint64_t smallest)
{
	if (length == 0)
		return "The file is empty";
	return "The file is " + std::to_string(length) + (length == 1 ? " byte" : " bytes") +
	       " long; the smallest image is " + std::to_string(smallest) + " bytes";
}

#ifdef DRUX_PROGRAM
// The file of the bytes given to the option, in a new directory beside a
// zero-filled ROM set, run unthrottled without video or sound for seconds of
// emulated time: the program's output, and its exit code in *code (-1 where
// a signal ended it).
inline std::string sys_drux_with_medium(const std::string &system, const std::string &option, const std::string &file,
                                        const std::string &bytes, int *code, int seconds = 2)
{
	temp_dir dir;
	EXPECT_TRUE(dir.write(file, bytes));
	EXPECT_TRUE(sys_write_rom_set(dir, driver_find_by_name(system.c_str()), {}));
	int status = 0;
	const std::string out = sys_drux(dir.path(), system + " -rompath . " + option + " " + file +
	                                                 " -video none -nosound -nothrottle -seconds_to_run " +
	                                                 std::to_string(seconds),
	                                 &status);
	*code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return out;
}

// The same start, checked: with a cause, the start ends with the media
// error's exit code 4 and the line " load (file) failed: cause"; without
// one, the run ends with 0 and no load failed.
inline void sys_expect_medium_start(const std::string &system, const std::string &option, const std::string &file,
                                    const std::string &bytes, const char *cause, int seconds)
{
	SCOPED_TRACE(system + " " + option + " " + file + ", " + std::to_string(bytes.size()) + " bytes");
	int code = 0;
	const std::string out = sys_drux_with_medium(system, option, file, bytes, &code, seconds);
	if (cause == nullptr)
	{
		EXPECT_EQ(code, 0) << out;
		EXPECT_EQ(out.find(") failed: "), std::string::npos) << out;
		return;
	}
	EXPECT_EQ(code, 4) << out;
	EXPECT_NE(out.find(" load (" + file + ") failed: " + cause + "\n"), std::string::npos) << out;
}
#endif
