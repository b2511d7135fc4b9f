// The PC serial mouse: the packets of both protocols through an NS16550's
// receiver, and the Microsoft identification on raised control lines.
#include "drux/machine/ins8250.h"
#include "drux/machine/pc_mouse.h"
#include "emu/validity.h"
#include "sysmachine.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Receives each handshake change from the UART and hands it to the mouse; the tests' writes to
// register 4 reach the mouse this way.
void mouse_lines(running_device *uart, int data) { pc_mouse_handshake_in(uart, data); }
const ins8250_interface uart_intf = { 1843200, nullptr, nullptr, mouse_lines, nullptr };

MCONFIG_START(mouse_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(64, 64)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 63, 0, 63)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_NS16550_ADD("uart", uart_intf)
MCONFIG_END

void mouse_init(running_machine *machine)
{
	pc_mouse_initialise(machine);
	// The mouse has to know its UART before the first frame runs, since packets are delivered into
	// that device's receiver.
	pc_mouse_set_serial_port(machine_find_device(machine, "uart"));
}

const game_driver mouse_driver = { "src/drux/drivers/testsys", "0", "pcmouse", "PC mouse", "2024", "Test",
	                               mouse_config, INPUT_PORTS_NAME(pc_mouse), mouse_init, nullptr, nullptr,
	                               GAME_NO_SOUND };

struct pc_mouse_fixture : ::testing::Test
{
	sys_machine m{ &mouse_driver, sys_setup{} };
	// Members are built in declaration order, so the machine must stay declared above this lookup.
	running_device *uart = machine_find_device(m, "uart");
	// Packets of up to five bytes pile up unread while frames run; without the FIFO the receiver
	// would hold only one.
	pc_mouse_fixture() { ins8250_w(uart, 2, 0x07); }   // FIFOs on and cleared

	void move(const char *tag, int32_t count)
	{
		const input_field_config *field = input_field_by_tag_and_mask(m->portlist, tag, 0xff);
		ASSERT_TRUE(field != nullptr && field->state != nullptr && field->state->analog != nullptr) << tag;
		// Sets an absolute position at 512 units per count (5 gives 2560), replacing the old one.
		// The mouse reports the change since its last packet.
		field->state->analog->accum = field->state->analog->previous = count * 512;
	}
	std::vector<int> received()
	{
		std::vector<int> bytes;
		// Bit 0 of the line status says a byte is waiting, and each read of register 0 removes
		// one, so a call returns only what arrived since the previous call.
		while (ins8250_r(uart, 5) & 0x01)
			bytes.push_back(ins8250_r(uart, 0));
		return bytes;
	}
};

TEST_F(pc_mouse_fixture, MouseSystemsPacketOfAMoveAndAButton)
{
	m.run_frames(2);
	EXPECT_TRUE(received().empty()) << "nothing moved";
	ins8250_w(uart, 4, 0x03);   // no identification in this protocol
	m.joystick(ITEM_ID_BUTTON1, 1);
	m.run_frames(4);
	// left down (bit 2 low)
	EXPECT_EQ(received(), (std::vector<int>{ 0x83, 0x00, 0x00, 0x00, 0x00 }));
	move("pc_mouse_x", 5);
	move("pc_mouse_y", 3);
	m.run_frames(4);
	// Y counts up the screen
	EXPECT_EQ(received(), (std::vector<int>{ 0x83, 0x05, 0xfd, 0x00, 0x00 }));
	m.joystick(ITEM_ID_BUTTON1, 0);
	m.run_frames(4);
	// Bit 2 is high again on release, and both deltas are zero because the position has not
	// changed since the last packet.
	EXPECT_EQ(received(), (std::vector<int>{ 0x87, 0x00, 0x00, 0x00, 0x00 }));
}

TEST_F(pc_mouse_fixture, MicrosoftIdentificationAndPacket)
{
	// Clearing this field selects the Microsoft protocol, so it comes before the control lines are
	// raised.
	ASSERT_TRUE(sys_set_field(m, "pc_mouse_misc", 0x80, 0x00));
	m.run_frames(2);
	EXPECT_TRUE(received().empty());
	ins8250_w(uart, 4, 0x01);   // DTR alone
	m.run_frames(2);
	EXPECT_TRUE(received().empty());
	ins8250_w(uart, 4, 0x03);   // and RTS
	m.run_frames(2);
	EXPECT_EQ(received(), std::vector<int>{ 'M' });
	// left button; then dx -2, dy +0x45 (bits 7-6 = 01)
	m.joystick(ITEM_ID_BUTTON1, 1);
	m.run_frames(4);
	EXPECT_EQ(received(), (std::vector<int>{ 0x60, 0x00, 0x00 }));
	move("pc_mouse_x", -2);
	move("pc_mouse_y", 0x45);
	m.run_frames(4);
	// -2 is 0xfe: its top two bits give 0x03 and its low six 0x3e. 0x45 splits into 0x04 and 0x05,
	// and Y is not negated here.
	EXPECT_EQ(received(), (std::vector<int>{ 0x40 | 0x20 | 0x04 | 0x03, 0x3e, 0x05 }));
}

TEST(PcMouse, PortsValidate)
{
	const game_driver *const list[] = { &mouse_driver, nullptr };
	EXPECT_EQ(validity_check_driver_list(list, nullptr), 0);
}

} // namespace
