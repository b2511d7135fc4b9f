// pc_hdc.cpp - the PC/XT fixed-disk adapter.
#include "drux/machine/pc_hdc.h"

#include "drux/devices/harddriv.h"
#include "drux/image.h"
#include "emu/machine.h"
#include "emu/machine/i8237.h"
#include "emu/timer.h"
#include "lib/util/harddisk.h"

#include <cstdio>
#include <cstring>

namespace {

// Runs fixed-disk commands for two controllers. data_w gathers the command bytes in a buffer and
// arms a timer, whose callback pc_hdc_command decodes them, moves sectors through pc_hdc_dma_r or
// pc_hdc_dma_w and leaves the result bytes in the same buffer for data_r. Status, completion,
// sense and timer belong to a controller, but the buffer, its counters, the control byte and the
// transfer state are shared, so the code serves one command at a time. Positions and drive
// characteristics are kept per drive and outlast a command.
constexpr int BUFFER_BYTES = 0x8800;
constexpr int SECTOR_BYTES = 512;

constexpr uint8_t CSB_ERROR = 0x02;
// When set in the sense, pc_hdc_command appends the three position bytes to an error result.
constexpr uint8_t SENSE_POSITION = 0x80;
constexpr uint8_t SENSE_NOT_READY = 0x04;

// Indexed by 2 x controller + drive. The first row comes from the last command that carried a
// position, and transfers move it on. The second row is set by command 0x0c; sector addressing
// takes its geometry from the image instead.
struct hdc_slot
{
	int cylinder, head, sector, sector_count, control;
	int cylinders, rwc, wp, heads, ecc;
};

// The sense stays until the next command runs, so command 0x03 can report it.
struct hdc_controller
{
	uint8_t    status, csb, sense, dip;
	emu_timer *timer;
};

struct hdc_state
{
	uint8_t         buffer[BUFFER_BYTES];
	int             ptr;          // next byte of the buffer
	int             count;        // command bytes still expected, or result bytes left
	bool            collecting;   // count is of command bytes
	int             fill;         // result bytes placed
	uint8_t         control;
	pc_hdc_irq_func irq;
	running_device *dma;
	int             drv, slot;
	uint8_t         sector_buffer[SECTOR_BYTES];
	int             sector_ptr, sector_left;   // read side: bytes left; write side: bytes until full
	int             transfer;                  // bytes of the command still to move
	hdc_controller  ctrl[2];
	hdc_slot        slots[4];
};

hdc_state hdc;

int irq_line(int n)
{
	return (hdc.ctrl[n].dip & 0x40) ? 5 : 2;
}

void set_irq(running_machine *machine, int n, int state)
{
	if (hdc.irq != nullptr)
		hdc.irq(machine, irq_line(n), state);
}

// The enable bit is tested at this moment alone: an interrupt suppressed here is not raised later
// when bit 1 gets set.
void raise_irq(running_machine *machine, int n)
{
	if (hdc.control & 0x02)
		set_irq(machine, n, 1);
}

void set_dreq(int state)
{
	if (hdc.dma != nullptr)
		i8237_dreq3_w(hdc.dma, state);
}

// Bytes beyond the buffer are dropped, so fill, and the count start_result takes from it, stay
// within the buffer.
void place(uint8_t data)
{
	if (hdc.fill < BUFFER_BYTES)
		hdc.buffer[hdc.fill++] = data;
}

// The result phase: the bytes placed are read from the buffer start.
void start_result(int n)
{
	hdc.ptr = 0;
	hdc.count = hdc.fill;
	hdc.collecting = false;
	hdc.ctrl[n].status |= 0x37;
}

harddisk_file *slot_file(running_machine *machine, int slot)
{
	return pc_hdc_file(machine, slot);
}

// Image sector of a track position, or -1 when it lies outside the image
// or the image cannot be served.
int64_t image_sector(harddisk_file *file, int cylinder, int head, int sector)
{
	const harddisk_info *info = harddisk_get_info(file);
	const chd_header *header = chd_get_header(harddisk_get_chd(file));
	if (info == nullptr || header == nullptr || info->sectorbytes != SECTOR_BYTES || info->heads == 0 ||
	    info->sectors == 0)
		return -1;
	// With 4 heads and 17 sectors, cylinder 2, head 1, sector 3 gives (2 x 4 + 1) x 17 + 3 = 156.
	// The product is formed in 64 bits, and the bound below applies to this index, not to head or
	// sector separately.
	const int64_t index = (int64_t(cylinder) * info->heads + head) * info->sectors + sector;
	if (index >= int64_t(header->logicalbytes / SECTOR_BYTES))
		return -1;
	return index;
}

// One sector on: the next head after the track's last, the next cylinder
// after the last head.
void advance(hdc_slot &s, const harddisk_info *info)
{
	// The caller has already incremented the sector, so equality means the track is finished: with
	// 17 sectors, 16 becomes 17 and wraps to 0 on the next head.
	if (uint32_t(s.sector) >= info->sectors)
	{
		s.sector = 0;
		s.head++;
		if (uint32_t(s.head) >= info->heads)
		{
			s.head = 0;
			s.cylinder++;
		}
	}
}

// Whether every sector of a transfer of count sectors from the slot's
// position lies inside the image.
bool transfer_fits(harddisk_file *file, const hdc_slot &start, int count)
{
	const harddisk_info *info = harddisk_get_info(file);
	// A copy is walked, so a refused transfer leaves the slot's position as the command gave it. A
	// count of 0 fits.
	hdc_slot s = start;
	for (int i = 0; i < count; i++)
	{
		if (image_sector(file, s.cylinder, s.head, s.sector) < 0)
			return false;
		s.sector++;
		advance(s, info);
	}
	return true;
}

// Packs the position as in command bytes 1 to 3, with cylinder bits 8 and 9 on top of the sector
// byte. Drive 0, head 1, cylinder 0x2a5, sector 5 gives 01 85 a5.
void append_position(int d, const hdc_slot &s)
{
	place(uint8_t((d << 5) | s.head));
	place(uint8_t(((s.cylinder >> 2) & 0xc0) | s.sector));
	place(uint8_t(s.cylinder & 0xff));
}

// Bits are ORed in, so the drive bit of the completion byte and the position bit of the sense
// survive.
void no_disk(int n)
{
	hdc.ctrl[n].csb |= CSB_ERROR;
	hdc.ctrl[n].sense |= SENSE_NOT_READY;
}

// Checks a transfer of the slot's sector count: a disk, a port-mode
// transfer of at most room bytes, every sector inside the image. On a
// refusal the error completion and sense are set and false returned.
bool start_transfer(running_machine *machine, int n, int room)
{
	harddisk_file *file = slot_file(machine, hdc.slot);
	const hdc_slot &s = hdc.slots[hdc.slot];
	hdc_controller &c = hdc.ctrl[n];
	if (file == nullptr)
	{
		no_disk(n);
		return false;
	}
	// DMA goes through the sector buffer and needs no room here. The 0x8800 bytes hold 68 sectors:
	// a port-mode write may use all 68, a read 67, because its completion byte must fit too.
	if (!(hdc.control & 0x01) && s.sector_count * SECTOR_BYTES > room)
	{
		c.csb |= CSB_ERROR;
		return false;
	}
	if (!transfer_fits(file, s, s.sector_count))
	{
		c.csb |= CSB_ERROR;
		c.sense |= SENSE_NOT_READY;
		return false;
	}
	hdc.transfer = s.sector_count * SECTOR_BYTES;
	return true;
}

void read_command(running_machine *machine, int n)
{
	// the completion byte follows the data in the buffer
	if (!start_transfer(machine, n, BUFFER_BYTES - 1))
		return;
	// Zero makes the first pc_hdc_dma_r load a sector. That load already subtracts 512 from
	// transfer, so the port-mode loop also tests sector_left; otherwise it would stop before
	// draining the last sector.
	hdc.sector_left = 0;
	if (hdc.control & 0x01)
		set_dreq(1);
	else
		while (hdc.transfer > 0 || hdc.sector_left > 0)
			place(pc_hdc_dma_r(machine));
}

void write_command(running_machine *machine, int n)
{
	if (!start_transfer(machine, n, BUFFER_BYTES))
		return;
	const bool dma = (hdc.control & 0x01) != 0;
	// The write side counts down to a full sector, and transfer falls when that sector is
	// complete. One sector therefore takes 512 loop passes in port mode, and the room check keeps
	// the index inside the buffer.
	hdc.sector_left = SECTOR_BYTES;
	hdc.sector_ptr = 0;
	if (dma)
		set_dreq(1);
	else
		for (int i = 0; hdc.transfer > 0; i++)
			pc_hdc_dma_w(machine, hdc.buffer[i]);
}

// Commands outside this list leave the slot's position alone, which lets 0x03 report where the
// previous command stood.
bool carries_position(uint8_t c)
{
	switch (c)
	{
	case 0x01: case 0x04: case 0x05: case 0x06: case 0x07: case 0x08: case 0x0a: case 0x0b: case 0x0c:
	case 0xe3: case 0xe5: case 0xe6:
		return true;
	default:
		return false;
	}
}

// The length includes the command code itself; 0 marks a code that data_w refuses.
int command_length(uint8_t c)
{
	switch (c)
	{
	case 0x0c:
		return 14;
	case 0x00: case 0x01: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07: case 0x08: case 0x0a:
	case 0x0b: case 0x0d: case 0x0e: case 0x0f: case 0xe0: case 0xe3: case 0xe4: case 0xe5: case 0xe6:
		return 6;
	default:
		return 0;
	}
}

void data_w(running_machine *machine, int n, uint8_t data)
{
	hdc_controller &c = hdc.ctrl[n];
	if (hdc.collecting && hdc.count > 0)
	{
		hdc.buffer[hdc.ptr++] = data;
		c.status |= 0x01;
		// The last byte ends collection, so a further byte before the timer fires is taken as a
		// new command code and cancels this one.
		if (--hdc.count == 0)
		{
			hdc.collecting = false;
			c.status &= ~(0x01 | 0x04 | 0x10);
			c.status |= 0x02;
			timer_arm_once(c.timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000), n);
		}
		return;
	}

