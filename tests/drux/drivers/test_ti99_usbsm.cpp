// The StrataFlash memory (its command state machine, the status errors and
// its file, with the files it refuses) and the USB-SmartMedia card on the
// 4A: the word latch, the RAM pages, the flash pages, the SmartMedia ports
// and the CRU bits.
#include "systest.h"
#include "../../emu/cpu/tms9900/tms99emit.h"

#include "drux/machine/smartmed.h"
#include "drux/machine/strataflash.h"
#include "drux/machine/ti99_peb.h"
#include "drux/machine/ti99_usbsm.h"
#include "lib/util/byteord.h"

#include <gtest/gtest.h>

namespace {

/* ----- the chip ----- */

struct strataflash_chip : ::testing::Test
{
	// Each test starts from an erased chip, because a null image leaves no earlier contents to
	// read back.
	void SetUp() override { ASSERT_EQ(strataflash_init(nullptr, 0), 0); }
	// Offsets are byte addresses even for word access, so r(2) is the second word of the chip.
	uint16_t r(uint32_t o) { return strataflash_16_r(0, o); }
	void w(uint32_t o, uint16_t v) { strataflash_16_w(0, o, v); }
	// This sends no command of its own: it gives the status only while the chip is in a mode whose
	// reads return it.
	uint16_t status() { return strataflash_8_r(0, 0); }
	// The closing 0xFF puts the chip back to reading its array, so a caller can check the data
	// straight away.
	void program(uint32_t o, uint16_t v)
	{
		w(o, 0x40);
		w(o, v);
		w(0, 0xFF);
	}
	std::string file(const std::string &name) { return dir.path() + "/" + name; }
	temp_dir dir;
};

TEST_F(strataflash_chip, CommandsAndStatus)
{
	EXPECT_EQ(r(0), 0xFFFF);
	EXPECT_EQ(strataflash_8_r(0, 0x7FFFFF), 0xFF);
	w(0, 0x90);
	EXPECT_EQ(r(0), 0x89);
	EXPECT_EQ(r(2), 0x15);
	EXPECT_EQ(r(6), 0) << "the master lock";
	w(0, 0x98);
	EXPECT_EQ(r(2 * 16), 'Q');
	EXPECT_EQ(r(2 * 64), 0) << "past the query table";
	w(0, 0x70);
	EXPECT_EQ(status(), 0x80);

	// programming only clears bits
	program(0x20000, 0x1234);
	EXPECT_EQ(r(0x20000), 0x1234);
	// The new word is ANDed into the old one: 0x1234 & 0xFFFF stays 0x1234, and only an erase can
	// set bits again.
	program(0x20000, 0xFFFF);
	EXPECT_EQ(r(0x20000), 0x1234);
	program(0x20000, 0x0000);
	EXPECT_EQ(r(0x20000), 0x0000);
	strataflash_8_w(0, 0x20003, 0x40);
	strataflash_8_w(0, 0x20003, 0x0F);
	w(0, 0xFF);
	EXPECT_EQ(strataflash_8_r(0, 0x20003), 0x0F) << "a byte program";

	// block erase: the block only, then status mode
	program(0x40000, 0x5555);
	w(0x20000, 0x20);
	w(0x20000, 0xD0);
	EXPECT_EQ(r(0x20000), 0x80);
	w(0, 0xFF);
	EXPECT_EQ(r(0x20000), 0xFFFF);
	EXPECT_EQ(r(0x40000), 0x5555);

	// write to buffer: a count of 2 words, then confirm
	w(0x60000, 0xE8);
	EXPECT_EQ(r(0x60000), 0x80);
	// The count is sent as words minus one, so 1 announces the two data words that follow.
	w(0x60000, 1);
	w(0x60010, 0xAAAA);
	w(0x60012, 0x0F0F);
	w(0x60000, 0xD0);
	// Mask 0x30 keeps the erase and program error bits and leaves out the ready bit 0x80.
	EXPECT_EQ(status() & 0x30, 0);
	w(0, 0xFF);
	EXPECT_EQ(r(0x60010), 0xAAAA);
	EXPECT_EQ(r(0x60012), 0x0F0F);
}

TEST_F(strataflash_chip, ErrorsSetTheirStatusBits)
{
	struct
	{
		const char *what;
		std::vector<std::pair<uint32_t, uint16_t>> writes;
		uint8_t status;
	} rows[] = {
		{ "buffer count of 32", { { 0, 0xE8 }, { 0, 32 } }, 0x30 },
		{ "buffer count in another block", { { 0, 0xE8 }, { 0x20000, 1 } }, 0x30 },
		{ "buffer past its block", { { 0, 0xE8 }, { 0, 1 }, { 0x1FFFE, 0 }, { 0x20000, 0 } }, 0x30 },
		{ "buffer confirm not D0", { { 0, 0xE8 }, { 0, 0 }, { 0, 0x1234 }, { 0, 0xFF } }, 0x30 },
		{ "master lock", { { 0, 0x60 }, { 0, 0xF1 } }, 0x12 },
		{ "unknown lock command", { { 0, 0x60 }, { 0, 0x77 } }, 0x30 },
		{ "protection below its registers", { { 0, 0xC0 }, { 0x80, 0 } }, 0x10 },
		{ "locked factory number", { { 0, 0xC0 }, { 0x104, 0 } }, 0x12 },
		{ "locked block program", { { 0x40000, 0x60 }, { 0x40000, 0x01 }, { 0x40000, 0x40 }, { 0x40000, 0 } }, 0x12 },
		{ "locked block erase", { { 0x40000, 0x60 }, { 0x40000, 0x01 }, { 0x40000, 0x20 }, { 0x40000, 0xD0 } }, 0x22 },
	};
	for (const auto &row : rows)
	{
		// A fresh chip for each row keeps the error bits and block locks of one row out of the
		// next.
		strataflash_init(nullptr, 0);
		for (const auto &wr : row.writes)
			w(wr.first, wr.second);
		// Mask 0x3a drops the ready bit. The direct call reads the status whatever mode the row's
		// writes left the chip in.
		EXPECT_EQ(strataflash_status(0) & 0x3a, row.status) << row.what;
	}
	// This relies on the table's last row, the locked block erase, whose 0x22 is still set. A row
	// added after it changes the value expected here.
	w(0, 0x70);
	EXPECT_EQ(status(), 0x80 | 0x22) << "status mode reads the errors";
	w(0, 0x50);
	EXPECT_EQ(status(), 0x80) << "0x50 clears them";
	// a locked block keeps its data; unlocking lets it be erased
	strataflash_init(nullptr, 0);
	// The data has to go in before the lock, since a locked block refuses programming. Programming
	// 0x0000 afterwards would clear every bit, so 0x1111 surviving shows the refusal.
	program(0x40000, 0x1111);
	w(0x40000, 0x60);
	w(0x40000, 0x01);
	w(0x40000, 0x40);
	w(0x40000, 0x0000);
	w(0, 0xFF);
	EXPECT_EQ(r(0x40000), 0x1111);
	w(0x40000, 0x60);
	w(0x40000, 0xD0);
	w(0x40000, 0x20);
	w(0x40000, 0xD0);
	w(0, 0xFF);
	EXPECT_EQ(r(0x40000), 0xFFFF);
	// the protection register's user bytes 10-17 are programmable
	w(0, 0xC0);
	// The low byte of the word goes to the even address: 0x00FF gives 0xFF at 0x10A and 0x00 at
	// 0x10B.
	w(0x10A, 0x00FF);
	w(0, 0x90);
	EXPECT_EQ(strataflash_8_r(0, 0x10A), 0xFF);
	EXPECT_EQ(strataflash_8_r(0, 0x10B), 0x00);
	EXPECT_EQ(strataflash_8_r(0, 0x100), 0xFE);

	EXPECT_EQ(strataflash_16_r(1, 0), 0) << "only chip 0";
	EXPECT_EQ(strataflash_init(nullptr, 1), 1);
	EXPECT_EQ(strataflash_save(1, nullptr), 1);
}

// One run's file is the next run's chip; files that are not the chip's fail
// with 1 and leave it erased.
TEST_F(strataflash_chip, FileRoundTripAndRefusals)
{
	program(0x123456, 0xBEEF);
	voxa_file *f = nullptr;
	ASSERT_EQ(voxa_file_open(nullptr, file("chip.nv").c_str(), FOPEN_WRITE | FOPEN_CREATE | FOPEN_REPLACE, &f), FILERR_NONE);
	EXPECT_EQ(strataflash_save(0, f), 0);
	ASSERT_EQ(voxa_file_commit(f), FILERR_NONE);
	const std::string good = dir.read("chip.nv");
	// A two-byte head comes before the data. The last 8 bytes are the block locks, enough for one
	// bit for each of the 64 blocks of 128 KB.
	ASSERT_EQ(good.size(), size_t(2 + STRATAFLASH_SIZE + 18 + 8));
	EXPECT_EQ(good[0], '\0');

	// Writes the bytes out as a file and returns the loader's own result. The checks inside are
	// EXPECTs because an ASSERT cannot return from a lambda that gives a value.
	auto load = [&](const std::string &bytes) {
		EXPECT_TRUE(dir.write("in.nv", bytes));
		voxa_file *in = nullptr;
		EXPECT_EQ(voxa_file_open(nullptr, file("in.nv").c_str(), FOPEN_READ, &in), FILERR_NONE);
		const int result = strataflash_load(0, in);
		voxa_file_close(in);
		return result;
	};
	strataflash_init(nullptr, 0);
	std::string locked = good;
	locked[1] = 3;   // the master lock, bit 0 only
	EXPECT_EQ(load(locked), 0);
	EXPECT_EQ(r(0x123456), 0xBEEF);
	w(0, 0x90);
	// The file held 3 but the chip reports 1, so the other bits of that byte are masked off on
	// loading.
	EXPECT_EQ(r(6), 1);
	EXPECT_EQ(strataflash_is_dirty(0), 0);

	std::string bad_head = good;
	bad_head[0] = 1;
	const struct { const char *what; std::string bytes; } bad[] = {
		{ "empty", "" },
		{ "first byte not 0", bad_head },
		{ "head only", good.substr(0, 2) },
		{ "half the data", good.substr(0, good.size() / 2) },
		{ "no lock bytes", good.substr(0, good.size() - 8) },
		{ "one byte short", good.substr(0, good.size() - 1) },
	};
	for (const auto &b : bad)
	{
		// Loading the good file first gives the chip data to lose. Otherwise a chip that was
		// already erased would pass. In the "half the data" row the word at 0x123456 lies within
		// the bytes present, so a partial load has to be wiped too.
		EXPECT_EQ(load(good), 0);
		EXPECT_EQ(load(b.bytes), 1) << b.what;
		w(0, 0xFF);
		EXPECT_EQ(r(0x123456), 0xFFFF) << b.what << ": the chip is left erased";
	}
}

/* ----- the card ----- */

std::vector<uint8_t> smartmedia_image()
{
	// The header is a zero byte and four big-endian numbers, 1 + 4 x 4 = 17 bytes. Three ID bytes
	// follow, then 64 pages of 528 bytes, each 512 of data and 16 spare.
	std::vector<uint8_t> file(17);
	put_be32(&file[1], 512);
	put_be32(&file[5], 528);
	put_be32(&file[9], 64);
	put_be32(&file[13], 4);
	for (uint8_t b : { 0x98, 0x73, 0x00 })
		file.push_back(b);
	file.resize(file.size() + 64 * 528, 0x5A);
	return file;
}

// A console ROM that only waits.
std::vector<uint8_t> idle_rom()
{
	// The two words are the TMS9900 reset vector: workspace 0x8300 and program counter 0x0004.
	// They fill bytes 0 to 3, so "halt" lands at 4, where the CPU starts.
	tms99emit::emitter e(0);
	e.word(0x8300);
	e.word(0x0004);
	e.label("halt");
	e("jmp", "halt");
	return e.bytes();
}

struct usbsm_card : ::testing::Test
{
	// Tests call this themselves instead of using SetUp, because the media must be known before
	// the machine is built. The reset is only scheduled here, and the frame run after it lets it
	// take place with the new HDCTRL setting.
	void start(const std::vector<sys_setup::medium> &media = {})
	{
		how.roms = { { "994arom.bin", idle_rom() } };
		how.media = media;
		m = std::make_unique<sys_machine>("ti99_4a", how);
		ASSERT_TRUE(sys_set_field(*m, "HDCTRL", 0x04, 0x04));
		machine_schedule_soft_reset(*m);
		m->run_frames(1);
		space = m->program();
		select(0, 1);   // the card's window
	}
	// CRU bits lie two addresses apart, so base 0x1600 becomes bit offset 0x300, and bit 4 is
	// 0x304.
	void select(int bit, int level) { ti99_4x_peb_cru_w(space, offs_t(((0x1600 - 0x1000) >> 1) + bit), uint8_t(level)); }
	// A read returns eight bits at once: byte 0 holds bits 0-7 and byte 4 holds bits 32-39.
	uint8_t cru(int byte) { return ti99_4x_peb_cru_r(space, offs_t(((0x1600 - 0x1000) >> 4) + byte)); }
	uint16_t word(uint16_t a) { return ti99_peb_dsr_r(space, offs_t((a - 0x4000) >> 1), 0xffff); }
	void put(uint16_t a, uint16_t v) { ti99_peb_dsr_w(space, offs_t((a - 0x4000) >> 1), v, 0xffff); }
	// Bits 16-23 hold the page number, lowest bit first, which gives 256 pages of 4 KB at 0x5000.
	void ram_page(int page)
	{
		for (int b = 0; b < 8; b++)
			select(16 + b, (page >> b) & 1);
	}
	// Bits 5-15 hold the page number, lowest bit first: 2,048 pages of 4 KB cover the 8 MB chip at
	// 0x4000.
	void flash_page(int page)
	{
		for (int b = 0; b < 11; b++)
			select(5 + b, (page >> b) & 1);
	}

