// test_mc10.cpp - the MC-10 and the Alice on their records, through ROMs of
// our own assembled with crasm: the keyboard matrix at 0xBFFF and port 2,
// the tape input bit, the two RAM sizes, the DAC and the MC6847 picture.
#include "mc10rom.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/devices/cassette.h"
#include "emu/cpu/m6800/m6800.h"
#include "emu/input.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint8_t> mc10_rom(const std::string &body)
{
	return sys_assemble(ASM_6801, mc10_rom_source(body), 0xe000);
}

sys_setup rom_setup(const char *system, const std::string &body)
{
	sys_setup how;
	how.roms = { { std::string(system) + ".rom", mc10_rom(body) } };
	return how;
}

TEST(Mc10Records, ConfigurationsAndRomSets)
{
	sys_expect_record("mc10", "0", 0, { "MC-10", "Tandy Radio Shack", "mc10.rom", "3579545", "20480", "4096",
	                                     "\"dac\"", "\"cas\"", "Artifacting" });
	sys_expect_record("alice", "mc10", 0, { "Alice", "Matra &amp; Hachette", "alice.rom", "20480" });
}

// Port 1 strobed with the byte at 4E00, 0xBFFF and port 2 copied to 4E10
// and 4E11, forever.
const char *const scan_body = R"(
	clr status
scan	ldaa $4e00
	staa $02
	ldaa $bfff
	staa $4e10
	ldaa $03
	staa $4e11
	bra scan
)";

TEST(Mc10Keyboard, StrobedRowsAndThePort2Keys)
{
	struct row { const char *system, *name; uint8_t strobe; std::vector<input_item_id> keys; uint8_t bfff, port2; };
	const row rows[] = {
		{ "mc10", "nothing, all strobed", 0x00, {}, 0xff, 0x13 },
		{ "mc10", "@ on row 0", 0xfe, { ITEM_ID_OPENBRACE }, 0xfe, 0x13 },
		{ "mc10", "@ with row 0 not strobed", 0xfd, { ITEM_ID_OPENBRACE }, 0xff, 0x13 },
		{ "mc10", "CONTROL on row 0", 0xfe, { ITEM_ID_LCONTROL }, 0xbf, 0x11 },
		{ "mc10", "BREAK on row 2", 0xfb, { ITEM_ID_END }, 0xbf, 0x11 },
		{ "mc10", "SHIFT on row 7", 0x7f, { ITEM_ID_LSHIFT }, 0xbf, 0x11 },
		{ "mc10", "A on row 1", 0xfd, { ITEM_ID_A }, 0xfe, 0x13 },
		{ "mc10", "ENTER on row 6 gives nothing on port 2", 0xbf, { ITEM_ID_ENTER }, 0xf7, 0x13 },
		{ "alice", "Q where the MC-10 has A", 0xfd, { ITEM_ID_Q }, 0xfe, 0x13 },
		{ "alice", "W on row 2", 0xfb, { ITEM_ID_W }, 0xf7, 0x13 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::string(r.system) + ": " + r.name);
		sys_machine m(r.system, rom_setup(r.system, scan_body));
		sys_poke(m, 0x4e00, r.strobe);
		for (input_item_id key : r.keys)
			m.press(key);
		m.run_frames(3);
		ASSERT_EQ(sys_peek(m, MC10_STATUS), 0);
		EXPECT_EQ(sys_peek(m, 0x4e10), r.bfff);
		EXPECT_EQ(sys_peek(m, 0x4e11) & 0x13, r.port2);
	}
}

// Strobe 0xFF: 0xBFFF reads 0xFF and port 2 0xFF or 0xEF by the tape level;
// a strobed row ANDs in its bits 7-5 shifted down, clearing bits 7-2 but 4.
TEST(Mc10Keyboard, Port2TapeBitFollowsTheCassetteLevel)
{
	for (const int16_t level : { int16_t(20000), int16_t(-20000) })
	{
		SCOPED_TRACE(level);
		sys_setup how = rom_setup("mc10", "");
		how.media.push_back({ "cassette", "t.wav", sys_wav_file(std::vector<int16_t>(48000, level), 48000) });
		sys_machine m("mc10", how);
		cassette_change_state(machine_find_device(m, "cassette"), CASSETTE_PLAY | CASSETTE_MOTOR_ENABLED,
		                      CASSETTE_MASK_UISTATE | CASSETTE_MASK_MOTOR);
		m.press(ITEM_ID_LCONTROL);
		m.run_frames(3);
		sys_out(m, M6803_PORT1, 0xff);
		EXPECT_EQ(sys_peek(m, 0xbfff), 0xff);
		EXPECT_EQ(sys_in(m, M6803_PORT2), level > 0 ? 0xff : 0xef);
		sys_out(m, M6803_PORT1, 0xfe);
		EXPECT_EQ(sys_in(m, M6803_PORT2), level > 0 ? 0x15 : 0x05);
	}
}

