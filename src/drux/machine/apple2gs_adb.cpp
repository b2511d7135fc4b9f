// apple2gs_adb.cpp - the IIgs ADB microcontroller as the 65C816 sees it:
// a command byte and its parameters through C026, a response read back
// from C026, the status byte C027 and the mouse data C024.
#include "drux/drivers/apple2gs.h"

#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/romload.h"

#include <cstring>

namespace {

// Collects a command and its parameters one byte at a time, executes it when the last arrives, and
// hands any response back one byte per read. The state moves from idle to command to response and
// back, driven by apple2gs_adb_data_w and apple2gs_adb_data_r. Mouse movement takes a separate
// path: the scanline timer's poll stores a delta and sets status bits, and two mouse reads consume
// it.
enum { ADB_IDLE = 0, ADB_COMMAND = 1, ADB_RESPONSE = 2 };

// Parameter bytes of a command; -1 for a command outside the set.
int parameter_count(running_machine *machine, uint8_t command)
{
	switch (command)
	{
		case 0x00: case 0x01: case 0x03: case 0x0d: case 0x70: case 0x71: case 0x72: case 0x73:
		case 0x0e: case 0x0f:
			return 0;
		case 0x04: case 0x05: return 1;
		case 0x06: return 3;
		// The length of this command depends on the ROM: 8 bytes with a 256K ROM, otherwise 4.
		case 0x07: return memory_region_size(machine, "maincpu") == 0x40000 ? 8 : 4;
		case 0x08: case 0x09: case 0x12: case 0x13: return 2;
		default:
			if (command >= 0xb0 && command <= 0xbf)
				return 2;
			return -1;
	}
}

void respond(apple2gs_state *s, const uint8_t *bytes, uint8_t length)
{
	// The buffer holds eight bytes, so length must not exceed 8.
	std::memcpy(s->adb_response_bytes, bytes, length);
	s->adb_response_length = length;
	s->adb_response_pos = 0;
	s->adb_state = ADB_RESPONSE;
}

void complete(apple2gs_state *s)
{
	const uint8_t *p = s->adb_command_bytes;
	// Has to come before the switch, because respond moves the state on to ADB_RESPONSE.
	s->adb_state = ADB_IDLE;
	switch (s->adb_command)
	{
		case 0x04: s->adb_mode |= p[0]; break;
		case 0x05: s->adb_mode &= uint8_t(~p[0]); break;
		case 0x07: s->adb_mode = p[0]; break;
		case 0x08: s->adb_memory[p[0]] = p[1]; break;
		case 0x09:
		{
			const uint32_t address = p[0] | (uint32_t(p[1]) << 8);
			// The address has 16 bits but the memory 256 bytes: parameters 0x10, 0x01 mean 0x110,
			// which reads 0.
			const uint8_t value = address < 0x100 ? s->adb_memory[address] : 0;
			respond(s, &value, 1);
			break;
		}
		case 0x0e: case 0x0f:
		{
			static const uint8_t version[2] = { 0x01, 0x00 };
			respond(s, version, 2);
			break;
		}
		default: break;
	}
	s->adb_kmstatus |= 0x20;
}

// A mouse delta as the controller reports it: 7 bits, clamped to -64..63.
uint8_t delta_byte(int8_t delta)
{
	// For example -3 becomes 0x7d and 100 becomes 63.
	int d = delta < -64 ? -64 : delta;
	return d < 64 ? uint8_t(d & 0x7f) : 63;
}

int8_t stored_delta(uint8_t delta)
{
	// Extends the sign from bit 6: 0x7d becomes 0xfd, which is -3.
	return int8_t((delta & 0x40) ? (delta | 0x80) : (delta & 0x7f));
}

} // namespace

void apple2gs_adb_reset(apple2gs_state *s)
{
	std::memset(s->adb_memory, 0, sizeof(s->adb_memory));
	std::memset(s->adb_command_bytes, 0, sizeof(s->adb_command_bytes));
	std::memset(s->adb_response_bytes, 0, sizeof(s->adb_response_bytes));
	std::memset(s->adb_unknown_logged, 0, sizeof(s->adb_unknown_logged));
	s->adb_state = ADB_IDLE;
	s->adb_command = s->adb_mode = s->adb_kmstatus = s->adb_latent_result = 0;
	s->adb_command_length = s->adb_command_pos = 0;
	s->adb_response_length = 0;
	s->adb_response_pos = 0;
	s->adb_address_keyboard = 2;
	s->adb_address_mouse = 3;
}

