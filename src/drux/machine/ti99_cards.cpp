// ti99_cards.cpp - the console port hooks of the expansion side.
#include "ti99_cards.h"

#include "drux/machine/ti99_hsgpl.h"
#include "drux/machine/ti99_ide.h"
#include "drux/machine/ti99_mem.h"
#include "drux/machine/ti99_pcode.h"
#include "drux/machine/ti99_usbsm.h"
#include "drux/machine/ti99_peb.h"
#include "drux/machine/ti99_rs232.h"
#include "emu/devintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"

namespace {

// The extender of the running machine, found at start.
running_device *cart_device;

// Gives the cartridge hooks the device that cards_start looked up once; the machine argument is
// unused. Before start, or without an extender, the result is null, so reads give 0 and writes are
// dropped.
inline running_device *multicart(running_machine *)
{
	return cart_device;
}

// Uses the bus form of the extender call, which charges no cycles, unlike ti99_multicart_r with
// its 4: the console's handler has already taken the wait states.
uint16_t cart_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	running_device *mc = multicart(space->machine);
	return mc != nullptr ? ti99_multicart_bus_r(mc, offset, mem_mask) : 0;
}

void cart_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	running_device *mc = multicart(space->machine);
	if (mc != nullptr)
		ti99_multicart_bus_w(mc, offset, data, mem_mask);
}

uint8_t cart_cru_r(address_space *space, offs_t offset)
{
	running_device *mc = multicart(space->machine);
	return mc != nullptr ? ti99_multicart_cru_r(mc, offset) : 0;
}

void cart_cru_w(address_space *space, offs_t offset, uint8_t data)
{
	running_device *mc = multicart(space->machine);
	if (mc != nullptr)
		ti99_multicart_cru_w(mc, offset, data);
}

uint8_t cart_grom_r(running_machine *machine, offs_t port_offset)
{
	running_device *mc = multicart(machine);
	return mc != nullptr ? ti99_multicart_grom_r(mc, port_offset) : 0;
}

void cart_grom_w(running_machine *machine, offs_t port_offset, uint8_t data)
{
	running_device *mc = multicart(machine);
	if (mc != nullptr)
		ti99_multicart_grom_w(mc, port_offset, data);
}

void cards_start(running_machine *machine)
{
	cart_device = machine_find_device(machine, "ti99_multicart");
	ti99_peb_init();
	ti99_dsk_start(machine);
	ti99_ide_init(machine);
	usbsm_init(machine);
	hsgpl_init(machine);
}

void cards_reset(running_machine *machine)
{
	const ti99_console_state &c = ti99_console;
	// The box is reset first; which card resets follow depends on the settings in ti99_console.
	ti99_peb_reset(c.model == TI99_MODEL_SGCPU, ti99_peb_inta, nullptr);
	// The memory expansion is set up only for a 99/4 or 4A with a type up to TI99_XRAM_MYARC512,
	// an allocated RAM block and a CPU to take the program space from.
	if ((c.model == TI99_MODEL_4 || c.model == TI99_MODEL_4A) && c.xram_type <= TI99_XRAM_MYARC512 &&
	    c.xram_base != nullptr && machine->firstcpu != nullptr)
		ti99_mem_reset(device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM), c.xram_type,
		               reinterpret_cast<uint16_t *>(c.xram_base));
	if (c.has_usbsm)
		usbsm_reset(machine, c.model == TI99_MODEL_8);
	ti99_cards_reset_hsgpl(machine);
	if (c.has_pcode)
		pcode_reset(machine);
	// Without a "dsr" region the IDE, RS232 and disk controller resets are skipped; the cards
	// above do not depend on it.
	if (memory_region_base(machine, "dsr") == nullptr)
		return;
	if (c.has_ide)
		ti99_ide_reset(machine, c.model == TI99_MODEL_8);
	if (c.has_rs232)
		ti99_rs232_plug(machine);
	// A controller is reset only when its chip exists in the machine: wd179x for 1 and 2, smc92x4
	// for 3. Other numbers reset none.
	switch (c.disk_controller)
	{
		case 1:
			if (machine_find_device(machine, "wd179x") != nullptr)
				ti99_fdc_reset(machine);
			break;
		case 2:
			if (machine_find_device(machine, "wd179x") != nullptr)
				ti99_bwg_reset(machine);
			break;
		case 3:
			if (machine_find_device(machine, "smc92x4") != nullptr)
				ti99_hfdc_reset(machine);
			break;
		default: break;
	}
}

} // anonymous namespace

void ti99_cards_reset_hsgpl(running_machine *machine)
{
	if (!ti99_console.has_hsgpl)
		return;
	// The card is reset before its file is loaded, and a nonzero load result ends the run with
	// code 2.
	hsgpl_reset(machine);
	if (hsgpl_load_memcard(machine) != 0)
		fatal_error_code(machine, 2, "The HSGPL memory card file hsgpl.nv is short or corrupt\n");
}

void ti99_cards_set_hooks(ti99_port_hooks *hooks)
{
	hooks->peb_r = ti99_peb_dsr_r;
	hooks->peb_w = ti99_peb_dsr_w;
	hooks->peb_cru_r = ti99_4x_peb_cru_r;
	hooks->peb_cru_w = ti99_4x_peb_cru_w;
	hooks->cart_r = cart_r;
	hooks->cart_w = cart_w;
	hooks->cart_cru_r = cart_cru_r;
	hooks->cart_cru_w = cart_cru_w;
	hooks->cart_grom_r = cart_grom_r;
	hooks->cart_grom_w = cart_grom_w;
	// The cartridge hooks reach the extender only after this one has run, because it fills
	// cart_device.
	hooks->start = cards_start;
	hooks->reset = cards_reset;
}
