// softlist.cpp - reading software lists, loading their items and the
// software-list device.
#include "softlist.h"

#include "image.h"
#include "utils.h"
#include "xmlstream.h"

#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "lib/util/dynstr.h"
#include "lib/util/options.h"
#include "lib/util/pool.h"
#include "lib/util/tagmap.h"

#include <expat.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Limits on what one list may ask for.
#define SOFTLIST_MAX_TEXT       65536
// An area of exactly this many bytes, 268435456, is still accepted. The check in start_dataarea
// refuses from one byte more.
#define SOFTLIST_MAX_AREA_SIZE  (256u * 1024 * 1024)

// State of one open list. The record itself sits in its own pool together with its entries, parts
// and texts, so one pool_free releases them all and no pointer into a list may be used after
// softlist_close.
struct softlist_file
{
	voxa_file *         file;
	object_pool *       pool;
	XML_Parser          parser;
	softlist_error_func error_proc;
	// Number of elements open around the parser's position: 0 outside the root, 1 in softwarelist,
	// 2 in software, 3 in part, 4 in dataarea. start_handler picks the tags it accepts by this
	// number.
	int                 pos;
	int                 ignore_from;      // level of an element whose content is ignored, or -1
	// The entry field that character data goes to, or null while text is to be dropped. It points
	// into a software_info, which stays where it is, and not into the parts array, which moves
	// when it grows.
	const char **       text_dest;
	size_t              text_length;
	const char *        description;
	// Head of the chain of accepted entries. The parser appends at last, so the chain keeps the
	// order of the document.
	software_info *     first;
	software_info *     last;
	software_info *     iter;
	// The entry being filled. It is null between entries and also inside one that start_software
	// turned down, which makes the handlers pass over that entry's content.
	software_info *     current;
	const char *        filter;
	// Room in the current entry's parts array, counted in records and including the terminator.
	// part_count is both the number of finished starts and the index of the next free record.
	int                 part_capacity;
	int                 part_count;
	// An index rather than a pointer, because grow_parts may move the array.
	int                 current_part;     // the part being filled, or -1
	bool                area_accepted;    // the data area being read has a region entry
	// Room and use of the current part's romdata. start_part resets both, so they say nothing
	// about earlier parts.
	int                 rom_capacity;
	int                 rom_count;
	// The callback given when the list was opened. softlist_parse copies it to error_proc, so
	// problems met before the first parse are not reported through it.
	softlist_error_func open_error_proc;
	char *              filename;
};

