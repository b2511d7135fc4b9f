// hashfile.cpp - reading hash files through the streaming XML parser.
#include "hashfile.h"

#include "image.h"
#include "utils.h"
#include "xmlstream.h"

#include "emu/fileio.h"
#include "emu/machine.h"
#include "lib/util/dynstr.h"
#include "lib/util/options.h"
#include "lib/util/pool.h"

#include <expat.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

// The longest text a hash-file element may hold.
#define HASHFILE_MAX_TEXT 65536

// Finds the catalogue entry for an image's checksums by running an XML file through expat
// callbacks. hashfile_parse drives one pass: start_handler builds an entry from its attributes,
// data_handler gathers its texts and end_handler hands it on. A selector decides before anything
// is allocated whether an entry is kept, and a use routine receives it once complete; preloading
// and lookup differ in the pair they pass. Entries and the hash_file itself live in one pool, so
// results die with hashfile_close. The masks of listed checksum functions fill as a side effect of
// the passes.
struct hash_file
{
	voxa_file *         file;
	object_pool *       pool;
	// One mask of HASHFN_ bits per image type, added to by start_handler and not cleared between
	// passes.
	unsigned            functions[IO_COUNT];
	hash_info **        preloaded_hashes;
	int                 preloaded_hash_count;
	hashfile_error_func error_proc;
	char *              filename;
};

