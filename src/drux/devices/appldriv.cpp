// appldriv.cpp - the Apple 5.25-inch drive.
#include "appldriv.h"

#include "drux/formats/ap2_dsk.h"
#include "drux/image.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/state.h"

#include <cstddef>
#include <cstring>

namespace {

// Emulates the drive's head stepping and its byte stream on top of the plain floppy drive. The
// controller sets the enable mask and the phase lines; a rising phase moves the head by
// half-tracks, and reads and writes go through a buffer holding one whole track. That buffer is
// filled on the first transfer after a move and written back when dirty. The per-drive record
// hangs on the floppy drive as custom data, while the enable mask is shared by all drives. Load,
// unload and start wrap the plain drive's own routines.
constexpr int APPLE_DRIVE_TYPE = 1;
// One state byte holds the last phase lines in its low four bits and three flags above them: the
// head is half a track further in, the buffer matches the current track, and the buffer has bytes
// not yet written back.
constexpr uint8_t STATE_PHASES = 0x0f;
constexpr uint8_t STATE_HALFTRACK = 0x10;
constexpr uint8_t STATE_LOADED = 0x20;
constexpr uint8_t STATE_DIRTY = 0x40;

struct apple525_disk
{
	uint8_t state;
	// Index into track_data of the next byte to pass the head, from 0 to APPLE2_TRACK_SIZE - 1.
	// Seeking does not reset it.
	int32_t position;
	int32_t spin;
	int32_t track;    // the head's track, kept for save states
	uint8_t track_data[APPLE2_TRACK_SIZE];
};

// One bit per drive; the controller sets it.
int apple525_enable_mask = 0;

apple525_disk *get_disk(running_device *img)
{
	return static_cast<apple525_disk *>(floppy_drive_get_custom_data(img));
}

const apple525_config *get_config(running_device *img)
{
	return static_cast<const apple525_config *>(img->baseconfig->inline_config);
}

// Writes the buffer back if it is dirty. A nonzero unload also marks the buffer as not loaded, so
// the next transfer reads the track afresh.
void apple525_save_current_track(running_device *img, int unload)
{
	apple525_disk *disk = get_disk(img);
	if (disk->state & STATE_DIRTY)
	{
		int length = APPLE2_TRACK_SIZE;
		floppy_drive_write_track_data(img, 0, disk->track_data, &length);
		disk->state &= uint8_t(~STATE_DIRTY);
	}
	if (unload)
		disk->state &= uint8_t(~STATE_LOADED);
}

void apple525_seek_disk(running_device *img, apple525_disk *disk, int step)
{
	// This must come before the seek: the plain drive writes to the track its head is on, so a
	// dirty buffer saved afterwards would land on the wrong track.
	apple525_save_current_track(img, 0);
	const int track = floppy_drive_get_current_track(img);
	// Counts in half-tracks, held to 0 to 69 for 35 tracks. From track 5 with the half-track flag
	// clear, a step of -1 gives 10 - 1 = 9, which is track 4 with the flag set.
	int position = track * 2 + ((disk->state & STATE_HALFTRACK) ? 1 : 0) + step;
	if (position < 0)
		position = 0;
	if (position > 69)
		position = 69;
	// A half step that stays on the same whole track keeps the buffer.
	if (position / 2 != track)
	{
		floppy_drive_seek(img, position / 2 - track);
		disk->state &= uint8_t(~STATE_LOADED);
	}
	if (position & 1)
		disk->state |= STATE_HALFTRACK;
	else
		disk->state &= uint8_t(~STATE_HALFTRACK);
}

// -1 reads, 0-255 writes; returns the byte under the head.
uint8_t apple525_process_byte(running_device *img, int write_value)
{
	apple525_disk *disk = get_disk(img);
	const apple525_config *config = get_config(img);
	if (!image_is_mounted(img))
		return 0xff;
	if (write_value < 0)
	{
		// With 15 reads in a cycle of 16, spin values 0 to 14 deliver a disk byte and 15 returns
		// 0x00 without moving the position, so no byte is lost. Writes leave the spin alone.
		disk->spin = (config->cycle > 0) ? (disk->spin + 1) % config->cycle : 0;
		if (disk->spin >= config->data_reads)
			return 0x00;
	}
	// Writes load the track first as well, because a save puts back the whole track and not just
	// the changed bytes.
	if (!(disk->state & STATE_LOADED))
	{
		int length = APPLE2_TRACK_SIZE;
		floppy_drive_read_track_data(img, 0, disk->track_data, &length);
		disk->state |= STATE_LOADED;
		disk->state &= uint8_t(~STATE_DIRTY);
	}
	const uint8_t result = disk->track_data[disk->position];
	if (write_value >= 0)
	{
		disk->track_data[disk->position] = uint8_t(write_value);
		disk->state |= STATE_DIRTY;
	}
	disk->position = (disk->position + 1) % APPLE2_TRACK_SIZE;
	// Saves once the position reaches a multiple of APPLE2_NIBBLE_SIZE instead of after every
	// byte. Bytes written short of that wait for a later boundary, a seek or an unload.
	if (write_value >= 0 && (disk->position % APPLE2_NIBBLE_SIZE) == 0 && (disk->state & STATE_DIRTY))
		apple525_save_current_track(img, 0);
	return result;
}

// The lowest enabled drive wins. With none enabled the result is null; reads then give 0xff and
// writes are dropped.
running_device *apple525_selected_image(running_machine *machine)
{
	const int count = apple525_get_count(machine);
	for (int i = 0; i < count; i++)
		if (apple525_enable_mask & (1 << i))
			return floppy_drive_by_index(machine, APPLE_DRIVE_TYPE, i);
	return nullptr;
}

// The plain drive owns the head position, so it is copied into the registered field just before a
// save.
void apple525_presave(running_machine *, void *param)
{
	running_device *img = static_cast<running_device *>(param);
	get_disk(img)->track = floppy_drive_get_current_track(img);
}

void apple525_postload(running_machine *, void *param)
{
	running_device *img = static_cast<running_device *>(param);
	// Seeks are relative: a saved track of 10 with the head now on 3 gives a seek of +7.
	floppy_drive_seek(img, get_disk(img)->track - floppy_drive_get_current_track(img));
}

void apple525_start(running_device *img)
{
	// The plain drive's start runs first, so the custom data and type are set on a drive that is
	// already started.
	reinterpret_cast<device_start_func>(floppy_drive_base_routine(img, DEVICE_INFO_START))(img);
	apple525_disk *disk = resource_pool_alloc_clear<apple525_disk>(img->machine, __FILE__, __LINE__);
	// Custom data that is not null is also how apple525_get_count tells an Apple drive from
	// others.
	floppy_drive_set_custom_data(img, disk);
	floppy_drive_set_type(img, APPLE_DRIVE_TYPE);
	apple525_enable_mask = 0;

	running_machine *machine = img->machine;
	const char *tag = dynstr_text(&img->tag);
	const struct { const char *name; void *data; uint32_t size, count; } items[] = {
		{ "state", &disk->state, 1, 1 },
		{ "position", &disk->position, 4, 1 },
		{ "spin", &disk->spin, 4, 1 },
		{ "track", &disk->track, 4, 1 },
		{ "track_data", disk->track_data, 1, APPLE2_TRACK_SIZE },
	};
	for (const auto &i : items)
		state_register_entry(machine, "apple525", tag, 0, i.name, i.data, i.size, i.count, __FILE__, __LINE__);
	// the head reads its track at the position and steps 70 half-tracks; the
	// spin counts within its cycle
	const int32_t cycle = get_config(img)->cycle;
	state_require_index(machine, disk->position, APPLE2_TRACK_SIZE, "the apple525's head position");
	state_require_range(machine, disk->spin, 0, cycle > 0 ? cycle - 1 : 0, "the apple525's spin");
	state_require_range(machine, disk->track, 0, 69 / 2, "the apple525's track");
	state_register_presave_callback(machine, apple525_presave, img);
	state_register_postload_callback(machine, apple525_postload, img);
}

int apple525_load(running_device *img)
{
	const int result = reinterpret_cast<device_image_load_func>(floppy_drive_base_routine(img, IMAGE_INFO_LOAD))(img);
	// The first seek asks for far more than the drive's 35 tracks downwards, the second goes 17
	// up. Both happen whatever the load returned, and the load's result is passed on.
	floppy_drive_seek(img, -999);
	floppy_drive_seek(img, +17);
	return result;
}

void apple525_unload(running_device *img)
{
	// The last changes have to be saved while the image is still there. Clearing the loaded flag
	// keeps the next disk from being read out of this one's buffer.
	apple525_save_current_track(img, 1);
	reinterpret_cast<device_image_unload_func>(floppy_drive_base_routine(img, IMAGE_INFO_UNLOAD))(img);
}

} // anonymous namespace

