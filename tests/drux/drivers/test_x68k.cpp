// The X68000 family: the records, and our IPL (x68krom.h) on them: the reset
// vectors, the RAM sizes with the empty-RAM bus errors, the system ports, the
// interrupt acknowledge with the IOC and the MFP glue, the SRAM with its
// write key and NVRAM file, the RTC and the expansion-area bus error; the
// drive-LED view, the key names and the controller types' input fields.
#include "inputfields.h"
#include "systest.h"
#include "tempdir.h"
#include "x68krom.h"

#include "drux/drivers/x68k.h"
#include "emu/cpuexec.h"
#include "emu/machine/generic.h"
#include "emu/machine/mc68901.h"
#include "emu/output.h"
#include "emu/rendfont.h"
#include "emu/rendlay.h"
#include "emu/render.h"
#include "emu/ui.h"
#include "emu/video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

uint8_t peek8(sys_machine &m, uint32_t a) { return memory_read_byte_16be(m.program(), a); }
uint16_t peek16(sys_machine &m, uint32_t a) { return memory_read_word_16be(m.program(), a); }
uint32_t peek32(sys_machine &m, uint32_t a) { return memory_read_dword_16be(m.program(), a); }
void poke16(sys_machine &m, uint32_t a, uint16_t d) { memory_write_word_16be(m.program(), a, d); }

x68k_state *state(sys_machine &m) { return x68k_get_state(m); }

sys_setup ipl_setup(const std::string &body, const std::string &ram = "", const std::string &handlers = "",
                    const char *ipl_file = "iplrom.dat")
{
	sys_setup how;
	how.roms = x68k_rom_files(body, handlers, ipl_file);
	if (!ram.empty())
		how.options.push_back({ "ramsize", ram });
	return how;
}

// Runs until our IPL reports (false after 3 s) and checks it passed.
::testing::AssertionResult ipl_passes(sys_machine &m)
{
	if (!sys_run_to_status(m, kX68kStatus))
		return ::testing::AssertionFailure() << "status " << int(peek8(m, kX68kStatus)) << ", trap at PC "
		                                     << std::hex << peek32(m, kX68kTrapPc);
	return ::testing::AssertionSuccess();
}

TEST(x68k, RecordsOfferTheBiosChoicesAndRamSizes)
{
	sys_expect_record("x68000", "0", 0x80, { "ipl10", "ipl13", "iplrom.dat", "cgrom.dat", "<ramoption>12582912</ramoption>",
	                                        "<ramoption>1048576</ramoption>" });
	sys_expect_record("x68kxvi", "x68000", 0x88, { "ipl11", "scsiinrom.dat" });
	sys_expect_record("x68030", "x68000", 0x88, { "ipl13", "iplrom30.dat" });
	const std::string xml = sys_listxml("x68000");
	EXPECT_NE(xml.find("default=\"yes\""), std::string::npos);
}

// The reset lights every keyboard and drive output off (1); the built-in
// layout shows them in its "Disk Drive LEDs" view.
TEST(x68k, ResetOutputsAndTheDriveLedView)
{
	sys_machine m("x68000", ipl_setup("1:\tbra.s 1b\n"));
	for (const char *led : { "key_led_kana", "key_led_caps", "key_led_fullsize" })
		EXPECT_EQ(output_read_value(led), 1) << led;
	for (int n = 0; n < 4; n++)
		for (const char *led : { "eject_drv", "ctrl_drv", "access_drv" })
			EXPECT_EQ(output_read_indexed_value(led, n), 1) << led << n;
	render_target *target = render_target_alloc(m, nullptr, 0);
	ASSERT_NE(target, nullptr);
	std::vector<std::string> views;
	for (int i = 0; render_target_get_view_name(target, i) != nullptr; i++)
		views.push_back(render_target_get_view_name(target, i));
	render_target_free(target);
	EXPECT_NE(std::find(views.begin(), views.end(), "Disk Drive LEDs"), views.end());

	// Drive n's name over x 0-59, y 70n to 70n + 30, its lamps 14 units wide
	// and high in the row below.
	layout_file *file = layout_file_parse(m->config, nullptr, m->config->default_layout);
	ASSERT_NE(file, nullptr);
	int names = 0, lamps = 0;
	for (const layout_view *view = file->views; view != nullptr; view = view->next)
		for (const view_item *item : view->layer_items)
			for (; item != nullptr; item = item->next)
			{
				if (item->element == nullptr)
					continue;
				const prim_bounds &b = item->raw_bounds;
				if (std::strcmp(item->element->name, "drive") == 0)
				{
					const float y0 = 70.0f * float(names++);
					EXPECT_EQ(std::vector<float>({ b.x0, b.y0, b.x1, b.y1 }), std::vector<float>({ 0, y0, 59, y0 + 30 }));
					continue;
				}
				const std::string output = item->output;
				const int n = output.back() - '0';
				const float x0 = output.compare(0, 6, "access") == 0 ? 0 : output.compare(0, 5, "eject") == 0 ? 20 : 40;
				const float y0 = 70.0f * float(n) + 31;
				EXPECT_EQ(std::vector<float>({ b.x0, b.y0, b.x1, b.y1 }), std::vector<float>({ x0, y0, x0 + 14, y0 + 14 }))
				    << output;
				lamps++;
			}
	EXPECT_EQ(names, 4);
	EXPECT_EQ(lamps, 12);
	layout_file_destroy(file);
}

