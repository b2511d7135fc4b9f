// tf20.cpp - the TF-20 dual floppy unit.
#include "drux/machine/tf20.h"

#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/machine/upd7201.h"
#include "drux/machine/upd765.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/timer.h"

#include <cstring>

namespace {

struct tf20_state
{
	running_device *ram;
	running_device *upd765;
	running_device *upd7201;
	running_device *floppy_0;
	running_device *floppy_1;
};

tf20_state *get_token(running_device *device)
{
	return static_cast<tf20_state *>(device->token);
}

// A handler of the unit's CPU: the unit is the CPU's owner.
tf20_state *unit_state(address_space *space)
{
	return get_token(space->device->owner);
}

const char *cpu_name(running_device *device)
{
	return describe_executing_cpu(device->machine);
}

int32_t tf20_irq_ack(running_device *, int32_t)
{
	return 0x00;
}

uint8_t tf20_rom_disable(address_space *space, offs_t)
{
	tf20_state *tf20 = unit_state(space);
	address_space *program = device_get_space(space->device, ADDRESS_SPACE_PROGRAM);
	memory_install_bank(program, 0x0000, 0x7fff, 0, 0, "bank21", "bank21");
	memory_set_bankptr(space->machine, "bank21", druxram_get_ptr(tf20->ram));
	upd765_tc_w(tf20->upd765, 0);
	return 0xff;
}

uint8_t tf20_dip_r(address_space *space, offs_t)
{
	logerror("%s: tf20_dip_r\n", cpu_name(space->device));
	upd765_tc_w(unit_state(space)->upd765, 0);
	return 0xff;
}

uint8_t tf20_upd765_tc_r(running_device *device, uint32_t)
{
	logerror("%s: tf20_upd765_tc_r\n", cpu_name(device));
	upd765_tc_w(device, 1);
	return 0xff;
}

void tf20_fdc_control_w(address_space *space, offs_t, uint8_t data)
{
	tf20_state *tf20 = unit_state(space);
	logerror("%s: tf20_fdc_control_w %02x\n", cpu_name(space->device), data);
	for (running_device *drive : { tf20->floppy_0, tf20->floppy_1 })
	{
		floppy_drive_set_motor_line(drive, !(data & 0x01));
		floppy_drive_set_ready_state(drive, data & 0x01, 1);
	}
	upd765_tc_w(tf20->upd765, 1);
}

// The serial clock: the uPD7201's four line inputs held at 1.
void tf20_serial_tick(running_device *timer, void *, int32_t)
{
	running_device *upd7201 = get_token(timer->owner)->upd7201;
	upd7201_input_line1_w(upd7201, 1);
	upd7201_input_line3_w(upd7201, 1);
	upd7201_input_line2_w(upd7201, 1);
	upd7201_input_line4_w(upd7201, 1);
}

void tf20_fdc_interrupt(running_device *device, int state)
{
	cpu_queue_input_line(device_find_subdevice(device->owner, "tf20"), 0, state ? ASSERT_LINE : CLEAR_LINE);
}

// clang-format off
ADDRESS_MAP_START(tf20_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x7fff) AM_READ_BANK("bank21") AM_WRITE_BANK("bank21")
	AM_RANGE(0x8000, 0xffff) AM_READ_BANK("bank22") AM_WRITE_BANK("bank22")
ADDRESS_MAP_END

ADDRESS_MAP_START(tf20_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0xf0, 0xf3) AM_DEVREADWRITE("3a", upd7201_ba_cd_r, upd7201_ba_cd_w)
	AM_RANGE(0xf6, 0xf6) AM_READ(tf20_rom_disable)
	AM_RANGE(0xf7, 0xf7) AM_READ(tf20_dip_r)
	AM_RANGE(0xf8, 0xf8) AM_DEVREAD("5a", tf20_upd765_tc_r) AM_WRITE(tf20_fdc_control_w)
	AM_RANGE(0xfa, 0xfa) AM_DEVREAD("5a", upd765_status_r)
	AM_RANGE(0xfb, 0xfb) AM_DEVREADWRITE("5a", upd765_data_r, upd765_data_w)
ADDRESS_MAP_END
// clang-format on

// The drives are the unit's own, found below its tag.
running_device *tf20_fdc_drive(running_device *fdc, int floppy_index)
{
	tf20_state *tf20 = get_token(fdc->owner);
	switch (floppy_index)
	{
	case 0: return tf20->floppy_0;
	case 1: return tf20->floppy_1;
	default: return nullptr;
	}
}

const upd765_interface tf20_upd765_intf = {
	DEVCB_LINE(tf20_fdc_interrupt), nullptr, tf20_fdc_drive, UPD765_RDY_PIN_CONNECTED, { "floppy0", "floppy1", nullptr, nullptr }
};

const upd7201_interface tf20_upd7201_intf = { DEVCB_NULL };

// Plain sector images of the unit's 5.25" double-sided disks (40 tracks of
// 16 x 256 bytes), and the container formats.
FLOPPY_OPTIONS_START(tf20)
	{ "tf20", "img,dsk", "TF-20 disk image", basicdsk_identify_default, basicdsk_construct_default,
	  "H[2]T[40]S[16]L[256]F[1]" },
	FLOPPY_OPTIONS_DEFAULT_LIST
};

