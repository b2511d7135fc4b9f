// test_lynx.cpp - the Atari Lynx and Lynx II on their records: a boot ROM
// stand-in of our own loads cartridges of ours through the cartridge port,
// whose 65SC02 programs (assembled with ca65 at test time) drive Mikey's
// timers, interrupts and display, Suzy's math unit and sprite engine and
// the sound channels; quickloads, save states and bad images.
#include "lynxcart.h"
#include "outside_tool.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/machine/lynx.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/runloop.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The boot ROM stand-in as every boot ROM of the records, and the image in its slot.
inline sys_setup lynx_setup(const std::string &image, const std::string &file = "cart.lnx",
                            const char *slot = "cart")
{
	sys_setup how;
	const std::vector<uint8_t> rom = lynx_boot_rom();
	how.roms = { { "lynx.bin", rom }, { "lynxa.bin", rom }, { "lynx2.bin", rom } };
	if (!image.empty() || file != "cart.lnx")
		how.media.push_back({ slot, file, image });
	return how;
}

// A program run from a cartridge: the status start, the body, then a pass.
std::string program(const std::string &body)
{
	return "        .org $0202\n        sei\n" + lynx_status_start() + body +
	       "        lda #0\n        sta $f0\nhalt:   jmp halt\n";
}

std::string cart(const std::string &body, uint32_t granularity = 1024)
{
	return lynx_lnx(program(body), granularity);
}

uint8_t ram(uint16_t a) { return lynx_state.ram[a]; }
uint16_t ram16(uint16_t a) { return uint16_t(ram(a) | (ram(uint16_t(a + 1)) << 8)); }
uint32_t ram32(uint16_t a) { return uint32_t(ram16(a)) | (uint32_t(ram16(uint16_t(a + 2))) << 16); }

// Boots the system on a cartridge and runs it to its verdict.
void expect_runs(sys_machine &m, int frames = 10)
{
	m.run_frames(frames);
	EXPECT_EQ(ram(LYNX_STATUS), 0) << m.log();
}

// Lines of source: a byte to an address, an address copied to another.
std::string put(uint16_t address, uint8_t value)
{
	char s[64];
	std::snprintf(s, sizeof(s), "        lda #$%02x\n        sta $%04x\n", value, address);
	return s;
}
std::string copy(uint16_t from, uint16_t to)
{
	char s[64];
	std::snprintf(s, sizeof(s), "        lda $%04x\n        sta $%04x\n", from, to);
	return s;
}
std::string put16(uint16_t address, uint16_t value) { return put(address, uint8_t(value)) + put(uint16_t(address + 1), uint8_t(value >> 8)); }

// The picture the display shows of the frame buffer at dispadr with the
// palette Mikey holds.
sys_picture picture_of_ram(uint16_t dispadr, bool flip)
{
	return sys_computed_picture(160, 102, [&](int x, int y) {
		const int l = flip ? 101 - y : y;
		const int px = flip ? 159 - x : x;
		const uint8_t b = ram(uint16_t((flip ? dispadr - 8159 : dispadr) + l * 80 + px / 2));
		const int pen = (px & 1) ? (b & 15) : (b >> 4);
		const uint8_t green = lynx_state.mikey_regs[0xa0 + pen] & 15, bluered = lynx_state.mikey_regs[0xb0 + pen];
		return 0xff000000u | (uint32_t((bluered & 15) * 17) << 16) | (uint32_t(green * 17) << 8) |
		       uint32_t((bluered >> 4) * 17);
	});
}

// Pen n as grey n.
const char *const grey_palette = R"(
        ldx #15
pal:    txa
        sta $fda0,x
        asl a
        asl a
        asl a
        asl a
        sta $e6
        txa
        ora $e6
        sta $fdb0,x
        dex
        bpl pal
)";

// A directory with the boot ROMs where drux and sysrun look for them.
void write_roms(temp_dir &dir)
{
	const std::vector<uint8_t> rom = lynx_boot_rom();
	const std::string file(rom.begin(), rom.end());
	dir.write("lynx/lynx.bin", file);
	dir.write("lynx/lynxa.bin", file);
	dir.write("lynx2/lynx2.bin", file);
}

/* ----- records ----- */

TEST(LynxRecords, TheTwoRecordsWithTheirBootRoms)
{
	const game_driver *lynx = driver_find_by_name("lynx"), *lynx2 = driver_find_by_name("lynx2");
	ASSERT_NE(lynx, nullptr);
	ASSERT_NE(lynx2, nullptr);
	EXPECT_EQ(lynx->flags, 0x408u);
	EXPECT_EQ(lynx2->flags, 0x408u);
	EXPECT_STREQ(lynx2->parent, "lynx");
	EXPECT_STREQ(lynx->year, "1989");
	EXPECT_STREQ(lynx2->description, "Lynx II");
	std::vector<std::string> files;
	for (const sys_rom_file &f : sys_rom_set(lynx))
		files.push_back(f.region + ":" + f.name);
	EXPECT_EQ(files, (std::vector<std::string>{ "maincpu:lynx.bin", "maincpu:lynxa.bin" }));

	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	int status = 0;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	EXPECT_EQ(out.find("lynx.cpp"), std::string::npos) << out;
	for (const char *system : { "lynx", "lynx2" })
	{
		SCOPED_TRACE(system);
		const std::string xml =
		    outside_tool_output(std::string("'" DRUX_PROGRAM "' -listxml ") + system + " 2>/dev/null", &status);
		EXPECT_EQ(status, 0);
		temp_dir dir;
		ASSERT_TRUE(dir.write("list.xml", xml));
		EXPECT_EQ(std::system(("xmllint --noout '" + dir.path() + "/list.xml' >/dev/null 2>&1").c_str()), 0);
		const bool first = std::string(system) == "lynx";
		EXPECT_EQ(xml.find("\"default\"") != std::string::npos, first);
		EXPECT_EQ(xml.find("\"a\"") != std::string::npos, first);
	}
}

