// megadriv_io.cpp - Mega Drive I/O area, three- and six-button pads, and the
// Pico's pad, pen and page registers.
#include "drux/machine/megadriv_io.h"

#include "drux/machine/megadriv.h"

#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/machine.h"

namespace {

// Answers the 68000's accesses to the Mega Drive I/O words and to the Pico's, with one `io` state
// behind both. Data words go through the routines that megadriv_console points at, while control
// and transmit words go straight to the state. For a six-button pad, genesis_io_write_port
// advances a phase, genesis_io_read_port picks its answer by that phase, and a timer puts it back
// to -1. megadriv_io_clear belongs before megadriv_io_start_timers: clearing afterwards drops the
// timer pointers, and the next start would allocate a second set.
megadriv_io_state io;

uint8_t read_input(running_machine *machine, const char *tag)
{
	return uint8_t(input_port_read_by_tag_or_default(machine, tag, 0));
}

// The timers belong to one machine: forget them when it ends.
void io_exit(running_machine *)
{
	// Taken by reference so that the stored pointers themselves become null;
	// megadriv_io_start_timers tests the first one to decide whether the next machine needs new
	// timers.
	for (emu_timer *&timer : io.pad6_timeout)
		timer = nullptr;
}

bool six_button(running_machine *machine, int port)
{
	// The low nibble of CTRLSEL belongs to port 0 and the high nibble to port 1: 0x10 means three
	// buttons on port 0 and six on port 1. A machine without that input port gets the default 0,
	// so three buttons on both.
	if (port == 0)
		return (read_input(machine, "CTRLSEL") & 0x0F) != 0;
	if (port == 1)
		return (read_input(machine, "CTRLSEL") & 0xF0) != 0;
	return false;
}

// The pad value with TH from D and the directions/buttons muxed by TH.
uint8_t three_button_value(uint8_t pad, uint8_t data)
{
	// Buttons are active low. With TH high, bits 0-5 pass straight through; with TH low, A and
	// Start move from bits 6-7 to bits 4-5 and left/right read 0. Pad 0xBF (A held) with TH low
	// gives 0x03 | 0x20 | 0x40 = 0x63, where the clear bit 4 is A.
	if (data & 0x40)
		return (pad & 0x3F) | 0x40;
	return (pad & 0x03) | ((pad & 0xC0) >> 2) | 0x40;
}

uint8_t three_button_read(running_machine *machine, int port, const char *tag)
{
	// Bits set as outputs read back the last written data, and so does bit 7 whatever the control
	// says. With control 0x40 the mask is 0xC0, leaving bits 0-5 to the pad.
	const uint8_t mask = io.port_ctrl[port] | 0x80;
	const uint8_t value = three_button_value(read_input(machine, tag), io.port_data[port]);
	return (value & ~mask) | (io.port_data[port] & mask);
}

} // anonymous namespace

megadriv_io_state *megadriv_io_get_state() { return &io; }

void megadriv_io_clear()
{
	io = megadriv_io_state();
	// The zeroed state would leave the phases at 0, which already counts as one TH edge; idle is
	// -1.
	for (int32_t &phase : io.pad6_phase)
		phase = -1;
}

void megadriv_io_reset(running_machine *)
{
	for (int p = 0; p < 3; p++)
	{
		io.port_data[p] = 0x7F;
		io.port_ctrl[p] = 0x00;
		io.port_tx[p] = 0xFF;
	}
}

void megadriv_io_start_timers(running_machine *machine)
{
	// The three timers are allocated together, so the first pointer stands for all of them. A
	// second call for the same machine adds neither timers nor another exit callback, but still
	// returns the phases to idle.
	if (io.pad6_timeout[0] == nullptr)
	{
		for (emu_timer *&timer : io.pad6_timeout)
			timer = timer_alloc(machine, drux_io_timeout_timer_callback, nullptr, __FILE__, __LINE__,
			                    "drux_io_timeout_timer_callback");
		add_exit_callback(machine, io_exit);
	}
	for (int32_t &phase : io.pad6_phase)
		phase = -1;
}

void genesis_machine_start(running_machine *machine) { megadriv_io_start_timers(machine); }

uint8_t genesis_io_read_port(running_machine *machine, int port)
{
	const uint8_t data = io.port_data[port];
	const uint8_t ctrl = io.port_ctrl[port];
	// Port 2 is never six-button and leaves here, so the code below has to tell only ports 0 and 1
	// apart.
	if (!six_button(machine, port))
		return three_button_read(machine, port, port == 0 ? "PAD1_3B" : port == 1 ? "PAD2_3B" : "UNUSED");

	const uint8_t pad = read_input(machine, port == 0 ? "PAD1_6B" : "PAD2_6B");
	const int32_t phase = io.pad6_phase[port];
	uint8_t value;
	// The phase counts rising TH edges from -1, so the third edge makes it 2. TH high then shows
	// Z, Y, X and Mode in the low nibble. TH low shows a zero low nibble in phase 1 and 0x0F in
	// phase 2. Other phases, including those past 2, give the three-button layout.
	if (data & 0x40)
	{
		if (phase == 2)
			value = (read_input(machine, port == 0 ? "EXTRA1" : "EXTRA2") & 0x0F) | (pad & 0x30);
		else
			value = pad & 0x3F;
	}
	else if (phase == 1)
		value = (pad & 0xC0) >> 2;
	else if (phase == 2)
		value = ((pad & 0xC0) >> 2) | 0x0F;
	else
		value = (pad & 0x03) | ((pad & 0xC0) >> 2);
	// Bits 6 and 7 come from the written data even when set as inputs, which is why none of the
	// values above carries TH.
	const uint8_t mask = ctrl | 0xC0;
	return (value & ~mask) | (data & mask);
}

