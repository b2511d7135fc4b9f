// Stand-ins for the PC VGA and its Cirrus extensions until they are built.
#include "emu/video/cirrus.h"
#include "emu/video/pc_vga.h"
#include "emu/video.h"

#include <vector>

namespace {
// Gives the VGA and Cirrus interfaces just enough to link and be probed: 2 MiB of zero-filled
// memory, fixed PCI registers and a screen that draws nothing. The memory belongs to the program,
// not to a machine, and the reset hooks are empty, so its contents outlive a reset.
std::vector<uint8_t> vga_memory(0x200000);
}

void pc_vga_palette_init(running_machine *, const uint8_t *) {}
void pc_vga_video_start(running_machine *) {}
void pc_vga_video_reset(running_machine *) {}
uint32_t pc_vga_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }

// clang-format off
MCONFIG_START(pcvideo_vga)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(720, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 719, 0, 479)
	MCONFIG_PALETTE_LENGTH(256)
	MCONFIG_PALETTE_INIT(pc_vga_palette_init)
	MCONFIG_VIDEO_START(pc_vga_video_start)
	MCONFIG_VIDEO_RESET(pc_vga_video_reset)
	MCONFIG_VIDEO_UPDATE(pc_vga_video_update)
MCONFIG_END
// clang-format on

void pc_vga_init(running_machine *, const pc_vga_interface *, const pc_svga_interface *) {}
void pc_vga_reset(running_machine *) {}
uint8_t *pc_vga_memory(running_machine *) { return vga_memory.data(); }
size_t pc_vga_memory_size(running_machine *) { return vga_memory.size(); }

uint32_t cirrus_pci_read(running_device *, int function, int offset, uint32_t)
{
	if (function != 0)
		return 0;
	// These are the standard PCI configuration offsets: identification, class and revision, first
	// base address. Other offsets read 0.
	switch (offset)
	{
		case 0x00: return 0x00a01013;
		case 0x08: return 0x03000000;
		case 0x10: return 0xd0000000;
	}
	return 0;
}
// Writes are dropped, so the base address stays 0xd0000000 whatever the guest programs.
void cirrus_pci_write(running_device *, int, int, uint32_t, uint32_t) {}
pc_video_update_proc cirrus_choose_video_mode(const uint8_t *, const uint8_t *, const uint8_t *, int *, int *)
{
	return nullptr;
}
