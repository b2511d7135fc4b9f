// psx.cpp - the Sony PlayStation in its Japanese, European, American and
// Asian records: the PSX CPU with 2 MB of RAM and a 512 KB BIOS, the machine
// core (interrupts, root counters, DMA), the MDEC, the serial ports with two
// digital pads, the GPU, the SPU, a register model of the CD-ROM controller
// and the executable quickload.
//
//   00000000-001FFFFF  RAM (mirrors at 80000000, 80600000, A0000000)
//   1F800000-1F8003FF  scratchpad
//   1F801040           serial ports     1F801070  interrupt controller
//   1F801080           DMA              1F801100  root counters
//   1F801800           CD-ROM           1F801810  GPU
//   1F801820           MDEC             1F801C00  SPU
//   1FC00000-1FC7FFFF  BIOS (mirrors at 9FC00000, BFC00000)
//
// A quickload file waits until the BIOS first fetches from 80030000, where
// a loaded program takes over; an invalid file leaves the BIOS running.
#include "drux/drivers/psx.h"

#include "drux/devices/chd_cd.h"
#include "drux/devices/snapquik.h"
#include "drux/image.h"
#include "drux/machine/psx.h"
#include "drux/machine/psxmdec.h"
#include "drux/machine/psxsio.h"
#include "drux/video/psx.h"
#include "emu/cpu/mips/psx.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/psx.h"
#include "emu/video.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

namespace {

// The fetch address at which a quickloaded program takes over. psx_quickload_load parks the file
// in psx_exe_pending and installs psx_exe_start_hook; the hook waits for a fetch from here, tries
// the loaders in turn and answers with the program's start address, or with this same address when
// they all refuse the file.
constexpr uint32_t EXE_ENTRY = 0x80030000;
// Room for an unpacked PSF program, as large as the 2 MB of RAM. The 2048-byte PS-X EXE header is
// unpacked into it too, which leaves at most 0x1ff800 bytes of text.
constexpr uint32_t PSF_EXE_LIMIT = 0x200000;

// Lane 2 writes gather parameters, a lane 1 write runs a command on them and may store a result,
// and a lane 0 write or the acknowledge sequence then opens that result for reading on lane 1.
struct psx_cd_state
{
	uint8_t param[8];
	// Next free slot in param, kept within 0-7 by psx_cd_w; a lane 0 write of any value sets it
	// back to 0.
	int param_index;
	uint8_t result[8];
	int result_length;
	// Next byte that lane 1 returns. cd_result rewinds it with each new result, and psx_cd_r stops
	// it at 8.
	int result_index;
	// Gates lane 1 reads. A command stores its result without raising this, so the program has to
	// open the result itself.
	int result_ready;
	// Progress of the acknowledge sequence: 1 after a 1 is written to lane 0, 2 after a 7 then
	// goes to lane 3. A 7 on lane 2 in state 2 completes it; any other lane 2 or lane 3 write
	// drops it back to 0, except the 7 that moves it from 1 to 2.
	int handshake;
	// What lane 3 reads back: a handled command sets 2 or 3, and the acknowledge clears it to 0.
	uint8_t result_state;
	uint8_t status;
	cdrom_file *cdrom;
};

// Extends the state that the shared PSX core works on, so one allocation serves both the core and
// this driver's CD-ROM registers.
struct psx_state : psx_core_state
{
	DRIVER_STATE_ALLOC(psx_state)

	psx_cd_state cd;
};

// The cast holds because the machine configuration allocates driver_data with psx_state::alloc; a
// machine built on another state type must not come through here.
psx_state *state_of(running_machine *machine) { return static_cast<psx_state *>(machine->driver_data); }

running_device *maincpu_of(running_machine *machine) { return psx_core(machine)->maincpu; }

uint32_t cpu_pc(running_device *cpu) { return uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC)); }

void set_register(running_device *cpu, int reg, uint32_t value) { cpu_write_register(cpu, CPUINFO_REGISTER + reg, value); }

