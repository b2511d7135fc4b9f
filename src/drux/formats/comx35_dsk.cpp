// comx35_dsk.cpp - COMX 35 disk images.
#include "drux/formats/comx35_dsk.h"

#include "drux/formats/basicdsk.h"

#include <cstring>

namespace {

// Opens raw dumps of two accepted lengths, 35 or 70 tracks of 16 x 128 = 2,048 bytes, and hands
// the resulting layout to basicdsk.
constexpr uint64_t SINGLE_SIZE = 71680, DOUBLE_SIZE = 143360;

} // anonymous namespace

floppy_error comx35_floppy_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	const uint64_t size = floppy_image_size(floppy);
	*vote = (size == SINGLE_SIZE || size == DOUBLE_SIZE) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error comx35_floppy_construct(floppy_image *floppy, const floppy_format *, option_resolution *)
{
	const uint64_t size = floppy_image_size(floppy);
	basicdsk_geometry geometry;
	std::memset(&geometry, 0, sizeof(geometry));
	geometry.heads = 1;
	geometry.tracks = 35;
	geometry.sectors = 16;
	geometry.first_sector_id = 0;
	geometry.sector_length = 128;
	// 143,360 bytes fit both 70 tracks on one side and 35 on two, so the length can't decide. A
	// byte in the first sector does; values other than 1 give two heads.
	if (size == DOUBLE_SIZE)
	{
		uint8_t sides = 0;
		floppy_image_read(floppy, &sides, 0x12, 1);
		if (sides == 1)
			geometry.tracks = 70;
		else
			geometry.heads = 2;
	}
	else if (size != SINGLE_SIZE)
		return FLOPPY_ERROR_INVALIDIMAGE;
	return basicdsk_construct(floppy, &geometry);
}
