// The Keytronic keyboard on a host of the test's own: the key matrix through
// P1 and the address-line strobes, the line outputs of external-data reads,
// and a firmware of ours (as31) that scans a column and clocks make and
// break codes out, decoded here from the clock and data lines.
#include "systest.h"

#include "drux/machine/kb_keytro.h"
#include "emu/cpu/mcs51/mcs51.h"
#include "emu/mconfig.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The host's view of the two lines.
struct line_log
{
	int clock = 0, data = 0;
	std::vector<int> bits;        // data at each falling clock edge
	std::vector<std::pair<int, int>> levels;   // (clock, data) after each clock call
} lines;

void clock_out(running_device *, int state)
{
	if (lines.clock && !state)
		lines.bits.push_back(lines.data);
	lines.clock = state;
	lines.levels.push_back({ lines.clock, lines.data });
}
void data_out(running_device *, int state) { lines.data = state; }

const kb_keytronic_interface host_lines = { DEVCB_LINE(clock_out), DEVCB_LINE(data_out) };

uint32_t host_update(running_device *, bitmap_t *, const rectangle *) { return 0; }

MCONFIG_START(kbhost_config)
	MCONFIG_KB_KEYTRONIC_ADD("keyboard", host_lines)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(64, 32)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 63, 0, 31)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_VIDEO_UPDATE(host_update)
MCONFIG_END

const game_driver driver_kbhost = { "src/drux/drivers/testsys", "0", "kbhost", "kbhost", "2024", "Test",
	                                kbhost_config, INPUT_PORTS_NAME(kb_keytronic_pc), nullptr, nullptr, nullptr, 0 };

// Scans column 30 row 0 (N at bit 0) and sends 31h when N goes down, B1h
// when it comes up: a 1 start bit, then bits 0-7, each on the data line with
// the clock high and taken on its fall.
const char *const scan_firmware = R"(
	.org 0
start:	mov sp,#0x40
	mov 0x30,#0
	mov dptr,#0x0300
	movx a,@dptr
scan:	mov p1,#0x30
	mov dptr,#0x0000
	movx @dptr,a
	mov dptr,#0x0100
	movx @dptr,a
	mov dptr,#0x0000
	movx @dptr,a
	mov p1,#0xff
	mov a,p1
	anl a,#0x01
	jz held
	mov a,0x30
	jz scan
	mov 0x30,#0
	mov a,#0xb1
	acall send
	sjmp scan
held:	mov a,0x30
	jnz scan
	mov 0x30,#1
	mov a,#0x31
	acall send
	sjmp scan
send:	mov r2,a
	setb c
	mov r3,#9
bit:	mov dph,#0x02
	jnc low
	mov dph,#0x03
low:	mov dpl,#0
	movx a,@dptr
	acall wait
	anl dph,#0x01
	movx a,@dptr
	acall wait
	mov a,r2
	rrc a
	mov r2,a
	djnz r3,bit
	mov dptr,#0x0300
	movx a,@dptr
	acall wait
	ret
wait:	mov r4,#50
w:	djnz r4,w
	ret
)";

// The bytes of whole 9-bit frames (start bit 1, bits 0-7), -1 for a bad start bit.
std::vector<int> frames(const std::vector<int> &bits)
{
	std::vector<int> bytes;
	for (size_t i = 0; i + 9 <= bits.size(); i += 9)
	{
		int byte = 0;
		for (int b = 0; b < 8; b++)
			byte |= bits[i + 1 + size_t(b)] << b;
		bytes.push_back(bits[i] == 1 ? byte : -1);
	}
	return bytes;
}

std::unique_ptr<sys_machine> boot_host(const std::string &firmware)
{
	lines = line_log();
	const std::vector<uint8_t> code = sys_assemble(ASM_AS31, firmware);
	if (code.empty())
		return nullptr;
	sys_setup how;
	how.files["kbhost/14166.bin"] = std::string(code.begin(), code.end()) + std::string(0x2000 - code.size(), '\0');
	return std::unique_ptr<sys_machine>(new sys_machine(&driver_kbhost, how));
}

