// wd17xx.cpp - the WD17xx floppy disk controllers.
#include "wd17xx.h"

#include "chipvariant.h"
#include "drux/devices/flopdrv.h"
#include "drux/image.h"
#include "drux/machine/fdcstream.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

// Emulates the WD17xx command set with one timer per controller. A command write sets up the
// status and schedules a step; command_timer_callback does the disk work when the step fires, and
// sector, ID or track bytes then pass through the buffer and the data register at one per byte
// time, with DRQ marking each. Commands normally finish in complete, which drops BUSY and raises
// INTRQ, while a force interrupt stops the timer directly. All state lives in the device's
// wd17xx_state, which wd17xx_start_common must prepare before any other entry point is used.
const wd17xx_interface default_wd17xx_interface = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, { "floppy0", "floppy1", "floppy2", "floppy3" }
};

namespace {

enum
{
	TYPE_WD1770, TYPE_WD177X, TYPE_WD1771, TYPE_WD1772, TYPE_WD1773, TYPE_WD179X, TYPE_WD1793, TYPE_WD1795, TYPE_WD1797,
	TYPE_WD2793, TYPE_WD2797, TYPE_FD1793, TYPE_FD1797, TYPE_MB8877
};

// Bits 0x02, 0x04, 0x10 and 0x20 have two names each because their meaning depends on the last
// command; command_type tells wd17xx_status_r which set applies.
enum : uint8_t
{
	STA_BUSY = 0x01,
	STA_INDEX = 0x02,      // type I
	STA_DRQ = 0x02,        // types II and III
	STA_TRACK0 = 0x04,     // type I
	STA_LOST_DATA = 0x04,  // types II and III
	STA_CRC_ERROR = 0x08,
	STA_SEEK_ERROR = 0x10, // type I
	STA_RNF = 0x10,        // types II and III
	STA_HEAD_LOADED = 0x20,
	STA_RECORD_TYPE = 0x20,
	STA_WRITE_PROTECT = 0x40,
	STA_NOT_READY = 0x80
};

// what the command timer does when it fires
enum { STEP_NONE = 0, STEP_TYPE1_DONE, STEP_FIND_SECTOR, STEP_READ_ADDRESS, STEP_READ_TRACK, STEP_WRITE_TRACK, STEP_COMPLETE,
	   STEP_NEXT_BYTE };

// what the data register is moving
enum { XFER_NONE = 0, XFER_READ, XFER_WRITE_SECTOR, XFER_WRITE_TRACK };

// Must hold the longest transfer: a sector is at most 1024 bytes, and the track steps limit their
// length to this size.
constexpr int BUFFER_SIZE = 0x4000;
constexpr int MAX_COMPLETE_DELAY = 1000000;   // microseconds: a second
constexpr uint8_t NO_DRIVE = 0xff;     // the drive value with none selected

// The fields from track to buffer are registered for saved states. The callbacks, intf, type and
// timer are set up by wd17xx_start_common instead.
struct wd17xx_state
{
	devcb_resolved_read_line  in_dden_func;
	devcb_resolved_write_line out_intrq_func;
	devcb_resolved_write_line out_drq_func;
	const wd17xx_interface *intf;
	int32_t  type;
	uint8_t  track, sector, data, command, status;
	uint8_t  command_type;     // 1-4
	uint8_t  intrq, drq;
	int8_t   direction;        // +1 in, -1 out
	uint8_t  dden;             // the DDEN input: 0 double density
	uint8_t  side;
	uint8_t  drive;            // 0-3, or NO_DRIVE
	uint8_t  mr;
	int32_t  transfer;         // XFER_*
	int32_t  data_offset, data_count;
	int32_t  data_id;          // the sector's index on its track, for the write
	int32_t  pause_time;
	int32_t  complete_delay;   // microseconds
	uint8_t  buffer[BUFFER_SIZE];
	emu_timer *timer;
};

wd17xx_state *get_token(running_device *device)
{
	return static_cast<wd17xx_state *>(device->token);
}

// Seconds and the remainder are split because attotime stores them apart. A seek of 255 steps at
// 30 ms with settling is 7665012 us, which becomes 7 s and 665012 us.
attotime usec(int64_t n)
{
	return attotime_make(seconds_t(n / 1000000), attoseconds_t(n % 1000000) * (ATTOSECONDS_PER_SECOND / 1000000));
}

// For these types find_sector does not treat command bit 1 as a side-compare flag.
bool is_wd177x(const wd17xx_state *fdc)
{
	return fdc->type == TYPE_WD1770 || fdc->type == TYPE_WD177X || fdc->type == TYPE_WD1772 || fdc->type == TYPE_WD1773;
}

// Step rates r1 r0 in milliseconds (2 MHz clock on the WD179x family).
int step_ms(const wd17xx_state *fdc)
{
	static const int rates_179x[4] = { 6, 12, 20, 30 };
	static const int rates_1772[4] = { 6, 12, 2, 3 };
	// The rate comes from fdc->command, not from the byte passed to start_type1, so the command
	// register must be set first. Rate bits 3 mean 30 ms, or 3 ms on a WD1772.
	return (fdc->type == TYPE_WD1772 ? rates_1772 : rates_179x)[fdc->command & 3];
}

running_device *current_drive(running_device *device, wd17xx_state *fdc)
{
	if (fdc->drive > 3)
		return nullptr;   // none selected
	// A controller configured without an interface uses the default tags. A null tag in an
	// interface means that no drive is wired to that unit, and the caller gets null.
	const wd17xx_interface *intf = fdc->intf != nullptr ? fdc->intf : &default_wd17xx_interface;
	const char *tag = intf->floppy_drive_tags[fdc->drive];
	if (tag == nullptr)
		return nullptr;
	running_device *drive = machine_find_device(device->machine, tag);
	// a controller inside a device finds the drives beside it
	if (drive == nullptr && device->owner != nullptr)
		drive = device_find_subdevice(device->owner, tag);
	return drive;
}

bool drive_ready(running_device *drive)
{
	// Null is accepted, so the result of current_drive can be passed in untested.
	return drive != nullptr && floppy_drive_image_present(drive);
}

bool double_density(wd17xx_state *fdc)
{
	if (fdc->type == TYPE_WD1771)
		return false;
	// A configured DDEN input takes precedence over the level stored by wd17xx_dden_w. Either way,
	// level 0 means double density.
	if (fdc->in_dden_func.read != nullptr)
		return devcb_call_read_line(&fdc->in_dden_func) == 0;
	return fdc->dden == 0;
}

// One byte passes under the head every 32 us in double density, 64 us in
// single.
attotime byte_time(wd17xx_state *fdc)
{
	return usec(double_density(fdc) ? 32 : 64);
}

void set_intrq(wd17xx_state *fdc, int state)
{
	if (fdc->intrq != state)
	{
		fdc->intrq = uint8_t(state);
		devcb_call_write_line(&fdc->out_intrq_func, state);
	}
}

void set_drq(wd17xx_state *fdc, int state)
{
	if (state)
		fdc->status |= STA_DRQ;
	else
		fdc->status &= uint8_t(~STA_DRQ);
	if (fdc->drq != state)
	{
		fdc->drq = uint8_t(state);
		devcb_call_write_line(&fdc->out_drq_func, state);
	}
}

// The command ends: BUSY drops and INTRQ rises.
void complete(wd17xx_state *fdc)
{
	fdc->transfer = XFER_NONE;
	set_drq(fdc, 0);
	// BUSY drops before the INTRQ callback runs, so a handler that reads the status at once sees
	// the command finished. Error bits must be set before complete is called for the same reason.
	fdc->status &= uint8_t(~STA_BUSY);
	set_intrq(fdc, 1);
}

void schedule(wd17xx_state *fdc, attotime delay, int step)
{
	// There is a single timer, so arming it replaces whatever step was pending; a command has at
	// most one step outstanding.
	timer_arm_once(fdc->timer, delay, step);
}

// A transfer's byte is offered: DRQ rises and the next comes a byte later.
void offer_byte(wd17xx_state *fdc)
{
	if (fdc->transfer == XFER_READ)
		fdc->data = fdc->buffer[fdc->data_offset];
	set_drq(fdc, 1);
	schedule(fdc, byte_time(fdc), STEP_NEXT_BYTE);
}

// The first byte is offered at once, so a read must have filled the buffer already, and count must
// be from 1 to BUFFER_SIZE because nothing tests it here.
void start_transfer(wd17xx_state *fdc, int transfer, int count)
{
	fdc->transfer = transfer;
	fdc->data_count = count;
	fdc->data_offset = 0;
	offer_byte(fdc);
}

uint16_t crc_ccitt(uint16_t crc, uint8_t byte)
{
	// Works from the high bit down with the polynomial 0x1021; the caller supplies the start value
	// and feeds the bytes in disk order.
	crc ^= uint16_t(byte << 8);
	for (int b = 0; b < 8; b++)
		crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ 0x1021) : uint16_t(crc << 1);
	return crc;
}

