// snes.cpp - the SNES machine: driver state, line timing and interrupts,
// start and reset, the CPU-side I/O registers 2000-5FFF, DMA and HDMA.
//
// Timing is built on the primary screen's beam. Two timers alternate on
// every line: the scanline tick at dot 0 (V-blank, NMI flag, the V and H
// timer IRQ, frame start with its HDMA restart) and the H-blank tick at dot
// hblank_offset x htmult (HDMA line, the partial screen update, the next
// scanline tick). The NMI follows V-blank start by 12 5A22 cycles; the
// auto-joypad read runs two lines after V-blank start.
//
// Bus time: the 5A22 counts master cycles. Each DMA byte costs 8, as does
// each DMA overhead step; a cost charged while the CPU is not executing (an
// HDMA line in a timer) is carried into its next timeslice.
//
//   register  r/w  meaning
//   2180      rw   work-RAM port at wram_address (17 bits, wraps 1FFFF -> 0)
//   2181-2183 w    wram_address low, middle, bank bit
//   4016      rw   bit 0 latch (falling edge rewinds both serial positions);
//                  read: port 1 serial bits 0-1
//   4017      r    port 2 serial bits, 1C set
//   4200      w    NMITIMEN: 7 NMI, 5 V timer, 4 H timer, 0 auto-joypad
//   4201      w    programmable I/O; a rising bit 7 latches the beam
//   4202/4203 w    multiplicands; the product is in 4216/4217 at once
//   4204-4206 w    dividend low, high, divisor; quotient 4214/4215,
//                  remainder 4216/4217 (divisor 0: FFFF, the dividend)
//   4207-420A w    htime, vtime (9 bits; not stored)
//   420B      w    general DMA of the channels set (reads back 00)
//   420C      w    HDMA enables; non-zero restarts HDMA at the next line
//   420D      w    bit 0 FastROM
//   4210      r    7 NMI flag (cleared by the read), 0-3 CPU version 2
//   4211      r    7 IRQ flag (the read clears it and releases the IRQ)
//   4212      r    7 V-blank, 6 H-blank, 0 auto-joypad busy
//   4213      r    programmable I/O (4201)
//   4214-4217 r    quotient, remainder or product
//   4218-421F r    auto-joypad words of ports 1-4
//   4300-437F rw   DMA channel registers
#include "drux/drivers/snes.h"

#include "drux/audio/snes_snd.h"

#include "drux/video/snesppu.h"
#include "emu/cpu/g65816/g65816.h"
#include "emu/cpu/superfx/superfx.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

inline address_space *cpu_space(snes_state *state)
{
	return device_get_space(state->maincpu, ADDRESS_SPACE_PROGRAM);
}

// The frame's line count, by the PAL bit of 213F.
inline int frame_lines()
{
	// The test masks bit 4 alone because the frame-start tick flips bit 7 of the same byte every
	// frame; snes_machine_reset sets the bit from the screen's frame rate.
	return (snes_ram[0x213f] & 0x10) ? 312 : 262;
}

// Bus time of the 5A22, in master cycles: out of the running timeslice, or
// carried into the next one when the CPU is not executing.
void charge(address_space *space, snes_state *state, int cycles)
{
	// Debugger accesses cost no bus time, so looking at memory does not shift the program's
	// timing.
	if (space->debugger_access || state->maincpu == nullptr)
		return;
	// Inside a running timeslice the cost shortens what is left of it. From a timer callback there
	// is no slice to shorten, so the cost accumulates in carried.
	if (cpu_is_executing(state->maincpu))
		cpu_adjust_remaining_cycles(state->maincpu, -cycles);
	else
		static_cast<g65816_cpu_state *>(cpu_get_context(state->maincpu))->carried += cycles;
}

// Arms a one-shot for a beam position. The dot is in screen units, so callers multiply a 5A22 dot
// by htmult first where the width can double.
void arm_at(running_machine *machine, emu_timer *timer, int line, int dot)
{
	timer_arm_once(timer, video_screen_get_time_until_pos(machine->primary_screen, line, dot), 0);
}

// Pushes the expiry out to never while the timer stays allocated, so the same timer can be armed
// again by any later tick.
void disarm(emu_timer *timer)
{
	timer_arm_once(timer, attotime_never, 0);
}

void set_irq(snes_state *state, int level)
{
	cpu_queue_input_line(state->maincpu, G65816_LINE_IRQ, level);
}

// Common end of the V and H timer interrupts. The line is a level: it stays asserted after the
// handler returns until 4211 is read or 4200 is written with both timer bits clear.
void timer_irq(running_machine *machine, snes_state *state)
{
	ppu_latch_beam(machine);
	snes_ram[0x4211] = 0x80;
	set_irq(state, ASSERT_LINE);
}

/* ----- DMA and HDMA ----- */

// B-address offsets of consecutive bytes, by transfer mode: the general DMA
// pattern and the HDMA unit.
struct dma_pattern
{
	// Bytes before the pattern repeats; byte k of a general DMA goes to offset[k % length], and
	// one HDMA unit moves exactly length bytes.
	uint8_t length;
	uint8_t offset[4];
};

// General DMA runs until its byte count is used up, so a pattern holds just its shortest period:
// mode 5 is 0, 1 here, which repeats to the same sequence as 0, 1, 0, 1.
constexpr dma_pattern dma_patterns[8] = {
	{ 1, { 0 } }, { 2, { 0, 1 } }, { 1, { 0 } }, { 4, { 0, 0, 1, 1 } },
	{ 4, { 0, 1, 2, 3 } }, { 2, { 0, 1 } }, { 1, { 0 } }, { 4, { 0, 0, 1, 1 } },
};

// HDMA moves one whole unit per line, so length matters here as well as order. Modes 2 and 6 send
// two bytes to one register and mode 5 sends four, where the general table has one and two.
constexpr dma_pattern hdma_patterns[8] = {
	{ 1, { 0 } }, { 2, { 0, 1 } }, { 2, { 0, 0 } }, { 4, { 0, 0, 1, 1 } },
	{ 4, { 0, 1, 2, 3 } }, { 4, { 0, 1, 0, 1 } }, { 2, { 0, 0 } }, { 4, { 0, 0, 1, 1 } },
};

static_assert(hdma_patterns[5].offset[2] == 0 && hdma_patterns[5].offset[3] == 1, "mode 5 writes B, B+1 twice");

// True for banks 7E-7F, and for the low 8 KB mirror in the banks with bit 22 clear (00-3F, 80-BF).
// 7F8000 and 801234 match; 401234 does not.
inline bool is_work_ram(uint32_t a)
{
	return (a & 0xfe0000) == 0x7e0000 || (a & 0x40e000) == 0;
}

