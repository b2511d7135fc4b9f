// snesbank.cpp - the 5A22's 24-bit address space: its map, the seven pairs
// of bank handlers and the open bus.
//
// Each handler decodes bank and address by the cartridge's mapping mode and
// add-on chip and answers from work RAM, the I/O registers, the flat image
// snes_ram that the cartridge loader filled, a coprocessor port, the BS-X
// registers or the open bus, and charges the CPU the region's access time
// in master cycles.
#include "drux/drivers/snes.h"

#include "emu/cpu/g65816/g65816.h"
#include "emu/cpu/superfx/superfx.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"

// Serves the 5A22's reads and writes by bank range. The handlers named in the map at the end
// rebuild the full address from their offset, look up the cartridge's mode and chip, and then pick
// a byte of snes_ram, an I/O register or a coprocessor port. Banks 00-3F share low_banks_read and
// low_banks_write, which the handlers of banks 80-BF also use for much of their lower half. Chip
// tests come before mode tests, so their order decides who owns an address. snes_ram stays null
// until snescart_init_ram sets it, and the handlers index it unchecked.
uint8_t *snes_ram = nullptr;

// One register per bank 00-0F, each seen at address 5000 of its bank.
uint8_t  bsx_regs[16];
uint8_t *bsx_psram = nullptr;
// Holds 1 or 2, chosen by bit 7 of register 1 when register 0E is written with bit 7 set.
int      bsx_current_ram = 2;

// What the CPU reads from Super FX ROM while superfx_access_rom refuses it; the low four address
// bits pick the entry.
const uint8_t superfx_bus_pattern[16] = { 0x00, 0x01, 0x00, 0x01, 0x04, 0x01, 0x00, 0x01,
	                                      0x00, 0x01, 0x08, 0x01, 0x00, 0x01, 0x0c, 0x01 };

namespace {

// set while the open bus is read, so that the nested read neither recurses
// nor charges
bool open_bus_active = false;

inline snes_state *state_of(address_space *space)
{
	return snes_get_state(space->machine);
}

// Tests mode bits, not equality. A mode with none of the bits of this mask or of hirom_like's is
// neither, so the handlers need a fallback after both tests.
inline bool lorom_like(const snes_state *s)
{
	return (s->cart[0].map_mode & 0x05) != 0;
}

inline bool hirom_like(const snes_state *s)
{
	return (s->cart[0].map_mode & 0x0a) != 0;
}

inline bool spc7110(const snes_state *s)
{
	return s->cart_chip == CHIP_SPC7110 || s->cart_chip == CHIP_SPC7110_RTC;
}

// Reads need the device itself, because they ask it who may use the ROM and RAM. The write paths
// compare cart_chip alone, as they never pass the device on.
inline bool superfx_present(const snes_state *s)
{
	return s->cart_chip == CHIP_SUPERFX && s->superfx != nullptr;
}

// Straight from the 5A22's count: the map is the 5A22's, and its state record
// says when it is inside its execute loop.
inline void charge(address_space *space, int32_t cycles)
{
	// Debugger reads, the nested read of the open bus and accesses made outside the CPU's execute
	// loop must leave the cycle count alone, or looking at memory would change the emulated
	// timing.
	g65816_cpu_state *cpu = static_cast<g65816_cpu_state *>(cpu_get_context(space->device));
	if (!space->debugger_access && !open_bus_active && cpu->executing)
		cpu->icount -= cycles;
}

// 6 with FastROM selected (420D bit 0), else 8
inline int32_t rom_speed()
{
	return (snes_ram[0x420d] & 1) ? 6 : 8;
}

unsigned pc_of(address_space *space)
{
	return unsigned(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPC));
}

uint8_t unmapped_chip_read(address_space *space, const char *handler, offs_t addr)
{
	logerror("(PC=%06x) %s: Unmapped external chip read: %04x\n", pc_of(space), handler, unsigned(addr & 0xffff));
	return snes_open_bus_read(space);
}

