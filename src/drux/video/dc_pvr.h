// PowerVR2 (Dreamcast graphics): the register block with the display-timing
// and end-of-render interrupts, the tile-accelerator FIFO with its display-list
// capture into four list buffers, and the video output.
//
// Bus: the SH-4's 64-bit little-endian bus. Handler offsets count 64-bit
// units; the mask 0xFFFFFFFF00000000 addresses the upper 32-bit register of a
// pair (index = offset x 2 + 1), any other mask the lower one.
//   0x005F8000-0x005F9FFF  pvr_ta_r / pvr_ta_w      2048 registers, 1024-2047 palette RAM
//   0x10000000-0x107FFFFF  ta_fifo_poly_w           (also 0x12000000) 64-bit writes only
//   0x10800000-0x10FFFFFF  ta_fifo_yuv_w            (also 0x12800000) ignored
//
// Registers with behaviour (word index in brackets); all others are storage:
//   0x005F8000 [0]    identity, read-only, 0x17FD11DB
//   0x005F8004 [1]    revision, read-only, 0x00000011
//   0x005F8008 [2]    soft reset: bit 1 ends a render in progress; starts 7
//   0x005F8014 [5]    start render (any write)
//   0x005F8020 [8]    list base a render looks for
//   0x005F802C [11]   region-array address
//   0x005F8040 [16]   border colour RGB
//   0x005F8044 [17]   frame-buffer read control: 0 enable, 3-2 depth
//   0x005F8048 [18]   frame-buffer write control: 2-0 pack mode
//   0x005F804C [19]   frame-buffer line stride, 8-byte units
//   0x005F8050 [20]   frame-buffer read start
//   0x005F805C [23]   frame-buffer read size: 9-0 width in words - 1, 19-10 lines - 1
//   0x005F8060 [24]   frame-buffer write start 1 (0x005F8064 [25]: 2)
//   0x005F807C [31]   parameter configuration: bit 21 six-word region entries
//   0x005F808C [35]   background tag: 23-3 locate the background parameters
//   0x005F80C4 [49]   external H/V latch: a read logs a warning
//   0x005F80C8 [50]   hblank interrupt: 25-16 x, 13-12 mode, 9-0 line; 0x031D0000
//   0x005F80CC [51]   vblank interrupt: 25-16 out line, 9-0 in line; 0x01500104
//   0x005F80D4 [53]   hblank: 25-16 end, 9-0 start; 0x007E0345
//   0x005F80D8 [54]   load: 0x01060359
//   0x005F80DC [55]   vblank: 25-16 end, 9-0 start; 0x01500104
//   0x005F80E8 [58]   video output: 0 hsync, 1 vsync, 2 blank polarity, 3 blank, 8 pixel double; 0x108
//   0x005F80EC [59]   horizontal display start; 0x9D
//   0x005F80F0 [60]   vertical display start; 0x00150015
//   0x005F8108 [66]   palette format 0-3
//   0x005F810C [67]   sync status (read): 9-0 line, 10 field, 11 display, 12 hblank, 13 vblank
//   0x005F8128 [74]   list base for list init; 0x005F8134/38 [77]/[78] copies
//   0x005F8144 [81]   list init (bit 31), reads 0
//   0x005F8148 [82], 0x005F814C [83]  YUV texture base, control: printed
//   0x005F8160 [88]   list continue (bit 31)
//   0x005F8164 [89]   copied to 0x005F8134 at list init
//
// Interrupts are normal interrupt status bits of the system bus: 0-2 end of
// render (video, ISP, TSP), 3 vblank in, 4 vblank out, 5 hblank, 7-10 and 21
// end of list (opaque, opaque modifier, translucent, translucent modifier,
// punch-through).
#pragma once

#include "emu/deadlines.h"
#include "emu/logonce.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"

#include <cstdint>

class running_machine;
class running_device;

constexpr uint32_t PVR_REG_WORDS = 2048;
constexpr uint32_t PVR_PALETTE_WORD = 1024;      // first palette RAM word
constexpr uint32_t PVR_PALETTE_WORDS = 1024;
constexpr uint32_t PVR_VRAM_BYTES = 0x1000000;   // each video RAM area (0x04000000, 0x05000000)

