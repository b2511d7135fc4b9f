// The Apple Desktop Bus of the Macintosh: commands and replies through VIA
// 1's shift register under the port B state lines (the SE's front end) and
// packets under the same lines (the LC's), with host keys pressed through
// the input system.
#include "../macparts.h"

#include <gtest/gtest.h>

namespace {

constexpr int VIA_SR = 10, VIA_ACR = 11, VIA_IFR = 13;
constexpr uint8_t SHIFT_OUT_EXT = 0x1c, SHIFT_IN_EXT = 0x0c;

struct adb_machine
{
	explicit adb_machine(int model) : m(macparts::boot(model))
	{
		mac = mac_get_state(m->get());
		via1 = mac->via1;
	}
	void run_us(int us) { m->run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * us)); }
	// Port B bits 4-5.
	void lines(int bit4, int bit5) { mac_adb_portb_w(m->get(), uint8_t(bit4 << 4 | bit5 << 5)); }

	// VIA front end: a command byte in state 0; a Listen's data or a reply
	// byte in state 1 or 2.
	void command(uint8_t cmd)
	{
		via_w(via1, VIA_ACR, SHIFT_OUT_EXT);
		via_w(via1, VIA_SR, cmd);
		lines(0, 0);
		run_us(2000);
	}
	void data_out(int state, uint8_t byte)
	{
		via_w(via1, VIA_ACR, SHIFT_OUT_EXT);
		via_w(via1, VIA_SR, byte);
		lines(state & 1, state >> 1);
		run_us(2000);
	}
	uint8_t data_in(int state)
	{
		via_w(via1, VIA_ACR, SHIFT_IN_EXT);
		via_r(via1, VIA_SR);
		lines(state & 1, state >> 1);
		run_us(2000);
		return via_r(via1, VIA_SR);
	}
	void idle() { lines(1, 1); }
	void frame() { m->run_frames(1); }

	// Packet front end: bytes out with bit 5 high and a rising bit 4 each,
	// then both low ends the packet; the reply's bytes as they come.
	std::vector<uint8_t> packet(const std::vector<uint8_t> &bytes, int reply_bytes)
	{
		lines(0, 1);
		for (uint8_t b : bytes)
		{
			via_w(via1, VIA_ACR, SHIFT_OUT_EXT);
			via_w(via1, VIA_SR, b);
			lines(1, 1);
			run_us(2000);
			lines(0, 1);
		}
		via_w(via1, VIA_ACR, SHIFT_IN_EXT);
		via_r(via1, VIA_SR);
		lines(0, 0);
		std::vector<uint8_t> got;
		for (int us = 0; us < 500000 && int(got.size()) < reply_bytes; us += 50)
		{
			run_us(50);
			if (via_r(via1, VIA_IFR) & 0x04)
				got.push_back(via_r(via1, VIA_SR));
		}
		run_us(3000);
		return got;
	}

	std::unique_ptr<sys_machine> m;
	mac_state *mac;
	running_device *via1;
};

TEST(MacAdb, TalkListenAndAddresses)
{
	adb_machine a(MODEL_MAC_SE);
	// nobody at address 5: no data, the interrupt line answers
	a.command(0x5c);
	a.data_in(1);
	EXPECT_EQ(a.mac->adb.irq_pending, 1) << "port B bit 3 reads 0";
	a.idle();
	EXPECT_EQ(a.mac->adb.irq_pending, 0);
	// the mouse's register 3
	a.command(0x3f);
	EXPECT_EQ(a.data_in(1), 0x60);
	EXPECT_EQ(a.data_in(2), 0x01);
	EXPECT_EQ(a.mac->adb.mouse_seen, 1);
	a.idle();
	// Listen register 3: 0x20 is no address, 0x0F is
	a.command(0x3b);
	a.data_out(1, 0x20);
	EXPECT_EQ(a.mac->adb.mouse_addr, 3);
	a.idle();
	a.command(0x3b);
	a.data_out(1, 0x0f);
	EXPECT_EQ(a.mac->adb.mouse_addr, 15);
	a.idle();
	a.command(0xff);
	EXPECT_EQ(a.data_in(1), 0x60);
}