namespace {

void softlist_error(softlist_file *list, const char *format, ...) __attribute__((format(printf, 2, 3)));
void softlist_error(softlist_file *list, const char *format, ...)
{
	// Without a callback, messages are dropped and parsing goes on just the same.
	if (list->error_proc == nullptr)
		return;
	char buffer[256];
	va_list args;
	va_start(args, format);
	xmlstream_vdescribe(list->parser, buffer, sizeof(buffer), format, args);
	va_end(args);
	(*list->error_proc)(buffer);
}

// Skips an unknown element with all it contains. The level is noted before start_handler raises
// it: an unknown tag at level 2 sets ignore_from to 2, its content runs at 3 and deeper, and its
// end tag brings pos back to 2, where end_handler lifts the mark.
void unknown_tag(softlist_file *list, const char *tagname)
{
	softlist_error(list, "Unknown tag: %s\n", tagname);
	list->ignore_from = list->pos;
}

// Null comes back both for a missing text and when memory runs out. Callers that can't do without
// the text test the result; for optional ones such as cloneof both cases read as absent.
const char *pool_copy(softlist_file *list, const char *text)
{
	return text != nullptr ? pool_strdup(list->pool, text, __FILE__, __LINE__) : nullptr;
}

// Expat passes attributes as name and value pairs ended by a null, hence the step of two. The
// value belongs to the parser and is valid during the callback, so whatever must last goes through
// pool_copy.
const char *find_attribute(const char **attributes, const char *name)
{
	for (int i = 0; attributes[i] != nullptr; i += 2)
		if (std::strcmp(attributes[i], name) == 0)
			return attributes[i + 1];
	return nullptr;
}

software_part *current_part(softlist_file *list)
{
	// Null means no part is open, either because none was started or because start_part refused
	// it. The address is good until grow_parts next moves the array.
	return (list->current != nullptr && list->current_part >= 0) ? &list->current->parts[list->current_part] : nullptr;
}

// Room for one more part (the terminator included).
bool grow_parts(softlist_file *list)
{
	if (list->part_count < list->part_capacity)
		return true;
	const int capacity = list->part_capacity + 2;
	software_part *parts = static_cast<software_part *>(
		pool_realloc(list->pool, list->current->parts, size_t(capacity) * sizeof(software_part), __FILE__, __LINE__));
	// On failure the old array and the counts are left as they were, so the entry stays usable
	// with the parts it has.
	if (parts == nullptr)
		return false;
	list->current->parts = parts;
	list->part_capacity = capacity;
	return true;
}

// Appends one record to the open part's ROM table, which readers walk up to the ROMTYPE_END
// record. The pointers are stored as given, so name and hashdata must live in the list's pool or
// be a plain value, as for a fill.
void add_rom_entry(softlist_file *list, const char *name, const char *hashdata, uint32_t offset, uint32_t length, uint32_t flags)
{
	software_part *part = current_part(list);
	if (part == nullptr)
		return;
	// start_part provides 3 records, enough for a region, one ROM and the end mark. A fourth
	// raises the capacity to 13, then 23 and so on.
	if (list->rom_count == list->rom_capacity)
	{
		const int capacity = list->rom_capacity + 10;
		rom_entry *entries = static_cast<rom_entry *>(
			pool_realloc(list->pool, part->romdata, size_t(capacity) * sizeof(rom_entry), __FILE__, __LINE__));
		if (entries == nullptr)
			return;
		part->romdata = entries;
		list->rom_capacity = capacity;
	}
	rom_entry *entry = &part->romdata[list->rom_count++];
	entry->_name = name;
	entry->_hashdata = hashdata;
	entry->_offset = offset;
	entry->_length = length;
	entry->_flags = flags;
}

// Opens an entry if its name matches the filter of the current search. Turned down entries leave
// current null, and their parts and ROMs are then ignored without a message.
void start_software(softlist_file *list, const char **attributes)
{
	// Cleared first so that every early return below leaves no entry open.
	list->current = nullptr;
	const char *name = find_attribute(attributes, "name");
	if (name == nullptr || str_wildcard_cmp(list->filter, name) != 0)
		return;
	// the name is part of the path the item's files are found along
	if (!name_stays_in_directory(name))
	{
		softlist_error(list, "Invalid software name: %s\n", name);
		return;
	}

	software_info *entry = static_cast<software_info *>(pool_malloc(list->pool, sizeof(software_info), __FILE__, __LINE__));
	if (entry == nullptr)
		return;
	// Zeroing gives the null link, the null texts and the default value of supported. The parts
	// array allocated below is not cleared; it gets its end mark in end_software.
	std::memset(entry, 0, sizeof(*entry));
	entry->name = pool_copy(list, name);
	entry->parent = pool_copy(list, find_attribute(attributes, "cloneof"));
	const char *supported = find_attribute(attributes, "supported");
	if (supported != nullptr && std::strcmp(supported, "partial") == 0)
		entry->supported = SOFTWARE_SUPPORTED_PARTIAL;
	else if (supported != nullptr && std::strcmp(supported, "no") == 0)
		entry->supported = SOFTWARE_SUPPORTED_NO;
	entry->parts = static_cast<software_part *>(pool_malloc(list->pool, 2 * sizeof(software_part), __FILE__, __LINE__));
	// The entry is not yet linked here, so a shortage of memory drops it whole and readers of the
	// chain never meet one without a name or parts.
	if (entry->name == nullptr || entry->parts == nullptr)
		return;
	// Room for one part and the terminator. A second part still fits, but the terminator then
	// needs index 2, so end_software grows the array to 4.
	list->part_capacity = 2;
	list->part_count = 0;
	list->current_part = -1;

	if (list->last != nullptr)
		list->last->next = entry;
	else
		list->first = entry;
	list->last = entry;
	list->current = entry;
}

// Fills the record at part_count and counts it once its required texts and table exist. If
// anything is missing, current_part stays -1 and the same record is used again by the next part.
void start_part(softlist_file *list, const char **attributes)
{
	list->current_part = -1;
	const char *name = find_attribute(attributes, "name");
	const char *interface_ = find_attribute(attributes, "interface");
	if (list->current == nullptr || name == nullptr || interface_ == nullptr || !grow_parts(list))
		return;
	software_part *part = &list->current->parts[list->part_count];
	part->name = pool_copy(list, name);
	part->interface_ = pool_copy(list, interface_);
	part->feature = pool_copy(list, find_attribute(attributes, "feature"));
	part->romdata = static_cast<rom_entry *>(pool_malloc(list->pool, 3 * sizeof(rom_entry), __FILE__, __LINE__));
	// The feature is left out of this test because a part may lack one.
	if (part->name == nullptr || part->interface_ == nullptr || part->romdata == nullptr)
		return;
	list->rom_capacity = 3;
	list->rom_count = 0;
	list->current_part = list->part_count++;
	// A new part has no region yet, so ROMs are refused until a data area of its own has been
	// accepted.
	list->area_accepted = false;
}

// Turns a dataarea element into the region record that the ROM records after it load into. The
// flag is cleared first: if the area is refused, its ROMs are skipped too and can't end up in the
// region before it.
void start_dataarea(softlist_file *list, const char **attributes)
{
	list->area_accepted = false;
	const char *name = find_attribute(attributes, "name");
	const char *size = find_attribute(attributes, "size");
	if (name == nullptr || size == nullptr || current_part(list) == nullptr)
		return;
	// Decimal, unlike a ROM's offset. The limit is tested on the unsigned long before the value is
	// narrowed to 32 bits, since a larger number could otherwise wrap to a small one and pass.
	const unsigned long length = std::strtoul(size, nullptr, 10);
	if (length > SOFTLIST_MAX_AREA_SIZE)
	{
		softlist_error(list, "Data area %s is larger than %u bytes\n", name, SOFTLIST_MAX_AREA_SIZE);
		return;
	}
	add_rom_entry(list, pool_copy(list, name), nullptr, 0, uint32_t(length), ROMTYPE_REGION);
	list->area_accepted = true;
}

// Turns a rom element into one table record. Reload, continue and fill records carry no file name,
// while a plain load needs a name and both checksums. Order matters, as reload and continue take
// their flags from the record before them.
void start_rom(softlist_file *list, const char **attributes)
{
	if (current_part(list) == nullptr || !list->area_accepted)
		return;
	const char *name = find_attribute(attributes, "name");
	const char *size = find_attribute(attributes, "size");
	const char *crc = find_attribute(attributes, "crc");
	const char *sha1 = find_attribute(attributes, "sha1");
	const char *offset = find_attribute(attributes, "offset");
	const char *value = find_attribute(attributes, "value");
	const char *status = find_attribute(attributes, "status");
	const char *loadflag = find_attribute(attributes, "loadflag");
	if (offset == nullptr || size == nullptr)
		return;
	// Size is read as decimal and offset as hexadecimal: size="8000" is 8000 bytes, while
	// offset="8000" is 32768.
	const uint32_t length = uint32_t(std::strtoul(size, nullptr, 10));
	const uint32_t start = uint32_t(std::strtoul(offset, nullptr, 16));

	if (loadflag != nullptr && std::strcmp(loadflag, "reload") == 0)
		add_rom_entry(list, nullptr, nullptr, start, length, ROMTYPE_RELOAD | ROM_INHERITFLAGS);
	else if (loadflag != nullptr && std::strcmp(loadflag, "continue") == 0)
		add_rom_entry(list, nullptr, nullptr, start, length, ROMTYPE_CONTINUE | ROM_INHERITFLAGS);
	else if (loadflag != nullptr && std::strcmp(loadflag, "fill") == 0)
	{
		// The fill byte travels in the hashdata pointer itself, so that pointer must not be read
		// as text for a ROMTYPE_FILL record. The value is decimal and cut to 8 bits: "255" gives
		// 255, "256" gives 0, and no value gives 0.
		const uintptr_t fill = value != nullptr ? uintptr_t(std::strtoul(value, nullptr, 10) & 0xff) : 0;
		add_rom_entry(list, nullptr, reinterpret_cast<const char *>(fill), start, length, ROMTYPE_FILL);
	}
	else
	{
		if (name == nullptr || crc == nullptr || sha1 == nullptr)
			return;
		// the name is a file along the item's path
		if (!name_stays_in_directory(name))
		{
			softlist_error(list, "Invalid ROM name: %s\n", name);
			return;
		}
		const char *mark = "";
		if (status != nullptr && std::strcmp(status, "nodump") == 0)
			mark = NO_DUMP;
		else if (status != nullptr && std::strcmp(status, "baddump") == 0)
			mark = BAD_DUMP;
		char hashdata[HASH_BUF_SIZE];
		// Builds one text from the checksums and the dump state: crc="12ab34cd" with a sha1 of S
		// gives "c:12ab34cd#s:S#" followed by the mark, which is empty for a good dump. snprintf
		// cuts an overlong attribute at the buffer's size.
		std::snprintf(hashdata, sizeof(hashdata), "c:%s#s:%s#%s", crc, sha1, mark);

		// A missing or unknown loadflag leaves the plain load.
		uint32_t flags = ROMTYPE_LOAD;
		if (loadflag != nullptr && std::strcmp(loadflag, "load16_word_swap") == 0)
			flags |= ROM_GROUPWORD | ROM_REVERSE;
		else if (loadflag != nullptr && std::strcmp(loadflag, "load16_byte") == 0)
			flags |= ROM_SKIP(1);
		else if (loadflag != nullptr && std::strcmp(loadflag, "load32_word_swap") == 0)
			flags |= ROM_GROUPWORD | ROM_REVERSE | ROM_SKIP(2);
		add_rom_entry(list, pool_copy(list, name), pool_copy(list, hashdata), start, length, flags);
	}
}

// Ends the entry being filled: its part's ROM entries and its parts.
void end_software(softlist_file *list)
{
	// A part is still open here when the parse broke off inside it. After a normal end tag
	// current_part is -1, so the table isn't ended twice.
	if (current_part(list) != nullptr)
		add_rom_entry(list, nullptr, nullptr, 0, 0, ROMTYPE_END);
	list->current_part = -1;
	// The zeroed record has a null name, which is where softlist_find_part and softlist_next_part
	// stop. If there is no memory for it, the last part is given up and becomes the terminator.
	// That index is at least 1 then, as the array starts with room for two.
	if (grow_parts(list))
		std::memset(&list->current->parts[list->part_count], 0, sizeof(software_part));
	else
		list->current->parts[list->part_count - 1].name = nullptr;
	list->current = nullptr;
}

// Expat calls this at each start tag. The level decides which tag is expected, so a known tag at
// the wrong level counts as unknown. Elements inside a rom, at level 5 or deeper, match no case
// and are passed over silently.
void start_handler(void *data, const char *tagname, const char **attributes)
{
	softlist_file *list = static_cast<softlist_file *>(data);
	if (list->ignore_from < 0)
		switch (list->pos)
		{
			case 0:
				if (std::strcmp(tagname, "softwarelist") == 0)
					list->description = pool_copy(list, find_attribute(attributes, "description"));
				else
					unknown_tag(list, tagname);
				break;

			case 1:
				if (std::strcmp(tagname, "software") == 0)
					start_software(list, attributes);
				else
					unknown_tag(list, tagname);
				break;

			case 2:
			{
				// A pointer to member picks the text field by tag, so the three text elements
				// share the code that aims text_dest. It stays null for a part or an unknown tag.
				const char *software_info::*field = nullptr;
				if (std::strcmp(tagname, "description") == 0)
					field = &software_info::description;
				else if (std::strcmp(tagname, "year") == 0)
					field = &software_info::year;
				else if (std::strcmp(tagname, "publisher") == 0)
					field = &software_info::publisher;
				else if (std::strcmp(tagname, "part") == 0)
					start_part(list, attributes);
				else
					unknown_tag(list, tagname);
				if (field != nullptr && list->current != nullptr)
				{
					list->text_dest = &(list->current->*field);
					// Starts from the text already there, so a repeated element counts its earlier
					// length as well.
					list->text_length = *list->text_dest != nullptr ? std::strlen(*list->text_dest) : 0;
				}
				break;
			}

			case 3:
				if (std::strcmp(tagname, "dataarea") == 0)
					start_dataarea(list, attributes);
				else
					unknown_tag(list, tagname);
				break;

			case 4:
				if (std::strcmp(tagname, "rom") == 0)
					start_rom(list, attributes);
				else
					unknown_tag(list, tagname);
				break;
		}
	// Raised for ignored elements too, since end_handler lowers it at each end tag and both must
	// stay in step.
	list->pos++;
}

// Lowers the level first, so pos is then the level at which the ending element was opened: 1 for
// software, 2 for part.
void end_handler(void *data, const char *tagname)
{
	softlist_file *list = static_cast<softlist_file *>(data);
	// Any end tag stops text collection. Text that follows a nested element inside a description
	// is therefore dropped.
	list->text_dest = nullptr;
	list->pos--;
	if (list->ignore_from >= 0)
	{
		if (list->pos == list->ignore_from)
			list->ignore_from = -1;
		return;
	}
	if (list->pos == 1 && list->current != nullptr)
		end_software(list);
	else if (list->pos == 2 && std::strcmp(tagname, "part") == 0 && current_part(list) != nullptr)
	{
		// Ends the part's ROM table, then closes the part so that end_software doesn't add a
		// second end mark.
		add_rom_entry(list, nullptr, nullptr, 0, 0, ROMTYPE_END);
		list->current_part = -1;
	}
}

// Expat may hand over one run of text in several calls, without a terminating null. text_length
// keeps the place between the calls.
void data_handler(void *data, const XML_Char *s, int len)
{
	softlist_file *list = static_cast<softlist_file *>(data);
	if (list->text_dest == nullptr)
		return;
	if (xmlstream_append(list->pool, list->text_dest, &list->text_length, s, len, SOFTLIST_MAX_TEXT) == XMLSTREAM_TOO_LONG)
	{
		softlist_error(list, "Text longer than %d characters\n", SOFTLIST_MAX_TEXT);
		// XML_FALSE makes the stop final, not a pause. Expat may still make a few callbacks before
		// it returns, and the null text_dest keeps those from adding text.
		XML_StopParser(list->parser, XML_FALSE);
		list->text_dest = nullptr;
	}
}

// Reads the document through the handlers with the filter that softlist_find has set, and leaves
// iter at the first entry. The parser exists only during this call.
void softlist_parse(softlist_file *list)
{
	list->pos = 0;
	list->ignore_from = -1;
	list->text_dest = nullptr;
	list->error_proc = list->open_error_proc;

	list->parser = xmlstream_create(list, start_handler, end_handler, data_handler);
	char message[256];
	if (!xmlstream_feed(list->file, list->parser, message, sizeof(message)) && message[0] != 0 && list->error_proc != nullptr)
		(*list->error_proc)(message);
	// an entry cut off by the end of the parse keeps what it has, ended
	if (list->current != nullptr)
		end_software(list);
	XML_ParserFree(list->parser);
	list->parser = nullptr;
	list->iter = list->first;
}

// The length excludes the terminator, so a piece of a longer text can be copied. The copy belongs
// to the machine; softlist_free_name releases it earlier.
char *machine_copy(running_machine *machine, const char *text, size_t length)
{
	char *copy = resource_pool_alloc_array<char>(machine, uint32_t(length + 1), __FILE__, __LINE__);
	std::memcpy(copy, text, length);
	copy[length] = 0;
	return copy;
}

const char *machine_copy_or_null(running_machine *machine, const char *text)
{
	return text != nullptr ? machine_copy(machine, text, std::strlen(text)) : nullptr;
}

// The entry and a part for the interface in one list; the list stays open
// for the caller when something is found.
softlist_file *find_in_list(options_set *opts, const char *listname, const char *software, const char *partname,
                            const char *interface_, software_info **entry, software_part **part)
{
	softlist_file *list = softlist_open_options(opts, listname, 0, nullptr);
	if (list == nullptr)
		return nullptr;
	*entry = softlist_find(list, software);
	*part = *entry != nullptr ? softlist_find_part(*entry, partname, interface_) : nullptr;
	if (*part == nullptr)
	{
		softlist_close(list);
		*entry = nullptr;
		return nullptr;
	}
	return list;
}

// True when the key was seen before; else it is remembered. The entry that
// holds a name or description has that same text.
bool seen_before(tagmap *map, const char *key)
{
	if (tagmap_find(map, key) != nullptr)
		return true;
	// The map's own address serves as the stored value. It is just a pointer that isn't null,
	// which is what tagmap_find is tested for.
	if (tagmap_add(map, key, map, 0) == TMERR_OUT_OF_MEMORY)
		throw std::bad_alloc();
	return false;
}

void softlist_device_start(running_device *)
{
}

} // anonymous namespace

