// The Kermit transfer device: packets from the machine answered, a file
// sent in packets the peer's parameters shape, bad packets resent or
// dropped, and real transfers with Debian's gkermit on the other end.
#include "serialdevtest.h"

#include "drux/devices/kermit.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

const kermit_config kermit_line = { serial_test_send };

MCONFIG_START(kermit_config_tokens)
	MCONFIG_KERMIT_ADD("kermit", kermit_line)
MCONFIG_END

uint8_t tochar(int x) { return uint8_t(x + 32); }

uint8_t check(const std::string &from_len)
{
	uint8_t s = 0;
	for (char c : from_len)
		s = uint8_t(s + uint8_t(c));
	return tochar((s + (s >> 6)) & 0x3f);
}

// A packet as the machine sends it, ended by a carriage return.
std::string packet(int seq, char type, const std::string &data = "")
{
	std::string p = std::string(1, char(tochar(int(data.size()) + 3))) + char(tochar(seq)) + type + data;
	return "\x01" + p + char(check(p)) + "\r";
}

struct sent_packet
{
	int         seq;
	char        type;
	std::string data;
	uint8_t     end;   // the byte after the check
};

class KermitTest : public serial_device_test
{
protected:
	KermitTest() : serial_device_test(kermit_config_tokens, "kermit", kermit_receive_byte, kermit_byte_transmitted) {}

	// The device's answer, checked and split; a failure for anything but one
	// whole packet.
	static sent_packet parse(const std::string &p)
	{
		sent_packet r = { -1, 0, "", 0 };
		if (p.size() < 6 || p[0] != 1)
		{
			ADD_FAILURE() << "not a packet: " << testing::PrintToString(p);
			return r;
		}
		const int len = uint8_t(p[1]) - 32;
		EXPECT_EQ(p.size(), size_t(len + 3)) << testing::PrintToString(p);
		if (p.size() != size_t(len + 3))
			return r;
		EXPECT_EQ(uint8_t(p[len + 1]), check(p.substr(1, len))) << "check of " << testing::PrintToString(p);
		r.seq = uint8_t(p[2]) - 32;
		r.type = p[3];
		r.data = p.substr(4, len - 3);
		r.end = uint8_t(p[len + 2]);
		return r;
	}
};

// Send-Init parameters: maxl, time, npad, padc, eol, qctl.
std::string parameters(int maxl, int eol = 13)
{
	return std::string() + char(tochar(maxl)) + "!" + char(tochar(0)) + char(0x40) + char(tochar(eol)) + "#";
}

TEST_F(KermitTest, DeviceInformation)
{
	const image_device_info info = image_device_getinfo(dev());
	EXPECT_EQ(info.type, IO_SERIAL);
	EXPECT_EQ(info.readable, 1);
	EXPECT_EQ(info.writeable, 1);
	EXPECT_EQ(info.creatable, 1);
	EXPECT_STREQ(info.name, "kermit");
	EXPECT_STREQ(device_config_get_info_string(dev()->baseconfig, IMAGE_INFO_FILE_EXTENSIONS), "");
	EXPECT_STREQ(device_config_get_info_string(dev()->baseconfig, IMAGE_INFO_BRIEF_INSTANCE_NAME), "k");
}