namespace {

// Called with an entry's attributes before its texts are read; zero drops the entry.
typedef int (*hashfile_selector)(hash_file *hashfile, void *param, const char *name, const char *hash);
// Called at the entry's closing tag, when its texts are complete.
typedef void (*hashfile_use)(hash_file *hashfile, void *param, hash_info *hi);

// State of one pass, which the handlers get back as their data pointer; it lives on the stack of
// hashfile_parse.
struct hash_parse_state
{
	XML_Parser          parser;
	hash_file *         hashfile;
	bool                done;
	hashfile_selector   selector;
	hashfile_use        use;
	hashfile_error_func error_proc;
	void *              param;
	// Depth of open elements: 0 before the root, 1 inside it, 2 inside a hash element, 3 inside
	// one of its fields.
	int                 pos;
	// Where data_handler puts text; null while the text at hand is to be skipped.
	const char **       text_dest;
	size_t              text_length;
	// The entry being built, or null when the current one was dropped.
	hash_info *         hi;
};

// The file whose problems hashfile_warn reports.
const char *warn_filename = "";

void parse_error(hash_parse_state *state, const char *format, ...) __attribute__((format(printf, 2, 3)));
void parse_error(hash_parse_state *state, const char *format, ...)
{
	if (state->error_proc == nullptr)
		return;
	char buffer[256];
	va_list args;
	va_start(args, format);
	xmlstream_vdescribe(state->parser, buffer, sizeof(buffer), format, args);
	va_end(args);
	(*state->error_proc)(buffer);
}

void unknown_tag(hash_parse_state *state, const char *tagname)
{
	parse_error(state, "Unknown tag: %s\n", tagname);
}

void start_handler(void *data, const char *tagname, const char **attributes)
{
	hash_parse_state *state = static_cast<hash_parse_state *>(data);
	hash_file *hashfile = state->hashfile;
	switch (state->pos)
	{
		case 0:
			if (std::strcmp(tagname, "hashfile") != 0)
				unknown_tag(state, tagname);
			break;

		case 1:
		{
			if (std::strcmp(tagname, "hash") != 0)
			{
				unknown_tag(state, tagname);
				break;
			}
			hash_data_string hash;
			hash_data_reset(hash);
			const char *name = nullptr;
			unsigned functions = 0;
			int type = IO_COUNT;
			// Expat passes names and values in alternating slots, ended by a null name.
			for (int i = 0; attributes[i] != nullptr; i += 2)
			{
				const char *attr = attributes[i], *value = attributes[i + 1];
				unsigned function = 0;
				if (std::strcmp(attr, "name") == 0)
					name = value;
				else if (std::strcmp(attr, "crc32") == 0)
					function = HASHFN_CRC32;
				else if (std::strcmp(attr, "sha1") == 0)
					function = HASHFN_SHA1;
				else if (std::strcmp(attr, "md5") == 0)
					function = HASHFN_MD5;
				else if (std::strcmp(attr, "type") == 0)
				{
					const int found = device_typeid(value);
					if (found == IO_COUNT)
						parse_error(state, "Unknown attribute value: %s\n", value);
					else
						type = found;
				}
				else
					parse_error(state, "Unknown attribute: %s\n", attr);
				if (function != 0)
				{
					// a checksum that is not hexadecimal over its length is left out
					if (std::strlen(value) == (function == HASHFN_CRC32 ? 8u : function == HASHFN_SHA1 ? 40u : 32u))
						hash_data_put_digits(hash, function, value);
					functions |= function;
				}
			}

			// An entry without a usable type may belong to any device, so its functions count for
			// all types.
			if (type == IO_COUNT)
				for (unsigned &mask : hashfile->functions)
					mask |= functions;
			else
				hashfile->functions[type] |= functions;

			// an entry without a name identifies nothing
			if (name == nullptr)
				break;
			if (state->selector != nullptr && !(*state->selector)(hashfile, state->param, name, hash))
				break;
			hash_info *hi = static_cast<hash_info *>(pool_malloc(hashfile->pool, sizeof(hash_info), __FILE__, __LINE__));
			if (hi == nullptr)
				break;
			// Zeroed so that fields whose elements are absent read as null.
			std::memset(hi, 0, sizeof(*hi));
			hi->longname = pool_strdup(hashfile->pool, name, __FILE__, __LINE__);
			if (hi->longname == nullptr)
				break;
			hash_data_assign(hi->hash, hash);
			// Set last: an entry dropped by one of the breaks above leaves this null, and its
			// child elements are then ignored.
			state->hi = hi;
			break;
		}

		case 2:
		{
			const char *hash_info::*field = nullptr;
			if (std::strcmp(tagname, "year") == 0)
				field = &hash_info::year;
			else if (std::strcmp(tagname, "manufacturer") == 0)
				field = &hash_info::manufacturer;
			else if (std::strcmp(tagname, "status") == 0)
				field = &hash_info::playable;
			else if (std::strcmp(tagname, "pcb") == 0)
				field = &hash_info::pcb;
			else if (std::strcmp(tagname, "extrainfo") == 0)
				field = &hash_info::extrainfo;
			else
				unknown_tag(state, tagname);
			if (state->hi != nullptr && field != nullptr)
			{
				state->text_dest = &(state->hi->*field);
				// A repeated element continues after the text already gathered instead of starting
				// over.
				state->text_length = *state->text_dest != nullptr ? std::strlen(*state->text_dest) : 0;
			}
			break;
		}
	}
	// Counts unknown elements too, because end_handler steps back for each closing tag and the two
	// must balance.
	state->pos++;
}

void end_handler(void *data, const char *)
{
	hash_parse_state *state = static_cast<hash_parse_state *>(data);
	state->text_dest = nullptr;
	state->pos--;
	// A depth of 1 after the step back means a hash element has just closed, so its entry is
	// complete.
	if (state->pos == 1 && state->hi != nullptr)
	{
		if (state->use != nullptr)
			(*state->use)(state->hashfile, state->param, state->hi);
		state->hi = nullptr;
	}
}

// Expat may deliver one element's text in several pieces, so each call appends at text_length.
void data_handler(void *data, const XML_Char *s, int len)
{
	hash_parse_state *state = static_cast<hash_parse_state *>(data);
	if (state->text_dest == nullptr)
		return;
	if (xmlstream_append(state->hashfile->pool, state->text_dest, &state->text_length, s, len, HASHFILE_MAX_TEXT) ==
	    XMLSTREAM_TOO_LONG)
	{
		parse_error(state, "Text longer than %d characters\n", HASHFILE_MAX_TEXT);
		// XML_FALSE makes the stop final; clearing text_dest keeps any late callback from adding
		// more.
		XML_StopParser(state->parser, XML_FALSE);
		state->text_dest = nullptr;
	}
}

void hashfile_parse(hash_file *hashfile, hashfile_selector selector, hashfile_use use, hashfile_error_func error_proc, void *param)
{
	hash_parse_state state;
	// Zeroing gives depth 0, no entry and no text target, which the handlers rely on at the first
	// tag.
	std::memset(&state, 0, sizeof(state));
	state.hashfile = hashfile;
	state.selector = selector;
	state.use = use;
	state.error_proc = error_proc;
	state.param = param;
	warn_filename = hashfile->filename;

	state.parser = xmlstream_create(&state, start_handler, end_handler, data_handler);
	char message[256];
	if (!xmlstream_feed(hashfile->file, state.parser, message, sizeof(message)) && message[0] != 0 && error_proc != nullptr)
		(*error_proc)(message);
	XML_ParserFree(state.parser);
}

void preload_use_proc(hash_file *hashfile, void *, hash_info *hi)
{
	// The new pointer is kept apart until it is known to be good, so running out of memory loses
	// this entry but not the list.
	hash_info **list = static_cast<hash_info **>(pool_realloc(hashfile->pool, hashfile->preloaded_hashes,
	                                                          (hashfile->preloaded_hash_count + 1) * sizeof(hash_info *), __FILE__, __LINE__));
	if (list == nullptr)
		return;
	list[hashfile->preloaded_hash_count++] = hi;
	hashfile->preloaded_hashes = list;
}

// Compares just the functions the entry lists: one with only a crc32 matches on that alone, even
// if the wanted hash holds sha1 and md5 as well. An entry with no checksum would agree with
// anything, so it is refused.
bool matches(const char *entry_hash, const char *wanted)
{
	const unsigned functions = hash_data_function_mask(entry_hash);
	return functions != 0 && hash_data_compare(entry_hash, wanted, functions) == 1;
}

struct lookup_state
{
	const char *      hash;
	const hash_info * result;
};

int lookup_selector(hash_file *, void *param, const char *, const char *hash)
{
	return matches(hash, static_cast<lookup_state *>(param)->hash) ? 1 : 0;
}

void lookup_use(hash_file *, void *param, hash_info *hi)
{
	// Overwrites an earlier hit, which is why the last match in the file wins.
	static_cast<lookup_state *>(param)->result = hi;
}

} // anonymous namespace

