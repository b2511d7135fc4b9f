// macadb.cpp - the Apple Desktop Bus: one mouse and one keyboard behind two
// front ends on VIA 1. The SE, Classic, Mac II family and SE/30 move bytes
// through the VIA shift register under port B bits 4-5; the IIci, IIsi and
// LC family exchange packets under the same lines. A byte is eight clock
// pulses on CB1, 200 us apart.
#include "drux/drivers/mac.h"

#include "emu/inptport.h"
#include "emu/machine/via6522.h"

namespace {

constexpr int ADB_BUFFER = int(sizeof(mac_adb_state::buffer));

enum { ADB_TALK = 3, ADB_LISTEN = 2 };

attotime usec(int n) { return attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * n); }

void arm(mac_state *mac, int us)
{
	if (mac->adb_timer != nullptr)
		timer_arm_once(mac->adb_timer, usec(us), 0);
}

void reply(mac_adb_state *adb, uint8_t first, uint8_t second)
{
	adb->buffer[0] = first;
	adb->buffer[1] = second;
	adb->datasize = 2;
}

// Movement since the last read, brought into -128..128.
int delta(int now, int last)
{
	int d = now - last;
	if (d > 128)
		d -= 256;
	else if (d < -128)
		d += 256;
	return d;
}

int mouse_button(running_machine *machine) { return int(input_port_read(machine, "MOUSE0") & 1); }

// Transitions of the six keyboard rows: at most two, lowest bit of the
// lowest row first. Returns 1 when the codes differ from the remembered.
int poll_keyboard(running_machine *machine, mac_state *mac, int update)
{
	static const char *const rows[6] = { "KEY0", "KEY1", "KEY2", "KEY3", "KEY4", "KEY5" };
	mac_adb_state *adb = &mac->adb;
	int codes[2] = { 0x80, 0x80 };
	int found = 0;
	for (int row = 0; row < 6 && found < 2; row++)
	{
		const uint16_t now = uint16_t(input_port_read(machine, rows[row]));
		const uint16_t changed = uint16_t(now ^ mac->key_matrix[row]);
		for (int bit = 0; bit < 16 && found < 2; bit++)
		{
			if (!(changed & (1 << bit)))
				continue;
			const bool down = (now >> bit) & 1;
			const int code = (row << 4) | bit;
			if (update)
			{
				mac->key_matrix[row] = uint16_t((mac->key_matrix[row] & ~(1 << bit)) | (now & (1 << bit)));
				int mod = -1;
				switch (code)
				{
					case 0x37: mod = 0; break;   // Command
					case 0x3a: mod = 1; break;   // Option
					case 0x38: mod = 2; break;   // Shift
					case 0x36: mod = 3; break;   // Control
					case 0x39: mod = 5; break;   // Caps Lock
					default: break;
				}
				if (mod >= 0)
					adb->modifiers = uint8_t(down ? adb->modifiers | (1 << mod) : adb->modifiers & ~(1 << mod));
			}
			codes[found++] = code | (down ? 0 : 0x80);
		}
	}
	const int news = codes[0] != adb->keycode_a || codes[1] != adb->keycode_b;
	if (update)
	{
		adb->keycode_a = codes[0];
		adb->keycode_b = codes[1];
	}
	return news;
}

