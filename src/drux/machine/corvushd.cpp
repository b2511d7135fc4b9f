// corvushd.cpp - the Corvus hard-disk controller: packets in, packets out.
#include "drux/machine/corvushd.h"

#include "drux/devices/harddriv.h"
#include "drux/image.h"
#include "emu/machine.h"
#include "emu/timer.h"
#include "lib/util/harddisk.h"

#include <cstdlib>
#include <cstring>

namespace {

// Emulates a packet-driven hard-disk controller whose state is the single static corvus_hdc. Bytes
// from corvus_hdc_data_w collect in one buffer until the length looked up from the command is
// reached; process_command_packet then runs the command and writes the response over the same
// buffer. Sector routines work out a seek and access time, which delays the timer callback that
// turns the bus towards the host. corvus_hdc_data_r hands out the response and schedules the turn
// back. corvus_hdc_init has to find a mounted image first, because the geometry used in the sector
// arithmetic comes from it.
enum : uint8_t { STATUS_BUSY = 0x80, STATUS_DIRECTION = 0x40 };

// First byte of a response. STAT_NO_DRIVE also covers a sector past the end of the drive and a
// failed image read or write.
enum : uint8_t
{
	STAT_SUCCESS = 0x00, STAT_TIMEOUT = 0x12, STAT_NO_DRIVE = 0x87, STAT_ILLEGAL = 0x8f, STAT_FATAL = 0x93
};
// Second byte of a semaphore response, separate from the status: a full table gives STAT_SUCCESS
// with SEM_FULL. Unlocking uses SEM_SET to say that the name was not in the table.
enum : uint8_t { SEM_SET = 0x00, SEM_WAS_SET = 0x80, SEM_FULL = 0xfd, SEM_DISK_ERROR = 0xfe };

constexpr int SECTOR_BYTES = 512;
constexpr uint32_t DPB_SECTOR = 1, CONST_SECTOR = 3, SEMAPHORE_SECTOR = 7, BOOT_SECTOR = 25;
// Commands and responses share this buffer, so a handler must take what it needs from the packet
// before it stores response bytes.
constexpr int BUFFER_BYTES = CORVUS_RECV_MAX;
static_assert(CORVUS_RECV_MAX >= CORVUS_XMIT_MAX, "one buffer holds both");

const char firmware_text[] = "V18.4AP   -- CONST II - 11/82  %";
// The array has 32 characters and a terminator; get_drive_parameters copies just the 32.
static_assert(sizeof(firmware_text) == 33, "32 characters");

// Packet lengths: bytes sent by the host (with the command byte) and
// returned (with the status byte); unlisted entries are 0/0.
struct length_row
{
	uint8_t command;
	int16_t modifier;   // -1: a single-byte command
	uint16_t sent, returned;
};

// clang-format off
const length_row corvus_cmd[] = {
	{ 0x02, -1,      4, 257 }, { 0x03, -1,    260,   1 },
	{ 0x0b, 0x01,   10,  12 }, { 0x0b, 0x11,   10,  12 },
	{ 0x10, -1,      2, 129 }, { 0x11, -1,    514,   1 },
	{ 0x12, -1,      4, 129 }, { 0x13, -1,    132,   1 },
	{ 0x14, -1,      2, 513 },
	{ 0x1a, 0x10,    5,   1 }, { 0x1a, 0x20,    5, 516 }, { 0x1a, 0x21,  517,  12 },
	{ 0x1a, 0x40,    5,  12 }, { 0x1a, 0x41,    5, 513 },
	{ 0x1b, 0x80,   10,  12 }, { 0x1b, 0xa0,   10,  12 }, { 0x1b, 0xc0,   10,  12 },
	{ 0x22, -1,      4, 257 }, { 0x23, -1,    260,   1 },
	{ 0x32, -1,      4, 513 }, { 0x33, -1,    516,   1 },
	{ 0x34, 0x00,   18,   2 }, { 0x34, 0x03,   18,   2 }, { 0x34, 0x31,   18,   2 },
	{ 0x34, 0x05,   18,  17 },
	{ 0x44, -1,      3, 513 }, { 0x80, -1,      1,   1 }, { 0xb4, -1,    514,   1 },
	{ 0xc4, -1,      2, 513 }, { 0xf4, -1,    513, 513 },
};

// Used instead of corvus_cmd while prep_mode is set. A sent length of 0, as for 0x01, matches no
// byte count, so that packet ends when the host has been silent for four seconds.
const length_row prep_cmd[] = {
	{ 0x00, -1, 1, 1 }, { 0x01, -1, 0, 1 }, { 0x07, -1, 1, 0 }, { 0x11, -1, 514, 1 },
	{ 0x32, -1, 2, 513 }, { 0x33, -1, 514, 1 }, { 0x81, -1, 3, 1 },
};
// clang-format on

bool is_modified_command(uint8_t command)
{
	// These commands have lengths that depend on their second byte, so the lookup has to wait for
	// it.
	return command == 0x0b || command == 0x1a || command == 0x1b || command == 0x34;
}

// Modifier -1 selects the single-byte rows. A real second byte is 0 to 255 and cannot match them,
// which is why the field is a signed 16-bit value.
template <size_t N>
const length_row *find_length(const length_row (&table)[N], uint8_t command, int modifier)
{
	for (const length_row &row : table)
		if (row.command == command && row.modifier == modifier)
			return &row;
	return nullptr;
}

struct corvus_hdc_t
{
	running_machine *machine;
	uint8_t status;
	uint8_t prep_mode;
	uint8_t sectors_per_track;
	uint8_t tracks_per_cylinder;
	uint16_t cylinders_per_drive;
	// Next buffer position, for receiving and for sending alike. It returns to 0 between the two
	// phases, and 0 marks the next written byte as a command.
	uint16_t offset;
	uint8_t awaiting_modifier;
	// Expected packet length including the command byte; 0 means no fixed length is known.
	uint16_t recv_bytes;
	uint16_t xmit_bytes;
	// Cylinder of the latest accepted access, from which the next seek distance is measured.
	uint16_t last_cylinder;
	// Microseconds until the response is ready. The sector routines set it, and
	// process_command_packet uses it and clears it.
	uint32_t delay;
	emu_timer *timeout_timer;
	emu_timer *answer_timer;   // a packet's answer; one finished before it shares it
	uint8_t invalid_command;
	uint8_t buffer[BUFFER_BYTES];
};

corvus_hdc_t corvus_hdc;

attotime usec(uint32_t n)
{
	// Whole seconds are split off so that the attosecond part stays below one second: 1,250,000
	// becomes 1 s and 250,000 x 10^12 attoseconds.
	return attotime_make(n / 1000000, attoseconds_t(n % 1000000) * (ATTOSECONDS_PER_SECOND / 1000000));
}

void schedule(running_machine *machine, uint32_t microseconds, int function)
{
	timer_call_once(machine, usec(microseconds), nullptr, function, corvus_hdc_callback, __FILE__, __LINE__,
	                "corvus_hdc_callback");
}

void restart_timeout(corvus_hdc_t *c)
{
	// Each accepted byte of an unfinished packet moves the deadline, so the four seconds measure
	// silence and not the length of the whole transfer.
	timer_arm_once(c->timeout_timer, attotime_make(4, 0), 4);
}

uint32_t total_sectors(const corvus_hdc_t *c)
{
	// The cast makes the product unsigned. The largest geometry, 255 x 255 x 65535, fits 32
	// unsigned bits but would overflow a signed int.
	return uint32_t(c->sectors_per_track) * c->tracks_per_cylinder * c->cylinders_per_drive;
}

uint32_t user_area_start(const corvus_hdc_t *c)
{
	// Two cylinders and seven tracks lie before the user area. With 20 sectors and 6 heads it
	// starts at 20 x (12 + 7) = 380.
	return uint32_t(c->sectors_per_track) * (2 * c->tracks_per_cylinder + 7);
}

/* ----- semaphores ----- */

uint8_t lock_semaphore(running_machine *machine, const uint8_t *name, uint8_t *result)
{
	// Room for a full sector, though the 32 entries of 8 bytes fill just the first 256 bytes,
	// which is the length read and written.
	uint8_t table[SECTOR_BYTES];
	uint8_t status = corvus_read_sector(machine, 0, SEMAPHORE_SECTOR, table, 256);
	if (status != STAT_SUCCESS)
	{
		logerror("corvus_lock_semaphore: Error reading semaphore table, status: 0x%2.2x\n", status);
		*result = SEM_DISK_ERROR;
		return status;
	}
	int free_entry = -1;
	for (int n = 0; n < 32; n++)
	{
		const uint8_t *entry = table + 8 * n;
		// The first blank entry is remembered but the search goes on, since the name may stand
		// further down. Claiming the blank at once could enter a name twice.
		if (free_entry < 0 && std::memcmp(entry, "        ", 8) == 0)
			free_entry = n;
		if (std::memcmp(entry, name, 8) == 0)
		{
			*result = SEM_WAS_SET;
			return status;
		}
	}
	if (free_entry < 0)
	{
		*result = SEM_FULL;
		return status;
	}
	std::memcpy(table + 8 * free_entry, name, 8);
	*result = SEM_SET;
	// A 256-byte write keeps the second half of the sector, because corvus_write_sector merges it
	// with what is on the disk.
	status = corvus_write_sector(machine, 0, SEMAPHORE_SECTOR, table, 256);
	if (status != STAT_SUCCESS)
	{
		logerror("corvus_lock_semaphore: Error updating semaphore table, status: 0x%2.2x\n", status);
		*result = SEM_DISK_ERROR;
	}
	return status;
}

// Blanks the entry with the given name and reports SEM_WAS_SET, or SEM_SET without writing when
// the name is not found. A disk error is reported in both the result and the status.
uint8_t unlock_semaphore(running_machine *machine, const uint8_t *name, uint8_t *result)
{
	uint8_t table[SECTOR_BYTES];
	uint8_t status = corvus_read_sector(machine, 0, SEMAPHORE_SECTOR, table, 256);
	if (status != STAT_SUCCESS)
	{
		logerror("corvus_unlock_semaphore: Error reading semaphore table, status: 0x%2.2x\n", status);
		*result = SEM_DISK_ERROR;
		return status;
	}
	for (int n = 0; n < 32; n++)
	{
		uint8_t *entry = table + 8 * n;
		if (std::memcmp(entry, name, 8) != 0)
			continue;
		// Eight spaces are the mark of a free entry that lock_semaphore looks for.
		std::memset(entry, ' ', 8);
		*result = SEM_WAS_SET;
		status = corvus_write_sector(machine, 0, SEMAPHORE_SECTOR, table, 256);
		if (status != STAT_SUCCESS)
		{
			logerror("corvus_unlock_semaphore: Error updating semaphore table, status: 0x%2.2x\n", status);
			*result = SEM_DISK_ERROR;
		}
		return status;
	}
	*result = SEM_SET;
	return status;
}

uint8_t init_semaphore_table(running_machine *machine)
{
	uint8_t table[256];
	std::memset(table, ' ', sizeof(table));
	const uint8_t status = corvus_write_sector(machine, 0, SEMAPHORE_SECTOR, table, 256);
	if (status != STAT_SUCCESS)
		logerror("corvus_init_semaphore_table: Error updating semaphore table, status: 0x%2.2x\n", status);
	return status;
}

/* ----- drive parameters and format ----- */

uint8_t get_drive_parameters(corvus_hdc_t *c, uint8_t drive)
{
	// The packet counts drives from 1. Drive 0 becomes -1, for which corvus_hdc_file returns null,
	// and so ends as STAT_NO_DRIVE.
	const int drv = drive - 1;
	if (corvus_hdc_file(c->machine, drv) == nullptr)
	{
		logerror("corvus_get_drive_parameters: Attempt to retrieve parameters from non-existant drive: %d\n", drv);
		// An error response is the status byte alone; without this the host would be made to read
		// the full 129 bytes.
		c->xmit_bytes = 1;
		return STAT_NO_DRIVE;
	}
	uint8_t dpb[SECTOR_BYTES], cpb[SECTOR_BYTES];
	uint8_t status = corvus_read_sector(c->machine, drv, DPB_SECTOR, dpb, SECTOR_BYTES);
	if (status != STAT_SUCCESS)
	{
		logerror("corvus_get_drive_parameters: Error status returned reading Disk Parameter Block -- status: 0x%2.2x\n",
		         status);
		c->xmit_bytes = 1;
		return status;
	}
	status = corvus_read_sector(c->machine, drv, CONST_SECTOR, cpb, SECTOR_BYTES);
	if (status != STAT_SUCCESS)
	{
		logerror("corvus_get_drive_parameters: Error status returned reading Constellation Parameter Block -- "
		         "status: 0x%2.2x\n",
		         status);
		c->xmit_bytes = 1;
		return status;
	}
	// Both blocks have been read by now, so a failure leaves no half-built response. r[0] is left
	// for the status that process_command_packet stores.
	uint8_t *r = c->buffer;
	std::memcpy(r + 1, firmware_text, 32);
	r[33] = 0;
	r[34] = 1;
	r[35] = c->sectors_per_track;
	r[36] = c->tracks_per_cylinder;
	r[37] = uint8_t(c->cylinders_per_drive);
	r[38] = uint8_t(c->cylinders_per_drive >> 8);
	const uint16_t total = uint16_t(total_sectors(c));
	// Sectors left for the user, low byte first. With 20 sectors, 6 heads and 306 cylinders, 36720
	// - 380 = 36340 = 0x8DF4, so r[39] = 0xF4 and r[40] = 0x8D.
	const uint16_t capacity = uint16_t(total - user_area_start(c));
	r[39] = uint8_t(capacity);
	r[40] = uint8_t(capacity >> 8);
	r[41] = 0;
	r[58] = dpb[16];
	std::memcpy(r + 59, cpb, 18);
	std::memcpy(r + 77, dpb + 18, 30);
	// The drive number came from buffer[1], which the firmware text has overwritten; the by-value
	// parameter still holds it.
	r[107] = drive;
	r[108] = uint8_t(total);
	r[109] = uint8_t(total >> 8);
	r[110] = 0;
	return STAT_SUCCESS;
}

uint8_t format_drive(corvus_hdc_t *c, uint16_t received)
{
	uint8_t pattern[SECTOR_BYTES];
	if (uint16_t(received - 512) < 512)
		std::memset(pattern, c->buffer[1], sizeof(pattern));
	else
		std::memcpy(pattern, c->buffer + 1, sizeof(pattern));
	const uint32_t total = total_sectors(c);
	// Covers the whole drive from sector 0, including the parameter blocks and the semaphore
	// table, and stops at the first failure. Each write sets the delay anew, so the response waits
	// for the last sector's time and not for the sum.
	for (uint32_t sector = 0; sector < total; sector++)
	{
		const uint8_t status = corvus_write_sector(c->machine, 0, sector, pattern, SECTOR_BYTES);
		if (status != STAT_SUCCESS)
		{
			logerror("corvus_format_drive: Error while formatting drive in corvus_write_sector--sector: 0x%5.5x, "
			         "status: 0x%x2.2x\n",
			         sector, status);
			return status;
		}
	}
	return STAT_SUCCESS;
}

/* ----- executing a packet ----- */

uint8_t process_prep_packet(corvus_hdc_t *c, uint16_t received)
{
	uint8_t *b = c->buffer;
	switch (b[0])
	{
		// Leaves prep mode; the next command byte is looked up in corvus_cmd again.
		case 0x00: c->prep_mode = 0; return STAT_SUCCESS;
		case 0x01: return format_drive(c, received);
		case 0x11: c->prep_mode = 1; return STAT_SUCCESS;
		case 0x32:
		case 0x33:
		{
			// The low five bits are the sector and the top three the track. With 20 sectors per
			// track, 0x43 is sector 3 of track 2: 3 + 2 x 20 = 43.
			const uint32_t sector = (b[1] & 0x1f) + uint32_t(b[1] >> 5) * c->sectors_per_track;
			uint8_t block[SECTOR_BYTES];
			if (b[0] == 0x33)
				return corvus_write_sector(c->machine, 0, sector, b + 2, SECTOR_BYTES);
			const uint8_t status = corvus_read_sector(c->machine, 0, sector, block, SECTOR_BYTES);
			if (status == STAT_SUCCESS)
				std::memcpy(b + 1, block, SECTOR_BYTES);
			else
				c->xmit_bytes = 1;
			return status;
		}
		default:
			c->xmit_bytes = 1;
			logerror("corvus_hdc_data_w: Unimplemented Prep command, returning FATAL FAULT status!\n");
			return STAT_FATAL;
	}
}

uint8_t illegal(corvus_hdc_t *c)
{
	logerror("corvus_hdc_data_w: Illegal Command, status: 0x%2.2x\n", STAT_ILLEGAL);
	// Cuts the response to the status byte, whatever length the table gave for the command.
	c->xmit_bytes = 1;
	return STAT_ILLEGAL;
}

// The response data starts at buffer[1] and replaces the address bytes, which have been used by
// then. The length must be one less than the command's returned length in corvus_cmd, as in 256
// and 257.
uint8_t read_logical(corvus_hdc_t *c, int length)
{
	uint8_t data[SECTOR_BYTES];
	const uint8_t status = corvus_read_logical_sector(c->machine, c->buffer + 1, data, length);
	if (status == STAT_SUCCESS)
		std::memcpy(c->buffer + 1, data, size_t(length));
	else
		c->xmit_bytes = 1;
	return status;
}

uint8_t write_logical(corvus_hdc_t *c, int length)
{
	// Bytes 1 to 3 are the address, so the data starts at byte 4: a 512-byte write is a packet of
	// 516.
	const uint8_t status = corvus_write_logical_sector(c->machine, c->buffer + 1, c->buffer + 4, length);
	if (status != STAT_SUCCESS)
		c->xmit_bytes = 1;
	return status;
}

uint8_t process_normal_packet(corvus_hdc_t *c)
{
	uint8_t *b = c->buffer;
	switch (b[0])
	{
		case 0x02: case 0x22: return read_logical(c, 256);
		case 0x12: return read_logical(c, 128);
		case 0x32: return read_logical(c, 512);
		case 0x03: case 0x23: return write_logical(c, 256);
		case 0x13: return write_logical(c, 128);
		case 0x33: return write_logical(c, 512);
		case 0x0b:
		case 0x1a:
			switch (b[1])
			{
				case 0x01:
				case 0x11:
				{
					uint8_t name[8], result = 0;
					std::memcpy(name, b + 2, 8);
					const uint8_t status = b[1] == 0x01 ? lock_semaphore(c->machine, name, &result)
					                                    : unlock_semaphore(c->machine, name, &result);
					// The result follows the status in the response. The name was copied out
					// beforehand, so overwriting the modifier here loses nothing.
					b[1] = result;
					return status;
				}
				case 0x10: return init_semaphore_table(c->machine);
				case 0x41:
				{
					uint8_t table[SECTOR_BYTES];
					const uint8_t status = corvus_read_sector(c->machine, 0, SEMAPHORE_SECTOR, table, 256);
					if (status == STAT_SUCCESS)
						std::memcpy(b + 1, table, 256);
					else
						c->xmit_bytes = 1;
					return status;
				}
				default: return illegal(c);
			}
		case 0x10: return get_drive_parameters(c, b[1]);
		// The other 513 bytes of this packet are received but not used here. From the next packet
		// on, prep_cmd gives the lengths.
		case 0x11: c->prep_mode = 1; return STAT_SUCCESS;
		case 0x14:
		{
			uint8_t block[SECTOR_BYTES];
			// The block number is added to the first boot sector: block 2 is sector 27.
			const uint8_t status = corvus_read_sector(c->machine, 0, BOOT_SECTOR + b[1], block, SECTOR_BYTES);
			if (status == STAT_SUCCESS)
				std::memcpy(b + 1, block, SECTOR_BYTES);
			else
				c->xmit_bytes = 1;
			return status;
		}
		// Commands that have lengths in corvus_cmd but no case here also end up here, for example
		// 0x44. Their packets are taken in full before they are refused.
		default:
			c->xmit_bytes = 1;
			logerror("corvus_hdc_data_w: Unimplemented command, returning FATAL FAULT status!\n");
			return STAT_FATAL;
	}
}

// Runs the finished packet and arranges its response. The received count is saved first because
// format_drive needs it after offset has been given over to sending.
void process_command_packet(corvus_hdc_t *c, bool invalid)
{
	const uint16_t received = c->offset;
	uint8_t status;
	if (invalid)
		status = illegal(c);
	else if (c->prep_mode)
		status = process_prep_packet(c, received);
	else
		status = process_normal_packet(c);
	// Stored last, since the handlers still read the command from buffer[0].
	c->buffer[0] = status;
	c->offset = 0;
	// The response becomes readable when callback function 1 runs. A command without disk access
	// has a delay of 0.
	if (!timer_is_enabled(c->answer_timer))
		timer_arm_once(c->answer_timer, usec(c->delay), 1);
	timer_set_enabled(c->timeout_timer, 0);
	c->delay = 0;
}

} // anonymous namespace

