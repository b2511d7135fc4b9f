// Dreamcast system bus: system control and interrupts, channel-2 and sort
// DMA, PVR DMA, G2 and wave DMA, the AICA windows, the clock and the modem
// area. The Maple bus is in dc_maple.cpp.
#include "drux/machine/dc.h"

#include "emu/cpu/sh4/sh4.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/sound/aica.h"
#include "emu/state.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

// Models the bus registers through which the SH-4 starts transfers and learns of their ends. A
// write is decoded to a 32-bit register and may start a DMA, whose end sets a status bit and calls
// dc_update_interrupts; that sets the CPU's interrupt level and may itself start a PVR or wave DMA
// waiting for the event. Registers, decoded DMA settings and timers live in this one object.
// dc_system_start has to run before the timed PVR and wave copies can work, and dc_system_reset
// then starts the clock ticking.
dc_system_state dcsys;
// These names are references into dcsys, so clearing dcsys clears the registers too. They stay
// valid because the object is wiped in place.
uint32_t (&dc_sysctrl_regs)[0x80] = dcsys.dc_sysctrl_regs;
uint32_t (&dc_maple_regs)[0x40] = dcsys.dc_maple_regs;
uint32_t (&g2bus_regs)[0x40] = dcsys.g2bus_regs;
uint32_t (&pvr_ctrl_regs)[0x40] = dcsys.pvr_ctrl_regs;

namespace {

constexpr uint64_t UPPER_HALF = 0xFFFFFFFF00000000ull, LOWER_HALF = 0x00000000FFFFFFFFull;

// Builds a delay with 0 whole seconds, so n should stay below 1000000.
constexpr attotime usec(int64_t n)
{
	return attotime_make(0, n * (ATTOSECONDS_PER_SECOND / 1000000));
}

// The machine's CPUs, looked up again whenever the machine changes.
running_machine *bound_machine;
running_device *maincpu, *soundcpu;

__attribute__((noinline)) void rebind(running_machine *machine)
{
	// A null machine clears both CPU pointers, so code that uses them tests for null first.
	bound_machine = machine;
	maincpu = machine != nullptr ? machine_find_device(machine, "maincpu") : nullptr;
	soundcpu = machine != nullptr ? machine_find_device(machine, "soundcpu") : nullptr;
}

// Every register access binds: the test is inline, the look-up is not.
inline void bind(running_machine *machine)
{
	if (__builtin_expect(machine != bound_machine, 0))
		rebind(machine);
}

// A machine that did not run the start (a test's) begins from zeros and has
// no clock timer: nothing of an earlier machine carries over.
void own(running_machine *machine)
{
	if (machine == nullptr || machine == dcsys.machine)
		return;
	// Wipes the timers as well. Afterwards channel-2 ends fall back to one-shot timers and PVR and
	// wave copies are refused.
	std::memset(&dcsys, 0, sizeof dcsys);
	dcsys.machine = machine;
}

running_machine *machine_of(address_space *space)
{
	return space != nullptr ? space->machine : dcsys.machine;
}

} // namespace

// Turns an access on the 64-bit bus into one 32-bit register. The upper half of the bus is the odd
// register: offset 3 with the upper mask is register 7, its value taken from bits 63-32. A mask
// that is neither half is reported and handled as the lower half. The register count must be a
// power of two, because the index is wrapped with words - 1.
dc_bus_access dc_bus_decode(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask, uint32_t words)
{
	dc_bus_access a;
	a.machine = machine_of(space);
	bind(a.machine);
	a.shift = mem_mask == UPPER_HALF ? 32 : 0;
	if (mem_mask != UPPER_HALF && mem_mask != LOWER_HALF)
		channel_printf_verbose("%s:Wrong mask!\n", a.machine != nullptr ? describe_executing_cpu(a.machine) : "(no context)");
	a.reg = (offset * 2 + (a.shift != 0 ? 1 : 0)) & (words - 1);
	a.value = uint32_t(data >> a.shift);
	return a;
}

