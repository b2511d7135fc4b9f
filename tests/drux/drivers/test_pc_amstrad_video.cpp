// The Amstrad PC1512's video and the AGA of the PC200 family and the
// EuroPC, run by programs of ours on the BIOS stand-ins (pcbios.h) cut into
// each record's files (pcromset.h): the PC1512's write-once CRTC registers,
// planes and ports and its 640 x 200 sixteen-colour frame; the AGA's two
// halves, the PC200 status and display ports, the 0xB0000 window rules and
// the frames of both halves against pictures built from video RAM and font.
#include "amstradvideo.h"
#include "pcromset.h"
#include "pcvideotest.h"

#include "drux/video/pc1512.h"
#include "drux/video/pc_aga.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

sys_setup record_setup(const char *system, const std::string &body)
{
	sys_setup how;
	how.roms = pc_rom_files_from_image(system, pc_region_with_bios(pc_bios(body)));
	return how;
}

// A byte of the program space on the 16-bit bus, and an I/O byte.
uint8_t peek16(sys_machine &m, offs_t a)
{
	return memory_read_byte_16le(m.program(), a);
}

void out16(sys_machine &m, offs_t port, uint8_t data)
{
	memory_write_byte_16le(sys_io(m), port, data);
}

// The first width x height pixels of a picture.
sys_picture crop(const sys_picture &p, int width, int height)
{
	return sys_computed_picture(width, height, [&](int x, int y) { return p.at(x, y); });
}

// The frame period of kText80 at a CRTC clock.
attoseconds_t text80_period(uint32_t clock)
{
	return attoseconds_t(ATTOSECONDS_PER_SECOND / clock) * (kText80[0] + 1) * ((kText80[4] + 1) * (kText80[9] + 1) + kText80[5]);
}

attoseconds_t frame_period(sys_machine &m)
{
	return video_screen_get_frame_period(m->primary_screen).attoseconds;
}

// An I/O read stored at 0000:addr.
std::string in_to(unsigned port, unsigned addr)
{
	char text[80];
	std::snprintf(text, sizeof(text), "\tmov dx, 0x%x\n\tin al, dx\n\tmov [0x%x], al\n", port, addr);
	return text;
}

/* ----- PC1512 ----- */

// The planar frame: cell i of a row reads byte (ra x 0x2000 | (ma + i))
// of each plane colour select shows.
sys_picture pc1512_picture(const uint8_t *ram, unsigned select)
{
	return sys_computed_picture(640, 200, [&](int x, int y) {
		const unsigned ra = unsigned(y & 1), ma = unsigned(y / 2) * 80;
		const unsigned a = ((ra * 0x2000) | ((ma + unsigned(x / 8)) & 0x1fff)) & 0xffff;
		unsigned v = 0;
		for (unsigned n = 0; n < 4; n++)
			if (select & (1u << n))
				v |= ((ram[a | (n * 0x4000)] >> (7 - (x & 7))) & 1u) << n;
		return kRgbi[v];
	});
}

TEST(Pc1512Video, SixteenColourFrameThroughTheWriteOnceRegisters)
{
	for (const char *system : { "pc1512", "pc1512v2" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, record_setup(system, pc1512_planar_setup()));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 3));
		const uint8_t *ram = vram(m);
		// every plane holds its own series
		const unsigned seeds[4] = { 0x1357, 0x2468, 0x3579, 0x468a };
		for (unsigned n = 0; n < 4; n++)
		{
			const std::vector<uint8_t> want = xorshift_bytes(0x4000, uint16_t(seeds[n]));
			ASSERT_EQ(std::vector<uint8_t>(ram + n * 0x4000, ram + n * 0x4000 + 0x4000), want) << "plane " << n;
		}
		run_past_update(m);
		run_past_update(m);
		expect_frame(m, pc1512_picture(ram, 0x0f), "colour select 0x0F");
		// plane 0 left out: even colours only
		out16(m, 0x3d9, 0x0e);
		run_past_update(m);
		expect_frame(m, pc1512_picture(ram, 0x0e), "colour select 0x0E");
		// the line timing of the first writes: 59.92 frames a second, not twice that
		const uint8_t before = pc_cga_get()->frame;
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 2));
		const unsigned frames = uint8_t(pc_cga_get()->frame - before);
		EXPECT_GE(frames, 28u);
		EXPECT_LE(frames, 31u);
	}
}

