// The Tesla Ondra on a monitor of ours (tests/support/ondrarom.h, pasmo):
// the ROM mirrors and dropped writes after reset, the port 3 switches with
// the keyboard window, the bottom-up bitmap, the picture kept while the
// video is off, the VBLANK interrupt and the NMI key.
#include "ondrarom.h"
#include "systest.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/ondra.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <sys/wait.h>

namespace {

const uint32_t BLACK = 0xff000000u, WHITE = 0xffffffffu;

sys_setup ondra_setup()
{
	sys_setup how;
	how.roms = { { "tesla_a.rom", sys_assemble(ASM_Z80, ondrarom::monitor_source) },
		         { "tesla_b.rom", ondrarom::rom_b() } };
	return how;
}

// Runs until the monitor has filled the bitmap (about 13 frames).
bool drawn(sys_machine &m)
{
	for (int frame = 0; frame < 30 && sys_peek(m, ondrarom::kDrawn) != 0x5a; frame++)
		m.run_frames(1);
	m.run_frames(1);
	return sys_peek(m, ondrarom::kDrawn) == 0x5a;
}

// The screen as the bitmap RAM gives it: column c from FF00 - 100 c, line
// 255 - 2n from byte n, line 254 - 2n from byte n + 80.
sys_picture ondra_picture(const std::function<uint8_t(uint16_t)> &ram)
{
	return sys_computed_picture(320, 256, [&](int x, int y) {
		const int c = x / 8, n = (255 - y) / 2;
		const uint16_t a = uint16_t(0xff00 - 0x100 * c + n + ((y & 1) ? 0 : 0x80));
		return (ram(a) >> (7 - x % 8)) & 1 ? WHITE : BLACK;
	});
}

TEST(OndraMemory, RomMirrorsAfterResetAndDropsWrites)
{
	sys_machine m("ondrat", ondra_setup());
	ASSERT_TRUE(drawn(m));
	std::vector<uint8_t> a = sys_assemble(ASM_Z80, ondrarom::monitor_source);
	a.resize(0x800);    // the kit writes the file zero-filled to its length
	const std::vector<uint8_t> b = ondrarom::rom_b();
	const struct { offs_t address; uint8_t want; } cases[] = {
		{ 0x0000, a[0] }, { 0x0800, a[0] }, { 0x1801, a[1] }, { 0x1fff, a[0x7ff] }, { 0x1234, a[0x234] },
		{ 0x2000, b[0] }, { 0x2abc, b[0x2bc] }, { 0x3fff, b[0x7ff] },
	};
	for (const auto &c : cases)
	{
		sys_poke(m, c.address, uint8_t(~c.want));
		EXPECT_EQ(sys_peek(m, c.address), c.want) << std::hex << c.address;
	}
	// RAM above the ROMs, and at E000 with the keyboard window off
	for (offs_t address : { 0x4000u, 0xe000u, 0xffffu })
	{
		sys_poke(m, address, 0xa7);
		EXPECT_EQ(sys_peek(m, address), 0xa7) << std::hex << address;
	}
}

TEST(OndraVideo, FinalPictureIsTheBitmapDrawnBottomUpFromRam)
{
	temp_dir dir;
	sys_write_rom_set(dir, "ondrat", ondra_setup().roms);
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), "ondrat -rompath . -video none -nothrottle -nosound -seconds_to_run 1", &status);
	ASSERT_EQ(WEXITSTATUS(status), 0) << out;
	EXPECT_EQ("", sys_picture_difference(sys_png_picture(dir.path() + "/snap/ondrat/final.png"),
	                                     ondra_picture(ondrarom::pattern)));
}

TEST(OndraVideo, VblankInterruptsTheMonitor)
{
	sys_machine m("ondrat", ondra_setup());
	ASSERT_TRUE(drawn(m));
	EXPECT_EQ(ondra_video_on, 1);
	const int before = sys_peek(m, ondrarom::kIrqs);
	m.run_frames(10);
	EXPECT_EQ(sys_peek(m, ondrarom::kIrqs), (before + 10) & 0xff);
}

// Bit 3 of port 3 writes the tape: +1 after the monitor's 01, -1 after 08.
TEST(OndraTape, Port3Bit3RecordsMinusOne)
{
	const std::string wav = sys_recorded_tape("ondrat", ondra_setup(), "cassette", "cassette", [](sys_machine &m) {
		if (!drawn(m))
			return false;
		sys_poke(m, ondrarom::kCommand, 0x08);
		m.run_frames(10);
		return true;
	});
	const std::vector<int16_t> samples = sys_wav_samples(wav);
	ASSERT_FALSE(samples.empty());
	EXPECT_LT(samples.back(), -16000);
	EXPECT_NE(std::find_if(samples.begin(), samples.end(), [](int16_t v) { return v > 16000; }), samples.end());
}