TEST(LynxBoot, TheBootRomLoadsACartridgeOnBothModels)
{
	const std::string image = cart("");
	for (const char *system : { "lynx", "lynx2" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, lynx_setup(image));
		expect_runs(m, 2);
	}
	temp_dir dir;
	write_roms(dir);
	dir.write("c.lnx", image);
	for (const char *system : { "lynx", "lynx2" })
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(system) + " -rompath . -cart c.lnx -status f0"));
}

/* ----- Mikey ----- */

// Points the IRQ vector's pointer at the label "handler".
const char *const install_handler = "        lda #<handler\n        sta $fe\n        lda #>handler\n        sta $ff\n";

// Counts timer 0's and timer 2's interrupts at 0x10 and 0x11.
const std::string count_interrupts = std::string(install_handler) + R"(
        lda #0
        sta $10
        sta $11
        lda #$98
        sta $fd01
        lda #$9f
        sta $fd09
        cli
        jmp pass
handler: pha
        lda $fd81
        sta $fd80
        lsr a
        bcc no0
        inc $10
no0:    lsr a
        lsr a
        bcc no2
        inc $11
no2:    pla
        rti
pass:
)";

TEST(LynxMikey, TimersCountLinesAndFramesAndInterruptOncePerFrame)
{
	sys_machine m("lynx", lynx_setup(cart(count_interrupts)));
	expect_runs(m, 4);
	const uint8_t lines = ram(0x10), frames = ram(0x11);
	// ten frames of 103 lines of 161 us
	m.run_for(attotime_make(0, 10 * 103 * 161 * (ATTOSECONDS_PER_SECOND / 1000000)));
	EXPECT_EQ(uint8_t(ram(0x10) - lines), uint8_t(1030 & 0xff));
	EXPECT_EQ(uint8_t(ram(0x11) - frames), 10);
}

TEST(LynxMikey, MemoryConfigurationShowsRamUnderTheRom)
{
	sys_machine m("lynx", lynx_setup(cart(put(0xfe00, 0x5a) + copy(0xfe00, 0x20) + put(0xfff9, 0x04) +
	                                      copy(0xfe00, 0x21) + copy(0xfff9, 0x22) + put(0xfff9, 0x03) +
	                                      put(0xfd00, 0x77) + copy(0xfd00, 0x23) + put(0xfff9, 0x00))));
	expect_runs(m, 2);
	EXPECT_EQ(ram(0x20), 0x4c);   // the ROM's first byte, a JMP
	EXPECT_EQ(ram(0x21), 0x5a);
	EXPECT_EQ(ram(0x22), 0x04);
	EXPECT_EQ(ram(0x23), 0x77);   // Mikey's space as RAM
}

TEST(LynxMikey, InterruptResetClearsOnlyItsBitsAndReleasesTheLine)
{
	const std::string body = std::string(install_handler) + R"(
        lda #0
        sta $12
        lda #$98
        sta $fd01
wait:   lda $fd81
        beq wait
        lda #0
        sta $fd01
        sta $fd80
        lda $fd81
        sta $10
        lda #1
        sta $fd80
        lda $fd81
        sta $11
        cli
        nop
        nop
        nop
        sei
        lda #$05
        sta $fd81
        lda $fd81
        sta $13
        jmp pass
handler: inc $12
        lda #$ff
        sta $fd80
        rti
pass:
)";
	sys_machine m("lynx", lynx_setup(cart(body)));
	expect_runs(m, 2);
	EXPECT_EQ(ram(0x10), 0x01);
	EXPECT_EQ(ram(0x11), 0x00);
	EXPECT_EQ(ram(0x12), 0x00) << "an interrupt after the pending bits were cleared";
	EXPECT_EQ(ram(0x13), 0x05);
}

TEST(LynxMikey, IoDataReadsItsIdleBitsWhereTheDirectionIsInput)
{
	sys_machine m("lynx", lynx_setup(cart(put(0xfd8a, 0) + put(0xfd8b, 0) + copy(0xfd8b, 0x20) + put(0xfd8a, 0x1f) +
	                                      put(0xfd8b, 0x0a) + copy(0xfd8b, 0x21))));
	expect_runs(m, 2);
	EXPECT_EQ(ram(0x20), 0x15);
	EXPECT_EQ(ram(0x21), 0x0e);
}

// Fills the frame buffer at 0xC000 with pen 1, red; then every frame pen 1
// is red from line 0 and turns blue when timer 2 counts 50 (line 53).
const char *const palette_split = R"(
        lda #$00
        sta $fd94
        lda #$c0
        sta $fd95
        lda #$00
        sta $e4
        lda #$c0
        sta $e5
        ldx #32
        ldy #0
        lda #$11
fill:   sta ($e4),y
        iny
        bne fill
        inc $e5
        dex
        bne fill
        lda #0
        sta $f0
frame:  lda $fd0a
        bne frame
        lda #0
        sta $fda1
        lda #$0f
        sta $fdb1
mid:    lda $fd0a
        cmp #50
        bne mid
        lda #0
        sta $fda1
        lda #$f0
        sta $fdb1
        jmp frame
)";

TEST(LynxMikey, APaletteWriteMidFrameChangesOnlyTheLinesAfterIt)
{
	sys_machine m("lynx", lynx_setup(cart(palette_split)));
	expect_runs(m, 6);
	const sys_picture got = sys_frame(m);
	const sys_picture want = sys_computed_picture(160, 102, [](int, int y) { return y < 53 ? 0xffff0000u : 0xff0000ffu; });
	EXPECT_EQ(sys_picture_difference(got, want), "");
}