// Searches the track for the sector of the track and sector registers
// (and the side, when the command compares it): two turns' worth of IDs.
bool find_sector(running_device *drive, wd17xx_state *fdc, chrn_id *found)
{
	// Command bit 1 enables the compare and bit 3 gives the side: 0x8a accepts only IDs whose H is
	// 1, while 0x88 accepts any H.
	const bool compare_side = !is_wd177x(fdc) && (fdc->command & 0x02) != 0;
	const int side_wanted = (fdc->command >> 3) & 1;
	for (int n = 0; n < 64; n++)
	{
		chrn_id id;
		if (!floppy_drive_get_next_id(drive, fdc->side, &id))
			return false;
		// The ID is compared with the track register, not with the head's real position, so a
		// register that disagrees with the disk ends in record not found.
		if (id.C == fdc->track && id.R == fdc->sector && (!compare_side || id.H == side_wanted))
		{
			*found = id;
			return true;
		}
	}
	return false;
}

// Serves sector reads and writes, told apart by command bit 5, and runs again for each sector of a
// multiple-sector command. The caller has already checked that the drive is ready.
void start_read_sector(running_device *device, wd17xx_state *fdc)
{
	running_device *drive = current_drive(device, fdc);
	chrn_id id;
	// A multiple-sector command also ends here: transfer_done keeps raising the sector register
	// until no ID matches. On a track with sectors 1 to 9, the search for 10 sets RNF.
	if (!find_sector(drive, fdc, &id))
	{
		fdc->status |= STA_RNF;
		complete(fdc);
		return;
	}
	// N = 2 gives 512 bytes. The mask limits the length to 1024, so an N of 6 is taken as 2.
	const int length = 128 << (id.N & 3);
	// Kept because a write reaches the disk only after its last byte, when commit_write needs to
	// know which sector was found.
	fdc->data_id = id.data_id;
	const bool writing = (fdc->command & 0x20) != 0;
	if (writing)
	{
		start_transfer(fdc, XFER_WRITE_SECTOR, length);
		return;
	}
	floppy_drive_read_sector_data(drive, fdc->side, id.data_id, fdc->buffer, length);
	// Neither flag stops the read: the data is still transferred and the status bits stay set for
	// the CPU to find.
	if (id.flags & ID_FLAG_DELETED_DATA)
		fdc->status |= STA_RECORD_TYPE;
	if (id.flags & ID_FLAG_CRC_ERROR_IN_DATA_FIELD)
		fdc->status |= STA_CRC_ERROR;
	start_transfer(fdc, XFER_READ, length);
}

