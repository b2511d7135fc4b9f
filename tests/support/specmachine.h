// specmachine.h - a Spectrum-family system of the real driver list (the
// system machine of systest.h with the family's frame, CPU, ports and
// configuration fields at hand), and what the family's tests share: the
// free ROMs, the screen's text, the rendered frame and the state a save
// must bring back.
//
// Without the free ROMs a test boots a clone whose ROMs have no known dump,
// so that the region stays empty for code of the test's own.
#pragma once

#include "drux/devices/druxram.h"
#include "drux/drivers/spectrum.h"
#include "drux/druxopts.h"
#include "drux/image.h"
#include "drux/video/spectrum.h"
#include "emu/audio/generic.h"
#include "emu/config.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/cpu/z80/z80.h"
#include "emu/crsshair.h"
#include "emu/drawgfx.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/emuopts.h"
#include "emu/emupal.h"
#include "emu/fileio.h"
#include "emu/input.h"
#include "emu/inptport.h"
#include "emu/inputx.h"
#include "emu/machine/generic.h"
#include "emu/mconfig.h"
#include "emu/ui.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/ui.h"
#include "emu/render.h"
#include "emu/romload.h"
#include "emu/runloop.h"
#include "emu/sound.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/tilemap.h"
#include "emu/timer.h"
#include "emu/ui.h"
#include "emu/uiinput.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "emu/watchdog.h"
#include "lib/util/options.h"
#include "outputcapture.h"
#include "outside_tool.h"
#include "tempdir.h"
#include "systest.h"
#include "testmachine.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace spectest {

// The replacement 48K ROM of Debian's opense-basic package.
inline const char *free_rom_path() { return "/usr/share/spectrum-roms/opense.rom"; }

inline bool have_free_rom()
{
	std::ifstream in(free_rom_path(), std::ios::binary);
	return in.good();
}

inline std::vector<uint8_t> read_bytes(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void write_bytes(const std::string &path, const std::vector<uint8_t> &data)
{
	std::ofstream out(path, std::ios::binary);
	out.write(reinterpret_cast<const char *>(data.data()), std::streamsize(data.size()));
}

// A Spectrum-family system: the system machine with the family's frame and
// its CPU, memory, ports and configuration fields at hand.
class spectrum_machine : public sys_machine
{
public:
	typedef std::vector<std::pair<const char *, std::string>> option_list;

	// with_rom: put the free ROM in the ROM path as "spectrum/spectrum.rom".
	explicit spectrum_machine(const char *system, bool with_rom, const option_list &options = {})
	    : spectrum_machine(driver_find_by_name(system), with_rom, options)
	{
	}

	// A system of the test's own, outside the driver list.
	spectrum_machine(const game_driver *driver, bool with_rom, const option_list &options = {})
	    : spectrum_machine(driver, make_setup(with_rom, options))
	{
	}

	spectrum_machine(const char *system, const sys_setup &how) : spectrum_machine(driver_find_by_name(system), how) {}
	spectrum_machine(const game_driver *driver, const sys_setup &how) : sys_machine(driver, how), machine(get()) {}

	// The machine's exit (recordings are closed), before the test reads its files.
	void end_run() { exit(); }

	spectrum_state *state() const { return spectrum_get_state(machine); }

	void run_frames(int frames)
	{
		run_for(attotime_multiply(attotime_make(0, SPECTRUM_FRAME_ATTOSECONDS), uint32_t(frames)));
	}

	uint32_t reg(int index) const { return uint32_t(device_get_info_int(cpu(), CPUINFO_REGISTER + index)); }
	uint8_t peek(uint16_t address) const { return memory_read_byte_8le(program(), address); }

	// A configuration field's setting, in force from the next frame.
	void set_field(const char *tag, uint32_t mask, uint32_t value)
	{
		const input_field_config *field = input_field_by_tag_and_mask(machine->portlist, tag, mask);
		input_field_user_settings settings;
		input_field_get_user_settings(field, &settings);
		settings.value = value;
		input_field_set_user_settings(field, &settings);
		input_port_frame_update(machine);
	}

	uint8_t in(uint16_t port) { return memory_read_byte_8le(device_get_space(cpu(), ADDRESS_SPACE_IO), port); }
	void out(uint16_t port, uint8_t data) { memory_write_byte_8le(device_get_space(cpu(), ADDRESS_SPACE_IO), port, data); }

	running_machine *machine = nullptr;

private:
	static setup make_setup(bool with_rom, const option_list &options)
	{
		setup how;
		for (const auto &option : options)
			how.options.push_back({ option.first, option.second });
		if (with_rom)
		{
			const std::vector<uint8_t> rom = read_bytes(free_rom_path());
			how.files["spectrum/spectrum.rom"] = std::string(rom.begin(), rom.end());
		}
		return how;
	}
};

} // namespace spectest

