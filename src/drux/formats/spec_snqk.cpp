// spec_snqk.cpp - ZX Spectrum snapshots and quickloads.
//
// Every loader reads the file through a bounded view: a byte past the end
// reads as 0 and a copy stops at the end, so a file shorter than its layout
// (accepted by a signature byte, or a block running off the end) loads what
// it has and nothing more.
#include "drux/formats/spec_snqk.h"

#include "drux/devices/snapquik.h"
#include "drux/drivers/spectrum.h"
#include "drux/eventlst.h"
#include "drux/image.h"
#include "drux/machine/zx128.h"
#include "drux/machine/specpls3.h"
#include "drux/machine/timex.h"
#include "drux/video/spectrum.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/sound/ay8910.h"
#include "lib/util/dynstr.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

// The reason of the last refusal, for the image error: a loader logs it
// and returns 1.
const char *refusal_reason = nullptr;

// Keeps the pointer and not a copy, so the text must outlive the load; the callers pass string
// literals. Returning 1 lets a setup function refuse in a single return statement.
int refuse(const char *text)
{
	logerror("%s", text);
	refusal_reason = text;
	return 1;
}

// The load routines' result: a refusal becomes the image's error, its
// reason without the log line's newline.
int image_result(running_device *image, int result)
{
	if (result == 0)
		return 0;
	// Null when a loader failed without calling refuse; the image then gets no error text from
	// here.
	if (refusal_reason != nullptr)
	{
		std::string reason(refusal_reason);
		while (!reason.empty() && reason.back() == '\n')
			reason.pop_back();
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, reason.c_str());
	}
	return 1;
}

/* ----- the file and the machine ----- */

struct snap_file
{
	// Borrowed from the caller's buffer, which must stay alive and unchanged in size while this
	// view is used.
	const uint8_t *data;
	size_t         length;

	uint8_t byte(size_t offset) const { return offset < length ? data[offset] : 0; }
	uint16_t word(size_t offset) const { return uint16_t(byte(offset) | (byte(offset + 1) << 8)); }
	uint16_t word_be(size_t offset) const { return uint16_t((byte(offset) << 8) | byte(offset + 1)); }
	// Bytes available from offset, at most count.
	size_t available(size_t offset, size_t count) const
	{
		if (offset >= length)
			return 0;
		// Comparing the remainder with count avoids adding offset and count, which could overflow.
		// With length 100, offset 90 and count 20 the result is 10.
		return (length - offset < count) ? length - offset : count;
	}
};

// Used for the log line in snap_machine::set only; an index without a name is still written to the
// CPU and logged as "?".
const char *register_name(int index)
{
	switch (index)
	{
		case Z80_PC:   return "PC";
		case Z80_SP:   return "SP";
		case Z80_AF:   return "AF";
		case Z80_BC:   return "BC";
		case Z80_DE:   return "DE";
		case Z80_HL:   return "HL";
		case Z80_IX:   return "IX";
		case Z80_IY:   return "IY";
		case Z80_AF2:  return "AF'";
		case Z80_BC2:  return "BC'";
		case Z80_DE2:  return "DE'";
		case Z80_HL2:  return "HL'";
		case Z80_R:    return "R";
		case Z80_I:    return "I";
		case Z80_IM:   return "IM";
		case Z80_IFF1: return "IFF1";
		case Z80_IFF2: return "IFF2";
		default:       return "?";
	}
}

// Gives the setup functions one handle on the first CPU, its program space and the Spectrum driver
// state. It owns nothing and caches no values, so a second one on the same machine, as
// spectrum_z80_decompress makes, sees the same registers, memory and paging.
struct snap_machine
{
	running_machine *machine;
	running_device * cpu;
	address_space *  space;
	spectrum_state * state;

	explicit snap_machine(running_machine *m)
	    : machine(m), cpu(m->firstcpu), space(device_get_space(m->firstcpu, ADDRESS_SPACE_PROGRAM)),
	      state(spectrum_get_state(m))
	{
	}

