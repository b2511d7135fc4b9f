// jaguar.cpp - the Atari Jaguar and Jaguar CD: a 68EC020 host, the GPU in
// TOM and the DSP in JERRY, all on one 2 MB RAM, cartridge window and
// register set; the joypads, the cartridge's serial EEPROM, the cartridge
// and quickload loaders, JERRY's registers and serial DACs.
//
//   000000-1FFFFF  RAM (mirror 200000)       F02200-F022FF  blitter
//   800000-DFFFFF  cartridge                 F03000-F03FFF  GPU RAM
//   E00000-E1FFFF  boot ROM                  F10000-F103FF  JERRY
//   F00000-F003FF  TOM                       F14000 joypads; F14800, F15000 EEPROM
//   F00400-F005FF  colour table (mirror 200) F1A100 DSP control; F1A140 serial/DACs
//   F02100-F021FF  GPU control               F1B000-F1CFFF DSP RAM; F1D000 wave table
//
// Its files:
//   video    src/drux/video/jaguar.cpp (TOM, object processor, blitter)
//   tests    tests/drux/drivers/test_jaguar.cpp
#include "jaguar.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/snapquik.h"
#include "drux/image.h"
#include "drux/softlist.h"
#include "emu/cpu/jaguar/jaguar.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/inptport.h"
#include "emu/machine/eeprom.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <string>
#include <vector>

// Clocks the GPU and the DSP. The host's clock is a separate literal in the machine configuration,
// half of this, so a change here doesn't carry over to it.
#define JAGUAR_CLOCK 26600000
// In bytes; the mirror at 200000 is the same storage and isn't counted.
#define JAGUAR_RAM_SIZE 0x200000
// The whole 24-bit bus space, and the size of the "maincpu" region in both ROM sets. place_bytes
// has no bounds check of its own, so the quickload tests its addresses against this value first.
#define JAGUAR_REGION_SIZE 0x1000000
// The distance from 800000 to E00000. A longer image would run over the boot ROM, which follows
// directly in the same region.
#define JAGUAR_CART_MAX 0x600000
// Bare code for the 68000: one instruction word.
#define JAGUAR_SMALLEST_CODE 2

namespace {

// Gives log messages the host's program counter, or 0 if there is no such CPU. The GPU and DSP
// maps use the same logging handlers, so the address logged is the host's even when another
// processor made the access.
uint32_t host_pc(address_space *space)
{
	running_device *cpu = machine_find_device(space->machine, "maincpu");
	return cpu ? uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC)) : 0;
}

// Built byte by byte, so it works at unaligned offsets and on hosts of either byte order. The
// casts keep a first byte of 0x80 or more from being shifted into the sign bit of an int.
uint32_t read_be32(const uint8_t *p)
{
	return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint16_t read_be16(const uint8_t *p)
{
	return uint16_t(p[0] << 8 | p[1]);
}

// Puts file bytes at a byte address of the region's big-endian words.
void place_bytes(jaguar_sys_state *s, uint32_t address, const uint8_t *bytes, size_t count)
{
	// The region holds 32-bit words in host order with the lowest address in the top byte, so a
	// plain memcpy would scramble the data on a little-endian host. Address 0x802001 is word
	// 0x200800 with a shift of 16, bits 23 to 16. The other three bytes are kept, so a file may
	// start or end in the middle of a word. The caller must make sure the range lies inside the
	// region.
	for (size_t i = 0; i < count; i++)
	{
		const uint32_t a = address + uint32_t(i);
		uint32_t &word = s->region[a >> 2];
		const int shift = 8 * (3 - int(a & 3));
		word = (word & ~(0xffu << shift)) | uint32_t(bytes[i]) << shift;
	}
}

// Wipes the first 2 MB of the region and leaves the cartridge and ROM areas alone. main_ram must
// be set, which jaguar_find_parts does for the loaders.
void clear_main_ram(jaguar_sys_state *s)
{
	std::memset(s->main_ram, 0, JAGUAR_RAM_SIZE);
}

// Writes the register directly instead of going through a CPU reset; s->maincpu must already have
// been found.
void set_host_pc(jaguar_sys_state *s, uint32_t pc)
{
	cpu_write_register(s->maincpu, CPUINFO_REGISTER + M68K_PC, pc);
}

} // anonymous namespace

// Gives direct access to the storage behind a bus address, without going through the handlers.
// Registers and unmapped addresses give null, which the caller has to check for. The address is
// cut to 24 bits and aligned down: 0x01200006 becomes 0x200004, which lies in the RAM mirror and
// gives word 1 of main_ram.
uint32_t *jaguar_word(jaguar_sys_state *s, uint32_t address)
{
	address &= 0xfffffc;
	if (address < 0x400000)
		return &s->main_ram[(address & 0x1fffff) >> 2];
	// Cartridge and boot ROM adjoin, so one test covers both. The region is laid out like the bus,
	// so the address divided by 4 is the index.
	if (address >= 0x800000 && address < 0xe20000)
		return &s->region[address >> 2];
	if (address >= 0xf03000 && address < 0xf04000)
		return &s->gpu_local_ram[(address - 0xf03000) >> 2];
	if (address >= 0xf1b000 && address < 0xf1d000)
		return &s->dsp_local_ram[(address - 0xf1b000) >> 2];
	// The wave table is ROM data kept in the region, unlike the two local RAMs above, which have
	// their own storage.
	if (address >= 0xf1d000 && address < 0xf1e000)
		return &s->region[address >> 2];
	return nullptr;
}

/* ----- joypads and EEPROM ----- */

