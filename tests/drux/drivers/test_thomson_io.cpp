// test_thomson_io.cpp - the Thomson serial, printer, network, modem and
// speech extensions on monitor and network-ROM stand-ins of ours: the
// CC 90-232 port A lines and the printer, text files sent from the serial
// image devices to the CC 90-232 and to the RF 57-232's 6551, the network's
// MC6854 and its answer pulses, the E7FE-E7FF port, MIDI, and serial images
// that cannot be loaded.
#include "systest.h"
#include "tempdir.h"
#include "thomto7rom.h"

#include "drux/devices/serial.h"
#include "drux/drivers/thomson.h"
#include "drux/image.h"
#include "emu/cpuexec.h"
#include "emu/crsshair.h"
#include "emu/inptport.h"
#include "emu/machine/acia6850.h"
#include "emu/machine/mc6854.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/runloop.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr offs_t PIA_IO = 0xe7e0;   // port A, port B, control A, control B

sys_setup io_setup(const std::vector<uint8_t> &rom)
{
	sys_setup how;
	how.roms["to7.rom"] = rom;
	return how;
}

std::vector<uint8_t> idle_rom()
{
	thom_to7_rom r;
	r.pass();
	return r.image();
}

size_t count_of(const std::string &text, const std::string &what)
{
	size_t n = 0;
	for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
		n++;
	return n;
}

// The option name of the image device with the tag.
std::string slot_of(const char *system, const char *tag)
{
	sys_machine m(system, io_setup(idle_rom()));
	running_device *device = machine_find_device(m, tag);
	return device != nullptr ? image_device_getinfo(device).instance_name : "";
}

// pia_2's port A as the program reads it (the data register selected).
uint8_t io_port_a(sys_machine &m)
{
	sys_poke(m, PIA_IO + 2, 0x04);
	return sys_peek(m, PIA_IO);
}

// Characters sent on a line, 8 samples a bit, from its level as sample
// gives it: a falling edge starts a character of 7 data bits and 2 stop bits
// (bits 2400 a second); fails on a stop bit at 0.
std::string decode_line(sys_machine &m, const std::function<int()> &sample, double seconds)
{
	const int per_bit = 8;
	const attotime step = attotime_make(0, ATTOSECONDS_PER_SECOND / (2400 * per_bit));
	std::vector<int> levels;
	for (int i = 0; i < int(seconds * 2400 * per_bit); i++)
	{
		levels.push_back(sample());
		m.run_for(step);
	}
	std::string text;
	for (size_t i = 1; i + 10 * per_bit < levels.size(); i++)
	{
		if (!(levels[i - 1] == 1 && levels[i] == 0))
			continue;
		const auto bit = [&](int n) { return levels[i + size_t(n * per_bit + per_bit / 2)]; };
		int c = 0;
		for (int b = 0; b < 7; b++)
			c |= bit(1 + b) << b;
		if (!bit(8) || !bit(9))
		{
			ADD_FAILURE() << "framing at sample " << i << " after \"" << text << "\"";
			return text;
		}
		text += char(c);
		i += 10 * per_bit - per_bit / 2;   // the next start bit's edge is past the stop bits
	}
	return text;
}