// Assembles the word byte by byte, so p needs no alignment and the host's byte order does not
// matter, but four bytes must be readable. Widening before the shift keeps a top byte of 0x80 or
// more out of an int's sign bit.
uint32_t le32(const uint8_t *p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// RAM is little-endian words in host order.
void ram_copy(uint32_t address, const uint8_t *bytes, uint32_t length)
{
	for (uint32_t i = 0; i < length; i++)
	{
		// The remainder folds the mirrors onto RAM and wraps a copy that runs past the end:
		// 80010002 becomes 00010002 in 2 MB.
		const uint32_t at = (address + i) % psx_ram_size;
		// Replaces one byte of the word and keeps the other three. For RAM offset 00010002 that is
		// word 0x4000 with a shift of 16.
		psx_ram_base[at / 4] = (psx_ram_base[at / 4] & ~(0xffu << (8 * (at & 3)))) | uint32_t(bytes[i]) << (8 * (at & 3));
	}
}

/* ----- CD-ROM controller registers ----- */

void cd_stub(running_machine *machine, const char *name)
{
	psx_log(machine, 0, "CD Command: %s: Not yet implemented\n", name);
}

// Replaces the current result and restarts reading at its first byte. The length must not exceed
// the eight bytes of cd.result; the callers pass 1, 4 and 8.
void cd_result(psx_cd_state &cd, const uint8_t *bytes, int length)
{
	std::memcpy(cd.result, bytes, size_t(length));
	cd.result_length = length;
	cd.result_index = 0;
}

// Runs a command at once. The handled ones return from the switch; the rest leave the state
// untouched and are at most logged by name.
void cd_command(running_machine *machine, int command)
{
	// Indexed by command number. An empty string marks a command that the switch handles, so it is
	// not printed; a null entry is passed over in silence.
	static const char *const names[0x1f] = {
		"Sync",   "",       "Setloc",    "Play",    "Forward", "Backward", "ReadN",  "Standby",
		"Stop",   "Pause",  "",          "Mute",    "Demute",  "Setfilter", "Setmode", "Getparam",
		"GetlocL", "GetlocP", "GetTN",   "GetTD",   "SeekL",   "SeekP",    nullptr,  nullptr,
		nullptr,  "",       "ID",        "ReadS",   "Reset",   nullptr,    "ReadTOC"
	};
	psx_cd_state &cd = state_of(machine)->cd;
	switch (command)
	{
		// Sets the state without storing a result, so whatever result was there before stays in
		// place.
		case 0x01:
			cd.result_state = 2;
			return;
		case 0x0a: {
			static const uint8_t init[1] = { 2 };
			cd_result(cd, init, 1);
			cd.result_state = 2;
			psx_log(machine, 0, "CD Command: Init: Not fully implemented\n");
			return;
		}
		// Chooses the answer by the first parameter, which must therefore be written before the
		// command. The two texts are exactly eight characters long, so they fill cd.result and
		// their terminators are not copied.
		case 0x19: {
			static const uint8_t version[4] = { 0x98, 0x06, 0x10, 0xc3 };
			if (cd.param[0] == 0x20)
				cd_result(cd, version, 4);
			else if (cd.param[0] == 0x22)
				cd_result(cd, reinterpret_cast<const uint8_t *>("for Euro"), 8);
			else if (cd.param[0] == 0x23)
				cd_result(cd, reinterpret_cast<const uint8_t *>("CXD2940Q"), 8);
			cd.result_state = 3;
			return;
		}
	}
	// The bound comes first because names has 0x1f entries, 0x00 to 0x1e.
	if (command < 0x1f && names[command] != nullptr)
		cd_stub(machine, names[command]);
}

// Finds the lowest byte lane that the mask touches: 0xffff0000 gives 2, and an empty mask gives
// -1. A wider access is thus handled as an access to its lowest register alone.
int cd_lane(uint32_t mem_mask)
{
	for (int lane = 0; lane < 4; lane++)
		if (mem_mask & (0xffu << (8 * lane)))
			return lane;
	return -1;
}

/* ----- quickload ----- */

std::vector<uint8_t> psx_exe_pending;

// Maps a CPE register number, which is a byte offset into a register block, onto the CPU's
// registers. The loader uses it for every register chunk and for the entry address.
void psx_cpe_set_register(running_device *cpu, uint32_t number, uint32_t value)
{
	// Offsets 0 to 124 in steps of four are the general registers, so 116 is r29. An unaligned
	// number falls through to the error log below.
	if (number < 128 && number % 4 == 0)
	{
		logerror("psx_exe_load: r%-2d   %08x\n", int(number / 4), value);
		set_register(cpu, PSX_R0 + int(number / 4), value);
		return;
	}
	switch (number)
	{
		case 128: logerror("psx_exe_load: lo    %08x\n", value); set_register(cpu, PSX_LO, value); return;
		case 132: logerror("psx_exe_load: hi    %08x\n", value); set_register(cpu, PSX_HI, value); return;
		case 136: logerror("psx_exe_load: sr    %08x\n", value); set_register(cpu, PSX_CP0R0 + PSX_CP0_SR, value); return;
		case 140: logerror("psx_exe_load: cause %08x\n", value); set_register(cpu, PSX_CP0R0 + PSX_CP0_CAUSE, value); return;
		case 144: logerror("psx_exe_load: pc    %08x\n", value); set_register(cpu, PSX_PC, value); return;
		case 148: logerror("psx_exe_load: prid  %08x\n", value); set_register(cpu, PSX_CP0R0 + PSX_CP0_PRID, value); return;
	}
	// An unknown number is logged and skipped; it does not stop the load, as the remaining chunks
	// are still applied.
	logerror("psx_exe_load: invalid register %04x/%08x\n", number, value);
}

// Bytes of each CPE chunk type after its type byte (type 1 adds its data).
const uint32_t cpe_field_bytes[9] = { 0, 8, 4, 6, 4, 3, 5, 4, 1 };

// A CPE image: its chunks are checked against the file before any is
// applied, so an invalid file changes nothing.
bool psx_load_cpe(running_device *cpu, const uint8_t *bytes, uint32_t length)
{
	// Set once the end chunk, type 0, has been seen. Bytes after that chunk are not examined.
	bool ended = false;
	// Starts behind the four-byte magic. The position is 64 bits wide so that adding a data length
	// close to 2 GB cannot wrap past the checks. With 0x100 data bytes the first chunk takes 1 + 8
	// + 256 = 265 bytes, and the next type byte is at 269.
	for (uint64_t at = 4; at < length && !ended;)
	{
		const uint8_t type = bytes[at];
		// Proves that the fixed fields lie inside the file before the data length is read from
		// them, and keeps the type within cpe_field_bytes.
		if (type > 8 || at + 1 + cpe_field_bytes[type] > length)
			return false;
		uint64_t chunk = 1 + cpe_field_bytes[type];
		// The length counts as signed: zero or anything from 0x80000000 up means that no data
		// follows. The applying pass makes the same test, and the two must agree or they would
		// step through different chunks.
		if (type == 1 && int32_t(le32(bytes + at + 5)) > 0)
			chunk += le32(bytes + at + 5);
		if (at + chunk > length)
			return false;
		ended = type == 0;
		at += chunk;
	}
	// A file that runs out before an end chunk is refused, which is what lets the second pass run
	// without bounds checks.
	if (!ended)
		return false;

	// Applies the chunks in file order. The way out is the type 0 chunk that the first pass has
	// found.
	for (uint32_t at = 4;;)
	{
		const uint8_t type = bytes[at], *p = bytes + at + 1;
		// Moves past the fixed fields at once while p still points at them, so just the data chunk
		// has to advance further.
		at += 1 + cpe_field_bytes[type];
		switch (type)
		{
			case 0:
				return true;
			case 1: {
				const uint32_t address = le32(p), size = le32(p + 4);
				logerror("psx_exe_load: org   %08x\n", address);
				logerror("psx_exe_load: len   %08x\n", size);
				if (int32_t(size) > 0)
				{
					// The data starts behind the address and length, hence p + 8.
					ram_copy(address, p + 8, size);
					at += size;
				}
				break;
			}
			// The entry address goes in as register number 144, the program counter.
			case 2: psx_cpe_set_register(cpu, 144, le32(p)); break;
			// Types 3 to 6 share a 16-bit register number and differ in the width of the value: 4,
			// 2, 1 and 3 bytes. Narrow values are zero-extended; the three bytes 12 34 56 give
			// 00563412.
			case 3: psx_cpe_set_register(cpu, uint32_t(p[0] | p[1] << 8), le32(p + 2)); break;
			case 4: psx_cpe_set_register(cpu, uint32_t(p[0] | p[1] << 8), uint32_t(p[2] | p[3] << 8)); break;
			case 5: psx_cpe_set_register(cpu, uint32_t(p[0] | p[1] << 8), p[2]); break;
			case 6: psx_cpe_set_register(cpu, uint32_t(p[0] | p[1] << 8), uint32_t(p[2] | p[3] << 8 | p[4] << 16)); break;
			case 8: logerror("psx_exe_load: unit  %08x\n", p[0]); break;
		}
	}
}

// Unpacks a PSF program and passes it to psx_load_psexe. RAM and registers stay unchanged until
// that last step, so each failure on the way leaves the machine as it was.
bool psx_load_psf(running_device *cpu, const uint8_t *bytes, uint32_t length)
{
	// The caller has made sure of the 16 header bytes read here.
	const uint32_t reserved = le32(bytes + 4), size = le32(bytes + 8), crc = le32(bytes + 12);
	logerror("psx_exe_load: reserved_size %08x\n", reserved);
	logerror("psx_exe_load: exe_size      %08x\n", size);
	logerror("psx_exe_load: exe_crc       %08x\n", crc);
	// Summed in 64 bits: a reserved size of 0xfffffff0 with a program size of 0x10 would wrap to
	// 0x10 in 32 bits and pass.
	if (uint64_t(16) + reserved + size > length)
		return false;
	const uint8_t *program = bytes + 16 + reserved;
	// The checksum covers the compressed bytes as stored in the file, so it is tested before any
	// unpacking.
	if (uint32_t(crc32(0, program, size)) != crc)
	{
		logerror("psx_exe_load: psf invalid crc\n");
		return false;
	}
	std::vector<uint8_t> exe(PSF_EXE_LIMIT);
	// Goes in as the buffer's capacity and comes back as the unpacked size. A program that needs
	// more than the limit makes uncompress fail and is refused.
	uLongf exe_length = PSF_EXE_LIMIT;
	if (uncompress(exe.data(), &exe_length, program, size) != Z_OK)
	{
		logerror("psx_exe_load: psf uncompress failed\n");
		return false;
	}
	// Passes the unpacked size rather than the buffer size, so the text length in the inner header
	// is checked against bytes that were really produced.
	if (!psx_load_psexe(cpu, exe.data(), uint32_t(exe_length)))
	{
		logerror("psx_exe_load: psf load failed\n");
		return false;
	}
	return true;
}

// Called as instruction fetches move to new addresses. Anything but EXE_ENTRY is returned
// unchanged, so the BIOS runs on until it gets there.
offs_t psx_exe_start_hook(address_space *space, offs_t address, direct_access_data *)
{
	if (address != EXE_ENTRY)
		return address;
	// Removes the hook before loading, so one quickload is tried once, whether it succeeds or not.
	memory_set_direct_update_handler(space, nullptr);
	running_device *cpu = maincpu_of(space->machine);
	const uint8_t *bytes = psx_exe_pending.data();
	const uint32_t length = uint32_t(psx_exe_pending.size());
	// The formats are tried in turn until one succeeds. Each length test stands before its memcmp,
	// so an empty buffer, left when a later quickload failed, ends as an invalid file.
	bool loaded = psx_load_psexe(cpu, bytes, length);
	if (!loaded && length >= 4 && std::memcmp(bytes, "CPE\x01", 4) == 0 && length > 4)
		loaded = psx_load_cpe(cpu, bytes, length);
	if (!loaded && length >= 16 && std::memcmp(bytes, "PSF", 3) == 0)
		loaded = psx_load_psf(cpu, bytes, length);
	// Swapping with an empty vector gives the memory back, which clear() need not do. It has to
	// follow the loaders because bytes points into this buffer.
	std::vector<uint8_t>().swap(psx_exe_pending);
	// The loader has written the program counter, and returning it sends the current fetch to the
	// program instead of the BIOS code at EXE_ENTRY.
	if (loaded)
		return cpu_pc(cpu);
	logerror("psx_exe_load: invalid exe\n");
	return EXE_ENTRY;
}

// Reads the whole file and arms the start hook; RAM and CPU are not touched yet. Returns 0 on
// success and 1 on failure.
int psx_quickload_load(running_device *image, const char *, int file_size)
{
	// The previous file is dropped first, so a failed load does not leave an older program waiting
	// to start.
	std::vector<uint8_t>().swap(psx_exe_pending);
	if (file_size < 0)
		return 1;
	std::vector<uint8_t> bytes;
	try
	{
		// The size comes from the file, so a failed allocation is reported as an image error
		// instead of escaping as an exception.
		bytes.resize(static_cast<size_t>(file_size));
	}
	catch (const std::bad_alloc &)
	{
		logerror("psx_exe_load: out of memory\n");
		image_set_error(image, IMAGE_ERROR_OUTOFMEMORY, nullptr);
		return 1;
	}
	if (image_file_read(image, bytes.data(), uint32_t(file_size)) != uint32_t(file_size))
	{
		image_set_error(image, IMAGE_ERROR_UNSPECIFIED, "Unable to fully read from file");
		return 1;
	}
	// The buffer becomes pending after a complete read, and the hook is installed after that, so a
	// newly armed hook finds the whole file.
	psx_exe_pending.swap(bytes);
	memory_set_direct_update_handler(device_get_space(maincpu_of(image->machine), ADDRESS_SPACE_PROGRAM),
	                                 psx_exe_start_hook);
	return 0;
}

/* ----- machine ----- */

void psx_spu_irq(running_device *device, uint32_t bits) { psx_irq_set(device->machine, bits); }

// Passes the addresses of the RAM base and size, not their values: the address map fills in those
// two variables when the machine is set up.
const psx_spu_interface psx_spu_intf = { &psx_ram_base, &psx_ram_size, psx_spu_irq, psx_dma_set_read_handler,
	                                     psx_dma_set_write_handler };

void psx_machine_reset(running_machine *machine)
{
	// The disc handle is fetched again at each reset, so a disc changed since the last one is
	// picked up here. Without a CD-ROM device the handle is left alone.
	running_device *cdrom = machine_find_device(machine, "cdrom");
	if (cdrom != nullptr)
		state_of(machine)->cd.cdrom = cdrom_image_get_cdrom(cdrom);
	psx_common_reset(machine);
	psx_sio_set_handler(0, psx_pads_sio0);
}

} // namespace

