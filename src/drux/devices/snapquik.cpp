// snapquik.cpp - snapshot and quickload devices.
#include "snapquik.h"

#include "emu/machine.h"
#include "emu/ui.h"
#include "lib/util/dynstr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Loads a snapshot or quickload file into the running machine some time after it is mounted.
// Mounting checks the file's length and arms a one-shot timer; when that fires, the driver's load
// routine from the inline configuration gets the image, which is then unmounted. Both device kinds
// share this state and these handlers, the quickload info function overriding only its type and
// names. A separate helper lets load routines show what they loaded.
struct snapquik_state
{
	emu_timer *        timer;
	snapquik_load_func load;
	bool               at_startup;   // mounted by the start-up loads
};

snapquik_state *get_token(running_device *device)
{
	return static_cast<snapquik_state *>(device->token);
}

const snapquik_config *get_config(const device_config *device)
{
	return static_cast<const snapquik_config *>(device->inline_config);
}

void process_snapshot_or_quickload(running_machine *, void *ptr, int32_t)
{
	running_device *image = static_cast<running_device *>(ptr);
	snapquik_state *state = get_token(image);
	// With no load routine or no open file there is nothing to do but unload.
	if (state->load != nullptr && image_core_file(image) != nullptr)
	{
		const char *type = image_filetype(image);
		// a refused file is said as a failed load is, not only logged
		if ((*state->load)(image, type != nullptr ? type : "", int(image_file_length(image))) != 0)
			image_report_load_failure(image, state->at_startup);
	}
	// Unloaded after success and failure alike, so the file is mounted only until its load has
	// been tried.
	image_unload(image);
}

void snapquik_start(running_device *image)
{
	snapquik_state *state = get_token(image);
	state->timer = timer_alloc(image->machine, process_snapshot_or_quickload, image, __FILE__, __LINE__,
	                           "process_snapshot_or_quickload");
	// Asking through the device's info function ends at the configuration's load pointer, for
	// quickloads too, as they pass this query on.
	state->load = reinterpret_cast<snapquik_load_func>(device_config_get_info_fct(image->baseconfig, DEVICE_INFO_DEVICE_SPECIFIC_FCT));
}

// The smallest image of the file's format in the configuration's list.
uint64_t smallest_image(const snapquik_config *config, const char *type)
{
	const size_t length = type != nullptr ? std::strlen(type) : 0;
	// The list has the form "abc=10,de=0x20". For type "de" the first entry fails on length and
	// the search resumes after the comma, where the match returns 32. An entry without an equals
	// sign ends the search.
	for (const char *entry = config->min_lengths; entry != nullptr && *entry != 0 && length > 0;)
	{
		const char *equals = std::strchr(entry, '=');
		if (equals == nullptr)
			break;
		// Comparing lengths first keeps a type from matching an entry that merely starts with it.
		if (size_t(equals - entry) == length && str_ncmp_nocase(entry, type, int(length)) == 0)
			return std::strtoull(equals + 1, nullptr, 0);
		entry = std::strchr(equals, ',');
		entry = entry != nullptr ? entry + 1 : nullptr;
	}
	// Without an entry the minimum is one byte, which rules out empty files.
	return 1;
}

int snapquik_load(running_device *image)
{
	const snapquik_config *config = get_config(image->baseconfig);
	if (image_check_length(image, smallest_image(config, image_filetype(image)), UINT64_MAX) != 0)
		return 1;
	// Noted now because the failure report is made later from the timer, when the phase may have
	// changed.
	get_token(image)->at_startup = machine_get_phase(image->machine) != MACHINE_PHASE_RUNNING;
	// Success here means only that the load is scheduled; the load routine's own result is
	// reported from the timer callback.
	timer_arm_once(get_token(image)->timer, attotime_make(config->delay_seconds, config->delay_attoseconds), 0);
	return 0;
}

} // anonymous namespace

void snapshot_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	// The query may come without a device. Answers that depend on the configuration are then left
	// unset, while the fixed ones still work.
	const snapquik_config *config = device != nullptr ? get_config(device) : nullptr;
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(snapquik_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(snapquik_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                 info->i = IO_SNAPSHOT; break;
		case IMAGE_INFO_READABLE:             info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:            info->i = 0; break;
		case IMAGE_INFO_CREATABLE:            info->i = 0; break;

		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(snapquik_start); break;
		case IMAGE_INFO_LOAD:                 info->f = reinterpret_cast<genf>(snapquik_load); break;
		case DEVICE_INFO_DEVICE_SPECIFIC_FCT:
			if (config != nullptr)
				info->f = reinterpret_cast<genf>(config->load);
			break;

		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Snapshot"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Snapshot"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/snapquik.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:
			if (config != nullptr && config->file_extensions != nullptr)
				std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "%s", config->file_extensions);
			break;
	}
}

void quickload_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case IMAGE_INFO_TYPE:                 info->i = IO_QUICKLOAD; break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Quickload"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Quickload"); break;
		// Everything else, including the start and load handlers, is the snapshot's answer.
		default:                              snapshot_get_info(device, state, info); break;
	}
}

void quickload_display_info(const char *type, uint32_t start, uint32_t length, uint32_t exec, const char *exec_format)
{
	logerror("Loading %04X bytes of RAM at %04X\n", length, start);
	dynstr text;
	dynstr_init(&text);
	dynstr_printf(&text, "Quickload type: %s   Length: %d bytes\n", type, int(length));
	// The end address is inclusive: start 0x0400 with length 0x100 shows 0x04FF.
	dynstr_catprintf(&text, "Start: 0x%04X   End: 0x%04X   Exec: ", start, start + length - 1);
	logerror("Quickload loaded.\n");
	// Any text other than "N/A", in either case, is used as a printf format for exec, so it must
	// hold one conversion that fits an unsigned int.
	if (str_cmp_nocase(exec_format, "N/A") == 0)
		dynstr_catprintf(&text, "N/A");
	else
	{
		char address[64];
		std::snprintf(address, sizeof(address), exec_format, exec);
		logerror("Execution can resume with %s\n", address);
		dynstr_catprintf(&text, "%s", address);
	}
	// Passed as an argument, not as the format, so a percent sign in the type is shown as it is.
	ui_popup_time(10, "%s", dynstr_text(&text));
	dynstr_destroy(&text);
}
