// fileio.cpp - files on search paths, inside ZIP archives, and directory walks.
#include "emu/fileio.h"

#include <algorithm>

#include "emu/machine.h"
#include "emu/respool.h"
#include "lib/util/corefile.h"
#include "lib/util/options.h"
#include "lib/util/unzip.h"

#include <algorithm>
#include <cstdarg>
#include <cstring>

// State of one directory walk: the position in the search list and the directory being read.
// curdir_handle is null between directories; the constructor does not set it, so the record must
// come from a cleared allocation.
struct _voxa_path
{
	_voxa_path() { dynstr_init(&curdir); }
	~_voxa_path() { dynstr_destroy(&curdir); }

	search_path_iterator iterator;
	osd_directory *      curdir_handle;
	dynstr               curdir;
};

/* ----- list entries ----- */

static void path_iterator_init(search_path_iterator *iter, options_set *opts, const char *searchpath)
{
	// searchpath is the name of an option that holds the list, not a directory. A null or absolute
	// one, or a missing option set, gives the empty list, whose one empty entry leaves the file
	// name to be used as it is.
	const char *list = nullptr;
	if (searchpath != nullptr && !osd_path_is_absolute(searchpath) && opts != nullptr)
		list = options_get_string(opts, searchpath);
	// The iterator points into this text without copying it, so the text must outlive the
	// iterator, including the copy kept in an open file's record.
	iter->base = (list != nullptr) ? list : "";
	iter->cur = iter->base;
	iter->index = 0;
}

// The next entry into buffer; false past the last one. An empty list has
// exactly one entry, the empty one.
static bool path_iterator_get_next(search_path_iterator *iter, dynstr *buffer)
{
	// The index tells the first call on an empty list from the end of a list. "a;b" gives a and b,
	// "a;" gives only a, and "a;;b" gives an empty entry in the middle.
	if (iter->index != 0 && *iter->cur == 0)
		return false;
	const char *semi = std::strchr(iter->cur, ';');
	if (semi == nullptr)
		semi = iter->cur + std::strlen(iter->cur);
	dynstr_copy_bytes(buffer, iter->cur, int(semi - iter->cur));
	// At the last entry cur stays on the terminator, which is what ends the next call.
	iter->cur = (*semi == 0) ? semi : semi + 1;
	iter->index++;
	return true;
}

/* ----- archive members ----- */

// The entry's name ends with the member path (any case), and the match
// starts at the beginning of the name or right after a "/".
static bool zip_name_matches(const char *zipname, const char *member, int memberlen)
{
	const int ziplen = int(std::strlen(zipname));
	if (ziplen < memberlen)
		return false;
	const char *tail = zipname + ziplen - memberlen;
	// "set/rom.bin" matches the member "rom.bin", but "myrom.bin" does not. The first test must
	// precede tail[-1], which would otherwise read before the name.
	if (tail != zipname && tail[-1] != '/')
		return false;
	return str_cmp_nocase(tail, member) == 0;
}

static bool zip_name_is_directory(const char *zipname)
{
	const size_t len = std::strlen(zipname);
	return len > 0 && zipname[len - 1] == '/';
}

// Clearing the pointer lets destroy_record call this again after a failed load has already
// released the buffer.
static void free_member_data(voxa_file *file)
{
	if (file->zipdata != nullptr)
	{
		global_pool_free_object(file->zipdata);
		file->zipdata = nullptr;
	}
}

