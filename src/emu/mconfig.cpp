// mconfig.cpp - walking machine-configuration token arrays.
#include "emu/mconfig.h"

#include "emu/emucore.h"
#include "emu/respool.h"

#include <cmath>
#include <cstring>

namespace {

// Includes nest this deep at most; deeper means an include cycle.
const int MAX_INCLUDE_DEPTH = 64;

// A dynstr that is released however the walk is left.
struct scoped_dynstr
{
	scoped_dynstr() { dynstr_init(&str); }
	~scoped_dynstr() { dynstr_destroy(&str); }
	dynstr str;
};

// There is no current device at the start of an array or after a remove entry, so a device entry
// there is a configuration error and ends the parse.
device_config *need_device(device_config *device, uint32_t entrytype)
{
	if (device == nullptr)
		fatal_error("Machine config token %d has no current device\n", int(entrytype));
	return device;
}

// The inline bytes [offset, offset + size) of the current device.
uint8_t *inline_field(device_config *device, uint32_t offset, uint32_t size)
{
	// Masked to an unsigned 32-bit size before it is used as the limit.
	const uint64_t bytes = uint64_t(device_config_get_info_int(device, DEVICE_INFO_INLINE_CONFIG_BYTES)) & 0xffffffffu;
	// The sum is done in 64 bits so it cannot wrap. In an 8-byte area, offset 4 with size 4 fits,
	// while offset 6 with size 4 ends at 10 and is refused.
	if (device->inline_config == nullptr || uint64_t(offset) + size > bytes)
		fatal_error("Device %s: inline configuration data at %u+%u lies outside its %u bytes\n",
		            dynstr_text(&device->tag), offset, size, uint32_t(bytes));
	return static_cast<uint8_t *>(device->inline_config) + offset;
}

// Copies bytes rather than writing through a cast pointer, because the offset in a token need not
// be aligned for T.
template<class T>
void store(uint8_t *dest, T value)
{
	std::memcpy(dest, &value, sizeof(value));
}

// Writes the low size bytes' worth of value, dropping higher bits. The range is checked before
// anything is written.
void store_sized(device_config *device, uint32_t offset, uint32_t size, uint64_t value)
{
	uint8_t *dest = inline_field(device, offset, size);
	switch (size)
	{
		case 1: store(dest, uint8_t(value)); break;
		case 2: store(dest, uint16_t(value)); break;
		case 4: store(dest, uint32_t(value)); break;
		// The low half goes first: 0x1122334455667788 puts 0x55667788 at the offset and 0x11223344
		// four bytes later.
		case 8:
			store(dest, uint32_t(value));
			store(dest + 4, uint32_t(value >> 32));
			break;
	}
}

} // anonymous namespace

// Builds the full tag under which a device is listed: owner "sub" and tag "cpu" give "sub:cpu", no
// owner gives plain "cpu". Adding, removing and modifying all use it, so they agree on names.
// Returns the string passed in.
dynstr *device_config_build_child_tag(const device_config *owner, dynstr *string, const char *tag)
{
	if (owner != nullptr)
	{
		dynstr_copy(string, &owner->tag);
		dynstr_catprintf(string, ":%s", tag);
	}
	else
		dynstr_copy_cstr(string, tag);
	return string;
}

// The configuration starts out zeroed, so a setting that no token mentions stays zero or null. The
// result belongs to the global resource pool.
_machine_config *machine_config_build(const machine_config_token *tokens)
{
	_machine_config *config = resource_pool_alloc_clear<_machine_config>(&global_resource_pool, __FILE__, __LINE__);
	try
	{
		machine_config_parse_tokens(config, tokens, nullptr, 0);
	}
	catch (...)
	{
		// The list must go before the global pool is cleared, which frees
		// newest first and would leave it pointing at freed devices.
		global_pool_free_object(config);
		// Passed on after the cleanup, so the caller still learns why the build failed.
		throw;
	}
	return config;
}

