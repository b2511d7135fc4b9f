// thom_dsk.cpp - Thomson sector dumps, SAP archives and quick disks.
#include "drux/formats/thom_dsk.h"

#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"

#include <cstring>

namespace {

// thom_sap_identify compares this text byte for byte, so changing one character would make
// existing archives unrecognised.
const char sap_text[] = "SYSTEME D'ARCHIVAGE VORNAK S.A.P. (c) Ormelinde VORNAK Avril 1998";
static_assert(sizeof(sap_text) - 1 == THOM_SAP_HEADER_SIZE - 1, "the SAP header is 0x01 and 65 characters");

const int sap_tracks = 80;
const int sap_sectors = 16;
// XOR undoes itself, so one value serves both reading and writing: 0xe5 is stored as 0x56, and
// 0x56 gives 0xe5 back.
const uint8_t sap_scramble = 0xb3;

// The format's private data.
struct sap_tag
{
	// The highest track seen plus one, or 0 while there are no records. Tracks below it may still
	// lack sectors.
	uint32_t tracks;
	uint32_t sector_length;
	// Offset 0 can stand for none because the file header lies there; the first record starts at
	// 66.
	uint32_t offsets[sap_tracks][sap_sectors];   // record offsets, 0: none
};
static_assert(sizeof(sap_tag) == 5128, "SAP private data");

// Indexed by the low four bits of the CRC combined with four data bits.
const uint16_t crc_nibbles[16] = { 0x0000, 0x1081, 0x2102, 0x3183, 0x4204, 0x5285, 0x6306, 0x7387,
	                               0x8408, 0x9489, 0xa50a, 0xb58b, 0xc60c, 0xd68d, 0xe70e, 0xf78f };

sap_tag *get_tag(floppy_image *floppy) { return static_cast<sap_tag *>(floppy_tag(floppy)); }

void header_bytes(uint8_t *header)
{
	header[0] = 0x01;
	std::memcpy(header + 1, sap_text, THOM_SAP_HEADER_SIZE - 1);
}

// The record offset of a sector by id (1-16), or 0 when it is not on the disk.
uint32_t record_of(floppy_image *floppy, int head, int track, int sector)
{
	const sap_tag *tag = get_tag(floppy);
	// The test for a negative track has to precede the cast. As tracks never exceeds 80, a track
	// and sector that pass stay inside offsets.
	if (head != 0 || track < 0 || uint32_t(track) >= tag->tracks || sector < 1 || sector > sap_sectors)
		return 0;
	return tag->offsets[track][sector - 1];
}

// Copies at most one sector: a request for 256 bytes from a 128-byte sector fills the first 128
// and leaves the rest of the buffer as it was.
floppy_error read_record(floppy_image *floppy, uint32_t record, void *buffer, size_t buflen)
{
	if (record == 0)
		return FLOPPY_ERROR_SEEKERROR;
	const uint32_t length = get_tag(floppy)->sector_length;
	if (buflen > length)
		buflen = length;
	uint8_t *data = static_cast<uint8_t *>(buffer);
	floppy_image_read(floppy, data, record + 4, buflen);
	for (size_t i = 0; i < buflen; i++)
		data[i] ^= sap_scramble;
	return FLOPPY_ERROR_SUCCESS;
}

// Header (as given), scrambled data and CRC of one record.
void put_record(floppy_image *floppy, uint32_t record, const uint8_t *header, const uint8_t *data, size_t length)
{
	// Holds the largest record, so length must not exceed 256; sector_length is either 128 or 256.
	uint8_t buffer[4 + 256 + 2];
	std::memcpy(buffer, header, 4);
	std::memcpy(buffer + 4, data, length);
	// The CRC covers the header and the plain data, so it has to be taken before the loop below
	// scrambles them. It is stored unscrambled, high byte first.
	const uint16_t crc = thom_sap_crc(0xffff, buffer, length + 4);
	for (size_t i = 0; i < length; i++)
		buffer[4 + i] ^= sap_scramble;
	buffer[4 + length] = uint8_t(crc >> 8);
	buffer[5 + length] = uint8_t(crc);
	floppy_image_write(floppy, buffer, record, length + 6);
}

floppy_error write_record(floppy_image *floppy, uint32_t record, const void *buffer, size_t buflen)
{
	if (record == 0)
		return FLOPPY_ERROR_SEEKERROR;
	const uint32_t length = get_tag(floppy)->sector_length;
	uint8_t data[256];
	// A short write keeps the rest of the sector.
	read_record(floppy, record, data, length);
	std::memcpy(data, buffer, buflen < length ? buflen : length);
	// The header goes back unchanged, but it has to be read because the new CRC covers it as well.
	uint8_t header[4];
	floppy_image_read(floppy, header, record, 4);
	put_record(floppy, record, header, data, length);
	return FLOPPY_ERROR_SUCCESS;
}

// The records of a track are indexed by their sector number less one.
floppy_error sap_read_sector(floppy_image *floppy, int head, int track, int sector, void *buffer, size_t buflen)
{
	return read_record(floppy, record_of(floppy, head, track, sector), buffer, buflen);
}

floppy_error sap_read_indexed_sector(floppy_image *floppy, int head, int track, int index, void *buffer, size_t buflen)
{
	return read_record(floppy, record_of(floppy, head, track, index + 1), buffer, buflen);
}

floppy_error sap_write_sector(floppy_image *floppy, int head, int track, int sector, const void *buffer, size_t buflen,
                              int)
{
	return write_record(floppy, record_of(floppy, head, track, sector), buffer, buflen);
}

floppy_error sap_write_indexed_sector(floppy_image *floppy, int head, int track, int index, const void *buffer,
                                      size_t buflen, int)
{
	return write_record(floppy, record_of(floppy, head, track, index + 1), buffer, buflen);
}

floppy_error sap_get_sector_length(floppy_image *floppy, int head, int track, int sector, uint32_t *sector_length)
{
	if (record_of(floppy, head, track, sector) == 0)
		return FLOPPY_ERROR_SEEKERROR;
	// With a null pointer the call only tells whether the sector exists.
	if (sector_length != nullptr)
		*sector_length = get_tag(floppy)->sector_length;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error sap_get_indexed_sector_info(floppy_image *floppy, int head, int track, int index, int *cylinder,
                                         int *side, int *sector, uint32_t *sector_length, unsigned long *flags)
{
	const uint32_t record = record_of(floppy, head, track, index + 1);
	if (record == 0)
		return FLOPPY_ERROR_SEEKERROR;
	uint8_t header[4];
	floppy_image_read(floppy, header, record, 4);
	// Track and sector number come from the record's own header. They agree with track and index +
	// 1, because the offset was filed under those same two bytes.
	floppy_sector_info_out(cylinder, side, sector, sector_length, flags, header[2], head, header[3],
	                       get_tag(floppy)->sector_length, 0);
	return FLOPPY_ERROR_SUCCESS;
}

int sap_get_heads_per_disk(floppy_image *) { return 1; }

int sap_get_tracks_per_disk(floppy_image *floppy) { return int(get_tag(floppy)->tracks); }

// Lays out the whole disk, every sector 0xE5; an image without records
// becomes 80 tracks of 256-byte sectors.
floppy_error sap_format_track(floppy_image *floppy, int, int, option_resolution *)
{
	sap_tag *tag = get_tag(floppy);
	// An archive that already has records keeps its track count and sector length.
	if (tag->tracks == 0)
	{
		tag->tracks = sap_tracks;
		tag->sector_length = 256;
	}
	const uint32_t length = tag->sector_length;
	uint8_t header[THOM_SAP_HEADER_SIZE];
	header_bytes(header);
	floppy_image_write(floppy, header, 0, sizeof(header));
	uint8_t data[256];
	std::memset(data, 0xe5, sizeof(data));
	for (uint32_t t = 0; t < tag->tracks; t++)
		for (int s = 1; s <= sap_sectors; s++)
		{
			// Records follow in track and sector order, each length + 6 bytes long. With 256-byte
			// sectors, track 1 sector 1 lies at 66 + 16 * 262 = 4258, and 80 tracks end at 335426.
			const uint32_t record = THOM_SAP_HEADER_SIZE + (t * sap_sectors + uint32_t(s) - 1) * (length + 6);
			// The first byte tells the sector length: thom_sap_construct reads it from the first
			// record when the archive is opened again.
			const uint8_t record_header[4] = { uint8_t(length == 128 ? 1 : 0), 0, uint8_t(t), uint8_t(s) };
			put_record(floppy, record, record_header, data, length);
			// An opened archive may have held its records in another order, so each offset is
			// filed anew.
			tag->offsets[t][s - 1] = record;
		}
	return FLOPPY_ERROR_SUCCESS;
}

// A new archive has no records, so no track to format: lay it out here.
floppy_error sap_post_format(floppy_image *floppy, option_resolution *params)
{
	return get_tag(floppy)->tracks == 0 ? sap_format_track(floppy, 0, 0, params) : FLOPPY_ERROR_SUCCESS;
}

/* ----- quick disk ----- */

struct qdd_map
{
	int place[THOM_QDD_SECTORS];
	qdd_map()
	{
		static const int rows[6][4] = { { 20, 2, 14, 8 },  { 21, 19, 13, 7 }, { 22, 18, 12, 6 },
			                            { 23, 17, 11, 5 }, { 24, 16, 10, 4 }, { 1, 15, 9, 3 } };
		static const int tail[16] = { 0, 8, 4, 12, 1, 9, 5, 13, 2, 10, 6, 14, 3, 11, 7, 15 };
		// Four consecutive ids go to four different groups of 16 places, then k moves on by one.
		// Ids 1 to 4 get places 320, 32, 224 and 128, id 5 gets 321, and id 17, the first with i =
		// 1, gets 324.
		for (int i = 0; i < 24; i++)
			for (int k = 0; k < 4; k++)
				for (int j = 0; j < 4; j++)
					place[16 * i + 4 * k + j] = 16 * rows[i / 4][j] + 4 * (i % 4) + k;
		// Ids 385 to 400 take places 0 to 15, which the loop above leaves free because the
		// smallest entry in rows is 1. Together the loops use each place once, so no two sectors
		// share data.
		for (int i = 0; i < 16; i++)
			place[384 + i] = tail[i];
	}
};

// Filled by its constructor at program start, so a static initialiser in another source file must
// not rely on thom_qdd_place.
const qdd_map qdd_places;

int qdd_translate(floppy_image *, int sector) { return thom_qdd_place(sector); }

// The translation has no place for index 0: the disk is filled whole.
floppy_error qdd_format_track(floppy_image *floppy, int, int, option_resolution *)
{
	// Whichever track is asked for, the whole image is overwritten with the filler.
	floppy_image_write_filler(floppy, floppy_get_filler(floppy), 0, THOM_QDD_IMAGE_SIZE);
	return FLOPPY_ERROR_SUCCESS;
}

} // anonymous namespace

uint16_t thom_sap_crc(uint16_t crc, const uint8_t *data, size_t length)
{
	for (size_t i = 0; i < length; i++)
	{
		// Takes the low four bits first, then the high four. From 0xffff, a zero byte gives 0x0fff
		// ^ 0xf78f = 0xf870 and then 0x0f87. The CRC so far is a parameter, so a block can be
		// summed in pieces.
		const uint8_t b = data[i];
		crc = uint16_t((crc >> 4) ^ crc_nibbles[(crc ^ b) & 15]);
		crc = uint16_t((crc >> 4) ^ crc_nibbles[(crc ^ (b >> 4)) & 15]);
	}
	return crc;
}

int thom_qdd_place(int s)
{
	return s >= 1 && s <= THOM_QDD_SECTORS ? qdd_places.place[s - 1] : -1;
}

floppy_error thom_sap_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	uint8_t header[THOM_SAP_HEADER_SIZE], want[THOM_SAP_HEADER_SIZE];
	header_bytes(want);
	*vote = 0;
	// A file shorter than the header is turned down without a read and keeps the vote of 0.
	if (floppy_image_size(floppy) >= sizeof(header))
	{
		floppy_image_read(floppy, header, 0, sizeof(header));
		if (std::memcmp(header, want, sizeof(header)) == 0)
			*vote = 100;
	}
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error thom_sap_construct(floppy_image *floppy, const floppy_format *, option_resolution *)
{
	sap_tag *tag = static_cast<sap_tag *>(floppy_create_tag(floppy, sizeof(sap_tag)));
	if (tag == nullptr)
		return FLOPPY_ERROR_OUTOFMEMORY;
	// Zeroing marks every sector as absent and the track count as 0, the state that
	// sap_post_format looks for in a new archive.
	std::memset(tag, 0, sizeof(*tag));

	const uint64_t size = floppy_image_size(floppy);
	uint8_t first = 0;
	// The first record settles the sector length, and so the step between records, for the whole
	// archive. A file that ends with its header gets 256.
	if (size > THOM_SAP_HEADER_SIZE)
		floppy_image_read(floppy, &first, THOM_SAP_HEADER_SIZE, 1);
	tag->sector_length = first == 1 ? 128 : 256;
	// A record is on the disk when its header and data lie in the file
	// (its CRC may be cut off): no read goes past the end.
	for (uint64_t p = THOM_SAP_HEADER_SIZE; p + 4 < size; p += tag->sector_length + 6)
	{
		// The loop condition only makes sure of the header; this test covers the data. With
		// 256-byte sectors the first record needs a file of at least 326 bytes, and 328 with its
		// CRC.
		if (p + 4 + tag->sector_length > size)
			break;
		uint8_t header[4];
		floppy_image_read(floppy, header, p, 4);
		const int track = header[2], sector = header[3];
		// A record whose numbers fall outside the table is stepped over without ending the scan.
		// When two records carry the same numbers, the later one is used.
		if (track < sap_tracks && sector >= 1 && sector <= sap_sectors)
		{
			tag->offsets[track][sector - 1] = uint32_t(p);
			if (tag->tracks < uint32_t(track) + 1)
				tag->tracks = uint32_t(track) + 1;
		}
	}

	floppy_format_callbacks *format = floppy_callbacks(floppy);
	format->read_sector = sap_read_sector;
	format->write_sector = sap_write_sector;
	format->read_indexed_sector = sap_read_indexed_sector;
	format->write_indexed_sector = sap_write_indexed_sector;
	format->format_track = sap_format_track;
	format->post_format = sap_post_format;
	format->get_heads_per_disk = sap_get_heads_per_disk;
	format->get_tracks_per_disk = sap_get_tracks_per_disk;
	format->get_sector_length = sap_get_sector_length;
	format->get_indexed_sector_info = sap_get_indexed_sector_info;
	return FLOPPY_ERROR_SUCCESS;
}

// No header is checked here, so the exact file size is the only test.
floppy_error thom_qdd_identify(floppy_image *floppy, const floppy_format *, int *vote)
{
	*vote = floppy_image_size(floppy) == THOM_QDD_IMAGE_SIZE ? 100 : 0;
	return FLOPPY_ERROR_SUCCESS;
}

floppy_error thom_qdd_construct(floppy_image *floppy, const floppy_format *, option_resolution *)
{
	basicdsk_geometry geometry;
	// Fields that are not set below stay zero.
	std::memset(&geometry, 0, sizeof(geometry));
	geometry.heads = 1;
	geometry.tracks = 1;
	geometry.sectors = THOM_QDD_SECTORS;
	geometry.first_sector_id = 1;
	geometry.sector_length = 128;
	geometry.translate_sector = qdd_translate;
	const floppy_error err = basicdsk_construct(floppy, &geometry);
	if (err == FLOPPY_ERROR_SUCCESS)
		floppy_callbacks(floppy)->format_track = qdd_format_track;
	return err;
}

// The four plain formats hold 327680, 163840, 163840 and 81920 bytes. The middle two, 40 tracks of
// 256-byte sectors and 80 tracks of 128-byte sectors, cannot be told apart by size alone.
const floppy_format floppyoptions_thomson[] = {
	{ "fdmfm2", "fd", "Thomson FD (MFM) 80 tracks disk image (3\"1/2 DD)", basicdsk_identify_default,
	  basicdsk_construct_default, "H[1]T[80]S[16]L[256]F[1]" },
	{ "fdmfm", "fd", "Thomson FD (MFM) 40 tracks disk image (5\"1/4 DD)", basicdsk_identify_default,
	  basicdsk_construct_default, "H[1]T[40]S[16]L[256]F[1]" },
	{ "fd2", "fd", "Thomson FD (FM) 80 tracks disk image (3\"1/2 SD)", basicdsk_identify_default,
	  basicdsk_construct_default, "H[1]T[80]S[16]L[128]F[1]" },
	{ "fd", "fd", "Thomson FD (FM) 40 tracks disk image (5\"1/4 SD)", basicdsk_identify_default,
	  basicdsk_construct_default, "H[1]T[40]S[16]L[128]F[1]" },
	{ "sap", "sap", "Thomson SAP floppy disk image", thom_sap_identify, thom_sap_construct, nullptr },
	{ "qdd", "qd", "Thomson QDD floppy disk image (2\"8 SD)", thom_qdd_identify, thom_qdd_construct,
	  "H[1]T[1]S[400]L[128]F[0]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};
