// The Master System and Game Gear video chip by cartridges of ours on the
// sms and gamegear records: the control-port protocol, the status read, line
// interrupts, the V counter, sprite flags (each checked by the cartridge
// and reported through its status byte for sysrun), and final.png against
// the picture worked out from the same VRAM, CRAM and registers.
#include "smsrom.h"
#include "smsvdpref.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs the cartridge body through sysrun on each system; it must pass.
void expect_cartridge_passes(const std::string &body, std::initializer_list<const char *> systems)
{
	const std::vector<uint8_t> rom = smsrom::cartridge(body);
	ASSERT_FALSE(rom.empty());
	for (const char *system : systems)
	{
		SCOPED_TRACE(system);
		temp_dir dir;
		const std::string file = std::string("x.") + (std::string(system) == "gamegear" ? "gg" : "sms");
		ASSERT_TRUE(dir.write(file, smsrom::as_string(rom)));
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(system) + " -cart " + file +
		                                              " -status 0xdf00 -frames 300"));
	}
}

TEST(SmsVideo, ControlPortProtocol)
{
	// a first byte alone sets the low address byte; a data access between
	// the bytes cancels the pending one
	expect_cartridge_passes(R"(
main:
	ld a, 00h
	out (0bfh), a
	ld a, 52h
	out (0bfh), a        ; write at 1200
	ld a, 34h
	out (0bfh), a        ; first byte alone: 1234
	ld a, 0aah
	out (0beh), a        ; VRAM[1234], and the pending byte forgotten
	ld a, 56h
	out (0bfh), a
	ld a, 60h
	out (0bfh), a        ; a whole word again: write at 2056
	ld a, 0bbh
	out (0beh), a
	ld a, 34h
	out (0bfh), a
	ld a, 12h
	out (0bfh), a        ; read at 1234
	in a, (0beh)
	cp 0aah
	ld a, 1
	jp nz, fail
	ld a, 56h
	out (0bfh), a
	ld a, 20h
	out (0bfh), a
	in a, (0beh)
	cp 0bbh
	ld a, 2
	jp nz, fail
	jp pass
)",
	                        { "sms", "gamegear" });
}

TEST(SmsVideo, StatusReadClearsFlagsAndReleasesTheInterrupt)
{
	// the frame interrupt's handler reads the status once: the low five bits
	// read 1, the frame flag is set then clear, and the line is released
	// (a held line would re-enter the handler at once)
	expect_cartridge_passes(R"(
main:
	xor a
	ld (0c000h), a
	ld (0c001h), a
	ld a, 20h
	out (0bfh), a
	ld a, 81h
	out (0bfh), a        ; frame interrupt on, display off
	ei
wait:
	ld a, (0c001h)
	or a
	jr z, wait
	ld b, 200
delay:
	djnz delay
	di
	ld a, (0c001h)
	cp 1
	ld a, 3
	jp nz, fail
	ld a, (0c000h)
	and 9fh
	cp 9fh
	ld a, 1
	jp nz, fail
	in a, (0bfh)
	and 0e0h
	ld a, 2
	jp nz, fail
	jp pass
irq_handler:
	push af
	in a, (0bfh)
	ld (0c000h), a
	ld a, (0c001h)
	inc a
	ld (0c001h), a
	pop af
	ei
	reti
)",
	                        { "sms", "gamegear" });
}

TEST(SmsVideo, LineInterruptsEveryActiveLineAndTheFirstBorderLine)
{
	// register 10 = 0: 192 active lines and the first border line, one
	// interrupt each, counted from one V = D0 to the next; the first of a
	// frame reads V = 00 (the first active line)
	expect_cartridge_passes(R"(
main:
	xor a
	out (0bfh), a
	ld a, 8ah
	out (0bfh), a        ; reg 10 = 0
	ld a, 14h
	out (0bfh), a
	ld a, 80h
	out (0bfh), a        ; Mode 4, line interrupts on
	ld a, 0ffh
	ld (0c004h), a
w1:
	in a, (7eh)
	cp 0d0h
	jr nz, w1
	ld hl, 0
	ld (0c002h), hl
	ei
w2:
	in a, (7eh)
	cp 0cfh
	jr nz, w2
w3:
	in a, (7eh)
	cp 0d0h
	jr nz, w3
	di
	ld hl, (0c002h)
	ld de, 193
	or a
	sbc hl, de
	ld a, 1
	jp nz, fail
	ld a, (0c004h)
	or a
	ld a, 2
	jp nz, fail
	jp pass
irq_handler:
	push af
	push hl
	in a, (0bfh)
	ld hl, (0c002h)
	ld a, h
	or l
	jr nz, counted
	in a, (7eh)
	ld (0c004h), a
counted:
	inc hl
	ld (0c002h), hl
	pop hl
	pop af
	ei
	reti
)",
	                        { "sms", "gamegear" });
}

