// The Commodore serial bus: wired lines, members, callbacks.
#include "testmachine.h"

#include "drux/machine/cbmiec.h"
#include "drux/machine/mc6852.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts a serial bus on small machines and checks the level of its five lines and the callbacks
// that writes set off. A chain table names the members and the callbacks they bind; a test boots a
// machine with such a chain, writes a line on behalf of a device and reads the bus level back. The
// callbacks append to one shared list, so a test clears it before the writes whose calls it
// compares.
std::vector<std::string> seen;
void data_w(running_device *device, int state)
{
	// The tag is that of the device the callback is bound to, not of the writer: a write by "host"
	// can log "drive data 0".
	seen.push_back(std::string(device->tag.text) + " data " + std::to_string(state));
}
void atn_w(running_device *device, int state)
{
	seen.push_back(std::string(device->tag.text) + " atn " + std::to_string(state));
}

// "host" binds nothing, "drive" DATA and ATN, "twin" (the same tag again) DATA
const cbm_iec_daisy_config chain[] = {
	{ "host", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ "drive", DEVCB_NULL, DEVCB_DEVICE_LINE("drive", atn_w), DEVCB_NULL, DEVCB_DEVICE_LINE("drive", data_w), DEVCB_NULL },
	{ "host", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_DEVICE_LINE("host", data_w), DEVCB_NULL },
	{ nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
};
// Only the terminator: a null tag ends a chain, so this bus has no members.
const cbm_iec_daisy_config empty_chain[] = {
	{ nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
};
const cbm_iec_daisy_config bad_chain[] = {
	{ "host", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ "c1541", DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
};

MCONFIG_START(bus_tokens)
	MCONFIG_DEVICE_ADD("host", MC6852, 0)
	MCONFIG_DEVICE_ADD("drive", MC6852, 0)
	MCONFIG_DEVICE_ADD("stranger", MC6852, 0)
	MCONFIG_CBM_IEC_BUS_ADD("iec", chain)
MCONFIG_END

MCONFIG_START(empty_tokens)
	MCONFIG_DEVICE_ADD("host", MC6852, 0)
	MCONFIG_CBM_IEC_BUS_ADD("iec", empty_chain)
MCONFIG_END

MCONFIG_START(bad_tokens)
	MCONFIG_DEVICE_ADD("host", MC6852, 0)
	MCONFIG_CBM_IEC_BUS_ADD("iec", bad_chain)
MCONFIG_END

typedef int (*read_fn)(running_device *);
typedef void (*write_fn)(running_device *, running_device *, int);
// Both tables keep the same line order, so one index picks the read and the write of one line; 3
// is DATA in each.
const read_fn reads[] = { cbm_iec_srq_r, cbm_iec_atn_r, cbm_iec_clk_r, cbm_iec_data_r, cbm_iec_reset_r };
const write_fn writes[] = { cbm_iec_srq_w, cbm_iec_atn_w, cbm_iec_clk_w, cbm_iec_data_w, cbm_iec_reset_w };

TEST(CbmSerialBus, EachLineIsTheWiredAndOfItsMembers)
{
	test_machine m(bus_tokens);
	m.boot();
	running_device *bus = m.device("iec"), *host = m.device("host"), *drive = m.device("drive");
	for (int line = 0; line < 5; line++)
	{
		SCOPED_TRACE(line);
		EXPECT_EQ(reads[line](bus), 1);
		writes[line](bus, host, 0);
		EXPECT_EQ(reads[line](bus), 0);
		writes[line](bus, drive, 0);
		// Both members hold the line low by now, so this release alone must leave it at 0.
		writes[line](bus, host, 5);    // any non-zero level releases
		EXPECT_EQ(reads[line](bus), 0);
		writes[line](bus, drive, 1);
		EXPECT_EQ(reads[line](bus), 1);
		// With the line released, all five must read 1, which is also the state the next pass
		// starts from.
		for (int other = 0; other < 5; other++)
			EXPECT_EQ(reads[other](bus), 1) << other;
	}
}

TEST(CbmSerialBus, EveryWriteTellsTheBoundMembersTheBusLevel)
{
	test_machine m(bus_tokens);
	m.boot();
	running_device *bus = m.device("iec"), *host = m.device("host"), *drive = m.device("drive");
	seen.clear();
	cbm_iec_data_w(bus, host, 0);
	cbm_iec_data_w(bus, drive, 0);
	// Two writes give four entries: members are called in chain order, and the second write
	// reports 0 again although the level was already 0.
	EXPECT_EQ(seen, (std::vector<std::string>{ "drive data 0", "host data 0", "drive data 0", "host data 0" }));

	// one of two holders releases: the bus stays low and both callbacks see 0
	seen.clear();
	cbm_iec_data_w(bus, host, 1);
	EXPECT_EQ(cbm_iec_data_r(bus), 0);
	EXPECT_EQ(seen, (std::vector<std::string>{ "drive data 0", "host data 0" }));
	// the last holder releases: everyone sees 1, and again on a repeat
	seen.clear();
	cbm_iec_data_w(bus, drive, 1);
	cbm_iec_data_w(bus, drive, 1);
	EXPECT_EQ(seen, (std::vector<std::string>{ "drive data 1", "host data 1", "drive data 1", "host data 1" }));

	// a line no member binds calls nothing; ATN only the drive's
	seen.clear();
	cbm_iec_clk_w(bus, host, 0);
	cbm_iec_atn_w(bus, host, 0);
	EXPECT_EQ(seen, (std::vector<std::string>{ "drive atn 0" }));
}

TEST(CbmSerialBus, StrangersAndSecondEntriesChangeNoLevel)
{
	test_machine m(bus_tokens);
	m.boot();
	running_device *bus = m.device("iec"), *host = m.device("host");
	seen.clear();
	// No chain entry names this writer, so the level stays 1, yet the callbacks still run and get
	// that 1.
	cbm_iec_data_w(bus, m.device("stranger"), 0);
	EXPECT_EQ(cbm_iec_data_r(bus), 1);
	EXPECT_EQ(seen, (std::vector<std::string>{ "drive data 1", "host data 1" }));

	// the first "host" entry takes the write, the second stays released
	cbm_iec_data_w(bus, host, 0);
	// Only the first entry takes this release, so a low kept by the second would hold the bus at
	// 0.
	cbm_iec_data_w(bus, host, 1);
	EXPECT_EQ(cbm_iec_data_r(bus), 1);
	cbm_iec_data_w(bus, host, 0);
	EXPECT_EQ(cbm_iec_data_r(bus), 0);
}

TEST(CbmSerialBus, AnEmptyChainReadsReleasedAndIgnoresWrites)
{
	test_machine m(empty_tokens);
	m.boot();
	running_device *bus = m.device("iec");
	seen.clear();
	for (int line = 0; line < 5; line++)
	{
		writes[line](bus, m.device("host"), 0);
		EXPECT_EQ(reads[line](bus), 1) << line;
	}
	EXPECT_TRUE(seen.empty());
}

TEST(CbmSerialBus, AMemberTagWithoutADeviceStopsTheStart)
{
	// Building and booting both happen inside the lambda, so the fatal error may come from either.
	expect_fatal([] {
		test_machine m(bad_tokens);
		m.boot();
	}, "Unable to locate device 'c1541'");
}

} // anonymous namespace
