// x68k.h - the X68000 family (X68000, X68000 XVI, X68030): the driver state
// shared by the machine and system ports, the interrupt glue, the CRTC and
// video, the keyboard and mouse, the floppies and DMA, the sound glue, the
// joysticks, the SRAM and bus errors and the SASI controller.
//
// 68000 map (byte-wide registers at base B sit at B + 2n + 1):
//   0x000000 RAM (1-12 MB)      0xC00000 graphic VRAM   0xE00000 text VRAM
//   0xE80000 CRTC   0xE82000 video controller   0xE84000 DMAC   0xE86000 area set
//   0xE88000 MFP    0xE8A000 RTC    0xE8E000 system ports   0xE90000 FM
//   0xE92000 ADPCM  0xE94000 FDC    0xE96000 SASI   0xE98000 SCC   0xE9A000 PPI
//   0xE9C000 IOC    0xEAFA00 expansion   0xEB0000 sprite registers
//   0xEB8000 PCG    0xED0000 SRAM   0xF00000 character ROM   0xFE0000 IPL
//
// The state is one struct the machine allocates zeroed, so machines built one
// after another in a process start alike.
#pragma once

#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

struct bitmap_t;
struct rectangle;
struct _tilemap_t;

constexpr uint32_t X68K_GVRAM_WORDS = 0x40000;
constexpr uint32_t X68K_TVRAM_WORDS = 0x40000;
constexpr uint32_t X68K_SPRITEREG_WORDS = 0x4000;
constexpr uint32_t X68K_PCG_BYTES = 0x8000;
constexpr uint32_t X68K_SRAM_BYTES = 0x4000;
constexpr int X68K_SPRITE_LINES = 1024 + 16;   // sprite Y 0-0x3FF, 16 lines high

struct x68k_state
{
	DRIVER_STATE_ALLOC(x68k_state)

	// system ports
	int sram_writeprotect, monitor, contrast, keyctrl;

	// floppy drives
	int led_ctrl[4], led_eject[4], motor[4], media_density[4], disk_inserted[4];
	int control_drives, drq_state;
	int led_phase;            // blink phase of the drive-control LEDs

	// joysticks
	int joy1_disable, joy2_disable;
	int md_select1, md_mux1, md_select2, md_mux2;
	uint8_t ppi_port_c;       // last byte written to port C
	emu_timer *md_6button_port1_timer, *md_6button_port2_timer;

	// ADPCM
	int adpcm_rate, adpcm_pan, adpcm_clock;

	// MFP shadow
	int mfp_aer;
	uint16_t mfp_rsr, mfp_tsr;
	int mfp_tsr_enable;
	int mfp_rsr_enable;   // register 21 bit 0: stored, read by nothing
	uint8_t mfp_gpio;
	int mfp_prev_irq;         // the level the MFP output last drove (0 or 2)

	// CRTC
	uint16_t crtc_reg[24];
	uint16_t crtc_operation;
	int htotal, vtotal, hbegin, vbegin, hend, vend, width, height, scan_divisor, vblank, hdisp;
	int hsync_half;           // the half of a doubled scan line the hsync chain is in

	// video controller
	uint16_t text_pal[256], gfx_pal[256];
	uint16_t vc_reg[3];
	int text_pri, sprite_pri, gfx_pri;
	int gfxlayer_pri[4];
	int pcg_dirty_8x8[1024], pcg_dirty_16x16[256];
	int pcg_changed;          // a pattern flag is set since the last screen update
	// The sprites each line can show: bit n of word n / 64 of entry l when
	// sprite n has priority 1-3 and covers line vbegin + l - 16; kept by
	// the sprite register writes.
	uint64_t sprite_lines[X68K_SPRITE_LINES][2];

	// keyboard
	int kb_delay, kb_repeat, kb_enabled;
	uint8_t kb_buffer[16];
	int kb_tailpos, kb_headpos, kb_keynum;
	int keytime[128], keyon[128];
	int last_pressed;

	// IOC
	int irqstatus, fdcvector, fddvector, hdcvector, prnvector;

	// mouse
	int mouse_byte, mouse_irqactive, mouse_bufferempty;
	uint8_t last_mouse_x, last_mouse_y;
	int scc_prev_rts;         // channel B WR5 bit 1 last seen

	// interrupts: the vector each 68000 level returns when acknowledged
	int current_vector[8];

