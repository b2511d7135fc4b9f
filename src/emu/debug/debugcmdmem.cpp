// debugcmdmem.cpp - the memory commands: hexadecimal dumps, binary saves,
// searches, the address map of one address and disassembly listings.
//
// A range is given as an address and a length in the space's units; it
// covers the bytes from the first unit to the end of the last, clipped at
// the end of the space. Counters are 64-bit, so a range that ends at the
// top of a 32-bit space ends its loop. A range of any size is taken: files
// are written a line or a block at a time, so no buffer grows with it.
// Searches and saves read their bytes in blocks (debug_peek_block); a
// search compares its terms as a byte pattern in the space's byte order, so
// it runs at the speed of the memory system's byte accessor.
#include "emu/debug/debugcmd.h"

#include "emu/cpuintrf.h"
#include "emu/debug/debugcomm.h"
#include "emu/debug/debugcon.h"
#include "emu/debug/debugcpu.h"
#include "emu/devintrf.h"
#include "emu/memdebug.h"
#include "emu/memory.h"
#include "lib/util/dynstr.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t BLOCK_BYTES = 64 * 1024;                // bytes read at once, a multiple of 8
constexpr int DASM_BYTES = 64;                             // instruction bytes handed to a disassembler

// The first and last byte of a range; false (after saying so) when the
// range is empty.
bool byte_range(running_machine *machine, address_space *space, uint64_t address, uint64_t length, uint64_t *start,
                uint64_t *end)
{
	if (length == 0)
	{
		debug_console_printf(machine, "Nothing to do: the length is 0\n");
		return false;
	}
	*start = memory_address_to_byte(space, offs_t(address)) & space->bytemask;
	const uint64_t last = address + length - 1;
	*end = memory_address_to_byte_end(space, offs_t(last)) & space->bytemask;
	if (last > space->logaddrmask || last < address || *end < *start)
		*end = space->bytemask;   // clipped at the end of the space
	return true;
}

// Null after saying so.
FILE *open_output(running_machine *machine, const char *name, const char *mode)
{
	FILE *file = std::fopen(name, mode);
	if (file == nullptr)
		debug_console_printf(machine, "Error opening file '%s'\n", name);
	return file;
}

offs_t unit_bytes(const address_space *space)
{
	return space->ashift < 0 ? offs_t(1) << -space->ashift : 1;
}

bool readable(address_space *space, uint64_t byteaddress)
{
	offs_t address = offs_t(byteaddress);
	return debug_cpu_translate_address(space, TRANSLATE_READ_DEBUG, &address);
}

const char *address_text(const address_space *space, uint64_t byteaddress)
{
	return hex64_format(memory_byte_to_address(space, offs_t(byteaddress)), space->logaddrchars);
}

/* ----- find ----- */

struct find_term
{
	uint64_t value;
	int      size;       // 1, 2, 4 or 8 bytes
	bool     wildcard;
};

// The terms of the data parameters; false after a report.
bool find_terms(running_machine *machine, address_space *space, int params, const char **param,
                std::vector<find_term> &terms)
{
	int cursize = space->ashift < 0 ? 1 << -space->ashift : 1;
	for (int i = 0; i < params; i++)
	{
		const char *p = param[i];
		const size_t length = std::strlen(p);
		if (length >= 2 && p[0] == '"' && p[length - 1] == '"')
		{
			for (size_t j = 1; j + 1 < length; j++)
				terms.push_back({ uint8_t(p[j]), 1, false });
			continue;
		}
		static const struct
		{
			char prefix;
			int  size;
		} prefixes[] = { { 'b', 1 }, { 'w', 2 }, { 'd', 4 }, { 'q', 8 } };
		for (const auto &prefix : prefixes)
			if (std::tolower(uint8_t(p[0])) == prefix.prefix && p[1] == '.')
			{
				cursize = prefix.size;
				p += 2;
			}
		if (std::strcmp(p, "?") == 0)
		{
			terms.push_back({ 0, cursize, true });
			continue;
		}
		uint64_t value;
		if (!command_param_number(machine, p, &value))
			return false;
		terms.push_back({ value, cursize, false });
	}
	return true;
}