void rom_write(address_space *space, offs_t address)
{
	logerror("(PC=%06x) Attempt to write to ROM address: %X\n", pc_of(space), unsigned(address));
}

// HiROM and ExHiROM SRAM: 6000-7FFF of the bank, wrapped at the SRAM size
inline uint8_t &window_byte(const snes_state *s, offs_t address)
{
	// The mask works because SRAM sizes are powers of two, and it needs a size other than zero,
	// which callers check first. With 2 KB (0x800), 30:6900 gives 0x900 & 0x7ff = 0x100 and lands
	// on 30:6100. From 8 KB up the mask changes nothing. The result is a reference, so reads and
	// writes share one decode.
	const offs_t addr = address & 0xffff;
	return snes_ram[(address & 0xff0000) + 0x6000 + ((addr - 0x6000) & (s->cart[0].sram_size - 1))];
}

// LoROM SRAM of banks 70-7D: bank bits kept, address wrapped at the size
inline uint8_t &lorom_sram_byte(const snes_state *s, offs_t offset)
{
	// With 8 KB of SRAM the mask is 0xff1fff, so offset 0x012345 becomes 0x010345, that is
	// 71:0345. As in window_byte, the size must be a nonzero power of two.
	return snes_ram[0x700000 + (offset & (0xff0000 | (s->cart[0].sram_size - 1)))];
}

uint8_t c4_window_read(address_space *space, offs_t address)
{
	const offs_t addr = address & 0xffff;
	// 6000-6BFF is the chip's RAM and 7F00-7FFF its registers; the gap between them reads as FF.
	// The full address is handed on, since snes_coproc_read derives the chip offset itself.
	const offs_t r = (addr - 0x6000) & 0x1fff;
	if (r <= 0xbff)
		return snes_coproc_read(space, SNES_C4_RAM, address);
	if (r >= 0x1f00)
		return snes_coproc_read(space, SNES_C4_REGISTER, address);
	return 0xff;
}

inline uint8_t dsp1_read(address_space *space, offs_t address, bool data)
{
	return snes_coproc_read(space, data ? SNES_DSP1_DATA : SNES_DSP1_STATUS, address);
}

/* ----- DSP ports of the ROM half (8000-FFFF) ----- */

// The DSP-1, DSP-2, DSP-3 and (with dsp4) DSP-4 rows; false when the cart's
// chip has no port there.
bool dsp_rom_read(address_space *space, const snes_state *s, offs_t address, bool dsp4, uint8_t &value)
{
	// DSP-1 and DSP-2 answer here only under LoROM, while DSP-3 and DSP-4 are matched whatever the
	// mode. The split at C000 separates data from status: DSP-1 has a real status port, DSP-2 and
	// DSP-4 answer the constants 0 and 0x80. On false, value is left unset and must not be used.
	const offs_t addr = address & 0xffff;
	const bool lorom = s->cart[0].map_mode == MODE_LOROM;
	if (lorom && s->cart_chip == CHIP_DSP1)
		value = dsp1_read(space, address, addr <= 0xbfff);
	else if (lorom && s->cart_chip == CHIP_DSP2)
		value = addr <= 0xbfff ? snes_coproc_read(space, SNES_DSP2_DATA, address) : 0;
	else if (s->cart_chip == CHIP_DSP3)
		value = snes_coproc_read(space, SNES_DSP3, address);
	else if (dsp4 && s->cart_chip == CHIP_DSP4)
		value = addr <= 0xbfff ? snes_coproc_read(space, SNES_DSP4_DATA, address) : 0x80;
	else
		return false;
	return true;
}