	void set(int index, uint32_t value)
	{
		cpu_write_register(cpu, CPUINFO_REGISTER + index, value);
		logerror("Loading register %s\n", register_name(index));
	}
	uint32_t get(int index) const { return uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + index)); }

	// Reads and writes go through the program space and so reach whatever is paged in at that
	// moment. A bank must be selected before its bytes are copied to 0xC000.
	uint8_t read(uint16_t address) const { return memory_read_byte_8le(space, address); }
	void write(uint16_t address, uint8_t data) { memory_write_byte_8le(space, address, data); }

	// count bytes of the file from offset into memory from address, as far as the file goes.
	void copy(const snap_file &file, size_t offset, uint16_t address, size_t count)
	{
		// Only the file side is bounded. The address wraps at 16 bits: 0x20 bytes to 0xFFF0 put
		// the last 0x10 at 0x0000.
		const size_t n = file.available(offset, count);
		for (size_t i = 0; i < n; i++)
			write(uint16_t(address + i), file.data[offset + i]);
	}

	// The frame interrupt a snapshot stores as pending is held until taken,
	// like the ULA's own; the CPU's own HALT state goes with the halt line,
	// or a snapshot taken in HALT would resume one byte on.
	void irq_line(bool asserted) { cpu_queue_input_line(cpu, INPUT_LINE_IRQ0, asserted ? HOLD_LINE : CLEAR_LINE); }
	void clear_halt()
	{
		cpu_queue_input_line(cpu, HALT_LINE, CLEAR_LINE);
		cpu_write_register(cpu, CPUINFO_REGISTER + Z80_HALT, 0);
	}
	void line_reset(bool irq)
	{
		irq_line(irq);
		clear_halt();
	}

	void border(int color, bool log = true)
	{
		color &= 7;
		// Only the three colour bits of the port value are replaced; the upper five bits of the
		// low byte keep what they held.
		state->port_fe_data = (state->port_fe_data & 0xf8) | color;
		event_list_reset();
		spectrum_border_set_color(color);
		spectrum_border_force_redraw();
		if (log)
			logerror("Border color:%02X\n", color);
	}
	// BORDCR, read after the memory was loaded.
	void border_from_bordcr() { border((read(0x5c48) >> 3) & 7); }

	// After port_7ffd_data changed: the 128K memory update, or on a machine
	// with port 0x1FFD the +2A/+3 one, its ROM bit following bit 4.
	void apply_128k_paging()
	{
		if (state->port_1ffd_data == -1)
			spectrum_128_update_memory(machine);
		else
		{
			// The whole port value is replaced on each paging change, so it ends as 4 or 0
			// whatever it held before.
			state->port_1ffd_data = (state->port_7ffd_data & 0x10) ? 4 : 0;
			spectrum_plus3_update_memory(machine);
		}
	}

	// A 48K snapshot on a 128K-family machine runs with 48K BASIC paged in;
	// the 48K machines have no paging (port 0x7FFD reads -1).
	void paging_fixup_48k()
	{
		if (state->port_7ffd_data == -1)
			return;
		// Only bit 4 is added, so the RAM bank selected by bits 0-2 stays the same whether this
		// runs before or after the RAM copy.
		state->port_7ffd_data |= 0x10;
		apply_128k_paging();
	}

	// port 0x7FFD as a snapshot stores it, bypassing the lock.
	void page_7ffd(int data)
	{
		state->port_7ffd_data = data;
		apply_128k_paging();
	}
	// The RAM page at 0xC000.
	void page_c000(int bank)
	{
		// Bits 3 and up are kept while a loader steps through the banks. The last bank stays
		// selected, so the loader must finish with page_7ffd and the stored port value.
		state->port_7ffd_data = (state->port_7ffd_data & ~7) | (bank & 7);
		apply_128k_paging();
	}

	// For formats that keep PC on the program's stack: it must run after SP is set and the RAM is
	// loaded. With SP 0x8000 and bytes 34 12 there, PC becomes 0x1234 and SP 0x8002. The message
	// is a format string that receives the new SP.
	void pop_pc(const char *sp_message)
	{
		const uint16_t sp = uint16_t(get(Z80_SP));
		// The upper limit leaves room for two bytes, at 0xFFFE and 0xFFFF. An SP outside the range
		// is only logged; the pop still takes place.
		if (sp >= 0x4000 && sp <= 0xfffe)
			logerror("Fetching PC from the stack at SP:%04X\n", sp);
		else
			logerror("Corrupted SP out of range:%04X", sp);
		set(Z80_PC, uint32_t(read(uint16_t(sp + 1)) << 8) | read(sp));
		set(Z80_SP, uint16_t(sp + 2));
		logerror(sp_message, uint16_t(sp + 2));
	}

	// For formats whose interrupt state needs no separate pending flag: with IFF1 clear the
	// interrupt line is held, with it set the line is cleared, and the halt state is dropped in
	// both cases.
	void interrupts(int iff1, int iff2)
	{
		set(Z80_IFF1, uint32_t(iff1));
		set(Z80_IFF2, uint32_t(iff2));
		line_reset(iff1 == 0);
	}

	void finish_48k()
	{
		paging_fixup_48k();
		finish();
	}

	void finish()
	{
		// The text is read back from the CPU, so PC must have its final value by now.
		logerror("Snapshot loaded.\nExecution resuming at %s\n", device_get_info_string(cpu, CPUINFO_STR_REGISTER + Z80_PC));
	}

	void ram_48k(const snap_file &file, size_t offset)
	{
		// 0xC000 bytes from 0x4000 fill the address space up to 0xFFFF; the top 16K goes into the
		// bank then paged at 0xC000.
		logerror("Loading %04X bytes of RAM at %04X\n", 0xc000, 0x4000);
		copy(file, offset, 0x4000, 0xc000);
	}
};

// Registers in the common order AF, BC, DE, HL, AF', BC', DE', HL', IX, IY, R, I.
struct main_registers
{
	// The setup functions fill this by position, and the fields share a type, so reordering them
	// would swap registers without a compile error.
	uint16_t af, bc, de, hl, af2, bc2, de2, hl2, ix, iy;
	uint8_t  r, i;
};

void set_main(snap_machine &m, const main_registers &r)
{
	m.set(Z80_AF, r.af);
	m.set(Z80_BC, r.bc);
	m.set(Z80_DE, r.de);
	m.set(Z80_HL, r.hl);
	m.set(Z80_AF2, r.af2);
	m.set(Z80_BC2, r.bc2);
	m.set(Z80_DE2, r.de2);
	m.set(Z80_HL2, r.hl2);
	m.set(Z80_IX, r.ix);
	m.set(Z80_IY, r.iy);
	m.set(Z80_R, r.r);
	m.set(Z80_I, r.i);
}

// A file of a type the device does not list is no snapshot of its: it is
// refused, not read as another format.
bool accepted_type(running_device *image, const char *file_type)
{
	// An empty type is turned down before the device is asked. The error is set here directly, so
	// the callers return 1 without going through image_result.
	if (file_type[0] != 0 && image_device_uses_file_extension(image, file_type))
		return true;
	logerror("Unsupported file type: .%s\n", file_type);
	image_set_error(image, IMAGE_ERROR_UNSUPPORTED, "Unsupported file type");
	return false;
}

// The whole image; false when there is no memory for it.
bool read_image(running_device *image, int file_size, std::vector<uint8_t> &buffer)
{
	try
	{
		// A negative size counts as an empty file.
		buffer.resize(size_t(file_size > 0 ? file_size : 0));
	}
	catch (const std::bad_alloc &)
	{
		image_set_error(image, IMAGE_ERROR_OUTOFMEMORY, nullptr);
		return false;
	}
	// Cut to the number of bytes really read, so the size tests that follow judge the data and not
	// the size the caller announced.
	buffer.resize(image_file_read(image, buffer.data(), uint32_t(buffer.size())));
	return true;
}

} // namespace

