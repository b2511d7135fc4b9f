// The TO9, MO6 and MO5 NR records running on monitor stand-ins of ours
// (thom2rom.h, thomto8rom.h): the ROM window and RAM pages, the cartridge
// window, the keyboard rows, the MO5 NR's network and printer registers,
// the save states of the generation and the cartridges it refuses.
#include "systest.h"
#include "thom2rom.h"
#include "tempdir.h"
#include "thomto8rom.h"

#include "drux/drivers/thomson.h"
#include "drux/machine/thomson_mo6.h"
#include "drux/machine/thomson_to9.h"
#include "drux/video/thomson.h"
#include "emu/crsshair.h"
#include "emu/inptport.h"
#include "emu/machine/pia6821.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A solid fill lets one read tell which ROM is mapped, so each image gets a value of its own and
// the checks compare only that byte.
std::vector<uint8_t> filled(size_t n, uint8_t v) { return std::vector<uint8_t>(n, v); }

// A 64K cartridge: bank k reads 0xC0 + k.
std::string cartridge()
{
	std::string c(0x10000, '\0');
	// Integer division gives the bank number: offset 0x8000 / 0x4000 = 2 reads 0xC2. The full
	// string has four banks; a caller wanting two takes the first 0x8000 bytes.
	for (size_t i = 0; i < c.size(); i++)
		c[i] = char(0xc0 + i / 0x4000);
	return c;
}

// The cartridge globals outlive a machine: a test that mounts one leaves
// none behind for the next.
struct no_cartridge_after
{
	// Being a destructor, this also runs when an ASSERT leaves the test early. Declare the object
	// before the sys_machine, so that it is destroyed after it and clears the globals once the
	// machine has gone.
	~no_cartridge_after() { thom_cart_nb_banks = thom_cart_bank = 0; }
};

// A line of the log made of "$%04x " (the program counter), with time
// "%f " (the seconds), then text.
bool logged(const std::string &log, const std::string &text, bool time)
{
	// The log is scanned line by line and one full match is enough. A line that ends in the text
	// but has a malformed prefix is passed over and the scan goes on.
	std::istringstream lines(log);
	for (std::string line; std::getline(lines, line);)
	{
		// getline drops the newline, but the callers' text ends in one, so it is put back before
		// the tails are compared.
		line += '\n';
		// The prefix "$1234 " is six characters long. Requiring them here keeps the indexing of
		// head[0] to head[5] and the substr(6) below within the string.
		if (line.size() < 6 + text.size() || line.compare(line.size() - text.size(), text.size(), text) != 0)
			continue;
		std::string head = line.substr(0, line.size() - text.size());
		bool ok = head[0] == '$' && head[5] == ' ';
		for (int i = 1; i < 5; i++)
			ok = ok && std::isxdigit(uint8_t(head[i])) && !std::isupper(uint8_t(head[i]));
		head = head.substr(6);
		if (time)
		{
			const size_t dot = head.find('.');
			// "%f" prints six decimals, so after the dot come six digits and a space: for
			// "12.345678 " the dot is at 2 and the length is 2 + 8 = 10.
			ok = ok && dot != std::string::npos && dot > 0 && head.size() == dot + 8 && head.back() == ' ';
			// The loop stops one short of the end, as the last character is the space already
			// checked; apart from the dot, the rest must be digits.
			for (size_t i = 0; ok && i + 1 < head.size(); i++)
				ok = i == dot || std::isdigit(uint8_t(head[i]));
		}
		else
			ok = ok && head.empty();
		if (ok)
			return true;
	}
	return false;
}

/* ----- TO9 ----- */

// BASIC bank k reads 0xB0 + k, the software banks 0xA0-0xA3 in region order.
sys_setup to9_setup(const char *ram = nullptr, bool animate = false)
{
	thom_cart_nb_banks = 0;   // none left by an earlier machine
	sys_setup how;
	how.roms = { { "to9.rom", thom2rom::to9_monitor(animate) }, { "basic9-0.rom", filled(0x4000, 0xb0) },
	             { "basic9-1.rom", filled(0x4000, 0xb1) },       { "basic9-2.rom", filled(0x4000, 0xb2) },
	             { "basic9-3.rom", filled(0x4000, 0xb3) },       { "soft9-0a.rom", filled(0x4000, 0xa0) },
	             { "soft9-1a.rom", filled(0x4000, 0xa1) },       { "soft9-0b.rom", filled(0x4000, 0xa2) },
	             { "soft9-1b.rom", filled(0x4000, 0xa3) } };
	// A null ram adds no option, which leaves the record's default size in force; the 128K test
	// passes its size here.
	if (ram)
		how.options.push_back({ "ramsize", ram });
	return how;
}

