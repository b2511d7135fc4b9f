// hostfile.cpp - files, directories and paths on POSIX.
#include "osd/host/hostfile.h"
#include "osd/host/hosttext.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <linux/hdreg.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

// Carries out file, directory and path operations on POSIX for callers that pass UTF-16 names and
// mostly get HOST_ERROR codes back. Names first pass through native_path, and errno values through
// host_error_from_errno or its wrappers. Replacing and copying write a temporary beside the target
// and rename it into place at the end, so the target's name leads to the old contents or the
// complete new ones. A replacement ends with one commit or abandon, and a search with
// host_find_close; these free the records.
struct host_find
{
	DIR *       dir;
	std::string path;          // the directory, ending in "/"
};

// Lives from host_replacement_open until commit or abandon. Both close fd, so the caller must not
// close the descriptor it was given.
struct host_replacement
{
	int         fd;
	std::string target;        // the file replaced, symbolic links followed
	std::string temp;          // the temporary beside it
};

namespace {

// The POSIX form of a wide name: UTF-8 with "\\" taken as "/".
bool native_path(const char16_t *path, std::string &out)
{
	if (!host_wide_to_utf8_string(path, out))
		return false;
	// A POSIX name may contain a real backslash; such a file cannot be reached through these
	// calls.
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
	// With /a present but /a/b absent, /a/b/c gives "path not found" while /a/x gives "file not
	// found".
	if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
		return HOST_ERROR_PATH_NOT_FOUND;
	return HOST_ERROR_FILE_NOT_FOUND;
}

// Takes the errno value as an argument because the stat in missing_error may overwrite errno
// itself.
uint32_t errno_error(int err, const std::string &path)
{
	return (err == ENOENT) ? missing_error(path) : host_error_from_errno(err);
}

// A handle not opened for the transfer is refused like any access.
uint32_t transfer_error(int err)
{
	return (err == EBADF) ? HOST_ERROR_ACCESS_DENIED : host_error_from_errno(err);
}

void fill_find_data(const std::string &full, const char *name, host_find_data *data)
{
	const int units = int(sizeof(data->name) / sizeof(data->name[0]));
	// escaped tells the caller that the name stored is an escaped form and not the entry's real
	// one.
	data->escaped = host_multibyte_to_wide(HOST_CP_UTF8, name, -1, data->name, units) == 0;
	if (data->escaped)
	{
		// Cut at a character boundary: a cut sequence does not convert.
		std::string printable = host_escape_utf8(name);
		while (!printable.empty() && host_multibyte_to_wide(HOST_CP_UTF8, printable.c_str(), -1, data->name, units) == 0)
			printable.pop_back();
		// The loop ended without a successful conversion, so the buffer has to be terminated by
		// hand.
		if (printable.empty())
			data->name[0] = 0;
	}

	// Only regular files and directories are what they seem; a pipe, a
	// socket, a device or a link that leads nowhere is none of them.
	struct stat st;
	// stat follows links: a link to a directory is listed as a directory, and a dangling one fails
	// here.
	if (stat(full.c_str(), &st) != 0)
	{
		data->attributes = HOST_FILE_ATTRIBUTE_DEVICE;
		data->size = 0;
		return;
	}
	if (S_ISDIR(st.st_mode))
		data->attributes = HOST_FILE_ATTRIBUTE_DIRECTORY;
	else if (S_ISREG(st.st_mode))
		data->attributes = HOST_FILE_ATTRIBUTE_NORMAL;
	else
		data->attributes = HOST_FILE_ATTRIBUTE_DEVICE;
	data->size = S_ISREG(st.st_mode) ? uint64_t(st.st_size) : 0;
}

uint32_t read_next(host_find *find, host_find_data *data)
{
	// readdir returns null both at the end and on an error, and leaves errno alone at the end.
	// Clearing it first is what tells the two apart.
	errno = 0;
	struct dirent *ent = readdir(find->dir);
	if (ent == nullptr)
		return errno ? host_error_from_errno(errno) : HOST_ERROR_NO_MORE_FILES;
	fill_find_data(find->path + ent->d_name, ent->d_name, data);
	return HOST_ERROR_SUCCESS;
}

// No other pattern is matched: "*.txt" counts as a plain name, and host_find_first looks for a
// file called exactly that.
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
		// write may accept fewer bytes than offered, so the rest of the block is offered again
		// from where it stopped.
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

// The file a name stands for: symbolic links followed, a relative one from
// the directory of the link. A name that does not exist stands for itself.
uint32_t follow_links(std::string &path)
{
	for (int hops = 0; ; hops++)
	{
		struct stat st;
		if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
			return HOST_ERROR_SUCCESS;
		// Rounds are counted whether a link was followed or had to be read again, so a ring of
		// links ends here instead of looping forever.
		if (hops == 40)
			return host_error_from_errno(ELOOP);
		// One byte more than the reported length, so that a completely filled buffer reveals a
		// link that has grown since lstat. A reported size of 0 falls back to 255.
		std::string link(size_t(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
		ssize_t len = readlink(path.c_str(), &link[0], link.size());
		if (len < 0)
			return host_error_from_errno(errno);
		if (size_t(len) >= link.size())
			continue;          // the link changed under us: read it again
		link.resize(size_t(len));
		size_t slash = path.find_last_of('/');
		// If /a/b links to c/d the path becomes /a/c/d; if it links to /x it becomes /x. The
		// result may be a link again, hence the loop.
		path = (link[0] == '/' || slash == std::string::npos) ? link : path.substr(0, slash + 1) + link;
	}
}

// A fresh suffix for a temporary name; O_EXCL decides whether it is free.
std::string unique_suffix()
{
	static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
	static std::atomic<uint64_t> counter{0};
	uint64_t bits = 0;
	// GRND_NONBLOCK makes the call fail rather than wait when the random pool is not ready; the
	// clock and the process id serve instead.
	if (getrandom(&bits, sizeof(bits), GRND_NONBLOCK) != ssize_t(sizeof(bits)))
	{
		struct timespec ts;
		clock_gettime(CLOCK_MONOTONIC, &ts);
		bits = (uint64_t(ts.tv_sec) * 1000000000u + uint64_t(ts.tv_nsec)) ^ (uint64_t(getpid()) << 40);
	}
	// The counter separates calls within this process that would otherwise start from the same
	// bits, such as two equal clock readings.
	bits ^= counter.fetch_add(1) * 0x9e3779b97f4a7c15u;
	std::string suffix = ".";
	// Eight base-62 digits, lowest first: bits of 63 give 1, then 1, then six zeros, so the suffix
	// is ".11000000".
	for (int i = 0; i < 8; i++, bits /= 62)
		suffix += digits[bits % 62];
	return suffix;
}

// Creates the temporary beside the (resolved) target.
uint32_t create_temporary(host_replacement *rep, uint32_t access)
{
	// O_EXCL fails on a name that exists, even as a symbolic link, so a file belonging to someone
	// else is not opened or truncated.
	const int flags = O_CREAT | O_EXCL | O_CLOEXEC | ((access & HOST_ACCESS_READ) ? O_RDWR : O_WRONLY);
	for (int attempt = 0; attempt < 100; attempt++)
	{
		rep->temp = rep->target + unique_suffix();
		do
			rep->fd = open(rep->temp.c_str(), flags, 0666);
		while (rep->fd < 0 && errno == EINTR);
		if (rep->fd >= 0)
			return HOST_ERROR_SUCCESS;
		// Only a taken name is worth another suffix; a missing directory or a refused access would
		// fail the same way again.
		if (errno != EEXIST)
			return errno_error(errno, rep->temp);
	}
	return HOST_ERROR_ALREADY_EXISTS;
}

// Ends a replacement: flush, close and rename (keep_existing: only when the
// target does not exist); the temporary goes on any failure.
uint32_t finish_replacement(host_replacement *rep, bool keep_existing)
{
	uint32_t err = HOST_ERROR_SUCCESS;
	// The data must reach the disk before the rename, or a crash could leave the target's name on
	// incomplete contents.
	if (fsync(rep->fd) != 0)
		err = host_error_from_errno(errno);
	// The descriptor is closed even after a failed flush, and the first error is the one kept.
	if (close(rep->fd) != 0 && err == HOST_ERROR_SUCCESS)
		err = host_error_from_errno(errno);
	if (err == HOST_ERROR_SUCCESS)
	{
		const char *from = rep->temp.c_str(), *to = rep->target.c_str();
		// RENAME_NOREPLACE makes the existence test and the rename one step in the kernel.
		int r = keep_existing ? renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) : rename(from, to);
		if (r != 0 && keep_existing && (errno == EINVAL || errno == ENOSYS))
		{
			// The file system cannot refuse to replace; check first.
			struct stat st;
			// The comma expression sets errno before yielding -1, so the common error path below
			// reports "already exists".
			r = (lstat(to, &st) == 0) ? (errno = EEXIST, -1) : rename(from, to);
		}
		if (r != 0)
			err = host_error_from_errno(errno);
	}
	if (err != HOST_ERROR_SUCCESS)
		unlink(rep->temp.c_str());
	// The record is gone whatever the result, so a failed commit must not be followed by an
	// abandon.
	delete rep;
	return err;
}

} // anonymous namespace

uint32_t host_error_from_errno(int err)
{
	switch (err)
	{
		case 0:         return HOST_ERROR_SUCCESS;
		// Without a path a missing parent cannot be recognised here; errno_error makes that
		// distinction.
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

	// Not blocking: a pipe is refused below, not waited on.
	int flags = O_CLOEXEC | O_NONBLOCK;
	// Access with neither bit set opens the file for reading.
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
		// A name that does not exist makes stat fail, counts as no device and is therefore
		// created.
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
	// Opening a directory for reading succeeds, so the type has to be checked. Asking the
	// descriptor instead of the name checks the very object that was opened.
	if (fstat(handle, &st) != 0 || S_ISDIR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode))
	{
		close(handle);
		return HOST_ERROR_ACCESS_DENIED;
	}
	// O_NONBLOCK was wanted only for the open; left on, later transfers on a device could fail
	// with EAGAIN instead of waiting.
	int mode = fcntl(handle, F_GETFL);
	if (mode == -1 || fcntl(handle, F_SETFL, mode & ~O_NONBLOCK) != 0)
	{
		// The error is saved first because close may change errno.
		uint32_t err = host_error_from_errno(errno);
		close(handle);
		return err;
	}
	*fd = handle;
	return HOST_ERROR_SUCCESS;
}

uint32_t host_file_size(int fd, uint64_t *size)
{
	struct stat st;
	if (fstat(fd, &st) != 0)
		return host_error_from_errno(errno);
	if (S_ISBLK(st.st_mode))
	{
		// st_size is 0 for a device
		uint64_t bytes = 0;
		if (ioctl(fd, BLKGETSIZE64, &bytes) != 0)
			return host_error_from_errno(errno);
		*size = bytes;
		return HOST_ERROR_SUCCESS;
	}
	*size = uint64_t(st.st_size);
	return HOST_ERROR_SUCCESS;
}

namespace {

uint32_t device_disk_query(int fd, host_disk_geometry *geometry)
{
	struct stat st;
	hd_geometry geo{};
	int sector = 0;
	uint64_t bytes = 0;
	// The tests run left to right, so disk requests go only to block devices, and a zero head,
	// sector or byte count is refused before the division below.
	if (fstat(fd, &st) != 0 || !S_ISBLK(st.st_mode) || ioctl(fd, HDIO_GETGEO, &geo) != 0 ||
	    ioctl(fd, BLKSSZGET, &sector) != 0 || ioctl(fd, BLKGETSIZE64, &bytes) != 0 || geo.heads == 0 ||
	    geo.sectors == 0 || sector <= 0)
		return HOST_ERROR_INVALID_FUNCTION;
	geometry->heads = geo.heads;
	geometry->sectors = geo.sectors;
	geometry->bytes_per_sector = uint32_t(sector);
	// Worked out from the size because the driver's own cylinder field is only 16 bits wide. With
	// 16 heads, 63 sectors and 512 bytes a cylinder is 516096 bytes, so 528482304 bytes make 1024;
	// a partial last cylinder is dropped.
	geometry->cylinders = bytes / (uint64_t(geo.heads) * geo.sectors * uint32_t(sector));
	return HOST_ERROR_SUCCESS;
}

// Atomic, so the query can be exchanged while another thread is asking for a geometry.
std::atomic<host_disk_query> disk_query{ device_disk_query };

} // namespace

void host_set_disk_query(host_disk_query query)
{
	// Null restores the built-in device query, so the pointer loaded later is not null.
	disk_query = query != nullptr ? query : device_disk_query;
}

uint32_t host_disk_geometry_of(const char16_t *path, host_disk_geometry *geometry)
{
	std::string name;
	if (!native_path(path, name))
		return HOST_ERROR_INVALID_NAME;
	// not blocking: a pipe or a terminal is refused, not waited on
	int fd;
	do
		fd = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
	while (fd < 0 && errno == EINTR);
	if (fd < 0)
		return errno_error(errno, name);
	// The query only borrows the descriptor; it is closed here on success and failure alike and
	// must not be closed by the query.
	const uint32_t err = disk_query.load()(fd, geometry);
	close(fd);
	return err;
}

uint32_t host_file_read(int fd, void *buffer, uint64_t offset, uint32_t count, uint32_t *actual)
{
	uint32_t done = 0;
	*actual = 0;
	// A larger offset would turn negative as a signed off_t.
	if (offset > uint64_t(INT64_MAX))
		return HOST_ERROR_GEN_FAILURE;
	while (done < count)
	{
		// pread takes its own offset and leaves the file position alone, so transfers sharing a
		// descriptor do not move each other.
		ssize_t got = pread(fd, static_cast<char *>(buffer) + done, count - done, off_t(offset + done));
		if (got < 0)
		{
			if (errno == EINTR)
				continue;
			*actual = done;
			return transfer_error(errno);
		}
		// The end of the file is no error: reading 64 bytes at offset 80 of a 100-byte file
		// succeeds with *actual = 20.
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
		// No progress without an error would otherwise repeat forever.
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
	// unlink removes a symbolic link itself and not the file it leads to.
	if (unlink(name.c_str()) != 0)
		return errno_error(errno, name);
	return HOST_ERROR_SUCCESS;
}

// A move to another file system is not turned into a copy; rename refuses it and the caller gets a
// general failure.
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
	// lstat lets even a dangling link count as an existing target.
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

	// O_NONBLOCK keeps a pipe without a writer from stalling the open; the type check below then
	// refuses it.
	int in = open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
	if (in < 0)
		return errno_error(errno, from);
	struct stat st;
	if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode))
	{
		close(in);
		return HOST_ERROR_ACCESS_DENIED;
	}
	struct stat dst_st;
	// An early check that spares a useless copy. The target may still appear meanwhile, so
	// finish_replacement tests again at the rename.
	if (fail_if_exists && lstat(to.c_str(), &dst_st) == 0)
	{
		close(in);
		return HOST_ERROR_ALREADY_EXISTS;
	}

	host_replacement *rep;
	int out;
	uint32_t err = host_replacement_open(dst, HOST_ACCESS_WRITE, &rep, &out);
	if (err != HOST_ERROR_SUCCESS)
	{
		close(in);
		return err;
	}
	err = copy_contents(in, out);
	close(in);
	// The copy takes the source's permission bits, overriding those host_replacement_open took
	// from an existing target.
	if (err == HOST_ERROR_SUCCESS && fchmod(out, st.st_mode & 07777) != 0)
		err = host_error_from_errno(errno);
	if (err != HOST_ERROR_SUCCESS)
	{
		host_replacement_abandon(rep);
		return err;
	}
	return finish_replacement(rep, fail_if_exists);
}

