// The CBM-II records on our KERNAL (tests/support/cbmbrom.h): the CRTC
// frame in both character sets (CA of "tpi6525_0"), the frame interrupt
// through that TPI, the SID's pitch in
// sysrun's WAV, the keyboard and model bits of "tpi6525_1", cc65's programs
// quickloaded into their bank, and cartridges copied into bank 15 or refused.
#include "drux/drivers/cbmb.h"
#include "emu/machine/tpi6525.h"
#include "cbmbrom.h"
#include "cc65prg.h"
#include "systest.h"

#include <cstring>

namespace {

constexpr uint16_t SID_FREQUENCY = 0x1cd6;   // 440 Hz at 1 MHz

std::vector<uint8_t> kernal() { return sys_assemble(ASM_6502, cbmbrom::kernal_source(SID_FREQUENCY), 0xe000); }

sys_setup b128_setup(const std::vector<uint8_t> &rom)
{
	sys_setup how;
	how.roms = cbmbrom::roms(rom);
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }

// The screen of codes i AND 7F drawn from set s of our character ROM.
sys_picture screen_of_set(int s)
{
	return sys_computed_picture(cbmbrom::COLUMNS * 8, cbmbrom::ROWS * cbmbrom::LINES, [s](int x, int y) {
		const int i = (y / cbmbrom::LINES) * cbmbrom::COLUMNS + x / 8, ra = y % cbmbrom::LINES;
		const uint8_t bits = cbmbrom::glyph_byte(s, cbmbrom::cell_code(i), ra + 1);
		const int px = x % 8, bit = px < 7 ? 6 - px : 7;
		return (bits >> bit) & 1 ? 0x008000u : 0x000000u;
	});
}

TEST(CbmbScreen, CrtcCellsInTheSetThatCaSelects)
{
	const std::vector<uint8_t> rom = kernal();
	ASSERT_FALSE(rom.empty());
	sys_machine m("b128", b128_setup(rom));
	m.run_frames(80);
	ASSERT_EQ(peek(m, 0xf0070), 0) << "the KERNAL did not finish";
	EXPECT_EQ(sys_picture_difference(sys_frame(m), screen_of_set(0)), "");
	// I0 falls every 20 ms from 10 ms on; each interrupt was taken once
	const int edges = int((attotime_to_double(m.now()) - 0.010) / 0.020) + 1;
	EXPECT_NEAR(peek(m, 0xf0030), edges, 1);
	running_device *tpi0 = machine_find_device(m, "tpi6525_0");
	tpi6525_w(tpi0, 6, 0x31);   // interrupt mode, CA driven high
	m.run_frames(2);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), screen_of_set(1)), "");
	tpi6525_w(tpi0, 6, 0x21);
	m.run_frames(2);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), screen_of_set(0)), "");
}

TEST(CbmbSound, SidPlaysAtItsFrequencyInSysrunsWav)
{
	const std::vector<uint8_t> rom = kernal();
	ASSERT_FALSE(rom.empty());
	temp_dir dir;
	for (const auto &file : cbmbrom::roms(rom))
		ASSERT_TRUE(dir.write("b128/" + file.first, std::string(file.second.begin(), file.second.end())));
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "b128 -rompath . -status f0070 -wav tone.wav"));
	const std::string wav = dir.read("tone.wav");
	ASSERT_GT(wav.size(), 44u);
	int rate = 0;
	std::memcpy(&rate, wav.data() + 24, 4);
	const std::vector<int16_t> samples = sys_channel(sys_wav_samples(wav), 0);
	const double want = SID_FREQUENCY * 1000000.0 / 16777216.0;
	EXPECT_NEAR(sys_tone_frequency(samples, rate, samples.size() / 2), want, want / 100);
}

