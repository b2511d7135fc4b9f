// ti99evpcpic.h - the picture the EVPC test ROM (ti99evpcrom.h) draws.
#pragma once

#include "systest.h"
#include "ti99evpcrom.h"

namespace ti99evpc {

// GRAPHIC 4 at 544 x 480: every line twice, pixels two wide, 16-pixel side
// borders and the 192 lines from line 24; colour 0 shows the border colour.
inline sys_picture evpc_picture()
{
	return sys_computed_picture(544, 480, [](int px, int py) {
		const int line = py / 2 - 24, x = (px - 16) / 2;
		if (line < 0 || line >= 192 || px < 16 || px >= 528)
			return evpc_rgb(BORDER);
		const uint8_t b = evpc_vram_byte(uint32_t(line * 128 + x / 2));
		const int colour = (x & 1) ? b & 15 : b >> 4;
		return evpc_rgb(colour == 0 ? BORDER : colour);
	});
}

} // namespace ti99evpc
