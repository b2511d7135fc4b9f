// cdimage.h - CD images the tests write (cdimagefile.h), a failure of the
// test when one cannot be written.
#pragma once

#include "cdimagefile.h"

#include <gtest/gtest.h>

// Writes the image; false (with a test failure) when it cannot. With
// image_frames the image holds only that many frames, whatever the tracks say.
inline bool write_cd_image(const std::string &path, const std::vector<cd_track_spec> &tracks, const cd_frame_filler &fill,
                           uint32_t image_frames = 0)
{
	const std::string error = cd_image_file(path, tracks, fill, image_frames);
	if (!error.empty())
		ADD_FAILURE() << error;
	return error.empty();
}
