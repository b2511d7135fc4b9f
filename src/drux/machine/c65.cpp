// c65.cpp - the C65 machine: the C64-compatible banking of the first 64 KB,
// the I/O block (VIC-III, palette, floppy register stub, RAM expansion
// register, two SIDs, keyboard register, DMA controller), both CIAs
// (keyboard, serial bus and VIC bank), IRQ and NMI, and the system
// initialisation and start.
#include "drux/drivers/c65.h"
#include "drux/drivers/c64.h"
#include "drux/devices/druxram.h"
#include "drux/machine/cbmiec.h"
#include "emu/cpu/m6502/m4510.h"
#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/mos6526.h"
#include "emu/respool.h"
#include "emu/sound/sid6581.h"
#include "emu/timer.h"
#include "emu/video/vic4567.h"

#include <cstring>

// Ties the C65's chips to the memory map and to the CPU's interrupt lines. Driver init allocates
// the RAM and cartridge buffers and sets the ROM pointers; machine start then looks up the devices
// and maps the first banks, so it has to follow init and precede any I/O access. Afterwards the
// CPU port drives the C64 banking, the VIC-III's port callback changes the regions above 0xC000,
// and I/O accesses are routed by offset. IRQ combines CIA 0 with the VIC, and NMI combines CIA 1
// with a key. The state shared by these paths lives in the variables below.
uint8_t *c65_chargen, *c65_rom_c000;
int32_t c65_dma_revision;
// The port value is masked to 8 bits and can't equal -1, so -1 makes the next bank switch run in
// full.
int32_t c65_io_on, c65_cias_at_dc00, c65_charset_select, c65_reg30_last, c65_port_last = -1;
uint8_t c65_key_select, c65_funct_column = 0xff;
// The VIC's share of the IRQ line, kept so that a change on CIA 0 can be combined with it.
uint8_t c65_vic_irq_level;
// The levels last sent to the CPU.
int32_t c65_cpu_irq_level, c65_nmi_level;
// Address of the DMA list, low byte first.
uint8_t c65_dma_list[3];
uint8_t c65_expansion_reg;
c65_fdc c65_fdc_state;

namespace {

constexpr int CPU_NMI_LINE = 32;
constexpr uint32_t DIRECTION = 0x400000;   // c64dx DMA copy: count downwards

running_device *dev(running_machine *machine, const char *tag) { return machine_find_device(machine, tag); }

// The devices the I/O block reaches on every access, found at machine start.
struct c65_devices
{
	running_device *vic3, *sid_r, *sid_l, *cia_0, *cia_1, *ram;
} devs;
address_space *program(running_machine *machine) { return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM); }

// Passes on changes only; callers hand in the combined level of both sources.
void queue_irq(running_machine *machine, int level)
{
	if (level != c65_cpu_irq_level)
	{
		cpu_queue_input_line(machine->firstcpu, M4510_IRQ_LINE, level);
		c65_cpu_irq_level = level;
	}
}

// Polls both NMI sources. The line is queued again on each call while it is active and once more
// when it falls; a call is skipped only if the level was 0 and stays 0.
void nmi_update(running_machine *machine)
{
	const bool restore = (input_port_read_by_tag_or_default(machine, "SPECIAL", 0) & 0x80) != 0;
	running_device *cia = dev(machine, "cia_1");
	const int level = (restore || (cia != nullptr && mos6526_get_irq(cia))) ? 1 : 0;
	if (c65_nmi_level != 0 || level != 0)
	{
		cpu_queue_input_line(machine->firstcpu, CPU_NMI_LINE, level);
		c65_nmi_level = level;
	}
}

// Shows the second 1 KB of the colour RAM at 0xDC00, in place of the CIAs.
void colour_ram_at_dc00(running_machine *machine)
{
	memory_set_bankptr(machine, "bank8", c64_colorram + 0x400);
	memory_set_bankptr(machine, "bank9", c64_colorram + 0x400);
	memory_install_bank(program(machine), 0xdc00, 0xdfff, 0, 0, "bank8", "bank9");
}

