// maria.h - the Atari 7800's display chip: registers at 0x20-0x3F, a
// display-list walker that draws one 320-pixel line (512 with the wrap)
// per scan line into the generic work bitmap, and the NMI of the
// display-list interrupts. One MARIA per program: its state is a record.
//
// Registers (offset from 0x20; every write is also kept in the register
// bytes given to maria_init, which reads return):
//   00 BACKGRND  01-1F P0C1..P7C3 (offset / 4 = palette, offset & 3 = colour)
//   04 WSYNC  halts the CPU until the line ends (trigger 64717)
//   08 MSTAT  read: 0x80 in vertical blank      0C DPPH  10 DPPL  display-list list
//   14 CHBASE character base / 256               18 OFFSET (stored only)
//   1C CTRL   6-5 DMA (10 on), 4 character width, 2 kangaroo, 1-0 read mode
//
// Display-list-list entry: byte 0 = 7 interrupt, 6-5 holey, 3-0 lines - 1;
// bytes 1-2 the list's address. Headers: 4 bytes (low, palette | width,
// high, position) or 5 (low, write mode | indirect, high, palette | width,
// position); byte 1 & 0x5F = 0 ends the list.
#pragma once

#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

class running_machine;
struct running_device;
struct rectangle;

enum
{
	MARIA_WSYNC_TRIGGER = 64717,
	MARIA_LINE_PIXELS   = 512,    // positions wrap at 0x1FF
	MARIA_MAX_HEADERS   = 128     // headers walked per line at most
};

struct maria_video_state
{
	running_machine *machine;
	address_space *space;         // DMA reads go through the CPU's map
	running_device *cpu;
	uint8_t *registers;           // 32 bytes: the last value written to each
	int32_t lines;                // scan lines per frame
	int32_t palette[8][4];        // [p][0] background, [p][1..3] colours
	int32_t backcolor;
	bool wsync, dmaon, dodma;
	uint32_t charbase;
	uint8_t cwidth, kangaroo, rm, write_mode, mstat;
	int32_t scanline;
	uint32_t dll, dl, offset;
	uint8_t holey, nmi;
};

maria_video_state *maria_get_state();

// In the machine's init phase: the CPU whose map the DMA reads, the
// register bytes and the lines per frame.
void maria_init(running_machine *machine, running_device *cpu, uint8_t *registers, int32_t lines);
uint8_t maria_r(address_space *space, offs_t offset);
void maria_w(address_space *space, offs_t offset, uint8_t data);
// The per-line routine of the CPU.
void maria_line(running_device *cpu);
// Draws the current zone's line into row (at least MARIA_LINE_PIXELS).
void maria_draw_line(uint16_t *row);
void maria_video_start(running_machine *machine);
uint32_t maria_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