// Register word indexes.
enum : uint32_t
{
	PVRID = 0, REVISION = 1, SOFTRESET = 2, STARTRENDER = 5, PARAM_BASE = 8, REGION_BASE = 11,
	VO_BORDER_COL = 16, FB_R_CTRL = 17, FB_W_CTRL = 18, FB_W_LINESTRIDE = 19, FB_R_SOF1 = 20,
	FB_R_SIZE = 23, FB_W_SOF1 = 24, FB_W_SOF2 = 25, FPU_PARAM_CFG = 31, ISP_BACKGND_T = 35,
	SPG_TRIGGER_POS = 49, SPG_HBLANK_INT = 50, SPG_VBLANK_INT = 51, SPG_HBLANK = 53, SPG_LOAD = 54,
	SPG_VBLANK = 55, VO_CONTROL = 58, VO_STARTX = 59, VO_STARTY = 60, PAL_RAM_CTRL = 66, SPG_STATUS = 67,
	TA_OL_BASE = 73, TA_ISP_BASE = 74, TA_OL_LIMIT = 75, TA_ISP_LIMIT = 76, TA_NEXT_OPB = 77,
	TA_ITP_CURRENT = 78, TA_GLOB_TILE_CLIP = 79, TA_ALLOC_CTRL = 80, TA_LIST_INIT = 81,
	TA_YUV_TEX_BASE = 82, TA_YUV_TEX_CTRL = 83, TA_YUV_TEX_CNT = 84, TA_LIST_CONT = 88,
	TA_NEXT_OPB_INIT = 89
};

// A captured strip's texture: where its texels are, how they are addressed
// and converted, how its pixels blend. Filled by pvr_texture_setup.
struct ta_texture;
// (record, u, v in texel units) -> ARGB8888
typedef uint32_t (*ta_texel_fn)(const ta_texture *t, float u, float v);
// (source, destination) -> ARGB8888
typedef uint32_t (*ta_blend_fn)(uint32_t s, uint32_t d);

struct ta_texture
{
	uint32_t address;          // texel address: bytes into texture memory
	uint32_t vqbase;           // codebook address
	int32_t  textured;         // texturing on
	int32_t  sizex, sizey;     // width, height in texels (8-1024)
	int32_t  twiddle_index;    // d of the twiddle tables (3-10)
	uint32_t palbase;          // first palette word (register index 1024-2047)
	int32_t  filter_mode;      // 0-3
	ta_texel_fn r;             // texel routine
	ta_blend_fn blend;         // blend routine
};

struct ta_vertex
{
	float x, y, w, u, v;       // w is the parameter's 1/z
};

struct ta_strip
{
	int32_t svert, evert;      // first and last vertex index; evert -1 while open
	ta_texture ti;
};

constexpr int32_t TA_LIST_BUFFERS = 4;
constexpr int32_t TA_MAX_VERTICES = 65536;
constexpr int32_t TA_MAX_STRIPS = 65536;
constexpr int32_t TA_VERTEX_LIMIT = 65530;   // vertices beyond a count above this are dropped

struct ta_list_buffer
{
	ta_vertex verts[TA_MAX_VERTICES];
	ta_strip strips[TA_MAX_STRIPS];
	int32_t verts_size, strips_size;
	uint32_t key;              // TA_ISP_BASE at list init
	int32_t busy;              // set while the renderer draws it
	int32_t valid;             // set at list init
};

// Current polygon state, from the last polygon or sprite header.
struct ta_poly_state
{
	uint32_t texture;          // object control bit 3
	// header word 2
	uint32_t srcinstr, dstinstr;   // 31-29, 28-26
	uint32_t blend_on;             // 20
	uint32_t filtermode;           // 14-13
	uint32_t textureusize, texturevsize;   // 5-3, 2-0
	// header word 3, when texture is set
	uint32_t mipmapped;            // 31
	uint32_t vqcompressed;         // 30
	uint32_t pixelformat;          // 29-27
	uint32_t scanorder;            // 26
	uint32_t stride_select;        // 25
	uint32_t paletteselector;      // 26-21
	uint32_t textureaddress;       // 20-0, 8-byte units
};

enum
{
	TA_LIST_NONE = -1, TA_LIST_OPAQUE = 0, TA_LIST_OPAQUE_MODIFIER = 1, TA_LIST_TRANSLUCENT = 2,
	TA_LIST_TRANSLUCENT_MODIFIER = 3, TA_LIST_PUNCH_THROUGH = 4
};

// The tile accelerator's FIFO state.
struct ta_fifo_state
{
	uint32_t words[16];
	uint32_t position;          // 0-15
	uint32_t size_mask;         // 7: 32-byte parameter, 15: 64-byte
	uint32_t vertex_words;      // expected vertex words, 8 or 16
	int32_t  list_type;         // TA_LIST_*
	uint32_t paramtype, endofstrip, listtype;   // of the last control word
	uint32_t global_paramtype;  // 4, 5 or 6
	uint32_t objcontrol;        // bits 15-0 of the last header
	ta_poly_state poly;
	int32_t  current_buffer;    // 0-3, -1 between list init and the choice
	int32_t  last_buffer;
};