// Each entry is a token word, with small values packed in its upper bits, followed by its
// operands. Every case must move tokens past exactly its own entry, or the next operand would be
// read as a token type. owner prefixes the tags, and depth both limits nesting and marks the
// outermost call.
void machine_config_parse_tokens(_machine_config *config, const machine_config_token *tokens,
                                 const device_config *owner, int depth)
{
	// Turns an array that includes itself into an error message instead of a stack overflow.
	if (depth > MAX_INCLUDE_DEPTH)
		fatal_error("Machine config includes nest more than %d deep\n", MAX_INCLUDE_DEPTH);

	scoped_dynstr tempstring;
	device_config *device = nullptr;   // the current device of this array only

	for (;;)
	{
		const uint32_t entrytype = token_type(*tokens);
		switch (entrytype)
		{
			case MACHINE_TOKEN_END:
				// A plain break would only leave the switch, not the loop.
				goto done;

			case MACHINE_TOKEN_INCLUDE:
				// The included array writes to the same configuration under the same owner, but
				// keeps its own current device, so the one selected here is still current
				// afterwards.
				machine_config_parse_tokens(config, static_cast<const machine_config_token *>(tokens[1].voidptr),
				                            owner, depth + 1);
				tokens += 2;
				break;

			case MACHINE_TOKEN_DEVICE_ADD:
			{
				// The clock is split over the first two words, which puts the type in the third
				// and the tag in the fourth.
				const uint32_t clock = token_get_split32(tokens);
				const device_type type = token_get_routine<device_type>(tokens[2]);
				const char *tag = tokens[3].stringptr;
				tokens += 4;

				device_config_build_child_tag(owner, &tempstring.str, tag);
				device_config *added = resource_pool_alloc<device_config>(&global_resource_pool, __FILE__, __LINE__,
				                                                          owner, type, dynstr_text(&tempstring.str), clock);
				// Until the append succeeds no list refers to the new device, so a failure has to
				// free it here.
				try
				{
					tagged_list_append(config->devicelist, dynstr_text(&tempstring.str), added);
				}
				catch (...)
				{
					global_pool_free_object(added);
					throw;
				}
				// Set only once the device is in the list, so the entries that follow configure a
				// listed device.
				device = added;
				break;
			}

			case MACHINE_TOKEN_DEVICE_REMOVE:
			{
				device_config_build_child_tag(owner, &tempstring.str, tokens[1].stringptr);
				tokens += 2;
				device_config *found = tagged_list_find(config->devicelist, dynstr_text(&tempstring.str));
				// Removing a tag that is not there is accepted silently, unlike modifying one.
				if (found != nullptr)
					tagged_list_remove(config->devicelist, found);
				// The current device may be the one just removed, so it is dropped in any case; an
				// add or modify entry must come before further device entries.
				device = nullptr;
				break;
			}

			// Selects an existing device, for example one added by an included array, so that
			// later entries can change its settings.
			case MACHINE_TOKEN_DEVICE_MODIFY:
				device_config_build_child_tag(owner, &tempstring.str, tokens[1].stringptr);
				tokens += 2;
				device = tagged_list_find(config->devicelist, dynstr_text(&tempstring.str));
				if (device == nullptr)
					fatal_error("Unable to find device: tag=%s\n", dynstr_text(&tempstring.str));
				break;

			case MACHINE_TOKEN_DEVICE_CLOCK:
				need_device(device, entrytype)->clock = token_get_split32(tokens);
				tokens += 2;
				break;

			case MACHINE_TOKEN_DEVICE_MAP:
			{
				// The 8-bit field can hold up to 255, so it is checked before it indexes
				// address_map.
				const uint32_t spacenum = token_get_field(tokens[0], 8, 8);
				if (spacenum >= ADDRESS_SPACES)
					fatal_error("Machine config maps address space %u\n", spacenum);
				need_device(device, entrytype)->address_map[spacenum] = static_cast<const addrmap_token *>(tokens[1].voidptr);
				tokens += 2;
				break;
			}

			case MACHINE_TOKEN_DEVICE_CONFIG:
				// Only the pointer is kept, so the data must live as long as the device
				// configuration.
				need_device(device, entrytype)->static_config = tokens[1].voidptr;
				tokens += 2;
				break;

			case MACHINE_TOKEN_DEVICE_DATA32:
			{
				// The size is in bits 8-11 of the token word and the offset in bits 12-23, which
				// limits offsets to 4095.
				const uint32_t size = token_get_field(tokens[0], 8, 4);
				const uint32_t offset = token_get_field(tokens[0], 12, 12);
				need_device(device, entrytype);
				if (size == 1 || size == 2 || size == 4)
					store_sized(device, offset, size, token_low32(tokens[1]));
				tokens += 2;
				break;
			}

			case MACHINE_TOKEN_DEVICE_DATA64:
			{
				const uint32_t size = token_get_field(tokens[0], 8, 4);
				const uint32_t offset = token_get_field(tokens[0], 12, 12);
				need_device(device, entrytype);
				if (size == 1 || size == 2 || size == 4 || size == 8)
					store_sized(device, offset, size, token_get_uint64_pair(tokens + 1));
				// One token word plus two words for the 64-bit value, even when fewer bytes are
				// stored.
				tokens += 3;
				break;
			}

			case MACHINE_TOKEN_DEVICE_DATAFP:
			{
				const uint32_t size = token_get_field(tokens[0], 8, 4);
				const int fracbits = int(token_get_field(tokens[0], 12, 6));
				const uint32_t offset = token_get_field(tokens[0], 18, 12);
				// The operand is a signed fixed-point number with fracbits binary places: 98304
				// with 16 places gives 98304 / 65536 = 1.5, and -32768 gives -0.5.
				const double value = std::ldexp(double(int32_t(token_low32(tokens[1]))), -fracbits);
				need_device(device, entrytype);
				// The size selects the type of the field, 4 for float and 8 for double.
				if (size == 4)
					store(inline_field(device, offset, 4), float(value));
				else if (size == 8)
					store(inline_field(device, offset, 8), value);
				tokens += 2;
				break;
			}

			case MACHINE_TOKEN_DEVICE_CUSTOM + 0: case MACHINE_TOKEN_DEVICE_CUSTOM + 1:
			case MACHINE_TOKEN_DEVICE_CUSTOM + 2: case MACHINE_TOKEN_DEVICE_CUSTOM + 3:
			case MACHINE_TOKEN_DEVICE_CUSTOM + 4: case MACHINE_TOKEN_DEVICE_CUSTOM + 5:
			case MACHINE_TOKEN_DEVICE_CUSTOM + 6: case MACHINE_TOKEN_DEVICE_CUSTOM + 7:
			case MACHINE_TOKEN_DEVICE_CUSTOM + 8: case MACHINE_TOKEN_DEVICE_CUSTOM_LAST:
			{
				// Checked first, since the handler is looked up through the current device.
				need_device(device, entrytype);
				const device_custom_config_func custom =
					reinterpret_cast<device_custom_config_func>(device_config_get_info_fct(device, DEVICE_INFO_CUSTOM_CONFIG));
				if (custom == nullptr)
					fatal_error("Device %s takes no custom config token %d\n", dynstr_text(&device->tag), int(entrytype));
				// Only the device knows how long its entry is. Its function gets the words after
				// the token and must return the position of the next entry, from which the walk
				// goes on.
				tokens = custom(device, entrytype, tokens + 1);
				break;
			}

			// The machine-wide entries from here on each overwrite one field and need no current
			// device. The last one met wins, so an array can include a base configuration and then
			// replace parts of it.
			case MACHINE_TOKEN_DRIVER_DATA:
				config->driver_data_alloc = token_get_routine<driver_data_alloc_func>(tokens[1]);
				tokens += 2;
				break;

			case MACHINE_TOKEN_QUANTUM_TIME:
				// The time is a 64-bit femtosecond count in the two words after the token.
				config->minimum_quantum = attotime_from_femtoseconds(token_get_uint64_pair(tokens + 1));
				tokens += 3;
				break;

			case MACHINE_TOKEN_PERFECT_CPU:
				config->perfect_cpu_quantum = tokens[1].stringptr;
				tokens += 2;
				break;

			case MACHINE_TOKEN_WATCHDOG_VBLANK:
				// The 24-bit value is packed in the token word itself, so the entry is a single
				// word long.
				config->watchdog_vblank_count = int32_t(token_get_field(tokens[0], 8, 24));
				tokens += 1;
				break;

			case MACHINE_TOKEN_WATCHDOG_TIME:
				config->watchdog_time = attotime_from_femtoseconds(token_get_uint64_pair(tokens + 1));
				tokens += 3;
				break;

			case MACHINE_TOKEN_MACHINE_START:
				config->machine_start = token_get_routine<machine_start_func>(tokens[1]);
				tokens += 2;
				break;

			case MACHINE_TOKEN_MACHINE_RESET:
				config->machine_reset = token_get_routine<machine_reset_func>(tokens[1]);
				tokens += 2;
				break;

			case MACHINE_TOKEN_NVRAM_HANDLER:
				config->nvram_handler = token_get_routine<nvram_handler_func>(tokens[1]);
				tokens += 2;
				break;

			case MACHINE_TOKEN_MEMCARD_HANDLER:
				config->memcard_handler = token_get_routine<memcard_handler_func>(tokens[1]);
				tokens += 2;
				break;

			case MACHINE_TOKEN_VIDEO_ATTRIBUTES:
				config->video_attributes = token_get_field(tokens[0], 8, 24);
				tokens += 1;
				break;

			case MACHINE_TOKEN_GFXDECODE:
				config->gfxdecodeinfo = static_cast<const gfx_decode_entry *>(tokens[1].voidptr);
				tokens += 2;
				break;

			case MACHINE_TOKEN_PALETTE_LENGTH:
				config->total_colors = token_get_field(tokens[0], 8, 24);
				tokens += 1;
				break;

			case MACHINE_TOKEN_DEFAULT_LAYOUT:
				config->default_layout = tokens[1].stringptr;
				tokens += 2;
				break;

			case MACHINE_TOKEN_PALETTE_INIT:
				config->init_palette = token_get_routine<palette_init_func>(tokens[1]);
				tokens += 2;
				break;

			case MACHINE_TOKEN_VIDEO_START:
				config->video_start = token_get_routine<video_start_func>(tokens[1]);
				tokens += 2;
				break;

			case MACHINE_TOKEN_VIDEO_RESET:
				config->video_reset = token_get_routine<video_reset_func>(tokens[1]);
				tokens += 2;
				break;

			case MACHINE_TOKEN_VIDEO_EOF:
				config->video_eof = token_get_routine<video_eof_func>(tokens[1]);
				tokens += 2;
				break;

			case MACHINE_TOKEN_VIDEO_UPDATE:
				config->video_update = token_get_routine<video_update_func>(tokens[1]);
				tokens += 2;
				break;

			case MACHINE_TOKEN_SOUND_START:
				config->sound_start = token_get_routine<sound_start_func>(tokens[1]);
				tokens += 2;
				break;

			case MACHINE_TOKEN_SOUND_RESET:
				config->sound_reset = token_get_routine<sound_reset_func>(tokens[1]);
				tokens += 2;
				break;

			default:
				// The length of an unknown entry is not known, so it cannot be skipped and the
				// walk has to stop.
				fatal_error("Invalid token %d in machine config\n", int(entrytype));
		}
	}

done:
	// Devices with configurations of their own, including the sub-devices
	// those append as the visit reaches them.
	if (depth == 0)
		for (device_config *cur = config->devicelist.head; cur != nullptr; cur = cur->next)
		{
			// Only the outermost call makes this visit, after its whole array is read, so devices
			// removed by then are not expanded. Passing cur as owner puts its tag before those of
			// its sub-devices, and depth 1 keeps the nested call from starting a visit of its own.
			const machine_config_token *devtokens = cur->machine_config_tokens();
			if (devtokens != nullptr)
				machine_config_parse_tokens(config, devtokens, cur, 1);
		}
}
