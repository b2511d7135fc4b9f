// dgnalpha.cpp - the Dragon Alpha's PIA 2, AY-3-8912, WD2797 and modem port.
#include "drux/machine/dgnalpha.h"

#include "drux/drivers/coco.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpuexec.h"
#include "emu/machine/pia6821.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"

namespace {

// set by the reset, cleared by the first INTRQ
int first_nmi_pending;

running_device *alpha_fdc(running_machine *machine) { return machine_find_device(machine, "wd2797"); }

uint8_t ay_port_a_r(running_device *, uint32_t) { return 0; }

void fdc_drq_w(running_device *fdc, int state)
{
	// DRQ is passed to CB1 at its own level, so the PIA's port B control decides whether a data
	// request interrupts the CPU.
	pia6821_cb1_w(machine_find_device(fdc->machine, "pia_2"), state);
}

const ay8910_interface dgnalpha_ay_intf = { AY8910_LEGACY_OUTPUT,
	                                        { 1000, 1000, 1000 },
	                                        DEVCB_HANDLER(ay_port_a_r),
	                                        DEVCB_NULL,
	                                        DEVCB_HANDLER(dgnalpha_ay_porta_w),
	                                        DEVCB_NULL };

const wd17xx_interface dgnalpha_wd17xx_intf = { DEVCB_NULL,
	                                            DEVCB_LINE(dgnalpha_fdc_intrq_w),
	                                            DEVCB_LINE(fdc_drq_w),
	                                            { "floppy0", "floppy1", "floppy2", "floppy3" } };

} // anonymous namespace

const pia6821_interface dgnalpha_pia_2_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                            DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(dgnalpha_pia2_porta_w),
	                                            DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                            DEVCB_LINE(coco_pia2_irq_a), DEVCB_LINE(coco_pia2_irq_b) };

MCONFIG_START(dgnalpha_extras_config)
	MCONFIG_SOUND_ADD("ay8912", SOUND_AY8912, 1000000)
	MCONFIG_DEVICE_CONFIG(dgnalpha_ay_intf)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.75)
	MCONFIG_WD17XX_ADD("wd2797", WD2797, dgnalpha_wd17xx_intf)
	MCONFIG_MACHINE_RESET(dgnalpha_machine_reset)
MCONFIG_END

uint8_t dgnalpha_modem_r(address_space *, offs_t) { return 0xff; }
void dgnalpha_modem_w(address_space *, offs_t, uint8_t) {}

uint8_t dgnalpha_wd2797_r(address_space *space, offs_t offset)
{
	running_device *fdc = alpha_fdc(space->machine);
	switch (offset & 3)
	{
		// The registers run in the reverse of the controller's own order, where status is 0 and
		// data is 3.
		case 0:  return wd17xx_data_r(fdc, 0);
		case 1:  return wd17xx_sector_r(fdc, 0);
		case 2:  return wd17xx_track_r(fdc, 0);
		default: return wd17xx_status_r(fdc, 0);
	}
}

void dgnalpha_wd2797_w(address_space *space, offs_t offset, uint8_t data)
{
	running_device *fdc = alpha_fdc(space->machine);
	switch (offset & 3)
	{
		case 0: wd17xx_data_w(fdc, 0, data); break;
		case 1: wd17xx_sector_w(fdc, 0, data); break;
		case 2: wd17xx_track_w(fdc, 0, data); break;
		case 3:
			wd17xx_command_w(fdc, 0, data);
			// Bit 1 of the command byte also selects the side, whatever the command: 0x82 gives
			// (0x82 >> 1) & 1 = 1, side 1.
			wd17xx_set_side(fdc, (data >> 1) & 1);
			break;
	}
}

uint8_t dgnalpha_mapped_irq_r(address_space *space, offs_t offset)
{
	// Reading through rom_window makes the vectors follow the ROM chosen on PIA 2: offset 0x0e,
	// the 6809 reset vector, comes from byte 0x3ffe of the window.
	return coco_get_state(space->machine)->rom_window[0x3ff0 + (offset & 0x0f)];
}

void dgnalpha_pia2_porta_w(running_device *pia, uint32_t, uint8_t data)
{
	running_machine *machine = pia->machine;
	coco_state *s = coco_get_state(machine);
	// Bit 2 set selects the start of the ROM, clear the part 0x8000 bytes in. The window has to
	// move before the map update that follows it.
	s->rom_window = (data & 0x04) ? s->rom : s->rom + 0x8000;
	coco_memory_map_update(machine);

	running_device *ay = machine_find_device(machine, "ay8912");
	if (ay == nullptr)
		return;
	// Port B carries the AY bus and is sampled here, so a program sets port B first. To write AY
	// register 7 it puts 7 on port B and sends code 3, then puts the value there and sends code 1.
	// Code 2 leaves the register's value on port B's input for a later read. Bit 2 must be
	// repeated in each write, or the ROM changes too.
	switch (data & 0x03)
	{
		case 3: ay8910_address_w(ay, 0, pia6821_get_output_b(pia)); break;
		case 1: ay8910_data_w(ay, 0, pia6821_get_output_b(pia)); break;
		case 2: pia6821_set_input_b(pia, ay8910_r(ay, 0)); break;
		default: break;
	}
}

void dgnalpha_ay_porta_w(running_device *ay, uint32_t, uint8_t data)
{
	running_device *fdc = alpha_fdc(ay->machine);
	if (fdc == nullptr)
		return;
	// Zero, or several bits at once such as 0x3, leaves the last drive selected.
	switch (data & 0x0f)
	{
		case 0x1: wd17xx_set_drive(fdc, 0); break;
		case 0x2: wd17xx_set_drive(fdc, 1); break;
		case 0x4: wd17xx_set_drive(fdc, 2); break;
		case 0x8: wd17xx_set_drive(fdc, 3); break;
		default: break;
	}
}

void dgnalpha_fdc_intrq_w(running_device *fdc, int state)
{
	running_machine *machine = fdc->machine;
	running_device *pia = machine_find_device(machine, "pia_2");
	if (state)
	{
		// The first assertion after a reset spends the flag whether or not CA2 would have let it
		// through.
		if (first_nmi_pending)
		{
			first_nmi_pending = 0;
			return;
		}
		// CA2 gates the assertion alone. The release below is unconditional, so an NMI raised
		// while CA2 was high still ends if CA2 has dropped since.
		if (pia != nullptr && pia6821_get_output_ca2(pia))
			cpu_queue_input_line(machine->firstcpu, NMI_LINE, ASSERT_LINE);
	}
	else
		cpu_queue_input_line(machine->firstcpu, NMI_LINE, CLEAR_LINE);
}

void dgnalpha_machine_reset(running_machine *machine)
{
	running_device *fdc = alpha_fdc(machine);
	if (fdc != nullptr)
		wd17xx_set_complete_command_delay(fdc, 20);
	first_nmi_pending = 1;
	coco_schedule_crosshair_update(machine);
}
