// intelflash.cpp - Intel/Sharp flash chips: erasing, status and the erase
// timer.
#include "emu/machine/intelflash.h"

#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Read array, read status and erasing have fixed numbers; the steps of the
// command sequences between them are this file's own.
enum
{
	FM_NORMAL     = 0,    // read array
	FM_READID     = 1,
	FM_READSTATUS = 2,
	FM_ERASESETUP = 3,    // 0x20 written
	FM_AMDUNLOCK1 = 4,    // 0xAA at 0x555
	FM_AMDUNLOCK2 = 5,    // then 0x55 at 0x2AA
	FM_AMDERASE1  = 6,    // then 0x80 at 0x555
	FM_AMDERASE2  = 7,    // then 0xAA at 0x555
	FM_AMDERASE3  = 8,    // then 0x55 at 0x2AA
	FM_PROGRAM    = 9,    // 0x40 or 0x10 written
	FM_ERASING    = 12
};

// Must stay a power of two, because erase_block() builds its alignment mask from it.
const uint32_t BLOCK_SIZE = 0x10000;

// State of one chip slot. A null data pointer marks a slot as not created, and flash_mode both
// selects what reads return and remembers how far a command sequence has got. The data may be the
// caller's memory or come from the machine's resource pool.
struct flash_chip
{
	running_machine *machine;
	uint32_t         size;
	uint8_t *        data;
	int              flash_mode;
	uint8_t          status;
	uint8_t          maker, device;
	emu_timer *      timer;
};

flash_chip chips[FLASH_CHIPS_MAX];

// Gate for every access after creation: it turns a bad number or an uncreated slot into a fatal
// error naming the caller, so the code behind it can use data unchecked.
flash_chip *chip_of(int chip, const char *who)
{
	if (chip < 0 || chip >= FLASH_CHIPS_MAX || chips[chip].data == nullptr)
		throw_fatalerror("%s: invalid flash chip %d", who, chip);
	return &chips[chip];
}

// A chip is gone with its machine's memory and timers.
void release_chips(running_machine *machine)
{
	// Resetting the whole slot makes chip_of() reject it again and clears its machine pointer, so
	// that a later machine registers its own exit callback.
	for (flash_chip &c : chips)
		if (c.machine == machine)
			c = flash_chip{};
}

// Ends the busy state according to the mode found when the timer fires, not the mode the erase
// began with. In any other mode it changes nothing.
TIMER_CALLBACK(erase_finished)
{
	flash_chip *c = static_cast<flash_chip *>(ptr);
	if (c->flash_mode == FM_READSTATUS)
		c->status = 0x80;
	else if (c->flash_mode == FM_ERASING)
		c->flash_mode = FM_NORMAL;
	(void)machine;
	(void)param;
}

// The range must lie within the array, as nothing is checked here. The mode passed in decides what
// the timer does later: FM_READSTATUS stays and turns ready, FM_ERASING falls back to read array.
void erase(flash_chip *c, uint32_t start, uint32_t length, uint8_t status, int mode, int seconds)
{
	std::memset(c->data + start, 0xff, length);
	c->status = status;
	c->flash_mode = mode;
	timer_arm_once(c->timer, attotime_make(seconds, 0), 0);
}

void erase_block(flash_chip *c, uint32_t offset, uint8_t status, int mode)
{
	// Wraps the offset into the chip, then rounds down to the block start. On a 2 MB chip offset
	// 0x234567 becomes 0x034567, then 0x030000. The wrap works because both sizes are powers of
	// two.
	erase(c, (offset & (c->size - 1)) & ~(BLOCK_SIZE - 1), BLOCK_SIZE, status, mode, 1);
}

} // namespace

void intelflash_init(running_machine *machine, int chip, int type, void *base)
{
	// The range is checked directly because chip_of() would also refuse a slot that has no data
	// yet.
	if (chip < 0 || chip >= FLASH_CHIPS_MAX)
		throw_fatalerror("intelflash_init: invalid flash chip %d", chip);
	uint32_t size;
	uint8_t maker, device;
	switch (type)
	{
		case 2: size = 0x200000; maker = 0x04; device = 0xad; break;
		case 3: size = 0x100000; maker = 0x89; device = 0xa2; break;
		default: throw_fatalerror("intelflash_init: unknown flash type %d", type);
	}

	// Only the machine's first chip registers the callback, which then releases all of its slots.
	// The scan has to come before this slot's machine is set, or it would find itself and never
	// register.
	bool registered = false;
	for (const flash_chip &other : chips)
		registered = registered || other.machine == machine;
	if (!registered)
		add_exit_callback(machine, release_chips);

	flash_chip *c = &chips[chip];
	c->machine = machine;
	c->size = size;
	c->maker = maker;
	c->device = device;
	c->data = static_cast<uint8_t *>(base);
	if (c->data == nullptr)
	{
		c->data = resource_pool_alloc_array<uint8_t>(machine, size, __FILE__, __LINE__);
		std::memset(c->data, 0xff, size);
	}
	c->flash_mode = FM_NORMAL;
	c->status = 0x80;
	// The timer keeps a pointer to the slot, which stays valid because the slots are a static
	// array.
	c->timer = timer_alloc(machine, erase_finished, c, __FILE__, __LINE__, "erase_finished");
}

