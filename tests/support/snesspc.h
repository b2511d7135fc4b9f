// snesspc.h - the SNES sound unit on a machine of its own, for its tests and
// its bench: the SPC700 at 1,024,000 Hz on the unit's map, the unit, and a
// boot ROM of ours in region "user5" that jumps to $0200.
#pragma once

#include "drux/audio/snes_snd.h"
#include "emu/addrmap.h"
#include "emu/cpu/spc700/spc700.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memdirect.h"
#include "emu/sound.h"
#include "emu/timer.h"
#include "testmachine.h"

#include <cstring>
#include <vector>

// clang-format off
ADDRESS_MAP_START(snesspc_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x00ef) AM_DEVREADWRITE("spc700", spc_ram_r, spc_ram_w)
	AM_RANGE(0x00f0, 0x00ff) AM_DEVREADWRITE("spc700", spc_io_r, spc_io_w)
	AM_RANGE(0x0100, 0xffbf) AM_DEVREADWRITE("spc700", spc_ram_100_r, spc_ram_100_w)
	AM_RANGE(0xffc0, 0xffff) AM_DEVREADWRITE("spc700", spc_ipl_r, spc_ram_100_w)
ADDRESS_MAP_END

MCONFIG_START(snesspc_config)
	MCONFIG_CPU_ADD("soundcpu", spc700_get_info, 1024000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, snesspc_map)
	MCONFIG_SOUND_ADD("spc700", SOUND_SNES, 0)
MCONFIG_END
// clang-format on

// The boot ROM: JMP $0200, the rest 0xEE, the reset vector at $FFC0.
inline std::vector<uint8_t> snesspc_boot_rom()
{
	std::vector<uint8_t> rom(0x40, 0xee);
	rom[0] = 0x5f;
	rom[1] = 0x00;
	rom[2] = 0x02;
	rom[0x3e] = 0xc0;
	rom[0x3f] = 0xff;
	return rom;
}

// The SNES machine's opcode fetch: from the audio RAM below $FFC0, through
// the boot ROM handler above.
inline offs_t snesspc_direct_update(address_space *space, offs_t address, direct_access_data *direct)
{
	if ((address & 0xffff) >= 0xffc0)
		return address;
	direct->raw = direct->decrypted = spc_ram_pointer(machine_find_device(space->machine, "spc700"));
	direct->bytemask = 0xffff;
	direct->bytestart = 0;
	direct->byteend = 0xffbf;
	return ~offs_t(0);
}

// Starts the machine of snesspc_config with its streams (the boot ROM in
// place before the unit starts), puts code at $0200 and resets; returns the
// unit's state and a stop timer for run_until in *stop.
inline spc_unit_state *snesspc_boot(test_machine &tm, const std::vector<uint8_t> &code, emu_timer **stop)
{
	tm.capture_log().start_steps({ "state", "generic_audio", "timers", "streams", "memory", "scheduler" });
	memory_region_alloc(tm, "user5", 0x100, 0);
	const std::vector<uint8_t> rom = snesspc_boot_rom();
	std::memcpy(memory_region_base(tm, "user5"), rom.data(), rom.size());
	tm.start_devices();
	*stop = timer_alloc(tm, nullptr, nullptr, __FILE__, __LINE__, "snesspc_stop");
	memory_set_direct_update_handler(device_get_space(tm.device("soundcpu"), ADDRESS_SPACE_PROGRAM), snesspc_direct_update);
	spc_unit_state *s = spc_unit_get_state(tm.device("spc700"));
	std::memcpy(s->ram + 0x200, code.data(), code.size());
	tm.reset();
	return s;
}