TEST(LynxMikey, AFlippedDisplayDrawsTheBufferMirrored)
{
	// a gradient of pens at 0x2000, DISPADR naming its last byte
	const std::string body = R"(
        lda #$00
        sta $e4
        lda #$20
        sta $e5
        ldx #32
        ldy #0
fill:   tya
        eor $e5
        sta ($e4),y
        iny
        bne fill
        inc $e5
        dex
        bne fill
        lda #$12
        sta $2000
        lda #$02
        sta $fd92
        lda #$df
        sta $fd94
        lda #$3f
        sta $fd95
)" + std::string(grey_palette);
	sys_machine m("lynx", lynx_setup(cart(body)));
	expect_runs(m, 4);
	const sys_picture got = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(got, picture_of_ram(0x3fdf, true)), "");
	// the first byte of the buffer ends row 101, its high nibble at the right
	ASSERT_EQ(got.pixels.size(), 160u * 102u);
	auto grey = [](uint32_t n) { return 0xff000000u | (n * 17 << 16) | (n * 17 << 8) | (n * 17); };
	EXPECT_EQ(got.pixels[101 * 160 + 159], grey(1));
	EXPECT_EQ(got.pixels[101 * 160 + 158], grey(2));
}

TEST(LynxMikey, TheSerialPortSendsAndQueuesAByteWithInterrupts)
{
	const std::string body = std::string(install_handler) + R"(
        lda #0
        sta $12
        lda $fd8c
        sta $10
        lda #$80
        sta $fd8c
        lda #$41
        sta $fd8d
        lda $fd8c
        sta $11
        lda #$42
        sta $fd8d
        lda $fd8c
        sta $13
        cli
        ldx #0
wait:   dex
        bne wait
        sei
        lda $fd8c
        sta $14
        jmp pass
handler: pha
        lda $fd81
        and #$10
        beq other
        inc $12
other:  lda $fd81
        sta $fd80
        pla
        rti
pass:
)";
	sys_machine m("lynx", lynx_setup(cart(body)));
	expect_runs(m, 2);
	EXPECT_EQ(ram(0x10), 0xa0);   // idle: no byte waiting, the transmitter idle
	EXPECT_EQ(ram(0x11), 0x80);   // sending
	EXPECT_EQ(ram(0x13), 0x00);   // sending with a byte waiting
	EXPECT_EQ(ram(0x12), 2) << "an interrupt after each byte";
	EXPECT_EQ(ram(0x14), 0xa0);
}

TEST(LynxSuzy, TheJoypadFollowsTheRotationAndTheLeftHandedBit)
{
	struct pad_case
	{
		uint32_t rotation;
		uint8_t sprsys, want;
	};
	for (const pad_case c : { pad_case{ 0, 0x00, 0x81 }, pad_case{ 1, 0x00, 0x21 }, pad_case{ 2, 0x00, 0x11 },
	                          pad_case{ 0, 0x08, 0x41 }, pad_case{ 3, 0x00, 0x81 } })
	{
		SCOPED_TRACE(int(c.rotation) * 16 + c.sprsys);
		sys_machine m("lynx", lynx_setup(cart(put(0xfc92, c.sprsys) + put(0xf0, 0) +
		                                      "loop:   lda $fcb0\n        sta $20\n        jmp loop\n")));
		ASSERT_TRUE(sys_set_field(m, "ROTATION", 3, c.rotation));
		m.joystick(ITEM_ID_YAXIS, -65536);
		m.joystick(ITEM_ID_BUTTON1, 1);
		expect_runs(m, 4);
		EXPECT_EQ(ram(0x20), c.want);
	}
}

/* ----- Suzy: math ----- */

TEST(LynxSuzy, TheMathUnitMultipliesDividesAndAccumulates)
{
	std::string body;
	// unsigned 0x1234 x 0x5678
	body += put(0xfc92, 0x00) + put(0xfc52, 0x34) + put(0xfc53, 0x12) + put(0xfc54, 0x78) + put(0xfc55, 0x56);
	for (int i = 0; i < 4; i++)
		body += copy(uint16_t(0xfc60 + i), uint16_t(0x20 + i));
	// twice with accumulate from JKLM = 0
	body += put(0xfc92, 0x40) + put(0xfc6c, 0) + put(0xfc6e, 0);
	for (int n = 0; n < 2; n++)
		body += put(0xfc52, 0x34) + put(0xfc53, 0x12) + put(0xfc54, 0x78) + put(0xfc55, 0x56);
	for (int i = 0; i < 4; i++)
		body += copy(uint16_t(0xfc6c + i), uint16_t(0x24 + i));
	body += copy(0xfc92, 0x28);
	// signed -2 x 3, and CD left positive
	body += put(0xfc92, 0x80) + put(0xfc52, 0xfe) + put(0xfc53, 0xff) + put(0xfc54, 0x03) + put(0xfc55, 0x00);
	for (int i = 0; i < 4; i++)
		body += copy(uint16_t(0xfc60 + i), uint16_t(0x30 + i));
	body += copy(0xfc52, 0x34) + copy(0xfc53, 0x35);
	// signed 0x8000 x 2 stays positive
	body += put(0xfc52, 0x00) + put(0xfc53, 0x80) + put(0xfc54, 0x02) + put(0xfc55, 0x00);
	for (int i = 0; i < 4; i++)
		body += copy(uint16_t(0xfc60 + i), uint16_t(0x38 + i));
	// 100 / 7
	body += put(0xfc92, 0x00) + put(0xfc56, 7) + put(0xfc57, 0) + put(0xfc60, 100) + put(0xfc61, 0) +
	        put(0xfc62, 0) + put(0xfc63, 0);
	for (int i = 0; i < 4; i++)
		body += copy(uint16_t(0xfc52 + i), uint16_t(0x40 + i)) + copy(uint16_t(0xfc6c + i), uint16_t(0x44 + i));
	body += copy(0xfc92, 0x48);
	// by zero
	body += put(0xfc56, 0) + put(0xfc57, 0) + put(0xfc60, 100) + put(0xfc61, 0) + put(0xfc62, 0) + put(0xfc63, 0);
	for (int i = 0; i < 4; i++)
		body += copy(uint16_t(0xfc52 + i), uint16_t(0x50 + i));
	body += copy(0xfc92, 0x54);
	// the low byte clears the high one
	body += put(0xfc53, 0x12) + put(0xfc52, 0x34) + copy(0xfc53, 0x58);
	// CD = 0 in signed mode, last: its sign stays for the test to see
	body += put(0xfc92, 0x80) + put(0xfc52, 0x00) + put(0xfc53, 0x00);

	sys_machine m("lynx", lynx_setup(cart(body)));
	expect_runs(m, 2);
	EXPECT_EQ(ram32(0x20), 0x06260060u);
	EXPECT_EQ(ram32(0x24), 0x0c4c00c0u);
	EXPECT_EQ(ram(0x28) & 0x40, 0);
	EXPECT_EQ(ram32(0x30), 0xfffffffau);
	EXPECT_EQ(ram16(0x34), 0x0002);
	EXPECT_EQ(ram32(0x38), 0x00010000u);
	EXPECT_EQ(ram32(0x40), 14u);
	EXPECT_EQ(ram32(0x44), 2u);
	EXPECT_EQ(ram(0x48) & 0x40, 0);
	EXPECT_EQ(ram32(0x50), 0xffffffffu);
	EXPECT_EQ(ram(0x54) & 0x40, 0x40);
	EXPECT_EQ(ram(0x58), 0x00);
	EXPECT_EQ(lynx_state.math_cd_sign, -1);
}