/* ----- lists ----- */

softlist_file *softlist_open_options(options_set *opts, const char *listname, int, softlist_error_func error_proc)
{
	if (opts == nullptr || !name_stays_in_directory(listname))
		return nullptr;
	object_pool *pool = pool_create(nullptr);
	if (pool == nullptr)
		throw std::bad_alloc();
	softlist_file *list = static_cast<softlist_file *>(pool_malloc(pool, sizeof(softlist_file), __FILE__, __LINE__));
	if (list == nullptr)
	{
		pool_free(pool);
		throw std::bad_alloc();
	}
	std::memset(list, 0, sizeof(*list));
	list->pool = pool;
	list->open_error_proc = error_proc;
	list->ignore_from = -1;
	list->current_part = -1;

	dynstr filename;
	dynstr_init(&filename);
	dynstr_printf(&filename, "%s.xml", listname);
	const file_error err = voxa_file_open_options(opts, "hashpath", dynstr_text(&filename), FOPEN_READ, &list->file);
	dynstr_destroy(&filename);
	if (err != FILERR_NONE)
	{
		// Frees the list record as well, since it was allocated from this pool.
		pool_free(pool);
		return nullptr;
	}
	list->filename = pool_strdup(pool, dynstr_text(voxa_file_full_name(list->file)), __FILE__, __LINE__);
	if (list->filename == nullptr)
		list->filename = const_cast<char *>("");
	return list;
}

