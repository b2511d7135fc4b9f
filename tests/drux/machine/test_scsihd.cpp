// SCSI targets: the class framework's forwarding and data layout, and hard
// disks on the bus driven by a host through selection, REQ/ACK and the
// phases, on disk images made in the test.
#include "scsidisk.h"
#include "statefile.h"

#include "drux/devices/harddriv.h"
#include "drux/machine/scsibus.h"
#include "drux/machine/scsihd.h"
#include "emu/mconfig.h"
#include "lib/util/chd.h"
#include "lib/util/harddisk.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// hard disks at IDs 3 and 5; 5 stays without an image
const scsiconfig_table two_disks = { 2, { { 3, "harddisk1", SCSI_DEVICE_HARDDISK }, { 5, "harddisk2", SCSI_DEVICE_HARDDISK } } };
// With no line callback, the host below learns of changes only by polling the lines.
const scsibus_interface bus_intf = { &two_disks, nullptr };

MCONFIG_START(scsi_tokens)
	MCONFIG_SCSIBUS_ADD("scsibus", bus_intf)
	MCONFIG_HARDDISK_ADD("harddisk1")
	MCONFIG_HARDDISK_ADD("harddisk2")
MCONFIG_END

constexpr int BLOCKS = SCSIDISK_BLOCKS;
constexpr int BLOCK_BYTES = SCSIDISK_BLOCK_BYTES;

// The host's side of the protocol, a microsecond a step.
struct scsi_host
{
	test_machine &  m;
	// The fixture creates the host before the machine has booted, so this starts as null and each
	// test must set it before using the host.
	running_device *bus;

	struct result
	{
		bool            selected = false;
		std::vector<uint8_t> data;
		// -1 lies outside the range of a byte, so it means that no status or message arrived.
		int             status = -1, message = -1;
		std::vector<int> phases;   // each phase the target took, in order
		bool            bus_free = false;
	};

	// Emulated time advances only through run_until. One microsecond is longer than the 90 ns for
	// ACK plus the 90 ns for the answering REQ, so both have settled after a step.
	void step() { m.run_until(attotime_add(m.now(), attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000))); }
	bool line(int n) { return scsibus_get_line(bus, uint8_t(n)) == 0; }   // asserted

	// Puts the host's and the target's ID bits on the data lines, 0x88 for target 3, asserts SEL
	// and takes BSY as the answer. SEL is released whether or not a target answered.
	bool select(int id)
	{
		scsibus_data_w(bus, uint8_t(0x80 | (1 << id)));   // the host is ID 7
		scsibus_set_line(bus, SCSI_LINE_SEL, 0);
		step();
		const bool selected = line(SCSI_LINE_BSY);
		scsibus_set_line(bus, SCSI_LINE_SEL, 1);
		return selected;
	}
	// One handshake: out on the data lines (or the target's byte read).
	uint8_t handshake(int out = -1)
	{
		// Waits at most 100 steps for REQ and then carries on regardless, so a stuck target ends
		// in a failed check and not in a hang.
		for (int n = 0; n < 100 && !line(SCSI_LINE_REQ); n++)
			step();
		if (out >= 0)
			scsibus_data_w(bus, uint8_t(out));
		// The byte is taken before ACK goes out, because ACK lets the target move on to the next
		// one.
		const uint8_t in = scsibus_data_r(bus);
		scsibus_set_line(bus, SCSI_LINE_ACK, 0);
		step();
		scsibus_set_line(bus, SCSI_LINE_ACK, 1);
		step();
		return in;
	}

	// Selects the target, then answers each REQ according to the phase until BSY is released. If
	// nobody answers the selection, the result keeps its default values. The target decides how
	// many bytes each phase takes; the host only follows.
	result run(int id, const std::vector<uint8_t> &command, const std::vector<uint8_t> &out = {})
	{
		result r;
		r.selected = select(id);
		if (!r.selected)
			return r;
		size_t cmd = 0, sent = 0;
		for (int n = 0; n < 200000 && line(SCSI_LINE_BSY); n++)
		{
			// Gives the target time to raise REQ again after the ACK released at the end of the
			// previous pass.
			step();
			if (!line(SCSI_LINE_REQ))
				continue;
			const int phase = scsibus_get_phase(bus);
			// A phase is noted only when it differs from the last one, so a read of 1024 bytes
			// leaves a single DATAIN entry.
			if (r.phases.empty() || r.phases.back() != phase)
				r.phases.push_back(phase);
			switch (phase)
			{
				// Once the command or the data runs out, zeros are sent, so a target that asks for
				// too much still gets an answer.
				case SCSI_PHASE_COMMAND: scsibus_data_w(bus, cmd < command.size() ? command[cmd++] : 0); break;
				case SCSI_PHASE_DATAOUT: scsibus_data_w(bus, sent < out.size() ? out[sent++] : 0); break;
				case SCSI_PHASE_DATAIN: r.data.push_back(scsibus_data_r(bus)); break;
				case SCSI_PHASE_STATUS: r.status = scsibus_data_r(bus); break;
				case SCSI_PHASE_MESSAGE_IN: r.message = scsibus_data_r(bus); break;
				default: break;
			}
			scsibus_set_line(bus, SCSI_LINE_ACK, 0);
			step();
			EXPECT_FALSE(line(SCSI_LINE_REQ)) << "REQ stays with ACK";
			scsibus_set_line(bus, SCSI_LINE_ACK, 1);
		}
		step();
		r.bus_free = scsibus_get_phase(bus) == SCSI_PHASE_BUS_FREE && scsibus_get_lines(bus) == 0xff;
		return r;
	}
};