TEST(Mc10Memory, FourKilobytesLoseWritesAbove0x5000)
{
	const std::string body = R"(
	ldaa #$5a
	staa $5000
	ldaa $5000
	staa $4e20
	ldaa $9000
	staa $4e21
	ldaa #$a5
	staa $4fff
	ldaa $4fff
	staa $4e22
)";
	for (const char *ram : { "20K", "4K" })
	{
		SCOPED_TRACE(ram);
		sys_setup how = rom_setup("mc10", body);
		how.options.push_back({ "ramsize", ram });
		sys_machine m("mc10", how);
		m.run_frames(2);
		ASSERT_EQ(sys_peek(m, MC10_STATUS), 0);
		EXPECT_EQ(sys_peek(m, 0x4e22), 0xa5);
		if (std::string(ram) == "20K")
			EXPECT_EQ(sys_peek(m, 0x4e20), 0x5a);
		else
			EXPECT_EQ(sys_peek(m, 0x4e20), sys_peek(m, 0x4e21));   // the no-op value
	}
}

// 0xBFFF bit 7 toggled every 625 cycles of the 894,886 Hz bus: a 716 Hz square.
TEST(Mc10Sound, DacFollowsBit7OfBfff)
{
	temp_dir dir;
	const std::string body = R"(
	ldx #1000
	stx $4e00
	clra
tog	eora #$80
	staa $bfff
	ldx #100
dly	dex
	bne dly
	ldx $4e00
	dex
	stx $4e00
	bne tog
)";
	dir.write("mc10/mc10.rom", std::string(reinterpret_cast<const char *>(mc10_rom(body).data()), 0x2000));
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "mc10 -rompath . -frames 60 -status 4f00 -wav t.wav"));
	const std::vector<int16_t> samples = sys_channel(sys_wav_samples(dir.read("t.wav")), 0);
	ASSERT_GT(samples.size(), 20000u);
	const double want = 3579545.0 / 4 / 1250;
	EXPECT_NEAR(sys_tone_frequency(samples, 48000, 4800), want, want * 0.03);
}

/* ----- the picture ----- */

// Semigraphics 4 everywhere: bytes with bit 7 set, colour in bits 6-4 and the
// four blocks in bits 3-0 (top left, top right, bottom left, bottom right).
const char *const picture_body = R"(
	clr $bfff
	ldx #$4000
	clrb
fill	tba
	oraa #$80
	staa 0,x
	addb #37
	inx
	cpx #$4200
	bne fill
)";

uint32_t sg4_pixel(const std::vector<uint8_t> &vram, int x, int y)
{
	static const uint32_t colours[8] = { 0x00ff00, 0xffff00, 0x0000ff, 0xff0000,
		                                 0xffffff, 0x00ffff, 0xff00ff, 0xff8000 };
	const int row = y + 1 - 25;   // visible from line 1, 25 lines of top border
	if (row < 0 || row >= 192 || x < 32 || x >= 288)
		return 0xff000000u;
	const int px = x - 32;
	const uint8_t b = vram[size_t(row / 12 * 32 + px / 8)];
	const int bit = (row % 12 < 6 ? 2 : 0) + (px % 8 < 4 ? 1 : 0);
	return 0xff000000u | ((b >> bit) & 1 ? colours[(b >> 4) & 7] : 0);
}

TEST(Mc10Video, SemigraphicsScreenIsTheMc6847Picture)
{
	sys_machine m("mc10", rom_setup("mc10", picture_body));
	m.run_frames(10);
	ASSERT_EQ(sys_peek(m, MC10_STATUS), 0);
	std::vector<uint8_t> vram(0x200);
	for (offs_t a = 0; a < 0x200; a++)
		vram[a] = sys_peek(m, 0x4000 + a);
	EXPECT_EQ(vram[1], 0x80 | 37);
	const sys_picture got = sys_frame(m);
	ASSERT_FALSE(got.pixels.empty());
	const sys_picture want = sys_computed_picture(got.width, got.height, [&](int x, int y) { return sg4_pixel(vram, x, y); });
	EXPECT_EQ(sys_picture_difference(got, want), "");
}

} // namespace
