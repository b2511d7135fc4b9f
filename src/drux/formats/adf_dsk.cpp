// adf_dsk.cpp - Amiga ADF disk images.
#include "drux/formats/adf_dsk.h"

#include "drux/formats/basicdsk.h"
#include "emu/machine.h"
#include "drux/opresolv.h"

#include <cstring>

// Accepts or refuses an Amiga disk file and, for an extended one, works out where each track lies.
// adf_dsk_identify votes 100 without looking, so the check falls to adf_dsk_construct, which reads
// at most the first 648 bytes, passes them to adf_read_layout and turns a returned reason into the
// refusal. A standard image goes on to the basicdsk container; an extended one is accepted without
// it.
const char *adf_read_layout(const uint8_t *head, size_t head_length, uint64_t size, adf_layout *layout)
{
	std::memset(layout, 0, sizeof(*layout));
	layout->size = size;
	if (size == 0)
		return "Invalid ADF file: the file is empty";
	if (head_length < 8 || std::memcmp(head, "UAE--ADF", 8) != 0)
		return size < 512 ? "Invalid ADF file: shorter than one sector of 512 bytes" : nullptr;

	layout->extended = true;
	if (size < ADF_EXTENDED_HEADER || head_length < ADF_EXTENDED_HEADER)
		return "Invalid extended ADF file: the track table is cut short";
	uint64_t offset = ADF_EXTENDED_HEADER;
	for (int track = 0; track < ADF_TRACKS; track++)
	{
		const uint8_t *p = head + 8 + track * 4;
		const uint32_t descriptor = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
		// Bytes 44 89 31 7C give a length of 0x317C, 12,668 bytes: as track 0 it starts at 648,
		// and track 1 then at 13,316.
		const uint32_t length = descriptor & 0xffff;
		// The sum is taken in 64 bits and cannot wrap. A track ending exactly at the end of the
		// file passes, as does one of length 0.
		if (offset + length > size)
			return "Invalid extended ADF file: a track runs past the end of the file";
		layout->descriptor[track] = descriptor;
		layout->offset[track] = offset;
		offset += length;
	}
	return nullptr;
}

floppy_error adf_dsk_identify(floppy_image *, const floppy_format *, int *vote)
{
	// the extension chose the format; the construct checks the contents
	*vote = 100;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error adf_dsk_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	// a standard image as sectors: two heads of 80 tracks of 512-byte sectors from 0
	const int sectors = params != nullptr ? option_resolution_lookup_int(params, 'S') : 11;
	const basicdsk_geometry geometry = { 2, 80, sectors, 0, 512, 0, nullptr, nullptr, nullptr };
	// With params the sector count comes from option S and the file's contents are not checked
	// here; without them it is 11.
	if (params != nullptr)
		return basicdsk_construct(floppy, &geometry);

	const uint64_t size = floppy_image_size(floppy);
	uint8_t head[ADF_EXTENDED_HEADER];
	const size_t length = size < sizeof(head) ? size_t(size) : sizeof(head);
	floppy_image_read(floppy, head, 0, length);
	adf_layout layout;
	if (const char *reason = adf_read_layout(head, length, size, &layout))
	{
		logerror("%s (%llu bytes)\n", reason, (unsigned long long)size);
		return floppy_refuse(reason);
	}
	// extended tracks are not sectors the container could read
	return layout.extended ? FLOPPY_ERROR_SUCCESS : basicdsk_construct(floppy, &geometry);
}
