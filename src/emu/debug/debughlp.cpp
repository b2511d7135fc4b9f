// debughlp.cpp - the debugger's help topics.
#include "emu/debug/debughlp.h"

#include <cctype>
#include <cstring>
#include <string>

// Holds the debugger's help texts and picks the one that answers a request. Each text is a
// constant string, and help_topics pairs it with the tag under which it is found.
// debug_help_lookup lowers the case of the request and compares it with the start of every tag: an
// exact tag wins, a unique beginning is completed, several candidates produce a list of
// suggestions, and no candidate gives the main help. A new topic therefore needs its text, a row
// in the table and a higher count in the assertion below it, and its line in the text of its
// group.
struct help_item
{
	// Must be in lower case, because the lookup lowers the request but not the tag; a capital
	// letter here would make the topic unreachable by its full name.
	const char *tag;
	// Points to one of the constant arrays of this file, so it stays valid for the whole run and
	// is not freed.
	const char *help;
};

/* ----- the main help and the groups ----- */

static const char main_help[] =
	"\n"
	"VOXA Debugger Help\n"
	"  help [<topic>] -- get help on a particular topic\n"
	"\n"
	"Topics:\n"
	"  General\n"
	"  Memory\n"
	"  Execution\n"
	"  Breakpoints\n"
	"  Watchpoints\n"
	"  Expressions\n"
	"  Comments\n"
	"  Cheats\n";

// Group texts give one line a command and leave the parameters to the command's own topic. The
// syntax is therefore written twice, here and in that topic, and a change must reach both.
static const char general_help[] =
	"\n"
	"General commands\n"
	"Type help <command> for the details of a command.\n"
	"\n"
	"  do <expression> -- evaluates an expression\n"
	"  symlist [<cpu>] -- lists the symbols of the global table or of a CPU\n"
	"  softreset -- resets the machine\n"
	"  hardreset -- builds the machine again\n"
	"  print <item>[,...] -- prints values in hexadecimal\n"
	"  printf <format>[,<item>[,...]] -- prints formatted values\n"
	"  logerror <format>[,<item>[,...]] -- writes formatted values to the error log\n"
	"  tracelog <format>[,<item>[,...]] -- writes formatted values to the trace file\n"
	"  snap [[<filename>], <scrnum>] -- saves a snapshot of the screens\n"
	"  source <filename> -- runs the commands of a file\n"
	"  quit -- ends the emulation\n";

// The d and i forms of a command share a topic with the plain form, so find, dump, save and map
// each have one row in the table for three commands.
static const char memory_help[] =
	"\n"
	"Memory commands\n"
	"Type help <command> for the details of a command.\n"
	"\n"
	"  dasm <filename>,<address>,<length>[,<opcodes>[,<cpu>]] -- disassembles to a file\n"
	"  f[ind] <address>,<length>[,<data>[,...]] -- searches program memory\n"
	"  f[ind]d <address>,<length>[,<data>[,...]] -- searches data memory\n"
	"  f[ind]i <address>,<length>[,<data>[,...]] -- searches I/O memory\n"
	"  dump <filename>,<address>,<length>[,<size>[,<ascii>[,<cpu>]]] -- dumps program memory as text\n"
	"  dumpd <filename>,<address>,<length>[,<size>[,<ascii>[,<cpu>]]] -- dumps data memory as text\n"
	"  dumpi <filename>,<address>,<length>[,<size>[,<ascii>[,<cpu>]]] -- dumps I/O memory as text\n"
	"  save <filename>,<address>,<length>[,<cpu>] -- saves program memory to a binary file\n"
	"  saved <filename>,<address>,<length>[,<cpu>] -- saves data memory to a binary file\n"
	"  savei <filename>,<address>,<length>[,<cpu>] -- saves I/O memory to a binary file\n"
	"  map <address> -- maps a program address to its physical address and handler\n"
	"  mapd <address> -- maps a data address\n"
	"  mapi <address> -- maps an I/O address\n"
	"  memdump [<filename>] -- writes the memory map to a file\n";

// Brackets inside a name mark the part that may be left out when typing the command, so s[tep] is
// s or step. Help requests follow another rule, the beginnings of tags: s alone fits several
// topics and brings up suggestions, while gv fits gvblank alone.
static const char execution_help[] =
	"\n"
	"Execution commands\n"
	"Type help <command> for the details of a command.\n"
	"\n"
	"  s[tep] [<count>=1] -- runs <count> instructions\n"
	"  o[ver] [<count>=1] -- runs <count> instructions, stepping over calls\n"
	"  out -- runs until the current subroutine returns\n"
	"  g[o] [<address>] -- resumes execution, stopping at <address>\n"
	"  gv[blank] -- resumes execution until the next VBLANK\n"
	"  gi[nt] [<irqline>] -- resumes execution until an interrupt is taken\n"
	"  gt[ime] <milliseconds> -- resumes execution for a time\n"
	"  n[ext] -- resumes execution until the next CPU runs\n"
	"  focus <cpu> -- debugs <cpu> alone\n"
	"  ignore [<cpu>[,<cpu>[,...]]] -- stops debugging CPUs\n"
	"  observe [<cpu>[,<cpu>[,...]]] -- debugs CPUs again\n"
	"  trace {<filename>|OFF}[,<cpu>[,<action>]] -- traces a CPU to a file\n"
	"  traceover {<filename>|OFF}[,<cpu>[,<action>]] -- traces a CPU to a file, stepping over calls\n"
	"  traceflush -- flushes the trace files\n";

