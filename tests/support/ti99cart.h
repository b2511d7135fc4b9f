// ti99cart.h - cartridges of ours for the TI-99/4A records, for the tests
// and the bench: a console ROM that starts the cartridge at 0x6000 (header
// AA01, then the entry address), cartridge programs from the TMS9900
// emitter, their GROM, "rpk" packages and a disk DSR stand-in.
//
// Scratch pad as in ti99rom.h: 8350 the frame count, 8370 the status
// (DE B0 61 after it); 8380 the words the bank program reads.
//
// DRAW: Graphics I with patterns copied from cartridge GROM 6000-67FF
// through the GROM port, names 1800 (low byte of the position), colours
// 2000, backdrop 4, an 8x8 white sprite at (100, 50), tone 0 at period
// 254; BENCH then copies GROM bytes to the VDP and moves the sprite in a
// loop. BANKS: the bank marker word at 0x7F00 after each write of a list.
// DSR: the TI disk card's DSR at 0x4000 (card CRU 0x1100) reads sector 3
// of track 2 to 0xA000 (the 32 KiB expansion).
#pragma once

#include "ti99rom.h"
#include "zipwriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ti99cart {

using namespace tms99emit;
using ti99rom::colour_byte;
using ti99rom::FRAMES;
using ti99rom::STATUS;
using ti99rom::vdp_address;

enum cart_mode
{
	DRAW,
	BENCH,
	BANKS,
	DSR
};

constexpr uint16_t MARKER = 0x7f00, READS = 0x8380, SECTOR_COPY = 0xa000;
constexpr int DSR_TRACK = 2, DSR_SECTOR = 3;

inline uint8_t cart_grom_byte(uint32_t a) { return uint8_t((a * 13 + 0x5b) ^ (a >> 7)); }

// The cartridge GROM at 0x6000: 8 KiB.
inline std::vector<uint8_t> cart_grom()
{
	std::vector<uint8_t> g(0x2000);
	for (uint32_t a = 0; a < g.size(); a++)
		g[a] = cart_grom_byte(a);
	return g;
}

// The console ROM: status running, then the cartridge's entry; without a
// cartridge header status 2. The level-1 routine counts frames.
inline std::vector<uint8_t> boot_rom()
{
	emitter e(0);
	e.word(0x8300);
	e.word("start");
	e.word(0x83c0);
	e.word("isr");
	e.org(0x0100);
	e.label("start");
	e("li", 0, 0x80de);
	e("mov", R(0), SYM(STATUS));
	e("li", 0, 0xb061);
	e("mov", R(0), SYM(STATUS + 2));
	e("clr", SYM(FRAMES));
	e("mov", SYM(0x6000), R(1));
	e("ci", 1, 0xaa01);
	e("jne", "none");
	e("mov", SYM(0x6002), R(1));
	e("b", IND(1));
	e.label("none");
	e("li", 0, 0x02de);
	e("mov", R(0), SYM(STATUS));
	e.label("halt");
	e("jmp", "halt");
	e.label("isr");
	e("movb", SYM(0x8802), R(0));
	e("inc", SYM(FRAMES));
	e("rtwp");
	std::vector<uint8_t> rom = e.bytes();
	rom.resize(0x2000, 0);
	return rom;
}

inline void passed(emitter &e)
{
	e("li", 0, 0x00de);
	e("mov", R(0), SYM(STATUS));
}

