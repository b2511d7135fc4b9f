// The Amstrad machines' system ports, mouse counters and parallel-port
// switches, and the Tandy 1000's PIO writes with its speed switch, run by
// programs of ours on the BIOS stand-in (pcbios.h) in each record's files.
#include "pcsystest.h"

#include "drux/drivers/pc.h"
#include "drux/machine/pc_lpt.h"
#include "emu/cpuexec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char *const kAmstrads[] = { "pc1512", "pc1512v2", "pc1640", "pc200", "pc20", "ppc512", "ppc640" };

// Runs the body to its status; false (and a failure) when it never passes.
bool run(sys_machine &m)
{
	return sys_run_to_status(m, kPcStatus, 2);
}

/* ----- system ports 0x60-0x65 ----- */

// 0x64's latch stands on 0x60 while 0x61 bit 7 is set, the scan code
// otherwise: bit 7 does not clear the keyboard here.
TEST(AmstradPorts, LatchOrScanCodeAtSixty)
{
	for (const char *system : kAmstrads)
	{
		SCOPED_TRACE(system);
		sys_machine m(system, pc_record_setup(system, std::string(kPcKeyboardReset) + R"(
	mov al, 0x8f
	out 0x64, al
	mov al, 0x80
	out 0x61, al
	in al, 0x60
	mov [0x510], al
	in al, 0x61
	mov [0x511], al
	xor al, al
	out 0x61, al
	in al, 0x60
	mov [0x512], al
	mov al, 0x12           ; bit 7 clear: stored as written
	out 0x64, al
	mov al, 0x80
	out 0x61, al
	in al, 0x60
	mov [0x513], al
	in al, 0x63
	mov [0x514], al
	in al, 0x64
	mov [0x515], al
	in al, 0x65
	mov [0x516], al
)"));
		ASSERT_TRUE(run(m));
		pc_expect_bytes(m, 0x510, { 0x02, 0x80, 0xaa, 0x12, 0x00, 0x00, 0x00 });
	}
}

// 0x30 and 0x34 at 0x61 load 0x62 from 0x65 (bit 4, the low nibble), bit 5
// follows OUT2, and every 0x61 write sets gate 2: counter 2 in mode 0 counts
// out only while the gate is high.
TEST(AmstradPorts, CommandsLoadSixtyTwoAndGateTwo)
{
	sys_machine m("pc1512", pc_record_setup("pc1512", R"(
	mov al, 0x5a
	out 0x65, al
	mov al, 0xb6           ; counter 2 square wave: OUT2 high, gate low
	out 0x43, al
	mov al, 0x10
	out 0x42, al
	out 0x42, al
	mov al, 0x30
	out 0x61, al
	in al, 0x62
	mov [0x510], al
	mov al, 0xb0           ; mode 0: OUT2 low until the count runs out
	out 0x43, al
	in al, 0x62
	mov [0x511], al
	mov al, 0x34
	out 0x61, al
	mov al, 0x10
	out 0x42, al
	xor al, al
	out 0x42, al
	mov cx, 0x100
	loop $
	in al, 0x62
	mov [0x512], al        ; gate low: still counting
	mov al, 0x31
	out 0x61, al
	mov cx, 0x100
	loop $
	in al, 0x62
	mov [0x513], al        ; gate high: counted out
)"));
	ASSERT_TRUE(run(m));
	pc_expect_bytes(m, 0x510, { 0x21, 0x01, 0x0a, 0x2a });
}

// A word write is the low register, then the high one: two log lines, and
// the high byte acts as a 0x61 write of 0x30 (speaker data and keyboard
// clock off).
TEST(AmstradPorts, WordWriteIsTwoRegisterWrites)
{
	sys_machine m("pc200", pc_record_setup("pc200", R"(
	mov al, 0x10
	out 0x65, al
	mov al, 0x42
	out 0x61, al
	mov ax, 0x3080
	out 0x60, ax
	in al, 0x62
	mov [0x510], al
	in ax, 0x60
	mov [0x512], ax
)"));
	ASSERT_TRUE(run(m));
	EXPECT_EQ(pc_ram_byte(m, 0x510) & 0x1f, 0x01);
	EXPECT_EQ(pc_ram_byte(m, 0x513), 0x30);   // 0x61 in the high half
	EXPECT_EQ(pc_get_state(m)->speaker_data, 0);
	const std::string log = m.log();
	const size_t first = log.find("pc1640 write 00 80\n");
	ASSERT_NE(first, std::string::npos) << log;
	EXPECT_EQ(log.compare(first, 38, "pc1640 write 00 80\npc1640 write 01 30\n"), 0) << log;
}

/* ----- the mouse counters ----- */

// Sets a mouse axis so that its port reads the count (the X axis of the
// PC1512 and PC1640 is reversed; the input system keeps 512 units a count).
void set_axis(sys_machine &m, const char *tag, int count)
{
	const input_field_config *field = input_field_by_tag_and_mask(m->portlist, tag, 0xff);
	ASSERT_TRUE(field != nullptr && field->state != nullptr && field->state->analog != nullptr) << tag;
	for (int sign : { 1, -1 })
	{
		field->state->analog->accum = field->state->analog->previous = sign * count * 512;
		if (uint8_t(input_port_read(m, tag)) == uint8_t(count))
			return;
	}
	FAIL() << tag << " does not read " << count;
}

// The counter reads back the written value minus the movement since: 10,
// 0 written, 13 reads 0xFD, on both halves of a word.
TEST(AmstradPorts, MouseCountersFollowTheAxes)
{
	for (const char *system : { "pc1512", "pc1640", "pc200" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, pc_record_setup(system, ""));
		ASSERT_TRUE(run(m));
		address_space *io = sys_io(m);
		set_axis(m, "pc_mouse_x", 10);
		set_axis(m, "pc_mouse_y", 20);
		memory_write_byte_16le(io, 0x78, 0x00);
		memory_write_word_16le(io, 0x7a, 0x4030);   // 0x30, then 0x40 wins
		set_axis(m, "pc_mouse_x", 13);
		set_axis(m, "pc_mouse_y", 25);
		EXPECT_EQ(memory_read_byte_16le(io, 0x78), 0xfd);
		EXPECT_EQ(memory_read_byte_16le(io, 0x79), 0xfd);
		EXPECT_EQ(memory_read_word_16le(io, 0x78), 0xfdfd);
		EXPECT_EQ(memory_read_word_16le(io, 0x7a), 0x3b3b);
	}
}

/* ----- the switches behind the parallel ports ----- */

// PC1640: 0x37A shows switch bits 5-7 until a read of 0x427A brings bits
// 13-15 and one of 0x278 bits 9-11, for good; 0x278-0x27B read 0 and their
// writes reach "lpt_2".
TEST(AmstradPorts, Pc1640SwitchGroups)
{
	sys_machine m("pc1640", pc_record_setup("pc1640", R"(
	mov dx, 0x379
	in al, dx
	mov [0x510], al
	inc dx
	in al, dx
	mov [0x511], al
	mov dx, 0x4278          ; not the switch port
	in al, dx
	mov dx, 0x37a
	in al, dx
	mov [0x512], al
	mov dx, 0x427a
	in al, dx
	mov [0x513], al
	mov dx, 0x37a
	in al, dx
	mov [0x514], al
	mov dx, 0x278
	mov al, 0x5a
	out dx, al
	in ax, dx
	mov [0x516], ax
	mov dx, 0x37a
	in al, dx
	mov [0x518], al
	mov dx, 0x27a
	in ax, dx
	mov [0x51a], ax
	mov dx, 0x37a
	in al, dx
	mov [0x51c], al
)"));
	ASSERT_TRUE(sys_set_field(m, "DSW0", 0x07, 0x05));
	ASSERT_TRUE(sys_set_field(m, "DSW0", 0x40, 0x40));
	ASSERT_TRUE(sys_set_field(m, "DSW0", 0x80, 0x00));
	ASSERT_TRUE(sys_set_field(m, "DSW0", 0x0e00, 0x0a00));
	ASSERT_TRUE(sys_set_field(m, "DSW0", 0xe000, 0x6000));
	ASSERT_TRUE(run(m));
	EXPECT_EQ(pc_ram_byte(m, 0x510) & 0x07, 0x05);
	EXPECT_EQ(pc_ram_byte(m, 0x511) & 0xe0, 0x40);
	EXPECT_EQ(pc_ram_byte(m, 0x512) & 0xe0, 0x40);
	EXPECT_EQ(pc_ram_byte(m, 0x513), 0x00);
	EXPECT_EQ(pc_ram_byte(m, 0x514) & 0xe0, 0x60);
	EXPECT_EQ(pc_ram_word(m, 0x516), 0x0000);
	EXPECT_EQ(pc_ram_byte(m, 0x518) & 0xe0, 0xa0);
	EXPECT_EQ(pc_ram_word(m, 0x51a), 0x0000);
	EXPECT_EQ(pc_ram_byte(m, 0x51c) & 0xe0, 0xa0);
	EXPECT_EQ(pc_lpt_r(machine_find_device(m, "lpt_2"), 0), 0x5a);
	// the low bits are the port's own
	EXPECT_EQ(pc_ram_byte(m, 0x511) & 0x1f, pc_lpt_r(machine_find_device(m, "lpt_1"), 2) & 0x1f);
}

// The PC200 family: status bits 0-2 and control bits 6-7 are the switches
// on both ports, control bit 5 reads 0 whatever the port holds; data and
// register 3 are the port's; the high lane does not write the port.
TEST(AmstradPorts, Pc200SwitchesOnBothPorts)
{
	for (const char *system : { "pc200", "pc20", "ppc512", "ppc640" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, pc_record_setup(system, R"(
	mov dx, 0x378
	mov ax, 0xff3c          ; data 0x3C; 0xFF for the status register goes nowhere
	out dx, ax
	in ax, dx
	mov [0x510], ax
	mov dx, 0x37a
	mov al, 0x2f
	out dx, al
	in ax, dx
	mov [0x512], ax
	mov dx, 0x278
	mov al, 0xc3
	out dx, al
	in ax, dx
	mov [0x514], ax
	mov dx, 0x27a
	in ax, dx
	mov [0x516], ax
)"));
		ASSERT_TRUE(sys_set_field(m, "DSW0", 0x07, 0x02));
		ASSERT_TRUE(sys_set_field(m, "DSW0", 0xc0, 0xc0));
		ASSERT_TRUE(run(m));
		const uint8_t status1 = pc_lpt_r(machine_find_device(m, "lpt_1"), 1);
		EXPECT_EQ(pc_ram_byte(m, 0x510), 0x3c);
		EXPECT_EQ(pc_ram_byte(m, 0x511), (status1 & 0xf8) | 0x02);
		EXPECT_EQ(pc_ram_byte(m, 0x512), 0xc0 | 0x0f);
		EXPECT_EQ(pc_ram_byte(m, 0x513), 0xff);
		EXPECT_EQ(pc_ram_byte(m, 0x514), 0xc3);
		EXPECT_EQ(pc_ram_byte(m, 0x516) & 0xe0, 0xc0);
	}
}

// The PC1512's 0x37A: bit 5 is the switch that reads 1, bits 6-7 read 0.
TEST(AmstradPorts, Pc1512ControlSwitches)
{
	sys_machine m("pc1512", pc_record_setup("pc1512", R"(
	mov dx, 0x37a
	in al, dx
	mov [0x510], al
	dec dx
	in al, dx
	mov [0x511], al
)"));
	ASSERT_TRUE(run(m));
	EXPECT_EQ(pc_ram_byte(m, 0x510) & 0xe0, 0x20);
	EXPECT_EQ(pc_ram_byte(m, 0x511) & 0x07, 0x07);
}

// The switches the records offer.
TEST(AmstradPorts, RecordsOfferTheirSwitches)
{
	const struct
	{
		const char *system;
		std::vector<std::string> words, absent;
	} rows[] = {
		{ "pc200", { "Name/Language", "English/less checks", "V.g. vänta", "Vent et cjeblik", "37a 0x40",
		             "Integrated Graphics Adapter", "external", "Startup Mode", "external Color 80 Columns" },
		  {} },
		{ "pc1512", { "Name/Language", "English/less checks" }, { "Startup Mode" } },
		{ "pc1640", { "37a 0x80", "37a after 427a read", "?greeck", "?External EGA/VGA",
		              "MDA/Hercules/Multiple Graphic Adapters" },
		  { "English/less checks" } },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.system);
		const std::string xml = sys_listxml(row.system);
		for (const std::string &word : row.words)
			EXPECT_NE(xml.find(word), std::string::npos) << word;
		for (const std::string &word : row.absent)
			EXPECT_EQ(xml.find(word), std::string::npos) << word;
	}
}

/* ----- Tandy 1000 PIO writes ----- */

// PIT counts (1,193,182 Hz) over a fixed loop at full speed (0x62 = 0x08),
// slowed (0x00) and restored, after 0.28 s so that the CPU runs its own
// clock; each in a word from 0x510. The program fails unless the slow loop
// took 1 / 0.59625 of the time.
const char *const kTimingLoop = R"(
	mov dx, 2
settle:
	mov cx, 0xffff
	loop $
	dec dx
	jnz settle
	mov al, 0x34            ; counter 0: rate generator, count 65536
	out 0x43, al
	xor al, al
	out 0x40, al
	out 0x40, al
	mov di, 0x510
	mov al, 0x08
	call measure
	xor al, al
	call measure
	mov al, 0x08
	call measure
	mov ax, [0x510]         ; full / slow x 10000 within 0.5 % of 5962.5
	mov cx, 10000
	mul cx
	div word [0x512]
	mov [0x516], ax
	cmp ax, 5933
	jb fail
	cmp ax, 5992
	ja fail
	jmp pass
measure:
	out 0x62, al
	mov cx, 0x3000          ; past the time slice the switch came in
	loop $
	call count
	mov bx, ax
	mov cx, 2000
	loop $
	call count
	sub bx, ax
	mov [di], bx
	add di, 2
	ret
count:
	xor al, al              ; latch counter 0
	out 0x43, al
	in al, 0x40
	mov ah, al
	in al, 0x40
	xchg al, ah
	ret
)";

TEST(TandyPio, SpeedSwitchScalesTheCpu)
{
	for (const char *system : { "t1000hx", "t1000sx" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, pc_record_setup(system, kTimingLoop));
		ASSERT_TRUE(run(m)) << pc_ram_word(m, 0x510) << " " << pc_ram_word(m, 0x512) << " " << pc_ram_word(m, 0x514);
		const double full = pc_ram_word(m, 0x510), slow = pc_ram_word(m, 0x512), again = pc_ram_word(m, 0x514);
		ASSERT_GT(full, 1000);
		EXPECT_NEAR(full / slow, 0.59625, 0.005);
		EXPECT_NEAR(again / full, 1.0, 0.005);
		// 2000 loops of 17 clocks at 8 MHz
		EXPECT_NEAR(full, 2000 * 17 / 8e6 * 1193182, 100);
	}
	temp_dir dir;
	sys_write_rom_set(dir, "t1000hx", pc_record_setup("t1000hx", kTimingLoop).roms);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "t1000hx -rompath . -limit 2 -status 500"));
}

// 0x61: gate 2, speaker data and keyboard clock, bit 7 clears the latched
// scan code; 0x61 reads back what was written.
TEST(TandyPio, SixtyOneClearsTheKeyboard)
{
	sys_machine m("t1000hx", pc_record_setup("t1000hx", std::string(kPcKeyboardReset) + R"(
	in al, 0x60
	mov [0x510], al
	mov al, 0x42
	out 0x61, al
	mov al, 0xc0
	out 0x61, al
	in al, 0x60
	mov [0x511], al
	in al, 0x61
	mov [0x512], al
	in al, 0x63
	mov [0x513], al
)"));
	ASSERT_TRUE(run(m));
	pc_expect_bytes(m, 0x510, { 0xaa, 0x00, 0xc0, 0xff });
	EXPECT_EQ(pc_get_state(m)->speaker_data, 0);
}

} // namespace
