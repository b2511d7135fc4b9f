// trd_dsk.cpp - TR-DOS disc images.
#include "drux/formats/trd_dsk.h"

#include "drux/formats/basicdsk.h"

#include <cstring>

void trd_geometry(uint8_t disc_type, int *tracks, int *heads)
{
	*tracks = (disc_type & 0x01) ? 40 : 80;
	*heads = (disc_type & 0x08) ? 1 : 2;
}

floppy_error trd_dsk_identify(floppy_image *, const floppy_format *, int *vote)
{
	*vote = 100;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error trd_dsk_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	// there are no creation options
	if (params != nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;

	// An empty file is a blank disc; one cut before the disc-type byte of
	// its system sector is no disc at all.
	const uint64_t size = floppy_image_size(floppy);
	if (size != 0 && size <= TRD_DISC_TYPE_OFFSET)
		return floppy_refuse("Invalid TRD file size: the image ends before its system sector");
	uint8_t disc_type = 0;
	if (size > TRD_DISC_TYPE_OFFSET)
		floppy_image_read(floppy, &disc_type, TRD_DISC_TYPE_OFFSET, 1);

	basicdsk_geometry geometry;
	std::memset(&geometry, 0, sizeof(geometry));
	trd_geometry(disc_type, &geometry.tracks, &geometry.heads);
	geometry.sectors = 16;
	geometry.first_sector_id = 1;
	geometry.sector_length = 256;
	return basicdsk_construct(floppy, &geometry);
}