// The same frame through sysrun: the status passed four frames after the
// fill, the last frame's PNG against the planes' series.
TEST(Pc1512Video, SysrunLastFrame)
{
	temp_dir dir;
	const std::string wait = R"(
	mov cx, 4
.frame:
	mov dx, 0x3da
.in_vsync:
	in al, dx
	test al, 8
	jnz .in_vsync
.to_vsync:
	in al, dx
	test al, 8
	jz .to_vsync
	loop .frame
)";
	sys_write_rom_set(dir, "pc1512",
	                  pc_rom_files_from_image("pc1512", pc_region_with_bios(pc_bios(pc1512_planar_setup() + wait))));
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "pc1512 -rompath . -limit 3 -status 500 -png frame.png"));
	std::vector<uint8_t> ram;
	for (unsigned seed : { 0x1357, 0x2468, 0x3579, 0x468a })
	{
		const std::vector<uint8_t> plane = xorshift_bytes(0x4000, uint16_t(seed));
		ram.insert(ram.end(), plane.begin(), plane.end());
	}
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir / "frame.png"), pc1512_picture(ram.data(), 0x0f)), "");
}

TEST(Pc1512Video, PlanesBankAndPortsReadBack)
{
	const std::string body = out(0x3dd, 0x03) + out(0x3d8, 0x29) + out(0x3d8, 0x1a) + in_to(0x3dd, 0x600) + R"(
	mov ax, 0xb800
	mov es, ax
	mov byte [es:0], 0x11     ; mask 0x0F: all four planes
)" + out(0x3dd, 0x04) + "\tmov byte [es:0], 0x44\n" + out(0x3dd, 0x05) + out(0x3de, 0x02) +
	                         "\tmov al, [es:0]\n\tmov [0x601], al\n" +   // plane 2 read
	                         out(0x3d8, 0x1a) + "\tmov al, [es:0]\n\tmov [0x602], al\n" +   // plane 0 again
	                         in_to(0x3dd, 0x603) + "\tmov byte [es:0x123], 0xa5\n" + in_to(0x3de, 0x604) +
	                         out(0x3df, 0x01) + in_to(0x3df, 0x605) + R"(
	mov byte [es:0x10], 0x77   ; 0x3DF bit 0: the font at 0xB8000-0xB87FF
	mov al, [es:0x10]
	mov [0x606], al
	mov al, [es:0x4000]        ; the mirror at 0xBC000: still plane 0
	mov [0x607], al
	mov byte [es:0x810], 0x55  ; past the font: still the planes
)" + out(0x3df, 0x00) + R"(
	mov byte [es:0x20], 0x66   ; bit 0 clear: the planes again
	mov al, [es:0x10]
	mov [0x608], al
	xor ax, ax
	mov es, ax
)";
	sys_machine m("pc1512", record_setup("pc1512", body));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 2));
	EXPECT_EQ(peek16(m, 0x600), 0x0f);   // entering the planar mode
	EXPECT_EQ(peek16(m, 0x601), 0x44);
	EXPECT_EQ(peek16(m, 0x602), 0x11);
	EXPECT_EQ(peek16(m, 0x603), 0x05);   // the mask kept
	EXPECT_EQ(peek16(m, 0x604), 0x02);
	EXPECT_EQ(peek16(m, 0x605), 0x01);
	EXPECT_EQ(peek16(m, 0x606), 0x77);
	EXPECT_EQ(peek16(m, 0x607), 0x11);
	const uint8_t *ram = vram(m);
	// mask 0x05: planes 0 and 2 only
	EXPECT_EQ(ram[0x0123], 0xa5);
	EXPECT_EQ(ram[0x4123], 0x00);
	EXPECT_EQ(ram[0x8123], 0xa5);
	EXPECT_EQ(ram[0xc123], 0x00);
	EXPECT_EQ((std::vector<uint8_t>{ ram[0], ram[0x4000], ram[0x8000], ram[0xc000] }),
	          (std::vector<uint8_t>{ 0x11, 0x11, 0x44, 0x11 }));
	// the font write reached all four fonts and no plane
	EXPECT_EQ(ram[0x0010], 0x00);
	EXPECT_EQ(ram[0x8010], 0x00);
	EXPECT_EQ(peek16(m, 0x608), 0x00);
	std::vector<uint8_t> font = pc_test_font(0x2000);
	for (unsigned copy = 0; copy < 4; copy++)
		font[0x10 + copy * 0x800] = 0x77;
	EXPECT_EQ(std::vector<uint8_t>(memory_region_base(m, "gfx1"), memory_region_base(m, "gfx1") + 0x2000), font);
	// the planar writes beside and after the font mapping
	EXPECT_EQ((std::vector<uint8_t>{ ram[0x0810], ram[0x4810], ram[0x8810], ram[0xc810] }),
	          (std::vector<uint8_t>{ 0x55, 0x00, 0x55, 0x00 }));
	EXPECT_EQ((std::vector<uint8_t>{ ram[0x0020], ram[0x4020], ram[0x8020], ram[0xc020] }),
	          (std::vector<uint8_t>{ 0x66, 0x00, 0x66, 0x00 }));
}

