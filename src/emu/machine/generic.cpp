// generic.cpp - generic machine services.
#include "emu/machine/generic.h"

#include "emu/attotime.h"
#include "emu/config.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/machine/coinctr.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/watchdog.h"
#include "lib/util/xmlfile.h"

#include <cstdio>
#include <cstring>
#include <string>


// These values are the last argument of the driver's memcard_handler and tell it why it is called:
// on create and eject the file is open for writing, on insert for reading.
static const int MEMCARD_CREATE = 0, MEMCARD_INSERT = 1, MEMCARD_EJECT = 2;
static const int MEMCARD_COUNT = 1000;

static const uint32_t OPEN_FOR_WRITE = FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS;

/* ----- coin lock-outs ----- */

void coin_lockout_write(running_machine *machine, int num, int on)
{
	// The value is stored as given, not reduced to 0 or 1, and coin_counter_is_locked_out returns
	// it unchanged. The range check keeps a bad index from writing past the array.
	if (num >= 0 && num < COIN_COUNTERS)
		machine->generic_machine_data->coin_locked_out[num] = uint32_t(on);
}

int coin_counter_is_locked_out(running_machine *machine, int num)
{
	if (num < 0 || num >= COIN_COUNTERS)
		return 0;
	return int(machine->generic_machine_data->coin_locked_out[num]);
}

void coin_lockout_global_write(running_machine *machine, int on)
{
	for (int i = 0; i < COIN_COUNTERS; i++)
		coin_lockout_write(machine, i, on);
}

/* ----- the "counters" configuration section ----- */

void generic_counters_load(running_machine *machine, int config_type, xml_data_node *parentnode)
{
	generic_machine_private *state = machine->generic_machine_data;
	// The initial pass zeroes everything, so a counter that the system file does not mention stays
	// at 0. generic_counters_save relies on this when it leaves zero counts out.
	if (config_type == CONFIG_PASS_INIT)
	{
		for (uint32_t &count : state->coin_count)
			count = 0;
		state->dispensed_tickets = 0;
		return;
	}
	if (config_type != CONFIG_PASS_SYSTEM || parentnode == nullptr)
		return;

	for (xml_data_node *coin = xml_find_sibling(parentnode->child, "coins"); coin != nullptr;
	     coin = xml_find_sibling(coin->next, "coins"))
	{
		// A node without an index gets -1 and is skipped, as is one for a counter that does not
		// exist. If an index occurs twice, the later node wins.
		const int index = xml_attribute_int(coin, "index", -1);
		if (index >= 0 && index < COIN_COUNTERS)
			state->coin_count[index] = uint32_t(xml_attribute_int(coin, "number", 0));
	}
	xml_data_node *tickets = xml_find_sibling(parentnode->child, "tickets");
	if (tickets != nullptr)
		state->dispensed_tickets = uint32_t(xml_attribute_int(tickets, "number", 0));
}

void generic_counters_save(running_machine *machine, int config_type, xml_data_node *parentnode)
{
	generic_machine_private *state = machine->generic_machine_data;
	if (config_type != CONFIG_PASS_SYSTEM)
		return;

	// Only nonzero counts are written: with counts 3, 0, 5 and zeros after them, the section gets
	// two "coins" nodes, index 0 with number 3 and index 2 with number 5.
	for (int i = 0; i < COIN_COUNTERS; i++)
		if (state->coin_count[i] != 0)
		{
			xml_data_node *coin = xml_add_child(parentnode, "coins", nullptr);
			if (coin != nullptr)
			{
				xml_set_attribute_int(coin, "index", i);
				xml_set_attribute_int(coin, "number", int(state->coin_count[i]));
			}
		}
	if (state->dispensed_tickets != 0)
	{
		xml_data_node *tickets = xml_add_child(parentnode, "tickets", nullptr);
		if (tickets != nullptr)
			xml_set_attribute_int(tickets, "number", int(state->dispensed_tickets));
	}
}

/* ----- files replaced through a temporary beside them ----- */

// Null when the file can't be opened for writing. voxa_file_commit lets the
// new contents take the old file's place unless a write failed.
static voxa_file *replacement_open(const char *searchpath, const std::string &name)
{
	voxa_file *file;
	if (voxa_file_open(searchpath, name.c_str(), OPEN_FOR_WRITE | FOPEN_REPLACE, &file) != FILERR_NONE)
		return nullptr;
	return file;
}

/* ----- NVRAM ----- */

static std::string nvram_filename(running_machine *machine)
{
	return std::string(machine->basename) + ".nv";
}

