// The FM Towns CD-ROM interface: sector reads through "dma_1" channel 3 by
// a program of ours (a disc of our own sectors and a genisoimage data
// track), the status packets of the commands, the byte rate, interrupts,
// CD audio through "cdda" and the refusals of discs and reads that go past
// the image.
#include "cdimage.h"
#include "systest.h"
#include "tempdir.h"
#include "townstest.h"

#include "drux/drivers/fmtowns.h"
#include "emu/machine/upd71071.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;
typedef std::array<uint8_t, 4> packet;

address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_32le(m.program(), a); }
uint8_t in8(sys_machine &m, offs_t port) { return memory_read_byte_32le(io(m), port); }
void out8(sys_machine &m, offs_t port, uint8_t data) { memory_write_byte_32le(io(m), port, data); }

const attotime one_ms = attotime_in_hz(1000);

// Byte i of data frame f of our discs.
uint8_t data_byte(uint32_t f, uint32_t i) { return uint8_t(f * 37 + i * 11 + (i >> 8)); }

const double kTone = 1000.0;

// 16-bit big-endian stereo samples of a sine at kTone, its phase running on
// across the track's frames.
void tone_frame(uint32_t n, uint8_t *frame)
{
	for (uint32_t j = 0; j < 588; j++)
	{
		const double t = double(n * 588 + j) / 44100.0;
		const int16_t v = int16_t(std::lround(8000.0 * std::sin(2 * M_PI * kTone * t)));
		for (int c = 0; c < 2; c++)
		{
			frame[j * 4 + c * 2] = uint8_t(uint16_t(v) >> 8);
			frame[j * 4 + c * 2 + 1] = uint8_t(v);
		}
	}
}

// A disc of data frames of our pattern, then an audio track of the tone
// when audio_frames is not 0.
std::string our_disc(const temp_dir &dir, uint32_t data_frames, uint32_t audio_frames = 0)
{
	std::vector<cd_track_spec> tracks = { { "MODE1", data_frames, false } };
	if (audio_frames != 0)
		tracks.push_back({ "AUDIO", audio_frames, false });
	const std::string path = dir / "disc.chd";
	write_cd_image(path, tracks, [&](uint32_t lba, uint8_t *frame) {
		if (lba < data_frames)
			for (uint32_t i = 0; i < 2048; i++)
				frame[i] = data_byte(lba, i);
		else
			tone_frame(lba - data_frames, frame);
	});
	return dir.read("disc.chd");
}

// A disc whose table of contents holds more frames than the image: a
// data track of 4 frames, the image only 2 frames long, and an audio
// track wholly past the image.
std::string short_disc(const temp_dir &dir)
{
	write_cd_image(dir / "short.chd", { { "MODE1", 4, false }, { "AUDIO", 300, false } },
	               [](uint32_t, uint8_t *frame) { std::memset(frame, 0x33, CD_FRAME_SIZE); }, 2);
	return dir.read("short.chd");
}

sys_setup towns_with_disc(const std::string &ram_part, const std::string &disc)
{
	sys_setup how = towns_setup("fmtowns", ram_part);
	if (!disc.empty())
		how.media = { { "cdrom", "disc.chd", disc } };
	return how;
}

/* ----- the protocol through the ports ----- */

void send(sys_machine &m, const std::vector<uint8_t> &params, uint8_t command)
{
	for (uint8_t p : params)
		out8(m, 0x4c4, p);
	out8(m, 0x4c2, command);
}

// The packets that arrive within 5 ms of each other, each read whole.
std::vector<packet> packets(sys_machine &m, size_t most = 32)
{
	std::vector<packet> got;
	while (got.size() < most)
	{
		int waited = 0;
		while (!(in8(m, 0x4c0) & 0x02) && waited++ < 10)
			m.run_for(attotime_in_hz(2000));
		if (!(in8(m, 0x4c0) & 0x02))
			break;
		packet p;
		for (uint8_t &b : p)
			b = in8(m, 0x4c2);
		got.push_back(p);
	}
	return got;
}

std::string show(const std::vector<packet> &list)
{
	std::string text;
	char one[24];
	for (const packet &p : list)
	{
		std::snprintf(one, sizeof(one), "(%02x %02x %02x %02x) ", p[0], p[1], p[2], p[3]);
		text += one;
	}
	return text;
}

