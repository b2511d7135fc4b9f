// The RS-232 line: what the host sets reads back on the line, what the far
// end drives reads at the host, and both survive a save state.
#include "chipmachine.h"

#include "emu/machine/rs232.h"
#include "emu/mconfig.h"

namespace {

MCONFIG_START(line_tokens)
	MCONFIG_DEVICE_ADD("rs232", RS232, 0)
MCONFIG_END

TEST(Rs232, HostAndFarEndLines)
{
	chip_machine m{ line_tokens };
	running_device *line = m.device("rs232");
	EXPECT_EQ(rs232_get_rd(line), 1) << "an idle line marks";
	EXPECT_EQ(rs232_get_dcd(line) | rs232_get_cts(line) | rs232_get_ri(line), 0);
	rs232_set_td(line, 0);
	rs232_set_rts(line, 1);
	rs232_set_dtr(line, 1);
	EXPECT_EQ(rs232_line_level(line, RS232_TD), 0);
	EXPECT_EQ(rs232_line_level(line, RS232_RTS), 1);
	EXPECT_EQ(rs232_line_level(line, RS232_DTR), 1);
	rs232_peer_set(line, RS232_CTS, 1);
	rs232_peer_set(line, RS232_RD, 0);
	EXPECT_EQ(rs232_get_cts(line), 1);
	EXPECT_EQ(rs232_get_rd(line), 0);
	m.save();
	rs232_peer_set(line, RS232_CTS, 0);
	rs232_set_td(line, 1);
	m.load();
	EXPECT_EQ(rs232_get_cts(line), 1);
	EXPECT_EQ(rs232_line_level(line, RS232_TD), 0);
}

} // namespace
