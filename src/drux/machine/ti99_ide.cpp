// ti99_ide.cpp - the IDE card with its clock.
#include "ti99_ide.h"

#include "drux/machine/ti99_peb.h"
#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"

namespace {

// Presents an IDE controller, a clock and paged RAM through one 8 KiB window. The CRU latch and
// the page register decide whether an offset reaches a device register or RAM, and in which page.
// IDE data is 16 bits wide but the window moves bytes, so a shared latch holds the word between
// the two halves. Init must find the RAM and devices before accesses can reach them, and reset
// registers the card and clears its mapping.
constexpr uint32_t RAM_OFFSET = 0x2b800;
constexpr uint32_t RAM_BYTES = 0x80000;

enum : uint8_t { CRU_LATCH = 0x04, CRU_PAGED = 0x08, CRU_PROTECT = 0x20, CRU_IRQ_ON = 0x40, CRU_RESET_N = 0x80 };

uint8_t *ide_ram;
running_device *ide_dev;
running_device *rtc_dev;
uint8_t  ide_cru;
bool     ide_sram_map;
int      ide_page;
uint16_t ide_latch;
bool     ide_swap;
bool     ide_irq;
bool     rtc_irq;

void ide_interrupt(running_device *device, int state)
{
	// Recorded even while disabled, so that enabling the interrupt later can raise one already
	// pending.
	ide_irq = state != 0;
	if (ide_cru & CRU_IRQ_ON)
		ti99_peb_set_ila_bit(device->machine, 8, state);
}

void rtc_interrupt(running_device *device, int state)
{
	rtc_irq = state != 0;
	ti99_peb_set_ila_bit(device->machine, 9, state);
}

bool io_area(int offset) { return offset <= 0xff && !ide_sram_map; }

uint32_t ram_offset(int offset)
{
	// With page 3, offset 0x1010 maps to 0x7010, while 0x0010 stays in page 0 unless CRU_PAGED is
	// set.
	if (offset > 0x0fff || (ide_cru & CRU_PAGED))
		return uint32_t(ide_page) * 0x2000 + uint32_t(offset);
	return uint32_t(offset);
}

const ti99_peb_card_handlers ide_card = { ti99_ide_cru_r, ti99_ide_cru_w, ti99_ide_mem_r, ti99_ide_mem_w };

} // anonymous namespace

const ide_config ti99_ide_config = { ide_interrupt, "idehd0" };
const rtc65271_config ti99_ide_rtc_config = { rtc_interrupt };

void ti99_ide_init(running_machine *machine)
{
	uint8_t *dsr = memory_region_base(machine, "dsr");
	ide_ram = dsr != nullptr && memory_region_size(machine, "dsr") >= RAM_OFFSET + RAM_BYTES ? dsr + RAM_OFFSET : nullptr;
	ide_dev = machine_find_device(machine, "ide");
	rtc_dev = machine_find_device(machine, "ide_rtc");
	ide_irq = rtc_irq = false;
}

void ti99_ide_reset(running_machine *, int swap)
{
	ti99_peb_set_card_handlers(0x1000, &ide_card);
	ide_page = 0;
	ide_sram_map = false;
	ide_cru = 0;
	ide_swap = swap != 0;
}

uint8_t ti99_ide_cru_r(running_machine *, int offset)
{
	if (offset != 0)
		return 0;
	return uint8_t((ide_irq ? 0 : 1) | (rtc_irq ? 0 : 4) | 8 | (ide_cru & 0x30));
}

void ti99_ide_cru_w(running_machine *machine, int offset, int data)
{
	const int bit = offset & 7;
	if (bit == 0)
		return;
	if (bit == 1)
	{
		// Kept apart from ide_cru, so this bit never shows in the latch.
		ide_sram_map = data != 0;
		return;
	}
	ide_cru = data ? uint8_t(ide_cru | (1 << bit)) : uint8_t(ide_cru & ~(1 << bit));
	// Enabling passes on a pending interrupt; disabling drops the line.
	if (bit == 6)
		ti99_peb_set_ila_bit(machine, 8, (ide_cru & CRU_IRQ_ON) && ide_irq);
	// Tested after a write to either bit, so the two may be set up in any order.
	if ((bit == 6 || bit == 7) && (ide_cru & (CRU_IRQ_ON | CRU_RESET_N)) == CRU_IRQ_ON && ide_dev != nullptr)
		device_call_reset(ide_dev);
}

uint8_t ti99_ide_mem_r(running_machine *, int offset)
{
	offset &= 0x1fff;
	if (io_area(offset))
	{
		switch ((offset >> 5) & 3)
		{
			case 0:
				if (rtc_dev == nullptr)
					return 0;
				// Bit 7 matters only here: 0x80 and above reach the page register.
				return rtc65271_xram_r(rtc_dev, offset < 0x80 ? offset & 0x1f : 0x20);
			case 1: return rtc_dev != nullptr ? rtc65271_rtc_r(rtc_dev, (offset >> 4) & 1) : 0;
			default:
				// The first byte of a pair fetches the word and the second comes from the latch.
				// Unswapped, the odd byte goes first; swapped, the even one.
				if (((offset & 1) != 0) != ide_swap)
					ide_latch = (offset & 0x10) || ide_dev == nullptr
					                ? 0
					                : ide_bus_read(ide_dev, ((offset >> 5) & 3) == 3, (offset >> 1) & 7);
				return (offset & 1) ? uint8_t(ide_latch >> 8) : uint8_t(ide_latch);
		}
	}
	return ide_ram != nullptr ? ide_ram[ram_offset(offset)] : 0;
}

void ti99_ide_mem_w(running_machine *, int offset, uint8_t data)
{
	offset &= 0x1fff;
	// Happens before the store, so the byte lands in the new page. A write to 0x1006 selects page
	// 3 and goes to 0x7006.
	if (ide_cru & CRU_LATCH)
		ide_page = (offset >> 1) & 0x3f;
	if (io_area(offset))
	{
		switch ((offset >> 5) & 3)
		{
			case 0:
				if (rtc_dev != nullptr)
					rtc65271_w(rtc_dev, 1, offset < 0x80 ? offset & 0x1f : 0x20, data);
				return;
			case 1:
				if (rtc_dev != nullptr)
					rtc65271_w(rtc_dev, 0, (offset >> 4) & 1, data);
				return;
			default:
				if (offset & 1)
					ide_latch = uint16_t((ide_latch & 0x00ff) | (data << 8));
				else
					ide_latch = uint16_t((ide_latch & 0xff00) | data);
				// The second byte sends the word. Unswapped, 0x12 at the odd offset and then 0x34
				// at the even one send 0x1234.
				if (((offset & 1) == 0) != ide_swap && ide_dev != nullptr)
					ide_bus_write(ide_dev, ((offset >> 5) & 3) == 3, (offset >> 1) & 7, ide_latch);
				return;
		}
	}
	// Write protection covers the RAM only; device writes have already returned.
	if ((ide_cru & CRU_PROTECT) || ide_ram == nullptr)
		return;
	ide_ram[ram_offset(offset)] = data;
}