// The letter keys are named with their whole key-top legends, as the other
// keys are, and the menu can draw every key name.
TEST(x68k, KeysAreNamedWithTheirKeyTopLegends)
{
	const struct { int code; const char *name; } letters[] = {
		{ 0x11, "Q  \xe3\x82\xbf" }, { 0x12, "W  \xe3\x83\x86" }, { 0x13, "E  \xe3\x82\xa4  \xe3\x82\xa3" },
		{ 0x14, "R  \xe3\x82\xb9" }, { 0x15, "T  \xe3\x82\xab" }, { 0x16, "Y  \xe3\x83\xb3" },
		{ 0x17, "U  \xe3\x83\x8a" }, { 0x18, "I  \xe3\x83\x8b" }, { 0x19, "O  \xe3\x83\xa9" },
		{ 0x1a, "P  \xe3\x82\xbb" }, { 0x1e, "A  \xe3\x83\x81" }, { 0x1f, "S  \xe3\x83\x88" },
		{ 0x20, "D  \xe3\x82\xb7" }, { 0x21, "F  \xe3\x83\x8f" }, { 0x22, "G  \xe3\x82\xad" },
		{ 0x23, "H  \xe3\x82\xaf" }, { 0x24, "J  \xe3\x83\x9e" }, { 0x25, "K  \xe3\x83\x8e" },
		{ 0x26, "L  \xe3\x83\xaa" }, { 0x2a, "Z  \xe3\x83\x84  \xe3\x83\x83" }, { 0x2b, "X  \xe3\x82\xb5" },
		{ 0x2c, "C  \xe3\x82\xbd" }, { 0x2d, "V  \xe3\x83\x92" }, { 0x2e, "B  \xe3\x82\xb3" },
		{ 0x2f, "N  \xe3\x83\x9f" }, { 0x30, "M  \xe3\x83\xa2" },
	};
	tagged_list<input_port_config> ports;
	char errors[1024] = "";
	input_port_list_init(ports, driver_find_by_name("x68000")->ipt, errors, sizeof(errors));
	ASSERT_STREQ(errors, "");
	for (const auto &k : letters)
	{
		const std::string tag = "key" + std::to_string(k.code / 32 + 1);
		const input_field_config *field = input_field_by_tag_and_mask(ports, tag.c_str(), 1u << (k.code & 31));
		ASSERT_NE(field, nullptr) << k.code;
		EXPECT_STREQ(field->name, k.name) << k.code;
	}
	// The built-in font has no kana: the menu spells those out and draws the
	// rest.
	render_font *font = render_font_alloc(nullptr);
	dynstr out;
	dynstr_init(&out);
	for (const char *tag : { "key1", "key2", "key3", "key4" })
		for (const input_field_config *field = tagged_list_find(ports, tag)->fieldlist; field != nullptr; field = field->next)
		{
			if (field->type == IPT_KEYBOARD)
			{
				EXPECT_EQ(font_lacks(font, ui_readable_text(font, field->name, &out)), "") << field->name;
			}
		}
	EXPECT_STREQ(ui_readable_text(font, "Z  \xe3\x83\x84  \xe3\x83\x83", &out), "Z  U+30C4  U+30C3");
	dynstr_destroy(&out);
	render_font_free(font);
}

