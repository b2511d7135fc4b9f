// The CPC Plus and GX4000 ASIC run by cartridges of ours (unlock sequence,
// raster interrupt, sprites, split screen, DMA lists), CPR and raw
// cartridge images with their refusals, CPC snapshots, and the Multiface
// Two on the CPC6128.
#include "systest.h"

#include "drux/drivers/amstrad.h"
#include "drux/formats/amstrad_cpr.h"
#include "drux/formats/amstrad_sna.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/inptport.h"
#include "emu/machine/i8255a.h"
#include "emu/sound/ay8910.h"
#include "emu/video/mc6845.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

/* ----- cartridges of ours ----- */

// The start of every cartridge: the IM 1 handler counts interrupts at
// 8010h, the CRTC gets the standard 40 x 25 screen at C000h, the screen is
// cleared, and the status block at 8000h says "running". The body follows
// at "body"; "pass" sets status 0 and halts.
const char *const cart_head = R"(
        org 0
        di
        ld sp, 0bff0h
        jp start
        ds 38h - $, 0
        push af
        push hl
        ld hl, (8010h)
        inc hl
        ld (8010h), hl
        pop hl
        pop af
        ei
        reti
start:  ld hl, 8000h
        ld (hl), 80h
        inc hl
        ld (hl), 0deh
        inc hl
        ld (hl), 0b0h
        inc hl
        ld (hl), 61h
        inc hl
        ld (hl), 0
        ld hl, 0
        ld (8010h), hl
        ld hl, crtc
        ld d, 0
crtcl:  ld bc, 0bc00h
        out (c), d
        ld a, (hl)
        inc hl
        inc b
        out (c), a
        inc d
        ld a, d
        cp 14
        jr nz, crtcl
        ld hl, 0c000h
        ld de, 0c001h
        ld bc, 3fffh
        ld (hl), 0
        ldir
        jp body
crtc:   db 63, 40, 46, 8eh, 38, 0, 25, 30, 0, 7, 0, 0, 30h, 0
; sends the E bytes at HL to the CRTC's register select
selects: ld bc, 0bc00h
sell:   ld a, (hl)
        out (c), a
        inc hl
        dec e
        jr nz, sell
        ret
unlock: ld hl, useq
        ld e, 17
        call selects
; the register page over 4000h-7FFFh
        ld bc, 7fb8h
        out (c), c
        ret
useq:   db 0ffh, 0, 0ffh, 77h, 0b3h, 51h, 0a8h, 0d4h, 62h, 39h, 9ch, 46h, 2bh, 15h, 8ah, 0cdh, 0eeh
; waits B x 256 loops
wait:   ld c, 0
waitl:  dec c
        jr nz, waitl
        djnz wait
        ret
pass:   xor a
        ld (8000h), a
        di
        halt
body:
)";

// The body goes in right after the "body" label, so it shares one set of labels with the head: it
// can call selects, unlock, wait and pass, and must not define those names again.
std::string cart_source(const std::string &body) { return std::string(cart_head) + body; }

void put32(std::string &s, uint32_t v)
{
	// Lowest byte first, the byte order of RIFF lengths: 4000h becomes 00 40 00 00.
	for (int i = 0; i < 4; i++)
		s += char((v >> (8 * i)) & 0xff);
}

struct chunk
{
	// Four characters such as "cb00". cpr() copies the id as it stands, with no padding or length
	// check, so an id of another length would shift the fields after it.
	std::string id;
	std::string data;
};

// A CPR file of the chunks (the RIFF length counts "AMS!" and every chunk).
std::string cpr(const std::vector<chunk> &chunks)
{
	std::string body = "AMS!";
	for (const chunk &c : chunks)
	{
		body += c.id;
		// The length is that of the data alone, without the 8 bytes of id and length. An odd
		// length gets no pad byte, so the next chunk starts directly after the data.
		put32(body, uint32_t(c.data.size()));
		body += c.data;
	}
	std::string file = "RIFF";
	// For one chunk "cb00" of 4 bytes the body is 4 + 8 + 4 = 16 bytes, so the length field says
	// 16 and the whole file has 24 bytes.
	put32(file, uint32_t(body.size()));
	return file + body;
}

std::string bytes_of(const std::vector<uint8_t> &v) { return std::string(v.begin(), v.end()); }

std::unique_ptr<sys_machine> boot_cart(const char *system, const std::string &body)
{
	const std::vector<uint8_t> page0 = sys_assemble(ASM_Z80, cart_source(body));
	sys_setup how;
	// The image holds page 0 alone. A test that needs more cartridge pages builds its own chunk
	// list, and a test that reads results first waits with run_to_status().
	how.media.push_back({ "cart", "test.cpr", cpr({ { "cb00", bytes_of(page0) } }) });
	return std::unique_ptr<sys_machine>(new sys_machine(system, how));
}

amstrad_state *state(sys_machine &m) { return amstrad_get_state(m); }
uint32_t reg(sys_machine &m, int index) { return uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + index)); }

// Runs until the status byte at 8000h is below 80h; -1 if it never is.
int run_to_status(sys_machine &m, int frames = 200)
{
	const uint8_t *ram = state(m)->ram;
	for (int i = 0; i < frames; i++)
	{
		m.run_frames(1);
		// The three signature bytes are tested along with the status, because before the program
		// starts 8000h can hold a value below 80h by chance. The head writes 80h to 8000h before
		// the signature, so a complete signature means that the status is the program's own.
		if (ram[0x8001] == 0xde && ram[0x8002] == 0xb0 && ram[0x8003] == 0x61 && ram[0x8000] < 0x80)
			return ram[0x8000];
	}
	return -1;
}

size_t count_of(const std::string &text, const std::string &what)
{
	size_t n = 0;
	// The search goes on one character past the last match, so overlapping matches would count
	// separately. The log lines looked for here cannot overlap themselves.
	for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
		n++;
	return n;
}

std::string db_list(const std::vector<int> &bytes)
{
	// All values go on one db line in decimal, which keeps the list free of the assembler's hex
	// notation.
	std::string s = "        db ";
	for (size_t i = 0; i < bytes.size(); i++)
		s += (i ? ", " : "") + std::to_string(bytes[i]);
	return s + "\n";
}

/* ----- the ASIC ----- */

const std::vector<int> unlock_bytes = { 0xff, 0x77, 0xb3, 0x51, 0xa8, 0xd4, 0x62, 0x39,
	                                    0x9c, 0x46, 0x2b, 0x15, 0x8a, 0xcd, 0xee };

std::vector<int> join(std::initializer_list<std::vector<int>> parts)
{
	std::vector<int> all;
	for (const auto &p : parts)
		all.insert(all.end(), p.begin(), p.end());
	return all;
}

TEST(CpcPlusAsic, UnlockSequenceOnTheRegisterSelect)
{
	// Everything but the closing EE: ending the sequence at CD is what locks the ASIC.
	const std::vector<int> to_cd(unlock_bytes.begin(), unlock_bytes.end() - 1);
	const struct
	{
		const char *     what;
		std::vector<int> bytes;
		// The state at the end, and whether the log shows an unlock at any time. The third case
		// needs both: it unlocks first and ends locked, which the final state alone could not tell
		// from never having unlocked.
		bool             unlocked, ever_unlocked;
	} cases[] = {
		{ "the 00 after FF restarts the match", join({ { 0xff, 0x00 }, unlock_bytes }), true, true },
		{ "a 00 in the middle restarts it",
		  join({ { 0xff, 0x77, 0xb3, 0x00 }, { unlock_bytes.begin() + 1, unlock_bytes.end() } }), false, false },
		{ "the sequence up to CD locks an unlocked ASIC", join({ { 0x00 }, unlock_bytes, { 0x00 }, to_cd, { 0x0c, 0x01 } }),
		  false, true },
		{ "with EE after it, it unlocks again", join({ unlock_bytes, { 0x00 }, unlock_bytes }), true, true },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		// The length goes into the 8-bit E register, and selects decrements before it tests, so a
		// list must have 1 to 255 bytes; 0 would send 256. The longest one here has 1 + 15 + 1 +
		// 14 + 2 = 33.
		auto m = boot_cart("gx4000", "        ld hl, seq\n        ld e, " + std::to_string(c.bytes.size()) +
		                                 "\n        call selects\n        jp pass\nseq:\n" + db_list(c.bytes));
		ASSERT_EQ(run_to_status(*m), 0);
		EXPECT_EQ(state(*m)->asic.locked, c.unlocked ? 0 : 1);
		EXPECT_EQ(m->log().find("SYS: ASIC unlocked\n") != std::string::npos, c.ever_unlocked);
	}
}

