// dc_g1.cpp - the G1 bus and the GD-ROM drive's ATAPI interface.
#include "dc_g1.h"

dc_atapi_state atapi;

uint64_t dc_drux_gdrom_r(address_space *, offs_t, uint64_t) { return 0; }
void dc_drux_gdrom_w(address_space *, offs_t, uint64_t, uint64_t) {}
uint64_t dc_drux_g1_ctrl_r(address_space *, offs_t, uint64_t) { return 0; }
void dc_drux_g1_ctrl_w(address_space *, offs_t, uint64_t, uint64_t) {}
void atapi_init(running_machine *) {}
void atapi_reset(running_machine *) {}
void atapi_exit(running_machine *) {}
void atapi_xfer_end(running_machine *, void *, int32_t) {}
