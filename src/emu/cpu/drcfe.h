// drcfe.h - the recompiler front end: describes the guest code around a PC.
//
// A core's describe callback fills one description per instruction; the
// front end walks the code from the PC and from every branch target inside
// a window around it, then cuts the described code into sequences and works
// out which written registers a later instruction still needs. The result
// is a list: the part from the PC onward, then the part before it.
//
// A branch's delay slots are described into its delay list; a branch that
// is itself in a delay slot gets none, so the description stays one level
// deep whatever the code.
//
// The description flags are this header's: the front end reads only the
// branch, page-fault and end-of-sequence bits the core sets. Bits 0x20, 0x40
// and 0x800 are the cores' to name, and no front-end code reads 0x80000,
// whose meaning each core gives itself.
#pragma once

#include <cstdint>

class running_device;

#define DESCFLAG_UNCONDITIONAL_BRANCH 0x00000001   // core
#define DESCFLAG_CONDITIONAL_BRANCH   0x00000002   // core
#define DESCFLAG_BRANCH_TARGET        0x00000004   // front end: a sequence ends before it
#define DESCFLAG_IN_DELAY_SLOT        0x00000008   // front end: a slot of the branch in .branch
#define DESCFLAG_INTRABLOCK_BRANCH    0x00000010   // front end: the target was described too
#define DESCFLAG_CAN_CAUSE_EXCEPTION  0x00000080   // core, front end
#define DESCFLAG_WILL_CAUSE_EXCEPTION 0x00000100   // core, front end
#define DESCFLAG_PRIVILEGED           0x00000200   // core
#define DESCFLAG_VALIDATE_TRANSLATION 0x00000400   // core, front end
#define DESCFLAG_PAGE_FAULT           0x00001000   // core: the walk stops here
#define DESCFLAG_UNMAPPED             0x00002000   // core
#define DESCFLAG_INVALID_OPCODE       0x00004000   // front end: the callback refused it
#define DESCFLAG_VIRTUAL_NOOP         0x00008000   // core
#define DESCFLAG_REDISPATCH           0x00010000   // front end: continue through the hash table
#define DESCFLAG_RETURN_TO_START      0x00020000   // front end: continue at the requested PC
#define DESCFLAG_END_SEQUENCE         0x00040000   // core, front end
#define DESCFLAG_CAN_CHANGE_MODES     0x00080000   // core
#define DESCFLAG_READS_MEMORY         0x00100000   // core
#define DESCFLAG_WRITES_MEMORY        0x00200000   // core

#define DESCFLAG_IS_BRANCH (DESCFLAG_UNCONDITIONAL_BRANCH | DESCFLAG_CONDITIONAL_BRANCH)

#define DRCFE_MAX_BRANCH_TARGETS 100
#define DRCFE_UNKNOWN_TARGET 0xffffffffu

struct opcode_desc
{
	opcode_desc *next;     // next of the list; for delay slots, the next slot
	opcode_desc *prev;
	opcode_desc *branch;   // of a delay slot: its branch
	opcode_desc *delay;    // of a branch: its first delay slot
	uint32_t     pc;
	uint32_t     physpc;
	uint32_t     targetpc; // DRCFE_UNKNOWN_TARGET when not known
	union
	{
		uint8_t  b[16];
		uint16_t h[8];
		uint32_t w[4];
		uint64_t d[2];
	} opptr;
	uint8_t      length;
	uint8_t      delayslots;
	uint8_t      skipslots;
	uint32_t     flags;
	uint32_t     cycles;
	uint32_t     regin[4];
	uint32_t     regout[4];
	uint32_t     regreq[4];  // written registers whose value is needed afterwards
};
typedef opcode_desc _opcode_desc;

// Fills the description of the instruction at desc->pc; nonzero when valid.
typedef int (*drcfe_describe_func)(void *param, opcode_desc *desc, const opcode_desc *prev);

struct drcfe_config
{
	uint32_t            window_start;   // bytes before the PC that may be described
	uint32_t            window_end;     // bytes after it
	uint32_t            max_sequence;   // instructions
	drcfe_describe_func describe;
};

struct drcfe_state
{
	uint32_t            window_start;
	uint32_t            window_end;
	uint32_t            max_sequence;
	drcfe_describe_func describe;
	void *              param;
	running_device *    device;
	uint8_t             pageshift;      // 0: no paging
	opcode_desc *       desclive;       // the last result
	opcode_desc *       descfree;
	opcode_desc **      desc_array;     // window_start + window_end + 2 slots
	uint32_t            desc_array_size;
};

// In the machine's pool; the page shift comes from the device's
// configuration.
drcfe_state *drcfe_init(running_device *device, const drcfe_config *config, void *param);
void drcfe_exit(drcfe_state *drcfe);
// The description of pc, first of the new list. The previous list is
// recycled.
const opcode_desc *drcfe_describe_code(drcfe_state *drcfe, uint32_t startpc);
