// msx_layout.cpp - the slot layouts of the MSX machines and the list that
// gives each system its layout. One entry a line: kind, type, primary,
// secondary, first page, pages, size, ROM offset (or kanji offset, or the
// mapper read bits).
#include "drux/machine/msx_slot.h"

namespace {

// The type is pasted onto SLOT_, so S(RAM_MM, ...) gives SLOT_RAM_MM and a misspelt type does not
// compile. Pages are 16 KB: first page 1 with 2 pages covers 0x4000-0xBFFF. RAM rows leave the
// offset at 0, as they take nothing from the ROM image.
#define S(type, p, s, page, extent, size, option) { MSX_LAYOUT_SLOT, SLOT_##type, p, s, page, extent, size, option }
// A cartridge row claims all four pages. Its size and offset are 0 because no part of the
// machine's ROM image belongs to it.
#define CART1(p, s) S(CARTRIDGE1, p, s, 0, 4, 0, 0)
// The two cartridge slots have separate types, so a layout may put either one in any primary or
// secondary slot without mixing them up.
#define CART2(p, s) S(CARTRIDGE2, p, s, 0, 4, 0, 0)
// Not a slot: the position fields are plain zeros, and the last column holds the kanji offset into
// the image.
#define KANJI(offset) { MSX_LAYOUT_KANJI, 0, 0, 0, 0, 0, 0, offset }
// Here the last column is a bit mask, not an offset, so the kind has to be known before that field
// is used. 0x80 is bit 7 alone, 0xf8 is bits 3 to 7.
#define RAMIO(bits) { MSX_LAYOUT_RAMIO_BITS, 0, 0, 0, 0, 0, 0, bits }
// Closes each table. A driver entry holds only a pointer and no length, so a table without this
// row has no marked end. The type is one past the last real one.
#define END { MSX_LAYOUT_END, SLOT_LAST_TYPE + 1, 0, 0, 0, 0, 0, 0 }

// clang-format off
const msx_layout_entry layout_msx[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM, 3, 0, 0, 4, 0x10000, 0x00000),
	END
};

// The second ROM row is the next 32 KB of the image, seen at 0x4000-0xBFFF of primary 1. That
// takes the usual place of the first cartridge, so both cartridges move up by one.
const msx_layout_entry layout_ax170[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 1, 0, 1, 2, 0x08000, 0x08000),
	CART1(2, 0),
	CART2(3, 0),
	S(RAM, 3, 2, 0, 4, 0x10000, 0x00000),
	END
};

// RAM is a single 16 KB page at 0xC000-0xFFFF; pages 0 to 2 of primary 2 have no row.
const msx_layout_entry layout_canonv10[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	S(RAM, 2, 0, 3, 1, 0x04000, 0x00000),
	CART2(3, 0),
	END
};

// Matches layout_canonv10 except that RAM fills the whole slot: 0x10000 is four pages of 0x4000.
const msx_layout_entry layout_canonv20[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	S(RAM, 2, 0, 0, 4, 0x10000, 0x00000),
	CART2(3, 0),
	END
};

// Primary 0 uses two rows with consecutive offsets, so pages 0 to 2 show the first 48 KB of the
// image in order.
const msx_layout_entry layout_dpc100[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 0, 2, 1, 0x04000, 0x08000),
	CART1(1, 0),
	S(RAM, 2, 0, 3, 1, 0x04000, 0x00000),
	CART2(3, 0),
	END
};

// RAM starts at page 2 and spans 2 pages, so its 32 KB end at 0xFFFF. First page plus pages must
// not exceed 4.
const msx_layout_entry layout_dpc180[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 0, 2, 1, 0x04000, 0x08000),
	CART1(1, 0),
	S(RAM, 2, 0, 2, 2, 0x08000, 0x00000),
	CART2(3, 0),
	END
};

// Differs from layout_dpc100 and layout_dpc180 only in the RAM row, which here starts at page 0
// and holds 64 KB.
const msx_layout_entry layout_dpc200[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 0, 2, 1, 0x04000, 0x08000),
	CART1(1, 0),
	S(RAM, 2, 0, 0, 4, 0x10000, 0x00000),
	CART2(3, 0),
	END
};

// The arrangement of layout_canonv20 with RAM_MM in place of plain RAM, at the same size.
const msx_layout_entry layout_expert13[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	S(RAM_MM, 2, 0, 0, 4, 0x10000, 0x00000),
	CART2(3, 0),
	END
};

// Primary 1 is shared: the cartridge is in secondary 0, built-in ROMs in 1 and 3. The disk row
// claims page 1 only, so it leaves out the register copy in page 2. RAM is 128 KB, twice what four
// pages can show at once.
const msx_layout_entry layout_expert20[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	S(ROM, 1, 1, 0, 1, 0x04000, 0x08000),
	S(ROM, 1, 1, 1, 1, 0x04000, 0x20000),
	S(DISK_ROM, 1, 3, 1, 1, 0x04000, 0x24000),
	S(RAM_MM, 2, 0, 0, 4, 0x20000, 0x00000),
	CART2(3, 0),
	RAMIO(0x80),
	END
};

