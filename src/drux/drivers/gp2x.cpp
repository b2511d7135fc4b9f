// gp2x.cpp - the GP2X handheld, as far as its boot loader needs: the NAND
// flash read through its command, address and data ports, a serial port
// printing to standard output, the display controller's 16-bit registers
// and one frame buffer shown as 16-bit colour.
//
// The flash image is the whole "maincpu" region; a word pointer past its
// end reads 0xFF, as do address bytes wider than 8 bits.
#include "emu/cpu/arm7/arm7.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/video.h"

#include <cstdio>

namespace {

// This must equal the size of the "maincpu" region in each ROM set, because nand_word checks
// against this constant and not against the region's real length.
constexpr uint32_t NAND_SIZE = 0x600000;

// The 256 registers fill C0002800-C00029FF exactly: 128 bus words of two registers each.
uint16_t vidregs[256];
// Set by the address map and pointing at 01000000, so an offset into it is a bus address less
// 01000000.
uint32_t *gp2x_ram;
uint32_t timer_count;

// State of the flash port between bus accesses. nand_w sets the command and gathers the address;
// nand_r uses them and moves the position. ptr counts 32-bit words, and byte_step is the next byte
// within that word when the CPU reads bytewise. addr_count has two uses: address bytes received
// under command 00, and ID bytes already returned under command 90.
struct gp2x_nand
{
	uint32_t cmd, addr_count, address, ptr, byte_step;
	bool     wide;   // an address byte wider than 8 bits was given
};
gp2x_nand nand;

uint32_t nand_word(running_machine *machine)
{
	const uint8_t *image = memory_region_base(machine, "maincpu");
	// The last word that passes is 17FFFF, as 17FFFF * 4 + 4 = 600000. The sum is done in 64 bits
	// so that a large ptr cannot wrap back into range.
	if (nand.wide || uint64_t(nand.ptr) * 4 + 4 > NAND_SIZE || image == nullptr)
		return 0xffffffffu;
	const uint8_t *p = image + size_t(nand.ptr) * 4;
	return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint32_t pc_of(running_machine *machine)
{
	return uint32_t(device_get_info_int(machine->firstcpu, CPUINFO_REGISTER + REG_GENPC));
}

uint32_t timer_r(address_space *, offs_t, uint32_t)
{
	// The value counts reads, not elapsed time, so a loop waiting for the timer to move ends after
	// a number of polls that does not depend on emulated speed.
	return timer_count++;
}

uint32_t tx_status_r(address_space *, offs_t, uint32_t)
{
	// The status is constant; tx_xmit_w finishes its output before it returns, so there is no busy
	// state to report.
	return 6;
}

void tx_xmit_w(address_space *, offs_t, uint32_t data, uint32_t)
{
	std::putchar(int(data & 0xff));
	// Flushing after each character shows a prompt or partial line at once, even without a
	// newline.
	std::fflush(stdout);
}

uint32_t sdcard_r(address_space *, offs_t, uint32_t)
{
	return 0xffff0000u;
}

uint32_t nand_ctrl_r(address_space *, offs_t, uint32_t)
{
	return 0x80000000u;
}

void nand_ctrl_w(address_space *, offs_t, uint32_t, uint32_t)
{
}

uint32_t gp2x_lcdc_r(address_space *, offs_t offset, uint32_t)
{
	// offset counts 32-bit words, with the even register in the low half. Offset 20 gives
	// registers 40 and 41.
	return uint32_t(vidregs[2 * offset + 1]) << 16 | vidregs[2 * offset];
}

void gp2x_lcdc_w(address_space *, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	// Only 16-bit writes are stored. A halfword written to C0002802 arrives in the upper half with
	// mask FFFF0000 and goes to register 1. Full-word and byte writes are logged and dropped.
	if (mem_mask == 0x0000ffffu)
		vidregs[2 * offset] = uint16_t(data);
	else if (mem_mask == 0xffff0000u)
		vidregs[2 * offset + 1] = uint16_t(data >> 16);
	else
		logerror("GP2X LCDC: ERROR: write %x to vid reg @ %x mask %08x\n", data, offset, mem_mask);
}

uint32_t nand_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	if (offset != 0)
		return 0;
	switch (nand.cmd)
	{
		case 0x00:
			// A word read takes the whole word and steps ptr by one. Any width other than a word
			// or the low byte returns 0 and leaves the position alone.
			if (mem_mask == 0xffffffffu)
			{
				const uint32_t v = nand_word(space->machine);
				nand.ptr++;
				return v;
			}
			if (mem_mask == 0x000000ffu)
			{
				// Four byte reads walk through one word, low byte first, and the fourth moves ptr
				// on. A word of 44332211 comes out as 11, 22, 33, 44.
				const uint32_t v = nand_word(space->machine) >> (8 * nand.byte_step);
				if (++nand.byte_step == 4)
				{
					nand.byte_step = 0;
					nand.ptr++;
				}
				return v & 0xff;
			}
			return 0;
		case 0x50: return 0xff;
		case 0x90:
		{
			// The ID bytes come in order, EC then 76, then zeros. Writing a command resets the
			// count, so command 90 has to be written again to read the ID from the start.
			const uint32_t step = nand.addr_count++;
			return step == 0 ? 0xec : step == 1 ? 0x76 : 0;
		}
		default:
			logerror("NAND: read unk command %x (PC %x)\n", nand.cmd, pc_of(space->machine));
			return 0;
	}
}

void nand_w(address_space *, offs_t offset, uint32_t data, uint32_t)
{
	switch (offset)
	{
		case 4:
			nand.cmd = data;
			// A new command restarts the address and byte sequences but keeps ptr, so command 00
			// without new address bytes reads on from the old position.
			nand.addr_count = 0;
			nand.byte_step = 0;
			break;
		case 6:
			// Address bytes count only for command 00. Leaving before the increment keeps an
			// address written after command 90 from using up an ID byte.
			if (nand.cmd != 0)
				break;
			if (nand.addr_count < 4)
			{
				const uint32_t k = nand.addr_count;
				// One oversized byte makes the whole address invalid, and nand_word then returns
				// all ones. The mark lasts until a later sequence opens with a normal first byte.
				if (data > 0xff)
					nand.wide = true;
				else if (k == 0)
					nand.wide = false;
				nand.address = (nand.address & ~(0xffu << (8 * k))) | ((data & 0xff) << (8 * k));
				// The bytes arrive lowest first, and ptr changes only when the fourth is in. For
				// 00, 03, 00, 00 the address is 300 and ptr becomes 180, which is byte 600 of the
				// image, or the start of 512-byte page 3.
				if (k == 3)
					nand.ptr = nand.address >> 1;
			}
			nand.addr_count++;
			break;
		default: logerror("nand_w: %x to unknown offset %x\n", data, offset); break;
	}
}

} // anonymous namespace

