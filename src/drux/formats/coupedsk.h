// coupedsk.h - the SAM Coupe's disk images, first in its drives' format list:
//
//   MGT  a plain dump of 80 tracks, two sides, 9 or 10 sectors of 512 bytes
//        (both sides of a cylinder together); known by its length alone,
//        737,280 or 819,200 bytes.
//   SAD  a 22-byte header ("Brix's disk backup", then heads, tracks,
//        sectors a track and the sector length / 64), then every track of
//        head 0, then those of head 1; known when the file is exactly as
//        long as the header says.
//   SDF  6,144-byte raw track images, all of head 0 first; each starts with
//        a record count, then records of 8 bytes (bytes 2-5 C, H, R, N) each
//        followed by its 128 << (N AND 31) data bytes. A record or transfer
//        that runs past its track image makes the image invalid. SDF images
//        are not created.
#pragma once

#include "drux/formats/flopimg.h"

#include <cstdint>

#define COUPE_SAD_HEADER_SIZE 22
#define COUPE_SDF_TRACK_SIZE  6144

floppy_error coupe_mgt_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error coupe_mgt_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error coupe_sad_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error coupe_sad_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
floppy_error coupe_sdf_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error coupe_sdf_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);

// The three records, in this order, for the head of a system's list.
#define FLOPPY_OPTIONS_COUPE \
	{ "coupe_mgt", "mgt,dsk,sad", "SAM Coupe MGT disk image", coupe_mgt_identify, coupe_mgt_construct, \
	  "H[2]T[80]S9-[10]L[512]F[1]" }, \
	{ "coupe_sad", "sad,dsk", "SAM Coupe SAD disk image", coupe_sad_identify, coupe_sad_construct, \
	  "H1-[2]-255T1-[80]-255S1-[10]-255L64/128/256/[512]/1024/2048/4096F[1]" }, \
	{ "coupe_sdf", "sdf,dsk,sad", "SAM Coupe SDF disk image", coupe_sdf_identify, coupe_sdf_construct, \
	  "H1-[2]T1-[80]-83S1-[10]-12L128/256/[512]/1024F[1]" },

// The SAM Coupe's drives: the three, then the common formats.
extern const floppy_format floppyoptions_coupe[];