/* ----- the snapshot device ----- */

int spectrum_snapshot_load(running_device *image, const char *file_type, int file_size)
{
	// The extension picks a setup function and, for the formats with a fixed layout, the length is
	// checked before that function touches the machine. Extensions not named below go to
	// spectrum_setup_z80, which does its own checks.
	std::vector<uint8_t> buffer;
	if (!accepted_type(image, file_type) || !read_image(image, file_size, buffer))
		return 1;
	// Cleared first, so that a reason left by an earlier image cannot be reported for this one.
	refusal_reason = nullptr;
	const size_t length = buffer.size();
	const uint8_t *d = buffer.data();
	running_machine *machine = image->machine;
	auto at = [&](size_t i) { return i < length ? d[i] : 0; };
	auto is = [&](const char *ext) { return str_cmp_nocase(file_type, ext) == 0; };

	int (*loader)(running_machine *, const uint8_t *, size_t) = nullptr;
	const char *refusal = nullptr;
	if (is("sna"))
	{
		// 27 header bytes and 49,152 of RAM make 49,179. The 128K forms add 4 bytes and five or
		// six banks of 16,384: 49,183 + 81,920 = 131,103, and one bank more is 147,487.
		if (length == 49179 || length == 131103 || length == 147487)
			loader = spectrum_setup_sna;
		else
			refusal = "Invalid .SNA file size.\n";
	}
	else if (is("sp"))
	{
		if (at(0) == 'S' || at(1) == 'P' || length == 49184)
			loader = spectrum_setup_sp;
		else
			refusal = "Invalid .SP file size.\n";
	}
	else if (is("ach"))
	{
		// 256 header bytes, a 16,384-byte ROM dump and 49,152 bytes of RAM.
		if (length == 65792)
			loader = spectrum_setup_ach;
		else
			refusal = "Invalid .ACH file size.\n";
	}
	else if (is("prg"))
	{
		if (length == 49408)
			loader = spectrum_setup_prg;
		else
			refusal = "Invalid .PRG file size.\n";
	}
	else if (is("plusd"))
		refusal = "Invalid .PLUSD file size.\n";
	else if (is("sem"))
	{
		if (at(0) == 0x05 || at(1) == 'S' || at(2) == 'P' || at(3) == 'E' || at(4) == 'C' || at(5) == '1' ||
		    length == 49192)
			loader = spectrum_setup_sem;
		else
			refusal = "Invalid .SEM file size.\n";
	}
	else if (is("sit"))
	{
		// 28 header bytes, a 16,384-byte ROM dump and 49,152 bytes of RAM.
		if (length == 65564)
			loader = spectrum_setup_sit;
		else
			refusal = "Invalid .SIT file size.\n";
	}
	else if (is("zx"))
	{
		if (length == 49486)
			loader = spectrum_setup_zx;
		else
			refusal = "Invalid .ZX file size.\n";
	}
	else if (is("snp"))
	{
		if (length == 49183)
			loader = spectrum_setup_snp;
		else
			refusal = "Invalid .SNP file size.\n";
	}
	else if (is("snx"))
	{
		if (at(0) == 'X' || at(1) == 'S' || at(2) == 'N' || at(3) == 'A')
			loader = spectrum_setup_snx;
		else
			refusal = "Invalid .SNX file size.\n";
	}
	else if (is("frz"))
	{
		// 42 header bytes and eight banks of 16,384.
		if (length == 131114)
			loader = spectrum_setup_frz;
		else
			refusal = "Invalid .FRZ file size.\n";
	}
	else
		loader = spectrum_setup_z80;

	// No loader means that one of the branches above left a refusal text.
	if (loader == nullptr)
		return image_result(image, refuse(refusal));
	return image_result(image, (*loader)(machine, d, length));
}

/* ----- SNA ----- */

int spectrum_setup_sna(running_machine *machine, const uint8_t *data, size_t length)
{
	snap_machine m(machine);
	const snap_file f = { data, length };
	const bool is_128k = length != 49179;
	// Both refusals come before the first register is written, so a refused file leaves the
	// machine as it was.
	if (is_128k && m.state->port_7ffd_data == -1)
		return refuse("Can't load 128K .SNA file into 48K machine\n");
	// the short 128K layout stores five further banks: one too few when the
	// paged bank is 2 or 5, which the first 48K already hold
	const int paged = f.byte(0xc01d) & 7;
	if (is_128k && length < 147487 && (paged == 2 || paged == 5))
		return refuse("Invalid .SNA file: bank 2 or 5 paged at 0xC000 needs six further banks\n");

	set_main(m, { f.word(21), f.word(13), f.word(11), f.word(9), f.word(7), f.word(5), f.word(3), f.word(1),
	              f.word(17), f.word(15), f.byte(20), f.byte(0) });
	m.set(Z80_SP, f.word(23));
	const int im = f.byte(25) & 3;
	m.set(Z80_IM, im == 3 ? 2 : im);
	// Bit 0 gives IFF1 and bit 2 IFF2: a byte of 4 means IFF1 off and IFF2 on.
	m.set(Z80_IFF1, f.byte(19) & 1);
	m.set(Z80_IFF2, (f.byte(19) >> 2) & 1);
	m.line_reset((f.byte(19) & 1) == 0);

	if (!is_128k)
	{
		m.paging_fixup_48k();
		m.ram_48k(f, 27);
		// The 48K layout has no PC field; it lies on the stack, so the RAM has to be in place
		// first.
		m.pop_pc("Fixing SP:%04X\n");
		m.border(f.byte(26));
		m.finish();
		return 0;
	}

	const uint8_t port_7ffd = f.byte(0xc01d);
	// Paged before the 48K copy below, so that its last 16K lands in the bank that was at 0xC000
	// when the snapshot was taken.
	m.page_7ffd(port_7ffd);
	logerror("Port 7FFD:%02X\n", port_7ffd);
	logerror("Loading %05X bytes of RAM at %04X\n", 0x20000, 0x4000);
	logerror("Loading bank 5 from offset:0001B\n");
	logerror("Loading bank 2 from offset:0401B\n");
	logerror("Loading bank %d from offset:0801B\n", paged);
	m.copy(f, 27, 0x4000, 0xc000);
	// 27 + 0xC000 = 0xC01B holds PC, 0xC01D the port value, and the remaining banks start after
	// one more byte.
	size_t offset = 0xc01f;
	for (int bank = 0; bank < 8; bank++)
	{
		// These three banks came with the first 48K. With bank 0 paged, the file goes on with 1,
		// 3, 4, 6 and 7, at 0xC01F, 0x1001F and so on.
		if (bank == 5 || bank == 2 || bank == paged)
			continue;
		logerror("Loading bank %d from offset:%05lX\n", bank, static_cast<unsigned long>(offset));
		m.page_c000(bank);
		m.copy(f, offset, 0xc000, 0x4000);
		offset += 0x4000;
	}
	m.set(Z80_PC, f.word(0xc01b));
	m.border(f.byte(26));
	// The loop has left another bank at 0xC000, so the stored port value is set again.
	m.page_7ffd(port_7ffd);
	logerror("Snapshot loaded.\nExecution resuming at bank:%d %s\n", paged,
	         device_get_info_string(m.cpu, CPUINFO_STR_REGISTER + Z80_PC));
	return 0;
}