void cias_at_dc00(running_machine *machine)
{
	memory_install_handler8(program(machine), 0xdc00, 0xdfff, 0, 0, c65_read_io_dc00, "c65_read_io_dc00",
	                        c65_write_io_dc00, "c65_write_io_dc00", 0);
}

/* ----- DMA ----- */

// DMA accesses: main RAM below 0x10000 whatever the banking, else the bus.
inline uint8_t dma_read(address_space *space, uint32_t a)
{
	// The test on 0x10000 keeps a job from seeing ROM or I/O registers that are mapped into the
	// first 64 KB.
	return a < 0x10000 ? c64_memory[a] : memory_read_byte_8le(space, a);
}

inline void dma_write(address_space *space, uint32_t a, uint8_t data)
{
	if (a < 0x10000)
		c64_memory[a] = data;
	else
		memory_write_byte_8le(space, a, data);
}

// Runs a whole job at once, from a 9-byte list: command, 16-bit count, 24-bit source and 24-bit
// destination, each low byte first. The list 00 00 04 00 04 00 00 08 00 copies 0x400 bytes from
// 0x0400 to 0x0800. A count of 0 moves nothing, and an unknown command is ignored.
void dma_job(running_machine *machine)
{
	address_space *space = program(machine);
	const uint32_t list = uint32_t(c65_dma_list[2]) << 16 | uint32_t(c65_dma_list[1]) << 8 | c65_dma_list[0];
	uint8_t b[9];
	for (uint32_t i = 0; i < 9; i++)
		b[i] = dma_read(space, list + i);
	const uint8_t command = b[0];
	const uint32_t count = b[1] | uint32_t(b[2]) << 8;
	uint32_t src = b[3] | uint32_t(b[4]) << 8 | uint32_t(b[5]) << 16;
	uint32_t dst = b[6] | uint32_t(b[7]) << 8 | uint32_t(b[8]) << 16;
	switch (command)
	{
		case 0x00:
		{
			int sstep = 1, dstep = 1;
			// With revision 1, bit 22 of each address is a direction flag and has to be removed
			// before the address is used.
			if (c65_dma_revision == 1)
			{
				const bool sdown = (src & DIRECTION) != 0, ddown = (dst & DIRECTION) != 0;
				src &= ~DIRECTION;
				dst &= ~DIRECTION;
				// When both run downwards, the addresses point one past the end: a source of
				// 0x400500 becomes 0x500 and the first byte is read at 0x4FF.
				if (sdown && ddown)
				{
					src--;
					dst--;
				}
				sstep = sdown ? -1 : 1;
				dstep = ddown ? -1 : 1;
			}
			// Adding uint32_t(-1) wraps round and so counts down by one; the mask then keeps the
			// address to 24 bits.
			for (uint32_t i = 0; i < count; i++, src += uint32_t(sstep), dst += uint32_t(dstep))
				dma_write(space, dst & 0xffffff, dma_read(space, src & 0xffffff));
			break;
		}
		case 0x03:
			// A fill: the low byte of the source field is the value, not an address.
			for (uint32_t i = 0; i < count; i++)
				dma_write(space, (dst + i) & 0xffffff, uint8_t(src));
			break;
		case 0x30:
			// A downward copy that starts at the given addresses themselves, without the step back
			// made above.
			for (uint32_t i = 0; i < count; i++)
				dma_write(space, (dst - i) & 0xffffff, dma_read(space, (src - i) & 0xffffff));
			break;
		default:
			break;
	}
}

/* ----- floppy register stub ----- */

