// pc_video.cpp - the PC cards' video-RAM writes and the whole-frame update.
#include "drux/video/pc_video.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"

#include <algorithm>

namespace {

struct pc_video_state
{
	pc_video_get_update_proc get_update;
	void *crtc;
	int32_t width, height;   // last frame size, -1 until the first
};

pc_video_state pc_video;

uint8_t *videoram(address_space *space)
{
	return static_cast<uint8_t *>(space->machine->generic.videoram);
}

} // anonymous namespace

void pc_video_videoram_w(address_space *space, offs_t offset, uint8_t data)
{
	if (uint8_t *ram = videoram(space))
		ram[offset] = data;
}

void pc_video_videoram16le_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	uint8_t *ram = videoram(space);
	if (ram == nullptr)
		return;
	if (mem_mask & 0x00ff)
		ram[offset * 2] = uint8_t(data);
	if (mem_mask & 0xff00)
		ram[offset * 2 + 1] = uint8_t(data >> 8);
}

void pc_video_videoram32_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	uint8_t *ram = videoram(space);
	if (ram == nullptr)
		return;
	uint8_t *p = ram + size_t(offset) * 4;
	for (int lane = 0; lane < 4; lane++)
		if ((mem_mask >> (8 * lane)) & 0xff)
			p[lane] = uint8_t((p[lane] & ~(mem_mask >> (8 * lane))) | ((data & mem_mask) >> (8 * lane)));
}

void *pc_video_start(running_machine *machine, const void *, pc_video_get_update_proc get_update, size_t)
{
	pc_video.get_update = get_update;
	pc_video.crtc = nullptr;
	pc_video.width = -1;
	pc_video.height = -1;
	machine->generic.tmpbitmap = nullptr;
	machine->generic.videoram_size = 0;
	state_register_postload_callback(machine, pc_video_postload, nullptr);
	return nullptr;
}

uint32_t pc_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	int width = 0, height = 0;
	if (pc_video.get_update == nullptr)
		return 0;
	const pc_video_draw_proc draw = pc_video.get_update(screen->machine, &width, &height, pc_video.crtc);
	if (draw == nullptr)
		return 0;
	if (width != pc_video.width || height != pc_video.height)
	{
		pc_video.width = std::min(width, video_screen_get_width(screen));
		pc_video.height = std::min(height, video_screen_get_height(screen));
		if (pc_video.width > 100 && pc_video.height > 100)
			video_screen_set_visarea(screen, 0, pc_video.width - 1, 0, pc_video.height - 1);
		bitmap_fill_rect(bitmap, cliprect, 0);
	}
	draw(bitmap, pc_video.crtc);
	return 0;
}

void pc_video_postload(running_machine *, void *)
{
	pc_video.width = -1;
	pc_video.height = -1;
}