static void joystick_w(address_space *space, offs_t, uint32_t data, uint32_t mem_mask)
{
	jaguar_sys_state *s = jaguar_get_state(space->machine);
	// Only the byte lanes being written change, so a 16-bit write to one half keeps the other. The
	// upper half holds the row selects that joystick_r uses.
	s->joystick_data = (s->joystick_data & ~mem_mask) | (data & mem_mask);
}

static uint32_t joystick_r(address_space *space, offs_t, uint32_t)
{
	static const char *const joy[8] = { "JOY0", "JOY1", "JOY2", "JOY3", "JOY4", "JOY5", "JOY6", "JOY7" };
	static const char *const buttons[8] = { "BUTTONS0", "BUTTONS1", "BUTTONS2", "BUTTONS3",
		                                    "BUTTONS4", "BUTTONS5", "BUTTONS6", "BUTTONS7" };
	running_machine *machine = space->machine;
	jaguar_sys_state *s = jaguar_get_state(machine);
	// The starting masks leave two holes: bit 0 of the upper half for the EEPROM's output and bit
	// 4 of the lower half for the TV system setting. Both are ORed in at the end.
	uint32_t pad = 0xfffe, button = 0xffef;
	// A clear bit 16+n selects row n. Pressed keys read 0, so the rows are ANDed and a key in any
	// selected row shows. With 0xfffeffff written, only JOY0 and BUTTONS0 are read, and player 1's
	// right direction (0x0800) clears bit 27 of the result. With no row selected, all keys read as
	// released.
	for (int n = 0; n < 8; n++)
		if (!(s->joystick_data & (0x10000u << n)))
		{
			pad &= input_port_read(machine, joy[n]);
			button &= input_port_read(machine, buttons[n]);
		}
	const uint32_t eeprom_bit = uint32_t(eeprom_read_bit(s->eeprom) & 1);
	return (pad | eeprom_bit) << 16 | (button | (input_port_read(machine, "CONFIG") & 0x10));
}

// Leaves the clock low, so the next call starts with a rising edge again. A data bit must be set
// before the pulse that takes it in.
static void eeprom_pulse(jaguar_sys_state *s)
{
	eeprom_set_clock_line(s->eeprom, 1);
	eeprom_set_clock_line(s->eeprom, 0);
}

// The read that selects the chip starts a command: the select line is
// released (ending any command) and asserted again, then the start bit goes
// in.
static uint32_t jaguar_eeprom_cs(address_space *space, offs_t, uint32_t)
{
	jaguar_sys_state *s = jaguar_get_state(space->machine);
	eeprom_set_cs_line(s->eeprom, 0);
	eeprom_set_cs_line(s->eeprom, 1);
	eeprom_write_bit(s->eeprom, 1);
	eeprom_pulse(s);
	// The count is relative to the selection, since jaguar_eeprom_w skips one particular write of
	// each command.
	s->eeprom_write_count = 0;
	return 0;
}

// The read is used for its side effect, and the 0 returned carries no data. The chip's output bit
// is seen through joystick_r, so reading a word out means alternating this address with F14000.
static uint32_t jaguar_eeprom_clk(address_space *space, offs_t, uint32_t)
{
	eeprom_pulse(jaguar_get_state(space->machine));
	return 0;
}

static void jaguar_eeprom_w(address_space *space, offs_t, uint32_t data, uint32_t)
{
	jaguar_sys_state *s = jaguar_get_state(space->machine);
	// The start bit went in with the selection, so writes 1 to 8 carry two opcode bits and six
	// address bits. The ninth is neither put on the data line nor clocked, and from the tenth on
	// the bits go in as data. Without the skip, a stored word would be shifted by one bit.
	s->eeprom_write_count++;
	if (s->eeprom_write_count == 9)
		return;
	// The bit is taken from the top of the long word, which is bit 15 of a 16-bit write to F14800.
	eeprom_write_bit(s->eeprom, int(data >> 31));
	eeprom_pulse(s);
}

/* ----- GPU and DSP control ----- */

static uint32_t gpuctrl_r(address_space *space, offs_t offset, uint32_t)
{
	// The offset counts 32-bit registers from F02100. All three processors have this range in
	// their maps, so the GPU reaches its own control registers the same way the host does. Reads
	// of both RISC processors share one function, while writes go to a separate one for each.
	return jaguar_control_r(jaguar_get_state(space->machine)->gpu, offset);
}

static void gpuctrl_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	jaguar_gpu_control_w(jaguar_get_state(space->machine)->gpu, offset, data, mem_mask);
}

static uint32_t dspctrl_r(address_space *space, offs_t offset, uint32_t)
{
	return jaguar_control_r(jaguar_get_state(space->machine)->dsp, offset);
}

static void dspctrl_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	// The DSP's counterpart of gpuctrl_w; the mask is passed on, so partial writes are left to the
	// core to merge.
	jaguar_dsp_control_w(jaguar_get_state(space->machine)->dsp, offset, data, mem_mask);
}

/* ----- JERRY ----- */

enum : int { JERRY_JINTCTRL = 16, JERRY_QUIET = 18, JERRY_STATUS = 25 };

static void update_gpu_irq(jaguar_sys_state *s)
{
	if (s->gpu_irq_state & s->jerry_regs[JERRY_JINTCTRL] & 0x1f)
	{
		cpu_queue_input_line(s->gpu, 1, ASSERT_LINE);
		cpu_signal_interrupt_trigger(s->gpu);
	}
	else
		cpu_queue_input_line(s->gpu, 1, CLEAR_LINE);
}

