// The VGA records on the BIOS stand-ins of ours (pcbios.h, atbios.h): the
// programs set the VGA's registers directly (no video BIOS) and fill its
// memory; the last frame must equal the picture the test builds from the
// machine's planes and DAC. Also the retrace status as a polling program
// sees it, and every VGA record with the card mapped in its memory.
#include "atbios.h"
#include "pcromset.h"
#include "pcsystest.h"
#include "pcvga.h"

#include "emu/video/pc_vga.h"

#include <gtest/gtest.h>

namespace {

sys_setup at_vga_setup(const std::string &system, const std::string &body)
{
	sys_setup how;
	how.roms = at_rom_files(system, pc_bios(body));
	return how;
}

// The DAC as the VGA's ports give it back, in colours as the palette shows them.
std::vector<uint32_t> dac_colours(sys_machine &m)
{
	address_space *io = sys_io(m);
	memory_write_byte_16le(io, 0x3c7, 0);
	std::vector<uint32_t> colours;
	for (int i = 0; i < 256; i++)
	{
		uint32_t c = 0xff000000;
		for (int k = 0; k < 3; k++)
			c |= uint32_t((memory_read_byte_16le(io, 0x3c9) & 0x3f) * 4) << (16 - 8 * k);
		colours.push_back(c);
	}
	return colours;
}

struct picture_case
{
	const char *name;
	const vga_mode *mode;
	const char *fill;
	int width, height;
};

// The expected pixel from the planes (plane p of address a at 4a + p).
uint32_t expected_pixel(const picture_case &c, const uint8_t *mem, const std::vector<uint32_t> &dac, int x, int y)
{
	const uint8_t *attr = c.mode->attr;
	if (c.mode == &kMode03)
	{
		const int cell = (y / 16) * 80 + x / 9, dot = x % 9;
		const uint8_t ch = mem[4 * cell], at = mem[4 * cell + 1];
		const uint8_t bits = mem[ch * 128 + (y % 16) * 4 + 2];
		const bool on = dot < 8 ? ((bits >> (7 - dot)) & 1) : ((attr[0x10] & 4) && ch >= 0xc0 && ch <= 0xdf && (bits & 1));
		return dac[attr[on ? (at & 15) : (at >> 4)]];
	}
	if (c.mode == &kMode12)
	{
		const uint8_t *b = &mem[4 * (y * 80 + x / 8)];
		int colour = 0;
		for (int p = 0; p < 4; p++)
			colour |= ((b[p] >> (7 - x % 8)) & 1) << p;
		return dac[attr[colour]];
	}
	const int a = y * 320 + x;
	return dac[mem[(a >> 2) * 16 + (a & 3)]];
}

TEST(PcVgaSystem, PicturesEqualThePlanesAndDac)
{
	static const picture_case cases[] = {
		{ "text mode 3", &kMode03, kTextFill, 720, 400 },
		{ "640 x 480, 16 colours", &kMode12, kPlanarFill, 640, 480 },
		{ "320 x 200, 256 colours", &kMode13, kChainFill, 320, 200 },
	};
	for (const picture_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		sys_machine m("atvga", at_vga_setup("atvga", vga_program(*c.mode, c.fill)));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 2));
		m.run_frames(2);
		const uint8_t *mem = pc_vga_memory(m);
		const std::vector<uint32_t> dac = dac_colours(m);
		EXPECT_EQ(dac[5], 0xff143CE8u) << "colour 5 as the program set it";
		const sys_picture want =
		    sys_computed_picture(c.width, c.height, [&](int x, int y) { return expected_pixel(c, mem, dac, x, y); });
		EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	}
}

// Four retraces, as a program waits for frames.
const char *const kWaitFrames = R"(
	mov dx, 0x3da
	mov cx, 4
.wait:	in al, dx
	test al, 8
	jz .wait
	loop .wait
)";

// Mode 13h redrawn at every frame: a save state taken mid-run gives the
// same frames, memory and RAM when loaded.
TEST(PcVgaSystem, StateRoundTrip)
{
	sys_machine m("atvga", at_vga_setup("atvga", vga_program(kMode13, kEveryFrameFill)));
	m.run_frames(10);
	expect_state_round_trip(m, 5, [&m] {
		const uint8_t *mem = pc_vga_memory(m);
		return std::vector<uint8_t>(mem, mem + pc_vga_memory_size(m));
	});
}

