// cdrom.cpp - table of contents, frame mapping and sector/subcode reads of
// CD-ROM images through a one-hunk cache.

#include "lib/util/cdrom.h"

#include "lib/util/byteord.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Lays the tracks of a disc end to end as logical frames and maps each frame to its slot in an
// image's hunks. cdrom_open reads the track table from the image metadata through parse_metadata,
// then works out where each track starts both for the drive and in the image. Sector and subcode
// reads go through frame_slot, which finds the track, converts the frame number and keeps the last
// hunk read in the file's cache. The slot pointer it returns points into that cache, so the next
// frame_slot call on the same file may overwrite what it shows.
constexpr uint32_t NO_HUNK = 0xffffffff;
constexpr uint32_t NOT_A_FILE = 0xffffffff;

struct track_type_entry
{
	const char *name;
	uint32_t datasize;
};

// Indexed by the track type value: cdrom_type_string looks a name up by position and
// cdrom_type_from_string stores the position as the type, so the rows must keep the order of
// cdrom_track_type. CD_TRACK_RAW_DONTCARE has no row.
const track_type_entry track_types[CD_TRACK_RAW_DONTCARE] =
{
	{ "MODE1",          2048 },
	{ "MODE1_RAW",      2352 },
	{ "MODE2",          2336 },
	{ "MODE2_FORM1",    2048 },
	{ "MODE2_FORM2",    2324 },
	{ "MODE2_FORM_MIX", 2336 },
	{ "MODE2_RAW",      2352 },
	{ "AUDIO",          2352 }
};

} // anonymous namespace

// The image handle is borrowed and stays open after cdrom_close; the cache buffer belongs to this
// struct. cachehunk names the hunk in the cache, or is NO_HUNK when its contents mean nothing.
struct cdrom_file
{
	chd_file *chd;
	cdrom_toc cdtoc;
	uint32_t hunkbytes;
	uint32_t framesperhunk;
	uint32_t cachehunk;
	uint8_t *cache;
};

