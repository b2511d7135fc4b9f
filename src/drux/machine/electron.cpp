// electron.cpp - the Electron's ULA: ROM paging and the keyboard over
// 8000-BFFF, the interrupt status and enables, the tone generator, the
// screen registers and palette, and the cassette receiver that decodes the
// tape's 1200 and 2400 Hz cycles into bytes.
#include "drux/drivers/electron.h"

#include "drux/devices/cassette.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/sound/beep.h"

namespace {

// Links the ULA's registers to ROM paging, interrupts, tape, sound and palette, with all the state
// in one electron_state. electron_machine_start finds the devices and configures bank2, which
// electron_reset needs to page in the first ROM. CPU accesses arrive in electron_ula_r and
// electron_ula_w, while a timer samples the tape and builds bytes. Tape events and their
// acknowledgements go through electron_interrupt_handler, which sets the master bit and the CPU's
// IRQ line together.
const uint16_t screen_bases[8] = { 0x3000, 0x3000, 0x3000, 0x4000, 0x5800, 0x5800, 0x6000, 0x5800 };

electron_state *state_of(address_space *space) { return electron_get_state(space->machine); }

address_space *program(electron_state *s) { return device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM); }

void select_page(electron_state *s, int page)
{
	// Pages 8 and 9 both mean the keyboard and are stored as 8, which the paging rule at ULA
	// offset 5 tests.
	if (page == 8 || page == 9)
	{
		s->rompage = 8;
		memory_install_handler8(program(s), 0x8000, 0xbfff, 0, 0, electron_read_keyboard, "electron_read_keyboard",
		                        nullptr, nullptr, 0);
	}
	else
	{
		s->rompage = page;
		// The bank is installed again each time because the keyboard handler may be covering this
		// range.
		memory_install_bank(program(s), 0x8000, 0xbfff, 0, 0, "bank2", nullptr);
	}
	memory_set_bank(s->maincpu->machine, "bank2", s->rompage);
}

void receiver_reset(electron_state *s)
{
	s->tape_steps = 0;
	s->bit_count = 0;
	s->high_tone_set = 0;
	// 0x80 is neither of the sample bytes 0x00 and 0xff, so no bit can match until four real
	// samples have pushed these out.
	s->tape_shift = 0x80808080;
}

void receiver_stop(electron_state *s)
{
	s->tape_running = 0;
	timer_set_enabled(s->tape_timer, 0);
}

void electron_tape_timer_handler(running_machine *machine, void *, int32_t)
{
	electron_state *s = electron_get_state(machine);
	if (!s->cassette_motor)
		return;
	// Levels between -0.5 and 0.5 count as silence and drop any partly received byte; stronger
	// ones shift in 0x00 or 0xff.
	const double x = s->cassette != nullptr ? cassette_input(s->cassette) : 0.0;
	if (x < -0.5)
		s->tape_shift <<= 8;
	else if (x > 0.5)
		s->tape_shift = (s->tape_shift << 8) | 0xff;
	else
	{
		receiver_reset(s);
		return;
	}
	// At 4800 samples a second a bit lasts four samples: two 2400 Hz cycles (00 ff 00 ff) make a
	// 1, one 1200 Hz cycle (00 00 ff ff) a 0. Requiring three new samples stops one bit from being
	// counted twice, yet lets the next arrive a sample early. Without a match the window slides on
	// sample by sample.
	if (++s->tape_steps < 3)
		return;
	int bit;
	if (s->tape_shift == 0x00ff00ff)
		bit = 1;
	else if (s->tape_shift == 0x0000ffff)
		bit = 0;
	else
		return;
	s->tape_steps = 0;
	// bit_count 0 is the start bit, 1-8 the data and 9 the stop bit.
	switch (s->bit_count)
	{
		case 0:
			s->start_bit = bit;
			// A 0 starts a real byte and rearms high-tone detection. A 1 before the tone is known
			// is collected like a byte, since ten 1s in a row are how the tone is recognised.
			if (bit == 0)
				s->high_tone_set = 0;
			else if (s->high_tone_set)
				return;   // carrier: stay at the start bit
			break;
		case 9:
			s->stop_bit = bit;
			if (s->start_bit == 1)
			{
				if (s->stop_bit == 1 && s->tape_byte == 0xff && !s->high_tone_set)
				{
					electron_interrupt_handler(machine, 1, ELECTRON_IRQ_HIGH_TONE);
					s->high_tone_set = 1;
				}
				else
					logerror("Invalid start/stop bit combination detected: %d,%d\n", s->start_bit, s->stop_bit);
			}
			else if (s->stop_bit == 1)
				electron_interrupt_handler(machine, 1, ELECTRON_IRQ_RECEIVE_FULL);
			else
				logerror("Invalid start/stop bit combination detected: %d,%d\n", s->start_bit, s->stop_bit);
			break;
		default:
			// Data arrives least significant bit first and moves down from bit 7, so
			// 1,0,0,0,0,0,1,0 ends as 0x41 and nothing of the previous byte remains.
			s->tape_byte = uint8_t(bit * 128 + s->tape_byte / 2);
			break;
	}
	s->bit_count = (s->bit_count + 1) % 10;
}

