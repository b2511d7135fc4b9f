// megadriv_svp.cpp - the SVP cartridge's DSP glue: its instruction RAM and
// the cartridge ROM as its program banks, the 128 KB DRAM it shares with the
// 68000, the PM registers with their programmable access descriptors, XST,
// PMC and AL, the 68000's registers and DRAM views, the idle skip and the
// video DMA source reader that knows the DRAM.
#include "drux/machine/megadriv_svp.h"

#include "drux/machine/megadriv.h"
#include "drux/machine/megadriv_io.h"
#include "emu/cpu/ssp1601/ssp1601.h"
#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/respool.h"

#include <cstdio>

// Joins the SSP1601 DSP to the 68000 through shared DRAM, a mailbox word and a set of access
// registers. The DSP builds an address and mode in PMC, the next PM access adopts them as that
// register's read or write descriptor, and later accesses go through pm_transfer, which moves a
// word and steps the descriptor. XST carries words between the processors, with one status bit for
// each direction. megadriv_svp_setup allocates the memories and installs the handlers, and needs
// the console's maincpu and svp devices in place first.
megadriv_svp_state megadriv_svp;

namespace {

megadriv_svp_state &svp = megadriv_svp;
megadriv_console_state &md = megadriv_console;

// Transfers return 16-bit words in 32 bits, so this value cannot be mistaken for a data word of
// 0xffff.
constexpr uint32_t NOT_HANDLED = 0xffffffffu;

// The descriptor's step: mode bits 11-13 (k): 0, 1 << (k - 1), 128 at 7;
// bit 15 counts down.
int32_t pm_step(uint32_t mode)
{
	// Mode 0x9818 has k = 3 and bit 15 set, so the step is -4.
	const uint32_t k = (mode >> 11) & 7;
	const int32_t step = k == 0 ? 0 : k == 7 ? 128 : 1 << (k - 1);
	return (mode & 0x8000) ? -step : step;
}

// Changes only the nibbles whose written nibble is not zero.
void overwrite(uint16_t &word, uint16_t data)
{
	// Word 0x1234 with data 0x0A0B becomes 0x1A3B. A zero nibble can never be stored this way.
	for (int shift = 0; shift < 16; shift += 4)
		if (data & (0xf << shift))
			word = uint16_t((word & ~(0xf << shift)) | (data & (0xf << shift)));
}

void dram_store(uint32_t mode, uint32_t address, uint16_t data)
{
	// Mode bit 10 chooses between the nibble overwrite and a plain store; the mask keeps the index
	// inside the 64 K words.
	uint16_t &word = svp.dram[address & 0xffff];
	if (mode & 0x0400)
		overwrite(word, data);
	else
		word = data;
}

uint16_t dsp_st()
{
	const ssp1601_state *s = svp.dsp;
	return s != nullptr ? s->ST : 0;
}

uint32_t pm_transfer(int reg, bool write, uint16_t data)
{
	// The first access after a completed PMC pair moves no data: it loads the descriptor for its
	// own direction, ignores a written word and reads as 0. A register used both ways therefore
	// needs one such access for each direction.
	if (svp.pmc_state & 2)
	{
		(write ? svp.pm_write_desc : svp.pm_read_desc)[reg] = svp.pmc;
		svp.pmc_state &= ~2u;
		return 0;
	}
	// A PMC pair left half done is dropped here, so the next PMC access starts again with the
	// address.
	svp.pmc_state &= ~1u;
	// PM4 works through its descriptor whatever ST holds. The others need one of the ST bits in
	// 0x60; without it the caller gives the register its plain meaning.
	if (reg != 4 && (dsp_st() & 0x60) == 0)
		return NOT_HANDLED;

	if (!write)
	{
		uint32_t d = svp.pm_read_desc[reg];
		const uint32_t mode = d >> 16, address = d & 0xffff;
		uint16_t value;
		if ((mode & 0xfff0) == 0x0800)
		{
			// The low four mode bits extend the address to a 20-bit word index. Adding 1 to the
			// whole descriptor carries into them: 0x0800ffff becomes 0x08010000. An index past the
			// ROM reads 0xffff.
			const uint32_t index = (mode & 0xf) << 16 | address;
			value = index < md.rom_size / 2 ? md.rom[index] : 0xffff;
			d += 1;
		}
		else if ((mode & 0x47ff) == 0x0018)
		{
			value = svp.dram[address];
			d += uint32_t(pm_step(mode));
		}
		else
		{
			logerror("ssp FIXME: PM%i unhandled read  mode %04x, [%06x]\n", reg, unsigned(mode), unsigned((d & 0x7fffff) * 2));
			return 0;
		}
		// PMC follows the stepped descriptor, so the DSP can read back where the transfer has got
		// to.
		svp.pm_read_desc[reg] = svp.pmc = d;
		return value;
	}

	uint32_t d = svp.pm_write_desc[reg];
	const uint32_t mode = d >> 16, address = d & 0xffff;
	// This mask ignores bit 10, so plain and overwrite stores both match; the DRAM read above
	// requires that bit clear.
	if ((mode & 0x43ff) == 0x0018)
	{
		dram_store(mode, address, data);
		d += uint32_t(pm_step(mode));
	}
	else if ((mode & 0xfbff) == 0x4018)
	{
		dram_store(mode, address, data);
		// Fills two adjacent words, then skips to the next row of 32: addresses 0, 1, 32, 33, 64.
		d += (address & 1) ? 31 : 1;
	}
	else if ((mode & 0x47ff) == 0x001c)
	{
		// Instruction RAM holds 1 K words, so higher addresses wrap round.
		svp.iram[address & 0x3ff] = data;
		d += uint32_t(pm_step(mode));
	}
	else
		logerror("ssp FIXME: PM%i unhandled write mode %04x, [%06x] %04x\n", reg, unsigned(mode),
		         unsigned((d & 0x7fffff) * 2), unsigned(data));
	svp.pm_write_desc[reg] = svp.pmc = d;
	return 0;
}

uint16_t read_PM0()
{
	const uint32_t r = pm_transfer(0, false, 0);
	if (r != NOT_HANDLED)
		return uint16_t(r);
	// Outside PM mode PM0 is the XST status. Reading it acknowledges the 68000's word by clearing
	// bit 1, so the returned copy is taken first.
	const uint16_t status = svp.xst_status;
	svp.xst_status &= ~2;
	return status;
}

void write_PM0(uint16_t data)
{
	if (pm_transfer(0, true, data) == NOT_HANDLED)
		svp.xst_status = data;
}

uint16_t read_PMn(int reg)
{
	const uint32_t r = pm_transfer(reg, false, 0);
	if (r != NOT_HANDLED)
		return uint16_t(r);
	logerror("svp: PM%d acces in non PM mode?\n", reg);
	return 0;
}

void write_PMn(int reg, uint16_t data)
{
	if (pm_transfer(reg, true, data) == NOT_HANDLED)
		logerror("svp: PM%d acces in non PM mode?\n", reg);
}

uint16_t read_XST()
{
	const uint32_t r = pm_transfer(3, false, 0);
	return r != NOT_HANDLED ? uint16_t(r) : svp.xst;
}

void write_XST(uint16_t data)
{
	if (pm_transfer(3, true, data) == NOT_HANDLED)
	{
		// Tells the 68000 that a word is waiting; its read of register word 2 clears the bit
		// again.
		svp.xst_status |= 1;
		svp.xst = data;
	}
}

uint16_t read_PMC()
{
	const uint16_t p = uint16_t(svp.pmc);
	// Reads advance the same two-step state as writes, so a second read also completes the pair
	// and makes the next PM access load a descriptor.
	if (svp.pmc_state & 1)
	{
		svp.pmc_state = (svp.pmc_state & ~1u) | 2;
		return uint16_t(((p << 4) & 0xfff0) | ((p >> 4) & 0xf));
	}
	svp.pmc_state |= 1;
	return p;
}

void write_PMC(uint16_t data)
{
	// Address first, mode second: writing 0x1234 and then 0x0018 leaves pmc at 0x00181234 and
	// pmc_state at 2.
	if (svp.pmc_state & 1)
	{
		svp.pmc_state = (svp.pmc_state & ~1u) | 2;
		svp.pmc = (svp.pmc & 0xffff) | uint32_t(data) << 16;
	}
	else
	{
		svp.pmc_state |= 1;
		svp.pmc = (svp.pmc & 0xffff0000u) | data;
	}
}

// The DSP's I/O words: PM0-PM2, XST, PM4, (5 unused), PMC, AL.
uint16_t svp_io_r(address_space *, offs_t offset, uint16_t)
{
	switch (offset & 7)
	{
		case 0: return read_PM0();
		case 1: return read_PMn(1);
		case 2: return read_PMn(2);
		case 3: return read_XST();
		// Register 4 skips the ST test, so NOT_HANDLED cannot come back and the cast needs no
		// check.
		case 4: return uint16_t(pm_transfer(4, false, 0));
		case 6: return read_PMC();
		// Reading AL abandons a half or complete PMC pair, so the next PM access uses the
		// descriptor it already has.
		case 7: svp.pmc_state &= ~3u; return 0;   // AL
		default: return 0;
	}
}

void svp_io_w(address_space *, offs_t offset, uint16_t data, uint16_t)
{
	switch (offset & 7)
	{
		case 0: write_PM0(data); break;
		case 1: write_PMn(1, data); break;
		case 2: write_PMn(2, data); break;
		case 3: write_XST(data); break;
		case 4: pm_transfer(4, true, data); break;
		case 6: write_PMC(data); break;
		default: break;
	}
}

// The DSP's idle loop reads this word: it sleeps until the 68000 has had
// its turn instead of spinning.
uint16_t svp_speedup_r(address_space *, offs_t, uint16_t)
{
	svp.idle_reads++;
	// A sleep of 100 microseconds. The constant returned next is what the DSP gets at 438h, since
	// this handler takes the place of the word there.
	cpu_wait_for_time(md.svp, attotime_make(0, ATTOSECONDS_PER_SECOND / 10000));
	return 0x0425;
}

/* ----- the 68000 side ----- */

uint16_t svp_68k_io_r(address_space *, offs_t offset, uint16_t)
{
	switch (offset)
	{
		case 0: case 1: return svp.xst;
		case 2:
		{
			// The mirror of read_PM0: the copy is taken before the read clears the DSP's bit 0.
			const uint16_t status = svp.xst_status;
			svp.xst_status &= ~1;
			return status;
		}
		default:
			logerror("unhandled SVP reg read @ %x\n", unsigned(offset * 2));
			return 0;
	}
}

void svp_68k_io_w(address_space *, offs_t offset, uint16_t data, uint16_t)
{
	switch (offset)
	{
		case 0: case 1:
			svp.xst = data;
			svp.xst_status |= 2;
			break;
		case 3: break;
		default:
			logerror("unhandled SVP reg write %04x @ %x\n", unsigned(data), unsigned(offset * 2));
			break;
	}
}

uint16_t svp_68k_cell1_r(address_space *, offs_t a, uint16_t)
{
	// Reorders address bits so that cell-ordered reads find row-ordered words: bits 1-5 move to
	// 7-11, bits 6-11 move to 1-6, and bits 0 and 12-14 stay. Offset 0x42 reads word 0x82.
	return svp.dram[((a & 0x3e) << 6) | ((a & 0xfc0) >> 5) | (a & 0x7001)];
}

uint16_t svp_68k_cell2_r(address_space *, offs_t a, uint16_t)
{
	// The same idea with one column bit fewer: bits 1-4 move to 7-10 and bits 5-10 to 1-6. Offset
	// 0x22 reads word 0x82.
	return svp.dram[((a & 0x1e) << 6) | ((a & 0x7e0) >> 4) | (a & 0x7801)];
}

// The DMA reads the word before the addressed one: a source at the first
// word of the cartridge or DRAM reads that first word.
uint16_t megadriv_dma_source_read_svp(running_machine *machine, uint32_t b)
{
	if (b < 0x200000)
	{
		const uint32_t at = b >= 2 ? ((b & ~1u) - 2) : 0;
		return at < md.rom_size ? md.rom[at >> 1] : 0xffff;
	}
	if (b >= 0x300000 && b <= 0x31ffff)
	{
		// Source 0x300010 gives byte offset 0x10, less 2, so word 7.
		const uint32_t at = b & 0x1fffe;
		return svp.dram[(at >= 2 ? at - 2 : 0) >> 1];
	}
	// Work RAM gets no one-word shift, and the mask repeats its 64 KB through the whole range.
	if (b >= 0xe00000 && b <= 0xffffff && md.work_ram != nullptr)
		return md.work_ram[(b & 0xfffe) >> 1];
	channel_printf_debug("DMA Read unmapped %06x\n", unsigned(b));
	return uint16_t(random_next(machine));
}

// Controller read of a system without the records' own routines.
uint8_t megadriv_pad_read_svp(running_machine *machine, int port)
{
	// With MEMORY_TEST set, port 0 returns just bits 6 and 7 of the last written data and the six
	// pad lines read 0.
	if (port == 0 && input_port_read_by_tag_or_default(machine, "MEMORY_TEST", 0) != 0)
		return uint8_t(megadriv_io_get_state()->port_data[0] & 0xc0);
	return megadriv_pad3_read(machine, port);
}

} // anonymous namespace

