// state.cpp - save-state registry and state files.
#include "emu/state.h"

#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "lib/util/bitmap.h"
#include "lib/util/byteord.h"
#include "lib/util/dynstr.h"
#include "lib/util/palette.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <zlib.h>

#define STATE_MAGIC           "DRUXSAVE"
#define STATE_MAGIC_SIZE      8
#define STATE_NAME_OFFSET     10
// The name field fills bytes 10 to 27 and the signature begins at 28, which is 10 + 18, so these
// offsets and the size have to change together. Changing any of them makes existing state files
// unreadable unless STATE_VERSION changes as well.
#define STATE_NAME_SIZE       18
#define STATE_SIGNATURE_OFFSET 28
#define STATE_COMPRESS_LEVEL  6

/* ----- the registry ----- */

struct _state_entry
{
	// The key is set up and released with the entry itself, so whoever destroys an entry needs no
	// separate step for its text.
	_state_entry() { dynstr_init(&key); }
	~_state_entry() { dynstr_destroy(&key); }

	_state_entry *   next;
	running_machine *machine;
	void *           data;       // not owned
	dynstr           key;
	uint8_t          typesize;   // bytes per value
	uint32_t         typecount;
};
typedef _state_entry state_entry;

// Widened to 64 bits before the multiply: 8-byte values with a count of 0x20000000 make
// 0x100000000 bytes, which would wrap to 0 in 32-bit arithmetic.
static inline uint64_t entry_bytes(const state_entry *entry)
{
	return uint64_t(entry->typesize) * entry->typecount;
}

struct _state_callback
{
	_state_callback *   next;
	running_machine *   machine;
	void *              param;
	state_callback_func func;
};
typedef _state_callback state_callback;

// What one registered field may hold: valcount values of valsize bytes at
// offset in its entry.
struct _state_require
{
	_state_require *next;
	// Entry and offset instead of a plain pointer: first_failed uses the pair to find the same
	// field twice, once in the staged payload and once in the live memory.
	state_entry *   entry;
	uint64_t        offset;
	uint32_t        valsize;
	uint32_t        valcount;
	state_value_kind kind;
	uint32_t        checks;
	int64_t         min, max;
	std::string     what;
};
typedef _state_require state_require_t;

enum load_phase : uint8_t
{
	// Outside the check and post-load callbacks. The pre-save callbacks run in this phase too,
	// even those called during a load, so state_refuse has no effect in them.
	LOAD_IDLE,
	LOAD_POSTLOAD,      // the loaded state's post-load callbacks: a refusal counts
	LOAD_RESTORING      // the machine's own state's again
};

struct _state_private
{
	uint8_t         reg_allowed;
	// Late registrations that were let through for games without GAME_SUPPORTS_SAVE. Any count
	// above 0 makes both state_write_file and state_read_file give up before they touch the file.
	int32_t         illegal_regs;
	state_entry *   entrylist;      // ascending key order
	state_callback *prefunclist;    // registration order
	state_callback *postfunclist;
	state_callback *checkfunclist;
	state_require_t *requirelist;
	load_phase      phase;
	// Set by the first refusal. run_refusable clears it before each callback list and stops at the
	// callback that sets it.
	bool            refused;
	std::string     refusal;        // the last refused load's line
	int             compress_level; // 0: STATE_COMPRESS_LEVEL
};

// The machine's registry; using one before state_machine_init is fatal.
static _state_private *registry(running_machine *machine)
{
	fatal_check(machine->state_data != nullptr, "save states used before state_machine_init");
	return machine->state_data;
}

// Has to run before any other call here that goes through registry(). The registry comes from the
// machine's resource pool, so nothing in this code frees it.
void state_machine_init(running_machine *machine)
{
	machine->state_data = resource_pool_alloc_clear<_state_private>(machine, __FILE__, __LINE__);
}

void state_set_registration_allowed(running_machine *machine, int allowed)
{
	registry(machine)->reg_allowed = (allowed != 0);
}

// Tests the pointer itself instead of calling registry(), so asking before state_machine_init
// answers 0 and is not fatal.
int state_save_registration_allowed(running_machine *machine)
{
	return machine->state_data != nullptr && machine->state_data->reg_allowed;
}