TEST(CpcPlusAsic, RegisterPageWhileUnlockedOnly)
{
	// unlocked: 4000h is the sprite pixels (low nibble kept), 6400h the
	// pens (odd bytes low nibble); locked again and remapped: plain RAM
	auto m = boot_cart("cpc6128p", R"(
        call unlock
        ld a, 5ah
        ld (4000h), a
        ld a, (4000h)
        ld (8020h), a
        ld a, 0ffh
        ld (6401h), a
        ld a, (6401h)
        ld (8021h), a
        ld hl, (680ch)
        ld (8024h), hl
        ld hl, (680eh)
        ld (8026h), hl
        ld hl, relock
        ld e, 15
        call selects
        ld bc, 7f89h
        out (c), c
        ld a, 77h
        ld (4000h), a
        ld a, (4000h)
        ld (8022h), a
        jp pass
relock: db 0, 0ffh, 77h, 0b3h, 51h, 0a8h, 0d4h, 62h, 39h, 9ch, 46h, 2bh, 15h, 8ah, 0cdh
)");
	ASSERT_EQ(run_to_status(*m), 0);
	const amstrad_state *st = state(*m);
	// 5Ah was written to 4000h and reads back as 0Ah, since a sprite pixel keeps four bits. In the
	// same way FFh at 6401h reads back as 0Fh.
	EXPECT_EQ(st->ram[0x8020], 0x0a);
	EXPECT_EQ(st->ram[0x8021], 0x0f);
	EXPECT_EQ(st->ram[0x8022], 0x77);
	// The program reads these registers as two words into 8024h and 8026h. The Z80 loads and
	// stores words low byte first, so the four bytes arrive in address order.
	const uint8_t analogue_rest[4] = { 0x3f, 0, 0x3f, 0 };   // 680Ch-680Fh
	EXPECT_EQ(std::memcmp(st->ram + 0x8024, analogue_rest, 4), 0);
	// The same address 4000h now has two contents: the ASIC RAM still holds the sprite pixel from
	// the unlocked phase, while the 77h written after locking went to the main RAM. asic.ram is
	// indexed from 4000h, so pixel 0 is at index 0.
	EXPECT_EQ(st->asic.ram[0], 0x0a);
	EXPECT_EQ(st->ram[0x4000], 0x77);
	EXPECT_EQ(st->asic.locked, 1);
	EXPECT_NE(m->log().find("SYS: ASIC locked\n"), std::string::npos);
}

TEST(CpcPlusAsic, RomMappingPlacesACartridgePage)
{
	// pages 1-4 of 11h-14h; from RAM at E000h (the upper ROM off), each
	// ROM mapping value then a read of the window it names, then back to
	// page 0 at 0000h (locked: a mode write, page 0 stays at 0000h)
	const char *const body = R"(
        ld bc, 7f89h
        out (c), c
        ld hl, probe
        ld de, 0e000h
        ld bc, probe_end - probe
        ldir
        ld ix, locked
        ld iy, 8020h
        call 0e000h
        call unlock
        ld ix, cases
        ld iy, 8021h
next:   call 0e000h
        ld de, 4
        add ix, de
        inc iy
        ld a, (ix + 0)
        or a
        jr nz, next
        jp pass
; out (7Fxx) the value at IX, read the address at IX + 1 into (IY), then
; out (7Fxx) the value at IX + 3 (all taken first: the cartridge's
; 0000h may be gone in between)
probe:  ld b, 7fh
        ld l, (ix + 1)
        ld h, (ix + 2)
        ld e, (ix + 3)
        ld a, (ix + 0)
        out (c), a
        ld a, (hl)
        ld (iy + 0), a
        out (c), e
        ret
probe_end:
locked: db 0a9h
        dw 0000h
        db 89h
cases:  db 0a1h
        dw 0000h
        db 0a0h
        db 0aah
        dw 4000h
        db 0a0h
        db 0b3h
        dw 8000h
        db 0a0h
        db 0bch
        dw 0000h
        db 0a0h
        db 0
)";
	// The probe runs from E000h, outside the three windows that it switches. It also switches page
	// 0 back before its RET, because with a page at 8000h the return address on the stack at BFFxh
	// would be read from the cartridge. The result is stored while that page is still mapped, so
	// the write must reach the RAM beneath it.
	std::vector<chunk> chunks = { { "cb00", bytes_of(sys_assemble(ASM_Z80, cart_source(body))) } };
	// Pages 1 to 4 are filled with 11h to 14h, so one byte read from a window tells which page is
	// there.
	for (int page = 1; page <= 4; page++)
		chunks.push_back({ "cb0" + std::to_string(page), std::string(0x4000, char(0x10 + page)) });
	sys_setup how;
	how.media.push_back({ "cart", "pages.cpr", cpr(chunks) });
	sys_machine m("cpc6128p", how);
	ASSERT_EQ(run_to_status(m), 0);
	const uint8_t *ram = state(m)->ram;
	// F3h is the DI at the very start of cart_head, so reading it at 0000h proves that page 0 is
	// still mapped.
	EXPECT_EQ(ram[0x8020], 0xf3) << "locked, the value is a mode write: page 0 stays";
	// The low three bits of a mapping value give the page and the next two the window: A1h is page
	// 1 at 0000h, AAh page 2 at 4000h, B3h page 3 at 8000h, and BCh page 4 at 0000h with the
	// register page on.
	const uint8_t want[4] = { 0x11, 0x12, 0x13, 0x14 };
	for (int i = 0; i < 4; i++)
		EXPECT_EQ(ram[0x8021 + i], want[i]) << i;
}

TEST(CpcPlusAsic, RasterInterruptReplacesTheFiftyTwoLineOne)
{
	const struct
	{
		int line;
		int per_second_low, per_second_high;
	} cases[] = { { 0, 295, 305 }, { 100, 49, 51 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.line);
		auto m = boot_cart("gx4000", "        call unlock\n        ld a, " + std::to_string(c.line) +
		                                 "\n        ld (6800h), a\n        im 1\n        ei\n"
		                                 "        ld a, 81h\n        ld (8000h), a\nidle:   jr idle\n");
		// This program never calls pass. It reports 81h and idles, so run_to_status() would return
		// -1; a fixed number of frames and a check for 81h take its place.
		m->run_frames(10);
		ASSERT_EQ(state(*m)->ram[0x8000], 0x81);
		const uint8_t *ram = state(*m)->ram;
		// The interrupt handler in cart_head keeps this 16-bit count at 8010h. Taking the
		// difference leaves out the interrupts of the start-up frames.
		const int before = ram[0x8010] | ram[0x8011] << 8;
		m->run_seconds(1);
		const int count = (ram[0x8010] | ram[0x8011] << 8) - before;
		EXPECT_GE(count, c.per_second_low);
		EXPECT_LE(count, c.per_second_high);
	}
}

// Sprite pixels and colours of the tests: sprite n's pixel (r, c) is
// pen (c + r) & 15 of sprite n, and sprite pen p shows grey level p x 0x11.
const char *const sprite_setup = R"(
        call unlock
        ld hl, 4000h
        ld d, 0
spix:   ld a, l
        and 0fh
        ld e, a
        ld a, l
        rrca
        rrca
        rrca
        rrca
        add a, e
        and 0fh
        ld (hl), a
        inc hl
        ld a, h
        cp 43h
        jr nz, spix
        ld hl, 6422h
        ld b, 1
scol:   ld a, b
        rlca
        rlca
        rlca
        rlca
        or b
        ld (hl), a
        inc hl
        ld (hl), b
        inc hl
        inc b
        ld a, b
        cp 16
        jr nz, scol
)";

// Multiplying by 11h spreads a 4-bit level over 0 to 255, and 010101h copies it to the three
// colour channels: level 5 gives FF555555h, with the top byte opaque.
uint32_t grey(int level) { return 0xff000000u | uint32_t(level * 0x11) * 0x010101u; }