// The A-bus addresses DMA may not touch: 2100-21FF, 4000-41FF, 4200-421F and 4300-437F in banks
// 00-3F and 80-BF. Callers read 0 there and drop writes.
inline bool is_register_area(uint32_t a)
{
	return (a & 0x40ff00) == 0x2100 || (a & 0x40fe00) == 0x4000 || (a & 0x40ffe0) == 0x4200 ||
	       (a & 0x40ff80) == 0x4300;
}

// The register windows of the S-RTC (2800-2801), S-DD1 (4800-4807) and
// SPC7110 (4800-483F, to 4842 with its clock); a chip without emulation
// reads the open bus there and keeps no writes.
bool chip_register(uint8_t chip, offs_t addr)
{
	// The caller passes the cartridge's own chip, so a window exists solely on a cartridge that
	// has the chip; elsewhere the same addresses go on to the ordinary register decoding.
	switch (chip)
	{
		case CHIP_SRTC:        return addr >= 0x2800 && addr <= 0x2801;
		case CHIP_SDD1:        return addr >= 0x4800 && addr <= 0x4807;
		case CHIP_SPC7110:     return addr >= 0x4800 && addr <= 0x483f;
		case CHIP_SPC7110_RTC: return addr >= 0x4800 && addr <= 0x4842;
		default:               return false;
	}
}

// A table byte of HDMA: 0 in the register area.
uint8_t hdma_table_read(address_space *space, uint32_t a)
{
	return is_register_area(a) ? 0 : memory_read_byte_8le(space, a);
}

} // anonymous namespace

// A DMA byte costs 8 cycles whatever it touches: the access time the bank
// handlers charge for its read and write is given back.
void snes_dma_transfer_unit(address_space *space, int channel, uint32_t abus, uint16_t bbus)
{
	snes_state *state = snes_get_state(space->machine);
	// The counter can be put back just while the CPU is in its timeslice, as in a 420B write. In a
	// timer callback the pointer is null and the restore below is skipped.
	int32_t *counter = cpu_is_executing(state->maincpu) ? cpu_get_class_data(state->maincpu)->cycle_counter : nullptr;
	const int32_t before = counter != nullptr ? *counter : 0;
	const snes_dma_channel &ch = state->dma_channel[channel];
	// Bit 7 of dmap clear moves A bus to B bus, set moves B bus to A bus.
	if ((ch.dmap & 0x80) == 0)
	{
		// Work RAM cannot feed its own port: the byte is skipped altogether, so wram_address does
		// not advance either, though the 8 cycles are still charged below.
		if (!(bbus == 0x2180 && is_work_ram(abus)))
		{
			const uint8_t data = is_register_area(abus) ? 0 : memory_read_byte_8le(space, abus);
			memory_write_byte_8le(space, bbus, data);
		}
	}
	else
	{
		// In the other direction the port has no data to give, so the work-RAM byte becomes 0,
		// again without a read of 2180 that would step wram_address.
		if (bbus == 0x2180 && is_work_ram(abus))
			memory_write_byte_8le(space, abus, 0);
		else if (!is_register_area(abus))
			memory_write_byte_8le(space, abus, memory_read_byte_8le(space, bbus));
	}
	// The restore has to come before the charge; the other way round it would wipe out the 8
	// cycles as well.
	if (counter != nullptr)
		*counter = before;
	charge(space, state, 8);
}

// General DMA of the channels in mask, inside the 420B write.
static void snes_dma(address_space *space, uint8_t mask)
{
	snes_state *state = snes_get_state(space->machine);
	// Overhead is 8 at the start, 8 after each channel and 8 at the end. One channel moving 4
	// bytes therefore costs 8 + 32 + 8 + 8 = 56 master cycles.
	charge(space, state, 8);
	for (int i = 0; i < 8; i++)
	{
		// Channels run in ascending order, each to completion before the next begins.
		if ((mask & (1 << i)) == 0)
			continue;
		snes_dma_channel &ch = state->dma_channel[i];
		// Cleared before the loop, because the flag is tested after every byte and a leftover from
		// an earlier transfer would end this one after its first byte.
		ch.dma_disabled = 0;
		// The address is 16 bits and the bank is added separately, so a transfer wraps inside its
		// bank: after 7EFFFF comes 7E0000.
		uint16_t a = ch.src_addr;
		const uint32_t bank = uint32_t(ch.bank) << 16;
		const uint16_t bbase = uint16_t(0x2100 + ch.dest_addr);
		// Bit 3 (fixed address) wins over bit 4 (decrement); with both clear the address counts
		// up.
		const int step = (ch.dmap & 0x08) ? 0 : (ch.dmap & 0x10) ? -1 : 1;
		// A size of 0 stands for the full 65536 bytes, which is why the count needs more than 16
		// bits.
		const uint32_t count = ch.trans_size == 0 ? 0x10000 : ch.trans_size;
		const dma_pattern &p = dma_patterns[ch.dmap & 7];
		for (uint32_t k = 0; k < count; k++)
		{
			snes_dma_transfer_unit(space, i, bank | a, uint16_t(bbase + p.offset[k % p.length]));
			a = uint16_t(a + step);
			if (ch.dma_disabled)
				break;
		}
		// The registers show the finished transfer: the address after the last byte moved, and a
		// size of 0. A program that starts the channel again without setting the size gets 65536
		// bytes.
		ch.src_addr = a;
		ch.trans_size = 0;
		charge(space, state, 8);
	}
	charge(space, state, 8);
	snes_ram[0x420b] = 0;
}

// Reads the next table entry at hdma_addr: a line count and, in indirect mode (dmap bit 6), the
// two-byte data address, which is kept in trans_size. hdma_addr is left on what follows, which in
// direct mode is the data itself.
void snes_hdma_load_entry(address_space *space, int channel)
{
	snes_state *state = snes_get_state(space->machine);
	snes_dma_channel &ch = state->dma_channel[channel];
	const uint32_t bank = uint32_t(ch.bank) << 16;
	const uint8_t lines = hdma_table_read(space, bank | ch.hdma_addr);
	ch.hdma_addr++;
	ch.hdma_line_counter = lines;
	if (ch.dmap & 0x40)
	{
		const uint8_t b1 = hdma_table_read(space, bank | ch.hdma_addr);
		ch.hdma_addr++;
		// The first pointer byte is placed in the high half for now. If the second is read, the
		// pair is put together normally: 34 then 12 gives 1234. If not, the address stays 3400.
		ch.trans_size = uint16_t(b1 << 8);
		bool higher = false;
		// Looks for a later channel that is enabled and still has lines to go. A terminating entry
		// (count 0) skips its second pointer byte when there is none.
		for (int c = channel + 1; c < 8; c++)
			if ((state->hdmaen & (1 << c)) && state->dma_channel[c].hdma_line_counter != 0)
				higher = true;
		if (lines != 0 || higher)
		{
			const uint8_t b2 = hdma_table_read(space, bank | ch.hdma_addr);
			ch.hdma_addr++;
			ch.trans_size = uint16_t(b1 | (b2 << 8));
		}
	}
	// A count of 0 ends the table. The channel leaves hdmaen, not 420C, so the next hdma_start
	// brings it back.
	if (lines == 0)
		state->hdmaen &= uint8_t(~(1 << channel));
	// A fresh entry transfers on its first line whatever its repeat bit says. snes_hdma_line
	// relies on this overriding the value it has just derived from the old counter.
	ch.do_transfer = 1;
}