// Serves the lowest selected lane and returns its byte in that lane's position. Lane 1 reads have
// side effects: each moves on through the result and may close it.
uint32_t psx_cd_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	running_machine *machine = space->machine;
	psx_cd_state &cd = state_of(machine)->cd;
	const uint32_t pc = cpu_pc(maincpu_of(machine));
	const int lane = cd_lane(mem_mask);
	if (lane < 0)
	{
		logerror("%08x cd_r( %08x, %08x ) unsupported transfer\n", pc, offset, mem_mask);
		return 0;
	}
	logerror("%08x cd%d read\n", pc, lane);
	switch (lane)
	{
		case 0:
			// Worked out afresh on each read: 0x2f while an open result has bytes, otherwise 0x0f.
			cd.status = (cd.result_ready && cd.result_length != 0) ? 0x20 : 0;
			return uint32_t(cd.status | 0x0f);
		case 1: {
			if (!cd.result_ready)
				return 0;
			// past the eight result bytes the port reads 0
			uint32_t value = 0;
			if (cd.result_length != 0 && cd.result_index < 8)
				value = cd.result[cd.result_index];
			// Stops at 8, the size of cd.result, so repeated reads cannot index past the array.
			if (cd.result_index < 8)
				cd.result_index++;
			// The read that takes the last byte closes the result. With four bytes the fourth read
			// moves the index to 4, and the port then reads 0.
			if (cd.result_index == cd.result_length)
				cd.result_ready = 0;
			return value << 8;
		}
		case 2:
			return 0;
		default:
			return uint32_t(cd.result_state) << 24;
	}
}