// The last byte of a transfer: the next sector of a multiple-sector
// command, or the end.
void transfer_done(running_device *device, wd17xx_state *fdc)
{
	set_drq(fdc, 0);
	// data_offset now equals data_count. Clearing the transfer keeps wd17xx_data_w from storing at
	// that offset and satisfies wd17xx_check until the next transfer starts.
	fdc->transfer = XFER_NONE;
	if (fdc->command_type == 2 && (fdc->command & 0x10))
	{
		fdc->sector++;
		schedule(fdc, usec(fdc->complete_delay), STEP_FIND_SECTOR);
		return;
	}
	schedule(fdc, usec(fdc->complete_delay), STEP_COMPLETE);
	(void)device;
}

// A write's last byte: the sector or track goes to the disk.
void commit_write(running_device *device, wd17xx_state *fdc)
{
	running_device *drive = current_drive(device, fdc);
	if (!drive_ready(drive))
		return;
	// Command bit 0 selects the data mark, so 0xa1 writes the sector as deleted data.
	if (fdc->transfer == XFER_WRITE_SECTOR)
		floppy_drive_write_sector_data(drive, fdc->side, fdc->data_id, fdc->buffer, fdc->data_count,
		                               fdc->command & 0x01);
	else
	{
		int length = fdc->data_count;
		floppy_image *floppy = floppy_drive_get_flopimg(drive);
		// an image of sectors only takes the sectors the track's bytes lay down
		if (floppy != nullptr && floppy_callbacks(floppy)->write_track == nullptr)
			floppy_drive_write_sector_stream(drive, fdc->side, fdc->buffer, size_t(length));
		else
			floppy_drive_write_track_data(drive, fdc->side, fdc->buffer, &length);
	}
}