// MSF of a frame as the packets give it.
packet msf_packet(uint8_t code, uint32_t frame)
{
	const uint32_t msf = towns_cd_lba_to_msf(frame);
	return { code, uint8_t(msf >> 16), uint8_t(msf >> 8), uint8_t(msf) };
}

} // anonymous namespace

TEST(FmtownsCd, FrameToMsf)
{
	const struct { uint32_t frame, msf; } cases[] = {
		{ 0, 0x000000 }, { 4500 + 75 + 1, 0x010101 }, { 16 * 4500, 0x160000 }, { 59 * 4500 + 59 * 75 + 74, 0x595974 },
	};
	for (const auto &c : cases)
		EXPECT_EQ(towns_cd_lba_to_msf(c.frame), c.msf) << c.frame;
}

// Each row: the disc, the parameters and command byte, and the packets.
TEST(FmtownsCd, CommandPackets)
{
	temp_dir dir;
	const std::string data = our_disc(dir, 20), two = our_disc(dir, 20, 150), shorter = short_disc(dir);
	const std::vector<uint8_t> frames_0_1 = { 0x00, 0x02, 0x00, 0x00, 0x02, 0x01, 0, 0 };
	const struct
	{
		const char *what;
		const std::string *disc;
		std::vector<uint8_t> params;
		uint8_t command;
		std::vector<packet> want;
	} rows[] = {
		{ "read frames 0-1, no DMA yet", &data, frames_0_1, 0x22, { { 0, 0, 0, 0 }, { 0x22, 0, 0, 0 } } },
		{ "read whose start lies after its end", &data, { 0x00, 0x02, 0x05, 0x00, 0x02, 0x01, 0, 0 }, 0x22,
		  { { 0x01, 0, 0, 0 } } },
		{ "read past the last sector", &data, { 0x00, 0x02, 0x20, 0x00, 0x02, 0x21, 0, 0 }, 0x22,
		  { { 0x01, 0, 0, 0 } } },
		{ "read inside the table, past the image", &shorter, { 0x00, 0x02, 0x03, 0x00, 0x02, 0x03, 0, 0 }, 0x22,
		  { { 0x01, 0, 0, 0 } } },
		{ "seek", &data, {}, 0x20, { { 0, 0, 0, 0 }, { 0x04, 0, 0, 0 } } },
		{ "seek without an answer", &data, {}, 0x00, {} },
		{ "unknown command", &data, {}, 0x03, { { 0x10, 0, 0, 0 } } },
		{ "no disc", nullptr, {}, 0x20, { { 0x10, 0, 0, 0 } } },
		{ "no disc, no answer asked", nullptr, {}, 0x02, {} },
		{ "set state, nothing playing", &data, { 0, 0, 0, 0, 0, 0, 0, 0 }, 0xa0, { { 0, 1, 0, 0 } } },
		{ "READ TOC on two tracks", &two, {}, 0x25,
		  { { 0, 0, 0, 0 }, { 0x16, 0, 0, 0 }, { 0x17, 0x01, 0, 0 }, { 0x16, 0, 0, 0 }, { 0x17, 0x02, 0, 0 },
		    { 0x16, 0x10, 0xaa, 0 }, msf_packet(0x17, 170), { 0x16, 0x41, 0, 0 }, msf_packet(0x17, 0),
		    { 0x16, 0x01, 1, 0 }, msf_packet(0x17, 20) } },
		{ "READ TOC of a table longer than the image", &shorter, {}, 0x25,
		  { { 0, 0, 0, 0 }, { 0x16, 0, 0, 0 }, { 0x17, 0x01, 0, 0 }, { 0x16, 0, 0, 0 }, { 0x17, 0x02, 0, 0 },
		    { 0x16, 0x10, 0xaa, 0 }, msf_packet(0x17, 304), { 0x16, 0x41, 0, 0 }, msf_packet(0x17, 0),
		    { 0x16, 0x01, 1, 0 }, msf_packet(0x17, 4) } },
	};
	for (const auto &row : rows)
	{
		sys_machine m("fmtowns", towns_with_disc(towns_idle(), row.disc != nullptr ? *row.disc : std::string()));
		m.run_frames(2);
		send(m, row.params, row.command);
		const std::vector<packet> got = packets(m);
		EXPECT_EQ(show(got), show(row.want)) << row.what;
		EXPECT_EQ(in8(m, 0x4c0) & 0xc0, 0) << row.what << ": an interrupt without command bit 6";
		if (row.want.size() == 1 && row.want[0][0] == 0x01)
		{
			EXPECT_EQ(in8(m, 0x4c0) & 0x10, 0) << row.what << ": a refused read left DMA on";
		}
	}
}

