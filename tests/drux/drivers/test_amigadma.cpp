// The Amiga 500's blitter and Paula under 68000 programs of ours
// (amigarom.h): the blitter's fill, lines, BZERO and wrap; Paula's pitch,
// period limit, volume limit and DMAEN heard through -wavwrite.
#include "amigarom.h"
#include "systest.h"

#include "drux/drivers/amiga.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <bitset>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads big-endian through the CPU's program space, so a word comes back as the 68000 itself would
// read it.
uint16_t peekw(sys_machine &m, offs_t a) { return memory_read_word_16be(m.program(), a); }

// Runs until the program has started and its status byte says it is done
// (at most the frames given); the byte.
uint8_t run_program(sys_machine &m, int frames)
{
	auto status = [&m]() { return memory_read_byte_16be(m.program(), kAmigaStatus); };
	// The low byte of the word two bytes past the status must be 0x61. Without this test, a status
	// byte that reads 0 before the program has set it up would pass for success.
	auto started = [&m]() { return (peekw(m, kAmigaStatus + 2) & 0xff) == 0x61; };
	// Any status but 0x80 ends the wait once the marker is there. A program still busy when the
	// frames run out returns 0x80, which the caller's comparison with 0 rejects.
	for (int i = 0; i < frames && (!started() || status() == 0x80); i++)
		m.run_frames(1);
	return status();
}

// BLTSIZE holds the height times 64 plus the width in words: 0x0104 is 4 x 4, 0x0402 is 16 x 2,
// and 0 stands for the largest, 1024 x 64. Each blit is waited for before its registers or results
// are used again. The line routine works for dx = 15 and dy = 3, hence 12 - 30 = -18, 4 * -12 =
// -48 and 12. It ends by clearing the A and D modulos, because the later blits need their words to
// lie without gaps.
const char *const blitter_program = R"(
	lea 0x70000,%sp
	lea 0xdff000,%a6
	move.w #0x8240,0x96(%a6)       | DMAEN, BLTEN
	move.l #0xffffffff,0x44(%a6)   | first and last word masks
	clr.l 0x64(%a6)                | A and D modulos

	| descending fill of outline bits 1 and 4: IFE to 0x1002, EFE to 0x1004
	move.w #0x0012,0x1000
	move.w #0x09f0,0x40(%a6)       | USEA, USED, D = A
	move.w #0x000a,0x42(%a6)       | DESC, IFE
	move.l #0x1000,0x50(%a6)
	move.l #0x1002,0x54(%a6)
	move.w #0x0041,0x58(%a6)       | 1 x 1
	bsr wait
	move.w #0x0012,0x42(%a6)       | DESC, EFE
	move.l #0x1000,0x50(%a6)
	move.l #0x1004,0x54(%a6)
	move.w #0x0041,0x58(%a6)
	bsr wait

	| BZERO after a blit of zeros (to 0x1006) and of something (to 0x1008)
	move.w #0x0100,0x40(%a6)       | USED, D = 0
	clr.w 0x42(%a6)
	move.l #0x1100,0x54(%a6)
	move.w #0x0104,0x58(%a6)       | 4 x 4
	bsr wait
	move.w 0x02(%a6),0x1006
	move.w #0x01f0,0x40(%a6)       | D = BLTADAT
	move.w #0x0001,0x74(%a6)
	move.l #0x1100,0x54(%a6)
	move.w #0x0104,0x58(%a6)
	bsr wait
	move.w 0x02(%a6),0x1008

	| lines from (0,0) to (15,3), 40 bytes a row: with SING at 0x2000, with
	| a blit width of 3 at 0x2200
	lea 0x2000,%a0
	move.w #255,%d0
1:	clr.l (%a0)+
	dbra %d0,1b
	lea 0x2000,%a1
	move.w #0x0053,%d1             | LINE, SING, SUD, SIGN
	move.w #0x0402,%d2             | 16 pixels, width 2
	bsr line
	lea 0x2200,%a1
	move.w #0x0051,%d1             | LINE, SUD, SIGN
	move.w #0x0403,%d2             | width 3
	bsr line

	| D across the top of chip RAM: 0x7FFFC, 0x7FFFE, then 0 and 2
	move.w #0x01f0,0x40(%a6)
	clr.w 0x42(%a6)
	move.w #0xa5a5,0x74(%a6)
	move.l #0x7fffc,0x54(%a6)
	move.w #0x0044,0x58(%a6)       | 1 x 4
	bsr wait

	| the largest blit, and BLTSIZE written again while it runs
	move.w #0x1234,0x74(%a6)
	move.l #0x3000,0x54(%a6)
	move.w #0x0000,0x58(%a6)       | 1024 x 64
	move.w #0x0000,0x58(%a6)
	bsr wait
	clr.b 0x400
