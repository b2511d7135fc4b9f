// The SGCPU: an EPROM of ours (TMS9900 code from the test emitter) drives
// the page mapper and the cartridge ROM banks of the internal DSR card;
// the record boots through the system runner.
#include "systest.h"
#include "ti99evpcpic.h"
#include "ti99sgcpu.h"
#include "../../emu/cpu/tms9900/tms99listing.h"

#include "emu/cpu/tms9900/tms9900.h"
#include "emu/inptport.h"
#include "emu/driver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace ti99sgcpu;

uint16_t peek16(sys_machine &m, offs_t a) { return memory_read_word_16be(m.program(), a); }

// A word of the 1 MiB mapped memory (region "maincpu" from 0x10700, host order).
uint16_t xram(sys_machine &m, uint32_t offset)
{
	return reinterpret_cast<const uint16_t *>(memory_region_base(m, "maincpu") + 0x10700)[offset >> 1];
}

sys_setup sgcpu_setup()
{
	sys_setup how;
	how.roms = sgcpu_roms();
	return how;
}

TEST(Ti99_4p, ProgramEncodingsMatchTheDisassembler)
{
	emitter e = sgcpu_program();
	tms99_expect_listing_matches(e, e.bytes(), TMS99XX_MODEL_TMS9900);
}

// The SGCPU has the 4A's keyboard, joysticks and alpha lock: every field of
// "KEY0"-"KEY3" and "ALPHA" as the 4A family has it.
TEST(Ti99_4p, KeyboardPortsAreTheFourAsOnes)
{
	auto fields = [](const char *system) {
		const game_driver *driver = driver_find_by_name(system);
		EXPECT_NE(driver, nullptr) << system;
		tagged_list<input_port_config> ports;
		char errors[1024] = "";
		std::vector<std::string> out;
		if (driver == nullptr)
			return out;
		input_port_list_init(ports, driver->ipt, errors, sizeof(errors));
		EXPECT_STREQ(errors, "") << system;
		for (const input_port_config *port = ports.head; port != nullptr; port = port->next)
			if (std::strncmp(port->tag, "KEY", 3) == 0 || std::strcmp(port->tag, "ALPHA") == 0)
				for (const input_field_config *f = port->fieldlist; f != nullptr; f = f->next)
					out.push_back(std::string(port->tag) + " " + std::to_string(f->mask) + " " + std::to_string(f->type) +
					              " " + (f->name != nullptr ? f->name : "") + " " + std::to_string(f->chars[0]));
		return out;
	};
	const std::vector<std::string> four_a = fields("ti99_4a");
	ASSERT_GT(four_a.size(), 40u);
	EXPECT_EQ(fields("ti99_4p"), four_a);
}

TEST(Ti99_4p, MapperAndCartridgeRomBanks)
{
	sys_machine m("ti99_4p", sgcpu_setup());
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	// unmapped, the CPU's own offsets of the mapped memory
	EXPECT_EQ(xram(m, 0x2000), 0x1111);
	EXPECT_EQ(xram(m, 0xfffe), 0x3333);
	// mapped: register 2 = 0xFF sends 0x2000 to the last 4 KiB; registers
	// 4-9 leave 0xA000 where it was
	EXPECT_EQ(xram(m, 0xff000), 0x4444);
	EXPECT_EQ(xram(m, 0xa000), 0x5555);
	EXPECT_EQ(peek16(m, RESULTS), 0xff00);
	for (uint32_t page : { 4u, 5u, 9u, 0x40u })
		EXPECT_NE(xram(m, page * 0x1000), 0x5555) << page;
	// unmapped again, 0x2000 shows its first word
	EXPECT_EQ(peek16(m, RESULTS + 2), 0x1111);
	// cartridge ROM mode: 0x6002 selects region 0xE000, 0x6000 0x6000 again
	EXPECT_EQ(peek16(m, RESULTS + 4), BANK0_WORD);
	EXPECT_EQ(peek16(m, RESULTS + 6), BANK1_WORD);
	EXPECT_EQ(peek16(m, RESULTS + 8), BANK0_WORD);
	// 0x0000 shows the EPROM's 0x4000, the internal DSR card its 0xC000
	EXPECT_EQ(peek16(m, 0x0000), 0x8300);
	sys_out(m, 0x0f00 >> 1, 1);
	EXPECT_EQ(peek16(m, 0x4000), DSR_WORD);
	sys_out(m, 0x0f00 >> 1, 0);
	EXPECT_EQ(peek16(m, 0x4000), 0);
}

// A reset points the banks back at the identity layout and clears the
// mapper's registers; the memory keeps its contents.
TEST(Ti99_4p, ResetRestoresTheIdentityLayout)
{
	sys_machine m("ti99_4p", sgcpu_setup());
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	sys_out(m, 0x1e00 >> 1, 1);
	memory_write_word_16be(m.program(), 0x4004, 0x1200);
	sys_out(m, (0x1e00 >> 1) + 1, 1);
	memory_write_word_16be(m.program(), 0x2000, 0x7777);
	EXPECT_EQ(xram(m, 0x12000), 0x7777);
	m.harness().reset();
	EXPECT_EQ(peek16(m, 0x4004), 0);   // no card mapped
	sys_out(m, 0x1e00 >> 1, 1);
	EXPECT_EQ(peek16(m, 0x4004), 0x0200);
	memory_write_word_16be(m.program(), 0x2000, 0x8888);
	EXPECT_EQ(xram(m, 0x2000), 0x8888);
	EXPECT_EQ(xram(m, 0x12000), 0x7777);
	// the cartridge space is the HSGPL's again
	EXPECT_NE(peek16(m, 0x6000), BANK0_WORD);
}

