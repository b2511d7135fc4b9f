// ti99_hd.cpp - the TI-99 hard-disk drives.
#include "ti99_hd.h"

#include "drux/devices/harddriv.h"
#include "drux/image.h"
#include "drux/machine/smc92x4.h"
#include "drux/utils.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "lib/util/harddisk.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Answers a disk controller card's requests from a hard-disk image that is addressed by linear
// sector number. Every request first fetches the mounted disk through get_disk, and sector and
// track transfers check cylinder, head and sector against its geometry before turning them into a
// sector number. The state kept per drive is the current cylinder, which seeks move and track
// operations use, the sector counter behind the IDs, and the status bits. Reads hand the caller a
// newly allocated buffer; formatting parses a raw track image and writes each sector it finds.
struct ti99_hd_state
{
	int current_cylinder;
	int current_head;
	int seeking;
	int status;
	int id_index;
};

ti99_hd_state *get_token(running_device *device)
{
	return static_cast<ti99_hd_state *>(device->token);
}

// The MFM and IDE devices differ only in this child and in their names. Both children must carry
// the tag "drive", because get_disk finds the image by it.
MCONFIG_START(mfmhd_config)
	MCONFIG_HARDDISK_ADD("drive")
MCONFIG_END

MCONFIG_START(idehd_config)
	MCONFIG_IDE_HARDDISK_ADD("drive")
MCONFIG_END

void ti99_hd_start(running_device *)
{
}

// The mounted disk, or null after clearing the ready bit.
harddisk_file *get_disk(running_device *drive)
{
	running_device *child = device_find_subdevice(drive, "drive");
	harddisk_file *file = (child != nullptr && image_is_mounted(child)) ? hd_get_hard_disk_file(child) : nullptr;
	if (file == nullptr)
		get_token(drive)->status &= ~TI99_HD_STATUS_READY;
	return file;
}

bool in_geometry(const harddisk_info *info, int cylinder, int head, int sector)
{
	// Sectors count from 0, so with 32 sectors the last valid number is 31. Callers test this
	// before logical_sector, whose result would otherwise name a sector elsewhere on the disk or
	// past its end.
	return cylinder >= 0 && head >= 0 && sector >= 0 && uint32_t(cylinder) < info->cylinders &&
	       uint32_t(head) < info->heads && uint32_t(sector) < info->sectors;
}

uint32_t logical_sector(const harddisk_info *info, int cylinder, int head, int sector)
{
	// With 4 heads and 32 sectors, cylinder 2, head 1, sector 5 is 5 + 32 x (1 + 2 x 4) = 293.
	return uint32_t(sector) + info->sectors * (uint32_t(head) + uint32_t(cylinder) * info->heads);
}

void *alloc_or_throw(size_t bytes)
{
	// The buffers go to callers who release them with std::free, hence malloc. A request for 0
	// bytes becomes 1, since malloc(0) may return null and would then look like a failure.
	void *p = std::malloc(bytes != 0 ? bytes : 1);
	if (p == nullptr)
		throw std::bad_alloc();
	return p;
}

// Writes one sector of the card's (n bytes) into the disk's sector.
bool write_lba(harddisk_file *file, uint32_t lba, const uint8_t *data, size_t length)
{
	const harddisk_info *info = harddisk_get_info(file);
	// The disk takes whole sectors, so the data are fitted to its sector size: 256 bytes on a disk
	// with 512-byte sectors are followed by 256 zeros, and on one with 128-byte sectors only the
	// first 128 are kept.
	std::vector<uint8_t> sector(info->sectorbytes, 0);
	std::memcpy(sector.data(), data, (length < sector.size()) ? length : sector.size());
	return harddisk_write_sector(file, lba, sector.data()) != 0;
}

// The first run of count bytes of value at or after pos; -1 when the data
// end first.
int find_run(const uint8_t *data, int length, int pos, uint8_t value, int count)
{
	int run = 0;
	for (int i = pos; i < length; i++)
	{
		// Any other byte restarts the count. Looking for two zeros in 00 4E 00 00, the run is
		// complete at index 3 and the result is 3 - 2 + 1 = 2, the start of the run.
		run = (data[i] == value) ? run + 1 : 0;
		if (run == count)
			return i - count + 1;
	}
	return -1;
}

const char WRITE_TRACK_ERROR[] = "ti99_hd error: write track: ";
constexpr int ID_SYNC_BYTES = 10;

void ti99_hd_get_info_common(const device_config *device, uint32_t state, deviceinfo *info)
{
	(void)device;
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(ti99_hd_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(ti99_hd_start); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Hard disks"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/ti99_hd.cpp"); break;
	}
}

} // anonymous namespace

