// hostfile.cpp - files, directories and paths on POSIX.
#include "osd/host/hostfile.h"
#include "osd/host/hosttext.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct host_find
{
	DIR *       dir;
	std::string path;          // the directory, ending in "/"
};

namespace {

// The POSIX form of a wide name: UTF-8 with "\\" taken as "/".
bool native_path(const char16_t *path, std::string &out)
{
	if (!host_wide_to_utf8_string(path, out))
		return false;
	for (char &c : out)
		if (c == '\\')
			c = '/';
	return true;
}

// ENOENT names a missing file or, when the parent is missing too, a
// missing path.
uint32_t missing_error(const std::string &path)
{
	size_t slash = path.find_last_of('/');
	if (slash == std::string::npos || slash == 0)
		return HOST_ERROR_FILE_NOT_FOUND;
	struct stat st;
	std::string parent = path.substr(0, slash);
	if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
		return HOST_ERROR_PATH_NOT_FOUND;
	return HOST_ERROR_FILE_NOT_FOUND;
}

uint32_t errno_error(int err, const std::string &path)
{
	return (err == ENOENT) ? missing_error(path) : host_error_from_errno(err);
}

// A handle not opened for the transfer is refused like any access.
uint32_t transfer_error(int err)
{
	return (err == EBADF) ? HOST_ERROR_ACCESS_DENIED : host_error_from_errno(err);
}

bool fill_find_data(const std::string &full, const char *name, host_find_data *data)
{
	if (host_multibyte_to_wide(HOST_CP_UTF8, name, -1, data->name, int(sizeof(data->name) / sizeof(data->name[0]))) == 0)
		return false;
	struct stat st;
	if (stat(full.c_str(), &st) != 0 && lstat(full.c_str(), &st) != 0)
	{
		data->attributes = HOST_FILE_ATTRIBUTE_NORMAL;
		data->size = 0;
		return true;
	}
	data->attributes = S_ISDIR(st.st_mode) ? HOST_FILE_ATTRIBUTE_DIRECTORY : HOST_FILE_ATTRIBUTE_NORMAL;
	data->size = S_ISDIR(st.st_mode) ? 0 : uint64_t(st.st_size);
	return true;
}

// Skips names that have no UTF-16 form (not valid UTF-8).
uint32_t read_next(host_find *find, host_find_data *data)
{
	for (;;)
	{
		errno = 0;
		struct dirent *ent = readdir(find->dir);
		if (ent == nullptr)
			return errno ? host_error_from_errno(errno) : HOST_ERROR_NO_MORE_FILES;
		if (fill_find_data(find->path + ent->d_name, ent->d_name, data))
			return HOST_ERROR_SUCCESS;
	}
}

bool is_wildcard(const std::string &part)
{
	return part == "*" || part == "*.*";
}

uint32_t copy_contents(int in, int out)
{
	char buffer[65536];
	for (;;)
	{
		ssize_t got = read(in, buffer, sizeof(buffer));
		if (got < 0)
		{
			if (errno == EINTR)
				continue;
			return host_error_from_errno(errno);
		}
		if (got == 0)
			return HOST_ERROR_SUCCESS;
		for (ssize_t done = 0; done < got; )
		{
			ssize_t put = write(out, buffer + done, size_t(got - done));
			if (put < 0)
			{
				if (errno == EINTR)
					continue;
				return host_error_from_errno(errno);
			}
			done += put;
		}
	}
}

} // anonymous namespace

uint32_t host_error_from_errno(int err)
{
	switch (err)
	{
		case 0:         return HOST_ERROR_SUCCESS;
		case ENOENT:    return HOST_ERROR_FILE_NOT_FOUND;
		case ENOTDIR:   return HOST_ERROR_PATH_NOT_FOUND;
		case EACCES:
		case EPERM:
		case EROFS:
		case EISDIR:    return HOST_ERROR_ACCESS_DENIED;
		case ENOMEM:    return HOST_ERROR_OUTOFMEMORY;
		case EBUSY:
		case ETXTBSY:   return HOST_ERROR_SHARING_VIOLATION;
		case EEXIST:    return HOST_ERROR_ALREADY_EXISTS;
		default:        return HOST_ERROR_GEN_FAILURE;
	}
}