// Each controller setting of "ctrltype" shows only its own fields: pad 1's
// of its port-1 type, pad 2's of its port-2 type.
TEST(x68k, ControllerTypeShowsOnlyItsOwnFields)
{
	sys_machine m("x68000", ipl_setup("1:\tbra.s 1b\n"));
	// (port, low mask) of the fields of each type, per joystick port
	const struct { uint32_t types; std::vector<std::pair<const char *, uint32_t>> shown; } rows[] = {
		{ 0x00, { { "joy1", 0xff }, { "joy2", 0xff } } },
		{ 0x21, { { "md3b", 0x0000ffff }, { "md6b", 0xffff0000 }, { "md6b_extra", 0xf0 } } },
		{ 0x12, { { "md6b", 0x0000ffff }, { "md6b_extra", 0x0f }, { "md3b", 0xffff0000 } } },
		{ 0x33, { { "xpd1lr", 0xffffffff } } },
		{ 0x03, { { "xpd1lr", 0x0000ffff }, { "joy2", 0xff } } },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.types);
		ASSERT_TRUE(sys_set_field(m, "ctrltype", 0x0f, r.types & 0x0f));
		ASSERT_TRUE(sys_set_field(m, "ctrltype", 0xf0, r.types & 0xf0));
		for (const char *tag : { "joy1", "joy2", "md3b", "md6b", "md6b_extra", "xpd1lr" })
			for (const input_field_config *field = input_port_by_tag(m, tag)->fieldlist; field != nullptr;
			     field = field->next)
			{
				if (field->type == IPT_UNUSED)
					continue;
				bool want = false;
				for (const auto &s : r.shown)
					want |= std::strcmp(s.first, tag) == 0 && (field->mask & s.second) != 0;
				EXPECT_NE(field->category, 0) << tag << " " << field->mask;
				EXPECT_EQ(input_category_active(m, field->category), want) << tag << " " << field->mask;
			}
	}
}

