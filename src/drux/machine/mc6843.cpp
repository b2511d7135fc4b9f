// mc6843.cpp - the MC6843 floppy controller.
#include "mc6843.h"

#include "drux/devices/flopdrv.h"
#include "drux/image.h"
#include "drux/machine/fdcstream.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <cstring>

namespace {

// Carries out floppy commands at once and leaves only the data bytes to be moved at the pace of
// the CPU. A write to the command register finds the sector and fills or opens a buffer; the data
// register then passes bytes through it, and the last byte of a sector leads to the next sector or
// to completion. A track format instead gathers bytes until the index pulse rises. Errors collect
// in STRB and are flagged in the ISR when the command completes.
enum
{
	SECTOR_SIZE = 128,
	TRACK_SIZE = 3200,   // a single-density track, with room to spare

	ISR_CC = 0x01,    // command complete
	ISR_STC = 0x02,   // settling time complete
	ISR_SSR = 0x04,   // status sense request

	STRA_DTR = 0x01,
	STRA_DDM = 0x02,
	STRA_READY = 0x04,
	STRA_TNEQ = 0x08,
	STRA_WP = 0x10,
	STRA_TRK0 = 0x20,
	STRA_INDEX = 0x40,
	STRA_BUSY = 0x80,

	STRB_CRC = 0x02,
	STRB_SAU = 0x08,   // sector address undetected
	STRB_FI = 0x10,    // file inoperable
	STRB_WE = 0x20,    // write error

