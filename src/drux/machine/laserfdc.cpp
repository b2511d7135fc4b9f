// laserfdc.cpp - the VTech Laser floppy interface.
#include "drux/machine/laserfdc.h"

#include "drux/devices/flopdrv.h"
#include "drux/image.h"
#include "emu/machine.h"

#include <cstdio>
#include <cstring>

namespace {

// One null result covers three cases: no drive selected, no device for the drive, and nothing
// mounted. The drive test comes first because callers go on to index track_x2 with the same
// number.
running_device *mounted_image(laser_fdc *fdc, running_machine *machine)
{
	if (fdc->drive < 0)
		return nullptr;
	running_device *img = floppy_get_device(machine, fdc->drive);
	return img != nullptr && image_is_mounted(img) ? img : nullptr;
}

int64_t track_offset(const laser_fdc *fdc)
{
	// Needs a selected drive. With 2048-byte tracks, half track 6 gives 6 x 1024 = 6144, the start
	// of track 3.
	return int64_t(fdc->track_x2[fdc->drive]) * (fdc->track_bytes / 2);
}

void get_track(laser_fdc *fdc, running_machine *machine)
{
	running_device *img = mounted_image(fdc, machine);
	if (img != nullptr)
	{
		const int track_x2 = fdc->track_x2[fdc->drive];
		const uint64_t at = uint64_t(track_offset(fdc));
		const uint64_t length = image_file_length(img);
		uint32_t got = 0;
		// An offset at or past the end leaves got at 0, and the test keeps length - at from
		// wrapping. For a 5000-byte image with 2048-byte tracks, track 2 starts at 4096: 904 bytes
		// are read and 1144 cleared.
		if (at < length)
		{
			image_file_seek(img, int64_t(at), SEEK_SET);
			const uint64_t left = length - at;
			got = image_file_read(img, fdc->data, uint32_t(left < uint64_t(fdc->track_bytes) ? left : fdc->track_bytes));
		}
		if (got < uint32_t(fdc->track_bytes))
		{
			// a short image: the rest of the track is blank
			std::memset(fdc->data + got, 0, size_t(fdc->track_bytes - int(got)));
			logerror_once(fdc->short_said[fdc->drive], unsigned(track_x2 / 2),
			              "laser floppy: track %d.%d holds only %u of %d bytes\n", track_x2 / 2, (track_x2 & 1) * 5,
			              got, fdc->track_bytes);
		}
		if (fdc->trace)
		{
			std::snprintf(fdc->message, sizeof(fdc->message), "#%d get track %02d", fdc->drive, track_x2 / 2);
			fdc->message_count = 30;
			logerror("get track @$%05x $%04x bytes\n", unsigned(at), got);
		}
	}
	// Reset even without an image, so the next access starts at the buffer's first byte with
	// nothing counted for put_track.
	fdc->offs = 0;
	fdc->write = 0;
}

// The written stretch: up to the buffer's end, then the part that wrapped
// to its start.
void put_track(laser_fdc *fdc, running_machine *machine)
{
	running_device *img = mounted_image(fdc, machine);
	if (img == nullptr)
		return;
	const int64_t track = track_offset(fdc);
	// The count keeps growing if the gate stays open for more than a full turn of the buffer, so
	// it is capped at what the buffer holds. With start 3000 and 400 bytes, 172 go out from 3000
	// and 228 from the buffer's start.
	int count = fdc->write < LASER_FDC_BUFFER ? fdc->write : LASER_FDC_BUFFER;
	const int first = count < LASER_FDC_BUFFER - fdc->start ? count : LASER_FDC_BUFFER - fdc->start;
	image_file_seek(img, track + fdc->start, SEEK_SET);
	uint32_t done = image_file_write(img, fdc->data + fdc->start, uint32_t(first));
	count -= first;
	if (count > 0)
	{
		image_file_seek(img, track, SEEK_SET);
		done += image_file_write(img, fdc->data, uint32_t(count));
	}
	if (fdc->trace)
		logerror("put track @$%05X+$%X $%04X/$%04X bytes\n", unsigned(track), unsigned(fdc->start), done,
		         unsigned(fdc->write));
}

// An empty file is a blank disk; one shorter than a sector's 128 data bytes
// is no disk
floppy_error vtech1_dsk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	const uint64_t size = floppy_image_size(floppy);
	if (size > 0 && size < 128)
		return floppy_refuse("Invalid Laser disk image: shorter than one sector of 128 bytes");
	*vote = 100;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error vtech1_dsk_construct(floppy_image *, const floppy_format *, option_resolution *)
{
	return FLOPPY_ERROR_SUCCESS;
}

} // namespace

FLOPPY_OPTIONS_START(vtech1_only)
	FLOPPY_OPTION(vtech1_dsk, "dsk", "Laser floppy disk image", vtech1_dsk_identify, vtech1_dsk_construct, nullptr)
FLOPPY_OPTIONS_END0

void laser_fdc_init(laser_fdc *fdc, int track_bytes, bool trace)
{
	std::memset(fdc, 0, sizeof(*fdc));
	fdc->track_bytes = track_bytes;
	fdc->trace = trace;
	// -1 differs from both drive numbers, so the first select makes laser_fdc_write load a track.
	fdc->drive = -1;
	fdc->track_x2[0] = fdc->track_x2[1] = 80;
	fdc->wrprot[0] = fdc->wrprot[1] = 0x80;
	fdc->bits = 8;
}

