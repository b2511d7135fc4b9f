// The TI-85/86 link: a calculator's side of the two wires played through
// port 7, against the link device sending files and receiving variables and
// screens; the files made and read back with libtifiles.
#include "systest.h"

#include "drux/drivers/ti85.h"
#include "drux/formats/ti85_ser.h"
#include "drux/image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

#ifdef DRUX_HAVE_TIFILES
#define restrict __restrict   // the library's headers are C
#include <tifiles.h>
#undef restrict
#include "tifilesgroup.h"
#endif

namespace {

// The halted CPU never touches port 7, so the wires carry only what the calculator struct puts on
// them.
const char *const kIdle = " org 0\n di\n halt\n jr 1\n";

// Any name other than ti86 gets the TI-85 image. The lengths are those of the real ROM sizes, with
// zeros after the short program.
sys_setup link_setup(const char *system)
{
	const bool ti86 = std::strcmp(system, "ti86") == 0;
	std::vector<uint8_t> rom = sys_assemble(ASM_Z80, kIdle, 0);
	rom.resize(ti86 ? 0x40000 : 0x20000, 0);
	sys_setup how;
	how.roms = { { ti86 ? "ti86v16.bin" : "ti85v100.bin", rom } };
	return how;
}

// The calculator's end of the wires, through port 7.
struct calculator
{
	sys_machine &m;
	// Cleared by the first wait that gives up and never set again by the struct. From then on each
	// wait fails at once, so a broken exchange ends quickly instead of polling through every
	// remaining bit.
	bool ok = true;

