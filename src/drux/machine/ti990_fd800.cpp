// ti990_fd800.cpp - the FD800 floppy controller.
#include "drux/machine/ti990_fd800.h"

#include "drux/formats/basicdsk.h"
#include "drux/image.h"
#include "emu/emucore.h"

#include <cstring>

namespace {

// Emulates a controller for four floppy drives that the CPU drives bit by bit. Writes fill a data
// and a command register, and the last bit of each starts work: handshake moves one word of a
// transfer, start_command runs a command at once. Sectors pass through one shared buffer, and
// next_sector carries a transfer on to the following sector. Results collect in stat_reg, from
// which field_interrupt derives the interrupt line, so it must follow a change of the request bit.
// fd800_reset has to run first, as it finds the drives. The last part describes the disk image
// format.
struct drive
{
	running_device *img;
	int phys_cyl_pos;   // from a restore; -1 unknown
	int log_cyl[2];     // per head, from the last ID read; -1 unknown
	int seclen;         // words, 1-64
};

struct controller
{
	uint16_t recv_buf, stat_reg, xmit_buf, cmd_reg;
	int interrupt_f_f;
	fd800_int_callback int_callback;
	running_machine *machine;
	int buf_pos, buf_mode;
	int unit, head, sector;
	int deleted;
	uint8_t buf[FD800_SECTOR_BYTES];
	drive drives[4];
};

enum { BUF_NONE = 0, BUF_READ = 1, BUF_WRITE = 2 };

controller fd800;

// The line is up while a request is pending and interrupt_f_f is 0; a 1 there masks it without
// losing the request.
void field_interrupt()
{
	if (fd800.int_callback != nullptr)
		fd800.int_callback(fd800.machine, (fd800.stat_reg & FD800_INT_REQUEST) && !fd800.interrupt_f_f);
}

bool has_disk(const drive &d) { return d.img != nullptr && floppy_drive_image_present(d.img); }

// The next ID of the side; false when the track has none.
bool read_id(drive &d, int head, chrn_id *id)
{
	if (!has_disk(d))
		return false;
	return floppy_drive_get_next_id(d.img, head, id) != 0;
}

// The IDs of one revolution searched for the sector; false (ID not found)
// when none of them is it.
bool find_sector(drive &d, int head, int sector, chrn_id *id)
{
	if (!has_disk(d))
		return false;
	int count = 0;
	floppy_image *floppy = floppy_drive_get_flopimg(d.img);
	if (floppy == nullptr ||
	    floppy_get_sector_count(floppy, head, floppy_drive_get_current_track(d.img), &count) != FLOPPY_ERROR_SUCCESS)
		return false;
	// Each read_id moves on to the next ID, so count calls cover the track once, from whatever
	// position the disk is at.
	for (int i = 0; i < count; i++)
	{
		if (!read_id(d, head, id))
			return false;
		if (id->R == sector && id->N == 0)
			return true;
	}
	return false;
}

void step(drive &d, int tracks)
{
	floppy_drive_seek(d.img, tracks);
	// An unknown position stays unknown, since a relative step can't establish it.
	if (d.phys_cyl_pos != -1)
		d.phys_cyl_pos += tracks;
}

// Finds a cylinder by the IDs on the disk rather than by counting steps. Each failure sets its own
// status bit and returns false; setting FD800_DONE is left to the caller.
bool seek(int unit, int cylinder, int head)
{
	drive &d = fd800.drives[unit];
	if (cylinder >= FD800_CYLINDERS)
	{
		fd800.stat_reg |= FD800_ILLEGAL;
		return false;
	}
	if (!has_disk(d))
	{
		fd800.stat_reg |= FD800_NOT_READY;
		return false;
	}
	chrn_id id;
	if (d.log_cyl[head] == -1)
	{
		if (!read_id(d, head, &id))
		{
			fd800.stat_reg |= FD800_ID_NOT_FOUND;
			return false;
		}
		d.log_cyl[head] = id.C;
	}
	for (int tries = 0; d.log_cyl[head] != cylinder; tries++)
	{
		// Each try steps by the distance the last ID showed. From 5 to 20 it steps 15; if the next
		// ID says 19, it steps 1 more. After ten steps without a match it gives up, so wrongly
		// numbered IDs can't loop forever.
		if (tries == 10)
		{
			fd800.stat_reg |= FD800_SEEK_ERROR;
			return false;
		}
		step(d, cylinder - d.log_cyl[head]);
		if (!read_id(d, head, &id))
		{
			// Without an ID the position is a guess, so the next seek has to read one first.
			d.log_cyl[head] = -1;
			fd800.stat_reg |= FD800_ID_NOT_FOUND;
			return false;
		}
		d.log_cyl[head] = id.C;
	}
	return true;
}

bool restore(int unit)
{
	drive &d = fd800.drives[unit];
	if (!has_disk(d))
	{
		fd800.stat_reg |= FD800_NOT_READY;
		return false;
	}
	// floppy_tk00_r returns nonzero until the head is at track 0. From the last of the 77
	// cylinders that takes 76 steps, hence the limit.
	for (int steps = 0; floppy_tk00_r(d.img) && steps < 76; steps++)
		floppy_drive_seek(d.img, -1);
	if (floppy_tk00_r(d.img))
	{
		d.phys_cyl_pos = -1;
		fd800.stat_reg |= FD800_SEEK_ERROR;
		return false;
	}
	d.phys_cyl_pos = 0;
	return true;
}

// The ID of the transfer's sector; ID not found ends the transfer.
bool find_transfer_sector(chrn_id *id)
{
	if (find_sector(fd800.drives[fd800.unit], fd800.head, fd800.sector, id))
		return true;
	fd800.stat_reg = uint16_t((fd800.stat_reg & ~FD800_MORE_DATA) | FD800_ID_NOT_FOUND);
	fd800.buf_mode = BUF_NONE;
	return false;
}

// The sector of the transfer into the buffer.
bool read_sector()
{
	drive &d = fd800.drives[fd800.unit];
	chrn_id id;
	if (!find_transfer_sector(&id))
		return false;
	floppy_drive_read_sector_data(d.img, fd800.head, id.data_id, fd800.buf, FD800_SECTOR_BYTES);
	// The first word is ready before the CPU asks; each handshake then brings the next one.
	fd800.recv_buf = uint16_t((fd800.buf[0] << 8) | fd800.buf[1]);
	fd800.buf_pos = 0;
	fd800.buf_mode = BUF_READ;
	fd800.stat_reg |= FD800_DONE | FD800_MORE_DATA;
	return true;
}

bool write_sector()
{
	drive &d = fd800.drives[fd800.unit];
	chrn_id id;
	if (!find_transfer_sector(&id))
		return false;
	floppy_drive_write_sector_data(d.img, fd800.head, id.data_id, fd800.buf, FD800_SECTOR_BYTES, fd800.deleted);
	return true;
}

// The transfer's sector after the last one handed over: the next, or the
// end of the transfer after sector 26.
void next_sector(bool writing)
{
	// A transfer runs on through the track by itself. The CPU stops it early by issuing a command,
	// see start_command.
	if (fd800.sector < FD800_SECTORS)
	{
		fd800.sector++;
		if (writing)
		{
			fd800.buf_pos = 0;
			fd800.stat_reg |= FD800_INT_REQUEST | FD800_MORE_DATA | FD800_DONE;
		}
		else
		{
			fd800.stat_reg &= uint16_t(~FD800_MORE_DATA);
			// If the next sector isn't found, read_sector has already ended the transfer and set
			// the error; the request below then reports it.
			read_sector();
			fd800.stat_reg |= FD800_INT_REQUEST;
		}
	}
	else
	{
		fd800.stat_reg &= uint16_t(~FD800_MORE_DATA);
		fd800.stat_reg |= FD800_DONE | FD800_INT_REQUEST;
		fd800.buf_mode = BUF_NONE;
	}
	field_interrupt();
}

void handshake()
{
	// Counted in words: with a seclen of 32 a read passes on the first 64 bytes of each sector and
	// skips the rest. Command 3 keeps it within 1 to 64, so the buffer index stays in range.
	const int seclen = fd800.drives[fd800.unit].seclen;
	if (fd800.buf_mode == BUF_READ)
	{
		fd800.buf_pos++;
		if (fd800.buf_pos < seclen)
			fd800.recv_buf = uint16_t((fd800.buf[2 * fd800.buf_pos] << 8) | fd800.buf[2 * fd800.buf_pos + 1]);
		else
			next_sector(false);
	}
	else if (fd800.buf_mode == BUF_WRITE)
	{
		fd800.buf[2 * fd800.buf_pos] = uint8_t(fd800.xmit_buf >> 8);
		fd800.buf[2 * fd800.buf_pos + 1] = uint8_t(fd800.xmit_buf);
		fd800.buf_pos++;
		if (fd800.buf_pos >= seclen)
		{
			// A short sector is padded with zeros, or bytes from an earlier one would be written
			// to the disk.
			std::memset(fd800.buf + 2 * seclen, 0, size_t(FD800_SECTOR_BYTES - 2 * seclen));
			if (!write_sector())
			{
				// The failed search has already ended the transfer; only the interrupt is left to
				// raise.
				fd800.stat_reg |= FD800_INT_REQUEST;
				field_interrupt();
				return;
			}
			next_sector(true);
		}
	}
}

void start_command()
{
	// The command word holds the command in bits 12-15, the unit in 10-11, the head in 9 and a
	// parameter in 0-6. So 0x1605 is command 1 for unit 1, head 1, with parameter 5.
	const int unit = (fd800.cmd_reg >> 10) & 3;
	const int param = fd800.cmd_reg & 0x7f;
	const int head = (fd800.cmd_reg >> 9) & 1;
	const int command = fd800.cmd_reg >> 12;
	drive &d = fd800.drives[unit];

	// During a transfer any command word just ends it and isn't carried out itself. A half-filled
	// write buffer is dropped.
	if (fd800.buf_mode != BUF_NONE)
	{
		fd800.stat_reg = uint16_t((unit << 13) | FD800_INT_REQUEST | FD800_DONE);
		fd800.buf_mode = BUF_NONE;
		field_interrupt();
		return;
	}

	// These commands return early, before the status is rebuilt, and request no interrupt of their
	// own.
	switch (command)
	{
		case 6: case 9: case 13:
			return;
		case 10:
			fd800.interrupt_f_f = fd800.cmd_reg & 1;
			field_interrupt();
			return;
		case 15:
			fd800.stat_reg = 0;
			field_interrupt();
			return;
	}

	fd800.stat_reg = uint16_t(unit << 13);
	auto start_read = [&](int sector) {
		fd800.unit = unit;
		fd800.head = head;
		fd800.sector = sector;
		if (sector >= 1 && sector <= FD800_SECTORS)
			read_sector();
		else
			fd800.stat_reg |= FD800_ILLEGAL;
	};
	switch (command)
	{
		case 0:
			if (!has_disk(d))
				fd800.stat_reg |= FD800_NOT_READY;
			else
				fd800.stat_reg |= image_is_writable(d.img) ? FD800_DONE : FD800_WRITE_PROTECTED;
			break;
		case 1:
			if (seek(unit, param, head))
				fd800.stat_reg |= FD800_DONE;
			break;
		case 2:
			if (restore(unit))
				fd800.stat_reg |= FD800_DONE;
			break;
		case 3:
			if (param >= 1 && param <= 64)
			{
				d.seclen = param;
				fd800.stat_reg |= FD800_DONE;
			}
			else
				fd800.stat_reg |= FD800_ILLEGAL;
			break;
		case 4:
			// Bits above the low five are dropped before the range check, so 33 reads sector 1,
			// while 0 and 27 to 31 are illegal.
			start_read(param & 0x1f);
			break;
		case 5:
		{
			chrn_id id;
			if (read_id(d, head, &id))
			{
				// Packs the two ID fields into one word: 5 and 12 give 0x050C.
				fd800.recv_buf = uint16_t((id.C << 8) | id.R);
				fd800.stat_reg |= FD800_DONE;
			}
			else
				fd800.stat_reg |= FD800_ID_NOT_FOUND;
			break;
		}
		case 7: case 8:
			fd800.unit = unit;
			fd800.head = head;
			fd800.sector = param & 0x1f;
			fd800.deleted = command == 8;
			if (fd800.sector >= 1 && fd800.sector <= FD800_SECTORS)
			{
				// Nothing is looked up on the disk yet; a missing disk or sector shows once the
				// buffer is full and write_sector runs.
				fd800.buf_pos = 0;
				fd800.buf_mode = BUF_WRITE;
				fd800.stat_reg |= FD800_DONE | FD800_MORE_DATA;
			}
			else
				fd800.stat_reg |= FD800_ILLEGAL;
			break;
		case 11:
			fd800.stat_reg |= FD800_DONE;
			break;
		case 12:
			if (param > FD800_CYLINDERS - 1)
				fd800.stat_reg |= FD800_ILLEGAL;
			else if (d.phys_cyl_pos != -1 || restore(unit))
			{
				floppy_drive_seek(d.img, param - d.phys_cyl_pos);
				d.phys_cyl_pos = param;
				fd800.stat_reg |= FD800_DONE;
			}
			break;
		case 14:
			// Seeks and then reads from sector 1 in a single command; if the seek fails, its error
			// bits stand and no transfer starts.
			if (seek(unit, param, head))
				start_read(1);
			break;
	}
	fd800.stat_reg |= FD800_INT_REQUEST;
	field_interrupt();
}

void drive_unloaded(running_device *img)
{
	// Another disk may carry other IDs, so the cylinders learned from them are forgotten. The
	// physical position stays, as the head hasn't moved.
	for (drive &d : fd800.drives)
		if (d.img == img)
			d.log_cyl[0] = d.log_cyl[1] = -1;
}

} // anonymous namespace

