// dc.cpp - the Dreamcast records: the console's configuration, the SH-4 and
// ARM7 maps and the glue between the system-bus devices: port A, the SH-4's
// window on the sound RAM, the texture direct paths, the BIOS idle skips,
// the AICA's interrupt and the console's reset. The system bus, Maple, clock
// and AICA windows are machine/dc.*, the GD-ROM interface machine/dc_g1.*,
// the PowerVR video/dc_pvr*.
#include "drux/devices/chd_cd.h"
#include "drux/machine/dc.h"
#include "drux/machine/dc_g1.h"
#include "drux/video/dc_pvr.h"
#include "emu/cpu/arm7/arm7.h"
#include "emu/cpu/sh4/sh4.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/aica.h"
#include "emu/video.h"

#include <cstdio>
#include <cstring>

namespace {

// Builds the Dreamcast from its two CPUs, their memory maps and the handlers that join them.
// Machine start looks up the CPUs and takes direct pointers to main, video and sound RAM; the
// handlers then work on those pointers and do not go back through the address maps, so start must
// run before any of them. Reset passes the same sound RAM to the AICA, which gives the SH-4, the
// ARM7 and the sound chip one shared block. Driver init differs between the sets only in which
// idle skip it installs.
constexpr uint32_t SOUND_RAM_BYTES = 0x200000;
// Where main RAM begins in the SH-4's map; idle_skip subtracts it to turn a bus address into an
// index into main_ram.
constexpr uint32_t MAIN_RAM = 0x0C000000;

// The console's own state, cleared by each machine start.
struct dc_console_state
{
	uint16_t port_a_control;    // PCTRA bits 0-15 as last written
	uint16_t port_a_data;       // PDTRA as last written
	uint8_t *sound_ram;         // the ARM7's RAM at 0, 2 MB
	uint8_t *main_ram;          // 0x0C000000, 16 MB
	// The two video RAM areas are separate blocks in the map. A direct path write goes to just one
	// of them, and nothing here copies it to the other.
	uint8_t *vram64;            // 0x04000000
	uint8_t *vram32;            // 0x05000000
	running_device *maincpu, *soundcpu;
};

// One shared instance, because the bus handlers use no context of their own: only one machine can
// run at a time.
dc_console_state console;

// The host and both buses are little-endian: a 64-bit word is its 8 bytes.
inline uint64_t read64(const uint8_t *p)
{
	uint64_t v;
	// The copy avoids a cast to uint64_t *, which would break aliasing rules and need p to be
	// aligned.
	std::memcpy(&v, p, 8);
	return v;
}

inline void write64(uint8_t *p, uint64_t data, uint64_t mem_mask)
{
	// Only the byte lanes set in mem_mask change. With mem_mask 0xFF, data 0xAA and
	// 0x1122334455667788 in memory, the result is 0x11223344556677AA.
	const uint64_t v = (read64(p) & ~mem_mask) | (data & mem_mask);
	std::memcpy(p, &v, 8);
}

/* ----- port A ----- */

uint64_t dc_pdtra_r(address_space *, offs_t, uint64_t)
{
	// bits 0-1 are the cable type: 3 (VGA) unless one of the two pins is an
	// output driven low
	const uint32_t outputs = console.port_a_control & 5;
	// The mask 5 above picks bits 0 and 2 of the control value, one for each of the two pins. The
	// written levels of those pins are dropped here, so that the branches below alone decide what
	// they read.
	uint32_t data = console.port_a_data & ~3u;
	// With control 0 both bits read 1. With control 1 and data 0, outputs is 1 and neither level
	// is set, so both read 0; data 2 would make them read 3. With control 5 neither branch is
	// taken and they read 0.
	if (outputs == 0)
		data |= 3;
	else if (outputs != 5 && (console.port_a_data & 3) != 0)
		data |= 3;
	return uint64_t(console.port_a_control) << 32 | data;
}

void dc_pdtra_w(address_space *, offs_t, uint64_t data, uint64_t)
{
	console.port_a_control = uint16_t(data >> 16);
	console.port_a_data = uint16_t(data);
}

/* ----- the SH-4's window on the sound RAM ----- */

uint64_t dc_arm_r(address_space *, offs_t offset, uint64_t)
{
	// The offset counts 64-bit words, hence the factor 8. The mask is 0x3FFFF, so word 0x40000
	// would wrap to 0 and the access cannot leave the 2 MB block.
	return read64(console.sound_ram + 8 * (offset & (SOUND_RAM_BYTES / 8 - 1)));
}

void dc_arm_w(address_space *, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	// Unlike a read, a write must respect mem_mask: a byte store from the SH-4 would otherwise
	// wipe the seven bytes beside it.
	write64(console.sound_ram + 8 * (offset & (SOUND_RAM_BYTES / 8 - 1)), data, mem_mask);
}

/* ----- texture direct paths ----- */

inline void direct_path_write(bool area32, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	uint8_t *area = area32 ? console.vram32 : console.vram64;
	// The offset wraps inside the video RAM. The mask only works while PVR_VRAM_BYTES is a power
	// of two.
	write64(area + 8 * (offset & (PVR_VRAM_BYTES / 8 - 1)), data, mem_mask);
}

void ta_texture_directpath0_w(address_space *, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	// Bit 0 of register word 0x21 picks the target area for each write, so a program can switch
	// between writes. The log line appears once, however many 32-bit writes follow.
	const bool area32 = pvr_ctrl_regs[0x21] & 1;
	if (area32)
		logerror_once(dcsys.said, DC_SAID_DIRECT_PATH0, "ta_texture_directpath0_w 32-bit access!\n");
	direct_path_write(area32, offset, data, mem_mask);
}

void ta_texture_directpath1_w(address_space *, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	// The second path has its own select bit, in word 0x22, so the two paths can point at
	// different areas at the same time.
	const bool area32 = pvr_ctrl_regs[0x22] & 1;
	if (area32)
		logerror_once(dcsys.said, DC_SAID_DIRECT_PATH1, "ta_texture_directpath1_w 32-bit access!\n");
	direct_path_write(area32, offset, data, mem_mask);
}

/* ----- BIOS idle skips ----- */

inline uint64_t idle_skip(address_space *space, uint32_t pc, uint32_t address)
{
	// The wait applies only when the read comes from the one instruction known to poll this word;
	// other code reading it gets the value without delay. Each hit gives up 2500 microseconds, 2.5
	// ms, of the SH-4's time.
	if (uint32_t(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC)) == pc)
		cpu_wait_for_time(space->device, attotime_make(0, 2500 * (ATTOSECONDS_PER_SECOND / 1000000)));
	// The handler stands in for RAM at this address, so it must still return the real word.
	// Reading through the pointer also avoids calling this handler again. 0x0C2302F8 becomes index
	// 0x2302F8.
	return read64(console.main_ram + (address - MAIN_RAM));
}