/* ----- sector access ----- */

harddisk_file *corvus_hdc_file(running_machine *machine, int drv)
{
	if (drv != 0)
		return nullptr;
	running_device *image = machine_find_device(machine, "harddisk1");
	if (image == nullptr || !image_is_mounted(image))
		return nullptr;
	return hd_get_hard_disk_file(image);
}

// The image of a sector's drive, with the seek and access time set; null
// (logged) without an image or for a sector past it.
static harddisk_file *corvus_seek(running_machine *machine, const char *who, int drv, uint32_t sector)
{
	corvus_hdc_t *c = &corvus_hdc;
	harddisk_file *disk = corvus_hdc_file(machine, drv);
	if (disk == nullptr)
	{
		logerror("%s: Failure returned by corvus_hdc_file(%d)\n", who, drv);
		return nullptr;
	}
	// Also guards the divisions below: with a zero sector or head count the total is 0 and no
	// sector passes.
	if (sector >= total_sectors(c))
	{
		logerror("%s: sector %u is past the drive's %u\n", who, sector, total_sectors(c));
		return nullptr;
	}
	const uint32_t cylinder = sector / c->sectors_per_track / c->tracks_per_cylinder;
	// 25 ms for the access and 1667 microseconds per cylinder crossed. With 20 sectors and 6
	// heads, sector 1000 is on cylinder 8; coming from cylinder 0 that is 8 x 1667 + 25000 =
	// 38336. It is assigned, not added, so a command with several accesses keeps the last one's
	// time.
	c->delay = uint32_t(std::abs(int(c->last_cylinder) - int(cylinder))) * 1667 + 25000;
	c->last_cylinder = uint16_t(cylinder);
	return disk;
}