voxa_file *nvram_open(running_machine *machine, uint32_t openflags)
{
	voxa_file *file;
	if (voxa_file_open("nvram_directory", nvram_filename(machine).c_str(), openflags, &file) != FILERR_NONE)
		return nullptr;
	return file;
}

// Returns null for a device that has no NVRAM routine; nvram_load and nvram_save skip such
// devices.
static device_nvram_func device_nvram_routine(running_device *device)
{
	return reinterpret_cast<device_nvram_func>(device_config_get_info_fct(device->baseconfig, DEVICE_INFO_NVRAM));
}

// The driver's routine first, then each device's in list order; the file
// is opened once, when the first routine needs it.
void nvram_load(running_machine *machine)
{
	// All routines share one file and its position, so each starts where the one before it
	// stopped. The order here must match nvram_save, or devices would read each other's data. When
	// the file can't be opened the routines still run, with a null file, which is their cue to set
	// up default contents.
	voxa_file *file = nullptr;
	if (machine->config->nvram_handler != nullptr)
	{
		file = nvram_open(machine, FOPEN_READ);
		(*machine->config->nvram_handler)(machine, file, 0);
	}
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
	{
		device_nvram_func nvram = device_nvram_routine(device);
		if (nvram == nullptr)
			continue;
		if (file == nullptr)
			file = nvram_open(machine, FOPEN_READ);
		(*nvram)(device, file, 0);
	}
	if (file != nullptr)
		voxa_file_close(file);
}

// Written to a temporary that replaces the file only once every routine
// has written; with no routine anywhere no file is made.
void nvram_save(running_machine *machine)
{
	const std::string name = nvram_filename(machine);
	voxa_file *file = nullptr;
	// tried records that an open was attempted, whether or not it worked. Without it, a failed
	// open for the driver's routine could be followed by a successful one for a device, and the
	// file would then lack its first part and load shifted.
	bool tried = false;
	if (machine->config->nvram_handler != nullptr)
	{
		file = replacement_open("nvram_directory", name);
		tried = true;
		(*machine->config->nvram_handler)(machine, file, 1);
	}
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
	{
		device_nvram_func nvram = device_nvram_routine(device);
		if (nvram == nullptr)
			continue;
		if (file == nullptr && !tried)
			file = replacement_open("nvram_directory", name);
		tried = true;
		(*nvram)(device, file, 1);
	}
	if (file != nullptr)
		voxa_file_commit(file);
}

// Selects what nvram_generic writes when there is neither a file nor a matching "nvram" region.
enum nvram_fill
{
	FILL_RANDOM,
	FILL_FF,
	FILL_00
};

// On loading, the sources are tried in order and the first one present ends the search: the file,
// then the region, then the fill. On saving, a null file means there is nowhere to write and the
// call does nothing.
static void nvram_generic(running_machine *machine, voxa_file *file, int read_or_write, nvram_fill fill)
{
	uint8_t *nvram = static_cast<uint8_t *>(machine->generic.nvram);
	const uint32_t size = uint32_t(machine->generic.nvram_size);
	if (read_or_write)
	{
		if (file != nullptr && size != 0)
			voxa_file_write(file, nvram, size);
		return;
	}
	if (file != nullptr)
	{
		if (size != 0)
			voxa_file_read(file, nvram, size);
		return;
	}
	const uint8_t *region = memory_region_base(machine, "nvram");
	// A region of another size is ignored rather than copied in part, and the fill is used
	// instead.
	if (region != nullptr && memory_region_size(machine, "nvram") == size)
	{
		// generic_machine_init leaves the pointer null and the size 0 until something sets them,
		// and memcpy and memset must not be given a null pointer even for zero bytes; hence the
		// size tests.
		if (size != 0)
			std::memcpy(nvram, region, size);
		return;
	}
	switch (fill)
	{
		case FILL_RANDOM:
			// Each byte takes the low eight bits of its own draw from the machine's generator, so
			// this fill advances that generator by size draws.
			for (uint32_t i = 0; i < size; i++)
				nvram[i] = uint8_t(random_next(machine));
			break;
		case FILL_FF:
			if (size != 0)
				std::memset(nvram, 0xff, size);
			break;
		case FILL_00:
			if (size != 0)
				std::memset(nvram, 0x00, size);
			break;
	}
}

void nvram_generic_randfill(running_machine *machine, voxa_file *file, int read_or_write)
{
	nvram_generic(machine, file, read_or_write, FILL_RANDOM);
}

void nvram_generic_fill_ff(running_machine *machine, voxa_file *file, int read_or_write)
{
	nvram_generic(machine, file, read_or_write, FILL_FF);
}

