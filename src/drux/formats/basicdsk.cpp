// basicdsk.cpp - plain sector images, DIM, Amiga ADF and PC disk images.
#include "drux/formats/basicdsk.h"

#include "emu/machine.h"

#include <cstdlib>
#include <cstring>

namespace {

// Serves disks whose sectors lie at computable places in the file, by turning head, track and
// sector into an offset and reading or writing there. A format's identify step votes on the image,
// and its construct step fills in a geometry and passes it to basicdsk_construct, which copies it
// into the image's tag and installs the callbacks. The callbacks get the geometry back from that
// tag, and the sector ones all go through get_offset, where the ranges are checked. The DIM, Amiga
// and PC formats differ from one another in how they arrive at the geometry.
const basicdsk_geometry *get_geometry(floppy_image *floppy)
{
	return static_cast<const basicdsk_geometry *>(floppy_tag(floppy));
}

// The file offset of a sector (by index, or by number when !indexed).
floppy_error get_offset(floppy_image *floppy, int head, int track, int sector, bool indexed, uint64_t *offset)
{
	const basicdsk_geometry *geom = get_geometry(floppy);
	// Makes a sector number into an index from 0: with a first sector of 1, sector 1 becomes index
	// 0.
	if (!indexed)
		sector -= geom->first_sector_id;
	// Translation comes before the range check, so a translated index outside the track is refused
	// as well.
	if (geom->translate_sector != nullptr)
		sector = geom->translate_sector(floppy, sector);
	if (head < 0 || head >= geom->heads || track < 0 || track >= geom->tracks || sector < 0 || sector >= geom->sectors)
		return FLOPPY_ERROR_SEEKERROR;
	// With 2 heads, 9 sectors of 512 bytes and no header, track 1, head 1, index 2 gives ((1 x 2 +
	// 1) x 9 + 2) x 512 = 14848. The factors are widened to 64 bits before they are multiplied.
	if (geom->get_sector_offset != nullptr)
		*offset = geom->get_sector_offset(floppy, geom, track, head, sector);
	else
		*offset = ((uint64_t(track) * uint64_t(geom->heads) + uint64_t(head)) * uint64_t(geom->sectors) +
		           uint64_t(sector)) * geom->sector_length + geom->offset;
	return FLOPPY_ERROR_SUCCESS;
}

// Reads buflen bytes from the sector's start; the sector length plays no part, so a longer buffer
// also takes in what follows in the file. On an error the buffer is not touched.
floppy_error internal_read(floppy_image *floppy, int head, int track, int sector, bool indexed, void *buffer,
                           size_t buflen)
{
	uint64_t offset;
	const floppy_error err = get_offset(floppy, head, track, sector, indexed, &offset);
	if (err == FLOPPY_ERROR_SUCCESS)
		floppy_image_read(floppy, buffer, offset, buflen);
	return err;
}

// The counterpart of internal_read: buflen alone decides how much is written, and a place outside
// the geometry writes nothing.
floppy_error internal_write(floppy_image *floppy, int head, int track, int sector, bool indexed, const void *buffer,
                            size_t buflen)
{
	uint64_t offset;
	const floppy_error err = get_offset(floppy, head, track, sector, indexed, &offset);
	if (err == FLOPPY_ERROR_SUCCESS)
		floppy_image_write(floppy, buffer, offset, buflen);
	return err;
}

floppy_error basicdsk_read_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen)
{
	return internal_read(floppy, head, track, sector, false, buffer, buflen);
}

floppy_error basicdsk_write_sector(floppy_image *floppy, int head, int track, int sector, const void *buffer,
                                   size_t buflen, int)
{
	return internal_write(floppy, head, track, sector, false, buffer, buflen);
}

floppy_error basicdsk_read_indexed_sector(floppy_image *floppy, int head, int track, int sector, void *buffer,
                                          size_t buflen)
{
	return internal_read(floppy, head, track, sector, true, buffer, buflen);
}

floppy_error basicdsk_write_indexed_sector(floppy_image *floppy, int head, int track, int sector, const void *buffer,
                                           size_t buflen, int)
{
	return internal_write(floppy, head, track, sector, true, buffer, buflen);
}

