// i8271.cpp - the Intel 8271 floppy disk controller.
//
// A command runs as a chain of steps on one timer: the seek, the search for
// each sector, then one byte every 64 us until the sector has passed.
#include "i8271.h"

#include "drux/devices/flopdrv.h"
#include "drux/image.h"
#include "emu/machine.h"
#include "emu/machine/chipsave.h"
#include "emu/timer.h"

#include <algorithm>
#include <cstring>

namespace {

// Runs floppy commands as a state machine: register writes collect a command and its parameters,
// and the last one calls execute, which answers at once or picks an xfer kind and starts the seek.
// From there timer_callback drives the disk commands: sector_step finds the sector and fills or
// awaits the buffer, byte steps advance the offset while the data handlers take or supply bytes,
// and next_sector rearms the timer or calls finish. The steps share i8271_state and its single
// timer, so one command runs at a time.
enum : uint8_t
{
	ST_BUSY = 0x80,
	ST_CMD_FULL = 0x40,
	ST_PARAM_FULL = 0x20,
	ST_RESULT_FULL = 0x10,
	ST_INT = 0x08,
	ST_DATA_REQUEST = 0x04
};

// RES_DELETED is a flag added to another code; the rest are whole codes. A sector not found after
// a deleted one has passed gives 0x18 | 0x20 = 0x38.
enum : uint8_t
{
	RES_GOOD = 0x00,
	RES_LATE_DMA = 0x0a,
	RES_DATA_CRC = 0x0e,
	RES_NOT_READY = 0x10,
	RES_WRITE_PROTECT = 0x12,
	RES_TRACK0_NOT_FOUND = 0x14,
	RES_SECTOR_NOT_FOUND = 0x18,
	RES_DELETED = 0x20
};

enum : uint8_t
{
	CMD_WRITE_128 = 0x0a,
	CMD_WRITE = 0x0b,
	CMD_WRITE_DELETED_128 = 0x0e,
	CMD_WRITE_DELETED = 0x0f,
	CMD_READ_128 = 0x12,
	CMD_READ = 0x13,
	CMD_READ_ALL_128 = 0x16,
	CMD_READ_ALL = 0x17,
	CMD_READ_ID = 0x1b,
	CMD_VERIFY = 0x1f,
	CMD_FORMAT = 0x23,
	CMD_SEEK = 0x29,
	CMD_DRIVE_STATUS = 0x2c,
	CMD_SPECIFY = 0x35,
	CMD_WRITE_SPECIAL = 0x3a,
	CMD_READ_SPECIAL = 0x3d
};

// What a command does once its head is on the track.
enum { XFER_NONE = 0, XFER_READ, XFER_WRITE, XFER_VERIFY, XFER_READ_ID, XFER_FORMAT, XFER_SEEK };

// What the timer does when it fires.
enum { STEP_SEEK_DONE = 1, STEP_SECTOR, STEP_BYTE };

constexpr int64_t BYTE_US = 64;         // single density: 125 kbit/s
constexpr int64_t SECTOR_GAP_US = 500;  // from one sector's end to the next ID
// The largest sector a three-bit size code can name, 16384 bytes, so a masked code cannot overrun
// the buffer.
constexpr int BUFFER_SIZE = 128 << 7;
constexpr int ID_SEARCH = 64;           // IDs looked at before a sector is not found

struct i8271_state
{
	devcb_resolved_write_line out_int;
	devcb_resolved_write_line out_drq;
	const i8271_interface *   intf;
	emu_timer *               timer;

	uint8_t command;          // as written, with the drive select bits
	uint8_t params[5];
	uint8_t param_count;
	uint8_t params_needed;
	uint8_t status;           // busy, full and request bits; the interrupt bit follows the line
	uint8_t result;
	uint8_t intr, drq;        // the output lines
	// Latch of the data register: it keeps the last byte offered or written, and a read returns it
	// even when no byte is pending.
	uint8_t data;
	uint8_t reset_held;

	// special registers
	uint8_t mode;             // 0x17: bit 0 non-DMA
	uint8_t drive_out;        // 0x23: 7-6 select, 5 side
	uint8_t bad_tracks[2][2]; // 0x10/0x11, 0x18/0x19
	// Physical track numbers, one per drive, from which seek counts its steps. The host can
	// overwrite them through specify or the special registers.
	uint8_t current_track[2]; // 0x12, 0x1a
	uint8_t scan_sector;      // 0x06
	uint8_t scan_count[2];    // 0x13 (low), 0x14 (high)
	uint8_t step_rate, settle_time, head_load;

