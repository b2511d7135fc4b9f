// cbm.cpp - the Commodore keyboard matrix and game ports as the keyboard
// CIA reads them, and the PRG/P00/T64 quickload with its BASIC pointers.
#include "drux/drivers/c64.h"
#include "drux/image.h"
#include "emu/crsshair.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/timer.h"

#include <cstring>
#include <strings.h>
#include <vector>

// Turns host input into the active-low levels that a keyboard CIA reads, and loads program files
// straight into memory. The scan refreshes the row bytes and both joystick bytes; the two port
// readers then combine them with a selector, so what they return is as old as the last scan. The
// quickload checks the whole file before it writes, and hands the end address to a callback that
// sets the BASIC pointers of the machine in question.
uint8_t cbm_keyline[8];
uint8_t cbm_joy_a, cbm_joy_b;

namespace {

uint32_t port(running_machine *machine, const char *tag) { return input_port_read_by_tag_or_default(machine, tag, 0); }

void lightpen_tick(running_machine *machine, void *, int32_t)
{
	// The crosshair is shown only while controller 1 is set to 4.
	crosshair_set_screen(machine, 0, (port(machine, "CTRLSEL") & 7) == 4 ? CROSSHAIR_SCREEN_ALL : nullptr);
}

// Pulls bit 2 or bit 3 low for the given masks: with b2 = 0x80, an input of 0x80 gives 0xFB.
uint8_t buttons(uint32_t other, uint32_t b2, uint32_t b3)
{
	uint8_t v = 0xff;
	if (other & b2)
		v &= ~0x04;
	if (other & b3)
		v &= ~0x08;
	return v;
}

uint8_t mouse_buttons(uint32_t other)
{
	uint8_t v = 0xff;
	if (other & 0x02)
		v &= ~0x10;
	if (other & 0x01)
		v &= ~0x01;
	return v;
}

} // anonymous namespace

uint8_t cbm_kbd_read_pa(running_machine *machine, uint8_t selector)
{
	uint8_t v = 0xff;
	// A 0 bit selects a row, and several selected rows are ANDed, so a key in any of them pulls
	// its bit low. Selector 0xFE reads row 0 alone.
	for (int r = 0; r < 8; r++)
		if (!(selector & (1 << r)))
			v &= cbm_keyline[r];
	// The joystick shares the lines with the keys; bit 7 of CTRLSEL swaps the two ports.
	return uint8_t(v & ((port(machine, "CTRLSEL") & 0x80) ? cbm_joy_b : cbm_joy_a));
}

uint8_t cbm_kbd_read_pb(running_machine *machine, uint8_t selector)
{
	uint8_t v = 0xff;
	for (int c = 0; c < 8; c++)
	{
		if (selector & (1 << c))
			continue;
		uint8_t t = 0;
		// Turns the matrix round: bit c of row r becomes bit r. With one key down at row 2, bit 5,
		// that row is 0xDF, and selecting column 5 yields 0xFB.
		for (int r = 0; r < 8; r++)
			t |= uint8_t(((cbm_keyline[r] >> c) & 1) << r);
		v &= t;
	}
	return uint8_t(v & ((port(machine, "CTRLSEL") & 0x80) ? cbm_joy_a : cbm_joy_b));
}

void cbm_kbd_scan(running_machine *machine)
{
	static const char *const rows[8] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7" };
	const uint32_t special = port(machine, "SPECIAL");
	for (int r = 0; r < 8; r++)
		cbm_keyline[r] = uint8_t(~port(machine, rows[r]));
	// Shift Lock holds down the key at row 1, bit 7.
	if (special & 0x40)
		cbm_keyline[1] &= 0x7f;

	const uint32_t ctrl = port(machine, "CTRLSEL"), other = port(machine, "OTHER");
	// Bits 0 to 2 choose controller 1 and bits 4 to 6 controller 2. Setting 4 leaves all lines
	// high.
	switch (ctrl & 7)
	{
		case 0: cbm_joy_a = uint8_t(~port(machine, "JOY1_1B")); break;
		case 1: cbm_joy_a = buttons(other, 0x80, 0x40); break;
		case 2: cbm_joy_a = mouse_buttons(other); break;
		// The mask lets just the five joystick lines go low; the upper three bits stay 1.
		case 3: cbm_joy_a = uint8_t((port(machine, "JOY1_2B") & 0x1f) ^ 0xff); break;
		case 5: case 6:
			logerror("Invalid Controller 1 Setting %d\n", int(ctrl & 7));
			cbm_joy_a = 0xff;
			break;
		default: cbm_joy_a = 0xff; break;
	}
	switch (ctrl & 0x70)
	{
		case 0x00: cbm_joy_b = uint8_t(~port(machine, "JOY2_1B")); break;
		case 0x10: cbm_joy_b = buttons(other, 0x20, 0x10); break;
		case 0x20: cbm_joy_b = mouse_buttons(other); break;
		case 0x30: cbm_joy_b = uint8_t((port(machine, "JOY2_2B") & 0x1f) ^ 0xff); break;
		case 0x50: case 0x60:
			logerror("Invalid Controller 2 Setting %d\n", int(ctrl & 0x70));
			cbm_joy_b = 0xff;
			break;
		default: cbm_joy_b = 0xff; break;
	}
	timer_call_once(machine, attotime_zero, nullptr, 0, lightpen_tick, __FILE__, __LINE__, "lightpen_tick");
	output_store_value("led1", (special & 0x40) ? 1 : 0);   // Shift Lock
	output_store_value("led0", (ctrl & 0x80) ? 1 : 0);      // ports swapped
}

