// flopdrv.cpp - the floppy drive device.
#include "drux/devices/flopdrv.h"

#include "drux/image.h"
#include "drux/utils.h"
#include "emu/machine.h"
#include "emu/timer.h"
#include "lib/util/dynstr.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Models a floppy drive between a controller and a disk image: its motor, head position, index
// pulse and status lines, plus sector and track access at the head. The state sits in the device's
// token, filled by floppy_drive_start, which has to run before the rest. Loading or creating an
// image sets the open floppy, and the data functions do nothing without it. floppy_drive_seek
// turns the head position into the image track that sector reads, writes and ID scans use. The
// motor line starts a timer that keeps re-arming itself to produce index pulses. Changes go out
// through the configured line callbacks and the hooks a controller installs.
struct floppy_drive
{
	devcb_resolved_write_line out_idx_func;
	devcb_resolved_read_line  in_mon_func;
	devcb_resolved_write_line out_tk00_func;
	devcb_resolved_write_line out_wpt_func;
	devcb_resolved_write_line out_rdy_func;

	int drtn;
	int stp;
	int stp_enable;
	// Active low: 0 is motor on, 1 is motor off.
	int mon;
	// 1 during the short index pulse, 0 for the rest of the turn.
	int idx;
	int tk00;
	int wpt;
	int dskchg;
	int drive_id;
	// Set when this drive's select line goes low; floppy_stp_w ignores steps while it is 0.
	int active;

	const floppy_config *config;
	// Holds the FLOPPY_DRIVE_READY and FLOPPY_DRIVE_INDEX bits.
	int                  flags;
	int                  max_track;
	int                  num_sides;
	// The head's position in the drive's own steps; track below is the matching track of the
	// image, which differs when a track map callback is installed.
	int                  current_track;
	emu_timer *          index_timer;
	floppy_drive_callback index_pulse_callback;
	float                rpm;
	floppy_drive_callback ready_state_change_callback;
	// Position in the track of the sector whose ID floppy_drive_get_next_id reports next; a seek
	// sets it back to 0.
	int                  id_index;
	running_device *     controller;
	floppy_image *       floppy;
	int                  track;
	floppy_drive_proc    load_proc;
	floppy_drive_proc    unload_proc;
	floppy_track_map_func track_map_callback;
	void *               custom_data;
	int                  drive_type;
};

floppy_drive *get_safe_token(running_device *device)
{
	return static_cast<floppy_drive *>(device->token);
}

const floppy_config *get_config(const device_config *device)
{
	return static_cast<const floppy_config *>(device->static_config);
}

// The limits lie a little beyond the nominal count, 42 for a 40-track drive and 83 for an 80-track
// one. A type not listed leaves the present geometry as it is.
void set_geometry_from_type(floppy_drive *drive, int type)
{
	switch (type)
	{
		case FLOPPY_STANDARD_5_25_SSDD40: drive->max_track = 42; drive->num_sides = 1; break;
		case FLOPPY_STANDARD_5_25_DSDD40: drive->max_track = 42; drive->num_sides = 2; break;
		case FLOPPY_STANDARD_5_25_SSDD80: drive->max_track = 83; drive->num_sides = 1; break;
		case FLOPPY_STANDARD_5_25_DSDD80: drive->max_track = 83; drive->num_sides = 2; break;
	}
}

attotime seconds_to_attotime(double seconds)
{
	// Splits off the whole seconds because attotime keeps them apart from the fraction: 0.19
	// becomes 0 seconds and 0.19 of ATTOSECONDS_PER_SECOND.
	const double whole = std::floor(seconds);
	return attotime_make(seconds_t(whole), attoseconds_t((seconds - whole) * double(ATTOSECONDS_PER_SECOND)));
}

bool drive_has_disk(running_device *img)
{
	return image_slot_exists(img) && image_is_mounted(img);
}

// The image, when a disk is mounted and open.
floppy_image *open_image(running_device *img)
{
	// The floppy pointer is null after a failed load, so callers have to test the result even when
	// an image is mounted.
	floppy_drive *drive = get_safe_token(img);
	return drive_has_disk(img) ? drive->floppy : nullptr;
}

