// pc_mouse.cpp - the PC serial mouse: packets of the two protocols.
#include "drux/machine/pc_mouse.h"

#include "drux/machine/ins8250.h"
#include "emu/timer.h"

namespace {

// The values are bit 7 of the port "pc_mouse_misc", so protocol() can be compared with them
// directly.
enum : int { PROTOCOL_MICROSOFT = 0x00, PROTOCOL_MOUSE_SYSTEMS = 0x80 };
enum : int { BUTTON_LEFT = 1, BUTTON_RIGHT = 2, BUTTON_MIDDLE = 4 };
enum : int { LINES_DTR_RTS = 0x03 };

// The mouse's whole state. byte_timer drains packet into the UART, start_packet refills it once it
// is empty, and a handshake or a change of UART discards what is left. head + count never passes
// the size of packet.
struct pc_mouse_state
{
	running_machine *machine;
	running_device * uart;
	uint8_t          packet[8];
	int              head, count;   // bytes of the packet still to send
	int              last_x, last_y, last_buttons;
	int              lines;         // the UART's last control lines
};

pc_mouse_state mouse;

void queue(uint8_t data)
{
	// A byte that would land past the eighth slot is dropped; the longest packet here is five
	// bytes, queued after head and count were zeroed.
	if (mouse.head + mouse.count < int(sizeof mouse.packet))
		mouse.packet[mouse.head + mouse.count++] = data;
}

int protocol()
{
	return int(input_port_read_by_tag_or_default(mouse.machine, "pc_mouse_misc", PROTOCOL_MOUSE_SYSTEMS)) & 0x80;
}

void start_packet()
{
	const int x = int(input_port_read_by_tag_or_default(mouse.machine, "pc_mouse_x", 0)) & 0xff;
	const int y = int(input_port_read_by_tag_or_default(mouse.machine, "pc_mouse_y", 0)) & 0xff;
	const int buttons = int(input_port_read_by_tag_or_default(mouse.machine, "pc_mouse_misc", 0)) & 0x07;
	// The subtraction wraps at 8 bits and is then read as signed, so a counter going from FE to 03
	// gives +5 and from 03 to FE gives -5.
	const int dx = int8_t(uint8_t(x - mouse.last_x)), dy = int8_t(uint8_t(y - mouse.last_y));
	// Nothing is queued here, so count stays 0 and byte_timer sends nothing this tick.
	if (dx == 0 && dy == 0 && buttons == mouse.last_buttons)
		return;
	// The new base is taken when the packet starts; movement while its bytes go out is left for
	// the next packet.
	mouse.last_x = x;
	mouse.last_y = y;
	mouse.last_buttons = buttons;
	mouse.head = mouse.count = 0;
	if (protocol() == PROTOCOL_MICROSOFT)
	{
		// Only this byte has bit 6 set, which marks the start of a packet. Left held, dx -3 and dy
		// 5 give 63 3D 05.
		queue(uint8_t(0x40 | ((buttons & BUTTON_LEFT) ? 0x20 : 0) | ((buttons & BUTTON_RIGHT) ? 0x10 : 0) |
		              ((dy >> 4) & 0x0c) | ((dx >> 6) & 0x03)));
		queue(uint8_t(dx & 0x3f));
		queue(uint8_t(dy & 0x3f));
	}
	else
	{
		// Buttons are active low: none held gives 87, left alone 83.
		queue(uint8_t(0x80 | ((buttons & BUTTON_LEFT) ? 0 : 4) | ((buttons & BUTTON_MIDDLE) ? 0 : 2) |
		              ((buttons & BUTTON_RIGHT) ? 0 : 1)));
		queue(uint8_t(dx));
		queue(uint8_t(-dy));
		queue(0);
		queue(0);
	}
}

void byte_timer(running_machine *, void *, int32_t)
{
	// Without a UART the ports are not read, so last_x and last_y keep their values.
	if (mouse.uart == nullptr)
		return;
	if (mouse.count == 0)
		start_packet();
	// Tested again because start_packet may have queued nothing.
	if (mouse.count == 0)
		return;
	mouse.count--;
	ins8250_receive(mouse.uart, mouse.packet[mouse.head++]);
}

} // namespace

void pc_mouse_initialise(running_machine *machine)
{
	// This also forgets the UART, so pc_mouse_set_serial_port has to be called afterwards.
	mouse = pc_mouse_state{};
	mouse.machine = machine;
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 120), nullptr, 0, byte_timer, __FILE__,
	                  __LINE__, "pc_mouse_byte_timer");
}

void pc_mouse_set_serial_port(running_device *uart)
{
	mouse.uart = uart;
	// The rest of a packet meant for the former UART is not sent to the new one.
	mouse.head = mouse.count = 0;
}

void pc_mouse_handshake_in(running_device *uart, int outputs)
{
	if (uart != mouse.uart)
		return;
	// True only on the change to both lines high: 01 to 03 counts, 03 to 03 or 0B to 03 does not.
	// The old lines must be compared before they are overwritten.
	const bool raised = (outputs & LINES_DTR_RTS) == LINES_DTR_RTS && (mouse.lines & LINES_DTR_RTS) != LINES_DTR_RTS;
	mouse.lines = outputs;
	if (raised && mouse.machine != nullptr && protocol() == PROTOCOL_MICROSOFT)
	{
		// The 'M' replaces any unsent bytes and leaves on the next timer tick.
		mouse.head = mouse.count = 0;
		queue('M');
	}
}

// clang-format off
INPUT_PORTS_START(pc_mouse)
	PORT_START("pc_mouse_misc")
	PORT_CONFNAME(0x80, 0x80, "Mouse Protocol")
	PORT_CONFSETTING(0x80, "Mouse Systems")
	PORT_CONFSETTING(0x00, "Microsoft")
	PORT_BIT(0x01, 0, BUTTON1) PORT_NAME("Mouse Left Button")
	PORT_BIT(0x02, 0, BUTTON2) PORT_NAME("Mouse Right Button")
	PORT_BIT(0x04, 0, BUTTON3) PORT_NAME("Mouse Middle Button")
	PORT_START("pc_mouse_x")
	PORT_BIT(0xff, 0, MOUSE_X) PORT_SENSITIVITY(100) PORT_KEYDELTA(0)
	PORT_START("pc_mouse_y")
	PORT_BIT(0xff, 0, MOUSE_Y) PORT_SENSITIVITY(100) PORT_KEYDELTA(0)
INPUT_PORTS_END
// clang-format on
