// The HSGPL card on the SGCPU (where it is always in): its GROM ports, the
// cartridge-space banks, the DSR pages of flash chip 3, flash programming
// kept in "hsgpl.nv" from one run to the next, and the file's bad forms.
#include "systest.h"
#include "ti99rom.h"
#include "ti99sgcpu.h"

#include "drux/machine/at29040.h"
#include "drux/machine/ti99_hsgpl.h"
#include "emu/emucore.h"

#include <gtest/gtest.h>

namespace {

using namespace ti99sgcpu;

constexpr offs_t CRU = 0x1b00 >> 1;   // CRU bit 0 of the card
constexpr size_t CHIP_RECORD = 2 + AT29040_SIZE;
constexpr size_t FILE_SIZE = 1 + 4 * CHIP_RECORD;

struct hsgpl_machine
{
	explicit hsgpl_machine(const std::string &memcard = "")
	{
		sys_setup how;
		how.roms = sgcpu_roms();
		if (!memcard.empty())
			how.options.push_back({ "memcard_directory", memcard });
		m.reset(new sys_machine("ti99_4p", how));
		EXPECT_TRUE(sys_run_to_status(*m, STATUS));
	}
	uint8_t peek(offs_t a) { return memory_read_byte_16be(m->program(), a); }
	uint16_t peek16(offs_t a) { return memory_read_word_16be(m->program(), a); }
	void poke(offs_t a, uint8_t d) { memory_write_byte_16be(m->program(), a, d); }
	void poke16(offs_t a, uint16_t d) { memory_write_word_16be(m->program(), a, d); }
	void cru(int bit, int level) { sys_out(*m, CRU + offs_t(bit), uint8_t(level)); }
	// port p's address and data ports
	void address(int p, uint16_t a)
	{
		poke(offs_t(0x9c02 + 4 * p), uint8_t(a >> 8));
		poke(offs_t(0x9c02 + 4 * p), uint8_t(a));
	}
	uint16_t read_address(int p) { return uint16_t(peek(offs_t(0x9802 + 4 * p)) << 8 | peek(offs_t(0x9802 + 4 * p))); }
	uint8_t data(int p) { return peek(offs_t(0x9800 + 4 * p)); }
	void write_data(int p, uint8_t d) { poke(offs_t(0x9c00 + 4 * p), d); }
	uint8_t *region() { return memory_region_base(*m, "hsgpl"); }
	std::unique_ptr<sys_machine> m;
};

TEST(Ti99Hsgpl, GromPorts)
{
	hsgpl_machine h;
	uint8_t *r = h.region();
	for (uint32_t i = 0; i < 0x230000; i++)
		r[i] = uint8_t(i * 7 + (i >> 8) + (i >> 16) * 13);
	// address 0x1234: the reads give the high byte and the low byte of A + 1
	h.address(0, 0x1234);
	EXPECT_EQ(h.peek(0x9802), 0x12);
	EXPECT_EQ(h.peek(0x9802), 0x35);
	// an address write clears the read toggle
	h.peek(0x9802);
	h.poke(0x9c02, 0x56);
	EXPECT_EQ(h.peek(0x9802), 0x56);
	// where each port's data lies (X = port x 64 KiB + A)
	// clang-format off
	const struct { int port; uint16_t a; uint32_t at; } ports[] = {
		{ 0, 0x1001, 0x080000 + 0x1001 },   // flash chip 0
		{ 9, 0x3003, 0x100000 + 0x13003 },  // flash chip 1
		{ 17, 0x5005, 0x000000 + 0x15005 }, // flash chip 3
		{ 25, 0x7007, 0x180000 + 0x17007 }, // flash chip 2
		{ 33, 0x9009, 0x200000 + 0x19009 }, // GROM RAM
		{ 49, 0xb00b, 0x220000 + 0xb00b },  // cartridge RAM
	};
	// clang-format on
	for (const auto &p : ports)
	{
		h.address(p.port, p.a);
		EXPECT_EQ(h.data(p.port), r[p.at]) << p.port;
	}
	// CRU bit 1: ports 0-1 read GROM RAM
	h.cru(1, 1);
	h.address(1, 0x2002);
	EXPECT_EQ(h.data(1), r[0x200000 + 0x12002]);
	h.cru(1, 0);
	// port 40: logged, 0, the address still advances
	h.m->clear_log();
	h.address(40, 0x0100);
	EXPECT_EQ(h.data(40), 0);
	EXPECT_NE(h.m->log().find("unknown GPL port\n"), std::string::npos);
	EXPECT_EQ(h.read_address(40), 0x0102);
	// the address wraps over the whole 16 bits (address reads give A + 1)
	h.address(0, 0xffff);
	h.data(0);
	EXPECT_EQ(h.read_address(0), 0x0001);
	// with CRU bit 10 clear a data write only advances; set, RAM takes it
	const uint8_t before = r[0x210040];
	h.address(33, 0x0040);
	h.write_data(33, uint8_t(before + 1));
	EXPECT_EQ(r[0x210040], before);
	EXPECT_EQ(h.read_address(33), 0x0042);
	h.cru(10, 1);
	h.address(33, 0x0040);
	h.write_data(33, 0x99);
	EXPECT_EQ(r[0x210040], 0x99);
}

TEST(Ti99Hsgpl, CartridgeSpaceAndDsrPages)
{
	hsgpl_machine h;
	uint8_t *r = h.region();
	for (uint32_t i = 0; i < 0x80000; i += 2)
	{
		r[0x180000 + i] = uint8_t(i >> 13);   // flash chip 2: bank of 8 KiB
		r[0x180000 + i + 1] = 0x5a;
		r[i] = r[i + 1] = uint8_t(i >> 13);   // flash chip 3: page of 8 KiB
	}
	// bit 2 clear: any write to 0x6006 selects bank 3 and stores nothing
	h.address(0, 0);   // port 0
	h.poke16(0x6006, 0x1234);
	EXPECT_EQ(h.peek16(0x6000), 0x035a);
	h.poke16(0x6002, 0);
	EXPECT_EQ(h.peek16(0x6000), 0x015a);
	// port 2: banks from 8 x 8 KiB
	h.address(2, 0);
	EXPECT_EQ(h.peek16(0x6000), 0x095a);
	// bits 2 and 14: 0x7FFE holds the bank; a low-lane write there stores
	// nothing without bit 10
	h.cru(2, 1);
	h.cru(14, 1);
	h.cru(15, 1);
	h.address(0, 0);
	h.poke16(0x7ffe, 0x0200);
	uint8_t *ram6 = r + 0x220000;
	const uint32_t bank2_top = (2 * 4096 + 0x7ff) * 2;
	EXPECT_EQ(h.peek16(0x6000), uint16_t(ram6[2 * 4096 * 2] << 8 | ram6[2 * 4096 * 2 + 1]));
	h.poke(0x7fff, 0x77);
	EXPECT_NE(ram6[bank2_top + 1], 0x77);
	// the top RAM (words 0x600-0x7FE of the 4 KiB window) takes writes with bit 14
	h.poke16(0x7c00, 0xabcd);
	EXPECT_EQ(ram6[(2 * 4096 + 0x600) * 2], 0xab);
	EXPECT_EQ(h.peek16(0x6c00), 0xabcd);
	h.poke16(0x6a00, 0x1111);
	EXPECT_NE(h.peek16(0x6a00), 0x1111);
	// port 20 in the cartridge space: logged, 0
	h.m->clear_log();
	h.address(20, 0);
	EXPECT_EQ(h.peek16(0x6000), 0);
	EXPECT_NE(h.m->log().find("unknown >6000 port\n"), std::string::npos);
	// bits 3-8 = 5: the DSR window shows flash chip 3 from 0xA000
	h.cru(3, 1);
	h.cru(5, 1);
	h.cru(0, 1);
	EXPECT_EQ(h.peek16(0x4000), 0x0505);
	h.cru(0, 0);
}

// AA 55 A0 and two bytes to flash chip 0 through GROM port 0.
void program_flash(hsgpl_machine &h)
{
	h.cru(10, 1);
	const struct { uint16_t a; uint8_t d; } seq[] = { { 0x5555, 0xaa }, { 0x2aaa, 0x55 }, { 0x5555, 0xa0 } };
	for (const auto &s : seq)
	{
		h.address(0, s.a);
		h.write_data(0, s.d);
	}
	h.address(0, 0x1200);
	h.write_data(0, 0x42);
	h.write_data(0, 0x43);
	h.m->run_frames(2);
}

TEST(Ti99Hsgpl, FlashProgrammingKeptBetweenRuns)
{
	temp_dir cards;
	{
		hsgpl_machine h(cards.path());
		program_flash(h);
		EXPECT_EQ(h.region()[0x081200], 0x42);
		h.m->exit();
	}
	const std::string file = cards.read("hsgpl.nv");
	ASSERT_EQ(file.size(), FILE_SIZE);
	EXPECT_EQ(file[0], 0);
	EXPECT_EQ(uint8_t(file[1 + CHIP_RECORD + 2 + 0x1200]), 0x42);   // chip 0, the second record
	hsgpl_machine next(cards.path());
	next.address(0, 0x1200);
	EXPECT_EQ(next.data(0), 0x42);
	EXPECT_EQ(next.data(0), 0x43);
	// loaded, nothing is changed: nothing to write at exit
	for (int chip = 0; chip < 4; chip++)
		EXPECT_EQ(at29040_is_dirty(chip), 0);
}

// The chip's commands through GROM port 0: boot-block lockout, shown at
// offset 2 in the identification mode, keeps programming out of 0-0x3FFF
// and is saved in the record's flags byte.
TEST(Ti99Hsgpl, BootBlockLockout)
{
	temp_dir cards;
	hsgpl_machine h(cards.path());
	h.cru(10, 1);
	const auto command = [&](std::vector<uint8_t> codes) {
		for (uint8_t code : codes)
		{
			const struct { uint16_t a; uint8_t d; } seq[] = { { 0x5555, 0xaa }, { 0x2aaa, 0x55 }, { 0x5555, code } };
			for (const auto &s : seq)
			{
				h.address(0, s.a);
				h.write_data(0, s.d);
			}
		}
	};
	const auto id_lock = [&]() {
		command({ 0x90 });
		h.address(0, 2);
		const uint8_t v = h.data(0);
		command({ 0xf0 });
		return v;
	};
	EXPECT_EQ(id_lock(), 0xfe);
	command({ 0x80, 0x40 });
	EXPECT_EQ(id_lock(), 0xff);
	for (uint16_t a : { 0x0100, 0x4100 })
	{
		command({ 0xa0 });
		h.address(0, a);
		h.write_data(0, 0x42);
		h.m->run_frames(2);
	}
	EXPECT_EQ(h.region()[0x080100], 0xff);
	EXPECT_EQ(h.region()[0x084100], 0x42);
	h.m->exit();
	const std::string file = cards.read("hsgpl.nv");
	ASSERT_EQ(file.size(), FILE_SIZE);
	EXPECT_EQ(file[1 + CHIP_RECORD + 1], 1);   // chip 0's flags
	EXPECT_EQ(file[1 + 1], 0);                 // chip 3's
}

// Each bad file fails the load with 1 and a logged line; chips before the
// bad record keep the file's contents, the bad one and those after keep
// theirs.
TEST(Ti99Hsgpl, BadMemoryCardFiles)
{
	temp_dir cards;
	hsgpl_machine h(cards.path());
	std::string good(FILE_SIZE, '\0');
	for (size_t chip = 0; chip < 4; chip++)
		std::fill(good.begin() + long(1 + chip * CHIP_RECORD + 2), good.begin() + long(1 + (chip + 1) * CHIP_RECORD),
		          char(0x10 + chip));
	std::string bad_version = good;
	bad_version[0] = 1;
	std::string bad_chip = good;
	bad_chip[1 + CHIP_RECORD] = 1;   // chip 0's record
	// clang-format off
	const struct { const char *name; std::string bytes; uint8_t chip3, chip0, chip1; } rows[] = {
		{ "empty", "", 0xff, 0xff, 0xff },
		{ "first byte not 0", bad_version, 0xff, 0xff, 0xff },
		{ "header only", std::string(1, '\0'), 0xff, 0xff, 0xff },
		{ "short in chip 3", good.substr(0, 1000), 0xff, 0xff, 0xff },
		{ "chip 0 record not 0", bad_chip, 0x10, 0xff, 0xff },
		{ "short in chip 1", good.substr(0, 1 + 2 * CHIP_RECORD + 100), 0x10, 0x11, 0xff },
		{ "one byte short", good.substr(0, FILE_SIZE - 1), 0x10, 0x11, 0x12 },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		std::fill(h.region(), h.region() + 0x200000, 0xff);
		ASSERT_TRUE(cards.write("hsgpl.nv", row.bytes));
		h.m->clear_log();
		EXPECT_EQ(hsgpl_load_memcard(*h.m), 1);
		EXPECT_NE(h.m->log().find("hsgpl.nv"), std::string::npos);
		EXPECT_EQ(h.region()[0x000000], row.chip3);
		EXPECT_EQ(h.region()[0x080000], row.chip0);
		EXPECT_EQ(h.region()[0x100000], row.chip1);
		EXPECT_EQ(h.region()[0x180000], 0xff);
	}
	ASSERT_TRUE(cards.write("hsgpl.nv", good));
	EXPECT_EQ(hsgpl_load_memcard(*h.m), 0);
	EXPECT_EQ(h.region()[0x180000], 0x13);
	std::remove((cards.path() + "/hsgpl.nv").c_str());
	EXPECT_EQ(hsgpl_load_memcard(*h.m), 0);   // no file: nothing loaded
}

// The console stops with a message and a non-zero result on a bad file.
TEST(Ti99Hsgpl, BadFileStopsTheRun)
{
	temp_dir dir;
	for (const auto &rom : sgcpu_roms())
		ASSERT_TRUE(dir.write("ti99_4p/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	ASSERT_TRUE(dir.write("memcard/hsgpl.nv", std::string(1, '\x01')));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "ti99_4p -rompath . -memcard_directory memcard -video none "
	                                             "-nothrottle -seconds_to_run 1",
	                                 &status);
	EXPECT_NE(status, 0);
	EXPECT_NE(out.find("hsgpl.nv"), std::string::npos) << out;
	EXPECT_EQ(dir.read("memcard/hsgpl.nv"), std::string(1, '\x01'));
}

} // namespace

namespace {

// On the 4A with the card switched in, its GROM ports answer in place of
// the console's; CRU bit 9 hands them back.
TEST(Ti99Hsgpl, TakesTheConsoleGromPort)
{
	sys_setup how;
	how.roms = { { "994arom.bin", ti99rom::ti99_rom() }, { "994agrom.bin", ti99rom::ti99_grom() } };
	sys_machine m("ti99_4a", how);
	ASSERT_TRUE(sys_set_field(m, "EXTCARD", 1, 1));
	machine_schedule_soft_reset(m);
	m.run_frames(1);
	memory_region_base(m, "hsgpl")[0x080100] = 0x5a;   // flash chip 0, port 0
	const auto read_at = [&](uint16_t a) {
		memory_write_byte_16be(m.program(), 0x9c02, uint8_t(a >> 8));
		memory_write_byte_16be(m.program(), 0x9c02, uint8_t(a));
		return memory_read_byte_16be(m.program(), 0x9800);
	};
	EXPECT_EQ(read_at(0x0100), 0x5a);
	sys_out(m, 0x1b00 >> 1, 0);
	sys_out(m, (0x1b00 >> 1) + 9, 0);
	read_at(0x0100);   // the console's prefetch
	EXPECT_EQ(read_at(0x0100), ti99rom::grom_byte(0x0100));
}

} // namespace
