// amstrad_sna.cpp - CPC snapshot loading.
#include "drux/formats/amstrad_sna.h"

#include "drux/drivers/amstrad.h"
#include "drux/image.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/sound/ay8910.h"
#include "emu/video/mc6845.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

// Restores a saved CPC by writing its header into the CPU registers and the chips' own write
// handlers, then copying the RAM dump. amstrad_sna_load reads the file into memory and reports a
// refusal on the image; amstrad_sna_apply does the rest. Its size and signature tests come before
// the first write, so a refused file leaves the machine as it was. The gate array, CRTC and sound
// chip are filled by selecting each entry in turn, so their saved selection is put back after the
// loop that moved it.
int amstrad_sna_apply(running_machine *machine, const uint8_t *d, size_t length)
{
	if (length < 8)
	{
		logerror("SNA: the file of %u bytes is shorter than its signature\n", unsigned(length));
		return 1;
	}
	if (std::memcmp(d, "MV - SNA", 8) != 0)
	{
		logerror("SNA: not a CPC snapshot (no \"MV - SNA\" signature)\n");
		return 1;
	}
	if (length < SNA_HEADER_SIZE)
	{
		logerror("SNA: the file ends inside its %u-byte header (%u bytes)\n", unsigned(SNA_HEADER_SIZE),
		         unsigned(length));
		return 1;
	}
	const auto word = [d](int at) { return uint32_t(d[at] | d[at + 1] << 8); };
	// a dump cut short is refused before anything of the machine changes
	const size_t dump = word(0x6b) == 128 ? 0x20000 : 0x10000;
	const size_t stored = length - SNA_HEADER_SIZE;
	if (stored < dump)
	{
		logerror("SNA: the file holds %u of the dump's %u bytes\n", unsigned(stored), unsigned(dump));
		return 1;
	}
	amstrad_state *st = amstrad_get_state(machine);
	running_device *cpu = st->maincpu;
	const auto reg = [cpu](int index, uint32_t value) { cpu_write_register(cpu, CPUINFO_REGISTER + index, value); };

	reg(Z80_AF, word(0x11));
	reg(Z80_BC, word(0x13));
	reg(Z80_DE, word(0x15));
	reg(Z80_HL, word(0x17));
	reg(Z80_R, d[0x19]);
	reg(Z80_I, d[0x1a]);
	reg(Z80_IFF1, d[0x1b] & 1);
	reg(Z80_IFF2, d[0x1c] & 1);
	reg(Z80_IX, word(0x1d));
	reg(Z80_IY, word(0x1f));
	reg(Z80_SP, word(0x21));
	reg(REG_GENSP, word(0x21));
	reg(Z80_PC, word(0x23));
	reg(Z80_IM, d[0x25]);
	reg(Z80_AF2, word(0x26));
	reg(Z80_BC2, word(0x28));
	reg(Z80_DE2, word(0x2a));
	reg(Z80_HL2, word(0x2c));

	// The top two bits pick the gate array's function: 00 selects a pen, 01 sets its colour. For
	// pen 3 with colour byte 0x14 the writes are 0x03 and 0x54. Pen 16 is the border.
	for (int pen = 0; pen <= 16; pen++)
	{
		amstrad_gate_array_w(machine, uint8_t(pen));
		amstrad_gate_array_w(machine, uint8_t((d[0x2f + pen] & 0x1f) | 0x40));
	}
	amstrad_gate_array_w(machine, d[0x2e] & 0x1f);
	amstrad_gate_array_w(machine, uint8_t((d[0x40] & 0x3f) | 0x80));

	st->ram_config = uint8_t(d[0x41] | 0xc0);
	amstrad_apply_ram_config(machine);
	amstrad_rethink_memory(machine);

	for (int r = 0; r < 18; r++)
	{
		mc6845_address_w(st->crtc, 0, uint8_t(r));
		mc6845_register_w(st->crtc, 0, d[0x43 + r]);
	}
	mc6845_address_w(st->crtc, 0, d[0x42]);

	st->upper_rom = d[0x55];

	// The control word goes first, because setting the 8255's mode clears its output latches and
	// would wipe ports written earlier.
	i8255a_w(st->ppi, 3, d[0x59]);
	i8255a_w(st->ppi, 0, d[0x56]);
	i8255a_w(st->ppi, 1, d[0x57]);
	i8255a_w(st->ppi, 2, d[0x58]);

	for (int r = 0; r < 16; r++)
	{
		ay8910_address_w(st->ay, 0, uint8_t(r));
		ay8910_data_w(st->ay, 0, d[0x5b + r]);
	}
	ay8910_address_w(st->ay, 0, d[0x5a]);
	st->psg_reg = d[0x5a];

	size_t copy = dump;
	// The copy is limited to the RAM the machine has, so a 128 KB dump on a 64 KB machine loads
	// its first half.
	if (copy > st->ram_size)
	{
		logerror("SNA: the %u KB dump is larger than the %u KB of RAM; only %u KB loaded\n", unsigned(dump >> 10),
		         unsigned(st->ram_size >> 10), unsigned(st->ram_size >> 10));
		copy = st->ram_size;
	}
	std::memcpy(st->ram, d + SNA_HEADER_SIZE, copy);
	amstrad_rethink_memory(machine);
	return 0;
}

int amstrad_sna_load(running_device *image, const char *, int file_size)
{
	std::vector<uint8_t> file;
	const auto refused = [image](const char *why) {
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, why);
		return 1;
	};
	if (file_size < 8)
	{
		logerror("SNA: the file of %d bytes is shorter than its signature\n", file_size);
		return refused("not a CPC snapshot");
	}
	try
	{
		file.resize(size_t(file_size));
	}
	catch (const std::bad_alloc &)
	{
		return refused("out of memory");
	}
	image_file_seek(image, 0, SEEK_SET);
	const uint32_t got = image_file_read(image, file.data(), uint32_t(file.size()));
	// The count actually read is passed on, not file_size, so a short read is judged as a file of
	// that length.
	if (amstrad_sna_apply(image->machine, file.data(), got) != 0)
		return refused("not a CPC snapshot this system can load");
	return 0;
}
