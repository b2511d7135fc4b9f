// winfile.cpp - files, directories and paths over the host file layer.
#include "osd/windows/winfile.h"
#include "osd/windows/strconv.h"
#include "osd/host/hostfile.h"
#include "osd/host/hosttext.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The handle, followed in the same allocation by the wide file name.
struct osd_file
{
	// With a replacement open, host_replacement_open fills this in as well, and closing goes
	// through the replacement instead of host_file_close.
	int                handle;
	host_replacement * replacement;   // opened with FOPEN_REPLACE; else null

	// Points just past the struct, so it is valid only because osd_file_open allocates room for
	// the name and its terminator there.
	char16_t *filename() { return reinterpret_cast<char16_t *>(this + 1); }
};

// Followed in the same allocation by the directory's UTF-8 name.
struct osd_directory
{
	host_find *         find;
	bool                first_pending;   // host_find_first already delivered an entry
	// The name is owned by the directory: the next osd_dir_read or osd_dir_close frees it, so a
	// caller must copy what it wants to keep.
	osd_directory_entry entry;
	host_find_data      data;

	const char *dirname() const { return reinterpret_cast<const char *>(this + 1); }
};

namespace {

// Counted in char16_t units with the terminator included, so the longest full path that fits has
// 259 units.
constexpr size_t MAX_PATH_UNITS = 260;

// Indexed directly by the Windows error number. Numbers without a closer match hold
// FILERR_FAILURE, and 32 is the last index.
constexpr file_error error_table[33] =
{
	FILERR_NONE,          FILERR_FAILURE,       FILERR_NOT_FOUND,     FILERR_NOT_FOUND,      //  0- 3
	FILERR_FAILURE,       FILERR_ACCESS_DENIED, FILERR_FAILURE,       FILERR_FAILURE,        //  4- 7
	FILERR_FAILURE,       FILERR_FAILURE,       FILERR_FAILURE,       FILERR_FAILURE,        //  8-11
	FILERR_FAILURE,       FILERR_FAILURE,       FILERR_OUT_OF_MEMORY, FILERR_FAILURE,        // 12-15
	FILERR_FAILURE,       FILERR_FAILURE,       FILERR_FAILURE,       FILERR_FAILURE,        // 16-19
	FILERR_FAILURE,       FILERR_FAILURE,       FILERR_FAILURE,       FILERR_FAILURE,        // 20-23
	FILERR_FAILURE,       FILERR_FAILURE,       FILERR_FAILURE,       FILERR_FAILURE,        // 24-27
	FILERR_FAILURE,       FILERR_FAILURE,       FILERR_FAILURE,       FILERR_FAILURE,        // 28-31
	FILERR_ALREADY_OPEN                                                                        // 32
};
static_assert(error_table[HOST_ERROR_PATH_NOT_FOUND] == FILERR_NOT_FOUND && error_table[HOST_ERROR_OUTOFMEMORY] == FILERR_OUT_OF_MEMORY, "error table");

// Counts UTF-16 units, not characters, and leaves out the terminator; a character outside the
// basic plane counts as 2.
size_t wide_length(const char16_t *s)
{
	size_t n = 0;
	while (s[n] != 0)
		n++;
	return n;
}

bool is_separator(char16_t c)
{
	return c == u'\\' || c == u'/';
}

// Raw physical disks: names beginning "\\.\physicaldrive", compared without case.
bool is_physical_drive(const char *path)
{
	static const char prefix[] = "\\\\.\\physicaldrive";
	// A path shorter than the prefix ends in a zero that differs from the prefix character, so the
	// loop returns before reading past its end. What follows the prefix is not looked at:
	// "\\.\PhysicalDrive0" matches.
	for (size_t i = 0; prefix[i] != 0; i++)
	{
		char c = path[i];
		if (c >= 'A' && c <= 'Z')
			c = char(c - 'A' + 'a');
		if (c != prefix[i])
			return false;
	}
	return true;
}

// Pipes, sockets and devices are neither files nor directories.
osd_dir_entry_type entry_type(uint32_t attributes)
{
	// The invalid marker is tested before the directory bit, since it is a failure value and not a
	// set of flags.
	if (attributes == HOST_INVALID_FILE_ATTRIBUTES || (attributes & HOST_FILE_ATTRIBUTE_DEVICE))
		return ENTTYPE_NONE;
	return (attributes & HOST_FILE_ATTRIBUTE_DIRECTORY) ? ENTTYPE_DIR : ENTTYPE_FILE;
}

osd_warning_writer warning_writer = nullptr;

void warning(const char *format, ...) __attribute__((format(printf, 1, 2)));
void warning(const char *format, ...)
{
	char text[1024];
	va_list args;
	va_start(args, format);
	// Text beyond 1023 characters is cut; vsnprintf still terminates the buffer.
	std::vsnprintf(text, sizeof(text), format, args);
	va_end(args);
	if (warning_writer != nullptr)
		warning_writer(text);
	else
		std::fputs(text, stderr);
}

// The wide form of a name (null when it has none or memory runs out); a
// name that is not valid UTF-8 is reported.
char16_t *wide_name(const char *path)
{
	// The result is a heap copy that callers release with osd_heap_free.
	char16_t *wide = wstring_from_utf8(path);
	// A null result alone does not tell a malformed name from a lack of memory. Converting again
	// with no output buffer needs no allocation, so a 0 here points to the name itself, and the
	// warning prints it in escaped form.
	if (wide == nullptr && path != nullptr && host_multibyte_to_wide(HOST_CP_UTF8, path, -1, nullptr, 0) == 0)
		warning("Warning: the file name \"%s\" is not valid UTF-8\n", host_escape_utf8(path).c_str());
	return wide;
}

} // anonymous namespace