namespace {

// Tries the text entries first, one per track, until the metadata search fails, and falls back to
// the binary table when there were none. The track number inside the text, not the position of the
// entry, picks the record to fill.
chd_error parse_metadata(chd_file *chd, cdrom_toc *toc, uint32_t framesperhunk)
{
	std::memset(toc, 0, sizeof(*toc));

	for (toc->numtrks = 0; toc->numtrks < CD_MAX_TRACKS; toc->numtrks++)
	{
		char metadata[256];
		uint32_t length = 0;
		if (chd_get_metadata(chd, CDROM_TRACK_METADATA_TAG, toc->numtrks, metadata, sizeof(metadata) - 1, &length, nullptr, nullptr) != CHDERR_NONE)
			break;
		// The reported length can exceed what was copied, so the terminator is clamped to the last
		// byte of the buffer; sscanf needs it.
		metadata[(length < sizeof(metadata) - 1) ? length : sizeof(metadata) - 1] = 0;

		int tracknum = 0, frames = 0;
		char type[16], subtype[16];
		if (std::sscanf(metadata, "TRACK:%d TYPE:%15s SUBTYPE:%15s FRAMES:%d", &tracknum, type, subtype, &frames) != 4)
			return CHDERR_INVALID_DATA;
		if (tracknum < 1 || tracknum > int(CD_MAX_TRACKS))
			return CHDERR_INVALID_DATA;

		cdrom_track_info &track = toc->tracks[tracknum - 1];
		// Zero serves as the mark for an unknown type: cdrom_type_from_string leaves the record
		// alone when no name matches, and the test after the call then rejects the entry.
		track.datasize = 0;
		cdrom_type_from_string(type, &track);
		if (track.datasize == 0)
			return CHDERR_INVALID_DATA;
		track.subtype = CD_SUB_NONE;
		track.subsize = 0;
		cdrom_subtype_from_string(subtype, &track);
		track.frames = uint32_t(frames);
		// Rounds the track up to whole hunks. With 8 frames per hunk, a track of 100 frames leaves
		// a remainder of 4 and gets 4 extra frames, so the next track starts at slot 104.
		const uint32_t rem = track.frames % framesperhunk;
		track.extraframes = (rem == 0) ? 0 : framesperhunk - rem;
	}
	if (toc->numtrks > 0)
		return CHDERR_NONE;

	// the older binary table, in the byte order of the machine that wrote it:
	// a track count that reads too large one way is read the other way
	uint8_t raw[CD_METADATA_WORDS * 4];
	uint32_t length = 0;
	chd_error err = chd_get_metadata(chd, CDROM_OLD_METADATA_TAG, 0, raw, sizeof(raw), &length, nullptr, nullptr);
	if (err != CHDERR_NONE)
		return err;
	if (length < sizeof(raw))
		std::memset(raw + length, 0, sizeof(raw) - length);
	// A count of 2 stored big-endian reads as 0x02000000 little-endian, far above 99, so the whole
	// table is then read big-endian.
	const bool big_endian = get_le32(raw) > CD_MAX_TRACKS;
	auto word = [&](uint32_t index) { return big_endian ? get_be32(&raw[4 * index]) : get_le32(&raw[4 * index]); };
	if (word(0) > CD_MAX_TRACKS)
		return CHDERR_INVALID_DATA;

	toc->numtrks = word(0);
	for (uint32_t i = 0; i < CD_MAX_TRACKS; i++)
	{
		cdrom_track_info &track = toc->tracks[i];
		// Word 0 is the track count and each track takes six words after it, so the second track
		// (i = 1) starts at word 7.
		const uint32_t rec = 1 + i * 6;
		track.trktype = word(rec + 0);
		track.subtype = word(rec + 1);
		track.datasize = word(rec + 2);
		track.subsize = word(rec + 3);
		track.frames = word(rec + 4);
		track.extraframes = word(rec + 5);
		// sizes beyond a frame slot would read past the hunk
		if (i < toc->numtrks && (track.datasize > CD_MAX_SECTOR_DATA || track.subsize > CD_MAX_SUBCODE_DATA))
			return CHDERR_INVALID_DATA;
	}
	return CHDERR_NONE;
}

// The slot of a logical frame, read through the cache; null on a read error.
const uint8_t *frame_slot(cdrom_file *file, uint32_t lbasector, const cdrom_track_info **trackout)
{
	const uint32_t tracknum = cdrom_find_track(file, lbasector);
	const cdrom_track_info &track = file->cdtoc.tracks[tracknum];
	uint32_t chdsector = lbasector;
	if (lbasector < file->cdtoc.tracks[file->cdtoc.numtrks].physframeofs)
		chdsector = lbasector - track.physframeofs + track.chdframeofs;

	// The frame number now counts padding too. If the first track has 100 frames and 4 extra,
	// logical frame 105 becomes 105 - 100 + 104 = 109, which at 8 frames per hunk is slot 5 of
	// hunk 13.
	const uint32_t hunknum = chdsector / file->framesperhunk;
	if (hunknum != file->cachehunk)
	{
		// Cleared before the read so that a failed read cannot leave a partly filled cache
		// labelled with a valid hunk number.
		file->cachehunk = NO_HUNK;
		std::memset(file->cache, 0, file->hunkbytes);
		if (chd_read(file->chd, hunknum, file->cache) != CHDERR_NONE)
			return nullptr;
		file->cachehunk = hunknum;
	}
	*trackout = &track;
	return &file->cache[(chdsector % file->framesperhunk) * CD_FRAME_SIZE];
}

// The record array holds 99 tracks and the lead-out.
bool valid_track_index(uint32_t track)
{
	return track <= CD_MAX_TRACKS;
}

} // anonymous namespace

