// test_gp2x.cpp - the GP2X on a boot program of ours in C (gcc-arm-none-eabi,
// the ARM9 at 0): it reads the NAND's ID and words and bytes of the flash
// image through the NAND ports, checks the timer and the display
// controller's register halves, prints its verdict on the serial port
// (standard output) and draws a 320 x 240 frame of 16-bit pixels.
#include "gp32rom.h"
#include "systest.h"
#include "tempdir.h"

#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Every check sets a bit of `bad`; the verdict line is "Passed" or
// "Failed" with the bits in hex.
const char *const BOOT = R"(
#define TX REG(0xc0001210)
#define NAND_CMD REG(0x9c000010)
#define NAND_ADDR REG(0x9c000018)
#define NAND_DATA REG(0x9c000000)
#define NAND_DATA8 BREG(0x9c000000)
void irq(void) {}
static void put(char c)
{
	while (!(REG(0xc0001208) & 4))
		;
	TX = c;
}
static void print(const char *s)
{
	while (*s)
		put(*s++);
}
static void hex(u32 v)
{
	for (int i = 28; i >= 0; i -= 4)
		put("0123456789ABCDEF"[(v >> i) & 15]);
}
static void address(u32 a0, u32 a1, u32 a2, u32 a3)
{
	NAND_CMD = 0;
	NAND_ADDR = a0;
	NAND_ADDR = a1;
	NAND_ADDR = a2;
	NAND_ADDR = a3;
}
void main(void)
{
	u32 bad = 0;
	NAND_CMD = 0x90;
	u32 id0 = NAND_DATA, id1 = NAND_DATA, id2 = NAND_DATA;
	if (id0 != 0xec || id1 != 0x76 || id2 != 0)
		bad |= 1;
	// address bytes 00 01 00 00: word pointer 0x80, byte 0x200 of the image (the ROM at 0x200)
	address(0, 1, 0, 0);
	u32 w0 = NAND_DATA, w1 = NAND_DATA;
	if (w0 != REG(0x200) || w1 != REG(0x204))
		bad |= 2;
	address(0, 1, 0, 0);
	for (u32 i = 0; i < 6; i++)
		if (NAND_DATA8 != BREG(0x200 + i))
			bad |= 4;
	// the last word of the image, then past its end
	address(0xfe, 0xff, 0x2f, 0);
	u32 last = NAND_DATA, past = NAND_DATA;
	if (last != 0x5a5aa5a5 || past != 0xffffffff)
		bad |= 8;
	// an address byte wider than 8 bits
	address(0x100, 1, 0, 0);
	if (NAND_DATA8 != 0xff)
		bad |= 16;
	u32 t0 = REG(0xc0000a00), t1 = REG(0xc0000a00);
	if (t1 != t0 + 1)
		bad |= 32;
	if (REG(0xc0001508) != 0xffff0000 || (REG(0xc0003a38) & 0x80000000) == 0)
		bad |= 64;
	// a 32-bit display write is refused; the halves are registers of their own
	REG(0xc0002800) = 0x12345678;
	if (REG(0xc0002800) != 0)
		bad |= 128;
	HREG(0xc0002802) = 0xbeef;
	HREG(0xc0002800) = 1;
	HREG(0xc0002880) = 4;
	if (REG(0xc0002800) != 0xbeef0001)
		bad |= 256;
	for (u32 y = 0; y < 240; y++)
		for (u32 x = 0; x < 320; x++)
			HREG(0x03100000 + y * 640 + 2 * x) = (u16)(x * 0x0841u + y * 0x1003u);
	print(bad ? "Failed " : "Passed ");
	hex(bad);
	put('\n');
	for (;;)
		;
}
)";

} // anonymous namespace

// Each record boots the program: the verdict line on standard output, the
// refused display write in the log, the frame from RAM.
TEST(Gp2x, BootProgramOnEachRecord)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_ARM9_C, gp32_c_program(BOOT, 0x05000000));
	ASSERT_FALSE(code.empty());
	ASSERT_LT(code.size(), 0x8000u);
	for (const char *system : { "gp2x", "gp2x3", "gp2x4" })
	{
		SCOPED_TRACE(system);
		// the marker in the last word of the 0x600000-byte image: a file ending there
		sys_setup how;
		how.roms = { { "gp2xboot.img", code } };
		how.before = [](test_machine &tm) {
			uint8_t *image = memory_region_base(tm, "maincpu");
			const uint8_t marker[4] = { 0xa5, 0xa5, 0x5a, 0x5a };
			for (int i = 0; i < 4; i++)
				image[0x5ffffc + i] = marker[i];
		};
		testing::internal::CaptureStdout();
		sys_machine m(system, how);
		m.run_frames(10);
		const std::string out = testing::internal::GetCapturedStdout();
		EXPECT_EQ(out, "Passed 00000000\n");
		EXPECT_NE(m.log().find("GP2X LCDC: ERROR: write 12345678 to vid reg @ 0 mask ffffffff\n"), std::string::npos)
			<< m.log();
		const sys_picture want = sys_computed_picture(320, 240, [&](int x, int y) {
			const uint32_t v = memory_read_word_32le(m.program(), 0x03100000 + uint32_t(y * 640 + 2 * x));
			return 0xff000000u | ((v >> 11) & 0x1f) << 19 | ((v >> 5) & 0x3f) << 10 | (v & 0x1f) << 3;
		});
		EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	}
}

// The program as a user runs it: the serial port's text on standard output.
TEST(Gp2x, SerialPortPrintsToStandardOutput)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_ARM9_C, gp32_c_program(R"(
void irq(void) {}
void main(void)
{
	const char *s = "GP2X says hello\n";
	while (*s)
	{
		while (!(REG(0xc0001208) & 4))
			;
		REG(0xc0001210) = (u32)*s++;
	}
	for (;;)
		;
}
)",
	                                                                          0x05000000));
	ASSERT_FALSE(code.empty());
	temp_dir dir;
	std::string boot(code.begin(), code.end());
	boot.resize(0x5b264, '\0');
	ASSERT_TRUE(write_file(dir.path() + "/gp2x/gp2xboot.img", boot));
	ASSERT_TRUE(write_file(dir.path() + "/gp2x/gp2xkernel.img", std::string(0x9a899, '\0')));
	ASSERT_TRUE(write_file(dir.path() + "/gp2x/gp2xsound.wav", std::string(0x3a42c, '\0')));
	int status = -1;
	const std::string out =
		sys_drux(dir.path(), "gp2x -rompath . -video none -nosound -nothrottle -seconds_to_run 1", &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_NE(out.find("GP2X says hello\n"), std::string::npos) << out;
}