// Drives the whole MC6846 port. The direction register at E7C2 gets all ones first, so that every
// bit of data written to E7C3 is an output.
void set_timer_port(sys_machine &m, uint8_t data)
{
	sys_poke(m, 0xe7c2, 0xff);
	sys_poke(m, 0xe7c3, data);
}

// pia_0 port B direction register (E7C9 data, E7CB control).
void set_pia_ddrb(sys_machine &m, uint8_t ddr)
{
	// On a 6821, control bit 2 decides what the data address reaches: 0 gives the direction
	// register, 1 the port. The last write sets it again so that later accesses to E7C9 meet the
	// port.
	sys_poke(m, 0xe7cb, 0x00);
	sys_poke(m, 0xe7c9, ddr);
	sys_poke(m, 0xe7cb, 0x04);
}

// Page p of A000-DFFF: its direction register value and MC6846 port.
void select_to9_page(sys_machine &m, int p)
{
	// Pages 0-5 differ in the direction value with the timer port at 0. Pages 6-9 share direction
	// 0x07 and differ in port bits 6 and 2: page 9 gives p - 6 = 3, so 2 << 5 | 1 << 2 = 0x44.
	static const uint8_t ddr[6] = { 0x0f, 0x17, 0xe7, 0x67, 0xa7, 0x27 };
	set_timer_port(m, p < 6 ? 0 : uint8_t(((p - 6) & 2) << 5 | ((p - 6) & 1) << 2));
	set_pia_ddrb(m, p < 6 ? ddr[p] : 0x07);
}

// The TO8 and TO9 generation carries the "mconfig" port; the MO6, Prodest
// PC 128 and MO5 NR have none of it, beside "config", "fconfig" and "vconfig".
TEST(ThomsonSecondGeneration, ConfigurationPortsOfEachRecord)
{
	const struct { const char *system; bool mconfig; } records[] = {
		{ "to8", true }, { "to8d", true }, { "to9", true }, { "to9p", true },
		{ "mo6", false }, { "pro128", false }, { "mo5nr", false },
	};
	for (const auto &r : records)
	{
		SCOPED_TRACE(r.system);
		const std::string xml = sys_listxml(r.system);
		// The search text includes the opening quote, so a search for "config" cannot be satisfied
		// by "mconfig" or "fconfig".
		EXPECT_EQ(xml.find("tag=\"mconfig\"") != std::string::npos, r.mconfig);
		for (const char *tag : { "tag=\"config\"", "tag=\"fconfig\"", "tag=\"vconfig\"" })
			EXPECT_NE(xml.find(tag), std::string::npos) << tag;
	}
}

TEST(ThomsonTo9Record, RomWindowFromTheTimerPortAndTheSoftBank)
{
	sys_machine m("to9", to9_setup());
	ASSERT_TRUE(sys_run_to_status(m, thom2rom::TO9_STATUS));
	EXPECT_EQ(sys_peek(m, 0x1000), 0xb0) << "after reset: BASIC bank 0";
	// The address written, not the data, picks the soft bank: 0003 gives 3. In BASIC mode that
	// moves the window from BASIC bank 0 to bank 3.
	sys_poke(m, 0x0003, 0);
	EXPECT_EQ(to9_soft_bank, 3);
	EXPECT_EQ(sys_peek(m, 0x1000), 0xb3) << "entry 7";
	set_timer_port(m, 0x20);
	EXPECT_EQ(sys_peek(m, 0x1000), 0xa3) << "soft bank 3 of the second pair: entry 11";
	// The soft bank is still 3, and both port values land on the odd entry of their pair: 0x20 on
	// 11 (0xA3), 0x10 on 9 (0xA1).
	set_timer_port(m, 0x10);
	EXPECT_EQ(sys_peek(m, 0x1000), 0xa1) << "entry 9";
	// Had this write been taken like one below 2000, its address would have made the soft bank 1.
	sys_poke(m, 0x2001, 0);
	EXPECT_EQ(to9_soft_bank, 3) << "writes at 2000 and above are ignored";
	set_timer_port(m, 0x30);
	EXPECT_EQ(sys_peek(m, 0x1000), 0x39) << "cartridge mode without a cartridge: entry 0";
	// With a cartridge in place a read this low would switch banks, as the next test shows; here
	// it must return the same byte and leave thom_cart_bank at 0.
	EXPECT_EQ(sys_peek(m, 0x0002), 0x39);
	EXPECT_EQ(thom_cart_bank, 0) << "plain bank reads, no switching";
}

