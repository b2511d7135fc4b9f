// nestest.h - the NES tests' cartridges and machine: iNES and UNIF images
// of numbered banks, the test program's frame (assembled with ca65), a
// system started on an image, the table runner of the board cases, and the
// save-state round trip.
#pragma once

#include "assembler.h"
#include "outside_tool.h"
#include "disksysrom.h"
#include "systest.h"
#include "romrun.h"
#include "stateentries.h"
#include "tempdir.h"
#include "pngpixels.h"

#include "drux/machine/nes.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/state.h"
#include "emu/video/ppu2c0x.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <sys/wait.h>

/* ----- images ----- */

struct ines_spec
{
	int     mapper = 0;
	int     prg16 = 2;       // 16 KB banks
	int     chr8 = 1;        // 8 KB banks, 0 = CHR RAM
	uint8_t flags = 0x01;    // byte 6's low nibble
	bool    trainer = false;
};

inline ines_spec board(int mapper, int prg16, int chr8)
{
	ines_spec spec;
	spec.mapper = mapper;
	spec.prg16 = prg16;
	spec.chr8 = chr8;
	return spec;
}

// Every 8 KB PRG bank: its number in each byte of 0000h-0FFFh, the program
// (assembled at F000h, with its vectors) in 1000h-1FFFh, so that whatever
// bank a window shows, F000h-FFFFh runs the program. Every 1 KB CHR page
// holds its page number.
inline std::vector<uint8_t> make_ines(const ines_spec &spec, const std::vector<uint8_t> &code)
{
	std::vector<uint8_t> image = { 'N', 'E', 'S', 0x1a, uint8_t(spec.prg16), uint8_t(spec.chr8),
		                           uint8_t(((spec.mapper & 0x0f) << 4) | spec.flags | (spec.trainer ? 4 : 0)),
		                           uint8_t(spec.mapper & 0xf0), 0, 0, 0, 0, 0, 0, 0, 0 };
	if (spec.trainer)
		image.insert(image.end(), 512, 0x5a);
	for (int bank = 0; bank < spec.prg16 * 2; bank++)
	{
		std::vector<uint8_t> b(0x2000, uint8_t(bank));
		std::copy(code.begin(), code.end(), b.begin() + 0x1000);
		image.insert(image.end(), b.begin(), b.end());
	}
	for (int page = 0; page < spec.chr8 * 8; page++)
		image.insert(image.end(), 0x400, uint8_t(page));
	return image;
}

// The program's frame: reset, the signature, the body, status 0, a loop;
// NMI and IRQ handlers from the body's labels "nmi" and "irq" when given.
inline std::string program(const std::string &body, const std::string &handlers = "nmi:\n irq:\n rti\n")
{
	return R"(
.org $f000
.macro SIG d
	lda $8000
	sta d
	lda $a000
	sta d+1
	lda $c000
	sta d+2
	lda $e000
	sta d+3
.endmacro
; the first byte of n 1 KB pages of PPU space from page 'first' (the
; second read of each, after the read buffer)
.macro PPUSIG d, first, n
	bit $2002
	.repeat n, w
	lda #((first+w)*4)
	sta $2006
	lda #0
	sta $2006
	lda $2007
	lda $2007
	sta d+w
	.endrepeat
.endmacro
.macro CHRSIG d
	PPUSIG d, 0, 8
.endmacro
.macro NTSIG d
	PPUSIG d, 8, 4
.endmacro
.macro VWAIT
	.local l
l:	bit $2002
	bpl l
.endmacro
reset:
	sei
	cld
	ldx #$ff
	txs
)" + nes_status_signature() + body + R"(
	lda #0
	sta $6000
done:
	jmp done
)" + handlers + R"(
	.res $fffa - *, $ea
	.word nmi, reset, irq
)";
}

#define ASSEMBLE_NES(source, out)                                             \
	std::vector<uint8_t> out;                                                 \
	do                                                                        \
	{                                                                         \
		asm_outcome outcome_ = asm_assemble(ASM_6502, (source), 0xf000);     \
		ASM_REQUIRE_TOOL(outcome_);                                           \
		ASSERT_EQ(outcome_.status, asm_status::ok) << outcome_.message;       \
		out = outcome_.program.bytes;                                         \
	} while (0)

