// The X68000 SASI controller driven through its registers as the IPL does,
// on "hdf" images made in the test: reads and writes, REQUEST SENSE, the
// rejected and out-of-range commands, the REQ handshake and images whose size
// is not a whole number of blocks.
#include "mediatest.h"

#include "drux/machine/x68k_hdc.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drives the controller one bus byte at a time and compares the data, status and message with
// images of known contents. run() does a whole command: select(), the command bytes, data out or
// in as register 1 shows the phase, then status and message. After each byte step() lets emulated
// time pass, since REQ comes back on a timer. A test mounts its image before the commands that
// need it, and written data is checked in the file after unloading.
MCONFIG_START(hdc_tokens)
	MCONFIG_DEVICE_ADD("x68k_hdc", X68KHDC, 0)
MCONFIG_END

std::vector<uint8_t> disk(size_t bytes)
{
	std::vector<uint8_t> d(bytes);
	// Each block starts 13 higher than the one before, so a read from the wrong block shows up.
	// Block 0x10 starts with 0xd0.
	for (size_t i = 0; i < bytes; i++)
		d[i] = uint8_t((i >> 8) * 13 + i);
	return d;
}

struct result
{
	std::vector<uint8_t> data;
	// -1 stays in place if the command never reaches the status phase, so it can't be mistaken for
	// a good status of 0.
	int status = -1, message = -1;
};

class X68kHdc : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m.start();
		image_init(m);
		m.reset();
	}
	void TearDown() override { image_unload_all(m); }

	// Returns the load result, 0 for success, and leaves judging it to the caller, as some images
	// are meant to be refused.
	int mount(const std::vector<uint8_t> &image, const char *name = "disk.hdf")
	{
		EXPECT_TRUE(env.write(name, image));
		return image_load_existing(hdc, name);
	}
	// One microsecond, longer than the 450 ns after which REQ returns for the next byte.
	void step() { m.run_until(attotime_add(m.now(), attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000))); }
	// Reading register 0 in a data or status phase takes the byte from the bus, so it must be read
	// once per byte.
	uint8_t reg(int n) { return x68k_hdc_r(hdc, uint32_t(n)); }
	void reg(int n, uint8_t v) { x68k_hdc_w(hdc, uint32_t(n), v); }
	void select()
	{
		// The write to register 3 raises BSY and the write to register 1 moves to the command
		// phase. REQ is not up until time has passed.
		reg(3, 1);
		reg(1, 0);
		step();
	}

	// A whole command: out bytes for a data-out phase, up to in_max bytes read
	// while the bus shows data in.
	result run(const std::vector<uint8_t> &command, const std::vector<uint8_t> &out = {}, size_t in_max = 0x10000)
	{
		result r;
		select();
		for (uint8_t b : command)
		{
			reg(0, b);
			step();
		}
		for (uint8_t b : out)
		{
			// With both bits clear the controller still wants data. Stopping here keeps leftover
			// output bytes from being sent in the status phase.
			if ((reg(1) & 0x0c) != 0)   // C/D or I/O: the data phase is over
				break;
			reg(0, b);
			step();
		}
		// in_max bounds the loop. If it is reached with data still waiting, the status and message
		// stay -1.
		while ((reg(1) & 0x0c) == 0x04 && r.data.size() < in_max)   // data in
		{
			r.data.push_back(reg(0));
			step();
		}
		// Status and message are two successive bytes from register 0; taking the message frees
		// the bus for the next select().
		if ((reg(1) & 0x0c) == 0x0c)
		{
			r.status = reg(0);
			step();
			r.message = reg(0);
		}
		return r;
	}

	media_env env;
	test_machine m{ hdc_tokens };
	// Uses m in its initializer, so it must be declared after m.
	running_device *hdc = m.device("x68k_hdc");
};

TEST_F(X68kHdc, ReadsBlocksFromTheLba)
{
	const std::vector<uint8_t> image = disk(0x20 * 256);
	ASSERT_EQ(mount(image), 0) << image_error(hdc);
	const result r = run({ 0x08, 0x00, 0x00, 0x10, 0x02, 0x00 });
	ASSERT_EQ(r.data.size(), 512u);
	// Block 0x10 times 256 bytes is offset 0x1000.
	EXPECT_TRUE(std::equal(r.data.begin(), r.data.end(), image.begin() + 0x1000));
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.message, 0);
	EXPECT_EQ(reg(1), 0x00) << "bus free again";
	EXPECT_EQ(reg(2), 0xff);
}

