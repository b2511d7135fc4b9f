// compis_dsk.cpp - Compis floppy images.
#include "drux/formats/compis_dsk.h"

#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"

namespace {

// Recognises and opens raw sector dumps by matching the file length against a fixed table, and
// lays out new ones from the caller's options. Identify and construct share geometry_of, so a
// length that gets the vote is also one that construct can open.
constexpr uint32_t SECTOR_LENGTH = 512;

struct compis_geometry
{
	uint64_t size;
	int tracks, sectors;
};

// Each size is 2 sides x tracks x sectors x 512, e.g. 0x5a000 = 2 x 40 x 9 x 512 = 368,640.
constexpr compis_geometry GEOMETRIES[] = {
	{ 0xa0000, 80, 8 }, { 0x50000, 40, 8 }, { 0x5a000, 40, 9 }, { 0xb4000, 80, 9 }, { 0x12c000, 80, 15 },
};

const compis_geometry *geometry_of(uint64_t size)
{
	for (const compis_geometry &g : GEOMETRIES)
		if (g.size == size)
			return &g;
	return nullptr;
}

} // anonymous namespace

floppy_error compis_dsk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	*vote = geometry_of(floppy_image_size(floppy)) != nullptr ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error compis_dsk_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	basicdsk_geometry geometry = {};
	geometry.heads = 2;
	geometry.first_sector_id = 1;
	geometry.sector_length = SECTOR_LENGTH;
	if (params != nullptr)
	{
		geometry.tracks = option_resolution_lookup_int(params, 'T');
		geometry.sectors = option_resolution_lookup_int(params, 'S');
	}
	else
	{
		const compis_geometry *g = geometry_of(floppy_image_size(floppy));
		if (g == nullptr)
			return FLOPPY_ERROR_INVALIDIMAGE;
		geometry.tracks = g->tracks;
		geometry.sectors = g->sectors;
	}
	return basicdsk_construct(floppy, &geometry);
}

// The letters T and S in the option string must stay the ones construct looks up.
const floppy_format compis_floppy_options[] = {
	{ "compis_dsk", "dsk", "Compis floppy disk image", compis_dsk_identify, compis_dsk_construct,
	  "T40/[80]S8/[9]/15" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