// Keys compare byte by byte as signed characters; a key sorts before its
// extensions whatever their next character.
static int key_compare(const char *a, const char *b)
{
	for (;; a++, b++)
	{
		// The end of a key is tested before the signed comparison. Otherwise a following byte such
		// as 0x80, which is -128 as a signed character, would sort the longer key ahead of its own
		// prefix.
		if (*a == 0 || *b == 0)
			return (*a != 0) - (*b != 0);
		const int ca = int8_t(*a), cb = int8_t(*b);
		if (ca != cb)
			return ca - cb;
	}
}

// Adds one block of memory to the registry. Only the pointer is kept, so the memory must stay
// valid and in place for as long as states can be saved or loaded. The entry's size and count
// enter the signature, so changing either one makes older files incompatible.
void state_register_entry(running_machine *machine, const char *module, const char *tag, uint32_t index,
                          const char *name, void *data, uint32_t valsize, uint32_t valcount, const char *file,
                          int line)
{
	_state_private *global = registry(machine);

	if (!global->reg_allowed)
	{
		static const char format[] = "Attempt to register save state entry after state registration is closed!\n"
		                             "File: %s, line %d, module %s tag %s name %s\n";
		const char *tagtext = (tag != nullptr) ? tag : "(null)";
		logerror(format, file, line, module, tagtext, name);
		// A game that claims save support stops here. Any other game keeps running without the
		// entry, and the count then blocks its saves and loads, since a state would lack this
		// field.
		if (machine->gamedrv->flags & GAME_SUPPORTS_SAVE)
			fatal_error(format, file, line, module, tagtext, name);
		global->illegal_regs++;
		return;
	}

	dynstr key;
	dynstr_init(&key);
	// The index is written in hexadecimal: module "cpu", tag "main", index 10 and name "pc" give
	// "cpu/main/A/pc", or "cpu/A/pc" without a tag. The key must be unique and the same in each
	// run, because it decides both the signature and the entry's place in the file.
	if (tag != nullptr)
		dynstr_printf(&key, "%s/%s/%X/%s", module, tag, index, name);
	else
		dynstr_printf(&key, "%s/%X/%s", module, index, name);

	// Sorted insertion. The payload carries no keys or offsets, so writer and reader depend on
	// walking the entries in the same order; sorting by key makes that order independent of the
	// order in which devices register.
	state_entry **where = &global->entrylist;
	for (; *where != nullptr; where = &(*where)->next)
	{
		const int cmp = key_compare(dynstr_text(&(*where)->key), dynstr_text(&key));
		if (cmp == 0)
		{
			// The text is copied first so that the key can be released before the fatal error,
			// which still needs to print it.
			std::string text = dynstr_text(&key);
			dynstr_destroy(&key);
			fatal_error("Duplicate save state registration entry (%s)", text.c_str());
		}
		if (cmp > 0)
			break;
	}

	state_entry *entry;
	// The key is a local that nothing else releases, so a failed allocation has to free it before
	// the exception goes on.
	try
	{
		entry = resource_pool_alloc_clear<state_entry>(machine, __FILE__, __LINE__);
	}
	catch (...)
	{
		dynstr_destroy(&key);
		throw;
	}
	dynstr_copy(&entry->key, &key);
	dynstr_destroy(&key);
	entry->machine = machine;
	entry->data = data;
	entry->typesize = uint8_t(valsize);
	entry->typecount = valcount;
	entry->next = *where;
	*where = entry;
}

// A loaded picture of pens is drawn through the palette: each pixel of its
// rows is one of the palette's entries.
struct bitmap_pens_check
{
	const bitmap_t *bitmap;
	std::string     what;
};

// Check callback, run once the loaded bytes are in place but before any post-load callback has
// used them. Without a palette there is no limit to test against and the picture is accepted.
static void bitmap_pens_checked(running_machine *machine, void *param)
{
	const bitmap_pens_check *check = static_cast<const bitmap_pens_check *>(param);
	const bitmap_t *bitmap = check->bitmap;
	if (machine->palette == nullptr)
		return;
	const uint32_t pens = palette_get_max_index(machine->palette);
	// Covers the visible width and height only. Pixels in the side slop are saved and loaded with
	// the rows but not tested.
	for (int32_t y = 0; y < bitmap->height; y++)
	{
		const uint16_t *row = static_cast<const uint16_t *>(bitmap->base) + size_t(y) * size_t(bitmap->rowpixels);
		for (int32_t x = 0; x < bitmap->width; x++)
			if (row[x] >= pens)
			{
				state_refuse(machine, check->what.c_str());
				return;
			}
	}
}