	// a command code; whatever the last command left is dropped
	timer_set_enabled(c.timer, 0);
	c.status &= ~0x03;
	hdc.ptr = 0;
	hdc.fill = 0;
	const int length = command_length(data);
	if (length == 0)
	{
		// An unknown code is answered at once, without the timer: its completion byte is the whole
		// result.
		c.csb |= 0x22;
		c.status |= 0x02;
		hdc.count = 0;
		raise_irq(machine, n);
		place(c.csb);
		start_result(n);
		return;
	}
	c.status |= 0x10;
	hdc.collecting = true;
	hdc.count = length;
	// Calls itself once to store the code as buffer byte 0; collecting is now set, so the first
	// branch takes it.
	data_w(machine, n, data);
}

uint8_t data_r(int n)
{
	hdc_controller &c = hdc.ctrl[n];
	// While collecting, count refers to command bytes, so nothing may be read out yet.
	if (hdc.collecting || hdc.count <= 0)
		return 0xff;
	const uint8_t data = hdc.buffer[hdc.ptr++];
	c.status &= ~0x20;
	if (--hdc.count == 0)
	{
		// After the last byte the status is back at 5, the value a reset gives: start_result's
		// 0x37 loses 0x02, 0x10 and 0x20 and keeps 0x01 and 0x04.
		c.status &= ~(0x02 | 0x08 | 0x10 | 0x20);
		c.status |= 0x04;
	}
	return data;
}

