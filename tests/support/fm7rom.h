// fm7rom.h - ROM sets of the tests' own for the FM-7 family, assembled at
// test time with the 6809 test emitter.
//
// Where the programs run:
//   fm7      main: "boot_bas.rom" and "boot_dos.rom" at FE00 (0x1E0 bytes of
//            code; the reset vector points there), "fbasic30.rom" at 8000
//   fm77av   main: "initiate.rom" at 6000 (pages 0x36-0x37 with the MMR off;
//            its own reset vector at 7FFE), "fbasic30.rom" at 8000
//   both     sub: "subsys_c.rom" with the code at E000 (file offset 0x800),
//            its vectors at FFF0-FFFF; every vector but reset points at an
//            RTI at FFF0. The FM-77AV's "subsys_a.rom" and "subsys_b.rom"
//            take the sub programs given for them, at E000.
//
// Source: one instruction a line in the emitter's Motorola syntax; a label
// starts in the first column; ';' starts a comment; "FCB b,b,..." and
// "FDB w,w,..." lay down bytes and words.
//
// fm7_status_program wraps a body for sysrun -status 100: the status byte
// FM7_STATUS reads 0x80 while the body runs, 0 when it falls through, 1 at
// the label "failed"; DE B0 61 and an empty text follow it.
#pragma once

#include "../emu/cpu/m6809/m6809asm.h"

#include <cstdint>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

constexpr uint16_t FM7_STATUS = 0x0100;

inline std::vector<uint8_t> fm7_assemble(uint32_t org, const std::string &source)
{
	m6809_asm a(org);
	std::istringstream in(source);
	std::string line;
	while (std::getline(in, line))
	{
		const size_t comment = line.find(';');
		if (comment != std::string::npos)
			line.resize(comment);
		while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
			line.pop_back();
		if (line.empty())
			continue;
		std::string label;
		size_t at = 0;
		if (line[0] != ' ' && line[0] != '\t')
		{
			at = line.find_first_of(" \t");
			label = line.substr(0, at);
			if (!label.empty() && label.back() == ':')
				label.pop_back();
			if (at == std::string::npos)
			{
				a.bytes(label, {});
				continue;
			}
		}
		const size_t start = line.find_first_not_of(" \t", at);
		const std::string text = line.substr(start);
		const std::string op = text.substr(0, text.find_first_of(" \t"));
		if (op == "FCB" || op == "FDB")
		{
			// numbers only: $hex or decimal
			std::vector<uint8_t> data;
			std::istringstream items(text.substr(op.size()));
			std::string item;
			while (std::getline(items, item, ','))
			{
				const size_t b = item.find_first_not_of(" \t");
				item = item.substr(b, item.find_last_not_of(" \t") - b + 1);
				const unsigned long v = item[0] == '$' ? std::stoul(item.substr(1), nullptr, 16) : std::stoul(item);
				if (op == "FDB")
					data.push_back(uint8_t(v >> 8));
				data.push_back(uint8_t(v));
			}
			a.bytes(label, data);
			continue;
		}
		a.line(label, text);
	}
	a.finish();
	return a.code();
}

inline std::string fm7_status_program(const std::string &body)
{
	return R"(start	LDS #$0F00
	LDA #$DE
	STA $0101
	LDA #$B0
	STA $0102
	LDA #$61
	STA $0103
	CLR $0104
	LDA #$80
	STA $0100
)" + body + R"(
	CLR $0100
pass	BRA pass
failed	LDA #$01
	STA $0100
stay	BRA stay
)";
}

// The sub CPU ready for commands: its busy flag cleared once, then idle.
inline std::string fm7_sub_ready_program()
{
	return R"(start	LDS #$D000
	LDA $D40A
idle	BRA idle
)";
}

// Code placed at offset in an image.
inline void fm7_place(std::vector<uint8_t> &image, size_t offset, const std::vector<uint8_t> &code, const char *file)
{
	if (offset + code.size() > image.size())
		throw std::length_error(std::string(file) + ": the program does not fit");
	std::copy(code.begin(), code.end(), image.begin() + long(offset));
}

// A sub ROM image of size bytes whose last 16 bytes are the vectors of a
// program at E000: reset to E000, the others to an RTI 16 bytes before the end.
inline std::vector<uint8_t> fm7_sub_image(size_t size, size_t code_offset, const std::string &source)
{
	std::vector<uint8_t> image(size, 0xff);
	const std::vector<uint8_t> code = fm7_assemble(0xe000, source);
	if (code_offset + code.size() > size - 16)
		throw std::length_error("sub ROM: the program runs into the vectors");
	fm7_place(image, code_offset, code, "sub ROM");
	image[size - 16] = 0x3b;   // RTI at FFF0
	for (size_t v = size - 14; v < size - 2; v += 2)
	{
		image[v] = 0xff;
		image[v + 1] = 0xf0;
	}
	image[size - 2] = 0xe0;
	image[size - 1] = 0x00;
	return image;
}

struct fm7_programs
{
	std::string main;                 // the main CPU's program, from reset
	std::string sub = fm7_sub_ready_program();
	std::string basic;                // fbasic30.rom at 8000, when given
	std::string sub_a, sub_b;         // FM-77AV sub ROM types A and B, when given
};

// The ROM files of the system's set ("fm7", "fm77av", "fm7740sx") with the programs.
inline std::map<std::string, std::vector<uint8_t>> fm7_roms(const std::string &system, const fm7_programs &p)
{
	std::map<std::string, std::vector<uint8_t>> roms;
	std::vector<uint8_t> basic(0x7c00, 0xff);
	if (!p.basic.empty())
		fm7_place(basic, 0, fm7_assemble(0x8000, p.basic), "fbasic30.rom");
	roms["fbasic30.rom"] = basic;
	roms["subsys_c.rom"] = fm7_sub_image(0x2800, 0x800, p.sub);
	if (system == "fm7")
	{
		std::vector<uint8_t> boot(0x200, 0xff);
		const std::vector<uint8_t> code = fm7_assemble(0xfe00, p.main);
		if (code.size() > 0x1e0)
			throw std::length_error("boot_bas.rom: the program does not fit below FFE0");
		fm7_place(boot, 0, code, "boot_bas.rom");
		roms["boot_bas.rom"] = boot;
		roms["boot_dos.rom"] = boot;
		return roms;
	}
	std::vector<uint8_t> init(0x2000, 0xff);
	const std::vector<uint8_t> code = fm7_assemble(0x6000, p.main);
	if (code.size() > 0x1ff0)
		throw std::length_error("initiate.rom: the program runs into the vectors");
	fm7_place(init, 0, code, "initiate.rom");
	init[0x1ffe] = 0x60;
	init[0x1fff] = 0x00;
	roms["initiate.rom"] = init;
	roms["subsys_a.rom"] = fm7_sub_image(0x2000, 0, p.sub_a.empty() ? p.sub : p.sub_a);
	roms["subsys_b.rom"] = fm7_sub_image(0x2000, 0, p.sub_b.empty() ? p.sub : p.sub_b);
	roms["subsyscg.rom"] = std::vector<uint8_t>(0x2000, 0x00);
	return roms;
}
