// test_pockstat.cpp - the PocketStation: its registers driven through the
// bus, the "gme" card image loaded and written back, and a kernel of ours
// in C (gcc-arm-none-eabi, linked at 0x04000000) that draws a picture on
// the LCD and sounds a square wave on the DAC from timer 0.
#include "drux/drivers/pockstat.h"
#include "gp32rom.h"
#include "systest.h"

#include "emu/cpuexec.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a kernel and a card image in memory, starts the machine with them and checks the results
// through bus reads, rendered frames, the card file and a WAV. The register tests suspend the CPU,
// so the kernel cannot disturb what they write, and move emulated time themselves with run_for()
// or run_frames(). The expected flash words and LCD rows come from card_word() and picture_row(),
// which repeat the formulas used to fill the card and to draw in the kernel, so each pair has to
// change together.
constexpr offs_t FTLB = 0x06000000, FLASH = 0x08000000, INTC = 0x0a000000, TIMER = 0x0a800000;
constexpr offs_t CLOCK = 0x0b000000, RTC = 0x0b800000, LCD = 0x0d000000;

// The kernel polls timer 0 (period 1000 ticks at 999,424 Hz in clock mode
// 5) and flips the DAC between two levels at each expiry: a square of
// 999424 / 2000 Hz. The picture: row y = 0x01234567 * (y + 1) ^ (1 << y).
const char *const KERNEL = R"(
void irq(void) {}
void main(void)
{
	for (u32 y = 0; y < 32; y++)
		REG(0x0d000100 + 4 * y) = (0x01234567u * (y + 1)) ^ (1u << y);
	REG(0x0d000000) = 1;
	REG(0x0b000000) = 5;
	REG(0x0a800000) = 1000;
	REG(0x0a800004) = 1000;
	REG(0x0a800008) = 4;
	u32 high = 0;
	for (;;)
		if (REG(0x0a000000) & 0x80)
		{
			REG(0x0a000010) = 0x80;
			high ^= 1;
			REG(0x0d800014) = high ? 0xc000 : 0x4000;
		}
}
)";

// Bit x is the pixel in column x, and a set bit is black. Row 0 is 0x01234567 ^ 1 = 0x01234566:
// column 0 is white, columns 1 and 2 are black.
uint32_t picture_row(int y) { return (0x01234567u * uint32_t(y + 1)) ^ (1u << y); }

std::vector<uint8_t> kernel()
{
	return sys_assemble(ASM_ARM_C, gp32_c_program(KERNEL, 0x800), 0x04000000);
}

// A card whose data word i is i * 0x01010101 ^ 0xa5a5a5a5.
std::string card(size_t size = POCKSTAT_GME_SIZE, const char *magic = "123-456-STD")
{
	// Built at full size and cut only at the end, so a short card is a true prefix of a good one.
	std::string image(POCKSTAT_GME_SIZE, '\0');
	// The magic has to be 11 characters long, or replace() changes the length of the image that
	// the loop below indexes.
	image.replace(0, 11, magic);
	for (uint32_t i = 0; i < POCKSTAT_FLASH_SIZE / 4; i++)
	{
		// The product wraps at 32 bits: word 0x1800 is 0x18181800 ^ 0xa5a5a5a5 = 0xbdbdbda5,
		// stored low byte first as a5 bd bd bd.
		const uint32_t w = i * 0x01010101u ^ 0xa5a5a5a5u;
		for (int b = 0; b < 4; b++)
			image[POCKSTAT_GME_HEADER + 4 * i + b] = char(w >> (8 * b));
	}
	image.resize(size);
	return image;
}

uint32_t card_word(uint32_t i) { return i * 0x01010101u ^ 0xa5a5a5a5u; }

sys_setup setup(const std::string &gme = card(), bool record = false)
{
	sys_setup how;
	how.roms = { { "kernel.bin", kernel() } };
	// An empty string means no card at all, not a card file of zero bytes.
	if (!gme.empty())
		how.media.push_back({ "cart", "card.gme", gme });
	how.record = record;
	return how;
}

uint32_t rd(sys_machine &m, offs_t a) { return memory_read_dword_32le(m.program(), a); }
void wr(sys_machine &m, offs_t a, uint32_t d) { memory_write_dword_32le(m.program(), a, d); }

// A machine whose kernel is stopped: the registers are the test's alone.
struct idle_machine
{
	sys_machine m;
	// Suspending the CPU stops only the kernel's code; the timers and the clock still advance when
	// a test runs the machine.
	idle_machine() : m("pockstat", setup()) { cpu_suspend_all(); }
	void cpu_suspend_all() { cpu_add_suspend_reasons(m.cpu(), SUSPEND_BY_DRIVER, 1); }
};

} // anonymous namespace