/* ----- replacing a file ----- */

uint32_t host_replacement_open(const char16_t *target, uint32_t access, host_replacement **replacement, int *fd)
{
	*replacement = nullptr;
	*fd = -1;
	host_replacement *rep = new (std::nothrow) host_replacement;
	if (rep == nullptr)
		return HOST_ERROR_OUTOFMEMORY;
	rep->fd = -1;

	// Links are resolved first so that the final rename replaces the file behind a link and leaves
	// the link in place.
	uint32_t err = native_path(target, rep->target) ? follow_links(rep->target) : HOST_ERROR_INVALID_NAME;
	struct stat st;
	bool exists = false;
	if (err == HOST_ERROR_SUCCESS)
	{
		exists = lstat(rep->target.c_str(), &st) == 0;
		// Read-only means no write permission bit, even for the superuser.
		if (exists && (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0
				|| faccessat(AT_FDCWD, rep->target.c_str(), W_OK, AT_EACCESS) != 0))
			err = HOST_ERROR_ACCESS_DENIED;
	}
	if (err == HOST_ERROR_SUCCESS)
		err = create_temporary(rep, access);
	// The temporary was made with default permissions; without this step the replaced file would
	// lose its old ones.
	if (err == HOST_ERROR_SUCCESS && exists && fchmod(rep->fd, st.st_mode & 07777) != 0)
	{
		err = host_error_from_errno(errno);
		host_replacement_abandon(rep);
		return err;
	}
	if (err != HOST_ERROR_SUCCESS)
	{
		// No temporary exists on these paths, so there is nothing to close or unlink, unlike in
		// the branch above.
		delete rep;
		return err;
	}
	*replacement = rep;
	*fd = rep->fd;
	return HOST_ERROR_SUCCESS;
}

