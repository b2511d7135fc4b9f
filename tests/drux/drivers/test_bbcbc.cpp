// The Bridge Companion: the cartridge area, the game keys, RAM, and a
// TMS9928A screen set up by a ROM of ours (pasmo), which sysrun runs to its
// status byte.
#include "systest.h"


#include <gtest/gtest.h>

namespace {

// Graphics I: patterns at 0000 (byte = low address byte), names at 1800
// (name = low address byte), colours at 2000, backdrop 4; three frames
// later the status byte at E040 reads done.
const char *const bbcbc_source = R"(
	org 0
	di
	ld sp, 0e7f0h
	ld hl, 0e040h
	ld (hl), 80h
	inc hl
	ld (hl), 0deh
	inc hl
	ld (hl), 0b0h
	inc hl
	ld (hl), 61h
	ld hl, regs
	ld b, 16
	ld c, 81h
	otir
	ld de, 0000h
	ld bc, 0800h
	call fill
	ld de, 1800h
	ld bc, 0300h
	call fill
	ld de, 2000h
	call setaddr
	ld b, 32
	ld a, 0
col:	ld c, a
	rlca
	rlca
	rlca
	add a, c
	add a, 21h
	out (80h), a
	ld a, c
	inc a
	djnz col
	ld de, 1b00h
	call setaddr
	ld a, 0d0h
	out (80h), a
	ld a, 0c0h
	out (81h), a
	ld a, 81h
	out (81h), a
	ld b, 3
frame:	in a, (81h)
	rlca
	jr nc, frame
	djnz frame
	xor a
	ld (0e040h), a
done:	jr done
; VRAM from DE, BC bytes: each the low byte of its address
fill:	call setaddr
fl:	ld a, e
	out (80h), a
	inc de
	dec bc
	ld a, b
	or c
	jr nz, fl
	ret
setaddr: ld a, e
	out (81h), a
	ld a, d
	or 40h
	out (81h), a
	ret
regs:	db 00h, 80h, 80h, 81h, 06h, 82h, 80h, 83h, 00h, 84h, 36h, 85h, 00h, 86h, 04h, 87h
)";

const uint32_t tms_colours[16] = { 0x000000, 0x000000, 0x21c842, 0x5edc78, 0x5455ed, 0x7d76fc, 0xd4524d, 0x42ebf5,
	                               0xfc5554, 0xff7978, 0xd4c154, 0xe6ce80, 0x21b03b, 0xc95bba, 0xcccccc, 0xffffff };

// The picture our ROM draws: the 256 x 192 Graphics I screen, backdrop 4.
sys_picture bbcbc_picture()
{
	return sys_computed_picture(256, 192, [](int x, int y) {
		const int name = (((y / 8) * 32 + x / 8) & 0xff);
		const int group = name / 8;
		const int colour = (group * 9 + 0x21) & 0xff;
		const int pattern = ((name * 8 + (y & 7)) & 0xff);
		int pen = (pattern & (0x80 >> (x & 7))) ? colour >> 4 : colour & 15;
		if (pen == 0)
			pen = 4;
		return tms_colours[pen];
	});
}

std::vector<uint8_t> bbcbc_rom()
{
	std::vector<uint8_t> rom = sys_assemble(ASM_Z80, bbcbc_source);
	if (!rom.empty())
		rom.resize(0x2000, 0xff);
	return rom;
}

#define BOOT_BBCBC(m, ...)                                 \
	const std::vector<uint8_t> rom_ = bbcbc_rom();         \
	if (rom_.empty())                                      \
		FAIL() << "our Z80 program did not assemble";      \
	sys_setup how_;                                        \
	how_.roms = { { "br_4_1.ic3", rom_ } };                \
	how_.media = { __VA_ARGS__ };                          \
	sys_machine m("bbcbc", how_)

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t v) { memory_write_byte_8le(m.program(), a, v); }

std::string cartridge(size_t size)
{
	std::string bytes(size, 0);
	for (size_t i = 0; i < size; i++)
		bytes[i] = char((i >> 8) ^ i ^ 0x5a);
	return bytes;
}

TEST(BridgeCompanion, RecordAndScreen)
{
	BOOT_BBCBC(m);
	const game_driver *d = m->gamedrv;
	EXPECT_STREQ(d->description, "Bridge Companion");
	EXPECT_STREQ(d->year, "1985");
	EXPECT_STREQ(d->manufacturer, "BBC");
	EXPECT_EQ(d->flags, 0x200u);
	EXPECT_EQ(m.cpu()->clock, 554202u);
	m.run_frames(30);
	EXPECT_EQ(peek(m, 0xe040), 0);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), bbcbc_picture()), "");
}