// The bytes the terms ask for, in the space's byte order; a wildcard's bytes
// are not cared about.
struct find_pattern
{
	std::vector<uint8_t> bytes;
	std::vector<uint8_t> care;
	size_t               first = 0;   // the first byte cared about, or the size
};

find_pattern make_pattern(const std::vector<find_term> &terms, bool little)
{
	find_pattern pattern;
	for (const find_term &term : terms)
		for (int k = 0; k < term.size; k++)
		{
			pattern.bytes.push_back(uint8_t(term.value >> (8 * (little ? k : term.size - 1 - k))));
			pattern.care.push_back(!term.wildcard);
		}
	while (pattern.first < pattern.care.size() && !pattern.care[pattern.first])
		pattern.first++;
	return pattern;
}

inline bool pattern_matches(const find_pattern &pattern, const uint8_t *bytes)
{
	if (pattern.first < pattern.bytes.size() && bytes[pattern.first] != pattern.bytes[pattern.first])
		return false;
	for (size_t k = pattern.first; k < pattern.bytes.size(); k++)
		if (pattern.care[k] && bytes[k] != pattern.bytes[k])
			return false;
	return true;
}

} // namespace

/* ----- dump ----- */

void execute_dump(running_machine *machine, int ref, int params, const char **param)
{
	uint64_t address, length, width = 0, ascii = 1;
	if (!command_param_number(machine, param[1], &address) || !command_param_number(machine, param[2], &length) ||
	    !command_param_number(machine, params > 3 ? param[3] : nullptr, &width) ||
	    !command_param_number(machine, params > 4 ? param[4] : nullptr, &ascii))
		return;
	address_space *space;
	if (!command_param_cpu_space(machine, params > 5 ? param[5] : nullptr, ref, &space))
		return;

	if (width == 0)
		width = space->dbits / 8;
	width = std::max<uint64_t>(width, unit_bytes(space));
	if (width != 1 && width != 2 && width != 4 && width != 8)
	{
		debug_console_printf(machine, "Invalid width! (must be 1,2,4 or 8)\n");
		return;
	}
	const int size = int(width);
	uint64_t start, end;
	if (!byte_range(machine, space, address, length, &start, &end))
		return;

	FILE *file = open_output(machine, param[0], "w");
	if (file == nullptr)
		return;
	std::string line;
	char cell[32];
	for (uint64_t i = start; i <= end; i += 16)
	{
		line = address_text(space, i);
		line += ": ";
		for (uint64_t j = 0; j < 16; j += uint64_t(size))
		{
			if (i + j > end)
				line.append(size_t(2 * size + 1), ' ');
			else if (readable(space, i + j))
			{
				std::snprintf(cell, sizeof(cell), " %s",
				              hex64_format(debug_peek(space, offs_t(i + j), size, true), uint8_t(2 * size)));
				line += cell;
			}
			else
				line += std::string(" ") + std::string(size_t(2 * size), '*');
		}
		if (ascii)
		{
			line += "  ";
			for (uint64_t j = 0; j < 16 && i + j <= end; j++)
			{
				if (!readable(space, i + j))
				{
					line += ' ';
					continue;
				}
				const uint8_t byte = debug_peek8(space, offs_t(i + j), true);
				line += (byte >= 0x20 && byte <= 0x7f) ? char(byte) : '.';
			}
		}
		std::fprintf(file, "%s\n", line.c_str());
	}
	std::fclose(file);
	debug_console_printf(machine, "Data dumped successfully\n");
}

/* ----- save ----- */