uint32_t host_replacement_commit(host_replacement *replacement)
{
	return finish_replacement(replacement, false);
}

void host_replacement_abandon(host_replacement *replacement)
{
	if (replacement == nullptr)
		return;
	close(replacement->fd);
	unlink(replacement->temp.c_str());
	delete replacement;
}

/* ----- attributes and directories ----- */

uint32_t host_file_attributes(const char16_t *path)
{
	std::string name;
	struct stat st;
	if (!native_path(path, name) || stat(name.c_str(), &st) != 0)
		return HOST_INVALID_FILE_ATTRIBUTES;
	uint32_t attr = S_ISDIR(st.st_mode) ? HOST_FILE_ATTRIBUTE_DIRECTORY : 0;
	// Read-only means no write bit for anyone, the same test host_replacement_open applies.
	if ((st.st_mode & 0222) == 0)
		attr |= HOST_FILE_ATTRIBUTE_READONLY;
	// NORMAL is reported only when nothing else is: a 0644 file gives NORMAL, a 0555 directory
	// gives DIRECTORY with READONLY.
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
	// Setting read-only clears three write bits but removing it restores only the owner's: 0664
	// becomes 0444 and then 0644. Other attribute bits are ignored.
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
	// Only the last part is created; a missing parent gives "path not found" and an existing name
	// "already exists".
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
		// The trailing slash stays, since read_next appends the entry name directly.
		f->path = (slash == std::string::npos) ? std::string("./") : name.substr(0, slash + 1);
		f->dir = opendir(f->path.c_str());
		if (f->dir == nullptr)
		{
			// The slash is dropped for the error lookup: missing_error must split /a/b into parent
			// and name, while /a/b/ would make it test the missing directory as its own parent.
			uint32_t err = errno_error(errno, f->path.substr(0, f->path.size() - 1));
			delete f;
			return err;
		}
		uint32_t err = read_next(f, data);
		if (err != HOST_ERROR_SUCCESS)
		{
			host_find_close(f);
			// A first search that yields nothing reports "file not found"; "no more files" is kept
			// for host_find_next.
			return (err == HOST_ERROR_NO_MORE_FILES) ? HOST_ERROR_FILE_NOT_FOUND : err;
		}
		*find = f;
		return HOST_ERROR_SUCCESS;
	}

	// One path: its own entry, named by its last part.
	f->dir = nullptr;
	struct stat st;
	// Trailing slashes are removed to find a name: dir/sub/ is reported as sub. The root keeps its
	// single slash.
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
	// Only the root still has no last part here, so it is reported as "/"; an empty name has
	// already failed in stat.
	if (last.empty())
		last = name;
	fill_find_data(name, last.c_str(), data);
	*find = f;
	return HOST_ERROR_SUCCESS;
}

