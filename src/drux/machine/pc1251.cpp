// pc1251.cpp - the PC-1251 family (PC-1245 to PC-1261): port wiring,
// keyboard scan, power-up window and NVRAM image.
#include "drux/drivers/pocketc.h"
#include "drux/machine/pocketc.h"

#include "emu/inptport.h"
#include "emu/machine.h"

// Latches the bytes the CPU writes to ports A and B and uses them as keyboard column selects when
// port A is read; a port B read returns its own latch with the MODE switches mixed in. These
// callbacks are handed over through pc1251_config and share one static latch set, which driver
// init clears before it arms the power-up window.
static pocketc_latches pc1251;

pocketc_latches &pc1251_latches() { return pc1251; }

static void pc1251_outa(running_device *, uint8_t data) { pc1251.outa = data; }
static void pc1251_outb(running_device *, uint8_t data) { pc1251.outb = data; }
static void pc1251_outc(running_device *, uint8_t) {}
static int pc1251_brk(running_device *device) { return input_port_read(device->machine, "EXTRA") & 0x01; }
static int pc1251_reset(running_device *device) { return input_port_read(device->machine, "EXTRA") & 0x02; }

// outb bits 0-2 select KEY0-KEY2, outa bits 0-6 KEY3-KEY9; KEY0 carries
// bit 1 during the power-up second.
uint8_t pc1251_ina(running_device *device)
{
	running_machine *machine = device->machine;
	uint8_t data = pocketc_scan(machine, pc1251.outa, pc1251.outb, 3, 0);
	if ((pc1251.outb & 0x01) && pc1251.power_up)
		data |= 0x02;
	// Takes the byte built so far as its starting value, so the outb columns and the power-up bit
	// must already be in data.
	return pocketc_scan(machine, data, pc1251.outa, 7, 3);
}

uint8_t pc1251_inb(running_device *device)
{
	uint8_t data = pc1251.outb;
	// The switches are ORed over the latch, so a latched 1 in bits 0-2 stays 1: outb 0x09 with
	// MODE 0x02 reads 0x0b.
	if (pc1251.outb & 0x08)
		data |= uint8_t(input_port_read(device->machine, "MODE") & 0x07);
	return data;
}

const sc61860_interface pc1251_config = {
	pc1251_reset, pc1251_brk, nullptr, pc1251_ina, pc1251_outa, pc1251_inb, pc1251_outb, pc1251_outc,
};

void pc1251_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write)
{
	pocketc_nvram(machine, file, read_or_write, memory_region_base(machine, "maincpu") + 0x8000, 0x4800, "pc1251");
}

void pc1260_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write)
{
	pocketc_nvram(machine, file, read_or_write, memory_region_base(machine, "maincpu") + 0x4000, 0x2800, "pc1260");
}

void pc1251_driver_init(running_machine *machine)
{
	// Reset comes first; done after arming, this assignment would overwrite anything arming had
	// put into the latches.
	pc1251 = pocketc_latches();
	pocketc_fill_columns(machine);
	pocketc_arm_power_up(machine, pc1251, pocketc_power_up_done, "pc1251_power_up");
}
