// wswan.h - the WonderSwan and WonderSwan Color system records.
//
// Its files:
//   machine     src/drux/machine/wswan.* (ports, banking, timers, DMA, cartridge)
//   video       src/drux/video/wswan.* (line renderer, palettes)
//   sound       src/drux/audio/wswan.*
//   tests       tests/drux/drivers/test_wswan.cpp
//   benchmark   bench/bench_wswan.cpp
#pragma once

#include "emu/mconfig.h"

extern const machine_config_token wswan_machine_config[];
extern const machine_config_token wscolor_machine_config[];
