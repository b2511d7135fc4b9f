// vcc.cpp - the Fidelity Talking Chess Challenger (model VCC), begun: a Z80
// with its program ROMs, 1 KB of RAM and an 8255 driving the four digit
// latches, the LEDs and an S14001A speech chip; the generic terminal's
// screen is shown and its keyboard does nothing.
//
//   0000-2FFF ROM    4000-43FF RAM (mirrored to 5FFF)    I/O 0-3 (mirror FC): 8255
//
//   8255 A out: speech word (bits 5-0) and start (bit 7); bits 6-0 to the
//               digit latches the select byte's bits 2-5 pick
//   8255 B out: LEDs (bits 3-2, when bit 0 is set), digit select (AND 3D)
//   8255 C out: speech reset (bit 7)
//   8255 B in:  0x80 while the speech chip speaks;  C in: 0xFF
//
// Its files:
//   tests  tests/drux/drivers/test_speech.cpp
#include "drux/machine/terminal.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/s14001a.h"
#include "emu/state.h"

#include <cstring>

namespace {

struct vcc_latches
{
	uint8_t digit[4];      // 7 bits each
	uint8_t digit_select;
	uint8_t speech_reset;
	uint8_t led;
};

vcc_latches vcc;

running_device *vcc_speech(running_device *device) { return machine_find_device(device->machine, "speech"); }

void vcc_ppi_pa_w(running_device *device, uint32_t, uint8_t data)
{
	running_device *speech = vcc_speech(device);
	s14001a_set_volume(speech, 15);
	s14001a_word_w(speech, data & 0x3f);
	s14001a_start_w(speech, (data >> 7) & 1);
	for (int n = 0; n < 4; n++)
		if (vcc.digit_select & (0x04 << n))
			vcc.digit[n] = data & 0x7f;
}

void vcc_ppi_pb_w(running_device *, uint32_t, uint8_t data)
{
	if (data & 0x01)
		vcc.led = data & 0x0c;
	vcc.digit_select = data & 0x3d;
}

void vcc_ppi_pc_w(running_device *, uint32_t, uint8_t data) { vcc.speech_reset = data & 0x80; }

uint8_t vcc_ppi_pb_r(running_device *device, uint32_t) { return s14001a_busy_r(vcc_speech(device)) ? 0x80 : 0x00; }
uint8_t vcc_ppi_pc_r(running_device *, uint32_t) { return 0xff; }

void vcc_machine_start(running_machine *machine)
{
	state_register_entry(machine, "globals", nullptr, 0, "vcc.digit", vcc.digit, 1, 4, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "vcc.digit_select", &vcc.digit_select, 1, 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "vcc.speech_reset", &vcc.speech_reset, 1, 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "vcc.led", &vcc.led, 1, 1, __FILE__, __LINE__);
}

void vcc_machine_reset(running_machine *) { std::memset(&vcc, 0, sizeof(vcc)); }

const i8255a_interface vcc_ppi = { DEVCB_NULL, DEVCB_HANDLER(vcc_ppi_pb_r), DEVCB_HANDLER(vcc_ppi_pc_r),
	                               DEVCB_HANDLER(vcc_ppi_pa_w), DEVCB_HANDLER(vcc_ppi_pb_w),
	                               DEVCB_HANDLER(vcc_ppi_pc_w) };
const terminal_interface vcc_terminal_intf = { DEVCB_NULL };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(vcc_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x2fff) AM_ROM
	AM_RANGE(0x4000, 0x43ff) AM_MIRROR(0x1c00) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(vcc_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x03) AM_MIRROR(0xfc) AM_DEVREADWRITE("vcc_ppi8255", i8255a_r, i8255a_w)
ADDRESS_MAP_END

INPUT_PORTS_START(vcc)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(vcc_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vcc_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, vcc_io)
	MCONFIG_QUANTUM_TIME(16666666666666LL)
	MCONFIG_MACHINE_START(vcc_machine_start)
	MCONFIG_MACHINE_RESET(vcc_machine_reset)
	MCONFIG_DEVICE_ADD("vcc_ppi8255", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(vcc_ppi)
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, vcc_terminal_intf)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speech", SOUND_S14001A, 25000)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
MCONFIG_END

ROM_START(vcc)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("101-32103.bin", 0x0000, 0x1000, "")
	ROM_LOAD("vcc2.bin", 0x1000, 0x1000, "")
	ROM_LOAD("vcc3.bin", 0x2000, 0x1000, "")
	ROM_REGION(0x2000, "speech", ROMREGION_ERASEFF)
	ROM_LOAD("vcc-engl.bin", 0x0000, 0x1000, "")
ROM_END

extern const game_driver driver_vcc;
const game_driver driver_vcc = { "src/drux/drivers/vcc.cpp", "0", "vcc", "Talking Chess Challenger (model VCC)", "1982",
	                             "Fidelity Electronics", vcc_machine_config, INPUT_PORTS_NAME(vcc), nullptr,
	                             ROM_NAME(vcc), nullptr, GAME_NOT_WORKING };