static void gp2x_machine_start(running_machine *)
{
	// These statics outlive a machine, so each start clears them. Command 00 and ptr 0 then make
	// the flash readable from its first word before any command. gp2x_ram is left alone because
	// the address map sets it.
	nand = gp2x_nand();
	timer_count = 0;
	for (uint16_t &r : vidregs)
		r = 0;
}

static uint32_t gp2x_video_update(running_device *, bitmap_t *bitmap, const rectangle *)
{
	// Both enable bits must be set, one in register 0 and one in register 40; otherwise the bitmap
	// is left untouched.
	if (!(vidregs[0] & 1) || !(vidregs[0x40] & 4) || gp2x_ram == nullptr)
		return 0;
	// This is bus address 03100000. The 320 x 240 frame takes 25800 hex bytes at 640 per line,
	// well inside the RAM range.
	const uint8_t *fb = reinterpret_cast<const uint8_t *>(gp2x_ram) + 0x2100000;
	for (int y = 0; y < 240; y++)
	{
		uint32_t *dst = bitmap_addr32(bitmap, y, 0);
		const uint8_t *src = fb + y * 640;
		for (int x = 0; x < 320; x++)
		{
			const uint32_t v = uint32_t(src[2 * x] | src[2 * x + 1] << 8);
			// Widens 5-6-5 colour to 8 bits a channel by shifting, with the low bits left at zero.
			// Full white FFFF becomes F8FCF8, not FFFFFF.
			dst[x] = 0xff000000u | ((v >> 11) & 0x1f) << 19 | ((v >> 5) & 0x3f) << 10 | (v & 0x1f) << 3;
		}
	}
	return 0;
}

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(gp2x_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x00007fff) AM_ROM
	AM_RANGE(0x01000000, 0x04ffffff) AM_RAM AM_BASE(&gp2x_ram)
	AM_RANGE(0x9c000000, 0x9c00001f) AM_READWRITE(nand_r, nand_w)
	AM_RANGE(0xc0000a00, 0xc0000a03) AM_READ(timer_r)
	AM_RANGE(0xc0001208, 0xc000120b) AM_READ(tx_status_r)
	AM_RANGE(0xc0001210, 0xc0001213) AM_WRITE(tx_xmit_w)
	AM_RANGE(0xc0001508, 0xc000150b) AM_READ(sdcard_r)
	AM_RANGE(0xc0002800, 0xc00029ff) AM_READWRITE(gp2x_lcdc_r, gp2x_lcdc_w)
	AM_RANGE(0xc0003a38, 0xc0003a3b) AM_READWRITE(nand_ctrl_r, nand_ctrl_w)
