// Text conversions of the bundled host: UTF-8 in its files and on its
// command line, UTF-16 for the windows, code page 932 for the plug-in; and
// the words its messages use for paths and Windows errors.
#pragma once

#include <string>

std::wstring WideFromUtf8(const std::string& text);                // UTF-8 to UTF-16
std::string Utf8FromWide(const std::wstring& text);                // UTF-16 to UTF-8
std::string CodePage932FromUtf8(const std::string& text);          // what the plug-in is given
int HostNameFromUtf8(const std::string& text, std::string* name);  // the same; 0 when a character has no form in 932
std::string Utf8FromCodePage932(const std::string& text);          // what the plug-in gave
int AnsiFromWide(const std::wstring& text, std::string* ansi);  // the ANSI code page, for paths; 0 when a character has no form there
// The text in `codePage` (0: the ANSI code page, whichever it is, UTF-8 too); 0 when a character has no form
// there or the code page refuses the conversion, never a silent empty text.
int TextInCodePage(unsigned int codePage, const std::wstring& text, std::string* narrow);
std::string TypedPath(const std::string& path);  // the form the user typed (to the wrapper or a file dialog); else path
void RememberTypedPath(const std::string& path, const std::string& typed);  // a file dialog's path and what was typed for it
std::string WindowsErrorText(unsigned long code);  // "no such file", "not a Windows DLL", ...; the system's text else
std::string PathProblem(const std::string& path);  // why a file can't be opened: "no such file", "a folder", ...
// Why a whole file could not be written: called right after the failed write, whose error it reads.
std::string WriteProblem(const std::string& path);