// Registers past the file have no storage: they read 0 and drop writes.
static uint16_t jerry_r16(address_space *space, jaguar_sys_state *s, int reg)
{
	if (reg >= JAG_JERRY_REGS)
		return 0;
	if (reg != JERRY_JINTCTRL && reg != JERRY_QUIET)
		logerror("%08X:jerry read register @ F10%03X\n", host_pc(space), reg * 2);
	// Reading F10020 gives the pending sources, not the enables last written there, so a
	// read-modify-write by the guest doesn't get its own value back.
	if (reg == JERRY_JINTCTRL)
		return s->gpu_irq_state;
	// The extra bit exists only in the value returned; the stored register is unchanged.
	if (reg == JERRY_STATUS)
		return uint16_t(s->jerry_regs[reg] | 0x100);
	return s->jerry_regs[reg];
}

static void jerry_w16(address_space *space, jaguar_sys_state *s, int reg, uint16_t data, uint16_t mask)
{
	if (reg >= JAG_JERRY_REGS)
		return;
	// The merge comes first because the code below works on the whole register, not on the lanes
	// just written.
	s->jerry_regs[reg] = uint16_t((s->jerry_regs[reg] & ~mask) | (data & mask));
	if (reg == JERRY_JINTCTRL)
	{
		// The high byte acknowledges sources and the low byte enables them. With 0x03 pending, a
		// write of 0x0201 clears bit 1 and leaves 0x01; as bit 0 is enabled, the line stays
		// asserted. The line is recomputed even when nothing was acknowledged, since a new enable
		// can raise it.
		s->gpu_irq_state &= uint8_t(~(s->jerry_regs[reg] >> 8));
		update_gpu_irq(s);
	}
	else if (reg != JERRY_QUIET && reg != JERRY_STATUS)
		logerror("%08X:jerry write register @ F10%03X = %04X\n", host_pc(space), reg * 2, s->jerry_regs[reg]);
}

static uint32_t jaguar_jerry_regs32_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	jaguar_sys_state *s = jaguar_get_state(space->machine);
	uint32_t result = 0;
	// Each half is touched only if the access covers it, so a 16-bit read doesn't log or read the
	// neighbouring register. The upper half is the even register: offset 8 covers registers 16 and
	// 17.
	if (mem_mask & 0xffff0000)
		result |= uint32_t(jerry_r16(space, s, int(offset * 2))) << 16;
	if (mem_mask & 0x0000ffff)
		result |= jerry_r16(space, s, int(offset * 2 + 1));
	return result;
}

static void jaguar_jerry_regs32_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	jaguar_sys_state *s = jaguar_get_state(space->machine);
	// For a full 32-bit write the even register is written first, then the odd one. The mask is
	// cut down along with the data, so byte writes still merge correctly.
	if (mem_mask & 0xffff0000)
		jerry_w16(space, s, int(offset * 2), uint16_t(data >> 16), uint16_t(mem_mask >> 16));
	if (mem_mask & 0x0000ffff)
		jerry_w16(space, s, int(offset * 2 + 1), uint16_t(data), uint16_t(mem_mask));
}

// No serial register can be read back: any offset is logged and gives 0.
static uint32_t jaguar_serial_r(address_space *space, offs_t offset, uint32_t)
{
	logerror("%08X:jaguar_serial_r(%X)\n", host_pc(space), unsigned(offset));
	return 0;
}

static void jaguar_serial_w(address_space *space, offs_t offset, uint32_t data, uint32_t)
{
	jaguar_sys_state *s = jaguar_get_state(space->machine);
	// Offsets count long words from F1A140, so cases 2 to 5 are F1A148, F1A14C, F1A150 and F1A154.
	switch (offset)
	{
		case 2:
			// Turns a signed 16-bit sample into the unsigned form the DAC call takes: 0 becomes
			// 0x8000, 0x7fff becomes 0xffff and 0x8000 becomes 0. This offset feeds the right
			// speaker and the next one the left.
			dac_data_16_w(s->dac2, uint16_t(data - 0x8000));
			break;
		case 3:
			dac_data_16_w(s->dac1, uint16_t(data - 0x8000));
			break;
		case 4:
			// Only stored here. The timer's period is worked out when the mode is written, so a
			// new divider has no effect until the next accepted write to offset 5.
			s->serial_clock_div = uint16_t(data);
			break;
		case 5:
			// Just one pattern of the low six bits starts the timer. Any other is logged and
			// leaves a timer that is already running as it was.
			if ((data & 0x3f) != 0x15)
			{
				logerror("Unexpected write to SMODE = %X\n", unsigned(data));
				break;
			}
			{
				// The base is about 38.46 ns, one cycle of 26 MHz, and doesn't follow
				// JAGUAR_CLOCK. A divider of 19 gives 20 * 64 = 1280 cycles, about 49.2
				// microseconds or 20.3 kHz. The unsigned arithmetic holds the largest factor,
				// 65536 * 64.
				const attotime tick = attotime_multiply(attotime_make(0, 38461538461LL), (s->serial_clock_div + 1u) * 64u);
				// The same time serves as first delay and as repeat period, so the ticks go on
				// without being armed again.
				timer_device_arm(s->serial_timer, tick, 0, tick);
			}
			break;
		default:
			logerror("%08X:jaguar_serial_w(%X,%X)\n", host_pc(space), unsigned(offset), unsigned(data));
			break;
	}
}

static void jerry_serial_tick(running_device *timer, void *, int32_t)
{
	jaguar_sys_state *s = jaguar_get_state(timer->machine);
	cpu_queue_input_line(s->dsp, 1, ASSERT_LINE);
	cpu_signal_interrupt_trigger(s->dsp);
}

/* ----- interrupts, start and reset ----- */

