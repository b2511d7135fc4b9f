// Dreamcast Maple bus: the DMA walks its command table on the bus's time,
// each frame answered as a standard controller on every port.
#include "drux/machine/dc.h"

#include "emu/cpu/sh4/sh4.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The controller's device-information block.
struct device_info
{
	uint8_t bytes[112];
};

// Builds the 112 bytes at compile time: 8 leading bytes, 0xFF at 16, the name in 18-47, the
// licence in 48-107 and four last bytes at 108. Both texts are padded with spaces and carry no
// terminator, hence the sizeof less one.
constexpr device_info make_device_info()
{
	device_info d{};
	const uint8_t head[8] = { 0x00, 0x00, 0x00, 0x01, 0x00, 0x0F, 0x06, 0xFE };
	for (int i = 0; i < 8; i++)
		d.bytes[i] = head[i];
	d.bytes[16] = 0xFF;
	const char name[] = "Dreamcast Controller";
	const char licence[] = "Produced By or Under License From SEGA ENTERPRISES,LTD.";
	for (int i = 0; i < 30; i++)
		d.bytes[18 + i] = i < int(sizeof name) - 1 ? uint8_t(name[i]) : uint8_t(' ');
	for (int i = 0; i < 60; i++)
		d.bytes[48 + i] = i < int(sizeof licence) - 1 ? uint8_t(licence[i]) : uint8_t(' ');
	const uint8_t power[4] = { 0xAE, 0x01, 0xF4, 0x01 };
	for (int i = 0; i < 4; i++)
		d.bytes[108 + i] = power[i];
	return d;
}

constexpr device_info controller_info = make_device_info();
const char version_text[81] = "Version 1.010,1998/09/28,315-6211-AB   ,Analog Module : The 4th Edition.5/8  +DF";
// The all-status reply copies exactly 80 bytes of the text, so an edit that changes its length
// must fail to build.
static_assert(sizeof version_text == 81, "80 bytes of version text");

running_device *maincpu_of(running_machine *machine)
{
	return machine != nullptr ? machine_find_device(machine, "maincpu") : nullptr;
}

// Direction 0 reads count words from address into the buffer; any other value writes the buffer
// out to address.
void transfer(running_device *cpu, uint32_t address, uint32_t *words, uint32_t count, int direction)
{
	sh4_ddt_request q{};
	q.channel = -1;
	q.mode = -1;
	q.size = 4;
	q.length = count;
	q.buffer = words;
	q.direction = direction;
	if (direction == 0)
		q.source = address;
	else
		q.destination = address;
	sh4_dma_data_transfer(cpu, &q);
}

// The walk moves 512 words of the bus in 200 us (a word in 390.625 ns), a
// slice at a time; a table no longer than that (every frame of an ordinary
// poll of the four ports) is walked at the start and ends 200 us later, as
// its whole time. A table without its end flag is walked on at that rate
// for as long as its entries name commands.
constexpr uint32_t MAPLE_SLICE_WORDS = 512;
constexpr attoseconds_t MAPLE_WORD = 200 * (ATTOSECONDS_PER_SECOND / 1000000) / MAPLE_SLICE_WORDS;

