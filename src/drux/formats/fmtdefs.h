// fmtdefs.h - what the disk format files share: the records of the six
// default floppy formats, for the end of a system's format list (and of
// floppy_options_default), and the answer of a sector-information query.
#pragma once

#include "drux/formats/cqm_dsk.h"
#include "drux/formats/d88_dsk.h"
#include "drux/formats/dsk_dsk.h"
#include "drux/formats/fdi_dsk.h"
#include "drux/formats/imd_dsk.h"
#include "drux/formats/td0_dsk.h"

// The six, with the constructors of the DSK and D88 entries given.
#define FLOPPY_OPTIONS_LIST_OF(dsk_construct, d88_construct) \
	{ "fdi", "fdi", "Formatted Disk Image", fdi_dsk_identify, fdi_dsk_construct, nullptr }, \
	{ "td0", "td0", "Teledisk floppy disk image", td0_dsk_identify, td0_dsk_construct, nullptr }, \
	{ "imd", "imd", "IMD floppy disk image", imd_dsk_identify, imd_dsk_construct, nullptr }, \
	{ "cqm", "cqm,dsk", "CopyQM floppy disk image", cqm_dsk_identify, cqm_dsk_construct, nullptr }, \
	{ "dsk", "dsk", "DSK floppy disk image", dsk_dsk_identify, dsk_construct, nullptr }, \
	{ "d88", "d77,d88", "D88 Floppy Disk image", d88_identify, d88_construct, nullptr }, \
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr }

#define FLOPPY_OPTIONS_DEFAULT_LIST FLOPPY_OPTIONS_LIST_OF(dsk_dsk_construct, d88_construct)
// The same formats, but a sector a DSK or D88 file does not wholly hold is
// not on the disk: the controller reports it not found.
// The default formats, but a DSK file cut short of its track table is refused.
#define FLOPPY_OPTIONS_UNCUT_LIST FLOPPY_OPTIONS_LIST_OF(dsk_dsk_construct_uncut, d88_construct)
#define FLOPPY_OPTIONS_WHOLE_LIST FLOPPY_OPTIONS_LIST_OF(dsk_dsk_construct_whole, d88_construct_whole)

// Stores the answers of get_indexed_sector_info where the caller asked.
inline void floppy_sector_info_out(int *cylinder, int *side, int *sector, uint32_t *sector_length, unsigned long *flags,
                                   int c, int h, int r, uint32_t length, unsigned long f)
{
	if (cylinder != nullptr)
		*cylinder = c;
	if (side != nullptr)
		*side = h;
	if (sector != nullptr)
		*sector = r;
	if (sector_length != nullptr)
		*sector_length = length;
	if (flags != nullptr)
		*flags = f;
}
