// multcart.cpp - multicart archives.
#include "multcart.h"

#include "druxram.h"
#include "drux/image.h"
#include "drux/utils.h"

#include "emu/hash.h"
#include "lib/util/pool.h"
#include "lib/util/unzip.h"
#include "lib/util/xmlfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The archive entry of that name (any case), or null; it becomes current.
const zip_file_header *find_file(zip_file *zip, const char *filename)
{
	// Walking the entries moves the archive's current entry, and that is the one read_entry
	// unpacks. A header must therefore be read before the next search.
	for (const zip_file_header *header = zip_file_first_entry(zip); header != nullptr; header = zip_file_next_entry(zip))
		if (str_cmp_nocase(filename, header->filename) == 0)
			return header;
	return nullptr;
}

// The checksum is tried first, so an entry that was renamed is still found. When none matches, the
// name decides, and a wrong checksum alone is no error.
const zip_file_header *find_file_crc(zip_file *zip, const char *filename, uint32_t crc)
{
	for (const zip_file_header *header = zip_file_first_entry(zip); header != nullptr; header = zip_file_next_entry(zip))
		if (header->crc == crc)
			return header;
	return find_file(zip, filename);
}

// The current entry in a new pool block (with a terminator after it).
multicart_open_error read_entry(object_pool *pool, zip_file *zip, const zip_file_header *header, uint8_t **data)
{
	if (zip_file_check_entry(zip) != ZIPERR_NONE)
		return MCERR_ZIP_ERROR;
	const uint32_t length = header->uncompressed_length;
	*data = static_cast<uint8_t *>(pool_malloc(pool, size_t(length) + 1, __FILE__, __LINE__));
	if (*data == nullptr)
		return MCERR_OUT_OF_MEMORY;
	// An empty entry skips the unpacking and becomes just the terminator. That zero byte lets
	// layout.xml be parsed as a string.
	if (length > 0 && zip_file_decompress(zip, *data, length) != ZIPERR_NONE)
		return MCERR_ZIP_ERROR;
	(*data)[length] = 0;
	return MCERR_NONE;
}

// "<system>/<file>" for a persistent RAM; null when the file name would
// leave the battery directory.
char *battery_name(object_pool *pool, const char *gamedrv, const char *file)
{
	if (!name_stays_in_directory(file))
		return nullptr;
	// Room for the slash and the terminator: "abc" and "x.nv" need 3 + 1 + 4 + 1 = 9 bytes.
	const size_t length = std::strlen(gamedrv) + 1 + std::strlen(file) + 1;
	char *name = static_cast<char *>(pool_malloc(pool, length, __FILE__, __LINE__));
	if (name != nullptr)
		std::snprintf(name, length, "%s/%s", gamedrv, file);
	return name;
}

// Finds the entry, unpacks it into the cart's pool and points the resource at it. The length
// leaves out the extra terminator byte that read_entry adds.
multicart_open_error load_rom_resource(object_pool *pool, zip_file *zip, xml_data_node *node, multicart_resource *resource)
{
	const char *file = xml_attribute_string(node, "file", nullptr);
	if (file == nullptr)
		return MCERR_XML_ERROR;
	const char *crcstr = xml_attribute_string(node, "crc", nullptr);
	// The crc attribute is read as hexadecimal digits; without one the entry is found by name
	// alone.
	const zip_file_header *header = crcstr != nullptr
		? find_file_crc(zip, file, uint32_t(std::strtoul(crcstr, nullptr, 16))) : find_file(zip, file);
	if (header == nullptr)
		return MCERR_INVALID_FILE_REF;
	resource->length = header->uncompressed_length;
	uint8_t *data;
	const multicart_open_error err = read_entry(pool, zip, header, &data);
	if (err != MCERR_NONE)
		return err;
	resource->ptr = data;

	const char *sha1 = xml_attribute_string(node, "sha1", nullptr);
	// The digest is optional; a ROM without the attribute is accepted as unpacked.
	if (sha1 != nullptr)
	{
		hash_data_string hash;
		char digits[48];
		hash_data_compute(hash, data, resource->length, HASHFN_SHA1);
		if (hash_data_get_digits(hash, HASHFN_SHA1, digits) != 1 || str_ncmp_nocase(sha1, digits, 20) != 0 ||
		    std::strlen(sha1) < 20)
			return MCERR_INVALID_FILE_REF;
	}
	return MCERR_NONE;
}

