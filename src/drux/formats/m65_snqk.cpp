// m65_snqk.cpp - Microtan 65 snapshots and hex quickloads.
#include "drux/formats/m65_snqk.h"

#include "drux/drivers/microtan.h"
#include "drux/image.h"
#include "drux/utils.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/machine/via6522.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound/ay8910.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Restores a Microtan 65 from a snapshot, or from hex text that is first assembled into a snapshot
// in memory. Both load routines end in microtan_snapshot_copy, which picks the layout by length
// alone, writes RAM, devices and cell flags, and sets the CPU registers last. The hex parsers
// touch only the image buffer they are given and check each record against its size before storing
// it, so a bad line costs that line and not the load.
constexpr size_t DMP_CELL_FLAGS = 0x2000;
// Follows the 64 flag bytes; the seven register bytes from here end exactly at MICROTAN_DMP_SIZE,
// 0x2047.
constexpr size_t DMP_REGISTERS = 0x2040;

// -1 for a character that is no hex digit.
int hex_digit(char c)
{
	// The cast matters because isxdigit is undefined for negative values, which a plain char above
	// 0x7F can have.
	return std::isxdigit(static_cast<unsigned char>(c)) ? hex_digit_value(c) : -1;
}

// n hex digits at p; false when one is missing.
bool hex_field(const char *&p, int digits, unsigned &value)
{
	// The pointer moves only on success. The terminating NUL is no hex digit, so a short line
	// stops the loop before it reads past the end.
	value = 0;
	for (int i = 0; i < digits; i++)
	{
		const int d = hex_digit(p[i]);
		if (d < 0)
			return false;
		value = value * 16 + unsigned(d);
	}
	p += digits;
	return true;
}

// A free-form hex number after blanks; false when none.
bool hex_number(const char *&p, unsigned &value)
{
	// Takes as many digits as there are; beyond eight, the upper ones are shifted out of the
	// 32-bit value.
	while (*p == ' ' || *p == '\t')
		p++;
	if (hex_digit(*p) < 0)
		return false;
	value = 0;
	while (hex_digit(*p) >= 0)
		value = value * 16 + unsigned(hex_digit(*p++));
	return true;
}

// Calls line() with each non-empty line ending at CR or LF; text after the
// last line end is ignored. Longer lines are skipped with a log line.
template <typename Line> void for_each_line(const char *text, const char *who, Line line)
{
	std::string current;
	for (const char *p = text; *p != '\0'; p++)
	{
		if (*p != '\r' && *p != '\n')
		{
			current += *p;
			continue;
		}
		// A CR LF pair ends one line, not two: the text is already cleared when the LF arrives,
		// and empty lines are not passed on.
		if (current.size() > MICROTAN_HEX_LINE_MAX)
			logerror("%s: line of %u characters skipped, at most %u\n", who, unsigned(current.size()),
			         unsigned(MICROTAN_HEX_LINE_MAX));
		else if (!current.empty())
			line(current);
		current.clear();
	}
}

// Bytes from address on fit the image.
bool fits_image(unsigned address, unsigned count)
{
	// Subtracting instead of adding avoids overflow with a huge address, and the first test keeps
	// the subtraction from wrapping. At 0x2040 a count of 7 fits and 8 does not.
	return address < MICROTAN_DMP_SIZE && count <= MICROTAN_DMP_SIZE - address;
}

void set_cell_flags(microtan_state *s, const uint8_t *flags)
{
	// One bit per cell, lowest bit first: cell 10 is bit 2 of byte 1.
	for (int i = 0; i < MICROTAN_SCREEN_CELLS; i++)
		s->cell_chunky[i] = (flags[i / 8] >> (i % 8)) & 1;
}

} // namespace

size_t microtan_snapshot_id(const uint8_t *data, size_t length)
{
	if (data == nullptr || length < 4)
		return 0;
	// Tested before the RAM size field, so a file of this length counts as DMP whatever its bytes
	// 2 and 3 hold.
	if (length == MICROTAN_DMP_SIZE)
		return length;
	// The field is the last RAM address, not a count: 0x1FFF means 8,192 bytes of RAM and a file
	// of 8,349 bytes.
	const size_t ram_top = size_t(data[2]) | size_t(data[3]) << 8;
	return length == ram_top + MICROTAN_M65_OVERHEAD ? length : 0;
}

