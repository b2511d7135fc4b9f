// The Saturn CD block driven through its registers on a machine of the
// test's own (the CD-ROM image device, the sector timer, CD audio), with
// discs made here: an ISO volume from genisoimage as a raw data track, an
// audio track, and hand-made volumes for the bad-input cases.
#include "drux/machine/saturn_cdb.h"

#include "cdimage.h"
#include "drux/devices/chd_cd.h"
#include "drux/image.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/sound/cdda.h"
#include "emu/timer.h"
#include "lib/util/byteord.h"
#include "mediatest.h"
#include "saturncd.h"
#include "soundtest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds a minimal machine and drives the CD block on it by register reads and writes, then checks
// the answers, the HIRQ bits, the status word and the block's own state. A test mounts an image,
// which resets the block, connects a filter to a partition, starts play and steps the sector
// timer. Sectors that pass the filter land in the partition, and the data port reads them back for
// comparison with the source volume. The filter setup and the connection outlive a block reset, so
// tests that loop over discs or modes set up again what they depend on.
MCONFIG_START(cdb_config)
	MCONFIG_CDROM_ADD("cdrom")
	MCONFIG_TIMER_ADD("sector_timer", cdblock_sector_tick)
	MCONFIG_SOUND_ADD("cdda", SOUND_CDDA, 0)
MCONFIG_END

// register byte offsets
constexpr uint32_t DATA = 0x18000, DATA2 = 0x98000, HIRQ = 0x90008, HIRQ_MASK = 0x9000C;
// A register sits in the upper half of its 32-bit word, so the helpers shift values by 16 and
// access with the mask 0xFFFF0000.
constexpr uint32_t CR1 = 0x90018, CR2 = 0x9001C, CR3 = 0x90020, CR4 = 0x90024;

// 588 stereo pairs of 16-bit samples make 2,352 bytes, one raw CD frame.
constexpr int SAMPLES_PER_FRAME = 588;

// The step of 600 is larger than the 588 samples of a frame, so neighbouring frames share no
// values: frame 0 ends at 587 and frame 1 starts at 600. A dropped or repeated frame therefore
// shows up as a wrong sample. The sum is taken unsigned and wraps when narrowed, from frame 54 on.
int16_t audio_left(uint32_t frame, int i) { return int16_t(frame * 600 + uint32_t(i)); }

// One directory record as ISO-9660 lays it out.
struct record
{
	std::string name;
	uint32_t fad, length;
	uint8_t flags;
	bool operator==(const record &o) const { return name == o.name && fad == o.fad && length == o.length && flags == o.flags; }
};
// Lets the test framework print a readable record when a comparison fails. The flags are cast to
// int because a uint8_t would be printed as a character.
std::ostream &operator<<(std::ostream &os, const record &r)
{
	return os << "{" << r.name << " " << r.fad << " " << r.length << " " << int(r.flags) << "}";
}

// The records of a directory extent by the volume's own rules: a zero length
// byte ends the records of a sector.
std::vector<record> iso_directory(const volume &v, uint32_t lba, uint32_t length)
{
	std::vector<record> out;
	// Just the whole sectors of the extent are walked; a length that is no multiple of 2,048 loses
	// its tail.
	for (uint32_t s = 0; s < length / 2048; s++)
	{
		const uint8_t *sec = v.sector(lba + s);
		// Offsets 2, 10, 25, 32 and 33 of a record hold the sector, the length, the flags, the
		// name length and the name. Going through c_str() cuts the name at its first zero byte, so
		// the "." entry, whose name is one zero byte, becomes an empty string as it does in
		// listing(). Adding 150 turns a sector number into a FAD: sector 20 is FAD 170.
		for (uint32_t off = 0; off < 2048 && sec[off] != 0; off += sec[off])
			out.push_back({ std::string(reinterpret_cast<const char *>(sec + off + 33), sec[off + 32]).c_str(), get_le32(sec + off + 2) + 150,
			                get_le32(sec + off + 10), sec[off + 25] });
	}
	return out;
}

// The root record of the primary volume descriptor at sector 16.
record iso_root(const volume &v)
{
	// The root's record is embedded at offset 156 of the descriptor and has the same layout as a
	// record in a directory extent.
	const uint8_t *r = v.sector(16) + 156;
	return { "", get_le32(r + 2) + 150, get_le32(r + 10), r[25] };
}

/* ----- hand-made volumes ----- */

void put_record(uint8_t *at, uint8_t reclen, uint32_t lba, uint32_t length, uint8_t flags, const std::string &name)
{
	std::memset(at, 0, reclen);
	at[0] = reclen;
	put_le32(at + 2, lba);
	put_le32(at + 10, length);
	at[25] = flags;
	// The stored name length is the full one even if the copy below is cut to fit the record.
	at[32] = uint8_t(name.size());
	std::memcpy(at + 33, name.data(), std::min<size_t>(name.size(), reclen - 33u));
}

// A volume of the given sectors with a primary descriptor at 16 whose root
// is (root_lba, root_length) and a terminator at 17.
volume hand_volume(uint32_t sectors, uint32_t root_lba, uint32_t root_length)
{
	volume v;
	v.bytes.assign(size_t(sectors) * 2048, '\0');
	uint8_t *pvd = reinterpret_cast<uint8_t *>(&v.bytes[16 * 2048]);
	pvd[0] = 1;
	std::memcpy(pvd + 1, "CD001", 5);
	put_record(pvd + 156, 34, root_lba, root_length, 2, std::string(1, '\0'));
	uint8_t *term = pvd + 2048;
	term[0] = 0xFF;
	std::memcpy(term + 1, "CD001", 5);
	return v;
}

// The pointer goes straight into the volume's bytes and is good until they are resized. Neither
// the sector nor the offset is checked, and an offset may run on past 2,048 into the next sector.
uint8_t *at(volume &v, uint32_t lba, uint32_t off) { return reinterpret_cast<uint8_t *>(&v.bytes[size_t(lba) * 2048 + off]); }

class SaturnCdb : public ::testing::Test
{
protected:
	// No disc is mounted here, so a test that wants one calls insert() first. The state pointer is
	// fetched after the block's init and then used to look at fields that the registers don't
	// show.
	void SetUp() override
	{
		machine.start_with_streams();
		machine.reset();
		image_init(machine);
		saturn_cdb_init(machine);
		cdb = saturn_cdb_get_state();
		timer = machine.device("sector_timer");
	}
	// The block's state refers to the mounted disc through cdb->cdrom, so the block is shut down
	// before the images are unloaded.
	void TearDown() override
	{
		cdblock_exit(machine);
		image_unload_all(machine);
	}

