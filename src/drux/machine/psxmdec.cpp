// psxmdec.cpp - the PlayStation motion decoder.
#include "psxmdec.h"

psx_mdec_state psx_mdec;

void psx_mdec_init(running_machine *) {}
void psx_mdec_reset(running_machine *) {}
void psx_mdec_state_register(running_machine *) {}
void psx_mdec_postload(running_machine *) {}
uint32_t psx_mdec_r(address_space *, offs_t, uint32_t) { return 0; }
void psx_mdec_w(address_space *, offs_t, uint32_t, uint32_t) {}
void mdec0_write(running_machine *, uint32_t, int32_t) {}
void mdec1_read(running_machine *, uint32_t, int32_t) {}
uint32_t mdec_decode_macroblock(uint32_t address) { return address; }
void mdec_build_idct_table() {}
