// coco_snap.cpp - the CoCo and Dragon "bin" quickloads and "pak" snapshots.
#include "drux/machine/coco_snap.h"

#include "drux/devices/druxram.h"
#include "drux/image.h"
#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/machine/pia6821.h"
#include "emu/memory.h"

#include <cstring>
#include <vector>

namespace {

// Loads program files and memory snapshots into a running machine. Both kinds are read whole into
// a buffer and checked before memory is touched: coco_quickload_load runs coco_bin_check and then
// coco_bin_walk, while the two snapshot routines go through snapshot_load to
// coco_snapshot_load_data, which parses with coco_pak_parse. A snapshot then sets memory, CPU,
// PIAs and SAM, in that order. The SAM step goes through a function pointer shared by all loads,
// which coco_snapshot_set_sam_writer must have set before a load if the SAM state is to be
// applied.
uint16_t be16(const uint8_t *p) { return uint16_t(p[0] << 8 | p[1]); }
uint16_t le16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }

// Copied into the target on each snapshot load; while it is null, the SAM step is skipped.
void (*sam_writer)(running_machine *, uint16_t, uint16_t) = nullptr;

// The whole file; false, with the image's error set, when it is longer than
// 16 MB or cannot be read.
bool read_image(running_device *image, std::vector<uint8_t> *data)
{
	const uint64_t length = image_file_length(image);
	// Tested before the resize, so an oversized length does not lead to a huge allocation.
	bool read = length <= 0x1000000;
	if (read)
	{
		data->resize(size_t(length));
		image_file_seek(image, 0, SEEK_SET);
		// An empty file counts as read and leaves the vector empty; the size tests in
		// coco_bin_check and coco_pak_parse refuse it later.
		read = length == 0 || image_file_read(image, data->data(), uint32_t(length)) == length;
	}
	if (!read)
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the file cannot be read or is longer than 16 MB");
	return read;
}

uint16_t sam_from_video(bool map_type, uint16_t start, uint16_t end)
{
	uint16_t mode;
	// The cast makes the size wrap at 64 KB, so a screen from 0xFE00 to 0x0000 still counts as 512
	// bytes. Sizes not listed get mode 6.
	switch (uint16_t(end - start))
	{
		case 512:  mode = 0; break;
		case 1024: mode = 1; break;
		case 1536: mode = 2; break;
		case 2048: mode = 2; break;
		case 3072: mode = 4; break;
		default:   mode = 6; break;
	}
	// The start address counts in steps of 512 bytes, placed from bit 3 up, so the parts never
	// overlap and adding them is enough. A screen from 0x0400 to 0x0A00 without map type gives
	// 0x6000 + 0x10 + 2 = 0x6012.
	return uint16_t(0x6000 + (map_type ? 0x8000 : 0) + ((start >> 6) & 0x3f8) + mode);
}

void decode_trailer(const uint8_t *t, uint32_t size, coco_pak_state *s)
{
	std::memset(s, 0, sizeof(*s));
	// These four control and port values are not taken from the trailer, whatever its length; they
	// hold for all four layouts.
	s->pia0_ca = 0x34;
	s->pia1_pa = 2;
	s->pia1_ca = 0x34;
	s->pia1_cb = 0x3c;
	// Bytes 0x21 and 0x22 are the last two of a 35-byte trailer, so this read fits every accepted
	// size. The longer layouts set the PC again from their own table.
	s->pc = le16(t + 0x21);
	if (size == 35)
	{
		s->s = 0x03d7;
		s->pia0_pb = 0xff;
		s->pia0_cb = 0x34;
		// The value sam_from_video would give for a 512-byte screen at 0x0200 without map type:
		// 0x6000 + 8 + 0.
		s->sam = 0x6008;
		return;
	}
	// PC X Y U S DP B A CC, map-type flag, video start and end, PIA 1 PB, PIA 0 PB, PIA 0 CB
	struct layout { uint16_t pc, x, y, u, s, dp, b, a, cc, map, vstart, vend, pia1_pb, pia0_pb, pia0_cb; };
	static const layout l354 = { 0x21, 0x23, 0x25, 0x27, 0x29, 0x2c, 0x2d, 0x2e, 0x31, 0x36, 0x3a, 0x3c, 0x15e, 0x15f, 0x160 };
	static const layout l360 = { 0x25, 0x27, 0x29, 0x2b, 0x2d, 0x30, 0x31, 0x32, 0x37, 0x3c, 0x40, 0x42, 0x164, 0x165, 0x166 };
	static const layout l457 = { 0x21, 0x23, 0x25, 0x27, 0x29, 0x2c, 0x2d, 0x2e, 0x37, 0x39, 0x3d, 0x3f, 0x3c, 0x3a, 0x3b };
	// coco_pak_parse lets no other sizes through, so the last case can only be 457.
	const layout &f = size == 354 ? l354 : size == 360 ? l360 : l457;
	s->pc = le16(t + f.pc);
	s->x = le16(t + f.x);
	s->y = le16(t + f.y);
	s->u = le16(t + f.u);
	s->s = le16(t + f.s);
	s->dp = t[f.dp];
	s->b = t[f.b];
	s->a = t[f.a];
	s->cc = t[f.cc];
	const bool map_type = size == 457 ? t[f.map] == 0xdf : le16(t + f.map) == 0;
	s->sam = sam_from_video(map_type, le16(t + f.vstart), le16(t + f.vend));
	s->pia1_pb = t[f.pia1_pb];
	s->pia0_pb = t[f.pia0_pb];
	s->pia0_cb = t[f.pia0_cb];
}

