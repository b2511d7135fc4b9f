// test_hp48.cpp - the HP48 family on a ROM of our own (hp48rom.h): the
// memory controller's configuration protocol and windows, the G-series ROM
// switch and bank switcher, memory cards, the I/O registers, keyboard
// interrupts, annunciators, the LCD's three-frame persistence, the serial
// port with the Kermit host, and the save state.
#include "hp48rom.h"
#include "systest.h"

#include "drux/drivers/hp48.h"
#include "drux/image.h"
#include "emu/cpu/saturn/saturndasm.h"
#include "emu/emupal.h"
#include "emu/output.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// ROM bytes for the G-series switch: nibbles 40004 and C0004.
constexpr size_t LOW_HALF_BYTE = 0x20002, HIGH_HALF_BYTE = 0x60002;

sys_setup hp48_setup(const char *rom, size_t size, std::vector<sys_setup::medium> media = {}, bool busy = false)
{
	sys_setup how;
	std::vector<uint8_t> bytes = hp48_boot(busy).rom(size);
	if (size > HIGH_HALF_BYTE)
	{
		bytes[LOW_HALF_BYTE] = 0x21;
		bytes[HIGH_HALF_BYTE] = 0x43;
	}
	how.roms[rom] = bytes;
	how.media = std::move(media);
	return how;
}

sys_setup gx_setup(std::vector<sys_setup::medium> media = {}) { return hp48_setup("gxrom-r", 0x80000, std::move(media)); }

uint8_t peek(sys_machine &m, uint32_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, uint32_t a, uint8_t v) { memory_write_byte_8le(m.program(), a, v); }

// n nibbles from a, the first the least significant
uint32_t peek_n(sys_machine &m, uint32_t a, int n)
{
	uint32_t v = 0;
	for (int i = n - 1; i >= 0; i--)
		v = (v << 4) | peek(m, a + uint32_t(i));
	return v;
}

uint32_t interrupts(sys_machine &m) { return peek_n(m, HP48_COUNT, 5); }

// the next module in the chain: mask, then base
void configure(sys_machine &m, uint32_t mask, uint32_t base)
{
	hp48_mem_config(m.cpu(), int(mask));
	hp48_mem_config(m.cpu(), int(base));
}

std::string card(size_t size)
{
	std::string bytes(size, '\0');
	for (size_t j = 0; j < size; j++)
		bytes[j] = char((j * 13 + (j >> 16)) & 0xff);
	return bytes;
}

TEST(Hp48Program, EncodingsMatchTheDisassembler)
{
	const saturn_program p = hp48_boot(true);
	for (const saturn_line &l : p.lines())
	{
		SCOPED_TRACE(l.text);
		uint8_t nibbles[24] = {};
		for (size_t k = 0; k < l.nibbles.size(); k++)
			nibbles[k] = l.nibbles[k];
		char text[DASM_BUFFER_SIZE];
		const uint32_t length = saturn_dasm(nullptr, text, l.at, nibbles, nibbles, 0) & DASM_LENGTH_MASK;
		EXPECT_EQ(std::string(text), l.text) << std::hex << l.at;
		EXPECT_EQ(length, l.nibbles.size()) << l.text;
	}
}

