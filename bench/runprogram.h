// runprogram.h - what the system benchmarks share: writing an image file
// and running a command for the one line of its output that holds a text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

inline void bench_write_file(const std::string &path, const std::vector<uint8_t> &bytes)
{
	std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// The last line of the command's output that holds the text.
inline std::string bench_run_for_line(const std::string &command, const char *text)
{
	std::printf("%s\n", command.c_str());
	FILE *pipe = popen((command + " 2>&1").c_str(), "r");
	std::string found;
	char buffer[512];
	while (pipe != nullptr && std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
		if (std::strstr(buffer, text) != nullptr)
			found = buffer;
	if (pipe != nullptr)
		pclose(pipe);
	return found;
}