// Reads a whole sector into a local block and copies the first length bytes, so the caller's
// buffer may be shorter than a sector. length must not exceed 512.
uint8_t corvus_read_sector(running_machine *machine, int drv, uint32_t sector, uint8_t *buffer, int length)
{
	harddisk_file *disk = corvus_seek(machine, "corvus_read_sector", drv, sector);
	if (disk == nullptr)
		return STAT_NO_DRIVE;
	uint8_t data[SECTOR_BYTES];
	if (harddisk_read_sector(disk, sector, data) != 1)
	{
		logerror("corvus_read_sector: the image could not read sector %u\n", sector);
		return STAT_NO_DRIVE;
	}
	std::memcpy(buffer, data, size_t(length));
	return STAT_SUCCESS;
}

uint8_t corvus_write_sector(running_machine *machine, int drv, uint32_t sector, const uint8_t *buffer, int length)
{
	harddisk_file *disk = corvus_seek(machine, "corvus_write_sector", drv, sector);
	if (disk == nullptr)
		return STAT_NO_DRIVE;
	uint8_t data[SECTOR_BYTES];
	// The image is written in whole sectors, so a shorter write first reads the sector to keep the
	// bytes after length. That read costs another 25 ms.
	if (length < SECTOR_BYTES)
	{
		if (harddisk_read_sector(disk, sector, data) != 1)
		{
			logerror("corvus_write_sector: the image could not read sector %u\n", sector);
			return STAT_NO_DRIVE;
		}
		corvus_hdc.delay += 25000;
	}
	std::memcpy(data, buffer, size_t(length));
	if (harddisk_write_sector(disk, sector, data) != 1)
	{
		logerror("corvus_write_sector: the image could not write sector %u\n", sector);
		return STAT_NO_DRIVE;
	}
	return STAT_SUCCESS;
}

