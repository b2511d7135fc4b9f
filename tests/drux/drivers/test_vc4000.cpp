// test_vc4000.cpp - the VC 4000 family: cartridges of our own hand-encoded
// for the 2650 that map the cartridge sizes, draw objects and their
// duplicates, collide them and play the tone; the quickload and bad input.
#include "systest.h"
#include "tempdir.h"
#include "vc4000cart.h"

#include "drux/video/vc4000.h"
#include "emu/cpu/s2650/s2650.h"
#include "emu/cpu/s2650/s2650dasm.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include <string>
#include <vector>

namespace {

sys_setup cart_setup(const std::vector<uint8_t> &image)
{
	sys_setup how;
	how.media.push_back({ "cart", "cart.bin", std::string(image.begin(), image.end()) });
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }

// Every 256 bytes of the image carry their own number.
std::vector<uint8_t> numbered(size_t size)
{
	std::vector<uint8_t> image(size);
	for (size_t i = 0; i < size; i++)
		image[i] = uint8_t(i >> 8);
	return image;
}

const uint32_t PALETTE[8] = { 0x000000, 0x0000af, 0x00af00, 0x00ffff, 0xff0000, 0xff00ff, 0xc8c800, 0xc8c8c8 };

// Object n (0-3) with all ten rows set at (hc, vc), duplicate offset vb.
void place_object(arcadia_program &p, int n, uint8_t hc, uint8_t vc, uint8_t vb)
{
	static const uint16_t BLOCK[4] = { 0x1700, 0x1710, 0x1720, 0x1740 };
	for (int r = 0; r < 10; r++)
		p.poke(uint16_t(BLOCK[n] + r), 0xff);
	p.poke(uint16_t(BLOCK[n] + 10), hc);
	p.poke(uint16_t(BLOCK[n] + 11), hc);
	p.poke(uint16_t(BLOCK[n] + 12), vc);
	p.poke(uint16_t(BLOCK[n] + 13), vb);
}

// After the writes, each vertical retrace stores 0xCB at 1738 and two reads
// of 0xCA at 1739 and 173A, and passes.
arcadia_program retrace_probe(const std::vector<std::pair<uint16_t, uint8_t>> &writes,
                              const std::function<void(arcadia_program &)> &more = nullptr)
{
	arcadia_program p = vc4000_probe_start();
	for (const auto &w : writes)
		p.poke(w.first, w.second);
	if (more)
		more(p);
	const uint16_t frame = p.here();
	p.wait_sense(false);
	p.wait_sense(true);
	p.loda(1, 0x17cb);
	p.stra(1, 0x1738);
	p.loda(1, 0x17ca);
	p.stra(1, 0x1739);
	p.loda(1, 0x17ca);
	p.stra(1, 0x173a);
	p.poke(VC4000_STATUS, 0x00);
	p.bcta(3, frame);
	return p;
}

TEST(Vc4000Program, EncodingsMatchTheDisassembler)
{
	arcadia_program p = retrace_probe({ { 0x17c1, 0x18 } });
	vc4000_expect(p, 0x1000, 0x5a);
	p.ppsu(0x40);
	p.cpsu(0x40);
	p.rete(3);
	vc4000_pass(p);
	for (const arcadia_program &q : { p, vc4000_fail_routine() })
		for (const arcadia_line &l : q.lines())
		{
			uint8_t bytes[3] = {};
			for (size_t k = 0; k < l.bytes.size(); k++)
				bytes[k] = l.bytes[k];
			char text[DASM_BUFFER_SIZE];
			const uint32_t length = s2650_disassemble(nullptr, text, l.at, bytes, bytes, 0) & DASM_LENGTH_MASK;
			EXPECT_EQ(std::string(text), l.text) << std::hex << l.at;
			EXPECT_EQ(length, l.bytes.size()) << l.text;
		}
}

TEST(Vc4000Records, FamiliesShareOneConfiguration)
{
	struct family
	{
		const char *root, *compatible;
		std::vector<const char *> clones;
	};
	const std::vector<family> families = {
		{ "vc4000", "0", { "spc4000", "cx3000tc", "tvc4000" } },
		{ "1292apvs", "vc4000",
		  { "1392apvs", "mpu1000", "mpu2000", "pp1292", "pp1392", "f1392", "fforce2", "hmg1292", "hmg1392", "lnsy1392",
		    "vc6000" } },
		{ "database", "vc4000", { "wvmdtbse" } },
		{ "rwtrntcs", "vc4000", { "telngtcs" } },
		{ "krvnjvtv", "vc4000", { "oc2000" } },
		{ "mpt05", "vc4000", {} },
	};
	const game_driver *vc4000 = driver_find_by_name("vc4000");
	ASSERT_NE(vc4000, nullptr);
	size_t records = 0;
	for (const family &f : families)
	{
		const game_driver *root = driver_find_by_name(f.root);
		ASSERT_NE(root, nullptr) << f.root;
		EXPECT_STREQ(root->compatible_with, f.compatible);
		records++;
		std::vector<const game_driver *> all = { root };
		for (const char *name : f.clones)
		{
			const game_driver *clone = driver_find_by_name(name);
			ASSERT_NE(clone, nullptr) << name;
			EXPECT_STREQ(clone->parent, f.root) << name;
			all.push_back(clone);
			records++;
		}
		for (const game_driver *d : all)
		{
			EXPECT_EQ(d->flags, uint32_t(GAME_IMPERFECT_GRAPHICS)) << d->name;
			EXPECT_EQ(d->machine_config, vc4000->machine_config) << d->name;
			EXPECT_EQ(d->rom, vc4000->rom) << d->name;
			EXPECT_EQ(d->driver_init, nullptr) << d->name;
		}
	}
	EXPECT_EQ(records, 23u);
	const std::string xml = sys_listxml("1292apvs");
	EXPECT_NE(xml.find("tvc"), std::string::npos);
}

/* ----- cartridges ----- */

struct map_case
{
	size_t size;
	// address written with 0x5A, address read, byte expected there
	std::vector<std::array<uint16_t, 3>> checks;
};

TEST(Vc4000Cartridge, SizesMapRomAndRam)
{
	const std::vector<map_case> cases = {
		// 2 KB: 0800-0FFF RAM, nothing above
		{ 0x800, { { 0x0900, 0x0900, 0x5a }, { 0x0fff, 0x0fff, 0x5a }, { 0x1000, 0x1000, 0xff } } },
		// 4 KB: 0800-0FFF ROM, 1000-15FF RAM seen again at 1800-1DFF
		{ 0x1000,
		  { { 0x0900, 0x0900, 0x09 }, { 0x1000, 0x1800, 0x5a }, { 0x15ff, 0x1dff, 0x5a }, { 0x1e00, 0x1600, 0xff } } },
		// 6 KB: 0800-15FF the file's own bytes, 1800-1BFF RAM
		{ 0x1600, { { 0x0900, 0x0900, 0x09 }, { 0x1400, 0x1400, 0x14 }, { 0x1800, 0x1800, 0x5a }, { 0x1bff, 0x1bff, 0x5a } } },
	};
	for (const map_case &c : cases)
	{
		SCOPED_TRACE(c.size);
		arcadia_program p = vc4000_probe_start();
		for (const auto &check : c.checks)
		{
			p.poke(check[0], 0x5a);
			vc4000_expect(p, check[1], uint8_t(check[2]));
		}
		vc4000_pass(p);
		std::vector<uint8_t> image = numbered(c.size);
		arcadia_place(image, p);
		arcadia_place(image, vc4000_fail_routine());
		sys_machine m("vc4000", cart_setup(image));
		m.run_frames(2);
		EXPECT_EQ(peek(m, VC4000_STATUS), 0);
	}
}

/* ----- objects, colours, collisions ----- */

sys_picture vc4000_picture(const std::function<uint32_t(int x, int y)> &pixel)
{
	// the visible area: x 8-184, y 0-269
	return sys_computed_picture(177, 270, [&](int x, int y) { return pixel(x + 8, y); });
}

TEST(Vc4000Video, ObjectDuplicatesFollowTheirOffset)
{
	struct dup_case
	{
		uint8_t vb;
		int first, last;   // the duplicate's lines; none when first < 0
	};
	for (const dup_case &c : { dup_case{ 5, 38, 47 }, dup_case{ 255, 32, 41 }, dup_case{ 253, -1, -1 } })
	{
		SCOPED_TRACE(int(c.vb));
		arcadia_program p = vc4000_probe_start();
		p.poke(0x17c6, 0x01);   // blue, no grid
		p.poke(0x17c1, 0x18);   // object 1 red
		p.poke(0x17c8, 0xff);   // no score digits
		p.poke(0x17c9, 0xff);
		place_object(p, 0, 50, 20, c.vb);
		vc4000_pass(p);
		sys_machine m("vc4000", cart_setup(vc4000_image(0x800, p)));
		m.run_frames(3);
		ASSERT_EQ(peek(m, VC4000_STATUS), 0);
		const sys_picture want = vc4000_picture([&](int x, int y) {
			const bool on_x = x >= 50 && x <= 57;
			if (on_x && ((y >= 22 && y <= 31) || (c.first >= 0 && y >= c.first && y <= c.last)))
				return PALETTE[4];
			// VB 255 repeats with no gap: the copies run on down the screen
			if (on_x && c.vb == 255 && y > 41 && y <= 269)
				return PALETTE[4];
			if (on_x && c.vb == 5 && y > 47 && y <= 269 && (y - 22) % 16 < 10)
				return PALETTE[4];
			return PALETTE[1];
		});
		EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	}
}

TEST(Vc4000Video, ColourRegistersAreInverted)
{
	sys_machine m("vc4000");
	vc4000_video_state &chip = vc4000_video(m);
	for (const auto &c : { std::make_pair(0xff, 0), std::make_pair(0x00, 7) })
	{
		memory_write_byte_8le(m.program(), 0x17c1, uint8_t(c.first));
		memory_write_byte_8le(m.program(), 0x1fc2, uint8_t(c.first));   // the mirror, register C2
		for (const vc4000_object &o : chip.objects)
			EXPECT_EQ(o.colour, c.second);
	}
}

TEST(Vc4000Video, OverlapsCollideAndOrTheirColours)
{
	const arcadia_program p = retrace_probe({ { 0x17c6, 0x00 }, { 0x17c1, 0x18 | 0x06 }, { 0x17c8, 0xff }, { 0x17c9, 0xff } },
	                                        [](arcadia_program &q) {
		                                        place_object(q, 0, 60, 40, 253);
		                                        place_object(q, 1, 64, 40, 253);
	                                        });
	sys_machine m("vc4000", cart_setup(vc4000_image(0x800, p)));
	m.run_frames(4);
	ASSERT_EQ(peek(m, VC4000_STATUS), 0);
	EXPECT_EQ(peek(m, 0x1738), 0x40 | 0x20);   // retrace, objects 1 and 2
	EXPECT_EQ(peek(m, 0x1739), 0x0f);          // 1 and 2, and the blank 3 and 4 at VC 0
	EXPECT_EQ(peek(m, 0x173a), 0x00);          // reported once
	// object 1 red, object 2 blue: magenta where they meet
	const sys_picture want = vc4000_picture([](int x, int y) {
		if (y < 42 || y > 51)
			return PALETTE[0];
		if (x >= 64 && x <= 67)
			return PALETTE[5];
		if (x >= 60 && x < 64)
			return PALETTE[4];
		if (x > 67 && x <= 71)
			return PALETTE[1];
		return PALETTE[0];
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

// Object 1 eight times wide at 250 would run to 313: its pixels past the
// 256-entry line buffer are dropped, not written over the collision buffer
// where object 2 stands.
TEST(Vc4000Video, ObjectsPastTheLineBufferAreClipped)
{
	const arcadia_program p = retrace_probe({ { 0x17c6, 0x00 }, { 0x17c0, 0x03 }, { 0x17c8, 0xff }, { 0x17c9, 0xff } },
	                                        [](arcadia_program &q) {
		                                        place_object(q, 0, 250, 40, 253);
		                                        place_object(q, 1, 20, 40, 253);
	                                        });
	sys_machine m("vc4000", cart_setup(vc4000_image(0x800, p)));
	m.run_frames(4);
	ASSERT_EQ(peek(m, VC4000_STATUS), 0);
	EXPECT_EQ(peek(m, 0x1738), 0x40);   // no collision
}

TEST(Vc4000Video, GridAndScoreDigits)
{
	arcadia_program p = vc4000_probe_start();
	// grid on, bars yellow (6), background black; score colour ~6 = 1 (blue)
	p.poke(0x17c6, 0x08 | (6 << 4));
	p.poke(0x1780, 0x80);   // row 0 (lines 20-21): bar 0
	p.poke(0x17a8, 0x00);   // width 1
	p.poke(0x17c3, 0x01);   // score at line 200
	p.poke(0x17c8, 0x1f);   // "1", blank
	p.poke(0x17c9, 0xff);
	vc4000_pass(p);
	sys_machine m("vc4000", cart_setup(vc4000_image(0x800, p)));
	m.run_frames(3);
	ASSERT_EQ(peek(m, VC4000_STATUS), 0);
	const sys_picture want = vc4000_picture([](int x, int y) {
		if ((y == 20 || y == 21) && x == 30)
			return PALETTE[6];
		// digit 1: segments c-g, the right column of the cell at x 60
		if (y >= 200 && y < 220 && x >= 68 && x <= 71)
			return PALETTE[1];
		return PALETTE[0];
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	temp_dir dir;
	const std::vector<uint8_t> image = vc4000_image(0x800, p);
	dir.write("c.bin", std::string(image.begin(), image.end()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "vc4000 -cart c.bin -status 1730"));
}

// With interrupts enabled the first one (an object finishing, or the
// retrace) enters at the vector 3, with II set.
TEST(Vc4000Video, InterruptsEnterAtVector3)
{
	arcadia_program jump(0x0000);
	jump.bcta(3, 0x0020);
	arcadia_program handler(0x0003);
	handler.poke(0x1738, 0x5a);
	handler.forever();
	arcadia_program main(0x0020);
	main.poke(VC4000_STATUS + 1, 0xde);
	main.poke(VC4000_STATUS + 2, 0xb0);
	main.poke(VC4000_STATUS + 3, 0x61);
	main.poke(VC4000_STATUS, 0x00);
	main.cpsu(0x20);
	main.forever();
	std::vector<uint8_t> image(0x800, 0);
	for (const arcadia_program *q : { &jump, &handler, &main })
		arcadia_place(image, *q);
	sys_machine m("vc4000", cart_setup(image));
	m.run_frames(2);
	EXPECT_EQ(peek(m, VC4000_STATUS), 0);
	EXPECT_EQ(peek(m, 0x1738), 0x5a);
	const uint32_t ps = uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + S2650_PS));
	EXPECT_EQ((ps >> 8) & 0x27, 0x21u);   // II, one return address on the stack
}

/* ----- the sense input, the paddles, the tone ----- */

void set_config(sys_machine &m, uint32_t value)
{
	const input_field_config *field = input_field_by_tag_and_mask(m->portlist, "CONFIG", 0x01);
	input_field_user_settings settings;
	input_field_get_user_settings(field, &settings);
	settings.value = value;
	input_field_set_user_settings(field, &settings);
	input_port_frame_update(m);
}

TEST(Vc4000System, VsyncAndPaddles)
{
	sys_machine m("vc4000");
	vc4000_video_state &chip = vc4000_video(m);
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	const int saved = chip.line;
	for (int line : { 0, 268, 269, 311 })
	{
		chip.line = line;
		EXPECT_EQ(memory_read_byte_8le(io, S2650_SENSE_PORT), line >= 269 ? 0x80 : 0x00) << line;
	}
	chip.line = saved;
	// buttons: the extremes while held
	m.press(ITEM_ID_RIGHT);
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0x17cc), 225);
	m.release_all();
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0x17cc), 105);
	// paddle: steps of 5 to 225, back to 105 when let go
	set_config(m, 1);
	m.press(ITEM_ID_RIGHT);
	m.run_frames(1);
	for (int v = 110; v <= 225; v += 5)
		EXPECT_EQ(peek(m, 0x17cc), v);
	EXPECT_EQ(peek(m, 0x17cc), 225);
	m.release_all();
	m.run_frames(1);
	for (int v = 220; v >= 105; v -= 5)
		EXPECT_EQ(peek(m, 0x17cc), v);
	EXPECT_EQ(peek(m, 0x17cc), 105);
}

