// atarist.h - the Atari ST family (ST, Mega ST, STE, Mega STE, STBook): the
// driver state shared by the machine logic, the shifter and GLUE, the
// blitter, the keyboard processor, the floppy DMA and the STE DMA sound.
#pragma once

#include "emu/devjob.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

struct atarist_state
{
	DRIVER_STATE_ALLOC(atarist_state)

	uint8_t mmu;
	uint16_t megaste_cache;

	// keyboard processor
	uint8_t ikbd_keylatch;
	uint8_t ikbd_mouse_x, ikbd_mouse_y;
	uint8_t ikbd_mouse_px, ikbd_mouse_py;
	uint8_t ikbd_mouse_pc;
	int32_t ikbd_rx, ikbd_tx;
	int32_t midi_rx, midi_tx;
	int32_t acia_irq;

	// floppy DMA
	uint32_t fdc_dmabase;
	uint16_t fdc_status;
	uint16_t fdc_mode;
	uint8_t fdc_sectors;
	int32_t fdc_dmabytes;
	int32_t fdc_irq;

	// shifter and GLUE
	uint32_t shifter_base;
	uint32_t shifter_ofs;
	uint8_t shifter_sync;
	uint8_t shifter_mode;
	uint16_t shifter_palette[16];
	uint8_t shifter_lineofs;
	uint8_t shifter_pixelofs;
	uint16_t shifter_rr[4];
	uint16_t shifter_ir[4];
	int32_t shifter_bitplane;
	int32_t shifter_shift;
	int32_t shifter_h, shifter_v;
	int32_t shifter_de;
	int32_t shifter_de_x_begin, shifter_de_x_end;
	int32_t shifter_de_y_begin, shifter_de_y_end;
	int32_t shifter_hbl_pos;
	int32_t shifter_vbl_line;
	int32_t shifter_done;   // beam positions (y * 516 + x) drawn so far this frame
	uint8_t blank_held[2];  // the horizontal (level 2) and vertical (level 4) blank not yet taken

	// blitter
	uint16_t blitter_halftone[16];
	int16_t blitter_src_inc_x, blitter_src_inc_y;
	int16_t blitter_dst_inc_x, blitter_dst_inc_y;
	uint32_t blitter_src, blitter_dst;
	uint16_t blitter_endmask1, blitter_endmask2, blitter_endmask3;
	uint16_t blitter_xcount, blitter_ycount, blitter_xcountl;
	uint8_t blitter_hop, blitter_op, blitter_ctrl, blitter_skew;
	uint32_t blitter_source_buffer;

	// microwire and DMA sound
	uint16_t mw_data, mw_mask;
	int32_t mw_shift;
	uint32_t dmasnd_base, dmasnd_end, dmasnd_cntr, dmasnd_baselatch, dmasnd_endlatch;
	uint16_t dmasnd_ctrl, dmasnd_mode;
	uint8_t dmasnd_fifo[8];
	uint8_t dmasnd_samples;
	int32_t dmasnd_active;

	running_device *maincpu, *mfp, *lmc1992, *fdc, *centronics, *rs232;
	address_space *program;
	emu_timer *glue_tick_timer, *microwire_timer, *dma_sound_timer, *blitter_timer;
	int ste;   // 1: STE palette
	devjob blitter_job;       // the blit, once its start delay has passed
	uint8_t blitter_first;    // its first word's time was the start delay

	// the shifter's, host-side and not saved: the pens of the palette, the
	// pens of two pixels by their pair of 4-bit pens (first pixel in the low
	// nibble), and the RAM the video fetch reads directly (from 0, the words
	// in host order)
	uint32_t shifter_pens[16];
	struct pen_pair { uint32_t pen[2]; } shifter_pairs[256];
	const uint8_t *shifter_ram;
	uint32_t shifter_ram_size;
	// the same RAM written through the handler that keeps the GLUE ahead of
	// the writes to the words it owes, from shifter_ram_start on
	uint8_t *shifter_ram_rw;
	uint32_t shifter_ram_start;
	uint8_t shifter_ram_watched;
};

inline atarist_state *atarist_get_state(running_machine *machine)
{
	return static_cast<atarist_state *>(machine->driver_data);
}

