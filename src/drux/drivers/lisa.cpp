// lisa.cpp - the Lisa, Lisa 2, Lisa 2/10 and Macintosh XL.
//
// A 68000 sees its whole 16 MB through lisa_r and lisa_w: the MMU (setup
// mode, four contexts of 128 segments over 2 MB of RAM, the boot ROM and the
// I/O space) and a per-byte parity model. A 6502 runs the floppy disks
// through an IWM and shares 1 KB of RAM with the 68000. VIA 0 talks to the
// COPS (keyboard, mouse, clock) at byte level; the screen is one bit per
// pixel from a 32 KB block of RAM.
#include "drux/drivers/lisa.h"

#include "drux/devices/flopdrv.h"
#include "drux/devices/sonydriv.h"
#include "drux/formats/ap_dsk35.h"
#include "drux/machine/applefdc.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/via6522.h"
#include "emu/memdirect.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"
#include "emu/video.h"
#include "emu/video/generic.h"

#include <cstring>

/* ----- helpers ----- */

static unsigned cpu_pc(running_device *cpu)
{
	// Used for log messages only, so it has no effect on the emulation.
	return unsigned(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC));
}

static int scanline(lisa_state *s)
{
	return video_screen_get_vpos(s->screen);
}

/* ----- interrupts ----- */

static void set_cpu_level(lisa_state *s, int level)
{
	s->irq_level = level;
	for (int line = 1; line <= 2; line++)
		cpu_queue_input_line(s->maincpu, line, line == level ? ASSERT_LINE : CLEAR_LINE);
}

// Call this after a change of via0_irq, fdc_irq or vtir_request; it works the level out from the
// flags instead of from the event.
void lisa_update_interrupt_level(running_machine *machine)
{
	lisa_state *s = lisa_get_state(machine);
	if (s->parity_error_pending)
		return;
	int level = 0;
	// VIA 0 wins over the other two sources. The floppy and the retrace share level 1, so a
	// handler for that level has to look at the status bits to tell them apart.
	if (s->via0_irq)
		level = 2;
	else if (s->fdc_irq || s->vtir_request != 0)
		level = 1;
	set_cpu_level(s, level);
}

static void lisa_set_parity_error(lisa_state *s, int value)
{
	// Level 7 cannot be masked on a 68000, so the error gets through whatever the interrupt mask
	// is.
	s->parity_error_pending = value;
	cpu_queue_input_line(s->maincpu, 7, value ? ASSERT_LINE : CLEAR_LINE);
}

static void lisa_via0_irq_w(running_device *device, int state)
{
	lisa_state *s = lisa_get_state(device->machine);
	// The VIA may report the same state again; the level is worked out only when it differs.
	if (state != s->via0_irq)
	{
		s->via0_irq = state;
		lisa_update_interrupt_level(device->machine);
	}
}

/* ----- COPS ----- */

static void cops_push(lisa_state *s)
{
	// The FIFO must not be empty; each caller tests fifo_count first.
	logerror("Pushing one byte of data to VIA\n");
	// Entries are ints because mouse deltas are summed in place and may be negative; the mask
	// turns -3 into 0xFD for the port.
	via_porta_w(s->via0, 0, uint8_t(s->fifo[s->fifo_head] & 0xff));
	// Once the X delta has left the queue, later movement can no longer be added to it, so the
	// record is closed and the next movement starts a new one.
	if (s->fifo_head == s->mouse_record)
		s->mouse_record = -1;
	// The ring has eight entries, so slot 7 is followed by slot 0.
	s->fifo_head = (s->fifo_head + 1) & 7;
	s->fifo_count--;
	// The byte has to be on port A before this pulse, which tells the VIA that data has arrived.
	via_ca1_w(s->via0, 1);
	via_ca1_w(s->via0, 0);
}

static void cops_push_if_allowed(lisa_state *s)
{
	// Three things hold a byte back: the CPU has not read the last one, the queue is empty, or the
	// COPS is in its ready window, when port A carries a command from the CPU.
	if (!s->cops_hold && s->fifo_count > 0 && !s->cops_ready)
		cops_push(s);
}

static void cops_drop_oldest(lisa_state *s)
{
	// Losing the X delta closes the record just as sending it does; otherwise later movement would
	// be added to a slot that holds something else.
	if (s->fifo_head == s->mouse_record)
		s->mouse_record = -1;
	s->fifo_head = (s->fifo_head + 1) & 7;
	s->fifo_count--;
}

// Queues n bytes, at most 8, and gives up the oldest ones if there is no room. A seven-byte clock
// reply that finds three bytes waiting drops two of them, leaving one, and then fills the queue.
void cops_fifo_add(running_machine *machine, const int *bytes, int n)
{
	lisa_state *s = lisa_get_state(machine);
	while (s->fifo_count > 8 - n)
		cops_drop_oldest(s);
	logerror("Adding %d bytes of data to FIFO\n", n);
	for (int i = 0; i < n; i++)
	{
		s->fifo[s->fifo_tail] = bytes[i];
		s->fifo_tail = (s->fifo_tail + 1) & 7;
	}
	s->fifo_count += n;
	// Starts at most one byte. The rest follow one at a time, from cops_hold_w as the CPU reads
	// port A or from read_COPS_command when the ready window closes.
	cops_push_if_allowed(s);
}

// For reports made of 0x80 and a code. Passing both in one call makes room for the pair first, so
// the queue never drops the prefix to fit its own code.
static void cops_add2(running_machine *machine, int a, int b)
{
	const int bytes[2] = { a, b };
	cops_fifo_add(machine, bytes, 2);
}

// Compares the counter with the reading kept through last and then stores the new one, so a
// movement is counted once: from 10 to 14 gives 4, and the same 14 again gives 0.
static int mouse_delta(int value, int *last)
{
	if (value == *last)
		return 0;
	int delta = value - *last;
	if (delta > 128)
		delta = 256 - delta;
	if (delta < -128)
		delta = -256 - delta;
	*last = value;
	return delta;
}

// Runs from mouse_timer, which COPS command 0x7 starts and stops, so no movement is sampled until
// the program asks for it.
void lisa_handle_mouse(running_machine *machine, void *, int32_t)
{
	lisa_mouse_moved(machine, int(input_port_read_by_tag(machine, "MOUSE_X")),
	                 int(input_port_read_by_tag(machine, "MOUSE_Y")));
}

void lisa_mouse_moved(running_machine *machine, int x, int y)
{
	lisa_state *s = lisa_get_state(machine);
	const int dx = mouse_delta(x, &s->last_mx);
	const int dy = mouse_delta(y, &s->last_my);
	// No movement means no record, so an idle mouse does not fill the queue.
	if (dx == 0 && dy == 0)
		return;
	// A record still waiting takes the new movement into its own two entries, so a slow reader
	// gets one larger step instead of many small ones: 3 waiting and 2 more become 5.
	if (s->mouse_record != -1)
	{
		s->fifo[s->mouse_record] += dx;
		// The X delta may sit in slot 7, in which case the Y delta is in slot 0.
		s->fifo[(s->mouse_record + 1) & 7] += dy;
		return;
	}
	// A record needs three free slots out of eight.
	while (s->fifo_count > 5)
		cops_drop_oldest(s);
	// The 0x00 in front marks the two bytes after it as mouse movement.
	const int bytes[3] = { 0x00, dx, dy };
	for (int i = 0; i < 3; i++)
	{
		// The record is known by the slot of its X delta, not by that of its 0x00. The marker can
		// thus be sent while the deltas behind it still grow.
		if (i == 1)
			s->mouse_record = s->fifo_tail;
		s->fifo[s->fifo_tail] = bytes[i];
		s->fifo_tail = (s->fifo_tail + 1) & 7;
	}
	s->fifo_count += 3;
	cops_push_if_allowed(s);
}