/* ----- Z80 ----- */

void spectrum_z80_decompress(running_machine *machine, const uint8_t *data, size_t length, uint16_t start,
                             uint32_t count)
{
	// Expands ED ED count value into a run and copies other bytes as they are: ED ED 05 00 writes
	// five zeros from four source bytes. It stops when count bytes are written, when the data ends
	// or at a run of length 0. A single ED is an ordinary byte.
	snap_machine m(machine);
	uint16_t address = start;
	size_t src = 0;
	while (count > 0 && src < length)
	{
		const uint8_t b = data[src];
		if (b == 0xed && src + 1 < length && data[src + 1] == 0xed)
		{
			if (src + 3 >= length)
				break;   // a run cut off by the end of the data
			uint32_t run = data[src + 2];
			const uint8_t value = data[src + 3];
			// A zero-length run ends the data, as in the 00 ED ED 00 marker of version 1 files.
			if (run == 0)
				break;
			// Clipped so that a run cannot write past the requested area or take count below zero.
			if (run > count)
				run = count;
			for (uint32_t i = 0; i < run; i++)
				m.write(address++, value);
			src += 4;
			count -= run;
		}
		else
		{
			m.write(address++, b);
			src++;
			count--;
		}
	}
}

namespace {

// The AY registers of a version 2/3 header: each selected and written, then
// the selected register restored.
void load_ay(running_machine *machine, const snap_file &f)
{
	// A machine without this chip skips the sound state and the load goes on.
	running_device *ay = machine_find_device(machine, "ay8912");
	if (ay == nullptr)
		return;
	for (int i = 0; i < 16; i++)
	{
		ay8910_address_w(ay, 0, uint8_t(i));
		ay8910_data_w(ay, 0, f.byte(39 + size_t(i)));
	}
	// The loop leaves register 15 selected, and a program resumed between its select and its data
	// write needs its own choice back.
	ay8910_address_w(ay, 0, f.byte(38));
}

} // namespace

