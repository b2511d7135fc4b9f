// Validity checks on small systems with one fault each.
#include "emu/validity.h"

#include "emu/addrmap.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/respool.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/video.h"
#include "testdrivers.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Lines printed on the error and warning channels while a check runs.
struct captured
{
	// Text piles up here in the order it was printed. The tests compare it for equality, so
	// message order, repeats and the final newline of each message all count.
	std::string errors;
	// Kept apart from the errors because a warning alone must not make a check fail; the
	// empty-region cases expect text here and a result of 0.
	std::string warnings;
};

// The param pointer is the string registered with the channel, so one function serves both
// channels. It appends, because a single check can print several messages and the tests need all
// of them.
void capture_cb(void *param, const char *format, va_list args)
{
	// vsnprintf cuts the text to fit, leaving 2047 characters and the terminator. An expected
	// message longer than that could never compare equal.
	char buffer[2048];
	vsnprintf(buffer, sizeof(buffer), format, args);
	*static_cast<std::string *>(param) += buffer;
}

// Scope guard that redirects the two channels while it lives. Because the old callbacks return in
// the destructor, they are also put back when a check throws, which the test with a port tag given
// twice depends on. The captured object must outlive the guard, since the channels hold raw
// pointers to its strings.
class capture_channels
{
public:
	// Only the addresses of the two strings are handed on, so text from an earlier capture into
	// the same object stays and new text follows it. Tests that run two checks therefore use a
	// fresh captured for each.
	explicit capture_channels(captured *out)
	{
		// The last two arguments receive the callback and parameter that were installed before;
		// the destructor needs them to undo the change.
		machine_set_output_channel(OUTPUT_CHANNEL_ERROR, capture_cb, &out->errors, &m_errcb, &m_errparam);
		machine_set_output_channel(OUTPUT_CHANNEL_WARNING, capture_cb, &out->warnings, &m_warncb, &m_warnparam);
	}
	~capture_channels()
	{
		// Puts back the saved pair. The null arguments say that the callback being replaced, our
		// own, need not be returned.
		machine_set_output_channel(OUTPUT_CHANNEL_ERROR, m_errcb, m_errparam, nullptr, nullptr);
		machine_set_output_channel(OUTPUT_CHANNEL_WARNING, m_warncb, m_warnparam, nullptr, nullptr);
	}

private:
	// Start as null, then get filled in by the constructor's calls. Each callback has to go back
	// together with its own parameter, or it would later run on the wrong object.
	output_callback m_errcb = nullptr, m_warncb = nullptr;
	void *m_errparam = nullptr, *m_warnparam = nullptr;
};

// Runs the list check with both channels captured. The list must end with a null pointer. A null
// "only" checks all the systems in it, while a driver there limits the check to systems from that
// driver's source file, not to that one system.
int check_list(const game_driver *const *list, const game_driver *only, captured *out)
{
	// Must be a named local: a temporary would be destroyed at the end of this statement and the
	// channels restored before the check runs.
	capture_channels capture(out);
	return validity_check_driver_list(list, only);
}

// Wraps one system in a list of its own. With a single entry no clash with another system can
// arise, and a parent that is not in the list goes unreported because the list is short.
int check_one(const game_driver *driver, captured *out)
{
	// The null entry marks the end of the list; without it the walk would run past the array.
	const game_driver *const list[] = { driver, nullptr };
	return check_list(list, nullptr, out);
}

// A sound chip, a speaker, a plain peripheral and one whose own check fails.
void sound_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// States not named here leave info as the caller prepared it, so the handler answers just what
	// these tests need.
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 4;
	else if (state == DEVICE_INFO_CLASS)
		info->i = DEVICE_CLASS_SOUND_CHIP;
	else if (state == DEVICE_INFO_NAME)
		std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "Tone");
}

// Same shape as the sound chip, but the class differs. That class is what makes "mono" an
// acceptable target for a sound route and lets the sound check compare speaker tags.
void speaker_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 4;
	else if (state == DEVICE_INFO_CLASS)
		info->i = DEVICE_CLASS_SPEAKER;
	else if (state == DEVICE_INFO_NAME)
		std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "Speaker");
}

// Gives no answer to the class query, so the device is neither a sound chip nor a speaker. That is
// why a route to "chip" is an error in routes_config, and why silent_config, which has nothing
// else, is reported as lacking the no-sound flag.
void chip_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 4;
	else if (state == DEVICE_INFO_NAME)
		std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "Chip");
}

// Reports failure through its result and prints nothing. The case that uses it therefore expects
// an overall result of 1 with empty error and warning text.
int failing_check(const game_driver *, const device_config *)
{
	return 1;
}

// Intercepts the one query for a validity routine and hands the rest to chip_get_info, so this
// device differs from the plain chip only in having a check that fails.
void picky_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	// The function travels as a generic pointer in info->f. It has to be cast back to its real
	// signature before it is called, so the parameters of failing_check must stay as the device
	// check interface has them.
	if (state == DEVICE_INFO_VALIDITY_CHECK)
		info->f = reinterpret_cast<genf>(failing_check);
	else
		chip_get_info(device, state, info);
}

// Baseline for most of the systems here. Having a sound chip keeps the missing-sound error away,
// so the one fault planted elsewhere in the system is the only thing reported. A change that made
// this configuration fail would break nearly all the cases at once.
MCONFIG_START(tone_config)
	MCONFIG_DEVICE_ADD("tone", sound_get_info, 1000000)
	MCONFIG_DEVICE_ADD("mono", speaker_get_info, 0)
MCONFIG_END

// Routes to a speaker output, to another sound chip, to a plain device and
// to no device.
MCONFIG_START(routes_config)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_DEVICE_ADD("tone", sound_get_info, 1000000)
	MCONFIG_DEVICE_ADD("chip", chip_get_info, 0)
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(0, "mono", 1.0)
	MCONFIG_SOUND_ROUTE(0, "tone", 1.0)
	MCONFIG_SOUND_ROUTE(0, "chip", 1.0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "speaker", 0.5)
MCONFIG_END

MCONFIG_START(silent_config)
	MCONFIG_DEVICE_ADD("chip", chip_get_info, 0)
MCONFIG_END

MCONFIG_START(badtag_config)
	MCONFIG_DEVICE_ADD("tone", sound_get_info, 1000000)
	MCONFIG_DEVICE_ADD("Chip", chip_get_info, 0)
MCONFIG_END

MCONFIG_START(picky_config)
	MCONFIG_DEVICE_ADD("tone", sound_get_info, 1000000)
	MCONFIG_DEVICE_ADD("picky", picky_get_info, 0)
MCONFIG_END

// A CPU core with an 8-bit program space and 16-bit data space, word
// addressed; variants lack an execute routine or fail their own check.
void cpu_nop(running_device *)
{
}

// Hands back the whole cycle count it was given. For these tests the point is that the routine
// exists: without a pointer to it the core is reported as incomplete.
int32_t cpu_execute(running_device *, int32_t cycles)
{
	return cycles;
}

// Describes the smallest core that passes. The two spaces have different data widths on purpose,
// so that a map written for one of them can be seen to be wrong for the other.
void tiny_cpu_info(const device_config *, running_device *, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case CPUINFO_CONTEXT_SIZE:          info->i = 4; break;
		// Space 0 is 8 bits wide. The map_wrong_width case gives it a 16-bit map, and its message
		// shows both numbers, "width = 8, memory = 00000010", the second in hexadecimal.
		case DEVICE_INFO_DATABUS_WIDTH_0:   info->i = 8; break;
		case DEVICE_INFO_ADDRBUS_WIDTH_0:   info->i = 16; break;
		// A 16-bit bus makes ranges align to 2 bytes. The range 0x0001 to 0x0002 in map_misaligned
		// starts odd and ends even, so it is rejected with ALIGN = 2; 0x0000 to 0x00ff in
		// map_data_ok passes.
		case DEVICE_INFO_DATABUS_WIDTH_1:   info->i = 16; break;
		case DEVICE_INFO_ADDRBUS_WIDTH_1:   info->i = 16; break;
		case CPUINFO_FCT_RESET:             info->f = reinterpret_cast<genf>(cpu_nop); break;
		case CPUINFO_FCT_EXECUTE:           info->f = reinterpret_cast<genf>(cpu_execute); break;
		case DEVICE_INFO_NAME:              std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "Tiny"); break;
		default: break;
	}
}