namespace {

void set_reset_line(int state)
{
	if (soundcpu != nullptr)
		cpu_queue_input_line(soundcpu, RESET_LINE, state);
}

void rtc_timer_restart()
{
	if (dcsys.dc_rtc_timer != nullptr)
		timer_arm(dcsys.dc_rtc_timer, attotime_zero, 0, attotime_make(1, 0));
}

// The sort DMA ends within the write that starts it, so SB_SDST reads 0 again straight afterwards.
void sort_dma_irq(running_machine *machine)
{
	logerror_once(dcsys.said, DC_SAID_SORT_DMA, "Sort-DMA irq\n");
	dc_sysctrl_regs[SB_ISTNRM] |= 1u << IST_DMA_SORT;
	dc_sysctrl_regs[SB_SDST] = 0;
	dc_update_interrupts(machine);
}

// Arms the machine's timer for an end (a machine without the start has
// none: a one-shot then).
void after(running_machine *machine, emu_timer *timer, attotime delay, timer_callback_func callback, const char *name)
{
	if (timer != nullptr)
		timer_arm_once(timer, delay, 0);
	else
		timer_call_once(machine, delay, nullptr, 0, callback, __FILE__, __LINE__, name);
}

void ch2_dma_start(running_machine *machine)
{
	const uint32_t reserved = dc_sysctrl_regs[SB_C2DSTAT] & 0x1F;
	if (reserved != 0)
		logerror_once(dcsys.said, DC_SAID_C2DSTAT_RESERVED, "C2DSTAT just used to reserved bits %02x\n", reserved);
	// Keeps address bits 5-25, which aligns the target to 32 bytes, and places it in the SH-4's
	// area at 10000000. A length of 0 stands for the full 16 MB.
	const uint32_t destination = (dc_sysctrl_regs[SB_C2DSTAT] & 0x03FFFFE0) | 0x10000000;
	const uint32_t length = dc_sysctrl_regs[SB_C2DLEN] != 0 ? dc_sysctrl_regs[SB_C2DLEN] : 0x1000000;
	// Without a main CPU no data moves, but the registers still change and the end still comes.
	if (maincpu != nullptr)
	{
		sh4_ddt_request q{};
		q.channel = 2;
		q.mode = 0x19;   // source from SAR2, DAR2 updated, memory side incrementing
		q.direction = 0;
		q.size = 1;
		q.length = length;
		q.destination = destination;
		sh4_dma_data_transfer(maincpu, &q);
	}
	// With bit 24 set the target is memory and the register moves past the data: 11000000 with
	// length 800 becomes 11000800. Below that the target is a port that keeps its address, so
	// 10000000 stays.
	dc_sysctrl_regs[SB_C2DSTAT] = (destination & 0x01000000) ? destination + length : destination;
	// the end 50 us on, or when a longer transfer's time has passed
	attotime end = usec(50);
	if (maincpu != nullptr)
		end = attotime_max(end, sh4_dma_remaining(maincpu, 2));
	// one end a start: a start before the last one's end moves it on
	after(machine, dcsys.ch2_timer, end, ch2_dma_irq, "ch2_dma_irq");
	// Matches targets from 10800000 to 10FFFFFF, where bit 23 is set and bit 24 clear. These get a
	// second interrupt, for the end of the YUV conversion, 500 us on.
	if ((destination & 0x01800000) == 0x00800000)
		after(machine, dcsys.yuv_timer, usec(500), yuv_fifo_irq, "yuv_fifo_irq");
}

// 32-bit word copy through the main CPU's program space.
void copy_words(uint32_t from, uint32_t to, uint32_t words)
{
	if (maincpu == nullptr)
		return;
	// Going through the program space lets either end of a copy be RAM or a device's registers,
	// with the handlers run as for a CPU access.
	address_space *space = device_get_space(maincpu, ADDRESS_SPACE_PROGRAM);
	for (uint32_t i = 0; i < words; i++, from += 4, to += 4)
		memory_write_dword_64le(space, to, memory_read_dword_64le(space, from));
}

// The PVR DMA moves a 32-bit word in 5 ns, the wave DMA in 80 ns; a slice
// is the least time of a transfer.
constexpr attoseconds_t PVR_WORD = 5 * (ATTOSECONDS_PER_SECOND / 1000000000);
// A PVR slice is 250 us, or 50000 words; a wave slice is 300 us, or 3750 words. The assertion
// below ties these to 200000 and 15000 bytes, so a changed word time has to keep them in step.
constexpr uint32_t PVR_SLICE_WORDS = 250000 / 5;
constexpr attoseconds_t WAVE_WORD = 80 * (ATTOSECONDS_PER_SECOND / 1000000000);
constexpr uint32_t WAVE_SLICE_WORDS = 300000 / 80;
static_assert(PVR_SLICE_WORDS * 4 == 200000 && WAVE_SLICE_WORDS * 4 == 15000, "a slice's bytes");

// Copies what fits in *units; a transfer shorter than a slice is charged
// the slice's time.
bool copy_step(running_machine *, void *ptr, uint32_t *units)
{
	dc_copy_job &c = *static_cast<dc_copy_job *>(ptr);
	// On entry *units is the number of words allowed in this step, on return the number charged.
	// Addresses and count advance here, so the next step carries on where this one stopped.
	const uint32_t words = c.left < *units ? c.left : *units;
	copy_words(c.from, c.to, words);
	c.from += 4 * words;
	c.to += 4 * words;
	c.left -= words;
	uint32_t used = words;
	// Pads a short transfer. A wave copy of 100 words given 3750 units moves 100 and is charged
	// 3750, so its end comes after 300 us. A PVR copy of 70000 words takes 50000 and then 20000;
	// its total is past a slice, so nothing is added.
	if (c.left == 0 && c.charged + used < c.job.slice)
		used = c.job.slice - c.charged < *units ? c.job.slice - c.charged : *units;
	c.charged += used;
	*units = used;
	return c.left == 0;
}

// These two adapt the timer-style end handlers to the signature a job calls when its last step is
// done.
void pvr_done(running_machine *machine, void *) { pvr_dma_irq(machine, nullptr, 0); }
void wave_done(running_machine *machine, void *) { aica_dma_irq(machine, nullptr, 0); }

// Starts a copy of `bytes` (0 taken as `full`) unless one is under way;
// false when none starts.
bool copy_start(dc_copy_job &c, uint32_t from, uint32_t to, uint32_t bytes, uint32_t full)
{
	if (c.job.timer == nullptr)
	{
		logerror_once(dcsys.said, DC_SAID_COPY_NO_START, "PVR/wave DMA on a machine without the bus's start\n");
		return false;
	}
	// Refusing while busy protects the addresses and count that the running job is still using.
	if (devjob_busy(&c.job))
		return false;
	// The sum is made in 64 bits so that rounding up cannot overflow for a length near 4 GB.
	// Lengths round up to whole words: 5 bytes copy as 2 words.
	const uint64_t length = bytes != 0 ? bytes : full;
	c.from = from;
	c.to = to;
	c.left = uint32_t((length + 3) / 4);
	c.charged = 0;
	devjob_start(&c.job);
	return true;
}

// A reset ends a transfer under way, without its end.
void stop(dc_copy_job &c, uint32_t &start, uint32_t &reg)
{
	// An idle copy leaves its start flag and register as they are; just a transfer really cut off
	// has them cleared, so that a program does not wait for an end that will not come.
	if (c.job.timer == nullptr || !devjob_busy(&c.job))
		return;
	devjob_cancel(&c.job);
	start = reg = 0;
}

void copy_job_init(running_machine *machine, dc_copy_job &c, const char *tag, devjob_step_func step,
                   devjob_done_func done, attoseconds_t unit, uint32_t slice)
{
	// The job keeps the address of c, which therefore has to stay in place for the machine's life;
	// both copies are members of dcsys. The progress fields are registered so that a saved state
	// can hold a half-done copy.
	devjob_init(machine, &c.job, tag, step, done, &c, unit, slice);
	state_register_entry(machine, "dc_copy", tag, 0, "from", &c.from, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "dc_copy", tag, 0, "to", &c.to, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "dc_copy", tag, 0, "left", &c.left, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "dc_copy", tag, 0, "charged", &c.charged, 4, 1, __FILE__, __LINE__);
}

} // namespace