uint64_t dcjp_idle_skip_r(address_space *space, offs_t, uint64_t)
{
	// The second number must equal the address dcjp_init installs the handler at. If they
	// differed, the poll would get the contents of some other word.
	return idle_skip(space, 0x0C0BAC62, 0x0C2302F8);
}

uint64_t dcus_idle_skip_r(address_space *space, offs_t, uint64_t)
{
	// The same pairing holds with dcus_init, which serves both the US and the European set.
	return idle_skip(space, 0x0C0BA52A, 0x0C2303B0);
}

/* ----- AICA ----- */

void dc_aica_irq(running_device *device, int irq)
{
	running_device *soundcpu = machine_find_device(device->machine, "soundcpu");
	// Any nonzero irq asserts the ARM7's fast interrupt, and it stays asserted until the AICA
	// calls again with 0.
	cpu_queue_input_line(soundcpu, ARM7_LINE_FIQ, irq != 0 ? ASSERT_LINE : CLEAR_LINE);
}

/* ----- start, reset and driver initialisations ----- */

void dc_machine_start(running_machine *machine)
{
	// Clearing comes first, since the lines below fill the same structure. It works as a plain
	// memset because the structure holds only integers and pointers.
	std::memset(&console, 0, sizeof console);
	console.maincpu = machine_find_device(machine, "maincpu");
	console.soundcpu = machine_find_device(machine, "soundcpu");
	address_space *sh4 = device_get_space(console.maincpu, ADDRESS_SPACE_PROGRAM);
	// These pointers can be taken because the map declares the ranges as RAM. If one became a
	// handler range, the code using its pointer would have to change too.
	console.main_ram = static_cast<uint8_t *>(memory_get_write_ptr(sh4, MAIN_RAM));
	console.vram64 = static_cast<uint8_t *>(memory_get_write_ptr(sh4, 0x04000000));
	console.vram32 = static_cast<uint8_t *>(memory_get_write_ptr(sh4, 0x05000000));
	// The sound RAM belongs to the ARM7's map, at its address 0. The SH-4 has only the handler
	// window at 0x00800000, so the pointer has to come from the sound CPU's space.
	console.sound_ram = static_cast<uint8_t *>(memory_get_write_ptr(device_get_space(console.soundcpu, ADDRESS_SPACE_PROGRAM), 0));
	dc_system_start(machine);
	// Programs poll the normal and external status: the SH-4 reads that pair
	// straight from the register file (writes still go to dc_sysctrl_w).
	memory_install_ram(sh4, 0x005F6900, 0x005F6907, 0, 0, 1, 0, &dc_sysctrl_regs[SB_ISTNRM]);
}

