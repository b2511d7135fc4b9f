// pce_cd.cpp - the PC Engine's CD-ROM interface: the system's entry points
// for it. Until the drive, ADPCM and CD audio are built the interface reads
// FFh, ignores writes and keeps its backup RAM locked (reads FFh).
#include "drux/machine/pce.h"

#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/respool.h"

#include <cstring>

namespace {

uint8_t *backup_ram;   // 2 KB of RAM, then 2 KB of FFh shown while locked

} // namespace

void pce_machine_start(running_machine *machine)
{
	backup_ram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x1000, __FILE__, __LINE__);
	std::memset(backup_ram + 0x800, 0xff, 0x800);
	memory_set_bankptr(machine, "bank10", backup_ram + 0x800);
}

uint8_t pce_cd_intf_r(address_space *, offs_t) { return 0xff; }
void pce_cd_intf_w(address_space *, offs_t, uint8_t) {}
void pce_cd_bram_w(address_space *, offs_t, uint8_t) {}
void pce_bram_nvram(running_machine *, _voxa_file *, int) {}
void pce_adpcm_vclk(running_device *) {}
