// nc.cpp - the Amstrad NC100, NC150 and NC200: records, maps, keyboard, ROM
// sets, the window banking, interrupts, UART, sound and the RAM file.
#include "drux/drivers/nc.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/devices/serial.h"
#include "drux/formats/basicdsk.h"
#include "drux/formats/fmtdefs.h"
#include "drux/image.h"
#include "drux/machine/ctronics.h"
#include "drux/machine/msm8251.h"
#include "drux/machine/upd765.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/machine/mc146818.h"
#include "emu/machine/tc8521.h"
#include "emu/rendlay.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/beep.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/byteord.h"

#include <cstring>
#include <string>

#define NC_CLOCK 4606000
#define NC_WINDOW 0x4000
#define NC_ROM_BASE 0x10000

enum : uint8_t
{
	EXTRA_ON = 0x01,
	EXTRA_CARD_WRITE = 0x02,
	UART_OFF = 0x08,
	IRQ_KEYBOARD = 0x08,
	IRQ_NC200_ON = 0x10,
	IRQ_NC200_FDC = 0x20
};

static nc_state nc;

nc_state *nc_get_state()
{
	return &nc;
}

static running_device *nc_ram_device(running_machine *machine)
{
	return machine_find_device(machine, RAM_DEFAULT_TAG);
}

uint8_t *nc_ram(running_machine *machine)
{
	return druxram_get_ptr(nc_ram_device(machine));
}

uint32_t nc_ram_size(running_machine *machine)
{
	return druxram_get_size(nc_ram_device(machine));
}

static running_device *nc_find(running_machine *machine, const char *tag)
{
	return machine_find_device(machine, tag);
}

static uint32_t nc_pc(running_machine *machine)
{
	return uint32_t(device_get_info_int(machine->firstcpu, CPUINFO_REGISTER + REG_GENPC));
}

/* ----- windows ----- */

static const char *const nc_read_banks[4] = { "bank1", "bank2", "bank3", "bank4" };
static const char *const nc_write_banks[4] = { "bank5", "bank6", "bank7", "bank8" };

static void nc_refresh_memory_window(running_machine *machine, int w)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	const offs_t start = offs_t(w) * NC_WINDOW, end = start + NC_WINDOW - 1;
	const uint8_t v = nc.memory_config[w], block = v & 0x3f;
	const char *rbank = nc_read_banks[w], *wbank = nc_write_banks[w];
	switch ((v >> 6) & 3)
	{
	case 1:
	{
		uint8_t *p = nc_ram(machine) + uint32_t(block & nc.ram_mask) * NC_WINDOW;
		memory_install_bank(space, start, end, 0, 0, rbank, wbank);
		memory_set_bankptr(machine, rbank, p);
		memory_set_bankptr(machine, wbank, p);
		break;
	}
	case 2:
		if (nc.card_present && !nc.card.empty())
		{
			uint8_t *p = nc.card.data() + uint32_t(block & nc.card_mask) * NC_WINDOW;
			if (input_port_read(machine, "EXTRA") & EXTRA_CARD_WRITE)
			{
				memory_install_bank(space, start, end, 0, 0, rbank, wbank);
				memory_set_bankptr(machine, wbank, p);
			}
			else
			{
				memory_install_bank(space, start, end, 0, 0, rbank, nullptr);
				memory_unmap_range(space, start, end, 0, 0, 0, 1, 1);
			}
			memory_set_bankptr(machine, rbank, p);
		}
		else
			memory_unmap_range(space, start, end, 0, 0, 1, 1, 1);
		break;
	default:
		memory_install_bank(space, start, end, 0, 0, rbank, nullptr);
		memory_unmap_range(space, start, end, 0, 0, 0, 1, 1);
		memory_set_bankptr(machine, rbank,
		                   memory_region_base(machine, "maincpu") + NC_ROM_BASE + uint32_t(block & nc.rom_mask) * NC_WINDOW);
		break;
	}
}

void nc_refresh_memory_windows(running_machine *machine)
{
	for (int w = 0; w < 4; w++)
		nc_refresh_memory_window(machine, w);
}

static uint8_t nc_memory_management_r(address_space *, offs_t offset)
{
	return nc.memory_config[offset & 3];
}

static void nc_memory_management_w(address_space *space, offs_t offset, uint8_t data)
{
	nc.memory_config[offset & 3] = data;
	nc_refresh_memory_windows(space->machine);
}

/* ----- interrupts ----- */

static void nc_update_interrupts(running_machine *machine)
{
	nc.irq_status = uint8_t((nc.irq_status & ~nc.irq_latch_mask) | nc.irq_latch);
	const uint8_t pending = nc.irq_status & nc.irq_mask;
	if (pending & 0x3f)
	{
		logerror("int set %02x\n", pending);
		cpu_queue_input_line(machine->firstcpu, INPUT_LINE_IRQ0, HOLD_LINE);
	}
	else
		cpu_queue_input_line(machine->firstcpu, INPUT_LINE_IRQ0, CLEAR_LINE);
}