multicart_open_error load_ram_resource(object_pool *pool, const char *gamedrv, xml_data_node *node, multicart_resource *resource)
{
	const char *length = xml_attribute_string(node, "length", nullptr);
	if (length == nullptr)
		return MCERR_MISSING_RAM_LENGTH;
	resource->length = druxram_parse_string(length);
	// Checked before the allocation. The upper limit also bounds the length that is cast to int
	// for the battery calls.
	if (resource->length == 0 || resource->length > MULTICART_MAX_RESOURCE_LENGTH)
		return MCERR_INVALID_RAM_SPEC;
	resource->ptr = pool_malloc(pool, resource->length, __FILE__, __LINE__);
	if (resource->ptr == nullptr)
		return MCERR_OUT_OF_MEMORY;
	// RAM starts out as zeros; a persistent one is then loaded from its battery file.
	std::memset(resource->ptr, 0, resource->length);

	const char *type = xml_attribute_string(node, "type", nullptr);
	// Any other type, or none at all, is plain RAM that needs no file attribute and is not saved.
	if (type != nullptr && std::strcmp(type, "persistent") == 0)
	{
		const char *file = xml_attribute_string(node, "file", nullptr);
		if (file == nullptr)
			return MCERR_XML_ERROR;
		// A filename that isn't null is what marks the RAM as persistent for save_persistent_ram.
		resource->filename = battery_name(pool, gamedrv, file);
		// battery_name returns null for two reasons, so the name is tested again to report the
		// right one.
		if (resource->filename == nullptr)
			return name_stays_in_directory(file) ? MCERR_OUT_OF_MEMORY : MCERR_INVALID_FILE_REF;
		image_battery_load_by_name(resource->filename, resource->ptr, int(resource->length), 0);
	}
	return MCERR_NONE;
}

// Without MULTICART_FLAGS_LOAD_RESOURCES no resource gets a filename or a buffer, so opening a
// cart just for its layout never overwrites a battery file.
void save_persistent_ram(const multicart_t *cart)
{
	for (const multicart_resource *resource = cart->resources; resource != nullptr; resource = resource->next)
		if (resource->type == MULTICART_RESOURCE_TYPE_RAM && resource->filename != nullptr && resource->ptr != nullptr)
			image_battery_save_by_name(resource->filename, resource->ptr, int(resource->length));
}

