// n64.cpp - the Nintendo 64: a VR4300 at 93.75 MHz and the RSP at 62.5 MHz
// around the RCP's interfaces, the PIF boot ROM and the cartridge.
//
//   00000000-007FFFFF  RDRAM
//   03F00000-03F00027  RDRAM registers
//   04000000-04000FFF  RSP DMEM      04001000-04001FFF  RSP IMEM
//   04040000-040FFFFF  SP registers  04100000-041FFFFF  DP registers
//   04300000-048FFFFF  MI, VI, AI, PI, RI, SI registers, 1 MB each
//   10000000-13FFFFFF  cartridge ROM ("user2")
//   1FC00000-1FC007BF  PIF boot ROM ("user1")
//   1FC007C0-1FC007FF  PIF RAM
#include "drux/drivers/n64.h"

#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/machine/n64.h"
#include "drux/softlist.h"
#include "drux/video/n64.h"
#include "emu/cpu/mips/mips3com.h"
#include "emu/cpu/mips/mips3drc.h"
#include "emu/cpu/rsp/rspcore.h"
#include "emu/cpu/rsp/rspdrc.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dmadac.h"
#include "emu/video.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t CART_REGION_SIZE = 0x4000000;

} // namespace

void n64_cart_swap(uint8_t *dst, uint32_t length)
{
	// 40 12 37 80: little-endian words, already in host order
	if (dst[0] == 0x40 && dst[1] == 0x12 && dst[2] == 0x37 && dst[3] == 0x80)
		return;
	const bool byteswapped = dst[0] == 0x37 && dst[1] == 0x80;
	for (uint32_t i = 0; i < length; i += 4)
	{
		uint8_t *g = dst + i;
		const uint8_t b0 = g[0], b1 = g[1], b2 = g[2], b3 = g[3];
		if (byteswapped)
		{
			g[0] = b2;
			g[1] = b3;
			g[2] = b0;
			g[3] = b1;
		}
		else
		{
			g[0] = b3;
			g[1] = b2;
			g[2] = b1;
			g[3] = b0;
		}
	}
}

// A cartridge is loaded whole into the region or refused; a refused one
// leaves the region as it was.
int n64_cart_load(running_device *image)
{
	uint8_t *dst = memory_region_base(image->machine, "user2");
	uint32_t length;
	if (image_software_entry(image) != nullptr)
	{
		const uint32_t listed = image_software_region_length(image, "rom");
		if (listed > CART_REGION_SIZE)
		{
			char message[100];
			std::snprintf(message, sizeof(message), "The cartridge is %u bytes long; the slot holds at most %u bytes",
			              unsigned(listed), unsigned(CART_REGION_SIZE));
			image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, message);
			return 1;
		}
		length = listed;
		if (length > 0)
			std::memcpy(dst, image_software_region_base(image, "rom"), length);
	}
	else
	{
		// the header and the boot code fill the first 4K
		if (image_check_length(image, 0x1000, CART_REGION_SIZE) != 0)
			return 1;
		length = image_file_read(image, dst, CART_REGION_SIZE);
	}
	n64_cart_swap(dst, length);
	logerror("cart length = %d\n", int(length));
	return 0;
}

void n64_vblank_interrupt(running_device *device)
{
	n64_raise_interrupt(device->machine, MI_INTR_VI);
}

