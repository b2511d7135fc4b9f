// ti99_pcode.cpp - the P-code card.
#include "ti99_pcode.h"

#include "drux/machine/ti99_peb.h"
#include "emu/cpuexec.h"
#include "emu/machine.h"

#include <cstdint>

namespace {

// Serves a card window with a fixed 4 KiB ROM, a second 4 KiB switched between two banks by CRU,
// and GROM ports near the top. GROM reads are prefetched: setting the address fills a buffer, and
// a data read returns it and refills it. Reset must find the memory before the handlers are
// registered.
uint8_t *pcode_rom0;
uint8_t *pcode_rom1[2];
uint8_t *pcode_grom;
running_device *pcode_cpu;

int pcode_bank;
uint16_t pcode_grom_address;
uint8_t pcode_grom_buffer;
bool pcode_raddr_lsb, pcode_waddr_lsb;

void grom_wait()
{
	if (pcode_cpu != nullptr)
		cpu_adjust_remaining_cycles(pcode_cpu, -4);
}

// The counter runs within an 8 KiB GROM.
void fetch()
{
	const uint16_t a = pcode_grom_address;
	pcode_grom_buffer = pcode_grom[a];
	// The top three bits stay fixed, so after 0x3FFF comes 0x2000.
	pcode_grom_address = uint16_t(((a + 1) & 0x1fff) | (a & 0xe000));
}

uint8_t pcode_cru_r(running_machine *, int) { return 0; }

void pcode_cru_w(running_machine *, int offset, int data)
{
	if (offset == 0x40)
		pcode_bank = data != 0;
}

uint8_t pcode_mem_r(running_machine *, int offset)
{
	offset &= 0x1fff;
	if (offset < 0x1000)
		return pcode_rom0[offset];
	switch (offset)
	{
		case 0x1bfc:
		{
			grom_wait();
			// This byte was fetched earlier; the refill prepares the next read.
			const uint8_t v = pcode_grom_buffer;
			fetch();
			pcode_raddr_lsb = pcode_waddr_lsb = false;
			return v;
		}
		case 0x1bfe:
		{
			grom_wait();
			pcode_waddr_lsb = false;
			// Gives the high byte first. After a fetch the counter is already one past the
			// buffered byte.
			const uint8_t v = pcode_raddr_lsb ? uint8_t(pcode_grom_address) : uint8_t(pcode_grom_address >> 8);
			pcode_raddr_lsb = !pcode_raddr_lsb;
			return v;
		}
		// The write-side port addresses read 0 instead of showing the ROM beneath.
		case 0x1ffc:
		case 0x1ffe:
			return 0;
		default:
			return pcode_rom1[pcode_bank][offset - 0x1000];
	}
}

void pcode_mem_w(running_machine *, int offset, uint8_t data)
{
	if ((offset & 0x1fff) != 0x1ffe)
		return;
	grom_wait();
	pcode_raddr_lsb = false;
	// The high byte alone fetches nothing. Writing 0x20 and then 0x00 buffers the byte at 0x2000
	// and leaves the counter at 0x2001.
	if (!pcode_waddr_lsb)
	{
		pcode_grom_address = uint16_t((data << 8) | (pcode_grom_address & 0xff));
		pcode_waddr_lsb = true;
		return;
	}
	pcode_grom_address = uint16_t((pcode_grom_address & 0xff00) | data);
	fetch();
	pcode_waddr_lsb = false;
}

const ti99_peb_card_handlers pcode_handlers = { pcode_cru_r, pcode_cru_w, pcode_mem_r, pcode_mem_w };

} // anonymous namespace

void pcode_reset(running_machine *machine)
{
	uint8_t *dsr = memory_region_base(machine, "dsr");
	// The limit is the end of the 64 KiB GROM area at 0xAF800. Returning here also skips
	// registration, as the handlers do not check their pointers.
	if (dsr == nullptr || memory_region_size(machine, "dsr") < 0xbf800)
		return;
	pcode_rom0 = dsr + 0xac800;
	pcode_rom1[0] = dsr + 0xad800;
	pcode_rom1[1] = dsr + 0xae800;
	pcode_grom = dsr + 0xaf800;
	pcode_cpu = machine_find_device(machine, "maincpu");
	pcode_bank = 0;
	pcode_grom_address = 0;
	ti99_peb_set_card_handlers(0x1f00, &pcode_handlers);
}
