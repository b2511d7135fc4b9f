// wswan.h - the WonderSwan display: one line at a time into the machine's
// temporary bitmap (224 x 224, the 144 display lines at rows 40-183, or at
// columns 40-183 when vertical), background, sprites, foreground with its
// window, priority sprites; 4- and 16-colour tiles, planar or packed, mono
// shades or the 12-bit palette RAM at 0xFE00 (wscolor).
#pragma once

#include "emu/machine.h"

#include <cstdint>

// Draws the current line (below 144).
void wswan_refresh_scanline(running_machine *machine);

void wswan_palette_init(running_machine *machine, const uint8_t *color_prom);
void wscolor_palette_init(running_machine *machine, const uint8_t *color_prom);