// Restarts the enabled channels from the top of their tables. src_addr keeps the table start and
// hdma_addr is the moving copy, so the same table can run again each frame without the program
// rewriting it.
static void hdma_start(address_space *space, snes_state *state)
{
	state->hdmaen = snes_ram[0x420c];
	for (int c = 0; c < 8; c++)
		if (state->hdmaen & (1 << c))
		{
			state->dma_channel[c].hdma_addr = state->dma_channel[c].src_addr;
			snes_hdma_load_entry(space, c);
		}
}

// Timer callback for the restart that a non-zero write to 420C schedules for the start of the next
// line.
void snes_reset_hdma(running_machine *machine, void *, int32_t)
{
	snes_state *state = snes_get_state(machine);
	hdma_start(cpu_space(state), state);
}

// One HDMA line, at the H-blank tick.
static void snes_hdma_line(address_space *space, snes_state *state)
{
	// Two passes: all channels move their data first, then all counters step and new entries load.
	// In a single pass a later channel's data would wait behind an earlier channel's table reads.
	for (int c = 0; c < 8; c++)
	{
		snes_dma_channel &ch = state->dma_channel[c];
		if ((state->hdmaen & (1 << c)) == 0 || !ch.do_transfer)
			continue;
		const bool indirect = (ch.dmap & 0x40) != 0;
		// Indirect mode takes the data from ibank at the address held in trans_size, so the table
		// and its data may lie in different banks. Direct mode reads the data from the table
		// itself.
		const uint32_t a = indirect ? (uint32_t(ch.ibank) << 16 | ch.trans_size) : (uint32_t(ch.bank) << 16 | ch.hdma_addr);
		const dma_pattern &p = hdma_patterns[ch.dmap & 7];
		const uint16_t bbase = uint16_t(0x2100 + ch.dest_addr);
		for (int j = 0; j < p.length; j++)
			snes_dma_transfer_unit(space, c, (a + j) & 0xffffff, uint16_t(bbase + p.offset[j]));
		// The stored pointer is cut to 16 bits, so it stays in its bank from one line to the next.
		const uint16_t next = uint16_t(a + p.length);
		if (indirect)
			ch.trans_size = next;
		else
			ch.hdma_addr = next;
	}
	for (int c = 0; c < 8; c++)
	{
		if ((state->hdmaen & (1 << c)) == 0)
			continue;
		snes_dma_channel &ch = state->dma_channel[c];
		// Bit 7 is the repeat flag and the low bits are the line count. 83 transfers on 3 lines
		// (83, 82, 81) and reloads at 80; 03 transfers on the first and idles for two. 80 becomes
		// 7F, so it transfers once and lasts 128 lines.
		ch.hdma_line_counter--;
		ch.do_transfer = (ch.hdma_line_counter & 0x80) ? 1 : 0;
		// Tested after do_transfer is set, since a newly loaded entry must override it with 1.
		if ((ch.hdma_line_counter & 0x7f) == 0)
			snes_hdma_load_entry(space, c);
	}
}

uint8_t snes_dma_register_read(address_space *space, offs_t addr)
{
	// Address bits 4-6 pick the channel and bits 0-3 the register: 4325 is the low byte of
	// trans_size in channel 2.
	const snes_dma_channel &ch = snes_get_state(space->machine)->dma_channel[(addr >> 4) & 7];
	switch (addr & 0x0f)
	{
		case 0x0: return ch.dmap;
		case 0x1: return ch.dest_addr;
		case 0x2: return uint8_t(ch.src_addr);
		case 0x3: return uint8_t(ch.src_addr >> 8);
		case 0x4: return ch.bank;
		case 0x5: return uint8_t(ch.trans_size);
		case 0x6: return uint8_t(ch.trans_size >> 8);
		case 0x7: return ch.ibank;
		case 0x8: return uint8_t(ch.hdma_addr);
		case 0x9: return uint8_t(ch.hdma_addr >> 8);
		case 0xa: return ch.hdma_line_counter;
		case 0xb: return ch.unk;
		default:  return snes_open_bus_read(space);
	}
}

void snes_dma_register_write(address_space *space, offs_t addr, uint8_t data)
{
	snes_dma_channel &ch = snes_get_state(space->machine)->dma_channel[(addr >> 4) & 7];
	switch (addr & 0x0f)
	{
		case 0x0: ch.dmap = data; break;
		case 0x1: ch.dest_addr = data; break;
		// Each half of a 16-bit register is replaced on its own, so the two bytes may be written
		// in either order.
		case 0x2: ch.src_addr = uint16_t((ch.src_addr & 0xff00) | data); break;
		case 0x3: ch.src_addr = uint16_t((ch.src_addr & 0x00ff) | (data << 8)); break;
		case 0x4: ch.bank = data; break;
		case 0x5: ch.trans_size = uint16_t((ch.trans_size & 0xff00) | data); break;
		case 0x6: ch.trans_size = uint16_t((ch.trans_size & 0x00ff) | (data << 8)); break;
		case 0x7: ch.ibank = data; break;
		case 0x8: ch.hdma_addr = uint16_t((ch.hdma_addr & 0xff00) | data); break;
		case 0x9: ch.hdma_addr = uint16_t((ch.hdma_addr & 0x00ff) | (data << 8)); break;
		case 0xa: ch.hdma_line_counter = data; break;
		case 0xb: ch.unk = data; break;
		default: break;
	}
	// The raw byte is also kept in the register file; reads of registers 0-B come from the channel
	// record, which a running transfer changes.
	snes_ram[addr] = data;
}

/* ----- the CPU-side I/O registers ----- */

