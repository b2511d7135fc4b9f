// pocketc.h - what the SC61860 pocket computers' records share with their
// machine and display code: the four families' latches, interface routines,
// NVRAM handlers, inits, LCD RAM handlers and display routines.
//
//   PC-1251 family: pc1245 pc1250 pc1251 pc1255 trs80pc3 pc1260 pc1261
//   PC-1401 family: pc1401 pc1402
//   PC-1403 family: pc1403 pc1403h (extension ROM "user1" behind an ASIC)
//   PC-1350:        RAM of 4, 12 or 20 KB from the RAM device
#pragma once

#include "emu/cpu/sc61860/sc61860.h"
#include "emu/memory.h"

#include <cstdint>

class running_machine;
struct _voxa_file;
struct bitmap_t;
struct rectangle;

// The latches of each family: the last port outputs and the power-up window.
struct pocketc_latches
{
	uint8_t outa, outb, outc;
	uint8_t asic[4];    // PC-1403: ASIC registers; 3 is the key strobe
	uint8_t power_up;   // 1 from machine start until a 1-second timer clears it
};
pocketc_latches &pc1251_latches();
pocketc_latches &pc1401_latches();
pocketc_latches &pc1403_latches();
pocketc_latches &pc1350_latches();

extern const sc61860_interface pc1251_config;
extern const sc61860_interface pc1401_config;
extern const sc61860_interface pc1403_config;
extern const sc61860_interface pc1350_config;

// Keyboard scans and port B inputs (the interface routines).
uint8_t pc1251_ina(running_device *device);
uint8_t pc1251_inb(running_device *device);
uint8_t pc1401_ina(running_device *device);
uint8_t pc1401_inb(running_device *device);
uint8_t pc1403_ina(running_device *device);
uint8_t pc1350_ina(running_device *device);
uint8_t pc1350_inb(running_device *device);

void pc1251_driver_init(running_machine *machine);
void pc1401_driver_init(running_machine *machine);
void pc1403_driver_init(running_machine *machine);
void pc1350_machine_start(running_machine *machine);

void pc1251_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write);
void pc1260_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write);
void pc1401_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write);
void pc1403_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write);
void pc1350_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write);

// The image every handler writes: the CPU's 96 internal bytes, then the
// block; a short file fills what it holds and leaves the rest 0.
void pocketc_nvram(running_machine *machine, _voxa_file *file, int read_or_write, uint8_t *block, uint32_t size,
                   const char *name);

uint8_t pc1403_asic_read(address_space *space, offs_t offset);
void pc1403_asic_write(address_space *space, offs_t offset, uint8_t data);

/* ----- LCD RAM and displays ----- */

uint8_t pc1251_lcd_read(address_space *space, offs_t offset);
void pc1251_lcd_write(address_space *space, offs_t offset, uint8_t data);
uint8_t pc1401_lcd_read(address_space *space, offs_t offset);
void pc1401_lcd_write(address_space *space, offs_t offset, uint8_t data);
uint8_t pc1403_lcd_read(address_space *space, offs_t offset);
void pc1403_lcd_write(address_space *space, offs_t offset, uint8_t data);
uint8_t pc1350_lcd_read(address_space *space, offs_t offset);
void pc1350_lcd_write(address_space *space, offs_t offset, uint8_t data);

// The LCD RAM arrays (PC-1251 and PC-1401 families 256 bytes, PC-1403 0xC0,
// PC-1350 0x1000).
uint8_t *pc1251_lcd_ram();
uint8_t *pc1401_lcd_ram();
uint8_t *pc1403_lcd_ram();
uint8_t *pc1350_lcd_ram();
// The PC-1350's keyboard strobe: LCD byte 0xE00.
uint8_t pc1350_keyboard_line_r();

void pocketc_palette_init(running_machine *machine, const uint8_t *color_prom);
void pocketc_video_start(running_machine *machine);
void pc1403_video_start(running_machine *machine);
uint32_t pc1251_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t pc1401_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t pc1403_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t pc1350_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// The colour-pair table: row c gives the unlit and lit colours of contrast c.
extern const uint8_t pocketc_colour_pairs[8][2];
extern const uint32_t pocketc_colours[6];