// The tag is breakpoints, so a request of b fits this group and the five bp commands and is
// ambiguous; br is enough to reach the group.
static const char breakpoints_help[] =
	"\n"
	"Breakpoint commands\n"
	"Type help <command> for the details of a command.\n"
	"\n"
	"  bp[set] <address>[,<condition>[,<action>]] -- sets a breakpoint\n"
	"  bpclear [<bpnum>] -- removes one breakpoint or all\n"
	"  bpdisable [<bpnum>] -- disables one breakpoint or all\n"
	"  bpenable [<bpnum>] -- enables one breakpoint or all\n"
	"  bplist -- lists the breakpoints\n";

// Three commands set watchpoints, one for each of the program, data and I/O spaces, but the other
// wp commands have no such variants: a watchpoint's number is enough to name it.
static const char watchpoints_help[] =
	"\n"
	"Watchpoint commands\n"
	"Type help <command> for the details of a command.\n"
	"\n"
	"  wp[set] <address>,<length>,<type>[,<condition>[,<action>]] -- sets a program-space watchpoint\n"
	"  wpd[set] <address>,<length>,<type>[,<condition>[,<action>]] -- sets a data-space watchpoint\n"
	"  wpi[set] <address>,<length>,<type>[,<condition>[,<action>]] -- sets an I/O-space watchpoint\n"
	"  wpclear [<wpnum>] -- removes one watchpoint or all\n"
	"  wpdisable [<wpnum>] -- disables one watchpoint or all\n"
	"  wpenable [<wpnum>] -- enables one watchpoint or all\n"
	"  wplist -- lists the watchpoints\n"
	"  hotspot [<cpu>,[<depth>[,<hits>]]] -- finds the most frequent reads\n";

// A request of com fits this group and its three commands; comm is the shortest one that reaches
// the group.
static const char comments_help[] =
	"\n"
	"Comment commands\n"
	"Type help <command> for the details of a command.\n"
	"\n"
	"  comadd[//] <address>,<comment> -- comments an instruction\n"
	"  comdelete <address> -- removes a comment\n"
	"  comsave -- saves the comments to the comment file\n";

// The long entries are split over two literals that the language joins, so each still shows as one
// line; a line ends only where the text has \n.
static const char cheats_help[] =
	"\n"
	"Cheat search commands\n"
	"Type help <command> for the details of a command.\n"
	"\n"
	"  cheatinit [<sign><width><swap>,[<address>,<length>[,<cpu>]]] -- starts a search over a memory "
	"area\n"
	"  cheatrange <address>,<length> -- adds an area to the search\n"
	"  cheatnext <condition>[,<comparisonvalue>] -- keeps the cells that meet a condition against "
	"the last values\n"
	"  cheatnextf <condition>[,<comparisonvalue>] -- keeps the cells that meet a condition against "
	"the first values\n"
	"  cheatlist [<filename>] -- shows or saves the remaining cells\n"
	"  cheatundo -- undoes the last search\n";

// The operators are listed from the tightest binding down, and that order is part of the
// information: a new operator belongs at its precedence, not at the end. In memory references the
// same letter has two meanings by position: in dw@300 the d is the data space, in id@400 it is the
// size of a double word.
static const char expressions_help[] =
	"\n"
	"Expressions\n"
	"Every number typed in the debugger is an expression: a C-like formula over unsigned 64-bit "
	"values, evaluated with the operators below, tightest first. Parentheses group as usual.\n"
	"\n"
	"  ( ) -- grouping; after a function name, its arguments\n"
	"  ++ -- -- increment and decrement after a symbol or memory reference\n"
	"  ++ -- ! ~ + - b@ w@ d@ q@ -- prefix increment and decrement, logical not (not), complement "
	"(bnot), unary plus and minus, memory reference\n"
	"  * / % -- product (times, mul), quotient (div), remainder (mod)\n"
	"  + - -- sum (plus), difference (minus)\n"
	"  << >> -- shifts (lshift, rshift) by the right operand modulo 64\n"
	"  < <= > >= -- comparisons (lt, le, gt, ge)\n"
	"  == != -- equality (eq, ne)\n"
	"  & -- bitwise and (band)\n"
	"  ^ -- bitwise exclusive or (bxor)\n"
	"  | -- bitwise or (bor)\n"
	"  && -- logical and (and)\n"
	"  || -- logical or (or)\n"
	"  = *= /= %= += -= <<= >>= &= ^= |= -- assignments, grouping from the right\n"
	"  , -- sequence: the value of the right side; separates function arguments\n"
	"\n"
	"Arithmetic wraps around at 64 bits and comparisons are unsigned, so -1 is greater than 1. Both "
	"sides of && and || are always evaluated. Two prefix operators in a row need parentheses: -(-1).\n"
	"\n"
	"Numbers are hexadecimal: 10 is sixteen, as are 0x10 and $10; #10 is ten. 'ab' is the number of "
	"those characters. A word that names a symbol (a register, temp0 to temp9, a function such as "
	"min, max or if) is that symbol; symlist lists them.\n"
	"\n"
	"Memory is written <size>@<address>, the size b, w, d or q for 1, 2, 4 or 8 bytes: b@100 is the "
	"byte at program address 100 and can be assigned to (b@100 = ff). A space letter before the size "
	"selects another space: d for data, i for I/O, 3 for the fourth space, o for opcodes as fetched, r "
	"for raw opcodes; prefixed with l the address is logical, with p physical (pd for physical data). "
	"m with a region name reads a memory region: maincpu.mb@0. So dw@300 is the data-space word at "
	"300 and id@400 the I/O double word at 400.\n";