uint8_t snes_io_read(address_space *space, offs_t addr)
{
	// Address windows are decoded first, the cartridge chip's before the DMA registers, and single
	// registers last. Anything that matches nothing reads the open bus.
	running_machine *machine = space->machine;
	snes_state *state = snes_get_state(machine);

	if (addr >= 0x2100 && addr <= 0x213f)
		return ppu_reg_read(space, addr);
	if (addr >= 0x2140 && addr <= 0x217f)
		return spc_cpu_port_read(state->spc700, addr & 3);
	if (addr >= 0x3000 && addr <= 0x32ff && state->cart_chip == CHIP_SUPERFX && state->superfx != nullptr)
		return superfx_register_r(state->superfx, addr);
	// 2800 is the clock chip's data register. 2801 passes this test, falls into the window check
	// below and reads the open bus.
	if (state->cart_chip == CHIP_SRTC && addr == 0x2800)
		return snes_coproc_read(space, SNES_SRTC, addr);
	if (chip_register(state->cart_chip, addr))
	{
		switch (state->cart_chip)
		{
			case CHIP_SDD1:
				return sdd1_register_read(space, addr);
			case CHIP_SPC7110: case CHIP_SPC7110_RTC:
				return spc7110_reg_r(space, addr);
			default:
				return snes_open_bus_read(space);
		}
	}
	if (addr >= 0x4300 && addr <= 0x437f)
		return snes_dma_register_read(space, addr);

	switch (addr)
	{
		case 0x4214: case 0x4215: case 0x4216: case 0x4217:
			return snes_ram[addr];
		case 0x4218: return state->joy1l;
		case 0x4219: return state->joy1h;
		case 0x421a: return state->joy2l;
		case 0x421b: return state->joy2h;
		case 0x421c: return state->joy3l;
		case 0x421d: return state->joy3h;
		case 0x421e: return state->joy4l;
		case 0x421f: return state->joy4h;
		case 0x4210:
		{
			// The value is put together before the flag is cleared, so the first read after
			// V-blank starts sees bit 7 and a second one does not. Bits 4-6 come from the open
			// bus.
			const uint8_t value = uint8_t((snes_ram[0x4210] & 0x80) | (snes_open_bus_read(space) & 0x70) | 0x02);
			snes_ram[0x4210] &= 0x70;
			return value;
		}
		case 0x4211:
		{
			const uint8_t value = uint8_t((snes_ram[0x4211] & 0x80) | (snes_open_bus_read(space) & 0x7f));
			// Releasing the line here is what ends the interrupt; a handler that returns without
			// reading 4211 would be entered again at once.
			set_irq(state, CLEAR_LINE);
			snes_ram[0x4211] = 0;
			return value;
		}
		case 0x4212:
			return uint8_t((snes_ram[0x4212] & 0xc1) | (snes_open_bus_read(space) & 0x3e));
		case 0x4213:
			return snes_ram[0x4201];
		case 0x4016:
		{
			const uint8_t bus = snes_open_bus_read(space) & 0xfc;
			// While the latch is high the serial reader is not called and the data bits read 0, so
			// reads made then consume no bits of the controller word.
			if (snes_ram[0x4016] & 1)
				return bus;
			return uint8_t(bus | ((*state->port1_serial_read)(machine) & 3));
		}
		case 0x4017:
		{
			const uint8_t bus = uint8_t((snes_open_bus_read(space) & 0xe0) | 0x1c);
			if (snes_ram[0x4016] & 1)
				return bus;
			return uint8_t(bus | (*state->port2_serial_read)(machine));
		}
		case 0x2180:
		{
			// The port steps on reads as well as writes, so mixing the two walks one shared
			// address. The 17-bit mask keeps the access inside banks 7E-7F.
			const uint8_t value = memory_read_byte_8le(space, 0x7e0000 + state->wram_address);
			state->wram_address = (state->wram_address + 1) & 0x1ffff;
			return value;
		}
		default:
			return snes_open_bus_read(space);
	}
}

void snes_io_write(address_space *space, offs_t addr, uint8_t data)
{
	running_machine *machine = space->machine;
	snes_state *state = snes_get_state(machine);

	if (addr >= 0x2100 && addr <= 0x213f)
	{
		ppu_reg_write(space, addr, data);
		return;
	}
	if (addr >= 0x2140 && addr <= 0x217f)
	{
		spc_cpu_port_write(state->spc700, addr & 3, data);
		// For the next 20 microseconds the CPUs are interleaved as finely as possible, so that a
		// handshake through these ports sees each side's reply promptly instead of after a long
		// timeslice.
		scheduler_boost_interleave(machine, attotime_zero, attotime_make(0, 20 * (ATTOSECONDS_PER_SECOND / 1000000)));
		return;
	}
	if (addr >= 0x3000 && addr <= 0x32ff && state->cart_chip == CHIP_SUPERFX && state->superfx != nullptr)
	{
		superfx_register_w(state->superfx, addr, data);
		return;
	}
	// There is no return here: the window test below also matches 2801, does nothing more for this
	// chip and returns, which keeps the byte out of the register file.
	if (state->cart_chip == CHIP_SRTC && addr == 0x2801)
		snes_coproc_write(space, SNES_SRTC, addr, data);
	if (chip_register(state->cart_chip, addr))
	{
		switch (state->cart_chip)
		{
			case CHIP_SDD1:
				sdd1_register_write(addr, data);
				break;
			case CHIP_SPC7110: case CHIP_SPC7110_RTC:
				spc7110_reg_w(space, addr, data);
				break;
			default:
				break;
		}
		return;
	}
	if (addr >= 0x4300 && addr <= 0x437f)
	{
		// The S-DD1 is told of each DMA register write as well, and the channel record below is
		// updated all the same.
		if (state->cart_chip == CHIP_SDD1)
			sdd1_dma_write(addr, data);
		snes_dma_register_write(space, addr, data);
		return;
	}

	switch (addr)
	{
		case 0x2180:
			memory_write_byte_8le(space, 0x7e0000 + state->wram_address, data);
			state->wram_address = (state->wram_address + 1) & 0x1ffff;
			return;
		case 0x2181:
			state->wram_address = (state->wram_address & 0x1ff00) | data;
			return;
		case 0x2182:
			state->wram_address = (state->wram_address & 0x100ff) | (uint32_t(data) << 8);
			return;
		case 0x2183:
			// The final mask keeps bit 0 of the data alone: writing FF selects bank 7F, just as 01
			// does.
			state->wram_address = ((uint32_t(data) << 16) | (state->wram_address & 0xffff)) & 0x1ffff;
			return;
		case 0x4016:
			// The old value is still in snes_ram at this point, as the new one is stored after the
			// switch. The edge tests here and at 4201 depend on that order.
			if ((data & 1) == 0 && (snes_ram[0x4016] & 1))
				state->read_idx[0] = state->read_idx[1] = 0;
			break;
		case 0x4200:
			// Turning both timers off also withdraws an interrupt that is already pending, both
			// the line and the flag in 4211.
			if ((data & 0x30) == 0)
			{
				set_irq(state, CLEAR_LINE);
				snes_ram[0x4211] = 0;
			}
			break;
		case 0x4201:
			if ((data & 0x80) && (snes_ram[0x4201] & 0x80) == 0)
				ppu_latch_beam(machine);
			break;
		case 0x4203:
		{
			snes_ram[0x4203] = data;
			// 12 times 34 (hex) is 03A8, so 4216 reads A8 and 4217 reads 03. The division
			// remainder uses the same two bytes, so whichever operation ran last owns them.
			const uint32_t product = uint32_t(snes_ram[0x4202]) * data;
			snes_ram[0x4216] = uint8_t(product);
			snes_ram[0x4217] = uint8_t(product >> 8);
			return;
		}
		case 0x4206:
		{
			snes_ram[0x4206] = data;
			// 0064 divided by 07 (hex) leaves 0E in 4214 and 02 in 4216. Writing the divisor
			// starts the division, so both dividend bytes must be in place before it.
			const uint16_t dividend = uint16_t(snes_ram[0x4205] << 8 | snes_ram[0x4204]);
			const uint16_t quotient = data != 0 ? uint16_t(dividend / data) : 0xffff;
			const uint16_t remainder = data != 0 ? uint16_t(dividend % data) : dividend;
			snes_ram[0x4214] = uint8_t(quotient);
			snes_ram[0x4215] = uint8_t(quotient >> 8);
			snes_ram[0x4216] = uint8_t(remainder);
			snes_ram[0x4217] = uint8_t(remainder >> 8);
			return;
		}
		case 0x4207:
			// The low byte changes while bit 8 stays; the high-byte write keeps just bit 0 of its
			// data, giving a range of 0-1FF. vtime works the same way.
			state->htime = uint16_t((state->htime & 0x100) | data);
			return;
		case 0x4208:
			state->htime = uint16_t(((data << 8) | (state->htime & 0xff)) & 0x1ff);
			return;
		case 0x4209:
			state->vtime = uint16_t((state->vtime & 0x100) | data);
			return;
		case 0x420a:
			state->vtime = uint16_t(((data << 8) | (state->vtime & 0xff)) & 0x1ff);
			return;
		case 0x420b:
			// The whole transfer takes place inside this write; the program sees it as time
			// charged to the instruction.
			snes_dma(space, data);
			snes_ram[0x420b] = 0;
			return;
		case 0x420c:
			snes_ram[0x420c] = data;
			// The restart waits for dot 0 of the next line, counted from the line the last tick
			// recorded. Writing 0 arms nothing, and the H-blank tick then skips HDMA because it
			// tests 420C.
			if (data != 0)
				timer_arm_once(state->hdma_reset_timer,
				               video_screen_get_time_until_pos(machine->primary_screen, snes_ppu.beam.current_vert + 1, 0), 0);
			return;
		case 0x4211:
			snes_ram[0x4211] = 0;
			return;
		// These registers are read-only, so the byte is dropped; storing it would overwrite a
		// quotient, product or status that a later read returns.
		case 0x4212: case 0x4213: case 0x4214: case 0x4215: case 0x4216: case 0x4217:
		case 0x4218: case 0x4219: case 0x421a: case 0x421b: case 0x421c: case 0x421d: case 0x421e: case 0x421f:
			return;
		default:
			break;
	}
	snes_ram[addr] = data;
}

