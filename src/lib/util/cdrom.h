// cdrom.h - CD-ROM images: whole CD frames in the hunks of a compressed
// hunk-data disk image, the table of contents in its metadata.
//
// Every frame takes a 2448-byte slot: the track's sector data first, its
// subcode right after it. Tracks are padded to whole hunks with extra frames.
#pragma once

#include "lib/util/chd.h"

#include <cstdint>

constexpr uint32_t CD_MAX_TRACKS = 99;
constexpr uint32_t CD_MAX_SECTOR_DATA = 2352;
constexpr uint32_t CD_MAX_SUBCODE_DATA = 96;
constexpr uint32_t CD_FRAME_SIZE = CD_MAX_SECTOR_DATA + CD_MAX_SUBCODE_DATA;
constexpr uint32_t CD_METADATA_WORDS = 1 + CD_MAX_TRACKS * 6;

constexpr uint32_t CDROM_OLD_METADATA_TAG = 0x43484344;   // 'CHCD'
constexpr uint32_t CDROM_TRACK_METADATA_TAG = 0x43485452; // 'CHTR'
#define CDROM_TRACK_METADATA_FORMAT "TRACK:%d TYPE:%s SUBTYPE:%s FRAMES:%d"

// the lead-out as a track index
constexpr uint32_t CDROM_LEADOUT_TRACK = 0xaa;

enum cdrom_track_type
{
	CD_TRACK_MODE1 = 0,         // 2048 bytes
	CD_TRACK_MODE1_RAW,         // 2352 bytes
	CD_TRACK_MODE2,             // 2336 bytes
	CD_TRACK_MODE2_FORM1,       // 2048 bytes
	CD_TRACK_MODE2_FORM2,       // 2324 bytes
	CD_TRACK_MODE2_FORM_MIX,    // 2336 bytes
	CD_TRACK_MODE2_RAW,         // 2352 bytes
	CD_TRACK_AUDIO,             // 2352 bytes
	CD_TRACK_RAW_DONTCARE       // requests only: whatever the track holds
};

enum cdrom_subcode_type
{
	CD_SUB_NORMAL = 0,          // "RW", 96 bytes
	CD_SUB_RAW,                 // "RW_RAW", 96 bytes
	CD_SUB_NONE                 // no subcode
};

struct cdrom_track_info
{
	uint32_t trktype;
	uint32_t subtype;
	uint32_t datasize;          // bytes per frame
	uint32_t subsize;           // bytes per frame
	uint32_t frames;
	uint32_t extraframes;       // padding to the end of the last hunk
	uint32_t physframeofs;      // first logical frame as the drive sees it
	uint32_t chdframeofs;       // first frame slot in the image
};

struct cdrom_toc
{
	uint32_t numtrks;
	cdrom_track_info tracks[CD_MAX_TRACKS + 1];   // + the lead-out
};

struct cdrom_file;

// Null for a missing image, hunks that are not whole frames or a bad table
// of contents; the image stays the caller's.
cdrom_file *cdrom_open(chd_file *chd);
void cdrom_close(cdrom_file *file);

// 1 on success, 0 on failure (the buffer is left as it was).
uint32_t cdrom_read_data(cdrom_file *file, uint32_t lbasector, void *buffer, uint32_t datatype);
// 1 on success, 0 on a read error, 0xffffffff without a file.
uint32_t cdrom_read_subcode(cdrom_file *file, uint32_t lbasector, void *buffer);

// Index of the track holding the frame; 0 beyond the last track.
uint32_t cdrom_find_track(cdrom_file *file, uint32_t frame);
// First frame of a track; CDROM_LEADOUT_TRACK gives the total.
uint32_t cdrom_track_start(cdrom_file *file, uint32_t track);
uint32_t cdrom_track_count(cdrom_file *file);
// 0x10 for audio tracks and the lead-out, 0x14 for data tracks.
uint32_t cdrom_track_adr_control(cdrom_file *file, uint32_t track);
uint32_t cdrom_get_track_type(cdrom_file *file, uint32_t track);
const cdrom_toc *cdrom_get_toc(cdrom_file *file);

const char *cdrom_type_string(const cdrom_track_info *info);
const char *cdrom_subtype_string(const cdrom_track_info *info);
// Unknown names leave the record unchanged.
void cdrom_type_from_string(const char *typestring, cdrom_track_info *info);
void cdrom_subtype_from_string(const char *typestring, cdrom_track_info *info);

// One 'CHTR' entry per track.
chd_error cdrom_write_metadata(chd_file *chd, const cdrom_toc *toc);
