/* A host program of quenmath: loads the library and shows what it can say. */
#include <quenmath.h>
#include <stdio.h>

int main(void) {
  static const int32_t codes[] = {0, -20001, -20003, -20068, 20003, 12345};
  puts("quenmath is loaded.");
  puts("Status codes and their messages:");
  for (size_t i = 0; i < sizeof codes / sizeof codes[0]; ++i) {
    printf("  %6d  %s\n", codes[i], QenFunc240(codes[i]));
  }
  return 0;
}
