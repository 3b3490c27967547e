// The Linux program without a window toolkit: always headless.

#include "window/headless.h"

int main() { return RunHeadless(); }
