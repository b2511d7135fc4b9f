// The FM Towns video: the windows and registers probed by a program of
// ours in real mode, and frames that programs of ours set up in protected
// mode (layers in each colour mode, the zooms, two layers with 1,024
// sprites) against the pictures the tests compute.
#include "systest.h"
#include "townstest.h"

#include "drux/drivers/fmtowns.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_32le(m.program(), a); }

// Results from 0x600 up, checked in the Registers test.
const char *const REGISTERS = R"(
	mov ax, 0xcff8
	mov es, ax
	mov ax, 0xc000
	mov fs, ax
	; CFF81 = 0xF1: plane 3 read, plane 0 written
	mov byte [es:1], 0xf1
	mov al, [es:1]
	mov [0x600], al
	mov byte [fs:4], 0xff
	; 0xA5 through all four planes, read back through planes 0 and 3
	mov byte [es:1], 0x0f
	mov byte [fs:0], 0xa5
	mov al, [fs:0]
	mov [0x601], al
	mov byte [es:1], 0xc0
	mov al, [fs:0]
	mov [0x602], al
	mov byte [fs:0], 0x00       ; no plane enabled: nothing written
	; 44C: bit 7 once after a digital palette write
	mov dx, 0xfd98
	mov al, 0x12
	out dx, al
	mov dx, 0x44c
	in al, dx
	mov [0x603], al
	in al, dx
	mov [0x604], al
	; kanji 0x21 0x21: two rows of the font
	mov byte [es:0x14], 0x21
	mov byte [es:0x15], 0x21
	mov al, [es:0x16]
	mov [0x605], al
	mov al, [es:0x17]
	mov [0x606], al
	mov al, [es:0x16]
	mov [0x607], al
	mov al, [es:0x17]
	mov [0x608], al
	; 5C8: text RAM written
	mov dx, 0x5c8
	in al, dx
	mov [0x609], al
	mov ax, 0xc800
	mov gs, ax
	mov byte [gs:0], 0x77
	in al, dx
	mov [0x60a], al
	in al, dx
	mov [0x60b], al
	; CRTC register 30 reads 0 at 442; register 40 holds nothing
	mov dx, 0x440
	mov al, 30
	out dx, al
	mov dx, 0x442
	in al, dx
	mov [0x60c], al
	mov dx, 0x440
	mov al, 40
	out dx, al
	mov dx, 0x442
	mov al, 0x55
	out dx, al
	in al, dx
	mov [0x60d], al
	; palette entry 5: blue, red, green
	mov dx, 0xfd90
	mov al, 5
	out dx, al
	mov dx, 0xfd92
	mov al, 0x11
	out dx, al
	mov dx, 0xfd94
	mov al, 0x22
	out dx, al
	mov dx, 0xfd96
	mov al, 0x33
	out dx, al
	mov dx, 0xfd92
	in al, dx
	mov [0x60e], al
	mov dx, 0xfd94
	in al, dx
	mov [0x60f], al
	mov dx, 0xfd96
	in al, dx
	mov [0x610], al
	; CA000 is sprite RAM; in RAM mode C9000, CA000 and CFF80 are RAM
	mov ax, 0xca00
	mov gs, ax
	mov byte [gs:0], 0x3c
	mov dx, 0x404
	mov al, 0x80
	out dx, al
	mov ax, 0xc900
	mov gs, ax
	mov byte [gs:0], 0x5a
	mov ax, 0xca00
	mov gs, ax
	mov byte [gs:0], 0xa5
	mov byte [es:1], 0x99
	xor al, al
	out dx, al
	mov al, [es:1]
	mov [0x611], al
	; a CRTC setting of a 65536-pixel line is refused
	mov dx, 0x440
	mov al, 4
	out dx, al
	mov dx, 0x442
	mov al, 0xff
	out dx, al
	inc dx
	out dx, al
	mov dx, 0x440
	mov al, 8
	out dx, al
	mov dx, 0x442
	mov al, 0xff
	out dx, al
)";