// Unpacks the whole member into memory and opens a corefile over it. The archive is let go only
// once everything has succeeded.
static file_error load_zipped_file(voxa_file *file)
{
	const uint32_t length = uint32_t(file->ziplength);
	// A member whose data cannot fill its declared length gets no buffer.
	if (zip_file_check_entry(file->zipfile) != ZIPERR_NONE)
		return FILERR_FAILURE;
	// A pool array needs at least one byte; an empty member reads as empty.
	file->zipdata = resource_pool_alloc_array<uint8_t>(&global_resource_pool, length != 0 ? length : 1,
	                                                   __FILE__, __LINE__);

	if (zip_file_decompress(file->zipfile, file->zipdata, length) != ZIPERR_NONE)
	{
		free_member_data(file);
		return FILERR_FAILURE;
	}
	if (corefile_open_ram(file->zipdata, length, file->openflags, &file->file) != FILERR_NONE)
	{
		file->file = nullptr;
		free_member_data(file);
		return FILERR_FAILURE;
	}

	// A null zipfile is the mark that no member is pending, so later calls to load_pending return
	// at once.
	zip_file_close(file->zipfile);
	file->zipfile = nullptr;
	return FILERR_NONE;
}

// False when a pending member could not be loaded; the archive stays
// attached and the next call tries again.
static bool load_pending(voxa_file *file)
{
	return file->zipfile == nullptr || load_zipped_file(file) == FILERR_NONE;
}

// Clears the length and hash together with the archive, because both were taken from the member's
// header and would describe the wrong file afterwards.
static void detach_archive(voxa_file *file)
{
	if (file->zipfile != nullptr)
	{
		zip_file_close(file->zipfile);
		file->zipfile = nullptr;
	}
	file->ziplength = 0;
	hash_data_reset(file->hash);
}

static const zip_file_header *find_member(zip_file *zip, const char *member, uint32_t crc, uint32_t openflags)
{
	const int memberlen = int(std::strlen(member));
	const zip_file_header *header;

	// By CRC, an entry matching in both name and CRC wins, then one matching in CRC alone, which
	// finds renamed members. If neither exists the plain name search below still runs, so the
	// member returned may have a different CRC from the one asked for.
	if (openflags & FOPEN_BY_CRC)
	{
		for (header = zip_file_first_entry(zip); header != nullptr; header = zip_file_next_entry(zip))
			if (header->crc == crc && zip_name_matches(header->filename, member, memberlen))
				return header;
		// Directory entries are left out because they hold no data, and the CRC-32 of no data is
		// 0, which would match a request for CRC 0.
		for (header = zip_file_first_entry(zip); header != nullptr; header = zip_file_next_entry(zip))
			if (header->crc == crc && !zip_name_is_directory(header->filename))
				return header;
	}
	for (header = zip_file_first_entry(zip); header != nullptr; header = zip_file_next_entry(zip))
		if (zip_name_matches(header->filename, member, memberlen))
			return header;
	return nullptr;
}

// The last "/" or "\\" of the name, or -1.
static int last_separator(const dynstr *name)
{
	const char *text = dynstr_text(name);
	for (int i = dynstr_len(name) - 1; i >= 0; i--)
		if (text[i] == '/' || text[i] == '\\')
			return i;
	return -1;
}

