// osisound.h - for the Galeb and Orao tests: the level a DAC holds, from
// the recorded sound.
#pragma once

#include "systest.h"

#include <vector>

// The left channel's last sample after running the frames: a DAC's level.
inline int osi_sound_level(sys_machine &m, int frames)
{
	const size_t from = m.samples().size();
	m.run_frames(frames);
	const std::vector<int16_t> left = sys_channel(std::vector<int16_t>(m.samples().begin() + from, m.samples().end()), 0);
	return left.empty() ? 0 : int(left.back());
}