TEST_F(KermitTest, ReceivesAFileWithQuotedControls)
{
	ASSERT_EQ(image_load_existing(dev(), env.path("in.bin").c_str()), 0) << image_error(dev());
	const sent_packet init = parse(exchange(packet(0, 'S', parameters(94))));
	EXPECT_EQ(init.type, 'Y');
	EXPECT_EQ(init.seq, 0);
	// the answer carries the values read, maxl capped at 80, and ends in the
	// peer's end-of-line from then on
	EXPECT_EQ(init.data.substr(0, 6), parameters(80));
	EXPECT_EQ(init.data.substr(6), "N1  ");
	EXPECT_EQ(init.end, 13);
	EXPECT_EQ(parse(exchange(packet(1, 'F', "IN.BIN"))).type, 'Y');
	// "#M" is a carriage return, "##" a quote, "#A" stays "A"'s control
	EXPECT_EQ(parse(exchange(packet(2, 'D', "ab#M#J##c#A"))).type, 'Y');
	// a repeat of the last packet is acknowledged again, not written
	const sent_packet repeat = parse(exchange(packet(2, 'D', "ab#M#J##c#A")));
	EXPECT_EQ(repeat.type, 'Y');
	EXPECT_EQ(repeat.seq, 2);
	// one further ahead gets an 'N' for the one expected, and is not written
	const sent_packet ahead = parse(exchange(packet(4, 'D', "zz")));
	EXPECT_EQ(ahead.type, 'N');
	EXPECT_EQ(ahead.seq, 3);
	EXPECT_EQ(parse(exchange(packet(3, 'D', "d"))).type, 'Y');
	EXPECT_EQ(parse(exchange(packet(4, 'Z'))).type, 'Y');
	EXPECT_EQ(parse(exchange(packet(5, 'B'))).seq, 5);
	image_unload(dev());
	EXPECT_EQ(env.read("in.bin"), std::string("ab\r\n#c\x01") + "d");
}

TEST_F(KermitTest, ASohInTheFirstTwoBytesRestartsThePacket)
{
	mount("in.bin", "");
	// a SOH in place of LEN restarts; later, a SOH is data and spoils the check
	EXPECT_EQ(parse(exchange("\x01" + packet(0, 'S', parameters(80)))).type, 'Y');
	const std::string last = exchange(packet(1, 'F', "X"));
	std::string spoilt = packet(2, 'D', "abc");
	spoilt[5] = '\x01';
	// a bad packet resends the last answer
	EXPECT_EQ(exchange(spoilt), last);
}

TEST_F(KermitTest, SendsAFileInPacketsThePeerShapes)
{
	// 40 bytes with controls, quotes and high-bit controls
	std::string file;
	for (int i = 0; i < 40; i++)
		file += char(i % 5 == 0 ? 0x0d : i % 7 == 0 ? '#' : i % 11 == 0 ? 0x9f : 'a' + i % 26);
	mount("my file_1.txt", file);
	const sent_packet init = parse(exchange(packet(0, 'N')));
	EXPECT_EQ(init.type, 'S');
	EXPECT_EQ(init.data, parameters(80, 15) + "N1  ");
	EXPECT_EQ(init.end, 0x0f) << "packets end in 0x0F until the peer says otherwise";
	// the acknowledgement's parameters: maxl 20, end-of-line 0x0F kept
	const sent_packet name = parse(exchange(packet(0, 'Y', parameters(20, 15))));
	EXPECT_EQ(name.type, 'F');
	EXPECT_EQ(name.data, "myfile1.txt");
	EXPECT_EQ(name.end, 0x0f);
	std::string got;
	int seq = 1;
	sent_packet p = name;
	size_t longest = 0;
	for (;;)
	{
		p = parse(exchange(packet(seq, 'Y')));
		seq++;
		ASSERT_EQ(p.seq, seq);
		if (p.type != 'D')
			break;
		EXPECT_LE(p.data.size(), 17u);
		longest = std::max(longest, p.data.size());
		for (size_t j = 0; j < p.data.size(); j++)
		{
			char c = p.data[j];
			if (c == '#')
			{
				c = p.data[++j];
				if (((c ^ 0x40) & 0x7f) < 0x20 || ((c ^ 0x40) & 0x7f) == 0x7f)
					c ^= 0x40;
			}
			got += c;
		}
	}
	EXPECT_EQ(got, file);
	EXPECT_EQ(longest, 17u) << "16 bytes and a quoted pair at the boundary";
	EXPECT_EQ(p.type, 'Z');
	EXPECT_EQ(parse(exchange(packet(seq, 'Y'))).type, 'B');
	seq++;
	EXPECT_EQ(exchange(packet(seq, 'Y')), "");
	// finished: a further 'N' 0 starts no new send
	EXPECT_EQ(exchange(packet(0, 'N')), "");
}

TEST_F(KermitTest, NoImageAnswersAnErrorPacket)
{
	const sent_packet e = parse(exchange(packet(0, 'S', parameters(80))));
	EXPECT_EQ(e.type, 'E');
	EXPECT_EQ(e.data, "NOIMAGE");
}

