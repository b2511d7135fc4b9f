// drcfe.cpp - the recompiler front end.
#include "emu/cpu/drcfe.h"

#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/respool.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns guest code around a PC into a list of instruction descriptions. drcfe_describe_code first
// walks the code from the start and from branch targets kept on a small stack, filling an array
// indexed by address. build_sequences then reads that array in address order, marks where
// sequences end, works out the needed registers backwards and links the kept descriptions.
// Descriptions move between the live list and a free list, so a result lasts until the next
// drcfe_describe_code or drcfe_exit. The array must be all null between calls, which
// build_sequences sees to.
inline bool is_branch(const opcode_desc *desc) { return (desc->flags & DESCFLAG_IS_BRANCH) != 0; }

// A description and its delay slots go back to the free list.
void release_description(drcfe_state *drcfe, opcode_desc *desc)
{
	opcode_desc *slot = desc->delay;
	while (slot != nullptr)
	{
		// Releasing a slot overwrites its next link with the free list's, so the following slot is
		// fetched first.
		opcode_desc *next = slot->next;
		release_description(drcfe, slot);
		slot = next;
	}
	desc->next = drcfe->descfree;
	drcfe->descfree = desc;
}

// A delay slot's own delay slots are not described: a branch in a slot gets
// an empty delay list, so a run of branches each in the slot of the one
// before (code the chips reject) costs one level, not one per branch.
opcode_desc *describe_one(drcfe_state *drcfe, uint32_t curpc, const opcode_desc *prevdesc, bool in_slot = false)
{
	opcode_desc *desc = drcfe->descfree;
	if (desc != nullptr)
		drcfe->descfree = desc->next;
	else
		desc = resource_pool_alloc<opcode_desc>(drcfe->device->machine, __FILE__, __LINE__);
	std::memset(static_cast<void *>(desc), 0, sizeof(*desc));
	desc->pc = curpc;
	desc->physpc = curpc;
	desc->targetpc = DRCFE_UNKNOWN_TARGET;

	if (!drcfe->describe(drcfe->param, desc, prevdesc))
	{
		desc->flags |= DESCFLAG_WILL_CAUSE_EXCEPTION | DESCFLAG_INVALID_OPCODE;
		return desc;
	}

	// The first instruction of a page, or one crossing into the next.
	if (drcfe->pageshift != 0 && (((curpc - 1) ^ (curpc + desc->length - 1)) >> drcfe->pageshift) != 0)
		desc->flags |= DESCFLAG_VALIDATE_TRANSLATION | DESCFLAG_CAN_CAUSE_EXCEPTION;

	if (is_branch(desc) && desc->delayslots > 0 && !in_slot)
	{
		opcode_desc *prev = desc;
		opcode_desc **tailptr = &desc->delay;
		for (int slotnum = 0; slotnum < desc->delayslots; slotnum++)
		{
			// Slots lie end to end after the branch: a 4-byte branch at 0x100 has its first slot
			// at 0x104, and each slot is described with the instruction before it as prevdesc.
			opcode_desc *slot = describe_one(drcfe, prev->pc + prev->length, prev, true);
			*tailptr = slot;
			tailptr = &slot->next;
			slot->flags |= DESCFLAG_IN_DELAY_SLOT;
			slot->branch = desc;
			slot->prev = prev;
			prev = slot;
			if (slot->flags & DESCFLAG_PAGE_FAULT)
				break;
		}
	}
	return desc;
}

void accumulate_liveness(opcode_desc *desc, uint32_t *reqmask)
{
	if (desc->delay != nullptr)
		accumulate_liveness(desc->delay, reqmask);
	// What runs at the target is not examined, so every register counts as needed before a branch.
	if (is_branch(desc))
		for (int w = 0; w < 4; w++)
			reqmask[w] = ~0u;
	for (int w = 0; w < 4; w++)
	{
		// With reqmask 0110, regout 0010 and regin 1000 (binary), regreq becomes 0010 and the mask
		// passed on to the earlier instruction 1100: the written register is satisfied here, the
		// one read is now needed.
		desc->regreq[w] = reqmask[w] & desc->regout[w];
		reqmask[w] = (reqmask[w] & ~desc->regout[w]) | desc->regin[w];
	}
}

