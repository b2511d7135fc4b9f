// osdcore.h - the OS services the portable code calls: files, directories,
// paths, heap and executable memory, ticks, sleeping, clipboard.
//
// File names cross this boundary as UTF-8. Names may be written with "\\"
// as the separator; the host layer maps it to "/".
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

// Result of every file operation.
enum file_error
{
	FILERR_NONE           = 0,
	FILERR_FAILURE        = 1,
	FILERR_OUT_OF_MEMORY  = 2,
	FILERR_NOT_FOUND      = 3,
	FILERR_ACCESS_DENIED  = 4,
	FILERR_ALREADY_OPEN   = 5,
	FILERR_INVALID_DATA   = 7,   // damaged or incomplete compressed stream
	FILERR_INVALID_ACCESS = 8    // open flags or the file's kind forbid the operation
};

// Open flags, shared by OS, buffered and search-path files.
enum : uint32_t
{
	FOPEN_READ            = 0x00001,
	FOPEN_WRITE           = 0x00002,
	FOPEN_CREATE          = 0x00004,   // with write: create or truncate
	FOPEN_MAKE_DIRS       = 0x00008,   // create missing directories
	FOPEN_DEFER_ARCHIVE   = 0x00010,
	FOPEN_REPLACE         = 0x00020,   // with write and create: see osd_file_commit
	FOPEN_NO_UTF8_PREFIX  = 0x00100,
	FOPEN_BY_CRC          = 0x10000
};
constexpr uint32_t FOPEN_RW   = FOPEN_READ | FOPEN_WRITE;
constexpr uint32_t FOPEN_RWC  = FOPEN_READ | FOPEN_WRITE | FOPEN_CREATE;

// Text for a file_error code.
const char *file_error_string(file_error err);

/* ----- files ----- */

struct osd_file;

file_error osd_file_open(const char *path, uint32_t openflags, osd_file **file, uint64_t *filesize);
file_error osd_file_close(osd_file *file);

// A file opened with FOPEN_REPLACE (and FOPEN_WRITE and FOPEN_CREATE) is
// written to a new temporary beside it, and only osd_file_commit lets the
// temporary take the file's place: flushed to the disk, then renamed over
// it in one step. osd_file_close instead removes the temporary, so a file
// whose writing failed is closed and the old contents stay. A symbolic link
// is written through to the file it names; an existing file that is
// read-only or not a regular file is refused (access denied). The caller
// checks its writes: commit only what was written in full.
//
// osd_file_commit closes and frees any file; for a file opened without
// FOPEN_REPLACE it is osd_file_close. On failure the old file is as it was.
file_error osd_file_commit(osd_file *file);
file_error osd_file_read(osd_file *file, void *buffer, uint64_t offset, uint32_t count, uint32_t *actual);
file_error osd_file_write(osd_file *file, const void *buffer, uint64_t offset, uint32_t count, uint32_t *actual);
file_error osd_file_delete(const char *path);

// Geometry of a raw physical drive; raw drives are not supported on this
// host, so the answer is always 0.
int osd_physical_drive_geometry(const char *path, uint32_t *cylinders, uint32_t *heads, uint32_t *sectors, uint32_t *bps);

/* ----- directories and paths ----- */

enum osd_dir_entry_type
{
	ENTTYPE_NONE = 0,
	ENTTYPE_FILE = 1,
	ENTTYPE_DIR  = 2
};

struct osd_directory_entry
{
	const char *       name;   // UTF-8, owned by the directory (or the stat block)
	osd_dir_entry_type type;
	uint64_t           size;
};

struct osd_directory;

osd_directory *osd_dir_open(const char *dirname);
// The next entry that is a regular file or a directory; other kinds (pipes,
// sockets, devices, links that lead nowhere) are skipped, and so are names
// that are not valid UTF-8, each with a warning (osd_set_warning_writer).
const osd_directory_entry *osd_dir_read(osd_directory *dir);
void osd_dir_close(osd_directory *dir);

// A new entry for the path, freed by the caller with free(); null when the
// path does not exist. A path that is neither a regular file nor a
// directory has the type ENTTYPE_NONE.
osd_directory_entry *osd_stat(const char *path);
int osd_path_is_absolute(const char *path);
// The absolute form of a path, as new text from the OS heap.
file_error osd_get_full_path(char **dst, const char *path);
// The n-th root path of the logical drives, or null past the last one.
const char *osd_logical_drive_name(int n);

// Warnings of the file layer: a name that is not valid UTF-8 cannot cross
// this boundary, so every routine refusing one, and the directory walk
// skipping one, says so, naming it with the invalid bytes written as
// "\xNN". The core sends them to its warning channel; until a writer is
// set (or with null) they go to the standard error stream.
typedef void (*osd_warning_writer)(const char *text);
void osd_set_warning_writer(osd_warning_writer writer);

/* ----- memory ----- */

void *osd_heap_alloc(size_t size);
void osd_heap_free(void *block);
void *osd_exec_alloc(size_t size);
void osd_exec_free(void *block);

/* ----- time ----- */

typedef uint64_t osd_ticks_t;

osd_ticks_t osd_ticks_now();
osd_ticks_t osd_ticks_rate();      // 0 until the first osd_ticks_now or osd_sleep
void osd_sleep(osd_ticks_t duration);

// Tests: while set, the three routines above answer from this clock.
struct osd_clock
{
	osd_ticks_t (*now)();
	osd_ticks_t (*rate)();
	void (*sleep)(osd_ticks_t duration);
};
extern std::atomic<const osd_clock *> osd_clock_hook;

/* ----- machines ----- */

class running_machine;

// Starts the OS layer for a machine; the run loop calls it once per machine.
// The OS main defines it; programs that run machines without one link the
// headless OS layer of osd/none.
void osd_init(running_machine *machine);

// Adjusts a machine's input-type list for the host (tokens, names, default
// sequences); called once per machine start with its first description.
struct input_type_desc;
void osd_adjust_input_type_list(input_type_desc *typelist);

// Re-arms the OS layer's host watchdog; every frame update pings it, so
// that a running machine keeps it quiet.
void osd_watchdog_ping();

// The OS layer's work once a frame: pings the watchdog, draws the windows
// (unless the frame is skipped), handles window events and polls input.
void osd_frame_update(running_machine *machine, int skip_redraw);
// The same while start-up text is shown: the windows keep their picture.
void osd_frame_update_nodraw(running_machine *machine, int skip_redraw);

/* ----- miscellaneous ----- */

// The clipboard text as new UTF-8 from the OS heap, or null.
char *osd_get_clipboard_text();
// Breaks into an attached debugger with a message; nothing otherwise.
void osd_debugger_break(const char *message);
// One system-code-page character: the code point and the bytes used (1 or 2).
int osd_char_to_codepoint(uint32_t *codepoint, const char *src, size_t srclen);

// Processor-count override from the "numprocessors" option (0 = automatic).
extern int osd_num_processors;
