// addrmap.cpp - parsing address-map tokens into maps.
#include "emu/addrmap.h"

#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/memory.h"
#include "emu/respool.h"
#include "lib/util/tagmap.h"

#include <new>

// Sets up just the strings; the other fields stay as the allocator left them, so entries have to
// come from resource_pool_alloc_clear for the "zero means unset" checks to hold.
_address_map_entry::_address_map_entry()
{
	dynstr_init(&region_string);
	dynstr_init(&read.derived_tag);
	dynstr_init(&write.derived_tag);
}

// The tag and region pointers refer to text in these strings, so they die with the entry.
_address_map_entry::~_address_map_entry()
{
	dynstr_destroy(&region_string);
	dynstr_destroy(&read.derived_tag);
	dynstr_destroy(&write.derived_tag);
}

namespace {

const char *driver_source(const game_driver *driver)
{
	return driver != nullptr && driver->source_file != nullptr ? driver->source_file : "(unknown)";
}

const char *driver_name(const game_driver *driver)
{
	return driver != nullptr && driver->name != nullptr ? driver->name : "(unknown)";
}

// Fails when a setting that is already given (non-zero) would change.
void check_map_setting(const game_driver *driver, const char *name, uint32_t existing, uint32_t value)
{
	// A repeated equal value passes, but a zero after a non-zero one fails: data bits of 16
	// followed by 16 is accepted, an unmapped value of 1 followed by 0 is not.
	if (existing != 0 && existing != value)
		fatal_error("%s: %s included a mismatched address map (%s %d) for an existing map with %s %d!\n",
		            driver_source(driver), driver_name(driver), name, int(value), name, int(existing));
}

// Zero doubles as "not set yet", so a setting given as 0 can be given again: a mask of 0 followed
// by 0xff ends as 0xff, while 0xff followed by 0xff is fatal.
template<class T>
void set_entry_setting(const game_driver *driver, const address_map_entry *entry, const char *name, T &field,
                       T value)
{
	if (field != T(0))
		fatal_error("%s: %s AM_RANGE(0x%x, 0x%x) setting %s already set!\n", driver_source(driver),
		            driver_name(driver), entry->addrstart, entry->addrend, name);
	field = value;
}

// Guards tokens that modify the latest range. It also catches a modifier directly after an
// include, because the entry is reset to null there.
address_map_entry *need_entry(const game_driver *driver, address_map_entry *entry, uint32_t type)
{
	if (entry == nullptr)
		fatal_error("%s: %s address map token %d before any AM_RANGE!\n", driver_source(driver), driver_name(driver),
		            int(type));
	return entry;
}

// The result points into the buffer, which therefore has to live as long as the tag; callers pass
// strings owned by the entry itself.
const char *resolve_tag(const device_config *config, dynstr *buffer, const char *tag)
{
	if (tag == nullptr)
		return nullptr;
	return dynstr_text(device_config_build_sibling_tag(config, buffer, tag));
}

void check_handler_free(const game_driver *driver, const address_map_entry *entry, const map_handler_data &side,
                        const char *name)
{
	if (side.type != MAP_HANDLER_NONE)
		fatal_error("%s: %s AM_RANGE(0x%x, 0x%x) %s handler already set!\n", driver_source(driver),
		            driver_name(driver), entry->addrstart, entry->addrend, name);
}

// Splits the first word of a handler token. For example 0xFF080509 is a READ (9) with type 5
// (FUNCTION), 8 bits and lane mask 0xFF.
void set_handler_kind(map_handler_data &side, const generic_token &word)
{
	side.type = token_get_field(word, 8, 8);
	side.bits = uint8_t(token_get_field(word, 16, 8));
	side.mask = uint8_t(token_get_field(word, 24, 8));
}

bool handler_has_routine(uint32_t type) { return type == MAP_HANDLER_FUNCTION || type == MAP_HANDLER_DEVICE; }
// Together with handler_has_routine this decides how many operand words follow, so both must agree
// with the AM_ macros. DEVICE is in both: routine and name come first, then the tag.
bool handler_has_tag(uint32_t type)
{
	return type == MAP_HANDLER_DEVICE || type == MAP_HANDLER_PORT || type == MAP_HANDLER_BANK;
}

} // namespace