uint8_t fd800_cru_r(address_space *, offs_t offset)
{
	switch (offset)
	{
		case 0: return uint8_t(fd800.recv_buf);
		case 1: return uint8_t(fd800.recv_buf >> 8);
		case 2: return uint8_t(fd800.stat_reg);
		case 3: return uint8_t(fd800.stat_reg >> 8);
		default: return 0;
	}
}

void fd800_cru_w(address_space *, offs_t offset, uint8_t data)
{
	const int bit = int(offset & 31);
	uint16_t &reg = bit < 16 ? fd800.xmit_buf : fd800.cmd_reg;
	const uint16_t mask = uint16_t(1u << (bit & 15));
	reg = uint16_t((data & 1) ? reg | mask : reg & ~mask);
	// The value of this bit doesn't matter, only that it is written. The other 15 bits must be in
	// place by then, as the register is used at once.
	if (bit == 15)
		handshake();
	else if (bit == 31)
		start_command();
}

void fd800_reset(running_machine *machine, fd800_int_callback callback)
{
	fd800.machine = machine;
	fd800.stat_reg = 0;
	// Interrupts start out masked; command 10 with bit 0 clear enables them.
	fd800.interrupt_f_f = 1;
	fd800.int_callback = callback;
	fd800.buf_pos = 0;
	fd800.buf_mode = BUF_NONE;
	for (int i = 0; i < 4; i++)
	{
		drive &d = fd800.drives[i];
		d.img = floppy_get_device(machine, i);
		d.phys_cyl_pos = d.log_cyl[0] = d.log_cyl[1] = -1;
		d.seclen = 64;
		if (d.img != nullptr)
			floppy_drive_set_unload_callback(d.img, drive_unloaded);
	}
	// With the status cleared this lowers the line in case it was still up.
	field_interrupt();
}

