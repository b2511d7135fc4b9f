// The XModem transfer device: a file sent in 128-byte blocks when the
// machine asks, blocks received into the file, bad blocks refused, and real
// transfers with Debian's sx and rx on the other end.
#include "serialdevtest.h"

#include "drux/devices/xmodem.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Plays the far end of an XModem line against the device. Most tests mount a file, pass bytes to
// the fixture's exchange() and compare the answer with blocks built here by block(), so the
// device's framing is checked against an independent one. The device keeps its transfer state
// between exchanges, which makes the order of the steps within a test matter. The last test
// replaces the hand-made bytes with the sx and rx programs.
enum : uint8_t { SOH = 0x01, EOT = 0x04, ACK = 0x06, NAK = 0x15, CAN = 0x18 };

const xmodem_config xmodem_line = { serial_test_send };

MCONFIG_START(xmodem_config_tokens)
	MCONFIG_XMODEM_ADD("xmodem", xmodem_line)
MCONFIG_END

// Block n of these 128 bytes, as a sender makes it.
std::string block(int n, const std::string &data)
{
	// The third byte complements the number, and the checksum covers the data alone. Block 1
	// starts 01 01 fe and is 132 bytes long in all.
	std::string b = { char(SOH), char(n), char(255 - n) };
	uint8_t sum = 0;
	for (char c : data)
		sum = uint8_t(sum + uint8_t(c));
	return b + data + char(sum);
}

class XmodemTest : public serial_device_test
{
protected:
	XmodemTest() : serial_device_test(xmodem_config_tokens, "xmodem", xmodem_receive_byte, xmodem_byte_transmitted) {}
};

std::string pattern(size_t n, int seed)
{
	// A fixed seed gives the same bytes on every run, control codes and zeros among them, so
	// compare them as std::string and not as C strings.
	std::mt19937 random(seed);
	std::string s;
	for (size_t i = 0; i < n; i++)
		s += char(random() & 0xff);
	return s;
}

TEST_F(XmodemTest, DeviceInformation)
{
	const image_device_info info = image_device_getinfo(dev());
	EXPECT_EQ(info.type, IO_SERIAL);
	EXPECT_EQ(info.readable, 1);
	EXPECT_EQ(info.writeable, 1);
	EXPECT_EQ(info.creatable, 1);
	EXPECT_STREQ(info.name, "xmodem");
	EXPECT_STREQ(device_config_get_info_string(dev()->baseconfig, IMAGE_INFO_BRIEF_INSTANCE_NAME), "x");
}

TEST_F(XmodemTest, SendsTwoHundredBytesAsTwoBlocksThenEot)
{
	const std::string file = pattern(200, 1);
	mount("out.bin", file);
	const std::string one = exchange(std::string(1, char(NAK)));
	EXPECT_EQ(one, block(1, file.substr(0, 128)));
	EXPECT_EQ(exchange(std::string(1, char(NAK))), one) << "a NAK sends the block again";
	// The second block has the remaining 200 - 128 = 72 bytes and 56 zeros to fill it up.
	EXPECT_EQ(exchange(std::string(1, char(ACK))), block(2, file.substr(128) + std::string(56, '\0')));
	// The device is idle as soon as it has sent EOT; it does not wait for an answer to it.
	EXPECT_EQ(exchange(std::string(1, char(ACK))), std::string(1, char(EOT)));
	// back to idle: the next NAK starts the file again
	EXPECT_EQ(exchange(std::string(1, char(NAK))), one);
	// an unexpected byte while sending cancels
	EXPECT_EQ(exchange("x"), std::string(1, char(CAN)));
}

TEST_F(XmodemTest, AnEmptyFileAnswersNakWithNak)
{
	mount("empty.bin", "");
	EXPECT_EQ(exchange(std::string(1, char(NAK))), std::string(1, char(NAK)));
	EXPECT_EQ(exchange(std::string(1, char(NAK))), std::string(1, char(NAK))) << "still idle";
}

TEST_F(XmodemTest, IdleDeviceInvitesEveryTwoSeconds)
{
	mount("in.bin", "");
	// Stopping at 4.5 s leaves half a second on either side: the invitations of 2 s and 4 s are
	// out, the one of 6 s is not.
	machine.run_until(attotime_make(4, ATTOSECONDS_PER_SECOND / 2));
	EXPECT_EQ(line().out, std::vector<uint8_t>(2, NAK));
}