address_space *keyboard_io(sys_machine &m)
{
	return device_get_space(device_find_subdevice(machine_find_device(m, "keyboard"), "kb_keytr"), ADDRESS_SPACE_IO);
}

// The column latched by a strobe of bit 8 or 9 with P1 at the column, read
// back through P1 at FF.
uint8_t strobe(address_space *io, uint8_t column, offs_t bit)
{
	memory_write_byte_8le(io, MCS51_IO_P1, column);
	memory_write_byte_8le(io, 0x0000, 0);
	memory_write_byte_8le(io, bit, 0);
	memory_write_byte_8le(io, MCS51_IO_P1, 0xff);
	return memory_read_byte_8le(io, MCS51_IO_P1);
}

TEST(Keytronic, MatrixStrobesAndLines)
{
	auto m = boot_host("done:\tsjmp done\n");
	ASSERT_NE(m, nullptr);
	address_space *io = keyboard_io(*m);
	m->press(ITEM_ID_BACKSPACE);
	m->press(ITEM_ID_N);
	m->run_frames(2);
	// column, strobe bit, value: keys held read 0, unused bits 1, bits without a key 0
	static const struct { uint8_t column; offs_t bit; uint8_t value; } cases[] = {
		{ 0x30, 0x100, 0xfe },   // N held
		{ 0x36, 0x100, 0xfe },   // Backspace held
		{ 0x36, 0x200, 0xff },   // no second row: every key up
		{ 0x37, 0x100, 0xfe },   // bit 0 from Backspace, the other bits their own
		{ 0x0b, 0x200, 0xff },   // the PC/XT switches
		{ 0x3b, 0x100, 0xff },
	};
	for (const auto &c : cases)
		EXPECT_EQ(strobe(io, c.column, c.bit), c.value) << std::hex << int(c.column) << " " << c.bit;
	m->press(ITEM_ID_BACKSPACE, false);
	m->run_frames(2);
	EXPECT_EQ(strobe(io, 0x37, 0x100), 0xff);

	// a strobe while bit 8 is already high, and a column outside the table, latch nothing
	strobe(io, 0x30, 0x100);
	memory_write_byte_8le(io, MCS51_IO_P1, 0x32);
	memory_write_byte_8le(io, 0x0100, 0);
	memory_write_byte_8le(io, MCS51_IO_P1, 0xff);
	EXPECT_EQ(memory_read_byte_8le(io, MCS51_IO_P1), 0xfe);
	EXPECT_EQ(strobe(io, 0x20, 0x100), 0xfe);

	// external-data reads drive both lines, data first
	EXPECT_EQ(memory_read_byte_8le(io, 0x0300), 0xff);
	EXPECT_EQ(lines.levels.back(), std::make_pair(1, 1));
	EXPECT_EQ(memory_read_byte_8le(io, 0x0000), 0xff);
	EXPECT_EQ(lines.levels.back(), std::make_pair(0, 0));
	// the computer's lines on P3: clock on bit 2, data inverted on bit 4
	running_device *kb = machine_find_device(*m, "keyboard");
	kb_keytronic_clock_w(kb, 1);
	kb_keytronic_data_w(kb, 0);
	EXPECT_EQ(memory_read_byte_8le(io, MCS51_IO_P3) & 0x14, 0x14);
	kb_keytronic_data_w(kb, 1);
	kb_keytronic_clock_w(kb, 0);
	EXPECT_EQ(memory_read_byte_8le(io, MCS51_IO_P3) & 0x14, 0x00);
}

TEST(Keytronic, FirmwareClocksMakeAndBreakCodesOut)
{
	auto m = boot_host(scan_firmware);
	ASSERT_NE(m, nullptr);
	m->run_frames(3);
	EXPECT_TRUE(lines.bits.empty()) << "nothing while no key is held";
	m->press(ITEM_ID_N);
	m->run_frames(3);
	m->press(ITEM_ID_N, false);
	m->run_frames(3);
	EXPECT_EQ(frames(lines.bits), (std::vector<int>{ 0x31, 0xb1 }));
	EXPECT_EQ(lines.bits.size(), 18u);
}

} // namespace