// Formats by overwriting the track's sectors with the filler byte. The layout is fixed, so there
// are no sector headers to write.
floppy_error basicdsk_format_track(floppy_image *floppy, int head, int track, option_resolution *)
{
	const basicdsk_geometry *geom = get_geometry(floppy);
	uint8_t local[512];
	uint8_t *buffer = local;
	// Sectors of up to 512 bytes use the local buffer; longer ones, such as 1024 bytes, need one
	// from the heap.
	if (geom->sector_length > sizeof(local))
	{
		buffer = static_cast<uint8_t *>(std::malloc(geom->sector_length));
		if (buffer == nullptr)
			return FLOPPY_ERROR_OUTOFMEMORY;
	}
	std::memset(buffer, floppy_get_filler(floppy), geom->sector_length);
	floppy_error err = FLOPPY_ERROR_SUCCESS;
	// Sectors are written by index, so the number of the first sector does not matter. A bad head
	// or track comes back as the seek error of the first write and stops the loop.
	for (int sector = 0; sector < geom->sectors && err == FLOPPY_ERROR_SUCCESS; sector++)
		err = internal_write(floppy, head, track, sector, true, buffer, geom->sector_length);
	// The loop ends without returning on an error, so that a buffer from the heap is freed on that
	// path too.
	if (buffer != local)
		std::free(buffer);
	return err;
}

int basicdsk_get_heads_per_disk(floppy_image *floppy)
{
	return get_geometry(floppy)->heads;
}

int basicdsk_get_tracks_per_disk(floppy_image *floppy)
{
	return get_geometry(floppy)->tracks;
}

floppy_error basicdsk_get_sector_length(floppy_image *floppy, int head, int track, int sector, uint32_t *sector_length)
{
	uint64_t offset;
	// The offset itself is not wanted; the call is made for its range check.
	const floppy_error err = get_offset(floppy, head, track, sector, false, &offset);
	if (err == FLOPPY_ERROR_SUCCESS && sector_length != nullptr)
		*sector_length = get_geometry(floppy)->sector_length;
	return err;
}

floppy_error basicdsk_get_indexed_sector_info(floppy_image *floppy, int head, int track, int sector_index,
                                              int *cylinder, int *side, int *sector, uint32_t *sector_length,
                                              unsigned long *flags)
{
	// The place, number and flags are filled in before the range check. A caller must therefore
	// look at the returned error before trusting them; the sector length is set only on success.
	const basicdsk_geometry *geom = get_geometry(floppy);
	const int number = sector_index + geom->first_sector_id;
	if (cylinder != nullptr)
		*cylinder = track;
	if (side != nullptr)
		*side = head;
	if (sector != nullptr)
		*sector = number;
	// The flag callback takes the sector's number, not its index. Without one the flags are 0.
	if (flags != nullptr)
		*flags = geom->get_ddam != nullptr ? geom->get_ddam(floppy, geom, track, head, number) : 0;
	uint64_t offset;
	const floppy_error err = get_offset(floppy, head, track, sector_index, true, &offset);
	if (err == FLOPPY_ERROR_SUCCESS && sector_length != nullptr)
		*sector_length = geom->sector_length;
	return err;
}

// Reads one letter's default from the format's option specification, or -1 when there is no
// specification or the lookup fails.
int spec_default(const floppy_format *format, int letter)
{
	int value = -1;
	if (format->param_guidelines == nullptr ||
	    option_resolution_getdefault(format->param_guidelines, letter, &value) != OPTIONRESOLUTION_ERROR_SUCCESS)
		return -1;
	return value;
}

// Builds the geometry from the defaults of the option specification. Zeroing it first leaves the
// offset at 0 and the three function pointers null, which selects the plain layout in get_offset.
// A missing letter leaves -1 in its field.
void geometry_from_spec(const floppy_format *format, basicdsk_geometry *geometry)
{
	std::memset(geometry, 0, sizeof(*geometry));
	geometry->heads = spec_default(format, 'H');
	geometry->tracks = spec_default(format, 'T');
	geometry->sectors = spec_default(format, 'S');
	geometry->first_sector_id = spec_default(format, 'F');
	geometry->sector_length = uint32_t(spec_default(format, 'L'));
}

} // anonymous namespace