static void read_COPS_command(running_machine *machine, void *, int32_t)
{
	lisa_state *s = lisa_get_state(machine);
	lisa_clock &c = s->clock;
	// Closes the ready window first. A byte that was held back during the window can then go out
	// at once, under the same conditions that cops_push_if_allowed tests.
	s->cops_ready = 0;
	if (!s->cops_hold && s->fifo_count > 0)
		cops_push(s);
	// Register 3 of a 6522 is the direction register of port A. Lines set as inputs count as 1, so
	// a port that is all input gives 0xFF.
	const int command = (s->porta_latch | ~via_r(s->via0, 3)) & 0xff;
	// Bit 7 set means there is no command, which also covers a port the CPU is not driving.
	if (command & 0x80)
		return;
	// The high digit selects the command and the low digit is its operand.
	const int n = command & 0x0f;
	switch (command >> 4)
	{
		case 0x0:
			// Of this group only 0x02, the clock read, has an effect.
			if (command == 0x02)
			{
				// After 0x80 and the year come five bytes of two decimal digits each. Year 4, day
				// 045, 13:07:52.3 goes out as 80 E4 04 51 30 75 23.
				const int reply[7] = { 0x80, 0xe0 | c.years, c.days1 * 16 + c.days2, c.days3 * 16 + c.hours1,
					                   c.hours2 * 16 + c.minutes1, c.minutes2 * 16 + c.seconds1,
					                   c.seconds2 * 16 + c.tenths };
				cops_fifo_add(machine, reply, 7);
			}
			break;
		case 0x1:
			// A pointer of -1 means that no clock write is going on, and the digit is ignored.
			if (c.clock_write_ptr != -1)
			{
				const int p = c.clock_write_ptr;
				// Digits 0 to 4 build the 20-bit alarm with the highest first: digit 0 goes to
				// bits 16-19 and digit 4 to bits 0-3. The others in the alarm are kept.
				if (p <= 4)
				{
					const int shift = (4 - p) * 4;
					c.alarm = (c.alarm & ~(0xf << shift)) | (n << shift);
				}
				else
				{
					// Digits 5 to 15 fill these eleven fields in this order, which is therefore
					// part of the command's protocol.
					int *const fields[11] = { &c.years, &c.days1, &c.days2, &c.days3, &c.hours1, &c.hours2,
						                      &c.minutes1, &c.minutes2, &c.seconds1, &c.seconds2, &c.tenths };
					*fields[p - 5] = n;
				}
				// Digit 15 is the last one; after it the write ends by itself and further digits
				// do nothing.
				c.clock_write_ptr = (p == 15) ? -1 : p + 1;
			}
			break;
		case 0x2:
			// Bit 3 opens a write at the first digit, and its absence ends one. 0x2C opens a write
			// with the clock stopped; 0x21 ends it and lets the clock run.
			c.clock_write_ptr = (n & 8) ? 0 : -1;
			// Any nonzero mode makes lisa_clock_tick count, and bit 1 of it also runs the alarm
			// down.
			c.clock_mode = n & 3;
			break;
		case 0x7:
			// Bit 3 switches the mouse on and the low three bits give the period in steps of 4 ms:
			// 0x7C samples every 16 ms. The first sample is due at once, since the timer is armed
			// with a delay of zero.
			if (n & 8)
			{
				// a rate of 0 takes the shortest period of the table
				const int ms = ((n & 7) != 0 ? (n & 7) : 1) * 4;
				const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * ms);
				timer_arm(s->mouse_timer, attotime_zero, 0, period);
			}
			else
				timer_set_enabled(s->mouse_timer, 0);
			break;
		// Commands 0x30 to 0x6F end up here and change nothing.
		default:
			break;
	}
}

static void set_COPS_ready(running_machine *machine, void *, int32_t)
{
	// Opens the window in which the CPU sees bit 6 of port B low and may put a command on port A.
	// No byte is pushed until read_COPS_command closes it 20 us later.
	lisa_get_state(machine)->cops_ready = 1;
	timer_call_once(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 20), nullptr, 0, read_COPS_command,
	                __FILE__, __LINE__, "read_COPS_command");
}

static void lisa_via0_port_a_w(running_device *device, uint32_t, uint8_t data)
{
	// Only stores the byte. It is judged as a command when the window closes, so the last value
	// written before then is the one that counts.
	lisa_get_state(device->machine)->porta_latch = data;
}

static uint8_t lisa_via0_port_b_r(running_device *device, uint32_t)
{
	const lisa_state *s = lisa_get_state(device->machine);
	// Ready is active low in bit 6, while the floppy interrupt is active high in bit 4.
	return uint8_t((s->cops_ready ? 0 : 0x40) | (s->fdc_irq ? 0x10 : 0));
}

static void lisa_via0_port_b_w(running_device *device, uint32_t, uint8_t data)
{
	lisa_state *s = lisa_get_state(device->machine);
	if (!(data & 1) && (via_r(s->via0, 3) & 1))
	{
		// The unplugged flag makes each change report once, however often the port is written. It
		// also stops the key scan in lisa_frame_interrupt.
		if (!s->unplugged)
		{
			s->unplugged = 1;
			cops_add2(device->machine, 0x80, 0xfd);
		}
	}
	else if (s->unplugged)
	{
		s->unplugged = 0;
		cops_add2(device->machine, 0x80, 0x3f);
	}
}

// CA2 in read handshake: high from the byte's arrival until the CPU reads
// port A, when it falls and the next byte may follow.
static void cops_hold_w(running_device *device, int state)
{
	lisa_state *s = lisa_get_state(device->machine);
	s->cops_hold = state & 0xff;
	// If the ready window is open when the CPU reads the byte, the next one waits for
	// read_COPS_command, which repeats this test without the window.
	if (state == 0 && s->fifo_count > 0 && !s->cops_ready)
		cops_push(s);
}

// CB2: the level the program sets by hand or shifts out.
static void lisa_speaker_w(running_device *device, int state)
{
	lisa_state *s = lisa_get_state(device->machine);
	s->speaker_level = state & 0xff;
	speaker_level_w(s->speaker, state & 0xff);
}

static uint8_t lisa_via1_port_b_r(running_device *device, uint32_t)
{
	return lisa_get_state(device->machine)->fdc_status ? 0x41 : 0x01;
}

// Port A has no read handler because cops_push places the bytes there with via_porta_w. CA2 gives
// the read handshake, CB2 the sound, and the interrupt goes to level 2.
static const via6522_interface lisa_via0_intf =
{
	DEVCB_NULL, DEVCB_HANDLER(lisa_via0_port_b_r),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_HANDLER(lisa_via0_port_a_w), DEVCB_HANDLER(lisa_via0_port_b_w),
	DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(cops_hold_w), DEVCB_LINE(lisa_speaker_w),
	DEVCB_LINE(lisa_via0_irq_w)
};

// Only port B is connected, for reading; this VIA raises no interrupt.
static const via6522_interface lisa_via1_intf =
{
	DEVCB_NULL, DEVCB_HANDLER(lisa_via1_port_b_r),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL
};

/* ----- clock and frame ----- */

void lisa_clock_tick(running_machine *machine)
{
	lisa_state *s = lisa_get_state(machine);
	lisa_clock &c = s->clock;
	// Called once per frame at 60 Hz, so six calls make a tenth of a second.
	if (++s->frame_count < 6)
		return;
	s->frame_count = 0;
	// With mode 0 the tenths stand still, and so does everything above them.
	if (c.clock_mode != 0)
		c.tenths++;
	if (c.tenths < 10)
		return;
	c.tenths = 0;
	// The alarm counts seconds down, and the second that finds it at 0 sends the report. Set to 2,
	// it reports on the third second and then starts over from its highest value.
	if (c.clock_mode & 2)
	{
		if (c.alarm == 0)
		{
			cops_add2(machine, 0x80, 0xfc);
			c.alarm = 0xfffff;
		}
		else
			c.alarm--;
	}
	// From here each digit that does not overflow ends the function. Time is kept as decimal
	// digits because the COPS sends and receives it that way.
	if (++c.seconds2 < 10) return;
	c.seconds2 = 0;
	if (++c.seconds1 < 6) return;
	c.seconds1 = 0;
	if (++c.minutes2 < 10) return;
	c.minutes2 = 0;
	if (++c.minutes1 < 6) return;
	c.minutes1 = 0;
	if (++c.hours2 >= 10)
	{
		c.hours2 = 0;
		c.hours1++;
	}
	// The hour's two digits are tested together, since 24 is not a limit of either digit alone.
	if (c.hours1 * 10 + c.hours2 < 24)
		return;
	c.hours1 = c.hours2 = 0;
	if (++c.days3 >= 10)
	{
		c.days3 = 0;
		if (++c.days2 >= 10)
		{
			c.days2 = 0;
			c.days1++;
		}
	}
	// Years count from 1980, a leap year, so multiples of 4 have 366 days. Days start at 1: day
	// 366 of year 4 is still valid, and the step to 367 gives day 1 of year 5. The year wraps
	// after 15.
	const int end = (c.years & 3) == 0 ? 367 : 366;
	if (c.days1 * 100 + c.days2 * 10 + c.days3 >= end)
	{
		c.days1 = c.days2 = 0;
		c.days3 = 1;
		c.years = (c.years + 1) & 0xf;
	}
}

