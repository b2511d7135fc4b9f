// cybiko.cpp - the Cybiko machine: LCD and keyboard handlers, the port
// registers that bit-bang the clock, the serial flash, the speaker and the
// serial link, the RAM window, and the clock and flash contents kept in
// "<system>/<name>.nv" files on the NVRAM path.
#include "drux/drivers/cybiko.h"

#include "drux/devices/druxram.h"
#include "drux/machine/pcf8593.h"
#include "drux/video/hd66421.h"
#include "emu/cpu/h83002/h83002.h"
#include "emu/cpuexec.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/at45dbxx.h"
#include "emu/machine/sst39vfx.h"
#include "emu/sound/speaker.h"

#include <cstring>
#include <string>

namespace {

// Joins the CPU's bus accesses to the pins of the serial devices and carries the clock and flash
// contents over from one run to the next. A model's init maps its RAM; its start looks up the
// devices, loads their files, zeroes the link state and registers the stop, which saves the same
// devices. Between the two, a port write becomes pin levels and a port read packs pin levels into
// bits, all through the devs pointers and this link state. The cybikoxt handlers decode a few
// registers differently and pass the others to the shared handlers.
cybiko_rs232_state rs232;

// Filled at machine start and read by the port handlers and the save and load code. An entry may
// be null on a model without that device, so users test a pointer before driving its pins.
struct cybiko_devices
{
	running_device *rtc, *flash1, *flash2, *speaker;
} devs;

void find_devices(running_machine *machine)
{
	devs.rtc = machine_find_device(machine, "rtc");
	devs.flash1 = machine_find_device(machine, "flash1");
	devs.flash2 = machine_find_device(machine, "flash2");
	devs.speaker = machine_find_device(machine, "speaker");
}

/* ----- the serial link ----- */

// A program that talks over the link sends a byte at every eight clocks.
__attribute__((noinline, cold)) void cybiko_rs232_write_byte(int data)
{
	logerror_once(rs232.said, 0, "cybiko_rs232_write_byte (%02X)\n", unsigned(data));
}

// Called with both pin levels after each write to the link's register. A bit moves on the falling
// clock, that is when the clock is 0 now and was 1 at the previous call; repeated writes at one
// level move nothing.
void rs232_pin(int clock, int data)
{
	rs232.txd = uint32_t(data);
	if (clock)
	{
		rs232.clock = 1;
		return;
	}
	if (rs232.clock)
	{
		// Bits arrive lowest first: data levels 1,0,1,0,0,0,0,0 over eight falling clocks build
		// 05. The bit is ORed in, which is why tx_byte has to return to 0 after a full byte.
		if (data)
			rs232.tx_byte = uint8_t(rs232.tx_byte | (1u << rs232.tx_bit));
		if (++rs232.tx_bit == 8)
		{
			cybiko_rs232_write_byte(rs232.tx_byte);
			rs232.tx_bit = 0;
			rs232.tx_byte = 0;
		}
		// The receive side steps on the same clock edge, also lowest bit first, and leaves the
		// level in rxd for the port reads to pick up.
		rs232.rxd = (rs232.rx_byte >> rs232.rx_bit) & 1;
		if (++rs232.rx_bit == 8)
		{
			rs232.rx_bit = 0;
			rs232.rx_byte = 0;
		}
	}
	rs232.clock = 0;
}

/* ----- NVRAM files ----- */

// "<system>/<name>.nv" in the NVRAM directories.
voxa_file *cybiko_nvram_open(running_machine *machine, uint32_t flags, const char *name)
{
	const std::string path = std::string(machine->basename) + "/" + name + ".nv";
	voxa_file *file = nullptr;
	if (voxa_file_open("nvram_directory", path.c_str(), flags, &file) != FILERR_NONE)
		return nullptr;
	return file;
}

typedef void (*nvram_func)(running_device *device, voxa_file *file);

// A missing file is reported unless quiet; a file of another length than
// the device holds loads nothing.
void nvram_load(running_machine *machine, const char *name, running_device *device, uint64_t length, nvram_func load,
                bool quiet)
{
	if (device == nullptr)
		return;
	// The null test above comes before the open, so a model without the device neither touches the
	// file nor reports it as missing.
	voxa_file *file = cybiko_nvram_open(machine, FOPEN_READ, name);
	if (file == nullptr)
	{
		if (!quiet)
			channel_printf_error("nvram load failed (%s)\n", name);
		return;
	}
	// The length is checked before the loader sees the file, so a truncated or foreign file leaves
	// the device's contents as they were. The file is closed on both paths.
	if (voxa_file_size(file) != length)
		logerror("nvram load failed (%s): %u bytes, not %u\n", name, unsigned(voxa_file_size(file)),
		         unsigned(length));
	else
		load(device, file);
	voxa_file_close(file);
}

void nvram_save(running_machine *machine, const char *name, running_device *device, nvram_func save)
{
	if (device == nullptr)
		return;
	// The open flags create the system's directory and the file when they are absent, so the first
	// run of a machine can save without preparation.
	voxa_file *file = cybiko_nvram_open(machine, FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS | FOPEN_REPLACE, name);
	if (file == nullptr)
	{
		channel_printf_error("nvram save failed (%s)\n", name);
		return;
	}
	save(device, file);
	voxa_file_commit(file);
}

// Runs as the exit callback. It relies on devs still holding this machine's devices; nvram_save
// skips those that are null.
void machine_stop(running_machine *machine, const char *model)
{
	logerror("machine_stop_%s\n", model);
	nvram_save(machine, "rtc", devs.rtc, pcf8593_save);
	nvram_save(machine, "flash1", devs.flash1, at45dbxx_save);
	nvram_save(machine, "flash2", devs.flash2, sst39vfx_save);
	logerror("cybiko_rs232_exit\n");
}

void machine_stop_cybikov1(running_machine *machine) { machine_stop(machine, "cybikov1"); }
void machine_stop_cybikov2(running_machine *machine) { machine_stop(machine, "cybikov2"); }
void machine_stop_cybikoxt(running_machine *machine) { machine_stop(machine, "cybikoxt"); }

void machine_start(running_machine *machine, const char *model, void (*stop)(running_machine *))
{
	logerror("machine_start_%s\n", model);
	// Has to come first, since the loads below take their devices from devs.
	find_devices(machine);
	// The clock's file must be 16 bytes long. It is loaded quietly, so a first run without the
	// file gives no error for the clock, while the flash images do report theirs.
	nvram_load(machine, "rtc", devs.rtc, 16, pcf8593_load, true);
	nvram_load(machine, "flash1", devs.flash1, AT45DB041_SIZE, at45dbxx_load, false);
	// The test is needed here although nvram_load has one of its own: the size and base are asked
	// of the device before or outside that call.
	if (devs.flash2 != nullptr)
	{
		nvram_load(machine, "flash2", devs.flash2, sst39vfx_get_size(devs.flash2), sst39vfx_load, false);
		memory_set_bankptr(machine, "bank2", sst39vfx_get_base(devs.flash2));
	}
	logerror("cybiko_rs232_init\n");
	// Drops any half-shifted byte and clears the record of messages already given, so a new
	// machine starts on a byte boundary.
	std::memset(&rs232, 0, sizeof(rs232));
	add_exit_callback(machine, stop);
}

void machine_reset(const char *model)
{
	logerror("machine_reset_%s\n", model);
	logerror("cybiko_rs232_reset\n");
}

// Smaller RAM repeats through the 2 MB window.
void cybiko_init_ram(running_machine *machine, offs_t base)
{
	running_device *ram = machine_find_device(machine, "druxram");
	// The mirror value below works for a power-of-two size of at most 0x200000. With 0x80000 bytes
	// it is 0x180000: address bits 19 and 20 are ignored and the RAM shows four times in the
	// window. With the full 0x200000 it is 0 and there is no repeat.
	const uint32_t size = druxram_get_size(ram);
	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	memory_install_bank(program, base, base + size - 1, 0, 0x200000 - size, "bank1", "bank1");
	memory_set_bankptr(machine, "bank1", druxram_get_ptr(ram));
	h8_set_io_registers(machine->firstcpu, 1);
}

} // anonymous namespace