uint8_t fdc_r(running_machine *, int r)
{
	c65_fdc &f = c65_fdc_state;
	switch (r)
	{
		case 2: return uint8_t(f.status);
		case 3: return uint8_t(f.status >> 8);
		case 4: return uint8_t(f.track);
		case 5: return uint8_t(f.sector);
		case 6: return uint8_t(f.side);
		case 7:
		{
			// Reads and writes of the data register share one position, which wraps after 512
			// bytes.
			const uint8_t d = f.buffer[f.cpu_pos];
			f.cpu_pos = (f.cpu_pos + 1) & 0x1ff;
			return d;
		}
		default: return f.reg[r];
	}
}

void fdc_w(running_machine *machine, int r, uint8_t data)
{
	c65_fdc &f = c65_fdc_state;
	switch (r)
	{
		case 1:
			f.reg[1] = data;
			// The mask leaves bits 1 and 2 out of the comparison, so 0x20 and 0x26 are the same
			// command.
			if ((data & 0xf9) == 0)
			{
				f.status &= uint16_t(~0x80);
				f.state = 0;
			}
			else if ((data & 0xf9) == 0x20)
			{
				// Clears status bits 2, 3, 4 and 9 and sets bit 7, the bit that command 0 clears
				// again.
				f.status = uint16_t((f.status & 0xfde3) | 0x80);
				f.start_time = timer_current_time(machine);
				f.state = 0x10;
			}
			break;
		// The status registers ignore writes.
		case 2: case 3: break;
		// The value is kept twice, but reads of registers 4 to 6 return the separate fields.
		case 4: f.track = data; f.reg[4] = data; break;
		case 5: f.sector = data; f.reg[5] = data; break;
		case 6: f.side = data; f.reg[6] = data; break;
		case 7:
			f.buffer[f.cpu_pos] = data;
			f.cpu_pos = (f.cpu_pos + 1) & 0x1ff;
			break;
		default: f.reg[r] = data; break;
	}
}

/* ----- RAM expansion ----- */

void expansion_w(running_machine *machine, uint8_t data)
{
	running_device *ram = dev(machine, RAM_DEFAULT_TAG);
	// The first 128 KB aren't part of the expansion. Without more RAM than that the write is
	// dropped, and c65_read_io returns 0xFF for the register.
	const uint32_t size = druxram_get_size(ram);
	if (size <= 0x20000)
		return;
	c65_expansion_reg = data;
	// the 20-bit bus ends at 0xFFFFF: a larger expansion shows its first 512 KB
	const offs_t end = std::min<offs_t>(size + 0x5ffff, 0xfffff);
	// The end is 0x80000 + (size - 0x20000) - 1, so a RAM size of 0x60000 ends at 0xBFFFF.
	address_space *space = program(machine);
	// Writing 0 shows the expansion; any other value unmaps the range.
	if (data == 0)
	{
		memory_install_bank(space, 0x80000, end, 0, 0, "bank16", "bank16");
		memory_set_bankptr(machine, "bank16", druxram_get_ptr(ram) + 0x20000);
	}
	else
		memory_unmap_range(space, 0x80000, end, 0, 0, 1, 1, 1);
}

} // anonymous namespace

/* ----- I/O block ----- */

uint8_t c65_read_io(address_space *space, uint32_t offset)
{
	running_machine *machine = space->machine;
	// Offsets count from 0xD000. The tests below run upwards, each relying on the ones before it,
	// so their order matters.
	offset &= 0x7ff;
	if (offset < 0x80)
		return vic3_port_r(devs.vic3, offset & 0x7f);
	// The 16 floppy registers appear twice in this range.
	if (offset < 0xa0)
		return fdc_r(machine, int(offset & 0x0f));
	if (offset < 0x100)
		return druxram_get_size(devs.ram) > 0x20000 ? c65_expansion_reg : 0xff;
	// The palette can be written here but reads as 0xFF.
	if (offset < 0x400)
		return 0xff;
	if (offset < 0x420)
		return sid6581_r(devs.sid_r, offset & 0x3f);
	if (offset < 0x440)
		return sid6581_r(devs.sid_l, offset & 0x3f);
	// Bit 0 goes low while bit 5 of SPECIAL is set.
	if (offset == 0x607)
		return (input_port_read_by_tag_or_default(machine, "SPECIAL", 0) & 0x20) ? 0xfe : 0xff;
	if (offset < 0x700)
		return 0xff;
	return 0x7f;
}