// Flips the index line and sets the timer for the next flip. At 300 rpm a turn takes 1000 / (300 /
// 60) = 200 ms: the line is 1 for 10 ms and 0 for 190 ms. The speed is a divisor, so it must not
// be 0.
void floppy_drive_index_pulse(running_device *img)
{
	floppy_drive *drive = get_safe_token(img);
	const double period_ms = 1000.0 / (drive->rpm / 60.0);
	double next;
	if (drive->idx)
	{
		drive->idx = 0;
		next = period_ms * 19.0 / 20.0 / 1000.0;
	}
	else
	{
		drive->idx = 1;
		next = period_ms / 20.0 / 1000.0;
	}
	// Re-armed on each flip, since a one-shot timer would otherwise stop after a single edge.
	timer_arm_once(drive->index_timer, seconds_to_attotime(next), 0);
	devcb_call_write_line(&drive->out_idx_func, drive->idx);
	// The controller passed along is null until floppy_drive_set_controller has been called.
	if (drive->index_pulse_callback != nullptr)
		drive->index_pulse_callback(drive->controller, img, drive->idx);
}

void floppy_drive_index_callback(running_machine *, void *ptr, int32_t)
{
	floppy_drive_index_pulse(static_cast<running_device *>(ptr));
}

// Timer callback that ends the pulse begun by pulse_wpt; param is the level the line settles at.
void set_wpt(running_machine *, void *ptr, int32_t param)
{
	running_device *img = static_cast<running_device *>(ptr);
	floppy_drive *drive = get_safe_token(img);
	drive->wpt = param;
	devcb_call_write_line(&drive->out_wpt_func, param);
}

// Write-protect low now, then param after 0.25 s.
void pulse_wpt(running_device *img, int param)
{
	floppy_drive *drive = get_safe_token(img);
	drive->wpt = 0;
	devcb_call_write_line(&drive->out_wpt_func, 0);
	timer_call_once(img->machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 4), img, param, set_wpt, __FILE__,
	                __LINE__, "set_wpt");
}

void floppy_drive_start(running_device *img)
{
	floppy_drive *drive = get_safe_token(img);
	drive->config = get_config(img->baseconfig);
	drive->flags = 0;
	// These hooks, like the controller, custom data, type and speed further down, are reset here,
	// so values set before start are lost.
	drive->index_pulse_callback = nullptr;
	drive->ready_state_change_callback = nullptr;
	drive->index_timer = timer_alloc(img->machine, floppy_drive_index_callback, img, __FILE__, __LINE__,
	                                 "floppy_drive_index_callback");
	drive->idx = 0;
	drive->max_track = 0;
	drive->num_sides = 0;
	// Without a configuration the geometry stays 0, and floppy_drive_seek then holds the head at
	// track 0.
	if (drive->config != nullptr)
		set_geometry_from_type(drive, drive->config->floppy_type);
	drive->id_index = 0;
	drive->current_track = 0;
	drive->rpm = 300;
	drive->controller = nullptr;
	drive->custom_data = nullptr;
	drive->drive_type = 0;
	drive->drive_id = floppy_drive_index_from_tag(img);
	drive->active = 0;

	if (drive->config != nullptr)
	{
		// The lines have to be resolved before the first levels are sent out below.
		devcb_resolve_write_line(&drive->out_idx_func, &drive->config->out_idx_func, img);
		devcb_resolve_read_line(&drive->in_mon_func, &drive->config->in_mon_func, img);
		devcb_resolve_write_line(&drive->out_tk00_func, &drive->config->out_tk00_func, img);
		devcb_resolve_write_line(&drive->out_wpt_func, &drive->config->out_wpt_func, img);
		devcb_resolve_write_line(&drive->out_rdy_func, &drive->config->out_rdy_func, img);
	}

	drive->wpt = 1;
	devcb_call_write_line(&drive->out_wpt_func, 1);
	drive->tk00 = 1;
	devcb_call_write_line(&drive->out_tk00_func, 1);
	// Motor off, so the first 0 on the motor line counts as an edge and starts the index pulses.
	drive->mon = 1;
	drive->dskchg = 0;
}