/* ----- one topic a command ----- */

static const char do_help[] =
	"\n"
	"  do <expression>\n"
	"\n"
	"Evaluates <expression> and discards its value; used for its assignments. A line such as a=1 is "
	"taken as an expression even without do.\n"
	"\n"
	"Examples:\n"
	"  do temp0 = pc\n"
	"    Stores the program counter in temp0.\n";

// The values shown are those at the time of the command. Giving a CPU replaces the global table in
// the listing, it does not add to it.
static const char symlist_help[] =
	"\n"
	"  symlist [<cpu>]\n"
	"\n"
	"Lists the register symbols with their current values, sorted by name: those of the global "
	"table, or of <cpu> when given. A symbol that cannot be written is marked (read-only).\n"
	"\n"
	"Examples:\n"
	"  symlist\n"
	"    Lists the global symbols, such as cpunum and wpaddr.\n"
	"  symlist 0\n"
	"    Lists the symbols of the first CPU.\n";

// The wording is "schedules" because the reset is requested by the command and not promised to be
// complete when the command returns.
static const char softreset_help[] =
	"\n"
	"  softreset\n"
	"\n"
	"Schedules a soft reset of the machine.\n";

// Differs from softreset in that the machine is built again, not just reset; the two tags share no
// beginning, so one letter h or s cannot confuse them, though h also fits hotspot.
static const char hardreset_help[] =
	"\n"
	"  hardreset\n"
	"\n"
	"Schedules a hard reset of the machine: it is built again from its configuration.\n";

// Because no separator is printed, the values 1 and 23 run together with nothing to show where one
// ends; printf is the command for a readable layout.
static const char print_help[] =
	"\n"
	"  print <item>[,...]\n"
	"\n"
	"Evaluates each <item> and prints the values in hexadecimal, one after another without "
	"separator, followed by a line end.\n"
	"\n"
	"Examples:\n"
	"  print pc\n"
	"    Shows the program counter.\n"
	"  print a,b\n"
	"    Shows a and then b.\n";

// The width rule by example: %04X turns 1a into 001A. The size rule: %d of ffffffff shows -1,
// since only the low 32 bits count and they are signed. This text contains conversions itself, so
// it has to be output as plain text and not passed as a format.
static const char printf_help[] =
	"\n"
	"  printf <format>[,<item>[,...]]\n"
	"\n"
	"Prints <format> with the values of the items put in: %d is a signed decimal of a value's low 32 "
	"bits, %x or %X all 64 bits in hexadecimal; a width may come after the %, and a leading 0 fills "
	"with zeros. %% is a percent sign and \\n a line end; other conversions print nothing.\n"
	"\n"
	"Examples:\n"
	"  printf \"PC=%04X\",pc\n"
	"    Shows the program counter in four digits.\n";

// The doubled backslash in the source shows as \n to the user, who has to type it, since the
// command adds no line end of its own.
static const char logerror_help[] =
	"\n"
	"  logerror <format>[,<item>[,...]]\n"
	"\n"
	"Formats like printf and writes the text to the machine's error log; no line end is added.\n"
	"\n"
	"Examples:\n"
	"  logerror \"A=%02X\\n\",a\n"
	"    Logs the value of a.\n";

// The example ends in a blank and has no line end on purpose: as a trace action it runs before the
// instruction's line is written, so the value lands in front of the instruction on the same line.
static const char tracelog_help[] =
	"\n"
	"  tracelog <format>[,<item>[,...]]\n"
	"\n"
	"Formats like printf and writes the text to the trace file of the visible CPU; without a trace "
	"file it does nothing. Mostly used as the action of a trace command.\n"
	"\n"
	"Examples:\n"
	"  tracelog \"A=%02X \",a\n"
	"    Adds the value of a to the trace.\n";

