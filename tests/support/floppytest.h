// floppytest.h - floppy fixtures of the system tests: a one-track CPC DSK
// image, a cpmtools disk holding HELLO.TXT, and a uPD765 driven by polling its main status register through
// the system's ports.
#pragma once

#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// A cpmtools disk of the format (a diskdef name) holding HELLO.TXT, padded
// with E5 to the image's full size; diskdefs, when given, is a diskdefs
// file of the test's own that cpmtools reads before the system's.
inline std::string cpm_disk(const std::string &format, size_t size, const std::string &diskdefs = "")
{
	temp_dir dir;
	EXPECT_TRUE(dir.write("hello.txt", "Hello from CP/M\r\n"));
	if (!diskdefs.empty())
	{
		EXPECT_TRUE(dir.write("diskdefs", diskdefs));
	}
	int status = -1;
	const std::string out = outside_tool_output("cd '" + dir.path() + "' && mkfs.cpm -f " + format +
	                                                " disk.img && cpmcp -f " + format + " disk.img hello.txt 0:HELLO.TXT 2>&1",
	                                            &status);
	EXPECT_EQ(status, 0) << "cpmtools (mkfs.cpm, cpmcp): " << out;
	std::string disk = dir.read("disk.img");
	if (disk.size() < size)
		disk.append(size - disk.size(), '\xe5');
	return disk;
}

// A standard DSK image of one track, one side and nine 512-byte sectors
// C1-C9; byte i of sector C1 + s is fill(s, i).
inline std::string dsk_image(const std::function<uint8_t(int sector, int i)> &fill = {})
{
	std::string disk = "MV - CPCEMU Disk-File\r\nDisk-Info\r\n";
	disk.resize(0x30, '\0');
	disk += char(1);   // tracks
	disk += char(1);   // sides
	disk += std::string("\x00\x13", 2);   // 0x1300 bytes a track
	disk.resize(0x100, '\0');
	std::string track = "Track-Info\r\n";
	track.resize(0x14, '\0');
	track += char(2);   // 512-byte sectors
	track += char(9);
	track += char(0x4e);
	track += char(0xe5);
	for (int i = 0; i < 9; i++)
		track += std::string{ 0, 0, char(0xc1 + i), 2, 0, 0, 0, 0 };
	track.resize(0x100, '\0');
	for (int s = 0; s < 9; s++)
		for (int i = 0; i < 512; i++)
			track += char(fill ? fill(s, i) : 0xe5);
	return disk + track;
}

// A uPD765 in non-DMA mode through its status and data ports, the machine
// run in steps while the controller is busy.
struct upd765_poller
{
	std::function<uint8_t()>        status;
	std::function<uint8_t()>        read;
	std::function<void(uint8_t)>    write;
	std::function<void()>           step;   // a little emulated time

	// Writes the command bytes, each once the controller asks for one.
	void command(std::initializer_list<uint8_t> bytes)
	{
		for (uint8_t b : bytes)
		{
			for (int i = 0; i < 1000 && (status() & 0xc0) != 0x80; i++)
				step();
			write(b);
		}
	}
	// The next byte the controller offers, or -1 when none comes.
	int next()
	{
		for (int i = 0; i < 100000; i++)
		{
			if ((status() & 0xc0) == 0xc0)
				return read();
			step();
		}
		return -1;
	}
	// Sense Interrupt Status while an interrupt is pending (the drives'
	// ready changes), at most four times.
	void sense_pending(const std::function<bool()> &pending)
	{
		for (int i = 0; i < 4 && pending(); i++)
		{
			command({ 0x08 });
			next();
			next();
		}
	}
	// Specify (non-DMA), recalibrate drive 0 and sense its interrupt; then
	// Read Data of one 512-byte sector of track 0, side 0, with its result.
	std::vector<int> read_sector(uint8_t sector, const std::function<void()> &settle)
	{
		command({ 0x03, 0xdf, 0x03 });
		command({ 0x07, 0x00 });
		settle();
		command({ 0x08 });
		next();
		next();
		command({ 0x46, 0x00, 0x00, 0x00, sector, 0x02, sector, 0x1b, 0xff });
		std::vector<int> data;
		for (int i = 0; i < 512 + 7; i++)
			data.push_back(next());
		return data;
	}
};