/* ----- quickload ----- */

namespace {

int refuse(running_device *image, const char *why)
{
	logerror("quickload: %s\n", why);
	image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, why);
	return 1;
}

} // anonymous namespace

int cbm_quickload(running_device *image, const char *file_type, int file_size, uint32_t bank_offset,
                  cbm_basic_end_func set_end)
{
	running_machine *machine = image->machine;
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	if (file_type == nullptr)
		return refuse(image, "the file has no extension");
	const bool t64 = strcasecmp(file_type, "t64") == 0;
	int64_t length = file_size;
	// A prg file has no header and starts with its load address, so it skips the signature check.
	if (strcasecmp(file_type, "prg") != 0)
	{
		char sig[7];
		const bool p00 = strcasecmp(file_type, "p00") == 0;
		if (!p00 && !t64)
			return refuse(image, "not a prg, p00 or t64 file");
		if (image_file_read(image, sig, 7) != 7)
			return refuse(image, "the header is cut short");
		if (std::memcmp(sig, p00 ? "C64File" : "C64 tap", 7) != 0)
			return refuse(image, p00 ? "no \"C64File\" signature" : "no \"C64 tape image file\" signature");
		const int header = p00 ? 26 : 94;
		// The seek is absolute, as the signature check has already consumed seven bytes.
		image_file_seek(image, header, SEEK_SET);
		length -= header;
	}
	uint8_t addr[2];
	if (length < 2 || image_file_read(image, addr, 2) != 2)
		return refuse(image, "the file ends before the load address");
	uint32_t address = addr[0] | (addr[1] << 8);
	// The address in a t64 file is read, to move past it, but replaced by the usual start of
	// BASIC.
	if (t64)
		address = 0x0801;
	const int64_t n = length - 2;
	// The last byte may lie at 0xFFFF: from 0x0801 up to 0xF7FF bytes fit.
	if (address + n > 0x10000)
		return refuse(image, "the program runs past the end of memory");
	// Everything is read into a buffer first, so a short file is refused before memory is touched.
	std::vector<uint8_t> data(static_cast<size_t>(n));
	if (n > 0 && image_file_read(image, data.data(), uint32_t(n)) != uint32_t(n))
		return refuse(image, "the program bytes are cut short");
	for (int64_t i = 0; i < n; i++)
		memory_write_byte_8le(space, offs_t(address + i + bank_offset), data[size_t(i)]);
	// The end is one past the last byte: 10 bytes at 0x0801 give 0x080B.
	set_end(machine, uint16_t(address + n));
	return 0;
}

void cbm_set_basic_end(running_machine *machine, uint16_t end)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// The BASIC pointers to the start of variables, the start of arrays and the end of arrays.
	// Setting all three to the program's end leaves it without variables, and stops BASIC from
	// placing new ones over the program.
	static const offs_t pairs[3] = { 0x31, 0x2f, 0x2d };
	for (offs_t a : pairs)
		memory_write_byte_8le(space, a, uint8_t(end & 0xff));
	for (offs_t a : pairs)
		memory_write_byte_8le(space, a + 1, uint8_t(end >> 8));
}

int c64_quickload(running_device *image, const char *file_type, int file_size)
{
	return cbm_quickload(image, file_type, file_size, 0, cbm_set_basic_end);
}
