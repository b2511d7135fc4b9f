// amigachips.h - the Amiga's DMA chips on a bench: the chip-set core on a
// machine with 512 KB of chip RAM, a test CPU as "maincpu", Paula as "amiga"
// and the two drives of the floppy controller, without CIAs or a screen.
#pragma once

#include "drux/devices/flopdrv.h"
#include "drux/drivers/amiga.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "testcpu.h"
#include "testmachine.h"

#include <vector>

MCONFIG_START(amiga_chips_config)
	MCONFIG_DRIVER_DATA(amiga_state::alloc)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 7093790)
	MCONFIG_SOUND_ADD("amiga", SOUND_AMIGA, 3579545)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", amiga_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", amiga_floppy_config)
MCONFIG_END

constexpr uint32_t AMIGA_BENCH_CHIP_RAM = 0x80000;

// The machine, started with the sound streams (Paula's is read by the
// tests, not the sound core), then reset.
struct amiga_bench
{
	amiga_board_interface intf{ 0x7fffe, nullptr, nullptr, nullptr, nullptr, nullptr,
	                            nullptr, nullptr, nullptr, nullptr, 0 };
	std::vector<uint16_t> ram = std::vector<uint16_t>(AMIGA_BENCH_CHIP_RAM / 2);
	test_machine m{ amiga_chips_config };
	amiga_state *state = nullptr;

	explicit amiga_bench(bool fdc = false)
	{
		m.capture_log();
		m.start_with_streams();
		state = amiga_get_state(m);
		amiga_chipset_init(m, &intf);
		state->chip_ram = ram.data();
		state->chip_ram_size = AMIGA_BENCH_CHIP_RAM;
		if (fdc)
			amiga_fdc_init(m);
		m.reset();
		m.clear_log();
	}

	uint16_t &reg(int index) { return state->custom_regs[index]; }
	void set_long(int index, uint32_t value) { amiga_set_reg_long(state, index, value); }
	uint16_t &word(uint32_t address) { return ram[(address & (AMIGA_BENCH_CHIP_RAM - 1)) >> 1]; }
	void run_for(attotime t) { m.run_until(attotime_add(m.now(), t)); }
	void run_us(int64_t us) { run_for(attotime_make(0, us * (ATTOSECONDS_PER_SECOND / 1000000))); }
};