TEST(Pockstat, Record)
{
	sys_expect_record("pockstat", "0", GAME_SUPPORTS_SAVE,
	                  { "Sony PocketStation", "kernel.bin", "gme", "Sony Computer Entertainment Inc." });
}

TEST(Pockstat, FlashTranslation)
{
	idle_machine im;
	sys_machine &m = im.m;
	EXPECT_EQ(rd(m, 0x02006000), card_word(0x1800)) << "no valid entry: the page itself";
	// Pages are 0x2000 bytes, so 0x02006000 is page 3 and its first word is 0x6000 / 4 = 0x1800.
	// Entry 0 = 3 makes that page show flash page 0, whose first word is word 0.
	wr(m, FTLB + 4 * 0x40, 3);
	wr(m, FTLB + 4 * 2, 1);
	EXPECT_EQ(rd(m, 0x02006000), card_word(0)) << "entry 0 = 3 maps page 3 to flash page 0";
	EXPECT_EQ(rd(m, 0x02006004), card_word(1));
	EXPECT_EQ(rd(m, FTLB + 0) & 1, 1u);
	EXPECT_EQ(rd(m, FTLB + 4 * 4) & 4, 4u);
	EXPECT_EQ(rd(m, FTLB + 4 * 5), 0u) << "an unused offset";
	// The window at FLASH bypasses the translation: word 7 stays word 7 with the entry still in
	// force.
	EXPECT_EQ(rd(m, FLASH + 4 * 7), card_word(7));
}

// Three unlock writes, one write that opens the window, 64 stored words;
// an unlock word inside the window counts as unlock; the 65th is dropped.
TEST(Pockstat, FlashWriteProtocolAndWriteBack)
{
	std::string image = card();
	sys_machine m("pockstat", setup(image));
	cpu_add_suspend_reasons(m.cpu(), SUSPEND_BY_DRIVER, 1);
	wr(m, FLASH + 4 * 100, 0x11111111);
	EXPECT_EQ(rd(m, FLASH + 4 * 100), card_word(100)) << "locked";
	// The order of the addresses unlocks, not the data: the middle write carries 0x1234 and the
	// sequence still works.
	wr(m, FLASH + 4 * 0x156a, 0);
	wr(m, FLASH + 4 * 0xa95, 0x1234);
	wr(m, FLASH + 4 * 0x156a, 0);
	wr(m, FLASH + 4 * 200, 0xdeadbeef);
	EXPECT_EQ(rd(m, FLASH + 4 * 200), card_word(200)) << "the opening write is not stored";
	for (uint32_t i = 0; i < 64; i++)
	{
		// This write must not use up one of the 64: word 300 + 63 = 363 is still stored, and 364
		// is the first to be dropped.
		if (i == 10)
			wr(m, FLASH + 4 * 0xa95, 0x55555555);
		wr(m, FLASH + 4 * (300 + i), 0x1000 + i);
	}
	wr(m, FLASH + 4 * 364, 0x9999);
	for (uint32_t i = 0; i < 64; i++)
		EXPECT_EQ(rd(m, FLASH + 4 * (300 + i)), 0x1000 + i) << i;
	EXPECT_EQ(rd(m, FLASH + 4 * 364), card_word(364)) << "the 65th write";
	EXPECT_EQ(rd(m, FLASH + 4 * 0xa95), card_word(0xa95)) << "an unlock word is not data";
	EXPECT_EQ(rd(m, 0x02000000 + 4 * 300), 0x1000u) << "through the translation";
	// The card file is written at the exit, so it can be compared only after this.
	m.exit();
	for (uint32_t i = 0; i < 64; i++)
		for (int b = 0; b < 4; b++)
			image[POCKSTAT_GME_HEADER + 4 * (300 + i) + b] = char((0x1000 + i) >> (8 * b));
	EXPECT_EQ(m.scratch().read("card.gme"), image) << "the card is written back with its header";
}

TEST(Pockstat, UnchangedCardIsNotRewritten)
{
	std::string image = card();
	image[0x20] = 'X';
	sys_machine m("pockstat", setup(image));
	m.run_frames(2);
	// Replaces the file behind the running machine's back; a write at the exit would destroy the
	// sentinel.
	m.scratch().write("card.gme", "sentinel");
	m.exit();
	EXPECT_EQ(m.scratch().read("card.gme"), "sentinel");
}