TEST(FmtownsVideo, Registers)
{
	// The probe has no halt of its own: control falls through from it into the towns_idle() code,
	// so that part has to stay last. Everything it learned is left at 0x600-0x611 for the checks
	// below.
	sys_machine m("fmtowns", towns_setup("fmtowns", std::string(REGISTERS) + towns_idle()));
	m.run_frames(3);
	// This is an ASSERT because the result bytes mean nothing when the probe stopped half way.
	ASSERT_EQ(peek(m, kTownsStatus), 0) << "the probe did not finish";
	fmtowns_state *s = fmtowns_get_state(m);

	// Bits 4 and 5 do not read back: 0xF1 & 0xCF is 0xC1.
	EXPECT_EQ(peek(m, 0x600), 0xc1) << "CFF81 after 0xF1";
	// One byte at C0000 covers eight pixels, two to a VRAM byte with the left one in the low
	// nibble. 0xA5 is 1010 0101, so the pixel pairs 10 10 01 01 become 0x0F, 0x0F, 0xF0, 0xF0 when
	// all four planes are written. These values also show that the later write of 0x00 with no
	// plane enabled changed nothing.
	const uint8_t planes[4] = { 0x0f, 0x0f, 0xf0, 0xf0 };
	for (int k = 0; k < 4; k++)
	{
		EXPECT_EQ(s->towns_vram[k], planes[k]) << "VRAM byte " << k;
		// Offset 4 in the window is VRAM byte 16, as each window byte spreads over four. 0xFF into
		// plane 0 alone sets bit 0 of every nibble, hence 0x11.
		EXPECT_EQ(s->towns_vram[16 + k], 0x11) << "VRAM byte " << 16 + k << ": plane 0 only";
	}
	EXPECT_EQ(peek(m, 0x601), 0xa5) << "read through plane 0";
	EXPECT_EQ(peek(m, 0x602), 0xa5) << "read through plane 3";
	// The first read of 44C reports the palette write and clears the flag, so the order of the two
	// reads matters.
	EXPECT_EQ(peek(m, 0x603) & 0x80, 0x80);
	EXPECT_EQ(peek(m, 0x604) & 0x80, 0x00);
	// The probe reads CFF96, CFF97, CFF96, CFF97 and must get four consecutive font bytes, so the
	// font row has to move on after each pair.
	for (int i = 0; i < 4; i++)
		EXPECT_EQ(peek(m, 0x605 + offs_t(i)), towns_font_byte(0x180420 + uint32_t(i))) << "kanji byte " << i;
	// Three reads of 5C8: before the write to C8000, just after it, and once more, when the read
	// before has cleared the flag.
	EXPECT_EQ(peek(m, 0x609), 0x00);
	EXPECT_EQ(peek(m, 0x60a), 0x80);
	EXPECT_EQ(peek(m, 0x60b), 0x00);
	EXPECT_EQ(s->towns_sprite_ram[0], 0x77);
	EXPECT_EQ(peek(m, 0x60c), 0x00);
	EXPECT_EQ(peek(m, 0x60d), 0x00);
	EXPECT_EQ(peek(m, 0x60e), 0x11);
	EXPECT_EQ(peek(m, 0x60f), 0x22);
	EXPECT_EQ(peek(m, 0x610), 0x33);
	// 0x3C was written to CA000 with the video windows mapped, 0xA5 to the same address in RAM
	// mode. Finding each in its own store shows that neither write reached the other.
	EXPECT_EQ(s->towns_sprite_ram[0x2000], 0x3c);
	EXPECT_EQ(s->ram[0xc9000], 0x5a);
	EXPECT_EQ(s->ram[0xca000], 0xa5);
	EXPECT_EQ(s->ram[0xcff81], 0x99);
	// The register was last set to 0xC0. The 0x99 written to CFF81 in RAM mode went to main RAM,
	// so switching back must show the old value.
	EXPECT_EQ(peek(m, 0x611), 0xc0) << "the register kept its value in RAM mode";
	// Register 4 at 0xFFFF asks for a line of 65536 pixels, just as 319 gives 320 in the scenes
	// below.
	EXPECT_NE(m.log().find("CRTC: screen of 65536x128 refused\n"), std::string::npos);
	m.run_frames(1);
	// One more frame is run after the refusal, and the picture must still have the size it had
	// before the bad setting.
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(frame.width, 768);
	EXPECT_EQ(frame.height, 512);
}

