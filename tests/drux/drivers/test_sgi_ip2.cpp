// The IRIS 3130 and the 4D/PI: PROMs of ours (sgirom.h) drive the IRIS's
// latches, DUART and terminal in 68020 code and the 4D/PI's three registers
// in MIPS code; the latch handlers by a table; the clock's NVRAM file of
// each length; sysrun stopping on the bytes the IRIS prints.
#include "systest.h"
#include "sgirom.h"
#include "outside_tool.h"
#include "tempdir.h"

#include "drux/drivers/sgi_ip2.h"
#include "drux/machine/terminal.h"
#include "emu/cpu/mips/r3000.h"
#include "emu/cpuintrf.h"
#include "emu/machine/duart68681.h"
#include "emu/machine/generic.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

namespace {

const uint32_t kResults = 0x00001000;   // where the IRIS programs leave their words

uint32_t peek32(sys_machine &m, uint32_t a) { return memory_read_dword_32be(m.program(), a); }

running_device *duart_a(sys_machine &m) { return machine_find_device(m, "duart68681a"); }

sys_setup ip2_setup(const std::string &body)
{
	sys_setup how;
	how.roms = sgi_ip2_prom(body);
	return how;
}

std::string terminal_row(sys_machine &m, int row)
{
	running_device *term = machine_find_device(m, TERMINAL_TAG);
	std::string s;
	for (int x = 0; x < TERMINAL_COLUMNS; x++)
		s += char(terminal_char_at(term, x, row));
	return s.substr(0, s.find_last_not_of(' ') + 1);
}

// A body that leaves interrupts masked and waits.
const char *const kIdleBody = R"(
body:
	bra body
level6:
	rte
)";

TEST(SgiRecords, ConfigurationsAndRomSets)
{
	sys_expect_record("sgi_ip2", "0", 0x8,
	                  { "IRIS 3130 (IP2)", "Silicon Graphics, Inc.", "sgi-ip2-u92.nolabel.od", "68020",
	                    "Boot Media", "Stoarger Hard Disk Boot" });
	sys_expect_record("sgi_ip6", "0", 0x208, { "4D/PI (R2000, 20MHz)", "4d202031.bin", "R3000" });
	const struct
	{
		const char *system;
		std::vector<std::pair<std::string, uint32_t>> files;
	} sets[] = {
		{ "sgi_ip2", { { "sgi-ip2-u91.nolabel.od", 0x8000 }, { "sgi-ip2-u92.nolabel.od", 0x8000 },
		               { "sgi-ip2-u93.ip2.2-008.od", 0x8000 } } },
		{ "sgi_ip6", { { "4d202031.bin", 0x40000 } } },
	};
	for (const auto &set : sets)
	{
		SCOPED_TRACE(set.system);
		const std::vector<sys_rom_file> files = sys_rom_set(driver_find_by_name(set.system));
		ASSERT_EQ(files.size(), set.files.size());
		for (size_t i = 0; i < files.size(); i++)
		{
			EXPECT_EQ(files[i].region, "user1");
			EXPECT_EQ(files[i].name, set.files[i].first);
			EXPECT_EQ(files[i].length, set.files[i].second);
		}
	}
}

