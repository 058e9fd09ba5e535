// The interactive window's files: opening a scene (by the menu, by the
// File dialog or by dropping it on the window), saving it (as a scene or
// an OBJ file), reloading it, and the question before unsaved changes are
// lost.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <string>

bool DocumentDirty();  // the document differs from the step last opened or saved
// Replaces the document with the scene at `path` as a step of the history ("open", "reload"); the
// document stays, and a box says why, when the file is bad.
bool LoadSceneFile(const std::string& path, const char* verb);
bool SaveDocument();    // to the scene file shown, or where Save as asks; false when not saved
bool SaveDocumentAs();  // where the Save dialog asks; false when not saved
// Asks before the document's unsaved changes go; false when the person would rather keep them.
bool MaySetDocumentAside();
void OpenSceneFile(const std::string& path);  // after asking about unsaved changes
void OpenAskedScene();                        // the scene the Open dialog asks for
void ReloadScene();                           // the scene file shown, read again
void OpenDroppedFile(HDROP drop);             // the first file dropped on the window
