// m6847.h - the MC6847 video display generator and its relatives: field and
// line sync as timers, the display bytes and mode pins captured at every line
// start, and at screen update 320 x 243 pixels of 32-bit RGB drawn from the
// captured lines (text from built-in fonts, semigraphics, the eight graphics
// modes), with colour artifacting for the 256-pixel two-colour mode.
//
// Mode pins, bits of the mode byte: 0 GM2, 1 GM1, 2 GM0, 3 INT/EXT, 4 INV,
// 5 A/S, 6 A/G, 7 CSS. Variants:
//
//   variant  font  T1 text  glyph rows  field  lines  lines above  FS from
//                  features  from row 1  rate   /field  the border   line
//   0        1     no        no          60     262     13           230
//   1        2     no        no          50     262     13           230
//   2        1     no        no          60     262.5   13.5         230
//   3        2     no        no          50     262.5   13.5         230
//   4        3     yes       no          60     262.5   13.5         230
//   5        4     yes       no          50     262.5   13.5         230
//   6        3     yes       yes         60     262.5   13.5         259.5
//   7        4     yes       yes         50     262.5   13.5         259.5
//
// Every variant: 227.5 clocks per line; a top border of 25 lines, 192 active
// lines, a bottom border of 26.
#pragma once

#include "emu/attotime.h"
#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "emu/inptport.h"
#include "lib/util/bitmap.h"

#include <cstddef>
#include <cstdint>

class running_machine;

enum
{
	M6847_VARIANT_NTSC = 0,
	M6847_VARIANT_PAL,
	M6847_VARIANT_NTSC_HALF_LINE,
	M6847_VARIANT_PAL_HALF_LINE,
	M6847_VARIANT_T1_NTSC,
	M6847_VARIANT_T1_PAL,
	M6847_VARIANT_T1_ROW1_NTSC,
	M6847_VARIANT_T1_ROW1_PAL
};

struct m6847_interface
{
	devcb_read8      data_read;   // display address -> byte
	devcb_read_line  gm2_input, gm1_input, gm0_input, intext_input, inv_input, as_input, ag_input, css_input;
	devcb_write_line fs_output, hs_output;
};

// An external character ROM: (machine, character, glyph row 0-11) -> the row's
// pixels, bit 7 leftmost.
typedef uint8_t (*m6847_char_rom_func)(running_machine *machine, uint8_t character, int row);
// At each field start; 0: the system draws this field itself.
typedef int (*m6847_frame_start_func)(running_machine *machine);
// In such a field, in place of the capture of each counted line (0-242).
typedef void (*m6847_scanline_hook_func)(running_machine *machine, int scanline);
// The 32 display bytes of active line 0-191, in place of data_read (for
// systems whose own address counter feeds the chip).
typedef const uint8_t *(*m6847_line_fetch_func)(running_machine *machine, int line);
// The mode pins (bits as in the mode byte) for one fetched byte, in place of
// the pin inputs; called with (0, -1) for the line's mode before its bytes
// (and before the line is fetched).
typedef uint8_t (*m6847_pins_func)(running_machine *machine, uint8_t data, int column);

// The inline configuration.
struct m6847_config
{
	int32_t                  variant;
	int32_t                  cpu_clock_divider;   // above 0: the first CPU runs at the chip clock / this
	m6847_char_rom_func      char_rom_read;
	m6847_frame_start_func   frame_start;
	m6847_scanline_hook_func scanline_hook;
	const uint32_t *         palette;             // 16 colours 0xRRGGBB in place of the built-in ones, or null
	m6847_line_fetch_func    line_fetch;
	m6847_pins_func          pins;
};

template<class T>
inline uint64_t m6847_config_value(T value)
{
	return uint64_t(reinterpret_cast<uintptr_t>(value));
}

#define MCONFIG_M6847_ADD(tag, intf) \
	MCONFIG_DEVICE_ADD(tag, M6847, 0) \
	MCONFIG_DEVICE_CONFIG(intf)
#define MCONFIG_M6847_VARIANT(number) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(m6847_config, variant), number)
#define MCONFIG_M6847_CPU_CLOCK_DIVIDER(divider) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(m6847_config, cpu_clock_divider), divider)
#define MCONFIG_M6847_CHAR_ROM(func) \
	MCONFIG_DEVICE_CONFIG_DATA64(8, offsetof(m6847_config, char_rom_read), m6847_config_value(func))
#define MCONFIG_M6847_FRAME_START(func) \
	MCONFIG_DEVICE_CONFIG_DATA64(8, offsetof(m6847_config, frame_start), m6847_config_value(func))
#define MCONFIG_M6847_SCANLINE_HOOK(func) \
	MCONFIG_DEVICE_CONFIG_DATA64(8, offsetof(m6847_config, scanline_hook), m6847_config_value(func))
#define MCONFIG_M6847_PALETTE(colours) \
	MCONFIG_DEVICE_CONFIG_DATA64(8, offsetof(m6847_config, palette), m6847_config_value(colours))
#define MCONFIG_M6847_LINE_FETCH(func) \
	MCONFIG_DEVICE_CONFIG_DATA64(8, offsetof(m6847_config, line_fetch), m6847_config_value(func))
#define MCONFIG_M6847_PINS(func) \
	MCONFIG_DEVICE_CONFIG_DATA64(8, offsetof(m6847_config, pins), m6847_config_value(func))

void m6847_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define M6847 m6847_get_info

// The "artifacting" configuration port: 0 "Off", 1 "Standard", 2 "Reverse";
// systems include it in their input ports.
INPUT_PORTS_EXTERN(m6847_artifacting);

// One mode pin (the low bit of state), for systems without input callbacks.
void m6847_set_mode_bit0(running_device *device, int state);
void m6847_set_mode_bit1(running_device *device, int state);
void m6847_set_mode_bit2(running_device *device, int state);
void m6847_set_mode_bit3(running_device *device, int state);
void m6847_set_mode_bit4(running_device *device, int state);
void m6847_set_mode_bit5(running_device *device, int state);
void m6847_set_mode_bit6(running_device *device, int state);
void m6847_set_mode_bit7(running_device *device, int state);
// The pins of mask at once, from the same bits of value.
void m6847_set_mode_bits(running_device *device, uint8_t mask, uint8_t value);

// coco6847_time's kinds of period.
enum
{
	M6847_CLOCK = 0,
	M6847_SCANLINE = 1
};
// count clock periods (M6847_CLOCK) or scanline periods (M6847_SCANLINE) of
// the machine's MC6847; another kind stops the machine with "invalid timing
// type".
attotime coco6847_time(running_machine *machine, int kind, int count);
// The time of scanline s from the field start: s + 13 scanline periods.
attotime coco6847_scanline_time(running_machine *machine, int scanline);

int m6847_get_fs(running_device *device);
int m6847_get_hs(running_device *device);
// Sixteen colours 0xRRGGBB used from now on.
void m6847_set_palette(running_device *device, const uint32_t *colours);

// Draws the captured lines into a 32-bit bitmap (320 x 243 shows them all;
// other bitmaps are refused with a log line); 1 when no captured byte, mode
// or colour changed since the last screen frame drawn (nothing drawn), else
// 0. The updates of one frame (partial ones, other screens') all draw or
// all skip.
int m6847_video_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
// Rewrites one 256-pixel line in place with the artifact colours that the
// "artifacting" port selects; line[-2], line[-1], line[256] and line[257]
// are the border pixels beside it.
void m6847_apply_artifacting(running_machine *machine, uint32_t *line);