// A byte time has passed: a byte whose DRQ is still up was lost (a read's
// is overwritten by the next, a write takes 0 in its place).
void next_byte(running_device *device, wd17xx_state *fdc)
{
	// a byte time left from no transfer (a loaded one) moves nothing
	if (fdc->transfer == XFER_NONE)
		return;
	if (fdc->drq)
	{
		fdc->status |= STA_LOST_DATA;
		if (fdc->transfer != XFER_READ)
			fdc->buffer[fdc->data_offset] = 0;
	}
	// The pace does not depend on the CPU: a 512-byte sector in double density takes 512 x 32 us,
	// about 16.4 ms, even if no byte is collected.
	if (++fdc->data_offset < fdc->data_count)
	{
		offer_byte(fdc);
		return;
	}
	// The commit must come before transfer_done, which clears the transfer kind that commit_write
	// uses to choose between sector and track.
	if (fdc->transfer != XFER_READ)
		commit_write(device, fdc);
	transfer_done(device, fdc);
}

void type1_status(running_device *device, wd17xx_state *fdc)
{
	running_device *drive = current_drive(device, fdc);
	// Only the bits that belong to the command survive; track 0, index, write protect and not
	// ready are sampled again on each call, so a program can poll the status for index pulses.
	fdc->status &= uint8_t(STA_BUSY | STA_CRC_ERROR | STA_SEEK_ERROR | STA_HEAD_LOADED);
	if (!drive_ready(drive))
	{
		fdc->status |= STA_NOT_READY;
		return;
	}
	if (floppy_drive_get_current_track(drive) == 0)
		fdc->status |= STA_TRACK0;
	if (floppy_drive_get_flag_state(drive, FLOPPY_DRIVE_INDEX))
		fdc->status |= STA_INDEX;
	if (!image_is_writable(drive))
		fdc->status |= STA_WRITE_PROTECT;
}

void command_timer_callback(running_machine *, void *ptr, int32_t param)
{
	running_device *device = static_cast<running_device *>(ptr);
	wd17xx_state *fdc = get_token(device);
	// The drive is looked up again at each step and may be null, so each case that uses it tests
	// drive_ready first.
	running_device *drive = current_drive(device, fdc);
	switch (param)
	{
		case STEP_TYPE1_DONE:
			// verify: an ID of the track register's track must pass under the head
			if ((fdc->command & 0x04) && drive_ready(drive))
			{
				bool found = false;
				for (int n = 0; n < 64 && !found; n++)
				{
					chrn_id id;
					if (!floppy_drive_get_next_id(drive, fdc->side, &id))
						break;
					found = id.C == fdc->track;
				}
				// Running out of IDs, or finding none at all, counts as a failed verify. A drive
				// that is not ready skips the verify and is reported by type1_status instead.
				if (!found)
					fdc->status |= STA_SEEK_ERROR;
			}
			type1_status(device, fdc);
			complete(fdc);
			break;
		case STEP_FIND_SECTOR:
			if (!drive_ready(drive))
			{
				fdc->status |= STA_NOT_READY;
				complete(fdc);
			}
			else
				start_read_sector(device, fdc);
			break;
		case STEP_READ_ADDRESS:
		{
			chrn_id id;
			if (!drive_ready(drive) || !floppy_drive_get_next_id(drive, fdc->side, &id))
			{
				fdc->status |= drive_ready(drive) ? STA_RNF : STA_NOT_READY;
				complete(fdc);
				break;
			}
			// The two CRC bytes are calculated over the address mark and the four ID bytes. In
			// double density the three 0xa1 sync bytes count too, taking the start value 0xffff to
			// 0xcdb4 before the 0xfe.
			uint16_t crc = 0xffff;
			if (double_density(fdc))
				for (int i = 0; i < 3; i++)
					crc = crc_ccitt(crc, 0xa1);
			crc = crc_ccitt(crc, 0xfe);
			const uint8_t bytes[4] = { id.C, id.H, id.R, id.N };
			for (uint8_t b : bytes)
				crc = crc_ccitt(crc, b);
			std::memcpy(fdc->buffer, bytes, 4);
			fdc->buffer[4] = uint8_t(crc >> 8);
			fdc->buffer[5] = uint8_t(crc);
			fdc->sector = id.C;   // the ID's track goes to the sector register
			start_transfer(fdc, XFER_READ, 6);
			break;
		}
		case STEP_READ_TRACK:
		{
			// length goes in as the room in the buffer and comes back as the bytes read; zero or
			// less becomes record not found.
			int length = BUFFER_SIZE;
			if (drive_ready(drive))
				floppy_drive_read_track_data(drive, fdc->side, fdc->buffer, &length);
			else
				length = 0;
			if (length <= 0)
			{
				fdc->status |= drive_ready(drive) ? STA_RNF : STA_NOT_READY;
				complete(fdc);
				break;
			}
			start_transfer(fdc, XFER_READ, length);
			break;
		}
		case STEP_WRITE_TRACK:
		{
			if (!drive_ready(drive))
			{
				fdc->status |= STA_NOT_READY;
				complete(fdc);
				break;
			}
			int length = floppy_drive_get_track_size(drive, fdc->side);
			// The fallback is one turn at 300 rpm: 200 ms holds 6250 bytes at 32 us or 3125 at 64
			// us.
			if (length <= 0 || length > BUFFER_SIZE)
				length = double_density(fdc) ? 6250 : 3125;
			start_transfer(fdc, XFER_WRITE_TRACK, length);
			break;
		}
		case STEP_COMPLETE:
			complete(fdc);
			break;
		case STEP_NEXT_BYTE:
			next_byte(device, fdc);
			break;
		default:
			break;
	}
}

