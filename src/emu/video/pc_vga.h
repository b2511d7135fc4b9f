// pc_vga.h - the PC VGA, one per machine: the standard register set, 256 KB
// of video memory in four planes (or the SVGA size) and its three display
// forms (text, 16-colour planar, 256 colours), drawn a whole frame at a time.
//
//   port (+ port offset)  read                         write
//   0x3B4/0x3D4           CRTC index                   CRTC index
//   0x3B5/0x3D5           CRTC register (0xFF beyond)  CRTC register; 7, 9,
//                                                      0x18 give line compare
//   0x3BA/0x3DA           input status 1: resets the   feature control
//                         attribute flip-flop; bit 3
//                         retrace, bit 0 with it
//   0x3BF/0x3DF           0x80                         -
//                         (the 0x3Bx block answers while misc output bit 0
//                         is 0, the 0x3Dx block while it is 1; the other
//                         reads 0xFF)
//   0x3C0                 attribute index              index / data (flip-flop)
//   0x3C1                 index, or register (f-f 1)   -
//   0x3C2                 input status 0: bit 4 the    misc output
//                         switch misc bits 2-3 pick
//   0x3C3                 the 0x3C3 register           the 0x3C3 register
//   0x3C4, 0x3C5          sequencer index, register    index, register
//   0x3C6                 DAC mask                     DAC mask
//   0x3C7                 DAC state (3 write, 0 read)  DAC read index
//   0x3C8                 DAC write index              DAC write index
//   0x3C9                 DAC data (read mode)         DAC data (write mode)
//   0x3CA, 0x3CC          feature control, misc output -
//   0x3CE, 0x3CF          graphics index, register     index, register
//
// Video memory keeps the planes interleaved: plane p of plane address a is
// byte 4a + p. The CPU reaches it through odd/even (plane A & 1 at A >> 1),
// planar (latches, read modes 0-1, write modes 0-3) or chain-4 (plane A & 3
// at A & ~3) handlers, over the window the graphics controller's memory map
// selects. Without a mapping routine the VGA installs them itself in the
// first CPU's program space (map 0: the raw memory through a bank).
//
// A machine whose interface names a memory bank sees the window as plain
// memory: the bank points at the window's part of memory, and text takes
// its character and attribute pairs from the window's bytes and the font
// from memory's start (map n at n x 0x4000). Bytes are kept in that space's
// order (a big-endian bus stores each word's bytes as the host stores its
// words). Like any VGA it starts in map 3 with the display held (CR17 = 0),
// and its DAC gives each six-bit component times 4 (63 is 252).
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

// A whole-frame draw routine of the VGA.
typedef void (*pc_vga_draw_proc)(bitmap_t *bitmap, void *crtc);

struct pc_vga_interface
{
	const char *vga_memory_bank;   // null: no bank
	// null: the VGA installs its memory handlers itself
	void (*map_vga_memory)(running_machine *machine, offs_t begin, offs_t end, space_read8_handler rh,
	                       space_write8_handler wh);
	uint8_t (*read_dipswitch)(address_space *space, offs_t offset);   // may be null
	int port_addressspace;                                            // ADDRESS_SPACE_PROGRAM or _IO of the first CPU
	offs_t port_offset;                                               // added to every port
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

// Creates the VGA (svga may be null: 256 KB, 5 sequencer, 9 graphics and
// 25 CRTC registers) and installs its ports in the first CPU's space; only
// while save-state registration is open. Fatal for SVGA counts below those.
void pc_vga_init(running_machine *machine, const pc_vga_interface *vga, const pc_svga_interface *svga);
// Back to the power-on registers (the memory is kept).
void pc_vga_reset(running_machine *machine);
// (Re)installs the memory handlers for the memory map and access mode.
void vga_cpu_interface(running_machine *machine);

// The video memory (plane p of address a at 4a + p) and its size.
uint8_t *pc_vga_memory(running_machine *machine);
size_t pc_vga_memory_size(running_machine *machine);

// The ports by byte: offset 0-15 from 0x3B0, 0x3C0 and 0x3D0.
uint8_t vga_port_03b0_r(address_space *space, offs_t offset);
void vga_port_03b0_w(address_space *space, offs_t offset, uint8_t data);
uint8_t vga_port_03c0_r(address_space *space, offs_t offset);
void vga_port_03c0_w(address_space *space, offs_t offset, uint8_t data);
uint8_t vga_port_03d0_r(address_space *space, offs_t offset);
void vga_port_03d0_w(address_space *space, offs_t offset, uint8_t data);

// The memory handlers by access mode, offset from the window's start.
uint8_t vga_oddeven_r(address_space *space, offs_t offset);
void vga_oddeven_w(address_space *space, offs_t offset, uint8_t data);
uint8_t vga_planar_r(address_space *space, offs_t offset);
void vga_planar_w(address_space *space, offs_t offset, uint8_t data);
uint8_t vga_chain4_r(address_space *space, offs_t offset);
void vga_chain4_w(address_space *space, offs_t offset, uint8_t data);

// This frame's draw routine (null: nothing drawn, the bitmap kept) and its
// size; copies a changed DAC into the palette and sets the pens.
pc_vga_draw_proc pc_vga_choosevideomode(running_machine *machine, int *width, int *height, void *crtc);

// The whole-frame video update the PC cards share. A frame's draw routine:
typedef pc_vga_draw_proc pc_video_draw_proc;
// the routine that draws this frame, or null for nothing; may set the
// frame's size in pixels (both 0 on entry).
typedef pc_video_draw_proc (*pc_video_get_update_proc)(running_machine *machine, int *width, int *height, void *crtc);

// Keeps the get-update routine for pc_video_update, forgets the last frame
// size and clears the generic bitmap and video-RAM size. Every card passes
// no CRTC configuration and size 0; returns the CRTC, always null.
void *pc_video_start(running_machine *machine, const void *crtc_config, pc_video_get_update_proc get_update,
                     size_t videoram_size);
// The video update: when the reported frame size differs from the stored
// one, the size is stored clamped to the screen, the bitmap cleared and,
// above 100 x 100, the visible area set to it (so a frame larger than the
// screen clears the bitmap at every update); then the frame is drawn.
// Returns 0.
uint32_t pc_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
// After a state load the next update starts as the first.
void pc_video_postload(running_machine *machine, void *param);

// The video routines of pcvideo_vga (its update is pc_video_update).
void pc_vga_palette_init(running_machine *machine, const uint8_t *color_prom);
void pc_vga_video_start(running_machine *machine);
void pc_vga_video_reset(running_machine *machine);