// Looks for the name in the archives up the directory chain of fullname,
// from the name's own directory up through every directory above it. On a
// hit fullname is left as the archive's path without ".zip".
static file_error attempt_zipped(voxa_file *file, dynstr *fullname, uint32_t crc, uint32_t openflags)
{
	dynstr member;
	dynstr_init(&member);
	file_error result = FILERR_NOT_FOUND;

	for (;;)
	{
		// every directory of the full name is tried, up to the first one; a
		// leading separator names the root, which has no archive of its own
		const int dirsep = last_separator(fullname);
		if (dirsep <= 0)
			break;

		if (dynstr_len(&member) != 0)
			dynstr_insert_cstr(&member, 0, "/");
		// Each round moves one path part from fullname to the front of member. "roms/game/a.bin"
		// looks for "a.bin" in "roms/game.zip", then for "game/a.bin" in "roms.zip", and then ends
		// as "roms" has no separator.
		dynstr_insert_substr(&member, 0, fullname, dirsep + 1, -1);
		dynstr_substr(fullname, 0, dirsep);
		dynstr_catprintf(fullname, ".zip");

		zip_file *zip = nullptr;
		const zip_result ziperr = zip_file_open(dynstr_text(fullname), &zip);
		// The suffix is cut off whatever the outcome: the next round needs the bare directory
		// path, and so does the caller on a hit.
		dynstr_substr(fullname, 0, dirsep);
		if (ziperr != ZIPERR_NONE)
			continue;

		const zip_file_header *header = find_member(zip, dynstr_text(&member), crc, openflags);
		if (header == nullptr)
		{
			zip_file_close(zip);
			continue;
		}

		uint8_t crcbytes[4];
		// Most significant byte first, so 0x12345678 is stored as 12 34 56 78. Taking it from the
		// header makes the CRC known without unpacking.
		crcbytes[0] = uint8_t(header->crc >> 24);
		crcbytes[1] = uint8_t(header->crc >> 16);
		crcbytes[2] = uint8_t(header->crc >> 8);
		crcbytes[3] = uint8_t(header->crc);

		// An archive left by an earlier member that failed to load goes first.
		detach_archive(file);
		file->zipfile = zip;
		file->ziplength = header->uncompressed_length;
		hash_data_put_bytes(file->hash, HASHFN_CRC32, crcbytes);

		// A deferred member is a hit as soon as its header is found; load_pending unpacks it on
		// first access, and a damaged one shows up only then.
		if (openflags & FOPEN_DEFER_ARCHIVE)
			result = FILERR_NONE;
		else if (load_zipped_file(file) == FILERR_NONE)
			result = FILERR_NONE;
		else
		{
			// The search goes on past this entry: release the archive now so
			// that a plain file found later is not mistaken for a member.
			detach_archive(file);
			result = FILERR_FAILURE;
		}
		break;
	}

	dynstr_destroy(&member);
	return result;
}

/* ----- the search ----- */

static void destroy_record(voxa_file *file)
{
	if (file->zipfile != nullptr)
		zip_file_close(file->zipfile);
	// The corefile was opened over zipdata, so it is closed before that memory is released.
	if (file->file != nullptr)
		corefile_close(file->file);
	free_member_data(file);
	global_pool_free_object(file);
}

// Tries each list entry in turn, first as a plain file, then inside archives. A plain file beats
// an archive within one entry, but an archive under an earlier entry beats a plain file under a
// later one.
static file_error fopen_internal(search_path_iterator *iter, const char *filename, uint32_t crc,
                                 uint32_t openflags, voxa_file **file)
{
	*file = nullptr;
	// Refused before the record is allocated, so there is nothing to release.
	if ((openflags & FOPEN_WRITE) && (openflags & FOPEN_BY_CRC))
		return FILERR_INVALID_ACCESS;

	voxa_file *record = resource_pool_alloc_clear<voxa_file>(&global_resource_pool, __FILE__, __LINE__);
	record->openflags = openflags;
	*file = record;

	// Archives are searched only for pure reading; an open that may write needs a plain file.
	const bool readonly = (openflags & (FOPEN_READ | FOPEN_WRITE)) == FOPEN_READ;
	file_error filerr = FILERR_NOT_FOUND;
	while (path_iterator_get_next(iter, &record->filename))
	{
		// An empty entry adds no separator, since "/" in front would turn a relative name into one
		// at the root.
		if (dynstr_len(&record->filename) != 0)
			dynstr_catprintf(&record->filename, "/");
		// The name goes through "%s" so that a percent sign in it is not taken as a format.
		dynstr_catprintf(&record->filename, "%s", filename);

		filerr = corefile_open(dynstr_text(&record->filename), openflags, &record->file);
		if (filerr == FILERR_NONE)
			break;
		// Kept null after a failure so that destroy_record does not close something that never
		// opened.
		record->file = nullptr;

		if (readonly)
		{
			filerr = attempt_zipped(record, &record->filename, crc, openflags);
			if (filerr == FILERR_NONE)
				break;
		}
	}

	// The error returned is that of the last entry tried; an earlier entry's failure is replaced
	// by whatever came after it.
	if (filerr != FILERR_NONE)
	{
		destroy_record(record);
		*file = nullptr;
		return filerr;
	}
	// The iterator has already moved past the entry that matched, so voxa_file_open_next continues
	// with the one after it.
	record->iterator = *iter;
	return FILERR_NONE;
}