bool dsp_rom_write(address_space *space, const snes_state *s, offs_t address, bool dsp4, uint8_t data)
{
	// True means the write has been dealt with, even if it was dropped, as for DSP-2 at C000-FFFF.
	// False makes the caller log a ROM write, which is also what happens for DSP-4 at C000-FFFF.
	const offs_t addr = address & 0xffff;
	const bool lorom = s->cart[0].map_mode == MODE_LOROM;
	if (lorom && s->cart_chip == CHIP_DSP1)
		snes_coproc_write(space, SNES_DSP1_DATA, address, data);
	else if (lorom && s->cart_chip == CHIP_DSP2)
	{
		if (addr <= 0xbfff)
			snes_coproc_write(space, SNES_DSP2_DATA, address, data);
	}
	else if (s->cart_chip == CHIP_DSP3)
		snes_coproc_write(space, SNES_DSP3, address, data);
	else if (dsp4 && s->cart_chip == CHIP_DSP4 && addr <= 0xbfff)
		snes_coproc_write(space, SNES_DSP4_DATA, address, data);
	else
		return false;
	return true;
}

/* ----- BS-X cartridge registers and PSRAM (00-3F:5000-5FFF) ----- */

uint8_t bsx_read(offs_t address)
{
	// The mask leaves the low four bank bits free, so 0E:5000 is register 0E, and addresses
	// 5001-5FFF of these banks do not match.
	if ((address & 0xf0ffff) == 0x005000)
		return bsx_regs[(address >> 16) & 0x0f];
	// Banks 10-17 each show 4 KB of one 32 KB block: 12:5034 is byte 0x2034. bsx_psram must have
	// been set by then.
	if ((address & 0xf8f000) == 0x105000)
		return bsx_psram[(((address >> 16) & 7) << 12) | (address & 0xfff)];
	return 0;
}

void bsx_write(offs_t address, uint8_t data)
{
	if ((address & 0xf0ffff) == 0x005000)
	{
		const unsigned n = (address >> 16) & 0x0f;
		bsx_regs[n] = data;
		// Writing the other registers just stores the value. The RAM choice made in register 1
		// takes effect at this point, so a program sets register 1 first and then writes register
		// 0E with bit 7 set.
		if (n == 0x0e && (data & 0x80))
		{
			bsx_current_ram = (bsx_regs[1] & 0x80) ? 1 : 2;
			logerror("BSX: updated memory map, current RAM: %d", bsx_current_ram);
		}
	}
	else if ((address & 0xf8f000) == 0x105000)
		bsx_psram[(((address >> 16) & 7) << 12) | (address & 0xfff)] = data;
}

/* ----- the common decode of banks 00-3F below 6000 ----- */

// addr < 6000: work RAM, I/O registers or the BS-X window; free of charge
inline uint8_t low_read(address_space *space, const snes_state *s, offs_t address)
{
	const offs_t addr = address & 0xffff;
	// The first 8 KB of work RAM shows in each of these banks: 12:1234 is 7E:1234.
	if (addr < 0x2000)
		return snes_ram[0x7e0000 + addr];
	if (addr >= 0x5000 && s->cart[0].map_mode == MODE_BSX)
		return bsx_read(address);
	return snes_io_read(space, addr);
}

inline void low_write(address_space *space, const snes_state *s, offs_t address, uint8_t data)
{
	const offs_t addr = address & 0xffff;
	if (addr < 0x2000)
		snes_ram[0x7e0000 + addr] = data;
	else if (addr >= 0x5000 && s->cart[0].map_mode == MODE_BSX)
		bsx_write(address, data);
	else
		snes_io_write(space, addr, data);
}

/* ----- banks 00-2F and 30-3F, without the charge ----- */