int ti99_hd_get_status(running_device *drive)
{
	ti99_hd_state *hd = get_token(drive);
	// The call comes before hd->status is read, because get_disk clears the ready bit in it when
	// no disk is mounted.
	if (get_disk(drive) == nullptr)
		return hd->status;
	int status = 0;
	if (hd->current_cylinder == 0)
		status |= TI99_HD_STATUS_TRACK0;
	status |= TI99_HD_STATUS_READY;
	if (!hd->seeking)
		status |= TI99_HD_STATUS_SEEKCMP;
	// The index bit follows the sector counter, so it shows when the last ID handed out was that
	// of sector 0.
	if (hd->id_index == 0)
		status |= TI99_HD_STATUS_INDEX;
	hd->status = status;
	return status;
}

void ti99_hd_seek(running_device *drive, int direction)
{
	ti99_hd_state *hd = get_token(drive);
	harddisk_file *file = get_disk(drive);
	if (file == nullptr)
		return;
	hd->seeking = 1;
	if (direction < 0)
	{
		if (hd->current_cylinder > 0)
			hd->current_cylinder--;
	}
	else if (uint32_t(hd->current_cylinder) < harddisk_get_info(file)->cylinders)
		hd->current_cylinder++;
	hd->seeking = 0;
}

int ti99_hd_read_sector_id(running_device *drive, int head, chrn_id_hd *id)
{
	ti99_hd_state *hd = get_token(drive);
	harddisk_file *file = get_disk(drive);
	if (file == nullptr)
		return 0;
	const harddisk_info *info = harddisk_get_info(file);
	hd->current_head = head;
	// The counter moves before it is used. With 32 sectors the IDs run 3, 6 and so on to 30, then
	// 33 modulo 32 = 1, and reach every sector before repeating.
	hd->id_index = int((uint32_t(hd->id_index) + 3) % info->sectors);
	id->C = uint16_t(hd->current_cylinder);
	id->H = uint8_t(head);
	id->R = uint8_t(hd->id_index);
	id->N = 1;
	id->data_id = hd->id_index;
	id->flags = 0;
	return hd->id_index;
}

void ti99_hd_read_sector(running_device *drive, int cylinder, int head, int sector, uint8_t **buf, int *sector_length)
{
	ti99_hd_state *hd = get_token(drive);
	harddisk_file *file = get_disk(drive);
	if (file == nullptr)
		return;
	const harddisk_info *info = harddisk_get_info(file);
	// The buffer holds at least 256 bytes and starts as zeros, so with 128-byte sectors the second
	// half is defined too, while the length reported is still 128.
	const size_t bytes = info->sectorbytes > 256 ? info->sectorbytes : 256;
	*buf = static_cast<uint8_t *>(alloc_or_throw(bytes));
	std::memset(*buf, 0, bytes);
	*sector_length = int(info->sectorbytes);
	// A request for a cylinder the heads are not on leaves the buffer zeroed and the status bits
	// as they were.
	if (cylinder != hd->current_cylinder)
		return;
	if (in_geometry(info, cylinder, head, sector) &&
	    harddisk_read_sector(file, logical_sector(info, cylinder, head, sector), *buf) != 0)
		hd->status |= TI99_HD_STATUS_READY;
	else
		hd->status &= ~TI99_HD_STATUS_READY;
}

void ti99_hd_write_sector(running_device *drive, int cylinder, int head, int sector, const uint8_t *buf)
{
	ti99_hd_state *hd = get_token(drive);
	harddisk_file *file = get_disk(drive);
	if (file == nullptr)
		return;
	const harddisk_info *info = harddisk_get_info(file);
	if (in_geometry(info, cylinder, head, sector) && write_lba(file, logical_sector(info, cylinder, head, sector), buf, 256))
		hd->status |= TI99_HD_STATUS_READY;
	else
	{
		hd->status &= ~TI99_HD_STATUS_READY;
		hd->status |= TI99_HD_STATUS_WFAULT;
	}
}

void ti99_hd_read_track(running_device *drive, int head, uint8_t **buffer, int *data_count)
{
	ti99_hd_state *hd = get_token(drive);
	harddisk_file *file = get_disk(drive);
	if (file == nullptr)
		return;
	const harddisk_info *info = harddisk_get_info(file);
	const int n = int(info->sectorbytes);
	const int cylinder = hd->current_cylinder;
	const uint8_t size_code = (n == 128) ? 0 : uint8_t(1 << (n / 128 - 1));
	const std::vector<uint8_t> track =
		smc92x4_build_track(cylinder, uint8_t(head), int(info->sectors), n, size_code, 3, [&](int sector, uint8_t *data) {
			return in_geometry(info, cylinder, head, sector) &&
			       harddisk_read_sector(file, logical_sector(info, cylinder, head, sector), data) != 0;
		});
	*buffer = nullptr;
	*data_count = 0;
	if (track.empty())
	{
		hd->status &= ~TI99_HD_STATUS_READY;
		return;
	}
	uint8_t *copy = static_cast<uint8_t *>(alloc_or_throw(track.size()));
	std::memcpy(copy, track.data(), track.size());
	hd->status |= TI99_HD_STATUS_READY;
	*buffer = copy;
	*data_count = int(track.size());
}

