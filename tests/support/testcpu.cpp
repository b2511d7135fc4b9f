// testcpu.cpp - a tiny CPU core for scheduler and CPU-device tests.
//
// It reaches memory the way every core does: opcodes through the program
// space's direct region (decrypted form), their arguments through the raw
// form, data through the space's accessors for its bus (8-bit, little
// endian). Registers stay in the context, where handlers called mid-instruction
// (OUT, a mapped write) see them.
#include "testcpu.h"

#include "emu/emucore.h"
#include "emu/memdirect.h"
#include "emu/memory.h"

#include <cstddef>
#include <cstring>

// Null until a test sets it, as it has static storage. One hook serves all TestCPUs, and the
// device argument tells them apart. It stays set until it is changed, so a test that installs a
// handler should clear it afterwards.
void (*testcpu_out_handler)(running_device *device, uint8_t value);

namespace {

// The program space of a configuration that maps none: RAM everywhere.
ADDRESS_MAP_START(testcpu_default_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00, 0xff) AM_RAM
ADDRESS_MAP_END

// clang-format off
const cpu_state_entry testcpu_entries[] = {
	// index        valid  offset                               core  mask     size flags                   symbol  format
	{ REG_GENPC,     0, offsetof(testcpu_state, pc),           0, 0xff,    1, 0,                       "PC",   "%02X",  nullptr },
	{ REG_GENPCBASE, 0, offsetof(testcpu_state, prevpc),       0, 0xff,    1, CSE_NOSHOW,              "PREV", "%02X",  nullptr },
	{ 1,             0, offsetof(testcpu_state, a),            0, 0xff,    1, CSE_EXPORT | CSE_IMPORT, "A",    "%3u",   nullptr },
	{ 2,             0, offsetof(testcpu_state, wide),         0, 0xffff,  4, CSE_SIGNED,              "W",    "%+6d",  nullptr },
	{ 3,             2, offsetof(testcpu_state, a),            0, 0xff,    1, 0,                       "B",    "%s",    nullptr },
	// only in force for subtype 1
	{ 4,             1, offsetof(testcpu_state, a),            0, 0xff,    1, 0,                       "S",    "[%s]",  nullptr },
};
// clang-format on

void take_interrupts(testcpu_state *cpu)
{
	// The NMI is tested first, so it wins when both are waiting, and in_irq does not hold it back.
	// Both kinds of entry save pc in the same savedpc, wake a halted CPU and cost 3 cycles.
	if (cpu->nmi_pending)
	{
		// Consuming the latch makes one edge give one entry, even while the line stays high.
		cpu->nmi_pending = 0;
		cpu->savedpc = cpu->pc;
		cpu->pc = 0xf8;
		cpu->halted = 0;
		cpu->nmis_taken++;
		cpu->icount -= 3;
	}
	else if (cpu->irq_state && !cpu->in_irq)
	{
		// The acknowledge routine supplies the vector. last_vector keeps it in full, while pc
		// takes the low 8 bits: 180h would jump to 80h.
		const int32_t vector = (*cpu->irq_callback)(cpu->device, 0);
		cpu->last_vector = vector;
		cpu->savedpc = cpu->pc;
		cpu->pc = uint8_t(vector);
		// The line is a level, so without this flag a line still held would be taken again before
		// the handler's first instruction. RETI clears it.
		cpu->in_irq = 1;
		cpu->halted = 0;
		cpu->irqs_taken++;
		cpu->icount -= 3;
	}
}

// pc is 8 bits wide and wraps: an opcode at FFh has its argument at 00h.
inline uint8_t fetch_opcode(testcpu_state *cpu) { return direct_read_decrypted_byte(cpu->program, cpu->pc++); }
inline uint8_t fetch_argument(testcpu_state *cpu) { return direct_read_raw_byte(cpu->program, cpu->pc++); }

// Runs whole instructions until the budget is spent and returns the cycles really used, which can
// exceed it: a budget of 1 on WAIT 5 leaves icount at -4 and returns 5. A budget of 0 runs nothing
// and returns 0, yet still counts in executes.
int32_t testcpu_execute(running_device *device, int32_t cycles)
{
	testcpu_state *cpu = testcpu_get_state(device);
	address_space *program = cpu->program;
	// The count is kept in the context, not in a local, because testcpu_get_info gives out its
	// address; a change made during an instruction takes effect at the next loop test.
	cpu->icount = cycles;
	cpu->executes++;
	while (cpu->icount > 0)
	{
		// Must come before the halted test, since taking an interrupt is what ends a HALT. The
		// budget is not tested again afterwards: with 2 cycles left, an entry brings icount to -1
		// and one instruction still runs.
		take_interrupts(cpu);
		if (cpu->halted)
		{
			// Gives up the rest of the slice, so the call returns the full budget. pc already
			// points past the HALT, which is where RETI resumes.
			cpu->icount = 0;
			break;
		}
		// Keeps the address of the opcode for REG_GENPCBASE, as pc moves on during the fetches.
		cpu->prevpc = cpu->pc;
		const uint8_t op = fetch_opcode(cpu);
		switch (op)
		{
			case 0x00: cpu->icount -= 1; break;
			// Each opcode charges at least 1 cycle. If WAIT 0 were free, memory filled with it
			// would keep the loop running forever.
			case 0x01: { const uint8_t n = fetch_argument(cpu); cpu->icount -= (n == 0) ? 1 : n; break; }
			case 0x02: cpu->halted = 1; cpu->icount -= 1; break;
			// Here and in the store below, the cycles are charged after the access, so a mapped
			// handler sees icount without this instruction's cost.
			case 0x03: cpu->a = memory_read_byte_8le(program, fetch_argument(cpu)); cpu->icount -= 2; break;
			case 0x04: memory_write_byte_8le(program, fetch_argument(cpu), cpu->a); cpu->icount -= 2; break;
			case 0x05: cpu->a = uint8_t(cpu->a + fetch_argument(cpu)); cpu->icount -= 1; break;
			case 0x06: cpu->pc = fetch_argument(cpu); cpu->icount -= 1; break;
			case 0x07: cpu->pc = cpu->savedpc; cpu->in_irq = 0; cpu->icount -= 1; break;
			case 0x08:
			{
				const uint8_t n = fetch_argument(cpu);
				// Charged before the call, so the handler sees icount with the OUT already paid
				// for.
				cpu->icount -= 1;
				if (testcpu_out_handler != nullptr)
					(*testcpu_out_handler)(device, n);
				break;
			}
			default: cpu->icount -= 1; break;   // undefined opcodes act as NOP
		}
	}
	return cycles - cpu->icount;
}

// The interrupt line is stored as a level and the NMI line is watched for edges; other states are
// ignored.
void testcpu_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	testcpu_state *cpu = testcpu_get_state(device);
	if (state == CPUINFO_INPUT_STATE + 0)
		cpu->irq_state = uint8_t(info->i != 0);
	else if (state == CPUINFO_INPUT_STATE + NMI_LINE)
	{
		const uint8_t newstate = uint8_t(info->i != 0);
		// Only a change from 0 to 1 latches a request: the sequence 1, 1, 0, 1 has two edges.
		// Dropping the line does not cancel a request, and two edges before the next instruction
		// merge into one.
		if (newstate && !cpu->nmi_state)
			cpu->nmi_pending = 1;
		cpu->nmi_state = newstate;
	}
}