TEST(ThomsonIo, Cc90232PortALinesAndOutputs)
{
	const std::string serial = slot_of("to7", "cc90232");
	ASSERT_FALSE(serial.empty());
	// port A after reset: bit 6 CTS, bit 5 DSR (input bits 1: DSR 0), the mode logged
	const struct { bool serial, printer; uint8_t port; int mode; } rows[] = {
		{ false, false, 0x20, 0 },   // no printer: busy, CTS 0
		{ true, false, 0x20, 2 },    // the line's CTS (input bit 0 = 1): 0
		{ false, true, 0x60, 1 },    // an idle printer: CTS 1
		{ true, true, 0x60, 1 },     // paper in: the printer wins
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.mode);
		sys_setup how = io_setup(idle_rom());
		if (row.serial)
			how.media.push_back({ serial, "in.txt", "x" });
		if (row.printer)
			how.media.push_back({ "printer", "out.prn", "" });
		sys_machine m("to7", how);
		m.clear_log();
		EXPECT_EQ(io_port_a(m), row.port);
		EXPECT_NE(m.log().find("to7_io_porta_in: mode=" + std::to_string(row.mode) + " cts=" +
		                       std::to_string((row.port >> 6) & 1) + ", dsr=1, rd=0\n"),
		          std::string::npos)
			<< m.log();
	}

	// outputs: TX on bit 0, DTR on bit 1, RTS always high
	sys_machine m("to7", io_setup(idle_rom()));
	EXPECT_EQ(to7_io_line.State, 0x22u);
	sys_poke(m, PIA_IO + 2, 0x00);
	sys_poke(m, PIA_IO, 0x03);   // DDR A: bits 0-1 out
	sys_poke(m, PIA_IO + 2, 0x04);
	const struct { uint8_t data; uint32_t state; } outs[] = { { 0x01, 0x22 }, { 0x02, 0x0a }, { 0x03, 0x2a }, { 0x00, 0x02 } };
	for (const auto &o : outs)
	{
		m.clear_log();
		sys_poke(m, PIA_IO, o.data);
		EXPECT_EQ(to7_io_line.State, o.state) << int(o.data);
		EXPECT_NE(m.log().find("to7_io_porta_out: tx=" + std::to_string(o.data & 1) +
		                       ", dtr=" + std::to_string(o.data >> 1) + "\n"),
		          std::string::npos);
	}
}

TEST(ThomsonIo, Cc90232ReceivesATextFileAt2400Baud)
{
	// the first character's start bit does not show (RD is 0 after the
	// reset), so the file leads with 0x7F, all ones
	const std::string text = "Hello, TO7!\r\n";
	sys_setup how = io_setup(idle_rom());
	how.media.push_back({ slot_of("to7", "cc90232"), "in.txt", "\x7f" + text });
	sys_machine m("to7", how);
	const std::string got = decode_line(m, [&] { return io_port_a(m) >> 7; }, (text.size() + 2) * 10 / 2400.0);
	EXPECT_EQ(got, text);
}

TEST(ThomsonIo, Rf57232AciaReceivesAFile)
{
	// the 6551 at 2400 baud, 7 bits, 2 stop bits; each byte received goes to
	// 7E00 on, the count at 7DFF
	thom_to7_rom r;
	r.line("", "LDA  #$AA");
	r.line("", "STA  $E7EB");
	r.line("", "LDA  #$0B");
	r.line("", "STA  $E7EA");
	r.line("", "LDX  #$7E00");
	r.line("", "CLR  $7DFF");
	r.line("wait", "LDA  $E7E9");
	r.line("", "ANDA #$08");
	r.line("", "BEQ  wait");
	r.line("", "LDA  $E7E8");
	r.line("", "STA  ,X+");
	r.line("", "INC  $7DFF");
	r.line("", "BRA  wait");
	const std::string text = "RF 57-232\n";
	sys_setup how = io_setup(r.image());
	how.media.push_back({ slot_of("to7", "rf57932"), "in.txt", text });
	sys_machine m("to7", how);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));   // 240 characters' time
	ASSERT_EQ(sys_peek(m, 0x7dff), text.size());
	EXPECT_EQ(std::string(reinterpret_cast<const char *>(sys_program_bytes(m, 0x7e00, 0x7e00 + offs_t(text.size()) - 1).data()),
	                      text.size()),
	          text);
}