void execute_save(running_machine *machine, int ref, int params, const char **param)
{
	uint64_t address, length;
	if (!command_param_number(machine, param[1], &address) || !command_param_number(machine, param[2], &length))
		return;
	address_space *space;
	if (!command_param_cpu_space(machine, params > 3 ? param[3] : nullptr, ref, &space))
		return;
	uint64_t start, end;
	if (!byte_range(machine, space, address, length, &start, &end))
		return;

	FILE *file = open_output(machine, param[0], "wb");
	if (file == nullptr)
		return;
	std::vector<uint8_t> block(BLOCK_BYTES);
	bool ok = true;
	for (uint64_t i = start; i <= end && ok; i += BLOCK_BYTES)
	{
		const uint32_t count = uint32_t(std::min<uint64_t>(BLOCK_BYTES, end - i + 1));
		debug_peek_block(space, offs_t(i), count, true, block.data());
		ok = std::fwrite(block.data(), 1, count, file) == count;
	}
	ok = (std::fclose(file) == 0) && ok;
	if (ok)
		debug_console_printf(machine, "Data saved successfully\n");
	else
		debug_console_printf(machine, "Error writing file '%s'\n", param[0]);
}

/* ----- find ----- */

void execute_find(running_machine *machine, int ref, int params, const char **param)
{
	uint64_t address, length;
	if (!command_param_number(machine, param[0], &address) || !command_param_number(machine, param[1], &length))
		return;
	address_space *space;
	if (!command_param_cpu_space(machine, nullptr, ref, &space))
		return;
	uint64_t start, end;
	if (!byte_range(machine, space, address, length, &start, &end))
		return;
	std::vector<find_term> terms;
	if (!find_terms(machine, space, params - 2, param + 2, terms))
		return;
	if (terms.empty())
	{
		debug_console_printf(machine, "Nothing to find\n");
		return;
	}

	// candidates come from one block at a time; the block also holds the
	// bytes the terms reach past its last candidate
	const find_pattern pattern = make_pattern(terms, space->endianness == ENDIANNESS_LITTLE);
	const size_t span = pattern.bytes.size();
	const uint64_t step = uint64_t(terms[0].size);
	std::vector<uint8_t> block(BLOCK_BYTES + span);
	bool found = false;
	for (uint64_t blockstart = start; blockstart <= end; blockstart += BLOCK_BYTES)
	{
		const uint64_t candidates = std::min<uint64_t>(BLOCK_BYTES, end - blockstart + 1);
		debug_peek_block(space, offs_t(blockstart), uint32_t(candidates + span), true, block.data());
		for (uint64_t i = 0; i < candidates; i += step)   // the block size is a multiple of every step
			if (pattern_matches(pattern, &block[size_t(i)]))
			{
				debug_console_printf(machine, "Found at %s\n",
				                     hex64_format(memory_byte_to_address(space, offs_t(blockstart + i)),
				                                  space->addrchars));
				found = true;
			}
	}
	if (!found)
		debug_console_printf(machine, "Not found\n");
}

/* ----- map ----- */

void execute_map(running_machine *machine, int ref, int, const char **param)
{
	uint64_t address;
	if (!command_param_number(machine, param[0], &address))
		return;
	address_space *space;
	if (!command_param_cpu_space(machine, nullptr, ref, &space))
		return;

	static const struct
	{
		int         intention;
		const char *label;
		int         direction;
	} intentions[] = { { TRANSLATE_READ_DEBUG, "Read", MEMORY_READ },
		               { TRANSLATE_WRITE_DEBUG, "Write", MEMORY_WRITE },
		               { TRANSLATE_FETCH_DEBUG, "Fetch", MEMORY_READ } };
	const char *logical = hex64_format(address, space->logaddrchars);
	for (const auto &i : intentions)
	{
		offs_t taddress = memory_address_to_byte(space, offs_t(address)) & space->bytemask;
		if (debug_cpu_translate_address(space, i.intention, &taddress))
			debug_console_printf(machine, "%7s: %s logical == %s physical -> %s\n", i.label, logical,
			                     hex64_format(memory_byte_to_address(space, taddress), space->addrchars),
			                     memory_get_handler_string(space, i.direction, taddress));
		else
			debug_console_printf(machine, "%7s: %s logical is unmapped\n", i.label, logical);
	}
}

