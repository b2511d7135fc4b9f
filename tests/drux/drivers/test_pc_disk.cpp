// The IBM XT with its disk controllers and keyboard, on BIOS stand-ins of
// ours: sectors of a hard-disk image by DMA channel 3, and a scan code of
// our Keytronic firmware on port 0x60.
#include "keytronicrom.h"
#include "pchdimage.h"
#include "shortdisks.h"
#include "pcsystest.h"

#include "emu/cpuintrf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Reads two sectors from "harddisk2" (head 5, sector 3, cylinder 0x110) by
// DMA channel 3 to 0000:2000, waits for channel 3's terminal count, then
// keeps the completion byte in 0524 and the 8259's request register in 0525.
const char *const hd_read_body = R"(
	mov al, 0x47          ; channel 3: single, write transfer
	out 0x0b, al
	out 0x0c, al
	xor al, al
	out 0x06, al
	mov al, 0x20
	out 0x06, al          ; 0000:2000
	xor al, al
	out 0x82, al
	mov al, 0xff
	out 0x07, al
	mov al, 0x03
	out 0x07, al          ; 1024 bytes
	mov al, 0x03
	out 0x0a, al          ; channel 3 unmasked
	mov dx, 0x323
	mov al, 0x03          ; DMA and interrupt enabled
	out dx, al
	mov dx, 0x320
	mov si, hd_cmd
	mov cx, 6
hd_cmd_bytes:
	cs lodsb
	out dx, al
	loop hd_cmd_bytes
hd_tc:
	in al, 0x08
	test al, 0x08
	jz hd_tc
	mov dx, 0x321
hd_result:
	in al, dx
	test al, 0x02
	jz hd_result
	dec dx
	in al, dx
	mov [0x524], al
	mov al, 0x0a
	out 0x20, al
	in al, 0x20
	mov [0x525], al
	jmp pass
hd_cmd:
	db 0x08, 0x25, 0x43, 0x10, 0x02, 0x00
)";

TEST(PcDisk, BiosReadsHardDiskSectorsByDmaChannel3)
{
	temp_dir scratch;
	const std::string image = scratch.path() + "/hd.chd";
	ASSERT_TRUE(pc_make_hd_image(image, { 274, 6, 4, 512, 0 }, { 6551, 6552 }));
	sys_setup how = pc_setup("ibm5160", hd_read_body);
	how.media = { { "harddisk2", "hd.chd", read_file(image) } };
	sys_machine m("ibm5160", how);
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 2))
	    << "status " << int(sys_peek(m, kPcStatus)) << " at " << std::hex
	    << device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENPC) << "\n" << m.output();
	EXPECT_EQ(sys_peek(m, 0x524), 0x20) << "drive 1, no error";
	EXPECT_EQ(sys_peek(m, 0x525) & 0x20, 0x20) << "IR5 raised";
	const std::vector<uint8_t> want = pc_hd_sectors({ 6551, 6552 });
	for (size_t i = 0; i < want.size(); i++)
		ASSERT_EQ(sys_peek(m, offs_t(0x2000 + i)), want[i]) << i;
	EXPECT_EQ(sys_peek(m, 0x2400), 0xcd) << "two sectors only";
}

// The XT's floppy formats: a sector the D88 file does not wholly hold is
// not found, after the whole sector before it (the busy BIOS reads sectors
// 1 and 2 of track 0 to 0000:1000 and fails on an abnormal ST0).
TEST(PcDisk, FloppySectorPastTheImageEndIsNotFound)
{
	sys_setup how = pc_setup("ibm5160", pc_busy_body(true));
	how.media = { { "floppydisk1", "short.d88", short_d88() } };
	sys_machine m("ibm5160", how);
	sys_run_to_status(m, kPcStatus, 3);
	EXPECT_EQ(sys_peek(m, kPcStatus), 1) << m.output();
	EXPECT_EQ(sys_peek(m, 0x524) & 0xc0, 0x40) << "abnormal termination";
	for (int i = 0; i < 512; i++)
		ASSERT_EQ(sys_peek(m, offs_t(0x1000 + i)), '1') << i;
	EXPECT_EQ(sys_peek(m, 0x1200), 0xcd) << "nothing of sector 2";
}

// Releases the keyboard clock through port B, waits for IR1 and keeps
// port 0x60 in 0524.
const char *const key_body = R"(
	mov al, 0xc0
	out 0x61, al
	mov al, 0x40
	out 0x61, al
key_wait:
	mov al, 0x0a
	out 0x20, al
	in al, 0x20
	test al, 0x02
	jz key_wait
	in al, 0x60
	mov [0x524], al
	jmp pass
)";

TEST(PcDisk, KeytronicFirmwareScanCodeReachesPort60)
{
	const std::vector<uint8_t> firmware = sys_assemble(ASM_AS31, keytronic_scan_firmware());
	ASSERT_FALSE(firmware.empty());
	sys_setup how = pc_setup("ibm5160", key_body);
	how.roms["14166.bin"] = firmware;
	sys_machine m("ibm5160", how);
	m.run_frames(3);
	EXPECT_EQ(sys_peek(m, kPcStatus), 0x80) << "no byte before the key";
	m.press(ITEM_ID_N);
	ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 1)) << m.output();
	EXPECT_EQ(sys_peek(m, 0x524), 0x31);
}

} // namespace
