// thomson_floppy.cpp - the Thomson disk and network extensions: choice,
// ROM window, register dispatch, and the CD 90-015 (MC6843) and CD 90-640
// (WD2793) controllers.
#include "thomson_floppy.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/thom_dsk.h"
#include "drux/drivers/thomson.h"
#include "drux/machine/mc6843.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstdarg>
#include <cstdio>

// The Thomson formats, then the common ones.
const floppy_config thom_floppy_config = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                       FLOPPY_STANDARD_5_25_DSDD80, floppyoptions_thomson, 0 };

// Reset takes the extension type from the settings, and from then on every register access is
// routed by it. The shown ROM entry is kept beside it, because the memory system's own bank choice
// has to be set again from this byte after a state load. The two select bytes are latches:
// software reads back what it last wrote, whether or not that picked a drive.
uint8_t to7_controller_type;
uint8_t to7_floppy_bank;
uint8_t to7_5p14_select;
uint8_t to7_5p14sd_select;

namespace {

void save_byte(running_machine *machine, const char *name, uint8_t *data)
{
	state_register_entry(machine, "globals", nullptr, 0, name, data, 1, 1, __FILE__, __LINE__);
}

running_device *wd2793(running_machine *machine) { return machine_find_device(machine, "wd2793"); }
running_device *mc6843(running_machine *machine) { return machine_find_device(machine, "mc6843"); }

void show_bank(running_machine *machine) { memory_set_bank(machine, "bank4", to7_floppy_bank); }

// Logical drives 1 and 3 are the second face of a disk: side 1 of a
// two-sided image, side 0 of a dump of that face alone.
int side_of(running_machine *machine, int drive)
{
	running_device *img = floppy_get_device(machine, drive);
	floppy_image *floppy = img != nullptr ? floppy_drive_get_flopimg(img) : nullptr;
	if (floppy != nullptr && floppy_get_heads_per_disk(floppy) == 1)
		return 0;
	// Also the answer for an empty drive: drive 3 without an image gives side 1.
	return drive & 1;
}

// Only the selected drive's pulses reach the controller.
void mc6843_index_pulse(running_device *controller, running_device *img, int state)
{
	if (floppy_drive_index_from_tag(img) == mc6843_get_drive(controller))
		mc6843_set_index_pulse(controller, state);
}

} // anonymous namespace

void thom_ext_log(running_machine *machine, const char *format, ...)
{
	running_device *cpu = machine_find_device(machine, "maincpu");
	const unsigned pc = cpu != nullptr ? unsigned(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPCBASE)) : 0;
	char text[256];
	va_list args;
	va_start(args, format);
	// Longer messages are cut to 255 characters plus the terminator.
	std::vsnprintf(text, sizeof text, format, args);
	va_end(args);
	logerror("%f $%04x %s", attotime_to_double(timer_current_time(machine)), pc, text);
}

/* ----- start and reset ----- */

// The entries of bank4: the controllers' ROMs, and the TO9's internal one.
static int floppy_bank_count;

// The bank shown is one of the entries.
static void floppy_check(running_machine *machine, void *)
{
	// The count is read when the check runs, so the TO9's entry 9 passes there, while a state
	// holding 9 is refused on a machine with nine entries.
	if (to7_floppy_bank >= floppy_bank_count)
		state_refuse(machine, "the thomson floppy ROM bank");
}

void to7_floppy_init(running_machine *machine, uint8_t *rom_slots)
{
	floppy_bank_count = 9;
	// Entry n starts at n * 0x800, so entry 3 is at 0x1800 and rom_slots must hold 0x4800 bytes.
	memory_configure_bank(machine, "bank4", 0, 9, rom_slots, 0x800);
	memory_set_bank(machine, "bank4", 0);
	to7_controller_type = 0;
	to7_floppy_bank = 0;
	to7_5p14_select = 0;
	to7_5p14sd_select = 0;
	save_byte(machine, "to7_controller_type", &to7_controller_type);
	save_byte(machine, "to7_floppy_bank", &to7_floppy_bank);
	save_byte(machine, "to7_5p14_select", &to7_5p14_select);
	save_byte(machine, "to7_5p14sd_select", &to7_5p14sd_select);
	// The range goes up to 7, not 5, because reset stores all three setting bits unchanged.
	state_require_range(machine, to7_controller_type, 0, 7, "the thomson floppy controller type");
	state_register_check_callback(machine, floppy_check, nullptr);
	state_register_postload_callback(machine, [](running_machine *m, void *) { show_bank(m); }, nullptr);
	// All three are set up whatever the type, since the type is only read at reset and may differ
	// from one reset to the next.
	to7_qdd_init(machine);
	thmfc_floppy_init(machine);
	to7_network_init(machine);
}