// Takes the byte of the lowest selected lane and ignores the others. A query runs like this: 0 to
// lane 0, parameter 0x20 to lane 2, command 0x19 to lane 1, then 1 to lane 0 to open the four-byte
// answer.
void psx_cd_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	running_machine *machine = space->machine;
	psx_cd_state &cd = state_of(machine)->cd;
	const uint32_t pc = cpu_pc(maincpu_of(machine));
	const int lane = cd_lane(mem_mask);
	if (lane < 0)
	{
		logerror("%08x cd_w( %08x, %08x, %08x ) unsupported transfer\n", pc, offset, data, mem_mask);
		return;
	}
	// Brings the lane's byte down: data 00200000 on lane 2 gives 0x20.
	const uint8_t v = uint8_t(data >> (8 * lane));
	logerror("%08x cd%d write %02x\n", pc, lane, v);
	switch (lane)
	{
		case 0:
			// Any write here restarts the parameter list, so the next lane 2 byte lands in
			// param[0], where cd_command looks.
			cd.param_index = 0;
			if (v == 0)
				cd.result_ready = 0;
			else if (v & 1)
			{
				cd.result_ready = 1;
				if (v == 1)
					cd.handshake = 1;
			}
			break;
		case 1:
			// Larger values are not run as commands, yet the interrupt below is raised for them
			// too. It follows the command, so the new result and state are in place by then.
			if (v <= 0x1e)
				cd_command(machine, v);
			psx_irq_set(machine, 0x0004);
			break;
		case 2:
			// The same 7 is an ordinary parameter unless a 1 on lane 0 and a 7 on lane 3 came
			// before it.
			if (v == 7 && cd.handshake == 2)
			{
				cd.param_index = 0;
				cd.result_ready = 1;
				cd.status = cd.result_length != 0 ? 0x20 : 0;
				cd.handshake = 0;
				cd.result_state = 0;
			}
			else
			{
				cd.handshake = 0;
				cd.param[cd.param_index] = v;
				// The index stops at 7, so the eighth parameter and those after it all land in
				// param[7] and cannot run past the array.
				if (cd.param_index < 7)
					cd.param_index++;
			}
			break;
		default:
			cd.handshake = (v == 7 && cd.handshake == 1) ? 2 : 0;
			break;
	}
}

