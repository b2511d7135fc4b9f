// poly88.cpp - the Poly-88's machine: three interrupt sources that each
// offer their RST instruction, the scanned keyboard, the cassette turned
// into the USART's serial line, and the ".img" snapshot loader.
#include "drux/drivers/poly88.h"

#include "drux/devices/cassette.h"
#include "drux/devices/serial.h"
#include "drux/devices/snapquik.h"
#include "drux/image.h"
#include "drux/machine/msm8251.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cstring>
#include <vector>

// Raises the machine's three RST interrupts through one INTR line, scans the keys, moves bits
// between tape and USART, and loads block snapshots into memory. init_poly88 creates the timers
// behind this: the keyboard and cassette ones run from then on, the USART one starts with a write
// to the baud rate port. Each source leaves its opcode in int_vector, and the CPU collects it
// through poly88_irq_callback, which a machine reset installs. The reset also connects the USART
// to poly88_serial, the link the cassette timer feeds.
uint8_t *poly88_video_ram;

namespace {

const double POLY88_THRESHOLD = 0.038;
// RST n has the opcode 0xc7 | n << 3 and calls address 8 * n: 0xf7 is RST 6 and calls 0x30, 0xe7
// is RST 4 (0x20), 0xef is RST 5 (0x28).
const uint8_t RST_VBLANK = 0xf7;
const uint8_t RST_USART = 0xe7;
const uint8_t RST_KEYBOARD = 0xef;

uint8_t int_vector;
uint8_t last_code;         // the pending key, 0 for none
serial_connection poly88_serial;
uint32_t uart_output;      // the USART's lines as this end sees them
int previous_level;
// Tells the two halves of a bit apart. In playback, a nonzero value means that the next sample
// opens a new bit.
int cassette_phase;
int transmit_phase;
emu_timer *usart_timer;
emu_timer *cassette_timer;
emu_timer *keyboard_timer;

running_device *maincpu(running_machine *machine) { return machine->firstcpu; }

void raise_interrupt(running_machine *machine, uint8_t vector)
{
	// The vector goes in before the line is raised, because the CPU asks for it when it
	// acknowledges.
	int_vector = vector;
	cpu_queue_input_line(maincpu(machine), I8085_INTR_LINE, HOLD_LINE);
}

int32_t poly88_irq_callback(running_device *, int32_t) { return int_vector; }

void poly88_usart_timer_callback(running_machine *machine, void *, int32_t) { raise_interrupt(machine, RST_USART); }

// The code of the lowest key down on line 'line' (bit b), shift and ctrl.
// Returns -1 for none.
int key_code(int line, int b, bool shift, bool ctrl)
{
	static const char line1[] = "89:;,-./";
	static const char line1_shift[] = "()*+<=>?";
	static const char line5[] = "XYZ[\\]^\x7f";
	static const char line5_shift[] = "xyz{|}~_";
	switch (line)
	{
	case 0:
		return shift ? 0x20 + b : '0' + b;
	case 1:
		return shift ? line1_shift[b] : line1[b];
	case 2:
	case 3:
	case 4:
		if (ctrl)
			return 8 * (line - 2) + b;
		return (shift ? 0x60 : 0x40) + 8 * (line - 2) + b;
	case 5:
		if (ctrl)
			return shift ? -1 : 0x18 + b;
		return shift ? line5_shift[b] : line5[b];
	default:
		return b < 4 ? 0x11 + b : 0x20;
	}
}

// A key is stored while it is held, and the interrupt is raised once no key is down, so the
// program sees a key at its release.
void keyboard_callback(running_machine *machine, void *, int32_t)
{
	static const char *const lines[7] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6" };
	const uint32_t modifiers = input_port_read(machine, "LINEC");
	const bool shift = (modifiers & 2) != 0;
	const bool ctrl = (modifiers & 1) != 0;
	bool any_down = false;
	int code = -1;
	for (int line = 0; line < 7; line++)
	{
		const uint32_t data = input_port_read(machine, lines[line]) & 0xff;
		if (data == 0)
			continue;
		any_down = true;
		int b = 0;
		while (!((data >> b) & 1))
			b++;
		if (line == 6 && b >= 5)
		{
			// Enter, Tab and LF are taken at once
			static const uint8_t direct[3] = { 0x0d, 0x09, 0x0a };
			last_code = direct[b - 5];
			return;
		}
		const int c = key_code(line, b, shift, ctrl);
		if (c >= 0)
			code = c;
		if (line == 5 && b == 0 && !shift && !ctrl)
			break;
		if (line == 6 && b == 0)
			break;
	}
	// A scan without a code keeps the pending key, which must outlast the release. The request
	// below then repeats on each tick until poly88_keyboard_r zeroes last_code.
	if (code >= 0 || last_code == 0)
		last_code = code >= 0 ? uint8_t(code) : 0;
	if (!any_down && last_code != 0)
		raise_interrupt(machine, RST_KEYBOARD);
}

void poly88_serial_in(running_machine *, int, uint32_t state) { uart_output = state; }

void poly88_cassette_timer_callback(running_machine *machine, void *, int32_t)
{
	running_device *uart = machine_find_device(machine, "uart");
	running_device *cassette = machine_find_device(machine, "cassette");
	const int state = cassette_get_state(cassette) & CASSETTE_MASK_UISTATE;
	if (state == CASSETTE_PLAY)
	{
		const int level = cassette_input(cassette) > POLY88_THRESHOLD ? 1 : 0;
		// Runs 600 times a second, two ticks to a bit. The first half is just remembered; the
		// second counts once the level has changed, and its level is the bit: low then high is a
		// 1. While the level stays the same, phase 0 keeps waiting for the change.
		if (cassette_phase)
		{
			previous_level = level;
			cassette_phase = 0;
		}
		else if (level != previous_level)
		{
			if (level)
				poly88_serial.State |= SERIAL_STATE_TX_DATA;
			else
				poly88_serial.State &= ~uint32_t(SERIAL_STATE_TX_DATA);
			// The line has to carry the bit before the receive clock makes the USART take it.
			serial_connection_out(machine, &poly88_serial);
			msm8251_receive_clock(uart);
			cassette_phase = 1;
		}
	}
	else if (state == CASSETTE_RECORD)
	{
		// Phase 1 writes the inverse of the line; phase 0 writes the line itself and then clocks
		// the USART for the next bit. A 1 is thus -1.0 followed by 1.0, the rise that playback
		// reads as a 1.
		const int bit = ((uart_output & SERIAL_STATE_RX_DATA) ? 1 : 0) ^ (cassette_phase & 1);
		cassette_output(cassette, bit ? 1.0 : -1.0);
		if (!cassette_phase)
			msm8251_transmit_clock(uart);
		cassette_phase ^= 1;
	}
	else
	{
		// With the tape stopped, phase 1 makes the next playback begin with a fresh sample, and
		// the transmit clock runs on every second tick, 300 times a second.
		cassette_phase = 1;
		transmit_phase ^= 1;
		if (transmit_phase)
			msm8251_transmit_clock(uart);
	}
}

void setup_machine_state(running_machine *machine, void *, int32_t)
{
	msm8251_connect(machine_find_device(machine, "uart"), &poly88_serial);
}

} // namespace