const cybiko_rs232_state &cybiko_rs232()
{
	return rs232;
}

/* ----- initialisation, start and reset ----- */

void init_cybikov1(running_machine *machine)
{
	logerror("init_cybikov1\n");
	cybiko_init_ram(machine, 0x200000);
}

void init_cybikov2(running_machine *machine)
{
	logerror("init_cybikov2\n");
	cybiko_init_ram(machine, 0x200000);
}

void init_cybikoxt(running_machine *machine)
{
	logerror("init_cybikoxt\n");
	cybiko_init_ram(machine, 0x400000);
}

void machine_start_cybikov1(running_machine *machine) { machine_start(machine, "cybikov1", machine_stop_cybikov1); }
void machine_start_cybikov2(running_machine *machine) { machine_start(machine, "cybikov2", machine_stop_cybikov2); }
void machine_start_cybikoxt(running_machine *machine) { machine_start(machine, "cybikoxt", machine_stop_cybikoxt); }
void machine_reset_cybikov1(running_machine *) { machine_reset("cybikov1"); }
void machine_reset_cybikov2(running_machine *) { machine_reset("cybikov2"); }
void machine_reset_cybikoxt(running_machine *) { machine_reset("cybikoxt"); }

/* ----- program-space handlers ----- */

uint16_t cybiko_lcd_r(address_space *space, offs_t, uint16_t mem_mask)
{
	uint16_t data = 0;
	// The mask tells which byte of the word the CPU touches: the upper one is the LCD's index
	// register, the lower one its data register. A byte access leaves the other register alone.
	if (mem_mask & 0xff00)
		data |= uint16_t(hd66421_reg_idx_r(space, 0) << 8);
	if (mem_mask & 0x00ff)
		data |= hd66421_reg_dat_r(space, 0);
	return data;
}

