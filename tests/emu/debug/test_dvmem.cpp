// test_dvmem.cpp - the memory view: layouts, the byte offset of an address
// expression, word-addressed spaces, regions, keys and editing, and a full
// 4 GiB space.
#include "viewtest.h"

#include "emu/debug/dvmem.h"
#include "emu/machine.h"

using namespace viewtest;

namespace {

// The test CPU with a program space of the given address width and shift.
template<int AddressBits, int Shift, int DataBits>
void space_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_ADDRBUS_WIDTH_0: info->i = AddressBits; return;
		case DEVICE_INFO_ADDRBUS_SHIFT_0: info->i = Shift; return;
		case DEVICE_INFO_DATABUS_WIDTH_0: info->i = DataBits; return;
	}
	testcpu_get_info(device, running, state, info);
}

const cpu_test_core wide_core = { space_get_info<32, 0, 8>, 1000000, 16, 8, 0, nullptr, 0, {}, ASM_Z80 };
const cpu_test_core word_core = { space_get_info<16, -1, 16>, 1000000, 16, 16, 0, nullptr, 0, {}, ASM_Z80 };

class dvmem_test : public view_fixture
{
protected:
	// A memory view of the program space with "ROW" text at 0 and 0x10.
	debug_view *memory_view(int cols, int rows)
	{
		start_views({}, debugtest::z80_core);
		const char text[] = "Hello, views!";
		for (int i = 0; text[i] != 0; i++)
			poke(uint32_t(i), uint8_t(text[i]));
		for (int i = 0; i < 16; i++)
			poke(uint32_t(0x10 + i), uint8_t(i * 17));
		debug_view *view = create(DVT_MEMORY, cols, rows);
		EXPECT_NE(nullptr, view);
		return view;
	}
};

TEST_F(dvmem_test, ByteLayoutOfA64KSpace)
{
	debug_view *view = memory_view(78, 3);
	int32_t cols, rows;
	debug_view_flush_update(view, &cols, &rows);
	EXPECT_EQ(78, cols);
	EXPECT_EQ(4096, rows);
	EXPECT_EQ(1, mem_view_chunk_size(view));
	EXPECT_EQ(16, mem_view_row_chunks(view));
	EXPECT_EQ(std::string(dynstr_text(&mem_view_sources(view)->name)),
	          std::string("CPU '") + dynstr_text(&cpu->tag) + "' (Z80) program memory");
	EXPECT_GOLDEN("mem_bytes.txt", dump(view));

	mem_view_set_mirrored(view, true);
	EXPECT_GOLDEN("mem_bytes_reversed.txt", dump(view));
}

TEST_F(dvmem_test, ChunkSizesAndTheCharacterColumn)
{
	debug_view *view = memory_view(60, 2);
	mem_view_set_chunk_size(view, 4);
	mem_view_set_text_column(view, false);
	int32_t cols, rows;
	debug_view_flush_update(view, &cols, &rows);
	EXPECT_EQ(4, mem_view_row_chunks(view));
	EXPECT_EQ(10 + 50, cols);
	EXPECT_GOLDEN("mem_dwords.txt", dump(view));
}

TEST_F(dvmem_test, ExpressionSetsTheByteOffsetOfRows)
{
	debug_view *view = memory_view(78, 2);
	mem_view_set_address_expr(view, "1003");
	int32_t col, row;
	debug_view_scroll_position(view, &col, &row);
	EXPECT_EQ(0x100, row);
	EXPECT_EQ("    1003", row_text(view, 0).substr(1, 8));
	EXPECT_EQ("    1013", row_text(view, 1).substr(1, 8));
	debug_view_cursor_at(view, &col, &row);
	EXPECT_EQ(0x100, row);
	EXPECT_EQ(11, col);   // the most significant digit of the first chunk
	EXPECT_STREQ("1003", mem_view_address_expr(view));

	mem_view_set_address_expr(view, "1003+");   // does not parse: the old value holds
	debug_view_scroll_position(view, &col, &row);
	EXPECT_EQ(0x100, row);
}