void genesis_io_write_port(running_machine *machine, int port, uint8_t data)
{
	// Compares the new data with the stored data, so it must run before port_data is overwritten.
	// Only a 0 to 1 change of TH, with TH set as an output, counts: writing 0x00, 0x40, 0x40
	// advances the phase once.
	if (port < 2 && six_button(machine, port) && (io.port_ctrl[port] & 0x40) && !(io.port_data[port] & 0x40) &&
	    (data & 0x40))
	{
		io.pad6_phase[port]++;
		// Armed anew at each counted edge, so the phase falls back to idle 8192 main CPU cycles
		// after the last one. The port number travels as the timer parameter.
		if (io.pad6_timeout[port] != nullptr)
			timer_arm_once(io.pad6_timeout[port],
			               cpu_cycles_to_attotime(machine_find_device(machine, "maincpu"), 8192), port);
	}
	io.port_data[port] = data;
}

TIMER_CALLBACK(drux_io_timeout_timer_callback)
{
	if (param >= 0 && param < 3)
		io.pad6_phase[param] = -1;
}

uint8_t megadriv_pad3_read(running_machine *machine, int port)
{
	return three_button_read(machine, port, port == 0 ? "PAD1" : port == 1 ? "PAD2" : "IN0");
}

void megadriv_pad3_write(running_machine *, int port, uint8_t data) { io.port_data[port] = data; }

uint16_t megadriv_68k_io_read(address_space *space, offs_t offset, uint16_t)
{
	running_machine *machine = space->machine;
	uint8_t value = 0;
	switch (offset & 0x0F)
	{
		case 0:
			logerror("%06x read version register\n", unsigned(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC)));
			value = megadriv_version_byte();
			break;
		case 1: case 2: case 3:
			// Words 1-3 become ports 0-2. With no routine installed the port reads 0xff, which for
			// active-low pads means nothing pressed.
			value = megadriv_console.io_read != nullptr ? megadriv_console.io_read(machine, int(offset & 0x0F) - 1) : 0xff;
			break;
		case 4: case 5: case 6: value = io.port_ctrl[(offset & 0x0F) - 4]; break;
		case 7: value = io.port_tx[0]; break;
		case 10: value = io.port_tx[1]; break;
		case 13: value = io.port_tx[2]; break;
		default: break;
	}
	return uint16_t(value | (value << 8));
}

void megadriv_68k_io_write(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	const uint8_t value = uint8_t(data);
	switch (offset & 0x0F)
	{
		case 0: channel_printf_debug("Write to Version Register?!\n"); break;
		case 1: case 2: case 3:
			if (megadriv_console.io_write != nullptr)
				megadriv_console.io_write(space->machine, int(offset & 0x0F) - 1, value);
			break;
		case 4: case 5: case 6: io.port_ctrl[(offset & 0x0F) - 4] = value; break;
		case 7: io.port_tx[0] = value; break;
		case 10: io.port_tx[1] = value; break;
		case 13: io.port_tx[2] = value; break;
		default: break;
	}
}

uint16_t pico_68k_io_read(address_space *space, offs_t offset, uint16_t)
{
	running_machine *machine = space->machine;
	uint32_t value = 0;
	switch (offset & 0x0F)
	{
		case 1: value = read_input(machine, "PAD"); break;
		case 2: case 3:
		{
			// The OR keeps bits 1 and 2 set, so the result runs from 68 (raw 0) to 381 (raw 255)
			// and needs two words. Raw 0xFF gives 320 + 0x3D = 0x17D: word 2 reads 0x01 and word 3
			// reads 0x7D.
			const uint32_t x = ((input_port_read_by_tag_or_default(machine, "PENX", 0) | 6) * 320) / 255 + 0x3D;
			value = (offset & 1) ? (x & 0xFF) : (x >> 8);
			break;
		}
		case 4: case 5:
		{
			// Runs from 0x201 (raw 0) to 0x2F7 (raw 255), so the high part is 2 throughout.
			const uint32_t y = ((input_port_read_by_tag_or_default(machine, "PENY", 0) | 6) * 251) / 255 + 0x1FC;
			value = (offset & 1) ? (y & 0xFF) : (y >> 8);
			break;
		}
		case 6:
		{
			// The page buttons are active low: 2 means only Increment is held, 1 only Decrement,
			// and 0 (both) or 3 (neither) changes nothing. Each step shifts a one in or out, as in
			// 0x01 to 0x03, stopping at 0x3F and 0. A held button steps again at the next read.
			const uint32_t page = input_port_read_by_tag_or_default(machine, "PAGE", 0);
			if (page == 2 && io.pico_page != 0x3F)
				io.pico_page = uint8_t(io.pico_page * 2 + 1);
			else if (page == 1 && io.pico_page != 0)
				io.pico_page >>= 1;
			value = io.pico_page;
			break;
		}
		default: break;
	}
	value &= 0xFF;
	return uint16_t(value | (value << 8));
}