inline void draw(emitter &e)
{
	e("li", 1, "regs");
	e("li", 2, 8);
	e.label("rl");
	e("movb", INC(1), SYM(0x8c02));
	e("movb", INC(1), SYM(0x8c02));
	e("dec", R(2));
	e("jne", "rl");
	// patterns from cartridge GROM 6000
	e("li", 1, 0x6000);
	e("movb", R(1), SYM(0x9c02));
	e("swpb", R(1));
	e("movb", R(1), SYM(0x9c02));
	vdp_address(e, 0x0000);
	e("li", 2, 0x0800);
	e.label("pl");
	e("movb", SYM(0x9800), SYM(0x8c00));
	e("dec", R(2));
	e("jne", "pl");
	vdp_address(e, 0x1800);
	e("clr", R(1));
	e("li", 2, 768);
	e.label("nl");
	e("movb", R(1), SYM(0x8c00));
	e("ai", 1, 0x0100);
	e("dec", R(2));
	e("jne", "nl");
	vdp_address(e, 0x2000);
	e("li", 1, "colours");
	e("li", 2, 32);
	e.label("cl");
	e("movb", INC(1), SYM(0x8c00));
	e("dec", R(2));
	e("jne", "cl");
	vdp_address(e, 0x1b00);
	e("li", 1, "sprite");
	e("li", 2, 5);
	e.label("sl");
	e("movb", INC(1), SYM(0x8c00));
	e("dec", R(2));
	e("jne", "sl");
	vdp_address(e, 0x3800);
	e("seto", R(1));
	e("li", 2, 8);
	e.label("spl");
	e("movb", R(1), SYM(0x8c00));
	e("dec", R(2));
	e("jne", "spl");
	e("li", 1, (0x80 | (ti99rom::TONE_PERIOD & 15)) << 8);
	e("movb", R(1), SYM(0x8400));
	e("li", 1, (ti99rom::TONE_PERIOD >> 4) << 8);
	e("movb", R(1), SYM(0x8400));
	e("li", 1, 0x9000);
	e("movb", R(1), SYM(0x8400));
	// the frame interrupt through TMS9901 input 2
	e("clr", R(12));
	e("sbo", 2);
	e("limi", 2);
}

inline void draw_tables(emitter &e)
{
	e.label("regs");
	for (uint16_t w : { 0x0080, 0xe081, 0x0682, 0x8083, 0x0084, 0x3685, 0x0786, 0x0487 })
		e.word(w);
	e.label("colours");
	for (int i = 0; i < 32; i += 2)
		e.word(uint16_t(colour_byte(i) << 8 | colour_byte(i + 1)));
	e.label("sprite");
	e.word(0x3164);   // y 49 (line 50), x 100
	e.word(0x000f);   // pattern 0, white
	e.word(0xd000);
}

// One 8 KiB bank of the cartridge ROM. BANKS writes to each address of
// writes, reads the marker word at 0x7F00 before and after each, and
// passes when the words read are expect.
inline std::vector<uint8_t> cart_rom(cart_mode m, const std::vector<uint16_t> &writes = {}, uint16_t marker = 0,
                                     const std::vector<uint16_t> &expect = {})
{
	emitter e(0x6000);
	e.word(0xaa01);
	e.word("entry");
	e.label("entry");
	switch (m)
	{
		case DRAW:
			draw(e);
			// passed after half a second of picture and tone
			e.label("wait");
			e("mov", SYM(FRAMES), R(1));
			e("ci", 1, 30);
			e("jl", "wait");
			passed(e);
			e.label("idle");
			e("jmp", "idle");
			break;
		case BENCH:
			draw(e);
			passed(e);
			e.label("bloop");
			e("limi", 0);
			e("li", 1, 0x6000);
			e("movb", R(1), SYM(0x9c02));
			e("swpb", R(1));
			e("movb", R(1), SYM(0x9c02));
			vdp_address(e, 0x0000);
			e("li", 2, 0x0100);
			e.label("bl1");
			e("movb", SYM(0x9800), SYM(0x8c00));
			e("dec", R(2));
			e("jne", "bl1");
			vdp_address(e, 0x1b00);
			e("mov", SYM(FRAMES), R(1));
			e("swpb", R(1));
			e("movb", R(1), SYM(0x8c00));
			e("limi", 2);
			e("jmp", "bloop");
			break;
		case BANKS:
			e("li", 3, READS);
			e("mov", SYM(MARKER), INC(3));
			for (uint16_t a : writes)
			{
				e("clr", SYM(a));
				e("mov", SYM(MARKER), INC(3));
			}
			e("li", 3, READS);
			e("li", 4, "expect");
			e("li", 2, int(expect.size()));
			e("li", 0, 0x01de);
			e.label("cmp");
			e("c", INC(3), INC(4));
			e("jne", "bad");
			e("dec", R(2));
			e("jne", "cmp");
			e("li", 0, 0x00de);
			e.label("bad");
			e("mov", R(0), SYM(STATUS));
			e.label("idle");
			e("jmp", "idle");
			e.label("expect");
			for (uint16_t w : expect)
				e.word(w);
			break;
		case DSR:
			e("li", 12, 0x1100);
			e("sbo", 0);
			e("bl", SYM(0x4000));
			e("sbz", 0);
			passed(e);
			e.label("idle");
			e("jmp", "idle");
			break;
	}
	if (m == DRAW || m == BENCH)
		draw_tables(e);
	std::vector<uint8_t> rom = e.bytes();
	rom.resize(0x2000, 0);
	rom[MARKER - 0x6000] = uint8_t(marker >> 8);
	rom[MARKER - 0x6000 + 1] = uint8_t(marker);
	return rom;
}

