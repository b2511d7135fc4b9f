// test_vboy.cpp - the Virtual Boy: cartridges of hand-encoded V810 code
// (checked against the V810 disassembler) that set up the VIP and report in
// work RAM; both eyes' last frames against pictures drawn here from the
// same memories; the registers through the bus; the cartridge sizes.
#include "systest.h"
#include "tempdir.h"
#include "vboyrom.h"

#include "drux/drivers/vboy.h"
#include "emu/cpu/dasm.h"
#include "emu/cpu/v810/v810dasm.h"
#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/render.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

typedef std::vector<std::pair<uint32_t, std::vector<uint16_t>>> rom_blocks;

sys_setup cart_setup(const std::vector<uint8_t> &image)
{
	sys_setup how;
	how.media.push_back({ "cart", "cart.vb", std::string(image.begin(), image.end()) });
	return how;
}

uint16_t read16(sys_machine &m, offs_t a) { return memory_read_word_32le(m.program(), a); }
uint32_t read32(sys_machine &m, offs_t a) { return memory_read_dword_32le(m.program(), a); }
void write16(sys_machine &m, offs_t a, uint16_t d) { memory_write_word_32le(m.program(), a, d); }
void write32(sys_machine &m, offs_t a, uint32_t d) { memory_write_dword_32le(m.program(), a, d); }
uint8_t status_of(sys_machine &m) { return memory_read_byte_32le(m.program(), VBOY_STATUS); }

// A machine whose two eyes are both drawn each frame, as the program's
// window (which shows both) has them; a test's machine has no window.
class vboy_machine : public sys_machine
{
public:
	explicit vboy_machine(const std::vector<uint8_t> &image) : sys_machine("vboy", live(image)) {}
	~vboy_machine() { render_is_live_screen_hook = nullptr; }

private:
	static sys_setup live(const std::vector<uint8_t> &image)
	{
		render_is_live_screen_hook = [](running_device *) { return 1; };
		return cart_setup(image);
	}
};

// One eye's last frame as its snapshot shows it.
sys_picture eye_frame(sys_machine &m, const char *tag)
{
	const std::string path = m.path(std::string(tag) + ".png");
	voxa_file *file = nullptr;
	if (voxa_file_open(nullptr, path.c_str(), FOPEN_WRITE | FOPEN_CREATE | FOPEN_REPLACE, &file) != FILERR_NONE)
		return sys_picture();
	const bool saved = video_screen_save_snapshot(m, machine_find_device(m, tag), file) == PNGERR_NONE;
	if (!saved || voxa_file_commit(file) != FILERR_NONE)
	{
		if (!saved)
			voxa_file_close(file);
		return sys_picture();
	}
	return sys_png_picture(path);
}

// A probe that only reports that it runs.
std::vector<uint8_t> idle_cart()
{
	v810_program p;
	p.pass();
	return p.image();
}

/* ----- the program's encodings ----- */

v810_program register_probe()
{
	v810_program p;
	p.store32(0x02000020, 0xff);   // TCR
	p.expect32(1, 0x02000020, 0xfd);
	p.store32(0x02000024, 0x00);   // WCR
	p.expect32(2, 0x02000024, 0xfc);
	p.store32(0x02000028, 0x05);   // SCR: the keypad cleared
	p.expect32(3, 0x02000028, 0x4d);
	p.expect32(4, 0x02000010, 0x00);
	p.store16(0x0005f824, 0x40);   // BRTA
	p.expect16(5, 0x0005f824, 0x40);
	p.store16(0x0005f804, 0xffff);   // INTCLR
	p.expect16(6, 0x0005f800, 0x0000);
	p.expect16(7, 0x0005f804, 0xffff);
	p.store16(0x00006010, 0x1234);   // a character row, and its second window
	p.expect16(8, 0x00078010, 0x1234);
	p.pass();
	return p;
}

