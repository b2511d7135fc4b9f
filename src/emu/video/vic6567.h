// vic6567.h - the MOS 6567/6569 VIC-II video chip, stepped once per CPU
// cycle: registers, raster and border timing, bad lines and sprite DMA
// through the host's memory callbacks, interrupts, and the drawing of each
// line into the chip's own 16-colour bitmap.
#pragma once

#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

class running_machine;

// chip types
enum
{
	VIC6567 = 0,      // NTSC, 263 lines of 65 cycles
	VIC6569 = 1,      // PAL, 312 lines of 63 cycles
	VIC8564 = 2,      // NTSC with registers 0x2F-0x30
	VIC8566 = 3       // PAL with registers 0x2F-0x30
};

typedef int (*vic2_lightpen_func)(running_machine *machine);
typedef int (*vic2_dma_read_func)(running_machine *machine, int offset);
typedef void (*vic2_irq_func)(running_machine *machine, int level);
typedef int (*vic2_rdy_func)(running_machine *machine);

struct vic2_interface
{
	const char *       screen;
	const char *       cpu;
	int                type;
	vic2_lightpen_func x_cb;
	vic2_lightpen_func y_cb;
	vic2_lightpen_func button_cb;
	vic2_dma_read_func dma_read;        // 14-bit address of the chip's 16 KB view
	vic2_dma_read_func dma_read_color;  // 10-bit colour RAM address, low nibble used
	vic2_irq_func      irq;             // may be null
	vic2_rdy_func      rdy_cb;          // non-zero: really hold the CPU while BA is low
};

void vic2_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define VIC2 vic2_get_info

uint8_t vic2_port_r(running_device *device, uint32_t offset);
void vic2_port_w(running_device *device, uint32_t offset, uint8_t data);
void vic2_lightpen_write(running_device *device, int level);
void vic2_set_rastering(running_device *device, int onoff);
int vic2e_k0_r(running_device *device);
int vic2e_k1_r(running_device *device);
int vic2e_k2_r(running_device *device);
uint32_t vic2_video_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