void apple2gs_adb_data_w(running_machine *machine, uint8_t data)
{
	apple2gs_state *s = apple2gs(machine);
	switch (s->adb_state)
	{
		case ADB_IDLE:
		{
			const int count = parameter_count(machine, data);
			s->adb_command = data;
			s->adb_command_length = 0;
			s->adb_command_pos = 0;
			if (count < 0)
			{
				// An unknown command is dropped: the controller answers nothing.
				uint8_t &logged = s->adb_unknown_logged[data >> 3];
				// One bit per command value limits the log to one message each: 0x8a uses bit 2 of
				// byte 17.
				if (!(logged & (1 << (data & 7))))
				{
					logerror("ADB command 0x%02x unimplemented\n", data);
					logged |= uint8_t(1 << (data & 7));
				}
				break;
			}
			s->adb_command_length = count;
			if (count > 0)
				s->adb_state = ADB_COMMAND;
			else if (data == 0x0e || data == 0x0f)
				complete(s);
			break;
		}
		case ADB_COMMAND:
			// The bound protects the buffer; the position still advances, so the command
			// completes.
			if (s->adb_command_pos < int32_t(sizeof(s->adb_command_bytes)))
				s->adb_command_bytes[s->adb_command_pos] = data;
			if (++s->adb_command_pos >= s->adb_command_length)
				complete(s);
			break;
		default:
			s->adb_state = ADB_IDLE;
			break;
	}
}

uint8_t apple2gs_adb_data_r(running_machine *machine)
{
	apple2gs_state *s = apple2gs(machine);
	// With no response waiting, the last byte of the previous one is repeated.
	if (s->adb_state != ADB_RESPONSE)
		return s->adb_latent_result;
	const uint8_t value = s->adb_response_bytes[s->adb_response_pos++ & 7];
	if (s->adb_response_pos >= s->adb_response_length)
	{
		s->adb_state = ADB_IDLE;
		s->adb_latent_result = value;
		s->adb_kmstatus &= ~0x20;
	}
	return value;
}

uint8_t apple2gs_adb_status_r(running_machine *machine)
{
	return apple2gs(machine)->adb_kmstatus;
}

void apple2gs_adb_status_w(running_machine *machine, uint8_t data)
{
	apple2gs_state *s = apple2gs(machine);
	// The program can change the bits in 0x54; the others are kept. Status 0xa0 written with 0x44
	// becomes 0xe4.
	s->adb_kmstatus = uint8_t((data & 0x54) | (s->adb_kmstatus & 0xab));
}

uint8_t apple2gs_adb_mouse_r(running_machine *machine)
{
	apple2gs_state *s = apple2gs(machine);
	if (!(s->adb_kmstatus & 0x80))
		return 0;
	// Bit 0x02 tells which half is next: the first read gives X, the second gives Y, frees the
	// report and drops the interrupt.
	if (!(s->adb_kmstatus & 0x02))
	{
		s->adb_kmstatus |= 0x02;
		return uint8_t((s->mouse_x & 0x80) | delta_byte(s->mouse_dx));
	}
	s->adb_kmstatus &= ~0x82;
	apple2gs_remove_irq(machine, IIGS_IRQ_MOUSE);
	return uint8_t((s->mouse_y & 0x80) | delta_byte(s->mouse_dy));
}

void apple2gs_adb_poll_mouse(running_machine *machine)
{
	apple2gs_state *s = apple2gs(machine);
	// A report stays untouched until both halves are read. Movement meanwhile is not lost, since
	// the next delta is taken from the last stored position.
	if (s->adb_kmstatus & 0x80)
		return;
	const uint8_t x = uint8_t(input_port_read_by_tag_or_default(machine, "adb_mouse_x", 0));
	const uint8_t y = uint8_t(input_port_read_by_tag_or_default(machine, "adb_mouse_y", 0));
	if (x == s->mouse_x && y == s->mouse_y)
		return;
	// The 8-bit subtraction handles a wrapping counter: from 0xfe to 0x02 is 4.
	s->mouse_dx = x != s->mouse_x ? stored_delta(uint8_t(x - s->mouse_x)) : 0;
	s->mouse_dy = stored_delta(uint8_t(y - s->mouse_y));
	s->mouse_x = x;
	s->mouse_y = y;
	s->adb_kmstatus = uint8_t((s->adb_kmstatus | 0x80) & ~0x02);
	// The status bit is set even with the interrupt disabled, so a program can poll instead.
	if (s->adb_kmstatus & 0x40)
		apple2gs_add_irq(machine, IIGS_IRQ_MOUSE);
}