	// the command under way
	uint8_t drive;            // 0, 1 or 0xff for none
	// count holds the sectors or IDs still to go; sector moves up by one as each of them passes.
	uint8_t track, sector, count, size_code;
	uint8_t result_flags;     // RES_DELETED when a deleted sector was met
	uint8_t stop_after;       // a read data command met a deleted sector
	uint8_t byte_pending;     // a byte offered and not yet taken
	int32_t xfer;
	int32_t offset, length;
	// The image's handle for the sector found, kept from sector_step until transfer_done writes
	// the buffer back.
	int32_t data_id;
	int32_t stored;           // bytes of the transfer that the image's sector holds
	uint8_t buffer[BUFFER_SIZE];
};

i8271_state *get_token(running_device *device)
{
	return chip_token<i8271_state>(device);
}

attotime usec(int64_t n)
{
	// Splits whole seconds from the remainder, so 2040000 us becomes 2 s plus 40000 us in
	// attoseconds.
	return attotime_make(seconds_t(n / 1000000), attoseconds_t(n % 1000000) * (ATTOSECONDS_PER_SECOND / 1000000));
}

// Parameters of each command (low six bits); -1 for none of ours.
int parameter_count(uint8_t command)
{
	// The drive select bits are masked off first: 0x53 is command 0x13 on drive 0 and takes three
	// parameters.
	switch (command & 0x3f)
	{
		case CMD_DRIVE_STATUS: return 0;
		case CMD_SEEK: case CMD_READ_SPECIAL: return 1;
		case CMD_WRITE_128: case CMD_WRITE_DELETED_128: case CMD_READ_128: case CMD_READ_ALL_128: case CMD_WRITE_SPECIAL:
			return 2;
		case CMD_WRITE: case CMD_WRITE_DELETED: case CMD_READ: case CMD_READ_ALL: case CMD_READ_ID: case CMD_VERIFY:
			return 3;
		case CMD_SPECIFY: return 4;
		case CMD_FORMAT: return 5;
		default: return -1;
	}
}

running_device *drive_device(running_device *device, i8271_state *fdc, int drive)
{
	// No drive selected (0xff), no interface and no tag all give null, which the callers treat
	// like a drive that is not ready.
	if (drive < 0 || drive > 1 || fdc->intf == nullptr || fdc->intf->floppy_drive_tags[drive] == nullptr)
		return nullptr;
	const char *tag = fdc->intf->floppy_drive_tags[drive];
	running_device *img = machine_find_device(device->machine, tag);
	// The tag is looked up across the machine first and among the owner's subdevices second.
	if (img == nullptr && device->owner != nullptr)
		img = device_find_subdevice(device->owner, tag);
	return img;
}

bool drive_ready(running_device *img)
{
	return img != nullptr && floppy_drive_image_present(img);
}

int side_of(const i8271_state *fdc)
{
	return (fdc->drive_out >> 5) & 1;
}

void update_int(i8271_state *fdc, int state)
{
	// The status bit is rewritten on every call, but the callback runs only when the level
	// changes, so the listener sees edges and no repeats.
	if (state)
		fdc->status |= ST_INT;
	else
		fdc->status &= uint8_t(~ST_INT);
	if (fdc->intr != state)
	{
		fdc->intr = uint8_t(state);
		devcb_call_write_line(&fdc->out_int, state);
	}
}

void update_drq(i8271_state *fdc, int state)
{
	if (fdc->drq != state)
	{
		fdc->drq = uint8_t(state);
		devcb_call_write_line(&fdc->out_drq, state);
	}
}

// A byte is wanted or offered: the DMA request, or the non-DMA request bit
// with the interrupt.
void request_byte(i8271_state *fdc, int state)
{
	if (fdc->mode & 1)
	{
		if (state)
			fdc->status |= ST_DATA_REQUEST;
		else
			fdc->status &= uint8_t(~ST_DATA_REQUEST);
		update_int(fdc, state);
	}
	else
		update_drq(fdc, state);
}

// The command ends with a result: with the interrupt for the disk
// commands, without it for the register reads.
void finish(i8271_state *fdc, uint8_t result, bool interrupt = true)
{
	timer_set_enabled(fdc->timer, 0);
	// In non-DMA mode dropping the request also lowers the interrupt, so this has to come before
	// update_int raises it for the result. The other way round the host would miss the end of the
	// command.
	if (fdc->byte_pending)
		request_byte(fdc, 0);
	fdc->byte_pending = 0;
	fdc->xfer = XFER_NONE;
	fdc->result = result;
	fdc->status = uint8_t((fdc->status & ~(ST_BUSY | ST_CMD_FULL | ST_PARAM_FULL | ST_DATA_REQUEST)) | ST_RESULT_FULL);
	if (interrupt)
		update_int(fdc, 1);
}

// The command ends without a result.
void end_quietly(i8271_state *fdc)
{
	fdc->xfer = XFER_NONE;
	fdc->status &= uint8_t(~(ST_BUSY | ST_CMD_FULL | ST_PARAM_FULL));
}

// The physical track of a logical one: the surface's bad tracks are passed
// over.
int physical_track(const i8271_state *fdc, int surface, int logical)
{
	int bad[2] = { fdc->bad_tracks[surface][0], fdc->bad_tracks[surface][1] };
	// The order matters, because skipping the lower bad track can push the number onto the higher
	// one. With bad tracks 5 and 9, logical 8 becomes 9 and then 10; tested as 9 and then 5 it
	// would stop at 9, a bad track.
	if (bad[0] > bad[1])
		std::swap(bad[0], bad[1]);
	int track = logical;
	for (int b : bad)
		if (b != 0xff && track >= b)
			track++;
	// The result is stored in the eight-bit current track, so it is capped there.
	return std::min(track, 255);
}

// The next ID on the track whose track and sector are the command's.
bool find_sector(running_device *img, i8271_state *fdc, chrn_id *found)
{
	for (int n = 0; n < ID_SEARCH; n++)
	{
		chrn_id id;
		if (!floppy_drive_get_next_id(img, side_of(fdc), &id))
			return false;
		// Head and size are not compared, so a sector of another length still matches and
		// sector_step clips the transfer to it.
		if (id.C == fdc->track && id.R == fdc->sector)
		{
			*found = id;
			return true;
		}
	}
	return false;
}

void offer_byte(i8271_state *fdc)
{
	if (fdc->xfer == XFER_READ || fdc->xfer == XFER_READ_ID)
		fdc->data = fdc->buffer[fdc->offset];
	// The byte is latched and marked pending before the request goes out, so a handler that
	// answers from inside the request callback finds it ready to take.
	fdc->byte_pending = 1;
	request_byte(fdc, 1);
	// One byte time is both the pace and the deadline. Taking the byte early does not bring the
	// next one forward, because the timer alone moves the offset.
	timer_arm_once(fdc->timer, usec(BYTE_US), STEP_BYTE);
}

void start_transfer(i8271_state *fdc, int length)
{
	fdc->offset = 0;
	fdc->length = length;
	offer_byte(fdc);
}

// The next sector of the command, or its end.
void next_sector(i8271_state *fdc)
{
	// count is at least 1 here, since execute ends a command with a zero count before the seek; a
	// zero would wrap to 255.
	fdc->sector++;
	fdc->count--;
	if (fdc->count == 0 || fdc->stop_after)
		finish(fdc, fdc->result_flags);
	else
		timer_arm_once(fdc->timer, usec(SECTOR_GAP_US), STEP_SECTOR);
}

int sector_bytes(const i8271_state *fdc)
{
	return 128 << (fdc->size_code & 7);
}

// The format command's IDs are in: each sector's data field is filled.
void format_track(running_device *img, i8271_state *fdc)
{
	// The buffer holds four bytes per sector in the order track, head, sector, size. Only the
	// sector number is matched against the image, and the layout of the track stays as it is.
	for (int i = 0; i + 4 <= fdc->length; i += 4)
	{
		const uint8_t *want = fdc->buffer + i;
		bool done = false;
		for (int n = 0; n < ID_SEARCH && !done; n++)
		{
			chrn_id id;
			if (!floppy_drive_get_next_id(img, side_of(fdc), &id))
				break;
			if (id.R != want[2])
				continue;
			// the image keeps its own sector lengths
			uint8_t fill[BUFFER_SIZE];
			// The shorter length wins: a requested size code of 2 (512 bytes) on a 256-byte sector
			// fills 256 bytes.
			const int length = std::min(128 << (want[3] & 7), 128 << (id.N & 7));
			std::memset(fill, 0xe5, size_t(length));
			floppy_drive_write_sector_data(img, side_of(fdc), id.data_id, fill, length, 0);
			done = true;
		}
		if (!done)
			logerror("i8271: format: sector %d is not on the image's track\n", want[2]);
	}
}

// The bytes of a sector (or its IDs) have all passed.
void transfer_done(running_device *device, i8271_state *fdc)
{
	running_device *img = drive_device(device, fdc, fdc->drive);
	switch (fdc->xfer)
	{
		// The image is written only after the sector's last byte has come in, so a write that ends
		// with late DMA leaves the current sector untouched while earlier ones stay written.
		case XFER_WRITE:
			if (drive_ready(img))
				floppy_drive_write_sector_data(img, side_of(fdc), fdc->data_id, fdc->buffer, fdc->stored,
				                               (fdc->command & 0x3f) == CMD_WRITE_DELETED ||
				                                   (fdc->command & 0x3f) == CMD_WRITE_DELETED_128);
			next_sector(fdc);
			break;
		case XFER_FORMAT:
			if (drive_ready(img))
				format_track(img, fdc);
			finish(fdc, RES_GOOD);
			break;
		default:
			next_sector(fdc);
			break;
	}
}

// The head is over the track: the command's next sector (or ID).
void sector_step(running_device *device, i8271_state *fdc)
{
	running_device *img = drive_device(device, fdc, fdc->drive);
	// Tested again for each sector, so a disk gone since execute ends the command here.
	if (!drive_ready(img))
	{
		finish(fdc, RES_NOT_READY);
		return;
	}
	if (fdc->xfer == XFER_READ_ID)
	{
		chrn_id id;
		// Read ID takes whichever ID comes next, without comparing track or sector.
		if (!floppy_drive_get_next_id(img, side_of(fdc), &id))
		{
			finish(fdc, RES_SECTOR_NOT_FOUND);
			return;
		}
		const uint8_t bytes[4] = { id.C, id.H, id.R, id.N };
		std::memcpy(fdc->buffer, bytes, 4);
		start_transfer(fdc, 4);
		return;
	}
	chrn_id id;
	if (!find_sector(img, fdc, &id))
	{
		finish(fdc, uint8_t(RES_SECTOR_NOT_FOUND | fdc->result_flags));
		return;
	}
	// a transfer longer than the image's sector stops at its end on the image
	const int length = sector_bytes(fdc);
	fdc->data_id = id.data_id;
	// With size code 1 on a 128-byte sector, 256 bytes pass between host and chip but only 128 are
	// read from or written to the image.
	fdc->stored = std::min(length, 128 << (id.N & 7));
	switch (fdc->xfer)
	{
		case XFER_WRITE:
			start_transfer(fdc, length);
			break;
		case XFER_READ:
		case XFER_VERIFY:
		{
			// Tested before any data is offered, so the host gets no bytes of such a sector. A
			// deleted mark on the same sector is not added to the result either.
			if (id.flags & ID_FLAG_CRC_ERROR_IN_DATA_FIELD)
			{
				finish(fdc, uint8_t(RES_DATA_CRC | fdc->result_flags));
				return;
			}
			if (id.flags & ID_FLAG_DELETED_DATA)
			{
				fdc->result_flags |= RES_DELETED;
				const uint8_t cmd = fdc->command & 0x3f;
				// The deleted sector itself is still transferred in full; next_sector looks at
				// stop_after once it has passed. Verify and the read-all commands set the flag and
				// carry on.
				if (cmd == CMD_READ || cmd == CMD_READ_128)
					fdc->stop_after = 1;
			}
			if (fdc->xfer == XFER_VERIFY)
			{
				fdc->length = length;
				// Verify makes no byte requests: one timer shot covers the whole sector, 128 * 64
				// = 8192 us for the smallest.
				timer_arm_once(fdc->timer, usec(BYTE_US * length), STEP_BYTE);
				return;
			}
			// Clears what the previous sector left, so the part of a transfer beyond the image's
			// sector reads as zeros.
			std::memset(fdc->buffer, 0, size_t(length));
			floppy_drive_read_sector_data(img, side_of(fdc), id.data_id, fdc->buffer, fdc->stored);
			start_transfer(fdc, length);
			break;
		}
		default:
			break;
	}
}

void timer_callback(running_machine *, void *ptr, int32_t param)
{
	running_device *device = static_cast<running_device *>(ptr);
	i8271_state *fdc = get_token(device);
	switch (param)
	{
		case STEP_SEEK_DONE:
			if (fdc->xfer == XFER_SEEK)
			{
				running_device *img = drive_device(device, fdc, fdc->drive);
				if (!drive_ready(img))
					finish(fdc, RES_NOT_READY);
				else if (fdc->track == 0 && floppy_drive_get_current_track(img) != 0)
					finish(fdc, RES_TRACK0_NOT_FOUND);
				else
					finish(fdc, RES_GOOD);
			}
			else if (fdc->xfer == XFER_FORMAT)
				start_transfer(fdc, 4 * fdc->count);
			else
				sector_step(device, fdc);
			break;
		case STEP_SECTOR:
			sector_step(device, fdc);
			break;
		case STEP_BYTE:
			// For verify this step marks the end of a whole sector, and no offset is involved.
			if (fdc->xfer == XFER_VERIFY)
			{
				next_sector(fdc);
				break;
			}
			// Still pending after its 64 us means the host took or supplied nothing in time. For a
			// write the buffer would otherwise keep a stale byte at this offset.
			if (fdc->byte_pending)
			{
				finish(fdc, uint8_t(RES_LATE_DMA | fdc->result_flags));
				break;
			}
			if (++fdc->offset < fdc->length)
				offer_byte(fdc);
			else
				transfer_done(device, fdc);
			break;
		default:
			break;
	}
}

// Steps to the command's track and fires STEP_SEEK_DONE when the head has
// settled.
void seek(running_device *device, i8271_state *fdc)
{
	running_device *img = drive_device(device, fdc, fdc->drive);
	int steps = 0;
	if (img != nullptr)
	{
		// Bad tracks and current track are indexed by drive number. A non-null image device means
		// the drive is 0 or 1, so the index is in range.
		const int surface = fdc->drive;
		// Track 0 is reached from the drive's own position, so it brings register and head back
		// together even if the register was wrong. Other tracks count from the register, and an
		// overwritten register shifts where the head lands.
		if (fdc->track == 0)
			steps = -std::min(floppy_drive_get_current_track(img), 255);   // out until track 0
		else
			steps = physical_track(fdc, surface, fdc->track) - fdc->current_track[surface];
		if (steps != 0)
			floppy_drive_seek(img, steps);
		fdc->current_track[surface] = uint8_t(fdc->track == 0 ? 0 : physical_track(fdc, surface, fdc->track));
	}
	const int64_t count = steps < 0 ? -steps : steps;
	// Times are in 2 ms units: 6 steps at rate 3 with settle time 5 take 36000 + 10000 = 46000 us.
	// With no steps the delay is zero, but the timer still fires, so the command goes on through
	// the same path.
	const int64_t delay_us = count * fdc->step_rate * 2000 + (count != 0 ? fdc->settle_time * 2000 : 0);
	timer_arm_once(fdc->timer, usec(delay_us), STEP_SEEK_DONE);
}

uint8_t drive_status(running_device *device, i8271_state *fdc)
{
	running_device *img = drive_device(device, fdc, fdc->drive);
	// The two ready bits cover both drives; track 0, write protect and index describe the selected
	// one. A write-protected disk on track 0 of selected drive 0, with drive 1 empty and no index,
	// gives 0x04 | 0x02 | 0x08 = 0x0e.
	uint8_t st = 0;
	if (drive_ready(drive_device(device, fdc, 0)))
		st |= 0x04;
	if (drive_ready(drive_device(device, fdc, 1)))
		st |= 0x40;
	if (img != nullptr)
	{
		if (floppy_drive_get_current_track(img) == 0)
			st |= 0x02;
		if (drive_ready(img) && !image_is_writable(img))
			st |= 0x08;
		if (floppy_drive_get_flag_state(img, FLOPPY_DRIVE_INDEX))
			st |= 0x10;
	}
	return st;
}

uint8_t *special_register(i8271_state *fdc, uint8_t reg)
{
	// Reads and writes share this map, so a register added here becomes both readable and
	// writable. Null means the number is not held, and callers test for it.
	switch (reg)
	{
		case 0x06: return &fdc->scan_sector;
		case 0x10: return &fdc->bad_tracks[0][0];
		case 0x11: return &fdc->bad_tracks[0][1];
		case 0x12: return &fdc->current_track[0];
		case 0x13: return &fdc->scan_count[0];
		case 0x14: return &fdc->scan_count[1];
		case 0x17: return &fdc->mode;
		case 0x18: return &fdc->bad_tracks[1][0];
		case 0x19: return &fdc->bad_tracks[1][1];
		case 0x1a: return &fdc->current_track[1];
		case 0x23: return &fdc->drive_out;
		default: return nullptr;
	}
}

void execute(running_device *device, i8271_state *fdc)
{
	const uint8_t cmd = fdc->command & 0x3f;
	const uint8_t *p = fdc->params;
	switch (cmd)
	{
		case CMD_SPECIFY:
			// The first parameter chooses what the other three load: 0x0d the drive timings, 0x10
			// or 0x18 one drive's bad tracks and current track.
			if (p[0] == 0x0d)
			{
				fdc->step_rate = p[1];
				fdc->settle_time = p[2];
				fdc->head_load = p[3];
			}
			else if (p[0] == 0x10 || p[0] == 0x18)
			{
				const int surface = p[0] == 0x18 ? 1 : 0;
				fdc->bad_tracks[surface][0] = p[1];
				fdc->bad_tracks[surface][1] = p[2];
				fdc->current_track[surface] = p[3];
			}
			else
				logerror("i8271: specify %02x is not one of ours\n", p[0]);
			end_quietly(fdc);
			return;
		case CMD_WRITE_SPECIAL:
		{
			uint8_t *reg = special_register(fdc, p[0]);
			if (reg != nullptr)
				*reg = p[1];
			else
				logerror("i8271: write to special register %02x ignored\n", p[0]);
			end_quietly(fdc);
			return;
		}
		case CMD_READ_SPECIAL:
		{
			const uint8_t *reg = special_register(fdc, p[0]);
			// Register 0x22 has no storage and is answered from the drives; other unknown
			// registers read 0. No interrupt is raised, so the host sees only the result full bit.
			finish(fdc, p[0] == 0x22 ? drive_status(device, fdc) : reg != nullptr ? *reg : 0x00, false);
			return;
		}
		case CMD_DRIVE_STATUS:
			finish(fdc, drive_status(device, fdc), false);
			return;
		default:
			break;
	}

	// the disk commands
	fdc->track = p[0];
	// A seek has one parameter, so this picks up a leftover of an earlier command; nothing on the
	// seek path reads it. The defaults below describe the 128-byte commands, one sector of size
	// code 0.
	fdc->sector = p[1];
	fdc->size_code = 0;
	fdc->count = 1;
	fdc->result_flags = 0;
	fdc->stop_after = 0;
	switch (cmd)
	{
		case CMD_WRITE: case CMD_WRITE_DELETED: case CMD_READ: case CMD_READ_ALL: case CMD_VERIFY: case CMD_READ_ID:
			// For a read, 0x2a means size code 1 and count 10, ten sectors of 256 bytes. Read ID
			// takes the whole byte as its count, so there 0x2a is 42 IDs.
			fdc->size_code = uint8_t(p[2] >> 5);
			fdc->count = uint8_t(p[2] & 0x1f);
			if (cmd == CMD_READ_ID)
				fdc->count = p[2];
			break;
		case CMD_FORMAT:
			fdc->size_code = uint8_t(p[2] >> 5);
			fdc->count = uint8_t(p[2] & 0x1f);
			break;
		default:
			break;
	}
	switch (cmd)
	{
		case CMD_SEEK: fdc->xfer = XFER_SEEK; break;
		case CMD_WRITE_128: case CMD_WRITE: case CMD_WRITE_DELETED_128: case CMD_WRITE_DELETED: fdc->xfer = XFER_WRITE; break;
		case CMD_VERIFY: fdc->xfer = XFER_VERIFY; break;
		case CMD_READ_ID: fdc->xfer = XFER_READ_ID; break;
		case CMD_FORMAT: fdc->xfer = XFER_FORMAT; break;
		default: fdc->xfer = XFER_READ; break;
	}
	running_device *img = drive_device(device, fdc, fdc->drive);
	if (img != nullptr)
	{
		floppy_drive_set_motor_line(img, 0);
		floppy_drive_set_ready_state(img, 1, 0);
	}
	// These early ends run inside the write of the last parameter, before the head moves, and a
	// missing disk is reported ahead of write protection.
	if (!drive_ready(img))
	{
		finish(fdc, RES_NOT_READY);
		return;
	}
	if ((fdc->xfer == XFER_WRITE || fdc->xfer == XFER_FORMAT) && !image_is_writable(img))
	{
		finish(fdc, RES_WRITE_PROTECT);
		return;
	}
	// A zero count ends as good without a transfer; a seek is let through because its count has no
	// meaning.
	if (fdc->count == 0 && fdc->xfer != XFER_SEEK)
	{
		finish(fdc, RES_GOOD);
		return;
	}
	seek(device, fdc);
}

void command_w(running_device *device, i8271_state *fdc, uint8_t data)
{
	if (fdc->status & ST_BUSY)
	{
		logerror("i8271: command %02x written while busy, ignored\n", data);
		return;
	}
	const int count = parameter_count(data);
	// An unknown command returns before anything changes, so an unread result and its status bit
	// survive it.
	if (count < 0)
	{
		logerror("i8271: unknown command %02x ignored\n", data);
		return;
	}
	fdc->command = data;
	// Bit 6 wins when both select bits are set, and neither gives 0xff. The next line copies the
	// bits to the drive control register while keeping its low six, among them the side.
	fdc->drive = (data & 0x40) ? 0 : (data & 0x80) ? 1 : 0xff;
	fdc->drive_out = uint8_t((fdc->drive_out & 0x3f) | (data & 0xc0));
	fdc->param_count = 0;
	fdc->params_needed = uint8_t(count);
	// The interrupt bit is carried over because the line itself is not touched here; a result
	// still unread loses its full bit.
	fdc->status = uint8_t((fdc->status & ST_INT) | ST_BUSY);
	if (count == 0)
		execute(device, fdc);
}

void parameter_w(running_device *device, i8271_state *fdc, uint8_t data)
{
	// The second test also drops parameters that arrive while a disk command runs, since by then
	// the count is complete. It keeps the index below params_needed, at most 5, the size of the
	// array.
	if (!(fdc->status & ST_BUSY) || fdc->param_count >= fdc->params_needed)
	{
		logerror("i8271: parameter %02x with no command waiting, ignored\n", data);
		return;
	}
	fdc->params[fdc->param_count++] = data;
	if (fdc->param_count == fdc->params_needed)
		execute(device, fdc);
}

void chip_reset(i8271_state *fdc)
{
	// Stopped first, so no step of the abandoned command can fire after the reset.
	timer_set_enabled(fdc->timer, 0);
	fdc->status = 0;
	fdc->result = 0;
	fdc->command = 0;
	fdc->param_count = fdc->params_needed = 0;
	fdc->xfer = XFER_NONE;
	fdc->byte_pending = 0;
	fdc->mode = 0;
	fdc->drive_out = 0;
	fdc->drive = 0xff;
	// 0xff means no bad track, so logical and physical tracks are equal until specify or a
	// register write says otherwise. The current tracks are left alone, as the reset moves no
	// head.
	std::memset(fdc->bad_tracks, 0xff, sizeof(fdc->bad_tracks));
	fdc->step_rate = fdc->settle_time = fdc->head_load = 0;
	// Both lines are dropped directly: mode is already 0 here, and request_byte would touch only
	// the DMA request.
	update_int(fdc, 0);
	update_drq(fdc, 0);
}

// A byte offered or awaited is the buffer's at the offset; after the last one the offset
// is the length.
void check_offset(running_machine *machine, void *param)
{
	const i8271_state *fdc = static_cast<const i8271_state *>(param);
	// An offset equal to BUFFER_SIZE is legal after a full 16384-byte transfer, and the range
	// check in i8271_start admits it. Only with a byte pending would it index past the buffer.
	if (fdc->byte_pending && fdc->offset >= BUFFER_SIZE)
		state_refuse(machine, "the i8271's buffer offset");
}

void i8271_start(running_device *device)
{
	i8271_state *fdc = get_token(device);
	fdc->intf = chip_config<i8271_interface>(device);
	if (fdc->intf != nullptr)
	{
		devcb_resolve_write_line(&fdc->out_int, &fdc->intf->out_int_func, device);
		devcb_resolve_write_line(&fdc->out_drq, &fdc->intf->out_drq_func, device);
	}
	// The device is passed as the callback's pointer, from which timer_callback gets back to the
	// state.
	fdc->timer = timer_alloc(device->machine, timer_callback, device, __FILE__, __LINE__, "timer_callback");
	const char *module = "i8271";
	CHIP_SAVE(device, module, 0, fdc->command);
	CHIP_SAVE(device, module, 0, fdc->params);
	CHIP_SAVE(device, module, 0, fdc->param_count);
	CHIP_SAVE(device, module, 0, fdc->params_needed);
	CHIP_SAVE(device, module, 0, fdc->status);
	CHIP_SAVE(device, module, 0, fdc->result);
	CHIP_SAVE(device, module, 0, fdc->intr);
	CHIP_SAVE(device, module, 0, fdc->drq);
	CHIP_SAVE(device, module, 0, fdc->data);
	CHIP_SAVE(device, module, 0, fdc->reset_held);
	CHIP_SAVE(device, module, 0, fdc->mode);
	CHIP_SAVE(device, module, 0, fdc->drive_out);
	CHIP_SAVE(device, module, 0, fdc->bad_tracks);
	CHIP_SAVE(device, module, 0, fdc->current_track);
	CHIP_SAVE(device, module, 0, fdc->scan_sector);
	CHIP_SAVE(device, module, 0, fdc->scan_count);
	CHIP_SAVE(device, module, 0, fdc->step_rate);
	CHIP_SAVE(device, module, 0, fdc->settle_time);
	CHIP_SAVE(device, module, 0, fdc->head_load);
	CHIP_SAVE(device, module, 0, fdc->drive);
	CHIP_SAVE(device, module, 0, fdc->track);
	CHIP_SAVE(device, module, 0, fdc->sector);
	CHIP_SAVE(device, module, 0, fdc->count);
	CHIP_SAVE(device, module, 0, fdc->size_code);
	CHIP_SAVE(device, module, 0, fdc->result_flags);
	CHIP_SAVE(device, module, 0, fdc->stop_after);
	CHIP_SAVE(device, module, 0, fdc->byte_pending);
	CHIP_SAVE(device, module, 0, fdc->xfer);
	CHIP_SAVE(device, module, 0, fdc->offset);
	CHIP_SAVE(device, module, 0, fdc->length);
	CHIP_SAVE(device, module, 0, fdc->data_id);
	CHIP_SAVE(device, module, 0, fdc->stored);
	CHIP_SAVE(device, module, 0, fdc->buffer);
	// the parameters fill their five bytes; the transfer offers and takes the buffer's
	// bytes up to its length, and the image's sector is written from it
	running_machine *machine = device->machine;
	state_require_range(machine, fdc->params_needed, 0, 5, "the i8271's parameter count");
	state_require_range(machine, fdc->offset, 0, BUFFER_SIZE, "the i8271's buffer offset");
	state_register_check_callback(machine, check_offset, fdc);
	state_require_range(machine, fdc->length, 0, BUFFER_SIZE, "the i8271's transfer length");
	state_require_range(machine, fdc->stored, 0, BUFFER_SIZE, "the i8271's stored length");
}

void i8271_reset(running_device *device)
{
	i8271_state *fdc = get_token(device);
	fdc->reset_held = 0;
	chip_reset(fdc);
}

} // anonymous namespace