multicart_open_error parse_layout(multicart_t *cart, zip_file *zip, xml_data_node *layout, uint32_t load_flags)
{
	// Follows root, romset, configuration and pcb, with resources beside configuration. A missing
	// step makes those after it null, so the single test at the end covers them all.
	object_pool *pool = cart->pool;
	xml_data_node *root = layout->child;
	xml_data_node *romset = root != nullptr ? xml_find_sibling(root->child, "romset") : nullptr;
	xml_data_node *configuration = romset != nullptr ? xml_find_sibling(romset->child, "configuration") : nullptr;
	xml_data_node *pcb = configuration != nullptr ? xml_find_sibling(configuration->child, "pcb") : nullptr;
	xml_data_node *resources = romset != nullptr ? xml_find_sibling(romset->child, "resources") : nullptr;
	if (pcb == nullptr || resources == nullptr)
		return MCERR_NO_PCB_OR_RESOURCES;

	// A pcb without a type gets an empty string, so pcb_type is never null in an opened cart.
	cart->pcb_type = pool_strdup(pool, xml_attribute_string(pcb, "type", ""), __FILE__, __LINE__);
	if (cart->pcb_type == nullptr)
		return MCERR_OUT_OF_MEMORY;

	// Points at the link to fill next, which appends in document order without walking the list.
	// The cast is needed because the cart exposes the list as const.
	multicart_resource **resource_tail = const_cast<multicart_resource **>(&cart->resources);
	for (xml_data_node *node = resources->child; node != nullptr; node = node->next)
	{
		int type;
		// Nodes with other names are skipped without an error.
		if (std::strcmp(node->name, "rom") == 0)
			type = MULTICART_RESOURCE_TYPE_ROM;
		else if (std::strcmp(node->name, "ram") == 0)
			type = MULTICART_RESOURCE_TYPE_RAM;
		else
			continue;
		multicart_resource *resource = static_cast<multicart_resource *>(pool_malloc(pool, sizeof(*resource), __FILE__, __LINE__));
		if (resource == nullptr)
			return MCERR_OUT_OF_MEMORY;
		// Zeroing ends the list at this resource and leaves ptr and filename null until a loader
		// sets them.
		std::memset(resource, 0, sizeof(*resource));
		resource->type = type;
		const char *id = xml_attribute_string(node, "id", nullptr);
		if (id == nullptr)
			return MCERR_XML_ERROR;
		resource->id = pool_strdup(pool, id, __FILE__, __LINE__);
		if (resource->id == nullptr)
			return MCERR_OUT_OF_MEMORY;
		*resource_tail = resource;
		// The resource is linked once its id is set but before its data is loaded, so the cleanup
		// in multicart_open can reach it if a later step fails.
		resource_tail = &resource->next;

		if ((load_flags & MULTICART_FLAGS_LOAD_RESOURCES) == 0)
		{
			// only the lengths, for the sockets' stand-in buffers
			if (type == MULTICART_RESOURCE_TYPE_RAM)
			{
				const char *length = xml_attribute_string(node, "length", nullptr);
				// A missing length counts as 0 here and leaves its sockets without a buffer,
				// whereas load_ram_resource refuses it.
				resource->length = length != nullptr ? druxram_parse_string(length) : 0;
				if (resource->length > MULTICART_MAX_RESOURCE_LENGTH)
					return MCERR_INVALID_RAM_SPEC;
			}
			else
			{
				const char *file = xml_attribute_string(node, "file", "");
				const char *crcstr = xml_attribute_string(node, "crc", nullptr);
				const zip_file_header *header = crcstr != nullptr
					? find_file_crc(zip, file, uint32_t(std::strtoul(crcstr, nullptr, 16))) : find_file(zip, file);
				// An entry that can't be found also gives length 0, not the error a full load
				// reports.
				resource->length = header != nullptr ? header->uncompressed_length : 0;
				if (resource->length > MULTICART_MAX_RESOURCE_LENGTH)
					return MCERR_INVALID_FILE_FORMAT;
			}
			continue;
		}
		const multicart_open_error err = type == MULTICART_RESOURCE_TYPE_ROM
			? load_rom_resource(pool, zip, node, resource)
			: load_ram_resource(pool, cart->gamedrv_name, node, resource);
		if (err != MCERR_NONE)
			return err;
	}

	// Sockets come after all resources because each one looks up its resource in the finished
	// list.
	multicart_socket **socket_tail = const_cast<multicart_socket **>(&cart->sockets);
	for (xml_data_node *node = xml_find_sibling(pcb->child, "socket"); node != nullptr; node = xml_find_sibling(node->next, "socket"))
	{
		const char *id = xml_attribute_string(node, "id", nullptr);
		const char *uses = xml_attribute_string(node, "uses", nullptr);
		if (id == nullptr || uses == nullptr)
			return MCERR_XML_ERROR;
		const multicart_resource *resource = cart->resources;
		// Ids are compared with case, and the first match wins if an id appears twice.
		while (resource != nullptr && std::strcmp(resource->id, uses) != 0)
			resource = resource->next;
		if (resource == nullptr)
			return MCERR_INVALID_RESOURCE_REF;

		multicart_socket *socket = static_cast<multicart_socket *>(pool_malloc(pool, sizeof(*socket), __FILE__, __LINE__));
		if (socket == nullptr)
			return MCERR_OUT_OF_MEMORY;
		std::memset(socket, 0, sizeof(*socket));
		socket->id = pool_strdup(pool, id, __FILE__, __LINE__);
		if (socket->id == nullptr)
			return MCERR_OUT_OF_MEMORY;
		socket->resource = resource;
		// Sockets that name the same resource share its memory after a full load. Otherwise each
		// gets a buffer of its own, or a null ptr when the length is 0.
		if ((load_flags & MULTICART_FLAGS_LOAD_RESOURCES) != 0)
			socket->ptr = resource->ptr;
		else if (resource->length > 0)
		{
			socket->ptr = pool_malloc(pool, resource->length, __FILE__, __LINE__);
			if (socket->ptr == nullptr)
				return MCERR_OUT_OF_MEMORY;
			std::memset(socket->ptr, 0xcd, resource->length);
		}
		*socket_tail = socket;
		socket_tail = &socket->next;
	}
	return MCERR_NONE;
}

} // anonymous namespace