// The TI card's DSR at 0x4000, called with R12 = 0x1100 and its ROM
// mapped: drive 0, motor on, seek, read the sector to 0xA000 polling DRQ
// (the card's bus is inverted), back through R11.
inline std::vector<uint8_t> disk_dsr()
{
	emitter e(0x4000);
	e("mov", R(11), R(10));
	e("sbo", 4);   // drive 0
	e("sbo", 1);   // motor
	e("li", 0, DSR_TRACK << 8);
	e("inv", R(0));
	e("movb", R(0), SYM(0x5ffe));
	e("li", 0, 0x1000);   // seek
	e("bl", SYM("cmd"));
	e("bl", SYM("idle"));
	e("li", 0, DSR_SECTOR << 8);
	e("inv", R(0));
	e("movb", R(0), SYM(0x5ffc));
	e("li", 0, 0x8000);   // read sector
	e("bl", SYM("cmd"));
	e("li", 3, SECTOR_COPY);
	e("li", 4, 256);
	e("li", 5, 0x0200);   // DRQ, low when set
	e.label("rl");
	e("movb", SYM(0x5ff0), R(1));
	e("czc", R(5), 1);
	e("jne", "rl");
	e("movb", SYM(0x5ff6), R(0));
	e("inv", R(0));
	e("movb", R(0), INC(3));
	e("dec", R(4));
	e("jne", "rl");
	e("bl", SYM("idle"));
	e("sbz", 1);
	e("b", IND(10));
	e.label("cmd");
	e("inv", R(0));
	e("movb", R(0), SYM(0x5ff8));
	e("b", IND(11));
	e.label("idle");   // busy (inverted) clear
	e("li", 9, 8);
	e.label("iw");
	e("dec", R(9));
	e("jne", "iw");
	e("li", 5, 0x0100);
	e.label("ip");
	e("movb", SYM(0x5ff0), R(1));
	e("czc", R(5), 1);
	e("jeq", "ip");
	e("b", IND(11));
	std::vector<uint8_t> rom = e.bytes();
	rom.resize(0x2000, 0);
	return rom;
}

struct part
{
	std::string socket;
	std::vector<uint8_t> data;   // empty: a RAM of ram_length bytes
	std::string ram_file;        // persistent RAM file
	int ram_length = 0;
};

// An "rpk" package: layout.xml naming the board and its sockets.
inline std::vector<uint8_t> rpk(const std::string &pcb, const std::vector<part> &parts)
{
	std::string res, sockets;
	std::vector<zip_member> members;
	for (size_t i = 0; i < parts.size(); i++)
	{
		const std::string id = "r" + std::to_string(i);
		if (parts[i].data.empty())
			res += "<ram id=\"" + id + "\" length=\"" + std::to_string(parts[i].ram_length) + "\"" +
			       (parts[i].ram_file.empty() ? "" : " type=\"persistent\" file=\"" + parts[i].ram_file + "\"") + "/>";
		else
		{
			res += "<rom id=\"" + id + "\" file=\"" + id + ".bin\"/>";
			members.push_back({ id + ".bin", parts[i].data });
		}
		sockets += "<socket id=\"" + parts[i].socket + "\" uses=\"" + id + "\"/>";
	}
	const std::string layout = "<multicart><romset><resources>" + res + "</resources><configuration><pcb type=\"" + pcb +
	                           "\">" + sockets + "</pcb></configuration></romset></multicart>";
	members.insert(members.begin(), { "layout.xml", std::vector<uint8_t>(layout.begin(), layout.end()) });
	return make_zip(members);
}

// The standard cartridge of a mode: its ROM and the GROM.
inline std::vector<uint8_t> standard_rpk(cart_mode m)
{
	return rpk("standard", { { "grom_socket", cart_grom() }, { "rom_socket", cart_rom(m) } });
}

} // namespace ti99cart
