// soviet2rom.h - stand-in ROMs of the Korvet, the PK8000, the UT-88 and the
// Mikro-80 (8080, pasmo --w8080), fonts as tables of our own, and the tone
// periods their last loops play. Each ROM reports through the status block
// of the system runners (80h running, 0 passed, DE B0 61 after it) and
// leaves what it saw at status + 0x10.
#pragma once

#include "assembler.h"

#include <algorithm>
#include <string>
#include <vector>

/* ----- pieces ----- */

inline std::string s2_num(unsigned n)
{
	return std::to_string(n);
}

// The status block at the address: running.
inline std::string s2_status(unsigned at)
{
	std::string s;
	const unsigned bytes[5] = { 0x80, 0xde, 0xb0, 0x61, 0x00 };
	for (unsigned i = 0; i < 5; i++)
		s += "\tld a," + s2_num(bytes[i]) + "\n\tld (" + s2_num(at + i) + "),a\n";
	return s;
}

// About 70 ms at 2 MHz: the keys a test holds from the start reach the rows.
inline std::string s2_settle()
{
	return "\tld bc,6000\nsettle:\tdec bc\n\tld a,b\n\tor c\n\tjp nz,settle\n";
}

inline std::string s2_pass(unsigned at)
{
	return "\txor a\n\tld (" + s2_num(at) + "),a\n";
}

// A square on bit mask of the port, the value in a toggled every half
// period of s2_tone_half(delay) cycles, forever.
inline std::string s2_tone(unsigned port, unsigned mask, unsigned delay)
{
	return "tone:\tout (" + s2_num(port) + "),a\n\txor " + s2_num(mask) + "\n\tld b," + s2_num(delay) +
	       "\ntd:\tdec b\n\tjp nz,td\n\tjp tone\n";
}

// out 10, xor 7, ld b 7, (dec b 5 + jp 10) x delay, jp 10.
inline unsigned s2_tone_half(unsigned delay)
{
	return 10 + 7 + 7 + 15 * delay + 10;
}

// The Radio-86RK tape reader: finds the sync byte E6 bit by bit, reads the
// start and end address (big-endian) and the bytes between them into
// memory, and keeps the end at scratch, scratch + 1. read puts the tape
// byte in a, mask picks its bit, and carry turns the masked value into the
// bit read (carry set for a high level). Each bit waits for a change of the
// level it finds; the delay after a mid-cell change passes the cell's
// boundary: 3/4 of a 1,814-cycle cell at 2 MHz.
inline std::string s2_rk_reader_on(const std::string &read, unsigned mask, const std::string &carry, unsigned scratch)
{
	const std::string m = s2_num(mask), lo = s2_num(scratch), hi = s2_num(scratch + 1);
	return "\tld b,0\n"
	       "rks:\tcall rkbit\n\tld a,b\n\trla\n\tld b,a\n\tcp 0E6h\n\tjp nz,rks\n"
	       "\tcall rkbyte\n\tld h,b\n\tcall rkbyte\n\tld l,b\n"
	       "\tcall rkbyte\n\tld a,b\n\tld (" + hi + "),a\n\tcall rkbyte\n\tld a,b\n\tld (" + lo + "),a\n"
	       "rkl:\tcall rkbyte\n\tld (hl),b\n\tld a,(" + lo + ")\n\tcp l\n\tjp nz,rkn\n"
	       "\tld a,(" + hi + ")\n\tcp h\n\tjp z,rkdone\n"
	       "rkn:\tinc hl\n\tjp rkl\n"
	       "rkbyte:\tld d,8\n"
	       "rkb1:\tcall rkbit\n\tld a,b\n\trla\n\tld b,a\n\tdec d\n\tjp nz,rkb1\n\tret\n"
	       "rkbit:\t" + read + "\n\tand " + m + "\n\tld c,a\n"
	       "rkw:\t" + read + "\n\tand " + m + "\n\tcp c\n\tjp z,rkw\n\tld c,a\n"
	       "\tld e,80\nrkd:\tdec e\n\tjp nz,rkd\n\tld a,c\n" + carry + "\tret\n"
	       "rkdone:\n";
}

// The reader on the port's bit 0, 0 while the level is high.
inline std::string s2_rk_reader(unsigned port, unsigned scratch)
{
	return s2_rk_reader_on("in a,(" + s2_num(port) + ")", 1, "\txor 1\n\trra\n", scratch);
}