void osd_set_warning_writer(osd_warning_writer writer)
{
	// Null is accepted and sends later warnings to stderr.
	warning_writer = writer;
}

file_error win_error_to_file_error(uint32_t error)
{
	// The argument is unsigned, so one comparison bounds the index: 32 gives FILERR_ALREADY_OPEN
	// and 33 gives FILERR_FAILURE.
	return (error < sizeof(error_table) / sizeof(error_table[0])) ? error_table[error] : FILERR_FAILURE;
}

const char *file_error_string(file_error err)
{
	switch (err)
	{
		case FILERR_NONE:           return "none";
		case FILERR_FAILURE:        return "failure";
		case FILERR_OUT_OF_MEMORY:  return "out of memory";
		case FILERR_NOT_FOUND:      return "not found";
		case FILERR_ACCESS_DENIED:  return "access denied";
		case FILERR_ALREADY_OPEN:   return "already open";
		case FILERR_INVALID_DATA:   return "invalid data";
		case FILERR_INVALID_ACCESS: return "invalid access";
	}
	// Reached only by a value outside the listed enumerators.
	return "unknown error";
}

/* ----- files ----- */

file_error osd_file_open(const char *path, uint32_t openflags, osd_file **file, uint64_t *filesize)
{
	*file = nullptr;
	char16_t *wpath = wide_name(path);
	if (wpath == nullptr)
		return FILERR_OUT_OF_MEMORY;

	file_error filerr = FILERR_NONE;
	size_t length = wide_length(wpath);
	uint32_t access = 0;
	// Stays in force unless both FOPEN_WRITE and FOPEN_CREATE are given; FOPEN_CREATE on a
	// read-only open has no effect on it.
	host_disposition disposition = HOST_OPEN_EXISTING;
	osd_file *result = nullptr;

	if (openflags & FOPEN_WRITE)
	{
		// a raw disk is opened as it is, never made or truncated
		if ((openflags & FOPEN_CREATE) && !is_physical_drive(path))
			disposition = HOST_CREATE_ALWAYS;
		access = (openflags & FOPEN_READ) ? (HOST_ACCESS_READ | HOST_ACCESS_WRITE) : HOST_ACCESS_WRITE;
	}
	else if (openflags & FOPEN_READ)
		access = HOST_ACCESS_READ;
	else
		filerr = FILERR_INVALID_ACCESS;
	// Replacing means writing a new file, so both flags are required. FOPEN_REPLACE with
	// FOPEN_WRITE alone masks to FOPEN_WRITE, differs from the pair and is refused.
	if ((openflags & FOPEN_REPLACE) && (openflags & (FOPEN_WRITE | FOPEN_CREATE)) != (FOPEN_WRITE | FOPEN_CREATE))
		filerr = FILERR_INVALID_ACCESS;

	if (filerr == FILERR_NONE)
	{
		// One block holds the record and the name: a 5-unit name adds 6 units, or 12 bytes. It
		// comes from malloc, so it is released with free and not with osd_heap_free.
		result = static_cast<osd_file *>(std::malloc(sizeof(osd_file) + (length + 1) * sizeof(char16_t)));
		if (result == nullptr)
			filerr = FILERR_OUT_OF_MEMORY;
	}

	if (filerr == FILERR_NONE)
	{
		// This copy must exist before the path is cut below, because the cut separator is restored
		// from it.
		std::memcpy(result->filename(), wpath, (length + 1) * sizeof(char16_t));
		// malloc does not clear the block, and the failure and close paths test this pointer to
		// choose how to let go of the file.
		result->replacement = nullptr;
		// Captures by reference, so the second attempt uses the same path buffer and fills the
		// same record as the first.
		auto create = [&]() {
			return (openflags & FOPEN_REPLACE)
				? host_replacement_open(wpath, access, &result->replacement, &result->handle)
				: host_file_create(wpath, access, disposition, &result->handle);
		};
		uint32_t err = create();

		// A missing directory: create the path and try once more.
		if (err == HOST_ERROR_PATH_NOT_FOUND && (openflags & FOPEN_CREATE) && (openflags & FOPEN_MAKE_DIRS))
		{
			// Ends one past the last separator, or at 0 when there is none. For "dir/a.txt" it
			// goes from 9 to 4, and cutting at index 3 leaves "dir".
			size_t sep = length;
			while (sep > 0 && !is_separator(wpath[sep - 1]))
				sep--;
			if (sep > 0)
			{
				wpath[sep - 1] = 0;
				uint32_t direrr = osd_create_directory_path(wpath);
				// Taken from the stored name because the separator may be either slash.
				wpath[sep - 1] = result->filename()[sep - 1];
				// If the directory could not be made, err keeps the path-not-found code and the
				// caller sees FILERR_NOT_FOUND, not the directory error.
				if (direrr == HOST_ERROR_SUCCESS)
					err = create();
			}
		}

		if (err == HOST_ERROR_SUCCESS)
		{
			uint64_t size = 0;
			// The file is already open here, so a failed size query has to undo the open before
			// the record is freed. *filesize is written only on success.
			err = host_file_size(result->handle, &size);
			if (err != HOST_ERROR_SUCCESS)
			{
				if (result->replacement != nullptr)
					host_replacement_abandon(result->replacement);
				else
					host_file_close(result->handle);
			}
			else if (filesize != nullptr)
				*filesize = size;
		}
		if (err != HOST_ERROR_SUCCESS)
			filerr = win_error_to_file_error(err);
	}

	// result is still null when the flags were refused or malloc failed, and free accepts that.
	if (filerr != FILERR_NONE)
		std::free(result);
	else
		*file = result;
	osd_heap_free(wpath);
	return filerr;
}

