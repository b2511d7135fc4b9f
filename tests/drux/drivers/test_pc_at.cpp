// The PC/AT records on BIOS stand-ins of ours (pcbios.h) and our 8042
// program (atbios.h): the 8042's self test, A20 gate, keyboard lines, IR1
// and CPU reset driven by its port 2, the page registers, the system
// control port, extended memory and the fixed-disk register file.
#include "atbios.h"
#include "dasmtest/dasmref.h"
#include "pcsystest.h"

#include "drux/devices/druxram.h"
#include "drux/drivers/at.h"
#include "emu/cpu/mcs48/mcs48dasm.h"

#include <gtest/gtest.h>

namespace {

sys_setup at_setup(const std::string &system, const std::string &body)
{
	sys_setup how;
	how.roms = at_rom_files(system, pc_bios(body));
	return how;
}

// Byte accesses on the 16- or 32-bit buses of the AT records.
uint8_t bus_peek(address_space *space, offs_t a)
{
	return space->dbits == 16 ? memory_read_byte_16le(space, a) : memory_read_byte_32le(space, a);
}

void bus_poke(address_space *space, offs_t a, uint8_t d)
{
	if (space->dbits == 16)
		memory_write_byte_16le(space, a, d);
	else
		memory_write_byte_32le(space, a, d);
}

uint8_t at_in(sys_machine &m, offs_t port) { return bus_peek(sys_io(m), port); }
void at_out(sys_machine &m, offs_t port, uint8_t data) { bus_poke(sys_io(m), port, data); }

// The stand-in BIOS's results, from 0x510 on.
const char *const kKbdcBody = R"(
	mov byte [0x600], 0x11
	mov ax, 0xffff
	mov es, ax
	call wait_in
	mov al, 0xaa          ; self test
	out 0x64, al
	call wait_out
	in al, 0x60
	mov [0x510], al
	mov byte [es:0x610], 0x22
	mov al, [0x600]       ; A20 on: 0x100600 is not 0x000600
	mov [0x511], al
	call wait_in
	mov al, 0xd1          ; port 2 = DD
	out 0x64, al
	call wait_in
	mov al, 0xdd
	out 0x60, al
	call wait_in
	mov al, 0xe0          ; the keyboard lines
	out 0x64, al
	call wait_out
	in al, 0x60
	mov [0x512], al
	mov byte [es:0x610], 0x33
	mov al, [0x600]       ; A20 off: it is
	mov [0x513], al
	mov al, 0x0a          ; the master's request register
	out 0x20, al
	in al, 0x20
	mov [0x514], al
	call wait_in
	mov al, 0xdf          ; A20 on again
	out 0x64, al
	call wait_in
	mov al, 0xe0
	out 0x64, al
	call wait_out
	in al, 0x60
	mov byte [es:0x610], 0x44
	mov al, [0x600]
	mov [0x515], al
	jmp pass
wait_in:
	in al, 0x64
	test al, 2
	jnz wait_in
	ret
wait_out:
	in al, 0x64
	test al, 1
	jz wait_out
	ret
)";

// Every record runs our BIOS from its own ROM files: the 80286, 386, 486
// and Pentium from their reset addresses through each board's map.
TEST(PcAtSystem, EachRecordBootsOurBios)
{
	for (const char *system : { "ibm5170", "ibm5170a", "ibm5162", "i8530286", "ec1849", "at", "neat", "atvga",
	                            "at386", "at486", "at586", "ficvt503", "megapc", "megapcpl" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, at_setup(system, ""));
		EXPECT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	}
}

TEST(PcAtKbdc, FirmwareEncodingsMatchOurDisassemblerAndD48)
{
	hand_check(at_kbdc_code(), upi41_disassemble);
	const std::string d48 = dasmref_tool("d48");
	ASSERT_FALSE(d48.empty()) << "d48 (Debian's d52) is missing";
	std::string error;
	const auto reference = dasmref_d52(d48, "-1 -d -b", "d48", at_kbdc_firmware(), error);
	ASSERT_TRUE(error.empty()) << error;
	for (const hand_line &l : at_kbdc_code())
	{
		const auto found = reference.find(l.at);
		ASSERT_NE(found, reference.end()) << std::hex << l.at << ": " << l.text;
		std::string text = dasmref_canonical(found->second.text);
		if (text == "outl bus,a")
			text = "out dbb,a";
		EXPECT_EQ(text, dasmref_canonical(l.text)) << std::hex << l.at;
	}
}