static int32_t jaguar_host_int_ack(running_device *, int32_t line)
{
	// Level 6 answers with vector 0x40, which the 68000 family fetches from address 0x100 when the
	// vector base is 0. That lies within the 0x400 bytes that the reset copies into RAM.
	return line == 6 ? 0x40 : -1;
}

static void jaguar_driver_init(running_machine *machine)
{
	jaguar_sys_state *s = jaguar_get_state(machine);
	state_register_entry(machine, "globals", nullptr, 0, "joystick_data", &s->joystick_data, 4, 1, __FILE__,
	                     __LINE__);
	// Cleared here and not in the machine start, which runs after the images have loaded and would
	// wipe the flag set by jaguar_cart_load.
	s->cart_loaded = 0;
}

// The images load before the machine start: they find what they need here.
static jaguar_sys_state *jaguar_find_parts(running_machine *machine)
{
	jaguar_sys_state *s = jaguar_get_state(machine);
	// The region mirrors the bus: RAM is its first 2 MB and main_ram is the same pointer. That is
	// why place_bytes can write RAM and cartridge alike by bus address.
	s->region = reinterpret_cast<uint32_t *>(memory_region_base(machine, "maincpu"));
	s->main_ram = s->region;
	s->maincpu = machine_find_device(machine, "maincpu");
	return s;
}

static void jaguar_machine_start(running_machine *machine)
{
	// Repeated here because neither loader needs to have run. The devices found below are used by
	// the register handlers, the reset and the NVRAM handler.
	jaguar_sys_state *s = jaguar_find_parts(machine);
	s->gpu = machine_find_device(machine, "gpu");
	s->dsp = machine_find_device(machine, "audiocpu");
	s->eeprom = machine_find_device(machine, "eeprom");
	s->screen = machine_find_device(machine, "screen");
	s->dac1 = machine_find_device(machine, "dac1");
	s->dac2 = machine_find_device(machine, "dac2");
	s->serial_timer = machine_find_device(machine, "serial_timer");
	s->cart = machine_find_device(machine, "cart");
}

static void jaguar_machine_reset(running_machine *machine)
{
	jaguar_sys_state *s = jaguar_get_state(machine);
	cpu_set_irq_ack_callback(s->maincpu, jaguar_host_int_ack);
	// 0x400 bytes are the 256 exception vectors of the 68000 family, which it expects at address
	// 0. Source and target belong to the same region but don't overlap.
	std::memcpy(s->main_ram, s->region + 0xe00000 / 4, 0x400);
	// The second long word of the boot ROM is the initial program counter, as in any 68000 vector
	// table.
	set_host_pc(s, s->region[0xe00000 / 4 + 1]);
	cpu_signal_interrupt_trigger(s->gpu);
	cpu_signal_interrupt_trigger(s->dsp);
	// A full-width 0 in the control register clears the go bit, so both RISC processors stand
	// still until the host starts them.
	jaguar_gpu_control_w(s->gpu, JAGUAR_CTRL, 0, 0xffffffff);
	jaguar_dsp_control_w(s->dsp, JAGUAR_CTRL, 0, 0xffffffff);
	// All ones means that no joypad row is selected.
	s->joystick_data = 0xffffffff;
	s->eeprom_write_count = 0;
	s->blitter_status = 1;
	// With "Show Logo" at No, the word at 800408 of a newly loaded cartridge is set to 1. Clearing
	// the flag limits this to one reset per load. If the setting is Yes, the flag stays up and a
	// later reset with No still applies it.
	if (s->cart_loaded && (input_port_read(machine, "CONFIG") & 0x02))
	{
		s->region[(0x800000 + 0x408) / 4] = 1;
		s->cart_loaded = 0;
	}
}

/* ----- cartridge and quickload ----- */

static void log_loaded(uint32_t from, uint32_t size)
{
	// The end address is inclusive, so size must not be 0; both loaders reject empty images before
	// they get here.
	logerror("File Loaded to address range %X to %X\n", unsigned(from), unsigned(from + size - 1));
}

static int jaguar_cart_load(running_device *image)
{
	running_machine *machine = image->machine;
	// Both sources, a software list entry and a plain file, end up in one byte vector that is
	// placed by common code below. A return of 1 means failure, and every failure comes before the
	// first write to the region, so the old contents survive.
	jaguar_sys_state *s = jaguar_find_parts(machine);
	uint32_t load = 0x800000, size;
	std::vector<uint8_t> bytes;
	if (image_software_entry(image) != nullptr)
	{
		size = image_software_region_length(image, "rom");
		const uint8_t *base = image_software_region_base(image, "rom");
		if (base == nullptr || size == 0 || size > JAGUAR_CART_MAX)
		{
			logerror("jaguar: the software's \"rom\" region of %u bytes does not fit the cartridge window\n",
			         unsigned(size));
			image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the cartridge holds 1 to 6 MB");
			return 1;
		}
		bytes.assign(base, base + size);
	}
	else
	{
		// Kept at 64 bits until the window check has passed; narrowing it earlier could make a
		// huge file look small.
		const uint64_t length = image_file_length(image);
		const char *type = image_filetype(image);
		// The type is compared without regard to case, and a missing type is treated like ".j64".
		const bool rom = type != nullptr && strcasecmp(type, "rom") == 0;
		if (rom)
			load = 0x802000;
		// a ".rom" is bare code from 802000; a ".j64" is the window from
		// 800000, a short one leaving the rest of it as it was
		if (image_check_length(image, rom ? JAGUAR_SMALLEST_CODE : 1, UINT64_MAX) != 0)
			return 1;
		// The limit shrinks with the load address: 0x600000 bytes from 800000, but 0x5fe000 for a
		// ".rom" from 802000. Either way the last byte lies below E00000.
		if (length > JAGUAR_CART_MAX - (load - 0x800000))
		{
			logerror("jaguar: a cartridge of %llu bytes; the window at %X takes at most %u\n",
			         static_cast<unsigned long long>(length), unsigned(load), unsigned(JAGUAR_CART_MAX - (load - 0x800000)));
			image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the cartridge holds at most 6 MB");
			return 1;
		}
		size = uint32_t(length);
		bytes.resize(size);
		if (image_file_read(image, bytes.data(), size) != size)
		{
			logerror("jaguar: short read of the cartridge\n");
			image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "short read of the cartridge");
			return 1;
		}
		if (rom)
			s->region[(0x800000 + 0x404) / 4] = 0x802000;
	}
	place_bytes(s, load, bytes.data(), bytes.size());
	const char *name = image_basename_noext(image);
	// Kept for jaguar_nvram_handler, cut to the buffer if too long. An empty name makes that
	// handler do nothing.
	std::snprintf(s->cart_name, sizeof(s->cart_name), "%s", name != nullptr ? name : "");
	// The clear must come before the copy, which puts the boot ROM's first four long words,
	// starting with the initial stack pointer and program counter, at address 0. The machine reset
	// later copies the full table.
	clear_main_ram(s);
	std::memcpy(s->main_ram, s->region + 0xe00000 / 4, 16);
	log_loaded(load, size);
	s->cart_loaded = 1;
	set_host_pc(s, s->region[0xe00000 / 4 + 1]);
	return 0;
}