// A 16-colour sprite whose row lies past the end of VRAM on the upper
// sprite page wraps to its start; the sprite RAM after VRAM is untouched.
TEST(FmtownsVideo, SpriteRowsWrapInsideVram)
{
	// The guest program only idles here; the test itself writes the ports and sprite RAM from
	// outside.
	sys_machine m("fmtowns", towns_setup("fmtowns", towns_idle()));
	m.run_frames(1);
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	auto out8 = [&](offs_t port, uint8_t data) { memory_write_byte_32le(io, port, data); };
	// The number at 0x440 selects the register and must go first; the value follows as low byte at
	// 0x442 and high byte at 0x443.
	auto crtc = [&](int reg, int value) {
		out8(0x440, uint8_t(reg));
		out8(0x442, uint8_t(value));
		out8(0x443, uint8_t(value >> 8));
	};
	crtc(12, 318);
	crtc(16, 476);
	crtc(24, 0x400);                              // 4,096 bytes a row
	auto spr = [&](offs_t a, uint8_t v) { memory_write_byte_32le(m.program(), 0x81000000 + a, v); };
	// Four little-endian words. 0x8010 in the last one is the 16-colour flag 0x8000 plus the table
	// number. A pattern number counts 128 bytes and a table number 32, so the pattern lies at 0x40
	// * 128 = 0x2000 and the table at 0x10 * 32 = 0x200.
	const uint8_t entry[8] = { 0, 0, 100, 0, 0x40, 0, 0x10, 0x80 };   // X 0, Y 100, pattern 0x40, table 0x10
	// Sprite 1023 is the last entry, at 1023 * 8 = 0x1FF8. With 1023 as the first sprite it is the
	// only one drawn.
	for (int i = 0; i < 8; i++)
		spr(0x1ff8 + offs_t(i), entry[i]);
	// The low nibble is the left pixel. Pen 1 is the second word of the table, 0x202, and holds
	// 0x1234.
	spr(0x2000, 0x01);                           // column 0, pen 1
	spr(0x200 + 2, 0x34);
	spr(0x200 + 3, 0x12);
	const uint8_t regs[8] = { 0xff, 0x83, 0, 0, 0, 0, 0x10, 0 };      // first 1023, on; page 0x60000
	for (int i = 0; i < 8; i++)
	{
		// As with the CRTC, 0x450 selects the sprite register that the write to 0x452 fills.
		out8(0x450, uint8_t(i));
		out8(0x452, regs[i]);
	}
	fmtowns_state *s = fmtowns_get_state(m);
	// The copy is taken after the last poke and before the frames that draw the sprite, so a later
	// difference can come only from the drawing.
	std::vector<uint8_t> sprites(s->towns_sprite_ram, s->towns_sprite_ram + 0x20000);
	m.run_frames(2);
	// 0x60000 + (100 * 4096 & 0x3FFFF) is 0x84000: it wraps to 0x04000
	EXPECT_EQ(s->towns_vram[0x4000], 0x34);
	EXPECT_EQ(s->towns_vram[0x4001], 0x12);
	EXPECT_TRUE(std::equal(sprites.begin(), sprites.end(), s->towns_sprite_ram)) << "sprite RAM written";
}

/* ----- frames ----- */

// 32-bit code in protected mode, then the status byte passed.
std::string flat_32(const std::string &code)
{
	// The appended code runs only if the caller's code reaches its end, so that code must fall
	// through and not halt or loop. Clearing 0x500 is the signal run_scene() waits for.
	return towns_flat_32(code + "\tmov byte [0x500], 0\n.idle:\n\thlt\n\tjmp .idle\n");
}

