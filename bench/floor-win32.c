/* The floor on Windows: only the work no implementation can avoid. Lists
   every folder and opens every file, reads its first block and closes it,
   with the wide calls, on one thread.
   Usage: floor-win32 FOLDER */
#include <windows.h>
#include <stdio.h>
#include <wchar.h>

static long files;

static void walk(const wchar_t* path) {
  wchar_t pattern[4096];
  _snwprintf(pattern, 4096, L"%ls\\*", path);
  WIN32_FIND_DATAW data;
  HANDLE search = FindFirstFileW(pattern, &data);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    if (!wcscmp(data.cFileName, L".") || !wcscmp(data.cFileName, L".."))
      continue;
    wchar_t child[4096];
    _snwprintf(child, 4096, L"%ls\\%ls", path, data.cFileName);
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      walk(child);
    } else {
      HANDLE h = CreateFileW(child, GENERIC_READ,
                             FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                             OPEN_EXISTING, 0, NULL);
      if (h == INVALID_HANDLE_VALUE) continue;
      char block[4096];
      DWORD n = 0;
      if (ReadFile(h, block, sizeof block, &n, NULL) && n > 0) ++files;
      CloseHandle(h);
    }
  } while (FindNextFileW(search, &data));
  FindClose(search);
}

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  walk(argv[1]);
  printf("%ld\n", files);
  return 0;
}
