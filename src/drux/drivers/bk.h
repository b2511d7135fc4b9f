// bk.h - the Elektronika BK-0010 family: the handlers of its register page,
// the keyboard scan and the 512 x 256 bitmap with its roll register, shared
// by the records (drivers/bk.cpp) and the machine code (machine/bk.cpp).
//
//   177660 (0xFFB0)  keyboard status: bit 6 interrupt enable, bit 7 ready
//   177662 (0xFFB2)  key code (reading it clears the pending key)
//   177664 (0xFFB4)  roll register; 728 (01330) shows video line 0 on top
//   177716 (0xFFCE)  0x8080 | 0x40 while a key is pending | 0x20 tape >= 0
//   177130 (0xFE58)  floppy drive select (FDD and BK-0011M; recorded only)
//   177132 (0xFE5A)  floppy data (reads 0)
#pragma once

#include "emu/driver.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// The video RAM (0x4000-0x7FFF) the address map hands over.
extern uint8_t *bk0010_video_ram;

void bk0010_machine_start(running_machine *machine);
void bk0010_machine_reset(running_machine *machine);
uint32_t bk0010_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

uint16_t bk_key_state_r(address_space *space, offs_t offset, uint16_t mem_mask);
void bk_key_state_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t bk_key_code_r(address_space *space, offs_t offset, uint16_t mem_mask);
uint16_t bk_vid_scrool_r(address_space *space, offs_t offset, uint16_t mem_mask);
void bk_vid_scrool_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t bk_key_press_r(address_space *space, offs_t offset, uint16_t mem_mask);
void bk_key_press_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t bk_floppy_cmd_r(address_space *space, offs_t offset, uint16_t mem_mask);
void bk_floppy_cmd_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t bk_floppy_data_r(address_space *space, offs_t offset, uint16_t mem_mask);
void bk_floppy_data_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

// The drive the last floppy command selected: 0-3, -1 for none.
int8_t bk_selected_drive();