namespace spectest {

// The text of the picture's character cells, one line per character row:
// each cell's eight bytes compared with the 96 characters of the font at
// font (ink on paper or inverted); '?' for a cell that is no character.
inline std::vector<std::string> screen_text(const uint8_t *screen, const uint8_t *font)
{
	std::vector<std::string> rows;
	for (int row = 0; row < 24; row++)
	{
		std::string line;
		for (int column = 0; column < 32; column++)
		{
			uint8_t cell[8];
			for (int y = 0; y < 8; y++)
			{
				const int picture_row = row * 8 + y;
				const int offset = ((picture_row & 0xc0) << 5) | ((picture_row & 7) << 8) | ((picture_row & 0x38) << 2);
				cell[y] = screen[offset + column];
			}
			char found = '?';
			for (int ch = 0; ch < 96 && found == '?'; ch++)
			{
				bool same = true, inverse = true;
				for (int y = 0; y < 8; y++)
				{
					same = same && cell[y] == font[ch * 8 + y];
					inverse = inverse && cell[y] == uint8_t(~font[ch * 8 + y]);
				}
				if (same || inverse)
					found = char(32 + ch);
			}
			line += found;
		}
		rows.push_back(line);
	}
	return rows;
}

// The screen text of a running machine, with the font its CHARS variable names.
inline std::vector<std::string> screen_text(const spectrum_machine &m)
{
	std::vector<uint8_t> screen(0x1b00), font(96 * 8);
	for (size_t i = 0; i < screen.size(); i++)
		screen[i] = m.peek(uint16_t(0x4000 + i));
	const uint16_t chars = uint16_t(m.peek(0x5c36) | (m.peek(0x5c37) << 8));
	for (size_t i = 0; i < font.size(); i++)
		font[i] = m.peek(uint16_t(chars + 256 + i));
	return screen_text(screen.data(), font.data());
}

inline std::string joined(const std::vector<std::string> &rows)
{
	std::string text;
	for (const std::string &row : rows)
		text += row + "\n";
	return text;
}

} // namespace spectest

namespace spectest {

// Decodes the PNG (8-bit RGB or RGBA, any filter), then the picture's
// character cells: dark pixels are ink, each cell matched with the ROM's
// own characters at 0x3D00. Prints the 24 rows.
const char *const png_cells_script = R"PY(
import struct, sys, zlib
png, rom = open(sys.argv[1], 'rb').read(), open(sys.argv[2], 'rb').read()
assert png[:8] == b'\x89PNG\r\n\x1a\n'
pos, idat = 8, b''
while pos < len(png):
    n, kind = struct.unpack('>I4s', png[pos:pos + 8])
    body = png[pos + 8:pos + 8 + n]
    if kind == b'IHDR':
        width, height, depth, color = struct.unpack('>IIBB', body[:10])
    elif kind == b'IDAT':
        idat += body
    pos += 12 + n
assert depth == 8 and color in (2, 6), (depth, color)
bpp = 3 if color == 2 else 4
raw, stride, rows, prev = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
for y in range(height):
    f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - bpp] if i >= bpp else 0
        b, c = prev[i], prev[i - bpp] if i >= bpp else 0
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    rows.append(line)
    prev = line
assert (width, height) == (352, 296), (width, height)
print('border %d %d %d' % tuple(rows[0][0:3]), 'corner %d %d %d' % tuple(rows[295][351 * bpp:351 * bpp + 3]))
font = [rom[0x3d00 + ch * 8:0x3d00 + ch * 8 + 8] for ch in range(96)]
for row in range(24):
    text = ''
    for col in range(32):
        cell = []
        for y in range(8):
            line, bits = rows[48 + row * 8 + y], 0
            for x in range(8):
                px = (48 + col * 8 + x) * bpp
                bits = bits << 1 | (1 if sum(line[px:px + 3]) < 3 * 0x60 else 0)
            cell.append(bits)
        found = [ch for ch in range(96) if list(font[ch]) == cell]
        text += chr(32 + found[0]) if found else '?'
    print(text)
)PY";

} // namespace spectest