// Our PROM writes and reads the latches: the mouse buttons read with bits 5
// and 6 set, a byte into the text/data base keeps the other byte, the
// switches read their defaults, the page-table map and the clock's RAM keep
// what they are given.
TEST(SgiIp2Prom, DrivesTheLatchesAndClock)
{
	sys_machine m("sgi_ip2", ip2_setup(R"(
body:
	lea 0x1000,%a1
	moveq #0,%d0
	move.b #0x01,0x30800000
	move.b 0x30800000,%d0
	move.l %d0,(%a1)+               | 0x1000: mouse buttons
	move.w #0x00ab,0x3c000002
	move.b #0x12,0x3c000002         | the high byte only
	moveq #0,%d0
	move.w 0x3c000002,%d0
	move.l %d0,(%a1)+               | 0x1004: text/data base
	moveq #0,%d0
	move.w 0x31800002,%d0
	move.l %d0,(%a1)+               | 0x1008: switches
	move.l #0x11223344,0x3b000010
	move.b #0xee,0x3b000011
	move.l 0x3b000010,(%a1)+        | 0x100c: page-table entry 4
	move.b #0x20,0x35000003
	move.b #0x5a,0x34000003
	move.b #0x0d,0x35000003
	moveq #0,%d0
	move.b 0x34000003,%d0
	move.l %d0,(%a1)+               | 0x1010: clock register D
	move.b #0x20,0x35000003
	move.b 0x34000003,%d0
	move.l %d0,(%a1)+               | 0x1014: clock RAM 0x20
	move.l #0x600df00d,(%a1)
done:
	bra done
level6:
	rte
)"));
	m.run_frames(5);
	ASSERT_EQ(peek32(m, kResults + 0x18), 0x600df00du) << "our PROM did not finish";
	const struct { uint32_t at, want; const char *what; } results[] = {
		{ 0x00, 0x61, "mouse buttons after 0x01" },
		{ 0x04, 0x12ab, "text/data base after a high byte" },
		{ 0x08, 0x9805, "default switches" },
		{ 0x0c, 0x11ee3344, "page-table entry merged under the mask" },
		{ 0x10, 0x80, "clock register D" },
		{ 0x14, 0x5a, "clock RAM" },
	};
	for (const auto &r : results)
		EXPECT_EQ(peek32(m, kResults + r.at), r.want) << r.what;
}

// Each latch handler with its access width, offset and mask.
TEST(SgiIp2Latches, HandlerTable)
{
	sys_machine m("sgi_ip2", ip2_setup(kIdleBody));
	address_space *s = m.program();
	typedef uint16_t (*r16)(address_space *, offs_t, uint16_t);
	typedef void (*w16)(address_space *, offs_t, uint16_t, uint16_t);
	const struct { const char *name; r16 r; w16 w; } merged[] = {
		{ "m_quad", sgi_ip2_m_quad_r, sgi_ip2_m_quad_w }, { "tdbase", sgi_ip2_tdbase_r, sgi_ip2_tdbase_w },
		{ "tdlmt", sgi_ip2_tdlmt_r, sgi_ip2_tdlmt_w },    { "stkbase", sgi_ip2_stkbase_r, sgi_ip2_stkbase_w },
		{ "stklmt", sgi_ip2_stklmt_r, sgi_ip2_stklmt_w },
	};
	for (const auto &l : merged)
	{
		SCOPED_TRACE(l.name);
		EXPECT_EQ(l.r(s, 0, 0xffff), 0) << "a new machine starts from zeros";
		l.w(s, 0, 0xabcd, 0xffff);
		l.w(s, 0, 0x1234, 0xff00);
		EXPECT_EQ(l.r(s, 0, 0xffff), 0x12cd);
		l.w(s, 1, 0x5678, 0x00ff);
		EXPECT_EQ(l.r(s, 0, 0xffff), 0x1278);
	}
	sgi_ip2_m_but_w(s, 0, 0x01);
	EXPECT_EQ(sgi_ip2_m_but_r(s, 0), 0x61);
	sgi_ip2_m_but_w(s, 0, 0x9e);
	EXPECT_EQ(sgi_ip2_m_but_r(s, 0), 0xfe);
	sgi_ip2_parctl_w(s, 0, 0xa5);
	sgi_ip2_mbp_w(s, 0, 0x3c);
	EXPECT_EQ(sgi_ip2_parctl_r(s, 0), 0xa5);
	EXPECT_EQ(sgi_ip2_mbp_r(s, 0), 0x3c);
	sgi_ip2_os_base_w(s, 0, 0xff);
	sgi_ip2_status_w(s, 0, 0xffff, 0xffff);
	EXPECT_EQ(sgi_ip2_os_base_r(s, 0), 0);
	EXPECT_EQ(sgi_ip2_status_r(s, 0, 0xffff), 0);
	sgi_ip2_ptmap_w(s, 4095, 0xdeadbeef, 0xffffffff);
	sgi_ip2_ptmap_w(s, 4095, 0x00000000, 0x0000ff00);
	EXPECT_EQ(sgi_ip2_ptmap_r(s, 4095, 0xffffffff), 0xdead00efu);
	EXPECT_EQ(sgi_ip2_swtch_r(s, 0, 0xffff), 0x9805);
	ASSERT_TRUE(sys_set_field(m, "SWTCH", 0x000f, 0x0003));
	ASSERT_TRUE(sys_set_field(m, "SWTCH", 0x8000, 0x0000));
	EXPECT_EQ(sgi_ip2_swtch_r(s, 0, 0xffff), 0x1803);
}

// A key typed on the terminal raises channel B's receive interrupt of
// DUART A; our level-6 handler reads the interrupt status and the key and
// echoes it after the greeting.
TEST(SgiIp2Terminal, KeyRaisesChannelBReceiveInterruptAtLevel6)
{
	sys_machine m("sgi_ip2", ip2_setup(R"(
body:
	lea greeting,%a2
1:	move.b (%a2)+,%d0
	beq 2f
	move.b %d0,0x3200000b
	bra 1b
2:	clr.l 0x1000
	move.w #0x2000,%sr
3:	bra 3b
level6:
	move.b 0x32000005,0x1004         | ISR
	move.b 0x3200000b,%d0            | RHRB
	move.b %d0,0x1005
	move.b %d0,0x3200000b
	addq.l #1,0x1000
	rte
greeting:
	.asciz "IRIS\r\n"
)"));
	m.run_frames(5);
	EXPECT_EQ(terminal_row(m, 0), "IRIS");
	EXPECT_EQ(peek32(m, kResults), 0u);
	m.press(ITEM_ID_K);
	m.run_frames(3);
	m.press(ITEM_ID_K, false);
	m.run_frames(3);
	EXPECT_EQ(peek32(m, kResults), 1u) << "one level-6 interrupt";
	const uint32_t seen = peek32(m, kResults + 4);
	EXPECT_EQ((seen >> 24) & 0x20, 0x20u) << "RxRDYB in the interrupt status";
	EXPECT_EQ(char(seen >> 16), 'k');
	EXPECT_EQ(terminal_row(m, 1), "k");
}

// With interrupts masked, three keys fill channel B's FIFO; the fourth is
// logged as an overflow and sets the overrun status.
TEST(SgiIp2Terminal, FourthKeyOverflowsTheFifo)
{
	sys_machine m("sgi_ip2", ip2_setup(kIdleBody));
	m.run_frames(2);
	running_device *term = machine_find_device(m, TERMINAL_TAG);
	for (char c : std::string("abc"))
		sgi_ip2_kbd_put(term, 0, uint8_t(c));
	EXPECT_EQ(duart68681_r(duart_a(m), 9) & 0x13, 0x03) << "RxRDY and FFULL, no overrun";
	EXPECT_EQ(duart68681_r(duart_a(m), 5) & 0x20, 0x20);
	EXPECT_EQ(m.log().find("68681: FIFO overflow"), std::string::npos);
	sgi_ip2_kbd_put(term, 0, 'd');
	EXPECT_NE(m.log().find("68681: FIFO overflow\n"), std::string::npos) << m.log();
	EXPECT_EQ(duart68681_r(duart_a(m), 9) & 0x10, 0x10) << "overrun";
	EXPECT_EQ(duart68681_r(duart_a(m), 11), 'a');
}

// Clock NVRAM files of each length load what they hold: the clock's own
// bytes stay past a short file, the rest of a long one is ignored.
TEST(SgiIp2Nvram, FilesOfEachLengthLoadWhatFits)
{
	const struct { size_t size; uint8_t ram_0e, ram_7f; const char *message; } cases[] = {
		{ 0, 0x00, 0x00, "short NVRAM file of 0 bytes" },
		{ 20, 0x33, 0x00, "short NVRAM file of 20 bytes" },
		{ 128, 0x33, 0x33, nullptr },
		{ 300, 0x33, 0x33, "NVRAM file longer than 128 bytes" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.size);
		sys_setup how = ip2_setup(kIdleBody);
		how.files = { { "sgi_ip2.nv", std::string(c.size, '\x33') } };
		how.before = [](test_machine &tm) { nvram_load(tm); };
		sys_machine m("sgi_ip2", how);
		m.run_frames(1);
		address_space *s = m.program();
		const auto clock = [&](uint8_t index) {
			sgi_ip2_clock_data_w(s, 0, index);
			return sgi_ip2_clock_ctl_r(s, 0);
		};
		EXPECT_EQ(clock(0x0e), c.ram_0e);
		EXPECT_EQ(clock(0x7f), c.ram_7f);
		if (c.message != nullptr)
			EXPECT_NE(m.log().find(c.message), std::string::npos) << m.log();
		else
			EXPECT_EQ(m.log().find("NVRAM file"), std::string::npos) << m.log();
	}
}

// sysrun stops on the line our PROM prints on the terminal.
TEST(SgiIp2Sysrun, StopsOnTheTerminalLine)
{
	const struct { const char *line; int status; const char *verdict; } cases[] = {
		{ "Passed", 0, "sysrun: passed after " },
		{ "Failed", 1, "sysrun: failed after " },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.line);
		temp_dir dir;
		sys_write_rom_set(dir, "sgi_ip2", sgi_ip2_prom(std::string(R"(
body:
	lea line,%a2
1:	move.b (%a2)+,%d0
	beq 2f
	move.b %d0,0x3200000b
	bra 1b
2:	bra 2b
level6:
	rte
line:
	.asciz ")") + c.line + "\\r\\n\"\n"));
		int status = -1;
		const std::string out = outside_tool_output(
			"cd '" + dir.path() + "' && '" SYSRUN_PATH "' sgi_ip2 -rompath . -out 3200000b -limit 5 2>&1", &status);
		EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << out;
		EXPECT_NE(out.find(std::string(c.line) + "\r\n"), std::string::npos) << out;
		EXPECT_NE(out.find(c.verdict), std::string::npos) << out;
	}
}

/* ----- the 4D/PI ----- */

uint32_t mips_reg(sys_machine &m, int n)
{
	return uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + R3000_R0 + n));
}