/* ----- files ----- */

uint32_t host_file_create(const char16_t *path, uint32_t access, host_disposition disposition, int *fd)
{
	*fd = -1;
	std::string name;
	if (!native_path(path, name))
		return HOST_ERROR_INVALID_NAME;

	int flags = O_CLOEXEC;
	if ((access & HOST_ACCESS_READ) && (access & HOST_ACCESS_WRITE))
		flags |= O_RDWR;
	else if (access & HOST_ACCESS_WRITE)
		flags |= O_WRONLY;
	else
		flags |= O_RDONLY;

	if (disposition == HOST_CREATE_ALWAYS)
	{
		// Devices are opened as they are, never truncated.
		struct stat st;
		bool device = stat(name.c_str(), &st) == 0 && (S_ISBLK(st.st_mode) || S_ISCHR(st.st_mode));
		if (!device)
			flags |= O_CREAT | O_TRUNC;
	}

	int handle;
	do
		handle = open(name.c_str(), flags, 0666);
	while (handle < 0 && errno == EINTR);
	if (handle < 0)
		return errno_error(errno, name);

	struct stat st;
	if (fstat(handle, &st) == 0 && S_ISDIR(st.st_mode))
	{
		close(handle);
		return HOST_ERROR_ACCESS_DENIED;
	}
	*fd = handle;
	return HOST_ERROR_SUCCESS;
}

uint32_t host_file_size(int fd, uint64_t *size)
{
	struct stat st;
	if (fstat(fd, &st) != 0)
		return host_error_from_errno(errno);
	*size = uint64_t(st.st_size);
	return HOST_ERROR_SUCCESS;
}

uint32_t host_file_read(int fd, void *buffer, uint64_t offset, uint32_t count, uint32_t *actual)
{
	uint32_t done = 0;
	*actual = 0;
	if (offset > uint64_t(INT64_MAX))
		return HOST_ERROR_GEN_FAILURE;
	while (done < count)
	{
		ssize_t got = pread(fd, static_cast<char *>(buffer) + done, count - done, off_t(offset + done));
		if (got < 0)
		{
			if (errno == EINTR)
				continue;
			*actual = done;
			return transfer_error(errno);
		}
		if (got == 0)
			break;
		done += uint32_t(got);
	}
	*actual = done;
	return HOST_ERROR_SUCCESS;
}

uint32_t host_file_write(int fd, const void *buffer, uint64_t offset, uint32_t count, uint32_t *actual)
{
	uint32_t done = 0;
	*actual = 0;
	if (offset > uint64_t(INT64_MAX))
		return HOST_ERROR_GEN_FAILURE;
	while (done < count)
	{
		ssize_t put = pwrite(fd, static_cast<const char *>(buffer) + done, count - done, off_t(offset + done));
		if (put < 0)
		{
			if (errno == EINTR)
				continue;
			*actual = done;
			return transfer_error(errno);
		}
		if (put == 0)
		{
			*actual = done;
			return HOST_ERROR_GEN_FAILURE;
		}
		done += uint32_t(put);
	}
	*actual = done;
	return HOST_ERROR_SUCCESS;
}

void host_file_close(int fd)
{
	if (fd >= 0)
		close(fd);
}

uint32_t host_file_delete(const char16_t *path)
{
	std::string name;
	if (!native_path(path, name))
		return HOST_ERROR_INVALID_NAME;
	if (unlink(name.c_str()) != 0)
		return errno_error(errno, name);
	return HOST_ERROR_SUCCESS;
}