ADDRESS_MAP_END
// clang-format on

static INPUT_PORTS_START(gp2x)
INPUT_PORTS_END

/* ----- machine configuration ----- */

MCONFIG_START(gp2x_machine_config)
	MCONFIG_CPU_ADD("maincpu", arm9_get_info, 80000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, gp2x_map)
	MCONFIG_MACHINE_START(gp2x_machine_start)

	MCONFIG_PALETTE_LENGTH(32768)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(320, 240)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 239)
	MCONFIG_VIDEO_UPDATE(gp2x_video_update)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(gp2x)
	ROM_REGION(0x600000, "maincpu", 0)
	ROM_LOAD("gp2xboot.img", 0x000000, 0x05b264, CRC(9d82937e))
	ROM_LOAD("gp2xkernel.img", 0x080000, 0x09a899, CRC(e272eac9))
	ROM_LOAD("gp2xsound.wav", 0x1a0000, 0x03a42c, CRC(b6ac0ade))
ROM_END

ROM_START(gp2x3)
	ROM_REGION(0x600000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("gp2xboot.img", 0x000000, 0x05b264, CRC(ab1fc556))
	ROM_LOAD("gp2xkernel.img", 0x080000, 0x09f047, CRC(6f8922ae))
	ROM_LOAD("gp2xsound.wav", 0x1a0000, 0x03a42c, CRC(b6ac0ade))
	ROM_LOAD("gp2xyaffs.img", 0x300000, 0x2ec4d0, CRC(f81a4a57))
ROM_END

ROM_START(gp2x4)
	ROM_REGION(0x600000, "maincpu", 0)
	ROM_LOAD("gp2xboot.img", 0x000000, 0x05b264, CRC(160af379))
	ROM_LOAD("gp2xkernel.img", 0x080000, 0x0a43a8, CRC(77b1cf9c))
	ROM_LOAD("gp2xsound.wav", 0x1a0000, 0x03a42c, CRC(b6ac0ade))
	ROM_LOAD("gp2xyaffs.img", 0x300000, 0x2dfed0, CRC(e77efc53))
ROM_END

/* ----- system records ----- */

extern const game_driver driver_gp2x;
extern const game_driver driver_gp2x3;
extern const game_driver driver_gp2x4;
const game_driver driver_gp2x = { "src/drux/drivers/gp2x.cpp", "0", "gp2x", "GP2X 2.0", "2005", "Game Park Holdings",
	                              gp2x_machine_config, INPUT_PORTS_NAME(gp2x), nullptr, ROM_NAME(gp2x), nullptr,
	                              GAME_NOT_WORKING | GAME_NO_SOUND };
// The second field names gp2x as the parent. The three records share one machine configuration and
// differ in the ROM set they load, so a change to the configuration affects them all.
const game_driver driver_gp2x3 = { "src/drux/drivers/gp2x.cpp", "gp2x", "gp2x3", "GP2X 3.0", "2005",
	                               "Game Park Holdings", gp2x_machine_config, INPUT_PORTS_NAME(gp2x), nullptr,
	                               ROM_NAME(gp2x3), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
const game_driver driver_gp2x4 = { "src/drux/drivers/gp2x.cpp", "gp2x", "gp2x4", "GP2X 4.0", "2005",
	                               "Game Park Holdings", gp2x_machine_config, INPUT_PORTS_NAME(gp2x), nullptr,
	                               ROM_NAME(gp2x4), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