// The handlers, lines and routines of the machine logic and the video.
uint16_t atarist_mmu_r(address_space *space, offs_t, uint16_t);
void atarist_mmu_w(address_space *space, offs_t, uint16_t data, uint16_t);
uint16_t megaste_cache_r(address_space *space, offs_t, uint16_t);
void megaste_cache_w(address_space *space, offs_t, uint16_t data, uint16_t mem_mask);
uint16_t stbook_config_r(address_space *space, offs_t, uint16_t);
void atarist_setup_ram_banks(running_machine *machine);
void stbook_setup_ram_banks(running_machine *machine);
int atarist_cartridge_load(running_device *image);
uint8_t atarist_gpip_r(running_device *device, uint32_t);
uint8_t atariste_gpip_r(running_device *device, uint32_t);
uint8_t stbook_gpip_r(running_device *device, uint32_t);
int atarist_rs232_rd_r(running_device *device);
void atarist_serial_out_w(running_device *device, int state);
void atarist_timer_d_out_w(running_device *device, int state);
void atarist_mfp_irq_w(running_device *device, int state);
void psg_port_a_w(running_device *device, uint32_t, uint8_t data);
void stbook_psg_port_a_w(running_device *device, uint32_t, uint8_t data);
void atarist_acia_irq_w(running_device *device, int level);
void atarist_fdc_irq_w(running_device *device, int level);
int atarist_vector_ack(running_device *device, int line);
uint8_t ikbd_port2_r(address_space *space, offs_t);
void ikbd_port2_w(address_space *space, offs_t, uint8_t data);
void ikbd_port3_w(address_space *space, offs_t, uint8_t data);
void ikbd_port4_w(address_space *space, offs_t, uint8_t data);
uint8_t ikbd_port4_r(address_space *space, offs_t);
uint16_t atarist_fdc_data_r(address_space *space, offs_t, uint16_t);
void atarist_fdc_data_w(address_space *space, offs_t, uint16_t data, uint16_t);
uint16_t atarist_fdc_dma_status_r(address_space *space, offs_t, uint16_t);
void atarist_fdc_dma_mode_w(address_space *space, offs_t, uint16_t data, uint16_t);
uint16_t atarist_fdc_dma_base_r(address_space *space, offs_t offset, uint16_t);
void atarist_fdc_dma_base_w(address_space *space, offs_t offset, uint16_t data, uint16_t);
void atarist_fdc_dma_request_w(running_device *device, int level);
void atariste_dmasound_tick(running_machine *machine, void *, int32_t);
void atariste_microwire_tick(running_machine *machine, void *, int32_t);
uint16_t atariste_sound_dma_control_r(address_space *space, offs_t, uint16_t);
void atariste_sound_dma_control_w(address_space *space, offs_t, uint16_t data, uint16_t);
uint16_t atariste_sound_dma_base_r(address_space *space, offs_t offset, uint16_t);
void atariste_sound_dma_base_w(address_space *space, offs_t offset, uint16_t data, uint16_t);
uint16_t atariste_sound_dma_counter_r(address_space *space, offs_t offset, uint16_t);
uint16_t atariste_sound_dma_end_r(address_space *space, offs_t offset, uint16_t);
void atariste_sound_dma_end_w(address_space *space, offs_t offset, uint16_t data, uint16_t);
uint16_t atariste_sound_mode_r(address_space *space, offs_t, uint16_t);
void atariste_sound_mode_w(address_space *space, offs_t, uint16_t data, uint16_t);
uint16_t atariste_microwire_data_r(address_space *space, offs_t, uint16_t);
void atariste_microwire_data_w(address_space *space, offs_t, uint16_t data, uint16_t);
uint16_t atariste_microwire_mask_r(address_space *space, offs_t, uint16_t);
void atariste_microwire_mask_w(address_space *space, offs_t, uint16_t data, uint16_t);
void atarist_machine_start(running_machine *machine);
void megast_machine_start(running_machine *machine);
void atariste_machine_start(running_machine *machine);
void megaste_machine_start(running_machine *machine);
void stbook_machine_start(running_machine *machine);
uint32_t atarist_st_colour(uint16_t word);
uint32_t atarist_ste_colour(uint16_t word);
uint16_t atarist_shifter_base_r(address_space *space, offs_t offset, uint16_t);
void atarist_shifter_base_w(address_space *space, offs_t offset, uint16_t data, uint16_t);
uint16_t atarist_shifter_counter_r(address_space *space, offs_t offset, uint16_t);
uint16_t atariste_shifter_counter_r(address_space *space, offs_t offset, uint16_t mem_mask);
void atariste_shifter_counter_w(address_space *space, offs_t offset, uint16_t data, uint16_t);
void atarist_shifter_sync_w(address_space *space, offs_t, uint8_t data);
void atarist_shifter_mode_w(address_space *space, offs_t, uint8_t data);
uint16_t atarist_shifter_palette_r(address_space *space, offs_t offset, uint16_t);
void atarist_shifter_palette_w(address_space *space, offs_t offset, uint16_t data, uint16_t);
void atariste_shifter_palette_w(address_space *space, offs_t offset, uint16_t data, uint16_t);
uint16_t atariste_shifter_base_low_r(address_space *space, offs_t, uint16_t);
void atariste_shifter_base_low_w(address_space *space, offs_t, uint16_t data, uint16_t);
uint16_t atariste_shifter_lineofs_r(address_space *space, offs_t, uint16_t);
void atariste_shifter_lineofs_w(address_space *space, offs_t, uint16_t data, uint16_t);
uint16_t atariste_shifter_pixelofs_r(address_space *space, offs_t, uint16_t);
void atariste_shifter_pixelofs_w(address_space *space, offs_t, uint16_t data, uint16_t);
void atarist_blitter_tick(running_machine *machine, void *, int32_t);
// The blit's job and the timer of its start delay; at machine start.
void atarist_blitter_init(running_machine *machine);
uint16_t atarist_blitter_halftone_r(address_space *space, offs_t offset, uint16_t);
void atarist_blitter_halftone_w(address_space *space, offs_t offset, uint16_t data, uint16_t);
uint16_t atarist_blitter_src_r(address_space *space, offs_t offset, uint16_t);
void atarist_blitter_src_w(address_space *space, offs_t offset, uint16_t data, uint16_t);
uint16_t atarist_blitter_dst_r(address_space *space, offs_t offset, uint16_t);
void atarist_blitter_dst_w(address_space *space, offs_t offset, uint16_t data, uint16_t);
uint16_t atarist_blitter_end_mask_r(address_space *space, offs_t offset, uint16_t);
void atarist_blitter_end_mask_w(address_space *space, offs_t offset, uint16_t data, uint16_t);
uint16_t atarist_blitter_count_x_r(address_space *space, offs_t, uint16_t);
void atarist_blitter_count_x_w(address_space *space, offs_t, uint16_t data, uint16_t);
uint16_t atarist_blitter_count_y_r(address_space *space, offs_t, uint16_t);
void atarist_blitter_count_y_w(address_space *space, offs_t, uint16_t data, uint16_t);
uint16_t atarist_blitter_op_r(address_space *space, offs_t, uint16_t mem_mask);
void atarist_blitter_op_w(address_space *space, offs_t, uint16_t data, uint16_t mem_mask);
uint16_t atarist_blitter_ctrl_r(address_space *space, offs_t, uint16_t mem_mask);
void atarist_blitter_ctrl_w(address_space *space, offs_t, uint16_t data, uint16_t mem_mask);
void atarist_video_start(running_machine *machine);
// The CPU takes a blank's interrupt (0 horizontal, 1 vertical): the GLUE
// queues it again at the next such blank.
void atarist_glue_blank_taken(running_machine *machine, int blank);
uint16_t atarist_blitter_src_inc_x_r(address_space *space, offs_t offset, uint16_t mem_mask);
void atarist_blitter_src_inc_x_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t atarist_blitter_src_inc_y_r(address_space *space, offs_t offset, uint16_t mem_mask);
void atarist_blitter_src_inc_y_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t atarist_blitter_dst_inc_x_r(address_space *space, offs_t offset, uint16_t mem_mask);
void atarist_blitter_dst_inc_x_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t atarist_blitter_dst_inc_y_r(address_space *space, offs_t offset, uint16_t mem_mask);
void atarist_blitter_dst_inc_y_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint8_t atarist_shifter_sync_r(address_space *space, offs_t offset);
uint8_t atarist_shifter_mode_r(address_space *space, offs_t offset);
void stbook_lcd_control_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint8_t ikbd_port1_r(address_space *space, offs_t offset);
int atarist_keyboard_rx_r(running_device *device);
void atarist_keyboard_tx_w(running_device *device, int level);
int atarist_midi_in_r(running_device *device);
void atarist_midi_out_w(running_device *device, int level);

// The ST floppy image format ("st").
struct floppy_format;
extern const floppy_format floppyoptions_atarist[];

// The shifter's colours: the 8-bit components of a palette word.
uint32_t atarist_st_colour(uint16_t word);
uint32_t atarist_ste_colour(uint16_t word);

// The screen geometry the GLUE counts in: pixels per line, lines per frame.
constexpr int ATARIST_HTOTAL = 516;
constexpr int ATARIST_VTOTAL = 313;