// Self test, then port 2 = DD: A20 off (0x100600 wraps to 0x000600), the
// CPU still running, IR1 raised, keyboard clock 0 and data 1; DF turns A20
// on again. On the 80286's 16-bit and the 386's 32-bit host ports.
TEST(PcAtKbdc, SelfTestAndPortTwo)
{
	for (const char *system : { "ibm5170", "at386" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, at_setup(system, kKbdcBody));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 2)) << int(bus_peek(m.program(), kPcStatus));
		address_space *p = m.program();
		EXPECT_EQ(bus_peek(p, 0x510), 0x55);
		EXPECT_EQ(bus_peek(p, 0x511), 0x11);
		EXPECT_EQ(bus_peek(p, 0x512), 0x02);
		EXPECT_EQ(bus_peek(p, 0x513), 0x33);
		EXPECT_EQ(bus_peek(p, 0x514) & 0x02, 0x02);
		EXPECT_EQ(bus_peek(p, 0x515), 0x33);
	}
}

// Command FE pulses the CPU's reset: the BIOS starts again, RAM kept.
TEST(PcAtKbdc, ResetCommandRestartsTheCpu)
{
	sys_machine m("ibm5170", at_setup("ibm5170", R"(
	cmp word [0x530], 0x1234
	je pass
	mov word [0x530], 0x1234
wait_in:
	in al, 0x64
	test al, 2
	jnz wait_in
	mov al, 0xfe
	out 0x64, al
	jmp $
)"));
	EXPECT_TRUE(sys_run_to_status(m, kPcStatus, 2));
}

// The busy stand-in on the AT: timer 0 through the master 8259, and two
// floppy sectors by channel 2 of the first 8237 under page register 0x81,
// ended by the terminal count.
TEST(PcAtSystem, TimerAndFloppyDma)
{
	sys_setup how = at_setup("ibm5170", pc_busy_body(true));
	how.media = { { "floppydisk1", "disk.img", pc_test_floppy() } };
	sys_machine m("ibm5170", how);
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 3)) << int(bus_peek(m.program(), 0x524));
	EXPECT_GT(bus_peek(m.program(), 0x520) | bus_peek(m.program(), 0x521) << 8, 0);
	for (offs_t i : { 0u, 1u, 511u, 512u, 1022u, 1023u })
		EXPECT_EQ(bus_peek(m.program(), 0x1000 + i), uint8_t(i * 7 + 3)) << i;
}

/* ----- interrupts ----- */

// Both 8259s set up as the AT BIOS does (slave on IR2 at vectors 70h-77h);
// each handler counts its calls at 0530h + n and ends both interrupts. The
// master's IR2 vector (0Ah) would be the wrong one: it counts at 0540h.
const char *const kCascadeBody = R"(
	mov al, 0x11
	out 0x20, al
	mov al, 0x08
	out 0x21, al
	mov al, 0x04          ; the slave on IR2
	out 0x21, al
	mov al, 0x01
	out 0x21, al
	mov al, 0x11
	out 0xa0, al
	mov al, 0x70
	out 0xa1, al
	mov al, 0x02          ; its ID: 2
	out 0xa1, al
	mov al, 0x01
	out 0xa1, al
	mov al, 0xfb          ; master: IR2 only
	out 0x21, al
	xor al, al
	out 0xa1, al
%assign n 0
%rep 8
	mov word [(0x70 + n) * 4], irq %+ n
	mov word [(0x70 + n) * 4 + 2], 0xf000
	mov byte [0x530 + n], 0
%assign n n + 1
%endrep
	mov word [0x0a * 4], wrong
	mov word [0x0a * 4 + 2], 0xf000
	mov byte [0x540], 0
	sti
	jmp pass              ; and wait there with interrupts on