// What one picture needs. scene_code() writes the members out in the order crtc, video0, video1,
// layer_output, palette, vram, more. Whatever a scene leaves out keeps its value from kGeometry or
// from the machine's start.
struct scene
{
	std::vector<std::pair<int, int>> crtc;             // register, value
	uint8_t video0, video1, layer_output;
	// Offsets count from 0x80000000, where the program sees VRAM.
	std::vector<std::pair<uint32_t, uint8_t>> vram;    // VRAM byte pokes
	std::vector<std::pair<int, uint32_t>> palette;     // entry, 0xRRGGBB
	// Runs last and must fall through to its end, as the jump over set_pen follows it.
	std::string more;                                   // further 32-bit code
};

// A 320 x 240 screen, both layers over x 0-317 and y 0-237.
const std::vector<std::pair<int, int>> kGeometry = {
	{ 4, 319 }, { 8, 478 }, { 9, 0 }, { 10, 318 }, { 11, 0 }, { 12, 318 }, { 13, 0 }, { 14, 476 }, { 15, 0 },
	{ 16, 476 },
};

std::string scene_code(const scene &sc)
{
	std::string code;
	// Each snippet has to fit in 160 bytes: snprintf cuts a longer one short without an error, and
	// the assembler would get half an instruction.
	char line[160];
	auto crtc = [&](int reg, int value) {
		std::snprintf(line, sizeof(line), "\tmov dx, 0x440\n\tmov al, %d\n\tout dx, al\n\tmov dx, 0x442\n"
		              "\tmov ax, %d\n\tout dx, al\n\tinc dx\n\tmov al, ah\n\tout dx, al\n", reg, value);
		code += line;
	};
	for (const auto &r : kGeometry)
		crtc(r.first, r.second);
	// The scene's own registers come after the common geometry, so a scene can replace one of its
	// values.
	for (const auto &r : sc.crtc)
		crtc(r.first, r.second);
	std::snprintf(line, sizeof(line), "\tmov dx, 0x448\n\tmov al, 0\n\tout dx, al\n\tmov dx, 0x44a\n\tmov al, %d\n"
	              "\tout dx, al\n", sc.video0);
	code += line;
	std::snprintf(line, sizeof(line), "\tmov dx, 0x448\n\tmov al, 1\n\tout dx, al\n\tmov dx, 0x44a\n\tmov al, %d\n"
	              "\tout dx, al\n", sc.video1);
	code += line;
	std::snprintf(line, sizeof(line), "\tmov dx, 0xfda0\n\tmov al, %d\n\tout dx, al\n", sc.layer_output);
	code += line;
	for (const auto &p : sc.palette)
	{
		// set_pen shifts ebx away and overwrites al and dx, so both arguments are loaded again for
		// each pen. It sends the low byte first: 0x102030 gives blue 0x30, green 0x20, red 0x10.
		std::snprintf(line, sizeof(line), "\tmov ebx, 0x%06x\n\tmov al, %d\n\tcall set_pen\n", p.second, p.first);
		code += line;
	}
	for (const auto &v : sc.vram)
	{
		std::snprintf(line, sizeof(line), "\tmov byte [0x80000000 + 0x%x], 0x%02x\n", v.first, v.second);
		code += line;
	}
	code += sc.more;
	// The jump keeps the program from running into set_pen, whose ret would have no return address
	// to take.
	code += R"(
	jmp scene_end
set_pen:                    ; entry al, colour ebx (0xRRGGBB)
	mov dx, 0xfd90
	out dx, al
	mov al, bl
	mov dx, 0xfd92
	out dx, al
	shr ebx, 8
	mov al, bl
	mov dx, 0xfd96
	out dx, al
	shr ebx, 8
	mov al, bl
	mov dx, 0xfd94
	out dx, al
	ret
scene_end:
)";
	return code;
}

