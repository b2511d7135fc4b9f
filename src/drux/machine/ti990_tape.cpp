// ti990_tape.cpp - the TI-990 magnetic-tape controller and its drives.
#include "ti990_tape.h"

#include "drux/image.h"
#include "emu/machine.h"
#include "emu/mconfig.h"

#include <cstdio>
#include <cstring>

namespace {

// Plays back tape images through eight registers held in the controller device's token. Clearing
// the idle bit of w7 starts the command in w6; select finds the drive, and tape_op then walks the
// image record by record and reports into w0 and w7. The tape position is the image's own file
// position, so a command that succeeds must leave it on a record boundary. A record is a 4-byte
// little-endian length, the data and the same length again, while a tape mark is a single zero
// length. An image that breaks this layout is unloaded.
enum
{
	FLAG_LOAD_POINT = 0x01, FLAG_EOT = 0x02, FLAG_WRITE_PROT = 0x04,
	W0_WRITE_PROT = 0x0400, W0_EOT = 0x0800, W0_EOF = 0x1000, W0_SHORT = 0x2000, W0_LOAD_POINT = 0x4000,
	W0_OFFLINE = 0x8000,
	W7_IDLE = 0x8000, W7_COMPLETE = 0x4000, W7_ERROR = 0x2000, W7_INT_ENABLE = 0x1000,
	// Both include idle and error, so reporting either one also ends the command.
	W7_DRIVE_ERR = 0xa001, W7_TAPE_ERR = 0xa020,
};

// In w0 only the mask is writable; in w7 bits 10 and 11 keep their values.
constexpr uint16_t write_masks[8] = { 0x000f, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xf3ff };

// Kept in the controller rather than in the tape device. The image pointer stays set after an
// unload, so whether a tape is present must be asked of image_is_mounted.
struct tape_drive
{
	running_device *image;
	uint8_t         flags;
};

struct ti990_tpc_state
{
	uint16_t                   w[8];
	const ti990_tpc_interface *intf;
	tape_drive                 drives[4];
};

const char *const drive_tags[4] = { "tape0", "tape1", "tape2", "tape3" };

ti990_tpc_state *get_state(running_device *device)
{
	return static_cast<ti990_tpc_state *>(device->token);
}

// Here a mask bit counts when the matching bit of w0 bits 4-7 is 0, the opposite sense to the disk
// controller. While a command runs the line is low.
void update_interrupt(running_device *device)
{
	ti990_tpc_state *tpc = get_state(device);
	int state = 0;
	if (tpc->w[7] & W7_IDLE)
	{
		if ((tpc->w[7] & W7_INT_ENABLE) && (tpc->w[7] & (W7_ERROR | W7_COMPLETE)))
			state = 1;
		else if ((tpc->w[0] & 0x0f) & ~((tpc->w[0] >> 4) & 0x0f))
			state = 1;
	}
	if (tpc->intf != nullptr && tpc->intf->int_callback != nullptr)
		tpc->intf->int_callback(device->machine, state);
}

uint32_t le32(const uint8_t *p)
{
	return p[0] | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// One command's view of the selected drive.
struct tape_op
{
	running_device *device;
	ti990_tpc_state *tpc;
	tape_drive *    drive;

	running_device *image() const { return drive->image; }
	void error(uint16_t w0, uint16_t w7) const
	{
		tpc->w[0] |= w0;
		tpc->w[7] |= w7;
	}
	// A broken tape: logged, unloaded, reported.
	void tape_error(bool bad_length) const
	{
		logerror("Tape error\n");
		if (bad_length)
			logerror("Tape format looks gooofy\n");
		// Once unloaded, the drive answers later commands as offline until a tape is loaded again.
		image_unload(image());
		error(W0_OFFLINE, W7_TAPE_ERR);
	}
	uint64_t position() const { return image_file_tell(image()); }
	uint64_t length() const { return image_file_length(image()); }
	// Refuses a position past the end of the file. Callers that subtract must first check that the
	// result cannot wrap below zero.
	bool seek(uint64_t pos) const { return pos <= length() && image_file_seek(image(), int64_t(pos), SEEK_SET) == 0; }
	// A length word: 4 bytes read, 0 at the end of the image, else the
	// count of a truncated one.
	uint32_t read_length(uint32_t &value) const
	{
		uint8_t b[4];
		const uint32_t got = image_file_read(image(), b, 4);
		// The value is forced to 0 on a short read, so a caller must look at the count before
		// taking 0 for a tape mark.
		value = (got == 4) ? le32(b) : 0;
		return got;
	}
	// The L data bytes of a record and its trailing length fit in the file.
	bool record_fits(uint32_t l) const { return position() + l + 4 <= length(); }
	// The leading length of the next record (0: a tape mark); false after
	// reporting the end of the tape or a broken one.
	bool next_record(uint32_t &l) const
	{
		const uint32_t got = read_length(l);
		if (got == 0)
		{
			// Running out exactly at a record boundary is the ordinary end of the tape, not
			// damage, so the image stays mounted.
			drive->flags |= FLAG_EOT;
			error(W0_EOT, W7_DRIVE_ERR);
			return false;
		}
		// The length is tested before it is used, and lengths above 0xffff are refused because the
		// registers count in 16 bits. For a tape mark the fit test still asks for 4 more bytes
		// after it.
		if (got < 4 || l > 0xffff || !record_fits(l))
		{
			tape_error(got == 4 && l > 0xffff);
			return false;
		}
		return true;
	}
	// Past the rest of the record to its trailing length, which must be l;
	// false after reporting a broken tape.
	bool end_record(uint32_t rest, uint32_t l) const
	{
		uint32_t trailer = 0;
		// Leaves the position just after the trailing length, at the start of the next record.
		// Comparing both lengths catches an image that has lost its framing.
		if (!seek(position() + rest) || read_length(trailer) != 4 || trailer != l)
		{
			tape_error(trailer > 0xffff);
			return false;
		}
		return true;
	}
};

// The first selected drive, ready; false after reporting why not.
bool select(running_device *device, tape_op &op)
{
	op.device = device;
	op.tpc = get_state(device);
	op.drive = nullptr;
	for (int i = 0; i < 4; i++)
		if (op.tpc->w[6] & (0x8000 >> i))
		{
			op.drive = &op.tpc->drives[i];
			break;
		}
	if (op.drive == nullptr)
	{
		// With no drive selected only w7 reports it; there is no w0 bit to go with it.
		op.tpc->w[7] |= W7_TAPE_ERR;
		return false;
	}
	if (op.drive->image == nullptr || !image_is_mounted(op.drive->image))
	{
		op.error(W0_OFFLINE, W7_DRIVE_ERR);
		return false;
	}
	return true;
}

void complete(ti990_tpc_state *tpc) { tpc->w[7] |= W7_IDLE | W7_COMPLETE; }

void read_binary_forward(running_device *device)
{
	logerror("read binary forward\n");
	tape_op op;
	if (!select(device, op))
		return;
	ti990_tpc_state *tpc = op.tpc;
	op.drive->flags &= ~FLAG_LOAD_POINT;
	address_space *space = device_get_space(machine_find_device(device->machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
	// Only bits 0-4 of w6 reach the address. Its upper bits hold the drive and the command.
	uint32_t address = ((uint32_t(tpc->w[6]) << 16) | tpc->w[5]) & 0x1ffffe;
	// w3 is the number of bytes to pass over at the start of the record, w4 the number to store in
	// memory.
	const uint32_t skip = tpc->w[3], wanted = tpc->w[4];

	uint32_t l = 0;
	if (!op.next_record(l))
		return;
	// The position is already past the mark, so the next read starts with the record behind it.
	// The count registers are left unchanged.
	if (l == 0)
	{
		logerror("read binary forward: found EOF, requested %d\n", wanted);
		op.error(W0_EOF, W7_DRIVE_ERR);
		return;
	}
	logerror("read binary forward: rec lenght %d, requested %d\n", l, wanted);

	// A record shorter than the skip is passed over whole: l = 10 and skip = 20 give skipped = 10,
	// and w3 is later written back as 10.
	const uint32_t skipped = (l < skip) ? l : skip;
	uint32_t moved = 0;
	// chained reads go on from here: byte counts left and the byte address;
	// written after a tape error too
	const auto write_back = [&]() {
		// For l = 100, skip = 20 and wanted = 50, 50 bytes move, so 30 are left in w1 while w3 and
		// w4 become 0.
		const uint32_t left = l - skipped - moved;
		tpc->w[1] = uint16_t(left);
		tpc->w[2] = uint16_t((left >> 8) & 0xff);
		tpc->w[3] = uint16_t(skip - skipped);
		tpc->w[4] = uint16_t(wanted - moved);
		tpc->w[5] = uint16_t(address);
		// Only the address bits change, so that the drive and command in w6 are kept.
		tpc->w[6] = uint16_t((tpc->w[6] & 0xffe0) | ((address >> 16) & 0x1f));
	};
	if (!op.seek(op.position() + skipped))
	{
		op.tape_error(false);
		write_back();
		return;
	}
	if (l < skip)
		op.error(W0_SHORT, W7_DRIVE_ERR);
	else
	{
		// Never more than the record still holds: l = 100, skip = 20 and wanted = 200 move 80
		// bytes, leave 120 in w4 and report a short record.
		const uint32_t count = (l - skip < wanted) ? l - skip : wanted;
		uint8_t chunk[256];
		while (moved < count)
		{
			const uint32_t n = (count - moved < sizeof(chunk)) ? count - moved : uint32_t(sizeof(chunk));
			if (image_file_read(op.image(), chunk, n) != n)
			{
				op.tape_error(false);
				write_back();
				return;
			}
			for (uint32_t i = 0; i < n; i += 2)
			{
				// An odd count is filled up with 0xff. The chunk size is even, so this can happen
				// only in the last chunk, and the address still advances by a whole word.
				const uint16_t word = uint16_t((chunk[i] << 8) | (i + 1 < n ? chunk[i + 1] : 0xff));
				memory_write_word_16be(space, address, word);
				address = (address + 2) & 0x1ffffe;
			}
			moved += n;
		}
		if (moved < wanted)
			op.error(W0_SHORT, W7_DRIVE_ERR);
	}
	// The unread rest is passed over, so the next command starts at the next record even after a
	// partial read. A short record has already set idle and error and must not be marked complete
	// as well.
	if (op.end_record(l - skipped - moved, l) && !(tpc->w[7] & W7_ERROR))
		complete(tpc);
	write_back();
}

void record_skip_forward(running_device *device)
{
	logerror("record skip forward\n");
	tape_op op;
	if (!select(device, op))
		return;
	ti990_tpc_state *tpc = op.tpc;
	op.drive->flags &= ~FLAG_LOAD_POINT;
	// The count runs down in w4 itself, so after a stop it tells how many records were not
	// skipped: 5 requested with a mark after two records leaves 3. A count of 0 completes without
	// moving.
	for (; tpc->w[4] != 0; tpc->w[4]--)
	{
		uint32_t l = 0;
		if (!op.next_record(l))
			return;
		// The mark is passed but not counted.
		if (l == 0)
		{
			logerror("record skip forward: found EOF\n");
			op.error(W0_EOF, W7_DRIVE_ERR);
			return;
		}
		if (!op.end_record(l, l))
			return;
	}
	complete(tpc);
}

void record_skip_reverse(running_device *device)
{
	logerror("record skip reverse\n");
	tape_op op;
	if (!select(device, op))
		return;
	ti990_tpc_state *tpc = op.tpc;
	op.drive->flags &= ~FLAG_EOT;
	for (; tpc->w[4] != 0; tpc->w[4]--)
	{
		const uint64_t pos = op.position();
		// Set only when another record is wanted at the very start; arriving there with the count
		// used up completes normally.
		if (pos == 0)
		{
			op.drive->flags |= FLAG_LOAD_POINT;
			op.error(W0_LOAD_POINT, W7_DRIVE_ERR);
			return;
		}
		uint32_t l = 0;
		// Going backwards, the trailing length is met first. Testing pos < 4 before the
		// subtraction keeps it from wrapping.
		if (pos < 4 || !op.seek(pos - 4) || op.read_length(l) != 4 || l > 0xffff)
		{
			op.tape_error(l > 0xffff);
			return;
		}
		if (l == 0)
		{
			logerror("record skip reverse: found EOF\n");
			// Steps back over the mark, since reading it moved the position forward again. The
			// tape ends up in front of it.
			op.seek(pos - 4);
			op.error(W0_EOF, W7_DRIVE_ERR);
			return;
		}
		uint32_t leader = 0;
		// The record takes l + 8 bytes. With pos = 176 and l = 80 the leading length is at 88. The
		// second seek undoes the 4 bytes read there, leaving the tape at the start of the record.
		if (pos < uint64_t(l) + 8 || !op.seek(pos - l - 8) || op.read_length(leader) != 4 || leader != l ||
		    !op.seek(pos - l - 8))
		{
			op.tape_error(leader > 0xffff);
			return;
		}
	}
	complete(tpc);
}

void read_status(running_device *device)
{
	logerror("read transport status\n");
	tape_op op;
	if (!select(device, op))
		return;
	// These bits go into the error half of w0, which the next command clears, while the drive
	// flags behind them remain.
	if (op.drive->flags & FLAG_LOAD_POINT)
		op.tpc->w[0] |= W0_LOAD_POINT;
	if (op.drive->flags & FLAG_EOT)
		op.tpc->w[0] |= W0_EOT;
	if (op.drive->flags & FLAG_WRITE_PROT)
		op.tpc->w[0] |= W0_WRITE_PROT;
	complete(op.tpc);
}

void rewind(running_device *device)
{
	logerror("rewind\n");
	tape_op op;
	if (!select(device, op))
		return;
	op.drive->flags &= ~FLAG_EOT;
	if (image_file_seek(op.image(), 0, SEEK_SET) != 0)
	{
		image_unload(op.image());
		op.error(W0_OFFLINE, W7_TAPE_ERR);
		return;
	}
	// Set only after the seek has succeeded, so that a failed rewind does not claim the load
	// point.
	op.drive->flags |= FLAG_LOAD_POINT;
	complete(op.tpc);
}

void rewind_offline(running_device *device)
{
	logerror("rewind and offline\n");
	tape_op op;
	if (!select(device, op))
		return;
	image_unload(op.image());
	complete(op.tpc);
}

// The command is in bits 8-11 of w6, unlike the disk controller's w1. Commands that do not call
// select succeed or fail without looking at the drive.
void execute_command(running_device *device)
{
	ti990_tpc_state *tpc = get_state(device);
	switch ((tpc->w[6] >> 8) & 0x0f)
	{
		// 13 has no action of its own: a no-operation like its neighbours,
		// so that the controller comes back to idle
		case 0: case 12: case 13: case 14:
			logerror("NOP\n");
			complete(tpc);
			break;
		case 1: logerror("buffer sync\n"); complete(tpc); break;
		// Writing is refused whatever the drive holds; the write and erase commands below answer
		// the same way.
		case 2: logerror("write EOF\n"); tpc->w[7] |= W7_TAPE_ERR; break;
		case 3: record_skip_reverse(device); break;
		case 4: read_binary_forward(device); break;
		case 5: record_skip_forward(device); break;
		case 6: logerror("write binary forward\n"); tpc->w[7] |= W7_TAPE_ERR; break;
		case 7: logerror("erase\n"); tpc->w[7] |= W7_TAPE_ERR; break;
		case 8: case 9: read_status(device); break;
		case 10: rewind(device); break;
		case 11: rewind_offline(device); break;
		case 15: logerror("extended control and status\n"); tpc->w[7] |= W7_TAPE_ERR; break;
	}
	update_interrupt(device);
}

// Creates the drives as children of the controller. The tags must match drive_tags, by which
// tpc_start and drive_of find them.
MCONFIG_START(tpc_config)
	MCONFIG_DEVICE_ADD("tape0", TI990_TAPE, 0)
	MCONFIG_DEVICE_ADD("tape1", TI990_TAPE, 0)
	MCONFIG_DEVICE_ADD("tape2", TI990_TAPE, 0)
	MCONFIG_DEVICE_ADD("tape3", TI990_TAPE, 0)
MCONFIG_END

void tpc_start(running_device *device)
{
	ti990_tpc_state *tpc = get_state(device);
	tpc->intf = static_cast<const ti990_tpc_interface *>(device->baseconfig->static_config);
	for (int i = 0; i < 4; i++)
	{
		tpc->drives[i].image = device_find_subdevice(device, drive_tags[i]);
		tpc->drives[i].flags = FLAG_WRITE_PROT;
	}
	std::memset(tpc->w, 0, sizeof(tpc->w));
	tpc->w[7] = 0x8800;
	update_interrupt(device);
}

// The drive record of a tape image device, from its controller.
tape_drive *drive_of(running_device *image)
{
	if (image->owner == nullptr || image->owner->token == nullptr)
		return nullptr;
	ti990_tpc_state *tpc = get_state(image->owner);
	// Also matches by tag while a record's image is null, which covers a call made before
	// tpc_start has filled the records in.
	for (tape_drive &d : tpc->drives)
		if (d.image == image || (d.image == nullptr && device_find_subdevice(image->owner, drive_tags[&d - tpc->drives]) == image))
			return &d;
	return nullptr;
}

// An empty file is a blank tape; else it holds at least a tape mark.
int tape_load(running_device *image)
{
	// The 4-byte minimum is the size of one length word. On a blank tape the first read or forward
	// skip reports the end of the tape.
	if (image_file_length(image) != 0 && image_check_length(image, 4, UINT64_MAX) != 0)
		return 1;
	tape_drive *d = drive_of(image);
	if (d != nullptr)
	{
		d->image = image;
		d->flags = uint8_t(FLAG_LOAD_POINT | (image_is_writable(image) ? 0 : FLAG_WRITE_PROT));
	}
	return 0;
}

void tape_unload(running_device *image)
{
	tape_drive *d = drive_of(image);
	// Back to the state of an empty drive: protected, and at neither end of the tape.
	if (d != nullptr)
		d->flags = uint8_t((d->flags | FLAG_WRITE_PROT) & ~(FLAG_LOAD_POINT | FLAG_EOT));
}

} // anonymous namespace

uint16_t ti990_tpc_r(running_device *device, offs_t offset, uint16_t)
{
	return offset < 8 ? get_state(device)->w[offset] : 0;
}

void ti990_tpc_w(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	ti990_tpc_state *tpc = get_state(device);
	// A command in progress cannot have its registers changed under it.
	if (offset >= 8 || !(tpc->w[7] & W7_IDLE))
		return;
	const uint16_t mask = write_masks[offset] & mem_mask;
	const uint16_t old = tpc->w[offset];
	tpc->w[offset] = uint16_t((old & ~mask) | (data & mask));
	if (offset == 0 || offset == 7)
		update_interrupt(device);
	// Starts a command only when the write really turned idle off; a write whose mem_mask leaves
	// out the upper byte cannot do so.
	if (offset == 7 && (old & W7_IDLE) && !(tpc->w[7] & W7_IDLE))
	{
		// The previous command's error and status bits go, while bits 0-7 stay.
		tpc->w[0] &= 0x00ff;
		execute_command(device);
	}
}

void ti990_tpc_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(ti990_tpc_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_MACHINE_CONFIG:      info->p = const_cast<machine_config_token *>(tpc_config); break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(tpc_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Generic TI990 Tape Controller"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "TI990 Tape Controller"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/ti990_tape.cpp"); break;
	}
}

void ti990_tape_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// The tape device keeps nothing here; its flags are in the controller's tape_drive record.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = 1; break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                 info->i = IO_MAGTAPE; break;
		case IMAGE_INFO_READABLE:             info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:            info->i = 1; break;
		case IMAGE_INFO_CREATABLE:            info->i = 0; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(+[](running_device *) {}); break;
		case IMAGE_INFO_LOAD:                 info->f = reinterpret_cast<genf>(tape_load); break;
		case IMAGE_INFO_UNLOAD:               info->f = reinterpret_cast<genf>(tape_unload); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "TI990 Magnetic Tape"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Magnetic Tape"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/ti990_tape.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:      std::strcpy(info->s, "tap"); break;
	}
}
