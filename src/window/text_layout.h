// How a label lays out its text, as a Windows static label does: lines
// wrapped at spaces, a word wider than the label broken after a path
// separator (failing that, after any character), and a status path that
// would need more lines than the label holds shortened in its middle. Both
// windows draw with it; it only measures, through the caller's font.

#ifndef DEZIVOZ_WINDOW_TEXT_LAYOUT_H_
#define DEZIVOZ_WINDOW_TEXT_LAYOUT_H_

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

/// The width of a UTF-8 text in the label's font, in pixels.
using TextWidth = std::function<double(const std::string&)>;

/// The ellipsis put in place of a path's middle, in UTF-8.
constexpr char kEllipsis[] = "\xE2\x80\xA6";

/// `text` in lines no wider than `width`, wrapped at spaces. A word wider
/// than `width` is broken after its last path separator ("/" or "\") that
/// fits, or else after its last character that fits (one character at
/// least, never inside a UTF-8 sequence).
std::vector<std::string> WrapText(const std::string& text, int width,
                                  const TextWidth& measure);

/// The lines of `text` for a label `width` wide that holds `room` lines.
/// When `text` ends with `prefix` followed by a path and needs more than
/// `room` lines, the path keeps its file name and as much of its start as fits,
/// with an ellipsis between them. Any other text is only wrapped.
std::vector<std::string> FitPath(const std::string& text,
                                 const std::string& prefix, int width,
                                 size_t room, const TextWidth& measure);

/// A status label's tooltip: the whole `path` it may show shortened, then,
/// after a blank line, the `details` lines (the run's own: the folder it
/// read, what it could not read), every line ended by `line_end` but the
/// last.
std::string TipText(const std::string& path, const std::string& details,
                    const char* line_end);

#endif  // DEZIVOZ_WINDOW_TEXT_LAYOUT_H_