// The two forms differ in more than the name: without parameters every screen is saved, while a
// filename selects a single screen, number 0 unless another is given.
static const char snap_help[] =
	"\n"
	"  snap [[<filename>], <scrnum>]\n"
	"\n"
	"Without parameters saves a snapshot of every screen as the snapshot key does. With <filename> "
	"saves screen <scrnum> (default 0) under that name in the snapshot directory, adding .png unless "
	"the name holds it.\n"
	"\n"
	"Examples:\n"
	"  snap title\n"
	"    Saves the first screen as title.png.\n";

// Since everything from // on is ignored in a command file, the short name // of comadd cannot be
// used there; a command file has to spell out comadd.
static const char source_help[] =
	"\n"
	"  source <filename>\n"
	"\n"
	"Reads commands from <filename>, one a line, and runs them while the machine is stopped; "
	"everything from // on is ignored.\n"
	"\n"
	"Examples:\n"
	"  source setup.cmd\n"
	"    Runs the commands of setup.cmd.\n";

static const char quit_help[] =
	"\n"
	"  quit\n"
	"\n"
	"Ends the emulation and the debugger.\n";

// Lengths are in bytes and hexadecimal, so 4000 from 0 ends at 0 + 4000 - 1 = 3fff. In the second
// example the 0 switches off the opcode bytes; it has to be given there because <cpu> comes after
// it.
static const char dasm_help[] =
	"\n"
	"  dasm <filename>,<address>,<length>[,<opcodes>[,<cpu>]]\n"
	"\n"
	"Writes a disassembly of <length> bytes of program memory from <address> to <filename>. The "
	"opcode bytes are shown beside each line unless <opcodes> is 0; <cpu> selects another CPU.\n"
	"\n"
	"Examples:\n"
	"  dasm code.asm,0,4000\n"
	"    Disassembles 0 to 3fff of the visible CPU.\n"
	"  dasm sub.asm,1000,100,0,1\n"
	"    Disassembles 1000 to 10ff of CPU 1 without opcode bytes.\n";

// The size prefix carries over, which is why the ? in the second example stands for a word: w.
// sets the size to 2 bytes, 1234 takes two, ? takes the next two, and the sequence is four bytes
// long.
static const char find_help[] =
	"\n"
	"  f[ind] <address>,<length>[,<data>[,...]]\n"
	"  f[ind]d <address>,<length>[,<data>[,...]]\n"
	"  f[ind]i <address>,<length>[,<data>[,...]]\n"
	"\n"
	"Searches program, data or I/O memory from <address> for <length> bytes for the sequence of "
	"<data> terms and shows every address where it is found. A quoted string is a run of bytes; a "
	"number is a term of the space's unit size, or of the size a prefix b., w., d. or q. gives (the "
	"prefix holds for the following terms too); ? matches any value of the current size.\n"
	"\n"
	"Examples:\n"
	"  find 0,10000,\"HI\",0\n"
	"    Looks for the bytes H, I and 0.\n"
	"  findd 0,100,w.1234,?\n"
	"    Looks in data memory for the word 1234 followed by any word.\n";

// In the second example 100 is 256 bytes, so at 16 bytes a line it fills 16 lines, each with eight
// groups of 2 bytes; the final 0 drops the character column.
static const char dump_help[] =
	"\n"
	"  dump <filename>,<address>,<length>[,<size>[,<ascii>[,<cpu>]]]\n"
	"  dumpd and dumpi take the same parameters\n"
	"\n"
	"Writes <length> bytes of program (dump), data (dumpd) or I/O (dumpi) memory from <address> to "
	"the text file <filename>, 16 bytes a line in groups of <size> bytes (1, 2, 4 or 8; the space's "
	"data width by default), with the characters beside them unless <ascii> is 0. Unmapped units "
	"show as asterisks.\n"
	"\n"
	"Examples:\n"
	"  dump ram.txt,c000,1000\n"
	"    Dumps c000 to cfff in bytes.\n"
	"  dumpd words.txt,0,100,2,0\n"
	"    Dumps 0 to ff of data memory in words, without characters.\n";

// Here <cpu> is the fourth parameter, while dump has <size> and <ascii> in front of it; the two
// lists are not interchangeable.
static const char save_help[] =
	"\n"
	"  save <filename>,<address>,<length>[,<cpu>]\n"
	"  saved and savei take the same parameters\n"
	"\n"
	"Writes <length> bytes of program (save), data (saved) or I/O (savei) memory from <address> to "
	"the binary file <filename>.\n"
	"\n"
	"Examples:\n"
	"  save ram.bin,c000,1000\n"
	"    Saves c000 to cfff.\n";

// The second example is there to show the number base: counts are expressions too, so 10 means
// sixteen, and ten instructions would be step #10.
static const char step_help[] =
	"\n"
	"  s[tep] [<count>=1]\n"
	"\n"
	"Runs <count> instructions of the visible CPU and stops.\n"
	"\n"
	"Examples:\n"
	"  s\n"
	"    Runs one instruction.\n"
	"  step 10\n"
	"    Runs sixteen instructions.\n";