// Without a cartridge the area reads FF; a file loads into 4000-BFFF, no
// more than 32K of it.
TEST(BridgeCompanion, CartridgeArea)
{
	const struct
	{
		size_t size;
		bool   given;
	} cases[] = { { 0, false }, { 16, true }, { 0x1000, true }, { 0xa000, true }, { 0x100000, true } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << (c.given ? "" : "no ") << "cartridge of " << c.size << " bytes");
		std::vector<sys_setup::medium> media;
		if (c.given)
			media.push_back({ "cart", "game.bin", cartridge(c.size) });
		const std::vector<uint8_t> rom = bbcbc_rom();
		ASSERT_FALSE(rom.empty());
		sys_setup how;
		how.roms = { { "br_4_1.ic3", rom } };
		how.media = media;
		sys_machine m("bbcbc", how);
		const std::string bytes = cartridge(0x8000);
		for (offs_t a : { 0x4000u, 0x4fffu, 0x5000u, 0x9abcu, 0xbfffu })
		{
			const size_t i = a - 0x4000;
			const uint8_t want = i < c.size ? uint8_t(bytes[i]) : 0xff;
			EXPECT_EQ(peek(m, a), want) << std::hex << a;
		}
		// the area is ROM
		poke(m, 0x4000, uint8_t(peek(m, 0x4000) ^ 0xff));
		EXPECT_EQ(peek(m, 0x4000), c.size > 0 ? uint8_t(bytes[0]) : 0xff);
		if (c.given && c.size > 0x8000)
		{
			EXPECT_NE(m.log().find("the first 32K loaded"), std::string::npos) << m.log();
		}
	}
}

TEST(BridgeCompanion, GameKeysAndRam)
{
	BOOT_BBCBC(m);
	const input_item_id keys[12] = { ITEM_ID_W, ITEM_ID_G, ITEM_ID_D, ITEM_ID_T, ITEM_ID_E, ITEM_ID_S,
		                             ITEM_ID_X, ITEM_ID_A, ITEM_ID_R, ITEM_ID_F, ITEM_ID_Q, ITEM_ID_B };
	m.run_frames(1);
	for (int k = 0; k < 12; k++)
		EXPECT_EQ(peek(m, offs_t(0xe030 + k)) & 1, 1) << k;
	for (int k = 0; k < 12; k++)
	{
		m.press(keys[k]);
		m.run_frames(2);
		for (int j = 0; j < 12; j++)
			EXPECT_EQ(peek(m, offs_t(0xe030 + j)) & 1, j == k ? 0 : 1) << "key " << k << " at " << j;
		m.press(keys[k], false);
	}
	// the key addresses are not RAM; those around them are
	poke(m, 0xe030, 0x00);
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0xe030) & 1, 1);
	for (offs_t a : { 0xe000u, 0xe02fu, 0xe03cu, 0xe7ffu })
	{
		poke(m, a, 0xa5);
		EXPECT_EQ(peek(m, a), 0xa5) << std::hex << a;
	}
}

// The video chip's frame interrupt reaches the Z80 beside the PIO's daisy
// chain: an IM 1 handler counts one interrupt a frame.
TEST(BridgeCompanion, FrameInterruptReachesTheZ80)
{
	std::vector<uint8_t> rom = sys_assemble(ASM_Z80, R"(
	org 0
	di
	ld sp, 0e800h
	im 1
	xor a
	ld (0e050h), a
	ld a, 0e0h
	out (81h), a
	ld a, 81h
	out (81h), a
	ei
idle:	jr idle
	ds 38h - $, 0
	push af
	in a, (81h)
	ld a, (0e050h)
	inc a
	ld (0e050h), a
	pop af
	ei
	reti
)");
	if (rom.empty())
		FAIL() << "our Z80 program did not assemble";
	rom.resize(0x2000, 0xff);
	sys_setup how;
	how.roms = { { "br_4_1.ic3", rom } };
	sys_machine m("bbcbc", how);
	m.run_frames(2);
	const int before = peek(m, 0xe050);
	m.run_frames(30);
	EXPECT_NEAR(peek(m, 0xe050) - before, 30, 1);
}

TEST(BridgeCompanion, SysrunStopsOnTheStatusByte)
{
	const std::vector<uint8_t> rom = bbcbc_rom();
	ASSERT_FALSE(rom.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("bbcbc/br_4_1.ic3", std::string(rom.begin(), rom.end())));
	ASSERT_TRUE(dir.write("bbcbc/br_4_2.ic4", std::string(0x2000, '\0')));
	ASSERT_TRUE(dir.write("game.bin", cartridge(0x8000)));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "bbcbc -rompath . -cart game.bin -status e040 -png final.png"));
	const sys_picture got = sys_png_picture(dir.path() + "/final.png");
	EXPECT_EQ(sys_picture_difference(got, bbcbc_picture()), "");
}

} // namespace