TEST(VboyProgram, EncodingsMatchTheDisassembler)
{
	v810_program p = register_probe();
	p.copy16(0x07100000, 0x00020000, 16);
	std::vector<v810_line> lines = p.lines();
	const std::vector<v810_line> reset = p.reset_vector();
	lines.insert(lines.end(), reset.begin(), reset.end());
	for (const v810_line &l : lines)
	{
		uint8_t bytes[4] = {};
		for (size_t i = 0; i < l.halfwords.size(); i++)
		{
			bytes[2 * i] = uint8_t(l.halfwords[i]);
			bytes[2 * i + 1] = uint8_t(l.halfwords[i] >> 8);
		}
		char text[DASM_BUFFER_SIZE];
		const uint32_t length = v810_disassemble(nullptr, text, l.at, bytes, bytes, 0) & DASM_LENGTH_MASK;
		EXPECT_EQ(std::string(text), l.text) << std::hex << l.at;
		EXPECT_EQ(length, 2 * l.halfwords.size()) << l.text;
	}
}

/* ----- registers ----- */

TEST(VboyRegisters, TheProbeRunsFromTheResetVectorAndPasses)
{
	const std::vector<uint8_t> image = register_probe().image();
	sys_machine m("vboy", cart_setup(image));
	m.run_frames(2);
	EXPECT_EQ(status_of(m), 0) << "the check that failed";
	EXPECT_EQ(palette_get_entry_color(m->palette, 1), 0xff400000u);
	temp_dir dir;
	dir.write("c.vb", std::string(image.begin(), image.end()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "vboy -cart c.vb -status 05000000"));
	// a 512 KB image repeats up to its reset vector
	std::vector<uint8_t> small(image.begin(), image.begin() + 0x80000);
	std::copy(image.end() - 16, image.end(), small.end() - 16);
	dir.write("small.vb", std::string(small.begin(), small.end()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "vboy -cart small.vb -status 05000000"));
}

TEST(VboyRegisters, VipRegistersThroughTheBus)
{
	sys_machine m("vboy", cart_setup(idle_cart()));
	m.run_frames(1);
	vboy_state *s = vboy_state_of(m);
	s->vip.INTPND = 0x8011;
	write16(m, 0x5f800, 0);
	EXPECT_EQ(s->vip.INTPND, 0x8011) << "INTPND is read only";
	write16(m, 0x5f804, 0x0010);
	EXPECT_EQ(s->vip.INTPND, 0x8001);
	write16(m, 0x5f804, 0xffff);
	EXPECT_EQ(s->vip.INTPND, 0);
	EXPECT_EQ(read16(m, 0x5f804), 0xffff);
	EXPECT_NE(m.log().find("Error writing INTPND"), std::string::npos);
	EXPECT_NE(m.log().find("Error reading INTCLR"), std::string::npos);

	// the brightness pens: red levels summed from BRTA
	for (offs_t reg : { 0x5f824u, 0x5f826u, 0x5f828u })
		write16(m, reg, 0x40);
	const uint32_t pens[4] = { 0xff000000u, 0xff400000u, 0xff800000u, 0xffc00000u };
	for (uint32_t pen = 0; pen < 4; pen++)
		EXPECT_EQ(palette_get_entry_color(m->palette, pen), pens[pen]) << pen;
	write16(m, 0x5f824, 0x10);
	EXPECT_EQ(palette_get_entry_color(m->palette, 1), 0xff100000u);
	EXPECT_EQ(palette_get_entry_color(m->palette, 3), 0xffc00000u) << "BRTC's pen stays until BRTC is written";

	// other offsets read FFFF; XPSTTS alternates every 10 us; DPSTTS follows DPCTRL at each frame
	EXPECT_EQ(read16(m, 0x5f806), 0xffff);
	EXPECT_NE(m.log().find("Unemulated read: addr 0005f806"), std::string::npos);
	const uint16_t xp = read16(m, 0x5f840);
	m.run_cycles(200);
	EXPECT_EQ(read16(m, 0x5f840) ^ xp, 0x000c);
	write16(m, 0x5f822, 0xffff);
	m.run_frames(1);
	EXPECT_EQ(read16(m, 0x5f820), 0x037e);
}