TEST_F(KermitTest, BadLengthsAndChecksStayInTheBuffer)
{
	mount("in.bin", "");
	// with nothing sent yet a LEN out of range has nothing to resend: the
	// bytes pile up to the buffer's end and the packet is dropped with an 'N'
	std::mt19937 random(153);
	std::string noise = "\x01\x7f";
	for (int i = 0; i < 1100; i++)
		noise += char(random() | 0x80);
	const sent_packet dropped = parse(exchange(noise));
	EXPECT_EQ(dropped.type, 'N');
	EXPECT_EQ(dropped.data, "");

	const std::string last = exchange(packet(0, 'S', parameters(40)));
	ASSERT_EQ(parse(last).type, 'Y');
	// LEN above the agreed 40: each byte from the sixth on resends the last
	// packet, five times; then the device resets and falls silent
	const std::string bad = packet(1, 'F', std::string(50, 'x'));
	EXPECT_EQ(exchange(bad.substr(0, 7)), last + last);
	EXPECT_EQ(exchange(bad.substr(7)), last + last + last);
	// after the reset: a good Send-Init, then a bad check resends its answer
	const std::string init = exchange(packet(0, 'S', parameters(80)));
	ASSERT_EQ(parse(init).type, 'Y');
	std::string spoilt = packet(1, 'F', "NAME");
	spoilt[spoilt.size() - 2] ^= 1;
	EXPECT_EQ(exchange(spoilt), init);
}

TEST_F(KermitTest, ResendsEveryTenSecondsFiveTimesThenResets)
{
	mount("in.bin", "");
	const std::string answer = exchange(packet(0, 'S', parameters(80)));
	int resends = 0;
	for (int t = 1; t <= 8; t++)
	{
		machine.run_until(attotime_make(t * 10, ATTOSECONDS_PER_SECOND / 2));
		if (line().out.empty())
			continue;
		// the mark, then the rest as the machine takes each byte
		EXPECT_EQ(line().out.size(), 1u);
		std::string again(1, char(line().out[0]));
		line().out.clear();
		for (size_t i = 1; i < answer.size(); i++)
		{
			kermit_byte_transmitted(dev());
			again += std::string(line().out.begin(), line().out.end());
			line().out.clear();
		}
		EXPECT_EQ(again, answer) << t;
		resends++;
	}
	EXPECT_EQ(resends, 5);
}

// A file of every byte value, and some text.
std::string binary_file()
{
	std::string s;
	std::mt19937 random(46);
	for (int i = 0; i < 3000; i++)
		s += char(i < 256 ? i : int(random() & 0xff));
	return s;
}

TEST_F(KermitTest, FilesToAndFromGkermitArriveByteForByte)
{
	const std::string file = binary_file();
	// gkermit sends, the device receives
	{
		ASSERT_TRUE(env.write("peer/out.bin", file));
		ASSERT_EQ(image_load_existing(dev(), env.path("in.bin").c_str()), 0) << image_error(dev());
		serial_peer peer(env.path("peer"), { "gkermit", "-X", "-q", "-i", "-s", "out.bin" });
		ASSERT_TRUE(peer.started());
		ASSERT_TRUE(line().run(peer)) << "gkermit fell silent";
		EXPECT_EQ(peer.wait_exit(), 0);
		image_unload(dev());
		EXPECT_TRUE(env.read("in.bin") == file) << env.read("in.bin").size() << " bytes received";
	}
	// the device sends, gkermit receives (it asks with an 'N' after a second)
	{
		ASSERT_TRUE(env.write("send me.bin", file));
		ASSERT_EQ(image_load_existing(dev(), env.path("send me.bin").c_str()), 0) << image_error(dev());
		serial_peer peer(env.path("peer"), { "gkermit", "-X", "-q", "-i", "-b", "1", "-r", "-a", "got.bin" });
		ASSERT_TRUE(peer.started());
		ASSERT_TRUE(line().run(peer)) << "gkermit fell silent";
		EXPECT_EQ(peer.wait_exit(), 0);
		EXPECT_TRUE(env.read("peer/got.bin") == file) << env.read("peer/got.bin").size() << " bytes received";
	}
}

} // namespace