	// The volume as a raw data track, with an audio track of audio_frames
	// after it when asked; the image cut to image_frames when not 0. Then
	// the machine reset.
	void insert(const volume &v, uint32_t audio_frames = 0, uint32_t image_frames = 0)
	{
		std::vector<cd_track_spec> tracks = { { "MODE1_RAW", v.sectors(), false } };
		if (audio_frames)
			tracks.push_back({ "AUDIO", audio_frames, false });
		const uint32_t data = v.sectors();
		// The filler is asked for frames by their number on the whole disc. Below the data count
		// it wraps the volume's sector as a raw one; above it, the count is subtracted so that the
		// audio pattern starts at frame 0 of its own track.
		insert_image(tracks, [&](uint32_t lba, uint8_t *frame) {
			if (lba < data)
				return raw_sector(v.sector(lba), lba, frame);
			for (int i = 0; i < SAMPLES_PER_FRAME; i++)
			{
				// Samples are stored big-endian, left then right. The right channel is the negated
				// left, so swapped channels can't pass for correct ones.
				put_be16(frame + 4 * i, uint16_t(audio_left(lba - data, i)));
				put_be16(frame + 4 * i + 2, uint16_t(-audio_left(lba - data, i)));
			}
		}, image_frames);
	}
	// The reset comes after the load because that is when the block picks up the disc and reads
	// its root directory. To swap discs within a test, unload the drive before calling this. A
	// failed assertion returns from this function alone, and the test calling it carries on.
	void insert_image(const std::vector<cd_track_spec> &tracks, const cd_frame_filler &fill, uint32_t image_frames = 0)
	{
		ASSERT_TRUE(write_cd_image(env.path("disc.chd"), tracks, fill, image_frames));
		ASSERT_EQ(image_load_existing(machine.device("cdrom"), "disc.chd"), 0);
		cdblock_reset(machine);
	}
	void insert_ours(uint32_t audio_frames = 0) { insert(our_iso(), audio_frames); }

	void w(uint32_t off, uint16_t v) { stvcd_w(nullptr, off / 4, uint32_t(v) << 16, 0xFFFF0000); }
	uint16_t r(uint32_t off) { return uint16_t(stvcd_r(nullptr, off / 4, 0xFFFF0000) >> 16); }
	// A read takes the next four bytes of the open transfer, so calling this for its side effect
	// is a way to skip data.
	uint32_t data32() { return stvcd_r(nullptr, DATA / 4, 0xFFFFFFFF); }
	uint16_t data16() { return uint16_t(stvcd_r(nullptr, DATA2 / 4, 0xFFFF0000) >> 16); }
	// The registers are written in order with CR4 last, and the tests read the answer straight
	// afterwards with no tick in between.
	void cmd(uint16_t c1, uint16_t c2, uint16_t c3, uint16_t c4)
	{
		w(CR1, c1);
		w(CR2, c2);
		w(CR3, c3);
		w(CR4, c4);
	}
	std::vector<uint16_t> answer() { return { r(CR1), r(CR2), r(CR3), r(CR4) }; }

	// n expiries of the sector timer
	void ticks(uint32_t n)
	{
		// The expiry is asked for again on each pass because the timer rearms itself. The extra
		// microsecond carries the run just past the expiry, so the callback has certainly run when
		// the loop goes on.
		for (uint32_t i = 0; i < n; i++)
			machine.run_until(attotime_add(timer_device_get_expire_time(timer), attotime_in_hz(1000000)));
	}
	// Filter f connected, sending what it accepts to partition p, nothing on.
	void route(uint8_t f = 0, uint8_t p = 0)
	{
		cmd(0x3000, 0, uint16_t(f << 8), 0);
		cmd(0x4601, uint16_t(p << 8), uint16_t(f << 8), 0);
		cmd(0x4602, 0x00FF, uint16_t(f << 8), 0);
	}
	void play(uint32_t fad, uint32_t frames)
	{
		// The FAD is split into its bits 16 to 19 in the low nibble of CR1 and the rest in CR2,
		// with 0x80 marking it as a FAD. For FAD 0x12345 that gives CR1 0x1081 and CR2 0x2345;
		// play(150, 4) sends 0x1080, 0x0096, 0, 4.
		cmd(uint16_t(0x1080 | ((fad >> 16) & 0x0F)), uint16_t(fad), uint16_t(frames >> 16), uint16_t(frames));
	}
	// This issues a command of its own, so it replaces whatever answer the registers held. Check
	// an earlier answer before calling it.
	uint16_t sectors_in(uint8_t p)
	{
		cmd(0x5100, 0, uint16_t(p << 8), 0);
		return r(CR4);
	}
	// Counts log entries equal to the whole line, newline included.
	size_t logged(const std::string &line) const { return size_t(std::count(machine.log().begin(), machine.log().end(), line)); }
	int file_id(const std::string &name) const
	{
		for (size_t i = 0; i < cdb->curdir.size(); i++)
			if (name == cdb->curdir[i].name)
				return int(i);
		// This marks the test as failed without stopping it, and the id 0 returned keeps later
		// indexing away from a negative number.
		ADD_FAILURE() << "no file " << name;
		return 0;
	}
	std::vector<record> listing() const
	{
		std::vector<record> out;
		for (const cdblock_direntry &e : cdb->curdir)
			out.push_back({ e.name, e.firstfad, e.length, e.flags });
		return out;
	}

	// Members are built in this order and destroyed in reverse, so the environment outlives the
	// machine that uses its files.
	media_env env;
	test_machine machine{ cdb_config };
	saturn_cdb_state *cdb = nullptr;
	running_device *timer = nullptr;
};

/* ----- registers and commands ----- */

TEST_F(SaturnCdb, ResetSignsTheRegistersAndHirqWritesOnlyClear)
{
	insert_ours();
	const uint32_t sign[4] = { 0x0043, 0x4442, 0x4C4F, 0x434B };
	// The full 32-bit read shows that the register fills the upper half and the lower half reads
	// as zero.
	for (int i = 0; i < 4; i++)
		EXPECT_EQ(stvcd_r(nullptr, (CR1 + 4 * i) / 4, 0xFFFFFFFF), sign[i] << 16) << "CR" << i + 1;
	EXPECT_EQ(cdb->cd_stat, 0x0100);

	EXPECT_EQ(cdb->hirq, 0xFFFF);
	// A write ANDs into HIRQ: a zero bit clears its flag and a one bit leaves it alone. The read
	// after it yields 0xFFFE without 0x0028, which is 0xFFD6. Since reads alter bits, most checks
	// look at cdb->hirq instead of the register.
	w(HIRQ, 0xFFFE);
	EXPECT_EQ(cdb->hirq, 0xFFFE);
	EXPECT_EQ(r(HIRQ), 0xFFD6);   // bits 3 and 5 cleared on a read, bit 2 set
	w(HIRQ, 0);
	EXPECT_EQ(r(HIRQ), 0x0004);
	w(HIRQ_MASK, 0x1234);
	EXPECT_EQ(r(HIRQ_MASK), 0x1234);
	EXPECT_EQ(stvcd_r(nullptr, 0x90000 / 4, 0xFFFFFFFF), 0u);

	// no transfer open: 16-bit data reads give 0xFFFF, 32-bit ones 0
	EXPECT_EQ(data16(), 0xFFFF);
	EXPECT_EQ(stvcd_r(nullptr, DATA / 4, 0x0000FFFF), 0xFFFFu);
	EXPECT_EQ(data32(), 0u);
	channel_capture err(OUTPUT_CHANNEL_ERROR);
	EXPECT_EQ(stvcd_r(nullptr, DATA / 4, 0x00FF0000), 0u);
	EXPECT_EQ(err.text(), "CD: Unknown data buffer read @ mask = 00ff0000\n");

	// a reset keeps the filters and the connection, a new machine does not
	route(3, 5);
	cdblock_reset(machine);
	EXPECT_EQ(cdb->curfilter, 3);
	EXPECT_EQ(cdb->filters[3].condtrue, 5);
	saturn_cdb_init(machine);
	EXPECT_EQ(cdb->curfilter, 0xFF);
	EXPECT_EQ(cdb->filters[3].condtrue, 0);
	EXPECT_EQ(cdb->freeblocks, 200);
}

