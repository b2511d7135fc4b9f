// The Aamber Pegasus on the 6809 monitor of pegasusrom.h: the keyboard
// rows through the system PIA, the character generator's access window,
// both fonts on the screen, the 400 Hz FIRQ and the five cartridge sockets.
#include "pegasusrom.h"
#include "systest.h"

#include "emu/cpu/m6809/m6809dasm.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/video/glyph5x7.h"

#include <gtest/gtest.h>

namespace {

sys_setup pegasus_setup(const std::vector<sys_setup::medium> &media = {})
{
	sys_setup how;
	how.roms = { { "mon11_2674.bin", pegasusrom::rom() } };
	how.media = media;
	return how;
}

bool run_to_phase(sys_machine &m, uint8_t phase)
{
	for (int i = 0; i < 20 && sys_peek(m, pegasusrom::kPhase) != phase; i++)
		m.run_frames(1);
	return sys_peek(m, pegasusrom::kPhase) == phase;
}

bool descender(int code)
{
	for (int d : { 1, 2, 6, 11, 16, 22, 44, 59, 103, 106, 112, 113, 121 })
		if (code == d)
			return true;
	return false;
}

// Codes n AND 0xFF at cell n; the built-in font or the character generator.
sys_picture pegasus_screen(bool pcg)
{
	return sys_computed_picture(256, 256, [pcg](int x, int y) {
		const int code = ((y / 16) * 32 + x / 8) & 0xff;
		const int k = y % 16;
		uint8_t pattern = 0;
		if (pcg)
			pattern = pegasusrom::pcg_row(code & 0x7f, k);
		else
		{
			const int first = descender(code & 0x7f) ? 4 : 1;
			const int c = (code & 0x7f) < 0x20 ? 0x20 : code & 0x7f;
			if (k >= first && k < first + 7)
				pattern = uint8_t(glyph5x7(c)[k - first] << 2);
		}
		if (!(code & 0x80))
			pattern = uint8_t(~pattern);
		return ((pattern >> (7 - x % 8)) & 1) ? 0xffffffu : 0u;
	});
}

TEST(Pegasus, RecordsAndTheMonitorEncoding)
{
	sys_expect_record("pegasus", "0", GAME_NO_SOUND, { "Aamber Pegasus", "Technosys", "mon11_2674.bin",
		                                                "mon23a_2569.bin", "Monitor 2.2B r2856", "cart5" });
	sys_expect_record("pegasusm", "pegasus", GAME_NO_SOUND, { "Aamber Pegasus with RAM expansion unit" });
	// the hand-encoded monitor reads back as written
	std::vector<m6809_asm::record> records;
	const std::vector<uint8_t> rom = pegasusrom::rom(&records);
	ASSERT_GT(records.size(), 50u);
	for (const auto &r : records)
	{
		uint8_t bytes[8] = {};
		for (uint32_t i = 0; i < 8 && r.address - 0xf000 + i < rom.size(); i++)
			bytes[i] = rom[r.address - 0xf000 + i];
		char text[DASM_BUFFER_SIZE];
		const uint32_t length = m6809_dasm_disassemble(nullptr, text, r.address, bytes, bytes, 0) & DASM_LENGTH_MASK;
		EXPECT_EQ(length, r.length) << r.mnemonic << ": " << text;
		EXPECT_EQ(std::string(text).substr(0, r.mnemonic.size() + 1), r.mnemonic + " ") << text;
	}
}

// Latch FE reads "X0" alone, 00 all rows ANDed ("P" in X0 bit 7, "K" in X1
// bit 6; the port shows bits 4-7). With control bit 3 the data moves up:
// "= +" gives FE << 4 = E0.
TEST(Pegasus, KeyboardRowsThroughThePia)
{
	sys_machine m("pegasus", pegasus_setup());
	ASSERT_TRUE(run_to_phase(m, 1));
	m.press(ITEM_ID_P);
	m.press(ITEM_ID_K);
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, pegasusrom::kKeysX0), 0x70);
	EXPECT_EQ(sys_peek(m, pegasusrom::kKeysAll), 0x30);
	EXPECT_EQ(sys_peek(m, pegasusrom::kKeysHigh), 0xf0);
	m.release_all();
	m.press(ITEM_ID_EQUALS);
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, pegasusrom::kKeysHigh), 0xe0);
}

