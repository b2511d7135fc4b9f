// golden.h - comparing an output with a file of the expected text kept
// beside the test. With DRUX_UPDATE_GOLDEN set the file is rewritten from
// the output instead (and the comparison passes).
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// The directory of a source file, whose name may be relative to the build
// directory (a compiler cache with a base directory compiles with relative
// names).
inline std::string golden_source_dir(const std::string &file)
{
	const std::string dir = file.substr(0, file.find_last_of('/'));
#ifdef DRUX_BUILD_DIR
	if (!dir.empty() && dir[0] != '/')
		return std::string(DRUX_BUILD_DIR) + "/" + dir;
#endif
	return dir;
}

// The data directory beside the source file that includes this header.
#define GOLDEN_DIR (golden_source_dir(__FILE__) + "/data/")

inline std::string golden_read(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

// The expected text of the golden file, after an update when asked for.
inline std::string golden_expect(const std::string &path, const std::string &actual)
{
	const char *update = std::getenv("DRUX_UPDATE_GOLDEN");
	if (update != nullptr && *update != 0)
		std::ofstream(path, std::ios::binary) << actual;
	return golden_read(path);
}

// The text with what follows prefix on its first line that has it replaced
// (a build date, a path), so that the rest can be compared.
inline std::string golden_mask(std::string text, const std::string &prefix, const std::string &replacement)
{
	const size_t at = text.find(prefix);
	if (at == std::string::npos)
		return text;
	const size_t from = at + prefix.size();
	const size_t end = text.find('\n', from);
	return text.replace(from, (end == std::string::npos ? text.size() : end) - from, replacement);
}