TEST(ThomsonTo9Record, CartridgeBanksSwitchByWritesAndReads)
{
	no_cartridge_after clean;
	sys_setup how = to9_setup();
	how.media = { { "cart", "game.m7", cartridge() } };
	sys_machine m("to9", how);
	ASSERT_TRUE(sys_run_to_status(m, thom2rom::TO9_STATUS));
	set_timer_port(m, 0x30);
	EXPECT_EQ(sys_peek(m, 0x1000), 0xc0);
	// In cartridge mode the same kind of write goes to the cartridge: address 0002 selects its
	// bank 2 and leaves to9_soft_bank alone.
	sys_poke(m, 0x0002, 0);
	EXPECT_EQ(sys_peek(m, 0x1000), 0xc2);
	EXPECT_EQ(to9_soft_bank, 0) << "the soft bank keeps its value in cartridge mode";
	// sys_peek is a real bus read with its side effects. The order of these two checks matters:
	// the first read returns the byte of bank 2 and selects bank 1, which the second then sees.
	EXPECT_EQ(sys_peek(m, 0x0001), 0xc2) << "the old bank's byte";
	EXPECT_EQ(sys_peek(m, 0x1000), 0xc1) << "then the switch";
}

TEST(ThomsonTo9Record, TenRamPagesOn192K)
{
	sys_machine m("to9", to9_setup());
	ASSERT_TRUE(sys_run_to_status(m, thom2rom::TO9_STATUS));
	// All ten pages are written before one is read back. If two pages shared RAM, the later write
	// would show in the earlier page: page 3 on top of page 7 would read 0x57.
	for (int p = 0; p < 10; p++)
	{
		select_to9_page(m, p);
		sys_poke(m, 0xa000, uint8_t(0x50 + p));
		sys_poke(m, 0xdfff, uint8_t(0x60 + p));
	}
	for (int p = 0; p < 10; p++)
	{
		SCOPED_TRACE(p);
		select_to9_page(m, p);
		EXPECT_EQ(sys_peek(m, 0xa000), 0x50 + p);
		EXPECT_EQ(sys_peek(m, 0xdfff), 0x60 + p);
		// Page 9 starts at 0x8000 + 9 x 0x4000 = 0x2C000 and ends at 0x30000, exactly 192K, so the
		// ten pages use up the RAM.
		EXPECT_EQ(sys_main_ram(m)[0x8000 + p * 0x4000], 0x50 + p) << "page p at RAM 8000 + p x 4000";
	}
	m.clear_log();
	// The loop left page 9 selected with the timer port at 0x44, hence the 0x59 here and the
	// disk=3 in the message below. Direction 0x7F leaves bit 7 as the one input, reported as
	// pia=$80.
	set_pia_ddrb(m, 0xff);
	EXPECT_EQ(sys_peek(m, 0xa000), 0x59) << "direction 0xFF keeps the page";
	EXPECT_EQ(m.log().find("unknown RAM bank"), std::string::npos) << m.log();
	set_pia_ddrb(m, 0x7f);
	EXPECT_NE(m.log().find("to9_update_ram_bank: unknown RAM bank pia=$80 disk=3\n"), std::string::npos) << m.log();
	EXPECT_EQ(sys_peek(m, 0xa000), 0x59);
}

TEST(ThomsonTo9Record, Page9On128KIsReadOnlyWithTheOldPage)
{
	sys_machine small("to9", to9_setup("128K"));
	ASSERT_TRUE(sys_run_to_status(small, thom2rom::TO9_STATUS));
	// On 128K the RAM ends at 0x20000, which is the end of page 5; page 9 would start at 0x2C000.
	// Page 2 gets a known byte first so that it can be recognised when the request for page 9
	// fails.
	select_to9_page(small, 2);
	sys_poke(small, 0xa000, 0x52);
	select_to9_page(small, 9);
	EXPECT_EQ(sys_peek(small, 0xa000), 0x52) << "page 9 on 128K: the old page";
	sys_poke(small, 0xa000, 0x99);
	EXPECT_EQ(sys_peek(small, 0xa000), 0x52) << "and read-only";
	// Selecting a valid page again must lift the write protection, and the 0x99 written meanwhile
	// must not have reached page 2.
	select_to9_page(small, 2);
	EXPECT_EQ(sys_peek(small, 0xa000), 0x52);
	sys_poke(small, 0xa000, 0x53);
	EXPECT_EQ(sys_peek(small, 0xa000), 0x53) << "page 2 writable again";
}

TEST(ThomsonTo9Record, KeyboardControllerInvalidOffsetIsLogged)
{
	sys_machine m("to9", to9_setup());
	ASSERT_TRUE(sys_run_to_status(m, thom2rom::TO9_STATUS));
	m.clear_log();
	// The handler is called directly with offset 2, which returns 0 and logs a line holding the
	// program counter but no time, hence the false.
	EXPECT_EQ(to9_kbd_r(m.program(), 2), 0);
	EXPECT_TRUE(logged(m.log(), "to9_kbd_r: invalid offset 2\n", false)) << m.log();
}