// The disk row spans two pages though its ROM is 16 KB: page 1 shows the ROM and page 2 carries
// only the copy of the registers. Its size must stay 0x04000, since diskrom2_init rejects any
// other.
const msx_layout_entry layout_expertdp[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM, 3, 0, 0, 4, 0x10000, 0x00000),
	S(DISK_ROM2, 3, 3, 1, 2, 0x04000, 0x08000),
	END
};

// Uses the same slots as layout_expertdp, but secondary 3 holds an ordinary ROM that appears at
// 0x8000-0xBFFF.
const msx_layout_entry layout_expertpl[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM, 3, 0, 0, 4, 0x10000, 0x00000),
	S(ROM, 3, 3, 2, 1, 0x04000, 0x08000),
	END
};

// RAM takes primary 1, so the cartridges move to 2 and 3.
const msx_layout_entry layout_mlf80[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(RAM, 1, 0, 0, 4, 0x10000, 0x00000),
	CART1(2, 0),
	CART2(3, 0),
	END
};

// Like layout_msx, with the RAM in secondary 2 of primary 3 instead of secondary 0.
const msx_layout_entry layout_mlfx1[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM, 3, 2, 0, 4, 0x10000, 0x00000),
	END
};

// ROM and RAM share primary 0 without overlapping: ROM in pages 0 and 1, RAM in page 3. Page 2
// there has no row.
const msx_layout_entry layout_cf1200[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(RAM, 0, 0, 3, 1, 0x04000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	END
};

// Like layout_cf1200 with 32 KB of RAM, so ROM and RAM together fill all four pages of primary 0.
const msx_layout_entry layout_cf2700[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(RAM, 0, 0, 2, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	END
};

// RAM and the disk interface share primary 3 and differ by secondary. The disk ROM follows the 32
// KB main ROM in the image and ends at 0xC000.
const msx_layout_entry layout_cf3300[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM, 3, 0, 0, 4, 0x10000, 0x00000),
	S(DISK_ROM2, 3, 1, 1, 2, 0x04000, 0x08000),
	END
};

// The offsets run without gaps: 0x0, 0x8000, 0x10000 and the kanji data at 0x18000, each 32 KB
// after the one before. Resizing one ROM would shift those behind it.
const msx_layout_entry layout_fs4000[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 2, 0x08000, 0x08000),
	S(ROM, 3, 1, 1, 2, 0x08000, 0x10000),
	S(RAM, 3, 2, 0, 4, 0x10000, 0x00000),
	KANJI(0x18000),
	END
};

// Like layout_mlfx1, with RAM_MM instead of plain RAM.
const msx_layout_entry layout_vg802020[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM_MM, 3, 2, 0, 4, 0x10000, 0x00000),
	END
};

// A built-in ROM occupies primary 2, so the second cartridge goes to 3. Primary 0 is split between
// ROM and RAM as in layout_cf2700.
const msx_layout_entry layout_piopx7[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(RAM, 0, 0, 2, 2, 0x08000, 0x00000),
	CART1(1, 0),
	S(ROM, 2, 0, 1, 2, 0x04000, 0x08000),
	CART2(3, 0),
	END
};

// Like layout_msx, with RAM_MM instead of plain RAM.
const msx_layout_entry layout_hotbi13b[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM_MM, 3, 0, 0, 4, 0x10000, 0x00000),
	END
};

// Two 32 KB rows fill primary 0 with ROM, and each image offset equals the address where the byte
// appears.
const msx_layout_entry layout_hb201[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 0, 2, 2, 0x08000, 0x08000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM, 3, 0, 0, 4, 0x10000, 0x00000),
	END
};

// Like layout_hb201, but the second ROM row is 16 KB, so page 3 of primary 0 has no row.
const msx_layout_entry layout_hb201p[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 0, 2, 1, 0x04000, 0x08000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM, 3, 0, 0, 4, 0x10000, 0x00000),
	END
};

// The second cartridge is in secondary 1 of primary 3, beside the disk interface in secondary 0.
// The disk row claims page 1 only.
const msx_layout_entry layout_svi728[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(RAM, 1, 0, 0, 4, 0x10000, 0x00000),
	CART1(2, 0),
	S(DISK_ROM2, 3, 0, 1, 1, 0x04000, 0x08000),
	CART2(3, 1),
	END
};

// Rows follow slot order, not image order: secondary 0 takes the bytes at 0xC000, while the disk
// ROM in secondary 1 takes those at 0x8000.
const msx_layout_entry layout_svi738[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(RAM, 1, 0, 0, 4, 0x10000, 0x00000),
	CART1(2, 0),
	S(ROM, 3, 0, 1, 1, 0x04000, 0x0c000),
	S(DISK_ROM2, 3, 1, 1, 2, 0x04000, 0x08000),
	CART2(3, 2),
	END
};

// The ROM in slot 3-3 covers 0x4000-0xBFFF and comes from the 32 KB after the main ROM.
const msx_layout_entry layout_hx20[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(RAM, 0, 0, 2, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM, 3, 0, 2, 0, 0x08000, 0x00000),
	S(ROM, 3, 3, 1, 2, 0x08000, 0x08000),
	END
};

// ROM and RAM share slot 3-0. That works because their pages do not meet: the ROM ends with page 1
// and RAM begins at page 2.
const msx_layout_entry layout_cx5m[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 2, 0x08000, 0x08000),
	S(RAM, 3, 0, 2, 2, 0x08000, 0x00000),
	END
};