// Both fonts over codes 0-255: the built-in one with its descenders three
// rows lower (0x67 against 0x41), then the character generator the monitor
// wrote through E200.
TEST(Pegasus, BuiltInFontAndCharacterGenerator)
{
	sys_machine m("pegasus", pegasus_setup());
	ASSERT_TRUE(run_to_phase(m, 1));
	m.run_frames(1);
	const sys_picture builtin = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(builtin, pegasus_screen(false)), "");
	// cell 0x41 is at row 2, column 1; cell 0x67 at row 3, column 7
	if (builtin.width == 256)
	{
		for (int k = 0; k < 7; k++)
			for (int x = 0; x < 8; x++)
			{
				const bool ink41 = (builtin.at(8 + x, 32 + 1 + k) & 0xffffff) == 0;
				const bool ink67 = (builtin.at(56 + x, 48 + 4 + k) & 0xffffff) == 0;
				EXPECT_EQ(ink41, ((glyph5x7(0x41)[k] << 2) >> (7 - x)) & 1) << k << "," << x;
				EXPECT_EQ(ink67, ((glyph5x7(0x67)[k] << 2) >> (7 - x)) & 1) << k << "," << x;
			}
	}
	sys_poke(m, pegasusrom::kGo, 1);
	ASSERT_TRUE(run_to_phase(m, 2));
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), pegasus_screen(true)), "");
	const uint8_t *pcg = memory_region_base(m, "pcg");
	EXPECT_EQ(pcg[0x413], pegasusrom::pcg_row(0x41, 3));
	// video RAM[0] = 0x41 and row latch 0x0C: E200 reaches pcg[0x413]
	sys_poke(m, 0xbe00, 0x41);
	sys_poke(m, 0xe600, 0x0c);
	sys_poke(m, 0xe200, 0x55);
	EXPECT_EQ(pcg[0x413], 0x55);
	EXPECT_EQ(sys_peek(m, 0xe200), 0x55);
	sys_poke(m, 0xbe00, 0xc1);
	EXPECT_EQ(sys_peek(m, 0xe200), 0x55) << "code bit 7 drops out of the 2 KB";
}

// 2.5 ms apart: 40 in 100 ms.
TEST(Pegasus, FastInterruptAt400Hz)
{
	sys_machine m("pegasus", pegasus_setup());
	ASSERT_TRUE(run_to_phase(m, 1));
	auto count = [&] { return sys_peek(m, pegasusrom::kFirqs) * 256 + sys_peek(m, pegasusrom::kFirqs + 1); };
	const int before = count();
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	EXPECT_EQ(count() - before, 40);
}

std::string socket_image(size_t size, uint8_t seed)
{
	std::string bytes(size, '\0');
	for (size_t i = 0; i < size; i++)
		bytes[i] = char(seed + i * 7);
	return bytes;
}

TEST(Pegasus, FiveSocketsAndTheRam)
{
	const offs_t address[5] = { 0x0000, 0x1000, 0x2000, 0xc000, 0xd000 };
	std::vector<sys_setup::medium> media;
	for (int n = 0; n < 5; n++)
		media.push_back({ "cart" + std::to_string(n + 1), "c" + std::to_string(n + 1) + ".bin",
		                  socket_image(0x1000, uint8_t(0x10 * (n + 1))) });
	{
		sys_machine m("pegasus", pegasus_setup(media));
		ASSERT_TRUE(run_to_phase(m, 1));
		for (int n = 0; n < 5; n++)
			for (offs_t i : { offs_t(0), offs_t(1), offs_t(0xfff) })
				EXPECT_EQ(sys_peek(m, address[n] + i), uint8_t(0x10 * (n + 1) + i * 7)) << n << " " << i;
		sys_poke(m, 0xc000, 0x00);
		EXPECT_EQ(sys_peek(m, 0xc000), 0x40) << "ROM";
		EXPECT_EQ(sys_peek(m, 0x3000), 0xff) << "unmapped";
		sys_poke(m, 0x5000, 0x12);
		EXPECT_EQ(sys_peek(m, 0x5000), 0xff) << "no RAM at 0x5000";
	}
	sys_machine big("pegasusm", pegasus_setup());
	sys_poke(big, 0x5000, 0x12);
	EXPECT_EQ(sys_peek(big, 0x5000), 0x12);
}

// A short image fills what it holds (the rest FF) with a logged line; an
// empty or long one is refused with a message.
TEST(PegasusBadInput, CartridgeSizes)
{
	{
		sys_machine m("pegasus", pegasus_setup({ { "cart2", "short.bin", socket_image(100, 1) } }));
		EXPECT_EQ(sys_peek(m, 0x1063), uint8_t(1 + 99 * 7));
		EXPECT_EQ(sys_peek(m, 0x1064), 0xff);
		EXPECT_EQ(sys_peek(m, 0x1fff), 0xff);
		EXPECT_NE(m.log().find("cart2: 100 of 4096 bytes loaded"), std::string::npos) << m.log();
	}
	const struct
	{
		size_t size;
		const char *message;
	} refused[] = { { 0, "Empty cartridge image" }, { 0x1001, "Unsupported cartridge size" } };
	for (const auto &c : refused)
	{
		SCOPED_TRACE(c.size);
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("pegasus", pegasus_setup({ { "cart4", "bad.bin", socket_image(c.size, 1) } })),
		             std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
	}
}

} // namespace
