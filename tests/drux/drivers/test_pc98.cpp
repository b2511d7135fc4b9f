// test_pc98.cpp - the PC-9801 skeleton on its record, through an "itf.rom"
// of our own assembled with nasm (tests/support/pc6rom.h) and a test-made
// font: the reset at the top of "itf.rom", the gate ports, the first PPI's
// toggling port B, the BIOS bank switch, the text screen, and the graphics
// and extension RAM kept across a reset.
#include "pc6rom.h"
#include "systest.h"

#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/runloop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::vector<uint8_t> font = pc9801_test_font();

// Each test gets a fresh set: its own assembly text becomes "itf.rom", while "bios.rom" is 0xb1
// throughout, so a read that lands there can be recognised by value.
sys_setup rom_setup(const std::string &body, const std::string &tail = "")
{
	sys_setup how;
	how.roms = { { "itf.rom", sys_assemble(ASM_X86_16, pc9801_itf_source(body, tail), 0) },
		         { "bios.rom", std::vector<uint8_t>(0x18000, 0xb1) },
		         { "font.rom", font } };
	return how;
}

// Both go through the program address space, so the banking and handlers in force at that moment
// decide what is reached.
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_32le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_32le(m.program(), a, d); }

TEST(Pc9801System, ResetRunsTheTopOfItfRom)
{
	sys_setup how = rom_setup("");
	const std::vector<uint8_t> itf = how.roms["itf.rom"];
	ASSERT_EQ(itf.size(), 0x8000u);
	sys_machine m("pc9801", how);
	// The last 16 bytes of the 32K image, 0x7ff0-0x7fff, must appear at 0xfffffff0-0xffffffff,
	// where a 32-bit x86 fetches its first instruction.
	for (int i = 0; i < 16; i++)
		EXPECT_EQ(peek(m, 0xfffffff0u + offs_t(i)), itf[size_t(0x7ff0 + i)]) << i;
	m.run_frames(2);
	EXPECT_EQ(peek(m, P98_STATUS), 0) << "our ROM ran to its end";
}

TEST(Pc9801System, GatePortsPpiToggleAndBiosBank)
{
	// Results go to 0x610-0x615 in program order. The two reads of port 0x33 must stay separate,
	// since the second is expected to differ from the first in bit 0.
	sys_machine m("pc9801", rom_setup(R"(
	out 0xf2,al
	in al,0xf2
	mov [0x610],al
	mov al,3
	out 0xf6,al
	in al,0xf2
	mov [0x611],al
	in al,0x33
	mov [0x612],al
	in al,0x33
	mov [0x613],al
)", R"(
	mov dx,0x43d
	mov al,2
	out dx,al
	mov ax,0xe800
	mov es,ax
	mov al,[es:0]
	mov [0x614],al
	mov ax,0xe000
	mov es,ax
	mov byte [es:0x10],0x5a
	mov al,[es:0x10]
	mov [0x615],al
)"));
	m.run_frames(2);
	ASSERT_EQ(peek(m, P98_STATUS), 0);
	EXPECT_EQ(peek(m, 0x610), 0x2e);
	EXPECT_EQ(peek(m, 0x611), 0x2f);
	EXPECT_EQ(peek(m, 0x612), 0xf9);
	EXPECT_EQ(peek(m, 0x613), 0xf8);
	EXPECT_EQ(peek(m, 0x614), 0xb1) << "bios.rom at E8000";
	EXPECT_EQ(peek(m, 0x615), 0x5a) << "the write below E8000 lands in \"cpudata\"";
	// Looking in the region itself shows where the byte was stored, which reading it back over the
	// bus cannot.
	EXPECT_EQ(memory_region_base(m, "cpudata")[0x10], 0x5a);
}

TEST(Pc9801Video, TextVramShowsWithTheFont)
{
	// codes and attributes from the cell number, every other byte
	sys_machine m("pc9801", rom_setup(R"(
	mov ax,0xa000
	mov es,ax
	xor di,di
	xor bx,bx
	mov cx,2000
.cell:
	mov al,bl
	mov [es:di],al
	mov al,bl
	mov ah,bl
	shl al,5
	shr ah,1
	and ah,4
	or al,ah
	mov [es:di+0x2000],al
	add di,2
	inc bx
	loop .cell
)"));
	m.run_frames(5);
	ASSERT_EQ(peek(m, P98_STATUS), 0);
	// Index bit 0 is blue, bit 1 red and bit 2 green.
	static const uint32_t colours[8] = { 0x000000, 0x0000ff, 0xff0000, 0xff00ff,
		                                 0x00ff00, 0x00ffff, 0xffff00, 0xffffff };
	const sys_picture got = sys_frame(m);
	const sys_picture want = sys_computed_picture(640, 200, [&](int x, int y) {
		// The last column and last line are expected black even where the cell is reversed.
		if (x >= 639 || y >= 199)
			return colours[0];
		const int cell = (y / 8) * 80 + x / 8;
		const uint8_t code = peek(m, 0xa0000 + offs_t(cell * 2)), attr = peek(m, 0xa2000 + offs_t(cell * 2));
		const bool set = (font[code * 8 + y % 8] >> (7 - x % 8)) & 1;
		const int colour = set ? (attr >> 5) & 7 : 0;
		// Attribute bit 2 inverts glyph and background alike. Cell 11 has attribute 0x64: colour 3
		// reversed, so set pixels use 3 ^ 7 = 4, green, and clear ones 0 ^ 7 = 7, white.
		return colours[colour ^ ((attr & 4) ? 7 : 0)];
	});
	// The expected picture is built from the machine's own memory, so this fixed value proves that
	// the program filled it.
	EXPECT_EQ(peek(m, 0xa2000 + 2 * 3), uint8_t(3 << 5)) << "our attributes";
	EXPECT_EQ(sys_picture_difference(got, want), "");
}

TEST(Pc9801Memory, GraphicsAndExtensionRamAreKeptAcrossAReset)
{
	sys_machine m("pc9801", rom_setup(""));
	m.run_frames(1);
	// The first and last byte of each of three ranges.
	const offs_t windows[] = { 0x80000, 0x9ffff, 0xa8000, 0xbffff, 0xc0000, 0xdffff };
	for (offs_t a : windows)
	{
		poke(m, a, 0x77);
		EXPECT_EQ(peek(m, a), 0x77) << a;
	}
	// This only requests the reset; the frames run next carry it out.
	machine_schedule_soft_reset(m);
	m.run_frames(2);
	for (offs_t a : windows)
		EXPECT_EQ(peek(m, a), 0x77) << a;
}

} // namespace
