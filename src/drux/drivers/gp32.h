// gp32.h - the GP32: an S3C2400 (ARM9 core and on-chip peripherals) with
// 8 MB of RAM, an LCD fetched from RAM, a SmartMedia card on GPIO lines, an
// IIC EEPROM and IIS sound into two DACs.
//
// Register blocks (32-bit words; reads return the stored word unless noted):
//   0x14000000 memcon 15     0x14200000 usb host 23   0x14400000 irq 6
//   0x14600000 dma 31        0x14800000 clkpow 6      0x14A00000 lcd 256
//   0x14A00400 palette 256   0x15000000 uart0 11      0x15004000 uart1 11
//   0x15100000 pwm 17        0x15200140 usb dev 47    0x15300000 watchdog 3
//   0x15400000 iic 4         0x15508000 iis 5         0x15600000 gpio 23
//   0x15700040 rtc 19        0x15800000 adc 2         0x15900000 spi 6
//   0x15A00000 mmc 16
// Interrupts: PWM timer t 10 + t, DMA channel c 17 + c, IIC 27.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct running_machine;
struct _voxa_file;

// Level-0 messages reach the core log as "<cpu>: <text>"; others are dropped.
void gp32_log(running_machine *machine, int level, const char *format, ...) __attribute__((format(printf, 3, 4)));

void s3c240x_irq_raise(running_machine *machine, int n);
uint32_t s3c240x_clock_fclk();
uint32_t s3c240x_clock_hclk();
uint32_t s3c240x_clock_pclk();

// The 8 MB RAM at 0x0C000000, set by the address map.
extern uint32_t *gp32_ram;
constexpr uint32_t GP32_RAM_BASE = 0x0c000000, GP32_RAM_SIZE = 0x800000;

#define GP32_BLOCK(name)                                                  \
	uint32_t s3c240x_##name##_r(address_space *space, offs_t offset, uint32_t mem_mask); \
	void s3c240x_##name##_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
GP32_BLOCK(memcon)
GP32_BLOCK(usb_host)
GP32_BLOCK(irq)
GP32_BLOCK(dma)
GP32_BLOCK(clkpow)
GP32_BLOCK(lcd)
GP32_BLOCK(lcd_palette)
GP32_BLOCK(uart_0)
GP32_BLOCK(uart_1)
GP32_BLOCK(pwm)
GP32_BLOCK(usb_device)
GP32_BLOCK(watchdog)
GP32_BLOCK(iic)
GP32_BLOCK(iis)
GP32_BLOCK(gpio)
GP32_BLOCK(rtc)
GP32_BLOCK(adc)
GP32_BLOCK(spi)
GP32_BLOCK(mmc)
#undef GP32_BLOCK

void gp32_machine_start(running_machine *machine);
void gp32_machine_reset(running_machine *machine);
void gp32_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write);

// video/gp32.cpp
void s3c240x_lcd_start(running_machine *machine);   // allocates the LCD timer, clears the registers
void gp32_video_start(running_machine *machine);
uint32_t gp32_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
