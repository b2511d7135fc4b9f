// zippath.cpp - path arithmetic, opens and listings through ZIP archives.
#include "zippath.h"

#include "emu/respool.h"
#include "lib/util/corefile.h"
#include "lib/util/unzip.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Lets callers name files and directories inside a ZIP archive as if the archive were a folder.
// Opening and listing both start from the full path and climb towards the root until something
// usable turns up; what was climbed over becomes the path inside the archive. An opened entry is
// unpacked into a memory file, so the archive can be closed at once, whereas a listing keeps its
// archive or system directory open until zippath_closedir. Listings go through zippath_opendir,
// repeated zippath_readdir calls until null, then zippath_closedir.
inline bool is_separator(char c)
{
	return c == '\\' || c == '/';
}

// Judges by the text from the last dot: "a.zip" and "A.ZIP" match, while "a.zip/b" and "a.zip.bak"
// do not.
bool is_zip_name(const char *path)
{
	const char *dot = std::strrchr(path, '.');
	return dot != nullptr && str_cmp_nocase(dot, ".zip") == 0;
}

// Trailing separators removed, keeping at least one character.
void strip_trailing_separators(dynstr *path)
{
	int length = dynstr_len(path);
	while (length > 1 && is_separator(dynstr_text(path)[length - 1]))
		length--;
	dynstr_substr(path, 0, length);
}

// True when the path, after an optional drive letter and colon, holds only
// separators (at least one).
bool is_root(const char *path)
{
	// The drive prefix alone is not a root: "C:" yields false, "C:/" yields true.
	if (std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
		path += 2;
	if (*path == 0)
		return false;
	for ( ; *path != 0; path++)
		if (!is_separator(*path))
			return false;
	return true;
}

// The first entry of the archive that the sub-path names, as a file or as a
// directory above it; null when none matches. Runs of separators compare as
// one '/', leading ones are skipped, letters compare without case.
const zip_file_header *find_sub_path(zip_file *zip, const char *subpath, osd_dir_entry_type *type)
{
	*type = ENTTYPE_NONE;
	// The walk stops on the entry it returns, which leaves that entry current in the archive;
	// open_current_entry depends on this.
	for (const zip_file_header *header = zip_file_first_entry(zip); header != nullptr; header = zip_file_next_entry(zip))
	{
		if (subpath == nullptr)
		{
			*type = ENTTYPE_FILE;
			return header;
		}
		const char *a = header->filename;
		const char *b = subpath;
		while (is_separator(*a))
			a++;
		while (is_separator(*b))
			b++;
		// Remembered so that a sub-path made up of separators alone matches the first entry as a
		// directory.
		const char *bstart = b;
		bool aftersep = false;
		for (;;)
		{
			if (*b == 0)
			{
				if (*a == 0)
				{
					*type = ENTTYPE_FILE;
					return header;
				}
				// The sub-path ran out first, so it must have ended at a component boundary. "sub"
				// matches "sub/x" as a directory, but against "subway" the next character is 'w'
				// and the entry is rejected.
				if (aftersep || is_separator(*a) || b == bstart)
				{
					*type = ENTTYPE_DIR;
					return header;
				}
				break;
			}
			// Both runs are skipped together, so "a//b" equals "a\b".
			if (is_separator(*a) && is_separator(*b))
			{
				while (is_separator(*a))
					a++;
				while (is_separator(*b))
					b++;
				aftersep = true;
				continue;
			}
			// This also stops an entry name that ends before the sub-path, because its terminator
			// differs from the remaining character.
			if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
				break;
			a++;
			b++;
			aftersep = false;
		}
	}
	return nullptr;
}

// Read errors, damage and unsupported archives all become FILERR_INVALID_DATA, so callers cannot
// tell them apart.
file_error zip_error_to_file_error(zip_result err)
{
	switch (err)
	{
		case ZIPERR_NONE:          return FILERR_NONE;
		case ZIPERR_OUT_OF_MEMORY: return FILERR_OUT_OF_MEMORY;
		case ZIPERR_FILE_ERROR:
		case ZIPERR_BAD_SIGNATURE:
		case ZIPERR_DECOMPRESS_ERROR:
		case ZIPERR_FILE_TRUNCATED:
		case ZIPERR_FILE_CORRUPT:
		case ZIPERR_UNSUPPORTED:   return FILERR_INVALID_DATA;
		default:                   return FILERR_FAILURE;
	}
}

// The current entry as a read-only memory file. The entry is checked against
// the archive before its stated length is allocated.
file_error open_current_entry(zip_file *zip, const zip_file_header *header, corefile **file)
{
	zip_result ziperr = zip_file_check_entry(zip);
	if (ziperr != ZIPERR_NONE)
		return zip_error_to_file_error(ziperr);
	const uint32_t length = header->uncompressed_length;
	// An empty entry still gets one byte, so a null result can only mean that memory ran out.
	void *buffer = std::malloc(length > 0 ? length : 1);
	if (buffer == nullptr)
		return FILERR_OUT_OF_MEMORY;
	ziperr = length > 0 ? zip_file_decompress(zip, buffer, length) : ZIPERR_NONE;
	file_error err = zip_error_to_file_error(ziperr);
	if (err == FILERR_NONE)
		err = corefile_open_ram_copy(buffer, length, FOPEN_READ, file);
	std::free(buffer);
	return err;
}

} // anonymous namespace