// Cuts the slots of [start, end) into sequences and appends the kept
// descriptions at *tailptr; returns the new tail.
opcode_desc **build_sequences(drcfe_state *drcfe, uint32_t lowpc, uint32_t start, uint64_t end, uint32_t endflag,
                              opcode_desc **tailptr)
{
	opcode_desc **array = drcfe->desc_array;
	const uint32_t first = start - lowpc, last = uint32_t(end - lowpc);
	opcode_desc *prev = nullptr;
	uint32_t seqcount = 0, skipsleft = 0;
	bool seqopen = false;
	uint32_t seqstart = 0;

	for (uint32_t index = first; index < last; index++)
	{
		opcode_desc *desc = array[index];
		if (desc == nullptr)
			continue;

		// The instruction that runs next, past the ones this one skips.
		auto lookup = [&](uint32_t pc) -> opcode_desc * {
			const uint32_t i = pc - lowpc;
			return (pc >= start && pc < end && i >= first && i < last) ? array[i] : nullptr;
		};
		uint32_t nextpc = desc->pc + desc->length;
		opcode_desc *next = lookup(nextpc);
		for (int skip = 0; skip < desc->skipslots && next != nullptr; skip++)
		{
			nextpc = next->pc + next->length;
			next = lookup(nextpc);
		}

		if (!seqopen && skipsleft == 0)
		{
			seqopen = true;
			seqstart = index;
			desc->flags |= DESCFLAG_VALIDATE_TRANSLATION | DESCFLAG_CAN_CAUSE_EXCEPTION;
		}

		if (next == nullptr)
		{
			desc->flags |= DESCFLAG_END_SEQUENCE;
			// Code below the start PC gets the return flag only when it runs exactly into the
			// start; if it steps over it or stops at a gap, the flag is left off.
			if (endflag != DESCFLAG_RETURN_TO_START || nextpc == end)
				desc->flags |= endflag;
		}
		else
		{
			opcode_desc *following = nullptr;
			for (uint32_t i = index + 1; i < last && following == nullptr; i++)
				following = array[i];
			// A sequence must be straight in address order, so it also ends where the next
			// described entry is not the instruction that runs next, for instance before skipped
			// instructions or in overlapping code.
			if (following != next || (next->flags & DESCFLAG_BRANCH_TARGET))
				desc->flags |= DESCFLAG_END_SEQUENCE;
		}

		if (++seqcount >= drcfe->max_sequence)
			desc->flags |= DESCFLAG_END_SEQUENCE;

		if (desc->flags & DESCFLAG_END_SEQUENCE)
		{
			seqcount = 0;
			if (seqopen)
			{
				// Everything is taken as needed after the sequence, since what follows it is not
				// examined here.
				uint32_t reqmask[4] = { ~0u, ~0u, ~0u, ~0u };
				for (uint32_t i = index + 1; i-- > seqstart;)
					if (array[i] != nullptr)
						accumulate_liveness(array[i], reqmask);
				seqopen = false;
			}
		}

		// A skipped instruction that is also a branch target can still be reached by a jump, so it
		// is kept.
		if (skipsleft != 0 && (desc->flags & DESCFLAG_BRANCH_TARGET))
			skipsleft = 0;

		if (skipsleft == 0)
		{
			desc->prev = prev;
			prev = desc;
			*tailptr = desc;
			tailptr = &desc->next;
		}
		else
			release_description(drcfe, desc);

		if (desc->skipslots != 0)
			skipsleft = desc->skipslots;
		else if (skipsleft != 0)
			skipsleft--;
	}

	// The descriptions are recycled later, and drcfe_describe_code takes a non-null entry as
	// already described.
	for (uint32_t index = first; index < last; index++)
		array[index] = nullptr;
	return tailptr;
}

} // namespace

drcfe_state *drcfe_init(running_device *device, const drcfe_config *config, void *param)
{
	running_machine *machine = device->machine;
	drcfe_state *drcfe = resource_pool_alloc_clear<drcfe_state>(machine, __FILE__, __LINE__);
	drcfe->window_start = config->window_start;
	drcfe->window_end = config->window_end;
	drcfe->max_sequence = config->max_sequence;
	drcfe->describe = config->describe;
	drcfe->param = param;
	drcfe->device = device;
	drcfe->pageshift =
		uint8_t(device_config_get_info_int(device->baseconfig, CPUINFO_PAGE_SHIFT + ADDRESS_SPACE_PROGRAM));
	drcfe->desc_array_size = config->window_start + config->window_end + 2;
	try
	{
		drcfe->desc_array = resource_pool_alloc_array_clear<opcode_desc *>(machine, drcfe->desc_array_size, __FILE__,
		                                                                    __LINE__);
	}
	catch (...)
	{
		resource_pool_remove(machine, drcfe);
		throw;
	}
	return drcfe;
}