softlist_file *softlist_open(options_set *opts, const char *listname)
{
	return softlist_open_options(opts, listname, 0, nullptr);
}

void softlist_close(softlist_file *list)
{
	if (list == nullptr)
		return;
	// The file goes first because its handle is stored in a record that the pool owns.
	if (list->file != nullptr)
		voxa_file_close(list->file);
	pool_free(list->pool);
}

const char *softlist_description(softlist_file *list)
{
	// Null until a parse has run, and also when the root element has no description.
	return list->description;
}

// Parses the list and keeps the entries whose name matches the pattern, returning the first or
// null. The pattern is not copied, so it must stay valid during the call.
software_info *softlist_find(softlist_file *list, const char *pattern)
{
	list->filter = pattern;
	softlist_parse(list);
	return list->iter;
}

software_info *softlist_first(softlist_file *list)
{
	// Accepts null and returns null, so a loop over a list that could not be opened simply doesn't
	// run.
	return list != nullptr ? softlist_find(list, "*") : nullptr;
}

software_info *softlist_next(softlist_file *list)
{
	if (list->iter != nullptr)
		list->iter = list->iter->next;
	return list->iter;
}

// A null part name or interface matches any part, so null for both gives the first part. An entry
// without a parts array, such as the copy made by softlist_load_software, gives null.
software_part *softlist_find_part(software_info *entry, const char *partname, const char *interface_)
{
	if (entry == nullptr || entry->parts == nullptr)
		return nullptr;
	for (software_part *part = entry->parts; part->name != nullptr; part++)
		if ((partname == nullptr || std::strcmp(partname, part->name) == 0) &&
		    (interface_ == nullptr || std::strcmp(interface_, part->interface_) == 0))
			return part;
	return nullptr;
}