// A refused command here raises no HIRQ bit at all, not even bit 0, and the passing ticks leave
// the FAD at 0.
TEST_F(SaturnCdb, WithoutADiscEveryCommandAnswersNoDisc)
{
	cdblock_reset(machine);
	EXPECT_EQ(cdb->cd_stat, 0x0600);
	for (uint16_t code : { 0x0000, 0x0200, 0x1080, 0x7400 })
	{
		w(HIRQ, 0);
		cmd(code, 0x0096, 0, 0x0010);
		EXPECT_EQ(answer(), (std::vector<uint16_t>{ 0x06FF, 0xFFFF, 0xFFFF, 0xFFFF })) << code;
		EXPECT_EQ(cdb->hirq, 0) << code;
	}
	ticks(3);
	EXPECT_EQ(cdb->cd_curfad, 0u);
}

TEST_F(SaturnCdb, GetTocListsTheTracksTheFirstTheLastAndTheLeadOut)
{
	const uint32_t data = our_iso().sectors();
	struct row { uint32_t audio; std::vector<std::vector<uint8_t>> tracks; uint8_t last; };
	const uint32_t audio_fad = data + 150;
	const row rows[] = {
		{ 0, { { 0x41, 0, 0, 0x96 } }, 0x41 },
		{ 75, { { 0x41, 0, 0, 0x96 }, { 0x01, uint8_t(audio_fad >> 16), uint8_t(audio_fad >> 8), uint8_t(audio_fad) } }, 0x01 },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.audio);
		image_unload(machine.device("cdrom"));
		insert_ours(c.audio);
		w(HIRQ, 0);
		cmd(0x0200, 0, 0, 0);
		EXPECT_EQ(r(CR2), 0x00CC);
		EXPECT_EQ(cdb->cd_stat, 0x4100);
		EXPECT_EQ(cdb->hirq, 0x0003);

		// The table is 102 entries of four bytes: 99 tracks, then the first track, the last track
		// and the lead-out. Entries for absent tracks stay 0xFF, and the 408 bytes are the 204
		// words (0x00CC) announced in CR2.
		std::vector<uint8_t> want(408, 0xFF);
		for (size_t t = 0; t < c.tracks.size(); t++)
			std::copy(c.tracks[t].begin(), c.tracks[t].end(), want.begin() + ptrdiff_t(4 * t));
		const uint32_t leadout = data + c.audio + 150;
		// The lead-out is expected with 0x41 in both rows, even when the last track is audio and
		// has 0x01.
		const uint8_t tail[12] = { 0x41, 1, 0, 0, c.last, uint8_t(c.tracks.size()), 0, 0,
		                           0x41, uint8_t(leadout >> 16), uint8_t(leadout >> 8), uint8_t(leadout) };
		std::copy(tail, tail + 12, want.begin() + 99 * 4);
		std::vector<uint8_t> got;
		for (int i = 0; i < 204; i++)
		{
			const uint16_t word = data16();
			got.push_back(uint8_t(word >> 8));
			got.push_back(uint8_t(word));
		}
		EXPECT_EQ(got, want);
		EXPECT_EQ(data16(), 0xFFFF);   // the 205th

		cmd(0x0300, 0, 0, 0);   // session information: the lead-out
		EXPECT_EQ(answer(), (std::vector<uint16_t>{ 0, 0, uint16_t(0x0100 | (leadout >> 16)), uint16_t(leadout) }));
	}
}

TEST_F(SaturnCdb, TheSectorClockReplacesAnAnswerWithThePeriodicReport)
{
	insert_ours();
	cmd(0x0400, 0, 0, 0);   // initialise: FAD 150
	EXPECT_EQ(answer(), (std::vector<uint16_t>{ 0x0400, 0x4101, 0x0100, 0x0096 }));
	cmd(0x0100, 0, 0, 0);
	EXPECT_EQ(answer(), (std::vector<uint16_t>{ 0x0100, 0x0201, 0x0000, 0x0400 }));
	w(HIRQ, 0);
	ticks(1);
	// The report carries the 0x2000 bit on top of the paused status 0x0100, and with nothing to
	// play the FAD stays at 150. The write to CR1 below takes that bit off again.
	EXPECT_EQ(answer(), (std::vector<uint16_t>{ 0x2100, 0x4101, 0x0000, 0x0096 }));
	EXPECT_EQ(cdb->hirq, 0x0400);   // nothing to play
	w(CR1, 0);
	EXPECT_EQ(cdb->cd_stat, 0x0100);
}