void start_type1(running_device *device, wd17xx_state *fdc, uint8_t data)
{
	running_device *drive = current_drive(device, fdc);
	fdc->command_type = 1;
	fdc->status = uint8_t(STA_BUSY | ((data & 0x08) ? STA_HEAD_LOADED : 0));
	int steps = 0;
	switch (data >> 5)
	{
		case 0:
			if (data & 0x10)
			{
				// seek: from the track register to the data register
				steps = int(fdc->data) - int(fdc->track);
				// The distance has to be taken before this overwrites the old track: from 10 to 40
				// it is 30 steps inward.
				fdc->track = fdc->data;
			}
			else
			{
				// restore: step out until track 0 (at most 255 steps)
				steps = -(drive != nullptr ? floppy_drive_get_current_track(drive) : 0);
				if (steps < -255)
					steps = -255;
				// The step count came from the drive's own position, not the track register, so a
				// restore brings the two back into agreement when they have drifted apart.
				fdc->track = 0;
			}
			// A seek that does not move leaves the direction alone, so a later plain step repeats
			// the last real movement.
			if (steps != 0)
				fdc->direction = steps > 0 ? 1 : -1;
			break;
		case 1:   // step in the last direction
			steps = fdc->direction;
			break;
		case 2:
			fdc->direction = 1;
			steps = 1;
			break;
		default:
			fdc->direction = -1;
			steps = -1;
			break;
	}
	// For restore and seek, bit 4 tells the two apart and is no update flag, hence the first test.
	// The register is 8 bits wide and wraps, so stepping out from 0 gives 255.
	if ((data >> 5) != 0 && (data & 0x10))   // the update flag
		fdc->track = uint8_t(fdc->track + steps);
	// The head moves immediately; only the end of the command is delayed to account for the
	// stepping time.
	if (drive != nullptr && steps != 0)
		floppy_drive_seek(drive, steps);
	const int count = steps < 0 ? -steps : steps;
	// Command 0x17 over 30 steps on a WD1793 takes 30 x 30 ms, plus 15 ms settling for bit 2, plus
	// the default 12 us: 915012 us in all. With no steps the command still completes later,
	// through the timer.
	const int64_t delay = int64_t(count) * step_ms(fdc) * 1000 + ((data & 0x04) ? 15000 : 0) + fdc->complete_delay;
	schedule(fdc, usec(delay), STEP_TYPE1_DONE);
}

// A transfer under way offers the byte at its offset: inside its count.
void wd17xx_check(running_machine *machine, void *param)
{
	const wd17xx_state *fdc = static_cast<const wd17xx_state *>(param);
	// offer_byte, next_byte and wd17xx_data_w index the buffer with this offset untested, so a
	// loaded state that breaks the rule has to be refused.
	if (fdc->transfer != XFER_NONE && fdc->data_offset >= fdc->data_count)
		state_refuse(machine, "the wd17xx's data offset");
}

