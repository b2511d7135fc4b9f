// sonydriv.cpp - the Sony 3.5-inch drive.
#include "sonydriv.h"

#include "drux/devices/appldriv.h"
#include "drux/formats/ap2_dsk.h"
#include "drux/image.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Turns changes on the controller's lines into drive commands and answers status and data reads
// for the selected one of two drives. A shared controller record holds the lines and the
// selection; a record per drive holds its flags and a cached copy of one track. Data access loads
// that copy on demand, and writes change only the copy. Stepping, switching heads and unloading
// therefore save it first, while drive and head still name the track it came from, and then drop
// it.
constexpr int SONY_DRIVE_TYPE = 2;
constexpr uint8_t FLAG_HEAD1 = 0x04;
constexpr uint8_t FLAG_STEP_OUT = 0x08;
constexpr uint8_t TRACK_LOADED = 0x01;
constexpr uint8_t TRACK_DIRTY = 0x02;

struct sony_drive_state
{
	uint8_t  flags;
	int      motor;
	uint8_t  track_status;
	int      length;
	uint32_t position;
	uint8_t *track;
};

struct sony_controller
{
	uint8_t lines;
	int     sel;
	int     enabled;
	int     floppy_select;
	int     speed;
};

sony_controller sony;
sony_drive_state sony_drives[2];

running_device *current_image(running_machine *machine)
{
	return floppy_drive_by_index(machine, SONY_DRIVE_TYPE, sony.floppy_select);
}

sony_drive_state *state_of(running_device *img)
{
	const int n = floppy_get_drive_by_type(img, SONY_DRIVE_TYPE);
	return &sony_drives[(n == 1) ? 1 : 0];
}

int head_of(const sony_drive_state *f)
{
	return (f->flags & FLAG_HEAD1) ? 1 : 0;
}

void save_track(running_device *img, sony_drive_state *f)
{
	if ((f->track_status & TRACK_DIRTY) && f->track != nullptr)
	{
		int length = f->length;
		floppy_drive_write_track_data(img, head_of(f), f->track, &length);
		f->track_status &= uint8_t(~TRACK_DIRTY);
	}
}

// False when the track has no bytes to hold.
bool load_track(running_device *img, sony_drive_state *f)
{
	// A track already loaded keeps its position, so successive bytes follow one another; a track
	// loaded afresh starts at 0.
	if (!(f->track_status & TRACK_LOADED))
	{
		const uint32_t size = floppy_get_track_size(floppy_drive_get_flopimg(img), head_of(f), floppy_drive_get_current_track(img));
		if (size == 0)
			return false;
		// The pointer is stored only after the null check, so a failed allocation keeps the old
		// one, and a later access tries again.
		uint8_t *buffer = static_cast<uint8_t *>(image_realloc(img, f->track, size));
		if (buffer == nullptr)
			return false;
		f->track = buffer;
		int length = int(size);
		floppy_drive_read_track_data(img, head_of(f), f->track, &length);
		f->position = 0;
		// A reported length outside 1 to size is replaced by size, so the cached length stays
		// within the buffer.
		f->length = (length > 0 && uint32_t(length) <= size) ? length : int(size);
		f->track_status = TRACK_LOADED;
	}
	return f->length > 0;
}

int sony_register(uint8_t lines, int sel)
{
	return ((lines & SONY_CA1) ? 8 : 0) | ((lines & SONY_CA0) ? 4 : 0) | (sel ? 2 : 0) | ((lines & SONY_CA2) ? 1 : 0);
}

int tach_rpm(int track)
{
	static const int speeds[5] = { 500, 550, 600, 675, 750 };
	// Sixteen tracks share a speed: track 40 is in zone 2 and turns at 600 rpm, and from track 64
	// on it is 750.
	const int zone = track / 16;
	return speeds[(zone < 0) ? 0 : (zone > 4) ? 4 : zone];
}

void sony_start(running_device *img)
{
	reinterpret_cast<device_start_func>(floppy_drive_base_routine(img, DEVICE_INFO_START))(img);
	floppy_drive_set_type(img, SONY_DRIVE_TYPE);
	std::memset(&sony, 0, sizeof(sony));
	std::memset(sony_drives, 0, sizeof(sony_drives));
}

void sony_unload(running_device *img)
{
	// Saving needs both the cached track and the mounted disk, so it comes before the clearing and
	// the base unload.
	sony_drive_state *f = state_of(img);
	save_track(img, f);
	std::memset(f, 0, sizeof(*f));
	reinterpret_cast<device_image_unload_func>(floppy_drive_base_routine(img, IMAGE_INFO_UNLOAD))(img);
}

} // anonymous namespace