void poly88_interrupt(running_device *device) { raise_interrupt(device->machine, RST_VBLANK); }

void poly88_intr_w(address_space *space, offs_t, uint8_t)
{
	cpu_queue_input_line(maincpu(space->machine), I8085_INTR_LINE, CLEAR_LINE);
}

uint8_t poly88_keyboard_r(address_space *space, offs_t)
{
	// Reading takes the key: the code is copied before last_code is zeroed, and the zero ends the
	// repeated requests.
	const uint8_t code = last_code;
	cpu_queue_input_line(maincpu(space->machine), I8085_INTR_LINE, CLEAR_LINE);
	last_code = 0;
	return code;
}

void poly88_baud_rate_w(address_space *, offs_t, uint8_t data)
{
	logerror("poly88_baud_rate_w %02x\n", data & 0xff);
	const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / 300);
	// The first expiry is immediate and later ones follow 1/300 s apart, each raising RST 4.
	timer_arm(usart_timer, attotime_zero, 0, period);
}

void init_poly88(running_machine *machine)
{
	previous_level = 0;
	cassette_phase = 1;
	transmit_phase = 1;
	uart_output = 0;
	usart_timer = timer_alloc(machine, poly88_usart_timer_callback, nullptr, __FILE__, __LINE__,
	                          "poly88_usart_timer_callback");
	cassette_timer = timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 600), nullptr, 0,
	                                   poly88_cassette_timer_callback, __FILE__, __LINE__,
	                                   "poly88_cassette_timer_callback");
	serial_connection_init(machine, &poly88_serial);
	serial_connection_set_in_callback(machine, &poly88_serial, poly88_serial_in);
	keyboard_timer = timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 24000), nullptr, 0,
	                                   keyboard_callback, __FILE__, __LINE__, "keyboard_callback");
}