class ScsiHarddisk : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// A fatal assertion inside a helper returns only from that helper, so SetUp has to check
		// for it before going on without an image.
		make_scsidisk(env.path("disk.chd"));
		if (HasFatalFailure())
			return;
		m.boot();
		image_init(m);
		ASSERT_EQ(image_load_existing(m.device("harddisk1"), "disk.chd"), 0) << image_error(m.device("harddisk1"));
	}
	void TearDown() override { image_unload_all(m); }

	std::vector<uint8_t> blocks(int first, int count) { return scsidisk_blocks(first, count); }

	// The order of these members matters: the files' environment is built before the machine and
	// destroyed after it, and the host takes a reference to the machine.
	media_env    env;
	test_machine m{ scsi_tokens };
	scsi_host    host{ m, nullptr };
};

TEST_F(ScsiHarddisk, CommandsRunThroughEveryPhase)
{
	host.bus = m.device("scsibus");
	const int in[] = { SCSI_PHASE_COMMAND, SCSI_PHASE_DATAIN, SCSI_PHASE_STATUS, SCSI_PHASE_MESSAGE_IN };
	const int none[] = { SCSI_PHASE_COMMAND, SCSI_PHASE_STATUS, SCSI_PHASE_MESSAGE_IN };
	struct row
	{
		const char *name;
		std::vector<uint8_t> command;
		std::vector<uint8_t> data;   // expected data in
		int status;
		bool has_data;
	};
	// The rows run in order on one drive, and each sense row reports on the row before it. The
	// read past the end starts at the last block and asks for two, one too many. Read capacity
	// returns the last block's number and then 0x00000200, 512 bytes a block. BLOCKS - 1 is
	// written as one byte, so it must not exceed 255.
	const row rows[] = {
		{ "test unit ready", { 0x00, 0, 0, 0, 0, 0 }, {}, 0x00, false },
		{ "read(6) two blocks", { 0x08, 0, 0, 5, 2, 0 }, blocks(5, 2), 0x00, true },
		{ "read(10) the last block", { 0x28, 0, 0, 0, 0, BLOCKS - 1, 0, 0, 1, 0 }, blocks(BLOCKS - 1, 1), 0x00, true },
		{ "read capacity", { 0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, { 0, 0, 0, BLOCKS - 1, 0, 0, 2, 0 }, 0x00, true },
		{ "read past the end", { 0x28, 0, 0, 0, 0, BLOCKS - 1, 0, 0, 2, 0 }, {}, 0x02, false },
		{ "sense: illegal request, block out of range",
		  { 0x03, 0, 0, 0, 18, 0 }, { 0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x21, 0, 0, 0, 0, 0 }, 0x00, true },
		{ "unknown command", { 0xff, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, {}, 0x02, false },
		{ "sense: illegal command", { 0x03, 0, 0, 0, 13, 0 }, { 0x70, 0, 0x05, 0, 0, 0, 0, 10, 0, 0, 0, 0, 0x20 }, 0x00, true },
		{ "sense is cleared by the read", { 0x03, 0, 0, 0, 3, 0 }, { 0x70, 0, 0x00 }, 0x00, true },
	};
	for (const row &t : rows)
	{
		SCOPED_TRACE(t.name);
		const scsi_host::result r = host.run(3, t.command);
		ASSERT_TRUE(r.selected);
		EXPECT_EQ(r.data, t.data);
		EXPECT_EQ(r.status, t.status);
		EXPECT_EQ(r.message, 0x00);
		if (t.has_data)
			EXPECT_EQ(r.phases, std::vector<int>(std::begin(in), std::end(in)));
		else
			EXPECT_EQ(r.phases, std::vector<int>(std::begin(none), std::end(none)));
		EXPECT_TRUE(r.bus_free);
	}
	// INQUIRY: a direct-access device and its names
	const scsi_host::result inq = host.run(3, { 0x12, 0, 0, 0, 36, 0 });
	// Fatal, because the checks below index into the data. The names start at byte 8 and fill the
	// other 28: 8 for the vendor, 16 for the product and 4 for the revision.
	ASSERT_EQ(inq.data.size(), 36u);
	EXPECT_EQ(inq.data[0], 0x00);
	EXPECT_EQ(std::string(inq.data.begin() + 8, inq.data.end()), "DRUX    HARD DISK       1.0 ");
}

TEST_F(ScsiHarddisk, WritesReachTheImage)
{
	host.bus = m.device("scsibus");
	std::vector<uint8_t> out(3 * BLOCK_BYTES);
	for (size_t i = 0; i < out.size(); i++)
		out[i] = uint8_t(i * 7 + 1);
	// WRITE(10) of three blocks from block 10 covers 10 to 12, which makes 13 the neighbour
	// checked below.
	const scsi_host::result w = host.run(3, { 0x2a, 0, 0, 0, 0, 10, 0, 0, 3, 0 }, out);
	EXPECT_EQ(w.status, 0x00);
	const int phases[] = { SCSI_PHASE_COMMAND, SCSI_PHASE_DATAOUT, SCSI_PHASE_STATUS, SCSI_PHASE_MESSAGE_IN };
	EXPECT_EQ(w.phases, std::vector<int>(std::begin(phases), std::end(phases)));
	EXPECT_EQ(host.run(3, { 0x08, 0, 0, 10, 3, 0 }).data, out);
	EXPECT_EQ(host.run(3, { 0x08, 0, 0, 13, 1, 0 }).data, blocks(13, 1));   // the next block untouched
	// WRITE(6) of one block, read back directly from the image
	std::vector<uint8_t> one(BLOCK_BYTES, 0xa5);
	EXPECT_EQ(host.run(3, { 0x0a, 0, 0, 20, 1, 0 }, one).status, 0x00);
	harddisk_file *hd = hd_get_hard_disk_file(m.device("harddisk1"));
	ASSERT_NE(hd, nullptr);
	std::vector<uint8_t> back(BLOCK_BYTES);
	// The return value is the number of sectors read. Going past the bus shows that the data is in
	// the image itself and not just in the target's buffer.
	ASSERT_EQ(harddisk_read_sector(hd, 20, back.data()), 1u);
	EXPECT_EQ(back, one);
}

TEST_F(ScsiHarddisk, AbsentTargetsAndEmptyDrives)
{
	host.bus = m.device("scsibus");
	// no target at ID 4: nobody answers, the bus stays free
	const scsi_host::result none = host.run(4, { 0x00, 0, 0, 0, 0, 0 });
	EXPECT_FALSE(none.selected);
	EXPECT_EQ(scsibus_get_phase(host.bus), SCSI_PHASE_BUS_FREE);
	// ID 5 has no image: not ready, never a crash
	for (const std::vector<uint8_t> &command : { std::vector<uint8_t>{ 0x00, 0, 0, 0, 0, 0 },
	                                             std::vector<uint8_t>{ 0x08, 0, 0, 0, 1, 0 },
	                                             std::vector<uint8_t>{ 0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0 } })
	{
		const scsi_host::result r = host.run(5, command);
		EXPECT_EQ(r.status, 0x02) << int(command[0]);
		EXPECT_TRUE(r.data.empty());
		EXPECT_TRUE(r.bus_free);
	}
	// The sense key in byte 2 is 2, not ready, left by the last command that failed.
	EXPECT_EQ(host.run(5, { 0x03, 0, 0, 0, 3, 0 }).data, (std::vector<uint8_t>{ 0x70, 0, 0x02 }));
	// RST frees the bus in the middle of a command
	scsibus_data_w(host.bus, 0x88);
	// Selection by hand, 0x88 being IDs 7 and 3, so that the command can be left unfinished; run
	// would carry it to the end.
	scsibus_set_line(host.bus, SCSI_LINE_SEL, 0);
	scsibus_set_line(host.bus, SCSI_LINE_SEL, 1);
	host.step();
	EXPECT_EQ(scsibus_get_phase(host.bus), SCSI_PHASE_COMMAND);
	scsibus_set_line(host.bus, SCSI_LINE_RST, 0);
	host.step();
	scsibus_set_line(host.bus, SCSI_LINE_RST, 1);
	EXPECT_EQ(scsibus_get_lines(host.bus), 0xff);
	// The next command succeeds, so nothing of the abandoned one is left behind.
	EXPECT_EQ(host.run(3, { 0x00, 0, 0, 0, 0, 0 }).status, 0x00);
}

TEST_F(ScsiHarddisk, AckAndTheAnsweringReqEachTakeNinetyNanoseconds)
{
	host.bus = m.device("scsibus");
	ASSERT_TRUE(host.select(3));
	host.step();
	ASSERT_TRUE(host.line(SCSI_LINE_REQ));
	scsibus_data_w(host.bus, 0x00);
	scsibus_set_line(host.bus, SCSI_LINE_ACK, 0);
	const attotime start = m.now();
	// Times count from the moment the host drove ACK. The checks fall 5 ns before and after 90 and
	// 180.
	auto at_ns = [&](int64_t ns) { m.run_until(attotime_add(start, attotime_make(0, ns * 1000000000LL))); };
	EXPECT_FALSE(host.line(SCSI_LINE_ACK));
	at_ns(85);
	EXPECT_FALSE(host.line(SCSI_LINE_ACK));
	at_ns(95);
	EXPECT_TRUE(host.line(SCSI_LINE_ACK));
	// REQ is still asserted here, because its own 90 ns begin only when ACK shows: 90 + 90 = 180.
	EXPECT_TRUE(host.line(SCSI_LINE_REQ));
	at_ns(175);
	EXPECT_TRUE(host.line(SCSI_LINE_REQ));
	at_ns(185);
	EXPECT_FALSE(host.line(SCSI_LINE_REQ));
	// Only one command byte has been sent, so RST is used to abandon the command.
	scsibus_set_line(host.bus, SCSI_LINE_RST, 0);
	scsibus_set_line(host.bus, SCSI_LINE_RST, 1);
}

TEST_F(ScsiHarddisk, ATransferGoesOnFromASavedState)
{
	host.bus = m.device("scsibus");
	ASSERT_TRUE(host.select(3));
	// READ(6) of blocks 2-21: more than the bus holds at once, so the
	// target's block position is in the saved state too
	for (uint8_t b : { 0x08, 0x00, 0x00, 0x02, 0x14, 0x00 })
		host.handshake(b);
	std::vector<uint8_t> got;
	// 700 bytes are one whole block of 512 and 188 bytes of the next, so the state is saved in the
	// middle of a block.
	for (int i = 0; i < 700; i++)
		got.push_back(host.handshake());
	save_state_file(m, "scsi.sta");
	const std::vector<uint8_t> want = blocks(2, 20);
	// These bytes are dropped. They take the target to byte 8700 of 10240, still in the data phase
	// but well past the saved position, so the load has to bring it back to 700.
	for (int i = 0; i < 8000; i++)
		host.handshake();
	load_state_file(m, "scsi.sta");
	// The extra byte in the limit lets a target that sends too much fail the comparison, while the
	// loop still ends.
	while (scsibus_get_phase(host.bus) == SCSI_PHASE_DATAIN && got.size() < want.size() + 1)
		got.push_back(host.handshake());
	EXPECT_EQ(got, want);
	EXPECT_EQ(host.handshake(), 0x00);   // status
	EXPECT_EQ(host.handshake(), 0x00);   // message
	EXPECT_EQ(scsibus_get_phase(host.bus), SCSI_PHASE_BUS_FREE);
}

// A class on the hard disk that answers one command of its own, keeps data
// of its own after the hard disk's, and hands everything else down.
int derived_dispatch(int operation, scsi_instance *instance, int64_t intparm, void *ptrparm);
// The parent class to forward to, the dispatch function and the bytes of data this class adds. The
// function is declared ahead because it and this table refer to each other.
const scsi_class derived_class = { &scsi_harddisk_class, derived_dispatch, sizeof(uint32_t) };
int derived_dispatch(int operation, scsi_instance *instance, int64_t intparm, void *ptrparm)
{
	uint32_t *own = static_cast<uint32_t *>(scsi_class_data(instance, &derived_class));
	const uint8_t *b = scsi_command_bytes(instance);
	if (operation == SCSIOP_ALLOC_INSTANCE)
	{
		// The hard disk's part is set up first, and this class's own value is written after it.
		scsi_forward(&derived_class, operation, instance, intparm, ptrparm);
		*own = 0x5a5a5a5a;
		return 0;
	}
	// For this operation ptrparm points to the int that receives the transfer length.
	if (operation == SCSIOP_EXEC_COMMAND && b[0] == 0xc0)
	{
		*static_cast<int *>(ptrparm) = 4;
		scsi_set_phase(instance, SCSI_DATA_IN);
		return 0;
	}
	// The command byte is checked here as well, so reads that belong to the hard disk's commands
	// still go down to it.
	if (operation == SCSIOP_READ_DATA && b[0] == 0xc0)
	{
		// Copies four bytes whatever length was asked for, so the caller's buffer must hold at
		// least that many.
		std::memcpy(ptrparm, own, 4);
		return 0;
	}
	return scsi_forward(&derived_class, operation, instance, intparm, ptrparm);
}

TEST_F(ScsiHarddisk, ClassesForwardWhatTheyDoNotHandle)
{
	scsi_instance *inst = nullptr;
	// This instance is driven by direct calls and not over the bus. The tag ties it to the drive
	// that SetUp loaded.
	scsi_alloc_instance(m, &derived_class, &inst, "harddisk1");
	ASSERT_NE(inst, nullptr);
	EXPECT_STREQ(scsi_get_tag(inst), "harddisk1");
	// the derived class's data lies after the hard disk's
	EXPECT_EQ(static_cast<uint8_t *>(scsi_class_data(inst, &derived_class)) -
	              static_cast<uint8_t *>(scsi_class_data(inst, &scsi_harddisk_class)),
	          ptrdiff_t(scsi_harddisk_class.own_bytes));
	struct { std::vector<uint8_t> command; int length, phase; uint8_t status; } rows[] = {
		{ { 0xc0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 4, SCSI_DATA_IN, 0x00 },   // its own
		{ { 0x08, 0, 0, 1, 2, 0 }, 2 * BLOCK_BYTES, SCSI_DATA_IN, 0x00 },        // the hard disk's
		{ { 0x0a, 0, 0, 1, 1, 0 }, BLOCK_BYTES, SCSI_DATA_OUT, 0x00 },
		{ { 0x00, 0, 0, 0, 0, 0 }, 0, SCSI_STATUS, 0x00 },                       // the generic class's
		{ { 0xe7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 0, SCSI_STATUS, 0x02 },     // nobody's
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(int(row.command[0]));
		scsi_set_command(inst, row.command.data(), int(row.command.size()));
		uint8_t back[16];
		EXPECT_EQ(scsi_get_command(inst, back), int(row.command.size()));
		EXPECT_EQ(back[0], row.command[0]);
		// No row expects -2, so a length that was never written would show up.
		int length = -2;
		scsi_exec_command(inst, &length);
		EXPECT_EQ(length, row.length);
		EXPECT_EQ(scsi_get_phase(inst), row.phase);
		EXPECT_EQ(scsi_get_status(inst), row.status);
	}
	// The loop ended with 0xe7 as the current command, so 0xc0 has to be set again before
	// derived_dispatch will answer the read.
	scsi_set_command(inst, std::vector<uint8_t>{ 0xc0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }.data(), 12);
	int length = 0;
	scsi_exec_command(inst, &length);
	uint8_t own[4];
	scsi_read_data(inst, own, 4);
	// All four bytes of the stored value are 0x5a, so the check holds for either byte order.
	EXPECT_EQ(own[0], 0x5a);
	EXPECT_EQ(scsi_get_device(inst), hd_get_hard_disk_file(m.device("harddisk1")));
	// The test deletes the instance it allocated, before TearDown unloads the image.
	scsi_delete_instance(inst);
}

} // namespace
