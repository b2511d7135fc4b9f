// esq1.cpp - the Ensoniq ESQ-1 synthesizer: a 6809 running its operating
// system from a 64 KB ROM (its lower half seen 4 KB at a time at 0x7000,
// paged by the DUART's output port), the ES5503's 32 oscillators playing
// 128 KB of wave ROM, and a 68681 DUART to the front panel. The panel is
// not drawn: what the system sends it on channel B is printed on standard
// output.
//
// Its files:
//   chips  src/emu/machine/duart68681.*, src/emu/sound/es5503.*
//   tests  tests/drux/drivers/test_esq1.cpp, tests/support/esq1rom.h
//   bench  bench/dec_talk.h
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/machine/duart68681.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/es5503.h"
#include "emu/video.h"

#include <cstdio>

namespace {

void esq1_select_page(running_machine *machine, uint8_t data)
{
	memory_set_bankptr(machine, "osbank", memory_region_base(machine, "osrom") + ((data >> 1) & 7) * 0x1000);
}

void esq1_machine_reset(running_machine *machine)
{
	es5503_set_base(machine_find_device(machine, "es5503"), memory_region_base(machine, "ensoniq"));
	memory_set_bankptr(machine, "osbank", memory_region_base(machine, "osrom"));
}

void esq1_video_start(running_machine *) {}
uint32_t esq1_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }

void esq1_doc_irq(running_device *, int) {}
uint8_t esq1_adc_read(running_device *, offs_t) { return 0x80; }

void esq1_duart_irq(running_device *device, int, uint8_t)
{
	cpu_queue_input_line(machine_find_device(device->machine, "maincpu"), 0, HOLD_LINE);
}

// The panel's bytes: channel B only, and no zero.
void esq1_duart_tx(running_device *, int channel, uint8_t data)
{
	if (channel == 1 && data != 0)
		std::printf("[%d]: %02x %c\n", channel, data, data);
}

uint8_t esq1_duart_input(running_device *) { return 0; }

void esq1_duart_output(running_device *device, uint8_t data) { esq1_select_page(device->machine, data); }

const duart68681_config esq1_duart_config = { esq1_duart_irq, esq1_duart_tx, esq1_duart_input, esq1_duart_output,
	                                          500000, 500000, 1000000, 1000000 };
const es5503_interface esq1_es5503_interface = { esq1_doc_irq, esq1_adc_read, nullptr };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(esq1_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x1fff) AM_RAM
	AM_RANGE(0x4000, 0x5fff) AM_RAM
	AM_RANGE(0x6000, 0x63ff) AM_DEVREADWRITE("es5503", es5503_r, es5503_w)
	AM_RANGE(0x6400, 0x640f) AM_DEVREADWRITE("duart", duart68681_r, duart68681_w)
	AM_RANGE(0x7000, 0x7fff) AM_READ_BANK("osbank")
	AM_RANGE(0x8000, 0xffff) AM_ROM AM_REGION("osrom", 0x8000)
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(esq1_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6809e_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, esq1_map)
	MCONFIG_MACHINE_RESET(esq1_machine_reset)

	MCONFIG_DEVICE_ADD("duart", DUART68681, 40000000)
	MCONFIG_DEVICE_CONFIG(esq1_duart_config)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(320, 240)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 1, 239)
	MCONFIG_VIDEO_START(esq1_video_start)
	MCONFIG_VIDEO_UPDATE(esq1_video_update)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("es5503", SOUND_ES5503, 7000000)
	MCONFIG_SOUND_CONFIG(esq1_es5503_interface)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 1.0)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 1.0)
MCONFIG_END

ROM_START(esq1)
	ROM_REGION(0x10000, "osrom", ROMREGION_ERASEFF)
	ROM_LOAD("3p5lo.bin", 0x0000, 0x8000, CRC(ed001ad8))
	ROM_LOAD("3p5hi.bin", 0x8000, 0x8000, CRC(332c572f))

	ROM_REGION(0x20000, "ensoniq", ROMREGION_ERASE00)
	ROM_LOAD("esq1wavlo.bin", 0x0000, 0x8000, CRC(4d04ac87))
	ROM_LOAD("esq1wavhi.bin", 0x8000, 0x8000, CRC(94c554a3))
ROM_END

extern const game_driver driver_esq1;
const game_driver driver_esq1 = { "src/drux/drivers/esq1.cpp", "0", "esq1", "ESQ-1", "1987", "Ensoniq",
	                              esq1_machine_config, nullptr, nullptr, ROM_NAME(esq1), nullptr, GAME_NOT_WORKING };