void wd17xx_start_common(running_device *device, int type)
{
	wd17xx_state *fdc = get_token(device);
	fdc->type = type;
	fdc->intf = static_cast<const wd17xx_interface *>(device->baseconfig->static_config);
	if (fdc->intf != nullptr)
	{
		devcb_resolve_read_line(&fdc->in_dden_func, &fdc->intf->in_dden_func, device);
		devcb_resolve_write_line(&fdc->out_intrq_func, &fdc->intf->out_intrq_func, device);
		devcb_resolve_write_line(&fdc->out_drq_func, &fdc->intf->out_drq_func, device);
	}
	fdc->complete_delay = 12;
	fdc->direction = 1;
	// The reset input starts out released, so a first wd17xx_mr_w with 1 is not taken as a rising
	// edge.
	fdc->mr = 1;
	fdc->timer = timer_alloc(device->machine, command_timer_callback, device, __FILE__, __LINE__,
	                         "command_timer_callback");
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// Each row gives an element size and a count. A field that changes at run time needs a row
	// here, or loading a state leaves its old value in place.
	const struct { const char *name; void *field; uint32_t size; uint32_t count; } entries[] = {
		{ "wd17xx->track", &fdc->track, 1, 1 },         { "wd17xx->sector", &fdc->sector, 1, 1 },
		{ "wd17xx->data", &fdc->data, 1, 1 },           { "wd17xx->command", &fdc->command, 1, 1 },
		{ "wd17xx->status", &fdc->status, 1, 1 },       { "wd17xx->command_type", &fdc->command_type, 1, 1 },
		{ "wd17xx->intrq", &fdc->intrq, 1, 1 },         { "wd17xx->drq", &fdc->drq, 1, 1 },
		{ "wd17xx->direction", &fdc->direction, 1, 1 }, { "wd17xx->dden", &fdc->dden, 1, 1 },
		{ "wd17xx->side", &fdc->side, 1, 1 },           { "wd17xx->drive", &fdc->drive, 1, 1 },
		{ "wd17xx->mr", &fdc->mr, 1, 1 },               { "wd17xx->transfer", &fdc->transfer, 4, 1 },
		{ "wd17xx->data_offset", &fdc->data_offset, 4, 1 }, { "wd17xx->data_count", &fdc->data_count, 4, 1 },
		{ "wd17xx->data_id", &fdc->data_id, 4, 1 },     { "wd17xx->pause_time", &fdc->pause_time, 4, 1 },
		{ "wd17xx->complete_delay", &fdc->complete_delay, 4, 1 },
		{ "wd17xx->buffer", fdc->buffer, 1, BUFFER_SIZE },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	running_machine *machine = device->machine;
	state_require_index(machine, fdc->transfer, 4, "the wd17xx's transfer");
	state_require_range(machine, fdc->data_count, 0, BUFFER_SIZE, "the wd17xx's data count");
	// The offset may equal the full buffer size, because it rests at data_count after a transfer
	// ends. The callback registered below applies the stricter limit while a transfer is active.
	state_require_range(machine, fdc->data_offset, 0, BUFFER_SIZE, "the wd17xx's data offset");
	state_require_range(machine, fdc->complete_delay, 0, MAX_COMPLETE_DELAY, "the wd17xx's command delay");
	state_register_check_callback(machine, wd17xx_check, fdc);
}

void reset_registers(wd17xx_state *fdc)
{
	timer_set_enabled(fdc->timer, 0);
	fdc->transfer = XFER_NONE;
	// This is a restore at the slowest rate; the start_type1 call that follows a reset takes its
	// step rate from here.
	fdc->command = 0x03;
	fdc->command_type = 1;
	fdc->status = 0;
	fdc->sector = 1;
	set_drq(fdc, 0);
	set_intrq(fdc, 0);
}

void wd17xx_device_reset(running_device *device)
{
	wd17xx_reset(device);
}

} // anonymous namespace

uint8_t wd17xx_status_r(running_device *device, uint32_t)
{
	wd17xx_state *fdc = get_token(device);
	// Reading the status acknowledges the interrupt, so the line drops even if the command's
	// result is not examined.
	set_intrq(fdc, 0);
	running_device *drive = current_drive(device, fdc);
	if (fdc->command_type == 1)
		type1_status(device, fdc);
	else if (!drive_ready(drive))
		fdc->status |= STA_NOT_READY;
	else
		fdc->status &= uint8_t(~STA_NOT_READY);
	return fdc->status;
}

uint8_t wd17xx_track_r(running_device *device, uint32_t)
{
	return get_token(device)->track;
}

