// neogeo.cpp - the Neo-Geo's interrupts (vertical blank on line 1, the
// programmable display position on line 2, interrupt 3 pending from power-on)
// with their timers, the memory card, the save RAM and its NVRAM file.
#include "drux/drivers/ng_aes.h"

#include "emu/cpuexec.h"
#include "emu/fileio.h"
#include "emu/machine/generic.h"
#include "emu/machine/upd4990a.h"
#include "emu/video.h"

#include <algorithm>
#include <cstring>

namespace {

// Drives the machine's three interrupt lines from pending flags and keeps its battery-backed
// memories. Timer callbacks set the flags, the program clears them through the acknowledge call,
// and both then hand all three lines to the CPU again. The timers are one-shot: the two
// vertical-blank ones re-arm themselves each frame, while the display position timer is armed
// according to control bits. Timers must be allocated before they are started, and the screen must
// exist by then. The card and save RAM handlers share their buffers with the file handlers.
constexpr uint32_t PIXEL_CLOCK = 6000000;
constexpr int32_t VBLANK_LINE = 240;
constexpr int32_t DISPLAY_RELOAD_POSITION = 0x11f;

// (display_counter + 1) pixel clocks, counted in 64 bits.
attotime display_delay(uint32_t counter)
{
	// Widened before the addition: a counter of 0xffffffff would wrap to 0 clocks in 32 bits.
	const uint64_t clocks = uint64_t(counter) + 1;
	const attoseconds_t per_clock = ATTOSECONDS_PER_SECOND / PIXEL_CLOCK;
	// Whole seconds are split off so that the product stays inside the 64-bit attosecond count. A
	// counter of 383 gives 384 clocks, 0 seconds and about 64 microseconds.
	return attotime_make(seconds_t(clocks / PIXEL_CLOCK), attoseconds_t(clocks % PIXEL_CLOCK) * per_clock);
}

void arm_display_position_timer(neogeo_state *s)
{
	timer_arm_once(s->display_position_interrupt_timer, display_delay(s->display_counter), 0);
}

void display_position_interrupt_callback(running_machine *machine, void *, int32_t)
{
	neogeo_state *s = neogeo_get_state(machine);
	// Bit 4 decides whether the expiry raises the interrupt, bit 7 whether the timer starts again.
	// They are independent, so the timer can keep running without interrupting.
	if (s->display_position_interrupt_control & 0x10)
	{
		s->display_position_interrupt_pending = 1;
		neogeo_update_interrupts(machine);
	}
	if ((s->display_position_interrupt_control & 0x80) && s->display_counter != 0xffffffff)
		arm_display_position_timer(s);
}

void display_position_vblank_callback(running_machine *machine, void *, int32_t)
{
	neogeo_state *s = neogeo_get_state(machine);
	// Bit 6 reloads the counter once a frame, which ties the position to the picture. A counter of
	// 0xffffffff is left unarmed here and at expiry.
	if ((s->display_position_interrupt_control & 0x40) && s->display_counter != 0xffffffff)
		arm_display_position_timer(s);
	timer_arm_once(s->display_position_vblank_timer,
	               video_screen_get_time_until_pos(s->screen, VBLANK_LINE, DISPLAY_RELOAD_POSITION), 0);
}

void vblank_interrupt_callback(running_machine *machine, void *, int32_t)
{
	neogeo_state *s = neogeo_get_state(machine);
	upd4990a_frame_tick(s->upd4990a);
	s->vblank_interrupt_pending = 1;
	neogeo_update_interrupts(machine);
	timer_arm_once(s->vblank_interrupt_timer, video_screen_get_time_until_pos(s->screen, VBLANK_LINE, 0), 0);
}

bool card_inserted(running_machine *machine) { return memcard_inserted_index(machine) >= 0; }

} // anonymous namespace

/* ----- interrupts ----- */

void neogeo_update_interrupts(running_machine *machine)
{
	const neogeo_state *s = neogeo_get_state(machine);
	cpu_queue_input_line(s->maincpu, 1, s->vblank_interrupt_pending ? ASSERT_LINE : CLEAR_LINE);
	cpu_queue_input_line(s->maincpu, 2, s->display_position_interrupt_pending ? ASSERT_LINE : CLEAR_LINE);
	cpu_queue_input_line(s->maincpu, 3, s->irq3_pending ? ASSERT_LINE : CLEAR_LINE);
}

void neogeo_acknowledge_interrupts(running_machine *machine, uint16_t data)
{
	neogeo_state *s = neogeo_get_state(machine);
	if (data & 0x01)
		s->irq3_pending = 0;
	if (data & 0x02)
		s->display_position_interrupt_pending = 0;
	if (data & 0x04)
		s->vblank_interrupt_pending = 0;
	neogeo_update_interrupts(machine);
}

