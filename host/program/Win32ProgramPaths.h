// Where the host program is and how its paths are written for Windows and
// for the plug-in.
#pragma once

#include <string>

std::string HostModulePath();  // this program's module in the ANSI code page, for MQInit; empty when it has no form there
std::string ProgramFolder();  // the folder of this program's module, UTF-8
std::string EditionPluginPath(const std::string& sourceFolder, const std::string& edition);  // <folder>\dist\<ed>\Vossimer.dll
std::string WindowsPathFromUnix(const std::string& path);          // a Linux path as Wine's drive path
int AnsiPathFromUtf8(const std::string& path, std::string* ansi);  // what the plug-in's file functions take; 0 when lossy