void dc_console_machine_reset(running_machine *machine)
{
	dc_system_reset(machine);
	// The pointer was found by dc_machine_start, so this relies on start having run before the
	// first reset.
	aica_set_ram_base(machine_find_device(machine, "aica"), console.sound_ram, SOUND_RAM_BYTES);
	dc_gdrom_reset(machine);
}

void dc_driver_init(running_machine *machine)
{
	atapi_init(machine);
}

// Puts a read handler, and no write handler, over the one 64-bit word at the address. The address
// must be a multiple of 8, as both callers' are, because the handler returns a whole bus word.
void install_idle_skip(running_machine *machine, uint32_t address, space_read64_handler handler, const char *name)
{
	address_space *space = device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_handler64(space, address, address + 7, 0, 0, handler, name, nullptr, nullptr, 0);
}

void dcjp_init(running_machine *machine)
{
	// This changes the SH-4's live address space, so the "maincpu" device must already exist when
	// a driver's init runs.
	install_idle_skip(machine, 0x0C2302F8, dcjp_idle_skip_r, "dcjp_idle_skip_r");
	dc_driver_init(machine);
}

void dcus_init(running_machine *machine)
{
	install_idle_skip(machine, 0x0C2303B0, dcus_idle_skip_r, "dcus_idle_skip_r");
	dc_driver_init(machine);
}

void dcdev_init(running_machine *machine)
{
	// No idle skip for this set: the program counters and addresses above belong to the code of
	// the other BIOS images.
	dc_driver_init(machine);
}

/* ----- maps ----- */