// The frame two frames after the scene's program ends.
sys_picture run_scene(const scene &sc)
{
	sys_machine m("fmtowns", towns_setup("fmtowns", flat_32(scene_code(sc))));
	m.run_frames(1);
	// The program is polled for up to 60 more frames, so a slow scene gets time and a hung one
	// still ends the test.
	for (int f = 0; f < 60 && peek(m, kTownsStatus) != 0; f++)
		m.run_frames(1);
	// EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and cannot be used
	// in a function that returns a picture.
	EXPECT_EQ(peek(m, kTownsStatus), 0) << "the scene's program did not finish";
	m.run_frames(2);
	return sys_frame(m);
}

// A picture of the screen with the layer rectangle's pixels from pixel().
sys_picture expected(const std::function<uint32_t(int x, int y)> &pixel)
{
	// Outside 318 x 238 the picture is black and pixel() is not called, so the scenes' functions
	// need not know the border.
	return sys_computed_picture(320, 240, [&](int x, int y) { return (x < 318 && y < 238) ? pixel(x, y) : 0u; });
}

// The word holds green in bits 10-14, red in bits 5-9 and blue in bits 0-4, and bit 15 is ignored.
// Each five-bit value moves to the top of its byte, so 0x1F becomes 0xF8: 0x03E0 is 0xF80000, pure
// red.
uint32_t rgb15(uint16_t w) { return (uint32_t((w >> 5) & 0x1f) << 19) | (uint32_t((w >> 10) & 0x1f) << 11) | (uint32_t(w & 0x1f) << 3); }

} // anonymous namespace

// Single-layer scenes with a few pixels at the top left, the rest black.
TEST(FmtownsVideo, LayerModesAndZoom)
{
	const uint32_t pens[5] = { 0, 0x102030, 0x405060, 0x708090, 0xa0b0c0 };
	const std::vector<std::pair<int, uint32_t>> palette = { { 1, pens[1] }, { 2, pens[2] }, { 3, pens[3] }, { 4, pens[4] },
		                                                    { 5, 0x112233 }, { 6, 0x445566 }, { 7, 0x778899 } };
	// A row's want gives the colour inside the layer rectangle. Pixels a scene does not poke are
	// expected black, so the scenes rely on VRAM being 0 at the start.
	const struct
	{
		const char *what;
		scene sc;
		std::function<uint32_t(int, int)> want;
	} rows[] = {
		{ "16-bit colour: 0x7FFF is 0xF8F8F8, 0x8000 transparent",
		  { { { 20, 160 } }, 0x03, 0, 0x0c,
		    { { 0, 0xff }, { 1, 0x7f }, { 2, 0x00 }, { 3, 0x80 }, { 4, 0x1f }, { 6, 0xe0 }, { 7, 0x03 }, { 8, 0x00 }, { 9, 0x7c } },
		    {}, "" },
		  [](int x, int y) -> uint32_t {
			  if (y != 0)
				  return 0;
			  // The pokes form the little-endian words 0x7FFF, 0x8000, 0x001F, 0x03E0, 0x7C00:
			  // white, transparent, blue, red, green.
			  const uint32_t row[5] = { 0xf8f8f8, 0, 0x0000f8, 0xf80000, 0x00f800 };
			  return x < 5 ? row[x] : 0;
		  } },
		{ "16 colours, double width and height; layer 1 off without two-layer mode",
		  { { { 20, 40 }, { 27, 0x0011 } }, 0x0d, 0, 0x0f,
		    { { 0, 0x21 }, { 1, 0x03 }, { 160, 0x44 }, { 0x40000, 0xff }, { 0x40001, 0x7f }, { 0x4000c, 0xff }, { 0x4000d, 0x7f } },
		    palette, "" },
		  [pens](int x, int y) -> uint32_t {
			  const int row0[4] = { 1, 2, 3, 0 };
			  if (y < 2)
				  return x < 8 ? pens[row0[x / 2]] : 0;
			  if (y < 4)
				  return x < 4 ? pens[4] : 0;
			  return 0;
		  } },
		{ "256 colours, double width: the line starts a byte later",
		  { { { 20, 40 }, { 27, 0x0001 } }, 0x02, 0, 0x0c, { { 0, 5 }, { 1, 6 }, { 2, 7 }, { 320, 5 } }, palette, "" },
		  [](int x, int y) -> uint32_t {
			  // Byte 0 is skipped, so pens 6 and 7 fill x 0-1 and 2-3. Pen 5 sits at byte 0 and at
			  // byte 320, the start of the next row; it would show as 0x112233 if either line
			  // began at its first byte.
			  if (y == 0 && x < 4)
				  return x < 2 ? 0x445566 : 0x778899;
			  return 0;
		  } },
	};
	for (const auto &row : rows)
	{
		// run_scene() builds a new machine each time, so no register or VRAM byte carries over
		// from the row before.
		const sys_picture got = run_scene(row.sc);
		EXPECT_EQ(sys_picture_difference(got, expected(row.want)), "") << row.what;
	}
}

