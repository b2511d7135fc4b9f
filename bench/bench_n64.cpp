// bench_n64.cpp - the Nintendo 64's emulation speed.
//
//   bench_n64 [seconds]
//
// Runs `drux n64 -nothrottle -video none -nosound -seconds_to_run N` (N = 60
// unless given) on a cartridge of ours (C, n64rom.h) whose VR4300 fills a
// 320 x 240 16-bit frame buffer every frame, which the VI converts, and
// keeps the AI's FIFO fed, and (row "triangles") a cartridge that has the RDP
// draw 500 shaded, textured, depth-tested triangles over 320 x 240 twice a
// frame (goal 100 %), against the VR4300 alone (the MIPS III
// recompiler on its native back end, 64 KB of fast RAM, as bench_mips3)
// running ADDIU and a branch for the same emulated time (systembench.h).
// The goal is at least 200 % (2 times real time): a 93.75 MHz VR4300 and
// 76,800 pixels a frame through the VI.
#include "barez80.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/mips/mips3com.h"
#include "emu/cpu/mips/mips3drc.h"
#include "n64rdp.h"
#include "n64rom.h"
#include "systembench.h"

#include <cstdio>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace {

const char *busy_program = R"(
int main(void)
{
	int i;
	u32 frame = 0;
	square_wave(0x300000, 4096, 6000);
	AI_DACRATE = 1551;
	AI_BITRATE = 15;
	AI_CONTROL = 1;
	VI_ORIGIN = 0x100000;
	VI_WIDTH = 320;
	VI_H_START = (108 << 16) | 748;
	VI_V_START = (35 << 16) | 515;
	VI_X_SCALE = 0x200;
	VI_Y_SCALE = 0x400;
	VI_STATUS = 2;
	MI_INTR_MASK = 0x80;
	report(0x80, "running");
	for (;;)
	{
		volatile u32 *fb = (volatile u32 *)0xa0100000u;
		const u32 c = frame * 0x00420042u;
		for (i = 0; i < 320 * 240 / 2; i++)
			fb[i] = c + (u32)i;
		if (!(AI_STATUS & 0x80000000u))
		{
			AI_DRAM_ADDR = 0x300000;
			AI_LEN = 4096 * 4;
		}
		wait_frame();
		frame++;
	}
}
)";

ADDRESS_MAP_START(bare_vr4300_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x0000ffff) AM_RAM
	AM_RANGE(0x1fc00000, 0x1fc000ff) AM_RAM
ADDRESS_MAP_END

// clang-format off
MCONFIG_START(bare_vr4300_config)
	MCONFIG_CPU_ADD("maincpu", vr4300be_get_info, 93750000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bare_vr4300_map)
MCONFIG_END
// clang-format on

// The VR4300 alone: from the reset vector to 80001000h, then ADDIU and a
// taken branch on fast RAM.
double bare_vr4300_percent(int seconds)
{
	drcuml_force_backend(&drcbe_x64_be_interface);
	double percent;
	{
		test_machine machine(bare_vr4300_config);
		machine.start();
		running_device *cpu = machine.device("maincpu");
		address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		// lui t0,8000h / ori t0,1000h / jr t0 / nop
		const uint32_t boot[] = {0x3c088000, 0x35081000, 0x01000008, 0x00000000};
		for (int i = 0; i < 4; i++)
			memory_write_dword_32be(space, 0x1fc00000 + offs_t(4 * i), boot[i]);
		// loop: addiu v0,v0,1 / b loop / nop
		const uint32_t loop[] = {0x24420001, 0x1000fffe, 0x00000000};
		for (int i = 0; i < 3; i++)
			memory_write_dword_32be(space, 0x1000 + offs_t(4 * i), loop[i]);
		mips3drc_add_fastram(cpu, 0, 0xffff, 0, memory_get_write_ptr(space, 0));
		percent = bench_timed_percent(machine, seconds);
	}
	drcuml_force_backend(nullptr);
	return percent;
}

bool write_set(const std::string &dir)
{
	std::string error;
	const auto roms = n64_rom_set(&error);
	const asm_outcome cart = n64_compile(busy_program);
	if (roms.empty() || cart.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_n64: %s%s\n", error.c_str(), cart.message.c_str());
		return false;
	}
	mkdir((dir + "/n64").c_str(), 0777);
	for (const auto &rom : roms)
		bench_write_file(dir + "/n64/" + rom.first, rom.second);
	const std::string image = n64_cart_image(cart.program.bytes);
	bench_write_file(dir + "/busy.z64", std::vector<uint8_t>(image.begin(), image.end()));
	return true;
}

} // namespace

/* ----- the RDP: 500 shaded, textured, depth-tested triangles ----- */