TEST(SmsVideo, VCounterRunsD5ToFFThen00ToDA)
{
	// over two frames every change of V is +1 but one: the frame's last line
	// (DA) to line 0 (D5); that jump and FF-00 are both seen
	expect_cartridge_passes(R"(
main:
	in a, (7eh)
	ld b, a
	ld de, 0
	ld ix, 3000
loop:
	in a, (7eh)
	cp b
	jr z, same
	ld c, a
	ld a, b
	cp 0dah
	jr nz, plus1
	ld a, c
	cp 0d5h
	jr nz, notwrap
	ld d, 1              ; line 261 to line 0
	jr next
notwrap:
	ld a, b
plus1:
	inc a
	cp c
	ld a, 2
	jp nz, fail
	ld a, b
	cp 0ffh
	jr nz, next
	ld e, 1
next:
	ld b, c
same:
	dec ix
	ld a, ixh
	or ixl
	jr nz, loop
	ld a, d
	and e
	ld a, 3
	jp z, fail
	jp pass
)",
	                        { "sms" });
}

TEST(SmsVideo, SpriteOverflowFlagByCartridge)
{
	// nine sprites on a line set the overflow flag, eight do not; five in
	// Graphic 1 set nothing
	struct row
	{
		const char *name;
		int count;
		bool mode4, overflow;
	};
	const row rows[] = {
		{ "Mode 4, eight", 8, true, false },
		{ "Mode 4, nine", 9, true, true },
		{ "Graphic 1, five", 5, false, false },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		char head[256];
		// Mode 4: table at 3F00 (reg 5 = 7F); Graphic 1: at 3B00 (reg 5 = 76), 4 bytes a sprite
		std::snprintf(head, sizeof(head), "COUNT equ %d\nMODE4 equ %d\nOVER equ %d\n", r.count, r.mode4 ? 1 : 0,
		              r.overflow ? 0x40 : 0);
		expect_cartridge_passes(std::string(head) + R"(
main:
	ld hl, regs
	ld b, 12
	ld c, 0bfh
	otir
	ld a, 00h
	out (0bfh), a
	ld a, 3bh + 40h + MODE4 * 4
	out (0bfh), a        ; the sprite table
	ld b, COUNT
ys:
	ld a, 50
	out (0beh), a
	if MODE4 = 0
	ld a, b
	add a, a
	add a, a
	add a, a
	add a, a
	out (0beh), a        ; X
	xor a
	out (0beh), a        ; pattern 0
	ld a, 0fh
	out (0beh), a        ; colour
	endif
	djnz ys
	ld a, 0d0h
	out (0beh), a
	if MODE4
	ld a, 80h
	out (0bfh), a
	ld a, 7fh
	out (0bfh), a        ; X and pattern at 3F80
	ld b, COUNT
xs:
	ld a, b
	add a, a
	add a, a
	add a, a
	add a, a
	out (0beh), a
	xor a
	out (0beh), a
	djnz xs
	endif
	in a, (0bfh)
w1:
	in a, (7eh)
	cp 0c8h
	jr nz, w1
	in a, (0bfh)
	and 40h
	cp OVER
	ld a, 1
	jp nz, fail
	jp pass
regs:
	if MODE4
	db 04h, 80h, 40h, 81h, 0ffh, 82h, 7fh, 85h, 0, 86h, 0, 87h
	else
	db 00h, 80h, 40h, 81h, 0eh, 82h, 76h, 85h, 0, 86h, 0, 87h
	endif
)",
		                        { "sms" });
	}
}

/* ----- pictures ----- */