TEST(ThomsonIo, PrinterDataAndStrobeReachThePrinter)
{
	// port B all outputs, CB2 a manual output (high); each byte latched on
	// port B, then CB2 low and high again
	thom_to7_rom r;
	r.line("", "LDA  #$04");
	r.line("", "STA  $E7E2");   // port A: the data register, for CTS
	r.line("", "CLR  $E7E3");
	r.line("", "LDA  #$FF");
	r.line("", "STA  $E7E1");
	r.line("", "LDA  #$3C");
	r.line("", "STA  $E7E3");
	r.line("", "LDX  #text");
	r.line("next", "LDA  ,X+");
	r.line("", "BEQ  done");
	r.line("busy", "LDB  $E7E0");   // CTS: the printer is not busy
	r.line("", "BITB #$40");
	r.line("", "BEQ  busy");
	r.line("", "STA  $E7E1");
	r.line("", "LDA  #$34");
	r.line("", "STA  $E7E3");
	r.line("", "LDA  #$3C");
	r.line("", "STA  $E7E3");
	r.line("", "BRA  next");
	r.line("done", "NOP");
	r.pass();
	r.halt();
	r.a.bytes("text", { 'P', 'R', 'I', 'N', 'T', '\n', 0 });
	sys_setup how = io_setup(r.image());
	how.media.push_back({ "printer", "out.prn", "" });
	sys_machine m("to7", how);
	ASSERT_TRUE(sys_run_to_status(m, THOM_STATUS, 1));
	m.run_frames(1);
	m.exit();
	EXPECT_EQ(read_file(m.path("out.prn")), "PRINT\n");
	EXPECT_EQ(count_of(m.log(), "to7_io_cb2_out: CENTRONICS set strobe=0\n"), 6u);
}

TEST(ThomsonIo, MidiRegistersAreStubs)
{
	sys_machine m("to7", io_setup(idle_rom()));
	m.clear_log();
	for (offs_t a : { 0xe7f2u, 0xe7f3u, 0xe7f2u })
		EXPECT_EQ(sys_peek(m, a), 0);
	sys_poke(m, 0xe7f3, 0x55);
	EXPECT_EQ(count_of(m.log(), "to7_midi_r: not implemented\n"), 3u);
	EXPECT_EQ(count_of(m.log(), "to7_midi_w: not implemented\n"), 1u);
}

TEST(ThomsonIo, SerialImagesThatCannotBeLoadedFail)
{
	const std::string serial = slot_of("to7", "cc90232");
	sys_machine m("to7", io_setup(idle_rom()));
	// past the serial image device's limit: opened, but not loaded
	const std::string big = m.path("big.txt");
	{
		std::FILE *f = std::fopen(big.c_str(), "wb");
		ASSERT_NE(f, nullptr);
		std::fclose(f);
	}
	std::filesystem::resize_file(big, 0x10000001);
	for (const char *tag : { "cc90232", "rf57932", "modem" })
	{
		SCOPED_TRACE(tag);
		m.clear_log();
		EXPECT_EQ(image_load(machine_find_device(m, tag), big.c_str(), 0, 0, nullptr), 1);
		EXPECT_NE(m.log().find("thom_serial_load: could not load serial image in device\n"), std::string::npos)
			<< m.log();
	}
	m.run_frames(1);
	std::filesystem::remove(big);
}

} // namespace

