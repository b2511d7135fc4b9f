// The Explorer/85 on monitors of ours (8080 code by pasmo, RIM as a byte):
// the monitor shadowed at 0x0000, the BIOS choices, the speaker's tone and
// the tape control bit on 8355 port A, SID reading a tape of ours, and the
// R key holding the CPU in reset.
#include "systest.h"

#include "drux/devices/cassette.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int DELAY = 200;   // the tone's delay count: a period of 90 + 28 x DELAY cycles

// SID after 0x80 (tape control 0) at F800 and after 0x01 (tape control 1,
// no tape) at F801, then a tone on port A bit 7, counting its periods at
// F810.
std::string tone_monitor()
{
	return R"(
        jp start            ; from the shadow at 0000 into the ROM
start:  ld sp,0F8F0h
        ld a,0FFh
        out (0F2h),a        ; 8355 port A: all outputs
        ld a,80h
        out (0F0h),a
        db 20h              ; RIM
        ld (0F800h),a
        ld a,01h
        out (0F0h),a
        db 20h
        ld (0F801h),a
        ld hl,0
        ld (0F810h),hl
tone:   ld a,80h
        out (0F0h),a
        ld b,)" + std::to_string(DELAY) + R"(
d1:     dec b
        jp nz,d1
        ld a,00h
        out (0F0h),a
        ld b,)" + std::to_string(DELAY) + R"(
d2:     dec b
        jp nz,d2
        ld hl,(0F810h)
        inc hl
        ld (0F810h),hl
        jp tone
)";
}

// Tape control on, then the rising edges of SID counted at F804.
const char *tape_monitor = R"(
        jp start
start:  ld sp,0F8F0h
        ld a,0FFh
        out (0F2h),a
        ld a,01h
        out (0F0h),a
        ld hl,0
        ld (0F804h),hl
        ld c,0
poll:   db 20h              ; RIM: SID in bit 7
        and 80h
        cp c
        jp z,poll
        ld c,a
        or a
        jp z,poll
        inc hl
        ld (0F804h),hl
        jp poll
)";

uint16_t word_at(sys_machine &m, offs_t a) { return uint16_t(sys_peek(m, a) | sys_peek(m, a + 1) << 8); }

sys_setup exp85_setup(const std::vector<uint8_t> &monitor)
{
	sys_setup how;
	how.roms = { { "eia.u105", monitor }, { "c000.bin", std::vector<uint8_t>(0x800, 0xc0) },
		         { "d800.bin", std::vector<uint8_t>(0x800, 0xd8) } };
	return how;
}

TEST(Exp85, MonitorIsShadowedAtZeroAndTheSpeakerFollowsPortA)
{
	const std::vector<uint8_t> monitor = sys_assemble(ASM_8080, tone_monitor(), 0xf000);
	ASSERT_FALSE(monitor.empty());
	sys_setup how = exp85_setup(monitor);
	how.record = true;
	sys_machine m("exp85", how);
	m.run_frames(50);
	for (offs_t a = 0; a < 0x800; a++)
		ASSERT_EQ(sys_peek(m, a), sys_peek(m, 0xf000 + a)) << a;
	sys_poke(m, 0x0003, 0x55);
	EXPECT_EQ(sys_peek(m, 0x0003), sys_peek(m, 0xf003)) << "writes there are ignored";
	EXPECT_EQ(sys_peek(m, 0xc000), 0xc0);
	EXPECT_EQ(sys_peek(m, 0xdfff), 0xd8);
	EXPECT_EQ(sys_peek(m, 0xe000), 0xff) << "unmapped";

	EXPECT_EQ(sys_peek(m, 0xf800) & 0x80, 0x80) << "tape control 0: SID reads 1";
	EXPECT_EQ(sys_peek(m, 0xf801) & 0x80, 0x00) << "tape control 1, no tape: SID reads 0";
	EXPECT_GT(word_at(m, 0xf810), 40) << "the tone loop runs";
	const double want = 3072000.0 / (90 + 28 * DELAY);   // the 8085 halves its 6.144 MHz crystal
	const std::vector<int16_t> left = sys_channel(m.samples(), 0);
	EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate(), left.size() / 4), want, want * 0.01);
	EXPECT_GT(sys_tone_level(left, left.size() / 4), 1000.0);
}

