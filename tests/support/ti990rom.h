// ti990rom.h - boot ROM stand-ins for the TI-990/4 and TI-990/10 tests and
// the bench: 1 KiB of TMS9900 code from the family emitter (tms99emit.h) at
// FC00h, entered through the LOAD vector at FFFCh.
//
// Memory both systems share: RAM 0000h-7FFFh. The prologue puts the
// workspace at WS, fills the vectors of the levels a program handles and
// marks the status block at STATUS running (80h, DE B0 61 after it).
#pragma once

#include "../emu/cpu/tms9900/tms99emit.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ti990rom {

using namespace tms99emit;

constexpr uint16_t ROM_BASE = 0xfc00;
constexpr uint16_t WS = 0x7e00;        // main workspace; level n's at WS + 20h * n
constexpr uint16_t DATA = 0x7000;      // the programs' variables
constexpr uint16_t BUFFER = 0x6000;    // sector buffers
constexpr uint16_t STATUS = 0x7ff0;

inline uint16_t level_workspace(int level) { return uint16_t(WS + 0x20 * level); }

// The ROM's bytes: the prologue, the body, the LOAD vector; handlers names
// the label of each level handled.
inline emitter ti990_program(const std::vector<std::pair<int, const char *>> &handlers,
                             const std::function<void(emitter &)> &body)
{
	emitter e(ROM_BASE);
	e.label("boot");
	e("lwpi", WS);
	for (const auto &h : handlers)
	{
		e("li", 0, level_workspace(h.first));
		e("mov", R(0), SYM(uint16_t(4 * h.first)));
		e("li", 0, h.second);
		e("mov", R(0), SYM(uint16_t(4 * h.first + 2)));
	}
	e("li", 0, 0x80de);
	e("mov", R(0), SYM(STATUS));
	e("li", 0, 0xb061);
	e("mov", R(0), SYM(uint16_t(STATUS + 2)));
	body(e);
	e.org(0xfffc);
	e.word(WS);
	e.word("boot");
	return e;
}

// A zero-terminated string as words.
inline void emit_text(emitter &e, const std::string &text)
{
	std::string bytes = text;
	bytes += '\0';
	if (bytes.size() & 1)
		bytes += '\0';
	for (size_t i = 0; i < bytes.size(); i += 2)
		e.word(uint16_t((uint8_t(bytes[i]) << 8) | uint8_t(bytes[i + 1])));
}

// 733 ASR routines (CRU base 0): "asron" enables printing; "putc" prints
// the high byte of R1; "puts" the string at R2 (uses R1, R10).
inline void emit_asr_routines(emitter &e)
{
	e.label("asron");
	e("clr", R(12));
	e("sbo", 9);
	e("sbo", 10);
	e("b", IND(11));
	e.label("putc");
	e("clr", R(12));
	e("sbz", 11);
	e("ldcr", R(1), 8);
	e.label("putw");
	e("tb", 11);
	e("jne", "putw");
	e("b", IND(11));
	e.label("puts");
	e("mov", R(11), R(10));
	e.label("putl");
	e("movb", INC(2), R(1));
	e("jeq", "putx");
	e("bl", SYM("putc"));
	e("jmp", "putl");
	e.label("putx");
	e("b", IND(10));
}

// FD800 routines (CRU base 80h): "fdcmd" starts the command in R3 and
// returns the status in R5; "fdread" reads R6 words to R4 onwards with a
// handshake each (uses R7).
inline void emit_fd800_routines(emitter &e)
{
	e.label("fdcmd");
	e("li", 12, 0xa0);
	e("ldcr", R(3), 0);
	e("stcr", R(5), 0);
	e("b", IND(11));
	e.label("fdread");
	e("li", 12, 0x80);
	e("mov", R(6), R(7));
	e.label("fdrl");
	e("stcr", INC(4), 0);
	e("sbo", 15);
	e("dec", R(7));
	e("jne", "fdrl");
	e("b", IND(11));
}

// The FD800's command words.
inline uint16_t fd800_command(int command, int unit, int head, int parameter)
{
	return uint16_t((command << 12) | (unit << 10) | (head << 9) | (parameter & 0x7f));
}