void pico_68k_io_write(address_space *, offs_t, uint16_t, uint16_t) {}

// clang-format off
#define MEGADRIV_PAD(tag, n, cat) \
	PORT_START(tag) \
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_8WAY PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_8WAY PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_8WAY PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_8WAY PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x10, 0x10, BUTTON2) PORT_NAME("P" #n " B") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x20, 0x20, BUTTON3) PORT_NAME("P" #n " C") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x40, 0x40, BUTTON1) PORT_NAME("P" #n " A") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x80, 0x80, START) PORT_PLAYER(n) PORT_CATEGORY(cat)

// Bit order matters here: genesis_io_read_port copies the low nibble unchanged into the phase 2
// answer.
#define MEGADRIV_EXTRA(tag, n, cat) \
	PORT_START(tag) \
	PORT_BIT(0x01, 0x01, BUTTON6) PORT_NAME("P" #n " Z") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x02, 0x02, BUTTON5) PORT_NAME("P" #n " Y") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x04, 0x04, BUTTON4) PORT_NAME("P" #n " X") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0x08, 0x08, SELECT) PORT_NAME("P" #n " Mode") PORT_PLAYER(n) PORT_CATEGORY(cat) \
	PORT_BIT(0xF0, 0xF0, UNUSED)

// The categories tie each pad's ports to the CTRLSEL choice. six_button tests only for a nonzero
// nibble, so the three-button items must keep the value 0.
INPUT_PORTS_START(megadriv_io_genesis)
	PORT_START("CTRLSEL")
	PORT_CATEGORY_CLASS(0x0F, 0x00, "Player 1 Controller")
	PORT_CATEGORY_ITEM(0x00, "Joystick 3 Buttons", 10)
	PORT_CATEGORY_ITEM(0x01, "Joystick 6 Buttons", 11)
	PORT_CATEGORY_CLASS(0xF0, 0x00, "Player 2 Controller")
	PORT_CATEGORY_ITEM(0x00, "Joystick 3 Buttons", 20)
	PORT_CATEGORY_ITEM(0x10, "Joystick 6 Buttons", 21)

	MEGADRIV_PAD("PAD1_3B", 1, 10)
	MEGADRIV_PAD("PAD2_3B", 2, 20)
	MEGADRIV_PAD("PAD1_6B", 1, 11)
	MEGADRIV_EXTRA("EXTRA1", 1, 11)
	MEGADRIV_PAD("PAD2_6B", 2, 21)
	MEGADRIV_EXTRA("EXTRA2", 2, 21)

	PORT_START("RESET")
	PORT_BIT(0x01, 0x00, OTHER) PORT_NAME("Reset Button") PORT_IMPULSE(1)
	PORT_BIT(0xFE, 0xFE, UNUSED)
INPUT_PORTS_END

INPUT_PORTS_START(megadriv_io_pico)
	PORT_START("PAD")
	PORT_BIT(0x01, 0x01, JOYSTICK_UP) PORT_8WAY
	PORT_BIT(0x02, 0x02, JOYSTICK_DOWN) PORT_8WAY
	PORT_BIT(0x04, 0x04, JOYSTICK_LEFT) PORT_8WAY
	PORT_BIT(0x08, 0x08, JOYSTICK_RIGHT) PORT_8WAY
	PORT_BIT(0x10, 0x10, BUTTON1) PORT_NAME("Red Button")
	PORT_BIT(0x60, 0x60, UNUSED)
	PORT_BIT(0x80, 0x80, BUTTON2) PORT_NAME("Pen Button")

	PORT_START("PAGE")
	PORT_BIT(0x01, 0x01, BUTTON3) PORT_NAME("Increment Page")
	PORT_BIT(0x02, 0x02, BUTTON4) PORT_NAME("Decrement Page")

	PORT_START("PENX")
	PORT_BIT(0xFF, 0x80, LIGHTGUN_X) PORT_NAME("PEN X") PORT_MINMAX(0, 255) PORT_SENSITIVITY(30) PORT_KEYDELTA(10)
	PORT_CROSSHAIR(X, 1.0, 0.0, 0)

	PORT_START("PENY")
	PORT_BIT(0xFF, 0x80, LIGHTGUN_Y) PORT_NAME("PEN Y") PORT_MINMAX(0, 255) PORT_SENSITIVITY(30) PORT_KEYDELTA(10)
	PORT_CROSSHAIR(Y, 1.0, 0.0, 0)
INPUT_PORTS_END
// clang-format on
