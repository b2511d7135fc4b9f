// pocketcrom.h - stand-in ROMs of ours for the PC-1251 and the PC-1350:
// hand-encoded SC61860 programs, each line checked against our
// disassembler as the image is laid out (sc61860code.h). Usable from a
// bench: nothing here needs the test framework.
//
// Both programs set R, fill LCD RAM through a subroutine (byte n of the
// run = start + 1 + n), write a status block (0x80, DE B0 61, an empty
// text) and then loop for good: port scans stored in RAM, the status byte
// set to 0 (passed) at the end of every pass.
//
//   PC-1251: LCD 0x00-0x7B = 0x81 + n; status 0xC000; results at 0xC010:
//            +0 INA with outa = outb = 0, +1 INA with outb = 1,
//            +2 INB with outb = 8, +3 INA with outb = 0 and outa = 1 (KEY3)
//   PC-1350: LCD 0x000-0x0FF = 0x81 + n, 0x800-0x8FF = 1 + n, then
//            0x83C = 0xF3 (labels), 0x85D = 0xFF; status 0x6000; results at
//            0x6010: +0 INA with outa = 0x80 and strobe 0, +1 INA with strobe
//            1 (KEY0), +2 INA with outa = 4 (KEY8), +3 INB with outb = 0x55
#pragma once

#include "sc61860code.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

const uint32_t POCKETC_PC1251_STATUS = 0xc000, POCKETC_PC1251_RESULTS = 0xc010;
const uint32_t POCKETC_PC1350_STATUS = 0x6000, POCKETC_PC1350_RESULTS = 0x6010;

// A program laid out from 0000 with the text each line must disassemble as.
struct pocketc_listing
{
	uint32_t                  at = 0;
	std::vector<sc61860_line> lines;

	void op(std::vector<uint8_t> bytes, const char *name)
	{
		at += uint32_t(bytes.size());
		lines.push_back({ std::move(bytes), name });
	}
	void op8(uint8_t code, const char *name, uint8_t n)
	{
		char text[16];
		std::snprintf(text, sizeof(text), "%-6s%02x", name, n);
		at += 2;
		lines.push_back({ { code, n }, text });
	}
	void op16(uint8_t code, const char *name, uint32_t nn)
	{
		char text[16];
		std::snprintf(text, sizeof(text), "%-6s%04x", name, nn);
		at += 3;
		lines.push_back({ { code, uint8_t(nn >> 8), uint8_t(nn) }, text });
	}
	void lia(uint8_t n) { op8(0x02, "LIA", n); }
	void lidp(uint32_t a) { op16(0x10, "LIDP", a); }
	void lidl(uint8_t n) { op8(0x11, "LIDL", n); }
	void std_() { op({ 0x52 }, "STD"); }
	// (DP) = value at address.
	void store(uint32_t address, uint8_t value)
	{
		lidp(address);
		lia(value);
		std_();
	}
	// Internal byte p = value.
	void set_port(uint8_t p, uint8_t value)
	{
		op8(0x12, "LIP", p);
		op8(0x60, "ANIM", 0);
		op8(0x61, "ORIM", value);
	}
	// Y = address - 1 through A, so that IYS stores from address on.
	void set_y(uint32_t address)
	{
		const uint32_t y = address - 1;
		lia(uint8_t(y));
		op({ 0x86 }, "LP    06");
		op({ 0xdb }, "EXAM");
		lia(uint8_t(y >> 8));
		op({ 0x87 }, "LP    07");
		op({ 0xdb }, "EXAM");
	}
	// 0x80, DE B0 61 and an empty text at base (base & 0xFF below 0xFC).
	void status_block(uint32_t base)
	{
		store(base, 0x80);
		const uint8_t signature[4] = { 0xde, 0xb0, 0x61, 0x00 };
		for (int i = 0; i < 4; i++)
		{
			lidl(uint8_t(base + 1 + i));
			lia(signature[i]);
			std_();
		}
	}
	// A + 1 bytes from Y + 1 on: B + 1, B + 2, ...; the count on R's stack.
	void fill_subroutine()
	{
		op({ 0x34 }, "PUSH");
		const uint32_t loop = at;
		op({ 0xc2 }, "INCB");
		op({ 0xda }, "EXAB");
		op({ 0x26 }, "IYS");
		op({ 0xda }, "EXAB");
		// LOOP counts from its operand; the disassembler shows address - n
		const uint8_t n = uint8_t(at + 1 - loop);
		char text[16];
		std::snprintf(text, sizeof(text), "LOOP  %04x", unsigned(at - n));
		op({ 0x2f, n }, text);
		op({ 0x37 }, "RTN");
	}
	void call_fill(uint32_t address, uint8_t b, uint8_t count_less_one, uint32_t fill)
	{
		set_y(address);
		op8(0x03, "LIB", b);
		lia(count_less_one);
		op16(0x78, "CALL", fill);
	}
	void scan_a(uint32_t result)
	{
		op({ 0x5d }, "OUTA");
		op({ 0x4c }, "INA");
		lidp(result);
		std_();
	}
};

