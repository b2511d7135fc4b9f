// cdislave.cpp - the CD-i slave microcontroller's channels, its reply
// interrupt and the pointer reports.
#include "drux/machine/cdislave.h"

#include "drux/drivers/cdi.h"
#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/sound/dmadac.h"
#include "emu/state.h"

#include <cstdio>
#include <cstring>

namespace {

// Seventeen bytes hold the longest command, 0xF0 plus sixteen LCD bytes. The bounds in slave_w and
// the restarted LCD wait in complete both rest on this size.
constexpr int IN_BUF_BYTES = int(sizeof(slave_regs::in_buf));

// An index of 0 means that no command is open, so the next byte, on whichever channel it comes,
// goes to start_command as a command byte.
void clear_input(slave_regs &s)
{
	std::memset(s.in_buf, 0, sizeof(s.in_buf));
	s.in_index = 0;
	s.in_count = 0;
}

// A reply of count bytes on channel n, announced after delay (never:
// polled only, no interrupt).
void reply(slave_regs &s, int n, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t count, uint8_t cmd,
           attotime delay)
{
	// A new reply overwrites whatever the channel still held unread. Setting out_index to 0 also
	// makes the next read the one on which slave_r releases the interrupt line.
	slave_channel &c = s.channel[n];
	c.out_buf[0] = b0;
	c.out_buf[1] = b1;
	c.out_buf[2] = b2;
	c.out_buf[3] = b3;
	c.out_index = 0;
	c.out_count = count;
	c.out_cmd = cmd;
	// One timer serves all four channels, so arming or disabling it here also replaces an
	// announcement still pending for another channel.
	if (attotime_compare(delay, attotime_never) == 0)
		timer_set_enabled(s.interrupt_timer, 0);
	else
		timer_arm_once(s.interrupt_timer, delay, 0);
}

constexpr attotime US_100 = attotime_make(0, ATTOSECONDS_PER_SECOND / 10000);

void log_unknown(running_machine *machine, int n, uint8_t b)
{
	verboselog(machine, 0, "slave_w: Channel %d: Unknown register: %02x\n", n, unsigned(b));
}

// The command in in_buf is complete, ended by a byte on channel n. Every
// ending leaves the input inside its 17 bytes: a front-panel command ended
// on channel 2 waits for its sixteen bytes again; any other ending the
// channel does not know drops the command.
void complete(running_machine *machine, slave_regs &s, int n)
{
	// The channel here is that of the last byte, not of the command byte, because the channels
	// share one in_buf. Each case therefore checks in_buf[0] before it uses the rest.
	switch (n)
	{
		case 0:
			if (s.in_buf[0] >= 0xc0)
			{
				// The y position takes six bits from byte 0 and four from byte 1; x takes byte 2
				// and three bits from byte 1. For 0xC5 0x12 0x34, y is 5 + (2 << 6) = 133 and x is
				// 0x34 | 0x80 = 180.
				s.fake_mouse_y = uint16_t((s.in_buf[0] & 0x3f) | ((s.in_buf[1] & 0x0f) << 6));
				s.fake_mouse_x = uint16_t(s.in_buf[2] | ((s.in_buf[1] & 0x70) << 3));
			}
			clear_input(s);
			return;
		case 1:
			if (s.in_buf[0] == 0xf0)
				std::memcpy(s.lcd_state, &s.in_buf[1], sizeof(s.lcd_state));
			clear_input(s);
			return;
		case 2:
			if (s.in_buf[0] == 0xf0)
			{
				// Index 1 keeps the 0xF0 in place as the open command, so the next sixteen bytes
				// fill the buffer again and the last of them picks the channel anew.
				std::memset(&s.in_buf[1], 0, IN_BUF_BYTES - 1);
				s.in_index = 1;
				s.in_count = IN_BUF_BYTES;
			}
			else
				clear_input(s);
			return;
		default:
			if (s.in_buf[0] == 0xb0)
			{
				clear_input(s);
				reply(s, 3, 0xb0, 0x00, 0x02, 0x15, 4, 0xb0, attotime_make(0, ATTOSECONDS_PER_SECOND / 4));
			}
			else
				clear_input(s);
			return;
	}
}

// Channels 0 to 2 return inside the first switch, so the second one serves channel 3. A command
// with parameters sets in_index to 1 and in_count to its total length, command byte included; a
// one-byte command leaves in_index at 0.
void start_command(running_machine *machine, slave_regs &s, int n, uint8_t b)
{
	switch (n)
	{
		case 0:
			if (b >= 0xc0)
			{
				verboselog(machine, 0, "slave_w: Channel %d: Update Mouse Position (0x%02x)\n", n, unsigned(b));
				s.in_buf[0] = b;
				s.in_index = 1;
				s.in_count = 3;
			}
			else
			{
				log_unknown(machine, n, b);
				s.in_index = 0;
			}
			return;
		case 1:
			log_unknown(machine, n, b);
			clear_input(s);
			return;
		case 2:
		{
			cdi_state *state = cdi_get_state(machine);
			switch (b)
			{
				case 0x83:
					verboselog(machine, 0, "slave_w: Channel %d: Unmute Audio (0x83)\n", n);
					// The pair is switched with one call for two channels, and the first pointer
					// stands for both when testing whether a DAC is there.
					if (state->dmadac[0] != nullptr)
						dmadac_enable(state->dmadac, 2, 1);
					clear_input(s);
					return;
				case 0x82:
					verboselog(machine, 0, "slave_w: Channel %d: Mute Audio (0x82)\n", n);
					if (state->dmadac[0] != nullptr)
						dmadac_enable(state->dmadac, 2, 0);
					clear_input(s);
					return;
				case 0xf0:
					verboselog(machine, 0, "slave_w: Channel %d: Set Front Panel LCD (0xf0)\n", n);
					s.in_buf[0] = 0xf0;
					s.in_index = 1;
					s.in_count = 17;
					return;
				default:
					log_unknown(machine, n, b);
					clear_input(s);
					return;
			}
		}
		default:
			break;
	}
	s.in_buf[0] = b;
	switch (b)
	{
		case 0xb0:
			verboselog(machine, 0, "slave_w: Channel %d: Request Disc Status (0xb0)\n", n);
			s.in_index = 1;
			s.in_count = 4;
			return;
		case 0xb1:
			verboselog(machine, 0, "slave_w: Channel %d: Request Disc Base (0xb1)\n", n);
			s.in_index = 1;
			s.in_count = 4;
			return;
		case 0xf0:
			verboselog(machine, 0, "slave_w: Channel %d: Get SLAVE Revision (0xf0)\n", n);
			// System queries arrive on channel 3 but are answered on channel 2. With a count of 2
			// the last two bytes are padding that slave_r does not hand out.
			reply(s, 2, 0xf0, 0x32, 0x31, 0x00, 2, 0xf0, US_100);
			s.in_index = 0;
			return;
		case 0xf3:
			verboselog(machine, 0, "slave_w: Channel %d: Query Pointer Type (0xf3)\n", n);
			s.in_index = 0;
			reply(s, 2, 0xf3, 0x01, 0x00, 0x00, 2, 0xf3, US_100);
			return;
		case 0xf6:
			verboselog(machine, 0, "slave_w: Channel %d: Check NTSC/PAL (0xf6)\n", n);
			// This reply raises no interrupt, which is why 0xF6 is absent from the list in slave_r
			// that releases the line.
			reply(s, 2, 0xf6, 0x01, 0x00, 0x00, 2, 0xf6, attotime_never);
			s.in_index = 0;
			return;
		case 0xf7:
			verboselog(machine, 0, "slave_w: Channel %d: Activate Input Polling (0xf7)\n", n);
			s.polling_active = 1;
			s.in_index = 0;
			return;
		case 0xfa:
			verboselog(machine, 0, "slave_w: Channel %d: X-Bus Interrupt Enable (0xfa)\n", n);
			s.xbus_interrupt_enable = 1;
			s.in_index = 0;
			return;
		default:
			log_unknown(machine, n, b);
			clear_input(s);
			return;
	}
}

} // anonymous namespace