void cybiko_lcd_w(address_space *space, offs_t, uint16_t data, uint16_t mem_mask)
{
	// The index goes first, so one word write can select a register and fill it: 1234 selects
	// index 12, then writes 34 to it.
	if (mem_mask & 0xff00)
		hd66421_reg_idx_w(space, 0, uint8_t(data >> 8));
	if (mem_mask & 0x00ff)
		hd66421_reg_dat_w(space, 0, uint8_t(data));
}

// Address bits 1-9 select rows A1-A9 (active low); bit 11 feeds bit 0.
uint16_t cybiko_key_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	static const char *const rows[9] = { "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9" };
	const offs_t a = 2 * offset;
	uint16_t data = 0;
	if (mem_mask & 0xff00)
		data |= 0xff00;
	if (mem_mask & 0x00ff)
	{
		// Rows whose address bit is 0 are ANDed together, so selecting several at once merges
		// their zeros. Address offset 3FC has bits 2-9 set and bit 1 clear, which reads row A1
		// alone, with bit 0 starting at 0 because bit 11 is clear. With no row selected the byte
		// stays FE or FF.
		uint8_t low = uint8_t(0xfe | ((a >> 11) & 1));
		for (int n = 1; n <= 9; n++)
			if (!(a & (1u << n)))
				low &= uint8_t(input_port_read(space->machine, rows[n - 1]));
		data |= low;
	}
	return data;
}

void cybiko_unk1_w(address_space *, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	// Logs by byte address: a word write of 1234 at word offset 1 gives 12 at 200002 and 34 at
	// 200003.
	if (mem_mask & 0xff00)
		logerror("[%08X] <- %02X\n", unsigned(0x200000 + 2 * offset), unsigned(data >> 8));
	if (mem_mask & 0x00ff)
		logerror("[%08X] <- %02X\n", unsigned(0x200000 + 2 * offset + 1), unsigned(data & 0xff));
}