// Appends one token array to a map that may already hold entries, so it serves the first map,
// further maps and nested includes alike. Settings from earlier arrays persist in the map and are
// checked against the new ones.
void address_map_detokenize(_memory_private *memdata, address_map *map, const game_driver *driver,
                            const device_config *config, const addrmap_token *tokens)
{
	// START and its settings
	if (token_type(tokens[0]) != ADDRMAP_TOKEN_START)
		fatal_error("%s: %s Address map missing ADDRMAP_TOKEN_START!\n", driver_source(driver), driver_name(driver));
	const uint32_t spacenum = token_get_field(tokens[0], 8, 8);
	const uint32_t databits = token_get_field(tokens[0], 16, 8);
	if (spacenum >= ADDRESS_SPACES)
		fatal_error("%s: %s Invalid address space %d for memory map!\n", driver_source(driver), driver_name(driver),
		            int(spacenum));
	if (databits != 8 && databits != 16 && databits != 32 && databits != 64)
		fatal_error("%s: %s Invalid data bits %d for memory map!\n", driver_source(driver), driver_name(driver),
		            int(databits));
	// an included space 0 counts as not given
	if (spacenum != 0)
		check_map_setting(driver, "spacenum", map->spacenum, spacenum);
	check_map_setting(driver, "databits", map->databits, databits);
	map->spacenum = uint8_t(spacenum);
	map->databits = uint8_t(databits);
	tokens++;

	// Points at the link to fill next: the list head for an empty map, otherwise the last entry's
	// next. Entries thus keep token order.
	address_map_entry **tail = &map->entrylist;
	while (*tail != nullptr)
		tail = &(*tail)->next;
	address_map_entry *entry = nullptr;

	for (;;)
	{
		const uint32_t type = token_type(tokens[0]);
		if (type == ADDRMAP_TOKEN_END)
			break;
		switch (type)
		{
			case ADDRMAP_TOKEN_INCLUDE:
				// The included array needs its own START and END and writes into the same map,
				// with its data bits matching those already set.
				address_map_detokenize(memdata, map, driver, config,
				                       static_cast<const addrmap_token *>(tokens[1].voidptr));
				tokens += 2;
				// The nested call may have linked entries behind the old tail; storing through
				// that stale link would drop them from the list.
				for (tail = &map->entrylist; *tail != nullptr; tail = &(*tail)->next) {}
				entry = nullptr;
				break;

			case ADDRMAP_TOKEN_GLOBAL_MASK:
			{
				// The mask is merely recorded here and applied after END. A mask of 0x12345678 is
				// stored as the words 0x34567804 and 0x12.
				const uint32_t mask = token_get_split32(tokens);
				check_map_setting(driver, "globalmask", map->globalmask, mask);
				map->globalmask = mask;
				tokens += 2;
				break;
			}

			case ADDRMAP_TOKEN_UNMAP_VALUE:
			{
				const uint32_t value = token_get_field(tokens[0], 8, 1);
				check_map_setting(driver, "unmapval", map->unmapval, value);
				map->unmapval = uint8_t(value);
				tokens += 1;
				break;
			}

			case ADDRMAP_TOKEN_RANGE:
			{
				// Cleared memory gives each setting its unset value. Linking the entry before its
				// modifiers are parsed lets address_map_free find it if a later token throws.
				entry = resource_pool_alloc_clear<address_map_entry>(&global_resource_pool, __FILE__, __LINE__);
				entry->addrstart = token_low32(tokens[1]);
				entry->addrend = token_low32(tokens[2]);
				*tail = entry;
				tail = &entry->next;
				tokens += 3;
				break;
			}

			case ADDRMAP_TOKEN_MASK:
				need_entry(driver, entry, type);
				set_entry_setting(driver, entry, "addrmask", entry->addrmask, token_get_split32(tokens));
				tokens += 2;
				break;

			case ADDRMAP_TOKEN_MIRROR:
			{
				need_entry(driver, entry, type);
				const uint32_t mirror = token_get_split32(tokens);
				set_entry_setting(driver, entry, "addrmirror", entry->addrmirror, mirror);
				// Mirror bits are removed from both ends so that the entry describes the base
				// copy: 0x2100-0x21ff with mirror 0x100 becomes 0x2000-0x20ff.
				entry->addrstart &= ~mirror;
				entry->addrend &= ~mirror;
				tokens += 2;
				break;
			}

			case ADDRMAP_TOKEN_READ:
			case ADDRMAP_TOKEN_WRITE:
			{
				need_entry(driver, entry, type);
				const bool isread = type == ADDRMAP_TOKEN_READ;
				map_handler_data &side = isread ? entry->read : entry->write;
				// Has to run before set_handler_kind, which overwrites the type this check looks
				// at.
				check_handler_free(driver, entry, side, isread ? "read" : "write");
				set_handler_kind(side, tokens[0]);
				// From here operands are read relative to the advanced pointer, so a RAM handler
				// uses one word in all, a bank two, a function three and a device four.
				tokens += 1;
				if (handler_has_routine(side.type))
				{
					side.handler = tokens[0].genfunc;
					side.name = tokens[1].stringptr;
					tokens += 2;
				}
				if (handler_has_tag(side.type))
				{
					side.tag = resolve_tag(config, &side.derived_tag, tokens[0].stringptr);
					tokens += 1;
				}
				break;
			}

			case ADDRMAP_TOKEN_READWRITE:
			{
				need_entry(driver, entry, type);
				check_handler_free(driver, entry, entry->read, "read");
				check_handler_free(driver, entry, entry->write, "write");
				set_handler_kind(entry->read, tokens[0]);
				// Both sides get the same kind, which is why testing the read side alone is enough
				// below.
				set_handler_kind(entry->write, tokens[0]);
				tokens += 1;
				if (handler_has_routine(entry->read.type))
				{
					entry->read.handler = tokens[0].genfunc;
					entry->read.name = tokens[1].stringptr;
					entry->write.handler = tokens[2].genfunc;
					entry->write.name = tokens[3].stringptr;
					tokens += 4;
				}
				if (handler_has_tag(entry->read.type))
				{
					entry->read.tag = resolve_tag(config, &entry->read.derived_tag, tokens[0].stringptr);
					// The one tag operand is resolved twice so that each side points into its own
					// string.
					entry->write.tag = resolve_tag(config, &entry->write.derived_tag, tokens[0].stringptr);
					tokens += 1;
				}
				break;
			}

			case ADDRMAP_TOKEN_REGION:
			{
				need_entry(driver, entry, type);
				// The tag is the third word, after the two that hold the split offset.
				const char *tag = resolve_tag(config, &entry->region_string, tokens[2].stringptr);
				set_entry_setting(driver, entry, "region", entry->region, tag);
				entry->rgnoffs = token_get_split32(tokens);
				tokens += 3;
				break;
			}

			case ADDRMAP_TOKEN_SHARE:
			{
				need_entry(driver, entry, type);
				// Unlike handler and region tags, this one is used as written, without resolving
				// it against the device, so equal names in maps parsed with the same memory data
				// meet in one share.
				const char *tag = tokens[1].stringptr;
				set_entry_setting(driver, entry, "share", entry->share, tag);
				if (memdata != nullptr && tag != nullptr)
				{
					// all ones: known, no memory yet; a known tag keeps its value
					const tagmap_error err = tagmap_add(memdata->sharemap, tag, reinterpret_cast<void *>(~uintptr_t(0)), 0);
					// Other results are let through because a tag that is already present is the
					// normal case for a second user of a share.
					if (err == TMERR_OUT_OF_MEMORY)
						throw std::bad_alloc();
				}
				tokens += 2;
				break;
			}

			case ADDRMAP_TOKEN_BASEPTR:
				need_entry(driver, entry, type);
				// Stores the address of the driver's pointer variable; the variable itself is not
				// touched during parsing.
				set_entry_setting(driver, entry, "baseptr", entry->baseptr,
				                  static_cast<void **>(const_cast<void *>(tokens[1].voidptr)));
				tokens += 2;
				break;

			case ADDRMAP_TOKEN_SIZEPTR:
				need_entry(driver, entry, type);
				set_entry_setting(driver, entry, "sizeptr", entry->sizeptr,
				                  static_cast<uint32_t *>(const_cast<void *>(tokens[1].voidptr)));
				tokens += 2;
				break;

			case ADDRMAP_TOKEN_BASE_MEMBER:
			case ADDRMAP_TOKEN_BASE_GENERIC:
			case ADDRMAP_TOKEN_SIZE_MEMBER:
			case ADDRMAP_TOKEN_SIZE_GENERIC:
			{
				need_entry(driver, entry, type);
				// One is added so that offset 0, the first member, becomes 1 and stays distinct
				// from 0, which means unset.
				const uint32_t value = token_get_field(tokens[0], 8, 24) + 1;
				if (type == ADDRMAP_TOKEN_BASE_MEMBER)
					set_entry_setting(driver, entry, "baseptroffs_plus1", entry->baseptroffs_plus1, value);
				else if (type == ADDRMAP_TOKEN_SIZE_MEMBER)
					set_entry_setting(driver, entry, "sizeptroffs_plus1", entry->sizeptroffs_plus1, value);
				else if (type == ADDRMAP_TOKEN_BASE_GENERIC)
					set_entry_setting(driver, entry, "genbaseptroffs_plus1", entry->genbaseptroffs_plus1, value);
				else
					set_entry_setting(driver, entry, "gensizeptroffs_plus1", entry->gensizeptroffs_plus1, value);
				tokens += 1;
				break;
			}

			default:
				// Token lengths depend on the type, so an unknown one cannot be skipped. A second
				// START inside an array also ends up here.
				fatal_error("Invalid token %d in address map\n", int(type));
		}
	}

	// the global mask applies to every entry so far
	if (map->globalmask != 0)
		for (address_map_entry *e = map->entrylist; e != nullptr; e = e->next)
		{
			// This can run several times over the same entries, after a nested array and again at
			// the outer END; repeating the AND changes nothing. With mask 0xffff, address 0x12000
			// becomes 0x2000. An unset addrmask of 0 remains 0.
			e->addrstart &= map->globalmask;
			e->addrend &= map->globalmask;
			e->addrmask &= map->globalmask;
		}
}

