// cdi.cpp - the Philips CD-i (Mono-I): an SCC68070 at 15 MHz with two
// 512 KB planar banks shown by the MCD212 (video/mcd212.cpp), the CDIC disc
// interface and its buffer RAM (machine/cdicdic.cpp), the slave
// microcontroller for the pointer and front panel (machine/cdislave.cpp),
// the processor's on-chip peripherals (machine/cdi070.cpp) and an MK48T08
// timekeeper.
//
// Its files:
//   tests  tests/drux/drivers/test_cdi.cpp, tests/support/cdirom.h
//   bench  bench/bench_cdi.cpp
#include "drux/drivers/cdi.h"

#include "drux/devices/chd_cd.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/mk48t08.h"
#include "emu/mconfig.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/cdda.h"
#include "emu/sound/dmadac.h"
#include "emu/video.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

/* ----- the driver's log ----- */

void verboselog(running_machine *machine, int level, const char *format, ...)
{
	// Both tests run before any formatting, so a dropped message costs neither the vsnprintf nor
	// the register read. Level 5 still passes and level 6 does not; with nobody listening, the
	// level no longer matters.
	if (level > 5 || !logerror_listening())
		return;
	// Static keeps 32 KB off the stack, but it also means one buffer is shared by all calls. The
	// text is valid only until the next call, so the function must not be re-entered while
	// logerror still needs it.
	static char buffer[32768];
	va_list args;
	va_start(args, format);
	// The size limit cuts a longer message to 32767 characters plus the terminator instead of
	// running past the buffer.
	std::vsnprintf(buffer, sizeof(buffer), format, args);
	va_end(args);
	// The program counter is that of the first CPU, whichever chip logs. A message logged from a
	// timer callback therefore shows where the processor happened to be, not the cause of the
	// message. A machine without a CPU could not use this function.
	const uint32_t pc = uint32_t(device_get_info_int(machine->firstcpu, CPUINFO_REGISTER + REG_GENPC));
	logerror("%08x: %s", unsigned(pc), buffer);
}

/* ----- start and reset ----- */

void machine_start_cdi(running_machine *machine)
{
	// Everything that must exist once per machine is made here, and machine_reset_cdi only puts
	// values back. Allocating in the reset handler instead would add another set of timers and
	// another buffer at each reset.
	cdi_state *state = cdi_get_state(machine);
	// The three calls are given addresses inside the driver state, so the register blocks must
	// stay where they are for as long as the machine runs.
	scc68070_register_globals(machine, &state->scc68070);
	cdic_register_globals(machine, &state->cdic);
	slave_register_globals(machine, &state->slave);

	// The callback is named twice, as a pointer and as a string; change both together when
	// renaming it.
	state->scc68070.timers.timer0_timer =
		timer_alloc(machine, scc68070_timer0_callback, nullptr, __FILE__, __LINE__, "scc68070_timer0_callback");
	// A delay of attotime_never parks the timer: it exists and can be re-armed later, but does not
	// fire by itself. The zero period asks for no repetition. The three timers below are parked
	// the same way, so no chip event is pending when the machine starts.
	timer_arm(state->scc68070.timers.timer0_timer, attotime_never, 0, attotime_zero);
	state->slave.interrupt_timer =
		timer_alloc(machine, slave_trigger_readback_int, nullptr, __FILE__, __LINE__, "slave_trigger_readback_int");
	timer_arm(state->slave.interrupt_timer, attotime_never, 0, attotime_zero);
	state->cdic.interrupt_timer =
		timer_alloc(machine, cdic_trigger_readback_int, nullptr, __FILE__, __LINE__, "cdic_trigger_readback_int");
	timer_arm(state->cdic.interrupt_timer, attotime_never, 0, attotime_zero);
	state->cdic.audio_sample_timer =
		timer_alloc(machine, audio_sample_trigger, nullptr, __FILE__, __LINE__, "audio_sample_trigger");
	timer_arm(state->cdic.audio_sample_timer, attotime_never, 0, attotime_zero);

	// The count is in 16-bit words, hence the byte size halved. The buffer starts cleared and
	// belongs to the machine's resource pool, so nothing here may free it. The pointer is set only
	// at start and is meant to outlive resets.
	state->cdic.ram = resource_pool_alloc_array_clear<uint16_t>(machine, CDIC_RAM_BYTES / 2, __FILE__, __LINE__);
}

