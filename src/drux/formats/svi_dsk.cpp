// svi_dsk.cpp - Spectravideo floppy images.
#include "drux/formats/svi_dsk.h"

#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"

namespace {

// Reads and writes the sectors of a plain dump whose first track differs from the rest. One
// routine checks head, track and sector and works out the file offset, so reads, writes and
// queries refuse the same addresses. The indexed calls add 1 to the index, since sector numbers
// start at 1. The number of heads is not stored but taken from the file size at each call.
// Identification votes for the two exact sizes, and construct fills in the callbacks.
constexpr int SVI_TRACKS = 40;

int svi_heads(floppy_image *floppy)
{
	return floppy_image_size(floppy) == SVI_DSK_SS_SIZE ? 1 : 2;
}

bool svi_first_track(int head, int track) { return head == 0 && track == 0; }

uint32_t svi_sector_length(int head, int track) { return svi_first_track(head, track) ? 128 : 256; }

// The file offset of sector id sector, or a seek error outside the disk.
floppy_error svi_offset(floppy_image *floppy, int head, int track, int sector, uint64_t *offset)
{
	const int heads = svi_heads(floppy);
	if (head < 0 || head >= heads || track < 0 || track >= SVI_TRACKS)
		return FLOPPY_ERROR_SEEKERROR;
	const int last = svi_first_track(head, track) ? 18 : 17;
	if (sector < 1 || sector > last)
		return FLOPPY_ERROR_SEEKERROR;
	// The first track's 18 * 128 = 2304 bytes equal 9 sectors of 256, 8 fewer than a full track
	// has, so the sector term is sector - 1 - 8. Track 1, head 0, sector 1 of a double-sided disk:
	// (2 * 17 + 1 - 9) * 256 = 6656, which is 2304 plus one full track of 4352.
	if (svi_first_track(head, track))
		*offset = uint64_t(sector - 1) * 128;
	else
		*offset = (uint64_t(head + heads * track) * 17 + uint64_t(sector) - 9) * 256;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error svi_read_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen)
{
	uint64_t offset = 0;
	const floppy_error err = svi_offset(floppy, head, track, sector, &offset);
	if (err == FLOPPY_ERROR_SUCCESS)
		floppy_image_read(floppy, buffer, offset, buflen);
	return err;
}

// The last argument is dropped: a plain dump has no place for a data mark.
floppy_error svi_write_sector(floppy_image *floppy, int head, int track, int sector, const void *buffer,
                              size_t buflen, int)
{
	uint64_t offset = 0;
	const floppy_error err = svi_offset(floppy, head, track, sector, &offset);
	if (err == FLOPPY_ERROR_SUCCESS)
		floppy_image_write(floppy, buffer, offset, buflen);
	return err;
}

floppy_error svi_read_indexed_sector(floppy_image *floppy, int head, int track, int index, void *buffer,
                                     size_t buflen)
{
	return svi_read_sector(floppy, head, track, index + 1, buffer, buflen);
}

floppy_error svi_write_indexed_sector(floppy_image *floppy, int head, int track, int index, const void *buffer,
                                      size_t buflen, int ddam)
{
	return svi_write_sector(floppy, head, track, index + 1, buffer, buflen, ddam);
}

int svi_get_tracks_per_disk(floppy_image *) { return SVI_TRACKS; }

// The length depends on the track alone, but the sector is checked too: one outside the track
// gives a seek error and leaves the output as it was.
floppy_error svi_get_sector_length(floppy_image *floppy, int head, int track, int sector, uint32_t *sector_length)
{
	uint64_t offset = 0;
	const floppy_error err = svi_offset(floppy, head, track, sector, &offset);
	if (err == FLOPPY_ERROR_SUCCESS && sector_length != nullptr)
		*sector_length = svi_sector_length(head, track);
	return err;
}

// The dump holds no sector ids, so the address asked for is reported back, with flags 0.
floppy_error svi_get_indexed_sector_info(floppy_image *floppy, int head, int track, int index, int *cylinder,
                                         int *side, int *sector, uint32_t *sector_length, unsigned long *flags)
{
	uint64_t offset = 0;
	const floppy_error err = svi_offset(floppy, head, track, index + 1, &offset);
	if (err == FLOPPY_ERROR_SUCCESS)
		floppy_sector_info_out(cylinder, side, sector, sector_length, flags, track, head, index + 1,
		                       svi_sector_length(head, track), 0);
	return err;
}

} // anonymous namespace

floppy_error svi_dsk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	const uint64_t size = floppy_image_size(floppy);
	*vote = size == SVI_DSK_SS_SIZE || size == SVI_DSK_DS_SIZE ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error svi_dsk_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	if (params != nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;
	floppy_format_callbacks *format = floppy_callbacks(floppy);
	format->read_sector = svi_read_sector;
	format->write_sector = svi_write_sector;
	format->read_indexed_sector = svi_read_indexed_sector;
	format->write_indexed_sector = svi_write_indexed_sector;
	format->get_heads_per_disk = svi_heads;
	format->get_tracks_per_disk = svi_get_tracks_per_disk;
	format->get_sector_length = svi_get_sector_length;
	format->get_indexed_sector_info = svi_get_indexed_sector_info;
	return FLOPPY_ERROR_SUCCESS;
}

// The CP/M geometry comes to 2 * 40 * 17 * 256 = 348,160 bytes, 2048 more than the double-sided
// size of svi_dsk, because its first track has full-size sectors.
const floppy_format svi318_floppy_options[] = {
	{ "svi_dsk", "dsk", "SVI-318 floppy disk image", svi_dsk_identify, svi_dsk_construct, nullptr },
	{ "svi_cpm", "dsk", "SVI-728 DSDD CP/M disk image", basicdsk_identify_default, basicdsk_construct_default,
	  "H[2]T[40]S[17]L[256]F[1]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