void c65_write_io(address_space *space, uint32_t offset, uint8_t data)
{
	running_machine *machine = space->machine;
	offset &= 0x7ff;
	if (offset < 0x80)
		vic3_port_w(devs.vic3, offset & 0x7f, data);
	else if (offset < 0xa0)
		fdc_w(machine, int(offset & 0x0f), data);
	else if (offset < 0x100)
		expansion_w(machine, data);
	else if (offset < 0x400)
		vic3_palette_w(devs.vic3, offset - 0x100, data);
	else if (offset < 0x420)
		sid6581_w(devs.sid_r, offset & 0x3f, data);
	else if (offset < 0x440)
		sid6581_w(devs.sid_l, offset & 0x3f, data);
	else if (offset == 0x607)
		c65_key_select = data;
	else if (offset >= 0x700)
		switch (offset & 3)
		{
			case 0:
				// Writing the low byte starts the job, so a program has to write the middle and
				// high bytes first. The job is finished before this write returns.
				c65_dma_list[0] = data;
				dma_job(machine);
				break;
			case 1: c65_dma_list[1] = data; break;
			case 2: c65_dma_list[2] = data; break;
			default: break;
		}
}

uint8_t c65_read_io_dc00(address_space *space, uint32_t offset)
{
	offset &= 0x3ff;
	// Each CIA fills 256 bytes with its 16 registers repeated. From 0xDE00 on reads give 0xFF and
	// writes are dropped.
	if (offset < 0x200)
		return mos6526_r(offset < 0x100 ? devs.cia_0 : devs.cia_1, offset & 0x0f);
	return 0xff;
}

void c65_write_io_dc00(address_space *space, uint32_t offset, uint8_t data)
{
	offset &= 0x3ff;
	if (offset < 0x200)
		mos6526_w(offset < 0x100 ? devs.cia_0 : devs.cia_1, offset & 0x0f, data);
}

/* ----- CIA wiring ----- */

uint8_t c65_cia0_pa_r(running_device *device, uint32_t)
{
	// Reading port A scans the matrix the other way round, with the lines that port B drives as
	// selector.
	return cbm_kbd_read_pb(device->machine, mos6526_get_port_b_output(device));
}

uint8_t c65_cia0_pb_r(running_device *device, uint32_t)
{
	uint8_t data = cbm_kbd_read_pa(device->machine, mos6526_get_port_a_output(device));
	// While bit 1 of the key select register is low, the function key column is ANDed in, so its
	// pressed keys pull their bits low too.
	if (!(c65_key_select & 0x02))
		data &= c65_funct_column;
	return data;
}

void c65_cia0_pb_w(running_device *, uint32_t, uint8_t) {}

void c65_cia0_irq(running_device *device, int level)
{
	// The line drops only when both the CIA and the VIC have released it.
	queue_irq(device->machine, (level || c65_vic_irq_level) ? 1 : 0);
}

uint8_t c65_cia1_pa_r(running_device *device, uint32_t)
{
	// Bits 0 to 5 read as 1. Bits 7 and 6 carry the serial bus DATA and CLK levels and read 0
	// without a bus.
	uint8_t data = 0x3f;
	running_device *bus = dev(device->machine, "serial_bus");
	if (bus != nullptr)
	{
		if (cbm_iec_data_r(bus))
			data |= 0x80;
		if (cbm_iec_clk_r(bus))
			data |= 0x40;
	}
	return data;
}