// Closing without osd_file_commit discards a pending replacement. A null file is accepted.
file_error osd_file_close(osd_file *file)
{
	if (file == nullptr)
		return FILERR_NONE;
	if (file->replacement != nullptr)
		host_replacement_abandon(file->replacement);
	else
		host_file_close(file->handle);
	std::free(file);
	return FILERR_NONE;
}

file_error osd_file_commit(osd_file *file)
{
	// Plain files have nothing to commit and are just closed, so a caller may use commit for both
	// kinds.
	if (file == nullptr || file->replacement == nullptr)
		return osd_file_close(file);
	uint32_t err = host_replacement_commit(file->replacement);
	// The record is gone whether or not the commit succeeded; the caller must not close the file
	// afterwards.
	std::free(file);
	return win_error_to_file_error(err);
}

file_error osd_file_read(osd_file *file, void *buffer, uint64_t offset, uint32_t count, uint32_t *actual)
{
	uint32_t done = 0;
	uint32_t err = host_file_read(file->handle, buffer, offset, count, &done);
	if (err != HOST_ERROR_SUCCESS)
		return win_error_to_file_error(err);
	// Left untouched on failure. A caller that passes null cannot tell a short transfer from a
	// full one.
	if (actual != nullptr)
		*actual = done;
	return FILERR_NONE;
}