const floppy_config tf20_floppy_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, FLOPPY_STANDARD_5_25_DSDD40, floppyoptions_tf20, 0
};

#define TF20_SERIAL_TICK_FS (1000000000000000ULL / 38400)

MCONFIG_START(tf20_config)
	MCONFIG_CPU_ADD("tf20", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, tf20_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, tf20_io)
	MCONFIG_RAM_ADD("ram")
	MCONFIG_RAM_DEFAULT_SIZE("64k")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
	MCONFIG_UPD765A_ADD("5a", tf20_upd765_intf)
	MCONFIG_DEVICE_ADD("3a", UPD7201, 4000000)
	MCONFIG_DEVICE_CONFIG(tf20_upd7201_intf)
	MCONFIG_TIMER_ADD_PERIODIC("serial_timer", tf20_serial_tick, TF20_SERIAL_TICK_FS)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", tf20_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", tf20_floppy_config)
MCONFIG_END

ROM_START(tf20)
	ROM_REGION(0x0800, "tf20", ROMREGION_LOADBYNAME | ROMREGION_PERIPHERAL)
	ROM_LOAD("tfx.15e", 0x0000, 0x0800, CRC(af34f084))
ROM_END

void device_start_tf20(running_device *device)
{
	tf20_state *tf20 = get_token(device);
	running_device *cpu = device_find_subdevice(device, "tf20");
	cpu_set_irq_ack_callback(cpu, tf20_irq_ack);
	tf20->ram = device_find_subdevice(device, "ram");
	if (tf20->ram == nullptr || !tf20->ram->started)
		throw device_missing_dependencies();
	tf20->upd765 = device_find_subdevice(device, "5a");
	tf20->upd7201 = device_find_subdevice(device, "3a");
	tf20->floppy_0 = device_find_subdevice(device, "floppy0");
	tf20->floppy_1 = device_find_subdevice(device, "floppy1");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	memory_install_bank(space, 0x8000, 0xffff, 0, 0, "bank22", "bank22");
	memory_set_bankptr(device->machine, "bank22", druxram_get_ptr(tf20->ram) + 0x8000);
}

// The boot ROM for reads through the lower half; writes there go to RAM,
// which the ROM's region could not hold.
void device_reset_tf20(running_device *device)
{
	tf20_state *tf20 = get_token(device);
	address_space *space = device_get_space(device_find_subdevice(device, "tf20"), ADDRESS_SPACE_PROGRAM);
	memory_install_bank(space, 0x0000, 0x07ff, 0, 0x7800, "bank21", nullptr);
	memory_install_bank(space, 0x0000, 0x7fff, 0, 0, nullptr, "bank23");
	memory_set_bankptr(device->machine, "bank21", device_find_subregion(device, "tf20")->base);
	memory_set_bankptr(device->machine, "bank23", druxram_get_ptr(tf20->ram));
}

} // namespace

void tf20_pouts_w(running_device *device, int level)
{
	logerror("%s: tf20_pouts_w %u\n", cpu_name(device), unsigned(level));
}

void tf20_txs_w(running_device *device, int level)
{
	logerror("%s: tf20_txs_w %u\n", cpu_name(device), unsigned(level));
}

int tf20_pins_r(running_device *device)
{
	logerror("%s: tf20_pins_r\n", cpu_name(device));
	return 0;
}

int tf20_rxs_r(running_device *device)
{
	logerror("%s: tf20_rxs_r\n", cpu_name(device));
	return 0;
}

void tf20_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
	case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(tf20_state); break;
	case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
	case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
	case DEVICE_INFO_ROM_REGION:          info->p = const_cast<rom_entry *>(ROM_NAME(tf20)); break;
	case DEVICE_INFO_MACHINE_CONFIG:      info->p = const_cast<machine_config_token *>(tf20_config); break;
	case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(device_start_tf20); break;
	case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(device_reset_tf20); break;
	case DEVICE_INFO_NAME:                std::strcpy(info->s, "TF-20"); break;
	case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Floppy drive"); break;
	case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
	case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/tf20"); break;
	default: break;
	}
}