/* ----- line timing and interrupts ----- */

void snes_reset_oam_address(running_machine *machine, void *, int32_t)
{
	snes_state *state = snes_get_state(machine);
	// With the screen disabled the sprite address is left as the program set it.
	if (snes_ppu.screen_disabled != 0)
		return;
	address_space *space = cpu_space(state);
	memory_write_byte_8le(space, 0x2102, snes_ppu.oam.saved_address_low);
	memory_write_byte_8le(space, 0x2103, snes_ppu.oam.saved_address_high);
	// With priority rotation on, the first sprite is the address halved, modulo 128: address 0A
	// gives sprite 5. Otherwise sprite 0 leads.
	snes_ppu.oam.first_sprite = snes_ppu.oam.priority_rotation ? uint8_t((snes_ppu.oam.address >> 1) & 0x7f) : 0;
}

void snes_scanline_tick(running_machine *machine, void *, int32_t)
{
	snes_state *state = snes_get_state(machine);
	const int v = video_screen_get_vpos(machine->primary_screen);
	snes_ppu.beam.current_vert = uint16_t(v);
	snes_ram[0x4212] &= uint8_t(~0x40);

	const uint8_t n = snes_ram[0x4200];
	// V timer alone: the interrupt comes at dot 0 of line vtime, with no timer needed.
	if ((n & 0x30) == 0x20 && v == state->vtime)
		timer_irq(machine, state);
	if ((n & 0x10) && ((n & 0x20) == 0 || v == state->vtime))
	{
		// The beam is already at dot 0 during this tick, so an htime of 0 fires here directly.
		if (state->htime == 0)
		{
			timer_irq(machine, state);
			disarm(state->hirq_timer);
		}
		else
			arm_at(machine, state->hirq_timer, v, state->htime * state->htmult);
	}

	if (v == snes_ppu.beam.last_visible_line)
	{
		arm_at(machine, state->oam_reset_timer, v, 10);
		snes_ram[0x4212] |= 0x81;
		// The flag in 4210 rises whether or not NMI is enabled, so a program can poll for V-blank;
		// just the interrupt itself depends on 4200 bit 7.
		snes_ram[0x4210] |= 0x80;
		if (snes_ram[0x4200] & 0x80)
			timer_arm_once(state->nmi_timer, cpu_cycles_to_attotime(state->maincpu, 12), 0);
		arm_at(machine, state->io_timer, v + 2, state->hblank_offset * state->htmult);
	}

	if (v == 0)
	{
		hdma_start(cpu_space(state), state);
		snes_ram[0x4212] &= 0x7f;
		snes_ram[0x4210] &= 0x7f;
		// Adding 80 flips the field bit and the carry falls off the byte, so the PAL bit is
		// untouched: 10, 90, 10.
		snes_ram[0x213f] = uint8_t(snes_ram[0x213f] + 0x80);
		snes_ppu.stat77_flags &= 0x3f;
		// The NMI line has been held since V-blank; it is dropped here so that the next assertion
		// is a new edge.
		cpu_queue_input_line(state->maincpu, G65816_LINE_NMI, CLEAR_LINE);
	}

	// The two ticks keep each other going: each one disarms its own timer and arms the other's. An
	// early return out of either would stop all line timing.
	disarm(state->scanline_timer);
	arm_at(machine, state->hblank_timer, v, state->hblank_offset * state->htmult);
}

void snes_hblank_tick(running_machine *machine, void *, int32_t)
{
	snes_state *state = snes_get_state(machine);
	const int v = video_screen_get_vpos(machine->primary_screen);
	snes_ppu.beam.current_vert = uint16_t(v);
	disarm(state->hblank_timer);

	if (v > 0 && v <= snes_ppu.beam.last_visible_line)
	{
		if (snes_ram[0x420c] != 0)
			snes_hdma_line(cpu_space(state), state);
		video_screen_update_partial(machine->primary_screen, snes_ppu.interlace == 2 ? 2 * v - 1 : v - 1);
	}
	snes_ram[0x4212] |= 0x40;

	int next = v + 1;
	// The last line wraps to 0: 262 in a 262-line frame, 312 in a PAL one.
	if (next >= frame_lines())
		next = 0;
	arm_at(machine, state->scanline_timer, next, 0);
}

void snes_nmi_tick(running_machine *machine, void *, int32_t)
{
	snes_state *state = snes_get_state(machine);
	cpu_queue_input_line(state->maincpu, G65816_LINE_NMI, ASSERT_LINE);
	disarm(state->nmi_timer);
}

