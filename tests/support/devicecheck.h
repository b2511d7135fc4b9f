// devicecheck.h - the contract every CPU core keeps, checked on a booted
// one-CPU machine:
// - its information answers are sane (names set, the source file exists,
//   min <= max, a context size, the cycle counter inside the context) and
//   codes it does not know leave the answer alone;
// - every state-table entry holds a pattern within its mask, and writing one
//   register changes no other entry but those sharing its bytes (its halves);
// - the registers read back through export/import as written, and their
//   texts show the values they read; the generic PC follows the program;
// - every register of the state table lies in a save-state item registered
//   under the core's name and the device's tag, and the input lines' states
//   come back with a loaded state;
// - save, run N cycles, load, run N again gives the same registers and memory,
//   also with interrupts pending at the save.
#pragma once

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/state.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <sys/stat.h>
#include <vector>

namespace devicecheck {

inline const cpu_state_table *state_table(running_device *cpu)
{
	return static_cast<const cpu_state_table *>(device_get_info_ptr(cpu, CPUINFO_PTR_STATE_TABLE));
}

inline uint64_t read_reg(running_device *cpu, uint32_t index)
{
	return uint64_t(device_get_info_int(cpu, CPUINFO_REGISTER + index));
}

// The information answers. source_root is the tree the source file names are
// relative to; indirect_state: the context holds only the address of the
// core's state, of that many bytes, where the cycle counter lies.
inline void expect_sane_info(running_device *cpu, const std::string &source_root, size_t indirect_state = 0)
{
	// true when the core leaves the answer to code as it was
	const cpu_get_info_func core = static_cast<const cpu_config *>(cpu->baseconfig->inline_config)->core_info;
	const auto leaves_alone = [&](uint32_t code) {
		char text[DEVICE_INFO_STRING_SIZE] = "untouched";
		cpuinfo info;
		if (code >= DEVICE_INFO_FIRST_STR)
			info.s = text;
		else
			info.i = 0x5a5a;
		(*core)(cpu->baseconfig, cpu, code, &info);
		return code >= DEVICE_INFO_FIRST_STR ? std::strcmp(text, "untouched") == 0 : info.i == 0x5a5a;
	};

	// A core answers its cycle counts, version and credits (a family may be
	// empty: the CP1610 names none), or none of them nor a family (the H8/300H).
	const bool answers_facts = !leaves_alone(CPUINFO_MIN_CYCLES);
	for (uint32_t code : { DEVICE_INFO_NAME, DEVICE_INFO_SOURCE_FILE })
		EXPECT_STRNE(device_get_info_string(cpu, code), "") << std::hex << code;
	if (answers_facts)
	{
		for (uint32_t code : { DEVICE_INFO_VERSION, DEVICE_INFO_CREDITS })
			EXPECT_STRNE(device_get_info_string(cpu, code), "") << std::hex << code;
		EXPECT_GE(device_get_info_int(cpu, CPUINFO_MIN_CYCLES), 1);
		EXPECT_LE(device_get_info_int(cpu, CPUINFO_MIN_CYCLES), device_get_info_int(cpu, CPUINFO_MAX_CYCLES));
	}
	else
		for (uint32_t code : { uint32_t(CPUINFO_MAX_CYCLES), uint32_t(DEVICE_INFO_FAMILY), uint32_t(DEVICE_INFO_VERSION),
		                       uint32_t(DEVICE_INFO_CREDITS) })
			EXPECT_TRUE(leaves_alone(code)) << std::hex << code << " answered by a core that answers no cycle counts";
	struct stat st;
	const std::string source = source_root + "/" + device_get_info_string(cpu, DEVICE_INFO_SOURCE_FILE);
	EXPECT_EQ(stat(source.c_str(), &st), 0) << source << " does not exist";

	EXPECT_GT(device_get_info_int(cpu, CPUINFO_CONTEXT_SIZE), 0);
	EXPECT_GE(device_get_info_int(cpu, CPUINFO_INPUT_LINES), 0);
	EXPECT_GE(device_get_info_int(cpu, CPUINFO_MIN_INSTRUCTION_BYTES), 1);
	EXPECT_LE(device_get_info_int(cpu, CPUINFO_MIN_INSTRUCTION_BYTES),
	          device_get_info_int(cpu, CPUINFO_MAX_INSTRUCTION_BYTES));
	EXPECT_GE(device_get_info_int(cpu, CPUINFO_CLOCK_MULTIPLIER), 1);
	EXPECT_GE(device_get_info_int(cpu, CPUINFO_CLOCK_DIVIDER), 1);
	const int64_t width = device_get_info_int(cpu, DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_PROGRAM);
	EXPECT_TRUE(width == 8 || width == 16 || width == 32 || width == 64) << width;
	EXPECT_GT(device_get_info_int(cpu, DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_PROGRAM), 0);

	const uint8_t *context = static_cast<const uint8_t *>(cpu_get_context(cpu));
	size_t context_size = size_t(device_get_info_int(cpu, CPUINFO_CONTEXT_SIZE));
	if (indirect_state != 0)
	{
		EXPECT_EQ(context_size, sizeof(void *));
		context = *reinterpret_cast<const uint8_t *const *>(context);
		ASSERT_NE(context, nullptr) << "the context holds no state";
		context_size = indirect_state;
	}
	const uint8_t *icount = static_cast<const uint8_t *>(device_get_info_ptr(cpu, CPUINFO_PTR_INSTRUCTION_COUNTER));
	// a recompiler's context may also be one pointer to a state kept in its code cache
	if (indirect_state == 0 && context_size == sizeof(void *) && *reinterpret_cast<void *const *>(context) != nullptr)
	{
		const uint8_t *state = *reinterpret_cast<const uint8_t *const *>(context);
		EXPECT_TRUE(icount >= state && icount < state + 4096) << "the cycle counter is not in the state";
	}
	else
		EXPECT_TRUE(icount >= context && icount + sizeof(int32_t) <= context + context_size)
			<< "the cycle counter is not in the context";

	// codes between the known ones: no core answers them
	for (uint32_t code : { uint32_t(DEVICE_INFO_CLASS_SPECIFIC + 0x50), uint32_t(CPUINFO_FCT_EXPORT_STRING + 1),
	                       uint32_t(CPUINFO_STR_REGISTER + 0xfc) })
		EXPECT_TRUE(leaves_alone(code)) << std::hex << code;
}

// True where the entry is the device's: it applies to every subtype or to the table's.
inline bool applies(const cpu_state_table *table, const cpu_state_entry &entry)
{
	return entry.validmask == 0 || (entry.validmask & table->subtypemask) != 0;
}

// True where two entries share a byte of the state record.
inline bool overlap(const cpu_state_entry &a, const cpu_state_entry &b)
{
	return a.dataoffs < b.dataoffs + b.datasize && b.dataoffs < a.dataoffs + a.datasize;
}

// Every entry: a pattern within its mask reads back (but for the derived
// ones, such as line states the core recomputes), and no entry that does not
// share its bytes changes (but for a write of a coupled one, such as a status
// register whose mode bits switch stacks).
inline void expect_registers_independent(running_device *cpu, const std::vector<std::string> &derived = {},
                                         const std::vector<std::string> &coupled = {})
{
	const cpu_state_table *table = state_table(cpu);
	ASSERT_NE(table, nullptr);
	ASSERT_GT(table->entrycount, 0u);
	const uint64_t patterns[] = { 0x5555555555555555ull, 0xaaaaaaaaaaaaaaaaull, 0x0123456789abcdefull };
	for (uint32_t i = 0; i < table->entrycount; i++)
	{
		if (!applies(table, table->entrylist[i]))
			continue;
		const cpu_state_entry &entry = table->entrylist[i];
		for (uint64_t pattern : patterns)
		{
			std::vector<uint64_t> before;
			for (uint32_t j = 0; j < table->entrycount; j++)
				before.push_back(read_reg(cpu, table->entrylist[j].index));
			const uint64_t value = pattern & entry.mask;
			cpu_write_register(cpu, CPUINFO_REGISTER + entry.index, value);
			if (std::find(derived.begin(), derived.end(), entry.symbol) == derived.end())
			{
				EXPECT_EQ(read_reg(cpu, entry.index), value) << entry.symbol;
			}
			for (uint32_t j = 0; j < table->entrycount; j++)
			{
				if (!applies(table, table->entrylist[j]))
					continue;
				const cpu_state_entry &other = table->entrylist[j];
				if (j != i && !overlap(entry, other) && other.index != entry.index &&
				    std::find(coupled.begin(), coupled.end(), entry.symbol) == coupled.end())
				{
					EXPECT_EQ(read_reg(cpu, other.index), before[j]) << "writing " << entry.symbol << " changed "
					                                                  << other.symbol;
				}
			}
		}
	}
}

// Every saved item's bytes.
inline std::vector<std::vector<uint8_t>> saved_items(running_machine *machine)
{
	std::vector<std::vector<uint8_t>> items;
	void *data;
	uint32_t size, count;
	for (int i = 0; state_get_indexed_entry(machine, i, &data, &size, &count) != nullptr; i++)
	{
		const uint8_t *bytes = static_cast<const uint8_t *>(data);
		items.emplace_back(bytes, bytes + size * count);
	}
	return items;
}

inline void restore_items(running_machine *machine, const std::vector<std::vector<uint8_t>> &items)
{
	void *data;
	uint32_t size, count;
	for (int i = 0; state_get_indexed_entry(machine, i, &data, &size, &count) != nullptr; i++)
		std::memcpy(data, items[size_t(i)].data(), items[size_t(i)].size());
}

// The register indexes of a core without a state table: those whose text
// names a register ("SYMBOL:value"), with the symbols.
inline std::vector<std::pair<uint32_t, std::string>> text_registers(running_device *cpu)
{
	std::vector<std::pair<uint32_t, std::string>> registers;
	for (uint32_t index = 0; index < 0x100; index++)
	{
		const std::string text = device_get_info_string(cpu, CPUINFO_STR_REGISTER + index);
		const size_t colon = text.find(':');
		if (colon == std::string::npos || colon == 0)
			continue;
		std::string symbol = text.substr(text[0] == '~' ? 1 : 0, colon - (text[0] == '~' ? 1 : 0));
		symbol.erase(symbol.find_last_not_of(' ') + 1);   // texts padded into columns
		registers.emplace_back(index, symbol);
	}
	return registers;
}

// The same check without a state table, over the registers with a text:
// a write of one changes no other, but for two that change each other (the
// halves of a pair, views of one field) and for the coupled ones.
inline void expect_text_registers_independent(running_device *cpu, const std::vector<std::string> &coupled = {})
{
	const auto registers = text_registers(cpu);
	ASSERT_FALSE(registers.empty()) << "no register text";
	const uint64_t patterns[] = { 0x5555555555555555ull, 0xaaaaaaaaaaaaaaaaull, 0x0123456789abcdefull };
	const size_t n = registers.size();
	// changes[i][j]: a write of register i changed register j
	std::vector<std::vector<bool>> changes(n, std::vector<bool>(n, false));
	for (size_t i = 0; i < n; i++)
		for (uint64_t pattern : patterns)
		{
			std::vector<uint64_t> before;
			for (const auto &r : registers)
				before.push_back(read_reg(cpu, r.first));
			cpu_write_register(cpu, CPUINFO_REGISTER + registers[i].first, pattern);
			for (size_t j = 0; j < n; j++)
				if (j != i && read_reg(cpu, registers[j].first) != before[j])
					changes[i][j] = true;
		}
	for (size_t i = 0; i < n; i++)
	{
		if (std::find(coupled.begin(), coupled.end(), registers[i].second) != coupled.end())
			continue;
		for (size_t j = 0; j < n; j++)
			if (changes[i][j] && !changes[j][i])
				ADD_FAILURE() << "writing " << registers[i].second << " changed " << registers[j].second;
	}
}

// Without a state table: each register with a text, changed after a save,
// reads back its saved value when the saved items are loaded (but for the
// unsaved indexes and the derived names).
inline void expect_text_registers_saved(running_machine *machine, running_device *cpu,
                                        bool (*unsaved)(uint32_t index) = nullptr,
                                        const std::vector<std::string> &derived = {},
                                        const std::vector<std::string> &unsaved_names = {})
{
	const auto registers = text_registers(cpu);
	ASSERT_FALSE(registers.empty()) << "no register text";
	int checked = 0;
	for (const auto &r : registers)
	{
		if ((unsaved != nullptr && unsaved(r.first)) ||
		    std::find(derived.begin(), derived.end(), r.second) != derived.end() ||
		    std::find(unsaved_names.begin(), unsaved_names.end(), r.second) != unsaved_names.end())
			continue;
		for (uint64_t pattern : { 0x5555555555555555ull, 0xaaaaaaaaaaaaaaaaull })
		{
			cpu_write_register(cpu, CPUINFO_REGISTER + r.first, pattern);
			const uint64_t saved_value = read_reg(cpu, r.first);
			const std::vector<std::vector<uint8_t>> saved = saved_items(machine);
			cpu_write_register(cpu, CPUINFO_REGISTER + r.first, ~pattern);
			if (read_reg(cpu, r.first) == saved_value)
				continue;   // nothing to tell apart
			restore_items(machine, saved);
			EXPECT_EQ(read_reg(cpu, r.first), saved_value) << r.second << " does not come back with a loaded state";
			checked++;
		}
	}
	EXPECT_GT(checked, 0) << "no register to check";
}

// The text of a register: its symbol (behind "~" where the debugger hides
// it), a colon and the value in the entry's format; the value alone for a
// bare text.
inline std::string register_text(const cpu_state_entry &entry, uint64_t value)
{
	char text[64];
	if (std::strstr(entry.format, "ll") != nullptr)
		std::snprintf(text, sizeof(text), entry.format, static_cast<unsigned long long>(value));
	else
		std::snprintf(text, sizeof(text), entry.format, static_cast<unsigned>(value));
	if ((entry.flags & CSE_BARE_TEXT) != 0)
		return text;
	return std::string((entry.flags & CSE_NOSHOW) != 0 ? "~" : "") + entry.symbol + ":" + text;
}

// Every register's text shows the value it reads: with a state table, each
// entry holding a pattern; without one, each register with a text whose
// value writes and reads back, shown in hex (but for the derived ones, named
// by the text before the colon).
// base: the radix of the values in the texts of a core without a state table.
inline void expect_register_texts(running_device *cpu, const std::vector<std::string> &derived = {}, int base = 16)
{
	const cpu_state_table *table = state_table(cpu);
	int checked = 0;
	if (table != nullptr)
		for (uint32_t i = 0; i < table->entrycount; i++)
		{
			if (!applies(table, table->entrylist[i]))
				continue;
			const cpu_state_entry &entry = table->entrylist[i];
			if (std::find(derived.begin(), derived.end(), entry.symbol) != derived.end())
				continue;
			cpu_write_register(cpu, CPUINFO_REGISTER + entry.index, 0x0123456789abcdefull & entry.mask);
			if (entry.format == nullptr)
			{
				EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + entry.index), "") << entry.symbol;
			}
			else if (std::strstr(entry.format, "%s") == nullptr)   // texts of the core's own: its tests check them
			{
				EXPECT_EQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + entry.index),
				          register_text(entry, read_reg(cpu, entry.index)));
			}
			checked++;
		}
	else
		for (uint32_t index = 0; index < 0x100; index++)
		{
			const std::string text = device_get_info_string(cpu, CPUINFO_STR_REGISTER + index);
			const size_t colon = text.find(':');
			if (colon == std::string::npos ||
			    std::find(derived.begin(), derived.end(), text.substr(0, colon)) != derived.end())
				continue;
			cpu_write_register(cpu, CPUINFO_REGISTER + index, 0x5a);
			if (read_reg(cpu, index) != 0x5a)
				continue;   // not a plain register: a state shown as text
			const std::string shown = device_get_info_string(cpu, CPUINFO_STR_REGISTER + index);
			EXPECT_EQ(std::strtoull(shown.c_str() + colon + 1, nullptr, base), 0x5aull) << shown;
			checked++;
		}
	EXPECT_GT(checked, 0) << "no register text to check";
}

