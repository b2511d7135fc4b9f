// pc8801.h - the PC-8801 machine: ports, interrupts, the floppy sub-system
// link and the main CPU's banking.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <cstdint>

// Declares the entry points a driver connects to run the machine: start and reset, the interrupt
// sources, the port handlers of the main CPU and the link to the floppy sub-system. Handlers get
// an address space or a device and find the shared pc88_state through its machine. A start
// function has to come first, since reset relies on the devices and the extension memory it sets
// up.
void pc8801_machine_start(running_machine *machine);
void pc8801sr_machine_start(running_machine *machine);
void pc8801_machine_reset(running_machine *machine);
void pc8801sr_machine_reset(running_machine *machine);
void pc8801_vrtc_irq(running_device *device);
void pc8801_sound_irq(running_device *device, int level);

// Each side reads what the other last wrote, so these four functions only work as a set.
uint8_t pc8801_main_pc_r(running_device *device, offs_t offset);
void pc8801_main_pc_w(running_device *device, offs_t offset, uint8_t data);
uint8_t pc8801_sub_pc_r(running_device *device, offs_t offset);
void pc8801_sub_pc_w(running_device *device, offs_t offset, uint8_t data);
uint8_t pc8801_ppi0_pb_r(running_device *device, offs_t offset);
uint8_t pc8801_ppi1_pb_r(running_device *device, offs_t offset);
uint8_t pc8801_ym_port_r(running_device *device, offs_t offset);

void pc88_rtc_w(address_space *space, offs_t offset, uint8_t data);
void pc88sr_outport_30(address_space *space, offs_t offset, uint8_t data);
uint8_t pc88sr_inport_31(address_space *space, offs_t offset);
void pc88sr_outport_31(address_space *space, offs_t offset, uint8_t data);
uint8_t pc88sr_inport_32(address_space *space, offs_t offset);
void pc88sr_outport_32(address_space *space, offs_t offset, uint8_t data);
uint8_t pc88sr_inport_40(address_space *space, offs_t offset);
void pc88sr_outport_40(address_space *space, offs_t offset, uint8_t data);
uint8_t pc8801_inport_70(address_space *space, offs_t offset);
void pc8801_outport_70(address_space *space, offs_t offset, uint8_t data);
uint8_t pc88sr_inport_71(address_space *space, offs_t offset);
void pc88sr_outport_71(address_space *space, offs_t offset, uint8_t data);
void pc8801_outport_78(address_space *space, offs_t offset, uint8_t data);
// Offset bit 0 chooses between control (0) and bank (1). Reads return a decoded status, not the
// bytes last written.
uint8_t pc88_extmem_r(address_space *space, offs_t offset);
void pc88_extmem_w(address_space *space, offs_t offset, uint8_t data);
void pc8801_write_interrupt_level(address_space *space, offs_t offset, uint8_t data);
void pc8801_write_interrupt_mask(address_space *space, offs_t offset, uint8_t data);
uint8_t pc88_kanji_r(address_space *space, offs_t offset);
void pc88_kanji_w(address_space *space, offs_t offset, uint8_t data);
uint8_t pc88_kanji2_r(address_space *space, offs_t offset);
void pc88_kanji2_w(address_space *space, offs_t offset, uint8_t data);
// Reading has a side effect: it pulses the floppy controller's TC line.
uint8_t pc8801fd_upd765_tc(address_space *space, offs_t offset);