int spectrum_setup_z80(running_machine *machine, const uint8_t *data, size_t length)
{
	// Version 1 has a 30-byte header with PC at offset 6. A zero there marks a later version,
	// whose extra header length at 30 tells 2 from 3. The file is classified and refused if need
	// be before any register is set; then come the registers, the memory and last the paging
	// ports.
	snap_machine m(machine);
	const snap_file f = { data, length };
	enum { SNAP_48K, SNAP_128K, SNAP_TS2068 } kind = SNAP_48K;
	const bool ts2068 = std::strcmp(machine->gamedrv->name, "ts2068") == 0;

	if (length <= 29)
	{
		return refuse("Invalid .Z80 file\n");
	}
	int version = 1;
	if (f.word(6) == 0)
	{
		const uint16_t extended = f.word(30);
		if (extended == 23)
			version = 2;
		else if (extended == 54)
			version = 3;
		else
		{
			return refuse("Invalid .Z80 file\n");
		}
		const int mode = f.byte(34);
		// The hardware number depends on the version: 3 is a 128K in version 2 but a 48K in
		// version 3, and 5 and 6 are taken in version 3 only.
		switch (mode)
		{
			case 0: case 1: kind = SNAP_48K; break;
			case 2:
				return refuse("Hardware not supported - .Z80 file\n");
			case 3: kind = (version == 2) ? SNAP_128K : SNAP_48K; break;
			case 4: kind = SNAP_128K; break;
			case 5: case 6:
				if (version == 2)
				{
					return refuse("Invalid .Z80 file\n");
				}
				kind = SNAP_128K;
				break;
			case 128: kind = SNAP_TS2068; break;
			default:
				return refuse("Invalid .Z80 file\n");
		}
	}

	if (kind == SNAP_48K)
	{
		logerror("48K .Z80 file\n");
		if (ts2068)
			logerror("48K .Z80 file in TS2068\n");
	}
	else if (kind == SNAP_128K)
	{
		logerror("128K .Z80 file\n");
		if (m.state->port_7ffd_data == -1)
		{
			return refuse("Not a 48K .Z80 file\n");
		}
		if (ts2068)
		{
			return refuse("Not a TS2068 .Z80 file\n");
		}
	}
	else
	{
		logerror("TS2068 .Z80 file\n");
		if (!ts2068)
			logerror("Not a TS2068 machine\n");
	}

	// AF is stored with A first, unlike the low-byte-first words around it, so word() would swap A
	// and F.
	m.set(Z80_AF, uint32_t(f.byte(0) << 8) | f.byte(1));
	m.set(Z80_BC, f.word(2));
	m.set(Z80_HL, f.word(4));
	m.set(Z80_SP, f.word(8));
	m.set(Z80_I, f.byte(10));
	// Bit 7 of R is kept apart, in bit 0 of byte 12: 0x25 with that bit set gives 0xA5.
	m.set(Z80_R, (f.byte(11) & 0x7f) | ((f.byte(12) & 1) << 7));
	m.border((f.byte(12) >> 1) & 7, false);
	m.set(Z80_DE, f.word(13));
	m.set(Z80_BC2, f.word(15));
	m.set(Z80_DE2, f.word(17));
	m.set(Z80_HL2, f.word(19));
	m.set(Z80_AF2, uint32_t(f.byte(21) << 8) | f.byte(22));
	m.set(Z80_IY, f.word(23));
	m.set(Z80_IX, f.word(25));
	const bool iff1 = f.byte(27) != 0;
	m.set(Z80_IFF1, iff1);
	m.line_reset(!iff1);
	m.set(Z80_IFF2, f.byte(28) != 0);
	m.set(Z80_IM, f.byte(29) & 3);

	if (version == 1)
	{
		m.set(Z80_PC, f.word(6));
		m.paging_fixup_48k();
		// Bit 5 of byte 12 tells a version 1 file's packed RAM from a plain dump; the length test
		// at the top keeps length - 30 from wrapping.
		if (f.byte(12) & 0x20)
		{
			logerror("Compressed\n");
			spectrum_z80_decompress(machine, data + 30, length - 30, 0x4000, 0xc000);
		}
		else
		{
			logerror("Not compressed\n");
			m.copy(f, 30, 0x4000, 0xc000);
		}
		return 0;
	}

	m.set(Z80_PC, f.word(32));
	if (kind == SNAP_128K || (kind == SNAP_TS2068 && ts2068))
		load_ay(machine, f);
	else if (kind == SNAP_48K)
		m.paging_fixup_48k();
	// The extra header is counted from offset 32, so the blocks begin at 55 in version 2 and at 86
	// in version 3.
	size_t block = 32 + size_t(f.word(30));
	while (block < length)
	{
		const uint16_t stored = f.word(block);
		const int page = f.byte(block + 2);
		const size_t body = block + 3;
		// A length of 0xFFFF marks 0x4000 plain bytes. The next offset is at least 3 further on,
		// so the loop ends even with empty blocks.
		const size_t next = body + ((stored == 0xffff) ? 0x4000 : stored);
		int address = -1;
		// The page numbers of a 48K file name fixed addresses. A page with no address here is
		// stepped over.
		switch (page)
		{
			case 4: address = 0x8000; break;
			case 5: address = 0xc000; break;
			case 8: address = 0x4000; break;
			default: break;
		}
		if (kind == SNAP_128K)
		{
			// pages 3-10 are RAM pages 0-7, loaded through 0xC000
			address = -1;
			if (page >= 3 && page <= 10)
			{
				// This overwrites the whole port value, not just the bank bits; for a 128K file
				// the stored value is put back after the loop.
				m.page_7ffd(page - 3);
				address = 0xc000;
			}
		}
		if (address >= 0)
		{
			if (stored == 0xffff)
			{
				logerror("Not compressed\n");
				m.copy(f, body, uint16_t(address), 0x4000);
			}
			else
			{
				logerror("Compressed\n");
				// Limits the packed data to what the file still holds, because the decompressor
				// takes its length on trust.
				const size_t n = f.available(body, stored);
				spectrum_z80_decompress(machine, data + body, n, uint16_t(address), 0x4000);
			}
		}
		block = next;
	}
	if (kind != SNAP_48K && m.state->port_7ffd_data != -1)
		m.page_7ffd(f.byte(35));
	if (ts2068)
	{
		// a 48K snapshot runs with its ROM in the dock
		m.state->port_f4_data = (kind == SNAP_TS2068) ? f.byte(35) : 3;
		m.state->port_ff_data = (kind == SNAP_TS2068) ? f.byte(36) : 0;
		// Applies both port values and therefore has to come after they are stored.
		ts2068_update_memory(machine);
	}
	return 0;
}

/* ----- FRZ ----- */