// Runs at each reset, and the order matters: start vectors into RAM, then the chips' register
// blocks, then the disc handle, and only then the processor.
void machine_reset_cdi(running_machine *machine)
{
	cdi_state *state = cdi_get_state(machine);

	// the BIOS's stack pointer and program counter where the reset fetch
	// reads (the region holds bus words as the RAM does)
	const uint8_t *bios = memory_region_base(machine, "maincpu");
	// A 68000-family processor fetches its stack pointer from address 0 and its program counter
	// from address 4, 8 bytes in all. In this map address 0 is planar RAM while the BIOS sits at
	// 0x400000, so the vectors have to be copied. A program may have overwritten them since, which
	// is why the copy is repeated at each reset. If either pointer is null, the RAM is left as it
	// is.
	if (bios != nullptr && state->planar_ram[0] != nullptr)
		std::memcpy(state->planar_ram[0], bios, 8);

	// The register blocks are reset before the processor, so its first instructions find the chips
	// already in their reset state.
	scc68070_reset(&state->scc68070);
	cdic_reset(&state->cdic);
	slave_reset(&state->slave);

	running_device *cdrom = machine_find_device(machine, "cdrom");
	// Set after cdic_reset, so the handle stands whatever that call does to the block. It is
	// looked up again at each reset rather than kept from the start, and is null when there is no
	// "cdrom" device.
	state->cdic.cd = cdrom != nullptr ? cdrom_image_get_cdrom(cdrom) : nullptr;
	running_device *cdda = machine_find_device(machine, "cdda");
	if (cdda != nullptr)
		cdda_set_cdrom(cdda, state->cdic.cd);

	// Must come after the copy into planar RAM: an earlier reset would fetch whatever the RAM held
	// before as stack pointer and program counter.
	device_call_reset(machine->firstcpu);

	// Index 0 is routed to the left speaker and index 1 to the right in the machine configuration,
	// so swapping these two lines swaps the channels.
	state->dmadac[0] = machine_find_device(machine, "dac1");
	state->dmadac[1] = machine_find_device(machine, "dac2");

	// The mouse ports deliver 0 to 0x3ff, so 0xffff cannot be mistaken for a position read from
	// them.
	state->slave.real_mouse_x = 0xffff;
	state->slave.real_mouse_y = 0xffff;
}

/* ----- address map ----- */

