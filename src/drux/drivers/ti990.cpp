// ti990.cpp - the TI Model 990/10 and 990/4 minicomputers.
//
// 990/10: a TI990/10 with its mapper (1 MiB of RAM in a 2 MiB space), the
// 911 video display terminal, four hard disks and a tape controller. 990/4:
// a TMS9900 with 64 KiB, the 733 ASR teleprinter and four FD800 floppy
// drives. Both boot through a 0.1 s LOAD pulse at every reset and have a
// 120 Hz line clock on interrupt level 5, switched by CKON and CKOF.
//
// Interrupt levels: 2 error (990/10), 5 line clock, 6 733 ASR, 7 FD800,
// 9 tape, 10 911 keyboard, 13 hard disk; the lowest pending one is offered.
#include "drux/drivers/ti990.h"

#include "drux/machine/ti990_733asr.h"
#include "drux/machine/ti990_fd800.h"
#include "drux/machine/ti990_hdc.h"
#include "drux/video/ti990_911.h"
#include "drux/machine/ti990_tape.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/beep.h"
#include "emu/timer.h"
#include "emu/video.h"

// Collects the interrupt requests of the clock and the devices in one word of pending levels and
// offers the lowest to the CPU. Devices get plain callbacks with their level built in, which end
// in ti990_set_int_line. The CPU's external instructions arrive either as writes to high CRU
// addresses or as configuration callbacks, and both routes meet in the same helpers for the clock
// and the LOAD pulse. Machine start has to allocate the pulse timer before a reset arms it. The
// state is global, so it serves one machine at a time.
#define TI990_SOURCE "src/drux/drivers/ti990.cpp"