// In image order the extra ROMs are slot 3-0 at 0x8000, slot 3-3 at 0xC000 and slot 3-1 at
// 0x14000, which is 0xC000 plus the 32 KB of slot 3-3.
const msx_layout_entry layout_cx5m128[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 1, 1, 0x04000, 0x08000),
	S(ROM, 3, 1, 1, 1, 0x04000, 0x14000),
	S(RAM_MM, 3, 2, 0, 4, 0x20000, 0x00000),
	S(ROM, 3, 3, 0, 2, 0x08000, 0x0c000),
	END
};

// Like layout_cx5m128 without the ROM in slot 3-1 and with 64 KB of RAM instead of 128 KB.
const msx_layout_entry layout_cx5m2[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 1, 1, 0x04000, 0x08000),
	S(RAM_MM, 3, 2, 0, 4, 0x10000, 0x00000),
	S(ROM, 3, 3, 0, 2, 0x08000, 0x0c000),
	END
};

// The ROM row in slot 3-0 is three pages long, and the 16 KB of RAM fills the page it leaves,
// 0xC000-0xFFFF.
const msx_layout_entry layout_yis303[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 3, 0x0c000, 0x00000),
	S(RAM, 3, 0, 3, 1, 0x04000, 0x00000),
	END
};

const msx_layout_entry layout_yis503[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 2, 0x0c000, 0x00000),
	S(RAM, 3, 0, 2, 2, 0x08000, 0x00000),
	END
};

// The last ROM is 8 KB, half of the page it claims. It starts at 0xC000, where the disk ROM ends.
const msx_layout_entry layout_y503iir[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(DISK_ROM2, 3, 1, 1, 2, 0x04000, 0x08000),
	S(RAM, 3, 2, 0, 4, 0x10000, 0x00000),
	S(ROM, 3, 3, 1, 1, 0x02000, 0x0c000),
	END
};

// Slot 3-0 joins a ROM in page 0 with the disk interface in pages 1 and 2, so selecting that one
// slot shows both.
const msx_layout_entry layout_msx2[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 1, 0x04000, 0x08000),
	S(DISK_ROM, 3, 0, 1, 2, 0x04000, 0x0c000),
	S(RAM_MM, 3, 3, 0, 4, 0x20000, 0x00000),
	RAMIO(0xf8),
	END
};

// All four secondaries of primary 0 hold ROM. After 0xBFFF the offsets resume at 0x20000 and then
// run without gaps: 0x28000, 0x30000 and the disk ROM at 0x40000.
const msx_layout_entry layout_ax350[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 1, 0, 1, 0x04000, 0x08000),
	S(ROM, 0, 1, 1, 2, 0x08000, 0x20000),
	S(ROM, 0, 2, 1, 2, 0x08000, 0x28000),
	S(ROM, 0, 3, 0, 4, 0x10000, 0x30000),
	CART1(1, 0),
	CART2(2, 0),
	S(DISK_ROM2, 3, 1, 1, 2, 0x04000, 0x40000),
	S(RAM_MM, 3, 2, 0, 4, 0x20000, 0x00000),
	RAMIO(0xf8),
	END
};

// Takes the same five ROM pieces as layout_ax350, by offset and size, but moves three of them
// under primary 3 and has no disk interface.
const msx_layout_entry layout_ax370[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 2, 1, 2, 0x08000, 0x28000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM_MM, 3, 0, 0, 4, 0x20000, 0x00000),
	S(ROM, 3, 1, 0, 1, 0x04000, 0x08000),
	S(ROM, 3, 1, 1, 2, 0x08000, 0x20000),
	S(ROM, 3, 3, 0, 4, 0x10000, 0x30000),
	RAMIO(0xf8),
	END
};

// The three ROM rows lie back to back at 0x0, 0x8000 and 0xC000, so together they use a 64 KB
// image.
const msx_layout_entry layout_nms8220[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 1, 0x04000, 0x08000),
	S(RAM_MM, 3, 2, 0, 4, 0x10000, 0x00000),
	S(ROM, 3, 3, 1, 1, 0x04000, 0x0c000),
	RAMIO(0xf8),
	END
};

// Like layout_nms8220, except that slot 3-3 is a disk interface and so spans page 2 as well, for
// the register copy.
const msx_layout_entry layout_vg8230[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 1, 0x04000, 0x08000),
	S(RAM_MM, 3, 2, 0, 4, 0x10000, 0x00000),
	S(DISK_ROM, 3, 3, 1, 2, 0x04000, 0x0c000),
	RAMIO(0xf8),
	END
};

// Like layout_vg8230 with 128 KB of RAM.
const msx_layout_entry layout_vg8235[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 1, 0x04000, 0x08000),
	S(RAM_MM, 3, 2, 0, 4, 0x20000, 0x00000),
	S(DISK_ROM, 3, 3, 1, 2, 0x04000, 0x0c000),
	RAMIO(0xf8),
	END
};