TEST(Hp48Memory, BootConfiguresTheIoBlockAndRam)
{
	sys_machine m("hp48gx", gx_setup());
	m.run_frames(2);
	EXPECT_EQ(peek_n(m, HP48_IDS, 5), 0x00019u) << "the I/O block in state 1 after the reset";
	EXPECT_EQ(peek_n(m, HP48_IDS + 5, 5), 0x00005u) << "CE1 in state 0, no mask yet";
	EXPECT_EQ(hp48_io_addr, HP48_IO);
	EXPECT_EQ(hp48_modules[HP48_NCE2].mask, 0xc0000u);
	EXPECT_EQ(hp48_modules[HP48_NCE2].base, HP48_RAM);
	EXPECT_EQ(peek(m, HP48_IO + 0x00), 8) << "the I/O block answers at its base";

	// unconfiguring the I/O block keeps its mask: one configure maps it again
	hp48_mem_unconfig(m.cpu(), int(HP48_IO));
	EXPECT_EQ(hp48_io_addr, 0x100000u);
	EXPECT_EQ(hp48_modules[HP48_HDW].state, HP48_MODULE_MASK_CONFIGURED);
	EXPECT_EQ(uint32_t(hp48_mem_id(m.cpu())), 0x00119u);
	hp48_mem_config(m.cpu(), 0x00140);
	EXPECT_EQ(hp48_io_addr, 0x00140u);

	// a module in state 0 reports its old mask
	hp48_mem_unconfig(m.cpu(), int(HP48_RAM));
	EXPECT_EQ(uint32_t(hp48_mem_id(m.cpu())), 0xc0003u);

	// a 0x80000-nibble window over 0x40000 nibbles of RAM repeats it
	configure(m, 0x80000, 0x80000);
	poke(m, HP48_RAM + 0x1234, 0xa);
	EXPECT_EQ(peek(m, HP48_RAM + 0x40000 + 0x1234), 0xa);
	poke(m, HP48_RAM + 0x7fffe, 0x6);
	EXPECT_EQ(peek(m, HP48_RAM + 0x3fffe), 0x6);

	// a mask that is no power-of-two window is refused
	hp48_mem_unconfig(m.cpu(), int(HP48_RAM));
	configure(m, 0xa0000, 0x80000);
	EXPECT_NE(m.log().find("hp48_apply_modules: invalid mask a0000 for module NCE2 (RAM)"), std::string::npos);
}

TEST(Hp48Memory, GSeriesSwitchSelectsTheRomSize)
{
	sys_machine m("hp48gx", gx_setup());
	m.run_frames(1);
	EXPECT_EQ(peek(m, 0xc0004), 0x1) << "bit 3 clear: 0x80000 nibbles, the low half repeated";
	EXPECT_EQ(peek(m, 0xc0005), 0x2);
	poke(m, HP48_IO + 0x29, 0x8);
	EXPECT_EQ(peek(m, 0xc0004), 0x3) << "bit 3 set: the whole 0x100000-nibble ROM";
	EXPECT_EQ(peek(m, 0xc0005), 0x4);
	EXPECT_EQ(peek(m, 0x40004), 0x1);
	poke(m, HP48_IO + 0x29, 0x0);
	EXPECT_EQ(peek(m, 0xc0004), 0x1);
}

TEST(Hp48Cards, SizesThePortTakes)
{
	struct size_case
	{
		const char *port;
		size_t size;
		bool loads;
	};
	for (const size_case &c : { size_case{ "port1", 64 * 1024, true }, size_case{ "port1", 128 * 1024, true },
	                            size_case{ "port1", 0, true }, size_case{ "port1", 96 * 1024, false },
	                            size_case{ "port1", 16 * 1024, false }, size_case{ "port1", 256 * 1024, false },
	                            size_case{ "port1", 1, false } })
	{
		SCOPED_TRACE(std::to_string(c.size));
		if (c.loads)
		{
			sys_machine m("hp48gx", gx_setup({ { c.port, "c.crd", card(c.size) } }));
			EXPECT_EQ(hp48_port_size[0], c.size != 0 ? c.size : 128 * 1024);
			continue;
		}
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("hp48gx", gx_setup({ { c.port, "c.crd", card(c.size) } })), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find("hp48: image size for port1 should be a power of two between 32768 and 131072"),
		          std::string::npos)
		    << printed;
	}
}

// A card named at start-up is loaded before the machine starts: it must
// still be there once the firmware maps its port.
TEST(Hp48Cards, StartUpCardSurvivesMachineStart)
{
	const std::string bytes = card(64 * 1024);
	sys_machine m("hp48gx", gx_setup({ { "port1", "c.crd", bytes } }));
	m.run_frames(1);
	configure(m, 0xff000, 0xf0000);   // CE1: the bank switcher
	configure(m, 0xe0000, 0xc0000);   // CE2: card port 1, 0x20000 nibbles
	EXPECT_EQ(hp48_modules[HP48_CE2].off_mask, 0x1ffffu);
	for (uint32_t j : { 0u, 1u, 0x1234u, 0xffffu })
	{
		EXPECT_EQ(peek(m, 0xc0000 + 2 * j), uint8_t(bytes[j]) & 0xf) << j;
		EXPECT_EQ(peek(m, 0xc0000 + 2 * j + 1), uint8_t(bytes[j]) >> 4) << j;
	}
	EXPECT_EQ(peek(m, HP48_IO + 0x0f), 0x2 | 0x8) << "port 1 present and writable";
	// the card takes writes and goes back to its file, packed, at the exit
	poke(m, 0xc0000, 0x9);
	poke(m, 0xc0001, 0xc);
	m.exit();
	const std::string saved = m.scratch().read("c.crd");
	ASSERT_EQ(saved.size(), bytes.size());
	EXPECT_EQ(uint8_t(saved[0]), 0xc9);
	EXPECT_EQ(saved.substr(1), bytes.substr(1));
}