// The IPL boots from the vectors the reset copies to RAM 0-7 and reads the
// system ports.
TEST(x68k, BootsFromRamVectorsAndReadsTheSystemPorts)
{
	sys_machine m("x68000", ipl_setup(R"(
	move.b 0xe8e007,RESULT        | port 3
	move.b 0xe8e00b,RESULT+1      | port 5
	move.b 0xe8e005,RESULT+2      | port 2
	move.b #0x1b,0xe8e001         | contrast
	move.b 0xe8e001,RESULT+3
	move.b #0xff,0xe8e003         | monitor
	move.b 0xe8e003,RESULT+4
	)"));
	ASSERT_TRUE(ipl_passes(m));
	EXPECT_EQ(peek32(m, 0), kX68kStack) << "the stack pointer of the IPL's last 64 KB";
	EXPECT_EQ(peek8(m, kX68kResult), 0x08);
	EXPECT_EQ(peek8(m, kX68kResult + 1), 0xff);
	EXPECT_EQ(peek8(m, kX68kResult + 2), 0xff);
	EXPECT_EQ(peek8(m, kX68kResult + 3), 0x0b);
	EXPECT_EQ(peek8(m, kX68kResult + 4), 0x08);
	EXPECT_NE(m.log().find("Read from invalid or unimplemented system port 0002\n"), std::string::npos);
	EXPECT_EQ(m.log().find("system port 0003"), std::string::npos);
}

// A word read past the RAM reaches the empty-RAM handler (0xFF, then a bus
// error frame with the address plus 1, or nothing without fake bus errors);
// with 12 MB the RAM answers up to 0xBFFFFF, and the SRAM's word 4 reports
// the size.
// The MFP's USART registers as the keyboard sees them: register 21 keeps its
// bit 0; register 22's bit 0 gates the keyboard commands of register 23.
TEST(x68k, UsartRegistersKeepTheirEnableBits)
{
	sys_machine m("x68000", ipl_setup(""));
	x68k_mfp_usart_w(m, 21, 0x01);
	EXPECT_EQ(state(m)->mfp_rsr_enable, 1);
	x68k_mfp_usart_w(m, 21, 0xfe);
	EXPECT_EQ(state(m)->mfp_rsr_enable, 0);
	x68k_mfp_usart_w(m, 22, 0x00);
	x68k_mfp_usart_w(m, 23, 0x48);
	const int before = state(m)->kb_enabled;
	x68k_mfp_usart_w(m, 23, before ? 0x48 : 0x49);
	EXPECT_EQ(state(m)->kb_enabled, before) << "register 22 off: commands ignored";
	x68k_mfp_usart_w(m, 22, 0x01);
	x68k_mfp_usart_w(m, 23, 0x49);
	EXPECT_EQ(state(m)->kb_enabled, 1);
}

TEST(x68k, RamSizeDecidesWhereTheEmptyRamBusErrorsBegin)
{
	struct row
	{
		const char *ram;
		uint32_t probe;
		uint16_t read;
		uint32_t bus_errors, bus_address;
		uint16_t size_word;
		bool fake_errors;
	};
	const row rows[] = {
		{ "1M", 0x100000, 0x00ff, 1, 0x100001, 0x0010, true },
		{ "1M", 0xbffffc, 0x00ff, 1, 0xbffffd, 0x0010, true },
		{ "12M", 0xbffffc, 0x1234, 0, 0, 0x00c0, true },
		{ "1M", 0x100000, 0x00ff, 0, 0, 0x0010, false },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::string(r.ram) + " at " + std::to_string(r.probe));
		sys_machine m("x68000", ipl_setup(R"(
	move.l #PROBE,%a0
	lea 1f,%a6
	move.w #0x1234,(%a0)
	nop
	nop
1:	clr.l BUSERRS
	lea 2f,%a6
	move.w (%a0),RESULT
	nop
	nop
	nop
2:	move.w 0xed0008,RESULT+2
	)" + std::string("\n\t.equ PROBE, ") + std::to_string(r.probe) + "\n", r.ram));
		if (!r.fake_errors)
			sys_set_field(m, "options", 0x02, 0);
		ASSERT_TRUE(ipl_passes(m));
		EXPECT_EQ(peek16(m, kX68kResult), r.read);
		EXPECT_EQ(peek32(m, kX68kBusErrors), r.bus_errors);
		if (r.bus_errors)
		{
			EXPECT_EQ(peek32(m, kX68kBusAddress), r.bus_address);
		}
		EXPECT_EQ(peek16(m, kX68kResult + 2), r.size_word);
	}
}

// A byte read of the expansion area gives 0xFF from 0xFFFF and, 16 cycles
// later, a frame with the byte's address; a vector whose top byte is 0x02
// suppresses it, and without fake bus errors nothing follows.
TEST(x68k, ExpansionAreaReadRaisesTheFakeBusError)
{
	struct row
	{
		uint32_t vector_top;
		bool fake_errors;
		uint32_t bus_errors;
	};
	for (const row &r : { row{ 0, true, 1 }, row{ 0x02000000, true, 0 }, row{ 0, false, 0 } })
	{
		SCOPED_TRACE(std::to_string(r.vector_top) + (r.fake_errors ? " on" : " off"));
		sys_setup how = ipl_setup(R"(
	or.l #TOP,8
	lea 1f,%a6
	move.b 0xeafa01,RESULT
	nop
	nop
1:	and.l #0x00ffffff,8
	)" + std::string("\n\t.equ TOP, ") + std::to_string(r.vector_top) + "\n");
		sys_machine m("x68000", how);
		if (!r.fake_errors)
			sys_set_field(m, "options", 0x02, 0);
		ASSERT_TRUE(ipl_passes(m));
		EXPECT_EQ(peek8(m, kX68kResult), 0xff);
		EXPECT_EQ(peek32(m, kX68kBusErrors), r.bus_errors);
		if (r.bus_errors)
		{
			EXPECT_EQ(peek32(m, kX68kBusAddress), 0xeafa01u);
			EXPECT_GE(peek32(m, kX68kBusPc), 0xfe0000u) << "the stacked PC is in the IPL";
		}
	}
}

// 0xEAFA01 read from outside the CPU: the frame lands 16 CPU cycles later.
TEST(x68k, ExpansionBusErrorWaitsSixteenCycles)
{
	sys_machine m("x68000", ipl_setup("1:\tbra.s 1b\n"));
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100));
	const uint32_t sp = uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + 1));
	EXPECT_EQ(peek16(m, 0xeafa00), 0xffff);
	m.run_cycles(12);
	EXPECT_EQ(uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + 1)), sp);
	m.run_cycles(8);
	const uint32_t frame = uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + 1));
	EXPECT_EQ(frame, sp - 14);
	EXPECT_EQ(peek32(m, frame + 2), 0xeafa01u);
}