// Walks entries while their words fit in *units (at least one entry).
bool maple_step(running_machine *machine, void *, uint32_t *units)
{
	// The walk's position is kept in maple_dma, not in locals, so each slice goes on from the
	// entry where the last one stopped.
	dc_maple_dma_state &j = dcsys.maple_dma;
	running_device *cpu = maincpu_of(machine);
	const uint32_t budget = *units;
	uint32_t used = 0;
	bool end = cpu == nullptr;
	while (!end)
	{
		const uint32_t cursor = j.cursor;
		uint32_t entry[4] = {};
		transfer(cpu, cursor, entry, 3, 0);
		const uint32_t instruction = entry[0], destination = entry[1];
		// An instruction of 0x80020001 is the last entry, for port 2, pattern 0, with a length of
		// 1.
		const uint32_t port = (instruction >> 16) & 3, pattern = (instruction >> 8) & 7, length = instruction & 0xFF;
		const uint32_t command = entry[2] & 0xFF;
		end = (instruction & 0x80000000u) != 0;
		const bool condition = pattern == 0 && command == 9;
		uint32_t count = 0;
		// Entries with a pattern other than 0 are not answered as a controller: their own three
		// words are written back to the destination.
		if (pattern != 0)
			count = 3;
		else
			switch (command)
			{
				case 1: count = 28; break;
				case 2: count = 132; break;
				case 3: count = 1; break;
				case 9: count = 3; break;
				// An unknown command ends the walk with no reply written.
				default: end = true; break;
			}
		// The cost is the words moved: three of the entry, the reply, and one more read for a
		// condition request, so that one costs 3 + 1 + 3 = 7.
		const uint32_t cost = 3 + (condition ? 1 : 0) + count;
		// The entry is put off whole: nothing has been written and the cursor still points at it,
		// so end is cleared for the next slice to take it up. The test on used lets a first entry
		// through even if it is over budget, without which the walk could stall.
		if (used != 0 && used + cost > budget)
		{
			end = false;
			break;
		}
		uint32_t reply[132] = {};
		if (pattern != 0)
			std::memcpy(reply, entry, 12);
		else
			switch (command)
			{
				case 1:   // device request
					reply[0] = 5;
					std::memcpy(&reply[1], controller_info.bytes, sizeof controller_info.bytes);
					break;
				case 2:   // all-status request
					reply[0] = 6;
					std::memcpy(&reply[1], controller_info.bytes, sizeof controller_info.bytes);
					std::memcpy(&reply[29], version_text, 80);
					break;
				case 3:   // reset
					reply[0] = port != 0 ? 0xFFFFFFFFu : instruction;
					break;
				case 9:   // get condition
				{
					transfer(cpu, cursor + 12, &entry[3], 1, 0);
					char tag[8];
					std::snprintf(tag, sizeof tag, "P%dL", int(port + 1));
					const uint32_t low = input_port_read(machine, tag) & 0xFF;
					std::snprintf(tag, sizeof tag, "P%dH", int(port + 1));
					const uint32_t high = input_port_read(machine, tag) & 0xFF;
					reply[0] = 8;
					reply[1] = entry[3];
					reply[2] = 0xFFFF0000u | (high << 8) | low;
					// The two port bytes share one word: low 0xFF and high 0xFB give 0xFFFFFBFF.
					break;
				}
				default:
					break;
			}
		if (count != 0)
			transfer(cpu, destination, reply, count, 1);
		used += cost;
		// The length field counts the words after the command word, so a length of 1 moves on 16
		// bytes.
		j.cursor = cursor + 12 + 4 * length;
		if (used >= budget)
			break;
	}
	j.words += used;
	// a short table takes the whole 200 us
	if (end && j.words < MAPLE_SLICE_WORDS && used < budget)
	{
		// Four condition requests use 28 words; 484 more are charged so that the job ends at 512.
		const uint32_t pad = std::min(MAPLE_SLICE_WORDS - j.words, budget - used);
		used += pad;
		j.words += pad;
	}
	*units = used;
	return end;
}

void maple_done(running_machine *machine, void *)
{
	maple_dma_irq(machine, nullptr, 0);
}

void maple_dma(running_machine *machine)
{
	dc_maple_dma_state &j = dcsys.maple_dma;
	if (j.job.timer == nullptr)
	{
		logerror_once(dcsys.said, DC_SAID_MAPLE_NO_START, "MAPLE: DMA on a machine without the bus's start\n");
		return;
	}
	j.cursor = dc_maple_regs[SB_MDSTAR];
	j.words = 0;
	devjob_start(&j.job);
}

} // namespace

uint64_t dc_maple_r(address_space *space, offs_t offset, uint64_t mem_mask)
{
	return dc_bus_read(space, offset, mem_mask, dc_maple_regs, 0x40);
}

void dc_maple_w(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	const dc_bus_access a = dc_bus_decode(space, offset, data, mem_mask, 0x40);
	running_machine *machine = a.machine;
	const uint32_t reg = a.reg, value = a.value;
	const uint32_t old = dc_maple_regs[reg];
	dc_maple_regs[reg] = value;
	switch (reg)
	{
		case SB_MDTSEL:
			if (value & 1)
				logerror_once(dcsys.said, DC_SAID_MAPLE_TRIGGER, "MAPLE: hardware trigger not supported yet\n");
			break;
		case SB_MDST:
			// The written value never lands as such: a write cannot cancel a running DMA, and a
			// start needs the register idle, the bus enabled and the software trigger selected.
			// The bit then reads 1 until maple_dma_irq clears it.
			dc_maple_regs[reg] = old;
			if ((old & 1) == 0 && (value & 1) && (dc_maple_regs[SB_MDEN] & 1) && (dc_maple_regs[SB_MDTSEL] & 1) == 0)
			{
				dc_maple_regs[reg] = 1;
				maple_dma(machine);
			}
			break;
		default:
			break;
	}
}

void dc_maple_start(running_machine *machine)
{
	dc_maple_dma_state &j = dcsys.maple_dma;
	devjob_init(machine, &j.job, "dc_maple_dma", maple_step, maple_done, nullptr, MAPLE_WORD, MAPLE_SLICE_WORDS);
	state_register_entry(machine, "globals", nullptr, 0, "maple_dma.cursor", &j.cursor, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "maple_dma.words", &j.words, 4, 1, __FILE__, __LINE__);
}

void maple_dma_irq(running_machine *machine, void *, int32_t)
{
	// The status bit and the cleared start bit are in place before the interrupt lines are worked
	// out again.
	dc_sysctrl_regs[SB_ISTNRM] |= 1u << IST_DMA_MAPLE;
	dc_maple_regs[SB_MDST] = 0;
	dc_update_interrupts(machine);
}