void state_register_bitmap(running_machine *machine, const char *module, const char *tag, uint32_t index,
                           const char *name, bitmap_t *bitmap, const char *file, int line)
{
	// Registering a callback after registration has closed is always fatal, while a late entry may
	// merely be counted. Testing reg_allowed here leaves the decision to state_register_entry
	// below.
	if (bitmap->format == BITMAP_FORMAT_INDEXED16 && registry(machine)->reg_allowed)
	{
		bitmap_pens_check *check = resource_pool_alloc<bitmap_pens_check>(machine, __FILE__, __LINE__);
		check->bitmap = bitmap;
		// named as the owner's fields are: "vic3->bitmap" is the vic3's
		const char *arrow = std::strstr(name, "->");
		check->what = "the " + (arrow != nullptr ? std::string(name, arrow) : std::string(module)) + "'s picture";
		state_register_check_callback(machine, bitmap_pens_checked, check);
	}
	// whole rows from the first pixel of row 0's row: a bitmap with side slop
	// starts its pixels past the row's start, and its last row would
	// otherwise run past the allocation
	uint8_t *start = static_cast<uint8_t *>(bitmap->base);
	const size_t pixel = size_t(bitmap->bpp / 8);
	// Steps back by the base pixel's distance into its row. With 2-byte pixels, 336 pixels to a
	// row and a base 2704 pixels into the allocation, 2704 % 336 = 16, so start moves back 16
	// pixels, or 32 bytes. Whole rows of top slop are left out by the remainder.
	if (bitmap->alloc != nullptr && pixel != 0 && bitmap->rowpixels > 0)
		start -= (size_t(start - static_cast<uint8_t *>(bitmap->alloc)) / pixel) % size_t(bitmap->rowpixels) * pixel;
	state_register_entry(machine, module, tag, index, name, start, uint32_t(bitmap->bpp / 8),
	                     uint32_t(bitmap->rowpixels) * uint32_t(bitmap->height), file, line);
}

// Adds a rule that a loaded field must meet before the load changes anything. The field's entry
// has to be registered first, since the rule is tied to that entry. The rules are tested in the
// order they were added, and the first to fail names the refusal.
void state_require_entry(running_machine *machine, const void *field, uint32_t valsize, uint32_t valcount,
                         state_value_kind kind, uint32_t checks, int64_t min, int64_t max, const char *what)
{
	_state_private *global = registry(machine);
	if (valcount == 0)
		return;   // nothing to check
	const uint8_t *start = static_cast<const uint8_t *>(field);
	const uint64_t bytes = uint64_t(valsize) * valcount;
	state_entry *entry = global->entrylist;
	// The whole run of values must lie within a single entry, though it may start anywhere in it,
	// so one element or a slice of a registered array can have its own rule.
	for (; entry != nullptr; entry = entry->next)
	{
		const uint8_t *base = static_cast<const uint8_t *>(entry->data);
		if (base != nullptr && start >= base && start + bytes <= base + entry_bytes(entry))
			break;
	}
	if (entry == nullptr)
	{
		// a field that was never registered is counted like a late registration
		logerror("Save state requirement on an unregistered field (%s)\n", what != nullptr ? what : "unnamed");
		if (machine->gamedrv->flags & GAME_SUPPORTS_SAVE)
			fatal_error("Save state requirement on an unregistered field (%s)", what != nullptr ? what : "unnamed");
		return;
	}
	fatal_check((valsize == 1 || valsize == 2 || valsize == 4 || valsize == 8) &&
	                (kind != STATE_VALUE_FLOAT || valsize == 4 || valsize == 8),
	            "save state requirement on a value of a size it cannot read");

	state_require_t *req = resource_pool_alloc_clear<state_require_t>(machine, __FILE__, __LINE__);
	*req = state_require_t{ nullptr, entry, uint64_t(start - static_cast<const uint8_t *>(entry->data)), valsize,
	                        valcount, kind, checks, min, max, std::string() };
	if (what != nullptr)
		req->what = what;
	else
	{
		// "module/tag/INDEX/name" or "module/INDEX/name"
		const std::string key = dynstr_text(&entry->key);
		const size_t first = key.find('/');
		const size_t last = key.rfind('/');
		const size_t second = key.find('/', first + 1);
		req->what = "the " + key.substr(0, first) + "'s " + key.substr(last + 1);
		if (second != last)
			req->what += " (" + key.substr(first + 1, second - first - 1) + ")";
	}
	state_require_t **where = &global->requirelist;
	while (*where != nullptr)
		where = &(*where)->next;
	*where = req;
}