// The MSX tape reader on port 8Ch (bit 7: the level is high) at 1.78 MHz:
// a half-cycle of 4 samples counts about 8 turns of the wait, one of 8
// about 16. After a leader of 64 short halves, count bytes of a start 0,
// eight bits LSB first and the stop 1s go to memory at dest.
inline std::string s2_cas_reader(unsigned dest, unsigned count)
{
	return "\tld hl," + s2_num(dest) + "\n\tld b,0\n"
	       "lead:\tld d,64\n"
	       "ld1:\tcall half\n\tjp nc,lead\n\tdec d\n\tjp nz,ld1\n"
	       "\tld d," + s2_num(count) + "\n"
	       "cbyte:\tcall half\n\tjp c,cbyte\n\tcall half\n\tld e,8\n"
	       "cb1:\tcall half\n\tjp c,one\n\tcall half\n\tor a\n\tjp put\n"
	       "one:\tcall half\n\tcall half\n\tcall half\n\tscf\n"
	       "put:\tld a,(hl)\n\trra\n\tld (hl),a\n\tdec e\n\tjp nz,cb1\n"
	       "\tinc hl\n\tdec d\n\tjp nz,cbyte\n\tjp casdone\n"
	       "half:\tld c,0\n"
	       "hw:\tinc c\n\tin a,(8Ch)\n\tand 80h\n\tcp b\n\tjp z,hw\n\tld b,a\n\tld a,c\n\tcp 12\n\tret\n"
	       "casdone:\n";
}

inline std::vector<uint8_t> s2_rom(const std::string &source, unsigned org, size_t size)
{
	const asm_outcome outcome = asm_assemble(ASM_8080, source, org);
	if (outcome.status != asm_status::ok || outcome.program.bytes.size() > size)
		return {};
	std::vector<uint8_t> rom = outcome.program.bytes;
	rom.resize(size, 0xff);
	return rom;
}

// An 8 x 8 font (or any table) of our own: no two neighbouring bytes alike.
inline std::vector<uint8_t> s2_font(size_t size)
{
	std::vector<uint8_t> font(size);
	for (size_t i = 0; i < size; i++)
		font[i] = uint8_t(i * 37 + (i >> 3) * 11 + 5);
	return font;
}

/* ----- the UT-88 and the Mikro-80 ----- */

const unsigned S2_STATUS_RK = 0xc000;
// The delay of the 2 MHz machines' last loop: 1,006 cycles a half period.
const unsigned S2_TONE_DELAY_RK = 65;

// UT-88 mini (1 KB at 0): the digits 1 2 3 4 5 6, and a write at 9003.
inline std::vector<uint8_t> s2_ut88mini_rom()
{
	return s2_rom("\tld sp,0C3F0h\n" + s2_status(S2_STATUS_RK) +
	                  "\tld a,12h\n\tld (9002h),a\n\tld a,34h\n\tld (9001h),a\n\tld a,56h\n\tld (9000h),a\n"
	                  "\tld a,0FFh\n\tld (9003h),a\n" + s2_pass(S2_STATUS_RK) + "stop:\tjp stop\n",
	              0, 0x400);
}

// UT-88 (2 KB at F800), values from C010:
//   C010 port B with no row selected   C011 port B with row 0
//   C012 port C (LINE8)                C013 RAM 0000 after the window
// the screen E800-EFFF as L xor H, with a tape the rku file read to its
// addresses, then a square on the DAC.
inline std::vector<uint8_t> s2_ut88_rom(bool tape)
{
	std::string s = "\tjp start\nstart:\tld sp,0DF00h\n" + s2_status(S2_STATUS_RK) + s2_settle() +
	                "\tld a,8Bh\n\tout (04h),a\n"
	                "\tld a,0FFh\n\tout (07h),a\n\tin a,(06h)\n\tld (0C010h),a\n"
	                "\tld a,0FEh\n\tout (07h),a\n\tin a,(06h)\n\tld (0C011h),a\n"
	                "\tin a,(05h)\n\tld (0C012h),a\n\tld a,(0000h)\n\tld (0C013h),a\n"
	                "\tld hl,0E800h\nfill:\tld a,l\n\txor h\n\tld (hl),a\n\tinc hl\n\tld a,h\n\tcp 0F0h\n\tjp nz,fill\n";
	if (tape)
		s += s2_rk_reader(0xa1, 0xc020);
	s += s2_pass(S2_STATUS_RK) + "\txor a\n" + s2_tone(0xa1, 0xff, S2_TONE_DELAY_RK);
	return s2_rom(s, 0xf800, 0x800);
}