%assign n 0
%rep 8
irq %+ n:
	push ax
	mov al, n
	jmp eoi
%assign n n + 1
%endrep
eoi:
	push bx
	xor bx, bx
	mov bl, al
	inc byte [bx + 0x530]
	pop bx
	mov al, 0x20
	out 0xa0, al
	out 0x20, al
	pop ax
	iret
wrong:
	inc byte [0x540]
	push ax
	mov al, 0x20
	out 0x20, al
	pop ax
	iret
)";

// IRQ 8-15 go through the slave, whose vectors the CPU takes.
TEST(PcAtInterrupts, SlaveRequestsReachTheCpuWithTheSlavesVectors)
{
	sys_machine m("ibm5170", at_setup("ibm5170", kCascadeBody));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus));
	for (int irq : { 8, 13, 15, 9 })
	{
		SCOPED_TRACE(irq);
		at_irq_line_w(m, irq, 1);
		m.run_frames(1);
		at_irq_line_w(m, irq, 0);
		m.run_frames(1);
		for (int n = 0; n < 8; n++)
			EXPECT_EQ(bus_peek(m.program(), 0x530 + n), n == irq - 8 ? 1 : 0) << "handler " << n;
		EXPECT_EQ(bus_peek(m.program(), 0x540), 0) << "the master's IR2 vector";
		bus_poke(m.program(), 0x530 + offs_t(irq - 8), 0);
	}
}

/* ----- ports ----- */

TEST(PcAtPorts, PageRegisters)
{
	sys_machine m("ibm5170", at_setup("ibm5170", ""));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	at_out(m, 0x81, 0x05);
	at_out(m, 0x89, 0x12);   // channel 6
	at_out(m, 0x84, 0x77);   // the file only
	at_out(m, 0x8f, 0x3c);   // channel 4
	struct row
	{
		offs_t  port;
		uint8_t value;
	};
	for (const row &r : { row{ 0x89, 0x12 }, row{ 0x81, 0x05 }, row{ 0x84, 0x77 }, row{ 0x8f, 0x3c },
	                      row{ 0x87, 0x00 }, row{ 0x94, 0x77 } })
	{
		SCOPED_TRACE(r.port);
		EXPECT_EQ(at_in(m, r.port), r.value);
	}
}

// Bit 4 first inverts on the fifth read after reset, then every fourth;
// with counter 2's output high and latch 3 the port reads 0x23 or 0x33.
TEST(PcAtPorts, SystemControlPort)
{
	sys_machine m("ibm5170", at_setup("ibm5170", ""));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	const int toggles[] = { 1, 1, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1, 0 };
	for (int i = 0; i < int(sizeof toggles / sizeof toggles[0]); i++)
		EXPECT_EQ((at_in(m, 0x61) >> 4) & 1, toggles[i]) << "read " << i + 1;
	at_out(m, 0x43, 0xb6);   // counter 2: square wave, 65536
	at_out(m, 0x42, 0x00);
	at_out(m, 0x42, 0x00);
	at_out(m, 0x61, 0x03);
	const uint8_t first = at_in(m, 0x61), second = at_in(m, 0x61), third = at_in(m, 0x61), fourth = at_in(m, 0x61);
	for (uint8_t v : { first, second, third, fourth })
		EXPECT_TRUE(v == 0x23 || v == 0x33) << std::hex << int(v);
	EXPECT_NE(first & 0x10, fourth & 0x10);
	EXPECT_EQ(at_in(m, 0x62), 0x20);
	EXPECT_EQ(at_in(m, 0x63), 0x00);
}