void snes_hirq_tick_callback(running_machine *machine, void *, int32_t)
{
	snes_state *state = snes_get_state(machine);
	timer_irq(machine, state);
	disarm(state->hirq_timer);
}

void snes_update_io(running_machine *machine, void *, int32_t)
{
	snes_state *state = snes_get_state(machine);
	(*state->controller_read)(machine);
	snes_ram[0x4212] &= uint8_t(~0x01);
	disarm(state->io_timer);
}

void snes_div_callback(running_machine *machine, void *, int32_t)
{
	address_space *space = cpu_space(snes_get_state(machine));
	// Repeats the write with the stored divisor, so the result follows whatever dividend 4204 and
	// 4205 hold now.
	snes_io_write(space, 0x4206, snes_ram[0x4206]);
}

void snes_mult_callback(running_machine *machine, void *, int32_t)
{
	address_space *space = cpu_space(snes_get_state(machine));
	snes_io_write(space, 0x4203, snes_ram[0x4203]);
}

void snes_superfx_irq(running_device *device, int state)
{
	// Shares the CPU's one IRQ line with the timer interrupt and passes the chip's level straight
	// through, so either source can raise or lower it.
	cpu_queue_input_line(snes_get_state(device->machine)->maincpu, G65816_LINE_IRQ, state);
}

/* ----- opcode fetch ----- */

offs_t snes_direct_update(address_space *, offs_t, direct_access_data *direct)
{
	// Opcodes are fetched straight from snes_ram at the full 24-bit address, past the bank
	// handlers. Code is therefore found just where it physically lies in that array, which is why
	// init_rom copies the ROM into each bank that shows it.
	direct->raw = direct->decrypted = snes_ram;
	direct->bytemask = 0xffffff;
	direct->bytestart = 0;
	direct->byteend = 0xffffff;
	// The all-ones result tells the memory system that the fetch window has been set up here.
	return ~offs_t(0);
}

// The sound CPU fetches from its RAM, and at FFC0-FFFF from the 64 bytes
// that reads there see (the boot ROM or the RAM under it).
offs_t spc_direct_update(address_space *space, offs_t address, direct_access_data *direct)
{
	running_device *spc700 = snes_get_state(space->machine)->spc700;
	// The two windows meet at FFC0, so execution crossing that address comes back here for the
	// other one. In the upper window the mask turns FFC5 into byte 5 of the 64.
	if ((address & 0xffff) < 0xffc0)
	{
		direct->raw = direct->decrypted = spc_ram_pointer(spc700);
		direct->bytemask = 0xffff;
		direct->bytestart = 0;
		direct->byteend = 0xffbf;
	}
	else
	{
		direct->raw = direct->decrypted = spc_unit_get_state(spc700)->ipl_region;
		direct->bytemask = 0x3f;
		direct->bytestart = 0xffc0;
		direct->byteend = 0xffff;
	}
	return ~offs_t(0);
}

/* ----- start and reset ----- */

#define SNES_SAVE(module, field, index) \
	state_register_entry(machine, module, nullptr, index, "state->" #field, &state->field, sizeof(state->field), 1, \
	                     __FILE__, __LINE__)
// Takes the element size and count from the array itself, so it must be given a true array; a
// pointer would yield a wrong count.
#define SNES_SAVE_ARRAY(field) \
	state_register_entry(machine, "globals", nullptr, 0, "state->" #field, state->field, sizeof(state->field[0]), \
	                     sizeof(state->field) / sizeof(state->field[0]), __FILE__, __LINE__)

static void snes_register_state(running_machine *machine, snes_state *state)
{
	// work RAM and the I/O register file live in the region "maincpu",
	// which the memory system leaves to its owner
	state_register_entry(machine, "globals", nullptr, 0, "snes_ram.wram", snes_ram + 0x7e0000, 1, 0x20000, __FILE__,
	                     __LINE__);
	// Covers 2000-5FFF, so registers kept just in the register file, such as 4200 and 420C, need
	// no entries of their own.
	state_register_entry(machine, "globals", nullptr, 0, "snes_ram.io", snes_ram + 0x2000, 1, 0x4000, __FILE__, __LINE__);
	for (int i = 0; i < 8; i++)
	{
		// The loop index tells apart the entries of the eight channels, whose field names are the
		// same text.
		SNES_SAVE("snes_dma", dma_channel[i].dmap, i);
		SNES_SAVE("snes_dma", dma_channel[i].dest_addr, i);
		SNES_SAVE("snes_dma", dma_channel[i].src_addr, i);
		SNES_SAVE("snes_dma", dma_channel[i].bank, i);
		SNES_SAVE("snes_dma", dma_channel[i].trans_size, i);
		SNES_SAVE("snes_dma", dma_channel[i].ibank, i);
		SNES_SAVE("snes_dma", dma_channel[i].hdma_addr, i);
		SNES_SAVE("snes_dma", dma_channel[i].hdma_line_counter, i);
		SNES_SAVE("snes_dma", dma_channel[i].unk, i);
		SNES_SAVE("snes_dma", dma_channel[i].do_transfer, i);
		SNES_SAVE("snes_dma", dma_channel[i].dma_disabled, i);
	}
	SNES_SAVE("globals", htmult, 0);
	SNES_SAVE("globals", cgram_address, 0);
	SNES_SAVE("globals", vram_read_offset, 0);
	SNES_SAVE("globals", read_ophct, 0);
	SNES_SAVE("globals", read_opvct, 0);
	SNES_SAVE("globals", hblank_offset, 0);
	SNES_SAVE("globals", vram_fgr_high, 0);
	SNES_SAVE("globals", vram_fgr_increment, 0);
	SNES_SAVE("globals", vram_fgr_count, 0);
	SNES_SAVE("globals", vram_fgr_mask, 0);
	SNES_SAVE("globals", vram_fgr_shift, 0);
	SNES_SAVE("globals", vram_read_buffer, 0);
	SNES_SAVE("globals", wram_address, 0);
	SNES_SAVE("globals", htime, 0);
	SNES_SAVE("globals", vtime, 0);
	SNES_SAVE("globals", vmadd, 0);
	SNES_SAVE("globals", hdmaen, 0);
	SNES_SAVE("globals", joy1l, 0);
	SNES_SAVE("globals", joy1h, 0);
	SNES_SAVE("globals", joy2l, 0);
	SNES_SAVE("globals", joy2h, 0);
	SNES_SAVE("globals", joy3l, 0);
	SNES_SAVE("globals", joy3h, 0);
	SNES_SAVE("globals", joy4l, 0);
	SNES_SAVE("globals", joy4h, 0);
	SNES_SAVE_ARRAY(data1);
	SNES_SAVE_ARRAY(data2);
	SNES_SAVE_ARRAY(read_idx);
	for (int i = 0; i < 2; i++)
	{
		SNES_SAVE("snes_dma", joypad[i].buttons, i);
		SNES_SAVE("snes_dma", mouse[i].x, i);
		SNES_SAVE("snes_dma", mouse[i].oldx, i);
		SNES_SAVE("snes_dma", mouse[i].y, i);
		SNES_SAVE("snes_dma", mouse[i].oldy, i);
		SNES_SAVE("snes_dma", mouse[i].buttons, i);
		SNES_SAVE("snes_dma", mouse[i].deltax, i);
		SNES_SAVE("snes_dma", mouse[i].deltay, i);
		SNES_SAVE("snes_dma", mouse[i].speed, i);
		SNES_SAVE("snes_dma", scope[i].x, i);
		SNES_SAVE("snes_dma", scope[i].y, i);
		SNES_SAVE("snes_dma", scope[i].buttons, i);
		SNES_SAVE("snes_dma", scope[i].turbo_lock, i);
		SNES_SAVE("snes_dma", scope[i].pause_lock, i);
		SNES_SAVE("snes_dma", scope[i].fire_lock, i);
		SNES_SAVE("snes_dma", scope[i].offscreen, i);
		state_require_range(machine, state->mouse[i].speed, 0, 2, "the snes mouse's speed");
	}
	// the beam's dots are divided by the multiplier (1, or 2 in the high
	// resolution modes), the VRAM remap shifts by 0, 5, 6 or 7, and the work
	// RAM port has 17 address bits
	state_require_range(machine, state->htmult, 1, 2, "the snes's dot multiplier");
	state_require_range(machine, state->vram_fgr_shift, 0, 7, "the snes's VRAM remap shift");
	state_require_range(machine, state->wram_address, 0, 0x1ffff, "the snes's work RAM address");
}

