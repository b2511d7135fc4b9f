// fm7.h - the FM-7 family's driver state, shared by the main side
// (drivers/fm7.cpp: records, main CPU map, banking, handshake, keyboard,
// sound, cassette, printer, floppy, kanji) and the sub side (video/fm7.cpp:
// sub CPU maps, video RAM, palettes, display registers, drawing ALU).
//
// Physical memory ("maincpu"): FM-7, 64 KB of RAM with the BASIC ROM at
// 0x38000; FM-77AV, 256 KB addressed by the MMR in 4 KB pages, the sub
// system's RAM at 0x1C000-0x1DFFF.
#ifndef DRUX_DRIVERS_FM7_H
#define DRUX_DRIVERS_FM7_H

#include <cstdint>

#include "emu/addrmap.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

enum : uint8_t
{
	FM7_TYPE_FM7 = 1,
	FM7_TYPE_FM77AV = 2
};

// IRQ cause bits (irq_mask, irq_flags).
enum : uint8_t
{
	FM7_IRQ_KEY = 0x01,
	FM7_IRQ_TIMER = 0x04,
	FM7_IRQ_YM = 0x08
};

// Sub system and video (sub side).
struct fm7_video_state
{
	uint8_t crt_enable;
	uint16_t vram_offset[2];     // per video page
	uint8_t palette_reg[8];      // digital palette, colour of pens 0-7
	uint16_t analog_index;       // 12 bits
	uint8_t analog_red[4096];    // levels in the upper nibble
	uint8_t analog_green[4096];
	uint8_t analog_blue[4096];
	uint8_t mode320;             // 4,096-colour 320 x 200
	uint8_t multipage;           // bits 0-2 block CPU access, 4-6 blank planes
	uint8_t cg_bank;
	uint8_t fine_offset;
	uint8_t active_page;
	uint8_t display_page;
	uint8_t nmi_mask;
	uint8_t vsync_flag;
	uint8_t sub_reset_flag;
	uint8_t sub_rom_select;
};

// FM-77AV drawing ALU (sub side).
struct fm77av_alu_state
{
	uint8_t command;
	uint8_t logical_colour;
	uint8_t mask;
	uint8_t compare_result;
	uint8_t compare_data[8];
	uint8_t bank_disable;
	uint8_t tile[3];
	uint16_t line_address;
	uint16_t line_style;
	uint16_t x0, x1;
	uint16_t y0, y1;
	uint8_t busy;
};

struct fm7_state
{
	DRIVER_STATE_ALLOC(fm7_state)

	uint8_t machine_type;
	uint8_t *shared_ram;         // sub 0xD380-0xD3FF, 128 bytes (the sub map's AM_BASE_MEMBER)
	uint8_t *boot_ram;           // FM-77AV main 0xFE00-0xFFDF
	uint8_t *av_vram;            // 0x18000 bytes: two pages of three 0x4000 planes
	uint8_t *basic_rom;          // FM-77AV: "fbasic" padded with 0xFF to 0x8000 bytes

	// interrupts
	uint8_t irq_mask;
	uint8_t irq_flags;
	uint8_t fm_irq;

	// banking
	uint8_t basic_rom_enabled;
	uint8_t init_rom_enabled;
	uint8_t mmr_bank[8][16];     // [segment select][segment]
	uint8_t mmr_segment;
	uint8_t mmr_window_offset;
	uint8_t mmr_mode;
	uint8_t mmr_enabled;

	// handshake
	uint8_t subcpu_busy;         // 0 or 0x80
	uint8_t subcpu_halted;       // 0 or 0x80
	uint8_t attention;
	uint8_t break_pressed;

	// keyboard and key encoder
	uint16_t current_scancode;
	uint32_t key_state[3];
	uint8_t modifier_state;
	uint8_t keyboard_mode;
	int repeat_start;
	int repeat_interval;
	uint8_t encoder_buffer[12];
	uint8_t encoder_position;
	uint8_t encoder_remaining;
	uint8_t encoder_reply_length;
	uint8_t encoder_ready;
	uint8_t encoder_ack;

	// sound, cassette, printer
	uint8_t psg_select;
	uint8_t psg_latch;
	uint8_t speaker_enabled;
	uint8_t cassette_printer_out;
	uint8_t printer_data;

	// floppy, kanji
	uint8_t fdc_side;
	uint8_t fdc_drive_reg;
	uint8_t fdc_intrq;
	uint8_t fdc_drq;
	uint16_t kanji_address;

