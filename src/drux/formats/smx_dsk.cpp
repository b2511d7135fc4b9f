// smx_dsk.cpp - Specialist MX disk images.
#include "drux/formats/smx_dsk.h"

#include "drux/formats/basicdsk.h"

#include <cstring>

// Accepts a raw sector dump by its exact size alone: identify votes 100 or 0, and construct
// repeats the test itself before handing basicdsk the geometry.
floppy_error smx_dsk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	*vote = floppy_image_size(floppy) == SMX_DSK_SIZE ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error smx_dsk_construct(floppy_image *floppy, const floppy_format *, option_resolution *)
{
	if (floppy_image_size(floppy) != SMX_DSK_SIZE)
		return FLOPPY_ERROR_INVALIDIMAGE;
	basicdsk_geometry geometry;
	// Fields not set below must read as zero.
	std::memset(&geometry, 0, sizeof(geometry));
	geometry.heads = 2;
	geometry.tracks = 80;
	geometry.sectors = 5;
	geometry.first_sector_id = 1;
	geometry.sector_length = 1024;
	return basicdsk_construct(floppy, &geometry);
}