// The part must sit in an entry's terminated array, since the step looks at the record after it.
software_part *softlist_next_part(software_part *part)
{
	if (part == nullptr || part->name == nullptr)
		return nullptr;
	part++;
	return part->name != nullptr ? part : nullptr;
}

// Splits "list:software:part", "software:part" or "software"; pieces not given are null. "a:b"
// gives software a and part b, and in "a:b:c:d" the part is "c:d", as only the first two colons
// divide. The pieces are released with softlist_free_name.
void softlist_split_name(running_machine *machine, const char *text, char **listname, char **software, char **part)
{
	*listname = *software = *part = nullptr;
	const char *first = std::strchr(text, ':');
	const char *second = first != nullptr ? std::strchr(first + 1, ':') : nullptr;
	if (second != nullptr)
	{
		*listname = machine_copy(machine, text, size_t(first - text));
		*software = machine_copy(machine, first + 1, size_t(second - first - 1));
		*part = machine_copy(machine, second + 1, std::strlen(second + 1));
	}
	else if (first != nullptr)
	{
		*software = machine_copy(machine, text, size_t(first - text));
		*part = machine_copy(machine, first + 1, std::strlen(first + 1));
	}
	else
		*software = machine_copy(machine, text, std::strlen(text));
}

void softlist_free_name(running_machine *machine, char *piece)
{
	if (piece != nullptr)
		resource_pool_remove(machine, piece);
}