TEST_F(SaturnCdb, CommandsAnswerInTheirRegisters)
{
	insert_ours();
	struct row { std::vector<uint16_t> in, out; uint16_t hirq, stat; const char *error; };
	// Where an output column repeats its input, the command left that register alone. In the
	// 0x1181 row the low nibble of CR1 and CR2 join to FAD 0x11234, which comes back as 0x0001 and
	// 0x1234 in CR3 and CR4. The last row is a code with no handler, which still raises HIRQ bit
	// 0.
	const row rows[] = {
		{ { 0x0000, 0, 0, 0 }, { 0x0100, 0x4101, 0x0100, 0x0096 }, 0x0001, 0x0100, "" },
		{ { 0x0100, 0, 0, 0 }, { 0x0100, 0x0201, 0x0000, 0x0400 }, 0x0001, 0x0100, "" },
		{ { 0x0301, 0, 0, 0 }, { 0x0000, 0x0000, 0x0100, 0x0000 }, 0x0001, 0x0100, "" },
		{ { 0x0302, 7, 7, 7 }, { 0x0000, 7, 7, 7 }, 0x0001, 0x0100, "CD: Unknown request to Get Session Info 2\n" },
		{ { 0x1000, 0x0096, 0, 0x10 }, { 0x1000, 0x4101, 0x0100, 0x0096 }, 0x0003, 0x0300,
		  "CD: Play Disk track mode, not yet implemented\n" },
		{ { 0x1181, 0x1234, 0, 0 }, { 0x0100, 0x4101, 0x0001, 0x1234 }, 0x0001, 0x0100, "" },
		{ { 0x1100, 0x0000, 0, 0 }, { 0x0200, 0x4101, 0x00FF, 0xFFFF }, 0x0001, 0x0200, "" },
		{ { 0x1100, 0x0100, 0, 0 }, { 0x0100, 0x4101, 0x0000, 0x0096 }, 0x0001, 0x0100, "" },
		{ { 0x4800, 0, 0, 0 }, { 0x4800, 0x4101, 0x0100, 0x0096 }, 0x0043, 0x0100, "" },
		{ { 0x5000, 0, 0, 0 }, { 0x0100, 200, 0x1800, 200 }, 0x0043, 0x0100, "" },
		{ { 0x6002, 0, 0, 0 }, { 0x6002, 0, 0, 0 }, 0x0643, 0x0100, "" },
		{ { 0x6700, 0, 0, 0 }, { 0x6700, 0, 0, 0 }, 0x0643, 0x0100, "" },
		{ { 0x7500, 0, 0, 0 }, { 0x7500, 0, 0, 0 }, 0x02FF, 0x2100, "" },
		{ { 0x9900, 0, 0, 0 }, { 0x9900, 0, 0, 0 }, 0x0001, 0x0100, "" },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(testing::Message() << std::hex << c.in[0]);
		// Each row starts from the same FAD and status, so the order of the rows doesn't matter
		// for those. Other settings do carry over.
		cmd(0x0400, 0, 0, 0);   // FAD 150, paused
		w(HIRQ, 0);
		channel_capture err(OUTPUT_CHANNEL_ERROR);
		cmd(c.in[0], c.in[1], c.in[2], c.in[3]);
		EXPECT_EQ(answer(), c.out);
		EXPECT_EQ(cdb->hirq, c.hirq);
		EXPECT_EQ(cdb->cd_stat, c.stat);
		EXPECT_EQ(err.text(), c.error);
	}
	// Set by the 0x6002 row and kept through the initialise commands that came after it.
	EXPECT_EQ(cdb->sectlenin, 2340u);
}

TEST_F(SaturnCdb, PlayDiscPlaysItsFramesThenPauses)
{
	insert_ours();
	w(HIRQ, 0);
	cmd(0x1080, 0x0096, 0x0000, 0x0010);
	EXPECT_EQ(answer(), (std::vector<uint16_t>{ 0x1080, 0x4101, 0x0100, 0x0096 }));
	EXPECT_EQ(cdb->cd_stat, 0x0300);
	EXPECT_EQ(cdb->hirq, 0x0003);
	// Sixteen frames from 150 end with 165, so after 15 ticks play is still on. The sixteenth
	// moves the FAD to 166, pauses and raises the bits 0x0010 and 0x0004.
	ticks(15);
	EXPECT_EQ(cdb->cd_curfad, 165u);
	EXPECT_EQ(cdb->cd_stat & 0x0F00, 0x0300);
	w(HIRQ, 0);
	ticks(1);
	EXPECT_EQ(cdb->cd_curfad, 166u);
	// The periodic bit is masked out because it depends on whether a report was put in the
	// registers since the last command.
	EXPECT_EQ(cdb->cd_stat & ~0x2000, 0x0100);
	EXPECT_EQ(cdb->hirq, 0x0014);
	EXPECT_EQ(r(CR1), 0x2100);
	ticks(1);
	EXPECT_EQ(cdb->cd_curfad, 166u);
	EXPECT_TRUE(cdb->hirq & 0x0400);
}

TEST_F(SaturnCdb, SectorsComeAtOneHundredFiftyASecond)
{
	insert_ours();
	play(150, 1000);
	// The extra 1/300 second is half a sector period, which keeps the end of the run well away
	// from an expiry. Exactly 150 sectors pass, from 150 to 300.
	machine.run_until(attotime_add(machine.now(), attotime_add(attotime_in_hz(1), attotime_in_hz(300))));
	EXPECT_EQ(cdb->cd_curfad, 300u);
}

TEST_F(SaturnCdb, AnAudioTrackPlaysThroughTheCdAudioDevice)
{
	insert_ours(75);
	running_device *cdda = machine.device("cdda");
	const uint32_t first = our_iso().sectors();
	play(first + 150, 20);
	ASSERT_TRUE(cdda_audio_active(cdda));
	const std::vector<int> left = run_samples(machine, cdda, 3 * SAMPLES_PER_FRAME, 0, 0);
	ASSERT_EQ(left.size(), size_t(3 * SAMPLES_PER_FRAME));
	for (int i = 0; i < 3 * SAMPLES_PER_FRAME; i++)
		ASSERT_EQ(left[i], audio_left(uint32_t(i / SAMPLES_PER_FRAME), i % SAMPLES_PER_FRAME)) << i;

	play(150, 4);   // a data track stops it
	EXPECT_FALSE(cdda_audio_active(cdda));
}

/* ----- buffer and filters ----- */

TEST_F(SaturnCdb, RejectedSectorsCountAsPlayedAndAreStoredNowhere)
{
	insert_ours();
	for (uint8_t next : { uint8_t(0xFF), uint8_t(1) })
	{
		SCOPED_TRACE(int(next));
		cdblock_reset(machine);
		// Filter 1 is set up first so that filter 0 ends up connected. The 0x4602 below must come
		// later still, as route() sets the false connection to none.
		route(1, 1);   // filter 1 takes everything to partition 1
		route(0, 0);
		cmd(0x4602, next, 0x0000, 0);
		// The range includes both of its ends, so a length of 1 lets two frames in. Of the four
		// played, 152 and 153 are rejected, which leaves two sectors stored, 198 blocks free and
		// two log lines.
		cmd(0x4000, 0x0096, 0x0000, 0x0001);   // frames 150-151
		cmd(0x4440, 0, 0x0000, 0);             // range check only
		machine.clear_log();
		play(150, 4);
		ticks(4);
		EXPECT_EQ(cdb->cd_curfad, 154u);
		EXPECT_EQ(sectors_in(0), 2);
		EXPECT_EQ(sectors_in(1), 0);   // a second filter only takes what a reverse bit accepts
		cmd(0x5000, 0, 0, 0);
		EXPECT_EQ(r(CR2), 198);
		EXPECT_EQ(logged("curfad reject\n"), 2u);
	}
}