void nvram_generic_fill_00(running_machine *machine, voxa_file *file, int read_or_write)
{
	nvram_generic(machine, file, read_or_write, FILL_00);
}

/* ----- memory cards ----- */

static std::string memcard_filename(running_machine *machine, int index)
{
	char name[32];
	// The number is padded to three digits, so card 7 is "memcard.007" in a directory named after
	// the system. Valid indexes end at 999, which keeps the name at three digits.
	std::snprintf(name, sizeof(name), "memcard.%03d", index);
	return std::string(machine->basename) + "/" + name;
}

static bool memcard_index_valid(int index)
{
	return index >= 0 && index < MEMCARD_COUNT;
}

int memcard_create(running_machine *machine, int index, int overwrite)
{
	if (!memcard_index_valid(index))
		return 1;
	const std::string name = memcard_filename(machine, index);
	voxa_file *file;
	// Opening the card for reading is only a test of whether it exists: if that works and
	// overwriting was not asked for, the call fails and leaves the card untouched.
	if (!overwrite && voxa_file_open("memcard_directory", name.c_str(), FOPEN_READ, &file) == FILERR_NONE)
	{
		voxa_file_close(file);
		return 1;
	}

	file = replacement_open("memcard_directory", name);
	if (file == nullptr)
		return 1;
	if (machine->config->memcard_handler != nullptr)
		(*machine->config->memcard_handler)(machine, file, MEMCARD_CREATE);
	// A failed write shows up only at the commit, so its result decides what the caller is told.
	// Creating a card does not insert it.
	return (voxa_file_commit(file) == FILERR_NONE) ? 0 : 1;
}

int memcard_insert(running_machine *machine, int index)
{
	generic_machine_private *state = machine->generic_machine_data;
	// The current card is written back before the new index is looked at, so a call with an
	// invalid index can still take out the card that was in.
	if (state->memcard_inserted != -1)
		memcard_eject(machine);
	if (!memcard_index_valid(index))
		return 1;

	voxa_file *file;
	if (voxa_file_open("memcard_directory", memcard_filename(machine, index).c_str(), FOPEN_READ, &file) !=
	    FILERR_NONE)
		return 1;
	if (machine->config->memcard_handler != nullptr)
		(*machine->config->memcard_handler)(machine, file, MEMCARD_INSERT);
	voxa_file_close(file);
	// Set only after the file was opened and handed to the driver, so the early failure returns
	// above do not record the new card as inserted.
	state->memcard_inserted = index;
	return 0;
}

// The card stays inserted when it can't be written back.
void memcard_eject(running_machine *machine)
{
	generic_machine_private *state = machine->generic_machine_data;
	if (state->memcard_inserted == -1)
		return;

	// The file name comes from memcard_inserted, so that field must keep its value until the
	// commit below has succeeded.
	voxa_file *file = replacement_open("memcard_directory", memcard_filename(machine, state->memcard_inserted));
	if (file == nullptr)
		return;
	if (machine->config->memcard_handler != nullptr)
		(*machine->config->memcard_handler)(machine, file, MEMCARD_EJECT);
	if (voxa_file_commit(file) == FILERR_NONE)
		state->memcard_inserted = -1;
}

int memcard_inserted_index(running_machine *machine)
{
	return machine->generic_machine_data->memcard_inserted;
}

/* ----- interrupt enables ----- */

// Position among the machine's CPU devices; -1 when it is not one.
static int cpu_index(running_device *device)
{
	// Only CPU devices are counted: in a list of CPU, sound chip, CPU, the second CPU has index 1.
	// The result indexes interrupt_enable, so it depends on the order of the device list.
	int index = 0;
	for (running_device *cur = device->machine->devicelist.head; cur != nullptr; cur = cur->next)
		if (cur->devclass == DEVICE_CLASS_CPU)
		{
			if (cur == device)
				return index;
			index++;
		}
	return -1;
}

static bool interrupts_enabled(running_device *device)
{
	const int index = cpu_index(device);
	// A device that is not a CPU, or is beyond the eighth, has no flag and counts as enabled. The
	// range tests must come first, as they keep the array from being read out of bounds.
	return index < 0 || index >= 8 || device->machine->generic_machine_data->interrupt_enable[index] != 0;
}

static void clear_all_lines(running_machine *, void *ptr, int32_t)
{
	running_device *device = static_cast<running_device *>(ptr);
	const int lines = int(device_config_get_info_int(device->baseconfig, CPUINFO_INPUT_LINES));
	cpu_queue_input_line(device, NMI_LINE, CLEAR_LINE);
	for (int line = 0; line < lines; line++)
		cpu_queue_input_line(device, line, CLEAR_LINE);
}

