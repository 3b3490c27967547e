// What a drop on the window names: the text a desktop's drag source gives
// (a list of URIs, or a path) read as one path.

#ifndef DEZIVOZ_WINDOW_DROPPED_H_
#define DEZIVOZ_WINDOW_DROPPED_H_

#include <string>

/// The path a drop's `text` names: its first line, a file: address (any
/// host part dropped, its %XX decoded) or an absolute path, without its
/// trailing "/". The empty text when it names no absolute local path (an
/// address of another scheme, a relative path, a %00).
std::string DroppedPath(const std::string& text);

#endif  // DEZIVOZ_WINDOW_DROPPED_H_