// Sets sprite n: X, Y and magnification.
std::string sprite_at(int n, int x, int y, int mag)
{
	char text[200];
	// The mask turns a negative position into its 16-bit two's complement, which the assembler can
	// take: X = -8 becomes 65528 (FFF8h). Sprite n's attributes start at 6000h + 8n, with Y two
	// bytes and the magnification four bytes further on. The code uses A and HL and expects the
	// register page to be mapped.
	std::snprintf(text, sizeof(text),
	              "        ld hl, %d\n        ld (%d), hl\n        ld hl, %d\n        ld (%d), hl\n"
	              "        ld a, %d\n        ld (%d), a\n",
	              x & 0xffff, 0x6000 + 8 * n, y & 0xffff, 0x6002 + 8 * n, mag, 0x6004 + 8 * n);
	return text;
}

TEST(CpcPlusAsic, SpritesMagnificationAndLeftEdge)
{
	// sprite 0 at X = -8 x1: its right 8 columns at 0-7; sprites 1 and 3
	// with magnification 04h (Y off) and 01h (X off) not drawn; sprite 2 x2
	// by x2 at (200, 50)
	auto m = boot_cart("gx4000", std::string(sprite_setup) + sprite_at(0, -8, 10, 0x05) + sprite_at(1, 100, 10, 0x04) +
	                                 sprite_at(2, 200, 50, 0x0a) + sprite_at(3, 400, 10, 0x01) + "        jp pass\n");
	ASSERT_EQ(run_to_status(*m), 0);
	// The status can change in the middle of a frame, so further frames run to get a picture drawn
	// entirely with the final registers.
	m->run_frames(2);
	const sys_picture frame = sys_frame(*m);
	ASSERT_EQ(frame.width, 640);
	ASSERT_EQ(frame.height, 200);
	const uint32_t black = grey(0);
	for (int r = 0; r < 16; r++)
		for (int x = 0; x < 16; x++)
		{
			// With X = -8 the picture's column x shows sprite column x + 8. Dot (0, 10) is pen 8;
			// dot (7, 11) is pen (7 + 8 + 1) & 15 = 0, which is transparent, so the black screen
			// shows there. From x = 8 on the sprite has ended.
			const int p = (x + 8 + r) & 15;
			EXPECT_EQ(frame.at(x, 10 + r), x < 8 && p != 0 ? grey(p) : black) << "sprite 0 at " << x << "," << 10 + r;
			EXPECT_EQ(frame.at(100 + x, 10 + r), black) << "sprite 1";
			EXPECT_EQ(frame.at(400 + x, 10 + r), black) << "sprite 3 (X off)";
		}
	for (int y = 0; y < 32; y++)
		for (int x = 0; x < 32; x++)
		{
			// Magnification 0Ah doubles both directions, so 16 x 16 pixels cover 32 x 32 dots and
			// halving a dot's offset gives its pixel: offset (5, 3) is pixel (2, 1), pen 3.
			const int p = ((x >> 1) + (y >> 1)) & 15;
			EXPECT_EQ(frame.at(200 + x, 50 + y), p != 0 ? grey(p) : black) << "sprite 2 at " << x << "," << y;
		}
}

TEST(CpcPlusAsic, DmaRepeatLoadLoopAndStop)
{
	// REPEAT 2, LOAD register 8 = 5, LOOP, STOP: three LOADs
	auto m = boot_cart("gx4000", R"(
        ld hl, 2002h
        ld (9000h), hl
        ld hl, 0805h
        ld (9002h), hl
        ld hl, 4001h
        ld (9004h), hl
        ld hl, 4020h
        ld (9006h), hl
        call unlock
        ld hl, 9000h
        ld (6c00h), hl
        xor a
        ld (6c02h), a
        ld a, 1
        ld (6c0fh), a
        ld b, 10
        call wait
        jp pass
)");
	// The wait of 10 x 256 loops takes about 10 ms, or some 160 lines of 64 microseconds. That is
	// far more than this short list needs, so the channel has stopped by the time the program
	// passes.
	ASSERT_EQ(run_to_status(*m), 0);
	const std::string log = m->log();
	// REPEAT 2 means two more passes after the first, hence three LOADs.
	EXPECT_EQ(count_of(log, "DMA 0: LOAD 8, 5\n"), 3u) << log;
	EXPECT_EQ(count_of(log, "DMA 0: LOOP (end)\n"), 1u);
	EXPECT_NE(log.find("DMA 0: STOP\n"), std::string::npos);
	EXPECT_EQ(state(*m)->asic.dma_control & 1, 0);
	// The chip returns the register that was last selected, so register 8 is selected before the
	// read. A 5 there shows that the LOAD reached the sound chip and not just the log.
	ay8910_address_w(state(*m)->ay, 0, 8);
	EXPECT_EQ(ay8910_r(state(*m)->ay, 0), 5);
}

TEST(CpcPlusAsic, DmaPauseCountsPrescaledLines)
{
	// channel 0: LOAD, PAUSE n, LOAD, STOP with prescaler p; channel 1 an
	// endless list of one line a step, so its log lines between the PAUSE
	// and the second LOAD count the HSYNCs: (n - 1) x (p + 1) + 1
	const struct
	{
		// PAUSE count, prescaler and expected lines. With n = 3 and p = 1 the formula gives 2 x 2
		// + 1 = 5. With n = 1 the prescaler drops out, so p = 5 still gives 1.
		int n, p, lines;
	} cases[] = { { 3, 1, 5 }, { 3, 0, 3 }, { 1, 5, 1 }, { 2, 3, 5 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.n) + " " + std::to_string(c.p));
		// Writing 3 to 6C0Fh starts both channels with one store, so channel 1 is already stepping
		// when channel 0 reaches its PAUSE. Channel 1's list repeats 4,095 times, far longer than
		// the wait.
		auto m = boot_cart("gx4000", R"(
        ld hl, 0801h
        ld (9000h), hl
        ld hl, 1000h + )" + std::to_string(c.n) + R"(
        ld (9002h), hl
        ld hl, 0802h
        ld (9004h), hl
        ld hl, 4020h
        ld (9006h), hl
        ld hl, 2fffh
        ld (9100h), hl
        ld hl, 0900h
        ld (9102h), hl
        ld hl, 4001h
        ld (9104h), hl
        call unlock
        ld hl, 9000h
        ld (6c00h), hl
        ld hl, 9100h
        ld (6c04h), hl
        ld a, )" + std::to_string(c.p) + R"(
        ld (6c02h), a
        ld a, 3
        ld (6c0fh), a
        ld b, 10
        call wait
        jp pass
)");
		ASSERT_EQ(run_to_status(*m), 0);
		const std::string log = m->log();
		const size_t pause = log.find("DMA 0: PAUSE " + std::to_string(c.n) + "\n");
		// Channel 0's two LOADs write different values, 1 before the pause and 2 after it, so this
		// text can match only the second one.
		const size_t load = log.find("DMA 0: LOAD 8, 2\n");
		ASSERT_NE(pause, std::string::npos);
		ASSERT_NE(load, std::string::npos);
		// Only the log between the two marks is counted. The lines that channel 1 logs before the
		// PAUSE or after the second LOAD must not enter the total.
		EXPECT_EQ(count_of(log.substr(pause, load - pause), "DMA 1: "), size_t(c.lines));
	}
}

