// psx.cpp - the PlayStation machine core: interrupt controller, root
// counters and DMA controller.
#include "drux/machine/psx.h"

#include "drux/machine/psxmdec.h"
#include "drux/machine/psxsio.h"
#include "drux/video/psx.h"

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

// Emulates the interrupt controller, the root counters and the DMA channels over one shared state
// block. Root counters are not stepped: their value is worked out from the CPU's cycle count on
// demand, and a one-shot timer is set for the next event. A DMA starts with the write to a
// channel's control register, calls the routine registered for that channel, and completes at once
// or through the channel's timer. Both report through psx_irq_refresh, which drives the CPU's
// interrupt line. psx_common_init has to run first, since it sets the CPU pointer and creates the
// timers.
uint32_t *psx_ram_base;
// Has to be a power of two, since size - 1 serves as the address mask: 0x200000 gives 0x1fffff.
uint32_t psx_ram_size;

namespace {

psx_dma_routine_fn dma_read_routine[PSX_DMA_CHANNELS];
psx_dma_routine_fn dma_write_routine[PSX_DMA_CHANNELS];

attotime ticks(uint32_t n) { return attotime_multiply(attotime_in_hz(PSX_TICK_HZ), n); }

uint32_t ram_mask() { return psx_ram_size - 1; }

/* ----- root counters ----- */

uint64_t counter_now(psx_core_state *s) { return cpu_cycles_total(s->maincpu) * 2; }

// Returns how many units of counter_now make one count. Bit 8 of the mode selects the slower rate
// for counters 0 and 1, bit 9 for counter 2, where 80 units then make 10 counts.
uint64_t root_counter_divider(psx_core_state *s, int n)
{
	const uint16_t mode = s->m_p_n_root_mode[n];
	if (n == 0 && (mode & 0x0100))
		return 5;
	if (n == 1 && (mode & 0x0100))
		return 2150;
	if (n == 2 && (mode & 0x0200))
		return 8;
	return 1;
}

uint16_t root_counter_value(psx_core_state *s, int n)
{
	if (s->m_p_n_root_mode[n] & 0x0001)
		return s->m_p_n_root_count[n];
	const uint64_t now = counter_now(s);
	// The elapsed counts are added to the count stored at root_start. From 0xfff0, 0x20 more give
	// 0x10010: 0x0010 is returned, and count and start are moved up to now, so even a read can
	// change the state.
	const uint64_t v = (now - s->m_p_n_root_start[n]) / root_counter_divider(s, n) + s->m_p_n_root_count[n];
	if (v > 0xffff)
	{
		s->m_p_n_root_count[n] = uint16_t(v);
		s->m_p_n_root_start[n] = now;
	}
	return uint16_t(v);
}

void root_counter_rearm(psx_core_state *s, int n)
{
	const uint16_t mode = s->m_p_n_root_mode[n];
	if (mode & 0x0001)
	{
		timer_arm_once(s->root_timer[n], attotime_never, n);
		return;
	}
	const int32_t period = (mode & 0x0018) ? int32_t(s->m_p_n_root_target[n]) : 0x10000;
	int32_t remaining = period - int32_t(root_counter_value(s, n));
	// A count at or past the target has to wrap round first: target 0x100 with count 0x180 leaves
	// -0x80, which becomes 0xff80 counts to go.
	if (remaining < 1)
		remaining += 0x10000;
	timer_arm_once(s->root_timer[n], ticks(uint32_t(uint64_t(remaining) * root_counter_divider(s, n))), n);
}

TIMER_CALLBACK(root_finished)
{
	psx_core_state *s = psx_core(machine);
	const int n = param;
	psx_log(machine, 2, "root_finished( %d ) %04x\n", n, root_counter_value(s, n));
	// The count goes back to zero before the re-arm, because root_counter_rearm works from the
	// current value.
	s->m_p_n_root_count[n] = 0;
	s->m_p_n_root_start[n] = counter_now(s);
	// Without bit 6 the timer stays unarmed here after its one event, while the count itself goes
	// on.
	if (s->m_p_n_root_mode[n] & 0x0040)
		root_counter_rearm(s, n);
	if (s->m_p_n_root_mode[n] & 0x0030)
	{
		// Counter n owns interrupt bit 4 + n, so counter 2 sets 0x40.
		s->m_n_irqdata |= 0x10u << n;
		psx_irq_refresh(machine);
	}
}

/* ----- DMA ----- */

void dma_timer_start(psx_core_state *s, int n, uint32_t n_ticks)
{
	timer_arm_once(s->dma_timer[n], ticks(n_ticks), n);
	// The length and the running flag are kept so that psx_state_reload can arm the timer again.
	s->m_p_n_dma_ticks[n] = n_ticks;
	s->m_p_b_dma_running[n] = 1;
}

void dma_timer_stop(psx_core_state *s, int n)
{
	timer_arm_once(s->dma_timer[n], attotime_never, n);
	s->m_p_b_dma_running[n] = 0;
}

void dma_interrupt_update(running_machine *machine)
{
	psx_core_state *s = psx_core(machine);
	// Bits 24-30 flag finished channels, bits 16-22 enable them one by one, bit 23 enables the
	// whole, and bit 31 sums them up and goes with interrupt bit 3.
	const uint32_t flags = (s->m_n_dicr >> 24) & 0x7f;
	const uint32_t enables = (s->m_n_dicr >> 16) & 0xff;
	if ((enables & 0x80) && (flags & enables) != 0)
	{
		psx_log(machine, 2, "dma_interrupt_update( %02x, %02x ) interrupt triggered\n", flags, enables);
		s->m_n_dicr |= 0x80000000;
		psx_irq_set(machine, 0x0008);
	}
	else if (s->m_n_dicr & 0x80000000)
	{
		psx_log(machine, 2, "dma_interrupt_update( %02x, %02x ) interrupt cleared\n", flags, enables);
		s->m_n_dicr &= ~0x80000000u;
	}
	else if (flags != 0)
		psx_log(machine, 2, "dma_interrupt_update( %02x, %02x ) interrupt not enabled\n", flags, enables);
	// A flag stays where the enable bit eight places lower is set. 0x85840000 becomes 0x84840000:
	// channel 2 keeps its flag, and channel 0, which is not enabled, loses it.
	s->m_n_dicr &= (s->m_n_dicr << 8) | 0x00ffffff;
}

uint32_t ram_word(uint32_t address) { return psx_ram_base[(address & ram_mask()) / 4]; }

// Walks channel 2's list from its base; false when it paused and its timer
// completes it.
bool dma_linked_list(running_machine *machine, psx_core_state *s)
{
	uint32_t a = s->m_p_n_dmabase[2] & 0xffffff;
	// A list that has been sent also comes back here: the end marker was stored as the base while
	// its final delay ran.
	if (a == 0xffffff)
		return true;
	uint32_t total = 0;
	for (;;)
	{
		a &= ram_mask();
		// The top byte counts the data words after the header and the low 24 bits give the next
		// node: 0x05001000 has five words and goes on at 0x1000.
		const uint32_t header = psx_ram_base[a / 4];
		psx_log(machine, 1, "dma 2 write linked list %08x\n", a);
		if (dma_write_routine[2] != nullptr)
			(*dma_write_routine[2])(machine, (a + 4) & ram_mask(), int32_t(header >> 24));
		const uint32_t next = header & 0xffffff;
		// A node that links to itself, or to an empty node linking straight back, ends the walk,
		// since such a list has no end marker.
		if (next == a || (next != 0xffffff && ram_word(next & ~3u) == a))
			return true;
		if (next == 0xffffff)
		{
			s->m_p_n_dmabase[2] = 0xffffff;
			dma_timer_start(s, 2, 19000);
			return false;
		}
		// A node counts at least 1, so a longer loop of empty nodes also reaches the pause at
		// 0x10000 and lets the machine run.
		total += 1 + (header >> 24);
		// the GPU is still filling or copying: the walk waits for it
		const attotime busy = psx_gpu_busy_time(machine);
		// Busy times up to a millisecond are ignored. A longer one becomes a wait of at least one
		// tick, capped at 0xffffff, and the stored base lets dma_channel_complete go on with the
		// next node.
		if (busy.seconds > 0 || busy.attoseconds > ATTOSECONDS_PER_SECOND / 1000)
		{
			s->m_p_n_dmabase[2] = next;
			const double wait = attotime_to_double(busy) * PSX_TICK_HZ;
			dma_timer_start(s, 2, wait < 0xffffff ? uint32_t(wait) + 1 : 0xffffff);
			return false;
		}
		if (total > 0xffff)
		{
			s->m_p_n_dmabase[2] = next;
			dma_timer_start(s, 2, 16000);
			return false;
		}
		a = next;
	}
}

template<void (*Gpu)(running_machine *, uint32_t *, int32_t)>
void gpu_dma(running_machine *machine, uint32_t address, int32_t size);

// Feeds channel 2's block write to the GPU from its base, 64 K words at a
// time and waiting while the GPU fills or copies; false when it paused and
// its timer goes on with it.
bool dma_gpu_block(running_machine *machine, psx_core_state *s)
{
	uint32_t done = 0;
	while (s->m_n_gpu_block_left != 0)
	{
		// Pieces of 1024 words let the busy check run in between: 2500 words go as 1024, 1024 and
		// 452.
		const uint32_t part = std::min<uint32_t>(s->m_n_gpu_block_left, 1024);
		gpu_dma<psx_gpu_dma_write>(machine, s->m_p_n_dmabase[2], int32_t(part));
		// Base and remainder move on before a pause, so the timer, or a state saved meanwhile, has
		// the exact place to go on from.
		s->m_p_n_dmabase[2] = (s->m_p_n_dmabase[2] + 4 * part) & ram_mask();
		s->m_n_gpu_block_left -= part;
		done += part;
		if (s->m_n_gpu_block_left == 0)
			break;
		const attotime busy = psx_gpu_busy_time(machine);
		if (busy.seconds > 0 || busy.attoseconds > ATTOSECONDS_PER_SECOND / 1000)
		{
			const double wait = attotime_to_double(busy) * PSX_TICK_HZ;
			dma_timer_start(s, 2, wait < 0xffffff ? uint32_t(wait) + 1 : 0xffffff);
			return false;
		}
		if (done >= 0x10000)
		{
			dma_timer_start(s, 2, 16000);
			return false;
		}
	}
	return true;
}

// Called by the channel's timer and directly by dma_start. Channel 2 first goes on with its
// unfinished list or block, and returns without completing if that pauses again.
void dma_channel_complete(running_machine *machine, int n)
{
	psx_core_state *s = psx_core(machine);
	if (n == 2 && s->m_p_n_dmachannelcontrol[2] == 0x01000401 && !dma_linked_list(machine, s))
		return;
	if (n == 2 && s->m_n_gpu_block_left != 0 && !dma_gpu_block(machine, s))
		return;
	// Clears bits 24 and 28: 0x11000002 becomes 0x00000002. This has to follow the list walk,
	// which is recognised by the full value 0x01000401.
	s->m_p_n_dmachannelcontrol[n] &= 0xeeffffff;
	s->m_n_dicr |= 1u << (24 + n);
	dma_interrupt_update(machine);
	dma_timer_stop(s, n);
}

TIMER_CALLBACK(dma_finished_callback) { dma_channel_complete(machine, param); }

// The ordering-table clear: count words from a downwards, each linking to
// the one below, the last ending the list. Links keep their 24 bits; the
// stores stay in RAM.
void dma_ot_clear(running_machine *machine, uint32_t a, int32_t count)
{
	psx_log(machine, 1, "dma 6 reverse clear %08x %08x\n", a, uint32_t(count));
	if (count <= 0)
		return;
	// of a count longer than RAM only the last RAM's worth of stores stays
	const int32_t words = int32_t(psx_ram_size / 4);
	if (count > words)
	{
		a = (a - 4 * uint32_t(count - words)) & 0xffffff;
		count = words;
	}
	// Three words from 0x108 store 0x104 at 0x108, 0x100 at 0x104 and the end marker 0xffffff at
	// 0x100.
	for (int32_t i = 0; i < count - 1; i++)
	{
		const uint32_t next = (a - 4) & 0xffffff;
		psx_ram_base[(a & ram_mask()) / 4] = next;
		a = next;
	}
	psx_ram_base[(a & ram_mask()) / 4] = 0xffffff;
}

void dma_start(running_machine *machine, psx_core_state *s, int n, uint32_t control)
{
	const uint32_t address = s->m_p_n_dmabase[n] & ram_mask();
	int32_t size = int32_t(s->m_p_n_dmablockcontrol[n]);
	// With bit 9 set, the low half is the block size and the high half the number of blocks, 0
	// meaning 0x10000: 0x00040010 is 4 blocks of 16, or 64 words. The product is at most
	// 0xffff0000 and fits 32 bits. Without bit 9 the whole register is the word count.
	if (control & 0x200)
	{
		const uint32_t bs = s->m_p_n_dmablockcontrol[n] & 0xffff;
		uint32_t ba = s->m_p_n_dmablockcontrol[n] >> 16;
		if (ba == 0)
			ba = 0x10000;
		size = int32_t(std::min<uint32_t>(ba * bs, psx_ram_size / 4));
	}
	// a device moves at most what RAM holds: more only wraps over the same
	// words, and a count of billions would hold the machine for seconds
	// (the ordering-table clear keeps the whole count and its own limit)
	const int32_t moved = std::min(size, int32_t(psx_ram_size / 4));
	// The whole control word is compared. Leaving a case by break leads to the unknown mode
	// message; a return means that the start was taken.
	switch (control)
	{
		case 0x01000000:
		case 0x01000200:
			if (dma_read_routine[n] == nullptr)
				break;
			psx_log(machine, 1, "dma %d read block %08x %08x\n", n, address, uint32_t(size));
			(*dma_read_routine[n])(machine, address, moved);
			// Channel 1 in block mode completes 26000 ticks later; the other reads complete before
			// the register write returns.
			if (control == 0x01000200 && n == 1)
				dma_timer_start(s, 1, 26000);
			else
				dma_channel_complete(machine, n);
			return;
		case 0x01000201:
		case 0x11050100:
		case 0x11150100:
			if (dma_write_routine[n] == nullptr)
				break;
			psx_log(machine, 1, "dma %d write block %08x %08x\n", n, address, uint32_t(size));
			// The GPU routine is fed in pieces that can pause; another handler on channel 2 gets
			// the block in one call.
			if (n == 2 && dma_write_routine[2] == &gpu_dma<psx_gpu_dma_write>)
			{
				s->m_p_n_dmabase[2] = address;
				s->m_n_gpu_block_left = moved > 0 ? uint32_t(moved) : 0;
				// a start while the channel is under way is taken at its timer
				if (s->m_p_b_dma_running[2] || !dma_gpu_block(machine, s))
					return;
			}
			else
				(*dma_write_routine[n])(machine, address, moved);
			dma_channel_complete(machine, n);
			return;
		case 0x01000401:
			if (n != 2 || dma_write_routine[2] == nullptr)
				break;
			// Drops the rest of an earlier block, which dma_channel_complete would otherwise send
			// after the list.
			s->m_n_gpu_block_left = 0;
			// a start while the channel is under way is taken at its timer
			if (s->m_p_b_dma_running[2])
				return;
			dma_channel_complete(machine, n);
			return;
		case 0x11000002:
			if (n != 6)
				break;
			// The table is written at once, but completion comes 2150 ticks later whatever its
			// length.
			dma_ot_clear(machine, address, size);
			dma_timer_start(s, 6, 2150);
			return;
	}
	psx_log(machine, 0, "dma %d unknown mode %08x\n", n, control);
}

// The GPU works on RAM pointers; a block that runs past the end of RAM goes
// on from its start, so the GPU never leaves the RAM.
template<void (*Gpu)(running_machine *, uint32_t *, int32_t)>
void gpu_dma(running_machine *machine, uint32_t address, int32_t size)
{
	uint32_t word = (address & ram_mask()) / 4;
	const uint32_t words = psx_ram_size / 4;
	while (size > 0)
	{
		// With 10 words left before the end of RAM, a block of 25 goes as 10 from there and 15
		// from the start.
		const int32_t part = int32_t(std::min<uint32_t>(uint32_t(size), words - word));
		Gpu(machine, psx_ram_base + word, part);
		size -= part;
		word = 0;
	}
}

void psx_postload(running_machine *machine, void *) { psx_state_reload(machine); }

} // namespace