// Finds the item named by the text, loads its regions for the image device and hands back copies
// owned by the machine. When nothing is found it returns false, with entry and part null and
// full_name untouched.
bool softlist_load_software(running_device *image, const char *text, software_info **entry, software_part **part,
                            char **full_name)
{
	*entry = nullptr;
	*part = nullptr;
	running_machine *machine = image->machine;
	options_set *opts = get_core_options();
	if (opts == nullptr)
		return false;

	const char *interface_ = device_config_get_info_string(image->baseconfig, IMAGE_INFO_INTERFACE);
	char interface_copy[64];
	copy_text_bounded(interface_copy, interface_ != nullptr ? interface_ : "", sizeof(interface_copy));
	// A missing or empty interface becomes null, which softlist_find_part takes as any interface.
	interface_ = interface_copy[0] != 0 ? interface_copy : nullptr;

	char *listpiece, *softpiece, *partpiece;
	softlist_split_name(machine, text, &listpiece, &softpiece, &partpiece);

	software_info *found = nullptr;
	software_part *foundpart = nullptr;
	softlist_file *list = nullptr;
	const char *listname = nullptr;

	if (listpiece != nullptr)
	{
		// A list named in the text is the sole place searched.
		list = find_in_list(opts, listpiece, softpiece, partpiece, interface_, &found, &foundpart);
		listname = listpiece;
	}
	else
	{
		const device_config *device = tagged_list_find(machine->config->devicelist, SOFTWARE_LIST_TAG);
		// The strcmp insists on the exact tag before inline_config is read as a softlist_config.
		if (device != nullptr && device->inline_config != nullptr && std::strcmp(dynstr_text(&device->tag), SOFTWARE_LIST_TAG) == 0)
		{
			const softlist_config *config = static_cast<const softlist_config *>(device->inline_config);
			// The first slot whose list has a fitting part wins. listname follows the search
			// because the region loader and the full name need the list that was really used.
			for (int slot = 0; slot < SOFTWARE_LIST_SLOTS && list == nullptr; slot++)
				if (config->list_name[slot] != nullptr && config->list_name[slot][0] != 0)
				{
					listname = config->list_name[slot];
					list = find_in_list(opts, listname, softpiece, partpiece, interface_, &found, &foundpart);
				}
		}
		if (list == nullptr)
		{
			// Next comes a list with the same name as the running driver.
			listname = machine->gamedrv->name;
			list = find_in_list(opts, listname, softpiece, partpiece, interface_, &found, &foundpart);
		}
		if (list == nullptr && partpiece != nullptr)
		{
			listname = softpiece;
			// Last, "a:b" is read again as list a with software b and any part. This comes after
			// the software and part reading, which therefore wins if both fit.
			list = find_in_list(opts, softpiece, partpiece, nullptr, interface_, &found, &foundpart);
		}
	}

	bool loaded = false;
	if (list != nullptr)
	{
		try
		{
			romload_software_regions(image, listname, found->name, foundpart->romdata);
		}
		catch (...)
		{
			// The list isn't owned by the machine, so it has to be closed here before the
			// exception goes on.
			softlist_close(list);
			softlist_free_name(machine, listpiece);
			softlist_free_name(machine, softpiece);
			softlist_free_name(machine, partpiece);
			throw;
		}

		// Closing the list frees the entry found, so the caller gets separate copies. Only the
		// texts copied below are filled in; the links, the parts array and the ROM table stay
		// null.
		software_info *info = resource_pool_alloc_clear<software_info>(machine, __FILE__, __LINE__);
		info->name = machine_copy_or_null(machine, found->name);
		info->description = machine_copy_or_null(machine, found->description);
		info->year = machine_copy_or_null(machine, found->year);
		info->publisher = machine_copy_or_null(machine, found->publisher);
		software_part *partcopy = resource_pool_alloc_clear<software_part>(machine, __FILE__, __LINE__);
		partcopy->name = machine_copy_or_null(machine, foundpart->name);
		partcopy->interface_ = machine_copy_or_null(machine, foundpart->interface_);
		partcopy->feature = machine_copy_or_null(machine, foundpart->feature);
		dynstr full;
		dynstr_init(&full);
		// Uses the names as found, so a short text becomes complete: "b" found in list a with part
		// c gives "a:b:c".
		dynstr_printf(&full, "%s:%s:%s", listname, found->name, foundpart->name);
		*full_name = machine_copy(machine, dynstr_text(&full), size_t(dynstr_len(&full)));
		dynstr_destroy(&full);
		*entry = info;
		*part = partcopy;
		loaded = true;
		softlist_close(list);
	}

	// Released last, because listname may point at listpiece or softpiece and is needed up to the
	// full name.
	softlist_free_name(machine, listpiece);
	softlist_free_name(machine, softpiece);
	softlist_free_name(machine, partpiece);
	return loaded;
}