/* ----- system control and interrupts ----- */

uint64_t dc_sysctrl_r(address_space *space, offs_t offset, uint64_t mem_mask)
{
	return dc_bus_read(space, offset, mem_mask, dc_sysctrl_regs, 0x80);
}

void dc_sysctrl_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	const dc_bus_access a = dc_bus_decode(space, offset, data, mem_mask, 0x80);
	running_machine *machine = a.machine;
	const uint32_t reg = a.reg, value = a.value;
	// The old value is taken before the store because the cases below need it, either to undo the
	// store or to detect a 0 to 1 change.
	const uint32_t old = dc_sysctrl_regs[reg];
	dc_sysctrl_regs[reg] = value;
	switch (reg)
	{
		case SB_ISTNRM:
			// Writing 1 clears a status bit: old 88 with a write of 08 leaves 80. The two top bits
			// are dropped as well and worked out again by the update, so a program cannot clear
			// them while their sources are set.
			dc_sysctrl_regs[reg] = old & ~(value | 0xC0000000u);
			dc_update_interrupts(machine);
			break;
		case SB_ISTEXT:
			// Writes do not change the external status, so the old value is put back.
			dc_sysctrl_regs[reg] = old;
			dc_update_interrupts(machine);
			break;
		case SB_ISTERR:
			// Error bits are cleared by writing 1; the update then drops the summary bit in
			// SB_ISTNRM once no error is left.
			dc_sysctrl_regs[reg] = old & ~value;
			dc_update_interrupts(machine);
			break;
		case SB_SDST:
			if (value & 1)
				sort_dma_irq(machine);
			break;
		case SB_C2DST:
			// A write of 1 while the bit is already 1 starts nothing. The end of the transfer
			// clears the bit, and the next write of 1 starts again.
			if ((old & 1) == 0 && (value & 1) != 0)
				ch2_dma_start(machine);
			break;
		default:
			break;
	}
}

