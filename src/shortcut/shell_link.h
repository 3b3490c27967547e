// Shell links (.lnk): where a Windows shortcut to a file, a folder, a
// network place or a web address points, read from its bytes alone as the
// public shell link format lays them out.

#ifndef DEZIVOZ_SHORTCUT_SHELL_LINK_H_
#define DEZIVOZ_SHORTCUT_SHELL_LINK_H_

#include <cstddef>
#include <string>
#include <string_view>

/// The most bytes of a shell link read: its target lies in the first
/// structures, far inside this.
constexpr size_t kShellLinkRead = 64 * 1024;

/// The bytes a shell link starts with: its header size (76) and class id.
constexpr size_t kShellLinkMagicSize = 20;
/// True when `head` (at least kShellLinkMagicSize bytes) starts a shell
/// link.
bool IsShellLink(std::string_view head);

/// The address the shell link `data` points at: a web address as it is; a
/// local path as a file: address ("file:///C:/dir/a%20b.txt"); a network
/// place as one with its server ("file://server/share/dir"). The target is
/// taken from the link information (local base path and suffix, or network
/// share and suffix) or, where it has none, from the item ID list alone.
/// Returns the empty text when the link names neither (a damaged link, one
/// to a control panel or printer).
std::string ShellLinkAddress(std::string_view data);

#endif  // DEZIVOZ_SHORTCUT_SHELL_LINK_H_