uint8_t i8271_r(running_device *device, uint32_t offset)
{
	i8271_state *fdc = get_token(device);
	switch (offset & 3)
	{
		case 0:
			return fdc->status;
		case 1:
			fdc->status &= uint8_t(~ST_RESULT_FULL);
			// In non-DMA mode the interrupt may belong to a waiting data byte; reading the result
			// must not take that request away.
			if (!(fdc->status & ST_DATA_REQUEST))
				update_int(fdc, 0);
			return fdc->result;
		default:
			return 0xff;
	}
}

void i8271_w(running_device *device, uint32_t offset, uint8_t data)
{
	i8271_state *fdc = get_token(device);
	switch (offset & 3)
	{
		case 0:
			if (!fdc->reset_held)
				command_w(device, fdc, data);
			break;
		case 1:
			if (!fdc->reset_held)
				parameter_w(device, fdc, data);
			break;
		case 2:
			// While bit 0 is held, command and parameter writes are dropped. Clearing it needs no
			// further work, because the state was reset when it was set.
			fdc->reset_held = data & 1;
			if (fdc->reset_held)
				chip_reset(fdc);
			break;
		default:
			break;
	}
}

uint8_t i8271_data_r(running_device *device, uint32_t)
{
	i8271_state *fdc = get_token(device);
	// Only a read transfer's byte counts as taken, so a stray read during a write cannot cancel
	// its request.
	if (fdc->byte_pending && (fdc->xfer == XFER_READ || fdc->xfer == XFER_READ_ID))
	{
		fdc->byte_pending = 0;
		request_byte(fdc, 0);
	}
	return fdc->data;
}

void i8271_data_w(running_device *device, uint32_t, uint8_t data)
{
	i8271_state *fdc = get_token(device);
	fdc->data = data;
	// The latch takes any write, but the buffer takes one byte per request; a second write within
	// the same byte time does not reach it.
	if (fdc->byte_pending && (fdc->xfer == XFER_WRITE || fdc->xfer == XFER_FORMAT))
	{
		fdc->buffer[fdc->offset] = data;
		fdc->byte_pending = 0;
		request_byte(fdc, 0);
	}
}

void i8271_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(i8271_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(i8271_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(i8271_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Intel 8271"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Intel 8271"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/i8271.cpp"); break;
	}
}
