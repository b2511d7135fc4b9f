// lynx.h - the Atari Lynx: a 65SC02 with 64 KB of RAM, a 512-byte boot ROM
// and the two custom chips over the top of memory.
//
//   0000-FBFF RAM          FC00-FCFF Suzy (or RAM)    FD00-FDFF Mikey (or RAM)
//   FE00-FFF7 ROM (or RAM) FFF8 RAM  FFF9 MAPCTL      FFFA-FFFF ROM vectors (or RAM)
//
// Writes to FE00-FFFF always reach RAM. MAPCTL: bit 0 Suzy off, bit 1 Mikey
// off, bit 2 ROM off, bit 3 vectors off.
//
// Mikey: eight timers (0 counts lines, 2 counts them into frames, 4 is the
// serial clock, 7 feeds sound channel 0), the interrupt latch, a serial
// port that only sends, the palette and the 160 x 102 display of 4-bit
// pixels, 80 bytes a line, the left pixel in the high nibble.
// Suzy: the 16 x 16 multiplier and 32 / 16 divider, the sprite engine that
// walks chains of sprite control blocks, the joypad and the cartridge port.
#pragma once

#include "emu/devintrf.h"
#include "emu/devjob.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

class running_machine;

struct lynx_timer
{
	uint8_t    bakup, cntrl1, cntrl2;
	int32_t    counter;
	emu_timer *timer;
	bool       active;
};

struct lynx_uart
{
	uint8_t serctl, data_received, data_to_send, buffer;
	bool    received, sending, buffer_loaded;
};

struct lynx_sprite
{
	int32_t  hsize, vsize, stretch, tilt;
	int32_t  x, y, xdir, ydir;
	bool     collide, drawn;
	uint8_t  coll_number, type;
	uint16_t colldep, data;
	uint8_t  pen_map[16];
};

// Where the sprite engine's walk of a chain stands between slices.
struct lynx_walk
{
	uint16_t scb;        // the sprite control block under way
	uint16_t line_data;  // its next line's offset byte
	int32_t  sprites;    // sprites of the chain walked (it is cut at 64 K)
	int32_t  lines;      // lines of the sprite walked (cut at 64 K)
	int32_t  row, v, k;  // the row, the vertical accumulator, the quadrant count
	uint8_t  offset;     // the line's offset byte
	uint8_t  bpp, literal;
	uint8_t  in_sprite;  // 1: drawing the sprite at scb
};

struct lynx_machine_state
{
	uint8_t    *ram;               // the 64 KB
	uint8_t    *rom;               // region "maincpu", 0x200 bytes
	uint8_t    *cart;              // region "user1", 1 MB
	uint32_t    cart_size;         // bytes of the image loaded there
	uint8_t     memory_config;
	uint8_t     mikey_regs[256];
	lynx_timer  timer[8];
	int32_t     line, line_drawn;
	uint16_t    palette[16];
	int         rotate, image_rotate;
	lynx_uart   uart;
	emu_timer  *uart_timer;
	uint8_t     suzy_regs[256];
	int         math_cd_sign, math_ab_sign;
	bool        math_carry;
	attotime    blit_start;
	int64_t     blit_accesses;
	lynx_sprite sprite;
	lynx_walk   walk;
	devjob      sprite_job;        // the walk, in slices of bus accesses
	uint16_t    granularity;
	uint8_t     cart_block;
	uint32_t    cart_offset;
	int         last_visarea;      // -1 none set, else the rotation it was set for
};

extern lynx_machine_state lynx_state;

constexpr uint32_t LYNX_CART_SIZE = 0x100000;

uint8_t lynx_memory_config_r(address_space *space, offs_t offset);
void lynx_memory_config_w(address_space *space, offs_t offset, uint8_t data);
uint8_t mikey_read(address_space *space, offs_t offset);
void mikey_write(address_space *space, offs_t offset, uint8_t data);
uint8_t suzy_read(address_space *space, offs_t offset);
void suzy_write(address_space *space, offs_t offset, uint8_t data);

void lynx_machine_start(running_machine *machine);
void lynx_frame_int(running_device *cpu);
void lynx_palette_init(running_machine *machine, const uint8_t *);
// Draws the lines up to line c; -1 ends the frame.
void lynx_draw_lines(running_machine *machine, int c);
// The linked step of timer m (sound channel 3 calls it for timer 1).
void lynx_timer_count_down(running_machine *machine, int m);

// Images: 0 loaded, 1 refused.
int lynx_verify(const uint8_t *header, bool quickload);
// The slot's start: blocks of one byte until a cartridge gives their size.
void lynx_cart_start(running_device *device);
int lynx_cart_load(running_device *image);
int lynx_quickload(running_device *image, const char *file_type, int file_size);
void lynx_partialhash(char *dest, const unsigned char *data, unsigned long length, unsigned int functions);
