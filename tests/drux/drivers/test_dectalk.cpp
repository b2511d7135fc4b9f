// The DECtalk DTC-01: a firmware of ours (dectalkrom.h) on both processors
// passes words through the FIFOs, the semaphore and the SPC flags, counts
// its boots in the NVRAM and writes to the terminal; the DSP's square wave
// is heard at its rate, and the NVRAM file comes back at the next start.
#include "systest.h"
#include "dectalkrom.h"
#include "handcode.h"

#include "drux/machine/terminal.h"
#include "emu/cpu/tms32010/tms32010dasm.h"
#include "emu/cpuexec.h"
#include "emu/machine/generic.h"
#include "emu/ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

namespace {

// Reads go through the main CPU's program space, as the firmware's own do, so they have the side
// effects of the address: a peek at 0x094402 makes the NVRAM recall its cells. Mind the order of
// peeks in the tests below.
uint8_t peek(sys_machine &m, uint32_t a) { return memory_read_byte_16be(m.program(), a); }
uint16_t peek16(sys_machine &m, uint32_t a) { return memory_read_word_16be(m.program(), a); }

running_device *dsp(sys_machine &m) { return machine_find_device(m, "dsp"); }

// `a` counts DSP words while the memory system counts bytes, hence the shift: word 31 is read at
// byte 62.
uint16_t dsp_data(sys_machine &m, uint32_t a)
{
	return memory_read_word_16be(device_get_space(dsp(m), ADDRESS_SPACE_DATA), a << 1);
}

// A ROM set that can't be built is recorded as a failure and the setup is still returned, with no
// ROMs; a fatal ASSERT can't be used in a function that returns a value.
sys_setup dectalk_setup()
{
	sys_setup how;
	std::string error;
	how.roms = dectalk_rom_files(&error);
	if (how.roms.empty())
		ADD_FAILURE() << error;
	return how;
}

// Boots, runs the firmware to its end.
void run_firmware(sys_machine &m)
{
	m.run_frames(25);
	// ASSERT leaves only this helper. The calling test goes on after the failure, so its later
	// messages may just follow from firmware that had not finished.
	ASSERT_EQ(peek(m, kDectalkStatus), 0x00) << "the firmware did not finish";
}

std::string terminal_row(sys_machine &m, int row)
{
	running_device *term = machine_find_device(m, TERMINAL_TAG);
	std::string s;
	for (int x = 0; x < TERMINAL_COLUMNS; x++)
		s += char(terminal_char_at(term, x, row));
	// On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
	// empty string.
	return s.substr(0, s.find_last_not_of(' ') + 1);
}

// A file that can't be opened reads as an empty string, so callers check the size before they
// index it.
std::string read_file(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(DectalkRecord, ConfigurationAndRomSet)
{
	const game_driver *driver = driver_find_by_name("dectalk");
	ASSERT_NE(driver, nullptr);
	EXPECT_STREQ(driver->description, "DECTalk DTC-01");
	EXPECT_STREQ(driver->year, "1984");
	EXPECT_STREQ(driver->manufacturer, "DEC");
	EXPECT_EQ(driver->flags & GAME_SUPPORTS_SAVE, 0u) << "no save states";
	const std::vector<sys_rom_file> files = sys_rom_set(driver);
	// Fatal, because the next lines index entries 0 and 17.
	ASSERT_EQ(files.size(), 18u);
	EXPECT_EQ(files[0].name, "sp8510123e5.e8");
	EXPECT_EQ(files[17].region, "dsp");
	sys_machine m("dectalk", dectalk_setup());
	EXPECT_EQ(memory_region_size(m, "nvram"), 0x100u);
	const uint8_t *nv = memory_region_base(m, "nvram");
	// Pairs of offset and expected default. Cell 0x30 starts at 0 and is the boot count that the
	// NVRAM tests follow.
	const uint8_t cells[][2] = { { 0x00, 0x05 }, { 0x08, 0x06 }, { 0x14, 0x0b }, { 0x2c, 0x01 }, { 0x30, 0x00 },
		                         { 0xfc, 0x0d }, { 0xff, 0x0b } };
	for (const auto &c : cells)
		EXPECT_EQ(nv[c[0]], c[1]) << std::hex << int(c[0]);
	EXPECT_EQ(m.cpu()->clock, 10000000u);
	EXPECT_EQ(dsp(m)->clock, 20000000u);
}

// Lengths in words: the program space is word-addressed.
TEST(DectalkDsp, HandEncodedProgramMatchesOurDisassembler)
{
	for (const dectalk_dsp_line &l : dectalk_dsp_program())
	{
		// Room for four words, high byte first: 0x1234 becomes 0x12, 0x34. A line of the program
		// must not be longer than that.
		uint8_t bytes[8] = {};
		for (size_t i = 0; i < l.words.size(); i++)
		{
			bytes[2 * i] = uint8_t(l.words[i] >> 8);
			bytes[2 * i + 1] = uint8_t(l.words[i]);
		}
		char text[DASM_BUFFER_SIZE];
		// The disassembler returns flags along with the length; the mask leaves the length, which
		// is compared with the number of hand-encoded words.
		const uint32_t words = tms32010_dasm(nullptr, text, l.at, bytes, bytes, 0) & DASM_LENGTH_MASK;
		EXPECT_EQ(hand_canonical(text), hand_canonical(l.text)) << std::hex << l.at;
		EXPECT_EQ(words, l.words.size()) << l.text;
	}
}

TEST(DectalkFirmware, FifosFlagsDuartAndTerminal)
{
	sys_machine m("dectalk", dectalk_setup());
	run_firmware(m);
	// the 32nd word was dropped; the 32nd and 33rd reads give the 31st again
	for (uint32_t n = 0; n < 31; n++)
		EXPECT_EQ(dsp_data(m, n), 0x1000 + n) << n;
	// 0x101e is 0x1000 + 30, the last word that got into the FIFO.
	EXPECT_EQ(dsp_data(m, 31), 0x101e);
	EXPECT_EQ(dsp_data(m, 32), 0x101e);
	// 0x00a0 is bits 7 and 5; comparing the whole word also proves the other bits clear.
	EXPECT_EQ(peek16(m, kDectalkSpcFlags), 0x00a0) << "semaphore and error bit, latch 0";
	EXPECT_EQ(peek16(m, kDectalkLevel5), 1) << "level 5 once, released by clearing bit 6";
	// The two reads differ only in bit 4 (0x10), the switch that SwitchWithoutTheHackReadsAsSet
	// sets by hand.
	EXPECT_EQ(peek(m, kDectalkDuartIn), 0x6f) << "the switches and the low nibble";
	EXPECT_EQ(peek(m, kDectalkDuartIn + 1), 0x7f) << "the second read with the hack on";
	EXPECT_STREQ(ui_popup_text(), "LED status: 5A\n");
	EXPECT_EQ(terminal_row(m, 0), kDectalkLine);
	EXPECT_EQ(peek16(m, 0x09c006), 0) << "DTMF";
	EXPECT_EQ(peek16(m, 0x09c004), 0) << "no telephone line";
	// mirrors of the RAM and the ROM
	memory_write_word_16be(m.program(), 0x0f0100, 0x1234);
	// The two addresses differ only in bits 0x060000, and the ROM pair below only in 0x440000.
	EXPECT_EQ(peek16(m, 0x090100), 0x1234);
	EXPECT_EQ(peek16(m, 0x440400), peek16(m, 0x000400));
}

TEST(DectalkFirmware, SysrunPassesOnTheStatusByte)
{
	const sys_machine m("dectalk", dectalk_setup());   // its scratch directory holds the set
	EXPECT_TRUE(sys_sysrun_passes(m.dir(), "dectalk -rompath . -status 090000 -frames 100"));
}

TEST(DectalkFirmware, SwitchWithoutTheHackReadsAsSet)
{
	sys_setup how = dectalk_setup();
	sys_machine m("dectalk", how);
	// Both fields must be set before the firmware runs: it reads the switches during its run, and
	// the test sees only the copies it left in RAM.
	ASSERT_TRUE(sys_set_field(m, "hacks", 0x01, 0x00));
	ASSERT_TRUE(sys_set_field(m, "duart_in", 0x10, 0x10));
	run_firmware(m);
	EXPECT_EQ(peek(m, kDectalkDuartIn), 0x7f);
	EXPECT_EQ(peek(m, kDectalkDuartIn + 1), 0x7f);
}

TEST(DectalkSound, TheDspToneAtItsFrequency)
{
	sys_setup how = dectalk_setup();
	how.record = true;
	sys_machine m("dectalk", how);
	m.run_seconds(1);
	const std::vector<int16_t> mono = sys_channel(m.samples(), 0);
	ASSERT_GT(mono.size(), size_t(m.sample_rate() / 2));
	const double hz = sys_tone_frequency(mono, m.sample_rate(), mono.size() / 4);
	EXPECT_NEAR(hz, kDectalkToneHz, kDectalkToneHz / 100);
	EXPECT_GT(sys_tone_level(mono, mono.size() / 4), 3000.0);
}

// The DSP stopped: the newest word plays on; then 14 words put in the
// output FIFO leave it one every 100 microseconds.
TEST(DectalkSound, LastWordRepeatsAndTenThousandWordsASecond)
{
	sys_setup how = dectalk_setup();
	how.record = true;
	sys_machine m("dectalk", how);
	run_firmware(m);
	// With the DSP running, its own words would mix with those the test writes below. The five
	// frames let words already queued play out.
	cpu_add_suspend_reasons(dsp(m), SUSPEND_BY_DRIVER, 1);
	m.run_frames(5);
	// The recording interleaves two channels, so half its size is the position within one channel.
	size_t from = m.samples().size() / 2;
	m.run_frames(10);
	std::vector<int16_t> held = sys_channel(m.samples(), 0);
	// Drops what was recorded before the held level, and ten samples more as a margin.
	held.erase(held.begin(), held.begin() + long(from) + 10);
	ASSERT_GT(held.size(), 1000u);
	for (int16_t v : held)
		ASSERT_EQ(v, held[0]);
	EXPECT_GT(std::abs(int(held[0])), 10000) << "a word of the square wave, not silence";

	address_space *io = device_get_space(dsp(m), ADDRESS_SPACE_IO);
	from = m.samples().size() / 2;
	// As signed values the words are +16384 and -16384, so each one flips the sign of the output
	// and its length can be measured.
	for (int n = 0; n < 14; n++)
		memory_write_word_16be(io, 1 << 1, (n & 1) ? 0xc000 : 0x4000);
	m.run_frames(5);
	const std::vector<int16_t> mono = sys_channel(m.samples(), 0);
	std::vector<size_t> changes;
	// 14 words give 13 changes between them, and one more if the held level was negative, as the
	// first word is positive.
	for (size_t i = from + 1; i < mono.size(); i++)
		if ((mono[i] > 0) != (mono[i - 1] > 0))
			changes.push_back(i);
	ASSERT_GE(changes.size(), 12u);
	// Thirteen changes enclose twelve words, hence the - 1. At 48000 samples a second a word would
	// last 4.8 samples; the check allows 5 percent.
	const double per_word = double(changes.back() - changes.front()) / double(changes.size() - 1);
	EXPECT_NEAR(per_word * 10000.0, double(m.sample_rate()), m.sample_rate() * 0.05);
}

TEST(DectalkNvram, CellsMirrorsStoreAndRecall)
{
	sys_machine m("dectalk", dectalk_setup());
	run_firmware(m);
	address_space *p = m.program();
	uint8_t *region = memory_region_base(m, "nvram");
	memory_write_byte_16be(p, 0x094000, 0x03);
	EXPECT_EQ(peek(m, 0x094200) & 0x0f, 0x03) << "0x094200 is cell 0 too";
	memory_write_byte_16be(p, 0x094200, 0xf9);
	EXPECT_EQ(peek(m, 0x094000), 0x09) << "four bits a cell";
	// The cells and the region are separate copies: plain writes change the cells, and only a
	// store carries them to the region.
	EXPECT_EQ(region[0], 0x05) << "no store yet";
	memory_write_byte_16be(p, 0x094400, 0x07);
	EXPECT_EQ(peek(m, 0x094000), 0x07) << "the store's write reaches cell 0";
	EXPECT_EQ(region[0], 0x07) << "and the cells reach the region";
	EXPECT_EQ(region[0x30], 1) << "the firmware's store";
	// Cell 1 gets 0x0e and the region 0x04, so the two reads can tell old from new: the read at
	// 0x094402 returns the old cell while it recalls the region. Swapping the two peeks would
	// break the test.
	memory_write_byte_16be(p, 0x094002, 0x0e);
	region[1] = 0x04;
	EXPECT_EQ(peek(m, 0x094402), 0x0e) << "a recall gives the cell first";
	EXPECT_EQ(peek(m, 0x094002), 0x04) << "then the region's cells";
	EXPECT_EQ(peek(m, 0x09c001 + 0x400000), peek(m, 0x09c001)) << "the SPC flags' mirror";
	EXPECT_EQ(peek(m, 0x094001), 0xff) << "the LED byte reads open";
}

TEST(DectalkNvram, SettingsSurviveARestart)
{
	// Declared outside the block so that the file's bytes outlive the first machine, which is gone
	// before the second is built.
	std::string nv;
	{
		sys_machine m("dectalk", dectalk_setup());
		run_firmware(m);
		EXPECT_EQ(peek(m, kDectalkBoots), 1);
		nvram_save(m);   // as the run loop does at exit
		nv = read_file(m.path("dectalk.nv"));
	}
	ASSERT_EQ(nv.size(), 0x100u);
	EXPECT_EQ(nv[0x30], 1);
	EXPECT_EQ(nv[0x00], 5) << "the defaults came along";

	sys_setup how = dectalk_setup();
	how.files = { { "dectalk.nv", nv } };
	// The saved count has to be loaded before the firmware runs: it finds 1 and leaves 2, where
	// the default would give 1 again.
	how.before = [](test_machine &tm) { nvram_load(tm); };
	sys_machine m("dectalk", how);
	run_firmware(m);
	EXPECT_EQ(peek(m, kDectalkBoots), 2);
}

TEST(DectalkNvram, FileOfTheWrongSizeIsRefused)
{
	// Empty, short, one byte too long and far too long; 0x101 catches a check that only asks for
	// enough bytes.
	for (size_t size : { size_t(0), size_t(100), size_t(0x101), size_t(0x4000) })
	{
		SCOPED_TRACE(size);
		sys_setup how = dectalk_setup();
		// The fill 0x0c differs from the defaults checked below, 0x05 in cell 0 and 0 in the boot
		// count, so even a partial load would show.
		how.files = { { "dectalk.nv", std::string(size, '\x0c') } };
		how.before = [](test_machine &tm) { nvram_load(tm); };
		sys_machine m("dectalk", how);
		EXPECT_NE(m.log().find("dectalk: the NVRAM file holds " + std::to_string(size) + " bytes, not 256"),
		          std::string::npos)
		    << m.log();
		run_firmware(m);
		EXPECT_EQ(peek(m, kDectalkBoots), 1) << "from the default 0";
		EXPECT_EQ(memory_region_base(m, "nvram")[0], 0x05);
	}
}

TEST(DectalkDuart, TheFourthTypedByteOverflowsChannelB)
{
	sys_machine m("dectalk", dectalk_setup());
	run_firmware(m);
	for (input_item_id key : { ITEM_ID_A, ITEM_ID_B, ITEM_ID_C })
	{
		// One key at a time, with three frames for its byte to arrive. Nothing reads the receiver
		// meanwhile, so the bytes pile up.
		m.press(key);
		m.run_frames(3);
	}
	EXPECT_EQ(m.log().find("68681: FIFO overflow"), std::string::npos);
	EXPECT_EQ(peek(m, 0x098013) & 0x03, 0x03) << "channel B: RxRDY and FFULL";
	m.press(ITEM_ID_D);
	m.run_frames(3);
	EXPECT_NE(m.log().find("68681: FIFO overflow\n"), std::string::npos);
	// The status is checked before the data register, since reading a byte takes it out of the
	// FIFO. The oldest byte, 'a', comes out first, so the overflow did not cost it.
	EXPECT_EQ(peek(m, 0x098013) & 0x10, 0x10) << "overrun";
	EXPECT_EQ(peek(m, 0x098017), 'a');
	EXPECT_EQ(peek(m, 0x098003) & 0x01, 0) << "nothing on channel A";
}

} // namespace