TEST(Pockstat, BadCardsFailTheLoad)
{
	struct
	{
		size_t size;
		const char *magic;
	} cases[] = { { 0, "123-456-STD" }, { 0x10, "123-456-STD" }, { POCKSTAT_GME_SIZE - 1, "123-456-STD" },
		          { POCKSTAT_GME_SIZE, "123-456-STX" }, { POCKSTAT_GME_SIZE, "           " } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.size);
		SCOPED_TRACE(c.magic);
		std::string image = card(POCKSTAT_GME_SIZE, c.magic).substr(0, c.size);
		// The card is attached by hand because setup() would leave out the zero-length one, and
		// the machine would then start without a card.
		sys_setup how = setup("");
		how.media.push_back({ "cart", "card.gme", image });
		EXPECT_THROW(sys_machine("pockstat", how), std::exception);
	}
}

TEST(Pockstat, TimersAndClock)
{
	idle_machine im;
	sys_machine &m = im.m;
	// Mode 5 has to be set before the counts below mean anything: the CPU runs at 1998848 Hz and
	// the timers at half of that, 999424 Hz. The mode reads back with bit 4 set, 5 | 0x10 = 0x15.
	wr(m, CLOCK, 5);
	EXPECT_EQ(cpu_get_class_data(m.cpu())->clock, 1998848);
	EXPECT_EQ(rd(m, CLOCK), 0x15u);
	// count 999,424 ticks: one second at 999,424 Hz
	wr(m, TIMER + 0, 999424);
	wr(m, TIMER + 4, 999424);
	wr(m, TIMER + 8, 4);
	// No emulated time passes between the two reads, so the fall comes from the reading itself.
	const uint32_t c0 = rd(m, TIMER + 4), c1 = rd(m, TIMER + 4);
	EXPECT_EQ(c0 - c1, 2u) << "two count reads fall by 2";
	// Checked on both sides of the expiry: 0.99 s is too early, and 0.02 s more makes 1.01 s.
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100 * 99));
	EXPECT_EQ(rd(m, INTC) & 0x80, 0u);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 50));
	EXPECT_EQ(rd(m, INTC) & 0x80, 0x80u) << "timer 0 expired after one second";
	wr(m, INTC + 16, 0x80);
	EXPECT_EQ(rd(m, INTC) & 0x80, 0u) << "acknowledged";
	// prescaler 16: 62,464 ticks a second
	wr(m, TIMER + 16 + 0, 62464);
	// 999424 / 16 = 62464, again one second, checked at 0.98 s and 1.02 s. Timer 0 is still
	// running, so only timer 1's bit 0x100 is looked at.
	wr(m, TIMER + 16 + 4, 62464);
	wr(m, TIMER + 16 + 8, 4 | 1);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100 * 98));
	EXPECT_EQ(rd(m, INTC) & 0x100, 0u);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 25));
	EXPECT_EQ(rd(m, INTC) & 0x100, 0x100u);
	wr(m, TIMER + 16 + 8, 0);
}

// A zero count and period wait the longest period (0x10000 ticks) instead
// of firing for ever at one instant.
TEST(Pockstat, ZeroTimerStillLetsTimeAdvance)
{
	idle_machine im;
	sys_machine &m = im.m;
	wr(m, CLOCK, 5);
	wr(m, TIMER + 32 + 0, 0);
	wr(m, TIMER + 32 + 4, 0);
	wr(m, TIMER + 32 + 8, 4);
	// 0x10000 / 999424 Hz is about 65.6 ms, which falls after the second frame and before the end
	// of the fifth.
	m.run_frames(2);
	EXPECT_EQ(rd(m, INTC) & 0x2000, 0u);
	m.run_frames(3);
	EXPECT_EQ(rd(m, INTC) & 0x2000, 0x2000u);
}

TEST(Pockstat, UpButtonSetsStatusWithoutInterrupting)
{
	idle_machine im;
	sys_machine &m = im.m;
	wr(m, INTC + 8, 0xffff);
	m.press(ITEM_ID_UP);
	m.run_frames(1);
	EXPECT_EQ(rd(m, INTC + 4) & 0x1f, 0x10u);
	EXPECT_EQ(rd(m, INTC), 0u) << "nothing held: no interrupt";
	m.press(ITEM_ID_UP, false);
	m.run_frames(1);
	EXPECT_EQ(rd(m, INTC + 4) & 0x10, 0u) << "released";
	m.press(ITEM_ID_UP);
	m.run_frames(1);
	// The button is still held here, so it is the acknowledge that clears the bit, not a release
	// as above.
	wr(m, INTC + 16, 0x10);
	EXPECT_EQ(rd(m, INTC + 4) & 0x10, 0u) << "acknowledged";
}

