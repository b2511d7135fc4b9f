// output.cpp - named outputs.
#include "emu/output.h"

#include "emu/machine.h"
#include "emu/respool.h"

#include <zlib.h>

#include <cstring>

// Keeps a hash table of named integer values and calls registered callbacks when a stored value
// changes. A store looks the name up by its CRC, creates the item if needed, writes the value,
// then walks the item's own notifier list and the global one. Indexed calls first build a plain
// name in a stack buffer and then take the same path. Items, names and notifiers come from the
// global resource pool and live until output_exit, so output_init must run before outputs are
// added: it clears the table without freeing anything.
#define HASH_SIZE 53
#define FIRST_ID 12345

// Room for the base name of a composed name, its sign and four digits.
#define INDEXED_NAME_SIZE 256
// The 6 covers a minus sign, four digits and the terminating null, so a base of 250 characters
// still fits exactly in 256.
#define INDEXED_BASE_MAX (INDEXED_NAME_SIZE - 6)

struct output_notify
{
	output_notify *      next;
	output_notifier_func notifier;
	void *               param;
};

struct output_item
{
	output_item *  next;        // next of the bucket
	char *         name;        // private copy
	// Full CRC of the name; the bucket is this value modulo HASH_SIZE.
	uint32_t       hash;
	uint32_t       id;
	int32_t        value;
	output_notify *notifylist;
};

static output_item *itemtable[HASH_SIZE];
static output_notify *global_notifylist;
static uint32_t uniqueid = FIRST_ID;   // never reset: identifiers stay unique per process

static uint32_t name_hash(const char *string)
{
	return uint32_t(crc32(0, reinterpret_cast<const Bytef *>(string), uInt(std::strlen(string))));
}

static output_item *find_item(const char *string)
{
	const uint32_t hash = name_hash(string);
	// Comparing the full hash first avoids a string compare for most neighbours that merely share
	// the bucket.
	for (output_item *item = itemtable[hash % HASH_SIZE]; item != nullptr; item = item->next)
		if (item->hash == hash && std::strcmp(string, item->name) == 0)
			return item;
	return nullptr;
}

static output_item *create_new_item(const char *outname, int32_t value)
{
	const size_t length = std::strlen(outname);
	output_item *item = resource_pool_alloc_clear<output_item>(&global_resource_pool, __FILE__, __LINE__);
	try
	{
		item->name = resource_pool_alloc_array<char>(&global_resource_pool, uint32_t(length + 1), __FILE__, __LINE__);
	}
	catch (...)
	{
		// The item is not linked into the table yet, so nothing else would release it if the name
		// allocation throws.
		global_pool_free_object(item);
		throw;
	}
	std::memcpy(item->name, outname, length + 1);
	item->hash = name_hash(outname);
	item->id = uniqueid++;
	item->value = value;
	item->notifylist = nullptr;
	// Linking at the head comes last, so a lookup can't meet a half-filled item.
	item->next = itemtable[item->hash % HASH_SIZE];
	itemtable[item->hash % HASH_SIZE] = item;
	return item;
}

static void append_notifier(output_notify **head, output_notifier_func callback, void *param)
{
	output_notify *notify = resource_pool_alloc_clear<output_notify>(&global_resource_pool, __FILE__, __LINE__);
	notify->notifier = callback;
	notify->param = param;
	// Walking the links themselves lets one loop serve an empty list and a filled one, and
	// appending at the tail keeps the calling order equal to the order added.
	while (*head != nullptr)
		head = &(*head)->next;
	*head = notify;
}

static void free_notifiers(output_notify *notify)
{
	while (notify != nullptr)
	{
		output_notify *next = notify->next;
		global_pool_free_object(notify);
		notify = next;
	}
}