TEST(FmtownsCd, StatusBytesCycleAndInterrupts)
{
	sys_machine m("fmtowns", towns_with_disc(towns_idle(), std::string()));
	m.run_frames(2);
	EXPECT_EQ(in8(m, 0x4c0), 0x01) << "master status after reset";

	// (0x10, 0, 0, 0) for a command with bit 5 and no disc; only the fourth
	// read clears the packet bit, the fifth starts over
	out8(m, 0x4c0, 0x03);
	out8(m, 0x4c2, 0x60);
	m.run_for(one_ms);
	m.run_for(one_ms);
	EXPECT_EQ(in8(m, 0x4c0), 0x83) << "ready, packet and command interrupt";
	EXPECT_NE(m.log().find("PIC: IRQ9 (CD-ROM) set high\n"), std::string::npos);
	const uint8_t want[5] = { 0x10, 0, 0, 0, 0x10 };
	for (int i = 0; i < 5; i++)
	{
		EXPECT_EQ(in8(m, 0x4c2), want[i]) << "read " << i;
		EXPECT_EQ((in8(m, 0x4c0) & 0x02) != 0, i < 3) << "packet bit after read " << i;
	}
	out8(m, 0x4c0, 0x80);
	EXPECT_EQ(in8(m, 0x4c0) & 0x80, 0) << "bit 7 of master control clears the interrupt";
	EXPECT_NE(m.log().find("PIC: IRQ9 (CD-ROM) set low\n"), std::string::npos);

	// the same command without bit 6: the packet comes, no interrupt
	m.clear_log();
	out8(m, 0x4c2, 0x20);
	m.run_for(one_ms);
	m.run_for(one_ms);
	EXPECT_EQ(in8(m, 0x4c0), 0x03);
	EXPECT_EQ(m.log().find("set high"), std::string::npos);
}

namespace {

const attotime half_ms = attotime_in_hz(2000), tenth_ms = attotime_in_hz(10000);

// A command whose packet comes with its interrupt (no disc: 10h), the
// interrupt enabled.
void post_with_interrupt(sys_machine &m, bool enable)
{
	if (enable)
		out8(m, 0x4c0, 0x03);
	out8(m, 0x4c2, 0x60);
}

// Reads a packet's four bytes and clears the interrupt.
void take_packet(sys_machine &m)
{
	for (int i = 0; i < 4; i++)
		in8(m, 0x4c2);
	out8(m, 0x4c0, 0x80);
}

} // namespace

// A packet posted while another is on its way is ready 1 ms after its own
// post, with its own interrupt.
TEST(FmtownsCd, EachPacketIsReadyAMillisecondAfterItsPost)
{
	sys_machine m("fmtowns", towns_with_disc(towns_idle(), std::string()));
	m.run_frames(2);
	post_with_interrupt(m, true);
	m.run_for(half_ms);
	post_with_interrupt(m, false);
	m.run_for(attotime_subtract(half_ms, tenth_ms));
	EXPECT_EQ(in8(m, 0x4c0) & 0x80, 0) << "nothing before the first packet's millisecond";
	m.run_for(attotime_add(tenth_ms, tenth_ms));
	EXPECT_EQ(in8(m, 0x4c0), 0x83) << "the first packet";
	take_packet(m);
	EXPECT_EQ(in8(m, 0x4c0) & 0x82, 0);
	m.run_for(attotime_subtract(half_ms, attotime_add(tenth_ms, tenth_ms)));
	EXPECT_EQ(in8(m, 0x4c0) & 0x80, 0) << "the second packet waits for its own millisecond";
	m.run_for(attotime_add(tenth_ms, tenth_ms));
	EXPECT_EQ(in8(m, 0x4c0), 0x83) << "the second packet, with its interrupt";
}

