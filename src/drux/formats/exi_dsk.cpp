// exi_dsk.cpp - the Sorcerer floppy image.
#include "drux/formats/exi_dsk.h"

#include "drux/formats/fmtdefs.h"

namespace {

// Maps sectors of a fixed-layout Sorcerer image to file offsets and reads or overwrites their
// data. The geometry is constant, so no tag is kept and the callbacks depend on nothing but their
// arguments. Numbered and indexed requests meet in one offset calculation, which also does the
// range checks.
constexpr int EXI_TRACKS = 77;
constexpr int EXI_SECTORS = 16;
constexpr uint32_t EXI_SECTOR_LENGTH = 256;
constexpr uint32_t EXI_SLOT = 270;
// The data ends at byte 13 + 256 = 269 of the 270-byte slot, so one byte follows it.
constexpr uint32_t EXI_SLOT_DATA = 13;
constexpr uint32_t EXI_TRACK = EXI_SECTORS * EXI_SLOT;
constexpr uint64_t EXI_IMAGE_SIZE = uint64_t(EXI_TRACKS) * EXI_TRACK;
static_assert(EXI_TRACK == 4320, "a track is 16 slots of 270 bytes");
static_assert(EXI_IMAGE_SIZE == 332640, "77 tracks of 4,320 bytes");

// The file offset of a sector (1-16), or false out of range.
bool sector_offset(int head, int track, int sector, uint64_t *offset)
{
	// Sector numbers start at 1; number 0 has to be refused before the subtraction below. Track 2
	// sector 3 lies at 2 x 4,320 + 2 x 270 + 13 = 9,193.
	if (head != 0 || track < 0 || track >= EXI_TRACKS || sector < 1 || sector > EXI_SECTORS)
		return false;
	*offset = uint64_t(track) * EXI_TRACK + uint64_t(sector - 1) * EXI_SLOT + EXI_SLOT_DATA;
	return true;
}

// Cuts a longer request to 256 bytes, so that it stays clear of the bytes between one sector's
// data and the next. A request for 512 succeeds but fills only the first 256 bytes of the buffer.
size_t clamp_length(size_t buflen) { return buflen < EXI_SECTOR_LENGTH ? buflen : EXI_SECTOR_LENGTH; }

floppy_error read_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen)
{
	uint64_t offset;
	if (!sector_offset(head, track, sector, &offset))
		return FLOPPY_ERROR_SEEKERROR;
	floppy_image_read(floppy, buffer, offset, clamp_length(buflen));
	return FLOPPY_ERROR_SUCCESS;
}

// Changes data bytes only; the other 14 bytes of the slot are left alone, and the last argument is
// ignored.
floppy_error write_sector(floppy_image *floppy, int head, int track, int sector, const void *buffer, size_t buflen, int)
{
	uint64_t offset;
	if (!sector_offset(head, track, sector, &offset))
		return FLOPPY_ERROR_SEEKERROR;
	floppy_image_write(floppy, buffer, offset, clamp_length(buflen));
	return FLOPPY_ERROR_SUCCESS;
}

// Places count from 0 and numbers from 1, so index 15 is sector 16. Bad indexes are caught by
// sector_offset: -1 becomes 0 and 16 becomes 17, both out of range.
floppy_error read_indexed(floppy_image *floppy, int head, int track, int index, void *buffer, size_t buflen)
{
	return read_sector(floppy, head, track, index + 1, buffer, buflen);
}

floppy_error write_indexed(floppy_image *floppy, int head, int track, int index, const void *buffer, size_t buflen,
                           int ddam)
{
	return write_sector(floppy, head, track, index + 1, buffer, buflen, ddam);
}

int heads(floppy_image *) { return 1; }
int tracks(floppy_image *) { return EXI_TRACKS; }

// The image is not consulted: the length is the same for all sectors, and the check only tells
// whether this one exists.
floppy_error sector_length(floppy_image *, int head, int track, int sector, uint32_t *length)
{
	uint64_t offset;
	if (!sector_offset(head, track, sector, &offset))
		return FLOPPY_ERROR_SEEKERROR;
	if (length != nullptr)
		*length = EXI_SECTOR_LENGTH;
	return FLOPPY_ERROR_SUCCESS;
}

// Passes a null length to the shared helper, so the caller's length is written only once the
// sector is known to exist. A failed call has therefore still handed over the identity.
floppy_error sector_info(floppy_image *, int head, int track, int index, int *cylinder, int *side, int *sector,
                         uint32_t *length, unsigned long *flags)
{
	// the identity is given for any request, the length only for a real sector
	floppy_sector_info_out(cylinder, side, sector, nullptr, flags, track, head, index + 1, 0, 0);
	uint64_t offset;
	if (!sector_offset(head, track, index + 1, &offset))
		return FLOPPY_ERROR_SEEKERROR;
	if (length != nullptr)
		*length = EXI_SECTOR_LENGTH;
	return FLOPPY_ERROR_SUCCESS;
}

} // anonymous namespace

// Size is the only test, so another format's file of the same length would also get 100.
floppy_error exidy_dsk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	*vote = floppy_image_size(floppy) == EXI_IMAGE_SIZE ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

// Only installs the callbacks. There is no tag to allocate, so this cannot fail, and the file's
// size is not checked again.
floppy_error exidy_dsk_construct(floppy_image *floppy, const floppy_format *, option_resolution *)
{
	floppy_format_callbacks *cb = floppy_callbacks(floppy);
	cb->read_sector = read_sector;
	cb->write_sector = write_sector;
	cb->read_indexed_sector = read_indexed;
	cb->write_indexed_sector = write_indexed;
	cb->get_heads_per_disk = heads;
	cb->get_tracks_per_disk = tracks;
	cb->get_sector_length = sector_length;
	cb->get_indexed_sector_info = sector_info;
	return FLOPPY_ERROR_SUCCESS;
}

// The Sorcerer entry stands before the default formats, which the macro adds.
const floppy_format exidy_floppy_options[] = {
	{ "exi_dsk", "dsk", "Exidy Sorcerer floppy disk image", exidy_dsk_identify, exidy_dsk_construct, nullptr },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