TEST_F(XmodemTest, ReceivedBlocksLandInOrderAndBadOnesAreRefused)
{
	mount("in.bin", "");
	const std::string a = pattern(128, 2), b = pattern(128, 3);
	std::string spoilt_sum = block(1, a);
	spoilt_sum.back() ^= 1;
	std::string spoilt_number = block(1, a);
	// Turns the complement fe into ff. The checksum does not cover it, so only the check of the
	// number can refuse this block.
	spoilt_number[2] ^= 1;
	static const char nak[] = { char(NAK), 0 }, ack[] = { char(ACK), 0 };
	struct step
	{
		std::string bytes;
		const char *answer;
	};
	// Each answer depends on the steps before it. Block 2 is refused while block 1 is expected and
	// accepted after it, and the repeat of block 1 must not be stored a second time, or the file
	// would not be a + b.
	const step steps[] = {
		{ spoilt_sum, nak },
		{ spoilt_number, nak },
		{ block(2, a), nak },        // not the next one
		{ block(1, a), ack },
		{ block(1, a), nak },        // a repeat after a lost ACK
		{ block(2, b), ack },
		{ std::string(1, char(EOT)), ack },
	};
	// the first block opens the receive with its SOH
	for (const step &s : steps)
		EXPECT_EQ(exchange(s.bytes), s.answer) << testing::PrintToString(s.bytes.substr(0, 3));
	// Unloading closes the image, so the file is complete before it is read.
	image_unload(dev());
	EXPECT_TRUE(env.read("in.bin") == a + b);
}

TEST_F(XmodemTest, AnEotInsideABlockIsData)
{
	mount("in.bin", "");
	std::string data = pattern(128, 4);
	// Set before block() computes the checksum, so the block is valid. EOT ends a transfer only
	// where a block would start.
	data[0] = char(EOT);
	EXPECT_EQ(exchange(block(1, data)), std::string(1, char(ACK)));
	image_unload(dev());
	EXPECT_TRUE(env.read("in.bin") == data);
}

TEST_F(XmodemTest, AReadOnlyImageNaksEveryBlock)
{
	ASSERT_TRUE(env.write("ro.bin", "old"));
	ASSERT_EQ(image_load_existing(dev(), env.path("ro.bin").c_str()), 0) << image_error(dev());
	image_make_readonly(dev());
	ASSERT_FALSE(image_is_writable(dev()));
	const std::string a = pattern(128, 5);
	// The block itself is correct, so the NAK comes from the image alone. The second try shows
	// that the refusal has not moved the device on to block 2.
	EXPECT_EQ(exchange(block(1, a)), std::string(1, char(NAK)));
	EXPECT_EQ(exchange(block(1, a)), std::string(1, char(NAK)));
	image_unload(dev());
	EXPECT_EQ(env.read("ro.bin"), "old");
}

TEST_F(XmodemTest, FilesToAndFromSxAndRxArriveByteForByte)
{
	// Exactly twelve blocks: XModem carries no file length, so a last block with filler would make
	// the received file longer than the one sent.
	const std::string file = pattern(128 * 12, 6);
	// sx sends, the device receives after its first invitation
	{
		ASSERT_TRUE(env.write("peer/out.bin", file));
		ASSERT_EQ(image_load_existing(dev(), env.path("in.bin").c_str()), 0) << image_error(dev());
		serial_peer peer(env.path("peer"), { "sx", "-q", "out.bin" });
		ASSERT_TRUE(peer.started());
		// Runs past the invitation at 2 s, so that its NAK is there for sx, which sends nothing
		// until asked.
		machine.run_until(attotime_make(2, ATTOSECONDS_PER_SECOND / 2));
		ASSERT_TRUE(line().run(peer)) << "sx fell silent";
		EXPECT_EQ(peer.wait_exit(), 0);
		image_unload(dev());
		EXPECT_TRUE(env.read("in.bin") == file) << env.read("in.bin").size() << " bytes received";
	}
	// rx asks with a NAK, the device sends
	{
		ASSERT_TRUE(env.write("send.bin", file));
		ASSERT_EQ(image_load_existing(dev(), env.path("send.bin").c_str()), 0) << image_error(dev());
		serial_peer peer(env.path("peer"), { "rx", "-q", "got.bin" });
		ASSERT_TRUE(peer.started());
		ASSERT_TRUE(line().run(peer)) << "rx fell silent";
		// rx has to exit before its file is compared, as it may still be writing until then.
		EXPECT_EQ(peer.wait_exit(), 0);
		EXPECT_TRUE(env.read("peer/got.bin") == file) << env.read("peer/got.bin").size() << " bytes received";
	}
}

} // namespace
