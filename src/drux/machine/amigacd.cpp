// amigacd.cpp - the CDTV's CD-ROM interface: the DMAC, an autoconfig board
// of 64 KB that passes bytes to and from the Matsushita drive, moves its
// sectors into chip RAM and hosts the 6525 TPI whose ports carry the
// drive's lines. The DMAC's and the TPI's interrupts reach the CPU as PORTS.
#include "drux/drivers/amiga.h"

#include "drux/machine/matsucd.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/machine/tpi6525.h"
#include "emu/memory.h"
#include "emu/timer.h"

namespace {

// Reading ISTR clears its low four bits, so ISTR_FLUSH goes with the read while ISTR_INT_P stays
// until register 0x72 is touched.
enum : uint16_t { ISTR_FLUSH = 0x0001, ISTR_INT_P = 0x0010, ISTR_E_INT = 0x0020 };
enum : uint16_t { CNTR_INTEN = 0x0010 };

// wtc counts the 16-bit words still to move, and acr is the byte address in chip RAM, so it grows
// by 2 for each word that wtc loses.
struct dmac_state
{
	uint16_t istr, cntr;
	uint32_t wtc, acr;
	uint16_t dawr;
	emu_timer *dma_timer, *tpi_timer;
	running_device *tpi;
};

dmac_state dmac;

const attotime dma_period = attotime_make(0, 6 * (ATTOSECONDS_PER_SECOND / 1000));
const attotime tpi_delay = attotime_in_hz(1000);        // 1 ms

bool ports_pending(running_machine *machine)
{
	amiga_state *state = amiga_get_state(machine);
	return (CUSTOM_REG(REG_INTREQ) & INTENA_PORTS) != 0;
}

void request_ports(running_machine *machine)
{
	amiga_custom_write(machine, REG_INTREQ, INTENA_SETCLR | INTENA_PORTS);
}

// Called both when a transfer ends and when CNTR is written, so an interrupt latched while
// CNTR_INTEN was clear still reaches the CPU once the bit is set.
void check_dmac_interrupt(running_machine *machine)
{
	if ((dmac.cntr & CNTR_INTEN) && (dmac.istr & ISTR_INT_P))
		request_ports(machine);
}

// One call moves as many words as the drive has bytes for. When the bytes run out it asks for the
// next block and tries again 6 ms later, with wtc and acr keeping the place.
void dma_proc(running_machine *machine, void *, int32_t)
{
	// A count of zero skips the loop and reports the transfer as finished at once.
	while (dmac.wtc != 0)
	{
		uint8_t hi = 0, lo = 0;
		if (matsucd_get_next_byte(&hi) < 0 || matsucd_get_next_byte(&lo) < 0)
		{
			matsucd_read_next_block();
			timer_arm_once(dmac.dma_timer, dma_period, 0);
			return;
		}
		// The first byte is the high half: 0x12 then 0x34 is stored as 0x1234.
		amiga_chip_ram_write16(machine, dmac.acr, uint16_t(hi << 8 | lo));
		dmac.acr += 2;
		dmac.wtc--;
	}
	dmac.istr |= ISTR_INT_P | ISTR_E_INT;
	check_dmac_interrupt(machine);
}

// The TPI's interrupt waits while PORTS is still pending.
void tpi_delayed_irq(running_machine *machine, void *, int32_t)
{
	// PORTS is one bit shared by the DMAC and the TPI, so a request made while it is set would
	// merge with the earlier one and be lost. The timer looks again every millisecond until the
	// bit is clear.
	if (ports_pending(machine))
		timer_arm_once(dmac.tpi_timer, tpi_delay, 0);
	else
		request_ports(machine);
}

void tpi_irq(running_device *device, int level)
{
	// Only a raised line asks for an interrupt; a falling one does not cancel a retry already
	// armed.
	if (level)
		tpi_delayed_irq(device->machine, nullptr, 0);
}

void tpi_port_b_w(running_device *device, uint32_t, uint8_t data)
{
	// Only the bits that the data direction register makes outputs reach the drive. With ddr 0x03,
	// data 0x02 sets the command line to 0 and the enable line to 1; with ddr 0x01 the enable line
	// is left alone.
	const uint8_t ddr = tpi6525_get_ddr(device, 1);
	if (ddr & 0x01)
		matsucd_cmd_w(data & 0x01);
	if (ddr & 0x02)
		matsucd_enable_w((data >> 1) & 1);
}

uint8_t tpi_port_c_r(running_device *, uint32_t)
{
	uint8_t data = 0;
	if (!matsucd_get_status_enabled())   // the flag is set
		data |= 0x04;
	if (matsucd_get_data_ready())        // no strobe
		data |= 0x08;
	return data;
}

// The drive's signals on the TPI's inputs: data ready on I3 (its edge by
// the TPI's control bit 2), the status change on I2 when the line rises
// back, the subcode strobe on I1's falling edge.
void data_ready_changed(running_machine *, int level) { tpi6525_i3_w(dmac.tpi, level); }
// The level is inverted on its way to I2, so a drop of the drive's line is a rise at the TPI.
void status_changed(running_machine *, int level) { tpi6525_i2_w(dmac.tpi, !level); }
void subcode_changed(running_machine *, int level) { tpi6525_i1_w(dmac.tpi, level); }

// The offset counts words and only its low eight bits are decoded, so the registers repeat every
// 512 bytes of the board. Reads have side effects here: some clear flags, others start or stop the
// DMA.
uint16_t dmac_r(address_space *space, offs_t offset, uint16_t)
{
	const offs_t o = offset & 0xff;
	switch (o)
	{
		case 0x20:
		{
			const uint16_t data = dmac.istr & 0xff;
			dmac.istr &= uint16_t(~0x000f);
			return data;
		}
		case 0x21: return dmac.cntr;
		case 0x40: return uint16_t(dmac.wtc >> 16);
		case 0x41: return uint16_t(dmac.wtc);
		case 0x42: return uint16_t(dmac.acr >> 16);
		case 0x43: return uint16_t(dmac.acr);
		case 0x48: case 0x49: return 0;
		case 0x50: return matsucd_response_r(space->machine);
		case 0x51: case 0x52: case 0x53: return 0xff;
		// The access itself is the command. The first words move 6 ms later, from the wtc and acr
		// held at that time.
		case 0x70:
			timer_arm_once(dmac.dma_timer, dma_period, 0);
			return 0;
		case 0x71:
			// Stopping leaves wtc and acr as they are, so a later access to 0x70 carries on from
			// the same place.
			timer_arm(dmac.dma_timer, attotime_never, 0, attotime_zero);
			return 0;
		case 0x72:
			// Without this, the next write to CNTR with CNTR_INTEN set would request PORTS again
			// for the same transfer.
			dmac.istr &= uint16_t(~ISTR_INT_P);
			return 0;
		case 0x74:
			dmac.istr |= ISTR_FLUSH;
			return 0;
	}
	if (o >= 0x58 && o <= 0x67)
		return tpi6525_r(dmac.tpi, o - 0x58);
	logerror("DMAC-READ: PC=%08x, offset = %02x\n",
	         unsigned(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC)), unsigned(o));
	return 0;
}

