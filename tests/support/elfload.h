// elfload.h - the static ELF32 programs of the ROM runners: the header and
// the PT_LOAD segments checked against the file, each segment's bytes (and
// its zero fill) handed to the runner's write routine at an address the
// runner chooses and bounds.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

struct elf32_program
{
	uint32_t entry = 0;
	uint32_t flags = 0;   // e_flags
};

struct elf32_want
{
	const char *runner;      // for the messages
	const char *describes;   // "a 32-bit big-endian PowerPC ELF file"
	bool        big_endian;
	uint16_t    machine;     // e_machine
};

// place(vaddr, memsz) gives the address a segment is written at, or false
// when it does not fit the runner's memory (with where, the memory, named
// in the message). write(address, byte) stores one byte.
inline bool elf32_load(const elf32_want &want, const std::vector<uint8_t> &elf, const char *where,
                       const std::function<bool(uint32_t vaddr, uint32_t memsz, uint32_t &address)> &place,
                       const std::function<void(uint32_t address, uint8_t byte)> &write, elf32_program &out)
{
	auto word = [&](size_t at) {
		return want.big_endian ? uint32_t(elf[at]) << 24 | uint32_t(elf[at + 1]) << 16 | uint32_t(elf[at + 2]) << 8 |
		                             uint32_t(elf[at + 3])
		                       : uint32_t(elf[at]) | uint32_t(elf[at + 1]) << 8 | uint32_t(elf[at + 2]) << 16 |
		                             uint32_t(elf[at + 3]) << 24;
	};
	auto half = [&](size_t at) {
		return want.big_endian ? uint16_t(elf[at] << 8 | elf[at + 1]) : uint16_t(elf[at] | elf[at + 1] << 8);
	};
	if (elf.size() < 52 || std::memcmp(elf.data(), "\x7f" "ELF", 4) != 0 || elf[4] != 1 ||
	    elf[5] != (want.big_endian ? 2 : 1) || half(18) != want.machine)
	{
		std::fprintf(stderr, "%s: not %s\n", want.runner, want.describes);
		return false;
	}
	out.entry = word(24);
	out.flags = word(36);
	const uint32_t phoff = word(28), phentsize = half(42), phnum = half(44);
	for (uint32_t i = 0; i < phnum; i++)
	{
		const uint64_t ph = uint64_t(phoff) + uint64_t(i) * phentsize;
		if (phentsize < 32 || ph + 32 > elf.size())
		{
			std::fprintf(stderr, "%s: program header %u lies outside the file\n", want.runner, unsigned(i));
			return false;
		}
		if (word(size_t(ph)) != 1)   // PT_LOAD
			continue;
		const uint32_t offset = word(size_t(ph) + 4), vaddr = word(size_t(ph) + 8);
		const uint32_t filesz = word(size_t(ph) + 16), memsz = word(size_t(ph) + 20);
		uint32_t address = 0;
		if (filesz > memsz || uint64_t(offset) + filesz > elf.size() || !place(vaddr, memsz, address))
		{
			std::fprintf(stderr, "%s: segment %u does not fit the file or %s\n", want.runner, unsigned(i), where);
			return false;
		}
		for (uint32_t k = 0; k < memsz; k++)
			write(address + k, k < filesz ? elf[offset + k] : 0);
	}
	return true;
}