uint8_t bank1_read(address_space *space, const snes_state *s, offs_t address)
{
	const offs_t addr = address & 0xffff;
	const unsigned bank = address >> 16;
	if (addr < 0x8000)
	{
		// The cart RAM has one user at a time. While superfx_access_ram says no, the CPU gets the
		// open bus; otherwise it sees the first 8 KB of bank F0.
		if (superfx_present(s))
			return superfx_access_ram(s->superfx) ? snes_ram[0xf00000 + (addr & 0x1fff)] : snes_open_bus_read(space);
		if (s->cart_chip == CHIP_OBC1)
			return snes_coproc_read(space, SNES_OBC1, address);
		// HiROM DSP-1 carts have data at 6000-6FFF and status at 7000-7FFF, in banks 00-0F only.
		if (s->cart[0].map_mode == MODE_HIROM && bank <= 0x0f && s->cart_chip == CHIP_DSP1)
			return dsp1_read(space, address, addr <= 0x6fff);
		if (s->cart_chip == CHIP_C4)
			return c4_window_read(space, address);
		// The chip's 8 KB of RAM is stored at 30:6000, so banks 00 and 30 show the same bytes.
		if (spc7110(s))
			return bank == 0 ? snes_ram[0x306000 + (addr & 0x1fff)] : 0xff;
		return unmapped_chip_read(space, "snes_r_bank1", addr);
	}
	uint8_t value;
	// value is read only after dsp_rom_read returned true, which is when it was set. DSP-4 is left
	// out (false) because its ports start at bank 30, in bank2_read.
	if (bank >= 0x20 && s->cart_chip != CHIP_NONE && dsp_rom_read(space, s, address, false, value))
		return value;
	return snes_ram[address];
}

uint8_t bank2_read(address_space *space, const snes_state *s, offs_t address)
{
	const offs_t addr = address & 0xffff;
	if (addr < 0x8000)
	{
		if (superfx_present(s))
			return superfx_access_ram(s->superfx) ? snes_ram[0xf00000 + (addr & 0x1fff)] : snes_open_bus_read(space);
		if (s->cart_chip == CHIP_OBC1)
			return snes_coproc_read(space, SNES_OBC1, address);
		if (s->cart_chip == CHIP_C4)
			return c4_window_read(space, address);
		if (spc7110(s))
			return (address >> 16) == 0x30 ? snes_ram[0x306000 + (addr & 0x1fff)] : 0xff;
		// Plain HiROM battery RAM comes after the chip tests, since a chip that uses 6000-7FFF
		// takes that window over.
		if (s->cart[0].map_mode == MODE_HIROM && s->cart[0].sram_size != 0)
			return window_byte(s, address);
		return unmapped_chip_read(space, "snes_r_bank2", addr);
	}
	uint8_t value;
	if (s->cart_chip != CHIP_NONE && dsp_rom_read(space, s, address, true, value))
		return value;
	return snes_ram[address];
}

void bank1_write(address_space *space, const snes_state *s, offs_t address, uint8_t data)
{
	const offs_t addr = address & 0xffff;
	const unsigned bank = address >> 16;
	if (addr < 0x8000)
	{
		// Unlike the read side, a write is stored without asking whether the Super FX currently
		// holds the RAM.
		if (s->cart_chip == CHIP_SUPERFX)
			snes_ram[0xf00000 + (addr & 0x1fff)] = data;
		else if (s->cart_chip == CHIP_OBC1)
			snes_coproc_write(space, SNES_OBC1, address, data);
		else if (s->cart[0].map_mode == MODE_HIROM && bank <= 0x0f && s->cart_chip == CHIP_DSP1)
			snes_coproc_write(space, SNES_DSP1_DATA, address, data);
		else if (s->cart_chip == CHIP_C4)
			snes_coproc_write(space, SNES_C4_WRITE, address, data);
		else if (spc7110(s))
		{
			if (bank == 0)
				snes_ram[0x306000 + (addr & 0x1fff)] = data;
		}
		else
			logerror("snes_w_bank1: Attempt to write to reserved address: %x = %02x\n", unsigned(address), data);
		return;
	}
	// A write the DSP ports do not take is logged and dropped; snes_ram keeps its ROM bytes.
	if (!(bank >= 0x20 && dsp_rom_write(space, s, address, false, data)))
		rom_write(space, address);
}