namespace {

// A 320 x 240 16-bit image at 100000h tiled by 25 x 10 quads of two
// triangles each, shaded, textured (a 32 x 32 texture, bilinear, wrapped)
// and depth-tested, after a depth clear; the cartridge draws the list twice
// a frame.
std::vector<uint32_t> triangle_list()
{
	using rdpcmd::list;
	const uint32_t FB = 0x100000, ZB = 0x180000, TEX = 0x300000;
	list l;
	const rdpcmd::modes m = rdpcmd::modes().cycle(0).bilerp().z_compare().z_update();
	l.color_image(2, 320, ZB).scissor(0, 0, 320, 240).other_modes(rdpcmd::modes().cycle(3).w1, 0).fill_color(0xFFFCFFFC)
	    .fill_rect(0, 0, 319 << 2, 239 << 2).color_image(2, 320, FB).mask_image(ZB).other_modes(m.w1, m.w2)
	    .texture_image(0, 2, 32, TEX).tile(0, 0, 2, 64, 0, 5u << 14 | 5u << 4).load_tile(0, 0, 0, 31 << 2, 31 << 2)
	    .tile_size(0, 0, 0, 31 << 2, 31 << 2);
	rdpcmd::set_combine(l, { 1, 8, 4, 7, 1, 7, 4, 7 }, { 1, 8, 4, 7, 1, 7, 4, 7 }); // texel 0 x shade
	auto fx = [](double v) { return int32_t(v * 65536); };
	// the attributes at (x, y): s, t one texel a pixel; red and green ramps;
	// depth rising to the right and down
	auto attributes = [&](double x, double y) {
		const int32_t shade[4][4] = { { fx(64 + x / 2), fx(64 + y / 2), fx(160), fx(255) }, { fx(0.5), 0, 0, 0 },
		                              { 0, fx(0.5), 0, 0 }, { 0, fx(0.5), 0, 0 } };
		const int32_t tex[4][4] = { { fx(x * 32), fx(y * 32), fx(0x7FFF), 0 }, { fx(32), 0, 0, 0 },
		                            { 0, fx(32), 0, 0 }, { 0, fx(32), 0, 0 } };
		std::vector<uint32_t> a = rdpcmd::attribute_block(shade), t = rdpcmd::attribute_block(tex);
		a.insert(a.end(), t.begin(), t.end());
		for (double v : { (0x8000 + x * 16 + y * 64) * 8192.0, 16 * 8192.0, 64 * 8192.0, 64 * 8192.0 })
			a.push_back(uint32_t(int64_t(v)));
		return a;
	};
	for (int row = 0; row < 10; row++)
		for (int col = 0; col < 25; col++)
		{
			const double x0 = col * 12.8, x1 = x0 + 12.8;
			const int32_t y0 = row * 24, y1 = y0 + 24;
			const int32_t slope = fx((x0 - x1) / (y1 - y0));
			// upper left half: major edge x0 on the left, the diagonal the minor
			rdpcmd::triangle(l, 0x0F, { true, 0, 0, y1 * 4 - 1, y0 * 4, y0 * 4, fx(x1), slope, fx(x0), 0, fx(x1), 0 },
			                 attributes(x0, y0));
			// lower right half: major edge x1 on the right
			rdpcmd::triangle(l, 0x0F, { false, 0, 0, y1 * 4 - 1, y1 * 4, y0 * 4, 0, 0, fx(x1), 0, fx(x1), slope },
			                 attributes(x1, y0));
		}
	return l.words;
}

std::string triangle_program()
{
	std::string words;
	for (uint32_t w : triangle_list())
		words += std::to_string(w) + "u,";
	return "static const u32 words[] __attribute__((aligned(8))) = {" + words + "};\n" + R"(
// Waits for the VI interrupt, looking at MI_INTR between runs of 256 loop turns.
static void wait_vi(void)
{
	u32 i;
	while (!(MI_INTR & 0x08))
		for (i = 0; i < 256; i++)
			__asm__ volatile("nop");
	VI_CURRENT = 0;
}

int main(void)
{
	u32 s, t;
	const u32 start = (u32)words & 0x1fffffff, end = start + sizeof(words);
	for (t = 0; t < 32; t++)
		for (s = 0; s < 32; s++)
			RDRAM16(0x300000 + 2 * (t * 32 + s)) = (u16)(((s * 8) << 11) | ((t * 8) << 6) | (((s ^ t) & 31) << 1) | 1);
)" + std::string(rdpcmd::vi_320x240()) + R"(
	VI_STATUS = 2;
	report(0x80, "running");
	DPC_STATUS = 1;
	for (;;)
	{
		DPC_START = start;
		DPC_END = end;
		DPC_START = start;
		DPC_END = end;
		wait_vi();
	}
}
)";
}

bool write_triangle_cart(const std::string &dir)
{
	const asm_outcome cart = n64_compile(triangle_program());
	if (cart.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_n64: %s\n", cart.message.c_str());
		return false;
	}
	const std::string image = n64_cart_image(cart.program.bytes);
	bench_write_file(dir + "/triangles.z64", std::vector<uint8_t>(image.begin(), image.end()));
	return true;
}

} // namespace

int main(int argc, char **argv)
{
	if (!drcbe_x64_host_supported())
	{
		std::fprintf(stderr, "bench_n64: the native back end is not built on this host\n");
		return 2;
	}
	return systembench_main(argc, argv, "bench_n64", [](const std::string &dir, int, std::vector<systembench_row> &rows) {
		if (write_set(dir))
			rows.push_back({"", dir, "n64", "-rompath . -cart busy.z64", "bare VR4300 loop (native back end)",
			                bare_vr4300_percent, 200.0});
		if (write_triangle_cart(dir))
			rows.push_back({"triangles", dir, "n64", "-rompath . -cart triangles.z64", "bare VR4300 loop (native back end)",
			                bare_vr4300_percent, 100.0});
	});
}