uint8_t wd17xx_sector_r(running_device *device, uint32_t)
{
	return get_token(device)->sector;
}

uint8_t wd17xx_data_r(running_device *device, uint32_t)
{
	wd17xx_state *fdc = get_token(device);
	// Dropping DRQ marks the byte as taken; if it is still up when the byte time ends, next_byte
	// records lost data. Outside a read transfer this returns the register and changes nothing.
	if (fdc->transfer == XFER_READ)
		set_drq(fdc, 0);
	return fdc->data;
}

void wd17xx_command_w(running_device *device, uint32_t, uint8_t data)
{
	wd17xx_state *fdc = get_token(device);
	// Tested before the busy check because this is the one command accepted while another is
	// running.
	if ((data & 0xf0) == 0xd0)
	{
		// force interrupt: ends any command; I3 (immediate) or an index
		// condition interrupts, 0xD0 alone does not
		const bool was_busy = (fdc->status & STA_BUSY) != 0;
		timer_set_enabled(fdc->timer, 0);
		fdc->transfer = XFER_NONE;
		set_drq(fdc, 0);
		fdc->status &= uint8_t(~STA_BUSY);
		if (!was_busy)
		{
			fdc->command_type = 1;
			fdc->status = 0;
		}
		fdc->command = data;
		if (data & 0x0f)
			set_intrq(fdc, 1);
		else
			set_intrq(fdc, 0);
		return;
	}
	if (fdc->status & STA_BUSY)
		return;   // only a force interrupt is taken while busy
	set_intrq(fdc, 0);
	fdc->command = data;
	running_device *drive = current_drive(device, fdc);
	if (drive != nullptr)
	{
		floppy_drive_set_motor_line(drive, 0);
		floppy_drive_set_ready_state(drive, 1, 0);
	}
	if ((data & 0x80) == 0)
	{
		start_type1(device, fdc, data);
		return;
	}
	fdc->status = STA_BUSY;
	fdc->command_type = (data & 0x40) ? 3 : 2;
	if (!drive_ready(drive))
	{
		fdc->status |= STA_NOT_READY;
		complete(fdc);
		return;
	}
	// Covers write sector, single or multiple (0xa0 to 0xbf), and write track (0xf0 to 0xff). A
	// protected disk ends the command here, before DRQ asks for any data.
	const bool write = (data & 0xe0) == 0xa0 || (data & 0xf0) == 0xf0;
	if (write && !image_is_writable(drive))
	{
		fdc->status |= STA_WRITE_PROTECT;
		complete(fdc);
		return;
	}
	const attotime delay = usec(((data & 0x04) ? 15000 : 0) + fdc->complete_delay);
	switch (data & 0xf0)
	{
		case 0xc0: schedule(fdc, delay, STEP_READ_ADDRESS); break;
		case 0xe0: schedule(fdc, delay, STEP_READ_TRACK); break;
		case 0xf0: schedule(fdc, delay, STEP_WRITE_TRACK); break;
		// Takes 0x80 to 0xb0, sector reads and writes alike; start_read_sector separates them
		// later.
		default:   schedule(fdc, delay, STEP_FIND_SECTOR); break;
	}
}

void wd17xx_track_w(running_device *device, uint32_t, uint8_t data)
{
	get_token(device)->track = data;
}

void wd17xx_sector_w(running_device *device, uint32_t, uint8_t data)
{
	get_token(device)->sector = data;
}

void wd17xx_data_w(running_device *device, uint32_t, uint8_t data)
{
	wd17xx_state *fdc = get_token(device);
	// The register is loaded even when no write is under way, since a seek takes its target track
	// from it.
	fdc->data = data;
	if (fdc->transfer != XFER_WRITE_SECTOR && fdc->transfer != XFER_WRITE_TRACK)
		return;
	// Only next_byte advances the offset, so a second write within the same byte time replaces the
	// first.
	fdc->buffer[fdc->data_offset] = data;
	set_drq(fdc, 0);
}

uint8_t wd17xx_r(running_device *device, uint32_t offset)
{
	switch (offset & 3)
	{
		case 0:  return wd17xx_status_r(device, 0);
		case 1:  return wd17xx_track_r(device, 0);
		case 2:  return wd17xx_sector_r(device, 0);
		default: return wd17xx_data_r(device, 0);
	}
}