void psx_logv(running_machine *machine, int level, const char *format, va_list args)
{
	if (level > 0)
		return;
	static char text[32768];
	std::vsnprintf(text, sizeof(text), format, args);
	logerror("%s: %s", describe_executing_cpu(machine), text);
}

void psx_log(running_machine *machine, int level, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	psx_logv(machine, level, format, args);
	va_end(args);
}

/* ----- interrupt controller ----- */

void psx_irq_refresh(running_machine *machine)
{
	psx_core_state *s = psx_core(machine);
	// The line is a level that follows both registers, so a change to either has to be followed by
	// this call.
	cpu_queue_input_line(s->maincpu, 0, (s->m_n_irqdata & s->m_n_irqmask) != 0 ? ASSERT_LINE : CLEAR_LINE);
}

void psx_irq_set(running_machine *machine, uint32_t bits)
{
	psx_log(machine, 2, "psx_irq_set %08x\n", bits);
	psx_core(machine)->m_n_irqdata |= bits;
	psx_irq_refresh(machine);
}

void psx_irq_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	running_machine *machine = space->machine;
	psx_core_state *s = psx_core(machine);
	switch (offset)
	{
		case 0:
			// A 0 bit acknowledges: in a full-width write, pending 0x09 with mask 0x09 and data
			// 0xfffffff7 leaves 0x01. Pending bits outside the interrupt mask are dropped as well.
			s->m_n_irqdata = (s->m_n_irqdata & ~mem_mask) | (s->m_n_irqdata & s->m_n_irqmask & data);
			break;
		case 1:
			s->m_n_irqmask = (s->m_n_irqmask & ~mem_mask) | data;
			if (s->m_n_irqmask & 0xfffff802)
				psx_log(machine, 0, "psx_irq_w( %08x, %08x, %08x ) unknown irq\n", offset, data, mem_mask);
			break;
		default:
			psx_log(machine, 0, "psx_irq_w( %08x, %08x, %08x ) unknown register\n", offset, data, mem_mask);
			return;
	}
	psx_irq_refresh(machine);
}