floppy_error basicdsk_construct(floppy_image *floppy, const basicdsk_geometry *geometry)
{
	void *tag = floppy_create_tag(floppy, sizeof(basicdsk_geometry));
	if (tag == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	// The tag holds its own copy, so callers can pass a geometry from their stack.
	std::memcpy(tag, geometry, sizeof(basicdsk_geometry));

	floppy_format_callbacks *format = floppy_callbacks(floppy);
	format->read_sector = basicdsk_read_sector;
	format->write_sector = basicdsk_write_sector;
	format->read_indexed_sector = basicdsk_read_indexed_sector;
	format->write_indexed_sector = basicdsk_write_indexed_sector;
	format->format_track = basicdsk_format_track;
	format->get_heads_per_disk = basicdsk_get_heads_per_disk;
	format->get_tracks_per_disk = basicdsk_get_tracks_per_disk;
	format->get_sector_length = basicdsk_get_sector_length;
	format->get_indexed_sector_info = basicdsk_get_indexed_sector_info;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error basicdsk_identify_default(floppy_image *floppy, const floppy_format *format, int *vote)
{
	basicdsk_geometry geometry;
	geometry_from_spec(format, &geometry);
	// For the defaults H 2, T 77, S 8 and L 1024 the file must have exactly 1,261,568 bytes.
	const uint64_t expected = uint64_t(geometry.sector_length) * uint64_t(int64_t(geometry.heads)) *
	                          uint64_t(int64_t(geometry.tracks)) * uint64_t(int64_t(geometry.sectors));
	*vote = floppy_image_size(floppy) == expected ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error basicdsk_construct_default(floppy_image *floppy, const floppy_format *format, option_resolution *)
{
	basicdsk_geometry geometry;
	// Worked out afresh, since the identify step leaves nothing behind but its vote.
	geometry_from_spec(format, &geometry);
	return basicdsk_construct(floppy, &geometry);
}

/* ----- DIM ----- */

floppy_error dim_identify(floppy_image *, const floppy_format *, int *vote)
{
	*vote = 100;
	// The full vote is given without looking at the image.
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error dim_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	// clang-format off
	static const struct { int sectors, length; } types[18] = {
		{ 8, 1024 }, { 9, 1024 }, { 15, 512 }, { 9, 1024 }, { 8, 1024 }, { 8, 1024 }, { 8, 1024 }, { 8, 1024 },
		{ 8, 1024 }, { 18, 512 }, { 8, 1024 }, { 8, 1024 }, { 8, 1024 }, { 8, 1024 }, { 8, 1024 }, { 8, 1024 },
		{ 8, 1024 }, { 26, 256 },
	};
	// clang-format on
	if (params != nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;

	uint8_t header[173];   // media type and 86 words
	floppy_image_read(floppy, header, 0, sizeof(header));
	const int type = header[0];
	// The first byte picks the layout: type 9 means 18 sectors of 512 bytes, and a type of 18 or
	// more gets 8 sectors of 1024.
	const int sectors = type < 18 ? types[type].sectors : 8;
	const int length = type < 18 ? types[type].length : 1024;
	int count = 0;
	// Goes through the 86 byte pairs after the media type and counts those in which both bytes are
	// 1.
	for (int offset = 1; offset + 1 < int(sizeof(header)); offset += 2)
		if (header[offset] == 1 && header[offset + 1] == 1)
			count++;
	logerror("FDD: DIM image loaded - type %i, %i tracks, %i sectors per track, %i bytes per sector\n", type, count,
	         sectors, length);

	basicdsk_geometry geometry;
	std::memset(&geometry, 0, sizeof(geometry));
	geometry.heads = 2;
	// One more than the logged count: 76 marked pairs give 77 tracks.
	geometry.tracks = count + 1;
	geometry.sectors = sectors;
	geometry.first_sector_id = 1;
	geometry.sector_length = uint32_t(length);
	// The first sector starts at byte 256, so get_offset adds that to each position.
	geometry.offset = 256;
	return basicdsk_construct(floppy, &geometry);
}

/* ----- Amiga ADF ----- */

floppy_error ami_dsk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	uint8_t signature[4];
	floppy_image_read(floppy, signature, 0, sizeof(signature));
	// 901120 is 80 tracks x 2 heads x 11 sectors x 512 bytes, and 1802240 is the same with 22
	// sectors. The byte after "DOS" must be 0 to 5.
	const uint64_t size = floppy_image_size(floppy);
	*vote = ((size == 1802240 || size == 901120) && std::memcmp(signature, "DOS", 3) == 0 && signature[3] < 6) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error ami_dsk_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	basicdsk_geometry geometry;
	std::memset(&geometry, 0, sizeof(geometry));
	geometry.heads = 2;
	geometry.tracks = 80;
	// Numbers start at 0 here, so a sector's number and its index are the same.
	geometry.first_sector_id = 0;
	geometry.sector_length = 512;
	// Given options decide the sector count alone; the size of the image is looked at only without
	// them.
	if (params != nullptr)
		geometry.sectors = option_resolution_lookup_int(params, 'S');
	else
	{
		// 81920 is 80 x 2 x 512, the bytes that one sector per track adds to the disk. The
		// division drops a remainder, so an image slightly longer than the exact size still gives
		// 11 or 22.
		const uint64_t sectors = floppy_image_size(floppy) / 81920;
		if (sectors != 22 && sectors != 11)
			return FLOPPY_ERROR_INVALIDIMAGE;
		geometry.sectors = int(sectors);
	}
	return basicdsk_construct(floppy, &geometry);
}

/* ----- PC ----- */

void pc_dsk_guess_geometry(floppy_image *floppy, basicdsk_geometry *geometry)
{
	// clang-format off
	static const struct { uint64_t size; int sectors, heads; } sizes[] = {
		{ 163840, 8, 1 }, { 327680, 8, 2 }, { 184320, 9, 1 }, { 368640, 9, 2 }, { 409600, 10, 2 },
		{ 737280, 9, 2 }, { 1228800, 15, 2 }, { 1474560, 18, 2 }, { 2949120, 36, 2 },
	};
	// clang-format on
	std::memset(geometry, 0, sizeof(*geometry));
	const uint64_t size = floppy_image_size(floppy);
	// The table is searched first, so the boot sector is consulted only for a size that is not in
	// it.
	for (const auto &entry : sizes)
		if (entry.size == size)
		{
			geometry->sectors = entry.sectors;
			geometry->heads = entry.heads;
			// The track count follows from the rest: 368640 / 9 / 2 / 512 = 40, and 737280 with
			// the same layout gives 80.
			geometry->tracks = int(size / uint64_t(entry.sectors) / uint64_t(entry.heads) / 512);
			break;
		}

	if (geometry->sectors == 0 && size > 25)
	{
		uint8_t boot[27];
		floppy_image_read(floppy, boot, 0, sizeof(boot));
		const int tracks = boot[12], sectors = boot[24], heads = boot[26];
		// The three values are taken only if they account for the file's exact size. A zero among
		// them cannot match, as the size is above 25, so accepted heads are never 0.
		if (uint64_t(tracks) * uint64_t(sectors) * 512 * uint64_t(heads) == size)
		{
			geometry->tracks = tracks;
			geometry->sectors = sectors;
			geometry->heads = heads;
		}
	}
	// Heads of 0 mean that nothing fitted; the geometry then stays all zeros, which is what
	// pc_dsk_identify tests for.
	if (geometry->heads != 0)
	{
		geometry->first_sector_id = 1;
		geometry->sector_length = 512;
	}
}

floppy_error pc_dsk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	basicdsk_geometry geometry;
	pc_dsk_guess_geometry(floppy, &geometry);
	*vote = geometry.heads != 0 ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error pc_dsk_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	basicdsk_geometry geometry;
	// Options describe the disk directly. Without them the guess is used, and if that finds
	// nothing the zero geometry makes get_offset refuse any sector.
	if (params != nullptr)
	{
		std::memset(&geometry, 0, sizeof(geometry));
		geometry.heads = option_resolution_lookup_int(params, 'H');
		geometry.tracks = option_resolution_lookup_int(params, 'T');
		geometry.sectors = option_resolution_lookup_int(params, 'S');
		geometry.first_sector_id = 1;
		geometry.sector_length = 512;
	}
	else
		pc_dsk_guess_geometry(floppy, &geometry);
	return basicdsk_construct(floppy, &geometry);
}