void bank2_write(address_space *space, const snes_state *s, offs_t address, uint8_t data)
{
	const offs_t addr = address & 0xffff;
	if (addr < 0x8000)
	{
		if (s->cart_chip == CHIP_SUPERFX)
			snes_ram[0xf00000 + (addr & 0x1fff)] = data;
		else if (s->cart_chip == CHIP_OBC1)
			snes_coproc_write(space, SNES_OBC1, address, data);
		else if (s->cart_chip == CHIP_C4)
			snes_coproc_write(space, SNES_C4_WRITE, address, data);
		else if (spc7110(s))
		{
			if ((address >> 16) == 0x30)
				snes_ram[0x306000 + (addr & 0x1fff)] = data;
		}
		else if (s->cart[0].map_mode == MODE_HIROM && s->cart[0].sram_size != 0)
			window_byte(s, address) = data;
		else
			logerror("snes_w_bank2: Attempt to write to reserved address: %X = %02x\n", unsigned(address), data);
		return;
	}
	if (!dsp_rom_write(space, s, address, true, data))
		rom_write(space, address);
}

// banks 00-3F at their full address: the handler that owns it, with its charge
uint8_t low_banks_read(address_space *space, const snes_state *s, offs_t address)
{
	// Work RAM, I/O and the BS-X window return before the charge. From 6000 up the charge is made
	// once here, so the bank1 and bank2 helpers must not charge again.
	const offs_t addr = address & 0xffff;
	if (addr < 0x6000)
		return low_read(space, s, address);
	charge(space, 8);
	return (address >> 16) < 0x30 ? bank1_read(space, s, address) : bank2_read(space, s, address);
}

void low_banks_write(address_space *space, const snes_state *s, offs_t address, uint8_t data)
{
	const offs_t addr = address & 0xffff;
	if (addr < 0x6000)
		return low_write(space, s, address, data);
	charge(space, 8);
	if ((address >> 16) < 0x30)
		bank1_write(space, s, address, data);
	else
		bank2_write(space, s, address, data);
}

/* ----- banks 60-6F and 70-7D writes, without the charge ----- */

void bank4_write(address_space *space, const snes_state *s, offs_t address, uint8_t data)
{
	const offs_t addr = address & 0xffff;
	// Banks 60-6F map onto E0-EF of the image, the place the Super FX uses for the same RAM. A
	// mode that is neither LoROM-like nor HiROM-like drops the write silently.
	if (s->cart_chip == CHIP_SUPERFX)
		snes_ram[0xe00000 + (address - 0x600000)] = data;
	else if (s->cart_chip == CHIP_ST010 && (address >> 16) >= 0x68 && addr <= 0x0fff)
		snes_coproc_write(space, SNES_ST010_RAM, address, data);
	else if (lorom_like(s))
	{
		if (addr >= 0x8000)
			rom_write(space, address);
		else if (s->cart_chip == CHIP_DSP1)
			snes_coproc_write(space, SNES_DSP1_DATA, address, data);
		else
			logerror("snes_w_bank4: Attempt to write to reserved address: %X = %02x\n", unsigned(address), data);
	}
	else if (hirom_like(s))
		rom_write(space, address);
}

// Called by the handler of banks 70-7D and, with 0x800000 taken off the address, for the lower
// half of banks F0-FD. It leaves the charge to its callers.
void bank5_write(address_space *space, const snes_state *s, offs_t address, uint8_t data)
{
	const offs_t addr = address & 0xffff;
	const offs_t offset = address - 0x700000;
	if (s->cart_chip == CHIP_SUPERFX)
		snes_ram[0xf00000 + offset] = data;
	else if (lorom_like(s))
	{
		// Writes to the ROM half are dropped without a log line here, unlike in bank4_write.
		if (addr >= 0x8000)
			return;
		if (s->cart[0].sram_size != 0)
			lorom_sram_byte(s, offset) = data;
		else
			logerror("snes_w_bank5: Attempt to write to reserved address: %X = %02x\n", unsigned(address), data);
	}
	else if (hirom_like(s))
		rom_write(space, address);
}

} // anonymous namespace

/* ----- the handlers ----- */