static uint32_t logical_to_physical(const uint8_t *address)
{
	// The sector number has its low byte first: 0x34, 0x12 is 0x1234 = 4660, and with a user area
	// starting at 380 it is physical sector 5040.
	return user_area_start(&corvus_hdc) + (uint32_t(address[2]) << 8 | address[1]);
}

uint8_t corvus_read_logical_sector(running_machine *machine, const uint8_t *address, uint8_t *buffer, int length)
{
	return corvus_read_sector(machine, (address[0] & 0x0f) - 1, logical_to_physical(address), buffer, length);
}

uint8_t corvus_write_logical_sector(running_machine *machine, const uint8_t *address, const uint8_t *buffer,
                                    int length)
{
	return corvus_write_sector(machine, (address[0] & 0x0f) - 1, logical_to_physical(address), buffer, length);
}

/* ----- the host's side ----- */

int corvus_hdc_init(running_machine *machine)
{
	corvus_hdc_t *c = &corvus_hdc;
	c->machine = machine;
	// Cleared before the early return, so that no timer pointer from an earlier setup remains when
	// there is no image.
	c->timeout_timer = nullptr;
	c->answer_timer = nullptr;
	harddisk_file *disk = corvus_hdc_file(machine, 0);
	if (disk == nullptr)
		return 0;
	const harddisk_info *info = harddisk_get_info(disk);
	c->status &= uint8_t(~(STATUS_BUSY | STATUS_DIRECTION));
	c->prep_mode = 0;
	c->sectors_per_track = uint8_t(info->sectors);
	c->tracks_per_cylinder = uint8_t(info->heads);
	c->cylinders_per_drive = uint16_t(info->cylinders);
	c->offset = 0;
	c->awaiting_modifier = 0;
	c->recv_bytes = 0;
	c->xmit_bytes = 0;
	c->last_cylinder = 0;
	c->delay = 0;
	c->invalid_command = 0;
	c->timeout_timer = timer_alloc(machine, corvus_hdc_callback, nullptr, __FILE__, __LINE__, "corvus_hdc_callback");
	c->answer_timer = timer_alloc(machine, corvus_hdc_callback, nullptr, __FILE__, __LINE__, "corvus_hdc_callback");
	timer_arm_once(c->timeout_timer, attotime_make(4, 0), 4);
	// The timeout must not run while no packet is being received; corvus_hdc_data_w arms it with
	// the first byte.
	timer_set_enabled(c->timeout_timer, 0);
	return 1;
}

