// badfloppies.h - floppy images a system must refuse or read only as far
// as they go: empty, of no known kind, and cut inside a track (a DSK and a
// D88 that mount, an ImageDisk image its container refuses); and the check
// of a uPD765 system on them, reading the cut sector 2 through its ports.
#pragma once

#include "floppytest.h"
#include "shortdisks.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct bad_floppy
{
	const char *file;
	std::string image;
	const char *message;   // the refusal's text, or null: it mounts
};

inline std::vector<bad_floppy> bad_floppies()
{
	return { { "empty.dsk", "", "Invalid image" },
		     { "odd.img", std::string(1000, '\x5a'), "Invalid image" },
		     { "cut.dsk", short_dsk(), nullptr },
		     { "cut.d88", short_d88(), nullptr },
		     { "cut.imd", short_imd(), "Invalid IMD file: a track's sectors are cut short" } };
}

// Whether the image is refused with its message; a refusal that should not
// be one fails.
inline bool bad_floppy_refused(const char *system, const sys_setup &how, const bad_floppy &c)
{
	if (c.message == nullptr)
		return false;
	testing::internal::CaptureStderr();
	EXPECT_THROW(sys_machine(system, how), std::exception);
	const std::string printed = testing::internal::GetCapturedStderr();
	EXPECT_NE(printed.find(c.message), std::string::npos) << printed;
	return true;
}

// Each image in floppy 1 of the system; a mounted one's sector 2 reads
// its 100 bytes of '2' and then filler, every byte coming.
inline void expect_upd765_bad_floppies(const char *system, const sys_setup &base, offs_t status_port,
                                       offs_t data_port)
{
	for (const bad_floppy &c : bad_floppies())
	{
		SCOPED_TRACE(c.file);
		sys_setup how = base;
		how.media = { { "flop1", c.file, c.image } };
		if (bad_floppy_refused(system, how, c))
			continue;
		sys_machine m(system, how);
		upd765_poller fdc{ [&] { return sys_in(m, status_port); }, [&] { return sys_in(m, data_port); },
			               [&](uint8_t d) { sys_out(m, data_port, d); }, [&] { m.run_cycles(200); } };
		const std::vector<int> data = fdc.read_sector(2, [&] { m.run_frames(2); });
		for (int i = 0; i < 100; i++)
			ASSERT_EQ(data[size_t(i)], '2') << i;
		for (int d : data)
			EXPECT_GE(d, 0) << "a byte did not come";
	}
}