void drcfe_exit(drcfe_state *drcfe)
{
	running_machine *machine = drcfe->device->machine;
	// Emptying the live list into the free list also flattens the delay lists, so the loop after
	// this one finds the slots as well.
	while (opcode_desc *desc = drcfe->desclive)
	{
		drcfe->desclive = desc->next;
		release_description(drcfe, desc);
	}
	while (opcode_desc *desc = drcfe->descfree)
	{
		drcfe->descfree = desc->next;
		resource_pool_remove(machine, desc);
	}
	resource_pool_remove(machine, drcfe->desc_array);
	resource_pool_remove(machine, drcfe);
}

const opcode_desc *drcfe_describe_code(drcfe_state *drcfe, uint32_t startpc)
{
	// The window stops at address 0: with a start of 0x100 and 0x200 bytes allowed before it,
	// minpc is 0.
	const uint32_t minpc = startpc - (drcfe->window_start < startpc ? drcfe->window_start : startpc);
	// The window stops below the top of the address space, but always holds
	// the start: a run at 0xFFFFFFFF described nothing and compiled forever.
	const uint64_t maxpc = std::max<uint64_t>(
		startpc + (drcfe->window_end < 0xffffffffu - startpc ? drcfe->window_end : 0xffffffffu - startpc),
		uint64_t(startpc) + 1);
	opcode_desc **array = drcfe->desc_array;

	while (opcode_desc *desc = drcfe->desclive)
	{
		drcfe->desclive = desc->next;
		release_description(drcfe, desc);
	}

	struct pc_stack_entry
	{
		uint32_t targetpc;
		uint32_t srcpc;
	};
	pc_stack_entry pcstack[DRCFE_MAX_BRANCH_TARGETS];
	int depth = 0;
	pcstack[depth++] = { startpc, 0 };

	while (depth > 0)
	{
		const pc_stack_entry entry = pcstack[--depth];
		const uint32_t target = entry.targetpc;

		if (target >= minpc && target < maxpc && array[target - minpc] != nullptr)
		{
			opcode_desc *desc = array[target - minpc];
			desc->flags |= DESCFLAG_BRANCH_TARGET;
			if (drcfe->pageshift != 0 && ((desc->pc ^ entry.srcpc) >> drcfe->pageshift) != 0)
				desc->flags |= DESCFLAG_VALIDATE_TRANSLATION | DESCFLAG_CAN_CAUSE_EXCEPTION;
			continue;
		}

		const opcode_desc *prev = nullptr;
		// The walk stops on code already described. This also ends it after a refused instruction
		// whose length stayed 0, because its own entry has just been filled.
		for (uint32_t curpc = target; curpc >= minpc && curpc < maxpc && array[curpc - minpc] == nullptr;)
		{
			opcode_desc *desc = describe_one(drcfe, curpc, prev);
			array[curpc - minpc] = desc;
			if (curpc == target)
				desc->flags |= DESCFLAG_BRANCH_TARGET;
			if (desc->flags & DESCFLAG_PAGE_FAULT)
				break;
			if (curpc == startpc && drcfe->pageshift != 0)
				desc->flags |= DESCFLAG_VALIDATE_TRANSLATION | DESCFLAG_CAN_CAUSE_EXCEPTION;
			// With the stack full the target is not queued, and the branch goes without
			// DESCFLAG_INTRABLOCK_BRANCH.
			if (is_branch(desc) && desc->targetpc >= minpc && desc->targetpc < maxpc &&
			    depth < DRCFE_MAX_BRANCH_TARGETS)
			{
				desc->flags |= DESCFLAG_INTRABLOCK_BRANCH;
				pcstack[depth++] = { desc->targetpc, curpc };
			}
			if (desc->flags & DESCFLAG_END_SEQUENCE)
				break;
			prev = desc;
			curpc += desc->length;
		}
	}

	opcode_desc **tailptr = &drcfe->desclive;
	// The part from the PC goes first so that the list starts with startpc itself; minpc stays the
	// array's origin for both parts.
	tailptr = build_sequences(drcfe, minpc, startpc, maxpc, DESCFLAG_REDISPATCH, tailptr);
	tailptr = build_sequences(drcfe, minpc, minpc, startpc, DESCFLAG_RETURN_TO_START, tailptr);
	*tailptr = nullptr;
	return drcfe->desclive;
}
