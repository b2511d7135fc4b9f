// scsicd.cpp - the SCSI CD-ROM drive.
#include "scsicd.h"

#include "drux/devices/chd_cd.h"
#include "emu/machine.h"
#include "lib/util/cdrom.h"

#include <cstring>

namespace {

// Answers the commands of a CD-ROM drive in two steps. exec checks a command and sets its data
// length and phase, or a sense when it can't be done; read_data then looks at the same command
// bytes again and fills the buffer. Block reads share a cursor kept in the instance: start_read
// sets it and read_data moves it on, so one transfer may be fetched in several calls. What isn't
// handled here goes to the base class through scsi_forward.
constexpr int BLOCK_BYTES = 2048;

// Lies in the instance's zeroed class data and is saved with it as raw bytes, so it must stay
// plain data without pointers.
struct cdrom_data
{
	uint32_t lba;      // the next block of the transfer
	uint32_t blocks;   // blocks left
};

cdrom_data *data_of(scsi_instance *instance)
{
	return static_cast<cdrom_data *>(scsi_class_data(instance, &scsi_cdrom_class));
}

// The drive's disc, looked up at each use: discs come and go.
cdrom_file *disc_of(scsi_instance *instance)
{
	running_device *image = machine_find_device(scsi_get_machine(instance), scsi_get_tag(instance));
	return image != nullptr ? cdrom_image_get_cdrom(image) : nullptr;
}

// The start of the lead-out is the size of the disc. The failure value becomes 0, which makes any
// read of one block or more fail the range check.
uint32_t total_blocks(cdrom_file *disc)
{
	const uint32_t n = cdrom_track_start(disc, CDROM_LEADOUT_TRACK);
	return n == 0xffffffff ? 0 : n;
}

// Tracks in the table of contents (99 at most).
uint32_t toc_tracks(cdrom_file *disc)
{
	// The limit keeps read_toc inside its table, which has room for 100 descriptors: 99 tracks and
	// the lead-out.
	const uint32_t n = cdrom_track_count(disc);
	return n < 99 ? n : 99;
}

int start_read(scsi_instance *instance, cdrom_file *disc, uint32_t lba, uint32_t blocks)
{
	// Added in 64 bits, because block 0xffffffff plus 1 would wrap to 0 in 32 bits and pass.
	if (uint64_t(lba) + blocks > total_blocks(disc))
	{
		scsi_set_sense(instance, SCSI_SENSE_ILLEGAL_REQUEST, 0x21);
		return 0;
	}
	if (blocks != 0 && cdrom_get_track_type(disc, cdrom_find_track(disc, lba)) == CD_TRACK_AUDIO)
	{
		scsi_set_sense(instance, SCSI_SENSE_ILLEGAL_REQUEST, 0x64);   // illegal mode for this track
		return 0;
	}
	cdrom_data *d = data_of(instance);
	d->lba = lba;
	d->blocks = blocks;
	scsi_set_transfer_unit(instance, BLOCK_BYTES);
	scsi_set_phase(instance, blocks != 0 ? SCSI_DATA_IN : SCSI_STATUS);
	return int(blocks) * BLOCK_BYTES;
}

int data_in(scsi_instance *instance, int *length, int bytes)
{
	*length = bytes;
	scsi_set_phase(instance, SCSI_DATA_IN);
	return 0;
}

int exec(scsi_instance *instance, int *length)
{
	const uint8_t *b = scsi_command_bytes(instance);
	cdrom_file *disc = disc_of(instance);
	switch (b[0])
	{
		// INQUIRY and REQUEST SENSE come before the disc test, since a host must be able to
		// identify an empty drive and ask why a command failed.
		case 0x12: return data_in(instance, length, b[4]);   // INQUIRY
		case 0x03: return scsi_forward(&scsi_cdrom_class, SCSIOP_EXEC_COMMAND, instance, 0, length);
		default: break;
	}
	if (disc == nullptr)
	{
		scsi_set_sense(instance, SCSI_SENSE_NOT_READY, 0x3a);   // medium not present
		return 0;
	}
	switch (b[0])
	{
		case 0x08:   // READ(6)
			*length = start_read(instance, disc, uint32_t((b[1] & 0x1f) << 16 | b[2] << 8 | b[3]),
			                     uint32_t(scsi_length_byte(b[4])));
			return 0;
		case 0x28:   // READ(10)
			*length = start_read(instance, disc, scsi_be32(b + 2), scsi_be16(b + 7));
			return 0;
		case 0xa8:   // READ(12)
			*length = start_read(instance, disc, scsi_be32(b + 2), scsi_be32(b + 6));
			return 0;
		case 0x1a: return data_in(instance, length, b[4] < 12 ? b[4] : 12);   // MODE SENSE(6)
		case 0x25: return data_in(instance, length, 8);                        // READ CAPACITY
		case 0x43:   // READ TOC: a header, a descriptor a track and the lead-out
		{
			// With 2 tracks this is 4 + 8 * 3 = 28 bytes; a host that asks for 12 gets 12.
			const int whole = 4 + 8 * int(toc_tracks(disc) + 1);
			const int asked = int(scsi_be16(b + 7));
			return data_in(instance, length, asked < whole ? asked : whole);
		}
		default: return scsi_forward(&scsi_cdrom_class, SCSIOP_EXEC_COMMAND, instance, 0, length);
	}
}

void read_toc(cdrom_file *disc, uint8_t *buffer, int length)
{
	const uint32_t tracks = toc_tracks(disc);
	uint8_t toc[4 + 8 * 100] = {};
	const int whole = 4 + 8 * int(tracks + 1);
	// The length field doesn't count its own two bytes: 26 for a table of 28.
	toc[0] = uint8_t((whole - 2) >> 8);
	toc[1] = uint8_t(whole - 2);
	toc[2] = 1;
	toc[3] = uint8_t(tracks);
	// Runs one round past the last track to add the lead-out, numbered 0xaa. Tracks count from 0
	// in the image but from 1 in the reply.
	for (uint32_t t = 0; t <= tracks; t++)
	{
		uint8_t *e = toc + 4 + 8 * t;
		const uint32_t track = t < tracks ? t : CDROM_LEADOUT_TRACK;
		e[1] = uint8_t(cdrom_track_adr_control(disc, track));
		e[2] = uint8_t(t < tracks ? t + 1 : 0xaa);
		scsi_put_be32(e + 4, cdrom_track_start(disc, track));
	}
	std::memcpy(buffer, toc, size_t(length < whole ? length : whole));
}

void read_data(scsi_instance *instance, uint8_t *buffer, int length)
{
	const uint8_t *b = scsi_command_bytes(instance);
	cdrom_file *disc = disc_of(instance);
	std::memset(buffer, 0, size_t(length));
	uint8_t reply[36] = {};
	switch (b[0])
	{
		case 0x12:
			reply[0] = 0x05;   // CD-ROM
			reply[1] = 0x80;   // removable
			reply[2] = 0x02;   // SCSI-2
			reply[4] = 31;
			std::memcpy(reply + 8, "DRUX    CD-ROM          1.0 ", 28);
			std::memcpy(buffer, reply, size_t(length < 36 ? length : 36));
			return;
		case 0x1a:
		case 0x25:
			if (disc != nullptr)
				scsi_capacity_reply(b[0], total_blocks(disc), BLOCK_BYTES, buffer, length);
			return;
		case 0x43:
			if (disc != nullptr)
				read_toc(disc, buffer, length);
			return;
		case 0x08:
		case 0x28:
		case 0xa8:
		{
			cdrom_data *d = data_of(instance);
			if (disc == nullptr)
				return;
			// Only whole blocks are filled. With 3 blocks left and a 4096-byte buffer, one call
			// reads 2 and the next reads the last, leaving zeros behind it.
			for (int at = 0; at + BLOCK_BYTES <= length && d->blocks != 0; at += BLOCK_BYTES, d->blocks--, d->lba++)
				if (cdrom_read_data(disc, d->lba, buffer + at, CD_TRACK_MODE1) == 0)
					logerror("scsicd: block %u does not read as data\n", unsigned(d->lba));
			return;
		}
		default:
			scsi_forward(&scsi_cdrom_class, SCSIOP_READ_DATA, instance, length, buffer);
			return;
	}
}

int cdrom_dispatch(int operation, scsi_instance *instance, int64_t intparm, void *ptrparm)
{
	switch (operation)
	{
		case SCSIOP_EXEC_COMMAND: return exec(instance, static_cast<int *>(ptrparm));
		case SCSIOP_READ_DATA: read_data(instance, static_cast<uint8_t *>(ptrparm), int(intparm)); return 0;
		case SCSIOP_WRITE_DATA: return 0;   // read-only
		// Reports the disc found by tag, not the pointer the generic class keeps for
		// SCSIOP_SET_DEVICE.
		case SCSIOP_GET_DEVICE: *static_cast<void **>(ptrparm) = disc_of(instance); return 0;
		default: return scsi_forward(&scsi_cdrom_class, operation, instance, intparm, ptrparm);
	}
}

} // anonymous namespace

const scsi_class scsi_cdrom_class = { &scsi_generic_class, cdrom_dispatch, sizeof(cdrom_data) };
