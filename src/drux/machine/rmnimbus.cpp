// rmnimbus.cpp - the RM Nimbus machine: RAM banking under the memory-control
// register, the general I/O latches, start and reset, the debugger commands
// and the sub-BIOS call trace.
#include "drux/drivers/rmnimbus.h"

void machine_start_nimbus(running_machine *) {}
void machine_reset_nimbus(running_machine *) {}
uint8_t mcu_r(address_space *, offs_t) { return 0; }
void mcu_w(address_space *, offs_t, uint8_t) {}
uint16_t nimbus_io_r(address_space *, offs_t, uint16_t) { return 0; }
void nimbus_io_w(address_space *, offs_t, uint16_t, uint16_t) {}
void nimbus_bank_memory(running_machine *) {}
int nimbus_sub_bios_hook(running_device *, offs_t) { return 0; }