uint8_t corvus_hdc_status_r(address_space *, offs_t)
{
	return corvus_hdc.status;
}

void corvus_hdc_data_w(address_space *space, offs_t, uint8_t data)
{
	corvus_hdc_t *c = &corvus_hdc;
	if (c->status & STATUS_DIRECTION)
	{
		logerror("corvus_hdc_data_w: Data register written when in Controller-to-Host mode (status: 0x%2.2x, data: "
		         "0x%2.2x)\n",
		         c->status, data);
		return;
	}
	// A byte written within the 5 microseconds after the previous one is dropped, so the host has
	// to poll the busy bit.
	if (c->status & STATUS_BUSY)
	{
		logerror("corvus_hdc_data_w: Data register written when controller not Ready (status: 0x%2.2x, data: "
		         "0x%2.2x)\n",
		         c->status, data);
		return;
	}
	if (c->offset == 0)
	{
		c->awaiting_modifier = 0;
		c->invalid_command = 0;
		const length_row *row = nullptr;
		if (c->prep_mode)
			row = find_length(prep_cmd, data, -1);
		else if (is_modified_command(data))
			c->awaiting_modifier = 1;
		else
			row = find_length(corvus_cmd, data, -1);
		if (row != nullptr)
		{
			c->recv_bytes = row->sent;
			c->xmit_bytes = row->returned;
		}
		else if (!c->awaiting_modifier)
		{
			// An unknown command counts as a complete one-byte packet and is refused on this same
			// byte.
			c->recv_bytes = c->xmit_bytes = 1;
			c->invalid_command = 1;
		}
		restart_timeout(c);
	}
	else if (c->offset == 1 && c->awaiting_modifier)
	{
		c->awaiting_modifier = 0;
		const length_row *row = find_length(corvus_cmd, c->buffer[0], data);
		// An unlisted modifier leaves the length at 0. The packet then collects bytes until the
		// timeout runs it.
		c->recv_bytes = row != nullptr ? row->sent : 0;
		c->xmit_bytes = row != nullptr ? row->returned : 0;
	}
	// a packet without a fixed length keeps only what fits the buffer
	if (c->offset < BUFFER_BYTES)
		c->buffer[c->offset++] = data;
	else
		logerror("corvus_hdc_data_w: packet longer than %d bytes, byte dropped\n", BUFFER_BYTES);
	// While a modifier is awaited recv_bytes is still 0 from the end of the previous response, so
	// the first byte alone does not complete the packet.
	if (c->offset == c->recv_bytes)
	{
		process_command_packet(c, c->invalid_command != 0);
		return;
	}
	restart_timeout(c);
	c->status |= STATUS_BUSY;
	schedule(space->machine, 5, 3);
}