TEST(VboyRegisters, HardwareControlAndKeypad)
{
	sys_machine m("vboy", cart_setup(idle_cart()));
	m.run_frames(1);
	struct row
	{
		offs_t   address;
		uint32_t value;
	} reset[] = { { 0x02000020, 0xe4 }, { 0x02000024, 0xfc }, { 0x02000028, 0x4c }, { 0x02000010, 0 }, { 0x02000014, 0 } };
	for (const row &r : reset)
		EXPECT_EQ(read32(m, r.address), r.value) << std::hex << r.address;
	struct write_row
	{
		offs_t   address;
		uint32_t value, read;
	} writes[] = { { 0x02000020, 0xff, 0xfd }, { 0x02000020, 0x00, 0xe0 }, { 0x02000024, 0x01, 0xfd },
		           { 0x02000028, 0xff, 0xfd }, { 0x02ffff28, 0x00, 0x48 } };
	for (const write_row &r : writes)
	{
		write32(m, r.address, r.value);
		EXPECT_EQ(read32(m, r.address), r.read) << std::hex << r.address << " " << r.value;
	}
	EXPECT_EQ(read32(m, 0x02000000), 0u);
	EXPECT_NE(m.log().find("Unemulated read: offset 02000000"), std::string::npos);

	// left pad up and right pad right held: SCR 04h (or 20h) latches the
	// keypad, 05h clears it, 00h keeps it
	m.press(ITEM_ID_E);
	m.press(ITEM_ID_L);
	m.run_frames(1);
	struct key_row
	{
		uint32_t scr, low, high;
	} keys[] = { { 0x04, 0x82, 0x08 }, { 0x05, 0, 0 }, { 0x20, 0x82, 0x08 }, { 0x00, 0x82, 0x08 }, { 0x25, 0, 0 } };
	for (const key_row &k : keys)
	{
		write32(m, 0x02000028, k.scr);
		EXPECT_EQ(read32(m, 0x02000010), k.low) << std::hex << k.scr;
		EXPECT_EQ(read32(m, 0x02000014), k.high) << std::hex << k.scr;
	}
}

// A program that polls the map's holes and registers that are not emulated
// gets one log line for each, not one an access: at one line an access a
// second of it would write millions.
TEST(VboyMemory, HolesAndUnemulatedRegistersLogOnce)
{
	v810_program p;
	p.set32(20, 0);
	p.set32(21, 0x05000010);
	const uint32_t loop = p.here();
	const uint32_t reads[] = { 0x00100000, 0x00100040, 0x03000010, 0x02000040, 0x02000000, 0x06004000 };
	for (uint32_t at : reads)
	{
		p.set32(6, at);
		p.ld_w(0, 6, 7);
	}
	p.set32(6, 0x0005f806);
	p.ld_h(0, 6, 7);
	p.st_h(7, 0, 6);
	// INTCLR read, INTPND, DPSTTS and XPSTTS written: each an error said once
	p.set32(6, 0x0005f804);
	p.ld_h(0, 6, 7);
	for (uint32_t at : { 0x0005f800u, 0x0005f820u, 0x0005f840u })
	{
		p.set32(6, at);
		p.st_h(7, 0, 6);
	}
	p.add_imm(1, 20);
	p.st_w(20, 0, 21);
	p.branch(V810_BR, loop);
	sys_machine m("vboy", cart_setup(p.image()));
	m.run_seconds(1);
	EXPECT_GT(read32(m, 0x05000010), 10000u) << "the loop ran";
	std::vector<std::string> lines;
	const std::string log = m.log();
	for (size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1)
		lines.push_back(log.substr(at, end - at));
	const std::vector<std::string> want = {
		"unmapped memory read at 00100000 (00080000-00ffffff; logged once)",
		"unmapped memory read at 03000010 (03000000-04ffffff; logged once)",
		"unmapped memory read at 02000040 (02000000-02ffffff; logged once)",
		"Unemulated read: offset 02000000",
		"unmapped memory read at 06004000 (06004000-06ffffff; logged once)",
		"Unemulated read: addr 0005f806",
		"Unemulated write: addr 0005f806, data ffff",
	};
	std::vector<std::string> got;
	for (const std::string &l : lines)
		if (l.find("nmapped") != std::string::npos || l.find("Unemulated") != std::string::npos)
			got.push_back(l);
	EXPECT_EQ(got, want);
	std::vector<std::string> errors;
	for (const std::string &l : lines)
		if (l.compare(0, 6, "Error ") == 0)
			errors.push_back(l);
	const std::vector<std::string> want_errors = { "Error reading INTCLR", "Error writing INTPND", "Error writing DPSTTS",
		                                           "Error writing XPSTTS" };
	EXPECT_EQ(errors, want_errors);
}