void lisa_frame_interrupt(running_device *device)
{
	running_machine *machine = device->machine;
	lisa_state *s = lisa_get_state(machine);
	lisa_clock_tick(machine);

	if (s->vtir_enable)
	{
		// The level is worked out only when the request is new, not for each frame in which it
		// stays pending.
		if (s->vtir_request != 1)
		{
			s->vtir_request = 1;
			lisa_update_interrupt_level(machine);
		}
	}
	else if (s->vtir_request != 0)
		s->vtir_request = 0;

	// Leaving key_lines alone means that keys changed while unplugged are reported on the first
	// frame after the keyboard returns.
	if (s->unplugged)
		return;
	static const char *const lines[8] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7" };
	for (int i = 0; i < 8; i++)
	{
		const uint32_t value = input_port_read_by_tag(machine, lines[i]) & 0xffff;
		// Most lines do not change from one frame to the next, and they cost just this comparison.
		if (value == s->key_lines[i])
			continue;
		for (int j = 0; j < 16; j++)
		{
			const uint32_t bit = 1u << j;
			if (!((value ^ s->key_lines[i]) & bit))
				continue;
			// Takes over the changed bit alone, so that key_lines always describes what has been
			// queued so far.
			s->key_lines[i] = (s->key_lines[i] & ~bit) | (value & bit);
			// Line and bit number make the key code, with 0x80 added for a press. "A" is bit 0 of
			// LINE7, so it sends 0xF0 when pressed and 0x70 when released; the mouse button, bit 6
			// of LINE0, sends 0x86 and 0x06.
			const int code = i * 16 + j + ((value & bit) ? 0x80 : 0);
			while (s->fifo_count > 7)
				cops_drop_oldest(s);
			logerror("Adding %d bytes of data to FIFO\n", 1);
			s->fifo[s->fifo_tail] = code;
			s->fifo_tail = (s->fifo_tail + 1) & 7;
			s->fifo_count++;
			cops_push_if_allowed(s);
		}
	}
}

/* ----- video ----- */

uint8_t lisa_status(running_machine *machine)
{
	lisa_state *s = lisa_get_state(machine);
	// Both bits are active low: bit 1 falls while a parity error is pending, bit 2 during the
	// vertical retrace.
	uint8_t value = uint8_t(0x04 | (s->parity_error_pending ? 0 : 0x02));
	// With a request of 2, left by the disable latch, the beam is not looked at and bit 2 stays 1.
	if (s->vtir_request < 2)
	{
		const int line = scanline(s);
		// The retrace begins on the first line below the 364 visible ones; the Macintosh XL has
		// its own window.
		int first = 364, last = 383;
		if (s->macxl_video)
			first = 374, last = 392;
		else
			logerror("read status time=%x\n", line);
		// This read has a side effect: outside the window it drops the retrace request, so calling
		// it for a mere look at the status changes the machine.
		if (line >= first && line <= last)
			value &= uint8_t(~0x04);
		else
			s->vtir_request = 0;
	}
	logerror("read status PC=%x val=%x\n", cpu_pc(s->maincpu), value);
	return value;
}

uint8_t lisa_serial_read(running_machine *machine, uint32_t physical)
{
	lisa_state *s = lisa_get_state(machine);
	const int line = scanline(s);
	uint8_t byte;
	// The upper 128 bytes of the ROM apply during the retrace and the lower 128 otherwise, at the
	// same index. The window for the Lisa, 364 to 375, is shorter than the one lisa_status uses.
	if (s->macxl_video)
		byte = s->videoROM[(line >= 374 && line <= 392) ? (s->serial_index | 0x80) : s->serial_index];
	else if (line >= 364 && line <= 375)
	{
		byte = s->videoROM[s->serial_index | 0x80];
		logerror("reading1 %06X=%04x PC=%06x time=%d\n", unsigned(physical), unsigned(byte << 8), cpu_pc(s->maincpu), line);
	}
	else
	{
		byte = s->videoROM[s->serial_index];
		logerror("reading2 %06X=%04x PC=%06x time=%d\n", unsigned(physical), unsigned(byte << 8), cpu_pc(s->maincpu), line);
	}
	// Each read moves on by one byte, so the program gets the contents in sequence and a stray
	// read would shift them. The index runs from 0 to 55, or to 47 on the Macintosh XL, and then
	// starts over.
	s->serial_index = (s->serial_index + 1) & 0x7f;
	const int loop = s->macxl_video ? 48 : 56;
	if (s->serial_index == loop)
	{
		logerror("loop %d\n", loop);
		s->serial_index = 0;
	}
	return byte;
}

static uint32_t lisa_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const lisa_state *s = lisa_get_state(screen->machine);
	const int width = s->macxl_video ? 608 : 720, height = s->macxl_video ? 431 : 364;
	// the pens of the eight pixels of each byte: a set bit is black (pen 0)
	static const struct byte_pens
	{
		// Filled once, on the first update, so that eight pixels are copied at a time. Byte 0xA0
		// gives the pens 0 1 0 1 1 1 1 1.
		uint16_t pens[256][8];
		byte_pens()
		{
			for (int v = 0; v < 256; v++)
				for (int b = 0; b < 8; b++)
					pens[v][b] = (v & (0x80 >> b)) ? 0 : 1;
		}
	} table;
	// Wide enough for the larger of the two screens. Both widths are multiples of 16, so a row
	// always ends with a whole word.
	uint16_t row[720];
	const uint16_t *words = s->videoram;
	for (int y = 0; y < height; y++)
	{
		for (int x = 0; x < width; x += 16)
		{
			// The high byte holds the left eight pixels. A Lisa frame takes 45 x 364 words, 32760
			// bytes, which fits the 32 KB block.
			const uint16_t w = *words++;
			std::memcpy(&row[x], table.pens[w >> 8], sizeof(table.pens[0]));
			std::memcpy(&row[x + 8], table.pens[w & 0xff], sizeof(table.pens[0]));
		}
		bitmap_draw_scanline16(bitmap, 0, y, width, row, nullptr);
	}
	return 0;
}

/* ----- MMU ----- */

static void control_latch(lisa_state *s, uint32_t o)
{
	// The address alone sets the latch: no data is looked at, and reads work as well as writes.
	// Most latches are a pair of neighbouring words, one to clear and one to set.
	switch (o & 0x7fe)
	{
		// While set, lisa_w marks each byte it stores as having bad parity, which lets a program
		// test the parity check.
		case 0x004: s->bad_parity_write = 0; break;
		case 0x006: s->bad_parity_write = 1; break;
		// The context number is built from two separate bits: an access to 0x00A and then to 0x00C
		// selects context 1.
		case 0x008: s->context &= ~1; break;
		case 0x00a: s->context |= 1; break;
		case 0x00c: s->context &= ~2; break;
		case 0x00e: s->context |= 2; break;
		case 0x010:
			logerror("setup SET PC=%x\n", cpu_pc(s->maincpu));
			// From the next access on, addresses with bit 14 clear bypass the MMU and reach the
			// boot ROM and the segment registers.
			s->setup = 1;
			break;
		case 0x012:
			logerror("setup UNSET PC=%x\n", cpu_pc(s->maincpu));
			s->setup = 0;
			break;
		case 0x018:
			logerror("disable retrace PC=%x\n", cpu_pc(s->maincpu));
			s->vtir_enable = 0;
			// The value 2 differs from a normal request of 1: it keeps lisa_status from testing
			// the beam until a frame interrupt replaces it.
			if (s->vtir_request != 2)
				s->vtir_request = 2;
			break;
		case 0x01a:
			logerror("enable retrace PC=%x\n", cpu_pc(s->maincpu));
			s->vtir_enable = 1;
			break;
		case 0x01c:
			// Switching the check off also withdraws a pending error; this is the way a level 7
			// handler lowers its line.
			s->parity_check = 0;
			lisa_set_parity_error(s, 0);
			break;
		case 0x01e: s->parity_check = 1; break;
		default: break;
	}
}