// After reset our PROM reads the three registers, then writes them as
// whole words; every access is logged with the PROM's PC.
TEST(SgiIp6Prom, RegistersAfterResetAndTheirLog)
{
	sys_setup how;
	how.roms = sgi_ip6_prom(R"(
	lui $8,0xbfbc
	lw $9,0x4c($8)
	lui $8,0xbfb0
	lw $10,0($8)
	lui $8,0xbf88
	lw $11,0($8)
	li $12,0x1234
	sw $12,0($8)
	lw $13,0($8)
	lui $8,0xbfbc
	lui $12,0x5a00
	sw $12,0x4c($8)
	lw $14,0x4c($8)
	lui $8,0xbfb0
	sw $12,0($8)
	lw $15,0($8)
	li $16,1
idle:
	b idle
	nop
)");
	sys_machine m("sgi_ip6", how);
	m.run_frames(2);
	ASSERT_EQ(mips_reg(m, 16), 1u) << "our PROM did not finish";
	const struct { int reg; uint32_t want; const char *what; } regs[] = {
		{ 9, 0x80000000, "unk2 after reset" },   { 10, 0x00800000, "unk3 after reset" },
		{ 11, 0x00000000, "unk1 after reset" },  { 13, 0x00001234, "unk1 after a word write" },
		{ 14, 0x5a000000, "unk2 after a word write" }, { 15, 0x00800000, "unk3 ignores writes" },
	};
	for (const auto &r : regs)
		EXPECT_EQ(mips_reg(m, r.reg), r.want) << r.what;
	const std::string log = m.log();
	const char *const lines[] = {
		"ip6_unk2_r: Unknown Byte 0 = 80 & ff\n",
		"ip6_unk2_r: Unknown address: 1fbc004c & ffffffff\n",
		"ip6_unk3_r: Unknown Byte 1: 80 & ff\n",
		"ip6_unk3_r: Unknown address: 1fb00000 & ffffffff\n",
		"ip6_unk1_r: Unknown Halfword 0: 00000000 & ffffffff\n",
		"ip6_unk1_r: Unknown address: 1f880000 & ffffffff\n",
		"ip6_unk1_w: Unknown address: 1f880000 = 00001234 & ffffffff\n",
		"ip6_unk1_w: Unknown Halfword 0 = 1234 & ffff\n",
		"ip6_unk2_w: Unknown Byte 0 = 5a & ff\n",
		"ip6_unk3_w: Unknown address: 1fb00000 = 5a000000 & ffffffff\n",
	};
	for (const char *line : lines)
	{
		const size_t at = log.find(line);
		ASSERT_NE(at, std::string::npos) << line << log;
		ASSERT_GE(at, 10u);
		EXPECT_EQ(log.substr(at - 10, 6), "1fc000") << "the PC first: " << log.substr(at - 10, 10 + 20);
	}
}