int spectrum_setup_frz(running_machine *machine, const uint8_t *data, size_t length)
{
	snap_machine m(machine);
	const snap_file f = { data, length };
	if (m.state->port_7ffd_data == -1)
		return refuse("Can't load 128K .FRZ file into 48K machine\n");

	// Words in this format are high byte first, hence word_be throughout.
	set_main(m, { f.word_be(16), f.word_be(12), f.word_be(8), f.word_be(4), f.word_be(14), f.word_be(10),
	              f.word_be(6), f.word_be(2), f.word_be(40), f.word_be(38), f.byte(25), f.byte(30) });
	m.set(Z80_SP, f.word_be(28));
	m.set(Z80_PC, f.word_be(26));
	m.set(Z80_IM, f.byte(33));
	// One bit serves both flip-flops.
	const int iff = (f.byte(37) >> 2) & 1;
	m.set(Z80_IFF1, uint32_t(iff));
	m.set(Z80_IFF2, uint32_t(iff));
	m.line_reset(iff == 0);

	logerror("Loading %05X bytes of RAM at %04X\n", 0x20000, 0x4000);
	// Bank numbers in file order. The third block, for example, is bank 0 at 42 + 2 * 0x4000 =
	// 0x802A.
	static const int file_banks[8] = { 5, 2, 0, 1, 3, 4, 6, 7 };
	for (int i = 0; i < 8; i++)
	{
		const int bank = file_banks[i];
		const size_t offset = 42 + size_t(i) * 0x4000;
		logerror("Loading bank %d from offset:%05X\n", bank, unsigned(offset));
		uint16_t address = 0xc000;
		// Banks 5 and 2 are present at 0x4000 and 0x8000 whatever is paged, so they are written
		// there; the others need a turn at 0xC000.
		if (bank == 5)
			address = 0x4000;
		else if (bank == 2)
			address = 0x8000;
		else
			m.page_c000(bank);
		m.copy(f, offset, address, 0x4000);
	}
	const uint8_t port_7ffd = f.byte(1);
	logerror("Port 7FFD:%02X\n", port_7ffd);
	logerror("Paging bank:%d\n", port_7ffd & 7);
	// Puts the program's own bank, screen and ROM choice back after the loop has paged through the
	// others.
	m.page_7ffd(port_7ffd);
	// BORDCR lies in bank 5, which has been filled by now.
	m.border_from_bordcr();
	logerror("Snapshot loaded.\nExecution resuming at bank:%d %s\n", port_7ffd & 7,
	         device_get_info_string(m.cpu, CPUINFO_STR_REGISTER + Z80_PC));
	return 0;
}

/* ----- SNX ----- */

int spectrum_setup_snx(running_machine *machine, const uint8_t *data, size_t length)
{
	snap_machine m(machine);
	const snap_file f = { data, length };
	const uint16_t header = f.word_be(4);
	// A different value is only logged; the fixed offsets below are used all the same.
	if (header != 0x0025)
		logerror("Corrupted header length: %02X instead of 0x25\n", header);

	set_main(m, { f.word(27), f.word(19), f.word(17), f.word(15), f.word(13), f.word(11), f.word(9), f.word(7),
	              f.word(23), f.word(21), f.byte(26), f.byte(6) });
	m.set(Z80_SP, f.word(29));
	const int im = f.byte(31) & 3;
	m.set(Z80_IM, im == 3 ? 2 : im);
	m.set(Z80_IFF1, f.byte(25) & 1);
	m.set(Z80_IFF2, (f.byte(25) >> 2) & 1);
	m.line_reset((f.byte(25) & 1) == 0);

	logerror("Uncompressing %04X bytes of RAM at %04X\n", 0xc000, 0x4000);
	// The RAM comes as a chain of literal or filled blocks. written counts towards 0xC000 and dest
	// follows it; the chain ends when the RAM is full or the file runs out.
	uint32_t written = 0;
	uint16_t dest = 0x4000;
	size_t offset = 43;
	for (int blockno = 0; written < 0xc000 && offset < length; blockno++)
	{
		const uint8_t b = data[offset];
		const size_t start = offset;
		uint32_t count;
		bool compressed;
		uint8_t filler = 0;
		size_t source;
		// Long block: the first two bytes are the length, high byte first, and FF as the third
		// marks a fill. 10 00 FF 00 is 0x1000 zeros from four bytes.
		if (b <= 0xdf)
		{
			count = (uint32_t(b) << 8) | f.byte(offset + 1);
			compressed = f.byte(offset + 2) == 0xff;
			if (compressed)
			{
				filler = f.byte(offset + 3);
				source = offset + 4;
				offset += 4;
			}
			else
			{
				source = offset + 3;
				offset += 3 + count;
			}
			logerror("Block:%05d  Type:Long   Compr:%s  Offset:%04X  Len:%04X  ", blockno, compressed ? "Y" : "N",
			         unsigned(start), count);
		}
		else
		{
			// Short block: the low nibble plus one is the length. E3 is followed by 4 literal
			// bytes, while F7 AA stands for 8 bytes of AA.
			count = (b & 0x0f) + 1u;
			compressed = b >= 0xf0;
			if (compressed)
			{
				filler = f.byte(offset + 1);
				source = offset + 2;
				offset += 2;
			}
			else
			{
				source = offset + 1;
				offset += 1 + count;
			}
			logerror("Block:%05d  Type:Short  Compr:%s  Offset:%04X  Len:%04X  ", blockno, compressed ? "Y" : "N",
			         unsigned(start), count);
		}
		// Keeps the last block from wrapping past 0xFFFF into low memory. The offset has already
		// moved by the stored length.
		if (count > 0xc000 - written)
			count = 0xc000 - written;
		if (compressed)
		{
			logerror("Dest:%04X  Filler:%02X\n", dest, filler);
			for (uint32_t i = 0; i < count; i++)
				m.write(uint16_t(dest + i), filler);
		}
		else
		{
			logerror("Dest:%04X\n", dest);
			m.copy(f, source, dest, count);
		}
		dest = uint16_t(dest + count);
		written += count;
	}

	// PC is on the stack, so this waits until the RAM is unpacked.
	m.pop_pc("Fixed the stack at SP:%04X\n");
	m.border(f.byte(32));
	m.finish_48k();
	return 0;
}

/* ----- SNP ----- */

int spectrum_setup_snp(running_machine *machine, const uint8_t *data, size_t length)
{
	snap_machine m(machine);
	const snap_file f = { data, length };
	// The RAM comes first in this format, so the registers start at 0xC000.
	set_main(m, { f.word(0xc000), f.word(0xc004), f.word(0xc006), f.word(0xc008), f.word(0xc017), f.word(0xc019),
	              f.word(0xc01b), f.word(0xc01d), f.word(0xc00e), f.word(0xc010), f.byte(0xc015), f.byte(0xc016) });
	m.set(Z80_SP, f.word(0xc00c));
	m.set(Z80_PC, f.word(0xc00a));
	m.set(Z80_IM, f.byte(0xc014) & 3);
	const int iff = f.byte(0xc013) & 1;
	m.interrupts(iff, iff);
	m.ram_48k(f, 0);
	m.border(f.byte(0xc002));
	m.finish_48k();
	return 0;
}

