// dvmem.h - the memory view: a hex dump of an address space, a memory region
// or a save-state array, with an address column, chunks of 1, 2, 4 or 8
// bytes and an optional character column. The cursor stands on one
// hexadecimal digit; typing a digit writes it to memory.
//
// Addresses inside the view are 64-bit byte offsets, so that a 4 GiB space
// has its full count of rows.
#pragma once

#include "emu/memory.h"
#include "lib/util/dynstr.h"

#include <cstdint>

struct debug_view;

struct memory_subview_item
{
	memory_subview_item *next;
	int32_t              index;
	dynstr               name;
	address_space *      space;        // device spaces; else null
	uint8_t *            base;         // regions and save-state arrays
	uint32_t             length;
	uint32_t             offsetxor;
	uint8_t              endianness;   // 0 little, 1 big
	uint8_t              prefsize;     // chunk size when chosen
};

bool mem_view_create(debug_view *view);
void mem_view_destroy(debug_view *view);
void mem_view_redraw(debug_view *view);
void mem_view_on_notify(debug_view *view, int code);
void mem_view_on_key(debug_view *view, int key);

const memory_subview_item *mem_view_sources(debug_view *view);
void mem_view_choose_source(debug_view *view, int index);
int mem_view_source_index(debug_view *view);
void mem_view_set_address_expr(debug_view *view, const char *text);
const char *mem_view_address_expr(debug_view *view);
void mem_view_set_chunk_size(debug_view *view, int bytes);
int mem_view_chunk_size(debug_view *view);
void mem_view_set_row_chunks(debug_view *view, int count);
int mem_view_row_chunks(debug_view *view);
void mem_view_set_mirrored(debug_view *view, bool reverse);
bool mem_view_mirrored(debug_view *view);
void mem_view_set_text_column(debug_view *view, bool shown);
bool mem_view_text_column(debug_view *view);
void mem_view_set_untranslated(debug_view *view, bool physical);
bool mem_view_untranslated(debug_view *view);

// False (and all ones) where nothing is mapped.
bool mem_view_read_chunk(debug_view *view, int size, uint64_t offset, uint64_t *value);
void mem_view_write_chunk(debug_view *view, int size, uint64_t offset, uint64_t value);