// Like layout_vg8235 with every ROM offset raised by 0x20000: 0x8000 becomes 0x28000 and 0xC000
// becomes 0x2c000.
const msx_layout_entry layout_nms8245[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x20000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 1, 0x04000, 0x28000),
	S(RAM_MM, 3, 2, 0, 4, 0x20000, 0x00000),
	S(DISK_ROM, 3, 3, 1, 2, 0x04000, 0x2c000),
	RAMIO(0xf8),
	END
};

// The same slots as layout_nms8245 with the ROMs starting at 0x30000. The three offsets share that
// base and must move together.
const msx_layout_entry layout_nms8245f[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x30000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 1, 0x04000, 0x38000),
	S(RAM_MM, 3, 2, 0, 4, 0x20000, 0x00000),
	S(DISK_ROM, 3, 3, 1, 2, 0x04000, 0x3c000),
	RAMIO(0xf8),
	END
};

// The two rows of slot 3-0 have consecutive offsets, 0x8000 and 0xC000, so pages 0 and 1 show 32
// KB in image order.
const msx_layout_entry layout_hbf9p[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 1, 0x04000, 0x08000),
	S(ROM, 3, 0, 1, 1, 0x04000, 0x0c000),
	S(ROM, 3, 1, 1, 2, 0x08000, 0x20000),
	S(RAM_MM, 3, 2, 0, 4, 0x20000, 0x00000),
	RAMIO(0x80),
	END
};

// RAM is 64 KB in two halves that sit in different secondaries of primary 0: the upper half in
// 0-0, the lower half in 0-2. Slot 0-0 keeps its own low pages for the main ROM.
const msx_layout_entry layout_hbf500p[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(RAM, 0, 0, 2, 2, 0x08000, 0x00000),
	S(ROM, 0, 1, 0, 1, 0x04000, 0x08000),
	S(DISK_ROM, 0, 1, 1, 2, 0x04000, 0x0c000),
	S(RAM, 0, 2, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 4, 0x10000, 0x10000),
	END
};

// Like layout_msx2 with 256 KB of RAM, sixteen 16 KB pages of which four fit in the slot, and a
// RAMIO mask of 0x80.
const msx_layout_entry layout_hbf700d[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 1, 0x04000, 0x08000),
	S(DISK_ROM, 3, 0, 1, 2, 0x04000, 0x0c000),
	S(RAM_MM, 3, 3, 0, 4, 0x40000, 0x00000),
	RAMIO(0x80),
	END
};

// RAM is 0x80000, 512 KB or thirty-two 16 KB pages, the largest in these tables.
const msx_layout_entry layout_hbg900ap[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 1, 0, 1, 0x04000, 0x08000),
	S(DISK_ROM, 0, 1, 1, 2, 0x04000, 0x0c000),
	S(ROM, 0, 3, 1, 1, 0x04000, 0x24000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM_MM, 3, 0, 0, 4, 0x80000, 0x00000),
	RAMIO(0x80),
	END
};

// Like layout_hbg900ap except for the RAM size, here 64 KB.
const msx_layout_entry layout_hbg900p[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 1, 0, 1, 0x04000, 0x08000),
	S(DISK_ROM, 0, 1, 1, 2, 0x04000, 0x0c000),
	S(ROM, 0, 3, 1, 1, 0x04000, 0x24000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM_MM, 3, 0, 0, 4, 0x10000, 0x00000),
	RAMIO(0x80),
	END
};

// Secondaries 1 to 3 of primary 0 name the same offset, 0x10000, so the same 64 KB of the image
// appears in each.
const msx_layout_entry layout_fs5500[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 1, 0, 4, 0x10000, 0x10000),
	S(ROM, 0, 2, 0, 4, 0x10000, 0x10000),
	S(ROM, 0, 3, 0, 4, 0x10000, 0x10000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 1, 0x04000, 0x08000),
	S(ROM, 3, 0, 1, 2, 0x08000, 0x28000),
	S(ROM, 3, 1, 1, 1, 0x08000, 0x20000),
	S(RAM, 3, 2, 0, 4, 0x10000, 0x00000),
	S(DISK_ROM2, 3, 3, 1, 2, 0x04000, 0x0c000),
	KANJI(0x30000),
	END
};

// Slots 3-0 and 3-1 need two rows each because their bytes are not contiguous: 3-0 takes pages 0
// to 2 from 0x34000, which ends at 0x40000, and page 3 from 0x4c000. Slot 3-1 begins at 0x40000 in
// the same way.
const msx_layout_entry layout_fs4500[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 1, 0, 1, 0x04000, 0x08000),
	S(ROM, 0, 2, 0, 1, 0x04000, 0x20000),
	S(ROM, 0, 3, 1, 2, 0x08000, 0x2c000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 3, 0x0c000, 0x34000),
	S(ROM, 3, 0, 3, 1, 0x04000, 0x4c000),
	S(ROM, 3, 1, 0, 3, 0x0c000, 0x40000),
	S(ROM, 3, 1, 3, 1, 0x04000, 0x50000),
	S(RAM, 3, 2, 0, 4, 0x10000, 0x00000),
	KANJI(0x54000),
	END
};

