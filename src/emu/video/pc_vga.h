// pc_vga.h - the PC VGA, one per machine: the standard register set, 256 KB
// of planar memory (or the SVGA size) and the text and graphics modes.
//
//   port (+ port offset)  register
//   0x3B4/0x3D4, +1       CRT controller index and data (0x3Bx when the
//                         misc output bit 0 is clear, else 0x3Dx)
//   0x3BA/0x3DA           input status 1 (read; resets the attribute flip-
//                         flop): bit 0 display disabled, bit 3 vertical retrace
//   0x3C0                 attribute index / data (flip-flop), 0x3C1 data read
//   0x3C2                 misc output (write), input status 0 (read: bit 4
//                         the DIP switch)
//   0x3C4, 0x3C5          sequencer index and data
//   0x3C6                 DAC mask
//   0x3C7, 0x3C8, 0x3C9   DAC read index, write index, data (R, G, B, 6 bits)
//   0x3CC                 misc output (read)
//   0x3CE, 0x3CF          graphics controller index and data
//
// Memory 0xA0000-0xBFFFF through pc_vga_memory_r/_w as the graphics
// controller's memory map (GC 6 bits 3-2) selects: chain 4, odd/even or
// planar with the four write modes, the read modes, rotate, function
// select, set/reset and the bit mask. The memory-mapping routine is told
// the window (0xA0000-0xBFFFF, 0xA0000-0xAFFFF, 0xB0000-0xB7FFF or
// 0xB8000-0xBFFFF) at start and when GC 6 changes.
//
// Modes drawn: text (attribute mode bit 0 clear; 8 or 9 dots, font in
// plane 2 at the character map of sequencer 3, cursor, blink), 16-colour
// planar, 256-colour (attribute mode bit 6) and CGA 4-colour (GC 5 bit 5);
// the picture's size comes from the CRT controller. Nothing is drawn while
// sequencer 1 bit 5 turns the screen off or attribute index bit 5 is clear
// (palette access). Ahead of them the SVGA mode chooser may name an update
// routine of its own, drawn at the size it gives.
//
// A machine whose memory-mapping routine installs pc_vga_memory_r/_w over
// the window gets the planar, odd/even and chain-4 paths. A named memory
// bank is pointed instead at video memory from the window's offset (0 for
// 0xA0000, 0x18000 for 0xB8000), so that the first CPU's program space sees
// it as plain memory: text then takes its character and attribute pairs from
// the window's bytes and the font from the bytes at 0xA0000 (font map n at
// n x 0x4000), and the 256-colour mode reads the bytes at 0xA0000; planar
// modes need the handlers. Bytes are kept in that space's order (a big-
// endian bus stores each word's bytes as the host stores its words).
#pragma once

#include "emu/memory.h"
#include "emu/mconfig.h"

#include <cstddef>
#include <cstdint>

class running_machine;
struct bitmap_t;
struct rectangle;

// An extended mode's update: draws video memory into the screen bitmap,
// whose pixels are palette indexes.
typedef void (*pc_video_update_proc)(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect);

struct pc_vga_interface
{
	const char *vga_memory_bank;                                  // null: no bank
	void (*map_vga_memory)(running_machine *machine, offs_t begin, offs_t end);
	uint8_t (*read_dipswitch)(address_space *space, offs_t offset);  // may be null
	int port_addressspace;                                        // ADDRESS_SPACE_PROGRAM or _IO of the first CPU
	offs_t port_offset;                                           // added to every port
};

struct pc_svga_interface
{
	size_t vram_size;
	int seq_regcount;
	int gc_regcount;
	int crtc_regcount;
	// an update routine, or null for the standard modes
	pc_video_update_proc (*choosevideomode)(const uint8_t *sequencer, const uint8_t *crtc,
	                                        const uint8_t *gc, int *width, int *height);
};

// The screen of the VGA: raster, 720 x 480, 256 colours, with the VGA's
// palette, video start, reset and update routines.
extern const machine_config_token pcvideo_vga[];

// Creates the VGA (svga may be null: 256 KB, the standard register counts)
// and installs its ports in the first CPU's space; only while save-state
// registration is open.
void pc_vga_init(running_machine *machine, const pc_vga_interface *vga, const pc_svga_interface *svga);
// Back to the power-on registers (the memory is kept).
void pc_vga_reset(running_machine *machine);

// The video memory, byte n at [n] (plane p of address a at 4a + p), and its size.
uint8_t *pc_vga_memory(running_machine *machine);
size_t pc_vga_memory_size(running_machine *machine);

// The ports by byte, offset 0-0x2F = 0x3B0-0x3DF.
uint8_t pc_vga_port_r(address_space *space, offs_t offset);
void pc_vga_port_w(address_space *space, offs_t offset, uint8_t data);
// The memory window, offset from 0xA0000.
uint8_t pc_vga_memory_r(address_space *space, offs_t offset);
void pc_vga_memory_w(address_space *space, offs_t offset, uint8_t data);

// The video routines of pcvideo_vga.
void pc_vga_palette_init(running_machine *machine, const uint8_t *color_prom);
void pc_vga_video_start(running_machine *machine);
void pc_vga_video_reset(running_machine *machine);
uint32_t pc_vga_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