// Stepping over means running through the called code, not skipping it, so its effects take place
// and a call that does not return does not bring the stop.
static const char over_help[] =
	"\n"
	"  o[ver] [<count>=1]\n"
	"\n"
	"Like step, but a subroutine call counts as one instruction: the debugger stops after it "
	"returns. Other CPUs run meanwhile.\n"
	"\n"
	"Examples:\n"
	"  o\n"
	"    Steps over one instruction.\n";

static const char out_help[] =
	"\n"
	"  out\n"
	"\n"
	"Runs until the current subroutine or exception handler returns.\n";

// The address is an extra reason to stop and replaces none of the others: a breakpoint met earlier
// still stops the machine first.
static const char go_help[] =
	"\n"
	"  g[o] [<address>]\n"
	"\n"
	"Resumes execution until a breakpoint, a watchpoint or a manual break stops it; with <address>, "
	"also when the visible CPU reaches that address.\n"
	"\n"
	"Examples:\n"
	"  g\n"
	"    Resumes execution.\n"
	"  g 1234\n"
	"    Resumes execution and stops at 1234.\n";

static const char gvblank_help[] =
	"\n"
	"  gv[blank]\n"
	"\n"
	"Resumes execution and stops at the next VBLANK of the first screen.\n";

static const char gint_help[] =
	"\n"
	"  gi[nt] [<irqline>]\n"
	"\n"
	"Resumes execution and stops when the visible CPU takes an interrupt on <irqline>, or on any "
	"line without it.\n"
	"\n"
	"Examples:\n"
	"  gi 0\n"
	"    Stops at the next interrupt on line 0.\n";

// The # matters in the example: #500 is 500 milliseconds, whereas 500 would be read as hexadecimal
// and run for 1280. The time is the machine's, so the real wait depends on how fast the emulation
// runs.
static const char gtime_help[] =
	"\n"
	"  gt[ime] <milliseconds>\n"
	"\n"
	"Resumes execution and stops when that much emulated time has passed.\n"
	"\n"
	"Examples:\n"
	"  gt #500\n"
	"    Runs half a second.\n";

static const char next_help[] =
	"\n"
	"  n[ext]\n"
	"\n"
	"Resumes execution and stops when the next CPU that is not ignored starts its timeslice.\n";

// Equivalent to observing one CPU and ignoring the rest, so observe is the way to bring another
// CPU back afterwards.
static const char focus_help[] =
	"\n"
	"  focus <cpu>\n"
	"\n"
	"Observes <cpu> and ignores every other CPU.\n"
	"\n"
	"Examples:\n"
	"  focus 1\n"
	"    Debugs only CPU 1.\n";

// Keeping one CPU observed guarantees that some CPU can still stop in the debugger; without
// parameters the command only reports and changes nothing.
static const char ignore_help[] =
	"\n"
	"  ignore [<cpu>[,<cpu>[,...]]]\n"
	"\n"
	"Ignores the CPUs given: they run without stopping in the debugger. At least one CPU stays "
	"observed. Without parameters lists the ignored CPUs.\n"
	"\n"
	"Examples:\n"
	"  ignore 1,2\n"
	"    Ignores CPUs 1 and 2.\n";

static const char observe_help[] =
	"\n"
	"  observe [<cpu>[,<cpu>[,...]]]\n"
	"\n"
	"Observes the CPUs given again after ignore. Without parameters lists the observed CPUs.\n"
	"\n"
	"Examples:\n"
	"  observe 1\n"
	"    Observes CPU 1 again.\n";

// Braces keep the action in one piece: in the second example the comma before a would otherwise
// start a fourth parameter. The >> belongs to the filename parameter and selects appending to an
// existing file.
static const char trace_help[] =
	"\n"
	"  trace {<filename>|OFF}[,<cpu>[,<action>]]\n"
	"\n"
	"Writes every instruction <cpu> (the visible CPU by default) runs to <filename>, whose name "
	"keeps the case it was typed in; a name beginning with >> is appended to. OFF stops tracing. "
	"<action> is a command run before each line is written, typically tracelog; put it in braces "
	"when it holds commas or semicolons.\n"
	"\n"
	"Examples:\n"
	"  trace run.tr\n"
	"    Traces the visible CPU to run.tr.\n"
	"  trace >>run.tr,0,{tracelog \"A=%02X \",a}\n"
	"    Appends a trace of CPU 0 with the value of a on each line.\n"
	"  trace off\n"
	"    Stops tracing the visible CPU.\n";

// Takes the same parameters as trace, so the rules for >>, OFF and braces are explained there and
// not repeated here.
static const char traceover_help[] =
	"\n"
	"  traceover {<filename>|OFF}[,<cpu>[,<action>]]\n"
	"\n"
	"Like trace, but a subroutine call is traced as one instruction, the way over steps over it.\n"
	"\n"
	"Examples:\n"
	"  traceover run.tr\n"
	"    Traces the visible CPU without its subroutines.\n";