TEST(CpcPlusAsic, WritingAChannelAddressStopsIt)
{
	// an endless list of LOADs; its address written again, then re-enabled
	auto m = boot_cart("gx4000", R"(
        ld hl, 2fffh
        ld (9000h), hl
        ld hl, 0807h
        ld (9002h), hl
        ld hl, 4001h
        ld (9004h), hl
        ld hl, 2fffh
        ld (9006h), hl
        ld hl, 4001h
        ld (9008h), hl
        call unlock
        ld hl, 9000h
        ld (6c00h), hl
        ld a, 1
        ld (6c0fh), a
        ld b, 10
        call wait
        ld a, 0
        ld (6c00h), a
        ld b, 10
        call wait
        ld a, 1
        ld (6c0fh), a
        ld b, 10
        call wait
        jp pass
)");
	ASSERT_EQ(run_to_status(*m), 0);
	const std::string log = m->log();
	// The log is cut at three marks: the first enable, the address write that should stop the
	// channel, and the second enable. The DMA steps between the marks are then counted.
	const size_t first_enable = log.find("ASIC: DMA status write - 01\n");
	// The search starts at the first enable because the set-up also writes the channel's address,
	// before enabling it.
	const size_t stopped = log.find("ASIC: DMA 0 address set to &9000\n", first_enable);
	// One character further on skips the first match. If that one was missing, the sum wraps to 0
	// and the search is harmless; the assertions below report the failure.
	const size_t again = log.find("ASIC: DMA status write - 01\n", first_enable + 1);
	ASSERT_NE(first_enable, std::string::npos);
	ASSERT_NE(stopped, std::string::npos);
	ASSERT_NE(again, std::string::npos);
	// Each pass of the list is a LOAD and a LOOP, so a wait of some 160 lines has room for many
	// more than ten. The loose bound keeps the test independent of exact timing.
	EXPECT_GT(count_of(log.substr(first_enable, stopped - first_enable), "DMA 0: LOAD 8, 7\n"), 10u);
	// The program writes the low address byte again with the value it already had. The channel
	// must stop all the same, so the write itself counts and not a change of address.
	EXPECT_EQ(count_of(log.substr(stopped, again - stopped), "DMA 0: LOAD"), 0u);
	EXPECT_GT(count_of(log.substr(again), "DMA 0: LOAD 8, 7\n"), 10u);
}

TEST(CpcPlusAsic, DmaInterruptAndItsAcknowledge)
{
	// a list of one INT + STOP, taken in IM 2 through vector (IVR & F8h) + 0;
	// with the DMA interrupt flag set the Z80's acknowledge leaves INT
	// asserted until the handler acknowledges the channel at 6C0Fh, with
	// the flag clear the acknowledge clears it
	for (const bool flag : { true, false })
	{
		SCOPED_TRACE(flag);
		// With I = 88h the IM 2 table is at 8800h: vector 0 fetches dmah from 8800h and vector 6
		// fetches other from 8806h. The table and the DMA list are written before the ASIC is
		// unlocked and interrupts are enabled, so no interrupt can find an empty entry. The value
		// for 6805h has its vector bits at zero and carries just the flag in bit 0.
		auto m = boot_cart("gx4000", std::string(R"(
        ld hl, 4030h
        ld (9000h), hl
        ld hl, dmah
        ld (8800h), hl
        ld hl, other
        ld (8806h), hl
        ld a, 88h
        ld i, a
        call unlock
        ld a, )") + (flag ? "1" : "0") + R"(
        ld (6805h), a
        ld hl, 9000h
        ld (6c00h), hl
        im 2
        ei
        ld a, 1
        ld (6c0fh), a
        ld b, 10
        call wait
        di
        ld a, (6c0fh)
        ld (8020h), a
        jp pass
; IM 2: vector 0 (DMA channel 0) counts and acknowledges the channel,
; vector 6 (the raster interrupts) returns
dmah:   push af
        push hl
        ld hl, (8010h)
        inc hl
        ld (8010h), hl
        ld a, 40h
        ld (6c0fh), a
        pop hl
        pop af
other:  ei
        reti
        jp pass
)");
		ASSERT_EQ(run_to_status(*m), 0);
		const amstrad_state *st = state(*m);
		const std::string log = m->log();
		EXPECT_EQ(count_of(log, "DMA 0: INT\n"), 1u);
		// With the flag set the line stays asserted after the Z80's acknowledge, so the handler
		// has to write 40h to 6C0Fh before its EI; otherwise it would be entered again and count
		// more than one. In IM 2 the head's handler at 38h is not used, so the counter at 8010h
		// belongs to dmah.
		EXPECT_EQ(st->ram[0x8010] | st->ram[0x8011] << 8, 1) << "one interrupt taken";
		EXPECT_EQ(log.find("IRQ: Not cleared, IRQ was called by DMA [0]\n") != std::string::npos, flag);
		EXPECT_NE(log.find("ASIC: DMA 0 IRQ acknowledge\n"), std::string::npos);
		EXPECT_EQ(st->ram[0x8020] & 0x40, 0) << "the channel's interrupt bit cleared";
	}
}

// The picture of a Plus screen of 40 x 25 characters at MA 3000h, mode 1
// or 2, from the rules: the split screen (line 6801h, address 6802h), the
// soft scroll (6804h: dots of border, lines added to RA), then the
// sprites, 15 first, none magnified in Y but the test's x2 by x2 ones.
sys_picture plus_picture(const uint8_t *ram, const uint8_t *asic, int mode)
{
	// A colour is two bytes, low byte first: blue in bits 0-3, red in bits 4-7, green in bits
	// 8-11. The word 0F00h gives pure green and 00F0h pure red. Offsets count from 4000h, so 2400h
	// is the register at 6400h.
	const auto rgb = [asic](int offset) -> uint32_t {
		const int v = asic[offset] | asic[offset + 1] << 8;
		return uint32_t((v >> 4) & 15) * 0x11 << 16 | uint32_t((v >> 8) & 15) * 0x11 << 8 | uint32_t(v & 15) * 0x11;
	};
	// Unlike the colours and sprite positions, the split address has its high byte first: 10h at
	// 6802h and 00h at 6803h mean MA 1000h.
	const int split = asic[0x2801], split_addr = asic[0x2802] << 8 | asic[0x2803];
	// The low four bits move the picture right by dots and bits 4-6 move it up by lines: 23h is 3
	// dots and 2 lines.
	const int shift = asic[0x2804] & 15, lines = (asic[0x2804] >> 4) & 7;
	return sys_computed_picture(640, 200, [=](int x, int y) -> uint32_t {
		// Sprite 0 is tried first and the first pixel that is not transparent wins. This gives the
		// same result as drawing sprite 15 first and sprite 0 last, on top.
		for (int n = 0; n < 16; n++)
		{
			const uint8_t *attr = asic + 0x2000 + 8 * n;
			const int xm = (attr[4] >> 2) & 3, ym = attr[4] & 3;
			if (xm == 0 || ym == 0)
				continue;
			// Positions are signed 16-bit values, so a sprite can start left of or above the
			// picture.
			const int sx = int16_t(attr[0] | attr[1] << 8), sy = int16_t(attr[2] | attr[3] << 8);
			// Magnifications 1, 2 and 3 give sizes of 16, 32 and 64 dots. Zero was skipped above,
			// since it hides the sprite and would make the shift count negative.
			const int w = 16 << (xm - 1), h = 16 << (ym - 1);
			if (x < sx || x >= sx + w || y < sy || y >= sy + h)
				continue;
			// A sprite has 256 bytes, 16 to a row, one pixel a byte. Shifting the offset by the
			// magnification less one undoes the enlargement.
			const int p = asic[0x100 * n + 16 * ((y - sy) >> (ym - 1)) + ((x - sx) >> (xm - 1))] & 15;
			// Pen 0 is transparent, so the loop goes on to the sprites below. Its colour slot at
			// 2420h holds the border colour instead, which the soft scroll uses further down.
			if (p != 0)
				return rgb(0x2420 + 2 * p);
		}
		if (x < shift)
			return rgb(0x2420);
		const int dx = x - shift;
		int ma = 0x3000 + 40 * (y >> 3);
		if (split != 0 && y >= split)
			ma += split_addr - (0x3000 + 40 * (split >> 3));
		int r = (y & 7) + lines;
		if (r >= 8)
			ma += 40;
		const int m = (ma + dx / 16) & 0xffff;
		// The CPC's screen addressing: the character line goes to address bits 11-13, MA bits 0-9
		// to bits 1-10, and MA bits 12-13 to bits 14-15. MA 3000h is therefore RAM C000h, and MA
		// 1000h is 4000h.
		const int a = ((r & 7) << 11) | ((m & 0x3ff) << 1) | ((m & 0x3000) << 2);
		// A character is 16 dots wide and takes two bytes, so dots 8 to 15 come from the second
		// byte.
		const uint8_t b = ram[(a + ((dx / 8) & 1)) & 0xffff];
		int pen;
		if (mode == 2)
			pen = (b >> (7 - (dx & 7))) & 1;
		else
		{
			// In mode 1 a pixel is two dots wide and a byte holds four. Pixel k takes its low pen
			// bit from bit 7 - k and its high one from bit 3 - k, so F0h is four pixels of pen 1
			// and 0Fh four of pen 2.
			const int k = (dx / 2) & 3;
			pen = ((b >> (7 - k)) & 1) | (((b >> (3 - k)) & 1) << 1);
		}
		return rgb(0x2400 + 2 * pen);
	});
}

// Fills the two screens with solid pens, F0h at C000h and 0Fh at 4000h. It must come before
// sprite_setup: once that has mapped the register page over 4000h-7FFFh, the second fill would go
// to the ASIC instead of the RAM.
const char *const split_body = R"(
        ld hl, 0c000h
        ld de, 0c001h
        ld bc, 3fffh
        ld (hl), 0f0h
        ldir
        ld hl, 4000h
        ld de, 4001h
        ld bc, 3fffh
        ld (hl), 0fh
        ldir
)";
const char *const split_asic = R"(
        ld hl, 0f00h
        ld (6402h), hl
        ld hl, 0f0h
        ld (6404h), hl
        ld a, 100
        ld (6801h), a
        ld a, 10h
        ld (6802h), a
        xor a
        ld (6803h), a
)";

