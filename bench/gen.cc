// Writes a synthetic Favorites tree: N shortcut files in about N/20 folders
// up to 6 levels deep, in the forms Windows writes, with some desktop.ini,
// empty files and files without a dot.
// Usage: gen FOLDER N
//        gen --deep FOLDER LEVELS NAME-LENGTH: one folder a level, each
//        with a shortcut, the names NAME-LENGTH bytes (far past PATH_MAX).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// A chain of `levels` folders, made each from the one above it.
int Deep(const char* root, long levels, long name_length) {
  mkdir(root, 0755);
  int dir = open(root, O_RDONLY | O_DIRECTORY);
  const std::string name(static_cast<size_t>(name_length), 'n');
  for (long i = 0; i < levels && dir >= 0; ++i) {
    const std::string file = "s" + std::to_string(i) + ".url";
    const std::string body = "x\r\nhttp://level" + std::to_string(i) + "/\r\n";
    const int f = openat(dir, file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (f < 0 || write(f, body.data(), body.size()) < 0) return 1;
    close(f);
    mkdirat(dir, name.c_str(), 0755);
    const int next = openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY);
    close(dir);
    dir = next;
  }
  if (dir < 0) return 1;
  close(dir);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "--deep")
    return Deep(argv[2], atol(argv[3]), atol(argv[4]));
  if (argc != 3) {
    fprintf(stderr, "usage: gen FOLDER N\n");
    return 2;
  }
  const std::string root = argv[1];
  const long n = atol(argv[2]);
  const long folders = n / 20 > 0 ? n / 20 : 1;
  // The smallest branching that fits the folders into 6 levels.
  long k = 2;
  for (;; ++k) {
    long total = 0, level = 1;
    for (int d = 0; d < 6; ++d) total += (level *= k);
    if (total >= folders) break;
  }
  mkdir(root.c_str(), 0755);
  std::vector<std::string> paths = {root};  // folder 0 is the root
  for (long i = 1; i < folders; ++i) {
    const std::string& parent = paths[(i - 1) / k];
    paths.push_back(parent + "/Topic " + std::to_string(i) +
                    (i % 7 == 0 ? ".old" : ""));
    mkdir(paths.back().c_str(), 0755);
  }
  for (long i = 0; i < folders; i += 10) {
    FILE* f = fopen((paths[i] + "/desktop.ini").c_str(), "wb");
    if (!f) return 1;
    fputs("[.ShellClassInfo]\r\nIconResource=C:\\x.dll,0\r\n", f);
    fclose(f);
  }
  for (long i = 0; i < n; ++i) {
    const std::string& folder = paths[i % folders];
    std::string name;
    if (i % 100 == 1) name = "README " + std::to_string(i);  // no dot
    else name = (i % 3 ? "Link " : "LINK ") + std::to_string(i) +
                " - Some Page Title" + (i % 5 ? ".url" : ".URL");
    FILE* f = fopen((folder + "/" + name).c_str(), "wb");
    if (!f) return 1;
    if (i % 100 == 2) {  // empty
    } else if (i % 20 < 8) {
      fprintf(f,
              "[DEFAULT]\r\nBASEURL=http://site%ld.example.com/path/page."
              "html\r\n[InternetShortcut]\r\nURL=http://site%ld.example.com/"
              "path/page.html\r\nModified=20F06BA06D07BD014D\r\n",
              i, i);
    } else if (i % 20 < 17) {
      fprintf(f,
              "[InternetShortcut]\r\nURL=https://www.example%ld.com/a/b?c=d&"
              "e=f\r\nIconIndex=0\r\n",
              i);
    } else {
      fprintf(f,
              "[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,2\r\n"
              "[InternetShortcut]\r\nURL=http://www.example.org/%ld\r\n"
              "IDList=\r\nHotKey=0\r\n",
              i);
    }
    fclose(f);
  }
  return 0;
}
