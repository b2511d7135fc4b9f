// The FD800 on the TI-990/4, driven through its CRU bits as the CPU's LDCR
// and STCR do: the disk format by size, transfers by sector length to the
// end of the track, writes zero-filled past a short length, the illegal
// parameters, the head positions, and an ID search that ends.
#include "systest.h"
#include "ti990rom.h"

#include "drux/devices/flopdrv.h"
#include "drux/formats/basicdsk.h"
#include "drux/machine/ti990_fd800.h"

#include <gtest/gtest.h>

namespace {

using namespace ti990rom;

constexpr offs_t DATA_OUT = 0x40, COMMAND_OUT = 0x50;

sys_setup disk_setup(const std::string &disk)
{
	emitter e = ti990_program({}, [](emitter &e) {
		e.label("idle");
		e("jmp", "idle");
	});
	sys_setup how;
	how.roms = ti990_4_roms(e);
	if (!disk.empty())
		how.media = { { "flop1", "disk.dsk", disk } };
	return how;
}

// The calls of the interrupt routine with the line raised.
int raised;
void count_interrupt(running_machine *, int state)
{
	raised += state != 0;
}

struct fd800_bench
{
	explicit fd800_bench(const std::string &disk, int sides = 1) : bytes(disk), sides(sides), m("ti990_4", disk_setup(disk))
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
		fd800_reset(m, count_interrupt);
		raised = 0;
	}
	uint16_t status() { return uint16_t(sys_in(m, 10) | (sys_in(m, 11) << 8)); }
	uint16_t data() { return uint16_t(sys_in(m, 8) | (sys_in(m, 9) << 8)); }
	// bit 31 last: the write that starts the command
	uint16_t command(int command, int unit, int head, int parameter)
	{
		const uint16_t word = fd800_command(command, unit, head, parameter);
		for (offs_t bit = 0; bit < 16; bit++)
			sys_out(m, COMMAND_OUT + bit, (word >> bit) & 1);
		return status();
	}
	void handshake() { sys_out(m, DATA_OUT + 15, 1); }
	void give(uint16_t word)
	{
		for (offs_t bit = 0; bit < 16; bit++)
			sys_out(m, DATA_OUT + bit, (word >> bit) & 1);
	}
	uint16_t disk_word(int cylinder, int head, int sector, int word) const
	{
		const size_t at = fd800_offset(sides, cylinder, head, sector) + 2 * size_t(word);
		return uint16_t((uint8_t(bytes[at]) << 8) | uint8_t(bytes[at + 1]));
	}
	int track() { return floppy_drive_get_current_track(floppy_get_device(m, 0)); }

	std::string bytes;
	int sides;
	sys_machine m;
};

TEST(Ti990Fd800, FormatBySize)
{
	const size_t side = 77 * 26 * 128;
	for (size_t size : { side, 2 * side })
	{
		SCOPED_TRACE(size);
		const int sides = int(size / side);
		fd800_bench b(fd800_disk(sides), sides);
		EXPECT_EQ(b.command(0, 0, 0, 0) & 0x7fff, FD800_DONE);
		EXPECT_EQ(b.command(1, 0, sides - 1, 40) & 0x7fff, FD800_DONE);
		b.command(4, 0, sides - 1, 9);
		EXPECT_EQ(b.data(), b.disk_word(40, sides - 1, 9, 0));
		EXPECT_EQ(b.command(1, 0, 0, 76) & 0x7fff, FD800_DONE);
	}
	for (size_t size : { size_t(1), size_t(128), side - 1, side + 1, 3 * side / 2, 2 * side + 128, 4 * side })
	{
		SCOPED_TRACE(size);
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("ti990_4", disk_setup(std::string(size, '\xe5'))), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find("disk.dsk"), std::string::npos) << printed;
	}
}

// Sector 25 then 26 read with each length: one interrupt per sector, the
// transfer ends with sector 26.
TEST(Ti990Fd800, TransferLengthsAndTheEndOfTrack)
{
	for (int length : { 64, 32, 1 })
	{
		SCOPED_TRACE(length);
		fd800_bench b(fd800_disk(1));
		b.command(10, 0, 0, 0);   // interrupts on
		EXPECT_EQ(b.command(1, 0, 0, 3), FD800_INT_REQUEST | FD800_DONE);
		EXPECT_EQ(b.command(3, 0, 0, length), FD800_INT_REQUEST | FD800_DONE);
		EXPECT_EQ(b.command(4, 0, 0, 25), FD800_INT_REQUEST | FD800_MORE_DATA | FD800_DONE);
		raised = 0;
		for (int sector : { 25, 26 })
			for (int word = 0; word < length; word++)
			{
				EXPECT_EQ(b.data(), b.disk_word(3, 0, sector, word)) << sector << " " << word;
				b.handshake();
			}
		EXPECT_EQ(raised, 2);
		EXPECT_EQ(b.status(), FD800_INT_REQUEST | FD800_DONE) << "no more data after sector 26";
		const uint16_t last = b.data();
		b.handshake();
		EXPECT_EQ(b.data(), last);
		EXPECT_EQ(raised, 2);
	}
}