TEST_F(dvmem_test, LastAddressAloneOnItsRowIsShown)
{
	// Rows start at 0x000F: the last one holds 0xFFFF alone.
	debug_view *view = memory_view(78, 3);
	debug_view_show_cursor(view, true);
	mem_view_set_address_expr(view, "f");
	int32_t cols, rows;
	debug_view_flush_update(view, &cols, &rows);
	EXPECT_EQ(4096, rows);
	debug_view_send_key(view, DCH_CTRLEND);
	int32_t col, row, left, top;
	debug_view_cursor_at(view, &col, &row);
	EXPECT_EQ(4095, row);
	EXPECT_EQ(12, col);   // the least significant digit of the row's first chunk
	debug_view_scroll_position(view, &left, &top);
	EXPECT_EQ("    FFFF", row_text(view, row - top).substr(1, 8));
}

TEST_F(dvmem_test, WordAddressedSpaceUsesWordChunks)
{
	start_views({}, word_core);
	debug_view *view = create(DVT_MEMORY, 60, 2);
	mem_view_set_chunk_size(view, 1);
	EXPECT_EQ(2, mem_view_chunk_size(view));
	EXPECT_EQ(8, mem_view_row_chunks(view));
	EXPECT_EQ("    0008", row_text(view, 1).substr(1, 8));   // addresses in words
}

TEST_F(dvmem_test, KeysMoveTheCursorDigitByDigit)
{
	debug_view *view = memory_view(78, 5);
	debug_view_show_cursor(view, true);
	int32_t col, row;
	struct step
	{
		int     key;
		int32_t col, row;
	};
	const step steps[] = {
		{ DCH_RIGHT, 12, 0 },     // second digit of 0000
		{ DCH_RIGHT, 14, 0 },     // first digit of 0001
		{ DCH_LEFT, 12, 0 },
		{ DCH_LEFT, 11, 0 },
		{ DCH_LEFT, 11, 0 },      // at the first address: stays
		{ DCH_DOWN, 11, 1 },
		{ DCH_CTRLRIGHT, 14, 1 },
		{ DCH_END, 57, 1 },       // least significant digit of the row's last byte
		{ DCH_HOME, 11, 1 },
		{ DCH_PDOWN, 11, 4 },     // visible rows - 2 = 3 rows
		{ DCH_PUP, 11, 1 },
		{ DCH_PUP, 11, 0 },       // only one row left above
		{ DCH_CTRLEND, 57, 4095 },
		{ DCH_RIGHT, 57, 4095 },  // at the maximum address: stays
		{ DCH_CTRLHOME, 11, 0 },
		{ 'x', 11, 0 },
	};
	for (const step &s : steps)
	{
		debug_view_send_key(view, s.key);
		debug_view_cursor_at(view, &col, &row);
		EXPECT_EQ(s.col, col) << "key " << s.key;
		EXPECT_EQ(s.row, row) << "key " << s.key;
	}
	EXPECT_EQ(DCA_SELECTED, attrib_at(view, 11, 0));
}

TEST_F(dvmem_test, PageDownWithTwoVisibleRowsDoesNothing)
{
	debug_view *view = memory_view(78, 2);
	debug_view_send_key(view, DCH_PDOWN);
	int32_t col, row;
	debug_view_cursor_at(view, &col, &row);
	EXPECT_EQ(0, row);
}