struct quickload_header
{
	// The address at which the host begins to run.
	uint32_t start;
	// The number of file bytes before the one that belongs at start. It is signed because one
	// format reads it straight from the file.
	int32_t skip;
	// Asks for the file to be placed again at start - skip, when the usual address 4000 isn't the
	// right one.
	bool reload;
	size_t need;   // bytes of header the choice read
};

// Looks for a known header first and falls back on the file type only when none matches. False
// means that a header was recognised but is cut short, with h.need saying how long it had to be;
// an unknown file is not an error.
static bool quickload_choice(const std::vector<uint8_t> &f, const char *type, quickload_header &h)
{
	auto has = [&](size_t n) { return f.size() >= n; };
	const uint16_t magic = has(2) ? read_be16(f.data()) : 0;
	// Set before any test, so h is filled in on every path. The defaults match the loader's first
	// placement at 4000 and need no second one.
	h = { 0x4000, 0, false, 0 };
	if (magic == 0x0150)
	{
		h.need = 0x48;
		if (!has(h.need))
			return false;
		h.start = read_be32(&f[0x38]);
		h.skip = int32_t(read_be32(&f[0x44]));
		// When the header asks for start 4000 and no skip, the first placement is already right.
		h.reload = !(h.start == 0x4000 && h.skip == 0);
		return true;
	}
	// The marker at 0x1c must match too. Without it, or in a file shorter than 0x20 bytes, the
	// search goes on and may end with the file type.
	if (magic == 0x601a && has(0x20) && read_be32(&f[0x1c]) == 0x4a414752)
	{
		h.need = 0x26;
		if (!has(h.need))
			return false;
		const uint32_t word20 = read_be32(&f[0x20]);
		// The start is a 32-bit value at offset 0x22, pieced together from two reads. With the
		// bytes 00 02 00 00 40 00 at 0x20, kind is 2, start is 0x4000 and skip is 42.
		h.start = (word20 & 0xffff) << 16 | read_be16(&f[0x24]);
		const uint16_t kind = read_be16(&f[0x20]);
		h.skip = kind == 2 ? 42 : kind == 3 ? 46 : 28;
		h.reload = true;
		return true;
	}
	if (magic == 0x601b)
	{
		h.need = 0x1a;
		if (!has(h.need))
			return false;
		// The same split as above, here for the 32-bit value at offset 0x16; its last byte at 0x19
		// is why 0x1a bytes are needed.
		h.start = (read_be32(&f[0x14]) & 0xffff) << 16 | read_be16(&f[0x18]);
		h.skip = 36;
		h.reload = true;
		return true;
	}
	if (magic == 0x7200)
	{
		// A fixed layout: the file goes to 0x3fa0, so that the byte after its 96-byte header lands
		// on 0x4000.
		h = { 0x4000, 96, true, 96 };
		return has(96);
	}
	// Without a header the type gives the address. Any other type keeps the default of 4000.
	if (type != nullptr && strcasecmp(type, "abs") == 0)
		h = { 0xc000, 0, true, 0 };
	else if (type != nullptr && strcasecmp(type, "jag") == 0)
		h = { 0x5000, 0, true, 0 };
	return true;
}