TEST(Vc4000Sound, ToneFollowsRegisterC7)
{
	for (uint8_t v : { uint8_t(7), uint8_t(31), uint8_t(0) })
	{
		SCOPED_TRACE(int(v));
		arcadia_program p = vc4000_probe_start();
		p.poke(0x17c7, v);
		vc4000_pass(p);
		sys_setup how = cart_setup(vc4000_image(0x800, p));
		how.record = true;
		sys_machine m("vc4000", how);
		m.run_frames(60);
		const std::vector<int16_t> mono = sys_channel(m.samples(), 0);
		const size_t from = mono.size() / 2;
		if (v == 0)
			EXPECT_LT(sys_tone_level(mono, from), 50);
		else
		{
			const double hz = 7874.0 / (v + 1);
			EXPECT_GT(sys_tone_level(mono, from), 1000);
			EXPECT_NEAR(sys_tone_frequency(mono, m.sample_rate(), from), hz, hz * 0.03);
		}
	}
}

/* ----- quickloads and bad input ----- */

std::string tvc(uint8_t kind, uint16_t at, std::vector<uint8_t> data)
{
	std::string f = { char(kind), char(at >> 8), char(at), char(0x11), char(0x22) };
	f.append(data.begin(), data.end());
	return f;
}

TEST(Vc4000Quickload, LoadsBelow1000AndRefusesBadFiles)
{
	// one machine at a time: the refused starts below build machines of their own
	{
		sys_setup how = cart_setup(std::vector<uint8_t>(0x800, 0));
		how.media.push_back({ "quickload", "q.tvc", tvc(2, 0x0ffe, { 0xa1, 0xa2, 0xa3 }) });
		sys_machine m("vc4000", how);
		m.run_frames(1);
		const uint8_t *rom = memory_region_base(m, "maincpu");
		EXPECT_EQ(rom[0x08be], 0x11);
		EXPECT_EQ(rom[0x08bf], 0x22);
		EXPECT_EQ(rom[0x0ffe], 0xa1);
		EXPECT_EQ(rom[0x0fff], 0xa2);
		EXPECT_EQ(rom[0x1000], 0xff);
		EXPECT_NE(m.log().find("quick loading at 0ffe size:0003"), std::string::npos) << m.log();
	}
	for (const std::string &bad : { tvc(1, 0x0900, { 1, 2 }), std::string("\x02\x09", 2), std::string() })
	{
		SCOPED_TRACE(bad.size());
		sys_setup refused;
		refused.media.push_back({ "quickload", "bad.tvc", bad });
		EXPECT_THROW(sys_machine("vc4000", refused), std::exception);
	}
}

// Odd sizes up to the 5.5K of cartridge space load; an empty file and one
// larger than the space are refused.
TEST(Vc4000Cartridge, OddFilesLoadWithinTheRegion)
{
	for (size_t size : { size_t(1), size_t(0x801), size_t(0x1600) })
	{
		SCOPED_TRACE(size);
		sys_machine m("vc4000", cart_setup(std::vector<uint8_t>(size, 0x77)));
		m.run_frames(1);
		const uint8_t *rom = memory_region_base(m, "maincpu");
		EXPECT_EQ(rom[0], 0x77);
		EXPECT_EQ(rom[0x1600], 0xff);
	}
	for (size_t size : { size_t(0), size_t(0x1601), size_t(1) << 20 })
	{
		SCOPED_TRACE(size);
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("vc4000", cart_setup(std::vector<uint8_t>(size, 0x77))), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find(size == 0 ? "The file is empty" : "the slot holds at most 5632 bytes"), std::string::npos)
		    << printed;
	}
}

} // namespace
