// sgi_ip6.cpp - the 4D/PI (IP6 board), modelled only far enough to start
// its boot PROM: an R3000 (big-endian) with three unidentified I/O
// registers, every access to them logged, and no working video.
//
// Its files:
//   IRIS    src/drux/drivers/sgi_ip2.*
//   tests   tests/drux/drivers/test_sgi_ip2.cpp
#include "drux/drivers/sgi_ip2.h"

#include "emu/cpu/mips/r3000.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"

#include <cstdarg>
#include <cstdio>

// Serves three small registers and reports accesses to them through the log. Each handler asks
// ip6_served whether an access covers its lanes; refused reads return 0 and refused writes store
// nothing. The values live in sgi_ip6_state, are set by ip6_machine_reset, and afterwards only the
// first two can be changed by the CPU. verboselog puts the program counter in front of each
// message, which shows what PROM code touched a register. The start, vertical blank and video
// hooks do nothing.
void *sgi_ip6_state::alloc(running_machine *machine)
{
	return driver_state_alloc<sgi_ip6_state>(machine, __FILE__, __LINE__);
}

namespace {

// Messages with a level above this are dropped. The calls here all use level 0, so they pass at 0
// and would all be silenced by -1.
constexpr int ip6_verbose_level = 0;

// Valid only while driver_data was set by sgi_ip6_state::alloc; the cast itself checks nothing.
sgi_ip6_state *get_state(address_space *space) { return static_cast<sgi_ip6_state *>(space->machine->driver_data); }

// Messages up to the level, after the main CPU's program counter.
void verboselog(running_machine *machine, int level, const char *format, ...) __attribute__((format(printf, 3, 4)));
// The attribute on the declaration lets the compiler check the arguments against the format, which
// is why callers cast their values to unsigned for %x.
void verboselog(running_machine *machine, int level, const char *format, ...)
{
	// Tested before any formatting, so an unheard message costs neither the formatting nor the
	// register lookup.
	if (level > ip6_verbose_level || !logerror_listening())
		return;
	char buffer[512];
	va_list args;
	va_start(args, format);
	// Bounded by the buffer: a longer message is cut to 511 characters plus the terminating null.
	std::vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	const uint32_t pc = uint32_t(device_get_info_int(machine->firstcpu, CPUINFO_REGISTER + REG_GENPC));
	logerror("%08x: %s", unsigned(pc), buffer);
}

// These bases only rebuild addresses for the log. The address map repeats them as literals, so
// moving a register means changing both places.
constexpr offs_t unk1_base = 0x1f880000;
constexpr offs_t unk3_base = 0x1fb00000;
constexpr offs_t unk2_base = 0x1fbc004c;

// Logs an access other than one of exactly the register's lanes at its
// address (data null for a read); true when the access covers the lanes.
bool ip6_served(address_space *space, const char *handler, offs_t base, uint32_t lanes, offs_t offset,
                const uint32_t *data, uint32_t mem_mask)
{
	// Stricter than the result below. For lanes 0x0000ffff a mask of 0xffffffff is logged but
	// still served, while 0x000000ff is logged and refused.
	if (offset != 0 || mem_mask != lanes)
	{
		// Offsets count 32-bit words, hence the factor of 4.
		const unsigned address = unsigned(base + 4 * offset);
		if (data != nullptr)
			verboselog(space->machine, 0, "%s: Unknown address: %08x = %08x & %08x\n", handler, address,
			           unsigned(*data), unsigned(mem_mask));
		else
			verboselog(space->machine, 0, "%s: Unknown address: %08x & %08x\n", handler, address, unsigned(mem_mask));
	}
	// Every lane of the register must be present; extra lanes are allowed. Lanes of 0 would pass
	// for any mask at offset 0.
	return offset == 0 && (mem_mask & lanes) == lanes;
}

} // anonymous namespace

/* ----- the three registers ----- */

uint32_t ip6_unk1_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	const uint16_t unk1 = get_state(space)->ip6_unk1;
	if (!ip6_served(space, "ip6_unk1_r", unk1_base, 0x0000ffff, offset, nullptr, mem_mask))
		return 0;
	verboselog(space->machine, 0, "ip6_unk1_r: Unknown Halfword 0: %08x & %08x\n", unsigned(unk1), unsigned(mem_mask));
	return unk1;
}

// A whole word is logged as an unknown address and still stores its low half.
void ip6_unk1_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	if (!ip6_served(space, "ip6_unk1_w", unk1_base, 0x0000ffff, offset, &data, mem_mask))
		return;
	verboselog(space->machine, 0, "ip6_unk1_w: Unknown Halfword 0 = %04x & %04x\n", unsigned(data & 0xffff),
	           unsigned(mem_mask & 0xffff));
	// No merge with the old value is needed, because a served write always covers both low bytes.
	get_state(space)->ip6_unk1 = uint16_t(data);
}