// Outside the planar mode: a CGA whose text has no composite grey form.
TEST(Pc1512Video, TextAndCharacterSets)
{
	// the cursor out of sight at 0x3FFF
	const std::string body = fill(0xb800, 0x4000, 0x2468) + crtc(0x3d4, kText80) + out(0x3d4, 14) + out(0x3d5, 0x3f) +
	                         out(0x3d4, 15) + out(0x3d5, 0xff) + hold_mode(0x3d8, 0x09);
	sys_machine m("pc1512", record_setup("pc1512", body));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 3));
	const uint8_t *gfx1 = memory_region_base(m, "gfx1");
	for (unsigned set : { 3u, 0u, 1u })
	{
		SCOPED_TRACE(set);
		ASSERT_TRUE(sys_set_field(m, "pcvideo_cga_config", 0x03, set));
		run_past_update(m);
		run_past_update(m);
		expect_frame(m, cga_text_picture(vram(m), gfx1 + set * 0x800, crtc_geometry(kText80), 0x09, pc_cga_get()->frame, ~0u, 0, 0,
		                                 gfx1 + 0x8100),
		             "");
	}
	EXPECT_EQ(pc_cga_get()->update_row, cga_text_inten_update_row);
}

/* ----- AGA ----- */

TEST(PcAga, Pc200HalvesStatusAndDisplayPorts)
{
	const std::string body = crtc(0x3d4, kText80) + out(0x3b4, 0x0e) + in_to(0x3ba, 0x600) + out(0x3de, 0x00) + out(0x3d8, 0x29) +
	                         in_to(0x3dd, 0x601) + in_to(0x3dd, 0x602) + "\tmov ax, 0xb800\n\tmov es, ax\n"
	                         "\tmov byte [es:0x20], 0x5c\n" + out(0x3de, 0x02) + in_to(0x3da, 0x603) +
	                         in_to(0x3ba, 0x604) + in_to(0x3ba, 0x605) + in_to(0x3ba, 0x606) + in_to(0x3d8, 0x607) +
	                         "\tmov al, [es:0x20]\n\tmov [0x608], al\n" +   // MDA: B800:0020 is RAM 0x8020
	                         out(0x3de, 0x06) + in_to(0x3ba, 0x609) + in_to(0x3da, 0x60a) +
	                         "\tmov al, [es:0x20]\n\tmov [0x60b], al\n" + in_to(0x3d4, 0x60c) + in_to(0x3dd, 0x60d) +
	                         "\txor ax, ax\n\tmov es, ax\n";
	sys_machine m("pc200", record_setup("pc200", body));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 2));
	EXPECT_EQ(peek16(m, 0x600), 0xff);   // the MDA half in CGA mode
	EXPECT_EQ(peek16(m, 0x601), 0x9f);
	EXPECT_EQ(peek16(m, 0x602), 0x1f);
	EXPECT_EQ(peek16(m, 0x603), 0xff);   // the CGA half in MDA mode
	const uint8_t s0 = peek16(m, 0x604), s1 = peek16(m, 0x605), s2 = peek16(m, 0x606);
	EXPECT_EQ((std::vector<int>{ s0 & 1, s1 & 1, s2 & 1 }), (std::vector<int>{ 0, 1, 0 }));
	EXPECT_EQ(s0 & 0x08, 0x08);
	EXPECT_EQ(peek16(m, 0x607), 0x29);   // the last 0x3D8 write, in every mode
	EXPECT_EQ(peek16(m, 0x608), vram(m)[0x8020]);
	EXPECT_EQ(vram(m)[0x20], 0x5c);
	EXPECT_EQ(peek16(m, 0x609), 0xff);   // both halves off
	EXPECT_EQ(peek16(m, 0x60a), 0xff);
	EXPECT_EQ(peek16(m, 0x60b), 0x5c);   // the 16-bit window keeps the CGA half's RAM
	EXPECT_EQ(peek16(m, 0x60c), 0xff);
	EXPECT_EQ(peek16(m, 0x60d), 0x1f);
	EXPECT_EQ(pc_aga_get()->mode, AGA_OFF);
	EXPECT_EQ(frame_period(m), text80_period(1806333));   // the MDA clock, kept with both off
}