TEST(Ti990Fd800, Sector1ReadsTheWholeTrack)
{
	fd800_bench b(fd800_disk(2), 2);
	b.command(14, 0, 1, 60);   // seek and read sector 1
	for (int sector = 1; sector <= 26; sector++)
		for (int word = 0; word < 64; word++)
		{
			ASSERT_EQ(b.data(), b.disk_word(60, 1, sector, word)) << sector << " " << word;
			b.handshake();
		}
	EXPECT_EQ(b.status(), FD800_INT_REQUEST | FD800_DONE);
}

// 32 words written per sector; the rest of each sector reads back zero.
// A command during a transfer ends it.
TEST(Ti990Fd800, ShortWritesZeroFill)
{
	fd800_bench b(fd800_disk(1));
	b.command(1, 0, 0, 10);
	b.command(3, 0, 0, 32);
	EXPECT_EQ(b.command(7, 0, 0, 12), FD800_INT_REQUEST | FD800_MORE_DATA | FD800_DONE);
	for (int word = 0; word < 64; word++)   // sectors 12 and 13
		b.give(uint16_t(0x1000 + word));
	EXPECT_EQ(b.status(), FD800_INT_REQUEST | FD800_MORE_DATA | FD800_DONE) << "ready for sector 14";
	EXPECT_EQ(b.command(11, 0, 0, 0), FD800_INT_REQUEST | FD800_DONE);
	b.command(3, 0, 0, 64);
	b.command(4, 0, 0, 12);
	for (int word = 0; word < 3 * 64; word++)
	{
		const int sector = 12 + word / 64, at = word % 64;
		const uint16_t want = sector == 14 ? b.disk_word(10, 0, 14, at) : at < 32 ? uint16_t(0x1000 + (sector - 12) * 32 + at) : 0;
		ASSERT_EQ(b.data(), want) << sector << " " << at;
		b.handshake();
	}
}

// Illegal parameters leave the length and the head where they were.
TEST(Ti990Fd800, IllegalParameters)
{
	fd800_bench b(fd800_disk(1));
	b.command(1, 0, 0, 20);
	ASSERT_EQ(b.track(), 20);
	b.command(3, 0, 0, 16);
	const struct
	{
		const char *name;
		int         command, parameter;
	} rows[] = {
		{ "length 0", 3, 0 }, { "length 65", 3, 65 }, { "seek to 77", 1, 77 }, { "seek to 127", 14, 127 },
		{ "read sector 0", 4, 0 }, { "read sector 27", 4, 27 }, { "write sector 31", 7, 31 }, { "step to 77", 12, 77 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		EXPECT_EQ(b.command(row.command, 0, 0, row.parameter), FD800_INT_REQUEST | FD800_ILLEGAL);
		EXPECT_EQ(b.track(), 20);
	}
	b.command(4, 0, 0, 2);   // still 16 words a sector
	for (int word = 0; word < 16; word++)
		b.handshake();
	EXPECT_EQ(b.data(), b.disk_word(20, 0, 3, 0));
}

// Restore and step move the head by the physical position; read ID shows
// the cylinder under it. An empty drive is not ready.
TEST(Ti990Fd800, RestoreStepAndReadId)
{
	fd800_bench b(fd800_disk(1));
	b.command(1, 0, 0, 30);
	EXPECT_EQ(b.command(12, 0, 0, 12) & 0x7fff, FD800_DONE) << "restores first";
	EXPECT_EQ(b.track(), 12);
	EXPECT_EQ(b.command(5, 0, 0, 0) & 0x7fff, FD800_DONE);
	EXPECT_EQ(b.data() >> 8, 12);
	EXPECT_EQ(b.command(2, 0, 0, 0) & 0x7fff, FD800_DONE);
	EXPECT_EQ(b.track(), 0);
	EXPECT_EQ(b.command(1, 1, 0, 5), FD800_INT_REQUEST | FD800_NOT_READY | (1 << 13));
	EXPECT_EQ(b.command(0, 1, 0, 0), FD800_INT_REQUEST | FD800_NOT_READY | (1 << 13));
	EXPECT_EQ(b.command(15, 0, 0, 0), 0);
}

// A track without the wanted ID: the search gives up after one turn's IDs
// with "ID not found" instead of looping.
TEST(Ti990Fd800, MissingSectorIdEndsTheSearch)
{
	fd800_bench b(fd800_disk(1));
	floppy_image *floppy = floppy_drive_get_flopimg(floppy_get_device(b.m, 0));
	ASSERT_NE(floppy, nullptr);
	static_cast<basicdsk_geometry *>(floppy_tag(floppy))->first_sector_id = 40;   // IDs 40-65
	b.command(10, 0, 0, 0);
	raised = 0;
	EXPECT_EQ(b.command(4, 0, 0, 5), FD800_INT_REQUEST | FD800_ID_NOT_FOUND);
	EXPECT_EQ(raised, 1);
	EXPECT_EQ(b.command(7, 0, 0, 5), FD800_INT_REQUEST | FD800_MORE_DATA | FD800_DONE);
	for (int word = 0; word < 64; word++)
		b.give(0);
	EXPECT_EQ(b.status() & FD800_ID_NOT_FOUND, FD800_ID_NOT_FOUND);
	EXPECT_EQ(b.status() & FD800_MORE_DATA, 0);
}

} // namespace