static void set_refusal(_state_private *global, const std::string &what, const char *reason)
{
	global->refused = true;
	global->refusal = "State not loaded: " + what + reason;
}

// Called from a check or post-load callback to reject the state being loaded. It only records the
// refusal and returns, so the callback must still finish normally. The first reason is kept. While
// the old state is being restored, a refusal is logged and ignored, as there is nothing left to
// fall back to.
void state_refuse(running_machine *machine, const char *what)
{
	_state_private *global = registry(machine);
	if (global->phase != LOAD_POSTLOAD)
	{
		logerror("State refusal outside a load ignored (%s)\n", what);
		return;
	}
	if (!global->refused)
		set_refusal(global, what, " is out of range");
}

// Lets a post-load callback tell the second pass, over the machine's own state, from the first
// pass over the loaded one.
int state_restoring(running_machine *machine)
{
	return registry(machine)->phase == LOAD_RESTORING;
}

// The text stays after a later successful load, so it is meaningful only right after
// STATERR_REFUSED. The pointer belongs to the registry and may become invalid when the next
// refusal replaces the text.
const char *state_refusal(running_machine *machine)
{
	return registry(machine)->refusal.c_str();
}

static void register_callback(running_machine *machine, state_callback **list, state_callback_func func, void *param)
{
	if (!registry(machine)->reg_allowed)
		fatal_error("Attempt to register callback function after state registration is closed!");

	// One walk does two jobs: it looks for a duplicate and ends at the tail link, where the new
	// callback goes. The same function may be registered again with a different param.
	state_callback **where = list;
	for (; *where != nullptr; where = &(*where)->next)
		if ((*where)->func == func && (*where)->param == param)
			fatal_error("Duplicate save state function (%p, %p)", param, reinterpret_cast<void *>(func));

	state_callback *cb = resource_pool_alloc_clear<state_callback>(machine, __FILE__, __LINE__);
	cb->machine = machine;
	cb->param = param;
	cb->func = func;
	*where = cb;
}

void state_register_presave_callback(running_machine *machine, state_callback_func func, void *param)
{
	register_callback(machine, &registry(machine)->prefunclist, func, param);
}

void state_register_postload_callback(running_machine *machine, state_callback_func func, void *param)
{
	register_callback(machine, &registry(machine)->postfunclist, func, param);
}

// Check callbacks run after the loaded bytes are stored and before the post-load callbacks. If one
// refuses, only the registered bytes are put back, so a check callback should look at the state
// and change nothing outside it.
void state_register_check_callback(running_machine *machine, state_callback_func func, void *param)
{
	register_callback(machine, &registry(machine)->checkfunclist, func, param);
}

/* ----- queries ----- */

int state_save_get_reg_count(running_machine *machine)
{
	int count = 0;
	for (state_entry *entry = registry(machine)->entrylist; entry != nullptr; entry = entry->next)
		count++;
	return count;
}

// Walks the list in key order, so an index may name a different entry after further registrations.
// Each output pointer may be null if that value isn't wanted. Returns null for an index below 0 or
// past the end.
const char *state_get_indexed_entry(running_machine *machine, int index, void **data, uint32_t *valsize,
                                    uint32_t *valcount)
{
	if (index < 0)
		return nullptr;
	state_entry *entry = registry(machine)->entrylist;
	for (; entry != nullptr && index > 0; entry = entry->next)
		index--;
	if (entry == nullptr)
		return nullptr;
	if (data != nullptr)
		*data = entry->data;
	if (valsize != nullptr)
		*valsize = entry->typesize;
	if (valcount != nullptr)
		*valcount = entry->typecount;
	return dynstr_text(&entry->key);
}

// CRC-32 over each entry's key, then its count and size as 32-bit LE words.
static uint32_t get_signature(running_machine *machine)
{
	uLong crc = crc32(0, nullptr, 0);
	for (state_entry *entry = registry(machine)->entrylist; entry != nullptr; entry = entry->next)
	{
		uint8_t words[8];
		crc = crc32(crc, reinterpret_cast<const Bytef *>(dynstr_text(&entry->key)), uInt(dynstr_len(&entry->key)));
		put_le32(&words[0], entry->typecount);
		put_le32(&words[4], entry->typesize);
		crc = crc32(crc, words, sizeof(words));
	}
	return uint32_t(crc);
}