uint32_t psx_irq_r(address_space *space, offs_t offset, uint32_t)
{
	psx_core_state *s = psx_core(space->machine);
	switch (offset)
	{
		case 0: return s->m_n_irqdata;
		case 1: return s->m_n_irqmask;
	}
	psx_log(space->machine, 0, "psx_irq_r unknown register %d\n", int(offset));
	return 0;
}

/* ----- root counters ----- */

void psx_counter_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	running_machine *machine = space->machine;
	psx_core_state *s = psx_core(machine);
	// Each counter has four slots: offset 6 is slot 2, the target, of counter 1.
	const int n = int(offset / 4);
	// the range has a fourth slot with no counter behind it
	if (n >= PSX_ROOT_COUNTERS || offset % 4 == 3)
	{
		psx_log(machine, 0, "psx_counter_w( %08x, %08x, %08x ) unknown register\n", offset, data, mem_mask);
		return;
	}
	psx_log(machine, 2, "psx_counter_w ( %08x, %08x, %08x )\n", offset, data, mem_mask);
	const uint16_t value = uint16_t(data);
	switch (offset % 4)
	{
		case 0:
			s->m_p_n_root_count[n] = value;
			s->m_p_n_root_start[n] = counter_now(s);
			break;
		case 1:
			// The count is taken under the old mode first, because the new one may change the
			// divider or the stop bit. Time is then measured afresh from this write.
			s->m_p_n_root_count[n] = root_counter_value(s, n);
			s->m_p_n_root_mode[n] = value;
			s->m_p_n_root_start[n] = counter_now(s);
			if (value & 0x0004)
				s->m_p_n_root_count[n] = 0;
			break;
		case 2:
			s->m_p_n_root_target[n] = value;
			break;
	}
	root_counter_rearm(s, n);
}