// The write key, the NVRAM file across a restart, and files of other sizes
// loading what fits.
TEST(x68k, SramKeepsKeyedWritesAcrossARestart)
{
	std::string saved;
	{
		sys_machine m("x68000", ipl_setup(R"(
	move.w #0x31,0xe8e00c         | port 6: the write key
	move.w #0xbeef,0xed0100
	move.w #0x0000,0xe8e00c
	move.w #0x1111,0xed0102
	move.w 0xed0100,RESULT
	move.w 0xed0102,RESULT+2
	)"));
		ASSERT_TRUE(ipl_passes(m));
		EXPECT_EQ(peek16(m, kX68kResult), 0xbeef);
		EXPECT_EQ(peek16(m, kX68kResult + 2), 0x0000) << "written without the key";
		nvram_save(m);
		std::ifstream file(m.path("x68000.nv"), std::ios::binary);
		saved.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
	}
	ASSERT_EQ(saved.size(), 0x4000u);
	struct row
	{
		size_t size;
		bool logged;
		uint16_t at_100;
	};
	for (const row &r : { row{ 0x4000, false, 0xbeef }, row{ 0x102, true, 0xbeef }, row{ 0x100, true, 0 },
	                      row{ 0x5000, true, 0xbeef }, row{ 0, true, 0 } })
	{
		SCOPED_TRACE(r.size);
		std::string file = saved;
		file.resize(r.size, '\x5a');
		sys_setup how = ipl_setup("");
		how.files["x68000.nv"] = file;
		how.before = [](test_machine &t) { nvram_load(t); };
		sys_machine m("x68000", how);
		EXPECT_EQ(peek16(m, 0xed0100), r.at_100);
		EXPECT_EQ(peek16(m, 0xed3ffe), 0) << "nothing past the file's bytes";
		EXPECT_EQ(m.log().find("SRAM: NVRAM file of") != std::string::npos, r.logged);
	}
}

// The X68030 boots our IPL over its 32-bit bus and reads the RAM size as a long word.
TEST(x68k, X68030BootsAndReportsTheRamSizeAsALongWord)
{
	sys_machine m("x68030", ipl_setup("\tmove.l 0xed0008,RESULT\n\tmove.b 0xe8e007,RESULT+4\n", "12M", "",
	                                  "iplrom30.dat"));
	ASSERT_TRUE(sys_run_to_status(m, kX68kStatus));
	EXPECT_EQ(memory_read_dword_32be(m.program(), kX68kResult), 0x00c00000u);
	EXPECT_EQ(memory_read_byte_32be(m.program(), kX68kResult + 4), 0x08) << "system port 3 on the 32-bit bus";
	EXPECT_EQ(state(m)->ram_size, 0xc00000u);
}

// The acknowledge: the keyboard's level-6 vector without asking the MFP, an
// MFP interrupt through the MFP; level 1 clears the IOC status bits 4-7.
TEST(x68k, InterruptAcknowledgeTakesVectorsFromTheSlotsOrTheMfp)
{
	sys_machine m("x68000", ipl_setup("1:\tbra.s 1b\n"));
	m.run_frames(1);
	x68k_state *s = state(m);
	running_device *cpu = m.cpu();
	// timer D of the MFP pending and unmasked, vector base 0x40
	mc68901_register_w(s->mfp, 11, 0x40);
	mc68901_register_w(s->mfp, 4, 0x10);
	mc68901_register_w(s->mfp, 10, 0x10);
	mc68901_register_w(s->mfp, 18, 1);
	mc68901_register_w(s->mfp, 14, 0x01);
	m.run_cycles(100);
	const uint8_t pending = mc68901_register_r(s->mfp, 6);
	ASSERT_NE(pending & 0x10, 0) << "timer D pending";
	s->current_vector[6] = 0x4c;
	EXPECT_EQ(x68k_int_ack(cpu, 6), 0x4c);
	EXPECT_EQ(mc68901_register_r(s->mfp, 6) & 0x10, 0x10) << "the MFP was not asked";
	x68k_mfp_irq_callback(s->mfp, 1);
	EXPECT_EQ(s->current_vector[6], 0);
	EXPECT_EQ(x68k_int_ack(cpu, 6), 0x44);
	EXPECT_EQ(s->current_vector[6], 0x44);

	poke16(m, 0xe9c002, 0x61);
	EXPECT_EQ(s->fddvector, 0x60);
	poke16(m, 0xe9c002, 0x52);
	EXPECT_EQ(s->hdcvector, 0x50);
	poke16(m, 0xe9c000, 0x06);
	s->irqstatus |= 0x80 | 0x40;
	s->current_vector[1] = 0x68;
	EXPECT_EQ(peek16(m, 0xe9c000) & 0xff, 0xe6);
	EXPECT_EQ(x68k_int_ack(cpu, 1), 0x68);
	EXPECT_EQ(peek16(m, 0xe9c000) & 0xff, 0x26) << "bits 4-7 cleared, the enables kept";
	EXPECT_NE(m.log().find("SYS: IRQ acknowledged (vector=0x68, line = 1)\n"), std::string::npos);
}

TEST(x68k, GpipShowsTheDisplayPeriodsAndTheFmInterrupt)
{
	sys_machine m("x68000", ipl_setup("1:\tbra.s 1b\n"));
	x68k_state *s = state(m);
	struct row
	{
		int vblank, hdisp, fm;
		uint8_t gpip;
	};
	const row rows[] = {
		{ 0, 0, 0, 0xfb }, { 1, 0, 0, 0xeb }, { 0, 1, 0, 0x7b }, { 1, 1, 0, 0x6b }, { 0, 0, 1, 0xf3 },
	};
	for (const row &r : rows)
	{
		s->mfp_gpio = 0xfb;
		s->vblank = r.vblank;
		s->hdisp = r.hdisp;
		x68k_fm_irq(s->ym2151, r.fm);
		EXPECT_EQ(x68k_mfp_gpio_r(s->mfp, 0), r.gpip) << r.vblank << r.hdisp << r.fm;
	}
	x68k_fm_irq(s->ym2151, 0);
	EXPECT_EQ(s->mfp_gpio & 0x08, 0x08);
}

TEST(x68k, RtcFollowsTheEmulatedTime)
{
	sys_machine m("x68000", ipl_setup("1:\tbra.s 1b\n"));
	auto seconds = [&] { return (peek16(m, 0xe8a002) & 0x0f) * 10 + (peek16(m, 0xe8a000) & 0x0f); };
	const int before = seconds();
	m.run_seconds(3);
	EXPECT_EQ(seconds(), (before + 3) % 60);
}


// Our IPL's screens: a 16-colour graphic block, a sprite at (16, 16) and a
// text band scrolled by R10 = 8, all at priority 0 (the graphic below the
// sprite below the text) or the text at 2 (below both, its colour 0 shown);
// with contrast 0 only the background pen; in 65,536 colours the page is
// opaque where its words are 0. The test computes the picture
// from the registers and colour words and compares the last frame.
const char kSceneSource[] = R"(
	lea 0xe80000,%a0              | CRTC R0-R8, then R10 = 8 and R20: 256 lines doubled
	lea crtc,%a1
	moveq #8,%d0
1:	move.w (%a1)+,(%a0)+
	dbra %d0,1b
	move.w #8,0xe80014
	move.w #0,0xe80016
	move.w #R20,0xe80028
	move.w #0x110c,0xe82000       | graphic pen 0: the background
	move.w #0xf800,0xe82002       | graphic pen 1
	move.w #0xfffe,0xe82200       | text colour 0: drawn only with R1 bits 10-11 = 2
	move.w #0x003e,0xe82202       | text colour 1
	move.w #0x07c0,0xe82224       | sprite colour set 1, pixel 2
	move.w #VCR0,0xe82400         | VC R0: 16 or 65,536 colours
	move.w #TEXTPRI,0xe82500      | VC R1: every layer at priority 0 (or text at 2)
	move.w #0x0061,0xe82600       | VC R2: graphic slot 0, text, sprites
	.if VCR0 == 3                 | 65,536 colours: every word written, 0 outside the block
	lea 0xc00000,%a0
	move.l #0x1ffff,%d0
0:	clr.l (%a0)+
	subq.l #1,%d0
	bpl.s 0b
	.endif
	lea 0xc00000,%a0              | page 0: a 128 x 64 block
	moveq #63,%d1
2:	moveq #127,%d0
3:	move.w #BLOCK,(%a0)+
	dbra %d0,3b
	lea 768(%a0),%a0
	dbra %d1,2b
	lea 0xeb8080,%a0              | 16 x 16 pattern 1: every pixel 2
	moveq #31,%d0
4:	move.l #0x22222222,(%a0)+
	dbra %d0,4b
	lea 0xeb0000,%a0              | sprite 0 at (16, 16), pattern 1, colour set 1, priority 1
	move.w #16,(%a0)+
	move.w #16,(%a0)+
	move.w #0x0101,(%a0)+
	move.w #1,(%a0)+
	lea 0xe00000,%a0              | text plane 0: rows 0-7, pixels 0-63 set
	moveq #7,%d1
5:	moveq #3,%d0
6:	move.w #0xffff,(%a0)+
	dbra %d0,6b
	lea 120(%a0),%a0
	dbra %d1,5b
	move.b #CONTRAST,0xe8e001
	bra done
crtc:
	.word 137, 14, 28, 124, 567, 5, 40, 552, 27
)";

