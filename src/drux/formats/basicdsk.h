// basicdsk.h - plain sector images: an optional header, then every sector
// of the disk, all of one length, ordered by track, then head, then sector;
// and the DIM, Amiga ADF and PC formats built on them.
//
// Reads past the end of a short image give the filler byte.
#pragma once

#include "drux/formats/flopimg.h"

struct basicdsk_geometry
{
	int      heads;
	int      tracks;
	int      sectors;
	int      first_sector_id;
	uint32_t sector_length;
	uint64_t offset;   // bytes before the first sector
	// Maps a logical sector index to its stored place within the track.
	int (*translate_sector)(floppy_image *floppy, int sector);
	// Replaces ((track * heads + head) * sectors + index) * length + offset.
	uint64_t (*get_sector_offset)(floppy_image *floppy, const basicdsk_geometry *geom, int track, int head, int sector);
	// Sector flags (ID_FLAG_DELETED_DATA) of a sector by number.
	unsigned long (*get_ddam)(floppy_image *floppy, const basicdsk_geometry *geom, int track, int head, int sector);
};

// Copies the geometry into the image's tag and installs the sector,
// format and geometry callbacks.
floppy_error basicdsk_construct(floppy_image *floppy, const basicdsk_geometry *geometry);

// A format whose option specification ("H[2]T[77]S[8]L[1024]F[1]") gives the
// disk in its defaults: votes 100 for an image of exactly that size.
floppy_error basicdsk_identify_default(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error basicdsk_construct_default(floppy_image *floppy, const floppy_format *format, option_resolution *params);

floppy_error dim_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error dim_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error ami_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error ami_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error pc_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error pc_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
// The PC geometry of the image from its size or its boot sector; heads 0
// when none fits.
void pc_dsk_guess_geometry(floppy_image *floppy, basicdsk_geometry *geometry);

// The records of the three formats, to place in a system's list.
#define FLOPPY_OPTION_DIM \
	{ "dim", "dim", "DIM floppy disk image", dim_identify, dim_construct, nullptr },
#define FLOPPY_OPTION_AMI_DSK \
	{ "ami_dsk", "adf", "Amiga floppy disk image", ami_dsk_identify, ami_dsk_construct, "H[2]T[80]S[11]/22" },
#define FLOPPY_OPTION_PC_DSK \
	{ "pc_dsk", "dsk,ima,img,ufi,360", "PC floppy disk image", pc_dsk_identify, pc_dsk_construct, \
	  "H[1]-2T40/[80]S8/[9]/10/15/18/36" },