cdrom_file *cdrom_open(chd_file *chd)
{
	const chd_header *header = chd_get_header(chd);
	if (header == nullptr || header->hunkbytes % CD_FRAME_SIZE != 0)
		return nullptr;

	auto *file = static_cast<cdrom_file *>(std::calloc(1, sizeof(cdrom_file)));
	if (file == nullptr)
		return nullptr;
	file->chd = chd;
	file->hunkbytes = header->hunkbytes;
	file->framesperhunk = header->hunkbytes / CD_FRAME_SIZE;
	file->cachehunk = NO_HUNK;
	file->cache = static_cast<uint8_t *>(std::malloc(header->hunkbytes));
	if (file->cache == nullptr || parse_metadata(chd, &file->cdtoc, file->framesperhunk) != CHDERR_NONE)
	{
		// cdrom_close accepts the half-built record: calloc made the cache pointer null until its
		// allocation, and free ignores null.
		cdrom_close(file);
		return nullptr;
	}

	// Two running totals: the drive sees the tracks without padding, the image stores them with
	// it. The record after the last track receives both totals and acts as the lead-out, which
	// frame_slot and cdrom_find_track use as the upper bound.
	uint32_t physofs = 0, chdofs = 0;
	for (uint32_t i = 0; i < file->cdtoc.numtrks; i++)
	{
		cdrom_track_info &track = file->cdtoc.tracks[i];
		track.physframeofs = physofs;
		track.chdframeofs = chdofs;
		physofs += track.frames;
		chdofs += track.frames + track.extraframes;
	}
	file->cdtoc.tracks[file->cdtoc.numtrks].physframeofs = physofs;
	file->cdtoc.tracks[file->cdtoc.numtrks].chdframeofs = chdofs;
	return file;
}

void cdrom_close(cdrom_file *file)
{
	if (file == nullptr)
		return;
	std::free(file->cache);
	std::free(file);
}

uint32_t cdrom_read_data(cdrom_file *file, uint32_t lbasector, void *buffer, uint32_t datatype)
{
	if (file == nullptr || buffer == nullptr)
		return 0;
	const cdrom_track_info *track = nullptr;
	const uint8_t *slot = frame_slot(file, lbasector, &track);
	if (slot == nullptr)
		return 0;

	const uint32_t tracktype = track->trktype;
	if (datatype == CD_TRACK_RAW_DONTCARE || datatype == tracktype)
	{
		std::memcpy(buffer, slot, track->datasize);
		return 1;
	}
	if (datatype == CD_TRACK_MODE1)
	{
		// A raw mode 1 sector begins with 12 sync bytes and a 4-byte header, so the 2048 bytes of
		// user data start at offset 16.
		if (tracktype == CD_TRACK_MODE1_RAW)
		{
			std::memcpy(buffer, slot + 16, 2048);
			return 1;
		}
		if (tracktype == CD_TRACK_MODE2_FORM1 || tracktype == CD_TRACK_MODE2_RAW)
		{
			std::memcpy(buffer, slot + 24, 2048);
			return 1;
		}
	}
	if (datatype == CD_TRACK_MODE2 && (tracktype == CD_TRACK_MODE1_RAW || tracktype == CD_TRACK_MODE2_RAW))
	{
		std::memcpy(buffer, slot + 16, 2336);
		return 1;
	}
	return 0;
}

uint32_t cdrom_read_subcode(cdrom_file *file, uint32_t lbasector, void *buffer)
{
	if (file == nullptr)
		return NOT_A_FILE;
	if (buffer == nullptr)
		return 0;
	const cdrom_track_info *track = nullptr;
	const uint8_t *slot = frame_slot(file, lbasector, &track);
	if (slot == nullptr)
		return 0;
	// Subcode follows directly after the track's own sector size, not at a fixed offset. A track
	// without subcode copies nothing and still reports success.
	std::memcpy(buffer, slot + track->datasize, track->subsize);
	return 1;
}

uint32_t cdrom_find_track(cdrom_file *file, uint32_t frame)
{
	if (file == nullptr)
		return NOT_A_FILE;
	// A track ends where the next one starts, and the lead-out record gives the last track its
	// end. A track of zero frames is passed over because no frame lies below its end.
	for (uint32_t i = 0; i < file->cdtoc.numtrks; i++)
		if (frame < file->cdtoc.tracks[i + 1].physframeofs)
			return i;
	return 0;
}