/* ----- MO6, MO5 NR ----- */

// The monitor bank 0, BASIC bank k filled with 0xB0 + k.
sys_setup mo_setup(const char *system, bool animate = false)
{
	const std::string s = system;
	// The BASIC file prefix depends on the record, while the monitor file takes the system name
	// itself: "mo6" gives "mo6-0.rom" and "basic6-0.rom". BASIC banks 0 and 1 are 0x3000 bytes,
	// banks 2 and 3 are 0x4000.
	const std::string basic = s == "mo6" ? "basic6" : s == "pro128" ? "basico" : "basicn";
	thom_cart_nb_banks = 0;   // none left by an earlier machine
	sys_setup how;
	how.roms = { { s + "-0.rom", thom2rom::mo_monitor(animate) }, { basic + "-0.rom", filled(0x3000, 0xb0) },
	             { basic + "-1.rom", filled(0x3000, 0xb1) },       { basic + "-2.rom", filled(0x4000, 0xb2) },
	             { basic + "-3.rom", filled(0x4000, 0xb3) } };
	return how;
}

TEST(ThomsonMo6Record, CartridgeWindow)
{
	no_cartridge_after clean;
	for (const char *system : { "mo6", "mo5nr" })
	{
		SCOPED_TRACE(system);
		sys_setup how = mo_setup(system);
		how.media = { { "cart", "game.m5", cartridge() } };
		sys_machine m(system, how);
		ASSERT_TRUE(sys_run_to_status(m, thom2rom::MO_STATUS));
		EXPECT_EQ(sys_peek(m, 0xb000), 0xc0) << "after reset: the cartridge";
		sys_poke(m, 0xb002, 0);
		EXPECT_EQ(sys_peek(m, 0xc000), 0xc2) << "a write selects bank 2";
		// Reading near BFFF switches the bank by the low address bits, BFFD giving 1. As on the
		// TO9, the read returns the old bank's byte, so the switch shows at the next read.
		EXPECT_EQ(sys_peek(m, 0xbffd), 0xc2) << "the old bank's byte";
		EXPECT_EQ(sys_peek(m, 0xc000), 0xc1) << "then the switch";

		sys_poke(m, 0xa7dd, 0x20);
		EXPECT_EQ(to8_reg_sys2, 0x20);
		EXPECT_EQ(sys_peek(m, 0xc000), 0xb0) << "entry 4: BASIC 1 from 1F000";
		sys_poke(m, 0xb001, 0);
		EXPECT_EQ(thom_cart_bank, 1) << "ROM window: writes select nothing";
		sys_poke(m, 0xa7dd, 0x30);
		EXPECT_EQ(sys_peek(m, 0xb000), 0xb2) << "entry 6: BASIC 128";

		// RAM pages, read back through the data page at 8000
		sys_poke(m, 0xa7e7, 0x50);
		// The values written to A7E6 here are 0x62, 0x67 and 0x27. The low bits name the page, 2
		// or 7, and 0x40 permits writes, which is why 0x27 shows page 7 but ignores the write of
		// 0x11.
		sys_poke(m, 0xa7e6, 0x62);
		// The flag is cleared first so that the 1 checked below comes from the write that follows.
		// That write lands in video RAM at 2 x 0x4000 + 80 = 0x8050.
		thom_vmem_dirty[2] = 0;
		sys_poke(m, 0xb000 + 2 * 40, 0x22);
		EXPECT_EQ(thom_vram[2 * 0x4000 + 2 * 40], 0x22);
		EXPECT_EQ(thom_vmem_dirty[2], 1) << "page 2 through the video page writer";
		sys_poke(m, 0xa7e6, 0x67);
		sys_poke(m, 0xb010, 0x77);
		// A7E5 maps page 7 at 8000 as well, so the byte stored through B010 is found at the same
		// offset, 8010, by a second route.
		sys_poke(m, 0xa7e5, 7);
		EXPECT_EQ(sys_peek(m, 0x8010), 0x77) << "page 7 written directly";
		sys_poke(m, 0xa7e6, 0x27);
		sys_poke(m, 0xb010, 0x11);
		EXPECT_EQ(sys_peek(m, 0xb010), 0x77) << "read-only";

		// the MO5 extension register with a 4-bank cartridge: its banks
		sys_poke(m, 0xa7e7, 0x00);
		// sys1 is 0 now, so the extension register at A7CB takes effect. Its low two bits choose
		// the bank: 0x0E & 3 = 2, read as 0xC2.
		sys_poke(m, 0xa7cb, 0x0e);
		EXPECT_EQ(sys_peek(m, 0xb000), 0xc2);
		sys_poke(m, 0xb000, 0x11);
		EXPECT_EQ(sys_peek(m, 0xb000), 0xc2) << "read-only";
	}
}