void cpu_interrupt_enable(running_device *device, int enabled)
{
	const int index = cpu_index(device);
	fatal_check(index >= 0 && index < 8, "cpu_interrupt_enable() called for a CPU > position 7!");

	device->machine->generic_machine_data->interrupt_enable[index] = uint8_t(enabled);
	// The test uses the same cut to eight bits as the stored flag, so a value such as 0x100, which
	// is stored as 0, also clears the lines. The clearing runs from a timer with zero delay, not
	// inside this call.
	if (uint8_t(enabled) == 0)
		timer_call_once(device->machine, attotime_zero, device, 0, clear_all_lines, __FILE__, __LINE__,
		                "clear_all_lines");
}

void interrupt_enable_write(address_space *space, offs_t, uint8_t data)
{
	cpu_interrupt_enable(space->device, data);
}

uint8_t interrupt_enable_read(address_space *space, offs_t)
{
	return interrupts_enabled(space->device) ? 1 : 0;
}

// Runs at each machine reset and enables all eight CPUs. The flags are single bytes, so memset
// with 1 gives each the value 1; before the first reset they are 0 from the zero-filled
// allocation.
static void interrupt_reset(running_machine *machine)
{
	std::memset(machine->generic_machine_data->interrupt_enable, 1,
	            sizeof(machine->generic_machine_data->interrupt_enable));
}

/* ----- interrupt pulses ----- */

static void irq_pulse_clear(running_machine *, void *ptr, int32_t param)
{
	// The timer's pointer carries the device and its integer parameter the line to lower; both
	// pulse functions below pass them this way.
	cpu_queue_input_line(static_cast<running_device *>(ptr), int(param), CLEAR_LINE);
}

void generic_pulse_irq_line(running_device *device, int irqline)
{
	cpu_queue_input_line(device, irqline, ASSERT_LINE);

	const int64_t multiplier = device_config_get_info_int(device->baseconfig, CPUINFO_CLOCK_MULTIPLIER);
	const int64_t divider = device_config_get_info_int(device->baseconfig, CPUINFO_CLOCK_DIVIDER);
	const int64_t mincycles = device_config_get_info_int(device->baseconfig, CPUINFO_MIN_CYCLES);
	// Converts the shortest instruction from the core's cycles to input clock cycles, rounding up
	// so that the pulse is not cut short. With 3 cycles, divider 1 and multiplier 2 this is (3 +
	// 1) / 2 = 2; with 1 cycle, divider 12 and multiplier 1 it is 12. A multiplier of 0 would
	// divide by zero, so it gives 1 instead.
	int64_t cycles = (multiplier != 0) ? (mincycles * divider + multiplier - 1) / multiplier : 1;
	if (cycles < 1)
		cycles = 1;
	timer_call_once(device->machine, cpu_cycles_to_attotime(device, uint64_t(cycles)), device, irqline,
	                irq_pulse_clear, __FILE__, __LINE__, "irq_pulse_clear");
}

void generic_pulse_irq_line_and_vector(running_device *device, int irqline, int vector)
{
	cpu_queue_input_line_vector(device, irqline, ASSERT_LINE, vector);
	timer_call_once(device->machine, cpu_cycles_to_attotime(device, 1), device, irqline, irq_pulse_clear, __FILE__,
	                __LINE__, "irq_pulse_clear");
}

/* ----- interrupt generators ----- */

void int_gen_nmi_pulse(running_device *device)
{
	if (interrupts_enabled(device))
		cpu_queue_input_line(device, NMI_LINE, PULSE_LINE);
}

void int_gen_nmi_assert(running_device *device)
{
	// The line stays asserted after this call. Of the code here, only clear_all_lines lowers
	// NMI_LINE again, when the CPU's interrupts are disabled.
	if (interrupts_enabled(device))
		cpu_queue_input_line(device, NMI_LINE, ASSERT_LINE);
}

static void int_gen_line(running_device *device, int line, int state)
{
	if (interrupts_enabled(device))
		cpu_queue_input_line(device, line, state);
}

static void int_gen_pulse(running_device *device, int line)
{
	// The enable flag is tested only when the pulse starts; the timer that ends it runs
	// regardless.
	if (interrupts_enabled(device))
		generic_pulse_irq_line(device, line);
}