// Shared by load and create; returns 0 on success and 1 on failure, with the error set on the
// image. create_format matters just for an image being created, so a load passes -1.
int internal_floppy_device_load(running_device *img, int create_format, option_resolution *create_args)
{
	floppy_drive *drive = get_safe_token(img);
	const floppy_format *formats = drive->config != nullptr ? drive->config->formats : nullptr;
	if (formats == nullptr)
	{
		image_set_error(img, IMAGE_ERROR_UNSUPPORTED, nullptr);
		return 1;
	}
	floppy_error err;
	if (image_is_created(img))
	{
		// the index counts the formats that create (those with parameters),
		// as the slot's list of creation formats does
		const floppy_format *format = nullptr;
		// With formats A, B and C where A has no parameters, create_format 1 picks C: A is skipped
		// without raising n, B is number 0 and C number 1. The entry with a null construct ends
		// the list.
		for (int i = 0, n = 0; formats[i].construct != nullptr && format == nullptr; i++)
			if (formats[i].param_guidelines != nullptr && n++ == create_format)
				format = &formats[i];
		if (format == nullptr)
			err = FLOPPY_ERROR_PARAMOUTOFRANGE;
		else
			err = floppy_create(img, &image_device_ioprocs, format, create_args, &drive->floppy);
	}
	else
		err = floppy_open_choices(img, &image_device_ioprocs, image_filetype(img), formats,
		                          image_is_writable(img) ? FLOPPY_FLAGS_READWRITE : FLOPPY_FLAGS_READONLY,
		                          &drive->floppy);
	if (err != FLOPPY_ERROR_SUCCESS)
	{
		// Makes open_image return null, so the data functions treat the drive as empty.
		drive->floppy = nullptr;
		const char *name = image_basename(img);
		// A refusal text is asked for just when the image was judged invalid; other errors are
		// logged with the general wording.
		const char *reason = err == FLOPPY_ERROR_INVALIDIMAGE ? floppy_refusal() : nullptr;
		logerror("FDD: %s not loaded: %s\n", name != nullptr ? name : "image",
		         reason != nullptr ? reason : "no format of the drive takes it");
		switch (err)
		{
			case FLOPPY_ERROR_INTERNAL:
			case FLOPPY_ERROR_UNSUPPORTED:
			case FLOPPY_ERROR_OUTOFMEMORY:
			case FLOPPY_ERROR_INVALIDIMAGE:
				// These errors have an image error code of their own; the rest are reported as
				// unspecified, with the error's text to tell them apart.
				image_set_error(img, image_error_code(err), err == FLOPPY_ERROR_INVALIDIMAGE ? floppy_refusal() : nullptr);
				break;
			default:
				image_set_error(img, IMAGE_ERROR_UNSPECIFIED, floppy_error_text(err));
				break;
		}
		return 1;
	}

	const floppy_format_callbacks *callbacks = floppy_callbacks(drive->floppy);
	// The image's heads and tracks replace those of the drive type, unless the configuration keeps
	// them or the format cannot report both. The configuration cannot be null here, as the format
	// list came from it.
	if (!drive->config->keep_drive_geometry && callbacks->get_heads_per_disk != nullptr &&
	    callbacks->get_tracks_per_disk != nullptr)
	{
		drive->num_sides = floppy_get_heads_per_disk(drive->floppy);
		drive->max_track = floppy_get_tracks_per_disk(drive->floppy);
	}
	return 0;
}

int floppy_drive_load(running_device *img)
{
	floppy_drive *drive = get_safe_token(img);
	const int result = internal_floppy_device_load(img, -1, nullptr);
	// The hook runs after the image is open, so it can already use the floppy.
	if (result == 0 && drive->load_proc != nullptr)
		drive->load_proc(img);
	// the disk going in: write-protect low, then what the file allows
	pulse_wpt(img, image_is_writable(img) ? 1 : 0);
	return result;
}

int floppy_drive_create(running_device *img, int format_type, option_resolution *create_args)
{
	// Passes the format index and options through; the creating branch itself is chosen by
	// image_is_created, not by this entry point.
	return internal_floppy_device_load(img, format_type, create_args);
}