// A 4 MB card in GX port 2: a 0x40000-nibble window, its banks chosen by
// reads of the bank switcher; after the unload nothing reaches its buffer.
TEST(Hp48Cards, BankSwitchedPort2AndItsUnload)
{
	const std::string bytes = card(4 * 1024 * 1024);
	sys_machine m("hp48gx", gx_setup({ { "port2", "big.crd", bytes } }));
	m.run_frames(1);
	EXPECT_EQ(hp48_modules[HP48_NCE3].off_mask, 0x3ffffu);
	EXPECT_EQ(peek(m, HP48_IO + 0x0f), 0x1 | 0x4) << "port 2 present and writable";
	configure(m, 0xff000, 0xf0000);   // CE1: the bank switcher
	configure(m, 0xff000, 0xf1000);   // CE2: port 1, empty
	configure(m, 0xc0000, 0x40000);   // NCE3: port 2
	EXPECT_EQ(peek(m, 0x40004), 0x1) << "no bank selected: NCE3 stays off";
	EXPECT_EQ(peek(m, 0xf0042), 0) << "the bank switcher reads 0";
	EXPECT_EQ(hp48_bank_switch, 0x42u);
	// bank 0x42: (0x42 << 16) mod 4 MB = nibble 0x20000, card byte 0x10000
	EXPECT_EQ(peek(m, 0x40000), uint8_t(bytes[0x10000]) & 0xf);
	EXPECT_EQ(peek(m, 0x40001), uint8_t(bytes[0x10000]) >> 4);
	EXPECT_EQ(peek(m, 0x40002), uint8_t(bytes[0x10001]) & 0xf);

	image_unload(machine_find_device(m, "port2"));
	EXPECT_EQ(hp48_port_size[1], 0u);
	EXPECT_EQ(peek(m, HP48_IO + 0x0f), 0) << "no card detected after the unload";
	EXPECT_EQ(peek(m, 0xf0044), 0);   // a new bank: the mapping runs again
	EXPECT_EQ(hp48_modules[HP48_NCE3].data, nullptr);
	EXPECT_EQ(peek(m, 0x40000), 0) << "the card's window no longer reads its buffer";
	poke(m, 0x40000, 0x5);
	EXPECT_EQ(peek(m, 0x40000), 0);
}

TEST(Hp48Io, RegistersInterruptsAndKeyboard)
{
	sys_machine m("hp48gx", gx_setup());
	m.run_frames(1);
	ASSERT_EQ(interrupts(m), 0u);

	// 1 to nibble 0E pulses the interrupt and reads back without bit 0
	poke(m, HP48_IO + 0x0e, 0x3);
	m.run_cycles(200);
	EXPECT_EQ(interrupts(m), 1u);
	EXPECT_EQ(peek(m, HP48_IO + 0x0e), 0x2);

	// 13 clears the receive error and stores nothing
	poke(m, HP48_IO + 0x11, 0x7);
	poke(m, HP48_IO + 0x13, 0xf);
	EXPECT_EQ(peek(m, HP48_IO + 0x11), 0x3);
	EXPECT_EQ(peek(m, HP48_IO + 0x13), 0x0);

	// the battery reads only with bit 3 of nibble 09
	ASSERT_TRUE(sys_set_field(m, "BATTERY", 0x3, 1));
	EXPECT_EQ(peek(m, HP48_IO + 0x08), 0);
	poke(m, HP48_IO + 0x09, 0x8);
	EXPECT_EQ(peek(m, HP48_IO + 0x08), 2);
	ASSERT_TRUE(sys_set_field(m, "BATTERY", 0x3, 2));
	EXPECT_EQ(peek(m, HP48_IO + 0x08), 3);

	// a held key interrupts once, then again only after RSI
	m.press(ITEM_ID_SPACE);
	m.run_frames(4);
	EXPECT_EQ(interrupts(m), 2u);
	EXPECT_EQ(hp48_io[0x19] & 8, 8);
	EXPECT_EQ(hp48_reg_in(m.cpu()), 0x2);
	hp48_rsi(m.cpu());
	m.run_frames(2);
	EXPECT_EQ(interrupts(m), 3u);
	m.press(ITEM_ID_SPACE, false);
	m.run_frames(2);
	EXPECT_EQ(interrupts(m), 3u);

	// ON interrupts at every millisecond scan while held
	m.press(ITEM_ID_ESC);
	m.run_frames(1);
	m.run_for(attotime_make(0, 50 * (ATTOSECONDS_PER_SECOND / 1000)));
	const uint32_t n = interrupts(m) - 3;
	EXPECT_GE(n, 49u);
	EXPECT_LE(n, 68u);
	m.press(ITEM_ID_ESC, false);
}