TEST(MacAdb, KeyboardTransitionsAndModifiers)
{
	adb_machine a(MODEL_MAC_SE);
	a.m->press(ITEM_ID_A);
	a.m->press(ITEM_ID_S);
	a.frame();
	a.frame();
	// two changes in one reply, the second one's code first
	a.command(0x2c);
	EXPECT_EQ(a.data_in(1), 0x01);
	EXPECT_EQ(a.data_in(2), 0x00);
	a.idle();
	a.m->release_all();
	a.m->press(ITEM_ID_LALT);
	a.frame();
	a.frame();
	// the two releases come first, the Command key's press at the next scan
	a.command(0x2c);
	EXPECT_EQ(a.data_in(1), 0x81);
	EXPECT_EQ(a.data_in(2), 0x80);
	a.idle();
	a.command(0x2e);   // register 2: the modifiers
	EXPECT_EQ(a.data_in(1), 0x01) << "Command down";
	EXPECT_EQ(a.data_in(2), 0x00);
	a.idle();
}

TEST(MacAdb, AutopollRaisesAServiceRequestForAnotherDevice)
{
	adb_machine a(MODEL_MAC_SE);
	a.command(0x3c);   // the mouse talked to last
	a.data_in(1);
	a.idle();
	a.m->press(ITEM_ID_S);
	a.frame();
	a.frame();
	mac_adb_vblank(a.m->get());   // the autopoll in the idle state
	EXPECT_EQ(a.mac->adb.srq_flag, 1);
	EXPECT_EQ(a.mac->adb.irq_pending, 1);
	// the Talk that answers the request gives the codes remembered; the
	// autopoll only looked, so the next Talk finds the press
	a.command(0x2c);
	EXPECT_EQ(a.data_in(1), 0x80);
	EXPECT_EQ(a.data_in(2), 0x80);
	EXPECT_EQ(a.mac->adb.srq_flag, 0);
	a.idle();
	a.command(0x2c);
	EXPECT_EQ(a.data_in(1), 0x80);
	EXPECT_EQ(a.data_in(2), 0x01);
}

TEST(MacAdb, PacketParameterRamReads)
{
	adb_machine a(MODEL_MAC_LC);
	for (int i = 0; i < 256; i++)
		a.mac->rtc.ram[i] = uint8_t(i ^ 0x5a);
	EXPECT_EQ(a.packet({ 0x01, 0x07, 0x00, 0xfc }, 8),
	          (std::vector<uint8_t>{ 0xaa, 0x01, 0x00, 0x07, 0xfc ^ 0x5a, 0xfd ^ 0x5a, 0xfe ^ 0x5a, 0xff ^ 0x5a }));
	// the whole RAM from 0; 0x100 and above: the header alone
	const std::vector<uint8_t> all = a.packet({ 0x01, 0x07, 0x00, 0x00 }, 260);
	ASSERT_EQ(all.size(), 260u);
	EXPECT_EQ(all[4], 0x5a);
	EXPECT_EQ(all[259], 0xff ^ 0x5a);
	for (const std::vector<uint8_t> &addr : { std::vector<uint8_t>{ 0x01, 0x00 }, std::vector<uint8_t>{ 0x12, 0x34 },
	                                          std::vector<uint8_t>{ 0xff, 0xff } })
	{
		EXPECT_EQ(a.packet({ 0x01, 0x07, addr[0], addr[1] }, 8), (std::vector<uint8_t>{ 0xaa, 0x01, 0x00, 0x07 }))
			<< int(addr[0]) << " " << int(addr[1]);
		EXPECT_LE(a.mac->adb.datasize, 260);
	}
	EXPECT_EQ(a.packet({ 0x01, 0x1b }, 4), (std::vector<uint8_t>{ 0xaa, 0x01, 0x00, 0x1b }));
}

TEST(MacAdb, PacketsLongerThanTheBufferAreCut)
{
	adb_machine a(MODEL_MAC_LC);
	// a parameter-RAM read followed by bytes past the buffer: they are dropped
	std::vector<uint8_t> longer(300, 0x33);
	longer[0] = 0x01;
	longer[1] = 0x07;
	longer[2] = 0x00;
	longer[3] = 0xfc;
	a.mac->rtc.ram[0xfc] = 0x42;
	EXPECT_EQ(a.packet(longer, 5), (std::vector<uint8_t>{ 0xaa, 0x01, 0x00, 0x07, 0x42 }));
	EXPECT_EQ(a.mac->adb.mouse_addr, 3) << "the fields past the buffer are untouched";
	// a packet of type 0 is dropped whole, and the next one is heard
	EXPECT_TRUE(a.packet({ 0x00, 0x07, 0x00, 0xfc }, 1).empty());
	EXPECT_EQ(a.packet({ 0x01, 0x07, 0x00, 0xfc }, 5), (std::vector<uint8_t>{ 0xaa, 0x01, 0x00, 0x07, 0x42 }));
}

} // namespace