// Checks everything before it writes anything. It serves plain executables and the program
// unpacked from a PSF alike.
bool psx_load_psexe(running_device *cpu, const uint8_t *bytes, uint32_t length)
{
	// The header takes 2048 bytes, so this test also covers the field reads below.
	if (length < 2048 || std::memcmp(bytes, "PS-X EXE", 8) != 0)
		return false;
	const uint32_t pc = le32(bytes + 16), gp = le32(bytes + 20), text = le32(bytes + 24), text_length = le32(bytes + 28);
	const uint32_t stack = le32(bytes + 48), stack_size = le32(bytes + 52);
	// the text must lie inside the file
	if (uint64_t(2048) + text_length > length)
		return false;
	logerror("psx_exe_load: pc    %08x\n", pc);
	logerror("psx_exe_load: org   %08x\n", text);
	logerror("psx_exe_load: len   %08x\n", text_length);
	logerror("psx_exe_load: sp    %08x\n", stack);
	logerror("psx_exe_load: len   %08x\n", stack_size);
	ram_copy(text, bytes + 2048, text_length);
	set_register(cpu, PSX_PC, pc);
	set_register(cpu, PSX_R0 + 28, gp);
	// A sum of zero means that the file names no stack, and r29 and r30 keep the values the BIOS
	// gave them. Otherwise both start at base plus size: 801fff00 with size 0xf0 gives 801ffff0.
	if (stack + stack_size != 0)
	{
		set_register(cpu, PSX_R0 + 29, stack + stack_size);
		set_register(cpu, PSX_R0 + 30, stack + stack_size);
	}
	return true;
}