/* ----- ZX ----- */

int spectrum_setup_zx(running_machine *machine, const uint8_t *data, size_t length)
{
	snap_machine m(machine);
	const snap_file f = { data, length };
	logerror("Skipping last 132 bytes of the 16K ROM dump at offset:0000\n");
	// A and F are stored apart, at 0xC131 and 0xC135, so AF is put together by hand; the other
	// pairs are high byte first.
	set_main(m, { uint16_t((f.byte(0xc131) << 8) | f.byte(0xc135)), f.word_be(0xc11a), f.word_be(0xc11e),
	              f.word_be(0xc122), uint16_t((f.byte(0xc12f) << 8) | f.byte(0xc133)), f.word_be(0xc11c),
	              f.word_be(0xc120), f.word_be(0xc124), f.word_be(0xc126), f.word_be(0xc128), f.byte(0xc12b),
	              f.byte(0xc12a) });
	m.set(Z80_SP, f.word_be(0xc13c));
	m.set(Z80_PC, f.word_be(0xc138));
	// The stored code is not the mode itself: 0 means IM 1, 1 means IM 2 and 0xFFFF means IM 0.
	// With another value the CPU keeps the mode it had.
	switch (f.word_be(0xc142))
	{
		case 0x0000: m.set(Z80_IM, 1); break;
		case 0x0001: m.set(Z80_IM, 2); break;
		case 0xffff: m.set(Z80_IM, 0); break;
		default: logerror("Invalid IM:%04X\n", f.word_be(0xc142)); break;
	}
	const int iff = f.byte(0xc112) & 1;
	m.interrupts(iff, iff);
	m.ram_48k(f, 132);
	m.border_from_bordcr();
	m.finish_48k();
	return 0;
}

/* ----- SIT ----- */

int spectrum_setup_sit(running_machine *machine, const uint8_t *data, size_t length)
{
	snap_machine m(machine);
	const snap_file f = { data, length };
	set_main(m, { f.word(6), f.word(0), f.word(2), f.word(4), f.word(24), f.word(18), f.word(20), f.word(22),
	              f.word(8), f.word(10), f.byte(16), f.byte(17) });
	m.set(Z80_SP, f.word(12));
	m.set(Z80_PC, f.word(14));
	m.set(Z80_IM, f.byte(26));
	// No interrupt state is read from this format; the program resumes with interrupts enabled.
	m.set(Z80_IFF1, 1);
	m.set(Z80_IFF2, 1);
	m.line_reset(false);
	logerror("Skipping the 16K ROM dump at offset:%04X\n", 28);
	// 28 header bytes and the 16,384 of the ROM dump come before the RAM.
	m.ram_48k(f, 16412);
	m.border(f.byte(27));
	m.finish_48k();
	return 0;
}

/* ----- SEM ----- */

int spectrum_setup_sem(running_machine *machine, const uint8_t *data, size_t length)
{
	snap_machine m(machine);
	const snap_file f = { data, length };
	// Six bytes and then the RAM come first, so the registers start at 6 + 0xC000.
	set_main(m, { f.word(0xc006), f.word(0xc008), f.word(0xc00a), f.word(0xc00c), f.word(0xc00e), f.word(0xc010),
	              f.word(0xc012), f.word(0xc014), f.word(0xc01a), f.word(0xc01c), f.byte(0xc020), f.byte(0xc01e) });
	m.set(Z80_SP, f.word(0xc018));
	m.set(Z80_PC, f.word(0xc016));
	m.set(Z80_IM, f.byte(0xc026));
	m.set(Z80_IFF1, f.byte(0xc022) & 1);
	m.set(Z80_IFF2, f.byte(0xc024) & 1);
	m.line_reset((f.byte(0xc024) & 1) == 0);
	m.ram_48k(f, 6);
	m.border_from_bordcr();
	m.finish_48k();
	return 0;
}

/* ----- PRG ----- */

int spectrum_setup_prg(running_machine *machine, const uint8_t *data, size_t length)
{
	snap_machine m(machine);
	const snap_file f = { data, length };
	if (f.byte(0) != 5)
		logerror("Wrong DISCiPLE/+D file type: %02X instead of 05\n", f.byte(0));
	// set_main is not used because AF and R are not in this header; they come off the stack
	// further down.
	m.set(Z80_BC, f.word(234));
	m.set(Z80_DE, f.word(232));
	m.set(Z80_HL, f.word(236));
	m.set(Z80_AF2, f.word(230));
	m.set(Z80_BC2, f.word(226));
	m.set(Z80_DE2, f.word(224));
	m.set(Z80_HL2, f.word(228));
	m.set(Z80_IX, f.word(222));
	m.set(Z80_IY, f.word(220));
	const uint8_t i = f.byte(239);
	m.set(Z80_I, i);
	// The mode is not stored, so it is derived from I: 0x3F or 0 gives IM 1, another value IM 2.
	m.set(Z80_IM, (i == 0x3f || i == 0) ? 1 : 2);
	m.set(Z80_SP, f.word(240));
	m.ram_48k(f, 256);

	// The RAM must be loaded by now. From SP upwards lie a byte with the interrupt state in bit 2,
	// then R, F, A and PC, six bytes in all, hence the limit 0xFFFA. With SP 0xFF40, PC is read at
	// 0xFF44 and SP becomes 0xFF46.
	const uint16_t sp = uint16_t(m.get(Z80_SP));
	if (sp >= 0x4000 && sp <= 0xfffa)
		logerror("Fetching registers IFF1/2, R, AF and PC from the stack at SP:%04X\n", sp);
	else
		logerror("Corrupted SP out of range:%04X", sp);
	const int iff = (m.read(sp) >> 2) & 1;
	m.interrupts(iff, iff);
	m.set(Z80_R, m.read(uint16_t(sp + 1)));
	m.set(Z80_AF, uint32_t(m.read(uint16_t(sp + 3)) << 8) | m.read(uint16_t(sp + 2)));
	m.set(Z80_PC, uint32_t(m.read(uint16_t(sp + 5)) << 8) | m.read(uint16_t(sp + 4)));
	m.set(Z80_SP, uint16_t(sp + 6));
	logerror("Fixing SP:%04X\n", uint16_t(sp + 6));
	m.border_from_bordcr();
	m.finish_48k();
	return 0;
}