/* ----- files ----- */

// Whole-block transfers; lengths past 32 bits go in pieces.
static bool file_write_all(voxa_file *file, const void *data, uint64_t length)
{
	const uint8_t *src = static_cast<const uint8_t *>(data);
	while (length > 0)
	{
		// The write call takes a 32-bit length. A block of 0x140000000 bytes goes out as two
		// pieces of 0x80000000 and one of 0x40000000.
		const uint32_t chunk = (length > 0x80000000u) ? 0x80000000u : uint32_t(length);
		if (voxa_file_write(file, src, chunk) != chunk)
			return false;
		src += chunk;
		length -= chunk;
	}
	return true;
}

// Inflates the rest of the file (a zlib stream) into dest, which must come
// out exactly length bytes long: a short, long or damaged stream (the
// stream's own checksum included) is refused.
static bool read_payload(voxa_file *file, uint8_t *dest, uint32_t length)
{
	z_stream stream;
	// inflateInit reads the allocator and input fields. Null allocators select zlib's own, and no
	// input is offered until the loop has read some.
	std::memset(&stream, 0, sizeof(stream));
	if (inflateInit(&stream) != Z_OK)
		return false;

	uint8_t input[16384];
	uint8_t spare;                      // room for one byte too many
	// An empty payload is still a complete zlib stream that must be run to its end, so the spare
	// byte stands in for dest from the start.
	stream.next_out = (length > 0) ? dest : &spare;
	stream.avail_out = (length > 0) ? length : 1;
	bool spare_used = (length == 0);
	int zerr = Z_OK;
	while (zerr == Z_OK)
	{
		if (stream.avail_in == 0)
		{
			const uint32_t got = voxa_file_read(file, input, sizeof(input));
			if (got == 0)
				break;
			stream.next_in = input;
			stream.avail_in = got;
		}
		// With dest full, the stream's end and checksum may still be unread, so inflate gets one
		// more byte of room. A stream of the right length ends without using it. One that is a
		// byte too long does use it and fails the total_out test; a longer one fills it and leaves
		// the loop without reaching Z_STREAM_END.
		if (stream.avail_out == 0)
		{
			if (spare_used)
				break;
			stream.next_out = &spare;
			stream.avail_out = 1;
			spare_used = true;
		}
		zerr = inflate(&stream, Z_NO_FLUSH);
	}
	// A file that runs out early leaves zerr at Z_OK and fails here, as does a stream that ends
	// cleanly but short of length.
	const bool ok = (zerr == Z_STREAM_END && stream.total_out == length);
	inflateEnd(&stream);
	return ok;
}

// A level outside 1 to 9 is stored as 0, which returns to the default when the next state is
// written.
void state_set_compress_level(running_machine *machine, int level)
{
	registry(machine)->compress_level = (level >= 1 && level <= 9) ? level : 0;
}

// Runs the whole list with no way to stop it, for pre-save callbacks and for the restoring pass.
// Loaded data goes through run_refusable instead.
static void call_callbacks(running_machine *machine, state_callback *list)
{
	for (state_callback *cb = list; cb != nullptr; cb = cb->next)
		cb->func(machine, cb->param);
}

// Writes a plain header followed by one zlib stream that holds the bytes of each entry in key
// order. An error can leave a partial file behind; state_save_file deals with that by committing
// only on success.
state_result state_write_file(running_machine *machine, voxa_file *file)
{
	_state_private *global = registry(machine);
	const uint32_t signature = get_signature(machine);

	if (global->illegal_regs > 0)
		return STATERR_ILLEGAL_REGISTRATIONS;

	uint8_t header[STATE_HEADER_SIZE];
	std::memset(header, 0, sizeof(header));
	std::memcpy(&header[0], STATE_MAGIC, STATE_MAGIC_SIZE);
	header[8] = STATE_VERSION;
	header[9] = 0;
	// strncpy pads a short name with zeros and leaves an 18-character one unterminated.
	// state_validate_header compares at most the same 18 bytes, so it needs no terminator.
	std::strncpy(reinterpret_cast<char *>(&header[STATE_NAME_OFFSET]), machine->gamedrv->name, STATE_NAME_SIZE);
	put_le32(&header[STATE_SIGNATURE_OFFSET], signature);

	// Compression is switched off for the header, so that it can be read and checked without
	// inflating anything, and on again for the payload.
	voxa_file_compress(file, 0);
	if (voxa_file_seek(file, 0, SEEK_SET) != 0 || voxa_file_write(file, header, sizeof(header)) != sizeof(header))
		return STATERR_WRITE_ERROR;
	const int level = global->compress_level != 0 ? global->compress_level : STATE_COMPRESS_LEVEL;
	if (voxa_file_compress(file, level) != FILERR_NONE)
		return STATERR_WRITE_ERROR;

	// Must come before the first entry is written: these callbacks bring the registered fields up
	// to date, and an entry written earlier would hold old values.
	call_callbacks(machine, global->prefunclist);

	for (state_entry *entry = global->entrylist; entry != nullptr; entry = entry->next)
		if (!file_write_all(file, entry->data, entry_bytes(entry)))
			return STATERR_WRITE_ERROR;

	// ending the stream flushes its last bytes: a failure there is a failed save
	if (voxa_file_compress(file, 0) != FILERR_NONE)
		return STATERR_WRITE_ERROR;
	return STATERR_NONE;
}