/* ----- address map ----- */

// clang-format off
static ADDRESS_MAP_START(psx_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x001fffff) AM_RAM AM_SHARE("share1") AM_BASE(&psx_ram_base) AM_SIZE(&psx_ram_size)
	AM_RANGE(0x1f800000, 0x1f8003ff) AM_RAM
	AM_RANGE(0x1f801000, 0x1f801007) AM_WRITENOP
	AM_RANGE(0x1f801008, 0x1f80100b) AM_RAM
	AM_RANGE(0x1f80100c, 0x1f80102f) AM_WRITENOP
	AM_RANGE(0x1f801010, 0x1f801013) AM_READNOP
	AM_RANGE(0x1f801014, 0x1f801017) AM_DEVREAD("psxspu", psx_spu_delay_r)
	AM_RANGE(0x1f801040, 0x1f80105f) AM_READWRITE(psx_sio_r, psx_sio_w)
	AM_RANGE(0x1f801060, 0x1f80106f) AM_WRITENOP
	AM_RANGE(0x1f801070, 0x1f801077) AM_READWRITE(psx_irq_r, psx_irq_w)
	AM_RANGE(0x1f801080, 0x1f8010ff) AM_READWRITE(psx_dma_r, psx_dma_w)
	AM_RANGE(0x1f801100, 0x1f80113f) AM_READWRITE(psx_counter_r, psx_counter_w)
	AM_RANGE(0x1f801800, 0x1f801803) AM_READWRITE(psx_cd_r, psx_cd_w)
	AM_RANGE(0x1f801810, 0x1f801817) AM_READWRITE(psx_gpu_r, psx_gpu_w)
	AM_RANGE(0x1f801820, 0x1f801827) AM_READWRITE(psx_mdec_r, psx_mdec_w)
	AM_RANGE(0x1f801c00, 0x1f801dff) AM_DEVREADWRITE("psxspu", psx_spu_r, psx_spu_w)
	AM_RANGE(0x1f802020, 0x1f802033) AM_RAM
	AM_RANGE(0x1f802040, 0x1f802043) AM_WRITENOP
	AM_RANGE(0x1fc00000, 0x1fc7ffff) AM_ROM AM_SHARE("share2") AM_REGION("user1", 0)
	AM_RANGE(0x80000000, 0x801fffff) AM_RAM AM_SHARE("share1")
	AM_RANGE(0x80600000, 0x807fffff) AM_RAM AM_SHARE("share1")
	AM_RANGE(0x9fc00000, 0x9fc7ffff) AM_ROM AM_SHARE("share2")
	AM_RANGE(0xa0000000, 0xa01fffff) AM_RAM AM_SHARE("share1")
	AM_RANGE(0xbfc00000, 0xbfc7ffff) AM_ROM AM_SHARE("share2")
	AM_RANGE(0xfffe0130, 0xfffe0133) AM_WRITENOP
ADDRESS_MAP_END

/* ----- input ports: the two digital pads, active low ----- */

#define PSX_PAD(in_dirs, in_buttons, player, p) \
	PORT_START(in_dirs) \
	PORT_BIT(0x80, 0x80, JOYSTICK_LEFT) PORT_PLAYER(player) \
	PORT_BIT(0x40, 0x40, JOYSTICK_DOWN) PORT_PLAYER(player) \
	PORT_BIT(0x20, 0x20, JOYSTICK_RIGHT) PORT_PLAYER(player) \
	PORT_BIT(0x10, 0x10, JOYSTICK_UP) PORT_PLAYER(player) \
	PORT_BIT(0x08, 0x08, START) PORT_PLAYER(player) \
	PORT_BIT(0x06, 0x06, UNUSED) \
	PORT_BIT(0x01, 0x01, SELECT) PORT_PLAYER(player) \
	PORT_START(in_buttons) \
	PORT_BIT(0x80, 0x80, BUTTON1) PORT_PLAYER(player) PORT_NAME(p " Square") \
	PORT_BIT(0x40, 0x40, BUTTON2) PORT_PLAYER(player) PORT_NAME(p " Cross") \
	PORT_BIT(0x20, 0x20, BUTTON3) PORT_PLAYER(player) PORT_NAME(p " Circle") \
	PORT_BIT(0x10, 0x10, BUTTON4) PORT_PLAYER(player) PORT_NAME(p " Triangle") \
	PORT_BIT(0x08, 0x08, BUTTON5) PORT_PLAYER(player) PORT_NAME(p " R1") \
	PORT_BIT(0x04, 0x04, BUTTON6) PORT_PLAYER(player) PORT_NAME(p " L1") \
	PORT_BIT(0x02, 0x02, BUTTON7) PORT_PLAYER(player) PORT_NAME(p " R2") \
	PORT_BIT(0x01, 0x01, BUTTON8) PORT_PLAYER(player) PORT_NAME(p " L2")

