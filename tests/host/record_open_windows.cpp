// Stands in for the folder opener in tests: appends its arguments, one per
// line in UTF-8, to the file that ORBELA_RECORD_TO names.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  const wchar_t* target = _wgetenv(L"ORBELA_RECORD_TO");
  if (!argv || !target) return 1;
  std::string text;
  for (int i = 1; i < argc; ++i) {
    char buf[4096];
    int n = WideCharToMultiByte(CP_UTF8, 0, argv[i], -1, buf, sizeof buf, nullptr, nullptr);
    if (n > 0) text.append(buf, static_cast<size_t>(n - 1));
    text += '\n';
  }
  FILE* f = _wfopen(target, L"ab");
  if (!f) return 1;
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
  return 0;
}