void dc_update_interrupts(running_machine *machine)
{
	bind(machine);
	uint32_t *r = dc_sysctrl_regs;
	// Bits 31 and 30 only summarise whether the error and external registers hold anything, so
	// they are rebuilt on each call, before the copies used for the masks are taken.
	r[SB_ISTNRM] &= 0x3FFFFFFF;
	if (r[SB_ISTERR] != 0)
		r[SB_ISTNRM] |= 0x80000000u;
	if (r[SB_ISTEXT] != 0)
		r[SB_ISTNRM] |= 0x40000000u;
	const uint32_t nrm = r[SB_ISTNRM], ext = r[SB_ISTEXT], err = r[SB_ISTERR];

	// The level is the SH-4's inverted interrupt input: 15 means no request, and 15 minus the
	// level is the priority, so 9, 11 and 13 stand for 6, 4 and 2. The highest is tested first,
	// and an event enabled in both the 6 and the 2 masks gives 9.
	int level = 15;
	if ((err & r[SB_IML6ERR]) || (ext & r[SB_IML6EXT]) || (nrm & r[SB_IML6NRM]))
		level = 9;
	else if ((err & r[SB_IML4ERR]) || (ext & r[SB_IML4EXT]) || (nrm & r[SB_IML4NRM]))
		level = 11;
	else if ((err & r[SB_IML2ERR]) || (ext & r[SB_IML2EXT]) || (nrm & r[SB_IML2NRM]))
		level = 13;
	if (maincpu != nullptr)
		sh4_set_irl_level(maincpu, level);

	const dc_wave_dma_state &w = dcsys.wave_dma;
	// An enabled wave DMA set to wait for an event starts here, when a pending status bit matches
	// its trigger masks. Any routine that sets a status bit must therefore call this function, or
	// such a transfer would miss its event.
	if (w.flag && (w.sel & 2) && ((nrm & r[SB_G2DTNRM]) || (ext & r[SB_G2DTEXT])))
	{
		logerror_once(dcsys.said, DC_SAID_WAVE_DMA_TRIGGER, "Wave DMA HW trigger\n");
		wave_dma_execute(machine);
	}
	const dc_pvr_dma_state &p = dcsys.pvr_dma;
	if (p.flag && (p.sel & 1) && ((nrm & r[SB_PDTNRM]) || (ext & r[SB_PDTEXT])))
	{
		logerror_once(dcsys.said, DC_SAID_PVR_DMA_TRIGGER, "PVR-DMA HW trigger\n");
		pvr_dma_execute(machine);
	}
}

void ch2_dma_irq(running_machine *machine, void *, int32_t)
{
	// The length and start registers are cleared before the update, so a program entering its
	// interrupt handler already sees the channel as finished.
	dc_sysctrl_regs[SB_ISTNRM] |= 1u << IST_DMA_CH2;
	dc_sysctrl_regs[SB_C2DLEN] = 0;
	dc_sysctrl_regs[SB_C2DST] = 0;
	dc_update_interrupts(machine);
}