uint32_t cdrom_track_start(cdrom_file *file, uint32_t track)
{
	if (file == nullptr)
		return NOT_A_FILE;
	if (track == CDROM_LEADOUT_TRACK)
		track = file->cdtoc.numtrks;
	if (!valid_track_index(track))
		return NOT_A_FILE;
	return file->cdtoc.tracks[track].physframeofs;
}

uint32_t cdrom_track_count(cdrom_file *file)
{
	return (file != nullptr) ? file->cdtoc.numtrks : NOT_A_FILE;
}

uint32_t cdrom_track_adr_control(cdrom_file *file, uint32_t track)
{
	if (file == nullptr)
		return NOT_A_FILE;
	if (track == CDROM_LEADOUT_TRACK)
		return 0x10;
	if (!valid_track_index(track))
		return NOT_A_FILE;
	return (file->cdtoc.tracks[track].trktype == CD_TRACK_AUDIO) ? 0x10 : 0x14;
}

uint32_t cdrom_get_track_type(cdrom_file *file, uint32_t track)
{
	if (file == nullptr || !valid_track_index(track))
		return NOT_A_FILE;
	return file->cdtoc.tracks[track].trktype;
}

const cdrom_toc *cdrom_get_toc(cdrom_file *file)
{
	return (file != nullptr) ? &file->cdtoc : nullptr;
}

const char *cdrom_type_string(const cdrom_track_info *info)
{
	return (info->trktype < CD_TRACK_RAW_DONTCARE) ? track_types[info->trktype].name : "UNKNOWN";
}

const char *cdrom_subtype_string(const cdrom_track_info *info)
{
	switch (info->subtype)
	{
		case CD_SUB_NORMAL: return "RW";
		case CD_SUB_RAW: return "RW_RAW";
		default: return "NONE";
	}
}

void cdrom_type_from_string(const char *typestring, cdrom_track_info *info)
{
	for (uint32_t i = 0; i < CD_TRACK_RAW_DONTCARE; i++)
		if (std::strcmp(typestring, track_types[i].name) == 0)
		{
			info->trktype = i;
			info->datasize = track_types[i].datasize;
			return;
		}
}

void cdrom_subtype_from_string(const char *typestring, cdrom_track_info *info)
{
	if (std::strcmp(typestring, "RW") == 0)
	{
		info->subtype = CD_SUB_NORMAL;
		info->subsize = CD_MAX_SUBCODE_DATA;
	}
	else if (std::strcmp(typestring, "RW_RAW") == 0)
	{
		info->subtype = CD_SUB_RAW;
		info->subsize = CD_MAX_SUBCODE_DATA;
	}
}

chd_error cdrom_write_metadata(chd_file *chd, const cdrom_toc *toc)
{
	if (toc == nullptr)
		return CHDERR_INVALID_PARAMETER;
	// Clamped so that a table with a larger count cannot index past the track records.
	const uint32_t count = (toc->numtrks < CD_MAX_TRACKS) ? toc->numtrks : CD_MAX_TRACKS;
	for (uint32_t i = 0; i < count; i++)
	{
		char metadata[256];
		const cdrom_track_info &track = toc->tracks[i];
		// The text numbers tracks from 1 while the metadata index counts from 0; the stored length
		// includes the terminating null.
		const int len = std::snprintf(metadata, sizeof(metadata), CDROM_TRACK_METADATA_FORMAT, int(i + 1),
				cdrom_type_string(&track), cdrom_subtype_string(&track), int(track.frames));
		const chd_error err = chd_set_metadata(chd, CDROM_TRACK_METADATA_TAG, i, metadata, uint32_t(len) + 1, CHD_MDFLAGS_CHECKSUM);
		if (err != CHDERR_NONE)
			return err;
	}
	return CHDERR_NONE;
}