void floppy_drive_unload(running_device *img)
{
	floppy_drive *drive = get_safe_token(img);
	// Called before the close, while the floppy is still reachable through the drive.
	if (drive->unload_proc != nullptr)
		drive->unload_proc(img);
	// the file itself belongs to the image core
	floppy_close_internal(drive->floppy, 0);
	// Cleared so that nothing reaches the closed floppy afterwards.
	drive->floppy = nullptr;
	// Stays 0 until the next floppy_drive_seek sets it to 1.
	drive->dskchg = 0;
	pulse_wpt(img, 1);
}

// Sends the ready line and the hook just when the bit really changes, so repeated calls with the
// same state are silent.
void set_ready(running_device *img, int state)
{
	floppy_drive *drive = get_safe_token(img);
	const int old = drive->flags & FLOPPY_DRIVE_READY;
	if (state)
		drive->flags |= FLOPPY_DRIVE_READY;
	else
		drive->flags &= ~FLOPPY_DRIVE_READY;
	const int now = drive->flags & FLOPPY_DRIVE_READY;
	if (old != now)
	{
		// The line gets 0 or 1, while the hook below gets the raw flag bit or 0.
		devcb_call_write_line(&drive->out_rdy_func, now != 0);
		if (drive->ready_state_change_callback != nullptr)
			drive->ready_state_change_callback(drive->controller, img, now);
	}
}

// Select lines are active low. A low line makes the drive active if its number matches and
// inactive if not; a high line changes nothing, so a drive stays active until another line goes
// low.
void select_line(running_device *img, int line, int state)
{
	floppy_drive *drive = get_safe_token(img);
	if (state == 0)
		drive->active = drive->drive_id == line;
}

int count_formats(const floppy_format *formats)
{
	int count = 0;
	// An entry with a null construct ends the list; a null list counts as 0.
	while (formats != nullptr && formats[count].construct != nullptr)
		count++;
	return count;
}

} // anonymous namespace

/* ----- finding drives ----- */

running_device *floppy_get_device(running_machine *machine, int drive)
{
	// Drives are numbered 0 to 3; a number outside that gives null, the same as a missing drive.
	if (drive < 0 || drive > 3)
		return nullptr;
	char tag[16];
	std::snprintf(tag, sizeof(tag), "floppy%d", drive);
	return machine_find_device(machine, tag);
}

int floppy_count(running_machine *machine)
{
	int count = 0;
	// Looks at the four tags one by one, so a gap in the numbering does not end the count.
	for (int drive = 0; drive < 4; drive++)
		if (floppy_get_device(machine, drive) != nullptr)
			count++;
	return count;
}

// The index counts drives of the given type, not drive numbers: if drives 0, 1 and 2 have types 5,
// 7 and 5, type 5 with index 1 gives drive 2. Returns null when there are too few.
running_device *floppy_drive_by_index(running_machine *machine, int drive_type, int index)
{
	int count = 0;
	for (int drive = 0; drive < 4; drive++)
	{
		running_device *img = floppy_get_device(machine, drive);
		if (img != nullptr && floppy_drive_get_type(img) == drive_type)
		{
			if (count == index)
				return img;
			count++;
		}
	}
	return nullptr;
}

// The reverse of floppy_drive_by_index: counts the drives of the type that come before the image.
// The image's own type is not compared, and an image that is not among the four gets the full
// count.
int floppy_get_drive_by_type(running_device *image, int drive_type)
{
	int count = 0;
	for (int drive = 0; drive < 4; drive++)
	{
		running_device *img = floppy_get_device(image->machine, drive);
		if (img == image)
			return count;
		if (img != nullptr && floppy_drive_get_type(img) == drive_type)
			count++;
	}
	return count;
}

// Finds a drive that sits beside the given device, by building the tag from that device's own
// place instead of from the top level.
running_device *floppy_get_device_owner(running_device *device, int drive)
{
	char name[16];
	std::snprintf(name, sizeof(name), "floppy%d", drive);
	dynstr tag;
	dynstr_init(&tag);
	device_config_build_sibling_tag(device->baseconfig, &tag, name);
	running_device *found = machine_find_device(device->machine, dynstr_text(&tag));
	// The string is needed just for the lookup, and has to be released before the return.
	dynstr_destroy(&tag);
	return found;
}