bool ti99_hd_write_track(running_device *drive, int head, const uint8_t *track_image, int data_count)
{
	ti99_hd_state *hd = get_token(drive);
	harddisk_file *file = get_disk(drive);
	if (file == nullptr)
		return false;
	// a fault of this track: the status bit and the result (the status is
	// worked out afresh when it is read, so the caller takes the result)
	bool faulted = false;
	auto fault = [&] {
		hd->status |= TI99_HD_STATUS_WFAULT;
		faulted = true;
	};
	const harddisk_info *info = harddisk_get_info(file);
	const int cylinder = hd->current_cylinder;

	// Gap 1 must begin the track, so only the first 100 bytes are searched, or fewer when the
	// image is shorter.
	const int gap1 = find_run(track_image, (data_count < 100) ? data_count : 100, 0, 0x4e, 16);
	if (gap1 < 0)
	{
		logerror("%sCannot find gap1 for cylinder %d, head %d.\n", WRITE_TRACK_ERROR, cylinder, head);
		fault();
		return false;
	}
	int pos = gap1 + 16;
	bool found_id = false;
	while (pos < data_count)
	{
		// The sync before an ID: the track images built here carry 10 zero
		// bytes there, the data fields 13.
		const int sync = find_run(track_image, data_count, pos, 0x00, ID_SYNC_BYTES);
		// Running out of sync is the normal end once an ID has been seen, since gap 4 holds no
		// zeros; before that it means the image has no sectors.
		if (sync < 0)
		{
			if (!found_id)
			{
				logerror("%sCannot find sync for track %d, head %d.\n", WRITE_TRACK_ERROR, cylinder, head);
				fault();
			}
			return !faulted;
		}
		pos = sync + ID_SYNC_BYTES;
		// the mark and four ID bytes must lie inside the data
		if (pos + 4 >= data_count || track_image[pos] != 0xa1)
		{
			logerror("%sInvalid track image for cyl=%d, head=%d. Cannot find any IDAM in track data.\n",
			         WRITE_TRACK_ERROR, cylinder, head);
			fault();
			return false;
		}
		const int mark = pos;
		found_id = true;
		// The head byte also carries cylinder bits 8 to 10 in its bits 4 to 6. For cylinder 0x123
		// on head 2 the bytes are 0x23 and 0x12: 0x10 shifted left by 4 is 0x100, which gives
		// 0x123, and the low four bits give head 2.
		const int id_cylinder = track_image[mark + 2] | ((track_image[mark + 3] & 0x70) << 4);
		const int id_head = track_image[mark + 3] & 0x0f;
		const int id_sector = track_image[mark + 4];
		if (id_cylinder != cylinder || id_head != head)
		{
			logerror("%sCylinder/head mismatch. Drive is on cyl=%d, head=%d, track data say cyl=%d, head=%d\n",
			         WRITE_TRACK_ERROR, cylinder, head, id_cylinder, id_head);
			fault();
			pos = mark + 1;
			continue;
		}
		if (!in_geometry(info, id_cylinder, id_head, id_sector))
		{
			fault();
			return false;
		}
		// The search starts behind the sector number. Thirteen zeros are asked for, so the shorter
		// sync of a following ID does not match. When nothing is found dam is meaningless, which
		// is why the test below looks at data_sync first.
		const int data_sync = find_run(track_image, data_count, mark + 5, 0x00, 13);
		const int dam = data_sync + 13;
		// the mark byte and 256 data bytes must follow inside the data
		if (data_sync < 0 || dam + 2 + 256 > data_count || track_image[dam] != 0xa1)
		{
			logerror("%sCannot find DAM for cylinder %d, head %d, sector %d.\n", WRITE_TRACK_ERROR, id_cylinder, id_head,
			         id_sector);
			fault();
			return false;
		}
		if (!write_lba(file, logical_sector(info, id_cylinder, id_head, id_sector), track_image + dam + 2, 256))
		{
			logerror("%sWrite error during formatting cylinder %d, head %d\n", WRITE_TRACK_ERROR, id_cylinder, id_head);
			fault();
			return false;
		}
		// Skips the mark, the FB byte, 256 data bytes and the two CRC bytes: 1 + 1 + 256 + 2 =
		// 260. Continuing inside the data would let a run of zeros in a sector pass for the sync
		// of the next ID.
		pos = dam + 260;
	}
	return !faulted;
}

void ti99_mfmhd_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_MACHINE_CONFIG: info->p = const_cast<machine_config_token *>(mfmhd_config); break;
		case DEVICE_INFO_NAME:           std::strcpy(info->s, "TI99 MFM Hard disk"); break;
		default:                         ti99_hd_get_info_common(device, state, info); break;
	}
}

void ti99_idehd_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_MACHINE_CONFIG: info->p = const_cast<machine_config_token *>(idehd_config); break;
		case DEVICE_INFO_NAME:           std::strcpy(info->s, "TI99 IDE Hard disk"); break;
		default:                         ti99_hd_get_info_common(device, state, info); break;
	}
}