	// memory
	uint16_t *gvram, *tvram, *spritereg;  // allocated at initialisation
	uint16_t *spriteram;                  // the PCG, region "user1"
	uint16_t *sram;                       // the generic NVRAM block
	uint8_t *ram;
	uint32_t ram_size;
	int is_68030;

	// screen composition: shadow bitmaps and BG tilemaps (allocated by the video start)
	bitmap_t *gvram_shadow_1024, *gvram_shadow_65536;
	bitmap_t *gvram_shadow_256_p0, *gvram_shadow_256_p1;
	bitmap_t *gvram_shadow_16_p0, *gvram_shadow_16_p1, *gvram_shadow_16_p2, *gvram_shadow_16_p3;
	_tilemap_t *bg_8x8_area0, *bg_8x8_area1, *bg_16x16_area0, *bg_16x16_area1;
	int pcg_gfx[2];           // element slots of the 8 x 8 and 16 x 16 patterns

	// devices, found at machine start
	running_device *maincpu, *mfp, *ppi, *dmac, *hdc, *scc, *rtc, *fdc, *ym2151, *okim6258;
	running_device *floppy[4];
	address_space *program;

	// timers, allocated at initialisation
	emu_timer *kb_timer, *hsync_timer, *raster_irq_timer, *vblank_irq_timer, *scc_ack_timer, *led_timer;
	emu_timer *crtc_copy_timer, *crtc_clear_timer;   // the raster copy's and the fast clear's ends
};

inline x68k_state *x68k_get_state(running_machine *machine)
{
	return static_cast<x68k_state *>(machine->driver_data);
}

/* ----- machine, memory map and system ports (machine/x68k.cpp) ----- */

void x68k_driver_init(running_machine *machine);
void x68030_driver_init(running_machine *machine);
void x68000_machine_start(running_machine *machine);
void x68030_machine_start(running_machine *machine);
void x68k_machine_reset(running_machine *machine);
void x68k_vblank_null(running_device *device);
uint16_t x68k_sysport_r(address_space *space, offs_t offset, uint16_t mem_mask);
void x68k_sysport_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

/* ----- interrupt control and MFP glue (machine/x68k.cpp) ----- */

int32_t x68k_int_ack(running_device *device, int32_t level);
uint16_t x68k_ioc_r(address_space *space, offs_t offset, uint16_t mem_mask);
void x68k_ioc_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint8_t x68k_mfp_gpio_r(running_device *device, uint32_t offset);
void x68k_mfp_irq_callback(running_device *device, int level);
void x68k_mfp_tdo_w(running_device *device, int level);
// Registers 21-23 go to the keyboard glue (x68k_mfp_usart_r/_w).
uint16_t x68k_mfp_r(address_space *space, offs_t offset, uint16_t mem_mask);
void x68k_mfp_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void x68k_fm_irq(running_device *device, int level);
void x68k_rtc_alarm_irq(running_device *device, int level);

/* ----- SRAM, RTC, area set and bus errors (machine/x68k.cpp) ----- */

