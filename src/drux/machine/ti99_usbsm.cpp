// ti99_usbsm.cpp - the USB-SmartMedia card.
#include "ti99_usbsm.h"

#include "drux/machine/smartmed.h"
#include "drux/machine/strataflash.h"
#include "drux/machine/ti99_peb.h"
#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/machine.h"

#include <vector>

namespace {

// Turns the box's byte accesses into word accesses to flash, RAM or the SmartMedia ports, choosing
// the target by window offset, flags and the page numbers set through the CRU. One byte of each
// pair moves the word between a latch and the target; the other touches just the latch. usbsm_init
// must come first, because it allocates the RAM, and usbsm_reset must follow the box's own reset
// so that the card is registered in the right mode.
constexpr int RAM_WORDS = 0x80000;   // 1 MB

std::vector<uint16_t> usbsm_ram;
int      usbsm_flags;
int      usbsm_flash_page;
int      usbsm_ram_page;
uint16_t usbsm_read_latch;
uint16_t usbsm_write_latch;
int      usbsm_byte_order;
bool     usbsm_flash_loaded;
running_device *smartmedia;

// The byte of a pair that moves the word: the odd one on reads and the even
// one on writes for byte order 0, the other way round for 1.
bool fetches(int offset) { return ((offset & 1) != 0) == (usbsm_byte_order == 0); }
bool stores(int offset) { return ((offset & 1) == 0) == (usbsm_byte_order == 0); }

uint32_t flash_offset(int offset)
{
	// A byte offset with bit 0 dropped: page 3 and offset 0x123 give 0x3122.
	return uint32_t(usbsm_flash_page) * 0x1000 + uint32_t(offset & 0x0ffe);
}

uint32_t ram_word(int offset)
{
	// The RAM window starts at byte 0x1000, which is word 0x800, hence the subtraction. Page 2 and
	// offset 0x1004 give word 4098. The highest page, 255, ends at word 0x7FFFF, the last one in
	// the RAM.
	return uint32_t(usbsm_ram_page) * 2048 + uint32_t((offset >> 1) - 0x800);
}

const ti99_peb_card_handlers usbsm_card = { usbsm_cru_r, usbsm_cru_w, usbsm_mem_r, usbsm_mem_w };

} // anonymous namespace

void usbsm_init(running_machine *machine)
{
	usbsm_ram.assign(RAM_WORDS, 0);
	strataflash_init(machine, 0);
	usbsm_flash_loaded = false;
	usbsm_flags = usbsm_flash_page = usbsm_ram_page = 0;
	usbsm_read_latch = usbsm_write_latch = 0;
	smartmedia = machine_find_device(machine, "smartmedia");
}

void usbsm_reset(running_machine *, int byte_order)
{
	ti99_peb_set_card_handlers(0x1600, &usbsm_card);
	usbsm_flags = usbsm_flash_page = usbsm_ram_page = 0;
	usbsm_byte_order = byte_order;
}

uint8_t usbsm_cru_r(running_machine *, int offset)
{
	// The status appears in every fourth byte; the others read 0.
	if (offset & 3)
		return 0;
	if (smartmedia == nullptr || !smartmedia_present(smartmedia))
		return 0xf3;
	return smartmedia_protected(smartmedia) ? 0x33 : 0xb3;
}

void usbsm_cru_w(running_machine *, int offset, int data)
{
	// The 32 bits repeat through the card's 128, so bit 37 acts as bit 5.
	const int bit = offset & 31;
	auto set = [data](int &field, int n) { field = data ? field | (1 << n) : field & ~(1 << n); };
	if (bit >= 24)
		return;
	if (bit >= 16)
		set(usbsm_ram_page, bit - 16);
	else if (bit >= 5)
		set(usbsm_flash_page, bit - 5);
	else if (bit >= 1)
		set(usbsm_flags, bit);
}

uint8_t usbsm_mem_r(running_machine *, int offset)
{
	offset &= 0x1fff;
	// For byte order 0, reading 0x1001 loads the word and 0x1000 then returns its high half.
	// Reading the even byte alone returns whatever the latch last held.
	if (fetches(offset))
	{
		if (offset < 0x1000)
		{
			// Flash is hidden while write mode is on, and its last 16 bytes also while the
			// SmartMedia ports are.
			if ((usbsm_flags & 0x10) || (offset >= 0xff0 && (usbsm_flags & 2)))
				usbsm_read_latch = 0;
			else
				usbsm_read_latch = strataflash_16_r(0, flash_offset(offset));
		}
		else if (offset >= 0x1ff0 && (usbsm_flags & 2))
			usbsm_read_latch = 0;
		else
			usbsm_read_latch = usbsm_ram[ram_word(offset)];
	}
	return (offset & 1) ? uint8_t(usbsm_read_latch) : uint8_t(usbsm_read_latch >> 8);
}

void usbsm_mem_w(running_machine *, int offset, uint8_t data)
{
	offset &= 0x1fff;
	if (offset & 1)
		usbsm_write_latch = uint16_t((usbsm_write_latch & 0xff00) | data);
	else
		usbsm_write_latch = uint16_t((usbsm_write_latch & 0x00ff) | (data << 8));
	if (!stores(offset))
		return;
	const uint16_t w = usbsm_write_latch;
	if (offset < 0x1000)
	{
		if (offset >= 0xff0 && (usbsm_flags & 2))
		{
			if (smartmedia == nullptr)
				return;
			// The ports take the even, high byte of the word: offset 0xFF2 gives 1, the address
			// port.
			switch ((offset >> 1) & 3)
			{
				case 0: smartmedia_data_w(smartmedia, uint8_t(w >> 8)); break;
				case 1: smartmedia_address_w(smartmedia, uint8_t(w >> 8)); break;
				case 2: smartmedia_command_w(smartmedia, uint8_t(w >> 8)); break;
				default: break;
			}
		}
		else if (usbsm_flags & 0x10)
			strataflash_16_w(0, flash_offset(offset), w);
		return;
	}
	if (offset >= 0x1ff0 && (usbsm_flags & 2))
		return;
	usbsm_ram[ram_word(offset)] = w;
}

void usbsm_nvram(running_machine *, _voxa_file *file, int read_or_write)
{
	if (read_or_write)
	{
		// A loaded chip is saved even if unchanged, so the file is not left empty.
		if (file != nullptr && (usbsm_flash_loaded || strataflash_is_dirty(0)))
			strataflash_save(0, file);
		return;
	}
	// Without contents to load, the chip stays as usbsm_init left it.
	if (file == nullptr || voxa_file_size(file) == 0)
		return;
	if (strataflash_load(0, file) != 0)
		logerror("usbsm: the flash file is not a StrataFlash image; the chip starts erased\n");
	else
		usbsm_flash_loaded = true;
}

uint16_t *usbsm_ram_words()
{
	return usbsm_ram.data();
}