/* ----- Suzy: sprites ----- */

// Runs the sprite chain at scb with the frame buffer at 0xC000, the
// collision buffer at 0xA000 (filled with 0x33), depositories 0x1000
// above each SCB and a palette of 16 greys; after the data of the chain.
std::string sprite_program(const std::string &chain, const std::string &setup = "", const std::string &after = "")
{
	return program(R"(
        lda #0
        sta $e4
        lda #$a0
        sta $e5
        ldx #32
        ldy #0
        lda #$33
cfill:  sta ($e4),y
        iny
        bne cfill
        inc $e5
        dex
        bne cfill
)" + std::string(grey_palette) + setup + put16(0xfc08, 0xc000) + put16(0xfc0a, 0xa000) + put16(0xfc24, 0x1000) + put16(0xfc04, 0) +
	               put16(0xfc06, 0) + "        lda #<scb1\n        sta $fc10\n        lda #>scb1\n        sta $fc11\n" +
	               put(0xfc92, 0) + put(0xfc91, 0x05) + put16(0xfd94, 0xc000) +
	               "        jmp over\n" + chain + "over:\n" + after);
}

uint8_t pen_at(int x, int y)
{
	const uint8_t b = ram(uint16_t(0xc000 + y * 80 + x / 2));
	return (x & 1) ? (b & 15) : (b >> 4);
}
uint8_t coll_at(int x, int y)
{
	const uint8_t b = ram(uint16_t(0xa000 + y * 80 + x / 2));
	return (x & 1) ? (b & 15) : (b >> 4);
}

// scb1: 2-bpp literal, hsize 0x200, at (10, 5); scb2: the same at (10, 20)
// with hsize 0x080; scb3: a 4-bpp packed type-4 sprite, number 5, at
// (40, 30), vsize 0x200; scb4: a 4-bpp literal sprite 16 x 4 at (-4, 100);
// its next pointer 0x00FF ends the chain.
const char *const sprite_chain = R"(
scb1:   .byte $41, $90, $20
        .word scb2, line2, 10, 5, $200, $100
        .byte $12, $34
scb2:   .byte $41, $90, $20
        .word scb3, line2, 10, 20, $080, $100
        .byte $12, $34
scb3:   .byte $c4, $10, $05
        .word scb4, packed, 40, 30, $100, $200
        .byte $01, $23, $45, $67, $89, $ab, $cd, $ef
scb4:   .byte $c1, $90, $20
        .word $00ff, lit4, $fffc, 100, $100, $100
        .byte $01, $23, $45, $67, $89, $ab, $cd, $ef
line2:  .byte 3, $1b, $e4, 0
packed: .byte 6, $21, $4a, $f2, $80, $00, 0
lit4:   .byte 9, $12, $34, $56, $78, $9a, $bc, $de, $f1
        .byte 9, $12, $34, $56, $78, $9a, $bc, $de, $f1
        .byte 9, $12, $34, $56, $78, $9a, $bc, $de, $f1
        .byte 9, $12, $34, $56, $78, $9a, $bc, $de, $f1
        .byte 0
)";

const char *const depository = "        lda scb3+$1000\n        sta $30\n";

// A sprite at 0x00FF that would cover the top left corner.
const char *const bait_at_ff = R"(
        ldx #0
bait:   lda baitscb,x
        sta $00ff,x
        inx
        cpx #19
        bne bait
        jmp baited
baitscb: .byte $c1, $90, $20
        .word 0, lit4, 0, 0, $800, $800
        .byte $ff, $ff, $ff, $ff, $ff, $ff, $ff, $ff
baited:
)";