static void nc_irq_mask_w(address_space *space, offs_t, uint8_t data)
{
	logerror("irq mask nc200 w: %02x\n", data & 0xf0);
	nc.irq_mask = data;
	nc_update_interrupts(space->machine);
}

static uint8_t nc_irq_status_r(address_space *, offs_t)
{
	return uint8_t(~((nc.irq_status & ~nc.irq_latch_mask) | nc.irq_latch));
}

static void nc_keyboard_restart(running_machine *)
{
	timer_arm_once(nc.keyboard_timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 100), 0);
}

static void nc_irq_status_w(address_space *space, offs_t, uint8_t data)
{
	if (nc.model == 1 && !(data & IRQ_KEYBOARD))
	{
		nc_keyboard_restart(space->machine);
		nc_update_interrupts(space->machine);
	}
	nc.irq_status &= data;
	nc_update_interrupts(space->machine);
}

static void nc_keyboard_timer_callback(running_machine *machine, void *, int32_t)
{
	nc.irq_status |= IRQ_KEYBOARD;
	nc_update_interrupts(machine);
	timer_arm_once(nc.keyboard_timer, attotime_never, 0);
}

static const char *const nc_lines[10] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4",
	                                      "LINE5", "LINE6", "LINE7", "LINE8", "LINE9" };

static uint8_t nc_key_data_in_r(address_space *space, offs_t offset)
{
	const int row = int(offset % 10);
	if (row == 9)
	{
		nc.irq_status &= uint8_t(~IRQ_KEYBOARD);
		nc_keyboard_restart(space->machine);
		nc_update_interrupts(space->machine);
	}
	return uint8_t(input_port_read(space->machine, nc_lines[row]));
}

static void nc_dummy_timer_callback(running_machine *machine, void *, int32_t)
{
	const uint8_t extra = uint8_t(input_port_read(machine, "EXTRA"));
	const uint8_t changed = extra ^ nc.previous_extra;
	if ((changed & EXTRA_ON) && (extra & EXTRA_ON))
	{
		if (nc.model == 0)
			cpu_queue_input_line(machine->firstcpu, NMI_LINE, PULSE_LINE);
		else
		{
			nc.irq_status |= IRQ_NC200_ON;
			nc_update_interrupts(machine);
		}
	}
	if (changed & EXTRA_CARD_WRITE)
		nc_refresh_memory_windows(machine);
	nc.previous_extra = extra;
}

/* ----- clock alarm ----- */

static void nc_rtc_alarm(running_device *device, int state)
{
	if (state != nc.previous_alarm && state)
		cpu_queue_input_line(device->machine->firstcpu, NMI_LINE, PULSE_LINE);
	nc.previous_alarm = state;
}

static const tc8521_interface nc_tc8521_interface = { nc_rtc_alarm };

/* ----- sound ----- */

int nc_sound_frequency(uint16_t value)
{
	const uint32_t doubled = (2u * value) & 0xffff;
	// 0x0000 and 0x8000 give no period
	if (doubled == 0)
		return 0;
	return int(1000000.0f / (float(doubled) * 1.6276f));
}

static void nc_sound_update(running_machine *machine, int channel)
{
	running_device *beep = nc_find(machine, channel == 0 ? "beep.1" : "beep.2");
	const uint16_t value = nc.sound_channel[channel];
	const int frequency = nc_sound_frequency(value);
	beep_set_state(beep, (value & 0x8000) == 0 && frequency != 0);
	if (frequency != 0)
		beep_set_frequency(beep, frequency);
}

static void nc_sound_w(address_space *space, offs_t offset, uint8_t data)
{
	const int channel = int(offset >> 1) & 1;
	uint16_t &v = nc.sound_channel[channel];
	v = (offset & 1) ? uint16_t((v & 0x00ff) | (data << 8)) : uint16_t((v & 0xff00) | data);
	nc_sound_update(space->machine, channel);
}

/* ----- UART, Centronics ----- */

static void nc_serial_timer_callback(running_machine *machine, void *, int32_t)
{
	running_device *uart = nc_find(machine, "uart");
	msm8251_transmit_clock(uart);
	msm8251_receive_clock(uart);
}

static void nc_uart_control(running_machine *machine, uint8_t data)
{
	centronics_strobe_w(nc_find(machine, "centronics"), (data >> 6) & 1);
	if (((data ^ nc.uart_control) & UART_OFF) && !(data & UART_OFF))
		device_call_reset(nc_find(machine, "uart"));
	static const uint32_t bauds[8] = { 150, 300, 600, 1200, 2400, 4800, 9600, 19200 };
	const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / bauds[data & 7]);
	timer_arm(nc.serial_timer, attotime_zero, 0, period);
	nc.uart_control = data;
}

static void nc100_uart_control_w(address_space *space, offs_t, uint8_t data)
{
	nc_uart_control(space->machine, data);
}