/* ----- two layers and sprites ----- */

// Layer 0 in 256 colours, byte (y * 3 + x) & 0xFF at row y, column x;
// layer 1 in 16-bit colour in front, showing the sprite page. Sprite n is
// a single dot: at X = 4 (n % 64), Y = 14 (n / 64) + 4; even n are
// 16-colour sprites (pattern 0x40, pen 7 at column 2, row 1; colour table
// 0x200 + n) and odd n 16-bit ones (pattern 0x48, column 3, row 2); bit 1
// of n flips them horizontally, bit 2 vertically; n % 97 == 5 is hidden.
// Layer 1's rows past the sprite page are made transparent.
const char *const SPRITES = R"(
	mov edi, 0x80000000          ; layer 0
	xor ecx, ecx                 ; row
.row:
	xor ebx, ebx                 ; column
.col:
	lea eax, [ecx + ecx * 2]
	add eax, ebx
	mov [edi], al
	inc edi
	inc ebx
	cmp ebx, 320
	jne .col
	inc ecx
	cmp ecx, 238
	jne .row
	xor eax, eax                 ; pens: red k, green 255 - k, blue 5k
.pen:
	mov dx, 0xfd90
	out dx, al
	mov bl, al
	mov dx, 0xfd94
	out dx, al
	not al
	mov dx, 0xfd96
	out dx, al
	mov al, bl
	imul eax, eax, 5
	mov dx, 0xfd92
	out dx, al
	mov al, bl
	inc al
	jnz .pen
	; layer 1 rows below the 128 KB sprite page: transparent
	mov edi, 0x80060000
	mov ecx, 0x20000 / 4
	mov eax, 0x80808080
	rep stosd
	; the patterns: the 16-bit one transparent but for its dot
	mov edi, 0x81002400
	mov ecx, 256
	mov ax, 0x8000
	rep stosw
	mov word [0x81002400 + (2 * 16 + 3) * 2], 0x03e0
	mov byte [0x81002000 + 1 * 8 + 1], 0x07
	xor ecx, ecx
.sprite:
	mov eax, ecx
	and eax, 63
	shl eax, 2
	mov [0x81000000 + ecx * 8], ax
	mov eax, ecx
	shr eax, 6
	imul eax, eax, 14
	add eax, 4
	mov [0x81000002 + ecx * 8], ax
	mov ebx, 0x40
	lea esi, [ecx + 0x8200]      ; 16 colours, table 0x200 + n
	test ecx, 1
	jz .kind
	mov ebx, 0x48
	xor esi, esi
.kind:
	mov eax, ecx
	and eax, 2
	shl eax, 12
	or ebx, eax
	mov eax, ecx
	and eax, 4
	shl eax, 10
	or ebx, eax
	mov [0x81000004 + ecx * 8], bx
	mov eax, ecx
	xor edx, edx
	mov ebp, 97
	div ebp
	cmp edx, 5
	jne .shown
	or esi, 0x2000