// The routine behind a byte address of the program space.
std::string handler_at(sys_machine &m, int direction, offs_t address)
{
	return sys_handler_name(m, direction, address);
}

// A reset with speech turned off takes the speech chip off 9000-97FF again.
TEST(Ti99_4p, ResetWithoutSpeechPutsTheNopHandlersBack)
{
	sys_machine m("ti99_4p", sgcpu_setup());
	const struct { uint32_t speech; const char *read, *write; } steps[] = {
		{ 1, "ti99_rspeech_r", "ti99_wspeech_w" },
		{ 0, "ti99_nop_8_r", "ti99_nop_8_w" },
		{ 1, "ti99_rspeech_r", "ti99_wspeech_w" },
	};
	for (const auto &s : steps)
	{
		ASSERT_TRUE(sys_set_field(m, "SPEECH", 1, s.speech));
		m.harness().reset();
		EXPECT_EQ(handler_at(m, 0, 0x9000), s.read) << s.speech;
		EXPECT_EQ(handler_at(m, 1, 0x9400), s.write) << s.speech;
	}
}

// The EVPC test program as the SGCPU's system ROM: it reaches the V9938 only
// through the console's VDP ports, takes its frame interrupt over the
// TMS9901 and draws the same picture as on the 4A with EVPC.
sys_setup sgcpu_evpc_setup()
{
	sys_setup how;
	how.roms = sgcpu_roms(ti99evpc::evpc_rom());
	return how;
}

TEST(Ti99_4p, V9938ThroughTheVdpPorts)
{
	sys_machine m("ti99_4p", sgcpu_evpc_setup());
	ASSERT_TRUE(sys_run_to_status(m, ti99evpc::STATUS));
	EXPECT_EQ(sys_picture_difference(sys_frame(m), ti99evpc::evpc_picture()), "");
	// 263 scan lines a frame against the chip's 262
	const int before = peek16(m, ti99evpc::FRAMES);
	m.run_frames(262);
	EXPECT_NEAR(peek16(m, ti99evpc::FRAMES) - before, 263, 1);
	// the fill carried the address into R#14; R#14 = 0 and a read set-up at
	// 0x0100, then the data port
	for (uint8_t b : { 0x00, 0x8e, 0x00, 0x01 })
		memory_write_byte_16be(m.program(), 0x8c02, b);
	for (uint32_t a = 0x100; a < 0x104; a++)
		EXPECT_EQ(memory_read_byte_16be(m.program(), 0x8800), ti99evpc::evpc_vram_byte(a)) << a;
	// R#14 = 1 reads the bytes 16 KiB further
	for (uint8_t b : { 0x01, 0x8e, 0x00, 0x01 })
		memory_write_byte_16be(m.program(), 0x8c02, b);
	EXPECT_EQ(memory_read_byte_16be(m.program(), 0x8800), ti99evpc::evpc_vram_byte(0x4100));
}

TEST(Ti99_4p, FinalPictureFromTheSystemRunner)
{
	temp_dir dir;
	for (const auto &rom : sgcpu_evpc_setup().roms)
		ASSERT_TRUE(dir.write("ti99_4p/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "ti99_4p -rompath . -status 8370 -limit 5 -png final.png"));
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/final.png"), ti99evpc::evpc_picture()), "");
}

TEST(Ti99_4p, BootsThroughTheSystemRunner)
{
	temp_dir dir;
	for (const auto &rom : sgcpu_roms())
		ASSERT_TRUE(dir.write("ti99_4p/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "ti99_4p -rompath . -status 8370 -limit 5"));
}


// The box's card devices, and the IDE card at CRU base 0x1000 through the
// 16-bit box: the clock's extended RAM and the card's RAM.
TEST(Ti99_4p, IdeCardInTheBox)
{
	sys_machine m("ti99_4p", sgcpu_setup());
	for (const char *tag : { "wd179x", "smc92x4", "floppy0", "floppy3", "mfmhd0", "mfmhd2", "idehd0", "ide",
	                         "ide_rtc", "smartmedia" })
		EXPECT_NE(machine_find_device(m, tag), nullptr) << tag;
	ASSERT_TRUE(sys_set_field(m, "HDCTRL", 0x03, 1));
	machine_schedule_soft_reset(m);
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	sys_out(m, 0x1000 >> 1, 1);
	memory_write_byte_16be(m.program(), 0x4005, 0x77);
	memory_write_word_16be(m.program(), 0x5010, 0x3c4d);
	EXPECT_EQ(memory_read_byte_16be(m.program(), 0x4005), 0x77);
	EXPECT_EQ(peek16(m, 0x5010), 0x3c4d);
	sys_out(m, 0x1000 >> 1, 0);
	EXPECT_EQ(peek16(m, 0x5010), 0);
}

} // namespace