// A system of the family with a cartridge (or a disk), started to its reset.
class nes_run
{
public:
	nes_run(const std::vector<uint8_t> &image, const char *system = "nes", const char *slot = "cart",
	        const char *name = "cart.nes", std::vector<std::pair<std::string, std::string>> extra = {},
	        const std::vector<std::pair<std::string, std::vector<uint8_t>>> &files = {})
	{
		for (const auto &f : files)
			m_dir.write(f.first, std::string(f.second.begin(), f.second.end()));
		const std::string path = m_dir.path() + "/" + name;
		std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
		const game_driver *driver = driver_find_by_name(system);
		std::vector<std::pair<std::string, std::string>> options = { { slot, path }, { "sound", "0" },
			                                                           { "rompath", m_dir.path() },
			                                                           { "hashpath", m_dir.path() },
			                                                           { "snapshot_directory", m_dir.path() },
			                                                           { "nvram_directory", m_dir.path() },
			                                                           { "state_directory", m_dir.path() } };
		options.insert(options.end(), extra.begin(), extra.end());
		try
		{
			m_machine.reset(new sys_machine(driver, options, [&](test_machine &harness) {
				m_slice = romrun_slice_timer(harness);
			}));
		}
		catch (const emu_fatalerror &e)
		{
			m_error = e.text();
		}
	}

	bool started() const { return m_machine != nullptr; }
	const std::string &error() const { return m_error; }
	running_machine *machine() const { return m_machine->get(); }
	nes_state *state() const { return nes_get_state(machine()); }
	running_device *cpu() const { return machine_find_device(machine(), "maincpu"); }
	address_space *space() const { return device_get_space(cpu(), ADDRESS_SPACE_PROGRAM); }
	uint8_t peek(offs_t a) const { return (*space()->accessors.read_byte)(space(), a); }
	std::vector<uint8_t> results(offs_t from, int count) const
	{
		std::vector<uint8_t> out;
		for (int i = 0; i < count; i++)
			out.push_back(peek(from + offs_t(i)));
		return out;
	}
	std::string log() const
	{
		std::string text;
		for (const std::string &line : m_machine->harness().log())
			text += line;
		return text;
	}

	// Runs the program to its final status; the status (-1 if none).
	int run(uint64_t cycles = 1789772ull * 4)
	{
		romrun_cart_status status(0x6000);
		romrun_setup setup = { "test", &m_machine->harness(), m_slice, cpu(), M6502_PC, cycles };
		romrun_run(setup, { &status });
		return status.status();
	}
	void run_cycles(uint64_t cycles) { m_machine->run_cycles(cycles); }
	// Runs in steps until the status byte is final; false at the limit.
	bool run_to_status(uint64_t step, uint64_t limit = 1789772ull * 2)
	{
		for (uint64_t done = 0; done < limit; done += step)
		{
			m_machine->run_cycles(step);
			if (peek(0x6001) == 0xde && peek(0x6000) < 0x80)
				return true;
		}
		return false;
	}
	sys_machine &host() { return *m_machine; }
	const temp_dir &dir() const { return m_dir; }

private:
	temp_dir                    m_dir{ "nes" };
	std::unique_ptr<sys_machine> m_machine;
	emu_timer *                 m_slice = nullptr;
	std::string                 m_error;
};

const char idle_body[] = "";

// A strobe of the controllers, as a game reading its pads gives: it also
// takes the crosshairs of players without a Zapper off the screen.
const char pad_strobe[] = "\tlda #1\n\tsta $4016\n\tlda #0\n\tsta $4016\n";

inline void put32(std::vector<uint8_t> &v, uint32_t x)
{
	for (int i = 0; i < 4; i++)
		v.push_back(uint8_t(x >> (8 * i)));
}

inline void chunk(std::vector<uint8_t> &v, const char *id, const std::vector<uint8_t> &data)
{
	v.insert(v.end(), id, id + 4);
	put32(v, uint32_t(data.size()));
	v.insert(v.end(), data.begin(), data.end());
}

inline std::vector<uint8_t> unif_header()
{
	std::vector<uint8_t> v = { 'U', 'N', 'I', 'F' };
	put32(v, 7);
	v.resize(32, 0);
	return v;
}

struct board_case
{
	const char *         what;
	ines_spec            spec;
	std::string          body;
	std::vector<uint8_t> expect;          // from 6010h
	const char *         unif = nullptr;  // the board name of a UNIF image of the same banks
};