// Reverses each value in place: 11 22 33 44 becomes 44 33 22 11 in two exchanges. Single bytes
// have no order, and other sizes are left as they are.
static void byteswap_values(uint8_t *data, uint8_t size, uint32_t count)
{
	if (size != 2 && size != 4 && size != 8)
		return;
	for (uint32_t i = 0; i < count; i++, data += size)
		for (uint8_t lo = 0, hi = size - 1; lo < hi; lo++, hi--)
		{
			const uint8_t t = data[lo];
			data[lo] = data[hi];
			data[hi] = t;
		}
}

// Value i of a requirement, in host order, from bytes at p.
static bool value_passes(const state_require_t *req, const uint8_t *p, const uint8_t *current)
{
	// A byte comparison with the machine's present value, for fields that a load may not change.
	// It applies to floats as well, so 0.0 and -0.0 do not match.
	if ((req->checks & STATE_REQUIRE_MATCH) && std::memcmp(p, current, req->valsize) != 0)
		return false;
	if (req->kind == STATE_VALUE_FLOAT)
	{
		double v;
		if (req->valsize == 4)
		{
			float f;
			std::memcpy(&f, p, 4);
			v = f;
		}
		else
			std::memcpy(&v, p, 8);
		if ((req->checks & STATE_REQUIRE_FINITE) && !std::isfinite(v))
			return false;
		if ((req->checks & STATE_REQUIRE_NONZERO) && v == 0.0)
			return false;
		// Written as a negated "inside" test so that a NaN, for which both comparisons are false,
		// fails the range.
		if ((req->checks & STATE_REQUIRE_RANGE) && !(v >= double(req->min) && v <= double(req->max)))
			return false;
		return true;
	}
	uint64_t raw = 0;
	switch (req->valsize)
	{
		case 1: { uint8_t v; std::memcpy(&v, p, 1); raw = v; break; }
		case 2: { uint16_t v; std::memcpy(&v, p, 2); raw = v; break; }
		case 4: { uint32_t v; std::memcpy(&v, p, 4); raw = v; break; }
		default: std::memcpy(&raw, p, 8); break;
	}
	if ((req->checks & STATE_REQUIRE_NONZERO) && raw == 0)
		return false;
	if (req->checks & STATE_REQUIRE_RANGE)
	{
		// Wide enough for the full unsigned 64-bit range and for negative values alike, so a large
		// unsigned value isn't taken for a negative one when compared with the signed limits.
		__int128 v;
		if (req->kind == STATE_VALUE_SIGNED)
		{
			// Moves the value's sign bit to bit 63 and back to extend it. For the single byte 0xFF
			// the shift is 56, and the result is -1, not 255.
			const unsigned shift = 64 - 8 * req->valsize;
			v = int64_t(raw << shift) >> shift;
		}
		else
			v = raw;
		if (v < req->min || v > req->max)
			return false;
	}
	return true;
}

// The first requirement that the staged payload fails, or null. offsets
// gives each entry's bytes in the payload.
static const state_require_t *first_failed(_state_private *global, const uint8_t *payload)
{
	for (const state_require_t *req = global->requirelist; req != nullptr; req = req->next)
	{
		// The field's place is the size of all entries ahead of its own plus its offset: after
		// entries of 4 and 16 bytes, an offset of 2 gives payload byte 22.
		uint64_t at = 0;
		for (const state_entry *entry = global->entrylist; entry != req->entry; entry = entry->next)
			at += entry_bytes(entry);
		const uint8_t *p = payload + at + req->offset;
		const uint8_t *current = static_cast<const uint8_t *>(req->entry->data) + req->offset;
		for (uint32_t i = 0; i < req->valcount; i++, p += req->valsize, current += req->valsize)
			if (!value_passes(req, p, current))
				return req;
	}
	return nullptr;
}