void c65_cia1_pa_w(running_device *device, uint32_t, uint8_t data)
{
	// The bank bits are inverted: data bits 11 select 0x0000 and 00 select 0xC000.
	static const int bases[4] = { 0xc000, 0x8000, 0x4000, 0x0000 };
	running_device *bus = dev(device->machine, "serial_bus");
	if (bus != nullptr)
	{
		// The outputs are inverted as well: a 1 bit pulls its bus line low.
		cbm_iec_atn_w(bus, device, !(data & 0x08));
		cbm_iec_clk_w(bus, device, !(data & 0x10));
		cbm_iec_data_w(bus, device, !(data & 0x20));
	}
	c64_vicaddr = c64_memory + bases[data & 3];
}

// The level argument isn't needed, as nmi_update asks the CIA itself and adds the key.
void c65_cia1_irq(running_device *device, int) { nmi_update(device->machine); }

/* ----- VIC-III callbacks ----- */

int c65_lightpen_x_r(running_machine *machine)
{
	return int(input_port_read_by_tag_or_default(machine, "LIGHTX", 0) & ~1u);
}
int c65_lightpen_y_r(running_machine *machine)
{
	return int(input_port_read_by_tag_or_default(machine, "LIGHTY", 0) & ~1u);
}
int c65_lightpen_button_r(running_machine *machine)
{
	return int(input_port_read_by_tag_or_default(machine, "OTHER", 0) & 0x04);
}

int c65_vic_dma_r(running_machine *, int offset)
{
	// With GAME low and EXROM high, the VIC sees the upper 4 KB of ROMH at 0x3000: offset 0x3000
	// reads c64_romh[0x1000].
	if (c64_game == 0 && c64_exrom == 1)
		return offset < 0x3000 ? c64_memory[offset & 0x3fff] : c64_romh[offset & 0x1fff];
	const ptrdiff_t bank = c64_vicaddr - c64_memory;
	// In the banks at 0x0000 and 0x8000 the VIC finds the character ROM at 0x1000 to 0x1FFF
	// instead of RAM.
	if ((bank == 0 || bank == 0x8000) && (offset & 0x3000) == 0x1000)
		return (c65_charset_select ? c65_chargen : c64_chargen)[offset & 0xfff];
	return c64_vicaddr[offset & 0x3fff];
}

int c65_vic_color_r(running_machine *, int offset) { return c64_colorram[offset & 0x7ff]; }

int c65_vic_ram_r(running_machine *machine, int address)
{
	return address < 0x10000 ? c64_memory[address] : memory_read_byte_8le(program(machine), offs_t(address));
}

void c65_vic_irq(running_machine *machine, int level)
{
	if (level == c65_vic_irq_level)
		return;
	running_device *cia = dev(machine, "cia_0");
	// The CIA may still hold the line when the VIC releases it, so its current state is asked for.
	queue_irq(machine, (level || (cia != nullptr && mos6526_get_irq(cia))) ? 1 : 0);
	c65_vic_irq_level = uint8_t(level);
}

void c65_vic_port_changed(running_machine *machine, int value)
{
	// The 0xDC00 area is remapped only while I/O is visible; bit 0 chooses colour RAM over the
	// CIAs.
	if (c65_io_on)
	{
		if (value & 0x01)
			colour_ram_at_dc00(machine);
		else
			cias_at_dc00(machine);
		c65_cias_at_dc00 = !(value & 0x01);
	}
	// The XOR finds a change of bit 5, so the bank pointer is left alone otherwise: from 0x00 to
	// 0x20 the ROM appears at 0xC000, and from 0x20 to 0x60 nothing is remapped.
	if ((value ^ c65_reg30_last) & 0x20)
		memory_set_bankptr(machine, "bank3", (value & 0x20) ? c65_rom_c000 : c64_memory + 0xc000);
	c65_reg30_last = value;
	c65_charset_select = value & 0x40;
}

/* ----- banking ----- */