int snapshot_load(running_device *image, uint32_t base)
{
	std::vector<uint8_t> data;
	if (!read_image(image, &data))
		return 1;
	const coco_snap_target target = { base, 0x4000, sam_writer };
	const char *why = nullptr;
	// A failing load always leaves a reason in why, so the error text below is not null.
	if (coco_snapshot_load_data(image->machine, data.data(), data.size(), target, &why) == 0)
		return 0;
	image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, why);
	return 1;
}

} // anonymous namespace

const char *coco_bin_check(const uint8_t *data, size_t size)
{
	if (size == 0)
		return "The file is empty";
	size_t pos = 0;
	while (pos < size)
	{
		if (size - pos < 5)
			return "the file ends inside a block header";
		const uint8_t type = data[pos];
		// Tested after the header length, so an end block also needs all 5 bytes. Whatever follows
		// it is not looked at.
		if (type == 0xff)
			return nullptr;
		if (type != 0)
			return "a block is neither data (type 0) nor the end (type 0xFF)";
		const size_t length = be16(data + pos + 1);
		pos += 5;
		// Written as a subtraction because pos never exceeds size here; a block of 0x0100 bytes
		// with 200 left is refused, one of length 0 passes.
		if (length > size - pos)
			return "a data block is longer than the rest of the file";
		pos += length;
	}
	return nullptr;
}

coco_bin_result coco_bin_walk(const uint8_t *data, size_t size, const std::function<void(uint16_t, uint8_t)> &write)
{
	size_t pos = 0;
	// count is capped at the bytes left, which keeps pos within size and this unsigned difference
	// from wrapping.
	while (size - pos >= 5)
	{
		const uint8_t type = data[pos];
		const uint16_t length = be16(data + pos + 1);
		const uint16_t address = be16(data + pos + 3);
		pos += 5;
		if (type != 0)
			return { true, address };
		const size_t count = length < size - pos ? length : size - pos;
		for (size_t i = 0; i < count; i++)
			write(uint16_t(address + i), data[pos + i]);
		pos += count;
	}
	return { false, 0 };
}

int coco_quickload_load(running_device *image, const char *, int)
{
	std::vector<uint8_t> data;
	running_device *cpu = image->machine->firstcpu;
	if (cpu == nullptr || !read_image(image, &data))
		return 1;
	if (const char *why = coco_bin_check(data.data(), data.size()))
	{
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, why);
		return 1;
	}
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	const coco_bin_result r =
		coco_bin_walk(data.data(), data.size(), [space](uint16_t a, uint8_t d) { memory_write_byte_8be(space, a, d); });
	// Set after the data is written, and left alone when the file has no end block.
	if (r.jumped)
		cpu_write_register(cpu, CPUINFO_REGISTER + M6809_PC, r.exec);
	return 0;
}

int coco_pak_parse(const uint8_t *data, size_t size, coco_pak_file *out, const char **why)
{
	const char *ignored;
	// Bound to a local when the caller passes no why, so each step can set its reason without a
	// null test. The reason is set ahead of its check and cleared at the end.
	const char *&reason = why != nullptr ? *why : ignored;
	reason = "the file is shorter than its 4-byte header";
	if (size < 4)
		return 1;
	const uint16_t length = le16(data);
	out->length = length == 0 ? 0x10000 : length;
	out->start = le16(data + 2);
	out->load_count = 0;
	if (out->start < 0xff00)
	{
		// Stops the load below 0xFF00: a start of 0x8000 with length 0x10000 loads 0x7F00 bytes.
		const uint32_t room = 0xff00u - out->start;
		out->load_count = out->length < room ? out->length : room;
		reason = "the memory image is shorter than the header says";
		if (size - 4 < out->load_count)
			return 1;
	}
	// Counted from the full length, not load_count, so bytes that are not loaded still come before
	// the trailer. A file that ends between the two has no trailer.
	const size_t image_end = 4 + size_t(out->length);
	size_t trailer = size > image_end ? size - image_end : 0;
	// 500 is not an accepted length, so a longer remainder is refused just below.
	if (trailer > 500)
		trailer = 500;
	reason = "the trailer is not 35, 354, 360 or 457 bytes long";
	if (trailer != 0 && trailer != 35 && trailer != 354 && trailer != 360 && trailer != 457)
		return 1;
	reason = nullptr;
	out->trailer_size = uint32_t(trailer);
	std::memset(&out->state, 0, sizeof(out->state));
	if (trailer != 0)
		decode_trailer(data + image_end, out->trailer_size, &out->state);
	return 0;
}