TEST(CpcPlusAsic, GxCartridgeDrawsSpritesOverASplitScreen)
{
	const std::vector<uint8_t> page0 = sys_assemble(
	    ASM_Z80, cart_source(std::string(split_body) + sprite_setup + split_asic + sprite_at(0, 300, 90, 0x0a) + "        jp pass\n"));
	temp_dir dir;
	ASSERT_TRUE(dir.write("split.cpr", cpr({ { "cb00", bytes_of(page0) } })));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "gx4000 -rompath . -cart split.cpr -video none -nosound "
	                                            "-seconds_to_run 2",
	                                            &status);
	ASSERT_EQ(status, 0) << out;
	sys_picture got;
	got.pixels = read_png_pixels(dir.path() + "/snap/gx4000/final.png", &got.width);
	// The height follows from the pixel count. A width of 0 would divide by zero here, so it gives
	// height 0 and the comparison reports the mismatch.
	got.height = got.width != 0 ? int(got.pixels.size() / size_t(got.width)) : 0;

	// the same cartridge in a machine of the test gives the RAM and ASIC RAM
	sys_setup how;
	how.media.push_back({ "cart", "split.cpr", cpr({ { "cb00", bytes_of(page0) } }) });
	sys_machine m("gx4000", how);
	ASSERT_EQ(run_to_status(m), 0);
	EXPECT_EQ(sys_picture_difference(got, plus_picture(state(m)->ram, state(m)->asic.ram, 1)), "");
}

TEST(CpcPlusAsic, SoftScrollShiftsDotsAndLines)
{
	// mode 2, every screen byte its address's low byte, border dark blue:
	// 3 dots of border and 2 lines down the character rows
	for (const int sscr : { 0x23, 0x0f, 0x70 })
	{
		SCOPED_TRACE(sscr);
		// The fill stops when HL wraps from FFFFh to 0000h and H becomes zero. As neighbouring
		// bytes differ, a shift by one dot, byte or row changes the picture. 8Ah selects mode 2.
		// Both the fill and the mode are done before unlock maps the register page.
		auto m = boot_cart("gx4000", R"(
        ld hl, 0c000h
fill:   ld (hl), l
        inc hl
        ld a, h
        or a
        jr nz, fill
        ld bc, 7f8ah
        out (c), c
        call unlock
        ld hl, 0fffh
        ld (6402h), hl
        ld hl, 0004h
        ld (6420h), hl
        ld a, )" + std::to_string(sscr) + R"(
        ld (6804h), a
        jp pass
)");
		ASSERT_EQ(run_to_status(*m), 0);
		// The registers are written at some point within a frame, so complete frames are run with
		// the new scroll value before the picture is compared.
		m->run_frames(2);
		EXPECT_EQ(sys_picture_difference(sys_frame(*m), plus_picture(state(*m)->ram, state(*m)->asic.ram, 2)), "");
	}
}

TEST(CpcPlusAsic, RowsWiderThanTheBitmapAreClipped)
{
	// 80 columns (1,280 dots) with a soft scroll of 15 into a 1,024-dot row:
	// the row below is untouched
	auto m = boot_cart("gx4000", "        call unlock\n        jp pass\n");
	ASSERT_EQ(run_to_status(*m), 0);
	amstrad_state *st = state(*m);
	// The scroll value is put straight into the ASIC's RAM, since the row functions are called
	// here directly and not through a running frame.
	st->asic.ram[0x2804] = 0x0f;
	// The bitmap has two rows. Row 0 is drawn into, and row 1 is filled with a marker value that
	// shows whether the drawing ran on past dot 1,023.
	bitmap_t *bitmap = bitmap_create(1024, 2, BITMAP_FORMAT_INDEXED16);
	for (int x = 0; x < 1024; x++)
		*bitmap_addr16(bitmap, 1, x) = 0x0123;
	for (const amstrad_row_func row : { amstrad_plus_update_row_mode0, amstrad_plus_update_row_mode2 })
		row(st->crtc, bitmap, nullptr, 0x3000, 0, 0, 80, -1, nullptr);
	// Sets every pixel of the 16 sprites to pen 1, because transparent pixels might not be written
	// and would then prove nothing.
	std::memset(st->asic.ram, 1, 0x1000);
	for (int n = 0; n < 16; n++)
		st->asic.ram[0x2000 + 8 * n + 4] = 0x0f;   // x4 at X = 0: 64 dots, over 40 columns
	amstrad_plus_update_row(st->crtc, bitmap, nullptr, 0x3000, 0, 0, 80, -1, nullptr);
	// Counting the dots that kept their marker gives one result for the whole row, and a failure
	// shows how many were overwritten.
	int untouched = 0;
	for (int x = 0; x < 1024; x++)
		untouched += *bitmap_addr16(bitmap, 1, x) == 0x0123;
	EXPECT_EQ(untouched, 1024);
	bitmap_destroy(bitmap);
}

/* ----- cartridge images ----- */

struct CpcCartImage : ::testing::Test
{
	std::unique_ptr<sys_machine> m;
	// Room for 32 pages of 16 KB. FFh marks what a load has not touched, which can then be told
	// from the zeros that fill the rest of a short chunk's page. The buffer keeps its contents
	// between loads, so a test with several loads refills it itself.
	std::vector<uint8_t> dest = std::vector<uint8_t>(0x80000, 0xff);

	// The loader is called directly with the test's own buffers. The machine supplies the log and
	// is not run.
	void SetUp() override { m = boot_cart("gx4000", "        jp pass\n"); }
	// Loads a copy of the file in a buffer of its own length.
	int load(const std::string &file, bool from_list = false)
	{
		// Messages from booting or from an earlier load could otherwise satisfy a test's search of
		// the log.
		m->clear_log();
		// The copy has exactly the length of the file, so a read past its end leaves the
		// allocation and a memory checker can catch it.
		const std::vector<uint8_t> data(file.begin(), file.end());
		// The data pointer of an empty vector may or may not be null, so the empty file is passed
		// as a definite null with length 0.
		return amstrad_cpr_load_data(data.empty() ? nullptr : data.data(), data.size(), from_list, dest.data(),
		                             dest.size());
	}
	// True if the page starts with head and holds rest in all its remaining bytes. The head must
	// not be longer than a page, or the comparison would run into the next one.
	bool page_is(int page, const std::string &head, uint8_t rest)
	{
		const uint8_t *p = dest.data() + 0x4000 * page;
		if (std::memcmp(p, head.data(), head.size()) != 0)
			return false;
		for (size_t i = head.size(); i < 0x4000; i++)
			if (p[i] != rest)
				return false;
		return true;
	}
};