// For the execute query it returns without touching info, so no routine is supplied and the core
// counts as incomplete. The other queries go to tiny_cpu_info, which keeps this the only
// difference.
void noexec_cpu_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	if (state != CPUINFO_FCT_EXECUTE)
		tiny_cpu_info(device, running, state, info);
}

// Fails without a message, as failing_check does, but a CPU's check takes an untyped pointer as
// its second parameter. The two functions are not interchangeable behind the generic cast.
int cpu_check_fails(const game_driver *, const void *)
{
	return 1;
}

// Only the query for the CPU's own check is answered here. Execute and reset still come from
// tiny_cpu_info, so the core is complete and the failing check is its sole fault.
void picky_cpu_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	if (state == CPUINFO_FCT_VALIDITY_CHECK)
		info->f = reinterpret_cast<genf>(cpu_check_fails);
	else
		tiny_cpu_info(device, running, state, info);
}

// A bare device of the screen class, enough for an interrupt to find a screen by its tag. It
// carries no size, format or refresh settings; the cases about those use MCONFIG_SCREEN_ADD
// instead.
void screen_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	if (state == DEVICE_INFO_TOKEN_BYTES)
		info->i = 4;
	else if (state == DEVICE_INFO_CLASS)
		info->i = DEVICE_CLASS_SCREEN;
	else if (state == DEVICE_INFO_NAME)
		std::snprintf(info->s, DEVICE_INFO_STRING_SIZE, "Screen");
}

// Does nothing; the checks care about whether a handler is given. Configurations pass this
// function for a present handler and nullptr for an absent one, and set the count or period to
// contradict it.
void cpu_irq(running_device *)
{
}

// Added to CPU configurations so that neither a missing sound chip nor a missing screen adds a
// second error. The tag "screen" must match the one named in the VBLANK interrupts;
// cpu_config_no_such_screen asks for "lcd" and so fails.
#define SOUND_AND_SCREEN \
	MCONFIG_DEVICE_ADD("tone", sound_get_info, 1000000) \
	MCONFIG_DEVICE_ADD("screen", screen_get_info, 0)

// Passes with three kinds of interrupt: one tied to a screen, one periodic and one counted per
// frame. The counted one sits on a second CPU because a count above 1 together with a screen tag
// is an error, which cpu_config_screen_and_count provokes with a count of 3.
MCONFIG_START(cpu_config_ok)
	MCONFIG_CPU_ADD("maincpu", tiny_cpu_info, 1000000)
	MCONFIG_CPU_VBLANK_INT("screen", cpu_irq)
	MCONFIG_CPU_PERIODIC_INT(cpu_irq, 1000000000000ull)
	MCONFIG_CPU_ADD("subcpu", tiny_cpu_info, 1000000)
	MCONFIG_CPU_FRAME_INT(cpu_irq, 4)
	SOUND_AND_SCREEN
MCONFIG_END

// clang-format off
MCONFIG_START(cpu_config_noexec)
	MCONFIG_CPU_ADD("maincpu", noexec_cpu_info, 1000000)
	MCONFIG_CPU_FRAME_INT(nullptr, 2)   // skipped after the incomplete core
	SOUND_AND_SCREEN
MCONFIG_END
// clang-format on

MCONFIG_START(cpu_config_picky)
	MCONFIG_CPU_ADD("maincpu", picky_cpu_info, 1000000)
	SOUND_AND_SCREEN
MCONFIG_END

MCONFIG_START(cpu_config_screenless)
	MCONFIG_CPU_ADD("maincpu", tiny_cpu_info, 1000000)
	MCONFIG_CPU_VBLANK_INT("screen", cpu_irq)
	MCONFIG_DEVICE_ADD("tone", sound_get_info, 1000000)
MCONFIG_END

MCONFIG_START(cpu_config_screen_and_count)
	MCONFIG_CPU_ADD("maincpu", tiny_cpu_info, 1000000)
	MCONFIG_CPU_FRAME_INT(cpu_irq, 3)
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cpu_config, frame_interrupt_screen), static_cast<const char *>("screen"))
	SOUND_AND_SCREEN
MCONFIG_END

MCONFIG_START(cpu_config_no_such_screen)
	MCONFIG_CPU_ADD("maincpu", tiny_cpu_info, 1000000)
	MCONFIG_CPU_VBLANK_INT("lcd", cpu_irq)
	SOUND_AND_SCREEN
MCONFIG_END

MCONFIG_START(cpu_config_zero_count)
	MCONFIG_CPU_ADD("maincpu", tiny_cpu_info, 1000000)
	MCONFIG_CPU_FRAME_INT(cpu_irq, 0)
	SOUND_AND_SCREEN
MCONFIG_END

MCONFIG_START(cpu_config_count_only)
	MCONFIG_CPU_ADD("maincpu", tiny_cpu_info, 1000000)
	MCONFIG_CPU_FRAME_INT(nullptr, 2)
	SOUND_AND_SCREEN
MCONFIG_END

MCONFIG_START(cpu_config_zero_period)
	MCONFIG_CPU_ADD("maincpu", tiny_cpu_info, 1000000)
	MCONFIG_CPU_PERIODIC_INT(cpu_irq, 0)
	SOUND_AND_SCREEN
MCONFIG_END

MCONFIG_START(cpu_config_period_only)
	MCONFIG_CPU_ADD("maincpu", tiny_cpu_info, 1000000)
	MCONFIG_CPU_PERIODIC_INT(nullptr, 1000000000000ull)
	SOUND_AND_SCREEN
MCONFIG_END

/* memory maps of the tiny CPU */

// clang-format off
ADDRESS_MAP_START(map_ok, 0, 8)
	AM_RANGE(0x0000, 0x0fff) AM_ROM
	AM_RANGE(0x1000, 0x10ff) AM_ROM AM_REGION("gfx1", 0)
	AM_RANGE(0x2000, 0x20ff) AM_RAM AM_SHARE("nvram")
	AM_RANGE(0x3000, 0x30ff) AM_READ_BANK("bank1") AM_DEVWRITE("tone", nullptr)
ADDRESS_MAP_END
// clang-format on