TEST_F(X68kHdc, HandshakeAndSelectionGuards)
{
	reg(1, 0);
	EXPECT_EQ(reg(1), 0x00) << "no command phase without selection";
	reg(3, 1);
	EXPECT_EQ(reg(1), 0x02) << "BSY";
	reg(1, 0);
	EXPECT_EQ(reg(1), 0x0a) << "C/D, REQ not yet";
	step();
	EXPECT_EQ(reg(1), 0x0b) << "BSY, C/D, REQ";
	reg(3, 1);
	EXPECT_EQ(reg(1), 0x0b) << "selecting again outside bus free does nothing";
	reg(0, 0x0b);
	EXPECT_EQ(reg(1) & 0x01, 0) << "REQ drops for each byte";
	step();
	EXPECT_EQ(reg(1) & 0x01, 1);
}

TEST_F(X68kHdc, CommandOutcomes)
{
	ASSERT_EQ(mount(disk(0x40 * 256)), 0);
	struct row
	{
		const char *what;
		std::vector<uint8_t> command;
		std::vector<uint8_t> data;
		int status;
	};
	const std::vector<uint8_t> no_data;
	// The rows share one controller with no reset between them, so each also checks that the
	// command before it left the bus free. The image has blocks 0 to 0x3f; a read of two from 0x3f
	// returns nothing, not even the block that exists.
	const row rows[] = {
		{ "REQUEST SENSE, byte 3 = 0: four bytes whatever byte 4 says", { 0x03, 0, 0, 0, 0x10, 0 }, { 1, 0, 0, 0 }, 0 },
		{ "REQUEST SENSE of 8: zeros after the sense bytes", { 0x03, 0, 0, 8, 0, 0 }, { 1, 0, 0, 0, 0, 0, 0, 0 }, 0 },
		{ "group 1 opcode takes ten bytes, then check condition", { 0x2a, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, no_data, 2 },
		{ "unknown group 0 opcode", { 0x05, 0, 0, 0, 0, 0 }, no_data, 2 },
		{ "REZERO UNIT", { 0x01, 0, 0, 0, 0, 0 }, no_data, 0 },
		{ "SEEK", { 0x0b, 0, 0, 0x20, 0, 0 }, no_data, 0 },
		{ "READ of the last block", { 0x08, 0, 0, 0x3f, 1, 0 }, disk(0x40 * 256), 0 },
		{ "READ past the end", { 0x08, 0, 0, 0x3f, 2, 0 }, no_data, 2 },
		{ "READ far past the end", { 0x08, 0x1f, 0xff, 0xff, 1, 0 }, no_data, 2 },
		{ "WRITE past the end", { 0x0a, 0, 0, 0x40, 1, 0 }, no_data, 2 },
	};
	for (const row &r : rows)
	{
		const result got = run(r.command, {}, 4096);
		std::vector<uint8_t> want = r.data;
		if (want.size() > 256)   // the last block of the image
			want.assign(r.data.end() - 256, r.data.end());
		EXPECT_EQ(got.data, want) << r.what;
		EXPECT_EQ(got.status, r.status) << r.what;
		EXPECT_EQ(got.message, 0) << r.what;
	}

	// Six bytes of a group 1 command leave it still in the command phase.
	select();
	for (uint8_t b : { 0x2a, 0, 0, 0, 0, 0 })
	{
		reg(0, b);
		step();
	}
	// BSY, C/D and REQ are up: four more command bytes are still awaited.
	EXPECT_EQ(reg(1), 0x0b);
}

TEST_F(X68kHdc, WritesReachTheImage)
{
	ASSERT_EQ(mount(disk(8 * 256)), 0);
	const std::vector<uint8_t> block(256, 0xa5);
	result r = run({ 0x0a, 0, 0, 2, 1, 0 }, block);
	EXPECT_EQ(r.status, 0);
	// A count of 0 takes one byte, then completes.
	r = run({ 0x0a, 0, 0, 5, 0, 0 }, { 0x77, 0x88 });
	EXPECT_EQ(r.status, 0);
	// SPECIFY takes ten bytes and keeps none.
	r = run({ 0xc2, 0, 0, 0, 0, 0 }, std::vector<uint8_t>(10, 0x33));
	EXPECT_EQ(r.status, 0);
	// The image is closed before the file is read, so the check sees what was really saved.
	image_unload(hdc);
	const std::string saved = env.read("disk.hdf");
	ASSERT_EQ(saved.size(), 8u * 256);
	std::vector<uint8_t> want = disk(8 * 256);
	// Block 2 covers bytes 512 to 767.
	std::fill(want.begin() + 512, want.begin() + 768, 0xa5);
	// The zero-count write reached the first byte of block 5. The 0x88 after it was not sent,
	// because run() saw the data phase end.
	want[5 * 256] = 0x77;
	for (size_t i = 0; i < want.size(); i++)
		if (uint8_t(saved[i]) != want[i])
		{
			ADD_FAILURE() << "byte " << i << " is " << int(uint8_t(saved[i])) << ", not " << int(want[i]);
			// One wrong byte is enough; stopping avoids a failure for every later one.
			break;
		}
}

TEST_F(X68kHdc, NoImageEndsReadAndWriteWithCheckCondition)
{
	EXPECT_EQ(run({ 0x08, 0, 0, 0, 1, 0 }).status, 2);
	EXPECT_EQ(run({ 0x0a, 0, 0, 0, 1, 0 }).status, 2);
	EXPECT_EQ(run({ 0x04, 0, 0, 0, 0, 0 }).status, 0) << "FORMAT UNIT writes nothing and completes";
	// This text has no full stop, unlike the message for an image lost in the data phase, so the
	// two searches tell the paths apart.
	EXPECT_NE(m.log_text().find("SASI: No HD connected\n"), std::string::npos);
}

// The image gone inside a data phase: the byte reads FF, I/O goes up with
// C/D clear and REQ dropped, and REQ comes back after the byte's 450 ns.
TEST_F(X68kHdc, ImageUnloadedInTheDataPhase)
{
	ASSERT_EQ(mount(disk(4 * 256)), 0) << image_error(hdc);
	select();
	for (uint8_t b : { 0x08, 0, 0, 0, 1, 0 })
	{
		reg(0, b);
		step();
	}
	ASSERT_EQ(reg(1) & 0x0c, 0x04) << "data in";
	// Takes one byte first, so the image disappears partway through the block.
	reg(0);
	step();
	image_unload(hdc);
	EXPECT_EQ(reg(0), 0xff);
	// BSY and I/O without REQ; one step later REQ makes it 0x07.
	EXPECT_EQ(reg(1), 0x06);
	step();
	EXPECT_EQ(reg(1), 0x07);
	EXPECT_NE(m.log_text().find("SASI: No HD connected.\n"), std::string::npos);
}

TEST_F(X68kHdc, ImagesOfOddSizes)
{
	struct row { const char *what; size_t bytes; bool mounts; const char *log; uint8_t last_lba; };
	const row rows[] = {
		{ "empty", 0, false, "holds no whole block", 0 },
		{ "shorter than a block", 100, false, "holds no whole block", 0 },
		{ "one block", 256, true, "", 0 },
		{ "three blocks and a tail", 3 * 256 + 232, true, "the last 232 bytes are not used", 2 },
	};
	for (const row &r : rows)
	{
		// The previous row's image is released before its file is written again under the same
		// name.
		image_unload(hdc);
		// Otherwise a message from an earlier row could satisfy the search below.
		m.clear_log();
		const std::vector<uint8_t> image = disk(r.bytes);
		EXPECT_EQ(mount(image) == 0, r.mounts) << r.what;
		EXPECT_NE(m.log_text().find(r.log), std::string::npos) << r.what << ": " << m.log_text();
		if (!r.mounts)
			continue;
		const result last = run({ 0x08, 0, 0, r.last_lba, 1, 0 });
		EXPECT_EQ(last.status, 0) << r.what;
		ASSERT_EQ(last.data.size(), 256u) << r.what;
		EXPECT_TRUE(std::equal(last.data.begin(), last.data.end(), image.begin() + r.last_lba * 256)) << r.what;
		// With 1000 bytes, blocks 0 to 2 are whole and block 3 would begin in the 232-byte tail,
		// so it must be refused.
		const result past = run({ 0x08, 0, 0, uint8_t(r.last_lba + 1), 1, 0 });
		EXPECT_EQ(past.status, 2) << r.what << ": the tail is not a block";
		EXPECT_TRUE(past.data.empty()) << r.what;
	}
}

TEST_F(X68kHdc, CreatedImageIsBlankAndFull)
{
	ASSERT_EQ(image_create(hdc, "new.hdf", nullptr, nullptr), 0) << image_error(hdc);
	EXPECT_EQ(image_file_length(hdc), 81048u * 256);
	// The block number is spread over three bytes: 0x013c97 is 65536 + 15511 = 81047. The next
	// one, 0x013c98, is the first past the end.
	const result r = run({ 0x08, 0x01, 0x3c, 0x97, 1, 0 });   // block 81,047, the last
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.data, std::vector<uint8_t>(256, 0));
	EXPECT_EQ(run({ 0x08, 0x01, 0x3c, 0x98, 1, 0 }).status, 2);
}

} // namespace