// The cartridge: VRAM's 16 KB from page 2 (8000), CRAM (32 bytes, 64 on
// the Game Gear) and registers 0-10 from tables, then nothing more.
std::string picture_cartridge(const smsvdp_ref &ref)
{
	const size_t cram_bytes = ref.game_gear ? 64 : 32;
	std::string body = R"(
main:
	xor a
	out (0bfh), a
	ld a, 40h
	out (0bfh), a
	ld hl, 8000h
	ld de, 4000h
vram:
	ld a, (hl)
	out (0beh), a
	inc hl
	dec de
	ld a, d
	or e
	jr nz, vram
	xor a
	out (0bfh), a
	ld a, 0c0h
	out (0bfh), a
	ld hl, cram
	ld b, CRAM_BYTES
	ld c, 0beh
	otir
	ld hl, regs
	ld b, 22
	ld c, 0bfh
	otir
	jp pass
cram:
)";
	char line[64];
	for (size_t i = 0; i < cram_bytes; i++)
	{
		std::snprintf(line, sizeof(line), "\tdb %d\n", ref.cram[i]);
		body += line;
	}
	body = "CRAM_BYTES equ " + std::to_string(cram_bytes) + "\n" + body;
	body += "regs:\n";
	for (int r = 0; r <= 10; r++)
	{
		std::snprintf(line, sizeof(line), "\tdb %d, %d\n", ref.reg[r], 0x80 | r);
		body += line;
	}
	std::vector<uint8_t> rom = smsrom::cartridge(body, 3);
	if (rom.empty())
		return "";
	std::copy(ref.vram.begin(), ref.vram.end(), rom.begin() + 0x8000);
	return smsrom::as_string(rom);
}

// final.png of the system after two seconds with the cartridge in file.
sys_picture final_picture(const char *system, const std::string &file, const std::string &rom)
{
	temp_dir dir;
	EXPECT_TRUE(dir.write(file, rom));
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), std::string(system) + " -cart " + file + " -video none -nothrottle -seconds_to_run 2", &status);
	EXPECT_EQ(status, 0) << out;
	return sys_png_picture(dir.path() + "/snap/" + system + "/final.png");
}

TEST(SmsVideo, FinalPictureMatchesTheReference)
{
	struct row
	{
		const char *name;
		smsvdp_ref ref;
	};
	const row rows[] = {
		{ "Mode 4", smsvdp_mode4_scene(0x35, 0x1c) },
		{ "Graphic 1", smsvdp_tms_scene(false) },
		{ "Graphic 2", smsvdp_tms_scene(true) },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		const std::string rom = picture_cartridge(r.ref);
		ASSERT_FALSE(rom.empty());
		EXPECT_EQ(sys_picture_difference(final_picture("sms", "x.sms", rom), r.ref.sms_frame()), "");
	}
}

TEST(SmsVideo, GameGearWindowShowsTheActivePicture)
{
	// the Game Gear's own mode: 12-bit colours from 64 bytes of colour RAM;
	// the window (86-245, 67-210) shows picture columns 48-207 of lines 24-167
	smsvdp_ref ref = smsvdp_mode4_scene(0x35, 0x1c);
	ref.game_gear = true;
	ref.cram.resize(64);
	uint32_t seed = 17;
	for (uint8_t &c : ref.cram)
		c = smsvdp_noise(seed);
	const std::string rom = picture_cartridge(ref);
	ASSERT_FALSE(rom.empty());
	const sys_picture want = sys_computed_picture(160, 144, [&](int x, int y) { return ref.rgb(48 + x, 24 + y); });
	EXPECT_EQ(sys_picture_difference(final_picture("gamegear", "x.gg", rom), want), "");
}

TEST(SmsVideo, GameGearSqueezesAMasterSystemCartridge)
{
	// a .sms file on the Game Gear runs in its Master System mode: lines
	// 33-247 squeezed into the 144 rows, columns 8-247 into the 160
	const smsvdp_ref ref = smsvdp_mode4_scene(0x35, 0x1c);
	const std::string rom = picture_cartridge(ref);
	ASSERT_FALSE(rom.empty());
	EXPECT_EQ(sys_picture_difference(final_picture("gamegear", "x.sms", rom), ref.gg_sms_window(43)), "");
}

} // anonymous namespace