namespace {

// The CC 90-232 off, the network chosen ("fconfig" type 5, station 3).
void choose_network(sys_machine &m)
{
	ASSERT_TRUE(sys_set_field(m, "fconfig", 0x07, 0x05));
	ASSERT_TRUE(sys_set_field(m, "fconfig", 0xf8, 0x18));
	soft_reset(m, nullptr, 0);
}

// SR1 bit 4 (CTS) sampled every 10 µs over the time: its changes, in µs.
std::vector<std::pair<int, int>> cts_changes(sys_machine &m, int us)
{
	running_device *adlc = machine_find_device(m, "mc6854");
	std::vector<std::pair<int, int>> changes;
	int last = -1;
	for (int t = 0; t < us; t += 10)
	{
		const int cts = (mc6854_r(adlc, 0) >> 4) & 1;
		if (cts != last)
			changes.push_back({ t, cts });
		last = cts;
		m.run_for(thom_usec(10));
	}
	return changes;
}

// The network ROM stand-in at the ROM window (io: the extension window): a
// frame to every station (byte 1 0xFF), the station number read to
// station_at, then a frame to station 2.
std::vector<uint8_t> network_rom(uint16_t org, uint16_t io, uint16_t station_at)
{
	const auto reg = [&](int offset) {
		char text[8];
		std::snprintf(text, sizeof text, "$%04X", unsigned(io + offset));
		return std::string(text);
	};
	m6809_asm nano(org);
	nano.line("", "CLR  " + reg(0));   // both sides out of reset
	nano.line("", "LDA  " + reg(8));
	nano.line("", "STA  " + std::to_string(station_at));
	const auto frame = [&](std::initializer_list<uint8_t> bytes) {
		size_t i = 0;
		for (uint8_t b : bytes)
		{
			nano.line("", "LDA  #" + std::to_string(b));
			nano.line("", "STA  " + reg(++i == bytes.size() ? 3 : 2));   // offset 3 ends the frame
		}
	};
	frame({ 0x01, 0xff, 0x42 });
	nano.line("", "LDX  #600");
	nano.line("delay", "LEAX -1,X");
	nano.line("", "BNE  delay");
	frame({ 0x01, 0x02, 0x43 });
	nano.line("", "RTS");
	nano.finish();
	std::vector<uint8_t> rom = nano.code();
	rom.resize(0x7c0, 0x12);
	return rom;
}

// An MO5 monitor of ours at F000: the network ROM called, then the status
// block at 2100 passed.
std::vector<uint8_t> mo5_network_monitor()
{
	m6809_asm a(0xf000);
	a.line("reset", "LDS  #$9F00");
	for (const char *line : { "LDA  #$80", "STA  $2100", "LDD  #$DEB0", "STD  $2101", "LDA  #$61", "STA  $2103",
	                          "JSR  $A000", "CLR  $2100" })
		a.line("", line);
	a.line("here", "BRA  here");
	a.line("rti", "RTI");
	a.finish();
	std::vector<uint8_t> rom(0x1000, 0x12);
	std::copy(a.code().begin(), a.code().end(), rom.begin());
	for (uint16_t v = 0xfff6; v < 0xfffe; v += 2)
	{
		rom[v - 0xf000] = uint8_t(a.label("rti") >> 8);
		rom[v - 0xf000 + 1] = uint8_t(a.label("rti"));
	}
	rom[0xffe] = 0xf0;
	rom[0xfff] = 0x00;
	return rom;
}

TEST(ThomsonNetwork, FramesFromTheNetworkRomAndTheAnswerPulses)
{
	struct row { const char *system; uint16_t window, io, status; };
	for (const row &r : { row{ "to7", 0xe000, 0xe7d0, THOM_STATUS }, row{ "mo5", 0xa000, 0xa7d0, 0x2100 } })
	{
		SCOPED_TRACE(r.system);
		sys_setup how;
		const uint16_t station_at = uint16_t(r.status + 0x10);
		if (std::string(r.system) == "to7")
		{
			thom_to7_rom monitor;
			monitor.line("", "JSR  $E000");
			monitor.pass();
			how.roms["to7.rom"] = monitor.image();
			how.roms["nano7.rom"] = network_rom(r.window, r.io, station_at);
		}
		else
		{
			how.roms["mo5.rom"] = mo5_network_monitor();
			how.roms["nano5.rom"] = network_rom(r.window, r.io, station_at);
		}
		sys_machine m(r.system, how);
		choose_network(m);
		EXPECT_EQ(to7_controller_type, 5);

		// CTS high after the reset (low, then high), low at the first frame's
		// end, then high, low, high, low 100 µs apart; the second frame
		// changes nothing
		const std::vector<std::pair<int, int>> changes = cts_changes(m, 60000);
		ASSERT_EQ(changes.size(), 6u);
		EXPECT_EQ(changes[0], std::make_pair(0, 1));
		const int start = changes[1].first;
		for (int i = 1; i < 6; i++)
		{
			EXPECT_EQ(changes[size_t(i)].second, i % 2 == 0 ? 1 : 0) << i;
			EXPECT_NEAR(changes[size_t(i)].first - start, (i - 1) * 100, 10) << i;
		}
		ASSERT_TRUE(sys_run_to_status(m, r.status, 1));
		EXPECT_EQ(sys_peek(m, station_at), 3);

		// the chip's frame buffer holds what the program sent last
		uint32_t size = 0, count = 0;
		const uint8_t *tx = static_cast<const uint8_t *>(saved_item(m, "mc6854/mc6854/0/c->tx", &size, &count));
		ASSERT_NE(tx, nullptr);
		EXPECT_EQ(std::vector<uint8_t>(tx, tx + 3), (std::vector<uint8_t>{ 0x01, 0x02, 0x43 }));
		EXPECT_EQ(saved_value<int32_t>(m, "mc6854/mc6854/0/c->tx_length"), 0);

		// the other offsets
		m.clear_log();
		EXPECT_EQ(sys_peek(m, r.io + 5), 0);
		sys_poke(m, r.io + 8, 0x12);
		EXPECT_NE(m.log().find("to7_network_r: invalid read offset 5\n"), std::string::npos) << m.log();
		EXPECT_NE(m.log().find("to7_network_w: invalid write offset 8 (data=$12)\n"), std::string::npos) << m.log();
	}
}

TEST(ThomsonModem, E7fePortIsTheSpeechChipOrTheModemAcia)
{
	sys_machine m("to7", io_setup(idle_rom()));
	EXPECT_EQ(sys_peek(m, 0xe7fe), 0x80);   // the MEA 8000 wants its start pitch
	EXPECT_EQ(sys_peek(m, 0xe7ff), 0x80);

	ASSERT_TRUE(sys_set_field(m, "mconfig", 0x01, 0x00));   // "Modem (unemulated)"
	running_device *acia = machine_find_device(m, "acia6850");
	sys_poke(m, 0xe7fe, 0x03);   // master reset
	const uint8_t after_reset = sys_peek(m, 0xe7fe);
	EXPECT_EQ(after_reset, acia6850_stat_r(acia, 0));
	EXPECT_NE(after_reset, 0x80);
	sys_poke(m, 0xe7fe, 0x15);   // 8N1, divide by 16
	EXPECT_EQ(sys_peek(m, 0xe7fe) & 0x02, 0x02);   // TDRE
	EXPECT_EQ(sys_peek(m, 0xe7ff), 0);
	sys_poke(m, 0xe7ff, 0x41);
	m.run_frames(2);
	EXPECT_EQ(to7_modem_rx, 0);
	EXPECT_EQ(to7_modem_tx, 1);   // the character went out and the line idles

	// back to speech at once
	ASSERT_TRUE(sys_set_field(m, "mconfig", 0x01, 0x01));
	EXPECT_EQ(sys_peek(m, 0xe7fe), 0x80);
}

// The fundamental of a voiced sound: the shortest lag (50 to 500 Hz) whose
// autocorrelation comes within 10% of the highest, over half a second from
// sample first.
double pitch_of(const std::vector<int16_t> &s, int rate, size_t first)
{
	const size_t n = size_t(rate / 2);
	if (s.size() < first + n + size_t(rate / 50))
		return 0;
	double mean = 0;
	for (size_t i = first; i < first + n; i++)
		mean += s[i];
	mean /= double(n);
	const size_t low = size_t(rate / 500), high = size_t(rate / 50);
	std::vector<double> r(high + 1, 0.0);
	double top = 0;
	for (size_t lag = low; lag <= high; lag++)
	{
		for (size_t i = first; i < first + n; i++)
			r[lag] += (s[i] - mean) * (s[i + lag] - mean);
		top = std::max(top, r[lag]);
	}
	// the first peak that high
	for (size_t lag = low + 1; lag < high; lag++)
		if (top > 0 && r[lag] >= 0.9 * top && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])
			return double(rate) / double(lag);
	return 0;
}