TEST(PcAga, EuroPcSegmentRulesAndCompositeModes)
{
	// every composite mode: no "VIDEO" port, no composite monitor
	std::string body = crtc(0x3d4, kText80);
	for (unsigned mode : { 0x0a, 0x0b, 0x2a, 0x2b, 0x1a, 0x1b, 0x3a, 0x3b })
		body += out(0x3d8, mode);
	body += R"(
	mov ax, 0xb000
	mov es, ax
	mov byte [es:0x0005], 0x12    ; lost in CGA mode
	mov byte [es:0x8005], 0x34    ; video RAM byte 5
	mov al, [es:0x0005]
	mov [0x600], al
	mov al, [es:0x8005]
	mov [0x601], al
	xor ax, ax
	mov es, ax
)";
	sys_machine m("europc", record_setup("europc", body));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 2));
	EXPECT_EQ(sys_peek(m, 0x600), 0x00);
	EXPECT_EQ(sys_peek(m, 0x601), 0x34);
	const uint8_t *ram = vram(m);
	EXPECT_EQ(ram[5], 0x34);
	EXPECT_EQ(pc_aga_get()->cga.mode_control, 0x3b);
	EXPECT_NE(pc_aga_get()->cga.update_row, nullptr);
	// MDA mode: the whole window; off: reads 0, writes lost
	EXPECT_EQ(frame_period(m), text80_period(1789772));
	pc_aga_set_mode(m, AGA_MONO);
	EXPECT_EQ(frame_period(m), text80_period(1806333));
	EXPECT_EQ(sys_peek(m, 0xb0005), 0x34);
	sys_poke(m, 0xb0000, 0x56);
	sys_poke(m, 0xb8001, 0x78);
	EXPECT_EQ(ram[0], 0x56);
	EXPECT_EQ(ram[0x8001], 0x78);
	pc_aga_set_mode(m, AGA_OFF);
	sys_poke(m, 0xb0002, 0x9a);
	EXPECT_EQ(ram[2], 0x00);
	EXPECT_EQ(sys_peek(m, 0xb0000), 0x00);
	EXPECT_EQ(sys_peek(m, 0xb8005), 0x00);
	pc_aga_set_mode(m, AGA_COLOR);
	EXPECT_EQ(frame_period(m), text80_period(1789772));
	EXPECT_EQ(sys_peek(m, 0xb8005), 0x34);
}