genf floppy_drive_base_routine(running_device *img, uint32_t state)
{
	deviceinfo info;
	// Cleared first, so a code the plain drive doesn't answer gives null.
	info.f = nullptr;
	floppy_drive_get_info(img->baseconfig, state, &info);
	return info.f;
}

int apple525_get_count(running_machine *machine)
{
	static const char *const tags[] = { "floppy0", "floppy1", "floppy2", "floppy3" };
	int count = 0;
	for (const char *tag : tags)
	{
		running_device *img = machine_find_device(machine, tag);
		if (img != nullptr && floppy_drive_get_custom_data(img) != nullptr)
			count++;
	}
	return count;
}

void apple525_set_lines(running_device *device, uint8_t lines)
{
	running_machine *machine = device->machine;
	const int count = apple525_get_count(machine);
	for (int i = 0; i < count; i++)
	{
		if (!(apple525_enable_mask & (1 << i)))
			continue;
		running_device *img = floppy_drive_by_index(machine, APPLE_DRIVE_TYPE, i);
		if (img == nullptr)
			continue;
		apple525_disk *disk = get_disk(img);
		// The old phases are kept for the comparison below, as the new ones are stored even when
		// the head doesn't move.
		const int old = disk->state & STATE_PHASES;
		disk->state = uint8_t((disk->state & ~STATE_PHASES) | (lines & STATE_PHASES));
		// only a rising value moves the head
		if (old >= (lines & STATE_PHASES))
			continue;
		int phase;
		switch ((lines ^ old) & STATE_PHASES)
		{
			case 1: phase = 0; break;
			case 2: phase = 1; break;
			case 4: phase = 2; break;
			case 8: phase = 3; break;
			default: phase = 0; break;
		}
		const int position = floppy_drive_get_current_track(img) * 2 + ((disk->state & STATE_HALFTRACK) ? 1 : 0);
		// Distance from the head to the phase, modulo the four phases. At position 4, phase 1
		// gives 1 and steps in, and phase 3 gives 3 and steps out. A distance of 0 or 2 pulls to
		// neither side, so the head stays.
		const int delta = (phase - position) & 3;
		if (delta == 1)
			apple525_seek_disk(img, disk, +1);
		else if (delta == 3)
			apple525_seek_disk(img, disk, -1);
	}
}