void setup_beep(running_machine *machine, void *, int32_t)
{
	electron_state *s = electron_get_state(machine);
	beep_set_state(s->beep, 0);
	beep_set_frequency(s->beep, 300);
}

// Palette register pairs: the four entries each pair updates.
const uint8_t palette_entries[4][4] = { { 0, 2, 8, 10 }, { 4, 6, 12, 14 }, { 5, 7, 13, 15 }, { 1, 3, 9, 11 } };

uint8_t with_bit(uint8_t entry, int bit, uint8_t data, int from)
{
	return uint8_t((entry & ~(1 << bit)) | (((data >> from) & 1) << bit));
}

// A colour is three bits spread over a register pair. The even offset sets bit 2 of all four
// entries and bit 1 of the last two; the odd one sets bit 0 of all four and bit 1 of the first
// two. Both writes are needed for a full change. Offset 8 with 0x80, for instance, sets bit 2 of
// entry 10 and clears the other bits it controls.
void palette_w(electron_state *s, offs_t offset, uint8_t data)
{
	const uint8_t *e = palette_entries[(offset >> 1) & 3];
	uint8_t *p = s->palette;
	if ((offset & 1) == 0)
	{
		p[e[3]] = with_bit(with_bit(p[e[3]], 2, data, 7), 1, data, 3);
		p[e[2]] = with_bit(with_bit(p[e[2]], 1, data, 2), 2, data, 6);
		p[e[1]] = with_bit(p[e[1]], 2, data, 5);
		p[e[0]] = with_bit(p[e[0]], 2, data, 4);
	}
	else
	{
		p[e[3]] = with_bit(p[e[3]], 0, data, 3);
		p[e[2]] = with_bit(p[e[2]], 0, data, 2);
		p[e[1]] = with_bit(with_bit(p[e[1]], 0, data, 1), 1, data, 5);
		p[e[0]] = with_bit(with_bit(p[e[0]], 1, data, 4), 0, data, 0);
	}
}

void misc_control_w(electron_state *s, uint8_t data)
{
	s->communication_mode = (data >> 1) & 3;
	switch (s->communication_mode)
	{
		case 0:
			beep_set_state(s->beep, 0);
			// The check keeps a repeated write, such as a change of screen mode, from restarting
			// the receiver in the middle of a byte.
			if (!s->tape_running)
			{
				receiver_reset(s);
				s->tape_running = 1;
				timer_arm(s->tape_timer, attotime_zero, 0, attotime_make(0, ATTOSECONDS_PER_SECOND / 4800));
			}
			break;
		case 1:
			beep_set_state(s->beep, 1);
			receiver_stop(s);
			break;
		default:
			beep_set_state(s->beep, 0);
			receiver_stop(s);
			break;
	}
	s->screen_mode = (data >> 3) & 7;
	s->screen_base = screen_bases[s->screen_mode];
	// Screen memory ends at 0x8000: mode 6 starts at 0x6000 and so has 0x2000 bytes.
	s->screen_size = uint16_t(0x8000 - s->screen_base);
	logerror("ULA: screen mode set to %d\n", s->screen_mode);
	s->cassette_motor = (data >> 6) & 1;
	if (s->cassette != nullptr)
		cassette_change_state(s->cassette, s->cassette_motor ? CASSETTE_MOTOR_ENABLED : CASSETTE_MOTOR_DISABLED,
		                      CASSETTE_MASK_MOTOR);
	s->capslock = (data >> 7) & 1;
}

void electron_reset(running_machine *machine)
{
	electron_state *s = electron_get_state(machine);
	select_page(s, 0);
	// The register can give only 0-3, so 4 means no mode has been chosen, and offset 6 leaves the
	// tone alone until one is.
	s->communication_mode = 4;
	s->screen_mode = 0;
	s->cassette_motor = 0;
	if (s->cassette != nullptr)
		cassette_change_state(s->cassette, CASSETTE_MOTOR_DISABLED, CASSETTE_MASK_MOTOR);
	s->capslock = 0;
	s->screen_start = s->screen_base = 0x3000;
	s->screen_size = 0x5000;
	s->screen_addr = 0;
	receiver_stop(s);
}

} // anonymous namespace

void electron_interrupt_handler(running_machine *machine, int set, uint8_t mask)
{
	electron_state *s = electron_get_state(machine);
	if (set)
		s->interrupt_status |= mask;
	else
		s->interrupt_status &= uint8_t(~mask);
	// Only bits 2-6 can raise an IRQ. Status bits are latched even while disabled, so enabling one
	// later asserts the line at once.
	if (s->interrupt_status & s->interrupt_control & 0x7c)
	{
		s->interrupt_status |= ELECTRON_IRQ_MASTER;
		cpu_queue_input_line(s->maincpu, M6502_IRQ_LINE, ASSERT_LINE);
	}
	else
	{
		s->interrupt_status &= uint8_t(~ELECTRON_IRQ_MASTER);
		cpu_queue_input_line(s->maincpu, M6502_IRQ_LINE, CLEAR_LINE);
	}
}