uint8_t snes_r_bank1(address_space *space, offs_t offset)
{
	// work RAM and plain ROM, most of what a program reads, first
	const snes_state *s = state_of(space);
	// Both shortcuts must give the same value and charge as low_banks_read: work RAM costs
	// nothing, ROM costs 8. The second one needs CHIP_NONE because DSP ports can lie over the ROM
	// in banks 20-2F.
	const offs_t addr = offset & 0xffff;
	if (addr < 0x2000)
		return snes_ram[0x7e0000 + addr];
	if (addr >= 0x8000 && s->cart_chip == CHIP_NONE)
	{
		charge(space, 8);
		return snes_ram[offset];
	}
	return low_banks_read(space, s, offset);
}

uint8_t snes_r_bank2(address_space *space, offs_t offset)
{
	return low_banks_read(space, state_of(space), 0x300000 + offset);
}

uint8_t snes_r_bank3(address_space *space, offs_t offset)
{
	const offs_t address = 0x400000 + offset;
	const snes_state *s = state_of(space);
	if (superfx_present(s))
	{
		// The Super FX is using the ROM, so the CPU gets the pattern byte: an address ending in A,
		// for example, reads entry 10.
		if (!superfx_access_rom(s->superfx))
			return superfx_bus_pattern[address & 0x0f];
		charge(space, 8);
		return snes_ram[address];
	}
	charge(space, 8);
	if (spc7110(s))
		return (address >> 16) == 0x50 ? snes_coproc_read(space, SNES_SPC7110_PORT, address) : 0xff;
	// LoROM has nothing in the lower halves of banks 40-5F, but ExLoROM does: map_exlorom fills
	// those banks whole, so they are read from the image.
	if (lorom_like(s) && (address & 0xffff) < 0x8000 && s->cart_chip != CHIP_SUPERFX)
		return s->cart[0].map_mode == MODE_LOROM ? snes_open_bus_read(space) : snes_ram[address];
	return snes_ram[address];
}

uint8_t snes_r_bank4(address_space *space, offs_t offset)
{
	const offs_t address = 0x600000 + offset;
	const offs_t addr = address & 0xffff;
	const snes_state *s = state_of(space);
	charge(space, 8);
	if (superfx_present(s))
		return superfx_access_ram(s->superfx) ? snes_ram[0xe00000 + offset] : snes_open_bus_read(space);
	// The ST010's 4 KB shows at 0000-0FFF of banks 68-6F. This has to precede the LoROM test,
	// which would report the same addresses as unmapped.
	if (s->cart_chip == CHIP_ST010 && (address >> 16) >= 0x68 && addr <= 0x0fff)
		return snes_coproc_read(space, SNES_ST010_RAM, address);
	if (lorom_like(s))
	{
		if (addr >= 0x8000)
			return snes_ram[address];
		// Here the DSP-1 splits at 4000: data below, status from 4000 to 7FFF.
		if (s->cart_chip == CHIP_DSP1)
			return dsp1_read(space, address, addr <= 0x3fff);
		return unmapped_chip_read(space, "snes_r_bank4", addr);
	}
	if (hirom_like(s))
		return snes_ram[address];
	return 0xff;
}

uint8_t snes_r_bank5(address_space *space, offs_t offset)
{
	const offs_t address = 0x700000 + offset;
	const offs_t addr = address & 0xffff;
	const snes_state *s = state_of(space);
	charge(space, 8);
	if (superfx_present(s))
		return superfx_access_ram(s->superfx) ? snes_ram[0xf00000 + offset] : snes_open_bus_read(space);
	// The lower half is battery RAM or nothing. The upper half, and both halves in other modes,
	// come from the image.
	if (lorom_like(s) && addr < 0x8000)
	{
		if (s->cart[0].sram_size != 0)
			return lorom_sram_byte(s, offset);
		return unmapped_chip_read(space, "snes_r_bank5", addr);
	}
	return snes_ram[address];
}