void apple525_set_enable_lines(running_device *, int enable_mask)
{
	// Bit 0 stands for drive 0 and so on. Starting any Apple drive clears the mask.
	apple525_enable_mask = enable_mask;
}

uint8_t apple525_read_data(running_device *device)
{
	running_device *img = apple525_selected_image(device->machine);
	return (img != nullptr) ? apple525_process_byte(img, -1) : 0xff;
}

void apple525_write_data(running_device *device, uint8_t data)
{
	running_device *img = apple525_selected_image(device->machine);
	if (img != nullptr)
		apple525_process_byte(img, data);
}

// Returns 1 if any enabled drive holds an image that can't be written, otherwise 0, also when no
// drive is enabled.
int apple525_read_status(running_device *device)
{
	running_machine *machine = device->machine;
	const int count = apple525_get_count(machine);
	for (int i = 0; i < count; i++)
	{
		if (!(apple525_enable_mask & (1 << i)))
			continue;
		running_device *img = floppy_drive_by_index(machine, APPLE_DRIVE_TYPE, i);
		if (img != nullptr && !image_is_writable(img))
			return 1;
	}
	return 0;
}

void apple525_floppy_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(apple525_config); break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(apple525_start); break;
		case IMAGE_INFO_LOAD:                 info->f = reinterpret_cast<genf>(apple525_load); break;
		case IMAGE_INFO_UNLOAD:               info->f = reinterpret_cast<genf>(apple525_unload); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Floppy Disk [Apple]"); break;
		// Everything not overridden here falls through to the plain floppy drive.
		default:                              floppy_drive_get_info(device, state, info); break;
	}
}