// Accesses that miss the served lanes return 0 and change nothing.
TEST(SgiIp6Registers, LanesOutsideTheServedOnes)
{
	sys_setup how;
	how.roms = sgi_ip6_prom("idle:\n\tb idle\n\tnop\n");
	sys_machine m("sgi_ip6", how);
	m.run_frames(1);
	address_space *s = m.program();
	ip6_unk1_w(s, 0, 0xffffffff, 0xffff0000);
	EXPECT_EQ(ip6_unk1_r(s, 0, 0xffffffff), 0u);
	EXPECT_EQ(ip6_unk1_r(s, 0, 0xffff0000), 0u);
	ip6_unk2_w(s, 0, 0xffffffff, 0x00ffffff);
	EXPECT_EQ(ip6_unk2_r(s, 0, 0xffffffff), 0x80000000u);
	EXPECT_EQ(ip6_unk2_r(s, 0, 0x00ffffff), 0u);
	EXPECT_EQ(ip6_unk3_r(s, 0, 0xff00ffff), 0u);
	EXPECT_EQ(ip6_unk3_r(s, 0, 0x00ff0000), 0x00800000u);
	const std::string log = m.log();
	EXPECT_NE(log.find("ip6_unk1_w: Unknown address: 1f880000 = ffffffff & ffff0000\n"), std::string::npos) << log;
	EXPECT_NE(log.find("ip6_unk1_r: Unknown address: 1f880000 & ffff0000\n"), std::string::npos) << log;
	EXPECT_NE(log.find("ip6_unk2_r: Unknown address: 1fbc004c & 00ffffff\n"), std::string::npos) << log;
}

} // namespace