static uint16_t io_r(running_machine *machine, lisa_state *s, uint32_t o, uint16_t mem_mask)
{
	// The VIAs sit on the low byte. A read of the high byte alone must not reach them, because
	// reading some 6522 registers clears flags.
	const bool low = (mem_mask & 0x00ff) != 0;
	if (o < 0xc000)
		return 0;
	// The floppy RAM appears as one byte per word, so its 1 KB takes up 2 KB here: 0xC002 is byte
	// 1.
	if (o < 0xc800)
		return s->fdc_ram[(o >> 1) & 0x3ff];
	if (o < 0xd800)
		return 0;
	// The registers of VIA 1 are 8 bytes apart and those of VIA 0 are 2 apart: 0xD818 and 0xDC06
	// are both register 3.
	if (o < 0xdc00)
		return low ? via_r(s->via1, (o >> 3) & 0xf) : 0;
	if (o < 0xe000)
		return low ? via_r(s->via0, (o >> 1) & 0xf) : 0;
	if (o < 0xe800)
	{
		control_latch(s, o);
		return 0;
	}
	if (o < 0xf000)
		return s->video_latch;
	// Holds the place of the last parity error in units of 32 bytes, as lisa_r stored it.
	if (o < 0xf800)
		return s->mem_err_addr;
	return lisa_status(machine);
}

static void io_w(lisa_state *s, uint32_t o, uint16_t data, uint16_t mem_mask)
{
	const bool low = (mem_mask & 0x00ff) != 0;
	if (o < 0xc000)
		return;
	if (o < 0xc800)
	{
		if (low)
			s->fdc_ram[(o >> 1) & 0x3ff] = uint8_t(data);
	}
	else if (o < 0xd800)
		return;
	else if (o < 0xdc00)
	{
		if (low)
			via_w(s->via1, (o >> 3) & 0xf, uint8_t(data));
	}
	else if (o < 0xe000)
	{
		if (low)
			via_w(s->via0, (o >> 1) & 0xf, uint8_t(data));
	}
	else if (o < 0xe800)
		control_latch(s, o);
	else if (o < 0xf000)
	{
		// A byte write changes its own half of the latch and leaves the other one standing.
		s->video_latch = uint16_t((s->video_latch & ~mem_mask) | (data & mem_mask));
		// Bits 8-13 choose one of 64 blocks of 32 KB: a latch of 0x0100 starts the picture at byte
		// 0x8000. The division by 2 is there because ram is indexed in words.
		s->videoram = s->ram + (uint32_t(s->video_latch & 0x3f00) * 0x80) / 2;
	}
}

static int segment_type(int code)
{
	// Decodes bits 8-11 of a limit register. For a code not listed the result is -1, which
	// segment_w logs and turns into an invalid segment.
	switch (code)
	{
		case 4: return seg_ram_ro_noexec;
		case 5: return seg_ram_ro;
		case 6: return seg_ram_noexec;
		case 7: return seg_ram;
		case 8: case 9: return seg_io;
		case 0xc: return seg_invalid;
		case 0xf: return seg_special_io;
		default: return -1;
	}
}

static void segment_w(lisa_state *s, uint32_t a, uint16_t data)
{
	// Each segment covers 128 KB, so bits 17-23 of the address number all 128. The registers
	// written are those of the context in the latch, not of the one the supervisor runs in.
	const int seg = (a >> 17) & 0x7f;
	logerror("write to segment registers (%X:%X) ", s->context, seg);
	lisa_segment &e = s->segments[s->context][seg];
	if (a & 8)
	{
		logerror("sorg, data = %X\n", data);
		// The raw value is kept beside the decoded one because a program in setup mode reads its
		// registers back through lisa_r.
		s->raw_org[s->context][seg] = data & 0xfff;
		// Origins count in pages of 512 bytes: 0x100 puts the segment at byte 0x20000. Limit and
		// type stay as they were.
		e.origin = uint32_t(data & 0xfff) << 9;
		return;
	}
	logerror("slim, data = %X\n", data);
	s->raw_lim[s->context][seg] = data & 0xfff;
	// The low eight bits give the limit in inverted form. Data 0x700 is ordinary RAM with the
	// highest offset 0x1FFFF, and 0x7FF leaves only the first page, up to 0x1FF.
	e.limit = ~(uint32_t(data) << 9) & 0x1ffff;
	const int code = (data & 0xf00) >> 8;
	int type = segment_type(code);
	if (code == 0xf)
		logerror("type : special I/O\n");
	if (type < 0)
	{
		logerror("type : unknown\n");
		type = seg_invalid;
	}
	e.type = type;
}

static inline bool supervisor(const lisa_state *s)
{
	// Looks into the running 68000 core each time, so a change of mode takes effect on the very
	// next access.
	return static_cast<const m68k_state *>(cpu_get_context(s->maincpu))->s_flag != 0;
}

static inline const lisa_segment &translate(const lisa_state *s, uint32_t a, uint32_t *physical)
{
	// Supervisor code always runs in context 0; the latch matters to user code only.
	const int context = supervisor(s) ? 0 : s->context;
	// The returned entry tells the caller what kind of memory it has, and physical is the origin
	// plus the offset in the segment, wrapped at 2 MB. With segment 1 at origin 0x40000, address
	// 0x020010 becomes 0x40010.
	const lisa_segment &e = s->segments[context][(a >> 17) & 0x7f];
	*physical = (e.origin + (a & 0x1ffff)) & 0x1fffff;
	return e;
}

static inline uint16_t rom_word(const lisa_state *s, uint32_t byte)
{
	// The ROM is 16 KB and repeats, so any byte address is valid here.
	return s->rom[(byte & 0x3fff) >> 1];
}

static inline bool parity_flag(const lisa_state *s, uint32_t p, int bit)
{
	// One bit per byte of RAM, eight to a flag byte; a 1 marks bad parity.
	return (s->parity[p >> 3] >> bit) & 1;
}

uint16_t lisa_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	running_machine *machine = space->machine;
	lisa_state *s = lisa_get_state(machine);
	const uint32_t a = (offset * 2) & 0xffffff;
	// Setup mode takes over only the addresses with bit 14 clear. The rest still go through the
	// segments, so the program can reach the I/O space and the latch that ends setup.
	if (s->setup && !(a & 0x4000))
	{
		if (!(a & 0x8000))
			return rom_word(s, a);
		// Within the setup range, bit 15 separates the ROM from the registers, and bit 3 separates
		// origin from limit.
		const int seg = (a >> 17) & 0x7f;
		return (a & 8) ? s->raw_org[s->context][seg] : s->raw_lim[s->context][seg];
	}
	uint32_t p;
	const lisa_segment &e = translate(s, a, &p);
	switch (e.type)
	{
		case seg_ram_ro_noexec:
		case seg_ram_ro:
		case seg_ram_noexec:
		case seg_ram:
		{
			const uint16_t data = s->ram[p >> 1];
			const int k = p & 7;
			// The count spares the lookup while no byte is marked, which is the usual case.
			// Physical addresses are even here, so k + 1 is at most 7 and both flags lie in one
			// byte.
			if (s->parity_check && s->bad_parity_count != 0 && (parity_flag(s, p, k) || parity_flag(s, p, k + 1)))
			{
				// Units of 32 bytes make all 2 MB fit into 16 bits: an error at 0x12340 is stored
				// as 0x091A.
				s->mem_err_addr = uint16_t((p >> 5) & 0xffff);
				lisa_set_parity_error(s, 1);
			}
			// The word is delivered even when its parity is bad; the error arrives as an
			// interrupt.
			return data;
		}
		case seg_io:
			return io_r(machine, s, p & 0xffff, mem_mask);
		case seg_special_io:
			// Bit 15 of the physical address chooses the video ROM, whose byte comes in the high
			// half of the word; below it lies the boot ROM.
			if (p & 0x8000)
				return uint16_t(lisa_serial_read(machine, p) << 8);
			return rom_word(s, p);
		default:
			return 0;
	}
}