static void nc200_uart_control_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	nc_uart_control(machine, data);
	if (data & UART_OFF)
	{
		nc.uart_ready &= uint8_t(~3);
		nc.irq_latch &= uint8_t(~0x04);
		nc_update_interrupts(machine);
	}
	logerror("bit 5: PC: %04x %02x\n", nc_pc(machine), data & 0x20);
}

static void nc100_uart_latch(running_device *device, int bit, int state, const char *what)
{
	nc.irq_latch &= uint8_t(~(1 << bit));
	if (!(nc.uart_control & UART_OFF) && state)
	{
		logerror("%s", what);
		nc.irq_latch |= uint8_t(1 << bit);
	}
	nc_update_interrupts(device->machine);
}

static void nc100_uart_rx_ready(running_device *device, int state) { nc100_uart_latch(device, 0, state, "rx ready\n"); }
static void nc100_uart_tx_ready(running_device *device, int state) { nc100_uart_latch(device, 1, state, "tx ready\n"); }

static void nc200_uart_tx_ready(running_device *device, int state)
{
	nc.uart_ready = uint8_t((nc.uart_ready & ~2) | (state ? 2 : 0));
	if (!(nc.uart_control & UART_OFF) && (nc.uart_ready & 3))
		nc.irq_latch |= 0x04;
	else
		nc.irq_latch &= uint8_t(~0x04);
	nc_update_interrupts(device->machine);
}

static void nc200_uart_rx_ready(running_device *, int) {}

static const msm8251_interface nc100_uart_interface = { nc100_uart_tx_ready, nullptr, nc100_uart_rx_ready };
static const msm8251_interface nc200_uart_interface = { nc200_uart_tx_ready, nullptr, nc200_uart_rx_ready };

static void nc_status_bit(running_machine *machine, int bit, int state)
{
	nc.irq_status = uint8_t((nc.irq_status & ~(1 << bit)) | (state ? 1 << bit : 0));
	nc_update_interrupts(machine);
}

static void nc100_centronics_ack(running_device *device, int state) { nc_status_bit(device->machine, 2, state); }
static void nc200_centronics_ack(running_device *device, int state) { nc_status_bit(device->machine, 0, state); }
static void nc200_fdc_interrupt(running_device *device, int state) { nc_status_bit(device->machine, 5, state); }

static const centronics_interface nc100_centronics_config = { 0, DEVCB_LINE(nc100_centronics_ack), DEVCB_NULL, DEVCB_NULL };
static const centronics_interface nc200_centronics_config = { 0, DEVCB_LINE(nc200_centronics_ack), DEVCB_NULL, DEVCB_NULL };

static void nc_centronics_data_w(address_space *space, offs_t, uint8_t data)
{
	centronics_data_w(nc_find(space->machine, "centronics"), 0, data);
}

static uint8_t nc100_card_battery_status_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	running_device *printer = nc_find(machine, "centronics");
	uint8_t v = 0x30;
	v |= centronics_ack_r(printer) ? 0x01 : 0;
	v |= centronics_busy_r(printer) ? 0x02 : 0;
	if (!(input_port_read(machine, "EXTRA") & EXTRA_CARD_WRITE))
		v |= 0x40;
	if (!nc.card_present)
		v |= 0x80;
	return v;
}

static uint8_t nc200_card_battery_status_r(address_space *space, offs_t)
{
	uint8_t v = 0x1a;
	if (!(input_port_read(space->machine, "EXTRA") & EXTRA_CARD_WRITE))
		v |= 0x40;
	if (!nc.card_present)
		v |= 0x80;
	return v;
}

static uint8_t nc200_printer_status_r(address_space *space, offs_t)
{
	return uint8_t(centronics_busy_r(nc_find(space->machine, "centronics")));
}

static uint8_t nc_uart_r(address_space *space, offs_t offset)
{
	running_device *uart = nc_find(space->machine, "uart");
	return (offset & 1) ? msm8251_status_r(uart, 0) : msm8251_data_r(uart, 0);
}

static void nc_uart_w(address_space *space, offs_t offset, uint8_t data)
{
	running_device *uart = nc_find(space->machine, "uart");
	if (offset & 1)
		msm8251_control_w(uart, 0, data);
	else
		msm8251_data_w(uart, 0, data);
}

/* ----- the rest of the ports ----- */

static void nc100_display_memory_start_w(address_space *, offs_t, uint8_t data)
{
	nc.display_start = uint32_t(data & 0xf0) << 8;
}

static void nc_nothing_w(address_space *, offs_t, uint8_t) {}

static void nc200_poweroff_control_w(address_space *space, offs_t, uint8_t data)
{
	logerror("nc200 power off: PC: %04x %02x\n", nc_pc(space->machine), data);
	nc.backlight = (data & 0x04) ? 0 : 1;
}

static void nc200_memory_card_wait_state_w(address_space *space, offs_t, uint8_t data)
{
	logerror("nc200 memory card wait state: PC: %04x %02x\n", nc_pc(space->machine), data);
	upd765_tc_w(nc_find(space->machine, "upd765"), data & 1);
}