uint16_t cybiko_unk2_r(address_space *, offs_t offset, uint16_t)
{
	// The cases are byte offsets, hence the doubling. The whole word is returned whatever the
	// mask, and offsets not listed read as ffff.
	switch (2 * offset)
	{
		case 0x0000: return 0xba0b;
		case 0x0002: return 0xab15;
		case 0x0004: return 0x07f8;
		case 0x0008: return 0xdeba;
		case 0x0016: return 0x53ff;
		case 0x07fc: return 0x22a1;
		case 0x07fe: return 0x8728;
		default:     return 0xffff;
	}
}

/* ----- port registers ----- */

enum : offs_t
{
	REG_SDA_DDR = 0x07e, REG_ID = 0x110, REG_FLASH_SO = 0x112, REG_RXD = 0x114, REG_SDA = 0x11e,
	REG_SPEAKER = 0x120, REG_FLASH = 0x122, REG_LINK = 0x124, REG_SCL = 0x12e
};

uint8_t cybiko_io_reg_r(address_space *, offs_t offset)
{
	switch (offset)
	{
		case REG_ID:       return 8;
		case REG_FLASH_SO: return devs.flash1 != nullptr && at45dbxx_pin_so(devs.flash1) ? 8 : 0;
		case REG_RXD:      return rs232.rxd ? 2 : 0;
		// Bit 2 is set in both results and bit 0 carries the clock chip's data line, so a missing
		// chip reads as a low line.
		case REG_SDA:      return devs.rtc != nullptr && pcf8593_pin_sda_r(devs.rtc) ? 5 : 4;
		default:           return 0;
	}
}

void cybiko_io_reg_w(address_space *, offs_t offset, uint8_t data)
{
	switch (offset)
	{
		case REG_SDA_DDR:
			// The bit is inverted: setting it pulls the data line low, clearing it lets the line
			// go high, as on an open-drain I2C bus.
			if (devs.rtc != nullptr)
				pcf8593_pin_sda_w(devs.rtc, (data & 1) ? 0 : 1);
			break;
		case REG_SPEAKER:
			if (devs.speaker != nullptr)
				speaker_level_w(devs.speaker, (data >> 5) & 1);
			break;
		case REG_FLASH:
			if (devs.flash1 != nullptr)
			{
				// One write sets three pins, and the clock goes last so that its edge finds the
				// select and data levels of the same write. A value of 21 gives select 0, data 1,
				// clock 1.
				at45dbxx_pin_cs(devs.flash1, (data >> 4) & 1);
				at45dbxx_pin_si(devs.flash1, data & 1);
				at45dbxx_pin_sck(devs.flash1, (data >> 5) & 1);
			}
			break;
		case REG_LINK:
			rs232_pin((data >> 2) & 1, data & 1);
			break;
		case REG_SCL:
			if (devs.rtc != nullptr)
				pcf8593_pin_scl_w(devs.rtc, (data >> 1) & 1);
			break;
		default:
			break;
	}
}

uint8_t cybikov1_io_reg_r(address_space *space, offs_t offset) { return cybiko_io_reg_r(space, offset); }
void cybikov1_io_reg_w(address_space *space, offs_t offset, uint8_t data) { cybiko_io_reg_w(space, offset, data); }
uint8_t cybikov2_io_reg_r(address_space *space, offs_t offset) { return cybiko_io_reg_r(space, offset); }
void cybikov2_io_reg_w(address_space *space, offs_t offset, uint8_t data) { cybiko_io_reg_w(space, offset, data); }

uint8_t cybikoxt_io_reg_r(address_space *space, offs_t offset)
{
	// On this model the register that reads the serial flash elsewhere returns the link's receive
	// level, in the same bit 3.
	if (offset == REG_FLASH_SO)
		return rs232.rxd ? 8 : 0;
	return cybiko_io_reg_r(space, offset);
}

void cybikoxt_io_reg_w(address_space *space, offs_t offset, uint8_t data)
{
	// The flash register's clock and data bits drive the link here, with the clock in bit 5 rather
	// than bit 2. Speaker writes are dropped; the rest goes to the shared handler.
	if (offset == REG_FLASH)
		rs232_pin((data >> 5) & 1, data & 1);
	else if (offset != REG_SPEAKER)
		cybiko_io_reg_w(space, offset, data);
}
