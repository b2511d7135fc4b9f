// dc_gdrom.cpp - the GD-ROM drive.
#include "dc_gdrom.h"

#include "drux/devices/chd_cd.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/sound/cdda.h"
#include "emu/state.h"
#include "lib/util/cdrom.h"

#include <climits>
#include <cstring>

namespace {

constexpr uint8_t SENSE_MEDIUM_ERROR = 3;
constexpr uint8_t ASC_INVALID_FIELD = 0x24;

// What the drive logs once (gdrom_data::said).
enum { GDROM_SAID_MSF, GDROM_SAID_READ_TYPE, GDROM_SAID_DATA_SELECT };

// REQ_MODE's reply.
const uint8_t mode_block[32] = { 0x00, 0x00, 0x00, 0x00, 0x00, 0xB4, 0x19, 0x00, 0x00, 0x08,
	                             'S', 'E', ' ', ' ', ' ', ' ', ' ', ' ', 'R', 'e', 'v', ' ',
	                             '6', '.', '4', '2', '9', '9', '0', '3', '1', '6' };

// MODE SENSE page 0Eh (audio control).
const uint8_t audio_page[16] = { 0x8E, 0x0E, 0x04, 0, 0, 0, 0, 0, 0x01, 0xFF, 0x02, 0xFF, 0x04, 0xFF, 0x08, 0xFF };

// The block is fetched by class, so each layer of the instance keeps its own data and this one
// yields the gdrom_data declared through gdrom_class.
gdrom_data *data_of(scsi_instance *instance)
{
	return static_cast<gdrom_data *>(scsi_class_data(instance, &gdrom_class));
}

// The disc of the image device of the instance's tag, looked up at each use
// (a disc may be taken out); the one set by SET_DEVICE where no device has
// the tag.
cdrom_file *disc_of(scsi_instance *instance)
{
	running_device *image = machine_find_device(scsi_get_machine(instance), scsi_get_tag(instance));
	if (image != nullptr)
		return mess_cd_get_cdrom_file(image);
	return static_cast<cdrom_file *>(data_of(instance)->cdrom);
}

// The result can be null with no disc, and callers also test it before use, so commands still
// complete when there is no audio device to play through.
running_device *audio_of(scsi_instance *instance, cdrom_file *disc)
{
	return disc != nullptr ? cdda_from_cdrom(scsi_get_machine(instance), disc) : nullptr;
}

void stop_audio(scsi_instance *instance, cdrom_file *disc)
{
	if (running_device *cdda = audio_of(instance, disc))
		cdda_stop_audio(cdda);
}

// Packet fields are big-endian and unaligned, so they are put together byte by byte: 00 B0 5E
// gives 0xB05E, which is 45150.
uint32_t be24(const uint8_t *b) { return uint32_t(b[0]) << 16 | uint32_t(b[1]) << 8 | b[2]; }

void put_be32(uint8_t *p, uint32_t v)
{
	p[0] = uint8_t(v >> 24);
	p[1] = uint8_t(v >> 16);
	p[2] = uint8_t(v >> 8);
	p[3] = uint8_t(v);
}

// Packs a value of 0 to 99 as two decimal digits: 59 becomes 5 << 4 | 9, or 0x59. A value of 100
// or more would spill into a high digit above 9.
uint8_t bcd(uint32_t v) { return uint8_t((v / 10) << 4 | (v % 10)); }

// Data bytes for a count of blocks, kept in range of the int the bus takes.
int block_bytes(const gdrom_data *d, uint32_t blocks)
{
	// The product is taken in 64 bits because a 32-bit block count times 2048 can overflow. The
	// cap is INT_MAX rounded down to a multiple of 2048, 0x7FFFF800, so a capped transfer still
	// ends on a block edge: 0x100000 blocks of 2048 would be 0x80000000 bytes and is cut to
	// 1048575 blocks' worth.
	const uint64_t n = uint64_t(d->bytes_per_sector) * blocks;
	return n > uint64_t(INT_MAX & ~0x7FF) ? (INT_MAX & ~0x7FF) : int(n);
}

// READ(10), READ(12), CD_READ.
int read_setup(scsi_instance *instance, cdrom_file *disc, uint32_t lba, uint32_t blocks)
{
	// Only prepares the read: sector_data later copies the data, going by lba, blocks and
	// cur_subblock as left here. The returned byte count becomes the command's transfer length.
	gdrom_data *d = data_of(instance);
	if (d->num_subblocks > 1)
	{
		// With 512-byte blocks the host counts in quarters of a disc sector. Block 10 becomes
		// sector 10 / 4 = 2, quarter 10 % 4 = 2, which starts 1024 bytes into the sector. The
		// remainder must be taken before lba is divided.
		d->cur_subblock = lba % d->num_subblocks;
		lba /= d->num_subblocks;
	}
	else
		d->cur_subblock = 0;
	d->lba = lba;
	d->blocks = blocks;
	// Audio from this disc stops before a data read begins.
	stop_audio(instance, disc);
	scsi_set_phase(instance, SCSI_DATA_IN);
	return block_bytes(d, blocks);
}

// PLAY AUDIO(10) and (12).
void play_audio(scsi_instance *instance, cdrom_file *disc, const char *line, uint32_t lba, uint32_t blocks)
{
	// A start of 0 is moved to frame 150. The line argument is a log format that must take two
	// unsigned values, the start and the count.
	gdrom_data *d = data_of(instance);
	if (lba == 0)
		lba = 150;
	else if (lba == 0xFFFFFFFF)
		logerror("GDROM: play audio from current not implemented!\n");
	logerror(line, lba, blocks);
	d->lba = lba;
	d->blocks = blocks;
	// Only an audio track is played. On a data track the command still ends in the status phase,
	// and the refusal is kept in play_err_flag for the next REQUEST SENSE to report; a later play
	// request that hits an audio track clears it.
	if (cdrom_get_track_type(disc, cdrom_find_track(disc, lba)) == CD_TRACK_AUDIO)
	{
		d->play_err_flag = 0;
		if (running_device *cdda = audio_of(instance, disc))
			cdda_start_audio(cdda, lba, blocks);
	}
	else
	{
		logerror("GDROM: track is NOT audio!\n");
		d->play_err_flag = 1;
	}
	scsi_set_phase(instance, SCSI_STATUS);
}

// The first frame of track number n (from 1); past the last, the lead-out.
uint32_t track_start(cdrom_file *disc, uint32_t n)
{
	// Track numbers count from 1 and the disc's indexes from 0. On a disc of three tracks, 3 gives
	// index 2 and 4 gives the lead-out, which lets callers ask for "the track after" without a
	// check. Number 0 gives the lead-out too.
	const uint32_t count = cdrom_track_count(disc);
	return cdrom_track_start(disc, (n >= 1 && n <= count) ? n - 1 : CDROM_LEADOUT_TRACK);
}

void play_track_index(scsi_instance *instance, cdrom_file *disc, const uint8_t *b)
{
	gdrom_data *d = data_of(instance);
	// The length is the distance between two track starts. Start 2 and end 4 give start(4) -
	// start(2) frames; start and end both 2 give start(3) - start(2), that is track 2 alone, with
	// the lead-out standing in after the last track. An end below the start leaves blocks at 0 and
	// nothing is started. The index bytes 5 and 8 are only logged.
	const uint32_t lba = track_start(disc, b[4]);
	uint32_t blocks = 0;
	if (b[7] > b[4])
		blocks = track_start(disc, b[7]) - lba;
	else if (b[7] == b[4])
		blocks = track_start(disc, b[4] + 1u) - lba;
	d->lba = lba;
	d->blocks = blocks;
	running_device *cdda = audio_of(instance, disc);
	if (blocks != 0 && cdda != nullptr)
		cdda_start_audio(cdda, lba, blocks);
	logerror("GDROM: PLAY AUDIO T/I: strk %d idx %d etrk %d idx %d frames %d\n", b[4], b[5], b[7], b[8], int(blocks));
	scsi_set_phase(instance, SCSI_STATUS);
}

// READ TOC's reply length.
int toc_length(cdrom_file *disc, const uint8_t *b)
{
	// The reply is a 4-byte header and 8 bytes for each track from the start track on, with start
	// 0 taken as 1. Three tracks from track 1 need 4 + 8 * 3 = 28 bytes, from track 3 only 12; the
	// lead-out alone also needs 12, and a start past the last track gets the bare header. The
	// host's allocation cuts this further, so 28 needed and 20 allowed gives 20.
	const uint32_t tracks = cdrom_track_count(disc);
	const uint32_t start = b[6] != 0 ? b[6] : 1;
	uint32_t needed;
	if (start == CDROM_LEADOUT_TRACK)
		needed = 12;
	else if (start > tracks)
		needed = 4;
	else
		needed = 4 + 8 * (tracks + 1 - start);
	const uint32_t allocation = scsi_be16(b + 7);
	return int(allocation < needed ? allocation : needed);
}

// Decodes a packet in up to three passes: commands that need no disc, the check that a disc is
// present, then the commands that use it. The handled commands set *length and the next phase; the
// bytes themselves move later, through read_data and write_data, which look at the same command
// bytes again.
int exec(scsi_instance *instance, int *length)
{
	const uint8_t *b = scsi_command_bytes(instance);
	gdrom_data *d = data_of(instance);
	cdrom_file *disc = disc_of(instance);
	*length = 0;
	switch (b[0])
	{
		// Answered before the disc check, so the host can still ask why a command failed when the
		// drive is empty.
		case 0x03:   // REQUEST SENSE
			logerror("GDROM: REQUEST SENSE\n");
			*length = scsi_length_byte(b[4]);
			scsi_set_phase(instance, SCSI_DATA_IN);
			return 0;
		case 0x11:   // REQ_MODE
			logerror("REQ_MODE %02x %02x %02x %02x %02x %02x\n", b[0], b[1], b[2], b[3], b[4], b[5]);
			*length = 32;
			scsi_set_phase(instance, SCSI_DATA_IN);
			return 0;
		case 0x12:   // INQUIRY
			*length = scsi_length_byte(b[4]);
			scsi_set_phase(instance, SCSI_DATA_IN);
			return 0;
		case 0x15:   // MODE SELECT(6)
			logerror("GDROM: MODE SELECT(6) length %x control %x\n", b[4], b[5]);
			*length = scsi_length_byte(b[4]);
			scsi_set_phase(instance, SCSI_DATA_OUT);
			return 0;
		case 0x1A:   // MODE SENSE(6)
			*length = scsi_length_byte(b[4]);
			scsi_set_phase(instance, SCSI_DATA_IN);
			return 0;
		case 0x1E:   // PREVENT ALLOW
			scsi_set_phase(instance, SCSI_STATUS);
			return 0;
		case 0x55:   // MODE SELECT(10)
			logerror("GDROM: MODE SELECT length %x control %x\n", scsi_be16(b + 7), b[1]);
			*length = int(scsi_be16(b + 7));
			scsi_set_phase(instance, SCSI_DATA_OUT);
			return 0;
		case 0x5A:   // MODE SENSE(10)
			*length = int(scsi_be16(b + 7));
			scsi_set_phase(instance, SCSI_DATA_IN);
			return 0;
		case 0xBB:   // SET CD SPEED
			logerror("GDROM: SET CD SPEED to %d kbytes/sec.\n", int(scsi_be16(b + 2)));
			scsi_set_phase(instance, SCSI_STATUS);
			return 0;
		default:
			break;
	}

	// the rest read the disc
	switch (b[0])
	{
		// This list must hold every command served by the last switch. One added there but not
		// here would go to the generic class and never reach its case. Without a disc these fail
		// as NOT READY, additional code 3Ah (medium not present), with *length still 0.
		case 0x1B: case 0x25: case 0x28: case 0x30: case 0x42: case 0x43:
		case 0x45: case 0x48: case 0x4B: case 0xA5: case 0xA8:
			if (disc == nullptr)
			{
				scsi_set_sense(instance, SCSI_SENSE_NOT_READY, 0x3A);
				return 0;
			}
			break;
		default:
			return scsi_forward(&gdrom_class, SCSIOP_EXEC_COMMAND, instance, 0, length);
	}

	switch (b[0])
	{
		// Stops the audio whatever the start and eject bits of the packet say.
		case 0x1B:   // START STOP UNIT
			stop_audio(instance, disc);
			scsi_set_phase(instance, SCSI_STATUS);
			return 0;
		case 0x25:   // READ CAPACITY
			*length = 8;
			scsi_set_phase(instance, SCSI_DATA_IN);
			return 0;
		case 0x28:   // READ(10)
		{
			const uint32_t lba = scsi_be32(b + 2), blocks = scsi_be16(b + 7);
			logerror("GDROM: READ(10) at LBA %x for %d blocks (%d bytes)\n", lba, int(blocks), block_bytes(d, blocks));
			*length = read_setup(instance, disc, lba, blocks);
			return 0;
		}
		case 0xA8:   // READ(12)
		{
			const uint32_t lba = scsi_be32(b + 2), blocks = be24(b + 7);
			logerror("GDROM: READ(12) at LBA %x for %x blocks (%x bytes)\n", lba, blocks, unsigned(block_bytes(d, blocks)));
			*length = read_setup(instance, disc, lba, blocks);
			return 0;
		}
		case 0x30:   // CD_READ
		{
			// a form the drive does not serve: CHECK CONDITION, ILLEGAL REQUEST
			// (invalid field in the packet)
			if (b[1] & 1)
			{
				logerror_once(d->said, GDROM_SAID_MSF, "GDROM: MSF mode used for CD_READ, unsupported\n");
				scsi_set_sense(instance, SCSI_SENSE_ILLEGAL_REQUEST, ASC_INVALID_FIELD);
				return 0;
			}
			// The start field counts from 150 frames before block 0, so 0xB05E (45150) reads from
			// LBA 45000.
			const uint32_t lba = be24(b + 2) - 150, blocks = be24(b + 8);
			// Bits 1-3 are the read type and bits 4-7 the data select. As both must be 2 and bit 0
			// must be clear, 0x24 is the one value of byte 1 that gets through. If both fields are
			// off, only the read type is logged.
			const uint8_t read_type = (b[1] >> 1) & 7, data_select = b[1] >> 4;
			if (read_type != 2 || data_select != 2)
			{
				if (read_type != 2)
					logerror_once(d->said, GDROM_SAID_READ_TYPE, "GDROM: Unhandled read_type %d\n", int(read_type));
				else
					logerror_once(d->said, GDROM_SAID_DATA_SELECT, "GDROM: Unhandled data_select %d\n", int(data_select));
				scsi_set_sense(instance, SCSI_SENSE_ILLEGAL_REQUEST, ASC_INVALID_FIELD);
				return 0;
			}
			d->read_type = read_type;
			d->data_select = data_select;
			logerror("GDROM: CD_READ at LBA %x for %d blocks (%d bytes, read type %d, data select %d)\n", lba,
			                    int(blocks), block_bytes(d, blocks), int(d->read_type), int(d->data_select));
			*length = read_setup(instance, disc, lba, blocks);
			return 0;
		}
		case 0x42:   // READ SUB-CHANNEL
			*length = int(scsi_be16(b + 7));
			scsi_set_phase(instance, SCSI_DATA_IN);
			return 0;
		case 0x43:   // READ TOC
			*length = toc_length(disc, b);
			// Reading the table of contents ends audio play, as a data read does.
			stop_audio(instance, disc);
			scsi_set_phase(instance, SCSI_DATA_IN);
			return 0;
		case 0x45:   // PLAY AUDIO(10)
			play_audio(instance, disc, "GDROM: PLAY AUDIO(10) at LBA %x for %x blocks\n", scsi_be32(b + 2), scsi_be16(b + 7));
			return 0;
		case 0xA5:   // PLAY AUDIO(12)
			play_audio(instance, disc, "GDROM: PLAY AUDIO(12) at LBA %x for %x blocks\n", scsi_be32(b + 2), scsi_be32(b + 6));
			return 0;
		case 0x48:   // PLAY AUDIO TRACK/INDEX
			play_track_index(instance, disc, b);
			return 0;
		case 0x4B:   // PAUSE/RESUME
		{
			// Bit 0 of byte 8 set means resume, while cdda_pause_audio is told whether to pause,
			// hence the inversion.
			const int resume = b[8] & 1;
			if (running_device *cdda = audio_of(instance, disc))
				cdda_pause_audio(cdda, !resume);
			logerror("GDROM: PAUSE/RESUME: %s\n", resume ? "RESUME" : "PAUSE");
			scsi_set_phase(instance, SCSI_STATUS);
			return 0;
		}
		default:
			return 0;
	}
}

// Chooses one answer in order of urgency: the stored sense of a failed command, then audio in
// progress, then a play request refused on a data track. With none of them the reply keeps its
// first byte and zeros.
void request_sense(scsi_instance *instance, uint8_t *buffer, int length)
{
	logerror("GDROM: Reading REQUEST SENSE data\n");
	gdrom_data *d = data_of(instance);
	// the sense of a failed command (not ready, medium error) from the base
	uint8_t sense[18];
	// The base class holds the sense that scsi_set_sense stored; it is read into a local buffer so
	// that only the key and the additional code are carried over.
	scsi_forward(&gdrom_class, SCSIOP_READ_DATA, instance, sizeof(sense), sense);
	uint8_t reply[18] = { 0x71 };
	running_device *cdda = audio_of(instance, disc_of(instance));
	if ((sense[2] & 0x0F) != SCSI_SENSE_NONE)
	{
		reply[2] = sense[2];
		// The additional length counts the bytes after byte 7: 18 - 8 = 10.
		reply[7] = 10;
		reply[12] = sense[12];
	}
	else if (cdda != nullptr && cdda_audio_active(cdda))
	{
		// Additional code 00h with qualifier 11h is SCSI's "audio play operation in progress".
		reply[12] = 0x00;
		reply[13] = 0x11;
	}
	else if (d->play_err_flag)
	{
		// 64h is SCSI's "illegal mode for this track". The flag is dropped once reported, so a
		// second REQUEST SENSE does not repeat it.
		reply[12] = 0x64;
		reply[13] = 0x00;
		d->play_err_flag = 0;
	}
	std::memcpy(buffer, reply, size_t(length < 18 ? length : 18));
}

// Copies whole blocks from where the last call stopped. Position and count live in gdrom_data, so
// a transfer fetched in several calls carries on, even from the middle of a sector. Bytes at the
// end of the buffer that do not make up a block are left alone.
void sector_data(scsi_instance *instance, cdrom_file *disc, uint8_t *buffer, int length)
{
	gdrom_data *d = data_of(instance);
	logerror("GDROM: read %x dataLength, \n", unsigned(length));
	if (disc == nullptr)
		return;
	uint8_t sector[2048];
	const uint32_t bytes = d->bytes_per_sector;
	bool have = false;
	for (uint8_t *out = buffer; d->blocks != 0 && length >= int(bytes); out += bytes)
	{
		// One disc read serves all the sub-blocks of a sector within a call. The sector buffer is
		// local, so a call that resumes in mid-sector reads that sector again.
		if (!have)
		{
			if (!cdrom_read_data(disc, d->lba, sector, CD_TRACK_MODE1))
			{
				// the sector's place stays zeroed and the command fails
				logerror("GDROM: CD read error!\n");
				// The loop does not stop on an error: later sectors are still read and placed, and
				// the sense set here stays for REQUEST SENSE.
				scsi_set_sense(instance, SENSE_MEDIUM_ERROR, 0x11);
				std::memset(sector, 0, sizeof(sector));
			}
			have = true;
		}
		// With 512-byte blocks, sub-block 2 starts at 1024. From sector 2, sub-block 2, a length
		// of 1024 copies offsets 1024 and 1536 and leaves lba 3, cur_subblock 0.
		const uint32_t half = d->cur_subblock * bytes;
		logerror("True LBA: %d, buffer half: %d\n", int(d->lba), int(half));
		std::memcpy(out, sector + half, bytes);
		if (++d->cur_subblock >= d->num_subblocks)
		{
			d->cur_subblock = 0;
			d->blocks--;
			d->lba++;
			have = false;
		}
		d->last_lba = d->lba;
		length -= int(bytes);
	}
}

void subchannel_data(scsi_instance *instance, cdrom_file *disc, const uint8_t *b, uint8_t *buffer, int length)
{
	// Only format 1, the current position, is answered; for other formats the buffer stays as it
	// was.
	if (b[3] != 1 || disc == nullptr)
	{
		logerror("GDROM: Unknown subchannel type %d requested\n", b[3]);
		return;
	}
	logerror("GDROM: READ SUB-CHANNEL Time = %x, SUBQ = %x\n", b[1], b[2]);
	running_device *cdda = audio_of(instance, disc);
	// Status 15h means no audio status to give, 11h playing, 12h paused and 13h play completed. In
	// the control byte the high digit is the ADR and a low digit of 4 marks a data track, so the
	// defaults describe an idle drive at position 0.
	uint8_t status = 0x15, control = 0x14;
	uint32_t position = 0;
	if (cdda != nullptr && cdda_audio_active(cdda))
	{
		status = cdda_audio_paused(cdda) ? 0x12 : 0x11;
		position = cdda_get_audio_lba(cdda);
		control = 0x10;
	}
	else if (cdda != nullptr && cdda_audio_ended(cdda))
		status = 0x13;
	const uint32_t track = cdrom_find_track(disc, position);
	const uint32_t relative = position - cdrom_track_start(disc, track);
	// Byte 3 is the length of what follows the 4-byte header, 12. The track index counts from 0
	// and is reported from 1.
	uint8_t reply[16] = { 0, status, 0, 12, 1, control, uint8_t(track + 1), 0 };
	auto put_position = [&](uint8_t *p, uint32_t n) {
		// The MSF form is plain binary here, at 75 frames a second and 4500 a minute: 4650 gives
		// 0, 1, 2, 0. Otherwise the frame number goes out big-endian.
		if (b[1] & 2)
		{
			p[0] = 0;
			p[1] = uint8_t(n / 4500);
			p[2] = uint8_t((n % 4500) / 75);
			p[3] = uint8_t(n % 75);
		}
		else
			put_be32(p, n);
	};
	put_position(reply + 8, position);
	put_position(reply + 12, relative);
	// byte 0 is left as the caller had it
	std::memcpy(buffer + 1, reply + 1, size_t(length < 16 ? (length > 1 ? length - 1 : 0) : 15));
}

void toc_data(cdrom_file *disc, const uint8_t *b, uint8_t *buffer, int length)
{
	logerror("GDROM: READ TOC, format = %d time=%d\n", b[2] & 0x0F, (b[1] >> 1) & 1);
	if ((b[2] & 0x0F) != 0)
	{
		logerror("GDROM: Unhandled READ TOC format %d\n", b[2] & 0x0F);
		return;
	}
	const uint32_t tracks = cdrom_track_count(disc);
	const uint32_t start = b[6] != 0 ? b[6] : 1;
	const uint32_t allocation = scsi_be16(b + 7), room = uint32_t(length);
	// The length field leaves out its own two bytes: three tracks give 4 + 24 - 2 = 26. It is
	// worked out from all tracks of the disc, whatever the start track.
	uint8_t header[4] = { uint8_t((8 * tracks + 2) >> 8), uint8_t(8 * tracks + 2), 1, uint8_t(tracks) };
	std::memcpy(buffer, header, size_t(room < 4 ? room : 4));
	if (start > tracks && start != CDROM_LEADOUT_TRACK)
		return;
	// For the lead-out first and last are equal, so the loop writes that single entry.
	const uint32_t first = start, last = start == CDROM_LEADOUT_TRACK ? start : tracks;
	uint32_t at = 4;
	// An entry is written only if all 8 bytes fit. With 16 bytes of room the first entry fills
	// 4-11 and the second, which would end at 20, is left out.
	for (uint32_t n = first; n <= last && at < allocation && at + 8 <= room; n++, at += 8)
	{
		const uint32_t index = n == CDROM_LEADOUT_TRACK ? CDROM_LEADOUT_TRACK : n - 1;
		const uint32_t lba = cdrom_track_start(disc, index);
		uint8_t *e = buffer + at;
		e[0] = 0;
		e[1] = uint8_t(cdrom_track_adr_control(disc, index));
		e[2] = uint8_t(n);
		e[3] = 0;
		// MSF times in this reply are BCD: frame 56606 is 12 minutes, 34 seconds and 56 frames,
		// stored as 0x12 0x34 0x56.
		if (b[1] & 2)
		{
			e[4] = 0;
			e[5] = bcd(lba / 4500);
			e[6] = bcd((lba % 4500) / 75);
			e[7] = bcd(lba % 75);
		}
		else
			put_be32(e + 4, lba);
	}
}

void read_data(scsi_instance *instance, uint8_t *buffer, int length)
{
	const uint8_t *b = scsi_command_bytes(instance);
	gdrom_data *d = data_of(instance);
	cdrom_file *disc = disc_of(instance);
	// The copies below turn length into size_t, where a negative value would become huge.
	if (length <= 0)
		return;
	switch (b[0])
	{
		case 0x03:
			request_sense(instance, buffer, length);
			return;
		case 0x11:
			logerror("REQ_MODE: dataLength %d\n", length);
			std::memcpy(buffer, mode_block, size_t(length < 32 ? length : 32));
			return;
		case 0x12:
		{
			uint8_t reply[36] = { 0x05, 0x80, 0x05, 0x02 };
			// The text fields start at 8, 16 and 32, and each copy takes the string's terminating
			// zero along. The last ends at 36, the size of the reply.
			std::memcpy(reply + 8, "Sony", 5);
			std::memcpy(reply + 16, "CDU-76S", 8);
			std::memcpy(reply + 32, "1.0", 4);
			// The host may ask for more than 36 bytes; the rest reads as zero.
			std::memset(buffer, 0, size_t(length));
			std::memcpy(buffer, reply, size_t(length < 36 ? length : 36));
			return;
		}
		case 0x1A:
		case 0x5A:
			logerror("GDROM: MODE SENSE page code = %x, PC = %x\n", b[2] & 0x3F, b[2] >> 6);
			if ((b[2] & 0x3F) == 0x0E)
				std::memcpy(buffer, audio_page, size_t(length < 16 ? length : 16));
			else
				logerror("GDROM: MODE SENSE unknown page %x\n", b[2] & 0x3F);
			return;
		case 0x25:
			if (disc != nullptr)
			{
				logerror("GDROM: READ CAPACITY\n");
				uint8_t reply[8] = {};
				// The capacity is the address of the last block, not a count: a lead-out at 45000
				// gives 44999, bytes 00 00 AF C7. The block size follows, 2048 as 00 00 08 00.
				put_be32(reply, cdrom_track_start(disc, CDROM_LEADOUT_TRACK) - 1);
				reply[6] = uint8_t(d->bytes_per_sector >> 8);
				reply[7] = uint8_t(d->bytes_per_sector);
				std::memcpy(buffer, reply, size_t(length < 8 ? length : 8));
			}
			return;
		case 0x28:
		case 0x30:
		case 0xA8:
			sector_data(instance, disc, buffer, length);
			return;
		case 0x42:
			subchannel_data(instance, disc, b, buffer, length);
			return;
		case 0x43:
			if (disc != nullptr)
				toc_data(disc, b, buffer, length);
			return;
		default:
			scsi_forward(&gdrom_class, SCSIOP_READ_DATA, instance, length, buffer);
			return;
	}
}

// MODE SELECT data.
void write_data(scsi_instance *instance, const uint8_t *data, int length)
{
	const uint8_t *b = scsi_command_bytes(instance);
	if ((b[0] != 0x15 && b[0] != 0x55) || length <= 0)
		return;
	// Short data is padded with zeros, so the fixed offsets read below, up to 15, stay inside the
	// page.
	uint8_t page[16] = {};
	std::memcpy(page, data, size_t(length < 16 ? length : 16));
	logerror("GDROM: MODE SELECT page %x\n", page[0] & 0x3F);
	if ((page[0] & 0x3F) == 0x0E)
	{
		for (int ch = 0; ch < 4; ch++)
			logerror("Ch %d route: %x vol: %x\n", ch, page[8 + 2 * ch], page[9 + 2 * ch]);
	}
	else if ((page[0] & 0x3F) == 0x00)
	{
		// Byte 3 is the length of the block descriptor after the 4-byte header, and byte 10 the
		// middle byte of its 3-byte block length, where 2 stands for 0x0200, or 512.
		if (page[3] == 8 && page[10] == 2)
		{
			logerror("GDROM: Experimental SGI 512-byte block extension enabled\n");
			gdrom_data *d = data_of(instance);
			// The two fields change together: their product must stay 2048, the size of the sector
			// that sector_data cuts up. They hold until gdrom_reset.
			d->bytes_per_sector = 512;
			d->num_subblocks = 4;
		}
		else
			logerror("GDROM: Unknown vendor-specific page!\n");
	}
}

void instance_setup(scsi_instance *instance)
{
	gdrom_data *d = data_of(instance);
	gdrom_reset(instance);
	running_machine *machine = scsi_get_machine(instance);
	const char *tag = scsi_get_tag(instance);
	if (state_save_registration_allowed(machine))
	{
		// The names are keys in the saved state, so renaming one breaks the match with states
		// already written. Each field is registered as one 4-byte item.
		const struct { const char *name; uint32_t *field; } entries[] = {
			{ "our_this->lba", &d->lba },
			{ "our_this->blocks", &d->blocks },
			{ "our_this->last_lba", &d->last_lba },
			{ "our_this->bytes_per_sector", &d->bytes_per_sector },
			{ "our_this->num_subblocks", &d->num_subblocks },
			{ "our_this->cur_subblock", &d->cur_subblock },
			{ "our_this->play_err_flag", &d->play_err_flag },
		};
		for (const auto &e : entries)
			state_register_entry(machine, "scsicd", tag, 0, e.name, e.field, 4, 1, __FILE__, __LINE__);
	}
	if (running_device *image = machine_find_device(machine, tag))
		d->cdrom = mess_cd_get_cdrom_file(image);
}

} // anonymous namespace

