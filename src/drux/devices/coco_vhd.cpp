// coco_vhd.cpp - the CoCo 3 virtual hard disk.
#include "drux/devices/coco_vhd.h"

#include "drux/drivers/coco.h"
#include "drux/image.h"
#include "drux/machine/coco3_gime.h"
#include "emu/machine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Gives the guest a disk of 256-byte sectors through six byte-wide registers. The guest writes a
// sector number and a buffer address, then a command, which execute carries out between the image
// file and guest RAM before the register write returns. The result stays in the status register
// until the next command or load. These are the status values the guest reads.
enum
{
	VHD_OK = 0,
	VHD_NO_IMAGE = 2,
	VHD_IO_ERROR = 5,
	VHD_BAD_COMMAND = 0xfe,
	VHD_LOADED = 0xff
};

struct vhd_state
{
	// A 24-bit sector number; neither it nor the buffer address advances after a command.
	uint32_t lsn;
	uint16_t buffer_address;
	uint8_t status;
};

vhd_state *get_safe_token(running_device *device)
{
	return static_cast<vhd_state *>(device->token);
}

void vhd_start(running_device *device)
{
	get_safe_token(device)->status = VHD_NO_IMAGE;
}

// An empty file is a blank disk the system writes on (a sector written past
// the end extends it); one shorter than a 256-byte sector is no disk.
int vhd_load(running_device *device)
{
	if (image_file_length(device) != 0 && image_check_length(device, 256, UINT64_MAX) != 0)
		return 1;
	vhd_state *vhd = get_safe_token(device);
	// Marks a fresh disk until the first command replaces the value, and drops the addresses set
	// for the previous one.
	vhd->status = VHD_LOADED;
	vhd->lsn = 0;
	vhd->buffer_address = 0;
	return 0;
}

void execute(running_device *device, uint8_t command)
{
	vhd_state *vhd = get_safe_token(device);
	running_machine *machine = device->machine;
	// Mounting is checked for each command, as status alone would not show that the image has
	// gone.
	if (!image_is_mounted(device))
	{
		vhd->status = VHD_NO_IMAGE;
		return;
	}
	const uint64_t position = uint64_t(vhd->lsn) * 256;
	const uint64_t length = image_file_length(device);
	// The seek stops at the end of the file. A write beyond it then starts at the old end, where
	// the gap must be filled first.
	if (image_file_seek(device, int64_t(std::min(position, length)), SEEK_SET) != 0)
	{
		vhd->status = VHD_IO_ERROR;
		return;
	}
	// Command 2 moves no data and succeeds once the seek has. It is settled before the buffer is
	// mapped, so it works whatever the buffer address is.
	if (command == 2)
	{
		vhd->status = VHD_OK;
		return;
	}
	if (command > 2)
	{
		vhd->status = VHD_BAD_COMMAND;
		return;
	}

	// the buffer as the MMU maps it now; ROM has no RAM to transfer with
	const coco_state *s = coco_get_state(machine);
	// The top three bits pick one of eight 8 KB blocks and the rest is the offset in it: 0x6100 is
	// block 3, offset 0x0100.
	const uint32_t where = coco3_mmu_translate(machine, vhd->buffer_address >> 13, vhd->buffer_address & 0x1fff);
	if ((where & COCO3_ROM_FLAG) || s->ram_size == 0)
	{
		vhd->status = VHD_BAD_COMMAND;
		return;
	}
	uint8_t buffer[256];
	if (command == 0)
	{
		// Zeros stand for whatever the file lacks. With a length of 300, sector 1 reads 44 bytes
		// and 212 zeros; a sector wholly past the end is all zeros and still VHD_OK.
		std::memset(buffer, 0, sizeof(buffer));
		vhd->status = VHD_OK;
		if (position < length)
		{
			const uint32_t want = uint32_t(std::min<uint64_t>(length - position, 256));
			if (image_file_read(device, buffer, want) != want)
				vhd->status = VHD_IO_ERROR;
		}
		// The index wraps at the RAM size, so the copy cannot run outside the array.
		for (uint32_t i = 0; i < 256; i++)
			s->ram[(where + i) % s->ram_size] = buffer[i];
		return;
	}

	// Fills the gap up to the sector with zeros. With a length of 256 and sector 3, 512 zeros go
	// in at 256, and the sector follows at 768 with no further seek.
	if (position > length)
	{
		static const uint8_t zeros[1024] = {};
		for (uint64_t at = length; at < position;)
		{
			const uint32_t piece = uint32_t(std::min<uint64_t>(position - at, sizeof(zeros)));
			if (image_file_write(device, zeros, piece) != piece)
			{
				vhd->status = VHD_IO_ERROR;
				return;
			}
			at += piece;
		}
	}
	for (uint32_t i = 0; i < 256; i++)
		buffer[i] = s->ram[(where + i) % s->ram_size];
	vhd->status = image_file_write(device, buffer, 256) == 256 ? VHD_OK : VHD_IO_ERROR;
}

} // anonymous namespace

uint8_t coco_vhd_io_r(running_device *device, uint32_t offset)
{
	return offset == 3 ? get_safe_token(device)->status : 0;
}

void coco_vhd_io_w(running_device *device, uint32_t offset, uint8_t data)
{
	vhd_state *vhd = get_safe_token(device);
	switch (offset)
	{
		// Each write replaces one byte and keeps the others, so the order is free: 1, 2, 3 at
		// offsets 0 to 2 give sector 0x010203.
		case 0: vhd->lsn = (vhd->lsn & 0x00ffff) | (uint32_t(data) << 16); break;
		case 1: vhd->lsn = (vhd->lsn & 0xff00ff) | (uint32_t(data) << 8); break;
		case 2: vhd->lsn = (vhd->lsn & 0xffff00) | data; break;
		case 3: execute(device, data); break;
		case 4: vhd->buffer_address = uint16_t((vhd->buffer_address & 0x00ff) | (data << 8)); break;
		case 5: vhd->buffer_address = uint16_t((vhd->buffer_address & 0xff00) | data); break;
		default: break;
	}
}

void coco_vhd_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:    info->i = sizeof(vhd_state); break;
		case DEVICE_INFO_CLASS:          info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:            info->i = IO_HARDDISK; break;
		case IMAGE_INFO_READABLE:        info->i = 1; break;
		case IMAGE_INFO_WRITEABLE:       info->i = 1; break;
		case IMAGE_INFO_CREATABLE:       info->i = 1; break;
		case DEVICE_INFO_START:          info->f = reinterpret_cast<genf>(vhd_start); break;
		case IMAGE_INFO_LOAD:            info->f = reinterpret_cast<genf>(vhd_load); break;
		case DEVICE_INFO_NAME:           std::strcpy(info->s, "Virtual Hard Disk"); break;
		case DEVICE_INFO_FAMILY:         std::strcpy(info->s, "Virtual Hard Disk"); break;
		case DEVICE_INFO_SOURCE_FILE:    std::strcpy(info->s, "src/drux/devices/coco_vhd"); break;
		case IMAGE_INFO_FILE_EXTENSIONS: std::strcpy(info->s, "vhd"); break;
	}
}
