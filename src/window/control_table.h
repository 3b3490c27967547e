// The main window's control table, once for every window and test: each
// control's place and size in twips (1/1440 inch), the client area, the
// labels' font size and colour.

#ifndef DEZIVOZ_WINDOW_CONTROL_TABLE_H_
#define DEZIVOZ_WINDOW_CONTROL_TABLE_H_

namespace controls {

struct Rect {
  int left, top, width, height;  // twips
};

/// The client area below the menu bar.
constexpr int kClientWidth = 6570;
constexpr int kClientHeight = 1005;

constexpr Rect kLabel2 = {180, 120, 6315, 435};   // long status, two lines
constexpr Rect kLabel1 = {2100, 660, 1815, 255};  // short status
constexpr Rect kMailto = {60, 660, 2025, 210};    // lblMailto
constexpr Rect kWWW = {4050, 660, 2445, 210};     // lblWWW

/// The labels' font size, in hundredths of a point: 8.25 pt.
constexpr int kFontHundredths = 825;
/// Label2's face; the other labels' face, bold.
constexpr const char kLabel2Face[] = "Arial";
constexpr const char kBoldFace[] = "MS Sans Serif";

/// The labels' colour: cyan.
constexpr unsigned char kCyanRed = 0, kCyanGreen = 255, kCyanBlue = 255;

/// `twips` in pixels at `dpi` dots per inch, rounded to the nearest.
constexpr int Px(int twips, int dpi) { return (twips * dpi + 720) / 1440; }
/// Pixels at `dpi` of `pixels` at 96 dots per inch (the system's own sizes:
/// the menu bar, a dialog's margins and buttons), rounded.
constexpr int ScaledPx(int pixels, int dpi) { return (pixels * dpi + 48) / 96; }
/// The font size in pixels at `dpi`, rounded to the nearest.
constexpr int FontPx(int dpi) { return (kFontHundredths * dpi + 3600) / 7200; }

}  // namespace controls

#endif  // DEZIVOZ_WINDOW_CONTROL_TABLE_H_
