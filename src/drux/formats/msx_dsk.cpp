// msx_dsk.cpp - the MSX floppy format list.
#include "drux/formats/msx_dsk.h"

#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"

// Lists two MSX layouts that share the basicdsk handlers and differ in their head count, followed
// by the default formats.
const floppy_format msx_floppy_options[] = {
	{ "msx", "dsk", "MSX SS", basicdsk_identify_default, basicdsk_construct_default, "H[1]T[80]S[9]L[512]F[1]" },
	{ "msx", "dsk", "MSX DS", basicdsk_identify_default, basicdsk_construct_default, "H[2]T[80]S[9]L[512]F[1]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