void neogeo_set_display_position_interrupt_control(running_machine *machine, uint16_t data)
{
	// Storing the control neither starts nor stops the timer; the new bits count from the next
	// expiry, frame or low counter write.
	neogeo_get_state(machine)->display_position_interrupt_control = uint8_t(data);
}

void neogeo_set_display_counter_high(address_space *space, uint16_t data)
{
	neogeo_state *s = neogeo_get_state(space->machine);
	// The high half does not arm the timer, so a program writes it before the low half, which does
	// when bit 5 is set.
	s->display_counter = (s->display_counter & 0x0000ffff) | (uint32_t(data) << 16);
}

void neogeo_set_display_counter_low(address_space *space, uint16_t data)
{
	neogeo_state *s = neogeo_get_state(space->machine);
	s->display_counter = (s->display_counter & 0xffff0000) | data;
	if (s->display_position_interrupt_control & 0x20)
		arm_display_position_timer(s);
}

void neogeo_allocate_interrupt_timers(running_machine *machine)
{
	neogeo_state *s = neogeo_get_state(machine);
	s->display_position_interrupt_timer = timer_alloc(machine, display_position_interrupt_callback, nullptr, __FILE__,
	                                                  __LINE__, "display_position_interrupt_callback");
	s->display_position_vblank_timer = timer_alloc(machine, display_position_vblank_callback, nullptr, __FILE__,
	                                               __LINE__, "display_position_vblank_callback");
	s->vblank_interrupt_timer =
		timer_alloc(machine, vblank_interrupt_callback, nullptr, __FILE__, __LINE__, "vblank_interrupt_callback");
}

void neogeo_start_interrupt_timers(running_machine *machine)
{
	neogeo_state *s = neogeo_get_state(machine);
	timer_arm_once(s->vblank_interrupt_timer, video_screen_get_time_until_pos(s->screen, VBLANK_LINE, 0), 0);
	timer_arm_once(s->display_position_vblank_timer,
	               video_screen_get_time_until_pos(s->screen, VBLANK_LINE, DISPLAY_RELOAD_POSITION), 0);
}

/* ----- memory card ----- */

uint16_t neogeo_memcard_r(address_space *space, offs_t offset, uint16_t)
{
	if (!card_inserted(space->machine))
		return 0xffff;
	// The card is eight bits wide, so the upper byte reads FF. The mask repeats the card through
	// its window and needs a size that is a power of two.
	return uint16_t(0xff00 | neogeo_get_state(space->machine)->memcard_data[offset & (NEOGEO_MEMCARD_BYTES - 1)]);
}

void neogeo_memcard_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	if ((mem_mask & 0x00ff) != 0 && card_inserted(space->machine))
		neogeo_get_state(space->machine)->memcard_data[offset & (NEOGEO_MEMCARD_BYTES - 1)] = uint8_t(data);
}

// Action 0 a new card file, 1 a card inserted, 2 a card ejected. A short
// card file leaves the rest of the card 0.
void neogeo_memcard_handler(running_machine *machine, _voxa_file *file, int action)
{
	uint8_t *card = neogeo_get_state(machine)->memcard_data;
	switch (action)
	{
		case 0:
			std::memset(card, 0, NEOGEO_MEMCARD_BYTES);
			voxa_file_write(file, card, NEOGEO_MEMCARD_BYTES);
			break;
		case 1:
		{
			const uint32_t got = voxa_file_read(file, card, NEOGEO_MEMCARD_BYTES);
			// Clears the tail, so that nothing of the previous card remains behind a short file.
			std::memset(card + got, 0, NEOGEO_MEMCARD_BYTES - got);
			break;
		}
		case 2: voxa_file_write(file, card, NEOGEO_MEMCARD_BYTES); break;
		default: break;
	}
}

/* ----- save RAM ----- */

void neogeo_save_ram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	neogeo_state *s = neogeo_get_state(space->machine);
	if (!s->save_ram_unlocked)
		return;
	uint16_t &word = s->save_ram[offset & (NEOGEO_SAVE_RAM_BYTES / 2 - 1)];
	// Replaces just the selected byte lanes: with 0x1234 stored, data 0xABCD under mask 0xFF00
	// leaves 0xAB34.
	word = uint16_t((word & ~mem_mask) | (data & mem_mask));
}

// The whole 64 KB goes to the file; a shorter file (the 8,192 bytes older
// ones hold) fills the start and leaves the rest 0.
void neogeo_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write)
{
	neogeo_state *s = neogeo_get_state(machine);
	if (s->save_ram == nullptr)
		return;
	if (read_or_write)
		voxa_file_write(file, s->save_ram, NEOGEO_SAVE_RAM_BYTES);
	else
	{
		// Cleared first, so a missing file gives zeroed RAM and a short one a zeroed tail.
		std::memset(s->save_ram, 0, NEOGEO_SAVE_RAM_BYTES);
		if (file != nullptr)
			voxa_file_read(file, s->save_ram, NEOGEO_SAVE_RAM_BYTES);
	}
}