uint32_t host_move_file(const char16_t *oldname, const char16_t *newname)
{
	std::string from, to;
	if (!native_path(oldname, from) || !native_path(newname, to))
		return HOST_ERROR_INVALID_NAME;
	if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
		return HOST_ERROR_SUCCESS;
	if (errno != EINVAL && errno != ENOSYS)
		return errno_error(errno, from);

	// The file system cannot refuse to replace; check first.
	struct stat st;
	if (lstat(to.c_str(), &st) == 0)
		return HOST_ERROR_ALREADY_EXISTS;
	if (rename(from.c_str(), to.c_str()) != 0)
		return errno_error(errno, from);
	return HOST_ERROR_SUCCESS;
}

uint32_t host_copy_file(const char16_t *src, const char16_t *dst, bool fail_if_exists)
{
	std::string from, to;
	if (!native_path(src, from) || !native_path(dst, to))
		return HOST_ERROR_INVALID_NAME;

	int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
	if (in < 0)
		return errno_error(errno, from);
	struct stat st;
	if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode))
	{
		close(in);
		return HOST_ERROR_ACCESS_DENIED;
	}
	struct stat dst_st;
	if (fail_if_exists && lstat(to.c_str(), &dst_st) == 0)
	{
		close(in);
		return HOST_ERROR_ALREADY_EXISTS;
	}

	std::string temp = to + ".XXXXXX";
	int out = mkstemp(&temp[0]);
	if (out < 0)
	{
		uint32_t err = errno_error(errno, to);
		close(in);
		return err;
	}
	uint32_t err = copy_contents(in, out);
	close(in);
	if (err == HOST_ERROR_SUCCESS && fchmod(out, st.st_mode & 07777) != 0)
		err = host_error_from_errno(errno);
	if (err == HOST_ERROR_SUCCESS && fsync(out) != 0)
		err = host_error_from_errno(errno);
	if (close(out) != 0 && err == HOST_ERROR_SUCCESS)
		err = host_error_from_errno(errno);
	if (err == HOST_ERROR_SUCCESS)
	{
		int r = fail_if_exists
			? renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE)
			: rename(temp.c_str(), to.c_str());
		if (r != 0 && fail_if_exists && (errno == EINVAL || errno == ENOSYS))
			r = (lstat(to.c_str(), &dst_st) == 0) ? (errno = EEXIST, -1) : rename(temp.c_str(), to.c_str());
		if (r != 0)
			err = host_error_from_errno(errno);
	}
	if (err != HOST_ERROR_SUCCESS)
		unlink(temp.c_str());
	return err;
}

/* ----- attributes and directories ----- */

uint32_t host_file_attributes(const char16_t *path)
{
	std::string name;
	struct stat st;
	if (!native_path(path, name) || stat(name.c_str(), &st) != 0)
		return HOST_INVALID_FILE_ATTRIBUTES;
	uint32_t attr = S_ISDIR(st.st_mode) ? HOST_FILE_ATTRIBUTE_DIRECTORY : 0;
	if ((st.st_mode & 0222) == 0)
		attr |= HOST_FILE_ATTRIBUTE_READONLY;
	return attr ? attr : HOST_FILE_ATTRIBUTE_NORMAL;
}

uint32_t host_set_file_attributes(const char16_t *path, uint32_t attributes)
{
	std::string name;
	if (!native_path(path, name))
		return HOST_ERROR_INVALID_NAME;
	struct stat st;
	if (stat(name.c_str(), &st) != 0)
		return errno_error(errno, name);
	mode_t mode = st.st_mode & 07777;
	mode = (attributes & HOST_FILE_ATTRIBUTE_READONLY) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
	if (chmod(name.c_str(), mode) != 0)
		return errno_error(errno, name);
	return HOST_ERROR_SUCCESS;
}

uint32_t host_create_directory(const char16_t *path)
{
	std::string name;
	if (!native_path(path, name))
		return HOST_ERROR_INVALID_NAME;
	if (mkdir(name.c_str(), 0777) != 0)
		return errno_error(errno, name);
	return HOST_ERROR_SUCCESS;
}