// Reading consumes: each read takes one byte of the channel's reply, and a channel with nothing
// waiting gives 0xFF.
uint16_t slave_r(address_space *space, offs_t offset, uint16_t)
{
	running_machine *machine = space->machine;
	if (offset >= 4)
		return 0xff;
	slave_channel &c = cdi_get_state(machine)->slave.channel[offset];
	const int n = int(offset);
	if (c.out_count == 0)
	{
		verboselog(machine, 0, "slave_r: Channel %d: %d\n", n, int(c.out_index));
		return 0xff;
	}
	const uint8_t v = c.out_buf[c.out_index & 3];
	verboselog(machine, 0, "slave_r: Channel %d: %d, %02x\n", n, int(c.out_index), unsigned(v));
	// The first byte read acknowledges the announcement. Without this the line asserted by
	// slave_trigger_readback_int would stay up after the reply was taken.
	if (c.out_index == 0)
		switch (c.out_cmd)
		{
			case 0xb0: case 0xb1: case 0xf0: case 0xf3: case 0xf7:
				verboselog(machine, 0, "slave_r: De-asserting IRQ2\n");
				cpu_queue_input_line(machine->firstcpu, 2, CLEAR_LINE);
				break;
		}
	c.out_index++;
	if (--c.out_count == 0)
	{
		c.out_index = 0;
		c.out_cmd = 0;
		std::memset(c.out_buf, 0, sizeof(c.out_buf));
	}
	return v;
}