void sony_set_lines(running_device *device, uint8_t data)
{
	const uint8_t old = sony.lines;
	sony.lines = data & 0x0f;
	// Only LSTRB going from low to high passes. The lines are stored before this test, so an edge
	// that comes while no drive is enabled is used up: enabling one later with LSTRB still high
	// runs nothing.
	if ((old & SONY_LSTRB) || !(sony.lines & SONY_LSTRB) || !sony.enabled)
		return;

	running_device *img = current_image(device->machine);
	if (img == nullptr)
		return;
	sony_drive_state *f = &sony_drives[sony.floppy_select];
	const bool disk = image_is_mounted(img);
	switch (sony_register(sony.lines, sony.sel))
	{
		case 0:
			f->flags &= uint8_t(~FLAG_STEP_OUT);
			break;
		case 1:
			f->flags |= FLAG_STEP_OUT;
			break;
		case 4:
			if (disk)
			{
				save_track(img, f);
				floppy_drive_seek(img, (f->flags & FLAG_STEP_OUT) ? -1 : +1);
				f->track_status &= uint8_t(~TRACK_LOADED);
			}
			break;
		case 8:
			// Zero means the motor is on; status register 8 returns this value as it stands, with
			// or without a disk.
			f->motor = 0;
			if (disk)
				floppy_drive_set_motor_line(img, 0);
			break;
		case 9:
			f->motor = 1;
			if (disk)
				floppy_drive_set_motor_line(img, 1);
			break;
		case 13:
			if (disk)
				image_unload(img);
			break;
	}
}

void sony_set_enable_lines(running_device *, int enable_mask)
{
	switch (enable_mask)
	{
		case 1:
			sony.enabled = 1;
			sony.floppy_select = 0;
			break;
		case 2:
			sony.enabled = 1;
			sony.floppy_select = 1;
			break;
		// Any mask but 1 or 2, so also both bits together, disables the drives and leaves
		// floppy_select at the last one.
		default:
			sony.enabled = 0;
			break;
	}
}

void sony_set_sel_line(running_device *, int sel)
{
	sony.sel = sel ? 1 : 0;
}

void sony_set_speed(int speed)
{
	sony.speed = speed;
}

int sony_read_status(running_device *device)
{
	if (((sony.lines & (SONY_CA1 | SONY_LSTRB)) == (SONY_CA1 | SONY_LSTRB)) || !sony.enabled)
		return 1;
	running_device *img = current_image(device->machine);
	if (img == nullptr)
		return 1;
	sony_drive_state *f = &sony_drives[sony.floppy_select];
	const bool disk = image_is_mounted(img);
	switch (sony_register(sony.lines, sony.sel))
	{
		case 0:
			return (f->flags & FLAG_STEP_OUT) ? 1 : 0;
		case 1:
			// Reading this register is what selects the head. The save comes before the flag
			// changes because save_track takes the head from that flag; the other order would
			// write the track to the wrong side.
			if (f->flags & FLAG_HEAD1)
			{
				save_track(img, f);
				f->flags &= uint8_t(~FLAG_HEAD1);
				f->track_status &= uint8_t(~TRACK_LOADED);
			}
			return 0;
		case 2:
			return disk ? 0 : 1;
		case 3:
			if (!(f->flags & FLAG_HEAD1))
			{
				save_track(img, f);
				f->flags |= FLAG_HEAD1;
				f->track_status &= uint8_t(~TRACK_LOADED);
			}
			return 0;
		case 4:
		case 5:
		case 7:
			return 1;
		case 6:
			return disk ? floppy_wpt_r(img) : 0;
		case 8:
			return f->motor;
		case 9:
			return disk ? floppy_get_heads_per_disk(floppy_drive_get_flopimg(img)) - 1 : 1;
		case 10:
		{
			running_device *cpu = device->machine->firstcpu;
			const uint32_t pc = (cpu != nullptr) ? uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC)) : 0;
			logerror("sony_status(): reading Track 0 pc=0x%08x\n", pc);
			return disk ? floppy_tk00_r(img) : 0;
		}
		case 14:
		{
			if (!disk)
				return 0;
			const attotime now = timer_current_time(device->machine);
			const double t = double(now.seconds) + double(now.attoseconds) * 1e-18;
			const double rpm = tach_rpm(floppy_drive_get_current_track(img));
			// A turn has 60 cycles of two halves: at 500 rpm that is 1000 half cycles a second, so
			// the bit flips every millisecond.
			return int(t / 60.0 * rpm * 60.0 * 2.0) & 1;
		}
		default:
			return 0;
	}
}

int sony_read_data(running_device *device)
{
	if (((sony.lines & (SONY_CA1 | SONY_LSTRB)) == (SONY_CA1 | SONY_LSTRB)) || !sony.enabled)
		return -1;
	running_device *img = current_image(device->machine);
	if (img == nullptr || !image_is_mounted(img))
		return -1;
	sony_drive_state *f = &sony_drives[sony.floppy_select];
	if (!load_track(img, f))
		return -1;
	return apple_gcr_read_byte(f->track, size_t(f->length), &f->position);
}

void sony_write_data(running_device *device, uint8_t data)
{
	running_device *img = current_image(device->machine);
	if (img == nullptr || !image_is_mounted(img))
		return;
	sony_drive_state *f = &sony_drives[sony.floppy_select];
	if (!load_track(img, f))
		return;
	apple_gcr_write_byte(f->track, size_t(f->length), &f->position, data);
	// The image itself receives the byte only when save_track next runs.
	f->track_status |= TRACK_DIRTY;
}

void sony_floppy_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_START:  info->f = reinterpret_cast<genf>(sony_start); break;
		case IMAGE_INFO_UNLOAD:  info->f = reinterpret_cast<genf>(sony_unload); break;
		case DEVICE_INFO_NAME:   std::strcpy(info->s, "Floppy Disk [Sony]"); break;
		default:                 floppy_drive_get_info(device, state, info); break;
	}
}