TEST_F(SaturnCdb, AFullBufferSkipsReadsWhileTheFadAdvances)
{
	insert_ours();
	route();
	play(150, 205);
	ticks(200);
	// The buffer has 200 blocks, so FAD 349 is the last frame stored. The remaining five are still
	// read and counted, taking the FAD to 355, but leave the buffer as it was.
	EXPECT_EQ(sectors_in(0), 200);
	EXPECT_TRUE(r(HIRQ) & 0x0008);
	machine.clear_log();
	ticks(5);
	EXPECT_EQ(cdb->cd_curfad, 355u);
	EXPECT_EQ(logged("STVCD: Reading FAD 354\n"), 1u);
	EXPECT_EQ(sectors_in(0), 200);
	EXPECT_EQ(cdb->blocks[199].fad, 349u);
	cmd(0x5000, 0, 0, 0);
	EXPECT_EQ(r(CR2), 0);

	cmd(0x6200, 0, 0x0000, 1);
	// Bit 3 follows the state of the buffer at the time of the read, so freeing one block is
	// enough to drop it.
	EXPECT_FALSE(r(HIRQ) & 0x0008);
	cmd(0x5000, 0, 0, 0);
	EXPECT_EQ(r(CR2), 1);
}

TEST_F(SaturnCdb, DeletingTheFirstTwoSectorsLeavesTheThirdAtPositionZero)
{
	insert_ours();
	route(0, 0);
	play(150, 10);
	ticks(10);
	// Going from the highest position down keeps the lower positions from shifting between
	// deletes. It leaves holes among the used blocks, so that a block number and a position in the
	// partition can't be mistaken for each other.
	for (uint16_t s : { 9, 7, 5 })
		cmd(0x6200, s, 0x0000, 1);
	route(0, 1);
	play(200, 3);   // into the free blocks 5, 7 and 9
	ticks(3);
	const cdblock_partition &p = cdb->partitions[1];
	ASSERT_EQ(std::vector<int>(p.bnum, p.bnum + 3), (std::vector<int>{ 5, 7, 9 }));

	w(HIRQ, 0);
	cmd(0x6200, 0, 0x0100, 2);
	EXPECT_EQ(cdb->hirq & 0x0081, 0x0081);
	EXPECT_EQ(sectors_in(1), 1);
	// The survivor moves from position 2 to 0 but keeps its block, 9. It was read at FAD 202,
	// which is sector 52 of the volume, and the data port must now deliver that sector.
	EXPECT_EQ(p.bnum[0], 9);
	EXPECT_EQ(p.bnum[1], 0xFF);
	EXPECT_EQ(p.size, 2048);
	cmd(0x6100, 0, 0x0100, 1);
	for (int i = 0; i < 512; i++)
		ASSERT_EQ(data32(), get_be32(our_iso().sector(52) + 4 * i)) << i;
}

TEST_F(SaturnCdb, TheDataPortReadsASectorAtEachLength)
{
	insert_ours();
	uint8_t raw[2352];
	raw_sector(our_iso().sector(20), 20, raw);
	struct row { uint8_t code; uint32_t size, from; };
	// The start offset depends on the length: 2,048 and 2,336 bytes begin after the 12 sync and 4
	// header bytes, 2,340 includes the header, and 2,352 is the whole raw sector.
	const row rows[] = { { 0, 2048, 16 }, { 1, 2336, 16 }, { 2, 2340, 12 }, { 3, 2352, 0 } };
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.size);
		cdblock_reset(machine);
		route();
		cmd(uint16_t(0x6000 | c.code), 0, 0, 0);
		play(170, 1);
		ticks(1);
		cmd(0x5200, 0, 0x0000, 1);
		cmd(0x5300, 0, 0, 0);
		EXPECT_EQ(r(CR2), c.size / 2);

		w(HIRQ, 0);
		// A count of 0xFFFF means every sector from the start position to the end of the
		// partition.
		cmd(0x6100, 0, 0x0000, 0xFFFF);
		EXPECT_EQ(cdb->hirq, 0x0083);
		EXPECT_TRUE(cdb->cd_stat & 0x4000);
		for (uint32_t i = 0; i < c.size / 4; i++)
			ASSERT_EQ(data32(), get_be32(raw + c.from + 4 * i)) << i;
		EXPECT_EQ(data32(), 0u);
		cmd(0x0600, 0, 0, 0);
		// The end-transfer command reports the number of 16-bit words read, so 2,048 bytes give
		// 1,024. The zero read past the end is not counted.
		EXPECT_EQ(r(CR2), c.size / 2);
		EXPECT_TRUE(cdb->hirq & 0x0080);
		EXPECT_FALSE(cdb->cd_stat & 0x4000);
		EXPECT_EQ(sectors_in(0), 1);   // a plain get keeps the sector

		// No end-transfer command follows here: reading the sector out is what deletes it, returns
		// its block and brings the partition's size to 0.
		cmd(0x6300, 0, 0x0000, 1);     // get then delete
		for (uint32_t i = 0; i < c.size / 4; i++)
			data32();
		EXPECT_EQ(data32(), 0u);
		EXPECT_EQ(sectors_in(0), 0);
		EXPECT_EQ(cdb->freeblocks, 200);
		EXPECT_EQ(cdb->partitions[0].size, 0);
	}
}

// What a refused command must leave as it was.
struct snapshot
{
	std::vector<uint8_t> filters, partitions;
	std::vector<int32_t> sizes;
	uint8_t curfilter;
	int freeblocks;
	cdblock_transfer xfer;
	uint32_t fad, frames, numfiles, sectlen;

	explicit snapshot(const saturn_cdb_state *s)
	    : filters(reinterpret_cast<const uint8_t *>(s->filters), reinterpret_cast<const uint8_t *>(s->filters + CDB_FILTERS)),
	      partitions(reinterpret_cast<const uint8_t *>(s->partitions), reinterpret_cast<const uint8_t *>(s->partitions + CDB_PARTITIONS)),
	      curfilter(s->curfilter), freeblocks(s->freeblocks), xfer(s->xfer32), fad(s->cd_curfad), frames(s->fadstoplay),
	      numfiles(s->numfiles), sectlen(s->sectlenin)
	{
		for (const cdblock_sector_buffer &b : s->blocks)
			sizes.push_back(b.size);
	}
	bool operator==(const snapshot &o) const
	{
		return filters == o.filters && partitions == o.partitions && sizes == o.sizes && curfilter == o.curfilter
		       && freeblocks == o.freeblocks && std::memcmp(&xfer, &o.xfer, sizeof(xfer)) == 0 && fad == o.fad
		       && frames == o.frames && numfiles == o.numfiles && sectlen == o.sectlen;
	}
};