uint32_t colour_word_rgb(uint16_t w)
{
	const uint32_t g = ((w >> 11) & 31) * 8, r = ((w >> 6) & 31) * 8, b = ((w >> 1) & 31) * 8;
	return 0xff000000u | (r << 16) | (g << 8) | b;
}

TEST(x68k, ComposesGraphicSpritesAndTextByOurIpl)
{
	struct row
	{
		int contrast;
		uint16_t r1;      // VC R1
		uint16_t r20;     // CRTC R20: 16 or 65,536 colours, doubled scan
		uint16_t vc_r0;   // VC R0
		uint16_t block;   // the block's G-VRAM word, showing green
		uint16_t page;    // the colour of the page's other pixels where opaque
	};
	const row rows[] = {
		{ 15, 0x0000, 0x0010, 0, 1, 0x110c },
		{ 0, 0x0000, 0x0010, 0, 1, 0x110c },
		{ 15, 0x0800, 0x0010, 0, 1, 0x110c },
		{ 15, 0x0000, 0x0310, 3, 0xf800, 0x0000 },   // 65,536 colours: a word of 0 is opaque black
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE("contrast " + std::to_string(r.contrast) + " R1 " + std::to_string(r.r1) + " R20 " +
		             std::to_string(r.r20));
		const std::string body = "\n\t.equ CONTRAST, " + std::to_string(r.contrast) + "\n\t.equ TEXTPRI, " +
		                         std::to_string(r.r1) + "\n\t.equ R20, " + std::to_string(r.r20) +
		                         "\n\t.equ VCR0, " + std::to_string(r.vc_r0) + "\n\t.equ BLOCK, " +
		                         std::to_string(r.block) + "\n" + kSceneSource;
		sys_machine m("x68000", ipl_setup(body));
		ASSERT_TRUE(ipl_passes(m));
		m.run_frames(3);
		const x68k_state *s = state(m);
		const rectangle *area = video_screen_get_visible_area(machine_find_device(m, "screen"));
		const sys_picture got = sys_frame(m);
		ASSERT_EQ(got.width, area->max_x - area->min_x + 1);
		const sys_picture want = sys_computed_picture(got.width, got.height, [&](int px, int py) {
			const int x = px + area->min_x, y = py + area->min_y;
			uint16_t colour = 0x110c;
			if (r.contrast == 0 || x < s->hbegin || x > s->hend || y < s->vbegin || y > s->vend)
				return colour_word_rgb(colour);
			const int gx = x - s->hbegin, gy = y - s->vbegin;
			const int text_pri = (r.r1 >> 10) & 3;
			for (int j = 3; j >= 0; j--)
			{
				if (j == 0 && (gx & 511) < 128 && (gy & 511) < 64)
					colour = 0xf800;
				else if (j == 0 && r.vc_r0 == 3)
					colour = r.page;
				if (j == 0 && gx < 16 && gy < 16)
					colour = 0x07c0;
				if (j != text_pri)
					continue;
				if ((gy & 1023) < 8 && gx + 8 < 64)
					colour = 0x003e;
				else if (text_pri == 2)
					colour = 0xfffe;   // colour 0 shows
			}
			return colour_word_rgb(colour);
		});
		EXPECT_EQ(sys_picture_difference(got, want), "");
	}
}


