// m6809ref.h - the 6809 and 6309 disassemblers' texts in the reference's form.
#pragma once

#include <string>

// A canonical PSHS, PSHU, PULS or PULU line with its registers in the
// reference's order (low bit first) and without the pull remark.
std::string m6809ref_stack_list(const std::string &text);