/* ----- the disk format ----- */

namespace {

// The raw image has no header, so its size alone tells the sides: 77 x 26 x 128 = 256256 bytes for
// one, 512512 for two, and 0 for a size that doesn't fit.
int sides_of(uint64_t size)
{
	const uint64_t side = uint64_t(FD800_CYLINDERS) * FD800_SECTORS * FD800_SECTOR_BYTES;
	return size == side ? 1 : size == 2 * side ? 2 : 0;
}

} // anonymous namespace

floppy_error fd800_dsk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	*vote = sides_of(floppy_image_size(floppy)) != 0 ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error fd800_dsk_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	basicdsk_geometry geometry = {};
	// With options given, the number of sides comes from 'H'; without them it follows from the
	// image size, and a size that doesn't fit gives 0 and is refused below.
	geometry.heads = params != nullptr ? option_resolution_lookup_int(params, 'H') : sides_of(floppy_image_size(floppy));
	if (geometry.heads < 1 || geometry.heads > 2)
		return FLOPPY_ERROR_INVALIDIMAGE;
	geometry.tracks = FD800_CYLINDERS;
	geometry.sectors = FD800_SECTORS;
	geometry.first_sector_id = 1;
	geometry.sector_length = FD800_SECTOR_BYTES;
	return basicdsk_construct(floppy, &geometry);
}

const floppy_format fd800_floppy_options[] = {
	{ "fd800", "dsk", "FD800 floppy disk image", fd800_dsk_identify, fd800_dsk_construct, "H[1]-2T[77]S[26]L[128]" },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr }
};

const floppy_config fd800_floppy_config = { {}, {}, {}, {}, {}, 0, fd800_floppy_options, 0 };