// clang-format off
ADDRESS_MAP_START(dc_map, ADDRESS_SPACE_PROGRAM, 64)
	AM_RANGE(0x00000000, 0x001fffff) AM_ROM AM_WRITENOP AM_REGION("maincpu", 0)        // BIOS
	AM_RANGE(0x00200000, 0x0021ffff) AM_ROM AM_REGION("maincpu", 0x200000)              // flash
	AM_RANGE(0x005f6800, 0x005f69ff) AM_READWRITE(dc_sysctrl_r, dc_sysctrl_w)
	AM_RANGE(0x005f6c00, 0x005f6cff) AM_READWRITE(dc_maple_r, dc_maple_w)
	AM_RANGE(0x005f7000, 0x005f70ff) AM_READWRITE(dc_drux_gdrom_r, dc_drux_gdrom_w)
	AM_RANGE(0x005f7400, 0x005f74ff) AM_READWRITE(dc_drux_g1_ctrl_r, dc_drux_g1_ctrl_w)
	AM_RANGE(0x005f7800, 0x005f78ff) AM_READWRITE(dc_g2_ctrl_r, dc_g2_ctrl_w)
	AM_RANGE(0x005f7c00, 0x005f7cff) AM_READWRITE(pvr_ctrl_r, pvr_ctrl_w)
	AM_RANGE(0x005f8000, 0x005f9fff) AM_READWRITE(pvr_ta_r, pvr_ta_w)
	AM_RANGE(0x00600000, 0x006007ff) AM_READWRITE(dc_modem_r, dc_modem_w)
	AM_RANGE(0x00700000, 0x00707fff) AM_DEVREADWRITE("aica", dc_aica_reg_r, dc_aica_reg_w)
	AM_RANGE(0x00710000, 0x0071000f) AM_READWRITE(dc_rtc_r, dc_rtc_w)
	AM_RANGE(0x00800000, 0x009fffff) AM_READWRITE(dc_arm_r, dc_arm_w)                  // sound RAM
	AM_RANGE(0x04000000, 0x04ffffff) AM_RAM                                            // video RAM
	AM_RANGE(0x05000000, 0x05ffffff) AM_RAM
	AM_RANGE(0x0c000000, 0x0cffffff) AM_RAM AM_SHARE("mainram") AM_MIRROR(0x03000000)  // main RAM
	AM_RANGE(0x10000000, 0x107fffff) AM_WRITE(ta_fifo_poly_w)
	AM_RANGE(0x10800000, 0x10ffffff) AM_WRITE(ta_fifo_yuv_w)
	AM_RANGE(0x11000000, 0x117fffff) AM_WRITE(ta_texture_directpath0_w) AM_MIRROR(0x00800000)
	AM_RANGE(0x12000000, 0x127fffff) AM_WRITE(ta_fifo_poly_w)
	AM_RANGE(0x12800000, 0x12ffffff) AM_WRITE(ta_fifo_yuv_w)
	AM_RANGE(0x13000000, 0x137fffff) AM_WRITE(ta_texture_directpath1_w) AM_MIRROR(0x00800000)
	AM_RANGE(0x8c000000, 0x8cffffff) AM_RAM AM_SHARE("mainram")
	AM_RANGE(0xa0000000, 0xa01fffff) AM_ROM AM_REGION("maincpu", 0)
ADDRESS_MAP_END

ADDRESS_MAP_START(dc_port, ADDRESS_SPACE_IO, 64)
	AM_RANGE(0x00000000, 0x00000007) AM_READWRITE(dc_pdtra_r, dc_pdtra_w)
ADDRESS_MAP_END

ADDRESS_MAP_START(dc_audio_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x001fffff) AM_RAM                                            // sound RAM
	AM_RANGE(0x00800000, 0x00807fff) AM_DEVREADWRITE("aica", dc_arm_aica_r, dc_arm_aica_w)
ADDRESS_MAP_END
// clang-format on

/* ----- machine configuration ----- */

const sh4_config sh4cpu_config = { 1, 0, 1, 0, 0, 0, 1, 1, 0, 200000000 };
// The last field is the link from the sound chip to its CPU: through dc_aica_irq, the AICA's
// interrupt reaches the ARM7.
const aica_interface dc_aica_interface = { 0, 0, dc_aica_irq };

// clang-format off
MCONFIG_START(dc)
	MCONFIG_CPU_ADD("maincpu", sh4_get_info, 200000000)
	MCONFIG_DEVICE_CONFIG(sh4cpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dc_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, dc_port)

	MCONFIG_CPU_ADD("soundcpu", arm7_get_info, 2822400)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dc_audio_map)

	MCONFIG_MACHINE_START(dc_machine_start)
	MCONFIG_MACHINE_RESET(dc_console_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)

	MCONFIG_PALETTE_LENGTH(0x1000)
	MCONFIG_VIDEO_START(pvr_video_start)
	MCONFIG_VIDEO_UPDATE(pvr_video_update)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("aica", SOUND_AICA, 0)
	MCONFIG_SOUND_CONFIG(dc_aica_interface)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 2.0)
	MCONFIG_SOUND_ROUTE(0, "rspeaker", 2.0)

	MCONFIG_CDROM_ADD("cdrom")