/* ----- path arithmetic ----- */

dynstr *zippath_parent(dynstr *dst, const char *path)
{
	int pos = int(std::strlen(path)) - 1;
	while (pos >= 0 && is_separator(path[pos]))
		pos--;
	if (pos < 0)
		return dynstr_copy_bytes(dst, path, path[0] != 0 ? 1 : 0);
	while (pos >= 0 && !is_separator(path[pos]))
		pos--;
	return dynstr_copy_bytes(dst, path, pos + 1);
}

// Yields the last component of the path itself, without separators: "a/b/" gives "b", and "/"
// gives an empty string.
dynstr *zippath_parent_basename(dynstr *dst, const char *path)
{
	int end = int(std::strlen(path));
	while (end > 0 && is_separator(path[end - 1]))
		end--;
	int start = end;
	while (start > 0 && !is_separator(path[start - 1]))
		start--;
	return dynstr_copy_bytes(dst, path + start, end - start);
}

// An absolute path2 replaces path1. Otherwise one "/" is added if path1 lacks a final separator;
// an empty path1 gets none, so joining it with "b" stays relative.
dynstr *zippath_combine(dynstr *dst, const char *path1, const char *path2)
{
	if (std::strcmp(path2, ".") == 0)
		return dynstr_copy_cstr(dst, path1);
	if (std::strcmp(path2, "..") == 0)
		return zippath_parent(dst, path1);
	if (osd_path_is_absolute(path2))
		return dynstr_copy_cstr(dst, path2);

	// Built in a temporary, so dst is not written until both inputs have been read, even if one of
	// them points into dst's text.
	dynstr result;
	dynstr_init(&result);
	const size_t length1 = std::strlen(path1);
	dynstr_copy_cstr(&result, path1);
	if (length1 > 0 && !is_separator(path1[length1 - 1]))
		dynstr_insert_cstr(&result, -1, "/");
	dynstr_insert_cstr(&result, -1, path2);
	dynstr_copy(dst, &result);
	dynstr_destroy(&result);
	return dst;
}

/* ----- opening files ----- */