uint8_t snes_r_bank6(address_space *space, offs_t offset)
{
	const offs_t address = 0x800000 + offset;
	const offs_t addr = address & 0xffff;
	const unsigned bank = address >> 16;
	const snes_state *s = state_of(space);
	if (addr >= 0x8000)
		charge(space, rom_speed());
	if (s->cart_chip == CHIP_SUPERFX)
		return low_banks_read(space, s, offset);
	if (addr < 0x8000)
	{
		// The lower half repeats banks 00-3F, so the offset, which has 0x800000 already taken off,
		// goes to the shared decode. ExHiROM differs at 6000-7FFF, where its SRAM sits in banks
		// B0-BF and not in 30-3F.
		if (s->cart[0].map_mode != MODE_EXHIROM || addr <= 0x5fff)
			return low_banks_read(space, s, offset);
		if (s->cart_chip == CHIP_C4)
			return c4_window_read(space, address);
		if (bank <= 0xaf || s->cart[0].sram_size == 0)
			return unmapped_chip_read(space, "snes_r_bank6", addr);
		return window_byte(s, address);
	}
	uint8_t value;
	// Banks A0-BF repeat the DSP rows of 20-3F, so the DSP-4 flag turns on at B0 as it does at
	// bank 30.
	if (bank >= 0xa0 && s->cart_chip != CHIP_NONE && dsp_rom_read(space, s, address, bank >= 0xb0, value))
		return value;
	return snes_ram[address];
}

uint8_t snes_r_bank7(address_space *space, offs_t offset)
{
	const offs_t address = 0xc00000 + offset;
	const offs_t addr = address & 0xffff;
	const unsigned bank = address >> 16;
	const snes_state *s = state_of(space);
	if (superfx_present(s))
	{
		// Banks C0-DF hold Super FX ROM and E0-FF its RAM, and each has its own access test.
		if (bank < 0xe0)
		{
			if (!superfx_access_rom(s->superfx))
				return superfx_bus_pattern[address & 0x0f];
			charge(space, rom_speed());
			return snes_ram[address];
		}
		charge(space, rom_speed());
		return superfx_access_ram(s->superfx) ? snes_ram[address] : snes_open_bus_read(space);
	}
	charge(space, rom_speed());
	if (s->cart_chip != CHIP_NONE)
	{
		// Banks C0-CF of an SPC7110 cart are plain ROM in the image; from D0 up the chip delivers
		// the data. For the S-DD1 the whole C0-FF range goes through the chip.
		if (spc7110(s) && bank >= 0xd0)
			return snes_coproc_read(space, SNES_SPC7110_DATA, address);
		if (s->cart_chip == CHIP_SDD1)
			return snes_coproc_read(space, SNES_SDD1, address);
		if (s->cart_chip == CHIP_ST010 && bank >= 0xe8 && bank <= 0xef && addr <= 0x0fff)
			return snes_coproc_read(space, SNES_ST010_RAM, address);
	}
	// The lower half has the contents of the bank 0x80 below, so the read goes back through the
	// memory map: F0:0000 is answered by the handler of 70:0000 and finds the SRAM.
	if (lorom_like(s) && addr < 0x8000 && s->cart_chip != CHIP_SUPERFX)
		return memory_read_byte_8le(space, address - 0x800000);
	return snes_ram[address];
}

void snes_w_bank1(address_space *space, offs_t offset, uint8_t data)
{
	low_banks_write(space, state_of(space), offset, data);
}

void snes_w_bank2(address_space *space, offs_t offset, uint8_t data)
{
	low_banks_write(space, state_of(space), 0x300000 + offset, data);
}

void snes_w_bank4(address_space *space, offs_t offset, uint8_t data)
{
	charge(space, 8);
	bank4_write(space, state_of(space), 0x600000 + offset, data);
}

void snes_w_bank5(address_space *space, offs_t offset, uint8_t data)
{
	charge(space, 8);
	bank5_write(space, state_of(space), 0x700000 + offset, data);
}