// RAM beyond 640 KiB appears from 1 MiB up; with 640 KiB nothing is there.
TEST(PcAtMemory, ExtendedMemory)
{
	{
		sys_setup how = at_setup("ibm5170", "");
		how.options.push_back({ "ramsize", "1M" });
		sys_machine m("ibm5170", how);
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
		uint8_t *ram = druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG));
		for (offs_t a : { 0x100000u, 0x123456u, 0x15ffffu })
		{
			bus_poke(m.program(), a, uint8_t(a >> 4));
			EXPECT_EQ(ram[a - 0x60000], uint8_t(a >> 4)) << std::hex << a;
		}
		bus_poke(m.program(), 0x160000, 0x5a);
		EXPECT_NE(bus_peek(m.program(), 0x160000), 0x5a);
	}
	sys_setup small = at_setup("ibm5170", "");
	small.options.push_back({ "ramsize", "640K" });
	sys_machine n("ibm5170", small);
	ASSERT_TRUE(sys_run_to_status(n, kPcStatus, 1));
	bus_poke(n.program(), 0x100000, 0x5a);
	EXPECT_NE(bus_peek(n.program(), 0x100000), 0x5a);
}

/* ----- fixed-disk register file ----- */

TEST(PcAtFixedDisk, RegistersReadBack)
{
	sys_machine m("ibm5170", at_setup("ibm5170", ""));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	at_out(m, 0x1f6, 0xe5);   // drive 0, LBA bits 24-27 = 5
	at_out(m, 0x1f3, 0x21);
	at_out(m, 0x1f4, 0x43);
	at_out(m, 0x1f5, 0x65);
	EXPECT_EQ(at_in(m, 0x1f6), 0xe5);
	EXPECT_EQ(at_mfm_drive_state(0)->sector, 0x05654321u);
	at_out(m, 0x1f6, 0xb3);   // drive 1, CHS head 3
	at_out(m, 0x1f4, 0x34);
	at_out(m, 0x1f5, 0x02);
	at_out(m, 0x1f2, 0x09);
	EXPECT_EQ(at_in(m, 0x1f6), 0xb3);
	EXPECT_EQ(at_in(m, 0x1f4), 0x34);
	EXPECT_EQ(at_in(m, 0x1f5), 0x02);
	EXPECT_EQ(at_in(m, 0x1f2), 0x09);
	at_out(m, 0x1f7, 0x10);   // recalibrate
	EXPECT_EQ(at_mfm_drive_state(1)->cylinder, 0);
	EXPECT_EQ(at_in(m, 0x1f1), 0x00);
	EXPECT_EQ(at_in(m, 0x1f7), 0x00);
	at_out(m, 0x1f6, 0xa0);   // drive 0 kept its LBA address
	EXPECT_EQ(at_mfm_drive_state(0)->sector, 0x05654321u);
}

// A read or write command arms count x 512 bytes on the drive's own buffer;
// with no medium the bytes read 0 and writes are dropped, and the data
// register reads FF once the count is done.
TEST(PcAtFixedDisk, TransfersWithoutMedium)
{
	sys_machine m("ibm5170", at_setup("ibm5170", ""));
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1));
	EXPECT_EQ(at_in(m, 0x1f0), 0xff);
	at_out(m, 0x1f6, 0xa0);
	at_out(m, 0x1f2, 1);
	at_out(m, 0x1f7, 0x30);
	for (int i = 0; i < 600; i++)
		at_out(m, 0x1f0, uint8_t(i * 7 + 1));
	EXPECT_EQ(at_mfm_drive_state(0)->bytes_left, 0u);
	// a read gives back the buffer the write filled, zeros past it
	at_out(m, 0x1f2, 255);
	at_out(m, 0x1f7, 0x20);
	EXPECT_EQ(at_mfm_drive_state(0)->bytes_left, 255u * 512);
	int differ = 0;
	for (int i = 0; i < 255 * 512; i++)
		differ += at_in(m, 0x1f0) != (i < 512 ? uint8_t(i * 7 + 1) : 0);
	EXPECT_EQ(differ, 0);
	EXPECT_EQ(at_in(m, 0x1f0), 0xff);
}

/* ----- records ----- */

// A BIOS's walk of PCI bus 0 by configuration mechanism 1: every device's
// function 0, and functions 1-7 of a multi-function one; per function found
// (vendor not FFFF) the address, the identifiers, the class and the header
// word at 0000:0600 on, the end of the table at 0000:05FE.
const char *const kPciWalkBody = R"(
	mov di, 0x600
	xor ebx, ebx