// What the chip logs once (dc_pvr_state::said).
enum
{
	PVR_SAID_NARROW_FIFO_STORE, PVR_SAID_RENDER_WITHOUT_LIST, PVR_SAID_NO_FREE_LIST, PVR_SAID_PACK_MODE,
	PVR_SAID_EXT_LATCH_READ, PVR_SAID_YUV_BASE, PVR_SAID_YUV_CTRL
};

constexpr int32_t PVR_ACCUMULATION_SIZE = 1024;
constexpr int32_t PVR_RENDER_WIDTH = 640, PVR_RENDER_HEIGHT = 480;

struct dc_pvr_state
{
	uint32_t regs[PVR_REG_WORDS];

	emu_timer *vbin_timer, *vbout_timer, *hbin_timer;
	emu_timer *endofrender_timer_isp, *endofrender_timer_tsp, *endofrender_timer_video;
	emu_timer *end_of_list_timer[5];   // each list's end-of-list interrupt
	deadline_queue<16> end_of_list_due[5];   // the ends that came while one waits
	uint32_t scanline;          // of the hbin timer
	uint32_t next_y;            // next hbin interrupt line (mode 1)
	uint32_t debug_flags;       // "VOXADEBUG": bit 0 bilinear filtering

	ta_fifo_state ta;
	ta_list_buffer grab[TA_LIST_BUFFERS];
	int32_t  start_render_received;   // render in progress
	int32_t  renderbuffer;            // buffer being rendered, -1 none

	// vertex-type code by (control & 0x3D); vertex and header size by code
	uint8_t  vertex_type[64];

	// twiddle tables: offset of (u, v) is u_table[d][u] + v_table[d][v]
	uint32_t twiddle_u[15][1024];
	uint32_t twiddle_v[15][1024];
	uint8_t  twiddle_index[64];       // by (U size code x 8 + V size code)

	bitmap_t *accumulation;           // 1024 x 1024 RGB32, the machine's
	// the background the whole bitmap was last filled with: the render draws
	// only into 640 x 480, so the rest keeps it
	uint32_t  outside_background;
	int32_t   outside_filled;
	float     wbuffer[PVR_RENDER_HEIGHT][PVR_RENDER_WIDTH];   // largest w per pixel

	// the two video RAM areas (null where the machine maps none)
	uint8_t  *texture_ram;            // 0x04000000
	uint8_t  *framebuffer_ram;        // 0x05000000

	log_once said;

	running_machine *machine;
	running_device  *screen;
};

extern dc_pvr_state pvr;

// Vertex and polygon-header size in 32-bit words of a vertex-type code.
int pvr_vertex_words(int code);
int pvr_header_words(int code);

// Registers.
uint64_t pvr_ta_r(address_space *space, offs_t offset, uint64_t mem_mask);
void pvr_ta_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);

// Tile-accelerator FIFO.
void ta_fifo_poly_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);
void ta_fifo_yuv_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);

// Fills a strip's texture record from the current polygon state.
void pvr_texture_setup(ta_texture *t);
// The routine of a texture that is not supported: a blue and yellow checkerboard.
uint32_t pvr_texel_default(const ta_texture *t, float u, float v);
// The blend routine with blending off: the source.
uint32_t pvr_blend_none(uint32_t s, uint32_t d);

// The render started by a write to STARTRENDER.
void pvr_render(running_machine *machine);

// Video start and update of the machine configuration.
void pvr_video_start(running_machine *machine);
uint32_t pvr_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// Timer callbacks.
void hbin(running_machine *machine, void *ptr, int32_t param);
void vbin(running_machine *machine, void *ptr, int32_t param);
void vbout(running_machine *machine, void *ptr, int32_t param);
void endofrender_isp(running_machine *machine, void *ptr, int32_t param);
void endofrender_tsp(running_machine *machine, void *ptr, int32_t param);
void endofrender_video(running_machine *machine, void *ptr, int32_t param);
void transfer_opaque_list_irq(running_machine *machine, void *ptr, int32_t param);
void transfer_opaque_modifier_volume_list_irq(running_machine *machine, void *ptr, int32_t param);
void transfer_translucent_list_irq(running_machine *machine, void *ptr, int32_t param);
void transfer_translucent_modifier_volume_list_irq(running_machine *machine, void *ptr, int32_t param);
void transfer_punch_through_list_irq(running_machine *machine, void *ptr, int32_t param);