void yuv_fifo_irq(running_machine *machine, void *, int32_t)
{
	dc_sysctrl_regs[SB_ISTNRM] |= 1u << IST_EOXFER_YUV;
	dc_update_interrupts(machine);
}

void dc_system_reset(running_machine *machine)
{
	bind(machine);
	own(machine);
	// The sound CPU is held in reset from here until a program clears bit 0 of AICA register B00,
	// normally after loading its code.
	set_reset_line(ASSERT_LINE);
	std::memset(dcsys.dc_sysctrl_regs, 0, sizeof dcsys.dc_sysctrl_regs);
	std::memset(dcsys.dc_maple_regs, 0, sizeof dcsys.dc_maple_regs);
	// The maple job has no timer on a machine that did not run the start, and then there is
	// nothing to cancel.
	if (dcsys.maple_dma.job.timer != nullptr)
		devjob_cancel(&dcsys.maple_dma.job);
	stop(dcsys.pvr_copy, dcsys.pvr_dma.start, pvr_ctrl_regs[SB_PDST]);
	stop(dcsys.wave_copy, dcsys.wave_dma.start, g2bus_regs[SB_ADST]);
	rtc_timer_restart();
	// Set after the registers are cleared, or the revision would read as 0.
	dc_sysctrl_regs[SB_SBREV] = 11;
}

/* ----- PVR DMA ----- */

uint64_t pvr_ctrl_r(address_space *space, offs_t offset, uint64_t mem_mask)
{
	return dc_bus_read(space, offset, mem_mask, pvr_ctrl_regs, 0x40);
}

void pvr_ctrl_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	const dc_bus_access a = dc_bus_decode(space, offset, data, mem_mask, 0x40);
	running_machine *machine = a.machine;
	const uint32_t reg = a.reg, value = a.value;
	dc_pvr_dma_state &d = dcsys.pvr_dma;
	// The settings are kept twice: raw in pvr_ctrl_regs for reading back, and decoded in d, which
	// is what the transfer uses.
	switch (reg)
	{
		case SB_PDSTAP: d.pvr_addr = value; break;
		case SB_PDSTAR: d.sys_addr = value; break;
		case SB_PDLEN: d.size = value; break;
		case SB_PDDIR: d.dir = value & 1; break;
		case SB_PDTSEL: d.sel = value & 1; break;
		case SB_PDEN: d.flag = value & 1; break;
		case SB_PDST:
		{
			// reads 1 until the end of a transfer
			if (devjob_busy(&dcsys.pvr_copy.job))
				return;
			const uint32_t was = d.start;
			d.start = value & 1;
			pvr_ctrl_regs[reg] = value;
			// A program's write starts the transfer just when the DMA is enabled and its trigger
			// select is 0. With the select at 1, dc_update_interrupts starts it on a matching
			// event.
			if (was == 0 && d.flag && d.start && (d.sel & 1) == 0)
				pvr_dma_execute(machine);
			// Returns instead of breaking, because the store after the switch would overwrite the
			// 1 that pvr_dma_execute has put in the register: after a write of 3 it would read 3
			// again.
			return;
		}
		default: break;
	}
	pvr_ctrl_regs[reg] = value;
}

void pvr_dma_execute(running_machine *machine)
{
	bind(machine);
	dc_pvr_dma_state &d = dcsys.pvr_dma;
	// Direction 0 copies from system memory to the PVR, 1 the other way. A size of 0 means 1 MB.
	// The start bits are set just when the copy is accepted, which also makes an event-started
	// transfer read as running.
	const bool to_pvr = d.dir == 0;
	if (copy_start(dcsys.pvr_copy, to_pvr ? d.sys_addr : d.pvr_addr, to_pvr ? d.pvr_addr : d.sys_addr, d.size, 0x100000))
		d.start = pvr_ctrl_regs[SB_PDST] = 1;
}

void pvr_dma_irq(running_machine *machine, void *, int32_t)
{
	dc_sysctrl_regs[SB_ISTNRM] |= 1u << IST_DMA_PVR;
	// Cleared before the update, since that call may start the next transfer and set these to 1
	// again; clearing them afterwards would hide it.
	pvr_ctrl_regs[SB_PDST] = 0;
	dcsys.pvr_dma.start = 0;
	dc_update_interrupts(machine);
}