TEST(LynxSuzy, SpritesScaleDecodeCollideAndClip)
{
	const std::string image = lynx_lnx(sprite_program(sprite_chain, bait_at_ff, depository));
	sys_machine m("lynx", lynx_setup(image));
	expect_runs(m, 4);
	// hsize 0x200: every pixel twice; 0x080: every second pixel
	const std::vector<uint8_t> twice = { 1, 1, 2, 2, 3, 3, 4, 4, 4, 4, 3, 3, 2, 2, 1, 1 };
	for (int i = 0; i < 16; i++)
		EXPECT_EQ(pen_at(10 + i, 5), twice[size_t(i)]) << i;
	EXPECT_EQ(pen_at(26, 5), 0);
	const std::vector<uint8_t> halves = { 1, 3, 4, 2 };
	for (int i = 0; i < 4; i++)
		EXPECT_EQ(pen_at(10 + i, 20), halves[size_t(i)]) << i;
	EXPECT_EQ(pen_at(14, 20), 0);
	// packed: a run of 5 of pen 2, literals 1, 2, 3... (see the data) on two lines
	const std::vector<uint8_t> packed = { 2, 2, 2, 2, 2, 11, 12, 10 };
	for (int row = 30; row <= 31; row++)
		for (int i = 0; i < 8; i++)
			EXPECT_EQ(pen_at(40 + i, row), packed[size_t(i)]) << row << " " << i;
	EXPECT_EQ(pen_at(40, 32), 0);
	// number 5 over collision value 3: 5 in the buffer, 3 in the depository
	EXPECT_EQ(coll_at(40, 30), 5);
	EXPECT_EQ(coll_at(48, 30), 3);
	EXPECT_EQ(ram(0x30), 3);
	// clipped: columns 0-11 of rows 100 and 101 only, nothing before or after
	for (int i = 0; i < 12; i++)
	{
		EXPECT_EQ(pen_at(i, 100), ((4 + i) % 15) + 1) << i;
		EXPECT_EQ(pen_at(i, 101), ((4 + i) % 15) + 1) << i;
	}
	EXPECT_EQ(pen_at(159, 99), 0);
	EXPECT_EQ(ram(0xc000 + 102 * 80), 0);
	// the bait at 0x00FF is not drawn
	EXPECT_EQ(pen_at(0, 0), 0);
	const sys_picture want = picture_of_ram(0xc000, false);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	// the same from the command line
	temp_dir dir;
	write_roms(dir);
	dir.write("s.lnx", image);
	int status = 0;
	const std::string out = sys_drux(dir.path(), "lynx -rompath . -cart s.lnx -video none -nosound -seconds_to_run 1", &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/lynx/final.png"), want), "");
}

// Fills 32 pages from page hi with a byte.
std::string fill_pages(int hi, uint8_t value)
{
	char s[256];
	std::snprintf(s, sizeof(s),
	              "        lda #0\n        sta $e4\n        lda #$%02x\n        sta $e5\n        ldx #32\n"
	              "        ldy #0\n        lda #$%02x\nf%02x:    sta ($e4),y\n        iny\n        bne f%02x\n"
	              "        inc $e5\n        dex\n        bne f%02x\n",
	              hi, value, hi, hi, hi);
	return s;
}

TEST(LynxSuzy, EachSpriteTypeWritesAndCollidesAsItShould)
{
	// pens 0, 14, 15 and 5 of each type over screen pen 3 and collision value 2, number 7
	std::string chain, after;
	for (int t = 0; t < 8; t++)
	{
		char s[256];
		std::snprintf(s, sizeof(s),
		              "scb%d:   .byte $%02x, $90, $07\n        .word %s, pens, 0, %d, $100, $100\n"
		              "        .byte $01, $23, $45, $67, $89, $ab, $cd, $ef\n",
		              t + 1, 0xc0 | t, t == 7 ? "0" : ("scb" + std::to_string(t + 2)).c_str(), t * 4);
		chain += s;
		std::snprintf(s, sizeof(s), "        lda scb%d+$1000\n        sta $%02x\n", t + 1, 0x30 + t);
		after += s;
	}
	chain += "pens:   .byte 3, $0e, $f5, 0\n";
	const std::string image = lynx_lnx(sprite_program(chain, fill_pages(0xc0, 0x33) + fill_pages(0xa0, 0x22), after));
	sys_machine m("lynx", lynx_setup(image));
	expect_runs(m, 8);
	const uint8_t screens[8][4] = { { 0, 14, 15, 5 }, { 0, 14, 15, 5 }, { 3, 14, 3, 5 }, { 3, 14, 3, 5 },
		                            { 3, 14, 15, 5 }, { 3, 14, 15, 5 }, { 3, 13, 12, 6 }, { 3, 14, 15, 5 } };
	const uint8_t colls[8][4] = { { 7, 2, 7, 7 }, { 2, 2, 2, 2 }, { 2, 2, 7, 7 }, { 2, 7, 7, 7 },
		                          { 2, 7, 7, 7 }, { 2, 2, 2, 2 }, { 2, 2, 7, 7 }, { 2, 2, 7, 7 } };
	const int deposits[8] = { 0, -1, 2, 2, 2, -1, 2, 2 };
	for (int t = 0; t < 8; t++)
	{
		SCOPED_TRACE(t);
		for (int i = 0; i < 4; i++)
		{
			EXPECT_EQ(pen_at(i, t * 4), screens[t][i]) << i;
			EXPECT_EQ(coll_at(i, t * 4), colls[t][i]) << i;
		}
		EXPECT_EQ(pen_at(4, t * 4), 3);
		if (deposits[t] >= 0)
		{
			EXPECT_EQ(ram(uint16_t(0x30 + t)), deposits[t]);
		}
	}
}

TEST(LynxSuzy, AChainThatComesBackOnItselfEnds)
{
	const std::string chain = R"(
scb1:   .byte $c1, $90, $20
        .word scb1, pens, 0, 0, $100, $100
        .byte $01, $23, $45, $67, $89, $ab, $cd, $ef
pens:   .byte 2, $50, 0
)";
	sys_machine m("lynx", lynx_setup(lynx_lnx(sprite_program(chain))));
	expect_runs(m, 4);
	EXPECT_EQ(pen_at(0, 0), 5);
}

