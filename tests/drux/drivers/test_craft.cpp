// The Craft board on an AVR program of ours (avra): the register file's
// SPI, timer-1 and port writes and reads log what they recognise, in order,
// each line after the program counter; a read the board does not know gives 0.
#include "craftrom.h"
#include "systest.h"

#include "emu/memory.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The log's lines without their program-counter prefix ("%08x: ").
std::vector<std::string> craft_lines(const std::string &log)
{
	std::vector<std::string> lines;
	std::istringstream in(log);
	std::string line;
	while (std::getline(in, line))
		if (line.size() > 10 && line[8] == ':' && line.find_first_not_of("0123456789abcdef") == 8)
			lines.push_back(line.substr(10));
	return lines;
}

TEST(Craft, RegisterFileLogsTheRecognisedWrites)
{
	sys_setup how;
	how.roms = { { "craft.bin", sys_assemble(ASM_AVRA, craft_source()) } };
	sys_machine m("craft", how);
	m.run_frames(2);
	address_space *data = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	ASSERT_EQ(memory_read_byte_8le(data, 0x101), 0x5a) << "the program did not finish";
	EXPECT_EQ(memory_read_byte_8le(data, 0x100), 0x00) << "DDRB's read";
	const std::vector<std::string> want = {
		"avr8_enable_spi: TODO",
		"avr8_disable_spi: TODO",
		"avr8_spi_update_clock_rate: TODO; New clock rate should be f/128",
		"avr8_spi_update_clock_rate: TODO; New clock rate should be f/64",
		"avr8_update_ocr1: TODO: new OCR1A = 0034",
		"avr8_update_ocr1: TODO: new OCR1A = 1234",
		"avr8_interrupt_update: TODO; source interrupt is 1",
		"avr8_interrupt_update: TODO; source interrupt is 2",
		"avr8_interrupt_update: TODO; source interrupt is 3",
		"avr8_interrupt_update: TODO; source interrupt is 4",
		"avr8_update_timer1_compare_mode: TODO; OCR1A disconnected, normal port operation",
		"avr8_update_timer1_waveform_gen_mode: TODO; WGM1 is 0",
		"avr8_change_port: DDRB lines 05 changed",
		"AVR8: Unrecognized register read: 24",
		"AVR8: Unrecognized register write: 84 = 99",
	};
	EXPECT_EQ(craft_lines(m.log()), want) << m.log();
}

} // namespace