file_error voxa_file_open(const char *searchpath, const char *filename, uint32_t openflags, voxa_file **file)
{
	return voxa_file_open_options(get_core_options(), searchpath, filename, openflags, file);
}

file_error voxa_file_open_crc(const char *searchpath, const char *filename, uint32_t crc, uint32_t openflags,
                              voxa_file **file)
{
	return voxa_file_open_options_crc(get_core_options(), searchpath, filename, crc, openflags, file);
}

file_error voxa_file_open_options(options_set *opts, const char *searchpath, const char *filename,
                                  uint32_t openflags, voxa_file **file)
{
	search_path_iterator iter;
	path_iterator_init(&iter, opts, searchpath);
	// The CRC of 0 is a placeholder that find_member looks at only when openflags carries
	// FOPEN_BY_CRC.
	return fopen_internal(&iter, filename, 0, openflags, file);
}

file_error voxa_file_open_options_crc(options_set *opts, const char *searchpath, const char *filename, uint32_t crc,
                                      uint32_t openflags, voxa_file **file)
{
	search_path_iterator iter;
	path_iterator_init(&iter, opts, searchpath);
	return fopen_internal(&iter, filename, crc, openflags | FOPEN_BY_CRC, file);
}

file_error voxa_file_open_next(voxa_file **file, const char *filename, uint32_t openflags)
{
	// Copied out first because closing frees the record that holds it. The old file is gone even
	// if no further match is found, and *file is then null.
	search_path_iterator iter = (*file)->iterator;
	voxa_file_close(*file);
	*file = nullptr;
	return fopen_internal(&iter, filename, 0, openflags, file);
}

void voxa_file_close(voxa_file *file)
{
	if (file != nullptr)
		destroy_record(file);
}

// Releases the record whether or not the commit succeeds, so the caller must not close it
// afterwards.
file_error voxa_file_commit(voxa_file *file)
{
	if (file == nullptr)
		return FILERR_FAILURE;
	file_error err = FILERR_FAILURE;
	if (file->file != nullptr)
	{
		err = corefile_commit(file->file);
		// corefile_commit has finished with the handle; clearing it keeps destroy_record from
		// closing it a second time.
		file->file = nullptr;
	}
	destroy_record(file);
	return err;
}

/* ----- access ----- */

uint32_t voxa_file_read(voxa_file *file, void *buffer, uint32_t length)
{
	// Reading, seeking and the like load a deferred member first. If that fails, each returns its
	// own failure value, here 0 bytes.
	if (!load_pending(file) || file->file == nullptr)
		return 0;
	return corefile_read(file->file, buffer, length);
}

uint32_t voxa_file_write(voxa_file *file, const void *buffer, uint32_t length)
{
	// No pending load is needed for writing, since archives are attached only to files opened
	// purely for reading.
	if (file->file == nullptr)
		return 0;
	return corefile_write(file->file, buffer, length);
}

int voxa_file_seek(voxa_file *file, int64_t offset, int whence)
{
	if (!load_pending(file) || file->file == nullptr)
		return 1;
	return corefile_seek(file->file, offset, whence);
}

uint64_t voxa_file_tell(voxa_file *file)
{
	if (!load_pending(file) || file->file == nullptr)
		return 0;
	return corefile_tell(file->file);
}

int voxa_file_eof(voxa_file *file)
{
	if (!load_pending(file) || file->file == nullptr)
		return 0;
	return corefile_eof(file->file);
}

int voxa_file_getc(voxa_file *file)
{
	if (!load_pending(file) || file->file == nullptr)
		return -1;
	return corefile_getc(file->file);
}

int voxa_file_ungetc(int c, voxa_file *file)
{
	if (!load_pending(file) || file->file == nullptr)
		return 1;
	return corefile_ungetc(c, file->file);
}