static int jaguar_quickload_load(running_device *image, const char *file_type, int file_size)
{
	running_machine *machine = image->machine;
	jaguar_sys_state *s = jaguar_find_parts(machine);
	// A negative size is turned into 0 before the cast, which would otherwise make it a huge
	// unsigned number.
	uint32_t size = uint32_t(std::max(file_size, 0));
	if (size == 0)
	{
		logerror("jaguar: an empty quickload\n");
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the file is empty");
		return 1;
	}
	// 0x1fc000 is the RAM from 4000 to its end, so the first placement can't leave it. A longer
	// file is cut off, not refused.
	size = std::min<uint32_t>(size, 0x1fc000);
	std::vector<uint8_t> bytes(size);
	if (image_file_read(image, bytes.data(), size) != size)
	{
		logerror("jaguar: short read of the quickload\n");
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "short read of the file");
		return 1;
	}
	quickload_header h;
	if (!quickload_choice(bytes, file_type, h))
	{
		logerror("jaguar: the quickload's header needs %u bytes; the file has %u\n", unsigned(h.need), unsigned(size));
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the header is cut short");
		return 1;
	}
	// Worked out in 64 bits so that neither a large skip nor a negative one can wrap. Start 0x4000
	// with skip 42 gives 0x3fd6, which puts file byte 42 at 0x4000.
	const int64_t at = int64_t(h.start) - h.skip;
	// place_bytes relies on this check. A start of 0x10 with skip 28 would give -12 and is refused
	// here.
	if (h.reload && (at < 0 || at + int64_t(size) > JAGUAR_REGION_SIZE))
	{
		logerror("jaguar: the quickload's start %X less %d bytes of header, with %u bytes, lies outside the "
		         "16 MB space\n", unsigned(h.start), int(h.skip), unsigned(size));
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the load address lies outside the memory");
		return 1;
	}
	// Still needed after the check above, as a large skip can bring the load address back inside:
	// start 0x1000000 less 0x1000 passes there with a small file but is no valid program counter.
	if (h.start >= JAGUAR_REGION_SIZE)
	{
		logerror("jaguar: the quickload's start %X lies outside the 16 MB space\n", unsigned(h.start));
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the start address lies outside the memory");
		return 1;
	}
	// Nothing below can fail, so a rejected file leaves RAM and registers untouched.
	clear_main_ram(s);
	place_bytes(s, 0x4000, bytes.data(), size);
	log_loaded(0x4000, size);
	if (h.reload)
	{
		// Removes the copy at 4000 first; otherwise parts of it would remain around the one at the
		// new address.
		clear_main_ram(s);
		place_bytes(s, uint32_t(at), bytes.data(), size);
		// Only the logged address is rounded down to a long word; 0x3fd6 shows as 3FD4 while the
		// bytes start exactly at 0x3fd6.
		log_loaded(uint32_t(at) & 0xfffffc, size);
	}
	// Stack pointer and start address go into the registers and also into the first two long words
	// of RAM, where the 68000 family keeps them. This has to follow the clears and the placement,
	// which could overwrite those words.
	cpu_write_register(s->maincpu, CPUINFO_REGISTER + M68K_SP, 0x1000);
	s->main_ram[0] = 0x1000;
	set_host_pc(s, h.start);
	s->main_ram[1] = h.start;
	return 0;
}

/* ----- the EEPROM's per-cartridge file ----- */

// "<system>/<cartridge name>.nv" on the NVRAM path; nothing without a
// cartridge. The name is kept from the load: at the exit the image is gone.
static void jaguar_nvram_handler(running_machine *machine, _voxa_file *, int read_or_write)
{
	jaguar_sys_state *s = jaguar_get_state(machine);
	const char *name = s->cart_name;
	// The handler opens a file of its own and ignores the one it is passed, so without a cartridge
	// name there is nothing to read or write.
	if (name[0] == 0)
		return;
	const std::string path = std::string(machine->basename) + "/" + name + ".nv";
	_voxa_file *file = nullptr;
	if (read_or_write)
	{
		// Creates the system's directory if needed. On failure the EEPROM's contents aren't saved,
		// and a log line is the only sign of it.
		if (voxa_file_open("nvram_directory", path.c_str(), FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS, &file) !=
		    FILERR_NONE)
		{
			logerror("jaguar: cannot write %s\n", path.c_str());
			return;
		}
		eeprom_nvram(s->eeprom, file, 1);
		voxa_file_close(file);
	}
	else
	{
		if (voxa_file_open("nvram_directory", path.c_str(), FOPEN_READ, &file) != FILERR_NONE)
			file = nullptr;
		// Called even when no file could be opened, with null in its place; that is the normal
		// case for a cartridge's first run. Only a file that was opened gets closed.
		eeprom_nvram(s->eeprom, file, 0);
		if (file != nullptr)
			voxa_file_close(file);
	}
}

/* ----- address maps ----- */

#define JAGUAR_COMMON_MAP \
	AM_RANGE(0x000000, 0x1fffff) AM_MIRROR(0x200000) AM_RAM AM_SHARE("share1") AM_REGION("maincpu", 0) \
	AM_RANGE(0x800000, 0xdfffff) AM_ROM AM_SHARE("share15") AM_REGION("maincpu", 0x800000) \
	AM_RANGE(0xe00000, 0xe1ffff) AM_ROM AM_SHARE("share16") AM_REGION("maincpu", 0xe00000) \
	AM_RANGE(0xf00000, 0xf003ff) AM_READWRITE(jaguar_tom_regs32_r, jaguar_tom_regs32_w) \
	AM_RANGE(0xf00400, 0xf005ff) AM_MIRROR(0x000200) AM_RAM AM_SHARE("share2") AM_BASE_MEMBER(jaguar_sys_state, tom_clut) \
	AM_RANGE(0xf02100, 0xf021ff) AM_MIRROR(0x008000) AM_READWRITE(gpuctrl_r, gpuctrl_w) \
	AM_RANGE(0xf02200, 0xf022ff) AM_MIRROR(0x008000) AM_READWRITE(jaguar_blitter_r, jaguar_blitter_w) \
	AM_RANGE(0xf03000, 0xf03fff) AM_MIRROR(0x008000) AM_RAM AM_SHARE("share3") AM_BASE_MEMBER(jaguar_sys_state, gpu_local_ram) \
	AM_RANGE(0xf10000, 0xf103ff) AM_READWRITE(jaguar_jerry_regs32_r, jaguar_jerry_regs32_w) \
	AM_RANGE(0xf14000, 0xf14003) AM_READWRITE(joystick_r, joystick_w) \
	AM_RANGE(0xf1a100, 0xf1a13f) AM_READWRITE(dspctrl_r, dspctrl_w) \
	AM_RANGE(0xf1a140, 0xf1a17f) AM_READWRITE(jaguar_serial_r, jaguar_serial_w) \
	AM_RANGE(0xf1b000, 0xf1cfff) AM_RAM AM_SHARE("share4") AM_BASE_MEMBER(jaguar_sys_state, dsp_local_ram) \
	AM_RANGE(0xf1d000, 0xf1dfff) AM_ROM AM_REGION("maincpu", 0xf1d000)