// The bytes of an entry's value: as many as its mask spans, from its offset
// (the host is little-endian).
inline uint32_t value_bytes(const cpu_state_entry &entry)
{
	uint32_t bytes = 1;
	while (bytes < 8 && (entry.mask >> (8 * bytes)) != 0)
		bytes++;
	return std::min<uint32_t>(bytes, entry.datasize);
}

// Every state-table register but those the core exports from other fields
// (and those unsaved names) lies inside a save-state item whose name starts
// with the core's name and the device's tag.
inline void expect_registers_saved(running_machine *machine, running_device *cpu, bool (*unsaved)(uint32_t index) = nullptr)
{
	const cpu_state_table *table = state_table(cpu);
	ASSERT_NE(table, nullptr);
	const std::string prefix = std::string(device_get_info_string(cpu, DEVICE_INFO_NAME)) + "/" + dynstr_text(&cpu->tag) + "/";
	for (uint32_t i = 0; i < table->entrycount; i++)
	{
		if (!applies(table, table->entrylist[i]))
			continue;
		const cpu_state_entry &entry = table->entrylist[i];
		if ((entry.flags & CSE_EXPORT) != 0 || (unsaved != nullptr && unsaved(entry.index)))
			continue;
		const uint8_t *start = static_cast<const uint8_t *>(table->baseptr) + entry.dataoffs;
		const uint8_t *end = start + value_bytes(entry);
		bool saved = false;
		void *data;
		uint32_t size, count;
		for (int j = 0; const char *key = state_get_indexed_entry(machine, j, &data, &size, &count); j++)
		{
			const uint8_t *item = static_cast<const uint8_t *>(data);
			if (start >= item && end <= item + size * count)
			{
				saved = true;
				EXPECT_EQ(std::string(key).find(prefix), 0u) << key << " holds " << entry.symbol;
			}
		}
		EXPECT_TRUE(saved) << entry.symbol << " is in no save-state item";
	}
}