TEST(VboyMemory, MirrorsLanesAndClearedVideoMemory)
{
	sys_machine m("vboy", cart_setup(idle_cart()));
	m.run_frames(1);
	const vboy_state *s = vboy_state_of(m);
	EXPECT_TRUE(std::all_of(s->font, s->font + 0x4000, [](uint16_t w) { return w == 0; }));
	EXPECT_TRUE(std::all_of(s->bgmap, s->bgmap + 0x10000, [](uint16_t w) { return w == 0; }));
	struct row
	{
		offs_t write, read;
	} mirrors[] = { { 0x00006002, 0x00078002 }, { 0x0000e002, 0x0007a002 }, { 0x00016002, 0x0007c002 },
		            { 0x0001e002, 0x0007e002 }, { 0x05000100, 0x05ff0100 }, { 0x00020000, 0x08020000 } };
	uint16_t value = 0x1111;
	for (const row &r : mirrors)
	{
		write16(m, r.write, value);
		EXPECT_EQ(read16(m, r.read), value) << std::hex << r.write;
		value = uint16_t(value + 0x1111);
	}
	EXPECT_EQ(s->font[0x1001], 0x2222);
	EXPECT_EQ(s->bgmap[0], 0x6666);
	memory_write_byte_32le(m.program(), 0x6003, 0xab);   // one lane of a character row
	EXPECT_EQ(read16(m, 0x6002), 0xab11);
	// IN and OUT reach the same memory and registers
	EXPECT_EQ(memory_read_word_32le(sys_io(m), 0x05000100), read16(m, 0x05000100));
	EXPECT_EQ(memory_read_word_32le(sys_io(m), 0x00006002), 0xab11);
	memory_write_dword_32le(sys_io(m), 0x02000020, 0xff);
	EXPECT_EQ(read32(m, 0x02000020), 0xfdu);
	// the ROM's mirrors; the reset vector's JR at the end of the image
	EXPECT_EQ(read32(m, 0x07200000), read32(m, 0x07000000));
	EXPECT_EQ(read16(m, 0xfffffff0), read16(m, 0x071ffff0));
	EXPECT_EQ(read16(m, 0x071ffff0) >> 10, 0x2a);
}

/* ----- pictures ----- */

// The VIP's memories and registers as the picture cartridge sets them.
struct vip_scene
{
	std::vector<uint16_t> font = std::vector<uint16_t>(0x4000), bgmap = std::vector<uint16_t>(0x10000);
	uint16_t brt[3] = { 0x40, 0x40, 0x40 };
	uint16_t gplt[4] = { 0xe4, 0x1b, 0x00, 0x00 }, jplt[4] = { 0xe4, 0x9c, 0x00, 0x00 };
	uint16_t spt[4] = { 0, 0, 3, 5 };
	uint16_t bkcol = 1;

	uint16_t *world(int n) { return &bgmap[0xec00 + 16 * n]; }
	void set_world(int n, std::vector<uint16_t> words) { std::copy(words.begin(), words.end(), world(n)); }
	void set_object(int n, uint16_t jx, uint16_t jp, uint16_t jy, uint16_t cell)
	{
		uint16_t *o = &bgmap[0xf000 + 4 * n];
		o[0] = jx, o[1] = jp, o[2] = jy, o[3] = cell;
	}
};