void dc_pvr_dma_clear()
{
	// The raw registers and their decoded form go together, so that what a program reads back
	// agrees with what a transfer would use.
	std::memset(dcsys.pvr_ctrl_regs, 0, sizeof dcsys.pvr_ctrl_regs);
	dcsys.pvr_dma = dc_pvr_dma_state{};
}

/* ----- G2 bus and wave DMA ----- */

uint64_t dc_g2_ctrl_r(address_space *space, offs_t offset, uint64_t mem_mask)
{
	const dc_bus_access a = dc_bus_decode(space, offset, 0, mem_mask, 0x40);
	channel_printf_verbose("G2CTRL:  Unmapped read %08x\n", 0x005F7800u + a.reg * 4);
	return uint64_t(g2bus_regs[a.reg]) << a.shift;
}

void dc_g2_ctrl_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	const dc_bus_access a = dc_bus_decode(space, offset, data, mem_mask, 0x40);
	running_machine *machine = a.machine;
	const uint32_t reg = a.reg, value = a.value;
	dc_wave_dma_state &w = dcsys.wave_dma;
	// Stored before the switch, which is why a write to SB_ADST during a transfer has to put the 1
	// back below.
	g2bus_regs[reg] = value;
	switch (reg)
	{
		case SB_ADSTAG: w.aica_addr = value; break;
		case SB_ADSTAR: w.root_addr = value; break;
		case SB_ADLEN:
			// Bit 31 is a flag and not part of the length: 80000020 means 20 bytes with indirect
			// set. wave_dma_execute copies that flag into the enable, so the DMA stays enabled
			// after such a transfer and is disabled after one without it.
			w.size = value & 0x7FFFFFFF;
			w.indirect = value >> 31;
			break;
		case SB_ADDIR: w.dir = value & 1; break;
		case SB_ADTSEL: w.sel = value & 7; break;
		case SB_ADEN: w.flag = value & 1; break;
		case SB_ADST:
		{
			// reads 1 until the end of a transfer
			if (devjob_busy(&dcsys.wave_copy.job))
			{
				g2bus_regs[reg] = 1;
				break;
			}
			const uint32_t was = w.start;
			w.start = value & 1;
			// Bit 1 of the select hands the start to dc_update_interrupts; a write starts the
			// transfer just when that bit is clear and the DMA is enabled.
			if (was == 0 && w.flag && w.start && (w.sel & 2) == 0)
				wave_dma_execute(machine);
			break;
		}
		case SB_E1EN:
		case SB_E2EN:
		case SB_DDEN:
			if (value & 1)
				logerror_once(dcsys.said, DC_SAID_G2_DEBUG_DMA, "Warning: enabled G2 Debug / External DMA %08x\n", reg);
			break;
		default: break;
	}
}

void wave_dma_execute(running_machine *machine)
{
	bind(machine);
	dc_wave_dma_state &w = dcsys.wave_dma;
	// the registers as after the transfer from its start (taken before its
	// first words, which may land on them)
	const uint32_t aica = w.aica_addr, root = w.root_addr, size = w.size;
	const uint32_t length = size != 0 ? size : 0x200000;
	if (!copy_start(dcsys.wave_copy, w.dir == 0 ? root : aica, w.dir == 0 ? aica : root, size, 0x200000))
		return;
	// The registers show their final values as soon as the transfer starts: root 0C000000 with
	// length 1000 reads 0C001000 at once. The length is left at 0, which a later start takes as 2
	// MB, so a program writes SB_ADLEN before each transfer.
	w.aica_addr = g2bus_regs[SB_ADSTAG] = aica + length;
	w.root_addr = g2bus_regs[SB_ADSTAR] = root + length;
	g2bus_regs[SB_ADLEN] = 0;
	w.size = 0;
	w.flag = w.indirect;
	w.start = g2bus_regs[SB_ADST] = 1;
}

void aica_dma_irq(running_machine *machine, void *, int32_t)
{
	dc_sysctrl_regs[SB_ISTNRM] |= 1u << IST_DMA_AICA;
	// Cleared before the update for the same reason as in pvr_dma_irq: a waiting transfer may
	// start inside that call.
	g2bus_regs[SB_ADST] = 0;
	dcsys.wave_dma.start = 0;
	dc_update_interrupts(machine);
}

/* ----- AICA windows ----- */