void lisa_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	lisa_state *s = lisa_get_state(space->machine);
	const uint32_t a = (offset * 2) & 0xffffff;
	if (s->setup && !(a & 0x4000))
	{
		// The ROM part of the setup range takes no writes.
		if (a & 0x8000)
			segment_w(s, a, data);
		return;
	}
	uint32_t p;
	const lisa_segment &e = translate(s, a, &p);
	switch (e.type)
	{
		case seg_ram_noexec:
		case seg_ram:
		{
			// Only the two writable RAM types get here. Writes to read-only RAM, special I/O and
			// invalid segments fall to the default and are dropped.
			uint16_t &word = s->ram[p >> 1];
			word = uint16_t((word & ~mem_mask) | (data & mem_mask));
			const int k = p & 7;
			uint8_t &flags = s->parity[p >> 3];
			// One flag for each byte lane written, so a byte write leaves its neighbour's parity
			// alone: at k = 2, the high lane alone gives 0x08.
			const uint8_t lanes = uint8_t(((mem_mask & 0x00ff) ? (1 << k) : 0) | ((mem_mask & 0xff00) ? (2 << k) : 0));
			// In both branches the count moves only when a flag really changes, so it equals the
			// number of flags set. lisa_r skips its check when the count is 0 and depends on this.
			if (s->bad_parity_write)
			{
				for (int bit = k; bit <= k + 1; bit++)
					if ((lanes & (1 << bit)) && !(flags & (1 << bit)))
					{
						flags |= uint8_t(1 << bit);
						s->bad_parity_count++;
					}
			}
			else if (flags & (3 << k))
			{
				for (int bit = k; bit <= k + 1; bit++)
					if ((lanes & (1 << bit)) && (flags & (1 << bit)))
					{
						flags &= uint8_t(~(1 << bit));
						s->bad_parity_count--;
					}
			}
			break;
		}
		case seg_io:
			io_w(s, p & 0xffff, data, mem_mask);
			break;
		default:
			break;
	}
}

static offs_t refuse(address_space *, offs_t a, direct_access_data *direct)
{
	logerror("illegal opbase address%lX\n", static_cast<unsigned long>(a));
	// A window from 1 to 0 contains no address, so no opcode is fetched from a stale pointer and
	// the fetch takes the ordinary route.
	direct->bytestart = 1;
	direct->byteend = 0;
	return a;
}

offs_t lisa_direct_update(address_space *space, offs_t address, direct_access_data *direct)
{
	lisa_state *s = lisa_get_state(space->machine);
	const uint32_t a = address & 0xffffff;
	// Windows are at most 16 KB and start on such a border, so within one of them the setup test
	// on bit 14 has the same answer throughout.
	const uint32_t block = a & 0xffc000;
	// Has to split the address space exactly as lisa_r does, or code would be fetched from other
	// memory than the data reads show.
	if (s->setup && !(a & 0x4000))
	{
		if (a & 0x8000)
			return refuse(space, a, direct);
		direct->raw = direct->decrypted = reinterpret_cast<uint8_t *>(s->rom);
		direct->bytemask = 0x3fff;
		direct->bytestart = block;
		direct->byteend = block + 0x3fff;
		// The value ~0 says that the window is complete and needs no further lookup.
		return ~offs_t(0);
	}
	uint32_t p;
	const lisa_segment &e = translate(s, a, &p);
	switch (e.type)
	{
		// The two types without execute permission are missing here on purpose of the MMU's rules:
		// they fall to the default and get no window.
		case seg_ram_ro:
		case seg_ram:
		{
			if ((a & 0x1ffff) > e.limit)
				logerror("illegal opbase address%lX\n", static_cast<unsigned long>(a));
			// the window starts where the block does and ends at the end of RAM
			const uint32_t start = (p - (a - block)) & 0x1fffff;
			// Origins move in steps of 512 bytes, so a block can reach over the end of RAM. If it
			// starts at 0x1FF000, only 0x1000 bytes are left for the window.
			uint32_t length = 0x4000;
			if (start + length > LISA_RAM_BYTES)
				length = LISA_RAM_BYTES - start;
			if (a - block >= length)
			{
				// past the end of RAM: the handlers wrap
				direct->bytestart = 1;
				direct->byteend = 0;
				return a;
			}
			direct->raw = direct->decrypted = reinterpret_cast<uint8_t *>(s->ram) + start;
			direct->bytemask = 0x3fff;
			direct->bytestart = block;
			direct->byteend = block + length - 1;
			return ~offs_t(0);
		}
		case seg_special_io:
		{
			// X reads ROM byte (origin + (X AND 0x1FFFF)) AND 0x3FFF: the block starts at
			// ROM byte base and wraps to ROM byte 0 after the ROM's end, so it is two
			// windows, the one before the wrap and the one after
			const uint32_t base = (e.origin + (block & 0x1ffff)) & 0x3fff;
			// With an origin of 0x200 and the first block of a segment, base is 0x200 and wrap
			// 0x3E00: the first window ends at block + 0x3DFF, and block + 0x3E00 reads ROM byte
			// 0. A base of 0 gives a wrap of 0x4000, so the first window takes the whole block.
			const uint32_t wrap = 0x4000 - base;
			uint8_t *rom = reinterpret_cast<uint8_t *>(s->rom);
			direct->bytemask = 0x3fff;
			if (a - block < wrap)
			{
				direct->raw = direct->decrypted = rom + base;
				direct->bytestart = block;
				direct->byteend = block + wrap - 1;
			}
			else
			{
				// rom - wrap without forming an out-of-range pointer; read only from wrap on
				direct->raw = direct->decrypted = reinterpret_cast<uint8_t *>(reinterpret_cast<uintptr_t>(rom) - wrap);
				direct->bytestart = block + wrap;
				direct->byteend = block + 0x3fff;
			}
			return ~offs_t(0);
		}
		default:
			return refuse(space, a, direct);
	}
}

/* ----- floppy CPU ----- */

static int speed_of(int v)
{
	// A larger value means a slower drive: 0 gives 569 and 255 gives 238, with the fraction cut
	// off.
	return int((256 - v) * 1.3 + 237);
}

static void set_speed(lisa_state *s, int v)
{
	// The call names no drive, so the speed applies to the floppy drives as a group.
	s->drive_speed = speed_of(v);
	sony_set_speed(s->drive_speed);
}

static void lisa_fdc_glue_access(running_machine *machine, offs_t offset)
{
	lisa_state *s = lisa_get_state(machine);
	const int line = (offset & 0xe) >> 1, value = offset & 1;
	switch (line)
	{
		case 3:
			// Kind 1 gets its speed serially: each rising edge of this line shifts in bit 0 of the
			// IWM's lines. The speed is set after every bit, so it passes through intermediate
			// values until all eight have arrived.
			if (s->floppy_hardware_kind == 1)
			{
				const int prev = s->speed_clock_prev;
				s->speed_clock_prev = value;
				if (value && !prev)
				{
					s->speed_shift = uint8_t((s->speed_shift << 1) | ((applefdc_get_lines(s->fdc) & 1) ? 1 : 0));
					set_speed(s, s->speed_shift);
				}
			}
			break;
		case 5:
			if (s->floppy_hardware_kind == 2)
				sony_set_sel_line(s->fdc, value);
			break;
		// The 68000 sees this flag in bit 6 of port B on VIA 1.
		case 6: s->fdc_status = value; break;
		case 7:
			// This is how the floppy CPU calls the 68000: the flag feeds interrupt level 1 and bit
			// 4 of port B on VIA 0.
			s->fdc_irq = value;
			lisa_update_interrupt_level(machine);
			break;
		default: break;
	}
}

uint8_t lisa_fdc_io_r(address_space *space, offs_t offset)
{
	lisa_state *s = lisa_get_state(space->machine);
	switch ((offset & 0x30) >> 4)
	{
		case 0: return applefdc_r(s->fdc, offset);
		// A read switches the glue lines just as a write does, and returns 0.
		case 1: lisa_fdc_glue_access(space->machine, offset); return 0;
		default: return 0;
	}
}

void lisa_fdc_io_w(address_space *space, offs_t offset, uint8_t data)
{
	lisa_state *s = lisa_get_state(space->machine);
	switch ((offset & 0x30) >> 4)
	{
		case 0: applefdc_w(s->fdc, offset, data); break;
		case 1: lisa_fdc_glue_access(space->machine, offset); break;
		case 2:
			// Kind 2 takes the speed as a whole byte, in place of the serial line of kind 1.
			if (s->floppy_hardware_kind == 2)
				set_speed(s, data);
			break;
		default: break;
	}
}

static uint8_t fdc_ram_r(address_space *space, offs_t offset)
{
	// This is the same array that the 68000 reaches from 0xC000 of its I/O space, so what one CPU
	// writes the other reads.
	return lisa_get_state(space->machine)->fdc_ram[offset & 0x3ff];
}

static void fdc_ram_w(address_space *space, offs_t offset, uint8_t data)
{
	lisa_get_state(space->machine)->fdc_ram[offset & 0x3ff] = data;
}

