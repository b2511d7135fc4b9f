// The RS232/PIO card in the TI-99/4A's box: a DSR of ours in "rs232.bin"
// sends a line through the first TMS9902 to the "port0" image, or sees CTS
// and DSR low and its character held without one; the PIO's data latch,
// its handshake to an image and the interrupts of both controllers.
#include "systest.h"
#include "../../emu/cpu/tms9900/tms99emit.h"
#include "../../support/ti99rom.h"
#include "../../support/ti99sgcpu.h"

#include "drux/image.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

namespace {

using namespace tms99emit;

constexpr uint16_t STATUS = ti99rom::STATUS;
constexpr uint16_t LINES = 0x8380, LEFT = 0x8382;
const std::string LINE = "RS232 OK\r\n";

// CRU bit addresses (in the I/O space) and byte offsets of the card.
constexpr offs_t CARD_BIT = 0x1300 / 2, PIO_STATUS = 0x1300 / 16, UART0_BIT = CARD_BIT + 32, UART1_BIT = CARD_BIT + 64;

// The console ROM: status running, the card at 0x1300 selected, its DSR
// called at 0x4010 when the ROM starts with 0xAA, status passed.
std::vector<uint8_t> console_rom()
{
	emitter e(0);
	e.word(0x8300);
	e.word("start");
	e.word(0x83c0);
	e.word("isr");
	e.org(0x0100);
	e.label("start");
	e("li", 0, 0x80de);
	e("mov", R(0), SYM(STATUS));
	e("li", 0, 0xb061);
	e("mov", R(0), SYM(STATUS + 2));
	e("li", 12, 0x1300);
	e("sbo", 0);
	e("clr", R(1));
	e("movb", SYM(0x4000), R(1));
	e("ci", 1, 0xaa00);
	e("jne", "none");
	e("bl", SYM(0x4010));
	e("sbz", 0);
	e("li", 0, 0x00de);
	e("mov", R(0), SYM(STATUS));
	e.label("halt");
	e("jmp", "halt");
	e.label("none");
	e("li", 0, 0x02de);
	e("mov", R(0), SYM(STATUS));
	e("jmp", "halt");
	e.label("isr");
	e("rtwp");
	std::vector<uint8_t> rom = e.bytes();
	rom.resize(0x2000, 0);
	return rom;
}

// The DSR ("rs232.bin", declared with no checksum known) at 0x4010:
// resets the first TMS9902, loads 8 data bits and a rate, stores its line
// bits 24-31 (DSR 0x08, CTS 0x10) at LINES, raises RTS and sends LINE,
// waiting on XBRE (bit 22) a while for each character; LEFT counts those
// not taken.
std::vector<uint8_t> rs232_dsr()
{
	emitter e(0x4000);
	e.word(0xaa01);
	e.org(0x4010);
	e("li", 12, 0x1340);
	e("sbo", 31);
	e("li", 1, 0x0300);
	e("ldcr", R(1), 8);
	e("sbz", 13);
	e("li", 1, 0x001a);
	e("ldcr", R(1), 12);
	e("li", 12, 0x1340 + 2 * 24);
	e("stcr", R(2), 8);
	e("movb", R(2), SYM(LINES));
	e("li", 12, 0x1340);
	e("sbo", 16);
	e("li", 3, "text");
	e("li", 4, int(LINE.size()));
	e.label("next");
	e("movb", INC(3), R(2));
	e("ldcr", R(2), 8);
	e("li", 5, 200);
	e.label("wait");
	e("tb", 22);
	e("jeq", "sent");
	e("dec", R(5));
	e("jne", "wait");
	e("jmp", "out");
	e.label("sent");
	e("dec", R(4));
	e("jne", "next");
	e.label("out");
	e("mov", R(4), SYM(LEFT));
	e("li", 12, 0x1300);
	e("b", IND(11));
	e.label("text");
	for (size_t i = 0; i < LINE.size(); i += 2)   // an even length
		e.word(uint16_t(uint8_t(LINE[i]) << 8 | uint8_t(LINE[i + 1])));
	std::vector<uint8_t> rom = e.bytes();
	rom.resize(0x1000, 0);
	return rom;
}

// The 4A with the card on (or off); the options mount images.
sys_setup rs232_setup(sys_machine::option_list options = {}, uint32_t card = 1)
{
	sys_setup how;
	how.roms = { { "994arom.bin", console_rom() }, { "994agrom.bin", ti99rom::ti99_grom() }, { "rs232.bin", rs232_dsr() } };
	how.options = std::move(options);
	how.before = [card](test_machine &tm) { ASSERT_TRUE(sys_preset_field(tm, "SERIAL", 0x03, card)); };
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_16be(m.program(), a); }
uint16_t peek16(sys_machine &m, offs_t a) { return memory_read_word_16be(m.program(), a); }
void cru(sys_machine &m, offs_t bit, int v) { memory_write_byte_8le(sys_io(m), bit, uint8_t(v)); }
uint8_t cru_byte(sys_machine &m, offs_t byte) { return memory_read_byte_8le(sys_io(m), byte); }

// With an image on "port0" the line reaches it whole and CTS/DSR read 1;
// without one both read 0 and the first character stays in the chip.
TEST(Ti99Rs232, DsrSendsALineToThePortImage)
{
	temp_dir out("rs232");
	const struct
	{
		const char *name;
		bool image;
		uint8_t lines;
		int left;
		std::string received;
	} cases[] = {
		{ "port0 image", true, 0x18, 0, LINE },
		{ "no image", false, 0x00, int(LINE.size()), "" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(out.write("port0.txt", ""));
		sys_machine m("ti99_4a", rs232_setup(c.image ? sys_machine::option_list{ { "serial1", out / "port0.txt" } }
		                                             : sys_machine::option_list{}));
		ASSERT_TRUE(sys_run_to_status(m, STATUS, 2)) << std::hex << peek16(m, STATUS);
		EXPECT_EQ(peek(m, LINES) & 0x18, c.lines);
		EXPECT_EQ(peek16(m, LEFT), c.left);
		m.exit();
		EXPECT_EQ(out.read("port0.txt"), c.received);
	}
}

// "Serial/Parallel interface" None leaves 0x1300 empty: no DSR header.
TEST(Ti99Rs232, CardOnlyInTheBoxWhenChosen)
{
	sys_machine m("ti99_4a", rs232_setup({}, 0));
	m.run_frames(5);
	EXPECT_EQ(peek16(m, STATUS), 0x02de);
}

// The 99/8, 99/8E and SGCPU offer the same card: chosen, it is in their
// box, and an image on its first port raises CTS and DSR at 0x1300.
TEST(Ti99Rs232, OtherConsolesTakeTheCardWhenChosen)
{
	temp_dir out("rs232");
	for (const char *system : { "ti99_8", "ti99_8e", "ti99_4p" })
	{
		SCOPED_TRACE(system);
		sys_setup how;
		if (std::string(system) == "ti99_4p")
			how.roms = ti99sgcpu::sgcpu_roms();
		else
			how.roms = { { "998rom.bin", std::vector<uint8_t>(0x8000, 0) }, { "998grom.bin", std::vector<uint8_t>(0x6000, 0) } };
		how.before = [](test_machine &tm) { ASSERT_TRUE(sys_preset_field(tm, "SERIAL", 0x03, 1)); };
		sys_machine m(system, how);
		running_device *port = machine_find_device(m, "rs232:port0");
		ASSERT_NE(port, nullptr);
		EXPECT_EQ(cru_byte(m, PIO_STATUS + 7) & 0x18, 0) << "no image";
		ASSERT_EQ(image_load_existing(port, (out / (std::string(system) + ".txt")).c_str()), 0);
		EXPECT_EQ(cru_byte(m, PIO_STATUS + 7) & 0x18, 0x18) << "CTS and DSR";
		image_unload(port);
	}
}

// The held character goes out once an image raises CTS.
TEST(Ti99Rs232, HeldCharacterLeavesWhenAPortIsAttached)
{
	temp_dir out("rs232");
	sys_machine m("ti99_4a", rs232_setup());
	ASSERT_TRUE(sys_run_to_status(m, STATUS, 2));
	EXPECT_EQ(cru_byte(m, PIO_STATUS + 6) & 0x40, 0) << "XBRE: the first character waits";
	ASSERT_EQ(image_load_existing(machine_find_device(m, "rs232:port0"), (out / "late.txt").c_str()), 0);
	EXPECT_EQ(cru_byte(m, PIO_STATUS + 7) & 0x18, 0x18) << "CTS and DSR";
	EXPECT_EQ(cru_byte(m, PIO_STATUS + 6) & 0x40, 0x40) << "XBRE";
	image_unload(machine_find_device(m, "rs232:port0"));
	EXPECT_EQ(cru_byte(m, PIO_STATUS + 7) & 0x18, 0) << "lines dropped with the image";
	m.exit();
	EXPECT_EQ(out.read("late.txt"), LINE.substr(0, 1));
}

// Output mode reads back the last byte written to the data port; a created
// image takes one byte per falling handshake and raises the handshake
// input again, an existing file (a source) takes nothing; without an image
// the reset leaves the handshake input clear and nothing sets it.
TEST(Ti99Rs232, PioLatchAndOutputHandshake)
{
	temp_dir out("rs232");
	ASSERT_TRUE(out.write("source.bin", "src"));
	const struct
	{
		const char *name;
		std::string file;
		uint8_t idle_hsk, busy_hsk, done_hsk;
		std::string written;
	} cases[] = {
		{ "created sink", "sink.bin", 0x00, 0x00, 0x04, "PI" },
		{ "existing source", "source.bin", 0x04, 0x04, 0x04, "src" },
		{ "no image", "", 0x00, 0x00, 0x00, "" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		sys_machine m("ti99_4a", rs232_setup(c.file.empty() ? sys_machine::option_list{}
		                                                    : sys_machine::option_list{ { "parallel", out / c.file } }));
		ASSERT_TRUE(sys_run_to_status(m, STATUS, 2));
		EXPECT_EQ(cru_byte(m, PIO_STATUS) & 0x04, c.idle_hsk) << "handshake in after reset";
		cru(m, CARD_BIT, 1);
		for (char ch : std::string("PI"))
		{
			memory_write_byte_16be(m.program(), 0x5000, uint8_t(ch));
			EXPECT_EQ(peek(m, 0x5000), uint8_t(ch)) << "the output latch";
			EXPECT_EQ(peek(m, 0x4000), 0xaa) << "below the data port: the ROM";
			cru(m, CARD_BIT + 2, 1);
			EXPECT_EQ(cru_byte(m, PIO_STATUS) & 0x04, c.busy_hsk);
			cru(m, CARD_BIT + 2, 0);
			EXPECT_EQ(cru_byte(m, PIO_STATUS) & 0x04, c.done_hsk);
		}
		// direction, spare and flags read back; input mode shows the input latch
		cru(m, CARD_BIT + 1, 1);
		cru(m, CARD_BIT + 5, 1);
		cru(m, CARD_BIT + 7, 1);
		EXPECT_EQ(cru_byte(m, PIO_STATUS) & 0xf2, 0xa2);
		EXPECT_EQ(peek(m, 0x5000), 0) << "the input latch";
		cru(m, CARD_BIT, 0);
		m.exit();
		if (!c.file.empty())
		{
			EXPECT_EQ(out.read(c.file), c.written);
		}
	}
}

// Each controller's interrupt reaches the box's INTA, which the console's
// TMS9901 shows low on its bit 1.
TEST(Ti99Rs232, ControllerInterruptsReachInta)
{
	sys_machine m("ti99_4a", rs232_setup());
	ASSERT_TRUE(sys_run_to_status(m, STATUS, 2));
	cru(m, 0, 0);   // the TMS9901 in interrupt mode
	const uint8_t idle = cru_byte(m, 0) & 0x02;
	EXPECT_EQ(idle, 0x02);
	for (offs_t uart : { UART0_BIT, UART1_BIT })
	{
		SCOPED_TRACE(uart == UART0_BIT ? "tms9902_0" : "tms9902_1");
		cru(m, uart + 31, 1);   // reset: the transmit buffer empty
		cru(m, uart + 19, 1);   // XBIENB
		EXPECT_EQ(cru_byte(m, 0) & 0x02, 0);
		cru(m, uart + 19, 0);
		EXPECT_EQ(cru_byte(m, 0) & 0x02, 0x02);
	}
}

} // namespace