uint32_t psx_counter_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	psx_core_state *s = psx_core(space->machine);
	const int n = int(offset / 4);
	if (n >= PSX_ROOT_COUNTERS || offset % 4 == 3)
	{
		psx_log(space->machine, 0, "psx_counter_r( %08x, %08x ) unknown register\n", offset, mem_mask);
		return 0;
	}
	switch (offset % 4)
	{
		case 0: return root_counter_value(s, n);
		case 1: return s->m_p_n_root_mode[n];
		default: return s->m_p_n_root_target[n];
	}
}

uint32_t psx_com_delay_r(address_space *space, offs_t offset, uint32_t)
{
	psx_log(space->machine, 1, "psx_com_delay_r( %08x )\n", offset);
	return psx_core(space->machine)->com_delay;
}

void psx_com_delay_w(address_space *space, offs_t, uint32_t data, uint32_t mem_mask)
{
	psx_core_state *s = psx_core(space->machine);
	s->com_delay = (s->com_delay & ~mem_mask) | (data & mem_mask);
	psx_log(space->machine, 1, "psx_com_delay_w( %08x %08x )\n", data, mem_mask);
}

/* ----- DMA registers ----- */

void psx_dma_set_read_handler(int channel, psx_dma_routine_fn routine)
{
	// Other channel numbers are ignored. Handlers have to be set after psx_common_init, which
	// empties both tables.
	if (channel >= 0 && channel < PSX_DMA_CHANNELS)
		dma_read_routine[channel] = routine;
}