file_error zippath_fopen(const char *filename, uint32_t openflags, corefile **file, dynstr *revised_path)
{
	file_error result = FILERR_NOT_FOUND;
	dynstr path, subpath, parent, component;
	dynstr_init(&path);
	dynstr_init(&subpath);
	dynstr_init(&parent);
	dynstr_init(&component);
	dynstr_copy_cstr(&path, filename);
	*file = nullptr;

	// Any mode other than plain reading ends after the first step up, since entries inside
	// archives are not writable.
	while (dynstr_len(&path) > 0 && (openflags == FOPEN_READ || dynstr_len(&subpath) == 0))
	{
		zip_file *zip = nullptr;
		// A .zip that cannot be opened as an archive falls through and is tried as an ordinary
		// file.
		if (is_zip_name(dynstr_text(&path)) && zip_file_open(dynstr_text(&path), &zip) == ZIPERR_NONE)
		{
			if (openflags != FOPEN_READ)
				result = FILERR_ACCESS_DENIED;
			else
			{
				// find_sub_path is what sets `type`; with an empty sub-path it stays unset, so the
				// later test must look at the sub-path length first.
				osd_dir_entry_type type;
				const zip_file_header *header =
					dynstr_len(&subpath) == 0 ? zip_file_first_entry(zip) : find_sub_path(zip, dynstr_text(&subpath), &type);
				if (header == nullptr)
					result = FILERR_NOT_FOUND;
				else
				{
					// the revised path names the entry actually opened
					if (dynstr_len(&subpath) == 0 || type == ENTTYPE_DIR)
						dynstr_copy_cstr(&subpath, header->filename);
					result = open_current_entry(zip, header, file);
				}
			}
			zip_file_close(zip);
			break;
		}

		// Tried just for the complete path; once a component has moved to the sub-path, a plain
		// file at `path` is not the one requested.
		if (dynstr_len(&subpath) == 0)
		{
			result = corefile_open(filename, openflags, file);
			if (result == FILERR_NONE)
				break;
		}

		// one level up: the last component joins the sub-path
		zippath_parent(&parent, dynstr_text(&path));
		// The component is whatever follows the parent text, so its own trailing separators, if
		// present, come along.
		dynstr_copy_bytes(&component, dynstr_text(&path) + dynstr_len(&parent), dynstr_len(&path) - dynstr_len(&parent));
		if (dynstr_len(&subpath) > 0)
			dynstr_insert_cstr(&component, -1, "/");
		dynstr_insert(&subpath, 0, &component);
		// Stripping may go down to nothing here: for "/x" the parent "/" becomes empty, which ends
		// the loop. Kept as "/", it would be its own parent forever.
		int length = dynstr_len(&parent);
		while (length > 0 && is_separator(dynstr_text(&parent)[length - 1]))
			length--;
		dynstr_copy_bytes(&path, dynstr_text(&parent), length);
	}

	if (result != FILERR_NONE && *file != nullptr)
	{
		corefile_close(*file);
		*file = nullptr;
	}
	if (revised_path != nullptr)
	{
		// Emptied first, so a failed open leaves no stale path behind.
		dynstr_copy_cstr(revised_path, "");
		if (result == FILERR_NONE)
		{
			char *full = nullptr;
			result = osd_get_full_path(&full, dynstr_text(&path));
			if (result == FILERR_NONE)
			{
				dynstr_copy_cstr(revised_path, full);
				if (dynstr_len(&subpath) > 0)
					dynstr_catprintf(revised_path, "/%s", dynstr_text(&subpath));
			}
			else
			{
				// A caller that asked for the revised path gets no file without it: the open
				// itself then fails.
				corefile_close(*file);
				*file = nullptr;
			}
			osd_heap_free(full);
		}
	}

	dynstr_destroy(&path);
	dynstr_destroy(&subpath);
	dynstr_destroy(&parent);
	dynstr_destroy(&component);
	return result;
}

/* ----- listings ----- */

struct zippath_returned_directory
{
	// Newest first; one node for each subdirectory name already reported from the archive.
	zippath_returned_directory *next;
	dynstr                      name;
	zippath_returned_directory() { dynstr_init(&name); }
	~zippath_returned_directory() { dynstr_destroy(&name); }
};

// After a successful open exactly one of `directory` and `zipfile` is set, and zippath_readdir
// branches on that. The constructor prepares just the strings; pointers and flags rely on the
// clearing allocation in zippath_opendir.
struct _zippath_directory
{
	_zippath_directory() { dynstr_init(&zipprefix); dynstr_init(&returned_name); }
	~_zippath_directory() { dynstr_destroy(&zipprefix); dynstr_destroy(&returned_name); }

	// Set once ".." has been handed out, or from the start when a root directory is listed.
	bool                        called_parent;
	osd_directory_entry         returned_entry;
	osd_directory *             directory;
	bool                        called_zip_first;
	zip_file *                  zipfile;
	dynstr                      zipprefix;
	zippath_returned_directory *returned_dirlist;
	dynstr                      returned_name;   // the text returned_entry names
};

