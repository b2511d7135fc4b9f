// exidy.h - the Exidy Sorcerer: what drivers/exidy.cpp (maps, ports,
// configurations, ROM sets, records) and machine/exidy.cpp (port handlers,
// reset, cassette ticks, snapshot, quickload, screen) share.
//
// Its files:
//   chips   src/emu/machine/ay31015.* (UART), src/drux/machine/wd17xx.*,
//           ctronics.*; disks src/drux/formats/exi_dsk.*
//   tests   tests/drux/drivers/test_exidy.cpp, tests/support/exidyrom.h,
//           tests/drux/formats/test_exi_dsk.cpp
//
// All RAM and ROM lie in the 64 KB region "maincpu" at their CPU addresses;
// "bank1" (0000-07FF) is the region's 0000 (entry 0) or its E000 (entry 1,
// the system ROM, for 10 us after a reset).
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct emu_timer;

// The driver's variables, reset at machine start.
extern uint8_t exidy_fe;              // last write to port FE
extern uint8_t exidy_keyboard_line;   // port FE bits 0-3
extern running_device *exidy_uart;
extern emu_timer *exidy_cassette_timer;
extern int32_t exidy_cass_count, exidy_cass_level, exidy_cass_out_count, exidy_cass_out_phase, exidy_cass_so;

void driver_init_exidy(running_machine *machine);
void machine_start_exidy(running_machine *machine);
void machine_reset_exidy(running_machine *machine);
uint32_t video_update_exidy(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

uint8_t exidy_fc_r(address_space *space, offs_t offset);
void exidy_fc_w(address_space *space, offs_t offset, uint8_t data);
uint8_t exidy_fd_r(address_space *space, offs_t offset);
void exidy_fd_w(address_space *space, offs_t offset, uint8_t data);
uint8_t exidy_fe_r(address_space *space, offs_t offset);
void exidy_fe_w(address_space *space, offs_t offset, uint8_t data);
uint8_t exidy_ff_r(address_space *space, offs_t offset);
void exidy_ff_w(address_space *space, offs_t offset, uint8_t data);
uint8_t exidy_read_ff(address_space *space, offs_t offset);

// The 19,200 Hz cassette tick.
void exidy_cassette_tc(running_machine *machine, void *ptr, int32_t param);

int snapshot_load_exidy(running_device *image, const char *file_type, int file_size);
void quickload_execute_exidy(running_machine *machine, int start_address, int end_address, int execute_address,
                             int autorun);
