// galaxy.cpp - the Galaksija's picture: a timer 768,000 times a second
// forms an address from the CPU's I and R registers, fetches that byte and
// draws eight pixels; the Galaksija plus adds a graphics mode.
#include "drux/drivers/galaxy.h"

#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/bitmap.h"

namespace {

// Builds the picture while the CPU runs: galaxy_set_timer starts the ticks, a tick inside the
// window puts eight pixels into the generic bitmap, and the screen update stops the timer and
// shows the result. interrupts_enabled ties the two together: a tick does nothing unless it is 1,
// and the update sets it back to 0. video_start_galaxy must come first, as it allocates the timer.
const int GAL_COLUMNS = 48;
const int GAL_WINDOW_START = 96;
// 208 lines of 48 ticks; the 96 ticks before them are two lines outside the picture.
const int GAL_WINDOW_TICKS = 9984;

void draw_byte(uint16_t *dst, uint8_t v)
{
	// Bit 0 is the leftmost pixel, so 0x01 sets dst[0].
	for (int b = 0; b < 8; b++)
		dst[b] = (v >> b) & 1;
}

void gal_video(running_machine *machine, void *, int32_t)
{
	galaxy_state *s = galaxy_get_state(machine);
	if (s->interrupts_enabled != 1)
		return;
	if (s->pixel_counter - GAL_WINDOW_START < uint32_t(GAL_WINDOW_TICKS))
	{
		const int c = int(s->pixel_counter % GAL_COLUMNS);
		const int y = int(s->pixel_counter / GAL_COLUMNS) - 2;
		const int x = 8 * c;
		running_device *cpu = s->maincpu;
		const uint8_t i = uint8_t(device_get_info_int(cpu, CPUINFO_REGISTER + Z80_I));
		const uint8_t r = uint8_t(device_get_info_int(cpu, CPUINFO_REGISTER + Z80_R));
		// I 0x28 and R 0x05 give 0x2885, or 0x2805 when latch bit 7 is set.
		const uint16_t address = uint16_t((i << 8) | r | ((s->latch & 0x80) ? 0 : 0x80));
		address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		uint16_t *dst = bitmap_addr16(machine->generic.tmpbitmap, y, x);
		if (!(s->latch & 0x02))
		{
			// With R's low five bits at 0 the first tick is blank; the next one finds
			// refresh_state at 1 and fetches.
			if (s->refresh_state == 0 && (r & 0x1f) == 0)
			{
				s->last_byte = 0;
				s->refresh_state = 1;
				draw_byte(dst, 0);
			}
			else
			{
				const uint8_t v = memory_read_byte_8le(space, address);
				s->refresh_state = 0;
				// Bit 6 is dropped and bit 7 takes its place: 0xc1 becomes code 0x41.
				const int code = (v & 0x3f) | ((v & 0x80) >> 1);
				s->last_byte = uint8_t(~s->gfx1[code + 128 * ((s->latch >> 2) & 15)]);
				draw_byte(dst, s->last_byte);
			}
		}
		else
		{
			if (s->refresh_state < 4 && (r & 0x1f) == 0)
			{
				s->last_byte = 0;
				s->refresh_state++;
			}
			else
			{
				s->last_byte = uint8_t(~memory_read_byte_8le(space, address));
				s->refresh_state = 0;
			}
			if (y == 0 && c == 11)
				s->first_address = address;
			if (x >= 88 && x <= 351)
				draw_byte(dst, uint8_t(~memory_read_byte_8le(space, uint16_t(s->first_address + (c - 11) + 32 * y))));
			else
				draw_byte(dst, 0);
		}
	}
	s->pixel_counter++;
}

} // namespace

void video_start_galaxy(running_machine *machine)
{
	galaxy_state *s = galaxy_get_state(machine);
	s->pixel_counter = 0;
	s->gfx1 = memory_region_base(machine, "gfx1");
	s->gal_video = timer_alloc(machine, gal_video, nullptr, __FILE__, __LINE__, "gal_video");
	video_start_generic_tmpbitmap(machine);
}

void galaxy_set_timer(running_machine *machine)
{
	galaxy_state *s = galaxy_get_state(machine);
	s->pixel_counter = 0;
	timer_arm(s->gal_video, attotime_zero, 0, attotime_make(0, 1302083333333LL));
}

uint32_t video_update_galaxy(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	galaxy_state *s = galaxy_get_state(machine);
	timer_set_enabled(s->gal_video, 0);
	if (s->interrupts_enabled == 0)
	{
		const rectangle area = { 0, 383, 0, 207 };
		bitmap_fill_rect(machine->generic.tmpbitmap, &area, 0);
	}
	s->interrupts_enabled = 0;
	return video_update_generic_tmpbitmap(screen, bitmap, cliprect);
}