TEST(ThomsonModem, SpeechFramesSoundAtThePitchTheyCode)
{
	// a start pitch of 2p Hz, then a voiced frame with no pitch change twice
	// (the first fades out, the second, repeated by CONT, holds)
	for (int p : { 50, 80 })
	{
		SCOPED_TRACE(p);
		thom_to7_rom r;
		r.line("", "LDA  #$0C");
		r.line("", "STA  $E7FF");   // CONT on
		r.line("", "LDA  #" + std::to_string(p));
		r.line("", "STA  $E7FE");
		for (uint8_t b : { 0x5b, 0x6a, 0x66, 0x80, 0x5b, 0x6a, 0x66, 0x80 })
		{
			r.line("", "LDA  #" + std::to_string(b));
			r.line("", "STA  $E7FE");
		}
		r.pass();
		temp_dir dir;
		sys_write_rom_set(dir, "to7", io_setup(r.image()).roms);
		int status = 0;
		const std::string out =
			sys_drux(dir.path(), "to7 -rompath . -video none -seconds_to_run 1 -wavwrite s.wav", &status);
		ASSERT_EQ(status, 0) << out;
		uint32_t rate = 0;
		const std::vector<int16_t> s = sys_wav_first_channel(dir.read("s.wav"), &rate);
		ASSERT_GE(s.size(), size_t(rate));
		EXPECT_NEAR(pitch_of(s, int(rate), s.size() / 4), 2.0 * p, 2.0 * p * 0.02);
		EXPECT_GT(sys_tone_level(s, s.size() / 4), 500.0);
	}
}

} // namespace