TEST(Pockstat, RealTimeClock)
{
	idle_machine im;
	sys_machine &m = im.m;
	EXPECT_EQ(rd(m, RTC + 8), 0x01000000u);
	EXPECT_EQ(rd(m, RTC + 12), 0x19990101u);
	uint32_t bits[3];
	for (uint32_t &b : bits)
	{
		// The status bit flips once a second, so samples one second apart alternate and the first
		// equals the third.
		m.run_for(attotime_make(1, 0));
		b = rd(m, INTC + 4) & 0x0200;
	}
	EXPECT_NE(bits[0], bits[1]);
	EXPECT_EQ(bits[0], bits[2]);
	EXPECT_EQ(rd(m, RTC + 8), 0x01000003u);

	// the adjust handshake: control 1, then 1 again steps field mode >> 1
	auto adjust = [&](uint32_t field) {
		// Field 5 gives mode 5 << 1 | 1 = 11, and 11 >> 1 is 5 again.
		wr(m, RTC, field << 1 | 1);
		wr(m, RTC + 4, 1);
		wr(m, RTC + 4, 1);
		// Control is back at 0 after the second write, so the next call starts a fresh handshake.
		EXPECT_EQ(rd(m, RTC + 4), 0u);
	};
	// The fields are BCD: eleven steps take the month from 0x01 through 0x09 and 0x10 to 0x12.
	for (int i = 0; i < 11; i++)
		adjust(5);
	EXPECT_EQ(rd(m, RTC + 12), 0x19991201u);
	adjust(5);
	EXPECT_EQ(rd(m, RTC + 12), 0x19990101u) << "month 0x12 steps to 0x01, the day untouched";
	for (int i = 0; i < 30; i++)
		adjust(4);
	EXPECT_EQ(rd(m, RTC + 12), 0x19990131u);
	adjust(4);
	EXPECT_EQ(rd(m, RTC + 12), 0x19990100u) << "day 0x31 steps to 0x00";
	adjust(6);
	EXPECT_EQ(rd(m, RTC + 12), 0x19000100u) << "year 0x99 steps to 0x00, the century untouched";
	const uint32_t t = rd(m, RTC + 8);
	adjust(1);
	EXPECT_EQ(rd(m, RTC + 8), t + 0x100);
	adjust(7);
	EXPECT_EQ(rd(m, RTC + 8), t + 0x100) << "no field 7";
}

TEST(Pockstat, LcdControlZeroShowsWhite)
{
	idle_machine im;
	sys_machine &m = im.m;
	// Every pixel is set to black first, so a white frame can come only from the control register,
	// which is left at 0.
	for (int y = 0; y < 32; y++)
		wr(m, LCD + 0x100 + 4 * y, 0xffffffffu);
	m.run_frames(1);
	const sys_picture white = sys_computed_picture(32, 32, [](int, int) { return 0xffffffu; });
	EXPECT_EQ(sys_picture_difference(sys_frame(m), white), "");
}

// The kernel's picture in final.png and its square wave in the WAV, from
// the program's command line.
TEST(Pockstat, KernelDrawsAndSounds)
{
	temp_dir dir;
	std::vector<uint8_t> code = kernel();
	ASSERT_FALSE(code.empty());
	code.resize(0x4000, 0);
	ASSERT_TRUE(dir.write("roms/pockstat/kernel.bin", std::string(code.begin(), code.end())));
	ASSERT_TRUE(dir.write("card.gme", card()));
	int status = -1;
	const std::string out =
	    sys_drux(dir.path(), "pockstat -cart card.gme -video none -seconds_to_run 1 -wavwrite tone.wav", &status);
	ASSERT_EQ(status, 0) << out;
	const sys_picture want = sys_computed_picture(32, 32, [](int x, int y) {
		return (picture_row(y) >> x & 1) ? 0u : 0xffffffu;
	});
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir / "snap/pockstat/final.png"), want), "");
	uint32_t rate = 0;
	const std::vector<int16_t> wav = sys_wav_first_channel(dir.read("tone.wav"), &rate);
	ASSERT_GT(wav.size(), size_t(rate / 2));
	// Two expiries of 1000 ticks make one full wave, 999424 / 2000 = 499.7 Hz.
	EXPECT_NEAR(sys_tone_frequency(wav, int(rate), rate / 10), 999424.0 / 2000, 5.0);
	EXPECT_GT(sys_tone_level(wav, rate / 10), 1000.0);
}

TEST(Pockstat, SaveStateRoundTrip)
{
	// The CPU is not suspended here, so the state is taken with the kernel running its timer, LCD
	// and DAC.
	sys_machine m("pockstat", setup(card(), true));
	m.run_frames(10);
	expect_state_round_trip(m, 100);
}
