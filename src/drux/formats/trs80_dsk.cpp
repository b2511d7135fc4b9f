// trs80_dsk.cpp - TRS-80 JV1 and DMK floppy images.
#include "drux/formats/trs80_dsk.h"

#include "drux/formats/basicdsk.h"
#include "drux/formats/coco_dsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/opresolv.h"
#include "emu/machine.h"

namespace {

// Recognises JV1 images by file size alone, since they carry no header, and describes them to the
// basicdsk code as a plain sector grid. Each table entry pairs an identify function with its
// construct function, and the DMK entry goes straight to the CoCo routines.
constexpr int JV1_SECTORS = 10;
constexpr uint32_t JV1_SECTOR_LENGTH = 256;
constexpr uint64_t JV1_TRACK_SIZE = JV1_SECTORS * JV1_SECTOR_LENGTH;
constexpr int JV1_MAX_TRACKS = 255;
constexpr int JV1_DIRECTORY_TRACK = 17;

unsigned long jv1_get_ddam(floppy_image *, const basicdsk_geometry *, int track, int head, int)
{
	return (track == JV1_DIRECTORY_TRACK && head == 0) ? ID_FLAG_DELETED_DATA : 0;
}

} // namespace

floppy_error trs80_jv1_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	// Size is the only evidence: 35 tracks make 35 x 2560 = 89,600 bytes and vote 100, while one
	// byte more votes 0. The largest size accepted is 652,800 bytes.
	const uint64_t size = floppy_image_size(floppy);
	*vote = (size != 0 && size % JV1_TRACK_SIZE == 0 && size / JV1_TRACK_SIZE <= JV1_MAX_TRACKS) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error trs80_jv1_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	basicdsk_geometry geometry = {};
	geometry.heads = 1;
	geometry.sectors = JV1_SECTORS;
	geometry.first_sector_id = 0;
	geometry.sector_length = JV1_SECTOR_LENGTH;
	geometry.get_ddam = jv1_get_ddam;
	// With params the track count comes from option 'T', and 0 or less becomes 35. Without them it
	// follows from the file size, so 102,400 bytes give 40 tracks.
	if (params != nullptr)
	{
		const int tracks = option_resolution_lookup_int(params, 'T');
		geometry.tracks = tracks > 0 ? tracks : 35;
	}
	else
		geometry.tracks = int(floppy_image_size(floppy) / JV1_TRACK_SIZE);
	return basicdsk_construct(floppy, &geometry);
}

const floppy_format trs80_jv1_floppy_options[] = {
	{ "trs80_jv1", "dsk", "TRS-80 JV1 disk image", trs80_jv1_identify, trs80_jv1_construct, "T[35]-255" },
	{ "trs80_dmk", "dsk,dmk", "TRS-80 DMK disk image", coco_dmk_identify, coco_dmk_construct,
	  "H[1]-2T[35]-255S1-[10]-18L128/[256]/512/1024/2048/4096/8192I0-[6]-17F[0]-1" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