TEST(ThomsonMo6Record, Mo5ExtensionMapsPages4To7OnlyWithSys1Bit6Clear)
{
	for (const char *system : { "mo6", "mo5nr" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, mo_setup(system));
		ASSERT_TRUE(sys_run_to_status(m, thom2rom::MO_STATUS));
		EXPECT_EQ(sys_peek(m, 0xb000), 0x39) << "after reset without a cartridge: entry 0";
		sys_poke(m, 0xa7e7, 0x50);
		// Page 7 is set up first, as a value that must survive the write to A7CB while bit 6 of
		// sys1 is set.
		sys_poke(m, 0xa7e6, 0x27);
		sys_poke(m, 0xa7cb, 0x0c);
		EXPECT_EQ(to8_cart_vpage, 7) << "ignored while sys1 bit 6 is set";
		// Clearing bit 6 (0x50 to 0x10) is enough: the 0x0C written to A7CB earlier was kept and
		// now applies without a second write. Its low two bits are 0, which means page 4, and its
		// bit 3 permits writes.
		sys_poke(m, 0xa7e7, 0x10);
		EXPECT_EQ(to8_cart_vpage, 4);
		sys_poke(m, 0xb020, 0x44);
		sys_poke(m, 0xa7e5, 4);
		EXPECT_EQ(sys_peek(m, 0x8020), 0x44) << "page 4 writable";
		sys_poke(m, 0xa7cb, 0x04);
		sys_poke(m, 0xb020, 0x55);
		EXPECT_EQ(sys_peek(m, 0xb020), 0x44) << "bit 3 clear: read-only";
	}
}

TEST(ThomsonMo6Record, PortABit3SelectsKeyboard8)
{
	sys_machine m("mo6", mo_setup("mo6"));
	ASSERT_TRUE(sys_run_to_status(m, thom2rom::MO_STATUS));
	m.press(ITEM_ID_OPENBRACE);   // "keyboard_8" bit 0
	// No frame is run between the press and the reads, so the input ports are brought up to date
	// by hand.
	input_port_frame_update(m);
	sys_poke(m, 0xa7c1, 5 << 1);   // row 5, bit 0
	EXPECT_EQ(sys_peek(m, 0xa7c1) & 0x80, 0x80) << "port A bit 3 = 1: row 5, released";
	// Clearing the control register brings up the direction register at A7C0. 0x5D has bit 3 set,
	// making it an output, and after control returns to 0x04 the data 0x01 drives that bit low.
	// Row 5 on port B stays as it was, so port A alone changes the result.
	sys_poke(m, 0xa7c2, 0x00);
	sys_poke(m, 0xa7c0, 0x5d);   // bit 3 out
	sys_poke(m, 0xa7c2, 0x04);
	sys_poke(m, 0xa7c0, 0x01);
	EXPECT_EQ(sys_peek(m, 0xa7c1) & 0x80, 0x00) << "port A bit 3 = 0: keyboard_8, pressed";
	// Bits 4-6 of port B pick the key within the row and bits 1-3 the row: 0x1A is key bit 1, row
	// 5. Bit 7 reads 0 for a pressed key.
	sys_poke(m, 0xa7c1, (1 << 4) | (5 << 1));
	EXPECT_EQ(sys_peek(m, 0xa7c1) & 0x80, 0x80) << "keyboard_8 bit 1, released";
}

TEST(ThomsonMo5nrRecord, NetworkRegistersWithoutAnExtension)
{
	sys_setup how = mo_setup("mo5nr");
	// An ASSERT inside the lambda returns from the lambda alone, so a failed preset does not stop
	// the test; the check of to7_controller_type below does.
	how.before = [](test_machine &t) { ASSERT_TRUE(sys_preset_field(t, "fconfig", 0x07, 0)); };   // no extension
	sys_machine m("mo5nr", how);
	ASSERT_TRUE(sys_run_to_status(m, thom2rom::MO_STATUS));
	ASSERT_EQ(to7_controller_type, 0);
	m.clear_log();
	sys_poke(m, 0xa7d3, 0x5a);
	EXPECT_TRUE(logged(m.log(), "mo5nr_net_w: write $5A to reg 3\n", true)) << m.log();
	// Clearing the log between the two accesses makes sure the second match comes from the read.
	m.clear_log();
	EXPECT_EQ(sys_peek(m, 0xa7d3), 0);
	EXPECT_TRUE(logged(m.log(), "mo5nr_net_r: read from reg 3\n", true)) << m.log();
}