// For "roms/a.zip/sub/" the climb stops at "roms/a.zip", the first prefix that exists, and "sub"
// becomes the directory to list inside it. A null `directory` turns the call into a test: the
// handle is closed again and the error code alone tells the outcome.
file_error zippath_opendir(const char *path, zippath_directory **directory)
{
	zippath_directory *result = resource_pool_alloc_clear<zippath_directory>(&global_resource_pool, __FILE__, __LINE__);
	file_error err = FILERR_NONE;
	dynstr workpath, parent;
	dynstr_init(&workpath);
	dynstr_init(&parent);
	dynstr_copy_cstr(&workpath, path);

	// Remembers that part of the path does not exist on disk, which is acceptable just when the
	// existing part is an archive.
	bool went_up = false;
	osd_directory_entry *entry = nullptr;
	for (;;)
	{
		strip_trailing_separators(&workpath);
		entry = osd_stat(dynstr_text(&workpath));
		if (entry != nullptr)
			break;
		// Stops the climb at the root, whose parent is itself.
		if (dynstr_len(&workpath) == 0 || is_root(dynstr_text(&workpath)))
		{
			err = FILERR_NOT_FOUND;
			break;
		}
		zippath_parent(&parent, dynstr_text(&workpath));
		// A relative path with no existing component ends here: the parent of "x" is empty.
		if (dynstr_len(&parent) == 0)
		{
			err = FILERR_NOT_FOUND;
			break;
		}
		dynstr_copy(&workpath, &parent);
		went_up = true;
	}

	if (err == FILERR_NONE)
	{
		if (entry->type == ENTTYPE_FILE && is_zip_name(dynstr_text(&workpath)) &&
		    zip_file_open(dynstr_text(&workpath), &result->zipfile) == ZIPERR_NONE)
		{
			// the rest of the requested path is the directory inside the archive
			const char *rest = path + std::min<size_t>(std::strlen(path), size_t(dynstr_len(&workpath)));
			while (is_separator(*rest))
				rest++;
			dynstr_copy_cstr(&result->zipprefix, rest);
			// Trailing separators go because an archive entry "sub/" would match the sub-path
			// "sub/" completely and count as a file, whereas "sub" matches it as a directory.
			int length = dynstr_len(&result->zipprefix);
			while (length > 0 && is_separator(dynstr_text(&result->zipprefix)[length - 1]))
				length--;
			dynstr_substr(&result->zipprefix, 0, length);
			// An empty prefix means the top of the archive and needs no matching entry, so an
			// archive without entries can still be listed. A prefix that names a file is refused.
			osd_dir_entry_type type = ENTTYPE_NONE;
			if (length > 0 && find_sub_path(result->zipfile, dynstr_text(&result->zipprefix), &type) == nullptr)
				type = ENTTYPE_NONE;
			else if (length == 0)
				type = ENTTYPE_DIR;
			if (type != ENTTYPE_DIR)
				err = FILERR_NOT_FOUND;
		}
		else if (went_up)
			err = FILERR_NOT_FOUND;
		else if (entry->type == ENTTYPE_DIR)
		{
			// A root has no parent, so its ".." is marked as already delivered.
			result->directory = osd_dir_open(path);
			if (result->directory == nullptr)
				err = FILERR_FAILURE;
			else if (is_root(path))
				result->called_parent = true;
		}
		else
			err = FILERR_NOT_FOUND;
	}

	// `entry` is null if the climb found nothing, which std::free accepts.
	std::free(entry);
	dynstr_destroy(&workpath);
	dynstr_destroy(&parent);
	if (err != FILERR_NONE)
	{
		zippath_closedir(result);
		result = nullptr;
	}
	if (directory != nullptr)
		*directory = result;
	else if (result != nullptr)
		zippath_closedir(result);
	return err;
}