int floppy_drive_index_from_tag(running_device *image)
{
	// the last part of the tag, for drives that belong to a controller
	const char *tag = dynstr_text(&image->tag);
	// A tag such as "ctrl:floppy2" is cut to "floppy2" and gives 2, the same as a plain "floppy2".
	const char *colon = std::strrchr(tag, ':');
	if (colon != nullptr)
		tag = colon + 1;
	if (std::strcmp(tag, "floppy1") == 0)
		return 1;
	if (std::strcmp(tag, "floppy2") == 0)
		return 2;
	if (std::strcmp(tag, "floppy3") == 0)
		return 3;
	// "floppy0" ends here too, along with any unknown name.
	return 0;
}

/* ----- callbacks and settings ----- */

void floppy_drive_set_load_callback(running_device *img, floppy_drive_proc proc) { get_safe_token(img)->load_proc = proc; }
// The hook is called by floppy_drive_unload before the floppy is closed.
void floppy_drive_set_unload_callback(running_device *img, floppy_drive_proc proc) { get_safe_token(img)->unload_proc = proc; }
void floppy_drive_set_index_pulse_callback(running_device *img, floppy_drive_callback callback) { get_safe_token(img)->index_pulse_callback = callback; }
void floppy_drive_set_ready_state_change_callback(running_device *img, floppy_drive_callback callback) { get_safe_token(img)->ready_state_change_callback = callback; }
// The map turns the head position into an image track; it is consulted during a seek, so a new one
// takes effect at the next seek with a disk in.
void floppy_drive_set_track_map_callback(running_device *img, floppy_track_map_func callback) { get_safe_token(img)->track_map_callback = callback; }
void floppy_drive_set_controller(running_device *img, running_device *controller) { get_safe_token(img)->controller = controller; }
// Read at each index flip, so a new speed shows from the next flip on; it must not be 0.
void floppy_drive_set_rpm(running_device *img, float rpm) { get_safe_token(img)->rpm = rpm; }
void floppy_drive_set_custom_data(running_device *img, void *data) { get_safe_token(img)->custom_data = data; }
void *floppy_drive_get_custom_data(running_device *img) { return get_safe_token(img)->custom_data; }
// The value serves as a key that floppy_drive_by_index and floppy_get_drive_by_type compare for
// equality.
void floppy_drive_set_type(running_device *img, int type) { get_safe_token(img)->drive_type = type; }
int floppy_drive_get_type(running_device *img) { return get_safe_token(img)->drive_type; }
int floppy_drive_get_current_track(running_device *img) { return get_safe_token(img)->current_track; }
// Null when no disk is mounted and open.
floppy_image *floppy_drive_get_flopimg(running_device *img) { return open_image(img); }
// 0 means protected: loading a writable image settles the line at 1, a read-only one at 0.
int floppy_wpt_r(running_device *img) { return get_safe_token(img)->wpt; }
int floppy_tk00_r(running_device *img) { return get_safe_token(img)->tk00; }
int floppy_dskchg_r(running_device *img) { return get_safe_token(img)->dskchg; }

void floppy_drive_set_geometry(running_device *img, int type)
{
	set_geometry_from_type(get_safe_token(img), type);
}

int floppy_drive_get_flag_state(running_device *img, int flag)
{
	// Returns the matching bits themselves, not 0 or 1, and masks out flags other than ready and
	// index.
	return get_safe_token(img)->flags & (FLOPPY_DRIVE_READY | FLOPPY_DRIVE_INDEX) & flag;
}

int floppy_drive_image_present(running_device *img)
{
	return drive_has_disk(img) ? 1 : 0;
}

// A yes or no answer, not a head count: 1 when there is no open disk or the image reports no
// heads.
int floppy_drive_no_heads(running_device *img)
{
	floppy_image *floppy = open_image(img);
	return floppy == nullptr || floppy_get_heads_per_disk(floppy) == 0 ? 1 : 0;
}

/* ----- the track under the head ----- */

