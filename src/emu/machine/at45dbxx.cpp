// at45dbxx.cpp - the AT45DB041 serial data flash.
#include "emu/machine/at45dbxx.h"

#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"

#include <cstring>

namespace {

// Emulates a serial flash chip at pin level, with a main array of pages and one page-sized buffer.
// While CS is low, rising SCK edges take in SI, and each eighth one hands a byte to byte_in, which
// collects opcode and address and then starts a read or fills the buffer; falling edges put the
// reply on SO. Copies between buffer and array wait in command_end until CS rises. All of this
// runs on one state block, in which page and pos are the shared cursor of reads and writes.
struct at45dbxx_state
{
	uint8_t *data;                        // AT45DB041_SIZE bytes
	uint8_t  buffer[AT45DB041_PAGE_SIZE];
	int32_t  cs, sck, si, so;
	uint8_t  shift;                       // bits coming in
	uint8_t  bits;
	uint8_t  cmd[8];                      // opcode and the bytes after it
	uint32_t count;                       // bytes taken since CS fell
	uint8_t  out;                         // byte going out
	uint8_t  out_bits;                    // its bits left to send
	uint32_t page, pos;                   // where reads and writes go
};

at45dbxx_state *get_token(running_device *device)
{
	return static_cast<at45dbxx_state *>(device->token);
}

// The same on each read: copies finish within the CS edge, so no work is ever left pending.
constexpr uint8_t STATUS = 0x9c;

// How many bytes a read opcode takes before data flows; 0 for writes and
// for opcodes that send nothing.
uint32_t read_header(uint8_t op)
{
	switch (op)
	{
		// The opcode, three address bytes and four more that are stored but not used.
		case 0x52: case 0xd2: case 0x68: case 0xe8: return 8;
		case 0x54: case 0xd4: return 5;
		case 0x57: case 0xd7: return 1;
		default: return 0;
	}
}

void set_address(at45dbxx_state *chip)
{
	const uint32_t a = uint32_t(chip->cmd[1]) << 16 | uint32_t(chip->cmd[2]) << 8 | chip->cmd[3];
	// The mask works as a wrap only while AT45DB041_PAGES is a power of two. Address bytes 00 06
	// 05 make 0x605, which is page 3, position 5.
	chip->page = (a >> 9) & (AT45DB041_PAGES - 1);
	chip->pos = a & 0x1ff;
	// Nine bits reach up to 511; a position past the page end becomes 0, so that indexing stays
	// within the page and the buffer.
	if (chip->pos >= AT45DB041_PAGE_SIZE)
		chip->pos = 0;
}

// The next byte a read sends.
uint8_t next_out(at45dbxx_state *chip)
{
	const uint8_t op = chip->cmd[0];
	if (op == 0x57 || op == 0xd7)
		return STATUS;
	uint8_t value;
	if (op == 0x54 || op == 0xd4)
		value = chip->buffer[chip->pos];
	else
		value = chip->data[chip->page * AT45DB041_PAGE_SIZE + chip->pos];
	// Only 0x68 and 0xe8 run on into the next page, and from the last page to page 0; the other
	// reads start the same page or the buffer over.
	if (++chip->pos == AT45DB041_PAGE_SIZE)
	{
		chip->pos = 0;
		if (op == 0x68 || op == 0xe8)
			chip->page = (chip->page + 1) & (AT45DB041_PAGES - 1);
	}
	return value;
}

void byte_in(at45dbxx_state *chip, uint8_t value)
{
	// Bytes past the eighth are counted but not stored, so a long data phase cannot overrun cmd.
	if (chip->count < sizeof(chip->cmd))
		chip->cmd[chip->count] = value;
	chip->count++;
	const uint8_t op = chip->cmd[0];
	if (chip->count == 1)
	{
		switch (op)
		{
			case 0x52: case 0xd2: case 0x68: case 0xe8: case 0x54: case 0xd4: case 0x57: case 0xd7:
			case 0x53: case 0x84: case 0x83: case 0x88: case 0x82:
				break;
			default:
				logerror("at45dbxx: opcode %02X ignored\n", unsigned(op));
				break;
		}
	}
	// The fourth byte completes the address. It is decoded just once, because from here on pos
	// moves with the data.
	if (chip->count == 4)
		set_address(chip);
	const uint32_t header = read_header(op);
	// Bytes from SI are still counted during a read, and the equality makes this happen once per
	// command. The falling edge that follows sends the first bit.
	if (header != 0 && chip->count == header)
	{
		chip->out = next_out(chip);
		chip->out_bits = 8;
	}
	// Data starts with the fifth byte and wraps within the buffer; the array is not touched yet.
	if ((op == 0x84 || op == 0x82) && chip->count > 4)
	{
		chip->buffer[chip->pos] = value;
		if (++chip->pos == AT45DB041_PAGE_SIZE)
			chip->pos = 0;
	}
}

// CS rising ends the command; the transfers and programs take effect here.
void command_end(at45dbxx_state *chip)
{
	// With fewer than four bytes set_address has not run, and page would still be that of an
	// earlier command.
	if (chip->count < 4)
		return;
	uint8_t *page = chip->data + chip->page * AT45DB041_PAGE_SIZE;
	switch (chip->cmd[0])
	{
		case 0x53: std::memcpy(chip->buffer, page, AT45DB041_PAGE_SIZE); break;
		// The whole page is replaced, including buffer bytes this command did not write. 0x84 has
		// no case here, as it only fills the buffer.
		case 0x83: case 0x88: case 0x82: std::memcpy(page, chip->buffer, AT45DB041_PAGE_SIZE); break;
		default: break;
	}
}

void at45dbxx_start(running_device *device)
{
	at45dbxx_state *chip = get_token(device);
	chip->data = resource_pool_alloc_array<uint8_t>(device->machine, AT45DB041_SIZE, __FILE__, __LINE__);
	std::memset(chip->data, 0xff, AT45DB041_SIZE);
	std::memset(chip->buffer, 0xff, sizeof(chip->buffer));
	chip->cs = 1;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	const struct { const char *name; void *field; uint32_t size; uint32_t count; } entries[] = {
		{ "at45dbxx->data", chip->data, 1, AT45DB041_SIZE },
		{ "at45dbxx->buffer", chip->buffer, 1, AT45DB041_PAGE_SIZE },
		{ "at45dbxx->cs", &chip->cs, 4, 1 },
		{ "at45dbxx->sck", &chip->sck, 4, 1 },
		{ "at45dbxx->si", &chip->si, 4, 1 },
		{ "at45dbxx->so", &chip->so, 4, 1 },
		{ "at45dbxx->shift", &chip->shift, 1, 1 },
		{ "at45dbxx->bits", &chip->bits, 1, 1 },
		{ "at45dbxx->cmd", chip->cmd, 1, 8 },
		{ "at45dbxx->count", &chip->count, 4, 1 },
		{ "at45dbxx->out", &chip->out, 1, 1 },
		{ "at45dbxx->out_bits", &chip->out_bits, 1, 1 },
		{ "at45dbxx->page", &chip->page, 4, 1 },
		{ "at45dbxx->pos", &chip->pos, 4, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, e.count, __FILE__, __LINE__);
	// a command under way reads and writes at them without setting them again
	state_require_index(device->machine, chip->page, AT45DB041_PAGES, "the at45db041's page");
	state_require_index(device->machine, chip->pos, AT45DB041_PAGE_SIZE, "the at45db041's buffer position");
}

void at45dbxx_reset(running_device *device)
{
	at45dbxx_state *chip = get_token(device);
	// Set directly, without command_end, so a command cut off by reset programs nothing. The array
	// and the buffer keep their contents.
	chip->cs = 1;
	chip->so = 0;
	chip->count = 0;
	chip->bits = 0;
	chip->out_bits = 0;
}

} // anonymous namespace

void at45dbxx_pin_cs(running_device *device, int level)
{
	at45dbxx_state *chip = get_token(device);
	level = level ? 1 : 0;
	if (level == chip->cs)
		return;
	// This relies on cmd and count, which are cleared only when CS falls again.
	if (level)
		command_end(chip);
	else
	{
		std::memset(chip->cmd, 0, sizeof(chip->cmd));
		chip->count = 0;
		chip->bits = 0;
		chip->shift = 0;
		chip->out_bits = 0;
	}
	chip->so = 0;
	chip->cs = level;
}

void at45dbxx_pin_sck(running_device *device, int level)
{
	at45dbxx_state *chip = get_token(device);
	level = level ? 1 : 0;
	if (!chip->cs && level != chip->sck)
	{
		if (level)
		{
			// The first bit in ends up as bit 7 after eight shifts.
			chip->shift = uint8_t(chip->shift << 1 | chip->si);
			if (++chip->bits == 8)
			{
				chip->bits = 0;
				byte_in(chip, chip->shift);
			}
		}
		else if (chip->out_bits != 0)
		{
			// Bit 7 goes first. Once the eighth bit is out the next byte is fetched at once, so
			// pos runs ahead of what has been sent.
			chip->so = (chip->out >> 7) & 1;
			chip->out = uint8_t(chip->out << 1);
			if (--chip->out_bits == 0 && read_header(chip->cmd[0]) != 0)
			{
				chip->out = next_out(chip);
				chip->out_bits = 8;
			}
		}
	}
	// Followed even while CS is high, so the first edge after CS falls is judged against the true
	// level.
	chip->sck = level;
}

void at45dbxx_pin_si(running_device *device, int level)
{
	get_token(device)->si = level ? 1 : 0;
}

int at45dbxx_pin_so(running_device *device)
{
	const at45dbxx_state *chip = get_token(device);
	return chip->cs ? 0 : chip->so;
}

void at45dbxx_load(running_device *device, voxa_file *file)
{
	logerror("at45dbxx_load (%p)\n", static_cast<void *>(device));
	// Goes straight into the array; the buffer and any command under way are left as they are.
	voxa_file_read(file, get_token(device)->data, AT45DB041_SIZE);
}

void at45dbxx_save(running_device *device, voxa_file *file)
{
	logerror("at45dbxx_save (%p)\n", static_cast<void *>(device));
	voxa_file_write(file, get_token(device)->data, AT45DB041_SIZE);
}

uint8_t *at45dbxx_get_base(running_device *device)
{
	// This is the live array, not a copy: a write through it skips the buffer and shows up in
	// later reads. It comes from the machine's resource pool, so callers must not free it.
	return get_token(device)->data;
}

void at45db041_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// The size has to be that of the struct get_token casts to. States without a case leave
		// info as it came.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(at45dbxx_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(at45dbxx_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(at45dbxx_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "AT45DB041"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Atmel DataFlash"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/machine/at45dbxx.cpp"); break;
	}
}