TEST(Exp85, TapeIsReadThroughSid)
{
	// 100 Hz of +-0.5: a level that only a threshold between the two passes
	std::vector<int16_t> wave;
	for (int i = 0; i < 48000 * 3; i++)
		wave.push_back((i / 240) % 2 ? -16384 : 16384);
	const std::vector<uint8_t> monitor = sys_assemble(ASM_8080, tape_monitor, 0xf000);
	ASSERT_FALSE(monitor.empty());
	sys_setup how = exp85_setup(monitor);
	how.media = { { "cassette", "tone.wav", sys_wav_file(wave, 48000) } };
	sys_machine m("exp85", how);
	running_device *cassette = machine_find_device(m, "cassette");
	ASSERT_NE(cassette, nullptr);
	m.run_frames(2);
	EXPECT_EQ(word_at(m, 0xf804), 0) << "a stopped tape gives no edges";
	cassette_change_state(cassette, CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	m.run_seconds(1);
	EXPECT_NEAR(word_at(m, 0xf804), 100, 2) << "rising edges of one second of tape";
}

TEST(Exp85, HoldingRKeepsTheCpuInReset)
{
	const std::vector<uint8_t> monitor = sys_assemble(ASM_8080, tone_monitor(), 0xf000);
	ASSERT_FALSE(monitor.empty());
	sys_machine m("exp85", exp85_setup(monitor));
	m.run_frames(20);
	m.press(ITEM_ID_F1);
	m.run_frames(2);
	const uint16_t held = word_at(m, 0xf810);
	EXPECT_GT(held, 100);
	m.run_frames(10);
	EXPECT_EQ(word_at(m, 0xf810), held) << "nothing runs while R is held";
	m.press(ITEM_ID_F1, false);
	m.run_frames(2);
	EXPECT_LT(word_at(m, 0xf810), held) << "restarted from the monitor";
	EXPECT_GT(word_at(m, 0xf810), 0);
}

TEST(Exp85, BiosChoosesTheMonitor)
{
	for (const char *bios : { "eia", "hex" })
	{
		SCOPED_TRACE(bios);
		sys_setup how;
		how.options = { { "bios", bios } };
		how.roms = { { "eia.u105", std::vector<uint8_t>(0x800, 0x11) }, { "hex.u105", std::vector<uint8_t>(0x800, 0x22) } };
		sys_machine m("exp85", how);
		const uint8_t want = std::string(bios) == "eia" ? 0x11 : 0x22;
		EXPECT_EQ(memory_region_base(m, "u100")[0xf000], want);
		EXPECT_EQ(sys_peek(m, 0x0000), want) << "the shadow";
	}
}

// The four kits' records: flags, BIOS choices, RAM options and media in -listxml.
TEST(KitRecords, FlagsAndListXml)
{
	sys_expect_record("exp85", "0", GAME_NOT_WORKING,
	                  { "Explorer/85", "Netronics", "eia.u105", "hex.u105", "\"EIA Terminal\"", "\"Hex Keyboard\"",
	                    "cassette", "4096" });
	sys_expect_record("elf2", "0", GAME_NO_SOUND | GAME_SUPPORTS_SAVE, { "Elf II", "quickload", "cassette", "bin" });
	sys_expect_record("al8800bt", "0", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "Altair 8800bt", "turnmon.bin", "88dskrom.bin", "quickload" });
	sys_expect_record("mits680b", "0", GAME_NOT_WORKING | GAME_NO_SOUND, { "Altair 680b", "mits680b.bin" });
}

} // anonymous namespace
