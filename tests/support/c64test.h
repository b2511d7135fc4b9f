// c64test.h - what the C64 family's tests share: the free BASIC, KERNAL and
// character ROMs under the C64 sets' file names, PRG files, programs of ours
// that start themselves after a quickload, and the text of a frame read back
// through the character ROM's glyphs.
#pragma once

#include "systest.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

/* ----- ROMs and programs (the machine's tests) ----- */

inline std::vector<uint8_t> c64_read_file(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// open-roms' BASIC, KERNAL and characters as the C64 and C64C sets name
// them; empty when the package is missing.
inline std::map<std::string, std::vector<uint8_t>> c64_open_roms()
{
	const std::string dir = "/usr/share/open-roms/C64/";
	std::vector<uint8_t> basic = c64_read_file(dir + "basic"), kernal = c64_read_file(dir + "kernal"),
	                     chargen = c64_read_file(dir + "chargen");
	if (basic.size() != 0x2000 || kernal.size() != 0x2000 || chargen.size() < 0x1000)
		return {};
	chargen.resize(0x1000);
	std::vector<uint8_t> both = basic;
	both.insert(both.end(), kernal.begin(), kernal.end());
	return { { "901226-01.bin", basic }, { "901227-03.bin", kernal }, { "901225-01.bin", chargen },
		     { "251913-01.bin", both } };
}

// The 1541 set's files for a drive that only idles: its DOS of ours sits in
// a loop with interrupts off (uab5 at E000-FFFF; uab4 and the rest zero).
inline std::map<std::string, std::vector<uint8_t>> c64_idle_drive_roms()
{
	std::vector<uint8_t> uab5(0x2000, 0);
	const uint8_t loop[] = { 0x78, 0x4c, 0x01, 0xe0 };   // sei; jmp e001
	std::copy(loop, loop + sizeof(loop), uab5.begin());
	for (size_t v = 0x1ffa; v < 0x2000; v += 2)
	{
		uab5[v] = 0x00;
		uab5[v + 1] = 0xe0;
	}
	std::map<std::string, std::vector<uint8_t>> files = { { "325302-01.uab4", std::vector<uint8_t>(0x2000, 0) },
		                                                  { "jiffydos 1541.uab5", std::vector<uint8_t>(0x2000, 0) } };
	for (const char *name : { "901229-01.uab5", "901229-02.uab5", "901229-03.uab5", "901229-04.uab5",
	                          "901229-05 ae.uab5", "901229-06 aa.uab5" })
		files[name] = uab5;
	return files;
}

// Writes the free ROMs under system/ and the idle drive's under c1541/ in
// a ROM path through write(relative name, bytes); false when one fails.
template <class Writer> bool c64_write_rom_path(const Writer &write, const std::string &system)
{
	const std::map<std::string, std::vector<uint8_t>> roms = c64_open_roms();
	if (roms.empty())
		return false;
	for (const auto &rom : roms)
		if (!write(system + "/" + rom.first, std::string(rom.second.begin(), rom.second.end())))
			return false;
	for (const auto &rom : c64_idle_drive_roms())
		if (!write("c1541/" + rom.first, std::string(rom.second.begin(), rom.second.end())))
			return false;
	return true;
}

// A PRG file: the load address, low byte first, then the bytes.
inline std::string c64_prg(uint16_t load, const std::vector<uint8_t> &bytes)
{
	std::string file;
	file += char(load & 0xff);
	file += char(load >> 8);
	file.append(bytes.begin(), bytes.end());
	return file;
}

// A PRG that starts itself: it loads from 0x0314, so the next interrupt
// after the quickload goes through its IRQ vector to "main" (at 0x0334,
// interrupts off, stack reset). The source follows main's label; the screen
// at 0x0400-0x07FF is left as it was, code may go on from 0x0800 with
// ".org $0800"-free padding by the caller (keep main short or jump past).
inline std::string c64_autostart_source(const std::string &body)
{
	return "        .word main, main, main\n"
	       "        .res  $0334 - $0314 - 6, 0\n"
	       "main:   sei\n"
	       "        ldx   #$ff\n"
	       "        txs\n"
	       "        cld\n" +
	       body;
}

inline std::string c64_autostart_prg(const std::string &body)
{
	const std::vector<uint8_t> bytes = sys_assemble(ASM_6502, c64_autostart_source(body), 0x0314);
	return bytes.empty() ? std::string() : c64_prg(0x0314, bytes);
}

/* ----- the text of a frame ----- */

// The frame's text rows, read cell by cell against the 256 glyphs of the
// character ROM's first set (and their inverse): screen codes 0-63 as
// their characters ('@', 'A'-'Z', ' '-'?'), '#' for other glyphs and '?'
// for cells that match none. Pixels of the background colour (the colour
// of the frame's centre) are 0. The cell grid is the one of the 64 offsets
// under which most cells match a glyph.
inline std::vector<std::string> c64_frame_text(const sys_picture &frame, const std::vector<uint8_t> &chargen)
{
	std::unordered_map<uint64_t, char> glyphs;
	for (int code = 255; code >= 0; code--)
	{
		uint64_t g = 0;
		for (int row = 0; row < 8; row++)
			g = (g << 8) | chargen[size_t(code * 8 + row)];
		char c = '#';
		const int base = code & 0x7f;
		if (base == 0)
			c = '@';
		else if (base < 27)
			c = char('A' + base - 1);
		else if (base >= 32 && base < 64)
			c = char(base);
		glyphs[g] = c;
		glyphs[~g] = c;
	}
	const uint32_t background = frame.pixels[size_t(frame.height / 2 * frame.width + frame.width / 2)];
	auto cell = [&](int x0, int y0) {
		uint64_t g = 0;
		for (int y = 0; y < 8; y++)
			for (int x = 0; x < 8; x++)
				g = (g << 1) | (frame.pixels[size_t((y0 + y) * frame.width + x0 + x)] != background ? 1u : 0u);
		return g;
	};
	int best = -1, best_ox = 0, best_oy = 0;
	for (int oy = 0; oy < 8; oy++)
		for (int ox = 0; ox < 8; ox++)
		{
			int hits = 0;
			for (int y = oy; y + 8 <= frame.height; y += 8)
				for (int x = ox; x + 8 <= frame.width; x += 8)
				{
					const uint64_t g = cell(x, y);
					if (g != 0 && glyphs.count(g))
						hits++;
				}
			if (hits > best)
			{
				best = hits;
				best_ox = ox;
				best_oy = oy;
			}
		}
	std::vector<std::string> rows;
	for (int y = best_oy; y + 8 <= frame.height; y += 8)
	{
		std::string row;
		for (int x = best_ox; x + 8 <= frame.width; x += 8)
		{
			const auto it = glyphs.find(cell(x, y));
			row += it != glyphs.end() ? it->second : '?';
		}
		rows.push_back(row);
	}
	return rows;
}

inline std::string c64_joined_text(const std::vector<std::string> &rows)
{
	std::string all;
	for (const std::string &row : rows)
		all += row + "\n";
	return all;
}