// Our IPL reads track 0, sector 1 of an XDF image with the uPD72065 into
// RAM through HD63450 channel 0 and jumps into it; the sector's code leaves
// its mark and returns.
const char kFloppyBootSource[] = R"(
	move.b #0x1b,0xe90001         | the FDC's READY follows the YM2151's CT1
	move.b #0x40,0xe90003
	move.b #0x80,0xe94007         | drive 0 on
	lea cmd,%a1
	moveq #8,%d1
1:	move.b 0xe94001,%d0           | each command byte when the FDC asks for one
	and.b #0xc0,%d0
	cmp.b #0x80,%d0
	bne.s 1b
	move.b (%a1)+,0xe94003
	dbra %d1,1b
	lea 0xe84000,%a0              | channel 0: device to memory at 0x10000, 1024 bytes
	move.w #0xff00,(%a0)
	move.w #0x8080,4(%a0)
	move.b #0x04,6(%a0)
	move.w #1024,10(%a0)
	move.l #0x10000,12(%a0)
	clr.l 20(%a0)
	move.b #0x80,7(%a0)
2:	btst #7,(%a0)                 | until the channel completes
	beq.s 2b
	lea RESULT,%a1                | the seven result bytes
	moveq #6,%d1
3:	move.b 0xe94001,%d0
	and.b #0xd0,%d0
	cmp.b #0xd0,%d0
	bne.s 3b
	move.b 0xe94003,(%a1)+
	dbra %d1,3b
	jsr 0x10000
	bra done
cmd:
	.byte 0x46, 0x00, 0x00, 0x00, 0x01, 0x03, 0x01, 0x1b, 0xff
	.even
)";