vip_scene picture_scene()
{
	vip_scene v;
	for (int k = 0; k < 8; k++)
	{
		uint16_t a = 0, b = 0;
		for (int p = 0; p < 8; p++)
		{
			a = uint16_t(a | ((p + k) & 3) << (2 * p));
			b = uint16_t(b | ((p >> 1 ^ k) & 3) << (2 * p));
		}
		v.font[8 + k] = a;    // character 1
		v.font[16 + k] = b;   // character 2
	}
	for (int r = 0; r < 64; r++)   // segment 2
		for (int c = 0; c < 64; c++)
			v.bgmap[0x2000 + 64 * r + c] = uint16_t(((c + r) % 3) | (c % 4 == 1 ? 0x2000 : 0) |
			                                        (r % 3 == 1 ? 0x1000 : 0) | ((c / 2 + r) % 2) << 14);
	for (int j = 0; j <= 80; j++)   // the H-bias table at word 100h
	{
		v.bgmap[0x100 + 2 * j] = uint16_t(j * 3 % 40 - 20);
		v.bgmap[0x100 + 2 * j + 1] = uint16_t(-(j % 17));
	}
	//            header  GX      GP      GY      MX      MP      MY      W    H    PARAM
	v.set_world(31, { 0xc002, 10, 3, 5, 500, 2, uint16_t(-20), 199, 99 });
	v.set_world(30, { 0xd002, uint16_t(-30), 0, 120, 0, 0, 7, 299, 80, 0x0100 });
	v.set_world(29, { 0x3000 });
	v.set_world(28, { 0x8042, 300, 0, 180, 0, 0, 0, 40, 20 });   // END, left eye only
	v.set_world(27, { 0xc002, 150, 4, 150, 64, 0, 0, 63, 31 });
	v.set_world(1, { 0xe002, 0, 0, 0, 0, 0, 0, 383, 223 });   // affine: not drawn
	v.set_world(0, { 0xc002, 350, 0, 10, 0, 0, 0, 20, 20 });
	v.set_object(5, 0x1fc, 0, 50, 0x0001);
	v.set_object(4, 100, 4, 0x1fc, 0x6002);
	v.set_object(3, 200, 0x3ffe, 100, 0x1001);
	return v;
}

// The cartridge that copies the scene's memories from ROM and sets its registers.
std::vector<uint8_t> picture_cart(const vip_scene &v)
{
	v810_program p;
	rom_blocks data;
	uint32_t rom = 0x07100000;
	auto copy = [&](uint32_t bus, const uint16_t *words, uint32_t count) {
		data.push_back({ rom, std::vector<uint16_t>(words, words + count) });
		p.copy16(rom, bus, count);
		rom += 2 * count;
	};
	copy(0x00006000 + 2 * 8, &v.font[8], 16);
	copy(0x00020000 + 2 * 0x100, &v.bgmap[0x100], 2 * 81);
	copy(0x00020000 + 2 * 0x2000, &v.bgmap[0x2000], 0x1000);
	copy(0x00020000 + 2 * 0xec00, &v.bgmap[0xec00], 32 * 16);
	copy(0x00020000 + 2 * 0xf000, &v.bgmap[0xf000], 4 * 8);
	for (int i = 0; i < 3; i++)
		p.store16(0x5f824 + 2 * i, v.brt[i]);
	for (int i = 0; i < 4; i++)
	{
		p.store16(0x5f848 + 2 * i, v.spt[i]);
		p.store16(0x5f860 + 2 * i, v.gplt[i]);
		p.store16(0x5f868 + 2 * i, v.jplt[i]);
	}
	p.store16(0x5f870, v.bkcol);
	p.pass();
	return p.image(data);
}

