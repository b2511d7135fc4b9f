// x86programs.h - a self-checking x86 program through the x86 runner: the
// assembled image written to a temporary directory, run on each named CPU,
// and the run required to pass.
#pragma once

#include "assembler.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

inline void x86_program_passes(const char *runner, const asm_program &program, const std::vector<const char *> &cpus)
{
	temp_dir dir;
	std::ofstream(dir / "prog.bin", std::ios::binary)
		.write(reinterpret_cast<const char *>(program.bytes.data()), std::streamsize(program.bytes.size()));
	ASSERT_EQ(program.labels.count("pass"), 1u);
	char pass[16];
	std::snprintf(pass, sizeof(pass), "0x%X", unsigned(program.labels.at("pass")));
	for (const char *cpu : cpus)
	{
		int status = -1;
		const std::string output =
			outside_tool_output(std::string("'") + runner + "' -cpu " + cpu + " -pass " + pass + " " + (dir / "prog.bin") +
		                            " 2>&1",
		                        &status);
		EXPECT_EQ(status, 0) << cpu << ":\n" << output;
		EXPECT_NE(output.find("x86run: passed"), std::string::npos) << cpu << ":\n" << output;
	}
}