// A chain whose one block points at itself, each pass a 4-bit sprite of
// 508 x 255 magnified pixels: the engine walks it on bus time, a slice at
// a time, while the program goes on.
TEST(LynxSuzy, ASelfLoopingChainOfLargeSpritesRunsOnBusTime)
{
	const std::string chain = R"(
scb1:   .byte $c1, $90, $20
        .word scb1, lines, 0, 0, $ff00, $ff00
        .byte $01, $23, $45, $67, $89, $ab, $cd, $ef
lines:  .byte 255
        .res 254, $11
        .byte 0
)";
	const std::string image = lynx_lnx(sprite_program(chain));
	temp_dir dir;
	write_roms(dir);
	dir.write("s.lnx", image);
	int status = 0;
	// bound: 60 s of host time for 2 emulated seconds (the walk stayed
	// inside the start write before)
	const std::string out = outside_tool_output("cd '" + dir.path() + "' && timeout -s KILL 60 '" DRUX_PROGRAM
	                                            "' lynx -rompath . -cart s.lnx -video none -nosound -seconds_to_run 2 2>&1",
	                                            &status);
	ASSERT_EQ(status, 0) << out;
	sys_machine m("lynx", lynx_setup(image));
	expect_runs(m, 4);
	EXPECT_EQ(pen_at(0, 0), 1);
	EXPECT_EQ(pen_at(159, 101), 1);
	EXPECT_TRUE(devjob_working(&lynx_state.sprite_job)) << "the walk goes on";
}

/* ----- sound ----- */

// The samples drux records of a cartridge at 44,100 Hz.
std::vector<int16_t> recorded(const char *system, const std::string &image, int seconds = 2)
{
	temp_dir dir;
	write_roms(dir);
	dir.write("c.lnx", image);
	int status = 0;
	const std::string out = sys_drux(dir.path(),
	                                 std::string(system) + " -rompath . -cart c.lnx -video none -samplerate 44100 "
	                                                       "-seconds_to_run " + std::to_string(seconds) + " -wavwrite t.wav",
	                                 &status);
	EXPECT_EQ(status, 0) << out;
	// the file is stereo: the Lynx's one channel is on both sides
	return sys_wav_samples(dir.read("t.wav"));
}

// Channel 0 as a square wave: feedback tap 0, volume 0x40, the clock and reload given.
std::string tone(int clock, int reload, const std::string &more = "")
{
	return put(0xfd20, 0x40) + put(0xfd21, 0x01) + put(0xfd23, 0x01) + put(0xfd26, uint8_t(reload)) + more +
	       put(0xfd25, uint8_t(0x08 | clock));
}

TEST(LynxSound, AToneChannelSoundsAtItsTimersFrequency)
{
	struct tone_case
	{
		int clock, reload;
	};
	for (const tone_case c : { tone_case{ 2, 49 }, tone_case{ 0, 226 }, tone_case{ 4, 9 } })
	{
		SCOPED_TRACE(c.clock * 1000 + c.reload);
		const std::vector<int16_t> wav = sys_channel(recorded("lynx", cart(tone(c.clock, c.reload))), 0);
		ASSERT_GT(wav.size(), 44100u);
		// a shift every reload + 1 periods, the output turning at each
		const double want = 1e6 / ((1 << c.clock) * (c.reload + 1) * 2.0);
		EXPECT_NEAR(sys_tone_frequency(wav, 44100, 4410), want, want * 0.01);
	}
}

TEST(LynxSound, TheOutputRegisterIsADirectSampleWithCountingOff)
{
	// +0x40 and -0x20 by turns, ten lines each
	const std::string body = put(0xfd25, 0) + R"(
loop:   lda #$40
        sta $fd22
        jsr lines
        lda #$e0
        sta $fd22
        jsr lines
        jmp loop
lines:  ldx #10
line:   lda $fd0a
        sta $e0
same:   lda $fd0a
        cmp $e0
        beq same
        dex
        bne line
        rts
)";
	const std::vector<int16_t> wav = sys_channel(recorded("lynx", cart(body)), 0);
	ASSERT_GT(wav.size(), 44100u);
	int high = -32768, low = 32767;
	for (size_t i = 4410; i < wav.size(); i++)
	{
		high = std::max(high, int(wav[i]));
		low = std::min(low, int(wav[i]));
	}
	ASSERT_GT(high, 0);
	EXPECT_NEAR(double(low) / high, -0.5, 0.03);
	EXPECT_NEAR(sys_tone_frequency(wav, 44100, 4410), 1e6 / (161.0 * 20), 1e6 / (161.0 * 20) * 0.02);
}

TEST(LynxSound, FeedbackZeroFillsTheShiftRegisterWithOnes)
{
	sys_setup how = lynx_setup(cart(put(0xfd21, 0) + put(0xfd23, 0) + put(0xfd27, 0) + put(0xfd26, 0) + put(0xfd25, 0x08) +
	                                R"(
        ldx #0
wait:   dex
        bne wait
)" + copy(0xfd23, 0x20) + copy(0xfd27, 0x21)));
	how.record = true;
	sys_machine m("lynx", how);
	expect_runs(m, 2);
	EXPECT_EQ(ram(0x20), 0xff);
	EXPECT_EQ(ram(0x21), 0x30);
}

TEST(LynxSound, LynxIiMutesAChannelOnEitherSide)
{
	struct side_case
	{
		uint8_t mstereo;
		bool left, right;
	};
	for (const side_case c : { side_case{ 0x00, true, true }, side_case{ 0x11, false, false },
	                           side_case{ 0x10, false, true }, side_case{ 0x01, true, false } })
	{
		SCOPED_TRACE(int(c.mstereo));
		const std::vector<int16_t> wav = recorded("lynx2", cart(tone(2, 49, put(0xfd50, c.mstereo))), 1);
		ASSERT_GT(wav.size(), 44100u);
		EXPECT_EQ(sys_tone_level(sys_channel(wav, 0), 4410) > 100, c.left);
		EXPECT_EQ(sys_tone_level(sys_channel(wav, 1), 4410) > 100, c.right);
	}
}

/* ----- images ----- */

// A 256 KB "lyx" image: our boot data in block 0, each later 1 KB block
// starting with its number and its complement.
std::string lyx_image(const std::string &body)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_65C02, program(body), 0x0202);
	std::string data = lynx_cart_data(code, 1024);
	data.resize(262144, '\0');
	for (int b = 1; b < 256; b++)
	{
		data[size_t(b) * 1024] = char(b);
		data[size_t(b) * 1024 + 1] = char(~b);
	}
	return data;
}

