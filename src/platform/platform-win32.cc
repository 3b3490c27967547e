#include "platform/platform-win32.h"

#include <shlobj.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>

#include "favorites/link_list.h"
#include "window/window-win32.h"

Win32Platform::Win32Platform() = default;

Win32Platform::~Win32Platform() {
  delete window_;
  if (instance_mutex_) CloseHandle(instance_mutex_);
}

bool Win32Platform::BuildWindow(HINSTANCE instance, Form1* form) {
  window_ = new MainWindow(form);
  return window_->Create(instance);
}

int Win32Platform::Run() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return 0;
}

bool Win32Platform::FindEntries(const std::string& pattern,
                                std::vector<std::string>* names) {
  names->clear();
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA(pattern.c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return false;
  do {
    names->emplace_back(data.cFileName,
                        strnlen(data.cFileName, sizeof data.cFileName));
  } while (FindNextFileA(search, &data));
  FindClose(search);
  return true;
}

uint32_t Win32Platform::FileAttributes(const std::string& path) {
  return GetFileAttributesA(path.c_str());
}

bool Win32Platform::FileLength(const std::string& path, uint64_t* length) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data))
    return false;
  *length = (static_cast<uint64_t>(data.nFileSizeHigh) << 32) |
            data.nFileSizeLow;
  return true;
}

bool Win32Platform::GetFolderId(const std::string& path, FolderId* id) {
  // Opening with backup semantics follows junctions and links to the
  // folder they lead to.
  HANDLE h = CreateFileA(path.c_str(), 0,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool ok = GetFileInformationByHandle(h, &info) &&
            (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
  CloseHandle(h);
  if (!ok) return false;
  id->volume = info.dwVolumeSerialNumber;
  id->index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) |
              info.nFileIndexLow;
  return true;
}

bool Win32Platform::ReadFile(const std::string& path, const ByteSink& sink) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN,
                         nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  bool ok = GetFileType(h) == FILE_TYPE_DISK;
  char buffer[16384];
  while (ok) {
    DWORD n = 0;
    if (!::ReadFile(h, buffer, sizeof buffer, &n, nullptr)) {
      ok = false;
      break;
    }
    if (n == 0 || !sink(buffer, n)) break;
  }
  CloseHandle(h);
  return ok;
}

bool Win32Platform::WriteFileAtomic(const std::string& path,
                                    const std::string& text) {
  size_t cut = path.rfind('\\');
  std::string folder = cut == std::string::npos ? "." : path.substr(0, cut + 1);
  char temp[MAX_PATH + 1];
  if (!GetTempFileNameA(folder.c_str(), "dzv", 0, temp)) return false;
  HANDLE h = CreateFileA(temp, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  bool ok = h != INVALID_HANDLE_VALUE;
  size_t done = 0;
  while (ok && done < text.size()) {
    DWORD chunk = static_cast<DWORD>(
        std::min<size_t>(text.size() - done, 1u << 30));
    DWORD n = 0;
    ok = ::WriteFile(h, text.data() + done, chunk, &n, nullptr) && n > 0;
    done += n;
  }
  if (h != INVALID_HANDLE_VALUE) {
    ok = FlushFileBuffers(h) && ok;
    ok = CloseHandle(h) && ok;
  }
  ok = ok && MoveFileExA(temp, path.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
  if (!ok) DeleteFileA(temp);
  return ok;
}

std::string Win32Platform::ProgramFolder() {
  std::string exe(MAX_PATH, '\0');
  for (;;) {
    DWORD n = GetModuleFileNameA(nullptr, &exe[0], static_cast<DWORD>(exe.size()));
    if (n == 0) return std::string();
    if (n < exe.size()) {
      exe.resize(n);
      break;
    }
    exe.resize(exe.size() * 2);
  }
  size_t cut = exe.rfind('\\');
  if (cut == std::string::npos) return std::string();
  std::string folder = exe.substr(0, cut);
  if (folder.size() == 2 && folder[1] == ':') folder += '\\';  // a drive root
  return folder;
}

std::string Win32Platform::SpecialFolder(long csidl) {
  LPITEMIDLIST list = nullptr;
  SHGetSpecialFolderLocation(reinterpret_cast<HWND>(100),
                             static_cast<int>(csidl), &list);
  if (!list) return std::string();
  std::string buffer(512, ' ');
  SHGetPathFromIDListA(list, &buffer[0]);
  CoTaskMemFree(list);
  size_t nul = buffer.find('\0');
  return nul == std::string::npos ? std::string() : buffer.substr(0, nul);
}

void Win32Platform::SortLinkList(LinkList* links) {
  // The list box's own order: case-insensitive in the user's locale; texts
  // it finds equal keep a fixed order by their bytes. Each path is turned
  // into UTF-16 once, not on every comparison.
  links->SortByKey(
      [](std::string_view entry) {
        std::wstring wide;
        int n = MultiByteToWideChar(CP_ACP, 0, entry.data(),
                                    static_cast<int>(entry.size()), nullptr, 0);
        wide.resize(n > 0 ? n : 0);
        if (n > 0)
          MultiByteToWideChar(CP_ACP, 0, entry.data(),
                              static_cast<int>(entry.size()), &wide[0], n);
        return wide;
      },
      [](const auto& a, const auto& b) {
        int c = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE,
                               a.first.data(), static_cast<int>(a.first.size()),
                               b.first.data(), static_cast<int>(b.first.size()));
        return c == CSTR_EQUAL ? a.second < b.second : c == CSTR_LESS_THAN;
      });
}

bool Win32Platform::PreviousInstance() {
  // One mutex per user session; the handle stays open for the program's
  // whole life.
  instance_mutex_ = CreateMutexA(nullptr, FALSE, "Local\\Dezivoz.Instance");
  return instance_mutex_ && GetLastError() == ERROR_ALREADY_EXISTS;
}

void Win32Platform::VersionNumbers(int* major, int* minor) {
  // From the program's own version resource, so that the caption and the
  // file's properties cannot disagree.
  *major = *minor = 0;
  char exe[MAX_PATH + 1] = {};
  if (!GetModuleFileNameA(nullptr, exe, MAX_PATH)) return;
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(exe, &ignored);
  if (!size) return;
  std::string block(size, '\0');
  if (!GetFileVersionInfoA(exe, 0, size, &block[0])) return;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(&block[0], "\\", reinterpret_cast<void**>(&info),
                      &length) ||
      !info || length < sizeof *info)
    return;
  *major = HIWORD(info->dwFileVersionMS);
  *minor = LOWORD(info->dwFileVersionMS);
}

void Win32Platform::SetCaption(const std::string& text) {
  window_->SetCaption(text);
}

void Win32Platform::SetLabel(Label label, const std::string& text) {
  window_->SetLabel(label, text);
}

void Win32Platform::SetCursor(MouseCursor cursor) {
  window_->SetCursorKind(cursor);
}

void Win32Platform::ShowWindow() { window_->Show(); }

void Win32Platform::DoEvents() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void Win32Platform::MessageBoxInfo(const std::string& text,
                                   const std::string& title) {
  ::MessageBoxA(window_ ? window_->hwnd() : nullptr, text.c_str(),
                title.c_str(), MB_ICONINFORMATION | MB_OK);
}

void Win32Platform::ShellOpen(const char* operation, const std::string& file,
                              const char* parameters, const char* folder) {
  ShellExecuteA(window_ ? window_->hwnd() : nullptr, operation, file.c_str(),
                parameters, folder, SW_SHOWNORMAL);
}

void Win32Platform::EndProgram() {
  if (window_) window_->Destroy();
  ExitProcess(0);
}