void megadriv_svp_setup(running_machine *machine)
{
	// Must precede the allocations, since it nulls the pointers along with the descriptors and PMC
	// state.
	svp = megadriv_svp_state();
	svp.dram = resource_pool_alloc_array_clear<uint16_t>(machine, 0x10000, __FILE__, __LINE__);
	svp.iram = resource_pool_alloc_array_clear<uint16_t>(machine, 0x400, __FILE__, __LINE__);

	address_space *m68k = device_get_space(md.maincpu, ADDRESS_SPACE_PROGRAM);
	memory_install_ram(m68k, 0x300000, 0x31ffff, 0, 0, 1, 1, svp.dram);
	memory_install_handler16(m68k, 0x390000, 0x39ffff, 0, 0, svp_68k_cell1_r, "svp_68k_cell1_r", nullptr, nullptr, 0);
	memory_install_handler16(m68k, 0x3a0000, 0x3affff, 0, 0, svp_68k_cell2_r, "svp_68k_cell2_r", nullptr, nullptr, 0);
	memory_install_handler16(m68k, 0xa15000, 0xa150ff, 0, 0, svp_68k_io_r, "svp_68k_io_r", svp_68k_io_w,
	                         "svp_68k_io_w", 0);

	address_space *program = device_get_space(md.svp, ADDRESS_SPACE_PROGRAM);
	memory_install_handler16(program, 0x438, 0x438, 0, 0, svp_speedup_r, "svp_speedup_r", nullptr,
	                         nullptr, 0);
	address_space *io = device_get_space(md.svp, ADDRESS_SPACE_IO);
	memory_install_handler16(io, 0x0, 0x7, 0, 0, svp_io_r, "svp_io_r", svp_io_w, "svp_io_w", 0);
	svp.dsp = static_cast<ssp1601_state *>(cpu_get_context(md.svp));

	// The DSP runs from the same array that PM writes fill, so uploaded code needs no copying.
	// Bank 4 starts at ROM byte 0x800, which is word 0x400, just past the size of the instruction
	// RAM.
	memory_set_bankptr(machine, "bank3", svp.iram);
	memory_set_bankptr(machine, "bank4", memory_region_base(machine, "maincpu") + 0x800);
	// These replace whatever routines the console had, so any defaults must be set before this
	// call.
	md.dma_read = megadriv_dma_source_read_svp;
	md.io_read = megadriv_pad_read_svp;
}