void to9_floppy_init(running_machine *machine, uint8_t *internal_rom, uint8_t *rom_slots)
{
	to7_floppy_init(machine, rom_slots);
	memory_configure_bank(machine, "bank4", 9, 1, internal_rom, 0);
	// Must follow to7_floppy_init, which sets the count to 9.
	floppy_bank_count = 10;
}

void to7_floppy_reset(running_machine *machine)
{
	// Read anew at each reset, so a changed setting takes effect only then. The mask drops the
	// network station bits.
	to7_controller_type = uint8_t(input_port_read(machine, "fconfig") & 7);
	switch (to7_controller_type)
	{
		case 1:
		{
			running_device *fdc = mc6843(machine);
			to7_floppy_bank = 1;
			for (int i = 0; i < 4; i++)
			{
				running_device *img = floppy_get_device(machine, i);
				if (img == nullptr)
					continue;
				floppy_drive_set_ready_state(img, 1, 0);
				floppy_drive_set_rpm(img, 300.0f);
				// The seek is relative: from track 17 it moves by -17, which brings the head to
				// track 0.
				floppy_drive_seek(img, -floppy_drive_get_current_track(img));
				floppy_drive_set_controller(img, fdc);
				floppy_drive_set_index_pulse_callback(img, mc6843_index_pulse);
				floppy_drive_set_motor_line(img, 0);   // spinning: the index reaches the controller
			}
			break;
		}
		case 2:
			to7_floppy_bank = 2;
			if (running_device *fdc = wd2793(machine))
				wd17xx_reset(fdc);
			break;
		case 3:
			// The first of this controller's four entries, 3 to 6; software changes it later
			// through to7_floppy_w.
			to7_floppy_bank = 3;
			thmfc_floppy_reset(machine);
			break;
		case 4:
			to7_floppy_bank = 7;
			to7_qdd_reset(machine);
			break;
		case 5:
			to7_floppy_bank = 8;
			to7_network_reset(machine);
			break;
		default:
			to7_floppy_bank = 0;
			break;
	}
	// The cases only choose the number; this call makes the chosen entry visible.
	show_bank(machine);
}

void to9_floppy_reset(running_machine *machine)
{
	to7_floppy_reset(machine);
	if (to7_controller_type == 0)
	{
		if (running_device *fdc = wd2793(machine))
			wd17xx_reset(fdc);
		// Replaces entry 0, which to7_floppy_reset has just shown for type 0.
		to7_floppy_bank = 9;
		show_bank(machine);
	}
}

/* ----- CD 90-640 ----- */

uint8_t to7_5p14_r(address_space *space, offs_t offset)
{
	running_device *fdc = wd2793(space->machine);
	// Without the device, offsets 0-3 fall through to the log message and read as 0.
	if (offset < 4 && fdc != nullptr)
		return wd17xx_r(fdc, offset);
	if (offset == 8)
		return to7_5p14_select;
	thom_ext_log(space->machine, "to7_5p14_r: invalid read offset %i\n", int(offset));
	return 0;
}