// The fill subroutine follows the main loop: its address is the listing's
// length without it, which the first pass measures.
inline pocketc_listing pocketc_pc1251_listing(uint32_t fill = 0)
{
	pocketc_listing p;
	p.lia(0x5b);
	p.op({ 0x32 }, "STR");
	p.call_fill(0xf800, 0x80, 0x7b, fill);
	p.status_block(POCKETC_PC1251_STATUS);
	const uint32_t main = p.at;
	p.set_port(0x5c, 0);
	p.set_port(0x5d, 0);
	p.op({ 0xdd }, "OUTB");
	p.scan_a(POCKETC_PC1251_RESULTS);
	p.set_port(0x5d, 1);
	p.op({ 0xdd }, "OUTB");
	p.op({ 0x4c }, "INA");
	p.lidl(0x11);
	p.std_();
	p.set_port(0x5d, 8);
	p.op({ 0xdd }, "OUTB");
	p.op({ 0xcc }, "INB");
	p.lidl(0x12);
	p.std_();
	p.set_port(0x5d, 0);
	p.op({ 0xdd }, "OUTB");
	p.set_port(0x5c, 1);
	p.scan_a(POCKETC_PC1251_RESULTS + 3);
	p.store(POCKETC_PC1251_STATUS, 0);
	p.op16(0x79, "JP", main);
	if (fill == 0)
		return pocketc_pc1251_listing(p.at);
	p.fill_subroutine();
	return p;
}

inline pocketc_listing pocketc_pc1350_listing(uint32_t fill = 0)
{
	pocketc_listing p;
	p.lia(0x5b);
	p.op({ 0x32 }, "STR");
	p.call_fill(0x7000, 0x80, 0xff, fill);
	p.call_fill(0x7800, 0x00, 0xff, fill);
	p.store(0x783c, 0xf3);
	p.store(0x785d, 0xff);
	p.status_block(POCKETC_PC1350_STATUS);
	const uint32_t main = p.at;
	const struct { uint8_t strobe, outa; } scans[3] = { { 0, 0x80 }, { 1, 0 }, { 0, 4 } };
	for (int i = 0; i < 3; i++)
	{
		p.store(0x7e00, scans[i].strobe);
		p.set_port(0x5c, scans[i].outa);
		p.scan_a(POCKETC_PC1350_RESULTS + i);
	}
	p.set_port(0x5d, 0x55);
	p.op({ 0xdd }, "OUTB");
	p.op({ 0xcc }, "INB");
	p.lidp(POCKETC_PC1350_RESULTS + 3);
	p.std_();
	p.store(POCKETC_PC1350_STATUS, 0);
	p.op16(0x79, "JP", main);
	if (fill == 0)
		return pocketc_pc1350_listing(p.at);
	p.fill_subroutine();
	return p;
}

// The ROM files of "pc1251" (its parent's set: cpu1250.rom, bas1250.rom) or
// "pc1350" (cpu.rom, basic.rom) with the program at 0000; lines that do
// not disassemble as written are named in *mismatch. Empty for another
// system.
inline std::map<std::string, std::vector<uint8_t>> pocketc_rom_files(const std::string &system, std::string *mismatch)
{
	std::map<std::string, std::vector<uint8_t>> files;
	const bool pc1251 = system == "pc1251";
	if (!pc1251 && system != "pc1350")
		return files;
	const pocketc_listing listing = pc1251 ? pocketc_pc1251_listing() : pocketc_pc1350_listing();
	std::vector<uint8_t> cpu = sc61860_checked_bytes(0, listing.lines, mismatch);
	cpu.resize(0x2000);
	files[pc1251 ? "cpu1250.rom" : "cpu.rom"] = cpu;
	files[pc1251 ? "bas1250.rom" : "basic.rom"] = std::vector<uint8_t>(pc1251 ? 0x4000 : 0x8000);
	return files;
}