// A state holds the status timer, not the deadlines queued behind it: after
// a load only the loaded timer's packet comes.
TEST(FmtownsCd, ALoadedStateBringsOnlyItsOwnPacket)
{
	sys_machine m("fmtowns", towns_with_disc(towns_idle(), std::string()));
	m.run_frames(2);
	post_with_interrupt(m, true);
	ASSERT_TRUE(save_state(m, "one.sta"));
	m.run_for(half_ms);
	post_with_interrupt(m, false);   // a second packet queued behind the first
	ASSERT_TRUE(load_state(m, "one.sta"));
	m.run_for(attotime_add(one_ms, tenth_ms));
	EXPECT_EQ(in8(m, 0x4c0), 0x83) << "the loaded state's packet";
	take_packet(m);
	m.run_for(one_ms);
	EXPECT_EQ(in8(m, 0x4c0) & 0x80, 0) << "no packet the state did not hold";
}

// Two sectors by DMA from the harness: the byte rate, a masked channel
// holding the transfer, a second transfer start while one runs, the
// end-of-DMA interrupt and packets.
TEST(FmtownsCd, SectorsAtSingleSpeed)
{
	temp_dir dir;
	sys_machine m("fmtowns", towns_with_disc(towns_idle(), our_disc(dir, 20)));
	m.run_frames(2);
	// dma_1: initialise, channel 3, 4,096 bytes to 0x20000, single I/O to memory, unmasked
	const std::vector<std::pair<offs_t, uint8_t>> dma = { { 0xa0, 1 }, { 0xa1, 3 }, { 0xa2, 0xff }, { 0xa3, 0x0f },
		{ 0xa4, 0x00 }, { 0xa5, 0x00 }, { 0xa6, 0x02 }, { 0xa7, 0 }, { 0xaa, 0x44 }, { 0xaf, 0x07 } };
	for (const auto &w : dma)
		out8(m, w.first, w.second);
	out8(m, 0x4c0, 0x03);
	send(m, { 0x00, 0x02, 0x00, 0x00, 0x02, 0x01, 0, 0 }, 0x62);
	ASSERT_EQ(show(packets(m, 2)), show({ { 0, 0, 0, 0 }, { 0x22, 0, 0, 0 } }));
	out8(m, 0x4c0, 0x83);

	auto moved = [&]() {
		uint32_t address = 0;
		for (int i = 3; i >= 0; i--)
			address = (address << 8) | in8(m, 0xa4 + offs_t(i));
		return address - 0x20000;
	};
	out8(m, 0x4c6, 0x10);
	EXPECT_EQ(in8(m, 0x4c0) & 0x10, 0x10) << "DMA transfer bit";
	m.run_for(attotime_in_hz(200));        // 5 ms: 750 bytes at 150,000 a second
	EXPECT_NEAR(double(moved()), 750.0, 4.0);
	out8(m, 0xaf, 0x0f);                   // channel 3 masked for 2 ms: nothing moves
	m.run_for(attotime_in_hz(500));
	EXPECT_NEAR(double(moved()), 750.0, 4.0);
	out8(m, 0xaf, 0x07);
	out8(m, 0x4c6, 0x10);                  // changes nothing while the transfer runs
	m.run_for(attotime_in_hz(125));        // 8 ms more
	EXPECT_NEAR(double(moved()), 1950.0, 4.0);
	EXPECT_EQ(in8(m, 0x4c0) & 0x40, 0) << "end of DMA before the sector's end";
	m.run_for(one_ms);
	EXPECT_EQ(moved(), 2048u);
	EXPECT_EQ(in8(m, 0x4c0) & 0x50, 0x40) << "the sector done: DMA bit clear, end-of-DMA interrupt";
	EXPECT_NE(m.log().find("PIC: IRQ9 (CD-ROM DMA) set high\n"), std::string::npos);
	ASSERT_EQ(show(packets(m, 1)), show({ { 0x22, 0, 0, 0 } }));
	out8(m, 0x4c0, 0x43);
	out8(m, 0x4c6, 0x10);
	m.run_for(attotime_in_hz(50));
	EXPECT_EQ(moved(), 4096u);
	EXPECT_EQ(show(packets(m, 2)), show({ { 0x06, 0, 0, 0 } }));
	for (uint32_t i = 0; i < 4096; i++)
		ASSERT_EQ(peek(m, 0x20000 + i), data_byte(i / 2048, i % 2048)) << "byte " << i;
	EXPECT_EQ(peek(m, 0x20000 + 4096), 0) << "a byte past the two sectors";

	// a request with no transfer running moves a zero and leaves the buffer alone
	fmtowns_state *s = fmtowns_get_state(m);
	ASSERT_EQ(s->towns_cd_buffer_pos, -1);
	s->towns_cd_buffer[2047] = 0x5a;
	memory_write_byte_32le(m.program(), 0x20000 + 4096, 0xee);
	EXPECT_EQ(upd71071_dreq_w(s->dma_1, 1, 3), 0);
	m.run_for(one_ms);
	EXPECT_EQ(peek(m, 0x20000 + 4096), 0);
	EXPECT_EQ(s->towns_cd_buffer_pos, -1);
}