namespace {

// Bit n stands for level n: levels 5 and 10 pending together give 0x0420.
uint16_t int_lines;    // one bit per pending level
// Gates new ticks only; a clock interrupt that is already pending is kept in int_lines.
int ckon_state;        // the line clock ticks
// Allocated once at machine start and armed again for each LOAD pulse.
emu_timer *load_timer;

// The integer division gives 8,333,333,333,333 fs, about 8.33 ms between ticks.
constexpr uint64_t LINE_CLOCK_FEMTOSECONDS = 1000000000000000ull / 120;

TIMER_CALLBACK(clear_load)
{
	(void)ptr;
	(void)param;
	// Ends the pulse that ti990_hold_load began.
	cpu_queue_input_line(machine->firstcpu, TMS9900_LOAD_LINE, CLEAR_LINE);
}

// Each device's interrupt routine, bound to its level.
template <int level>
void level_line(running_machine *machine, int state)
{
	// The device callbacks pass a state but no level, so the template argument supplies it. Each
	// level gives its own function, whose address fits a plain function pointer.
	ti990_set_int_line(machine, level, state);
}

/* ----- the line clock, RSET and LREX ----- */

void line_clock(int on)
{
	ckon_state = on;
}

void ckof(running_machine *machine)
{
	line_clock(0);
	// Also withdraws a tick that is still pending. line_tick only raises the level, so a program
	// that switches the clock off and on again acknowledges the tick this way.
	ti990_set_int_line(machine, TI990_LEVEL_CLOCK, 0);
}

// TMS9900: the external instructions' codes on the CRU write space.
void rset_callback(address_space *, offs_t, uint8_t)
{
	// Stops further ticks but, unlike ckof, leaves a pending level 5 as it is.
	line_clock(0);
}

// Bit 12 of the CRU address: 1 CKON (5000h), 0 CKOF (6000h).
void ckon_ckof_callback(address_space *space, offs_t offset, uint8_t)
{
	// The offset counts from 0x5000, where the range is mapped, so the base is added back before
	// the test: offset 0x0000 gives 0x5000 with bit 12 set, offset 0x1000 gives 0x6000 with it
	// clear.
	if ((offset + 0x5000) & 0x1000)
		line_clock(1);
	else
		ckof(space->machine);
}

void lrex_callback(address_space *space, offs_t, uint8_t)
{
	// Gives the CPU the same 0.1 s LOAD pulse as a machine reset.
	ti990_hold_load(space->machine);
}

// TI990/10: the same through its configuration record.
void ti990_10_rset(running_device *)
{
	line_clock(0);
}

void ti990_10_lrex(running_device *device)
{
	ti990_hold_load(device->machine);
}

void ti990_10_ckon_ckof(running_device *device, int state)
{
	// Nonzero is CKON and zero CKOF, with the same effect as the two halves of the TMS9900 write
	// range.
	if (state)
		line_clock(1);
	else
		ckof(device->machine);
}

void ti990_10_error_interrupt(running_device *device, int state)
{
	// The state goes straight through, so the CPU core both raises and drops the level. Being the
	// lowest level used here, it is offered before the others.
	ti990_set_int_line(device->machine, TI990_LEVEL_ERROR, state);
}

/* ----- the programmer's panel (a stub) ----- */

uint8_t ti990_panel_read(address_space *, offs_t offset)
{
	return offset == 1 ? 0x48 : 0;
}

void ti990_panel_write(address_space *, offs_t, uint8_t) {}

/* ----- machine ----- */

void ti990_machine_start(running_machine *machine)
{
	// Has to precede the first reset: without the timer ti990_hold_load would assert LOAD and
	// nothing would release it.
	load_timer = timer_alloc(machine, clear_load, nullptr, __FILE__, __LINE__, "clear_load");
	int_lines = 0;
	ckon_state = 0;
}

void ti990_4_reset(running_machine *machine)
{
	ti990_hold_load(machine);
	// Cleared before the devices are reset, so that a request raised during a device's own reset
	// isn't lost.
	ti990_reset_int_lines(machine);
	asr733_reset(machine, 0);
	// Hands the controller its interrupt routine again at each reset.
	fd800_reset(machine, level_line<TI990_LEVEL_FD800>);
}

void ti990_10_machine_start(running_machine *machine)
{
	// The common part comes first and clears the interrupt state before the disk controller is set
	// up.
	ti990_machine_start(machine);
	ti990_hdc_init(machine);
}

void ti990_10_reset(running_machine *machine)
{
	ti990_hold_load(machine);
	ti990_reset_int_lines(machine);
	ti990_hdc_reset(machine, level_line<TI990_LEVEL_HARDDISK>);
}

void line_tick(running_machine *machine)
{
	// The level stays pending until ckof or a reset clears it, so further ticks before that add
	// nothing.
	if (ckon_state)
		ti990_set_int_line(machine, TI990_LEVEL_CLOCK, 1);
}

void ti990_4_line_interrupt(running_device *device)
{
	// The keyboard is scanned on each period, 120 times a second, even while the line clock is
	// off.
	asr733_scan_keyboard(device->machine, 0);
	line_tick(device->machine);
}

void ti990_10_line_interrupt(running_device *device)
{
	vdt911_scan_keyboard(device->machine, 0);
	line_tick(device->machine);
}

void ti990_4_video_start(running_machine *machine)
{
	// The terminal gets its interrupt routine here, at video start, and not in the reset function.
	asr733_start_terminal(machine, 0, level_line<TI990_LEVEL_ASR>);
}

uint32_t ti990_4_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	asr733_draw(screen->machine, bitmap, 0, 0, 0);
	return 0;
}

void ti990_10_video_start(running_machine *machine)
{
	// Static, so the record outlives this call and the pointer handed to the terminal stays valid.
	static const vdt911_params params = { VDT911_SCREEN_1920, VDT911_MODEL_US, level_line<TI990_LEVEL_VDT> };
	vdt911_start_terminal(machine, 0, &params);
}

uint32_t ti990_10_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	vdt911_draw(screen->machine, bitmap, 0, 0, 0);
	return 0;
}

} // anonymous namespace

void ti990_set_int_line(running_machine *machine, int level, int state)
{
	// Levels outside 0 to 15 have no bit in the 16-bit word and are ignored.
	if (level < 0 || level > 15)
		return;
	if (state)
		int_lines = uint16_t(int_lines | (1u << level));
	else
		int_lines = uint16_t(int_lines & ~(1u << level));
	// Without a CPU the request is still recorded, and a later call passes it on.
	if (machine->firstcpu == nullptr)
		return;
	// The count of trailing zeros is the lowest pending level: 0x0420 gives 5, and once level 5 is
	// dropped 0x0400 gives 10. The test for 0 is needed because __builtin_ctz is undefined there.
	if (int_lines != 0)
		cpu_queue_input_line_vector(machine->firstcpu, 0, ASSERT_LINE, __builtin_ctz(int_lines));
	else
		cpu_queue_input_line(machine->firstcpu, 0, CLEAR_LINE);
}