void psx_dma_set_write_handler(int channel, psx_dma_routine_fn routine)
{
	if (channel >= 0 && channel < PSX_DMA_CHANNELS)
		dma_write_routine[channel] = routine;
}

void psx_dma_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	running_machine *machine = space->machine;
	psx_core_state *s = psx_core(machine);
	const int n = int(offset / 4);
	if (n < PSX_DMA_CHANNELS)
	{
		switch (offset % 4)
		{
			case 0:
				s->m_p_n_dmabase[n] = data;
				break;
			case 1:
				s->m_p_n_dmablockcontrol[n] = data;
				break;
			case 2:
				// Stored before the start, because completion tests and clears it in the register.
				// A channel starts when bit 24 and its own enable in the DPCP are set, bit 4 * 2 +
				// 3 = 11 for channel 2.
				s->m_p_n_dmachannelcontrol[n] = data;
				if ((data & 0x01000000) && (s->m_n_dpcp & (1u << (4 * n + 3))))
					dma_start(machine, s, n, data);
				else if (data != 0)
					psx_log(machine, 1, "psx_dma_w( %04x, %08x, %08x ) channel not enabled\n", offset, data, mem_mask);
				break;
			default:
				psx_log(machine, 1, "psx_dma_w( %04x, %08x, %08x ) Unknown dma channel register\n", offset, data,
				        mem_mask);
				break;
		}
		return;
	}
	switch (offset % 4)
	{
		case 0:
			s->m_n_dpcp = (s->m_n_dpcp & ~mem_mask) | data;
			break;
		case 1: {
			const uint32_t old = s->m_n_dicr;
			// Writing 1 clears a flag: old 0x84840000 with data 0x04840000 gives 0x80840000, and
			// the update below then drops bit 31.
			const uint32_t written = (old & 0x80000000) | (data & 0x00ffffff) | ((old & ~data) & 0x7f000000);
			s->m_n_dicr = (old & ~mem_mask) | (written & mem_mask);
			dma_interrupt_update(machine);
			break;
		}
		default:
			psx_log(machine, 0, "psx_dma_w( %04x, %08x, %08x ) Unknown dma control register\n", offset, data, mem_mask);
			break;
	}
}