/* ----- a program of ours reads sectors ----- */

// Reads frames MSF P1-P3 to P4-P6 by DMA channel 3 into 0x8000, logging
// every packet at 0x600 and ORing the master status it saw into 0x5FF.
std::string read_program(const std::vector<uint8_t> &params, uint16_t count)
{
	std::string list;
	for (uint8_t p : params)
		list += (list.empty() ? "" : ", ") + std::to_string(p);
	return R"(
	mov di, 0x600
	mov byte [0x5ff], 0
	mov al, 1              ; dma_1: initialise, channel 3
	out 0xa0, al
	mov al, 3
	out 0xa1, al
	mov ax, )" + std::to_string(count) + R"(
	out 0xa2, al
	mov al, ah
	out 0xa3, al
	mov al, 0x00           ; to 0x00008000
	out 0xa4, al
	mov al, 0x80
	out 0xa5, al
	xor al, al
	out 0xa6, al
	out 0xa7, al
	mov al, 0x44           ; single, I/O to memory
	out 0xaa, al
	mov al, 0x07           ; channel 3 unmasked
	out 0xaf, al
	mov si, params
	mov cx, 8
	mov dx, 0x4c4
.param:
	lodsb
	out dx, al
	loop .param
	mov dx, 0x4c2
	mov al, 0x22           ; READ MODE1, answer, no interrupts
	out dx, al
	call packet
	call packet
	cmp byte [di - 4], 0x22
	jne .done
.sector:
	mov dx, 0x4c6
	mov al, 0x10
	out dx, al
	call packet
	cmp byte [di - 4], 0x22
	je .sector
.done:
	mov byte [0x500], 0
.idle:
	hlt
	jmp .idle

packet:
	mov dx, 0x4c0
.wait:
	in al, dx
	or [0x5ff], al
	test al, 2
	jz .wait
	mov dx, 0x4c2
	mov cx, 4
.byte:
	in al, dx
	stosb
	loop .byte
	ret

params: db )" + list + "\n";
}

TEST(FmtownsCd, ProgramReadsTwoSectorsByDma)
{
	temp_dir dir;
	sys_machine m("fmtowns", towns_with_disc(read_program({ 0x00, 0x02, 0x00, 0x00, 0x02, 0x01, 0, 0 }, 4095),
	                                         our_disc(dir, 20)));
	m.run_frames(10);
	ASSERT_EQ(peek(m, kTownsStatus), 0) << "the read did not end";
	const uint8_t want[4][4] = { { 0, 0, 0, 0 }, { 0x22, 0, 0, 0 }, { 0x22, 0, 0, 0 }, { 0x06, 0, 0, 0 } };
	for (int p = 0; p < 4; p++)
		for (int b = 0; b < 4; b++)
			EXPECT_EQ(peek(m, 0x600 + offs_t(p * 4 + b)), want[p][b]) << "packet " << p << " byte " << b;
	EXPECT_EQ(peek(m, 0x5ff) & 0xc0, 0) << "an interrupt bit without command bit 6";
	for (uint32_t i = 0; i < 4096; i++)
		ASSERT_EQ(peek(m, 0x8000 + i), data_byte(i / 2048, i % 2048)) << "byte " << i;
}