// Like layout_fs4500 plus a disk interface in slot 3-3, whose ROM comes from 0xC000, a range
// layout_fs4500 does not use.
const msx_layout_entry layout_fs4700[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 1, 0, 1, 0x04000, 0x08000),
	S(ROM, 0, 2, 0, 1, 0x04000, 0x20000),
	S(ROM, 0, 3, 1, 2, 0x08000, 0x2c000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 3, 0x0c000, 0x34000),
	S(ROM, 3, 0, 3, 1, 0x04000, 0x4c000),
	S(ROM, 3, 1, 0, 3, 0x0c000, 0x40000),
	S(ROM, 3, 1, 3, 1, 0x04000, 0x50000),
	S(RAM, 3, 2, 0, 4, 0x10000, 0x00000),
	S(DISK_ROM2, 3, 3, 1, 2, 0x04000, 0x0c000),
	KANJI(0x54000),
	END
};

// Like layout_fs5500, with 128 KB of RAM_MM for the plain RAM and a RAMIO row added.
const msx_layout_entry layout_fs5000[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 1, 0, 4, 0x10000, 0x10000),
	S(ROM, 0, 2, 0, 4, 0x10000, 0x10000),
	S(ROM, 0, 3, 0, 4, 0x10000, 0x10000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 1, 0x04000, 0x08000),
	S(ROM, 3, 0, 1, 2, 0x08000, 0x28000),
	S(ROM, 3, 1, 1, 1, 0x08000, 0x20000),
	S(RAM_MM, 3, 2, 0, 4, 0x20000, 0x00000),
	S(DISK_ROM2, 3, 3, 1, 2, 0x04000, 0x0c000),
	KANJI(0x30000),
	RAMIO(0x80),
	END
};

// The ASCII16 row gives the size of the whole banked ROM, 1 MB, though its four pages show 64 KB
// at most. From 0x70000 it reaches 0x170000, so the image must be at least that long.
const msx_layout_entry layout_fs4600[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 1, 0, 1, 0x04000, 0x08000),
	S(ROM, 0, 2, 0, 1, 0x04000, 0x20000),
	S(ROM, 0, 2, 1, 2, 0x08000, 0x28000),
	S(ROM, 0, 3, 0, 1, 0x04000, 0x24000),
	CART1(1, 0),
	CART2(2, 0),
	S(ASCII16, 3, 1, 0, 4, 0x100000, 0x70000),
	S(RAM_MM, 3, 2, 0, 4, 0x20000, 0x00000),
	S(DISK_ROM2, 3, 3, 1, 2, 0x04000, 0x0c000),
	KANJI(0x30000),
	RAMIO(0x80),
	END
};

// Slots 3-2 and 3-3 each show 32 KB at 0x4000-0xBFFF, from 0x20000 and 0x28000; only the secondary
// slot tells them apart.
const msx_layout_entry layout_fsa1[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM, 3, 0, 0, 4, 0x10000, 0x00000),
	S(ROM, 3, 1, 0, 1, 0x04000, 0x08000),
	S(ROM, 3, 2, 1, 2, 0x08000, 0x20000),
	S(ROM, 3, 3, 1, 2, 0x08000, 0x28000),
	END
};

// Slot 3-1 is 48 KB gathered from two places: page 0 from 0x8000, pages 1 and 2 from 0x20000.
const msx_layout_entry layout_fsa1mk2[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM_MM, 3, 0, 0, 4, 0x10000, 0x00000),
	S(ROM, 3, 1, 0, 1, 0x04000, 0x08000),
	S(ROM, 3, 1, 1, 2, 0x08000, 0x20000),
	S(ROM, 3, 2, 1, 1, 0x04000, 0x28000),
	S(ROM, 3, 3, 1, 2, 0x08000, 0x2c000),
	RAMIO(0x80),
	END
};

// Without a ROM in slot 3-2, the one in 3-3 starts at 0x28000 rather than 0x2c000 and ends where
// the kanji data begins.
const msx_layout_entry layout_fsa1f[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM_MM, 3, 0, 0, 4, 0x10000, 0x00000),
	S(ROM, 3, 1, 0, 1, 0x04000, 0x08000),
	S(ROM, 3, 1, 1, 2, 0x08000, 0x20000),
	S(ROM, 3, 3, 1, 2, 0x08000, 0x28000),
	KANJI(0x30000),
	RAMIO(0x80),
	END
};

// The ROM rows end at 0xC000 but the kanji data is at 0x40000, so the image is much longer than
// the slot rows alone suggest.
const msx_layout_entry layout_fsa1fm[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM_MM, 3, 0, 0, 4, 0x10000, 0x00000),
	S(ROM, 3, 1, 0, 1, 0x04000, 0x08000),
	KANJI(0x40000),
	RAMIO(0x80),
	END
};

// Like layout_hbf500p without the 64 KB ROM in primary 3, which has no row here, and with kanji
// data at 0x20000.
const msx_layout_entry layout_hbf500[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(RAM, 0, 0, 2, 2, 0x08000, 0x00000),
	S(ROM, 0, 1, 0, 1, 0x04000, 0x08000),
	S(DISK_ROM, 0, 1, 1, 2, 0x04000, 0x0c000),
	S(RAM, 0, 2, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	KANJI(0x20000),
	END
};

// The ROM in slot 3-3 starts at 0x10000, right after the disk ROM, while the kanji data stands
// apart at 0x24000.
const msx_layout_entry layout_hbf900[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 1, 0x04000, 0x08000),
	S(DISK_ROM, 3, 0, 1, 2, 0x04000, 0x0c000),
	S(RAM_MM, 3, 1, 0, 4, 0x40000, 0x00000),
	S(ROM, 3, 3, 1, 1, 0x04000, 0x10000),
	KANJI(0x24000),
	RAMIO(0x80),
	END
};