// The iNES image's banks as a UNIF image of the board.
inline std::vector<uint8_t> unif_image(const char *board, const std::vector<uint8_t> &ines)
{
	const size_t prg = size_t(ines[4]) * 0x4000;
	std::vector<uint8_t> v = unif_header();
	chunk(v, "MAPR", std::vector<uint8_t>(board, board + std::strlen(board) + 1));
	chunk(v, "PRG0", std::vector<uint8_t>(ines.begin() + 16, ines.begin() + 16 + ptrdiff_t(prg)));
	if (ines.size() > 16 + prg)
		chunk(v, "CHR0", std::vector<uint8_t>(ines.begin() + 16 + ptrdiff_t(prg), ines.end()));
	return v;
}

// A UNIF image of 'name' with the banks of make_ines.
inline std::vector<uint8_t> make_unif(const char *name, int prg16, int chr8, const std::vector<uint8_t> &code)
{
	return unif_image(name, make_ines(board(0, prg16, chr8), code));
}

// A read of PPU address a through 2007h: the board sees it as a fetch.
inline std::string ppu_touch(int a)
{
	return "\tbit $2002\n\tlda #" + std::to_string(a >> 8) + "\n\tsta $2006\n\tlda #" + std::to_string(a & 0xff) +
	       "\n\tsta $2006\n\tlda $2007\n";
}

inline std::string poke(const char *address, int v) { return "\tlda #" + std::to_string(v) + "\n\tsta " + address + "\n"; }

// The name-table pages the four 1 KB name tables show.
inline std::vector<int> nt_pages(nes_run &nes)
{
	std::vector<int> out;
	for (int i = 0; i < 4; i++)
		out.push_back(nes.state()->nt_page[i].origin / 0x400);
	return out;
}

const std::vector<int> V = { 0, 1, 0, 1 }, H = { 0, 0, 1, 1 }, LOW = { 0, 0, 0, 0 }, HIGH = { 1, 1, 1, 1 };

struct vrc_case
{
	const char *         what;
	ines_spec            spec;
	const char *         unif;      // a UNIF board instead of the iNES mapper
	std::string          body;
	std::vector<uint8_t> expect;    // from 6010h
	std::vector<int>     pages;     // name-table pages, when checked
};

// Runs a case's program to its status; its findings from 6010h and the
// name-table pages, then the caller's further checks.
inline void expect_board_case(const vrc_case &c, const std::function<void(nes_run &)> &more = {})
{
	SCOPED_TRACE(c.what);
	ASSEMBLE_NES(program(c.body), code);
	nes_run nes(c.unif ? make_unif(c.unif, c.spec.prg16, c.spec.chr8, code) : make_ines(c.spec, code), "nes", "cart",
	            c.unif ? "cart.unf" : "cart.nes");
	ASSERT_TRUE(nes.started()) << nes.error();
	ASSERT_EQ(nes.run(), 0);
	EXPECT_EQ(nes.results(0x6010, int(c.expect.size())), c.expect);
	if (!c.pages.empty())
	{
		EXPECT_EQ(nt_pages(nes), c.pages);
	}
	if (more)
		more(nes);
}

inline void expect_board_cases(const std::vector<board_case> &cases)
{
	for (const board_case &c : cases)
		expect_board_case({ c.what, c.spec, c.unif, c.body, c.expect, {} });
}

// PPU address a and the bytes that follow through 2007h.
inline std::string vram_write(int address, const std::vector<int> &bytes)
{
	std::string out = "\tbit $2002\n\tlda #" + std::to_string(address >> 8) + "\n\tsta $2006\n\tlda #" +
	                  std::to_string(address & 0xff) + "\n\tsta $2006\n";
	for (int b : bytes)
		out += "\tlda #" + std::to_string(b) + "\n\tsta $2007\n";
	return out;
}

inline std::string byte_lines(const std::vector<uint8_t> &bytes)
{
	std::string out;
	for (size_t i = 0; i < bytes.size(); i++)
		out += (i % 16 == 0 ? "\n\t.byte " : ",") + std::to_string(bytes[i]);
	return out + "\n";
}

