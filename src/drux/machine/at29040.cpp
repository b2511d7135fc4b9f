// at29040.cpp - the AT29C040A flash memory.
#include "at29040.h"

#include "emu/fileio.h"

#include <cstring>
#include <vector>

namespace {

// How much of the unlock sequence has been seen: nothing, 0xaa at 0x5555, or that followed by 0x55
// at 0x2aaa. In the last state a write to 0x5555 is taken as a command.
enum s_cmd_t
{
	s_cmd_0,
	s_cmd_1,
	s_cmd_2
};

enum s_pgm_t
{
	s_pgm_0,    // reading
	s_pgm_1,    // collecting the page
	s_pgm_2     // page closed, the write cycle runs
};

constexpr uint8_t FEEPROM_LOWER_LOCK = 0x01;
constexpr uint8_t FEEPROM_MODIFIED = 0x04;
constexpr uint32_t BOOT_BLOCK = 0x4000;
constexpr uint32_t PAGE_BYTES = 256;
// Wraps offsets into the chip, which works as long as AT29040_SIZE is a power of two.
constexpr uint32_t ADDRESS_MASK = AT29040_SIZE - 1;

struct at29c040_state
{
	uint8_t *  data_ptr;
	s_cmd_t    s_cmd;
	s_pgm_t    s_pgm;
	// Set by command 0x80. Chip erase and boot block lock need it, so each takes two full unlock
	// sequences.
	int        s_erase_armed;
	int        s_id_mode;
	uint8_t    s_flags;
	// Address of the last byte accepted. ADDRESS_MASK + 1, which no masked offset can equal, means
	// none has come yet.
	uint32_t   programming_last_offset;
	uint8_t    programming_buffer[PAGE_BYTES];
	emu_timer *programming_timer;
};

at29c040_state at29c040a[AT29040_CHIPS];

bool valid_id(int id)
{
	return id >= 0 && id < AT29040_CHIPS;
}

// Runs twice per page: first 150 microseconds after the last byte, to store the page and start a
// 10 ms write cycle, then at the end of that cycle to return to reading. If a locked-block write
// has ended the programming meanwhile, the state is s_pgm_0 and the collected bytes are dropped.
void at29c040a_programming_timer_callback(running_machine *, void *, int32_t param)
{
	at29c040_state *chip = &at29c040a[param];
	switch (chip->s_pgm)
	{
		case s_pgm_1:
			// no new byte in time: the page is written
			chip->s_pgm = s_pgm_2;
			timer_arm_once(chip->programming_timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 100), param);
			if (chip->data_ptr != nullptr)
				std::memcpy(chip->data_ptr + (chip->programming_last_offset & ~(PAGE_BYTES - 1)),
				            chip->programming_buffer, PAGE_BYTES);
			chip->s_flags |= FEEPROM_MODIFIED;
			break;
		case s_pgm_2:
			chip->s_pgm = s_pgm_0;
			break;
		default:
			break;
	}
}

} // anonymous namespace

void at29040_set_memory(int id, uint8_t *memory)
{
	if (valid_id(id))
		at29c040a[id].data_ptr = memory;
}

void at29040_init(running_machine *machine, int id)
{
	if (!valid_id(id))
		return;
	at29c040_state *chip = &at29c040a[id];
	// The memory pointer is set through at29040_set_memory beforehand and must survive the
	// clearing. The lock flag does not, so at29040_load belongs after this call.
	uint8_t *memory = chip->data_ptr;
	std::memset(static_cast<void *>(chip), 0, sizeof(*chip));
	chip->data_ptr = memory;
	chip->programming_timer = timer_alloc(machine, at29c040a_programming_timer_callback, nullptr, __FILE__, __LINE__,
	                                      "at29c040a_programming_timer_callback");
	// The callback indexes the chip array with this parameter unchecked, so a restored timer must
	// name an existing chip.
	timer_state_require_param(chip->programming_timer, 0, AT29040_CHIPS - 1, "the at29c040a timer's chip");
}

int at29040_is_dirty(int id)
{
	return valid_id(id) && (at29c040a[id].s_flags & FEEPROM_MODIFIED) != 0;
}

uint8_t at29040_read(int id, uint32_t offset)
{
	if (!valid_id(id))
		return 0xff;
	at29c040_state *chip = &at29c040a[id];
	offset &= ADDRESS_MASK;
	// ID mode comes before everything else and hides the array. Offset 2 reports the boot block
	// lock: 0xff locked, 0xfe open.
	if (chip->s_id_mode)
	{
		switch (offset)
		{
			case 0:  return 0x1f;
			case 1:  return 0xa4;
			case 2:  return (chip->s_flags & FEEPROM_LOWER_LOCK) ? 0xff : 0xfe;
			default: return 0x00;
		}
	}
	if (chip->s_pgm == s_pgm_2)
	{
		// data polling: bit 7 inverted while the write cycle runs
		const uint8_t last = chip->programming_buffer[chip->programming_last_offset & (PAGE_BYTES - 1)];
		// Bits 0-6 read as 0. If the last byte was 0x35, its bit 7 is 0 and the read gives 0x80;
		// software polls until the true byte appears.
		return uint8_t(~last & 0x80);
	}
	return chip->data_ptr != nullptr ? chip->data_ptr[offset] : 0xff;
}