void slave_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	if (offset >= 4)
		return;
	running_machine *machine = space->machine;
	slave_regs &s = cdi_get_state(machine)->slave;
	const int n = int(offset);
	const uint8_t b = uint8_t(data);
	if (s.in_index == 0)
	{
		start_command(machine, s, n, b);
		return;
	}
	verboselog(machine, 0, "slave_w: Channel %d: %d = %02x\n", n, int(s.in_index), unsigned(b));
	// The index is checked before the store, so no byte lands past the buffer whatever index a
	// command was left with.
	if (s.in_index >= IN_BUF_BYTES)
	{
		clear_input(s);
		return;
	}
	s.in_buf[s.in_index++] = b;
	// Completion must be tested before the bound: a full LCD command ends with index and count
	// both at 17, which is also the buffer size, and the reverse order would drop it.
	if (s.in_index == s.in_count)
		complete(machine, s, n);
	else if (s.in_index >= IN_BUF_BYTES)
		clear_input(s);
}

void slave_trigger_readback_int(running_machine *machine, void *, int32_t)
{
	slave_regs &s = cdi_get_state(machine)->slave;
	verboselog(machine, 0, "Asserting IRQ2\n");
	cpu_queue_input_line_vector(machine->firstcpu, 2, ASSERT_LINE, 26);
	timer_set_enabled(s.interrupt_timer, 0);
}

void mouse_update(const input_field_config *field, void *, uint32_t, uint32_t)
{
	running_machine *machine = field->port->machine;
	slave_regs &s = cdi_get_state(machine)->slave;
	const uint16_t x = uint16_t(input_port_read_by_tag(machine, "MOUSEX") & 0x3ff);
	const uint16_t y = uint16_t(input_port_read_by_tag(machine, "MOUSEY") & 0x3ff);
	const uint8_t buttons = uint8_t(input_port_read_by_tag(machine, "MOUSEBTN") & 3);
	// With no host position yet, the current one serves as the old one, so the first movement is
	// zero and the pointer does not jump.
	const uint16_t old_x = s.real_mouse_x == 0xffff ? x : s.real_mouse_x;
	const uint16_t old_y = s.real_mouse_x == 0xffff ? y : s.real_mouse_y;
	s.real_mouse_x = x;
	s.real_mouse_y = y;
	// Movement is added to the CD-i's own pointer, which a channel 0 command may have placed
	// elsewhere. The mask wraps it: 1020 moved by 10 gives 6.
	s.fake_mouse_x = uint16_t((s.fake_mouse_x + x - old_x) & 0x3ff);
	s.fake_mouse_y = uint16_t((s.fake_mouse_y + y - old_y) & 0x3ff);
	// A report splits each ten-bit position into its top three and low seven bits. With x at 677
	// and buttons at 1, the first two bytes are 0x15 and 0x25.
	if (s.polling_active)
		reply(s, 0, uint8_t((buttons << 4) | ((s.fake_mouse_x >> 7) & 7)), uint8_t(s.fake_mouse_x & 0x7f),
		      uint8_t((s.fake_mouse_y >> 7) & 7), uint8_t(s.fake_mouse_y & 0x7f), 4, 0xf7, attotime_zero);
}

void slave_reset(slave_regs *regs)
{
	// The timer pointer is carried across the clearing, since reply and the interrupt callback use
	// it without a test.
	emu_timer *timer = regs->interrupt_timer;
	std::memset(regs, 0, sizeof(*regs));
	regs->interrupt_timer = timer;
}

void slave_register_globals(running_machine *machine, slave_regs *regs)
{
	char name[64];
	for (int n = 0; n < 4; n++)
	{
		slave_channel &c = regs->channel[n];
		std::snprintf(name, sizeof(name), "slave->channel[%d].out_buf", n);
		cdi_save_item(machine, name, c.out_buf, 1, 4);
		std::snprintf(name, sizeof(name), "slave->channel[%d].out_index", n);
		cdi_save_item(machine, name, &c.out_index, 1);
		std::snprintf(name, sizeof(name), "slave->channel[%d].out_count", n);
		cdi_save_item(machine, name, &c.out_count, 1);
		std::snprintf(name, sizeof(name), "slave->channel[%d].out_cmd", n);
		cdi_save_item(machine, name, &c.out_cmd, 1);
	}
	cdi_save_item(machine, "slave->in_buf", regs->in_buf, 1, sizeof(regs->in_buf));
	CDI_SAVE_FIELD(machine, "slave->", regs, in_index);
	CDI_SAVE_FIELD(machine, "slave->", regs, in_count);
	CDI_SAVE_FIELD(machine, "slave->", regs, polling_active);
	CDI_SAVE_FIELD(machine, "slave->", regs, xbus_interrupt_enable);
	cdi_save_item(machine, "slave->lcd_state", regs->lcd_state, 1, sizeof(regs->lcd_state));
	CDI_SAVE_FIELD(machine, "slave->", regs, real_mouse_x);
	CDI_SAVE_FIELD(machine, "slave->", regs, real_mouse_y);
	CDI_SAVE_FIELD(machine, "slave->", regs, fake_mouse_x);
	CDI_SAVE_FIELD(machine, "slave->", regs, fake_mouse_y);
}