// io_bit: the offset bit that selects the I/O window in the mirror; the
// other of bits 10 and 11 reads 0.
static uint8_t fdc_mirror_r(address_space *space, offs_t offset, uint32_t io_bit)
{
	lisa_state *s = lisa_get_state(space->machine);
	// The bits are tested from the top: bit 12 is the ROM, then come the two I/O candidates, and
	// the RAM is what remains. On the Lisa, offset 0x0410 has bit 10 set and becomes I/O offset
	// 0x10, a glue access.
	if (offset & 0x1000)
		return s->fdcrom[offset & 0xfff];
	if (offset & 0x0800)
		return (io_bit == 0x0800) ? lisa_fdc_io_r(space, offset & 0x3ff) : 0;
	if (offset & 0x0400)
		return (io_bit == 0x0400) ? lisa_fdc_io_r(space, offset & 0x3ff) : 0;
	return s->fdc_ram[offset & 0x3ff];
}

static void fdc_mirror_w(address_space *space, offs_t offset, uint8_t data, uint32_t io_bit)
{
	lisa_state *s = lisa_get_state(space->machine);
	// The ROM swallows writes; the rest of the order matches fdc_mirror_r, and the two have to
	// stay in step.
	if (offset & 0x1000)
		return;
	if (offset & 0x0800)
	{
		if (io_bit == 0x0800)
			lisa_fdc_io_w(space, offset & 0x3ff, data);
		return;
	}
	if (offset & 0x0400)
	{
		if (io_bit == 0x0400)
			lisa_fdc_io_w(space, offset & 0x3ff, data);
		return;
	}
	s->fdc_ram[offset & 0x3ff] = data;
}

// The Lisa and Lisa 2 have their I/O window at 0x0400.
uint8_t lisa_fdc_r(address_space *space, offs_t offset) { return fdc_mirror_r(space, offset, 0x0400); }
void lisa_fdc_w(address_space *space, offs_t offset, uint8_t data) { fdc_mirror_w(space, offset, data, 0x0400); }
// The 2/10 and the Macintosh XL have it at 0x0800, in line with lisa210_fdc_map.
uint8_t lisa210_fdc_r(address_space *space, offs_t offset) { return fdc_mirror_r(space, offset, 0x0800); }
void lisa210_fdc_w(address_space *space, offs_t offset, uint8_t data) { fdc_mirror_w(space, offset, data, 0x0800); }

static offs_t lisa_fdc_direct_update(address_space *, offs_t address, direct_access_data *)
{
	// Folds the mirrors onto the first 8 KB, so code running at 0xF000 is fetched from the ROM at
	// 0x1000.
	return address & 0x1fff;
}

static void lisa_iwm_enable_lines(running_device *device, int mask)
{
	// On these boards the IWM's enable lines drive the head select of the drive: no line active
	// gives 1. The drive enable itself is fixed at reset.
	sony_set_sel_line(device, mask == 0 ? 1 : 0);
}

static void lisa210_iwm_enable_lines(running_device *device, int mask)
{
	// Here the lines do enable drives, moved down by one: a mask of 2 becomes 1.
	sony_set_enable_lines(device, mask >> 1);
}

static uint8_t lisa_iwm_read_data(running_device *device)
{
	return uint8_t(sony_read_data(device));
}

static const applefdc_interface lisa_fdc_interface = { sony_set_lines, lisa_iwm_enable_lines, lisa_iwm_read_data,
	                                                   sony_write_data, sony_read_status };
static const applefdc_interface lisa210_fdc_interface = { sony_set_lines, lisa210_iwm_enable_lines, lisa_iwm_read_data,
	                                                      sony_write_data, sony_read_status };

/* ----- init, start, reset, NVRAM ----- */

static void lisa_common_init(running_machine *machine, int kind, bool macxl)
{
	lisa_state *s = lisa_get_state(machine);
	uint8_t *base = memory_region_base(machine, "maincpu");
	s->rom = reinterpret_cast<uint16_t *>(base);
	// The region is laid out as 16 KB of ROM followed by 2 MB of RAM, 0x204000 bytes in all, which
	// is the size each ROM set declares.
	s->ram = reinterpret_cast<uint16_t *>(base + 0x4000);
	s->floppy_hardware_kind = kind;
	s->macxl_video = macxl;
	std::memset(s->parity, 0, sizeof(s->parity));
}

// Kind 1 is the floppy hardware with serial speed control, and kind 2 the one with a speed
// register and a separate select line.
static void lisa_driver_init(running_machine *machine) { lisa_common_init(machine, 1, false); }
static void lisa210_driver_init(running_machine *machine) { lisa_common_init(machine, 2, false); }
static void macxl_driver_init(running_machine *machine) { lisa_common_init(machine, 2, true); }

static void lisa_machine_start(running_machine *machine)
{
	lisa_state *s = lisa_get_state(machine);
	// The handlers use these pointers without a test, so every tag has to exist in each machine
	// configuration.
	s->maincpu = machine_find_device(machine, "maincpu");
	s->fdccpu = machine_find_device(machine, "fdccpu");
	s->via0 = machine_find_device(machine, "via6522_0");
	s->via1 = machine_find_device(machine, "via6522_1");
	s->fdc = machine_find_device(machine, "fdc");
	s->speaker = machine_find_device(machine, "speaker");
	s->screen = machine_find_device(machine, "screen");
	// The ROM image is loaded at 0x1000 of its region, and fdc_mirror_r counts from the start of
	// the image.
	s->fdcrom = memory_region_base(machine, "fdccpu") + 0x1000;
	// Only allocated here; COPS command 0x7 arms it.
	s->mouse_timer = timer_alloc(machine, lisa_handle_mouse, nullptr, __FILE__, __LINE__, "handle_mouse");
	// each firing calls the COPS command 20 us later: a loaded period is held
	// to the one the machine sets, so the calls never pile up
	const attotime ms = attotime_make(0, ATTOSECONDS_PER_SECOND / 1000);
	emu_timer *cops = timer_alloc_armed(machine, ms, nullptr, 0, set_COPS_ready, __FILE__, __LINE__, "set_COPS_ready");
	timer_set_shortest_period(cops, ms);
}

static void lisa_machine_reset(running_machine *machine)
{
	lisa_state *s = lisa_get_state(machine);
	uint8_t *base = memory_region_base(machine, "maincpu");
	s->rom = reinterpret_cast<uint16_t *>(base);
	s->ram = reinterpret_cast<uint16_t *>(base + 0x4000);
	s->videoROM = memory_region_base(machine, "gfx1");

	// Both CPUs need their own handler, because opcode fetches do not pass through the read
	// handlers while a direct window is valid.
	memory_set_direct_update_handler(device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM), lisa_direct_update);
	memory_set_direct_update_handler(device_get_space(s->fdccpu, ADDRESS_SPACE_PROGRAM), lisa_fdc_direct_update);

	// Setup mode makes address 0 show the boot ROM, which is where the 68000 looks for its stack
	// pointer and start address after a reset.
	s->setup = 1;
	s->context = 0;
	s->bad_parity_write = 0;
	s->parity_check = 0;
	s->parity_error_pending = 0;
	// The count and the flags are cleared together, since one has to be the number of bits set in
	// the other. 0x40000 bytes are one bit for each byte of 2 MB.
	s->bad_parity_count = 0;
	std::memset(s->parity, 0, 0x40000);

	s->vtir_enable = 0;
	if (s->vtir_request != 0)
		s->vtir_request = 0;
	s->video_latch = 0;
	// Matches a video latch of 0, so the picture starts at the first byte of RAM until the program
	// writes the latch.
	s->videoram = s->ram;

	s->cops_ready = 0;
	s->fifo_count = s->fifo_head = s->fifo_tail = 0;
	// Slot 0 is a valid entry, so "no record" has to be -1.
	s->mouse_record = -1;
	// Starts with all keys up: a key held during the reset is reported as a press by the next
	// scan.
	std::memset(s->key_lines, 0, sizeof(s->key_lines));
	timer_set_enabled(s->mouse_timer, 0);
	s->cops_hold = 0;

	// Kind 1 uses the IWM's enable lines for the head select, so its drive has to be enabled once
	// and for all here.
	if (s->floppy_hardware_kind == 1)
		sony_set_enable_lines(s->fdc, 1);
}