file_error osd_file_write(osd_file *file, const void *buffer, uint64_t offset, uint32_t count, uint32_t *actual)
{
	uint32_t done = 0;
	uint32_t err = host_file_write(file->handle, buffer, offset, count, &done);
	if (err != HOST_ERROR_SUCCESS)
		return win_error_to_file_error(err);
	if (actual != nullptr)
		*actual = done;
	return FILERR_NONE;
}

file_error osd_file_delete(const char *path)
{
	char16_t *wpath = wide_name(path);
	if (wpath == nullptr)
		return FILERR_OUT_OF_MEMORY;
	uint32_t err = host_file_delete(wpath);
	osd_heap_free(wpath);
	return win_error_to_file_error(err);
}

int osd_physical_drive_geometry(const char *path, uint32_t *cylinders, uint32_t *heads, uint32_t *sectors, uint32_t *bps)
{
	// Uses the plain conversion and not wide_name, so a malformed name gives 0 without a warning.
	char16_t *wpath = wstring_from_utf8(path);
	if (wpath == nullptr)
		return 0;
	host_disk_geometry geometry;
	const uint32_t err = host_disk_geometry_of(wpath, &geometry);
	osd_heap_free(wpath);
	if (err != HOST_ERROR_SUCCESS)
		return 0;
	// Each step halves the heads and doubles the cylinders, which keeps their product: 1000
	// cylinders with 64 heads become 2000 with 32, then 4000 with 16. An odd count such as 255 is
	// left alone.
	uint32_t c = uint32_t(geometry.cylinders), h = geometry.heads;
	// more than 16 heads is folded into cylinders while it divides evenly
	while (h > 16 && (h & 1) == 0)
	{
		h /= 2;
		c *= 2;
	}
	*cylinders = c;
	*heads = h;
	*sectors = geometry.sectors;
	*bps = geometry.bytes_per_sector;
	return 1;
}

uint32_t osd_create_directory_path(const char16_t *path)
{
	size_t length = wide_length(path);
	size_t sep = length;
	// Stops one past the last separator: for "a/b/c" sep is 4.
	while (sep > 0 && !is_separator(path[sep - 1]))
		sep--;

	// Create the parent first, unless the separator leads the path or
	// belongs to a doubled one.
	if (sep > 1 && !is_separator(path[sep - 2]))
	{
		// sep units hold the sep - 1 units before the separator plus the terminator: "a/b" and its
		// zero take 4.
		char16_t *parent = static_cast<char16_t *>(osd_heap_alloc(sep * sizeof(char16_t)));
		if (parent == nullptr)
			return HOST_ERROR_OUTOFMEMORY;
		std::memcpy(parent, path, (sep - 1) * sizeof(char16_t));
		parent[sep - 1] = 0;
		// Recursion ends at a name with no separator, a leading one or a doubled one. The result
		// is not examined; the return value reports this level alone.
		osd_create_directory_path(parent);
		osd_heap_free(parent);
	}

	// With a trailing separator, as in "a/b/", the recursion has already made the directory, and
	// this check then finds it.
	if (host_file_attributes(path) != HOST_INVALID_FILE_ATTRIBUTES)
		return HOST_ERROR_SUCCESS;
	return host_create_directory(path);
}

/* ----- directories ----- */

osd_directory *osd_dir_open(const char *dirname)
{
	char16_t *wdir = wide_name(dirname);
	if (wdir == nullptr)
		return nullptr;

	size_t namelength = std::strlen(dirname);
	osd_directory *dir = static_cast<osd_directory *>(osd_heap_alloc(sizeof(osd_directory) + namelength + 1));
	char16_t *pattern = nullptr;
	size_t length = wide_length(wdir);
	if (dir != nullptr)
	{
		// Zeroing leaves entry.name null, so the first read frees nothing, and find null, which
		// marks the open as failed until a search succeeds.
		std::memset(dir, 0, sizeof(*dir));
		std::memcpy(dir + 1, dirname, namelength + 1);
		dir->first_pending = true;
		// Five extra units: four for the "\*.*" suffix and one for its terminator.
		pattern = static_cast<char16_t *>(osd_heap_alloc((length + 5) * sizeof(char16_t)));
	}
	if (pattern != nullptr)
	{
		std::memcpy(pattern, wdir, length * sizeof(char16_t));
		std::memcpy(pattern + length, u"\\*.*", 5 * sizeof(char16_t));
		if (host_find_first(pattern, &dir->find, &dir->data) != HOST_ERROR_SUCCESS)
			dir->find = nullptr;
	}
	// Catches both a failed pattern allocation and a failed search, so a directory handed to the
	// caller has a live search.
	if (dir != nullptr && dir->find == nullptr)
	{
		osd_heap_free(dir);
		dir = nullptr;
	}
	osd_heap_free(pattern);
	osd_heap_free(wdir);
	return dir;
}