// Each input line's state (the IRQ lines and NMI, or the lines named) as
// set before a save comes back when the state is loaded.
inline void expect_input_lines_saved(running_machine *machine, running_device *cpu,
                                     std::vector<uint32_t> lines = {})
{
	if (lines.empty())
	{
		if (device_get_info_int(cpu, CPUINFO_INPUT_LINES) == 0)
			return;   // a core without input lines
		for (int64_t line = 0; line < device_get_info_int(cpu, CPUINFO_INPUT_LINES); line++)
			lines.push_back(uint32_t(line));
		lines.push_back(NMI_LINE);
	}
	int checked = 0;
	for (uint32_t line : lines)
	{
		const int64_t before = device_get_info_int(cpu, CPUINFO_INPUT_STATE + line);
		const std::vector<std::vector<uint8_t>> unasserted = saved_items(machine);
		cpu_write_register(cpu, CPUINFO_INPUT_STATE + line, ASSERT_LINE);
		const int64_t asserted = device_get_info_int(cpu, CPUINFO_INPUT_STATE + line);
		const std::vector<std::vector<uint8_t>> saved = saved_items(machine);
		cpu_write_register(cpu, CPUINFO_INPUT_STATE + line, CLEAR_LINE);
		if (device_get_info_int(cpu, CPUINFO_INPUT_STATE + line) == asserted)
		{
			if (asserted == before)
				continue;   // the core shows no state for the line
			// a latch that only the core clears: a state saved before the
			// assert brings it back clear
			restore_items(machine, unasserted);
			EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + line), before) << "latched line " << line;
			checked++;
			continue;
		}
		restore_items(machine, saved);
		EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + line), asserted) << "line " << line;
		cpu_write_register(cpu, CPUINFO_INPUT_STATE + line, CLEAR_LINE);
		checked++;
	}
	EXPECT_GT(checked, 0) << "no input line shows its state";
}