/* ----- menus ----- */

namespace {

// The reference of an item of the entries menu, in the menu's pool.
struct softlist_menu_entry
{
	const char *name;
	const char *interface_;   // of the entry's first part, or null
};

// The first image device taking parts of the interface, or null.
running_device *image_device_for_interface(running_machine *machine, const char *interface_)
{
	if (interface_ == nullptr)
		return nullptr;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
	{
		if (!is_image_device(device))
			continue;
		const char *device_interface = device_config_get_info_string(device->baseconfig, IMAGE_INFO_INTERFACE);
		if (device_interface != nullptr && std::strcmp(device_interface, interface_) == 0)
			return device;
	}
	return nullptr;
}

} // anonymous namespace

void softlist_menu_lists(running_machine *machine, ui_menu *menu, void *, void *)
{
	if (!ui_menu_populated(menu))
		softlist_for_each_list(machine->config->devicelist, [menu](const char *listname) {
			softlist_file *list = softlist_open(get_core_options(), listname);
			if (list == nullptr)
				return;
			// Called for the parse alone, which fills in the description; the entry returned isn't
			// needed.
			softlist_first(list);
			// a list without a description shows its name
			const char *description = softlist_description(list);
			// The item's reference is the list name pointer itself, so that text must outlive the
			// menu.
			ui_menu_item_append(menu, description != nullptr ? description : listname, nullptr, 0,
			                    const_cast<char *>(listname));
			softlist_close(list);
		});

	const ui_menu_event *event = ui_menu_process(machine, menu, 0);
	if (event != nullptr && event->iptkey == IPT_UI_SELECT && event->itemref != nullptr)
	{
		ui_menu *entries = ui_menu_alloc(machine, menu->container, softlist_menu_entries, nullptr);
		// The chosen name is passed on in the new menu's own state, which softlist_menu_entries
		// receives as its last argument and uses to open the list.
		const char **state = static_cast<const char **>(ui_menu_alloc_state(entries, sizeof(const char *), nullptr));
		*state = static_cast<const char *>(event->itemref);
		ui_menu_stack_push(entries);
	}
}

void softlist_menu_entries(running_machine *machine, ui_menu *menu, void *, void *state)
{
	if (!ui_menu_populated(menu) && state != nullptr)
	{
		softlist_file *list = softlist_open(get_core_options(), *static_cast<const char *const *>(state));
		for (software_info *entry = softlist_first(list); entry != nullptr; entry = softlist_next(list))
		{
			softlist_menu_entry *ref = static_cast<softlist_menu_entry *>(ui_menu_pool_alloc(menu, sizeof(softlist_menu_entry)));
			const software_part *part = softlist_find_part(entry, nullptr, nullptr);
			// The list is closed once the menu is filled, while a selection comes in a later call.
			// What the reference needs is therefore copied into the menu's pool.
			ref->name = ui_menu_pool_strdup(menu, entry->name);
			ref->interface_ = part != nullptr ? ui_menu_pool_strdup(menu, part->interface_) : nullptr;
			ui_menu_item_append(menu, entry->name, entry->description, 0, ref);
		}
		softlist_close(list);
	}

	const ui_menu_event *event = ui_menu_process(machine, menu, 0);
	if (event != nullptr && event->iptkey == IPT_UI_SELECT && event->itemref != nullptr)
	{
		const softlist_menu_entry *ref = static_cast<const softlist_menu_entry *>(event->itemref);
		// An entry without parts has a null interface, finds no device and ends in the message
		// below.
		running_device *device = image_device_for_interface(machine, ref->interface_);
		if (device != nullptr)
			image_load_existing(device, ref->name);
		else
			popup_message("No matching device found for interface '%s'!", ref->interface_ != nullptr ? ref->interface_ : "");
	}
}