uint32_t host_find_first(const char16_t *pattern, host_find **find, host_find_data *data)
{
	*find = nullptr;
	std::string name;
	if (!native_path(pattern, name))
		return HOST_ERROR_INVALID_NAME;

	size_t slash = name.find_last_of('/');
	std::string last = (slash == std::string::npos) ? name : name.substr(slash + 1);
	host_find *f = new (std::nothrow) host_find;
	if (f == nullptr)
		return HOST_ERROR_OUTOFMEMORY;

	if (is_wildcard(last))
	{
		f->path = (slash == std::string::npos) ? std::string("./") : name.substr(0, slash + 1);
		f->dir = opendir(f->path.c_str());
		if (f->dir == nullptr)
		{
			uint32_t err = errno_error(errno, f->path.substr(0, f->path.size() - 1));
			delete f;
			return err;
		}
		uint32_t err = read_next(f, data);
		if (err != HOST_ERROR_SUCCESS)
		{
			host_find_close(f);
			return (err == HOST_ERROR_NO_MORE_FILES) ? HOST_ERROR_FILE_NOT_FOUND : err;
		}
		*find = f;
		return HOST_ERROR_SUCCESS;
	}

	// One path: its own entry, named by its last part.
	f->dir = nullptr;
	struct stat st;
	while (last.empty() && name.size() > 1 && name.back() == '/')
	{
		name.pop_back();
		slash = name.find_last_of('/');
		last = (slash == std::string::npos) ? name : name.substr(slash + 1);
	}
	if (stat(name.c_str(), &st) != 0)
	{
		uint32_t err = errno_error(errno, name);
		delete f;
		return err;
	}
	if (last.empty())
		last = name;
	if (!fill_find_data(name, last.c_str(), data))
	{
		delete f;
		return HOST_ERROR_INVALID_NAME;
	}
	*find = f;
	return HOST_ERROR_SUCCESS;
}

uint32_t host_find_next(host_find *find, host_find_data *data)
{
	if (find == nullptr)
		return HOST_ERROR_INVALID_HANDLE;
	if (find->dir == nullptr)
		return HOST_ERROR_NO_MORE_FILES;
	return read_next(find, data);
}

void host_find_close(host_find *find)
{
	if (find == nullptr)
		return;
	if (find->dir != nullptr)
		closedir(find->dir);
	delete find;
}

/* ----- paths ----- */

bool host_path_is_relative(const char16_t *path)
{
	return path == nullptr || (path[0] != u'/' && path[0] != u'\\');
}

uint32_t host_get_full_path(const char16_t *path, char16_t *buffer, uint32_t size)
{
	std::string name;
	if (path == nullptr || !native_path(path, name))
		return 0;

	std::string joined;
	if (name.empty() || name[0] != '/')
	{
		char *cwd = getcwd(nullptr, 0);
		if (cwd == nullptr)
			return 0;
		joined = cwd;
		std::free(cwd);
		joined += '/';
	}
	joined += name;

	// Resolve "." and ".." and collapse repeated separators; ".." stops at
	// the root.
	std::string result;
	size_t pos = 0;
	while (pos < joined.size())
	{
		size_t next = joined.find('/', pos);
		if (next == std::string::npos)
			next = joined.size();
		std::string part = joined.substr(pos, next - pos);
		pos = next + 1;
		if (part.empty() || part == ".")
			continue;
		if (part == "..")
		{
			size_t cut = result.find_last_of('/');
			result.erase(cut == std::string::npos ? 0 : cut);
			continue;
		}
		result += '/';
		result += part;
	}
	if (result.empty() || joined.back() == '/')
		result += '/';

	int units = host_multibyte_to_wide(HOST_CP_UTF8, result.c_str(), -1, nullptr, 0);
	if (units == 0)
		return 0;
	if (uint32_t(units) > size)
		return uint32_t(units);
	host_multibyte_to_wide(HOST_CP_UTF8, result.c_str(), -1, buffer, int(size));
	return uint32_t(units - 1);
}