// Each entry's bytes from src in key order.
static void store_entries(_state_private *global, const uint8_t *src)
{
	for (state_entry *entry = global->entrylist; entry != nullptr; entry = entry->next)
	{
		const uint64_t bytes = entry_bytes(entry);
		// An entry without bytes takes no room in the payload, and skipping it keeps memcpy away
		// from a data pointer that might be null.
		if (bytes == 0)
			continue;
		std::memcpy(entry->data, src, size_t(bytes));
		src += bytes;
	}
}

// The callbacks of list until one refuses; true when none did.
static bool run_refusable(running_machine *machine, _state_private *global, state_callback *list)
{
	global->refused = false;
	global->phase = LOAD_POSTLOAD;
	for (state_callback *cb = list; cb != nullptr && !global->refused; cb = cb->next)
		cb->func(machine, cb->param);
	global->phase = LOAD_IDLE;
	return !global->refused;
}

// Loads in stages: header, whole payload, byte order, field rules, then a copy of the present
// state, and only after that the store. Up to the store the loaded data has not reached the
// machine; after it, a refusal is undone from the copy.
state_result state_read_file(running_machine *machine, voxa_file *file)
{
	_state_private *global = registry(machine);
	const uint32_t signature = get_signature(machine);

	if (global->illegal_regs > 0)
		return STATERR_ILLEGAL_REGISTRATIONS;

	uint8_t header[STATE_HEADER_SIZE];
	voxa_file_compress(file, 0);
	if (voxa_file_seek(file, 0, SEEK_SET) != 0 || voxa_file_read(file, header, sizeof(header)) != sizeof(header))
		return STATERR_READ_ERROR;

	if (state_validate_header(header, machine->gamedrv->name, signature, popup_message, "Error: ") != 0)
		return STATERR_INVALID_HEADER;

	// Stage the whole payload first: nothing changes unless all of it
	// arrives intact.
	uint64_t total = 0;
	for (state_entry *entry = global->entrylist; entry != nullptr; entry = entry->next)
		total += entry_bytes(entry);
	// read_payload and zlib's output counter take 32-bit lengths, so a larger registry cannot be
	// read back in one piece.
	if (total >= UINT32_MAX)
		return STATERR_READ_ERROR;
	// The extra byte keeps the request above zero, since malloc(0) may return null and would look
	// like a failed allocation.
	uint8_t *scratch = static_cast<uint8_t *>(std::malloc(size_t(total) + 1));
	if (scratch == nullptr)
		return STATERR_READ_ERROR;
	if (!read_payload(file, scratch, uint32_t(total)))
	{
		std::free(scratch);
		return STATERR_READ_ERROR;
	}

	const bool swap = (header[9] & STATE_FLAG_BIGENDIAN) != 0;
	// Swapping comes before the rules are tested, as value_passes reads host-order values and
	// compares bytes with live memory. Each entry is swapped by its registered value size.
	if (swap)
	{
		uint8_t *at = scratch;
		for (state_entry *entry = global->entrylist; entry != nullptr; entry = entry->next)
		{
			byteswap_values(at, entry->typesize, entry->typecount);
			at += entry_bytes(entry);
		}
	}

	// the fields' own ranges, before anything changes
	if (const state_require_t *failed = first_failed(global, scratch))
	{
		set_refusal(global, failed->what, (failed->checks & STATE_REQUIRE_MATCH) ? " does not match this machine"
		                                                                         : " is out of range");
		std::free(scratch);
		return STATERR_REFUSED;
	}

	// the machine as a save would find it, to put back if a post-load step
	// refuses
	call_callbacks(machine, global->prefunclist);
	uint8_t *before = static_cast<uint8_t *>(std::malloc(size_t(total) + 1));
	if (before == nullptr)
	{
		std::free(scratch);
		return STATERR_READ_ERROR;
	}
	uint8_t *dst = before;
	for (state_entry *entry = global->entrylist; entry != nullptr; entry = entry->next)
	{
		const uint64_t bytes = entry_bytes(entry);
		if (bytes == 0)
			continue;
		std::memcpy(dst, entry->data, size_t(bytes));
		dst += bytes;
	}

	store_entries(global, scratch);
	std::free(scratch);
	state_result result = STATERR_NONE;
	if (!run_refusable(machine, global, global->checkfunclist))
	{
		// no post-load step has run: the bytes are all there is to put back
		store_entries(global, before);
		result = STATERR_REFUSED;
	}
	else if (!run_refusable(machine, global, global->postfunclist))
	{
		const std::string line = global->refusal;
		// Some post-load callbacks have already rebuilt derived data from the refused state.
		// Putting the bytes back isn't enough, so the whole list runs again over the old values,
		// in the phase where refusals are ignored.
		store_entries(global, before);
		global->phase = LOAD_RESTORING;
		call_callbacks(machine, global->postfunclist);
		global->phase = LOAD_IDLE;
		global->refusal = line;
		result = STATERR_REFUSED;
	}
	std::free(before);
	return result;
}