// The base name and the index in decimal: one digit below 10, two below
// 100, three below 1000, else the last four. A negative index is written as
// "-" and its magnitude; a base name too long for the buffer is cut.
static const char *compose_name(char *buffer, const char *basename, int index)
{
	size_t length = std::strlen(basename);
	if (length > INDEXED_BASE_MAX)
		length = INDEXED_BASE_MAX;
	std::memcpy(buffer, basename, length);
	char *dest = buffer + length;

	// Widening to 64 bits before negating keeps the most negative int from overflowing.
	uint64_t magnitude = index < 0 ? uint64_t(-int64_t(index)) : uint64_t(index);
	if (index < 0)
		*dest++ = '-';
	// Digits are filled from the right, so 12345 gets four places and becomes 2345, naming the
	// same output as index 2345; -7 becomes -7.
	int digits = magnitude < 10 ? 1 : magnitude < 100 ? 2 : magnitude < 1000 ? 3 : 4;
	for (int pos = digits - 1; pos >= 0; pos--)
	{
		dest[pos] = char('0' + magnitude % 10);
		magnitude /= 10;
	}
	dest[digits] = 0;
	return buffer;
}


void output_init(running_machine *machine)
{
	add_pause_callback(machine, output_pause_callback);
	add_exit_callback(machine, output_exit);

	std::memset(itemtable, 0, sizeof(itemtable));
	global_notifylist = nullptr;
}

void output_exit(running_machine *)
{
	for (int hash = 0; hash < HASH_SIZE; hash++)
	{
		output_item *item = itemtable[hash];
		while (item != nullptr)
		{
			// The link must be read before the item holding it is freed.
			output_item *next = item->next;
			free_notifiers(item->notifylist);
			global_pool_free_object(item->name);
			global_pool_free_object(item);
			item = next;
		}
		itemtable[hash] = nullptr;
	}
	free_notifiers(global_notifylist);
	global_notifylist = nullptr;
}

void output_pause_callback(running_machine *, int paused)
{
	output_store_value("pause", paused & 1);
}

void output_store_value(const char *outname, int32_t value)
{
	output_item *item = find_item(outname);
	int32_t oldval;
	if (item != nullptr)
	{
		oldval = item->value;
		// The value is written before any notifier runs, so a callback that reads this output sees
		// the new value.
		item->value = value;
	}
	else
	{
		item = create_new_item(outname, value);
		// The addition is unsigned so that the largest int32_t wraps to a different value instead
		// of overflowing.
		oldval = int32_t(uint32_t(value) + 1);   // a new output always counts as changed
	}

	if (oldval != value)
	{
		for (output_notify *notify = item->notifylist; notify != nullptr; notify = notify->next)
			(*notify->notifier)(outname, value, notify->param);
		for (output_notify *notify = global_notifylist; notify != nullptr; notify = notify->next)
			(*notify->notifier)(outname, value, notify->param);
	}
}

void output_store_indexed_value(const char *basename, int index, int32_t value)
{
	char buffer[INDEXED_NAME_SIZE];
	output_store_value(compose_name(buffer, basename, index), value);
}

int32_t output_read_value(const char *outname)
{
	const output_item *item = find_item(outname);
	return item != nullptr ? item->value : 0;
}

int32_t output_read_indexed_value(const char *basename, int index)
{
	char buffer[INDEXED_NAME_SIZE];
	return output_read_value(compose_name(buffer, basename, index));
}

void output_add_notifier(const char *outname, output_notifier_func callback, void *param)
{
	if (outname == nullptr)
	{
		append_notifier(&global_notifylist, callback, param);
		return;
	}
	output_item *item = find_item(outname);
	if (item == nullptr)
		item = create_new_item(outname, 0);
	append_notifier(&item->notifylist, callback, param);
}

uint32_t output_name_to_id(const char *outname)
{
	const output_item *item = find_item(outname);
	return item != nullptr ? item->id : 0;
}

const char *output_id_to_name(uint32_t id)
{
	// Buckets are chosen by name, so finding an identifier means scanning the whole table.
	for (int hash = 0; hash < HASH_SIZE; hash++)
		for (const output_item *item = itemtable[hash]; item != nullptr; item = item->next)
			if (item->id == id)
				return item->name;
	return nullptr;
}

void output_notify_all(output_notifier_func callback, void *param)
{
	// A callback that creates an output may or may not be called for it: new items go to the head
	// of their bucket, so only those landing in a later bucket are reached.
	for (int hash = 0; hash < HASH_SIZE; hash++)
		for (const output_item *item = itemtable[hash]; item != nullptr; item = item->next)
			(*callback)(item->name, item->value, param);
}
