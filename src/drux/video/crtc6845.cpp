// crtc6845.cpp - the 6845 register object of the PC display code.
#include "drux/video/crtc6845.h"

#include "emu/attotime.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/timer.h"

namespace {

// Keeps eighteen 6845 registers behind an index latch: an even offset reaches the latch, an odd
// one the register it selects. Port reads and writes go through masks, the write masks chosen by
// variant, and writes to the cursor registers as well as blink steps report the cursor to the
// owner's callback. The object created last also serves the global calls until the machine exits.
// The blink advances only when the owner calls crtc6845_blink_tick.
constexpr int REGISTERS = 18;

// A clear bit keeps its old value on a write. Variant 1 has zeros for R0 to R8, so writing those
// registers leaves their presets alone.
constexpr uint8_t WRITE_MASK[2][REGISTERS] = {
	{ 0xff, 0xff, 0xff, 0xff, 0x7f, 0x1f, 0x7f, 0x7f, 0x3f, 0x1f, 0x7f, 0x1f, 0x3f, 0xff, 0x3f, 0xff, 0xff, 0xff },
	{ 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x1f, 0x7f, 0x1f, 0x3f, 0xff, 0x3f, 0xff, 0xff, 0xff },
};
constexpr uint8_t READ_MASK[REGISTERS] = { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3f, 0xff, 0x3f, 0xff, 0x3f, 0xff };
constexpr uint8_t VARIANT1_PRESET[9] = { 0x71, 0x50, 0x5a, 0x0a, 0x7f, 0x06, 0x64, 0x70, 0x02 };

dxcrtc6845 *global_crtc = nullptr;

void report_cursor(const dxcrtc6845 *crtc)
{
	if (crtc->on_cursor_info == nullptr)
		return;
	crtc6845_cursor_info info;
	crtc6845_cursor_info_get(crtc, &info);
	crtc->on_cursor_info(&info);
}

double now(running_machine *machine)
{
	return attotime_to_double(timer_current_time(machine));
}

void release_global(running_machine *)
{
	global_crtc = nullptr;
}

} // anonymous namespace

dxcrtc6845 *crtc6845_create(running_machine *machine, const crtc6845_config *config)
{
	dxcrtc6845 *crtc = resource_pool_alloc_clear<dxcrtc6845>(machine, __FILE__, __LINE__);
	crtc->char_clock = config->char_clock;
	crtc->on_cursor_info = config->on_cursor_info;
	// Kept to 0 or 1 because it indexes WRITE_MASK.
	crtc->variant = config->variant & 1;
	if (crtc->variant == 1)
		for (int i = 0; i < 9; i++)
			crtc->reg[i] = VARIANT1_PRESET[i];
	crtc->cursor_time = now(machine);
	global_crtc = crtc;
	// Drops the pointer at exit; from then on global reads give -1 and global writes do nothing.
	add_exit_callback(machine, release_global);
	state_register_entry(machine, "dxcrtc6845", nullptr, 0, "crtc->reg", crtc->reg, 1, REGISTERS, __FILE__, __LINE__);
	state_register_entry(machine, "dxcrtc6845", nullptr, 0, "crtc->idx", &crtc->idx, 1, 1, __FILE__, __LINE__);
	return crtc;
}

int crtc6845_read(dxcrtc6845 *crtc, int offset)
{
	if (!(offset & 1))
		return crtc->idx;
	const int r = crtc->idx & 0x1f;
	if (r >= REGISTERS)
		return -1;
	return crtc->reg[r] & READ_MASK[r];
}

int crtc6845_write(dxcrtc6845 *crtc, int offset, uint8_t data)
{
	if (!(offset & 1))
	{
		crtc->idx = data;
		return 0;
	}
	const int r = crtc->idx & 0x1f;
	if (r >= REGISTERS)
		return 0;
	const uint8_t mask = WRITE_MASK[crtc->variant][r];
	// Bits outside the mask survive: 0xff written to R10 is stored as 0x7f.
	crtc->reg[r] = uint8_t((crtc->reg[r] & ~mask) | (data & mask));
	if (r == 10 || r == 11 || r == 14 || r == 15)
		report_cursor(crtc);
	if (crtc->variant == 1 && r == 9)
		crtc->reg[6] = 200;
	return 1;
}

int crtc6845_global_read(int offset)
{
	return global_crtc != nullptr ? crtc6845_read(global_crtc, offset) : -1;
}

void crtc6845_global_write(int offset, uint8_t data)
{
	if (global_crtc != nullptr)
		crtc6845_write(global_crtc, offset, data);
}

int crtc6845_columns(const dxcrtc6845 *crtc) { return crtc->reg[1]; }
int crtc6845_char_height(const dxcrtc6845 *crtc) { return (crtc->reg[9] & 0x1f) + 1; }
int crtc6845_lines(const dxcrtc6845 *crtc) { return crtc->reg[6]; }
int crtc6845_start_address(const dxcrtc6845 *crtc) { return (crtc->reg[12] << 8) | crtc->reg[13]; }
// The two setters store past the write masks, so they change variant 1's preset registers too; the
// value is cut to 8 bits.
void crtc6845_set_columns(dxcrtc6845 *crtc, int columns) { crtc->reg[1] = uint8_t(columns); }
void crtc6845_set_lines(dxcrtc6845 *crtc, int lines) { crtc->reg[6] = uint8_t(lines); }
int crtc6845_variant(const dxcrtc6845 *crtc) { return crtc->variant; }
void crtc6845_set_char_clock(dxcrtc6845 *crtc, int hz) { crtc->char_clock = hz; }

void crtc6845_cursor_info_get(const dxcrtc6845 *crtc, crtc6845_cursor_info *info)
{
	switch (crtc->reg[10] & 0x60)
	{
		case 0x00: info->on = 1; break;
		case 0x20: info->on = 0; break;
		default: info->on = crtc->cursor_on; break;
	}
	info->position = (crtc->reg[14] << 8) | crtc->reg[15];
	info->top = crtc->reg[10] & 0x1f;
	info->bottom = crtc->reg[11];
}

void crtc6845_blink_tick(running_machine *machine, dxcrtc6845 *crtc)
{
	// The frame's length in characters. With variant 1's presets and R9 at 0 it is (1 * 127 + 6) *
	// 114 = 15162.
	int chars = (((crtc->reg[9] & 0x1f) + 1) * crtc->reg[4] + crtc->reg[5]) * (crtc->reg[0] + 1);
	if ((crtc->reg[8] & 3) == 1 || (crtc->reg[8] & 3) == 3)
		chars >>= 1;
	if (chars == 0 || crtc->char_clock <= 0)
		return;
	double period = double(chars) * 16 / crtc->char_clock;
	if ((crtc->reg[10] & 0x60) == 0x60)
		period *= 2;
	if (now(machine) - crtc->cursor_time > period)
	{
		// Adding one period, not jumping to the present time, keeps the rate steady; a late owner
		// catches up one period per call.
		crtc->cursor_time += period;
		report_cursor(crtc);
		crtc->cursor_on = !crtc->cursor_on;
	}
}
