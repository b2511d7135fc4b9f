// macparts.h - a small machine for the Macintosh's ADB, Mac II video and
// ASC files: the driver state, the two VIAs wired as on the Mac II, the
// ASC's DACs, a 640 x 480 RGB screen, the ADB keyboard and mouse ports, a
// CPU that idles. The model code comes from the test.
#pragma once

#include "systest.h"

#include "drux/drivers/mac.h"
#include "emu/inptport.h"
#include "emu/machine/via6522.h"
#include "emu/sound/dmadac.h"
#include "testcpu.h"

#include <memory>
#include <vector>

namespace macparts {

inline int &model()
{
	static int code = MODEL_MAC_SE;
	return code;
}

inline void start(running_machine *machine)
{
	mac_state *mac = mac_get_state(machine);
	mac->mac_model = model();
	mac->via1 = machine_find_device(machine, "via6522_0");
	mac->via2 = machine_find_device(machine, "via6522_1");
	mac->adb_timer = timer_alloc(machine, mac_adb_tick, nullptr, __FILE__, __LINE__, "mac_adb_tick");
	mac_asc_start(machine);
}

inline void reset(running_machine *machine)
{
	mac_adb_reset(machine);
	mac_get_state(machine)->slot_irqs = 0xff;
}

inline uint32_t no_update(running_device *, bitmap_t *, const rectangle *) { return 0; }

const via6522_interface via1_intf = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(mac_adb_cb2_r),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(mac_adb_cb2_w),
	DEVCB_NULL
};
const via6522_interface via2_intf = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL
};

MCONFIG_START(config)
	MCONFIG_DRIVER_DATA(mac_state::alloc)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 1000000)
	MCONFIG_MACHINE_START(start)
	MCONFIG_MACHINE_RESET(reset)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(1430 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(1024, 768)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_PALETTE_LENGTH(256)
	MCONFIG_VIDEO_UPDATE(no_update)
	MCONFIG_DEVICE_ADD("via6522_0", VIA6522, 1000000)
	MCONFIG_DEVICE_CONFIG(via1_intf)
	MCONFIG_DEVICE_ADD("via6522_1", VIA6522, 1000000)
	MCONFIG_DEVICE_CONFIG(via2_intf)
	MCONFIG_SPEAKER_STANDARD_STEREO("lspeaker", "rspeaker")
	MCONFIG_SOUND_ADD("ascal", SOUND_DMADAC, 0)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 1.0)
	MCONFIG_SOUND_ADD("ascar", SOUND_DMADAC, 0)
	MCONFIG_SOUND_ROUTE(0, "rspeaker", 1.0)
MCONFIG_END

#define MACPARTS_KEY(mask, item) PORT_BIT(mask, 0, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
// ADB codes 0x00 (A), 0x01 (S), 0x37 (Command), 0x38 (Shift).
INPUT_PORTS_START(ports)
	PORT_START("KEY0") MACPARTS_KEY(0x0001, A) MACPARTS_KEY(0x0002, S)
	PORT_START("KEY1")
	PORT_START("KEY2")
	PORT_START("KEY3") MACPARTS_KEY(0x0080, LALT) MACPARTS_KEY(0x0100, LSHIFT)
	PORT_START("KEY4")
	PORT_START("KEY5")
	PORT_START("MOUSE0") PORT_BIT(0x01, 0, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_M))
	PORT_START("MOUSE1")
	PORT_START("MOUSE2")
INPUT_PORTS_END
// clang-format on

const game_driver driver = { "src/drux/drivers/testsys", "0", "macparts", "macparts", "2024", "Test",
	                         config, INPUT_PORTS_NAME(ports), nullptr, nullptr, nullptr, 0 };

// The machine of a model.
inline std::unique_ptr<sys_machine> boot(int code)
{
	model() = code;
	return std::make_unique<sys_machine>(&driver, sys_setup());
}

} // namespace macparts