// The open's result goes to openerr, so a caller can tell a file that couldn't be opened from a
// write that failed later; both return STATERR_WRITE_ERROR.
state_result state_save_file(running_machine *machine, const char *searchpath, const char *filename,
                             file_error *openerr)
{
	voxa_file *file;
	*openerr = voxa_file_open(searchpath, filename, FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS | FOPEN_REPLACE, &file);
	if (*openerr != FILERR_NONE)
		return STATERR_WRITE_ERROR;

	state_result result = state_write_file(machine, file);
	// Only a completely written state is committed. A failed write closes the file and keeps its
	// own error code, while a failed commit turns an otherwise good save into a write error.
	if (result != STATERR_NONE)
		voxa_file_close(file);
	else if (voxa_file_commit(file) != FILERR_NONE)
		result = STATERR_WRITE_ERROR;
	return result;
}

// Looks at the header only, so a file that passes can still fail to load because of its payload or
// a refusal. With a null machine the signature is not compared, and a null gamename skips the name
// test.
int state_check_file(running_machine *machine, voxa_file *file, const char *gamename, state_message_func errormsg)
{
	const uint32_t signature = (machine != nullptr) ? get_signature(machine) : 0;

	uint8_t header[STATE_HEADER_SIZE];
	voxa_file_compress(file, 0);
	if (voxa_file_seek(file, 0, SEEK_SET) != 0 || voxa_file_read(file, header, sizeof(header)) != sizeof(header))
	{
		if (errormsg != nullptr)
			errormsg("Could not read DRUX save file header");
		return STATERR_READ_ERROR;
	}
	return state_validate_header(header, gamename, signature, errormsg, "");
}

// Tests run from general to specific, so the message names the broadest mismatch: file type,
// version, game, then layout. A null errormsg makes the check silent. The header must hold
// STATE_HEADER_SIZE bytes.
int state_validate_header(const uint8_t *header, const char *gamename, uint32_t signature,
                          state_message_func errormsg, const char *error_prefix)
{
	if (std::memcmp(header, STATE_MAGIC, STATE_MAGIC_SIZE) != 0)
	{
		if (errormsg != nullptr)
			errormsg("%sThis is not a DRUX save file", error_prefix);
		return STATERR_INVALID_HEADER;
	}

	if (header[8] != STATE_VERSION)
	{
		if (errormsg != nullptr)
			errormsg("%sWrong version in save file (version %d, expected %d)", error_prefix, header[8], STATE_VERSION);
		return STATERR_INVALID_HEADER;
	}

	if (gamename != nullptr &&
	    std::strncmp(gamename, reinterpret_cast<const char *>(&header[STATE_NAME_OFFSET]), STATE_NAME_SIZE) != 0)
	{
		if (errormsg != nullptr)
			errormsg("%s'File is not a valid savestate file for game '%s'.", error_prefix, gamename);
		return STATERR_INVALID_HEADER;
	}

	// A signature of 0 means there is none to compare, which is how state_check_file works without
	// a machine.
	if (signature != 0)
	{
		const uint32_t rawsig = get_le32(&header[STATE_SIGNATURE_OFFSET]);
		if (rawsig != signature)
		{
			if (errormsg != nullptr)
				errormsg("%sIncompatible save file (signature %08x, expected %08x)", error_prefix, rawsig, signature);
			return STATERR_INVALID_HEADER;
		}
	}
	return STATERR_NONE;
}