// One eye as the VIP draws it: the worlds from 31 down to the one marked
// END, each BG world's segment copied through its window (line-shifted in
// H-bias mode) and each OBJ world's objects, in the eye's parallax; pen 0
// is transparent, the pens lit by the brightness levels.
sys_picture reference_eye(const vip_scene &v, bool right)
{
	std::vector<uint16_t> screen(384 * 224, uint16_t(v.bkcol & 3));
	auto plot = [&](int x, int y, uint16_t pen) {
		if (x >= 0 && x < 384 && y >= 0 && y < 224)
			screen[size_t(y) * 384 + size_t(x)] = pen;
	};
	auto pixel = [&](uint16_t cell, int k, int p) {
		const uint16_t row = v.font[(cell & 0x7ff) * 8 + ((cell & 0x1000) ? 7 - k : k)];
		return (row >> ((cell & 0x2000) ? 14 - 2 * p : 2 * p)) & 3;
	};
	auto mapped = [](uint16_t palette, int value) { return value == 0 ? 0 : (palette >> (2 * value)) & 3; };
	std::vector<uint16_t> segment(512 * 512);
	for (int n = 31; n >= 0; n--)
	{
		const uint16_t *w = &v.bgmap[0xec00 + 16 * n];
		const int bgm = (w[0] >> 12) & 3;
		const int sign = right ? 1 : -1;
		if (bgm <= 1)
		{
			const uint16_t *cells = &v.bgmap[0x1000 * (w[0] & 0xf)];
			for (int y = 0; y < 512; y++)
				for (int x = 0; x < 512; x++)
				{
					const uint16_t cell = cells[(y / 8) * 64 + x / 8];
					segment[size_t(y) * 512 + size_t(x)] = uint16_t(mapped(v.gplt[cell >> 14], pixel(cell, y % 8, x % 8)));
				}
			if (w[0] & (right ? 0x4000 : 0x8000))
				for (int j = 0; j <= w[8]; j++)
					for (int i = 0; i <= w[7]; i++)
					{
						const uint16_t pen = segment[size_t((int16_t(w[6]) + j) & 0x1ff) * 512 +
						                             size_t((int16_t(w[4]) + sign * int16_t(w[5]) + i) & 0x1ff)];
						int x = int16_t(w[1]) + sign * int16_t(w[2]) + i;
						if (bgm == 1)
							x += int16_t(v.bgmap[((w[9] & 0xfff0) + 2 * j + (right ? 1 : 0)) & 0xffff]);
						if (pen != 0)
							plot(x, int16_t(w[3]) + j, pen);
					}
		}
		else if (bgm == 3)
			for (int o = v.spt[3]; o >= v.spt[2]; o--)
			{
				const uint16_t *obj = &v.bgmap[0xf000 + 4 * o];
				const int x = (int16_t(obj[0]) + sign * (obj[1] & 0x3fff)) & 0x1ff, y = obj[2] & 0x1ff;
				for (int k = 0; k < 8; k++)
					for (int p = 0; p < 8; p++)
					{
						const int pen = mapped(v.jplt[obj[3] >> 14], pixel(obj[3], k, p));
						if (pen != 0)
							plot((x + p) & 0x1ff, (y + k) & 0x1ff, uint16_t(pen));
					}
			}
		if (w[0] & 0x40)
			break;
	}
	const uint32_t level[4] = { 0, v.brt[0], uint32_t(v.brt[0] + v.brt[1]), uint32_t(v.brt[0] + v.brt[1] + v.brt[2]) };
	return sys_computed_picture(384, 224, [&](int x, int y) { return (level[screen[size_t(y) * 384 + size_t(x)]] & 0xff) << 16; });
}

void expect_eyes(sys_machine &m, const vip_scene &v)
{
	EXPECT_EQ(sys_picture_difference(eye_frame(m, "3dleft"), reference_eye(v, false)), "") << "left eye";
	EXPECT_EQ(sys_picture_difference(eye_frame(m, "3dright"), reference_eye(v, true)), "") << "right eye";
}