// Ranges listed first win where two overlap: 0xE00000's RAM lies under the
// no-op range.
// clang-format off
static ADDRESS_MAP_START(cdimono1_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x00000000, 0x0007ffff) AM_RAM AM_BASE_MEMBER(cdi_state, planar_ram[0])
	AM_RANGE(0x00200000, 0x0027ffff) AM_RAM AM_BASE_MEMBER(cdi_state, planar_ram[1])
	AM_RANGE(0x00300000, 0x00303bff) AM_READWRITE(cdic_ram_r, cdic_ram_w)
	AM_RANGE(0x00303c00, 0x00303fff) AM_READWRITE(cdic_r, cdic_w)
	AM_RANGE(0x00310000, 0x00317fff) AM_READWRITE(slave_r, slave_w)
	AM_RANGE(0x00320000, 0x00323fff) AM_DEVREADWRITE_BITS("mk48t08", timekeeper_r, timekeeper_w, 8, 0x02)
	AM_RANGE(0x00400000, 0x0047ffff) AM_ROM AM_REGION("maincpu", 0)
	AM_RANGE(0x004fffe0, 0x004fffff) AM_READWRITE(mcd212_r, mcd212_w)
	AM_RANGE(0x00500000, 0x0057ffff) AM_RAM
	AM_RANGE(0x00580000, 0x00ffffff) AM_NOP
	AM_RANGE(0x00e00000, 0x00efffff) AM_RAM
	AM_RANGE(0x80000000, 0x8000807f) AM_READWRITE(scc68070_periphs_r, scc68070_periphs_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define CDI_MOUSE_BUTTON(n) \
	INPUT_CODE(DEVICE_CLASS_MOUSE, 0, ITEM_CLASS_SWITCH, ITEM_MODIFIER_NONE, ITEM_ID_BUTTON##n)

// clang-format off
INPUT_PORTS_START(cdi)
	PORT_START("MOUSEX")
	PORT_BIT(0x3ff, 0x000, MOUSE_X) PORT_SENSITIVITY(100) PORT_MINMAX(0x000, 0x3ff) PORT_KEYDELTA(0) PORT_PLAYER(1)
	PORT_CHANGED(mouse_update, nullptr)

	PORT_START("MOUSEY")
	PORT_BIT(0x3ff, 0x000, MOUSE_Y) PORT_SENSITIVITY(100) PORT_MINMAX(0x000, 0x3ff) PORT_KEYDELTA(0) PORT_PLAYER(1)
	PORT_CHANGED(mouse_update, nullptr)

	PORT_START("MOUSEBTN")
	PORT_BIT(0x01, 0, BUTTON1) PORT_CODE(CDI_MOUSE_BUTTON(1)) PORT_NAME("Mouse Button 1") PORT_CHANGED(mouse_update, nullptr)
	PORT_BIT(0x02, 0, BUTTON2) PORT_CODE(CDI_MOUSE_BUTTON(2)) PORT_NAME("Mouse Button 2") PORT_CHANGED(mouse_update, nullptr)
	PORT_BIT(0xfc, 0, UNUSED)

	PORT_START("DEBUG")
	PORT_CONFNAME(0x01, 0x00, "Plane A Disable")
	PORT_CONFSETTING(0x00, "Off")
	PORT_CONFSETTING(0x01, "On")
	PORT_CONFNAME(0x02, 0x00, "Plane B Disable")
	PORT_CONFSETTING(0x00, "Off")
	PORT_CONFSETTING(0x02, "On")
	PORT_CONFNAME(0x04, 0x00, "Force Backdrop Color")
	PORT_CONFSETTING(0x00, "Off")
	PORT_CONFSETTING(0x04, "On")
	PORT_CONFNAME(0xf0, 0x00, "Backdrop Color")
	PORT_CONFSETTING(0x00, "Black")
	PORT_CONFSETTING(0x10, "Half-Bright Blue")
	PORT_CONFSETTING(0x20, "Half-Bright Green")
	PORT_CONFSETTING(0x30, "Half-Bright Cyan")
	PORT_CONFSETTING(0x40, "Half-Bright Red")
	PORT_CONFSETTING(0x50, "Half-Bright Magenta")
	PORT_CONFSETTING(0x60, "Half-Bright Yellow")
	PORT_CONFSETTING(0x70, "Half-Bright White")
	PORT_CONFSETTING(0x80, "Black (Alternate)")
	PORT_CONFSETTING(0x90, "Blue")
	PORT_CONFSETTING(0xa0, "Green")
	PORT_CONFSETTING(0xb0, "Cyan")
	PORT_CONFSETTING(0xc0, "Red")
	PORT_CONFSETTING(0xd0, "Magenta")
	PORT_CONFSETTING(0xe0, "Yellow")
	PORT_CONFSETTING(0xf0, "White")
INPUT_PORTS_END
// clang-format on

#undef CDI_MOUSE_BUTTON

/* ----- layout: the main screen, the LCD, both ----- */

static const char cdi_layout[] =
	"<?xml version=\"1.0\"?>\n"
	"<voxalayout version=\"2\">\n"
	"\t<view name=\"Main Screen Standard (4:3)\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"4\" bottom=\"3\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"LCD Standard (15:3)\">\n"
	"\t\t<screen index=\"1\"><bounds left=\"0\" top=\"0\" right=\"15\" bottom=\"3\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"Main Screen Pixel Aspect (~scr0nativexaspect~:~scr0nativeyaspect~)\">\n"
	"\t\t<screen index=\"0\"><bounds left=\"0\" top=\"0\" right=\"~scr0width~\" bottom=\"~scr0height~\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"LCD Pixel Aspect (~scr1nativexaspect~:~scr1nativeyaspect~)\">\n"
	"\t\t<screen index=\"1\"><bounds left=\"0\" top=\"0\" right=\"~scr1width~\" bottom=\"~scr1height~\" /></screen>\n"
	"\t</view>\n"
	"\t<view name=\"Main Screen + LCD\">\n"
	"\t\t<screen index=\"1\"><bounds x=\"0\" y=\"0\" width=\"192\" height=\"22\" /></screen>\n"
	"\t\t<screen index=\"0\"><bounds x=\"0\" y=\"22\" width=\"384\" height=\"288\" /></screen>\n"
	"\t</view>\n"
	"</voxalayout>\n";

/* ----- machine configuration ----- */

// clang-format off
MCONFIG_START(cdi)
	MCONFIG_DRIVER_DATA(cdi_state::alloc)
	MCONFIG_CPU_ADD("maincpu", scc68070_get_info, CDI_CPU_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, cdimono1_mem)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(384, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 383, 22, 261)

	MCONFIG_SCREEN_ADD("lcd", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(192, 22)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 191, 0, 21)

	MCONFIG_DEFAULT_LAYOUT(cdi_layout)
	MCONFIG_PALETTE_LENGTH(256)
	MCONFIG_MACHINE_START(machine_start_cdi)
	MCONFIG_MACHINE_RESET(machine_reset_cdi)
	MCONFIG_VIDEO_START(video_start_cdimono1)
	MCONFIG_VIDEO_UPDATE(video_update_cdimono1)

	MCONFIG_CDROM_ADD("cdrom")

	MCONFIG_SPEAKER_STANDARD_STEREO("lspeaker", "rspeaker")
	MCONFIG_SOUND_ADD("dac1", SOUND_DMADAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "lspeaker", 1.0)
	MCONFIG_SOUND_ADD("dac2", SOUND_DMADAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "rspeaker", 1.0)
	MCONFIG_SOUND_ADD("cdda", SOUND_CDDA, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "lspeaker", 1.0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "rspeaker", 1.0)

	MCONFIG_DEVICE_ADD("mk48t08", MK48T08, 0)
MCONFIG_END
// clang-format on

/* ----- ROM set: the BIOS images (no hashes of the dumps are known here) ----- */

ROM_START(cdimono1)
	ROM_REGION(0x80000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "mcdi200", "Magnavox CD-i 200")
	ROMX_LOAD("cdi200.rom", 0x000000, 0x80000, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "pcdi220", "Philips CD-i 220 F2")
	ROMX_LOAD("cdi220b.rom", 0x000000, 0x80000, "", ROM_BIOS(2))
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_cdimono1;
// A const object at namespace scope is private to its source file by default; the extern
// declaration above gives the record external linkage. Both BIOS images belong to this one record,
// because the ROM set chooses between them with ROM_BIOS.
const game_driver driver_cdimono1 = { "src/drux/drivers/cdi.cpp", "0", "cdimono1", "CD-i (Mono-I)", "1991", "Philips",
	                                  cdi, INPUT_PORTS_NAME(cdi), nullptr, ROM_NAME(cdimono1), nullptr, 0x0c80 };