address_map *address_map_alloc(const device_config *config, const game_driver *driver, int spacenum,
                               _memory_private *memdata)
{
	// The zeroed settings let the first START choose freely; later arrays have to match its data
	// bits.
	address_map *map = resource_pool_alloc_clear<address_map>(&global_resource_pool, __FILE__, __LINE__);
	try
	{
		// Each of the three sources is optional. With none present the caller gets a map without
		// entries and with data bits 0.
		const addrmap_token *internal = config->internal_address_map(spacenum);
		if (internal != nullptr)
			address_map_detokenize(memdata, map, driver, config, internal);
		if (config->address_map[spacenum] != nullptr)
			address_map_detokenize(memdata, map, driver, config, config->address_map[spacenum]);
		const addrmap_token *defmap = config->default_address_map(spacenum);
		if (defmap != nullptr)
			address_map_detokenize(memdata, map, driver, config, defmap);
	}
	catch (...)
	{
		// Releases the map together with the entries linked so far before passing the exception
		// on.
		address_map_free(map);
		throw;
	}
	return map;
}

// Needs a non-null map. Share tags already recorded in the memory data are not withdrawn.
void address_map_free(address_map *map)
{
	while (map->entrylist != nullptr)
	{
		address_map_entry *entry = map->entrylist;
		// The head moves on before the entry is released, since its next link is unusable
		// afterwards.
		map->entrylist = entry->next;
		resource_pool_remove(&global_resource_pool, entry);
	}
	resource_pool_remove(&global_resource_pool, map);
}