TEST(Hp48Io, TimersAndCrc)
{
	sys_machine m("hp48gx", gx_setup());
	m.run_frames(1);
	// timer 2 (8192 Hz) running out raises the non-maskable interrupt
	hp48_timer2 = 3;
	poke(m, HP48_IO + 0x2f, 0x3);
	m.run_frames(1);
	EXPECT_EQ(interrupts(m), 1u);
	EXPECT_EQ(peek(m, HP48_IO + 0x2f), 0xb);
	EXPECT_EQ(peek(m, HP48_IO + 0x18) & 4, 4);
	EXPECT_EQ(peek_n(m, HP48_IO + 0x38, 8), hp48_timer2);
	// timer 1 (16 Hz) from 1: the second tick wraps it and wakes the CPU only
	poke(m, HP48_IO + 0x37, 1);
	poke(m, HP48_IO + 0x2e, 0x4);
	poke(m, HP48_IO + 0x2f, 0x1);
	m.run_frames(9);
	EXPECT_EQ(peek(m, HP48_IO + 0x2e), 0xc);
	EXPECT_EQ(interrupts(m), 1u);
	poke(m, HP48_IO + 0x2f, 0);

	// the CRC unit: CRC-16/KERMIT of the nibbles, low nibble first; reads
	// of the I/O block leave it alone
	for (uint32_t a = 4; a < 8; a++)
		poke(m, HP48_IO + a, 0);
	for (char c : std::string("123456789"))
	{
		hp48_mem_crc(m.cpu(), int(HP48_RAM), c & 0xf);
		hp48_mem_crc(m.cpu(), int(HP48_IO + 0x3f), 0x5);
		hp48_mem_crc(m.cpu(), int(HP48_RAM), (c >> 4) & 0xf);
	}
	EXPECT_EQ(peek_n(m, HP48_IO + 0x04, 4), 0x2189u);
}

TEST(Hp48Io, AnnunciatorsFollowTheirBits)
{
	sys_machine m("hp48gx", gx_setup());
	m.run_frames(1);
	struct annunciator_case
	{
		uint8_t bits;   // nibble 0C << 4 | nibble 0B
		int lshift, rshift, alpha, alert, busy, transmit;
	};
	for (const annunciator_case &c : { annunciator_case{ 0x81, 1, 0, 0, 0, 0, 0 }, annunciator_case{ 0x01, 0, 0, 0, 0, 0, 0 },
	                                   annunciator_case{ 0x8e, 0, 1, 1, 1, 0, 0 }, annunciator_case{ 0x90, 0, 0, 0, 0, 1, 0 },
	                                   annunciator_case{ 0xa0, 0, 0, 0, 0, 0, 0 }, annunciator_case{ 0xb0, 0, 0, 0, 0, 1, 1 },
	                                   annunciator_case{ 0x3f, 0, 0, 0, 0, 0, 0 } })
	{
		SCOPED_TRACE(int(c.bits));
		poke(m, HP48_IO + 0x0b, c.bits & 0xf);
		poke(m, HP48_IO + 0x0c, c.bits >> 4);
		EXPECT_EQ(output_read_value("lshift0"), c.lshift);
		EXPECT_EQ(output_read_value("rshift0"), c.rshift);
		EXPECT_EQ(output_read_value("alpha0"), c.alpha);
		EXPECT_EQ(output_read_value("alert0"), c.alert);
		EXPECT_EQ(output_read_value("busy0"), c.busy);
		EXPECT_EQ(output_read_value("transmit0"), c.transmit);
	}
}