// Each use defines three functions by pasting the number into their names: INT_GEN_LINE(3) makes
// int_gen_irq3_hold, int_gen_irq3_assert and int_gen_irq3_pulse. A text search for such a name
// therefore finds no definition here. The uses below must cover each line that generic.h declares.
#define INT_GEN_LINE(n) \
	void int_gen_irq##n##_hold(running_device *device) { int_gen_line(device, n, HOLD_LINE); } \
	void int_gen_irq##n##_assert(running_device *device) { int_gen_line(device, n, ASSERT_LINE); } \
	void int_gen_irq##n##_pulse(running_device *device) { int_gen_pulse(device, n); }

INT_GEN_LINE(0)
INT_GEN_LINE(1)
INT_GEN_LINE(2)
INT_GEN_LINE(3)
INT_GEN_LINE(4)
INT_GEN_LINE(5)
INT_GEN_LINE(6)
INT_GEN_LINE(7)

/* ----- watchdog ----- */

uint8_t watchdog_reset_read8(address_space *space, offs_t)
{
	// The access itself is the signal. The offset, the data and, in the wider handlers, the mask
	// are ignored, so touching any byte of the mapped range restarts the watchdog.
	watchdog_kick(space->machine);
	return uint8_t(space->unmap);
}

void watchdog_reset_write8(address_space *space, offs_t, uint8_t)
{
	watchdog_kick(space->machine);
}

uint16_t watchdog_reset_read16(address_space *space, offs_t, uint16_t)
{
	watchdog_kick(space->machine);
	return uint16_t(space->unmap);
}

void watchdog_reset_write16(address_space *space, offs_t, uint16_t, uint16_t)
{
	watchdog_kick(space->machine);
}

uint32_t watchdog_reset_read32(address_space *space, offs_t, uint32_t)
{
	watchdog_kick(space->machine);
	return uint32_t(space->unmap);
}

void watchdog_reset_write32(address_space *space, offs_t, uint32_t, uint32_t)
{
	watchdog_kick(space->machine);
}

/* ----- LEDs ----- */

void set_led_status(running_machine *, int num, int on)
{
	// Any nonzero value becomes 1, so a driver can pass a masked bit such as data & 0x80 directly.
	output_store_indexed_value("led", num, (on != 0) ? 1 : 0);
}

/* ----- start ----- */

static void memcard_exit(running_machine *machine)
{
	// Writes the inserted card back when the machine exits, since the driver's handler is asked to
	// save a card only on eject. With no card inserted, nothing happens.
	memcard_eject(machine);
}

void generic_machine_init(running_machine *machine)
{
	// This must come first: the registrations below take addresses inside this block, and most
	// functions in this file reach their state through generic_machine_data.
	generic_machine_private *state = resource_pool_alloc_clear<generic_machine_private>(machine, __FILE__, __LINE__);
	machine->generic_machine_data = state;

	// The 4 is the size of one element in bytes and has to follow the field's type, uint32_t here;
	// interrupt_enable below is registered with 1 because it holds bytes.
	state_register_entry(machine, "coin", nullptr, 0, "state->coin_count", state->coin_count, 4, COIN_COUNTERS,
	                     __FILE__, __LINE__);
	state_register_entry(machine, "coin", nullptr, 0, "state->coinlockedout", state->coin_locked_out, 4,
	                     COIN_COUNTERS, __FILE__, __LINE__);
	state_register_entry(machine, "coin", nullptr, 0, "state->lastcoin", state->last_coin, 4, COIN_COUNTERS,
	                     __FILE__, __LINE__);

	machine->generic.nvram = nullptr;
	machine->generic.nvram_size = 0;
	// The block is zero-filled, and 0 would mean that card 0 is inserted, so "none" has to be set
	// explicitly.
	state->memcard_inserted = -1;

	add_reset_callback(machine, interrupt_reset);
	state_register_entry(machine, "cpu", nullptr, 0, "state->interrupt_enable", state->interrupt_enable, 1,
	                     sizeof(state->interrupt_enable), __FILE__, __LINE__);

	config_register_section(machine, "counters", generic_counters_load, generic_counters_save);

	// Without a driver handler no card data is exchanged, so the inserted card is neither put in
	// the save state nor ejected at exit.
	if (machine->config->memcard_handler != nullptr)
	{
		state_register_entry(machine, "globals", nullptr, 0, "state->memcard_inserted", &state->memcard_inserted, 4,
		                     1, __FILE__, __LINE__);
		// the card's number names the file it is written back to: none (-1) or one of the cards
		state_require_range(machine, state->memcard_inserted, -1, MEMCARD_COUNT - 1, "the inserted memory card");
		add_exit_callback(machine, memcard_exit);
	}
}