TEST(ThomsonMo5nrRecord, PrinterRegisters)
{
	std::string printed;
	{
		sys_setup how = mo_setup("mo5nr");
		how.media = { { "printer", "out.prn", "" } };
		sys_machine m("mo5nr", how);
		ASSERT_TRUE(sys_run_to_status(m, thom2rom::MO_STATUS));
		EXPECT_EQ(sys_peek(m, 0xa7e3), 0x80) << "online, not busy";
		sys_poke(m, 0xa7e1, 0x41);
		EXPECT_EQ(sys_peek(m, 0xa7e1), 0x41) << "the data latch";
		// The byte is printed when bit 3 goes from 1 to 0, so it takes two writes, with the data
		// latched at A7E1 beforehand. Bit 7 then reads 0 until the printer is ready again.
		sys_poke(m, 0xa7e3, 0x08);
		sys_poke(m, 0xa7e3, 0x00);   // one strobe
		EXPECT_EQ(sys_peek(m, 0xa7e3), 0x00) << "busy";
		m.run_frames(1);
		EXPECT_EQ(sys_peek(m, 0xa7e3), 0x80);
		sys_poke(m, 0xa7e1, 0x42);
		// Bit 3 is already 0 after the strobe above, and 0xF7 keeps it 0. The latched 0x42 must
		// therefore stay out of the file, which is why "A" alone is expected.
		sys_poke(m, 0xa7e3, 0x00);   // no edge
		sys_poke(m, 0xa7e3, 0xf7);   // bit 3 clear: still no edge
		m.run_frames(1);
		const std::string path = m.path("out.prn");
		// The machine is shut down before the file is opened, so that what the printer device
		// wrote is complete.
		m.exit();
		std::FILE *f = std::fopen(path.c_str(), "rb");
		ASSERT_NE(f, nullptr);
		for (int c; (c = std::fgetc(f)) != EOF;)
			printed += char(c);
		std::fclose(f);
	}
	EXPECT_EQ(printed, "A");
}

// pia_1 (the game port) at A7CC: port A, port B, control A, control B.
constexpr offs_t GAME_PIA = 0xa7cc;

TEST(ThomsonMo6Record, GamePortLeavesCb1AndCb2ToThePrinter)
{
	for (const char *system : { "mo6", "mo5nr" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, mo_setup(system));
		ASSERT_TRUE(sys_run_to_status(m, thom2rom::MO_STATUS));
		// every control line an input flagged on its falling edge
		sys_poke(m, GAME_PIA + 2, 0x04);
		// 0x04 selects the data port and leaves the other bits 0: C1 and C2 are inputs, flagged on
		// a falling edge, with their interrupts off.
		sys_poke(m, GAME_PIA + 3, 0x04);
		m.run_frames(1);
		// Reading a 6821 data port clears that side's flags in bits 7 and 6 of its control
		// register. Edges from start-up would otherwise be taken for button presses.
		sys_peek(m, GAME_PIA);
		sys_peek(m, GAME_PIA + 1);
		m.press(ITEM_ID_A);   // P2 Action A
		m.press(ITEM_ID_S);   // P2 Action B
		m.run_frames(2);
		// The buttons read 0 when down. This check proves that the presses arrived, without which
		// the quiet CB1 and CB2 below would mean nothing.
		EXPECT_EQ(input_port_read(m, "game_port_buttons") & 0x88, 0) << "player 2's buttons are down";
		EXPECT_EQ(sys_peek(m, GAME_PIA + 3) & 0xc0, 0) << "player 2 reaches neither CB1 nor CB2";
		EXPECT_EQ(sys_peek(m, GAME_PIA + 2) & 0xc0, 0);
		EXPECT_FALSE(pia6821_get_irq_b(machine_find_device(m, "pia_1")));
		m.press(ITEM_ID_A, false);
		m.press(ITEM_ID_S, false);
		m.press(ITEM_ID_LALT);       // P1 Action B: CA1
		m.press(ITEM_ID_LCONTROL);   // P1 Action A: CA2
		m.run_frames(2);
		EXPECT_EQ(sys_peek(m, GAME_PIA + 2) & 0xc0, 0xc0) << "player 1 on CA1 and CA2";
		EXPECT_EQ(sys_peek(m, GAME_PIA + 3) & 0xc0, 0);
	}
}