void snes_w_bank6(address_space *space, offs_t offset, uint8_t data)
{
	const offs_t address = 0x800000 + offset;
	const offs_t addr = address & 0xffff;
	const unsigned bank = address >> 16;
	const snes_state *s = state_of(space);
	if (addr >= 0x8000)
		charge(space, rom_speed());
	if (s->cart_chip == CHIP_SUPERFX)
		return low_banks_write(space, s, offset, data);
	if (addr < 0x8000)
	{
		// The C4 is tested ahead of the mode, so its window is the same under ExHiROM as
		// elsewhere.
		if (addr >= 0x6000 && s->cart_chip == CHIP_C4)
			snes_coproc_write(space, SNES_C4_WRITE, address, data);
		else if (s->cart[0].map_mode != MODE_EXHIROM || addr <= 0x5fff)
			low_banks_write(space, s, offset, data);
		else if (bank >= 0xb0 && s->cart[0].sram_size != 0)
			window_byte(s, address) = data;
		else
			logerror("snes_w_bank6: Attempt to write to reserved address: %X = %02x\n", unsigned(address), data);
		return;
	}
	if (!(bank >= 0xa0 && dsp_rom_write(space, s, address, bank >= 0xb0, data)))
		rom_write(space, address);
}

void snes_w_bank7(address_space *space, offs_t offset, uint8_t data)
{
	const offs_t address = 0xc00000 + offset;
	const offs_t addr = address & 0xffff;
	const unsigned bank = address >> 16;
	const snes_state *s = state_of(space);
	charge(space, rom_speed());
	if (s->cart_chip == CHIP_SUPERFX)
	{
		if (bank >= 0xe0)
			snes_ram[address] = data;
		else
			rom_write(space, address);
	}
	else if (s->cart_chip == CHIP_ST010 && bank >= 0xe8 && bank <= 0xef && addr <= 0x0fff)
		snes_coproc_write(space, SNES_ST010_RAM, address, data);
	else if (lorom_like(s))
	{
		if (addr >= 0x8000)
			logerror("(PC=%06x) snes_w_bank7: Attempt to write to ROM address: %X = %02x\n", pc_of(space),
			         unsigned(address), data);
		else if (bank >= 0xfe)
			logerror("Attempt to write to banks 0xfe - 0xff address: %X\n", unsigned(offset));
		else if (bank >= 0xf0)
			bank5_write(space, s, address - 0x800000, data);
		else if (bank >= 0xe0)
			bank4_write(space, s, address - 0x800000, data);
	}
	else if (hirom_like(s))
		rom_write(space, address);
}

uint8_t snes_open_bus_read(address_space *space)
{
	// The byte at PC-1 stands for the last value seen on the bus. If that address is itself
	// unmapped, its handler calls back here, and FF ends the recursion. The mask makes PC 0 wrap
	// to FFFFFF.
	if (open_bus_active)
		return 0xff;
	open_bus_active = true;
	const uint8_t value = memory_read_byte_8le(space, (pc_of(space) - 1) & 0xffffff);
	// Must be cleared again, or later unmapped reads would give FF and charge would stop counting
	// cycles.
	open_bus_active = false;
	return value;
}

/* ----- the 5A22 program space ----- */

// clang-format off
ADDRESS_MAP_START(snes_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x000000, 0x2fffff) AM_READWRITE(snes_r_bank1, snes_w_bank1)
	AM_RANGE(0x300000, 0x3fffff) AM_READWRITE(snes_r_bank2, snes_w_bank2)
	AM_RANGE(0x400000, 0x5fffff) AM_READ(snes_r_bank3)
	AM_RANGE(0x600000, 0x6fffff) AM_READWRITE(snes_r_bank4, snes_w_bank4)
	AM_RANGE(0x700000, 0x7dffff) AM_READWRITE(snes_r_bank5, snes_w_bank5)
	AM_RANGE(0x7e0000, 0x7fffff) AM_RAM AM_REGION("maincpu", 0x7e0000)
	AM_RANGE(0x800000, 0xbfffff) AM_READWRITE(snes_r_bank6, snes_w_bank6)
	AM_RANGE(0xc00000, 0xffffff) AM_READWRITE(snes_r_bank7, snes_w_bank7)
ADDRESS_MAP_END
// clang-format on
