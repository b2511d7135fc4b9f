// cpucore.cpp - the common information answers, text copies and save items of CPU cores.
#include "emu/cpu/cpucore.h"

#include <string>

#include "emu/machine.h"
#include "emu/state.h"

#include <cstdio>
#include <cstring>

// Answers a CPU core's common information questions from its constant facts record and enters the
// core's state fields into the machine's save-state table. cpu_core_default_info finds the number
// or text for a question and hands texts to cpu_core_copy_text. The registering functions and
// cpu_core_require name a field by the device's name and tag. A field has to be registered before
// cpu_core_require puts a range on it.
void cpu_core_copy_text(cpuinfo *info, const char *text)
{
	// strncpy writes no terminator when the text fills the whole length it was given, so the last
	// byte is set by hand below.
	std::strncpy(info->s, text, DEVICE_INFO_STRING_SIZE - 1);
	info->s[DEVICE_INFO_STRING_SIZE - 1] = 0;
}

bool cpu_core_default_info(const cpu_core_facts &facts, uint32_t state, cpuinfo *info)
{
	// Each per-space question is a run of ADDRESS_SPACES consecutive codes, so the distance from
	// the first code is the space's index: DEVICE_INFO_DATABUS_WIDTH + 2 answers from
	// facts.spaces[2]. The unsigned state is tested against both ends before it becomes an index.
	if (state >= DEVICE_INFO_DATABUS_WIDTH && state < DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACES)
	{
		info->i = facts.spaces[state - DEVICE_INFO_DATABUS_WIDTH].databus_width;
		return true;
	}
	if (state >= DEVICE_INFO_ADDRBUS_WIDTH && state < DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACES)
	{
		info->i = facts.spaces[state - DEVICE_INFO_ADDRBUS_WIDTH].addrbus_width;
		return true;
	}
	if (state >= DEVICE_INFO_ADDRBUS_SHIFT && state < DEVICE_INFO_ADDRBUS_SHIFT + ADDRESS_SPACES)
	{
		info->i = facts.spaces[state - DEVICE_INFO_ADDRBUS_SHIFT].addrbus_shift;
		return true;
	}
	switch (state)
	{
		case DEVICE_INFO_ENDIANNESS:        info->i = facts.endianness; return true;
		case CPUINFO_CONTEXT_SIZE:          info->i = facts.context_size; return true;
		case CPUINFO_INPUT_LINES:           info->i = facts.input_lines; return true;
		case CPUINFO_DEFAULT_IRQ_VECTOR:    info->i = facts.default_irq_vector; return true;
		case CPUINFO_CLOCK_MULTIPLIER:      info->i = facts.clock_multiplier; return true;
		case CPUINFO_CLOCK_DIVIDER:         info->i = facts.clock_divider; return true;
		case CPUINFO_MIN_INSTRUCTION_BYTES: info->i = facts.min_instruction_bytes; return true;
		case CPUINFO_MAX_INSTRUCTION_BYTES: info->i = facts.max_instruction_bytes; return true;
		case CPUINFO_MIN_CYCLES:            info->i = facts.min_cycles; return true;
		case CPUINFO_MAX_CYCLES:            info->i = facts.max_cycles; return true;
		case DEVICE_INFO_NAME:              cpu_core_copy_text(info, facts.name); return true;
		case DEVICE_INFO_FAMILY:            cpu_core_copy_text(info, facts.family); return true;
		case DEVICE_INFO_VERSION:           cpu_core_copy_text(info, facts.version); return true;
		case DEVICE_INFO_SOURCE_FILE:       cpu_core_copy_text(info, facts.source_file); return true;
		case DEVICE_INFO_CREDITS:           cpu_core_copy_text(info, facts.credits); return true;
		// info is left untouched here, so the caller can tell an unanswered question from one
		// whose answer is 0.
		default:                            return false;
	}
}

void cpu_core_register_save(running_device *device, void *base, const cpu_save_row *rows, size_t count)
{
	running_machine *machine = device->machine;
	const char *module = device_get_info_string(device, DEVICE_INFO_NAME);
	const char *tag = dynstr_text(&device->tag);
	// Offsets count bytes from base, hence the cast to a byte pointer before the addition.
	for (size_t i = 0; i < count; i++)
		state_register_entry(machine, module, tag, 0, rows[i].name, static_cast<uint8_t *>(base) + rows[i].offset,
		                     rows[i].size, rows[i].count, __FILE__, __LINE__);
}

void cpu_core_register_save_elements(running_device *device, void *base, const char *name, size_t offset,
                                     uint32_t size, uint32_t first, uint32_t count)
{
	running_machine *machine = device->machine;
	const char *module = device_get_info_string(device, DEVICE_INFO_NAME);
	const char *tag = dynstr_text(&device->tag);
	for (uint32_t i = 0; i < count; i++)
	{
		char key[64];
		// The index is padded to two characters, so element 3 of "r" is registered as "r[ 3]". The
		// padding is part of the item's name.
		std::snprintf(key, sizeof(key), "%s[%2u]", name, unsigned(first + i));
		state_register_entry(machine, module, tag, 0, key, static_cast<uint8_t *>(base) + offset + size_t(i) * size,
		                     size, 1, __FILE__, __LINE__);
	}
}

void cpu_core_require(running_device *device, const void *field, uint32_t size, state_value_kind kind, int64_t min,
                      int64_t max, const char *label)
{
	// The text is built before the call so that a refused load can name the core, the field and
	// the device.
	const std::string what = std::string("the ") + device_get_info_string(device, DEVICE_INFO_NAME) + "'s " + label +
	                         " (" + dynstr_text(&device->tag) + ")";
	state_require_entry(device->machine, field, size, 1, kind, STATE_REQUIRE_RANGE, min, max, what.c_str());
}