// A data track made by genisoimage: its primary volume descriptor at frame 16.
TEST(FmtownsCd, ProgramReadsAnIsoVolume)
{
	temp_dir dir;
	ASSERT_TRUE(dir.write("HELLO.TXT", "hello from the disc\n"));
	int status = 0;
	const std::string out = outside_tool_output("genisoimage -quiet -V DRUXTOWNS -o '" + (dir / "data.iso") + "' '"
	                                            + (dir / "HELLO.TXT") + "' 2>&1", &status);
	ASSERT_EQ(status, 0) << "genisoimage: " << out;
	const std::string iso = dir.read("data.iso");
	ASSERT_EQ(iso.size() % 2048, 0u);
	const uint32_t frames = uint32_t(iso.size() / 2048);
	ASSERT_TRUE(write_cd_image(dir / "iso.chd", { { "MODE1", frames, false } }, [&](uint32_t lba, uint8_t *frame) {
		std::memcpy(frame, iso.data() + size_t(lba) * 2048, 2048);
	}));

	// 00:02:16 is frame 16 after the lead-in
	sys_machine m("fmtowns", towns_with_disc(read_program({ 0x00, 0x02, 0x16, 0x00, 0x02, 0x16, 0, 0 }, 2047),
	                                         dir.read("iso.chd")));
	m.run_frames(6);
	ASSERT_EQ(peek(m, kTownsStatus), 0) << "the read did not end";
	EXPECT_EQ(peek(m, 0x600 + 8), 0x06) << "the end packet";
	std::string pvd;
	for (offs_t i = 0; i < 72; i++)
		pvd += char(peek(m, 0x8000 + i));
	EXPECT_EQ(pvd.substr(0, 6), std::string("\x01" "CD001"));
	EXPECT_EQ(pvd.substr(40, 9), "DRUXTOWNS");
	for (uint32_t i = 0; i < 2048; i++)
		ASSERT_EQ(peek(m, 0x8000 + i), uint8_t(iso[16 * 2048 + i])) << "byte " << i;
}

/* ----- CD audio ----- */

TEST(FmtownsCd, AudioTrackPlaysItsTone)
{
	temp_dir dir;
	sys_setup how = towns_with_disc(towns_idle(), our_disc(dir, 20, 300));
	how.record = true;
	sys_machine m("fmtowns", how);
	m.run_frames(2);
	// play from frame 20 (the audio track) to frame 320
	send(m, { 0x00, 0x00, 0x20, 0x00, 0x04, 0x20, 0, 0 }, 0x24);
	ASSERT_EQ(show(packets(m, 2)), show({ { 0, 0, 0, 0 }, { 0x07, 0, 0, 0 } }));
	const size_t from = m.samples().size();
	m.run_frames(60);
	const std::vector<int16_t> left = sys_channel(std::vector<int16_t>(m.samples().begin() + ptrdiff_t(from), m.samples().end()), 0);
	EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate(), 4800), kTone, kTone * 0.01);
	EXPECT_GT(sys_tone_level(left, 4800), 300.0);

	// the state while playing: track 2, then the times
	send(m, {}, 0x26);
	const std::vector<packet> state = packets(m, 5);
	ASSERT_EQ(state.size(), 5u) << show(state);
	EXPECT_EQ(state[1][0], 0x18);
	EXPECT_EQ(state[1][2], 2) << "the audio track";
	EXPECT_EQ(state[2][0], 0x19);
	EXPECT_EQ(state[2][1], 0x00);
	EXPECT_GE(state[2][2], 0x01) << "about a second into the track";
	EXPECT_EQ(state[4][0], 0x20);

	send(m, { 0, 0, 0, 0, 0, 0, 0, 0 }, 0xa0);
	EXPECT_EQ(show(packets(m, 1)), show({ { 0, 3, 0, 0 } })) << "set state while playing";
	send(m, {}, 0x24 | 0x80);
	EXPECT_EQ(show(packets(m, 2)), show({ { 0, 0, 0, 0 }, { 0x11, 0, 0, 0 } }));
	const size_t stopped = m.samples().size();
	m.run_frames(10);
	const std::vector<int16_t> after = sys_channel(std::vector<int16_t>(m.samples().begin() + ptrdiff_t(stopped), m.samples().end()), 0);
	EXPECT_LT(sys_tone_level(after, 2400), 50.0) << "sound after STOP CD-DA";
}

// Audio frames past the image play silence; nothing is read outside it.
TEST(FmtownsCd, AudioPastTheImageIsQuiet)
{
	temp_dir dir;
	sys_setup how = towns_with_disc(towns_idle(), short_disc(dir));
	how.record = true;
	sys_machine m("fmtowns", how);
	m.run_frames(2);
	send(m, { 0x00, 0x00, 0x04, 0x00, 0x04, 0x04, 0, 0 }, 0x24);
	EXPECT_EQ(show(packets(m, 2)), show({ { 0, 0, 0, 0 }, { 0x07, 0, 0, 0 } }));
	m.run_frames(20);
	EXPECT_LT(sys_tone_level(sys_channel(m.samples(), 0)), 50.0);
}