namespace spectest {

// The stub ROM of opense-basic: it pages ROM 1 in through port 0x7FFD and
// goes on there, so that OpenSE boots the 128K-family machines.
inline const char *free_stub_path() { return "/usr/share/spectrum-roms/opense-stub.rom"; }

inline bool have_free_128k_roms()
{
	std::ifstream in(free_stub_path(), std::ios::binary);
	return in.good() && have_free_rom();
}

// A 128K-family ROM set by file name: the stub as ROMs 0 and 2, OpenSE as
// ROMs 1 and 3 (files in ROM order).
inline std::map<std::string, std::vector<uint8_t>> free_128k_roms(const std::vector<std::string> &files)
{
	const std::vector<uint8_t> stub = read_bytes(free_stub_path()), basic = read_bytes(free_rom_path());
	std::map<std::string, std::vector<uint8_t>> roms;
	for (size_t i = 0; i < files.size(); i++)
		roms[files[i]] = (i & 1) ? basic : stub;
	return roms;
}

// The same set under dir/system, its other files as stand-ins.
inline void write_128k_roms(const temp_dir &dir, const std::string &system, const std::vector<std::string> &files)
{
	for (const auto &rom : free_128k_roms(files))
		dir.write(system + "/" + rom.first, std::string(rom.second.begin(), rom.second.end()));
	sys_complete_rom_set(dir.path(), driver_find_by_name(system.c_str()));
}

} // namespace spectest

namespace spectest {

// A test that needs opense-basic's ROMs: skipped without them, failed under CI.
#define NEED_OPENSE(have) \
	do { \
		if (!(have)) \
		{ \
			if (outside_tool_required()) \
				FAIL() << "the opense-basic package is not installed"; \
			GTEST_SKIP() << "the opense-basic package is not installed"; \
		} \
	} while (0)
#define NEED_FREE_ROM() NEED_OPENSE(have_free_rom())
#define NEED_FREE_128K_ROMS() NEED_OPENSE(have_free_128k_roms())

} // namespace spectest

namespace spectest {

// The frame the screen update draws now (picture and border), pen by pen:
// what final.png would show.
inline std::vector<uint16_t> rendered_frame(spectrum_machine &m)
{
	bitmap_t bitmap{ SPEC_SCREEN_WIDTH, SPEC_SCREEN_HEIGHT, BITMAP_FORMAT_INDEXED16 };
	const rectangle clip = { 0, SPEC_SCREEN_WIDTH - 1, 0, SPEC_SCREEN_HEIGHT - 1 };
	spectrum_video_update(m->primary_screen, &bitmap, &clip);
	std::vector<uint16_t> pens;
	for (int y = 0; y < SPEC_SCREEN_HEIGHT; y++)
		pens.insert(pens.end(), bitmap_addr16(&bitmap, y, 0), bitmap_addr16(&bitmap, y, 0) + SPEC_SCREEN_WIDTH);
	return pens;
}

} // namespace spectest

namespace spectest {

// What a save state must bring back on the 128K family: the first 128K of
// RAM, the Z80's registers, the paging and ULA registers, the ROM
// selection, the AY's registers and the drawn frame.
struct machine_picture
{
	std::vector<uint8_t> ram;
	std::vector<uint32_t> regs;
	int port_7ffd, port_1ffd, port_fe, rom_selection;
	std::vector<uint8_t> ay;
	std::vector<uint16_t> frame;
	bool operator==(const machine_picture &o) const
	{
		return ram == o.ram && regs == o.regs && port_7ffd == o.port_7ffd && port_1ffd == o.port_1ffd &&
		       port_fe == o.port_fe && rom_selection == o.rom_selection && ay == o.ay && frame == o.frame;
	}
};

inline machine_picture picture(spectrum_machine &m)
{
	machine_picture p;
	const uint8_t *ram = druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG));
	p.ram.assign(ram, ram + 0x20000);
	for (int r : { Z80_PC, Z80_SP, Z80_AF, Z80_BC, Z80_DE, Z80_HL, Z80_IX, Z80_IY, Z80_R, Z80_I, Z80_IFF1 })
		p.regs.push_back(m.reg(r));
	p.port_7ffd = m.state()->port_7ffd_data;
	p.port_1ffd = m.state()->port_1ffd_data;
	p.port_fe = m.state()->port_fe_data;
	p.rom_selection = m.state()->rom_selection;
	p.frame = rendered_frame(m);
	for (int r = 0; r < 16; r++)
	{
		m.out(0xfffd, uint8_t(r));
		p.ay.push_back(m.in(0xfffd));
	}
	return p;
}

} // namespace spectest