// The pattern of the boot program: line 0 even pixels, line 2 the first 64,
// each at the level given.
sys_picture pattern(sys_machine &m, int line0, int line2)
{
	return sys_computed_picture(131, 64, [&](int x, int y) -> uint32_t {
		int level = 0;
		if (y == 0 && x < 64 && !(x & 1))
			level = line0;
		if (y == 2 && x < 64)
			level = line2;
		return palette_get_entry_color(m->palette, uint32_t(level)) & 0xffffff;
	});
}

TEST(Hp48Video, ThreeFramePersistenceAndContrast)
{
	sys_machine m("hp48gx", gx_setup());
	EXPECT_EQ(palette_get_entry_color(m->palette, 0) & 0xffffff, 0x88936du);
	EXPECT_EQ(palette_get_entry_color(m->palette, 255) & 0xffffff, 0x000040u);
	m.run_frames(6);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), pattern(m, 255, 255)), "");

	// line 2 cleared: it fades over three frames
	for (uint32_t i = 0; i < 16; i++)
		poke(m, HP48_LCD + 68 + i, 0);
	for (int level : { 170, 85, 0 })
	{
		m.run_frames(1);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), pattern(m, 255, level)), "") << level;
	}

	// contrast 0: a pixel set in all three frames gives (2 + 2 + 2) x 255 / 99
	poke(m, HP48_IO + 0x01, 0);
	poke(m, HP48_IO + 0x02, 0);
	m.run_frames(4);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), pattern(m, 15, 0)), "");

	// a line count of 1 is 63 lines; nibble 28 reads the lines left
	poke(m, HP48_IO + 0x28, 1);
	EXPECT_LE(peek(m, HP48_IO + 0x28) | (peek(m, HP48_IO + 0x29) << 4), 63);

	// blanked: pen 0 everywhere
	poke(m, HP48_IO + 0x03, 0x8);
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), pattern(m, 0, 0)), "");
}

TEST(Hp48Serial, BytesToAndFromTheKermitHost)
{
	sys_machine m("hp48gx", gx_setup({ { "kermit", "send.txt", "hello" } }));
	m.run_frames(1);
	const attotime ms = attotime_make(0, ATTOSECONDS_PER_SECOND / 1000);
	// an 'N' for packet 0 asks the host to send: SOH, LEN 3, SEQ 0, 'N',
	// the check, the end of line
	for (uint8_t byte : { 0x01, 0x23, 0x20, 0x4e, 0x33, 0x0d })
	{
		poke(m, HP48_IO + 0x16, byte & 0xf);
		poke(m, HP48_IO + 0x17, byte >> 4);
		EXPECT_EQ(peek(m, HP48_IO + 0x12) & 3, 3) << "sending";
		m.run_for(ms);
		EXPECT_EQ(peek(m, HP48_IO + 0x12) & 3, 0) << "sent";
	}
	// the host answers with a Send-Init packet, one byte per byte taken
	std::string got;
	for (int i = 0; i < 4; i++)
	{
		EXPECT_EQ(peek(m, HP48_IO + 0x11) & 1, 1) << "a byte waits";
		const uint8_t low = peek(m, HP48_IO + 0x14);
		got += char(low | (peek(m, HP48_IO + 0x15) << 4));
		EXPECT_EQ(peek(m, HP48_IO + 0x11) & 1, 0) << "taken";
		m.run_for(ms);
	}
	EXPECT_EQ(got, std::string("\x01- S"));
}

