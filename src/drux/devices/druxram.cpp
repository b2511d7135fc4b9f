// druxram.cpp - the RAM-size device.
#include "druxram.h"

#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "lib/util/dynstr.h"
#include "lib/util/options.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Gives a device a block of RAM whose size is settled once, at start. druxram_start turns a size
// text into bytes with druxram_parse_string, takes the memory from the machine's resource pool,
// fills it and registers it for saved states. The size and pointer getters read the results from
// the device's token, so they have to wait until start has run. druxram_validity_check puts the
// configured sizes and the user's option through the same parser and reports those that do not
// fit. druxram_get_info hands these entry points to the device core.
struct ram_state
{
	uint32_t size;
	uint8_t *ram;
};

ram_state *get_state(running_device *device)
{
	return static_cast<ram_state *>(device->token);
}

const ram_config *get_config(const device_config *device)
{
	return static_cast<const ram_config *>(device->inline_config);
}

bool is_standard_device(const char *tag)
{
	return std::strcmp(tag, RAM_DEFAULT_TAG) == 0;
}

} // anonymous namespace

// "48K" reads as 48 and 'K' and gives 49152; "65536" has no suffix and is taken as bytes. Zero
// doubles as the error result, so "0" counts as invalid too.
uint32_t druxram_parse_string(const char *s)
{
	if (s == nullptr)
		return 0;
	unsigned int number = 0;
	char suffix = 0;
	const int fields = std::sscanf(s, "%u%c", &number, &suffix);
	// Text without a leading number, such as "" or "K", ends here.
	if (fields < 1)
		return 0;
	// 64 bits hold the product, so "4096M" comes to 4294967296 and is turned into 0 at the return
	// instead of wrapping round in 32 bits.
	uint64_t size = number;
	if (fields == 2)
		switch (suffix)
		{
			case 'k': case 'K': size *= 1024; break;
			case 'm': case 'M': size *= 1024 * 1024; break;
			default: return 0;
		}
	return size > UINT32_MAX ? 0 : uint32_t(size);
}

uint32_t druxram_get_size(running_device *device)
{
	return get_state(device)->size;
}

uint8_t *druxram_get_ptr(running_device *device)
{
	return get_state(device)->ram;
}

void druxram_start(running_device *device)
{
	ram_state *ram = get_state(device);
	const ram_config *config = get_config(device->baseconfig);
	options_set *opts = get_core_options();

	// Other tags skip the option, so a further RAM device keeps its configured size.
	const char *option = (opts != nullptr && is_standard_device(dynstr_text(&device->tag)))
		? options_get_string(opts, "ramsize") : nullptr;
	if (option != nullptr && option[0] != 0)
		ram->size = druxram_parse_string(option);
	// An option that does not parse leaves 0 and so falls back to the default size. Without an
	// option the size tested is the one the token came with, which must be 0 for the default to
	// apply.
	if (ram->size == 0)
		ram->size = druxram_parse_string(config->default_size);
	if (ram->size == 0)
		fatal_error("Device '%s' has no valid RAM size", dynstr_text(&device->tag));

	// The allocation has to precede the registrations below, which take the block's address and
	// length.
	ram->ram = resource_pool_alloc_array<uint8_t>(device->machine, ram->size, __FILE__, __LINE__);
	std::memset(ram->ram, config->default_value, ram->size);

	const char *name = device->baseconfig->name();
	state_register_entry(device->machine, name, dynstr_text(&device->tag), 0, "druxram->size", &ram->size,
	                     sizeof(ram->size), 1, __FILE__, __LINE__);
	state_register_entry(device->machine, name, dynstr_text(&device->tag), 0, "druxram->ram", ram->ram, 1, ram->size,
	                     __FILE__, __LINE__);
	// the size is the length its users read and write: the machine's own
	state_require_match(device->machine, ram->size, "the ram's size");
}

int druxram_validity_check(const game_driver *driver, const device_config *device)
{
	const ram_config *config = get_config(device);
	int error = 0;

	if (config->default_size != nullptr && druxram_parse_string(config->default_size) == 0)
	{
		channel_printf_error("%s: '%s' has an invalid default RAM option: %s\n", driver->source_file, driver->name,
		                     config->default_size);
		error = 1;
	}

	options_set *opts = get_core_options();
	if (!is_standard_device(dynstr_text(&device->tag)) || opts == nullptr)
		return error;

	const char *ramsize = options_get_string(opts, "ramsize");
	if (ramsize == nullptr || ramsize[0] == 0)
		return error;
	const uint32_t specified = druxram_parse_string(ramsize);
	if (specified == 0)
	{
		channel_printf_error("%s: '%s' cannot recognize the RAM option %s\n", driver->source_file, driver->name, ramsize);
		return 1;
	}

	// Whether the size is on offer is tested just for the driver this option names, ignoring case;
	// for other drivers a size that parses is enough.
	const char *gamename = options_get_string(opts, "<UNADORNED0>");
	if (gamename == nullptr || str_cmp_nocase(gamename, driver->name) != 0)
		return error;

	bool valid = druxram_parse_string(config->default_size) == specified;
	if (config->extra_options != nullptr)
	{
		std::string options = config->extra_options;
		// "16K,64K" gives pieces at 0 and 4, then start becomes 8, past the length of 7, and the
		// loop ends. The <= lets a trailing comma yield a last empty piece, which is reported as
		// invalid.
		for (size_t start = 0; start <= options.size(); )
		{
			size_t end = options.find(',', start);
			if (end == std::string::npos)
				end = options.size();
			const std::string piece = options.substr(start, end - start);
			const uint32_t size = druxram_parse_string(piece.c_str());
			if (size == 0)
			{
				channel_printf_error("%s: '%s' has an invalid RAM option: %s\n", driver->source_file, driver->name, piece.c_str());
				// The scan goes on after a bad piece, so later ones are reported as well.
				error = 1;
			}
			else if (size == specified)
				valid = true;
			start = end + 1;
		}
	}

	if (!valid)
	{
		channel_printf_error("%s: '%s' cannot recognize the RAM option %s", driver->source_file, driver->name, ramsize);
		channel_printf_error(" (valid options are %s", config->default_size);
		if (config->extra_options != nullptr)
			channel_printf_error(",%s).\n", config->extra_options);
		else
			channel_printf_error(").\n");
		error = 1;
	}
	return error;
}

void druxram_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(ram_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(ram_config); break;
		case DEVICE_INFO_CLASS:               info->i = 7; break;
		// Stored as a generic function pointer, which has to be cast back to the real signature
		// before the call.
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(druxram_start); break;
		case DEVICE_INFO_VALIDITY_CHECK:      info->f = reinterpret_cast<genf>(druxram_validity_check); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "DRUX RAM"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "RAM"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.00"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/druxram.cpp"); break;
	}
}