uint32_t intelflash_read(int chip, uint32_t offset)
{
	const flash_chip *c = chip_of(chip, "intelflash_read");
	switch (c->flash_mode)
	{
		case FM_READSTATUS:
		case FM_ERASESETUP:
		case FM_ERASING:
			return c->status;
		case FM_READID:
			return (offset & 1) ? c->device : c->maker;
		// Half-finished command sequences other than the 0x20 erase setup still read as the array.
		default:
			return c->data[offset & (c->size - 1)];
	}
}

void intelflash_write(int chip, uint32_t offset, uint32_t data)
{
	flash_chip *c = chip_of(chip, "intelflash_write");
	const uint8_t command = uint8_t(data);
	const uint32_t address = offset & 0xffff;

	// One step of the AMD sequence: on to the next mode, or back to read array.
	auto step = [c](bool expected, int next) { c->flash_mode = expected ? next : FM_NORMAL; };

	switch (c->flash_mode)
	{
		case FM_ERASESETUP:
			if (command == 0xd0)
				erase_block(c, offset, 0x00, FM_READSTATUS);
			else
				c->flash_mode = FM_NORMAL;
			break;

		case FM_PROGRAM:
			// Programming can only turn 1 bits into 0: 0xF0 programmed with 0x3C leaves 0x30.
			// Getting a 1 back takes an erase.
			c->data[offset & (c->size - 1)] &= command;
			c->status = 0x80;
			c->flash_mode = FM_READSTATUS;
			break;

		case FM_AMDUNLOCK1: step(command == 0x55 && address == 0x2aa, FM_AMDUNLOCK2); break;
		case FM_AMDUNLOCK2: step(command == 0x80 && address == 0x555, FM_AMDERASE1); break;
		case FM_AMDERASE1:  step(command == 0xaa && address == 0x555, FM_AMDERASE2); break;
		case FM_AMDERASE2:  step(command == 0x55 && address == 0x2aa, FM_AMDERASE3); break;

		case FM_AMDERASE3:
			// The sector erase takes its target from the offset of this very write, so no command
			// address is compared; the chip erase does compare one.
			if (command == 0x30)
				erase_block(c, offset, 0x08, FM_ERASING);
			else if (command == 0x10 && address == 0x555)
				erase(c, 0, c->size, 0x08, FM_ERASING, 17);
			else
				c->flash_mode = FM_NORMAL;
			break;

		// Reached in read array, read identifier, read status and erasing. Unrecognised bytes, and
		// 0xAA at another address, leave the mode as it is.
		default:
			switch (command)
			{
				case 0xff:
				case 0xf0: c->flash_mode = FM_NORMAL; break;
				case 0x70: c->flash_mode = FM_READSTATUS; break;
				case 0x50: c->status = 0x80; break;
				case 0x90: c->flash_mode = FM_READID; break;
				case 0x40:
				case 0x10: c->flash_mode = FM_PROGRAM; break;
				case 0x20: c->flash_mode = FM_ERASESETUP; break;
				case 0xaa:
					if (address == 0x555)
						c->flash_mode = FM_AMDUNLOCK1;
					break;
			}
			break;
	}
}

void *intelflash_getmemptr(int chip)
{
	return chip_of(chip, "intelflash_getmemptr")->data;
}

void intelflash_nvram(int chip, _voxa_file *file, int read_or_write)
{
	flash_chip *c = chip_of(chip, "intelflash_nvram");
	if (file == nullptr)
		return;
	if (read_or_write)
	{
		if (voxa_file_write(file, c->data, c->size) != c->size)
			logerror("intelflash: chip %d not saved whole\n", chip);
		return;
	}
	const uint32_t got = voxa_file_read(file, c->data, c->size);
	if (got != c->size)
	{
		// a short file leaves no byte of the old contents behind it
		logerror("intelflash: chip %d: the NVRAM file gave %u of %u bytes\n", chip, unsigned(got), unsigned(c->size));
		std::memset(static_cast<uint8_t *>(c->data) + got, 0, c->size - got);
	}
}