// clang-format off
static ADDRESS_MAP_START(jaguar_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_GLOBALMASK(0xffffff)
	JAGUAR_COMMON_MAP
	AM_RANGE(0xf14800, 0xf14803) AM_READWRITE(jaguar_eeprom_clk, jaguar_eeprom_w)
	AM_RANGE(0xf15000, 0xf15003) AM_READ(jaguar_eeprom_cs)
ADDRESS_MAP_END

static ADDRESS_MAP_START(jaguar_risc_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_GLOBALMASK(0xffffff)
	JAGUAR_COMMON_MAP
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define JAG_BIT(mask, type, name, player) PORT_BIT(mask, mask, type) PORT_NAME(name) PORT_PLAYER(player)

// clang-format off
INPUT_PORTS_START(jaguar)
	PORT_START("JOY0")
	PORT_BIT(0x0800, 0x0800, JOYSTICK_RIGHT) PORT_PLAYER(1)
	PORT_BIT(0x0400, 0x0400, JOYSTICK_LEFT) PORT_PLAYER(1)
	PORT_BIT(0x0200, 0x0200, JOYSTICK_DOWN) PORT_PLAYER(1)
	PORT_BIT(0x0100, 0x0100, JOYSTICK_UP) PORT_PLAYER(1)
	PORT_START("JOY1")
	JAG_BIT(0x0800, KEYPAD, "P1 Keypad 1", 1)
	JAG_BIT(0x0400, KEYPAD, "P1 Keypad 4", 1)
	JAG_BIT(0x0200, KEYPAD, "P1 Keypad 7", 1)
	JAG_BIT(0x0100, KEYPAD, "P1 Keypad *", 1)
	PORT_START("JOY2")
	JAG_BIT(0x0800, KEYPAD, "P1 Keypad 2", 1)
	JAG_BIT(0x0400, KEYPAD, "P1 Keypad 5", 1)
	JAG_BIT(0x0200, KEYPAD, "P1 Keypad 8", 1)
	JAG_BIT(0x0100, KEYPAD, "P1 Keypad 0", 1)
	PORT_START("JOY3")
	JAG_BIT(0x0800, KEYPAD, "P1 Keypad 3", 1)
	JAG_BIT(0x0400, KEYPAD, "P1 Keypad 6", 1)
	JAG_BIT(0x0200, KEYPAD, "P1 Keypad 9", 1)
	JAG_BIT(0x0100, KEYPAD, "P1 Keypad #", 1)
	PORT_START("JOY4")
	JAG_BIT(0x8000, KEYPAD, "P2 Keypad 3", 2)
	JAG_BIT(0x4000, KEYPAD, "P2 Keypad 6", 2)
	JAG_BIT(0x2000, KEYPAD, "P2 Keypad 9", 2)
	JAG_BIT(0x1000, KEYPAD, "P2 Keypad #", 2)
	PORT_START("JOY5")
	JAG_BIT(0x8000, KEYPAD, "P2 Keypad 2", 2)
	JAG_BIT(0x4000, KEYPAD, "P2 Keypad 5", 2)
	JAG_BIT(0x2000, KEYPAD, "P2 Keypad 8", 2)
	JAG_BIT(0x1000, KEYPAD, "P2 Keypad 0", 2)
	PORT_START("JOY6")
	JAG_BIT(0x8000, KEYPAD, "P2 Keypad 1", 2)
	JAG_BIT(0x4000, KEYPAD, "P2 Keypad 4", 2)
	JAG_BIT(0x2000, KEYPAD, "P2 Keypad 7", 2)
	JAG_BIT(0x1000, KEYPAD, "P2 Keypad *", 2)
	PORT_START("JOY7")
	PORT_BIT(0x8000, 0x8000, JOYSTICK_RIGHT) PORT_PLAYER(2)
	PORT_BIT(0x4000, 0x4000, JOYSTICK_LEFT) PORT_PLAYER(2)
	PORT_BIT(0x2000, 0x2000, JOYSTICK_DOWN) PORT_PLAYER(2)
	PORT_BIT(0x1000, 0x1000, JOYSTICK_UP) PORT_PLAYER(2)
	PORT_START("BUTTONS0")
	JAG_BIT(0x0001, BUTTON4, "P1 Pause", 1)
	JAG_BIT(0x0002, BUTTON1, "P1 A", 1)
	PORT_START("BUTTONS1")
	JAG_BIT(0x0002, BUTTON2, "P1 B", 1)
	PORT_START("BUTTONS2")
	JAG_BIT(0x0002, BUTTON3, "P1 C", 1)
	PORT_START("BUTTONS3")
	JAG_BIT(0x0002, BUTTON5, "P1 Option", 1)
	PORT_START("BUTTONS4")
	JAG_BIT(0x0002, BUTTON5, "P2 Option", 2)
	PORT_START("BUTTONS5")
	JAG_BIT(0x0002, BUTTON3, "P2 C", 2)
	PORT_START("BUTTONS6")
	JAG_BIT(0x0002, BUTTON2, "P2 B", 2)
	PORT_START("BUTTONS7")
	JAG_BIT(0x0001, BUTTON4, "P2 Pause", 2)
	JAG_BIT(0x0002, BUTTON1, "P2 A", 2)
	PORT_START("CONFIG")
	PORT_CONFNAME(0x02, 0x02, "Show Logo")
	PORT_CONFSETTING(0x00, "Yes")
	PORT_CONFSETTING(0x02, "No")
	PORT_CONFNAME(0x10, 0x10, "TV System")
	PORT_CONFSETTING(0x00, "PAL")
	PORT_CONFSETTING(0x10, "NTSC")
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

static const jaguar_interface gpu_config = { jaguar_gpu_to_host_int };
// Names the callback through which the DSP interrupts the host. The GPU has its own, so the two
// can be told apart.
static const jaguar_interface dsp_config = { jaguar_dsp_to_host_int };

// Six address bits and 16 data bits make 64 words, or 128 bytes. The ninth-write rule in
// jaguar_eeprom_w depends on this address width, so the two must change together.
static const eeprom_interface jaguar_eeprom_intf = {
	6, 16, "*110", "*101", "*111", "*10000xxxx", "*10011xxxx", true, 0, true
};
static const eeprom_config jaguar_eeprom_config = { &jaguar_eeprom_intf, nullptr, 0 };

// Shared by both systems. The EEPROM addresses are in the host's map alone, so the GPU and DSP
// can't reach the chip. The visible area is 360 by 240 pixels; the 22 lines left of 262 make up
// the vertical blanking time, at about 59.9 frames a second whatever the TV system setting says.
MCONFIG_START(jaguar_machine_config)
	MCONFIG_DRIVER_DATA(jaguar_sys_state::alloc)
	MCONFIG_CPU_ADD("maincpu", m68ec020_get_info, 13300000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, jaguar_map)
	MCONFIG_CPU_ADD("gpu", jaguargpu_get_info, JAGUAR_CLOCK)
	MCONFIG_DEVICE_CONFIG(gpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, jaguar_risc_map)
	MCONFIG_CPU_ADD("audiocpu", jaguardsp_get_info, JAGUAR_CLOCK)
	MCONFIG_DEVICE_CONFIG(dsp_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, jaguar_risc_map)

	MCONFIG_MACHINE_START(jaguar_machine_start)
	MCONFIG_MACHINE_RESET(jaguar_machine_reset)
	MCONFIG_NVRAM_HANDLER(jaguar_nvram_handler)

	MCONFIG_TIMER_ADD("serial_timer", jerry_serial_tick)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_REFRESH_PERIOD(16688154500082240LL)
	MCONFIG_SCREEN_VBLANK_TIME(1401295416037440LL)
	MCONFIG_SCREEN_SIZE(456, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(42, 401, 17, 256)
	MCONFIG_VIDEO_START(jaguar_video_start)
	MCONFIG_VIDEO_UPDATE(jaguar_video_update)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("dac1", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "lspeaker", 1.0)
	MCONFIG_SOUND_ADD("dac2", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "rspeaker", 1.0)

	MCONFIG_QUICKLOAD_ADD("quickload", jaguar_quickload_load, "abs,bin,cof,jag,prg", 0)
	MCONFIG_SNAPQUIK_MIN_LENGTHS("abs=2,bin=2,cof=2,jag=2,prg=2")   // one instruction word of bare code
	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("j64,rom")
	MCONFIG_CARTSLOT_INTERFACE("jaguar_cart")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(jaguar_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "jaguar")
	MCONFIG_EEPROM_ADD("eeprom", jaguar_eeprom_config)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these dumps is known here: each file loads with a warning.
ROM_START(jaguar)
	ROM_REGION32_BE(0x1000000, "maincpu", ROMREGION_ERASE00)
	ROM_LOAD("jagboot.rom", 0xe00000, 0x020000, NO_DUMP)
	ROM_LOAD("jagwave.rom", 0xf1d000, 0x001000, NO_DUMP)
ROM_END

ROM_START(jaguarcd)
	ROM_REGION32_BE(0x1000000, "maincpu", ROMREGION_ERASE00)
	ROM_SYSTEM_BIOS(0, "default", "Jaguar CD")
	ROMX_LOAD("jag_cd.bin", 0xe00000, 0x040000, NO_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "dev", "Jaguar Developer CD")
	ROMX_LOAD("jagdevcd.bin", 0xe00000, 0x040000, NO_DUMP, ROM_BIOS(2))
	ROM_LOAD("jagwave.rom", 0xf1d000, 0x001000, NO_DUMP)
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_jaguar;
const game_driver driver_jaguar = { "src/drux/drivers/jaguar.cpp", "0", "jaguar", "Atari Jaguar", "1993", "Atari",
	                                jaguar_machine_config, INPUT_PORTS_NAME(jaguar), jaguar_driver_init,
	                                ROM_NAME(jaguar), nullptr, 0x498 };
extern const game_driver driver_jaguarcd;
// Names jaguar as its parent and shares its configuration, inputs and init; the ROM set is what
// differs, with a choice of two boot ROMs.
const game_driver driver_jaguarcd = { "src/drux/drivers/jaguar.cpp", "jaguar", "jaguarcd", "Atari Jaguar CD", "1995",
	                                  "Atari", jaguar_machine_config, INPUT_PORTS_NAME(jaguar), jaguar_driver_init,
	                                  ROM_NAME(jaguarcd), nullptr, 0x498 };