void dmac_w(address_space *space, offs_t offset, uint16_t data, uint16_t)
{
	running_machine *machine = space->machine;
	const offs_t o = offset & 0xff;
	switch (o)
	{
		case 0x21:
			dmac.cntr = data;
			check_dmac_interrupt(machine);
			return;
		// Each half is replaced on its own, so the two words may be written in either order:
		// 0x0001 here and 0x2000 at 0x41 give 0x00012000.
		case 0x40: dmac.wtc = (dmac.wtc & 0x0000ffff) | uint32_t(data) << 16; return;
		case 0x41: dmac.wtc = (dmac.wtc & 0xffff0000) | data; return;
		case 0x42: dmac.acr = (dmac.acr & 0x0000ffff) | uint32_t(data) << 16; return;
		case 0x43: dmac.acr = (dmac.acr & 0xffff0000) | data; return;
		case 0x47: dmac.dawr = data; return;
		case 0x48: case 0x49: return;
		case 0x50: matsucd_command_w(machine, uint8_t(data)); return;
		case 0x70: case 0x71: case 0x72: case 0x74:
			// These registers act on any access, so a write runs the read's side effect and drops
			// the data.
			dmac_r(space, offset, 0xffff);
			return;
	}
	if (o >= 0x58 && o <= 0x67)
	{
		// The sixteen words fold onto eight registers: both 0x58 and 0x60 write register 0.
		tpi6525_w(dmac.tpi, (o - 0x58) & 7, uint8_t(data));
		return;
	}
	logerror("DMAC-WRITE: PC=%08x, offset = %02x, data = %04x\n",
	         unsigned(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC)), unsigned(o), unsigned(data));
}

address_space *program(running_machine *machine)
{
	return device_get_space(amiga_get_state(machine)->maincpu, ADDRESS_SPACE_PROGRAM);
}

// The base comes from the caller, and dmac_uninstall must be given the same one to remove the same
// 64 KB.
void dmac_install(running_machine *machine, offs_t base)
{
	memory_install_handler16(program(machine), base, base + 0xffff, 0, 0, dmac_r, "amiga_dmac_r", dmac_w,
	                         "amiga_dmac_w", 0);
}

void dmac_uninstall(running_machine *machine, offs_t base)
{
	memory_unmap_range(program(machine), base, base + 0xffff, 0, 0, 1, 1, 1);
}

const amiga_autoconfig_device dmac_board = {
	0, 0, 0,
	1,        // 64 KB
	3,        // product
	0, 0,
	0x0202,   // manufacturer
	0,
	0,
	nullptr, nullptr,
	dmac_install, dmac_uninstall
};

} // anonymous namespace

const tpi6525_interface cdtv_tpi_intf = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(tpi_port_c_r),
	DEVCB_NULL, DEVCB_HANDLER(tpi_port_b_w), DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL,
	DEVCB_LINE(tpi_irq)
};

void cdtv_machine_start(running_machine *machine)
{
	// This clears the timers and the TPI pointer too, so it has to come before the lines that fill
	// them.
	dmac = dmac_state();
	dmac.tpi = machine_find_device(machine, "tpi6525");
	dmac.dma_timer = timer_alloc(machine, dma_proc, nullptr, __FILE__, __LINE__, "dmac_dma_proc");
	dmac.tpi_timer = timer_alloc(machine, tpi_delayed_irq, nullptr, __FILE__, __LINE__, "tp6525_delayed_irq");
	amiga_add_autoconfig(machine, &dmac_board);
	matsucd_init(machine_find_device(machine, "cdrom"), "cdda");
}

void cdtv_machine_reset(running_machine *machine)
{
	amiga_system_reset(machine);
	// The callbacks are set again at each reset, and they pass their levels to dmac.tpi, which
	// cdtv_machine_start must have found by then.
	matsucd_set_data_ready_callback(data_ready_changed);
	matsucd_set_status_changed_callback(status_changed);
	matsucd_set_subcode_ready_callback(subcode_changed);
}