void machine_reset_poly88(running_machine *machine)
{
	cpu_set_irq_ack_callback(maincpu(machine), poly88_irq_callback);
	last_code = 0;
	timer_call_once(machine, attotime_zero, nullptr, 0, setup_machine_state, __FILE__, __LINE__,
	                "setup_machine_state");
}

// Blocks from 0x300 on: an 8-byte name, number, length (0 = 256), load
// address, type, then the data. A block whose data would pass 0xFFFF is
// refused; data cut by the end of the file is loaded as far as it goes.
int poly88_snapshot_load(running_device *image, const char *, int file_size)
{
	running_machine *machine = image->machine;
	const size_t size = file_size > 0 ? size_t(file_size) : 0;
	// the first block header follows 300h bytes of leader
	if (size < 0x300 + 14)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "The file ends before its first block header at 300h");
		return 1;
	}
	std::vector<uint8_t> data(size);
	if (image_file_read(image, data.data(), uint32_t(size)) != size)
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return 1;
	}
	address_space *space = device_get_space(maincpu(machine), ADDRESS_SPACE_PROGRAM);

	size_t pos = 0x300;
	bool done = false;
	while (!done && pos < data.size())
	{
		if (data.size() - pos < 14)
		{
			logerror("Block header at %04x cut by the end of the file\n", unsigned(pos));
			break;
		}
		const uint8_t *block = &data[pos];
		char name[9];
		std::memcpy(name, block, 8);
		name[8] = 0;
		const int number = block[8] | block[9] << 8;
		const uint32_t length = block[10] != 0 ? block[10] : 256;
		const uint32_t address = uint32_t(block[11] | block[12] << 8);
		const int type = block[13];
		logerror("Block :%s number:%d length: %d address=%04x type:%d\n", name, number, int(length), address, type);
		const size_t start = pos + 14;
		switch (type)
		{
		case 0:
		{
			// 256 bytes at 0xff00 end exactly at 0x10000 and load; at 0xff80 they reach 0x10080
			// and are refused. The break leaves just the switch, so the blocks after it are still
			// read.
			if (address + length > 0x10000)
			{
				logerror("Block %d at %04x runs past ffff: not loaded\n", number, address);
				break;
			}
			const size_t available = data.size() - start;
			const uint32_t count = available < length ? uint32_t(available) : length;
			for (uint32_t i = 0; i < count; i++)
				memory_write_byte_8le(space, address + i, data[start + i]);
			if (count < length)
			{
				logerror("Block %d cut by the end of the file after %d bytes\n", number, int(count));
				done = true;
			}
			break;
		}
		case 2:
		case 6:
			done = true;
			break;
		case 3:
			cpu_write_register(maincpu(machine), CPUINFO_REGISTER + I8085_PC, address);
			done = true;
			break;
		case 4:
			logerror("ASM load unsupported\n");
			done = true;
			break;
		case 5:
			logerror("BASIC load unsupported\n");
			done = true;
			break;
		default:
			break;
		}
		// Steps over the data of skipped and refused blocks too: a block at 0x300 with length 256
		// is followed by one at 0x40e.
		pos = start + length;
	}
	device_call_reset(machine_find_device(machine, "uart"));
	return 0;
}