void reset_w(int n)
{
	hdc_controller &c = hdc.ctrl[n];
	timer_set_enabled(c.timer, 0);
	c.status = 5;
	c.csb = 0;
	hdc_slot &s = hdc.slots[2 * n];
	s.head = s.cylinder = s.sector = 0;
	// The buffer and its counters are shared, so a reset of one controller also discards what the
	// other had in them.
	std::memset(hdc.buffer, 0, sizeof(hdc.buffer));
	hdc.count = 0;
	hdc.fill = 0;
	hdc.collecting = false;
	hdc.ptr = 0;
}

uint8_t hdc_r(running_machine *, int n, offs_t offset)
{
	switch (offset)
	{
	case 0: return data_r(n);
	case 1: return hdc.ctrl[n].status;
	case 2: return hdc.ctrl[n].dip;
	default: return 0xff;
	}
}

void hdc_w(running_machine *machine, int n, offs_t offset, uint8_t data)
{
	switch (offset)
	{
	case 0: data_w(machine, n, data); break;
	case 1: reset_w(n); break;
	case 2:
		hdc.ctrl[n].status |= 0x08;
		hdc.ctrl[n].status &= ~0x20;
		break;
	case 3:
		// One control byte serves both controllers. Clearing bit 1 also lowers this controller's
		// interrupt line.
		hdc.control = data;
		if (!(data & 0x02))
			set_irq(machine, n, 0);
		break;
	default: break;
	}
}

template <typename T>
T lanes_r(address_space *space, offs_t offset, T mem_mask, uint8_t (*r)(address_space *, offs_t))
{
	// Unselected lanes must be skipped, not just masked off, because reading register 0 consumes a
	// result byte. Any set bit in a lane's mask selects the whole byte.
	T data = 0;
	for (unsigned lane = 0; lane < sizeof(T); lane++)
		if ((mem_mask >> (8 * lane)) & 0xff)
			data |= T(r(space, offset * sizeof(T) + lane)) << (8 * lane);
	return data;
}