void floppy_drive_read_sector_data(running_device *img, int side, int index1, void *ptr, int length)
{
	floppy_image *floppy = open_image(img);
	// Without a disk, or with a length of 0 or less, the buffer is left as it was and the caller
	// gets no sign of it.
	if (floppy != nullptr && length > 0)
		floppy_read_indexed_sector(floppy, side, get_safe_token(img)->track, index1, 0, ptr, size_t(length));
}

// index1 is the sector's position in the track, as returned in data_id by
// floppy_drive_get_next_id, not the sector number in its ID. ddam is passed on to the image with
// the data.
void floppy_drive_write_sector_data(running_device *img, int side, int index1, const void *ptr, int length, int ddam)
{
	floppy_image *floppy = open_image(img);
	if (floppy != nullptr && length > 0)
		floppy_write_indexed_sector(floppy, side, get_safe_token(img)->track, index1, 0, ptr, size_t(length), ddam);
}

void floppy_drive_read_track_data(running_device *img, int side, void *ptr, int *length)
{
	floppy_image *floppy = open_image(img);
	// The length is read through the pointer but not updated, so it does not tell how much was
	// transferred.
	if (floppy != nullptr && *length > 0)
		floppy_read_track_data(floppy, side, get_safe_token(img)->track, ptr, size_t(*length));
}

void floppy_drive_write_track_data(running_device *img, int side, const void *ptr, int *length)
{
	floppy_image *floppy = open_image(img);
	if (floppy != nullptr && *length > 0)
		floppy_write_track_data(floppy, side, get_safe_token(img)->track, ptr, size_t(*length));
}

int floppy_drive_get_track_size(running_device *img, int side)
{
	floppy_image *floppy = open_image(img);
	if (floppy == nullptr)
		return 0;
	return int(floppy_get_track_size(floppy, side, get_safe_token(img)->current_track));
}

// Reports the sector IDs of the current track in turn, one per call, and wraps round at the end.
// Returns 1 with id filled, or 0 with id untouched when there is no disk or no sector.
int floppy_drive_get_next_id(running_device *img, int side, chrn_id *id)
{
	floppy_drive *drive = get_safe_token(img);
	floppy_image *floppy = open_image(img);
	int count = 0;
	if (floppy != nullptr && floppy_get_sector_count(floppy, side, drive->track, &count) != FLOPPY_ERROR_SUCCESS)
		count = 0;

	// With 9 sectors the bit is set by the call that reports position 8, the last one, and cleared
	// by the next. A track without sectors sets it as well, so a caller waiting for the index is
	// not left hanging.
	if (drive->id_index == count - 1 || count == 0)
		drive->flags |= FLOPPY_DRIVE_INDEX;
	else
		drive->flags &= ~FLOPPY_DRIVE_INDEX;
	if (count == 0)
	{
		drive->id_index = 0;
		return 0;
	}
	// The position can be beyond the end when the last call was for a side with more sectors.
	if (drive->id_index >= count)
		drive->id_index = 0;

	int cylinder = 0, head = side, sector = 0;
	uint32_t length = 0;
	unsigned long flags = 0;
	// The floppy cannot be null here, since the count would then have been 0.
	floppy_get_indexed_sector_info(floppy, side, drive->track, drive->id_index, &cylinder, &head, &sector, &length, &flags);
	id->C = uint8_t(cylinder);
	id->H = uint8_t(head);
	id->R = uint8_t(sector);
	// N is the size code of the sector ID, where the length is 128 shifted left by N: 512 bytes
	// gives 2.
	switch (length)
	{
		case 128:  id->N = 0; break;
		case 256:  id->N = 1; break;
		case 512:  id->N = 2; break;
		case 1024: id->N = 3; break;
		default:   id->N = 0; break;
	}
	// Taken before the position moves on, so it names the sector just reported.
	id->data_id = drive->id_index;
	id->flags = flags;
	drive->id_index = (drive->id_index + 1) % count;
	return 1;
}

/* ----- lines and mechanics ----- */