TEST_F(SaturnCdb, NumbersOutsideWhatTheyNameAreRefused)
{
	insert_ours();
	route();
	play(150, 2);
	ticks(2);
	ASSERT_EQ(sectors_in(0), 2);
	const uint16_t files = uint16_t(cdb->numfiles);
	ASSERT_GT(files, 0);
	struct row { const char *what; uint16_t cr1, cr2, cr3, cr4; };
	// Most rows use the first number out of range: 24 (0x18 in the high byte) for filters and
	// partitions, the file count for file ids, and a span ending one past the two stored sectors.
	// 0xFF is missing from the connection rows because there it means no connection.
	const row rows[] = {
		{ "connect filter 24", 0x3000, 0, 0x1800, 0 },
		{ "connect filter 0xFE", 0x3000, 0, 0xFE00, 0 },
		{ "range of filter 24", 0x4000, 0x0096, 0x1800, 1 },
		{ "subheader of filter 24", 0x4200, 0, 0x1800, 0 },
		{ "mode of filter 25", 0x4440, 0, 0x1900, 0 },
		{ "true connection of filter 24", 0x4601, 0, 0x1800, 0 },
		{ "true connection to partition 24", 0x4601, 0x1800, 0, 0 },
		{ "false connection to filter 24", 0x4602, 0x0018, 0, 0 },
		{ "count of partition 24", 0x5100, 0, 0x1800, 0 },
		{ "size in partition 24", 0x5200, 0, 0x1800, 1 },
		{ "size past the sectors", 0x5200, 1, 0, 2 },
		{ "size from past the sectors", 0x5200, 2, 0, 1 },
		{ "get from partition 24", 0x6100, 0, 0x1800, 1 },
		{ "get from an empty partition", 0x6100, 0, 0x0100, 1 },
		{ "get from past the sectors", 0x6100, 2, 0, 1 },
		{ "get past the sectors", 0x6100, 0, 0, 3 },
		{ "delete past the sectors", 0x6200, 1, 0, 2 },
		{ "get and delete the last-sector number", 0x6300, 0xFFFF, 0, 1 },
		{ "change to a file past the table", 0x7000, 0, 0, files },
		{ "read directory of no file", 0x7100, 0, 0x00FF, 0xFFFF },
		{ "file information past the table", 0x7300, 0, 0, files },
		{ "read a file past the table", 0x7400, 0, 0, files },
		{ "read the all-files id", 0x7400, 0, 0x00FF, 0xFFFF },
	};
	const snapshot before(cdb);
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.what);
		w(HIRQ, 0);
		// Resetting the status for each row makes sure that the 0x00FF seen afterwards came from
		// this command and not from the row before.
		cdb->cd_stat = 0x0100;
		cmd(c.cr1, c.cr2, c.cr3, c.cr4);
		EXPECT_EQ(cdb->cd_stat, 0x00FF);
		EXPECT_EQ(r(CR1), 0x00FF);
		EXPECT_EQ(cdb->hirq, 0x0081);
		EXPECT_TRUE(snapshot(cdb) == before);
	}
	cmd(0x6100, 0, 0, 0xFFFF);   // the whole partition is fine
	EXPECT_EQ(cdb->xfer32.count, 2u);
}

// Eight mode-2 sectors: file number 1 at even frames, 2 at odd ones;
// frame 3 is a form-2 sector.
TEST_F(SaturnCdb, FileNumberFiltersAndTheReverseBitOnModeTwoSectors)
{
	// Frames 0, 2, 4 and 6 get file number 1, the others 2, so a file filter splits the eight
	// sectors four and four.
	auto fill = [](uint32_t lba, uint8_t *frame) { mode2_sector(lba, uint8_t(lba % 2 + 1), lba == 3 ? 0x20 : 0x08, frame); };
	insert_image({ { "MODE2_RAW", 8, false } }, fill);
	struct row { const char *what; uint8_t mode0, next, mode1; uint16_t in0, in1; size_t rejects; const char *error; };
	// The reject count is of failed file number matches, not of sectors lost, because the match is
	// logged before the reverse bit flips its result. In the third row filter 0 fails four sectors
	// and filter 1 fails the same four, giving 8, yet the reverse bit makes filter 1 store them.
	// In the fourth row they fail twice and are dropped.
	const row rows[] = {
		{ "file 1 only", 0x01, 0xFF, 0x00, 4, 0, 4, "" },
		{ "reversed: all but file 1", 0x11, 0xFF, 0x00, 4, 0, 4, "" },
		{ "the rest through a reversing second filter", 0x01, 1, 0x11, 4, 4, 8, "" },
		{ "the rest through a plain second filter", 0x01, 1, 0x01, 4, 0, 8, "" },
		{ "channel match is not tested", 0x02, 0xFF, 0x00, 8, 0, 0,
		  "STVCD: unimplemented channel number match\n" },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.what);
		cdblock_reset(machine);
		route(1, 1);
		route(0, 0);
		cmd(0x4602, c.next, 0x0000, 0);
		cmd(0x4200, 0, 0x0001, 0);   // file number 1 on both
		cmd(0x4200, 0, 0x0101, 0);
		cmd(uint16_t(0x4400 | c.mode0), 0, 0x0000, 0);
		cmd(uint16_t(0x4400 | c.mode1), 0, 0x0100, 0);
		machine.clear_log();
		channel_capture err(OUTPUT_CHANNEL_ERROR);
		play(150, 8);
		ticks(8);
		EXPECT_EQ(sectors_in(0), c.in0);
		EXPECT_EQ(sectors_in(1), c.in1);
		EXPECT_EQ(logged("fnum reject\n"), c.rejects);
		if (*c.error)
		{
			EXPECT_EQ(err.text().substr(0, std::strlen(c.error)), c.error);
			// The message must come once for each of the eight sectors and nothing else may be
			// printed.
			EXPECT_EQ(err.text().size(), 8 * std::strlen(c.error));
		}
		else
		{
			EXPECT_EQ(err.text(), "");
		}
	}

	// the form-2 sector keeps 2,324 bytes from offset 24; the others 2,048
	const cdblock_partition &p = cdb->partitions[0];
	// This relies on the last row of the table having let all eight sectors into partition 0, so
	// that a position equals a frame number. Adding a row after it would break the checks below.
	ASSERT_EQ(p.numblks, 8);
	uint8_t raw[2352];
	fill(3, raw);
	EXPECT_EQ(p.blocks[3]->size, 2324);
	EXPECT_EQ(p.blocks[2]->size, 2048);
	EXPECT_EQ(p.blocks[3]->fnum, 2);
	EXPECT_EQ(p.blocks[3]->subm, 0x20);
	cmd(0x6100, 3, 0x0000, 1);
	for (int i = 0; i < 2324 / 4; i++)
		ASSERT_EQ(data32(), get_be32(raw + 24 + 4 * i)) << i;
}

