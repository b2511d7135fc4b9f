// cdimagefile.h - CD images written by tests and benches: hunk-data images
// of one frame a hunk, each track's frames filled by a routine of the
// caller's.
#pragma once

#include "lib/util/cdrom.h"
#include "lib/util/chd.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct cd_track_spec
{
	const char *type;       // "MODE1", "MODE1_RAW", "AUDIO", ...
	uint32_t frames;
	bool subcode;
};

// Fills one frame slot (2,352 data bytes then 96 of subcode) of the frame
// at lba.
typedef std::function<void(uint32_t lba, uint8_t *frame)> cd_frame_filler;

// Writes the image; the error text (empty on success). With image_frames
// the image holds only that many frames, whatever the tracks say.
inline std::string cd_image_file(const std::string &path, const std::vector<cd_track_spec> &tracks,
                                 const cd_frame_filler &fill, uint32_t image_frames = 0)
{
	uint32_t total = 0;
	for (const cd_track_spec &t : tracks)
		total += t.frames;
	if (image_frames != 0)
		total = image_frames;
	if (chd_create(path.c_str(), uint64_t(total ? total : 1) * CD_FRAME_SIZE, CD_FRAME_SIZE, CHDCOMPRESSION_NONE, nullptr) != CHDERR_NONE)
		return "cannot create " + path;
	chd_file *chd = nullptr;
	if (chd_open(path.c_str(), CHD_OPEN_READWRITE, nullptr, &chd) != CHDERR_NONE)
		return "cannot open " + path;
	cdrom_toc toc = {};
	toc.numtrks = uint32_t(tracks.size());
	for (size_t i = 0; i < tracks.size(); i++)
	{
		cdrom_type_from_string(tracks[i].type, &toc.tracks[i]);
		toc.tracks[i].subtype = tracks[i].subcode ? CD_SUB_NORMAL : CD_SUB_NONE;
		toc.tracks[i].frames = tracks[i].frames;
	}
	bool ok = cdrom_write_metadata(chd, &toc) == CHDERR_NONE;
	std::vector<uint8_t> frame(CD_FRAME_SIZE);
	for (uint32_t f = 0; ok && f < total; f++)
	{
		std::fill(frame.begin(), frame.end(), 0);
		fill(f, frame.data());
		// a hunk never written reads as zeros: long blank stretches take no room
		if (std::any_of(frame.begin(), frame.end(), [](uint8_t b) { return b != 0; }))
			ok = chd_write(chd, f, frame.data()) == CHDERR_NONE;
	}
	chd_close(chd);
	return ok ? "" : "cannot write " + path;
}