// Needed when a trace file is to be read while tracing goes on, because the latest lines may still
// be in a buffer.
static const char traceflush_help[] =
	"\n"
	"  traceflush\n"
	"\n"
	"Writes out what the open trace files hold in their buffers.\n";

// In the second example the braces hold two commands, so the semicolon does not end the bp
// command. The g at the end resumes execution, which turns the breakpoint into a message that lets
// the program go on.
static const char bpset_help[] =
	"\n"
	"  bp[set] <address>[,<condition>[,<action>]]\n"
	"\n"
	"Sets a breakpoint at <address> of the visible CPU and shows its number. With <condition> it "
	"stops only when the expression is not zero; <action> is a command run when it stops; put it in "
	"braces when it holds commas or semicolons.\n"
	"\n"
	"Examples:\n"
	"  bp 1234\n"
	"    Stops at 1234.\n"
	"  bp 1234,a==0,{print a; g}\n"
	"    At 1234 when a is 0, prints a and goes on.\n";

static const char bpclear_help[] =
	"\n"
	"  bpclear [<bpnum>]\n"
	"\n"
	"Removes breakpoint <bpnum>, or every breakpoint without it.\n"
	"\n"
	"Examples:\n"
	"  bpclear 3\n"
	"    Removes breakpoint 3.\n";

// Unlike bpclear, this keeps the number, condition and action, so bpenable can bring the
// breakpoint back unchanged.
static const char bpdisable_help[] =
	"\n"
	"  bpdisable [<bpnum>]\n"
	"\n"
	"Disables breakpoint <bpnum>, or every breakpoint without it; a disabled breakpoint is kept but "
	"never stops.\n"
	"\n"
	"Examples:\n"
	"  bpdisable\n"
	"    Disables every breakpoint.\n";

static const char bpenable_help[] =
	"\n"
	"  bpenable [<bpnum>]\n"
	"\n"
	"Enables breakpoint <bpnum>, or every breakpoint without it.\n"
	"\n"
	"Examples:\n"
	"  bpenable 3\n"
	"    Enables breakpoint 3.\n";

static const char bplist_help[] =
	"\n"
	"  bplist\n"
	"\n"
	"Lists the breakpoints of every CPU with their numbers, conditions and actions; D marks a "
	"disabled one.\n";

// The range is half open: 1000 with length 10 covers sixteen bytes, 1000 to 100f. A condition can
// test wpdata for a value being written, as the second example does with ff.
static const char wpset_help[] =
	"\n"
	"  wp[set] <address>,<length>,<type>[,<condition>[,<action>]]\n"
	"  wpd[set] and wpi[set] take the same parameters\n"
	"\n"
	"Sets a watchpoint on <length> bytes from <address> of program (wpset), data (wpdset) or I/O "
	"(wpiset) space. <type> is r for reads, w for writes or rw for both. <condition> and <action> "
	"work as for breakpoints; in them wpaddr is the address accessed and wpdata the data written.\n"
	"\n"
	"Examples:\n"
	"  wp 1000,10,w\n"
	"    Stops at writes to 1000 to 100f.\n"
	"  wpd 20,1,w,wpdata==ff\n"
	"    Stops when ff is written to data address 20.\n";

static const char wpclear_help[] =
	"\n"
	"  wpclear [<wpnum>]\n"
	"\n"
	"Removes watchpoint <wpnum>, or every watchpoint without it.\n"
	"\n"
	"Examples:\n"
	"  wpclear 2\n"
	"    Removes watchpoint 2.\n";

static const char wpdisable_help[] =
	"\n"
	"  wpdisable [<wpnum>]\n"
	"\n"
	"Disables watchpoint <wpnum>, or every watchpoint without it.\n"
	"\n"
	"Examples:\n"
	"  wpdisable\n"
	"    Disables every watchpoint.\n";

static const char wpenable_help[] =
	"\n"
	"  wpenable [<wpnum>]\n"
	"\n"
	"Enables watchpoint <wpnum>, or every watchpoint without it.\n"
	"\n"
	"Examples:\n"
	"  wpenable 2\n"
	"    Enables watchpoint 2.\n";

static const char wplist_help[] =
	"\n"
	"  wplist\n"
	"\n"
	"Lists the watchpoints of every CPU and space with their ranges, types, conditions and actions; "
	"D marks a disabled one.\n";

// The # signs make the example decimal: 32 without one would be 50 entries and 1000 would be 4096
// reads. What the command does without parameters depends on the present state, so giving it twice
// in a row can stop tracking and then start it on the visible CPU.
static const char hotspot_help[] =
	"\n"
	"  hotspot [<cpu>,[<depth>[,<hits>]]]\n"
	"\n"
	"Tracks which instructions read which addresses most often, in a table of <depth> entries "
	"(default 64), and reports an entry pushed out of the table with more than <hits> reads (default "
	"250). Without parameters it stops tracking on every CPU that tracks, or starts on the visible "
	"CPU when none does.\n"
	"\n"
	"Examples:\n"
	"  hotspot 0,#32,#1000\n"
	"    Tracks CPU 0 with 32 entries, reporting above 1000 reads.\n";