uint8_t corvus_hdc_data_r(address_space *space, offs_t)
{
	corvus_hdc_t *c = &corvus_hdc;
	if (!(c->status & STATUS_DIRECTION))
	{
		logerror("corvus_hdc_data_r: Data register read when in Host-to-Controller mode (status: 0x%2.2x)\n",
		         c->status);
		return 0;
	}
	if (c->status & STATUS_BUSY)
	{
		logerror("corvus_hdc_data_r: Data register read when Busy (status: 0x%2.2x)\n", c->status);
		return 0;
	}
	const uint8_t data = c->buffer[c->offset++];
	// a response without a fixed length ends with the buffer
	if (c->offset == c->xmit_bytes || c->offset >= CORVUS_XMIT_MAX)
	{
		// Readies the state for the next command byte. recv_bytes has to be 0 here for commands
		// with a modifier, whose length is not known at their first byte.
		c->offset = c->xmit_bytes = c->recv_bytes = 0;
		schedule(space->machine, 5, 2);
	}
	else
		schedule(space->machine, 5, 3);
	return data;
}

void corvus_hdc_callback(running_machine *, void *, int32_t function)
{
	corvus_hdc_t *c = &corvus_hdc;
	switch (function)
	{
		case 1:
			c->status = uint8_t((c->status | STATUS_DIRECTION) & ~STATUS_BUSY);
			break;
		case 2:
			c->status &= uint8_t(~(STATUS_BUSY | STATUS_DIRECTION));
			break;
		case 3:
			c->status &= uint8_t(~STATUS_BUSY);
			// Returns without reaching the code that stops the timeout, because this runs between
			// the bytes of a packet and the host's silence must still be timed.
			return;
		case 4:
			// A packet short of its fixed length is given up: 0x32 needs 4 bytes, so 3 bytes and
			// silence answer STAT_TIMEOUT. With a length of 0 the silence is the normal end, and
			// the packet is run.
			if (c->offset < c->recv_bytes || (c->offset > c->recv_bytes && c->recv_bytes != 0))
			{
				c->buffer[0] = STAT_TIMEOUT;
				c->recv_bytes = 0;
				c->xmit_bytes = 1;
				c->offset = 0;
				c->status = uint8_t((c->status | STATUS_DIRECTION) & ~STATUS_BUSY);
				logerror("corvus_hdc_callback: Exceeded four-second timeout for data from host, resetting "
				         "communications\n");
			}
			else
				process_command_packet(c, false);
			break;
		default:
			logerror("corvus_hdc_callback: FATAL ERROR -- Unknown callback function: %d\n", function);
			break;
	}
	if (c->timeout_timer != nullptr)
		timer_set_enabled(c->timeout_timer, 0);
}
