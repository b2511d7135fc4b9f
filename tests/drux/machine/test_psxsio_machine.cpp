// The serial ports on the psu record: the pads the machine reset installs
// answer through the real address map, input ports and interrupt
// controller.
#include "psxprog.h"
#include "systest.h"

#include "drux/machine/psx.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Polls pad 0 as a program would, by memory accesses on the complete machine. Each of the five
// bytes is written, given time to shift and be acknowledged, then read back along with the
// interrupt status. Both interrupt flags are cleared before the next byte, so each entry in acks
// belongs to one byte.
constexpr offs_t SIO0_DATA = 0x1f801040, SIO0_STAT = 0x1f801044, SIO0_MODE = 0x1f801048, SIO0_CTRL = 0x1f80104a,
                 SIO0_BAUD = 0x1f80104e;
constexpr offs_t I_STAT = 0x1f801070, I_MASK = 0x1f801074;

std::vector<uint8_t> bios()
{
	static const std::vector<uint8_t> bytes = sys_assemble(ASM_MIPS1, psx_bios_source(), kPsxBios);
	return bytes;
}

TEST(PsxSioMachine, PadPollThroughThePorts)
{
	ASSERT_FALSE(bios().empty()) << "the BIOS stand-in did not assemble (binutils-mips-linux-gnu)";
	sys_setup how;
	how.roms = { { "ps-22a.bin", bios() } };
	sys_machine m("psu", how);
	// Buttons read 0 when pressed, so holding up turns the first button byte from 0xff into 0xef.
	m.press(ITEM_ID_UP);   // pad 0's up
	m.run_frames(2);
	address_space *s = m.program();

	memory_write_word_32le(s, SIO0_BAUD, 0x88);
	memory_write_word_32le(s, SIO0_MODE, 0x000d);
	memory_write_word_32le(s, SIO0_CTRL, 0x1001);   // transmit, DSR interrupt, pad 0
	memory_write_dword_32le(s, I_MASK, 0x0080);
	// Eight bits of 0x88 ticks, plus 20 microseconds for the acknowledge.
	const attotime byte_time = attotime_add(attotime_multiply(attotime_in_hz(PSX_TICK_HZ), 8 * 0x88),
	                                        attotime_make(0, 20 * (ATTOSECONDS_PER_SECOND / 1000000)));
	std::vector<uint32_t> got;
	std::vector<bool> acks;
	for (uint8_t byte : { 0x01, 0x42, 0x00, 0x00, 0x00 })
	{
		memory_write_byte_32le(s, SIO0_DATA, byte);
		m.run_for(byte_time);
		EXPECT_EQ(memory_read_word_32le(s, SIO0_STAT) & 0x0002, 0x0002);
		got.push_back(memory_read_byte_32le(s, SIO0_DATA));
		acks.push_back((memory_read_dword_32le(s, I_STAT) & 0x0080) != 0);
		// Writing 0 to a bit here clears it and writing 1 leaves it, so only bit 7 goes.
		memory_write_dword_32le(s, I_STAT, ~0x0080u);
		// The same control as before plus bit 4, which clears the port's own interrupt flag.
		memory_write_word_32le(s, SIO0_CTRL, 0x1011);
	}
	EXPECT_EQ(got, (std::vector<uint32_t>{ 0xff, 0x41, 0x5a, 0xef, 0xff }));
	EXPECT_EQ(acks, (std::vector<bool>{ true, true, true, true, false }));
}

} // namespace