// The 990/4's ROM file.
inline std::map<std::string, std::vector<uint8_t>> ti990_4_roms(emitter &e)
{
	std::vector<uint8_t> image = e.bytes();
	image.resize(0x400, 0);
	return { { "ti9904.rom", image } };
}

// The 990/10's four ROMs: even and odd bytes of FC00h-FDFFh, then of
// FE00h-FFFFh.
inline std::map<std::string, std::vector<uint8_t>> ti990_10_roms(emitter &e)
{
	std::vector<uint8_t> image = e.bytes();
	image.resize(0x400, 0);
	std::vector<uint8_t> parts[4];
	for (size_t i = 0; i < image.size(); i++)
		parts[(i >= 0x200 ? 2 : 0) + (i & 1)].push_back(image[i]);
	return { { "975383.45", parts[0] }, { "975383.46", parts[1] }, { "975383.47", parts[2] },
		     { "975383.48", parts[3] } };
}

inline std::map<std::string, std::vector<uint8_t>> ti990_roms(const char *system, emitter &e)
{
	return std::string(system) == "ti990_10" ? ti990_10_roms(e) : ti990_4_roms(e);
}

// The bytes of a disk image of one or two sides, each byte naming its place.
inline std::string fd800_disk(int sides)
{
	std::string disk(size_t(77) * 26 * 128 * size_t(sides), 0);
	for (size_t i = 0; i < disk.size(); i++)
		disk[i] = char((i >> 7) * 3 + (i & 127));
	return disk;
}

inline size_t fd800_offset(int sides, int cylinder, int head, int sector)
{
	return ((size_t(cylinder) * size_t(sides) + size_t(head)) * 26 + size_t(sector - 1)) * 128;
}

// The demonstration the bench and the system tests run on the 990/4: the
// line clock paces it (level 5 counts ticks); every twelfth tick it prints
// a line on the 733 ASR and reads cylinder 2, sector 5 of drive 0, summing
// its words; twelve ticks later the status block tells whether the sum was
// expected. With forever, it goes on; between ticks it counts in R8.
inline emitter ti990_4_demo(uint16_t expected, bool forever)
{
	return ti990_program({ { 5, "tick" } }, [&](emitter &e) {
		e("clr", SYM(DATA));
		e("bl", SYM("asron"));
		e("limi", 15);
		e("ckon");
		e.label("pass");
		e("li", 2, "hello");
		e("bl", SYM("puts"));
		e("li", 3, fd800_command(1, 0, 0, 2));
		e("bl", SYM("fdcmd"));
		e("li", 3, fd800_command(4, 0, 0, 5));
		e("bl", SYM("fdcmd"));
		e("li", 4, BUFFER);
		e("li", 6, 64);
		e("bl", SYM("fdread"));
		e("li", 3, fd800_command(11, 0, 0, 0));
		e("bl", SYM("fdcmd"));
		e("clr", R(9));
		e("li", 4, BUFFER);
		e("li", 6, 64);
		e.label("sum");
		e("a", INC(4), R(9));
		e("dec", R(6));
		e("jne", "sum");
		e("li", 10, 0x00de);   // the verdict, given at the next pass
		e("ci", 9, expected);
		e("jeq", "wait");
		e("li", 10, 0x01de);
		e.label("wait");
		e("inc", R(8));
		e("mov", SYM(DATA), R(0));
		e("ci", 0, 12);
		e("jl", "wait");
		e("clr", SYM(DATA));
		e("mov", R(10), SYM(STATUS));
		if (!forever)
		{
			e.label("stop");
			e("jmp", "stop");
		}
		e("jmp", "pass");
		e.label("tick");
		e("inc", SYM(DATA));
		e("ckof");
		e("ckon");
		e("rtwp");
		emit_asr_routines(e);
		emit_fd800_routines(e);
		e.label("hello");
		emit_text(e, "TI 990/4 AT WORK\r\n");
	});
}

// The sum of the words of a sector of the disk, as the demonstration adds.
inline uint16_t fd800_sector_sum(const std::string &disk, int sides, int cylinder, int head, int sector)
{
	const size_t at = fd800_offset(sides, cylinder, head, sector);
	uint16_t sum = 0;
	for (size_t i = 0; i < 128; i += 2)
		sum = uint16_t(sum + ((uint8_t(disk[at + i]) << 8) | uint8_t(disk[at + i + 1])));
	return sum;
}

} // namespace ti990rom