	emu_timer *timer_irq;        // "fm7_timer_irq"
	emu_timer *subtimer_irq;     // "fm7_subtimer_irq"
	emu_timer *keyboard_poll;    // "fm7_keyboard_poll"
	emu_timer *vsync_timer;      // "fm77av_vsync"
	emu_timer *beeper_off;       // "fm7_beeper_off"
	emu_timer *encoder_ack_timer;// "fm77av_encoder_ack"
	emu_timer *alu_task_end;     // "fm77av_alu_task_end"

	running_device *maincpu, *subcpu, *psg, *ym, *beeper, *cassette, *fdc, *lpt;

	fm7_video_state video;
	fm77av_alu_state alu;
};

inline fm7_state *fm7_state_of(running_machine *machine) { return static_cast<fm7_state *>(machine->driver_data); }

/* ----- main side (drivers/fm7.cpp), used by the sub side ----- */

// Sub CPU handshake registers: 0xD402, 0xD404, 0xD40A.
uint8_t fm7_cancel_ack(address_space *space, offs_t offset);
uint8_t fm7_attn_irq_r(address_space *space, offs_t offset);
uint8_t fm7_sub_busyflag_r(address_space *space, offs_t offset);
void fm7_sub_busyflag_w(address_space *space, offs_t offset, uint8_t data);
// Sub CPU keyboard (0xD400-0xD401), beeper (0xD403), FM-77AV key encoder (0xD431-0xD432).
uint8_t fm7_sub_keyboard_r(address_space *space, offs_t offset);
uint8_t fm7_sub_beeper_r(address_space *space, offs_t offset);
uint8_t fm77av_key_encoder_r(address_space *space, offs_t offset);
void fm77av_key_encoder_w(address_space *space, offs_t offset, uint8_t data);

/* ----- sub side (video/fm7.cpp), used by the main side ----- */

extern const addrmap_token fm7_sub_mem[];
extern const addrmap_token fm77av_sub_mem[];

void fm7_palette_init(running_machine *machine, const uint8_t *color_prom);
void fm7_video_start(running_machine *machine);
uint32_t fm7_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// Main CPU video registers.
void fm7_multipage_w(address_space *space, offs_t offset, uint8_t data);             // 0xFD37
uint8_t fm7_palette_r(address_space *space, offs_t offset);                          // 0xFD38-0xFD3F
void fm7_palette_w(address_space *space, offs_t offset, uint8_t data);
void fm77av_analog_palette_w(address_space *space, offs_t offset, uint8_t data);     // 0xFD30-0xFD34
uint8_t fm77av_sub_modestatus_r(address_space *space, offs_t offset);                // 0xFD12
void fm77av_sub_modestatus_w(address_space *space, offs_t offset, uint8_t data);
void fm77av_sub_bank_w(address_space *space, offs_t offset, uint8_t data);           // 0xFD13

// The main CPU's MMR views of the sub system: fm7_vramK_r/w serve sub
// address K x 0x1000 + offset (pages 0x10-0x1B), then the 0xC000 and 0xD000 pages.
#define FM7_VRAM_VIEW(k) \
	uint8_t fm7_vram##k##_r(address_space *space, offs_t offset); \
	void fm7_vram##k##_w(address_space *space, offs_t offset, uint8_t data);
FM7_VRAM_VIEW(0) FM7_VRAM_VIEW(1) FM7_VRAM_VIEW(2) FM7_VRAM_VIEW(3)
FM7_VRAM_VIEW(4) FM7_VRAM_VIEW(5) FM7_VRAM_VIEW(6) FM7_VRAM_VIEW(7)
FM7_VRAM_VIEW(8) FM7_VRAM_VIEW(9) FM7_VRAM_VIEW(A) FM7_VRAM_VIEW(B)
#undef FM7_VRAM_VIEW
uint8_t fm7_console_ram_banked_r(address_space *space, offs_t offset);
void fm7_console_ram_banked_w(address_space *space, offs_t offset, uint8_t data);
uint8_t fm7_sub_ram_ports_banked_r(address_space *space, offs_t offset);
void fm7_sub_ram_ports_banked_w(address_space *space, offs_t offset, uint8_t data);

// "fm77av_vsync": param 0 at the end of VBLANK sets vsync_flag, param 1 clears it.
void fm77av_vsync_callback(running_machine *machine, void *ptr, int32_t param);

#endif