template <typename T>
void lanes_w(address_space *space, offs_t offset, T data, T mem_mask, void (*w)(address_space *, offs_t, uint8_t))
{
	// Lanes go out lowest first, so a 16-bit write at offset 0 reaches the data register before
	// the reset register.
	for (unsigned lane = 0; lane < sizeof(T); lane++)
		if ((mem_mask >> (8 * lane)) & 0xff)
			w(space, offset * sizeof(T) + lane, uint8_t(data >> (8 * lane)));
}

} // namespace

void pc_hdc_init(running_machine *machine, pc_hdc_irq_func irq)
{
	// This also clears the DMA device, so pc_hdc_set_dma8237 has to be called after pc_hdc_init.
	hdc = hdc_state{};
	hdc.irq = irq;
	for (int n = 0; n < 2; n++)
	{
		hdc.ctrl[n].dip = 0xff;
		hdc.ctrl[n].timer = timer_alloc(machine, pc_hdc_command, nullptr, __FILE__, __LINE__, "pc_hdc_command");
	}
	for (hdc_slot &s : hdc.slots)
	{
		// These defaults hold until command 0x0c replaces them; command 0x0d returns the 11.
		s.cylinders = 612;
		s.rwc = 613;
		s.wp = 613;
		s.heads = 4;
		s.ecc = 11;
	}
}

void pc_hdc_set_dma8237(running_device *device)
{
	hdc.dma = device;
}

harddisk_file *pc_hdc_file(running_machine *machine, int slot)
{
	if (slot < 0 || slot > 3)
		return nullptr;
	char tag[16];
	std::snprintf(tag, sizeof(tag), "harddisk%d", slot + 1);
	running_device *image = machine_find_device(machine, tag);
	if (image == nullptr || !image_is_mounted(image))
		return nullptr;
	return hd_get_hard_disk_file(image);
}

void pc_hdc_command(running_machine *machine, void *, int32_t param)
{
	const int n = param & 1;
	hdc_controller &c = hdc.ctrl[n];
	// Points at the shared buffer, where result bytes will overwrite the command, so parameters
	// must be read before anything is placed.
	const uint8_t *b = hdc.buffer;
	const uint8_t cmd = b[0];
	hdc.drv = (b[1] >> 5) & 1;
	c.csb = hdc.drv ? 0x20 : 0x00;
	// Saved before the clear because command 0x03 reports the sense of the command before it.
	const uint8_t previous_sense = c.sense;
	c.sense = 0;
	hdc.ptr = 0;
	hdc.fill = 0;
	hdc.slot = 2 * n + hdc.drv;
	hdc_slot &s = hdc.slots[hdc.slot];
	harddisk_file *file = slot_file(machine, hdc.slot);

	if (carries_position(cmd))
	{
		s.head = b[1] & 0x1f;
		s.sector = b[2] & 0x3f;
		// The top two bits of byte 2 are cylinder bits 8 and 9: bytes 85 a5 give sector 5 and
		// cylinder 0x200 + 0xa5 = 0x2a5.
		s.cylinder = ((b[2] & 0xc0) << 2) | b[3];
		s.sector_count = b[4];
		s.control = b[5];
		c.sense = SENSE_POSITION;
	}

	bool sense_appended = false;
	switch (cmd)
	{
	case 0x00:
		if (file == nullptr)
			no_disk(n);
		break;
	case 0x03:
		// Gives four sense bytes, this one and the position, ahead of the completion byte.
		place(previous_sense & 0xc4);
		append_position(hdc.drv, s);
		break;
	case 0x04: case 0x05: case 0x06: case 0x07: case 0x0b: case 0xe3:
		if (file == nullptr)
			no_disk(n);
		sense_appended = true;
		break;
	// Read errors append no sense bytes; the host can fetch them with command 0x03.
	case 0x08: case 0xe5:
		read_command(machine, n);
		break;
	case 0x0a: case 0xe6:
		write_command(machine, n);
		sense_appended = true;
		break;
	case 0x0c:
		// Ten-bit values arrive high byte first: 02 64 gives 0x264, which is 612 cylinders.
		s.cylinders = ((b[6] & 3) << 8) | b[7];
		s.heads = b[8] & 0x1f;
		s.rwc = ((b[9] & 3) << 8) | b[10];
		s.wp = ((b[11] & 3) << 8) | b[12];
		s.ecc = b[13];
		break;
	case 0x0d:
		place(uint8_t(s.ecc));
		break;
	default:
		break;
	}

	raise_irq(machine, n);
	place(c.csb);
	// For these commands the sense follows the completion byte, and only on an error.
	if (sense_appended && (c.csb & CSB_ERROR))
	{
		place(c.sense);
		if (c.sense & SENSE_POSITION)
			append_position(hdc.drv, s);
	}
	start_result(n);
}

