// z80bin.cpp - the Z80 binary quickload.
#include "z80bin.h"

#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/inptport.h"

#include <cstdio>
#include <cstring>

namespace {

// Sets the image error and shows the message; the load fails.
int z80bin_fail(running_device *image, const char *message, bool leading_space)
{
	// The message goes in as an argument of the format, not as the format itself, because the
	// mid-data failure puts the file's own name in it and a "%" there would otherwise be read as a
	// conversion. The result 1 lets callers return this call directly.
	image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, message);
	image_message(image, leading_space ? " %s" : "%s", message);
	return 1;
}

} // anonymous namespace

// Reads the file strictly in order after one seek. Data is written as it is read, so a file that
// ends early leaves its first bytes in memory although the load fails.
int z80bin_load(running_device *image, const char *, int)
{
	char pgmname[256];
	image_file_seek(image, 7, SEEK_SET);

	int length = 0;
	for (;;)
	{
		uint8_t ch;
		// A failed read becomes FF, so a real FF byte in the name fails with the same message.
		if (image_file_read(image, &ch, 1) != 1)
			ch = 0xff;
		if (ch == 0x1a)
			break;
		// Zero bytes are dropped and do not count towards the length.
		if (ch == 0x00)
			continue;
		if (ch == 0xff)
			return z80bin_fail(image, "Unexpected EOF while getting file name", true);
		// Index 255 is kept for the terminator: a 255-character name passes if 0x1A comes next.
		if (length == 255)
			return z80bin_fail(image, "File name too long", true);
		pgmname[length++] = char(ch);
	}
	pgmname[length] = 0;

	uint8_t header[6];
	if (image_file_read(image, header, 6) != 6)
		return z80bin_fail(image, "Unexpected EOF while getting file size", true);
	const uint16_t exec_addr = uint16_t(header[0] | (header[1] << 8));
	const uint16_t start_addr = uint16_t(header[2] | (header[3] << 8));
	const uint16_t end_addr = uint16_t(header[4] | (header[5] << 8));
	// an end below the start wraps round the 64 KB (one below it: no data);
	// 0000-FFFF is all of them
	const uint32_t size =
		end_addr >= start_addr ? uint32_t(end_addr - start_addr + 1) : uint16_t(end_addr - start_addr + 1);

	image_message(image, " %s\nsize=%04X : start=%04X : end=%04X : exec=%04X", pgmname, unsigned(size), start_addr,
	              end_addr, exec_addr);

	running_device *cpu = machine_find_device(image->machine, "maincpu");
	address_space *space = cpu != nullptr ? device_get_space(cpu, ADDRESS_SPACE_PROGRAM) : nullptr;
	if (space == nullptr)
		return z80bin_fail(image, "The system has no \"maincpu\" program space to load into", false);
	for (uint32_t i = 0; i < size; i++)
	{
		// The cast wraps the address: start FFFE with end 0001 gives size 4 and writes FFFE, FFFF,
		// 0000, 0001.
		const uint16_t address = uint16_t(start_addr + i);
		uint8_t data;
		if (image_file_read(image, &data, 1) != 1)
		{
			// A 255-character name, 43 more characters and the terminator need 299 bytes.
			char message[320];
			std::snprintf(message, sizeof(message), "%s: Unexpected EOF while writing byte to %04X", pgmname, address);
			return z80bin_fail(image, message, false);
		}
		space->accessors.write_byte(space, address, data);
	}

	// An execute address of FFFF means nothing is started: neither the callback nor the PC write
	// below happens.
	if (exec_addr != 0xffff)
	{
		const input_port_config *port = tagged_list_find(image->machine->portlist, "CONFIG");
		const uint32_t config = port != nullptr ? input_port_read_direct(port) : 0xff;
		const int autorun = int(config & 1);
		const z80bin_config *inline_config = static_cast<const z80bin_config *>(image->baseconfig->inline_config);
		// A driver callback replaces the PC write entirely and is called even with autorun 0, so
		// it must test that itself.
		if (inline_config->execute != nullptr)
			(*inline_config->execute)(image->machine, start_addr, end_addr, exec_addr, autorun);
		else if (autorun)
			cpu_write_register(cpu, CPUINFO_REGISTER + REG_GENPC, exec_addr);
	}
	return 0;
}

void z80bin_quickload_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// The size must cover the whole z80bin_config, since the configuration macro stores
		// execute behind the base part.
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(z80bin_config); break;
		case DEVICE_INFO_DEVICE_SPECIFIC_FCT: info->f = reinterpret_cast<genf>(z80bin_load); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/z80bin.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:      std::strcpy(info->s, "bin"); break;
		default:                              quickload_get_info(device, state, info); break;
	}
}