static void lisa_set_clock(running_machine *machine)
{
	lisa_state *s = lisa_get_state(machine);
	system_time systime;
	machine_get_base_datetime(machine, &systime);
	const system_time_tm &t = systime.local_time;
	lisa_clock &c = s->clock;
	// The highest 20-bit value, the same one lisa_clock_tick reloads after an alarm.
	c.alarm = 0xfffff;
	// Four bits hold the year, so 1984 becomes 4 and 1996 wraps to 0.
	c.years = (t.year - 1980) & 0xf;
	// The host's day of the year starts at 0 and the clock's at 1.
	const int day = t.day + 1;
	c.days1 = day / 100;
	c.days2 = (day / 10) % 10;
	c.days3 = day % 10;
	c.hours1 = t.hour / 10;
	c.hours2 = t.hour % 10;
	c.minutes1 = t.minute / 10;
	c.minutes2 = t.minute % 10;
	c.seconds1 = t.second / 10;
	c.seconds2 = t.second % 10;
	c.tenths = 0;
	c.clock_write_ptr = -1;
	// Mode 1 runs the clock with the alarm off.
	c.clock_mode = 1;
}

void lisa_nvram_handler(running_machine *machine, voxa_file *file, int read_or_write)
{
	lisa_state *s = lisa_get_state(machine);
	if (read_or_write)
	{
		// The floppy RAM is all that is kept between sessions; the clock is not part of the file.
		voxa_file_write(file, s->fdc_ram, sizeof(s->fdc_ram));
		return;
	}
	// Cleared before reading, so a missing or short file leaves zeros and not old contents.
	std::memset(s->fdc_ram, 0, sizeof(s->fdc_ram));
	if (file != nullptr)
	{
		const uint64_t size = voxa_file_size(file);
		const uint32_t got = voxa_file_read(file, s->fdc_ram, sizeof(s->fdc_ram));
		if (got < sizeof(s->fdc_ram))
			logerror("lisa: the NVRAM file holds %u of the %u bytes of the floppy RAM; the rest reads 0\n", unsigned(got),
			         unsigned(sizeof(s->fdc_ram)));
		else if (size > sizeof(s->fdc_ram))
			logerror("lisa: the NVRAM file holds %llu bytes; only the first %u are the floppy RAM\n",
			         static_cast<unsigned long long>(size), unsigned(sizeof(s->fdc_ram)));
	}
	// Runs on each load, with or without a file, so the clock starts from the host's time.
	lisa_set_clock(machine);
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(lisa_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0xffffff) AM_READWRITE(lisa_r, lisa_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(lisa_fdc_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_READWRITE(fdc_ram_r, fdc_ram_w)
	AM_RANGE(0x0400, 0x07ff) AM_READWRITE(lisa_fdc_io_r, lisa_fdc_io_w)
	AM_RANGE(0x0800, 0x0fff) AM_NOP
	AM_RANGE(0x1000, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0xffff) AM_READWRITE(lisa_fdc_r, lisa_fdc_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(lisa210_fdc_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_READWRITE(fdc_ram_r, fdc_ram_w)
	AM_RANGE(0x0400, 0x07ff) AM_NOP
	AM_RANGE(0x0800, 0x0bff) AM_READWRITE(lisa_fdc_io_r, lisa_fdc_io_w)
	AM_RANGE(0x0c00, 0x0fff) AM_NOP
	AM_RANGE(0x1000, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0xffff) AM_READWRITE(lisa210_fdc_r, lisa210_fdc_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define LK(mask, name, key) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##key))
#define LKC(mask, name, key, c1, c2) LK(mask, name, key) PORT_CHAR(c1) PORT_CHAR(c2)
// a keypad key types its own host key
#define LKP(mask, name, key) LK(mask, name, key) PORT_CHAR(UCHAR_KEY(key))

// clang-format off
INPUT_PORTS_START(lisa)
	PORT_START("MOUSE_X")
	PORT_BIT(0xff, 0, TRACKBALL_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(0) PORT_PLAYER(1)
	PORT_START("MOUSE_Y")
	PORT_BIT(0xff, 0, TRACKBALL_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(0) PORT_PLAYER(1)

	PORT_START("LINE0")
	PORT_BIT(0x0040, 0, BUTTON1) PORT_NAME("Mouse Button") PORT_PLAYER(1)
	PORT_START("LINE1")
	PORT_START("LINE2")
	LK(0x0001, "Clear", NUMLOCK) LKP(0x0002, "Keypad /", SLASH_PAD) LKP(0x0004, "Keypad *", ASTERISK)
	LKP(0x0008, "Keypad -", MINUS_PAD) LKP(0x0010, "Keypad 7", 7_PAD) LKP(0x0020, "Keypad 8", 8_PAD)
	LKP(0x0040, "Keypad 9", 9_PAD) LKP(0x0080, "Keypad +", PLUS_PAD) LKP(0x0100, "Keypad 4", 4_PAD)
	LKP(0x0200, "Keypad 5", 5_PAD) LKP(0x0400, "Keypad 6", 6_PAD)
	PORT_BIT(0x0800, 0, KEYBOARD) PORT_NAME("Keypad ,")
	LKP(0x1000, "Keypad Del", DEL_PAD) LKP(0x2000, "Keypad 2", 2_PAD) LKP(0x4000, "Keypad 3", 3_PAD)
	LKP(0x8000, "Keypad Enter", ENTER_PAD)
	PORT_START("LINE3")
	PORT_START("LINE4")
	LKC(0x0001, "-", MINUS, '-', '_') LKC(0x0002, "=", EQUALS, '=', '+') LKC(0x0004, "\\", BACKSLASH, '\\', '|')
	LKC(0x0010, "P", P, 'p', 'P') LK(0x0020, "Backspace", BACKSPACE) PORT_CHAR(8)
	LK(0x0040, "Enter", MENU) LK(0x0100, "Return", ENTER) PORT_CHAR(13) LKP(0x0200, "Keypad 0", 0_PAD)
	LKC(0x1000, "/", SLASH, '/', '?') LKP(0x2000, "Keypad 1", 1_PAD) LK(0x4000, "Right Option", RALT)
	PORT_START("LINE5")
	LKC(0x0001, "9", 9, '9', '(') LKC(0x0002, "0", 0, '0', ')') LKC(0x0004, "U", U, 'u', 'U')
	LKC(0x0008, "I", I, 'i', 'I') LKC(0x0010, "J", J, 'j', 'J') LKC(0x0020, "K", K, 'k', 'K')
	LKC(0x0040, "[", OPENBRACE, '[', '{') LKC(0x0080, "]", CLOSEBRACE, ']', '}') LKC(0x0100, "M", M, 'm', 'M')
	LKC(0x0200, "L", L, 'l', 'L') LKC(0x0400, ";", COLON, ';', ':') LKC(0x0800, "'", QUOTE, '\'', '"')
	LK(0x1000, "Space", SPACE) PORT_CHAR(' ') LKC(0x2000, ",", COMMA, ',', '<') LKC(0x4000, ".", STOP, '.', '>')
	LKC(0x8000, "O", O, 'o', 'O')
	PORT_START("LINE6")
	LKC(0x0001, "E", E, 'e', 'E') LKC(0x0002, "6", 6, '6', '^') LKC(0x0004, "7", 7, '7', '&')
	LKC(0x0008, "8", 8, '8', '*') LKC(0x0010, "5", 5, '5', '%') LKC(0x0020, "R", R, 'r', 'R')
	LKC(0x0040, "T", T, 't', 'T') LKC(0x0080, "Y", Y, 'y', 'Y') LKC(0x0100, "`", ESC, '`', '~')
	LKC(0x0200, "F", F, 'f', 'F') LKC(0x0400, "G", G, 'g', 'G') LKC(0x0800, "H", H, 'h', 'H')
	LKC(0x1000, "V", V, 'v', 'V') LKC(0x2000, "C", C, 'c', 'C') LKC(0x4000, "B", B, 'b', 'B')
	LKC(0x8000, "N", N, 'n', 'N')
	PORT_START("LINE7")
	LKC(0x0001, "A", A, 'a', 'A') LKC(0x0002, "2", 2, '2', '@') LKC(0x0004, "3", 3, '3', '#')
	LKC(0x0008, "4", 4, '4', '$') LKC(0x0010, "1", 1, '1', '!') LKC(0x0020, "Q", Q, 'q', 'Q')
	LKC(0x0040, "S", S, 's', 'S') LKC(0x0080, "W", W, 'w', 'W') LK(0x0100, "Tab", TAB) PORT_CHAR(9)
	LKC(0x0200, "Z", Z, 'z', 'Z') LKC(0x0400, "X", X, 'x', 'X') LKC(0x0800, "D", D, 'd', 'D')
	LK(0x1000, "Left Option", LALT) LK(0x2000, "Alpha Lock", CAPSLOCK) PORT_TOGGLE
	LK(0x4000, "Shift", LSHIFT) PORT_CHAR(UCHAR_SHIFT_1) LK(0x8000, "Command", LCONTROL) PORT_CHAR(UCHAR_SHIFT_2)
INPUT_PORTS_END
// clang-format on

#undef LK
#undef LKC
#undef LKP

/* ----- machine configurations ----- */

static const floppy_config lisa_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                              0, floppy_options_apple35_mac, 0 };

// The configurations of the 2/10 and the Macintosh XL include this one and replace single parts,
// so a change here reaches them too. The 2/10 takes out both VIAs and adds them again under the
// same tags to run them at 1250000 instead of 500000.
MCONFIG_START(lisa_machine_config)
	MCONFIG_DRIVER_DATA(lisa_state::alloc)

	MCONFIG_CPU_ADD("maincpu", m68000_get_info, 5093760)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, lisa_map)
	MCONFIG_CPU_VBLANK_INT("screen", lisa_frame_interrupt)
	MCONFIG_CPU_ADD("fdccpu", m6502_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, lisa_fdc_map)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_START(lisa_machine_start)
	MCONFIG_MACHINE_RESET(lisa_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(880, 380)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 719, 0, 363)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(lisa_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_NVRAM_HANDLER(lisa_nvram_handler)

	MCONFIG_IWM_ADD("fdc", lisa_fdc_interface)
	MCONFIG_FLOPPY_SONY_ADD("floppy0", lisa_floppy_config)
	MCONFIG_FLOPPY_SONY_ADD("floppy1", lisa_floppy_config)

	MCONFIG_DEVICE_ADD("via6522_0", VIA6522, 500000)
	MCONFIG_DEVICE_CONFIG(lisa_via0_intf)
	MCONFIG_DEVICE_ADD("via6522_1", VIA6522, 500000)
	MCONFIG_DEVICE_CONFIG(lisa_via1_intf)
MCONFIG_END

MCONFIG_START(lisa210_machine_config)
	MCONFIG_INCLUDE(lisa_machine_config)
	MCONFIG_DEVICE_MODIFY("fdccpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, lisa210_fdc_map)
	MCONFIG_DEVICE_MODIFY("fdc")
	MCONFIG_DEVICE_CONFIG(lisa210_fdc_interface)
	MCONFIG_DEVICE_REMOVE("via6522_0")
	MCONFIG_DEVICE_REMOVE("via6522_1")
	MCONFIG_DEVICE_ADD("via6522_0", VIA6522, 1250000)
	MCONFIG_DEVICE_CONFIG(lisa_via0_intf)
	MCONFIG_DEVICE_ADD("via6522_1", VIA6522, 1250000)
	MCONFIG_DEVICE_CONFIG(lisa_via1_intf)
MCONFIG_END

MCONFIG_START(macxl_machine_config)
	MCONFIG_INCLUDE(lisa210_machine_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(768, 447)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 607, 0, 430)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here: each file loads with a warning.
#define LISA_PAIR(n, rev) \
	ROMX_LOAD("341-0175-" rev, 0x0000, 0x2000, NO_DUMP, ROM_SKIP(1) | ROM_BIOS(n)) \
	ROMX_LOAD("341-0176-" rev, 0x0001, 0x2000, NO_DUMP, ROM_SKIP(1) | ROM_BIOS(n))
#define LISA_BIOS(n, name, description, rev) \
	ROM_SYSTEM_BIOS(n - 1, name, description) \
	LISA_PAIR(n, rev)
#define LISA_REVS_210 \
	LISA_BIOS(1, "revh", "LISA Bootrom Rev H (2/24/84)", "h") \
	LISA_BIOS(2, "revg", "LISA Bootrom Rev G (2/08/84)", "g") \
	LISA_BIOS(3, "revf", "LISA Bootrom Rev F (12/21/83)", "f")
#define LISA_GFX(file) \
	ROM_REGION(0x100, "gfx1", ROMREGION_ERASE00) \
	ROM_LOAD(file, 0x0000, 0x0100, NO_DUMP)
#define LISA_PROFILE \
	ROM_REGION(0x4000, "profile", ROMREGION_ERASE00) \
	ROM_LOAD_OPTIONAL("341-0080-b", 0x0000, 0x0800, NO_DUMP)

ROM_START(lisa)
	ROM_REGION16_BE(0x204000, "maincpu", ROMREGION_ERASE00)
	LISA_REVS_210
	LISA_BIOS(4, "reve", "LISA Bootrom Rev E (10/20/83)", "e")
	LISA_BIOS(5, "revd", "LISA Bootrom Rev D (5/12/83)", "d")
	LISA_BIOS(6, "revc", "LISA Bootrom Rev C (1/28/83?)", "c")
	LISA_BIOS(7, "revb", "LISA Bootrom Rev B (11/19/82?)", "b")
	LISA_BIOS(8, "reva", "LISA Bootrom Rev A (10/12/82?)", "a")
	ROM_REGION(0x2000, "fdccpu", ROMREGION_ERASE00)
	ROM_LOAD("341-0138-f", 0x1000, 0x1000, NO_DUMP)
	LISA_PROFILE
	LISA_GFX("vidstate.rom")
ROM_END

ROM_START(lisa2)
	ROM_REGION16_BE(0x204000, "maincpu", ROMREGION_ERASE00)
	LISA_REVS_210
	LISA_BIOS(4, "reve", "LISA Bootrom Rev E (10/20/83)", "e")
	LISA_BIOS(5, "rev3b", "LISA Bootrom Rev 3B (9/8/83)", "3b")
	ROM_REGION(0x2000, "fdccpu", ROMREGION_ERASE00)
	ROM_LOAD("341-0290-b", 0x1000, 0x1000, NO_DUMP)
	LISA_PROFILE
	LISA_GFX("vidstate.rom")
ROM_END

ROM_START(lisa210)
	ROM_REGION16_BE(0x204000, "maincpu", ROMREGION_ERASE00)
	LISA_REVS_210
	ROM_REGION(0x2000, "fdccpu", ROMREGION_ERASE00)
	ROM_LOAD("341-0281-d", 0x1000, 0x1000, NO_DUMP)
	ROM_REGION(0x4000, "widget", ROMREGION_ERASE00)
	ROM_LOAD("341-0288-a", 0x0000, 0x0800, NO_DUMP)
	ROM_LOAD("341-0289-d", 0x2000, 0x2000, NO_DUMP)
	LISA_GFX("vidstate.rom")
ROM_END

ROM_START(macxl)
	ROM_REGION16_BE(0x204000, "maincpu", ROMREGION_ERASE00)
	ROMX_LOAD("341-0347-a", 0x0000, 0x2000, NO_DUMP, ROM_SKIP(1))
	ROMX_LOAD("341-0346-a", 0x0001, 0x2000, NO_DUMP, ROM_SKIP(1))
	ROM_REGION(0x2000, "fdccpu", ROMREGION_ERASE00)
	ROM_LOAD("341-0281-d", 0x1000, 0x1000, NO_DUMP)
	LISA_GFX("vidstatem.rom")
ROM_END

#undef LISA_PAIR
#undef LISA_BIOS
#undef LISA_REVS_210
#undef LISA_GFX
#undef LISA_PROFILE

/* ----- system drivers ----- */

#define LISA_DRIVER(name, parent, description, year, config, init, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/lisa.cpp", parent, #name, description, year, \
	                                    "Apple Computer", config, INPUT_PORTS_NAME(lisa), init, ROM_NAME(name), \
	                                    nullptr, flags };

LISA_DRIVER(lisa,    "0",     "Lisa",         "1983", lisa_machine_config,    lisa_driver_init,    GAME_NOT_WORKING)
LISA_DRIVER(lisa2,   "0",     "Lisa2",        "1984", lisa_machine_config,    lisa_driver_init,    GAME_NOT_WORKING)
LISA_DRIVER(lisa210, "lisa2", "Lisa2/10",     "1984", lisa210_machine_config, lisa210_driver_init, GAME_NOT_WORKING)
LISA_DRIVER(macxl,   "lisa2", "Macintosh XL", "1985", macxl_machine_config,   macxl_driver_init,   0)