// Port C of "tpi6525_1": the keyboard rows of the selected columns, and the
// model in bits 6 (0 on NTSC) and 7 (0 on the 600s); both 1 on the P500.
TEST(CbmbKeyboard, PortCReadsTheSelectedKeysAndTheModel)
{
	const std::vector<uint8_t> rom = kernal();
	ASSERT_FALSE(rom.empty());
	const struct { const char *system; uint8_t model; } cases[] = {
		{ "b128", 0x00 }, { "cbm610", 0x40 }, { "cbm710", 0x80 }, { "b128hp", 0x80 }, { "p500", 0xc0 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		sys_machine m(c.system, b128_setup(rom));
		m.press(ITEM_ID_F9);   // ROW0 bit 0
		m.run_frames(2);
		running_device *tpi1 = machine_find_device(m, "tpi6525_1");
		tpi6525_w(tpi1, 3, 0xff);
		tpi6525_w(tpi1, 4, 0xff);
		tpi6525_w(tpi1, 5, 0x00);
		tpi6525_w(tpi1, 1, 0xff);
		tpi6525_w(tpi1, 0, 0xfe);   // column 0
		EXPECT_EQ(tpi6525_r(tpi1, 2), uint8_t(c.model | 0x3e));
		tpi6525_w(tpi1, 0, 0xfd);   // column 1: nothing pressed
		EXPECT_EQ(tpi6525_r(tpi1, 2), uint8_t(c.model | 0x3f));
	}
}

// cc65's cbm610 and cbm510 programs load at 0003: into bank 1 on the B
// and 600/700 models, bank 0 on the P500; the end goes to F0046/7.
TEST(CbmbQuickload, CcPrgsLoadIntoTheirBankAndTheEndIntoBankFifteen)
{
	const std::vector<uint8_t> rom = kernal();
	ASSERT_FALSE(rom.empty());
	const struct { const char *system, *target; offs_t bank; } cases[] = {
		{ "b128", "cbm610", 0x10000 }, { "p500", "cbm510", 0x00000 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		const std::string prg = cc65_prg(c.target, "int main(void) { *(unsigned char *)0x300 = 0x42; return 0; }\n");
		ASSERT_GT(prg.size(), 2u);
		const offs_t load = uint8_t(prg[0]) | uint8_t(prg[1]) << 8, end = offs_t(load + prg.size() - 2);
		EXPECT_EQ(load, 0x0003u);
		sys_setup how = b128_setup(rom);
		how.media = { { "quickload", "p.prg", prg } };
		sys_machine m(c.system, how);
		m.run_seconds(4);
		bool same = true;
		for (size_t i = 2; i < prg.size(); i++)
			same = same && peek(m, offs_t(c.bank + load + i - 2)) == uint8_t(prg[i]);
		EXPECT_TRUE(same) << "the program's bytes";
		EXPECT_EQ(peek(m, 0xf0046), end & 0xff);
		EXPECT_EQ(peek(m, 0xf0047), end >> 8);
	}
}

TEST(CbmbCartridge, CopiedIntoBankFifteen)
{
	const std::vector<uint8_t> rom = kernal();
	ASSERT_FALSE(rom.empty());
	const struct { const char *file; size_t size; offs_t at; } cases[] = {
		{ "c.10", 0x1000, 0xf1000 }, { "c.20", 0x2000, 0xf2000 }, { "c.60", 0x2000, 0xf6000 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file);
		std::string image(c.size, '\0');
		for (size_t i = 0; i < c.size; i++)
			image[i] = char(i * 3 + 1);
		sys_setup how = b128_setup(rom);
		how.media = { { "cart1", c.file, image } };
		sys_machine m("b128", how);
		m.run_frames(1);
		for (size_t i : { size_t(0), size_t(0x555), c.size - 1 })
			EXPECT_EQ(peek(m, offs_t(c.at + i)), uint8_t(image[i])) << std::hex << c.at + i;
		EXPECT_NE(m.log().find("Loading cart"), std::string::npos);
	}
}

TEST(CbmbCartridge, BadCartridgesAndQuickloadsAreRefused)
{
	const std::vector<uint8_t> rom = kernal();
	ASSERT_FALSE(rom.empty());
	// clang-format off
	const struct { const char *what, *option, *file; std::string bytes, message; } cases[] = {
		{ "a 60 cartridge past bank 15", "-cart1", "big.60", std::string(0xa001, 'c'), "runs past the end of bank 15" },
		{ "a 10 cartridge past bank 15", "-cart1", "big.10", std::string(0xf001, 'c'), "runs past the end of bank 15" },
		{ "an empty cartridge", "-cart2", "empty.20", "", "the cartridge is empty" },
		{ "a PRG without its address", "-quik", "cut.prg", "\x01", "the smallest image is 2 bytes" },
		{ "a P00 without its signature", "-quik", "bad.p00", std::string(30, 'x'), "no \"C64File\" signature" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		temp_dir dir;
		for (const auto &file : cbmbrom::roms(rom))
			ASSERT_TRUE(dir.write("b128/" + file.first, std::string(file.second.begin(), file.second.end())));
		ASSERT_TRUE(dir.write(c.file, c.bytes));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("b128 -rompath . -log ") + c.option + " " + c.file +
		                                                 " -video none -nosound -nothrottle -seconds_to_run 5",
		                                 &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE((out + dir.read("error.log")).find(c.message), std::string::npos) << out << dir.read("error.log");
	}
}

} // namespace

namespace {

// The P500's VIC-II sees the character ROM below 1000 and video RAM above;
// colour RAM keeps the high nibble set.
TEST(CbmbP500, VicIiReadsCharactersVideoAndColourRam)
{
	sys_setup how;
	std::vector<uint8_t> chars(0x1000);
	for (size_t i = 0; i < chars.size(); i++)
		chars[i] = uint8_t(i * 5 + 3);
	how.roms = { { "901225-01.bin", chars } };
	sys_machine m("p500", how);
	m.run_frames(1);
	memory_write_byte_8le(m.program(), 0xfd000, 0x5a);
	memory_write_byte_8le(m.program(), 0xfd3ff, 0xa5);
	memory_write_byte_8le(m.program(), 0xfd401, 0x03);
	EXPECT_EQ(p500_dma_read(m, 0x0123), chars[0x123]);
	EXPECT_EQ(p500_dma_read(m, 0x1000), 0x5a);
	EXPECT_EQ(p500_dma_read(m, 0x3fff), 0xa5);
	EXPECT_EQ(p500_dma_read_color(m, 0x0001), 0xf3);
}

} // namespace

namespace {

// The 8250 at device 8 of "ieee_bus": our DOS reads a D82 sector and talks
// it to our KERNAL, which fetches it as the PET's ROM does.
TEST(CbmbDisk, An8250SendsAD82SectorByteForByte)
{
	const std::vector<uint8_t> rom = sys_assemble(ASM_6502, cbmbrom::disk_kernal_source(), 0xe000);
	ASSERT_FALSE(rom.empty());
	std::string d82(1066496, '\0');
	const size_t offset = (38 * 29 + 1) * 256;   // track 39, sector 1
	for (size_t i = 0; i < 256; i++)
		d82[offset + i] = char(0x5a ^ (i * 7));
	sys_setup how = b128_setup(rom);
	how.media.push_back({ "floppydisk1", "disk.d82", d82 });
	sys_machine m("b128", how);
	m.run_frames(5);
	address_space *space = m.program();
	memory_write_byte_8le(space, 0xf0000 + PET_TRACK, 39);
	memory_write_byte_8le(space, 0xf0000 + PET_SECTOR, 1);
	memory_write_byte_8le(space, 0xf0000 + PET_MBOX, 3);
	for (int frame = 0; frame < 300 && peek(m, 0xf0000 + PET_DONE) == 0; frame++)
		m.run_frames(1);
	ASSERT_EQ(peek(m, 0xf0000 + PET_DONE), 1) << "no sector";
	for (offs_t i = 0; i < 256; i++)
		ASSERT_EQ(peek(m, 0xf0000 + PET_SECTOR_DATA + i), uint8_t(d82[offset + i])) << "byte " << i;
}

} // namespace