void ti990_reset_int_lines(running_machine *)
{
	// Forgets the pending levels without touching the CPU input, which follows at the next
	// ti990_set_int_line.
	int_lines = 0;
}

void ti990_hold_load(running_machine *machine)
{
	cpu_queue_input_line(machine->firstcpu, TMS9900_LOAD_LINE, ASSERT_LINE);
	// clear_load releases the line after a tenth of a second.
	if (load_timer != nullptr)
		timer_arm_once(load_timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 10), 0);
}

// Tells whether ticks are being generated, not whether a clock interrupt is pending.
int ti990_line_clock_enabled()
{
	return ckon_state;
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(ti990_10_memmap, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x0fffff) AM_RAM
	AM_RANGE(0x100000, 0x1ff7ff) AM_NOP
	AM_RANGE(0x1ff800, 0x1ff81f) AM_READWRITE(ti990_hdc_r, ti990_hdc_w)
	AM_RANGE(0x1ff820, 0x1ff87f) AM_NOP
	AM_RANGE(0x1ff880, 0x1ff89f) AM_DEVREADWRITE("tpc", ti990_tpc_r, ti990_tpc_w)
	AM_RANGE(0x1ff8a0, 0x1ffbff) AM_NOP
	AM_RANGE(0x1ffc00, 0x1fffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(ti990_10_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x10, 0x11) AM_READ(vdt911_0_cru_r)
	AM_RANGE(0x1fa, 0x1fb) AM_READ(ti990_10_mapper_cru_r)
	AM_RANGE(0x1fc, 0x1fd) AM_READ(ti990_10_eir_cru_r)
	AM_RANGE(0x1fe, 0x1ff) AM_READ(ti990_panel_read)
	AM_RANGE(0x080, 0x08f) AM_WRITE(vdt911_0_cru_w)
	AM_RANGE(0xfd0, 0xfdf) AM_WRITE(ti990_10_mapper_cru_w)
	AM_RANGE(0xfe0, 0xfef) AM_WRITE(ti990_10_eir_cru_w)
	AM_RANGE(0xff0, 0xfff) AM_WRITE(ti990_panel_write)
ADDRESS_MAP_END

static ADDRESS_MAP_START(ti990_4_memmap, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0xf7ff) AM_NOP
	AM_RANGE(0xf800, 0xfbff) AM_RAM
	AM_RANGE(0xfc00, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(ti990_4_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0x01) AM_READ(asr733_0_cru_r)
	AM_RANGE(0x08, 0x0b) AM_READ(fd800_cru_r)
	AM_RANGE(0x1fe, 0x1ff) AM_READ(ti990_panel_read)
	AM_RANGE(0x000, 0x00f) AM_WRITE(asr733_0_cru_w)
	AM_RANGE(0x040, 0x05f) AM_WRITE(fd800_cru_w)
	AM_RANGE(0xff0, 0xfff) AM_WRITE(ti990_panel_write)
	AM_RANGE(0x3000, 0x3fff) AM_WRITE(rset_callback)
	AM_RANGE(0x5000, 0x6fff) AM_WRITE(ckon_ckof_callback)
	AM_RANGE(0x7000, 0x7fff) AM_WRITE(lrex_callback)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(ti990_4)
	PORT_INCLUDE(asr733)
INPUT_PORTS_END

INPUT_PORTS_START(ti990_10)
	PORT_INCLUDE(vdt911)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

static const ti990_10_config ti990_10_cpu_config = { nullptr, ti990_10_rset, ti990_10_lrex, ti990_10_ckon_ckof,
	                                                 ti990_10_error_interrupt };

// The tape controller gets its level callback through this record, while the disk controller gets
// its own as an argument at reset.
static const ti990_tpc_interface ti990_10_tpc_interface = { level_line<TI990_LEVEL_TAPE> };

// The periodic callback, not the screen, drives the line clock and the keyboard scan: at 120 Hz it
// runs twice for each 60 Hz frame.
MCONFIG_START(ti990_10_machine_config)
	MCONFIG_CPU_ADD("maincpu", ti990_10_get_info, 4000000)
	MCONFIG_DEVICE_CONFIG(ti990_10_cpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ti990_10_memmap)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ti990_10_io)
	MCONFIG_CPU_PERIODIC_INT(ti990_10_line_interrupt, LINE_CLOCK_FEMTOSECONDS)

	MCONFIG_MACHINE_START(ti990_10_machine_start)
	MCONFIG_MACHINE_RESET(ti990_10_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(560, 280)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 559, 0, 279)
	MCONFIG_GFXDECODE(vdt911_gfxdecodeinfo)
	MCONFIG_PALETTE_LENGTH(8)
	MCONFIG_PALETTE_INIT(vdt911_init_palette)
	MCONFIG_VIDEO_START(ti990_10_video_start)
	MCONFIG_VIDEO_UPDATE(ti990_10_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("beep", SOUND_BEEP, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)

	MCONFIG_TI990_HARDDISK_ADD("harddisk1")
	MCONFIG_TI990_HARDDISK_ADD("harddisk2")
	MCONFIG_TI990_HARDDISK_ADD("harddisk3")
	MCONFIG_TI990_HARDDISK_ADD("harddisk4")
	MCONFIG_TI990_TAPE_CTRL_ADD("tpc", ti990_10_tpc_interface)
MCONFIG_END

MCONFIG_START(ti990_4_machine_config)
	MCONFIG_CPU_ADD("maincpu", tms9900_get_info, 3000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ti990_4_memmap)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ti990_4_io)
	MCONFIG_CPU_PERIODIC_INT(ti990_4_line_interrupt, LINE_CLOCK_FEMTOSECONDS)

	MCONFIG_MACHINE_START(ti990_machine_start)
	MCONFIG_MACHINE_RESET(ti990_4_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(ASR733_SCREEN_WIDTH, ASR733_SCREEN_HEIGHT)
	MCONFIG_SCREEN_VISIBLE_AREA(0, ASR733_SCREEN_WIDTH - 1, 0, ASR733_SCREEN_HEIGHT - 1)
	MCONFIG_GFXDECODE(asr733_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(asr733_init_palette)
	MCONFIG_VIDEO_START(ti990_4_video_start)
	MCONFIG_VIDEO_UPDATE(ti990_4_video_update)

	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", fd800_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", fd800_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy2", fd800_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy3", fd800_floppy_config)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here.
ROM_START(ti990_10)
	ROM_REGION16_BE(0x200000, "maincpu", 0)
	ROM_LOAD16_BYTE("975383.45", 0x1ffc00, 0x100, "")
	ROM_LOAD16_BYTE("975383.46", 0x1ffc01, 0x100, "")
	ROM_LOAD16_BYTE("975383.47", 0x1ffe00, 0x100, "")
	ROM_LOAD16_BYTE("975383.48", 0x1ffe01, 0x100, "")
	ROM_REGION(0x2800, "gfx1", ROMREGION_ERASEFF)
ROM_END

ROM_START(ti990_4)
	ROM_REGION16_BE(0x10000, "maincpu", 0)
	ROM_LOAD("ti9904.rom", 0xfc00, 0x400, "")
	ROM_REGION(0x400, "gfx1", ROMREGION_ERASEFF)
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_ti990_10;
// A const object at namespace scope is private to its source file in C++; the extern declaration
// before the definition makes the record visible to others.
extern const game_driver driver_ti990_4;

// Besides the configuration, ports and ROM set, the record names the routine that builds the
// terminal's fonts, for which the ROM set reserves an erased "gfx1" region.
const game_driver driver_ti990_10 = { TI990_SOURCE, "0", "ti990_10", "TI Model 990/10 Minicomputer System", "1975",
	                                  "Texas Instruments", ti990_10_machine_config, INPUT_PORTS_NAME(ti990_10),
	                                  vdt911_build_fonts, ROM_NAME(ti990_10), nullptr, GAME_NOT_WORKING };
// Marked as having no sound, in line with its configuration, which adds neither a speaker nor the
// beeper of the 990/10.
const game_driver driver_ti990_4 = { TI990_SOURCE, "0", "ti990_4", "TI Model 990/4 Microcomputer System", "1976",
	                                 "Texas Instruments", ti990_4_machine_config, INPUT_PORTS_NAME(ti990_4),
	                                 asr733_build_font, ROM_NAME(ti990_4), nullptr,
	                                 GAME_NOT_WORKING | GAME_NO_SOUND };