TEST(VboyVideo, BothEyesMatchTheWorldsAndObjects)
{
	vip_scene v = picture_scene();
	vboy_machine m(picture_cart(v));
	m.run_frames(4);
	ASSERT_EQ(status_of(m), 0);
	{
		SCOPED_TRACE("END at world 28");
		expect_eyes(m, v);
	}
	// without END all 32 worlds are processed
	v.world(28)[0] &= uint16_t(~0x40);
	write16(m, 0x20000 + 2 * (0xec00 + 16 * 28), v.world(28)[0]);
	m.run_frames(2);
	{
		SCOPED_TRACE("no END");
		expect_eyes(m, v);
	}
	EXPECT_EQ(read16(m, 0x5f820), 0x007c) << "DPSTTS after the frame";
}

// Values that reach past the tables: an H-bias table at FFF0h read by
// lines far below the world's origin, object numbers above 1023, and a
// BKCOL beyond the four pens.
TEST(VboyVideo, OutOfRangeVipValuesStayInsideTheMemories)
{
	vip_scene v = picture_scene();
	vboy_machine m(picture_cart(v));
	m.run_frames(4);
	ASSERT_EQ(status_of(m), 0);
	v.set_world(31, { 0xd002, 0, 0, uint16_t(-30000), 0, 0, 0, 383, 0xffff, 0xfff0 });
	for (uint32_t i = 0; i < 16; i++)
		write16(m, 0x20000 + 2 * (0xec00 + 16 * 31 + i), v.world(31)[i]);
	write16(m, 0x5f84e, 0xffff);   // SPT3
	write16(m, 0x5f84c, 0xfffe);   // SPT2
	write16(m, 0x5f870, 0xfffe);   // BKCOL
	m.run_frames(2);
	v.spt[3] = 0x3ff, v.spt[2] = 0x3fe, v.bkcol = 2;
	expect_eyes(m, v);
}

/* ----- cartridges ----- */

TEST(VboyImages, OversizedImagesAndListRegionsAreRefused)
{
	temp_dir dir;
	const std::vector<uint8_t> good = idle_cart();
	dir.write("good.vb", std::string(good.begin(), good.end()));
	dir.write("big.vb", std::string(VBOY_ROM_SIZE + 1, '\0'));
	auto item = [](const char *name, uint32_t size) {
		const std::string bytes = std::to_string(size);
		return std::string("<software name=\"") + name + "\"><description>" + name +
		       "</description><year>1995</year><publisher>P</publisher><part name=\"cart\" interface=\"vboy_cart\">"
		       "<dataarea name=\"rom\" size=\"" + bytes + "\"><rom size=\"" + bytes +
		       "\" offset=\"0\" loadflag=\"fill\" value=\"0\"/></dataarea></part></software>";
	};
	dir.write("hash/vboy.xml", "<softwarelist name=\"vboy\">" + item("small", 0x1000) + item("huge", VBOY_ROM_SIZE + 1) +
	                               "</softwarelist>");
	struct row
	{
		const char *cart;
		bool loads;
	} rows[] = { { "good.vb", true }, { "big.vb", false }, { "small", true }, { "huge", false } };
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.cart);
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("vboy -hashpath hash -cart ") + r.cart +
		                                                 " -video none -nosound -seconds_to_run 1", &status);
		EXPECT_EQ(status == 0, r.loads) << out;
		if (!r.loads)
		{
			EXPECT_NE(out.find("Cartridge larger than 2 MB"), std::string::npos) << out;
		}
	}
}

TEST(VboyRecord, ConfigurationAndFlags)
{
	sys_expect_record("vboy", "0", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "<description>Virtual Boy</description>", "<year>1995</year>", "Nintendo",
	                    "tag=\"maincpu\" name=\"V810\" clock=\"20000000\"",
	                    "width=\"384\" height=\"224\" refresh=\"50.200000\"", "mandatory=\"1\"", "<softwarelist name=\"vboy\"", "interface=\"vboy_cart\"",
	                    "status=\"preliminary\"", "sound=\"preliminary\"" });
	// both eyes
	const std::string xml = sys_listxml("vboy");
	const size_t first = xml.find("<display ");
	ASSERT_NE(first, std::string::npos);
	EXPECT_NE(xml.find("<display ", first + 1), std::string::npos);
}

} // namespace