// Both windows give the AICA the 32-bit register index x 2: the chip's
// registers sit one per 32-bit word on either bus. From the SH-4 the half is
// the one the mask touches, so 16-bit accesses reach their register too.
namespace {

uint32_t aica_reg(offs_t offset, uint64_t mem_mask, int *shift)
{
	*shift = (mem_mask & LOWER_HALF) == 0 ? 32 : 0;
	// Offset 580 with a mask in the lower half is register B00; the same offset with a mask in the
	// upper half is B01. The index wraps at 2000 registers.
	return (offset * 2 + (*shift != 0 ? 1 : 0)) & 0x1FFF;
}

} // namespace

uint64_t dc_aica_reg_r(running_device *device, offs_t offset, uint64_t mem_mask)
{
	int shift;
	const uint32_t reg = aica_reg(offset, mem_mask, &shift);
	return uint64_t(aica_r(device, reg * 2, 0xFFFF)) << shift;
}

void dc_aica_reg_w(running_device *device, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	bind(device->machine);
	int shift;
	const uint32_t reg = aica_reg(offset, mem_mask, &shift);
	const uint32_t value = uint32_t(data >> shift);
	// Bit 0 holds the sound CPU in reset while it is 1 and lets it run when 0. The write is passed
	// on to the chip as well.
	if (reg == 0xB00)
		set_reset_line((value & 1) ? ASSERT_LINE : CLEAR_LINE);
	aica_w(device, reg * 2, uint16_t(value), uint16_t(mem_mask >> shift));
}

uint32_t dc_arm_aica_r(running_device *device, offs_t offset, uint32_t)
{
	// The sound CPU's bus is 32 bits wide, so its offset already is the register index and no half
	// has to be chosen. The upper 16 bits read as 0.
	return aica_r(device, offset * 2, 0xFFFF) & 0xFFFF;
}

void dc_arm_aica_w(running_device *device, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	aica_w(device, offset * 2, uint16_t(data), uint16_t(mem_mask));
}

/* ----- real-time clock ----- */

namespace {

// Register index of a clock access: the upper register of a pair when mask
// bits 47-32 are set.
uint32_t rtc_reg(offs_t offset, uint64_t mem_mask, int *shift)
{
	// An unexpected mask is just reported; the access still goes ahead. A mask reaching into both
	// halves counts as the upper register.
	const bool ok = (mem_mask & 0xFFFF) == 0xFFFF || ((mem_mask >> 32) & 0xFFFF) == 0xFFFF ||
	                mem_mask == UPPER_HALF || mem_mask == LOWER_HALF;
	if (!ok)
		channel_printf_verbose("%s:Wrong mask!\n", dcsys.machine != nullptr ? describe_executing_cpu(dcsys.machine) : "(no context)");
	const bool upper = ((mem_mask >> 32) & 0xFFFF) != 0;
	*shift = upper ? 32 : 0;
	return (offset * 2 + (upper ? 1 : 0)) & 3;
}

} // namespace

uint64_t dc_rtc_r(address_space *, offs_t offset, uint64_t mem_mask)
{
	int shift;
	const uint32_t reg = rtc_reg(offset, mem_mask, &shift);
	channel_printf_verbose("RTC:  Unmapped read %08x\n", 0x00710000u + reg * 4);
	return uint64_t(dcsys.dc_rtcregister[reg]) << shift;
}

void dc_rtc_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	if (space != nullptr)
		own(space->machine);
	int shift;
	const uint32_t reg = rtc_reg(offset, mem_mask, &shift);
	const uint32_t value = uint32_t(data >> shift) & 0xFFFF;
	uint32_t *r = dcsys.dc_rtcregister;
	switch (reg)
	{
		// RTC1 holds the upper 16 bits of the seconds and RTC2 the lower, both writable while RTC3
		// is 1. Writing RTC1 locks the clock again, so a program sets RTC3, then RTC2, then RTC1;
		// with RTC1 first, the write to RTC2 would be ignored.
		case RTC1:
			if (r[RTC3])
			{
				r[RTC1] = value;
				r[RTC3] = 0;
			}
			break;
		case RTC2:
			if (r[RTC3])
			{
				r[RTC2] = value;
				// The one-second period begins anew with the write, so the new time does not
				// inherit part of an old second.
				rtc_timer_restart();
			}
			break;
		case RTC3: r[RTC3] = value & 1; break;
		default: break;
	}
	channel_printf_verbose("RTC: [%08x=%x] write %" PRIx64 " to %x, mask %" PRIx64 "\n", 0x00710000u + reg * 4, value,
	                       data, unsigned(offset), mem_mask);
}