// Every register of the state table and the program space's bytes below limit.
struct snapshot
{
	std::vector<uint64_t> registers;
	std::vector<uint8_t>  memory;
	bool operator==(const snapshot &other) const { return registers == other.registers && memory == other.memory; }
};

inline snapshot take(running_device *cpu, uint32_t limit)
{
	snapshot s;
	const cpu_state_table *table = state_table(cpu);
	for (uint32_t j = 0; table != nullptr && j < table->entrycount; j++)
		if (applies(table, table->entrylist[j]))
			s.registers.push_back(read_reg(cpu, table->entrylist[j].index));
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (uint32_t a = 0; a < limit; a++)
		s.memory.push_back((*space->accessors.read_byte)(space, a));
	return s;
}

// Runs cycles on the machine's one CPU through its execute routine, outside
// the scheduler; called again, as the scheduler does, when a call ends early
// (a core that ends its call at a change of mode).
inline void run_cycles(running_device *cpu, int cycles)
{
	for (int ran = 0; ran < cycles;)
	{
		const int32_t used = (*cpu_get_class_data(cpu)->execute)(cpu, cycles - ran);
		if (used <= 0)
			break;
		ran += used;
	}
}

// The generic PC reads back as written, and running the program at address 0
// moves it on (within two calls: a core may spend the first on its reset).
// read_offset: a core whose PC reads behind the fetch address it is set to.
inline void expect_generic_pc(running_device *cpu, int64_t read_offset = 0, int64_t read_scale = 1)
{
	cpu_write_register(cpu, CPUINFO_REGISTER + REG_GENPC, 0x0150);
	EXPECT_EQ(read_reg(cpu, REG_GENPC), uint64_t(0x0150 * read_scale + read_offset));
	cpu_write_register(cpu, CPUINFO_REGISTER + REG_GENPC, 0);
	const uint64_t set = uint64_t(read_offset);
	run_cycles(cpu, 1);
	if (read_reg(cpu, REG_GENPC) == set)
		run_cycles(cpu, 1);   // the first call may go to the reset's own cycles
	EXPECT_NE(read_reg(cpu, REG_GENPC), set) << "running left the generic PC where it was set";
}

