// statefile.h - a save-state round trip for the device tests: save into
// the scratch directory, load back.
#pragma once

#include "mediatest.h"

#include "emu/fileio.h"
#include "emu/state.h"

#include <gtest/gtest.h>

inline void save_state_file(running_machine *machine, const char *name)
{
	file_error err;
	ASSERT_EQ(state_save_file(machine, "state_directory", name, &err), STATERR_NONE);
}

inline void load_state_file(running_machine *machine, const char *name)
{
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", name, FOPEN_READ, &file), FILERR_NONE);
	EXPECT_EQ(state_read_file(machine, file), STATERR_NONE) << state_refusal(machine);
	voxa_file_close(file);
}