static uint8_t nc_rtc_r(address_space *space, offs_t offset)
{
	return tc8521_r(nc_find(space->machine, "rtc"), offset);
}

static void nc_rtc_w(address_space *space, offs_t offset, uint8_t data)
{
	tc8521_w(nc_find(space->machine, "rtc"), offset, data);
}

static uint8_t nc200_fdc_r(address_space *space, offs_t offset)
{
	running_device *fdc = nc_find(space->machine, "upd765");
	return offset == 0 ? upd765_status_r(fdc, 0) : upd765_data_r(fdc, 0);
}

static void nc200_fdc_data_w(address_space *space, offs_t, uint8_t data)
{
	upd765_data_w(nc_find(space->machine, "upd765"), 0, data);
}

/* ----- the RAM file: clock block, 32-bit size, RAM ----- */

static std::string nc_ram_file_name(running_machine *machine)
{
	return std::string(machine->gamedrv->name) + ".nv";
}

static void nc_load_ram_file(running_machine *machine)
{
	voxa_file *file = nullptr;
	if (voxa_file_open("memcard_directory", nc_ram_file_name(machine).c_str(), FOPEN_READ, &file) != FILERR_NONE)
		return;
	if (nc.model == 0)
		tc8521_load_from_file(nc_find(machine, "rtc"), file);
	else
		mc146818_load_from_file(machine, file);
	uint8_t size_bytes[4];
	if (voxa_file_read(file, size_bytes, 4) == 4)
	{
		const uint32_t stored = get_le32(size_bytes);
		const uint32_t length = std::min(stored, nc_ram_size(machine));
		const uint32_t got = voxa_file_read(file, nc_ram(machine), length);
		if (got != length)
			logerror("%s: RAM file short, %u of %u bytes read\n", nc_ram_file_name(machine).c_str(), got, length);
	}
	else
		logerror("%s: RAM file without its RAM\n", nc_ram_file_name(machine).c_str());
	voxa_file_close(file);
}

static void nc_exit_save(running_machine *machine)
{
	// written in full or not at all; created when missing
	voxa_file *file = nullptr;
	const std::string name = nc_ram_file_name(machine);
	if (voxa_file_open("memcard_directory", name.c_str(), FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS | FOPEN_REPLACE,
	                   &file) != FILERR_NONE)
	{
		logerror("%s: RAM file not written\n", name.c_str());
		return;
	}
	if (nc.model == 0)
		tc8521_save_to_file(nc_find(machine, "rtc"), file);
	else
		mc146818_save_to_file(machine, file);
	uint8_t size_bytes[4];
	put_le32(size_bytes, nc_ram_size(machine));
	voxa_file_write(file, size_bytes, 4);
	voxa_file_write(file, nc_ram(machine), nc_ram_size(machine));
	if (voxa_file_commit(file) != FILERR_NONE)
		logerror("%s: RAM file not written\n", name.c_str());
}

/* ----- the serial image ----- */

static int nc_serial_load(running_device *image)
{
	if (serial_device_load(image) != 0)
	{
		logerror("nc serial: %s could not be read\n", image_filename(image));
		return 1;
	}
	if (image_file_length(image) == 0)
		logerror("nc serial: %s is empty, nothing to send\n", image_filename(image));
	serial_device_setup(image, 9600, 8, 1, SERIAL_PARITY_NONE);
	msm8251_connect_to_serial_device(nc_find(image->machine, "uart"), image);
	serial_device_set_transmit_state(image, 1);
	return 0;
}

static void nc_serial_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
	case IMAGE_INFO_READABLE:        info->i = 1; break;
	case IMAGE_INFO_WRITEABLE:       info->i = 0; break;
	case IMAGE_INFO_CREATABLE:       info->i = 0; break;
	case IMAGE_INFO_LOAD:            info->f = reinterpret_cast<genf>(nc_serial_load); break;
	case DEVICE_INFO_NAME:           std::strcpy(info->s, "NC serial port"); break;
	case IMAGE_INFO_FILE_EXTENSIONS: std::strcpy(info->s, "txt"); break;
	default:                         serial_device_get_info(device, state, info); break;
	}
}

// The card slot: its images are read and written.
static void nc_cart_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	if (state == IMAGE_INFO_WRITEABLE)
		info->i = 1;
	else
		cartslot_get_info(device, state, info);
}

/* ----- start and reset ----- */

static void nc_machine_start(running_machine *machine, int model)
{
	nc.model = model;
	nc.keyboard_timer = timer_alloc(machine, nc_keyboard_timer_callback, nullptr, __FILE__, __LINE__,
	                                "nc_keyboard_timer_callback");
	nc_keyboard_restart(machine);
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 50), nullptr, 0, nc_dummy_timer_callback,
	                  __FILE__, __LINE__, "dummy_timer_callback");
	nc.serial_timer = timer_alloc(machine, nc_serial_timer_callback, nullptr, __FILE__, __LINE__,
	                              "nc_serial_timer_callback");
	if (model == 1)
		mc146818_init(machine, MC146818_STANDARD);
	// after the clock's own, so that it runs while the clock is there
	add_exit_callback(machine, nc_exit_save);
}