// OUT 3 with 06: RAM at 0000, the keyboard at E000, the picture off.
TEST(OndraPort3, RamLowKeyboardWindowAndVideoOffKeepsThePicture)
{
	sys_machine m("ondrat", ondra_setup());
	ASSERT_TRUE(drawn(m));
	const sys_picture before = sys_frame(m);
	m.press(ITEM_ID_SPACE);
	sys_poke(m, ondrarom::kCommand, 0x06);
	m.run_frames(2);
	EXPECT_EQ(ondra_rom_off, 1);
	EXPECT_EQ(ondra_io_on, 1);
	EXPECT_EQ(ondra_video_on, 0);
	EXPECT_EQ(sys_peek(m, ondrarom::kReads + 0), 0xfe) << "E003 with Space";
	EXPECT_EQ(sys_peek(m, ondrarom::kReads + 1), 0x1f) << "E00C, a row without keys";
	EXPECT_EQ(sys_peek(m, ondrarom::kReads + 2), 0x00) << "0000 reads RAM";
	// writes reach the RAM under the window only through 0000-DFFF
	sys_poke(m, 0xe10c, 0x55);
	EXPECT_EQ(sys_peek(m, 0xe10c), 0x1f);
	for (offs_t a = 0xd800; a <= 0xd8ff; a++)
		sys_poke(m, a, 0xff);
	m.run_frames(3);
	EXPECT_EQ("", sys_picture_difference(sys_frame(m), before)) << "the picture changed with the video off";
}

// Bit 7 of the window reads the tape input below 0: rows 10-15 give 9F.
TEST(OndraTape, StartsStoppedWithTheMotorEnabled)
{
	sys_expect_tape_waits_for_play("ondrat", ondra_setup());
}

TEST(OndraPort3, KeyboardWindowBit7IsTheTapeInput)
{
	sys_setup how = ondra_setup();
	how.media.push_back({ "cassette", "low.wav", sys_wav_file(std::vector<int16_t>(48000 * 2, -20000), 48000) });
	sys_machine m("ondrat", how);
	cassette_change_state(machine_find_device(m, "cassette"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	ASSERT_TRUE(drawn(m));
	sys_poke(m, ondrarom::kCommand, 0x06);
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, ondrarom::kReads + 1), 0x9f);
}

TEST(OndraNmi, EscPulsesTheNmiEveryTenthOfASecond)
{
	sys_machine m("ondrat", ondra_setup());
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, ondrarom::kNmis), 0);
	m.press(ITEM_ID_ESC);
	m.run_frames(50);
	const int nmis = sys_peek(m, ondrarom::kNmis);
	EXPECT_GE(nmis, 9);
	EXPECT_LE(nmis, 11);
}

// The cassette takes WAV files only: anything else fails the start.
TEST(OndraTape, BadFilesAreRefused)
{
	const struct { const char *name; std::string bytes; } rows[] = {
		{ "three bytes", "abc" },
		{ "not WAVE", std::string("RIFF\x04\0\0\0WAVX", 12) },
		{ "format cut short", std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0", 22) },
		{ "a tape of another system", std::string("SORDM5\0\0\0\0\0\0\0\0\0\0", 16) },
	};
	temp_dir dir;
	sys_write_rom_set(dir, "ondrat", ondra_setup().roms);
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		ASSERT_TRUE(dir.write("t.wav", row.bytes));
		int status = 0;
		const std::string out = sys_drux(
		    dir.path(), "ondrat -rompath . -cass t.wav -video none -nothrottle -nosound -seconds_to_run 1", &status);
		EXPECT_NE(WEXITSTATUS(status), 0);
		EXPECT_NE(out.find("load (t.wav) failed: not a WAV tape"), std::string::npos) << out;
	}
}

TEST(OndraRecords, BothRecordsListTheirSets)
{
	sys_expect_record("ondrat", "0", 0, { "tesla_a.rom", "tesla_b.rom", "7feb4071d5142e4c2f891747b75fa4d48ccad262" });
	sys_expect_record("ondrax", "ondrat", 0, { "66f198e63f473e09350bcdbb10fe0cf440111bec" });
}

} // namespace