// From 0x20000 the offsets follow the slots in order: 16 KB for page 1 of 3-0, 32 KB for 3-1 at
// 0x24000 and 32 KB for 3-2 at 0x2c000.
const msx_layout_entry layout_hbf1[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 1, 0x04000, 0x08000),
	S(ROM, 3, 0, 1, 1, 0x04000, 0x20000),
	S(ROM, 3, 1, 1, 2, 0x08000, 0x24000),
	S(ROM, 3, 2, 1, 2, 0x08000, 0x2c000),
	S(RAM, 3, 3, 0, 4, 0x10000, 0x00000),
	END
};

// Has the ROM rows of layout_hbf1 unchanged; only the RAM type differs, with a RAMIO row to go
// with it.
const msx_layout_entry layout_hbf12[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 1, 0x04000, 0x08000),
	S(ROM, 3, 0, 1, 1, 0x04000, 0x20000),
	S(ROM, 3, 1, 1, 2, 0x08000, 0x24000),
	S(ROM, 3, 2, 1, 2, 0x08000, 0x2c000),
	S(RAM_MM, 3, 3, 0, 4, 0x10000, 0x00000),
	RAMIO(0x80),
	END
};

// Like layout_hbf700d with 64 KB of RAM.
const msx_layout_entry layout_hbf1xd[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 1, 0x04000, 0x08000),
	S(DISK_ROM, 3, 0, 1, 2, 0x04000, 0x0c000),
	S(RAM_MM, 3, 3, 0, 4, 0x10000, 0x00000),
	RAMIO(0x80),
	END
};

// The smaller ROM follows the main one directly, so the rows use a 48 KB image.
const msx_layout_entry layout_phc23[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 0, 0, 1, 0x04000, 0x08000),
	S(RAM, 3, 2, 0, 4, 0x10000, 0x00000),
	END
};

// RAM and the extra ROMs sit in secondaries of primary 0. Primary 2 has no row, and the second
// cartridge is in 3.
const msx_layout_entry layout_cpc300[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 1, 1, 2, 0x08000, 0x28000),
	S(RAM_MM, 0, 2, 0, 4, 0x20000, 0x00000),
	S(ROM, 0, 3, 0, 2, 0x08000, 0x20000),
	CART1(1, 0),
	CART2(3, 0),
	RAMIO(0x80),
	END
};

// Like layout_cpc300, but the ROM in slot 0-1 is cut to page 1 and ends at 0x2c000 instead of
// 0x30000.
const msx_layout_entry layout_cpc300e[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 1, 1, 1, 0x04000, 0x28000),
	S(RAM_MM, 0, 2, 0, 4, 0x20000, 0x00000),
	S(ROM, 0, 3, 0, 2, 0x08000, 0x20000),
	CART1(1, 0),
	CART2(3, 0),
	RAMIO(0x80),
	END
};

// Like layout_cpc300 with a disk interface in the free primary 2 and kanji data at 0x30000, where
// the ROM of slot 0-1 ends.
const msx_layout_entry layout_cpc400[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 1, 1, 2, 0x08000, 0x28000),
	S(RAM_MM, 0, 2, 0, 4, 0x20000, 0x00000),
	S(ROM, 0, 3, 0, 2, 0x08000, 0x20000),
	CART1(1, 0),
	S(DISK_ROM2, 2, 0, 1, 2, 0x04000, 0x08000),
	CART2(3, 0),
	KANJI(0x30000),
	RAMIO(0x80),
	END
};

// The ROM of slot 3-1 ends at 0x28000 and the kanji data starts there, so enlarging that ROM would
// run into it.
const msx_layout_entry layout_msx2p[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM_MM, 3, 0, 0, 4, 0x20000, 0x00000),
	S(ROM, 3, 1, 0, 1, 0x04000, 0x08000),
	S(ROM, 3, 1, 1, 2, 0x08000, 0x20000),
	S(DISK_ROM, 3, 2, 1, 2, 0x04000, 0x0c000),
	KANJI(0x28000),
	RAMIO(0x80),
	END
};

// The ROM in slot 0-2 ends at 0x2c000 and the kanji data starts at 0x30000; no row uses the 16 KB
// between.
const msx_layout_entry layout_fsa1wx[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 2, 1, 1, 0x04000, 0x28000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM_MM, 3, 0, 0, 4, 0x10000, 0x00000),
	S(ROM, 3, 1, 0, 1, 0x04000, 0x08000),
	S(ROM, 3, 1, 1, 2, 0x08000, 0x20000),
	KANJI(0x30000),
	RAMIO(0x80),
	END
};

// Like layout_msx2p with 64 KB of RAM and one more ROM in slot 3-3. That ROM takes 0x28000, so the
// kanji data is at 0x30000.
const msx_layout_entry layout_hbf1xdj[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM_MM, 3, 0, 0, 4, 0x10000, 0x00000),
	S(ROM, 3, 1, 0, 1, 0x04000, 0x08000),
	S(ROM, 3, 1, 1, 2, 0x08000, 0x20000),
	S(DISK_ROM, 3, 2, 1, 2, 0x04000, 0x0c000),
	S(ROM, 3, 3, 1, 1, 0x04000, 0x28000),
	KANJI(0x30000),
	RAMIO(0x80),
	END
};