uint8_t laser_fdc_read(laser_fdc *fdc, running_machine *, offs_t offset)
{
	uint8_t data = 0xff;
	switch (offset & 0x0f)
	{
		case 1:   // data
			// Bits move only while status bit 7 is set by a poll of port 2, highest first, with
			// the new bit in bit 0. A shift of 0xA5 reads as 01, 02, 05, 0A, 14, 29, 52, A5. The
			// eighth read fetches the next byte and clears the flag, so another poll is needed
			// before it moves.
			if (fdc->bits > 0)
			{
				if (fdc->status & 0x80)
					fdc->bits--;
				data = uint8_t(fdc->shift >> fdc->bits);
				if (fdc->bits == 0)
				{
					fdc->shift = fdc->data[fdc->offs];
					if (fdc->trace)
						logerror("laser_fdc_r %d : data ($%04X) $%02X\n", 1, unsigned(fdc->offs), unsigned(fdc->shift));
					if (fdc->status & 0x80)
					{
						fdc->bits = 8;
						fdc->offs = (fdc->offs + 1) % LASER_FDC_BUFFER;
					}
					fdc->status &= ~0x80;
				}
			}
			break;
		case 2:   // status
			if (fdc->drive >= 0)
				fdc->status |= 0x80;
			data = fdc->status;
			break;
		case 3:   // write protect
			data = fdc->drive >= 0 ? fdc->wrprot[fdc->drive] : 0xff;
			if (fdc->trace)
				logerror("laser_fdc_r %d : write_protect $%02X\n", 3, data);
			break;
	}
	return data;
}

void laser_fdc_write(laser_fdc *fdc, running_machine *machine, offs_t offset, uint8_t data)
{
	if ((offset & 0x0f) != 0)
		return;
	// Drive 0 wins when both select bits are set.
	const int drive = (data & 0x10) ? 0 : (data & 0x80) ? 1 : -1;
	if (drive != fdc->drive)
	{
		fdc->drive = drive;
		if (drive < 0)
		{
			fdc->latch = data;
			return;
		}
		get_track(fdc, machine);
	}
	if (fdc->drive < 0)
	{
		fdc->latch = data;
		return;
	}

	const int phases = data & 0x0f, previous = fdc->latch & 0x0f;
	uint8_t &position = fdc->track_x2[fdc->drive];
	// Only a single active phase can move the head. From phase 2, writing 1 steps out and writing
	// 4 steps in; the shifts wrap, so 8 followed by 1 also steps in.
	if (phases == 1 || phases == 2 || phases == 4 || phases == 8)
	{
		// the phase one behind the new one was on: out; one ahead: in
		const int ahead = ((phases << 1) | (phases >> 3)) & 0x0f;
		const int behind = ((phases >> 1) | (phases << 3)) & 0x0f;
		const char *way = nullptr;
		if (previous & ahead)
		{
			if (position > 0)
				position--;
			way = "stepout";
		}
		else if (previous & behind)
		{
			if (position < 80)
				position++;
			way = "stepin";
		}
		if (way != nullptr)
		{
			if (fdc->trace)
				logerror("laser_fdc_w(%d) $%02X drive %d: %s track #%2d.%d\n", 0, data, fdc->drive, way, position / 2,
				         (position & 1) ? 5 : 0);
			// An odd half track loads nothing, and the buffer keeps its earlier bytes.
			if ((position & 1) == 0)
				get_track(fdc, machine);
		}
	}

	if ((data & 0x40) == 0)
	{
		// 16 bits make a byte: a gate opened again and again before a byte
		// was done shifted on without end
		fdc->shift = int((unsigned(fdc->shift) << 1) & 0xffff);
		// A written 1 is a change of bit 5 since the last control write, not its level. Two such
		// cells make one data bit, which is why bits drops only when edge returns to 0.
		if ((data ^ fdc->latch) & 0x20)
			fdc->shift |= 1;
		fdc->edge ^= 1;
		if (fdc->edge == 0 && --fdc->bits == 0)
		{
			fdc->shift &= 0xffff;
			uint8_t value = 0;
			// The second cell of each pair sits in an even bit and carries the data; the first is
			// skipped. A shift of 0x4001 has bits 14 and 0 set and gives 0x81.
			for (int bit = 0; bit < 8; bit++)
				value |= uint8_t(((fdc->shift >> (2 * bit)) & 1) << bit);
			if (fdc->trace)
				logerror("laser_fdc_w(%d) data($%04X) $%02X <- $%02X ($%04X)\n", 0, unsigned(fdc->offs),
				         fdc->data[fdc->offs], value, unsigned(fdc->shift));
			fdc->data[fdc->offs] = value;
			fdc->write++;
			fdc->bits = 8;
			fdc->offs = (fdc->offs + 1) % LASER_FDC_BUFFER;
		}
	}

	if ((data ^ fdc->latch) & 0x40)
	{
		if (data & 0x40)
		{
			if (fdc->write != 0)
				put_track(fdc, machine);
		}
		else
		{
			// The write that opens the gate has already been shifted above; resetting edge and
			// bits makes the byte count start with the next write.
			fdc->edge = 0;
			fdc->start = fdc->offs;
			if (fdc->trace)
			{
				std::snprintf(fdc->message, sizeof(fdc->message), "#%d put track %02d", fdc->drive,
				              fdc->track_x2[fdc->drive] / 2);
				fdc->message_count = 30;
			}
		}
		fdc->bits = 8;
		fdc->write = 0;
	}
	// Stored last, since the phase, data and gate tests above all compare against the previous
	// control byte.
	fdc->latch = data;
}