TEST_F(CpcCartImage, ChunksInAnyOrderFillTheirPages)
{
	// Between the good chunks are one of 4000h + 13 bytes, one with an unknown id and one for page
	// 32, the first past the buffer. The "cb05" after them shows that the loader goes on past all
	// three.
	const std::string file = cpr({ { "cb02", "two" },
	                               { "cb00", std::string(0x4000, 'a') + "past the page" },
	                               { "junk", "skipped" },
	                               { "cb32", "not a page" },
	                               { "cb05", "five" } });
	ASSERT_EQ(load(file), 0) << m->log();
	// The 13 bytes past the page are dropped. Page 1 has no chunk, and its FFh in the next check
	// shows that they did not spill over.
	EXPECT_TRUE(page_is(0, std::string(0x4000, 'a'), 0));
	EXPECT_TRUE(page_is(1, "", 0xff));
	EXPECT_TRUE(page_is(2, "two", 0));
	EXPECT_TRUE(page_is(5, "five", 0));
	for (int page = 6; page < 32; page++)
		EXPECT_TRUE(page_is(page, "", 0xff)) << page;
	const std::string log = m->log();
	EXPECT_NE(log.find("CPR: Loaded 16384-byte chunk into RAM block 0\n"), std::string::npos) << log;
	EXPECT_NE(log.find("CPR: Unknown chunk 'junk', skipping 7 bytes\n"), std::string::npos);
	EXPECT_NE(log.find("CPR: Loading chunk into RAM block 32 ['cb32']\n"), std::string::npos);
	// The line announcing the chunk ends in ['cb32'], so this text with its line end could come
	// only from a message that the chunk was loaded.
	EXPECT_EQ(log.find("RAM block 32\n"), std::string::npos);
}

TEST_F(CpcCartImage, RawFilesLoadWholePages)
{
	// A file without a RIFF header is taken as plain 16 KB blocks from page 0 up; here they are
	// filled with '0', '1' and '2'.
	std::string raw;
	for (int page = 0; page < 3; page++)
		raw += std::string(0x4000, char('0' + page));
	ASSERT_EQ(load(raw), 0);
	for (int page = 0; page < 3; page++)
		EXPECT_TRUE(page_is(page, std::string(0x4000, char('0' + page)), 0xff));
	EXPECT_TRUE(page_is(3, "", 0xff));
}

TEST_F(CpcCartImage, BadFilesAreRefusedWithinTheirBuffers)
{
	// The file is 24 bytes: the RIFF length at offset 4, "AMS!" at 8, the chunk id at 12, its
	// length at 16 and its data at 20. The edits below change single bytes at these offsets.
	const std::string good = cpr({ { "cb00", "page" } });
	std::string riff0 = good, riff3 = good, riff_past = good;
	riff0[4] = 0, riff0[5] = riff0[6] = riff0[7] = 0;
	riff3[4] = 3, riff3[5] = riff3[6] = riff3[7] = 0;
	// The true length is 24 - 8 = 16. This makes it 17, one byte more than the file holds.
	riff_past[4] = char(good.size() - 8 + 1);
	std::string not_ams = good;
	not_ams[8] = 'X';
	// a chunk longer than the RIFF data says
	std::string long_chunk = good;
	// The chunk now claims 64 bytes while the RIFF data has 4 left. The RIFF length itself stays
	// right, so it is the chunk check that must refuse the file.
	long_chunk[16] = char(0x40);
	const struct
	{
		const char *what;
		std::string file;
		bool        from_list;
		const char *message;
		// A raw file is copied block by block, so the whole blocks ahead of the fault are already
		// in the buffer when the load is refused.
		int         pages_loaded;   // pages of '0'/'1' raw blocks copied
	} cases[] = {
		{ "RIFF from a software list", good, true, "Gamelist cart in RIFF format\n", 0 },
		{ "not AMS!", not_ams, false, "CPR: not an Amstrad CPC cartridge image\n", 0 },
		{ "cut in the RIFF header", good.substr(0, 10), false, "CPR: the file ends inside the RIFF header", 0 },
		{ "RIFF length 0", riff0, false, "CPR: RIFF length 0 is shorter than the form type\n", 0 },
		{ "RIFF length 3", riff3, false, "CPR: RIFF length 3 is shorter than the form type\n", 0 },
		{ "RIFF length past the file", riff_past, false, "runs past the end of the", 0 },
		{ "cut in a chunk header", good.substr(0, 16), false, "runs past the end of the", 0 },
		{ "chunk past the RIFF data", long_chunk, false, "CPR: chunk 'cb00' of 64 bytes runs past the RIFF data\n", 0 },
		{ "raw of 0 bytes", "", false, "BIN: the cartridge file is empty\n", 0 },
		{ "raw of 16 KB + 1", std::string(0x4000, '0') + "1", false,
		  "BIN: block 1 loaded is smaller than 16kB in size\n", 1 },
		{ "raw of 40,000 bytes", std::string(0x4000, '0') + std::string(0x4000, '1') + std::string(40000 - 0x8000, '2'),
		  false, "BIN: block 2 loaded is smaller than 16kB in size\n", 2 },
		{ "raw of 600 KB", std::string(0x4000, '0') + std::string(0x4000, '1') + std::string(600 * 1024 - 0x8000, '2'),
		  false, "more than the 524288-byte cartridge space holds", 2 },
	};
	// The 600 KB case has to stay last, because the check after the loop reads what it left in
	// dest.
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		std::fill(dest.begin(), dest.end(), 0xff);
		EXPECT_EQ(load(c.file, c.from_list), 1);
		EXPECT_NE(m->log().find(c.message), std::string::npos) << m->log();
		for (int page = 0; page < c.pages_loaded; page++)
			EXPECT_TRUE(page_is(page, std::string(0x4000, char('0' + page)), 0xff)) << page;
		if (c.pages_loaded == 0)
		{
			EXPECT_TRUE(page_is(0, "", 0xff));
		}
	}
	// the 600 KB file fills all 32 pages and no more
	EXPECT_TRUE(page_is(31, std::string(0x4000, '2'), 0xff));
}

TEST(CpcPlusCart, SysrunBootsBothSystemsFromACartridge)
{
	temp_dir dir;
	const std::vector<uint8_t> page0 = sys_assemble(ASM_Z80, cart_source("        jp pass\n"));
	ASSERT_TRUE(dir.write("pass.cpr", cpr({ { "cb00", bytes_of(page0) } })));
	for (const char *system : { "cpc6128p", "gx4000" })
	{
		SCOPED_TRACE(system);
		int status = 0;
		// The tool's error output is merged into the captured text, so a failing run shows its
		// messages in the test's report.
		const std::string out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH "' " + system +
		                                            " -rompath . -cart pass.cpr -status 8000 2>&1",
		                                            &status);
		EXPECT_EQ(status, 0) << out;
		EXPECT_NE(out.find("sysrun: passed after "), std::string::npos) << out;
	}
}

/* ----- snapshots ----- */

// The CPC6128's lower ROM of the snapshot and Multiface tests: a loop in
// RAM at 8100h counting at 8010h, copied there first.
const char *const cpc_rom = R"(
        org 0
        di
        ld sp, 0bff0h
        ld hl, loop
        ld de, 8100h
        ld bc, loopend - loop
        ldir
        jp 8100h
loop:   ld hl, (8010h)
        inc hl
        ld (8010h), hl
        jr loop
loopend:
        ds 0c98h - $, 0
        jp 8300h
)";

std::unique_ptr<sys_machine> boot_cpc(const std::string &multiface_rom = "",
                                      const std::vector<sys_setup::medium> &media = {})
{
	sys_setup how;
	std::vector<uint8_t> rom = sys_assemble(ASM_Z80, cpc_rom);
	// Padding with zeros brings the image to the ROM's full 32 KB; the assembled code ends shortly
	// after 0C98h.
	rom.resize(0x8000, 0);
	how.roms["cpc6128.rom"] = rom;
	how.roms["cpcados.rom"] = std::vector<uint8_t>(0x4000, 0xc9);
	// The Multiface ROM is supplied only to the tests that pass one.
	if (!multiface_rom.empty())
		how.roms["multface.rom"] = sys_assemble(ASM_Z80, multiface_rom);
	how.media = media;
	return std::unique_ptr<sys_machine>(new sys_machine("cpc6128", how));
}