namespace {

/* ----- address maps ----- */

// clang-format off
ADDRESS_MAP_START(n64_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x007fffff) AM_RAM AM_BASE(&rdram)
	AM_RANGE(0x03f00000, 0x03f00027) AM_READWRITE(n64_rdram_reg_r, n64_rdram_reg_w)
	AM_RANGE(0x04000000, 0x04000fff) AM_RAM AM_SHARE("dmem")
	AM_RANGE(0x04001000, 0x04001fff) AM_READWRITE(n64_imem_r, n64_imem_w)
	AM_RANGE(0x04040000, 0x040fffff) AM_DEVREADWRITE("rsp", n64_sp_reg_r, n64_sp_reg_w)
	AM_RANGE(0x04100000, 0x041fffff) AM_DEVREADWRITE("rsp", n64_dp_reg_r, n64_dp_reg_w)
	AM_RANGE(0x04300000, 0x043fffff) AM_READWRITE(n64_mi_reg_r, n64_mi_reg_w)
	AM_RANGE(0x04400000, 0x044fffff) AM_READWRITE(n64_vi_reg_r, n64_vi_reg_w)
	AM_RANGE(0x04500000, 0x045fffff) AM_READWRITE(n64_ai_reg_r, n64_ai_reg_w)
	AM_RANGE(0x04600000, 0x046fffff) AM_READWRITE(n64_pi_reg_r, n64_pi_reg_w)
	AM_RANGE(0x04700000, 0x047fffff) AM_READWRITE(n64_ri_reg_r, n64_ri_reg_w)
	AM_RANGE(0x04800000, 0x048fffff) AM_READWRITE(n64_si_reg_r, n64_si_reg_w)
	AM_RANGE(0x10000000, 0x13ffffff) AM_ROM AM_REGION("user2", 0)
	AM_RANGE(0x1fc00000, 0x1fc007bf) AM_ROM AM_REGION("user1", 0)
	AM_RANGE(0x1fc007c0, 0x1fc007ff) AM_READWRITE(n64_pif_ram_r, n64_pif_ram_w)
ADDRESS_MAP_END

ADDRESS_MAP_START(rsp_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x00000fff) AM_RAM AM_SHARE("dmem") AM_BASE(&rsp_dmem)
	AM_RANGE(0x00001000, 0x00001fff) AM_RAM AM_SHARE("imem") AM_BASE(&rsp_imem)
	AM_RANGE(0x04000000, 0x04000fff) AM_RAM AM_SHARE("dmem")
	AM_RANGE(0x04001000, 0x04001fff) AM_RAM AM_SHARE("imem")
ADDRESS_MAP_END

/* ----- input ports ----- */

#define N64_PAD(p) \
	PORT_START("P" #p) \
	PORT_BIT(0x8000, 0, BUTTON1) PORT_NAME("P" #p " Button A") PORT_PLAYER(p) \
	PORT_BIT(0x4000, 0, BUTTON2) PORT_NAME("P" #p " Button B") PORT_PLAYER(p) \
	PORT_BIT(0x2000, 0, BUTTON3) PORT_NAME("P" #p " Button Z") PORT_PLAYER(p) \
	PORT_BIT(0x1000, 0, START) PORT_NAME("P" #p " Start") PORT_PLAYER(p) \
	PORT_BIT(0x0800, 0, JOYSTICK_UP) PORT_NAME("P" #p " Joypad \xe2\x86\x91") PORT_PLAYER(p) \
	PORT_BIT(0x0400, 0, JOYSTICK_DOWN) PORT_NAME("P" #p " Joypad \xe2\x86\x93") PORT_PLAYER(p) \
	PORT_BIT(0x0200, 0, JOYSTICK_LEFT) PORT_NAME("P" #p " Joypad \xe2\x86\x90") PORT_PLAYER(p) \
	PORT_BIT(0x0100, 0, JOYSTICK_RIGHT) PORT_NAME("P" #p " Joypad \xe2\x86\x92") PORT_PLAYER(p) \
	PORT_BIT(0x00c0, 0, UNUSED) \
	PORT_BIT(0x0020, 0, BUTTON4) PORT_NAME("P" #p " Button L") PORT_PLAYER(p) \
	PORT_BIT(0x0010, 0, BUTTON5) PORT_NAME("P" #p " Button R") PORT_PLAYER(p) \
	PORT_BIT(0x0008, 0, BUTTON6) PORT_NAME("P" #p " Button C \xe2\x86\x91") PORT_PLAYER(p) \
	PORT_BIT(0x0004, 0, BUTTON7) PORT_NAME("P" #p " Button C \xe2\x86\x93") PORT_PLAYER(p) \
	PORT_BIT(0x0002, 0, BUTTON8) PORT_NAME("P" #p " Button C \xe2\x86\x90") PORT_PLAYER(p) \
	PORT_BIT(0x0001, 0, BUTTON9) PORT_NAME("P" #p " Button C \xe2\x86\x92") PORT_PLAYER(p) \
	PORT_START("P" #p "_ANALOG_X") \
	PORT_BIT(0xff, 0x80, AD_STICK_X) PORT_MINMAX(0x00, 0xff) PORT_SENSITIVITY(30) PORT_KEYDELTA(30) PORT_PLAYER(p) \
	PORT_START("P" #p "_ANALOG_Y") \
	PORT_BIT(0xff, 0x80, AD_STICK_Y) PORT_MINMAX(0x00, 0xff) PORT_SENSITIVITY(30) PORT_KEYDELTA(30) PORT_PLAYER(p) \
	PORT_REVERSE

INPUT_PORTS_START(n64)
	N64_PAD(1)
	N64_PAD(2)
INPUT_PORTS_END

/* ----- machine configuration ----- */

const mips3_config n64_vr4300_config = {16384, 8192, 62500000};

MCONFIG_START(n64_machine_config)
	MCONFIG_DRIVER_DATA(_n64_state::alloc)

	MCONFIG_CPU_ADD("maincpu", vr4300be_get_info, 93750000)
	MCONFIG_DEVICE_CONFIG(n64_vr4300_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, n64_map)
	MCONFIG_CPU_VBLANK_INT("screen", n64_vblank_interrupt)

	MCONFIG_CPU_ADD("rsp", rsp_get_info, 62500000)
	MCONFIG_DEVICE_CONFIG(n64_rsp_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, rsp_map)

	MCONFIG_MACHINE_START(n64_machine_start)
	MCONFIG_MACHINE_RESET(n64_machine_reset)
	MCONFIG_QUANTUM_TIME(1666666666LL)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(640, 525)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 239)
	MCONFIG_SCREEN_REFRESH_PERIOD(16666666666666666LL)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_PALETTE_LENGTH(4096)
	MCONFIG_VIDEO_START(n64_video_start)
	MCONFIG_VIDEO_UPDATE(n64_video_update)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("dac1", SOUND_DMADAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "lspeaker", 1.0)
	MCONFIG_SOUND_ADD("dac2", SOUND_DMADAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "rspeaker", 1.0)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("v64,z64,rom,n64,bin")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("n64_cart")
	MCONFIG_CARTSLOT_LOAD(n64_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "n64")
MCONFIG_END
// clang-format on

/* ----- ROM set ----- */

ROM_START(n64)
	ROM_REGION(0x800000, "maincpu", ROMREGION_ERASEFF)
	ROM_REGION32_BE(0x800, "user1", 0)
	ROM_LOAD("pifdata.bin", 0x0000, 0x0800, CRC(5ec82be9) SHA1(9174eadc0f0ea2654c95fd941406ab46b9dc9bdd))
	ROM_REGION32_BE(0x4000000, "user2", ROMREGION_ERASEFF)
	ROM_REGION16_BE(0x80, "normpoint", 0)
	ROM_LOAD("normpnt.rom", 0x00, 0x80, CRC(e7f2a005) SHA1(c27b4a364a24daeee6e99fd286753fd6216362b4))
	ROM_REGION16_BE(0x80, "normslope", 0)
	ROM_LOAD("normslp.rom", 0x00, 0x80, CRC(4f2ae525) SHA1(eab43f8cc52c8551d9cff6fced18ef80eaba6f05))
ROM_END

} // namespace

/* ----- system record ----- */

extern const game_driver driver_n64;
const game_driver driver_n64 = {"src/drux/drivers/n64.cpp", "0", "n64", "Nintendo 64", "1996", "Nintendo",
                                n64_machine_config, INPUT_PORTS_NAME(n64), nullptr, ROM_NAME(n64), nullptr,
                                GAME_NOT_WORKING | GAME_IMPERFECT_SOUND | GAME_IMPERFECT_GRAPHICS};