TEST(ThomsonMo6Record, PrinterBusyOnCb1AndStrobeOnCb2)
{
	sys_setup how = mo_setup("mo6");
	how.media = { { "printer", "out.prn", "" } };
	sys_machine m("mo6", how);
	ASSERT_TRUE(sys_run_to_status(m, thom2rom::MO_STATUS));
	// Port A is turned to all outputs through its direction register, and control A returns to the
	// data port so that each character can be written there.
	sys_poke(m, GAME_PIA + 2, 0x00);
	sys_poke(m, GAME_PIA, 0xff);   // port A: the printer's data, all outputs
	sys_poke(m, GAME_PIA + 2, 0x04);
	for (const char c : { 'M', 'O', '6' })
	{
		SCOPED_TRACE(c);
		// 0x3E is 0011 1110: bits 5 and 4 make CB2 a manual output, bit 3 is its level, bit 2
		// selects the data port, bit 1 picks the rising edge of CB1. 0x36 lowers CB2; 0x3C raises
		// it and picks the falling edge.
		sys_poke(m, GAME_PIA + 3, 0x3e);   // CB2 a manual output, high; CB1 flagged on BUSY rising
		m.run_frames(1);
		// Drops the flag left by the previous character, so that the wait below tests the idle
		// printer alone.
		sys_peek(m, GAME_PIA + 1);
		m.run_for(thom_usec(2000));
		ASSERT_EQ(sys_peek(m, GAME_PIA + 3) & 0x80, 0) << "an idle printer raises no BUSY edge";
		// The data must be on port A before CB2 falls, as the strobe is what makes the printer
		// take it.
		sys_poke(m, GAME_PIA, uint8_t(c));
		sys_poke(m, GAME_PIA + 3, 0x36);   // strobe low: BUSY rises at once
		// (after reset CB1 idles high until BUSY first falls)
		if (c != 'M')
		{
			EXPECT_EQ(sys_peek(m, GAME_PIA + 3) & 0x80, 0x80) << "the strobe made the printer busy";
		}
		sys_poke(m, GAME_PIA + 3, 0x3c);   // strobe high; CB1 flagged on BUSY falling
		// The rising edge of BUSY has set the flag that the last check looks at. It is cleared
		// here, while BUSY is still high, so that a set flag afterwards means BUSY fell.
		sys_peek(m, GAME_PIA + 1);
		m.run_for(thom_usec(100));
		EXPECT_EQ(sys_peek(m, GAME_PIA + 3) & 0x80, 0x80) << "the printer took the byte";
	}
	m.run_frames(1);
	m.exit();
	EXPECT_EQ(read_file(m.path("out.prn")), "MO6");
}

/* ----- the runner ----- */

TEST(Thomson2Records, SysrunPassesOnTheStandIns)
{
	const struct
	{
		const char *system, *file;
		std::vector<uint8_t> rom;
		// The status address is text here because it becomes part of the runner's command line.
		const char *status;
	} rows[] = { { "to9", "to9.rom", thom2rom::to9_monitor(true), "6100" },
		         { "mo6", "mo6-0.rom", thom2rom::mo_monitor(true), "2100" },
		         { "pro128", "pro128-0.rom", thom2rom::mo_monitor(false), "2100" },
		         { "mo5nr", "mo5nr-0.rom", thom2rom::mo_monitor(true), "2100" } };
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.system);
		temp_dir dir;
		sys_write_rom_set(dir, r.system, { { r.file, r.rom } });
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(r.system) + " -rompath . -status " + r.status));
	}
}

/* ----- save states ----- */

// RAM, then the banks, gate-array registers, keyboard and palette state.
std::vector<uint8_t> state_bytes(sys_machine &m, const std::vector<const char *> &banks)
{
	// Everything that must survive a load is flattened into one byte string, so one comparison
	// covers it all. A new register or global that is part of the state has to be added here, or
	// the round trip will not check it.
	std::vector<uint8_t> b = sys_main_ram(m);
	for (const char *bank : banks)
		b.push_back(uint8_t(memory_get_bank(m, bank)));
	for (uint8_t v : { to8_reg_ram, to8_reg_cart, to8_reg_sys1, to8_reg_sys2, to8_data_vpage, to8_cart_vpage,
	                   to8_bios_bank, to8_soft_bank, to9_soft_bank, thom_cart_bank, mo5_reg_cart, to7_lightpen,
	                   to9_palette_idx, thom_vmode, thom_vpage, thom_border_index, to9_kbd.status, to9_kbd.in,
	                   to9_kbd.last_key, to9_kbd.caps, to8_kbd_caps, to8_kbd_last_key })
		b.push_back(v);
	b.insert(b.end(), to9_palette_data, to9_palette_data + 32);
	// Palette entries are 16 bits wide and are split into high and low byte to fit the string.
	for (uint16_t c : thom_pal)
		b.insert(b.end(), { uint8_t(c >> 8), uint8_t(c) });
	return b;
}