// Reads, writes and fetches are reported apart because one logical address may lead to a different
// place for each.
static const char map_help[] =
	"\n"
	"  map <address>\n"
	"  mapd <address>\n"
	"  mapi <address>\n"
	"\n"
	"Shows what a logical address of program (map), data (mapd) or I/O (mapi) space becomes for "
	"reads, writes and opcode fetches: its physical address and the handler behind it.\n"
	"\n"
	"Examples:\n"
	"  map 8000\n"
	"    Maps program address 8000.\n";

static const char memdump_help[] =
	"\n"
	"  memdump [<filename>]\n"
	"\n"
	"Writes the memory map of every space to <filename>, memdump.log by default.\n";

// Only the first comma separates parameters in the example; the words after it, blanks included,
// are the comment.
static const char comadd_help[] =
	"\n"
	"  comadd[//] <address>,<comment>\n"
	"\n"
	"Attaches <comment> to the instruction at <address> of the visible CPU; it shows in the "
	"disassembly. // is a short name.\n"
	"\n"
	"Examples:\n"
	"  // 100,main loop\n"
	"    Comments address 100.\n";

static const char comsave_help[] =
	"\n"
	"  comsave\n"
	"\n"
	"Writes the comments of every CPU to the system's comment file.\n";

static const char comdelete_help[] =
	"\n"
	"  comdelete <address>\n"
	"\n"
	"Removes the comment at <address> of the visible CPU.\n"
	"\n"
	"Examples:\n"
	"  comdelete 100\n"
	"    Removes the comment at 100.\n";

// The letters are read by position, so the s at the start means signed and the one at the end
// swapped: ub is an unsigned byte, and sws would be a signed word with its bytes swapped.
static const char cheatinit_help[] =
	"\n"
	"  cheatinit [<sign><width><swap>,[<address>,<length>[,<cpu>]]]\n"
	"\n"
	"Starts a search for the memory cells a game changes: every cell of <length> bytes from "
	"<address> is a candidate. <sign> is s (signed) or u (unsigned), <width> b, w, d or q (1, 2, 4 "
	"or 8 bytes), and a final s reads the bytes swapped. Without an area the CPU's writable memory "
	"is taken.\n"
	"\n"
	"Examples:\n"
	"  cheatinit ub,c000,1000\n"
	"    Searches the bytes c000 to cfff.\n";

// Depends on a search begun by cheatinit, which also fixed the sign, width and byte order of the
// cells.
static const char cheatrange_help[] =
	"\n"
	"  cheatrange <address>,<length>\n"
	"\n"
	"Adds another area to the search that cheatinit started.\n"
	"\n"
	"Examples:\n"
	"  cheatrange e000,100\n"
	"    Adds e000 to e0ff.\n";

// An optional value changes the meaning of a condition: decrease alone keeps a cell that went from
// 5 to 2, decrease,1 keeps one that went from 5 to 4 and drops the other.
static const char cheatnext_help[] =
	"\n"
	"  cheatnext <condition>[,<comparisonvalue>]\n"
	"\n"
	"Keeps the candidates whose value meets <condition> against their value at the previous search: "
	"all; equal or eq; notequal or ne; decrease, de or -; increase, in or +; decreaseorequal or "
	"deeq; increaseorequal or ineq; smallerof, lt or <; greaterof, gt or >. With <comparisonvalue>, "
	"equal and notequal compare with it, decrease and increase ask for a change by it, smallerof and "
	"greaterof always compare with it.\n"
	"\n"
	"Examples:\n"
	"  cheatnext decrease,1\n"
	"    Keeps the cells that went down by 1.\n"
	"  cheatnext eq,3\n"
	"    Keeps the cells holding 3.\n";

// The two commands part once a value has moved both ways. For a cell that held 3, then 7 and now
// 5, cheatnextf increase keeps it, since 5 is above 3, while cheatnext increase drops it, since 5
// is below 7.
static const char cheatnextf_help[] =
	"\n"
	"  cheatnextf <condition>[,<comparisonvalue>]\n"
	"\n"
	"Like cheatnext, but compares with the values of the first search.\n"
	"\n"
	"Examples:\n"
	"  cheatnextf increase\n"
	"    Keeps the cells above their first value.\n";

static const char cheatlist_help[] =
	"\n"
	"  cheatlist [<filename>]\n"
	"\n"
	"Shows the remaining candidates, or writes them to <filename> as cheat entries.\n";

// The limit stated here matters for the next step: the candidates return, but a following
// cheatnext does not compare with the values from before the undone search.
static const char cheatundo_help[] =
	"\n"
	"  cheatundo\n"
	"\n"
	"Brings back the candidates the last search dropped; their previous values are not restored.\n";