int parse_intel_hex(uint8_t *image, const char *text)
{
	unsigned last_address = 0, last_count = 0;
	bool any = false;
	for_each_line(text, "parse_intel_hex", [&](const std::string &line) {
		const char *p = line.c_str();
		unsigned fields = 0, length = 0, address = 0, type = 0;
		// Room for 32 data bytes and the checksum; pairs after the 33rd are not read.
		unsigned data[33];
		// the fields read: the length, the address, the type, then pairs
		if (*p++ == ':' && hex_field(p, 2, length) && ++fields && hex_field(p, 4, address) && ++fields &&
		    hex_field(p, 2, type) && ++fields)
			for (unsigned i = 0; i < 33 && hex_field(p, 2, data[i]); i++)
				fields++;
		static const char *const short_lines[4] = { "parse_intel_hex: malformed line [%s]\n",
			                                        "parse_intel_hex: only size found [%s]\n",
			                                        "parse_intel_hex: only size and addr found [%s]\n",
			                                        "parse_intel_hex: only size, addr and null found [%s]\n" };
		if (fields < 4)
		{
			logerror(short_lines[fields], line.c_str());
			return;
		}
		// An end record such as :00000001FF leaves here, so it does not replace the last data
		// record remembered for the register check below.
		if (type != 0)
		{
			logerror("parse_intel_hex: warning null byte is != 0 [%s]\n", line.c_str());
			return;
		}
		// Three fields precede the pairs and the last pair is the checksum: 19 fields mean 16
		// pairs, so 15 data bytes with the checksum in data[15].
		const unsigned n = fields - 4;
		if (!fits_image(address, n))
		{
			logerror("parse_intel_hex: record %04X-%04X reaches past %04X, skipped [%s]\n", address,
			         address + n - 1, unsigned(MICROTAN_DMP_SIZE - 1), line.c_str());
			return;
		}
		const unsigned checksum = data[n];
		// The type is left out because only type 0 gets this far. The result is logged, where a
		// matching record shows 00, and does not decide whether the bytes are stored.
		unsigned sum = length + (address >> 8) + (address & 0xff);
		logerror("parse_intel_hex: %04X", address);
		for (unsigned i = 0; i < n; i++)
		{
			image[address + i] = uint8_t(data[i]);
			sum += data[i];
		}
		sum &= 0xff;
		logerror("-%04X checksum %02X+%02X = %02X\n", (address + n - 1) & 0xffff, checksum, sum,
		         (sum + checksum) & 0xff);
		last_address = address;
		last_count = n;
		any = true;
	});
	// Seven bytes is the size of the register block, so a final data record of that length is also
	// copied there as PC, P, A, X, Y and S.
	if (any && last_count == 7)
	{
		logerror("parse_intel_hex: registers (?) at %04X\n", last_address);
		std::memcpy(image + DMP_REGISTERS, image + last_address, 7);
	}
	return 0;
}

void parse_zillion_hex(uint8_t *image, const char *text)
{
	std::string current;
	bool in_block = false;
	auto line_end = [&]() {
		if (current.size() > MICROTAN_HEX_LINE_MAX)
		{
			logerror("parse_zillion_hex: line of %u characters skipped, at most %u\n", unsigned(current.size()),
			         unsigned(MICROTAN_HEX_LINE_MAX));
			return;
		}
		if (current.empty())
			return;
		const char *p = current.c_str();
		unsigned value;
		if (!in_block)
		{
			p++;
			// A start address is taken only while the PC's high byte in the image is 0, so once
			// one at 0x0100 or above is set, later G lines leave it alone.
			if (current[0] == 'G' && hex_number(p, value) && image[DMP_REGISTERS + 1] == 0)
			{
				image[DMP_REGISTERS] = uint8_t(value);
				image[DMP_REGISTERS + 1] = uint8_t(value >> 8);
				logerror("microtan_hexfile_init: go addr %04X\n", value & 0xffff);
			}
			return;
		}
		// An address and at most eight bytes; the rest of a longer line is ignored.
		unsigned numbers[9];
		unsigned k = 0;
		while (k < 9 && hex_number(p, numbers[k]))
			k++;
		if (k == 0)
		{
			logerror("parse_zillion_hex: malformed line [%s]\n", current.c_str());
			return;
		}
		if (k == 1)
		{
			logerror("parse_zillion_hex: only addr found [%s]\n", current.c_str());
			return;
		}
		const unsigned address = numbers[0];
		if (!fits_image(address, k - 1))
		{
			logerror("parse_zillion_hex: record %04X-%04X reaches past %04X, skipped [%s]\n", address,
			         address + k - 2, unsigned(MICROTAN_DMP_SIZE - 1), current.c_str());
			return;
		}
		logerror("parse_zillion_hex: %04X", address);
		// "400 A9 01" gives k = 3 and stores A9 at 0x400 and 01 at 0x401. Values above FF keep
		// their low eight bits.
		for (unsigned i = 1; i < k; i++)
			image[address + i - 1] = uint8_t(numbers[i]);
		logerror("-%04X\n", address + k - 2);
	};
	for (const char *p = text; *p != '\0'; p++)
	{
		if (*p == '\r' || *p == '\n')
		{
			line_end();
			current.clear();
		}
		else if (!in_block && *p == '{')
		{
			// Drops text standing before the brace on the same line, which would otherwise be read
			// as the start of the first record.
			current.clear();
			in_block = true;
		}
		else if (in_block && *p == '}')
			in_block = false;
		else
			current += *p;
	}
}