next:
	mov eax, ebx
	or eax, 0x80000000
	mov dx, 0xcf8
	out dx, eax
	mov dl, 0xfc
	in eax, dx
	cmp ax, 0xffff
	je absent
	mov [di], ebx
	mov [di+4], eax
	mov eax, ebx
	or eax, 0x80000008
	mov dl, 0xf8
	out dx, eax
	mov dl, 0xfc
	in eax, dx
	mov [di+8], eax
	mov eax, ebx
	or eax, 0x8000000c
	mov dl, 0xf8
	out dx, eax
	mov dl, 0xfc
	in eax, dx
	mov [di+12], eax
	add di, 16
	test bh, 7
	jnz step
	test eax, 0x00800000
	jnz step
	or bh, 7
	jmp step
absent:
	test bh, 7
	jnz step
	or bh, 7
step:
	add ebx, 0x100
	cmp ebx, 0x10000
	jb next
	mov [0x5fe], di
)";

TEST(PcAtPci, BiosWalkFindsTheHostAndSouthBridges)
{
	struct function
	{
		uint32_t address, id, class_rev, header;
	};
	const std::vector<function> want = {
		{ 0x0000, 0x71008086, 0x06000001, 0x00000000 },   // 82439TX host bridge, one function
		{ 0x3800, 0x71108086, 0x06010000, 0x00800000 },   // 82371AB in slot 7: ISA bridge,
		{ 0x3900, 0x71118086, 0x01018000, 0x00000000 },   // IDE,
		{ 0x3a00, 0x71128086, 0x0c030000, 0x00000000 },   // USB,
		{ 0x3b00, 0x71138086, 0x06800000, 0x02800000 },   // power management
	};
	for (const char *system : { "at586", "ficvt503" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, at_setup(system, kPciWalkBody));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 2));
		address_space *p = m.program();
		const auto dword = [&](offs_t a) { return memory_read_dword_32le(p, a); };
		std::vector<function> got;
		const offs_t end = dword(0x5fc) >> 16;
		for (offs_t a = 0x600; a < end && got.size() < 64; a += 16)
			got.push_back({ dword(a), dword(a + 4), dword(a + 8), dword(a + 12) });
		ASSERT_EQ(got.size(), want.size());
		for (size_t i = 0; i < want.size(); i++)
		{
			EXPECT_EQ(got[i].address, want[i].address) << i;
			EXPECT_EQ(got[i].id, want[i].id) << i;
			EXPECT_EQ(got[i].class_rev, want[i].class_rev) << i;
			EXPECT_EQ(got[i].header, want[i].header) << i;
		}
	}
}

TEST(PcAtRecords, RomSetsAndConfigurations)
{
	sys_expect_record("ibm5170", "0", 0x8,
	                  { "IBM PC/AT 5170", "\"rev1\"", "\"rev2\"", "6181028.u27", "6480091.u47", "1503033.bin",
	                    "6277356.u44", "cga.chr", "55x8041.82s147.u72", "kbdc8042", "saa1099.2", ">1703936<" });
	sys_expect_record("at", "ibm5170", 0x8, { "\"aw201\"", "83201-5h.bin", "wdbios.rom", "5788005.u33" });
	sys_expect_record("at486", "ibm5170", 0x8, { "\"ficvipio2\"", "1164g701.awd", "et4000.bin", "\"dac\"" });
	sys_expect_record("ficvt503", "ibm5170", 0x8, { "VT-503", "FIC", "109gi13.bin", "115gk140.awd" });
	EXPECT_EQ(sys_listxml("atvga").find("aw201"), std::string::npos);
	EXPECT_EQ(sys_listxml("ibm5170").find("wdbios.rom"), std::string::npos);
}

TEST(PcAt, StateRoundTrip)
{
	sys_machine m("ibm5170", at_setup("ibm5170", kKbdcBody));
	m.run_frames(10);
	expect_state_round_trip(m, 10);
}

} // namespace