void at29040_write(int id, uint32_t offset, uint8_t data)
{
	if (!valid_id(id))
		return;
	at29c040_state *chip = &at29c040a[id];
	offset &= ADDRESS_MASK;

	// A write that does not match the next step drops back to the start. Chip erase is aa, 55, 80,
	// aa, 55, 10: the first three arm it and the last three carry it out.
	if (chip->s_cmd == s_cmd_0 && offset == 0x5555 && data == 0xaa)
		chip->s_cmd = s_cmd_1;
	else if (chip->s_cmd == s_cmd_1 && offset == 0x2aaa && data == 0x55)
		chip->s_cmd = s_cmd_2;
	else if (chip->s_cmd == s_cmd_2 && offset == 0x5555)
	{
		chip->s_cmd = s_cmd_0;
		switch (data)
		{
			case 0x10:
				// the second half of the chip-erase sequence
				if (chip->s_erase_armed)
				{
					if (chip->data_ptr != nullptr)
						std::memset(chip->data_ptr, 0xff, AT29040_SIZE);
					chip->s_flags |= FEEPROM_MODIFIED;
				}
				chip->s_erase_armed = 0;
				break;
			case 0x40:
				if (chip->s_erase_armed)
					chip->s_flags |= FEEPROM_LOWER_LOCK;
				chip->s_erase_armed = 0;
				break;
			case 0x80:
				chip->s_erase_armed = 1;
				break;
			case 0x90:
				chip->s_id_mode = 1;
				break;
			case 0xa0:
				chip->s_pgm = s_pgm_1;
				chip->s_erase_armed = 0;
				chip->programming_last_offset = ADDRESS_MASK + 1;   // no byte yet
				break;
			case 0xf0:
				chip->s_id_mode = 0;
				break;
			default:
				chip->s_erase_armed = 0;
				break;
		}
	}
	else if (chip->s_pgm == s_pgm_1)
	{
		chip->s_cmd = s_cmd_0;
		if ((chip->s_flags & FEEPROM_LOWER_LOCK) && offset < BOOT_BLOCK)
		{
			// the locked boot block ends the programming unwritten
			chip->s_pgm = s_pgm_0;
			return;
		}
		// the first byte picks the page, whose other bytes keep their contents;
		// bytes for other pages are ignored
		if (chip->programming_last_offset > ADDRESS_MASK)
		{
			// Loading the old contents first lets a caller change a few bytes without losing the
			// rest of the page. A first byte at 0x12345 fixes the page 0x12300-0x123ff; a later
			// one for 0x12400 is ignored and does not restart the timer.
			std::memset(chip->programming_buffer, 0xff, PAGE_BYTES);
			if (chip->data_ptr != nullptr)
				std::memcpy(chip->programming_buffer, chip->data_ptr + (offset & ~(PAGE_BYTES - 1)), PAGE_BYTES);
		}
		else if ((offset & ~(PAGE_BYTES - 1)) != (chip->programming_last_offset & ~(PAGE_BYTES - 1)))
			return;
		chip->programming_buffer[offset & (PAGE_BYTES - 1)] = data;
		chip->programming_last_offset = offset;
		// Each accepted byte restarts the 150 microsecond wait. Dividing before multiplying keeps
		// the product within 64 bits.
		timer_arm_once(chip->programming_timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 150), id);
	}
	else
		chip->s_cmd = s_cmd_0;
}

int at29040_load(int id, _voxa_file *file)
{
	if (!valid_id(id) || at29c040a[id].data_ptr == nullptr || file == nullptr)
		return 1;
	at29c040_state *chip = &at29c040a[id];
	uint8_t head[2];
	if (voxa_file_read(file, head, 2) != 2 || head[0] != 0x00)
		return 1;
	// Read into a temporary first, so a short file leaves the chip's memory as it was. The result
	// is 0 on success and 1 on failure.
	std::vector<uint8_t> data(AT29040_SIZE);
	if (voxa_file_read(file, data.data(), AT29040_SIZE) != AT29040_SIZE)
		return 1;
	std::memcpy(chip->data_ptr, data.data(), AT29040_SIZE);
	// Takes the lock bit alone from the file and clears the modified flag, since memory now equals
	// the file.
	chip->s_flags = uint8_t((head[1] & FEEPROM_LOWER_LOCK) | (chip->s_flags & ~(FEEPROM_LOWER_LOCK | FEEPROM_MODIFIED)));
	return 0;
}

int at29040_save(int id, _voxa_file *file)
{
	if (!valid_id(id) || at29c040a[id].data_ptr == nullptr || file == nullptr)
		return 1;
	// The header is a zero byte, which at29040_load insists on, followed by the lock flag.
	const uint8_t head[2] = { 0x00, uint8_t(at29c040a[id].s_flags & FEEPROM_LOWER_LOCK) };
	if (voxa_file_write(file, head, 2) != 2)
		return 1;
	return voxa_file_write(file, at29c040a[id].data_ptr, AT29040_SIZE) == AT29040_SIZE ? 0 : 1;
}