idle:
	bra.s idle

wait:
	btst #6,0x02(%a6)              | DMACONR: BBUSY
	bne.s wait
	rts

line:
	move.w #0x0bca,0x40(%a6)       | USEA, USEC, USED, A ? B : C
	move.w %d1,0x42(%a6)
	clr.w 0x50(%a6)
	move.w #-18,0x52(%a6)          | the error term 4 dy - 2 dx
	move.w #-48,0x64(%a6)          | 4 (dy - dx)
	move.w #12,0x62(%a6)           | 4 dy
	move.w #40,0x60(%a6)
	move.w #40,0x66(%a6)
	move.w #0x8000,0x74(%a6)
	move.w #0xffff,0x72(%a6)
	move.l %a1,0x48(%a6)
	move.l %a1,0x54(%a6)
	move.w %d2,0x58(%a6)
	bsr wait
	clr.l 0x64(%a6)
	rts
)";

TEST(AmigaBlitter, A68000ProgramFillsDrawsAndWraps)
{
	AMIGA_BOOT(m, "a500p", blitter_program);
	ASSERT_EQ(run_program(m, 50), 0) << m.log();
	// The fill works upward from bit 0: bit 1 of 0x0012 switches it on and bit 4 switches it off.
	// The inclusive mode keeps both edges.
	EXPECT_EQ(peekw(m, 0x1002), 0x001e);   // IFE: bits 1-4
	// The exclusive mode drops the closing edge, bit 4, so 0x001e becomes 0x000e.
	EXPECT_EQ(peekw(m, 0x1004), 0x000e);   // EFE: bits 1-3
	// The program copied DMACONR to memory right after each wait, before the next blit could
	// change the flag.
	EXPECT_TRUE(peekw(m, 0x1006) & DMACON_BZERO);
	EXPECT_FALSE(peekw(m, 0x1008) & DMACON_BZERO);
	// Twenty words are the 40 bytes of a row. Counting set bits checks how much was drawn without
	// fixing the exact columns.
	auto bits_in_row = [&](offs_t base, int y) {
		int bits = 0;
		for (int w = 0; w < 20; w++)
			bits += int(std::bitset<16>(peekw(m, base + 40 * y + 2 * w)).count());
		return bits;
	};
	// The 16 pixels cover four rows, and SING leaves one pixel in each of them.
	for (int y = 0; y < 4; y++)
		EXPECT_EQ(bits_in_row(0x2000, y), 1) << "SING, row " << y;
	EXPECT_EQ(bits_in_row(0x2000, 4), 0);
	// Only the total counts here: with a width of 3 the line must still have all 16 pixels,
	// wherever the rows break.
	int drawn = 0;
	for (int y = 0; y < 5; y++)
		drawn += bits_in_row(0x2200, y);
	EXPECT_EQ(drawn, 16);
	EXPECT_NE(m.log().find("Blitter: Blit width != 2 in line mode!"), std::string::npos);
	// Four words from 0x7fffc pass the end of 512K after the second, so the last two land at 0 and
	// 2.
	for (offs_t a : { 0x7fffc, 0x7fffe, 0x0, 0x2 })
		EXPECT_EQ(peekw(m, a), 0xa5a5) << std::hex << a;
	EXPECT_NE(m.log().find("This program is playing tricks with the blitter"), std::string::npos);
	EXPECT_EQ(peekw(m, 0x3000), 0x1234);
	EXPECT_EQ(peekw(m, 0x3000 + 2 * (1024 * 64 - 1)), 0x1234);
	// The blit's 65536 words end at 0x22ffe. A second full run, going on from the advanced
	// pointer, would have written 0x23000.
	EXPECT_EQ(peekw(m, 0x3000 + 2 * 1024 * 64), 0);
}

/* ----- Paula by -wavwrite ----- */

