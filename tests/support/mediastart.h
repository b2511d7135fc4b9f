// mediastart.h - the program started on a system with one file given to a
// media option, as a user gives it from the command line.
#pragma once

#include "systest.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>

#ifdef DRUX_PROGRAM
// The file of the bytes given to the option, in a new directory beside a
// zero-filled ROM set, for two emulated seconds: the program's output, and
// its exit code in *code (-1 where a signal ended it).
inline std::string sys_drux_with_medium(const std::string &system, const std::string &option, const std::string &file,
                                        const std::string &bytes, int *code)
{
	temp_dir dir;
	EXPECT_TRUE(dir.write(file, bytes));
	EXPECT_TRUE(sys_write_rom_set(dir, driver_find_by_name(system.c_str()), {}));
	int status = 0;
	const std::string out = sys_drux(dir.path(), system + " -rompath . " + option + " " + file +
	                                                 " -video none -nosound -nothrottle -seconds_to_run 2",
	                                 &status);
	*code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return out;
}
#endif
