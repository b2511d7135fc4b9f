// coco_pak.h - the Program PAK boards of the CoCo and Dragon slots: the
// plain one, which only starts its cartridge (the CART line pulsed at reset
// while "CARTAUTO" is on), and the banked one, whose write to 0xFF40 picks
// the 16 KB bank of the image shown in every 16 KB piece of "cart".
#pragma once

#include "emu/devintrf.h"

void coco_pak_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void coco_pak_banked16k_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define COCO_CARTRIDGE_PCB_PAK coco_pak_get_info
#define COCO_CARTRIDGE_PCB_PAK_BANKED16K coco_pak_banked16k_get_info