// The mode 13h program through the runner: passed on its status, and the
// last frame's PNG is the program's picture.
TEST(PcVgaSystem, RunnerFinalPicture)
{
	temp_dir dir;
	sys_write_rom_set(dir, "atvga", at_vga_setup("atvga", vga_program(kMode13, std::string(kChainFill) + kWaitFrames)).roms);
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "atvga -rompath . -status 500 -frames 60 -png final.png"));
	const sys_picture got = sys_png_picture(dir.path() + "/final.png");
	ASSERT_EQ(got.width, 320);
	ASSERT_EQ(got.height, 200);
	// chain-4 bytes of the fill: word n is 0x0B05 x n
	for (int y = 0; y < 200; y += 13)
		for (int x = 0; x < 320; x += 7)
		{
			const int a = y * 320 + x;
			const uint16_t word = uint16_t(0x0b05 * (a / 2));
			const int i = (a & 1) ? word >> 8 : word & 0xff;
			const uint32_t want = 0xff000000u | uint32_t((i & 63) * 4) << 16 | uint32_t((i * 3) & 63) * 4 << 8 |
			                      uint32_t(((63 - i) & 63) * 4);
			ASSERT_EQ(got.at(x, y), want) << x << "," << y;
		}
}

// The program polls input status 1 and keeps each run of equal values as
// (value, count) from 0x600: retrace reads bit 0 alone for about 300 us
// after the last clear read, then bits 0 and 3 once, every 1/60 s.
TEST(PcVgaSystem, RetraceAsAPollingProgramSeesIt)
{
	sys_machine m("atvga", at_vga_setup("atvga", R"(
	mov dx, 0x3c2
	mov al, 0x01
	out dx, al
	mov dx, 0x3da
	mov di, 0x600
	in al, dx
	mov bl, al
	mov cx, 1
	mov si, 12
.poll:	in al, dx
	cmp al, bl
	jne .change
	inc cx
	jmp .poll
.change:
	mov [di], bl
	mov [di+1], cx
	add di, 3
	mov bl, al
	mov cx, 1
	dec si
	jnz .poll
)"));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 2));
	std::string values;
	int clear = 0, partial = 0, cycles = 0;
	for (int run = 0; run < 12; run++)
	{
		const offs_t at = offs_t(0x600 + run * 3);
		const uint8_t value = memory_read_byte_16le(m.program(), at);
		const int count = memory_read_byte_16le(m.program(), at + 1) | memory_read_byte_16le(m.program(), at + 2) << 8;
		values += value == 0 ? '.' : value == 1 ? '1' : value == 9 ? '9' : '?';
		if (run >= 3 && run < 9)   // two whole cycles
		{
			cycles += count;
			if (value == 1)
				partial += count;
			else if (value == 0)
				clear += count;
		}
		if (value == 9)
		{
			EXPECT_EQ(count, 1);
		}
	}
	EXPECT_EQ(values, ".19.19.19.19");
	// 300 us of a 16,667 us cycle
	const double share = double(partial) / double(cycles);
	EXPECT_GT(share, 0.012) << partial << " of " << cycles;
	EXPECT_LT(share, 0.027) << partial << " of " << cycles;
	EXPECT_GT(clear, 0);
}

// Each VGA record has the card: its registers answer and its memory is
// mapped at B800 in odd/even. They start one after another in this process,
// so a record after the first would find its memory unmapped if the
// installer kept the last machine's register pair.
TEST(PcVgaSystem, EveryVgaRecordHasTheCard)
{
	const std::string body = R"(
	mov dx, 0x3c2
	mov al, 0x01
	out dx, al
	mov dx, 0x3cc
	in al, dx
	cmp al, 0x01
	jne fail
	mov ax, 0xb800
	mov es, ax
	mov word [es:0x10], 0x1234
	cmp word [es:0x10], 0x1234
	jne fail
	xor ax, ax
	mov es, ax
)";
	for (const char *system : { "atvga", "atvga", "i8530286", "at386", "at486", "at586", "ficvt503", "megapc", "megapcpl",
	                            "xtvga" })
	{
		SCOPED_TRACE(system);
		sys_setup how = at_vga_setup(system, body);
		if (std::string(system) == "xtvga")
			how.roms = pc_rom_files_from_image(system, pc_region_with_bios(pc_bios(body)));
		sys_machine m(system, how);
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		const uint8_t *mem = pc_vga_memory(m);
		EXPECT_EQ(mem[8 * 4 + 0], 0x34) << "plane 0 at plane address 8";
		EXPECT_EQ(mem[8 * 4 + 1], 0x12) << "plane 1 at plane address 8";
	}
}

} // namespace