TEST_F(dvmem_test, TypedDigitsWriteThroughTheDebuggersPoke)
{
	debug_view *view = memory_view(78, 3);
	debug_view_move_cursor(view, 14, 0);   // the byte at 0001
	debug_view_send_key(view, '7');
	debug_view_send_key(view, 'A');
	EXPECT_EQ(0x7a, peek(1));
	int32_t col, row;
	debug_view_cursor_at(view, &col, &row);
	EXPECT_EQ(17, col);   // moved on to the byte at 0002
	EXPECT_EQ("7A", row_text(view, 0).substr(14, 2));

	// on the last digit of the maximum address the cursor stays
	debug_view_send_key(view, DCH_CTRLEND);
	debug_view_send_key(view, 'c');
	EXPECT_EQ(0x0c, peek(0xffff) & 0x0f);
	debug_view_cursor_at(view, &col, &row);
	EXPECT_EQ(57, col);
	EXPECT_EQ(4095, row);

	// 2-byte chunks of a little-endian space: the cursor keeps its byte
	debug_view_send_key(view, DCH_CTRLHOME);
	debug_view_send_key(view, DCH_CTRLRIGHT);   // byte 0001, high digit
	mem_view_set_chunk_size(view, 2);
	debug_view_cursor_at(view, &col, &row);
	EXPECT_EQ(12, col);   // high byte of the word at 0000: digits 12 and 8
	debug_view_send_key(view, '5');
	EXPECT_EQ(0x5a, peek(1));
}

TEST_F(dvmem_test, BigEndianRegionOfWordsReadsThroughTheXor)
{
	start_views();
	machine->voxa_data->phase = MACHINE_PHASE_INIT;
	region_info *region = memory_region_alloc(machine, "words", 4, (1u << 8) | 0x400);
	machine->voxa_data->phase = MACHINE_PHASE_RUNNING;
	const uint8_t bytes[] = { 0x11, 0x22, 0x33, 0x44 };
	std::memcpy(region->base, bytes, sizeof(bytes));
	debug_view *view = create(DVT_MEMORY, 60, 1);
	int index = -1;
	for (const memory_subview_item *item = mem_view_sources(view); item != nullptr; item = item->next)
		if (std::string(dynstr_text(&item->name)) == "Region 'words'")
			index = item->index;
	ASSERT_GE(index, 0);
	mem_view_choose_source(view, index);
	EXPECT_EQ(index, mem_view_source_index(view));
	EXPECT_EQ(2, mem_view_chunk_size(view));
	uint64_t value;
	ASSERT_TRUE(mem_view_read_chunk(view, 2, 0, &value));
	EXPECT_EQ(0x2211u, value);   // logical byte 0 is stored at 1
	EXPECT_FALSE(mem_view_read_chunk(view, 1, 4, &value));
	EXPECT_EQ("2211  4433  ****  ****", row_text(view, 0).substr(12, 22));
	mem_view_write_chunk(view, 2, 2, 0xabcd);
	EXPECT_EQ(0xab, region->base[3]);
	EXPECT_EQ(0xcd, region->base[2]);
}

TEST_F(dvmem_test, FourGigabyteSpaceHasAllItsRows)
{
	start_views({}, wide_core);
	debug_view *view = create(DVT_MEMORY, 78, 4);
	int32_t cols, rows;
	debug_view_flush_update(view, &cols, &rows);
	EXPECT_EQ(0x10000000, rows);
	debug_view_send_key(view, DCH_CTRLEND);
	int32_t col, row;
	debug_view_cursor_at(view, &col, &row);
	EXPECT_EQ(0x0fffffff, row);
	debug_view_scroll_position(view, &col, &row);
	EXPECT_EQ(0x0fffffff - 2, row);
	EXPECT_EQ("FFFFFFF0", row_text(view, 2).substr(1, 8));
	EXPECT_EQ(std::string(78, ' '), row_text(view, 3));   // past the last row

	// rows that start 7 bytes into each 16 still end at the top of the space
	mem_view_set_address_expr(view, "fffffff7");
	debug_view_scroll_position(view, &col, &row);
	EXPECT_EQ(0x0fffffff, row);
	EXPECT_EQ("FFFFFFF7", row_text(view, 0).substr(1, 8));
	debug_view_scroll_to(view, 0, row - 1);
	EXPECT_EQ("FFFFFFE7", row_text(view, 0).substr(1, 8));
	EXPECT_EQ("FFFFFFF7", row_text(view, 1).substr(1, 8));
}

} // namespace