uint32_t ip6_unk2_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	const uint8_t unk2 = get_state(space)->ip6_unk2;
	if (!ip6_served(space, "ip6_unk2_r", unk2_base, 0xff000000, offset, nullptr, mem_mask))
		return 0;
	verboselog(space->machine, 0, "ip6_unk2_r: Unknown Byte 0 = %02x & %02x\n", unsigned(unk2), unsigned(mem_mask >> 24));
	// The byte sits in the top lane, so the reset value 0x80 reads as 0x80000000.
	return uint32_t(unk2) << 24;
}

void ip6_unk2_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	if (!ip6_served(space, "ip6_unk2_w", unk2_base, 0xff000000, offset, &data, mem_mask))
		return;
	verboselog(space->machine, 0, "ip6_unk2_w: Unknown Byte 0 = %02x & %02x\n", unsigned(data >> 24),
	           unsigned(mem_mask >> 24));
	// Takes the top lane only: data 0x5a123456 stores 0x5a.
	get_state(space)->ip6_unk2 = uint8_t(data >> 24);
}

uint32_t ip6_unk3_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	const uint8_t unk3 = get_state(space)->ip6_unk3;
	if (!ip6_served(space, "ip6_unk3_r", unk3_base, 0x00ff0000, offset, nullptr, mem_mask))
		return 0;
	verboselog(space->machine, 0, "ip6_unk3_r: Unknown Byte 1: %02x & %02x\n", unsigned(unk3),
	           unsigned((mem_mask >> 16) & 0xff));
	// This register's lane is bits 16 to 23, so 0x80 reads as 0x00800000.
	return uint32_t(unk3) << 16;
}

// Writes change nothing.
void ip6_unk3_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	// Called only for its logging. With lanes of 0, any write with a non-zero mask counts as an
	// unknown address, and the result is ignored, so the register keeps its reset value.
	ip6_served(space, "ip6_unk3_w", unk3_base, 0, offset, &data, mem_mask);
}

namespace {

/* ----- start-up and video ----- */

void ip6_machine_reset(running_machine *machine)
{
	// The hook receives the machine and not an address space, so it reads driver_data directly
	// instead of calling get_state.
	sgi_ip6_state *state = static_cast<sgi_ip6_state *>(machine->driver_data);
	state->ip6_unk2 = 0x80;
	// The only place that sets this register, since its write handler stores nothing.
	state->ip6_unk3 = 0x80;
	state->ip6_unk1 = 0;
}

void ip6_machine_start(running_machine *) {}
void init_sgi_ip6(running_machine *) {}
void sgi_ip6_vbl(running_device *) {}
void video_start_sgi_ip6(running_machine *) {}
// The bitmap is never touched, so nothing is drawn.
uint32_t video_update_sgi_ip6(running_device *, bitmap_t *, const rectangle *) { return 0; }

const r3000_config sgi_ip6_cpu_config = { 0, 4096, 4096 };

// clang-format off
ADDRESS_MAP_START(sgi_ip6_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x1f880000, 0x1f880003) AM_READWRITE(ip6_unk1_r, ip6_unk1_w)
	AM_RANGE(0x1fb00000, 0x1fb00003) AM_READWRITE(ip6_unk3_r, ip6_unk3_w)
	AM_RANGE(0x1fbc004c, 0x1fbc004f) AM_READWRITE(ip6_unk2_r, ip6_unk2_w)
	AM_RANGE(0x1fc00000, 0x1fc3ffff) AM_ROM AM_REGION("user1", 0)
ADDRESS_MAP_END
// clang-format on

// clang-format off
INPUT_PORTS_START(sgi_ip6)
	PORT_START("UNUSED")
	PORT_BIT(0xffff, 0x0000, UNUSED)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(sgi_ip6_machine_config)
	MCONFIG_DRIVER_DATA(sgi_ip6_state::alloc)
	MCONFIG_CPU_ADD("maincpu", r3000be_get_info, 20000000)
	MCONFIG_DEVICE_CONFIG(sgi_ip6_cpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sgi_ip6_map)
	MCONFIG_CPU_VBLANK_INT("screen", sgi_ip6_vbl)

	MCONFIG_MACHINE_START(ip6_machine_start)
	MCONFIG_MACHINE_RESET(ip6_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_VIDEO_START(video_start_sgi_ip6)
	MCONFIG_VIDEO_UPDATE(video_update_sgi_ip6)
MCONFIG_END

// No hash of this dump is known here: it loads with a warning.
ROM_START(sgi_ip6)
	ROM_REGION32_BE(0x40000, "user1", 0)
	ROM_LOAD("4d202031.bin", 0x00000, 0x40000, "")
ROM_END

} // anonymous namespace

extern const game_driver driver_sgi_ip6;
// GAME_NO_SOUND agrees with the configuration, which adds no speaker or sound chip.
const game_driver driver_sgi_ip6 = { "src/drux/drivers/sgi_ip6.cpp", "0", "sgi_ip6", "4D/PI (R2000, 20MHz)", "1988",
	                                 "Silicon Graphics, Inc", sgi_ip6_machine_config, INPUT_PORTS_NAME(sgi_ip6),
	                                 init_sgi_ip6, ROM_NAME(sgi_ip6), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