TEST(x68k, IplBootsASectorOfAnXdfImageThroughTheDmaChannel)
{
	const std::vector<uint8_t> boot = sys_assemble(ASM_M68000, R"(
	move.l #0x600dd15c,0x2200
	move.b 0x10400-1,0x2204
	rts
)", 0x10000);
	ASSERT_FALSE(boot.empty());
	std::string image(77 * 2 * 8 * 1024, '\0');
	for (size_t i = 0; i < image.size(); i++)
		image[i] = char(i * 7 + 1);
	std::copy(boot.begin(), boot.end(), image.begin());
	sys_setup how = ipl_setup(kFloppyBootSource);
	how.media = { { "flop1", "disk.xdf", image } };
	sys_machine m("x68000", how);
	ASSERT_TRUE(ipl_passes(m));
	EXPECT_EQ(peek32(m, 0x2200), 0x600dd15cu) << "the boot sector ran";
	EXPECT_EQ(peek8(m, 0x2204), uint8_t(image[1023])) << "the whole sector arrived";
	// ST0, ST1: a read to EOT without a terminal count ends at the end of
	// the cylinder; then C, H, R, N of the next sector
	EXPECT_EQ(peek8(m, kX68kResult), 0x40);
	EXPECT_EQ(peek8(m, kX68kResult + 1), 0x80);
	EXPECT_EQ(peek8(m, kX68kResult + 3), 1);
	EXPECT_EQ(peek8(m, kX68kResult + 6), 3);
}

// An FM note and an ADPCM square played by our IPL, heard through -wavwrite:
// A4 from the YM2151 at 4 MHz, and the MSM6258 at 8 MHz / 512 fed by DMA
// channel 3 with 16 codes up and 16 down.
const char kFmNoteSource[] = R"(
	lea fm,%a1
1:	move.b (%a1)+,%d0
	cmp.b #0xff,%d0
	beq.s 2f
	move.b %d0,0xe90001
	move.b (%a1)+,0xe90003
	bra.s 1b
2:	bra done
fm:
	.byte 0x20, 0xc7, 0x28, 0x4a, 0x58, 0x01, 0x78, 0x00, 0x98, 0x1f, 0xb8, 0x00, 0xd8, 0x00, 0xf8, 0x0f
	.byte 0x08, 0x40, 0xff
	.even
)";

const char kAdpcmSource[] = R"(
	lea 0x20000,%a0
	move.w #0x0fff,%d0
1:	move.l #0x77777777,(%a0)+
	move.l #0x77777777,(%a0)+
	move.l #0xffffffff,(%a0)+
	move.l #0xffffffff,(%a0)+
	dbra %d0,1b
	move.b #0x1b,0xe90001         | CT 0: the 8 MHz clock
	move.b #0x00,0xe90003
	move.b #0x92,0xe9a007         | 8255 mode 0; port C: divider 512, DMA at 7,812 Hz
	move.b #0x08,0xe9a005
	lea 0xe840c0,%a0              | channel 3: memory to the ADPCM data port
	move.w #0xff00,(%a0)
	move.w #0x8000,4(%a0)
	move.b #0x04,6(%a0)
	move.w #0x8000,10(%a0)
	move.l #0x20000,12(%a0)
	move.l #0xe92003,20(%a0)
	move.b #0x80,7(%a0)
	move.b #0x02,0xe92001         | play
	bra done
)";

TEST(x68k, SoundThroughWavwriteKeepsItsPitch)
{
	struct row
	{
		const char *name, *source;
		double hz;
	};
	const row rows[] = {
		{ "FM", kFmNoteSource, 440.0 * 4000000.0 / 3579545.0 },
		{ "ADPCM", kAdpcmSource, 15625.0 / 32 },
	};
	const std::vector<uint8_t> font = x68k_cgrom();
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		temp_dir dir;
		const std::vector<uint8_t> ipl = x68k_ipl(r.source);
		ASSERT_TRUE(dir.write("x68000/iplrom.dat", std::string(ipl.begin(), ipl.end())));
		ASSERT_TRUE(dir.write("x68000/cgrom.dat", std::string(font.begin(), font.end())));
		int status = 0;
		const std::string out = sys_drux(
		    dir.path(), "x68000 -rompath . -video none -seconds_to_run 2 -samplerate 48000 -wavwrite tone.wav", &status);
		ASSERT_EQ(status, 0) << out;
		const std::vector<int16_t> wav = sys_wav_samples(dir.read("tone.wav"));
		ASSERT_GE(wav.size(), 2 * 96000u);
		const std::vector<int16_t> left = sys_channel(wav, 0);
		EXPECT_NEAR(sys_tone_frequency(left, 48000, 24000), r.hz, r.hz * 0.01);
	}
}

} // namespace