void gdrom_reset(scsi_instance *instance)
{
	gdrom_data *d = data_of(instance);
	// The disc and the log-once marks are carried over the clearing, so a reset neither loses the
	// disc nor repeats messages.
	void *cdrom = d->cdrom;
	const log_once said = d->said;
	std::memset(d, 0, sizeof(*d));
	d->bytes_per_sector = 2048;
	d->num_subblocks = 1;
	d->cdrom = cdrom;
	d->said = said;
	scsi_set_sense(instance, SCSI_SENSE_NONE, 0);
}

// What ptrparm points to depends on the operation: the length to fill in for a command, the data
// buffer for reads and writes, a disc pointer for the device calls.
int gdrom_dispatch(int operation, scsi_instance *instance, int64_t intparm, void *ptrparm)
{
	switch (operation)
	{
		case SCSIOP_EXEC_COMMAND: return exec(instance, static_cast<int *>(ptrparm));
		case SCSIOP_READ_DATA: read_data(instance, static_cast<uint8_t *>(ptrparm), int(intparm)); return 0;
		case SCSIOP_WRITE_DATA: write_data(instance, static_cast<const uint8_t *>(ptrparm), int(intparm)); return 0;
		case SCSIOP_ALLOC_INSTANCE:
			// The base class goes first, since instance_setup needs the instance's data, machine
			// and tag.
			scsi_forward(&gdrom_class, operation, instance, intparm, ptrparm);
			instance_setup(instance);
			return 0;
		// Gives the disc of the tag's image device when there is one, so the answer can differ
		// from what SET_DEVICE stored.
		case SCSIOP_GET_DEVICE: *static_cast<void **>(ptrparm) = disc_of(instance); return 0;
		case SCSIOP_SET_DEVICE: data_of(instance)->cdrom = ptrparm; return 0;
		default: return scsi_forward(&gdrom_class, operation, instance, intparm, ptrparm);
	}
}

const scsi_class gdrom_class = { &scsi_generic_class, gdrom_dispatch, sizeof(gdrom_data) };