void testcpu_init(running_device *device, cpu_irq_callback irqcallback)
{
	testcpu_state *cpu = testcpu_get_state(device);
	cpu->device = device;
	cpu->irq_callback = irqcallback;
	cpu->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	// Execution and testcpu_load use this pointer without a check, so a missing space stops here.
	if (cpu->program == nullptr)
		fatal_error("TestCPU '%s' started without its program space", dynstr_text(&device->tag));
	// The entries hold offsets into testcpu_state, so the base has to be this context. Mask 2
	// shares its bit with the "B" entry and not with the "S" entry.
	cpu->table.baseptr = cpu;
	cpu->table.subtypemask = 2;
	cpu->table.entrycount = sizeof(testcpu_entries) / sizeof(testcpu_entries[0]);
	cpu->table.entrylist = testcpu_entries;
}

// Leaves a, the line states, a latched NMI and the counters alone, so an NMI latched before the
// reset is taken at the first instruction after it.
void testcpu_reset(running_device *device)
{
	testcpu_state *cpu = testcpu_get_state(device);
	cpu->pc = 0;
	cpu->halted = 0;
	cpu->in_irq = 0;
	cpu->resets++;
}

// The accumulator is a real field and needs no conversion, so this and the import routine just
// count their calls.
void testcpu_export(running_device *device, void *, const cpu_state_entry *)
{
	testcpu_get_state(device)->exports++;
}

