// ti99_dsk.cpp - TI-99 disk images.
#include "ti99_dsk.h"

#include "drux/formats/fmtdefs.h"
#include "drux/utils.h"
#include "emu/machine.h"
#include "lib/util/byteord.h"

#include <cstring>
#include <vector>

namespace {

// One switch for all mounted images. It is read at every access, so a change takes effect without
// mounting again.
bool use_80_track_drives = false;

// Everything but DEN_FM is laid out as MFM, DEN_HD included, because is_fm tests for that one
// value.
enum
{
	DEN_FM = 1,
	DEN_MFM = 2,
	DEN_HD = 3
};

// Bytes from one ID mark to the next. For FM: 6 zeros, 7 of ID with CRC, 11 and 6 of gap, the data
// mark, 256 data, 2 CRC and 45 of gap make 334. For MFM: 10 + 3 + 7 + 22 + 12 + 3 + 1 + 256 + 2 +
// 24 = 340. ti99_sdf_read_track writes just these gaps, so the numbers must change together.
constexpr int FM_PERIOD = 334;
constexpr int MFM_PERIOD = 340;
// Distance from the ID mark to the data mark: 7 + 11 + 6 = 24 in FM and 7 + 22 + 12 + 3 = 44 in
// MFM.
constexpr int FM_DAM = 24;
constexpr int MFM_DAM = 44;
constexpr int SECTOR = 256;

struct ti99_geometry
{
	int heads;
	int tracks;
	int sectors;
	int density;
};

// What the callbacks know of a mounted image. Track dumps use density and first_idam, while sector
// dumps take FM or MFM from the sector count. 0 can stand for "not found" because a lead-in comes
// before the first mark.
struct ti99_tag
{
	int      heads;
	int      tracks;
	int      sectors;
	uint32_t track_size;
	int      density;
	int      first_idam;   // track dumps; 0 until found
};

ti99_tag *get_tag(floppy_image *floppy)
{
	return static_cast<ti99_tag *>(floppy_tag(floppy));
}

bool is_fm(int density)
{
	return density == DEN_FM;
}

uint32_t track_image_size(int sectors, bool fm)
{
	// The constants are lead-in plus trailing gap: 16 + 231 for FM and 40 + 712 for MFM. Nine FM
	// sectors give 3253 bytes and eighteen MFM sectors 6872.
	return fm ? uint32_t(sectors * FM_PERIOD + 247) : uint32_t(sectors * MFM_PERIOD + 752);
}

// The track the image holds for a requested one.
int image_track(floppy_image *floppy, int track)
{
	// An 80-track drive steps twice for each track of a 40-track image, so requests 4 and 5 both
	// give track 2.
	return (use_80_track_drives && get_tag(floppy)->tracks <= 40) ? track / 2 : track;
}

int ti99_get_heads_per_disk(floppy_image *)
{
	return 2;
}

int ti99_get_tracks_per_disk(floppy_image *)
{
	// This is how far the drive can step, not what the image holds. Tracks past the image are
	// refused in sdf_offset and tdf_track.
	return use_80_track_drives ? 83 : 42;
}

floppy_error ti99_get_sector_length(floppy_image *, int, int, int, uint32_t *sector_length)
{
	*sector_length = SECTOR;
	return FLOPPY_ERROR_SUCCESS;
}

uint32_t ti99_get_track_size(floppy_image *floppy, int, int)
{
	return get_tag(floppy)->track_size;
}

// Index of the first run of count bytes of value in data[from, to); -1 if none.
int find_run(const uint8_t *data, int from, int to, uint8_t value, int count)
{
	// The result is where the run starts, not where it ends; a longer run still gives its first
	// byte. In 00 4e 4e 4e with count 3 the test succeeds at i = 3 and returns 1.
	int run = 0;
	for (int i = from; i < to; i++)
	{
		run = (data[i] == value) ? run + 1 : 0;
		if (run == count)
			return i - count + 1;
	}
	return -1;
}

// The offset of the first ID address mark of a track image, or -1.
int ti99_find_first_idam(int density, const uint8_t *track, int length)
{
	if (is_fm(density))
	{
		// The 22 zeros are the 16 of the lead-in and the 6 before the first ID. The mark must
		// follow at once, so a longer run of zeros is refused.
		const int run = find_run(track, 0, (length < 50) ? length : 50, 0x00, 22);
		if (run < 0)
		{
			logerror("Lead-in not found\n");
			return -1;
		}
		const int idam = run + 22;
		// Size code 0x01 (256 bytes) and a data mark at the fixed distance are also needed, so a
		// chance 0xfe is not taken for an ID.
		if (idam + FM_DAM >= length || track[idam] != 0xfe || track[idam + 4] != 0x01 || track[idam + FM_DAM] != 0xfb)
		{
			logerror("IDAM or DAM not found\n");
			return -1;
		}
		return idam;
	}
	const int run = find_run(track, 0, (length < 100) ? length : 100, 0x4e, 40);
	if (run < 0)
	{
		logerror("Lead-in not found\n");
		return -1;
	}
	// Right after 40 bytes of 0x4e there must be ten zeros, then the sync bytes. In the usual
	// layout the ID mark is at 40 + 10 + 3 = 53.
	int pos = run + 40;
	for (int i = 0; i < 10; i++)
		if (pos + i >= length || track[pos + i] != 0x00)
		{
			logerror("Pre-gap not found\n");
			return -1;
		}
	pos += 10;
	// pos is the first 0xa1, three bytes before the ID mark, so the data mark is at 3 + 44 = 47
	// and its first sync byte at 44.
	if (pos + 47 >= length || track[pos] != 0xa1 || track[pos + 3] != 0xfe || track[pos + 44] != 0xa1 || track[pos + 47] != 0xfb)
	{
		logerror("Sync/IDAM/DAM not found\n");
		return -1;
	}
	return pos + 3;
}

void put_crc(uint8_t *at, const uint8_t *from, size_t length)
{
	put_be16(at, ccitt_crc16(0xffff, from, length));
}

/* ----- sector dumps ----- */

floppy_error sdf_offset(floppy_image *floppy, int head, int track, int sector, uint64_t *offset)
{
	const ti99_tag *tag = get_tag(floppy);
	// The sector callbacks reach the image through this check, so their range tests are all here.
	// Sectors count from 0.
	if (head < 0 || head >= tag->heads || track < 0 || track >= tag->tracks || sector < 0 || sector >= tag->sectors)
		return FLOPPY_ERROR_SEEKERROR;
	// Side 1 is stored backwards behind side 0: with 40 tracks its track 0 is at place 79 and its
	// track 39 at place 40. Side 1, track 0, sector 0 of a nine-sector disk is at 79 * 9 * 256 =
	// 182016.
	const uint64_t t = (head == 0) ? uint64_t(track) : uint64_t(2 * tag->tracks - 1 - track);
	*offset = (t * uint64_t(tag->sectors) + uint64_t(sector)) * SECTOR;
	return FLOPPY_ERROR_SUCCESS;
}

// The first sector describes the disk, and it is believed only if its numbers agree with each
// other and with the file size. Otherwise the exact size picks a known geometry, and an unlisted
// size fails.
bool ti99_sdf_get_geometry(floppy_image *floppy, ti99_geometry *geometry)
{
	const uint64_t size = floppy_image_size(floppy);
	std::memset(geometry, 0, sizeof(*geometry));
	if (size >= 0x100000000ull)
		return false;
	uint8_t vib[SECTOR];
	floppy_image_read(floppy, vib, 0, sizeof(vib));
	const uint32_t total = get_be16(&vib[10]);
	// Zero fields get defaults, which also keeps the divisor for the sides from being 0. A total
	// of 720 with nothing else set gives 9 sectors, 40 tracks and 720 / 360 = 2 sides.
	int sectors = vib[12] ? vib[12] : 9;
	int tracks = vib[17] ? vib[17] : 40;
	int sides = vib[18] ? vib[18] : int(total / uint32_t(tracks * sectors));
	const int density = vib[19];
	if (uint32_t(sectors * tracks * sides) == total && total > 1 && density <= 4 && std::memcmp(&vib[13], "DSK", 3) == 0 &&
	    uint64_t(total) * SECTOR == size)
	{
		geometry->heads = sides;
		geometry->tracks = tracks;
		geometry->sectors = sectors;
		geometry->density = density;
		logerror("SDF/VIB consistent; tracks = %d, heads = %d, sectors = %d\n", tracks, sides, sectors);
		return true;
	}
	logerror("SDF/VIB not consistent; guessing format\n");
	// clang-format off
	static const struct { uint64_t size; int heads, tracks, sectors, density; } guesses[] = {
		{ 0, 1, 40, 9, DEN_FM },          { 92160, 1, 40, 9, DEN_FM },      { 163840, 1, 40, 16, DEN_MFM },
		{ 184320, 2, 40, 9, DEN_FM },     { 327680, 2, 40, 16, DEN_MFM },   { 368640, 2, 40, 18, DEN_MFM },
		{ 737280, 2, 80, 18, DEN_MFM },   { 1474560, 2, 80, 36, DEN_HD },
	};
	// clang-format on
	for (const auto &g : guesses)
		if (g.size == size)
		{
			geometry->heads = g.heads;
			geometry->tracks = g.tracks;
			geometry->sectors = g.sectors;
			geometry->density = g.density;
			logerror("SDF geometry guess: tracks = %d, heads = %d, sectors = %d\n", g.tracks, g.heads, g.sectors);
			return true;
		}
	logerror("Unrecognized disk image geometry\n");
	return false;
}

floppy_error ti99_sdf_read_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen)
{
	uint64_t offset;
	floppy_error err = sdf_offset(floppy, head, image_track(floppy, track), sector, &offset);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	// Reading through a local sector lets a caller ask for fewer than 256 bytes; of a larger
	// buffer only the first 256 are filled.
	uint8_t data[SECTOR];
	floppy_image_read(floppy, data, offset, SECTOR);
	std::memcpy(buffer, data, (buflen < SECTOR) ? buflen : SECTOR);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error ti99_sdf_write_sector(floppy_image *floppy, int head, int track, int sector, const void *buffer,
                                   size_t buflen, int)
{
	uint64_t offset;
	floppy_error err = sdf_offset(floppy, head, image_track(floppy, track), sector, &offset);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	// A whole sector is written each time, so a short buffer is filled up with zeros.
	uint8_t data[SECTOR] = {};
	std::memcpy(data, buffer, (buflen < SECTOR) ? buflen : SECTOR);
	floppy_image_write(floppy, data, offset, SECTOR);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error ti99_sdf_get_indexed_sector_info(floppy_image *floppy, int head, int track, int sector_index,
                                              int *cylinder, int *side, int *sector, uint32_t *sector_length,
                                              unsigned long *flags)
{
	uint64_t offset;
	const int t = image_track(floppy, track);
	floppy_error err = sdf_offset(floppy, head, t, sector_index, &offset);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	// Sectors are numbered from 0 without gaps, so the index is the sector number. The cylinder
	// reported is the image's track, which with 80-track drives can be half the requested one.
	floppy_sector_info_out(cylinder, side, sector, sector_length, flags, t, head, sector_index, SECTOR, 0);
	return FLOPPY_ERROR_SUCCESS;
}

// The image has no gaps or marks, so the track is built around its sectors. The output is exactly
// track_size bytes, which is why one length check before the first put is enough.
floppy_error ti99_sdf_read_track(floppy_image *floppy, int head, int track, uint64_t, void *buffer, size_t buflen)
{
	const ti99_tag *tag = get_tag(floppy);
	const int cylinder = image_track(floppy, track);
	// Must stay the same test as in ti99_sdf_construct, which sizes the track with it.
	const bool fm = tag->sectors < 10;
	if (buflen < tag->track_size)
		return FLOPPY_ERROR_INTERNAL;
	uint8_t *out = static_cast<uint8_t *>(buffer);
	size_t pos = 0;
	auto put = [&](uint8_t value, size_t count) {
		std::memset(out + pos, value, count);
		pos += count;
	};
	const int n = tag->sectors;
	// The interleave. Each step shares no factor with its sector count, so each sector appears
	// once in a turn. Nine-sector tracks also shift by three a cylinder: cylinder 1 runs 3, 1, 8,
	// 6, 4, 2, 0, 7, 5.
	const int step = (n == 8) ? 3 : (n == 9) ? 7 : (n == 16) ? 9 : 11;
	const int start = (n == 9) ? 3 * cylinder : 0;
	put(fm ? 0x00 : 0x4e, fm ? 16 : 40);
	for (int slot = 0; slot < n; slot++)
	{
		const int sector = (start + slot * step) % n;
		uint64_t offset;
		floppy_error err = sdf_offset(floppy, head, cylinder, sector, &offset);
		if (err != FLOPPY_ERROR_SUCCESS)
			return err;
		if (fm)
			put(0x00, 6);
		else
		{
			put(0x00, 10);
			put(0xa1, 3);
		}
		const size_t id = pos;
		out[pos++] = 0xfe;
		out[pos++] = uint8_t(cylinder);
		out[pos++] = uint8_t(head);
		out[pos++] = uint8_t(sector);
		out[pos++] = 0x01;
		// The ID's CRC covers the mark, cylinder, head, sector and size code.
		put_crc(out + pos, out + id, 5);
		pos += 2;
		if (fm)
		{
			put(0xff, 11);
			put(0x00, 6);
		}
		else
		{
			put(0x4e, 22);
			put(0x00, 12);
			put(0xa1, 3);
		}
		const size_t dam = pos;
		out[pos++] = 0xfb;
		floppy_image_read(floppy, out + pos, offset, SECTOR);
		pos += SECTOR;
		// The data CRC includes the mark, hence 257 bytes.
		put_crc(out + pos, out + dam, SECTOR + 1);
		pos += 2;
		put(fm ? 0xff : 0x4e, fm ? 45 : 24);
	}
	put(fm ? 0xff : 0x4e, fm ? 231 : 712);
	return FLOPPY_ERROR_SUCCESS;
}

// Finds the sectors in a raw track and stores their data, since a sector dump has no place for
// anything else. The lead-in decides between MFM and FM and with it the gap lengths to look for.
floppy_error ti99_sdf_write_track(floppy_image *floppy, int head, int track, uint64_t, const void *buffer, size_t buflen)
{
	const uint8_t *data = static_cast<const uint8_t *>(buffer);
	// Positions are int, so a larger length is cut to the greatest int.
	const int length = (buflen > 0x7fffffff) ? 0x7fffffff : int(buflen);
	const int cylinder = image_track(floppy, track);
	const int limit = (length < 100) ? length : 100;

	bool fm;
	int pos;
	int gap1, gap2, sync;
	int run = find_run(data, 0, limit, 0x4e, 40);
	if (run >= 0)
	{
		fm = false;
		pos = run + 40;
		gap1 = 10;
		gap2 = 12;
		sync = 3;
	}
	else if ((run = find_run(data, 0, limit, 0x00, 16)) >= 0)
	{
		fm = true;
		pos = run + 16;
		gap1 = 6;
		gap2 = 6;
		sync = 0;
	}
	else
	{
		logerror("Cannot find lead-in for track %d, head %d.\n", track, head);
		return FLOPPY_ERROR_INVALIDIMAGE;
	}
	(void)fm;

	bool rounds = false;
	while (pos < length)
	{
		// Searches for the zeros before an ID. Running out of them is an error only if none was
		// found at all; later it is the normal end of the track.
		const int round_start = pos;
		const int zeros = find_run(data, pos, length, 0x00, gap1);
		if (zeros < 0)
		{
			if (rounds)
				return FLOPPY_ERROR_SUCCESS;
			logerror("Cannot find gap1 for track %d, head %d.\n", track, head);
			return FLOPPY_ERROR_INVALIDIMAGE;
		}
		rounds = true;
		const int mark = zeros + gap1 + sync;
		// With more zeros than gap1 the mark is not yet at the expected place. Going on one byte
		// later slides along the run: with 8 zeros in FM the third try meets the mark.
		if (mark + 3 >= length || data[mark] != 0xfe)
		{
			pos = round_start + 1;
			continue;
		}
		const int id_cylinder = data[mark + 1], id_head = data[mark + 2], id_sector = data[mark + 3];
		// Sectors whose ID names another track or side are not stored, as their data would land in
		// the wrong place. The search goes on behind the mark.
		if (id_head != head || id_cylinder != cylinder)
		{
			logerror("Wrong track: wtrack=%d, imgtrack=%d, whead=%d, imghead=%d\n", cylinder, id_cylinder, head, id_head);
			pos = mark + 1;
			continue;
		}
		// The search starts behind the sector number, and the data mark is expected after the
		// zeros and the sync bytes.
		const int zeros2 = find_run(data, mark + 4, length, 0x00, gap2);
		if (zeros2 < 0)
		{
			logerror("Cannot find gap2 for track %d, head %d.\n", cylinder, head);
			return FLOPPY_ERROR_INVALIDIMAGE;
		}
		const int dam = zeros2 + gap2 + sync;
		if (dam < length && data[dam] == 0xfb && dam + 1 + SECTOR <= length)
		{
			uint64_t offset;
			// A sector number outside the geometry is passed over without an error, and the rest
			// of the track is still stored.
			if (sdf_offset(floppy, head, cylinder, id_sector, &offset) == FLOPPY_ERROR_SUCCESS)
				floppy_image_write(floppy, data + dam + 1, offset, SECTOR);
			pos = dam + 1 + SECTOR;
		}
		else
		{
			logerror("DAM not found. Not writing write sector %d\n", id_sector);
			pos = dam;
		}
	}
	return FLOPPY_ERROR_SUCCESS;
}

/* ----- track dumps ----- */

bool ti99_tdf_get_geometry(floppy_image *floppy, ti99_geometry *geometry, int *vote)
{
	std::memset(geometry, 0, sizeof(*geometry));
	const uint64_t size = floppy_image_size(floppy);
	// Enough for the longest track expected, 36 MFM sectors: 36 * 340 + 752 = 12992 bytes.
	std::vector<uint8_t> first(13000);
	floppy_image_read(floppy, first.data(), 0, first.size());

	int density = DEN_MFM;
	// MFM is tried first; FM is tried only when that finds no mark.
	int idam = ti99_find_first_idam(DEN_MFM, first.data(), int(first.size()));
	if (idam < 0)
	{
		density = DEN_FM;
		idam = ti99_find_first_idam(DEN_FM, first.data(), int(first.size()));
	}
	if (idam < 0)
	{
		// Without an ID only the size is left. The lower bounds are whole images: 40 tracks of
		// 3253 bytes make 130120, and 80 tracks of 6872 make 549760.
		logerror("IDAM not found. Unformatted disk.\n");
		// clang-format off
		static const struct { uint64_t low, high; int heads, tracks, sectors, density; } guesses[] = {
			{ 130120, 260239, 1, 40, 9, DEN_FM },      { 260240, 274879, 2, 40, 9, DEN_FM },
			{ 274880, 549759, 1, 40, 18, DEN_MFM },    { 549760, 1039359, 2, 40, 18, DEN_MFM },
			{ 1039360, 1099519, 2, 40, 36, DEN_MFM },  { 1099520, 2078719, 2, 80, 18, DEN_MFM },
			{ 2078720, 2078720, 2, 80, 36, DEN_MFM },
		};
		// clang-format on
		for (const auto &g : guesses)
			if (size >= g.low && size <= g.high)
			{
				geometry->heads = g.heads;
				geometry->tracks = g.tracks;
				geometry->sectors = g.sectors;
				geometry->density = g.density;
				*vote = 50;
				return true;
			}
		logerror("Unknown format size: %d\n", int(size));
		*vote = 0;
		return false;
	}

	const int period = is_fm(density) ? FM_PERIOD : MFM_PERIOD;
	int sectors = 0;
	// Counts IDs at the fixed distance for as long as they carry cylinder 0; the first place
	// without one ends the count.
	for (int at = idam; at + 1 < int(first.size()) && first[size_t(at)] == 0xfe && first[size_t(at) + 1] == 0; at += period)
		sectors++;
	logerror("Determined %d sectors\n", sectors);
	geometry->density = density;
	geometry->sectors = sectors;
	const uint32_t track_size = track_image_size(sectors, is_fm(density));

	geometry->heads = 1;
	std::vector<uint8_t> last(track_size);
	// Side 1 follows side 0 in the file, so the last track shows whether there is a second side:
	// its first ID then has head 1.
	floppy_image_read(floppy, last.data(), (size > track_size) ? size - track_size : 0, track_size);
	const int last_idam = ti99_find_first_idam(density, last.data(), int(last.size()));
	if (last_idam < 0)
	{
		logerror("Error when reading last track. Image broken.\n");
		*vote = 50;
	}
	else
	{
		const int h = last[size_t(last_idam) + 2];
		if (h == 1)
			geometry->heads = 2;
		else if (h != 0)
			logerror("Error: Last track has invalid first IDAM: head = %d.\n", h);
		*vote = 100;
	}
	// 260240 bytes with 3253-byte tracks on two sides give 40 tracks.
	geometry->tracks = int(size / track_size / uint64_t(geometry->heads));
	// The limits hold only for a full vote; a geometry with an unreadable last track keeps its 50.
	if (*vote == 100 && (geometry->tracks < 35 || geometry->tracks > 80))
	{
		logerror("Unsupported track count: %d\n", geometry->tracks);
		*vote = 0;
		return false;
	}
	return true;
}

// Reads one whole track and gives its place in the file. Both sides run upwards here, unlike in a
// sector dump: side 1, track 3 of a 40-track image is track 43, and with 3253-byte tracks it
// starts at 139879.
floppy_error tdf_track(floppy_image *floppy, int head, int track, std::vector<uint8_t> *image, uint64_t *offset)
{
	ti99_tag *tag = get_tag(floppy);
	if (head < 0 || head >= tag->heads || track < 0 || track >= tag->tracks || tag->track_size == 0)
		return FLOPPY_ERROR_SEEKERROR;
	*offset = (uint64_t(track) + uint64_t(head) * uint64_t(tag->tracks)) * tag->track_size;
	image->assign(tag->track_size, 0);
	floppy_image_read(floppy, image->data(), *offset, tag->track_size);
	// The first mark is looked for once, in whichever track is read first, and its offset then
	// serves for all tracks. They must therefore share the same lead-in.
	if (tag->first_idam == 0)
	{
		const int idam = ti99_find_first_idam(tag->density, image->data(), int(image->size()));
		if (idam < 0)
		{
			logerror("could not determine offset\n");
			return FLOPPY_ERROR_SEEKERROR;
		}
		tag->first_idam = idam;
	}
	return FLOPPY_ERROR_SUCCESS;
}

int tdf_period(const ti99_tag *tag)
{
	return is_fm(tag->density) ? FM_PERIOD : MFM_PERIOD;
}

int tdf_dam(const ti99_tag *tag)
{
	return is_fm(tag->density) ? FM_DAM : MFM_DAM;
}

// The data mark after the ID at id, or -1.
int tdf_data_mark(const ti99_tag *tag, const std::vector<uint8_t> &image, int id)
{
	// The mark must be exactly at its distance and have a full sector of data behind it inside the
	// track.
	const int dam = id + tdf_dam(tag);
	if (dam + 1 + SECTOR > int(image.size()) || image[size_t(dam)] != 0xfb)
		return -1;
	return dam;
}

floppy_error tdf_find(floppy_image *floppy, int head, int track, int sector, bool indexed, std::vector<uint8_t> *image,
                      uint64_t *track_offset, int *id_out, int *dam_out)
{
	// Halves the track before the search, so the ID is compared with the image's own track number
	// and not the drive's.
	const int t = image_track(floppy, track);
	floppy_error err = tdf_track(floppy, head, t, image, track_offset);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	const ti99_tag *tag = get_tag(floppy);
	int index = 0;
	// Steps from ID to ID by the fixed period and stops at the first place without 0xfe, so
	// sectors behind a break are not found.
	for (int id = tag->first_idam; id + 6 < int(image->size()); id += tdf_period(tag))
	{
		if ((*image)[size_t(id)] != 0xfe)
			break;
		// An indexed search takes the sector by its position on the track and ignores what the ID
		// says; otherwise cylinder, head and sector must all agree.
		const bool match = indexed ? (index == sector)
		                           : ((*image)[size_t(id) + 1] == t && (*image)[size_t(id) + 2] == head && (*image)[size_t(id) + 3] == sector);
		index++;
		if (!match)
			continue;
		const int dam = tdf_data_mark(tag, *image, id);
		// A matching ID without data ends the search with an error; a second ID of the same number
		// is not tried.
		if (dam < 0)
			return FLOPPY_ERROR_SEEKERROR;
		*id_out = id;
		*dam_out = dam;
		return FLOPPY_ERROR_SUCCESS;
	}
	if (!indexed)
		logerror("Sector not found.\n");
	return FLOPPY_ERROR_SEEKERROR;
}

floppy_error tdf_read(floppy_image *floppy, int head, int track, int sector, bool indexed, void *buffer, size_t buflen)
{
	std::vector<uint8_t> image;
	uint64_t offset;
	int id, dam;
	floppy_error err = tdf_find(floppy, head, track, sector, indexed, &image, &offset, &id, &dam);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	std::memcpy(buffer, &image[size_t(dam) + 1], (buflen < SECTOR) ? buflen : SECTOR);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error tdf_write(floppy_image *floppy, int head, int track, int sector, bool indexed, const void *buffer,
                       size_t buflen)
{
	std::vector<uint8_t> image;
	uint64_t offset;
	int id, dam;
	floppy_error err = tdf_find(floppy, head, track, sector, indexed, &image, &offset, &id, &dam);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	uint8_t data[SECTOR + 2] = {};
	// A short buffer leaves the rest of the sector zero.
	std::memcpy(data, buffer, (buflen < SECTOR) ? buflen : SECTOR);
	put_crc(data + SECTOR, data, SECTOR);
	floppy_image_write(floppy, data, offset + uint64_t(dam) + 1, sizeof(data));
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error ti99_tdf_read_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen)
{
	return tdf_read(floppy, head, track, sector, false, buffer, buflen);
}

floppy_error ti99_tdf_read_indexed_sector(floppy_image *floppy, int head, int track, int sector, void *buffer,
                                          size_t buflen)
{
	return tdf_read(floppy, head, track, sector, true, buffer, buflen);
}

floppy_error ti99_tdf_write_sector(floppy_image *floppy, int head, int track, int sector, const void *buffer,
                                   size_t buflen, int)
{
	return tdf_write(floppy, head, track, sector, false, buffer, buflen);
}

floppy_error ti99_tdf_write_indexed_sector(floppy_image *floppy, int head, int track, int sector, const void *buffer,
                                           size_t buflen, int)
{
	return tdf_write(floppy, head, track, sector, true, buffer, buflen);
}

floppy_error ti99_tdf_get_indexed_sector_info(floppy_image *floppy, int head, int track, int sector_index,
                                              int *cylinder, int *side, int *sector, uint32_t *sector_length,
                                              unsigned long *flags)
{
	std::vector<uint8_t> image;
	uint64_t offset;
	int id, dam;
	floppy_error err = tdf_find(floppy, head, track, sector_index, true, &image, &offset, &id, &dam);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	// Reports what the ID on the disk says, which may differ from the track asked for. The size is
	// 128 shifted by the size code, so code 1 gives 256; codes above 7 are reported as 0.
	floppy_sector_info_out(cylinder, side, sector, sector_length, flags, image[size_t(id) + 1], image[size_t(id) + 2], image[size_t(id) + 3], (image[size_t(id) + 4] <= 7) ? (128u << image[size_t(id) + 4]) : 0, 0);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error ti99_tdf_read_track(floppy_image *floppy, int head, int track, uint64_t, void *buffer, size_t buflen)
{
	std::vector<uint8_t> image;
	uint64_t offset;
	// This read checks the range and makes sure first_idam is set before the loop below uses it.
	// The caller's buffer is then filled by its own read.
	floppy_error err = tdf_track(floppy, head, image_track(floppy, track), &image, &offset);
	if (err != FLOPPY_ERROR_SUCCESS)
		return err;
	uint8_t *out = static_cast<uint8_t *>(buffer);
	floppy_image_read(floppy, out, offset, buflen);
	const ti99_tag *tag = get_tag(floppy);
	for (int id = tag->first_idam; uint64_t(id) + 7 <= buflen; id += tdf_period(tag))
	{
		// Two bytes of 0xf7 behind an ID hold the place of a CRC, and the real values are put in.
		// The first ID with anything else there ends the loop, so a track with stored CRCs is
		// returned as it is. Only the buffer changes, not the image.
		if (out[id + 5] != 0xf7 || out[id + 6] != 0xf7)
			break;
		put_crc(out + id + 5, out + id, 5);
		const int dam = id + tdf_dam(tag);
		if (uint64_t(dam) + 1 + SECTOR + 2 <= buflen && out[dam] == 0xfb)
			put_crc(out + dam + 1 + SECTOR, out + dam, SECTOR + 1);
	}
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error ti99_tdf_write_track(floppy_image *floppy, int head, int track, uint64_t offset, const void *buffer,
                                  size_t buflen)
{
	const ti99_tag *tag = get_tag(floppy);
	const int t = image_track(floppy, track);
	if (head < 0 || head >= tag->heads || t < 0 || t >= tag->tracks)
		return FLOPPY_ERROR_SEEKERROR;
	// The bytes go in unparsed, starting offset bytes into the track, so gaps, marks and CRCs are
	// stored as the caller gives them.
	floppy_image_write(floppy, buffer, (uint64_t(t) + uint64_t(head) * uint64_t(tag->tracks)) * tag->track_size + offset, buflen);
	return FLOPPY_ERROR_SUCCESS;
}

ti99_tag *make_tag(floppy_image *floppy)
{
	return static_cast<ti99_tag *>(floppy_create_tag(floppy, sizeof(ti99_tag)));
}

// Both formats share these four callbacks; the track size still differs for each image because it
// comes from its tag.
void install_common(floppy_format_callbacks *format)
{
	format->get_heads_per_disk = ti99_get_heads_per_disk;
	format->get_tracks_per_disk = ti99_get_tracks_per_disk;
	format->get_sector_length = ti99_get_sector_length;
	format->get_track_size = ti99_get_track_size;
}

} // anonymous namespace

void ti99_set_80_track_drives(int use80)
{
	// Any value other than 0 turns the double stepping on.
	use_80_track_drives = use80 != 0;
}

floppy_error ti99_sdf_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	ti99_geometry geometry;
	*vote = ti99_sdf_get_geometry(floppy, &geometry) ? 100 : 0;
	logerror("SDF voting %d\n", *vote);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error ti99_sdf_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	logerror("Reading image as SDF\n");
	ti99_geometry geometry = {};
	// Given options set the geometry without a look at the image; without them the image must
	// identify itself.
	if (params != nullptr)
	{
		geometry.heads = option_resolution_lookup_int(params, 'H');
		geometry.tracks = option_resolution_lookup_int(params, 'T');
		geometry.sectors = option_resolution_lookup_int(params, 'S');
	}
	else if (!ti99_sdf_get_geometry(floppy, &geometry))
		return FLOPPY_ERROR_INVALIDIMAGE;
	ti99_tag *tag = make_tag(floppy);
	if (tag == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	tag->heads = geometry.heads;
	tag->tracks = geometry.tracks;
	tag->sectors = geometry.sectors;
	tag->track_size = track_image_size(geometry.sectors, geometry.sectors < 10);

	floppy_format_callbacks *format = floppy_callbacks(floppy);
	install_common(format);
	format->read_sector = ti99_sdf_read_sector;
	format->write_sector = ti99_sdf_write_sector;
	// Index and sector number are the same in a sector dump, so one pair of functions serves both
	// kinds of access.
	format->read_indexed_sector = ti99_sdf_read_sector;
	format->write_indexed_sector = ti99_sdf_write_sector;
	format->read_track = ti99_sdf_read_track;
	format->write_track = ti99_sdf_write_track;
	format->get_indexed_sector_info = ti99_sdf_get_indexed_sector_info;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error ti99_tdf_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	ti99_geometry geometry;
	ti99_tdf_get_geometry(floppy, &geometry, vote);
	logerror("TDF voting %d\n", *vote);
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error ti99_tdf_construct(floppy_image *floppy, const floppy_format *, option_resolution *params)
{
	logerror("Reading image as TDF\n");
	ti99_geometry geometry = {};
	if (params == nullptr)
	{
		int vote = 0;
		ti99_tdf_get_geometry(floppy, &geometry, &vote);
		// Accepts the same geometries that identify gives at least 50, the size guesses among
		// them.
		if (vote < 50)
			return FLOPPY_ERROR_INVALIDIMAGE;
	}
	ti99_tag *tag = make_tag(floppy);
	if (tag == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	tag->heads = geometry.heads;
	tag->tracks = geometry.tracks;
	tag->density = geometry.density;
	// With no sectors counted the track size is 0, and tdf_track then refuses every access.
	tag->track_size = (geometry.sectors != 0) ? track_image_size(geometry.sectors, is_fm(geometry.density)) : 0;

	floppy_format_callbacks *format = floppy_callbacks(floppy);
	install_common(format);
	format->read_sector = ti99_tdf_read_sector;
	format->write_sector = ti99_tdf_write_sector;
	// These differ from the plain pair, since in a track dump the order on the track need not
	// follow the sector numbers.
	format->read_indexed_sector = ti99_tdf_read_indexed_sector;
	format->write_indexed_sector = ti99_tdf_write_indexed_sector;
	format->read_track = ti99_tdf_read_track;
	format->write_track = ti99_tdf_write_track;
	format->get_indexed_sector_info = ti99_tdf_get_indexed_sector_info;
	return FLOPPY_ERROR_SUCCESS;
}

// clang-format off
const floppy_format floppy_options_ti99[] = {
	{ "ti99_sdf", "dsk", "TI99 sector dump (v9t9)", ti99_sdf_identify, ti99_sdf_construct,
	  "H[1]-2T35-[40]-80S8/9/16/[18]/36L[256]F0" },
	{ "ti99_tdf", "dsk,dtk", "TI99 track dump (pc99)", ti99_tdf_identify, ti99_tdf_construct,
	  "T35-[40]-80S8/9/16/[18]/36L[256]F0" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
// clang-format on
