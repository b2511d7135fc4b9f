// kc.h - the KC 85/2 to 85/5: a 1.75 MHz Z80 whose memory windows are
// switched by PIO outputs (and, on the 85/4 and 85/5, ports 84h and 86h),
// a keyboard that sends pulse trains to the PIO's B strobe, a tape read
// through the A strobe, and a 320 x 256 screen drawn once a frame by a
// cycle-timed model of the video circuit. The records are in
// drivers/kc.cpp, the machine in machine/kc.cpp, the screen in video/kc.cpp.
#pragma once

#include "emu/devintrf.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/timer.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// The machine-wide latches, shared by machine/kc.cpp and video/kc.cpp.
struct kc85_globals
{
	uint32_t pio_data[2];        // last bytes written to PIO ports A and B
	uint32_t port_84;            // 85/4 kind only
	uint32_t port_86;
	uint32_t cassette_motor;     // bit 6 of the last port A byte
	emu_timer *cassette_timer;   // 4800 Hz sampler while the motor runs
	running_device *pio;
	uint8_t disc_gate;           // bit 6 FDC interrupt, bit 7 FDC DMA request

	// keyboard pulse transmitter
	uint8_t previous_keys[8];
	uint8_t queue[256];
	uint8_t queue_write, queue_read;
	int transmit_state;          // 1 idle, 2 sending
	uint8_t pulses[10];          // one bit a 1.024 ms step, MSB first
	int pulses_pending;          // building: next position; sending: steps left
	int pulse_index;
	uint8_t ardy, brdy;          // the PIO's ready outputs
	log_once pio_said;           // a ready output raised, once a port (0 A, 1 B)

	// line and frame triggers of the CTC
	uint8_t hsync_ff, vsync_ff;
	int line;
	uint8_t blink_ff;            // toggled by each ZC/TO2 pulse

	// 85/4 kind: 64 KB video RAM and the half shown
	uint8_t *video_ram;
	uint8_t *display;
};

extern kc85_globals kc85;

/* ----- machine/kc.cpp ----- */

void kc85_machine_start(running_machine *machine);
void kc85_3_machine_reset(running_machine *machine);
void kc85_4_machine_reset(running_machine *machine);
void kc85_4d_machine_reset(running_machine *machine);

uint8_t kc85_3_port_r(address_space *space, offs_t offset);
void kc85_3_port_w(address_space *space, offs_t offset, uint8_t data);
uint8_t kc85_4_port_r(address_space *space, offs_t offset);
void kc85_4_port_w(address_space *space, offs_t offset, uint8_t data);

void kc85_pio_ardy_w(running_device *device, int state);
void kc85_pio_brdy_w(running_device *device, int state);
void kc85_zc_none_w(running_device *device, int state);

uint8_t kc85_disc_hw_input_gate_r(address_space *space, offs_t offset);
void kc85_disc_hw_terminal_count_w(address_space *space, offs_t offset, uint8_t data);
uint8_t kc85_disk_hw_ctc_r(address_space *space, offs_t offset);
void kc85_disk_hw_ctc_w(address_space *space, offs_t offset, uint8_t data);
void kc85_fdc_interrupt(running_device *device, int state);
void kc85_fdc_dma_drq(running_device *device, int state, int read_write);

// 0 when loaded; the image's error otherwise.
int kc85_quickload(running_device *image, const char *file_type, int file_size);

/* ----- video/kc.cpp ----- */

void kc85_palette_init(running_machine *machine, const uint8_t *color_prom);
void kc85_3_video_start(running_machine *machine);
void kc85_4_video_start(running_machine *machine);
uint32_t kc85_3_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t kc85_4_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
// The CTC's ZC/TO2 output.
void kc85_blink_w(running_device *device, int state);
// Port 84h bit 0: screen 0 or 1 from the next frame on.
void kc85_video_select_screen(int screen);
// Port 84h bits 1-2: the video plane in the CPU's IRM window.
uint8_t *kc85_video_plane(uint32_t port_84);