uint32_t psx_dma_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	psx_core_state *s = psx_core(space->machine);
	const int n = int(offset / 4);
	if (n < PSX_DMA_CHANNELS)
	{
		switch (offset % 4)
		{
			case 0: return s->m_p_n_dmabase[n];
			case 1: return s->m_p_n_dmablockcontrol[n];
			case 2: return s->m_p_n_dmachannelcontrol[n];
		}
		psx_log(space->machine, 0, "psx_dma_r( %08x, %08x ) Unknown dma channel register\n", offset, mem_mask);
		return 0;
	}
	switch (offset % 4)
	{
		case 0: return s->m_n_dpcp;
		case 1: return s->m_n_dicr;
	}
	psx_log(space->machine, 0, "psx_dma_r( %08x, %08x ) Unknown dma control register\n", offset, mem_mask);
	return 0;
}

/* ----- life cycle ----- */

void psx_common_init(running_machine *machine)
{
	psx_core_state *s = psx_core(machine);
	s->maincpu = machine_find_device(machine, "maincpu");
	for (int n = 0; n < PSX_DMA_CHANNELS; n++)
	{
		s->dma_timer[n] = timer_alloc(machine, dma_finished_callback, machine, __FILE__, __LINE__, "dma_finished_callback");
		dma_read_routine[n] = nullptr;
		dma_write_routine[n] = nullptr;
	}
	for (int n = 0; n < PSX_ROOT_COUNTERS; n++)
	{
		s->root_timer[n] = timer_alloc(machine, root_finished, nullptr, __FILE__, __LINE__, "root_finished");
		// root_finished uses the parameter as an array index, so its range is limited to the
		// existing counters.
		timer_state_require_param(s->root_timer[n], 0, PSX_ROOT_COUNTERS - 1, "the psx root counter timer's counter");
	}
	psx_sio_init(machine);
	psx_mdec_init(machine);
	psx_dma_set_read_handler(1, mdec1_read);
	psx_dma_set_write_handler(0, mdec0_write);
	psx_dma_set_read_handler(2, gpu_dma<psx_gpu_dma_read>);
	psx_dma_set_write_handler(2, gpu_dma<psx_gpu_dma_write>);

	auto save = [machine](const char *name, void *data, uint32_t size, uint32_t count) {
		state_register_entry(machine, "globals", nullptr, 0, name, data, size, count, __FILE__, __LINE__);
	};
#define PSX_SAVE(field) save(#field, &s->field, sizeof(s->field), 1)
#define PSX_SAVE_ARRAY(field) save(#field, s->field, sizeof(s->field[0]), sizeof(s->field) / sizeof(s->field[0]))
	PSX_SAVE(m_n_irqdata);
	PSX_SAVE(m_n_irqmask);
	PSX_SAVE_ARRAY(m_p_n_dmabase);
	PSX_SAVE_ARRAY(m_p_n_dmablockcontrol);
	PSX_SAVE_ARRAY(m_p_n_dmachannelcontrol);
	PSX_SAVE_ARRAY(m_p_n_dma_ticks);
	PSX_SAVE(m_n_gpu_block_left);
	PSX_SAVE_ARRAY(m_p_b_dma_running);
	PSX_SAVE(m_n_dpcp);
	PSX_SAVE(m_n_dicr);
	PSX_SAVE_ARRAY(m_p_n_root_count);
	PSX_SAVE_ARRAY(m_p_n_root_mode);
	PSX_SAVE_ARRAY(m_p_n_root_target);
	PSX_SAVE_ARRAY(m_p_n_root_start);
#undef PSX_SAVE_ARRAY
#undef PSX_SAVE
	psx_sio_state_register(machine);
	psx_mdec_state_register(machine);
	state_register_postload_callback(machine, psx_postload, nullptr);
}

