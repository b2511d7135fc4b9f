// scsihd.cpp - the SCSI hard disk.
#include "scsihd.h"

#include "drux/devices/harddriv.h"
#include "emu/machine.h"
#include "lib/util/harddisk.h"

#include <cstring>

namespace {

// Answers the commands of a hard disk by reading and writing whole sectors of a mounted image.
// exec checks the range of a transfer and stores it here as a cursor, and read_data or write_data
// then moves the cursor on for each sector, so the data may pass in several calls. Both look at
// the command bytes again to know what is being moved. The disk is looked up anew at each step, so
// it can be gone between a command and its data.
struct harddisk_data
{
	uint32_t lba;      // the next block of the transfer
	uint32_t blocks;   // blocks left
};

int harddisk_dispatch(int operation, scsi_instance *instance, int64_t intparm, void *ptrparm);

harddisk_data *data_of(scsi_instance *instance)
{
	return static_cast<harddisk_data *>(scsi_class_data(instance, &scsi_harddisk_class));
}

// The image's disk, looked up at each use: images come and go.
harddisk_file *disk_of(scsi_instance *instance)
{
	running_device *image = machine_find_device(scsi_get_machine(instance), scsi_get_tag(instance));
	return image != nullptr ? hd_get_hard_disk_file(image) : nullptr;
}

// Comes from the geometry: 615 cylinders, 4 heads and 17 sectors make 41820 blocks, numbered 0 to
// 41819.
uint32_t total_blocks(harddisk_file *disk)
{
	const harddisk_info *info = harddisk_get_info(disk);
	return info->cylinders * info->heads * info->sectors;
}

// A block transfer of the command: the range checked, the pieces set.
int start_blocks(scsi_instance *instance, harddisk_file *disk, uint32_t lba, uint32_t blocks, int phase)
{
	// A transfer may end exactly at the last block. The sum is 64 bits wide so that a high block
	// number can't wrap round and pass.
	if (uint64_t(lba) + blocks > total_blocks(disk))
	{
		scsi_set_sense(instance, SCSI_SENSE_ILLEGAL_REQUEST, 0x21);
		return 0;
	}
	harddisk_data *d = data_of(instance);
	d->lba = lba;
	d->blocks = blocks;
	// The sector size is the image's own, and the data handlers step by the same value.
	const int bytes = int(harddisk_get_info(disk)->sectorbytes);
	scsi_set_transfer_unit(instance, bytes);
	// A 10-byte command may ask for 0 blocks. That is no error, but there is nothing to move, so
	// the target goes straight to status.
	scsi_set_phase(instance, blocks != 0 ? phase : SCSI_STATUS);
	return int(blocks) * bytes;
}

int exec(scsi_instance *instance, int *length)
{
	const uint8_t *b = scsi_command_bytes(instance);
	harddisk_file *disk = disk_of(instance);
	switch (b[0])
	{
		case 0x12:   // INQUIRY
			*length = b[4];
			scsi_set_phase(instance, SCSI_DATA_IN);
			return 0;
		case 0x03:
			return scsi_forward(&scsi_harddisk_class, SCSIOP_EXEC_COMMAND, instance, 0, length);
		default:
			break;
	}
	if (disk == nullptr)
	{
		scsi_set_sense(instance, SCSI_SENSE_NOT_READY, 0x3a);
		return 0;
	}
	switch (b[0])
	{
		// In the 6-byte forms a count of 0 means 256 blocks, and the block number has 21 bits, the
		// top five from the second byte.
		case 0x08:   // READ(6)
		case 0x0a:   // WRITE(6)
			*length = start_blocks(instance, disk, uint32_t((b[1] & 0x1f) << 16 | b[2] << 8 | b[3]),
			                       uint32_t(scsi_length_byte(b[4])), b[0] == 0x08 ? SCSI_DATA_IN : SCSI_DATA_OUT);
			return 0;
		case 0x28:   // READ(10)
		case 0x2a:   // WRITE(10)
			*length = start_blocks(instance, disk, scsi_be32(b + 2), scsi_be16(b + 7),
			                       b[0] == 0x28 ? SCSI_DATA_IN : SCSI_DATA_OUT);
			return 0;
		case 0x2f:   // VERIFY: the range only
			// Called for its range check alone: a sense it sets remains, while the returned length
			// is dropped and the phase is forced to status, as no data is moved.
			start_blocks(instance, disk, scsi_be32(b + 2), scsi_be16(b + 7), SCSI_STATUS);
			scsi_set_phase(instance, SCSI_STATUS);
			*length = 0;
			return 0;
		case 0x1a:   // MODE SENSE(6): the header and a block descriptor
			*length = b[4] < 12 ? b[4] : 12;
			scsi_set_phase(instance, SCSI_DATA_IN);
			return 0;
		case 0x25:   // READ CAPACITY
			*length = 8;
			scsi_set_phase(instance, SCSI_DATA_IN);
			return 0;
		default:
			return scsi_forward(&scsi_harddisk_class, SCSIOP_EXEC_COMMAND, instance, 0, length);
	}
}

void read_data(scsi_instance *instance, uint8_t *buffer, int length)
{
	const uint8_t *b = scsi_command_bytes(instance);
	harddisk_file *disk = disk_of(instance);
	// Zeros cover all that isn't filled below: the rest of a short reply, or the whole buffer when
	// the disk has gone since exec.
	std::memset(buffer, 0, size_t(length));
	uint8_t reply[36] = {};
	switch (b[0])
	{
		case 0x12:
			reply[2] = 0x02;   // direct access, SCSI-2
			reply[4] = 31;
			std::memcpy(reply + 8, "DRUX    HARD DISK       1.0 ", 28);
			std::memcpy(buffer, reply, size_t(length < 36 ? length : 36));
			return;
		case 0x1a:
		case 0x25:
			if (disk != nullptr)
				scsi_capacity_reply(b[0], total_blocks(disk), harddisk_get_info(disk)->sectorbytes, buffer, length);
			return;
		case 0x08:
		case 0x28:
		{
			harddisk_data *d = data_of(instance);
			if (disk == nullptr)
				return;
			const int bytes = int(harddisk_get_info(disk)->sectorbytes);
			// Stops at the end of the buffer or of the transfer, whichever comes first; a
			// remainder smaller than a sector isn't filled.
			for (int at = 0; at + bytes <= length && d->blocks != 0; at += bytes, d->blocks--)
				harddisk_read_sector(disk, d->lba++, buffer + at);
			return;
		}
		default:
			scsi_forward(&scsi_harddisk_class, SCSIOP_READ_DATA, instance, length, buffer);
			return;
	}
}

void write_data(scsi_instance *instance, const uint8_t *buffer, int length)
{
	const uint8_t *b = scsi_command_bytes(instance);
	harddisk_file *disk = disk_of(instance);
	// Data can arrive here for any command, since the dispatch doesn't look at it; only the two
	// writes may reach the disk.
	if ((b[0] != 0x0a && b[0] != 0x2a) || disk == nullptr)
		return;
	harddisk_data *d = data_of(instance);
	const int bytes = int(harddisk_get_info(disk)->sectorbytes);
	// Bytes past the blocks the command asked for are ignored, so a long buffer can't write beyond
	// the checked range.
	for (int at = 0; at + bytes <= length && d->blocks != 0; at += bytes, d->blocks--)
		harddisk_write_sector(disk, d->lba++, buffer + at);
}

int harddisk_dispatch(int operation, scsi_instance *instance, int64_t intparm, void *ptrparm)
{
	switch (operation)
	{
		case SCSIOP_EXEC_COMMAND: return exec(instance, static_cast<int *>(ptrparm));
		case SCSIOP_READ_DATA: read_data(instance, static_cast<uint8_t *>(ptrparm), int(intparm)); return 0;
		case SCSIOP_WRITE_DATA: write_data(instance, static_cast<const uint8_t *>(ptrparm), int(intparm)); return 0;
		case SCSIOP_GET_DEVICE: *static_cast<void **>(ptrparm) = disk_of(instance); return 0;
		default: return scsi_forward(&scsi_harddisk_class, operation, instance, intparm, ptrparm);
	}
}

} // anonymous namespace

// The size given here makes scsi_alloc_instance reserve room for the cursor that data_of returns.
const scsi_class scsi_harddisk_class = { &scsi_generic_class, harddisk_dispatch, sizeof(harddisk_data) };
