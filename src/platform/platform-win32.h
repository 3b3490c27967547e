// The Windows platform: the 8-bit Win32 calls, paths and texts in the
// system code page, and the main window.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_WIN32_H_
#define DEZIVOZ_PLATFORM_PLATFORM_WIN32_H_

#include <windows.h>

#include "platform/platform.h"

class Form1;
class MainWindow;

class Win32Platform : public Platform {
 public:
  Win32Platform();
  ~Win32Platform() override;

  /// Builds the (hidden) main window and wires it to `form`.
  bool BuildWindow(HINSTANCE instance, Form1* form);
  /// Runs the message loop until the program ends; gives the exit status.
  int Run();

  char Separator() const override { return '\\'; }
  bool FindEntries(const std::string& pattern,
                   std::vector<std::string>* names) override;
  uint32_t FileAttributes(const std::string& path) override;
  bool FileLength(const std::string& path, uint64_t* length) override;
  bool GetFolderId(const std::string& path, FolderId* id) override;
  bool ReadFile(const std::string& path, const ByteSink& sink) override;
  bool WriteFileAtomic(const std::string& path,
                       const std::string& text) override;
  std::string ProgramFolder() override;
  std::string SpecialFolder(long csidl) override;
  void SortLinkList(LinkList* links) override;

  bool PreviousInstance() override;
  void VersionNumbers(int* major, int* minor) override;
  void SetCaption(const std::string& text) override;
  void SetLabel(Label label, const std::string& text) override;
  void SetCursor(MouseCursor cursor) override;
  void ShowWindow() override;
  void DoEvents() override;
  void MessageBoxInfo(const std::string& text,
                      const std::string& title) override;
  void ShellOpen(const char* operation, const std::string& file,
                 const char* parameters, const char* folder) override;
  void EndProgram() override;

 private:
  MainWindow* window_ = nullptr;
  HANDLE instance_mutex_ = nullptr;
};

#endif  // DEZIVOZ_PLATFORM_PLATFORM_WIN32_H_