ADDRESS_MAP_START(map_data_ok, 1, 16)
	AM_RANGE(0x0000, 0x00ff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(map_wrong_space, 1, 8)
	AM_RANGE(0x0000, 0x00ff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(map_wrong_width, 0, 16)
	AM_RANGE(0x0000, 0x00ff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(map_inverted, 0, 8)
	AM_RANGE(0x0200, 0x01ff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(map_misaligned, 1, 16)
	AM_RANGE(0x0001, 0x0002) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(map_no_region, 0, 8)
	AM_RANGE(0x0000, 0x00ff) AM_ROM AM_REGION("nosuch", 0)
ADDRESS_MAP_END

ADDRESS_MAP_START(map_past_region, 0, 8)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
ADDRESS_MAP_END

ADDRESS_MAP_START(map_no_device, 0, 8)
	AM_RANGE(0x0000, 0x00ff) AM_DEVWRITE("nosuch", nullptr)
ADDRESS_MAP_END

ADDRESS_MAP_START(map_no_port, 0, 8)
	AM_RANGE(0x0000, 0x0000) AM_READ_PORT("IN0")
ADDRESS_MAP_END

ADDRESS_MAP_START(map_bad_bank, 0, 8)
	AM_RANGE(0x0000, 0x00ff) AM_READWRITE_BANK("Bank1")
ADDRESS_MAP_END

ADDRESS_MAP_START(map_bad_share, 0, 8)
	AM_RANGE(0x0000, 0x00ff) AM_RAM AM_SHARE("x")
ADDRESS_MAP_END

#define MAP_CONFIG(name, space, map) \
	MCONFIG_START(name) \
		MCONFIG_CPU_ADD("maincpu", tiny_cpu_info, 1000000) \
		MCONFIG_DEVICE_MAP(space, map) \
		MCONFIG_DEVICE_ADD("tone", sound_get_info, 1000000) \
	MCONFIG_END

MCONFIG_START(map_config_ok)
	MCONFIG_CPU_ADD("maincpu", tiny_cpu_info, 1000000)
	MCONFIG_DEVICE_MAP(0, map_ok)
	MCONFIG_DEVICE_MAP(1, map_data_ok)
	MCONFIG_DEVICE_ADD("tone", sound_get_info, 1000000)
MCONFIG_END

MAP_CONFIG(map_config_wrong_space, 0, map_wrong_space)
MAP_CONFIG(map_config_wrong_width, 0, map_wrong_width)
MAP_CONFIG(map_config_inverted, 0, map_inverted)
MAP_CONFIG(map_config_misaligned, 1, map_misaligned)
MAP_CONFIG(map_config_no_region, 0, map_no_region)
MAP_CONFIG(map_config_past_region, 0, map_past_region)
MAP_CONFIG(map_config_no_device, 0, map_no_device)
MAP_CONFIG(map_config_no_port, 0, map_no_port)
MAP_CONFIG(map_config_bad_bank, 0, map_bad_bank)
MAP_CONFIG(map_config_bad_share, 0, map_bad_share)

ROM_START(clean)
	ROM_REGION(0x2000, "maincpu", 0)
	ROM_LOAD("prog.bin", 0x0000, 0x1000, CRC(12345678))
	ROM_LOAD("data.bin", 0x1000, 0x1000, CRC(9abcdef0) SHA1(0123456789abcdef0123456789abcdef01234567))
	ROM_REGION(0x100, "gfx1", ROMREGION_ERASE00)
ROM_END

ROM_START(pastend)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_LOAD("prog.bin", 0x0800, 0x1000, CRC(12345678))
ROM_END

ROM_START(upper)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_LOAD("Prog.bin", 0x0000, 0x1000, CRC(12345678))
ROM_END

ROM_START(badhash)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_LOAD("prog.bin", 0x0000, 0x1000, "c:1234567g#")
ROM_END

ROM_START(dupregion)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_LOAD("prog.bin", 0x0000, 0x1000, CRC(12345678))
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_LOAD("prog2.bin", 0x0000, 0x1000, CRC(12345678))
ROM_END

ROM_START(nulltag)
	ROM_REGION(0x1000, nullptr, 0)
	ROM_LOAD("prog.bin", 0x0000, 0x1000, CRC(12345678))
ROM_END

ROM_START(byname)
	ROM_REGION(0x1000, "longregion", ROMREGION_LOADBYNAME)
	ROM_LOAD("prog.bin", 0x0000, 0x1000, CRC(12345678))
ROM_END

ROM_START(bios124)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "v1", "Version 1")
	ROM_SYSTEM_BIOS(1, "v2", "Version 2")
	ROM_SYSTEM_BIOS(3, "v4", "Version 4")
	ROM_LOAD("prog.bin", 0x0000, 0x1000, CRC(12345678))
ROM_END

ROM_START(bios2)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_SYSTEM_BIOS(1, "v2", "Version 2")
	ROM_LOAD("prog.bin", 0x0000, 0x1000, CRC(12345678))
ROM_END

ROM_START(emptyregion)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_REGION(0x1000, "gfx1", 0)
	ROM_LOAD("gfx.bin", 0x0000, 0x1000, CRC(12345678))
ROM_END

ROM_START(cpurom)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_LOAD("prog.bin", 0x0000, 0x1000, CRC(12345678))
	ROM_REGION(0x100, "gfx1", ROMREGION_ERASE00)
ROM_END

ROM_START(emptylast)
	ROM_REGION(0x1000, "maincpu", 0)
	ROM_LOAD("prog.bin", 0x0000, 0x1000, CRC(12345678))
	ROM_REGION(0x1000, "gfx1", 0)
ROM_END

// Screens: a sound chip beside each, so that only the screen is at fault.
#define SCREEN(type, format, w, h, minx, maxx, miny, maxy, hz) \
	MCONFIG_DEVICE_ADD("tone", sound_get_info, 1000000) \
	MCONFIG_SCREEN_ADD("screen", type) \
	MCONFIG_SCREEN_FORMAT(format) \
	MCONFIG_SCREEN_SIZE(w, h) \
	MCONFIG_SCREEN_VISIBLE_AREA(minx, maxx, miny, maxy) \
	MCONFIG_SCREEN_REFRESH_PERIOD(hz ? ATTOSECONDS_PER_SECOND / 60 : 0)

// clang-format off
MCONFIG_START(screen_config_ok) SCREEN(RASTER, BITMAP_FORMAT_INDEXED16, 320, 240, 0, 319, 0, 223, 1) MCONFIG_PALETTE_LENGTH(2) MCONFIG_END
// A vector screen needs no visible area or bitmap format.
MCONFIG_START(screen_config_vector) SCREEN(VECTOR, BITMAP_FORMAT_INVALID, 400, 300, 10, 0, 10, 0, 1) MCONFIG_END
MCONFIG_START(screen_config_nosize) SCREEN(VECTOR, BITMAP_FORMAT_RGB32, 0, 240, 0, 319, 0, 223, 1) MCONFIG_END
MCONFIG_START(screen_config_area) SCREEN(RASTER, BITMAP_FORMAT_RGB32, 320, 240, 0, 320, 0, 223, 1) MCONFIG_END
MCONFIG_START(screen_config_inverted) SCREEN(RASTER, BITMAP_FORMAT_RGB15, 320, 240, 0, 319, 100, 99, 1) MCONFIG_END
MCONFIG_START(screen_config_format) SCREEN(RASTER, BITMAP_FORMAT_YUY16, 320, 240, 0, 319, 0, 223, 1) MCONFIG_END
MCONFIG_START(screen_config_refresh) SCREEN(VECTOR, BITMAP_FORMAT_RGB32, 320, 240, 0, 319, 0, 223, 0) MCONFIG_END
MCONFIG_START(screen_config_palette) SCREEN(RASTER, BITMAP_FORMAT_INDEXED16, 320, 240, 0, 319, 0, 223, 1) MCONFIG_END

// Graphics decode lists over rom_clean's 256-byte "gfx1".
const gfx_layout planar16 = { 8, 8, 16, 2, { 0, 64 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
                              { 0, 8, 16, 24, 32, 40, 48, 56 }, 128, nullptr, nullptr };
// One character more than planar16. A character takes 128 bits, or 16 bytes, so 16 of them fill
// the 256-byte region exactly, while 17 need 272 bytes and run past its end.
const gfx_layout planar17 = { 8, 8, 17, 2, { 0, 64 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
                              { 0, 8, 16, 24, 32, 40, 48, 56 }, 128, nullptr, nullptr };
// The total is given as a fraction of the region, which is the form a raw layout must use. At 512
// bits, or 64 bytes, a character, the whole 256-byte "gfx1" holds 4.
const gfx_layout rawfrac = { 8, 8, GFX_REGION_FRACTION(1, 1), 8, { GFX_RAW_LAYOUT }, { 0 }, { 64 }, 512, nullptr, nullptr };
// Differs from rawfrac only in its total, a plain 4 instead of a fraction, and is refused for
// that. Its list entry names no region, so no size check can add a second message.
const gfx_layout rawcount = { 8, 8, 4, 8, { GFX_RAW_LAYOUT }, { 0 }, { 64 }, 512, nullptr, nullptr };
// Nine planes is one more than the 8 that rawfrac passes with. The zero offsets are fillers,
// because the plane count alone gets the layout rejected.
const gfx_layout nineplanes = { 8, 8, 1, 9, { 0 }, { 0 }, { 0 }, 64, nullptr, nullptr };

// Builds a decode list and a configuration using it, with tone_config included for its sound chip.
// The closing entry has a null layout; a null region alone does not end the list, as gfx_config_ok
// has such an entry with a real layout. The scale limit is tested from both sides: 8 pixels times
// 128 is 1024 and passes in gfx_config_ok, while 8 times 129 is 1032 and fails in
// gfx_config_scale. The macro is variadic because the entries contain commas.
#define GFX_CONFIG(name, ...) \
	const gfx_decode_entry name##_list[] = { __VA_ARGS__, { nullptr, 0, nullptr, 0, 0, 0, 0 } }; \
	MCONFIG_START(name) \
		MCONFIG_INCLUDE(tone_config) \
		MCONFIG_GFXDECODE(name##_list) \
	MCONFIG_END
// clang-format on

GFX_CONFIG(gfx_config_ok, { "gfx1", 0, &planar16, 0, 4, 0, 0 }, { "gfx1", 0, &rawfrac, 0, 1, 1, 1 },
           { nullptr, 0, &planar16, 0, 1, 128, 0 })
GFX_CONFIG(gfx_config_no_region, { "nosuch", 0, &planar16, 0, 1, 0, 0 })
GFX_CONFIG(gfx_config_past_region, { "gfx1", 0, &planar16, 0, 1, 0, 0 }, { "gfx1", 0, &planar17, 0, 1, 0, 0 })
GFX_CONFIG(gfx_config_raw_count, { nullptr, 0, &rawcount, 0, 1, 0, 0 })
GFX_CONFIG(gfx_config_raw_scale, { nullptr, 0, &rawfrac, 0, 1, 2, 0 })
GFX_CONFIG(gfx_config_planes, { nullptr, 0, &nineplanes, 0, 1, 0, 0 })
GFX_CONFIG(gfx_config_scale, { nullptr, 0, &planar16, 0, 1, 0, 129 })

#define SRC "src/drux/drivers/valid.c"
#define SYSTEM(var, parent, name, desc, year, config, rom, compat, flags) \
	const game_driver var = { SRC, parent, name, desc, year, "Test", config, nullptr, nullptr, rom, compat, flags };

SYSTEM(drv_clean,       "0", "clean",     "Clean",              "1984",  tone_config,  rom_clean,       nullptr, 0)
SYSTEM(drv_year_q,      "0", "yearq",     "Year Q",             "198?",  tone_config,  nullptr,         nullptr, 0)
SYSTEM(drv_year_qp,     "0", "yearqp",    "Year QP",            "19??+", tone_config,  nullptr,         nullptr, 0)
SYSTEM(drv_biosclone,   "biosroot", "bioskid", "BIOS Kid", "1990",  tone_config,  nullptr,         nullptr, 0)
SYSTEM(drv_cpus,        "0", "cpus",      "CPUs",               "1984",  cpu_config_ok, nullptr,         nullptr, 0)
SYSTEM(drv_maps,        "0", "maps",      "Maps",               "1984",  map_config_ok, rom_cpurom,      nullptr, 0)
SYSTEM(drv_screen,      "0", "screen",    "Screen",             "1984",  screen_config_ok, nullptr,      nullptr, 0)
SYSTEM(drv_vector,      "0", "vector",    "Vector",             "1984",  screen_config_vector, nullptr,  nullptr, 0)
SYSTEM(drv_clone16,     "parentsys", "clonename1234567", "Clone 16", "1990", tone_config, nullptr,      nullptr, 0)
SYSTEM(drv_gfx,         "0", "gfx",       "Graphics",           "1984",  gfx_config_ok, rom_clean,       nullptr, 0)

struct fault_case
{
	const char *what;
	// A full driver per case, held by value. Its name appears in the expected text and also
	// becomes the name of the test, so it has to be unique in the table and made of letters,
	// digits or underscores.
	game_driver driver;
	const char *errors;     // exact error output
	const char *warnings;   // exact warning output
};

// Length cases sit one past the limit: "longname9" has 9 characters against 8, and
// "clonename12345678" has 17 against 16, while drv_clone16 passes with 16. A child of "biosroot"
// is held to the parent's limit of 8, so "bioschild" with 9 fails though it names a parent. BIOS
// indexes count from 0, so index 3 after 0 and 1 is the gap reported as v4. A read and write bank
// is checked once for each direction, hence the same message twice for 'Bank1'.
const fault_case fault_cases[] =
{
	{ "bad year", { SRC, "0", "badyear", "Bad Year", "1985a", "Test", tone_config, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": badyear has an invalid year '1985a'\n", "" },
	{ "long parent name", { SRC, "0", "longname9", "Long", "1984", "Test", tone_config, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": longname9 parent driver name must be 8 characters or less\n", "" },
	{ "long clone name", { SRC, "parentsys", "clonename12345678", "Long Clone", "1984", "Test", tone_config, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": clonename12345678 clone driver name must be 16 characters or less\n", "" },
	{ "BIOS child is no clone", { SRC, "biosroot", "bioschild", "BIOS Child", "1984", "Test", tone_config, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": bioschild parent driver name must be 8 characters or less\n", "" },
	{ "clone of a clone", { SRC, "clonea", "clonec", "Clone C", "1984", "Test", tone_config, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": clonec is a clone of a clone\n", "" },
	{ "unknown compatible", { SRC, "0", "compat", "Compat", "1984", "Test", tone_config, nullptr, nullptr, nullptr, "nosuch", 0 },
	  "compat: is compatible with nosuch, which is not in drivers[]\n", "" },
	{ "compatible and clone", { SRC, "parentsys", "both", "Both", "1984", "Test", tone_config, nullptr, nullptr, nullptr, "cloneb", 0 },
	  "both: both compatible_with and clone_of are specified\n", "" },
	{ "no sound flag", { SRC, "0", "quiet", "Quiet", "1984", "Test", silent_config, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": quiet missing GAME_NO_SOUND flag\n", "" },
	{ "ROM past its region", { SRC, "0", "pastend", "Past End", "1984", "Test", tone_config, nullptr, nullptr, rom_pastend, nullptr, 0 },
	  SRC ": pastend has ROM prog.bin extending past the defined memory region\n", "" },
	{ "upper-case ROM name", { SRC, "0", "upper", "Upper", "1984", "Test", tone_config, nullptr, nullptr, rom_upper, nullptr, 0 },
	  SRC ": upper has upper case ROM name Prog.bin\n", "" },
	{ "bad hash string", { SRC, "0", "badhash", "Bad Hash", "1984", "Test", tone_config, nullptr, nullptr, rom_badhash, nullptr, 0 },
	  "badhash: rom 'prog.bin' has an invalid hash string 'c:1234567g#'\n", "" },
	{ "duplicate region", { SRC, "0", "dupreg", "Dup Region", "1984", "Test", tone_config, nullptr, nullptr, rom_dupregion, nullptr, 0 },
	  SRC ": dupreg has duplicate ROM_REGION tag 'maincpu'\n", "" },
	{ "null region tag", { SRC, "0", "nulltag", "Null Tag", "1984", "Test", tone_config, nullptr, nullptr, rom_nulltag, nullptr, 0 },
	  SRC ": nulltag has NULL ROM_REGION tag\n", "" },
	{ "long load-by-name region", { SRC, "0", "byname", "By Name", "1984", "Test", tone_config, nullptr, nullptr, rom_byname, nullptr, 0 },
	  SRC ": byname has load-by-name region 'longregion' with name >8 characters\n", "" },
	{ "BIOS numbers 1, 2, 4", { SRC, "0", "bios124", "BIOS 124", "1984", "Test", tone_config, nullptr, nullptr, rom_bios124, nullptr, 0 },
	  SRC ": bios124 has non-sequential bios v4\n", "" },
	{ "BIOS numbered 2 first", { SRC, "0", "bios2", "BIOS 2", "1984", "Test", tone_config, nullptr, nullptr, rom_bios2, nullptr, 0 },
	  SRC ": bios2 has non-sequential bios v2\n", "" },
	{ "empty region before another", { SRC, "0", "emptyreg", "Empty Region", "1984", "Test", tone_config, nullptr, nullptr, rom_emptyregion, nullptr, 0 },
	  "", SRC ": emptyreg has empty ROM region 'maincpu' (warning)\n" },
	{ "empty region at the end", { SRC, "0", "emptylst", "Empty Last", "1984", "Test", tone_config, nullptr, nullptr, rom_emptylast, nullptr, 0 },
	  "", SRC ": emptylst has empty ROM region (warning)\n" },
	{ "sound routes", { SRC, "0", "routes", "Routes", "1984", "Test", routes_config, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": routes attempting to route sound to non-existant speaker 'chip'\n"
	  SRC ": routes attempting to route sound to non-existant speaker 'speaker'\n", "" },
	{ "device tag", { SRC, "0", "badtag", "Bad Tag", "1984", "Test", badtag_config, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": badtag has Chip with tag 'Chip' containing upper-case characters\n", "" },
	{ "device's own check", { SRC, "0", "picky", "Picky", "1984", "Test", picky_config, nullptr, nullptr, nullptr, nullptr, 0 },
	  "", "" },
	{ "incomplete CPU", { SRC, "0", "noexec", "No Exec", "1984", "Test", cpu_config_noexec, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": noexec uses an incomplete CPU\n", "" },
	{ "CPU's own check", { SRC, "0", "pickycpu", "Picky CPU", "1984", "Test", cpu_config_picky, nullptr, nullptr, nullptr, nullptr, 0 },
	  "", "" },
	{ "VBLANK without a screen", { SRC, "0", "noscreen", "No Screen", "1984", "Test", cpu_config_screenless, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": noscreen cpu 'maincpu' has a VBLANK interrupt, but the driver is screenless !\n", "" },
	{ "screen VBLANK with a count", { SRC, "0", "scrcount", "Screen Count", "1984", "Test", cpu_config_screen_and_count, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": scrcount cpu 'maincpu' has a new VBLANK interrupt handler with >1 interrupts!\n", "" },
	{ "VBLANK of an unknown screen", { SRC, "0", "nolcd", "No LCD", "1984", "Test", cpu_config_no_such_screen, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": nolcd cpu 'maincpu' VBLANK interrupt with a non-existant screen tag (lcd)!\n", "" },
	{ "VBLANK handler, 0 interrupts", { SRC, "0", "zerocnt", "Zero Count", "1984", "Test", cpu_config_zero_count, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": zerocnt cpu 'maincpu' has a VBLANK interrupt handler with 0 interrupts!\n", "" },
	{ "count without a VBLANK handler", { SRC, "0", "cntonly", "Count Only", "1984", "Test", cpu_config_count_only, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": cntonly cpu 'maincpu' has no VBLANK interrupt handler but a non-0 interrupt count is given!\n", "" },
	{ "timer handler, 0 period", { SRC, "0", "zeroper", "Zero Period", "1984", "Test", cpu_config_zero_period, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": zeroper cpu 'maincpu' has a timer interrupt handler with 0 period!\n", "" },
	{ "period without a timer handler", { SRC, "0", "peronly", "Period Only", "1984", "Test", cpu_config_period_only, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": peronly cpu 'maincpu' has a no timer interrupt handler but has a non-0 period given!\n", "" },
	{ "screen without size", { SRC, "0", "nosize", "No Size", "1984", "Test", screen_config_nosize, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": nosize screen 'screen' has invalid display dimensions\n", "" },
	{ "visible area past the width", { SRC, "0", "area", "Area", "1984", "Test", screen_config_area, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": area screen 'screen' has an invalid display area\n", "" },
	{ "inverted visible area", { SRC, "0", "inverted", "Inverted", "1984", "Test", screen_config_inverted, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": inverted screen 'screen' has an invalid display area\n", "" },
	{ "bitmap format", { SRC, "0", "format", "Format", "1984", "Test", screen_config_format, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": format screen 'screen' has unsupported format\n", "" },
	{ "zero refresh", { SRC, "0", "refresh", "Refresh", "1984", "Test", screen_config_refresh, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": refresh screen 'screen' has a zero refresh rate\n", "" },
	{ "palette screen without palette", { SRC, "0", "palette", "Palette", "1984", "Test", screen_config_palette, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": palette has zero palette entries\n", "" },
	{ "map of another space", { SRC, "0", "mapspace", "Map Space", "1984", "Test", map_config_wrong_space, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": mapspace device 'maincpu' space 0 has address space 1 handlers!\n", "" },
	{ "map of another width", { SRC, "0", "mapwidth", "Map Width", "1984", "Test", map_config_wrong_width, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": mapwidth device 'maincpu' uses wrong memory handlers for program space! (width = 8, memory = 00000010)\n", "" },
	{ "inverted range", { SRC, "0", "mapinv", "Map Inverted", "1984", "Test", map_config_inverted, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": mapinv wrong program memory read handler start = 00000200 > end = 000001ff\n", "" },
	{ "misaligned range", { SRC, "0", "mapalign", "Map Align", "1984", "Test", map_config_misaligned, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": mapalign wrong data memory read handler start = 00000001, end = 00000002 ALIGN = 2\n", "" },
	{ "map of a missing region", { SRC, "0", "mapnorgn", "Map No Region", "1984", "Test", map_config_no_region, nullptr, nullptr, rom_cpurom, nullptr, 0 },
	  SRC ": mapnorgn device 'maincpu' program space memory map entry 0-FF references non-existant region 'nosuch'\n", "" },
	{ "map past its region", { SRC, "0", "mappast", "Map Past", "1984", "Test", map_config_past_region, nullptr, nullptr, rom_cpurom, nullptr, 0 },
	  SRC ": mappast device 'maincpu' program space memory map entry 0-1FFF extends beyond region 'maincpu' size (1000)\n", "" },
	{ "map of a missing device", { SRC, "0", "mapnodev", "Map No Device", "1984", "Test", map_config_no_device, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": mapnodev device 'maincpu' program space memory map entry references nonexistant device 'nosuch'\n", "" },
	{ "map of a missing port", { SRC, "0", "mapnoprt", "Map No Port", "1984", "Test", map_config_no_port, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": mapnoprt device 'maincpu' program space memory map entry references nonexistant port tag 'IN0'\n", "" },
	{ "bank tag", { SRC, "0", "mapbank", "Map Bank", "1984", "Test", map_config_bad_bank, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": mapbank has bank with tag 'Bank1' containing upper-case characters\n"
	  SRC ": mapbank has bank with tag 'Bank1' containing upper-case characters\n", "" },
	{ "gfx of a missing region", { SRC, "0", "gfxnorgn", "Gfx No Region", "1984", "Test", gfx_config_no_region, nullptr, nullptr, rom_clean, nullptr, 0 },
	  SRC ": gfxnorgn has gfx[0] referencing non-existent region 'nosuch'\n", "" },
	{ "gfx past its region", { SRC, "0", "gfxpast", "Gfx Past", "1984", "Test", gfx_config_past_region, nullptr, nullptr, rom_clean, nullptr, 0 },
	  SRC ": gfxpast has gfx[1] extending past allocated memory of region 'gfx1'\n", "" },
	{ "raw gfx with a count", { SRC, "0", "gfxrawn", "Gfx Raw Count", "1984", "Test", gfx_config_raw_count, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": gfxrawn has gfx[0] with unsupported layout total\n", "" },
	{ "raw gfx scaled", { SRC, "0", "gfxraws", "Gfx Raw Scale", "1984", "Test", gfx_config_raw_scale, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": gfxraws has gfx[0] with unsupported xscale/yscale\n", "" },
	{ "gfx with 9 planes", { SRC, "0", "gfxplane", "Gfx Planes", "1984", "Test", gfx_config_planes, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": gfxplane has gfx[0] with invalid planes\n", "" },
	{ "gfx scaled past 1024", { SRC, "0", "gfxscale", "Gfx Scale", "1984", "Test", gfx_config_scale, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": gfxscale has gfx[0] with invalid xscale/yscale\n", "" },
	{ "share tag", { SRC, "0", "mapshare", "Map Share", "1984", "Test", map_config_bad_share, nullptr, nullptr, nullptr, nullptr, 0 },
	  SRC ": mapshare has share with tag 'x' < 2 characters\n", "" },
};

// Has no state of its own. It exists to give the parameterized test its parameter type, and
// googletest makes a new instance for each case.
class ValidityFault : public testing::TestWithParam<fault_case>
{
};

// Runs one faulty system alone and demands its message and nothing else. A check that newly
// reports something about one of these small systems will show up here as unexpected text.
TEST_P(ValidityFault, ReportsExactlyItsFault)
{
	const fault_case &fault = GetParam();
	captured out;
	// These two configurations fail in a routine that prints nothing, so the expected result
	// cannot be derived from the expected text and they have to be recognised by their
	// configuration.
	const bool own_check_fails =
		fault.driver.machine_config == picky_config || fault.driver.machine_config == cpu_config_picky;
	// The conditional operator binds more loosely than ||, so this reads as (text expected or
	// silent failure) ? 1 : 0. Warnings are left out: "emptyreg" expects a warning and still a
	// result of 0. The result is a flag rather than a count, since "routes" prints two errors and
	// returns 1.
	EXPECT_EQ(check_one(&fault.driver, &out), fault.errors[0] != 0 || own_check_fails ? 1 : 0);
	EXPECT_EQ(out.errors, fault.errors);
	EXPECT_EQ(out.warnings, fault.warnings);
}

// The lambda names each test after its system. googletest refuses duplicate names and names with
// other characters than letters, digits and underscores, so that limits what a new entry may be
// called.
INSTANTIATE_TEST_SUITE_P(Systems, ValidityFault, testing::ValuesIn(fault_cases),
                         [](const testing::TestParamInfo<fault_case> &info) { return std::string(info.param.driver.name); });

// Two speakers and a sound chip, all with different tags, so that renaming one device can produce
// either kind of clash.
MCONFIG_START(stereo_config)
	MCONFIG_SPEAKER_STANDARD_STEREO("left", "right")
	MCONFIG_DEVICE_ADD("tone", sound_get_info, 1000000)
MCONFIG_END

// A configuration cannot hold two devices with one tag, so the speaker checks
// run on a built configuration whose device is then given the other's tag.
TEST(Validity, SpeakersSharingATag)
{
	// Supplies the source and system name for the messages, and the configuration that is built
	// afresh for each case below.
	static const game_driver driver = { SRC, "0", "shared", "Shared", "1984", "Test", stereo_config, nullptr, nullptr,
		                                nullptr, nullptr, 0 };
	// clang-format off
	static const struct { const char *renamed, *tag, *errors; } cases[] = {
		// once from each side of the pair
		{ "right", "left", SRC ": shared has multiple speakers tagged as 'left'\n"
		                   SRC ": shared has multiple speakers tagged as 'left'\n" },
		{ "tone", "left", SRC ": shared has both a speaker and a sound chip tagged as 'left'\n" },
		{ nullptr, nullptr, "" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// The two messages that a case can expect differ, so adding the text to failure output
		// tells which case went wrong.
		SCOPED_TRACE(c.errors);
		// Built anew on each pass because the renaming below alters it; a shared one would carry
		// one case's tags into the next. The caller owns the result and frees it further down.
		_machine_config *config = machine_config_build(driver.machine_config);
		// Writes the new tag straight into the device. With "right" renamed to "left" there are
		// two speakers of one tag; with "tone" renamed there is a speaker and a sound chip. The
		// last case has a null name, leaves the devices alone and must produce no errors, which
		// shows that the configuration itself is not at fault.
		for (device_config *device = config->devicelist.head; device != nullptr; device = device->next)
			if (c.renamed != nullptr && std::strcmp(dynstr_text(&device->tag), c.renamed) == 0)
				dynstr_copy_cstr(&device->tag, c.tag);
		captured out;
		// Declared outside the block so that it outlives the capture. The inner block ends the
		// redirection before the expectations are evaluated.
		int result;
		{
			capture_channels capture(&out);
			// Called directly, because the list check accepts only drivers and offers no way to
			// pass in this altered configuration.
			result = validity_check_sound(&driver, config);
		}
		// Nothing after this line uses the configuration; the expectations work from the result
		// and the captured text. A new expectation on a device would have to go above.
		global_pool_free_object(config);
		EXPECT_EQ(result, c.errors[0] != 0 ? 1 : 0);
		EXPECT_EQ(out.errors, c.errors);
	}
}

// Counterpart of the fault cases: values just inside the limits must produce no output at all, not
// even a warning.
TEST(Validity, CleanSystemsPassSilently)
{
	const game_driver *const list[] = { &drv_clean, &drv_year_q, &drv_year_qp, &drv_biosclone, &drv_clone16,
	                                    &drv_cpus, &drv_maps, &drv_screen, &drv_vector, &drv_gfx, nullptr };
	captured out;
	EXPECT_EQ(check_list(list, nullptr, &out), 0);
	EXPECT_EQ(out.errors, "");
	EXPECT_EQ(out.warnings, "");
}

TEST(Validity, DuplicatesAcrossSystemsOfTheSelectedSource)
{
	// Repeats the name and the description of drv_clean but comes from another source file. The
	// differing source is what lets the second half of the test leave it out.
	const game_driver other = { "src/drux/drivers/other.c", "0", "clean", "Clean", "1984", "Test", tone_config,
	                            nullptr, nullptr, nullptr, nullptr, 0 };
	// Order matters: the later system is the one reported, and the earlier one is quoted in
	// brackets as the original.
	const game_driver *const list[] = { &drv_clean, &other, nullptr };
	captured out;
	// Two messages are printed, one for the name and one for the description, yet the result is 1.
	EXPECT_EQ(check_list(list, nullptr, &out), 1);
	EXPECT_EQ(out.errors, "src/drux/drivers/other.c: clean is a duplicate name (" SRC ", clean)\n"
	                      "src/drux/drivers/other.c: Clean is a duplicate description (" SRC ", Clean)\n");

	// Checking one source leaves the other's systems out, duplicates and all.
	captured only;
	// Here drv_clean selects its source file. The other system belongs to a different file, so it
	// is not checked and its repeated name raises nothing.
	EXPECT_EQ(check_list(list, &drv_clean, &only), 0);
	EXPECT_EQ(only.errors, "");
}

TEST(Validity, UnknownParentReportedOnlyInLongLists)
{
	// Everything but the parent is in order: "orphan" and "nosuch" are both within the length
	// limits, so the parent's absence is the only possible complaint.
	const game_driver orphan = { SRC, "nosuch", "orphan", "Orphan", "1984", "Test", tone_config,
	                             nullptr, nullptr, nullptr, nullptr, 0 };
	captured shortlist;
	// Same system as in the long list below, but in a list of one, where a parent that cannot be
	// found is tolerated.
	EXPECT_EQ(check_one(&orphan, &shortlist), 0);
	EXPECT_EQ(shortlist.errors, "");

	// 101 systems: the orphan and 100 clean ones with names of their own.
	std::vector<game_driver> fillers(100, drv_clean);
	// Owns the text that the fillers point to. It is created at full size and must not grow
	// afterwards, because moving the strings would leave the name pointers dangling.
	std::vector<std::string> names(100);
	std::vector<const game_driver *> list;
	// The orphan is one of the 101 entries, and being first it is checked before the fillers.
	list.push_back(&orphan);
	for (int i = 0; i < 100; i++)
	{
		// Gives fill0 to fill99, at most 6 characters and so within the limit of 8 for a system
		// that is not a clone. Copies that kept the name of drv_clean would all be reported as
		// duplicates.
		names[i] = "fill" + std::to_string(i);
		// Taken only after the assignment above, which may change where the string keeps its text.
		// The description uses the same text, since names and descriptions are each compared among
		// themselves.
		fillers[i].name = names[i].c_str();
		fillers[i].description = names[i].c_str();
		// Stores the address of a vector element, so fillers must keep its size while the list is
		// in use.
		list.push_back(&fillers[i]);
	}
	// Has to be added last, as the walk through the list stops at the first null.
	list.push_back(nullptr);
	captured longlist;
	// The orphan selects its source file, which the fillers share as copies of drv_clean, so they
	// are checked as well. A single message in the output thus also proves that the 100 fillers
	// are without errors.
	EXPECT_EQ(check_list(list.data(), &orphan, &longlist), 1);
	EXPECT_EQ(longlist.errors, SRC ": nosuch is a non-existant clone\n");
}

// loopa -> loopb -> loopc -> loopb: the systems on the loop and the one
// whose chain runs into it are all reported, even when checked alone.
TEST(Validity, CompatibilityChainThatLoopsAboveTheSystem)
{
	captured lead;
	// Starting from loopa the chain goes to loopb, loopc and back to loopb, never returning to
	// loopa. A check that only watched for its starting system would not end. The selection by
	// source file leaves just loopa in this output.
	EXPECT_EQ(check_list(driver_list, &driver_loopa, &lead), 1);
	EXPECT_EQ(lead.errors, "loopa: recursive compatibility\n");

	// A second object is needed because captured text accumulates; reusing the first would put
	// loopa's message in front.
	captured loop;
	// Selecting loopb covers its source file, which also holds loopc. Each of the two is on the
	// loop and gets its own message, in list order.
	EXPECT_EQ(check_list(driver_list, &driver_loopb, &loop), 1);
	EXPECT_EQ(loop.errors, "loopb: recursive compatibility\nloopc: recursive compatibility\n");
}

// Calls the tag check by itself, without building a system, so that the messages come from one tag
// at a time.
TEST(Validity, TagRules)
{
	struct tag_case
	{
		const char *tag;
		const char *errors;
	};
	// The bounds are tested on both sides: "ab" passes and "a" does not, the 15 letters up to "o"
	// pass and the 16 up to "p" do not. A colon separates an owner from the tag proper, so
	// "slot:cart" passes, while "slot:" leaves nothing after the colon and is faulted both for
	// zero length and for being under 2 characters. "main" is well formed but refused as a generic
	// tag; "maincpu" is accepted.
	const tag_case cases[] =
	{
		{ "maincpu", "" },
		{ "slot:cart", "" },
		{ "ab", "" },
		{ "abcdefghijklmno", "" },
		{ "Gfx1", "f: x has region with tag 'Gfx1' containing upper-case characters\n" },
		{ "main", "f: x has invalid generic tag 'main'\n" },
		{ "gfx 1", "f: x has region with tag 'gfx 1' containing spaces\n" },
		{ "gfx-1", "f: x has region with tag 'gfx-1' containing invalid character '-'\n" },
		{ "a", "f: x has region with tag 'a' < 2 characters\n" },
		{ "slot:", "f: x has region with 0-length tag\nf: x has region with tag 'slot:' < 2 characters\n" },
		{ "abcdefghijklmnop", "f: x has region with tag 'abcdefghijklmnop' > 15 characters\n" },
		{ "Sound", "f: x has region with tag 'Sound' containing upper-case characters\n" },
	};
	// Only the source "f" and the name "x" matter, as they form the "f: x" prefix of the messages.
	// The null configuration is no obstacle because no system is built.
	const game_driver driver = { "f", "0", "x", "X", "1984", "Test", nullptr, nullptr, nullptr, nullptr, nullptr, 0 };
	for (const tag_case &c : cases)
	{
		captured out;
		int failed;
		{
			// Lives only in this inner block, so the channels are back to normal before the
			// expectations run.
			capture_channels capture(&out);
			// The word "region" is the kind of object shown in the message; the fault cases show
			// "bank" and "share" in the same place.
			failed = validity_check_tag(&driver, "region", c.tag);
		}
		// Both sides are reduced to a yes or no, so the test does not depend on which nonzero
		// value signals failure, or on how many rules a tag breaks.
		EXPECT_EQ(failed != 0, c.errors[0] != 0) << c.tag;
		EXPECT_EQ(out.errors, c.errors) << c.tag;
	}
}

} // namespace

/* ----- input ports ----- */

namespace {

// Makes a token list and closes it with the end token. There is no comma before that token because
// the port macros bring their own trailing commas.
#define IPT(...) std::vector<generic_token>{ __VA_ARGS__ IPT_WORD(INPUT_TOKEN_END) }
// Opens a port and adds one analog field. The arguments come in a different order than in
// PORT_BIT, with the type first here and last there.
#define ANALOG(type, mask, def) PORT_START("IN") PORT_BIT(mask, def, type)
// Opens port "DSW" with one switch of mask 0x03, leaving room for settings 0 to 3. The settings
// follow as further arguments, and a condition on "DSW" can refer to this same port.
#define DIP(def, name, ...) PORT_START("DSW") PORT_DIPNAME(0x03, def, name) __VA_ARGS__
// Builds a full message line from literals, newline included. The word "inputs" must equal the
// name of the driver in the test that uses the table. Two uses side by side join into one string,
// for cases with two messages.
#define MSG(text) SRC ": inputs " text "\n"

// The same text as a stock string, but passed as an ordinary pointer in place of DEF_STR(Off). The
// check is expected to notice and ask for the DEF_STR form, both for a switch setting and for a
// field name.
const char *const literal_off = "Off";

// One token list with the exact text it must provoke. Some faults give two lines: 9 positions
// under mask 0x07, which has 8 values, are wrong both in size and in range. Others are reported
// once though they occur twice, as with the two empty names.
struct input_fault
{
	const char *               what;
	// Owned by the case. The driver gets only a pointer to the first token, so the vector must
	// outlive the check and must end with the end token.
	std::vector<generic_token> tokens;
	// Empty means that the ports are valid. That is so for the coinage settings in reverse order
	// where one has a condition: settings under different conditions are not compared for order.
	std::string                errors;
};

// clang-format off
const input_fault input_faults[] = {
	{ "parse error", IPT(PORT_BIT(0x01, 0x00, BUTTON1)),
	  MSG("has input port errors:\nINPUT_TOKEN_FIELD encountered with no active port (mask=1 defval=0)\n") },
	{ "positional size",
	  IPT(ANALOG(POSITIONAL, 0x07, 0x00) PORT_POSITIONS(9) PORT_SENSITIVITY(100)),
	  MSG("has an analog port with a positional port size bigger then the mask size")
	  MSG("has an analog port with a PORT_MINMAX value out of the bitmask range") },
	{ "wraps", IPT(ANALOG(DIAL, 0xff, 0x00) PORT_SENSITIVITY(100) PORT_WRAPS),
	  MSG("only positional analog ports use PORT_WRAPS") },
	{ "sensitivity", IPT(ANALOG(PADDLE, 0xff, 0x80) PORT_MINMAX(0, 0xff)),
	  MSG("has an analog port with zero sensitivity") },
	{ "default range", IPT(ANALOG(PADDLE, 0xff, 0x80) PORT_MINMAX(0x90, 0xff) PORT_SENSITIVITY(100)),
	  MSG("has an analog port with a default value out PORT_MINMAX range") },
	{ "minmax bits", IPT(ANALOG(PADDLE, 0x7f, 0x40) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(100)),
	  MSG("has an analog port with a PORT_MINMAX value out of the bitmask range") },
	{ "absolute reset", IPT(ANALOG(PEDAL, 0xff, 0x00) PORT_MINMAX(0, 0xff) PORT_SENSITIVITY(100) PORT_RESET),
	  MSG("- absolute analog ports do not use PORT_RESET") },
	{ "relative minmax", IPT(ANALOG(TRACKBALL_X, 0xff, 0x00) PORT_MINMAX(0, 0x7f) PORT_SENSITIVITY(100)),
	  MSG("- relative ports do not use PORT_MINMAX") },
	{ "relative default", IPT(ANALOG(MOUSE_Y, 0xff, 0x01) PORT_SENSITIVITY(100)),
	  MSG("- relative ports do not use a default value other then 0") },
	{ "dip without name", IPT(DIP(0x00, nullptr, PORT_DIPSETTING(0x00, DEF_STR(Off)) PORT_DIPSETTING(0x01, nullptr))),
	  MSG("has a DIP switch name or setting with no name") MSG("has a DIP switch name or setting with no name") },
	{ "literal string", IPT(DIP(0x00, "Mode", PORT_DIPSETTING(0x00, literal_off) PORT_DIPSETTING(0x01, DEF_STR(On)))),
	  MSG("must use DEF_STR( Off )") },
	{ "demo sounds default",
	  IPT(DIP(0x01, DEF_STR(Demo_Sounds), PORT_DIPSETTING(0x01, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On)))),
	  MSG("Demo Sounds must default to On") },
	{ "demo sounds options",
	  IPT(DIP(0x00, DEF_STR(Demo_Sounds), PORT_DIPSETTING(0x01, DEF_STR(No)) PORT_DIPSETTING(0x00, DEF_STR(Yes)))),
	  MSG("has wrong Demo Sounds option No (must be Off/On)") MSG("has wrong Demo Sounds option Yes (must be Off/On)") },
	{ "flip screen options",
	  IPT(DIP(0x00, DEF_STR(Flip_Screen), PORT_DIPSETTING(0x00, DEF_STR(No)) PORT_DIPSETTING(0x01, DEF_STR(Yes)))),
	  MSG("has wrong Flip Screen option No (must be Off/On)") MSG("has wrong Flip Screen option Yes (must be Off/On)") },
	{ "on before off", IPT(DIP(0x00, "Mode", PORT_DIPSETTING(0x01, DEF_STR(On)) PORT_DIPSETTING(0x00, DEF_STR(Off)))),
	  MSG("has inverted Off/On dipswitch order") },
	{ "yes before no", IPT(DIP(0x00, "Mode", PORT_DIPSETTING(0x01, DEF_STR(Yes)) PORT_DIPSETTING(0x00, DEF_STR(No)))),
	  MSG("has inverted No/Yes dipswitch order") },
	{ "cocktail before upright",
	  IPT(DIP(0x00, DEF_STR(Cabinet), PORT_DIPSETTING(0x01, DEF_STR(Cocktail)) PORT_DIPSETTING(0x00, DEF_STR(Upright)))),
	  MSG("has inverted Upright/Cocktail dipswitch order") },
	{ "coinage order",
	  IPT(DIP(0x00, DEF_STR(Coinage), PORT_DIPSETTING(0x00, DEF_STR(2C_1C)) PORT_DIPSETTING(0x01, DEF_STR(1C_2C))
	      PORT_DIPSETTING(0x02, DEF_STR(1C_1C)))),
	  MSG("has unsorted coinage 1 Coin/2 Credits > 1 Coin/1 Credit")
	  MSG("proper coin sort order should be:") "2 Coins/1 Credit\n1 Coin/1 Credit\n1 Coin/2 Credits\n" },
	{ "coinage under other conditions",
	  IPT(DIP(0x00, DEF_STR(Coinage), PORT_DIPSETTING(0x00, DEF_STR(1C_2C)) PORT_DIPSETTING(0x01, DEF_STR(1C_1C))
	      PORT_CONDITION("DSW", 0x02, COND_EQUALS, 0x02))),
	  "" },
	{ "type 0", IPT(PORT_START("IN") PORT_BIT(0x01, 0x00, INVALID) PORT_NAME("Zero")),
	  MSG("has an input port with an invalid type (0); use IPT_OTHER instead") },
	{ "empty names", IPT(PORT_START("IN") PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME("") PORT_BIT(0x02, 0x00, BUTTON2)
	                         PORT_NAME("")),
	  MSG("has an input with an empty string") },
	{ "trailing space", IPT(PORT_START("IN") PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME("Fire ")),
	  MSG("input 'Fire ' has trailing spaces") },
	{ "bad UTF-8", IPT(PORT_START("IN") PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME("F\xffire")),
	  MSG("input 'F\xffire' has invalid characters") },
	{ "literal name", IPT(PORT_START("IN") PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME(literal_off)),
	  MSG("must use DEF_STR( Off )") },
	{ "unknown condition port",
	  IPT(DIP(0x00, "Mode", PORT_DIPSETTING(0x00, DEF_STR(Off)) PORT_CONDITION("NOPE", 1, COND_EQUALS, 1)
	      PORT_DIPSETTING(0x01, DEF_STR(On))) PORT_BIT(0x04, 0x00, BUTTON1) PORT_CONDITION("GONE", 1, COND_EQUALS, 1)),
	  MSG("has a condition referencing non-existent input port tag 'NOPE'")
	  MSG("has a condition referencing non-existent input port tag 'GONE'") },
};
// clang-format on

#undef IPT
#undef ANALOG
#undef DIP
#undef MSG

} // namespace

// Wraps each token list in an otherwise valid system and runs the complete check, so the ports are
// built from the tokens before they are judged. In the "parse error" case the fault lies in that
// building step, as the field comes before a port was started.
TEST(Validity, EachInputFaultGivesItsMessage)
{
	for (const input_fault &fault : input_faults)
	{
		// The name has to stay "inputs" to match the expected messages. The token pointer remains
		// valid because the table lives as long as the program.
		const game_driver driver = { SRC, "0", "inputs", "Inputs", "1984", "Test", tone_config, fault.tokens.data(),
			                         nullptr, nullptr, nullptr, 0 };
		captured out;
		// The expected result follows from the text here, unlike in the system cases, since no
		// entry fails without printing.
		EXPECT_EQ(check_one(&driver, &out), fault.errors.empty() ? 0 : 1) << fault.what;
		EXPECT_EQ(out.errors, fault.errors) << fault.what;
		// Input faults are all errors, so the warning channel has to stay empty even where the
		// text of the error is as expected.
		EXPECT_EQ(out.warnings, "") << fault.what;
	}
}

// A port tag given twice is a fatal error of the ports' build: it ends the
// check, and no later system is checked.
TEST(Validity, APortTagGivenTwiceEndsTheCheck)
{
	// Spelled out with its end token because the short macros used for the table are undefined by
	// now. Both vectors must stay alive until the check has ended, as the drivers point into them.
	const std::vector<generic_token> twice = { PORT_START("IN") PORT_START("IN") IPT_WORD(INPUT_TOKEN_END) };
	// A trailing space in a name is a fault that the table above shows to be reported. Had the
	// second system been checked, its message would appear in the output.
	const std::vector<generic_token> bad_name = { PORT_START("IN") PORT_BIT(0x01, 0x00, BUTTON1) PORT_NAME("Fire ")
		                                          IPT_WORD(INPUT_TOKEN_END) };
	const game_driver dup = { SRC, "0", "dupports", "Dup Ports", "1984", "Test", tone_config, twice.data(),
		                      nullptr, nullptr, nullptr, 0 };
	const game_driver later = { SRC, "0", "later", "Later", "1984", "Test", tone_config, bad_name.data(),
		                        nullptr, nullptr, nullptr, 0 };
	// The system with the repeated tag must come first; in the other order the second one's
	// message would already be printed when the error is raised.
	const game_driver *const list[] = { &dup, &later, nullptr };
	captured out;
	// Written out by hand in place of EXPECT_THROW because the text of the exception is examined
	// too.
	try
	{
		check_list(list, nullptr, &out);
		// Reached only if the check returns normally. FAIL ends the test at once, so the last
		// expectation is not evaluated in that case.
		FAIL() << "no error raised";
	}
	catch (emu_fatalerror &e)
	{
		// Looks for the essential part only, so wording around it may change. The quoted tag makes
		// sure the error is about the repeated port and not some other fatal error.
		EXPECT_NE(std::string(e.text()).find("Error adding object named 'IN'"), std::string::npos) << e.text();
	}
	// By now the guard inside check_list has been destroyed by the unwinding and the channels are
	// restored. Empty text shows that the fatal error travels as an exception, not on the error
	// channel, and that the second system was not reached.
	EXPECT_EQ(out.errors, "");
}

// clang-format off
INPUT_PORTS_START(valid_ports)
	PORT_START("IN0")
	PORT_BIT(0x01, 0x01, BUTTON1) PORT_NAME("Fire")
	PORT_BIT(0xff00, 0x8000, PADDLE) PORT_MINMAX(0, 0xff00) PORT_SENSITIVITY(100)
	PORT_START("DSW")
	PORT_DIPNAME(0x01, 0x00, DEF_STR(Demo_Sounds)) PORT_DIPLOCATION("SW1:1")
	PORT_DIPSETTING(0x01, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On))
	PORT_DIPNAME(0x06, 0x00, DEF_STR(Coinage)) PORT_CONDITION("IN0", 0x01, COND_EQUALS, 0x01)
	PORT_DIPSETTING(0x02, DEF_STR(2C_1C)) PORT_DIPSETTING(0x00, DEF_STR(1C_1C)) PORT_DIPSETTING(0x04, DEF_STR(1C_2C))
	PORT_SERVICE(0x80, 0x80)
INPUT_PORTS_END
// clang-format on

// The map that reads a missing port finds it here.
TEST(Validity, ValidPortsPassAndAnswerTheMaps)
{
	// Joins the map that reads port "IN0" to a port list that defines it. In the fault table the
	// same configuration has no ports and is reported for that tag, so here the lookup is shown to
	// succeed. The ports also cover accepted forms: demo sounds defaulting to On, coinage in
	// sorted order although its values run 2, 0, 4, and a condition on a port that exists.
	const game_driver driver = { SRC, "0", "ports", "Ports", "1984", "Test", map_config_no_port, INPUT_PORTS_NAME(valid_ports),
		                         nullptr, nullptr, nullptr, 0 };
	captured out;
	// A result of 0 needs the ports and the map to pass together, since both belong to the one
	// system checked here.
	EXPECT_EQ(check_one(&driver, &out), 0);
	EXPECT_EQ(out.errors, "");
}
