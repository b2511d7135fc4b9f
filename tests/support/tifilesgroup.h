// tifilesgroup.h - a TI-85 group file of two reals, written by libtifiles,
// for the tests of the TI-85 link. Include after <tifiles.h>.
#pragma once

#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// The group file of the reals A and B (ten bytes each), as written.
inline std::string tifiles_group(temp_dir &dir, const std::vector<uint8_t> &a, const std::vector<uint8_t> &b)
{
	tifiles_library_init();
	FileContent *c = tifiles_content_create_regular(CALC_TI85);
	const std::vector<uint8_t> *reals[2] = { &a, &b };
	for (int i = 0; i < 2; i++)
	{
		VarEntry *ve = tifiles_ve_create_alloc_data(10);
		std::strcpy(ve->name, i == 0 ? "A" : "B");
		ve->type = 0x00;
		ve->size = 10;
		std::memcpy(ve->data, reals[i]->data(), 10);
		tifiles_content_add_entry(c, ve);
	}
	const std::string path = dir.path() + "/two.85g";
	const int err = tifiles_file_write_regular(path.c_str(), c, nullptr);
	tifiles_content_delete_regular(c);
	tifiles_library_exit();
	EXPECT_EQ(err, 0);
	return dir.read("two.85g");
}