INPUT_PORTS_START(psx)
	PSX_PAD("IN0", "IN1", 1, "P1")
	PSX_PAD("IN2", "IN3", 2, "P2")
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(psxntsc_machine_config)
	MCONFIG_DRIVER_DATA(psx_state::alloc)

	MCONFIG_CPU_ADD("maincpu", psx_get_info, 67737600)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, psx_map)
	MCONFIG_CPU_VBLANK_INT("screen", psx_gpu_vblank)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(1024, 512)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_PALETTE_LENGTH(65536)
	MCONFIG_PALETTE_INIT(psx_gpu_palette_init)
	MCONFIG_VIDEO_START(psx_gpu_start_type2)
	MCONFIG_VIDEO_UPDATE(psx_gpu_video_update)

	MCONFIG_MACHINE_RESET(psx_machine_reset)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("psxspu", SOUND_PSXSPU, 0)
	MCONFIG_SOUND_CONFIG(psx_spu_intf)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 1.00)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 1.00)

	MCONFIG_QUICKLOAD_ADD("quickload", psx_quickload_load, "cpe,exe,psf,psx", 0)
	// an executable's 2 KB header; a CPE's magic and end chunk; a PSF's header
	MCONFIG_SNAPQUIK_MIN_LENGTHS("cpe=5,exe=2048,psf=16")
	MCONFIG_CDROM_ADD("cdrom")
MCONFIG_END

MCONFIG_START(psxpal_machine_config)
	MCONFIG_INCLUDE(psxntsc_machine_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 511)
MCONFIG_END

/* ----- BIOS sets ----- */

#define PSX_BIOS(n, name, description, file, crc, sha1) \
	ROM_SYSTEM_BIOS(n, name, description) \
	ROMX_LOAD(file, 0x000000, 0x080000, CRC(crc) SHA1(sha1), ROM_BIOS(n + 1))

ROM_START(psj)
	ROM_REGION32_LE(0x080000, "user1", 0)
	PSX_BIOS(0, "1.0J", "SCPH-1000/DTL-H1000", "ps-10j.bin", 3b601fc8, 343883a7b555646da8cee54aadd2795b6e7dd070)
	PSX_BIOS(1, "1.1J", "SCPH-3000/DTL-H1000H (Version 1.1 01/22/95)", "ps-11j.bin", 3539def6, b06f4a861f74270be819aa2a07db8d0563a7cc4e)
	PSX_BIOS(2, "2.1J", "SCPH-3500 (Version 2.1 07/17/95 J)", "ps-21j.bin", bc190209, e38466a4ba8005fba7e9e3c7b9efeba7205bee3f)
	PSX_BIOS(3, "2.2J", "SCPH-5000/DTL-H1200 (Version 2.2 12/04/95 J)", "ps-22j.bin", 24fc7e17, ffa7f9a7fb19d773a0c3985a541c8e5623d2c30d)
	PSX_BIOS(4, "2.2D", "DTL-H1100 (Version 2.2 03/06/96 D)", "ps-22d.bin", decb22f5, 73107d468fc7cb1d2c5b18b269715dd889ecef06)
	PSX_BIOS(5, "3.0J", "SCPH-5500 (Version 3.0 09/09/96 J)", "ps-30j.bin", ff3eeb8c, b05def971d8ec59f346f2d9ac21fb742e3eb6917)
	PSX_BIOS(6, "4.0J", "SCPH-7000/SCPH-9000 (Version 4.0 08/18/97 J)", "ps-40j.bin", ec541cd0, 77b10118d21ac7ffa9b35f9c4fd814da240eb3e9)
	PSX_BIOS(7, "4.3J", "SCPH-100 (Version 4.3 03/11/00 J)", "psone-43j.bin", f2af798b, 339a48f4fcf63e10b5b867b8c93cfd40945faf6c)
ROM_END