uint16_t x68k_sram_r(address_space *space, offs_t offset, uint16_t mem_mask);
void x68k_sram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint32_t x68k_sram32_r(address_space *space, offs_t offset, uint32_t mem_mask);
void x68k_sram32_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint16_t x68k_rtc_r(running_device *device, offs_t offset, uint16_t mem_mask);
void x68k_rtc_w(running_device *device, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t x68k_areaset_r(address_space *space, offs_t offset, uint16_t mem_mask);
void x68k_areaset_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void x68k_enh_areaset_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t x68k_emptyram_r(address_space *space, offs_t offset, uint16_t mem_mask);
void x68k_emptyram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t x68k_rom0_r(address_space *space, offs_t offset, uint16_t mem_mask);
void x68k_rom0_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint32_t x68k_rom0_32_r(address_space *space, offs_t offset, uint32_t mem_mask);
void x68k_rom0_32_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint16_t x68k_exp_r(address_space *space, offs_t offset, uint16_t mem_mask);
void x68k_exp_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void x68k_fake_bus_error(running_machine *machine, void *ptr, int32_t address);
// The SRAM's NVRAM: 0x4000 bytes; a file of another length loads what fits.
void x68k_nvram(running_machine *machine, _voxa_file *file, int read_or_write);

/* ----- CRTC registers and display timing (video/x68k.cpp) ----- */

uint16_t x68k_crtc_r(address_space *space, offs_t offset, uint16_t mem_mask);
void x68k_crtc_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void x68k_crtc_refresh_mode(running_machine *machine);
void x68k_crtc_vblank_irq(running_machine *machine, void *ptr, int32_t param);
void x68k_crtc_raster_irq(running_machine *machine, void *ptr, int32_t line);
void x68k_crtc_raster_end(running_machine *machine, void *ptr, int32_t param);
void x68k_crtc_operation_end(running_machine *machine, void *ptr, int32_t param);
void x68k_hsync(running_machine *machine, void *ptr, int32_t param);

/* ----- text and graphic VRAM (video/x68k.cpp) ----- */

uint16_t x68k_tvram_r(address_space *space, offs_t offset, uint16_t mem_mask);
void x68k_tvram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint32_t x68k_tvram32_r(address_space *space, offs_t offset, uint32_t mem_mask);
void x68k_tvram32_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint16_t x68k_gvram_r(address_space *space, offs_t offset, uint16_t mem_mask);
void x68k_gvram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint32_t x68k_gvram32_r(address_space *space, offs_t offset, uint32_t mem_mask);
void x68k_gvram32_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

/* ----- video controller, palettes, sprites, BG and composition (video/x68k.cpp) ----- */

uint16_t x68k_vid_r(address_space *space, offs_t offset, uint16_t mem_mask);
void x68k_vid_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t x68k_spritereg_r(address_space *space, offs_t offset, uint16_t mem_mask);
void x68k_spritereg_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t x68k_spriteram_r(address_space *space, offs_t offset, uint16_t mem_mask);
void x68k_spriteram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void x68k_palette_init(running_machine *machine, const uint8_t *color_prom);
void x68k_video_start(running_machine *machine);
uint32_t x68k_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

/* ----- keyboard and mouse (machine/x68k_io.cpp) ----- */

void x68k_keyboard_poll(running_machine *machine, void *ptr, int32_t param);
void x68k_keyboard_push(running_machine *machine, uint8_t data);
// MFP registers 21 (RSR), 22 (TSR), 23 (UDR): reg is 21-23.
uint8_t x68k_mfp_usart_r(running_machine *machine, int reg);
void x68k_mfp_usart_w(running_machine *machine, int reg, uint8_t data);
uint16_t x68k_scc_r(address_space *space, offs_t offset, uint16_t mem_mask);
void x68k_scc_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void x68k_scc_ack(running_machine *machine, void *ptr, int32_t param);

/* ----- floppy drives and DMA glue (machine/x68k_io.cpp) ----- */

uint16_t x68k_fdc_r(address_space *space, offs_t offset, uint16_t mem_mask);
void x68k_fdc_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void x68k_fdc_irq(running_device *device, int level);
void x68k_fdc_drq(running_device *device, int state, int read_write);
void x68k_floppy_load(running_device *image);
void x68k_floppy_unload(running_device *image);
uint8_t x68k_fdc_dack_r(running_device *device, uint32_t offset);
void x68k_fdc_dack_w(running_device *device, uint32_t offset, uint8_t data);
void x68k_dma_end(running_device *device, int channel, int state);
void x68k_dma_error(running_device *device, int channel, int state);
uint16_t x68k_dmac_r(address_space *space, offs_t offset, uint16_t mem_mask);
void x68k_dmac_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void x68k_led_callback(running_machine *machine, void *ptr, int32_t param);

/* ----- ADPCM and FM sound glue (machine/x68k_io.cpp) ----- */

uint16_t x68k_fm_r(address_space *space, offs_t offset, uint16_t mem_mask);
void x68k_fm_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void x68030_adpcm_w(running_device *device, offs_t offset, uint8_t data);
void x68k_ct_w(running_device *device, uint32_t offset, uint8_t data);

/* ----- joystick ports (machine/x68k_io.cpp) ----- */

uint8_t x68k_ppi_r(running_device *device, uint32_t offset);
void x68k_ppi_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t x68k_ppi_port_a_r(running_device *device, uint32_t offset);
uint8_t x68k_ppi_port_b_r(running_device *device, uint32_t offset);
uint8_t x68k_ppi_port_c_r(running_device *device, uint32_t offset);
void x68k_ppi_port_c_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t x68k_read_md6_pad(running_machine *machine, int port);
void md_6button_port1_timeout(running_machine *machine, void *ptr, int32_t param);
void md_6button_port2_timeout(running_machine *machine, void *ptr, int32_t param);