// Mikro-80 and Radio-99DM (2 KB at F800), values from C010:
//   C010 port 06 before any write      C011 port 06 with row 0
// the characters E800-EFFF as L, attributes 0 but E001 80h; with a tape the
// rk8 file; then a square on the tape port (Mikro-80) or the DAC (Radio-99DM).
inline std::vector<uint8_t> s2_mikro80_rom(bool radio99, bool tape)
{
	std::string s = "\tjp start\nstart:\tld sp,0DF00h\n" + s2_status(S2_STATUS_RK) + s2_settle() +
	                "\tin a,(06h)\n\tld (0C010h),a\n"
	                "\tld a,8Bh\n\tout (04h),a\n"
	                "\tld a,0FEh\n\tout (07h),a\n\tin a,(06h)\n\tld (0C011h),a\n"
	                "\tld hl,0E000h\nclr:\tld (hl),0\n\tinc hl\n\tld a,h\n\tcp 0E8h\n\tjp nz,clr\n"
	                "fill:\tld (hl),l\n\tinc hl\n\tld a,h\n\tcp 0F0h\n\tjp nz,fill\n"
	                "\tld a,80h\n\tld (0E001h),a\n";
	if (tape)
		s += s2_rk_reader(0x01, 0xc020);
	s += s2_pass(S2_STATUS_RK) + "\txor a\n" + (radio99 ? s2_tone(0x04, 0xff, S2_TONE_DELAY_RK) : s2_tone(0x01, 0x01, S2_TONE_DELAY_RK));
	return s2_rom(s, 0xf800, 0x800);
}

/* ----- the PK8000 ----- */

const unsigned S2_STATUS_PK = 0x8000;
const unsigned S2_TONE_DELAY_PK = 57;   // 889 cycles a half period at 1.78 MHz: 1,001 Hz

// vesta.rom (16 KB at 0): segment 0 ROM and RAM above, the motor on; with
// a tape count bytes of the cas file to 8100; then a square on the speaker.
inline std::vector<uint8_t> s2_pk8000_rom(unsigned tape_bytes)
{
	std::string s = "\tdi\n\tld a,82h\n\tout (83h),a\n\tld a,0FCh\n\tout (80h),a\n\tld sp,0BF00h\n" +
	                s2_status(S2_STATUS_PK) + "\tld a,10h\n\tout (82h),a\n";
	if (tape_bytes != 0)
		s += s2_cas_reader(0x8100, tape_bytes);
	s += s2_pass(S2_STATUS_PK) + "\tld a,10h\n" + s2_tone(0x82, 0x80, S2_TONE_DELAY_PK);
	return s2_rom(s, 0, 0x4000);
}

/* ----- the Korvet ----- */

const unsigned S2_STATUS_KORVET = 0x8000;