namespace {

TEST(ThomsonIoSaveState, RoundTripsWithTheNetworkAndASerialStream)
{
	// the 6551 receiving a long file into 6000-67FF while frames go out to
	// every station and SR1 (CTS and its answer pulses) is logged at 7000-77FF
	thom_to7_rom r;
	for (const char *line : { "LDA  #$AA", "STA  $E7EB", "LDA  #$0B", "STA  $E7EA", "CLR  $E7D0", "LDX  #$6000",
	                          "LDY  #$7000" })
		r.line("", line);
	r.line("outer", "LDA  #$01");
	for (const char *line : { "STA  $E7D2", "LDA  #$FF", "STA  $E7D2", "LDA  #$42", "STA  $E7D3", "LDB  #200" })
		r.line("", line);
	r.line("inner", "LDA  $E7E9");
	for (const char *line : { "ANDA #$08", "BEQ  nochar", "LDA  $E7E8", "STA  ,X+", "CMPX #$6800", "BNE  nochar",
	                          "LDX  #$6000" })
		r.line("", line);
	r.line("nochar", "LDA  $E7D0");
	for (const char *line : { "STA  ,Y+", "CMPY #$7800", "BNE  next", "LDY  #$7000" })
		r.line("", line);
	r.line("next", "DECB");
	r.line("", "BNE  inner");
	r.line("", "BRA  outer");
	std::string text;
	for (int i = 0; i < 3000; i++)
		text += char('A' + i % 26);
	sys_setup how = io_setup(r.image());
	how.media.push_back({ "serial2", "in.txt", text });
	sys_machine m("to7", how);
	choose_network(m);
	m.run_frames(20);
	// the light pen's crosshair is drawn over the snapshot
	crosshair_settings settings;
	crosshair_get_settings(m, 0, &settings);
	settings.mode = CROSSHAIR_VISIBILITY_OFF;
	crosshair_set_settings(m, 0, &settings);
	expect_state_round_trip(m, 100);
	// characters arrived, and the SR1 log saw CTS both high and low
	EXPECT_EQ(sys_peek(m, 0x6001), 'B');
	const std::vector<uint8_t> sr1 = sys_program_bytes(m, 0x7000, 0x77ff);
	EXPECT_NE(std::count_if(sr1.begin(), sr1.end(), [](uint8_t v) { return v & 0x10; }), 0);
	EXPECT_NE(std::count_if(sr1.begin(), sr1.end(), [](uint8_t v) { return !(v & 0x10); }), 0);
}

} // namespace