/* ----- validity ----- */

int softlist_validity_check(const game_driver *, const device_config *device)
{
	options_set *opts = get_core_options();
	const softlist_config *config = static_cast<const softlist_config *>(device->inline_config);
	if (config == nullptr)
		return 0;
	// Both maps last over all slots, so a name or description repeated in another list is reported
	// as well.
	tagmap *names = tagmap_create();
	tagmap *descriptions = tagmap_create();
	if (names == nullptr || descriptions == nullptr)
	{
		if (names != nullptr)
			tagmap_destroy(names);
		if (descriptions != nullptr)
			tagmap_destroy(descriptions);
		throw std::bad_alloc();
	}

	int error = 0;
	for (int slot = 0; slot < SOFTWARE_LIST_SLOTS - 1; slot++)
	{
		const char *listname = config->list_name[slot];
		if (listname == nullptr || listname[0] == 0)
			continue;
		softlist_file *list = opts != nullptr ? softlist_open_options(opts, listname, 0, nullptr) : nullptr;
		if (list == nullptr)
		{
			// without options or the list there is nothing to check
			error = 0;
			break;
		}

		bool stop = false;
		for (software_info *entry = softlist_first(list); entry != nullptr && !stop; entry = softlist_next(list))
		{
			if (entry->description == nullptr)
			{
				channel_printf_error("%s: %s has no description\n", listname, entry->name);
				stop = true;
			}
			else if (entry->year == nullptr)
			{
				channel_printf_error("%s: %s has no year\n", listname, entry->name);
				stop = true;
			}
			else if (entry->publisher == nullptr)
			{
				channel_printf_error("%s: %s has no publisher\n", listname, entry->name);
				stop = true;
			}
			if (stop)
				break;

			if (seen_before(names, entry->name))
			{
				channel_printf_error("%s: %s is a duplicate name (%s)\n", listname, entry->name, entry->name);
				error = 1;
			}
			if (seen_before(descriptions, entry->description))
			{
				channel_printf_error("%s: %s is a duplicate description (%s)\n", listname, entry->description, entry->description);
				error = 1;
			}
			const bool clone = entry->parent != nullptr;
			// A parent's name may have 8 characters and a clone's 16, so a 9 character name passes
			// only with a cloneof attribute.
			const size_t limit = clone ? 16 : 8;
			if (std::strlen(entry->name) > limit)
			{
				channel_printf_error("%s: %s %s driver name must be %d characters or less\n", listname, entry->name,
				                     clone ? "clone" : "parent", int(limit));
				error = 1;
			}
			for (const char *p = entry->year; *p != 0; p++)
				if (!std::isdigit(static_cast<unsigned char>(*p)) && *p != '?' && *p != '+')
				{
					channel_printf_error("%s: %s has an invalid year '%s'\n", listname, entry->name, entry->year);
					error = 1;
					break;
				}
		}
		// The breaks above leave just the loop over entries, so the list is closed on those paths
		// too.
		softlist_close(list);
		if (stop)
		{
			error = 1;
			break;
		}
	}

	tagmap_destroy(names);
	tagmap_destroy(descriptions);
	return error;
}

/* ----- the device ----- */

void softlist_device_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 1; break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(softlist_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(softlist_device_start); break;
		case DEVICE_INFO_VALIDITY_CHECK:      info->f = reinterpret_cast<genf>(softlist_validity_check); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Software lists"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Software lists"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/softlist.cpp"); break;
		case DEVICE_INFO_CREDITS:             std::strcpy(info->s, "Copyright the DRUX developers"); break;
		default:
			// The states from DEVICE_INFO_DEVICE_SPECIFIC_STR on stand for the list slots: the
			// base plus 2 asks for list_name[2]. An unset slot leaves info->s as the caller had
			// it.
			if (state >= DEVICE_INFO_DEVICE_SPECIFIC_STR && state < DEVICE_INFO_DEVICE_SPECIFIC_STR + SOFTWARE_LIST_SLOTS &&
			    device != nullptr && device->inline_config != nullptr)
			{
				const char *name = static_cast<const softlist_config *>(device->inline_config)->list_name[state - DEVICE_INFO_DEVICE_SPECIFIC_STR];
				if (name != nullptr)
					std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "%s", name);
			}
			break;
	}
}