const osd_directory_entry *osd_dir_read(osd_directory *dir)
{
	if (dir->entry.name != nullptr)
	{
		osd_heap_free(const_cast<char *>(dir->entry.name));
		dir->entry.name = nullptr;
	}

	for (;;)
	{
		// The search started in osd_dir_open already filled data; asking for the next entry first
		// would lose that one.
		if (dir->first_pending)
			dir->first_pending = false;
		else if (host_find_next(dir->find, &dir->data) != HOST_ERROR_SUCCESS)
			return nullptr;

		// Owned here until it is stored in the entry, so each path that skips the entry has to
		// free it.
		char *name = utf8_from_wstring(dir->data.name);
		if (name == nullptr)
			return nullptr;
		if (dir->data.escaped)
		{
			warning("Warning: skipping \"%s\" in %s: the name is not valid UTF-8\n", name, dir->dirname());
			osd_heap_free(name);
			continue;
		}
		osd_dir_entry_type type = entry_type(dir->data.attributes);
		if (type == ENTTYPE_NONE)
		{
			osd_heap_free(name);
			continue;
		}
		dir->entry.name = name;
		dir->entry.type = type;
		dir->entry.size = dir->data.size;
		return &dir->entry;
	}
}

void osd_dir_close(osd_directory *dir)
{
	if (dir == nullptr)
		return;
	// Needs no null check, as osd_dir_open does not return a directory without a search.
	host_find_close(dir->find);
	if (dir->entry.name != nullptr)
		osd_heap_free(const_cast<char *>(dir->entry.name));
	osd_heap_free(dir);
}

osd_directory_entry *osd_stat(const char *path)
{
	char16_t *wpath = wide_name(path);
	if (wpath == nullptr)
		return nullptr;

	host_find *find = nullptr;
	host_find_data data;
	// Uses the path itself as the search pattern; the first match supplies size and attributes,
	// and the search is closed at once.
	uint32_t err = host_find_first(wpath, &find, &data);
	osd_heap_free(wpath);
	if (err != HOST_ERROR_SUCCESS)
		return nullptr;
	host_find_close(find);

	size_t length = std::strlen(path);
	// The name sits in the same malloc block as the entry, so a single free releases both.
	osd_directory_entry *entry = static_cast<osd_directory_entry *>(std::malloc(sizeof(*entry) + length + 1));
	if (entry == nullptr)
		return nullptr;
	char *name = reinterpret_cast<char *>(entry + 1);
	std::memcpy(name, path, length + 1);
	entry->name = name;
	// A device is still returned, with type ENTTYPE_NONE, whereas osd_dir_read skips such entries.
	entry->type = entry_type(data.attributes);
	entry->size = data.size;
	return entry;
}

/* ----- paths ----- */

int osd_path_is_absolute(const char *path)
{
	char16_t *wpath = wide_name(path);
	if (wpath == nullptr)
		return 0;
	int result = !host_path_is_relative(wpath);
	osd_heap_free(wpath);
	return result;
}

file_error osd_get_full_path(char **dst, const char *path)
{
	*dst = nullptr;
	char16_t *wpath = wide_name(path);
	if (wpath == nullptr)
		return FILERR_OUT_OF_MEMORY;

	char16_t buffer[MAX_PATH_UNITS];
	uint32_t length = host_get_full_path(wpath, buffer, MAX_PATH_UNITS);
	osd_heap_free(wpath);
	// 0 is a failure, and 260 or more means the path and its terminator did not fit. No larger
	// buffer is tried.
	if (length == 0 || length >= MAX_PATH_UNITS)
		return FILERR_FAILURE;

	*dst = utf8_from_wstring(buffer);
	return (*dst != nullptr) ? FILERR_NONE : FILERR_OUT_OF_MEMORY;
}

// Indexes other than 0, negative ones included, give null. The string is static and must not be
// freed.
const char *osd_logical_drive_name(int n)
{
	// The one root of this host.
	return (n == 0) ? "/" : nullptr;
}