// Runs drux on the cartridge for a second; the final frame as RGB.
inline std::vector<uint32_t> drux_final_frame(const temp_dir &dir, const std::vector<uint8_t> &image)
{
	std::ofstream(dir.path() + "/pattern.nes", std::ios::binary)
	    .write(reinterpret_cast<const char *>(image.data()), std::streamsize(image.size()));
	const std::string command = "cd '" + dir.path() + "' && '" DRUX_PROGRAM "' nes -cart pattern.nes -video none "
	                            "-nothrottle -seconds_to_run 1 -snapshot_directory snap -nvram_directory nv "
	                            "-cfg_directory cfg >/dev/null 2>&1";
	if (std::system(command.c_str()) != 0)
		return {};
	int width = 0;
	std::vector<uint32_t> rgb = read_png_pixels(dir.path() + "/snap/nes/final.png", &width);
	for (uint32_t &p : rgb)
		p &= 0xffffff;
	return rgb;
}

// Copies 'count' bytes (at most 256) from 'table' to VRAM from 'address'.
inline std::string vram_copy(int address, const char *table, int count)
{
	const std::string label = std::string(table) + "_copy";
	return "\tlda #" + std::to_string(address >> 8) + "\n\tsta $2006\n\tlda #" + std::to_string(address & 0xff) +
	       "\n\tsta $2006\n\tldx #0\n" + label + ":\n\tlda " + table + ",x\n\tsta $2007\n\tinx\n\tcpx #" +
	       std::to_string(count & 0xff) + "\n\tbne " + label + "\n";
}

// At the next VBLANK: no scroll, name table 2000h, rendering by 'mask'.
inline std::string show_unscrolled(int mask)
{
	return "\tVWAIT\n\tlda #0\n\tsta $2005\n\tsta $2005\n\tsta $2000\n\tlda #" + std::to_string(mask) + "\n\tsta $2001\n";
}

// Save, 100 frames, load, 100 frames: the same frame and state entries
// (RAM, registers, the sound unit) both times.
inline void expect_nes_round_trip(nes_run &nes, bool ntsc)
{
	const uint64_t frame = uint64_t(nes.cpu()->clock) * 1000 / (ntsc ? 60098 : 50000);
	nes.run_cycles(frame * 20);
	file_error openerr = FILERR_NONE;
	ASSERT_EQ(state_save_file(nes.machine(), "state_directory", "a.sta", &openerr), STATERR_NONE);
	nes.run_cycles(frame * 100);
	ppu2c0x_chip *chip = ppu2c0x_get_chip(nes.state()->ppu);
	const std::vector<uint16_t> first_frame(chip->pixels, chip->pixels + 256 * 240);
	const auto first = state_entries(nes.machine());
	ASSERT_FALSE(first.empty());
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "a.sta", FOPEN_READ, &file), FILERR_NONE);
	ASSERT_EQ(state_read_file(nes.machine(), file), STATERR_NONE);
	voxa_file_close(file);
	nes.run_cycles(frame * 100);
	const std::vector<uint16_t> second_frame(chip->pixels, chip->pixels + 256 * 240);
	const auto second = state_entries(nes.machine());
	EXPECT_TRUE(first_frame == second_frame);
	EXPECT_EQ(first.size(), second.size());
	for (size_t i = 0; i < first.size() && i < second.size(); i++)
		EXPECT_TRUE(first[i].second == second[i].second) << first[i].first;
}

// Lines after the setup at which the IRQ handler ran (it counts at
// 'counter'), over 'lines' scanlines; the PPU lines of those IRQs into
// 'at' when given.
inline std::vector<int> irq_lines(nes_run &nes, int lines, offs_t counter = 0x6011, std::vector<int> *at = nullptr)
{
	running_device *ppu = nes.state()->ppu;
	const int start = ppu2c0x_current_line(ppu);
	std::vector<int> out;
	int seen = nes.peek(counter), last = start, elapsed = 0;
	while (elapsed < lines)
	{
		nes.run_cycles(19);
		const int line = ppu2c0x_current_line(ppu);
		if (line != last)
		{
			elapsed += (line - last + 262) % 262;
			last = line;
		}
		if (nes.peek(counter) != seen)
		{
			seen = nes.peek(counter);
			out.push_back(elapsed);
			if (at != nullptr)
				at->push_back(line);
		}
	}
	return out;
}

