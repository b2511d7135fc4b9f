// fuzz_comments.cpp - a libFuzzer target of the comment-file loader.
//
// Any bytes are read as a comment file into a machine of two test CPUs
// ("maincpu" and "sub"). Besides the sanitizers' findings it traps when a
// CPU's comments are out of address order, more than the group holds, or
// hold a text the file cannot carry (too long, a control character, white
// space at an end), and when writing the comments and reading the file back
// does not give the same comments again.
//
// Built by tools/ci-fuzz-comments.sh with clang's -fsanitize=fuzzer.
#include "emu/debug/debugcomm.h"
#include "emu/debug/debugcpu.h"
#include "emu/devintrf.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "lib/util/corefile.h"
#include "lib/util/options.h"
#include "lib/util/xmlfile.h"
#include "tempdir.h"
#include "testcpu.h"
#include "testmachine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

MCONFIG_START(fuzz_config)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 1000000)
	MCONFIG_CPU_ADD("sub", testcpu_get_info, 1000000)
MCONFIG_END

const option_entry fuzz_options[] = {
	{ "comment_directory", "comments", 0, "" },
	{ nullptr, nullptr, 0, nullptr }
};

void check(bool condition)
{
	if (!condition)
		__builtin_trap();
}

// One machine for the whole run, its comment file in a scratch directory.
struct fuzz_machine
{
	temp_dir       dir{ "drux_fuzz_comments" };
	scoped_options options{ fuzz_options };
	test_machine   tm{ fuzz_config };
	running_device *cpus[2] = {};

	fuzz_machine()
	{
		check(dir.ok());
		options.set("comment_directory", dir.path());
		// a file of this system from the start, so that every save writes
		check(dir.write(std::string(tm->basename) + ".cmt",
		                std::string("<voxacommentfile version=\"1\"><system name=\"") + tm->gamedrv->name +
		                    "\"/></voxacommentfile>"));
		tm.start();
		running_machine *machine = tm.get();
		machine->debug_flags = DEBUG_FLAG_ENABLED;
		machine->voxa_data->phase = MACHINE_PHASE_INIT;
		debug_cpu_setup(machine);
		debug_comments_setup(machine);
		cpus[0] = tm.device("maincpu");
		cpus[1] = tm.device("sub");
		check(cpus[0] != nullptr && cpus[1] != nullptr);
	}
};

using comment_list = std::vector<std::tuple<uint32_t, uint32_t, uint32_t, std::string>>;

comment_list comments_of(running_device *cpu)
{
	const _debug_cpu_comment_group *group = debug_cpu_get_data(cpu)->comments;
	check(group->comment_count >= 0 && group->comment_count <= DEBUG_COMMENT_MAX_NUM);
	comment_list all;
	for (int i = 0; i < group->comment_count; i++)
	{
		const _debug_comment *c = group->entries[i];
		check(c != nullptr && c->is_valid);
		check(i == 0 || group->entries[i - 1]->address <= c->address);
		const size_t length = strnlen(c->text, DEBUG_COMMENT_MAX_LINE);
		check(length > 0 && length < DEBUG_COMMENT_MAX_LINE);
		check(c->text[0] != ' ' && c->text[length - 1] != ' ');
		for (size_t k = 0; k < length; k++)
			check(uint8_t(c->text[k]) >= 0x20 && c->text[k] != 0x7f);
		all.emplace_back(c->address, c->color, c->crc, c->text);
	}
	return all;
}

void clear(running_device *cpu)
{
	const _debug_cpu_comment_group *group = debug_cpu_get_data(cpu)->comments;
	while (group->comment_count > 0)
	{
		const _debug_comment *last = group->entries[group->comment_count - 1];
		check(debug_comments_remove(cpu, last->address, last->crc));
	}
}

fuzz_machine *fm;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	if (fm == nullptr)
	{
		fm = new fuzz_machine;
		// the machine ends as a run loop's does, so the leak check sees it freed
		std::atexit([] {
			delete fm;
			fm = nullptr;
		});
	}
	running_machine *machine = fm->tm.get();
	for (running_device *cpu : fm->cpus)
		clear(cpu);

	corefile *file;
	check(corefile_open_ram(data, uint32_t(size), FOPEN_READ, &file) == FILERR_NONE);
	xml_data_node *root = xml_file_read(file, nullptr);
	corefile_close(file);
	debug_comments_read_tree(machine, root);
	xml_file_free(root);

	comment_list loaded[2];
	for (int i = 0; i < 2; i++)
		loaded[i] = comments_of(fm->cpus[i]);

	// what was loaded is written and read back unchanged
	std::string error;
	check(debug_comments_save(machine, &error));
	for (running_device *cpu : fm->cpus)
		clear(cpu);
	check(debug_comments_load(machine));
	for (int i = 0; i < 2; i++)
		check(comments_of(fm->cpus[i]) == loaded[i]);
	return 0;
}