// A snapshot: registers, gate array, CRTC, PPI and sound chip of a test,
// then a dump of dump_kb (0x100 + 64 or 128 KB) of a pattern.
std::vector<uint8_t> sna(int dump_kb_field, size_t dump_bytes, uint8_t mode_byte = 0x01)
{
	// The size in the header and the real number of dump bytes are separate parameters, so a test
	// can build a file that promises more than it holds.
	std::vector<uint8_t> f(0x100 + dump_bytes, 0);
	std::memcpy(f.data(), "MV - SNA", 8);
	f[0x10] = 3;   // a later version: its extra fields are not used
	const uint16_t regs[] = { 0x1122, 0x3344, 0x5566, 0x7788 };   // AF BC DE HL
	// Each pair is stored low byte first: AF = 1122h puts 22h at 11h and 11h at 12h.
	for (int i = 0; i < 4; i++)
		f[0x11 + 2 * i] = uint8_t(regs[i]), f[0x12 + 2 * i] = uint8_t(regs[i] >> 8);
	f[0x19] = 0x12, f[0x1a] = 0x3f, f[0x1b] = 0, f[0x1c] = 1;
	f[0x1d] = 0xaa, f[0x1e] = 0xbb, f[0x1f] = 0xcc, f[0x20] = 0xdd;   // IX BBAA, IY DDCC
	f[0x21] = 0xf0, f[0x22] = 0xbf;   // SP BFF0
	f[0x23] = 0x00, f[0x24] = 0x81;   // PC 8100
	f[0x25] = 1;
	f[0x26] = 0x99, f[0x27] = 0x88;   // AF'
	for (int i = 0; i < 17; i++)
		f[0x2f + i] = uint8_t((i * 3) | 0xe0);   // colours, high bits ignored
	f[0x2e] = 0x05;
	f[0x40] = mode_byte;
	f[0x41] = 0x00;
	const uint8_t crtc[18] = { 63, 40, 46, 0x8e, 38, 0, 25, 30, 0, 7, 0, 0, 0x30, 0x20, 0, 0, 0, 0 };
	std::memcpy(&f[0x43], crtc, 18);
	f[0x42] = 12;
	f[0x55] = 7;
	f[0x59] = 0x82, f[0x56] = 0x0e, f[0x58] = 0x0a;
	for (int r = 0; r < 16; r++)
		f[0x5b + r] = uint8_t(r == 7 ? 0x3f : r);
	f[0x5a] = 14;
	f[0x6b] = uint8_t(dump_kb_field), f[0x6c] = uint8_t(dump_kb_field >> 8);
	// Each 16 KB bank is filled with its number times 10h plus 1: bank 3 holds 31h and bank 7
	// holds 71h, so one byte tells which bank was loaded where.
	for (size_t i = 0; i < dump_bytes; i++)
		f[0x100 + i] = uint8_t((i >> 14) * 0x10 + 1);
	// the counting loop at 8100h
	const uint8_t loop[] = { 0x2a, 0x10, 0x80, 0x23, 0x22, 0x10, 0x80, 0x18, 0xf7 };
	// A shorter dump ends before or just after the loop's place, and copying it there could write
	// past the end of the vector.
	if (dump_bytes >= 0x8200)
		std::memcpy(&f[0x100 + 0x8100], loop, sizeof(loop));
	return f;
}

// The first n bytes, for files cut short. n must not exceed the length of v.
std::vector<uint8_t> head(const std::vector<uint8_t> &v, size_t n) { return std::vector<uint8_t>(v.begin(), v.begin() + ptrdiff_t(n)); }


TEST(CpcSnapshot, RestoresRegistersChipsAndRam)
{
	auto m = boot_cpc();
	m->run_frames(2);
	amstrad_state *st = state(*m);
	// A value other than zero, so that the reset by the snapshot can be seen.
	st->line_counter = 40;
	const std::vector<uint8_t> f = sna(128, 0x20000, 0x1d);
	ASSERT_EQ(amstrad_sna_apply(*m, f.data(), f.size()), 0) << m->log();
	const struct
	{
		int      index;
		uint32_t value;
	} regs[] = { { Z80_AF, 0x1122 }, { Z80_BC, 0x3344 }, { Z80_DE, 0x5566 }, { Z80_HL, 0x7788 }, { Z80_R, 0x12 },
		         { Z80_I, 0x3f },    { Z80_IFF1, 0 },     { Z80_IFF2, 1 },     { Z80_IX, 0xbbaa }, { Z80_IY, 0xddcc },
		         { Z80_SP, 0xbff0 }, { Z80_PC, 0x8100 },  { Z80_IM, 1 },       { Z80_AF2, 0x8899 } };
	// Compared before the machine runs again, since R and PC change with the next instruction.
	for (const auto &r : regs)
		EXPECT_EQ(reg(*m, r.index), r.value) << r.index;
	for (int i = 0; i < 17; i++)
		EXPECT_EQ(st->pen_table[i], (i * 3) & 0x1f) << i;
	EXPECT_EQ(st->pen_selected, 5);
	// The snapshot's 1Dh comes back with bit 7 set, the form in which the gate array receives a
	// mode write.
	EXPECT_EQ(st->mode_rom, 0x9d);
	EXPECT_EQ(st->line_counter, 0) << "mode byte 1Dh resets the interrupt counter";
	EXPECT_EQ(st->upper_rom, 7);
	// Register 12 is read without selecting it first, which checks the restored selection (0Ch)
	// and the value together.
	EXPECT_EQ(mc6845_register_r(st->crtc, 0), 0x30) << "register 12 selected";
	mc6845_address_w(st->crtc, 0, 13);
	EXPECT_EQ(mc6845_register_r(st->crtc, 0), 0x20);
	EXPECT_EQ(st->ppi_a_latch, 0x0e);
	EXPECT_EQ(st->ppi_c, 0x0a);
	for (int r : { 0, 7, 13 })
	{
		ay8910_address_w(st->ay, 0, uint8_t(r));
		EXPECT_EQ(ay8910_r(st->ay, 0), r == 7 ? 0x3f : r) << r;
	}
	EXPECT_EQ(st->ram[0x0000], 0x01);
	// The last byte of the 128 KB is in bank 7, so 71h shows that the whole dump was loaded.
	EXPECT_EQ(st->ram[0x1ffff], 0x71);
	// and it runs on from the PC
	const uint16_t before = uint16_t(st->ram[0x8010] | st->ram[0x8011] << 8);
	m->run_frames(1);
	EXPECT_NE(uint16_t(st->ram[0x8010] | st->ram[0x8011] << 8), before);
}

TEST(CpcSnapshot, DumpSizeOtherThan128LoadsSixtyFourKilobytes)
{
	for (int kb : { 64, 0, 100 })
	{
		SCOPED_TRACE(kb);
		auto m = boot_cpc();
		m->run_frames(1);
		amstrad_state *st = state(*m);
		// Marks the upper 64 KB. The file holds 128 KB in all three cases, so only the size field
		// can decide whether this part is overwritten.
		std::memset(st->ram + 0x10000, 0x5a, 0x10000);
		const std::vector<uint8_t> f = sna(kb, 0x20000);
		ASSERT_EQ(amstrad_sna_apply(*m, f.data(), f.size()), 0);
		EXPECT_EQ(st->ram[0xffff], 0x31);
		EXPECT_EQ(st->ram[0x10000], 0x5a);
	}
}

