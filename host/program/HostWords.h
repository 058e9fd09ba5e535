// The host's own texts in one language, UTF-8: the window's menus, title,
// status line, undo steps, questions and messages, the file dialogs'
// filter and the picture's caption. One table per language
// (HostWordsEn.cpp, HostWordsJa.cpp), both in the program; the edition of
// the plug-in chooses, as it chooses the plug-in's own texts. "%s" in a
// text stands for what it names, in order (FilledText). Portable, so that
// the words are tested natively.
#pragma once

#include <string>

#include "host/files/ObjWriter.h"
#include "host/picture/RenderScene.h"

// The languages the host speaks.
enum HostLanguage { kHostEnglish, kHostJapanese };

// The interface version the Japanese edition answers to MQCheckVersion: a plug-in given by --plugin that
// answers it is spoken to in Japanese.
const unsigned int kJapaneseInterfaceVersion = 0x249;

// One language's texts of the host. Written once per language, in HostWordsEn.cpp and HostWordsJa.cpp; read by
// the window's parts and its file dialogs through the window's record (gWindow.words).
struct HostWords {
    const char* programName;  // the title's end and the caption of the host's own boxes
    const char* untitled;     // the document's name without a scene file
    // The menus: a title, then its items in order; "&" marks the key that chooses it.
    const char* menuFile;
    const char* itemOpen;
    const char* itemSave;
    const char* itemSaveAs;
    const char* itemReload;
    const char* itemExit;
    const char* menuEdit;
    const char* itemUndo;      // greyed: nothing to undo
    const char* itemRedo;      // greyed: nothing to redo
    const char* itemUndoStep;  // "%s": the step undo takes back
    const char* itemRedoStep;  // "%s": the step redo brings again
    const char* menuSelect;
    const char* itemVertices;
    const char* itemLines;
    const char* itemFaces;
    const char* itemSelectAll;
    const char* itemSelectNone;
    const char* itemNextObject;
    const char* itemPreviousObject;
    const char* menuView;
    const char* itemIso;
    const char* itemFront;
    const char* itemTop;
    const char* itemRight;
    const char* itemFrameSelection;
    const char* itemFrameAll;
    const char* itemMessages;
    const char* menuPlugins;
    const char* menuObjects;
    const char* noObjects;    // the Objects menu of an empty document
    const char* moreObjects;  // "%s": how many objects the Objects menu leaves out
    // The status line.
    const char* readyEmpty;  // the first message without a scene
    const char* readyScene;  // the first message over a scene
    const char* nothingToUndo;
    const char* nothingToRedo;
    const char* undone;           // "%s": the step taken back
    const char* redone;           // "%s": the step brought again
    const char* commandRunning;   // a menu item that must wait for the plug-in's command
    const char* nothingToFrame;   // Frame selection without a selection
    const char* noCurrentObject;  // a click or Select all without a current object
    const char* saved;            // "%s": the file's name
    const char* opened;           // "%s": the file's name
    const char* noSceneToReload;
    const char* selectKind;    // "%s": the kind; the selection's counts follow
    const char* kindNames[3];  // by SelectionKind: vertices, lines, faces
    const char* nothingSelected;
    const char* vertexCount[2];  // "%s": the count; [0] for one, [1] for any other count
    const char* lineCount[2];
    const char* faceCount[2];
    const char* listSeparator;  // between the counts
    const char* frameTime;      // "%s": milliseconds the last frame took to paint
    // The undo history's steps, as Undo and Redo name them.
    const char* stepNew;            // an empty document
    const char* stepOpen;           // "%s": the file's name
    const char* stepReload;         // "%s": the file's name
    const char* stepSelection;      // a click or a rectangle
    const char* stepCurrentObject;  // the Objects menu, Next and Previous object
    const char* stepSelectAll;
    const char* stepSelectNone;
    // The host's own boxes.
    const char* noCommandYet;    // View > Last command's messages before any command
    const char* saveChanges;     // "%s": the document's name
    const char* cannotWrite;     // "%s": the path; "%s": why
    const char* cannotRead;      // "%s": the path; "%s": why
    const char* malformedScene;  // "%s": the path; "%s": where and what
    // Before a save as OBJ that leaves something out: "%s": the file's name; "%s": what it can't hold.
    const char* objLossQuestion;
    const char* objSavedWithout;  // after it: "%s": the file's name; "%s": what it left out
    // The file dialogs' filter.
    const char* filterScenes;
    const char* filterAll;
    const CaptionWords* caption;  // the lines under the window's picture
    const ObjLossWords* objLoss;  // what a save as OBJ leaves out
};

extern const HostWords kHostWordsEn;  // HostWordsEn.cpp
extern const HostWords kHostWordsJa;  // HostWordsJa.cpp

// The language of a plug-in: its edition when one is given ("ja"), else the interface version it answered.
HostLanguage HostLanguageOf(const std::string& edition, unsigned int interfaceVersion);
const HostWords& HostWordsIn(HostLanguage language);  // that language's table
// `pattern` with its first "%s" replaced by `first` and its second by `second`.
std::string FilledText(const char* pattern, const std::string& first, const std::string& second = std::string());
// "2 vertices" or "頂点 2": the count in a pair of texts for one and for any other count.
std::string CountText(size_t count, const char* const forms[2]);
