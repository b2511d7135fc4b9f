// ti99sgcpu.h - the SGCPU EPROM stand-in for the tests: TMS9900 code from
// the family emitter at EPROM 0x4000 (shown at 0x0000), split into the even
// ("sgcpu_hb.bin") and odd ("sgcpu_lb.bin") bytes.
//
// The program marks 0x2000, 0xA000 and 0xFFFE unmapped, then through the
// mapper (CRU 0x1E00) sets register 2 to 0xFF and registers 4-9 to 0x40,
// maps, writes 0x2000 and 0xA000 again, keeps register 2's read-back, and
// unmaps; then with the internal DSR card's cartridge ROM mode (CRU 0x0F00
// bit 1) it reads 0x6000 after writes to 0x6002 and 0x6000. Results from
// 0x8320; the status block at 0x8370 (80 DE B0 61 running, 00 when done).
#pragma once

#include "../emu/cpu/tms9900/tms99emit.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ti99sgcpu {

using namespace tms99emit;

constexpr uint16_t RESULTS = 0x8320, STATUS = 0x8370;
// Words of the EPROM's cartridge banks and internal DSR ROM.
constexpr uint16_t BANK0_WORD = 0x6060, BANK1_WORD = 0xe0e0, DSR_WORD = 0xc0c0;

inline emitter sgcpu_program()
{
	emitter e(0);
	e.word(0x8300);
	e.word("start");
	e.org(0x0100);
	e.label("start");
	e("li", 0, 0x80de);
	e("mov", R(0), SYM(STATUS));
	e("li", 0, 0xb061);
	e("mov", R(0), SYM(STATUS + 2));
	e("clr", SYM(STATUS + 4));
	e("li", 1, 0x1111);
	e("mov", R(1), SYM(0x2000));
	e("li", 1, 0x2222);
	e("mov", R(1), SYM(0xa000));
	e("li", 1, 0x3333);
	e("mov", R(1), SYM(0xfffe));
	// the mapper
	e("li", 12, 0x1e00);
	e("sbo", 0);
	e("li", 1, 0xff00);
	e("mov", R(1), SYM(0x4004));
	e("li", 1, 0x4000);
	e("li", 2, 0x4008);
	e("li", 3, 6);
	e.label("regs");
	e("mov", R(1), INC(2));
	e("dec", R(3));
	e("jne", "regs");
	e("sbo", 1);
	e("li", 1, 0x4444);
	e("mov", R(1), SYM(0x2000));
	e("li", 1, 0x5555);
	e("mov", R(1), SYM(0xa000));
	e("mov", SYM(0x4004), SYM(RESULTS));
	e("sbz", 1);
	e("mov", SYM(0x2000), SYM(RESULTS + 2));
	e("sbz", 0);
	// cartridge ROM mode
	e("li", 12, 0x0f00);
	e("sbo", 1);
	e("mov", SYM(0x6000), SYM(RESULTS + 4));
	e("clr", SYM(0x6002));
	e("mov", SYM(0x6000), SYM(RESULTS + 6));
	e("clr", SYM(0x6000));
	e("mov", SYM(0x6000), SYM(RESULTS + 8));
	e("sbz", 1);
	e("li", 0, 0x00de);
	e("mov", R(0), SYM(STATUS));
	e.label("done");
	e("jmp", "done");
	return e;
}

// The 64 KiB EPROM: the program at 0x4000, the banks' and DSR's words.
inline std::vector<uint8_t> sgcpu_eprom(const std::vector<uint8_t> &code)
{
	std::vector<uint8_t> eprom(0x10000, 0);
	std::copy(code.begin(), code.end(), eprom.begin() + 0x4000);
	for (uint32_t a = 0; a < 0x2000; a += 2)
	{
		eprom[0x6000 + a] = uint8_t(BANK0_WORD >> 8);
		eprom[0x6001 + a] = uint8_t(BANK0_WORD);
		eprom[0xe000 + a] = uint8_t(BANK1_WORD >> 8);
		eprom[0xe001 + a] = uint8_t(BANK1_WORD);
		eprom[0xc000 + a] = uint8_t(DSR_WORD >> 8);
		eprom[0xc001 + a] = uint8_t(DSR_WORD);
	}
	return eprom;
}

// The record's two ROM files, with the given code (at most 8 KiB) at 0x4000.
inline std::map<std::string, std::vector<uint8_t>> sgcpu_roms(const std::vector<uint8_t> &code)
{
	const std::vector<uint8_t> eprom = sgcpu_eprom(code);
	std::vector<uint8_t> hb, lb;
	for (size_t i = 0; i < eprom.size(); i += 2)
	{
		hb.push_back(eprom[i]);
		lb.push_back(eprom[i + 1]);
	}
	return { { "sgcpu_hb.bin", hb }, { "sgcpu_lb.bin", lb } };
}

inline std::map<std::string, std::vector<uint8_t>> sgcpu_roms() { return sgcpu_roms(sgcpu_program().bytes()); }

} // namespace ti99sgcpu