void mac_adb_talk(running_machine *machine, mac_state *mac)
{
	mac_adb_state *adb = &mac->adb;
	if (adb->command_phase)
	{
		const int addr = (adb->received >> 4) & 0x0f;
		const int type = (adb->received >> 2) & 3;
		const int reg = adb->received & 3;
		switch (type)
		{
			case ADB_LISTEN:
				adb->waiting_cmd = 1;
				adb->listen_reg = reg;
				adb->listen_addr = addr;
				adb->received = 0;
				break;
			case ADB_TALK:
				adb->last_talk = addr;
				adb->waiting_cmd = 0;
				if (addr == adb->mouse_addr)
				{
					if (reg == 0)
					{
						if (adb->srq_flag)
						{
							adb->srq_flag = 0;
							reply(adb, uint8_t(adb->mouse_last_button ? 0 : 0x80), 0);
						}
						else
						{
							const int y = int(input_port_read(machine, "MOUSE2"));
							const int x = int(input_port_read(machine, "MOUSE1"));
							const int dy = delta(y, adb->mouse_last_y), dx = delta(x, adb->mouse_last_x);
							adb->mouse_last_y = y;
							adb->mouse_last_x = x;
							adb->mouse_last_button = mouse_button(machine);
							reply(adb, uint8_t((adb->mouse_last_button ? 0 : 0x80) | (dy & 0x7f)), uint8_t(dx & 0x7f));
						}
					}
					else if (reg == 3)
					{
						reply(adb, 0x60, 0x01);
						adb->mouse_seen = 1;
					}
				}
				else if (addr == adb->keyboard_addr)
				{
					if (reg == 0)
					{
						if (adb->srq_flag)
							adb->srq_flag = 0;
						else
							poll_keyboard(machine, mac, 1);
						reply(adb, uint8_t(adb->keycode_b), uint8_t(adb->keycode_a));
					}
					else if (reg == 2)
					{
						poll_keyboard(machine, mac, 1);
						reply(adb, adb->modifiers, 0x00);
					}
					else if (reg == 3)
					{
						reply(adb, 0x60, 0x01);
						adb->keyboard_seen = 1;
					}
				}
				else
					adb->datasize = 0;
				break;
			default:   // SendReset, Flush
				if (reg <= 1)
				{
					adb->waiting_cmd = 0;
					adb->send = 0;
				}
				break;
		}
		adb->command_phase = 0;
		return;
	}
	// a Listen's data byte: register 3 moves a device
	if (adb->listen_reg == 3 && adb->received >= 1 && adb->received <= 15)
	{
		if (adb->listen_addr == adb->mouse_addr)
			adb->mouse_addr = adb->received;
		else if (adb->listen_addr == adb->keyboard_addr)
			adb->keyboard_addr = adb->received;
	}
}

void via_portb(mac_state *mac, int lines)
{
	mac_adb_state *adb = &mac->adb;
	if (lines == adb->state)
		return;
	adb->state = lines;
	adb->bits_left = 8;
	switch (lines)
	{
		case 0:   // a new command
			adb->received = adb->send = 0;
			adb->waiting_cmd = 1;
			adb->command_phase = 1;
			adb->irq_pending = 0;
			arm(mac, 100);
			break;
		case 1:
		case 2:   // data
			if (adb->datasize <= 0)
			{
				adb->send = 0;
				adb->irq_pending = 1;
			}
			else if (!adb->waiting_cmd)
			{
				adb->send = adb->buffer[0];
				adb->datasize--;
				for (int i = 0; i < adb->datasize; i++)
					adb->buffer[i] = adb->buffer[i + 1];
			}
			arm(mac, 100);
			break;
		default:   // idle
			adb->irq_pending = 0;
			break;
	}
}

// A whole packet from the program: its type, its command, its data.
void packet(mac_state *mac)
{
	mac_adb_state *adb = &mac->adb;
	const int type = adb->buffer[0];
	const int command = adb->datasize > 1 ? adb->buffer[1] : -1;
	if (type != 1 || command < 0)
	{
		adb->datasize = 0;
		return;
	}
	int n = 0;
	if (command == 0x07)   // read parameter RAM: from the address to its end
	{
		const int addr = adb->datasize > 3 ? adb->buffer[2] << 8 | adb->buffer[3] : 0;
		adb->buffer[n++] = 0x01;
		adb->buffer[n++] = 0x00;
		adb->buffer[n++] = 0x07;
		for (int a = addr; a <= 0xff; a++)
			adb->buffer[n++] = mac->rtc.ram[a];
	}
	else if (command == 0x01 || command == 0x0e || command == 0x1b || command == 0x1c)
	{
		adb->buffer[n++] = 0x01;
		adb->buffer[n++] = 0x00;
		adb->buffer[n++] = uint8_t(command);
	}
	else
		return;
	adb->datasize = n;
	adb->pram_count = n;   // reply bytes still to send
	adb->send = 0xaa;
	adb->state |= 1;
	adb->bits_left = 8;
	arm(mac, 100);
}

void packet_portb(mac_state *mac, int lines)
{
	mac_adb_state *adb = &mac->adb;
	if (lines == adb->state)
		return;
	if ((lines & 4) && (adb->state & 4) && (lines & 2) && !(adb->state & 2))
	{
		adb->send = adb->received = 0;
		adb->bits_left = 8;
		arm(mac, 100);
	}
	if (lines == 0 && (adb->state & 4) && adb->datasize != 0 && !(adb->state & 1))
		packet(mac);
	adb->state = (adb->state & ~6) | lines;
}

} // anonymous namespace