int coco_snapshot_load_data(running_machine *machine, const uint8_t *data, size_t size, const coco_snap_target &target,
                            const char **why)
{
	if (why != nullptr)
		*why = "the system's memory does not take the snapshot";
	running_device *ramdev = machine_find_device(machine, RAM_DEFAULT_TAG);
	uint8_t *ram = ramdev != nullptr ? druxram_get_ptr(ramdev) : nullptr;
	const uint32_t ramsize = ramdev != nullptr ? druxram_get_size(ramdev) : 0;
	uint8_t *rom = memory_region_base(machine, "maincpu");
	const uint32_t romsize = memory_region_size(machine, "maincpu");
	// The size test comes first so that the subtraction cannot wrap.
	if (ram == nullptr || ramsize < 0x10000 || target.base > ramsize - 0x10000)
		return 1;
	// both ROM pieces must lie inside the region
	if (rom == nullptr || romsize < 0x4000 || target.rom_offset > romsize || romsize - target.rom_offset < 0x3f00)
		return 1;

	coco_pak_file pak;
	if (coco_pak_parse(data, size, &pak, why) != 0)
		return 1;

	uint8_t *cpu64k = ram + target.base;
	// ROM goes in first and the snapshot over it, so addresses the snapshot does not cover keep
	// the ROM contents. The last copy puts 0xC000-0xFEFF back into the region, where reads of ROM
	// then find the snapshot's bytes.
	std::memcpy(cpu64k + 0x8000, rom, 0x4000);
	std::memcpy(cpu64k + 0xc000, rom + target.rom_offset, 0x3f00);
	std::memcpy(cpu64k + pak.start, data + 4, pak.load_count);
	std::memcpy(rom + target.rom_offset, cpu64k + 0xc000, 0x3f00);

	if (pak.trailer_size == 0)
		return 0;
	const coco_pak_state &s = pak.state;
	running_device *cpu = machine->firstcpu;
	if (cpu != nullptr)
	{
		cpu_write_register(cpu, CPUINFO_REGISTER + M6809_PC, s.pc);
		cpu_write_register(cpu, CPUINFO_REGISTER + M6809_X, s.x);
		cpu_write_register(cpu, CPUINFO_REGISTER + M6809_Y, s.y);
		cpu_write_register(cpu, CPUINFO_REGISTER + M6809_U, s.u);
		cpu_write_register(cpu, CPUINFO_REGISTER + M6809_S, s.s);
		cpu_write_register(cpu, CPUINFO_REGISTER + M6809_DP, s.dp);
		cpu_write_register(cpu, CPUINFO_REGISTER + M6809_B, s.b);
		cpu_write_register(cpu, CPUINFO_REGISTER + M6809_A, s.a);
		cpu_write_register(cpu, CPUINFO_REGISTER + M6809_CC, s.cc);
	}
	running_device *pia0 = machine_find_device(machine, "pia_0");
	running_device *pia1 = machine_find_device(machine, "pia_1");
	if (pia0 != nullptr && pia1 != nullptr)
	{
		// control registers cleared so that offsets 0 and 2 reach the data directions
		pia6821_w(pia0, 1, 0);
		pia6821_w(pia0, 3, 0);
		pia6821_w(pia0, 0, 0x00);
		pia6821_w(pia0, 2, 0xff);
		pia6821_w(pia1, 1, 0);
		pia6821_w(pia1, 3, 0);
		pia6821_w(pia1, 0, 0xfe);
		pia6821_w(pia1, 2, 0xf8);
		// On a 6821, bit 2 of the control register selects the data register, so each control
		// write has to come before its port write; 0x34 and 0x3C both have that bit set.
		pia6821_w(pia0, 1, s.pia0_ca);
		pia6821_w(pia0, 0, s.pia0_pa);
		pia6821_w(pia0, 3, s.pia0_cb);
		pia6821_w(pia0, 2, s.pia0_pb);
		pia6821_w(pia1, 1, s.pia1_ca);
		pia6821_w(pia1, 0, s.pia1_pa);
		pia6821_w(pia1, 3, s.pia1_cb);
		pia6821_w(pia1, 2, s.pia1_pb);
	}
	if (target.set_sam_state != nullptr)
		(*target.set_sam_state)(machine, s.sam, 0x7fff);
	return 0;
}

int coco_snapshot_load(running_device *image, const char *, int)
{
	return snapshot_load(image, 0);
}

int coco3_snapshot_load(running_device *image, const char *, int)
{
	running_device *ramdev = machine_find_device(image->machine, RAM_DEFAULT_TAG);
	const uint32_t ramsize = ramdev != nullptr ? druxram_get_size(ramdev) : 0;
	// Gives 0x70000 with 512 KB and 0x10000 with 128 KB, the last 64 KB in both cases. The zero
	// test avoids dividing by zero; the load then fails on the missing RAM.
	return snapshot_load(image, ramsize != 0 ? 0x70000 % ramsize : 0);
}

void coco_snapshot_set_sam_writer(void (*set_sam_state)(running_machine *, uint16_t, uint16_t))
{
	sam_writer = set_sam_state;
}
