// debugsym.cpp - the debugger's symbols.
#include "emu/debug/debugsym.h"

#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/memdebug.h"
#include "emu/memory.h"
#include "emu/video.h"

#include <cctype>
#include <cstdio>
#include <cstring>

// Fills symbol tables with getter and setter callbacks, so a value is fetched when a symbol is
// used rather than held in the table. The machine-wide callbacks receive a pointer into the shared
// values block as ref; the per-CPU ones receive the CPU as globalref and, where they need it, a
// small number packed into ref. Each table must have the matching owner, because the callbacks
// cast globalref without checking it.
#define MAX_SYMBOL_NAME 255

/* ----- machine-wide ----- */

running_device *debug_symbols_first_screen(running_machine *machine)
{
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (device->type == video_screen_get_info)
			return device;
	return nullptr;
}

static uint64_t get_variable(void *, void *ref)
{
	return *static_cast<uint64_t *>(ref);
}

static void set_variable(void *, void *ref, uint64_t value)
{
	*static_cast<uint64_t *>(ref) = value;
}

// Counts only CPU-class devices in list order: with a CPU, a sound chip and a second CPU in the
// list, the second CPU gives 1. All bits set means the visible CPU is null or not in the list.
static uint64_t get_cpunum(void *globalref, void *ref)
{
	const running_machine *machine = static_cast<running_machine *>(globalref);
	const running_device *visible = static_cast<debug_symbol_values *>(ref)->visible_cpu;
	uint64_t index = 0;
	for (const running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (device->devclass == DEVICE_CLASS_CPU)
		{
			if (device == visible)
				return index;
			index++;
		}
	return ~uint64_t(0);
}

static uint64_t get_beamx(void *, void *ref)
{
	running_device *screen = static_cast<debug_symbol_values *>(ref)->screen;
	// The step through int64_t sign-extends, so a position of -1 would read as 64 set bits; with
	// no screen the result is 0.
	return (screen != nullptr) ? uint64_t(int64_t(video_screen_get_hpos(screen))) : 0;
}

static uint64_t get_beamy(void *, void *ref)
{
	running_device *screen = static_cast<debug_symbol_values *>(ref)->screen;
	return (screen != nullptr) ? uint64_t(int64_t(video_screen_get_vpos(screen))) : 0;
}

static uint64_t get_frame(void *, void *ref)
{
	running_device *screen = static_cast<debug_symbol_values *>(ref)->screen;
	return (screen != nullptr) ? video_screen_get_frame_number(screen) : 0;
}

void debug_symbols_add_global(symbol_table *table, debug_symbol_values *values)
{
	symtable_add_register(table, "wpaddr", &values->wpaddr, get_variable, nullptr);
	symtable_add_register(table, "wpdata", &values->wpdata, get_variable, nullptr);
	symtable_add_register(table, "cpunum", values, get_cpunum, nullptr);
	symtable_add_register(table, "beamx", values, get_beamx, nullptr);
	symtable_add_register(table, "beamy", values, get_beamy, nullptr);
	symtable_add_register(table, "frame", values, get_frame, nullptr);
	for (int i = 0; i < DEBUG_TEMP_VARIABLES; i++)
	{
		char name[8];
		snprintf(name, sizeof(name), "temp%d", i);
		symtable_add_register(table, name, &values->temp[i], get_variable, set_variable);
	}
}

/* ----- per CPU ----- */

static uint64_t get_cycles(void *globalref, void *)
{
	running_device *cpu = static_cast<running_device *>(globalref);
	const int32_t *icount = static_cast<int32_t *>(device_get_info_ptr(cpu, CPUINFO_PTR_INSTRUCTION_COUNTER));
	// A CPU that supplies no counter pointer reads as 0, and a negative count is sign-extended.
	return (icount != nullptr) ? uint64_t(int64_t(*icount)) : 0;
}

// ref is the space number.
static uint64_t get_logunmap(void *globalref, void *ref)
{
	address_space *space = device_get_space(static_cast<running_device *>(globalref), int(uintptr_t(ref)));
	return (space != nullptr) ? uint64_t(memory_get_log_unmap(space) != 0) : 0;
}

// Any nonzero value switches logging on, after which the getter reports 1.
static void set_logunmap(void *globalref, void *ref, uint64_t value)
{
	address_space *space = device_get_space(static_cast<running_device *>(globalref), int(uintptr_t(ref)));
	if (space != nullptr)
		memory_set_log_unmap(space, value != 0);
}

// ref is the register index.
static uint64_t get_register(void *globalref, void *ref)
{
	return uint64_t(device_get_info_int(static_cast<running_device *>(globalref),
	                                    CPUINFO_REGISTER + uint32_t(uintptr_t(ref))));
}

static void set_register(void *globalref, void *ref, uint64_t value)
{
	cpu_write_register(static_cast<running_device *>(globalref), CPUINFO_REGISTER + uint32_t(uintptr_t(ref)), value);
}

static uint64_t get_curpc(void *globalref, void *)
{
	return uint64_t(device_get_info_int(static_cast<running_device *>(globalref), CPUINFO_REGISTER + REG_GENPC));
}

// The strchr test guarantees that the loop meets a ':' before the text ends. For example, "~PC :
// 1F00" gives "pc". Longer names are cut to size - 1 characters, and size must be at least 1 to
// leave room for the final zero.
bool debug_symbols_register_name(const char *text, char *name, int size)
{
	if (text == nullptr || strchr(text, ':') == nullptr)
		return false;
	if (*text == '~')
		text++;
	int length = 0;
	for (; *text != ':'; text++)
		if (!isspace(uint8_t(*text)) && length < size - 1)
			name[length++] = char(tolower(uint8_t(*text)));
	name[length] = 0;
	return true;
}

void debug_symbols_add_cpu(symbol_table *table, running_device *cpu)
{
	static const char *const logunmap_names[] = { "logunmap", "logunmapd", "logunmapi" };

	symtable_add_register(table, "cycles", nullptr, get_cycles, nullptr);
	// The space number serves both as the index into logunmap_names and as the ref the callbacks
	// turn back into a space, so the names must stay in space-number order.
	for (int spacenum = ADDRESS_SPACE_PROGRAM; spacenum <= ADDRESS_SPACE_IO; spacenum++)
		if (device_get_space(cpu, spacenum) != nullptr)
			symtable_add_register(table, logunmap_names[spacenum], reinterpret_cast<void *>(uintptr_t(spacenum)),
			                      get_logunmap, set_logunmap);

	bool curpc_taken = false;
	for (uint32_t index = 0; index < 256; index++)
	{
		char name[MAX_SYMBOL_NAME + 1];
		if (!debug_symbols_register_name(device_get_info_string(cpu, CPUINFO_STR_REGISTER + index), name,
		                                 sizeof(name)))
			continue;
		// The ref is the slot number, not a count of accepted names, so skipped slots do not shift
		// later registers onto the wrong value.
		symtable_add_register(table, name, reinterpret_cast<void *>(uintptr_t(index)), get_register, set_register);
		if (strcmp(name, "curpc") == 0)
			curpc_taken = true;
	}
	if (!curpc_taken)
		symtable_add_register(table, "curpc", nullptr, get_curpc, nullptr);
}
