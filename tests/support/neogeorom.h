// neogeorom.h - the Neo-Geo AES set of ours: a 68000 BIOS assembled with
// GNU as at 0xC00000 (stored word-swapped as "neo-po.bin", as the set
// loads it), stand-ins for the sound BIOS, the shrink table and the fix
// BIOS, Z80 sound programs from pasmo, and cartridges as multicart ZIPs.
//
// The BIOS sets the stack, counts the three interrupts (each handler
// acknowledges its own and adds one to its counter), runs the body it is
// built with and reports through its status byte.
#pragma once

#include "assembler.h"
#include "zipwriter.h"

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The status byte (sysrun -status 10F000): 0x80 with DE B0 61 behind it
// while running, 0 when done, 0x7F after an unexpected exception.
const uint32_t kNeoStatus = 0x10f000;
const uint32_t kNeoVblanks = 0x10f010;     // long: level 1 interrupts taken
const uint32_t kNeoRasters = 0x10f014;     // long: level 2
const uint32_t kNeoIrq3s = 0x10f018;       // long: level 3
const uint32_t kNeoResult = 0x10f100;      // free for the body's results
const uint32_t kNeoStack = 0x10f000;

// The BIOS around a body of 68000 code, running from 0xC00400 with
// interrupts masked; handlers may replace the three interrupt routines'
// labels "vblank", "raster", "irq3" (given as extra source, with
// "handlers = true").
inline std::string neogeo_bios_source(const std::string &body, const std::string &handlers = "")
{
	std::string source = R"(
	.equ STATUS, 0x10f000
	.equ VBLANKS, 0x10f010
	.equ RASTERS, 0x10f014
	.equ IRQ3S, 0x10f018
	.equ RESULT, 0x10f100
	.equ IRQACK, 0x3c000c
	.org 0
	.long 0x0010f000
	.long start
	.rept 23
	.long trap
	.endr
	.long vblank_entry
	.long raster_entry
	.long irq3_entry
	.rept 4
	.long trap
	.endr
	.org 0x100
trap:
	move.b #0x7f,STATUS
1:	bra.s 1b
vblank_entry:
	move.w #4,IRQACK
	addq.l #1,VBLANKS
	rte
irq3_entry:
	move.w #1,IRQACK
	addq.l #1,IRQ3S
	rte
)";
	if (handlers.empty())
		source += R"(
raster_entry:
	move.w #2,IRQACK
	addq.l #1,RASTERS
	rte
)";
	else
		source += handlers;
	source += R"(
	.org 0x400
start:
	move.w #0x2700,%sr
	lea 0x10f000,%sp
	move.l #0x80deb061,STATUS
	clr.l VBLANKS
	clr.l RASTERS
	clr.l IRQ3S
)" + body + R"(
done:
	clr.b STATUS
1:	bra.s 1b
)";
	return source;
}

// A 128 KB image with the bytes of every word swapped, as the set's file.
inline std::vector<uint8_t> neogeo_swapped(std::vector<uint8_t> image)
{
	image.resize(0x20000, 0xff);
	for (size_t i = 0; i + 1 < image.size(); i += 2)
		std::swap(image[i], image[i + 1]);
	return image;
}

// The BIOS file; no bytes (and the assembler's message on stderr) when it fails.
inline std::vector<uint8_t> neogeo_bios(const std::string &body, const std::string &handlers = "")
{
	const asm_outcome out = asm_assemble(ASM_M68000, neogeo_bios_source(body, handlers), 0xc00000);
	if (out.status != asm_status::ok)
	{
		std::fprintf(stderr, "neogeorom.h: %s\n", out.message.c_str());
		return {};
	}
	return neogeo_swapped(out.program.bytes);
}

// The shrink table of ours: for shrink z, output line l of the upper half
// shows tile (l >> 4) line (l & 15) at z = 0xFF, scaled down linearly below.
inline std::vector<uint8_t> neogeo_zoom_table()
{
	std::vector<uint8_t> table(0x20000);
	for (int z = 0; z < 256; z++)
		for (int l = 0; l < 256; l++)
		{
			const int source = l * 256 / (z + 1);
			table[size_t(z) << 8 | size_t(l)] = uint8_t(source > 255 ? 255 : source);
		}
	return table;
}

// The ROM files of the set: the BIOS and our stand-ins.
inline std::map<std::string, std::vector<uint8_t>> neogeo_rom_files(const std::string &body,
                                                                   const std::string &handlers = "")
{
	return { { "neo-po.bin", neogeo_bios(body, handlers) },
		     { "sm1.sm1", std::vector<uint8_t>(0x20000, 0xc9) },
		     { "000-lo.lo", neogeo_zoom_table() },
		     { "sfix.sfix", std::vector<uint8_t>(0x20000, 0) } };
}

// A Z80 sound program from pasmo at 0; no bytes on failure.
inline std::vector<uint8_t> neogeo_z80(const std::string &source)
{
	const asm_outcome out = asm_assemble(ASM_Z80, source, 0);
	if (out.status != asm_status::ok)
	{
		std::fprintf(stderr, "neogeorom.h: %s\n", out.message.c_str());
		return {};
	}
	return out.program.bytes;
}

// A multicart of the resources, each socket using the resource of its name
// (file "<name>.bin"), on the PCB type given.
inline std::vector<uint8_t> neogeo_multicart(const std::map<std::string, std::vector<uint8_t>> &resources,
                                             const std::string &pcb = "standard")
{
	std::string layout = "<multicart>\n <romset>\n  <resources>\n";
	std::vector<zip_member> members;
	for (const auto &r : resources)
	{
		layout += "   <rom id=\"" + r.first + "\" file=\"" + r.first + ".bin\"/>\n";
		members.push_back({ r.first + ".bin", r.second });
	}
	layout += "  </resources>\n  <configuration>\n   <pcb type=\"" + pcb + "\">\n";
	for (const auto &r : resources)
		layout += "    <socket id=\"" + r.first + "\" uses=\"" + r.first + "\"/>\n";
	layout += "   </pcb>\n  </configuration>\n </romset>\n</multicart>\n";
	members.insert(members.begin(), { "layout.xml", std::vector<uint8_t>(layout.begin(), layout.end()) });
	return make_zip(members);
}

// A 68000 program as a cartridge's p1: assembled big-endian, then stored
// with the bytes of every word swapped like the cartridges' own dumps (the
// cartridge copy takes the bytes as they are; the region holds host-order
// words).
inline std::vector<uint8_t> neogeo_p1(const std::string &source, uint32_t org = 0)
{
	const asm_outcome out = asm_assemble(ASM_M68000, source, org);
	if (out.status != asm_status::ok)
	{
		std::fprintf(stderr, "neogeorom.h: %s\n", out.message.c_str());
		return {};
	}
	std::vector<uint8_t> image = out.program.bytes;
	if (image.size() & 1)
		image.push_back(0xff);
	for (size_t i = 0; i + 1 < image.size(); i += 2)
		std::swap(image[i], image[i + 1]);
	return image;
}