// Covers the same slots and image bytes as layout_fsa1f; the 32 KB of slot 3-3 are given as two
// one-page rows with consecutive offsets.
const msx_layout_entry layout_phc70fd[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM_MM, 3, 0, 0, 4, 0x10000, 0x00000),
	S(ROM, 3, 1, 0, 1, 0x04000, 0x08000),
	S(ROM, 3, 1, 1, 2, 0x08000, 0x20000),
	S(ROM, 3, 3, 1, 1, 0x04000, 0x28000),
	S(ROM, 3, 3, 2, 1, 0x04000, 0x2c000),
	KANJI(0x30000),
	RAMIO(0x80),
	END
};

// Like layout_msx2p without the disk interface and with 64 KB of RAM.
const msx_layout_entry layout_phc35j[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM_MM, 3, 0, 0, 4, 0x10000, 0x00000),
	S(ROM, 3, 1, 0, 1, 0x04000, 0x08000),
	S(ROM, 3, 1, 1, 2, 0x08000, 0x20000),
	KANJI(0x28000),
	RAMIO(0x80),
	END
};

// The second cartridge is in secondary 3 of primary 3, after the built-in ROMs and the disk
// interface, so all four secondaries there are taken. The disk row has no page 2 copy.
const msx_layout_entry layout_tpc310[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(RAM_MM, 1, 0, 0, 4, 0x20000, 0x00000),
	CART1(2, 0),
	S(ROM, 3, 0, 0, 1, 0x04000, 0x08000),
	S(ROM, 3, 0, 1, 1, 0x04000, 0x20000),
	S(ROM, 3, 1, 1, 2, 0x08000, 0x24000),
	S(DISK_ROM2, 3, 2, 1, 1, 0x04000, 0x0c000),
	CART2(3, 3),
	RAMIO(0x80),
	END
};

// RAM is two 32 KB halves under different primaries: the upper half in primary 0 above the main
// ROM, the lower half in slot 3-0.
const msx_layout_entry layout_hx23[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(RAM, 0, 0, 2, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM, 3, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 3, 1, 0, 1, 0x04000, 0x08000),
	S(ROM, 3, 3, 0, 4, 0x10000, 0x20000),
	RAMIO(0x80),
	END
};

// Has the ROM rows of layout_hx23, but a single 128 KB RAM_MM in slot 3-0 replaces both RAM
// halves.
const msx_layout_entry layout_hx23f[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM_MM, 3, 0, 0, 4, 0x20000, 0x00000),
	S(ROM, 3, 1, 0, 1, 0x04000, 0x08000),
	S(ROM, 3, 3, 0, 4, 0x10000, 0x20000),
	RAMIO(0x80),
	END
};

// The 16 KB ROM at 0x8000 goes in slot 0-1, so reaching it means changing the secondary slot of
// primary 0, not the primary.
const msx_layout_entry layout_cx7m[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 1, 0, 1, 0x04000, 0x08000),
	CART1(1, 0),
	CART2(2, 0),
	S(RAM_MM, 3, 2, 0, 4, 0x10000, 0x00000),
	S(ROM, 3, 3, 0, 2, 0x08000, 0x20000),
	RAMIO(0x80),
	END
};

// Adds to layout_cx7m a one-page ROM in slot 3-1, taken from 0x28000, where the ROM of slot 3-3
// ends.
const msx_layout_entry layout_cx7m128[] = {
	S(ROM, 0, 0, 0, 2, 0x08000, 0x00000),
	S(ROM, 0, 1, 0, 1, 0x04000, 0x08000),
	CART1(1, 0),
	CART2(2, 0),
	S(ROM, 3, 1, 1, 1, 0x04000, 0x28000),
	S(RAM_MM, 3, 2, 0, 4, 0x10000, 0x00000),
	S(ROM, 3, 3, 0, 2, 0x08000, 0x20000),
	RAMIO(0x80),
	END
};

// clang-format on

#undef S
#undef CART1
#undef CART2
#undef KANJI
#undef RAMIO
#undef END

} // namespace