/* ----- ACH ----- */

int spectrum_setup_ach(running_machine *machine, const uint8_t *data, size_t length)
{
	snap_machine m(machine);
	const snap_file f = { data, length };
	// The main registers' halves are four bytes apart, such as A at 0 and F at 4; those of the
	// alternate set are adjacent, high byte first.
	auto pair = [&](size_t high, size_t low) { return uint16_t((f.byte(high) << 8) | f.byte(low)); };
	logerror("Skipping the 16K ROM dump at offset:%04X\n", 256);
	set_main(m, { pair(0, 4), pair(8, 12), pair(16, 20), pair(24, 28), pair(236, 237), pair(240, 241),
	              pair(244, 245), pair(246, 247), f.word(248), f.word(252), f.byte(148), f.byte(190) });
	m.set(Z80_SP, f.word(40));
	m.set(Z80_PC, f.word(32));
	const int im = f.byte(164) & 3;
	// A stored 3 becomes IM 0 here, whereas the SNA and SNX loaders make it 2.
	m.set(Z80_IM, im == 3 ? 0 : im);
	const int iff = f.byte(191) != 0;
	m.interrupts(iff, iff);
	// 256 header bytes and the 16,384 of the ROM dump come before the RAM.
	m.ram_48k(f, 16640);
	m.border(f.byte(156));
	m.finish_48k();
	return 0;
}

/* ----- SP ----- */

int spectrum_setup_sp(running_machine *machine, const uint8_t *data, size_t length)
{
	snap_machine m(machine);
	const snap_file f = { data, length };
	// 38 header bytes with 48K or 16K of RAM. Other lengths are read as the short layout, which
	// implies 48K at 0x4000.
	const bool long_layout = length == 49190 || length == 16422;
	// offsets of the long layout; the short one has no 6-byte header
	auto at = [&](size_t offset) { return long_layout ? offset : offset - 6; };
	const uint16_t count = long_layout ? f.word(2) : 0xc000;
	const uint16_t address = long_layout ? f.word(4) : 0x4000;

	set_main(m, { f.word(at(12)), f.word(at(6)), f.word(at(8)), f.word(at(10)), f.word(at(24)), f.word(at(18)),
	              f.word(at(20)), f.word(at(22)), f.word(at(14)), f.word(at(16)), f.byte(at(26)), f.byte(at(27)) });
	m.set(Z80_SP, f.word(at(28)));
	m.set(Z80_PC, f.word(at(30)));
	const uint16_t status = f.word(at(36));
	// Bit 3 is tested first: a status of 0x0A gives IM 0 although bit 1 is set too.
	m.set(Z80_IM, (status & 0x08) ? 0 : (status & 0x02) ? 2 : 1);
	m.set(Z80_IFF1, status & 1);
	m.set(Z80_IFF2, (status >> 2) & 1);
	// This format stores the pending interrupt in a bit of its own, so it is not derived from
	// IFF1.
	m.line_reset((status & 0x10) != 0);
	m.state->flash_invert = (status >> 5) & 1;
	logerror("FLASH state: %s\n", (status & 0x20) ? "PAPER on INK" : "INK on PAPER");
	logerror("Loading %04X bytes of RAM at %04X\n", count, address);
	m.copy(f, at(38), address, count);
	m.border(f.byte(at(34)));
	m.finish_48k();
	return 0;
}

/* ----- quickloads ----- */

void spectrum_setup_raw(running_machine *machine, const uint8_t *data, size_t length)
{
	snap_machine m(machine);
	const snap_file f = { data, length };
	// A 9-byte header holds the length at 1 and the start address at 3; the data follows it.
	const uint16_t count = f.word(1);
	const uint16_t start = f.word(3);
	m.copy(f, 9, start, count);
	// Read after the copy, so a block that covers 0x5C48 brings its own border colour.
	m.border_from_bordcr();
	quickload_display_info("BYTES", start, count, 0, "N/A");
}

int spectrum_quickload_load(running_device *image, const char *file_type, int file_size)
{
	std::vector<uint8_t> buffer;
	if (!accepted_type(image, file_type) || !read_image(image, file_size, buffer))
		return 1;
	refusal_reason = nullptr;
	const size_t length = buffer.size();
	running_machine *machine = image->machine;

	if (str_cmp_nocase(file_type, "scr") == 0)
	{
		// 6,144 bytes are the pixels alone; 6,912 add the 768 colour attributes. The short form
		// leaves the attributes in memory as they are.
		if (length != 6144 && length != 6912)
		{
			return image_result(image, refuse("Invalid .SCR file size.\n"));
		}
		snap_machine m(machine);
		m.copy({ buffer.data(), length }, 0, 0x4000, length);
		quickload_display_info(length == 6912 ? "SCREEN$" : "SCREEN$ (Mono)", 0x4000, uint32_t(length), 0, "N/A");
	}
	else if (str_cmp_nocase(file_type, "raw") == 0)
	{
		// 9 header bytes and 49,152 of data; the start and count inside are taken from the header.
		if (length != 49161)
		{
			return image_result(image, refuse("Invalid .RAW file size.\n"));
		}
		spectrum_setup_raw(machine, buffer.data(), length);
	}
	return 0;
}