char *voxa_file_gets(char *s, int n, voxa_file *file)
{
	if (!load_pending(file) || file->file == nullptr)
		return nullptr;
	return corefile_gets(s, n, file->file);
}

int voxa_file_printf(voxa_file *file, const char *fmt, ...)
{
	if (file->file == nullptr)
		return 0;
	va_list va;
	va_start(va, fmt);
	const int result = corefile_vprintf(file->file, fmt, va);
	va_end(va);
	return result;
}

uint64_t voxa_file_size(voxa_file *file)
{
	// The length of a pending member comes from its header, so asking for the size does not unpack
	// it.
	if (file->zipfile != nullptr)
		return file->ziplength;
	if (file->file != nullptr)
		return corefile_size(file->file);
	return 0;
}

// The corefile still belongs to the record and ends with voxa_file_close, so the caller must not
// close it.
corefile *voxa_file_core_file(voxa_file *file)
{
	if (!load_pending(file))
		return nullptr;
	return file->file;
}

file_error voxa_file_compress(voxa_file *file, int level)
{
	if (file->file == nullptr)
		return FILERR_FAILURE;
	return corefile_compress(file->file, level);
}

// For an archive member this is the archive's path without ".zip" and without the member: "a.bin"
// found in "roms/game.zip" gives "roms/game". The string lives in the record.
const dynstr *voxa_file_full_name(voxa_file *file)
{
	return &file->filename;
}

std::string voxa_file_shown_name(voxa_file *file)
{
	std::string name = dynstr_text(&file->filename);
	std::replace(name.begin(), name.end(), '\\', '/');
	return name;
}

const char *voxa_file_hash(voxa_file *file, unsigned functions)
{
	// A member's header CRC is already in the hash, so a request for CRC alone returns here
	// without unpacking. The failure paths below return the hash as it stands, so a requested kind
	// can be missing from it.
	const unsigned already = hash_data_function_mask(file->hash);
	if ((already & functions) == functions)
		return file->hash;

	if (!load_pending(file) || file->file == nullptr)
		return file->hash;

	const void *data = corefile_buffer(file->file);
	if (data == nullptr)
		return file->hash;
	// The kinds already present are requested again, so they are computed from the data along with
	// the new ones.
	hash_data_compute(file->hash, data, uint32_t(corefile_size(file->file)), functions | already);
	return file->hash;
}

/* ----- directory walks ----- */

voxa_path *voxa_path_open(options_set *opts, const char *searchpath)
{
	voxa_path *path = resource_pool_alloc_clear<voxa_path>(&global_resource_pool, __FILE__, __LINE__);
	path_iterator_init(&path->iterator, opts, searchpath);
	return path;
}

// Runs through the directories of the list as one sequence. A directory that fails to open leaves
// the handle null, and the loop moves on to the next entry; null is returned only when the list is
// used up.
const osd_directory_entry *voxa_path_next(voxa_path *path)
{
	for (;;)
	{
		if (path->curdir_handle != nullptr)
		{
			const osd_directory_entry *entry = osd_dir_read(path->curdir_handle);
			if (entry != nullptr)
				return entry;
			osd_dir_close(path->curdir_handle);
			path->curdir_handle = nullptr;
		}
		if (!path_iterator_get_next(&path->iterator, &path->curdir))
			return nullptr;
		path->curdir_handle = osd_dir_open(dynstr_text(&path->curdir));
	}
}

void voxa_path_close(voxa_path *path)
{
	// A walk given up halfway still has a directory open.
	if (path->curdir_handle != nullptr)
		osd_dir_close(path->curdir_handle);
	global_pool_free_object(path);
}

/* ----- machine start ----- */

static void file_layer_exit(running_machine *)
{
	// Closing single files does not empty the archive cache; that happens once, when the machine
	// exits.
	zip_file_purge_cache();
}

void file_layer_init(running_machine *machine)
{
	add_exit_callback(machine, file_layer_exit);
}