// Checks the length before changing anything, so a mismatch leaves the machine as it was. Both
// branches leave registers pointing at the same seven-byte layout, which the shared code at the
// end uses.
void microtan_snapshot_copy(running_machine *machine, const uint8_t *data, size_t length)
{
	microtan_state *s = microtan_get_state(machine);
	uint8_t *memory = memory_region_base(machine, "maincpu");
	address_space *space = device_get_space(s->maincpu, ADDRESS_SPACE_PROGRAM);
	const uint8_t *registers;
	if (length == MICROTAN_DMP_SIZE)
	{
		logerror("microtan_snapshot_copy: magic size %d found, assuming *.DMP format\n", int(length));
		std::memcpy(memory, data, 0x2000);
		set_cell_flags(s, data + DMP_CELL_FLAGS);
		registers = data + DMP_REGISTERS;
	}
	else
	{
		if (length < 4)
			return;
		const size_t n = size_t(data[2]) | size_t(data[3]) << 8;
		if (length != n + MICROTAN_M65_OVERHEAD)
		{
			logerror("microtan_snapshot_copy: size %d doesn't match RAM size %d + structure size\n", int(length),
			         int(n + 1));
			return;
		}
		logerror("microtan_snapshot_copy: size %d found, assuming *.M65 format\n", int(length));
		// n is the last RAM address, hence n + 1 bytes after the 4-byte header; the parts that
		// follow are all found relative to n.
		std::memcpy(memory, data + 4, n + 1);
		// Device state goes through the write handlers in register order, not straight into device
		// fields.
		for (uint32_t r = 0; r < 16; r++)
			via_w(s->via_0, r, data[n + 5 + r]);
		for (uint32_t r = 0; r < 16; r++)
			via_w(s->via_1, r, data[n + 21 + r]);
		for (offs_t r = 0; r < 4; r++)
			microtan_bffx_w(space, r, data[n + 37 + r]);
		s->chunky_mode = data[n + 54];
		for (uint8_t r = 0; r < 16; r++)
		{
			// The address write selects the register that the data write then fills, so the two
			// must stay paired in this order.
			ay8910_address_w(s->ay_1, 0, r);
			ay8910_data_w(s->ay_1, 0, data[n + 55 + r]);
		}
		for (uint8_t r = 0; r < 16; r++)
		{
			ay8910_address_w(s->ay_2, 0, r);
			ay8910_data_w(s->ay_2, 0, data[n + 71 + r]);
		}
		set_cell_flags(s, data + n + 87);
		registers = data + n + 151;
	}
	// RAM was copied without passing through the memory handlers, so the screen has to be told
	// that its contents changed.
	microtan_screen_dirty(machine);
	logerror("microtan_snapshot_copy: PC:%02X%02X P:%02X A:%02X X:%02X Y:%02X SP:1%02X", registers[1], registers[0],
	         registers[2], registers[3], registers[4], registers[5], registers[6]);
	// The low byte comes first: 00 04 sets the PC to 0x0400.
	cpu_write_register(s->maincpu, CPUINFO_REGISTER + M6502_PC, registers[0] | registers[1] << 8);
	cpu_write_register(s->maincpu, CPUINFO_REGISTER + M6502_P, registers[2]);
	cpu_write_register(s->maincpu, CPUINFO_REGISTER + M6502_A, registers[3]);
	cpu_write_register(s->maincpu, CPUINFO_REGISTER + M6502_X, registers[4]);
	cpu_write_register(s->maincpu, CPUINFO_REGISTER + M6502_Y, registers[5]);
	cpu_write_register(s->maincpu, CPUINFO_REGISTER + M6502_S, registers[6]);
}

int microtan_snapshot_load(running_device *image, const char *, int file_size)
{
	const uint8_t *data = static_cast<const uint8_t *>(image_file_buffer(image));
	const size_t length = file_size > 0 ? size_t(file_size) : 0;
	// A zero or negative file size became length 0 above, which microtan_snapshot_id refuses.
	if (data == nullptr || microtan_snapshot_id(data, length) == 0)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE,
		                "not a Microtan snapshot: 8263 bytes, or the RAM size at offset 2 plus 158");
		return 1;
	}
	if (length == MICROTAN_DMP_SIZE)
		logerror("microtan_snapshot_id: magic size %d found\n", int(length));
	else
		logerror("microtan_snapshot_id: header RAM size + structures matches filesize %d\n", int(length));
	microtan_snapshot_copy(image->machine, data, length);
	return 0;
}

int microtan_hexfile_load(running_device *image, const char *, int file_size)
{
	// Starts at zero, so RAM, flags and registers that the text does not set are loaded as 0; the
	// Zillion parser also relies on this to see that no PC is set yet.
	std::vector<uint8_t> dmp(MICROTAN_DMP_SIZE, 0);
	const size_t length = file_size > 0 ? size_t(file_size) : 0;
	std::string text(length, '\0');
	if (length != 0 && image_file_read(image, &text[0], uint32_t(length)) != length)
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the hex file could not be read");
		return 1;
	}
	// Cuts the text at its first NUL, where the parsers would stop anyway.
	text.resize(std::strlen(text.c_str()));
	if (!text.empty() && text[0] == ':')
	{
		const int result = parse_intel_hex(dmp.data(), text.c_str());
		if (result != 0)
			return result;
	}
	else
		parse_zillion_hex(dmp.data(), text.c_str());
	// The vector's size is MICROTAN_DMP_SIZE, which selects the DMP branch.
	microtan_snapshot_copy(image->machine, dmp.data(), dmp.size());
	return 0;
}