void psx_common_reset(running_machine *machine)
{
	psx_core_state *s = psx_core(machine);
	s->m_n_irqdata = 0;
	s->m_n_irqmask = 0;
	s->m_n_dpcp = 0;
	s->m_n_dicr = 0;
	// Together with stopping the timers below, this keeps a transfer begun before the reset from
	// going on after it.
	s->m_n_gpu_block_left = 0;
	psx_mdec_reset(machine);
	for (int n = 0; n < PSX_DMA_CHANNELS; n++)
		dma_timer_stop(s, n);
	psx_sio_reset(machine);
	psx_gpu_reset(machine);
}

void psx_state_reload(running_machine *machine)
{
	psx_core_state *s = psx_core(machine);
	psx_irq_refresh(machine);
	// A running channel gets its full recorded length again, not the part that was left when the
	// state was saved. The counter timers are worked out anew from the restored counts, modes and
	// targets.
	for (int n = 0; n < PSX_DMA_CHANNELS; n++)
		if (s->m_p_b_dma_running[n])
			dma_timer_start(s, n, s->m_p_n_dma_ticks[n]);
		else
			dma_timer_stop(s, n);
	for (int n = 0; n < PSX_ROOT_COUNTERS; n++)
		root_counter_rearm(s, n);
	psx_sio_postload(machine);
	psx_mdec_postload(machine);
}