	CMD_STZ = 0x2, CMD_SEK = 0x3, CMD_SSR = 0x4, CMD_SSW = 0x5, CMD_RCR = 0x6,
	CMD_SWD = 0x7, CMD_FFW = 0xb, CMD_MSR = 0xc, CMD_MSW = 0xd
};

// Says what the data register does: reads give bytes only in XFER_READ, and writes are taken only
// in XFER_WRITE and XFER_FORMAT.
enum { XFER_NONE, XFER_READ, XFER_WRITE, XFER_FORMAT };

struct mc6843_t
{
	uint8_t drive, side, index;
	uint8_t ctar, ltar, sar, gcr, ccr, sur, cmr;
	uint8_t isr, stra, strb;   // stra: the latched bits (DTR, DDM, TNEQ, busy)
	uint8_t xfer;
	// In a sector transfer data_size is fixed and data_idx advances to it; in a format data_idx
	// stays 0 and data_size counts the bytes received.
	uint32_t data_idx, data_size;
	int32_t data_id;
	uint8_t data[TRACK_SIZE];
};

mc6843_t *get_token(running_device *device)
{
	return static_cast<mc6843_t *>(device->token);
}

running_device *current_drive(running_device *device, const mc6843_t *fdc)
{
	return floppy_get_device(device->machine, fdc->drive & 3);
}

bool has_disk(running_device *img)
{
	return img != nullptr && floppy_drive_image_present(img);
}

// Ends a command with the command-complete flag and adds the status sense flag if STRB is not
// zero, so an error must be put in STRB before the call.
void complete(mc6843_t *fdc)
{
	fdc->xfer = XFER_NONE;
	fdc->data_idx = fdc->data_size = 0;
	fdc->stra &= uint8_t(~(STRA_DTR | STRA_BUSY));
	fdc->isr |= ISR_CC;
	if (fdc->strb)
		fdc->isr |= ISR_SSR;
}

// The ID of sector SAR on track LTAR under the head: two turns' worth of IDs.
bool find_sector(running_device *img, mc6843_t *fdc, chrn_id *found)
{
	// The bound makes a search for a missing sector end. IDs from another track are skipped but
	// leave STRA_TNEQ set, even if the sector turns up later.
	for (int n = 0; n < 64; n++)
	{
		chrn_id id;
		if (!floppy_drive_get_next_id(img, fdc->side, &id))
			return false;
		if (id.R == fdc->sar && id.C == fdc->ltar)
		{
			*found = id;
			return true;
		}
		if (id.C != fdc->ltar)
			fdc->stra |= STRA_TNEQ;
	}
	return false;
}

// Locates the sector of the command and, for a read, loads it; false ends
// the command with the error in STRB.
bool start_sector(running_device *device, mc6843_t *fdc)
{
	running_device *img = current_drive(device, fdc);
	// These two describe the current sector, so each sector of a multiple-sector command starts
	// with them clear.
	fdc->stra &= uint8_t(~(STRA_TNEQ | STRA_DDM));
	if (!has_disk(img))
	{
		fdc->strb |= STRB_FI;
		return false;
	}
	const int cmd = fdc->cmr & 0x0f;
	const bool writing = cmd == CMD_SSW || cmd == CMD_MSW || cmd == CMD_SWD;
	if (writing && !image_is_writable(img))
	{
		fdc->strb |= STRB_WE;
		return false;
	}
	chrn_id id;
	if (!find_sector(img, fdc, &id))
	{
		fdc->strb |= STRB_SAU;
		return false;
	}
	// Kept because a write reaches the disk only when the buffer is full, after this search is
	// over.
	fdc->data_id = id.data_id;
	fdc->data_idx = 0;
	fdc->data_size = SECTOR_SIZE;
	if (writing)
	{
		fdc->xfer = XFER_WRITE;
		fdc->stra |= STRA_DTR;
		return true;
	}
	floppy_drive_read_sector_data(img, fdc->side, id.data_id, fdc->data, SECTOR_SIZE);
	if (id.flags & ID_FLAG_DELETED_DATA)
		fdc->stra |= STRA_DDM;
	// This does not stop a read: the bytes are still handed over, and the error is flagged at
	// completion.
	if (id.flags & ID_FLAG_CRC_ERROR_IN_DATA_FIELD)
		fdc->strb |= STRB_CRC;
	if (cmd == CMD_RCR)
		return false;   // nothing to transfer: the check alone
	fdc->xfer = XFER_READ;
	fdc->stra |= STRA_DTR;
	return true;
}

// The end of one sector: the next of a multiple-sector command, or the end.
void sector_done(running_device *device, mc6843_t *fdc)
{
	const int cmd = fdc->cmr & 0x0f;
	// GCR counts the sectors after the first: SAR 1 with GCR 2 moves sectors 1, 2 and 3 and ends
	// with SAR 3 and GCR 0. If a following sector cannot be started, the command ends with its
	// error.
	if ((cmd == CMD_MSR || cmd == CMD_MSW) && fdc->gcr != 0)
	{
		fdc->gcr--;
		fdc->sar++;
		if (start_sector(device, fdc))
			return;
	}
	complete(fdc);
}

// Steps the drive by a relative count. For track 0 it starts from the drive's real position,
// otherwise from CTAR: CTAR 5 and target 12 give +7. It ends at once, with the settling flag and
// not command complete.
void seek(running_device *device, mc6843_t *fdc, int track)
{
	running_device *img = current_drive(device, fdc);
	if (img != nullptr)
		floppy_drive_seek(img, track - (track == 0 ? floppy_drive_get_current_track(img) : fdc->ctar));
	fdc->ctar = uint8_t(track);
	fdc->stra &= uint8_t(~STRA_BUSY);
	fdc->isr |= ISR_STC;
}

// A free-format track written as sectors of the track under the head.
void write_formatted_track(running_device *device, mc6843_t *fdc)
{
	running_device *img = current_drive(device, fdc);
	// The disk is tested here as well, since the bytes were gathered over time after the command's
	// own test.
	if (has_disk(img) && image_is_writable(img))
		floppy_drive_write_sector_stream(img, fdc->side, fdc->data, fdc->data_size);
}

void command_w(running_device *device, mc6843_t *fdc, uint8_t data)
{
	fdc->cmr = data;
	fdc->xfer = XFER_NONE;
	fdc->data_idx = fdc->data_size = 0;
	fdc->stra &= uint8_t(~STRA_DTR);
	fdc->stra |= STRA_BUSY;
	switch (data & 0x0f)
	{
		case CMD_STZ: seek(device, fdc, 0); break;
		case CMD_SEK: seek(device, fdc, fdc->gcr & 0x7f); break;
		case CMD_SSR: case CMD_MSR: case CMD_SSW: case CMD_MSW: case CMD_SWD: case CMD_RCR:
			// A false result covers both errors and CMD_RCR, which has nothing to transfer; either
			// way the command is over now.
			if (!start_sector(device, fdc))
				complete(fdc);
			break;
		case CMD_FFW:
			if (!has_disk(current_drive(device, fdc)))
			{
				fdc->strb |= STRB_FI;
				complete(fdc);
				break;
			}
			// Bytes are only gathered from here on, up to TRACK_SIZE; the rising index pulse has
			// them written and completes the command.
			fdc->xfer = XFER_FORMAT;
			fdc->stra |= STRA_DTR;
			break;
		default:
			logerror("mc6843: unknown command $%02X\n", data);
			fdc->stra &= uint8_t(~STRA_BUSY);
			break;
	}
}

uint8_t status_a(running_device *device, mc6843_t *fdc)
{
	// Only these bits are latched; the others are worked out from the drive and the index level at
	// each read.
	uint8_t v = fdc->stra & (STRA_DTR | STRA_DDM | STRA_TNEQ | STRA_BUSY);
	running_device *img = current_drive(device, fdc);
	if (has_disk(img))
	{
		v |= STRA_READY;
		if (!image_is_writable(img))
			v |= STRA_WP;
		if (floppy_drive_get_current_track(img) == 0)
			v |= STRA_TRK0;
	}
	if (fdc->index)
		v |= STRA_INDEX;
	return v;
}

void mc6843_reset(running_device *device)
{
	mc6843_t *fdc = get_token(device);
	// The drive, side and index level are set from outside and keep their values through a reset.
	fdc->ctar = fdc->ltar = fdc->sar = fdc->gcr = fdc->ccr = fdc->sur = fdc->cmr = 0;
	fdc->isr = fdc->stra = fdc->strb = 0;
	fdc->xfer = XFER_NONE;
	fdc->data_idx = fdc->data_size = 0;
	fdc->data_id = 0;
}

void mc6843_start(running_device *device)
{
	mc6843_t *fdc = get_token(device);
	std::memset(fdc, 0, sizeof *fdc);
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	const struct { const char *name; void *field; uint32_t size; uint32_t count; } entries[] = {
		{ "drive", &fdc->drive, 1, 1 }, { "side", &fdc->side, 1, 1 },     { "index", &fdc->index, 1, 1 },
		{ "ctar", &fdc->ctar, 1, 1 },   { "ltar", &fdc->ltar, 1, 1 },     { "sar", &fdc->sar, 1, 1 },
		{ "gcr", &fdc->gcr, 1, 1 },     { "ccr", &fdc->ccr, 1, 1 },       { "sur", &fdc->sur, 1, 1 },
		{ "cmr", &fdc->cmr, 1, 1 },     { "isr", &fdc->isr, 1, 1 },       { "stra", &fdc->stra, 1, 1 },
		{ "strb", &fdc->strb, 1, 1 },   { "xfer", &fdc->xfer, 1, 1 },     { "data_idx", &fdc->data_idx, 4, 1 },
		{ "data_size", &fdc->data_size, 4, 1 }, { "data_id", &fdc->data_id, 4, 1 },
		{ "data", fdc->data, 1, TRACK_SIZE },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	// the data register moves the track buffer's bytes up to the size, which a format
	// track writes whole
	state_require_index(device->machine, fdc->data_idx, TRACK_SIZE, "the mc6843's data index");
	state_require_range(device->machine, fdc->data_size, 0, TRACK_SIZE, "the mc6843's data size");
}

} // anonymous namespace

void mc6843_set_drive(running_device *device, int drive)
{
	// Stored whole and cut to two bits when used: 5 selects drive 1, yet mc6843_get_drive returns
	// 5.
	get_token(device)->drive = uint8_t(drive);
}

void mc6843_set_side(running_device *device, int side)
{
	get_token(device)->side = uint8_t(side);
}

int mc6843_get_drive(running_device *device)
{
	return get_token(device)->drive;
}

int mc6843_get_side(running_device *device)
{
	return get_token(device)->side;
}

uint8_t mc6843_r(running_device *device, uint32_t offset)
{
	mc6843_t *fdc = get_token(device);
	switch (offset & 7)
	{
		case 0:
		{
			if (fdc->xfer != XFER_READ)
				return 0;
			// Taken out first, because sector_done may load the next sector over the buffer.
			const uint8_t v = fdc->data[fdc->data_idx++];
			if (fdc->data_idx >= fdc->data_size)
				sector_done(device, fdc);
			return v;
		}
		case 1: return fdc->ctar;
		case 2:
		{
			const uint8_t v = fdc->isr;
			// Reading clears the flags except the status sense request, which goes when STRB is
			// read: 0x05 is returned once and leaves 0x04.
			fdc->isr &= ISR_SSR;
			return v;
		}
		case 3: return status_a(device, fdc);
		case 4:
		{
			const uint8_t v = fdc->strb;
			fdc->strb = 0;
			fdc->isr &= uint8_t(~ISR_SSR);
			return v;
		}
		default: return 0;
	}
}

void mc6843_w(running_device *device, uint32_t offset, uint8_t data)
{
	mc6843_t *fdc = get_token(device);
	switch (offset & 7)
	{
		case 0:
			if (fdc->xfer == XFER_WRITE)
			{
				fdc->data[fdc->data_idx++] = data;
				if (fdc->data_idx >= fdc->data_size)
				{
					const int ddam = (fdc->cmr & 0x0f) == CMD_SWD;
					// Must come before sector_done, which replaces data_id when it opens the next
					// sector.
					floppy_drive_write_sector_data(current_drive(device, fdc), fdc->side, fdc->data_id, fdc->data,
					                               SECTOR_SIZE, ddam);
					sector_done(device, fdc);
				}
			}
			else if (fdc->xfer == XFER_FORMAT && fdc->data_size < TRACK_SIZE)
				fdc->data[fdc->data_size++] = data;
			break;
		case 1: fdc->ctar = data; break;
		case 2: command_w(device, fdc, data); break;
		case 3: fdc->sur = data; break;
		case 4: fdc->sar = data & 0x1f; break;
		case 5: fdc->gcr = data & 0x7f; break;
		case 6: fdc->ccr = data & 3; break;
		case 7: fdc->ltar = data & 0x7f; break;
	}
}

void mc6843_set_index_pulse(running_device *device, int level)
{
	mc6843_t *fdc = get_token(device);
	// Worked out before index is overwritten, so that a change from 0 to 1 ends a format and a
	// level that stays high does not.
	const bool rising = level && !fdc->index;
	fdc->index = level ? 1 : 0;
	if (rising && fdc->xfer == XFER_FORMAT)
	{
		write_formatted_track(device, fdc);
		complete(fdc);
	}
}

void mc6843_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(mc6843_t); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(mc6843_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(mc6843_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "MC6843 floppy controller"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MC6843"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/mc6843.cpp"); break;
	}
}
