// hostmem.cpp - process heap and executable memory on POSIX.
#include "osd/osdcore.h"

#include <cstdlib>
#include <sys/mman.h>

void *osd_heap_alloc(size_t size)
{
	return std::malloc(size);
}

void osd_heap_free(void *block)
{
	std::free(block);
}

// Executable blocks carry their mapped length in a header so that the free
// call needs only the pointer.
namespace {
constexpr size_t EXEC_HEADER = 64;
}

void *osd_exec_alloc(size_t size)
{
	size_t total = size + EXEC_HEADER;
	void *base = mmap(nullptr, total, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
	if (base == MAP_FAILED)
		return nullptr;
	*static_cast<size_t *>(base) = total;
	return static_cast<char *>(base) + EXEC_HEADER;
}

void osd_exec_free(void *block)
{
	if (block == nullptr)
		return;
	char *base = static_cast<char *>(block) - EXEC_HEADER;
	munmap(base, *reinterpret_cast<size_t *>(base));
}
