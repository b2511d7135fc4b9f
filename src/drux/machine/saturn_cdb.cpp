// saturn_cdb.cpp - the Saturn CD block.
#include "drux/machine/saturn_cdb.h"

namespace {

saturn_cdb_state cdb;

} // namespace

saturn_cdb_state *saturn_cdb_get_state() { return &cdb; }

void saturn_cdb_init(running_machine *machine)
{
	cdb = saturn_cdb_state();
	cdb.machine = machine;
	cdb.curfilter = 0xFF;
}

void cdblock_reset(running_machine *) {}
void cdblock_exit(running_machine *) {}
void cdblock_sector_tick(running_device *, void *, int32_t) {}
uint32_t stvcd_r(address_space *, offs_t, uint32_t) { return 0; }
void stvcd_w(address_space *, offs_t, uint32_t, uint32_t) {}
void cdblock_build_toc() {}
uint16_t cdblock_read_word() { return 0xFFFF; }
void cdblock_play_sector() {}
void cdblock_enter_directory(uint32_t) {}
void cdblock_load_directory(uint32_t, uint32_t) {}