// The first call yields "..", except for a root. The result belongs to the handle or its system
// directory and should be used before the next call, which can overwrite it; null marks the end.
const osd_directory_entry *zippath_readdir(zippath_directory *directory)
{
	if (!directory->called_parent)
	{
		directory->called_parent = true;
		dynstr_copy_cstr(&directory->returned_name, "..");
		directory->returned_entry.name = dynstr_text(&directory->returned_name);
		directory->returned_entry.type = ENTTYPE_DIR;
		directory->returned_entry.size = 0;
		return &directory->returned_entry;
	}

	if (directory->directory != nullptr)
	{
		for (const osd_directory_entry *entry = osd_dir_read(directory->directory); entry != nullptr;
		     entry = osd_dir_read(directory->directory))
		{
			// The system's own ".." is dropped because one was already returned above.
			if (std::strcmp(entry->name, ".") == 0 || std::strcmp(entry->name, "..") == 0)
				continue;
			if (!is_zip_name(entry->name))
				return entry;
			// Copied because the type has to change: a .zip file is presented as a directory that
			// can be entered.
			directory->returned_entry = *entry;
			directory->returned_entry.type = ENTTYPE_DIR;
			return &directory->returned_entry;
		}
		return nullptr;
	}

	if (directory->zipfile == nullptr)
		return nullptr;

	const int prefixlen = dynstr_len(&directory->zipprefix);
	// Archive entries are a flat list of full names, so subdirectories are derived from them. With
	// prefix "sub", the entries "sub/", "sub/a/x", "sub/a/y" and "sub/b.bin" produce directory "a"
	// and file "b.bin"; the first names the listed directory itself and the third repeats "a".
	for (;;)
	{
		const zip_file_header *header = directory->called_zip_first ? zip_file_next_entry(directory->zipfile)
		                                                             : zip_file_first_entry(directory->zipfile);
		// The flag makes the first read restart at the first entry, since the lookup in
		// zippath_opendir may have moved the archive's position.
		directory->called_zip_first = true;
		if (header == nullptr)
			return nullptr;
		if (int(std::strlen(header->filename)) < prefixlen ||
		    std::strncmp(header->filename, dynstr_text(&directory->zipprefix), size_t(prefixlen)) != 0)
			continue;
		const char *rest = header->filename + prefixlen;
		while (is_separator(*rest))
			rest++;

		const char *separator = std::strpbrk(rest, "\\/");
		if (separator != nullptr)
		{
			const int length = int(separator - rest);
			bool seen = false;
			// Lengths are compared as well, because the bounded comparison alone would take "ab"
			// for an already reported "a" or the reverse.
			for (zippath_returned_directory *dir = directory->returned_dirlist; dir != nullptr && !seen; dir = dir->next)
				seen = dynstr_len(&dir->name) == length && str_ncmp_nocase(dynstr_text(&dir->name), rest, length) == 0;
			if (seen)
				continue;
			zippath_returned_directory *dir =
				resource_pool_alloc_clear<zippath_returned_directory>(&global_resource_pool, __FILE__, __LINE__);
			dynstr_copy_bytes(&dir->name, rest, length);
			dir->next = directory->returned_dirlist;
			directory->returned_dirlist = dir;
			dynstr_copy(&directory->returned_name, &dir->name);
			directory->returned_entry.type = ENTTYPE_DIR;
			directory->returned_entry.size = 0;
		}
		else
		{
			// the archive's own entry for the listed directory is no file of it
			if (*rest == 0)
				continue;
			dynstr_copy_cstr(&directory->returned_name, rest);
			directory->returned_entry.type = ENTTYPE_FILE;
			directory->returned_entry.size = header->uncompressed_length;
		}
		// The pointer is taken after returned_name has been filled, as copying may move its text.
		directory->returned_entry.name = dynstr_text(&directory->returned_name);
		return &directory->returned_entry;
	}
}

// Accepts null and half-built handles, which lets zippath_opendir use it for its failures too.
void zippath_closedir(zippath_directory *directory)
{
	if (directory == nullptr)
		return;
	if (directory->directory != nullptr)
		osd_dir_close(directory->directory);
	if (directory->zipfile != nullptr)
		zip_file_close(directory->zipfile);
	while (directory->returned_dirlist != nullptr)
	{
		// The link is read before the node that holds it is freed.
		zippath_returned_directory *next = directory->returned_dirlist->next;
		global_pool_free_object(directory->returned_dirlist);
		directory->returned_dirlist = next;
	}
	global_pool_free_object(directory);
}

// Reports whether the listing runs inside an archive; the handle must not be null.
bool zippath_is_zip(const zippath_directory *directory)
{
	return directory->zipfile != nullptr;
}