static void nc_machine_start_nc100(running_machine *machine) { nc_machine_start(machine, 0); }
static void nc_machine_start_nc200(running_machine *machine) { nc_machine_start(machine, 1); }

static void nc_machine_reset(running_machine *machine)
{
	const int nc200 = nc.model;
	nc.rom_mask = nc200 ? 31 : 15;
	nc.ram_mask = nc200 ? 7 : 3;
	nc.card_mask = nc.card_present ? nc_card_mask_for_size(nc.card_size) : 63;
	nc.display_start = 0;
	std::memset(nc.memory_config, 0, sizeof(nc.memory_config));
	nc.previous_extra = uint8_t(input_port_read(machine, "EXTRA"));
	nc.irq_mask = nc.irq_status = nc.irq_latch = nc.irq_latch_mask = 0;
	nc.sound_channel[0] = nc.sound_channel[1] = 0xffff;
	nc_refresh_memory_windows(machine);
	nc_update_interrupts(machine);
	nc.uart_control = 0xff;
	nc.uart_ready = 0;
	nc_load_ram_file(machine);
	nc.irq_latch_mask = nc200 ? 4 : 3;
	nc.backlight = 0;
	if (nc200)
	{
		// no port switches the drive's motor: it runs, so that the disk can be read
		running_device *drive = nc_find(machine, "floppy0");
		floppy_drive_set_motor_line(drive, 0);
		floppy_drive_set_ready_state(drive, 1, 1);
	}
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(nc_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank1") AM_WRITE_BANK("bank5")
	AM_RANGE(0x4000, 0x7fff) AM_READ_BANK("bank2") AM_WRITE_BANK("bank6")
	AM_RANGE(0x8000, 0xbfff) AM_READ_BANK("bank3") AM_WRITE_BANK("bank7")
	AM_RANGE(0xc000, 0xffff) AM_READ_BANK("bank4") AM_WRITE_BANK("bank8")
ADDRESS_MAP_END

static ADDRESS_MAP_START(nc100_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x0f) AM_WRITE(nc100_display_memory_start_w)
	AM_RANGE(0x10, 0x13) AM_READWRITE(nc_memory_management_r, nc_memory_management_w)
	AM_RANGE(0x20, 0x20) AM_WRITE(nc_nothing_w)
	AM_RANGE(0x30, 0x30) AM_WRITE(nc100_uart_control_w)
	AM_RANGE(0x40, 0x40) AM_WRITE(nc_centronics_data_w)
	AM_RANGE(0x50, 0x53) AM_WRITE(nc_sound_w)
	AM_RANGE(0x60, 0x60) AM_WRITE(nc_irq_mask_w)
	AM_RANGE(0x70, 0x70) AM_WRITE(nc_nothing_w)
	AM_RANGE(0x90, 0x90) AM_READWRITE(nc_irq_status_r, nc_irq_status_w)
	AM_RANGE(0x91, 0x9f) AM_READ(nc_irq_status_r)
	AM_RANGE(0xa0, 0xaf) AM_READ(nc100_card_battery_status_r)
	AM_RANGE(0xb0, 0xb9) AM_READ(nc_key_data_in_r)
	AM_RANGE(0xc0, 0xc1) AM_READWRITE(nc_uart_r, nc_uart_w)
	AM_RANGE(0xd0, 0xdf) AM_READWRITE(nc_rtc_r, nc_rtc_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(nc200_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x00, 0x0f) AM_WRITE(nc100_display_memory_start_w)
	AM_RANGE(0x10, 0x13) AM_READWRITE(nc_memory_management_r, nc_memory_management_w)
	AM_RANGE(0x20, 0x20) AM_WRITE(nc200_memory_card_wait_state_w)
	AM_RANGE(0x30, 0x30) AM_WRITE(nc200_uart_control_w)
	AM_RANGE(0x40, 0x40) AM_WRITE(nc_centronics_data_w)
	AM_RANGE(0x50, 0x53) AM_WRITE(nc_sound_w)
	AM_RANGE(0x60, 0x60) AM_WRITE(nc_irq_mask_w)
	AM_RANGE(0x70, 0x70) AM_WRITE(nc200_poweroff_control_w)
	AM_RANGE(0x80, 0x80) AM_READ(nc200_printer_status_r)
	AM_RANGE(0x90, 0x90) AM_READWRITE(nc_irq_status_r, nc_irq_status_w)
	AM_RANGE(0xa0, 0xa0) AM_READ(nc200_card_battery_status_r)
	AM_RANGE(0xb0, 0xb9) AM_READ(nc_key_data_in_r)
	AM_RANGE(0xc0, 0xc1) AM_READWRITE(nc_uart_r, nc_uart_w)
	AM_RANGE(0xd0, 0xd1) AM_READWRITE(mc146818_port_r, mc146818_port_w)
	AM_RANGE(0xe0, 0xe1) AM_READ(nc200_fdc_r)
	AM_RANGE(0xe1, 0xe1) AM_WRITE(nc200_fdc_data_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define NCKEY(mask, name, item, ...) \
	PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
// a key the keyboard names by what it types
#define NCPLAIN(mask, item, ...) PORT_BIT(mask, 0, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item)) __VA_ARGS__
#define NCCHARS(a, b) PORT_CHAR(a) PORT_CHAR(b)
#define NCUNUSED(mask) PORT_BIT(mask, 0, UNUSED)

// clang-format off
#define NC_COMMON_ROWS \
	PORT_START("LINE3") \
	NCPLAIN(0x01, 3, NCCHARS('3', 0xa3)) NCPLAIN(0x02, 2, NCCHARS('2', '"')) \
	NCPLAIN(0x04, Q, NCCHARS('q', 'Q')) NCPLAIN(0x08, W, NCCHARS('w', 'W')) \
	NCPLAIN(0x10, E, NCCHARS('e', 'E')) NCUNUSED(0x20) NCPLAIN(0x40, S, NCCHARS('s', 'S')) \
	NCPLAIN(0x80, D, NCCHARS('d', 'D')) \
	PORT_START("LINE5") \
	NCUNUSED(0x01) NCUNUSED(0x02) NCPLAIN(0x04, B, NCCHARS('b', 'B')) NCPLAIN(0x08, V, NCCHARS('v', 'V')) \
	NCPLAIN(0x10, T, NCCHARS('t', 'T')) NCPLAIN(0x20, Y, NCCHARS('y', 'Y')) \
	NCPLAIN(0x40, C, NCCHARS('c', 'C')) NCPLAIN(0x80, G, NCCHARS('g', 'G')) \
	PORT_START("LINE6") \
	NCKEY(0x02, "Cursor Down (Blue)", DOWN) NCKEY(0x04, "Del>", DEL) NCKEY(0x08, "Cursor Right (Green)", RIGHT) \
	NCPLAIN(0x10, BACKSLASH, NCCHARS('#', '~')) NCPLAIN(0x20, SLASH, NCCHARS('/', '?')) \
	NCPLAIN(0x40, H, NCCHARS('h', 'H')) NCPLAIN(0x80, N, NCCHARS('n', 'N')) \
	PORT_START("LINE8") \
	NCPLAIN(0x02, MINUS, NCCHARS('-', '_')) NCPLAIN(0x04, CLOSEBRACE, NCCHARS(']', '}')) \
	NCPLAIN(0x08, OPENBRACE, NCCHARS('[', '{')) NCPLAIN(0x10, QUOTE, NCCHARS('\'', '@')) \
	NCPLAIN(0x20, I, NCCHARS('i', 'I')) NCPLAIN(0x40, J, NCCHARS('j', 'J')) \
	NCPLAIN(0x80, COMMA, NCCHARS(',', '<')) \
	PORT_START("EXTRA") \
	NCKEY(0x01, "On Button", END, PORT_CHAR(UCHAR_KEY(F1))) \
	PORT_DIPNAME(0x02, 0x02, "PCMCIA Memory card write enable") \
	PORT_DIPSETTING(0x00, DEF_STR(Off)) \
	PORT_DIPSETTING(0x02, DEF_STR(On))

// The keys both models have in the same place.
#define NC_SHARED_KEYS \
	NCKEY(0x01, "Shift (Left)", LSHIFT, PORT_CHAR(UCHAR_SHIFT_1)) NCKEY(0x02, "Shift (Right)", RSHIFT) \
	NCKEY(0x08, "Cursor Left (Red)", LEFT) NCKEY(0x10, "Return", ENTER, PORT_CHAR(13)) NCUNUSED(0xe0)

INPUT_PORTS_START(nc100)
	PORT_START("LINE0")
	NC_SHARED_KEYS NCUNUSED(0x04)
	PORT_START("LINE1")
	NCKEY(0x01, "Function (Yellow)", LALT, PORT_CHAR(UCHAR_KEY(LCONTROL))) NCKEY(0x02, "Control", RCONTROL)
	NCKEY(0x04, "Stop", ESC, PORT_CHAR(UCHAR_KEY(F2))) NCPLAIN(0x08, SPACE, PORT_CHAR(' ')) NCUNUSED(0x30)
	NCPLAIN(0x40, 5, NCCHARS('5', '%')) NCUNUSED(0x80)
	PORT_START("LINE2")
	NCKEY(0x01, "Caps Lock", RALT) NCKEY(0x02, "Symbol", HOME, PORT_CHAR(UCHAR_KEY(F3)))
	NCPLAIN(0x04, 1, NCCHARS('1', '!')) NCPLAIN(0x08, TAB, PORT_CHAR('\t')) NCUNUSED(0xf0)
	PORT_START("LINE4")
	NCPLAIN(0x01, 4, NCCHARS('4', '$')) NCUNUSED(0x02) NCPLAIN(0x04, Z, NCCHARS('z', 'Z'))
	NCPLAIN(0x08, X, NCCHARS('x', 'X')) NCPLAIN(0x10, A, NCCHARS('a', 'A')) NCUNUSED(0x20)
	NCPLAIN(0x40, R, NCCHARS('r', 'R')) NCPLAIN(0x80, F, NCCHARS('f', 'F'))
	PORT_START("LINE7")
	NCPLAIN(0x01, EQUALS, NCCHARS('=', '+')) NCPLAIN(0x02, 7, NCCHARS('7', '&'))
	NCPLAIN(0x04, TILDE, NCCHARS('\\', '|')) NCPLAIN(0x08, UP, PORT_CHAR(UCHAR_KEY(UP)))
	NCKEY(0x10, "Menu", PGUP, PORT_CHAR(UCHAR_KEY(F4))) NCPLAIN(0x20, U, NCCHARS('u', 'U'))
	NCPLAIN(0x40, M, NCCHARS('m', 'M')) NCPLAIN(0x80, K, NCCHARS('k', 'K'))
	PORT_START("LINE9")
	NCPLAIN(0x01, 0, NCCHARS('0', ')')) NCPLAIN(0x02, 9, NCCHARS('9', '('))
	NCKEY(0x04, "Del<", BACKSPACE, PORT_CHAR(8)) NCPLAIN(0x08, P, NCCHARS('p', 'P'))
	NCPLAIN(0x10, COLON, NCCHARS(';', ':')) NCPLAIN(0x20, L, NCCHARS('l', 'L'))
	NCPLAIN(0x40, O, NCCHARS('o', 'O')) NCPLAIN(0x80, STOP, NCCHARS('.', '>'))
	NC_COMMON_ROWS
	PORT_MODIFY("LINE6") NCPLAIN(0x01, 6, NCCHARS('6', '^'))
	PORT_MODIFY("LINE8") NCPLAIN(0x01, 8, NCCHARS('8', '*'))
INPUT_PORTS_END

INPUT_PORTS_START(nc200)
	PORT_START("LINE0")
	NC_SHARED_KEYS NCPLAIN(0x04, 4, NCCHARS('4', '$'))
	PORT_START("LINE1")
	NCKEY(0x01, "Function (Yellow)", LALT, PORT_CHAR(UCHAR_KEY(LCONTROL))) NCKEY(0x02, "Control", RCONTROL)
	NCKEY(0x04, "Stop", ESC, PORT_CHAR(UCHAR_KEY(F2))) NCPLAIN(0x08, SPACE, PORT_CHAR(' ')) NCUNUSED(0x70)
	NCPLAIN(0x80, 9, NCCHARS('9', '('))
	PORT_START("LINE2")
	NCKEY(0x01, "Caps Lock", RALT) NCKEY(0x02, "Symbol", HOME, PORT_CHAR(UCHAR_KEY(F3)))
	NCPLAIN(0x04, 1, NCCHARS('1', '!')) NCPLAIN(0x08, TAB, PORT_CHAR('\t'))
	NCPLAIN(0x10, 5, NCCHARS('5', '%')) NCUNUSED(0x20) NCPLAIN(0x40, 6, NCCHARS('6', '^')) NCUNUSED(0x80)
	PORT_START("LINE4")
	NCPLAIN(0x01, 8, NCCHARS('8', '*')) NCPLAIN(0x02, 7, NCCHARS('7', '&'))
	NCPLAIN(0x04, Z, NCCHARS('z', 'Z')) NCPLAIN(0x08, X, NCCHARS('x', 'X'))
	NCPLAIN(0x10, A, NCCHARS('a', 'A')) NCUNUSED(0x20) NCPLAIN(0x40, R, NCCHARS('r', 'R'))
	NCPLAIN(0x80, F, NCCHARS('f', 'F'))
	PORT_START("LINE7")
	NCUNUSED(0x01) NCPLAIN(0x02, EQUALS, NCCHARS('=', '+')) NCPLAIN(0x04, TILDE, NCCHARS('\\', '|'))
	NCPLAIN(0x08, UP, PORT_CHAR(UCHAR_KEY(UP))) NCKEY(0x10, "Menu", PGUP, PORT_CHAR(UCHAR_KEY(F4)))
	NCPLAIN(0x20, U, NCCHARS('u', 'U')) NCPLAIN(0x40, M, NCCHARS('m', 'M')) NCPLAIN(0x80, K, NCCHARS('k', 'K'))
	PORT_START("LINE9")
	NCUNUSED(0x01) NCPLAIN(0x02, 0, NCCHARS('0', ')')) NCKEY(0x04, "Del<", BACKSPACE, PORT_CHAR(8))
	NCPLAIN(0x08, P, NCCHARS('p', 'P')) NCPLAIN(0x10, COLON, NCCHARS(';', ':'))
	NCPLAIN(0x20, L, NCCHARS('l', 'L')) NCPLAIN(0x40, O, NCCHARS('o', 'O')) NCPLAIN(0x80, STOP, NCCHARS('.', '>'))
	NC_COMMON_ROWS
	PORT_MODIFY("LINE6") NCUNUSED(0x01)
	PORT_MODIFY("LINE8") NCUNUSED(0x01)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

static const upd765_interface nc200_upd765_interface = {
	DEVCB_LINE(nc200_fdc_interrupt), nullptr, nullptr, UPD765_RDY_PIN_CONNECTED, { "floppy0", nullptr, nullptr, nullptr }
};

static FLOPPY_OPTIONS_START(nc200)
	FLOPPY_OPTION_PC_DSK
	FLOPPY_OPTIONS_DEFAULT_LIST
};

static const floppy_config nc200_floppy_config = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, 3, floppyoptions_nc200, 0
};

MCONFIG_START(nc100_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, NC_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, nc_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, nc100_io)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_START(nc_machine_start_nc100)
	MCONFIG_MACHINE_RESET(nc_machine_reset)

	MCONFIG_SCREEN_ADD("screen", LCD)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_DEFAULT_LAYOUT(layout_lcd)
	MCONFIG_PALETTE_LENGTH(4)
	MCONFIG_PALETTE_INIT(nc_palette_init)
	MCONFIG_VIDEO_UPDATE(nc_video_update)

	MCONFIG_SPEAKER_ADD("mono", 0.0, 0.0, 1.0)
	MCONFIG_SOUND_ADD("beep.1", SOUND_BEEP, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)
	MCONFIG_SOUND_ADD("beep.2", SOUND_BEEP, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)

	MCONFIG_CENTRONICS_ADD_CONFIG("centronics", nc100_centronics_config)
	MCONFIG_MSM8251_ADD("uart", nc100_uart_interface)
	MCONFIG_TC8521_ADD("rtc", nc_tc8521_interface)

	MCONFIG_DEVICE_ADD("cart", nc_cart_get_info, 0)
	MCONFIG_CARTSLOT_EXTENSION_LIST("crd,card")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_START(nc_card_start)
	MCONFIG_CARTSLOT_LOAD(nc_card_load)
	MCONFIG_CARTSLOT_UNLOAD(nc_card_unload)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)

	MCONFIG_DEVICE_ADD("serial", nc_serial_get_info, 0)
MCONFIG_END

MCONFIG_START(nc200_machine_config)
	MCONFIG_INCLUDE(nc100_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, nc200_io)
	MCONFIG_MACHINE_START(nc_machine_start_nc200)
	MCONFIG_MACHINE_RESET(nc_machine_reset)

	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_SIZE(480, 128)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 479, 0, 127)

	MCONFIG_DEVICE_REMOVE("centronics")
	MCONFIG_CENTRONICS_ADD_CONFIG("centronics", nc200_centronics_config)
	MCONFIG_DEVICE_REMOVE("uart")
	MCONFIG_MSM8251_ADD("uart", nc200_uart_interface)
	MCONFIG_DEVICE_REMOVE("rtc")

	MCONFIG_UPD765A_ADD("upd765", nc200_upd765_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", nc200_floppy_config)

	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here: each file loads with a warning.
ROM_START(nc100)
	ROM_REGION(0x50000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "106", "ROM v1.06")
	ROMX_LOAD("nc100a.rom", 0x10000, 0x40000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "100", "ROM v1.00")
	ROMX_LOAD("nc100.rom", 0x10000, 0x40000, NO_DUMP, ROM_BIOS(2))
ROM_END

ROM_START(nc150)
	ROM_REGION(0x90000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("nc150_fr_b2.rom", 0x10000, 0x80000, NO_DUMP)
ROM_END

ROM_START(nc200)
	ROM_REGION(0x90000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("nc200.rom", 0x10000, 0x80000, NO_DUMP)
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_nc100, driver_nc150, driver_nc200;
const game_driver driver_nc100 = { "src/drux/drivers/nc.cpp", "0", "nc100", "NC100", "1992", "Amstrad plc",
	                               nc100_machine_config, INPUT_PORTS_NAME(nc100), nullptr, ROM_NAME(nc100), nullptr, 0 };
const game_driver driver_nc150 = { "src/drux/drivers/nc.cpp", "nc100", "nc150", "NC150", "1992", "Amstrad plc",
	                               nc100_machine_config, INPUT_PORTS_NAME(nc100), nullptr, ROM_NAME(nc150), nullptr, 0 };
const game_driver driver_nc200 = { "src/drux/drivers/nc.cpp", "0", "nc200", "NC200", "1993", "Amstrad plc",
	                               nc200_machine_config, INPUT_PORTS_NAME(nc200), nullptr, ROM_NAME(nc200), nullptr, 0 };