void dc_rtc_increment(running_machine *, void *, int32_t)
{
	uint32_t *r = dcsys.dc_rtcregister;
	// The two registers count as one 32-bit number: 0411:FFFF is followed by 0412:0000.
	r[RTC2] = (r[RTC2] + 1) & 0xFFFF;
	if (r[RTC2] == 0)
		r[RTC1] = (r[RTC1] + 1) & 0xFFFF;
}

// Counts seconds from the start of 1950. The month is counted from 0 and the day from 1, so a day
// of 0 would wrap. 1 March 1952, 00:00, has 59 days before it plus the leap day, 5184000 seconds,
// and two years of 31536000, giving 68256000, or 0411:8100 in the clock registers. The 32-bit sum
// wraps in 2086.
uint32_t dc_rtc_seconds(const system_time_tm &t)
{
	static const uint32_t days_before[12] = { 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334 };
	auto leap = [](int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
	const uint32_t month = t.month < 12 ? t.month : 11;
	uint32_t seconds = t.second + 60u * t.minute + 3600u * t.hour + 86400u * (t.mday - 1u) + 86400u * days_before[month];
	// The table is for common years; from March on, the current year's own leap day is added here,
	// while the loop below accounts for those of earlier years.
	if (month >= 2 && leap(t.year))
		seconds += 86400;
	for (int32_t y = 1950; y < t.year; y++)
		seconds += leap(y) ? 31622400u : 31536000u;
	return seconds;
}

void dc_system_start(running_machine *machine)
{
	// Has to come before the timers and jobs are set up, as it would wipe their pointers.
	std::memset(&dcsys, 0, sizeof dcsys);
	// Forces a fresh look-up even if the new machine sits at the address of the previous one.
	bound_machine = nullptr;
	bind(machine);
	dcsys.machine = machine;
	system_time now;
	machine_get_base_datetime(machine, &now);
	const uint32_t seconds = dc_rtc_seconds(now.local_time);
	dcsys.dc_rtcregister[RTC1] = seconds >> 16;
	dcsys.dc_rtcregister[RTC2] = seconds & 0xFFFF;
	dcsys.dc_rtcregister[RTC3] = 0;
	// The timers are allocated here and armed elsewhere: the clock by a reset or a write to RTC2,
	// the other two by a channel-2 start.
	dcsys.dc_rtc_timer = timer_alloc(machine, dc_rtc_increment, nullptr, __FILE__, __LINE__, "dc_rtc_increment");
	dcsys.ch2_timer = timer_alloc(machine, ch2_dma_irq, nullptr, __FILE__, __LINE__, "ch2_dma_irq");
	dcsys.yuv_timer = timer_alloc(machine, yuv_fifo_irq, nullptr, __FILE__, __LINE__, "yuv_fifo_irq");
	copy_job_init(machine, dcsys.pvr_copy, "dc_pvr_dma", copy_step, pvr_done, PVR_WORD, PVR_SLICE_WORDS);
	copy_job_init(machine, dcsys.wave_copy, "dc_wave_dma", copy_step, wave_done, WAVE_WORD, WAVE_SLICE_WORDS);
	dc_maple_start(machine);
}

/* ----- modem (none fitted) ----- */

uint64_t dc_modem_r(address_space *, offs_t offset, uint64_t mem_mask)
{
	const uint32_t reg = offset * 2 + (mem_mask == UPPER_HALF ? 1 : 0);
	// The register at 00600280 answers with all ones in both halves, whichever the mask selects;
	// the others read as 0 and are logged.
	if (reg == 0x280 / 4)
		return ~uint64_t(0);
	channel_printf_verbose("MODEM:  Unmapped read %08x\n", 0x00600000u + reg * 4);
	return 0;
}

void dc_modem_w(address_space *, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	// Nothing is stored: the register and half are worked out just for the log line.
	const bool upper = mem_mask == UPPER_HALF;
	const uint32_t reg = offset * 2 + (upper ? 1 : 0);
	const uint32_t value = uint32_t(upper ? data >> 32 : data);
	channel_printf_verbose("MODEM: [%08x=%x] write %" PRIx64 " to %x, mask %" PRIx64 "\n", 0x00600000u + reg * 4, value,
	                       data, unsigned(offset), mem_mask);
}
