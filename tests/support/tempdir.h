// tempdir.h - scratch directories and files for the tests.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <dirent.h>
#include <errno.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

// A file whose length is more than it holds (a sysfs attribute: a page by
// its size, a few bytes by its reads), for loads that read short.
constexpr const char *SHORT_READ_FILE = "/sys/devices/system/cpu/online";

// Whole contents of a file; empty when it cannot be read.
inline std::string read_file(const std::string &path)
{
	std::string data;
	FILE *f = std::fopen(path.c_str(), "rb");
	if (f == nullptr)
		return data;
	char buf[4096];
	size_t n;
	while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
		data.append(buf, n);
	std::fclose(f);
	return data;
}

// Writes a file with the given contents, making its missing directories.
inline bool write_file(const std::string &path, const std::string &data)
{
	for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
		if (mkdir(path.substr(0, slash).c_str(), 0777) != 0 && errno != EEXIST)
			return false;
	FILE *f = std::fopen(path.c_str(), "wb");
	if (f == nullptr)
		return false;
	const bool good = std::fwrite(data.data(), 1, data.size(), f) == data.size();
	return std::fclose(f) == 0 && good;
}

inline bool file_exists(const std::string &path)
{
	struct stat st;
	return stat(path.c_str(), &st) == 0;
}

// A scratch directory under /tmp, removed with its contents.
class temp_dir
{
public:
	explicit temp_dir(const char *prefix = "drux")
	{
		std::string templ = std::string("/tmp/") + prefix + "-XXXXXX";
		if (mkdtemp(&templ[0]) != nullptr)
			m_path = templ;
	}
	~temp_dir()
	{
		if (!m_path.empty())
			nftw(m_path.c_str(), remove_entry, 16, FTW_DEPTH | FTW_PHYS);
	}
	temp_dir(const temp_dir &) = delete;
	temp_dir &operator=(const temp_dir &) = delete;

	bool ok() const { return !m_path.empty(); }
	const std::string &path() const { return m_path; }
	std::string operator/(const std::string &name) const { return m_path + "/" + name; }

	// Writes a file with the given contents, making its missing directories.
	bool write(const std::string &name, const std::string &data) const { return write_file(*this / name, data); }

	std::string read(const std::string &name) const
	{
		return file_exists(*this / name) ? read_file(*this / name) : "<missing>";
	}

	// The names in the directory (or a directory in it), "." and ".." left out.
	std::set<std::string> names(const std::string &sub = "") const
	{
		std::set<std::string> result;
		if (DIR *d = opendir((sub.empty() ? m_path : *this / sub).c_str()))
		{
			while (struct dirent *e = readdir(d))
				if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
					result.insert(e->d_name);
			closedir(d);
		}
		return result;
	}

private:
	static int remove_entry(const char *path, const struct stat *, int, struct FTW *)
	{
		chmod(path, 0700);
		return std::remove(path);
	}

	std::string m_path;
};