int mac_adb_cb2_r(running_device *device)
{
	mac_adb_state *adb = &mac_get_state(device->machine)->adb;
	const int bit = (adb->send >> 7) & 1;
	adb->send = (adb->send << 1) & 0xff;
	return bit;
}

// The VIA reports CB2 only when it changes: the level is kept and taken
// into the received byte at each clock.
void mac_adb_cb2_w(running_device *device, int state)
{
	mac_get_state(device->machine)->adb.cb2_level = state & 1;
}

TIMER_CALLBACK(mac_adb_tick)
{
	mac_state *mac = mac_get_state(machine);
	mac_adb_state *adb = &mac->adb;
	// a low pulse on CB1, which idles high: the VIA shifts out on the
	// falling edge and in on the rising one
	if (mac->via1 != nullptr)
	{
		via_cb1_w(mac->via1, 0);
		via_cb1_w(mac->via1, 1);
	}
	adb->clock_level = 1;
	adb->received = ((adb->received << 1) | adb->cb2_level) & 0xff;
	if (--adb->bits_left > 0)
	{
		arm(mac, 200);
		return;
	}
	if (adb->waiting_cmd && mac_adb_is_via(mac->mac_model))
		mac_adb_talk(machine, mac);
	else if (mac_adb_is_packet(mac->mac_model))
	{
		if (adb->state & 1)
		{
			const int at = adb->datasize - adb->pram_count;
			adb->send = adb->buffer[at];
			if (--adb->pram_count == 0)
			{
				adb->state &= ~1;
				adb->pram_count = -1;   // the last reply byte is on its way
			}
			adb->bits_left = 8;
			arm(mac, 100);
		}
		else if (adb->pram_count < 0)
		{
			// the reply is out: the buffer is free for the next packet
			adb->pram_count = 0;
			adb->datasize = 0;
			adb->received = 0;
		}
		else
		{
			// bytes past the buffer are dropped
			if (adb->datasize < ADB_BUFFER)
				adb->buffer[adb->datasize++] = uint8_t(adb->received);
			adb->received = 0;
		}
	}
}

void mac_adb_portb_w(running_machine *machine, uint8_t data)
{
	mac_state *mac = mac_get_state(machine);
	if (mac_adb_is_via(mac->mac_model))
		via_portb(mac, (data >> 4) & 3);
	else if (mac_adb_is_packet(mac->mac_model))
		packet_portb(mac, ((data >> 4) & 1) << 1 | ((data >> 5) & 1) << 2);
}

void mac_adb_vblank(running_machine *machine)
{
	mac_state *mac = mac_get_state(machine);
	mac_adb_state *adb = &mac->adb;
	int addr = -1;
	if (adb->mouse_seen)
	{
		const int button = mouse_button(machine);
		const int y = int(input_port_read(machine, "MOUSE2"));
		const int x = int(input_port_read(machine, "MOUSE1"));
		if (y != adb->mouse_last_y || x != adb->mouse_last_x || button != adb->mouse_last_button)
			addr = adb->mouse_addr;
	}
	if (addr < 0 && poll_keyboard(machine, mac, 0))
		addr = adb->keyboard_addr;
	if (addr < 0)
		return;
	if (adb->last_talk == addr)
	{
		// the last Talk is answered again, with fresh data
		adb->command_phase = 1;
		mac_adb_talk(machine, mac);
		adb->bits_left = 8;
	}
	else
	{
		adb->irq_pending = 1;
		adb->send = adb->received = 0;
		adb->bits_left = 1;
		adb->srq_flag = 1;
	}
	arm(mac, 100);
}

void mac_adb_reset(running_machine *machine)
{
	mac_state *mac = mac_get_state(machine);
	mac_adb_state *adb = &mac->adb;
	adb->irq_pending = adb->command_phase = adb->datasize = 0;
	adb->received = adb->send = adb->bits_left = adb->clock_level = adb->waiting_cmd = 0;
	adb->srq_flag = adb->pram_count = 0;
	adb->cb2_level = 1;
	adb->state = mac_adb_is_packet(mac->mac_model) ? 0 : 4;
	adb->last_talk = -1;
	adb->mouse_addr = 3;
	adb->keyboard_addr = 2;
	adb->mouse_last_x = adb->mouse_last_y = adb->mouse_last_button = 0;
	adb->mouse_seen = adb->keyboard_seen = 0;
	adb->keycode_a = adb->keycode_b = 0x80;
	adb->modifiers = 0;
}