inline void expect_irq_lines(const std::vector<int> &got, const std::vector<int> &fires)
{
	ASSERT_EQ(got.size(), fires.size()) << ::testing::PrintToString(got);
	for (size_t i = 0; i < got.size(); i++)
	{
		EXPECT_LE(got[i], fires[i]) << i;
		EXPECT_GE(got[i], fires[i] - 1) << i;
		if (i > 0)
		{
			EXPECT_EQ(got[i] - got[i - 1], fires[i] - fires[i - 1]) << i;
		}
	}
}

// A write that only logs: its line in the log, the PRG banks unchanged,
// then the caller's further checks.
struct log_case
{
	const char *what;
	ines_spec   spec;
	std::string body;
	const char *line;
};

inline void expect_log_case(const log_case &c, const std::function<void(nes_run &)> &more = {})
{
	SCOPED_TRACE(c.what);
	ASSEMBLE_NES(program("\tSIG $6010\n" + c.body + "\tSIG $6014\n"), logged);
	nes_run nes(make_ines(c.spec, logged));
	ASSERT_TRUE(nes.started()) << nes.error();
	ASSERT_EQ(nes.run(), 0);
	EXPECT_NE(nes.log().find(c.line), std::string::npos) << nes.log();
	EXPECT_EQ(nes.results(0x6010, 4), nes.results(0x6014, 4)) << "nothing else changed";
	if (more)
		more(nes);
}

// The machine's windows all lie inside their regions.
inline void expect_windows_inside(nes_run &nes)
{
	running_machine *machine = nes.machine();
	nes_state *state = nes.state();
	const uint32_t prg = memory_region_size(machine, "maincpu");
	for (int w = 0; w < 4; w++)
		EXPECT_LE(uint32_t(state->prg_offset[w]) + 0x2000, prg) << "PRG window " << w;
	for (int w = 0; w < 8; w++)
	{
		const bool ram = state->chr_map[w].source == CHR_SOURCE_RAM;
		const uint32_t size = memory_region_size(machine, ram ? "gfx2" : "gfx1");
		EXPECT_LE(uint32_t(state->chr_map[w].origin) + 0x400, size) << "CHR window " << w;
	}
	for (int t = 0; t < 4; t++)
	{
		const nt_bank &p = state->nt_page[t];
		const char *region = p.source == NT_SOURCE_CHR_ROM ? "gfx1" : p.source == NT_SOURCE_CIRAM ? "gfx3" : nullptr;
		if (region != nullptr)
		{
			EXPECT_LE(uint32_t(p.origin) + 0x400, memory_region_size(machine, region)) << "name table " << t;
		}
	}
}

// A body that leaves its findings at 6010h, then compares them with
// 'expect' and reports a mismatch through 6000h.
inline std::string self_checking(const std::string &body, const std::vector<uint8_t> &expect)
{
	std::string bytes;
	for (size_t i = 0; i < expect.size(); i++)
		bytes += (i ? ", " : "") + std::to_string(expect[i]);
	return body + "\tldx #0\ncheck:\n\tlda $6010,x\n\tcmp expect,x\n\tbne bad\n\tinx\n\tcpx #" +
	       std::to_string(expect.size()) + "\n\tbne check\n\tjmp good\nexpect:\n\t.byte " + bytes +
	       "\nbad:\n\tlda #1\n\tsta $6000\nstop:\n\tjmp stop\ngood:\n";
}

// Self-checking cartridges through nesrun: each passes, but a case that
// expects 1, 1, 1, 1 is wrong on purpose and must fail.
struct nesrun_case
{
	const char *         what;
	ines_spec            spec;
	std::string          body;
	std::vector<uint8_t> expect;
};

inline void expect_nesrun_cases(const std::vector<nesrun_case> &cases)
{
	for (const nesrun_case &c : cases)
	{
		SCOPED_TRACE(c.what);
		ASSEMBLE_NES(program(self_checking(c.body, c.expect)), code);
		temp_dir dir("nesrun");
		const std::vector<uint8_t> image = make_ines(c.spec, code);
		dir.write("t.nes", std::string(image.begin(), image.end()));
		int status = -1;
		const std::string out = outside_tool_output("'" NESRUN_PATH "' '" + dir.path() + "/t.nes' 2>&1", &status);
		ASSERT_TRUE(WIFEXITED(status)) << out;
		const bool failing = c.expect == std::vector<uint8_t>({ 1, 1, 1, 1 });
		EXPECT_EQ(WEXITSTATUS(status), failing ? 1 : 0) << out;
	}
}