void electron_machine_start(running_machine *machine)
{
	electron_state *s = electron_get_state(machine);
	s->maincpu = machine_find_device(machine, "maincpu");
	s->cassette = machine_find_device(machine, "cassette");
	s->beep = machine_find_device(machine, "beep");
	s->screen = machine_find_device(machine, "screen");
	s->ram = memory_region_base(machine, "maincpu");
	s->user1 = memory_region_base(machine, "user1");
	static const char *const tags[14] = { "LINE0", "LINE1", "LINE2",  "LINE3",  "LINE4",  "LINE5",  "LINE6",
		                                  "LINE7", "LINE8", "LINE9", "LINE10", "LINE11", "LINE12", "LINE13" };
	for (int n = 0; n < 14; n++)
		s->lines[n] = input_port_by_tag(machine, tags[n]);
	memory_configure_bank(machine, "bank2", 0, 16, s->user1, 0x4000);
	s->interrupt_status = 0x82;
	s->interrupt_control = 0;
	timer_call_once(machine, attotime_zero, nullptr, 0, setup_beep, __FILE__, __LINE__, "setup_beep");
	s->tape_timer = timer_alloc(machine, electron_tape_timer_handler, nullptr, __FILE__, __LINE__,
	                            "electron_tape_timer_handler");
	add_reset_callback(machine, electron_reset);
}

uint8_t electron_ula_r(address_space *space, offs_t offset)
{
	electron_state *s = state_of(space);
	uint8_t data;
	switch (offset & 15)
	{
		case 0:
			// The status is copied before the power-on bit is cleared, so just one read sees it.
			data = s->interrupt_status;
			s->interrupt_status &= uint8_t(~ELECTRON_IRQ_POWER_ON);
			break;
		case 4:
			data = s->tape_byte;
			electron_interrupt_handler(space->machine, 0, ELECTRON_IRQ_RECEIVE_FULL);
			break;
		default:
			// The 16 banked pages end at 0x40000, so this reads from 0x3e00 into the block after
			// them.
			data = s->user1[0x43e00 + offset];
			break;
	}
	logerror("ULA: read offset %02x: %02x\n", offset, data);
	return data;
}

void electron_ula_w(address_space *space, offs_t offset, uint8_t data)
{
	electron_state *s = state_of(space);
	logerror("ULA: write offset %02x <- %02x\n", offset, data);
	switch (offset & 15)
	{
		case 0:
			s->interrupt_control = data;
			// An empty mask changes no status bit but re-evaluates the IRQ line against the new
			// enables.
			electron_interrupt_handler(space->machine, 1, 0);
			break;
		case 2:
			// Offset 2 supplies bits 6-8 and offset 3 bits 9-14, each keeping the other's: 0x18 at
			// offset 3 gives 0x18 << 9 = 0x3000.
			s->screen_start = uint16_t((s->screen_start & 0x7e00) | ((data & 0xe0) << 1));
			logerror("screen_start changed to %04x\n", s->screen_start);
			break;
		case 3:
			s->screen_start = uint16_t((s->screen_start & 0x01c0) | ((data & 0x3f) << 9));
			logerror("screen_start changed to %04x\n", s->screen_start);
			break;
		case 5:
		{
			// While a page from 8 to 11 is selected, only values 8-15 are accepted. Going from 8
			// to 0 therefore takes a write of 12 first. The interrupt clears below happen even
			// when the page is refused.
			if ((s->rompage & 0x0c) != 0x08 || (data & 0x08))
				select_page(s, data & 15);
			uint8_t clear = 0;
			if (data & 0x10)
				clear |= ELECTRON_IRQ_DISPLAY_END;
			if (data & 0x20)
				clear |= ELECTRON_IRQ_RTC;
			if (data & 0x40)
				clear |= ELECTRON_IRQ_HIGH_TONE;
			electron_interrupt_handler(space->machine, 0, clear);
			break;
		}
		case 6:
			// The divider counts only in sound mode; adding 1 keeps it above zero, so 0 gives
			// 62500 Hz and 255 gives 244 Hz.
			if (s->communication_mode == 1)
				beep_set_frequency(s->beep, 1000000 / ((data + 1) * 16));
			break;
		case 7:
			misc_control_w(s, data);
			break;
		case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 15:
			palette_w(s, offset, data);
			break;
		default:   // 1 and 4
			break;
	}
}

uint8_t electron_jim_r(address_space *, offs_t) { return 0xff; }
void electron_jim_w(address_space *, offs_t, uint8_t) {}
uint8_t electron_1mhz_r(address_space *, offs_t) { return 0xff; }
void electron_1mhz_w(address_space *, offs_t, uint8_t) {}

uint8_t electron_read_keyboard(address_space *space, offs_t offset)
{
	electron_state *s = state_of(space);
	uint8_t data = 0;
	// Each address line held at 0 selects a row, and selected rows are ORed: offset 0x3ffe reads
	// LINE0 alone, 0 reads all 14, and 0x3fff returns 0.
	for (int n = 0; n < 14; n++)
		if (!(offset & (1u << n)))
			data |= uint8_t(input_port_read_direct(s->lines[n]) & 0x0f);
	return data;
}