// The body at 4000 (RAM in the configurations it uses), values from 8010:
//   8010 3801 ("A")         8011 3903 ("Num 8")    8012 F801 in configuration 7
//   8013 RAM 1000 in configuration 7 after a write under the ROM
//   8014 the status after the first read   8015 compare read of colour 7
//   8016 compare read of colour 0          8017 system PPI port A after the latch
// sectors: track 0 side 0 sector 1 to 8100, track 5 side 1 sector 3 to 8500
// (the second command through the mirror 3B58); graphics in configuration
// 8; text rows 1 (attribute 1) and 2-15; palette 9Ch; the timer's 1 kHz
// on the speaker; then the planes drawn again and again.
inline std::string s2_korvet_body()
{
	auto read_sector = [](const std::string &fdc, const std::string &dest, const char *label) {
		const std::string l(label);
		return "\tld hl," + dest + "\n" + l + ":\tld a,(" + fdc + ")\n\tld b,a\n\tand 2\n\tjp z," + l + "n\n"
		       "\tld a,(3B1Bh)\n\tld (hl),a\n\tinc hl\n" + l + "n:\tld a,b\n\tand 1\n\tjp nz," + l + "\n";
	};
	return "\tdi\n\tld sp,0BF00h\n" + s2_status(S2_STATUS_KORVET) + s2_settle() +
	       "\tld a,(3801h)\n\tld (8010h),a\n\tld a,(3903h)\n\tld (8011h),a\n"
	       "\tld a,5Ah\n\tld (1000h),a\n"
	       // the system PPI: A in, B and C out
	       "\tld a,90h\n\tld (3B3Bh),a\n\txor a\n\tld (3B3Ah),a\n\tld a,01h\n\tld (3B39h),a\n"
	       "\txor a\n\tld (3B18h),a\n"
	       "rst0:\tld a,(3B18h)\n\tand 1\n\tjp nz,rst0\n"
	       "\tld a,1\n\tld (3B1Ah),a\n\tld a,80h\n\tld (3B18h),a\n" + read_sector("3B18h", "8100h", "rda") +
	       "\tld a,b\n\tld (8014h),a\n"
	       "\tld a,5\n\tld (3B1Bh),a\n\tld a,10h\n\tld (3B58h),a\n"
	       "sk:\tld a,(3B58h)\n\tand 1\n\tjp nz,sk\n"
	       "\tld a,11h\n\tld (3B39h),a\n\tld a,3\n\tld (3B1Ah),a\n\tld a,80h\n\tld (3B58h),a\n" +
	       read_sector("3B58h", "8500h", "rdb") +
	       // configuration 8: the graphics window at C000
	       "\tld a,20h\n\tld (3A00h),a\n"
	       "\tld a,03h\n\tld (3A80h),a\n\tld a,0F0h\n\tld (0C000h),a\n"
	       "\tld a,8Ah\n\tld (3A80h),a\n\tld a,01h\n\tld (0C001h),a\n"
	       "\tld a,8Eh\n\tld (3A80h),a\n\tld a,0FFh\n\tld (0C002h),a\n"
	       "\tld a,0F0h\n\tld (3A80h),a\n\tld a,(0C002h)\n\tld (8015h),a\n\tld a,(0C003h)\n\tld (8016h),a\n"
	       "\tld a,9Ch\n\tld (3AC0h),a\n\tld a,0F3h\n\tld (3AC0h),a\n"
	       // text: row 1 with attribute 1, rows 2-15 without
	       "\tld a,10h\n\tld (3B3Ah),a\n\tld hl,3C40h\n"
	       "t1:\tld (hl),l\n\tinc hl\n\tld a,l\n\tcp 80h\n\tjp nz,t1\n"
	       "\txor a\n\tld (3B3Ah),a\n"
	       "t2:\tld (hl),l\n\tinc hl\n\tld a,h\n\tcp 40h\n\tjp nz,t2\n"
	       // attribute mode 3: cell 64's attribute to cell 2
	       "\tld a,30h\n\tld (3B3Ah),a\n\tld a,(3C40h)\n\tld a,41h\n\tld (3C02h),a\n"
	       "\tld a,(3B38h)\n\tld (8017h),a\n\txor a\n\tld (3B3Ah),a\n"
	       // the speaker: PPI 2 port C bit 3, timer counter 0 square wave of 2000
	       "\tld a,80h\n\tld (3B33h),a\n\tld a,08h\n\tld (3B32h),a\n"
	       "\tld a,36h\n\tld (3B03h),a\n\tld a,0D0h\n\tld (3B00h),a\n\tld a,07h\n\tld (3B00h),a\n"
	       // configuration 7 and back
	       "\tld a,1Ch\n\tld (3A00h),a\n\tld a,(0F801h)\n\tld (8012h),a\n\tld a,(1000h)\n\tld (8013h),a\n"
	       "\tld a,20h\n\tld (0FA00h),a\n" + s2_pass(S2_STATUS_KORVET) +
	       // planes 0, 1, 2 alone (the others protected), set bits only
	       "draw:\tld a,0Dh\n\tld (3A80h),a\n\tld hl,0C100h\n"
	       "p0:\tld (hl),l\n\tinc hl\n\tld a,h\n\tcp 0C9h\n\tjp nz,p0\n"
	       "\tld a,0Bh\n\tld (3A80h),a\n\tld hl,0C100h\n"
	       "p1:\tld a,l\n\txor h\n\tld (hl),a\n\tinc hl\n\tld a,h\n\tcp 0C9h\n\tjp nz,p1\n"
	       "\tld a,07h\n\tld (3A80h),a\n\tld hl,0C100h\n"
	       "p2:\tld a,l\n\trrca\n\tld (hl),a\n\tinc hl\n\tld a,h\n\tcp 0C9h\n\tjp nz,p2\n"
	       "\tjp draw\n";
}

// korvet11.rom (24 KB): a loader at 0 copies the body to 4000 and runs it.
inline std::vector<uint8_t> s2_korvet_rom()
{
	const asm_outcome body = asm_assemble(ASM_8080, s2_korvet_body(), 0x4000);
	if (body.status != asm_status::ok)
		return {};
	const std::vector<uint8_t> &code = body.program.bytes;
	std::vector<uint8_t> rom = s2_rom("\tld hl,body\n\tld de,4000h\n\tld bc," + s2_num(unsigned(code.size())) +
	                                      "\ncopy:\tld a,(hl)\n\tld (de),a\n\tinc hl\n\tinc de\n\tdec bc\n\tld a,b\n"
	                                      "\tor c\n\tjp nz,copy\n\tjp 4000h\nbody:\tdb 0\n",
	                                  0, 0x6000);
	// the body takes the place of the marker byte after the loader's jump
	size_t at = 0x6000;
	while (at > 0 && rom[at - 1] == 0xff)
		at--;
	if (rom.empty() || at == 0 || at - 1 + code.size() > rom.size())
		return {};
	std::copy(code.begin(), code.end(), rom.begin() + long(at - 1));
	return rom;
}
