// debugcmd_pending.cpp - stand-ins for the comment and cheat search commands
// until their files exist: they do nothing.
#include "emu/debug/debugcmd.h"

void execute_comment_add(running_machine *, int, int, const char **) {}
void execute_comment_del(running_machine *, int, int, const char **) {}
void execute_comment_save(running_machine *, int, int, const char **) {}
void execute_cheatinit(running_machine *, int, int, const char **) {}
void execute_cheatnext(running_machine *, int, int, const char **) {}
void execute_cheatlist(running_machine *, int, int, const char **) {}
void execute_cheatundo(running_machine *, int, int, const char **) {}