/* ----- dasm ----- */

void execute_dasm(running_machine *machine, int, int params, const char **param)
{
	uint64_t address, length, opcodes = 1;
	if (!command_param_number(machine, param[1], &address) || !command_param_number(machine, param[2], &length) ||
	    !command_param_number(machine, params > 3 ? param[3] : nullptr, &opcodes))
		return;
	address_space *space;
	if (!command_param_cpu_space(machine, params > 4 ? param[4] : nullptr, ADDRESS_SPACE_PROGRAM, &space))
		return;
	uint64_t start, end;
	if (!byte_range(machine, space, address, length, &start, &end))
		return;

	// no further than the end of the space
	const uint64_t bytes = end - start + 1;
	length = std::min(length, space->ashift < 0 ? bytes >> -space->ashift : bytes << space->ashift);

	running_device *cpu = space->device;
	const int minbytes = std::max(1, int(device_get_info_int(cpu, CPUINFO_MIN_INSTRUCTION_BYTES)));
	const int maxbytes = std::clamp(int(device_get_info_int(cpu, CPUINFO_MAX_INSTRUCTION_BYTES)), minbytes, DASM_BYTES);
	const int column = opcodes ? ((maxbytes + minbytes - 1) / minbytes) * (2 * minbytes + 1) : 0;
	// what an address that does not translate for fetching advances by
	const uint64_t minunits = std::max<offs_t>(1, memory_byte_to_address(space, offs_t(minbytes)));

	FILE *file = open_output(machine, param[0], "w");
	if (file == nullptr)
		return;
	std::string line;
	for (uint64_t offset = 0; offset < length;)
	{
		const offs_t pc = offs_t(address + offset);
		const offs_t pcbyte = memory_address_to_byte(space, pc) & space->bytemask;
		line = hex64_format(memory_byte_to_address(space, pcbyte), space->logaddrchars);
		line += ": ";

		offs_t fetchbyte = pcbyte;
		char text[256];
		uint64_t units;
		const bool mapped = debug_cpu_translate_address(space, TRANSLATE_FETCH_DEBUG, &fetchbyte);
		if (mapped)
		{
			uint8_t opbuf[DEBUG_DASM_BYTES], argbuf[DEBUG_DASM_BYTES];
			debug_cpu_fetch_opcodes(space, pcbyte, opbuf, argbuf);
			units = debug_cpu_dasm_one(cpu, text, pc, opbuf, argbuf) & 0xffff;
			if (units == 0)
				units = minunits;
		}
		else
		{
			std::snprintf(text, sizeof(text), "<unmapped>");
			units = minunits;
		}

		if (column > 0)
		{
			const size_t before = line.size();
			const uint64_t bytes = memory_address_to_byte(space, offs_t(units));
			for (uint64_t k = 0; mapped && k < bytes; k += uint64_t(minbytes))
			{
				line += hex64_format(debug_read_opcode(space, pcbyte + offs_t(k), minbytes, false), uint8_t(2 * minbytes));
				line += ' ';
			}
			if (line.size() - before < size_t(column))
				line.append(size_t(column) - (line.size() - before), ' ');
			line += "  ";
		}
		line += text;
		if (mapped)
		{
			// the comment made for this code, from column 60
			const uint32_t crc = debug_comments_opcode_crc(cpu, fetchbyte);
			if (const char *comment = debug_comments_find_text(cpu, fetchbyte, crc))
			{
				if (line.size() > 59)
					line += "\t";
				else
					line.append(60 - line.size(), ' ');
				line += "// ";
				line += comment;
			}
		}
		std::fprintf(file, "%s\n", line.c_str());
		offset += units;
	}
	std::fclose(file);
	debug_console_printf(machine, "Data dumped successfully\n");
}