#undef SNES_SAVE
#undef SNES_SAVE_ARRAY

void snes_machine_start(running_machine *machine)
{
	snes_state *state = snes_get_state(machine);

	// The device lookups come first, as cpu_space below works through state->maincpu. A machine
	// without a SuperFX or a separate sound CPU gets null, which the users of those two pointers
	// test for.
	state->maincpu = machine_find_device(machine, "maincpu");
	state->soundcpu = machine_find_device(machine, "soundcpu");
	state->spc700 = machine_find_device(machine, "spc700");
	state->superfx = machine_find_device(machine, "superfx");
	memory_set_direct_update_handler(cpu_space(state), snes_direct_update);
	if (state->soundcpu != nullptr)
		memory_set_direct_update_handler(device_get_space(state->soundcpu, ADDRESS_SPACE_PROGRAM), spc_direct_update);

	snes_ram[0x4201] = snes_ram[0x4202] = snes_ram[0x4204] = snes_ram[0x4205] = 0xff;

	if (state->cart_chip == CHIP_DSP2)
		dsp2_register_state(machine);
	if (state->cart_chip == CHIP_DSP3)
		dsp3_register_state(machine);
	if (state->cart_chip == CHIP_ST010)
		st010_start(machine);
	if (state->cart_chip == CHIP_DSP1)
		dsp1_register_state(machine);
	if (state->cart_chip == CHIP_SDD1)
		sdd1_decomp_start(machine);
	if (state->cart_chip == CHIP_SPC7110 || state->cart_chip == CHIP_SPC7110_RTC)
		spc7110_start(machine);
	if (state->cart_chip == CHIP_SPC7110_RTC)
		spc7110_rtc_start(machine);

	// The satellite add-on's registers and its 512 KB of RAM exist just for this map mode. With
	// register 1 cleared, bsx_current_ram starts as 2.
	if (state->cart[0].map_mode == MODE_BSX)
	{
		std::memset(bsx_regs, 0, sizeof(bsx_regs));
		bsx_regs[7] = bsx_regs[8] = 0x80;
		bsx_psram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x80000, __FILE__, __LINE__);
		state_register_entry(machine, "globals", nullptr, 0, "bsx_psram", bsx_psram, 1, 0x80000, __FILE__, __LINE__);
		state_register_entry(machine, "globals", nullptr, 0, "bsx_regs", bsx_regs, 1, sizeof(bsx_regs), __FILE__,
		                     __LINE__);
		state_register_entry(machine, "globals", nullptr, 0, "bsx_current_ram", &bsx_current_ram, 4, 1, __FILE__,
		                     __LINE__);
		bsx_current_ram = (bsx_regs[1] & 0x80) ? 1 : 2;
		logerror("BSX: updated memory map, current RAM: %d\n", bsx_current_ram);
	}

// Expands to two statements, so it must not follow an if without braces. Each timer starts
// disarmed and waits for a tick or a register write.
#define SNES_TIMER(field, callback) \
	state->field = timer_alloc(machine, callback, nullptr, __FILE__, __LINE__, #callback); \
	disarm(state->field)
	SNES_TIMER(scanline_timer, snes_scanline_tick);
	SNES_TIMER(hblank_timer, snes_hblank_tick);
	SNES_TIMER(nmi_timer, snes_nmi_tick);
	SNES_TIMER(hirq_timer, snes_hirq_tick_callback);
	SNES_TIMER(div_timer, snes_div_callback);
	SNES_TIMER(mult_timer, snes_mult_callback);
	SNES_TIMER(io_timer, snes_update_io);
	SNES_TIMER(oam_reset_timer, snes_reset_oam_address);
	SNES_TIMER(hdma_reset_timer, snes_reset_hdma);
#undef SNES_TIMER

	state->hblank_offset = 268;
	arm_at(machine, state->hblank_timer, (snes_ram[0x213f] & 0x10) ? 311 : 261, 268);

	snes_register_state(machine, state);
	if (state->cart_chip == CHIP_DSP4)
		dsp4_state_register(machine);
	if (state->cart_chip == CHIP_OBC1)
		obc1_register_state(machine);
	if (state->cart_chip == CHIP_SRTC)
		srtc_register_state(machine);
	if (state->cart_chip == CHIP_C4)
		c4_init();
}

