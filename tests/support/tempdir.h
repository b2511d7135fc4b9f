// tempdir.h - a scratch directory under /tmp, removed with its contents.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

class temp_dir
{
public:
	temp_dir()
	{
		char templ[] = "/tmp/drux-osd-XXXXXX";
		if (mkdtemp(templ) != nullptr)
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

	// Writes a file with the given contents.
	bool write(const std::string &name, const std::string &data) const
	{
		FILE *f = std::fopen((*this / name).c_str(), "wb");
		if (f == nullptr)
			return false;
		bool good = std::fwrite(data.data(), 1, data.size(), f) == data.size();
		return std::fclose(f) == 0 && good;
	}

	std::string read(const std::string &name) const
	{
		std::string data;
		FILE *f = std::fopen((*this / name).c_str(), "rb");
		if (f == nullptr)
			return "<missing>";
		char buf[256];
		size_t n;
		while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
			data.append(buf, n);
		std::fclose(f);
		return data;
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