/* ----- the table ----- */

static const help_item help_topics[] = {
	{ "", main_help },
	{ "general", general_help },
	{ "memory", memory_help },
	{ "execution", execution_help },
	{ "breakpoints", breakpoints_help },
	{ "watchpoints", watchpoints_help },
	{ "expressions", expressions_help },
	{ "comments", comments_help },
	{ "cheats", cheats_help },
	{ "do", do_help },
	{ "symlist", symlist_help },
	{ "softreset", softreset_help },
	{ "hardreset", hardreset_help },
	{ "print", print_help },
	{ "printf", printf_help },
	{ "logerror", logerror_help },
	{ "tracelog", tracelog_help },
	{ "snap", snap_help },
	{ "source", source_help },
	{ "quit", quit_help },
	{ "dasm", dasm_help },
	{ "find", find_help },
	{ "dump", dump_help },
	{ "save", save_help },
	{ "step", step_help },
	{ "over", over_help },
	{ "out", out_help },
	{ "go", go_help },
	{ "gvblank", gvblank_help },
	{ "gint", gint_help },
	{ "gtime", gtime_help },
	{ "next", next_help },
	{ "focus", focus_help },
	{ "ignore", ignore_help },
	{ "observe", observe_help },
	{ "trace", trace_help },
	{ "traceover", traceover_help },
	{ "traceflush", traceflush_help },
	{ "bpset", bpset_help },
	{ "bpclear", bpclear_help },
	{ "bpdisable", bpdisable_help },
	{ "bpenable", bpenable_help },
	{ "bplist", bplist_help },
	{ "wpset", wpset_help },
	{ "wpclear", wpclear_help },
	{ "wpdisable", wpdisable_help },
	{ "wpenable", wpenable_help },
	{ "wplist", wplist_help },
	{ "hotspot", hotspot_help },
	{ "map", map_help },
	{ "memdump", memdump_help },
	{ "comadd", comadd_help },
	{ "comsave", comsave_help },
	{ "comdelete", comdelete_help },
	{ "cheatinit", cheatinit_help },
	{ "cheatrange", cheatrange_help },
	{ "cheatnext", cheatnext_help },
	{ "cheatnextf", cheatnextf_help },
	{ "cheatlist", cheatlist_help },
	{ "cheatundo", cheatundo_help },
};
// Fails the build when a row is added or lost without changing the number, which is written in the
// condition and in the message. It does not check the tags themselves: of two equal ones the
// lookup would return the earlier.
static_assert(sizeof(help_topics) / sizeof(help_topics[0]) == 60, "60 help topics");

// The tag must not be null. The caller does not own the result: a topic's text lasts for the whole
// run, but a list of suggestions lives in a buffer shared by all calls and must be copied if it is
// needed after another ambiguous request.
const char *debug_help_lookup(const char *tag)
{
	// rebuilt at every ambiguous request
	static std::string ambiguous;

	std::string request;
	// The conversion to uint8_t comes first because tolower is undefined for negative values other
	// than EOF, which a character above 7f gives where char is signed.
	for (const char *p = tag; *p != 0; p++)
		request += char(tolower(uint8_t(*p)));

	const help_item *found = nullptr;
	// Three outcomes follow from this count after the loop: none, exactly one, or several.
	int matches = 0;
	// The scan does not stop at a second match, because an exact tag may still follow. For trace,
	// the row of tracelog comes first and counts as a match, then the row of trace is reached and
	// returned.
	for (const help_item &topic : help_topics)
		if (strncmp(topic.tag, request.c_str(), request.size()) == 0)
		{
			// The index is within the tag: the comparison just succeeded over request.size()
			// characters, so this is either a further character or the terminator. A terminator
			// means the whole tag was typed, which is why print is not ambiguous with printf.
			if (topic.tag[request.size()] == 0)
				return topic.help;
			matches++;
			// Overwritten by each further match, so it identifies the answer only when the count
			// ends at one.
			found = &topic;
		}
	// Completes a shortened request: exe fits execution alone, whereas ex also fits expressions
	// and goes on to the suggestions.
	if (matches == 1)
		return found->help;
	// Unknown requests get the list of topics instead of an error, which requires main_help to
	// stay in the first row of the table.
	if (matches == 0)
		return help_topics[0].help;

	// Assigning, not appending, discards the suggestions of the previous request; this also
	// changes or invalidates the text that an earlier call returned.
	ambiguous = "Ambiguous help request, did you mean:\n";
	// Repeats the comparison of the first pass, so the two conditions must stay alike for the list
	// to hold what was counted. A request of f gives "help find?" and "help focus?", in table
	// order.
	for (const help_item &topic : help_topics)
		if (strncmp(topic.tag, request.c_str(), request.size()) == 0)
			ambiguous += std::string("  help ") + topic.tag + "?\n";
	// The pointer outlives the call because the string is static; a local one would be destroyed
	// on return.
	return ambiguous.c_str();
}