TEST(CpcSnapshot, BadFilesAreRefusedWithinTheirBuffers)
{
	auto m = boot_cpc();
	m->run_frames(1);
	amstrad_state *st = state(*m);
	// Complete except for one letter of the signature, so nothing but the signature can be the
	// reason for refusing it.
	std::vector<uint8_t> wrong = sna(64, 0x10000);
	wrong[3] = 'X';
	const struct
	{
		const char *         what;
		std::vector<uint8_t> file;
		const char *         message;
	} cases[] = {
		{ "7 bytes", head(sna(64, 0), 7), "shorter than its signature" },
		{ "wrong signature", wrong, "not a CPC snapshot" },
		{ "cut in the header", head(sna(64, 0), 0x80), "the file ends inside its 256-byte header" },
		// a dump cut short is refused whole: neither RAM nor registers change
		{ "cut in the dump", sna(128, 1000), "the file holds 1000 of the dump's 131072 bytes" },
		{ "64 KB dump cut short", sna(64, 0xffff), "the file holds 65535 of the dump's 65536 bytes" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		// Refilled for each case, as no byte of the sna() pattern is 5Ah. This also wipes out the
		// loop the CPU was in, which does no harm because the machine is not run again.
		std::memset(st->ram, 0x5a, st->ram_size);
		m->clear_log();
		const uint32_t pc = reg(*m, Z80_PC);
		const uint32_t sp = reg(*m, Z80_SP);
		EXPECT_EQ(amstrad_sna_apply(*m, c.file.data(), c.file.size()), 1);
		EXPECT_NE(m->log().find(c.message), std::string::npos) << m->log();
		EXPECT_EQ(st->ram[0], 0x5a);
		EXPECT_EQ(reg(*m, Z80_PC), pc);
		EXPECT_EQ(reg(*m, Z80_SP), sp);
	}
}

TEST(CpcSnapshot, LargerDumpThanTheRamCopiesWhatItHolds)
{
	// the GX4000's 64 KB take the first half of a 128 KB dump
	auto m = boot_cart("gx4000", "        jp pass\n");
	ASSERT_EQ(run_to_status(*m), 0);
	amstrad_state *st = state(*m);
	ASSERT_EQ(st->ram_size, 0x10000u);
	m->clear_log();
	const std::vector<uint8_t> f = sna(128, 0x20000);
	EXPECT_EQ(amstrad_sna_apply(*m, f.data(), f.size()), 0);
	EXPECT_NE(m->log().find("SNA: the 128 KB dump is larger than the 64 KB of RAM; only 64 KB loaded\n"),
	          std::string::npos)
	    << m->log();
	EXPECT_EQ(st->ram[0xffff], 0x31);
}

TEST(CpcSnapshot, LoadsThroughTheSnapshotDevice)
{
	const std::vector<uint8_t> f = sna(64, 0x10000);
	auto m = boot_cpc("", { { "snapshot", "test.sna", bytes_of(f) } });
	m->run_frames(5);
	EXPECT_EQ(state(*m)->ram[0x0000], 0x01);
	EXPECT_GE(reg(*m, Z80_PC), 0x8100u);
	// The counting loop takes nine bytes, 8100h to 8108h, so a PC in that range shows that the
	// snapshot's program is running.
	EXPECT_LT(reg(*m, Z80_PC), 0x8109u);
}

/* ----- the Multiface Two ----- */

// Multiface ROM: at the NMI through RAM to 0164h (visible), stores 1 at
// 3F00h, then through RAM pages itself out and returns by 0C98h.
// The CPC's 0C98h jumps to 8300h, which tries to page it in again and
// returns to the loop.
const char *const multiface_rom = R"(
        org 0
        ds 66h, 0
        jp 8200h
        ds 164h - $, 0
        ld a, 1
        ld (3f00h), a
        jp 8203h
        ds 2000h - $, 0
)";

// In RAM: 8200h JP 0164h; 8203h OUT (FEEAh), JP 0C98h; 8300h OUT (FEE8h), RETN.
void multiface_helpers(uint8_t *ram)
{
	// These steps have to run from RAM: the OUT to FEEAh removes the Multiface ROM, and code
	// running from that ROM would vanish under the CPU. The jump to 0C98h then enters the CPC's
	// own ROM.
	const uint8_t at8200[] = { 0xc3, 0x64, 0x01, 0x01, 0xea, 0xfe, 0xed, 0x49, 0xc3, 0x98, 0x0c };
	// The RETN takes the address that the NMI pushed, so the CPC goes on in its loop at 8100h.
	const uint8_t at8300[] = { 0x01, 0xe8, 0xfe, 0xed, 0x49, 0xed, 0x45 };
	std::memcpy(ram + 0x8200, at8200, sizeof(at8200));
	std::memcpy(ram + 0x8300, at8300, sizeof(at8300));
}

void set_multiface(sys_machine &m, bool on)
{
	const input_field_config *field = input_field_by_tag_and_mask(m->portlist, "multiface", 1);
	// A fatal assertion in a helper leaves only the helper, so the test itself would carry on with
	// the setting unchanged.
	ASSERT_NE(field, nullptr);
	input_field_user_settings settings;
	input_field_get_user_settings(field, &settings);
	settings.value = on ? 1 : 0;
	input_field_set_user_settings(field, &settings);
	// Without this the ports would pick up the new setting only with the next frame, while a test
	// may write to the Multiface's ports at once.
	input_port_frame_update(m);
}

// Presses the stop button for a frame.
void press_stop(sys_machine &m)
{
	m.press(ITEM_ID_F1);
	m.run_frames(2);
	// The release is run as well, so that a second press in the same test starts from a released
	// key.
	m.press(ITEM_ID_F1, false);
	m.run_frames(2);
}

TEST(CpcMultiface, OffTheButtonAndPortsDoNothing)
{
	auto m = boot_cpc(multiface_rom);
	m->run_frames(2);
	amstrad_state *st = state(*m);
	const int flags = st->multiface_flags;
	press_stop(*m);
	EXPECT_EQ(st->multiface_flags, flags);
	multiface_io_write(*m, 0x7f00, 0x10);
	multiface_io_write(*m, 0xfee8, 0);
	// With the switch off, neither the gate array write nor the one to FEE8h may leave a copy in
	// the Multiface's RAM, so all 8 KB must still be zero.
	const std::vector<uint8_t> zero(0x2000, 0);
	ASSERT_NE(st->multiface_ram, nullptr);
	EXPECT_EQ(std::memcmp(st->multiface_ram, zero.data(), zero.size()), 0);
}

TEST(CpcMultiface, StopPagesInAndTheReturnHidesIt)
{
	auto m = boot_cpc(multiface_rom);
	m->run_frames(2);
	amstrad_state *st = state(*m);
	set_multiface(*m, true);
	// Must be in place before the button is pressed, as the NMI routine jumps to 8200h straight
	// away.
	multiface_helpers(st->ram);
	const uint8_t mf_first = memory_region_base(*m, "maincpu")[0x1c000];
	press_stop(*m);
	m->run_frames(2);
	// The Multiface's RAM is seen from 2000h, so the program's store to 3F00h is at offset 1F00h.
	EXPECT_EQ(st->multiface_ram[0x1f00], 1) << "the Multiface ran to 0164h";
	EXPECT_EQ(st->multiface_flags & 7, 0) << "left through 0C98h, paged out";
	// the OUT to FEE8h after the return does not page it in
	address_space *space = m->program();
	// The check of address 0000h proves something only if the two ROMs differ there: the CPC's
	// starts with DI (F3h), the Multiface's with a zero.
	ASSERT_NE(mf_first, 0xf3);
	EXPECT_EQ(memory_read_byte_8le(space, 0x0000), 0xf3) << "the CPC's ROM, not the Multiface's";
	const uint16_t count = uint16_t(st->ram[0x8010] | st->ram[0x8011] << 8);
	m->run_frames(1);
	EXPECT_NE(uint16_t(st->ram[0x8010] | st->ram[0x8011] << 8), count) << "back in the loop";
	// the next press stops it again
	st->multiface_ram[0x1f00] = 0;
	press_stop(*m);
	m->run_frames(2);
	EXPECT_EQ(st->multiface_ram[0x1f00], 1);
}

TEST(CpcMultiface, KeepsCopiesOfTheWriteOnlyPorts)
{
	auto m = boot_cpc(multiface_rom);
	m->run_frames(1);
	amstrad_state *st = state(*m);
	set_multiface(*m, true);
	// The writes go through the CPU's I/O space, so the port decoding is tested along with the
	// copying.
	address_space *io = device_get_space(m->cpu(), ADDRESS_SPACE_IO);
	const struct
	{
		uint16_t port;
		uint8_t  data;
		int      offset;
		// The rows depend on their order, since some offsets come from an earlier selection. After
		// pen 3 is selected, colour 4Bh goes to 1F90h + 3 with its top bits removed (0Bh), and
		// after CRTC register 0Ch is selected, its value goes to 1DB0h + 0Ch. With the border
		// selected, colour 54h is kept whole at 1FDFh.
		uint8_t  stored;
	} cases[] = {
		{ 0x7f00, 0x10, 0x1fcf, 0x10 }, { 0x7f00, 0x54, 0x1fdf, 0x54 }, { 0x7f00, 0x03, 0x1fcf, 0x03 },
		{ 0x7f00, 0x4b, 0x1f93, 0x0b }, { 0x7f00, 0x8d, 0x1fef, 0x8d }, { 0x7f00, 0xc1, 0x1fff, 0xc1 },
		{ 0xbc00, 0x0c, 0x1cff, 0x0c }, { 0xbd00, 0x30, 0x1dbc, 0x30 }, { 0xdf00, 0x07, 0x1aac, 0x07 },
		{ 0xf700, 0x82, 0x17ff, 0x82 },
	};
	for (const auto &c : cases)
	{
		memory_write_byte_8le(io, c.port, c.data);
		EXPECT_EQ(st->multiface_ram[c.offset], c.stored) << std::hex << c.port << " " << int(c.data);
	}
}

} // namespace
