// The 3DO skeleton: the BIOS at 0 until the write to 3180000, the register
// stores of CLIO, MADAM and SVF, and their log lines, with a BIOS of ours
// (ARM state, binutils; stored big-endian as the BIOS is) that sysrun runs
// to its status byte.
#include "systest.h"


#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

namespace {

// In VRAM at 200100: the status word, then CLIO 0D read four times, MADAM
// 010 after a write to 00A, and DRAM word 40 after the DRAM has replaced
// the BIOS at 0.
const char *const bios_source = R"(
	ldr r2, =0x200100
	ldr r0, =0x61b0de80
	str r0, [r2]
	ldr r0, =high + 0x3000000
	mov pc, r0
high:
	ldr r3, =0x3400000
	ldr r0, [r3, #0x34]
	str r0, [r2, #4]
	ldr r0, [r3, #0x34]
	str r0, [r2, #8]
	ldr r0, [r3, #0x34]
	str r0, [r2, #12]
	ldr r0, [r3, #0x34]
	str r0, [r2, #16]
	ldr r3, =0x3300000
	mov r0, #5
	str r0, [r3, #0x28]
	ldr r0, [r3, #0x40]
	str r0, [r2, #20]
	ldr r1, =0x3180000
	mov r0, #0
	str r0, [r1]
	ldr r0, =0x11223344
	mov r1, #0
	str r0, [r1, #0x40]
	ldr r0, [r1, #0x40]
	str r0, [r2, #24]
	mov r0, #0
	strb r0, [r2]
done:
	b done
	.ltorg
)";

// The BIOS file: our words in big-endian order, 1 MB.
std::vector<uint8_t> bios_file()
{
	std::vector<uint8_t> code = sys_assemble(ASM_ARM, bios_source);
	if (code.empty())
		return code;
	code.resize(0x100000, 0);
	for (size_t i = 0; i < code.size(); i += 4)
	{
		std::swap(code[i], code[i + 3]);
		std::swap(code[i + 1], code[i + 2]);
	}
	return code;
}

#define BOOT_3DO(m, system)                               \
	const std::vector<uint8_t> bios_ = bios_file();       \
	if (bios_.empty())                                    \
		FAIL() << "our ARM program did not assemble";     \
	sys_setup how_;                                       \
	how_.roms = { { "panafz10.bin", bios_ } };            \
	sys_machine m(system, how_)

// A line of the log that is the text after the PC of an instruction of the
// BIOS's first 256 bytes at 3000000.
bool logged_from_bios(const std::string &log, const std::string &text)
{
	std::istringstream lines(log);
	for (std::string line; std::getline(lines, line);)
		if (line.size() > 10 && line.compare(0, 6, "030000") == 0 &&
		    std::isxdigit(static_cast<unsigned char>(line[6])) && std::isxdigit(static_cast<unsigned char>(line[7])) &&
		    line.compare(8, 2, ": ") == 0 && line.compare(10, text.size(), text) == 0)
			return true;
	return false;
}

uint32_t rd(sys_machine &m, offs_t a) { return memory_read_dword_32le(m.program(), a); }
void wr(sys_machine &m, offs_t a, uint32_t v) { memory_write_dword_32le(m.program(), a, v); }

const offs_t kClio = 0x3400000, kMadam = 0x3300000, kSvf = 0x3200000;

TEST(ThreeDo, RecordsAndOurBios)
{
	for (const char *system : { "3do", "3do_pal" })
	{
		SCOPED_TRACE(system);
		BOOT_3DO(m, system);
		const game_driver *d = m->gamedrv;
		EXPECT_STREQ(d->year, "1991");
		EXPECT_STREQ(d->manufacturer, "3DO");
		EXPECT_EQ(d->flags, uint32_t(GAME_NOT_WORKING | GAME_NO_SOUND));
		EXPECT_EQ(m.cpu()->clock, 12500000u);
		// the BIOS at 0 and at 3000000, as the CPU reads it
		const uint32_t first = uint32_t(bios_[0]) << 24 | uint32_t(bios_[1]) << 16 | uint32_t(bios_[2]) << 8 | bios_[3];
		EXPECT_EQ(rd(m, 0), first);
		EXPECT_EQ(rd(m, 0x3000000), first);
		m.run_frames(2);
		EXPECT_EQ(rd(m, 0x200100) & 0xff, 0u);
		EXPECT_EQ(rd(m, 0x200104), 0u);
		EXPECT_EQ(rd(m, 0x200108), 4u);
		EXPECT_EQ(rd(m, 0x20010c), 12u);
		EXPECT_EQ(rd(m, 0x200110), 0u);
		EXPECT_EQ(rd(m, 0x200114), 1u) << "MADAM 010 after a write to 00A";
		EXPECT_EQ(rd(m, 0x200118), 0x11223344u) << "DRAM at 0";
		EXPECT_EQ(rd(m, 0x3000000), first) << "the BIOS stays at 3000000";
		// each access logged with the PC of the code in the BIOS
		const std::string log = m.log();
		EXPECT_TRUE(logged_from_bios(log, "CLIO read offset = 0000000D")) << log;
		EXPECT_TRUE(logged_from_bios(log, "MADAM write offset = 0000000A, data = 00000005, mask = FFFFFFFF")) << log;
		EXPECT_TRUE(logged_from_bios(log, "UNK_318 write offset = 00000000")) << log;
	}
	{
		BOOT_3DO(m, "3do_pal");
		EXPECT_EQ(video_screen_get_width(m->primary_screen), 640);
		EXPECT_EQ(video_screen_get_height(m->primary_screen), 625);
	}
}

// The counter behind CLIO 0D runs on through a reset.
// Until the write to 3180000 the BIOS fills the 2 MB at 0, repeated (the
// region is 1 MB: reads above it once ran past its end), and a store there
// leaves the BIOS as it is.
TEST(ThreeDo, BiosAtZeroIsMirroredAndStaysIntact)
{
	BOOT_3DO(m, "3do");
	for (offs_t a : { 0x000010u, 0x0ffffcu, 0x100000u, 0x100010u, 0x1ffffcu })
		EXPECT_EQ(rd(m, a), rd(m, 0x3000000 + (a & 0xfffff))) << std::hex << a;
	const uint32_t before = rd(m, 0x3000020);
	wr(m, 0x000020, ~before);
	wr(m, 0x100020, ~before);
	EXPECT_EQ(rd(m, 0x3000020), before);
}

TEST(ThreeDo, ClioCounterAndRegisters)
{
	BOOT_3DO(m, "3do");
	m.run_frames(2);
	EXPECT_EQ(rd(m, kClio), 0x02022000u);
	EXPECT_EQ(rd(m, kClio + 0x0a * 4), 0x40u);
	// our BIOS read 0D four times: the next are 4, then a reset mid-cycle
	EXPECT_EQ(rd(m, kClio + 0x0d * 4), 4u);
	machine_schedule_soft_reset(m);
	m.run_frames(2);
	// our BIOS read four more after the reset: 12, 0, 4, 12; the next is 0
	EXPECT_EQ(rd(m, kClio + 0x0d * 4), 0u);
	EXPECT_EQ(rd(m, kClio + 0x0d * 4), 4u);
	EXPECT_EQ(rd(m, kClio + 0x0d * 4), 12u);
	// the set and clear pairs share a word; 0F is never written
	wr(m, kClio + 0x10 * 4, 0x00f0);
	wr(m, kClio + 0x10 * 4, 0x0f00);
	wr(m, kClio + 0x11 * 4, 0x0030);
	EXPECT_EQ(rd(m, kClio + 0x10 * 4), 0u) << "10 is not read back";
	EXPECT_EQ(m.log().find("CLIO write offset = 00000011, data = 00000030") != std::string::npos, true);
	wr(m, kClio + 0x0f * 4, 0x1234);
	EXPECT_EQ(rd(m, kClio + 0x0f * 4), 0u);
	wr(m, kClio + 0x20 * 4, 0xabcd);
	EXPECT_EQ(rd(m, kClio + 0x20 * 4), 0xabcdu);
	wr(m, kClio + 0x05 * 4, 0x77);
	EXPECT_EQ(rd(m, kClio + 0x05 * 4), 0u);
}

TEST(ThreeDo, MadamAndSvfStores)
{
	BOOT_3DO(m, "3do");
	m.run_frames(2);
	EXPECT_EQ(rd(m, kMadam), 0x01020000u);
	const struct
	{
		uint32_t write, read, data, expect;
	} cases[] = {
		{ 0x001, 0x001, 0x1111, 0 },            // write only
		{ 0x002, 0x002, 0x2222, 0x2222 },
		{ 0x04a, 0x048, 0x4a4a, 0x4a4a },       // read back at 048
		{ 0x04a, 0x04a, 0x4a4a, 0 },
		{ 0x050, 0x050, 0x5050, 0x5050 },
		{ 0x063, 0x066, 0xaaaa5555, 0x5555 },   // array A word 3: low half at 066
		{ 0x063, 0x067, 0xaaaa5555, 0xaaaa },   // and the high half at 067
		{ 0x081, 0x083, 0x12345678, 0x1234 },   // array B word 1
		{ 0x0c5, 0x0c5, 0xc5c5, 0xc5c5 },
		{ 0x17f, 0x17f, 0x7f7f, 0x7f7f },
		{ 0x1a7, 0x1a7, 0xa7a7, 0xa7a7 },
		{ 0x1fe, 0x1fe, 0xfefe, 0 },
		{ 0x020, 0x020, 0x2020, 0 },
	};
	for (const auto &c : cases)
	{
		wr(m, kMadam + c.write * 4, c.data);
		EXPECT_EQ(rd(m, kMadam + c.read * 4), c.expect) << std::hex << c.write << " -> " << c.read;
	}
	// 010 reads 1 after a write to 00A and after its own write
	wr(m, kMadam + 0x010 * 4, 0);
	EXPECT_EQ(rd(m, kMadam + 0x010 * 4), 1u);
	// 1FC: ORed by array E and by itself, cleared through 1FD
	wr(m, kMadam + 0x1fd * 4, 0xffffffff);
	wr(m, kMadam + 0x180 * 4, 0x00000101);
	wr(m, kMadam + 0x1fc * 4, 0x00010000);
	wr(m, kMadam + 0x1fd * 4, 0x00000001);
	EXPECT_EQ(rd(m, kMadam + 0x1fc * 4), 0x00010100u);
	// SVF: one colour word where (word & 3800) is 800
	wr(m, kSvf + 0x800 * 4, 0x00ff00ff);
	EXPECT_EQ(rd(m, kSvf + 0x8ff * 4), 0x00ff00ffu);
	EXPECT_EQ(rd(m, kSvf + 0x1000 * 4), 0u);
	wr(m, kSvf + 0x1000 * 4, 0x1234);
	EXPECT_EQ(rd(m, kSvf + 0x800 * 4), 0x00ff00ffu);
	EXPECT_NE(m.log().find("SVF write offset = 00002000, data = 00FF00FF"), std::string::npos);
	// the non-volatile area and 3180000 read 0
	EXPECT_EQ(rd(m, 0x3140000), 0u);
	EXPECT_EQ(rd(m, 0x3180004), 0u);
}

TEST(ThreeDo, SysrunStopsOnTheStatusByte)
{
	const std::vector<uint8_t> bios = bios_file();
	ASSERT_FALSE(bios.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("3do/panafz10.bin", std::string(bios.begin(), bios.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "3do -rompath . -status 200100"));
}

} // namespace
