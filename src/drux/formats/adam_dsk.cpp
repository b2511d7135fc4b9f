// adam_dsk.cpp - the Adam floppy image.
#include "drux/formats/adam_dsk.h"

#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "emu/machine.h"

namespace {

// Recognises an Adam disk by its size alone and hands its fixed geometry to the basicdsk container
// in adam_dsk_construct. The same constants give the expected size and the geometry, so the two
// stay in step.
constexpr int ADAM_HEADS = 1;
constexpr int ADAM_TRACKS = 40;
constexpr int ADAM_SECTORS = 8;
constexpr uint32_t ADAM_SECTOR_LENGTH = 512;
constexpr uint64_t ADAM_IMAGE_SIZE = uint64_t(ADAM_HEADS) * ADAM_TRACKS * ADAM_SECTORS * ADAM_SECTOR_LENGTH;
static_assert(ADAM_IMAGE_SIZE == 163840, "an Adam disk holds 160K");

} // anonymous namespace

floppy_error adam_dsk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	const uint64_t size = floppy_image_size(floppy);
	*vote = size == ADAM_IMAGE_SIZE ? 100 : 0;
	if (*vote == 0)
		logerror("adam_dsk: the image is %llu bytes, an Adam disk is 163840\n", static_cast<unsigned long long>(size));
	// A wrong size is no error here: the refusal travels in the vote of 0.
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error adam_dsk_construct(floppy_image *floppy, const floppy_format *, option_resolution *)
{
	// Fields not set below stay zero or null.
	basicdsk_geometry geometry = {};
	geometry.heads = ADAM_HEADS;
	geometry.tracks = ADAM_TRACKS;
	geometry.sectors = ADAM_SECTORS;
	geometry.first_sector_id = 0;
	geometry.sector_length = ADAM_SECTOR_LENGTH;
	return basicdsk_construct(floppy, &geometry);
}

const floppy_format adam_floppy_options[] = {
	{ "adam_dsk", "dsk", "Adam floppy disk image", adam_dsk_identify, adam_dsk_construct, nullptr },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