MCONFIG_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
#define DC_JOYSTICK(player) \
	PORT_BIT(0x80, 0x80, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x40, 0x40, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x20, 0x20, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x10, 0x10, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(player) \
	PORT_BIT(0x08, 0x08, START##player) \
	PORT_BIT(0x04, 0x04, BUTTON1) PORT_PLAYER(player) \
	PORT_BIT(0x02, 0x02, BUTTON2) PORT_PLAYER(player) \
	PORT_BIT(0x01, 0x01, BUTTON3) PORT_PLAYER(player)

#define DC_BUTTONS(player) \
	PORT_BIT(0x04, 0x04, BUTTON4) PORT_PLAYER(player) \
	PORT_BIT(0x02, 0x02, BUTTON5) PORT_PLAYER(player) \
	PORT_BIT(0x01, 0x01, BUTTON6) PORT_PLAYER(player)

#define DC_PLAYER(low, high, player) \
	PORT_START(low) \
	DC_JOYSTICK(player) \
	PORT_START(high) \
	PORT_BIT(0x80, 0x80, COIN##player) \
	PORT_BIT(0x40, 0x40, UNUSED) \
	PORT_BIT(0x20, 0x20, SERVICE##player) \
	PORT_BIT(0x18, 0x18, UNUSED) \
	DC_BUTTONS(player)

INPUT_PORTS_START(dc)
	PORT_START("P1L")
	DC_JOYSTICK(1)
	PORT_START("P1H")
	PORT_BIT(0x80, 0x80, COIN1)
	PORT_BIT(0x40, 0x40, SERVICE) PORT_NAME(DEF_STR(Service_Mode))
	PORT_BIT(0x20, 0x20, SERVICE1)
	PORT_BIT(0x18, 0x18, UNUSED)
	DC_BUTTONS(1)
	DC_PLAYER("P2L", "P2H", 2)
	DC_PLAYER("P3L", "P3H", 3)
	DC_PLAYER("P4L", "P4H", 4)

	PORT_START("VOXADEBUG")
	PORT_DIPNAME(0x01, 0x00, "Bilinear Filtering")
	PORT_DIPSETTING(0x00, DEF_STR(Off))
	PORT_DIPSETTING(0x01, DEF_STR(On))
INPUT_PORTS_END
// clang-format on

/* ----- ROM sets: the BIOS at 0, the flash contents at 0x200000 ----- */

#define DC_ROMS(bios, flash) \
	ROM_REGION(0x220000, "maincpu", 0) \
	ROM_LOAD(bios, 0x000000, 0x200000, "") \
	ROM_LOAD(flash, 0x200000, 0x020000, "")

// clang-format off
ROM_START(dc)
	DC_ROMS("dc101d_us.bin", "dcus_ntsc.bin")
ROM_END

ROM_START(dcjp)
	DC_ROMS("dc1004jp.bin", "dcjp_ntsc.bin")
ROM_END

ROM_START(dceu)
	DC_ROMS("dc101d_eu.bin", "dceu_pal.bin")
ROM_END

ROM_START(dcdev)
	DC_ROMS("hkt-0120.bin", "hkt-0120-flash.bin")
ROM_END
// clang-format on

} // anonymous namespace

/* ----- system drivers ----- */

#define DC_DRIVER(id, parent, year, description, init) \
	extern const game_driver driver_##id; \
	const game_driver driver_##id = { "src/drux/drivers/dc", parent, #id, description, year, "Sega", \
	                                  dc, INPUT_PORTS_NAME(dc), init, ROM_NAME(id), nullptr, GAME_NOT_WORKING };

// clang-format off
DC_DRIVER(dc,    "dcjp", "1999", "Dreamcast (US NTSC)",                      dcus_init)
DC_DRIVER(dcjp,  "0",    "1998", "Dreamcast (Japan NTSC)",                   dcjp_init)
DC_DRIVER(dceu,  "dcjp", "1999", "Dreamcast (European PAL)",                 dcus_init)
DC_DRIVER(dcdev, "dcjp", "1998", "HKT-0120 Sega Dreamcast Development Box", dcdev_init)
// clang-format on
