// fdi_dsk.cpp - Formatted Disk Image files.
//
//   0   "Formatted Disk Image file"   145 media type   146 rpm - 128
//   27  creator text                  147 flags: 0 write protected,
//   59  comment text                      1 index synchronized
//   140 version                       148 media TPI   149 head TPI
//   142 last track (BE16)             152 + 2 i  track i: type, size / 256
//   144 last head
#include "fdi_dsk.h"

#include "emu/machine.h"
#include "lib/util/byteord.h"

#include <cstring>

namespace {

// Recognises a Formatted Disk Image file, logs what its header says and reports the disk's
// geometry. Construction reads the 512-byte header, stores the version, track and head counts in a
// tag, and turns the track descriptors into file offsets. Sector and track access is answered with
// an unsupported error, so a caller can learn the number of heads and tracks but gets no data.
constexpr int MAX_TRACKS = 180;   // the descriptors the header has room for

// Per-image state filled by fdi_dsk_construct. The arrays hold 180 entries, while tracks keeps the
// header's count, which can be larger; compare an index with both.
struct fdi_tag
{
	int      version;
	int      heads;
	int      tracks;
	uint64_t track_offsets[MAX_TRACKS];
	uint8_t  track_type[MAX_TRACKS];
};

fdi_tag *get_tag(floppy_image *floppy)
{
	return static_cast<fdi_tag *>(floppy_tag(floppy));
}

int fdi_get_heads_per_disk(floppy_image *floppy)
{
	return get_tag(floppy)->heads;
}

int fdi_get_tracks_per_disk(floppy_image *floppy)
{
	return get_tag(floppy)->tracks;
}

// Reports 0 for all tracks, in line with the sector callbacks, which support none.
int fdi_get_sectors_per_track(floppy_image *, int, int)
{
	return 0;
}

floppy_error fdi_read_sector(floppy_image *, int, int, int, void *, size_t)
{
	return FLOPPY_ERROR_UNSUPPORTED;
}

floppy_error fdi_write_sector(floppy_image *, int, int, int, const void *, size_t, int)
{
	return FLOPPY_ERROR_UNSUPPORTED;
}

floppy_error fdi_read_track(floppy_image *, int, int, uint64_t, void *, size_t)
{
	return FLOPPY_ERROR_UNSUPPORTED;
}

floppy_error fdi_get_sector_length(floppy_image *, int, int, int, uint32_t *)
{
	return FLOPPY_ERROR_UNSUPPORTED;
}

floppy_error fdi_get_indexed_sector_info(floppy_image *, int, int, int, int *, int *, int *, uint32_t *, unsigned long *)
{
	return FLOPPY_ERROR_UNSUPPORTED;
}

// Codes outside the table give "unknown", so the result can go straight to the log for whatever
// byte the header holds.
const char *tpi_text(int code)
{
	static const char *const tpi[4] = { "48", "67", "96", "100" };
	return (code >= 0 && code < 4) ? tpi[code] : "unknown";
}

// The text of a header field, which need not be terminated.
void field_text(const uint8_t *header, int offset, int end, char *out)
{
	int n = 0;
	while (offset + n < end && header[offset + n] != 0)
	{
		out[n] = char(header[offset + n]);
		n++;
	}
	out[n] = 0;
}

} // anonymous namespace

floppy_error fdi_dsk_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	// Exactly the 25 characters of the signature; there is no room for a terminator, so it must be
	// compared by length.
	char header[25];
	floppy_image_read(floppy, header, 0, sizeof(header));
	*vote = (std::memcmp(header, "Formatted Disk Image file", 25) == 0) ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error fdi_dsk_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	if (params != nullptr)
		return FLOPPY_ERROR_UNSUPPORTED;

	// The track descriptors run to the end of this block: the last, number 179, takes up bytes 510
	// and 511.
	uint8_t header[512];
	floppy_image_read(floppy, header, 0, sizeof(header));
	fdi_tag *tag = static_cast<fdi_tag *>(floppy_create_tag(floppy, sizeof(fdi_tag)));
	if (tag == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	tag->version = header[140];
	// The header stores the last track's number, counted from 0, so 79 means 80 tracks. The heads
	// below work the same way.
	tag->tracks = get_be16(&header[142]) + 1;
	tag->heads = header[144] + 1;

	// Shared by both fields. The comment, bytes 59 to 139, is the longer one and needs 81 + 1
	// bytes.
	char text[128];
	field_text(header, 27, 59, text);
	logerror("FDI creator: %s\n", text);
	field_text(header, 59, 140, text);
	logerror("FDI comment: %s\n", text);
	logerror("FDI version: %u\n", unsigned(tag->version));
	logerror("FDI tracks: %u\n", unsigned(tag->tracks));
	logerror("FDI heads: %u\n", unsigned(tag->heads));
	static const char *const media[4] = { "8", "5.25", "3.5", "3" };
	// The code is compared with the table's size before it is used as an index.
	logerror("FDI media type: %s\"\n", header[145] < 4 ? media[header[145]] : "unknown");
	// The byte holds the speed less 128, so 172 stands for 300 rpm.
	logerror("FDI rotation speed: %u\n", unsigned(header[146]) + 128);
	if (header[147] & 1)
		logerror("FDI is write protected\n");
	if (header[147] & 2)
		logerror("FDI is index synchronized\n");
	logerror("FDI media TPI: %s\n", tpi_text(header[148]));
	logerror("FDI head TPI: %s\n", tpi_text(header[149]));

	// the header describes at most 180 tracks
	uint64_t offset = 512;
	// Stops at whichever is lower, the claimed count or 180, so neither the header nor the tag's
	// arrays are overrun.
	for (int i = 0; i < tag->tracks && i < MAX_TRACKS; i++)
	{
		const uint8_t type = header[152 + 2 * i];
		// Sizes are in units of 256 bytes: 25 means 6,400.
		const uint32_t size = uint32_t(header[152 + 2 * i + 1]) << 8;
		logerror("FDI track %u type %02x size %u offset %u\n", unsigned(i), type, size, unsigned(offset));
		tag->track_type[i] = type;
		tag->track_offsets[i] = offset;
		// Track data follows the header without gaps, so a track starts where the sizes before it
		// add up to. With a first track of 6,400 bytes, track 1 is at 512 + 6,400 = 6,912.
		offset += size;
	}

	floppy_format_callbacks *format = floppy_callbacks(floppy);
	// The refusing functions are installed as well, so such a request gets a definite unsupported
	// error.
	format->read_sector = fdi_read_sector;
	format->write_sector = fdi_write_sector;
	format->read_indexed_sector = fdi_read_sector;
	format->write_indexed_sector = fdi_write_sector;
	format->read_track = fdi_read_track;
	format->get_sectors_per_track = fdi_get_sectors_per_track;
	format->get_sector_length = fdi_get_sector_length;
	format->get_indexed_sector_info = fdi_get_indexed_sector_info;
	format->get_heads_per_disk = fdi_get_heads_per_disk;
	format->get_tracks_per_disk = fdi_get_tracks_per_disk;
	return FLOPPY_ERROR_SUCCESS;
}