void testcpu_import(running_device *device, void *, const cpu_state_entry *)
{
	testcpu_get_state(device)->imports++;
}

void testcpu_export_string(running_device *device, void *, const cpu_state_entry *, char *string)
{
	// Gives the text for the "%s" entries: a=5 reads "odd", a=4 "even". The buffer needs room for
	// 5 bytes with the terminator.
	std::strcpy(string, testcpu_get_state(device)->a & 1 ? "odd" : "even");
}

} // anonymous namespace

// Needs testcpu_init to have run, since that sets program. The bytes go through the space's write
// accessor, so a mapped handler sees them. The space spans 256 bytes, which bounds a useful
// length.
void testcpu_load(running_device *device, const uint8_t *program, int length)
{
	address_space *space = testcpu_get_state(device)->program;
	for (int i = 0; i < length; i++)
		memory_write_byte_8le(space, offs_t(i), program[i]);
}

// Also answers for a configuration without a running device. cpu is then null, and the states that
// need a context leave info as it was, as do unlisted states.
void testcpu_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	testcpu_state *cpu = (running != nullptr) ? testcpu_get_state(running) : nullptr;
	switch (state)
	{
		case DEVICE_INFO_ENDIANNESS:           info->i = ENDIANNESS_LITTLE; break;
		case DEVICE_INFO_DATABUS_WIDTH_0:      info->i = 8; break;
		case DEVICE_INFO_ADDRBUS_WIDTH_0:      info->i = 8; break;
		// Offers the built-in RAM map only when the configuration has no program map of its own.
		case DEVICE_INFO_DEFAULT_MAP_0:
			if (device != nullptr && device->address_map[ADDRESS_SPACE_PROGRAM] == nullptr)
				info->p = const_cast<addrmap_token *>(testcpu_default_map);
			break;
		case CPUINFO_CONTEXT_SIZE:             info->i = sizeof(testcpu_state); break;
		case CPUINFO_INPUT_LINES:              info->i = 1; break;
		case CPUINFO_DEFAULT_IRQ_VECTOR:       info->i = 0x80; break;
		case CPUINFO_CLOCK_MULTIPLIER:         info->i = 1; break;
		case CPUINFO_CLOCK_DIVIDER:            info->i = 1; break;
		case CPUINFO_MIN_INSTRUCTION_BYTES:    info->i = 1; break;
		case CPUINFO_MAX_INSTRUCTION_BYTES:    info->i = 2; break;
		case CPUINFO_MIN_CYCLES:               info->i = 1; break;
		case CPUINFO_MAX_CYCLES:               info->i = 255; break;
		case CPUINFO_INPUT_STATE + 0:          if (cpu) info->i = cpu->irq_state; break;
		case CPUINFO_INPUT_STATE + NMI_LINE:   if (cpu) info->i = cpu->nmi_state; break;

		case CPUINFO_PTR_INSTRUCTION_COUNTER:  if (cpu) info->p = &cpu->icount; break;
		case CPUINFO_PTR_STATE_TABLE:          if (cpu) info->p = &cpu->table; break;

		// The routines travel as the generic type genf, and whoever calls one has to cast it back
		// to its real signature first.
		case CPUINFO_FCT_SET_INFO:             info->f = reinterpret_cast<genf>(testcpu_set_info); break;
		case CPUINFO_FCT_INIT:                 info->f = reinterpret_cast<genf>(testcpu_init); break;
		case CPUINFO_FCT_RESET:                info->f = reinterpret_cast<genf>(testcpu_reset); break;
		case CPUINFO_FCT_EXECUTE:              info->f = reinterpret_cast<genf>(testcpu_execute); break;
		case CPUINFO_FCT_IMPORT_STATE:         info->f = reinterpret_cast<genf>(testcpu_import); break;
		case CPUINFO_FCT_EXPORT_STATE:         info->f = reinterpret_cast<genf>(testcpu_export); break;
		case CPUINFO_FCT_EXPORT_STRING:        info->f = reinterpret_cast<genf>(testcpu_export_string); break;

		case DEVICE_INFO_NAME:                 std::strcpy(info->s, "TestCPU"); break;
		case DEVICE_INFO_FAMILY:               std::strcpy(info->s, "Test"); break;
		case CPUINFO_STR_FLAGS:                std::strcpy(info->s, "--"); break;
	}
}