// Tracks stored without sync and header play as raw sectors all the same.
TEST_F(SaturnCdb, CookedTracksPlayAsRawSectors)
{
	struct row { const char *type; uint8_t mode; uint32_t at; };
	// User data starts at 16 in a mode 1 sector and at 24 in mode 2 form 1, where an 8-byte
	// subheader follows the header.
	for (const row &c : { row{ "MODE1", 1, 16 }, row{ "MODE2_FORM1", 2, 24 } })
	{
		SCOPED_TRACE(c.type);
		image_unload(machine.device("cdrom"));
		insert_image({ { c.type, 4, false } }, [](uint32_t lba, uint8_t *frame) {
			for (int i = 0; i < 2048; i++)
				frame[i] = uint8_t(lba + uint32_t(i) * 3);
		});
		route();
		cmd(0x6003, 0, 0, 0);   // 2,352 bytes
		play(152, 1);
		ticks(1);
		ASSERT_EQ(sectors_in(0), 1);
		const uint8_t *d = cdb->partitions[0].blocks[0]->data;
		// Twelve sync bytes, then the address as minute, second and frame, then the mode. FAD 152
		// at 75 frames a second is 2 seconds and 2 frames, hence 00 02 02.
		const uint8_t head[16] = { 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0x00, 0x02, 0x02, c.mode };
		EXPECT_EQ(std::vector<uint8_t>(d, d + 16), std::vector<uint8_t>(head, head + 16));
		for (int i = 0; i < 2048; i++)
			ASSERT_EQ(d[c.at + uint32_t(i)], uint8_t(2 + i * 3)) << i;
	}
}

/* ----- file system ----- */

TEST_F(SaturnCdb, TheDirectoryListingIsWhatGenisoimageWrote)
{
	const volume &v = our_iso();
	insert(v);
	const record root = iso_root(v);
	// The expected listing is parsed from the volume by the test's own reader, so the block's
	// parser is not checked against itself.
	const std::vector<record> want = iso_directory(v, root.fad - 150, root.length);
	ASSERT_EQ(want.size(), 5u);   // ".", "..", two files and SUB
	EXPECT_EQ(listing(), want);

	w(HIRQ, 0);
	cmd(0x7200, 0, 0, 0);
	EXPECT_EQ(r(CR2), want.size());
	EXPECT_EQ(r(CR4), 2);   // the first entry that is no directory
	EXPECT_EQ(cdb->hirq, 0x0003);
	for (uint16_t id = 0; id < want.size(); id++)
	{
		SCOPED_TRACE(id);
		cmd(0x7300, 0, 0, id);
		EXPECT_EQ(r(CR2), 6);
		EXPECT_EQ(cdb->cd_stat & 0x40FF, 0x4000);
		const std::vector<uint16_t> words = { data16(), data16(), data16(), data16(), data16(), data16() };
		// The six words are the FAD and the length, high half first, then a zero word, then the id
		// in the high byte over the flags.
		EXPECT_EQ(words, (std::vector<uint16_t>{ uint16_t(want[id].fad >> 16), uint16_t(want[id].fad), uint16_t(want[id].length >> 16),
		                                         uint16_t(want[id].length), 0, uint16_t((id << 8) | want[id].flags) }));
		EXPECT_EQ(data16(), 0xFFFF);
		cmd(0x7100, 0, 0, id);
		EXPECT_EQ(answer(), (std::vector<uint16_t>{ 0x7100, 0x4101, uint16_t(want[id].fad >> 16), uint16_t(want[id].fad) }));
	}
	cmd(0x7300, 0, 0x00FF, 0xFFFF);   // all files: no words to read
	EXPECT_EQ(r(CR2), 0x05F4);
	EXPECT_EQ(data16(), 0xFFFF);

	w(HIRQ, 0);
	const int sub = file_id("SUB");
	cmd(0x7000, 0, 0, uint16_t(sub));
	EXPECT_EQ(cdb->hirq, 0x0201);
	EXPECT_EQ(listing(), iso_directory(v, want[sub].fad - 150, want[sub].length));
	EXPECT_EQ(cdb->curdir.back().name, std::string("INNER.TXT;1"));
	// The all-files id leads from a subdirectory back to the root listing.
	cmd(0x7000, 0, 0x00FF, 0xFFFF);
	EXPECT_EQ(listing(), want);
}

TEST_F(SaturnCdb, ReadFilePlaysAFrameMoreThanWholeSectorsOfItsLength)
{
	const volume &v = our_iso();
	insert(v);
	struct row { const char *name; uint32_t frames; };
	// The frame count is the length divided by 2,048, rounded down, plus one. A length of 2,048
	// gives 2 and a length of 100 gives 1.
	for (const row &c : { row{ "F2048.BIN;1", 2 }, row{ "F100.BIN;1", 1 } })
	{
		SCOPED_TRACE(c.name);
		cdblock_reset(machine);
		route();
		const int id = file_id(c.name);
		// A copy, so the expected values don't depend on what later commands do to the directory
		// table.
		const cdblock_direntry e = cdb->curdir[id];
		w(HIRQ, 0);
		cmd(0x7400, 0, 0, uint16_t(id));
		EXPECT_EQ(answer(), (std::vector<uint16_t>{ 0x7400, 0x4101, uint16_t(e.firstfad >> 16), uint16_t(e.firstfad) }));
		EXPECT_EQ(cdb->cd_stat, 0x0380);
		EXPECT_EQ(cdb->fadstoplay, c.frames);
		ticks(c.frames);
		// 0x0200 is raised at the end of a file read, on top of the 0x0014 seen when a plain play
		// ends.
		EXPECT_EQ(cdb->hirq & 0x0214, 0x0214);
		EXPECT_EQ(cdb->cd_stat & ~0x2000, 0x0100);
		EXPECT_EQ(sectors_in(0), c.frames);
		cmd(0x6100, 0, 0, 1);
		for (int i = 0; i < 512; i++)
			ASSERT_EQ(data32(), get_be32(v.sector(e.firstfad - 150) + 4 * i)) << i;
	}
}