uint8_t pc_hdc_dma_r(running_machine *machine)
{
	harddisk_file *file = slot_file(machine, hdc.slot);
	if (file == nullptr)
		return 0;
	hdc_slot &s = hdc.slots[hdc.slot];
	if (hdc.sector_left <= 0)
	{
		const int64_t index = image_sector(file, s.cylinder, s.head, s.sector);
		// A sector that cannot be read is delivered as zeros, so the byte count of the transfer
		// stays right.
		if (index < 0 || !harddisk_read_sector(file, uint32_t(index), hdc.sector_buffer))
			std::memset(hdc.sector_buffer, 0, sizeof(hdc.sector_buffer));
		hdc.transfer -= SECTOR_BYTES;
		// The sector moves on at load time, but the head and cylinder wrap waits until the last
		// byte is taken.
		s.sector++;
		hdc.sector_ptr = 0;
		hdc.sector_left = SECTOR_BYTES;
	}
	const uint8_t data = hdc.sector_buffer[hdc.sector_ptr++];
	if (--hdc.sector_left == 0)
		advance(s, harddisk_get_info(file));
	// The request stays up while this sector has bytes or more sectors remain. For a single sector
	// it is still 1 after byte 511 and drops with byte 512.
	if (hdc.control & 0x01)
		set_dreq(hdc.sector_left != 0 || hdc.transfer > 0);
	return data;
}

void pc_hdc_dma_w(running_machine *machine, uint8_t data)
{
	harddisk_file *file = slot_file(machine, hdc.slot);
	if (file == nullptr)
		return;
	hdc_slot &s = hdc.slots[hdc.slot];
	// Covers a counter that no command has set up: collection starts with an empty sector.
	if (hdc.sector_left <= 0 || hdc.sector_left > SECTOR_BYTES)
	{
		hdc.sector_left = SECTOR_BYTES;
		hdc.sector_ptr = 0;
	}
	hdc.sector_buffer[hdc.sector_ptr++] = data;
	if (--hdc.sector_left == 0)
	{
		// The image is touched once per full sector, at the position before it is advanced.
		const int64_t index = image_sector(file, s.cylinder, s.head, s.sector);
		if (index >= 0)
			harddisk_write_sector(file, uint32_t(index), hdc.sector_buffer);
		hdc.transfer -= SECTOR_BYTES;
		hdc.sector_left = SECTOR_BYTES;
		hdc.sector_ptr = 0;
		s.sector++;
		advance(s, harddisk_get_info(file));
	}
	if (hdc.control & 0x01)
		set_dreq(1);
}

uint8_t pc_HDC1_r(address_space *space, offs_t offset) { return hdc_r(space->machine, 0, offset); }
void pc_HDC1_w(address_space *space, offs_t offset, uint8_t data) { hdc_w(space->machine, 0, offset, data); }
uint8_t pc_HDC2_r(address_space *space, offs_t offset) { return hdc_r(space->machine, 1, offset); }
void pc_HDC2_w(address_space *space, offs_t offset, uint8_t data) { hdc_w(space->machine, 1, offset, data); }

// Generates a read and write pair that splits wide accesses into the byte handlers given as r8 and
// w8.
#define PC_HDC_LANES(name, type, r8, w8) \
	type name##_r(address_space *space, offs_t offset, type mem_mask) \
	{ \
		return lanes_r<type>(space, offset, mem_mask, r8); \
	} \
	void name##_w(address_space *space, offs_t offset, type data, type mem_mask) \
	{ \
		lanes_w<type>(space, offset, data, mem_mask, w8); \
	}

PC_HDC_LANES(pc16le_HDC1, uint16_t, pc_HDC1_r, pc_HDC1_w)
PC_HDC_LANES(pc16le_HDC2, uint16_t, pc_HDC2_r, pc_HDC2_w)
PC_HDC_LANES(pc32le_HDC1, uint32_t, pc_HDC1_r, pc_HDC1_w)
PC_HDC_LANES(pc32le_HDC2, uint32_t, pc_HDC2_r, pc_HDC2_w)