void floppy_drive_set_motor_line(running_device *img, int state)
{
	floppy_drive *drive = get_safe_token(img);
	// Without a disk the motor line is forced to 1, so the motor cannot be started in an empty
	// drive.
	if (!drive_has_disk(img))
		state = 1;
	if (drive->mon == 1 && state == 0)
	{
		// The pulse function flips the line, so starting from 0 makes the first flip the rising
		// edge, right as the motor starts.
		drive->idx = 0;
		floppy_drive_index_pulse(img);
	}
	else if (drive->mon == 0 && state == 1)
		timer_arm_once(drive->index_timer, attotime_zero, 0);
	drive->mon = state;
}

int floppy_drive_get_motor_line(running_device *img)
{
	return get_safe_token(img)->mon;
}

// Moves the head by a signed number of tracks and holds it between 0 and max_track - 1: with a
// limit of 42, going 5 tracks in from 40 gives 45, which is cut to 41.
void floppy_drive_seek(running_device *img, int signed_tracks)
{
	floppy_drive *drive = get_safe_token(img);
	drive->current_track += signed_tracks;
	if (drive->current_track < 0)
		drive->current_track = 0;
	else if (drive->current_track >= drive->max_track)
		drive->current_track = drive->max_track > 0 ? drive->max_track - 1 : 0;

	// Active low: 0 tells the controller that the head is at track 0.
	drive->tk00 = drive->current_track == 0 ? 0 : 1;
	devcb_call_write_line(&drive->out_tk00_func, drive->tk00);
	drive->dskchg = 1;

	floppy_image *floppy = open_image(img);
	// Without an open disk the image track keeps its old value.
	if (floppy != nullptr)
		drive->track = drive->track_map_callback != nullptr ? drive->track_map_callback(img, floppy, drive->current_track)
		                                                    : drive->current_track;
	// The ID scan starts again from the first sector of the new track.
	drive->id_index = 0;
}

void floppy_drive_set_flag_state(running_device *img, int flag, int state)
{
	floppy_drive *drive = get_safe_token(img);
	const int old = drive->flags & flag;
	if (state)
		drive->flags |= flag;
	else
		drive->flags &= ~flag;
	const int now = drive->flags & flag;
	// Ready changes are passed on to the line and the hook; a change of the index bit alone is
	// just stored.
	if ((flag & FLOPPY_DRIVE_READY) != 0 && old != now)
	{
		devcb_call_write_line(&drive->out_rdy_func, now != 0);
		if (drive->ready_state_change_callback != nullptr)
			drive->ready_state_change_callback(drive->controller, img, now);
	}
}

// With check set, the drive can be ready just while a disk is in and the motor line is 0, and is
// otherwise forced to not ready. Without it the state is taken as given.
void floppy_drive_set_ready_state(running_device *img, int state, int check)
{
	floppy_drive *drive = get_safe_token(img);
	if (!check || (drive_has_disk(img) && drive->mon == 0))
		set_ready(img, state);
	else
		set_ready(img, 0);
}

void floppy_ds0_w(running_device *img, int state) { select_line(img, 0, state); }
void floppy_ds1_w(running_device *img, int state) { select_line(img, 1, state); }
void floppy_ds2_w(running_device *img, int state) { select_line(img, 2, state); }
void floppy_ds3_w(running_device *img, int state) { select_line(img, 3, state); }

void floppy_ds_w(running_device *img, uint32_t, uint8_t data)
{
	// Bits 0 to 3 are the select lines, taken in rising order: 0x0D has just bit 1 low, so drive 1
	// becomes active and the others inactive, while 0x0F changes nothing. If several bits are low,
	// the highest of them decides.
	for (int line = 0; line < 4; line++)
		select_line(img, line, (data >> line) & 1);
}

// Direction for floppy_stp_w: 0 steps towards higher tracks, anything else towards track 0.
void floppy_drtn_w(running_device *img, int state)
{
	get_safe_token(img)->drtn = state;
}

