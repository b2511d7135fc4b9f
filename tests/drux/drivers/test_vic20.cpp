// The VIC-20 records on our KERNAL (tests/support/vic20rom.h): the 6560's
// frame against the picture built from screen and colour memory, a voice's
// pitch in sysrun's WAV, the RAM expansions, cartridges and their refusals,
// cc65's program on the quickload,
// the 6560's view of memory, the keyboard columns, ATN on the serial bus
// and the save state.
#include "drux/drivers/vic20.h"
#include "drux/machine/cbmiec.h"
#include "emu/machine/via6522.h"
#include "emu/state.h"
#include "cc65prg.h"
#include "systest.h"
#include "vic20rom.h"

#include <cstring>

namespace {

// Runs a VIC-20 on a small KERNAL assembled for the test and checks what the machine does from
// outside: pictures, sound, memory, ports, media and saved state. Each test first assembles the
// ROM and stops if the result is empty, then either builds a sys_machine from vic20_setup or
// writes the ROM files to a temporary directory for a command-line run. In-process tests look at
// memory through the CPU's program space with peek and poke, while the vic20_dma_read calls give
// the video chip's own view. Expected values are computed in the test, from the same constants and
// tables that describe the ROM where it has them.
std::vector<uint8_t> kernal(int voice_reg = 10, uint8_t voice = 0x00)
{
	return sys_assemble(ASM_6502, vic20rom::kernal_source(voice_reg, voice), 0xe000);
}

sys_setup vic20_setup(const std::vector<uint8_t> &rom)
{
	sys_setup how;
	how.roms = vic20rom::roms(rom);
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(m.program(), a, d); }

// The two patterns are complements, so every bit must hold both a 0 and a 1; a ROM byte that
// happens to equal one pattern still fails on the other. The old value goes back at the end,
// because the probed address may be one the running program uses.
bool is_ram(sys_machine &m, offs_t a)
{
	const uint8_t old = peek(m, a);
	bool ram = true;
	for (uint8_t v : { uint8_t(0x5a), uint8_t(0xa5) })
	{
		poke(m, a, v);
		ram = ram && peek(m, a) == v;
	}
	poke(m, a, old);
	return ram;
}

TEST(Vic20Screen, FrameIsThePictureOfScreenAndColourMemory)
{
	const std::vector<uint8_t> rom = kernal();
	ASSERT_FALSE(rom.empty());
	sys_machine m("vic20", vic20_setup(rom));
	m.run_frames(100);
	ASSERT_EQ(peek(m, 0x70), 0) << "the KERNAL did not finish";
	const std::vector<uint8_t> chars = vic20rom::chargen();
	auto rgb = [](int pen) {
		static const uint32_t pens[8] = { 0x000000, 0xffffff, 0xf00000, 0x00f0f0, 0x600060, 0x00a000, 0x0000f0, 0xd0d000 };
		return pens[pen];
	};
	// the visible area starts at chip pixel (4, 10)
	const sys_picture want = sys_computed_picture(200, 248, [&](int x, int y) {
		// Turns a frame pixel into a position inside the text window: frame x = XPOS - 4 gives cx
		// = 0. Negative values must be caught as border before the divisions below, since -1 / 8
		// is 0 in C++ and would pass for the first cell.
		const int cx = x + 4 - vic20rom::XPOS, cy = y + 10 - vic20rom::YPOS;
		if (cx < 0 || cy < 0 || cx >= vic20rom::COLUMNS * 8 || cy >= vic20rom::ROWS * 8)
			return rgb(vic20rom::BORDER);
		const int i = (cy / 8) * vic20rom::COLUMNS + cx / 8;
		const uint8_t bits = chars[size_t(vic20rom::cell_code(i) * 8 + cy % 8)];
		// Bit 7 of a character row is its leftmost pixel, hence the shift by 7 - cx % 8.
		return rgb((bits >> (7 - cx % 8)) & 1 ? vic20rom::cell_colour(i) : vic20rom::BACKGROUND);
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

// Voice 1 to 3 at (value AND 7F) = x sound at clock / (32 * m * (127 - x))
// with m = 8, 4, 2.
TEST(Vic20Sound, VoicesPlayAtTheirFrequenciesInSysrunsWav)
{
	const struct { int reg; uint8_t value; int m; } voices[] = { { 10, 0xe0, 8 }, { 11, 0xe8, 4 }, { 12, 0xf0, 2 } };
	for (const auto &v : voices)
	{
		SCOPED_TRACE(v.reg);
		const std::vector<uint8_t> rom = kernal(v.reg, v.value);
		ASSERT_FALSE(rom.empty());
		temp_dir dir;
		for (const auto &file : vic20rom::rom_path(rom))
			ASSERT_TRUE(dir.write(file.first, std::string(file.second.begin(), file.second.end())));
		ASSERT_TRUE(sys_sysrun_passes(dir.path(), "vic20 -rompath . -status 70 -wav tone.wav"));
		const std::string wav = dir.read("tone.wav");
		// 44 bytes is the length of a plain WAV header, so a longer file has something after it.
		// The check also keeps the copy of the sample rate, four bytes at offset 24, inside the
		// string.
		ASSERT_GT(wav.size(), 44u);
		int rate = 0;
		std::memcpy(&rate, wav.data() + 24, 4);
		const std::vector<int16_t> samples = sys_channel(sys_wav_samples(wav), 0);
		// For 0xe0 on register 10, x is 0x60 = 96, so 1022727 / (32 * 8 * 31) is about 128.9 Hz;
		// the other two rows give about 347.4 and 1065.3 Hz. The tolerance is one percent.
		const double want = 1022727.0 / (32.0 * v.m * (127 - (v.value & 0x7f)));
		EXPECT_NEAR(sys_tone_frequency(samples, rate, samples.size() / 8), want, want / 100);
	}
}

TEST(Vic20Memory, ExpansionsFillTheirBlocksWithRam)
{
	const std::vector<uint8_t> rom = kernal();
	ASSERT_FALSE(rom.empty());
	// The probes go in pairs, the first and last address of each expansion block, so a block
	// mapped only in part shows up as a mixed pair.
	const offs_t probes[] = { 0x0400, 0x0fff, 0x2000, 0x3fff, 0x4000, 0x5fff, 0x6000, 0x7fff };
	// which probes are RAM, in the order above
	const struct { const char *size; const char *ram; } cases[] = {
		{ "5K", "--------" }, { "8K", "RR------" }, { "16K", "RRRR----" }, { "24K", "RRRRRR--" }, { "32K", "RRRRRRRR" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.size);
		sys_setup how = vic20_setup(rom);
		how.options = { { "ramsize", c.size } };
		sys_machine m("vic20", how);
		m.run_frames(1);
		std::string got;
		for (offs_t a : probes)
			got += is_ram(m, a) ? 'R' : '-';
		EXPECT_EQ(got, c.ram);
		// These addresses must be RAM whatever the size option. is_ram compares whole bytes, so
		// all eight bits have to read back at 97FF too.
		EXPECT_TRUE(is_ram(m, 0x0000) && is_ram(m, 0x1fff) && is_ram(m, 0x97ff));
	}
}

TEST(Vic20Memory, TheChipSeesCharacterRomLowAndRamHigh)
{
	const std::vector<uint8_t> rom = kernal();
	ASSERT_FALSE(rom.empty());
	sys_machine m("vic20", vic20_setup(rom));
	m.run_frames(1);
	poke(m, 0x0000 + 0x123, 0x77);
	// Chip addresses from 2000 on are CPU addresses from 0000 on, and those below 2000 lie at CPU
	// 8000 and up: chip 2123 is CPU 0123, chip 1FFF is CPU 9FFF.
	EXPECT_EQ(vic20_dma_read(m, 0x2123), 0x77);
	EXPECT_EQ(vic20_dma_read(m, 0x0000), vic20rom::chargen()[0]);
	EXPECT_EQ(vic20_dma_read(m, 0x1fff), peek(m, 0x9fff));
	poke(m, 0x9400 + 0x3ff, 0x0c);
	// The colour lookup depends on the low ten bits here: 3FFF AND 3FF is 3FF, the last colour
	// cell. Only the low four bits are compared.
	EXPECT_EQ(vic20_dma_read_color(m, 0x3fff) & 15, 0x0c);
}

// The i >> 8 term makes neighbouring pages differ, as i * 7 alone repeats every 256 bytes. Byte 0
// is 0x00, byte 0x100 is 0x01 and byte 0x2000 is 0x20, so swapped or mirrored halves of an image
// are noticed.
std::string cart_bytes(size_t n)
{
	std::string s(n, '\0');
	for (size_t i = 0; i < n; i++)
		s[i] = char((i * 7 + (i >> 8)) & 0xff);
	return s;
}

TEST(Vic20Cartridge, SixteenKilobytesSplitOrStayWhole)
{
	const std::vector<uint8_t> rom = kernal();
	ASSERT_FALSE(rom.empty());
	const std::string image = cart_bytes(0x4000);
	const struct { const char *file; offs_t first, second; } cases[] = {
		{ "game.20", 0x2000, 0xa000 },   // halves at 2000 and A000
		{ "game.40", 0x4000, 0x6000 },   // whole at 4000-7FFF
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file);
		sys_setup how = vic20_setup(rom);
		how.media = { { "cart", c.file, image } };
		how.options = { { "ramsize", "32K" } };   // the ROM stays in front of the RAM
		sys_machine m("vic20", how);
		m.run_frames(1);
		// Start, middle and last byte of an 8 KB half.
		for (offs_t i : { 0x0000u, 0x1234u, 0x1fffu })
		{
			EXPECT_EQ(peek(m, c.first + i), uint8_t(image[i])) << std::hex << c.first + i;
			EXPECT_EQ(peek(m, c.second + i), uint8_t(image[0x2000 + i])) << std::hex << c.second + i;
		}
		// The complement differs from the ROM byte in every bit, so a write that got through could
		// not go unseen.
		poke(m, c.first, uint8_t(~image[0]));
		EXPECT_EQ(peek(m, c.first), uint8_t(image[0])) << "cartridge ROM took a write";
	}
}

// Bad media: each is refused with its line and a failing result (clean
// under AddressSanitizer: nothing read past a file or written past a region).
TEST(Vic20Cartridge, BadCartridgesAndQuickloadsAreRefused)
{
	// The oversized images below overshoot by a single byte: A000 + 6001, 2000 + E001 and FFF0 +
	// 11 all come to 10001. The P00 without a signature has 30 bytes, above the minimum of 28, so
	// it gets past the length check and fails on its contents.
	const std::vector<uint8_t> rom = kernal();
	ASSERT_FALSE(rom.empty());
	// clang-format off
	const struct { const char *what, *option, *file; std::string bytes, message; } cases[] = {
		{ "an A0 cartridge past 64 KB", "-cart", "big.a0", cart_bytes(0x6001), "runs past the end of memory" },
		{ "a 20 cartridge past 64 KB", "-cart", "big.20", cart_bytes(0xe001), "runs past the end of memory" },
		{ "an empty cartridge", "-cart", "empty.b0", "", "the cartridge is empty" },
		{ "a PRG without its address", "-quik", "cut.prg", "\x01", "the smallest image is 2 bytes" },
		{ "a PRG past 64 KB", "-quik", "long.prg", std::string("\xf0\xff", 2) + cart_bytes(0x11), "runs past the end of memory" },
		{ "a P00 without its signature", "-quik", "bad.p00", std::string(30, 'x'), "no \"C64File\" signature" },
		{ "a cut P00 header", "-quik", "cut.p00", "C64Fi", "the smallest image is 28 bytes" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		temp_dir dir;
		for (const auto &file : vic20rom::rom_path(rom))
			ASSERT_TRUE(dir.write(file.first, std::string(file.second.begin(), file.second.end())));
		ASSERT_TRUE(dir.write(c.file, c.bytes));
		int status = 0;
		// The time limit ends the run even if the bad file is accepted, so that case fails on the
		// status instead of hanging.
		const std::string out = sys_drux(dir.path(), std::string("vic20 -rompath . -log ") + c.option + " " + c.file +
		                                                 " -video none -nosound -nothrottle -seconds_to_run 5",
		                                 &status);
		EXPECT_NE(status, 0) << out;
		// The message may be printed or logged, so both texts are searched.
		EXPECT_NE((out + dir.read("error.log")).find(c.message), std::string::npos) << out << dir.read("error.log");
	}
}

TEST(Vic20Ports, KeyboardColumnsJoystickAndAtn)
{
	const std::vector<uint8_t> rom = kernal();
	ASSERT_FALSE(rom.empty());
	sys_machine m("vic20", vic20_setup(rom));
	running_device *uab1 = machine_find_device(m, "uab1"), *uab3 = machine_find_device(m, "uab3");
	running_device *iec = machine_find_device(m, "iec");
	m.press(ITEM_ID_1);       // ROW0 bit 0
	m.press(ITEM_ID_ENTER);   // ROW1 bit 7
	m.run_frames(2);
	// Columns are selected by a 0 bit and pressed keys read as 0. FE shows the row with key 1
	// (FE), FD the row with Enter (7F), and FC selects both, giving their AND, 7E.
	via_w(uab1, 2, 0xff);   // DDRB: columns out
	const struct { uint8_t column; uint8_t rows; } cases[] = {
		{ 0xfe, 0xfe }, { 0xfd, 0x7f }, { 0xfc, 0x7e }, { 0xfb, 0xff }, { 0xff, 0xff },
	};
	for (const auto &c : cases)
	{
		via_w(uab1, 0, c.column);
		EXPECT_EQ(via_r(uab1, 1), c.rows) << std::hex << int(c.column);
	}

	// ATN follows port A bit 7 of "uab3", for every member
	via_w(uab3, 3, 0x80);
	// The line is inverted on its way out: a 1 in the port pulls ATN to 0.
	via_w(uab3, 1, 0x80);
	EXPECT_EQ(cbm_iec_atn_r(iec), 0);
	via_w(uab3, 1, 0x00);
	EXPECT_EQ(cbm_iec_atn_r(iec), 1);
	EXPECT_EQ(via_r(uab3, 1) & 0x40, 0x40) << "the tape is stopped";
}

// cc65's vic20 program: its bytes from 1001 on, and BASIC's three
// pointers (2D, 2F, 31) at its end.
TEST(Vic20Quickload, CcPrgLoadsAtItsAddressWithTheBasicEnd)
{
	const std::vector<uint8_t> rom = kernal();
	ASSERT_FALSE(rom.empty());
	const std::string prg = cc65_prg("vic20", "int main(void) { *(unsigned char *)0x300 = 0x42; return 0; }\n");
	ASSERT_GT(prg.size(), 2u);
	// The first two bytes are the load address, low byte first, and are not part of the program.
	// The end is one past the last byte: a 102-byte file loading at 1001 ends at 1065.
	const offs_t load = uint8_t(prg[0]) | uint8_t(prg[1]) << 8, end = offs_t(load + prg.size() - 2);
	EXPECT_EQ(load, 0x1001u);
	sys_setup how = vic20_setup(rom);
	how.media = { { "quickload", "p.prg", prg } };
	sys_machine m("vic20", how);
	m.run_seconds(4);
	bool same = true;
	for (size_t i = 2; i < prg.size(); i++)
		same = same && peek(m, offs_t(load + i - 2)) == uint8_t(prg[i]);
	EXPECT_TRUE(same) << "the program's bytes";
	for (offs_t pointer : { 0x2du, 0x2fu, 0x31u })
		EXPECT_EQ(peek(m, pointer) | peek(m, pointer + 1) << 8, int(end)) << std::hex << pointer;
}

// The registered state of the 6560 and the drive (its CPU, VIAs and head).
std::vector<uint8_t> chip_state(sys_machine &m)
{
	// Entries are appended in index order until the key comes back null, so two snapshots of one
	// machine can be compared byte by byte.
	std::vector<uint8_t> bytes;
	for (int i = 0;; i++)
	{
		void *data = nullptr;
		uint32_t size = 0, count = 0;
		const char *key = state_get_indexed_entry(m, i, &data, &size, &count);
		if (key == nullptr)
			break;
		if (std::strstr(key, "ub7") || std::strstr(key, "c1540"))
		{
			const uint8_t *p = static_cast<const uint8_t *>(data);
			bytes.insert(bytes.end(), p, p + size_t(size) * count);
		}
	}
	return bytes;
}

TEST(Vic20State, RoundTripGivesTheSameRamChipsDriveAndFrame)
{
	const std::vector<uint8_t> rom = kernal(12, 0xf0);
	ASSERT_FALSE(rom.empty());
	sys_setup how = vic20_setup(rom);
	how.record = true;
	sys_machine m("vic20", how);
	m.run_frames(30);
	expect_state_round_trip(m, 100, [&]() {
		std::vector<uint8_t> ram;
		// The loops leave out 9000-93FF, where the 6560 and the VIAs sit: reading a 6522 register
		// can clear its interrupt flags, and the snapshot would then change the machine it
		// records.
		for (offs_t a = 0; a < 0x9000; a++)
			ram.push_back(peek(m, a));
		for (offs_t a = 0x9400; a < 0x9800; a++)
			ram.push_back(peek(m, a));
		const std::vector<uint8_t> chips = chip_state(m);
		// Guards against a key filter that matches nothing, which would leave the chips out of the
		// comparison unnoticed.
		EXPECT_GT(chips.size(), 16u);
		ram.insert(ram.end(), chips.begin(), chips.end());
		return ram;
	});
}

} // namespace