// A program that writes a byte to the transmitter over and over without
// waiting: one byte is in flight at a time, the transmitter stays busy, and
// no temporary timer holds up a save.
TEST(Hp48Serial, ALoopOfSendsKeepsOneByteInFlight)
{
	saturn_program p;
	p.goto_(0x20);
	p.org(0x20);
	p.c_id();
	p.a_eq_c_a();
	p.lc(HP48_IO, 5);
	p.config();
	p.d0(HP48_IO + 0x16);
	p.lc(0x41, 2);
	const uint32_t loop = p.here();
	p.dat0_c_n(2);   // 16 then 17: the byte goes
	p.goto_(loop);
	sys_setup how;
	how.roms["gxrom-r"] = p.rom(0x80000);
	sys_machine m("hp48gx", how);
	m.run_frames(3);
	EXPECT_EQ(peek(m, HP48_IO + 0x12) & 3, 3) << "sending";
	EXPECT_EQ(timer_count_anonymous(m), 0);
	expect_state_round_trip(m, 2);
}

TEST(Hp48State, RoundTripAndMappingAfterALoad)
{
	sys_machine m("hp48gx", hp48_setup("gxrom-r", 0x80000, {}, true));
	m.run_frames(2);
	const uint32_t count = peek_n(m, HP48_BUSY, 5);
	m.run_frames(1);
	EXPECT_NE(peek_n(m, HP48_BUSY, 5), count) << "the busy loop counts in RAM";
	const auto memory = [&]() {
		std::vector<uint8_t> out;
		for (uint32_t a = HP48_RAM; a < HP48_RAM + 0x400; a++)
			out.push_back(peek(m, a));
		for (const hp48_module &mod : hp48_modules)
			for (uint32_t v : { uint32_t(mod.state), mod.base, mod.mask })
				for (int i = 0; i < 4; i++)
					out.push_back(uint8_t(v >> (8 * i)));
		out.push_back(uint8_t(hp48_io_addr >> 8));
		return out;
	};
	expect_state_round_trip(m, 100, memory);

	ASSERT_TRUE(save_state(m, "map.sta"));
	hp48_mem_unconfig(m.cpu(), int(HP48_IO));
	hp48_mem_unconfig(m.cpu(), int(HP48_RAM));
	EXPECT_EQ(hp48_io_addr, 0x100000u);
	ASSERT_TRUE(load_state(m, "map.sta"));
	EXPECT_EQ(hp48_io_addr, HP48_IO) << "the mapping runs again after the load";
	EXPECT_EQ(hp48_modules[HP48_NCE2].state, HP48_MODULE_CONFIGURED);
	EXPECT_EQ(peek_n(m, HP48_IDS, 5), 0x00019u);
}

TEST(Hp48Family, EveryRecordBootsItsConfiguration)
{
	struct record_case
	{
		const char *name, *rom;
		size_t size;
		int model;
		uint32_t ram;
		bool ports;
	};
	for (const record_case &c : { record_case{ "hp48sx", "sxrom-j", 0x40000, HP48_SX, 0x10000, true },
	                              record_case{ "hp48s", "sxrom-j", 0x40000, HP48_S, 0x10000, false },
	                              record_case{ "hp48gx", "gxrom-r", 0x80000, HP48_GX, 0x40000, true },
	                              record_case{ "hp48g", "gxrom-r", 0x80000, HP48_G, 0x10000, false },
	                              record_case{ "hp48gp", "gxrom-r", 0x80000, HP48_GP, 0x40000, false },
	                              record_case{ "hp38g", "hp38g.rom", 0x80000, HP48_G, 0x10000, false },
	                              record_case{ "hp39g", "hp39g.rom", 0x100000, HP48_G, 0x10000, false },
	                              record_case{ "hp49g", "hp49gv100.rom", 0x200000, HP48_G, 0x10000, false } })
	{
		SCOPED_TRACE(c.name);
		sys_machine m(c.name, hp48_setup(c.rom, c.size));
		m.run_frames(2);
		EXPECT_EQ(hp48_model, c.model);
		EXPECT_EQ(m->generic.nvram_size, c.ram);
		EXPECT_EQ(hp48_io_addr, HP48_IO);
		EXPECT_EQ(peek_n(m, HP48_IDS, 5), 0x00019u);
		EXPECT_EQ(machine_find_device(m, "port1") != nullptr, c.ports);
		EXPECT_NE(machine_find_device(m, "rs232_k"), nullptr);
		EXPECT_EQ(machine_find_device(m, "rs232_x") != nullptr, c.model >= HP48_G);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), pattern(m, 0, 0)).find("the picture is"), std::string::npos);
	}
}

} // namespace