void snes_machine_reset(running_machine *machine)
{
	snes_state *state = snes_get_state(machine);
	address_space *space = cpu_space(state);

	// Work RAM is filled with a fixed pattern, so every reset starts a program from the same
	// contents.
	for (offs_t a = 0x7e0000; a <= 0x7fffff; a++)
		memory_write_byte_8le(space, a, 0x55);

	state->cgram_address = 0;
	state->vram_read_offset = 2;
	state->read_ophct = state->read_opvct = 0;
	state->joy1l = state->joy1h = state->joy2l = state->joy2h = state->joy3l = state->joy3h = 0;
	state->data1[0] = state->data1[1] = state->data2[0] = state->data2[1] = 0;

	// Every reset puts the default readers back, so a driver with its own controller functions has
	// to install them after this call.
	state->controller_read = snes_default_input_read;
	state->port1_serial_read = snes_default_port1_read;
	state->port2_serial_read = snes_default_port2_read;

	snes_ram[0x4201] = 0xff;
	snes_ram[0x2115] = 0x80;

	if (state->cart_chip == CHIP_DSP2)
		dsp2_reset();
	if (state->cart_chip == CHIP_DSP3)
		dsp3_reset(machine);
	if (state->cart_chip == CHIP_ST010)
		st010_reset();
	if (state->cart_chip == CHIP_DSP1)
		dsp1_init(machine);

	// A frame period of 20 ms is 2 x 10^16 attoseconds, giving a rate of 50 and so PAL; 60 Hz
	// screens stay above the limit of 59.
	const double rate = double(ATTOSECONDS_PER_SECOND) /
	                    double(video_screen_get_frame_period(machine->primary_screen).attoseconds);
	const bool pal = rate < 59.0;
	snes_ppu.beam.current_vert = pal ? 312 : 262;

	for (snes_dma_channel &ch : state->dma_channel)
	{
		// The registers power up as all ones; hdmaen is not set here, it is copied from 420C at
		// the next hdma_start.
		ch.dmap = ch.dest_addr = ch.bank = ch.ibank = ch.hdma_line_counter = ch.unk = 0xff;
		ch.src_addr = ch.trans_size = ch.hdma_addr = 0xffff;
	}

	// Sets the bit that frame_lines reads, and clears the field bit along with it.
	snes_ram[0x213f] = pal ? 0x10 : 0x00;

	snes_ram[0x4200] = 0;
	// 1FF is 511, past the last line of either frame length, so the V timer matches no line until
	// the program sets vtime.
	state->htime = state->vtime = 0x1ff;
	state->htmult = 1;
	snes_ppu.interlace = 1;
	snes_ppu.obj_interlace = 1;

	if (state->cart_chip == CHIP_DSP4)
		dsp4_reset();
	if (state->cart_chip == CHIP_OBC1)
		obc1_init();
	if (state->cart_chip == CHIP_SRTC)
		srtc_init(machine);
}

/* ----- start-ups for a program ROM in region "user3" ----- */

namespace {

// Mirrors the filled banks j up to a multiple of m banks: the smallest k
// for which j is a multiple of m >> k gives the group q = m >> (k - 1) whose
// partial r = j mod q banks repeat after j. Each mirror copies its bank to
// the bases given (bank numbers of the halves or quarters).
void mirror_banks(int filled, int m, int max_k, const std::vector<uint32_t> &bases)
{
	int j = filled;
	// With 96 banks filled of 128, k ends at 2, q is 64 and r is 32, so banks 64-95 are copied to
	// 96-127 and j reaches 128. An empty ROM (0 banks) skips the loop.
	while (j > 0 && j % m != 0)
	{
		int k = 1;
		// As k is the smallest that fits, j is not a multiple of q, so r is at least 1 and each
		// pass makes progress. Odd sizes take several passes: 3 banks become 4, then 8, and so on
		// up to m.
		while (k < max_k && j % (m >> k) != 0)
			k++;
		const int q = m >> (k - 1);
		const int r = j % q;
		for (int i = 0; i < r; i++)
			for (uint32_t base : bases)
				std::memcpy(&snes_ram[(base + uint32_t(j + i)) << 16], &snes_ram[(base + uint32_t(j - r + i)) << 16],
				            0x10000);
		j += r;
	}
}

void init_rom(running_machine *machine, uint8_t mode)
{
	snes_state *state = snes_get_state(machine);
	// snes_ram must exist before anything else here, since the copies below and the later register
	// accesses all go through it.
	snes_ram = resource_pool_alloc_array_clear<uint8_t>(machine, 0x1400000, __FILE__, __LINE__);
	state->cart[0].map_mode = mode;
	state->cart[0].sram_window = 0x40000;
	state->cart_chip = CHIP_NONE;

	const uint8_t *rom = memory_region_base(machine, "user3");
	const uint32_t size = rom != nullptr ? memory_region_size(machine, "user3") : 0;
	int filled;
	if (mode == MODE_LOROM)
	{
		// A LoROM bank holds 32 KB, so a 1 MB image fills 32 banks; a trailing partial block is
		// dropped and anything over 4 MB is ignored.
		filled = std::min<int>(int(size / 0x8000), 128);
		for (int i = 0; i < filled; i++)
		{
			// Block i appears in the upper half of banks i and 80 + i. Mirroring up to 128 banks
			// also reaches 7E and 7F, which are work RAM and are filled again by
			// snes_machine_reset.
			std::memcpy(&snes_ram[(uint32_t(i) << 16) + 0x8000], rom + uint32_t(i) * 0x8000, 0x8000);
			std::memcpy(&snes_ram[0x800000 + (uint32_t(i) << 16) + 0x8000], rom + uint32_t(i) * 0x8000, 0x8000);
		}
		// whole banks of the two halves, so the upper halves mirror along
		mirror_banks(filled, 128, 7, { 0x00, 0x80 });
	}
	else
	{
		// HiROM uses whole 64 KB banks, at most 64 of them.
		filled = std::min<int>(int(size / 0x10000), 64);
		for (int i = 0; i < filled; i++)
		{
			// Bank C0 + i holds the full 64 KB and so does 40 + i; banks i and 80 + i get just the
			// upper half, leaving their lower halves to RAM and registers.
			uint8_t *bank = &snes_ram[(0xc0u + uint32_t(i)) << 16];
			std::memcpy(bank, rom + uint32_t(i) * 0x10000, 0x10000);
			std::memcpy(&snes_ram[(uint32_t(i) << 16) + 0x8000], bank + 0x8000, 0x8000);
			std::memcpy(&snes_ram[(0x40u + uint32_t(i)) << 16], bank, 0x10000);
			std::memcpy(&snes_ram[((0x80u + uint32_t(i)) << 16) + 0x8000], bank + 0x8000, 0x8000);
		}
		mirror_banks(filled, 64, 6, { 0xc0, 0x00, 0x40, 0x80 });
	}

	// Read through the CPU's own address space, so it has to follow the ROM copies and the choice
	// of map mode above.
	uint32_t sram = memory_read_byte_8le(device_get_space(machine_find_device(machine, "maincpu"), ADDRESS_SPACE_PROGRAM), 0xffd8);
	// The header byte is a power of two in KB: 3 gives 400 << 3 = 2000 (hex), or 8 KB. The shift
	// is held to 16 so that it fits 32 bits, and the result to the 256 KB window. 0 means no
	// cartridge RAM.
	if (sram != 0)
		sram = std::min<uint32_t>(0x400u << std::min<uint32_t>(sram, 16), state->cart[0].sram_window);
	state->cart[0].sram_size = sram;
}

} // anonymous namespace

void snes_init_rom_lorom(running_machine *machine)
{
	init_rom(machine, MODE_LOROM);
}

void snes_init_rom_hirom(running_machine *machine)
{
	init_rom(machine, MODE_HIROM);
}