void to7_5p14_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	running_device *fdc = wd2793(machine);
	if (offset < 4 && fdc != nullptr)
	{
		wd17xx_w(fdc, offset, data);
		return;
	}
	if (offset != 8)
	{
		thom_ext_log(machine, "to7_5p14_w: invalid write offset %i (data=$%02X)\n", int(offset), data);
		return;
	}
	// The density line is set before the drive pattern is looked at, so a byte that selects no
	// drive still changes it: $80 sends 1 here and then returns at case 0 with the drive
	// unchanged.
	if (fdc != nullptr)
		wd17xx_dden_w(fdc, data >> 7);
	to7_5p14_select = data;
	int drive;
	// Bit 1 or bit 2 picks the disk and bit 0 its face, so a valid pattern is the logical drive
	// plus 2: $03 is drive 1, $04 is drive 2. Patterns 6 and 7 name both disks and 1 names none;
	// these are logged and leave the drive as it was.
	switch (data & 7)
	{
		case 0: return;
		case 2: drive = 0; break;
		case 3: drive = 1; break;
		case 4: drive = 2; break;
		case 5: drive = 3; break;
		default:
			thom_ext_log(machine, "to7_5p14_w: invalid drive select pattern $%02X\n", data);
			return;
	}
	thom_floppy_active(machine, 0);
	if (fdc != nullptr)
	{
		wd17xx_set_drive(fdc, uint8_t(drive));
		// The side is worked out from the image present at this moment, so it follows a change of
		// disk only at the next select write.
		wd17xx_set_side(fdc, uint8_t(side_of(machine, drive)));
	}
}

/* ----- CD 90-015 ----- */

uint8_t to7_5p14sd_r(address_space *space, offs_t offset)
{
	running_device *fdc = mc6843(space->machine);
	if (offset < 8 && fdc != nullptr)
		return mc6843_r(fdc, offset);
	// Both offsets read the same latch.
	if (offset == 8 || offset == 9)
		return to7_5p14sd_select;
	thom_ext_log(space->machine, "to7_5p14sd_r: invalid read offset %i\n", int(offset));
	return 0;
}

void to7_5p14sd_w(address_space *space, offs_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	running_device *fdc = mc6843(machine);
	if (offset < 8 && fdc != nullptr)
	{
		mc6843_w(fdc, offset, data);
		return;
	}
	if (offset != 8 && offset != 9)
	{
		thom_ext_log(machine, "to7_5p14sd_w: invalid write offset %i (data=$%02X)\n", int(offset), data);
		return;
	}
	to7_5p14sd_select = data;
	// The lowest set bit wins: $06 selects drive 1. With bits 0-3 all clear the loop ends at 4,
	// and the controller keeps its previous drive and side.
	int drive = 0;
	while (drive < 4 && !(data & (1 << drive)))
		drive++;
	if (drive == 4)
		return;
	thom_floppy_active(machine, 0);
	if (fdc != nullptr)
	{
		mc6843_set_drive(fdc, drive);
		mc6843_set_side(fdc, side_of(machine, drive));
	}
	// a disk put in since the reset starts spinning
	if (running_device *img = floppy_get_device(machine, drive))
		floppy_drive_set_motor_line(img, 0);
}

/* ----- dispatch ----- */

uint8_t to7_floppy_r(address_space *space, offs_t offset)
{
	switch (to7_controller_type)
	{
		case 1: return to7_5p14sd_r(space, offset);
		case 2: return to7_5p14_r(space, offset);
		case 3: return thmfc_floppy_r(space, offset);
		case 4: return to7_qdd_r(space, offset);
		case 5: return to7_network_r(space, offset);
		default: return 0;
	}
}

void to7_floppy_w(address_space *space, offs_t offset, uint8_t data)
{
	switch (to7_controller_type)
	{
		case 1: to7_5p14sd_w(space, offset, data); break;
		case 2: to7_5p14_w(space, offset, data); break;
		case 3:
			// Offset 8 is the ROM bank register and does not reach the controller on a write: data
			// 2 shows entry 5. Masking to two bits keeps the result within entries 3-6. Reads of
			// offset 8 still go to thmfc_floppy_r.
			if (offset == 8)
			{
				to7_floppy_bank = uint8_t(3 + (data & 3));
				show_bank(space->machine);
			}
			else
				thmfc_floppy_w(space, offset, data);
			break;
		case 4: to7_qdd_w(space, offset, data); break;
		case 5: to7_network_w(space, offset, data); break;
		default: break;
	}
}

uint8_t to9_floppy_r(address_space *space, offs_t offset)
{
	// On the TO9, type 0 answers with the CD 90-640 register layout, select latch included,
	// instead of reading as 0.
	return to7_controller_type == 0 ? to7_5p14_r(space, offset) : to7_floppy_r(space, offset);
}

void to9_floppy_w(address_space *space, offs_t offset, uint8_t data)
{
	if (to7_controller_type == 0)
		to7_5p14_w(space, offset, data);
	else
		to7_floppy_w(space, offset, data);
}