	// Bit 0 is the red wire and bit 1 the white one; a pulled wire reads 0, so 3 means that both
	// are free.
	uint8_t lines() { return sys_in(m, 7) & 3; }
	// Polls with port reads alone and runs no frames, so the device has to answer within 64 reads.
	template<class F> bool wait(F done)
	{
		for (int i = 0; i < 64 && ok; i++)
			if (done(lines()))
				return true;
		ok = false;
		return false;
	}
	// A bit is a four-step handshake: both wires free, the sender pulls one, the receiver answers
	// on the other, and both let go. For a 1 the write of 08h pulls white and the device must
	// answer on red; for a 0 it is the other way round.
	void send_bit(int bit)
	{
		wait([](uint8_t l) { return l == 3; });
		sys_out(m, 7, bit ? 0x08 : 0x04);
		wait([bit](uint8_t l) { return bit ? (l & 1) == 0 : (l & 2) == 0; });   // the other wire pulled
		sys_out(m, 7, 0x00);
		// Waiting for the device to let go keeps its answer from being taken for the start of the
		// next bit.
		wait([](uint8_t l) { return l == 3; });
	}
	int receive_bit()
	{
		uint8_t l = 3;
		// The level that ended the wait is kept, since it tells which wire was pulled. If the wait
		// gives up, l stays 3 and the bit comes out as 1, so callers must look at ok before
		// trusting the bytes.
		wait([&l](uint8_t now) { return (l = now) != 3; });
		const int bit = (l & 1) ? 1 : 0;   // red pulled: 0, white pulled: 1
		// Answers on the wire the device did not pull, then holds it until the device has released
		// its own.
		sys_out(m, 7, bit ? 0x04 : 0x08);
		wait([bit](uint8_t now) { return bit ? (now & 2) != 0 : (now & 1) != 0; });
		sys_out(m, 7, 0x00);
		return bit;
	}
	void send(const std::vector<uint8_t> &bytes)
	{
		// The lowest bit goes first: 05h travels as 1, 0, 1 and five zeros.
		for (uint8_t b : bytes)
			for (int i = 0; i < 8 && ok; i++)
				send_bit((b >> i) & 1);
	}
	std::vector<uint8_t> receive(size_t count)
	{
		std::vector<uint8_t> out;
		for (size_t n = 0; n < count && ok; n++)
		{
			uint8_t b = 0;
			for (int i = 0; i < 8; i++)
				b = uint8_t(b | (receive_bit() << i));
			out.push_back(b);
		}
		return out;
	}
	// A whole packet: 4 bytes, then data and checksum for the commands with data.
	std::vector<uint8_t> packet()
	{
		std::vector<uint8_t> p = receive(4);
		// Commands 06h, 15h and 36h carry data; for the others bytes 2 and 3 announce nothing to
		// read. A variable header with a length of 5 is 4 + 5 + 2 = 11 bytes in all. The size
		// check covers a receive that timed out early.
		if (p.size() == 4 && (p[1] == 0x06 || p[1] == 0x15 || p[1] == 0x36))
		{
			const std::vector<uint8_t> rest = receive(size_t(p[2] | (p[3] << 8)) + 2);
			p.insert(p.end(), rest.begin(), rest.end());
		}
		return p;
	}
};

std::vector<uint8_t> with_sum(std::vector<uint8_t> head, const std::vector<uint8_t> &data)
{
	head.insert(head.end(), data.begin(), data.end());
	// The sum covers the data only, not the four command bytes, and goes out low byte first.
	const uint16_t sum = ti85_sum(data.data(), data.size());
	head.push_back(uint8_t(sum));
	head.push_back(uint8_t(sum >> 8));
	return head;
}

// A TI-85 file of the entries (type, name, data), framed by hand.
std::string ti85_file(const std::vector<std::tuple<uint8_t, std::string, std::vector<uint8_t>>> &entries,
                      const char *signature = "**TI85**\x1a\x0c")
{
	// An empty frame is 55 bytes of header and the 2-byte sum. ti85_group_append then adds one
	// entry at a time.
	std::vector<uint8_t> f(57, 0);
	std::memcpy(f.data(), signature, 10);
	for (const auto &e : entries)
		ti85_group_append(&f, std::get<0>(e), reinterpret_cast<const uint8_t *>(std::get<1>(e).data()),
		                  uint8_t(std::get<1>(e).size()), std::get<2>(e).data(), uint16_t(std::get<2>(e).size()));
	return std::string(f.begin(), f.end());
}

// Ten bytes each, the size the variable headers announce. The two differ in one byte, so variables
// that were swapped would be noticed.
const std::vector<uint8_t> kReal1 = { 0, 0xfc, 0x3f, 0x10, 0, 0, 0, 0, 0, 0 };
const std::vector<uint8_t> kReal2 = { 0, 0xfc, 0x3f, 0x20, 0, 0, 0, 0, 0, 0 };

// Changes into a scratch directory for the files the device writes.
struct in_dir
{
	// The device writes into the current directory, so the old one is kept for the destructor.
	// Declare this after the temp_dir it enters: it is then destroyed first, and the process has
	// left the directory before temp_dir goes.
	char old[4096];
	explicit in_dir(const std::string &dir)
	{
		if (getcwd(old, sizeof(old)) == nullptr || chdir(dir.c_str()) != 0)
			ADD_FAILURE() << "cannot change to " << dir;
	}
	~in_dir() { EXPECT_EQ(chdir(old), 0); }
};

void settle(sys_machine &m)
{
	// Leaves both wires free, and reads the port once so that the exchange starts from the idle
	// state.
	m.run_frames(1);
	sys_out(m, 7, 0x00);
	sys_in(m, 7);
}

/* ----- the files ----- */

std::vector<uint8_t> bytes_of(const ti85_bits &bits)
{
	// Packs the bits lowest first, the order in which send and receive pass them. The count must
	// be a multiple of 8, as there is room for whole bytes only.
	std::vector<uint8_t> out(bits.size() / 8, 0);
	for (size_t i = 0; i < bits.size(); i++)
		out[i / 8] |= uint8_t(bits[i] << (i % 8));
	return out;
}

std::string backup_file(const char *signature)
{
	std::vector<uint8_t> f(57, 0);
	std::memcpy(f.data(), signature, 10);
	const std::vector<uint8_t> parts[3] = { { 1, 2, 3 }, { 4, 5 }, { 6 } };
	// The entry header is 9 bytes long: size 3, type 1Dh, sizes 2 and 1, and the address 1234h,
	// low bytes first. The sizes must agree with the three parts, each of which follows with its
	// own length word.
	std::vector<uint8_t> body = { 0x09, 0x00, 3, 0, 0x1d, 2, 0, 1, 0, 0x34, 0x12 };
	for (const auto &p : parts)
	{
		body.push_back(uint8_t(p.size()));
		body.push_back(0);
		body.insert(body.end(), p.begin(), p.end());
	}
	// The body goes in before the two sum bytes, and the file is sealed only once it is complete.
	f.insert(f.end() - 2, body.begin(), body.end());
	ti85_file_seal(&f);
	return std::string(f.begin(), f.end());
}

TEST(Ti8xLink, FilesToPackets)
{
	const std::string group = ti85_file({ { 0, "A", kReal1 }, { 0, "B", kReal2 } });
	ti85_send_list list;
	std::string error;
	// The argument 05h asks for packets for a TI-85 and 06h for a TI-86; the file's signature has
	// to belong to the same model.
	ASSERT_TRUE(ti85_file_to_send_list(reinterpret_cast<const uint8_t *>(group.data()), group.size(), 0x05, &list, &error))
	    << error;
	ASSERT_EQ(list.items.size(), 2u);
	EXPECT_EQ(bytes_of(list.items[0].header), with_sum({ 0x05, 0x06, 5, 0 }, { 10, 0, 0, 1, 'A' }));
	EXPECT_EQ(bytes_of(list.items[1].data), with_sum({ 0x05, 0x15, 10, 0 }, kReal2));
	EXPECT_EQ(bytes_of(list.items[1].ack), (std::vector<uint8_t>{ 0x05, 0x56, 0, 0 }));
	EXPECT_EQ(bytes_of(list.end), (std::vector<uint8_t>{ 0x05, 0x92, 0, 0 }));
	EXPECT_FALSE(ti85_file_to_send_list(reinterpret_cast<const uint8_t *>(group.data()), group.size(), 0x06, &list, &error))
	    << "a TI-85 file on the TI-86";

	const std::string backup = backup_file("**TI86**\x1a\x0a");
	ASSERT_TRUE(ti85_file_to_send_list(reinterpret_cast<const uint8_t *>(backup.data()), backup.size(), 0x06, &list, &error))
	    << error;
	ASSERT_TRUE(list.backup);
	// A backup becomes one item for each of its three parts. Only the first has a header packet,
	// so the header of the second is empty.
	ASSERT_EQ(list.items.size(), 3u);
	const std::vector<uint8_t> header = bytes_of(list.items[0].header);
	ASSERT_GE(header.size(), 4u);
	// The header packet of a backup starts with 05h even for the TI-86, while its data packets
	// carry 06h.
	EXPECT_EQ(std::vector<uint8_t>(header.begin(), header.begin() + 4), (std::vector<uint8_t>{ 0x05, 0x06, 0x09, 0x00 }));
	EXPECT_EQ(bytes_of(list.items[1].data), with_sum({ 0x06, 0x15, 2, 0 }, { 4, 5 }));
	EXPECT_TRUE(list.items[1].header.empty());

	const std::vector<uint8_t> screen(1024, 0x5a);
	const std::vector<uint8_t> file = ti85_screen_file(screen.data());
	ASSERT_EQ(file.size(), 1081u);
	// The sum covers the 1024 bytes between the 55-byte header and the sum itself.
	EXPECT_EQ(file[1079] | (file[1080] << 8), ti85_sum(file.data() + 55, 1024));
}

TEST(Ti8xLink, BadFilesAreRefused)
{
	const std::string good = ti85_file({ { 0, "A", kReal1 } });
	std::string past = good;   // the entry claims more data than there is
	// The entry starts at 55 with its header length, so 57 is the low byte of the data size. It
	// was 10 and now claims 64.
	past[57] = char(0x40);
	// The data alone come to FFF0h + 20h = 10010h bytes, more than a 16-bit length can tell.
	std::string big = ti85_file({ { 0, "A", std::vector<uint8_t>(0xfff0, 1) }, { 0, "B", std::vector<uint8_t>(0x20, 1) } });
	struct row
	{
		const char *what;
		std::string file;
	};
	// The cuts aim at different checks. At 57 bytes the frame is there but its entry is not whole,
	// and the backup cut at 70 holds two of the three bytes of its first part.
	const row rows[] = {
		{ "empty", "" },
		{ "signature only", good.substr(0, 11) },
		{ "frame only", good.substr(0, 57) },
		{ "truncated entry", good.substr(0, good.size() - 5) },
		{ "entry past the end", past },
		{ "64 KB or more", big },
		{ "wrong signature", "**TI83**" + good.substr(8) },
		{ "backup part past the end", backup_file("**TI85**\x1a\x0c").substr(0, 70) },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		ti85_send_list list;
		std::string error;
		// A refused file must give an error text and leave the list empty, so that a caller cannot
		// send half of it.
		EXPECT_FALSE(ti85_file_to_send_list(reinterpret_cast<const uint8_t *>(r.file.data()), r.file.size(), 0x05, &list, &error));
		EXPECT_FALSE(error.empty());
		EXPECT_TRUE(list.items.empty()) << "nothing built";
		// the device refuses it as a medium
		sys_setup how = link_setup("ti85");
		how.files = { { "bad.85g", r.file } };
		sys_machine m("ti85", how);
		running_device *link = machine_find_device(m, "ti85serial");
		EXPECT_NE(image_load_existing(link, m.path("bad.85g").c_str()), 0);
		EXPECT_FALSE(image_is_mounted(link));
	}
}

/* ----- the device ----- */

#ifdef DRUX_HAVE_TIFILES
struct tifiles_lib
{
	tifiles_lib() { tifiles_library_init(); }
	~tifiles_lib() { tifiles_library_exit(); }
};

std::string tifiles_group(temp_dir &dir) { return tifiles_group(dir, kReal1, kReal2); }

// The entries libtifiles reads from a file: name and size of each.
std::vector<std::pair<std::string, uint32_t>> tifiles_entries(const std::string &path)
{
	// Constructed first and so destroyed last: the library stays initialised for the calls below.
	// A file that cannot be read yields an empty list, which the callers' size checks catch.
	tifiles_lib lib;
	std::vector<std::pair<std::string, uint32_t>> out;
	FileContent *c = tifiles_content_create_regular(CALC_TI85);
	if (tifiles_file_read_regular(path.c_str(), c) == 0)
		for (unsigned i = 0; i < c->num_entries; i++)
			out.push_back({ c->entries[i]->name, c->entries[i]->size });
	tifiles_content_delete_regular(c);
	return out;
}

TEST(Ti8xLink, SendsAGroupFile)
{
	temp_dir dir;
	const std::string group = tifiles_group(dir);
	ASSERT_FALSE(group.empty());
	{
		sys_setup how = link_setup("ti86");
		how.files = { { "two.86g", group } };
		sys_machine m("ti86", how);
		EXPECT_NE(image_load_existing(machine_find_device(m, "ti85serial"), m.path("two.86g").c_str()), 0)
		    << "the TI-86 device wants its own signature";
	}
	sys_setup how = link_setup("ti85");
	how.media = { { "serial", "two.85g", group } };
	sys_machine m("ti85", how);
	settle(m);
	calculator calc{ m };
	std::vector<std::vector<uint8_t>> got;
	// For each variable the device sends its header, the calculator acknowledges and asks for the
	// data with 09h, and the device acknowledges that and sends the data. Device packets start
	// with 05h, the calculator's with 85h.
	for (int i = 0; i < 2 && calc.ok; i++)
	{
		got.push_back(calc.packet());   // header
		calc.send({ 0x85, 0x56, 0, 0 });
		calc.send({ 0x85, 0x09, 0, 0 });
		got.push_back(calc.packet());   // acknowledge
		got.push_back(calc.packet());   // data
		calc.send({ 0x85, 0x56, 0, 0 });
	}
	got.push_back(calc.packet());   // end
	calc.send({ 0x85, 0x56, 0, 0 });
	ASSERT_TRUE(calc.ok);
	// Three packets for each of the two variables and the closing 92h make seven, so the second
	// variable starts at index 3.
	ASSERT_EQ(got.size(), 7u);
	EXPECT_EQ(got[0], with_sum({ 0x05, 0x06, 5, 0 }, { 10, 0, 0, 1, 'A' }));
	EXPECT_EQ(got[3], with_sum({ 0x05, 0x06, 5, 0 }, { 10, 0, 0, 1, 'B' }));
	EXPECT_EQ(got[1], (std::vector<uint8_t>{ 0x05, 0x56, 0, 0 }));
	EXPECT_EQ(got[2], with_sum({ 0x05, 0x15, 10, 0 }, kReal1));
	EXPECT_EQ(got[5], with_sum({ 0x05, 0x15, 10, 0 }, kReal2));
	EXPECT_EQ(got[6], (std::vector<uint8_t>{ 0x05, 0x92, 0, 0 }));
	EXPECT_NE(m.log().find("End sent\n"), std::string::npos);
}

TEST(Ti8xLink, SkipAndExit)
{
	temp_dir dir;
	const std::string group = tifiles_group(dir);
	// code 2 skips the first variable: the next header follows; codes 1
	// and 3 end the transfer, after which a new file mounts
	for (uint8_t code : { 2, 1, 3 })
	{
		SCOPED_TRACE(int(code));
		sys_setup how = link_setup("ti85");
		how.media = { { "serial", "two.85g", group } };
		sys_machine m("ti85", how);
		settle(m);
		calculator calc{ m };
		calc.packet();
		calc.send({ 0x85, 0x56, 0, 0 });
		if (code == 2)
		{
			// Command 36h takes the place of the 09h sent in a normal transfer, and its one data
			// byte is the code.
			calc.send(with_sum({ 0x85, 0x36, 1, 0 }, { 2 }));
			EXPECT_EQ(calc.packet(), (std::vector<uint8_t>{ 0x05, 0x56, 0, 0 }));
			EXPECT_EQ(calc.packet(), with_sum({ 0x05, 0x06, 5, 0 }, { 10, 0, 0, 1, 'B' }));
			EXPECT_TRUE(calc.ok);
			continue;
		}
		running_device *link = machine_find_device(m, "ti85serial");
		const std::string again = m.path("two.85g");
		EXPECT_NE(image_load_existing(link, again.c_str()), 0) << "refused while the transfer runs";
		if (code == 1)
			calc.send(with_sum({ 0x85, 0x36, 1, 0 }, { 1 }));
		else
			calc.send({ 0x85, 0x36, 1, 0, 3 });
		// One more port read before the mount is tried, with both wires released.
		sys_in(m, 7);
		EXPECT_EQ(image_load_existing(link, again.c_str()), 0) << "the transfer ended";
	}
}

// The calculator sends the variables to the device, "Receive data" held.
void calculator_sends(calculator &calc, const std::vector<std::pair<std::string, std::vector<uint8_t>>> &vars)
{
	for (const auto &v : vars)
	{
		// The sizes are written as single bytes with a zero high byte, so a variable must be
		// shorter than 256 bytes.
		std::vector<uint8_t> head = { uint8_t(v.second.size()), 0, 0x00, uint8_t(v.first.size()) };
		head.insert(head.end(), v.first.begin(), v.first.end());
		calc.send(with_sum({ 0x85, 0x06, uint8_t(head.size()), 0 }, head));
		EXPECT_EQ(calc.packet(), (std::vector<uint8_t>{ 0x05, 0x56, 0, 0 }));
		// The device acknowledges the header and then asks for the data in a packet of its own,
		// which the calculator must acknowledge before sending.
		EXPECT_EQ(calc.packet(), (std::vector<uint8_t>{ 0x05, 0x09, 0, 0 }));
		calc.send({ 0x85, 0x56, 0, 0 });
		calc.send(with_sum({ 0x85, 0x15, uint8_t(v.second.size()), 0 }, v.second));
		EXPECT_EQ(calc.packet(), (std::vector<uint8_t>{ 0x05, 0x56, 0, 0 }));
	}
	// The end packet closes the group: what is sent after it goes into the next numbered file.
	calc.send({ 0x85, 0x92, 0, 0 });
	EXPECT_EQ(calc.packet(), (std::vector<uint8_t>{ 0x05, 0x56, 0, 0 }));
}

TEST(Ti8xLink, ReceivesVariablesAndScreens)
{
	sys_machine m("ti85", link_setup("ti85"));
	temp_dir out;
	in_dir here(out.path());
	settle(m);
	m.press(ITEM_ID_R);
	m.run_frames(1);
	{
		calculator calc{ m };
		calculator_sends(calc, { { "A", kReal1 }, { "B", kReal2 } });
		// The flag stays down once a wait has failed, so it is raised again to let the second
		// transfer run whatever became of the first.
		calc.ok = true;
		calculator_sends(calc, { { "C", kReal2 } });
		ASSERT_TRUE(calc.ok);
	}
	const auto first = tifiles_entries(out.path() + "/00000000.85g");
	ASSERT_EQ(first.size(), 2u);
	EXPECT_EQ(first[0].first, "A");
	EXPECT_EQ(first[1].first, "B");
	EXPECT_EQ(first[1].second, 10u);
	const auto second = tifiles_entries(out.path() + "/00000001.85g");
	ASSERT_EQ(second.size(), 1u);
	EXPECT_EQ(second[0].first, "C");

	// a TI-86 header is not taken
	{
		calculator calc{ m };
		std::vector<uint8_t> head = { 10, 0, 0, 1, 'D' };
		calc.send(with_sum({ 0x86, 0x06, 5, 0 }, head));
		// Here the wait is meant to run out: with 86h as the sender no wire is pulled in answer,
		// and ok ends up false.
		calc.wait([](uint8_t l) { return l != 3; });
		EXPECT_FALSE(calc.ok) << "no acknowledge";
	}
	m.press(ITEM_ID_R, false);
	m.run_frames(1);
	// Frees the wires after the broken exchange, so that the screen dump starts from the idle
	// state.
	sys_out(m, 7, 0);
	sys_in(m, 7);

	// a screen dump
	m.press(ITEM_ID_S);
	m.run_frames(1);
	// The port is read while the key is still down. After that the device speaks first, asking for
	// the screen with 6Dh.
	sys_in(m, 7);
	m.press(ITEM_ID_S, false);
	m.run_frames(1);
	calculator calc{ m };
	EXPECT_EQ(calc.packet(), (std::vector<uint8_t>{ 0x05, 0x6d, 0, 0 }));
	calc.send({ 0x85, 0x56, 0, 0 });
	std::vector<uint8_t> screen(1024);
	for (size_t i = 0; i < screen.size(); i++)
		screen[i] = uint8_t(i * 3);
	calc.send(with_sum({ 0x85, 0x15, 0x00, 0x04 }, screen));
	EXPECT_EQ(calc.packet(), (std::vector<uint8_t>{ 0x05, 0x56, 0, 0 }));
	ASSERT_TRUE(calc.ok);
	// Screens are numbered apart from the groups, so this is 0 again although two .85g files
	// exist.
	const std::string file = out.read("00000000.85i");
	ASSERT_EQ(file.size(), 1081u);
	EXPECT_EQ(uint8_t(file[1079]) | (uint8_t(file[1080]) << 8),
	          ti85_sum(reinterpret_cast<const uint8_t *>(file.data()) + 55, 1024));
	// The pixels start at 71, after 55 bytes of file header and 16 of entry framing. Up to the sum
	// at 1079 there is room for 1008 of the 1024 bytes sent.
	EXPECT_EQ(file.substr(57 + 14, 8), std::string(reinterpret_cast<const char *>(screen.data()), 8));
	const auto picture = tifiles_entries(out.path() + "/00000000.85i");
	ASSERT_EQ(picture.size(), 1u);
	EXPECT_EQ(picture[0].first, "Screen");
}

TEST(Ti8xLink, ReceivesABackup)
{
	sys_machine m("ti85", link_setup("ti85"));
	temp_dir out;
	in_dir here(out.path());
	settle(m);
	m.press(ITEM_ID_R);
	m.run_frames(1);
	calculator calc{ m };
	const std::vector<uint8_t> parts[3] = { { 1, 2, 3 }, { 4, 5 }, { 6 } };
	calc.send(with_sum({ 0x85, 0x06, 0x09, 0x00 }, { 3, 0, 0x1d, 2, 0, 1, 0, 0x34, 0x12 }));
	EXPECT_EQ(calc.packet(), (std::vector<uint8_t>{ 0x05, 0x56, 0, 0 }));
	EXPECT_EQ(calc.packet(), (std::vector<uint8_t>{ 0x05, 0x09, 0, 0 }));
	calc.send({ 0x85, 0x56, 0, 0 });
	// One header and one request serve all three parts. Each part is acknowledged by itself, and
	// the file is expected after the third without any 92h.
	for (const auto &p : parts)
	{
		calc.send(with_sum({ 0x85, 0x15, uint8_t(p.size()), 0 }, p));
		EXPECT_EQ(calc.packet(), (std::vector<uint8_t>{ 0x05, 0x56, 0, 0 }));
	}
	ASSERT_TRUE(calc.ok);
	const std::string file = out.read("00000000.85b");
	// Bytes 11 to 52 are taken from the file itself, which leaves them out of the comparison;
	// everything before and after must match the file built by hand.
	EXPECT_EQ(file, backup_file("**TI85**\x1a\x0c").substr(0, 11) + file.substr(11, 42) +
	                    backup_file("**TI85**\x1a\x0c").substr(53));
	// The parts take 3 + 2 + 1 bytes. The other 74 are the 57-byte frame, the 11 bytes of the
	// entry header with its length word, and three part lengths of 2 bytes.
	ASSERT_EQ(file.size(), 3u + 2 + 1 + 74);
	tifiles_lib lib;
	BackupContent *c = tifiles_content_create_backup(CALC_TI85);
	ASSERT_EQ(tifiles_file_read_backup((out.path() + "/00000000.85b").c_str(), c), 0);
	EXPECT_EQ(c->data_length1, 3);
	EXPECT_EQ(c->data_length3, 1);
	EXPECT_EQ(c->mem_address, 0x1234);
	tifiles_content_delete_backup(c);
}

TEST(Ti8xLink, AFileThatCannotBeCreatedIsLogged)
{
	sys_machine m("ti85", link_setup("ti85"));
	temp_dir out;
	in_dir here(out.path());
	// The name is the first one the device would use, so opening it for writing fails.
	ASSERT_EQ(mkdir("00000000.85g", 0755), 0);   // a directory in the file's place
	settle(m);
	m.press(ITEM_ID_R);
	m.run_frames(1);
	calculator calc{ m };
	calculator_sends(calc, { { "A", kReal1 } });
	// The calculator still gets every acknowledgement; the failure shows in the log alone.
	EXPECT_TRUE(calc.ok) << "the transfer ends normally";
	EXPECT_NE(m.log().find("00000000.85g"), std::string::npos) << m.log();
}
#else
// Without the library the tests above are not built: say so as a failure.
TEST(Ti8xLink, LibtifilesIsInstalled)
{
	FAIL() << "libtifiles-dev is missing: the link-file tests need it (`make test` installs it)";
}
#endif

} // namespace