	sys_setup how;
	std::unique_ptr<sys_machine> m;
	// Borrowed from the machine and null until start() has run.
	address_space *space = nullptr;
};

TEST_F(usbsm_card, RamPagesAndTheWordLatch)
{
	start();
	uint16_t *ram = usbsm_ram_words();
	EXPECT_EQ(ram[0], 0) << "the RAM starts cleared";
	ram[2049] = 0xABCD;
	ram_page(1);
	EXPECT_EQ(word(0x5002), 0xABCD) << "page 1, word 2: RAM word 2,049, the even byte the high one";
	put(0x5FFE, 0x1357);
	EXPECT_EQ(ram[2048 + 2047], 0x1357);
	ram_page(255);
	put(0x5000, 0x2468);
	EXPECT_EQ(ram[255 * 2048], 0x2468) << "the last page";
	for (int bit = 24; bit < 32; bit++)
		select(bit, 1);
	EXPECT_EQ(word(0x5000), 0x2468) << "bits 24-31 are ignored";
	EXPECT_EQ(word(0x4000), 0xFFFF) << "the flash page and flags unchanged";
	EXPECT_EQ(cru(0), 0xF3) << "no SmartMedia card";
	EXPECT_EQ(cru(1), 0);
	EXPECT_EQ(cru(4), 0xF3);
}

TEST_F(usbsm_card, FlashWindowPagesTheWholeChip)
{
	start();
	EXPECT_EQ(word(0x4000), 0xFFFF);
	// flash write mode: program word 0 of flash page 0x7FF (the chip's last 4 KB)
	flash_page(0x7FF);
	select(4, 1);
	// Command and data both pass through the window to the selected page. The 0x00FF must be sent
	// while bit 4 is still set, or later reads would not return the array.
	put(0x4010, 0x0040);
	put(0x4010, 0x1234);
	put(0x4000, 0x00FF);
	EXPECT_EQ(word(0x4010), 0) << "reads give 0 in write mode";
	select(4, 0);
	put(0x4010, 0x0000);
	EXPECT_EQ(word(0x4010), 0x1234) << "the word in the window; bit 4 clear drops writes";
	EXPECT_EQ(strataflash_16_r(0, 0x7FF010), 0x1234) << "page 0x7FF x 4 KB + 0x10";
	flash_page(0);
	EXPECT_EQ(word(0x4010), 0xFFFF);
}

TEST_F(usbsm_card, SmartMediaPorts)
{
	const std::vector<uint8_t> image = smartmedia_image();
	start({ { "memcard", "card.smc", std::string(image.begin(), image.end()) } });
	EXPECT_EQ(cru(0), 0xB3) << "a card, not write-protected";
	uint16_t *ram = usbsm_ram_words();
	// Word 0x7F8 is what 0x5FF0 shows on RAM page 0, as 0xFF0 / 2 = 0x7F8. Word 0xFF8 is the same
	// place on page 1.
	ram[0x7F8] = 0x7777;
	ram[0xFF8] = 0x8888;
	select(1, 1);
	EXPECT_EQ(word(0x4FF0), 0);
	EXPECT_EQ(word(0x5FF0), 0);
	put(0x5FF0, 0x1111);
	EXPECT_EQ(ram[0x7F8], 0x7777) << "writes to 0x5FF0-0x5FFF are dropped";
	put(0x4FF6, 0x9000);          // port 3: nothing
	// The port takes the high byte of the word, so 0x9000 sends command 0x90. The two reads below
	// then return the ID bytes from the image header.
	put(0x4FF4, 0x9000);          // the command port: read ID
	put(0x4FF2, 0x0000);          // the address port
	running_device *card = machine_find_device(*m, "smartmedia");
	EXPECT_EQ(smartmedia_data_r(card), 0x98);
	EXPECT_EQ(smartmedia_data_r(card), 0x73);
	select(1, 0);
	EXPECT_EQ(word(0x5FF0), 0x7777);
}

// The card's NVRAM routine: what the chip held is there in the next run; an
// unchanged chip writes nothing, a foreign file is refused.
TEST_F(usbsm_card, FlashKeptBetweenRuns)
{
	start();
	temp_dir dir;
	const std::string path = dir.path() + "/ti99_4a.nv";
	running_machine *mach = *m;
	auto save = [&] {
		voxa_file *f = nullptr;
		EXPECT_EQ(voxa_file_open(nullptr, path.c_str(), FOPEN_WRITE | FOPEN_CREATE | FOPEN_REPLACE, &f), FILERR_NONE);
		usbsm_nvram(mach, f, 1);
		EXPECT_EQ(voxa_file_commit(f), FILERR_NONE);
	};
	auto load = [&] {
		voxa_file *f = nullptr;
		EXPECT_EQ(voxa_file_open(nullptr, path.c_str(), FOPEN_READ, &f), FILERR_NONE);
		usbsm_nvram(mach, f, 0);
		voxa_file_close(f);
	};
	EXPECT_EQ(mach->config->nvram_handler, &usbsm_nvram);
	save();
	EXPECT_EQ(dir.read("ti99_4a.nv").size(), 0u) << "an erased, untouched chip writes nothing";
	strataflash_16_w(0, 0x100, 0x40);
	strataflash_16_w(0, 0x100, 0x4321);
	save();
	EXPECT_EQ(dir.read("ti99_4a.nv").size(), size_t(2 + STRATAFLASH_SIZE + 26));
	// Sets the card up again as a new run would, so that the word read below has to come from the
	// file.
	usbsm_init(mach);
	load();
	EXPECT_EQ(strataflash_16_r(0, 0x100), 0x4321);
	// The length is given because the second byte is zero and would end a plain C string.
	ASSERT_TRUE(dir.write("ti99_4a.nv", std::string("\x01\x00", 2)));
	load();
	EXPECT_EQ(strataflash_16_r(0, 0x100), 0xFFFF) << "refused: the chip starts erased";
}

} // anonymous namespace