hash_file *hashfile_open_options(options_set *opts, const char *sysname, int is_preload, hashfile_error_func error_proc)
{
	if (opts == nullptr || !name_stays_in_directory(sysname))
		return nullptr;
	object_pool *pool = pool_create(nullptr);
	if (pool == nullptr)
		throw std::bad_alloc();
	hash_file *hashfile = static_cast<hash_file *>(pool_malloc(pool, sizeof(hash_file), __FILE__, __LINE__));
	if (hashfile == nullptr)
	{
		pool_free(pool);
		throw std::bad_alloc();
	}
	std::memset(hashfile, 0, sizeof(*hashfile));
	hashfile->pool = pool;
	hashfile->error_proc = error_proc;

	dynstr filename;
	dynstr_init(&filename);
	// For example, the system name zx81 gives zx81.hsi.
	dynstr_printf(&filename, "%s.hsi", sysname);
	const file_error err = voxa_file_open_options(opts, "hashpath", dynstr_text(&filename), FOPEN_READ, &hashfile->file);
	dynstr_destroy(&filename);
	if (err != FILERR_NONE)
	{
		pool_free(pool);
		return nullptr;
	}
	hashfile->filename = pool_strdup(pool, dynstr_text(voxa_file_full_name(hashfile->file)), __FILE__, __LINE__);
	if (hashfile->filename == nullptr)
		hashfile->filename = const_cast<char *>("");

	if (is_preload)
		hashfile_parse(hashfile, nullptr, preload_use_proc, error_proc, nullptr);
	return hashfile;
}

hash_file *hashfile_open(const char *sysname, int is_preload, hashfile_error_func error_proc)
{
	return hashfile_open_options(get_core_options(), sysname, is_preload, error_proc);
}

void hashfile_close(hash_file *hashfile)
{
	if (hashfile == nullptr)
		return;
	// The file must be closed first, since the hash_file that points to it goes with the pool.
	voxa_file_close(hashfile->file);
	pool_free(hashfile->pool);
}

const hash_info *hashfile_lookup(hash_file *hashfile, const char *hash)
{
	for (int i = 0; i < hashfile->preloaded_hash_count; i++)
		if (matches(hashfile->preloaded_hashes[i]->hash, hash))
			return hashfile->preloaded_hashes[i];

	// Also reached when a preloaded list has no match; the file is then parsed again with the
	// selector dropping entries that do not match.
	lookup_state state = { hash, nullptr };
	hashfile_parse(hashfile, lookup_selector, lookup_use, hashfile->error_proc, &state);
	return state.result;
}

int hashfile_verify(const char *sysname, hashfile_error_func error_proc)
{
	hash_file *hashfile = hashfile_open(sysname, 0, error_proc);
	if (hashfile == nullptr)
		return -1;
	// With neither selector nor use routine, entries are built and dropped; the pass is run for
	// the problems it reports, which do not change the result.
	hashfile_parse(hashfile, nullptr, nullptr, error_proc, nullptr);
	hashfile_close(hashfile);
	return 0;
}

unsigned hashfile_functions_used(hash_file *hashfile, int imgtype)
{
	// Keeps the index inside the mask array; IO_COUNT itself is not a type. Before any pass over
	// the file the masks are 0.
	if (imgtype < 0 || imgtype >= IO_COUNT)
		return 0;
	return hashfile->functions[imgtype];
}

void hashfile_warn(const char *message)
{
	channel_printf_warning("Warning: %s %s", warn_filename, message);
}