uint32_t host_find_next(host_find *find, host_find_data *data)
{
	if (find == nullptr)
		return HOST_ERROR_INVALID_HANDLE;
	// A search for a single path has no directory stream, and its one entry was already given by
	// host_find_first.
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
	// Drive letters have no meaning here, so a path such as C:\x counts as relative.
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
		// With a null buffer getcwd allocates the string itself, hence the free below.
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
			// /a/b/../c goes from /a/b back to /a and ends as /a/c. This works on the text alone,
			// so a link before ".." is not followed.
			size_t cut = result.find_last_of('/');
			result.erase(cut == std::string::npos ? 0 : cut);
			continue;
		}
		result += '/';
		result += part;
	}
	// Parts that cancel out leave the root, and a trailing separator in the input is kept.
	if (result.empty() || joined.back() == '/')
		result += '/';

	int units = host_multibyte_to_wide(HOST_CP_UTF8, result.c_str(), -1, nullptr, 0);
	if (units == 0)
		return 0;
	// units includes the terminator: "/a" needs 3, so a size of 2 returns 3 and a size of 3
	// returns 2. A non-zero result below size therefore means the buffer was filled.
	if (uint32_t(units) > size)
		return uint32_t(units);
	host_multibyte_to_wide(HOST_CP_UTF8, result.c_str(), -1, buffer, int(size));
	return uint32_t(units - 1);
}