.shown:
	mov [0x81000006 + ecx * 8], si
	imul eax, ecx, 37            ; pen 7 of table 0x200 + n
	add eax, 0x0421
	and eax, 0x7fff
	mov edx, ecx
	shl edx, 5
	mov [0x81004000 + edx + 14], ax
	inc ecx
	cmp ecx, 1024
	jne .sprite
	; sprite registers: first sprite, on
	mov dx, 0x450
	xor al, al
	out dx, al
	mov dx, 0x452
	mov al, FIRST & 0xff
	out dx, al
	mov dx, 0x450
	mov al, 1
	out dx, al
	mov dx, 0x452
	mov al, 0x80 | (FIRST >> 8)
	out dx, al
)";

TEST(FmtownsVideo, TwoLayersAndSprites)
{
	// Repeats the program's palette sum: k = 1 gives 0x01FE05. Pen 0 is the exception: the program
	// loads it with green 255, yet black is expected there.
	auto layer0 = [](int x, int y) -> uint32_t {
		const uint32_t k = uint32_t(y * 3 + x) & 0xff;
		return k == 0 ? 0 : (k << 16) | ((255 - k) << 8) | ((k * 5) & 0xff);
	};
	// With 0 the whole table is drawn; with 1023 only the last sprite, whose dot comes out at x
	// 265, y 227.
	for (int first : { 0, 1023 })
	{
		// 0xFFFFFFFF cannot be mistaken for a colour, since rgb15() yields at most 0xF8F8F8.
		std::vector<uint32_t> dots(320 * 240, 0xffffffff);   // sprite colour at each pixel, else none
		for (int n = first; n < 1024; n++)
		{
			if (n % 97 == 5)
				continue;
			const int x0 = 4 * (n % 64), y0 = 14 * (n / 64) + 4;
			const bool h = (n & 2) != 0, v = (n & 4) != 0;
			int x, y;
			uint32_t colour;
			if (n & 1)
			{
				// A 16-bit sprite is expected one pixel further right than a 16-colour one,
				// flipped or not: column 3 appears at 4, and its mirror image 15 - 3 = 12 at 13.
				// For n = 1, x0 and y0 are both 4, so the dot is at x 8, y 6.
				x = x0 + (h ? 16 - 3 : 1 + 3);
				y = y0 + (v ? 15 - 2 : 2);
				colour = rgb15(0x03e0);
			}
			else
			{
				x = x0 + (h ? 15 - 2 : 2);
				y = y0 + (v ? 15 - 1 : 1);
				// Must stay the same sum as in SPRITES. The mask keeps bit 15 clear, the bit that
				// marks a transparent word. Sprite 0 gets 0x0421, which is 0x080808.
				colour = rgb15(uint16_t((n * 37 + 0x0421) & 0x7fff));
			}
			// The 16 x 16 sprites overlap, as they stand only 4 pixels apart across and 14 down.
			// The expected picture knows nothing of drawing order, so it holds only while no two
			// dots share a pixel; a changed spacing or pattern would fail here first.
			ASSERT_EQ(dots[y * 320 + x], 0xffffffffu) << "two dots at one place";
			dots[y * 320 + x] = colour;
		}
		// Layer 0 has 320 bytes a row and layer 1 has 640, so layer 1's row 205 starts beyond the
		// 128 KB sprite page. The equ line has to precede SPRITES, which takes FIRST from it.
		scene sc = { { { 20, 40 }, { 24, 160 } }, 0x1e, 0x01, 0x0f, {}, {},
			         std::string("FIRST equ ") + std::to_string(first) + "\n" + SPRITES };
		const sys_picture got = run_scene(sc);
		const sys_picture want = expected([&](int x, int y) {
			// A dot wins over layer 0; where there is none, layer 0 must show through layer 1.
			const uint32_t dot = dots[y * 320 + x];
			return dot != 0xffffffff ? dot : layer0(x, y);
		});
		EXPECT_EQ(sys_picture_difference(got, want), "") << "first sprite " << first;
	}
}