// Save, run, load, run: both runs end in the same registers and memory.
inline void expect_save_load_repeats(running_machine *machine, running_device *cpu, int cycles, uint32_t memory_limit)
{
	const std::vector<std::vector<uint8_t>> saved = saved_items(machine);
	ASSERT_FALSE(saved.empty());
	std::vector<uint8_t> memory_before;
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (uint32_t a = 0; a < memory_limit; a++)
		memory_before.push_back((*space->accessors.read_byte)(space, a));

	run_cycles(cpu, cycles);
	const snapshot first = take(cpu, memory_limit);

	restore_items(machine, saved);
	for (uint32_t a = 0; a < memory_limit; a++)
		(*space->accessors.write_byte)(space, a, memory_before[a]);
	run_cycles(cpu, cycles);
	const snapshot second = take(cpu, memory_limit);
	EXPECT_TRUE(first == second) << "a run after loading the state did not repeat the run after saving it";
	EXPECT_NE(first.memory, memory_before) << "the program changed nothing: the check proves little";
}

// The same with an NMI edge latched and line 0 held before the save, so that
// the interrupt latches are part of what must come back.
inline void expect_save_load_repeats_with_lines(running_machine *machine, running_device *cpu, int cycles,
                                                uint32_t memory_limit)
{
	cpu_write_register(cpu, CPUINFO_INPUT_STATE + NMI_LINE, ASSERT_LINE);
	cpu_write_register(cpu, CPUINFO_INPUT_STATE + NMI_LINE, CLEAR_LINE);
	cpu_write_register(cpu, CPUINFO_INPUT_STATE + INPUT_LINE_IRQ0, ASSERT_LINE);
	expect_save_load_repeats(machine, cpu, cycles, memory_limit);
}

} // namespace devicecheck
