// The program's icon, drawn from the shapes of dist/linux/dezivoz.svg, for
// the window (the SVG file is what the desktop's menu shows).

#ifndef DEZIVOZ_WINDOW_ICON_H_
#define DEZIVOZ_WINDOW_ICON_H_

#include <cstdint>
#include <vector>

/// The icon as `size` x `size` pixels, 4 bytes each (red, green, blue,
/// alpha), rows from the top; edges smoothed.
std::vector<uint8_t> DrawIcon(int size);

#endif  // DEZIVOZ_WINDOW_ICON_H_