void floppy_stp_w(running_device *img, int state)
{
	floppy_drive *drive = get_safe_token(img);
	// A step happens on the falling edge, when the line was high and is now 0, and needs the drive
	// selected and stepping enabled.
	if (drive->active && state == 0 && drive->stp != 0 && drive->stp_enable != 0)
	{
		if (drive->drtn == 0)
		{
			if (drive->current_track < drive->max_track)
				drive->current_track++;
			drive->tk00 = 1;
		}
		else
		{
			if (drive->current_track > 0)
				drive->current_track--;
			drive->tk00 = drive->current_track == 0 ? 0 : 1;
		}
		devcb_call_write_line(&drive->out_tk00_func, drive->tk00);
	}
	// Stored even when no step was made, so that the next falling edge is recognised.
	drive->stp = state;
}

void floppy_stp_enable_w(running_device *img, int state)
{
	get_safe_token(img)->stp_enable = state;
}

void floppy_wtd_w(running_device *, int)
{
}

/* ----- device information ----- */

void floppy_drive_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	// The device and its configuration may both be absent; the format count is then 0 and the
	// format queries leave info untouched.
	const floppy_config *config = device != nullptr ? get_config(device) : nullptr;
	const floppy_format *formats = config != nullptr ? config->formats : nullptr;
	const int count = count_formats(formats);

	// The creation queries use a run of consecutive states, one per format, so the format index is
	// the distance from the first state. They are handled ahead of the switch, which matches
	// single values.
	if (state >= uint32_t(IMAGE_INFO_CREATE_OPTSPEC) && state < uint32_t(IMAGE_INFO_CREATE_OPTSPEC) + IMAGE_CREATE_FORMATS)
	{
		const int i = int(state - IMAGE_INFO_CREATE_OPTSPEC);
		if (i < count)
			info->p = const_cast<char *>(formats[i].param_guidelines);
		return;
	}
	for (uint32_t first : { uint32_t(IMAGE_INFO_CREATE_OPTNAME), uint32_t(IMAGE_INFO_CREATE_OPTDESC),
	                        uint32_t(IMAGE_INFO_CREATE_OPTEXTS) })
		if (state >= first && state < first + IMAGE_CREATE_FORMATS)
		{
			const int i = int(state - first);
			if (i < count)
			{
				// The three text queries share this code, and the first state of the matching run
				// tells which field is wanted.
				const char *text = first == uint32_t(IMAGE_INFO_CREATE_OPTNAME)   ? formats[i].name
				                   : first == uint32_t(IMAGE_INFO_CREATE_OPTDESC) ? formats[i].description
				                                                                  : formats[i].extensions;
				copy_text_bounded(info->s, text != nullptr ? text : "", DEVICE_INFO_STRING_SIZE);
			}
			return;
		}

	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(floppy_drive); break;
		// The drive's settings come through static_config, so no inline space is needed.
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                 info->i = IO_FLOPPY; break;
		case IMAGE_INFO_READABLE:             info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:            info->i = 1; break;
		case IMAGE_INFO_CREATABLE:
			if (config != nullptr)
			{
				// Creatable as soon as one format has creation parameters, the same test that
				// picks the format in internal_floppy_device_load.
				info->i = 0;
				for (int i = 0; i < count; i++)
					if (formats[i].param_guidelines != nullptr)
						info->i = 1;
			}
			break;
		case IMAGE_INFO_CREATE_OPTCOUNT:
			if (config != nullptr)
				info->i = count;
			break;
		case IMAGE_INFO_CREATE_OPTGUIDE:      info->p = const_cast<option_guide *>(floppy_option_guide); break;

		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(floppy_drive_start); break;
		case IMAGE_INFO_LOAD:                 info->f = reinterpret_cast<genf>(floppy_drive_load); break;
		case IMAGE_INFO_CREATE:               info->f = reinterpret_cast<genf>(floppy_drive_create); break;
		case IMAGE_INFO_UNLOAD:               info->f = reinterpret_cast<genf>(floppy_drive_unload); break;

		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Floppy Disk"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Floppy Disk"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/flopdrv.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:
			if (config != nullptr)
			{
				// The formats' extension lists are gathered in a local buffer first, skipping
				// formats that have none.
				char extensions[256] = "";
				for (int i = 0; i < count; i++)
					if (formats[i].extensions != nullptr)
						extension_list_add_256(extensions, formats[i].extensions);
				std::strcpy(info->s, extensions);
			}
			break;
	}
}
