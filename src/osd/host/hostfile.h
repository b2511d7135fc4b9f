// hostfile.h - files, directories and paths of the host, reached with wide
// (UTF-16) names and answering with Windows error numbers.
//
// Names may use "\\" or "/" as the separator; "\\" is taken as "/".
#pragma once

#include <cstdint>

// Windows error numbers the primitives report (0 = success).
enum : uint32_t
{
	HOST_ERROR_SUCCESS           = 0,
	HOST_ERROR_INVALID_FUNCTION  = 1,
	HOST_ERROR_FILE_NOT_FOUND    = 2,
	HOST_ERROR_PATH_NOT_FOUND    = 3,    // a directory on the way is missing
	HOST_ERROR_ACCESS_DENIED     = 5,
	HOST_ERROR_INVALID_HANDLE    = 6,
	HOST_ERROR_OUTOFMEMORY       = 14,
	HOST_ERROR_NO_MORE_FILES     = 18,
	HOST_ERROR_GEN_FAILURE       = 31,
	HOST_ERROR_SHARING_VIOLATION = 32,
	HOST_ERROR_INVALID_NAME      = 123,
	HOST_ERROR_ALREADY_EXISTS    = 183
};

// The error number for a POSIX errno value.
uint32_t host_error_from_errno(int err);

/* ----- files ----- */

enum : uint32_t
{
	HOST_ACCESS_READ  = 0x1,
	HOST_ACCESS_WRITE = 0x2
};

enum host_disposition
{
	HOST_OPEN_EXISTING,
	HOST_CREATE_ALWAYS     // create, or truncate an existing regular file
};

// Opens a file; *fd is -1 on failure. Only regular files and devices can
// be opened: a directory, a pipe or a socket is refused (access denied)
// without waiting for the other end of a pipe.
uint32_t host_file_create(const char16_t *path, uint32_t access, host_disposition disposition, int *fd);
// The size of a file, or of the whole of a block device.
uint32_t host_file_size(int fd, uint64_t *size);
uint32_t host_file_read(int fd, void *buffer, uint64_t offset, uint32_t count, uint32_t *actual);
uint32_t host_file_write(int fd, const void *buffer, uint64_t offset, uint32_t count, uint32_t *actual);
void host_file_close(int fd);
uint32_t host_file_delete(const char16_t *path);

// Moves a file; fails when the new name exists.
uint32_t host_move_file(const char16_t *oldname, const char16_t *newname);
// Copies a regular file through a replacement of the destination (below),
// with the source's permissions.
uint32_t host_copy_file(const char16_t *src, const char16_t *dst, bool fail_if_exists);

/* ----- whole disks ----- */

// The geometry a disk reports: heads and sectors per track as the drive
// gives them (HDIO_GETGEO), the sector size (BLKSSZGET), and the cylinders
// that its size holds at that geometry (HDIO_GETGEO counts them in 16 bits
// only). The device is opened for reading alone. HOST_ERROR_INVALID_FUNCTION
// for anything but a block device that answers.
struct host_disk_geometry
{
	uint64_t cylinders;
	uint32_t heads, sectors, bytes_per_sector;
};
uint32_t host_disk_geometry_of(const char16_t *path, host_disk_geometry *geometry);

// Tests: a query that answers for the open handle in place of the device's
// own; null restores the device's.
typedef uint32_t (*host_disk_query)(int fd, host_disk_geometry *geometry);
void host_set_disk_query(host_disk_query query);

/* ----- replacing a file ----- */

// A file is replaced in two steps, so that a failed or short write never
// takes the place of its good contents. host_replacement_open creates a
// temporary with a new, unique name beside the target and opens it (write
// access, with HOST_ACCESS_READ also read access); the target is not
// touched. A symbolic link is followed to the file it names: the link stays
// and the file it names is replaced. A target that exists and is not a
// regular file, or that is read-only (no write permission bit, or not
// writable by this process), is refused with HOST_ERROR_ACCESS_DENIED. The
// temporary gets the permissions of the file it replaces; a new file gets
// 0666 less the umask.
//
// Every replacement ends with exactly one of the two others, which close
// the handle and free the record: host_replacement_commit flushes the
// temporary to the disk and renames it over the target in one step (on any
// failure the temporary is removed and the target is as it was);
// host_replacement_abandon removes the temporary.
struct host_replacement;

uint32_t host_replacement_open(const char16_t *target, uint32_t access, host_replacement **replacement, int *fd);
uint32_t host_replacement_commit(host_replacement *replacement);
void host_replacement_abandon(host_replacement *replacement);

/* ----- attributes and directories ----- */

enum : uint32_t
{
	HOST_FILE_ATTRIBUTE_READONLY  = 0x01,
	HOST_FILE_ATTRIBUTE_DIRECTORY = 0x10,
	HOST_FILE_ATTRIBUTE_DEVICE    = 0x40,   // neither a regular file nor a directory
	HOST_FILE_ATTRIBUTE_NORMAL    = 0x80,
	HOST_INVALID_FILE_ATTRIBUTES  = 0xffffffff
};

// The attributes of a path, or HOST_INVALID_FILE_ATTRIBUTES when it does not exist.
uint32_t host_file_attributes(const char16_t *path);
// Only the read-only bit has a meaning here: set, it clears the write
// permissions; clear, it restores the owner's.
uint32_t host_set_file_attributes(const char16_t *path, uint32_t attributes);
uint32_t host_create_directory(const char16_t *path);

struct host_find_data
{
	uint32_t attributes;
	uint64_t size;             // 0 for directories
	char16_t name[260];
	// The entry's name is not valid UTF-8 and has no UTF-16 form: name holds
	// it fit to print (host_escape_utf8, cut to fit), and it cannot be opened.
	bool     escaped;
};

struct host_find;

// A pattern whose last part is "*" or "*.*" lists that directory ("." and
// ".." included); any other pattern finds that one path. Symbolic links
// are followed; a link that leads nowhere has the device attribute.
uint32_t host_find_first(const char16_t *pattern, host_find **find, host_find_data *data);
uint32_t host_find_next(host_find *find, host_find_data *data);
void host_find_close(host_find *find);

/* ----- paths ----- */

// The absolute, normalised form of a path (which need not exist) into a
// buffer of size units. Returns its length without the terminator, the
// size needed with it when the buffer is too small, or 0 on failure.
uint32_t host_get_full_path(const char16_t *path, char16_t *buffer, uint32_t size);
bool host_path_is_relative(const char16_t *path);
