// The Windows platform: the wide (UTF-16) Win32 calls, so that no name is
// lost whatever the system code page; paths and texts cross the seam as
// UTF-8. The page is written in the system code page.

#ifndef DEZIVOZ_PLATFORM_PLATFORM_WIN32_H_
#define DEZIVOZ_PLATFORM_PLATFORM_WIN32_H_

#include <windows.h>

#include <string>
#include <string_view>

#include "platform/platform.h"

class Form1;
class MainWindow;

/// UTF-16 from UTF-8. A lone surrogate, as a name may hold one, travels in
/// UTF-8's three-byte form (WTF-8) and comes back as it was; any other byte
/// that is not UTF-8 becomes U+FFFD.
std::wstring Widen(std::string_view utf8);
/// UTF-8 from UTF-16, lone surrogates in WTF-8's form.
std::string Narrow(std::wstring_view wide);
/// An absolute `path` in the "\\?\" form (or "\\?\UNC\"): every name as it
/// stands, at any length. Any other path as it is.
std::wstring VerbatimPath(const std::string& path);
/// `path` for the wide file calls: in the "\\?\" form (or "\\?\UNC\")
/// when it is too long for the plain form.
std::wstring LongPath(const std::string& path);
/// Appends `wide` in the system code page; each character the code page
/// cannot hold exactly is written as "&#N;", one per code point.
void AppendInCodePage(std::string* out, std::wstring_view wide);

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
  using Platform::WriteFileAtomic;
  bool WriteFileAtomic(const std::string& path,
                       const TextSource& source) override;
  std::unique_ptr<FolderReader> NewFolderReader() override;
  std::string ProgramFolder() override;
  std::string SpecialFolder(long csidl) override;
  void SortLinkList(LinkList* links) override;
  bool AsciiAddresses() const override { return false; }
  void EncodePageLabel(std::string* page, size_t from) override;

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