ROM_START(pse)
	ROM_REGION32_LE(0x080000, "user1", 0)
	PSX_BIOS(0, "2.0E", "DTL-H1002/SCPH-1002 (Version 2.0 05/10/95 E)", "ps-20e.bin", 9bb87c4b, 20b98f3d80f11cbf5a7bfd0779b0e63760ecc62c)
	PSX_BIOS(1, "2.1E", "SCPH-1002/DTL-H1102 (Version 2.1 07/17/95 E)", "ps-21e.bin", 86c30531, 76cf6b1b2a7c571a6ad07f2bac0db6cd8f71e2cc)
	PSX_BIOS(2, "2.2E", "SCPH-1002/DTL-H1202/DTL-H3002 (Version 2.2 12/04/95 E)", "ps-22e.bin", 1e26792f, b6a11579caef3875504fcf3831b8e3922746df2c)
	PSX_BIOS(3, "3.0E", "SCPH-5502/SCPH-5552 (Version 3.0 01/06/97 E)", "ps-30e.bin", d786f0b9, f6bc2d1f5eb6593de7d089c425ac681d6fffd3f0)
	PSX_BIOS(4, "4.1E", "SCPH-7002/SCPH-7502/SCPH-9002 (Version 4.1 12/16/97 E)", "ps-41e.bin", 318178bf, 8d5de56a79954f29e9006929ba3fed9b6a418c1d)
	PSX_BIOS(5, "4.4E", "SCPH-102 (Version 4.4 03/24/00 E)", "psone-44e.bin", 0bad7ea9, beb0ac693c0dc26daf5665b3314db81480fa5c7c)
	PSX_BIOS(6, "4.5E", "SCPH-102 (Version 4.5 05/25/00 E)", "psone-45e.bin", 76b880e5, dbc7339e5d85827c095764fc077b41f78fd2ecae)
ROM_END

ROM_START(psu)
	ROM_REGION32_LE(0x080000, "user1", 0)
	PSX_BIOS(0, "2.0A", "DTL-H1001 (Version 2.0 05/07/95 A)", "ps-20a.bin", 55847d8c, 649895efd79d14790eabb362e94eb0622093dfb9)
	PSX_BIOS(1, "2.1A", "DTL-H1101 (Version 2.1 07/17/95 A)", "ps-21a.bin", aff00f2f, ca7af30b50d9756cbd764640126c454cff658479)
	PSX_BIOS(2, "2.2A", "SCPH-1001/DTL-H1201/DTL-H3001 (Version 2.2 12/04/95 A)", "ps-22a.bin", 37157331, 10155d8d6e6e832d6ea66db9bc098321fb5e8ebf)
	PSX_BIOS(3, "3.0A", "SCPH-5501/SCPH-7003 (Version 3.0 11/18/96 A)", "ps-30a.bin", 8d8cb7e4, 0555c6fae8906f3f09baf5988f00e55f88e9f30b)
	PSX_BIOS(4, "4.1A", "SCPH-7001/SCPH-7501/SCPH-7503/SCPH-9001 (Version 4.1 12/16/97 A)", "ps-41a.bin", 502224b6, 14df4f6c1e367ce097c11deae21566b4fe5647a9)
	PSX_BIOS(5, "4.5A", "SCPH-101 (Version 4.5 05/25/00 A)", "psone-45a.bin", 171bdcec, dcffe16bd90a723499ad46c641424981338d8378)
ROM_END

ROM_START(psa)
	ROM_REGION32_LE(0x080000, "user1", 0)
	PSX_BIOS(0, "3.0A", "SCPH-5501/SCPH-7003 (Version 3.0 11/18/96 A)", "ps-30a.bin", 8d8cb7e4, 0555c6fae8906f3f09baf5988f00e55f88e9f30b)
	PSX_BIOS(1, "4.1A", "SCPH-7001/SCPH-7501/SCPH-7503/SCPH-9001 (Version 4.1 12/16/97 A)", "ps-41a.bin", 502224b6, 14df4f6c1e367ce097c11deae21566b4fe5647a9)
ROM_END

/* ----- system records ----- */

#define PSX_RECORD(name, parent, description, year, config) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/psx.cpp", parent, #name, description, year, \
		                                "Sony Computer Entertainment Inc.", config##_machine_config, \
		                                INPUT_PORTS_NAME(psx), psx_common_init, ROM_NAME(name), "0", \
		                                GAME_IMPERFECT_GRAPHICS | GAME_IMPERFECT_SOUND };

PSX_RECORD(psj, "0", "Sony PlayStation (Japan)", "1994", psxntsc)
PSX_RECORD(pse, "psj", "Sony PlayStation (Europe)", "1995", psxpal)
PSX_RECORD(psu, "psj", "Sony PlayStation (USA)", "1995", psxntsc)
PSX_RECORD(psa, "psj", "Sony PlayStation (Asia-Pacific)", "1995", psxntsc)