multicart_open_error multicart_open(const char *filename, const char *gamedrv, uint32_t load_flags, multicart_t **cart)
{
	*cart = nullptr;
	// Everything that belongs to the cart, and the cart itself, comes from this pool, so one
	// pool_free releases it all on failure or close.
	object_pool *pool = pool_create(nullptr);
	if (pool == nullptr)
		return MCERR_OUT_OF_MEMORY;
	multicart_t *result = static_cast<multicart_t *>(pool_malloc(pool, sizeof(multicart_t), __FILE__, __LINE__));
	if (result == nullptr)
	{
		pool_free(pool);
		return MCERR_OUT_OF_MEMORY;
	}
	std::memset(result, 0, sizeof(*result));
	result->pool = pool;
	result->gamedrv_name = pool_strdup(pool, gamedrv, __FILE__, __LINE__);

	multicart_open_error err = MCERR_NONE;
	// These start null so that the shared cleanup below can tell what was opened.
	zip_file *zip = nullptr;
	xml_data_node *layout = nullptr;
	uint8_t *layout_text = nullptr;
	if (result->gamedrv_name == nullptr)
		err = MCERR_OUT_OF_MEMORY;
	else if (zip_file_open(filename, &zip) != ZIPERR_NONE)
		err = MCERR_NOT_MULTICART;
	else
	{
		// The steps run as a chain: the first one to fail sets err and the rest are skipped. Any
		// failure to open the archive counts as not being a multicart.
		const zip_file_header *header = find_file(zip, "layout.xml");
		if (header == nullptr)
			err = MCERR_MISSING_LAYOUT;
		else if ((err = read_entry(pool, zip, header, &layout_text)) != MCERR_NONE)
			err = (err == MCERR_OUT_OF_MEMORY) ? err : MCERR_ZIP_ERROR;
		else if ((layout = xml_string_read(reinterpret_cast<const char *>(layout_text), nullptr)) == nullptr)
			err = MCERR_XML_ERROR;
		else
			err = parse_layout(result, zip, layout, load_flags);
	}

	// Both can be released on success too, as parse_layout copied the strings and unpacked the
	// data into the pool.
	if (zip != nullptr)
		zip_file_close(zip);
	if (layout != nullptr)
		xml_file_free(layout);
	if (err != MCERR_NONE)
	{
		// A later node may have failed after a persistent RAM was already loaded. It is written
		// back while its name and buffer still exist, since both live in the pool.
		save_persistent_ram(result);
		pool_free(pool);
		return err;
	}
	*cart = result;
	return MCERR_NONE;
}

// Saves before freeing, as the battery names and RAM buffers go with the pool. The cart pointer is
// dead afterwards; null is accepted and ignored.
void multicart_close(multicart_t *cart)
{
	if (cart == nullptr)
		return;
	save_persistent_ram(cart);
	pool_free(cart->pool);
}

const char *multicart_error_text(multicart_open_error error)
{
	// Indexed by the error value, so the order must match multicart_open_error, and a new code
	// needs its text at the same position.
	static const char *const texts[] =
	{
		"no error",
		"not a multicart",
		"module definition corrupt",
		"out of memory",
		"xml format error",
		"invalid file reference",
		"zip file error",
		"missing ram length",
		"invalid ram specification",
		"unknown resource type",
		"invalid resource reference",
		"invalid file format",
		"missing layout",
		"no pcb or resource found"
	};
	// The unsigned cast turns a negative value into a large one, so a single comparison catches
	// both ends.
	if (unsigned(error) >= sizeof(texts) / sizeof(texts[0]))
		return "unknown error";
	return texts[error];
}