// Several systems may share a table, so a change to one layout reaches each of them: layout_vg8235
// serves six names, from vg8235 to nms8280g. To change a single system, give it a table of its
// own. The row with the null layout marks the end, so new systems go above it.
const msx_driver_entry msx_driver_list[] = {
	{ "msx", layout_msx },
	{ "fs1300", layout_msx },
	{ "nms801", layout_msx },
	{ "vg802000", layout_msx },
	{ "mpc100", layout_msx },
	{ "hotbit11", layout_msx },
	{ "hotbit12", layout_msx },
	{ "hb10p", layout_msx },
	{ "hb20p", layout_msx },
	{ "hb501p", layout_msx },
	{ "yis503ii", layout_msx },
	{ "yc64", layout_msx },
	{ "ax170", layout_ax170 },
	{ "canonv10", layout_canonv10 },
	{ "hx10s", layout_canonv10 },
	{ "canonv20", layout_canonv20 },
	{ "gsfc200", layout_canonv20 },
	{ "expert10", layout_canonv20 },
	{ "expert11", layout_canonv20 },
	{ "jvchc7gb", layout_canonv20 },
	{ "hx10", layout_canonv20 },
	{ "dpc100", layout_dpc100 },
	{ "hb55d", layout_dpc100 },
	{ "hb55p", layout_dpc100 },
	{ "dpc180", layout_dpc180 },
	{ "dpc200", layout_dpc200 },
	{ "hb75d", layout_dpc200 },
	{ "hb75p", layout_dpc200 },
	{ "expert13", layout_expert13 },
	{ "expert20", layout_expert20 },
	{ "hotbit20", layout_expert20 },
	{ "expertdp", layout_expertdp },
	{ "expertpl", layout_expertpl },
	{ "mlf80", layout_mlf80 },
	{ "cf3000", layout_mlf80 },
	{ "tadpc200", layout_mlf80 },
	{ "tadpc20a", layout_mlf80 },
	{ "mlfx1", layout_mlfx1 },
	{ "cf1200", layout_cf1200 },
	{ "cf2000", layout_cf1200 },
	{ "cf2700", layout_cf2700 },
	{ "cf3300", layout_cf3300 },
	{ "fs4000", layout_fs4000 },
	{ "vg802020", layout_vg802020 },
	{ "piopx7", layout_piopx7 },
	{ "hotbi13b", layout_hotbi13b },
	{ "hotbi13p", layout_hotbi13b },
	{ "bruc100", layout_hotbi13b },
	{ "hb201", layout_hb201 },
	{ "hb201p", layout_hb201p },
	{ "svi728", layout_svi728 },
	{ "svi738", layout_svi738 },
	{ "svi738sw", layout_svi738 },
	{ "hx20", layout_hx20 },
	{ "cx5m", layout_cx5m },
	{ "yis503m", layout_cx5m },
	{ "cx5m128", layout_cx5m128 },
	{ "cx5m2", layout_cx5m2 },
	{ "yis303", layout_yis303 },
	{ "yis503", layout_yis503 },
	{ "y503iir", layout_y503iir },
	{ "y503iir2", layout_y503iir },
	{ "msx2", layout_msx2 },
	{ "ax350", layout_ax350 },
	{ "ax370", layout_ax370 },
	{ "nms8220", layout_nms8220 },
	{ "nms8220a", layout_nms8220 },
	{ "vg8230", layout_vg8230 },
	{ "vg8240", layout_vg8230 },
	{ "vg8235", layout_vg8235 },
	{ "vg8235f", layout_vg8235 },
	{ "nms8250", layout_vg8235 },
	{ "nms8255", layout_vg8235 },
	{ "nms8280", layout_vg8235 },
	{ "nms8280g", layout_vg8235 },
	{ "nms8245", layout_nms8245 },
	{ "nms8245f", layout_nms8245f },
	{ "hbf9p", layout_hbf9p },
	{ "hbf9s", layout_hbf9p },
	{ "hbf500p", layout_hbf500p },
	{ "hbf700d", layout_hbf700d },
	{ "hbf700f", layout_hbf700d },
	{ "hbf700p", layout_hbf700d },
	{ "hbf700s", layout_hbf700d },
	{ "hbg900ap", layout_hbg900ap },
	{ "hbg900p", layout_hbg900p },
	{ "fs5500", layout_fs5500 },
	{ "fs4500", layout_fs4500 },
	{ "fs4700", layout_fs4700 },
	{ "fs5000", layout_fs5000 },
	{ "fs4600", layout_fs4600 },
	{ "fsa1", layout_fsa1 },
	{ "fsa1a", layout_fsa1 },
	{ "fsa1mk2", layout_fsa1mk2 },
	{ "fsa1f", layout_fsa1f },
	{ "fsa1fx", layout_fsa1f },
	{ "fsa1fm", layout_fsa1fm },
	{ "hbf500", layout_hbf500 },
	{ "hbf900", layout_hbf900 },
	{ "hbf900a", layout_hbf900 },
	{ "hbf1", layout_hbf1 },
	{ "hbf12", layout_hbf12 },
	{ "hbf1xd", layout_hbf1xd },
	{ "hbf1xdm2", layout_hbf1xd },
	{ "phc23", layout_phc23 },
	{ "cpc300", layout_cpc300 },
	{ "cpc300e", layout_cpc300e },
	{ "cpc400", layout_cpc400 },
	{ "cpc400s", layout_cpc400 },
	{ "msx2p", layout_msx2p },
	{ "fsa1wx", layout_fsa1wx },
	{ "fsa1wxa", layout_fsa1wx },
	{ "fsa1wsx", layout_fsa1wx },
	{ "hbf1xdj", layout_hbf1xdj },
	{ "hbf1xv", layout_hbf1xdj },
	{ "phc70fd", layout_phc70fd },
	{ "phc70fd2", layout_phc70fd },
	{ "phc35j", layout_phc35j },
	{ "tpc310", layout_tpc310 },
	{ "hx23", layout_hx23 },
	{ "hx23f", layout_hx23f },
	{ "cx7m", layout_cx7m },
	{ "cx7m128", layout_cx7m128 },
	{ "", nullptr }
};