void c65_c64_bankswitch(running_machine *machine)
{
	const int port = int(device_get_info_int(machine->firstcpu, CPUINFO_M4510_PORT) & 0xff);
	if (port == c65_port_last)
		return;
	// Port value 7 without a cartridge (GAME and EXROM 1) gives RAM at 0x8000, BASIC at 0xA000,
	// I/O at 0xD000 and KERNAL at 0xE000. Value 3 replaces I/O by the character ROM.
	const int loram = port & 1, hiram = (port >> 1) & 1, charen = (port >> 2) & 1;
	const int game = c64_game, exrom = c64_exrom;
	memory_set_bankptr(machine, "bank1",
	                   ((game == 0 && exrom == 1) || (loram && hiram && exrom == 0)) ? c64_roml : c64_memory + 0x8000);
	if (exrom == 0 || (game == 0 && hiram))
		memory_set_bankptr(machine, "bank2", c64_romh);
	else if (game == 1 && loram && hiram)
		memory_set_bankptr(machine, "bank2", c64_basic);
	else
		memory_set_bankptr(machine, "bank2", c64_memory + 0xa000);

	address_space *space = program(machine);
	// I/O is visible with GAME low and EXROM high whatever the port says, otherwise when CHAREN
	// and at least one of LORAM and HIRAM are set.
	if ((game == 0 && exrom == 1) || (charen && (loram || hiram)))
	{
		c65_io_on = 1;
		memory_set_bankptr(machine, "bank6", c64_colorram);
		memory_set_bankptr(machine, "bank7", c64_colorram);
		// Restores the choice between CIAs and colour RAM that was last recorded.
		if (c65_cias_at_dc00)
			cias_at_dc00(machine);
		else
			colour_ram_at_dc00(machine);
		memory_install_handler8(space, 0xd000, 0xd7ff, 0, 0, c65_read_io, "c65_read_io", c65_write_io,
		                        "c65_write_io", 0);
	}
	else
	{
		c65_io_on = 0;
		// Banks 5, 7 and 9 take the writes. They point at RAM even where the character ROM is
		// read, so writes land in the RAM underneath.
		memory_set_bankptr(machine, "bank5", c64_memory + 0xd000);
		memory_set_bankptr(machine, "bank7", c64_memory + 0xd800);
		memory_set_bankptr(machine, "bank9", c64_memory + 0xdc00);
		const bool chars = !charen && (loram || hiram);
		memory_set_bankptr(machine, "bank4", chars ? c64_chargen : c64_memory + 0xd000);
		memory_set_bankptr(machine, "bank6", chars ? c64_chargen + 0x800 : c64_memory + 0xd800);
		memory_set_bankptr(machine, "bank8", chars ? c64_chargen + 0xc00 : c64_memory + 0xdc00);
		memory_install_bank(space, 0xd000, 0xd7ff, 0, 0, "bank4", "bank5");
	}
	if (game == 0 && exrom == 1)
		memory_set_bankptr(machine, "bank10", c64_romh);
	else
		memory_set_bankptr(machine, "bank10", hiram ? c64_kernal : c64_memory + 0xe000);
	c65_port_last = port;
}

/* ----- interrupts of the CPU ----- */

void c65_frame_interrupt(running_device *device)
{
	running_machine *machine = device->machine;
	// The key that triggers an NMI has no callback, so it is polled here once per call.
	nmi_update(machine);
	cbm_kbd_scan(machine);
	// The port reports pressed keys as 1, while the matrix wants them as 0.
	c65_funct_column = uint8_t(~input_port_read_by_tag_or_default(machine, "FUNCT", 0));
}

void c65_raster_interrupt(running_device *) { vic3_raster_step(devs.vic3); }

/* ----- system initialisation and start ----- */

