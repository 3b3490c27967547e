// What any part of the Linux programs asks of the system itself: its words
// for an error, the user's home folder.

#ifndef DEZIVOZ_PLATFORM_SYSTEM_POSIX_H_
#define DEZIVOZ_PLATFORM_SYSTEM_POSIX_H_

#include <string>

/// The system's words for the error `error` (an errno value).
std::string ErrorText(int error);

/// The user's home folder ($HOME, else the password entry's), or the empty
/// text when neither is an absolute path.
std::string HomeFolder();

#endif  // DEZIVOZ_PLATFORM_SYSTEM_POSIX_H_