TEST(PcAga, FramesOfBothHalves)
{
	const unsigned cursor = 0x12b;
	const std::string cursor_at = "\tmov al, 14\n\tout dx, al\n\tinc dx\n\tmov al, 0x01\n\tout dx, al\n\tdec dx\n"
	                              "\tmov al, 15\n\tout dx, al\n\tinc dx\n\tmov al, 0x2b\n\tout dx, al\n";
	struct row
	{
		const char *system;
		unsigned mode;
		bool mda;
	};
	const row rows[] = {
		{ "pc200", 0x09, false },    // 16-byte glyphs at gfx1 + 0x1000, 8 backgrounds
		{ "pc200", 0x29, false },    // blinking on frame bit 4
		{ "ppc640", 0x39, false },   // blink, 8 colours on black
		{ "europc", 0x09, false },   // the EuroPC's glyphs at gfx1
		{ "pc200", 0x08, true },     // the MDA half, glyphs at gfx1
		{ "pc200", 0x28, true },     // blinking on frame bit 6
	};
	for (const row &r : rows)
	{
		char trace[64];
		std::snprintf(trace, sizeof(trace), "%s mode %02X%s", r.system, r.mode, r.mda ? " MDA" : "");
		SCOPED_TRACE(trace);
		const unsigned base = r.mda ? 0x3b4 : 0x3d4;
		const std::string body = (r.mda ? out(0x3de, 0x02) + fill(0xb000, 0x1000, 0x2468) : fill(0xb800, 0x4000, 0x2468)) +
		                         crtc(base, kText80) + "\tmov dx, " + std::to_string(base) + "\n" + cursor_at +
		                         hold_mode(base + 4, r.mode);
		sys_machine m(r.system, record_setup(r.system, body));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 3));
		const bool europc = std::string(r.system) == "europc";
		const uint8_t *gfx1 = memory_region_base(m, "gfx1"), *end = gfx1 + memory_region_size(m, "gfx1");
		const unsigned blink = r.mda ? 0x40 : 0x10;
		for (unsigned phase : { 0u, blink })
		{
			const unsigned frame = run_to_phase(m, &pc_aga_get()->cga.frame, blink, phase);
			ASSERT_EQ(frame & blink, phase);
			if (r.mda)
			{
				const sys_picture got = sys_frame(m);
				const sys_picture want = mda_text_picture(vram(m), gfx1, crtc_geometry(kText80), r.mode == 0x28, frame,
				                                          cursor, 6, 7, true);
				ASSERT_GT(got.width, 0);
				EXPECT_EQ(sys_picture_difference(got, crop(want, got.width, got.height)), "") << phase;
			}
			else
				expect_frame(m, cga_text_picture(vram(m), gfx1 + (europc ? 0 : 0x1000), crtc_geometry(kText80), r.mode,
				                                 frame, cursor, 6, 7, end, true),
				             "phase " + std::to_string(phase));
		}
	}
}

// A renderer's name goes to the log the first time it draws line 0, not at
// every frame.
TEST(PcAga, RendererNamedOnceInTheLog)
{
	struct row
	{
		unsigned mode;
		bool mda;
		const char *name;
	};
	const row rows[] = {
		{ 0x09, false, "cga_text_inten_update_row" },
		{ 0x08, true, "mda_text_inten_update_row" },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		const unsigned base = r.mda ? 0x3b4 : 0x3d4;
		const std::string body = (r.mda ? out(0x3de, 0x02) : std::string()) + crtc(base, kText80) +
		                         hold_mode(base + 4, r.mode);
		sys_machine m("pc200", record_setup("pc200", body));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 3));
		const uint8_t before = pc_aga_get()->cga.frame;
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 5));
		ASSERT_GE(uint8_t(pc_aga_get()->cga.frame - before), 10u);
		size_t lines = 0;
		const std::string log = m.log(), line = std::string(r.name) + "\n";
		for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
			lines++;
		EXPECT_EQ(lines, 1u) << log.substr(0, 2000);
	}
}

TEST(PcAga, GraphicsFrames)
{
	expect_cga_gfx_frames("pc200",
	                      {
		                      { &kGfx2, 0x0a, 0x31, false, GFX_2BPP, { 1, 11, 13, 15 } },
		                      { &kGfx2, 0x1e, 0x0e, false, GFX_1BPP, {} },
		                      { &kGfx2, 0x0a, 0x00, true, GFX_4BPPL, {} },   // the PC200's composite monitor
		                      { &kGfx2, 0x1a, 0x00, true, GFX_4BPPH, {} },
	                      },
	                      [](const std::string &body) { return record_setup("pc200", body); }, "VIDEO");
}

} // namespace