TEST_F(SaturnCdb, BadDiscsAnswerAndReadOnlyTheBuffer)
{
	// records of 255 bytes from offset 0 of a root extent of 8 sectors; the
	// 65th would end past the 16 KB buffer
	volume full = hand_volume(40, 20, 0x4000);
	// 64 records of 255 bytes fill 16,320 bytes of the 16,384 in the buffer, crossing sector
	// boundaries on the way.
	for (uint32_t i = 0; i < 64; i++)
		put_record(at(full, 20, 0) + 255 * i, 255, 30, 100, 0, "R" + std::to_string(i));
	put_record(at(full, 20, 0) + 255 * 64, 34, 30, 100, 0, "X");
	// The record was built with a length that fits and is changed afterwards, so building it
	// writes nothing beyond the extent. It now claims to end at 16,320 + 200 = 16,520, and its
	// 127-byte name would also run past the buffer.
	at(full, 20, 0)[255 * 64] = 200;
	at(full, 20, 0)[255 * 64 + 32] = 127;

	// a record whose name runs over the end of its sector, and a
	// subdirectory of 10 sectors whose records fill them all
	const std::string over = "OVERTHEEDGEOFTHESECTOR_0123456";
	volume crossing = hand_volume(60, 20, 0x1000);
	put_record(at(crossing, 20, 0), 34, 20, 0x1000, 2, std::string(1, '\0'));
	put_record(at(crossing, 20, 34), 40, 30, 0x5000, 2, "BIG");
	for (uint32_t i = 0; i < 30; i++)
		put_record(at(crossing, 20, 74 + 64 * i), 64, 50, 1, 0, "P" + std::to_string(i));
	// The records before it take 34 + 40 + 30 * 64 = 1,994 bytes. The name starts at 2,027 and its
	// 30 characters end at 2,057, nine bytes into the next sector. Counting this one, the root has
	// 1 + 1 + 30 + 1 = 33 records.
	put_record(at(crossing, 20, 1994), 100, 55, 77, 0, over);
	for (uint32_t s = 0; s < 10; s++)
		for (uint32_t i = 0; i < 2048 / 64; i++)
			put_record(at(crossing, 30 + s, 64 * i), 64, 50, 1, 0, "S" + std::to_string(s));

	volume big_root = hand_volume(40, 20, 0x5000);
	put_record(at(big_root, 20, 0), 34, 20, 0x5000, 2, std::string(1, '\0'));

	// records ending inside the first of two sectors: the second goes unread
	volume short_first = hand_volume(40, 20, 0x1000);
	put_record(at(short_first, 20, 0), 34, 20, 0x1000, 2, std::string(1, '\0'));
	put_record(at(short_first, 20, 34), 40, 30, 5, 0, "A.BIN;1");
	// The first sector's records end at offset 74, where a zero length byte stops the parser, so
	// this record must not be counted.
	put_record(at(short_first, 21, 0), 40, 31, 5, 0, "B.BIN;1");

	volume blank;
	blank.bytes.assign(40 * 2048, '\0');

	struct row { const char *what; const volume *v; uint32_t image_frames; uint32_t files; const char *error; };
	const row rows[] = {
		{ "the records that fit the buffer", &full, 0, 64, "" },
		{ "a record over its sector counts", &crossing, 0, 33, "" },
		{ "records that end inside the first sector", &short_first, 0, 2, "" },
		{ "a root over 16 KB", &big_root, 0, 1, "ERROR: root directory too big (20480)\n" },
		{ "no volume descriptor", &blank, 0, 0, "" },
		{ "a data track cut before its descriptor", &our_iso(), 10, 0, "" },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.what);
		image_unload(machine.device("cdrom"));
		channel_capture err(OUTPUT_CHANNEL_ERROR);
		insert(*c.v, 0, c.image_frames);
		EXPECT_EQ(cdb->numfiles, c.files);
		EXPECT_EQ(err.text(), c.error);
		EXPECT_EQ(cdb->cd_stat, 0x0100);
		// The file count is one past the last valid id, so the command must be refused; on a disc
		// with no files that makes even id 0 invalid.
		cmd(0x7400, 0, 0, uint16_t(c.files));
		EXPECT_EQ(cdb->cd_stat, 0x00FF);

		// sectors the image lacks read as zeros
		route();
		play(170, 2);
		ticks(2);
		EXPECT_EQ(cdb->cd_curfad, 172u);
		ASSERT_EQ(sectors_in(0), 2);
		// FAD 170 and 171 are sectors 20 and 21, both past the ten frames of the cut image.
		if (c.image_frames)
		{
			EXPECT_EQ(std::count(cdb->blocks[1].data, cdb->blocks[1].data + 2048, 0), 2048);
		}
	}

	// The table ended with another disc mounted, so the crossing volume is put back to look at its
	// entries.
	image_unload(machine.device("cdrom"));
	insert(crossing);
	EXPECT_EQ(std::string(cdb->curdir[32].name), over);
	EXPECT_EQ(cdb->curdir[32].firstfad, 55u + 150u);
	channel_capture err(OUTPUT_CHANNEL_ERROR);
	cmd(0x7000, 0, 0, 1);
	EXPECT_EQ(err.text(), "ERROR: new directory too big (20480)!\n");
	// The directory is cut to the 16 KB buffer: 8 sectors of 32 records each, 256 in all. The
	// records are named after their sector, so the last one kept is S7.
	ASSERT_EQ(cdb->numfiles, 8u * 32u);   // the first 8 of its 10 sectors
	EXPECT_EQ(std::string(cdb->curdir.back().name), "S7");
}

// An image without a track table does not load; one whose table lists no
// track loads with nothing on it.
TEST_F(SaturnCdb, DiscsWithoutTracks)
{
	ASSERT_TRUE(write_cd_image(env.path("none.chd"), {}, [](uint32_t, uint8_t *) {}));
	// The failed load leaves the drive empty, and the block then reports no disc, in contrast to
	// the second image, which loads and gives the paused status.
	EXPECT_NE(image_load_existing(machine.device("cdrom"), "none.chd"), 0);
	cdblock_reset(machine);
	EXPECT_EQ(cdb->cd_stat, 0x0600);

	const std::string path = env.path("empty.chd");
	chd_file *chd = nullptr;
	// Four frames of data with one frame to a hunk. The all-zero track table written below is what
	// makes the track count 0.
	ASSERT_EQ(chd_create(path.c_str(), 4 * CD_FRAME_SIZE, CD_FRAME_SIZE, CHDCOMPRESSION_NONE, nullptr), CHDERR_NONE);
	ASSERT_EQ(chd_open(path.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
	const std::vector<uint8_t> table(CD_METADATA_WORDS * 4, 0);
	EXPECT_EQ(chd_set_metadata(chd, CDROM_OLD_METADATA_TAG, 0, table.data(), uint32_t(table.size()), 0), CHDERR_NONE);
	// Closed before the load, so the device opens a finished file.
	chd_close(chd);
	ASSERT_EQ(image_load_existing(machine.device("cdrom"), "empty.chd"), 0);
	cdblock_reset(machine);
	ASSERT_NE(cdb->cdrom, nullptr);
	EXPECT_EQ(cdb->cd_stat, 0x0100);
	EXPECT_EQ(cdb->numfiles, 0u);
	cmd(0x0200, 0, 0, 0);
	std::vector<uint16_t> toc;
	for (int i = 0; i < 204; i++)
		toc.push_back(data16());
	EXPECT_EQ(toc[0], 0xFFFF);
	// An entry takes two words, so word 200 begins the last-track entry and word 203 is the low
	// half of the lead-out's FAD.
	EXPECT_EQ(toc[2 * 100], 0xFF00);   // the last of no tracks, a count of 0
	EXPECT_EQ(toc[2 * 101 + 1], 150);  // the lead-out at the start
	route();
	play(150, 20);
	ticks(20);
	// The image has four frames, yet all twenty sectors are stored, the last as 2,352 zero bytes.
	EXPECT_EQ(sectors_in(0), 20);
	EXPECT_EQ(std::count(cdb->blocks[19].data, cdb->blocks[19].data + 2352, 0), 2352);
}

} // namespace