namespace {

void common_init(running_machine *machine, int revision)
{
	c65_dma_revision = revision;
	uint8_t *region = memory_region_base(machine, "maincpu");
	c64_memory = resource_pool_alloc_array_clear<uint8_t>(machine, 0x10000, __FILE__, __LINE__);
	// the cartridge loader fills these; the banking maps them while a cartridge pulls GAME or EXROM
	c64_roml = resource_pool_alloc_array_clear<uint8_t>(machine, 0x2000, __FILE__, __LINE__);
	c64_romh = resource_pool_alloc_array_clear<uint8_t>(machine, 0x2000, __FILE__, __LINE__);
	// Both lines high means no cartridge.
	c64_game = c64_exrom = 1;
	c64_basic = region + 0x2a000;
	c64_chargen = region + 0x2d000;
	c64_kernal = region + 0x2e000;
	c65_chargen = region + 0x29000;
	c65_rom_c000 = region + 0x2c000;
	c64_vicaddr = c64_memory;
	// Banks 11 to 15 point at main RAM and, unlike banks 1 to 10, aren't moved by the bank switch.
	memory_set_bankptr(machine, "bank11", c64_memory);
	memory_set_bankptr(machine, "bank12", c64_memory + 0x8000);
	memory_set_bankptr(machine, "bank13", c64_memory + 0xa000);
	memory_set_bankptr(machine, "bank14", c64_memory + 0xc000);
	memory_set_bankptr(machine, "bank15", c64_memory + 0xe000);
	c65_charset_select = 0;
	c65_key_select = 0xff;
	c65_vic_irq_level = 0;
	c65_cpu_irq_level = c65_nmi_level = 0;
	c65_io_on = c65_cias_at_dc00 = 0;
	c65_reg30_last = 0;
	c65_port_last = -1;
	c65_funct_column = 0xff;
	c65_expansion_reg = 0;
	std::memset(c65_dma_list, 0, sizeof(c65_dma_list));
	c65_fdc_state = c65_fdc();
}

} // anonymous namespace

// The revision decides how dma_job reads addresses: under 2 bit 22 is an ordinary address bit,
// under 1 it means counting down.
void c65_ntsc_driver_init(running_machine *machine) { common_init(machine, 2); }
void c64dx_driver_init(running_machine *machine) { common_init(machine, 1); }

void c65_machine_start(running_machine *machine)
{
	// Comes first because the I/O handlers use these pointers without looking them up again.
	devs = { dev(machine, "vic3"), dev(machine, "sid_r"), dev(machine, "sid_l"), dev(machine, "cia_0"),
		     dev(machine, "cia_1"), dev(machine, RAM_DEFAULT_TAG) };
	running_device *ram = devs.ram;
	// Fills just the expansion part; the first 128 KB keep their contents.
	if (ram != nullptr && druxram_get_size(ram) > 0x20000)
		std::memset(druxram_get_ptr(ram) + 0x20000, 0xff, druxram_get_size(ram) - 0x20000);
	c64_vicaddr = c64_memory;
	if (c65_io_on)
		colour_ram_at_dc00(machine);
	c65_cias_at_dc00 = 0;
	if (!(c65_reg30_last & 0x20))
		memory_set_bankptr(machine, "bank3", c65_rom_c000);
	c65_charset_select = 0x40;
	// Records bit 5 as set, in line with the ROM now at 0xC000, so that c65_vic_port_changed sees
	// a later clearing of the bit as a change.
	c65_reg30_last = 0xff;
	c65_c64_bankswitch(machine);
}

/* ----- quickload ----- */

void c65_set_basic_end(running_machine *machine, uint16_t end)
{
	address_space *space = program(machine);
	// The end address is stored low byte first: 0x0803 puts 0x03 at 0x82 and 0x08 at 0x83.
	memory_write_byte_8le(space, 0x82, uint8_t(end & 0xff));
	memory_write_byte_8le(space, 0x83, uint8_t(end >> 8));
}

int c65_quickload(running_device *image, const char *file_type, int file_size)
{
	return cbm_quickload(image, file_type, file_size, 0, c65_set_basic_end);
}
