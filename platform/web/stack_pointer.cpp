// The module's stack pointer, for the page. A restart (end_program.cpp) unwinds the whole call
// stack to the page through Asyncify, which never runs the epilogues that would give the frames'
// room on the stack back; the page reads the pointer once before any program runs and puts it
// back before the new cycle starts, or every restart would leave its frames' room taken until the
// stack ran into the module's data.
#include <cstdint>

#define QUORVEL_EXPORT(name) extern "C" __attribute__((export_name(#name)))

QUORVEL_EXPORT(quorvel_stack_pointer) uintptr_t quorvel_stack_pointer() {
  uintptr_t pointer = 0;
  __asm__ volatile(
      ".globaltype __stack_pointer, i32\n"
      "global.get __stack_pointer\n"
      "local.set %0"
      : "=r"(pointer));
  return pointer;
}

QUORVEL_EXPORT(quorvel_set_stack_pointer) void quorvel_set_stack_pointer(uintptr_t pointer) {
  __asm__ volatile(
      ".globaltype __stack_pointer, i32\n"
      "local.get %0\n"
      "global.set __stack_pointer" ::"r"(pointer));
}