void wd17xx_w(running_device *device, uint32_t offset, uint8_t data)
{
	switch (offset & 3)
	{
		case 0:  wd17xx_command_w(device, 0, data); break;
		case 1:  wd17xx_track_w(device, 0, data); break;
		case 2:  wd17xx_sector_w(device, 0, data); break;
		default: wd17xx_data_w(device, 0, data); break;
	}
}

void wd17xx_set_drive(running_device *device, uint8_t drive)
{
	// The mask means that this call always selects one of four units; only wd17xx_deselect_drive
	// leaves none selected. Steps still to come in a running command use the new selection.
	get_token(device)->drive = drive & 3;
}

void wd17xx_deselect_drive(running_device *device)
{
	get_token(device)->drive = NO_DRIVE;
}

void wd17xx_set_side(running_device *device, uint8_t side)
{
	get_token(device)->side = side & 1;
}

void wd17xx_dden_w(running_device *device, int state)
{
	wd17xx_state *fdc = get_token(device);
	if (fdc->in_dden_func.read != nullptr)
	{
		logerror("wd17xx: DDEN write ignored with a DDEN input configured\n");
		return;
	}
	fdc->dden = state ? 1 : 0;
}

void wd17xx_mr_w(running_device *device, int state)
{
	wd17xx_state *fdc = get_token(device);
	state = state ? 1 : 0;
	// A low level resets the registers on every call, but the restore starts only on the change
	// from low to high. The old level is therefore stored last.
	if (!state)
		reset_registers(fdc);
	else if (!fdc->mr)
		start_type1(device, fdc, 0x03);   // the rising edge restores to track 0
	fdc->mr = uint8_t(state);
}

void wd17xx_reset(running_device *device)
{
	wd17xx_state *fdc = get_token(device);
	// Has the effect of a full low and high pulse on the reset input, without touching mr. The
	// registers must be cleared first, because that stops the timer which the restore then arms.
	reset_registers(fdc);
	start_type1(device, fdc, 0x03);
}

void wd17xx_set_pause_time(running_device *device, int usec_time)
{
	get_token(device)->pause_time = usec_time;
}

void wd17xx_set_complete_command_delay(running_device *device, int usec_time)
{
	get_token(device)->complete_delay = usec_time < 0 ? 0 : usec_time;
}

namespace {

// Holds the answers that are the same for every chip type; the token size covers the whole
// wd17xx_state, buffer included.
void get_info_common(uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(wd17xx_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(wd17xx_device_reset); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "WD17xx"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/wd17xx.cpp"); break;
	}
}

} // anonymous namespace

// The variants share one start routine and differ in the type passed to it, which affects step
// rates, the side compare and density. Types that none of those tests name, such as WD1793 and
// MB8877, behave alike.
CHIP_VARIANT_GET_INFO(wd1770, wd17xx_start_common, TYPE_WD1770, "WD1770")
CHIP_VARIANT_GET_INFO(wd177x, wd17xx_start_common, TYPE_WD177X, "WD177x")
CHIP_VARIANT_GET_INFO(wd1771, wd17xx_start_common, TYPE_WD1771, "WD1771")
CHIP_VARIANT_GET_INFO(wd1772, wd17xx_start_common, TYPE_WD1772, "WD1772")
CHIP_VARIANT_GET_INFO(wd1773, wd17xx_start_common, TYPE_WD1773, "WD1773")
CHIP_VARIANT_GET_INFO(wd179x, wd17xx_start_common, TYPE_WD179X, "WD179x")
CHIP_VARIANT_GET_INFO(wd1793, wd17xx_start_common, TYPE_WD1793, "WD1793")
CHIP_VARIANT_GET_INFO(wd1795, wd17xx_start_common, TYPE_WD1795, "WD1795")
CHIP_VARIANT_GET_INFO(wd1797, wd17xx_start_common, TYPE_WD1797, "WD1797")
CHIP_VARIANT_GET_INFO(wd2793, wd17xx_start_common, TYPE_WD2793, "WD2793")
CHIP_VARIANT_GET_INFO(wd2797, wd17xx_start_common, TYPE_WD2797, "WD2797")
CHIP_VARIANT_GET_INFO(fd1793, wd17xx_start_common, TYPE_FD1793, "FD1793")
CHIP_VARIANT_GET_INFO(fd1797, wd17xx_start_common, TYPE_FD1797, "FD1797")
CHIP_VARIANT_GET_INFO(mb8877, wd17xx_start_common, TYPE_MB8877, "MB8877")
