// pc_video.cpp - the PC cards' video-RAM writes.
#include "drux/video/pc_video.h"

#include "emu/machine.h"

namespace {

// Stores CPU writes of 8, 16 or 32 bits into the buffer that the machine's generic videoram
// currently points to. The pointer is fetched on each write, so a page switch takes effect at
// once.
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
	// Merges bit by bit within a byte: a mask of 0x0f00 changes the low half of byte 1 alone.
	for (int lane = 0; lane < 4; lane++)
		if ((mem_mask >> (8 * lane)) & 0xff)
			p[lane] = uint8_t((p[lane] & ~(mem_mask >> (8 * lane))) | ((data & mem_mask) >> (8 * lane)));
}