// Selects a block by strobing its bits into the shift register.
std::string select_block(const std::vector<int> &bits)
{
	std::string s = put(0xfd87, 0);
	for (int b : bits)
		s += put(0xfd8b, uint8_t(b << 1)) + put(0xfd87, 3);
	return s;
}

TEST(LynxImages, TheCartridgePortReadsBlocksAndWrapsWithinOne)
{
	std::string body = select_block({ 1, 1 }) + copy(0xfcb2, 0x20) + copy(0xfcb2, 0x21);
	// the rest of block 3, then its first byte again
	body += R"(
        ldy #254
part:   lda $fcb2
        dey
        bne part
        ldx #3
pages:  lda $fcb2
        dey
        bne pages
        dex
        bne pages
)" + copy(0xfcb2, 0x22);
	body += select_block({ 1, 0, 1, 1, 0 }) + copy(0xfcb2, 0x23);
	// block 0x17, past an image cut to 0x17 blocks, then 0x16 again
	body += select_block({ 1, 0, 1, 1, 1 }) + copy(0xfcb2, 0x24) + select_block({ 1, 0, 1, 1, 0 });
	sys_machine m("lynx", lynx_setup(lyx_image(body).substr(0, 0x17 * 1024), "cart.lyx"));
	expect_runs(m, 2);
	EXPECT_EQ(lynx_state.granularity, 1024);
	EXPECT_EQ(ram(0x20), 3);
	EXPECT_EQ(ram(0x21), uint8_t(~3));
	EXPECT_EQ(ram(0x22), 3) << "read 1,025 times, the block wraps to its first byte";
	EXPECT_EQ(ram(0x24), 0xff) << "past the image";
	EXPECT_EQ(ram(0x23), 0x16);
	EXPECT_EQ(lynx_state.cart_block, 0x16);
}

TEST(LynxImages, ABs93QuickloadLandsAtItsAddressAndRuns)
{
	std::vector<uint8_t> code = sys_assemble(ASM_65C02, "        .org $0200\n        sei\n" + lynx_status_start() +
	                                                        "        lda #0\n        sta $f0\nhalt:   jmp halt\n",
	                                         0x0200);
	ASSERT_FALSE(code.empty());
	code.resize(256, 0xea);
	code[255] = 0x5a;
	const std::string image = lynx_bs93(0x0200, code);
	ASSERT_EQ(uint8_t(image[4]), 0x01);
	ASSERT_EQ(uint8_t(image[5]), 0x0a);
	sys_setup how = lynx_setup(image, "prog.o", "quickload");
	sys_machine m("lynx", how);
	expect_runs(m, 2);
	EXPECT_EQ(ram(0x02ff), 0x5a);
	EXPECT_EQ(ram(0x0300), 0x00);
	EXPECT_EQ(ram16(0x01fc), 0x0200);
	EXPECT_EQ(lynx_state.rom[0x1fc] | (lynx_state.rom[0x1fd] << 8), 0x0200);
	temp_dir dir;
	write_roms(dir);
	dir.write("p.o", image);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "lynx -rompath . -quickload p.o -status f0"));
}

// A cartridge file of neither type keeps the block size it had: one byte
// on a new machine, so a block's reads all give its first byte.
TEST(LynxImages, BlocksAreOneByteUntilACartridgeSetsThem)
{
	{
		std::string big = lyx_image("");
		big.resize(524288, '\0');
		sys_machine m("lynx", lynx_setup(big, "cart.lyx"));
		expect_runs(m, 1);
		ASSERT_EQ(lynx_state.granularity, 2048);
	}
	const std::string body = select_block({}) + copy(0xfcb2, 0x20) + copy(0xfcb2, 0x21) + select_block({ 1 }) +
	                         copy(0xfcb2, 0x22);
	std::vector<uint8_t> code = sys_assemble(ASM_65C02, "        .org $0200\n        sei\n" + lynx_status_start() +
	                                                        body + "        lda #0\n        sta $f0\nhalt:   jmp halt\n",
	                                         0x0200);
	ASSERT_FALSE(code.empty());
	sys_setup how = lynx_setup(lynx_bs93(0x0200, code), "prog.o", "quickload");
	how.media.push_back({ "cart", "cart.bin", std::string("\x11\x22\x33\x44") + std::string(60, '\x55') });
	sys_machine m("lynx", how);
	expect_runs(m, 2);
	EXPECT_EQ(lynx_state.granularity, 1);
	EXPECT_EQ(ram(0x20), 0x11);
	EXPECT_EQ(ram(0x21), 0x11) << "the offset wraps within a block of one byte";
	EXPECT_EQ(ram(0x22), 0x22) << "block 1 is the second byte";
}

TEST(LynxImages, TheHashFileRotationHint)
{
	const std::string image = cart("");
	const std::string data = image.substr(64);
	char crc[16];
	std::snprintf(crc, sizeof(crc), "%08x",
	              unsigned(crc32(0, reinterpret_cast<const Bytef *>(data.data()), unsigned(data.size()))));
	for (const char *hint : { "ROTATE90DEGREE", "ROTATE270DEGREE", "ROTATE90" })
	{
		SCOPED_TRACE(hint);
		temp_dir hash("lynxhash");
		hash.write("lynx.hsi", std::string("<hashfile>\n <hash name=\"Test\" crc32=\"") + crc + "\"><extrainfo>" + hint +
		                           "</extrainfo></hash>\n</hashfile>\n");
		sys_setup how = lynx_setup(image);
		how.options.push_back({ "hashpath", hash.path() });
		sys_machine m("lynx", how);
		expect_runs(m, 2);
		const int want = std::string(hint) == "ROTATE90DEGREE" ? 1 : std::string(hint) == "ROTATE270DEGREE" ? 2 : 0;
		EXPECT_EQ(lynx_state.image_rotate, want);
		EXPECT_EQ(lynx_state.rotate, want);
	}
}