TEST(Thomson2Records, SaveStateRoundTrip)
{
	struct row
	{
		const char *system;
		sys_setup how;
		offs_t status;
		// The TO9 has its own set of bank names; the other three records share to8_banks.
		std::vector<const char *> banks;
	};
	sys_setup to9p;
	to9p.roms = { { "to9p-0.rom", thomto8rom::bios(true) } };
	const std::vector<const char *> to8_banks = { "bank1", "bank2", "bank5", "bank6", "bank7", "bank8", "bank9" };
	const row rows[] = { { "to9", to9_setup(nullptr, true), thom2rom::TO9_STATUS, { "bank1", "bank2", "bank3", "bank5" } },
		                 { "to9p", to9p, thomto8rom::STATUS, to8_banks },
		                 { "mo6", mo_setup("mo6", true), thom2rom::MO_STATUS, to8_banks },
		                 { "mo5nr", mo_setup("mo5nr", true), thom2rom::MO_STATUS, to8_banks } };
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.system);
		sys_machine m(r.system, r.how);
		crosshair_settings pen;   // the light pen's crosshair is drawn over the frame
		// The settings are read first and written back with just the mode changed, so the other
		// fields keep their values.
		crosshair_get_settings(m, 0, &pen);
		pen.mode = CROSSHAIR_VISIBILITY_OFF;
		crosshair_set_settings(m, 0, &pen);
		ASSERT_TRUE(sys_run_to_status(m, r.status));
		m.run_frames(3);
		expect_state_round_trip(m, 100, [&]() { return state_bytes(m, r.banks); });
		const int page = memory_get_bank(m, std::string(r.system) == "to9" ? "bank3" : "bank7");
		EXPECT_TRUE(page >= 2 && page <= 5) << "the program switches data pages: " << page;
		if (r.system[0] == 'm')
		{
			EXPECT_GT(sys_peek(m, thom2rom::MO_FRAMES + 1), 100) << "frame interrupts taken";
		}
	}
}

/* ----- bad cartridges ----- */

TEST(Thomson2Records, CartridgesOfABadSizeOrAShortReadAreRefused)
{
	no_cartridge_after clean;
	struct row
	{
		const char *system, *loader;
		size_t size;   // 0: a short read
	};
	// The sizes miss the bank sizes in different ways: 0x4001 is one byte over one bank, 0xC000 is
	// three whole banks, 0x10001 is one byte over four.
	const row rows[] = {
		{ "to9", "to7", 0x4001 },    { "to9", "to7", 0xc000 },   { "to9", "to7", 0 },
		{ "to8", "to7", 0x5000 },    { "to8", "to7", 0x10001 },  { "to8", "to7", 0 },
		{ "to8d", "to7", 0x7fff },   { "to8d", "to7", 0 },       { "to9p", "to7", 0x8001 },
		{ "to9p", "to7", 0 },        { "mo6", "mo5", 0x20 },     { "mo6", "mo5", 0x4001 },
		{ "mo6", "mo5", 0 },         { "pro128", "mo5", 0xc000 }, { "pro128", "mo5", 0 },
		{ "mo5nr", "mo5", 0x10001 }, { "mo5nr", "mo5", 0 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::string(r.system) + " " + std::to_string(r.size));
		sys_setup how;
		how.roms = { { "nano7.rom", {} } };
		// A valid cartridge of 0x8000 / 0x4000 = 2 banks is mounted first, so that a refused load
		// has something to leave intact.
		how.media = { { "cart", "good.rom", cartridge().substr(0, 0x8000) } };
		sys_machine m(r.system, how);
		ASSERT_EQ(thom_cart_nb_banks, 2);
		running_device *cart = machine_find_device(m, "cart");
		const std::string bad = m.path("bad.rom");
		if (r.size)
			ASSERT_TRUE(m.scratch().write("bad.rom", std::string(r.size, '\x55')));
		else   // a file whose size is more than it holds
			ASSERT_EQ(symlink(SHORT_READ_FILE, bad.c_str()), 0);
		m.clear_log();
		EXPECT_EQ(image_load_existing(cart, bad.c_str()), 1);
		// The size is logged in decimal: 0x4001 on the TO9 gives "to7_cartridge_load: invalid
		// cartridge size 16385". A short read gives "read error" instead.
		const std::string line = std::string(r.loader) + "_cartridge_load: " +
		                         (r.size ? "invalid cartridge size " + std::to_string(r.size) : std::string("read error")) + "\n";
		EXPECT_NE(m.log().find(line), std::string::npos) << m.log();
		EXPECT_EQ(thom_cart_nb_banks, 2) << "the banks loaded before are kept";
		// Running on after the refusal shows that the machine still works with the cartridge it
		// kept.
		m.run_frames(2);
	}
}

} // namespace