// Channel 0 loops a 32-byte square wave at the period and volume with
// DMACON set to dmacon, then the program idles.
std::string paula_program(int period, int volume, int dmacon)
{
	// The counter falls from 31, so counts 31 to 16 store 0x40 and 15 to 0 store 0xC0, one cycle
	// in 32 samples. The length register counts words, hence 16. Address, length, period and
	// volume are set before DMACON starts the channel, and bit 15 makes that write switch the
	// given bits on.
	return R"(
	lea 0xdff000,%a6
	lea 0x1000,%a0
	moveq #31,%d0                  | 16 bytes of 0x40, 16 of 0xC0
1:	move.b #0x40,%d1
	cmp.w #16,%d0
	bge.s 2f
	move.b #0xc0,%d1
2:	move.b %d1,(%a0)+
	dbra %d0,1b
	move.l #0x1000,0xa0(%a6)
	move.w #16,0xa4(%a6)
	move.w #)" + std::to_string(period) + R"(,0xa6(%a6)
	move.w #)" + std::to_string(volume) + R"(,0xa8(%a6)
	move.w #)" + std::to_string(0x8000 | dmacon) + R"(,0x96(%a6)
	clr.b 0x400
3:	bra.s 3b
)";
}

// The left channel of a second of the program's sound, written by -wavwrite
// after half a second.
std::vector<int16_t> wavwrite(const std::string &program)
{
	const std::vector<uint8_t> kick = amiga_kickstart(program);
	if (kick.empty())
		return {};
	temp_dir dir;
	if (!dir.write(std::string("a500n/") + kKickstartFile, std::string(kick.begin(), kick.end())))
		return {};
	int status = 0;
	const std::string out = sys_drux(dir.path(), "a500p -rompath . "
	                                            "-video none -nothrottle -seconds_to_run 2 -samplerate 48000 "
	                                            "-wavwrite out.wav", &status);
	// An ASSERT can't be used in a function that returns a value, so a failed run is recorded here
	// and the function goes on.
	EXPECT_EQ(status, 0) << out;
	const std::string wav = dir.read("out.wav");
	// The samples start 8 bytes after the chunk's name: four for the name and four for its size.
	const size_t data = wav.find("data");
	if (data == std::string::npos)
	{
		ADD_FAILURE() << "no WAV data: " << out;
		return {};
	}
	// The count comes from the file's length, not from the chunk's size field, so the data chunk
	// must be the last one and hold 16-bit samples.
	std::vector<int16_t> samples((wav.size() - data - 8) / 2);
	std::memcpy(samples.data(), wav.data() + data + 8, samples.size() * 2);
	const std::vector<int16_t> left = sys_channel(samples, 0);
	// 24000 samples are half a second at 48000 Hz. A shorter recording gives an empty vector,
	// which the test refuses.
	return std::vector<int16_t>(left.begin() + std::min<size_t>(left.size(), 24000), left.end());
}

TEST(AmigaPaula, PitchPeriodLimitVolumeLimitAndDmaenHeardInTheWav)
{
	// A sample lasts one period of this clock and a cycle has 32 samples: period 254 gives about
	// 440.4 Hz, and 124 about 902.1 Hz. Period 100 without the limit would give about 1118.6 Hz,
	// far outside the tolerance.
	const double clock = 3579545.0;
	// An hz of 0 marks a row that must be silent.
	struct row { const char *what; int period, volume, dmacon; double hz; double level; };
	// levels relative to volume 64
	const row rows[] = {
		{ "period 254", 254, 64, 0x0201, clock / (254 * 32), 1.0 },
		{ "period 100 plays at 124", 100, 64, 0x0201, clock / (124 * 32), 1.0 },
		{ "volume 0x7f plays at 64", 254, 0x7f, 0x0201, clock / (254 * 32), 1.0 },
		{ "volume 0x40", 254, 0x40, 0x0201, clock / (254 * 32), 1.0 },
		{ "volume 32", 254, 32, 0x0201, clock / (254 * 32), 0.5 },
		{ "DMAEN off", 254, 64, 0x0001, 0, 0 },
	};
	// The first row sets this reference, so it has to be one that plays at volume 64.
	double full = 0;
	for (const row &r : rows)
	{
		const std::vector<int16_t> left = wavwrite(paula_program(r.period, r.volume, r.dmacon));
		ASSERT_FALSE(left.empty()) << r.what;
		const double level = sys_tone_level(left);
		if (full == 0)
			full = level;
		if (r.hz == 0)
		{
			// Silence has no pitch to measure, so the row ends after the level check.
			EXPECT_LT(level, 1.0) << r.what;
			continue;
		}
		EXPECT_NEAR(sys_tone_frequency(left, 48000), r.hz, r.hz / 100) << r.what;
		// Volume 0x7f without the limit would come out near 127 / 64, almost twice the reference.
		EXPECT_NEAR(level / full, r.level, 0.02) << r.what;
	}
	// The ratios alone could agree on a very faint signal, so the reference itself must be loud.
	EXPECT_GT(full, 1000);
}

} // anonymous namespace