/* ----- save states ----- */

TEST(LynxStates, TheStateHoldsTheMemoryConfigurationAndTheTopOfRam)
{
	const std::string body = R"(
        ldx #0
fill:   txa
        eor #$a5
        sta $fe00,x
        sta $ff00,x
        inx
        bne fill
        lda #$04
        sta $fff9
)";
	sys_machine m("lynx", lynx_setup(cart(body)));
	expect_runs(m, 2);
	std::vector<uint8_t> pattern(lynx_state.ram + 0xfe00, lynx_state.ram + 0xfff8);
	ASSERT_TRUE(save_state(m, "lynx.sta"));
	std::memset(lynx_state.ram + 0xfe00, 0, 0x1f8);
	soft_reset(m, nullptr, 0);
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0xfff9), 0x00);
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0xfe00), 0x4c);
	ASSERT_TRUE(load_state(m, "lynx.sta"));
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0xfff9), 0x04);
	for (uint16_t a = 0xfe00; a < 0xfff8; a++)
		ASSERT_EQ(memory_read_byte_8le(m.program(), a), pattern[size_t(a - 0xfe00)]) << std::hex << a;
}

/* ----- bad images ----- */

TEST(LynxImages, BadImagesAreRefused)
{
	struct bad_case
	{
		const char *name, *file;
		std::string bytes;
		const char *logged;
		const char *said = nullptr;   // the reason the front end prints
	};
	const std::string good = cart("");
	auto with_granularity = [&](int g) {
		std::string h = good;
		h[4] = char(g & 0xff);
		h[5] = char(g >> 8);
		return h;
	};
	std::string bs93_as_lnx = lynx_bs93(0x0200, std::vector<uint8_t>(100, 0xea)) + std::string(64, '\0');
	const std::vector<bad_case> cases = {
		{ "lnx of 0 bytes", "c.lnx", "", "This is not a valid Lynx image" },
		{ "lnx of 63 bytes", "c.lnx", good.substr(0, 63), "This is not a valid Lynx image" },
		{ "lnx of 64 bytes", "c.lnx", good.substr(0, 64), "holds no data" },
		{ "lyx of 0 bytes", "c.lyx", "", "holds no data" },
		{ "lnx without LYNX", "c.lnx", std::string(64, 'x') + good.substr(64), "This is not a valid Lynx image" },
		{ "lnx quickload", "c.lnx", bs93_as_lnx, "Try to load it with -quickload" },
		{ "granularity 0", "c.lnx", with_granularity(0), "not a power of two" },
		{ "granularity 3", "c.lnx", with_granularity(3), "not a power of two" },
		{ "granularity 65535", "c.lnx", with_granularity(65535), "not a power of two" },
		{ "lnx of 2 MB", "c.lnx", good.substr(0, 64) + std::string(2 << 20, '\0'), "does not fit in 1 MB" },
		{ "lyx of 2 MB", "c.lyx", std::string(2 << 20, '\0'), "does not fit in 1 MB" },
		{ "BS93 of 9 bytes", "p.o", lynx_bs93(0x0200, {}).substr(0, 9), "This is not a valid Lynx image",
		  "load (p.o) failed: the quickload header is cut short" },
		{ "BS93 length 5", "p.o", lynx_bs93(0x0200, std::vector<uint8_t>(16, 0xea), 5), "This is not a valid Lynx image",
		  "load (p.o) failed: the length in the header is shorter than the header" },
		{ "BS93 past 0xFFFF", "p.o", lynx_bs93(0xff00, std::vector<uint8_t>(512, 0xea)), "do not fit in memory",
		  "load (p.o) failed: the program runs past the end of memory" },
		{ "BS93 cut short", "p.o", lynx_bs93(0x0200, std::vector<uint8_t>(16, 0xea), 100), "",
		  "load (p.o) failed: the program is cut short" },
		{ "BS93 without its mark", "p.o", std::string(20, 'x'), "This is not a valid Lynx image",
		  "load (p.o) failed: no \"BS93\" mark: not a Lynx quickload" },
	};
	for (const bad_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		temp_dir dir;
		write_roms(dir);
		dir.write(c.file, c.bytes);
		const bool quick = std::string(c.file) == "p.o";
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("lynx -rompath . ") + (quick ? "-quickload " : "-cart ") +
		                                                 c.file + " -video none -nosound -seconds_to_run 1 -log",
		                                 &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
		const std::string log = dir.read("error.log");
		EXPECT_NE(log.find(c.logged), std::string::npos) << log << out;
		if (c.said != nullptr)
		{
			EXPECT_EQ(WEXITSTATUS(status), 4) << out;
			EXPECT_NE(out.find(c.said), std::string::npos) << out;
		}
	}
}

TEST(LynxImages, AnLyxFileTakesItsBlockSizeFromItsLength)
{
	struct size_case
	{
		uint32_t size, granularity;
	};
	for (const size_case c : { size_case{ 131072, 512 }, size_case{ 262144, 1024 }, size_case{ 524288, 2048 },
	                           size_case{ 65536, 1024 } })
	{
		SCOPED_TRACE(c.size);
		const std::vector<uint8_t> code = sys_assemble(ASM_65C02, program(""), 0x0202);
		std::string data = lynx_cart_data(code, c.granularity);
		data.resize(c.size, '\0');
		sys_machine m("lynx", lynx_setup(data, "cart.lyx"));
		expect_runs(m, 2);
		EXPECT_EQ(lynx_state.granularity, c.granularity);
	}
}

} // namespace
